// Lookups and list fillers over the tables and the block file, and the
// block-number cache that follows every write of the block file.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>

#include "ToviCheckListbox.h"
#include "U_basis.h"
#include "afbreken.h"
#include "u_prcfil.h"
#include "u_varfilbaan.h"
#include "varfil_hulp.h"

using namespace u_varfil;

namespace {

// Runs the lookups of u_prcfil on a test database that each test fills itself, the block file
// through SchrijfBlokken and the tables through Schrijf followed by Laad. The tests share two
// globals of u_prcfil that outlive a database: the cache of block numbers and the hook ZoekBlok,
// which puts a run-time model in the place of the block file. Both have to be clean before a test
// starts.
class Lijsten : public testhulp::DatabaseTest {
 protected:
  // A cache left from an earlier test would answer with the numbers of another database, and a
  // hook still set would decide which blocks exist.
  void SetUp() override {
    DatabaseTest::SetUp();
    u_prcfil::WisBlokNummers();
    u_prcfil::ZoekBlok = nullptr;
  }
  void TearDown() override {
    u_prcfil::WisBlokNummers();
    DatabaseTest::TearDown();
  }
  // Writes the block file through its own writer: blocks (id, number), pairs
  // (from id, to id) and triples (previous id, from id, to id).
  void SchrijfBlokken(const std::vector<std::pair<int, int>>& blokken,
                      const std::vector<std::pair<int, int>>& paren = {},
                      const std::vector<std::array<int, 3>>& drietallen = {}) {
    // The records must be written between OpenBlok and BevestigBlok. A new round replaces the
    // whole block file: a block that is not written again, such as 11 in the cache test, is gone
    // afterwards.
    u_varfilbaan::OpenBlok(1);
    for (auto [id, nr] : blokken) {
      u_varfilbaan::TFileBlok b;
      b.BlokID = id;
      b.BlokNr = nr;
      u_varfilbaan::SchrijfBlok(b);
    }
    for (auto [van, naar] : paren) {
      u_varfilbaan::TFileBlvn v;
      v.VanBlokID = van;
      v.NaarBlokID = naar;
      u_varfilbaan::SchrijfBlvn(v);
    }
    for (auto d : drietallen) {
      u_varfilbaan::TFileBlri r;
      r.UitBlokID = d[0];
      r.BlokID = d[1];
      r.NaarBlokID = d[2];
      u_varfilbaan::SchrijfBlri(r);
    }
    u_varfilbaan::BevestigBlok();
  }
  template <class L>
  static std::vector<std::string> Teksten(const L& lijst) {
    // Keeps only the texts, in list order, so that sorting can be checked without the attached
    // records.
    std::vector<std::string> uit;
    for (const auto& i : lijst) uit.push_back(i.tekst);
    return uit;
  }
};

TEST_F(Lijsten, BlockNumbersAscendAndTheCacheFollowsTheBlockFile) {
  // Block 10 has the higher number, so sorting by number puts 11 first. The identifiers must move
  // along, since both lists belong together by index.
  SchrijfBlokken({{10, 5}, {11, 3}});
  std::vector<std::string> nummers, ids;
  u_prcfil::BepaalBlokNummers(&nummers, &ids);
  EXPECT_EQ(nummers, (std::vector<std::string>{"3", "5"}));
  EXPECT_EQ(ids, (std::vector<std::string>{"11", "10"}));

  EXPECT_EQ(u_prcfil::GeefBlokNummer("10"), "5");
  // Also makes sure that a miss is not remembered: block 99 is added next and must then be found.
  EXPECT_EQ(u_prcfil::GeefBlokNummer("99"), "");
  // The block editor saves again: the next lookup sees the new numbers
  // without the database being opened again.
  SchrijfBlokken({{10, 7}, {99, 123}});
  EXPECT_EQ(u_prcfil::GeefBlokNummer("10"), "7");
  EXPECT_EQ(u_prcfil::GeefBlokNummer("99"), "123");
  EXPECT_EQ(u_prcfil::GeefBlokNummer("11"), "");

  // Stretches are listed under both numbers; an unknown block shows "0000".
  Schrijf("SPST1\t10\t99\t\r\nSPST2\t99\t55\t\r\n");
  Laad();
  EXPECT_EQ(LijstSpst->Strings(0), "0007 <-> 0123");
  EXPECT_EQ(LijstSpst->Strings(1), "0123 <-> 0000");

  u_varia::DatabaseGeldig = false;
  // Without clearing the cache the number read earlier could still be given. Now the lookup has to
  // start afresh and finds no valid database.
  u_prcfil::WisBlokNummers();
  EXPECT_EQ(u_prcfil::GeefBlokNummer("10"), "");
  u_varia::DatabaseGeldig = true;
}

TEST_F(Lijsten, BlockPairsAndTriplesInNumberOrder) {
  // Identifiers 101..103 are blocks 1..3.
  SchrijfBlokken({{101, 1}, {102, 2}, {103, 3}}, {{102, 101}, {101, 103}, {101, 109}},
                 {{103, 102, 101}, {101, 101, 103}});
  u_prcfil::TVanNaarLijst paren;
  // With true the block arrived at comes first and orders the list, with false the block left.
  // Pair 101 to 109 appears in neither, because 109 is not a block.
  u_prcfil::BepaalBlokVanNaar(paren, true);
  EXPECT_EQ(Teksten(paren), (std::vector<std::string>{"1 (uit 2)", "3 (uit 1)"}));
  // The key keeps identifiers in the order from, to, whichever way round the text shows the
  // numbers.
  EXPECT_EQ(paren[0].rec->sleutel, "102|101");
  u_prcfil::TVanNaarLijst vooruit;
  u_prcfil::BepaalBlokVanNaar(vooruit, false);
  EXPECT_EQ(Teksten(vooruit), (std::vector<std::string>{"1 -> 3", "2 -> 1"}));

  u_prcfil::TVanViaNaarLijst drie;
  u_prcfil::BepaalBlokVanNaarUit(drie);
  EXPECT_EQ(Teksten(drie), (std::vector<std::string>{"1 -> 3 (uit 1)", "2 -> 1 (uit 3)"}));
  // The previous block comes last in the key although it is written first in the triple: 103, 102,
  // 101 becomes 102|101|103.
  EXPECT_EQ(drie[1].rec->sleutel, "102|101|103");

  // With a run-time model only its blocks count.
  u_prcfil::ZoekBlok = [](int32_t id, int32_t& nummer, const void*& blok) {
    blok = nullptr;
    nummer = id - 100;
    // Block 103 is unknown to this model, so the pair 1 -> 3 drops out although the block file
    // still holds it.
    return id == 101 || id == 102;
  };
  u_prcfil::TVanNaarLijst model;
  u_prcfil::BepaalBlokVanNaar(model, false);
  EXPECT_EQ(Teksten(model), (std::vector<std::string>{"2 -> 1"}));
  // The hook is a global and SetUp only clears it for tests of this class, so it is taken away
  // here.
  u_prcfil::ZoekBlok = nullptr;
}

TEST_F(Lijsten, TableFillersAndLookups) {
  // BTYP2 lacks the flag that BTYP1 has, and the third field of the SEBE rows is 1, 0 and 9, one
  // for each prefix shown below.
  Schrijf("TYPE1\tsnel\t\r\nTYPE2\tbeta\t\r\nTELF1\tTeller\t\r\n"
          "ACLO1\tVrij\tFALSE\t-1\t0\t\r\nACLO2\tBlok\tFALSE\t-1\t12\t\r\n"
          "SEBE1\tHp0\t1\t\r\nSEBE2\tStop\t0\t\r\nSEBE3\tRood\t9\t\r\nBTYP1\tVrije baan\tTRUE\t\r\nBTYP2\tStation\t\r\n"
          "OPST1\tg\t\r\n");
  Laad();

  QComboBox combo;
  combo.addItem("oud");
  u_prcfil::VulTreintypes(&combo);
  ASSERT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.itemText(0), "beta");
  // The item carries the address of its record as an integer in the role after Qt::UserRole.
  // Sorting puts "snel" second although it is record 1, so the address has to move along with the
  // text.
  EXPECT_EQ(reinterpret_cast<const void*>(combo.itemData(1, Qt::UserRole + 1).value<quintptr>()),
            ZoekRecord(1, LijstType));
  u_prcfil::VulTelfuncties(&combo, 1);
  EXPECT_EQ(combo.itemText(0), "N.v.t.");
  EXPECT_EQ(combo.itemText(1), "Teller");
  TToviCheckListbox vink;
  u_prcfil::VulTreintypes(&vink);
  u_prcfil::VulTreintypes(&vink);
  EXPECT_EQ(vink.count(), 2);  // cleared first
  EXPECT_EQ(vink.GeefObject(1), ZoekRecord(1, LijstType));
  QListWidget gewoon;
  u_prcfil::VulTreintypes(&gewoon);
  u_prcfil::VulTreintypes(&gewoon);
  EXPECT_EQ(gewoon.count(), 4);  // other controls are not cleared
  u_prcfil::VulHandregelaars(&combo);
  EXPECT_EQ(combo.count(), 0);

  u_prcfil::TTekstLijst acties{{"oud", nullptr}};
  // With 3 the action that has 12 in its last field is left out and "N.v.t." is put in front. With
  // 0 both actions come and that entry does not. The old item disappears, so the list is cleared
  // first.
  u_prcfil::VulLogischeActies(&acties, 3);
  EXPECT_EQ(Teksten(acties), (std::vector<std::string>{"N.v.t.", "Vrij"}));
  u_prcfil::VulLogischeActies(&acties, 0);
  EXPECT_EQ(Teksten(acties), (std::vector<std::string>{"Blok", "Vrij"}));

  std::vector<std::string> beelden, ids;
  // The prefix follows the third field: 1 gives D, 0 gives N and another value a question mark.
  // Sorting goes by the name behind it, hence Hp0, Rood, Stop. With 128 all three come, with 1
  // only the first record.
  u_prcfil::BepaalSeinBeelden(&beelden, &ids, 128);
  EXPECT_EQ(beelden, (std::vector<std::string>{"(D) Hp0", "(?) Rood", "(N) Stop"}));
  beelden.clear();
  ids.clear();
  u_prcfil::BepaalSeinBeelden(&beelden, &ids, 1);
  EXPECT_EQ(beelden, (std::vector<std::string>{"(D) Hp0"}));
  EXPECT_EQ(ids, (std::vector<std::string>{"1"}));

  u_prcfil::TTekstLijst types;
  std::string vlaggen = "x";
  // One letter per type is added behind what the text already held, in the sorted order: n for
  // Station without a flag, j for Vrije baan with TRUE.
  u_prcfil::BepaalBlokTypes(&types, nullptr, vlaggen);
  EXPECT_EQ(Teksten(types), (std::vector<std::string>{"Station", "Vrije baan"}));
  EXPECT_EQ(vlaggen, "xnj");

  EXPECT_FALSE(u_prcfil::HeeftBlokgroepMetVolgorde());
  // Changed directly in the loaded record, without loading again, so the answer must come from the
  // records at the time of the call.
  ZoekRecord(1, LijstOpst)->vertrekobv = 2;
  EXPECT_TRUE(u_prcfil::HeeftBlokgroepMetVolgorde());

  // A missing list is reported and ends the operation.
  EXPECT_THROW(u_prcfil::BepaalBlokNummers(nullptr, &ids), platform::EAbort);
  EXPECT_THROW(u_prcfil::BepaalBlokTypes(nullptr, nullptr, vlaggen), platform::EAbort);
  EXPECT_THROW(u_prcfil::BepaalSeinBeelden(nullptr, nullptr, 0), platform::EAbort);
  EXPECT_TRUE(vanger_->Bevat("BepaalBlokNummers is aangeroepen met ongeldige argumenten!"));
  EXPECT_TRUE(vanger_->Bevat("BepaalSeinBeelden is aangeroepen met ongeldige argumenten!"));
}

TEST_F(Lijsten, SignalSystemChosenInTheSettings) {
  OpenIni();
  // Each chosen number stands between its own marks, so a system is found as a whole number.
  u_varia::IniFile->WriteString("Seinen", "stelsel", ">0<>1<");
  EXPECT_TRUE(U_basis::IsSeinStelselGekozen(1, u_varia::IniFile.get()));
  EXPECT_FALSE(U_basis::IsSeinStelselGekozen(2, u_varia::IniFile.get()));
  // Without a settings file no choice is known, and each system asked for counts as chosen.
  EXPECT_TRUE(U_basis::IsSeinStelselGekozen(2, nullptr));
}

}  // namespace

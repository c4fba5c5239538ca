// The ECoS objects of hand controllers, cab cars and locomotives: matched by
// address when the main window's cycle asks, made or updated by a store, and
// the ids of a locomotive made inactive given up.
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>

#include "ToviComm.h"
#include "lokdbhulp.h"
#include "u_f_hand.h"
#include "u_f_loke.h"
#include "u_f_loko.h"
#include "u_f_mdi_runwerk.h"
#include "u_f_stuu.h"
#include "u_lokvensters.h"
#include "u_systemen.h"
#include "u_tick.h"

namespace {

// Follows the ids that tie controllers, cab cars and locomotives to objects of the station. Object
// places an entry in the station's list, after which a test either runs the main window's matching
// step or stores a record in its editor. Results are read from the station's list and from the
// records, often after Herlees, which drops what was changed in memory but not written.
// EcosKoppelen is the flag that asks for a new round of matching, so the tests set it beforehand
// and watch whether it changes.
class LokEcosTest : public LokDbTest {
 protected:
  void SetUp() override {
    OpenDb({"TYPE1\tGoederen\t", "LOKO1\tRangeerlok\tR1\t\t1\t3\t0\t0\t1\t", "HAND1\tMultimaus\t12\t",
            "HAND2\tKnoppen\t13\t", "HAND3\tGekoppeld\t14\t", "STUU1\tBDt 1\t0\t20\t", "STUU2\tReiniger\t0\t21\t"});
    u_lokvensters::RegistreerLokVensters();
    u_varia::DigitaalSysteem = u_systemen::kEcos;
  }
  void TearDown() override {
    u_varia::EcosActieveLocs = false;
    LokDbTest::TearDown();
  }
  // An object of the station: id on an address.
  void Object(uint16_t Id, uint16_t Adres, const std::string& Naam, const std::string& Protocol = "DCC28") {
    // The second argument has the object made when the id is not yet known.
    ToviComm::PEcosLoc l = mdi->com_digitaal->EcosZoekLocOpId(Id, true);
    l->Adres = Adres;
    // The list is keyed by this text, "A12" for address 12, so the object must be entered under it
    // to be found by address.
    l->AdresSleutel = "A" + std::to_string(Adres);
    l->Naam = Naam;
    l->Protocol = Protocol;
    mdi->com_digitaal->EcosLocs[l->AdresSleutel] = l;
  }
  ToviComm::PEcosLoc OpAdres(uint16_t Adres) { return mdi->com_digitaal->EcosZoekLocOpAdres(Adres); }
  // R must be the record type of the list shown in V: the address in the row carries no type, so a
  // wrong R goes unnoticed by the compiler.
  template <class R>
  void Kies(u_f_childini::Tf_childini& V, int32_t Id) {
    for (int i = 0; i < V.lst_records->count(); ++i) {
      auto* r = reinterpret_cast<R*>(V.lst_records->item(i)->data(Qt::UserRole).value<quintptr>());
      if (r && r->id == Id) {
        V.lst_records->setCurrentRow(i);
        return;
      }
    }
    FAIL() << "geen regel " << Id;
  }
};

TEST_F(LokEcosTest, CycleMatchesControllersAndCarsByAddress) {
  Object(1005, 12, "Multimaus");
  Object(1006, 13, "Knoppen");
  Object(1007, 14, "Gekoppeld");
  Object(1008, 20, "BDt 1");
  // Object 1006 does sit on its address 13, so only the type keeps this controller from being
  // matched.
  u_varfil::ZoekRecord(2, u_varfil::LijstHand)->handtype = 1;  // an HCCM controller has no object
  u_varfil::ZoekRecord(3, u_varfil::LijstHand)->ecosid = 999;  // one that has its own
  mdi->EcosKoppelen = true;
  mdi->RunWerk().EcosKoppelHandregelaars();
  Herlees();
  EXPECT_EQ(u_varfil::ZoekRecord(1, u_varfil::LijstHand)->ecosid, 1005) << "matched and written";
  EXPECT_EQ(u_varfil::ZoekRecord(2, u_varfil::LijstHand)->ecosid, 0) << "not of kind 0";
  // A 0 shows two things: the controller was not given object 1007 on its address 14, and the 999
  // set in memory was not written along with the others.
  EXPECT_EQ(u_varfil::ZoekRecord(3, u_varfil::LijstHand)->ecosid, 0) << "its own id was never written";
  EXPECT_EQ(u_varfil::ZoekRecord(1, u_varfil::LijstStuu)->ecosid, 1008);
  EXPECT_EQ(u_varfil::ZoekRecord(2, u_varfil::LijstStuu)->ecosid, 0) << "no object on 21";
}

TEST_F(LokEcosTest, StoredControllerGetsAnObjectAndIsMatchedLater) {
  auto* venster = new u_f_hand::Tf_hand(mdi->MdiArea);
  venster->ZetLijst(u_varfil::LijstHand.get());
  venster->Toon();
  Kies<u_varfil::TFileHand>(*venster, 1);
  venster->ZetStatus(u_f_childini::kStatusWijzigen);
  // No object exists on address 40, so the store has to make one.
  venster->spn_adres->setValue(40);
  venster->edi_omschrijving->setText("Multimaus van Piet de Vries");
  // Lowered first, so that the later change can only come from the store.
  mdi->EcosKoppelen = false;
  venster->ZetStatus(u_f_childini::kStatusVerwerken);
  ASSERT_EQ(venster->Status, u_f_childini::kStatusBladeren) << vanger.Teksten();
  const ToviComm::PEcosLoc l = OpAdres(40);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->Naam, "Multimaus van Pi") << "16 characters";
  EXPECT_EQ(l->Protocol, "DCC28") << "no protocol was known";
  EXPECT_FALSE(mdi->EcosKoppelen) << "the station needs time to make it";
  // Waits with the event loop running, so the delayed request for matching can be carried out.
  QTest::qWait(300);
  EXPECT_TRUE(mdi->EcosKoppelen);
}

TEST_F(LokEcosTest, StoredCabCarUpdatesItsObject) {
  Object(1008, 20, "BDt 1", "DCC28");
  u_varfil::ZoekRecord(1, u_varfil::LijstStuu)->ecosid = 1008;
  auto* venster = new u_f_stuu::Tf_stuu(mdi->MdiArea);
  mdi->f_stuu = venster;
  venster->ZetLijst(u_varfil::LijstStuu.get());
  venster->Toon();
  Kies<u_varfil::TFileStuu>(*venster, 1);
  venster->ZetStatus(u_f_childini::kStatusWijzigen);
  venster->edi_omschrijving->setText("BDt 2");
  venster->spn_adres->setValue(22);
  mdi->EcosKoppelen = false;
  venster->ZetStatus(u_f_childini::kStatusVerwerken);
  ASSERT_EQ(venster->Status, u_f_childini::kStatusBladeren) << vanger.Teksten();
  const ToviComm::PEcosLoc l = mdi->com_digitaal->EcosZoekLoc(1008, 0);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->Naam, "BDt 2");
  EXPECT_EQ(l->Adres, 22);
  // The object must also be found under its new address, so its key has to move along from 20 to
  // 22.
  EXPECT_EQ(OpAdres(22), l);
  // The same wait as for a new object, long enough for a request to have shown up if there had
  // been one.
  QTest::qWait(300);
  EXPECT_FALSE(mdi->EcosKoppelen) << "it has its object: nothing to match";
}

TEST_F(LokEcosTest, LocomotiveMadeInactiveGivesUpItsObjects) {
  // Switched on for this test only; TearDown puts the global back.
  u_varia::EcosActieveLocs = true;
  mdi->com_digitaal->WisStappenLijst();
  mdi->com_digitaal->VoegStapFormaatToe("DCC28", "DCC28", 28, 20);
  u_varfil::TFileLoko* lok = u_varfil::ZoekRecord(1, u_varfil::LijstLoko);
  lok->ecosid = 1010;
  // The record's format has to be one of the list just filled, so that the editor can show and
  // store it.
  lok->stapid = "DCC28";
  Object(1010, 3, "R1");
  auto* venster = new u_f_loko::Tf_loko(mdi->MdiArea);
  mdi->f_loko = venster;
  venster->ZetLijst(u_varfil::LijstLoko.get());
  venster->Toon();
  Kies<u_varfil::TFileLoko>(*venster, 1);
  venster->ZetStatus(u_f_childini::kStatusWijzigen);
  venster->chk_actief->setChecked(false);
  venster->ZetStatus(u_f_childini::kStatusVerwerken);
  ASSERT_EQ(venster->Status, u_f_childini::kStatusBladeren) << vanger.Teksten();
  Herlees();
  // Read after Herlees, so the id was given up in the stored record as well.
  EXPECT_EQ(u_varfil::ZoekRecord(1, u_varfil::LijstLoko)->ecosid, 0);
}

TEST_F(LokEcosTest, ActiveLocomotiveWithANewMarkUpdatesItsObject) {
  mdi->com_digitaal->WisStappenLijst();
  mdi->com_digitaal->VoegStapFormaatToe("DCC28", "DCC28", 28, 20);
  u_varfil::TFileLoko* lok = u_varfil::ZoekRecord(1, u_varfil::LijstLoko);
  lok->ecosid = 1010;
  lok->stapid = "DCC28";
  Object(1010, 3, "R1");
  auto* venster = new u_f_loko::Tf_loko(mdi->MdiArea);
  mdi->f_loko = venster;
  venster->ZetLijst(u_varfil::LijstLoko.get());
  venster->Toon();
  Kies<u_varfil::TFileLoko>(*venster, 1);
  venster->ZetStatus(u_f_childini::kStatusWijzigen);
  venster->edi_kortoms->setText("Rangeer 1");
  venster->ZetStatus(u_f_childini::kStatusVerwerken);
  ASSERT_EQ(venster->Status, u_f_childini::kStatusBladeren) << vanger.Teksten();
  const ToviComm::PEcosLoc l = mdi->com_digitaal->EcosZoekLoc(1010, 0);
  ASSERT_TRUE(l);
  // Only the mark was edited: the name at the station follows it, while address and id stay as
  // they were.
  EXPECT_EQ(l->Naam, "Rangeer 1");
  EXPECT_EQ(l->Adres, 3);
  EXPECT_EQ(u_varfil::ZoekRecord(1, u_varfil::LijstLoko)->ecosid, 1010);
}

// The MFX coupling dialog asks the station for its locomotives and waits while
// the station is busy, 5 s of the program's clock at most: a station that
// stays busy ends the wait on the tick clock, not on the wall clock.
TEST_F(LokEcosTest, MfxDialogWaitsFiveSecondsOfTheTickClockForABusyStation) {
  // Given as MFX because the dialog lists no other protocol, and the count at the end expects this
  // one object.
  Object(1010, 3, "Stoomlok", "MFX");
  // The margin is 4 * 250 = 1000 ticks: a station that never comes free may hold the dialog for
  // 5000 to 6000 ticks, a free one for at most 1000.
  const struct {
    const char* naam;
    int64_t volgendeZend;  // the station is busy until this tick
    int64_t minimaal, maximaal;  // ticks the wait may take
  } gevallen[] = {
      {"never free", u_tick::kNietGewapend, 5000, 5000 + 4 * 250},
      {"free at once", 0, 0, 4 * 250},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Lives for one pass, so each case is measured on a running clock of its own.
    LopendeKlok klok(250);
    mdi->com_digitaal->EcosVolgendeZend = g.volgendeZend;
    // No HaalLocs is set here, so the dialog uses its own way of asking the station, which is
    // where the waiting happens.
    u_f_loke::Tf_loke d;
    d.ZetEcosId(1010);
    d.ZetAdres(3);
    const int64_t voor = u_tick::GeefTickCount();
    d.FormShow();
    const int64_t duur = u_tick::GeefTickCount() - voor;
    // Frees the station before the checks, so a failure does not leave it busy for what follows.
    mdi->com_digitaal->EcosVolgendeZend = 0;
    EXPECT_GE(duur, g.minimaal);
    EXPECT_LE(duur, g.maximaal);
    // Afterwards the dialog lists what the station holds.
    ASSERT_EQ(d.lst_ecosdb->count(), 1);
  }
}

}  // namespace

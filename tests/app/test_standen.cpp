// The run state of blocks, route releases, turnouts, line groups and
// decoders on the ring database (tests/app/data/ring: blocks 101 .. 104,
// turnouts 1 and 2, line groups 12 and 34): saved and restored by a new main
// window, saving that leaves the running model alone, the close that lets go
// after the save, and saved lines whose element is gone.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Wissels.h"
#include "berichten.h"
#include "databasehulp.h"
#include "mdihulp.h"
#include "u_bnvar.h"
#include "u_f_baov.h"
#include "u_f_mdi_centralestappen.h"
#include "u_lok.h"
#include "u_lok_automatisch.h"
#include "u_lok_positie.h"
#include "u_loopstand.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"
#include "veilig.h"

namespace {

class StandenMdi : public u_f_mdi::Tf_mdi {
 public:
};

class MdiStanden : public ::testing::Test {
 protected:
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  TestDatabase database{"ring"};
  std::unique_ptr<StandenMdi> mdi;

  void SetUp() override {
    u_varia::CrashProt = false;
    u_varia::ZelfdeSave = false;
    u_varia::BeginStop = false;
    u_varia::SaveWis = true;
    u_varia::DatabaseGeldig = true;
    ASSERT_NO_FATAL_FAILURE(database.Open({"zord.dba", "Blok.dba", "Baan.dba"}));
    u_f_baov::RegistreerBaanoverzicht();
    NieuwVenster();
  }
  void TearDown() override {
    u_varia::SaveWis = true;
    u_varia::CrashProt = true;
    mdi.reset();
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
  }

  // A main window builds the model as the program does; it has the HCCM IO
  // card at address 9 that the layout's digital parts would give it.
  void NieuwVenster() {
    mdi.reset();
    mdi = std::make_unique<StandenMdi>();
    ASSERT_TRUE(mdi->CentraleHaken().InitCommPoorten(false));
    mdi->BaanGeladen = true;
    mdi->Aanmaken_Blokgegevens();
    mdi->Aanmaken_Locomotieven();
    ASSERT_NE(mdi->Baanoverzicht, nullptr);
    ASSERT_NE(Wissel(1), nullptr);
    ASSERT_NE(Wissel(2), nullptr);
    ASSERT_NE(Lijn(12), nullptr);
    ASSERT_NE(Lijn(34), nullptr);
    decoder = new u_varrdn::TWisselDec;
    decoder->Soort = 4;
    decoder->Adres = 9;
    mdi->WisselDecoders.push_back(decoder);
  }

  std::string Map() { return u_varia::BasisDir + "/ring/"; }
  std::string Lees(const char* naam) { return platform::LeesBestand(Map() + naam).value_or("<geen>"); }
  u_varrdn::TBlok* Blok(int nummer) { return mdi->ZoekBlok(100 + nummer); }
  Wissels::TWissel* Wissel(int nummer) { return mdi->Model().ZoekWissel(nummer); }
  u_bnvar::TLijnen* Lijn(int nummer) { return mdi->Model().ZoekLijn(nummer); }
  u_lok::TLokRij* Arend() {
    for (u_lok::TLokRij* r : mdi->LokRijen)
      if (r->Naam == "Arend") return r;
    return nullptr;
  }

  // The lines of the layout objects in "save.txt", in file order.
  std::vector<std::string> Regels(const std::string& inhoud) {
    std::vector<std::string> regels;
    std::istringstream in(inhoud);
    for (std::string r; std::getline(in, r);)
      for (const char* tag : {"BSAV\t", "WSTS\t", "WSAV\t", "DSAV\t", "OPSV\t", "TABA\t"})
        if (r.rfind(tag, 0) == 0) regels.push_back(r);
    return regels;
  }
  bool HeeftRegel(const std::vector<std::string>& regels, const std::string& begin) {
    for (const std::string& r : regels)
      if (r.rfind(begin, 0) == 0) return true;
    return false;
  }

  // A running layout: Arend in block 1, which holds line group 12 and
  // turnout 2 (occupied by its detector too); block 3 blocked by hand, block
  // 2 with a stored train; turnout 1 thrown, defect and claimed; a pending
  // release from block 4 to block 1 holding line group 34; the IO card's
  // outputs set.
  void LopendeBaan() {
    u_lok::TLokRij* arend = Arend();
    ASSERT_NE(arend, nullptr);
    u_lok::ZetVorigBlok(arend, Blok(4));
    u_lok::ZetInBlok(arend, Blok(1));
    Lijn(12)->ZetToestand(1);
    Blok(1)->VoegGekoppeldToe(3, Lijn(12));
    Wissel(2)->ZetStand(1);
    Wissel(2)->Setbezet(true);
    Wissel(2)->ZetBezetBezet(true);
    Blok(1)->VoegGekoppeldToe(5, static_cast<Wissels::TWisselBasis*>(Wissel(2)));
    Blok(3)->ZetHandBlok(true);
    Blok(2)->BewaarLengte(90);
    Blok(2)->ClaimVoorLok(arend);
    Wissel(1)->ZetStand(1);
    Wissel(1)->ZetDefect(true);
    const std::string defect = "I1B";
    Wissel(1)->VoegDefectTekstToe(&defect);
    Wissel(1)->ZetClaimTekst("3,8");
    Wissel(1)->ZetNetwerkClaim(true);
    auto* regel = new u_varrdn::TVrijgevenWisselstraat(Blok(4), "121", arend, Blok(1));
    regel->Voorwaarden[1] = "B";
    Lijn(34)->ZetToestand(1);
    regel->VoegItemToe(Lijn(34));
    mdi->VrijgaveWisselstraten.push_back(regel);
    Blok(1)->VoegGekoppeldToe(2, regel);
    decoder->IOKStand = {1, 2, 3, 4};
  }

  u_varrdn::TWisselDec* decoder = nullptr;
};

}  // namespace

TEST_F(MdiStanden, SavingLeavesTheRunningLayoutAsItWas) {
  ASSERT_NO_FATAL_FAILURE(LopendeBaan());
  mdi->Loopstand().BewaarStand();
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  const std::vector<std::string> eerste = Regels(Lees("save.txt"));
  EXPECT_TRUE(HeeftRegel(eerste, "WSAV\t101\t3\tL\t12\t")) << ::testing::PrintToString(eerste);
  EXPECT_TRUE(HeeftRegel(eerste, "WSAV\t101\t5\tS\t2\t")) << ::testing::PrintToString(eerste);
  EXPECT_TRUE(HeeftRegel(eerste, "WSAV\t0\t0\tW\t1\t")) << ::testing::PrintToString(eerste);
  // Turnout 2 is held by a block: written once, as "S".
  EXPECT_FALSE(HeeftRegel(eerste, "WSAV\t0\t0\tW\t2\t"));
  EXPECT_TRUE(HeeftRegel(eerste, "WSTS\t")) << ::testing::PrintToString(eerste);
  EXPECT_TRUE(HeeftRegel(eerste, "DSAV\t9\t4\t1\t2\t3\t4\t")) << ::testing::PrintToString(eerste);

  // Nothing was released or cleared.
  EXPECT_TRUE(Blok(1)->IsGekoppeld(Lijn(12), false));
  EXPECT_TRUE(Blok(1)->IsGekoppeld(static_cast<Wissels::TWisselBasis*>(Wissel(2)), false));
  EXPECT_EQ(Lijn(12)->Toestand, 1);
  EXPECT_TRUE(Wissel(2)->Bezet);
  EXPECT_TRUE(Wissel(2)->BezetBezet);
  EXPECT_TRUE(Wissel(1)->NetwerkClaim);
  ASSERT_EQ(mdi->VrijgaveWisselstraten.size(), 1u);
  EXPECT_EQ(mdi->VrijgaveWisselstraten[0]->Voorwaarden.size(), 2u);
  EXPECT_EQ(mdi->VrijgaveWisselstraten[0]->Items.size(), 1u);

  // A second save writes the same lines.
  mdi->Loopstand().BewaarStand();
  EXPECT_EQ(Regels(Lees("save.txt")), eerste);
}

TEST_F(MdiStanden, ClosingAndStartingAgainRestoresTheLayout) {
  ASSERT_NO_FATAL_FAILURE(LopendeBaan());
  mdi->Loopstand().BewaarStand();
  const std::vector<std::string> eerste = Regels(Lees("save.txt"));

  ASSERT_NO_FATAL_FAILURE(NieuwVenster());
  ASSERT_EQ(Arend()->HuidigBlok, nullptr);
  mdi->Loopstand().LeesVorigeStand(true);
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();

  EXPECT_EQ(Arend()->HuidigBlok, Blok(1));
  EXPECT_TRUE(Blok(3)->HandBlok);
  EXPECT_EQ(Blok(2)->BewaardeLengte, 90);
  EXPECT_TRUE(Blok(2)->IsGeclaimdVoorLok(Arend()));
  // What block 1 holds, with its release numbers.
  std::vector<std::pair<std::string, u_varrdn::TGekoppeldItem>> gekoppeld;
  for (const auto& g : Blok(1)->Gekoppeld) gekoppeld.emplace_back(g.Tekst, g.Item);
  ASSERT_EQ(mdi->VrijgaveWisselstraten.size(), 1u);
  u_varrdn::TVrijgevenWisselstraat* regel = mdi->VrijgaveWisselstraten[0];
  EXPECT_EQ(gekoppeld, (std::vector<std::pair<std::string, u_varrdn::TGekoppeldItem>>{
                           {"2", regel}, {"3", Lijn(12)}, {"5", static_cast<Wissels::TWisselBasis*>(Wissel(2))}}));
  EXPECT_EQ(Lijn(12)->Toestand, 1);
  EXPECT_TRUE(Wissel(2)->Bezet);
  EXPECT_EQ(Wissel(2)->GeefStand(), 1);
  // The release rule.
  EXPECT_EQ(regel->Blok, Blok(4));
  EXPECT_EQ(regel->Naar, Blok(1));
  EXPECT_EQ(regel->Lok, Arend());
  EXPECT_EQ(regel->Voorwaarden, (std::vector<std::string>{"121", "B"}));
  EXPECT_EQ(regel->Items, std::vector<u_varrdn::TGekoppeldItem>{Lijn(34)});
  EXPECT_EQ(Lijn(34)->Toestand, 1);
  // The free turnout and the decoder.
  EXPECT_EQ(Wissel(1)->GeefStand(), 1);
  EXPECT_TRUE(Wissel(1)->Defect);
  EXPECT_EQ(Wissel(1)->DefectTekst, "I1B");
  EXPECT_EQ(Wissel(1)->GeefClaimTekst(), "3,8");
  EXPECT_FALSE(Wissel(1)->Bezet);
  EXPECT_EQ(decoder->IOKStand, (std::array<uint8_t, 4>{1, 2, 3, 4}));

  // Saved again, the restored layout writes the same lines.
  mdi->Loopstand().BewaarStand();
  EXPECT_EQ(Regels(Lees("save.txt")), eerste);
}

// The close saves first and lets go after: the file has what the blocks
// held, the model has released it.
TEST_F(MdiStanden, TheCloseReleasesAfterTheSave) {
  ASSERT_NO_FATAL_FAILURE(LopendeBaan());
  bool vrijgeven = false;
  mdi->FormClose(nullptr, vrijgeven);
  EXPECT_TRUE(vrijgeven);
  const std::vector<std::string> regels = Regels(Lees("save.txt"));
  EXPECT_TRUE(HeeftRegel(regels, "WSAV\t101\t5\tS\t2\t")) << ::testing::PrintToString(regels);
  EXPECT_TRUE(HeeftRegel(regels, "WSAV\t101\t3\tL\t12\t"));
  EXPECT_FALSE(Blok(1)->IsGekoppeld(Lijn(12), false));
  EXPECT_EQ(Lijn(12)->Toestand, 0);
  EXPECT_FALSE(Wissel(2)->Bezet);
  EXPECT_FALSE(Wissel(2)->BezetBezet);
  EXPECT_FALSE(Wissel(1)->NetwerkClaim);
  // The rule lets go without releasing: its line group stays as saved.
  ASSERT_EQ(mdi->VrijgaveWisselstraten.size(), 1u);
  EXPECT_TRUE(mdi->VrijgaveWisselstraten[0]->Items.empty());
  EXPECT_EQ(Lijn(34)->Toestand, 1);
}

TEST_F(MdiStanden, WithoutSaveWisOnlyTurnoutsWithSomethingToKeepAreWritten) {
  u_varia::SaveWis = false;
  Wissel(2)->ZetStand(1);
  Wissel(1)->ZetClaimTekst("4");
  mdi->Loopstand().BewaarStand();
  const std::vector<std::string> regels = Regels(Lees("save.txt"));
  EXPECT_TRUE(HeeftRegel(regels, "WSAV\t0\t0\tW\t1\t")) << ::testing::PrintToString(regels);
  EXPECT_FALSE(HeeftRegel(regels, "WSAV\t0\t0\tW\t2\t"));
  ASSERT_NO_FATAL_FAILURE(NieuwVenster());
  mdi->Loopstand().LeesVorigeStand(true);
  EXPECT_EQ(Wissel(2)->GeefStand(), 0);
  EXPECT_EQ(Wissel(1)->GeefClaimTekst(), "4");
}

// The layout was edited since the save: lines of a turnout, line group,
// block or locomotive that is gone are skipped; a held item that is gone is
// reported, the rest is restored.
TEST_F(MdiStanden, LinesOfWhatIsGoneAreSkipped) {
  const std::string save =
      "WSAV\t101\t4\tS\t9\t0\t1\tFALSE\tFALSE\t\t\t\r\n"
      "WSAV\t101\t3\tL\t77\t0\t0\tFALSE\tFALSE\t\t\t\r\n"
      "WSAV\t999\t3\tL\t12\t0\t0\tFALSE\tFALSE\t\t\t\r\n"
      "WSAV\t0\t0\tW\t99\t0\t1\tFALSE\tFALSE\t\t\t\r\n"
      "WSAV\t101\t6\tS\t2\t0\t1\tFALSE\tFALSE\t\t\t\r\n"
      "WSAV\t0\t0\tW\t1\t0\t1\tFALSE\tFALSE\t\t\t\r\n"
      "WSTS\t2147483647\t104\t101\t4711\t121#C\tL#34\tFALSE\t\r\n"
      "DATE\t\t0\t0\t0\t\r\n";
  ASSERT_TRUE(platform::SchrijfBestandVeilig(Map() + "save.txt", save));
  mdi->Loopstand().LeesVorigeStand(true);
  EXPECT_TRUE(vanger.Bevat("wissel 9 bestaat niet meer")) << vanger.Teksten();
  EXPECT_TRUE(vanger.Bevat("lijngroep 77 bestaat niet meer")) << vanger.Teksten();
  EXPECT_TRUE(vanger.Bevat("blok 999 bestaat niet meer")) << vanger.Teksten();
  EXPECT_EQ(Lijn(12)->Toestand, 0);
  EXPECT_TRUE(mdi->VrijgaveWisselstraten.empty());
  EXPECT_EQ(Lijn(34)->Toestand, 0);
  // The lines that still fit are restored.
  EXPECT_TRUE(Wissel(2)->Bezet);
  EXPECT_TRUE(Blok(1)->IsGekoppeld(static_cast<Wissels::TWisselBasis*>(Wissel(2)), false));
  EXPECT_EQ(Wissel(1)->GeefStand(), 1);
}

// The decoder-address check and the build of all run records.
#include "lokhulp.h"

using namespace u_lok;
using testhulp::LokRijTest;

namespace {

// Head and tail of the conflict message; the paragraphs of the two locomotives stand between them.
// Tests compare against both constants, so a change of wording belongs here.
const std::string kConflictKop =
    "Een decoderadres wordt gebruikt bij meerdere locomotieven. Deze mogen niet tegelijkertijd actief "
    "zijn. Hieronder staan de twee locomotieven die van hetzelfde adres gebruik maken:";
const std::string kConflictStaart =
    "\n\n\nDe onderste locomotief is niet geactiveerd. Tevens is de indicatie \"actief\" uitgezet!";

// The record of a locomotive as the file holds it after loading it again.
bool ActiefInBestand(int32_t id) {
  u_varfil::LeesAlleFiles();
  u_varfil::TFileLoko* r = u_varfil::ZoekRecord(id, u_varfil::LijstLoko);
  EXPECT_NE(r, nullptr);
  // EXPECT_NE lets the function go on after a failure, so the null test is still needed; a missing
  // record then counts as not active.
  return r && r->actief;
}

// Each row activates one locomotive and then tries a second; the four refused rows cover the
// pairings of first and second address. A refusal shows in four places at once: no run record, the
// flag off in memory, the flag off in the file, and one message.
TEST_F(LokRijTest, SharedAddressesAreRefusedAndTheLocomotiveIsSwitchedOffInItsRecord) {
  struct Geval {
    const char* wat;
    uint16_t eerste1, tweede1, eerste2, tweede2;
    bool geweigerd;
  };
  const Geval gevallen[] = {
      {"both addresses free", 3, 4, 5, 6, false},
      {"same first address", 3, 0, 3, 0, true},
      {"second equals the other's first", 3, 0, 7, 3, true},
      {"first equals the other's second", 7, 3, 3, 0, true},
      {"second equals the other's second", 7, 3, 8, 3, true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    // Row 1 leaves the addresses 3 to 6 in use. Without this release the first locomotive of row
    // 2, on address 3, would be refused itself.
    u_lok::VrijgevenLokRijen(mdi_);
    vanger_->berichten.clear();
    ASSERT_NE(Activeer(NieuweLok("Eerste", g.eerste1, g.tweede1)), nullptr);
    u_varfil::TFileLoko* tweede = NieuweLok("Tweede", g.eerste2, g.tweede2);
    TLokRij* rij = Activeer(tweede);
    EXPECT_EQ(rij == nullptr, g.geweigerd);
    EXPECT_EQ(tweede->actief, !g.geweigerd);
    EXPECT_EQ(ActiefInBestand(tweede->id), !g.geweigerd);
    EXPECT_EQ(vanger_->berichten.size(), g.geweigerd ? 1u : 0u);
  }
}

// The active locomotive's second address clashes with the new one's first. The refused locomotive
// has to come last, because the tail speaks of the lower one; a single address also changes the
// wording from "adressen" to "adres".
TEST_F(LokRijTest, TheConflictMessageNamesBothLocomotivesWithTheirAddresses) {
  ASSERT_NE(Activeer(NieuweLok("Hondekop", 3, 9)), nullptr);
  ASSERT_EQ(Activeer(NieuweLok("Plan T", 9)), nullptr);
  ASSERT_EQ(vanger_->berichten.size(), 1u);
  EXPECT_EQ(vanger_->berichten[0].soort, platform::BerichtSoort::Fout);
  EXPECT_EQ(vanger_->berichten[0].knoppen, unsigned{platform::mbOK});
  EXPECT_EQ(vanger_->berichten[0].tekst,
            kConflictKop + "\n\nLocomotief \"Hondekop\" gebruikt adressen: 3 en 9" +
                "\n\nLocomotief \"Plan T\" gebruikt adres: 9" + kConflictStaart);
}

// The refill meets its own addresses 11 and 12 in the main window's list, so the check has to skip
// the run record that is being filled.
TEST_F(LokRijTest, ARefillOfAnActiveLocomotiveDoesNotConflictWithItself) {
  u_varfil::TFileLoko* loko = NieuweLok("Zelf", 11, 12);
  TLokRij* rij = Activeer(loko);
  ASSERT_NE(rij, nullptr);
  EXPECT_TRUE(LokRijInitData(rij, loko));
  EXPECT_TRUE(vanger_->berichten.empty());
}

// Vul fills a run record without entering it in the main window's list, so the records of one
// build can see each other only through the list that is passed along.
TEST_F(LokRijTest, DuringTheBuildTheGivenListIsCheckedInsteadOfTheMainWindows) {
  TLokRij* eerste = Vul(NieuweLok("Eerste", 20));
  ASSERT_NE(eerste, nullptr);
  std::vector<TLokRij*> gebouwd{eerste};
  EXPECT_EQ(Vul(NieuweLok("Tweede", 20), &gebouwd), nullptr);
  // The main window's list is empty: without a list the same address passes.
  EXPECT_NE(Vul(NieuweLok("Derde", 20)), nullptr);
}

TEST_F(LokRijTest, ACabCarOnTheSameAddressRefusesTheLocomotiveWhileAddressesMustBeUnique) {
  u_varfil::TFileStuu* stuur = u_varfil::LeesStuu("");
  stuur->omschrijving = "Stuurstand ICM";
  stuur->adres = 44;
  ASSERT_TRUE(u_varfil::SchrijfStuu(stuur));  // the check below loads the file again
  u_varia::AdresUniek = true;
  u_varfil::TFileLoko* loko = NieuweLok("ICM", 44);
  EXPECT_EQ(Activeer(loko), nullptr);
  ASSERT_EQ(vanger_->berichten.size(), 1u);
  EXPECT_EQ(vanger_->berichten[0].tekst,
            "Locomotief 'ICM' gebruikt decoderadres 44. Dit adres wordt ook bij stuurstand 'Stuurstand "
            "ICM' gebruikt.\nHet is niet toegestaan om een locomotief en stuurstandrijtuig op hetzelfde "
            "adres aan te spreken. De locomotief zal niet worden geactiveerd. Tevens is de indicatie "
            "\"actief\" uitgezet!");
  EXPECT_FALSE(ActiefInBestand(loko->id));

  // The second address is checked as well.
  vanger_->berichten.clear();
  EXPECT_EQ(Activeer(NieuweLok("Dubbel", 45, 44)), nullptr);
  EXPECT_EQ(vanger_->berichten.size(), 1u);
}

// With AdresControle also set, a clash only answers the question whether addresses are unique. The
// attempt still returns null, but the rule goes off, no message appears and the locomotive keeps
// its active flag, so a second attempt succeeds.
TEST_F(LokRijTest, TheFirstCheckOfCabCarAddressesSwitchesUniquenessOffSilently) {
  u_varfil::TFileStuu* stuur = u_varfil::LeesStuu("");
  stuur->adres = 44;
  u_varia::AdresUniek = true;
  u_varia::AdresControle = true;
  u_varfil::TFileLoko* loko = NieuweLok("ICM", 44);
  EXPECT_EQ(Activeer(loko), nullptr);
  EXPECT_FALSE(u_varia::AdresUniek);
  EXPECT_TRUE(vanger_->berichten.empty());
  EXPECT_TRUE(loko->actief);
  // With the rule off, a cab car's address is no obstacle.
  EXPECT_NE(Activeer(loko), nullptr);
}

TEST_F(LokRijTest, WithoutUniquenessCabCarsAreNotChecked) {
  u_varfil::TFileStuu* stuur = u_varfil::LeesStuu("");
  stuur->adres = 44;
  EXPECT_NE(Activeer(NieuweLok("ICM", 44)), nullptr);
}

// ---- The build of all run records ----

TEST_F(LokRijTest, TheBuildKeepsTheActiveLocomotivesByPriority) {
  // The lowest priority number comes first: 1, then 5, then 1500, which the build cuts to 999 in
  // the record itself. The inactive locomotive is left out, so four records give three run
  // records.
  u_varfil::TFileLoko* laag = NieuweLok("Laag", 1);
  laag->Voorrang = 5;
  u_varfil::TFileLoko* rust = NieuweLok("Rust", 2);
  rust->actief = false;
  u_varfil::TFileLoko* hoog = NieuweLok("Hoog", 3);
  hoog->Voorrang = 1;
  u_varfil::TFileLoko* teHoog = NieuweLok("TeHoog", 4);
  teHoog->Voorrang = 1500;
  EXPECT_EQ(MaakLokRijen(mdi_), 3);
  ASSERT_EQ(mdi_.LokRijen.size(), 3u);
  EXPECT_EQ(mdi_.LokRijen[0]->Naam, "Hoog");
  EXPECT_EQ(mdi_.LokRijen[1]->Naam, "Laag");
  EXPECT_EQ(mdi_.LokRijen[2]->Naam, "TeHoog");
  EXPECT_EQ(teHoog->Voorrang, 999);
  EXPECT_TRUE(mdi_.meldingen.empty());
}

// The error is handled per locomotive: it adds one line to the main window's reports and the loop
// continues, so the neighbours on both sides are kept in order.
TEST_F(LokRijTest, AnErrorWhileFillingIsReportedAndTheBuildGoesOn) {
  u_varfil::TFileLoko* goed1 = NieuweLok("Goed een", 1);
  u_varfil::TFileLoko* fout = NieuweLok("Kapot", 2);
  u_varfil::TFileLoko* goed2 = NieuweLok("Goed twee", 3);
  diensten_.foutBijLok = fout->id;
  EXPECT_EQ(MaakLokRijen(mdi_), 2);
  ASSERT_EQ(mdi_.LokRijen.size(), 2u);
  EXPECT_EQ(mdi_.LokRijen[0]->LokId, goed1->id);
  EXPECT_EQ(mdi_.LokRijen[1]->LokId, goed2->id);
  ASSERT_EQ(mdi_.meldingen.size(), 1u);
  EXPECT_EQ(mdi_.meldingen[0], "Locomotief \"Kapot\" (tabel LOKO, id " + std::to_string(fout->id) +
                                   ") is niet geactiveerd: beperkingen onleesbaar");
  EXPECT_TRUE(fout->actief);  // an error is no refusal
}

TEST_F(LokRijTest, ARecordThatCannotBeMadeIsReportedAndTheBuildGoesOn) {
  NieuweLok("Aap", 1);
  NieuweLok("Beer", 2);
  diensten_.automatischFout = 1;  // making the first record fails
  EXPECT_EQ(MaakLokRijen(mdi_), 1);
  ASSERT_EQ(mdi_.LokRijen.size(), 1u);
  EXPECT_EQ(mdi_.LokRijen[0]->Naam, "Beer");
  ASSERT_EQ(mdi_.meldingen.size(), 1u);
  EXPECT_NE(mdi_.meldingen[0].find("Locomotief \"Aap\" (tabel LOKO, id "), std::string::npos);
}

// A refusal has already shown its message box, so the build must tell it apart from an error and
// add no report line.
TEST_F(LokRijTest, ARefusalDuringTheBuildKeepsItsOwnMessageOnly) {
  NieuweLok("Eerste", 7);
  NieuweLok("Tweede", 7);
  EXPECT_EQ(MaakLokRijen(mdi_), 1);
  EXPECT_TRUE(mdi_.meldingen.empty());
  ASSERT_EQ(vanger_->berichten.size(), 1u);
  EXPECT_NE(vanger_->berichten[0].tekst.find(kConflictKop), std::string::npos);
}

TEST_F(LokRijTest, TheBuildAfterAnAddressCheckRequestStoresTheOutcome) {
  u_varia::IniFile = std::make_unique<platform::TIniFile>(Map() + "zorv.ini");
  u_varia::AdresControle = true;
  // The rule starts off, yet the clash on address 5 is found: a requested check makes the build
  // switch the rule on first. Addresses 4 and 6 remain.
  u_varia::AdresUniek = false;
  u_varfil::TFileStuu* stuur = u_varfil::LeesStuu("");
  stuur->adres = 5;
  NieuweLok("Eerste", 4);
  NieuweLok("Stuur", 5);
  NieuweLok("Derde", 6);
  EXPECT_EQ(MaakLokRijen(mdi_), 2);  // the first clash switches the rule off
  EXPECT_FALSE(u_varia::AdresUniek);
  EXPECT_FALSE(u_varia::AdresControle);
  // The default is the opposite of the expected value, so a key that was never written fails the
  // test.
  EXPECT_FALSE(u_varia::IniFile->ReadBool("Instellingen", "adresuniek", true));
  EXPECT_FALSE(u_varia::IniFile->ReadBool("Instellingen", "adrescontrole", true));

  // Without a clash the rule stays on.
  VrijgevenLokRijen(mdi_);
  // No locomotive uses 99, so all three come through, "Stuur" included, because the silent clash
  // left its active flag on.
  stuur->adres = 99;
  u_varia::AdresControle = true;
  EXPECT_EQ(MaakLokRijen(mdi_), 3);
  EXPECT_TRUE(u_varia::AdresUniek);
  EXPECT_TRUE(u_varia::IniFile->ReadBool("Instellingen", "adresuniek", false));
}

}  // namespace

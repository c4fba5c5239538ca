// Renumbering through a real database: the block and layout files, the
// tables, the settings and the safety copies.
#include "ansi.h"
#include "inifile.h"
#include "test_bare_hulp.h"
#include "u_f_hs88.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"

namespace hs88_bestanden_test {

using namespace u_f_hs88;
namespace fb = u_varfilbaan;

class Hs88BestandTest : public beheer_test::BeheerTest {
 protected:
  void SetUp() override {
    BeheerTest::SetUp();
    Schrijf("databases/open/zorv.ini", "[Instellingen]\r\nsnel-bztm1=305\r\nsnel-bztm2=0\r\n[Conv]\r\nwstr=3\r\n");
    Schrijf("databases/open/zord.dba", "");
    u_varia::IniFile = std::make_unique<platform::TIniFile>(DbMap("open") + "zorv.ini");
    u_varfil::LeesAlleFiles();
    // The block file through its own writers, and a line of a tag of its own.
    fb::OpenBlok(1);
    fb::TFileBlok blok;
    blok.BlokID = 1;
    blok.BlokNr = 1;
    blok.BezetBij = "305,416,501,*";
    blok.ExternBezet = 305;
    fb::SchrijfBlok(blok);
    fb::TFileBlok stil;
    stil.BlokID = 2;
    stil.BezetBij = "501";
    fb::SchrijfBlok(stil);
    fb::TFileBlvn blvn;
    blvn.VanBlokID = 1;
    blvn.NaarBlokID = 2;
    blvn.BezetPunten = "k@305#1|501#2";
    blvn.Getallen = "416,25|501,0";
    fb::SchrijfBlvn(blvn);
    fb::SchrijfRegelBlok("BLKT\tT\tPagina");
    fb::BevestigBlok();
    fb::OpenBaan(1);
    fb::TFileBzwl bzwl;
    bzwl.BezetNr = 416;
    fb::SchrijfBzwl(bzwl);
    fb::SchrijfRegelBaan("INBV\t1\t2\t3");
    fb::BevestigBaan();
    // Tables.
    u_varfil::TFileAclo* aclo = u_varfil::LeesAclo("");
    aclo->actie = 50;
    aclo->bztpunt = "305,-305,L2";
    ASSERT_TRUE(u_varfil::SchrijfAclo(aclo));
    u_varfil::TFileSpkb* spkb = u_varfil::LeesSpkb("");
    spkb->bztpunt = 416;
    ASSERT_TRUE(u_varfil::SchrijfSpkb(spkb));
    u_varfil::TFileStrt* strt = u_varfil::LeesStrt("");
    strt->reset = 305;
    strt->cijf[3] = 416;
    strt->test = 501;
    ASSERT_TRUE(u_varfil::SchrijfStrt(strt));
    u_varfil::TFileActi* acti = u_varfil::LeesActi("");
    acti->bezetmelders = "305,L3,0";
    acti->overweg = "305,0|416";
    ASSERT_TRUE(u_varfil::SchrijfActi(acti));
  }
  void TearDown() override {
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    BeheerTest::TearDown();
  }
  // Modules 3 and 4 move to begin at module 7.
  static THernummering Verplaats() {
    THernummering h;
    h.BronModules = {3, 4};
    h.DoelStart = 7;
    h.Verschuiving = 400;
    return h;
  }
  template <typename R>
  static std::vector<R> AlleRecords(bool (*lees)(), std::unique_ptr<R>& buffer, bool blok) {
    std::vector<R> uit;
    if (blok)
      fb::OpenBlok(2);
    else
      fb::OpenBaan(2);
    while (lees()) uit.push_back(*buffer);
    return uit;
  }
};

TEST_F(Hs88BestandTest, EveryStoredDetectorOfTheMovedModulesFollows) {
  const std::string blokVoor = Lees(DbMap("open") + "Blok.dba");
  int remSchrijven = 0;
  THernummerOmgeving o;
  o.SchrijfRemgegevens = [&] {
    ++remSchrijven;
    return true;
  };
  ASSERT_EQ(Hernummer(Verplaats(), o), "") << Vanger().Teksten();

  auto blokken = AlleRecords(fb::LeesBlok, fb::RecBlok, true);
  ASSERT_EQ(blokken.size(), 2u);
  EXPECT_EQ(blokken[0].BezetBij, "705,816,501,*");
  EXPECT_EQ(blokken[0].ExternBezet, 705);
  EXPECT_EQ(blokken[1].BezetBij, "501");
  auto blvn = AlleRecords(fb::LeesBlvn, fb::RecBlvn, true);
  ASSERT_EQ(blvn.size(), 1u);
  const std::string punten = blvn[0].BezetPunten;
  EXPECT_EQ(punten.substr(punten.find('@')), "@705#1|501#2") << punten;
  EXPECT_EQ(blvn[0].Getallen, "816,25|501,0");
  auto bzwl = AlleRecords(fb::LeesBzwl, fb::RecBzwl, false);
  ASSERT_EQ(bzwl.size(), 1u);
  EXPECT_EQ(bzwl[0].BezetNr, 816);
  // Lines that hold nothing to renumber stay as they were, in their place.
  const std::vector<std::string> voor = platform::Splits(blokVoor, '\n');
  const std::vector<std::string> na = platform::Splits(Lees(DbMap("open") + "Blok.dba"), '\n');
  ASSERT_EQ(voor.size(), na.size());
  EXPECT_EQ(na[1], voor[1]) << "block 2 untouched";
  EXPECT_EQ(na[3], voor[3]);
  EXPECT_NE(Lees(DbMap("open") + "Baan.dba").find("INBV\t1\t2\t3\r\n"), std::string::npos);

  EXPECT_EQ(u_varia::IniFile->ReadInteger("Instellingen", "snel-bztm1", 0), 705);
  EXPECT_EQ(u_varia::IniFile->ReadInteger("Instellingen", "snel-bztm2", -1), 0);
  EXPECT_EQ(remSchrijven, 1);

  // What was saved is what a new load reads.
  u_varfil::SluitAlleFiles();
  u_varfil::LeesAlleFiles();
  EXPECT_EQ(u_varfil::LijstAclo->Records(0)->bztpunt, "705,-305,L2");
  EXPECT_EQ(u_varfil::LijstSpkb->Records(0)->bztpunt, 816);
  const u_varfil::TFileStrt* strt = u_varfil::LijstStrt->Records(0);
  EXPECT_EQ(strt->reset, 705);
  EXPECT_EQ(strt->cijf[3], 816);
  EXPECT_EQ(strt->test, 501);
  EXPECT_EQ(u_varfil::LijstActi->Records(0)->bezetmelders, "705,L3,0");
  EXPECT_EQ(u_varfil::LijstActi->Records(0)->overweg, "705,0|816");

  // The six files as they were, in the first numbered folder of "old".
  EXPECT_EQ(Lees(DbMap("open") + "old/1/blok.dba"), blokVoor);
  EXPECT_TRUE(Bestaat(DbMap("open") + "old/1/zorv.ini"));
  EXPECT_TRUE(Bestaat(DbMap("open") + "old/1/zord.dba"));
  // Every run leaves a new copy.
  ASSERT_EQ(Hernummer(Verplaats(), o), "");
  EXPECT_TRUE(Bestaat(DbMap("open") + "old/2/blok.dba"));
}

TEST_F(Hs88BestandTest, WhenTheLayoutFileCannotBeWrittenNothingChanges) {
  const std::string blok = Lees(DbMap("open") + "Blok.dba");
  const std::string baan = Lees(DbMap("open") + "Baan.dba");
  const std::string zord = Lees(DbMap("open") + "zord.dba");
  // The layout file's new copy cannot be made beside it.
  U_basis::MaakMap(DbMap("open") + "Baan.new");
  const std::string fout = Hernummer(Verplaats(), {});
  EXPECT_NE(fout.find("Baan.dba kan niet worden geschreven"), std::string::npos) << fout;
  EXPECT_NE(fout.find("Er is niets gewijzigd."), std::string::npos) << fout;
  EXPECT_EQ(Lees(DbMap("open") + "Blok.dba"), blok) << "put back";
  EXPECT_EQ(Lees(DbMap("open") + "Baan.dba"), baan);
  EXPECT_EQ(Lees(DbMap("open") + "zord.dba"), zord);
  EXPECT_EQ(u_varia::IniFile->ReadInteger("Instellingen", "snel-bztm1", 0), 305);
}

TEST(Hs88Rem, BrakingRecordKeys) {
  THernummering h;
  h.BronModules = {3};
  h.DoelStart = 7;
  h.Verschuiving = 400;
  EXPECT_EQ(HernummerRemSleutel("12~0~5~bz305@B316~40~V301~v", h), "12~0~5~bz705@B716~40~V701~v");
  EXPECT_EQ(HernummerRemSleutel("12~0~5~9~40~301", h), "12~0~5~9~40~701");
  EXPECT_EQ(HernummerRemSleutel("12~0~5", h), "12~0~5");
}

}  // namespace hs88_bestanden_test

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

namespace hs88_bestanden_test {

TEST_F(Hs88BestandTest, TheWindowMovesAMarklinModule) {
  u_varia::DigitaalSysteem = 2;
  u_varia::BztNaamOld = false;
  u_varfil::TFileBztm* bus = u_varfil::LeesBztm("");
  bus->Soort = "BM";
  bus->Aantal = 4;
  ASSERT_TRUE(u_varfil::SchrijfBztm(bus));
  Tf_hs88 w({});
  w.FormShow();
  ASSERT_EQ(w.lst_reeksvan->count(), 4);
  EXPECT_EQ(w.lst_reeksvan->item(2)->text().toStdString().substr(0, 1), "3");
  EXPECT_EQ(w.cmb_reeksnaar->count(), 5);
  EXPECT_EQ(w.cmb_reeksnaar->itemText(0), "...");

  w.but_oke->click();
  EXPECT_EQ(Vanger().Teksten(), "Geen item geselecteerd in: \"welke reeks verplaatsen\"!");
  w.lst_reeksvan->item(2)->setSelected(true);
  w.cmb_reeksnaar->setCurrentIndex(1);
  // "No" leaves everything as it was.
  NieuweVanger();
  Vanger().antwoorden = {platform::mrNo};
  const std::string blok = Lees(DbMap("open") + "Blok.dba");
  w.but_oke->click();
  EXPECT_TRUE(Vanger().Bevat("Conversie kan worden gestart. Weet jij het zeker?"));
  EXPECT_EQ(Lees(DbMap("open") + "Blok.dba"), blok);
  EXPECT_FALSE(Bestaat(DbMap("open") + "old"));
  NieuweVanger();
  Vanger().antwoorden = {platform::mrYes};
  w.but_oke->click();
  EXPECT_EQ(w.result(), QDialog::Accepted) << Vanger().Teksten();
  auto blokken = AlleRecords(fb::LeesBlok, fb::RecBlok, true);
  ASSERT_FALSE(blokken.empty());
  EXPECT_EQ(blokken[0].BezetBij, "105,416,501,*");
  u_varia::DigitaalSysteem = 0;
}

}  // namespace hs88_bestanden_test

// ---- The renumbering from the running program: after it the program reads
// the database again, and a reading of the moved module reaches the block
// whose detector it now carries. ----
#include "../app/mdihulp.h"
#include "u_beheervensters.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"

namespace hs88_bestanden_test {

// A main window whose modal windows the test works, and whose messages are kept.
class Hs88HerlaadMdi : public ModaalMdi<> {
 public:
  std::vector<std::string> Meldingen;
  void ToonMelding(const std::string& Tekst) override { Meldingen.push_back(Tekst); }
};

// The reading settings of an s88 chain, put back when the test ends.
struct BewaardeS88Lezing {
  const bool edits = u_varia::S88IsEdits;
  const uint16_t vertraag = u_varia::VertraagBzt;
  const int actueel = u_varia::ActueelVertraag;
  ~BewaardeS88Lezing() {
    u_varia::S88IsEdits = edits;
    u_varia::VertraagBzt = vertraag;
    u_varia::ActueelVertraag = actueel;
  }
};

TEST_F(Hs88BestandTest, AfterTheMenusRenumberingAReportOfTheNewModuleReachesTheBlock) {
  StandaardInstellingen standaard;
  LopendeKlok klok;
  BewaardeS88Lezing bewaard;
  u_varia::S88IsEdits = false;
  u_varia::VertraagBzt = 0;
  u_varia::ActueelVertraag = 0;
  u_varia::DigitaalSysteem = 2;
  u_varia::IngesteldDigitaalSysteem = 2;
  u_varia::BztNaamOld = false;
  // A chain of eight s88 modules; block 1 is told by input 5 of module 3 (305).
  u_varfil::TFileBztm* bus = u_varfil::LeesBztm("");
  bus->Soort = "BM";
  bus->Aantal = 8;
  ASSERT_TRUE(u_varfil::SchrijfBztm(bus));
  // A database of this version: the build of the model converts nothing.
  for (const char* sleutel :
       {"selnewbzt", "seinstelselduits", "dvhe1eblok", "DvheStopOpEinde", "sebe1", "blvn1", "sein1", "blav1", "acti1",
        "acti2", "aclo1", "sein2", "lokf1", "aclo2", "aclo3", "blav2", "aclo4", "aclo5", "DvheStopOpEinde1",
        "ServiceTeller1", "aclo6", "aclo7", "type1", "lenz1", "aclo8", "aclo9", "aclo10", "aclo11", "aclo12", "telf1",
        "acti3", "acti4", "aclo13", "aclo14", "aclo15", "DvheInrijBezet", "aclo16"})
    ASSERT_TRUE(u_varia::IniFile->WriteBool("Conv", sleutel, true));
  u_beheervensters::RegistreerBeheerVensters();
  auto mdi = std::make_unique<Hs88HerlaadMdi>();
  mdi->BaanGeladen = true;
  mdi->Aanmaken_Blokgegevens();
  ASSERT_FALSE(Vanger().Bevat("moet worden gewijzigd")) << "the build of the model converted the fixture";

  // One reading of the whole chain with only input Ingang of module Module
  // set (module 0: nothing set); the first input is the top bit.
  auto lees = [&](int Module, int Ingang) {
    u_varrdn::TBezetmelder* keten = nullptr;
    for (u_varrdn::TBezetmelder* m : mdi->Bezetmelders)
      if (m->Soort == "BM") keten = m;
    if (!keten) return false;
    std::string antwoord(16, '\0');
    if (Module > 0)
      antwoord[static_cast<size_t>((Module - 1) * 2 + (Ingang - 1) / 8)] = static_cast<char>(0x80 >> ((Ingang - 1) % 8));
    keten->ZetWaarde(antwoord);
    return true;
  };
  auto blokBezet = [&] {
    u_varrdn::TBlok* b = mdi->ZoekBlok(1);
    return b && b->HeeftBezetMelding();
  };
  ASSERT_NE(mdi->ZoekBlok(1), nullptr);
  ASSERT_TRUE(lees(3, 5));
  ASSERT_TRUE(blokBezet()) << "before the move, module 3 tells block 1";
  ASSERT_TRUE(lees(0, 0));
  ASSERT_FALSE(blokBezet());

  // "Hernummer S&88": module 3 moves to begin at module 7.
  bool getoond = false;
  mdi->Modaal = [&](QWidget& Venster) {
    auto* w = dynamic_cast<Tf_hs88*>(&Venster);
    if (!w) return static_cast<int>(QDialog::Rejected);
    getoond = true;
    w->FormShow();
    if (w->lst_reeksvan->count() != 8 || w->cmb_reeksnaar->count() != 9) return static_cast<int>(QDialog::Rejected);
    w->lst_reeksvan->item(2)->setSelected(true);
    w->cmb_reeksnaar->setCurrentIndex(7);
    Vanger().antwoorden = {platform::mrYes};
    w->but_oke->click();
    return w->result();
  };
  mdi->mo_hs88Click();
  ASSERT_TRUE(getoond);
  const std::string klaar = "Conversie is afgerond; de gegevens worden opnieuw ingelezen.";
  ASSERT_NE(std::find(mdi->Meldingen.begin(), mdi->Meldingen.end(), klaar), mdi->Meldingen.end()) << Vanger().Teksten();
  auto blokken = AlleRecords(fb::LeesBlok, fb::RecBlok, true);
  ASSERT_FALSE(blokken.empty());
  EXPECT_EQ(blokken[0].BezetBij, "705,416,501,*");

  // The model read again: module 7's input 5 tells block 1, module 3's no longer.
  ASSERT_NE(mdi->ZoekBlok(1), nullptr);
  ASSERT_TRUE(lees(3, 5));
  EXPECT_FALSE(blokBezet()) << "the old module still reaches the block";
  ASSERT_TRUE(lees(7, 5));
  EXPECT_TRUE(blokBezet()) << "the moved module does not reach the block";
  ASSERT_TRUE(lees(0, 0));
  EXPECT_FALSE(blokBezet());
}

}  // namespace hs88_bestanden_test

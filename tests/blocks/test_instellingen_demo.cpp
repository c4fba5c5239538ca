// "Instellingen per database" on a writable copy of the demo, through the
// program's own start and the main window's menu: the colour of a free line
// and the block width are used by the diagram at once, another command
// station reloads the whole database, and a new start reads it all again.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <functional>
#include <string>

#include "../app/demohulp.h"
#include "../app/instellinghulp.h"
#include "../app/mdihulp.h"
#include "U_basis.h"
#include "berichten.h"
#include "inifile.h"
#include "nieuwproces.h"
#include "tijdelijkemap.h"
#include "u_baanoverzicht.h"
#include "u_f_baov.h"
#include "U_exporthtml.h"
#include "u_f_childini.h"
#include "u_f_init.h"
#include "u_f_inst.h"
#include "u_f_klok.h"
#include "u_f_over.h"
#include "u_f_wlbk.h"
#include <QDialog>
#include <QPlainTextEdit>
#include "u_f_mdi.h"
#include "u_programma.h"
#include "u_varfil.h"
#include "u_varfillees.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_blokbeeld.h"
#include "u_vensterfabriek.h"
#include "veilig.h"

namespace {

namespace vr = u_varia;

// A colour no part of the demo's diagram has: R 0x40, G 0xC0, B 0x20.
constexpr uint32_t kNieuweVrijeLijn = 0x0020C040;

class InstellingenOpDemo : public ::testing::Test {
 protected:
  testhulp::BewaardeVaria bewaard;
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map;
  std::string basisDir_ = vr::BasisDir, databaseNaam_ = vr::DatabaseNaam;
  uint32_t kleuren_[vr::AantalKleuren] = {};
  std::string looks_[vr::AantalTekstKleuren];
  std::string dbMap_;

  void SetUp() override {
    std::copy(std::begin(vr::Kleuren), std::end(vr::Kleuren), kleuren_);
    std::copy(std::begin(vr::TekstKleuren), std::end(vr::TekstKleuren), looks_);
    testhulp::AlsNieuwProces(map);
    // The demo copied as a database of one's own, chosen in the global settings.
    dbMap_ = map.Pad() + "databases/Demokopie/";
    ASSERT_NO_FATAL_FAILURE(demo::SchrijfKopie(demo::BronMap(), dbMap_));
    U_basis::SchrijfInstelling("Alg", "basisdir", map.Pad() + "databases");
    U_basis::SchrijfInstelling("Alg", "dbnaam", "Demokopie");
    u_programma::ZetStandaardOpties();
    u_f_baov::RegistreerBaanoverzicht();
    u_f_inst::RegistreerInstellingen();
    u_f_over::RegistreerOverzicht();  // the loco overview, as at a start
    u_varfillees::Registreer();  // the texts of the exports, as at a start
  }
  void TearDown() override {
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
    u_f_mdi::Tf_mdi::ZetLokVenstersFabriek({});
    u_varfil::SluitAlleFiles();
    vr::IniFile.reset();
    platform::ZetGebruikersDataMap("");
    platform::ZetProgrammaMap("");
    u_programma::ZetStandaardOpties();
    vr::BasisDir = basisDir_;
    vr::DatabaseNaam = databaseNaam_;
    vr::DatabaseGeldig = false;
    std::copy(std::begin(kleuren_), std::end(kleuren_), vr::Kleuren);
    std::copy(std::begin(looks_), std::end(looks_), vr::TekstKleuren);
  }
  // "Instellingen per database" from the main menu; Doe works on the dialog.
  static void Instellingen(u_f_mdi::Tf_mdi& mdi, const std::function<void(u_f_inst::Tf_inst&)>& Doe) {
    bool gezien = false;
    QTimer::singleShot(0, [&] {
      auto* d = dynamic_cast<u_f_inst::Tf_inst*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      gezien = true;
      Doe(*d);
    });
    mdi.ma_instelClick();
    EXPECT_TRUE(gezien);
  }
  // The width of the first block's panel in the diagram.
  static int PaneelBreedte(u_f_mdi::Tf_mdi& mdi) {
    for (u_varrdn::TBlok* b : mdi.Blokken)
      if (b && b->Paneel) return b->Paneel->width();
    return -1;
  }
  // A window of the main window of type T (these classes carry no meta-object).
  template <class T>
  static T* Kind(u_f_mdi::Tf_mdi& mdi) {
    for (QObject* o : mdi.findChildren<QObject*>())
      if (auto* t = dynamic_cast<T*>(o)) return t;
    return nullptr;
  }
  // How many pixels of the diagram have the new free-line colour.
  static int NieuweKleurPixels(u_f_mdi::Tf_mdi& mdi) {
    if (!mdi.Baanoverzicht || !mdi.Baanoverzicht->Venster()) return -1;
    QApplication::processEvents();
    const QImage beeld = mdi.Baanoverzicht->Venster()->grab().toImage();
    const QRgb kleur = qRgb(0x40, 0xC0, 0x20);
    int n = 0;
    for (int y = 0; y < beeld.height(); ++y)
      for (int x = 0; x < beeld.width(); ++x) n += (beeld.pixel(x, y) & 0xFFFFFF) == (kleur & 0xFFFFFF);
    return n;
  }
};

TEST_F(InstellingenOpDemo, ColourAndWidthRedrawAtOnceANewKindReloadsAndANewStartKeepsTheSettings) {
  int smal = 0, breed = 0;
  {
    u_programma::TVensters vensters = u_programma::MaakVensters();
    u_f_mdi::Tf_mdi& mdi = *vensters.Mdi;
    mdi.show();
    QApplication::processEvents();
    ASSERT_EQ(vr::DatabaseNaam, "Demokopie") << vanger.Teksten();
    ASSERT_TRUE(mdi.Baanoverzicht) << vanger.Teksten();
    smal = PaneelBreedte(mdi);
    ASSERT_GT(smal, 0) << "the demo's diagram shows its blocks";
    EXPECT_EQ(NieuweKleurPixels(mdi), 0);
    const std::string profiel = vr::KleurProfielNaam;

    // Colour and width: OK, and the diagram shows them without a reload.
    const auto* blok0 = mdi.Blokken.empty() ? nullptr : mdi.Blokken.front();
    Instellingen(mdi, [](u_f_inst::Tf_inst& d) {
      d.Keuze("cmb_blokbreed")->setCurrentIndex(3);
      d.VraagSchemaNaam = [](const std::vector<std::string>&, std::string& n, std::string&) {
        n = "Avond";
        return true;
      };
      d.WijzigSchema(true);
      d.cmb_kieskleur->setCurrentIndex(0);  // "Vrije lijn"
      ASSERT_EQ(d.cmb_kieskleur->currentText().toStdString(), "Vrije lijn");
      d.ZetKleur(kNieuweVrijeLijn);
      d.but_okeClick();
    });
    EXPECT_FALSE(vanger.Bevat("opnieuw ingelezen")) << vanger.Teksten();
    ASSERT_FALSE(mdi.Blokken.empty());
    EXPECT_EQ(mdi.Blokken.front(), blok0) << "no reload: the same blocks";
    EXPECT_EQ(vr::BlokBreed, 3);
    EXPECT_EQ(vr::KleurProfielNaam, "avond");
    EXPECT_EQ(vr::Kleuren[0], kNieuweVrijeLijn);
    breed = PaneelBreedte(mdi);
    EXPECT_NE(breed, smal) << "the block width is used at once";
    EXPECT_GT(NieuweKleurPixels(mdi), 0) << "the free lines are drawn in the new colour";

    // Another kind of command station: the whole database is read again.
    const uint8_t soort = vr::IngesteldDigitaalSysteem;
    vanger.berichten.clear();
    Instellingen(mdi, [](u_f_inst::Tf_inst& d) {
      d.Keuze("cmb_digsys")->setCurrentIndex(3);
      d.cmb_digsysClick();
      d.Keuze("cmb_commport1")->setCurrentIndex(0);  // testing, no port
      d.but_okeClick();
    });
    EXPECT_NE(vr::IngesteldDigitaalSysteem, soort) << vanger.Teksten();
    EXPECT_TRUE(vanger.Bevat("Om alle wijzigingen goed door te voeren, wordt de gehele database opnieuw ingelezen!"))
        << vanger.Teksten();
    EXPECT_EQ(vr::BlokBreed, 3);
    EXPECT_EQ(vr::Kleuren[0], kNieuweVrijeLijn);
    EXPECT_EQ(PaneelBreedte(mdi), breed) << "the panels made by the reload take the width";
    EXPECT_GT(NieuweKleurPixels(mdi), 0);
    EXPECT_TRUE(mdi.close());
    mdi.FormDestroy(&mdi);
  }
  // A new start on the same database.
  const uint8_t soort = vr::IngesteldDigitaalSysteem;
  testhulp::AlsNieuwProces(map);
  std::fill(std::begin(vr::Kleuren), std::end(vr::Kleuren), 0u);
  vr::BlokBreed = 1;
  vr::IngesteldDigitaalSysteem = 0;
  {
    u_programma::TVensters vensters = u_programma::MaakVensters();
    u_f_mdi::Tf_mdi& mdi = *vensters.Mdi;
    mdi.show();
    QApplication::processEvents();
    EXPECT_EQ(vr::IngesteldDigitaalSysteem, soort);
    EXPECT_EQ(vr::BlokBreed, 3);
    EXPECT_EQ(vr::KleurProfielNaam, "avond");
    EXPECT_EQ(vr::Kleuren[0], kNieuweVrijeLijn);
    EXPECT_EQ(PaneelBreedte(mdi), breed) << "a new start makes its panels in the stored width";
    EXPECT_GT(NieuweKleurPixels(mdi), 0);
    EXPECT_FALSE(vanger.Bevat("niet juist afgesloten")) << vanger.Teksten();
    EXPECT_TRUE(mdi.close());
    mdi.FormDestroy(&mdi);
  }
}

// "Algemeen / Initialisaties": "Reset de modeltijd" puts the model clock at
// the chosen time; a general log-book entry is written and goes to a web page.
TEST_F(InstellingenOpDemo, TheModelTimeIsResetAndALogBookEntryIsWrittenAndExportedToHtml) {
  u_programma::TVensters vensters = u_programma::MaakVensters();
  u_f_mdi::Tf_mdi& mdi = *vensters.Mdi;
  mdi.show();
  QApplication::processEvents();
  ASSERT_EQ(vr::DatabaseNaam, "Demokopie") << vanger.Teksten();
  ASSERT_NE(u_f_klok::f_klok, nullptr);

  mdi.ma_initClick();
  u_f_init::Tf_init* init = Kind<u_f_init::Tf_init>(mdi);
  ASSERT_NE(init, nullptr) << vanger.Teksten();
  init->cmb_uur->setCurrentIndex(14);
  init->cmb_min->setCurrentIndex(7);  // 35
  // No: the clock stays; Yes: it stands at 14:35.
  u_f_klok::f_klok->ZetSeconden(6 * 3600);
  vanger.berichten.clear();
  vanger.antwoorden = {platform::mrNo, platform::mrYes};
  init->but_modeltijd->click();
  EXPECT_EQ(u_f_klok::f_klok->GeefSeconden(), 6 * 3600);
  init->but_modeltijd->click();
  ASSERT_EQ(vanger.berichten.size(), 2u) << vanger.Teksten();
  EXPECT_NE(vanger.berichten[1].tekst.find("Met deze optie wordt de \"modeltijd\" gezet op 14:35?"), std::string::npos)
      << vanger.Teksten();
  EXPECT_EQ(u_f_klok::f_klok->GeefSeconden() / 60, 14 * 60 + 35);

  // The log book: a general entry with its text.
  mdi.ToonLogboek(nullptr);
  auto* boek = Kind<u_f_wlbk::Tf_wlbk>(mdi);
  ASSERT_NE(boek, nullptr) << vanger.Teksten();
  const int voor = u_varfil::LijstWlbk->Count();
  boek->ZetStatus(u_f_childini::kStatusNieuw);
  ASSERT_EQ(boek->Status, u_f_childini::kStatusNieuw) << vanger.Teksten();
  boek->mem_info->setPlainText("Wissel 12 gesmeerd");
  boek->ZetStatus(u_f_childini::kStatusVerwerken);
  ASSERT_EQ(boek->Status, u_f_childini::kStatusBladeren) << vanger.Teksten();
  bool inLijst = false;
  for (int i = 0; i < u_varfil::LijstWlbk->Count(); ++i)
    inLijst |= u_varfil::LijstWlbk->Records(i)->id == 0 && u_varfil::LijstWlbk->Records(i)->soort == "b";
  EXPECT_TRUE(inLijst) << voor;
  std::vector<std::string> regels;
  ASSERT_TRUE(U_basis::LeesLogboekInfo(0, &regels));
  EXPECT_NE(std::find(regels.begin(), regels.end(), "Wissel 12 gesmeerd"), regels.end())
      << ::testing::PrintToString(regels);

  // Exported from the toolbar while the log book is the active window: the
  // columns chosen the last time are offered again and taken.
  ASSERT_TRUE(vr::IniFile->WriteString("afdruk", "f_wlbk", "objnr,info"));
  testhulp::TijdelijkeMap uit;
  const std::string htmlExport = vr::HtmlExport;
  vr::HtmlExport = uit.Pad();
  std::string getoond;
  U_exporthtml::ZetToonFunctie([&](const std::string& f) { getoond = f; });
  mdi.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(boek->Kader()));
  ASSERT_NE(mdi.MdiArea->activeSubWindow(), nullptr);
  ASSERT_EQ(mdi.MdiArea->activeSubWindow()->widget(), boek);
  bool gekozen = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    gekozen = true;
    d->accept();
  });
  mdi.tbb_htmlClick(true);
  EXPECT_TRUE(gekozen);
  U_exporthtml::ZetToonFunctie({});
  vr::HtmlExport = htmlExport;
  ASSERT_FALSE(getoond.empty()) << vanger.Teksten();
  const std::string pagina = platform::LeesBestand(getoond).value_or("");
  EXPECT_NE(pagina.find("Wissel 12 gesmeerd"), std::string::npos) << pagina;
  EXPECT_TRUE(mdi.close());
  mdi.FormDestroy(&mdi);
}

}  // namespace

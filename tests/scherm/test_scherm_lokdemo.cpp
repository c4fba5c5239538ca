// Locomotive data through the whole program on a real X server, on a copy of
// the demo under a name of its own ("Proefbaan"; the demo itself refuses
// changes). A loco is renamed in the editor that its driving window's
// "Wijzigen" opens, and its horn is switched on at every arrival in a block
// from the grid of extended functions; a train type and a hand controller
// are added from "&Onderhouden". Everything is there again after a restart,
// and the horn reaches the Selectrix central unit as the train arrives. A
// crane macro recorded in "Extra functies" goes out again, command for
// command, when it is played back.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "U_basis.h"
#include "ansi.h"
#include "nepcentrale.h"
#include "nepmarklin.h"
#include "schermbaan.h"
#include "schermrit.h"
#include "schermtekst.h"
#include "u_f_childini.h"
#include "u_f_extr.h"
#include "u_f_hand.h"
#include "u_f_loko.h"
#include "u_f_type.h"
#include "u_lokfunctie.h"
#include "u_lokvensters.h"
#include "u_varfil.h"
#include "u_vensterfabriek.h"

namespace {

using schermrit::TRitBasis;
namespace ci = u_f_childini;

std::string LokdemoAnsi(const QString& Tekst) { return platform::NaarAnsi(Tekst); }

class SchermLokdemo : public TRitBasis {
 protected:
  std::string db;
  // The command stations on COM7; they outlive the program's end.
  std::unique_ptr<stationtest::TNepCentrale> selectrix;
  std::unique_ptr<stationtest::TNepMarklin> marklin;
  std::unique_ptr<SelectrixInstellingen> selectrixInstellingen;

  void SetUp() override {
    TRitBasis::SetUp();
    if (HasFatalFailure()) return;
    // The locomotive windows, as main() registers them.
    u_lokvensters::RegistreerLokVensters();
    // The demo's files as a database of another name, chosen in the
    // program's settings as the user's last choice.
    for (const auto& [naam, inhoud] : demo::Bestanden(schermrit::DemoBron()))
      map.Schrijf("databases/Proefbaan/" + naam, inhoud);
    db = map.Pad() + "databases/Proefbaan/";
    U_basis::SchrijfInstelling("Alg", "basisdir", map.Pad() + "databases");
    U_basis::SchrijfInstelling("Alg", "dbnaam", "Proefbaan");
  }
  void TearDown() override {
    TRitBasis::TearDown();
    u_vensterfabriek::WisAlles();
    selectrixInstellingen.reset();
    unsetenv("ZORV_COM7");
  }

  // A key of the copy's settings file, set before the program starts.
  void ZetInstelling(const std::string& Sectie, const std::string& Sleutel, const std::string& Waarde) {
    platform::TIniFile ini(db + "zorv.ini");
    ini.WriteString(Sectie, Sleutel, Waarde);
  }
  // The copy's digital parts (Selectrix feedback modules and turnout
  // decoders) as the parts of a Märklin 6050 layout.
  void WordtMarklinBaan() {
    std::string tabellen = Bestand("zord.dba");
    std::string uit;
    size_t begin = 0;
    while (begin < tabellen.size()) {
      size_t eind = tabellen.find('\n', begin);
      eind = eind == std::string::npos ? tabellen.size() : eind + 1;
      std::string regel = tabellen.substr(begin, eind - begin);
      if (regel.rfind("BZTM", 0) == 0) {
        for (const auto& [van, naar] : {std::pair<std::string, std::string>{"\tB\t", "\tBM\t"}, {"\tW\t", "\tWM\t"}})
          if (const size_t p = regel.find(van); p != std::string::npos) regel.replace(p, van.size(), naar);
      }
      uit += regel;
      begin = eind;
    }
    ASSERT_NE(uit, tabellen);
    ASSERT_TRUE(platform::SchrijfBestandVeilig(db + "zord.dba", uit));
    ZetInstelling("Instellingen", "digsys", "2");
    ZetInstelling("Instellingen", "commport", "7");
  }
  std::string Bestand(const std::string& Naam) {
    auto inhoud = platform::LeesBestand(db + Naam);
    return inhoud ? *inhoud : std::string();
  }

  // Runs the program as TRitBasis::RijdTot does, with the layout's
  // detectors following the trains on the central unit.
  bool RijdMetBaan(schermbaan::TBaanVolger& Baan, const std::function<bool()>& Klaar, int64_t Cycli) {
    int64_t volgende = 0;
    return RijdTot(
        [&] {
          if (u_tick::GeefTickCount() >= volgende) {
            Baan.Stap();
            volgende = u_tick::GeefTickCount() + 750;
          }
          return Klaar();
        },
        Cycli);
  }

  // ---- The locomotive editor ----
  u_f_loko::Tf_loko* LokEditor() { return dynamic_cast<u_f_loko::Tf_loko*>(mdi->f_loko.data()); }
  // The driving window's "Wijzigen": the editor on its loco.
  u_f_loko::Tf_loko* Wijzigen(u_f_lory::Tf_lory* Cabine) {
    Cabine->mb_wijzig->trigger();
    u_f_loko::Tf_loko* w = nullptr;
    PompTot([&] { return (w = LokEditor()) != nullptr && w->isVisible(); }, 3000);
    return w;
  }
  // The column of the grid whose heading is Titel; -1 when none is.
  static int Kolom(const QTableWidget* Grid, const std::string& Titel) {
    for (int k = 1; k < Grid->columnCount(); ++k)
      if (Grid->horizontalHeaderItem(k) && LokdemoAnsi(Grid->horizontalHeaderItem(k)->text()) == Titel) return k;
    return -1;
  }
  // A click on a cell of the grid, as the operator clicks it.
  static void KlikCel(QTableWidget* Grid, int Rij, int Kolom) {
    Grid->scrollToItem(Grid->item(Rij, Kolom));
    const QRect vak = Grid->visualRect(Grid->model()->index(Rij, Kolom));
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, vak.center());
  }
  // The item with that text chosen in a combo box, as from its list.
  static bool KiesUit(QComboBox* Lijst, const std::string& Tekst) {
    const int i = Lijst->findText(platform::NaarQString(Tekst));
    if (i < 0) return false;
    Lijst->setCurrentIndex(i);
    Q_EMIT Lijst->activated(i);
    return true;
  }
};

// "Arriveert in blok": the third of the grid's train events.
constexpr int kLokdemoArriveert = 2;

TEST_F(SchermLokdemo, EditedLocoTypeAndControllerShowAtOnceAndAfterARestartTheHornSoundsOnArrival) {
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  ASSERT_EQ(u_varia::DatabaseNaam, "Proefbaan");
  ASSERT_FALSE(u_varia::DemoDatabase);
  u_lok::TLokRij* arend = Lok("Arend");
  ASSERT_NE(arend, nullptr);
  const int32_t id = arend->LokId;
  const uint16_t adres = arend->DecoderAdres;

  // 1. The driving window's "Wijzigen" opens the editor on the loco.
  u_f_lory::Tf_lory* cabine = OpenRijwindow(arend, 1);
  ASSERT_NE(cabine, nullptr);
  u_f_loko::Tf_loko* loko = Wijzigen(cabine);
  ASSERT_NE(loko, nullptr);
  // It opens with its pages in its frame, on the loco, ready for changes
  // (the operator moves it beside the overview).
  loko->Kader()->move(440, 40);
  Pomp(300);
  EXPECT_FALSE(loko->edi_naam->visibleRegion().isEmpty()) << "the editor opened without room for its pages";
  EXPECT_FALSE(loko->PageControl1->visibleRegion().isEmpty());
  EXPECT_EQ(LokdemoAnsi(loko->edi_naam->text()), "Arend");
  ASSERT_EQ(loko->Status, ci::kStatusWijzigen);
  loko->edi_naam->setText("Adelaar");
  loko->edi_kortoms->setText("Adelaar");

  // 2. Function 1 becomes the horn, driven from the extended functions.
  loko->PageControl1->setCurrentWidget(loko->tab_functies);
  ASSERT_GE(loko->lst_funcloc->count(), 1);
  loko->lst_funcloc->setCurrentRow(0);
  loko->edt_funcoms->setText("Hoorn");
  EXPECT_TRUE(loko->chk_funcaansturen->isChecked());
  loko->cmb_functype->setCurrentIndex(u_lokfunctie::kUitgebreid);

  // 3. "In ieder blok": "Aan" when the train arrives in a block.
  loko->PageControl1->setCurrentWidget(loko->tab_fuitgebreid);
  ASSERT_TRUE(PompTot([&] { return loko->grd_items->isVisible(); }, 3000));
  EXPECT_EQ(LokdemoAnsi(loko->cmb_blokfunc->currentText()), "In ieder blok");
  const int hoorn = Kolom(loko->grd_items, "Hoorn");
  ASSERT_GT(hoorn, 0);
  EXPECT_EQ(LokdemoAnsi(loko->grd_items->item(kLokdemoArriveert, 0)->text()), "Arriveert in blok");
  KlikCel(loko->grd_items, kLokdemoArriveert, hoorn);
  ASSERT_TRUE(loko->cmb_functie->isVisible());
  ASSERT_TRUE(KiesUit(loko->cmb_functie, "Aan"));
  EXPECT_EQ(LokdemoAnsi(loko->grd_items->item(kLokdemoArriveert, hoorn)->text()), "Aan");

  // 4. Stored: the overview row and the driving window name it at once.
  loko->me_oke->trigger();
  ASSERT_EQ(loko->Status, ci::kStatusBladeren) << vanger.Teksten();
  u_lok::TLokRij* adelaar = Lok("Adelaar");
  ASSERT_NE(adelaar, nullptr) << Toestand();
  EXPECT_EQ(adelaar->LokId, id);
  // The driving window is moved off the overview, as the operator drags it.
  cabine->window()->move(600, 420);
  // The row's "(decnr) Kenmerk".
  QLineEdit* kenmerk = Cel(adelaar, u_f_over::kDecnrKenmerk);
  ASSERT_NE(kenmerk, nullptr);
  const QString regel = QStringLiteral("(%1) Adelaar").arg(adres);
  EXPECT_TRUE(PompTot([&] { return kenmerk->text() == regel && schermtekst::ToontTekst(kenmerk, regel); }, 3000))
      << kenmerk->text().toStdString();
  EXPECT_TRUE(PompTot(
      [&] { return cabine->pan_naam->text() == "Adelaar" && schermtekst::ToontTekst(cabine->pan_naam, "Adelaar"); },
      3000))
      << cabine->pan_naam->text().toStdString();
  EXPECT_TRUE(cabine->windowTitle().contains("Adelaar")) << cabine->windowTitle().toStdString();

  // 5. A train type and a hand controller from "&Onderhouden".
  ASSERT_NO_FATAL_FAILURE(Kies("&Treintypes"));
  auto* type = dynamic_cast<u_f_type::Tf_type*>(mdi->f_type.data());
  ASSERT_NE(type, nullptr);
  ASSERT_TRUE(PompTot([&] { return type->isVisible(); }, 3000));
  type->me_new->trigger();
  ASSERT_EQ(type->Status, ci::kStatusNieuw);
  type->edi_omschrijving->setText("Sneltrein");
  type->spn_maxsnlhd->setValue(140);
  type->me_oke->trigger();
  ASSERT_EQ(type->Status, ci::kStatusBladeren) << vanger.Teksten();

  ASSERT_NO_FATAL_FAILURE(Kies("&Handregelaars"));
  auto* hand = dynamic_cast<u_f_hand::Tf_hand*>(mdi->ZoekKindWindow("f_hand"));
  ASSERT_NE(hand, nullptr);
  ASSERT_TRUE(PompTot([&] { return hand->isVisible(); }, 3000));
  hand->me_new->trigger();
  ASSERT_EQ(hand->Status, ci::kStatusNieuw);
  hand->edi_omschrijving->setText("Multimaus");
  hand->cmb_handtype->setCurrentIndex(0);
  hand->spn_adres->setValue(44);
  hand->me_oke->trigger();
  ASSERT_EQ(hand->Status, ci::kStatusBladeren) << vanger.Teksten();

  // 6. "Einde" and a new start: all of it read back.
  Sluit();
  const std::string tabellen = Bestand("zord.dba");
  EXPECT_NE(tabellen.find("\tAdelaar\tAdelaar\t"), std::string::npos);
  EXPECT_NE(tabellen.find("\tSneltrein\t"), std::string::npos);
  EXPECT_NE(tabellen.find("\tMultimaus\t"), std::string::npos);
  EXPECT_FALSE(Bestand("locdb/lf" + std::to_string(id) + ".dba").empty());
  vanger.berichten.clear();
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  ASSERT_EQ(u_varia::DatabaseNaam, "Proefbaan");
  adelaar = Lok("Adelaar");
  ASSERT_NE(adelaar, nullptr) << Toestand();
  EXPECT_EQ(Lok("Arend"), nullptr);
  ASSERT_NE(Cel(adelaar, u_f_over::kDecnrKenmerk), nullptr);
  EXPECT_TRUE(PompTot([&] { return Cel(adelaar, u_f_over::kDecnrKenmerk)->text() == regel; }, 3000));
  const u_varfil::TFileType* sneltrein = nullptr;
  for (int i = 0; i < u_varfil::LijstType->Count(); ++i)
    if (u_varfil::LijstType->Records(i)->omschrijving == "Sneltrein") sneltrein = u_varfil::LijstType->Records(i);
  ASSERT_NE(sneltrein, nullptr);
  EXPECT_EQ(sneltrein->maxsnlhd, 140);
  const u_varfil::TFileHand* multimaus = nullptr;
  for (int i = 0; i < u_varfil::LijstHand->Count(); ++i)
    if (u_varfil::LijstHand->Records(i)->omschrijving == "Multimaus") multimaus = u_varfil::LijstHand->Records(i);
  ASSERT_NE(multimaus, nullptr);
  EXPECT_EQ(multimaus->adres, 44);
  u_varfil::TLokfLijst lf;
  u_varfil::LeesLokf(id, &lf);
  ASSERT_EQ(lf.size(), 1u);
  EXPECT_EQ(lf[0].BlokIdIn, 0);
  // The editor shows the action again in its grid.
  cabine = OpenRijwindow(adelaar, 1);
  ASSERT_NE(cabine, nullptr);
  loko = Wijzigen(cabine);
  ASSERT_NE(loko, nullptr);
  EXPECT_EQ(LokdemoAnsi(loko->edi_naam->text()), "Adelaar");
  loko->PageControl1->setCurrentWidget(loko->tab_fuitgebreid);
  const int kolom = Kolom(loko->grd_items, "Hoorn");
  ASSERT_GT(kolom, 0);
  EXPECT_EQ(LokdemoAnsi(loko->grd_items->item(kLokdemoArriveert, kolom)->text()), "Aan");
  loko->close();

  // 7. Driving on the Selectrix central unit: as the train arrives in
  // another block its horn (bit 7 of its byte) goes out, never before.
  selectrix = std::make_unique<stationtest::TNepCentrale>();
  stationtest::TNepCentrale& centrale = *selectrix;
  ASSERT_TRUE(centrale.Gereed());
  selectrixInstellingen = std::make_unique<SelectrixInstellingen>(0);
  setenv("ZORV_COM7", centrale.Pad().c_str(), 1);
  schermbaan::TBaanVolger baan(centrale, *mdi);
  baan.BezetStartBlokken();
  ASSERT_NO_FATAL_FAILURE(Kies("&Centrale eenheid"));
  ASSERT_TRUE(RijdMetBaan(baan, [&] { return mdi->CommGereed && u_varia::BesturingLoopt; }, 2000)) << Toestand();
  ASSERT_TRUE(mdi->com_digitaal->IsVerbonden());
  ASSERT_NO_FATAL_FAILURE(Kies("Geheel automatisch"));
  ASSERT_NE(adelaar->HuidigBlok, nullptr);
  const int startBlok = adelaar->HuidigBlok->Nummer;
  const auto hoornFrames = [&](size_t Van) {
    size_t n = 0;
    const std::vector<std::string> frames = centrale.Frames();
    for (size_t i = Van; i < frames.size(); ++i)
      if (frames[i].size() == 2 && static_cast<uint8_t>(frames[i][0]) == 0x80 + adres &&
          (static_cast<uint8_t>(frames[i][1]) & 0x80) != 0)
        ++n;
    return n;
  };
  ASSERT_TRUE(RijdMetBaan(
      baan, [&] { return adelaar->HuidigBlok && adelaar->HuidigBlok->Nummer != startBlok; }, 120000))
      << Toestand();
  EXPECT_EQ(hoornFrames(0), 0u) << "the horn went before the train arrived";
  const size_t aankomst = centrale.Frames().size();
  EXPECT_TRUE(RijdMetBaan(baan, [&] { return hoornFrames(aankomst) > 0; }, 300)) << Toestand();
}

TEST_F(SchermLokdemo, ACraneMacroRecordedInExtraFunctiesReplaysCommandForCommand) {
  // The copy drives a Märklin 6050 on COM7, a kind with cranes.
  marklin = std::make_unique<stationtest::TNepMarklin>();
  ASSERT_TRUE(marklin->Gereed());
  setenv("ZORV_COM7", marklin->Pad().c_str(), 1);
  ASSERT_NO_FATAL_FAILURE(WordtMarklinBaan());
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  ASSERT_EQ(u_varia::DigitaalSysteem, 2);
  ASSERT_NO_FATAL_FAILURE(Kies("&Centrale eenheid"));
  ASSERT_TRUE(PompTot([&] { return mdi->CommGereed && u_varia::BesturingLoopt; }, 20000)) << Toestand();
  ASSERT_TRUE(mdi->com_digitaal->IsVerbonden());

  // "E&xtra functies", crane type "Marklin" on address 30.
  QAction* extra = demo::MenuActie(mdi, "E&xtra functies");
  ASSERT_NE(extra, nullptr);
  ASSERT_TRUE(extra->isVisible());
  extra->trigger();
  auto* kraan = dynamic_cast<u_f_extr::Tf_extr*>(mdi->ZoekKindWindow("f_extr"));
  ASSERT_NE(kraan, nullptr);
  ASSERT_TRUE(PompTot([&] { return kraan->isVisible(); }, 3000));
  // It opens with its controls in its frame (the operator moves it to the
  // middle of the screen).
  kraan->Kader()->move(430, 330);
  Pomp(300);
  const std::pair<const char*, QWidget*> delen[] = {
      {"kraantype", kraan->cmb_kraantype}, {"haak", kraan->trb_hijs},       {"macro", kraan->cmb_macro},
      {"opnemen", kraan->but_opnemen},     {"stop", kraan->but_stop},       {"afspelen", kraan->but_afspelen}};
  for (const auto& [naam, w] : delen) EXPECT_FALSE(w->visibleRegion().isEmpty()) << naam << " falls outside the window";
  ASSERT_TRUE(KiesUit(kraan->cmb_kraantype, "Marklin"));
  kraan->spn_adres->setValue(30);
  const auto kraanFrames = [&](size_t Van, size_t Tot) {
    std::vector<std::string> uit;
    const std::vector<std::string> frames = marklin->Frames();
    for (size_t i = Van; i < std::min(Tot, frames.size()); ++i)
      if (frames[i].size() == 2 && static_cast<uint8_t>(frames[i][1]) == 30) uit.push_back(frames[i]);
    return uit;
  };

  // Recorded: the hook up, a second later "Stop beweging".
  kraan->cmb_macro->setEditText("Laden");
  QTest::mouseClick(kraan->but_opnemen, Qt::LeftButton);
  ASSERT_TRUE(kraan->Opnemen) << vanger.Teksten();
  const size_t opnameVan = marklin->Frames().size();
  kraan->trb_hijs->setFocus();
  QTest::keyClick(kraan->trb_hijs, Qt::Key_Up);
  EXPECT_EQ(kraan->trb_hijs->value(), 16);
  RijdTot([] { return false; }, 100, 1000);
  QTest::keyClick(kraan->trb_hijs, Qt::Key_5, Qt::KeypadModifier);
  EXPECT_EQ(kraan->trb_hijs->value(), 15);
  RijdTot([] { return false; }, 100, 500);
  const std::vector<std::string> opgenomen = kraanFrames(opnameVan, marklin->Frames().size());
  QTest::mouseClick(kraan->but_stop, Qt::LeftButton);
  ASSERT_FALSE(kraan->Opnemen);
  RijdTot([] { return false; }, 100, 500);
  ASSERT_FALSE(opgenomen.empty());
  EXPECT_FALSE(Bestand("kkma.dba").empty());

  // Played back: the same commands go out again.
  const size_t afspelenVan = marklin->Frames().size();
  ASSERT_TRUE(kraan->but_afspelen->isEnabled());
  QTest::mouseClick(kraan->but_afspelen, Qt::LeftButton);
  ASSERT_TRUE(kraan->Afspelen);
  EXPECT_TRUE(RijdTot([&] { return !kraan->Afspelen; }, 100000, 1500)) << Toestand();
  RijdTot([] { return false; }, 100, 500);
  EXPECT_EQ(kraanFrames(afspelenVan, marklin->Frames().size()), opgenomen);
  kraan->close();
}

}  // namespace

// One evening's work on a copy of the demo layout: the designer changes a
// turnout, a signal, a route with its shunting signal and release points,
// finds an address, copies and pastes a signal and a line, steps through the
// signals, and is closed with "Ja". Baan.dba is written and a designer opened
// afterwards shows every change.
#include <QListWidget>
#include <QSpinBox>
#include <QDoubleSpinBox>
#include <QComboBox>
#include <QTableWidget>
#include <algorithm>
#include <set>

#include "../app/demohulp.h"
#include "ansi.h"
#include "u_f_baov.h"
#include "u_f_bnvs.h"
#include "u_f_mdi.h"
#include "ontwerphulp.h"

namespace {

// Named one by one: a file-wide using-directive would reach the track-view
// tests that share this file's unity batch and have helpers of these names.
using ontwerphulp::OntwerpTest;
using u_f_baan::Tf_baan;

class OntwerpDemoKopie : public OntwerpTest {
 protected:
  void SetUp() override {
    OntwerpTest::SetUp();
    // The demo's files as an ordinary, writable database of its own.
    for (const auto& [naam, inhoud] : demo::Bestanden(demo::BronMap())) map_.Schrijf(naam, inhoud);
    const QDir map(QString::fromStdString(Map()));
    QDir ouder = map;
    ouder.cdUp();
    u_varia::BasisDir = ouder.path().toStdString();
    u_varia::DatabaseNaam = map.dirName().toStdString();
    u_varia::DemoDatabase = false;
    u_varia::IniFile = std::make_unique<platform::TIniFile>(Map() + "zorv.ini");
    u_varfil::LeesAlleFiles();
    demoBaan = Inhoud();
  }
  void TearDown() override {
    baan.reset();
    Opruimen();
    u_varfil::SluitAlleFiles();
    OntwerpTest::TearDown();
    u_varia::BasisDir = basisDir_;
    u_varia::DatabaseNaam = databaseNaam_;
  }

  Wissels::TWisselPre* Kies(Tf_baan& b, u_f_baan::ohactie modus, int32_t id) {
    b.SetSoortActie(modus);
    Wissels::TWisselPre* e = b.WisselObject(id);
    EXPECT_NE(e, nullptr) << id;
    if (e && e->OnMouseDown) e->OnMouseDown(e, platform::TMouseButton::mbLeft, {}, 1, 1);
    return e;
  }
  static std::vector<std::string> Teksten(const QListWidget& l, bool alleenAangevinkt) {
    std::vector<std::string> uit;
    for (int i = 0; i < l.count(); ++i)
      if (!alleenAangevinkt || l.item(i)->checkState() == Qt::Checked) uit.push_back(platform::NaarAnsi(l.item(i)->text()));
    return uit;
  }
  static uint16_t HoogsteLijn(const Tf_baan& b) {
    uint16_t h = 0;
    for (const auto* l : b.LijnLijst) h = std::max(h, l->Nummer);
    return h;
  }

  std::string demoBaan;
  std::string basisDir_ = u_varia::BasisDir, databaseNaam_ = u_varia::DatabaseNaam;
};

TEST_F(OntwerpDemoKopie, WijzigingenOverlevenSluitenMetJaEnHeropenen) {
  ASSERT_FALSE(demoBaan.empty());
  Tf_baan& b = Laad();
  b.resize(900, 700);
  b.show();
  b.FormTool->show();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  ASSERT_EQ(b.LijstMetSeinen.size(), 6u);
  const size_t lijnen = b.LijnLijst.size();

  // 1. Turnout 1 gets number 7 and 0.35 s energize time.
  auto* w = static_cast<Wissels::TWissel*>(Kies(b, u_f_baan::oaWissel, 1));
  ASSERT_NE(w, nullptr);
  t.spn_wisselnr->setValue(7);
  t.spn_wiskrachttijd->setValue(0.35);
  EXPECT_EQ(w->WisselNummer, 7);
  EXPECT_EQ(w->GeefBekrachtigingsTijd(), 350);

  // 2. Signal 11 (id 21) moves from block 1 to block 6, towards blocks 1, 2 and 3.
  auto* s = static_cast<u_f_baan::TSeinPlus*>(Kies(b, u_f_baan::oaSeinen, 21));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(t.GeefSeinBlokId(), 101);
  const int zes = t.cmb_seininblokid->findText(QStringLiteral("6"));
  ASSERT_GE(zes, 0);
  t.cmb_seininblokid->setCurrentIndex(zes);
  t.CmbSeinChange();
  EXPECT_EQ(t.GeefSeinBlokId(), 106);
  const std::vector<std::string> bestemmingen = Teksten(*t.cli_naarblok, false);
  EXPECT_EQ(bestemmingen, (std::vector<std::string>{"1", "2", "3"}));
  for (int i = 0; i < t.cli_naarblok->count(); ++i) t.cli_naarblok->item(i)->setCheckState(Qt::Checked);
  b.SetSoortActie(u_f_baan::oaTekenen);
  EXPECT_EQ(s->InBlokId, 106);
  EXPECT_EQ(s->BlokNaar, bestemmingen);

  // 3. The route from block 1 to block 6: a fixed restriction of 60 km/h.
  b.SetSoortActie(u_f_baan::oaWisselStraten);
  t.KiesStraatPaar(u_f_bntl::ZoekBlokPaar(101, 106));
  u_f_baan::TWisselStr* r = b.GetWisselStraatObject(-1);
  ASSERT_NE(r, nullptr);
  ASSERT_FALSE(r->StraatItems.empty());
  t.ZetSnelheidsbeperking(1);
  t.spn_maxsnlhd->setValue(60);
  t.spn_maxsnlhdClick();
  EXPECT_EQ(r->MaxSnelheid, 60);
  EXPECT_EQ(r->SnelheidKeuze, 0);

  // 4. Signal 12 (id 22) as shunting signal of that route.
  EXPECT_TRUE(t.RangeerSeinNeerzetten(b.WisselObject(22)));
  EXPECT_EQ(r->VrijgaveTekst.rfind("22|", 0), 0u) << r->VrijgaveTekst;
  const std::string rangeer = r->VrijgaveTekst;

  // 5. Release points: the route's first element is released at the
  //    pair's first point, through the dialog as the button opens it.
  const int32_t oudPunt = r->StraatItems[0]->Waarde32;
  int getoond = 0;
  b.ToonDialoogHaak = [&getoond](QDialog& d) {
    auto& v = static_cast<u_f_bnvs::Tf_bnvs&>(d);
    ++getoond;
    EXPECT_GE(v.sgr_vrijop->rowCount(), 1);
    v.KiesPunt(0, 0);
    v.but_okeClick();
    return static_cast<int>(QDialog::Accepted);
  };
  t.but_vrijgaveClick();
  b.ToonDialoogHaak = nullptr;
  EXPECT_EQ(getoond, 1);
  const int32_t punt = r->StraatItems[0]->Waarde32;
  EXPECT_NE(punt, oudPunt);
  b.SetSoortActie(u_f_baan::oaTekenen);

  // 6. Address 7 is now turnout 1: found, it blinks.
  EXPECT_TRUE(b.ZoekAdresOp(7, -1));
  EXPECT_TRUE(b.WisselObject(1)->Knippert);
  EXPECT_FALSE(b.ZoekAdresOp(1, -1)) << "no element keeps the old address";

  // 7. Copy and paste a signal and a line.
  b.SetSoortActie(u_f_baan::oaTekenen);
  b.GekopieerdObject = b.WisselObject(24);
  b.PopupTag = 700 * 10000 + 300;
  b.Plakken();
  ASSERT_EQ(b.LijstMetSeinen.size(), 7u);
  u_f_baan::TSeinPlus* kopie = b.LijstMetSeinen.back();
  const int32_t kopieId = kopie->Id;
  EXPECT_EQ(b.WisselObject(kopieId), kopie);
  EXPECT_EQ(std::count_if(b.LijstMetSeinen.begin(), b.LijstMetSeinen.end(),
                          [kopieId](auto* x) { return x->Id == kopieId; }),
            1);
  const uint16_t lijnNr = HoogsteLijn(b);
  u_bnvar::TLijnen* bron = b.LijnLijst.front();
  const size_t bronPunten = bron->Punten.size();
  b.ActieveLijn = {bron};
  b.PopDeleteObject = nullptr;
  b.pop_deletekopieerClick();
  b.PopupTag = 700 * 10000 + 400;
  b.Plakken();
  ASSERT_EQ(b.LijnLijst.size(), lijnen + 1);
  u_bnvar::TLijnen* nieuweLijn = b.ZoekLijnen(lijnNr + 1);
  ASSERT_NE(nieuweLijn, nullptr);
  EXPECT_EQ(nieuweLijn->Punten.size(), bronPunten);
  const std::vector<QPoint> nieuwePunten = nieuweLijn->Punten;
  EXPECT_NE(nieuwePunten, bron->Punten);

  // 8. Ctrl+Tab in signal mode visits every signal once, then stays at the end.
  b.SetSoortActie(u_f_baan::oaSeinen);
  std::set<QObject*> bezocht;
  int vorigNummer = -1;
  for (size_t i = 0; i < b.LijstMetSeinen.size(); ++i) {
    b.FormKeyDown(Qt::Key_Tab, Qt::ControlModifier);
    auto* stap = dynamic_cast<u_f_baan::TSeinPlus*>(b.ActSeinWisselBlok);
    ASSERT_NE(stap, nullptr);
    EXPECT_GE(stap->GeefUitgangNummer(1), vorigNummer) << "signals are visited by number";
    vorigNummer = stap->GeefUitgangNummer(1);
    bezocht.insert(stap);
  }
  EXPECT_EQ(bezocht.size(), b.LijstMetSeinen.size());
  QObject* laatste = b.ActSeinWisselBlok;
  b.FormKeyDown(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(b.ActSeinWisselBlok, laatste);
  b.SetSoortActie(u_f_baan::oaTekenen);

  // 9. Close and answer "Ja": Baan.dba is written.
  vanger.berichten.clear();
  vanger.antwoorden = {platform::mrYes};
  EXPECT_TRUE(b.FormCloseQuery());
  EXPECT_TRUE(vanger.Bevat("Wijzigingen in baanontwerp wegschrijven ?"));
  EXPECT_TRUE(b.BaanGeschreven);
  EXPECT_NE(Inhoud(), demoBaan);
  EXPECT_EQ(Regels("WISS").size(), 14u);
  for (const std::string& regel : Regels("WISS"))
    if (regel.rfind("WISS\t1\t", 0) == 0) EXPECT_EQ(platform::Splits(regel, '\t').at(3), "7") << regel;
  baan.reset();
  Opruimen();

  // 10. A designer opened afterwards shows every change.
  Tf_baan& n = Laad();
  u_f_bntl::Tf_bntl& t2 = *n.FormTool;
  auto* w2 = static_cast<Wissels::TWissel*>(Kies(n, u_f_baan::oaWissel, 1));
  ASSERT_NE(w2, nullptr);
  EXPECT_EQ(w2->WisselNummer, 7);
  EXPECT_EQ(w2->GeefBekrachtigingsTijd(), 350);
  EXPECT_EQ(t2.spn_wisselnr->value(), 7);
  auto* s2 = static_cast<u_f_baan::TSeinPlus*>(Kies(n, u_f_baan::oaSeinen, 21));
  ASSERT_NE(s2, nullptr);
  EXPECT_EQ(t2.GeefSeinBlokId(), 106);
  EXPECT_EQ(Teksten(*t2.cli_naarblok, true), bestemmingen);
  n.SetSoortActie(u_f_baan::oaWisselStraten);
  t2.KiesStraatPaar(u_f_bntl::ZoekBlokPaar(101, 106));
  u_f_baan::TWisselStr* r2 = n.GetWisselStraatObject(-1);
  ASSERT_NE(r2, nullptr);
  EXPECT_EQ(t2.cmb_wisselmaxsnel->currentIndex(), 1);
  EXPECT_EQ(t2.spn_maxsnlhd->value(), 60);
  EXPECT_EQ(r2->VrijgaveTekst, rangeer);
  ASSERT_FALSE(r2->StraatItems.empty());
  EXPECT_EQ(r2->StraatItems[0]->Waarde32, punt);
  n.SetSoortActie(u_f_baan::oaTekenen);
  EXPECT_EQ(n.LijstMetSeinen.size(), 7u);
  EXPECT_NE(n.WisselObject(kopieId), nullptr);
  // Saving numbers the lines afresh: the pasted one is found by its points.
  EXPECT_EQ(n.LijnLijst.size(), lijnen + 1);
  EXPECT_EQ(std::count_if(n.LijnLijst.begin(), n.LijnLijst.end(),
                          [&nieuwePunten](auto* l) { return l->Punten == nieuwePunten; }),
            1);
  EXPECT_TRUE(n.ZoekAdresOp(7, -1));
  baan.reset();
  Opruimen();

  // 11. The live diagram is built from the written file.
  u_f_mdi::Tf_mdi mdi;
  u_f_baov::Tf_baov baov(&mdi.Model());
  baov.LeesPaginas();
  baov.BouwBaanoverzicht();
  EXPECT_EQ(baov.tab_pagina->count(), 2);
  EXPECT_EQ(baov.Elementen().size(), 14u);
  int gevonden = 0;
  for (Wissels::TWisselPre* e : baov.Elementen()) {
    if (e->Id == 1) {
      ++gevonden;
      EXPECT_EQ(static_cast<Wissels::TWissel*>(e)->WisselNummer, 7);
    }
    if (e->Id == kopieId) ++gevonden;
  }
  EXPECT_EQ(gevonden, 2);
}

}  // namespace

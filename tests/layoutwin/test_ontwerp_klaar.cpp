// The designer from the main window on a copy of the demo under a name of its
// own: opened from "Baan&ontwerp", a turnout, a line and a text placed from
// the drawing's popup (the text edited in place), a page added, a block
// panel dragged, the turnout linked to a detector, saved and closed. The
// live diagram the reload builds shows all of it, and the detector's report
// reaches the turnout. Opened again, a page added and deleted and saved:
// the layout file is the first save byte for byte.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <algorithm>
#include <memory>
#include <string>

#include "../app/demohulp.h"
#include "../app/mdihulp.h"
#include "Wissels.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_baan.h"
#include "u_f_baov.h"
#include "u_f_bntl.h"
#include "u_f_mdi_centralestappen.h"
#include "u_prcfil.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_blokbeeld.h"
#include "u_vensterfabriek.h"
#include "u_hoofdtimers.h"

namespace {

class KlaarMdi : public u_f_mdi::Tf_mdi {
 public:
};

class OntwerpKlaar : public ::testing::Test {
 protected:
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap gebruiker;
  std::string basisDir_ = u_varia::BasisDir, databaseNaam_ = u_varia::DatabaseNaam;
  std::string map;
  std::unique_ptr<KlaarMdi> mdi;

  void SetUp() override {
    // The demo's files as an ordinary database of another name.
    ASSERT_NO_FATAL_FAILURE(demo::OpenKopieAls(demo::BronMap(), gebruiker.Pad() + "databases", "Proefbaan", map));
    u_varia::BaanOh = 1;
    u_varfil::LeesAlleFiles();
    u_vensterfabriek::WisAlles();
    u_f_baov::RegistreerBaanoverzicht();
    u_f_baan::RegistreerBaanontwerp();
    mdi = std::make_unique<KlaarMdi>();
    mdi->MaakMdiArea();
    mdi->resize(1200, 900);
    ASSERT_TRUE(mdi->CentraleHaken().InitCommPoorten(false));
    mdi->BaanGeladen = true;
    mdi->Aanmaken_Blokgegevens();
    mdi->Aanmaken_Locomotieven();
    mdi->show();
  }
  void TearDown() override {
    mdi.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
    u_vensterfabriek::WisAlles();
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    u_varia::BasisDir = basisDir_;
    u_varia::DatabaseNaam = databaseNaam_;
  }

  std::string Baan() const {
    auto inhoud = platform::LeesBestand(map + "Baan.dba");
    return inhoud ? *inhoud : std::string();
  }
  // "Baan&ontwerp" of the main window's menu.
  u_f_baan::Tf_baan* OpenOntwerp() {
    QAction* menu = nullptr;
    for (QAction* a : mdi->findChildren<QAction*>())
      if (a->text() == "Baan&ontwerp") menu = a;
    EXPECT_TRUE(menu);
    if (!menu) return nullptr;
    menu->trigger();
    EXPECT_EQ(mdi->Ontwerpen.size(), 1u);
    if (mdi->Ontwerpen.empty()) return nullptr;
    return dynamic_cast<u_f_baan::Tf_baan*>(mdi->Ontwerpen[0]->OntwerpVenster());
  }
  // Closes the designer as its window closes and runs the message it leaves.
  void SluitOntwerp(u_f_baan::Tf_baan* b) {
    QPointer<u_f_baan::Tf_baan> p(b);
    b->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(p);
    EXPECT_TRUE(mdi->Ontwerpen.empty());
    while (!mdi->Hoofdtimers().Meldingen.empty()) mdi->tim_meldingTimer();
  }
  QAction* NieuwItem(u_f_baan::Tf_baan& b, const std::string& tekst) {
    for (QAction* a : b.NieuwItems)
      if (platform::NaarAnsi(a->text()) == tekst) return a;
    ADD_FAILURE() << tekst;
    return nullptr;
  }
};

TEST_F(OntwerpKlaar, GetekendBewaardEnInHetLevendeOverzicht) {
  const std::string demoBaan = Baan();
  ASSERT_FALSE(demoBaan.empty());

  // 1. The designer and its tools window.
  QPointer<u_f_baan::Tf_baan> b = OpenOntwerp();
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->isVisible());
  ASSERT_TRUE(b->FormTool);
  EXPECT_TRUE(b->FormTool->isVisible());
  b->SetSoortActie(u_f_baan::oaTekenen);
  ASSERT_EQ(b->tab_pagina->count(), 2);
  ASSERT_EQ(b->HuidigePagina(), 0);

  // 2. From the drawing's popup: a turnout, a line and a text.
  b->PopupTag = 700 * 10000 + 300;
  b->pop_baanpopup(NieuwItem(*b, "Nieuwe wissel"));
  auto* wissel = dynamic_cast<Wissels::TWissel*>(b->LijstMetWissels.back());
  ASSERT_TRUE(wissel);
  const int32_t wisselId = wissel->Id;
  const std::string wisselPlek = wissel->GeefPlaatsingTekst();
  b->PopupTag = 700 * 10000 + 360;
  b->pop_baanpopup(NieuwItem(*b, "Nieuwe lijn"));
  ASSERT_FALSE(b->LijnLijst.empty());
  const std::vector<QPoint> lijnPunten = b->LijnLijst.back()->Punten;
  ASSERT_GE(lijnPunten.size(), 2u);
  b->PopupTag = 700 * 10000 + 420;
  b->pop_baanpopup(NieuwItem(*b, "Nieuwe tekst"));
  u_f_baan::TTekst* tekst = b->Teksten.back();
  ASSERT_EQ(tekst->InvoerTekst, "Tekst");
  b->TekstDubbelKlik(tekst);
  ASSERT_TRUE(b->edt_tekst->isVisible());
  b->edt_tekst->setText("Perron 3");
  QTest::keyClick(b->edt_tekst, Qt::Key_Return);
  EXPECT_EQ(tekst->InvoerTekst, "Perron 3");
  EXPECT_FALSE(b->edt_tekst->isVisible());
  const QPoint tekstPlek = tekst->pos();

  // A turnout placed too many goes again by the main window's
  // "Verwijder geselecteerd item".
  b->PopupTag = 760 * 10000 + 300;
  b->pop_baanpopup(NieuwItem(*b, "Nieuwe wissel"));
  Wissels::TWisselPre* teVeel = b->LijstMetWissels.back();
  ASSERT_NE(teVeel, wissel);
  teVeel->OnMouseDown(teVeel, platform::TMouseButton::mbLeft, {}, 1, 1);
  ASSERT_EQ(b->ActSeinWisselBlok, teVeel);
  ASSERT_TRUE(mdi->BaanEditorActief());
  mdi->tbb_baandel->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(b->LijstMetWissels.back(), wissel);

  // 3. A page after the last one.
  b->tab_pagina->setCurrentIndex(1);
  b->tab_paginaClick();
  b->pop_newpagClick(false);
  ASSERT_EQ(b->tab_pagina->count(), 3);
  const QString nieuwePagina = b->tab_pagina->tabText(2);
  b->tab_pagina->setCurrentIndex(0);
  b->tab_paginaClick();

  // 4. Block panel 1 dragged.
  u_f_baan::TBlokBaanOH* blok = b->BepaalBlok(101);
  ASSERT_TRUE(blok && blok->isVisible());
  const QPoint blokVoor = blok->pos();
  QTest::mousePress(blok, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
  QMouseEvent beweeg(QEvent::MouseMove, QPointF(42, 2), QPointF(blok->mapToGlobal(QPoint(42, 2))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(blok, &beweeg);
  QTest::mouseRelease(blok, Qt::LeftButton, Qt::NoModifier, QPoint(42, 2));
  const QPoint blokPlek = blok->pos();
  EXPECT_EQ(blokPlek, blokVoor + QPoint(40, 0));

  // 5. "Wissel/Waar in blok/Lijn bezet bij ...": the turnout at the last detector.
  b->SetSoortActie(u_f_baan::oaBezetWisLijn);
  QComboBox* melders = b->FormTool->cmb_bezetnummer;
  ASSERT_GE(melders->count(), 1);
  melders->setCurrentIndex(melders->count() - 1);
  b->OpbouwenBezetWisLijn();
  const int32_t melder = u_prcfil::BezetNaarNummer(platform::NaarAnsi(melders->currentText()));
  wissel->MaakPopupMenu();
  wissel->VerwerkMenuKlik(wissel->Items().Status);
  EXPECT_EQ(b->FormTool->edt_telwis->text(), "1");
  b->SetSoortActie(u_f_baan::oaTekenen);

  // 6. Saved and closed.
  ASSERT_TRUE(b->WegSchrijven());
  const std::string eerste = Baan();
  EXPECT_NE(eerste, demoBaan);
  SluitOntwerp(b);

  // 7. The live diagram of the reload shows what was drawn.
  auto* baov = dynamic_cast<u_f_baov::Tf_baov*>(mdi->Baanoverzicht.get());
  ASSERT_TRUE(baov);
  ASSERT_EQ(baov->tab_pagina->count(), 3);
  EXPECT_EQ(baov->tab_pagina->tabText(2), nieuwePagina);
  Wissels::TWissel* levend = nullptr;
  for (Wissels::TWissel* w : mdi->Wissels)
    if (w->Id == wisselId) levend = w;
  ASSERT_TRUE(levend);
  EXPECT_EQ(levend->GeefPlaatsingTekst(), wisselPlek);
  EXPECT_EQ(std::count_if(baov->LijnGroepen.begin(), baov->LijnGroepen.end(),
                          [&](const auto& l) { return l->Punten == lijnPunten; }),
            1);
  const auto t = std::find_if(baov->Teksten.begin(), baov->Teksten.end(),
                              [](const u_f_baov::TTekst* x) { return x->Caption == "Perron 3"; });
  ASSERT_NE(t, baov->Teksten.end());
  EXPECT_EQ((*t)->pos(), tekstPlek);
  u_varrdn::TBlok* blok1 = mdi->ZoekBlok(101);
  ASSERT_TRUE(blok1 && blok1->Paneel);
  EXPECT_EQ(blok1->Paneel->pos(), blokPlek);

  // 8. The detector reported occupied shows the turnout occupied.
  u_varrdn::TBezet* punt = mdi->GeefBezet(melder);
  ASSERT_TRUE(punt);
  EXPECT_FALSE(levend->Getbezet());
  punt->ZetBezet(true);
  EXPECT_TRUE(levend->Getbezet());
  // Free again once the detector's hold time is over.
  punt->ZetBezet(false);
  if (punt->VasthoudenTot != u_tick::kNietGewapend) {
    u_varia::TickNu = punt->VasthoudenTot + 1;
    EXPECT_FALSE(punt->ControleerVasthouden());
  }
  EXPECT_FALSE(levend->Getbezet());

  // 9. Opened again: a page added and deleted, saved: the same bytes.
  QPointer<u_f_baan::Tf_baan> n = OpenOntwerp();
  ASSERT_TRUE(n);
  n->SetSoortActie(u_f_baan::oaTekenen);
  n->pop_newpagClick(false);
  ASSERT_EQ(n->tab_pagina->count(), 4);
  n->tab_pagina->setCurrentIndex(1);
  n->tab_paginaClick();
  vanger.antwoorden = {platform::mrYes};
  n->pop_delpagClick();
  ASSERT_EQ(n->tab_pagina->count(), 3);
  ASSERT_TRUE(n->WegSchrijven());
  EXPECT_EQ(Baan(), eerste);
  SluitOntwerp(n);
}

}  // namespace

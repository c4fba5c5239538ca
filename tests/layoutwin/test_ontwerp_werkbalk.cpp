// The toolbar "Baanontwerp" of the main window around the designer: shown
// with "Ontwerp tekenen" down when the designer opens from its menu item,
// each button bringing the designer into its mode (caption and tools page),
// the delete button usable only while drawing, the save button writing the
// layout, and the toolbar gone again when the designer closes.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QPointer>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "../app/demohulp.h"
#include "../app/mdihulp.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_baan.h"
#include "u_f_baov.h"
#include "u_f_bntl.h"
#include "u_f_mdi_centralestappen.h"
#include "u_vensterfabriek.h"
#include "u_hoofdtimers.h"

namespace {

class WerkbalkMdi : public u_f_mdi::Tf_mdi {
 public:
};

class OntwerpWerkbalk : public ::testing::Test {
 protected:
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap gebruiker;
  std::string basisDir_ = u_varia::BasisDir, databaseNaam_ = u_varia::DatabaseNaam;
  std::string map;
  std::unique_ptr<WerkbalkMdi> mdi;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(demo::OpenKopieAls(demo::BronMap(), gebruiker.Pad() + "databases", "Balkbaan", map));
    u_varia::BaanOh = 2;
    u_varfil::LeesAlleFiles();
    u_vensterfabriek::WisAlles();
    u_f_baov::RegistreerBaanoverzicht();
    u_f_baan::RegistreerBaanontwerp();
    mdi = std::make_unique<WerkbalkMdi>();
    mdi->MaakMdiArea();
    mdi->MaakHoofdmenu();
    // The main window on the screen, as the program opens it.
    mdi->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    ASSERT_TRUE(mdi->CentraleHaken().InitCommPoorten(false));
    mdi->BaanGeladen = true;
    mdi->Aanmaken_Blokgegevens();
    mdi->show();
    // As after the program's start: the toolbar waits for the designer.
    mdi->ToonToolbarBaan(false);
  }
  void TearDown() override {
    // The designer closes before the main window, as in the program.
    while (!mdi->Ontwerpen.empty()) {
      QPointer<QWidget> w = mdi->Ontwerpen.front()->OntwerpVenster();
      if (w) w->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      if (w) delete w.data();
    }
    mdi.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
    u_vensterfabriek::WisAlles();
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    u_varia::BasisDir = basisDir_;
    u_varia::DatabaseNaam = databaseNaam_;
  }

  QToolBar* Balk() const {
    QToolBar* b = mdi->findChild<QToolBar*>("Baanontwerp");
    EXPECT_TRUE(b);
    return b;
  }
  // A button of the toolbar by the text it shows.
  QAction* Knop(const std::string& Tekst) const {
    for (QAction* a : Balk()->actions())
      if (platform::NaarAnsi(a->text()) == Tekst) return a;
    ADD_FAILURE() << Tekst;
    return nullptr;
  }
  u_f_baan::Tf_baan* OpenOntwerp() {
    QAction* menu = nullptr;
    for (QAction* a : mdi->findChildren<QAction*>())
      if (a->text() == "Baan&ontwerp") menu = a;
    EXPECT_TRUE(menu);
    if (!menu) return nullptr;
    menu->trigger();
    if (mdi->Ontwerpen.empty()) return nullptr;
    return dynamic_cast<u_f_baan::Tf_baan*>(mdi->Ontwerpen[0]->OntwerpVenster());
  }
  std::string Baan() const { return platform::LeesBestand(map + "Baan.dba").value_or(""); }
};

std::string Klein(std::string t) {
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

TEST_F(OntwerpWerkbalk, ElkeKnopZetZijnModusMetBijschriftEnGereedschap) {
  ASSERT_FALSE(Balk()->isVisibleTo(mdi.get()));
  u_f_baan::Tf_baan* b = OpenOntwerp();
  ASSERT_TRUE(b);
  // Shown with the designer, drawing.
  EXPECT_TRUE(Balk()->isVisibleTo(mdi.get()));
  EXPECT_TRUE(Knop("Ontwerp tekenen")->isChecked());
  EXPECT_EQ(b->SoortActie, u_f_baan::oaTekenen);
  EXPECT_TRUE(Knop("Verwijder geselecteerd item")->isEnabled());

  struct Geval {
    const char* knop;
    u_f_baan::ohactie modus;
    const char* pagina;
  };
  const Geval gevallen[] = {
      {"Gegevens koppelen aan blok", u_f_baan::oaLijnenInBlok, "Algemeen"},
      {"Wissel/Waar in blok/Lijn bezet bij ...", u_f_baan::oaBezetWisLijn, "BezetWisLijn"},
      {"Vastleggen wisselstraten", u_f_baan::oaWisselStraten, "WisselStraten"},
      {"Sein eigenschappen", u_f_baan::oaSeinen, "SeinenProp"},
      {"Vastleggen 'waar in blok'", u_f_baan::oaInBlok, "WisselStraten"},
      {"Vastleggen handmatige wisselstraten", u_f_baan::oaHandStraten, "HandStraten"},
      {"Vastleggen overloopwissels", u_f_baan::oaOverloop, "Overloop"},
      {"Ontkoppelrail eigenschappen", u_f_baan::oaOntkoppel, "OntkoppelProp"},
      {"Wissel eigenschappen", u_f_baan::oaWissel, "WisselProp"},
      {"Stootblok eigenschappen", u_f_baan::oaStootBlok, "StootProp"},
      {"Schakelaar eigenschappen", u_f_baan::oaSchakelaar, "SchakelaarProp"},
      {"Perron eigenschappen", u_f_baan::oaPerron, "PerronProp"},
      {"Pijl eigenschappen", u_f_baan::oaPijl, "PijlProp"},
      {"Ontwerp tekenen", u_f_baan::oaTekenen, "Algemeen"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.knop);
    QAction* k = Knop(g.knop);
    ASSERT_TRUE(k);
    EXPECT_TRUE(k->isVisible());
    k->trigger();
    EXPECT_TRUE(k->isChecked());
    EXPECT_EQ(b->SoortActie, g.modus);
    EXPECT_EQ(platform::NaarAnsi(b->windowTitle()), b->Titel + Klein(g.knop));
    EXPECT_EQ(b->FormTool->Notebook1->currentWidget()->objectName().toStdString(), g.pagina);
    // Deleting only while drawing.
    EXPECT_EQ(Knop("Verwijder geselecteerd item")->isEnabled(), g.modus == u_f_baan::oaTekenen);
  }
}

// With another window in front the button still reaches the designer,
// which comes to the front.
TEST_F(OntwerpWerkbalk, KnopBrengtHetOntwerpNaarVoren) {
  u_f_baan::Tf_baan* b = OpenOntwerp();
  ASSERT_TRUE(b);
  QWidget ander;
  QMdiSubWindow* sub = mdi->MdiArea->addSubWindow(&ander);
  sub->show();
  mdi->MdiArea->setActiveSubWindow(sub);
  ASSERT_NE(mdi->MdiArea->currentSubWindow()->widget(), b);
  Knop("Vastleggen wisselstraten")->trigger();
  EXPECT_EQ(b->SoortActie, u_f_baan::oaWisselStraten);
  EXPECT_EQ(mdi->MdiArea->currentSubWindow()->widget(), b);
  EXPECT_FALSE(Knop("Verwijder geselecteerd item")->isEnabled());
  mdi->MdiArea->removeSubWindow(&ander);
}

// The save button writes the layout and is disabled until the next change;
// the toolbar goes with the designer and comes back drawing.
TEST_F(OntwerpWerkbalk, BewarenEnSluiten) {
  u_f_baan::Tf_baan* b = OpenOntwerp();
  ASSERT_TRUE(b);
  QAction* bewaar = Knop("Save de wijzigingen");
  ASSERT_TRUE(bewaar);
  EXPECT_FALSE(bewaar->isEnabled());
  const std::string voor = Baan();
  b->pop_newpagClick(false);
  ASSERT_TRUE(bewaar->isEnabled());
  bewaar->trigger();
  EXPECT_FALSE(bewaar->isEnabled()) << vanger.Teksten();
  EXPECT_NE(Baan(), voor);
  EXPECT_NE(Baan().find("Pagina"), std::string::npos);

  Knop("Vastleggen wisselstraten")->trigger();
  QPointer<u_f_baan::Tf_baan> weg(b);
  b->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(weg);
  EXPECT_FALSE(Balk()->isVisibleTo(mdi.get()));
  while (!mdi->Hoofdtimers().Meldingen.empty()) mdi->tim_meldingTimer();

  b = OpenOntwerp();
  ASSERT_TRUE(b);
  EXPECT_TRUE(Balk()->isVisibleTo(mdi.get()));
  EXPECT_TRUE(Knop("Ontwerp tekenen")->isChecked());
  EXPECT_FALSE(Knop("Vastleggen wisselstraten")->isChecked());
  EXPECT_TRUE(Knop("Verwijder geselecteerd item")->isEnabled());
}

// The designer opens whole in the area, with its tools window beside the
// drawing and within the screen.
TEST_F(OntwerpWerkbalk, OntwerpOpentHeelMetGereedschapErnaast) {
  u_f_baan::Tf_baan* b = OpenOntwerp();
  ASSERT_TRUE(b);
  QWidget* kader = b->SubWindow();
  ASSERT_TRUE(kader);
  const QSize vak = mdi->MdiArea->viewport()->size();
  EXPECT_GE(kader->width(), std::min(400, vak.width()));
  EXPECT_GE(kader->height(), std::min(300, vak.height()));
  EXPECT_TRUE(QRect(QPoint(0, 0), vak).contains(kader->geometry())) << kader->geometry().x() << "," << kader->geometry().y();
  const QRect tekening(kader->mapToGlobal(QPoint(0, 0)), kader->size());
  const QRect gereedschap = b->FormTool->frameGeometry();
  auto tekst = [](const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
  };
  // Beside it where the area leaves room for both.
  if (vak.width() - gereedschap.width() >= 300)
    EXPECT_FALSE(gereedschap.intersects(tekening)) << tekst(gereedschap) << " / " << tekst(tekening);
  const QRect scherm = b->FormTool->screen()->availableGeometry();
  EXPECT_LE(gereedschap.height(), scherm.height());
  EXPECT_TRUE(scherm.contains(gereedschap)) << tekst(gereedschap);
}

}  // namespace

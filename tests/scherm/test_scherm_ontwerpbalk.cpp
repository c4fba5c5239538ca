// The toolbar "Baanontwerp" as a person uses it, on a real X server: the
// designer opened from its menu item on the demo, then every button of the
// toolbar clicked where it shows. Each click brings the designer into its
// mode: the button stays down, the window's caption names the mode, the
// tools window shows the mode's page, and "Verwijder geselecteerd item" can
// be clicked exactly while "Ontwerp tekenen" is down. Closing the designer
// takes the toolbar away.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QToolBar>
#include <cctype>
#include <string>

#include "ansi.h"
#include "schermmuis.h"
#include "schermrit.h"
#include "u_allevensters.h"
#include "u_f_baan.h"
#include "u_f_bntl.h"

namespace {

using namespace schermmuis;

class SchermOntwerpBalk : public schermrit::TRitBasis {
 protected:
  void SetUp() override {
    TRitBasis::SetUp();
    u_allevensters::RegistreerAlleVensters();
  }
  QToolBar* Werkbalk(const QString& Naam) {
    for (QToolBar* b : mdi->findChildren<QToolBar*>())
      if (b->windowTitle() == Naam) return b;
    return nullptr;
  }
  u_f_baan::Tf_baan* Ontwerp() {
    for (QMdiSubWindow* sub : mdi->MdiArea->subWindowList())
      if (auto* b = dynamic_cast<u_f_baan::Tf_baan*>(sub->widget()); b && sub->isVisible()) return b;
    return nullptr;
  }
};

std::string Klein(std::string t) {
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

TEST_F(SchermOntwerpBalk, ElkeGekliktKnopZetZijnModusBijschriftEnPagina) {
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  QToolBar* balk = Werkbalk("Baanontwerp");
  ASSERT_TRUE(balk);
  EXPECT_FALSE(balk->isVisible());
  ASSERT_TRUE(KiesMenuPad(mdi->menuBar(), {"Onderhouden", "Baan definities", "Baanontwerp"}));
  u_f_baan::Tf_baan* baan = nullptr;
  ASSERT_TRUE(Wacht([&] { return (baan = Ontwerp()) != nullptr && balk->isVisible(); }, 20000)) << vanger.Teksten();
  Pauze(200);
  auto knop = [&](const char* Tekst) { return qobject_cast<QAbstractButton*>(KnopVan(balk, Tekst)); };
  QAbstractButton* verwijder = knop("Verwijder geselecteerd item");
  ASSERT_TRUE(verwijder);
  EXPECT_TRUE(knop("Ontwerp tekenen")->isChecked());
  EXPECT_TRUE(verwijder->isEnabled());

  struct Geval {
    const char* knop;
    u_f_baan::ohactie modus;
    const char* pagina;
  };
  // Every mode once, from drawing into each and between two other modes,
  // and back to drawing at the end.
  const Geval gevallen[] = {
      {"Gegevens koppelen aan blok", u_f_baan::oaLijnenInBlok, "Algemeen"},
      {"Wissel/Waar in blok/Lijn bezet bij ...", u_f_baan::oaBezetWisLijn, "BezetWisLijn"},
      {"Vastleggen wisselstraten", u_f_baan::oaWisselStraten, "WisselStraten"},
      {"Sein eigenschappen", u_f_baan::oaSeinen, "SeinenProp"},
      {"Vastleggen 'waar in blok'", u_f_baan::oaInBlok, "WisselStraten"},
      {"Vastleggen handmatige wisselstraten", u_f_baan::oaHandStraten, "HandStraten"},
      {"Vastleggen overloopwissels", u_f_baan::oaOverloop, "Overloop"},
      {"Ontkoppelrail eigenschappen", u_f_baan::oaOntkoppel, "OntkoppelProp"},
      {"Ontwerp tekenen", u_f_baan::oaTekenen, "Algemeen"},
      {"Wissel eigenschappen", u_f_baan::oaWissel, "WisselProp"},
      {"Stootblok eigenschappen", u_f_baan::oaStootBlok, "StootProp"},
      {"Schakelaar eigenschappen", u_f_baan::oaSchakelaar, "SchakelaarProp"},
      {"Perron eigenschappen", u_f_baan::oaPerron, "PerronProp"},
      {"Pijl eigenschappen", u_f_baan::oaPijl, "PijlProp"},
      {"Ontwerp tekenen", u_f_baan::oaTekenen, "Algemeen"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.knop);
    QAbstractButton* k = knop(g.knop);
    ASSERT_TRUE(k && k->isVisible() && k->isEnabled());
    Klik(k);
    ASSERT_TRUE(Wacht([&] { return baan->SoortActie == g.modus; }, 3000)) << static_cast<int>(baan->SoortActie);
    EXPECT_TRUE(k->isChecked());
    // One mode's button down at a time.
    for (QAction* a : balk->actions()) {
      if (a->isCheckable() && a->isChecked()) EXPECT_EQ(ZonderAmp(a->text()).toStdString(), g.knop);
    }
    EXPECT_EQ(platform::NaarAnsi(baan->windowTitle()), baan->Titel + Klein(g.knop));
    EXPECT_EQ(baan->FormTool->Notebook1->currentWidget()->objectName().toStdString(), g.pagina);
    EXPECT_TRUE(baan->FormTool->Notebook1->currentWidget()->isVisible());
    EXPECT_EQ(verwijder->isEnabled(), g.modus == u_f_baan::oaTekenen);
  }

  baan->parentWidget()->close();
  EXPECT_TRUE(Wacht([&] { return Ontwerp() == nullptr && !balk->isVisible(); }, 20000)) << vanger.Teksten();
}

}  // namespace

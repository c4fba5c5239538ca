// The child-window base: the stored place, the options of the "Positie
// venster" popup and floating out of the MDI area.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "test_kind_hulp.h"
#include "u_f_child.h"

using u_f_child::Tf_child;

namespace {

// A child named as the program names its windows ("f_" + kind).
Tf_child* MaakKind(QMdiArea* area, const char* naam = "f_test") {
  auto* k = new Tf_child(area);
  k->setObjectName(naam);
  return k;
}

// The design place of the test windows, before anything is restored.
constexpr int kLinks = 20, kTop = 30, kHoogte = 150, kBreedte = 200;

void ZetOntwerpPlaats(Tf_child* k) { k->Kader()->setGeometry(kLinks, kTop, kBreedte, kHoogte); }

}  // namespace

// Restoring a stored place: a table of stored values and the place shown.
TEST(KindPositie, HerstelUitTabel) {
  struct Geval {
    const char* omschrijving;
    const char* ini;           // the "Forms" lines
    bool bewaarGrootte;
    int minBreedte, minHoogte; // outer minimum sizes
    const char* standaard;     // StandaardPositie
    const char* alternatief;   // AlternatievePositieNaam
    int top, links, hoogte, breedte;
  };
  const Geval gevallen[] = {
      {"top and left", "f_test=40,50", false, 0, 0, "", "", 40, 50, kHoogte, kBreedte},
      {"with size", "f_test=40,50,300,250", true, 0, 0, "", "", 40, 50, 300, 250},
      {"starting with *", "f_test=*40,50", false, 0, 0, "", "", kTop, kLinks, kHoogte, kBreedte},
      {"three items", "f_test=40,50,60", false, 0, 0, "", "", kTop, kLinks, kHoogte, kBreedte},
      {"left no number", "f_test=10,abc", false, 0, 0, "", "", 10, kLinks, kHoogte, kBreedte},
      {"negative top", "f_test=-15,50", false, 0, 0, "", "", 0, 50, kHoogte, kBreedte},
      {"nothing stored: default", "", false, 0, 0, "70,80", "", 70, 80, kHoogte, kBreedte},
      {"ignored value, size kept: minimum", "f_test=*1,2", true, 120, 100, "", "", kTop, kLinks, 100, 120},
      {"two items, size kept: minimum", "f_test=5,6", true, 120, 100, "", "", 5, 6, 100, 120},
      {"minimum without size kept", "f_test=5,6", false, 120, 100, "", "", 5, 6, kHoogte, kBreedte},
      {"four items, size kept: stored size", "f_test=5,6,110,130", true, 120, 100, "", "", 5, 6, 110, 130},
      {"alternative name", "f_alt=11,12", false, 0, 0, "70,80", "f_alt", 11, 12, kHoogte, kBreedte},
      {"alternative empty: default", "", false, 0, 0, "70,80", "f_alt", 70, 80, kHoogte, kBreedte},
      {"own key before alternative", "f_test=1,2\r\nf_alt=11,12", false, 0, 0, "", "f_alt", 1, 2, kHoogte,
       kBreedte},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.omschrijving);
    KindIni ini(std::string("[Forms]\r\n") + g.ini + "\r\n");
    KindArea area;
    Tf_child* k = MaakKind(&area.area);
    k->BewaarGrootte = g.bewaarGrootte;
    k->MinBreedte = g.minBreedte;
    k->MinHoogte = g.minHoogte;
    k->StandaardPositie = g.standaard;
    k->AlternatievePositieNaam = g.alternatief;
    ZetOntwerpPlaats(k);
    k->Toon();
    QApplication::processEvents();
    QRect r = k->Kader()->geometry();
    EXPECT_EQ(r.top(), g.top);
    EXPECT_EQ(r.left(), g.links);
    EXPECT_EQ(r.height(), g.hoogte);
    EXPECT_EQ(r.width(), g.breedte);
  }
}

namespace {

// Reads a key of the open settings file.
std::string Lees(const std::string& sectie, const std::string& sleutel) {
  return u_varia::IniFile->ReadString(sectie, sleutel, "<geen>");
}

}  // namespace

// The options of the popup: read at the first show, written on every change.
TEST(KindPositie, OptiesGelezenEnGeschreven) {
  KindIni ini("[Forms]\r\nf_test_sav=1\r\nf_test_toon=1\r\n");
  KindArea area;
  Tf_child* k = MaakKind(&area.area);
  k->HeeftToonNaLaden = true;
  k->Toon();
  QApplication::processEvents();
  EXPECT_EQ(k->PositieNaam, "f_test");
  EXPECT_TRUE(k->OpslaanBijAfsluiten);
  EXPECT_TRUE(k->ToonNaLaden);
  ASSERT_NE(k->MenuItem(u_f_child::kCmdOpslaanBijAfsluiten), nullptr);
  EXPECT_TRUE(k->MenuItem(u_f_child::kCmdOpslaanBijAfsluiten)->isChecked());
  EXPECT_FALSE(k->MenuItem(u_f_child::kCmdBewaarPositie)->isEnabled()) << "greyed while storing at close";
  EXPECT_TRUE(k->MenuItem(u_f_child::kCmdToonNaLaden)->isChecked());
  EXPECT_EQ(k->MenuItem(u_f_child::kCmdLosGekoppeld), nullptr) << "only offered when the window may float";
  // The popup sits in the subwindow's system menu.
  ASSERT_NE(k->SubWindow(), nullptr);
  EXPECT_TRUE(k->SubWindow()->systemMenu()->actions().contains(k->PositieMenuItem()));

  k->VerwerkSysteemCommando(u_f_child::kCmdOpslaanBijAfsluiten);
  k->VerwerkSysteemCommando(u_f_child::kCmdToonNaLaden);
  EXPECT_FALSE(k->OpslaanBijAfsluiten);
  EXPECT_TRUE(k->MenuItem(u_f_child::kCmdBewaarPositie)->isEnabled());
  EXPECT_EQ(Lees("Forms", "f_test_sav"), "0");
  EXPECT_EQ(Lees("Forms", "f_test_toon"), "0");

  // "Bewaar huidige positie" stores now, top first.
  k->Kader()->move(33, 44);
  k->VerwerkSysteemCommando(u_f_child::kCmdBewaarPositie);
  EXPECT_EQ(Lees("Forms", "f_test"), "44,33");
  k->VerwerkSysteemCommando(99);  // not a popup command: nothing
  EXPECT_FALSE(k->OpslaanBijAfsluiten);
}

// Drive windows ("f_lory...") keep their place in "FormsLoc"; the options
// stay in the section without the suffix; the suffix counts only with
// "compact" and only for the next store.
TEST(KindPositie, SectiesEnSuffix) {
  KindIni ini;
  KindArea area;
  Tf_child* k = MaakKind(&area.area, "f_lory2");
  k->Toon();
  QApplication::processEvents();
  k->Kader()->move(7, 9);
  u_varia::Compact = true;
  k->ZetPositieSleutel("_k");
  k->BewaarPositie();
  EXPECT_EQ(Lees("FormsLoc_k", "f_lory2"), "9,7");
  EXPECT_TRUE(k->PositieSectieSuffix.empty());
  k->ZetOpslaanBijAfsluiten(true);
  EXPECT_EQ(Lees("FormsLoc", "f_lory2_sav"), "1");
  u_varia::Compact = false;
  k->ZetPositieSleutel("_k");
  EXPECT_TRUE(k->PositieSectieSuffix.empty());
  k->BewaarPositie();
  EXPECT_EQ(Lees("FormsLoc", "f_lory2"), "9,7");
}

// Closing: the place is stored only when asked and not while minimised.
TEST(KindPositie, BewarenBijSluiten) {
  struct Geval {
    const char* omschrijving;
    bool opslaan;
    bool geminimaliseerd;
    const char* verwacht;
  };
  const Geval gevallen[] = {
      {"stored at close", true, false, "44,33"},
      {"minimised: earlier place kept", true, true, "5,6"},
      {"not asked", false, false, "5,6"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.omschrijving);
    KindIni ini("[Forms]\r\nf_test=5,6\r\n");
    KindArea area;
    QPointer<Tf_child> k = MaakKind(&area.area);
    k->Toon();
    QApplication::processEvents();
    k->ZetOpslaanBijAfsluiten(g.opslaan);
    k->Kader()->move(33, 44);
    if (g.geminimaliseerd) k->SubWindow()->showMinimized();
    QApplication::processEvents();
    EXPECT_EQ(k->IsGeminimaliseerd(), g.geminimaliseerd);
    EXPECT_EQ(k->PositieMenuItem()->isEnabled(), !g.geminimaliseerd) << "\"Positie venster\" greyed when minimised";
    k->SubWindow()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(k.isNull()) << "closing frees the window";
    EXPECT_EQ(Lees("Forms", "f_test"), g.verwacht);
  }
}

// Without a settings file the popup comes with every option off and
// nothing is read or written.
TEST(KindPositie, ZonderInstellingenBestand) {
  u_varia::IniFile.reset();
  KindArea area;
  Tf_child* k = MaakKind(&area.area);
  k->HeeftToonNaLaden = true;
  k->MagLosKoppelen = true;
  k->OpslaanBijAfsluiten = true;
  k->ToonNaLaden = true;
  ZetOntwerpPlaats(k);
  k->Toon();
  QApplication::processEvents();
  EXPECT_FALSE(k->OpslaanBijAfsluiten);
  EXPECT_FALSE(k->ToonNaLaden);
  EXPECT_FALSE(k->LosGekoppeld);
  EXPECT_FALSE(k->MenuItem(u_f_child::kCmdToonNaLaden)->isChecked());
  EXPECT_EQ(k->Kader()->geometry(), QRect(kLinks, kTop, kBreedte, kHoogte));
  k->VerwerkSysteemCommando(u_f_child::kCmdBewaarPositie);  // no file: nothing happens
  EXPECT_EQ(u_varia::IniFile, nullptr);
}

// Two windows of one class with different key names keep separate places.
TEST(KindPositie, TweeSleutels) {
  KindIni ini("[Forms]\r\nf_een=10,20\r\nf_twee=30,40\r\n");
  KindArea area;
  Tf_child* een = MaakKind(&area.area, "f_een");
  Tf_child* twee = MaakKind(&area.area, "f_een");
  twee->PositieNaam = "f_twee";
  een->Toon();
  twee->Toon();
  QApplication::processEvents();
  EXPECT_EQ(een->Kader()->pos(), QPoint(20, 10));
  EXPECT_EQ(twee->Kader()->pos(), QPoint(40, 30));
}

// Floating: out of the area as a stay-on-top window and back, by the popup
// and by message 1126 from the stored entry.
TEST(KindLosGekoppeld, AanEnUit) {
  KindIni ini;
  KindArea area;
  Tf_child* k = MaakKind(&area.area);
  k->MagLosKoppelen = true;
  k->Toon();
  QApplication::processEvents();
  QAction* los = k->MenuItem(u_f_child::kCmdLosGekoppeld);
  ASSERT_NE(los, nullptr);

  k->VerwerkSysteemCommando(u_f_child::kCmdLosGekoppeld);
  QApplication::processEvents();
  EXPECT_TRUE(k->LosGekoppeld);
  EXPECT_TRUE(k->isWindow());
  EXPECT_TRUE(k->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(k->SubWindow(), nullptr);
  EXPECT_TRUE(k->isVisible());
  EXPECT_EQ(Lees("Forms", "f_test_los"), "1");
  EXPECT_TRUE(k->MenuItem(u_f_child::kCmdLosGekoppeld)->isChecked());
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(area.area.subWindowList().isEmpty()) << "the empty subwindow went";

  k->VerwerkSysteemCommando(u_f_child::kCmdLosGekoppeld);
  QApplication::processEvents();
  EXPECT_FALSE(k->LosGekoppeld);
  EXPECT_FALSE(k->isWindow());
  ASSERT_NE(k->SubWindow(), nullptr);
  EXPECT_EQ(area.area.subWindowList().size(), 1);
  EXPECT_TRUE(k->SubWindow()->systemMenu()->actions().contains(k->PositieMenuItem()));
  EXPECT_EQ(Lees("Forms", "f_test_los"), "0");
  EXPECT_FALSE(k->MenuItem(u_f_child::kCmdLosGekoppeld)->isChecked());

  // Message 1126 restores the stored mode.
  ini.Ini().WriteBool("Forms", "f_test_los", true);
  platform::PostMessage(k, u_f_child::WM_HerstelLosGekoppeld);
  QApplication::processEvents();
  EXPECT_TRUE(k->LosGekoppeld);
  EXPECT_TRUE(k->isWindow());
  k->close();  // a floating window frees itself
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A window that does not offer floating ignores message 1126.
TEST(KindLosGekoppeld, NietAangeboden) {
  KindIni ini("[Forms]\r\nf_test_los=1\r\n");
  KindArea area;
  Tf_child* k = MaakKind(&area.area);
  k->Toon();
  QApplication::processEvents();
  platform::SendMessage(k, u_f_child::WM_HerstelLosGekoppeld);
  EXPECT_FALSE(k->LosGekoppeld);
  EXPECT_NE(k->SubWindow(), nullptr);
}

// The minimum size: the client area wanted plus the frame; a smaller window
// grows back to it.
TEST(KindPositie, MinimaleGrootte) {
  KindIni ini;
  KindArea area;
  Tf_child* k = MaakKind(&area.area);
  ZetOntwerpPlaats(k);
  k->Toon();
  QApplication::processEvents();
  const int randH = k->Kader()->height() - k->height();
  const int randB = k->Kader()->width() - k->width();
  k->ZetMinimaleHoogte(100);
  k->ZetMinimaleBreedte(120);
  EXPECT_EQ(k->MinHoogte, 100 + randH);
  EXPECT_EQ(k->MinBreedte, 120 + randB);
  k->Kader()->resize(50, 40);
  QApplication::processEvents();
  EXPECT_GE(k->height(), 100);
  EXPECT_GE(k->width(), 120);
  EXPECT_EQ(k->Kader()->pos(), QPoint(kLinks, kTop)) << "left and top kept";
}

// The stored place is applied when the window is shown, not again when it
// comes back from minimised or from floating.
TEST(KindPositie, GeenSprongNaMinimaliseren) {
  KindIni ini("[Forms]\r\nf_test=5,6\r\n");
  KindArea area;
  Tf_child* k = MaakKind(&area.area);
  k->MagLosKoppelen = true;
  k->Toon();
  QApplication::processEvents();
  EXPECT_EQ(k->Kader()->pos(), QPoint(6, 5));
  k->Kader()->move(100, 90);
  k->SubWindow()->showMinimized();
  QApplication::processEvents();
  k->SubWindow()->showNormal();
  QApplication::processEvents();
  EXPECT_EQ(k->Kader()->pos(), QPoint(100, 90));
  k->ZetLosGekoppeld(true);
  k->ZetLosGekoppeld(false);
  QApplication::processEvents();
  EXPECT_EQ(k->Kader()->pos(), QPoint(100, 90));
}

namespace {

// A window that builds its controls after the base made its frame, as the
// program's windows do.
class KindMetLaterGebouwdeInhoud : public Tf_child {
 public:
  explicit KindMetLaterGebouwdeInhoud(QMdiArea* area) : Tf_child(area) {
    setObjectName("f_test");
    auto* rooster = new QVBoxLayout(this);
    auto* vlak = new QWidget(this);
    vlak->setMinimumSize(300, 200);
    rooster->addWidget(vlak);
    knop = new QPushButton("Stop macro", this);
    rooster->addWidget(knop);
  }
  QPushButton* knop = nullptr;
};

}  // namespace

// On its first showing a frame made before the controls takes the room they
// need; a stored size that gives them room has its way.
TEST(KindPositie, EersteTonenGeeftHetKaderRuimteVoorDeInhoud) {
  struct Geval {
    const char* omschrijving;
    const char* ini;
    bool bewaarGrootte;
    int hoogte, breedte;  // the outer size expected; 0: the room the controls need
  };
  const Geval gevallen[] = {
      {"nothing stored", "", false, 0, 0},
      {"place only", "f_test=5,6", false, 0, 0},
      {"stored size too small", "f_test=5,6,40,50", true, 0, 0},
      {"stored size with room", "f_test=5,6,400,500", true, 400, 500},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.omschrijving);
    KindIni ini(std::string("[Forms]\r\n") + g.ini + "\r\n");
    KindArea area;
    auto* k = new KindMetLaterGebouwdeInhoud(&area.area);
    k->BewaarGrootte = g.bewaarGrootte;
    k->Toon();
    QApplication::processEvents();
    if (g.hoogte != 0) {
      EXPECT_EQ(k->Kader()->size(), QSize(g.breedte, g.hoogte));
    } else {
      EXPECT_GE(k->width(), 300);
      EXPECT_GE(k->height(), 200 + k->knop->sizeHint().height());
    }
    EXPECT_FALSE(k->knop->visibleRegion().isEmpty());
  }
}

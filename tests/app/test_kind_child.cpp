// The child-window base: the stored place, the options of the "Positie
// venster" popup and floating out of the MDI area.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>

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
      {"ignored value, size kept: minimum", "f_test=*1,2", true, 260, 180, "", "", kTop, kLinks, 180, 260},
      {"two items, size kept: minimum", "f_test=5,6", true, 260, 180, "", "", 5, 6, 180, 260},
      {"minimum without size kept", "f_test=5,6", false, 260, 180, "", "", 5, 6, kHoogte, kBreedte},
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

/*
 * Checks a list box whose rows carry a tick box and an optional object pointer. Rows are ticked by
 * index, by object or by text; the last two take the first match and ignore a value that is not
 * there. The text variant also works on a plain QListWidget.
 */
#include <gtest/gtest.h>

#include "ToviCheckListbox.h"

TEST(CheckListbox, TicksCountsAndClears) {
  TToviCheckListbox lijst;
  EXPECT_EQ(lijst.TelAangevinkt(), 0);
  int a = 1, b = 2;
  lijst.VoegToe("Blok 1", &a);
  lijst.VoegToe("Blok 2", &b);
  lijst.VoegToe("Blok 2 bis", &b);
  lijst.VinkObjectAan(&b);  // twice in the list: only the first
  EXPECT_FALSE(lijst.IsAangevinkt(0));
  EXPECT_TRUE(lijst.IsAangevinkt(1));
  EXPECT_FALSE(lijst.IsAangevinkt(2));
  int c = 3;
  lijst.VinkObjectAan(&c);  // not in the list
  EXPECT_EQ(lijst.TelAangevinkt(), 1);
  EXPECT_EQ(lijst.GeefObject(0), &a);
  lijst.ZetAangevinkt(0, true);
  EXPECT_EQ(lijst.TelAangevinkt(), 2);
  lijst.VinkAllesUit();
  EXPECT_EQ(lijst.TelAangevinkt(), 0);
}

TEST(CheckListbox, TicksByTextWithoutRegardToCaseOnAnyList) {
  TToviCheckListbox lijst;
  lijst.VoegToe("Station \xC9\xE9n");
  lijst.VoegToe("station \xE9\xE9n");
  // Both rows match when case is ignored, accented letters included, but only the first is ticked.
  ToviCheckListbox::VinkTekstAan(&lijst, "STATION \xC9\xC9N");
  EXPECT_TRUE(lijst.IsAangevinkt(0));
  EXPECT_FALSE(lijst.IsAangevinkt(1));
  ToviCheckListbox::VinkTekstAan(&lijst, "onbekend");
  EXPECT_EQ(lijst.TelAangevinkt(), 1);

  QListWidget gewoon;
  auto* item = new QListWidgetItem("Wissel", &gewoon);
  // A plain item gets its tick box set up by hand here, starting unticked.
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
  ToviCheckListbox::VinkTekstAan(&gewoon, "wissel");
  EXPECT_EQ(item->checkState(), Qt::Checked);
}

TEST(CheckListbox, ShowsOffscreenAndLeavesNothingBehind) {
  auto* venster = new QWidget;
  auto* lijst = new TToviCheckListbox(venster);
  lijst->VoegToe("a");
  lijst->ZetAangevinkt(0, true);
  venster->show();
  QPixmap beeld = lijst->grab();
  EXPECT_FALSE(beeld.isNull());
  // A QPointer turns null when its object is destroyed, which shows that the window deleted its
  // list.
  QPointer<TToviCheckListbox> wacht(lijst);
  delete venster;
  EXPECT_TRUE(wacht.isNull());
}

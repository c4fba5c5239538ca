// "Logboek" from the popup of a turnout on the live diagram of the demo: the
// log book names the turnout and its decoder as the HTML export does, in its
// fields and in its list, also after the program started again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <string>

#include "Wissels.h"
#include "ansi.h"
#include "schermrit.h"
#include "u_f_baov.h"
#include "u_f_wlbk.h"

namespace {

using schermrit::TRitBasis;

class SchermLogboek : public TRitBasis {
 protected:
  // Turnout 1 shown on its page, right-clicked, and "Logboek" chosen from
  // its popup: the log book that opens.
  u_f_wlbk::Tf_wlbk* OpenLogboekVanWissel1() {
    ::Wissels::TWissel* wissel = mdi->Model().ZoekWissel(1);
    EXPECT_NE(wissel, nullptr);
    auto* baov = dynamic_cast<u_f_baov::Tf_baov*>(mdi->Baanoverzicht.get());
    EXPECT_NE(baov, nullptr);
    if (!wissel || !baov) return nullptr;
    for (int p = 0; p < baov->tab_pagina->count() && !wissel->isVisible(); ++p) {
      QTest::mouseClick(baov->tab_pagina, Qt::LeftButton, {}, baov->tab_pagina->tabRect(p).center());
      Pomp(200);
    }
    EXPECT_TRUE(wissel->isVisible());
    const QPoint midden = wissel->rect().center();
    QCursor::setPos(wissel->mapToGlobal(midden));
    QTest::mouseClick(wissel, Qt::RightButton, {}, midden);
    QMenu* menu = nullptr;
    PompTot([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }, 3000);
    EXPECT_NE(menu, nullptr);
    if (!menu) return nullptr;
    QAction* logboek = nullptr;
    for (QAction* a : menu->actions())
      if (a->isVisible() && a->text() == "Logboek") logboek = a;
    EXPECT_NE(logboek, nullptr);
    if (!logboek) return nullptr;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(logboek).center());
    u_f_wlbk::Tf_wlbk* w = nullptr;
    PompTot(
        [&] {
          w = dynamic_cast<u_f_wlbk::Tf_wlbk*>(mdi->ZoekKindWindow("f_wlbk"));
          return w && w->isVisible();
        },
        3000);
    return w;
  }
  static std::string Tekst(const QLineEdit* e) { return platform::NaarAnsi(e->text()); }
};

TEST_F(SchermLogboek, AnEntryOfATurnoutNamesTheTurnoutAndItsDecoder) {
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  ::Wissels::TWissel* wissel = mdi->Model().ZoekWissel(1);
  ASSERT_NE(wissel, nullptr);
  // What the export writes: the turnout's description, then its decoder.
  const std::string beschrijving = wissel->LogTekst;
  const size_t regel = beschrijving.find('\n');
  ASSERT_NE(regel, std::string::npos) << beschrijving;
  const std::string object = beschrijving.substr(0, regel), decoder = beschrijving.substr(regel + 1);
  ASSERT_EQ(object, "Wissel: 0001");
  ASSERT_FALSE(decoder.empty());

  u_f_wlbk::Tf_wlbk* w = OpenLogboekVanWissel1();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Status, u_f_childini::kStatusNieuw);
  EXPECT_EQ(Tekst(w->edt_nummer), object);
  EXPECT_EQ(Tekst(w->edt_functiesrt), decoder);
  w->mem_info->setFocus();
  QTest::keyClicks(w->mem_info, "Nieuwe motor");
  // "&Verwerken" by its key, F4.
  mdi->activateWindow();
  ASSERT_TRUE(PompTot([&] { return QApplication::activeWindow() == mdi; }, 3000));
  QTest::keyClick(w->mem_info, Qt::Key_F4);
  Pomp(200);
  ASSERT_EQ(w->Status, u_f_childini::kStatusBladeren) << vanger.Teksten();
  ASSERT_EQ(w->lst_records->count(), 1);
  EXPECT_EQ(platform::NaarAnsi(w->lst_records->item(0)->text()), object);

  // The program again: the entry found from the popup, named the same.
  Sluit();
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  w = OpenLogboekVanWissel1();
  ASSERT_NE(w, nullptr);
  EXPECT_NE(w->Status, u_f_childini::kStatusNieuw);
  EXPECT_EQ(Tekst(w->edt_nummer), object);
  EXPECT_EQ(Tekst(w->edt_functiesrt), decoder);
  EXPECT_EQ(platform::NaarAnsi(w->mem_info->toPlainText()), "Nieuwe motor");
  ASSERT_EQ(w->lst_records->count(), 1);
  EXPECT_EQ(platform::NaarAnsi(w->lst_records->item(0)->text()), object);
}

}  // namespace

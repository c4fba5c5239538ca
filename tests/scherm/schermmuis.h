#pragma once
// A person's hands on a real X server: widgets found by the text they show
// (without the "&" of a mnemonic) or by their place, clicked and typed into
// with QTest's input events, menus opened by a click on their title and an
// item chosen by a click on it, and the modal window that a click opens
// worked through while it shows.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <memory>

namespace schermmuis {

inline QString ZonderAmp(QString t) {
  t.remove('&');
  return t;
}

// Lets the program work until Klaar holds, at most Grens milliseconds.
inline bool Wacht(const std::function<bool()>& Klaar, int Grens = 5000) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < Grens) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (Klaar()) return true;
    QThread::msleep(10);
  }
  return Klaar();
}

inline void Pauze(int Ms) {
  Wacht([] { return false; }, Ms);
}

// The text a widget shows: a button's, a label's.
inline QString TekstVan(const QWidget* w) {
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return ZonderAmp(b->text());
  if (auto* l = qobject_cast<const QLabel*>(w)) return ZonderAmp(l->text());
  return {};
}

// A visible widget of type T showing Tekst, inside Binnen when given.
template <class T = QWidget>
T* Zoek(const QString& Tekst, const QWidget* Binnen = nullptr) {
  for (QWidget* w : QApplication::allWidgets()) {
    auto* t = qobject_cast<T*>(w);
    if (!t || !w->isVisible() || TekstVan(w) != Tekst) continue;
    if (Binnen && w != Binnen && !Binnen->isAncestorOf(w)) continue;
    return t;
  }
  return nullptr;
}

inline void Klik(QWidget* w, QPoint Plek = {}, Qt::MouseButton Knop = Qt::LeftButton) {
  QTest::mouseClick(w, Knop, Qt::NoModifier, Plek.isNull() ? w->rect().center() : Plek);
}

// A drag as a hand makes it: pressed, moved in steps, released.
inline void Sleep(QWidget* Van, QPoint Begin, QWidget* Naar, QPoint Eind) {
  QTest::mousePress(Van, Qt::LeftButton, Qt::NoModifier, Begin);
  const QPoint globaalBegin = Van->mapToGlobal(Begin), globaalEind = Naar->mapToGlobal(Eind);
  for (int i = 1; i <= 5; ++i) {
    const QPoint g = globaalBegin + (globaalEind - globaalBegin) * i / 5;
    QWidget* doel = i < 5 ? Van : Naar;
    QMouseEvent beweeg(QEvent::MouseMove, QPointF(doel->mapFromGlobal(g)), QPointF(g), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(doel, &beweeg);
    QCoreApplication::processEvents();
  }
  QTest::mouseRelease(Naar, Qt::LeftButton, Qt::NoModifier, Eind);
}

// A drag that runs an event loop of its own (a QDrag started by the press
// or by the first move): the press and the first move are given here, the
// further moves and the release come from a timer while that loop runs
// (a timer is not fired again inside its own slot, so the loop must not
// start there), each to the widget under the hand, with the real pointer
// moved along. Gedaan tells whether the release was sent.
inline std::shared_ptr<bool> SleepMetLus(QWidget* Van, QPoint Begin, QWidget* Naar, QPoint Eind, int Stappen = 8) {
  auto gedaan = std::make_shared<bool>(false);
  const QPoint globaalBegin = Van->mapToGlobal(Begin), globaalEind = Naar->mapToGlobal(Eind);
  auto* klok = new QTimer(QCoreApplication::instance());
  klok->setInterval(40);
  auto stap = std::make_shared<int>(0);
  QObject::connect(klok, &QTimer::timeout, klok, [=] {
    const int i = ++*stap;
    const QPoint g = globaalBegin + (globaalEind - globaalBegin) * std::min(i, Stappen) / Stappen;
    QCursor::setPos(g);
    QWidget* onder = QApplication::widgetAt(g);
    if (!onder) onder = i <= Stappen / 2 ? Van : Naar;
    const QPointF lokaal(onder->mapFromGlobal(g));
    if (i <= Stappen + 1) {
      QMouseEvent beweeg(QEvent::MouseMove, lokaal, QPointF(g), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(onder, &beweeg);
      return;
    }
    klok->stop();
    klok->deleteLater();
    QMouseEvent los(QEvent::MouseButtonRelease, lokaal, QPointF(g), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(onder, &los);
    *gedaan = true;
  });
  QCursor::setPos(globaalBegin);
  *stap = 1;
  klok->start();
  QTest::mousePress(Van, Qt::LeftButton, Qt::NoModifier, Begin);
  if (!*gedaan) {
    const QPoint g = globaalBegin + (globaalEind - globaalBegin) / Stappen;
    QCursor::setPos(g);
    QMouseEvent beweeg(QEvent::MouseMove, QPointF(Van->mapFromGlobal(g)), QPointF(g), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(Van, &beweeg);
  }
  Wacht([gedaan] { return *gedaan; }, 5000);
  return gedaan;
}

// The item of the open popup menu with that text, clicked.
inline bool KiesInMenu(QMenu* Menu, const QString& Tekst) {
  if (!Menu || !Wacht([Menu] { return Menu->isVisible(); }, 3000)) return false;
  for (QAction* a : Menu->actions())
    if (ZonderAmp(a->text()) == Tekst && a->isVisible()) {
      if (!a->isEnabled()) return false;
      const QRect vak = Menu->actionGeometry(a);
      QTest::mouseMove(Menu, vak.center());
      if (a->menu()) {
        QTest::mouseClick(Menu, Qt::LeftButton, Qt::NoModifier, vak.center());
        return true;
      }
      QTest::mouseClick(Menu, Qt::LeftButton, Qt::NoModifier, vak.center());
      return true;
    }
  return false;
}

// The popup menu that shows now (the last opened).
inline QMenu* OpenMenu() {
  QMenu* gevonden = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) gevonden = m;
  return gevonden;
}

// Menu bar title, then the items along the path (submenus on the way).
inline bool KiesMenuPad(QMenuBar* Balk, const QStringList& Pad) {
  if (!Balk || Pad.isEmpty()) return false;
  QMenu* menu = nullptr;
  for (QAction* a : Balk->actions())
    if (ZonderAmp(a->text()) == Pad.front() && a->isVisible()) {
      QTest::mouseClick(Balk, Qt::LeftButton, Qt::NoModifier, Balk->actionGeometry(a).center());
      menu = a->menu();
    }
  for (int i = 1; i < Pad.size(); ++i) {
    if (!menu) return false;
    QAction* item = nullptr;
    if (!Wacht([menu] { return menu->isVisible(); }, 3000)) return false;
    for (QAction* a : menu->actions())
      if (ZonderAmp(a->text()) == Pad[i] && a->isVisible()) item = a;
    if (!item || !item->isEnabled()) return false;
    const QRect vak = menu->actionGeometry(item);
    QTest::mouseMove(menu, vak.center());
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, vak.center());
    menu = item->menu();
  }
  return true;
}

// Works the next modal window of type T once it shows (with a title that
// begins with Titel, when given: a modal window may open over another);
// Klaar tells whether it did.
template <class T = QWidget>
std::shared_ptr<bool> OpModaal(QObject* Ouder, std::function<void(T&)> Doe, int Grens = 20000,
                               const QString& Titel = {}) {
  auto klaar = std::make_shared<bool>(false);
  auto* wacht = new QTimer(Ouder);
  wacht->setInterval(30);
  auto begin = std::make_shared<QElapsedTimer>();
  begin->start();
  QObject::connect(wacht, &QTimer::timeout, wacht, [wacht, Doe, klaar, begin, Grens, Titel] {
    auto* w = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!w || !w->isVisible() || !w->windowTitle().startsWith(Titel)) {
      if (begin->elapsed() > Grens) {
        wacht->stop();
        wacht->deleteLater();
      }
      return;
    }
    wacht->stop();
    wacht->deleteLater();
    *klaar = true;
    Doe(*w);
  });
  wacht->start();
  return klaar;
}

// Clicks the item with that text in the next popup menu that shows, also
// in one that runs its own loop; Gedaan tells whether it did.
inline std::shared_ptr<bool> KiesStraks(QObject* Ouder, const QString& Item, int Grens = 5000) {
  auto gedaan = std::make_shared<bool>(false);
  auto* wacht = new QTimer(Ouder);
  wacht->setInterval(20);
  auto begin = std::make_shared<QElapsedTimer>();
  begin->start();
  QObject::connect(wacht, &QTimer::timeout, wacht, [wacht, Item, gedaan, begin, Grens] {
    // A menu that is still closing, or another one, is passed by.
    QMenu* m = OpenMenu();
    QAction* item = nullptr;
    if (m)
      for (QAction* a : m->actions())
        if (ZonderAmp(a->text()) == Item && a->isVisible() && a->isEnabled()) item = a;
    if (!item) {
      if (begin->elapsed() > Grens) {
        wacht->stop();
        wacht->deleteLater();
      }
      return;
    }
    wacht->stop();
    wacht->deleteLater();
    const QRect vak = m->actionGeometry(item);
    QTest::mouseMove(m, vak.center());
    QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, vak.center());
    *gedaan = true;
  });
  wacht->start();
  return gedaan;
}

// Chooses an item of a combo box as a hand does: its list opened by a
// click, the item clicked.
inline bool KiesInCombo(QComboBox* Combo, const QString& Tekst) {
  const int i = Combo->findText(Tekst);
  if (i < 0) return false;
  Klik(Combo);
  QAbstractItemView* lijst = Combo->view();
  if (!Wacht([lijst] { return lijst->isVisible(); }, 3000)) return false;
  // The open list ignores a release for a double-click interval after it
  // shows (the release of the click that opened it).
  Pauze(QApplication::doubleClickInterval() + 100);
  const QRect vak = lijst->visualRect(Combo->model()->index(i, 0));
  QTest::mouseClick(lijst->viewport(), Qt::LeftButton, Qt::NoModifier, vak.center());
  return Wacht([Combo, i] { return Combo->currentIndex() == i; }, 2000);
}

// The button of a toolbar that stands for the action with that text.
inline QWidget* KnopVan(QToolBar* Balk, const QString& Tekst) {
  for (QAction* a : Balk->actions())
    if (ZonderAmp(a->text()) == Tekst) return Balk->widgetForAction(a);
  return nullptr;
}

}  // namespace schermmuis

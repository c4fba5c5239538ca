#pragma once
// A drag and drop sent as Qt delivers it to the widget under the mouse: the
// drag enters (DragEnter), moves to where it is let go (DragMove), and is
// dropped there (Drop) when the last move was taken, else it leaves
// (DragLeave), as the drag manager does. The events pass QApplication's
// dispatch, which sends moves and the drop only to a widget that took the
// enter, so a target that refuses the enter sees nothing more.
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPoint>
#include <QWidget>

namespace testhulp {

struct TSleepUitkomst {
  bool Binnen = false;  // the enter was taken
  bool Boven = false;   // the move over Los was taken
  bool Los = false;     // the drop was taken
};

inline TSleepUitkomst SleepEnLaatLos(QWidget* Doel, const QMimeData* Data, QPoint Binnen, QPoint Los,
                                     Qt::DropAction Actie = Qt::MoveAction) {
  TSleepUitkomst uit;
  QDragEnterEvent binnen(Binnen, Actie, Data, Qt::LeftButton, Qt::NoModifier);
  binnen.ignore();
  QCoreApplication::sendEvent(Doel, &binnen);
  uit.Binnen = binnen.isAccepted();
  // A move starts as the enter ended, as Qt's window hands it on.
  QDragMoveEvent boven(Los, Actie, Data, Qt::LeftButton, Qt::NoModifier);
  boven.setAccepted(uit.Binnen);
  QCoreApplication::sendEvent(Doel, &boven);
  uit.Boven = boven.isAccepted();
  if (uit.Boven) {
    QDropEvent los(QPointF(Los), Actie, Data, Qt::LeftButton, Qt::NoModifier);
    los.ignore();
    QCoreApplication::sendEvent(Doel, &los);
    uit.Los = los.isAccepted();
  } else {
    QDragLeaveEvent weg;
    QCoreApplication::sendEvent(Doel, &weg);
  }
  return uit;
}

// The same for a drag that enters where it is let go.
inline TSleepUitkomst SleepEnLaatLos(QWidget* Doel, const QMimeData* Data, QPoint Plek = QPoint(5, 5),
                                     Qt::DropAction Actie = Qt::MoveAction) {
  return SleepEnLaatLos(Doel, Data, Plek, Plek, Actie);
}

}  // namespace testhulp

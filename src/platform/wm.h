#pragma once
// Window messages between controls and their owner windows, carried as Qt
// events. A message numbered WM_USER + n travels as QEvent::User + n.
#include <QCoreApplication>
#include <QEvent>
#include <cstdint>

namespace platform {

constexpr int WM_USER = QEvent::User;

class TBericht : public QEvent {
 public:
  TBericht(int msg, intptr_t wParam, intptr_t lParam)
      : QEvent(static_cast<QEvent::Type>(msg)), Msg(msg), WParam(wParam), LParam(lParam) {}
  int Msg;
  intptr_t WParam;
  intptr_t LParam;
  intptr_t Result = 0;  // the answer of a sent message
};

// Delivered at once; returns the receiver's Result.
inline intptr_t SendMessage(QObject* ontvanger, int msg, intptr_t wParam = 0, intptr_t lParam = 0) {
  if (!ontvanger) return 0;
  TBericht b(msg, wParam, lParam);
  QCoreApplication::sendEvent(ontvanger, &b);
  return b.Result;
}

// Queued; delivered when the main thread processes its events.
inline void PostMessage(QObject* ontvanger, int msg, intptr_t wParam = 0, intptr_t lParam = 0) {
  if (ontvanger) QCoreApplication::postEvent(ontvanger, new TBericht(msg, wParam, lParam));
}

}  // namespace platform

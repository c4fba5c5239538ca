#pragma once
// Mouse buttons and the shift state of a mouse event, the way the element
// handlers compare them ("exactly the left button", "shift and left").
#include <QMouseEvent>
#include <cstdint>

namespace platform {

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// Bit set of keys and buttons held during a mouse event.
enum TShiftFlag : unsigned {
  ssShift = 1u << 0, ssAlt = 1u << 1, ssCtrl = 1u << 2, ssLeft = 1u << 3,
  ssRight = 1u << 4, ssMiddle = 1u << 5, ssDouble = 1u << 6
};
using TShiftState = unsigned;

inline TMouseButton KnopVan(const QMouseEvent* e) {
  if (e->button() == Qt::RightButton) return TMouseButton::mbRight;
  if (e->button() == Qt::MiddleButton) return TMouseButton::mbMiddle;
  return TMouseButton::mbLeft;
}

// The shift state of an event: the buttons held (for a press: including the
// pressed one), the modifier keys, and ssDouble for a double click.
inline TShiftState ShiftVan(const QMouseEvent* e) {
  TShiftState s = 0;
  const Qt::MouseButtons b = e->buttons();
  if (b & Qt::LeftButton) s |= ssLeft;
  if (b & Qt::RightButton) s |= ssRight;
  if (b & Qt::MiddleButton) s |= ssMiddle;
  const Qt::KeyboardModifiers m = e->modifiers();
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (e->type() == QEvent::MouseButtonDblClick) s |= ssDouble;
  return s;
}

}  // namespace platform

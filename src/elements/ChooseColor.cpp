/*
 * Paints a framed field with an ellipsis button and, in the derived control, a bar in the current
 * colour. The base handles focus, mouse and painting and leaves two steps to virtual methods:
 * DropDown when the button is pressed, and TekenInhoud as the last step of a paint, with the
 * painter already moved inside the frame. A colour accepted in the dialog goes through
 * SetColorValue, which stores it, repaints and then reports it.
 */
#include "ChooseColor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace ChooseColor {

TChooseControl::TChooseControl(QWidget* parent) : QWidget(parent) {
  KnopBreedte = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  setFocusPolicy(Qt::StrongFocus);
  // With this attribute Qt does not clear the background, so paintEvent has to fill the whole
  // rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(145, GewensteHoogte());
  setFixedHeight(GewensteHoogte());
}

// A font 15 pixels high gives 15 + 4 + 4 = 23.
int TChooseControl::GewensteHoogte() const { return fontMetrics().height() + 2 * Rand + 4; }

void TChooseControl::changeEvent(QEvent* e) {
  if (e->type() == QEvent::FontChange) setFixedHeight(GewensteHoogte());
  if (e->type() == QEvent::EnabledChange) update();
  QWidget::changeEvent(e);
}

void TChooseControl::focusInEvent(QFocusEvent* e) {
  HeeftFocus = true;
  update();
  QWidget::focusInEvent(e);
}

void TChooseControl::focusOutEvent(QFocusEvent* e) {
  HeeftFocus = false;
  update();
  QWidget::focusOutEvent(e);
}

void TChooseControl::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    setFocus(Qt::MouseFocusReason);
    // The press is made relative to the client area. At a width of 145 with a button of 16, that
    // area is 141 wide and the button starts at widget x 127.
    const int x = e->position().toPoint().x() - Rand;
    if (x >= ClientRect().width() - KnopBreedte) {
      DropDown();
      return;
    }
  }
  QWidget::mousePressEvent(e);
}

void TChooseControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The sunken frame around the client area.
  p.fillRect(rect(), palette().color(QPalette::Window));
  QStyleOptionFrame fr;
  fr.initFrom(this);
  fr.rect = rect();
  fr.lineWidth = Rand;
  fr.state |= QStyle::State_Sunken;
  style()->drawPrimitive(QStyle::PE_Frame, &fr, &p, this);

  p.translate(Rand, Rand);
  const QRect c(0, 0, ClientRect().width(), ClientRect().height());
  const bool focusLook = HeeftFocus && isEnabled() && ToonFocus;
  p.fillRect(c, focusLook ? palette().color(QPalette::Highlight) : palette().color(QPalette::Base));
  if (focusLook) {
    p.setPen(QPen(palette().color(QPalette::HighlightedText), 1, Qt::DotLine));
    p.drawRect(QRect(QPoint(1, 1), QPoint(c.width() - KnopBreedte - 2, c.height() - 2)));
  }
  // The button with its ellipsis glyph.
  QStyleOptionButton knop;
  knop.initFrom(this);
  knop.rect = QRect(c.width() - KnopBreedte, 0, KnopBreedte, c.height());
  if (!isEnabled()) knop.features |= QStyleOptionButton::Flat;
  style()->drawControl(QStyle::CE_PushButton, &knop, &p, this);
  QFont f = font();
  int grootte = 7;
  f.setPointSize(grootte);
  f.setBold(false);
  // The font shrinks until the glyph leaves 4 pixels of the button free, and stops at 1 because Qt
  // needs a point size above zero.
  const QString glyph = QString(QChar(0x2026));
  while (QFontMetrics(f).horizontalAdvance(glyph) > KnopBreedte - 4 && grootte > 1) f.setPointSize(--grootte);
  p.setFont(f);
  p.setPen(palette().color(isEnabled() ? QPalette::WindowText : QPalette::Dark));
  const QFontMetrics fm(f);
  p.drawText(c.width() - KnopBreedte / 2 - fm.horizontalAdvance(glyph) / 2 - 1, c.height() - fm.height() - 3 + fm.ascent(),
             glyph);
  TekenInhoud(p);
}

TChooseColor::TChooseColor(QWidget* parent) : TChooseControl(parent) { ToonFocus = false; }

// OnChange also runs for a colour set from code, but not for an equal one. The handler already
// finds the new colour in ColorValue.
void TChooseColor::SetColorValue(TColor Waarde) {
  if (Waarde == ColorValue) return;
  ColorValue = Waarde;
  update();
  if (OnChange) OnChange(this, Waarde);
}

// Qt keeps mouse presses from a disabled widget, but a call from code needs its own test.
void TChooseColor::OpenChooser() {
  if (isEnabled()) DropDown();
}

void TChooseColor::DropDown() {
  QColorDialog dlg(this);
  dlg.setOptions(ColorDialogOptions);
  dlg.setCurrentColor(platform::NaarQColor(ColorValue));
  // HelpID: the help context of the dialog; the help file is not shown yet.
  dlg.setProperty("HelpContext", HelpID);
  if (dlg.exec() == QDialog::Accepted) SetColorValue(platform::VanQColor(dlg.selectedColor()));
}

void TChooseColor::TekenInhoud(QPainter& p) {
  const int m = Rand;
  const int cw = ClientRect().width(), ch = ClientRect().height();
  p.setPen(QPen(palette().color(isEnabled() ? QPalette::WindowText : QPalette::Dark), 1));
  p.setBrush(palette().color(QPalette::Button));
  p.drawRect(QRect(QPoint(m - 1, m - 2), QPoint(cw - KnopBreedte - m + 1 - 1, ch - m + 2 - 1)));
  p.setPen(QPen(platform::NaarQColor(ColorValue), 1));
  for (int y = m - 1; y < ch - m + 1; ++y) p.drawLine(m, y, cw - KnopBreedte - m - 1, y);
}

}  // namespace ChooseColor

#pragma once
// A one-line control that shows a colour as a filled bar with a drop-down
// button beside it; the button opens the colour dialog and a chosen colour is
// stored and reported through OnChange.
#include <QColorDialog>
#include <QWidget>
#include <functional>

#include "kleur.h"

namespace ChooseColor {

using platform::TColor;

// Base: the frame, the drop-down button and the focus look.
class TChooseControl : public QWidget {
 public:
  explicit TChooseControl(QWidget* parent = nullptr);

  int KnopBreedte;          // width of the drop-down button
  bool HeeftFocus = false;
  bool ToonFocus = true;

  virtual void DropDown() {}
  // Frame thickness on each side.
  static constexpr int Rand = 2;
  // Height that follows the font: text height + frame + 4.
  int GewensteHoogte() const;
  // The client area inside the frame.
  QRect ClientRect() const { return rect().adjusted(Rand, Rand, -Rand, -Rand); }

 protected:
  void paintEvent(QPaintEvent*) override;
  virtual void TekenInhoud(QPainter&) {}
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void changeEvent(QEvent* e) override;
};

class TChooseColor : public TChooseControl {
 public:
  explicit TChooseColor(QWidget* parent = nullptr);

  TColor ColorValue = platform::clBlack;
  QColorDialog::ColorDialogOptions ColorDialogOptions;
  int HelpID = 0;
  std::function<void(QObject* Sender, TColor AColor)> OnChange;

  void SetColorValue(TColor Waarde);
  void OpenChooser();
  void DropDown() override;

 protected:
  void TekenInhoud(QPainter& p) override;
};

}  // namespace ChooseColor

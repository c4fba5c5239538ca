#pragma once
// How a block shows itself on the live diagram: a small panel whose colours,
// bevels and caption follow the block's state (TBlok::ToonStatus), whose
// hint tells state, locomotive, description and free length, and which
// takes the mouse: a double click opens the locomotive's driving window, a
// drag carries the block, and locomotives and blocks dragged onto it are
// judged and dropped by the block (TBlok::BlokDragOver / BlokDragDrop).
//
// The panel's parent is the diagram widget; the block holds it through a
// QPointer, so whichever of the two goes first, the panel is freed once.
#include <QFont>
#include <QFrame>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <string>

#include "kleur.h"
#include "wm.h"

class QMimeData;

namespace u_varrdn {

class TBlok;
class TMdiModel;

// Sent to each text that follows a block when the block repaints (WParam:
// the look index 0..9 its panel took): the window that holds the text lets
// it show the block's locomotive and colours.
constexpr int WM_BlokTekst = platform::WM_USER + 0x70;

// One entry of the block-state style table (u_varia::TekstKleuren).
struct TBlokStijl {
  platform::TColor Kleur = 0xC0C0C0;   // panel colour (red in the low byte)
  platform::TColor FontKleur = 0;
  int BevelBreedte = 1;
  int BevelBinnen = 0;                 // 0 none, 1 lowered, 2 raised
  int BevelBuiten = 0;
};
// The style of an index 0..9; an empty or bad entry gives the defaults,
// an index outside the table the style of 0.
TBlokStijl GeefBlokStijl(int Index);

// The widest caption a block of Tekens width steps must hold: "99" for one
// step or none, "999" for two, "9999" from three on.
const char* BlokBreedteVoorbeeld(int Tekens);
// The widest border over the ten styles: the outer bevel, and two pixels
// more where an inner bevel is painted inside it.
int BlokStijlRand();
// The width of a block panel of Tekens steps: 15 + 5 px a step, and never
// narrower than its sample caption in Font with the widest border and a
// pixel of room on both sides.
int BlokPaneelBreedte(int Tekens, const QFont& Font);

class TBlokPaneel : public QFrame {
 public:
  TBlokPaneel(TBlok* Blok, QWidget* Ouder);
  ~TBlokPaneel() override;

  // The block; cleared when the block frees the panel.
  TBlok* Blok = nullptr;
  // Set from the start of the destructor: the block paints nothing then.
  bool WordtVernietigd = false;

  void ZetStijl(int Index);
  void ZetTekst(const std::string& Tekst, bool Onderstreept);
  void ZetHint(const std::string& Tekst);

  int Stijl() const { return stijl_; }
  const TBlokStijl& StijlWaarden() const { return waarden_; }
  const std::string& Tekst() const { return tekst_; }
  bool Onderstreept() const { return onderstreept_; }

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  // True when the drag's data is ours and the block takes it.
  bool Accepteert(const QMimeData* Data);
  int stijl_ = -1;
  TBlokStijl waarden_;
  std::string tekst_;
  bool onderstreept_ = false;
  bool sleepKlaar_ = false;   // a left press that may become a drag
  QPoint sleepStart_;
};

// Makes a panel on Ouder for every block of the model that has a placement.
void PlaatsBlokPanelen(TMdiModel& Model, QWidget* Ouder);
// The blink tick for every block of the model (window message 0x800).
void KnipperBlokken(TMdiModel& Model, intptr_t Fase);

}  // namespace u_varrdn

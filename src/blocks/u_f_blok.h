#pragma once
// "Onderhouden blokken": the child window in which the block graph of the open
// database is drawn and edited. It reads Blok.dba into block panels and
// arrows (u_blkvar), lets the operator place blocks on pages, connect them
// and change their properties, and writes the block file back as a whole,
// after which the block properties (BLAV), the dynamic blocks (BDYN) and the
// variable train routes (DRGL) of the main database are brought in line.
//
// The main window's "Blokken" toolbar sets the mouse mode of the panels; the
// window finds its buttons by name on that toolbar and adds the missing ones.
// Without a main window (tests) it keeps buttons of its own.
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "u_blkvar.h"
#include "u_f_child.h"

class QAction;
class QMenu;
class QScrollArea;
class QTabBar;

namespace u_f_mdi {
class Tf_mdi;
}

namespace u_f_blok {

using u_blkvar::TBlokOH;
using u_blkvar::TNaar;

// A BLOM record: polarity reversal "B" or default departure direction "V".
struct TBlom {
  int32_t Blok = 0;
  int32_t Ander = 0;
  std::string Soort = "B";
  bool Richting = false;
};

// The buttons of the "Blokken" toolbar the editor reads and drives.
struct TBlokKnoppen {
  QAction* tbb_moveblok = nullptr;     // "Verplaatsen één blok"
  QAction* tbb_moveallblok = nullptr;  // "Verplaats alle blokken"
  QAction* tbb_verbindblok = nullptr;  // "Verbind met ander blok"
  QAction* tbb_newblok = nullptr;      // "Nieuw blok"
  QAction* tbb_eenblok = nullptr;      // "Toon verbindingen van 1 blok"
  QAction* tbb_blokdel = nullptr;      // "Verwijder geselecteerd item"
  QAction* tbb_propblok = nullptr;     // "Eigenschappen van een blok"
  QAction* tbb_savebl = nullptr;       // "Save de wijzigingen"
};

// The canvas the panels lie on; it paints the arrows.
class TBlokCanvas : public QWidget {
 public:
  explicit TBlokCanvas(class Tf_blok* Editor);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  Tf_blok* editor_;
};

class Tf_blok : public u_f_child::Tf_child {
 public:
  static constexpr int kMaxNummer = 9999;

  // Mdi: the main window (nil in tests); Map: the database folder (empty:
  // the open database's).
  Tf_blok(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area, const std::string& Map = {});
  ~Tf_blok() override;

  // ---- State ----
  std::vector<TBlokOH*> Blokken;        // file order, new blocks appended
  std::vector<TBlom> BlomLijst;
  std::vector<std::string> BezetTeksten;  // "0" and the detector texts of the current kind
  TBlokOH* GeselecteerdBlok = nullptr;  // the selected element is a block,
  TNaar* GeselecteerdeNaar = nullptr;   // an arrow, or neither
  TBlokOH* FocusBlok = nullptr;
  bool AllePijlen = true;
  int32_t StandaardType = 0;
  int BlokBreedte = TBlokOH::kBreedte;
  int BlokHoogte = TBlokOH::kHoogte;
  QPoint Klik;
  uint8_t BaanOh = 0;
  bool Opgeslagen = false;
  bool FoutGevonden = false;
  bool SluitDoorProgramma = false;
  bool GeenDialoog = true;

  // ---- Controls ----
  TBlokCanvas* Canvas = nullptr;
  QScrollArea* Scroll = nullptr;
  QTabBar* tab_pagina = nullptr;
  QMenu* pop_blok = nullptr;
  QMenu* mnu_zichtbaar = nullptr;  // "Zichtbaar op:"
  QMenu* pop_naar = nullptr;
  QMenu* pop_fblok = nullptr;
  QMenu* pop_pagina = nullptr;
  TBlokKnoppen Knoppen;

  // The block properties dialog of a panel; true when it changed the block.
  // Set by the dialog's unit; without it the properties cannot be shown.
  static std::function<bool(TBlokOH* Blok)>& EigenschappenDialoog();

  // ---- Operations ----
  bool SchrijfBlokken();
  void SelecteerItem(TBlokOH* Blok, TNaar* Naar = nullptr);
  void VerwijderGeselecteerd();
  void EigenschappenGeselecteerd();
  void VolgendItem();
  void VorigItem();
  void ZetAllePijlen(bool Alle);
  void MarkeerGewijzigd();
  bool IsGewijzigd() const;
  void ZetBlom(int32_t Blok, int32_t Ander, const std::string& Soort, bool Richting, bool Aanwezig);
  void VerwijderBlomVan(int32_t Blok);

  TBlokOH* ZoekBlok(int32_t Id) const;
  bool IsBekendeMelder(const std::string& Nummer) const;
  int HuidigePagina() const;
  int AantalPaginas() const;
  std::string PaginaNaam(int Pagina) const;
  void Herteken();
  // The size the placements of every block need (wide sums, clamped);
  // empty when no block lies right of and below the origin.
  QSize BlokkenMaat() const;
  // The canvas: the window's visible part, or as far as the blocks reach.
  void PasCanvasAan();
  // At loading: the window as large as the blocks need, within the screen.
  void PasVensterAan();
  void LegPaginaUit(int Pagina);
  // A panel was dropped or dragged: the toolbar button that is down.
  bool KnopOmlaag(QAction* Knop) const;
  // Starts the drag that connects Blok to the panel it is dropped on.
  void StartVerbinden(TBlokOH* Blok);
  void ToonBlokMenu(TBlokOH* Blok, const QPoint& Globaal);
  void ToonNaarMenu(TNaar* Naar, const QPoint& Globaal);

  // Published handlers.
  void FormMouseDown(Qt::MouseButton Knop, const QPoint& Punt, const QPoint& Globaal);
  bool FormKeyDown(int Toets);
  void FormPaint(QPainter& p);
  TBlokOH* pop_newblokClick();
  void pop_verwijderClick(TBlokOH* Blok);
  void pop_naar_verwijderClick(TNaar* Naar);
  void tab_paginaClick(int Pagina);
  void pop_newpagClick();
  bool pop_delpagClick();
  void pop_wijzomsClick();
  void HernoemPagina(int Pagina, const std::string& Naam);
  void ZichtbaarOpClick(TBlokOH* Blok, int Pagina);
  void tbb_blokClick(QAction* Knop);

  // The block number a new block gets: the highest + 1, past 9999 the lowest free one.
  uint16_t VolgendNummer() const;

 protected:
  void FormShow() override;
  void FormActivate() override;
  void FormClose(u_f_child::TSluitActie& Actie) override;
  void FormDestroy() override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void MaakControls();
  void MaakKnoppen();
  void Laad();
  void LeesPaginas();
  void LeesBlokRegels();
  void BouwZichtbaarOp();
  bool FormCloseQuery();
  void WerkBlavBij();
  void WerkBdynBij();
  void WerkDrglBij();
  void ToonToolbarBlokken(bool Aan);

  QPointer<u_f_mdi::Tf_mdi> mdi_;
  std::string map_;
  bool gewijzigd_ = false;
  int huidigePagina_ = 0;
};

// The open block editor of the main window, or nil.
Tf_blok* ZoekBlokEditor(u_f_mdi::Tf_mdi& Mdi);
// Registers the opener "blok" of the block editor.
void RegistreerBlokEditor();

}  // namespace u_f_blok

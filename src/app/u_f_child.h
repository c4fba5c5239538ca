#pragma once
// The base of every child window of the main window. A child lives in a
// QMdiSubWindow of the main window's QMdiArea, or floats as a stay-on-top
// top-level window ("Los gekoppeld"). It remembers its place per database in
// "zorv.ini" (u_varia::IniFile), offers the "Positie venster" popup in the
// subwindow's system menu, keeps an optional minimum size, tells the main
// window which child is active and is freed when it is closed.
//
// Life of a window: the constructor makes the initial state (FormCreate) and
// puts the widget into the area; a derived window then sets its flags in its
// own constructor. Toon() shows it (FormShow: popup, stored place). Closing
// frees it; before it goes, FormDestroy stores the place when asked. An
// owner that deletes a child itself calls VoorVrijgeven() first, so that the
// derived window's FormDestroy runs while the window is still whole.
#include <QMdiArea>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <string>

#include "wm.h"

class QAction;
class QMdiSubWindow;
class QMenu;

namespace u_f_child {

// The message that makes a child restore its floating mode (1126).
constexpr int WM_HerstelLosGekoppeld = platform::WM_USER + 102;

// What the window does when it is closed.
enum class TSluitActie { Geen, Verbergen, Vrijgeven };

// The commands of the "Positie venster" popup.
enum : uint8_t {
  kCmdOpslaanBijAfsluiten = 100,
  kCmdBewaarPositie = 101,
  kCmdLosGekoppeld = 103,
  kCmdToonNaLaden = 160,
};

class Tf_child : public QWidget {
  // Its own type information: looking child windows up by type must not
  // take any other widget of the main window for one.
  Q_OBJECT

 public:
  // Area: the MDI area the window lives in (nil: it starts as a top-level
  // window without an area to return to).
  explicit Tf_child(QMdiArea* Area = nullptr);
  ~Tf_child() override;
  Tf_child(const Tf_child&) = delete;
  Tf_child& operator=(const Tf_child&) = delete;

  // ---- State (set-by-window flags are set in the derived constructor) ----
  bool OpslaanBijAfsluiten = false;    // store the place when the window goes
  std::string PositieSectieSuffix;     // added to the section for the next restore or store only
  int MinHoogte = 0;                   // minimum outer height in pixels; 0: none
  int MinBreedte = 0;                  // minimum outer width in pixels; 0: none
  bool LosGekoppeld = false;           // floating instead of in the MDI area
  bool MagLosKoppelen = false;         // set by the window: it offers "Los gekoppeld"
  bool ToonNaLaden = false;            // reopened after a database was loaded
  bool HeeftToonNaLaden = false;       // set by the window: it offers "Toon na laden database"
  QMenu* PositieMenu = nullptr;        // the "Positie venster" popup; nil until built
  std::string PositieNaam;             // key of the place entries; empty: the object name at the first show
  bool BewaarGrootte = false;          // set by the window: height and width stored too
  std::string StandaardPositie;        // set by the window: the place used when none is stored
  std::string AlternatievePositieNaam; // set by the window: a second key tried

  // ---- Operations ----
  // Shows the window (its subwindow when it lives in the area).
  void Toon();
  virtual void HerstelPositie();
  virtual void BewaarPositie();
  // (Re)builds the popup; a previous one is removed first.
  void BouwPositieMenu();
  void ZetOpslaanBijAfsluiten(bool Aan);
  void ZetToonNaLaden(bool Aan);
  void ZetLosGekoppeld(bool Aan);
  // The client area wanted at least; the frame is added.
  void ZetMinimaleHoogte(int Hoogte);
  void ZetMinimaleBreedte(int Breedte);
  // The section suffix for the next restore or store ("compact" only).
  void ZetPositieSleutel(const std::string& Suffix);
  // A command of the popup (drive and clock windows extend the table).
  virtual void VerwerkSysteemCommando(uint8_t Commando);
  // Message 1126: the stored floating mode comes back.
  void HerstelLosGekoppeld();
  // Runs FormDestroy once, while the window is still whole.
  void VoorVrijgeven();

  // ---- Where the window stands ----
  // The subwindow in the area, or nil while floating (or without an area).
  QMdiSubWindow* SubWindow() const;
  QMdiArea* Area() const { return area_; }
  // The outer frame: the subwindow, or the window itself.
  QWidget* Kader() const;
  bool IsGeminimaliseerd() const;
  bool WordtVernietigd() const { return vernietigd_; }
  // The settings section without (S) and with (S+) the suffix.
  std::string Sectie() const;
  std::string SectieMetSuffix() const;
  // The popup's items (nil when absent), for the checks of tests and of the
  // main window's message hook.
  QAction* MenuItem(uint8_t Commando) const;
  // The "Positie venster" entry of the system menu.
  QAction* PositieMenuItem() const;

 protected:
  virtual void FormCreate();
  virtual void FormShow();
  virtual void FormActivate();
  virtual void FormClose(TSluitActie& Actie);
  virtual void FormDestroy();
  virtual void FormResize();

  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void VerwijderPositieMenu();
  void ZetInSubWindow(QMdiSubWindow* Sub);
  // Puts the popup into the subwindow's system menu (positions 5 and 6).
  void PlaatsPositieMenu();
  void MaakZwevend();
  void TerugInArea();
  void PasMinimumToe();
  // The area the frame must lie inside, in its parent's coordinates (the
  // screen's for a floating window); empty while the area is not shown.
  QRect Gebied() const;
  // Fits the frame to what its controls need and moves it inside the area.
  void PasKaderAan();
  // Gives every form row's caption its field as buddy where it has none.
  void KoppelFormulierLabels();

  QPointer<QMdiArea> area_;
  QPointer<QMdiSubWindow> sub_;
  // The same subwindow as a plain object, for the event filter: events still
  // reach it while it is being destroyed, when it is no subwindow any more.
  QPointer<QObject> subObject_;
  QPointer<QAction> scheiding_;  // the separator before the popup in the system menu
  bool vernietigd_ = false;
  bool destroyGedaan_ = false;
  bool inResize_ = false;
  bool stijlWissel_ = false;  // floating on or off: no FormShow
  bool subGetoond_ = false;   // the subwindow is shown (a new showing runs FormShow)
};

}  // namespace u_f_child

#pragma once
// The driving window "Locomotief rijden": the operator's cab for one active
// locomotive. It shows where the loco is and how fast it runs, and lets the
// operator set the speed by hand, reverse, switch the light, stop at once,
// lift a stop, release its routes, take it off the layout and start
// automatic running.
//
// The main window owns every driving window (Tf_mdi::Rijwindows) and binds a
// locomotive with ZetLok; a window without a locomotive stays hidden and is
// reused. The window never talks to the command station: every change goes
// through the run record and the engine routines of u_lok.
//
// Only the page "Algemeen" is worked out here; the other pages, the counters,
// the hand-controller choice, "Ontkoppel", "Wacht in blok" and "Onderweg naar
// blok" are present but do nothing yet.
#include <QPointer>
#include <functional>
#include <string>

#include "u_f_mdi.h"
#include "u_sleep.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QComboBox;
class QKeyEvent;

namespace u_varrdn { class TBlok; }

namespace u_f_lory {

// Windows virtual key codes the slider's key handling works with; Qt keys
// are translated to them by VirtueleToets.
namespace vk {
constexpr int Return = 0x0D, Space = 0x20, Prior = 0x21, Next = 0x22, End = 0x23, Home = 0x24, Left = 0x25,
              Up = 0x26, Right = 0x27, Down = 0x28, Insert = 0x2D, Delete = 0x2E, Add = 0x6B,
              Decimal = 0x6E;
}  // namespace vk

// The Windows key code of a Qt key event; keys of the numeric pad are told
// apart by Qt::KeypadModifier. 0 for a key the window does not handle.
int VirtueleToets(int QtToets, bool Keypad);

// The km/h per slider tick of a command-station kind for a decoder format
// with Stappen steps. 0 with Aanvullen set for kinds the table does not
// cover; 0 without it where the step count gives no factor.
int SnelheidsFactor(uint8_t Systeem, int Stappen, bool& Aanvullen);

// The choice of the "Wis blokgegevens" question: 0 nothing, 1 take the loco
// out of its block, 2 stop only its automatic running.
using TBlokgegevensVraag = std::function<int(QWidget* Ouder, bool Automatisch)>;

class Tf_lory : public u_f_mdi::TRijwindow {
 public:
  explicit Tf_lory(u_f_mdi::Tf_mdi* Mdi);
  ~Tf_lory() override;

  // ---- What the main window and the blocks call ----
  void ZetLok(u_lok::TLokRij* Rij) override;
  void VerversGegevens() override;
  void ZetStartAutomatisch();
  void StopKnipperen();
  void Knipper();
  void ZetWeergave();
  // Command 102 ("Alle rijwindows naar deze positie").
  void SysteemMenuCommando(int Commando);

  // ---- Refresh parts ----
  void LaadLokGegevens();
  void ZetSchuifregelaar();
  void ToonSnelheden();
  void ToonRijwijze();
  void ZetKnoppenBlokkade();
  bool KanVolgendBlokKiezen() const;

  // ---- Handlers ----
  void trb_handsnelChange(int Positie);
  // Key downs on the slider (Windows codes); true when the key was consumed.
  bool trb_handsnelKeyDown(int Toets);
  void trb_handsnelKeyPress(char Teken);
  // "q", "Q" and "-" close the window; true when consumed.
  bool FormKeyPress(char Teken);
  void chk_lichtClick(QObject* Bron);
  // A light or direction radio entered: the slider takes the focus back
  // when the radio is checked and enabled.
  void rbtEnter(QRadioButton* Bron);
  void but_defaultClick();
  void but_stoplokClick();
  void chk_handstopClick(QCheckBox* Bron);
  void but_opheffenClick();
  void but_vrijewisselClick();
  void but_startautomClick();
  void but_verwijderblokkenClick();
  void spn_min_testDown();
  void spn_min_testUp();
  void spn_min_keerClick();
  void mb_compactClick();
  void mb_wijzigClick();
  // Left-button press on a block label: starts the drag when allowed.
  void lbl_inblokMouseDown();
  void lbl_volgendblokMouseDown();

  // ---- Positions ----
  // The settings section of the positions: "FormsLoc", "FormsLocMini" in the
  // compact view.
  std::string GeefIniSectie() const;
  void HerstelPositie();
  void BewaarPositie();

  // The question of "Wis blokgegevens" (the blockade dialog's first page).
  // Without one set the button logs that it is still to be completed.
  static void ZetBlokgegevensVraag(TBlokgegevensVraag Vraag);
  static TBlokgegevensVraag& BlokgegevensVraag();

  // ---- State ----
  bool Bezig = false;             // a refresh or reload is writing the controls
  bool Getoond = true;            // shown (cleared when the loco is unbound)
  bool EersteKeer = true;         // command 102 still to be offered
  bool OpslaanBijAfsluiten = false;
  std::string PositieSleutel;     // "f_lory_" + loco id; empty while free
  int SchuifTag = 0;              // 1 while the refresh moves the slider

  // ---- Controls ----
  QMenuBar* MainMenu = nullptr;
  QMenu* mm_edit = nullptr;
  QAction* mb_wijzig = nullptr;
  QAction* mb_compact = nullptr;
  QAction* mb_positie = nullptr;
  QAction* mb_allenaarpositie = nullptr;   // command 102
  QToolButton* but_opheffen = nullptr;
  QToolButton* but_vrijewissel = nullptr;
  QToolButton* but_startautom = nullptr;
  QToolButton* but_verwijderblokken = nullptr;
  QToolButton* but_lengtesave = nullptr;
  QToolButton* but_lengteload = nullptr;
  QToolButton* but_extravoor = nullptr;
  QToolButton* but_info = nullptr;
  QLabel* ima_plaat = nullptr;
  QLabel* pan_naam = nullptr;
  QPushButton* but_stoplok = nullptr;
  QTabWidget* pag_divers = nullptr;
  QWidget* tab_algemeen = nullptr;
  QGroupBox* gbx_licht = nullptr;
  QCheckBox* chk_licht = nullptr;
  QRadioButton* rbt_lichtaltijd = nullptr;
  QRadioButton* rbt_lichtvooruit = nullptr;
  QRadioButton* rbt_lichtachteruit = nullptr;
  QRadioButton* rbt_lichtnooit = nullptr;
  QLabel* ima_licht = nullptr;
  int ima_lichtTag = 0;
  QLabel* lbl_licht = nullptr;
  QPushButton* but_telex = nullptr;
  QLabel* lbl_inblok = nullptr;
  QLabel* lbl_volgendblok = nullptr;
  QLabel* lbl_naarblok = nullptr;
  QCheckBox* chk_handstop = nullptr;
  QCheckBox* chk_wachtinblok = nullptr;
  QLabel* lbl_ingesteld = nullptr;
  QLabel* lbl_werkelijk = nullptr;
  QLabel* lbl_kmpu1 = nullptr;
  QLabel* lbl_kmpu2 = nullptr;
  QComboBox* cmb_hand = nullptr;
  QSlider* trb_handsnel = nullptr;
  QLabel* lbl_gewenst = nullptr;
  QRadioButton* rbt_vooruit = nullptr;
  QRadioButton* rbt_achteruit = nullptr;
  QCheckBox* chk_rangeren = nullptr;
  QPushButton* but_default = nullptr;
  QToolButton* but_telexvoor = nullptr;
  QToolButton* but_telexachter = nullptr;
  QGroupBox* gbx_klein = nullptr;
  QLabel* lbl_ingesteld_com = nullptr;
  QLabel* lbl_werkelijk_com = nullptr;
  QLabel* lbl_kmpu3 = nullptr;
  QLabel* lbl_kmpu4 = nullptr;
  QLabel* lbl_inblok_com = nullptr;
  QLabel* lbl_volgendblok_com = nullptr;
  QToolButton* spn_min_test = nullptr;
  QToolButton* spn_min_keer = nullptr;
  QCheckBox* chk_handstop2 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QLabel* StatusPaneel[3] = {nullptr, nullptr, nullptr};

  // The pictures of the window, drawn here.
  static QPixmap Plaatje(const std::string& Naam);

 protected:
  // Starts the drag of a block label; the default runs a QDrag with the
  // payload (tests record it instead, the drag loop is modal).
  virtual void StartSleep(QWidget* Bron, u_sleep::TSleep Sleep);
  // Operates the uncoupler chosen in the live track diagram.
  virtual void BedienGekozenOntkoppelaar();
  // Brings the live track diagram to the front.
  virtual void ToonBaanoverzichtVoor();

  bool eventFilter(QObject* o, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void changeEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void MaakBesturing();
  void FocusSchuif();
  // The loco still exists in the main window's list and is the bound one.
  bool IsNogGebonden(const u_lok::TLokRij* Rij) const;
  bool IsStapModus() const;
  void ZetSchuifPositie(int Positie);

  u_f_mdi::Tf_mdi* mdi_ = nullptr;
  bool inWeergave_ = false;
};

// Makes the main window create Tf_lory as its driving window.
void RegistreerRijwindow();

}  // namespace u_f_lory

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
// The pages "Rijgedrag" (train routes, train type and train data),
// "Functies", "Stuurstand" and "Tractie", the counters, the hand-controller
// choice and the telex buttons live in u_f_lory_paginas.cpp.
#include <QPointer>
#include <functional>
#include <string>
#include <vector>

#include "u_f_mdi.h"
#include "u_f_mdi_rijwindow.h"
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
class QDoubleSpinBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QSpinBox;
class QStackedWidget;

namespace u_varfil { struct TFileHand; struct TFileStuu; }
namespace u_lok { struct TLokFunc; }
namespace Wissels { class TOntkoppel; }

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

// Text of a label of the function list: "E1".."E4" for "4".."7", "L1".. for
// "A".. (in a WDQ database "A" "B", "B" "L", "C" "R", then "L1" from "D"),
// "S1".. for "a"..; empty for any other letter.
std::string FunctieLabel(char Letter, bool Wdq);

// Hours, minutes and seconds of a number of seconds: "H:MM:SS".
std::string UurMinSec(double Seconden);

// The passed blocks shown by "Toon afgelegde route": the newest Aantal
// numbers of the comma list, those still a block (Bestaat), oldest first,
// joined by " -> ".
std::string AfgelegdeRoute(const std::string& Lijst, size_t Aantal, const std::function<bool(int)>& Bestaat);

// Links the uncoupler to the hand controller: its uncoupler action
// ("Ontkoppelrail") operates it.
void KoppelOntkoppelaarAanHandregelaar(u_varfil::TFileHand* Regelaar, Wissels::TOntkoppel* Ontkoppelaar);

// The pick-up value of a model-car database (2 the time interval, 3 the
// distance interval); 0 or less when none is set.
double GeefAfnamepuntWaarde(u_lok::TLokRij& Rij, int Soort);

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
  void Knipper() override;
  void ZetWeergave();
  // "Klein rijwindow" of the main menu: the window's own compact item
  // follows it and the window takes the compact or the full layout.
  void ZetKlein(bool Klein) override;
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
  // The least width: the page control's, or more when the controls shown
  // need it.
  void ZetMinimumBreedte();
  void mb_wijzigClick();
  // Left-button press on a block label: starts the drag when allowed.
  void lbl_inblokMouseDown();
  void lbl_volgendblokMouseDown();

  // ---- The further pages (u_f_lory_paginas.cpp) ----
  void ZetTreinroutes(const std::vector<u_f_mdi::TTreinrouteKeuze>& Keuzes) override;
  void KiesGeenStuurstand() override;
  void VulVasteRoutes() override;
  void VulStuurstanden();
  void VulHandregelaars();
  void VulHandroutes();
  void VulVariabeleRoutes();
  void VulTreintypeRoutes();
  void ToonVariabeleRouteVinkjes();
  void ToonVasteRouteVinkjes();
  void ZetHandregelaarKeuze(int Modus);
  // The choice no longer matches table HAND (a controller was stored or
  // deleted): the refresh fills it again.
  bool HandregelaarsGewijzigd() const;
  void cmb_handChange();
  // An uncoupler dropped on the hand-controller choice; true when taken.
  bool cmb_handOntkoppelaarDrop(int32_t ElementId, bool Neerzetten);
  void chk_rangerenClick();
  void but_telexClick();
  void but_telexsClick(bool Voorkant);
  void ToonTellers();
  void spb_dagtellerClick();
  void spb_kilometerstandClick();
  void mb_wijzigkmClick();
  void BewaarKilometerstand();
  void mb_schoontijdClick();
  void mb_remwegClick();
  void mb_autorijtijdClick();
  void ToonAfgelegdeRoute(size_t Aantal);
  void mb_schoonrouteClick();
  void ToonBestemming();
  void ToonRoutegegevens();
  void mb_schoonitemClick();
  void mb_zoekrouteClick();
  void chk_wachtinblokClick();
  void lbl_naarblokMouseDown();
  // A drag of "Onderweg naar blok" back onto its own label.
  bool lbl_naarblokDragOver(const u_sleep::TSleep& Sleep) const;
  void lbl_naarblokDragDrop(const u_sleep::TSleep& Sleep);
  void chk_dienstrglClickCheck(int Index);
  void chk_vdienstClickCheck(int Index);
  void spb_stopvdienstClick();
  void chk_stopnalaatsteClick();
  void but_startClick();
  void mem_opdrachtDblClick();
  void ToonHandrouteOpdracht();
  void ToonTreintypeTekst();
  void spn_treinlengteChange();
  void ToonLengteTekst();
  void spn_snelpmChange();
  void chk_trekduwClick();
  void chk_geheledetectieClick();
  void but_lengtesaveClick();
  void but_lengteloadClick();
  void but_extravoorClick();
  void but_infoClick();
  void pag_diversChange(int Index);
  // Page "Functies".
  void BouwFuncties();
  void ToonFuncties();
  void lst_functiesClick();
  void ToonFunctieStatus();
  void BewaarFunctieDetail();
  void cmb_funcgedragChange();
  // Indrukken true for a press, false for a release.
  void ActiveerFunctie(bool Indrukken);
  // Page "Stuurstand".
  void VulStuurstandFuncties();
  void cmb_stuurstandChange();
  void chk_stuurandersomClick();
  void ZetStuurstandKeuze();
  void KoppelStuurstandFunctie(int Index);
  // Page "Tractie".
  void ToonTractie();
  void but_toontractieClick();
  void but_opheffentractieClick();
  void chk_elektrischClick();
  void chk_voorstelocClick();
  // Coupling by dragging the loco picture onto another driving window.
  void ima_plaatMouseDown();
  // The leader of a trailing unit, else the loco itself.
  static u_lok::TLokRij* GeefBaas(u_lok::TLokRij* Rij);
  // The loco of this window takes the dragged one (by loco id) into a
  // multiple traction.
  bool TractieDragOver(int32_t LokId) const;
  void TractieDragDrop(int32_t LokId);
  // The function entry of the selected list item; null when none.
  u_lok::TLokFunc* GekozenFunctie() const;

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
  // Counters.
  QLabel* lbl_kmtekst = nullptr;       // "Kilometers" / "Gereden uren"
  QLabel* lbl_kilometers = nullptr;
  QLabel* lbl_dagteller = nullptr;
  QToolButton* spb_dagteller = nullptr;
  QToolButton* spb_kilometerstand = nullptr;
  QDoubleSpinBox* spn_wijzigkm = nullptr;
  QMenu* pop_kilometers = nullptr;
  QAction* mb_wijzigkm = nullptr;
  QAction* mb_schoontijd = nullptr;
  QMenu* pop_dagteller = nullptr;
  QAction* mb_remweg = nullptr;
  QAction* mb_autorijtijd = nullptr;
  QMenu* pop_vorigeblokken = nullptr;
  QAction* mb_laatste5 = nullptr;
  QAction* mb_maximaal = nullptr;
  QAction* mb_schoonroute = nullptr;
  // Destination.
  QLabel* lbl_naarkop = nullptr;       // "Onderweg naar blok" / "Treinrouteblok"
  QLabel* lbl_dvhergl = nullptr;
  QMenu* pop_onderweg = nullptr;
  QAction* mb_schoonitem = nullptr;
  QAction* mb_zoekroute = nullptr;
  // Page "Rijgedrag".
  QWidget* tab_rijgedrag = nullptr;
  QRadioButton* rbt_variabel = nullptr;
  QRadioButton* rbt_vast = nullptr;
  QRadioButton* rbt_handmatig = nullptr;
  QStackedWidget* nbk_routes = nullptr;
  QListWidget* chk_dienstrgl = nullptr;
  QMenu* pop_drgldienst = nullptr;
  QAction* mb_onderhoudendrgl = nullptr;
  QAction* mb_verzameld = nullptr;
  QAction* mb_gedetailleerd = nullptr;
  QAction* mb_huidigblok = nullptr;
  QListWidget* chk_vdienst = nullptr;
  QMenu* pop_dvhedienst = nullptr;
  QAction* mb_onderhoudendvhe = nullptr;
  QLineEdit* edt_vdienstact = nullptr;
  QCheckBox* chk_stopnalaatste = nullptr;
  QToolButton* spb_stopvdienst = nullptr;
  QComboBox* cmb_handroute = nullptr;
  QPushButton* but_start = nullptr;
  QPlainTextEdit* mem_opdracht = nullptr;
  QLineEdit* edt_info = nullptr;
  QMenu* pop_treintype = nullptr;
  QAction* mb_onderhoudentype = nullptr;
  QAction* mb_onderhoudenbttt = nullptr;
  QSpinBox* spn_treinlengte = nullptr;
  QLabel* lbl_lengte = nullptr;
  QSpinBox* spn_snelpm = nullptr;
  QCheckBox* chk_trekduw = nullptr;
  QCheckBox* chk_geheledetectie = nullptr;
  // Page "Functies".
  QWidget* tab_functies = nullptr;
  QListWidget* lst_functies = nullptr;
  QLineEdit* edt_funcoms = nullptr;
  QComboBox* cmb_funcgedrag = nullptr;
  QCheckBox* chk_funcaan = nullptr;
  QPushButton* but_activeer = nullptr;
  QLabel* shp_func = nullptr;
  QLabel* ima_func = nullptr;
  // Page "Stuurstand".
  QWidget* tab_stuurstand = nullptr;
  QComboBox* cmb_stuurstand = nullptr;
  QCheckBox* chk_stuurandersom = nullptr;
  QListWidget* lst_funcstuurloc = nullptr;
  QListWidget* lst_funcstuur = nullptr;
  QMenu* pop_stuurstand = nullptr;
  QAction* mb_onderhoudenstuu = nullptr;
  // Page "Tractie".
  QWidget* tab_tractie = nullptr;
  QPlainTextEdit* mem_tractie = nullptr;
  QPushButton* but_toontractie = nullptr;
  QPushButton* but_opheffentractie = nullptr;
  QCheckBox* chk_elektrisch = nullptr;
  QCheckBox* chk_voorsteloc = nullptr;

  // ---- State of the further pages ----
  u_varfil::TFileHand* HuidigeHandregelaar = nullptr;  // what the choice last applied
  u_varfil::TFileStuu* HuidigeStuurstand = nullptr;
  std::string StuurstandLetters;     // the cab car's letters in list order
  std::vector<int32_t> RouteIds;     // ids of the variable-route items
  size_t AlgemeneRoutes = 0;         // the items the main window gave
  std::string RouteVlaggen;          // one flag character per given item
  int LaatsteActivering = -1;        // 1 pressed, 0 released, -1 none yet

  // The pictures of the window, drawn here.
  static QPixmap Plaatje(const std::string& Naam);

 protected:
  // Starts the drag of a block label; the default runs a QDrag with the
  // payload (tests record it instead, the drag loop is modal).
  virtual void StartSleep(QWidget* Bron, u_sleep::TSleep Sleep);
  // Starts the drag of the loco picture (the loco id); tests record it.
  virtual void StartTractieSleep(int32_t LokId);
  // Operates the uncoupler chosen in the live track diagram.
  virtual void BedienGekozenOntkoppelaar();
  // Brings the live track diagram to the front.
  virtual void ToonBaanoverzichtVoor();

  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void changeEvent(QEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void MaakBesturing();
  // A drag of a loco picture over the form or its picture; true when it was one.
  bool TractieSleepGebeurtenis(QEvent* e);
  void MaakPaginas();
  void LaadPaginaGegevens();
  // Hides or shows a page (tab) of pag_divers.
  void ToonPagina(QWidget* Pagina, bool Zichtbaar);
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

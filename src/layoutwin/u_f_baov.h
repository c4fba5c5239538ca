#pragma once
// The live track diagram: the window that holds every track element of the
// running layout (turnouts, signals, uncouplers, switches, turntables, buffer
// stops, platforms, arrows), the track lines, the occupancy-point markers,
// the hand points with their hand routes and the texts, spread over pages.
//
// It is built from the layout file each time a database is opened, as a step
// of the main window's model build; the main window's lists of turnouts,
// uncouplers and signal controls point into it. The window owns its element
// controls. This unit builds the diagram; repainting while running and the
// operator's actions are later work, so the window paints only its lines.
#include <QFrame>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ALabel.h"
#include "Wissels.h"
#include "u_baanoverzicht.h"
#include "u_f_child.h"
#include "u_bnvar.h"
#include "u_varfilbaan.h"
#include "u_sleep.h"
#include "u_varrdn_bezet.h"

class QTabBar;
class QMdiArea;
class QResizeEvent;
class QMenu;
class QMimeData;
class QAction;
class QContextMenuEvent;
class QMouseEvent;
namespace platform { class TBericht; }
namespace u_varrdn {
class TMdiModel;
class TBlok;
class TBezet;
class TBezetmelder;
class TOpstelSpoor;
class TWisselDec;
}  // namespace u_varrdn
namespace u_lok { class TLokRij; }
namespace u_varfil {
struct TFileTelf;
struct TFileAclo;
}  // namespace u_varfil

namespace u_f_baov {

// ---- Settings of the open database that building reads. The settings
// reader of the main window fills them; until it does they hold the
// defaults of a database without the keys.
extern bool SeinMar;            // the inverted-output flag of signals is inverted
extern uint16_t EcosOntkoppel;  // ECoS: the uncoupling time
extern uint16_t Wis2Stap;       // the energize time of the other elements
extern std::string EcosProtocol;  // ECoS: the accessory protocol
extern bool OptieZet2x;         // command-line option "/zet2x"
// "Selecteer automatisch default pagina": the start page comes back.
extern bool BaovDefPag;

// Opens the layout file for a read pass from its first line.
void OpenBaanVanAf();

// Index of a colour in u_varia::Kleuren by its key ("lv", "sib", ...).
platform::TColor Kleur(const char* Sleutel);

// ---- An occupancy-point marker: a small circle inside a block. Linked to
// its occupancy point, it is one of the point's items and shows its state.
class TInBlok : public QFrame, public u_varrdn::TBezetVolger {
 public:
  explicit TInBlok(QWidget* Ouder);
  TSoort GeefBezetSoort() const override { return TSoort::InBlok; }
  void BezetWijziging(u_varrdn::TBezet*, bool Waarde) override { SetBezet(Waarde); }

  int InblID = 0;
  int Pagina = 0;
  int MidLeft = 0, MidTop = 0;
  // Set when the occupancy points are linked: the detector number and point.
  int Bezetmeldpunt = 0;
  u_varrdn::TBezet* Punt = nullptr;

  bool Actief() const { return actief_; }
  bool Bezet() const { return bezet_; }
  int PagTab() const { return pagTab_; }
  bool Zichtbaar() const { return zichtbaar_; }
  platform::TColor ColorAkt() const { return colorAkt_; }
  platform::TColor ColorUit() const { return colorUit_; }
  platform::TColor BrushKleur() const { return brush_; }
  int Zijde() const { return zijde_; }

  void SetActief(bool Waarde);
  void SetBezet(bool Waarde);
  void SetZichtbaar(bool Waarde);
  void SetColorAkt(platform::TColor Waarde);
  void SetColorUit(platform::TColor Waarde);
  void SetPagTab(int Waarde);
  // Side from the colour profile; places the centre at (MidLeft, MidTop).
  void BepaalGrootte();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void Bereken();
  bool actief_ = false, bezet_ = false, zichtbaar_ = false;
  int pagTab_ = 0;
  int zijde_ = 0;
  platform::TColor colorAkt_ = 0, colorUit_ = 0, brush_ = 0;
};

// ---- A text of the diagram.
class TTekst : public ALabel::TALabel {
 public:
  explicit TTekst(QWidget* Ouder) : ALabel::TALabel(Ouder) {}
  int32_t BlokIDWaarde = -1;
  u_varrdn::TBlok* BlokID = nullptr;
  uint8_t BlokText = 0;
  uint8_t BlokColor = 0;
  int8_t TabNaar = -1;
  bool OpnTekenen = false;
  bool SpecInfo = false;
  int32_t OpstIDWaarde = -1;
  u_varrdn::TOpstelSpoor* OpstID = nullptr;
  int32_t TelfIDWaarde = -1;
  u_varfil::TFileTelf* TelfID = nullptr;
  int32_t AcloIDWaarde = -1;
  u_varfil::TFileAclo* AcloID = nullptr;
  uint8_t ToonTekstVan = 0;
  int Pagina = 0;
  int LaatsteWaarde = 2147483646;
  std::string LaatsteTekst;
  int SymboolBreedte = 0, SymboolHoogte = 0;
};

class THandWisselStr;

// ---- A hand point of the diagram.
class THandPuntExtra : public u_bnvar::THandPunt, public u_varrdn::TBezetVolger {
 public:
  explicit THandPuntExtra(QWidget* Ouder) : u_bnvar::THandPunt(Ouder) { setAcceptDrops(true); }
  THandPuntExtra* Partner = nullptr;
  u_varrdn::TBlok* Blok = nullptr;
  THandWisselStr* HandStraat = nullptr;
  bool PuntBezet = false;
  int64_t BezetTot = 0;

  // ==== Hand routes (u_f_baov_hand.cpp) ====
  // The pair waits until its route is free.
  bool Wachtend = false;
  // The pending request of a hand controller's route: its name, whether the
  // route at the start point is released first, and the sounds played when
  // the route is selected and when it is not free.
  std::string AanvraagNaam;
  bool AanvraagVrijgeven = false;
  std::string AanvraagGeluidGekozen;
  std::string AanvraagGeluidBezet;
  void WisAanvraag();
  // The occupancy point of the hand point reports (push button or detector).
  void ZetBezet(bool Bezet);
  TSoort GeefBezetSoort() const override { return TSoort::HandPunt; }
  void BezetWijziging(u_varrdn::TBezet*, bool Bezet) override { ZetBezet(Bezet); }

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  // ==== end hand routes ====
};

// ---- One element of a hand route with its position.
class THandWissel {
 public:
  Wissels::TWissel* Wissel = nullptr;
  Wissels::TSchakelaar* Schakelaar = nullptr;
  Wissels::TDraaischijf* Draaischijf = nullptr;
  uint16_t Stand = 0;
  uint8_t KruisingSpoor = 0;
};

// ---- A hand route between two hand points.
class THandWisselStr {
 public:
  struct TBlokkaart {
    u_varrdn::TBezetmelder* Module = nullptr;
    bool TweedeGroep = false;
  };
  struct TSeinRegel {
    std::string Punt;   // the occupancy-point number
    Wissels::TSein* Sein = nullptr;
  };

  THandPuntExtra* PuntA = nullptr;
  THandPuntExtra* PuntB = nullptr;
  uint8_t Variant = 0;
  std::vector<u_bnvar::TLijnen*> Lijnen;
  std::vector<std::unique_ptr<THandWissel>> Wissels;
  std::vector<u_varrdn::TBlok*> Blokken;
  std::unique_ptr<std::vector<TBlokkaart>> Blokkaarten;
  u_lok::TLokRij* Lok = nullptr;
  std::unique_ptr<std::vector<TSeinRegel>> SeinenAB, SeinenBA;
  bool RichtingAB = true, RichtingBA = true;
  uint8_t LokRichtingAB = 0, LokRichtingBA = 0;
  uint8_t Richting = 0;
  uint8_t LaatsteRichting = 0;

  // ==== Hand routes (u_f_baov_hand.cpp) ====
  // The block the locomotive stood in before the route took it off the
  // layout; it goes back there when the route is released.
  u_varrdn::TBlok* LokBlok = nullptr;
  // The direction the route was set in (1, 2), kept while it is set: the
  // block cards and the saved line need it after Richting went back to 0.
  uint8_t GezetteRichting = 0;
  // The route is set (its end points name it).
  bool IsGezet() const;
  // Every element is free for the locomotive (nil: none), ignoring what the
  // previous route (the one set at the start point) holds. A free route
  // with a locomotive takes it as its Lok.
  bool AllesVrij(u_lok::TLokRij* Loc, u_varrdn::TBlok* StartBlok, const THandWisselStr* VorigeStraat,
                 u_varrdn::TBlok* EindBlok);
  // Closes the open signals of LaatsteRichting: all (-1) or those whose
  // entry names that occupancy point. True when a signal was closed.
  bool ReleaseSein(int Bezetmeldpunt);
  // The signal list of a direction (1 A to B, 2 B to A); nil when none.
  std::vector<TSeinRegel>* SeinenVoor(uint8_t R) const { return R == 1 ? SeinenAB.get() : R == 2 ? SeinenBA.get() : nullptr; }
  // ==== end hand routes ====
};

class Tf_baov : public u_f_child::Tf_child, public u_baanoverzicht::TBaanoverzicht {
 public:
  // Model: the main window's model lists; nil takes u_varrdn::f_mdi.
  // Area: the main window's MDI area the diagram lives in as a child window
  // (nil: a window of its own, as in tests without a main window's area).
  explicit Tf_baov(u_varrdn::TMdiModel* Model = nullptr, QMdiArea* Area = nullptr);
  ~Tf_baov() override;

  // ---- Fields of the diagram ----
  QTabBar* tab_pagina = nullptr;
  int StartPagina = 0;   // the index of the start page (the tab set's Tag)
  std::vector<THandPuntExtra*> HandPuntenWachtend;
  u_bnvar::THandPunt* GemarkeerdHandPunt = nullptr;
  std::vector<TInBlok*> BezetMarkeringen;                      // owned (child widgets)
  std::vector<std::unique_ptr<u_bnvar::TLijnen>> LijnGroepen;  // owned
  std::vector<Wissels::TPijl*> Pijlen;                         // owned (child widgets)
  std::vector<TTekst*> GekoppeldeTeksten;
  std::vector<TTekst*> Teksten;                                // owned (child widgets)
  std::vector<THandPuntExtra*> HandPunten;                     // owned (child widgets)
  std::vector<std::unique_ptr<THandWisselStr>> HandStraten;    // ordered by variant
  std::vector<THandPuntExtra*> BezetteHandPunten;
  std::vector<std::pair<std::string, u_lok::TLokRij*>> LokMarkeringen;
  std::vector<Wissels::TBezetPaar> Overlopen;                  // crossover entries
  std::vector<std::string> PaginaNamen;
  std::string WisselInvoer;
  int64_t WisselInvoerTot = 0;
  std::string LokInvoer;
  int64_t LokInvoerTot = 0;
  Wissels::TOntkoppel* GekozenOntkoppelrail = nullptr;
  bool TeTekenen = false;
  bool TekenenAan = true;
  bool HeeftInfoTekst = false;
  bool HeeftOnzichtbaar = false;
  int64_t VolgendeTekstTijd = 0;
  bool BlokkadeVensterOpen = false;
  int DubbelSeinAdresWaarde = 0;
  int DubbelVerkeerslichtBlokWaarde = 0;
  // The extent of the layout found while building.
  int Breedte = 0, Hoogte = 0;
  // The client size the window asked for after building.
  int ClientBreedte = 0, ClientHoogte = 0;

  // ---- TBaanoverzicht ----
  QWidget* Venster() override { return this; }
  void LeesPaginas() override;
  void BouwBaanoverzicht() override;
  void BijwerkenObjectFunctieDec() override;
  void LeesHandStraatRegel(const u_varfilbaan::TFileWstr& Record) override;
  void LeesHandStraatBlokken() override;
  void ToonStartPagina() override;
  void KoppelTeksten() override;
  void StopTekenen() override { TekenenAan = false; }
  u_bnvar::TLijnen* ZoekLijnen(int Nummer) override;
  u_bnvar::THandPunt* ZoekHandPunt(int Nummer) override;
  TInBlok* ZoekInBlok(int Nummer) override;
  // Turntables, switches and arrows are found by element id.
  Wissels::TDraaischijf* ZoekDraaischijf(int Nummer) override;
  Wissels::TSchakelaar* ZoekSchakelaar(int Nummer) override;
  Wissels::TPijl* ZoekPijl(int Nummer) override;
  void KoppelInBlok(TInBlok* Marker, int Bezetmeldpunt) override;
  const std::vector<Wissels::TWisselPre*>& Elementen() const override { return elementen_; }
  int DubbelSeinAdres() const override { return DubbelSeinAdresWaarde; }
  int DubbelVerkeerslichtBlok() const override { return DubbelVerkeerslichtBlokWaarde; }

  // ---- Further services ----
  // Comma list of the marker numbers of a detector number ("" for 0).
  std::string GeefInBlokNummers(int Detector) const override;
  // A crossover entry names this turnout as turnout A with its decoder kind.
  bool HeeftOverloop(const Wissels::TWissel* Wissel) const;
  // Every turnout, signal, turntable and switch gets the switching queue.
  void ZetInBedrijf(::TWisselOpdrachtRij* Rij) override;
  void BedienGekozenOntkoppelaar() override { StuurGekozenOntkoppelrail(); }
  // The hand route with these points and variant; nil when none.
  THandWisselStr* ZoekHandStraat(int PuntA, int PuntB, int Variant) const;
  // The switch with this number driven by this decoder; nil when none.
  Wissels::TSchakelaar* ZoekSchakelaarOpDecoder(int SchakelNr, const u_varrdn::TWisselDec* Decoder) const;
  // The turnout with this element id; nil when none.
  Wissels::TWissel* ZoekWisselOpId(int Id) const;

  // ==== Operator actions (u_f_baov_acties.cpp) ====
  // The block menu (the block panels' popup) and its items; the menu acts
  // on the block it was opened on, found again by id at every click, so a
  // block freed or rebuilt in between is never touched.
  struct TBlokMenuItems {
    QAction* InfoBlok = nullptr;            // "Info blok"
    QAction* InfoBezetmeldpunten = nullptr;  // "Info bezetmeldpunten"
    QAction* Handmatig = nullptr;           // "Handmatig geblokkeerd"
    QAction* AlleBlokkades = nullptr;       // "Alle blokkade(s)"
    QAction* Blokcontrole = nullptr;        // "Blokcontrole tijdelijk uitschakelen"
    QAction* ToonLok = nullptr;             // "Toon locomotief"
    QAction* ToonLokNieuw = nullptr;        // "Toon locomotief (nieuw rijwindow)"
    QAction* ToonDraaischijf = nullptr;     // "Toon draaischijf"
    QAction* StopOpheffen = nullptr;        // "Stop opheffen (ook handmatige)"
    QAction* StartHandelingen = nullptr;    // "Start handelingen" (the submenu)
    QAction* Automatisch = nullptr;         // "Automatisch rijden"
    QAction* LichtAan = nullptr;            // "Licht aan"
    QAction* KeerLok = nullptr;             // "Keer locomotief"
    QAction* OpheffenFout = nullptr;        // "Opheffen foutstatus"
    QAction* OpheffenClaims = nullptr;      // "Opheffen claim(s)"
    QAction* OpheffenNetwerk = nullptr;     // "Opheffen netwerk fout"
    QAction* Aanvulling = nullptr;          // "Aanvulling blokgegevens"
    QAction* AanvullingDoor = nullptr;      // "Aanvulling blokgegevens (doorrijden)"
    QAction* Bloktype = nullptr;            // "Bloktype"
    QAction* Blokgroep = nullptr;           // "Blokgroep"
    QAction* SpoorStation = nullptr;        // "Spoor station"
    QAction* TreintypeBloktype = nullptr;   // "Gegevens treintype / bloktype"
    QAction* Remgegevens = nullptr;         // "Verwijder remgegevens"
    QAction* RemgegevensLok = nullptr;      // "Verwijder remgegevens (locomotief/blok)"
  };
  QMenu* pop_blokken = nullptr;
  TBlokMenuItems BlokItems;
  int32_t MenuBlokId = 0;                   // the block the menu was opened on (0: none)
  // Opens the block menu at a screen position (the panels call this).
  void ToonBlokMenu(u_varrdn::TBlok* Blok, QPoint Waar);
  // Checks the block's reservation and sets the item states; false when the
  // menu must not open (a wrongly reserved block was released).
  bool pop_blokkenPopup(u_varrdn::TBlok* Blok);
  // The block the menu acts on, when it still exists; nil otherwise.
  u_varrdn::TBlok* MenuBlok() const;
  // The text of "Info blok".
  std::string GeefBlokInfo(u_varrdn::TBlok* Blok) const;
  // Learned braking data of the menu's block: Modus 'B' the block, 'L' the
  // locomotive in it.
  void VerwijderRemgegevens(char Modus);

  // The keyboard: Key is a Windows virtual-key code (the key events of the
  // window are translated to it), Shift the keys held.
  void FormKeyDown(uint16_t& Key, platform::TShiftState Shift);
  // Windows virtual-key code of a key event (0: none).
  static uint16_t VirtueleToets(int QtKey, Qt::KeyboardModifiers Modifiers);
  // A typed turnout number or loco address as a 16-bit address; false when
  // it is empty, holds other characters or lies above 65535.
  static bool LeesInvoerAdres(const std::string& Tekst, uint16_t& Adres);

  // Mouse actions on the window's controls (the window filters their events).
  void OntkoppelMuisNeer(Wissels::TOntkoppel* Ontkoppel, platform::TMouseButton Knop, platform::TShiftState Shift);
  void InBlokMuisNeer(TInBlok* Marker, platform::TShiftState Shift);
  void TekstDubbelKlik(TTekst* Tekst, platform::TShiftState Shift);
  // The popups of signals and uncouplers.
  QMenu* pop_dec63 = nullptr;
  void ZetDec63Popups();
  void OnPopDec63Click(Wissels::TSein* Sein, int Item);
  void pop_vrijsein_defClick(Wissels::TSein* Sein);
  // The operator switched off the occupied state of a turnout or turntable
  // (message 0x404 with its element id).
  void VerwerkVrijgegevenElement(int ElementId);
  // An element of the diagram begins a drag (Shift with the left button):
  // turnouts, switches, signals and uncouplers carry their element id to
  // the windows that take them; other kinds are not dragged.
  void ElementSlepen(Wissels::TWisselPre* Element);

 protected:
  // Runs the drag from a control of the diagram (Qt's own drag loop).
  virtual void StartSleep(QWidget* Bron, u_sleep::TSleep Sleep);
  // ---- Services the actions call; each has a safe default ----
  // A warning beep for a refused typed entry.
  virtual void Piep();
  // A question to the operator (the answer as platform::Antwoord).
  virtual int Vraag(const std::string& Tekst, unsigned Knoppen, int HelpContext);
  // The driving window of a locomotive (Nieuw: a new window).
  virtual void ToonRijwindow(u_lok::TLokRij* Lok, bool Nieuw);
  // The blockade dialog of a block, shown modally.
  // Windows the block menu and the texts open: 'D' turntable, 'A' block
  // supplementary data (Id2 1: its running-on page), 'T' block type, 'G'
  // block group, 'S' station track, 'B' train type x block type (Id the
  // block type, Id2 the train type), 'C' counters, 'V' priorities.
  virtual void ToonVenster(char Soort, int32_t Id, int32_t Id2);
  // A table window is editing: 'A' block supplementary data, 'T' block types.
  virtual bool IsVensterInBewerking(char Soort);
  // The block control record is switched off for the time being.
  virtual bool IsBlokcontroleUit(const u_varrdn::TBlok* Blok);
  virtual void ZetBlokcontroleUit(u_varrdn::TBlok* Blok, bool Uit);
  // The block's stop time runs.
  virtual bool IsStoptijdActief(u_varrdn::TBlok* Blok);
  // The main window clears the network error of a locomotive.
  virtual void OpheffenNetwerkFout(u_lok::TLokRij* Lok);
  // A text click passed on to its block.
  virtual void BlokMuisNeer(u_varrdn::TBlok* Blok, platform::TShiftState Shift);
  // The braking records ('A', 'B', 'Z', 'V' as the main window takes them).
  virtual void WisRemgegevens(char Modus, int LokId, int BlokId);
  // The rights of the network: the locomotives and the layout.
  virtual bool IsNetwerkLokOk();
  virtual bool IsNetwerkBaanOk();

  void keyPressEvent(QKeyEvent* e) override;
  void childEvent(QChildEvent* e) override;
  bool eventFilter(QObject* Object, QEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;

 private:
  void MaakBlokMenu();
  void BlokMenuKlik(QAction* Item);
  void ZetMenuItems(u_varrdn::TBlok* Blok);
  void Herteken(u_varrdn::TBlok* Blok);
  void WisselInvoerKlaar();
  void LokInvoerKlaar();
  bool StuurGetypteWissel(Wissels::TWissel* Wissel, bool Tweede);
  void KiesOntkoppelrail(Wissels::TOntkoppel* Ontkoppel);
  void StuurGekozenOntkoppelrail();
  void StartSlepen(QWidget* Bron, int32_t Id);
  Wissels::TSein* ZoekSeinOpId(int32_t Id) const;
  QPoint ontkoppelDrukPunt_;
  int32_t ontkoppelGedrukt_ = 0;               // uncoupler pressed, a drag may follow
  int32_t menuSein_ = 0;                       // the signal of the open signal popup
  int32_t menuOntkoppel_ = 0;                  // the uncoupler of the open pop_handreg

 public:
  // ==== end operator actions ====
  // ==== Refresh (u_f_baov_ververs.cpp) ====
  int HuidigePagina() const override;
  // A block repainted its state (the model's "block changed"): marks the
  // diagram for repainting; with communication off and no maintenance
  // window open it repaints at once, else the next cycle does.
  void MeldWijziging(u_varrdn::TBlok* Blok) override;
  // Repaints every element shown on the page when something changed (texts
  // with a background last) and refreshes the computed texts at most every
  // 50 ms of cycle time.
  void TekenGewijzigd() override;
  // Shows page Pagina on every element; -1 the page of the current tab.
  void WisselNaarPagina(int Pagina) override;
  // Selects a tab; the tab change shows its page.
  void KiesPagina(int Index);
  // A drag of a block, a hand point, a driving window's label or an overview
  // row held over the tab set at Waar (tab-set coordinates) selects the tab
  // under it; false for anything else.
  bool SleepOverTabs(const QMimeData* Data, QPoint Waar);
  // Gives the computed texts their values.
  void VerversTeksten();
  // The markers of a locomotive: the old ones off, the named ones on.
  void ToonLokMarkeringen(u_lok::TLokRij* Lok, const std::string& Markeringen) override;
  // The marker list stored for a locomotive ("" when none).
  std::string GeefLokMarkeringen(const u_lok::TLokRij* Lok) const;
  void ZetWeergave(bool AToonNummers) override;
  void ResetWeergave() override;

  // The window's own popup menu and its items.
  QMenu* pop_baov = nullptr;
  struct TPopBaovItems {
    QAction* ToonNummers = nullptr;       // "Toon sein- en wisselnummers"
    QAction* ToonTabNummers = nullptr;    // "Toon nummer  bij tabbladen"
    QAction* ToonLokNummer = nullptr;     // "Toon locomotiefnummer in bezet blok"
    QAction* ToonVolgorde = nullptr;      // "Toon volgorde in tekstabel altijd"
    QAction* DefaultPagina = nullptr;     // "Selecteer automatisch default pagina"
    QAction* Scheiding = nullptr;
    QAction* Logboek = nullptr;           // "Logboek (algemeen)"
    QAction* ToonInfo = nullptr;          // "Toon informatie tekst"
    QAction* ToonOnzichtbaar = nullptr;   // "Toon onzichtbare items"
  } PopBaov;
  // Sets the items' states and visibility as the menu opens.
  void pop_baovPopup();
  // The handler of every item of pop_baov.
  void pop_baovKlik(QAction* Item);

 protected:
  // The window messages of the element controls and the blink tick.
  bool event(QEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  // The tab set lies along the bottom edge over the whole width.
  void resizeEvent(QResizeEvent* e) override;
 public:
  // The client size building asked for (the frame of the child window is
  // fitted around it); nothing before building.
  QSize sizeHint() const override;
  // The tab set's place after a change of size.
  void PlaatsTabs();

 protected:
  // ---- Block groups: the groups of the model have no run-time objects
  // yet; a text linked to one stays empty until they do.
  virtual u_varrdn::TOpstelSpoor* ZoekBlokgroep(int32_t Id);
  // Remaining waiting time in seconds; 2147483647 when none runs.
  virtual int32_t BlokgroepWachttijd(u_varrdn::TOpstelSpoor* Groep);
  // The group's departure-delay kind (0 general, 1 least distance, 2 least time).
  virtual int BlokgroepVertraagSoort(u_varrdn::TOpstelSpoor* Groep);
  // The group's first (Welke 1) or second (2) locomotive text.
  virtual std::string BlokgroepLokTekst(u_varrdn::TOpstelSpoor* Groep, int Welke);
  // The group's order text for a locomotive; its show-order option.
  virtual std::string BlokgroepVolgorde(u_varrdn::TOpstelSpoor* Groep, u_lok::TLokRij* Lok);
  virtual bool BlokgroepToontVolgorde(u_varrdn::TOpstelSpoor* Groep);
  // The block's dynamic-length / occupancy text (the block display's).
  virtual std::string BlokVrijeLengteTekst(u_varrdn::TBlok* Blok);
  // A turnout or turntable whose occupied state the operator switched off:
  // the reserved route that holds it is released (operator actions).
  virtual void ElementVrijgegeven(int32_t Id);
  // The locomotive counts as running; its last reserved block.
  virtual bool IsLokRijdend(u_lok::TLokRij* Lok);
  virtual u_varrdn::TBlok* LaatsteGereserveerdBlok(u_lok::TLokRij* Lok);
  // Every block shown on a page; -1 hides every block panel. The blocks
  // show themselves through their panels; without them nothing happens.
  virtual void ToonBlokkenOpPagina(int Pagina);
  // The hand points back to their free look (reset of the run state).
  virtual void GeefHandPuntenVrij();
  // The blocks re-apply the locomotive-number setting and repaint.
  virtual void HerstelBlokWeergave();

 private:
  // Creates pop_baov and connects the tab change (called once by the constructor).
  void MaakVerversing();
  // The value of one computed text.
  void VerversTekst(TTekst* t);
  void VerversBlokTekst(TTekst* t);
  void VerversGroepTekst(TTekst* t);
  void SchrijfInstelling(const char* Sleutel, bool Waarde);
  bool BehandelBericht(platform::TBericht* b);
  bool wisselBezig_ = false;

 public:
  // ==== end refresh ====
  // ==== Hand routes (u_f_baov_hand.cpp) ====
  // A block card with its group flag, collected for DINAMO chaining.
  using TKaartKeten = std::vector<std::pair<int, bool>>;
  // What a deferred release leaves to its caller: the elements still to be
  // released, the end blocks of the released routes and their locomotive.
  struct TUitgesteld {
    std::vector<THandWissel> Wissels;
    std::vector<u_bnvar::TLijnen*> Lijnen;
    std::vector<u_varrdn::TBlok*> Blokken;
    std::vector<u_varrdn::TBezetmelder*> Blokkaarten;
    std::vector<u_varrdn::TBlok*> EindBlokken;
    u_lok::TLokRij* Lok = nullptr;
    u_varrdn::TBlok* LokBlok = nullptr;
  // The direction the route was set in (1, 2), kept while it is set: the
  // block cards and the saved line need it after Richting went back to 0.
  uint8_t GezetteRichting = 0;
  // The route is set (its end points name it).
  bool IsGezet() const;
    bool Vrijgegeven = false;
  };
  // Selects the route from Van to Naar; false when it is not set now.
  bool KiesHandStraat(THandPuntExtra* Van, THandPuntExtra* Naar, bool Automatisch);
  // The first route (in variant order) from Van to Naar in that direction,
  // free when TestVrij asks it.
  THandWisselStr* ZoekVrijeHandStraat(THandPuntExtra* Van, THandPuntExtra* Naar, bool TestVrij);
  // Sets a route from Van to Naar (the routes set at both points go first).
  bool ActiveerHandStraat(THandWisselStr* Straat, THandPuntExtra* Van, bool Seinen, THandPuntExtra* Naar);
  // Sets (Zet) or releases the elements of a route; see the .cpp.
  void ZetHandStraat(bool Zet, THandWisselStr* Straat, u_lok::TLokRij*& Lok, bool AlleenBlokkaarten, bool Seinen,
                     TKaartKeten* Keten, std::vector<u_varrdn::TBlok*>* EindBlokken,
                     std::vector<Wissels::TWissel*>* Vrijgegeven, TUitgesteld* Uitgesteld);
  // Releases the route at Punt (puts its locomotive back), or cancels the
  // waiting pair of Punt and Ander.
  void VrijgevenHandStraat(THandPuntExtra* Punt, THandPuntExtra* Ander, bool Menu);
  // Releases a route without any dialog.
  void VrijgevenHandStraatStil(THandWisselStr* Straat);
  // Once per control cycle: waiting pairs whose route came free are set.
  void VerwerkWachtendeHandStraten() override;
  bool HeeftWachtendeHandStraten() const override { return !HandPuntenWachtend.empty(); }
  void WisWachtendeHandStraten() override;
  // The occupancy point of a hand point changed (push buttons).
  void VerwerkHandPuntBezet(THandPuntExtra* Punt, bool Bezet);
  // Start of a run: the block cards of every set route are set again.
  void HerhaalHandStraten() override;
  // DINAMO: chains consecutive block cards of the list.
  void StuurBlokkaartRichtingen(const TKaartKeten& Lijst);
  // Closes the signals that a train passing the occupancy point ends (-1:
  // every open signal of every route). True when one was closed.
  bool ReleaseSein(int Bezetmeldpunt);
  // Every set route as one BSAV line. Only Vrijgeven (the model is closed)
  // also releases them, collecting the released turnouts; a save for a
  // back-up leaves them set.
  void BewaarHandStraten(std::vector<Wissels::TWissel*>* Vrijgegeven, bool Vrijgeven) override;
  // A BSAV line with block id 0: the route is set again without signals.
  void HerstelHandStraat(const u_varfilbaan::TFileBsav& Record) override;
  // The model is closed or torn down: every set route is released and no
  // pair waits any more.
  void VrijgevenAlleHandStraten() override;
  // A hand point's block; the occupancy point whose reports work the point.
  void ZetHandPuntBlok(u_bnvar::THandPunt* Punt, u_varrdn::TBlok* Blok) override;
  void KoppelHandPunt(u_bnvar::THandPunt* Punt, u_varrdn::TBezet* Bezet) override;
  THandWisselStr* ZoekHandStraatVanLok(u_lok::TLokRij* Lok) const;
  // ==== Hand routes a hand-driven locomotive walks (u_f_baov_handroute.cpp) ====
  THandPuntExtra* AlsHandPuntExtra(u_bnvar::THandPunt* Punt) override;
  bool IsHandPuntBezet(THandPuntExtra* Punt) override;
  void ZetHandPuntRoute(THandPuntExtra* Punt, u_varfil::TFileHatr* Route) override;
  void KiesHandmatigeRoute(THandPuntExtra* Van, THandPuntExtra* Naar, bool Automatisch) override;
  bool GeefHandStraatVanLokVrij(u_lok::TLokRij* Lok) override;
  // ==== end hand routes a hand-driven locomotive walks ====
  // ==== A block's mirrored network signal (u_f_baov_blokseinbeeld.cpp) ====
  QWidget* MaakBlokSeinBeeld(u_varrdn::TBlok* Blok, int Soort) override;
  // ==== end a block's mirrored network signal ====
  void MarkeerHandPunt(int Nummer);
  bool BestaatHandStraat(int A, int B);
  // The locomotive is an active run record.
  bool IsActieveLok(const u_lok::TLokRij* Lok) const;
  // The popup of a hand point and its items.
  QMenu* pop_handstraat = nullptr;
  QAction* mi_hwVrijgeven = nullptr;
  QAction* mi_hwSein = nullptr;
  QAction* mi_hwLok = nullptr;
  QAction* mi_hwLokNieuw = nullptr;
  THandPuntExtra* PopupHandPunt = nullptr;
  void MaakHandStraatPopup();
  void pop_handstraatPopup(THandPuntExtra* Punt);
  void pop_vrijestraatClick();
  void pop_handseinClick();
  void pop_handlocClick(bool NieuwVenster);
  // Drag and drop between hand points.
  void BeginHandPuntSlepen(THandPuntExtra* Punt);
  bool AccepteertHandPunt(THandPuntExtra* Doel, int BronNummer);
  void HandPuntNeergezet(THandPuntExtra* Doel, int BronNummer);

 protected:
  // Hooks of neighbours. The blockade dialog's page "HandStraat": the block
  // the locomotive of a released route goes into (nil: none). Not shown,
  // the dialog answers its preselection.
  virtual u_varrdn::TBlok* KiesBlokNaHandStraat(u_lok::TLokRij* Lok, const std::vector<u_varrdn::TBlok*>& Blokken,
                                                u_varrdn::TBlok* Voorkeur, bool Tonen);
  // DINAMO: links two block cards on the command station.
  virtual void KoppelBlokkaarten(int KaartA, int KaartB, bool RichtingWissel);
  // DINAMO: the locomotive's functions are marked for sending.
  virtual void MarkeerLocFuncties(u_lok::TLokRij* Lok);
  // A plain beep, or an information beep.
  virtual void Piep(bool Informatie);
  // ==== end hand routes ====
  // ==== Building: restore, colours, energize (u_f_baov.cpp) ====
 public:
  // A saved run-state line: "D" gives the turntable with the line's element
  // id its chosen track and target position, "C" switches the switch with
  // that id on; other kinds are not the diagram's.
  void HerstelStanden(const u_varfilbaan::TFileWsav& Record);
  // Applies the colour profile again to the buffer stops, hand points,
  // markers, turntables and arrows of Form (nil: this window).
  void ZetKleuren(QWidget* Form = nullptr);
  // Uncouplers get the default uncoupling time (ECoS only, else 0); every
  // other driven element the two-step start-up setting.
  void ZetBekrachtiging();
  // Every signal remembers (true) or gets back (false) its aspect.
  void ZetSeinTest(bool Onthouden);
  // The hardware test window's signal test mode: on entry every signal
  // remembers its aspect, on leaving it gets it back.
  void ZetSeinenInTeststand(bool Aan) { ZetSeinTest(Aan); }
  // The blockade dialog of a block, with BlokkadeVensterOpen set while it
  // runs; true when OK stored. A reload during the dialog may free this
  // window: the flag is then not touched again.
  virtual bool ToonBlokkadeVenster(u_varrdn::TBlok* Blok);

 private:
  // The point is still one of the model's occupancy points.
  bool HoudtPunt(const u_varrdn::TBezet* Punt) const;

 protected:
  // The default place "8,437" when none is stored.
  void FormShow() override;
  // Closing only minimises the window; it lives as long as the program.
  void FormClose(u_f_child::TSluitActie& Actie) override;
  // After a resize a frame beyond the top or left edge comes back to 0.
  void FormResize() override;
  // ==== end building ====

 protected:
  // ---- Hooks of neighbours that do not exist yet ----
  // Every special action that names a switch output (decoder kind 0 or
  // more) is linked to the switch with that number and decoder kind: its
  // commands then go to the switch directly.
  virtual void KoppelActieSchakelaars();
  // The decoder kind of a block's block-card output. The block keeps no kind
  // of its own; the database's default kind stands for it.
  virtual uint8_t BlokDecoderSoort(const u_varrdn::TBlok* Blok) const;
  // A block-card module by its number (hand-route block cards).
  virtual u_varrdn::TBezetmelder* ZoekBlokkaart(int Nummer) const;
  // The main window prepares the turntable control window (Marklin type).
  virtual void MaakDraaischijfVenster(Wissels::TDraaischijf* Draaischijf);

  void paintEvent(QPaintEvent*) override;

 private:
  void MaakElement(const u_varfilbaan::TFileWiss& r);
  Wissels::TWissel* MaakWissel(const u_varfilbaan::TFileWiss& r);
  Wissels::TDraaischijf* MaakDraaischijf(const u_varfilbaan::TFileWiss& r);
  Wissels::TOntkoppel* MaakOntkoppel(const u_varfilbaan::TFileWiss& r);
  Wissels::TSchakelaar* MaakSchakelaar(const u_varfilbaan::TFileWiss& r);
  Wissels::TStootBlok* MaakStootBlok(const u_varfilbaan::TFileWiss& r, const std::string& Soort);
  Wissels::TPerron* MaakPerron(const u_varfilbaan::TFileWiss& r);
  Wissels::TPijl* MaakPijl(const u_varfilbaan::TFileWiss& r);
  Wissels::TSein* MaakSein(const u_varfilbaan::TFileWiss& r);
  void MaakTekst(const u_varfilbaan::TFileBaan& r);
  void KoppelSeinen();
  void Groei(int64_t Rechts, int64_t Onder);
  template <class T>
  T* ZoekOpId(int Id) const;
  // Links one number of an element; reports it when no decoder holds it.
  u_varrdn::TWisselDec* ZoekDecoder(int Nummer, uint8_t Soort, bool Breed) const;
  void MeldOntbrekendeDecoder(uint8_t Soort, bool IsBlok, const std::string& Element);

  // The places a reported block shows itself (panel, line sets, arrows,
  // texts) since the last repaint; a report without a block asks for every
  // control shown.
  void NoteerBlokPlekken(const u_varrdn::TBlok& Blok);
  std::vector<QRect> blokPlekken_;
  bool allesTekenen_ = false;

  u_varrdn::TMdiModel* model_;
  std::vector<Wissels::TWisselPre*> elementen_;   // owned (child widgets)
  std::vector<std::string> aangebodenSoorten_;
  int aantalMeldingen_ = 0;
};

// Hands the main window the factory that makes this window.
void RegistreerBaanoverzicht();

// The area of the window that a line set covers when drawn, with its widest
// pen; empty with fewer than two points.
QRect LijnGebied(const u_bnvar::TLijnen& Lijn);

}  // namespace u_f_baov

#pragma once
// Track elements of the layout pages: the common bases TWisselPre (every
// element) and TWisselBasis (elements that drive accessory-decoder outputs),
// the turnout TWissel, the uncoupler TOntkoppel, the buffer stop TStootBlok,
// the switch TSchakelaar, the platform TPerron and the arrow TPijl.
//
// Each element is a small widget that paints itself. Its state and its
// commands are plain members and methods, so they can be driven without any
// painting; the paint routines only read that state.
//
// An element never knows the class of its owner window: it talks to its
// parent widget with the window messages below (platform::SendMessage /
// PostMessage, element id in wParam). At run time (Opdrachtenrij set by
// ZetInBedrijf) it appends switching commands to the switching queue that the
// owner hands it.
//
// For further element classes (signals, turntables): derive from TWisselBasis,
// return the kind from GeefSoort, implement VoerMuisActieUit, ZetTypeString,
// VerwerkTerugmelding, StuurStandOpnieuw and Teken, and override where the
// kind needs it:
//   StandaardExtra           the extra of a new placement (a signal: its position character)
//   TypeVerschilt, VerwerkSlepenOver, VerwerkNeerzetten   dragging one element onto a like one
//   MaakEigenschappenDialoog the property dialog of "Eigenschappen"
//   VerbergStatusItem, KiesDraaischijfSpoor   the state item of a turntable's popup
//   SeinZonderSpecialeSoort, ElementInOpdracht, GeefPuls   fields of the queued records
//   GeefBekrachtigingsTijd, ZetBekrachtigingsTijd, ZetProtocol, IsBeschikbaarVoor
#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kleur.h"
#include "muis.h"
#include "wisselopdracht.h"
#include "wm.h"

class QMenu;
class QAction;
class QTabBar;
class QDialog;
class QPainter;
namespace u_lok { class TLokRij; }   // run record of a locomotive (train running engine)

namespace Wissels {

using platform::TColor;
using platform::TMouseButton;
using platform::TShiftState;

// ---- Messages between an element and its owner window ----
constexpr int WM_ElementVerplaatst = platform::WM_USER + 0;
constexpr int WM_WisselVerwijderd = platform::WM_USER + 1;
constexpr int WM_WisselGekozen = platform::WM_USER + 2;
constexpr int WM_OntkoppelGekozen = platform::WM_USER + 3;
constexpr int WM_ElementVrijgegeven = platform::WM_USER + 4;
constexpr int WM_SchakelaarGekozen = platform::WM_USER + 6;   // also known as WM_SchakelaarGeklikt
constexpr int WM_SchakelaarGeklikt = WM_SchakelaarGekozen;
constexpr int WM_ZichtbaarGroep = platform::WM_USER + 7;
constexpr int WM_ElementEigenschappen = platform::WM_USER + 8;
constexpr int WM_DraaischijfMelding = platform::WM_USER + 10;
constexpr int WM_LogischeActie = platform::WM_USER + 11;
constexpr int WM_PijlDubbelklik = platform::WM_USER + 12;
constexpr int WM_NetwerkWisselStand = platform::WM_USER + 13;
constexpr int WM_NetwerkVrij = platform::WM_USER + 14;
constexpr int WM_NetwerkVrijWachtend = platform::WM_USER + 15;
constexpr int WM_NetwerkBezet = platform::WM_USER + 16;
constexpr int WM_ElementLogboek = platform::WM_USER + 17;
constexpr int WM_ElementKopieer = platform::WM_USER + 18;
// Blink messages of the main window's 250 ms timer ($800, $801, $802).
constexpr int WM_Knipper = platform::WM_USER + 0x400;
constexpr int WM_KnipperZichtbaar = platform::WM_USER + 0x401;
constexpr int WM_KnipperStop = platform::WM_USER + 0x402;

// ---- Enumerations ----
enum TWisselType : uint8_t { wtGeen, wtNormaal, wtDrieweg, wtKruising };
enum TWisselStand : uint8_t {
  wsRechtdoor, wsAfbuigend, wsDrieweg, wsKrRecht1, wsKrRecht2, wsKrAfb1, wsKrAfb2, wsKnipper, wsPuls
};
using TWisselLijnDikte = uint8_t;   // 2..4
enum TStootBlokRichting : uint8_t { sbrUnknown, sbrHorizontaal, sbrVerticaal, sbrLBRO, sbrRBLO };

// The kind of an element, for the few places where the base behaves per kind.
enum class TElementSoort { Wissel, Sein, Ontkoppel, Schakelaar, Draaischijf, StootBlok, Perron, Pijl };

// ---- Unit routines ----
int Teken(int n);                          // -1, 0 or 1
std::string TekenUitgangNummer(int n);     // n (16 bit) as exactly four digits
// Rounding to the nearest integer, halves to even.
int Rond(double x);

class TWisselBasis;
class TWissel;

// ======================================================================
// TWisselPre: what every element shares.
// ======================================================================
class TWisselPre : public QWidget {
 public:
  explicit TWisselPre(QWidget* parent = nullptr);
  ~TWisselPre() override;

  virtual TElementSoort GeefSoort() const = 0;

  // -- fields --
  bool Bezet = false;
  bool Defect = false;
  bool FoutAangesloten2 = false;
  bool FoutAangesloten = false;
  bool Verplaatsbaar = false;
  bool OpRaster = false;
  TWisselOpdrachtRij* Opdrachtenrij = nullptr;   // set at run time only
  bool OntwerpModus = false;
  bool Voorbeeld = false;
  bool SetLid = false;
  int16_t Pagina = -1;
  bool Geselecteerd = false;
  int32_t SleepX = 0, SleepY = 0;
  bool ForceerPlaatsing = false;
  QTabBar* Paginas = nullptr;
  bool Getoond = true;
  bool Knippert = false;
  int32_t Id = 0;
  bool OnZichtbaar = false;
  bool ToonOnZichtbaar = false;
  int32_t Versie = 0;
  // Free number for the owner (the dialogs mark their sample kinds with it).
  int Tag = 0;
  // Four entries per page: "P"+page, left, top, extra.
  std::vector<std::string> Plaatsingen;
  // Published: the hint is shown (ParentShowHint true at creation).
  bool ShowHint = false;
  bool ParentShowHint = true;
  std::string Hint;
  // An owner may replace the element's own mouse-press handling.
  std::function<void(TWisselPre*, TMouseButton, TShiftState, int, int)> OnMouseDown;

  bool IsRunTime() const { return Opdrachtenrij != nullptr; }
  const std::string& GeefTypeString() const { return TypeString; }

  // -- virtual slots --
  virtual void VoerMuisActieUit(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y,
                                QPoint CursorPos) = 0;
  virtual void ZetTypeString(const std::string& Tekst) = 0;
  virtual void KeerBezetOm() {}
  virtual void KeerDefectOm() {}
  virtual void ZetPlaatsing(int16_t Page, int Left, int Top, const std::string& Extra, bool Verwijder,
                            bool Tonen);

  // -- placements and pages --
  bool WijzigPlaatsing(int16_t Page, int Left, int Top, const std::string& Extra, bool Verwijder,
                       bool Tonen);
  void ToonOpPagina(int16_t Page);
  bool IsOpPagina(int16_t Page) const;
  bool IsOpMeerPaginas() const { return Plaatsingen.size() > 4; }
  void ZetPlaatsingTekst(const std::string& Tekst);
  std::string GeefPlaatsingTekst() const;
  void HernummerPaginas(uint8_t Van, uint8_t Naar, int8_t Verschuiving);
  int GeefMaxLinks() const { return GeefMaxPlaatsing(1); }
  int GeefMaxBoven() const { return GeefMaxPlaatsing(2); }
  int GeefMaxPlaatsing(int Start) const;
  void LijnUitOpRaster();
  void ZetTabSet(QObject* TabSet);
  virtual void ZetInBedrijf(TWisselOpdrachtRij* Rij);
  // The position entry index of "P"+page, -1 when absent.
  int ZoekPagina(int16_t Page) const;

  // -- visibility, selection and mode --
  void ZetZichtbaar(bool Waarde);
  virtual bool IsZichtbaar() const;
  void ZetGeselecteerd(bool Waarde);
  void TekenSelectieKader(QPainter& p) const;
  virtual void ZetOntwerpModus(bool Waarde);
  static void ZetGeometrischePen(QPainter& p);
  void ZetHint(const std::string& h);

  // -- mouse and dragging --
  void RoepMuisActie(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y, QPoint CursorPos);
  void VerwerkMuisNeer(TMouseButton Button, TShiftState Shift, int X, int Y);
  void VerwerkMuisBeweging(TShiftState Shift, int X, int Y);
  void VerwerkMuisOp(TMouseButton Button, TShiftState Shift, int X, int Y);
  // Would this element accept the dragged object?
  virtual bool VerwerkSlepenOver(QObject* Bron);
  // The dragged element was dropped on this one.
  virtual void VerwerkNeerzetten(TWisselPre* Bron);
  virtual bool TypeVerschilt(const std::string& Tekst, TWisselType OudType) const;
  // The extra of a new placement when none is given.
  virtual std::string StandaardExtra() const { return TypeString; }
  void VraagVerwijderen();
  // A drag of this element begins (left button with Shift). The owner that
  // supports dragging elements onto one another installs this.
  std::function<void(TWisselPre*)> OnBeginSlepen;
  void BeginSlepen();

  // -- popup menu --
  void MaakPopupMenu();
  void VoorbereidenPopup();
  void VerwerkMenuKlik(QAction* Item);
  void ToonPopup(QPoint Waar);
  QMenu* Popup() const { return popup_; }
  struct MenuItems {
    QAction* Status = nullptr;
    QAction* Defect = nullptr;
    QAction* Claims = nullptr;
    QAction* Blokken = nullptr;
    QAction* SepLogboek = nullptr;
    QAction* Logboek = nullptr;
    QMenu* ZichtbaarOp = nullptr;
    QMenu* VerplaatsNaar = nullptr;
    QAction* Eigenschappen = nullptr;
    QAction* Kopieer = nullptr;
    QAction* SepVerwijder = nullptr;
    QAction* Verwijder = nullptr;
  };
  const MenuItems& Items() const { return items_; }
  // "Eigenschappen": the element's dialog, shown modally.
  void ToonEigenschappen();
  // The property dialog of the element's class (nullptr: none).
  virtual QDialog* MaakEigenschappenDialoog() { return nullptr; }
  // Turntable hooks of the popup: the state item is hidden (simple type), and
  // outside run time the state item chooses a track instead.
  virtual bool VerbergStatusItem() const { return false; }
  virtual void KiesDraaischijfSpoor() {}

  // Paint through the element's own routine at once.
  void TekenElement() { repaint(); }

 protected:
  // Draws the element; the default paintEvent calls it.
  virtual void Teken(QPainter& p) = 0;
  void paintEvent(QPaintEvent*) override;
  bool event(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  // Sends a message to the parent window.
  intptr_t Stuur(int msg, intptr_t wParam = 0, intptr_t lParam = 0);
  void Post(int msg, intptr_t wParam = 0, intptr_t lParam = 0);

  std::string TypeString;

 private:
  QMenu* popup_ = nullptr;
  MenuItems items_;
};

// ======================================================================
// TWisselBasis: an element that drives accessory-decoder outputs.
// ======================================================================
class TWisselBasis : public TWisselPre {
 public:
  explicit TWisselBasis(QWidget* parent = nullptr);
  ~TWisselBasis() override;

  int32_t RustTijd = 0;
  int64_t RustTot = 0;
  bool RustHand = false;
  int32_t TerugDuur = 0;
  int64_t TerugOp = 0;
  bool OverslaanEersteStand = false;
  bool AltijdInitialiseren = false;
  bool HeenEnWeer = false;
  bool BlokBezet = false;
  bool BezetBezet = false;
  std::string DecoderNamen, DecoderCodes;   // CR-separated
  std::unique_ptr<std::vector<TWisselBasis*>> SetLeden;
  uint16_t BekrachtigingsTijd = 0;
  bool AltijdZenden = false;
  std::array<u_varrdn::TWisselDec*, 5> Decoders{};
  uint8_t FunctieDecoderSoort = 0;
  bool InCentraleGedefinieerd = false;
  bool WisSpoorBijVrij = true;
  bool Getekend = true;
  bool ToonHint = false;
  bool ZendenToegestaan = true;
  bool InitZenden = false;
  std::string LogTekst;
  bool TweemaalZenden = false;
  std::string Protocol;
  u_lok::TLokRij* ReserveringLok = nullptr;
  const void* ReserveringStraat = nullptr;   // the block the element is being set for
  uint8_t BezetSpoor = 0;
  uint16_t NetwerkId = 0;
  uint8_t NetwerkRol = 0;
  int32_t NetwerkWachtend = 0;
  int32_t NetwerkVolgend = 0;
  bool NetwerkMelden = true;

  void ZetInBedrijf(TWisselOpdrachtRij* Rij) override;

  // -- slots --
  void KeerBezetOm() override;
  void KeerDefectOm() override;
  virtual void WerkSetBij() {}
  virtual bool Getbezet() const;
  virtual void Setbezet(bool Waarde);
  virtual void MeldAanEditor() {}
  virtual void MeldNetwerkStand() {}
  virtual void VerwerkTerugmelding(uint8_t Waarde, uint16_t Nummer) = 0;
  virtual void BepaalHint() {}
  virtual void StuurStandOpnieuw() = 0;

  // -- operations --
  void ZetFunctieDecoderSoorten(const std::vector<std::string>& Namen, const std::vector<std::string>& Codes);
  void ZetFunctieDecoderSoort(uint8_t Soort);
  void MakeHintFunctieSoort(std::string& Tekst, const std::string& Scheiding) const;
  static std::string FunctieSoortNaam(uint8_t Soort);
  void ZetToonHint(bool Waarde);
  virtual uint16_t GeefBekrachtigingsTijd() const { return BekrachtigingsTijd; }
  virtual void ZetBekrachtigingsTijd(uint16_t ms) { BekrachtigingsTijd = ms; }
  virtual void ZetProtocol(const std::string& Tekst) { Protocol = Tekst; }
  u_varrdn::TWisselDec* GeefDecoder(int Uitgang) const;
  void ZetDecoder(int Uitgang, u_varrdn::TWisselDec* Decoder);
  void ZetAltijdZenden(bool Waarde) { AltijdZenden = Waarde; }
  void ZetBezetBezet(bool Waarde);
  void ZetDefect(bool Waarde);
  void ZetNetwerkMeldingUit() { NetwerkMelden = false; }
  void WisReservering();
  // True while the switching queue holds a command of this element.
  bool HeeftOpdrachtInRij() const;
  void GeefSetLeden(std::vector<TWisselBasis*>* Lijst) const;
  // Availability for a route (turnouts refine it).
  virtual bool IsBeschikbaarVoor(uint8_t Stand, int Route, int Claim);
  TWisselOpdracht* ZendOpdracht(uint16_t Nummer, uint8_t Uitgang, bool Inverteer, bool KortePuls, uint8_t Waarde,
                                uint16_t Tijd, uint16_t Extra, uint8_t Modus, bool Gewoon);
  void InitStand();

  // -- hooks for the switching-command record --
  // A signal whose two special-kind flags are both false (kind 2).
  virtual bool SeinZonderSpecialeSoort() const { return false; }
  // The element reference goes on the last record of a call.
  virtual bool ElementInOpdracht() const { return false; }
  // Pulse time of a switch (value 8 is queued then).
  virtual uint8_t GeefPuls() const { return 0; }

 protected:
  // The hint shown: H when not at run time or when ToonHint is set.
  void ZetHintVolgensModus(const std::string& H);
};

// ======================================================================
// TWissel: the turnout.
// ======================================================================
// A record of the run-time model: two turnouts that do not share occupancy
// in a position for a decoder kind.
struct TBezetPaar {
  uint8_t Stand = 0;
  uint8_t DecoderSoort = 0;
  TWissel* Eerste = nullptr;
  TWissel* Tweede = nullptr;
};

class TWissel : public TWisselBasis {
 public:
  explicit TWissel(QWidget* parent = nullptr);
  ~TWissel() override;
  TElementSoort GeefSoort() const override { return TElementSoort::Wissel; }

  int64_t NietVoor = 0;
  int32_t ToonNummer = 0;
  bool Verzonden = false;
  const std::vector<TBezetPaar>* BezetParen = nullptr;
  TColor Color = platform::clBlack;
  TColor ColorStand = platform::clWhite;
  TColor ColorBezet = platform::clYellow;
  TColor ColorClaim = platform::clYellow;
  TColor ColorBezetBezet = platform::clYellow;
  TColor ColorBlokBezet = platform::clYellow;
  TColor ColorDefect = platform::clYellow;
  std::array<std::array<QPoint, 2>, 3> Benen{};   // legs 0..2, P1 and P2
  uint16_t NummerDrieweg = 0;
  std::array<QPoint, 4> KruisPunten{};            // A, B, C, D
  bool DubbelEnkel = false;
  int8_t StompDx = 0, StompDy = 0;
  uint8_t KruisingVariant = 0;
  uint8_t LaatsteNetwerkStand = 255;
  TWisselLijnDikte LijnDikte = 2;
  bool Bezig = false;
  int32_t GeomBreedte = 0, GeomHoogte = 0;
  uint16_t WisselNummer = 0;
  std::string BeenCodes;
  uint8_t Stand = wsRechtdoor;
  uint8_t KruisingSpoor = 0;
  TWisselType WisselType = wtGeen;
  std::string DefectTekst;
  bool NetwerkClaim = false;
  bool NegeerPaarTerugmelding = false;
  std::unique_ptr<std::vector<std::string>> Claims;   // sorted, unique
  int8_t StandaardStand = -1;
  int32_t ClaimBezetter = -1;

  // -- slots --
  void VoerMuisActieUit(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y,
                        QPoint CursorPos) override;
  void ZetTypeString(const std::string& Tekst) override { SetWisselTypeString(Tekst); }
  void WerkSetBij() override;
  bool Getbezet() const override;
  void Setbezet(bool Waarde) override;
  void MeldAanEditor() override;
  void MeldNetwerkStand() override;
  void VerwerkTerugmelding(uint8_t Waarde, uint16_t Nummer) override;
  void BepaalHint() override;
  void StuurStandOpnieuw() override;
  bool IsBeschikbaarVoor(uint8_t Stand, int Route, int Claim) override;
  bool ElementInOpdracht() const override { return true; }
  bool TypeVerschilt(const std::string& Tekst, TWisselType OudType) const override;
  bool VerwerkSlepenOver(QObject* Bron) override;
  void VerwerkNeerzetten(TWisselPre* Bron) override;
  QDialog* MaakEigenschappenDialoog() override;

  // -- type and look --
  static bool IsGeldigeTypeString(const std::string& Tekst);
  void SetWisselTypeString(const std::string& Tekst);
  const std::string& WisselTypeString() const { return TypeString; }
  void SetWisselType(TWisselType Type);
  void SetLijnDikte(TWisselLijnDikte Waarde);
  void ZetKleur(TColor& Veld, TColor Waarde);
  void ZetWisselNummer(uint16_t n);
  void ZetNummerDrieweg(uint16_t n);
  void ZetDubbelEnkel(bool Waarde);
  void ZetDubbeleKruisingVariant(uint8_t v);
  void ZetNegeerPaarTerugmelding(bool Waarde) { NegeerPaarTerugmelding = Waarde; }
  bool IsVasteKruising() const;   // "E".."J"
  bool IsEngels() const;          // double slip "W".."Z"
  char Letter() const { return TypeString.empty() ? '\0' : TypeString[0]; }

  // -- position --
  void ZetStand(uint8_t NieuweStand);
  void StuurStand(uint8_t NieuweStand);
  uint8_t GeefStand() const { return Stand; }
  bool HeeftMeerDanTweeStanden() const { return WisselType == wtDrieweg || IsEngels(); }
  void ZetBezetSpoor(uint8_t n);
  void ZetBlokBezet();
  bool GeefBezetBezet() const;
  uint8_t GeefEcosStand(uint8_t s) const;

  // -- claims and defect text --
  void VoegClaimToe(int n);
  void VerwijderClaim(int n);
  void WisClaims();
  bool HeeftClaims() const { return Claims && !Claims->empty(); }
  std::string GeefClaimTekst() const;
  void ZetClaimTekst(const std::string& Tekst);
  void ZetNetwerkClaim(bool Waarde);
  void VoegDefectTekstToe(const std::string* Tekst);

  // -- sets and pairs --
  bool DeeltBezetting(const TWissel* Ander, uint8_t s) const;
  bool HeeftBezetUitzonderingen() const { return BezetParen && !BezetParen->empty(); }
  bool IsSetBezet() const;
  void NeemStandOver(const TWissel* Bron);
  void VoegSetLidToe(TWissel* Lid);

  // -- timers, network, description --
  void VerwerkTijden();
  void ZetNetwerkStand(uint8_t Toestand);
  void MeldNetwerkStandOpnieuw();
  std::string GeefOmschrijving() const;
  static void ZetNietVoor(TWissel* Wissel);

  // -- drawing geometry --
  void BerekenLijnen();
  TColor GeefBezetKleur() const;

 protected:
  void Teken(QPainter& p) override;

 private:
  void StuurAandrijving(int Aandrijving, uint8_t Waarde);
  void ZetStandVeld(uint8_t s);
  void TekenBeen(QPainter& p, int n);
  void TekenLijn(QPainter& p, QPoint a, QPoint b, TColor kleur, bool stippel);
  void BerekenBeen(char code, QPoint& p1, QPoint& p2) const;
  bool Gemarkeerd() const;
};

// ======================================================================
// TOntkoppel: the uncoupler.
// ======================================================================
class TOntkoppel : public TWisselBasis {
 public:
  explicit TOntkoppel(QWidget* parent = nullptr);
  TElementSoort GeefSoort() const override { return TElementSoort::Ontkoppel; }

  uint16_t OntkoppelNummer = 0;
  uint8_t RechtOfAfbuigend = wsRechtdoor;
  TColor KleurLijn = platform::clBlack;
  TColor KleurVrij = platform::clYellow;
  TColor KleurBezet = platform::clBlack;
  bool ToonBezet = false;
  int64_t VolgendeOpdracht = 0;
  uint16_t Ontkoppeltijd = 0;
  int32_t StandaardTijd = 0;

  void VoerMuisActieUit(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y,
                        QPoint CursorPos) override;
  void ZetTypeString(const std::string& Tekst) override { SetOntkoppelTypeString(Tekst); }
  void KeerBezetOm() override;
  void MeldAanEditor() override;
  void VerwerkTerugmelding(uint8_t, uint16_t) override {}
  void BepaalHint() override;
  void StuurStandOpnieuw() override {}
  bool ElementInOpdracht() const override { return Ontkoppeltijd != 0 || StandaardTijd >= 1; }
  bool VerwerkSlepenOver(QObject* Bron) override;
  void VerwerkNeerzetten(TWisselPre* Bron) override;
  QDialog* MaakEigenschappenDialoog() override;

  void SetOntkoppelNummer(uint16_t n);
  void SetOntkoppelTypeString(const std::string& Tekst);
  const std::string& OntkoppelTypeString() const { return TypeString; }
  void ZetToonBezet(bool Waarde);
  void StuurOntkoppel(bool Beperkt);
  void ZetTerugOpdracht(TGetimedeOpdrachten* Lijst);

 protected:
  void Teken(QPainter& p) override;
};

// ======================================================================
// TStootBlok: the buffer stop.
// ======================================================================
class TStootBlok : public TWisselPre {
 public:
  explicit TStootBlok(QWidget* parent = nullptr);
  TElementSoort GeefSoort() const override { return TElementSoort::StootBlok; }

  TWisselLijnDikte LijnDikte = 2;
  QPoint EindPunt;
  TColor Kleur = platform::clBlack;
  TStootBlokRichting Richting = sbrHorizontaal;
  QSize GrootteGezien;
  QPoint BeginPunt;

  void VoerMuisActieUit(QObject*, TMouseButton, TShiftState, int, int, QPoint) override {}
  void ZetTypeString(const std::string&) override {}
  bool VerwerkSlepenOver(QObject* Bron) override;
  void VerwerkNeerzetten(TWisselPre* Bron) override;
  QDialog* MaakEigenschappenDialoog() override;

  void SetLijnDikte(TWisselLijnDikte Waarde);
  void SetRichting(TStootBlokRichting Waarde);
  void ZetKleur(TColor Waarde);
  void BerekenPunten();

 protected:
  void Teken(QPainter& p) override;
};

// ======================================================================
// TSchakelaar: the switch (a lamp that drives one output).
// ======================================================================
class TSchakelaar : public TWisselBasis {
 public:
  explicit TSchakelaar(QWidget* parent = nullptr);
  TElementSoort GeefSoort() const override { return TElementSoort::Schakelaar; }

  bool Aan = false;
  uint16_t SchakelNr = 0;
  uint8_t DinPuls = 0;
  std::string HintTekst;
  bool SchakelAltijd = false;
  bool UitNaStraat = false;
  bool Invert = false;
  int32_t LogActie = 0;
  int32_t LogActieToon = 0;

  void VoerMuisActieUit(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y,
                        QPoint CursorPos) override;
  void ZetTypeString(const std::string&) override {}
  void MeldAanEditor() override;
  void VerwerkTerugmelding(uint8_t Waarde, uint16_t Nummer) override;
  void BepaalHint() override;
  void StuurStandOpnieuw() override;
  bool ElementInOpdracht() const override { return true; }
  uint8_t GeefPuls() const override { return DinPuls; }
  QDialog* MaakEigenschappenDialoog() override;   // Tf_scha

  void SetAan(bool Waarde);
  void SetHintTekst(const std::string& Tekst);
  uint8_t GeefSamenGesteld() const;
  void ZetSamenGesteld(uint8_t Waarde);
  void ToonLamp();
  void ToonActieUitkomst(bool Waarde);
  void MeldLogischeActie();
  const QImage& Lamp() const { return lamp_; }

 protected:
  void Teken(QPainter& p) override;

 private:
  QImage lamp_;
};

// ======================================================================
// TPerron: the platform (a filled polygon).
// ======================================================================
class TPerron : public TWisselPre {
 public:
  explicit TPerron(QWidget* parent = nullptr);
  TElementSoort GeefSoort() const override { return TElementSoort::Perron; }

  TColor KleurRand = 0xFF0000;
  TColor KleurOpvul = 0xFFFF;
  uint8_t LijnDikte = 1;
  std::array<QPoint, 25> Punten{};
  uint8_t AantalPunten = 0;
  bool AltijdOpnieuwTekenen = false;
  bool NaarAchter = true;

  void VoerMuisActieUit(QObject*, TMouseButton, TShiftState, int, int, QPoint) override {}
  void ZetTypeString(const std::string&) override {}
  QDialog* MaakEigenschappenDialoog() override;   // Tf_perr

  std::string GetPunten() const;
  void SetPunten(const std::string& Tekst);
  void SetKleurRand(TColor Waarde);
  void SetKleurOpvul(TColor Waarde);
  void SetLijnDikte(uint8_t Waarde);

 protected:
  void Teken(QPainter& p) override;
};

// ======================================================================
// TPijl: the arrow of a block's direction of travel.
// ======================================================================
class TPijl : public TWisselPre {
 public:
  explicit TPijl(QWidget* parent = nullptr);
  TElementSoort GeefSoort() const override { return TElementSoort::Pijl; }

  uint16_t Graden = 0;
  TColor PijlkleurBzt = 0;
  TColor PijlkleurVrij = 0;
  bool Spiegelen = false;
  bool ToonAlleenBezet = false;
  bool VrijMetBlok = false;
  bool ToonAltijd = false;
  bool HeeftBlok = false;
  uint16_t BlokNummer = 0;
  uint8_t InterneGrootte = 4;
  bool Getekend = false;

  void VoerMuisActieUit(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y,
                        QPoint CursorPos) override;
  void ZetTypeString(const std::string&) override {}
  bool IsZichtbaar() const override;
  QDialog* MaakEigenschappenDialoog() override;   // Tf_pijl

  void SetBezet(bool Waarde);
  void SetGraden(int Waarde);
  uint8_t GetGrootte() const { return static_cast<uint8_t>(InterneGrootte - 2); }
  void SetGrootte(int Waarde);
  void SetPijlkleurBzt(TColor Waarde);
  void SetPijlkleurVrij(TColor Waarde);
  void SetSpiegelen(bool Waarde);
  void SetToonAlleenBezet(bool Waarde);
  void ZetToonAltijd(bool Waarde) { ToonAltijd = Waarde; }
  void ZetBlokNummer(uint16_t Nummer);
  // The three corners: tip, then the two others.
  std::array<QPoint, 3> Hoeken() const;

 protected:
  void Teken(QPainter& p) override;
};

// Paints an element at once through its own paint routine (the live view
// uses it for platforms that always redraw and for arrows whose state changed).
inline void TekenElement(TWisselPre* Element) {
  if (Element) Element->TekenElement();
}

}  // namespace Wissels

// The signal is declared in a unit of its own.
#include "Sein.h"
#include "Draaischijf.h"

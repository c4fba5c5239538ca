#pragma once
// The track-plan designer: the window in which the layout is drawn (pages,
// block panels, track lines, track elements, hand points, in-block markers,
// texts and the routes between blocks), loaded from Blok.dba and Baan.dba
// and written back to Baan.dba as a whole. Its companion tools window is
// u_f_bntl::Tf_bntl.
#include <QPointer>
#include <QTabBar>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ALabel.h"
#include "Sein.h"
#include "Wissels.h"
#include "u_baanontwerp.h"
#include "u_bnvar.h"
#include "u_f_child.h"

class QLineEdit;
class QMenu;
class QAction;
class QMdiArea;
class QDialog;
class QMimeData;

namespace u_varfil {
struct TFileSein;
}
namespace u_varfilbaan {
struct TFileWiss;
struct TFileBaan;
struct TFileWstr;
}  // namespace u_varfilbaan

namespace u_f_bntl {
class Tf_bntl;
}

namespace u_f_baan {

// Dragged objects of the designer carry their kind and id in this type:
// "blok:", "sein:" or "hand:" followed by the id (a hand point's number).
inline constexpr char kOntwerpSleepType[] = "application/x-zorvalen-ontwerp";

// The edit modes, numbered as the tools window's pages expect them.
enum ohactie : uint8_t {
  oaGeen = 0,
  oaTekenen = 1,
  oaLijnenInBlok = 2,
  oaBezetWisLijn = 3,
  oaWisselStraten = 4,
  oaSeinen = 5,
  oaInBlok = 6,
  oaHandStraten = 7,
  oaOverloop = 8,
  oaOntkoppel = 9,
  oaWissel = 10,
  oaStootBlok = 11,
  oaSchakelaar = 12,
  oaPerron = 13,
  oaPijl = 14,
};

// A block panel of the designer: the block panel of the elements with the
// block's id and its network-transition flag.
class TBlokBaanOH : public u_bnvar::TBlokBaan {
 public:
  explicit TBlokBaanOH(QWidget* Ouder) : u_bnvar::TBlokBaan(Ouder) {}
  int32_t BlokId = 0;
  bool NetwerkOvergang = false;
  // What the panel shows: its block number, or "V"/"N" while it is marked
  // as the from or to block of the chosen pair.
  std::string Caption;
  void ZetCaption(const std::string& Tekst);

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// The designer's signal: a signal with what the layout file keeps of it.
class TSeinPlus : public Wissels::TSein {
 public:
  explicit TSeinPlus(QWidget* Ouder);
  ~TSeinPlus() override = default;

  std::vector<std::string> BlokNaar;    // block numbers the signal leads to
  std::string DrieStands;
  TSeinPlus* Koppeling = nullptr;       // the next (main) signal
  int32_t KoppelingId = 0;              // as read, until the signals are linked
  int32_t InBlokId = 0;
  uint8_t SeinDefSTand = 0;
  uint8_t Cijferbak = 0;
  bool Netwerk = false;
  TSeinPlus* DuitsHoofd = nullptr;      // the main signal it stands at
  int32_t DuitsHoofdId = 0;
  bool HeeftCijferBak = false;
  std::string SeinOms;
  std::string SeinCode;                 // the definition's picture code, as applied

  // "Nummer n", the further outputs of a signal with more aspects or
  // "(fout)", then the decoder kind.
  void BepaalHint() override;
  // Takes over the definition of another signal: a fresh start of the
  // further outputs and the number.
  void NeemSeinOver(Wissels::TSein* Bron) override;
  // What a signal definition supplies: the two flags, the description, the
  // aspect kinds and count (up to three), the number box.
  void PasDefinitieToe(const u_varfil::TFileSein& Def);
  // The definition's code of its designer variant, facing up.
  static std::string DefinitieCode(const u_varfil::TFileSein& Def);
};

// An in-block marker of the designer: a small circle of one page.
class TInBlokOH : public QWidget {
 public:
  explicit TInBlokOH(QWidget* Ouder);
  int InblID = 0;
  int Pagina = 0;
  int MidLeft = 0, MidTop = 0;
  bool Actief = false;
  std::string Hint;
  platform::TColor KleurAan = 0x0000FF, KleurUit = 0xFFFFFF;
  int Zijde() const { return zijde_; }
  void SetActief(bool Waarde);
  void ZetHint(const std::string& Tekst);
  // Centres the marker on (MidLeft, MidTop).
  void Plaats();
  std::function<void(TInBlokOH*, Qt::MouseButton, Qt::KeyboardModifiers, QPoint)> OnMuisNeer;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  int zijde_ = 7;
};

// A text of the drawing.
class TTekst : public ALabel::TALabel {
 public:
  explicit TTekst(QWidget* Ouder);
  int Pagina = 0;
  int8_t TabNaar = -1;
  int32_t BlokID = -1;
  uint8_t BlokText = 0;
  uint8_t BlokColor = 0;
  bool OpnTekenen = false;
  bool SpecInfo = false;
  uint8_t ToonTekstVan = 0;
  int32_t TelfID = -1;
  int32_t OpstID = -1;
  int32_t AcloID = -1;
  // The text as entered, with its variables; what the file keeps.
  std::string InvoerTekst;
  // The font as set (name and size are written as set, not as resolved).
  std::string FontNaam = "ARIAL";
  uint16_t FontGrootte = 8;
  platform::TColor FontKleur = 0xFF0000;
  bool Italic = false, Bold = false, StrikeOut = false, Underline = false;
  QPoint Grijp;  // grab offset of a drag
  void PasFontToe();
  std::function<void(TTekst*, QMouseEvent*)> OnMuisNeer, OnMuisBeweging, OnMuisOp;
  std::function<void(TTekst*)> OnDubbelKlik;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
};

// A handle on a point of the active line.
class TLijnImagePunt : public QWidget {
 public:
  explicit TLijnImagePunt(QWidget* Ouder);
  u_bnvar::TLijnen* Lijn = nullptr;
  int PuntIndex = -1;
  std::function<void(TLijnImagePunt*, QMouseEvent*)> OnMuisNeer, OnMuisBeweging, OnMuisOp;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
};

// A line set lit by a route.
struct TStraatLijn {
  int32_t LijnNr = 0;
  uint16_t Waarde16 = 0;
  int32_t Waarde32 = 0;
};

// An element set by a route.
struct TStraatItem {
  uint8_t Stand = 0;
  uint8_t Stand2 = 0;
  int32_t Waarde32 = 0;
  uint16_t Waarde16 = 0;
  Wissels::TWisselPre* Element = nullptr;
  int WisselNummer() const;   // -1 when not a turnout
  int ElementId() const { return Element ? Element->Id : -1; }
  int SchakelNummer() const;  // -1 when not a switch
};

// A route under design: between two block panels or two hand points.
class TWisselStr {
 public:
  TWisselStr();
  ~TWisselStr();
  TWisselStr(const TWisselStr&) = delete;
  TWisselStr& operator=(const TWisselStr&) = delete;

  uint8_t IsHandStraat = 0;
  QObject* VanObject = nullptr;
  QObject* NaarObject = nullptr;
  std::vector<TStraatLijn*> StraatLijnen;
  uint8_t StraatNummer = 0;
  uint8_t StopSnelheidSoort = 0;
  int32_t MaxSnelheid = 0;
  uint8_t SnelheidKeuze = 0;
  uint8_t AltijdMaxSnelheid = 1;
  int32_t SnelheidOphefPunt = 0;
  std::vector<TStraatItem*> StraatItems;
  std::vector<u_bnvar::TBlokBaan*> HandBlokken;
  std::string ExtraBlokkaarten;
  TSeinPlus* StraatSein = nullptr;
  uint8_t BelgKeper = 0;
  uint8_t RemwegTekort = 0;
  std::string BezetmelderTekst;
  std::string VrijgaveTekst;
  std::string ZijdeSeinen[2];
  uint8_t ZijdeToegestaan[2] = {1, 1};
  uint8_t ZijdeRichting[2] = {0, 0};
  uint8_t Voorrang = 0;

  bool IsLeeg() const { return StraatItems.empty() && StraatLijnen.empty(); }
  bool ToggleBlok(u_bnvar::TBlokBaan* Blok);
  bool KomtLijnVoor(int Nr) const;
  TStraatLijn* OphalenLijnLijst(int Nr) const;
  void Kopieer(const TWisselStr* Bron);
  void ZetZijdeSeinen(int Zijde, const std::string& t) { ZijdeSeinen[Zijde == 2] = t; }
  std::string GeefZijdeSeinen(int Zijde) const { return ZijdeSeinen[Zijde == 2]; }
  void ZetZijdeToegestaan(int Zijde, uint8_t w) { ZijdeToegestaan[Zijde == 2] = w; }
  uint8_t GeefZijdeToegestaan(int Zijde) const { return ZijdeToegestaan[Zijde == 2]; }
  void ZetZijdeRichting(int Zijde, uint8_t w) { ZijdeRichting[Zijde == 2] = w; }
  uint8_t GeefZijdeRichting(int Zijde) const { return ZijdeRichting[Zijde == 2]; }
  void ZetBezetmelderTekst(const std::string& Tekst);
  std::string GeefBezetmelderTekst() const;
  // Adds, updates or removes the item of an element after its click.
  void ZetElement(Wissels::TWisselPre* Element);
  // Inserts an item keeping the arrows last in ascending id.
  void VoegItemIn(TStraatItem* Item);
  // Removes and frees the items of an element; true when one was there.
  bool VerwijderElement(const Wissels::TWisselPre* Element);
  void VerwijderLijn(int Nr);
};

// The designer.
class Tf_baan : public u_f_child::Tf_child, public u_baanontwerp::TBaanOntwerp {
 public:
  explicit Tf_baan(QMdiArea* Area = nullptr);
  ~Tf_baan() override;

  // ---- Published state ----
  TLijnImagePunt* AktLijnPunt = nullptr;
  QObject* ActSeinWisselBlok = nullptr;
  TBlokBaanOH* ActiefBlokWaarde = nullptr;
  std::vector<u_bnvar::TLijnen*> ActieveLijn;
  std::vector<TBlokBaanOH*> BlokLijst;
  std::vector<u_bnvar::THandPunt*> LijstMetHandPunt;
  std::vector<TInBlokOH*> InBlokLijst;
  u_f_bntl::Tf_bntl* FormTool = nullptr;
  bool KiesWstr = false;
  std::vector<u_bnvar::TLijnen*> LijnLijst;   // owned
  bool NetwerkWissels = false;
  ohactie SoortActie = oaGeen;
  std::vector<Wissels::TWisselBasis*> LijstMetWissels;  // turnouts and turntables
  std::vector<TSeinPlus*> LijstMetSeinen;
  std::vector<Wissels::TOntkoppel*> LijstMetOntkoppel;
  std::vector<Wissels::TStootBlok*> LijstMetStootblok;
  std::vector<Wissels::TPerron*> LijstMetPerrons;
  std::vector<Wissels::TPijl*> LijstMetPijlen;
  std::vector<Wissels::TSchakelaar*> LijstMetSchakels;
  std::vector<TWisselStr*> WisselStraat;   // owned
  std::vector<TTekst*> Teksten;
  std::vector<TLijnImagePunt*> LijnPuntBeelden;
  uint8_t DefaultPagina = 0;
  int RasterMaat = 10;
  platform::TColor RasterKleur = 0x808080;
  int64_t HoogsteId = 0;
  int HoogsteInBlokId = 0;
  platform::TColor LijnKleurAan = 0, LijnKleurUit = 0;
  bool BaanGeschreven = false;
  uint8_t BaanOhBijOpenen = 0;
  bool OverzichtWasZichtbaar = false;
  bool Sluitend = false;
  std::string Titel;
  QTabBar* tab_pagina = nullptr;
  QLineEdit* edt_tekst = nullptr;
  QPointer<TTekst> TekstInBewerking;
  QPointer<TTekst> GekopieerdeOpmaak;
  QPointer<QObject> GekopieerdObject;   // copy source of paste
  std::vector<u_bnvar::TLijnen*> GekopieerdeLijnen;
  QPoint LaatsteLijnPositie;
  QPoint BlokGrijp;
  int Breedte = 0, Hoogte = 0;   // drawing extent
  // The database folder the files are read from and written to (empty:
  // the open database's folder).
  std::string Map;
  // The main window's save button (none in tests without a main window).
  QPointer<QAction> tbb_saveba;
  // A new element id; by default the program's unique-number counter "baov".
  std::function<int(int, const std::string&)> UniekNr;
  bool LogischeActiesWaar = false;

  // popup menus
  QMenu* pop_newitems = nullptr;
  QMenu* pop_blok = nullptr;
  QMenu* pop_tab = nullptr;
  QAction* pop_newlogact = nullptr;
  QAction* pop_newpaste = nullptr;
  QAction* pop_newzoek = nullptr;
  std::vector<QAction*> NieuwItems;   // "Nieuwe wissel" ...
  int PopupTag = 0;                    // X*10000 + Y of the last press
  // The item of pop_newitems used last or the palette sample dropped last.
  QPointer<QObject> LaatstePaletBron;

  // ---- Window life ----
  void FormShow() override;
  void FormDestroy() override;
  // The frame of the drawing inside the main area: the area, with room for
  // the tools window beside it.
  void PlaatsOntwerp();
  // The tools window as large as its pages, no taller than the screen.
  void MaatGereedschap();
  // The tools window beside the drawing unless its stored place already is.
  void PlaatsGereedschap();
  // The size the tools window's pages ask for.
  QSize GereedschapMaat() const;
  // What the main window asks.
  QWidget* OntwerpVenster() override { return this; }
  bool SchrijfOntwerp() override { return WegSchrijven(); }
  bool MagSluitenBijAfsluiten() override;
  // The close question; false keeps the window open.
  bool FormCloseQuery();
  // Hides (or shows again) the designer, its toolbar and its tools window
  // around the write of a close.
  void ToonVoorSchrijven(bool Zichtbaar);
  bool IsDemoDatabase() const;
  // After the settings dialog: colours and sizes of every object again.
  void UpdateKleuren() override;
  void UpdateInst() override;
  // "Zichtbaar op:" and "Verplaats naar:" of a block panel or hand point.
  void VulPlaatsingMenu(QMenu* Zichtbaar, QMenu* Verplaats, QObject* Object);
  // Adds or removes the placement on a page (never the last one).
  bool ZichtbaarOpPagina(QObject* Object, int Pagina);
  // Moves the current page's placement to a page.
  bool VerplaatsNaarPagina(QObject* Object, int Pagina);
  void pop_newdelblokClick();
  // "Lijnen van blok meekleuren tijdens wisselstraat" (route mode popup).
  QMenu* pop_wisselstraat = nullptr;
  QAction* pop_lijnentijdenswis = nullptr;
  void pop_lijnentijdenswisClick();
  // "Eigenschappen" of the page popup: name and default page (Tf_nawy).
  void pop_wijzomsClick();
  QPointer<TBlokBaanOH> PopBlok;   // the block panel of pop_blok
  void VulBlokPopup(TBlokBaanOH* Blok);
  QMenu* pop_handpunt = nullptr;
  QMenu* hp_zichtbaar = nullptr;
  QMenu* hp_verplaats = nullptr;
  QPointer<u_bnvar::THandPunt> PopHandPunt;
  void pop_handpuntPopup(u_bnvar::THandPunt* Punt);
  void Infobezetmelders1Click(TBlokBaanOH* Blok);
  void Kleurrasterlijnen1Click();
  void FormClose(u_f_child::TSluitActie& Actie) override;
  // Activation: the line colours as the drawing renders them again.
  void FormActivate() override;
  void BepaalLijnKleuren();
  // The designer lost the focus: the inline text edit is committed and a
  // slowed mouse restored.
  void FormDeactivate();
  // Page popup: "Verplaats naar tabblad" moves everything on the current
  // page to another page.
  QMenu* mnu_verplaatstab = nullptr;
  void pop_tabsetPopup();
  void pop_verplaatsItemClick(int Pagina);
  // Arrow popup of the route mode: "Geselecteerd" and "Spiegelen".
  QMenu* pop_pijl = nullptr;
  QAction* pop_pijl_gesel = nullptr;
  QAction* pop_pijl_spiegel = nullptr;
  QPointer<Wissels::TPijl> PopPijl;
  void pop_pijlPopup(Wissels::TPijl* Pijl);
  void pop_pijl_geselClick(QAction* Item);
  // The active route takes the arrow's membership and mirroring.
  void PijlInStraat(Wissels::TPijl* Pijl);

  // ---- Lookups ----
  // Every track element, in the order of the lists.
  std::vector<Wissels::TWisselPre*> AlleElementen() const;
  TBlokBaanOH* BepaalBlok(int32_t Id) const;
  TBlokBaanOH* BepaalBlokObvNr(int32_t Nr) const;
  Wissels::TWisselPre* WisselObject(int64_t Id) const;
  u_bnvar::TLijnen* ZoekLijnen(int Nr) const;
  u_bnvar::THandPunt* BepaalHandPunt(int Nr) const;
  TInBlokOH* GetInBlokOH(int Id) const;
  std::string BehoortLijnBijBlok(const u_bnvar::TLijnen* Lijn) const;
  std::string BehoortLijnBijBezetpunt(const u_bnvar::TLijnen* Lijn) const;
  std::string BehoortBijBlok(const QObject* Control) const;
  int GetGridSize() const;
  int HuidigePagina() const;
  bool ToonLijnNummers() const;
  TBlokBaanOH* ActiefBlok() const { return SoortActie == oaLijnenInBlok ? ActiefBlokWaarde : nullptr; }

  // ---- State changes ----
  void Gewijzigd();
  void ClearItems();
  void ReleaseActSeinWisselBlok();
  void InTekstActief(TTekst* Tekst);
  void InBlokActief(TInBlokOH* Marker);
  void SelekteerBlokken(int VanId, int NaarId);
  void InBlokSelekteer(const std::string& Groep);
  // The block panels marked "V" and "N", and the in-block markers shown
  // chosen for the point of the tools window's block pair.
  std::vector<TBlokBaanOH*> GemarkeerdeBlokken;
  std::vector<QPointer<TInBlokOH>> GekozenInBlokken;
  void WisGekozenInBlokken();
  // Adds the marker to the chosen point's group, or takes it out.
  void KiesInBlokPunt(TInBlokOH* Marker);
  // The popup of a marker while the points in blocks are edited: one item
  // per point of the pair, ticked when the marker belongs to it.
  QMenu* pop_inblok = nullptr;
  QPointer<TInBlokOH> PopInBlok;
  // Fills pop_inblok for the marker; false when it has no items.
  bool pop_inblokPopup(TInBlokOH* Marker);
  void pop_inblokClick(int Index);
  // "Lijnen van blok meekleuren tijdens wisselstraat" is ticked.
  bool LijnenMeekleuren() const;
  void SetSoortActie(ohactie Actie);
  void ZetTekenModus(int Modus) override {
    if (Modus >= oaTekenen && Modus <= oaPijl) SetSoortActie(static_cast<ohactie>(Modus));
  }

  // ---- Creators (Copy: a source of the same kind, or none) ----
  int64_t NieuwId();
  Wissels::TWissel* MaakWissel(int Nummer, int Pagina, Wissels::TWissel* Kopie, const std::string& Type,
                               const u_varfilbaan::TFileWiss* Rec, int Top, int Left);
  Wissels::TDraaischijf* MaakDraaischijf(int Nummer, int Pagina, Wissels::TDraaischijf* Kopie,
                                         const u_varfilbaan::TFileWiss* Rec, int Top, int Left);
  TSeinPlus* MaakSein(int Nummer, int Pagina, TSeinPlus* Kopie, const std::string& Type, int32_t SeinDefId,
                      const u_varfilbaan::TFileWiss* Rec, int Top, int Left);
  Wissels::TOntkoppel* MaakOntkoppel(int Nummer, int Pagina, Wissels::TOntkoppel* Kopie, const std::string& Type,
                                     const u_varfilbaan::TFileWiss* Rec, int Top, int Left);
  Wissels::TSchakelaar* MaakSchakelaar(int Nummer, int Pagina, Wissels::TSchakelaar* Kopie,
                                       const u_varfilbaan::TFileWiss* Rec, int Top, int Left);
  Wissels::TStootBlok* MaakStootblok(int Pagina, Wissels::TStootBlokRichting Richting,
                                     const u_varfilbaan::TFileWiss* Rec, int Top, int Left);
  Wissels::TPerron* MaakPerron(int Pagina, Wissels::TPerron* Kopie, const u_varfilbaan::TFileWiss* Rec, int Top,
                               int Left);
  Wissels::TPijl* MaakPijl(int Pagina, Wissels::TPijl* Kopie, const u_varfilbaan::TFileWiss* Rec, int Top, int Left);
  u_bnvar::THandPunt* MaakHandPunt(int Nummer, int Pagina, const std::string& Plaatsing, int Top, int Left);
  TInBlokOH* MaakInBlok(int Id, int Pagina, int MidTop, int MidLeft);
  TTekst* MaakTekst(int Pagina, TTekst* Bron, const u_varfilbaan::TFileBaan* Rec, int Top, int Left);
  TBlokBaanOH* MaakBlok(int32_t Id, int32_t Nr, bool NetwerkOvergang);

  // ---- Loading and writing ----
  // Makes the tools window when there is none, loads the drawing and the
  // block pairs.
  void Laad();
  void LaadOntwerp();
  // Writes Baan.dba; true when it was written.
  bool WegSchrijven();
  // The lines of the writer, into the open file (the routine of the database
  // folder opens and confirms it).
  void SchrijfRegels();

  // ---- Routes ----
  TWisselStr* ZoekStraat(uint8_t Soort, const QObject* Van, const QObject* Naar, int Nummer) const;
  TWisselStr* GetWisselStraatObject(int Nummer) const;
  TWisselStr* ActieveStraat(bool& Aangemaakt);
  void VoegStraatIn(TWisselStr* Straat);
  void VerwijderElementUitStraten(const Wissels::TWisselPre* Element);
  void VerwijderLijnUitStraten(const u_bnvar::TLijnen* Lijn);
  void VerwijderSeinUitStraten(const TSeinPlus* Sein);
  void WisselStraatBlokGewijzigd();
  void HandStraatPuntGewijzigd();
  void ToonStraatLijnen(TWisselStr* Straat);
  void WisselStraatOntwerp(bool Aan);

  // ---- Pages, lines, blocks ----
  void pop_newpagClick(bool Voor);
  void pop_delpagClick();
  void HernummerPaginas(int Van, int Naar, int Delta);
  void VulPaginaMenus();
  void tab_paginaClick();
  // A block panel dragged over a page tab makes that page the current one;
  // true when the dragged object is one that may go there.
  bool tab_paginaDragOver(const QMimeData* Data, QPoint Positie);
  u_bnvar::TLijnen* NieuweLijn(int x, int y);
  u_bnvar::TLijnen* VoegLijnPuntToe(int Nummer, int Pagina, int x, int y, bool Toon);
  void ToonLijnPunten(u_bnvar::TLijnen* Lijn);
  void VerbergLijnPunten();
  void VoegAktieveLijnToeAanBlok(int Nummer);
  void VerwijderAktieveLijnUitBlok(int Nummer);
  void SchoonAktieveLijn();
  void SchoonInBlok();
  void VerwijderAktieveLijn(bool Vraag);
  void VerwijderLijn(u_bnvar::TLijnen* Lijn);
  void VerwijderLijnUitBlokken(const u_bnvar::TLijnen* Lijn);
  void VerwijderElementUitBlokken(const QWidget* Element);
  void VerwijderUitBezetmelders(const QObject* Object);
  void SchuifOp(int dx, int dy, bool Alles);
  u_bnvar::TLijnen* LijnOpPunt(int x, int y) const;
  void LijnGeklikt(int x, int y, Qt::MouseButton Knop);
  void pop_baanpopup(QAction* Item);
  void AlleBlokkenUit();
  void BlokMuisNeer(TBlokBaanOH* Blok, QMouseEvent* e);
  void BlokMuisBeweging(TBlokBaanOH* Blok, QMouseEvent* e);
  void BlokMuisOp(TBlokBaanOH* Blok, QMouseEvent* e);
  bool BlokSleepOver(TBlokBaanOH* Doel, TBlokBaanOH* Bron) const;
  void BlokSleepLos(TBlokBaanOH* Doel, TBlokBaanOH* Bron);
  void OpbouwenLijnenPerBlok();
  void OpbouwenBezetWisLijn();
  void WisStraatMarkeringen();
  // Element messages.
  void WM_WisselVerwijderd(int64_t Id);
  void WM_WisselGekozen(int64_t Id);
  void WM_OntkoppelGekozen(int64_t Id);
  void WM_SchakelaarGekozen(int64_t Id);
  // Deletes the selected object (text, marker, hand point) as its own delete.
  void VerwijderActiefGeval(QObject* Object);
  // The main window's "Verwijder geselecteerd item", the Delete key and
  // Ctrl+X: forgets the copy, deletes the active line and, in the drawing
  // mode, the selected object.
  void VerwijderGeselecteerd();
  void VerwijderHandPunt(u_bnvar::THandPunt* Punt);
  void VerwijderInBlok(TInBlokOH* Marker);
  void VerwijderTekst(TTekst* Tekst);
  void VergeetKopie(const QObject* Object);

  // ---- Texts ----
  void ToonTekstWaarde(TTekst* Tekst);
  void OpenTekstEdit(TTekst* Tekst);
  void BewaarTekstEdit();
  void TekstDubbelKlik(TTekst* Tekst);
  void PlakOpmaak(TTekst* Doel, const TTekst* Bron);
  // The colours a text linked to a block shows by its BlokColor: the font
  // colour (1), the background colour (2) or both (3) of a free block's look.
  void ZetBlokKleuren(TTekst* Tekst);
  // A new text without a copied format: the colours of a free block's look.
  void ZetNieuweTekstKleuren(TTekst* Tekst);
  void pop_newlogactClick();
  bool HeeftLogischeActieTekst() const;
  // True when a double click opens the properties, not the inline edit.
  static bool OpentEigenschappen(const TTekst* Tekst);
  // The popup of a text (drawing mode only).
  QMenu* pop_tekst = nullptr;
  QAction* pop_teksteditItem = nullptr;    // "Wijzig tekst"
  QAction* pop_tekstpropItem = nullptr;    // "Eigenschappen"
  QAction* pop_tekstcopyItem = nullptr;    // "Kopieer opmaak"
  QAction* pop_tekstpasteItem = nullptr;   // "Plak opmaak"
  QAction* pop_tekstdelItem = nullptr;     // "Verwijder"
  QPointer<TTekst> PopTekst;
  // Prepares the popup for a text; false outside the drawing mode.
  bool pop_tekstPopup(TTekst* Tekst);
  void pop_teksteditClick();
  void pop_tekstpropClick();
  void pop_tekstcopyClick();
  void pop_tekstpasteClick();
  void pop_tekstdelClick();

  // ---- Seams of the designer's other pages ----
  void VerwerkSeinProperties();
  void VerwerkSchakelaarProperties();
  void VerwerkOntkoppelProperties();
  void VerwerkWisselProperties();
  void VerwerkStootblokProperties();
  void VerwerkPerronProperties();
  void VerwerkPijlProperties();
  // True when some route holds the switch among its items.
  bool SchakelaarInWisselstraat(const QObject* Schakelaar) const;
  // Platforms in list order, the first in front, all behind the other
  // objects; also after a page switch.
  void StapelPerrons();
  // The number the active turnout may take (its own when a namesake with
  // other drive settings already has it).
  int WisselNummerToegestaan(int Nummer);
  // Fills the tools window's page of the element's class in its mode.
  void ToonElementPagina(Wissels::TWisselPre* Element);
  // Copies the drive settings of a turnout to its namesakes.
  void SynchroniseerGelijkeWissels(Wissels::TWissel* Wissel);

  // ---- Copy and paste, keys, stepping ----
  QMenu* pop_delete = nullptr;
  QPointer<QObject> PopDeleteObject;   // the element of pop_delete, none for the active line
  int PopDeleteTag = 0;                // screen position x * 10000 + y
  QPoint KopieerPositie;               // where a line set was copied
  bool MuisTraag = false;
  bool KnipperStopPosten = true;
  bool PaginaZelfGekozen = false;
  void ToonDeleteMenu(QObject* Element);
  void pop_deletekopieerClick();
  void pop_deleteitemClick();
  // Shows a dialog of the designer modally (as a modal window of the main
  // window when there is one); a test answers through ToonDialoogHaak.
  int ToonDialoog(QDialog& Dialoog);
  std::function<int(QDialog&)> ToonDialoogHaak;
  // Finds the elements that use an address (dialog Tf_zoek) and has them
  // blink; only while drawing.
  void ZoekAdres();
  // The search itself: every element with address Adres and decoder kind
  // Soort (-1 any) blinks; the first found is shown. True when found.
  bool ZoekAdresOp(int Adres, int Soort);
  // Pastes the copied object at the position of pop_newitems' tag.
  void Plakken();
  // Ctrl+V: pastes at a window position, clamped into the drawing first.
  void PlakOp(QPoint Positie);
  // True when the key was the designer's.
  bool FormKeyDown(int Toets, Qt::KeyboardModifiers Mods);
  void FormKeyUp(Qt::KeyboardModifiers Mods);
  void TabSchuifOp(bool Vooruit);
  // Shifts everything on the current page; false (a beep) when something
  // would leave the drawing.
  bool SchuifPaginaOp(int dx, int dy);

  // ---- Palette drops ----
  // True when the dragged object may be dropped: a sample of the tools
  // window's palette, in the drawing mode.
  bool FormDragOver(QObject* Bron) const;
  // Makes a new object of the sample's kind at (X, Y) on the current page.
  void FormDragDrop(QObject* Bron, int X, int Y);

  // ---- Drags of the drawing's own objects ----
  // Shift with the left button on a signal while signals are edited: the
  // signal is dragged at once, for the tools window's signal lists.
  void SleepSein(TSeinPlus* Sein);
  // What a drag of the designer names, looked up again by its id: the
  // signal or the block panel; none when it is gone or not ours.
  QObject* SleepBron(const QMimeData* Data) const;
  // A hand point dragged onto another one: while hand routes are edited the
  // two become the ends of the hand route. True when taken.
  bool HandPuntDragOver(u_bnvar::THandPunt* Doel, const QMimeData* Data) const;
  bool HandPuntDragDrop(u_bnvar::THandPunt* Doel, const QMimeData* Data);
  // The designer's colours of one element; nothing for another class.
  void KleurWissel(Wissels::TWisselPre* Element);
  void KleurDraaischijf(Wissels::TWisselPre* Element);
  void KleurOntkoppel(Wissels::TWisselPre* Element);
  void KleurStootblok(Wissels::TWisselPre* Element);
  void KleurPijl(Wissels::TWisselPre* Element);

  // The diagram extent grows to take (right, bottom).
  void Groei(int64_t Rechts, int64_t Onder);

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  void MaakMenus();
  void StapNaar(const std::vector<Wissels::TWisselPre*>& Lijst, bool Vooruit, bool Knipper);
  void KoppelElement(Wissels::TWisselPre* e, int Pagina, int Top, int Left, const u_varfilbaan::TFileWiss* Rec);
  void KoppelBlokHandlers(TBlokBaanOH* b);
  void LaadRoute(const u_varfilbaan::TFileWstr& r, int16_t Conv);
  void KoppelSeinen();
  void VerwijderElement(Wissels::TWisselPre* e);
  void HandPuntMuis(u_bnvar::THandPunt* h, QMouseEvent* e);
  // Mode "Gegevens koppelen aan blok": a turntable or arrow pressed joins
  // or leaves the active block.
  void KoppelAanActiefBlok(Wissels::TWisselPre* Element);
  // The route mode's press on an arrow: Shift toggles its membership of the
  // active route, a double click its mirroring.
  void PijlInRouteMuis(Wissels::TPijl* Pijl, platform::TShiftState Shift);
  void InBlokMuis(TInBlokOH* m, QMouseEvent* e);
  void TekstMuisNeer(TTekst* t, QMouseEvent* e);
  void TekstMuisBeweging(TTekst* t, QMouseEvent* e);
  void TekstMuisOp(TTekst* t, QMouseEvent* e);
  void LijnPuntMuisNeer(TLijnImagePunt* p, QMouseEvent* e);
  void LijnPuntMuisBeweging(TLijnImagePunt* p, QMouseEvent* e);
  void LijnPuntMuisOp(TLijnImagePunt* p, QMouseEvent* e);
  QPoint puntGrijp_;
  bool vernietigd_ = false;
  bool lijnSlepen_ = false;
  bool lijnPuntSlepen_ = false;   // the press on the handle may drag it
  bool elementLos_ = false;       // a release passed on to its element
  QPoint handSleepStart_;         // press on a hand point that may become a drag
  QPointer<u_bnvar::THandPunt> handSleepBron_;
};

// The colours a text shows by its BlokColor: the font colour (1), the
// background colour (2) or both (3) become those of a free block's look;
// 0 leaves both as they are.
void BlokKleuren(uint8_t BlokColor, platform::TColor& FontKleur, platform::TColor& Achtergrond);

// What the text properties dialog checks on OK, in its order.
struct TTekstInvoer {
  std::string Tekst;
  uint8_t Code = 0;          // ToonTekstVan
  uint8_t BlokText = 0;
  bool Achtergrond = false;
  int Hoek = 0;              // degrees
  bool BlokGekozen = false, TelfGekozen = false, OpstGekozen = false, AcloGekozen = false;
};
// The refusal of the first failing check ("" when everything holds); Fout
// tells whether it is an error box (the later checks) or a plain message.
std::string ControleerTekstInvoer(const TTekstInvoer& Invoer, bool* Fout = nullptr);

// The designer's opener for the main window's menu and toolbar ("baan").
void RegistreerBaanontwerp();

// Marks a question or dialog of the designer as showing for its duration
// (the main window's DialoogActief): a network command that would close the
// program meanwhile waits for it.
class TDialoogVlag {
 public:
  TDialoogVlag();
  ~TDialoogVlag();
  TDialoogVlag(const TDialoogVlag&) = delete;
  TDialoogVlag& operator=(const TDialoogVlag&) = delete;

 private:
  bool oud_ = false;
};

}  // namespace u_f_baan

#pragma once
// The designer's tools window: one page per edit mode, the block pairs with
// their in-block points, the occupancy links and the crossover rules, and
// the writers of their layout-file lines (INBV, BZWL, WOVE).
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Wissels.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMimeData;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;

namespace u_bnvar {
class TLijnen;
class THandPunt;
class TBlokBaan;
}  // namespace u_bnvar
namespace u_varfilbaan {
struct TFileWove;
}

namespace u_f_baan {
class Tf_baan;
class TInBlokOH;
}  // namespace u_f_baan

namespace u_f_bntl {

// A drawn sample of the palette: the line (a diagonal) or the in-block
// marker (a filled circle).
class TPaletTekening : public QWidget {
 public:
  enum TVorm { Lijn, Cirkel };
  TPaletTekening(TVorm Vorm, QWidget* Ouder);
  TVorm Vorm;
  platform::TColor Kleur = 0;
  int Dikte = 2;

 protected:
  void paintEvent(QPaintEvent*) override;
};

// A pair of neighbouring blocks with the points between them.
struct TRecHlp {
  int32_t VanId = 0, NaarId = 0;
  int32_t VanNr = 0, NaarNr = 0;
  std::string Tekst;
  std::vector<std::string> Punten;   // items of the block file's point list
  std::string InBlokGroepen;
};

// The block pairs of the open designer, in the order read.
extern std::vector<std::unique_ptr<TRecHlp>> BlokParen;
TRecHlp* ZoekBlokPaar(int32_t VanId, int32_t NaarId);
std::string BlokPaarHint(int32_t BlokId);

// A drawing object linked to an occupancy detector: a line set or a widget
// (turnout, in-block marker, hand point).
struct TBezetLink {
  u_bnvar::TLijnen* Lijn = nullptr;
  QObject* Object = nullptr;
  bool operator==(const TBezetLink& a) const { return Lijn == a.Lijn && Object == a.Object; }
};

// A shunting signal of the shown route.
struct TRangeer {
  QPointer<QObject> Sein;   // a designer signal
  int8_t Stand = -1;        // aspect index 0..11, -1 the default aspect
  bool Beperkt = false;     // "Beperkte snelheid"
  int32_t VrijOp = -10000;  // a detector number, or -10000 - k for point k
};

// A crossover rule: with A at the position, B stays free.
struct TOverloopRegel {
  uint8_t Stand = 0;
  uint8_t DecoderSoort = 0;
  QPointer<Wissels::TWissel> A, B;
};

class Tf_bntl : public QWidget {
 public:
  explicit Tf_bntl(u_f_baan::Tf_baan* Baan);
  ~Tf_bntl() override;

  u_f_baan::Tf_baan* Baan;
  bool Vullen = false;   // the filling flag

  // ---- Controls ----
  QTabWidget* Notebook1 = nullptr;
  QTabWidget* Notebook2 = nullptr;
  QCheckBox* chk_raster = nullptr;
  QCheckBox* chk_toonraster = nullptr;
  QCheckBox* chk_lijnnummers = nullptr;
  QPushButton* but_all = nullptr;
  QComboBox* cmb_seinen = nullptr;
  QComboBox* cmb_seinricht = nullptr;
  QListWidget* lst_lijnen = nullptr;
  QListWidget* lst_blok = nullptr;
  QListWidget* lst_lijnnrs = nullptr;
  QLabel* lbl_bloknr = nullptr;
  QComboBox* cmb_funcsrtwis = nullptr;
  QComboBox* cmb_funcsrtsein = nullptr;
  QComboBox* cmb_schafun = nullptr;
  QComboBox* cmb_funcsrtontk = nullptr;
  QComboBox* cmb_seininblokid = nullptr;    // the signal page's block list
  QComboBox* cmb_bezetnummer = nullptr;
  QLineEdit* edt_telwis = nullptr;
  QLineEdit* edt_tellijn = nullptr;
  QLineEdit* edt_telwaarinblok = nullptr;
  QLineEdit* edt_telhandpunt = nullptr;
  QComboBox* cmb_handlaagophef = nullptr;
  QComboBox* cmb_handhoogophef = nullptr;
  QComboBox* cmb_vannaar = nullptr;
  QListWidget* lst_inbvlijst = nullptr;
  QMenu* pop_convinblok = nullptr;
  QComboBox* cmb_straatnr = nullptr;
  QComboBox* cmb_handwisstraatnr = nullptr;
  QListWidget* lst_straten = nullptr;
  QListWidget* lst_handstraten = nullptr;
  QListWidget* lst_lijnnrswissel = nullptr;
  QComboBox* cmb_overgelijkenummers = nullptr;
  QComboBox* cmb_overwissid = nullptr;
  QListWidget* lst_overanderewis = nullptr;
  QRadioButton* rbt_overrecht = nullptr;
  QRadioButton* rbt_overafb = nullptr;
  QRadioButton* rgr_overactie_bezet = nullptr;
  QRadioButton* rgr_overactie_vrij = nullptr;
  QMenu* pop_overloop = nullptr;
  // turnout page
  QSpinBox* spn_wisselnr = nullptr;
  QSpinBox* spn_wisselnrdrieweg = nullptr;
  QCheckBox* chk_wissfoutaangesloten = nullptr;
  QCheckBox* chk_wissfoutaangdrie = nullptr;
  QDoubleSpinBox* spn_wiskrachttijd = nullptr;
  QCheckBox* chk_wissaltijdinit = nullptr;
  QCheckBox* chk_wissheenenweer = nullptr;
  QCheckBox* chk_kwdubbelenkel = nullptr;
  QButtonGroup* grp_kruising = nullptr;
  QRadioButton* rbt_heeleng = nullptr;
  QRadioButton* rbt_halfengbo = nullptr;
  QRadioButton* rbt_halfengon = nullptr;
  QRadioButton* rbt_halfengli = nullptr;
  QRadioButton* rbt_halfengre = nullptr;
  QCheckBox* chk_wisdefstand = nullptr;
  QWidget* bev_wissdefault = nullptr;
  Wissels::TWissel* wis_default = nullptr;
  QSpinBox* spn_wissnetid = nullptr;
  QComboBox* cmb_wissnettype = nullptr;
  // uncoupler page
  QSpinBox* spn_ontkoppelnr = nullptr;
  QRadioButton* rbt_rechtdoor = nullptr;
  QRadioButton* rbt_afbuigend = nullptr;
  QButtonGroup* grp_ontkuitgang = nullptr;
  QComboBox* cmb_ontkoppel = nullptr;
  QDoubleSpinBox* spn_ontkrachttijd = nullptr;
  QDoubleSpinBox* spn_ontreset = nullptr;
  // signal page (cmb_funcsrtsein and cmb_seininblokid above)
  QSpinBox* spn_seinnr = nullptr;
  QCheckBox* chk_seinfoutaangesloten = nullptr;
  QDoubleSpinBox* spn_seinkrachttijd = nullptr;
  QComboBox* cmb_seinprot = nullptr;
  QListWidget* cli_naarblok = nullptr;   // check list of block numbers
  QComboBox* cmb_seinkoppel = nullptr;
  QComboBox* cmb_seinduitshoofd = nullptr;
  QComboBox* cmb_seinkoppelstandvoor = nullptr;
  QButtonGroup* rgr_defstand = nullptr;
  QButtonGroup* rgr_cijferbak = nullptr;
  QWidget* grp_defstand = nullptr;
  QWidget* grp_cijferbak = nullptr;
  QCheckBox* chk_belgtegenspoor = nullptr;
  QCheckBox* chk_seinnetwerk = nullptr;
  QLabel* lbl_seinsoort = nullptr;
  QPushButton* but_suit = nullptr;
  std::string SeinDrieStands;            // the page's extended text
  int SeinBlokOnthouden = -2;            // block number the destination list was filled for
  // route page
  QComboBox* cmb_seinkoppelwstr = nullptr;
  QRadioButton* rbt_straatohwissel = nullptr;
  QRadioButton* rbt_straatohrangeer = nullptr;
  QComboBox* cmb_wisselmaxsnel = nullptr;
  QSpinBox* spn_maxsnlhd = nullptr;
  QComboBox* cmb_maxsnlhdloc = nullptr;
  bool MaxSnlhdLocGeforceerd = false;   // "N.v.t." forced by the restriction kind
  QComboBox* cmb_snlhdophef = nullptr;
  QCheckBox* chk_belgkeper = nullptr;
  QCheckBox* chk_remwegtekort = nullptr;
  QPushButton* but_vrijgave = nullptr;
  QPushButton* but_hccm1 = nullptr;
  QSpinBox* spn_voorrangsprio = nullptr;
  QMenu* pop_straten = nullptr;
  QAction* pop_kopieerstraat = nullptr;
  QAction* pop_plakstraat = nullptr;
  QAction* pop_verwijderstraat = nullptr;
  // The route remembered by "Kopieer gehele wisselstraat" (a reference).
  const void* GekopieerdeStraat = nullptr;
  // The points of the shown pair as comma text, for the release dialog.
  std::string PuntenTekst;
  // switch page (cmb_schafun above)
  QSpinBox* spn_schakelnr = nullptr;
  QCheckBox* chk_schafout = nullptr;
  QLineEdit* edt_hinttekst = nullptr;
  QDoubleSpinBox* spn_schkrachttijd = nullptr;
  QCheckBox* chk_schaonzichtbaar = nullptr;
  QCheckBox* chk_schaaltijd = nullptr;
  QCheckBox* chk_schauitnastraat = nullptr;
  QSpinBox* spn_schdinpuls = nullptr;
  QCheckBox* chk_schaltijdinit = nullptr;
  QCheckBox* chk_schheenenweer = nullptr;
  QRadioButton* rbt_schalogzet = nullptr;
  QRadioButton* rbt_schalogtoon = nullptr;
  QComboBox* cmb_schalogzet = nullptr;
  QComboBox* cmb_schalogtoon = nullptr;
  QCheckBox* chk_schainvert = nullptr;
  // platform page
  QListWidget* lst_stat_coor = nullptr;
  QSpinBox* spn_stat_valx = nullptr;
  QSpinBox* spn_stat_valy = nullptr;
  QPushButton* but_stat_voeg = nullptr;
  QPushButton* but_stat_delete = nullptr;
  QSpinBox* spn_stat_lijndikte = nullptr;
  QCheckBox* chk_stat_opntekenen = nullptr;
  platform::TColor ccl_stat_rand = 0, ccl_stat_opvul = 0;   // the colour choosers' colours
  QPushButton* but_perronopvoorgrond = nullptr;
  QPushButton* but_perronopachtergrond = nullptr;
  // arrow page
  QSpinBox* spn_pijlgraden = nullptr;
  QSpinBox* spn_pijlgrootte = nullptr;
  QCheckBox* chk_pijltoonalleenbezet = nullptr;
  QCheckBox* chk_pijlvrijmetblok = nullptr;
  // hand routes page
  QListWidget* lst_handseinlaag = nullptr;   // side 1: from the blinking point
  QListWidget* lst_handseinhoog = nullptr;   // side 2
  QCheckBox* chk_handlaag = nullptr;
  QCheckBox* chk_handhoog = nullptr;
  QComboBox* cmb_handlaagricht = nullptr;
  QComboBox* cmb_handhoogricht = nullptr;
  QPushButton* but_hccm2 = nullptr;
  // shunting signals of the route
  QTableWidget* sgr_rangeer = nullptr;
  QComboBox* cmb_vrijop = nullptr;
  QMenu* pop_rangeer = nullptr;
  QMenu* mnu_seinstand = nullptr;
  std::vector<TRangeer> Rangeer;
  // buffer-stop page: "Richting van tekenen", ids 0..3
  QButtonGroup* rgr_richting = nullptr;
  QWidget* grp_richting = nullptr;

  // ---- State ----
  std::vector<std::string> DecoderCodes;
  std::vector<std::string> DecoderNamen;
  std::vector<std::vector<TBezetLink>> BezetLijsten;   // one per detector of cmb_bezetnummer
  std::vector<TOverloopRegel> OverloopRegels;
  int32_t PaarVan = -1, PaarNaar = -1;
  QPointer<u_bnvar::THandPunt> HandPunt1, HandPunt2;   // the chosen hand points
  // The route between blocks: the from-block and to-block ids chosen.
  int32_t StraatVanId = -1, StraatNaarId = -1;

  // ---- Decoder kinds ----
  uint8_t GeefDefaultFunctieSoort() const;
  uint8_t GeefFunctieSoortWissel() const;
  uint8_t GeefFunctieSoortSein() const;
  uint8_t GeefFunctieSoortOntkoppel() const;
  uint8_t GeefFunctieSoortSchakelaar() const;
  const std::vector<std::string>& GeefFunctieSoortNamen() const { return DecoderNamen; }
  bool HeeftFunctieSoorten() const { return !DecoderCodes.empty(); }
  bool KentFunctieSoort(uint8_t Soort) const;

  // ---- Pages ----
  void FormShow();
  void ZetPaginaVoorActie(int Actie);
  void PaginaGewijzigd();
  void ToonPagina(const std::string& Naam);

  // ---- Blocks and lines ----
  void VoegBlokToe(int32_t Nummer, u_bnvar::TBlokBaan* Blok);
  void SorteerBlokken();
  void VoegLijnToe(int Nummer);
  void VerwijderLijnUitLijst(int Nummer);
  int LaatsteLijnNummer() const;
  void KiesLijn(int Nummer);
  int GekozenLijn() const;
  int GekozenBlokId() const;
  void WisHandPuntVelden();

  // ---- Block pairs and in-block points ----
  void LeesBlokParen();
  bool KiesBlokPaar(int32_t VanId, int32_t NaarId, bool Selecteer);
  TRecHlp* GeefBlokPaar() const;
  void HerhaalBlokPaar();
  void WisBlokPaar();
  void cmb_vannaarChange();
  void lst_inbvlijstClick();
  std::string GeefPuntGroep() const;
  void ZetPuntGroep(const std::string& Tekst);
  static std::string PuntTekst(const std::string& Punt);
  static std::string PuntOmschrijving(const TRecHlp* Paar, int k);
  void SchrijfInBlokPunten();
  std::string GeefBlokHint(const QObject* Blok) const;
  void pop_liblcombClick();
  void pop_liblallClick();

  // ---- Occupancy links ----
  bool ZetInBezetLijst(const TBezetLink& Object, bool Toevoegen);
  bool ZetInBezetLijst(u_bnvar::TLijnen* Lijn, bool Toevoegen) { return ZetInBezetLijst(TBezetLink{Lijn, nullptr}, Toevoegen); }
  bool ZetInBezetLijst(QObject* Object, bool Toevoegen) { return ZetInBezetLijst(TBezetLink{nullptr, Object}, Toevoegen); }
  int ZoekAndereBezetmelding(const TBezetLink& Object) const;
  bool ZoekInBezetLijst(const TBezetLink& Object) const;
  void VerwijderUitAlleBezetLijsten(const TBezetLink& Object);
  void TelBezetLijst();
  void SchrijfBezetWisLijn();
  const std::vector<TBezetLink>* GekozenBezetLijst() const;

  // ---- Crossover rules ----
  void WisOverloopLijsten();
  void StartOverloop();
  void cmb_overgelijkenummersChange();
  void KiesOverloopGroep(Wissels::TWissel* Wissel);
  void cmb_overwissidChange();
  void lst_overanderewisClick();
  void KiesOverloopWissel(Wissels::TWissel* Wissel, bool Popup);
  int HeeftOverloopRegel(uint8_t Stand, const Wissels::TWissel* A, const Wissels::TWissel* B) const;
  void ZetOverloopRegel(bool Vrij, Wissels::TWissel* A = nullptr, Wissels::TWissel* B = nullptr);
  void VerwijderOverloopRegels(const QObject* Element);
  void LeesOverloopRegel(const u_varfilbaan::TFileWove& Rec);
  void SchrijfOverloop();
  void ControleerOverloopSoorten();
  uint8_t GeefOverloopStand() const;
  void OverloopStandGeklikt();
  void rgr_overactieClick(bool Vrij);

  // ---- Element pages ----
  void WisselChange(QObject* Sender);
  void OntkoppelChange();
  void StootblokChange();
  // The pages' controls; one change handler per page.
  void MaakElementPaginas();
  QWidget* Pagina(const char* Naam) const;

  // ---- Signal page ----
  void MaakSeinPagina();
  int32_t GeefSeinBlokId() const;
  void KiesSeinBlok(int32_t Id);
  std::string GeefSeinProtocol() const;
  void VulHoofdseinen(int32_t BlokId);
  void SeinBlokGewijzigd();
  void VulVolgendHoofdsein();
  void SeinChange(QObject* Sender);
  void CmbSeinChange();
  void cli_naarblokClickCheck();
  void SeinPropWijzig();
  // "Uitgebreid": the extended properties dialog of the signal.
  void but_suitClick();
  // A signal of the drawing dropped on a signal-link combo: selects it when listed.
  bool DragDropAcceptSein(QComboBox* Doel, QObject* Bron);
  // A block panel dropped on the block combo.
  bool CmbSeinInBlokDragDrop(QObject* Bron);
  // Accepted over a signal-link combo: a signal of the designer's drawing.
  bool DragOverAcceptSein(QObject* Bron) const;
  // Drags of the designer over the signal combos (the three signal-link
  // combos and the block combo); true when the event was theirs.
  bool SeinSleepFilter(QObject* o, QEvent* e);

  // ---- Switch, platform and arrow pages ----
  void MaakOverigePaginas();
  void SchakelaarChange(QObject* Sender);
  void rbt_schalogact();
  void PerronChange(QObject* Sender);
  void lst_stat_coorClick();
  void but_stat_voegClick();
  void but_stat_deleteClick();
  // A corner row dragged onto another row.
  bool VerplaatsHoek(int Van, int Naar);
  void but_perronopvoorgrondClick(bool Voorgrond);
  void PijlChange();

  // ---- Hand routes page ----
  void MaakHandPagina();
  void KiesHandPunten(u_bnvar::THandPunt* A, u_bnvar::THandPunt* B);
  // A signal dropped on a side list (Zijde 1 or 2).
  bool HandSeinNeerzetten(int Zijde, QObject* Bron);
  void HandSeinClick(int Zijde);
  void HandVrijClick(int Zijde);
  void VerwijderHandSein(int Zijde);
  void HandToegestaan(int Zijde);
  void HandRichting(int Zijde);
  // Popup of both side lists: "Verwijder geselecteerd sein" and
  // "Verplaats naar laatste regel".
  QMenu* pop_handwisselstr = nullptr;
  QAction* pop_handseinverwijder = nullptr;
  QAction* pop_handseinlaatste = nullptr;
  int PopHandZijde = 1;
  void pop_handwisselstrPopup(int Zijde);
  // The selected signal goes to the end of its side, keeping its detector.
  void VerplaatsHandSeinNaarLaatste(int Zijde);
  // Delete in a side list: the signal leaves it after a question.
  void HandSeinDelete(int Zijde);
  // A drop of an entry of the item list on another entry (lst_straten or
  // lst_handstraten); true when the items were reordered.
  bool StraatItemNeerzetten(QListWidget* Lijst, QObject* Bron, QPoint Positie);
  // Whole hand routes (popup of lst_handstraten).
  QMenu* pop_hstraten = nullptr;
  const void* GekopieerdeHandStraat = nullptr;
  void pop_hkopieerClick();
  void pop_hplakClick();
  void pop_hverwijderClick();

  // ---- Shunting signals of a route ----
  void MaakRangeerPagina();
  void LeesRangeer(const std::string& Tekst);
  std::string RangeerTekst() const;
  void BewaarRangeer();
  void VulRangeer();
  std::string VrijOpTekst(int32_t VrijOp) const;
  // A signal of the drawing dropped on the grid; false when refused.
  bool RangeerSeinNeerzetten(QObject* Bron);
  // The points of the pair, then the occupancy numbers (cmb_vrijop's items).
  void VulVrijOp(int Rij);
  void KiesVrijOp(int Rij, int Index);
  void VerwijderRangeer(int Rij);
  void VerplaatsRangeerNaarLaatste(int Rij);
  // Rebuilds "Seinstand" for the entry of a row.
  void VulSeinstandMenu(int Rij);
  void ZetSeinstandRangeer(int Rij, int Tag);

  // ---- Route page ----
  void MaakStraatPagina();
  // A pair was chosen in the route mode: its release points, the lowest
  // route number in use, then the designer shows the route.
  void KiesStraatPaar(const TRecHlp* Paar);
  void VulOpheffenBij(int32_t VanId, int32_t NaarId);
  void VulVolgendSeinStraat(int32_t BlokId);
  void KiesVolgendSeinStraat(const QObject* Sein);
  void ZetSnelheidsbeperking(int i);
  void cmb_wisselmaxsnelClick();
  void spn_maxsnlhdClick();
  void cmb_seinkoppelwstrClick();
  void StraatOptieClick();
  // "Vrijgave wisselstraat": the release dialog of the shown route.
  void but_vrijgaveClick();
  // "Aanvullende blokkaarten": the extra block cards of the active route.
  void HCCMExtraBlokClick(QPushButton* Knop);
  // Fills the route controls from a stored route (the designer's showing).
  void ToonStraatVelden(const void* Straat);
  void ToonBlokkaartenHint(QPushButton* Knop, const std::string& Kaarten);
  // The route's item at Van moves to Naar (a drag within the item list).
  bool VerplaatsStraatItem(int Van, int Naar);
  // The number list: " *" after every other number with a route (opening),
  // plain numbers again (closing).
  void MarkeerStraatNummers(QComboBox* Combo, bool Markeer);
  // Item n (1..10) of pop_wisselstrvlgnr: "Selecteer" or "Verplaats naar".
  void VulVolgnrMenu(QComboBox* Combo);
  void KiesVolgnr(QComboBox* Combo, int n);
  QMenu* pop_wisselstrvlgnr = nullptr;
  void pop_stratenPopup();
  void pop_kopieerstraatClick();
  void pop_plakstraatClick();
  void pop_verwijderstraatClick();

  // ---- Palette (page "Algemeen") ----
  // The samples are dragged onto the designer; every one of them is owned
  // by this window.
  std::vector<Wissels::TWissel*> pal_wissels;       // normal, three-way, crossings
  std::vector<Wissels::TStootBlok*> pal_stootblokken;
  Wissels::TDraaischijf* pal_draaischijf = nullptr;
  std::vector<Wissels::TOntkoppel*> pal_ontkoppel;
  Wissels::TPerron* pal_perron = nullptr;
  QLabel* lbl_punthandstraat = nullptr;
  TPaletTekening* shp_waarinblok = nullptr;
  TPaletTekening* pbo_lijn = nullptr;
  QLabel* lbl_tekst = nullptr;
  Wissels::TSchakelaar* sch_schakel = nullptr;
  Wissels::TPijl* pal_pijl = nullptr;
  Wissels::TSein* sei_drag = nullptr;
  QPushButton *spb_links = nullptr, *spb_rechts = nullptr, *spb_hoger = nullptr, *spb_lager = nullptr,
              *spb_linkshoger = nullptr, *spb_rechtshoger = nullptr, *spb_linkslager = nullptr,
              *spb_rechtslager = nullptr;
  QPushButton *spb_seinrechts = nullptr, *spb_seinlinks = nullptr;
  // Per template of cmb_seinen: its type string and its SEIN id.
  std::vector<std::string> SeinTypeStrings;
  std::vector<int32_t> SeinSjabloonIds;
  void MaakPalet();
  // Fills cmb_seinen from the SEIN records and selects the saved template.
  void VulSeinSjablonen();
  // Every sample of the palette, in a fixed order (the drag carries the index).
  std::vector<QObject*> PaletBronnen() const;
  bool IsPaletBron(const QObject* Bron) const;
  QObject* PaletBron(int Index) const;
  // The sample a drag carries; none for another drag.
  QObject* PaletBron(const QMimeData* Data) const;
  // Starts dragging a sample (the mouse went down on it).
  void BeginPaletSleep(QObject* Bron);
  void ZetKleuren();
  void ZetPaletHints();
  // The palette signal follows the chosen template and orientation.
  void WijzigDragSein();
  std::string GeefNieuwSeinType() const;
  // The shift buttons: one grid step, the selection or (but_all) everything.
  void Opschuiven(int dx, int dy);
  // "Draai sein": the signal being edited turns right or left.
  void spb_seinClick(bool Rechts);
  // A press on a buffer-stop sample; true when the sample is to be dragged.
  bool StootBlokMouseDown(Wissels::TStootBlok* Sjabloon, Qt::MouseButton Knop, Qt::KeyboardModifiers Mods);

  // ---- Seams of the pages of the other edit modes ----
  void ToonWissel(QObject* Element);
  void ToonSein(QObject* Element);
  void ToonOntkoppel(QObject* Element);
  void ToonSchakelaar(QObject* Element);
  void ToonStootblok(QObject* Element);
  void ToonPerron(QObject* Element);
  void ToonPijl(QObject* Element);
  void VerwerkWisselsInStraat(const void* Straat);
  void ToonStraatStatus(const void* Straat);
  void WisStraatVelden();
  void WisLijnSelectie();
  void VolgGelijkeWissels(QObject* Element);
  void ZetHandStraatActief(bool Aan);
  void ToonHandStraat(const void* Straat);
  void LijnInBlokGewijzigd();
  void LijnInStraatGewijzigd();
  int GeefNieuwSeinId() const;
  std::string GeefNieuwSeinLetter() const;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  bool event(QEvent* e) override;

 private:
  bool PaletFilter(QObject* o, QEvent* e);
  void MaakPaginas();
  QWidget* pagina(const char* Naam);
};

}  // namespace u_f_bntl

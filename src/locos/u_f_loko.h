#pragma once
// The locomotive editor "Onderhouden locomotieven": the table LOKO with the
// identity, decoder, lengths and options of a locomotive, its decoder steps,
// the functions of the locomotive and its cab car, and a free info text
// (locdb/l<id>.dba). Storing brings the locomotive's run record in line;
// deleting takes its run record, its run state and its braking data along.
//
// In network mode the window receives the locomotive records of the other
// PCs (41, 42, 60, 65): a received record or deletion never touches the
// locomotive being edited.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <QPointer>
#include <string>
#include <vector>

#include "u_f_childini.h"
#include "u_netrec.h"
#include "u_f_loke.h"
#include "u_f_loko_meting.h"
#include "u_lokf.h"
#include "u_lokfunctie.h"
#include "u_varfil.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QTabBar;
class QTableWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QGroupBox;
class QLayout;
class QStackedWidget;
class QToolButton;
class TToviCheckListbox;

namespace ToviComm {
class TToviCom;
}

namespace u_f_loko {

// The main window's command station (nullptr without a main window).
ToviComm::TToviCom* DigitaleCentrale();
// Communication is on: "&Centrale eenheid" ticked and, with MoetBruikbaar,
// the item enabled as well.
bool CentraleAan(bool MoetBruikbaar = false);

class Tf_loko : public u_f_childini::Tf_childini, public u_netrec::TLokoRegels {
 public:
  explicit Tf_loko(QMdiArea* Area = nullptr);
  ~Tf_loko() override;

  // ---- Page "Stamgegevens" ----
  QLineEdit* edi_naam = nullptr;
  QLineEdit* edi_kortoms = nullptr;
  QComboBox* cmb_typeid = nullptr;          // items carry the type id
  QRadioButton* rbt_sneltreintype = nullptr;
  QRadioButton* rbt_snelloco = nullptr;
  QLabel* ima_picture = nullptr;
  QPushButton* but_zkimage = nullptr;
  QPushButton* but_delimage = nullptr;
  QLabel* lbl_decoder = nullptr;
  QSpinBox* spn_decoder = nullptr;
  QLineEdit* edt_decinst = nullptr;
  QDoubleSpinBox* spn_loclengte = nullptr;
  QDoubleSpinBox* spn_lengteopschijf = nullptr;
  QSpinBox* spn_maxsnelvo = nullptr;
  QSpinBox* spn_maxsnelac = nullptr;
  QSpinBox* spn_startsnlhd = nullptr;
  QDoubleSpinBox* spn_vertragingdec = nullptr;
  QLabel* lbl_stap = nullptr;
  QComboBox* cmb_stap = nullptr;            // items carry the format code
  QCheckBox* chk_treinstel = nullptr;
  QCheckBox* chk_elektrisch = nullptr;
  QCheckBox* chk_actief = nullptr;
  QCheckBox* chk_lichtaansturen = nullptr;
  QCheckBox* chk_telex = nullptr;
  QCheckBox* chk_leerremmen = nullptr;
  QCheckBox* chk_richtdraai = nullptr;
  QCheckBox* chk_andersom = nullptr;
  QCheckBox* chk_vlengte = nullptr;
  QCheckBox* chk_extra4func = nullptr;
  QSpinBox* spn_decnrextra = nullptr;
  QSpinBox* spn_masoptrek = nullptr;
  QSpinBox* spn_masstop = nullptr;
  QPushButton* but_ecosid = nullptr;        // "Koppel centrale" (Ecos, MFX)
  // ---- Page "Geijkte snelheid" ----
  QWidget* tab_snelheid = nullptr;
  QLabel* lbl_snelniet = nullptr;           // the note shown while the page does not apply
  QListWidget* lst_snelheden = nullptr;     // "<step> = <value>" for steps 1..S
  QSpinBox* spn_sneldig = nullptr;          // "Digitaal"
  QSpinBox* spn_snelkmpu = nullptr;         // "km/uur" (DINAMO "DA": the DINAMO step)
  QPushButton* but_bereken = nullptr;
  QPushButton* but_schonen = nullptr;       // "Schoon metingen"
  // The measurement between two detectors.
  QPushButton* but_activeer = nullptr;      // "Start meting" / "Handmatig invullen"
  QPushButton* but_bepaalrichting = nullptr;
  QPushButton* but_startmeting = nullptr;   // "Start 1 of meer metingen"
  QPushButton* but_noodstop = nullptr;
  QRadioButton* rbt_1meting = nullptr;
  QRadioButton* rbt_metingentot = nullptr;
  QSpinBox* spn_kmpu = nullptr;             // a series measures up to this speed
  QLabel* lbl_meting = nullptr;             // "Laatste meting: ..."
  QLabel* lbl_bztm1 = nullptr;              // "1 vrij" / "1 bezet"
  QLabel* lbl_bztm2 = nullptr;
  std::array<QCheckBox*, 28> chk_lokf{};    // "Aan te sturen functies:"
  // ---- Page "Decoderstappen" ----
  QWidget* tab_eigenschap = nullptr;
  QSpinBox* spn_minsnlhdvo = nullptr;
  QSpinBox* spn_gemsnlhdvo = nullptr;
  QSpinBox* spn_maxsnlhdvo = nullptr;
  QSpinBox* spn_minsnlhdac = nullptr;
  QSpinBox* spn_gemsnlhdac = nullptr;
  QSpinBox* spn_maxsnlhdac = nullptr;
  QCheckBox* chk_achteruit = nullptr;       // "&Achteruit": reverse steps of their own
  QLabel* lbl_stappenniet = nullptr;        // the note shown while the page does not apply
  // The speed test: the column and the value it drives at.
  QRadioButton* rbt_testvo = nullptr;       // the forward values
  QRadioButton* rbt_testac = nullptr;       // the backward values
  QRadioButton* rbt_testmin = nullptr;      // "M&inimum snelheid"
  QRadioButton* rbt_testgem = nullptr;      // "&Gemiddelde snelheid"
  QRadioButton* rbt_testmax = nullptr;      // "&Maximum snelheid"
  QRadioButton* rbt_teststart = nullptr;    // "Mi&nimale snelheid" (the start step)
  QPushButton* but_testsnelheid = nullptr;  // "&Test snelheid"
  QPushButton* but_stoploc = nullptr;       // "&Stop locomotief"
  QPushButton* but_keerloc = nullptr;       // "&Keer locomotief"
  QWidget* spn_verandersnel = nullptr;      // the change buttons: one lower, one higher
  QToolButton* but_verandersnelneer = nullptr;
  QToolButton* but_verandersnelop = nullptr;
  QLabel* lbl_testsnelheid = nullptr;       // " Snelheid: <step> vooruit"
  // The block cards: page 0 HCCM, 1 DINAMO, 2 no block control.
  QGroupBox* grp_blokkaart = nullptr;       // "Blokkaart adres(sen)"
  QStackedWidget* pag_blokkaart = nullptr;
  TToviCheckListbox* chk_blokken = nullptr; // HCCM: the cards that drive at the test step
  QCheckBox* chk_dintestkaarten = nullptr;  // "Testtraject activeren"
  QLabel* lbl_blokkaartnoot = nullptr;      // "Voor HCCM" / "Voor DINAMO" / ...
  QLabel* lbl_bloksturingnoot = nullptr;    // only with block control
  // ---- Page "Functies" ----
  QWidget* tab_functies = nullptr;
  QListWidget* lst_funcloc = nullptr;
  QListWidget* lst_funcstuur = nullptr;
  QLineEdit* edt_funcoms = nullptr;
  QCheckBox* chk_funcaansturen = nullptr;
  QCheckBox* chk_funcgeluid = nullptr;
  QCheckBox* chk_funcmotor = nullptr;
  QCheckBox* chk_funcrook = nullptr;
  QCheckBox* chk_functoggle = nullptr;
  QCheckBox* chk_funcrangeeraan = nullptr;
  QCheckBox* chk_funcrangeeruit = nullptr;
  QComboBox* cmb_functype = nullptr;
  QLabel* lbl_functijd = nullptr;
  QSpinBox* spn_functijd = nullptr;
  QSpinBox* spn_funcvlg = nullptr;
  QCheckBox* chk_funcstuur = nullptr;       // "&Stuurstand": the follow-up is a cab-car function
  QComboBox* cmb_funcontkop = nullptr;
  QComboBox* cmb_funcsoort = nullptr;       // items carry the kind id (-1 "N.v.t.")
  QPushButton* but_funcclear = nullptr;
  // ---- Page "Functies uitgebreid" ----
  QWidget* tab_fuitgebreid = nullptr;
  QComboBox* cmb_blokfunc = nullptr;        // "Reageer op blok/richting": the entries
  QPushButton* but_toevoeg = nullptr;
  QPushButton* but_verwijder = nullptr;
  QTabBar* tab_funcuit = nullptr;           // 0 functions, 1 sounds, 2 function decoders
  QTableWidget* grd_items = nullptr;        // rows: the eleven train events
  QComboBox* cmb_functie = nullptr;
  QComboBox* cmb_funclicht = nullptr;
  QSpinBox* spn_dinkick = nullptr;
  QLineEdit* fed_soundfile = nullptr;
  QSpinBox* spn_soundkans = nullptr;
  QSpinBox* spn_schakelnr = nullptr;
  QComboBox* cmb_schakelricht = nullptr;
  QComboBox* cmb_schakelfunctdec = nullptr; // items carry the kind code
  QMenu* pop_kopiefunctie = nullptr;
  // ---- Page "Info" ----
  QWidget* tab_tekst = nullptr;
  QPlainTextEdit* mem_info = nullptr;

  // ---- Seams ----
  // The picture dialog: the file chosen ("" when cancelled).
  std::function<std::string(const std::string& Map)> KiesPlaatje;

  // The sound file dialog ("" when cancelled).
  std::function<std::string(const std::string& Map)> KiesGeluid;
  // The block dialog: its comma list of "<block id>*<from id>" ("" cancelled).
  std::function<std::string()> KiesBlokken;
  // Plays a sound file of the play column.
  std::function<void(const std::string& Bestand)> SpeelGeluid;

  // The coupling dialog: the station's locomotives, and the dialog run
  // (true for OK).
  std::function<std::vector<u_f_loke::TEcosObject>()> HaalEcosLocs;
  std::function<bool(u_f_loke::Tf_loke&)> ToonEcosKoppeling;
  int EcosId() const { return ecosId_; }

  // The station while storing: the slot request of an address (0 granted,
  // 1 pending, else refused), whether it knows the locomotive, the step count
  // its decoder is set to (0 no answer), and the wait between two asks.
  // Verbonden(false): the link is up; Verbonden(true): the station answers.
  std::function<bool(bool Controleer)> Verbonden;
  std::function<uint8_t(uint16_t Adres)> VraagSlot;
  std::function<bool(uint16_t Adres)> LokBekend;
  std::function<int(uint16_t Adres)> LeesStappen;
  std::function<void(int Ms)> Wacht;

  // The station for the speed test and the measurement: a step in a
  // direction (with the measurement's function text), the reverse command,
  // and the DINAMO block cards: a card linked to another (Gelijk: the same
  // polarity), a card unlinked, a card's block switched off.
  std::function<void(int Stap, bool Vooruit, bool Licht)> StuurStap;
  std::function<void()> StuurKeer;
  std::function<void(uint16_t Kaart, uint16_t Doel, bool Gelijk)> KoppelKaart;
  std::function<void(uint16_t Kaart)> OntkoppelKaart;
  std::function<void(uint16_t Kaart)> ZetKaartUit;

  // ---- Operations ----
  void ToonFuncties(const std::string& Tekst);
  std::string GeefFunctieTekst() const;
  const u_lokfunctie::TFunctieLijsten& Functies() const { return functies_; }
  // The decoder format chosen ("" none) and its step count.
  std::string GekozenFormaat() const;
  int FormaatStappen(const std::string& Code) const;
  int FormaatFuncties(const std::string& Code) const;

  // ---- Handlers ----
  void but_zkimageClick();
  void but_delimageClick();
  void but_ecosidClick();
  void rbtSnelheidVanClick();
  void chk_extra4funcClick();
  void chk_lichtaansturenClick();
  void chk_richtdraaiClick();
  void cmb_stapChange();
  void lst_funclocClick();
  void lst_funcstuurClick();
  void chk_funcaansturenChange();
  void but_funcclearClick();
  // A double click focuses the description when it can be edited.
  void lst_funclocDblClick();
  void lst_funcstuurDblClick();
  // Ctrl+D empties the description; true when the key was taken.
  bool edt_funcomsKeyDown(int Toets, Qt::KeyboardModifiers Toetsen);
  // The lists refilled when they drop down, keeping the choice.
  void cmb_funcsoortDropDown();
  void cmb_typeidDropDown();

  // Calibrated speeds: the working copy and the steps shown.
  const std::array<uint16_t, 31>& Snelheden() const { return snelheden_; }
  int SnelheidStappen() const;
  void lst_snelhedenClick();
  void spn_sneldigChange();
  void spn_snelkmpuChange();
  void but_berekenClick();
  void but_schonenClick();

  // The speed measurement. Its station seams lead to the main window and the
  // command station; a test puts its own in place.
  TSnelheidsMeting Meting;
  // Reads the measurement settings of zorv.ini.
  void LeesMeetInstellingen();
  // One turn of the control cycle while this window measures.
  void MeetCyclus();
  bool MeetPeriode() const { return Meting.Actief(); }
  void but_activeerClick();
  void but_bepaalrichtingClick();
  void but_startmetingClick();
  void but_noodstopClick();
  void SoortMetingClick();
  void spn_kmpuChange();
  void chk_lokfClick();

  // The speed test of the page "Decoderstappen". Bron: the test or stop
  // button, or one of the radio buttons.
  void ClickTestSnelheid(QObject* Bron);
  void spn_verandersnelDownClick();
  void spn_verandersnelUpClick();
  void but_keerlocClick();
  void chk_snelandersClick();
  void spn_minsnlhdvoChange();
  void spn_gemsnlhdvoChange();
  void spn_maxsnlhdvoChange();
  void chk_blokkenClickCheck();
  void chk_dintestkaartenClick();
  // Entering the format combo with nothing chosen: the station's step count
  // of the decoder chooses the format.
  void cmb_stapEnter();
  // While a test drive runs: the step sent (on DINAMO "DA" the DINAMO step)
  // and the direction (1 forward).
  bool GeefTestRit(uint8_t& Stap, uint8_t& Richting) const;
  bool TestLoopt() const { return testLoopt_; }

  // Extended functions.
  void VulBlokFuncties(const u_varfil::TLokfLijst& Lijst);
  void BouwFunctieGrid();
  void BewaarCellen();
  const std::vector<u_lokf::TRegel>& BlokRegels() const { return blokRegels_; }
  const std::vector<u_lokf::TKolom>& FunctieKolommen() const { return kolommen_; }
  const std::string& KlemTekst() const { return klem_; }
  void tab_funcuitChange(int Tab);
  void cmb_blokfuncChange();
  // A click on a cell (row 1..11, column 1..): places its editor.
  void grd_itemsMouseUp(int Rij, int Kolom);
  void cmb_functieChange();
  void cmb_funclichtChange();
  void spn_dinkickChange();
  void fed_soundfileChange();
  void spn_soundkansChange();
  void spn_schakelnr1Change();
  void cmb_schakelrichtChange();
  void but_toevoegClick();
  void but_verwijderClick();
  void pop_m_kopallClick(int Kolom);
  void pop_m_kopselClick(int Kolom);
  void pop_m_koppasteClick(int Kolom);

  // ---- The network ----
  bool Getoond() const override;
  bool MagVerwijderen(int Adres) override;
  void OntvangRecord(const std::string& Data) override;
  void OntvangInfo(const std::string& Data) override;
  void MarkeerBulk() override;

 protected:
  void InitGegevens() override;
  void ActieToonWindow() override;
  void ActieVerbergWindow() override;
  void ZetInvoerVelden() override;
  void ZetFocus() override;
  bool IsRecordJuist(int Index) override;
  void* InsertRecord(uint8_t Soort) override;
  void ToonGegevens() override;
  void VerwerkRecord() override;
  bool MagVerwijderen() override;
  void VerwijderRecord() override;

  bool Bewaar(u_varfil::TFileLoko* r, bool Nieuw) override;
  bool Wis(u_varfil::TFileLoko* r) override;

 private:
  u_varfil::TFileLoko* Huidig() const { return static_cast<u_varfil::TFileLoko*>(HuidigRecord); }
  bool Bewerkt() const { return Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw; }
  void VulTypes();
  void VulFormaten();
  void MaakFunctieLijsten();
  void VernieuwFunctieRegel(bool Stuur, int Index);
  u_lokfunctie::TFuncRec* GekozenFunctie();
  void ToonFunctie();
  void ZetFunctieVelden();
  void VulFunctieSoorten(int32_t Gekozen);
  void ToonPlaatje();
  // The user of an address among the other locomotives and the cab cars
  // ("" when free).
  std::string AdresGebruiker(uint16_t Adres, int32_t EigenId) const;
  // Deletes a stored locomotive with its run record, run state and braking
  // data; false when the table could not be rewritten.
  bool VerwijderLok(u_varfil::TFileLoko* r, bool VanNetwerk);
  // What the ECoS holds of a locomotive before a store: address, extra
  // address, 16-character name and format (from the station's objects
  // where they exist). A new record has address -1.
  struct TEcosStand {
    int Adres = -1;
    int Extra = -1;
    std::string Naam;
    std::string Formaat;
  };
  TEcosStand EcosStandVan(const u_varfil::TFileLoko* r) const;
  // The station's objects follow the stored record.
  void EcosBijwerken(u_varfil::TFileLoko* r, const TEcosStand& Oud, bool OudActief);
  // The run record follows the record; a changed address first stops the old one.
  void BijwerkenRij(u_varfil::TFileLoko* r);
  void VernieuwLijst();
  void VerwijderRegel(const void* Record);
  std::vector<std::string> InfoRegels() const;
  void ToonInfo(int32_t Id);

  // Storing, the station's part: the slot of an address, and the step count
  // the station holds for the decoder. False stops the store (after its
  // message, or silently when the record went while waiting).
  bool ControleerSlots(const u_varfil::TFileLoko* r, int Decoder, bool Extra, int ExtraAdres);
  // Stoppen false (the reading repeated while a slot is taken): false when
  // it showed a message.
  bool ControleerStappen(const u_varfil::TFileLoko* r, int Decoder, bool Stoppen);
  // Waits Ms with the input blocked; false when the record being edited is
  // no longer there or no longer edited afterwards.
  bool WachtBijOpslaan(const u_varfil::TFileLoko* r, int Ms);
  void KoppelCentrale();
  bool opslaanBezig_ = false;
  void MaakSnelheidPagina();
  void VulSnelheidLijst();
  bool DinamoDa() const;
  void MaakMeetGroep(QWidget* Pagina, QGridLayout* Rooster, int Rij);
  void KoppelMeting();
  // Ends a measuring period (button, page change, store, end of editing).
  void StopMeting();
  void ResetMeetKnoppen();
  void ZetMeetFuncties(bool Beginstand);
  // The DINAMO test block cards: linked (true) or the first one let go.
  void DinamoTestkaarten(bool Koppel);
  bool DinamoTestkaartenNodig() const;
  // The speed test.
  void MaakTestGroep(QWidget* Pagina, QLayout* Vorm);
  void KoppelTestStation();
  void ZetStapBereik();
  void ToonBlokkaartPagina();
  // The value of the chosen radio button and column; its spin box.
  QSpinBox* GekozenTestSpin() const;
  void ZendTestStap();
  void ToonTestStand();
  // Ends a test drive (a running one stops the locomotive) and, when asked,
  // switches the DINAMO test track off.
  void ResetTest(bool TrajectUit);
  void ZetTestTraject(bool Aan);
  void VeranderTestWaarde(int Delta);
  bool testLoopt_ = false;
  int testStap_ = 0;
  bool testVooruit_ = true;
  bool testVullen_ = false;
  std::array<uint16_t, 31> snelheden_{};
  int ecosId_ = 0;
  bool snelVullen_ = false;
  // Extended functions.
  void MaakUitgebreidPagina();
  void VulActieCombos();
  void VulSchakelSoorten();
  u_lokf::TRegel* HuidigeRegel();
  void ToonCellen();
  void VerbergEditors();
  void ZetEditor(QWidget* Editor, int Rij, int Kolom);
  void SchrijfRegel();  // the current entry's text of the current tab from its cells
  void KiesRegel(size_t Index);
  bool Uitgebreid() const;  // the page applies (functions shown)
  std::vector<u_lokf::TRegel> blokRegels_;
  std::vector<u_lokf::TKolom> kolommen_;
  u_lokf::TActieRijen acties_;
  u_lokf::TGeluiden geluiden_;
  u_lokf::TSchakels schakels_;
  std::vector<std::string> soortBijschriften_;
  std::vector<int> soortCodes_;
  std::string klem_;
  int celRij_ = 0, celKolom_ = 0;
  bool celVullen_ = false;

  u_lokfunctie::TFunctieLijsten functies_;
  bool functieStuur_ = false;  // the selected function is a cab-car line
  int functieIndex_ = -1;
  std::string plaatje_;
  std::unique_ptr<u_varfil::TFileLoko> nieuw_;
  std::vector<std::string> infoBijBegin_;
  int32_t typeBijBegin_ = 0;
  int32_t kopieVan_ = 0;  // the locomotive a new record was copied from
  bool vullen_ = false;
  bool vanNetwerk_ = false;
  bool lijstVerouderd_ = false;
};

// The window that measures a speed now (none outside a measuring period).
extern QPointer<Tf_loko> SnelheidsMetingVenster;

// Calibrated speeds, index 0 = step 1. The check on storing: entries above S
// become 0; the first step (1..S) whose speed leaves too little room for the
// missing speeds before it, 0 when the table is sound.
int ControleerSnelheden(std::array<uint16_t, 31>& Tabel, int S);
// "Bereken": steps 2..S-1 filled linearly between step 1 and step S.
void BerekenSnelheden(std::array<uint16_t, 31>& Tabel, int S);
// Sets the value of a step; Oplopend (DINAMO "DA") keeps the table
// non-decreasing by moving the neighbours along.
void ZetSnelheid(std::array<uint16_t, 31>& Tabel, int S, int Stap, int Waarde, bool Oplopend);

// The DINAMO test block cards of the settings ("1,2|3,4"): the numbers per
// group; the first number is the test card.
std::vector<std::vector<int>> LeesTestkaarten(const std::string& Tekst);

// The steps of a new record for a format of S steps: minimum, average, maximum.
void StandaardStappen(int S, uint8_t& Min, uint8_t& Gem, uint8_t& Max);

}  // namespace u_f_loko

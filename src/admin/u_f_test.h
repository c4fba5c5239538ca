#pragma once
// The hardware test window "Testprogramma": while the communication runs and
// no train runs, the operator steps the turnouts, signals, uncouplers and
// switches of the live track diagram, switches decoder outputs by number,
// drives one locomotive by address and watches the raw feedback inputs.
// The control cycle keeps running meanwhile; the report handlers of the
// command-station links hand their data to the window through
// u_varia::TestVenster (u_testvenster.h).
//
// The window belongs to the track diagram: it goes with it (a reload, the
// program's close), and its destructor then does what closing does to the
// layout: the element under test is restored, the test loco stopped, the
// signals leave their test mode and the main window's controls are free.
#include <QDialog>
#include <QPointer>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "u_f_child.h"
#include "u_testvenster.h"

class QButtonGroup;
class QCheckBox;
class QEvent;
class QMimeData;
class QPoint;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
class QSpinBox;
class QTabWidget;
class QTimer;
class QWidget;

namespace Wissels {
class TWisselPre;
class TWissel;
class TSein;
class TOntkoppel;
class TSchakelaar;
}  // namespace Wissels
namespace ToviComm {
class TToviCom;
}
namespace u_f_mdi {
class Tf_mdi;
}
namespace u_f_baov {
class Tf_baov;
}

namespace u_f_test {

// The pages in tab order; the help context is 48500 + 100 x page.
enum TTestPagina : int { kAlgemeen = 0, kLocomotief = 1, kFunctiedec = 2, kBezetmelders = 3, kHsi88 = 4 };

// The kinds of element the stepping test works through.
enum class TTestSoort { Wissel, Sein, Ontkoppel, Schakelaar };

class Tf_test : public u_f_child::Tf_child, public u_testvenster::TTestVensterDiensten {
  Q_OBJECT

 public:
  // Made by the opener; Overzicht is the track diagram that owns it (nil in
  // tests without one).
  Tf_test(u_f_mdi::Tf_mdi& Mdi, u_f_baov::Tf_baov* Overzicht);
  ~Tf_test() override;

  // ---- Controls ----
  QTabWidget* PageControl1 = nullptr;
  QWidget* tab_divers = nullptr;
  QWidget* tab_locomotief = nullptr;
  QWidget* tab_functiedec = nullptr;
  QWidget* tab_bezetmelders = nullptr;
  QWidget* tab_hsi88 = nullptr;
  QPushButton* but_close = nullptr;
  QPushButton* but_help = nullptr;

  // Page "Algemeen".
  QLabel* Label13 = nullptr;
  QRadioButton* rbt_wistest = nullptr;
  QPushButton* but_wisallrecht = nullptr;
  QPushButton* but_wisallafb = nullptr;
  QRadioButton* rbt_seintest = nullptr;
  QRadioButton* rbt_alltest = nullptr;
  QGroupBox* grb_test = nullptr;
  QRadioButton* rbt_wissel = nullptr;
  QRadioButton* rbt_sein = nullptr;
  QRadioButton* rbt_ontkoppel = nullptr;
  QRadioButton* rbt_schakelaars = nullptr;
  QGroupBox* grb_bezig = nullptr;
  QLabel* lbl_soort = nullptr;
  QLabel* lbl_nummer = nullptr;
  QLabel* lbl_adres = nullptr;
  QLabel* lbl_pauze = nullptr;
  QDoubleSpinBox* spn_pauze = nullptr;
  QCheckBox* chk_test = nullptr;
  QPushButton* but_next = nullptr;

  // Page "Functiedecoder(s)".
  QComboBox* cmb_funcsoort = nullptr;
  QSpinBox* spn_nummer = nullptr;
  QSpinBox* spn_adres = nullptr;
  QLabel* lbl_adresnr = nullptr;
  QSpinBox* spn_parserie = nullptr;
  QLabel* lbl_parserie = nullptr;
  QCheckBox* chk_ddwelektuur = nullptr;
  QLabel* lbl_via = nullptr;
  QRadioButton* rbt_par63via_Lpt = nullptr;
  QRadioButton* rbt_par63via_om32 = nullptr;
  QSpinBox* spn_dec63adres = nullptr;
  QLabel* lbl_dec63adres = nullptr;
  QLabel* lbl_extrainfo = nullptr;
  QPushButton* but_rechtdoor = nullptr;
  QPushButton* but_afbuigend = nullptr;
  QRadioButton* rbt_handmatig = nullptr;
  QRadioButton* rbt_hrechtdoor = nullptr;
  QRadioButton* rbt_hafbuigend = nullptr;
  QRadioButton* rbt_hwisselend = nullptr;
  std::array<QLabel*, 16> shp_hccmiok{};
  QPushButton* but_dinpuls = nullptr;
  QPushButton* but_dinkipper = nullptr;
  QSpinBox* spn_dintime = nullptr;

  // Page "Locomotief".
  QGroupBox* grb_locbasis = nullptr;
  QLabel* lbl_locadres = nullptr;
  QSpinBox* spn_locadres = nullptr;
  QCheckBox* chk_locblokkaart = nullptr;
  QCheckBox* chk_loclicht = nullptr;
  QRadioButton* rbt_locvooruit = nullptr;
  QRadioButton* rbt_locachteruit = nullptr;
  QPushButton* but_lockeer = nullptr;
  QPushButton* but_locnoodstop = nullptr;
  QSlider* trb_locsnelheid = nullptr;
  QLabel* lbl_snelheid = nullptr;
  QComboBox* cmb_locstappen = nullptr;
  QSpinBox* spn_locdinadres = nullptr;
  QGroupBox* grb_zoekadres = nullptr;
  QSpinBox* spn_locadresvan = nullptr;
  QSpinBox* spn_locadrestot = nullptr;
  QSpinBox* spn_locadresstap = nullptr;
  QLineEdit* edt_locadres = nullptr;
  QPushButton* but_startzoeklocadres = nullptr;
  QPushButton* but_stopzoeklocadres = nullptr;
  std::array<QCheckBox*, 16> chk_locf{};

  // Pages "Bezetmelder(s)" and "HSI-88".
  std::vector<QLabel*> lbl_bztnr;   // "lbl_bztnr_1" .. "lbl_bztnr_128"
  std::vector<QLabel*> lbl_bzthsi;  // "lbl_bzthsi_1" .. "lbl_bzthsi_128"
  QScrollBar* scb_s88aant = nullptr;
  QScrollBar* scb_hsi88 = nullptr;
  QLabel* lbl_s88aant = nullptr;
  QSpinBox* spn_s88aant = nullptr;
  QPushButton* but_dininit = nullptr;

  QTimer* tim_test = nullptr;
  QTimer* tim_loctest = nullptr;
  QTimer* tim_leeslocgeg = nullptr;

  // ---- Published handlers ----
  void PageControl1Change();
  // False: the page may not be left.
  bool PageControl1Changing();
  void AlgTestRbtClick(QObject* Sender);
  void WissTestAll(QObject* Sender);
  void WatTestClick();
  void chk_testClick();
  void but_nextClick();
  void spn_pauzeChange();
  // A control of the diagram dropped on "Bezig met"; false when refused.
  bool grb_bezigDragOver(QObject* Bron) const;
  void grb_bezigDragDrop(QObject* Bron);
  // A drag of the diagram (an uncoupler) over "Bezig met", and with
  // Neerzetten its drop; true when accepted.
  bool grb_bezigSleep(const QMimeData* Data, bool Neerzetten);
  void tim_testTimer();

  void cmb_funcsoortChange();
  void ButWisClick(QObject* Sender);
  void RbtFunctiesClick();
  void rbt_par63via_LptClick();

  void LocoClickChange(QObject* Sender);
  // A key on the speed bar, so that the numeric keypad drives as a hand
  // controller (Keypad: the key came from the keypad); true when consumed.
  bool trb_locsnelheidKeyDown(int Key, bool Keypad);
  void but_lockeerClick();
  void chk_locblokkaartClick();
  void but_startzoeklocadresClick();
  void but_stopzoeklocadresClick();
  void tim_loctestTimer();
  void tim_leeslocgegTimer();

  void spn_s88aantChange();
  void scb_s88aantChange();
  void scb_hsi88Change();
  void but_dininitClick();
  // The sound marks of a page (HSI: page "HSI-88"): "Geluid bij status
  // wijziging" on a label's caption, and "Alle wijzigingen zijn hoorbaar".
  void pop_bzt_soundClick(QLabel* Label, bool Hsi);
  void pop_bzt_sound_allClick(bool Hsi);
  const std::string& GeluidMarken(bool Hsi) const { return Hsi ? geluidHsi_ : geluidBzt_; }
  // The DINAMO RM-H ranges whose inputs are asked again ("1,3").
  const std::string& DinamoRanges() const { return dinamoRanges_; }
  // The inputs of the listed ranges are asked one by one.
  void DinamoInit();

  // ---- Operations of the report handlers (stored whatever page is shown) ----
  void ZetTerugmeldData(int Module, int Byte1, int Byte2);
  void ZetTerugmeldPunt(int Nummer, bool Aan);
  void ZetLenzMelding(int Adres, int Helft, int Waarde);
  void ZetSelectrixMelding(int Adres, int Waarde);
  void ZetDinamoMelding(int Ingang, bool Aan);
  void ZetEditsProMelding(int Index, int Waarde);
  void ZetMassothMelding(int Adres, int Bit, bool Aan);
  void ZetHSIData(int Module, int Byte1, int Byte2);

  // ---- TTestVensterDiensten ----
  void TestMelding(const std::string& Bron, int Data1, int Data2, int Data3) override;
  bool GeefBlokkaartRijData(int Adres, int& Snelheid, bool& Vooruit, bool& Licht) override;
  void ZetHCCMMelding(int Nummer, const std::string& Tekst) override;

  // ---- What the tests and the close-down read ----
  // The kind code of the chosen decoder kind, "?" when none.
  std::string GeefDecoderSoort() const;
  bool IsPulsEindeOpen() const { return vrijNummer_ >= 0 || vrijModule_ > 0; }
  bool IsZoekBezig() const;
  bool IsSluitend() const { return sluitend_; }
  Wissels::TWisselPre* OnderdeelInTest() const;
  const std::vector<QPointer<Wissels::TWisselPre>>& TestLijst(TTestSoort Soort) const;
  const std::string& BezetBuffer() const { return bezetBuffer_; }
  const std::string& HsiBuffer() const { return hsiBuffer_; }
  int ModuleAantal() const { return moduleAantal_; }
  int HelpContext() const { return helpContext_; }
  // The function text of the loco page ("A1B0...").
  std::string FunctieTekst() const;

 protected:
  void FormShow() override;
  void FormClose(u_f_child::TSluitActie& Actie) override;
  bool eventFilter(QObject* Object, QEvent* Event) override;

 private:
  // ---- Building ----
  void MaakAlgemeen();
  void MaakLocomotief();
  void MaakFunctiedec();
  void MaakBezetmelders();
  void MaakHsi88();
  void VulTestLijsten();
  Wissels::TWisselPre* SleepElement(const QMimeData* Data) const;
  bool SleepGebeurtenis(QEvent* Event);

  // ---- Page "Algemeen" ----
  TTestSoort GekozenSoort() const;
  std::vector<QPointer<Wissels::TWisselPre>>& Lijst(TTestSoort Soort);
  void HerstelOnderdeel();
  void BewaarOnderdeel();
  void ToonOnderdeelPagina();
  void TestStap();
  void ZetPauzeOpTimer();
  void ZetSeinTeststand(bool Aan);

  // ---- Page "Functiedecoder(s)" ----
  void ZetFunctieKnoppen(bool Aan);
  void DecoderTimer();
  // A repeating mode is chosen.
  bool HerhalingActief() const;
  // The timer on for a page's own work; off unless a pulse end or a repeat
  // still needs it (then it runs on until they are done).
  void StartTestTimer(int Interval);
  void StopTestTimer();
  void Verstuur(const std::string& Code, bool Recht, int Modus);
  ToviComm::TToviCom* HccmComponent() const;

  // ---- Page "Locomotief" ----
  void ZetLocPagina();
  void ZetFunctieKnoppenLok();
  void ZetLocKnoppen();
  void StuurLok();
  void StopTestLok();
  void KeerNaWacht();
  void StuurZoekAdres(int Fase);
  // A valid loco state of the station: its step format and whether it knows
  // a direction command.
  void PasLocStatusToe(const std::array<uint8_t, 5>& Status);

  // ---- Feedback pages ----
  void ZetBezetPagina();
  void ZetLabelsJuist();
  void ZetLabelStand(QLabel* Label, bool Aan, bool Alarm);
  void ToonBezetData();
  void ToonDinamoData();
  void ToonHSIData();
  void ZetHSILabels();
  void BezetTimer();
  void VraagLoconetModules();
  int PaginaGrootte() const;
  void ZetBezetmeldersPaginaOp();
  void ToonGeluidMenu(QLabel* Label, bool Hsi, const QPoint& Punt);
  void HerkleurGeluid(bool Hsi);
  void ZetHsiPaginaOp();
  // The range of numbers shown, in the unit of the system.
  bool InBeeld(int Nummer) const { return Nummer >= eersteGetoond_ && Nummer <= laatsteGetoond_; }

  u_f_mdi::Tf_mdi& mdi_;
  QPointer<u_f_baov::Tf_baov> overzicht_;
  bool sluitend_ = false;
  bool afgesloten_ = false;  // the close steps ran
  int helpContext_ = 48500;
  int huidigePagina_ = kAlgemeen;
  bool paginaTerug_ = false;

  // Page "Algemeen".
  std::vector<QPointer<Wissels::TWisselPre>> wissels_, seinen_, ontkoppels_, schakelaars_;
  QPointer<Wissels::TWisselPre> onderdeel_;
  int index_ = -1;
  uint8_t bewaardeStand_ = 0;
  bool bewaardAan_ = false;
  QButtonGroup* modusGroep_ = nullptr;

  // Page "Functiedecoder(s)".
  std::vector<std::string> soortCodes_;
  uint16_t decoderGrens_ = 0;
  int64_t pulsEinde_ = INT64_MAX;
  int vrijNummer_ = -1;
  bool vrijRecht_ = false;
  std::string vrijSoort_;   // the kind of the press whose pulse is to end
  int vrijDecoder_ = 0;     // its Decodernummer
  int vrijModule_ = 0;
  int vrijSerie_ = 0;
  ToviComm::TToviCom* vrijComponent_ = nullptr;
  int64_t volgendeHerhaling_ = INT64_MAX;
  bool timerAlleenVoorDecoder_ = false;
  bool omEnOmRecht_ = true;
  std::array<uint8_t, 4> iokStand_{};
  std::array<int32_t, 16> lkkStand_{};

  // Page "Locomotief".
  int gelezenAdres_ = -2;
  bool richtingBeschikbaar_ = true;
  bool keerBeschikbaar_ = false;
  bool stappenBeschikbaar_ = false;
  std::vector<QCheckBox*> functieLijst_;
  int lnAdres_ = -1;                    // the address the loco-data timer saw last
  std::array<uint8_t, 5> lnStatus_{};   // the state it read (valid flag first)
  int zoekAdres_ = 0;
  int zoekFase_ = 0;
  bool zoekStop_ = false;

  // Feedback pages.
  std::string bezetBuffer_;
  std::string hsiBuffer_;
  std::vector<std::string> hccmLijst_;
  int eersteGetoond_ = 0, laatsteGetoond_ = -1;
  int hsiLaatsteGetoond_ = -1;
  int moduleAantal_ = 0;
  int moduleMax_ = 0;
  bool vastAantal_ = true;
  uint16_t gevraagdeModules_ = 0;
  std::string geluidBzt_, geluidHsi_;
  std::string dinamoRanges_;
  int64_t geenPiepVoor_ = 0;
};

// The dialog "DINAMO initialisatie range RM-H": sixteen ranges of 128 inputs.
class Tf_tesd : public QDialog {
 public:
  explicit Tf_tesd(QWidget* Ouder = nullptr);
  std::array<QCheckBox*, 16> chk_cd{};
  QPushButton* but_oke = nullptr;
  QPushButton* but_cancel = nullptr;
  QPushButton* but_help = nullptr;
  // The boxes of the comma list of range numbers checked; back the checked
  // numbers in box order.
  void ZetKeuze(const std::string& Lijst);
  std::string GeefKeuze() const;
};

// Registers the opener "test" (menu "&Testprogramma").
void RegistreerTestVenster();

}  // namespace u_f_test

#pragma once
// The communication log window "Communicatie logging": every part of the
// program hands it categorised lines through Tf_mdi::SchrijfLog; it keeps
// the categories the operator chose, shows them in a list that keeps at most
// "Maximum regels" lines, and can write them to a log file per database. Its
// third page holds test aids: simulated occupancy reports, block-card
// monitors and a simulated hand controller. Settings: section "Log" of
// "zorv.ini".
#include <QDateTime>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "u_f_child.h"

class QCheckBox;
class QComboBox;
class QFile;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace u_f_log {

// The time column of a line (the items of "Ti&jd formaat").
enum TTijdType : int { ttGeen = 0, ttKlok = 1, ttVerstreken = 2, ttMilliseconde = 3 };

// The letter of a category value (2 to the power of its bit), or "" for any
// other value.
std::string CategorieLetter(uint32_t Categorie);
// The file name of a log: folder + database + "_" + "yyyymmdd_hhmmss" +
// ".txt"; the folder gets a separator when it has none.
std::string LogBestandsNaam(const std::string& Map, const std::string& Database, const QDateTime& Moment);

// Tells the operator that a log file could not be made: the system's error
// text, or an unknown error (a queued message; without a main window a line
// on the program log).
void MeldLogbestandFout(const std::string& Systeemtekst);

class Tf_log : public u_f_child::Tf_child {
 public:
  explicit Tf_log(QMdiArea* Area = nullptr);
  ~Tf_log() override;

  // Logs the text when its category is chosen.
  void SchrijfCategorie(uint32_t Categorie, const std::string& Tekst);
  // Raw communication: channel 0 locomotives, 1 turnouts, 2 and 3 other.
  void SchrijfKanaal(uint8_t Kanaal, const std::string& Tekst);
  // Writes one line, without the category test.
  void SchrijfRegel(uint32_t Categorie, const std::string& Tekst);
  // Whether a category value is chosen now.
  bool IsCategorieGekozen(uint32_t Categorie) const;

  void but_markeerClick();
  void but_clearClick();
  void chk_logClick();
  void edt_filterExit();
  // Sets the folder of the log files, as its folder dialog does.
  void ZetMap(const std::string& Map);

  // The page "Bezetmelding" is shown when there is no command-station port
  // (and the system is no Decoder63 parallel) or the system uses block cards.
  void ZetBezetPagina();
  void VulBezetSimulatie();
  // A card value on the monitors of that card ("V" powered, "A" not).
  void ToonBlokkaart(int Kaart, int Waarde, bool Gevoed);
  // Every monitor: its card's four detectors ("x" occupied, "-" free) and the
  // decoder address of the loco bound to the card's module (" ---": none).
  void ToonBlokkaarten();
  // The hand-controller aids by index (0 speed, 1 forward, 2 F1, 3 light,
  // 4..7 the HCCM boxes); other indexes give 0.
  int GeefTestWaarde(int Index) const;

  // ---- Controls (named as the settings and the other windows know them) ----
  QTabWidget* pag_tabs = nullptr;
  QLineEdit* det_indir = nullptr;
  QCheckBox* chk_log = nullptr;
  QLineEdit* edt_filter = nullptr;
  QComboBox* cmb_tijdtype = nullptr;
  QCheckBox* chk_rglteller = nullptr;
  QComboBox* cmb_bezetmelding = nullptr;
  QListWidget* lst_melding = nullptr;
  QCheckBox* chk_tooncom = nullptr;
  QSpinBox* spn_maxlines = nullptr;
  QPushButton* but_clear = nullptr;
  QPushButton* but_markeer = nullptr;
  // The category boxes by bit (4..25; the bits that share a box point to it).
  std::array<QCheckBox*, 26> Categorieen{};
  QCheckBox* chk_netwerk = nullptr;
  QCheckBox* chk_routecor = nullptr;
  QCheckBox* chk_analyse = nullptr;
  // Occupancy simulation and test aids.
  std::array<QComboBox*, 12> cmb_bezet{};
  std::array<QCheckBox*, 12> chk_bezet{};
  std::array<QSpinBox*, 6> spn_blokkaart{};
  std::array<QLabel*, 6> lbl_kaartwaarde{};
  std::array<QLabel*, 6> lbl_kaartmelders{};
  QSpinBox* spn_hrsnel = nullptr;
  QRadioButton* rbt_hrvooruit = nullptr;
  QRadioButton* rbt_hrachteruit = nullptr;
  QCheckBox* chk_hrlicht = nullptr;
  QCheckBox* chk_hrf1 = nullptr;
  QCheckBox* chk_hccmshift = nullptr;
  QCheckBox* chk_hccmrijden = nullptr;
  QCheckBox* chk_hccmremmen = nullptr;
  QCheckBox* chk_hccmstop = nullptr;

  // The line counter and the open log file (tests read them).
  int RegelTeller() const { return regelTeller_; }
  std::string BestandsNaam() const { return bestandsNaam_; }
  bool BestandOpen() const;

  // The date and time the window reads (a test puts its own source in place).
  static void ZetKlok(std::function<QDateTime()> Bron);

 protected:
  void FormDestroy() override;
  void FormShow() override;

 private:
  void MaakBesturing();
  void LeesInstellingen();
  void SchrijfInstellingen();
  uint32_t WatLog() const;
  void ZetWatLog(uint32_t Waarde);
  bool SimulatieMogelijk() const;
  // Opens the file; false (and file logging off) when that failed.
  bool OpenBestand();
  void SluitBestand();
  // File logging off and the operator told once, with the system's text.
  void BestandsFout(const std::string& Systeemtekst, const std::string& Melding);
  void cmb_bezetChange(int Index);
  void chk_bezetClick(int Index);
  void chk_analyseClick();

  int regelTeller_ = 0;
  int64_t vorigeTijd_ = 0;
  std::unique_ptr<QFile> bestand_;
  std::string bestandsNaam_;
  bool simulatieGevuld_ = false;
  bool bezetPaginaZichtbaar_ = true;
  QWidget* tab_bezet_ = nullptr;
};

}  // namespace u_f_log

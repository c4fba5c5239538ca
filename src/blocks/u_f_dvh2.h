#pragma once
// "Vertrek vaste treinroute": the departure condition of a fixed-route row
// for the stop behaviours that have one (minutes of the hour, occupancy
// points, train types in blocks, wagon loading, double traction).
#include <QDialog>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "u_dvhvertrek.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace u_f_dvh2 {

// The text a row shows for its condition (the condition itself is kept
// apart): code 3 the minutes, 4 the points, 5 the train types and blocks, 10
// the loading point and stop, 11 the double-traction form.
std::string VertrekOmschrijving(uint8_t Code, const std::string& Tekst);

class Tf_dvh2 : public QDialog {
 public:
  explicit Tf_dvh2(QWidget* Ouder);

  // ---- "Tijdstip"
  QListWidget* chk_minuten = nullptr;       // "&Vertrek op minuten van het uur"
  // ---- "Bezetmelders"
  QListWidget* chk_bezetmelders = nullptr;
  QRadioButton* rbt_allemaal = nullptr;     // "&Allemaal"
  QRadioButton* rbt_minimaal = nullptr;     // "&Minimaal één"
  QRadioButton* rbt_weervrij = nullptr;     // "Allemaal en weer &vrij"
  // ---- "TreinBlokType"
  QListWidget* chk_treintypes = nullptr;
  QListWidget* chk_blokken = nullptr;       // "In &welke blokken"
  QRadioButton* rbt_inblok = nullptr;       // "Treintype is &in één van de blokken"
  QRadioButton* rbt_stilstaat = nullptr;    // "Treintype &stilstaat in één van de blokken"
  // ---- "WagenLading"
  QComboBox* cmb_bztcontrole = nullptr;
  QDoubleSpinBox* spn_eindena = nullptr;
  QSpinBox* spn_snelgeijkt = nullptr;
  QSpinBox* spn_sneldecoder = nullptr;
  QSpinBox* spn_stoptijd = nullptr;
  QCheckBox* chk_skipfirst = nullptr;
  QComboBox* cmb_aclonext = nullptr;
  QComboBox* cmb_acloschuift = nullptr;
  QComboBox* cmb_aclostoppen = nullptr;
  // ---- "Tractie"
  QRadioButton* rbt_wacht = nullptr;        // "&Wacht op aankoppelen"
  QRadioButton* rbt_aankoppelen = nullptr;  // "&Aankoppelen"
  QRadioButton* rbt_loskoppelen = nullptr;  // "&Loskoppelen"
  QRadioButton* rbt_huidige = nullptr;      // "&Huidige"
  QRadioButton* rbt_koppelende = nullptr;   // "&Koppelende"
  QCheckBox* chk_toonrijwindow = nullptr;
  QComboBox* cmb_lichtvoor = nullptr;
  QComboBox* cmb_lichtachter = nullptr;
  QCheckBox* chk_elektrisch = nullptr;
  QCheckBox* chk_vrijmaken = nullptr;
  QSpinBox* spn_wachtkeren = nullptr;
  QSpinBox* spn_maxsnel = nullptr;
  QComboBox* cmb_metblok = nullptr;         // "&Met trein in blok"
  QCheckBox* chk_keervoor = nullptr;        // "&Keer voor aankoppelen"
  QComboBox* cmb_handregelaar = nullptr;
  QComboBox* cmb_vrijgave = nullptr;        // "Vrijgave blok"
  QRadioButton* rbt_eerste = nullptr;       // "Als &eerste"
  QRadioButton* rbt_laatste = nullptr;      // "Als laat&ste"
  QComboBox* cmb_startloc = nullptr;        // "Start andere lo&c"
  QCheckBox* chk_keerstart = nullptr;       // "&Keer voor start automatisch rijden"

  QStackedWidget* PageControl = nullptr;

  // The stop behaviour: 3, 4, 5, 10 or 11 choose a page; anything else is mode 0.
  void ZetModus(uint8_t Code);
  uint8_t Modus() const { return modus_; }
  void Laad(const std::string& Tekst);
  // Opens the help topic of the page shown (8500 + 100 x its index).
  QPushButton* but_help = nullptr;
  // The page as a condition text.
  std::string Tekst() const;
  // The first fault of the page; empty when it may be confirmed.
  std::string Fout() const;
  void but_okeClick();
  // The choice rules of page "Tractie".
  void ZetTractieRegels();

 private:
  u_dvhvertrek::TTreintypeInBlok TreintypeInBlok() const;
  u_dvhvertrek::TTractie Tractie() const;
  std::vector<int32_t> blokIds_;
  uint8_t modus_ = 0;
  bool laden_ = false;
};

}  // namespace u_f_dvh2

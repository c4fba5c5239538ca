#pragma once
// The wizard "Programmering Selectrix onderdelen": reads and writes the
// settings of Selectrix parts (function decoders, loco decoders, occupancy
// detectors, the HCCM hand controller, coach decoders and five Rautenhaus
// parts) through the command station's loco bus.
//
// The central unit programs loco and coach decoders through address 106
// (command) and 109 (status); function decoders, detectors, hand controllers
// and Rautenhaus parts are put into their programming mode by the user and
// then answer on the addresses 0..3 or on their own address.
//
// Without a real link nothing is sent: every handshake succeeds and the
// reads give fixed values, so that the pages can be walked through. With a
// real link a read that never settles is reported, not taken as 0.
//
// All waits run on the tick clock and let the window system work; the
// cancel button ends a wait at once and the page's action then stops
// without a word.
#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QStatusBar;

namespace ToviComm { class TToviCom; }

namespace u_f_strx {

// The pages of the notebook, by index.
enum TStrxPagina : int {
  spStart = 0,
  spFunctie1 = 1, spFunctie2, spFunctie3,
  spLoc1 = 4, spLoc2, spLoc3,
  spBezet1 = 7, spBezet2, spBezet3,
  spHand1 = 10, spHand2, spHand3,
  spRijtuig1 = 13, spRijtuig2, spRijtuig3,
  spRaut1 = 16, spRaut2, spRaut3, spRaut4,
  spAantal = 20
};

class Tf_strx : public QDialog {
 public:
  // Com: the main window's command-station component (only used with a
  // real link; may be null without one).
  Tf_strx(QWidget* Ouder, ToviComm::TToviCom* Com);
  ~Tf_strx() override;

  // ---- Controls ----
  QStackedWidget* nbk_pagina = nullptr;
  std::array<QLabel*, spAantal> lbl_titel{};
  QPushButton* but_terug = nullptr;      // "< Terug"
  QPushButton* but_volgende = nullptr;   // "Volgende >"
  QPushButton* but_annuleer = nullptr;   // "&Annuleer" / "&Einde"
  QStatusBar* stb_status = nullptr;
  QLabel* lbl_status = nullptr;          // panel 1 of the status bar

  // Page 0: the kind of part.
  QRadioButton* rbt_functiedec = nullptr;  // "&Functiedecoder"
  QRadioButton* rbt_locdec = nullptr;      // "&Locdecoder"
  QRadioButton* rbt_bezetmelder = nullptr; // "&Bezetmelder"
  QRadioButton* rbt_handregelaar = nullptr;// "&Handregelaar (HCCM)"
  QRadioButton* rbt_rijtuigdec = nullptr;  // "&Rijtuigdecoder"
  QRadioButton* rbt_rautenhaus = nullptr;  // "R&autenhaus onderdelen"

  // Function decoder.
  QSpinBox* spn_funcadres = nullptr;
  QDoubleSpinBox* spn_funcimpuls = nullptr;   // seconds
  QSpinBox* spn_funcmeldadres = nullptr;
  std::array<QComboBox*, 8> cmb_betriebsart{};  // "Impuls", "Duur"
  QPushButton* but_dec63 = nullptr;

  // Loco decoder.
  QSpinBox* spn_locadres = nullptr;
  QSpinBox* spn_locimpuls = nullptr;
  QSpinBox* spn_maxsnel = nullptr;
  QSpinBox* spn_massasim = nullptr;
  QComboBox* cmb_haltestop = nullptr;
  QCheckBox* chk_rautdecoder = nullptr;
  QCheckBox* chk_rlocmotor = nullptr;
  QCheckBox* chk_rloklicht = nullptr;
  QCheckBox* chk_rlokrails = nullptr;
  QComboBox* cmb_rlokdiode = nullptr;
  QComboBox* cmb_rlokmotor = nullptr;

  // Occupancy detector.
  QRadioButton* rbt_bztall = nullptr;
  QRadioButton* rbt_bzt66844 = nullptr;
  QSpinBox* spn_bezetadres = nullptr;
  QDoubleSpinBox* spn_bezettijd = nullptr;   // seconds
  QLabel* lbl_bezettijd = nullptr;

  // Hand controller.
  QSpinBox* spn_handregelaar = nullptr;

  // Coach decoder: modes 1..3 ("Locomotief mode", lower and upper half).
  QSpinBox* spn_rijtuigdecadres = nullptr;
  std::array<QRadioButton*, 3> rbt_rijtuigmode{};

  // Rautenhaus parts.
  QComboBox* cmb_rautonderdeel = nullptr;
  QComboBox* cmb_rautkeuze = nullptr;
  QLabel* lbl_rautoms = nullptr;
  QSpinBox* spn_rautadres1 = nullptr;
  QSpinBox* spn_rautadres2 = nullptr;
  QCheckBox* chk_rautgeluid = nullptr;
  QLabel* lbl_tekstadres2_1 = nullptr;
  QLabel* lbl_tekstadres2_2 = nullptr;

  // Entry i belongs to entry i of cmb_rautkeuze.
  std::vector<std::string> Omschrijvingen;
  std::vector<std::string> Opdrachten;
  std::string Opdracht;  // the command of the current choice

  // ---- Handlers ----
  void FormShow();
  void DecSoortClick();
  void but_dec63Click();
  void chk_rautdecoderClick();
  void cmb_rautkeuzeChange();
  // "< Terug" (Volgende false) and "Volgende >".
  void ButNavClick(bool Volgende);
  void but_annuleerClick();
  void ZetStatus(const std::string& Tekst);

  // ---- Traffic ----
  // A read that gave the same non-empty reply twice within 500 ms; without
  // a real link the fixed stand-in values. Empty: never settled.
  std::optional<uint8_t> LeesStabiel(int Adres);
  void Schrijf(int Adres, uint8_t Waarde);
  bool GeenSpanning();
  bool ProgBeschikbaar();
  bool StartProg();
  bool VoerProgUit();
  bool StopProg();
  // Each gives an error text, empty on success.
  std::string LeesLocDecoder();
  std::string LeesRijtuigDecoder();
  std::string SchrijfLocDecoder();
  std::string SchrijfRautenhausLoc();
  std::string SchrijfRijtuigDecoder();
  std::string LeesFunctieDecoder();
  std::string SchrijfFunctieDecoder();
  std::string LeesBezetmelder();
  std::string SchrijfBezetmelder();
  bool VoerUitRautenhaus(const std::string& Opdracht);
  bool InitAdres(int Adres);
  bool DrukFunctie(int Adres, int Toets);

  // ---- Bytes of the settings ----
  uint8_t LocByte104() const;
  uint8_t LocByte105() const;
  uint8_t RautenhausByte104() const;
  uint8_t RijtuigByte104() const;
  uint8_t RijtuigByte105() const;
  uint8_t UitgangenByte() const;
  // Seconds in units of 80 ms (rounded, at most 255), and back.
  static uint8_t TijdNaarByte(double Seconden);
  static double ByteNaarTijd(uint8_t Waarde);

  // The cancel button (or closing) ended the window; waits stop at once.
  bool Afgebroken() const { return afgebroken_; }


 protected:
  void done(int Resultaat) override;

 private:
  bool EchteLink() const;
  // Waits Ms on the tick clock, processing messages; false when cancelled.
  bool StrxWacht(int Ms);
  // Polls the status (address 109) every 250 ms until Voorwaarde holds,
  // for at most 3000 ms.
  bool WachtOpStatus(const std::function<bool(uint8_t)>& Voorwaarde);
  // The frame of a loco or coach decoder read: fills through Vul.
  std::string LeesDecoder(const std::function<void(uint8_t, uint8_t)>& Vul);
  // The frame of a loco or coach decoder write.
  std::string SchrijfDecoder(uint8_t Byte104, uint8_t Byte105, const char* UitvoerFout);
  void Meld(const std::string& Tekst);
  void ZetKnoppen();
  void VulRautKeuzes();
  static bool IsLaatstePagina(int Pagina);
  void ZetPagina(int Pagina);

  ToviComm::TToviCom* com_;
  QButtonGroup* grp_soort_ = nullptr;
  QButtonGroup* grp_bezet_ = nullptr;
  QButtonGroup* grp_rijtuig_ = nullptr;
  std::array<QWidget*, spAantal> paginas_{};
  bool afgebroken_ = false;
};

}  // namespace u_f_strx

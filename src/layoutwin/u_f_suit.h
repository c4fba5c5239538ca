#pragma once
// "Seineigenschappen (uitgebreid)": for a signal with two to five addresses,
// which command each address gets for every aspect, in which order the
// addresses are sent, and whether the commands are always sent. The result
// is the signal's extended text.
#include <QDialog>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace u_f_suit {

// One aspect row of the grid.
struct TRecGeg {
  uint8_t StandIndex = 0;
  int32_t StandId = -1;
  std::string Tekst;
  std::array<uint8_t, 6> Waarde{};   // [1..5]
  std::string Volgorde;
  uint8_t Masker = 0;
  std::string Gebruikt;
};

class Tf_suit : public QDialog {
 public:
  explicit Tf_suit(QWidget* Ouder = nullptr);

  std::array<QSpinBox*, 6> spn_adres{};   // [1..5]
  QCheckBox* chk_zendaltijd = nullptr;
  QTableWidget* grd_gegevens = nullptr;
  QComboBox* cmb_stand = nullptr;
  QComboBox* cmb_volgorde = nullptr;
  QPushButton* but_oke = nullptr;
  QPushButton* but_cancel = nullptr;
  QPushButton* but_default = nullptr;
  QPushButton* but_kopieer = nullptr;
  QPushButton* but_geenadres = nullptr;

  std::vector<TRecGeg> Rijen;
  std::vector<std::string> Commandos;
  int32_t SeinType = -1;

  void ZetUitgangSoort(bool Dinamo);
  void ZetSeinType(int32_t Id);
  void LeesGegevens(const std::string& Tekst);
  std::string GeefGegevens() const;
  // Row r (0 = the first aspect), column 1..5 a command, 6 the order.
  void ZetCel(int Rij, int Kolom, const std::string& Waarde);
  // The refusal of the first failing rule; empty when OK may close.
  std::string Controleer() const;
  void FormShow();
  void but_okeClick();
  void but_defaultClick();
  void but_kopieerClick();
  void but_geenadresClick();
  // Every ordering of a row's used addresses, sorted.
  static std::vector<std::string> Volgordes(const std::string& Gebruikt);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void ToonRij(int Rij);
  std::string StandaardTekst() const;
};

}  // namespace u_f_suit

#pragma once
// The settings of one command-station kind: small modal dialogs opened from
// "Instellingen per database". They read and write the owner's working copy
// only; the owner's OK writes it to the file. The unit conversions between
// a stored value and what a field shows are plain functions.
#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QVBoxLayout;

namespace u_f_inst { class Tf_inst; struct TKopie; }

namespace u_f_isub {

// ---- Conversions (stored values in ms) ----
// Teller / Noemer to the nearest whole number, halves to the even neighbour.
int64_t RondHalfEven(int64_t Teller, int64_t Noemer);
// A read rate: shown = round(1000 / stored), 0 for 0; stored = round(1000 / shown), 0 for 0.
int PerSecondeGetoond(int64_t Ms);
int PerSecondeOpgeslagen(int64_t Getoond);
// Seconds with Decimalen decimals, as a whole number of 10^-Decimalen seconds:
// shown = stored / 1000 rounded; stored = round(shown * 1000).
int64_t SecondenGetoond(int64_t Ms, int Decimalen);
int64_t SecondenOpgeslagen(int64_t Getoond, int Decimalen);
// Whole seconds: the remainder is dropped; stored = shown * 1000.
int64_t HeleSecondenGetoond(int64_t Ms);
int64_t HeleSecondenOpgeslagen(int64_t Getoond);

// The common frame: OK (enabled outside the demo database), Cancel, Help.
class Tf_isub : public QDialog {
 public:
  Tf_isub(u_f_inst::Tf_inst& Eigenaar, const char* Naam, const char* Titel, int HelpContext);

  u_f_inst::Tf_inst& Eigenaar;
  u_f_inst::TKopie& Kopie;
  QPushButton* but_oke = nullptr;
  QPushButton* but_cancel = nullptr;
  QPushButton* but_help = nullptr;
  // Communication was off when the dialog was made.
  bool CommunicatieUit = true;

  // Writes the controls into the working copy; false refuses (the dialog
  // stays open, nothing written).
  virtual bool Schrijf() = 0;
  void but_okeClick();

  // ---- Fields of the dialogs ----
  // A whole number as stored or as a rate.
  QSpinBox* Getal(const char* Naam, const char* Label, int Min, int Max, int Stap = 1, const char* Eenheid = nullptr);
  // Seconds with decimals; Zet and Lees convert from and to ms.
  QDoubleSpinBox* Seconden(const char* Naam, const char* Label, int Decimalen, double Min, double Max, double Stap,
                           const char* Eenheid = "sec");
  static void ZetSeconden(QDoubleSpinBox* Veld, int64_t Ms);
  static int64_t LeesSeconden(const QDoubleSpinBox* Veld);
  QCheckBox* Vink(const char* Naam, const char* Tekst);
  QComboBox* Lijst(const char* Naam, const char* Label, const char* Items);
  QLineEdit* Regel(const char* Naam, const char* Label);
  QRadioButton* Keuzerondje(const char* Naam, const char* Tekst);
  void Groep(const char* Titel);
  // The old-notation box, enabled only while no layout maintenance is open.
  QCheckBox* OudeNotatie(const char* Tekst);
  QLabel* LabelVan(QWidget* Veld) const;

 private:
  QVBoxLayout* groepen_ = nullptr;
  QFormLayout* form_ = nullptr;
};

// The dialog of a chosen kind (position in the list of kinds); 3 also for
// the second port's HCCM turnout protocol. nullptr for a kind without one.
std::unique_ptr<Tf_isub> MaakSubdialoog(int Soort, u_f_inst::Tf_inst& Eigenaar);

}  // namespace u_f_isub

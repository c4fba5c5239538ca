#pragma once
// The aspect picture choosers: a modal dialog per signal system that shows
// every picture of the system in a labelled grid. The operator clicks one,
// sees it in the preview and confirms it; the caller then reads GekozenCode.
// Every picture is a signal element used only as a picture; its hint names
// the database's aspect that uses it as default picture, else the grid's
// caption of the aspect.
#include <QDialog>
#include <array>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace Wissels {
class TSein;
}

namespace u_f_seke {

// Shows a picture code; a code that does not read (a sixth character that is
// no digit) shows "N2BRO" instead. A code shorter than five characters is
// left as the picture had it. False when the code did not read.
bool ToonCode(Wissels::TSein* Plaatje, const std::string& Code);

class Tf_seke : public QDialog {
 public:
  explicit Tf_seke(QWidget* Ouder = nullptr);
  ~Tf_seke() override;

  // ---- Controls ----
  QFrame* Bevel1 = nullptr;          // the selection frame, hidden until the first click
  QFrame* bev_voorbeeld = nullptr;   // holds the preview
  Wissels::TSein* Sein00 = nullptr;  // the preview
  QPushButton* BitBtn1 = nullptr;    // OK
  QPushButton* BitBtn2 = nullptr;    // Cancel
  QPushButton* BitBtn3 = nullptr;    // Help
  // The code of the picture chosen last.
  std::string GekozenCode;
  // Every picture of the grid, in the order built.
  std::vector<Wissels::TSein*> Plaatjes;

  // Selects every picture of that code (exact comparison) as by a click and
  // shows the code in the preview; OK stays disabled when none matches.
  virtual void ZetGekozenPlaatje(const std::string& Code);
  // The mouse-down on a picture: frame, hint, preview, chosen code.
  void SeinMouseDown(Wissels::TSein* Plaatje);
  // Builds one picture of the grid. Referentie: the picture whose hint is the
  // starting hint (or nullptr); Tekst: the fallback hint; Vervanging: one
  // character replaces the type of the lookup code, a longer text the whole
  // lookup code. Returns the picture, placed in cell (Rij, Kolom) of Grid.
  Wissels::TSein* ZetPlaatje(QGridLayout* Grid, int Rij, int Kolom, Wissels::TSein* Referentie,
                             const std::string& Tekst, const std::string& Vervanging, const std::string& Code);
  // The picture of a code in this dialog (the first built), or nullptr.
  Wissels::TSein* Zoek(const std::string& Code) const;
  // The hint of a picture as built.
  static std::string Hint(const Wissels::TSein* Plaatje);

 protected:
  // The grid area of the derived dialog.
  QVBoxLayout* Inhoud = nullptr;
  // A section of the grid: a captioned box with its own grid; the column
  // captions go in row 0 from column 1 on.
  QGridLayout* Sectie(const std::string& Titel, const std::vector<std::string>& Kolommen);
  void RijLabel(QGridLayout* Grid, int Rij, const std::string& Tekst);
  bool event(QEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  bool gekozen_ = false;
};

// Dutch light signals.
class Tf_seke1 : public Tf_seke {
 public:
  explicit Tf_seke1(QWidget* Ouder = nullptr);
};
// German signals.
class Tf_seke2 : public Tf_seke {
 public:
  explicit Tf_seke2(QWidget* Ouder = nullptr);
};
// French signals.
class Tf_seke3 : public Tf_seke {
 public:
  explicit Tf_seke3(QWidget* Ouder = nullptr);
};
// Belgian signals.
class Tf_seke4 : public Tf_seke {
 public:
  explicit Tf_seke4(QWidget* Ouder = nullptr);
};
// Swiss signals.
class Tf_seke5 : public Tf_seke {
 public:
  explicit Tf_seke5(QWidget* Ouder = nullptr);
};
// Dutch semaphore signals, with the platform boards by board type.
class Tf_seke6 : public Tf_seke {
 public:
  explicit Tf_seke6(QWidget* Ouder = nullptr);
  static constexpr const char* kBordesLetters = "IJKLABCDEFGH";
  QComboBox* cmb_bordestype = nullptr;  // "Bordessein soort"
  // One panel of pictures per board type, in the order of the list.
  std::array<QWidget*, 12> pan_bordes {};
  void ZetGekozenPlaatje(const std::string& Code) override;
  // Chooses the board type of a letter while none is chosen.
  void ZetBordesLetter(char Letter);
  void KiesBordesSoort(char Letter);
  void cmb_bordestypeClick();
  // The panel shown now (nullptr when none).
  QWidget* ZichtbaarPaneel() const { return getoond_; }

 private:
  QWidget* getoond_ = nullptr;
  QGridLayout* bordesGrid_ = nullptr;
};
// Traffic lights.
class Tf_seke7 : public Tf_seke {
 public:
  explicit Tf_seke7(QWidget* Ouder = nullptr);
};

// The chooser of a signal system (0..6), or nullptr for any other index.
std::unique_ptr<Tf_seke> MaakKiezer(int Stelsel, QWidget* Ouder = nullptr);

}  // namespace u_f_seke

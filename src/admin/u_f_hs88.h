#pragma once
// Renumbering of detector modules: the rules that move a series of modules
// to other module numbers through every stored detector number.
//
// A detector is stored as module * 100 + input; S88-like detectors are
// positive, HSI-88 ones negative. Texts hold detectors in lists; only an item
// that is a plain number is renumbered.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QListWidget;
class QPushButton;

namespace u_f_hs88 {

// What the choice of ranges gives.
struct THernummering {
  char BronSoort = 'S';          // 'S' or 'H'
  std::vector<int> BronModules;  // the modules of the chosen ranges
  char DoelSoort = 'S';
  int DoelStart = 0;             // the first module of the new series
  int64_t Verschuiving = 0;      // (DoelStart - first source module) * 100
};

// The module of a detector display text ("3.01", "H2.05", or with the old
// plain numbering "33"); 0 for a text that is no number.
int GeefModuleNummer(const std::string& Tekst, bool BztNaamOld);

// One detector: changed only when it is of the source kind and its module is
// in the source list. Computed in 64 bits: a result that does not fit an
// int32 leaves the detector as it was.
int32_t HernummerBezetmelder(int32_t d, const THernummering& H);

// A detector held as text: renumbered when the text is a plain number.
std::string HernummerTekst(const std::string& Tekst, const THernummering& H);

// Every item of a list split by Scheiding.
std::string HernummerLijst(const std::string& Tekst, char Scheiding, const THernummering& H);

// An expected-occupancy-point list: the header up to and including "@", then
// entries separated by "|" whose "#"-separated first item is a detector.
std::string HernummerBezetpunten(const std::string& Tekst, const THernummering& H);

// The alternatives text of a way between two blocks: entries separated by
// "|" whose ","-separated first item is a detector.
std::string HernummerAlternatieven(const std::string& Tekst, const THernummering& H);

// The ranges of the lists: 16 display texts at a time, first " tot " last; a
// remainder of fewer than 16 gives none.
std::vector<std::string> MaakReeksen(const std::vector<std::string>& Teksten);

// The checks on OK. Gekozen runs parallel to Reeksen; DoelIndex counts in the
// target list, which has "..." in front of the ranges. Empty when the choice
// is usable (H filled), else the message.
std::string ControleerKeuze(const std::vector<std::string>& Reeksen, const std::vector<bool>& Gekozen, int DoelIndex,
                            bool BztNaamOld, THernummering& H);

// A key of the learned braking records: part 4 "bz<d>@<d>" and part 6 are
// detectors (a leading "B" or "V" stays in front).
std::string HernummerRemSleutel(const std::string& Sleutel, const THernummering& H);

// The main window's part of a renumbering.
struct THernummerOmgeving {
  // Renumbers the keys of the learned braking records in memory.
  std::function<void(const THernummering&)> HernummerRemgegevens;
  // Writes them to "Snel.dba".
  std::function<bool()> SchrijfRemgegevens;
  // The test log (test mode: lines of unknown tags carried over).
  std::function<void(const std::string&)> SchrijfTestLog;
};

// Renumbers every detector of the open database after copying its files to
// the next numbered folder of "old/". The block and layout files are made in
// full first and each replaced with one rename; when the second cannot be
// written the first is put back and nothing else changes. Empty when done,
// else the message.
std::string Hernummer(const THernummering& H, const THernummerOmgeving& O);

// ---- the window ----

class Tf_hs88 : public QDialog {
 public:
  explicit Tf_hs88(THernummerOmgeving Omgeving, QWidget* Parent = nullptr);
  void FormShow();
  void but_okeClick();

  QListWidget* lst_reeksvan = nullptr;
  QComboBox* cmb_reeksnaar = nullptr;
  QPushButton *but_oke = nullptr, *but_cancel = nullptr, *but_help = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  THernummerOmgeving omgeving_;
  std::vector<std::string> reeksen_;
  bool getoond_ = false;
};

}  // namespace u_f_hs88

#pragma once
// The program body: the flags of the command line, the single-instance locks
// and the two windows that live for the whole run (the main window f_mdi and
// the progress window f_perc). main() and the tests go through here.
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLockFile;
class QTranslator;
class QWidget;

namespace u_f_mdi { class Tf_mdi; }

namespace u_programma {

// Every flag the command line can set, at its default.
void ZetStandaardOpties();

// Applies the arguments (without the program's own name) in order; options
// are trimmed and compared in lower case, a later one overrides an earlier
// one of the same kind, anything unknown is ignored.
void LeesOpdrachtregel(const std::vector<std::string>& Argumenten);

// The lock names in the data folder.
inline constexpr const char* kSlotNaam = "ToviZorv";
inline constexpr const char* kWdqSlotNaam = "ToviZorvWdq";

// The single-instance locks. A lock counts as stale only when the process
// that holds it is gone, whatever the age of its file.
class TInstantieSloten {
 public:
  explicit TInstantieSloten(std::string Map);
  ~TInstantieSloten();
  TInstantieSloten(const TInstantieSloten&) = delete;
  TInstantieSloten& operator=(const TInstantieSloten&) = delete;

  // Takes the locks the flags ask for: "ToviZorv" unless a network copy
  // names its own database or a WDQ companion runs; "ToviZorvWdq" for the
  // companion. False with the refusal in Melding when a lock is held.
  bool Neem(std::string& Melding);
  // The locks taken (for the tests).
  bool HeeftSlot() const { return slot_ != nullptr; }
  bool HeeftWdqSlot() const { return wdqSlot_ != nullptr; }

 private:
  std::string map_;
  std::unique_ptr<QLockFile> slot_;
  std::unique_ptr<QLockFile> wdqSlot_;
};

// The windows of the run.
struct TVensters {
  std::unique_ptr<u_f_mdi::Tf_mdi> Mdi;    // f_mdi, its creation done
  std::unique_ptr<QWidget> Voortgang;      // f_perc; none until its window exists
};

// Makers of the two windows; tests and the later windows put their own.
using TMdiMaker = std::function<std::unique_ptr<u_f_mdi::Tf_mdi>()>;
using TVoortgangMaker = std::function<std::unique_ptr<QWidget>()>;
void ZetMdiMaker(TMdiMaker Maker);
void ZetVoortgangMaker(TVoortgangMaker Maker);

// Creates f_mdi (and runs its creation, Tf_mdi::FormCreate), then f_perc.
TVensters MaakVensters();

// Qt's own texts (dialog buttons, file and colour dialogs) in Dutch, from
// the Qt translations installed with Qt; the translator is installed and
// owned by the application. Nil when none is found: the texts stay English.
QTranslator* LaadQtVertaling();

// The whole body on an existing QApplication: flags, locks, windows, the
// message loop, the end of the main window. Returns the exit code.
int Programma(const QStringList& Argumenten);

}  // namespace u_programma

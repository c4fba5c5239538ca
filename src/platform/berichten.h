#pragma once
// Messages to the operator: message boxes and the test log. In the program
// they show as dialogs; a test puts a BerichtVanger in place and reads what
// would have been shown, answering questions from a script.
#include <deque>
#include <string>
#include <vector>

namespace platform {

enum class BerichtSoort { Informatie, Waarschuwing, Fout, Bevestiging };

// Answers, numbered as the modal results the windows compare with.
enum Antwoord : int {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4,
  mrIgnore = 5, mrYes = 6, mrNo = 7, mrAll = 8
};

// Button sets.
enum Knoppen : unsigned {
  mbYes = 1u << 0, mbNo = 1u << 1, mbOK = 1u << 2, mbCancel = 1u << 3,
  mbAbort = 1u << 4, mbRetry = 1u << 5, mbIgnore = 1u << 6, mbAll = 1u << 7,
  mbYesNo = mbYes | mbNo, mbYesNoCancel = mbYes | mbNo | mbCancel,
  mbOKCancel = mbOK | mbCancel
};

// A modal message with buttons; returns the answer.
int Bericht(const std::string& tekst, BerichtSoort soort = BerichtSoort::Informatie,
            unsigned knoppen = mbOK, int helpContext = 0);
// A plain message with an OK button.
void ToonMelding(const std::string& tekst);
// A line for the test log (also the "aanvullen!" lines of unfinished branches).
void LogRegel(const std::string& tekst);

struct VastgelegdBericht {
  std::string tekst;
  BerichtSoort soort;
  unsigned knoppen;
};

// While one exists, messages and log lines are kept here instead of shown.
// Questions take the next scripted answer, else the first of Yes and OK.
class BerichtVanger {
 public:
  BerichtVanger();
  ~BerichtVanger();
  BerichtVanger(const BerichtVanger&) = delete;
  BerichtVanger& operator=(const BerichtVanger&) = delete;

  std::vector<VastgelegdBericht> berichten;
  std::vector<std::string> logregels;
  std::deque<int> antwoorden;

  // All message texts joined by line feeds, handy in assertions.
  std::string Teksten() const;
  bool Bevat(const std::string& deel) const;

 private:
  BerichtVanger* vorige_;
};

}  // namespace platform

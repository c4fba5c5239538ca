#pragma once
// The logical actions, counting functions and sequences at run time: it owns
// their links to the model, the evaluation of every control cycle, the
// passing on of a change, the loco-function rule states and their run state.
// The records themselves are the database's (u_varfil); the model's lists are
// the model's; what else it needs it asks through TLogicaOmgeving.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QObject;
class QAction;

namespace u_lok { class TLokRij; }
namespace u_varrdn {
class TMdiModel;
class TBlok;
class TBezet;
class TExternTableau;
}  // namespace u_varrdn
namespace u_varfil { struct TFileAclo; struct TFileTelf; struct TFileLseq; struct TFileLofu; }
namespace u_varfilbaan { struct TFileTels; struct TFileSseq; }
namespace Wissels { class TWisselPre; class TSchakelaar; }

namespace u_logica {

// What the logical actions ask of the program around them (the main window
// answers; tests replace the answers).
class TLogicaOmgeving {
 public:
  virtual ~TLogicaOmgeving() = default;
  // The run records a logical action watches (its locos).
  virtual const std::vector<u_lok::TLokRij*>& GeefLogischeLokken(u_varfil::TFileAclo* Actie) = 0;
  // The run record has a move asked for that it has not started yet.
  virtual bool HeeftRijOpdracht(u_lok::TLokRij* Rij) = 0;
  // The external panel of kind 58 is on.
  virtual bool IsTableauAan(u_varrdn::TExternTableau* Tableau) = 0;
  // u_lok.IsRijdend, and the loco's "Stop loc".
  virtual bool IsRijdend(u_lok::TLokRij* Rij, int Modus) = 0;
  virtual bool IsHandmatigeStop(u_lok::TLokRij* Rij) = 0;
  // The driving mode and the emergency stop.
  virtual bool IsNietRijden() = 0;
  virtual bool IsGeheelAutomatisch() = 0;
  virtual bool IsVolgensBestemming() = 0;
  virtual bool IsNoodstop() = 0;
  // Automatic driving stops ("Niet rijden" is chosen).
  virtual void KiesNietRijden() = 0;
  // The layout view's track elements; nil while there is none.
  virtual const std::vector<::Wissels::TWisselPre*>* BaanoverzichtElementen() = 0;
  virtual void SchrijfLog(uint32_t Categorie, const std::string& Tekst) = 0;
  virtual void SchrijfTestLog(const std::string& Tekst) = 0;
  virtual void ToonMelding(const std::string& Tekst) = 0;
};

// Values of the program's other parts that the evaluation reads every cycle
// (held by address, so that reading them costs no call). Every address is
// set; the window may be nil (no child window hears of a change).
struct TLogicaBronnen {
  QObject* Venster = nullptr;                 // its child windows hear of a change
  QAction* const* OpstelItem = nullptr;       // the "Naar opstelblokken" driving mode
  int64_t* NoodstopOpgeheven = nullptr;       // the control run: when the stop was last lifted
  int64_t* NoodstopPulsTot = nullptr;         // and the pulse that follows
  const int64_t* NieuweDagTot = nullptr;      // the statistics: the first second of a new day
  const bool* DatabaseHersteld = nullptr;     // the run state: the database was restored
};

// The evaluation's links and state of one logical action.
struct TLogicaStand {
  bool Actief = true;                        // false: refused as part of a gate loop
  bool EersteEvaluatie = false;              // set at the start of a run
  bool Puls = false;                         // a pulse runs until PulsTot
  int64_t PulsTot = 0;
  std::vector<u_varrdn::TBlok*> Blokken;
  u_varrdn::TBlok* VanBlok = nullptr;        // both set or both nil
  u_varrdn::TBlok* NaarBlok = nullptr;
  std::vector<u_varrdn::TBezet*> Bezetpunten;
  std::vector<u_varfil::TFileAclo*> Ingangen;           // gate inputs as they are
  std::vector<u_varfil::TFileAclo*> NegatieveIngangen;  // gate inputs negated ("I")
  u_varfil::TFileTelf* TelfunctieA = nullptr;
  u_varfil::TFileTelf* TelfunctieB = nullptr;
  u_varfil::TFileTelf* TelfunctieC = nullptr;
  int32_t LaatsteAantal = 0;                 // the count and the counter values last seen
  int32_t LaatsteA = 0;
  int32_t LaatsteB = 0;
  int32_t LaatsteC = 0;
  bool WaardeGewijzigd = false;              // read and cleared by the result window
  bool WaardenNuGewijzigd = false;           // the values changed in this evaluation
  std::vector<u_varfil::TFileTelf*> Telfuncties;   // counting functions that name it
  std::vector<u_varfil::TFileLseq*> Sequensen;     // sequences that name it
  ::Wissels::TSchakelaar* Schakelaar = nullptr;           // follows the state
  ::Wissels::TSchakelaar* IndicatieSchakelaar = nullptr;  // shows the state
  // Loco-function rules: follow, switch on, switch off, toggle.
  std::array<std::vector<u_varfil::TFileLofu*>, 4> LokRegels;
};

// The links of one counting function.
struct TTelKoppeling {
  std::vector<u_varrdn::TBlok*> Blokken;             // the blocks that are counted
  std::vector<u_varfil::TFileAclo*> Plus;            // add 1 while true ("Plus één")
  std::vector<u_varfil::TFileAclo*> Min;             // subtract 1 while true ("Min één")
  std::array<u_varfil::TFileAclo*, 10> Uitgangen{};  // the logical actions of the comparisons
  std::array<u_varfil::TFileTelf*, 10> Telfuncties{};  // the counters of the formula slots
  bool FormuleGemeld = false;                        // a faulty formula text was reported
};

struct TSequensStap {
  std::string Tekst;                                 // letter and delay, e.g. "W500"
  u_varfil::TFileAclo* Actie = nullptr;
};

// The steps and the running state of one sequence.
struct TSequensStand {
  std::vector<TSequensStap> Stappen;
  int32_t Index = -1;                                // -1: not running
  int64_t Resterend = 0;                             // ms until the current step
  int64_t LaatsteTick = 0;                           // the last countdown
  u_varfil::TFileAclo* Start = nullptr;              // starts at its start state
  u_varfil::TFileAclo* Stop = nullptr;               // also starts, at its own state
  u_varfil::TFileAclo* Zolang = nullptr;             // the "while" action
  bool StopMerk = false;                             // stop at the end of the steps
  bool Herbouwen = false;                            // rebuild the steps first
};

// The logical actions of the running model. The evaluation runs in the
// control cycle (CyclusActies); a change of a logical action is passed on by
// VerwerkLogischeActie. The links of a logical action to the special actions,
// panels and groups are the model's (TMdiModel::Koppeling); those of the
// counting functions and sequences are kept here, made by
// KoppelLogischeTabellen.
class TLogischeActies {
 public:
  TLogischeActies(TLogicaOmgeving& Omgeving, u_varrdn::TMdiModel& Model, const TLogicaBronnen& Bronnen);
  TLogischeActies(const TLogischeActies&) = delete;
  TLogischeActies& operator=(const TLogischeActies&) = delete;
  TLogicaOmgeving& Omgeving() { return *omgeving_; }
  // From now on Omgeving answers (a test that watches what is asked).
  void ZetOmgeving(std::unique_ptr<TLogicaOmgeving> Omgeving);

  // The passes of one evaluation at most; past them driving stops.
  static constexpr int kMaxLogischePassen = 51;

  // Another pass of the evaluation is needed.
  bool LogischeActiesGewijzigd = false;
  std::map<const u_varfil::TFileAclo*, TLogicaStand> LogicaStanden;
  TLogicaStand& Logica(const u_varfil::TFileAclo* Actie) { return LogicaStanden[Actie]; }
  std::map<const u_varfil::TFileTelf*, TTelKoppeling> TelKoppelingen;
  std::map<const u_varfil::TFileLseq*, TSequensStand> SequensStanden;
  // The loco-function rule states of each run record, by loco id: rule id
  // and on (1) or off (0).
  std::map<int32_t, std::vector<std::pair<int32_t, uint8_t>>> LokRegelStanden;

  // ---- Linking the tables to the model (u_logica.cpp) ----
  // Links every logical action, sequence and counting function to the
  // model's blocks, points, switches and to each other; gates in a loop are
  // refused.
  void KoppelLogischeTabellen();
  // Builds the step list of a sequence from its step text.
  void MaakSequens(u_varfil::TFileLseq* Sequens);
  // Links the loco-function rules to their logical actions.
  void KoppelLokFunctieRegels();
  // Modus 1 follow (state := Waarde), 2 on, 3 off, 4 toggle.
  void ZetLokFunctieRegel(int Modus, bool Waarde, u_varfil::TFileLofu* Regel);

  // ---- The control cycle (u_logica_cyclus.cpp) ----
  // The evaluation of one cycle: sequences, counters, passes over the
  // logical actions until nothing changes, the special actions' step.
  void CyclusActies();
  // Passes a change of a logical action on.
  void VerwerkLogischeActie(u_varfil::TFileAclo* Actie, bool Waarde);
  // The new state of a logical action by its condition kind (before the
  // invert flag).
  bool BepaalLogischeActie(u_varfil::TFileAclo* Actie, TLogicaStand& K);
  // Recomputes a counter (Actie nil) or applies a logical action's change.
  // Throws std::overflow_error when the value leaves the integer range.
  void VerwerkTelfunctie(u_varfil::TFileTelf* Teller, u_varfil::TFileAclo* Actie, bool Waarde);
  // The logical actions of that kind give a pulse of a second.
  void MeldLogischeGebeurtenis(int Soort);
  // The action is true for Ms milliseconds.
  void ZetWaarTot(u_varfil::TFileAclo* Actie, int Ms);
  // The start of a run: every action is evaluated afresh.
  void ResetLogischeActies();

  // ---- Loading and teardown (u_logica.cpp) ----
  // A database was loaded and communication has not started since.
  bool VoorEersteStart = true;
  // After a load: every logical action takes its start value (those that
  // apply at loading only before the first start of communication) and the
  // locos it watches; the layout overview's switches follow or show their
  // actions; the blocks of a road crossing start dark and follow it.
  void BijwerkenTreintypeLijsten();
  // At a teardown: sequences stop, logical actions and counting functions
  // lose their evaluation state and their links into the model.
  void WisLooptijd();

  // ---- Run state (u_logica.cpp) ----
  // The logical-action table, the TELS and SSEQ lines, and one restored.
  void BewaarLogischeActies();
  void BewaarTelfuncties();
  void BewaarSequensen();
  void HerstelTelfunctie(const u_varfilbaan::TFileTels& Rec);
  void HerstelSequens(const u_varfilbaan::TFileSseq& Rec);

  // The delay of a step text: the number after its letter, 1000 when none.
  static int64_t GeefStapWachttijd(const std::string& Tekst);
  // The operator and number of a counter's formula text; false when it is
  // no formula ("/" with 0, or a number that does not convert).
  static bool LeesFormule(const std::string& Tekst, char& Teken, int32_t& Getal);

 private:
  TLogicaOmgeving* omgeving_;
  std::unique_ptr<TLogicaOmgeving> eigenOmgeving_;
  u_varrdn::TMdiModel& model_;
  TLogicaBronnen bronnen_;
};

}  // namespace u_logica

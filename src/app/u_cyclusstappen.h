#pragma once
// The work steps of a control cycle: reading the feedback, the order in which
// the locos take their one step, the freed blocks that wait for their tail
// time and the block checks. It owns their lists and counters; the control
// run (u_besturingsloop) owns the thread and the cycle's frame, and what the
// steps need of the windows and the station it asks through TCyclusOmgeving.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "u_tick.h"

namespace u_lok { class TLokRij; }
namespace u_varrdn { class TMdiModel; class TBlok; class TBezetmelder; class TOpstelSpoor; }
namespace u_varfil { struct TFileCont; }
namespace u_centralelink { enum class TPoort; }

namespace u_cyclusstappen {

// IbResetControle: the Intellibox reported a reset (distinct from "not armed").
inline constexpr int64_t kResetGemeld = u_tick::kNietGewapend - 1;

// What the steps ask of the rest of the program. The engine's steps have
// their real bodies here; tests replace them.
class TCyclusOmgeving {
 public:
  virtual ~TCyclusOmgeving() = default;

  // ---- The engine's steps the loco order calls ----
  // u_lok.VerwerkLok: one control step; true when the loco counts as a
  // moving train.
  virtual bool VerwerkLok(u_lok::TLokRij* Rij);
  virtual bool IsRijdend(u_lok::TLokRij* Rij, int Modus);     // u_lok.IsRijdend
  // No part of the program says which locos reserve whole blocks: none does,
  // so a loco with a next block keeps the run from being stopped.
  virtual bool IsBlokReserverend(u_lok::TLokRij*) { return false; }
  // The loco's distance of the day (km); negative while it is not counted.
  virtual double GeefDagAfstand(u_lok::TLokRij* Rij);
  // The loco's driving time (s) of the day, -1 unknown.
  virtual double GeefRijtijd(u_lok::TLokRij* Rij);
  virtual bool IsHandmatigeStop(u_lok::TLokRij* Rij) = 0;     // "Stop loc"
  // The loco arrived on the other PC (code 25) and is still driven here; the
  // cycle hands it over (u_lok::VerwerkNetwerkOverdracht) once.
  virtual bool HeeftNetwerkOverdracht(u_lok::TLokRij* Rij);
  virtual void VerwerkNetwerkOverdracht(u_lok::TLokRij* Rij);
  // The open priority window shows the raised-priority list anew.
  virtual void MaakVoorrangMelding() = 0;
  // Siding groups: ready to send a train, their locos, the next train.
  virtual bool IsBlokgroepKlaar(u_varrdn::TOpstelSpoor* Groep);
  virtual std::vector<u_lok::TLokRij*> BlokgroepLokken(u_varrdn::TOpstelSpoor* Groep);
  virtual void BlokgroepKiesVolgendeTrein(u_varrdn::TOpstelSpoor* Groep);  // TOpstelSpoor.KiesVolgendeTrein
  // Whether the component watches for resets. Nothing switches the watch on:
  // on a quiet layout no events come for seconds, which is no reset.
  virtual bool IBResetBewaking() { return false; }

  // ---- The station's reading ----
  virtual bool GetSysteemNoodstop() = 0;                       // the station reports its own stop
  virtual bool IBLeesEvents() = 0;                             // Intellibox: events were read
  virtual void EPLeesEvents() = 0;                             // EDiTS-Pro: read the events
  virtual bool BezetmelderLeesStand(u_varrdn::TBezetmelder* Module) = 0;  // module reads its state
  virtual bool HccmPoortBezig() = 0;
  virtual void HandregelaarsPerCyclus() = 0;                   // hand controllers take their turn
  virtual bool IsVerbonden(u_centralelink::TPoort Poort) const = 0;
  // The station's own stop was read: the program's stop goes on.
  virtual void SysteemNoodstopGelezen() = 0;
  // The Intellibox stayed silent past its watch: it was reset.
  virtual void CentraleGereset() = 0;

  // ---- The windows ----
  virtual bool LogVensterOpen() = 0;
  // The reading's log lines: writing them is all it does (tests listen in).
  virtual void LogLeesEvents(uint8_t Niveau, const std::string& Tekst) { SchrijfLog(Niveau, Tekst); }
  virtual void ToonHccmMonitor() = 0;                          // the log window's block-card monitors
  virtual void TestVensterMelding(const std::string& Bron, int Data1, int Data2, int Data3) = 0;
  virtual void SchrijfLog(uint32_t Categorie, const std::string& Tekst) = 0;
  virtual void VoegMeldingToe(const std::string& Tekst) = 0;
  virtual void BlokStopKnipperen(u_varrdn::TBlok* Blok) = 0;
  // "&Noodstop" is off and the run drives to destinations or automatically.
  virtual bool BlokControleActief() = 0;
  // Every loco took its turn: the running count, the day's distance and
  // whether nothing runs or waits (the start and stop buttons, the automatic stop).
  virtual void LocsGeteld(int Rijdend, double Afstand, bool NietsWachtend) = 0;
};

// The window's run state that the steps read and set.
struct TLoopVelden {
  int64_t& CyclusNummer;
  int64_t& SysteemNoodstopControle;
  uint16_t& PollInterval;
  int64_t& PollMoment;
  bool& PollNu;
  int64_t& IbResetControle;
  std::vector<std::string>& IbMeldingen;
  bool& IbMeldingBezig;
  bool& HeeftBezetmelders;
  int64_t& LeesStart;
  int64_t& LeesDuur;
  int64_t& LeesAantal;
  int64_t& LeesDuurTotaal;
  int& LeesTeLang;
  int64_t& SpookRustTot;
  int64_t& VolgendeHandCheck;
};

class TCyclusStappen {
 public:
  TCyclusStappen(TCyclusOmgeving& Omgeving, u_varrdn::TMdiModel& Model, const TLoopVelden& Velden);
  TCyclusStappen(const TCyclusStappen&) = delete;
  TCyclusStappen& operator=(const TCyclusStappen&) = delete;
  // Other surroundings from now on (only while the control run is idle).
  void ZetOmgeving(TCyclusOmgeving& Omgeving) { omgeving_ = &Omgeving; }

  // ---- Reading the feedback ----
  bool BezetmeldersPollen() const { return velden_.HeeftBezetmelders; }
  void LeesEvents();
  // Lenz: the feedback is read at once, outside the poll interval (without
  // one the poll stays unarmed after it).
  void LenzPolBezetmeldersNu();
  // The next line of the test window's Intellibox reports.
  void VerwerkTestMelding();
  void VerwerkIbMelding(int Module, int Waarde, int Masker);  // the first module's report processing
  void BezetpuntenPerCyclus();                                 // occupancy points: hold times run out

  // ---- The order of the loco steps ----
  int RijdendTeller = 0;                         // locos running in this cycle
  int StopLocTeller = 0;                         // locos held by "Stop loc"
  // Blocks with an order number, by ascending number (not owned).
  std::vector<u_varrdn::TBlok*> GenummerdeBlokken;
  void VerwerkLocs();
  // The guarded step of one loco: at most one a cycle.
  bool VerwerkLokInCyclus(u_lok::TLokRij* Rij);
  // Keeps a block in GenummerdeBlokken by its priority indication.
  void ZetBlokInNummerLijst(u_varrdn::TBlok* Blok);
  // The cycle in which the loco last took its step (-1: none yet).
  int64_t GeefLaatsteCyclus(const u_lok::TLokRij* Rij);
  void ZetLaatsteCyclus(const u_lok::TLokRij* Rij, int64_t Cyclus);
  // A run record that is freed leaves the step marks.
  void VergeetLok(const u_lok::TLokRij* Rij);

  // ---- The smaller per-cycle steps ----
  void VerwerkOpstelsporen();
  void ControleerHandmatigeWissels();

  // ---- Freed blocks waiting for their tail time ----
  struct TBlokvrijgave {
    u_varrdn::TBlok* Blok = nullptr;
    int64_t Tijd = 0;
  };
  std::vector<TBlokvrijgave> VertraagdeBlokvrijgaven;
  void MeldBlokVrij(u_varrdn::TBlok* Blok);
  void VerwerkVertraagdeBlokvrijgaven();

  // ---- Block checks ----
  // A check: its blocks, description and time T (s), its countdown, alarm
  // tick (0: no alarm) and start mark.
  struct TControleblok {
    u_varfil::TFileCont* Record = nullptr;   // its CONT record: the count and the off flag
    std::vector<u_varrdn::TBlok*> Blokken;
    std::string Omschrijving;
    int Tijd = 0;
    int Aftelling = 0;
    int64_t Alarm = 0;
    bool StartMerk = false;
  };
  std::vector<TControleblok> Controleblokken;
  int64_t VolgendeBlokControle = 0;
  void VerwerkControleblokken();
  void ResetControleblokken(bool Alles);

 private:
  // The log lines of a reading (Start: its start line, else its end line).
  void LogLezen(bool Start, int64_t Ms);
  using TLaatsteCycli = std::vector<std::pair<const u_lok::TLokRij*, int64_t>>;
  TLaatsteCycli::iterator ZoekLaatsteCyclus(const u_lok::TLokRij* Rij);

  // The state of one VerwerkLocs, shared with the guarded steps it makes.
  struct TLocsStand {
    int Rijdend = 0;
    double Afstand = 0;
    bool NietsWachtend = true;
  };
  TLocsStand* lopendeLocs_ = nullptr;

  TCyclusOmgeving* omgeving_;
  u_varrdn::TMdiModel& model_;
  TLoopVelden velden_;
  int64_t vorigeLeesStart_ = 0;
  // The run records' last step cycle: pairs sorted by record, read for
  // every loco in every cycle.
  TLaatsteCycli laatsteCyclus_;
};

}  // namespace u_cyclusstappen

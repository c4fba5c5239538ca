#pragma once
// The run state: it owns the flags around saving and restoring, writes the
// state of the locomotives, blocks, elements, groups and panels into
// "save.txt" at close and reads it back at the next start, keeps the
// crash-protection file "locr.dba", and clears the running state on a reset.
// The model's lists are the model's; what other concerns keep is asked
// through TLoopstandOmgeving.
#include <cstdint>
#include <string>
#include <vector>

namespace u_baanoverzicht { class TBaanoverzicht; }
namespace u_lok { class TLokRij; }
namespace u_varrdn { class TMdiModel; }
namespace u_varfilbaan {
struct TFileASav;
struct TFileTels;
struct TFileSseq;
struct TFileBsav;
struct TFileDsav;
struct TFileWsts;
struct TFileTaba;
struct TFileWsav;
struct TFileOpsv;
}  // namespace u_varfilbaan
namespace Wissels { class TWisselBasis; }

namespace u_loopstand {

// The day's counters the DATE line keeps: the running time of the day (ms)
// and the cycles of automatic driving with their time.
struct TDagTellers {
  int64_t DagTijd = 0;
  int64_t CycliAutomatisch = 0;
  int64_t TijdAutomatisch = 0;
};

// What the run state needs of the rest of the program.
class TLoopstandOmgeving {
 public:
  virtual ~TLoopstandOmgeving() = default;
  virtual void SchrijfLog(uint32_t Categorie, const std::string& Tekst) = 0;
  virtual void ToonMelding(const std::string& Tekst) = 0;
  virtual bool VraagJaNee(const std::string& Vraag) = 0;
  // The live diagram; nil while there is none (then nothing is saved).
  virtual u_baanoverzicht::TBaanoverzicht* Baanoverzicht() = 0;
  virtual TDagTellers GeefDagTellers() = 0;
  virtual void ZetDagTellers(const TDagTellers& Tellers) = 0;
  // The run state the special actions, logical actions, counting functions
  // and sequences keep: their lines written, and one line restored.
  virtual void BewaarActieStanden() = 0;
  virtual void BewaarLogischeActies() = 0;
  virtual void BewaarTelfuncties() = 0;
  virtual void BewaarSequensen() = 0;
  virtual void HerstelActieStand(const u_varfilbaan::TFileASav& Rec) = 0;
  virtual void HerstelTelfunctie(const u_varfilbaan::TFileTels& Rec) = 0;
  virtual void HerstelSequens(const u_varfilbaan::TFileSseq& Rec) = 0;
  // The learned braking data: not complete (then not written), and written
  // into the database folder Map (false when that failed).
  virtual bool IsRemgegevensOnvolledig() = 0;
  virtual bool SchrijfRemgegevens(const std::string& Map) = 0;
  // "beginstop": every locomotive begins the run stopped ("St&oppen").
  virtual void StopAlleLokkenBijBegin() = 0;
  // An open day-statistics window shows the restored locomotives.
  virtual void VerwerkDagStatistiek() = 0;
  // The reset: the simulated reports in force are dropped, and the diagram
  // clears its arrows and manual routes.
  virtual void WisSimulatieBezig() = 0;
  virtual void BaanoverzichtWisStanden() = 0;
};

class TLoopstand {
 public:
  TLoopstand(u_varrdn::TMdiModel& Model, TLoopstandOmgeving& Omgeving);
  TLoopstand(const TLoopstand&) = delete;
  TLoopstand& operator=(const TLoopstand&) = delete;

  // A full reset runs ("Schoon alle standen"): no crash line is written.
  bool BezigMetWissen = false;
  // A back-up was just restored into the database folder: the save writes
  // "save.txt" only, leaving the tables and "Snel.dba" as restored.
  bool DatabaseHersteld = false;
  // True while the locomotives are being restored.
  bool StandHerstellenActief = false;
  // No "save.txt" was found: the next start of communication sends every
  // turnout and signal again.
  bool AllesOpnieuwZetten = false;
  // The running day (yyyymmdd) the restore found; the save writes it back.
  std::string StandDatum;
  // The close saved the running state: the teardown that follows does not
  // save it again over what the close left.
  bool StandBewaardBijSluiten = false;

  // At close the run state goes into "save.txt" of the database folder (and
  // the learned braking data into "Snel.dba"); at the next start it is read
  // back. A start without "save.txt" follows a crash: the positions kept in
  // the crash-protection file "locr.dba" are offered instead.
  //
  // Writes the whole run state; shows and logs a failure and leaves the old
  // files then.
  void BewaarStand();
  // Restores the run state (Vragen: the "/zelfdesave" question may be asked).
  void LeesVorigeStand(bool Vragen);
  // Crash recovery: the last full line of every locomotive in "locr.dba",
  // after asking. A line that cannot be applied is skipped and reported.
  void LeesCrashprotectie();
  // "crashprot" on: "locr.dba" exists (made empty when missing); off: gone.
  void ZorgVoorCrashBestand();
  // "locr.dba" rewritten from the run records that stand in a block.
  void SchrijfCrashBestand();
  // The resets: every position, reservation, claim and counter cleared
  // (nothing without a layout overview); every automatic loco stopped;
  // claims of one loco (-1 every claim); block-card outputs released.
  void SchoonAlleStanden();
  void StopAutomatischRijden();
  void VerwijderClaims(int32_t LokId);
  void VerwijderLokUitBlokkaarten(u_lok::TLokRij* Rij, bool HccmPauze = false);
  bool StandHerstellen() const { return StandHerstellenActief; }

  // ---- Run state of blocks, elements, groups and panels
  // The save reads the model only; a second save writes the same lines.
  // BewaardeWissels: the turnouts written in this save, so that each is
  // written once; the state writer keeps it for one save.
  using TBewaardeWissels = std::vector<::Wissels::TWisselBasis*>;
  // BSAV of every block that has something to keep.
  void BewaarBlokStanden();
  // WSTS of the pending route releases, WSAV "L" and "S" of the items the
  // blocks hold; their turnouts join BewaardeWissels.
  void BewaarBlokKoppelingen(TBewaardeWissels& BewaardeWissels);
  // WSAV "W" of the turnouts not yet written, DSAV of the decoders, WSAV "D"
  // and "C" of the diagram's turntables and switches.
  void BewaarElementStanden(const TBewaardeWissels& BewaardeWissels);
  // OPSV of the siding groups, TABA of the external panels.
  void BewaarGroepStanden();
  // The restore, one line at a time in the passes of the state reader.
  void HerstelBlokStand(const u_varfilbaan::TFileBsav& Rec);
  void HerstelElementStanden(const u_varfilbaan::TFileDsav& Rec);
  void HerstelElementStanden(const u_varfilbaan::TFileWsts& Rec);
  void HerstelElementStanden(const u_varfilbaan::TFileTaba& Rec);
  void HerstelElementStanden(const u_varfilbaan::TFileWsav& Rec);
  // After the WSAV pass: the restored turnouts shown.
  void EindeElementStanden();
  void HerstelGroepStanden(const u_varfilbaan::TFileOpsv& Rec);
  // The close, after the save: the routes waiting for the network are
  // withdrawn, the blocks release what they hold, the release rules let go
  // of theirs, and the turnouts drop their detector and network marks.
  void VrijgevenNaBewaren();

  u_varrdn::TMdiModel& Model() { return model_; }
  TLoopstandOmgeving& Omgeving() { return omgeving_; }

 private:
  u_varrdn::TMdiModel& model_;
  TLoopstandOmgeving& omgeving_;
};

}  // namespace u_loopstand

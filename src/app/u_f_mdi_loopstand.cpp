// The main window's answers to the run state (u_loopstand).
#include "u_f_mdi_loopstand.h"

#include "Wissels.h"
#include "berichten.h"
#include "u_baanoverzicht.h"
#include "u_besturingsloop.h"
#include "u_bijzondereacties.h"
#include "u_logica.h"
#include "u_loopstatistiek.h"
#include "u_simulatie.h"

namespace u_f_mdi {

// Connects the run state to the parts of the main window that hold its data. Day counters are
// copied out and back as one record, while saving and restoring are split between the special
// actions and the logical actions. The remaining calls reach the operator, the braking data, the
// day statistics, the simulation and the track overview.
void Tf_mdi::TLoopstandOmgeving::SchrijfLog(uint32_t Categorie, const std::string& Tekst) {
  mdi_.SchrijfLog(Categorie, Tekst);
}

void Tf_mdi::TLoopstandOmgeving::ToonMelding(const std::string& Tekst) { mdi_.ToonMelding(Tekst); }

// Only an explicit Yes gives true; every other result of the dialog counts as a refusal.
bool Tf_mdi::TLoopstandOmgeving::VraagJaNee(const std::string& Vraag) {
  return platform::Bericht(Vraag, platform::BerichtSoort::Bevestiging, platform::mbYesNo) == platform::mrYes;
}

// The pointer is lent, the window keeps ownership, and it is null while there is no overview.
u_baanoverzicht::TBaanoverzicht* Tf_mdi::TLoopstandOmgeving::Baanoverzicht() { return mdi_.Baanoverzicht.get(); }

u_loopstand::TDagTellers Tf_mdi::TLoopstandOmgeving::GeefDagTellers() {
  // The values are matched by position, so their order here must follow the members of
  // TDagTellers.
  return {mdi_.Loopstatistiek().DagTijd, mdi_.Besturingsloop().CycliAutomatisch, mdi_.Besturingsloop().TijdAutomatisch};
}

// Replaces the counters instead of adding to them: a restored DagTijd of 500 over a running 20
// gives 500, not 520.
void Tf_mdi::TLoopstandOmgeving::ZetDagTellers(const u_loopstand::TDagTellers& Tellers) {
  mdi_.Loopstatistiek().DagTijd = Tellers.DagTijd;
  mdi_.Besturingsloop().CycliAutomatisch = Tellers.CycliAutomatisch;
  mdi_.Besturingsloop().TijdAutomatisch = Tellers.TijdAutomatisch;
}

void Tf_mdi::TLoopstandOmgeving::BewaarActieStanden() { mdi_.SpecialeActies().BewaarActieStanden(); }
void Tf_mdi::TLoopstandOmgeving::BewaarLogischeActies() { mdi_.LogischeActies().BewaarLogischeActies(); }
void Tf_mdi::TLoopstandOmgeving::BewaarTelfuncties() { mdi_.LogischeActies().BewaarTelfuncties(); }
void Tf_mdi::TLoopstandOmgeving::BewaarSequensen() { mdi_.LogischeActies().BewaarSequensen(); }

// Takes one saved record per call, so the caller walks the saved records itself.
void Tf_mdi::TLoopstandOmgeving::HerstelActieStand(const u_varfilbaan::TFileASav& Rec) {
  mdi_.SpecialeActies().HerstelActieStand(Rec);
}

void Tf_mdi::TLoopstandOmgeving::HerstelTelfunctie(const u_varfilbaan::TFileTels& Rec) {
  mdi_.LogischeActies().HerstelTelfunctie(Rec);
}

void Tf_mdi::TLoopstandOmgeving::HerstelSequens(const u_varfilbaan::TFileSseq& Rec) {
  mdi_.LogischeActies().HerstelSequens(Rec);
}

bool Tf_mdi::TLoopstandOmgeving::IsRemgegevensOnvolledig() { return mdi_.RemgegevensOnvolledig; }

bool Tf_mdi::TLoopstandOmgeving::SchrijfRemgegevens(const std::string& Map) { return mdi_.SchrijfRemgegevens(Map); }

// Shares the window's click handler, so a change to that handler also changes what happens here.
void Tf_mdi::TLoopstandOmgeving::StopAlleLokkenBijBegin() { mdi_.mr_stoplocClick(); }

void Tf_mdi::TLoopstandOmgeving::VerwerkDagStatistiek() { u_stathaken::DagStatistiek(mdi_.DagstatWindow); }

void Tf_mdi::TLoopstandOmgeving::WisSimulatieBezig() { mdi_.Simulatie().SimulatieBezig.clear(); }

void Tf_mdi::TLoopstandOmgeving::BaanoverzichtWisStanden() {
  u_baanoverzicht::TBaanoverzicht* overzicht = mdi_.Baanoverzicht.get();
  if (!overzicht) return;
  for (::Wissels::TWisselPre* e : overzicht->Elementen())
    if (auto* pijl = dynamic_cast<::Wissels::TPijl*>(e)) pijl->SetBezet(false);
  // Runs once after the loop, whether or not any arrow was found.
  overzicht->VrijgevenAlleHandStraten();
}

}  // namespace u_f_mdi

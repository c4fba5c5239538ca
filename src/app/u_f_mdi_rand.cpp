// The main window's side of its peripherals: what the parallel-port output
// cards ask of the window, and the window's calls that pass on to them.
#include <memory>
#include <string>

#include "u_f_mdi.h"
#include "u_parallel.h"

namespace u_f_mdi {

// ==== Parallel-port output cards (u_parallel) ====

class Tf_mdi::TParallelVenster final : public u_parallel::TParallelOmgeving {
 public:
  explicit TParallelVenster(Tf_mdi& Mdi) : mdi_(Mdi) {}
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override { mdi_.SchrijfLog(Categorie, Tekst); }
  void ToonMelding(const std::string& Tekst) override { mdi_.ToonMelding(Tekst); }
  void VoegMeldingToe(const std::string& Tekst) override { mdi_.VoegMeldingToe(Tekst); }
  void ZetStatusPaneel(int Paneel, const std::string& Tekst) override { mdi_.ZetStatusPaneel(Paneel, Tekst); }
  bool LogVensterOpen() override { return mdi_.LogVensterOpen(); }
  bool IsPoortIngesteld() override { return Tf_mdi::IsPoortIngesteld(); }
  bool IsNT() override { return mdi_.IsNT; }
  bool ParallelHerstel() override { return mdi_.ParallelHerstel; }
  void ZetParallelHerstel() override { mdi_.ParallelHerstel = true; }
  void VraagNoodstop() override {
    if (!mdi_.IsNoodstop()) mdi_.VraagNoodstop(true);
  }

 private:
  Tf_mdi& mdi_;
};

void Tf_mdi::MaakParallelKaarten() {
  parallelOmgeving_ = std::make_unique<TParallelVenster>(*this);
  parallelKaarten_ = std::make_unique<u_parallel::TParallelKaarten>(Model(), *parallelOmgeving_);
}

bool Tf_mdi::StuurParallelOpdracht(uint16_t Poort, uint8_t Serie, uint8_t Opdracht) {
  return parallelKaarten_->StuurParallelOpdracht(Poort, Serie, Opdracht);
}

bool Tf_mdi::InitParallel() { return parallelKaarten_->InitParallelleKaarten(); }

void Tf_mdi::SluitParallel() {
  parallelKaarten_->SluitParallelleKaarten();
  parallelKaarten_->SluitLptPoorten();
}

bool Tf_mdi::IsParallelKaartOpen(int Kaart) { return parallelKaarten_->IsParallelKaartOpen(Kaart); }

// ==== end parallel-port output cards ====

}  // namespace u_f_mdi

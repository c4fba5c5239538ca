#pragma once
// What the run state (u_loopstand) asks of the main window: its messages and
// questions, the diagram, the day's counters of the statistics and the
// control run, the run state the special and logical actions keep, the
// learned braking data, the stop of every locomotive at a run's start and
// what a reset clears on the diagram.
#include <cstdint>
#include <string>

#include "u_f_mdi.h"
#include "u_loopstand.h"

namespace u_f_mdi {

class Tf_mdi::TLoopstandOmgeving final : public u_loopstand::TLoopstandOmgeving {
 public:
  explicit TLoopstandOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}

  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override;
  void ToonMelding(const std::string& Tekst) override;
  bool VraagJaNee(const std::string& Vraag) override;
  u_baanoverzicht::TBaanoverzicht* Baanoverzicht() override;
  u_loopstand::TDagTellers GeefDagTellers() override;
  void ZetDagTellers(const u_loopstand::TDagTellers& Tellers) override;
  void BewaarActieStanden() override;
  void BewaarLogischeActies() override;
  void BewaarTelfuncties() override;
  void BewaarSequensen() override;
  void HerstelActieStand(const u_varfilbaan::TFileASav& Rec) override;
  void HerstelTelfunctie(const u_varfilbaan::TFileTels& Rec) override;
  void HerstelSequens(const u_varfilbaan::TFileSseq& Rec) override;
  bool IsRemgegevensOnvolledig() override;
  bool SchrijfRemgegevens(const std::string& Map) override;
  void StopAlleLokkenBijBegin() override;
  void VerwerkDagStatistiek() override;
  void WisSimulatieBezig() override;
  // The diagram's arrows go free and its manual routes are released.
  void BaanoverzichtWisStanden() override;

 private:
  Tf_mdi& mdi_;
};

}  // namespace u_f_mdi

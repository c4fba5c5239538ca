#pragma once
// What the cycle's work steps (u_cyclusstappen) ask of the main window and
// the station: answered here from the window's state, every control cycle.
// A test derives from it and puts it in place with Tf_mdi::ZetCyclusVenster.
#include <cstdint>
#include <string>

#include "u_cyclusstappen.h"
#include "u_f_mdi.h"

namespace u_f_mdi {

class Tf_mdi::TCyclusVenster : public u_cyclusstappen::TCyclusOmgeving {
 public:
  explicit TCyclusVenster(Tf_mdi& Mdi) : mdi_(Mdi) {}
  TCyclusVenster(const TCyclusVenster&) = delete;
  TCyclusVenster& operator=(const TCyclusVenster&) = delete;

  // ---- The loco order ----
  // "Stop loc" of the loco: the active-loco list keeps the marks. Asked for
  // every loco in every cycle, so it goes straight to the list.
  bool IsHandmatigeStop(u_lok::TLokRij* Rij) override;
  // The open priority window shows the raised-priority list anew (its other
  // lists follow message 1129).
  void MaakVoorrangMelding() override;
  // The running count, the day's distance and the start, stop and network
  // controls; the automatic stop is armed or due.
  void LocsGeteld(int Rijdend, double Afstand, bool NietsWachtend) override;

  // ---- The station's reading ----
  bool GetSysteemNoodstop() override;
  bool IBLeesEvents() override;
  void EPLeesEvents() override;
  bool BezetmelderLeesStand(u_varrdn::TBezetmelder* Module) override;
  // The HCCM busy mark: the start and the end of a stop clear it, and nothing
  // sets it, so the port never counts as busy.
  bool HccmPoortBezig() override { return false; }
  void HandregelaarsPerCyclus() override;
  bool IsVerbonden(u_centralelink::TPoort Poort) const override;
  // The program's stop goes on and the logical actions hear of it (event 51).
  void SysteemNoodstopGelezen() override;
  void CentraleGereset() override;

  // ---- The windows ----
  bool LogVensterOpen() override;
  void ToonHccmMonitor() override;
  void TestVensterMelding(const std::string& Bron, int Data1, int Data2, int Data3) override;
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override;
  void VoegMeldingToe(const std::string& Tekst) override;
  void BlokStopKnipperen(u_varrdn::TBlok* Blok) override;
  bool BlokControleActief() override;

 protected:
  Tf_mdi& mdi_;

 private:
  // After each cycle: a row area of the loco overview hidden while rows
  // changed comes back.
  void LokOverzichtZichtbaar();
};

}  // namespace u_f_mdi

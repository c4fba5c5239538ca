#pragma once
// What the emergency stop's steps reach, answered by the main window: its
// controls and run state, the command station through the station link, and
// the neighbours each step works on. A test derives from it to watch a step.
#include <cstdint>
#include <string>
#include <vector>

#include "u_f_mdi.h"
#include "u_noodstop.h"

namespace u_f_mdi {

class Tf_mdi::TNoodstopOmgeving : public u_noodstop::TNoodstopOmgeving {
 public:
  explicit TNoodstopOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}

  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override;
  void ToonMelding(const std::string& Tekst) override;
  void ZetNoodstopItem(bool Aan) override;
  uint8_t GeefSoortRijden() override;
  void KiesSoortRijden(uint8_t Soort) override;
  bool IsBedieningGeblokkeerd() override;
  void ZetBedieningGeblokkeerd(bool Geblokkeerd) override;
  void ZetStatusTekst(const std::string& Tekst) override;
  void ZetDefaultTabTijd() override;
  void ZetEventsVanaf(int64_t Tick) override;
  void ZetMeldingControleMoment(int64_t Tick) override;
  int GeefMeldingControleTijd() override;
  void ZetPollNu() override;
  void ZetPollMoment(int64_t Tick) override;
  void LeesEvents() override;
  int GeefAantalTeVerwerken() override;
  void VerwerkWisselOpdrachten() override;
  bool& WachtOpWissels() override;
  bool& StandenGewijzigd() override;
  bool MaakWisselsVrij(bool Vlag) override;
  void InitWisselsEnSeinen(uint8_t Modus) override;
  bool HeeftBlokgroepen() override;
  void BijwerkenBlokgroepen() override;
  void ZetSpookRustTot(int64_t Tick) override;
  const std::vector<u_lok::TLokRij*>& LokRijen() override;
  bool IsPoortIngesteld() override;
  bool IsVerbonden(TPoort Poort) override;
  bool GetVerbindingOke(TPoort Poort) override;
  bool SysteemAan(TPoort Poort) override;
  void SysteemUit(TPoort Poort) override;
  bool GetSysteemNoodstop() override;
  void WisLocFuncties() override;
  std::vector<std::string>& IbPuntMeldingen() override;
  void IbPuntMelding(uint16_t Punt, uint16_t Stand) override;

  bool& ParallelHerstel() override;
  bool IsSnelheidsmeting() override;
  int AantalDraaiendeDraaischijven() override;
  void MarklinWissel(uint16_t Adres, bool Recht) override;
  void LenzGeefWisselVrij() override;
  // DINAMO has no stop message: its block cards send step 0 while the stop is on.
  void DinamoNoodstop(bool) override {}
  void ParallelUitgangenUit() override;
  void VoorkomDoorbranden() override;
  void ToonNoodstopVenster(bool Aan) override;
  void WisLokTimers(u_lok::TLokRij* Rij) override;
  void ExtraVenstersBeginstand() override;
  void StopLengteMetingen() override;
  void VerwerkNoodstop(u_lok::TLokRij* Rij, bool Aan) override;
  bool RijwindowOpen() override;
  void KlikMeetknop() override;
  bool HervatParallel() override;
  void IbStatusWissen() override;
  void IbEigenModus() override;
  void VernieuwBezetmelders() override;
  // The HCCM transfers end within their call here: no busy mark outlives one.
  void HccmBezigWissen() override {}
  void HsiMeldStand() override;

 protected:
  Tf_mdi& mdi_;
};

}  // namespace u_f_mdi

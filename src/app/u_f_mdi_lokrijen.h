#pragma once
// What the upkeep of the active-loco list (u_lokrijen) asks of the main
// window: the log, the priority window, the loco overview, the variable
// routes and the drive windows, and the station's hold on a locomotive that
// leaves running. A test derives from it to watch a hook.
#include <cstdint>
#include <string>

#include "u_f_mdi.h"
#include "u_lokrijen.h"

namespace u_f_mdi {

class Tf_mdi::TLokRijenOmgeving : public u_lokrijen::TLokRijenOmgeving {
 public:
  explicit TLokRijenOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}

  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override;
  bool IsVolledigHerladen() override;
  // Message 1129 (WM_VoorrangVolgorde): the priority window rebuilds its order.
  void PostVoorrangVolgorde() override;
  void MaakVoorrangMelding() override;
  // Takes the locomotive out of running (TLokRijen::VerwijderActieveLok).
  void VerwijderActieveLok(u_lok::TLokRij* Rij) override;
  // The loco overview's row of the new run record.
  void LokOverzichtRegel(u_lok::TLokRij* Rij) override;
  void VulTreinroutesLok(u_lok::TLokRij* Rij, bool AlleenLijsten) override;
  bool KiesGeenStuurstand(u_lok::TLokRij* Rij) override;
  // Every open drive window refills its cab-car choice.
  void VulRijwindowsStuurstands() override;
  void LaatRijwindowsLos(u_lok::TLokRij* Rij) override;
  void StopEnGeefLokVrij(u_lok::TLokRij* Rij) override;
  void LokOverzichtVerwijder(u_lok::TLokRij* Rij) override;
  void WisLokUitBezetmelders(u_lok::TLokRij* Rij) override;

 protected:
  Tf_mdi& mdi_;
};

}  // namespace u_f_mdi

#pragma once
// What the timers' work (u_hoofdtimers) asks of the windows, answered by the
// main window: its message box and message window, the drive windows and
// the loco overview, the start of communication, the ports, the network and
// the layout editors. A test derives from it to watch a hook.
#include <QObject>
#include <cstdint>
#include <string>
#include <vector>

#include "u_f_mdi.h"
#include "u_hoofdtimers.h"

namespace u_f_mdi {

class Tf_mdi::THoofdtimersOmgeving : public u_hoofdtimers::THoofdtimersOmgeving {
 public:
  explicit THoofdtimersOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}

  bool IsCommunicatieAan() override;
  void ZetOverzichtBijwerken(bool Aan) override;
  void SpeelGeluid(const std::string& Bestand, uint8_t Vlaggen, const std::string& Omschrijving) override;
  void ToonMelding(const std::string& Tekst) override;
  void ToonInformatie(const std::string& Tekst, int HelpContext) override;
  void MeldingNaarVenster(const std::string& Tekst) override;
  void ToonRijwindow(u_lok::TLokRij* Lok) override;
  bool IsStartGevraagd() override;
  void StartGevraagd() override;
  bool IsDialoogActief() override;
  bool WordtVernietigd() override;
  void HerlaadGegevens(bool Houden) override;
  bool IsAutostartBezig() override;
  void BeeindigAutostart() override;
  bool IsPoortIngesteld() override;
  bool IsStationVerbonden() override;
  void OpenPoorten() override;
  void StartCommunicatie() override;
  int64_t EventsVanaf() override;
  void TestSimulatieStap() override;
  std::vector<QObject*> KnipperVensters() override;
  std::vector<QObject*> BaanEditors() override;
  void LokOverzichtVerversen() override;
  void RijwindowsVerversen() override;
  bool IsNetwerkActief() override;
  void VerbindNetwerk() override;

 protected:
  Tf_mdi& mdi_;
};

}  // namespace u_f_mdi

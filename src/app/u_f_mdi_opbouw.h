#pragma once
// What the model host's build asks of the main window: the objects it makes,
// the start-up window's progress, the live track diagram, the command
// station's ports and the parts whose lists the build fills (the running
// checks, the special actions, the external panels and the siding groups).
// A test derives from it to make objects that fail or to watch a hook.
#include <cstdint>
#include <string>

#include "u_f_mdi.h"
#include "u_modelopbouw.h"

namespace u_f_mdi {

class Tf_mdi::TOpbouwVenster : public u_modelopbouw::TOpbouwOmgeving {
 public:
  explicit TOpbouwVenster(Tf_mdi& Mdi) : mdi_(Mdi) {}

  u_varrdn::TBlok* MaakBlok() override;
  u_varrdn::TBezetmelder* MaakBezetmelder() override;
  u_varrdn::TWisselDec* MaakWisselDecoder() override;
  void ToonOpstartStap(const std::string& Tekst) override;

  void ConverteerGegevens() override;
  void SluitMeldPoorten() override;
  void MaakBaanoverzicht() override;
  void MaakControleblokken() override;
  bool BouwBaanoverzicht() override;
  void Aanmaken_Acties() override;
  void MaakStartLokken() override;
  void Aanmaken_Blokgroepen() override;
  void MaakExterneTableaus() override;
  bool ZetBaanoverzichtInBedrijf() override;
  bool LeesHandStraatBlokken() override;
  void ToonBaanoverzicht() override;
  void KoppelBaanTeksten() override;
  void MeldSeinControles() override;
  void VernieuwNaOpbouw() override;

  bool DigitaleOnderdelenGeldig() override;
  u_varrdn::TCentraleKoppeling* DecoderKoppeling(u_centralelink::TPoort Poort) override;
  void StelHsi88In(int Nummer, uint8_t Links, uint8_t Midden, uint8_t Rechts) override;
  void ZetOm32Actief(bool Aan) override;
  void ZetHeeftBezetmelders(bool Aan) override;
  void ZetMeldBezetStatus(const std::string& Punten) override;

  bool HeeftBaanInBlok(int Id) override;
  bool HeeftBaanHandPunt(int Nummer) override;
  void KoppelBaanPunten(int InBlokId, int HandPuntNummer, int BezetNr, u_varrdn::TBezet* Punt) override;
  void LeesHandStraatRegel(const u_varfilbaan::TFileWstr& Regel) override;
  void ZetHandPuntBlok(int Nummer, u_varrdn::TBlok* Blok) override;

 protected:
  Tf_mdi& mdi_;
};

}  // namespace u_f_mdi

#pragma once
// What the model host's build asks of the main window: the objects it makes,
// the start-up window's progress, the live track diagram, the command
// station's ports and the parts whose lists the build fills (the running
// checks, the special actions, the external panels and the siding groups);
// and the window's work around a build: the start-up window, the open lists
// refreshed, the loco overview filled and the run records' functions read.
// A test derives from it to make objects that fail or to watch a hook.
#include <cstdint>
#include <string>

#include "u_f_mdi.h"
#include "u_modelopbouw.h"

namespace u_f_mome { class Tf_mome; }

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
  void Aanmaken_Blokgroepen() override;  // u_f_mdi_opstel.cpp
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

  // ---- The start-up window: the start, a change of database and a rebuild
  // of the diagram show it; ToonOpstartStap above sets a step's text (empty:
  // the text stays) and the progress ----
  // Shown. A start or a change of database learns its number of steps; a
  // rebuild of the diagram (Herbouw) does not.
  void MaakStartWindow(bool Herbouw = false);
  void VrijStartWindow();
  // The start-up window while it exists (a child of the main window).
  u_f_mome::Tf_mome* StartWindow = nullptr;

  // ---- After a build, a reload or a change of the tables ----
  // Open table windows that browse refresh their lists (u_f_mdi_blokken.cpp).
  void VernieuwWindowLijsten();
  // The information texts (WLBK) take their objects' names and are sorted.
  void WerkInfoTekstenBij();
  // The loco overview gets the rows of LokRijen.
  virtual void LokOverzichtVullen();
  // A run record's function settings, read anew, and those of every run
  // record (after a build or a reload; u_f_mdi_herladen.cpp).
  void LeesLokFunctieBestand(u_lok::TLokRij* Rij);
  void LeesLokFuncties();
  // The yes/no question of a rebuild; true for Yes.
  virtual bool VraagJaNee(const std::string& Tekst);

 protected:
  Tf_mdi& mdi_;
};

}  // namespace u_f_mdi

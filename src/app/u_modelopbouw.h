#pragma once
// What the model host's build of the run-time model asks of the program
// around it: the objects it makes, the start-up window's progress, the live
// track diagram, the command station's ports and the parts whose lists the
// build fills. The main window answers it (u_f_mdi_opbouw.h); a model host
// without one builds the bare model and skips these steps.
#include <cstdint>
#include <string>

namespace u_centralelink { enum class TPoort; }
namespace u_varfilbaan { struct TFileWstr; }
namespace u_varrdn {
class TBlok;
class TBezet;
class TBezetmelder;
class TWisselDec;
class TCentraleKoppeling;
}  // namespace u_varrdn

namespace u_modelopbouw {

class TOpbouwOmgeving {
 public:
  virtual ~TOpbouwOmgeving() = default;

  // ---- The objects the builders make (a test may give ones that fail) ----
  virtual u_varrdn::TBlok* MaakBlok() = 0;
  virtual u_varrdn::TBezetmelder* MaakBezetmelder() = 0;
  virtual u_varrdn::TWisselDec* MaakWisselDecoder() = 0;

  // The start-up window shows a step of the build (empty: progress only).
  virtual void ToonOpstartStap(const std::string& Tekst) = 0;

  // ---- The steps of the main sequence that are not the model's ----
  // Older database data is converted first.
  virtual void ConverteerGegevens() = 0;
  // The HSI-88 and SoM ports close: the module build decides again whether
  // they are needed.
  virtual void SluitMeldPoorten() = 0;
  // The diagram is made anew (the model's element lists are empty by then).
  virtual void MaakBaanoverzicht() = 0;
  // One running check per CONT record, over the blocks it holds.
  virtual void MaakControleblokken() = 0;
  // The diagram builds its elements and the block panels are placed on it;
  // false without a diagram.
  virtual bool BouwBaanoverzicht() = 0;
  // The special actions of the action tables.
  virtual void Aanmaken_Acties() = 0;
  // The external loco starts, the siding groups and the external panels.
  virtual void MaakStartLokken() = 0;
  virtual void Aanmaken_Blokgroepen() = 0;
  virtual void MaakExterneTableaus() = 0;
  // The diagram's elements learn their function decoders and from then on
  // send through the switching queue; false without a diagram.
  virtual bool ZetBaanoverzichtInBedrijf() = 0;
  // The diagram's hand routes learn their blocks; false without a diagram.
  virtual bool LeesHandStraatBlokken() = 0;
  // The diagram shows its start page as the settings say, and links its texts.
  virtual void ToonBaanoverzicht() = 0;
  virtual void KoppelBaanTeksten() = 0;
  // The diagram's signals and traffic lights that share what they must not.
  virtual void MeldSeinControles() = 0;
  // The build ended (also after an error): the open windows refresh their
  // lists and the information texts.
  virtual void VernieuwNaOpbouw() = 0;

  // ---- What the build of the feedback modules and decoders asks ----
  // Every digital part's kind fits the command station.
  virtual bool DigitaleOnderdelenGeldig() = 0;
  // The command-station component of a port as the decoders drive it (nil:
  // the decoder is built but not driven).
  virtual u_varrdn::TCentraleKoppeling* DecoderKoppeling(u_centralelink::TPoort Poort) = 0;
  // The HSI-88 interface is on COM port Nummer with these module counts.
  virtual void StelHsi88In(int Nummer, uint8_t Links, uint8_t Midden, uint8_t Rechts) = 0;
  // What the run learns of the build: an OM32 module drives decoders, there
  // are feedback modules to poll, the points set occupied at the start.
  virtual void ZetOm32Actief(bool Aan) = 0;
  virtual void ZetHeeftBezetmelders(bool Aan) = 0;
  virtual void ZetMeldBezetStatus(const std::string& Punten) = 0;

  // ---- The diagram's points the blocks and occupancy points link to ----
  // The diagram has the entry marker of that id, the hand route point of
  // that number; it links them (0: none) and the occupancy point BezetNr
  // both ways.
  virtual bool HeeftBaanInBlok(int Id) = 0;
  virtual bool HeeftBaanHandPunt(int Nummer) = 0;
  virtual void KoppelBaanPunten(int InBlokId, int HandPuntNummer, int BezetNr, u_varrdn::TBezet* Punt) = 0;
  // A route line without blocks is a hand route: the diagram reads it.
  virtual void LeesHandStraatRegel(const u_varfilbaan::TFileWstr& Regel) = 0;
  // A block lies on the diagram's hand route point of that number.
  virtual void ZetHandPuntBlok(int Nummer, u_varrdn::TBlok* Blok) = 0;
};

}  // namespace u_modelopbouw

#pragma once
// What the report handlers of the command-station components (u_meldingen)
// ask of the main window: its messages and logs, the communication switch
// and the emergency stop, the run state the handlers read and fill, the hand
// controllers and the operations on locomotives. A test derives from it to
// watch a hook and puts it in place with u_meldingen::TMeldingen::ZetOmgeving.
#include <cstdint>
#include <string>
#include <vector>

#include "u_f_mdi.h"
#include "u_meldingen.h"

namespace u_f_mdi {

class Tf_mdi::TMeldingenOmgeving : public u_meldingen::TMeldingenOmgeving {
 public:
  explicit TMeldingenOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}

  // ---- Messages and logs
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override;
  void SchrijfTestLog(const std::string& Tekst) override;
  // Nothing while there is no log window.
  void SchrijfLogKanaal(uint8_t Kanaal, const std::string& Tekst) override;
  void VoegMeldingToe(const std::string& Tekst) override;
  void ToonMelding(const std::string& Tekst) override;
  bool IsTestVensterOpen() override;
  void TestVensterMelding(const std::string& Bron, int Data1, int Data2, int Data3) override;
  // ---- Communication and the emergency stop
  bool IsCommunicatieAan() override;
  void SchakelCommunicatie() override;
  void StopCommunicatieUitMelding() override;
  bool IsBaanonderhoudOpen() override;
  bool IsNoodstop() override;
  void WisselNoodstop() override;
  void MeldNoodstopCentrale() override;
  bool GetSysteemNoodstop() override;
  // ---- The run's state
  bool PollNu() override;
  bool StartWachtOpWissels() override;
  bool CommGereed() override;
  std::vector<std::string>& IbMeldingen() override;
  std::vector<std::string>& IbPuntMeldingen() override;
  std::vector<u_varrdn::TBezet*>& GemisteBezetmeldingen() override;
  uint8_t& HsiHoogsteModule() override;
  uint8_t& HsiHoogsteModuleOoit() override;
  void ZetEcosKoppelen() override;
  void EcosLocLijstOntvangen() override;
  void MassothLocBeantwoord(uint16_t Adres, bool Geweigerd) override;
  // ---- Hand controllers and cab cars
  u_varfil::TFileHand* ZoekHandregelaar(int Nummer) override;
  void HandRegelaarChanged(u_varfil::TFileHand* Regelaar, uint8_t Stap, bool Licht, bool Knop,
                           bool Vooruit) override;
  void HandRegelaarStand(u_varfil::TFileHand* Regelaar, bool& Licht, bool& Knop, bool& Vooruit) override;
  u_varfil::TFileStuu* ZoekStuurstand(uint16_t Adres) override;
  // ---- Locomotives: the operations of u_meldingen::TMeldingen
  void SelLokMelding(u_lok::TLokRij* Lok, uint8_t Waarde) override;
  void LenzLokMelding(u_lok::TLokRij* Lok, uint16_t Waarde, uint8_t Vlaggen, uint8_t Soort) override;
  void IBLokMelding(u_lok::TLokRij* Lok, uint16_t Snelheid, uint16_t RichtingLicht, uint16_t Functies) override;
  void IBLokSnelheid(u_lok::TLokRij* Lok, uint16_t Snelheid) override;
  void IBLokRichtingLicht(u_lok::TLokRij* Lok, uint16_t Waarde) override;
  void ZetFunctieReeks(u_lok::TLokRij* Lok, uint16_t Bits, int Eerste, int Aantal) override;
  void EcosLokMelding(u_lok::TLokRij* Lok, ToviComm::PEcosLoc Loc) override;
  void MassothLokRijden(u_lok::TLokRij* Lok, uint8_t Stap, bool Vooruit) override;
  void MassothLokFunctie(u_lok::TLokRij* Lok, uint8_t Nummer, bool Aan) override;
  void MassothZetLocStappen(const std::string& Formaat, uint16_t Adres) override;
  void ZetLokNietActief(u_lok::TLokRij* Lok) override;
  void BijwerkenLokRij(u_varfil::TFileLoko* Record) override;
  void VerwijderActieveLok(u_lok::TLokRij* Rij) override;

 protected:
  Tf_mdi& mdi_;
};

}  // namespace u_f_mdi

#pragma once
// The handlers of what the command station's components report, per kind of
// station: feedback, turnouts thrown by hand, locomotives and hand controllers,
// the station's own stop and go, and the general texts. It owns the handlers'
// own state (the Intellibox's first event read, the Massoth status and CV
// answers, the SRCP address correction) and binds them to the station link's
// components; the model comes from the model host, the rest through TMeldingenOmgeving.
#include <QObject>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ToviComm.h"

namespace u_centralelink { class TCentraleLink; }
namespace u_modelhouder { class TModelHouder; }
namespace u_lok { class TLokRij; }
namespace u_varfil { struct TFileHand; struct TFileStuu; struct TFileLoko; }
namespace u_varrdn { class TBezet; class TBlok; }

namespace u_meldingen {

// What the handlers need of the rest of the program. The hooks on locomotives
// and hand controllers are asked here so that the program can watch them;
// TMeldingen holds the engine's own operation of each where it has one.
class TMeldingenOmgeving {
 public:
  virtual ~TMeldingenOmgeving() = default;
  // ---- Messages and logs
  virtual void SchrijfLog(uint32_t Categorie, const std::string& Tekst) = 0;
  virtual void SchrijfTestLog(const std::string& Tekst) = 0;
  // A line on a channel of the log window (0 locos, 1 turnouts, 3 other).
  virtual void SchrijfLogKanaal(uint8_t Kanaal, const std::string& Tekst) = 0;
  virtual void VoegMeldingToe(const std::string& Tekst) = 0;
  virtual void ToonMelding(const std::string& Tekst) = 0;
  // The hardware test window: open, and the data of a report for it.
  virtual bool IsTestVensterOpen() = 0;
  virtual void TestVensterMelding(const std::string& Bron, int Data1, int Data2, int Data3) = 0;
  // ---- Communication and the emergency stop
  // The communication runs ("&Centrale eenheid" is checked).
  virtual bool IsCommunicatieAan() = 0;
  // Switches the communication on or off as its button does.
  virtual void SchakelCommunicatie() = 0;
  // Stops the communication from a report handler (after it returned).
  virtual void StopCommunicatieUitMelding() = 0;
  // The track-maintenance window is open.
  virtual bool IsBaanonderhoudOpen() = 0;
  virtual bool IsNoodstop() = 0;
  virtual void WisselNoodstop() = 0;
  // The logical-action event "Noodstop vanuit digitale centrale".
  virtual void MeldNoodstopCentrale() = 0;
  // The station reports its own stop.
  virtual bool GetSysteemNoodstop() = 0;
  // ---- The run's state the handlers read and fill
  virtual bool PollNu() = 0;
  virtual bool StartWachtOpWissels() = 0;
  virtual bool CommGereed() = 0;
  virtual std::vector<std::string>& IbMeldingen() = 0;
  virtual std::vector<std::string>& IbPuntMeldingen() = 0;
  virtual std::vector<u_varrdn::TBezet*>& GemisteBezetmeldingen() = 0;
  virtual uint8_t& HsiHoogsteModule() = 0;
  virtual uint8_t& HsiHoogsteModuleOoit() = 0;
  // The station's loco list must be matched again.
  virtual void ZetEcosKoppelen() = 0;
  virtual void EcosLocLijstOntvangen() = 0;
  // The Massoth answered (or refused) a loco request.
  virtual void MassothLocBeantwoord(uint16_t Adres, bool Geweigerd) = 0;
  // ---- Hand controllers and cab cars
  virtual u_varfil::TFileHand* ZoekHandregelaar(int Nummer) = 0;
  // Applies one report to a controller (Stap 255 keeps the stored step).
  virtual void HandRegelaarChanged(u_varfil::TFileHand* Regelaar, uint8_t Stap, bool Licht, bool Knop,
                                   bool Vooruit) = 0;
  // The flags the controller holds now (left as given when it holds none).
  virtual void HandRegelaarStand(u_varfil::TFileHand* Regelaar, bool& Licht, bool& Knop, bool& Vooruit) = 0;
  virtual u_varfil::TFileStuu* ZoekStuurstand(uint16_t Adres) = 0;
  // ---- Locomotives
  virtual void SelLokMelding(u_lok::TLokRij* Lok, uint8_t Waarde) = 0;
  virtual void LenzLokMelding(u_lok::TLokRij* Lok, uint16_t Waarde, uint8_t Vlaggen, uint8_t Soort) = 0;
  virtual void IBLokMelding(u_lok::TLokRij* Lok, uint16_t Snelheid, uint16_t RichtingLicht, uint16_t Functies) = 0;
  virtual void IBLokSnelheid(u_lok::TLokRij* Lok, uint16_t Snelheid) = 0;
  virtual void IBLokRichtingLicht(u_lok::TLokRij* Lok, uint16_t Waarde) = 0;
  virtual void ZetFunctieReeks(u_lok::TLokRij* Lok, uint16_t Bits, int Eerste, int Aantal) = 0;
  virtual void EcosLokMelding(u_lok::TLokRij* Lok, ToviComm::PEcosLoc Loc) = 0;
  virtual void MassothLokRijden(u_lok::TLokRij* Lok, uint8_t Stap, bool Vooruit) = 0;
  virtual void MassothLokFunctie(u_lok::TLokRij* Lok, uint8_t Nummer, bool Aan) = 0;
  virtual void MassothZetLocStappen(const std::string& Formaat, uint16_t Adres) = 0;
  virtual void ZetLokNietActief(u_lok::TLokRij* Lok) = 0;
  // The record of an active loco changed (it may leave the run).
  virtual void BijwerkenLokRij(u_varfil::TFileLoko* Record) = 0;
  virtual void VerwijderActieveLok(u_lok::TLokRij* Rij) = 0;
};

class TMeldingen {
 public:
  TMeldingen(TMeldingenOmgeving& Omgeving, u_modelhouder::TModelHouder& Model,
             u_centralelink::TCentraleLink& Link);
  // Takes the handlers off the components again.
  ~TMeldingen();
  TMeldingen(const TMeldingen&) = delete;
  TMeldingen& operator=(const TMeldingen&) = delete;

  // Binds each event of the link's components to one handler below.
  void MaakPoorten();

  // What the handlers ask of the program; a test puts its own in place to
  // watch the hooks (and the program's back again before it goes).
  TMeldingenOmgeving& Omgeving() { return *omgeving_; }
  void ZetOmgeving(TMeldingenOmgeving& Omgeving) { omgeving_ = &Omgeving; }

  // ---- The handlers. Each carries the report into the model and drops a
  // report whose target does not exist. All run on the main thread.
  void com_digitaalSelDoeIets(uint8_t AAdres, uint8_t AWaarde);
  void com_digitaalLenzDoeIets(ToviComm::TLenzAktie AAktie, uint16_t AData1, uint16_t AData2, uint8_t AData3,
                               double AData4);
  void com_digitaalIBDoeIets(ToviComm::TIBAktie AAktie, uint16_t AData1, uint16_t AData2, uint16_t AData3,
                             uint16_t AData4);
  void com_digitaalDinDoeIets(ToviComm::TDinAktie AAktie, uint16_t AData1, uint16_t AData2, uint16_t AData3,
                              uint16_t AData4);
  void com_digitaalEPDoeIets(ToviComm::TEPAktie AAktie, uint16_t AData1, uint16_t AData2, uint16_t AData3,
                             uint16_t AData4);
  void com_hsi88HSIDoeIets(ToviComm::THSIAktie AAktie, uint8_t AData1, uint8_t AData2, uint8_t AData3,
                           const std::string& AData4);
  void com_digitaalEcosDoeIets(ToviComm::TEcosActie AAktie, uint16_t AData1, uint16_t AData2, uint16_t AData3,
                               ToviComm::PEcosLoc AEcosLoc);
  void com_digitaalDDWDoeIets(ToviComm::TDDWActie AAktie, uint16_t AData1, uint16_t AData2, uint16_t AData3);
  void com_digitaalMassothDoeIets(ToviComm::TMassothActie AAktie, uint16_t AData1, uint16_t AData2,
                                  uint16_t AData3);
  // General texts of the three components (Soort: a ToviComm::TAlgAct).
  void com_digitaalAlgTekst(int Soort, const std::string& Tekst);
  void com_hccmAlgTekst(ToviComm::TAlgAct AAct, const std::string& ATekst);
  void com_hsi88AlgTekst(ToviComm::TAlgAct AAct, const std::string& ATekst);
  void com_digitaalIBAddTekst(const std::string& ATekst);

  // ---- Lookups: the run record of the active locomotive whose first
  // (second) decoder address is Adres, the block with that user number; nil
  // when none.
  u_lok::TLokRij* ZoekLokOpAdres(uint16_t Adres) const;
  u_lok::TLokRij* ZoekLokOpAdres2(uint16_t Adres) const;
  u_varrdn::TBlok* ZoekBlokOpNummer(int Nummer) const;
  // The hand controller record of that number; nil when none.
  static u_varfil::TFileHand* ZoekHandregelaar(int Nummer);

  // ---- The engine's operations behind the loco hooks of TMeldingenOmgeving.
  static void SelLokMelding(u_lok::TLokRij* Lok, uint8_t Waarde);
  static void LenzLokMelding(u_lok::TLokRij* Lok, uint16_t Waarde, uint8_t Vlaggen, uint8_t Soort);
  static void IBLokMelding(u_lok::TLokRij* Lok, uint16_t Snelheid, uint16_t RichtingLicht, uint16_t Functies);
  static void IBLokSnelheid(u_lok::TLokRij* Lok, uint16_t Snelheid);
  static void IBLokRichtingLicht(u_lok::TLokRij* Lok, uint16_t Waarde);
  // Sets Aantal functions from Eerste on from the bits of Bits, bit 0 first.
  static void ZetFunctieReeks(u_lok::TLokRij* Lok, uint16_t Bits, int Eerste, int Aantal);
  static void EcosLokMelding(u_lok::TLokRij* Lok, ToviComm::PEcosLoc Loc);
  static void MassothLokRijden(u_lok::TLokRij* Lok, uint8_t Stap, bool Vooruit);
  static void MassothLokFunctie(u_lok::TLokRij* Lok, uint8_t Nummer, bool Aan);
  void MassothZetLocStappen(const std::string& Formaat, uint16_t Adres);
  // Makes the locomotive inactive: its record and the run.
  void ZetLokNietActief(u_lok::TLokRij* Lok);
  // ECoS: runs the throttle's address with the locomotive's protocol.
  void EcosZetHandProtocol(uint16_t Adres, const std::string& Protocol);

  // ---- The handlers' state
  // False from the start of communication until the first P50X event read
  // ended; an Intellibox's stop and go reports are ignored meanwhile.
  bool IBStartGelezen = false;
  // 4 when the digital parts hold a "WO" decoder record without its option
  // flag: subtracted from SRCP Motorola accessory addresses.
  uint8_t SrcpAdresCorrectie = 0;
  std::array<uint8_t, 3> MassothStatus{};  // the Massoth's last status report
  // The CV exchange of the Massoth programming.
  uint16_t CVWaarde = 0;
  uint16_t CVNummer = 0;
  uint8_t CVSchrijfWaarde = 0;
  bool CVSchrijfOk = false;
  bool CVAntwoord = false;

 private:
  // P50X/LocoNet turnout report: the echo of the queue's own head command,
  // else a turnout or switch thrown by hand.
  void IBWisselMelding(uint16_t Adres, uint16_t Stand, uint16_t Aan, uint16_t Extra);
  // DINAMO short circuit of a block card (Kort 1) or its end (0).
  void DinKortsluiting(uint16_t Kaart, uint16_t Kort);
  void AlgTekstNaarLog(int Soort, const std::string& Tekst);
  static void StuurstandOpHandregelaar(u_varfil::TFileStuu* Stuurstand, bool OpHand);
  static void StuurstandInGebruik(u_varfil::TFileStuu* Stuurstand, bool InGebruik);

  TMeldingenOmgeving* omgeving_;
  u_modelhouder::TModelHouder& model_;
  u_centralelink::TCentraleLink& link_;
  // The context of the calls queued until a handler returned.
  QObject wachtrij_;
  bool ddwStopGevraagd_ = false;  // an SRCP refusal's stop is queued
};

}  // namespace u_meldingen

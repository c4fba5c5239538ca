// The steps on the command-station components: the views of the components,
// start-up, power, the hand-shake and the send queues per kind of station,
// the end of a run, and the model's questions and commands.
#include "u_centralestappen.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "ansi.h"
#include "inifile.h"
#include "systeembronnen.h"
#include "u_lok_centrale.h"
#include "u_lok_rij.h"
#include "u_meldingen.h"
#include "u_modelhouder.h"
#include "u_systemen.h"
#include "u_tick.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_dec.h"

namespace u_centralestappen {

namespace {

using namespace u_systemen;

int64_t StapNu() { return u_tick::GeefTickCount(); }
uint8_t StapDS() { return u_varia::DigitaalSysteem; }
uint8_t StapSI() { return u_varia::IngesteldDigitaalSysteem; }

// Log category of messages that fit no other.
constexpr uint32_t kStapLog = 0x40;
// How long the start reads the events an Intellibox kept.
constexpr int64_t kIbStartLeesMs = 5000;
// The stop gives the releases of the Massoth locos this long at most.
constexpr int64_t kMassothAfsluitMs = 5000;

}  // namespace

TCentraleStappen::TCentraleStappen(TCentraleStappenOmgeving& Omgeving, u_centralelink::TCentraleLink& Link,
                                   u_modelhouder::TModelHouder& Model, u_meldingen::TMeldingen& Meldingen)
    : omgeving_(Omgeving), link_(Link), model_(Model), meldingen_(Meldingen) {}

// ---- The views of the components ----

void TCentraleStappen::KoppelCentrale() {
  model_.CentraleKoppeling = link_.Koppeling(TPoort::Digitaal);
  u_lok::ZetCentraleDiensten(&link_.CentraleDiensten());
  // The Massoth's answers to the loco requests close them; a handler of
  // the other reports is set in its place when there is one.
  if (!Digitaal().OnMassothDoeIets)
    Digitaal().OnMassothDoeIets = [this](ToviComm::TMassothActie a, uint16_t d1, uint16_t, uint16_t) {
      if (a == ToviComm::msLocEigenaar || a == ToviComm::msLocGeweigerd)
        MassothLocBeantwoord(d1, a == ToviComm::msLocGeweigerd);
    };
}

void TCentraleStappen::OntkoppelCentrale() {
  // The model is normally freed before; a decoder still left must not reach
  // a view that goes with the window.
  for (u_varrdn::TWisselDec* d : model_.WisselDecoders)
    if (d) d->Communicatie = nullptr;
  model_.CentraleKoppeling = nullptr;
  if (&u_lok::CentraleDiensten() == &link_.CentraleDiensten()) u_lok::ZetCentraleDiensten(nullptr);
}

// ---- Start-up, connection test, power ----

bool TCentraleStappen::InitSysteem(TPoort Poort, std::string& Fout) {
  ToviComm::TToviCom& com = link_.Com(Poort);
  const bool gelukt = com.InitSysteem();
  Fout = gelukt ? std::string() : com.InitFout();
  return gelukt;
}

bool TCentraleStappen::GetVerbindingOke(TPoort Poort) { return link_.Com(Poort).GetVerbindingOke(); }

bool TCentraleStappen::KanZenden() { return Digitaal().KanZenden(); }

bool TCentraleStappen::SysteemAan(TPoort Poort) { return link_.Com(Poort).SysteemAan(); }

void TCentraleStappen::SysteemUit(TPoort Poort) { link_.Com(Poort).SysteemUit(); }

void TCentraleStappen::SRCPSlaStroomOver() { Digitaal().SRCPSlaStroomOver(); }

void TCentraleStappen::LNStroomUit() { Digitaal().LNStroomUit(); }

bool TCentraleStappen::GetSysteemNoodstop() { return Digitaal().GetSysteemNoodstop(); }

double TCentraleStappen::LenzVersieCentrale() { return Digitaal().GetLenzVersie(); }

bool TCentraleStappen::StartHsi88(std::string& Fout) {
  ToviComm::TToviCom& hsi = *link_.com_hsi88;
  Fout.clear();
  try {
    if (!hsi.IsVerbonden()) hsi.OpenVerbinding();
  } catch (const platform::EVerbindingsFout& e) {
    Fout = e.what();
    return false;
  }
  if (hsi.InitSysteem()) return true;
  Fout = hsi.InitFout();
  return false;
}

void TCentraleStappen::OpenSom() {
  if (!link_.com_som->IsVerbonden()) link_.com_som->OpenVerbinding();
}

double TCentraleStappen::DinamoVersieCentrale() { return Digitaal().GeefDinamoVersie(); }

void TCentraleStappen::CentraleStartPerSoort() {
  ToviComm::TToviCom& com = Digitaal();
  switch (StapDS()) {
    case kDinamo: {
      const std::string bestand = omgeving_.DinamoConfigBestand();
      if (!bestand.empty()) {
        omgeving_.SchrijfLog(kStapLog, "DINAMO configuratie: " + bestand);
        com.DinLaadConfiguratie(bestand);
      }
      break;
    }
    case kLoconet:
      // A clean status, then the identity of the station (slot 0).
      com.LNWisStatus();
      com.LNVraagSlot0();
      break;
    case kMassoth:
      // A fresh list; every automatic loco, and every loco a hand
      // controller drives (with its coupled loco), is reserved for the
      // program.
      MassothLocOpdrachten.clear();
      MassothVolgendeOpdracht = 0;
      MassothLaatsteOpdracht = 0;
      for (u_lok::TLokRij* rij : model_.LokRijen) {
        if (!rij || !(u_lok::IsAutomatisch(rij) || rij->Handregelaar)) continue;
        if (rij->DecoderAdres != 0) MassothLocOpdracht(rij->DecoderAdres, true);
        if (rij->DecoderAdres2 != 0) MassothLocOpdracht(rij->DecoderAdres2, true);
      }
      break;
    default:
      break;
  }
}

void TCentraleStappen::LocoNetSlots() {
  ToviComm::TToviCom& com = Digitaal();
  for (u_lok::TLokRij* rij : model_.LokRijen) {
    if (!rij) continue;
    if (rij->DecoderAdres != 0) com.LNVraagLocSlot(rij->DecoderAdres);
    if (rij->DecoderAdres2 != 0) com.LNVraagLocSlot(rij->DecoderAdres2);
  }
}

void TCentraleStappen::IntelliboxStart() {
  namespace v = u_varia;
  ToviComm::TToviCom& com = Digitaal();
  if (v::IniFile) {
    // The detection found out whether the interface's rate is fixed; the
    // settings follow it.
    if (com.IBBaudVast != v::IbBaudVast) {
      v::IbBaudVast = com.IBBaudVast;
      v::IniFile->WriteBool("IB", "BaudVast", v::IbBaudVast);
      omgeving_.SchrijfLog(kStapLog, std::string("Baudrate is ") + (v::IbBaudVast ? "" : "niet ") +
                                         "vast ingesteld op Intellibox (gewijzigd in Zorvalen)");
    }
    if (v::IbBaudVast) {
      int baud = com.Poort().Instellingen.Baud;
      switch (baud) {
        case 1200: case 2400: case 4800: case 9600: case 19200: case 38400: case 57600:
          break;
        default:
          baud = 1200;
          break;
      }
      if (baud != v::BaudRate) {
        v::BaudRate = baud;
        v::IniFile->WriteInteger("Instellingen", "baudrate", baud);
        omgeving_.SchrijfLog(kStapLog,
                             "Baudrate is volgens systeem " + std::to_string(baud) + " (gewijzigd in Zorvalen)");
      }
    }
  }
  if (v::IbP50xOnly) com.IBZetModusTerug();
  // Every module takes the first reply of the run as it comes.
  for (u_varrdn::TBezetmelder* m : model_.Bezetmelders)
    if (m) m->ForceerVolgende();
  com.IBControleerFout();
  ZetS88Aantal(0);
  // The events the interface kept are read first; the report handlers know
  // that this is that first reading.
  meldingen_.IBStartGelezen = false;
  const int64_t tot = StapNu() + kIbStartLeesMs;
  while (omgeving_.IBLeesEvents() && StapNu() < tot) {
  }
  meldingen_.IBStartGelezen = true;
  // A point the interface did not report occupied is free from the start.
  for (u_varrdn::TBezet* punt : model_.Bezetmeldpunten)
    if (punt) punt->ZetBeginStand();
  if (StapSI() == kIntellibox && u_varia::IbLoconet) com.ZetLoconetModus(true);
}

std::string TCentraleStappen::DinamoConfigBestand() { return u_varia::DinamoConfig; }

bool TCentraleStappen::IbAlleenMarklin() { return Digitaal().IBAlleenMarklin(); }

int TCentraleStappen::LocoNetModuleAantal() {
  // The modules of the digital parts: the highest module number asked for.
  int aantal = 0;
  for (const u_varrdn::TBezetmelder* m : model_.Bezetmelders)
    if (m && m->Nummer > aantal) aantal = m->Nummer;
  return aantal;
}

void TCentraleStappen::EditsProStart() {
  // Every module reads what the unit kept for it; the hand controllers are
  // read so that the unit reports their addresses before the run.
  for (const u_varrdn::TBezetmelder* m : model_.Bezetmelders)
    if (m) u_varrdn::VraagEPEvents(m);
  for (uint8_t nummer = 1; nummer <= 8; ++nummer) {
    ToviComm::TEPHandregelaar resultaat;
    Digitaal().EPProgrammeerHandregelaar(true, nummer, 1, 0, resultaat);
  }
}

bool TCentraleStappen::IsSrcpLokaal() {
  const std::string host = platform::KleineLetters(platform::Trim(u_varia::DdwIp));
  return host == "localhost" || host == "127.0.0.1";
}

bool TCentraleStappen::LocoNetViaIntellibox() {
  return Digitaal().DigitaalSysteem() == 5 && Digitaal().LNModus;
}

void TCentraleStappen::InitSelectrix() {
  for (u_varrdn::TWisselDec* d : model_.WisselDecoders)
    if (d) d->InitSelectrix();
}

// ---- The hand-shake and the send queues ----

bool TCentraleStappen::CentraleGereed() {
  ToviComm::TToviCom& com = Digitaal();
  if (StapSI() == kIntellibox && com.LNIsGereed()) return true;
  switch (StapDS()) {
    case kEcos:
      return com.EcosOptiesAan();
    case kLoconet:
      return com.LNIsGereed();
    case kDinamo:
      return com.DinVersieVlag() != 255;
    case kMassoth:
      // Ready once the station answered every loco request.
      return MassothLocOpdrachten.empty();
    case kSrcp:
      return com.SRCPOptiesAan();
    default:
      return false;
  }
}

void TCentraleStappen::CentraleGereedStappen() {
  ToviComm::TToviCom& com = Digitaal();
  switch (StapDS()) {
    case kDinamo:
      if (u_varia::IsWdqDatabase && com.DinVersieVlag() >= 3 && com.IsVerbonden())
        omgeving_.StopCommunicatieMetFout("Het is in deze versie van Zorvalen niet toegestaan de \"" +
                                          u_varia::DatabaseNaam +
                                          "\" database te gebruiken in combinatie met jouw Dinamo systeem!");
      break;
    case kLoconet:
      if (omgeving_.LnStroomHerstel()) {
        omgeving_.LnStroomHerstel() = false;
        omgeving_.SysteemAan(TPoort::Digitaal);
      }
      com.LNMeldIB();
      for (int module = 1; module <= omgeving_.LocoNetModuleAantal() && module <= 255; ++module) {
        std::string antwoord;
        VraagBezetmelder(module, 0, antwoord, 0, 0);
      }
      break;
    case kMassoth:
      u_centralelink::TCentraleLink::MassothZetModus(com, u_varia::MasStatusMessages);
      break;
    case kSrcp:
      ZetS88Aantal(0);
      break;
    default:
      break;
  }
}

void TCentraleStappen::CentraleHandshakeStap() {
  ToviComm::TToviCom& com = Digitaal();
  switch (StapDS()) {
    case kIntellibox:
    case kLoconet: {
      int64_t& startLimiet = omgeving_.CommStartLimiet();
      if (!com.LNIdentiteitBekend) {
        com.LNVerwerkZendrij();
        // No answer within the first second: the interface may not use the
        // CTS line at all.
        if (StapNu() + 1000 > startLimiet && !link_.CtsUit && link_.CtsControle) {
          com.SchakelCTSUit();
          link_.CtsUit = true;
        }
        break;
      }
      if ((StapSI() == kIntellibox || StapSI() == kLoconet) && startLimiet != u_tick::kNietGewapend) {
        // The station answered: the start-up no longer runs against a limit.
        startLimiet = u_tick::kNietGewapend;
        if (link_.CtsUit && link_.CtsControle) {
          omgeving_.SchrijfLog(kStapLog, "Loconet: geen gebruik van flowcontrol!");
          link_.CtsControle = false;
          link_.CtsControleMoment = u_tick::kNietGewapend;
        }
      }
      com.LNVerwerkZendrij();
      int& voortgang = omgeving_.SlotVoortgang();
      if (voortgang == 0 && com.LNAantalSlotVragen() > 0) {
        voortgang = com.LNAantalSlotVragen();
        omgeving_.ToonVoortgang("Aanvragen locomotief slots", voortgang);
      } else {
        while (voortgang > 0 && com.LNAantalSlotVragen() < voortgang) --voortgang;
      }
      break;
    }
    case kDinamo:
      com.DinVerwerkZendrij();
      break;
    case kEcos:
      com.EcosVerwerkZendrij("");
      break;
    case kSrcp:
      com.SRCPIsBezig();
      break;
    case kMassoth:
      com.MassothVerwerkZendrij();
      break;
    default:
      break;
  }
}

void TCentraleStappen::CentraleLopendeStappen() {
  ToviComm::TToviCom& com = Digitaal();
  switch (StapDS()) {
    case kIntellibox:
      if (com.IsVerbonden()) com.IBVerwerkVertraagdeLocs(false);
      break;
    case kLoconet:
      com.LNVerwerkZendrij();
      break;
    case kMassoth:
      com.MassothVerwerkZendrij();
      break;
    default:
      break;
  }
}

void TCentraleStappen::CentraleZendrijStap() {
  ToviComm::TToviCom& com = Digitaal();
  switch (StapDS()) {
    case kLenz:
      com.LenzZend("");
      break;
    case kDinamo:
      com.DinVerwerkZendrij();
      break;
    case kEcos:
      com.EcosVerwerkZendrij("");
      break;
    case kSrcp:
      com.SRCPIsBezig();
      break;
    default:
      break;
  }
  // The HSI-88 interface reports by itself and no other step of the cycle
  // touches its port: what waits is taken in here, so that a port that hung
  // up raises in the cycle and ends the run as a broken main link does.
  if (model_.Hsi88Actief != 0 && link_.com_hsi88->IsVerbonden()) link_.com_hsi88->HSIOntvang();
}

int TCentraleStappen::LNAantalInZendrij() { return Digitaal().LNAantalInZendrij(); }

bool TCentraleStappen::LnCheckCts() { return u_varia::LnCheckCts; }

void TCentraleStappen::LNWisSlots() { Digitaal().LNWisSlots(); }

bool TCentraleStappen::CheckMarklin() { return Digitaal().CheckMarklin(true); }

bool TCentraleStappen::IBVerwerkVertraagdeLocs() {
  return link_.com_digitaal && link_.com_digitaal->IBVerwerkVertraagdeLocs(false);
}

bool TCentraleStappen::IBLeesEvents() { return link_.com_digitaal && link_.com_digitaal->IBLeesEvents(); }

void TCentraleStappen::EPLeesEvents() { Digitaal().EPLeesEvents(""); }

void TCentraleStappen::HCCMHouBezig() {
  // The second port's rack is kept busy; the command station's own rack is
  // read every cycle anyway.
  ToviComm::TToviCom& hccm = *link_.com_hccm;
  if (u_varia::HccmWisProt && hccm.DigitaalSysteem() == 4 && hccm.IsVerbonden()) hccm.HCCMHouBezig();
}

// The component closes the link whole, within its own deadline.
bool TCentraleStappen::EcosSluitBezig() { return Digitaal().IsVerbonden(); }

// ---- The end of a run ----

void TCentraleStappen::CentraleAfsluitPerSoort() {
  lnModusAfgesloten_ = false;
  switch (StapDS()) {
    case kDinamo:
      Digitaal().DinWachtOpBevestiging();
      break;
    case kMassoth:
      // The status messages off; every loco the program holds is released,
      // and the releases go out before the port closes.
      u_centralelink::TCentraleLink::MassothZetModus(Digitaal(), false);
      for (u_lok::TLokRij* rij : model_.LokRijen)
        if (rij && rij->MassothStatus == 1) MassothLocOpdracht(rij->DecoderAdres, false);
      massothAfsluitTot_ = StapNu() + kMassothAfsluitMs;
      break;
    default:
      break;
  }
}

bool TCentraleStappen::CentraleAfsluitStap() {
  ToviComm::TToviCom& com = Digitaal();
  switch (StapDS()) {
    case kLenz:
      return com.LenzZend("");
    case kIntellibox:
      // Only an interface that speaks LocoNet now: it is put back into its
      // own mode, and the queue goes out before the port closes.
      if (!lnModusAfgesloten_) {
        if (!com.IsLoconetModusGereed()) return false;
        com.ZetLoconetModus(false);
        lnModusAfgesloten_ = true;
      }
      if (com.LNVerwerkZendrij()) return true;
      platform::Slaap(50);
      return false;
    case kLoconet:
      if (com.LNVerwerkZendrij()) return true;
      platform::Slaap(50);
      return false;
    case kDinamo:
      // The stop commands of the locos and the power-off are only queued:
      // they go out, and are acknowledged, before the port closes.
      // A message leaves the queue once acknowledged.
      if (com.DinZendrij.empty()) return false;
      com.DinVerwerkZendrij();
      return !com.DinZendrij.empty();
    case kSrcp:
      // Feedback off and the queues empty, then the session is ended (once:
      // the closing-step flag is reset by CentraleAfsluitPerSoort) and its
      // last command answered. A server that does not answer does not hold
      // the stop: each open command has a reply deadline.
      if (com.SRCPS88Aantal != 0) com.SRCPZetS88Aantal(0);
      if (com.SRCPIsBezig()) return true;
      if (lnModusAfgesloten_) return false;
      lnModusAfgesloten_ = true;
      com.SRCPBeeindigSessie();
      return com.SRCPIsBezig();
    case kMassoth:
      // The releases are answered, or their time is up: a station that
      // never answers does not hold the stop.
      if (!MassothLocOpdrachten.empty() && StapNu() < massothAfsluitTot_) {
        MassothVerwerkLocOpdrachten();
        com.MassothVerwerkZendrij();
        return true;
      }
      if (com.MassothVerwerkZendrij()) return true;
      platform::Slaap(50);
      return false;
    default:
      return false;
  }
}

// ---- The model's questions and commands ----

void TCentraleStappen::VraagBezetmelder(int Nummer, uint8_t Waarde, std::string& Antwoord, uint8_t Richting,
                                        uint8_t Aantal) {
  Antwoord.clear();
  // The protocols carry a module number in one byte; cut short, a larger
  // number would read another module.
  if (Nummer < 0 || Nummer > 255) return;
  Digitaal().VraagBezetmelder(static_cast<uint8_t>(Nummer), Waarde, Richting != 0, Aantal != 0, Antwoord);
}

void TCentraleStappen::DinZetBlokLicht(uint16_t Blok, uint8_t Soort) { Digitaal().DinZetBlokLicht(Blok, Soort); }

void TCentraleStappen::DinZetBlokUit(uint16_t Blok, uint8_t Soort) { Digitaal().DinZetBlokUit(Blok, Soort); }

void TCentraleStappen::DinStuurBlok(uint16_t Blok, uint16_t Adres, const std::string& Modus, uint8_t Snelheid,
                                    bool Vooruit, bool Licht, const std::string& Functies, uint8_t Extra) {
  Digitaal().DinStuurBlok(Blok, Adres, Modus, Snelheid, Vooruit, Licht, Functies, Extra);
}

void TCentraleStappen::DinBlokPolling(uint16_t Kaart, bool Gelijk) { Digitaal().DinBlokPolling(Kaart, Gelijk); }

void TCentraleStappen::DinOntkoppelBlokkaart(uint16_t Kaart, uint8_t Soort) {
  Digitaal().DinOntkoppelBlokkaart(Kaart, Soort);
}

void TCentraleStappen::EPLeesEvents(const std::string& Adressen) { Digitaal().EPLeesEvents(Adressen); }

}  // namespace u_centralestappen

// The run's steps on the command-station components of the ports (track
// power, start-up, the connection test, the send queues) and on the model's
// feedback modules, occupancy points and accessory decoders; putting the
// station link's views of the components in place; a link that breaks mid-run.
//
#include <QAction>
#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "ansi.h"
#include "systeembronnen.h"
#include "u_centralelink.h"
#include "u_f_mdi.h"
#include "u_lok_rij.h"
#include "u_systemen.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_dec.h"
#include "u_f_mdi_hulp.h"
#include "u_meldingen.h"

namespace u_f_mdi {

namespace {

using namespace u_systemen;

using hulp::DS;
using hulp::SI;
using hulp::Nu;

// How long the start reads the events an Intellibox kept.
constexpr int64_t kIbStartLeesMs = 5000;
// A Massoth loco request that gets no answer is sent again after this time,
// in turn with the other pending ones.
constexpr int64_t kMassothHerhaalMs = 500;
// The stop gives the releases of the Massoth locos this long at most.
constexpr int64_t kMassothAfsluitMs = 5000;

}  // namespace

// ---- The views of the components ----

void Tf_mdi::KoppelCentrale() {
  CentraleKoppeling = centraleLink_->Koppeling(TPoort::Digitaal);
  u_lok::ZetCentraleDiensten(&centraleLink_->CentraleDiensten());
  // The Massoth's answers to the loco requests close them; a handler of
  // the other reports is set in its place when there is one.
  if (!com_digitaal->OnMassothDoeIets)
    com_digitaal->OnMassothDoeIets = [this](ToviComm::TMassothActie a, uint16_t d1, uint16_t, uint16_t) {
      if (a == ToviComm::msLocEigenaar || a == ToviComm::msLocGeweigerd)
        MassothLocBeantwoord(d1, a == ToviComm::msLocGeweigerd);
    };
}

void Tf_mdi::OntkoppelCentrale() {
  // The model is normally freed before; a decoder still left must not reach
  // a view that goes with the window.
  for (u_varrdn::TWisselDec* d : WisselDecoders)
    if (d) d->Communicatie = nullptr;
  CentraleKoppeling = nullptr;
  if (&u_lok::CentraleDiensten() == &centraleLink_->CentraleDiensten()) u_lok::ZetCentraleDiensten(nullptr);
}

// ---- The model's questions ----

bool Tf_mdi::IsVerbonden() { return IsVerbonden(TPoort::Digitaal); }

bool Tf_mdi::IsCommunicatieAan() { return ma_centrale && ma_centrale->isChecked(); }

void Tf_mdi::VraagBezetmelder(int Nummer, uint8_t Waarde, std::string& Antwoord, uint8_t Richting, uint8_t Aantal) {
  Antwoord.clear();
  // The protocols carry a module number in one byte; cut short, a larger
  // number would read another module.
  if (Nummer < 0 || Nummer > 255) return;
  com_digitaal->VraagBezetmelder(static_cast<uint8_t>(Nummer), Waarde, Richting != 0, Aantal != 0, Antwoord);
}

// ---- Start-up, connection test, power ----

bool Tf_mdi::InitSysteem(TPoort Poort, std::string& Fout) {
  ToviComm::TToviCom& com = Com(Poort);
  const bool gelukt = com.InitSysteem();
  Fout = gelukt ? std::string() : com.InitFout();
  return gelukt;
}

bool Tf_mdi::GetVerbindingOke(TPoort Poort) { return Com(Poort).GetVerbindingOke(); }

bool Tf_mdi::KanZenden() { return com_digitaal->KanZenden(); }

bool Tf_mdi::SysteemAan(TPoort Poort) { return Com(Poort).SysteemAan(); }

void Tf_mdi::SysteemUit(TPoort Poort) { Com(Poort).SysteemUit(); }

void Tf_mdi::SRCPSlaStroomOver() { com_digitaal->SRCPSlaStroomOver(); }

void Tf_mdi::LNStroomUit() { com_digitaal->LNStroomUit(); }

bool Tf_mdi::GetSysteemNoodstop() { return com_digitaal->GetSysteemNoodstop(); }

double Tf_mdi::LenzVersieCentrale() { return com_digitaal->GetLenzVersie(); }

bool Tf_mdi::StartHsi88(std::string& Fout) {
  Fout.clear();
  try {
    if (!com_hsi88->IsVerbonden()) com_hsi88->OpenVerbinding();
  } catch (const platform::EVerbindingsFout& e) {
    Fout = e.what();
    return false;
  }
  if (com_hsi88->InitSysteem()) return true;
  Fout = com_hsi88->InitFout();
  return false;
}

void Tf_mdi::OpenSom() {
  if (!com_som->IsVerbonden()) com_som->OpenVerbinding();
}

// ---- The start-up hand-shake and the send queues ----

double Tf_mdi::DinamoVersieCentrale() { return com_digitaal->GeefDinamoVersie(); }

void Tf_mdi::CentraleStartPerSoort() {
  ToviComm::TToviCom& com = *com_digitaal;
  switch (DS()) {
    case kDinamo: {
      const std::string bestand = DinamoConfigBestand();
      if (!bestand.empty()) {
        SchrijfLog(0x40, "DINAMO configuratie: " + bestand);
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
      for (u_lok::TLokRij* rij : LokRijen) {
        if (!rij || !(u_lok::IsAutomatisch(rij) || rij->Handregelaar)) continue;
        if (rij->DecoderAdres != 0) MassothLocOpdracht(rij->DecoderAdres, true);
        if (rij->DecoderAdres2 != 0) MassothLocOpdracht(rij->DecoderAdres2, true);
      }
      break;
    default:
      break;
  }
}

void Tf_mdi::LocoNetSlots() {
  ToviComm::TToviCom& com = *com_digitaal;
  for (u_lok::TLokRij* rij : LokRijen) {
    if (!rij) continue;
    if (rij->DecoderAdres != 0) com.LNVraagLocSlot(rij->DecoderAdres);
    if (rij->DecoderAdres2 != 0) com.LNVraagLocSlot(rij->DecoderAdres2);
  }
}

void Tf_mdi::IntelliboxStart() {
  namespace v = u_varia;
  ToviComm::TToviCom& com = *com_digitaal;
  if (v::IniFile) {
    // The detection found out whether the interface's rate is fixed; the
    // settings follow it.
    if (com.IBBaudVast != v::IbBaudVast) {
      v::IbBaudVast = com.IBBaudVast;
      v::IniFile->WriteBool("IB", "BaudVast", v::IbBaudVast);
      SchrijfLog(0x40, std::string("Baudrate is ") + (v::IbBaudVast ? "" : "niet ") +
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
        SchrijfLog(0x40, "Baudrate is volgens systeem " + std::to_string(baud) + " (gewijzigd in Zorvalen)");
      }
    }
  }
  if (v::IbP50xOnly) com.IBZetModusTerug();
  // Every module takes the first reply of the run as it comes.
  for (u_varrdn::TBezetmelder* m : Bezetmelders)
    if (m) m->ForceerVolgende();
  com.IBControleerFout();
  ZetS88Aantal(0);
  // The events the interface kept are read first; the report handlers know
  // that this is that first reading.
  meldingen_->IBStartGelezen = false;
  const int64_t tot = Nu() + kIbStartLeesMs;
  while (IBLeesEvents() && Nu() < tot) {
  }
  meldingen_->IBStartGelezen = true;
  // A point the interface did not report occupied is free from the start.
  for (u_varrdn::TBezet* punt : Bezetmeldpunten)
    if (punt) punt->ZetBeginStand();
  if (SI() == kIntellibox && u_varia::IbLoconet) com.ZetLoconetModus(true);
}

std::string Tf_mdi::DinamoConfigBestand() { return u_varia::DinamoConfig; }

bool Tf_mdi::IbAlleenMarklin() { return com_digitaal->IBAlleenMarklin(); }

int Tf_mdi::LocoNetModuleAantal() {
  // The modules of the digital parts: the highest module number asked for.
  int aantal = 0;
  for (const u_varrdn::TBezetmelder* m : Bezetmelders)
    if (m && m->Nummer > aantal) aantal = m->Nummer;
  return aantal;
}

void Tf_mdi::EditsProStart() {
  // Every module reads what the unit kept for it; the hand controllers are
  // read so that the unit reports their addresses before the run.
  for (const u_varrdn::TBezetmelder* m : Bezetmelders)
    if (m) u_varrdn::VraagEPEvents(m);
  for (uint8_t nummer = 1; nummer <= 8; ++nummer) {
    ToviComm::TEPHandregelaar resultaat;
    com_digitaal->EPProgrammeerHandregelaar(true, nummer, 1, 0, resultaat);
  }
}

bool Tf_mdi::IsSrcpLokaal() {
  const std::string host = platform::KleineLetters(platform::Trim(u_varia::DdwIp));
  return host == "localhost" || host == "127.0.0.1";
}

bool Tf_mdi::LocoNetViaIntellibox() { return com_digitaal->DigitaalSysteem() == 5 && com_digitaal->LNModus; }

int Tf_mdi::LNAantalInZendrij() { return com_digitaal->LNAantalInZendrij(); }

void Tf_mdi::CentraleAfsluitPerSoort() {
  lnModusAfgesloten_ = false;
  switch (DS()) {
    case kDinamo:
      com_digitaal->DinWachtOpBevestiging();
      break;
    case kMassoth:
      // The status messages off; every loco the program holds is released,
      // and the releases go out before the port closes.
      u_centralelink::TCentraleLink::MassothZetModus(*com_digitaal, false);
      for (u_lok::TLokRij* rij : LokRijen)
        if (rij && rij->MassothStatus == 1) MassothLocOpdracht(rij->DecoderAdres, false);
      massothAfsluitTot_ = Nu() + kMassothAfsluitMs;
      break;
    default:
      break;
  }
}

bool Tf_mdi::CentraleGereed() {
  ToviComm::TToviCom& com = *com_digitaal;
  if (SI() == kIntellibox && com.LNIsGereed()) return true;
  switch (DS()) {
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

void Tf_mdi::CentraleGereedStappen() {
  ToviComm::TToviCom& com = *com_digitaal;
  switch (DS()) {
    case kDinamo:
      if (u_varia::IsWdqDatabase && com.DinVersieVlag() >= 3 && com.IsVerbonden())
        StopCommunicatieMetFout("Het is in deze versie van Zorvalen niet toegestaan de \"" + u_varia::DatabaseNaam +
                                "\" database te gebruiken in combinatie met jouw Dinamo systeem!");
      break;
    case kLoconet:
      if (LnStroomHerstel) {
        LnStroomHerstel = false;
        SysteemAan(TPoort::Digitaal);
      }
      com.LNMeldIB();
      for (int module = 1; module <= LocoNetModuleAantal() && module <= 255; ++module) {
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

void Tf_mdi::CentraleHandshakeStap() {
  ToviComm::TToviCom& com = *com_digitaal;
  switch (DS()) {
    case kIntellibox:
    case kLoconet:
      if (!com.LNIdentiteitBekend) {
        com.LNVerwerkZendrij();
        // No answer within the first second: the interface may not use the
        // CTS line at all.
        if (Nu() + 1000 > CommStartLimiet && !centraleLink_->CtsUit && centraleLink_->CtsControle) {
          com.SchakelCTSUit();
          centraleLink_->CtsUit = true;
        }
        break;
      }
      if ((SI() == kIntellibox || SI() == kLoconet) && CommStartLimiet != u_tick::kNietGewapend) {
        // The station answered: the start-up no longer runs against a limit.
        CommStartLimiet = u_tick::kNietGewapend;
        if (centraleLink_->CtsUit && centraleLink_->CtsControle) {
          SchrijfLog(0x40, "Loconet: geen gebruik van flowcontrol!");
          centraleLink_->CtsControle = false;
          centraleLink_->CtsControleMoment = u_tick::kNietGewapend;
        }
      }
      com.LNVerwerkZendrij();
      if (SlotVoortgang == 0 && com.LNAantalSlotVragen() > 0) {
        SlotVoortgang = com.LNAantalSlotVragen();
        ToonVoortgang("Aanvragen locomotief slots", SlotVoortgang);
      } else {
        while (SlotVoortgang > 0 && com.LNAantalSlotVragen() < SlotVoortgang) --SlotVoortgang;
      }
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
    case kMassoth:
      com.MassothVerwerkZendrij();
      break;
    default:
      break;
  }
}

void Tf_mdi::CentraleLopendeStappen() {
  ToviComm::TToviCom& com = *com_digitaal;
  switch (DS()) {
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

void Tf_mdi::CentraleZendrijStap() {
  switch (DS()) {
    case kLenz:
      com_digitaal->LenzZend("");
      break;
    case kDinamo:
      com_digitaal->DinVerwerkZendrij();
      break;
    case kEcos:
      com_digitaal->EcosVerwerkZendrij("");
      break;
    case kSrcp:
      com_digitaal->SRCPIsBezig();
      break;
    default:
      break;
  }
  // The HSI-88 interface reports by itself and no other step of the cycle
  // touches its port: what waits is taken in here, so that a port that hung
  // up raises in the cycle and ends the run as a broken main link does.
  if (Hsi88Actief != 0 && com_hsi88->IsVerbonden()) com_hsi88->HSIOntvang();
}

bool Tf_mdi::CentraleAfsluitStap() {
  ToviComm::TToviCom& com = *com_digitaal;
  switch (DS()) {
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
      if (!MassothLocOpdrachten.empty() && Nu() < massothAfsluitTot_) {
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

bool Tf_mdi::CheckMarklin() { return com_digitaal->CheckMarklin(true); }

void Tf_mdi::EPLeesEvents() { com_digitaal->EPLeesEvents(""); }

void Tf_mdi::HCCMHouBezig() {
  // The second port's rack is kept busy; the command station's own rack is
  // read every cycle anyway.
  if (u_varia::HccmWisProt && com_hccm->DigitaalSysteem() == 4 && com_hccm->IsVerbonden()) com_hccm->HCCMHouBezig();
}

bool Tf_mdi::LnCheckCts() { return u_varia::LnCheckCts; }

void Tf_mdi::LNWisSlots() { com_digitaal->LNWisSlots(); }

// ---- The model's commands to the command station ----

void Tf_mdi::DinZetBlokLicht(uint16_t Blok, uint8_t Soort) { com_digitaal->DinZetBlokLicht(Blok, Soort); }

void Tf_mdi::DinZetBlokUit(uint16_t Blok, uint8_t Soort) { com_digitaal->DinZetBlokUit(Blok, Soort); }

void Tf_mdi::DinStuurBlok(uint16_t Blok, uint16_t Adres, const std::string& Modus, uint8_t Snelheid, bool Vooruit,
                          bool Licht, const std::string& Functies, uint8_t Extra) {
  com_digitaal->DinStuurBlok(Blok, Adres, Modus, Snelheid, Vooruit, Licht, Functies, Extra);
}

void Tf_mdi::DinBlokPolling(uint16_t Kaart, bool Gelijk) { com_digitaal->DinBlokPolling(Kaart, Gelijk); }

void Tf_mdi::DinOntkoppelBlokkaart(uint16_t Kaart, uint8_t Soort) { com_digitaal->DinOntkoppelBlokkaart(Kaart, Soort); }

void Tf_mdi::EPLeesEvents(const std::string& Adressen) { com_digitaal->EPLeesEvents(Adressen); }

// ---- Feedback modules and occupancy points ----

bool Tf_mdi::BezetmelderLeesStand(u_varrdn::TBezetmelder* Module) { return Module ? Module->LeesStand() : true; }

void Tf_mdi::BezetpuntenPerCyclus() {
  for (u_varrdn::TBezet* punt : Bezetmeldpunten)
    if (punt) punt->ControleerVasthouden();
}

bool Tf_mdi::BezetIsBezet(u_varrdn::TBezet* Punt) { return Punt && Punt->IsBezet(); }

void Tf_mdi::BezetZet(u_varrdn::TBezet* Punt, bool Bezet) {
  if (Punt) Punt->ZetBezet(Bezet);
}

// ---- Accessory decoders ----

void Tf_mdi::InitSelectrix() {
  for (u_varrdn::TWisselDec* d : WisselDecoders)
    if (d) d->InitSelectrix();
}

bool Tf_mdi::HccmVernieuwen() { return u_varia::HccmRefreshLkk != 0 || u_varia::HccmRefreshIok != 0; }

void Tf_mdi::DecodersParallel63() {
  // Only the cards on the parallel port hold a pulse that the cycle ends.
  for (u_varrdn::TWisselDec* d : ParallelDecoders)
    if (d) d->Parallel63();
}

bool Tf_mdi::DecoderKlaar(u_varrdn::TWisselDec* Decoder) { return !Decoder || Decoder->OM32Einde(); }

// ---- Massoth loco requests ----

void Tf_mdi::MassothLocOpdracht(uint16_t Adres, bool Reserveer) {
  if (u_varia::CommPort == 0 || u_varia::NoCommPrt || DS() != kMassoth) return;
  const std::string waarde = std::to_string(Reserveer ? static_cast<int>(Adres) : -static_cast<int>(Adres));
  if (std::find(MassothLocOpdrachten.begin(), MassothLocOpdrachten.end(), waarde) == MassothLocOpdrachten.end())
    MassothLocOpdrachten.push_back(waarde);
}

void Tf_mdi::MassothVerwerkLocOpdrachten() {
  if (DS() != kMassoth || MassothLocOpdrachten.empty() || Nu() <= MassothVolgendeOpdracht) return;
  const std::string eerste = MassothLocOpdrachten.front();
  const int waarde = std::stoi(eerste);
  MassothLaatsteOpdracht = waarde;
  com_digitaal->MassothLocReservering(static_cast<uint16_t>(std::abs(waarde)), waarde >= 0);
  MassothVolgendeOpdracht = Nu() + kMassothHerhaalMs;
  // It stays, at the end, until the station answers for its address.
  MassothLocOpdrachten.erase(MassothLocOpdrachten.begin());
  MassothLocOpdrachten.push_back(eerste);
}

void Tf_mdi::MassothLocBeantwoord(uint16_t Adres, bool Geweigerd) {
  if (MassothLaatsteOpdracht == 0 || std::abs(MassothLaatsteOpdracht) != Adres) return;
  std::erase(MassothLocOpdrachten, std::to_string(MassothLaatsteOpdracht));
  MassothLaatsteOpdracht = 0;
  if (!Geweigerd || !MassothLocOpdrachten.empty()) MassothVolgendeOpdracht = Nu() + 50;
}

bool Tf_mdi::MassothInitLoc(uint16_t Adres, const std::string& Formaat) {
  ToviComm::TToviCom& com = *com_digitaal;
  const auto bekend = [&] { return (com.GeefMassothLocStatus(Adres) & 0xFF) != 0; };
  // Waits up to Ms for the state, letting the window messages (and with
  // them the station's reports) run.
  const auto wacht = [&](int64_t Ms, bool Zenden) {
    const int64_t tot = Nu() + Ms;
    while (!bekend() && Nu() < tot) {
      if (Zenden) com.MassothVerwerkZendrij();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      platform::Slaap(5);
    }
  };
  MassothLocOpdracht(Adres, true);
  wacht(500, false);
  if (!bekend()) {
    com.MassothZetLocStappen(Formaat, Adres);
    com.MassothVerwerkZendrij();
    MassothLocOpdracht(Adres, true);
    wacht(750, true);
  }
  if (!bekend()) return false;
  MassothLocOpdracht(Adres, false);
  return true;
}

// ---- The number of feedback modules ----

uint8_t Tf_mdi::S88Aantal() {
  int hoogste = 0;
  for (u_varrdn::TBezetmelder* m : Bezetmelders) {
    if (!m || m->IsHSI()) continue;
    // An s88 chain (number 0) counts its modules; a numbered module
    // record covers its number and the modules after it.
    hoogste = std::max(hoogste, m->Nummer == 0 ? static_cast<int>(m->Aantal) : m->Nummer + std::max(1, static_cast<int>(m->Aantal)) - 1);
  }
  return static_cast<uint8_t>(std::min(hoogste, 255));
}

void Tf_mdi::ZetS88Aantal(uint8_t Aantal) {
  switch (DS()) {
    case kIntellibox:
      if (u_varia::IbTc) com_digitaal->IBZetS88Aantal(Aantal == 0 ? S88Aantal() : Aantal);
      break;
    case kSrcp:
      com_digitaal->SRCPZetS88Aantal(std::max(Aantal, MaxModuleAantal));
      break;
    default:
      break;
  }
}

// ---- A link that breaks mid-run ----

void Tf_mdi::VerbindingVerbroken(const std::string& Fout) {
  // Every later command would raise again: the run ends, and the ports are
  // closed so that the next start opens them afresh.
  SchrijfLog(0x40, "Verbinding verbroken: " + Fout);
  SluitCommPoorten(false);
  std::string tekst = "De communicatie met de digitale centrale is verbroken!";
  if (!Fout.empty()) tekst += "\n\nDe foutomschrijving is: " + Fout;
  StopCommunicatieMetFout(tekst);
}

}  // namespace u_f_mdi

// The protocol state that the frame resets and reads (loco records, slots,
// clients and lists), and the routines of protocols that are not built yet:
// these keep their names and report "TToviCom.<name>: aanvullen!" on the
// log event, answering "nothing done" where they have an answer.
#include "ToviComm.h"
#include "u_tick.h"

namespace ToviComm {

// ---- Märklin ----

void TToviCom::MarklinLoc(uint8_t, uint16_t) { Aanvullen("MarklinLoc"); }

// ---- XpressNet ----

bool TToviCom::LenzZend(const std::string&) {
  Aanvullen("LenzZend");
  return false;
}

double TToviCom::GetLenzVersie() {
  Aanvullen("GetLenzVersie");
  return 0;
}

void TToviCom::LenzOntvang() { Aanvullen("LenzOntvang"); }

// ---- P50X family ----

void TToviCom::IBZend(const std::string&, const std::string&, bool, std::string& antwoord) {
  antwoord.clear();
  Aanvullen("IBZend");
}

void TToviCom::IBLocZend(uint16_t, const std::string&, const std::string&, bool, uint16_t, const TIBLocRecord*) {
  Aanvullen("IBLocZend");
}

bool TToviCom::IBDetecteer() {
  Aanvullen("IBDetecteer");
  return false;
}

bool TToviCom::IBWissel(uint16_t, bool, bool) {
  Aanvullen("IBWissel");
  return false;
}

void TToviCom::IBWisStatus() {
  IBGevonden = false;
  IBStopMelden = false;
  LNModus = false;
  ontvangstEvent_ = false;
  ontvangst_ = nullptr;
}

TIBLocRecord& TToviCom::IBGeefLocRecord(uint16_t adres) { return ibLocs_[std::to_string(adres)]; }

bool TToviCom::IBLocBekend(uint16_t adres) const {
  const auto it = ibLocs_.find(std::to_string(adres));
  return it != ibLocs_.end() && it->second.Geldig;
}

std::string TToviCom::IBFoutTekst(uint8_t code) const {
  switch (code) {
    case 0:
      return {};
    case 2:
      return "Illegale parameter waarde!";
    case 6:
      return "De 'power' is uit!";
    case 8:
      return "Geen ruimte over in Lok cmd buffer, probeer opnieuw!";
    case 9:
      return "De FIFO buffer voor wisselcommando's is vol, probeer opnieuw!";
    case 10:
      return "Geen loc status beschikbaar (loc is niet in een slot)!";
    case 11:
      return "Geen 'slot' beschikbaar!";
    case 12:
      return "Locnr is ongeldig bij het protocol!";
    case 13:
      return "Loc wordt bestuurd door ander apparaat!";
    case 14:
      return "Ongeldig wisseladres in combinatie met het protocol!";
    case 16:
      return "De IC2 FIFO buffer is vol!";
    case 64:
      return "De FIFO buffer voor wisselcommando's is voor 75% gevuld!";
    case 65:
      return "Commando geaccepteerd, doch IB is in 'Halt' mode!";
    case 66:
      return "Commando geaccepteerd, doch van IB is 'Power Off'!";
    case 167:
      return "De 'Power' van de IB is weer aan!";
    default:
      return "IB/TC onbekend foutnummer " + std::to_string(code) + "!";
  }
}

// ---- DINAMO ----

bool TToviCom::DinVerbind() {
  Aanvullen("DinVerbind");
  return false;
}

void TToviCom::DinWisOntvangst() { Aanvullen("DinWisOntvangst"); }

// ---- EDiTS-Pro ----

void TToviCom::EPZend(const std::string&, std::string& antwoord) {
  antwoord.clear();
  Aanvullen("EPZend");
}

// ---- HSI-88 ----

bool TToviCom::HSIAanmelden() {
  Aanvullen("HSIAanmelden");
  return false;
}

void TToviCom::HSIOntvang() { Aanvullen("HSIOntvang"); }

// ---- ECoS protocol ----

std::string TToviCom::EcosOpdracht(uint8_t, uint16_t, const std::string&) {
  Aanvullen("EcosOpdracht");
  return {};
}

void TToviCom::EcosVerwerkZendrij(const std::string&) { Aanvullen("EcosVerwerkZendrij"); }

void TToviCom::EcosZendAttributen(uint8_t, PEcosLoc, const std::string&, const std::string&) {
  Aanvullen("EcosZendAttributen");
}

bool TToviCom::EcosStart() {
  Aanvullen("EcosStart");
  initFout_ = "TToviCom.EcosStart: aanvullen!";
  return false;
}

void TToviCom::EcosOntvang() { Aanvullen("EcosOntvang"); }
void TToviCom::EcosClientFout(const std::string&) { Aanvullen("EcosClientFout"); }
void TToviCom::EcosStopAlleVolgen() { Aanvullen("EcosStopAlleVolgen"); }

PEcosLoc TToviCom::EcosZoekLocOpId(uint16_t id, bool maak) {
  const std::string sleutel = "I" + std::to_string(id);
  if (const auto it = EcosLocs.find(sleutel); it != EcosLocs.end()) return it->second;
  if (!maak) return nullptr;
  auto loc = std::make_unique<TEcosLoc>();
  loc->Id = id;
  loc->Adres = 65000 + id;
  loc->AdresSleutel = "A" + std::to_string(65000 + id);
  PEcosLoc p = loc.get();
  ecosLocRecords_.push_back(std::move(loc));
  EcosLocs[sleutel] = p;
  return p;
}

PEcosLoc TToviCom::EcosZoekLocOpAdres(uint16_t adres) const {
  const auto it = EcosLocs.find("A" + std::to_string(adres));
  return it == EcosLocs.end() ? nullptr : it->second;
}

void TToviCom::EcosZetHost(const std::string& host) {
  if (EcosClient) EcosClient->Instellingen.Host = host;
}

void TToviCom::EcosZetPoort(int poort) {
  if (EcosClient) EcosClient->Instellingen.TcpPoort = std::to_string(poort);
}

void TToviCom::EcosVrijgeven() {
  EcosClient.reset();
  EcosLocs.clear();
  ecosLocRecords_.clear();
  EcosZendrij.clear();
  EcosVolgendeZend = 0;
}

// ---- SRCP ----

void TToviCom::SRCPZend(uint8_t, const std::string&, const std::string&) { Aanvullen("SRCPZend"); }

bool TToviCom::SRCPStart() {
  Aanvullen("SRCPStart");
  initFout_ = "TToviCom.SRCPStart: aanvullen!";
  return false;
}

void TToviCom::SRCPOntvang() { Aanvullen("SRCPOntvang"); }
void TToviCom::SRCPClientFout(const std::string&) { Aanvullen("SRCPClientFout"); }
void TToviCom::SRCPWisSessie() { Aanvullen("SRCPWisSessie"); }

TDDWLoc& TToviCom::SRCPGeefLoc(uint16_t adres) {
  std::unique_ptr<TDDWLoc>& r = SRCPLocs[std::to_string(adres)];
  if (!r) r = std::make_unique<TDDWLoc>();
  return *r;
}

void TToviCom::SRCPZetHost(const std::string& host) {
  if (SRCPClient) SRCPClient->Instellingen.Host = host;
}

void TToviCom::SRCPZetPoort(int poort) {
  if (SRCPClient) SRCPClient->Instellingen.TcpPoort = std::to_string(poort);
}

void TToviCom::SRCPVrijgeven() {
  if (SRCPInfoClient) SRCPInfoClient->Sluit();
  if (SRCPClient) SRCPClient->Sluit();
  SRCPInfoClient.reset();
  SRCPClient.reset();
  SRCPLocs.clear();
}

// ---- LocoNet ----

void TToviCom::LNZend(const std::string&) { Aanvullen("LNZend"); }

uint8_t TToviCom::LNZendSlotVraag(uint16_t adres, bool) {
  if (!IsVerbonden()) return 1;
  for (uint8_t slot = 1; slot < LNSlots.size(); ++slot)
    if (LNSlots[slot].Adres == adres && adres != 0) return slot;
  Aanvullen("LNZendSlotVraag");
  return 0;
}

void TToviCom::LNOntvang() { Aanvullen("LNOntvang"); }

bool TToviCom::LNWissel(uint16_t, bool, bool) {
  Aanvullen("LNWissel");
  return false;
}

void TToviCom::LNWisSlots() {
  for (TLNSlotItem& slot : LNSlots) slot.Wis();
}

void TToviCom::LNWisStatus() {
  LNWisSlots();
  LNIdentiteit.clear();
}

}  // namespace ToviComm

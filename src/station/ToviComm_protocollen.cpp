// The protocol state that the frame resets and reads (loco records, slots,
// clients and lists), and the routines of protocols that are not built yet:
// these keep their names and report "TToviCom.<name>: aanvullen!" on the
// log event, answering "nothing done" where they have an answer.
#include "ToviComm.h"
#include "u_tick.h"

namespace ToviComm {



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

}  // namespace ToviComm

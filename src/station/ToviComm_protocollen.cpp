// The protocol state that the frame resets and reads (loco records, slots,
// clients and lists), and the routines of protocols that are not built yet:
// these keep their names and report "TToviCom.<name>: aanvullen!" on the
// log event, answering "nothing done" where they have an answer.
#include "ToviComm.h"
#include "u_tick.h"

namespace ToviComm {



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


}  // namespace ToviComm

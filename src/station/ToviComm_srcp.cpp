// The SRCP client (system 13): a server that names itself "DDW", reached
// over TCP. Version 0.7 carries commands and information on one connection;
// version 0.8 gets a second connection for the information session.
//
// Every command is one line. Four queues (sessions 1..4, a lower one served
// first) feed one outstanding command for both connections together: the
// next goes out when an answer finishes the open one, or when its reply
// deadline passes (a server that never answers does not hold the queues).
// An error answer may put a preparation command in front of the open one
// (session 0) and send the command again; that happens once per command.
//
// Received text is cut into lines per connection. The data handler does not
// run inside itself: data that arrives while it works (a handler of one of
// its reports processing messages) is read when the running pass ends, and
// its reports go out after the handler has finished its lines.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "ToviComm.h"
#include "U_basis.h"
#include "u_tick.h"

namespace ToviComm {

namespace {

constexpr int kSrcpSchrijfMs = 1000;

bool SrcpBevat(const std::string& tekst, const std::string& deel) { return tekst.find(deel) != std::string::npos; }

bool SrcpBegintMet(const std::string& tekst, const std::string& begin) { return tekst.compare(0, begin.size(), begin) == 0; }

std::string SrcpHoofdletters(std::string tekst) {
  for (char& c : tekst) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return tekst;
}

std::string SrcpKleineLetters(std::string tekst) {
  for (char& c : tekst) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tekst;
}

std::string SrcpTrim(const std::string& tekst) {
  const std::size_t begin = tekst.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return {};
  const std::size_t eind = tekst.find_last_not_of(" \t\r");
  return tekst.substr(begin, eind - begin + 1);
}

std::vector<std::string> SrcpWoorden(const std::string& regel) {
  std::vector<std::string> woorden;
  std::size_t i = 0;
  while (i < regel.size()) {
    while (i < regel.size() && regel[i] == ' ') ++i;
    const std::size_t begin = i;
    while (i < regel.size() && regel[i] != ' ') ++i;
    if (i > begin) woorden.push_back(regel.substr(begin, i - begin));
  }
  return woorden;
}

// Word n (from 1), empty when the line has fewer.
std::string SrcpWoord(const std::vector<std::string>& woorden, std::size_t n) {
  return n >= 1 && n <= woorden.size() ? woorden[n - 1] : std::string();
}

// Words 2, 3 and 4 of a command, joined by blanks (bus, device, address).
std::string SrcpApparaat(const std::string& opdracht) {
  const std::vector<std::string> w = SrcpWoorden(opdracht);
  return SrcpWoord(w, 2) + " " + SrcpWoord(w, 3) + " " + SrcpWoord(w, 4);
}

// A decimal number of at most nine digits; -1 for anything else.
long SrcpGetal(const std::string& tekst) {
  if (tekst.empty() || tekst.size() > 9) return -1;
  long n = 0;
  for (char c : tekst) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

// ---- Sending ----

void TToviCom::SRCPZend(uint8_t sessie, const std::string& opdracht, const std::string& init) {
  if (sessie == 0) {
    // The open command goes back behind its preparation, without its own
    // initialisation line, marked as sent again.
    if (!init.empty()) {
      SRCPZendrij[0].push_front({SRCPOpenOpdracht, "", true});
      SRCPZendrij[0].push_front({init, "", false});
    }
    SRCPOpenOpdracht.clear();
    SRCPOpenInit.clear();
    SRCPOpenHerhaling = false;
    SRCPAntwoordTot = INT64_MAX;
  } else if (sessie <= 4 && !opdracht.empty()) {
    SRCPZendrij[sessie - 1].push_back({opdracht, init, false});
  }
  if (!IsVerbonden()) return;
  if (!SRCPOpenOpdracht.empty()) {
    if (u_tick::GeefTickCount() < SRCPAntwoordTot) return;
    SRCPGeefOp("geen antwoord binnen " + std::to_string(SRCPAntwoordMs) + " ms");
    SRCPOpenOpdracht.clear();
    SRCPOpenInit.clear();
    SRCPOpenHerhaling = false;
    SRCPAntwoordTot = INT64_MAX;
  }
  for (std::size_t i = 0; i < SRCPZendrij.size(); ++i) {
    std::deque<TSRCPOpdracht>& rij = SRCPZendrij[i];
    if (rij.empty()) continue;
    // Session 2 speaks on the information connection, once it is there.
    platform::TVerbinding* client = i == 1 ? SRCPInfoClient.get() : SRCPClient.get();
    if (!client || !client->IsOpen()) continue;
    TSRCPOpdracht o = std::move(rij.front());
    rij.pop_front();
    SRCPOpenOpdracht = o.Opdracht;
    SRCPOpenInit = o.Init;
    SRCPOpenHerhaling = o.Herhaling;
    SRCPAntwoordTot = u_tick::GeefTickCount() + SRCPAntwoordMs;
    if (OnCommLogging) CommLogging(clZenden, o.Opdracht);
    client->Schrijf(o.Opdracht + "\n", kSrcpSchrijfMs);
    return;
  }
}

void TToviCom::SRCPRondAf(const std::string& opdracht) {
  SRCPOpenOpdracht.clear();
  SRCPOpenInit.clear();
  SRCPOpenHerhaling = false;
  SRCPAntwoordTot = INT64_MAX;
  SRCPZend(1, opdracht, "");
}

void TToviCom::SRCPGeefOp(const std::string& reden) {
  if (!OnCommLogging && !OnAlgTekst) return;
  const std::string tekst = "SRCP: opdracht \"" + SRCPOpenOpdracht + "\" opgegeven, " + reden;
  CommLogging(clFout, tekst);
  AlgTekst(aaDivers, tekst);
}

bool TToviCom::SRCPIsBezig() {
  if (!IsVerbonden()) return false;
  // A link that broke raises here, once per cycle, so that the run hears of
  // it instead of queueing commands that go nowhere.
  SRCPClient->Wachtend();
  if (SRCPInfoClient && SRCPInfoClient->IsOpen()) SRCPInfoClient->Wachtend();
  SRCPZend(4, "", "");
  return !SRCPOpenOpdracht.empty();
}

// ---- Receiving ----

void TToviCom::SRCPOntvang() {
  if (SRCPClient) SRCPOntvangVan(*SRCPClient, SRCPOntvangst, srcpOverslaan_);
}

void TToviCom::SRCPInfoOntvang() {
  if (SRCPInfoClient) SRCPOntvangVan(*SRCPInfoClient, SRCPInfoOntvangst, srcpInfoOverslaan_);
}

void TToviCom::SRCPClientFout(const std::string& fout) {
  if (OnAlgTekst) AlgTekst(aaDivers, "Fout: " + fout);
}

void TToviCom::SRCPOntvangVan(platform::TVerbinding& client, std::string& ontvangst, bool& overslaan) {
  if (srcpInOntvangst_) {
    srcpMeerData_ = true;
    return;
  }
  srcpInOntvangst_ = true;
  // Reads what one connection has and handles its complete lines.
  auto lees = [this](platform::TVerbinding* c, std::string& rest, bool& over) {
    if (!c || !c->IsOpen()) return;
    const std::size_t wachtend = c->Wachtend();
    if (wachtend == 0) return;
    rest += c->Lees(wachtend, 0);
    const std::size_t laatste = rest.rfind('\n');
    std::string compleet;
    if (laatste != std::string::npos) {
      compleet = rest.substr(0, laatste + 1);
      rest.erase(0, laatste + 1);
      if (over) {
        // The end of a line that was dropped as too long.
        compleet.erase(0, compleet.find('\n') + 1);
        over = false;
      }
    } else if (over) {
      rest.clear();
    }
    if (rest.size() > kSRCPMaxRegel) {
      if (OnCommLogging)
        CommLogging(clFout, "SRCP: te lange regel verworpen (" + std::to_string(rest.size()) + " tekens)");
      rest.clear();
      over = true;
    }
    std::size_t begin = 0;
    while (begin < compleet.size()) {
      std::size_t eind = compleet.find_first_of(";\n", begin);
      if (eind == std::string::npos) eind = compleet.size();
      std::string regel = compleet.substr(begin, eind - begin);
      begin = eind + 1;
      while (!regel.empty() && regel.back() == '\r') regel.pop_back();
      if (regel.empty()) continue;
      if (regel.size() > kSRCPMaxRegel) {
        if (OnCommLogging)
          CommLogging(clFout, "SRCP: te lange regel verworpen (" + std::to_string(regel.size()) + " tekens)");
        continue;
      }
      SRCPVerwerkRegel(regel);
    }
  };
  try {
    srcpMeerData_ = false;
    lees(&client, ontvangst, overslaan);
    // Data that came in while the lines were handled.
    while (srcpMeerData_) {
      srcpMeerData_ = false;
      lees(SRCPClient.get(), SRCPOntvangst, srcpOverslaan_);
      lees(SRCPInfoClient.get(), SRCPInfoOntvangst, srcpInfoOverslaan_);
    }
  } catch (...) {
    // The reports of the lines handled before the link failed still count.
    srcpInOntvangst_ = false;
    std::vector<TSRCPGebeurtenis> gebeurtenissen;
    gebeurtenissen.swap(srcpGebeurtenissen_);
    for (const TSRCPGebeurtenis& g : gebeurtenissen) VuurDDWDoeIets(g.Actie, g.Data1, g.Data2, 0);
    throw;
  }
  srcpInOntvangst_ = false;
  // The reports go out now that the handler is done with its lines: a
  // receiver that stops the run, and processes messages meanwhile, finds
  // the handler free.
  std::vector<TSRCPGebeurtenis> gebeurtenissen;
  gebeurtenissen.swap(srcpGebeurtenissen_);
  for (const TSRCPGebeurtenis& g : gebeurtenissen) VuurDDWDoeIets(g.Actie, g.Data1, g.Data2, 0);
}

void TToviCom::SRCPVuur(TDDWActie a, uint16_t d1, uint16_t d2) {
  if (srcpInOntvangst_) {
    srcpGebeurtenissen_.push_back({a, d1, d2});
  } else {
    VuurDDWDoeIets(a, d1, d2, 0);
  }
}

void TToviCom::SRCPVerwerkRegel(const std::string& ontvangen) {
  // Every answer begins with a time value.
  const std::size_t blanco = ontvangen.find(' ');
  const std::string regel = blanco == std::string::npos ? std::string() : ontvangen.substr(blanco + 1);
  if (OnCommLogging) CommLogging(clOntvangen, regel);
  if (!SRCPGegroet && !regel.empty()) {
    SRCPGegroet = true;
    SRCPStartLetters = "N";
  }
  if (!SRCPOptiesAan()) {
    SRCPStartRegel(regel);
  } else {
    SRCPNormaleRegel(regel);
  }
}

// ---- Start-up ----

void TToviCom::SRCPStartRegel(const std::string& regel) {
  if (SRCPVersie.empty()) {
    const std::size_t v = regel.find(" V 0");
    if (!SrcpBevat(regel, "DDW") || v == std::string::npos) return;
    SRCPVersie = SrcpTrim(regel.substr(v + 3, 99));
    if (OnAlgTekst) AlgTekst(aaDivers, "Versie DDW: " + SRCPVersie);
    if (SrcpBegintMet(SRCPVersie, "0.7")) {
      SRCPStartLetters = "NNNN";
      for (const char* o : {"SET PROTOCOL SRCP 0.8.2", "SET CONNECTIONMODE SRCP INFO", "SET CONNECTIONMODE SRCP COMMAND",
                            "GO", "INIT 1 POWER", "SET 1 POWER ON"})
        SRCPZend(1, o, "");
    } else if (SrcpBegintMet(SRCPVersie, "0.8")) {
      SRCPStartLetters = "NNNNNNNN";
    }
    return;
  }
  if (SrcpBevat(regel, "DDW V 0")) return;

  if (SrcpBegintMet(SRCPVersie, "0.7")) {
    static const char* const kAntwoorden07[4] = {"201 OK PROTOCOL SRCP", "202 OK CONNECTIONMODE",
                                                 "202 OK CONNECTIONMODE", "200 OK GO"};
    for (std::size_t i = 0; i < 4 && i < SRCPStartLetters.size(); ++i) {
      if (SRCPStartLetters[i] == 'N' && SrcpBevat(regel, kAntwoorden07[i])) {
        SRCPStartLetters[i] = 'J';
        SRCPRondAf();
        return;
      }
    }
    return;
  }
  if (!SrcpBegintMet(SRCPVersie, "0.8")) return;

  // Version 0.8: only the first awaited answer counts.
  const std::size_t i = SRCPStartLetters.find('N');
  static const char* const kAntwoorden08[8] = {"server information:", "server information:", "201 OK PROTOCOL SRCP",
                                               "202 OK CONNECTIONMODE", "200 OK GO", "201 OK PROTOCOL SRCP",
                                               "202 OK CONNECTIONMODE", "200 OK GO"};
  if (i >= 8) return;
  const bool past = i < 2 ? SrcpBevat(SrcpKleineLetters(regel), kAntwoorden08[i]) : SrcpBevat(regel, kAntwoorden08[i]);
  if (!past) return;
  SRCPStartLetters[i] = 'J';
  switch (i) {
    case 0:
      SRCPVerbindInfo();
      break;
    case 1:
      for (const char* o : {"SET PROTOCOL SRCP 0.8.2", "SET CONNECTIONMODE SRCP COMMAND", "GO"}) SRCPZend(1, o, "");
      break;
    case 4:
      for (const char* o : {"SET PROTOCOL SRCP 0.8.2", "SET CONNECTIONMODE SRCP INFO", "GO"}) SRCPZend(2, o, "");
      SRCPRondAf();
      break;
    case 7:
      for (const char* o : {"INIT 1 POWER", "SET 1 POWER ON"}) SRCPZend(1, o, "");
      SRCPRondAf();
      break;
    default:
      SRCPRondAf();
      break;
  }
}

void TToviCom::SRCPVerbindInfo() {
  if (!SRCPClient) return;
  if (!SRCPInfoClient) {
    SRCPInfoClient = MaakTcpClient(SRCPClient->Instellingen.Host, SRCPClient->Instellingen.TcpPoort);
    SRCPInfoClient->OnOntvangen = [this] { SRCPInfoOntvang(); };
    SRCPInfoClient->OnFout = [this](const std::string& fout) { SRCPClientFout(fout); };
  } else {
    SRCPInfoClient->Sluit();
    SRCPInfoClient->Instellingen.Host = SRCPClient->Instellingen.Host;
    SRCPInfoClient->Instellingen.TcpPoort = SRCPClient->Instellingen.TcpPoort;
  }
  SRCPInfoOntvangst.clear();
  srcpInfoOverslaan_ = false;
  try {
    SRCPInfoClient->Open();
  } catch (const platform::EVerbindingsFout& e) {
    // The start-up stays incomplete; the start of the run gives up at its limit.
    SRCPClientFout(e.what());
    return;
  }
  U_basis::Wacht(500, false);
}

// ---- Normal operation ----

void TToviCom::SRCPNormaleRegel(const std::string& regel) {
  if (SrcpBevat(regel, "100 INFO 8 FB")) {
    const std::vector<std::string> w = SrcpWoorden(SrcpTrim(regel.size() > 13 ? regel.substr(13) : std::string()));
    const long n = std::max(0L, SrcpGetal(SrcpWoord(w, 1)));
    const long v = std::max(0L, SrcpGetal(SrcpWoord(w, 2)));
    if (n > kSRCPMaxContact) {
      // The module number would not fit the report's data word.
      if (OnCommLogging) CommLogging(clFout, "SRCP: contact " + std::to_string(n) + " buiten bereik, genegeerd");
    } else if (n > 0) {
      SRCPVuur(dwBezetmelding, static_cast<uint16_t>(((n - 1) / 16 + 1) * 100 + (n - 1) % 16 + 1),
               static_cast<uint16_t>(std::min(v, 65535L)));
    }
    // The blank behind the contact keeps contact 12 from answering contact 1.
    if (SrcpBegintMet(SRCPOpenOpdracht, "GET 8 FB") &&
        SrcpBevat(regel, "INFO " + SrcpApparaat(SRCPOpenOpdracht) + " "))
      SRCPRondAf();
    return;
  }
  if (SrcpBevat(regel, "100 INFO 5 GA") || SrcpBevat(regel, "100 INFO 6 GA")) {
    if (regel.back() != '0') return;
    const std::vector<std::string> w = SrcpWoorden(regel);
    const long adres = SrcpGetal(SrcpWoord(w, 5));
    const long poort = SrcpGetal(SrcpWoord(w, 6));
    if (poort < 0 || poort == 255) return;
    SRCPVuur(SrcpWoord(w, 3) == "5" ? dwWisselMotorola : dwWisselDCC,
             static_cast<uint16_t>(adres < 0 || adres > 65535 ? 0 : adres), static_cast<uint16_t>(std::min(poort, 65535L)));
    return;
  }
  if (SrcpBegintMet(regel, "100 INFO 1 POWER")) {
    if (SRCPStroomMeldingOverslaan) {
      SRCPStroomMeldingOverslaan = false;
      return;
    }
    SRCPVuur(SrcpBevat(regel, "OFF") ? dwStroomUit : dwStroomAan, 0, 0);
    return;
  }
  if (SrcpBevat(regel, "200 OK")) {
    SRCPRondAf();
    return;
  }
  const std::string hoofd = SrcpHoofdletters(regel);
  if (SrcpBevat(hoofd, "424 ERROR DEVICE REINITIALIZED")) {
    if (!SrcpBegintMet(SRCPOpenOpdracht, "INIT") || !SrcpBevat(SRCPOpenOpdracht, " GL ")) {
      SRCPRondAf();
    } else if (SRCPOpenHerhaling) {
      SRCPGeefOp("opnieuw \"424 ERROR DEVICE REINITIALIZED\"");
      SRCPRondAf();
    } else {
      // The TERM line goes out, then the INIT line again.
      SRCPZend(0, "", "TERM " + SrcpApparaat(SRCPOpenOpdracht));
    }
    return;
  }
  if (SrcpBevat(hoofd, "416 ERROR NO DATA")) {
    const bool motorola = SrcpBevat(SRCPOpenOpdracht, "SET 5");
    const bool dcc = SrcpBevat(SRCPOpenOpdracht, "SET 6");
    if (SRCPOpenHerhaling) {
      SRCPGeefOp("opnieuw \"416 ERROR NO DATA\"");
      SRCPRondAf();
    } else if ((motorola && SRCPMotorolaBus) || (dcc && SRCPDccBus)) {
      SRCPZend(0, "", "INIT " + SrcpApparaat(SRCPOpenOpdracht) + (motorola ? " M" : " N"));
    } else if (SRCPOpenOpdracht != SRCPOpenInit) {
      // The loco's INIT line, then the command again; without one the
      // command is dropped.
      SRCPZend(0, "", SRCPOpenInit);
    }
    return;
  }
  if (SrcpBevat(hoofd, "412 ERROR")) {
    if (SrcpBevat(SRCPOpenOpdracht, "INIT 8 FB")) {
      SRCPRondAf("TERM 8 FB S88");
      SRCPVuur(dwS88Fout, 0, 0);
    } else {
      SRCPRondAf();
    }
    return;
  }
  if (regel.empty() || regel[0] == '4') {
    if (SrcpBevat(hoofd, "421 ERROR UNSUPPORTED DEVICE") && SrcpBevat(SRCPOpenOpdracht, "INIT 5 GA")) {
      SRCPMotorolaBus = false;
      SRCPRondAf();
      SRCPVuur(dwGeenMotorola, 0, 0);
    } else if (SrcpBevat(hoofd, "421 ERROR UNSUPPORTED DEVICE") && SrcpBevat(SRCPOpenOpdracht, "INIT 6 GA")) {
      SRCPDccBus = false;
      SRCPRondAf();
      SRCPVuur(dwGeenDCC, 0, 0);
    } else {
      SRCPRondAf();
    }
  }
}

// ---- Commands ----

void TToviCom::SRCPWissel(uint16_t adres, bool recht, bool dcc, uint16_t duur) {
  SRCPZend(4, std::string("SET ") + (dcc ? "6" : "5") + " GA " + std::to_string(adres) + (recht ? " 1 1 " : " 0 1 ") +
                  std::to_string(duur == 0 ? 500 : duur),
           "");
}

void TToviCom::SRCPZetS88Aantal(uint8_t aantal) {
  if (aantal == SRCPS88Aantal) return;
  if (SRCPS88Aantal > 0) SRCPZend(1, "TERM 8 FB S88", "");
  if (aantal >= 1 && aantal <= 124) {
    SRCPZend(1, "INIT 8 FB S88 LPT1 " + std::to_string(aantal), "");
    SRCPS88Aantal = aantal;
  } else {
    SRCPS88Aantal = 0;
  }
}

void TToviCom::SRCPVraagTerugmeldingen(uint16_t& teller, uint16_t tot) {
  while (teller < tot) {
    ++teller;
    SRCPZend(4, "GET 8 FB " + std::to_string(teller), "");
  }
}

void TToviCom::SRCPBeeindigSessie() {
  if (SrcpBegintMet(SRCPVersie, "0.7")) {
    SRCPZend(1, "TERM 0 SESSION", "");
  } else if (SrcpBegintMet(SRCPVersie, "0.8")) {
    if (SRCPInfoClient) SRCPInfoClient->Sluit();
    if (SRCPClient) SRCPClient->Sluit();
  }
}

// ---- Life ----

bool TToviCom::SRCPStart() {
  initFout_.clear();
  SRCPStartLetters = "N";
  SRCPVersie.clear();
  SRCPS88Aantal = 0;
  return true;
}

void TToviCom::SRCPWisSessie() {
  // Opening and closing both start the session afresh. The open command goes
  // too: a command left open by a dropped link would hold every queue of the
  // new session, its start-up included.
  SRCPStroomMeldingOverslaan = true;
  SRCPOntvangst.clear();
  SRCPInfoOntvangst.clear();
  srcpOverslaan_ = false;
  srcpInfoOverslaan_ = false;
  SRCPVersie.clear();
  SRCPGegroet = false;
  SRCPMotorolaBus = true;
  SRCPDccBus = true;
  SRCPS88Aantal = 0;
  for (std::deque<TSRCPOpdracht>& rij : SRCPZendrij) rij.clear();
  SRCPOpenOpdracht.clear();
  SRCPOpenInit.clear();
  SRCPOpenHerhaling = false;
  SRCPAntwoordTot = INT64_MAX;
}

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
  for (std::deque<TSRCPOpdracht>& rij : SRCPZendrij) rij.clear();
  SRCPOpenOpdracht.clear();
  SRCPOpenInit.clear();
  SRCPOpenHerhaling = false;
  SRCPAntwoordTot = INT64_MAX;
}

}  // namespace ToviComm

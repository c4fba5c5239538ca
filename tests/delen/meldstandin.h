#pragma once
// Stand-ins for the parts' tests: the rest of the program as the station link
// and the report handlers ask it, recording what they are told.
#include <cstdint>
#include <string>
#include <vector>

#include "u_centralelink.h"
#include "u_meldingen.h"

namespace delenhulp {

// Output is thrown away and every question but IsNT is answered with no, so the link believes that
// no port is connected and no window is open.
class MeldLinkOmgeving : public u_centralelink::TCentraleLinkOmgeving {
 public:
  void SchrijfLog(uint32_t, const std::string&) override {}
  bool IsVerbonden(u_centralelink::TPoort) override { return false; }
  bool IsNT() override { return true; }
  bool IsHsi88InGebruik() override { return false; }
  bool IsOm32InGebruik() override { return false; }
  void ZetTestKnop(bool) override {}
  bool CentraleVensterOpen() override { return false; }
  void CentraleVensterRegel(uint8_t, const std::string&) override {}
};

class MeldStandIn : public u_meldingen::TMeldingenOmgeving {
 public:
  bool noodstop = false;
  // Only the test changes this: SchakelCommunicatie notes the call but does not flip it, unlike
  // WisselNoodstop, which does turn noodstop over.
  bool communicatie = true;
  // Each list keeps its own order, but nothing tells which came first between two lists.
  std::vector<std::string> logs, meldingen, getoond, testVenster, gedaan;
  std::vector<std::string> ibMeldingen, ibPuntMeldingen;
  // Plain pointers that the list does not own; the objects must live for as long as a test or
  // handler looks at them.
  std::vector<u_varrdn::TBezet*> gemist;
  uint8_t hsiHoogste = 0, hsiOoit = 0;
  int stops = 0;

  // Three kinds of log share one list and are told apart by what comes before the colon: code 5
  // gives 5:text, the test log test:text and channel 2 kanaal2:text.
  void SchrijfLog(uint32_t c, const std::string& t) override { logs.push_back(std::to_string(c) + ":" + t); }
  void SchrijfTestLog(const std::string& t) override { logs.push_back("test:" + t); }
  void SchrijfLogKanaal(uint8_t k, const std::string& t) override { logs.push_back("kanaal" + std::to_string(k) + ":" + t); }
  void VoegMeldingToe(const std::string& t) override { meldingen.push_back(t); }
  void ToonMelding(const std::string& t) override { getoond.push_back(t); }
  // Closed to whoever asks, yet a message sent to the window anyway is recorded with its three
  // numbers.
  bool IsTestVensterOpen() override { return false; }
  void TestVensterMelding(const std::string& b, int d1, int d2, int d3) override {
    testVenster.push_back(b + " " + std::to_string(d1) + " " + std::to_string(d2) + " " + std::to_string(d3));
  }
  bool IsCommunicatieAan() override { return communicatie; }
  void SchakelCommunicatie() override { gedaan.push_back("schakel"); }
  void StopCommunicatieUitMelding() override { ++stops; }
  bool IsBaanonderhoudOpen() override { return false; }
  bool IsNoodstop() override { return noodstop; }
  void WisselNoodstop() override { noodstop = !noodstop; }
  void MeldNoodstopCentrale() override { gedaan.push_back("noodstop centrale"); }
  bool GetSysteemNoodstop() override { return false; }
  bool PollNu() override { return false; }
  bool StartWachtOpWissels() override { return false; }
  bool CommGereed() override { return true; }
  std::vector<std::string>& IbMeldingen() override { return ibMeldingen; }
  std::vector<std::string>& IbPuntMeldingen() override { return ibPuntMeldingen; }
  std::vector<u_varrdn::TBezet*>& GemisteBezetmeldingen() override { return gemist; }
  uint8_t& HsiHoogsteModule() override { return hsiHoogste; }
  uint8_t& HsiHoogsteModuleOoit() override { return hsiOoit; }
  void ZetEcosKoppelen() override { gedaan.push_back("ecos koppelen"); }
  void EcosLocLijstOntvangen() override { gedaan.push_back("ecos loclijst"); }
  void MassothLocBeantwoord(uint16_t a, bool) override { gedaan.push_back("massoth " + std::to_string(a)); }
  // No controller or cab is ever found, so only the path for an unknown one can be tested with
  // this.
  u_varfil::TFileHand* ZoekHandregelaar(int) override { return nullptr; }
  void HandRegelaarChanged(u_varfil::TFileHand*, uint8_t, bool, bool, bool) override {}
  void HandRegelaarStand(u_varfil::TFileHand*, bool&, bool&, bool&) override {}
  u_varfil::TFileStuu* ZoekStuurstand(uint16_t) override { return nullptr; }
  // The loc reports up to ZetLokNietActief all leave the same word. A test can see that a loc was
  // reached and how often, but not by which call. The loc pointer is never followed.
  void SelLokMelding(u_lok::TLokRij*, uint8_t) override { gedaan.push_back("lok"); }
  void LenzLokMelding(u_lok::TLokRij*, uint16_t, uint8_t, uint8_t) override { gedaan.push_back("lok"); }
  void IBLokMelding(u_lok::TLokRij*, uint16_t, uint16_t, uint16_t) override { gedaan.push_back("lok"); }
  void IBLokSnelheid(u_lok::TLokRij*, uint16_t) override { gedaan.push_back("lok"); }
  void IBLokRichtingLicht(u_lok::TLokRij*, uint16_t) override { gedaan.push_back("lok"); }
  void ZetFunctieReeks(u_lok::TLokRij*, uint16_t, int, int) override { gedaan.push_back("lok"); }
  void EcosLokMelding(u_lok::TLokRij*, ToviComm::PEcosLoc) override { gedaan.push_back("lok"); }
  void MassothLokRijden(u_lok::TLokRij*, uint8_t, bool) override { gedaan.push_back("lok"); }
  void MassothLokFunctie(u_lok::TLokRij*, uint8_t, bool) override { gedaan.push_back("lok"); }
  void MassothZetLocStappen(const std::string&, uint16_t) override { gedaan.push_back("lok"); }
  void ZetLokNietActief(u_lok::TLokRij*) override { gedaan.push_back("lok"); }
  void BijwerkenLokRij(u_varfil::TFileLoko*) override {}
  void VerwijderActieveLok(u_lok::TLokRij*) override {}
};

}  // namespace delenhulp

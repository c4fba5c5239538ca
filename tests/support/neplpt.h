#pragma once
// A recording stand-in for the parallel-port layer: every call is noted as
// a short text, the data register of each port is kept, and a test can
// refuse the driver or a port, or change what the port reads back.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "poortio.h"

class NepLpt : public platform::TPoortIO {
 public:
  NepLpt() { platform::ZetPoortIO(this); }
  ~NepLpt() override { platform::ZetPoortIO(nullptr); }
  NepLpt(const NepLpt&) = delete;
  NepLpt& operator=(const NepLpt&) = delete;

  std::vector<std::string> opnames;   // "open 1", "w 1 63", "r 1", "sluit 1"
  bool actief = true;                 // the driver is present
  std::set<int> kapot;                // ports that refuse to open
  std::map<int, uint8_t> data;        // data register per port
  // When set for a port, reads give this value instead of the register.
  std::map<int, uint8_t> leesVast;

  bool IsActief(std::string& Fout) override {
    if (!actief) Fout = "Driver is niet gestart";
    return actief;
  }
  bool Open(int Nummer, std::string& Fout) override {
    opnames.push_back("open " + std::to_string(Nummer));
    if (kapot.count(Nummer)) {
      Fout = "Kan /dev/parport" + std::to_string(Nummer - 1) + " niet openen";
      return false;
    }
    open_.insert(Nummer);
    return true;
  }
  void Sluit(int Nummer) override {
    opnames.push_back("sluit " + std::to_string(Nummer));
    open_.erase(Nummer);
  }
  bool Schrijf(int Nummer, uint8_t Waarde) override {
    if (!open_.count(Nummer)) return false;
    opnames.push_back("w " + std::to_string(Nummer) + " " + std::to_string(Waarde));
    data[Nummer] = Waarde;
    return true;
  }
  bool Lees(int Nummer, uint8_t& Waarde) override {
    if (!open_.count(Nummer)) return false;
    opnames.push_back("r " + std::to_string(Nummer));
    auto it = leesVast.find(Nummer);
    Waarde = it != leesVast.end() ? it->second : data[Nummer];
    return true;
  }
  std::string Diagnose() override { return "regel 1\tregel 2"; }

  // The values written to a port, in order.
  std::vector<int> Geschreven(int Nummer) const {
    std::vector<int> uit;
    const std::string kop = "w " + std::to_string(Nummer) + " ";
    for (const auto& o : opnames)
      if (o.rfind(kop, 0) == 0) uit.push_back(std::stoi(o.substr(kop.size())));
    return uit;
  }
  bool IsOpen(int Nummer) const { return open_.count(Nummer) != 0; }

 private:
  std::set<int> open_;
};

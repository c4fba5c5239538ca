/*
 * Runs block code against plain structs in place of the engine and the network server. A test
 * creates a BlokLokDiensten and a BlokMdi, whose base constructors install them as the engine
 * services and as f_mdi. It then sets answers in the public fields, runs the block code and reads
 * back counters, last values and vectors. A run-record pointer is a FakeLok pointer in disguise,
 * so a record that reaches BlokLokDiensten has to be a BlokLok or a type derived from it.
 * ServerVanger takes over the network server's sender for its own lifetime.
 */
#pragma once
#include "u_varfil_overig.h"
#include "u_varrdn_opstel.h"
// Fixtures for the blocks' occupation and per-cycle step: a main window that
// records the block services it is asked, run records with the fields the
// blocks read, and a catcher of the frames sent to the network server.
#include <set>
#include <string>
#include <vector>

#include "u_varnet.h"

#include "modelhulp.h"

// A locomotive with the run-record fields the blocks read and mark.
struct BlokLok : FakeLok {
  int32_t id = 0;
  std::string naamAdres;
  bool automatisch = false;
  bool rijdend = false;
  // Starts true, as functieVoorwaarde does, so a test that needs the opposite answer has to clear
  // it first.
  bool geenAutoStart = true;
  bool vastgehouden = false;
  bool functieVoorwaarde = true;
  uint8_t tractieRol = 0;
  uint8_t besturingsStatus = 0;
  int32_t vertrekVertraging = 0;
  u_varrdn::TLokNetwerkGegevens netwerk;
  // What the blocks did to it.
  int vertrektijdGezet = 0, voorrangUit = 0, keerWachtGewist = 0, netwerkVerzonden = 0;
  // Minus one tells a time that was not set from one that was set to 0.
  int64_t voorrangTijd = -1, wacht1 = -1, wacht2 = -1;
  // Proves the ZetInBlok call, which huidig cannot do because a test may preset that itself. A
  // call with null looks the same as no call.
  u_varrdn::TBlok* gezetInBlok = nullptr;
  u_varrdn::TBlok* naarBlok = nullptr;
  std::vector<u_varrdn::TBlok*> vrijgegevenTot;
  std::vector<u_varrdn::TBezetmelder*> ketenBijgewerkt;
};

class BlokLokDiensten : public FakeLokDiensten {
 public:
  // The downcast is unchecked: it holds because Rij() made the pointer from the FakeLok part of a
  // BlokLok. Null is not tolerated.
  static BlokLok& B(TLokRij* r) { return static_cast<BlokLok&>(L(r)); }

  int32_t GeefLokId(TLokRij* r) override { return B(r).id; }
  std::string GeefNaamAdres(TLokRij* r) override { return B(r).naamAdres; }
  bool IsAutomatisch(TLokRij* r) override { return B(r).automatisch; }
  bool IsRijdend(TLokRij* r, int) override { return B(r).rijdend; }
  bool IsGeenAutoStart(TLokRij* r) override { return B(r).geenAutoStart; }
  bool IsVastgehouden(TLokRij* r) override { return B(r).vastgehouden; }
  bool ControleerFunctieVoorwaarde(TLokRij* r) override { return B(r).functieVoorwaarde; }
  uint8_t GeefTractieRol(TLokRij* r) override { return B(r).tractieRol; }
  uint8_t GeefBesturingsStatus(TLokRij* r) override { return B(r).besturingsStatus; }
  int32_t GeefVertrekVertraging(TLokRij* r) override { return B(r).vertrekVertraging; }
  u_varrdn::TLokNetwerkGegevens GeefNetwerkGegevens(TLokRij* r) override { return B(r).netwerk; }
  void MarkeerNetwerkVerzonden(TLokRij* r) override { ++B(r).netwerkVerzonden; }
  void ZetVertrektijd(TLokRij* r) override { ++B(r).vertrektijdGezet; }
  void VoorrangUit(TLokRij* r) override { ++B(r).voorrangUit; }
  void ZetVoorrangTijd(TLokRij* r, int64_t t) override { B(r).voorrangTijd = t; }
  void WisKeerWacht(TLokRij* r) override { ++B(r).keerWachtGewist; }
  void ZetWachtTijden(TLokRij* r, int64_t a, int64_t b) override {
    B(r).wacht1 = a;
    B(r).wacht2 = b;
  }
  // Moves huidig as well, so GeefHuidigBlok answers with the new block straight away. The block's
  // own Lok pointer is not touched here.
  void ZetInBlok(TLokRij* r, u_varrdn::TBlok* b) override {
    B(r).gezetInBlok = b;
    B(r).huidig = b;
  }
  void ZetNaarBlok(TLokRij* r, u_varrdn::TBlok* b) override { B(r).naarBlok = b; }
  void VrijgevenGereserveerdTot(TLokRij* r, u_varrdn::TBlok* b, bool) override { B(r).vrijgegevenTot.push_back(b); }
  void BijwerkenBlokmoduleKeten(TLokRij* r, u_varrdn::TBezetmelder* m) override { B(r).ketenBijgewerkt.push_back(m); }
};

// The main window with the services of the blocks' occupation.
class BlokMdi : public TestMdi {
 public:
  bool negeerStop = false, naarOpstel = false, treinVolgen = false, spookMinder = false, infoPoort = false;
  u_lok::TLokRij* rijvensterLok = nullptr;
  std::vector<u_varrdn::TBlok*> vrijgemeld;
  std::vector<std::pair<u_lok::TLokRij*, u_varrdn::TBlok*>> lokStanden;
  // Pairs are ordered: {1, 2} in the set does not make the way from 2 to 1 a fixed pair.
  std::set<std::pair<u_varrdn::TBlok*, u_varrdn::TBlok*>> vasteParen;
  std::vector<u_lok::TLokRij*> groepBinnen;
  bool opstelFifo = false, opstelVrijerOptie = false;
  int opstelVertraag = 0;
  std::set<u_varrdn::TBlok*> groepBlokken;
  // The largest int32_t value, so length is no obstacle until a test lowers it.
  int vrijeLengte = INT32_MAX;
  bool netwerkPcActief = true;

  bool IsNegeerStopTijden() override { return negeerStop; }
  bool IsNaarOpstelblokken() override { return naarOpstel; }
  bool IsTreinVolgen() override { return treinVolgen; }
  u_lok::TLokRij* GeefRijvensterLok() override { return rijvensterLok; }
  bool IsSpookMinder() override { return spookMinder; }
  bool HeeftInfoPoort() override { return infoPoort; }
  void StuurLokStand(int, u_lok::TLokRij* Lok, u_varrdn::TBlok* Blok) override { lokStanden.push_back({Lok, Blok}); }
  bool IsBlokPaarVastgelegd(u_varrdn::TBlok* Van, u_varrdn::TBlok* Naar) override {
    return vasteParen.count({Van, Naar}) > 0;
  }
  void MeldBlokVrij(u_varrdn::TBlok* Blok) override { vrijgemeld.push_back(Blok); }
  void OpstelSpoorLokBinnen(u_varrdn::TOpstelSpoor*, u_lok::TLokRij* Lok) override { groepBinnen.push_back(Lok); }
  bool IsOpstelFifo(u_varrdn::TOpstelSpoor*) override { return opstelFifo; }
  int GeefOpstelVertraagSoort(u_varrdn::TOpstelSpoor*) override { return opstelVertraag; }
  bool IsOpstelVrijerVertrekOptie(u_varrdn::TOpstelSpoor*) override { return opstelVrijerOptie; }
  // The group argument is ignored, so one set of blocks answers for whichever group is asked
  // about.
  bool IsBlokInOpstelGroep(u_varrdn::TOpstelSpoor*, u_varrdn::TBlok* Blok) override {
    return groepBlokken.count(Blok) > 0;
  }
  int GeefVrijeLengteLok(u_varrdn::TBlok*, u_lok::TLokRij*, int) override { return vrijeLengte; }
  bool IsNetwerkPcActief() override { return netwerkPcActief; }
};

// Frames sent to the network server while it exists: code and payload.
class ServerVanger {
 public:
  struct Bericht {
    int code;
    std::string data;
  };
  // The sender keeps a pointer to this object, so the catcher must stay where it was built until
  // its destructor replaces the sender with an empty one.
  ServerVanger() {
    u_varnet::ZetServerZender([this](const std::string& frame) {
      // Byte 2 is the code and the payload starts at byte 3. The cast keeps codes above 127
      // positive: byte 0xC8 becomes 200, not -56. A frame of exactly three bytes gives empty data;
      // with a shorter one substr throws.
      berichten.push_back({static_cast<unsigned char>(frame[2]), frame.substr(3)});
    });
  }
  ~ServerVanger() { u_varnet::ZetServerZender({}); }
  std::vector<Bericht> berichten;
};

// A siding group with the record's defaults: the blocks pass it to the main
// window, whose test stand-ins answer for it.
inline u_varrdn::TOpstelSpoor* NepGroep() {
  // Both objects are static, so callers share one group and a change to it lasts into later tests.
  // The record comes first because the group is built from it, which also makes it outlive the
  // group.
  static u_varfil::TFileOpst record;
  static u_varrdn::TOpstelSpoor groep(&record);
  return &groep;
}

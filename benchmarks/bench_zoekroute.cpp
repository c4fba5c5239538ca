// Speed of the route search (u_lok::ZoekRoute) on a generated layout of 500
// blocks: 100 stations in a ring, each an entry block with a ladder to two
// platform tracks ("Kans" entry, weights 60/40), an exit block ("Volgorde")
// and a line block to the next station. Every way through a station has the
// same length, so the search meets many equally long routes. Measured: a
// destination some stations ahead (the argument) and a destination that no
// route reaches; the counters give the visited blocks and the route length.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "benchmain.h"
#include "u_lok.h"
#include "u_lok_rij.h"
#include "u_lok_zoekroute.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"

namespace {

constexpr int kStations = 100;
constexpr int kPerStation = 5;  // entry, two platforms, exit, line

// The visited count from the search's log line.
struct TZrbModel : u_varrdn::TMdiModel {
  int64_t Bezocht = 0;
  void SchrijfLog(uint32_t, const std::string& Tekst) override {
    const std::string kop = "Route: blokken gechecked ";
    if (Tekst.rfind(kop, 0) == 0) Bezocht = std::stoll(Tekst.substr(kop.size()));
  }
};

struct TZrbBaan {
  TZrbModel Model;
  std::vector<u_varrdn::TBlok*> Blokken;
  u_varrdn::TBlok* Los = nullptr;

  u_varrdn::TBlok* Blok(int Station, int Deel) {
    return Blokken[static_cast<size_t>(((Station + kStations) % kStations) * kPerStation + Deel)];
  }
  static void Uitgang(u_varrdn::TBlok* Blok, u_varrdn::TBlok* Van, u_varrdn::TBlok* Naar, int32_t Kans,
                      uint8_t Basis) {
    u_varrdn::TBlokHerkomst* h = Blok->ZoekHerkomst(Van->Id);
    if (!h) {
      auto nieuw = std::make_unique<u_varrdn::TBlokHerkomst>();
      nieuw->Van = Van;
      nieuw->Basis = Basis;
      nieuw->Volgorde = nieuw->VolgordeStandaard = Basis != 0;
      h = nieuw.get();
      Blok->Herkomsten.push_back(std::move(nieuw));
    }
    auto u = std::make_unique<u_varrdn::TBlokUitgang>();
    u->Blok = Blok;
    u->Naar = Naar;
    u->Kans = u->KansStandaard = Kans;
    h->Uitgangen.push_back(std::move(u));
  }

  TZrbBaan() {
    for (int i = 0; i < kStations * kPerStation; ++i) {
      auto* b = new u_varrdn::TBlok;
      b->Id = 1000 + i;
      b->Nummer = static_cast<uint16_t>(1 + i);
      Model.Blokken.push_back(b);
      Blokken.push_back(b);
    }
    Los = new u_varrdn::TBlok;
    Los->Id = 9999;
    Los->Nummer = 9999;
    Model.Blokken.push_back(Los);
    for (int s = 0; s < kStations; ++s) {
      u_varrdn::TBlok* in = Blok(s, 0);
      u_varrdn::TBlok* p1 = Blok(s, 1);
      u_varrdn::TBlok* p2 = Blok(s, 2);
      u_varrdn::TBlok* uit = Blok(s, 3);
      u_varrdn::TBlok* lijn = Blok(s, 4);
      u_varrdn::TBlok* vorigeLijn = Blok(s - 1, 4);
      Uitgang(in, vorigeLijn, p1, 60, 1);
      Uitgang(in, vorigeLijn, p2, 40, 1);
      Uitgang(p1, in, uit, 1, 0);
      Uitgang(p2, in, uit, 1, 0);
      Uitgang(uit, p1, lijn, 1, 0);
      Uitgang(uit, p2, lijn, 1, 0);
      Uitgang(lijn, uit, Blok(s + 1, 0), 1, 0);
    }
  }
};

void ZrbZoek(benchmark::State& state, bool Bereikbaar) {
  TZrbBaan baan;
  u_varrdn::f_mdi = &baan.Model;
  u_varia::AutoZoekMaxDiep = 255;
  u_varia::AutoZoekMaxTijd = 2000;
  u_varia::AutoZoekMessage = 30;
  u_varia::AutoZoekGedrag = 6;
  u_varia::AutoZoekBlkHand = false;
  u_varia::AutoZoekUitsluit = false;
  u_varia::LengteIncLoc = true;
  u_lok::TLokRij* lok = u_lok::MaakLokRij();
  lok->LokId = 1;
  lok->TreinLengte = 100;
  lok->VorigBlok = baan.Blok(0, 0);
  lok->HuidigBlok = baan.Blok(0, 1);
  u_varrdn::TBlok* doel = Bereikbaar ? baan.Blok(static_cast<int>(state.range(0)), 1) : baan.Los;
  size_t lengte = 0;
  for (auto _ : state) {
    u_lok::ZoekRoute(lok, doel, 0, {});
    lengte = lok->VasteRouteStappen ? lok->VasteRouteStappen->size() : 0;
  }
  state.counters["bezocht"] = static_cast<double>(baan.Model.Bezocht);
  state.counters["blokken"] = static_cast<double>(lengte);
  u_lok::VernietigLokRij(lok);
  u_varrdn::f_mdi = nullptr;
}

void BM_ZoekRouteVer(benchmark::State& state) { ZrbZoek(state, true); }
void BM_ZoekRouteOnbereikbaar(benchmark::State& state) { ZrbZoek(state, false); }

BENCHMARK(BM_ZoekRouteVer)->Arg(3)->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ZoekRouteOnbereikbaar)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, false); }

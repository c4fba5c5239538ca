// Speed of the siding groups' per-cycle choice (Tf_mdi::VerwerkOpstelsporen,
// every group's KiesVolgendeTrein) on a generated model: 20 groups of 8
// blocks built from their table rows as the program builds them, 6 automatic
// trains standing in each group. The groups mix the choices: waiting time,
// waiting time and fewest trains, least distance driven, least time driven
// and first in, first out; each departs at 3 standing trains. Every
// iteration forgets the chosen trains, so every group chooses again.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "benchmain.h"
#include "u_cyclusstappen.h"
#include "u_f_mdi.h"
#include "u_f_mdi_opbouw.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_opstel.h"

namespace {

constexpr int kGroepen = 20;
constexpr int kGroepBlokken = 8;
constexpr int kGroepTreinen = 6;

class OpstelBenchMdi : public u_f_mdi::Tf_mdi {
 public:
  // Running "Geheel automatisch", as its menu item is set.
  OpstelBenchMdi() { mr_automatisch->setChecked(true); }
};

struct OpstelBenchModel {
  OpstelBenchMdi mdi;
  std::vector<u_lok::TLokRij*> rijen;

  OpstelBenchModel() {
    u_varfil::LijstOpst = std::make_unique<u_varfil::TLijst<u_varfil::TFileOpst>>();
    for (int g = 0; g < kGroepen; ++g) {
      auto r = std::make_unique<u_varfil::TFileOpst>();
      r->id = g + 1;
      r->omschrijving = "Groep " + std::to_string(g + 1);
      for (int i = 0; i < kGroepBlokken; ++i) {
        auto* b = new u_varrdn::TBlok;
        b->Id = 1000 + g * kGroepBlokken + i;
        b->Nummer = static_cast<uint16_t>(g * kGroepBlokken + i + 1);
        mdi.Blokken.push_back(b);
        r->blokken += (i ? "," : "") + std::to_string(b->Id);
      }
      r->vertrekaantal = 3;
      switch (g % 5) {
        case 0: r->keuzevert = 0; break;
        case 1: r->keuzevert = 1; break;
        case 2: r->vertrekobv = 1; break;
        case 3: r->vertrekobv = 2; break;
        case 4: r->fifo = true; break;
      }
      const std::string sleutel = std::to_string(r->id);
      u_varfil::LijstOpst->Append(sleutel, std::move(r));
    }
    mdi.OpbouwVenster().Aanmaken_Blokgroepen();
    for (int g = 0; g < kGroepen; ++g)
      for (int i = 0; i < kGroepTreinen; ++i) {
        u_lok::TLokRij* rij = u_lok::MaakLokRij();
        if (!rij) continue;
        u_varrdn::TBlok* b = mdi.Blokken[static_cast<size_t>(g * kGroepBlokken + i)];
        rij->LokId = g * 100 + i + 1;
        rij->Naam = "Lok " + std::to_string(rij->LokId);
        rij->HuidigBlok = b;
        rij->Automatisch = true;
        rij->Wachttijd = (i * 7) % 5;
        rij->Kilometers = 100.0 * ((i * 5) % kGroepTreinen);
        rij->KilometersStart = 0;
        rij->Teller2 = 60.0 * ((i * 3) % kGroepTreinen);
        b->Lok = rij;
        b->Status = 2;
        rijen.push_back(rij);
        mdi.LokRijen.push_back(rij);
      }
    for (u_varrdn::TOpstelSpoor* g : mdi.Blokgroepen) g->VulFifo();
  }
  ~OpstelBenchModel() {
    for (u_varrdn::TOpstelSpoor* g : mdi.Blokgroepen) {
      g->FifoLokken.clear();
      g->VolgendeLok = g->EersteLok = g->TweedeLok = nullptr;
    }
    mdi.LokRijen.clear();
    for (u_varrdn::TBlok* b : mdi.Blokken) b->Lok = nullptr;
    for (u_lok::TLokRij* r : rijen) {
      r->HuidigBlok = nullptr;
      u_lok::VernietigLokRij(r);
    }
    u_varfil::LijstOpst.reset();
  }
};

void BM_KiesVolgendeTreinen(benchmark::State& state) {
  u_varia::NetwerkModus = false;
  u_varia::TickNu = 100000;
  OpstelBenchModel model;
  for (auto _ : state) {
    u_varia::TickNu += 50;
    for (u_varrdn::TOpstelSpoor* g : model.mdi.Blokgroepen) {
      g->VolgendeLok = nullptr;
      g->Herberekenen = true;
    }
    model.mdi.Cyclusstappen().VerwerkOpstelsporen();
  }
  int gekozen = 0;
  for (u_varrdn::TOpstelSpoor* g : model.mdi.Blokgroepen) gekozen += g->VolgendeLok != nullptr;
  state.counters["groepen"] = static_cast<double>(model.mdi.Blokgroepen.size());
  state.counters["gekozen"] = gekozen;
}
BENCHMARK(BM_KiesVolgendeTreinen)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }

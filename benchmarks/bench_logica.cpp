// Speed of one evaluation of the logical actions (TLogischeActies::CyclusActies) on a
// generated model: 500 blocks, 100 run records standing in blocks, 500
// logical actions of mixed kinds (block, loco, gate, counting and kind-0
// actions), 50 counting functions and 20 sequences. The tables are filled by
// hand; no database, no port.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "benchmain.h"
#include "u_f_mdi.h"
#include "u_lok.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_logica.h"

namespace {

constexpr int kBlokken = 500;
constexpr int kLokken = 100;
constexpr int kActies = 500;
// Counter i names action i * 10 in acloidplus, so kTellers * 10 must stay within kActies: counter
// 50 names action 500, the last one.
constexpr int kTellers = 50;
constexpr int kSequensen = 20;

// The evaluation steps are the cycle's; the benchmark calls them itself.
class LogicaMdi : public u_f_mdi::Tf_mdi {
 public:
  void CyclusActies() { LogischeActies().CyclusActies(); }
  void VerwerkLogischeActie(u_varfil::TFileAclo* a, bool w) { LogischeActies().VerwerkLogischeActie(a, w); }
};

// Appends a new record under its id as text and returns a raw pointer for filling in the fields.
// The list must already exist. The pointer is taken before the move, which leaves r null; the list
// then holds the record.
template <class R>
R* Voeg(std::unique_ptr<u_varfil::TLijst<R>>& Lijst, int32_t Id) {
  auto r = std::make_unique<R>();
  r->id = Id;
  R* p = r.get();
  Lijst->Append(std::to_string(Id), std::move(r));
  return p;
}

// Blocks go in first because the locomotives are placed by index into mdi.Blokken, and the three
// lists are made before Voeg dereferences them.
void BouwModel(u_f_mdi::Tf_mdi& mdi) {
  for (int i = 0; i < kBlokken; ++i) {
    auto* b = new u_varrdn::TBlok;
    b->Id = 1000 + i;
    b->Nummer = static_cast<uint16_t>(i + 1);
    mdi.Blokken.push_back(b);
  }
  for (int i = 0; i < kLokken; ++i) {
    u_lok::TLokRij* rij = u_lok::MaakLokRij();
    if (!rij) continue;
    // One locomotive per five blocks: number 0 stands at index 0, number 99 at 495 with 496 as its
    // next block, so the + 1 below stays in range.
    rij->HuidigBlok = mdi.Blokken[static_cast<size_t>(i * (kBlokken / kLokken))];
    rij->HuidigBlok->Lok = rij;
    rij->HuidigBlok->Status = 2;
    rij->VolgendBlok = mdi.Blokken[static_cast<size_t>(i * (kBlokken / kLokken) + 1)];
    mdi.LokRijen.push_back(rij);
  }
  u_varfil::LijstAclo = std::make_unique<u_varfil::TLijst<u_varfil::TFileAclo>>();
  u_varfil::LijstTelf = std::make_unique<u_varfil::TLijst<u_varfil::TFileTelf>>();
  u_varfil::LijstLseq = std::make_unique<u_varfil::TLijst<u_varfil::TFileLseq>>();
  // Kinds that look at blocks, locos, gates and counters, in turn.
  const uint8_t soorten[] = {0, 12, 15, 23, 26, 29, 39, 48, 49, 0};
  for (int i = 1; i <= kActies; ++i) {
    auto* r = Voeg(u_varfil::LijstAclo, i);
    r->actie = soorten[i % 10];
    r->omschrijving = "Actie " + std::to_string(i);
    // As 7 and 500 share no factor, the 500 actions start at 500 different blocks. Action 357 gets
    // 2499 % 500 = 499, so block 1499, and its second block wraps to 1000. The wrap in r->blok
    // needs 1000 to be a multiple of kBlokken.
    const int b = 1000 + (i * 7) % kBlokken;
    r->blok = std::to_string(b) + "," + std::to_string(1000 + (b + 1) % kBlokken);
    r->blokvan = b;
    r->bloknaar = 1000 + (b + 1 - 1000) % kBlokken;
    r->treintype = "1,2,3";
    if (r->actie == 39) {
      r->telf = 1 + i % kTellers;
      r->wanneer = ">=";
    }
    // Gates read the kind-0 actions just before them.
    if (r->actie == 48 || r->actie == 49) r->andor = std::to_string(i - 8) + ",N," + std::to_string(i - 9) + ",I";
  }
  for (int i = 1; i <= kTellers; ++i) {
    auto* t = Voeg(u_varfil::LijstTelf, i);
    t->waardebep = i % 2 ? 7 : 16;
    t->maxwaarde = 1000;
    t->blokken = "1000,1005,1010,1015,1020";
    t->optie = {1, 3, 0, 0, 0, 0, 0, 0, 0, 0};
    t->waarde = {2, 3, 0, 0, 0, 0, 0, 0, 0, 0};
    t->acloidplus = std::to_string(i * 10);
  }
  for (int i = 1; i <= kSequensen; ++i) {
    auto* s = Voeg(u_varfil::LijstLseq, i);
    s->acloid_in1 = i * 10;
    s->herhalend = true;
    // Sequence 1 becomes 19, T and 100 with escape characters between them. The 100 is a literal
    // of its own because its digits would otherwise be read as part of the hex escape.
    s->sequens = std::to_string(i * 10 + 9) + "\x1bT\x1b" + "100";
  }
}

void BM_CyclusActies(benchmark::State& state) {
  u_varia::NetwerkModus = false;
  LogicaMdi mdi;
  BouwModel(mdi);
  mdi.LogischeActies().KoppelLogischeTabellen();
  // Before timing starts, actions 10, 20 and so on up to 200 are processed with true; these are
  // the acloid_in1 values of the sequences.
  for (int i = 0; i < kSequensen; ++i)
    mdi.VerwerkLogischeActie(u_varfil::ZoekRecord((i + 1) * 10, u_varfil::LijstAclo), true);
  for (auto _ : state) {
    u_varia::TickNu += 50;
    mdi.CyclusActies();
  }
  state.counters["acties"] = static_cast<double>(u_varfil::LijstAclo->Count());
  state.counters["tellers"] = static_cast<double>(u_varfil::LijstTelf->Count());
  // Unlinks the blocks from their locomotives while mdi still owns both; this needs HuidigBlok to
  // be set for every locomotive.
  for (u_lok::TLokRij* rij : mdi.LokRijen) rij->HuidigBlok->Lok = nullptr;
  u_varfil::LijstAclo.reset();
  u_varfil::LijstTelf.reset();
  u_varfil::LijstLseq.reset();
}
BENCHMARK(BM_CyclusActies)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }

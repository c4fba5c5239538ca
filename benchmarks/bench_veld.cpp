// The field texts an export asks: every column of 1,000 special actions and of
// 1,000 locomotives, on a database of 200 blocks, 300 logical actions, train
// types and hand controllers. Aim: a whole table export's texts well under
// 100 ms, so an export of a large table does not stall the window.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "benchmain.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"
#include "u_varfillees.h"
#include "u_varia.h"

namespace {

template <class R>
R* Voeg(std::unique_ptr<u_varfil::TLijst<R>>& Lijst, std::unique_ptr<R> r) {
  // The list is made at the first record, so a table starts empty only if the pointer was reset
  // before. The raw pointer is taken before the move, because r is empty afterwards while the key
  // still needs the id.
  if (!Lijst) Lijst = std::make_unique<u_varfil::TLijst<R>>();
  R* p = r.get();
  Lijst->Append(std::to_string(p->id), std::move(r));
  return p;
}

// Fills the global tables in code; only the blocks go through the write functions of u_varfilbaan.
// The references between records are computed with modulo so that they land on existing ids, which
// makes the counts in the loops depend on each other: with fewer train types or blocks, some
// records would point at nothing.
struct Database {
  QTemporaryDir map;
  Database() {
    u_varia::BasisDir = map.path().toStdString();
    u_varia::DatabaseNaam = "bench";
    u_varia::DemoDatabase = false;
    QDir().mkpath(QString::fromStdString(u_varia::BasisDir + "/bench/"));
    u_prcfil::WisBlokNummers();
    u_varfilbaan::OpenBlok(1);
    for (int i = 1; i <= 200; ++i) {
      u_varfilbaan::TFileBlok b;
      // Ids run from 1001 to 1200 next to numbers 1 to 200; the special actions below refer to the
      // ids.
      b.BlokID = 1000 + i;
      b.BlokNr = i;
      u_varfilbaan::SchrijfBlok(b);
    }
    u_varfilbaan::BevestigBlok();
    for (int i = 1; i <= 20; ++i) {
      auto t = std::make_unique<u_varfil::TFileType>();
      t->id = i;
      t->omschrijving = "Type " + std::to_string(i);
      Voeg(u_varfil::LijstType, std::move(t));
      auto h = std::make_unique<u_varfil::TFileHand>();
      h->id = i;
      h->omschrijving = "Hand " + std::to_string(i);
      Voeg(u_varfil::LijstHand, std::move(h));
    }
    for (int i = 1; i <= 300; ++i) {
      auto a = std::make_unique<u_varfil::TFileAclo>();
      a->id = i;
      a->omschrijving = "Logische actie " + std::to_string(i);
      Voeg(u_varfil::LijstAclo, std::move(a));
    }
    const char ESC = '\x1B';
    for (int i = 1; i <= 1000; ++i) {
      auto l = std::make_unique<u_varfil::TFileLoko>();
      l->id = i;
      l->naam = "Locomotief " + std::to_string(i);
      // Stays within the 20 train types made above: locomotive 19 gets type 20, locomotive 20 gets
      // type 1.
      l->TypeID = i % 20 + 1;
      l->ijksnelheid = i % 2 == 0;
      for (size_t s = 0; s < 28; ++s) l->snelheid[s] = static_cast<uint16_t>(5 * s);
      for (char slot : {'A', 'B', 'C', 'D', 'E', 'F', '4', 'a'}) {
        // The separator goes in only when a slot is already there, so eight slots get seven
        // separators and none at either end.
        if (!l->func.empty()) l->func += '\xFF';
        // The slot becomes a string first, since adding two chars would give a number instead of
        // text.
        l->func += std::string(1, slot) + ESC + "1" + ESC + "2" + ESC + "" + ESC + "13" + ESC + "Functie" + ESC + "" +
                   ESC + "0";
      }
      Voeg(u_varfil::LijstLoko, std::move(l));
    }
    for (int i = 1; i <= 1000; ++i) {
      auto a = std::make_unique<u_varfil::TFileActi>();
      a->id = i;
      a->omschrijving = "Speciale actie " + std::to_string(i);
      // 41 and 7 share no factor, so the pair of aansturing and actiesoort repeats only after 287
      // records, and 1,000 actions meet every combination at least three times.
      a->aansturing = static_cast<int8_t>(i % 41);
      a->actiesoort = static_cast<uint8_t>(i % 7);
      // Mixes a plain number with two L entries: record 1000 gets "101,L101,L7". The first L
      // number stays within the 300 logical actions.
      a->bezetmelders = std::to_string(i % 500 + 101) + ",L" + std::to_string(i % 300 + 1) + ",L7";
      a->blokid = 1000 + i % 200 + 1;
      a->lokoid = i;
      a->TypeID = i % 20 + 1;
      a->acloid = i % 300 + 1;
      a->nietnaar = "1001,1002,1003";
      a->vannaar = "1004|1005";
      a->overweg = "101,102,1001~1002|103||||5|h||";
      a->lokfunc = " J N J";
      a->stoplokos = "1,2,3";
      Voeg(u_varfil::LijstActi, std::move(a));
    }
    u_varfillees::Omgeving().TestLog = nullptr;
    // The function captures nothing, so it stays valid after this object is gone.
    u_varfillees::Omgeving().MaxLocFuncties = [] { return 28; };
  }
  // The lists are global and Voeg appends to what is there, so without these resets the next
  // benchmark would add the same ids to the old tables.
  ~Database() {
    u_varfil::LijstType.reset();
    u_varfil::LijstHand.reset();
    u_varfil::LijstAclo.reset();
    u_varfil::LijstLoko.reset();
    u_varfil::LijstActi.reset();
    u_prcfil::WisBlokNummers();
  }
};

const std::vector<std::string> kActiSleutels = {
    "omschrijving", "actiesoort",  "bezetmelders", "logischeacties", "aantlog",        "tijdstipmodel",
    "actief",       "overweg",     "nietnaar",     "noodophef",      "sndherhaal",     "aansturing",
    "vertraag",     "interval",    "tijdensnoodstop", "functype",    "functijd",       "adres",
    "acloid",       "aclozet",     "kraanid",      "kraanmacro",     "kraanafsluiten", "blokid",
    "sound",        "sndkns",      "handid",       "lokoid",         "typeid",         "dvheid",
    "opstid",       "keren",       "vannaar",      "loksnelheid",    "lokrichting",    "loklicht",
    "lokfunc",      "stoplocopstel", "stoplokos",  "stoptypes"};

const std::vector<std::string> kLokoSleutels = {
    "naam",       "kortoms",    "typeid",     "ijksnelheid", "picture",    "decodernr",  "decinst",
    "loclengte",  "lengteopschijf", "maxsnelvo", "maxsnelac", "startsnlhd", "vertragingdec", "stapid",
    "treinstel",  "elektrisch", "actief",     "lichtaansturen", "telex",   "leerremmen", "richtdraai",
    "andersom",   "vlengte",    "decnrextra", "snelheid",   "minsnlhdvo", "gemsnlhdvo", "maxsnlhdvo",
    "minsnlhdac", "gemsnlhdac", "maxsnlhdac", "masoptrek",  "masstop",    "funcexcel",  "funcoms",
    "funcgedrag", "funcvlg",    "funcaan",    "funcgeluid", "funcmotor",  "funcrook",   "functoggle",
    "functijd",   "funcontkop", "funcsoort",  "lokfexcel",  "lokfblok",   "lokfactie"};

// Times one whole table: every key for every record, with one string reused for all texts. The
// caller must have filled the list, as Count is called on it without a check.
template <class R>
void Alles(benchmark::State& state, const std::unique_ptr<u_varfil::TLijst<R>>& Lijst, const char* Tabel,
           const std::vector<std::string>& Sleutels) {
  std::string w;
  size_t tekens = 0;
  for (auto _ : state) {
    // One call per key without a record. These calls are part of the time, but not of tekens or of
    // the cell counter.
    for (const std::string& k : Sleutels) u_varfillees::GeefVeld(nullptr, Tabel, k, w);
    for (int i = 0; i < Lijst->Count(); ++i)
      for (const std::string& k : Sleutels) {
        u_varfillees::GeefVeld(Lijst->Records(i), Tabel, k, w);
        tekens += w.size();
      }
    benchmark::DoNotOptimize(tekens);
  }
  // Cells per iteration, not over the whole run: 1,000 actions with 40 keys give 40,000.
  state.counters["cellen"] = static_cast<double>(Lijst->Count() * Sleutels.size());
}

void BM_SpecialeActiesAlleKolommen(benchmark::State& state) {
  Database db;
  Alles(state, u_varfil::LijstActi, "acti", kActiSleutels);
}
BENCHMARK(BM_SpecialeActiesAlleKolommen)->Unit(benchmark::kMillisecond);

void BM_LocomotievenAlleKolommen(benchmark::State& state) {
  Database db;
  Alles(state, u_varfil::LijstLoko, "loko", kLokoSleutels);
}
BENCHMARK(BM_LocomotievenAlleKolommen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, false); }

// The signal and action windows on a large database: the generated layout
// (500 blocks, 2,000 detector points) with a zord.dba of about 5,000 records:
// 1,000 special actions of every kind, 2,000 logical actions (one in four
// compares a count), 200 counters and 1,800 locomotives.
//
// - "Uitkomst logische acties" open over the 2,000 logical actions while 500
//   set-from-outside ones change in one cycle, each told to the window as the
//   engine tells it; and the list filled again after a filter change.
//   Aim: the 500 changes well under 50 ms, so a burst of changes costs the
//   control cycle no more than a few of its own rounds; a refill under 50 ms.
// - "Generatie seinstelsel" with all six systems ticked, each record written
//   at once into the large zord.dba. Aim: under 10 s, the time the progress
//   window is meant for.
// - The field texts of every export column of the special-actions window for
//   the 1,000 special actions. Aim: well under 100 ms for the table.
#include <benchmark/benchmark.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

#include "ToviCheckListbox.h"
#include "ansi.h"
#include "benchmain.h"
#include "berichten.h"
#include "grotedatabase.h"
#include "inifile.h"
#include "u_f_acti.h"
#include "u_f_loac.h"
#include "u_f_mdi.h"
#include "u_f_seaa.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varfillees.h"
#include "u_varia.h"
#include "veilig.h"
#include "u_logica.h"

namespace {

constexpr int kSpecialeActies = 1000;
constexpr int kLogischeActies = 2000;
constexpr int kTellers = 200;
constexpr int kExtraLokken = 1800 - grotebaan::kLokken;
constexpr int kWisselend = 500;

template <class R>
R* Nieuw(const std::unique_ptr<u_varfil::TLijst<R>>& Lijst, int32_t Id, const std::string& Naam) {
  auto r = std::make_unique<R>();
  r->id = Id;
  R* p = r.get();
  Lijst->Append(Naam, std::move(r));
  return p;
}

// The large database, opened as the program opens it; the records are
// written to zord.dba in one pass per table and read back.
class GroteActieDatabase {
 public:
  GroteActieDatabase() {
    map_ = grotebaan::OpenDatabase(basis_.path().toStdString(), false);
    u_varia::IniFile = std::make_unique<platform::TIniFile>(map_ + "zorv.dba");
    for (int i = 1; i <= kTellers; ++i) {
      auto* t = Nieuw(u_varfil::LijstTelf, i, "Teller " + std::to_string(i));
      t->omschrijving = "Teller " + std::to_string(i);
      t->waardebep = 7;
      t->maxwaarde = 1000;
      t->blokken = "1000,1001,1002";
      t->acloidplus = std::to_string(4 * i - 1);  // a set-from-outside action that changes
    }
    for (int i = 1; i <= kLogischeActies; ++i) {
      const std::string naam = "Logische actie " + std::to_string(i);
      auto* a = Nieuw(u_varfil::LijstAclo, i, naam);
      a->omschrijving = naam;
      a->groep = static_cast<int8_t>(i % 10);
      if (i % 4 == 0) {
        a->actie = i % 8 == 0 ? 59 : 39;
        a->telf = 1 + i % kTellers;
        a->telf2 = 1 + (i + 1) % kTellers;
        a->wanneer = ">=";
        a->blok = std::to_string(1000 + i % 500) + "," + std::to_string(1000 + (i + 7) % 500);
      }
    }
    for (int i = 1; i <= kSpecialeActies; ++i) {
      const std::string naam = "Speciale actie " + std::to_string(i);
      auto* a = Nieuw(u_varfil::LijstActi, i, naam);
      a->omschrijving = naam;
      a->aansturing = static_cast<int8_t>(i % 41);
      a->actiesoort = static_cast<uint8_t>(i % 7);
      a->bezetmelders = std::to_string(11 + i % 1000) + ",L" + std::to_string(1 + i % kLogischeActies);
      a->blokid = 1000 + i % 500;
      a->lokoid = 1 + i % grotebaan::kLokken;
      a->acloid = 1 + i % kLogischeActies;
      a->nietnaar = "1001,1002";
      a->vannaar = "1003|1004";
      a->lokfunc = " J N";
      a->stoplokos = "1,2";
    }
    for (int i = 1; i <= kExtraLokken; ++i) {
      const int id = grotebaan::kLokken + i;
      auto* l = Nieuw(u_varfil::LijstLoko, id, "Extra lok " + std::to_string(id));
      l->naam = "Extra lok " + std::to_string(id);
    }
    const bool geschreven = u_varfil::SchrijfAlleTelf() && u_varfil::SchrijfAlleAclo() && u_varfil::SchrijfAlleActi() &&
                            u_varfil::SchrijfAlleLoko();
    // The three aspects every new database has, as the generation expects them.
    const char* namen[] = {"rood", "groen", "geel"};
    const uint8_t betekenis[] = {0, 2, 1};
    for (int i = 0; i < 3; ++i) {
      u_varfil::TFileSeBe* r = u_varfil::LeesSebe("");
      r->oms = namen[i];
      r->betekenis = betekenis[i];
      u_varfil::SchrijfSebe(r, u_prcfil::GeefSeinStandNaam(r));
      u_varia::IniFile->WriteInteger("Seinen", namen[i], r->id);
    }
    zord_ = platform::LeesBestand(map_ + "zord.dba").value_or("");
    ini_ = platform::LeesBestand(map_ + "zorv.dba").value_or("");
    u_varfil::LeesAlleFiles();
    goed_ = geschreven && u_varfil::LijstAclo->Count() == kLogischeActies &&
            u_varfil::LijstActi->Count() == kSpecialeActies;
  }
  ~GroteActieDatabase() {
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
  }
  bool Goed() const { return goed_; }
  // The files as they were made, read again.
  void Herstel() {
    u_varia::IniFile.reset();
    platform::SchrijfBestandVeilig(map_ + "zord.dba", zord_);
    platform::SchrijfBestandVeilig(map_ + "zorv.dba", ini_);
    u_varia::IniFile = std::make_unique<platform::TIniFile>(map_ + "zorv.dba");
    u_varia::SeinExtra = 0;
    u_varfil::LeesAlleFiles();
  }
  int Regels() const {
    int n = 0;
    for (char c : zord_) n += c == '\n';
    return n;
  }

 private:
  platform::BerichtVanger vanger_;  // messages are caught, never shown
  QTemporaryDir basis_;
  std::string map_, zord_, ini_;
  bool goed_ = false;
};

class LoacMdi : public u_f_mdi::Tf_mdi {
 public:
  void VerwerkLogischeActie(u_varfil::TFileAclo* a, bool w) { LogischeActies().VerwerkLogischeActie(a, w); }
};

// The main window on the large database with "Uitkomst logische acties" open
// in its area.
struct OpenUitkomst {
  GroteActieDatabase db;
  LoacMdi mdi;
  u_f_loac::Tf_loac* venster = nullptr;
  OpenUitkomst() {
    if (!db.Goed()) return;
    mdi.MaakMdiArea();
    mdi.LogischeActies().KoppelLogischeTabellen();
    venster = new u_f_loac::Tf_loac(&mdi, mdi.MdiArea);
    venster->Toon();
  }
  ~OpenUitkomst() { delete venster; }
};

void BM_UitkomstLogischeActiesPerCyclus(benchmark::State& state) {
  OpenUitkomst o;
  if (!o.venster) {
    state.SkipWithError("database niet gemaakt");
    return;
  }
  // The set-from-outside actions that change: every other one of them.
  std::vector<u_varfil::TFileAclo*> wisselend;
  for (int i = 0; i < u_varfil::LijstAclo->Count() && static_cast<int>(wisselend.size()) < kWisselend; ++i) {
    u_varfil::TFileAclo* a = u_varfil::LijstAclo->Records(i);
    if (a->actie == 0 && a->id % 2 == 1) wisselend.push_back(a);
  }
  for (auto _ : state)
    for (u_varfil::TFileAclo* a : wisselend) o.mdi.VerwerkLogischeActie(a, !a->waarde);
  state.counters["regels"] = o.venster->chk_actieslogisch->count();
  state.counters["wijzigingen"] = static_cast<double>(wisselend.size());
}
BENCHMARK(BM_UitkomstLogischeActiesPerCyclus)->Unit(benchmark::kMillisecond);

void BM_UitkomstLogischeActiesFilter(benchmark::State& state) {
  OpenUitkomst o;
  if (!o.venster) {
    state.SkipWithError("database niet gemaakt");
    return;
  }
  // A text that every name contains: the whole list again, each time.
  const char* teksten[] = {"*actie", "*Actie"};
  int n = 0;
  for (auto _ : state) o.venster->Filter.edt_tekst->setText(teksten[n++ % 2]);
  state.counters["regels"] = o.venster->chk_actieslogisch->count();
}
BENCHMARK(BM_UitkomstLogischeActiesFilter)->Unit(benchmark::kMillisecond);

void BM_GeneratieAlleSeinstelsels(benchmark::State& state) {
  GroteActieDatabase db;
  if (!db.Goed()) {
    state.SkipWithError("database niet gemaakt");
    return;
  }
  int records = 0;
  for (auto _ : state) {
    state.PauseTiming();
    db.Herstel();
    state.ResumeTiming();
    u_f_seaa::Tf_seaa d(nullptr);
    for (QCheckBox* c : {d.chk_nederlands, d.chk_armsein, d.chk_duits, d.chk_frans, d.chk_belgisch, d.chk_zwitsers})
      c->setChecked(true);
    d.but_okeClick();
    records = d.GeschrevenRecords();
  }
  state.counters["records"] = records;
  state.counters["zord_regels"] = db.Regels();
}
BENCHMARK(BM_GeneratieAlleSeinstelsels)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_VeldTekstenSpecialeActies(benchmark::State& state) {
  GroteActieDatabase db;
  if (!db.Goed()) {
    state.SkipWithError("database niet gemaakt");
    return;
  }
  u_varfillees::Omgeving().TestLog = nullptr;
  u_varfillees::Omgeving().MaxLocFuncties = [] { return 28; };
  // The columns the window offers for its export.
  std::vector<std::string> kolommen;
  {
    u_f_acti::Tf_acti venster(nullptr, nullptr);
    const std::vector<std::string> d = platform::Splits(venster.VeldLijst, ',');
    for (size_t i = 0; i < d.size(); i += 2)
      if (!d[i].empty()) kolommen.push_back(d[i]);
  }
  std::string tekst;
  size_t tekens = 0;
  for (auto _ : state) {
    for (const std::string& k : kolommen) u_varfillees::GeefVeld(nullptr, "acti", k, tekst);
    for (int i = 0; i < u_varfil::LijstActi->Count(); ++i)
      for (const std::string& k : kolommen) {
        u_varfillees::GeefVeld(u_varfil::LijstActi->Records(i), "acti", k, tekst);
        tekens += tekst.size();
      }
    benchmark::DoNotOptimize(tekens);
  }
  state.counters["kolommen"] = static_cast<double>(kolommen.size());
  state.counters["cellen"] = static_cast<double>(kolommen.size()) * u_varfil::LijstActi->Count();
}
BENCHMARK(BM_VeldTekstenSpecialeActies)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }

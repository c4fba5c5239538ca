// Speed of the administration work on large databases:
// - the first opening of an older database (2,000 logical actions, 2,000
//   actions, 500 locos, 250 feedback modules, every conversion key false):
//   the tables read as the program reads them, then the conversion;
// - a back-up of a 20 MB database and its restore under another name;
// - moving two feedback modules through a 5,000-line layout file and a
//   500-block block file;
// - importing one loco out of a file of 500.
// Each iteration starts from the same files: what a run changed is put back
// with the timer stopped.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QTemporaryDir>
#include <filesystem>
#include <map>
#include <string>

#include "U_basis.h"
#include "benchmain.h"
#include "berichten.h"
#include "grotebaan.h"
#include "inifile.h"
#include "mappen.h"
#include "u_conversie.h"
#include "u_f_bare.h"
#include "u_f_hs88.h"
#include "u_f_inex.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "veilig.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own for the databases, the data folder and the program
// folder; the old paths come back at the end.
class TBeheerOmgeving {
 public:
  TBeheerOmgeving() {
    platform::ZetGebruikersDataMap(Pad() + "data/");
    platform::ZetProgrammaMap(Pad() + "programma/");
    U_basis::MaakMap(Pad() + "programma/");
    u_varia::BasisDir = Pad() + "databases";
    U_basis::MaakMap(u_varia::BasisDir);
    u_varia::DemoDatabase = false;
    u_varia::TestModus = false;
    u_varia::DigitaalSysteem = 0;
  }
  ~TBeheerOmgeving() {
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    platform::ZetGebruikersDataMap("");
    platform::ZetProgrammaMap("");
  }
  TBeheerOmgeving(const TBeheerOmgeving&) = delete;
  TBeheerOmgeving& operator=(const TBeheerOmgeving&) = delete;

  std::string Pad() const { return map_.path().toStdString() + "/"; }
  std::string DbMap(const std::string& naam) const { return u_varia::BasisDir + "/" + naam + "/"; }

  // Opens a database as the program does: its settings file, its tables.
  void Open(const std::string& naam) {
    u_varfil::SluitAlleFiles();
    u_varia::DatabaseNaam = naam;
    u_varia::IniFile = std::make_unique<platform::TIniFile>(platform::ZoekInMap(DbMap(naam), "zorv.ini"));
    u_varfil::LeesAlleFiles();
  }

  platform::BerichtVanger vanger;

 private:
  QTemporaryDir map_;
};

// Copies every file of one folder over those of another (made when missing).
void ZetTerug(const std::map<std::string, std::string>& Bestanden, const std::string& Map) {
  std::error_code ec;
  fs::remove_all(Map, ec);
  fs::create_directories(Map, ec);
  for (const auto& [naam, inhoud] : Bestanden) grotebaan::Schrijf(Map + naam, inhoud);
}

std::map<std::string, std::string> LeesMap(const std::string& Map) {
  std::map<std::string, std::string> uit;
  for (const auto& e : fs::directory_iterator(Map))
    if (e.is_regular_file())
      uit[e.path().filename().string()] = platform::LeesBestand(e.path().string()).value_or("");
  return uit;
}

// ---- an older database ----

constexpr int kOudeLokken = 500;
constexpr int kAclo = 2000;
constexpr int kActi = 2000;
constexpr int kOudeModules = 250;

// A database of the zord.dba era: the modules still numbered by position
// (module m held the old numbers 8(m-1)+1 .. 8m), actions and logical
// actions with the condition kinds of that time, locos with service counters.
std::map<std::string, std::string> OudeDatabase() {
  std::map<std::string, std::string> b;
  b["zorv.ini"] =
      "[Instellingen]\r\nsnel-bztm1=17\r\nsnel-bztm2=3\r\n[Seinen]\r\nstelsel=>0<>2<\r\n[Lenz]\r\ncheckhand=4\r\n"
      "[Conv]\r\nselnewbzt=0\r\naclo1=0\r\n";
  std::string zord;
  for (int m = 1; m <= kOudeModules; ++m)
    zord += "BZTM" + std::to_string(m) + "\t" + std::to_string(m) + "\t" + std::to_string(m) + "\tTRUE\t\tB\t\r\n";
  for (int t = 1; t <= 10; ++t) zord += "TYPE" + std::to_string(t) + "\tType " + std::to_string(t) + "\t\r\n";
  for (int i = 1; i <= kOudeLokken; ++i)
    zord += "LOKO" + std::to_string(i) + "\tLok " + std::to_string(i) + "\t\t\t" + std::to_string(i % 10 + 1) + "\t" +
            std::to_string(i) + "\t\t\t\t\t" + std::to_string(i % 300) + std::string(28, '\t') +
            std::to_string(i % 90) + "\t\r\n";
  for (int i = 1; i <= kActi; ++i) {
    const int oud = i % (8 * kOudeModules) + 1;
    zord += "ACTI" + std::to_string(i) + "\tActie " + std::to_string(i) + "\t\t\t\t" + std::to_string(oud) + "," +
            std::to_string(oud % 7 + 1) + ",L" + std::to_string(i % kAclo + 1) + "\t\t" + std::to_string(i % 36) +
            "\t\r\n";
  }
  for (int i = 1; i <= kAclo; ++i)
    zord += "ACLO" + std::to_string(i) + "\tLogisch " + std::to_string(i) + "\t\t\t" + std::to_string(i % 51) + "\t\r\n";
  for (int i = 1; i <= 3; ++i) zord += "DVHE" + std::to_string(i) + "\tRoute " + std::to_string(i) + "\t\t4\t\r\n";
  b["zord.dba"] = zord;
  b["Baan.dba"] =
      "BAAN\t1\t\r\n"
      "WSTR\t101\t102\t7\t0\t0\t0\t0\t0\t0\t1\t0\t|\t0\tFALSE\t17|18*\t-1\t\t\t19\t0\t\t\r\n"
      "BZWL\t24\t3\t0\t0\t0\t\r\n";
  b["Blok.dba"] =
      "BLOK\t0\tTRUE\tTRUE\t101\t0\tTRUE\t\t\t80\t\t1\t2\t0\t\t\t\t\t0\t17,9\t\t\t\t\t\t\tFALSE\t\t\t\t\t\t\t\t\t\t"
      "Station\t-1\t\r\n"
      "BLOK\t0\tFALSE\tFALSE\t102\t0\tFALSE\t\t\t120\t\t2\t0\t24\t\t\t\t0\t0\t24*,25\t\t\t\t\t\t\tTRUE\t\t\t\t\t\t\t\t\t"
      "\tVrije baan\t-1\t\r\n"
      "BLVN\t20\t102\t101\t0\t0\t254\t0\t\tAA@124\t3\t1\t\r\n"
      "BLVN\t0\t101\t102\t0\t0\t0\t0\t\tAA@121\t0\t1\t\r\n";
  b["zorvg.ini"] = "[Statistiek]\r\nritten=12\r\n";
  return b;
}

void BM_EersteOpeningOudeDatabase(benchmark::State& state) {
  TBeheerOmgeving omgeving;
  const auto bestanden = OudeDatabase();
  const std::string map = omgeving.DbMap("oud");
  u_conversie::TOmgeving o;  // no main window: its services are left out
  bool gelukt = true;
  for (auto _ : state) {
    state.PauseTiming();
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    ZetTerug(bestanden, map);
    state.ResumeTiming();
    omgeving.Open("oud");
    u_varia::MarklinS88Aant = 0;
    u_varia::LenzCheckHand = u_varia::IniFile->ReadInteger("Lenz", "checkhand", 0);
    u_varia::ConversieStatus = "0";
    gelukt = u_conversie::ConverteerOudeGegevens(o) && gelukt;
  }
  if (!gelukt) state.SkipWithError("de conversie is mislukt");
  state.counters["aclo"] = u_varfil::LijstAclo ? u_varfil::LijstAclo->Count() : 0;
  state.counters["acti"] = u_varfil::LijstActi ? u_varfil::LijstActi->Count() : 0;
  state.counters["lokos"] = u_varfil::LijstLoko ? u_varfil::LijstLoko->Count() : 0;
  state.counters["meldingen"] = static_cast<double>(omgeving.vanger.berichten.size());
  // What the operator was told, shortened (the same every iteration).
  std::string tekst = omgeving.vanger.Teksten();
  for (char& c : tekst)
    if (c == '\n' || c == '\r') c = ' ';
  state.SetLabel(tekst.substr(0, 160));
  u_varia::ConversieStatus = "0";
}
BENCHMARK(BM_EersteOpeningOudeDatabase)->Unit(benchmark::kMillisecond);

// ---- back-up and restore ----

// About 20 MB of tables: 200,000 loco-like lines in zord.dba, the rest of a
// database beside it.
std::map<std::string, std::string> GroteDatabase() {
  std::map<std::string, std::string> b;
  b["zorv.ini"] = "[Instellingen]\r\n[Conv]\r\nwstr=3\r\n";
  std::string zord;
  zord.reserve(21'000'000);
  for (int i = 1; i <= 200'000; ++i)
    zord += "LOKO" + std::to_string(i) + "\tLocomotief nummer " + std::to_string(i) +
            "\t\t\t1\t" + std::to_string(i % 9999) + "\t\t\tTRUE\t" + std::to_string(i % 50) +
            "\t0,10,20,30,40,50,60,70,80,90,100,110,120\t\tFALSE\t\r\n";
  b["zord.dba"] = std::move(zord);
  b["Blok.dba"] = "BLOK\t0\t\t\t1000\t\r\n";
  b["Baan.dba"] = "BAAN\t1\t\r\n";
  return b;
}

struct TGroteBackup {
  TBeheerOmgeving omgeving;
  std::string bron, backup;
  size_t bytes = 0;
  TGroteBackup() {
    const auto b = GroteDatabase();
    for (const auto& [naam, inhoud] : b) bytes += inhoud.size();
    bron = omgeving.DbMap("groot");
    ZetTerug(b, bron);
    U_basis::MaakMap(omgeving.Pad() + "reserve/");
    backup = omgeving.Pad() + "reserve/groot.bck";
  }
};

void BM_Backup20MB(benchmark::State& state) {
  TGroteBackup g;
  bool gelukt = true;
  for (auto _ : state) {
    u_f_bare::TBackupOpties opties;
    opties.Tijd = QDateTime(QDate(2026, 1, 1), QTime(12, 0));
    gelukt = u_f_bare::SchrijfBackup(g.bron, g.backup, opties) && gelukt;
  }
  if (!gelukt) state.SkipWithError("de back-up is mislukt");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g.bytes));
  state.counters["zip_MB"] = static_cast<double>(fs::file_size(g.omgeving.Pad() + "reserve/groot.zip")) / 1e6;
}
BENCHMARK(BM_Backup20MB)->Unit(benchmark::kMillisecond);

// Examining the archive (unpacking it in a private folder) and restoring it
// as a new database.
void BM_Restore20MBAlsNieuweDatabase(benchmark::State& state) {
  TGroteBackup g;
  u_f_bare::TBackupOpties opties;
  if (!u_f_bare::SchrijfBackup(g.bron, g.backup, opties)) {
    state.SkipWithError("geen back-up");
    return;
  }
  const std::string zip = g.omgeving.Pad() + "reserve/groot.zip";
  bool gelukt = true;
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code ec;
    fs::remove_all(g.omgeving.DbMap("kopie"), ec);
    state.ResumeTiming();
    u_f_bare::TBackupInfo info = u_f_bare::OnderzoekBackup(zip);
    u_f_bare::THerstelOpties herstel;
    gelukt = info.Fout.empty() && u_f_bare::HerstelContainer(info.Container, "kopie", herstel) && gelukt;
    if (!info.UitgepaktMap.empty()) fs::remove_all(info.UitgepaktMap, ec);
  }
  if (!gelukt) state.SkipWithError("het terugzetten is mislukt");
  const auto terug = platform::LeesBestand(g.omgeving.DbMap("kopie") + "zord.dba");
  if (!terug || terug->size() + 1000 < g.bytes) state.SkipWithError("de teruggezette database is niet volledig");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g.bytes));
}
BENCHMARK(BM_Restore20MBAlsNieuweDatabase)->Unit(benchmark::kMillisecond);

// ---- renumbering ----

// 3,000 track elements and 2,000 detector displays in Baan.dba; the block
// file of the large generated layout.
void MaakBaanBestand(const std::string& Map) {
  u_varfilbaan::SchrijfBaanGeheel(
      [] {
        for (int i = 1; i <= 3000; ++i) {
          u_varfilbaan::TFileWiss w;
          w.WisselID = i;
          w.Nummer = static_cast<uint16_t>(i);
          w.TypeString = "13";
          w.Plaatsing = "0," + std::to_string(10 * (i % 200)) + "," + std::to_string(10 * (i / 200)) + ",13";
          u_varfilbaan::SchrijfWiss(w);
        }
        for (int i = 0; i < 2000; ++i) {
          u_varfilbaan::TFileBzwl z;
          z.BezetNr = (i % 250 + 1) * 100 + i % 16 + 1;
          z.WisselID = static_cast<uint16_t>(i + 1);
          u_varfilbaan::SchrijfBzwl(z);
        }
      },
      Map);
}

void BM_HernummerBaan5000Regels(benchmark::State& state) {
  TBeheerOmgeving omgeving;
  const std::string map = omgeving.DbMap("groot");
  U_basis::MaakMap(map);
  grotebaan::MaakDatabase(map);
  grotebaan::Schrijf(map + "zorv.ini", "[Instellingen]\r\n[Conv]\r\nwstr=3\r\n");
  omgeving.Open("groot");
  MaakBaanBestand(map);
  const auto bestanden = LeesMap(map);
  size_t regels = 0;
  for (char c : bestanden.at("Baan.dba")) regels += c == '\n';
  // Modules 3 and 4 move to 7 and 8.
  u_f_hs88::THernummering h;
  h.BronModules = {3, 4};
  h.DoelStart = 7;
  h.Verschuiving = 400;
  u_f_hs88::THernummerOmgeving o;
  o.SchrijfRemgegevens = [] { return true; };
  std::string fout;
  for (auto _ : state) {
    state.PauseTiming();
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    ZetTerug(bestanden, map);
    omgeving.Open("groot");
    state.ResumeTiming();
    const std::string f = u_f_hs88::Hernummer(h, o);
    if (!f.empty()) fout = f;
  }
  if (!fout.empty()) state.SkipWithError(fout.c_str());
  state.counters["baanregels"] = static_cast<double>(regels);
}
BENCHMARK(BM_HernummerBaan5000Regels)->Unit(benchmark::kMillisecond);

// ---- import ----

void BM_Importeer1Van500(benchmark::State& state) {
  TBeheerOmgeving omgeving;
  // The source: the older database's locos and types in a database of its own.
  const std::string bron = omgeving.DbMap("bron");
  U_basis::MaakMap(bron);
  std::string zord;
  for (int t = 1; t <= 10; ++t) zord += "TYPE" + std::to_string(t) + "\tType " + std::to_string(t) + "\t\r\n";
  for (int i = 1; i <= 500; ++i)
    zord += "LOKO" + std::to_string(i) + "\tLok " + std::to_string(i) + "\t\t\t" + std::to_string(i % 10 + 1) + "\t" +
            std::to_string(i) + "\t\t\tTRUE\t" + std::to_string(i % 50) + "\t\r\n";
  grotebaan::Schrijf(bron + "zord.dba", zord);
  // The target: the large generated layout with its 100 locos.
  const std::string doel = omgeving.DbMap("groot");
  U_basis::MaakMap(doel);
  grotebaan::MaakDatabase(doel);
  grotebaan::Schrijf(doel + "zorv.ini", "[Instellingen]\r\n");
  omgeving.Open("groot");
  const int voor = u_varfil::LijstLoko->Count();
  const int typesVoor = u_varfil::LijstType ? u_varfil::LijstType->Count() : 0;
  int toegevoegd = 0;
  for (auto _ : state) {
    u_f_inex::TImportBestand b;
    const std::string fout = u_f_inex::ControleerImportBestand(bron + "zord.dba", b);
    if (!fout.empty()) {
      state.SkipWithError(fout.c_str());
      break;
    }
    u_f_inex::TImportKeuze k;
    k.Gekozen = {250};
    toegevoegd += u_f_inex::Importeer(bron + "zord.dba", b, k);
    state.PauseTiming();
    // The imported loco and its type leave again.
    while (u_varfil::LijstLoko->Count() > voor)
      u_varfil::VerwijderLoko(u_varfil::LijstLoko->Records(u_varfil::LijstLoko->Count() - 1));
    while (u_varfil::LijstType && u_varfil::LijstType->Count() > typesVoor)
      u_varfil::VerwijderType(u_varfil::LijstType->Records(u_varfil::LijstType->Count() - 1));
    state.ResumeTiming();
  }
  if (toegevoegd != static_cast<int>(state.iterations())) state.SkipWithError("niet elke keer een loco ingevoerd");
}
BENCHMARK(BM_Importeer1Van500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchhulp::DraaiBenchmarks(argc, argv, true); }

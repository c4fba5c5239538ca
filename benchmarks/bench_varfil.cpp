// Loading a main database file of 20,000 records, and saving one record of it
// (which rewrites the whole file through the safe swap).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <string>
#include <string_view>

#include "u_varfil.h"
#include "u_varfil_tabel.h"
#include "u_varia.h"
#include "veilig.h"

namespace {

// 20,000 lines over the tables: locomotives, train types, blocks, block
// types, feedback modules, rules, in a mixed order as a long-used file has.
std::string MaakBestand(int aantal) {
  std::string s;
  for (int i = 1; i <= aantal; ++i) {
    int id = i / 6 + 1;
    switch (i % 6) {
      case 0:
        // The name counts down while the id counts up, so names do not follow the file order.
        // Further on, the literals are split after \x1b because a hex escape takes in every hex
        // digit behind it: "\x1b1" would be one escape, not ESC and a 1.
        s += "LOKO" + std::to_string(id) + "\tLocomotief " + std::to_string(aantal - i) +
             "\tL\tloc.jpg\t3\t" + std::to_string(i % 9999) +
             "\tTRUE\tFALSE\tTRUE\t0\t123456\t250\tTRUE\t\t140\t120\tTRUE\tTRUE\tTRUE\t1\t3\t5\t7\t3\t5\t7\t10\t5\t-1\t-1\t"
             "A\x1b" "1\x1b" "0\x1b\x1b" "1\x1bLicht\x1b-1\x1b" "0\t10|20|30|40|50|60|70|80|90|100|0|0|0|0|0|0|0|0|0|0|"
             "0|0|0|0|0|0|0|0|0|0|0|\t1850\t\tFALSE\tFALSE\t-1\tFALSE\t3600\t28\t0\tFALSE\t0\t0\t0\t100\t200\tcv\t0\t"
             "0\tFALSE\t\r\n";
        break;
      case 1:
        s += "BLAV" + std::to_string(id) + "\t" + std::to_string(id) + "\tBlok " + std::to_string(id) +
             "\t120\t0\t0\t999\tFALSE\tFALSE\tFALSE\tFALSE\tFALSE\tFALSE\tFALSE\tTRUE\tTRUE\tTRUE\tFALSE\tFALSE\tFALSE\t-1\t2"
             "\tFALSE\tFALSE\tFALSE\t\tFALSE\t\t1\tFALSE\t0\t0\tFALSE\tFALSE\t-1\t-1\t-1\t-1\t999\t999\t999\t999\tTRUE"
             "\t-1\t-1\t-1\t-1\tTRUE\tFALSE\tTRUE\tFALSE\tFALSE\t\r\n";
        break;
      case 2:
        s += "TYPE" + std::to_string(id) + "\tTreintype " + std::to_string(i) +
             "\t20\t15\t80\t50\t20\t10\t2\t1,2,3\t0\tTRUE\tFALSE\t0\t255\tFALSE\tFALSE\t\t\r\n";
        break;
      case 3:
        s += "BZTM" + std::to_string(id) + "\t" + std::to_string(id % 1000) +
             "\t1\tTRUE\tFALSE\tB\tFALSE\t0\t0\t0\t0\t0\tFALSE\tP\t\r\n";
        break;
      case 4:
        s += "BTYP" + std::to_string(id) + "\tBloktype " + std::to_string(i) +
             "\tFALSE\tTRUE\tTRUE\tFALSE\t0\t2\t0\t0\t-1\t-1\t-1\t-1\t999\t999\t999\t999\tFALSE\t-1\t-1\t-1\t\r\n";
        break;
      default:
        s += "BLAR" + std::to_string(id) + "\t1\t1,2\t" + std::to_string(id) + "\t" + std::to_string(id) +
             "\tRegel\t\t5,1|18|50|19|@20\t\r\n";
        break;
    }
  }
  return s;
}

// Points the global settings at a fresh temporary folder and writes the file there, but loads
// nothing. The folder goes when the object is destroyed, so a benchmark declares it first and
// closes the files before its own end.
struct Database {
  QTemporaryDir map;
  Database() {
    u_varia::BasisDir = map.path().toStdString();
    u_varia::DatabaseNaam = "bench";
    u_varia::DemoDatabase = false;
    std::string db = u_varia::BasisDir + "/bench/";
    QDir().mkpath(QString::fromStdString(db));
    platform::SchrijfBestandVeilig(db + "zord.dba", MaakBestand(20000));
  }
};

void BM_LeesAlleFiles(benchmark::State& state) {
  Database db;
  for (auto _ : state) {
    // Nothing is closed between iterations, so from the second one on the load starts with the
    // lists of the previous one still present.
    u_varfil::LeesAlleFiles();
    benchmark::DoNotOptimize(u_varfil::LijstLoko->Count());
  }
  u_varfil::SluitAlleFiles();
}
BENCHMARK(BM_LeesAlleFiles)->Unit(benchmark::kMillisecond);

// The floor under loading: the same file read whole and cut into lines and
// TAB fields, nothing converted or stored.
void BM_LeesEnKnipAlleen(benchmark::State& state) {
  Database db;
  const std::string pad = u_varia::BasisDir + "/bench/zord.dba";
  for (auto _ : state) {
    std::string inhoud;
    u_varfil::LeesHeelBestand(pad, inhoud);
    size_t velden = 0, pos = 0;
    while (pos < inhoud.size()) {
      size_t eind = inhoud.find('\n', pos);
      // A last line without a line end runs to the end of the text; after a final line end pos
      // equals the size and the loop stops without an empty line.
      if (eind == std::string::npos) eind = inhoud.size();
      std::string_view regel(inhoud.data() + pos, eind - pos);
      // Counts one field at the start and one more per TAB, so "BLAR1", TAB, "1" gives 2. The
      // search begins at position 1, which skips no TAB because each line opens with its table
      // code.
      for (size_t v = 0; v != std::string_view::npos; v = regel.find('\t', v + 1)) ++velden;
      pos = eind + 1;
    }
    benchmark::DoNotOptimize(velden);
  }
}
BENCHMARK(BM_LeesEnKnipAlleen)->Unit(benchmark::kMillisecond);

void BM_SchrijfLoko(benchmark::State& state) {
  Database db;
  u_varfil::LeesAlleFiles();
  // The pointer is kept over all iterations, so the lists must not be read again inside the loop.
  u_varfil::TFileLoko* l = u_varfil::LijstLoko->Records(u_varfil::LijstLoko->Count() / 2);
  int n = 0;
  for (auto _ : state) {
    // The name alternates between two texts of equal length, so each save has a changed record
    // while the file keeps its size.
    l->naam = "Locomotief " + std::to_string(++n % 2);
    benchmark::DoNotOptimize(u_varfil::SchrijfLoko(l));
  }
  u_varfil::SluitAlleFiles();
}
BENCHMARK(BM_SchrijfLoko)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The running statistics: the counters of the running second, the record of
// every second and the statistics of the day. The control run's
// once-per-second step asks for the record.
#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <climits>
#include <cmath>

#include "U_basis.h"
#include "systeembronnen.h"
#include "u_besturingsloop.h"
#include "u_f_mdi.h"
#include "u_varia.h"
#include "u_f_mdi_hulp.h"

namespace u_f_mdi {

namespace {

// Day totals from here on cannot be stored.
constexpr double kMaxDagAfstand = 214748364.7;
constexpr double kAfstandOnbekend = 2147483647.0;

// Adds Erbij; 0 again instead of passing MaxInt.
void TelBij(int32_t& Teller, int64_t Erbij) {
  const int64_t som = static_cast<int64_t>(Teller) + Erbij;
  Teller = som > INT32_MAX || som < 0 ? 0 : static_cast<int32_t>(som);
}

using hulp::NaarInt32;

}  // namespace

void Tf_mdi::StartCyclusTijd(int64_t Start) {
  besturingsloop_->StartCyclusTijd(Start);
  StatRijdendSom = 0;
  StatCycli = 0;
  StatBezetmeldingen = 0;
  StatLocOpdrachten = 0;
  StatWisselOpdrachten = 0;
  StatMoment = Start;
}

// ---- Counting ----

void Tf_mdi::TelMelding(bool) {
  TelBij(AantalBezetmeldingen, 1);
  // A quiet layout does not fill the statistics with its detector noise.
  if (u_varia::StatNietNul && mr_nietrijden->isChecked() && AantalRijdend == 0) return;
  TelBij(StatBezetmeldingen, 1);
}

void Tf_mdi::TelWisselOpdracht() {
  TelBij(AantalWisselOpdrachten, 1);
  TelBij(StatWisselOpdrachten, 1);
}

void Tf_mdi::TelLocOpdracht() {
  TelBij(AantalLocOpdrachten, 1);
  TelBij(StatLocOpdrachten, 1);
}

void Tf_mdi::TelRijdend(int Aantal) {
  AantalRijdend = Aantal;
  TelBij(StatRijdendSom, Aantal);
  TelBij(StatCycli, 1);
}

// ---- The statistics of the second ----

int Tf_mdi::SchermBreedte() const {
  const QScreen* scherm = QGuiApplication::primaryScreen();
  return scherm ? scherm->geometry().width() : 1024;
}

void Tf_mdi::BijwerkenStatistiek() {
  if (!u_varia::Statistiek) return;
  const int64_t nu = u_varia::TickNu;
  const bool stil = StatRijdendSom == 0 && StatBezetmeldingen == 0 && StatLocOpdrachten == 0 &&
                    StatWisselOpdrachten == 0;
  if (stil && u_varia::StatNietNul && !StatistiekVensterVraagt() && !NieuweDag) {
    StatMoment = nu;
    return;
  }
  NieuweDag = false;
  const size_t breedte = static_cast<size_t>(std::max(1, SchermBreedte())) * 2;
  KortStatistiekIn(breedte);
  if (StatSeconden.size() < breedte - 1)
    StatSeconden.insert(StatSeconden.begin(), breedte - 1 - StatSeconden.size(), TStatSeconde{});

  const bool metRecord = !(u_varia::StatNietNood && ma_noodstop->isChecked());
  TStatSeconde record;
  if (metRecord) {
    record.RijdendSom = StatRijdendSom;
    record.Cycli = StatCycli;
    record.Bezetmeldingen = StatBezetmeldingen;
    record.LocOpdrachten = StatLocOpdrachten;
    record.WisselOpdrachten = StatWisselOpdrachten;
  }
  StatRijdendSom = 0;
  StatCycli = 0;
  StatBezetmeldingen = 0;
  StatLocOpdrachten = 0;
  StatWisselOpdrachten = 0;

  record.Snelheid = 0.0;
  if (AfstandStart != kAfstandOnbekend && nu - AfstandMoment >= 1) {
    record.Snelheid = (DagAfstand - AfstandStart) * 3600000.0 / static_cast<double>(nu - AfstandMoment);
    AfstandStart = DagAfstand;
  }
  AfstandMoment = nu;

  if (metRecord) {
    if (StatMoment > 0) DagTijd += nu - StatMoment;
    record.CycliPerSeconde = NaarInt32(besturingsloop_->CycliVorigeSeconde);
    record.Geheugen = platform::GeheugenInGebruik();
    record.Processor = besturingsloop_->CpuGebruik;
    StatSeconden.push_back(record);
    StatistiekVensterGemiddelde(DagTijd < 1 ? -1.0 : DagAfstand * 3600000.0 / static_cast<double>(DagTijd));
    VerwerkDagStatistiek();
  }
  StatMoment = nu;
}

// ---- The statistics day ----

void Tf_mdi::NieuweStatistiekDag() {
  // The run's totals are kept under the day it started on.
  DagSleutel = U_basis::GeefDatumTekst();
  if (u_varia::IniFile && u_varia::IniFile->ReadBool("save", "nieuwedag", false)) {
    NieuweDagTot = u_varia::TickNu + 1000;
    NieuweDag = true;
    DagTijd = 0;
    besturingsloop_->CycliAutomatisch = 0;
    besturingsloop_->TijdAutomatisch = 0;
    u_varia::IniFile->WriteBool("save", "nieuwedag", false);
  } else {
    NieuweDagTot = 0;
  }
}

void Tf_mdi::DagStatistiek() {
  // Without a date key there is no day to keep the totals under.
  if (!StatistiekIni || DagSleutel.empty()) return;
  const bool iets = DagAfstand != 0.0 || DagTijd != 0;
  if (iets && DagAfstand < kMaxDagAfstand && DagAfstand > -kMaxDagAfstand && DagTijd < INT_MAX && DagTijd > INT_MIN) {
    StatistiekIni->WriteInteger("datum", DagSleutel, static_cast<int>(std::nearbyint(DagAfstand * 10.0)));
    StatistiekIni->WriteInteger("datumtijd", DagSleutel, static_cast<int>(DagTijd));
    StatistiekIni->WriteInteger("datumcycli", DagSleutel, NaarInt32(GeefCycliPerSeconde()));
  } else {
    StatistiekIni->DeleteKey("datum", DagSleutel);
    StatistiekIni->DeleteKey("datumtijd", DagSleutel);
    StatistiekIni->DeleteKey("datumcycli", DagSleutel);
  }
}

}  // namespace u_f_mdi

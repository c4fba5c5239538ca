// The running statistics: the counters of the running second, the record of
// every second and the statistics of the day. The control run's
// once-per-second step asks for the record.
#include "u_loopstatistiek.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>

#include "U_basis.h"
#include "systeembronnen.h"
#include "u_f_mdi_hulp.h"
#include "u_varia.h"

namespace u_loopstatistiek {

namespace {

// Day totals from here on cannot be stored.
constexpr double kMaxDagAfstand = 214748364.7;

using u_f_mdi::hulp::NaarInt32;

}  // namespace

// The sum is made in 64 bits, so the addition cannot overflow before the test. 2147483647 plus 1
// gives 0, and so does a negative sum; the excess is dropped, not carried over.
void TLoopstatistiek::TelBij(int32_t& Teller, int64_t Erbij) {
  const int64_t som = static_cast<int64_t>(Teller) + Erbij;
  Teller = som > INT32_MAX || som < 0 ? 0 : static_cast<int32_t>(som);
}

// The totals since the last reset stay as they are. Start becomes the moment from which the first
// per-second step measures the day's running time.
void TLoopstatistiek::StartCyclusTijd(int64_t Start) {
  StatRijdendSom = 0;
  StatCycli = 0;
  StatBezetmeldingen = 0;
  StatLocOpdrachten = 0;
  StatWisselOpdrachten = 0;
  StatMoment = Start;
}

// ---- Counting ----

void TLoopstatistiek::TelMelding(bool) {
  // Counted before the filter below, so this total also holds the reports that the second's
  // counter leaves out.
  TelBij(AantalBezetmeldingen, 1);
  // A quiet layout does not fill the statistics with its detector noise.
  if (u_varia::StatNietNul && omgeving_->IsNietRijden() && AantalRijdend == 0) return;
  TelBij(StatBezetmeldingen, 1);
}

void TLoopstatistiek::TelWisselOpdracht() {
  TelBij(AantalWisselOpdrachten, 1);
  TelBij(StatWisselOpdrachten, 1);
}

void TLoopstatistiek::TelLocOpdracht() {
  TelBij(AantalLocOpdrachten, 1);
  TelBij(StatLocOpdrachten, 1);
}

void TLoopstatistiek::TelRijdend(int Aantal) {
  AantalRijdend = Aantal;
  // Sum and cycle count grow together so that an average can be taken: cycles with 3, 3 and 4
  // trains give 10 over 3.
  TelBij(StatRijdendSom, Aantal);
  TelBij(StatCycli, 1);
}

void TLoopstatistiek::SchoonTellers() {
  AantalLocOpdrachten = 0;
  AantalWisselOpdrachten = 0;
  AantalBezetmeldingen = 0;
  StatLocOpdrachten = 0;
  StatWisselOpdrachten = 0;
  StatBezetmeldingen = 0;
}

// ---- The statistics of the second ----

void TLoopstatistiek::KortStatistiekIn(size_t Aantal) {
  // Without this test a shorter list would put the end of the erased range before its beginning.
  if (StatSeconden.size() > Aantal)
    StatSeconden.erase(StatSeconden.begin(), StatSeconden.end() - static_cast<std::ptrdiff_t>(Aantal));
}

void TLoopstatistiek::BijwerkenStatistiek() {
  if (!u_varia::Statistiek) return;
  const int64_t nu = u_varia::TickNu;
  // StatCycli is left out of the test, because it also counts cycles in which no train runs.
  const bool stil = StatRijdendSom == 0 && StatBezetmeldingen == 0 && StatLocOpdrachten == 0 &&
                    StatWisselOpdrachten == 0;
  if (stil && u_varia::StatNietNul && !omgeving_->StatistiekVensterVraagt() && !NieuweDag) {
    // Moving the moment along keeps the skipped quiet time out of DagTijd.
    StatMoment = nu;
    return;
  }
  NieuweDag = false;
  // At least 2, so breedte - 1 cannot wrap below zero. A screen of 1920 pixels gives 3840: a
  // shorter list is filled at the front to 3839, and the new record becomes the last.
  const size_t breedte = static_cast<size_t>(std::max(1, omgeving_->SchermBreedte())) * 2;
  KortStatistiekIn(breedte);
  if (StatSeconden.size() < breedte - 1)
    StatSeconden.insert(StatSeconden.begin(), breedte - 1 - StatSeconden.size(), TStatSeconde{});

  const bool metRecord = !(u_varia::StatNietNood && omgeving_->IsNoodstopAan());
  TStatSeconde record;
  if (metRecord) {
    record.RijdendSom = StatRijdendSom;
    record.Cycli = StatCycli;
    record.Bezetmeldingen = StatBezetmeldingen;
    record.LocOpdrachten = StatLocOpdrachten;
    record.WisselOpdrachten = StatWisselOpdrachten;
  }
  // Cleared even when no record is kept, so counts made during an emergency stop do not turn up in
  // a later second.
  StatRijdendSom = 0;
  StatCycli = 0;
  StatBezetmeldingen = 0;
  StatLocOpdrachten = 0;
  StatWisselOpdrachten = 0;

  record.Snelheid = 0.0;
  // The tick test prevents a division by zero. With 0.02 km in 1000 ms the speed is 0.02 * 3600000
  // / 1000 = 72 km/h.
  if (AfstandStart != AfstandOnbekend && nu - AfstandMoment >= 1) {
    record.Snelheid = (DagAfstand - AfstandStart) * 3600000.0 / static_cast<double>(nu - AfstandMoment);
    AfstandStart = DagAfstand;
  }
  AfstandMoment = nu;

  if (metRecord) {
    // A StatMoment of 0 means no start is known; subtracting it would add the whole tick count to
    // the day.
    if (StatMoment > 0) DagTijd += nu - StatMoment;
    record.CycliPerSeconde = NaarInt32(omgeving_->CycliVorigeSeconde());
    record.Geheugen = platform::GeheugenInGebruik();
    record.Processor = omgeving_->CpuGebruik();
    StatSeconden.push_back(record);
    omgeving_->StatistiekVensterGemiddelde(DagTijd < 1 ? -1.0 : DagAfstand * 3600000.0 / static_cast<double>(DagTijd));
    omgeving_->VerwerkDagStatistiek();
  }
  StatMoment = nu;
}

// ---- The statistics day ----

void TLoopstatistiek::NieuweStatistiekDag() {
  // The run's totals are kept under the day it started on.
  DagSleutel = U_basis::GeefDatumTekst();
  if (u_varia::IniFile && u_varia::IniFile->ReadBool("save", "nieuwedag", false)) {
    NieuweDagTot = u_varia::TickNu + 1000;
    // Makes the first per-second step pass the quiet test, even when nothing has been counted.
    NieuweDag = true;
    DagTijd = 0;
    omgeving_->WisAutomatischeTotalen();
    // The request works once: the next run finds false and does not clear the day's time again.
    u_varia::IniFile->WriteBool("save", "nieuwedag", false);
  } else {
    NieuweDagTot = 0;
  }
}

void TLoopstatistiek::DagStatistiek() {
  // Without a date key there is no day to keep the totals under.
  if (!StatistiekIni || DagSleutel.empty()) return;
  const bool iets = DagAfstand != 0.0 || DagTijd != 0;
  // The distance is stored in tenths of a kilometre, so 12.34 km becomes 123; the limit keeps that
  // product within an int.
  if (iets && DagAfstand < kMaxDagAfstand && DagAfstand > -kMaxDagAfstand && DagTijd < INT_MAX && DagTijd > INT_MIN) {
    StatistiekIni->WriteInteger("datum", DagSleutel, static_cast<int>(std::nearbyint(DagAfstand * 10.0)));
    StatistiekIni->WriteInteger("datumtijd", DagSleutel, static_cast<int>(DagTijd));
    StatistiekIni->WriteInteger("datumcycli", DagSleutel, NaarInt32(omgeving_->GeefCycliPerSeconde()));
  } else {
    // With nothing driven or a total out of range, older values under this date are removed too.
    StatistiekIni->DeleteKey("datum", DagSleutel);
    StatistiekIni->DeleteKey("datumtijd", DagSleutel);
    StatistiekIni->DeleteKey("datumcycli", DagSleutel);
  }
}

}  // namespace u_loopstatistiek

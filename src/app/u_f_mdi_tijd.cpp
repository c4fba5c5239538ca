// Cycle timing, rate tuning and running statistics: the once-per-second step, the tuning that holds the cycle rate within its
// range, the heavy-work throttle, the 30-second log and the statistics of the
// second and of the day.
#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <climits>
#include <cmath>

#include "U_basis.h"
#include "systeembronnen.h"
#include "u_f_mdi.h"
#include "u_varia.h"
#include "u_f_mdi_hulp.h"

namespace u_f_mdi {

namespace {

// The summed cycle counters start again at 0 from here.
constexpr int64_t kMaxCycli = 2146483647;
// Day totals from here on cannot be stored.
constexpr double kMaxDagAfstand = 214748364.7;
constexpr double kAfstandOnbekend = 2147483647.0;

using hulp::DS;

void TelOp(int64_t& Totaal, int64_t Erbij) {
  if (Totaal >= kMaxCycli)
    Totaal = 0;
  else
    Totaal += Erbij;
}

// Adds Erbij; 0 again instead of passing MaxInt.
void TelBij(int32_t& Teller, int64_t Erbij) {
  const int64_t som = static_cast<int64_t>(Teller) + Erbij;
  Teller = som > INT32_MAX || som < 0 ? 0 : static_cast<int32_t>(som);
}

using hulp::NaarInt32;

}  // namespace

void Tf_mdi::StartCyclusTijd(int64_t Start) {
  CyclusNummer = 0;
  CycliDezeSeconde = 0;
  CycliVorigeSeconde = 0;
  TotaalCycli = 0;
  VolgendeSeconde = 0;
  VolgendeCycliLog = 0;
  CyclusCorrectie = 0;
  CorrectieOmhoog = 0;
  CorrectieOmlaag = 0;
  SlaapCorrectie = 0;
  SlaapTeller = 0;
  SlaapAftelling = 0;
  VolgendeZwareVerwerking = 0;
  CpuGebruik = 0;
  StatRijdendSom = 0;
  StatCycli = 0;
  StatBezetmeldingen = 0;
  StatLocOpdrachten = 0;
  StatWisselOpdrachten = 0;
  u_varia::ZwareVerwerking = true;
  StartMoment = Start;
  StatMoment = Start;
}

// ---- Steps at the start of every cycle ----

void Tf_mdi::CyclusTijdStappen() {
  // The clock and every deadline read from it are 64 bits wide, so a run of
  // more than 23 days (2^31 ms) goes on driving: no forced stop is needed.
  const int64_t nu = u_varia::TickNu;

  if (nu >= VolgendeSeconde) {
    TelOp(TotaalCycli, CycliDezeSeconde);
    if (mr_automatisch->isChecked() || mr_opstelblokken->isChecked()) {
      TelOp(CycliAutomatisch, CycliDezeSeconde);
      // The time since the previous step, so that a late second counts in
      // full; the first step of a run counts from the run's start.
      TijdAutomatisch += nu - std::max(VolgendeSeconde - 1000, StartMoment);
    }
    CycliVorigeSeconde = CycliDezeSeconde;
    CycliDezeSeconde = 0;
    VolgendeSeconde = nu + 1000;
    CpuGebruik = u_varia::CpuMonitorActief ? platform::ProcessorGebruik() : 0;
    VernieuwInfo();
    BijwerkenStatistiek();
    StemCyclusAf();
  }

  // The heavy-work throttle.
  if (u_varia::CyclusTune && CyclusCorrectie > 0 && DS() != 3) {
    if (VolgendeZwareVerwerking > nu) {
      u_varia::ZwareVerwerking = false;
    } else {
      u_varia::ZwareVerwerking = true;
      VolgendeZwareVerwerking = nu + CyclusCorrectie;
    }
  } else {
    u_varia::ZwareVerwerking = true;
  }
}

void Tf_mdi::StemCyclusAf() {
  if (!u_varia::CyclusTune || DS() == 3) {
    u_varia::ZwareVerwerking = true;
    CyclusCorrectie = 0;
    CorrectieOmhoog = 0;
    CorrectieOmlaag = 0;
    SlaapTeller = 0;
    SlaapCorrectie = 0;
    return;
  }
  if (ma_noodstop->isChecked() || mr_nietrijden->isChecked()) return;
  const int64_t n = CycliVorigeSeconde;
  const bool geenSlaap = SlaapCorrectie == 0 && SlaapTeller == 0;
  auto logCorrectie = [this] {
    if (u_varia::TestModus) SchrijfLog(0x2000, "Cycli correctie: " + std::to_string(CyclusCorrectie));
  };
  // Too slow: heavy work further apart.
  if (CyclusCorrectie < 250 && n < u_varia::CyclusMin && geenSlaap) {
    if (++CorrectieOmhoog > 9) {
      CyclusCorrectie += 5;
      CorrectieOmhoog = 0;
      logCorrectie();
    }
  } else {
    CorrectieOmhoog = 0;
  }
  // Fast enough again: heavy work closer together.
  if (CyclusCorrectie > 0 && n > u_varia::CyclusMax && geenSlaap) {
    if (++CorrectieOmlaag > 9) {
      CyclusCorrectie -= 5;
      CorrectieOmlaag = 0;
      logCorrectie();
    }
  } else {
    CorrectieOmlaag = 0;
  }
  // Without a heavy-work correction the sleep is tuned.
  if (CyclusCorrectie != 0 || CorrectieOmlaag != 0 || CorrectieOmhoog != 0) return;
  auto logSlaap = [this] {
    if (u_varia::TestModus) SchrijfLog(0x2000, "Cycli sleep correctie: " + std::to_string(SlaapCorrectie));
  };
  if (n > u_varia::CyclusMax) {
    if (SlaapCorrectie <= 90) {
      SlaapTeller = SlaapTeller < 0 ? 1 : static_cast<int16_t>(SlaapTeller + 1);
      if (SlaapTeller > 9) {
        SlaapCorrectie += 10;
        SlaapTeller = 0;
        logSlaap();
      }
    }
  } else if (n < u_varia::CyclusMin) {
    if (SlaapCorrectie > 0) {
      SlaapTeller = SlaapTeller > 0 ? -1 : static_cast<int16_t>(SlaapTeller - 1);
      if (SlaapTeller < -9) {
        SlaapCorrectie -= 10;
        SlaapTeller = 0;
        logSlaap();
      }
    }
  } else {
    SlaapTeller = 0;
  }
}

// ---- The 30-second log ----

void Tf_mdi::CycliLog() {
  const int64_t nu = u_varia::TickNu;
  if (VolgendeCycliLog >= nu || !LogVensterOpen()) return;
  SchrijfLog(0x2000, "Cycli: " + std::to_string(CycliVorigeSeconde));
  SchrijfLog(0x2000, "Cycli gemiddeld:  " + std::to_string(GeefGemiddeldeCycli()));
  if (u_varia::CyclusTune && DS() != 3)
    SchrijfLog(0x2000, "Cycli correctie getal: " + std::to_string(CyclusCorrectie));
  SchrijfLog(0x2000, ma_noodstop->isChecked() ? std::string("Rijdende treinen: NOODSTOP")
                                              : "Rijdende treinen: " + std::to_string(AantalRijdend));
  SchrijfLog(0x2000, "Systeembronnen vrij:  " + std::to_string(U_basis::GeefVrijeResources()) + "%");
  VolgendeCycliLog = nu + 30000;
}

int64_t Tf_mdi::GeefGemiddeldeCycli() const {
  const int64_t verstreken = u_varia::TickNu - StartMoment;
  if (verstreken <= 1000) return 0;
  return TotaalCycli / (verstreken / 1000);
}

int64_t Tf_mdi::GeefCycliPerSeconde() const {
  if (TijdAutomatisch <= 1000) return 0;
  return CycliAutomatisch / (TijdAutomatisch / 1000);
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
    record.CycliPerSeconde = NaarInt32(CycliVorigeSeconde);
    record.Geheugen = platform::GeheugenInGebruik();
    record.Processor = CpuGebruik;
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
    CycliAutomatisch = 0;
    TijdAutomatisch = 0;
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

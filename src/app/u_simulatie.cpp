// The simulated occupancy reports and the external emergency-stop button.
#include "u_simulatie.h"

#include <algorithm>
#include <climits>
#include <string>

#include "U_basis.h"
#include "u_f_mdi_hulp.h"
#include "u_lok.h"
#include "u_lok_diensten.h"
#include "u_tick.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"

namespace u_simulatie {

namespace {

// Matched as a prefix, so an entry with more text behind it counts too. While such an entry is at
// the front of a locomotive's VerwachtePunten, magToepassen holds its queued reports back.
constexpr const char* kSimVirtueelPunt = "Rijden";

// Sets TestMeldingActief for the time a simulated report is applied, also
// when applying it throws.
class TTestMeldingBezig {
 public:
  // The old value is kept rather than assumed false, so a nested use leaves the flag set until the
  // outermost object ends.
  explicit TTestMeldingBezig(bool& Vlag) : vlag_(Vlag), vorige_(Vlag) { vlag_ = true; }
  ~TTestMeldingBezig() { vlag_ = vorige_; }
  TTestMeldingBezig(const TTestMeldingBezig&) = delete;
  TTestMeldingBezig& operator=(const TTestMeldingBezig&) = delete;

 private:
  bool& vlag_;
  bool vorige_;
};

}  // namespace

void TSimulatie::ControleerNoodstopMelder(int Nummer, bool Bezet) {
  u_varrdn::TBezet* punt = model_.BezetVanNummer(Nummer);
  if (!punt || !Bezet || !omgeving_.IsNoodstop()) return;
  // The comparison is strict in favour of the guard: at exactly the tick of NoodstopOpheffenVanaf
  // the button is still ignored.
  if (u_tick::GeefTickCount() <= omgeving_.NoodstopOpheffenVanaf()) return;
  if (punt->HeeftNoodstopKnop()) omgeving_.VraagNoodstop(false);
}

bool TSimulatie::HeeftSimulatieMelding(u_lok::TLokRij* Rij) const {
  if (!Rij) return false;
  for (const TSimulatieMelding& m : SimulatieBezig)
    if (m.Lok == Rij) return true;
  // The queue is a flat list of pairs, the locomotive id as text at the even index and its
  // detector after it. The step of two keeps a detector "7" from being taken for locomotive 7.
  const std::string id = std::to_string(Rij->LokId);
  const std::vector<std::string>& meldingen = model_.SimulatieMeldingen;
  for (size_t i = 0; i < meldingen.size(); i += 2)
    if (meldingen[i] == id) return true;
  return false;
}

// The entry stays in SimulatieBezig, because its Index is still needed to free the point. With Lok
// null the next VerwerkSimulatieMeldingen finds no running locomotive and releases it.
void TSimulatie::VergeetLok(u_lok::TLokRij* Lok) {
  for (TSimulatieMelding& m : SimulatieBezig)
    if (m.Lok == Lok) m.Lok = nullptr;
}

void TSimulatie::VerwerkSimulatieMeldingen() {
  std::vector<u_varrdn::TBezet*>& punten = model_.Bezetmeldpunten;
  std::vector<std::string>& meldingen = model_.SimulatieMeldingen;
  const auto inLijst = [&punten](int Index) { return Index >= 0 && static_cast<size_t>(Index) < punten.size(); };

  // Release: a point stays occupied while its locomotive still has its stop
  // sequence pending and is in its first phase or stands.
  for (size_t i = 0; i < SimulatieBezig.size();) {
    // A copy, since the erase below destroys the element and m.Index is needed after it.
    const TSimulatieMelding m = SimulatieBezig[i];
    u_lok::TLokRij* r = m.Lok;
    // The pointer is looked up among the run records before anything is read through it, so a
    // record no longer in that list counts as gone and its point is released.
    const bool rijdt = r && std::find(model_.LokRijen.begin(), model_.LokRijen.end(), r) != model_.LokRijen.end();
    if (rijdt && !r->StopReeks.empty() && (r->StopReeksFase == 1 || r->HuidigeStap() == 0)) {
      ++i;
      continue;
    }
    SimulatieBezig.erase(SimulatieBezig.begin() + static_cast<std::ptrdiff_t>(i));
    if (inLijst(m.Index)) punten[static_cast<size_t>(m.Index)]->ZetBezet(false);
  }

  // Apply: a queued report waits until its locomotive is ready for it.
  const auto isBezig = [this](const u_lok::TLokRij* r) {
    // A locomotive has at most one report in force outside a speed measurement; its next one waits
    // until the release pass has removed the first.
    return std::any_of(SimulatieBezig.begin(), SimulatieBezig.end(),
                       [r](const TSimulatieMelding& m) { return m.Lok == r; });
  };
  // Called only for a known, automatic locomotive, so r is not null here. There are three ways to
  // a yes: a moving locomotive that is ready, one in a network block without a next block, and a
  // standing one without a next block or hand controller.
  const auto magToepassen = [&](u_lok::TLokRij* r) {
    if (isBezig(r)) return false;
    if (!r->VerwachtePunten.empty() && r->VerwachtePunten.front().rfind(kSimVirtueelPunt, 0) == 0) return false;
    const int stap = u_lok::LokDiensten().GeefHuidigeStap(*r);
    u_varrdn::TBlok* huidig = u_lok::GeefHuidigBlok(r);
    u_varrdn::TBlok* volgend = u_lok::GeefVolgendBlok(r);
    if (!r->Vastgehouden && stap > 0 && r->OntkoppelOpdracht.empty() &&
        (u_lok::LokDiensten().IsStartKlaar(*r) || r->VerwachtePunten.size() != r->PuntenBijBinnenkomst) &&
        (!u_varia::NetwerkModus || (u_varia::CommPort != 0 && !u_varia::NoCommPrt) || r->NetwerkTestKlaar))
      return true;
    if (!r->Vastgehouden && huidig && huidig->Netwerk && !volgend) return true;
    return !r->Handregelaar && !r->Vastgehouden && stap == 0 && huidig && !volgend;
  };

  // The index is not advanced after an erase, because the next pair has slid into its place. A
  // waiting pair is stepped over and tried again at the next call.
  for (size_t i = 0; i + 1 < meldingen.size();) {
    u_lok::TLokRij* r = model_.ZoekLok(u_f_mdi::hulp::GeheelGetal(meldingen[i], -1));
    const bool bekend = r && r->Automatisch;
    const bool snelheidsmeting = omgeving_.IsSnelheidsmeting();
    if (!snelheidsmeting && !bekend) {
      meldingen.erase(meldingen.begin() + static_cast<std::ptrdiff_t>(i),
                      meldingen.begin() + static_cast<std::ptrdiff_t>(i + 2));
      continue;
    }
    if (!snelheidsmeting && !magToepassen(r)) {
      i += 2;
      continue;
    }
    // The expected points carry their "B"/"V" marks; the number is the rest.
    const std::string detector = meldingen[i + 1];
    // The pair leaves the queue before its number is checked, so a report with an unreadable
    // detector is dropped and not retried for ever. The text was copied first because the erase
    // destroys it.
    meldingen.erase(meldingen.begin() + static_cast<std::ptrdiff_t>(i),
                    meldingen.begin() + static_cast<std::ptrdiff_t>(i + 2));
    const int nummer = u_f_mdi::hulp::GeheelGetal(U_basis::VerwijderBezetPrefix(detector), -1);
    if (nummer == -1) continue;
    // Added up as long long so the sum cannot overflow an int; a result outside the int range
    // becomes -1, which inLijst refuses. Such an entry is still kept in SimulatieBezig and so
    // holds back the locomotive's next report.
    const long long index = static_cast<long long>(model_.GeefBezetOffset(nummer)) + U_basis::GetBezetNr(nummer);
    const int punt = index < INT_MIN || index > INT_MAX ? -1 : static_cast<int>(index);
    // Noted first: the point's report may reach the engine, which asks after it.
    SimulatieBezig.push_back({punt, r});
    if (inLijst(punt)) {
      TTestMeldingBezig bezig(model_.TestMeldingActief);
      punten[static_cast<size_t>(punt)]->ZetBezet(true);
    }
  }
}

}  // namespace u_simulatie

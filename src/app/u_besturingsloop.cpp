#include "u_besturingsloop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <algorithm>
#include <charconv>
#include <exception>

#include "U_basis.h"
#include "Wissels.h"
#include "systeembronnen.h"
#include "u_varia.h"
#include "verbinding.h"

namespace u_besturingsloop {

namespace {

int64_t NuTick() { return u_tick::GeefTickCount(); }
uint8_t Systeem() { return u_varia::DigitaalSysteem; }

// Within this time the same error of a cycle counts as repeating.
constexpr int64_t kHerhaalTijd = 1000;
constexpr uint32_t kLogNoodstop = 0x40000;

// The summed cycle counters start again at 0 from here.
constexpr int64_t kMaxCycli = 2146483647;

void TelOp(int64_t& Totaal, int64_t Erbij) {
  if (Totaal >= kMaxCycli)
    Totaal = 0;
  else
    Totaal += Erbij;
}

// Counts the thread's calls under way on the main thread.
struct TStapTeller {
  explicit TStapTeller(int& n) : n_(n) { ++n_; }
  ~TStapTeller() { --n_; }
  TStapTeller(const TStapTeller&) = delete;
  TStapTeller& operator=(const TStapTeller&) = delete;
  int& n_;
};

// The whole text as a decimal number; anything else counts as 0.
int64_t LeesGetal(const std::string& Tekst) {
  int64_t waarde = 0;
  const char* begin = Tekst.data();
  const char* eind = begin + Tekst.size();
  auto [p, fout] = std::from_chars(begin, eind, waarde);
  if (fout != std::errc() || p != eind) return 0;
  return waarde;
}

bool IsGeluid(char Letter) { return Letter == 'S' || Letter == 'H' || Letter == 'X'; }

// The arguments of K, S, H and X are read up to this length.
constexpr size_t kMaxArgument = 999;

std::string Samengevoegd(const std::vector<std::string>& Teksten) {
  std::string tekst;
  for (const std::string& t : Teksten) tekst += (tekst.empty() ? "" : "\n") + t;
  return tekst;
}

}  // namespace

TBesturingsloop::TBesturingsloop(TBesturingsOmgeving& Omgeving) : omgeving_(Omgeving) {}

TBesturingsloop::~TBesturingsloop() = default;

// ---- The control thread ----

bool TBesturingsloop::BesturingBezig() const { return besturing_ && !besturing_->IsKlaar(); }

void TBesturingsloop::StartBesturing() {
  besturing_ = std::make_unique<u_besturing::TBesturing>(this);
  Besturing = besturing_.get();
}

bool TBesturingsloop::WachtOpBesturing(int Ms) {
  if (!besturing_) return true;
  const int64_t deadline = NuTick() + Ms;
  // Also bounded in real time, should the tick clock stand still.
  QElapsedTimer echt;
  echt.start();
  while (!besturing_->IsKlaar()) {
    int64_t nu = NuTick();
    if (nu > deadline || nu > WachtDeadline || echt.elapsed() > Ms) break;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // At most 10 ms, then the thread's next call is taken in again.
    if (!besturing_->IsKlaar()) besturing_->wait(QDeadlineTimer(10));
  }
  if (!besturing_->IsKlaar()) return false;
  // The body has made its last call: what is left of it ends at once.
  besturing_->wait();
  return true;
}

void TBesturingsloop::RuimBesturingOp() {
  if (besturing_ && besturing_->IsKlaar()) {
    besturing_->wait();
    besturing_.reset();
  }
}

void TBesturingsloop::OntkoppelBesturing() {
  if (besturing_) besturing_->Ontkoppel();
}

void TBesturingsloop::SluitBesturing(int Ms) {
  if (besturing_) {
    // No call of the thread may reach the run any more.
    besturing_->Ontkoppel();
    WachtDeadline = u_tick::kNietGewapend;
    if (WachtOpBesturing(Ms)) {
      besturing_.reset();
    } else {
      omgeving_.SchrijfLog(0x40, "Besturing niet beeindigd bij afsluiten");
      // A running thread object cannot be destroyed; it makes no more calls.
      (void)besturing_.release();
    }
  }
  Besturing = nullptr;
}

void TBesturingsloop::BInitProgramma() {
  TStapTeller teller(inStap_);
  omgeving_.StartRun();
}

void TBesturingsloop::BVerwerkRun() {
  TStapTeller teller(inStap_);
  try {
    u_varia::TickNu = NuTick();
    CyclusTijdStappen();
    omgeving_.CyclusWerk();
    ++CycliDezeSeconde;
    ++CyclusNummer;
    CycliLog();
    omgeving_.CyclusAfronden();
  } catch (const platform::EVerbindingsFout& e) {
    omgeving_.VerbindingVerbroken(e.what());
  } catch (const std::exception& e) {
    FoutInCyclus(e.what());
  } catch (...) {
    FoutInCyclus("");
  }
  MeldHerhaaldeFout(false);
  omgeving_.ZetMeldingTimer();
  u_varia::BesturingLoopt = omgeving_.IsCentraleAan();
  // With a port, the network or the crossing link in use, their messages
  // are handled between every two cycles.
  if (omgeving_.HeeftVerbindingen()) u_besturing::MeldVerbinding();
  Slaap();
  // A request names the state it wants; carried out as the cycle's last step.
  VoerNoodstopVerzoekUit();
}

void TBesturingsloop::BStopProgramma() {
  TStapTeller teller(inStap_);
  omgeving_.StopRun();
  MeldHerhaaldeFout(true);
  Besturing = nullptr;
}

void TBesturingsloop::BesturingBeeindigd() {
  if (StopAfrondenBijEinde) {
    StopAfrondenBijEinde = false;
    omgeving_.StopKlikAfronden();
  }
  if (VrijgevenNaBesturing) {
    VrijgevenNaBesturing = false;
    // The thread posted this after its last call: it only has to return.
    if (besturing_) besturing_->wait();
    omgeving_.VrijgevenModel();
  }
}

// ---- The cycle's errors ----

void TBesturingsloop::FoutInCyclus(const std::string& Omschrijving) {
  if (!omgeving_.IsNoodstopAan()) {
    try {
      ZetNoodstop(true);
    } catch (const std::exception& e) {
      omgeving_.SchrijfLog(0x40000, std::string("Noodstop na fout: ") + e.what());
    } catch (...) {
      omgeving_.SchrijfLog(0x40000, "Noodstop na fout mislukt");
    }
  }
  std::string tekst =
      "Er is een onbekende fout opgetreden in Zorvalen. Als deze fout meerdere keren voorkomt heb jij pech. "
      "Support wordt niet meer gegeven. De meest voorkomende fout is iets met \"CommError function failed\". "
      "Deze fout komt voor uit je commpoort (=hardware) en heeft niets met software te maken.";
  if (!Omschrijving.empty()) tekst += "\n\nDe foutomschrijving is: " + Omschrijving;
  const int64_t nu = NuTick();
  if (herhaaldeFoutAantal_ > 0 && tekst == herhaaldeFout_) {
    // The same error again while it repeats: counted, not queued again.
    ++herhaaldeFoutAantal_;
    herhaaldeFoutLaatst_ = nu;
    return;
  }
  MeldHerhaaldeFout(true);
  omgeving_.VoegMeldingToe("helpid=00080" + tekst);
  herhaaldeFout_ = tekst;
  herhaaldeFoutAantal_ = 1;
  herhaaldeFoutLaatst_ = nu;
}

void TBesturingsloop::MeldHerhaaldeFout(bool Altijd) {
  if (herhaaldeFoutAantal_ == 0) return;
  if (!Altijd && NuTick() - herhaaldeFoutLaatst_ <= kHerhaalTijd) return;
  if (herhaaldeFoutAantal_ > 1) {
    const size_t punt = herhaaldeFout_.find("De foutomschrijving is: ");
    const std::string wat = punt == std::string::npos ? std::string("onbekende fout") : herhaaldeFout_.substr(punt + 24);
    omgeving_.SchrijfLog(0x40000, "Fout in de besturingscyclus " + std::to_string(herhaaldeFoutAantal_) +
                                      " keer achter elkaar: " + wat);
  }
  herhaaldeFout_.clear();
  herhaaldeFoutAantal_ = 0;
}

// ---- Cycle timing and rate tuning ----

void TBesturingsloop::StartCyclusTijd(int64_t Start) {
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
  u_varia::ZwareVerwerking = true;
  StartMoment = Start;
}

void TBesturingsloop::CyclusTijdStappen() {
  // The clock and every deadline read from it are 64 bits wide, so a run of
  // more than 23 days (2^31 ms) goes on driving: no forced stop is needed.
  const int64_t nu = u_varia::TickNu;

  if (nu >= VolgendeSeconde) {
    TelOp(TotaalCycli, CycliDezeSeconde);
    if (omgeving_.IsAutomatischRijden()) {
      TelOp(CycliAutomatisch, CycliDezeSeconde);
      // The time since the previous step, so that a late second counts in
      // full; the first step of a run counts from the run's start.
      TijdAutomatisch += nu - std::max(VolgendeSeconde - 1000, StartMoment);
    }
    CycliVorigeSeconde = CycliDezeSeconde;
    CycliDezeSeconde = 0;
    VolgendeSeconde = nu + 1000;
    CpuGebruik = u_varia::CpuMonitorActief ? platform::ProcessorGebruik() : 0;
    omgeving_.VernieuwInfo();
    omgeving_.BijwerkenStatistiek();
    StemCyclusAf();
  }

  // The heavy-work throttle.
  if (u_varia::CyclusTune && CyclusCorrectie > 0 && Systeem() != 3) {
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

void TBesturingsloop::StemCyclusAf() {
  if (!u_varia::CyclusTune || Systeem() == 3) {
    u_varia::ZwareVerwerking = true;
    CyclusCorrectie = 0;
    CorrectieOmhoog = 0;
    CorrectieOmlaag = 0;
    SlaapTeller = 0;
    SlaapCorrectie = 0;
    return;
  }
  if (omgeving_.IsNoodstopAan() || omgeving_.IsNietRijden()) return;
  const int64_t n = CycliVorigeSeconde;
  const bool geenSlaap = SlaapCorrectie == 0 && SlaapTeller == 0;
  auto logCorrectie = [this] {
    if (u_varia::TestModus) omgeving_.SchrijfLog(0x2000, "Cycli correctie: " + std::to_string(CyclusCorrectie));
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
    if (u_varia::TestModus) omgeving_.SchrijfLog(0x2000, "Cycli sleep correctie: " + std::to_string(SlaapCorrectie));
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

void TBesturingsloop::CycliLog() {
  const int64_t nu = u_varia::TickNu;
  if (VolgendeCycliLog >= nu || !omgeving_.LogVensterOpen()) return;
  omgeving_.SchrijfLog(0x2000, "Cycli: " + std::to_string(CycliVorigeSeconde));
  omgeving_.SchrijfLog(0x2000, "Cycli gemiddeld:  " + std::to_string(GeefGemiddeldeCycli()));
  if (u_varia::CyclusTune && Systeem() != 3)
    omgeving_.SchrijfLog(0x2000, "Cycli correctie getal: " + std::to_string(CyclusCorrectie));
  omgeving_.SchrijfLog(0x2000, omgeving_.IsNoodstopAan()
                                   ? std::string("Rijdende treinen: NOODSTOP")
                                   : "Rijdende treinen: " + std::to_string(omgeving_.GeefAantalRijdend()));
  omgeving_.SchrijfLog(0x2000, "Systeembronnen vrij:  " + std::to_string(U_basis::GeefVrijeResources()) + "%");
  VolgendeCycliLog = nu + 30000;
}

int64_t TBesturingsloop::GeefGemiddeldeCycli() const {
  const int64_t verstreken = u_varia::TickNu - StartMoment;
  if (verstreken <= 1000) return 0;
  return TotaalCycli / (verstreken / 1000);
}

int64_t TBesturingsloop::GeefCycliPerSeconde() const {
  if (TijdAutomatisch <= 1000) return 0;
  return CycliAutomatisch / (TijdAutomatisch / 1000);
}

void TBesturingsloop::Slaap() {
  const bool srcpLokaal = Systeem() == 12 && omgeving_.IsSrcpLokaal();
  if (u_varia::CyclusSlaap == 0 && !omgeving_.IsNT() && !srcpLokaal) return;
  if (SlaapAftelling > 0) {
    --SlaapAftelling;
    return;
  }
  int s = u_varia::CyclusSlaap;
  int n = u_varia::SlaapElkeCycli;
  if (srcpLokaal) {
    if (s < 5) s = 5;
    if (n > 25) n = 25;
  }
  if (s == 0) s = 1;
  if (u_varia::CyclusTune) s += SlaapCorrectie;
  platform::Slaap(s);
  SlaapAftelling = n;
  u_besturing::MeldSlaap();
}

// ---- Delayed jobs: the list ----

void TVertraagdeActies::Add(std::string Regel) {
  auto r = std::make_unique<TVertraagdeActie>();
  r->Regel = std::move(Regel);
  regels_.push_back(std::move(r));
}

void TVertraagdeActies::AddObject(std::string Regel, u_varrdn::TActiObject* Actie) {
  Add(std::move(Regel));
  regels_.back()->Actie = Actie;
}

void TVertraagdeActies::AddObject(std::string Regel, u_varfil::TFileAclo* LogischeActie) {
  Add(std::move(Regel));
  regels_.back()->LogischeActie = LogischeActie;
}

void TVertraagdeActies::AddObject(std::string Regel, std::unique_ptr<TWisselOpdracht> Opdracht) {
  Add(std::move(Regel));
  regels_.back()->Opdracht = std::move(Opdracht);
}

int TVertraagdeActies::IndexOfObject(const void* Object) const {
  if (!Object) return -1;
  for (size_t i = 0; i < regels_.size(); ++i) {
    const TVertraagdeActie& r = *regels_[i];
    if (r.Opdracht.get() == Object || r.Actie == Object || r.LogischeActie == Object) return static_cast<int>(i);
  }
  return -1;
}

int TVertraagdeActies::IndexOf(const TVertraagdeActie* Regel) const {
  for (size_t i = 0; i < regels_.size(); ++i)
    if (regels_[i].get() == Regel) return static_cast<int>(i);
  return -1;
}

// ---- Delayed jobs: working the list off ----

void TBesturingsloop::VoegVertraagdeOpdrachtToe(const std::string& Regel, std::unique_ptr<TWisselOpdracht> Opdracht) {
  VertraagdeActies.AddObject(Regel, std::move(Opdracht));
}

void TBesturingsloop::CyclusActieVertraag() {
  size_t i = 0;
  while (i < VertraagdeActies.Count()) {
    TVertraagdeActie* regel = &VertraagdeActies[i];
    const int64_t nu = u_tick::GeefTickCount();
    const size_t tab = regel->Regel.find('\t');
    const int64_t tijdstip = LeesGetal(regel->Regel.substr(0, tab));
    const char letter = tab != std::string::npos && tab + 1 < regel->Regel.size() ? regel->Regel[tab + 1] : '\0';
    // Sounds also play while communication is off; everything else waits for it.
    if (nu < tijdstip || (!IsGeluid(letter) && !omgeving_.IsCentraleAan())) {
      ++i;
      continue;
    }
    const bool klaar = VoerVertraagdeActieUit(*regel, nu);
    // The job may have added lines; the line itself is found again.
    const int plaats = VertraagdeActies.IndexOf(regel);
    if (plaats < 0) continue;  // already taken off by the job
    i = static_cast<size_t>(plaats);
    if (klaar)
      VertraagdeActies.Delete(i);
    else
      ++i;
  }
}

bool TBesturingsloop::VoerVertraagdeActieUit(TVertraagdeActie& Regel, int64_t Nu) {
  const std::string tekst = Regel.Regel;
  const size_t tab = tekst.find('\t');
  if (tab == std::string::npos) {
    // A delayed accessory command.
    std::unique_ptr<TWisselOpdracht> opdracht = std::move(Regel.Opdracht);
    if (!opdracht) return true;
    if (opdracht->Schakelaar) {
      opdracht->Schakelaar->SetAan(opdracht->Stand == 1);
      return true;
    }
    omgeving_.VoegWisselOpdrachtToe(std::move(opdracht));
    return true;
  }
  const std::string job = tekst.substr(tab + 1);
  const char letter = job.empty() ? '\0' : job[0];
  const std::string argument = job.size() > 1 ? job.substr(1, kMaxArgument) : std::string();
  switch (letter) {
    case 'S':
    case 'H':
    case 'X': {
      std::string bestand = argument;
      std::string omschrijving;
      if (const size_t t = argument.find('\t'); t != std::string::npos) {
        bestand = argument.substr(0, t);
        omschrijving = ": " + argument.substr(t + 1, argument.find('\t', t + 1) - (t + 1));
      }
      omgeving_.SpeelGeluid(bestand, letter == 'S' ? 0 : letter == 'H' ? 2 : 4, "Speciale actie" + omschrijving);
      return true;
    }
    case 'L':
      if (Regel.LogischeActie)
        omgeving_.VerwerkLogischeActie(Regel.LogischeActie, !argument.empty() && argument[0] == '1');
      return true;
    case 'K':
      if (omgeving_.VoerExtraFunctieUit(argument)) return true;
      // Refused: tried again in two seconds, but not for ever.
      if (++Regel.Weigeringen >= kMaxWeigeringen) {
        omgeving_.SchrijfLog(0x40, "Extra functies: opdracht na " + std::to_string(kMaxWeigeringen) +
                                       " weigeringen vervallen: " + argument);
        return true;
      }
      Regel.Regel = std::to_string(Nu + 2000) + tekst.substr(tab);
      return false;
    case 'R':
      omgeving_.KiesSoortRijden(static_cast<int>(LeesGetal(job.substr(1, 10))));
      return true;
    case 'Z':
    case 'z':
      omgeving_.ZetWisselsDefect(letter == 'Z');
      return true;
    case 'A':
    case 'a':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'P':
    case 'Q':
    case 'T':
    case 'W':
    case 'Y':
      // The action's own routine; an action that is gone does nothing.
      if (Regel.Actie) omgeving_.VoerActieLetterUit(letter, Regel.Actie);
      return true;
    default:
      // The job list's rules give an unknown letter only this test-log line;
      // the line is then dropped like a finished job.
      omgeving_.SchrijfTestLog("CyclusActieVertraag nog aanvullen!");
      return true;
  }
}

// ---- The emergency stop ----

void TBesturingsloop::WisselNoodstop() {
  ++NoodstopBezig;
  struct Af {
    int& n;
    ~Af() { --n; }
  } af{NoodstopBezig};
  std::vector<std::string> fouten;
  const bool aan = !omgeving_.IsNoodstopAan();
  if (aan) {
    omgeving_.NoodstopAan(fouten);
  } else {
    std::string reden;
    if (!omgeving_.NoodstopUit(fouten, reden)) {
      omgeving_.SchrijfLog(kLogNoodstop, "Noodstop niet opgeheven: " + reden);
      if (!fouten.empty()) omgeving_.VoegMeldingToe("Fout bij opheffen noodstop:\n" + Samengevoegd(fouten));
      return;
    }
  }
  omgeving_.NaNoodstopWissel();
  omgeving_.NoodstopPerLok(aan, fouten);
  if (!fouten.empty())
    omgeving_.VoegMeldingToe(std::string(aan ? "Fout bij inschakelen noodstop:\n" : "Fout bij opheffen noodstop:\n") +
                             Samengevoegd(fouten));
}

void TBesturingsloop::ZetNoodstop(bool Aan) {
  if (omgeving_.IsNoodstopAan() != Aan) WisselNoodstop();
}

void TBesturingsloop::VraagNoodstop(bool Aan) {
  NoodstopVerzoek = Aan ? TNoodstopVerzoek::Aan : TNoodstopVerzoek::Uit;
}

void TBesturingsloop::VoerNoodstopVerzoekUit() {
  const TNoodstopVerzoek verzoek = NoodstopVerzoek;
  NoodstopVerzoek = TNoodstopVerzoek::Geen;
  if (verzoek != TNoodstopVerzoek::Geen) ZetNoodstop(verzoek == TNoodstopVerzoek::Aan);
}

}  // namespace u_besturingsloop

// The main window's lookup services for the rest of the program (cab cars,
// hand controllers, decoders, switchable objects, hand points), its state
// queries for the engine and the editors, and the simulation of occupancy
// reports while no command station is connected.
#include <algorithm>
#include <climits>

#include "Draaischijf.h"
#include "Sein.h"
#include "U_basis.h"
#include "Wissels.h"
#include "berichten.h"
#include "u_besturingsloop.h"
#include "u_f_mdi.h"
#include "u_lok.h"
#include "u_lok_diensten.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"

namespace u_f_mdi {

namespace {

constexpr const char* kVirtueelPunt = "Rijden";

bool BeginMet(const std::string& Tekst, const char* Begin) { return Tekst.rfind(Begin, 0) == 0; }

// The whole text as a decimal number; Standaard when it is not one.
int GetalOf(const std::string& Tekst, int Standaard) {
  if (Tekst.empty()) return Standaard;
  try {
    size_t gebruikt = 0;
    const long long waarde = std::stoll(Tekst, &gebruikt);
    if (gebruikt != Tekst.size() || waarde < INT_MIN || waarde > INT_MAX) return Standaard;
    return static_cast<int>(waarde);
  } catch (const std::exception&) {
    return Standaard;
  }
}

template <typename T>
bool Bevat(const std::vector<T*>& Lijst, const T* Item) {
  return std::find(Lijst.begin(), Lijst.end(), Item) != Lijst.end();
}

// Sets TestMeldingActief for the time a simulated report is applied, also
// when applying it throws.
class TTestMeldingBezig {
 public:
  explicit TTestMeldingBezig(bool& Vlag) : vlag_(Vlag), vorige_(Vlag) { vlag_ = true; }
  ~TTestMeldingBezig() { vlag_ = vorige_; }
  TTestMeldingBezig(const TTestMeldingBezig&) = delete;
  TTestMeldingBezig& operator=(const TTestMeldingBezig&) = delete;

 private:
  bool& vlag_;
  bool vorige_;
};

}  // namespace

void TRijwindow::KiesGeenStuurstand() {
  if (Lok) u_lok::LokDiensten().VerwijderStuurstand(*Lok);
}

// ---- Lookups ----

u_varfil::TFileStuu* Tf_mdi::ZoekStuurstand(uint16_t Adres) const {
  if (!u_varfil::LijstStuu) return nullptr;
  for (int i = 0; i < u_varfil::LijstStuu->Count(); ++i)
    if (u_varfil::TFileStuu* s = u_varfil::LijstStuu->Records(i); s->adres == Adres) return s;
  return nullptr;
}

u_varfil::TFileHand* Tf_mdi::ZoekHandregelaar(int Nummer) {
  if (!u_varfil::LijstHand || Nummer < 0 || Nummer > 0xFFFF) return nullptr;
  for (int i = 0; i < u_varfil::LijstHand->Count(); ++i)
    if (u_varfil::TFileHand* h = u_varfil::LijstHand->Records(i); h->adres == Nummer) return h;
  return nullptr;
}

::Wissels::TWisselBasis* Tf_mdi::ZoekSchakelObject(int Nummer) {
  if (Nummer < 0) return nullptr;
  if (::Wissels::TWisselBasis* s = ZoekSchakelaar(Nummer)) return s;
  if (::Wissels::TWisselBasis* o = ZoekOntkoppel(Nummer)) return o;
  return ZoekWissel(Nummer);
}

::Wissels::TWisselBasis* Tf_mdi::ZoekObject(int Nummer) {
  if (::Wissels::TWisselBasis* w = ZoekWissel(Nummer)) return w;
  if (::Wissels::TWisselBasis* s = ZoekSeinBesturing(Nummer, 0)) return s;
  if (::Wissels::TWisselBasis* s = ZoekSchakelaar(Nummer)) return s;
  if (::Wissels::TWisselBasis* o = ZoekOntkoppel(Nummer)) return o;
  if (::Wissels::TWisselBasis* d = ZoekDraaischijf(Nummer)) return d;
  // A model-car database has traffic lights on the overview, no signal controls.
  if (u_varia::IsWdqDatabase)
    if (const auto* elementen = BaanoverzichtElementen())
      for (::Wissels::TWisselPre* e : *elementen)
        if (auto* sein = dynamic_cast<::Wissels::TSein*>(e); sein && sein->GeefUitgangNummer(1) == Nummer)
          return sein;
  return nullptr;
}

u_bnvar::THandPunt* Tf_mdi::GeefHandpunt(const std::string& Tekst) {
  if (!Baanoverzicht) return nullptr;
  return Baanoverzicht->ZoekHandPunt(GetalOf(Tekst, 0));
}

// ---- State queries ----

bool Tf_mdi::IsNetwerkAlgemeenOk() { return !u_varia::NetwerkModus || netwerkclient_->RechtAlgemeen; }

bool Tf_mdi::IsNetwerkBaanOk() { return !u_varia::NetwerkModus || (netwerkclient_->RechtBaan && NetwerkActief()); }

bool Tf_mdi::IsNetwerkOnderhoudOk() {
  return !u_varia::NetwerkModus || (netwerkclient_->RechtTreinroutes && NetwerkActief());
}

bool Tf_mdi::IsNetwerkLokOk() {
  return !u_varia::NetwerkModus || (netwerkclient_->RechtTreingegevens && NetwerkActief());
}

bool Tf_mdi::IsNetwerkPcActief() {
  const u_netwerkclient::TNetwerkClient& n = *netwerkclient_;
  return n.ServerActief && (n.AllePcsOk || n.ActiefAlsOvergavePc);
}

bool Tf_mdi::IsGeenDemoDatabase() const { return !u_varia::DemoDatabase; }

bool Tf_mdi::BevestigBaanWijziging() {
  if (u_varia::AutoOpb) return true;
  return platform::Bericht(
             "Jij hebt waarschijnlijk wijzigingen aangebracht in een onderdeel van het menu \"baan definties\".\n"
             "Om deze wijzingen te activeren dient het baanoverzicht dient opnieuw opgebouwd te worden.\n\n"
             "Heb je echt wijzigingen aangebracht?",
             platform::BerichtSoort::Informatie, platform::mbYesNo) == platform::mrYes;
}

// ---- Detector operations ----

void Tf_mdi::ControleerNoodstopMelder(int Nummer, bool Bezet) {
  u_varrdn::TBezet* punt = BezetVanNummer(Nummer);
  if (!punt || !Bezet || !IsNoodstop()) return;
  if (u_tick::GeefTickCount() <= besturingsloop_->NoodstopOpheffenVanaf) return;
  if (punt->HeeftNoodstopKnop()) VraagNoodstop(false);
}

// ---- Simulated occupancy reports ----

bool Tf_mdi::HeeftSimulatieMelding(u_lok::TLokRij* Rij) {
  if (!Rij) return false;
  for (const TSimulatieMelding& m : SimulatieBezig)
    if (m.Lok == Rij) return true;
  const std::string id = std::to_string(Rij->LokId);
  for (size_t i = 0; i < SimulatieMeldingen.size(); i += 2)
    if (SimulatieMeldingen[i] == id) return true;
  return false;
}

void Tf_mdi::VerwerkSimulatieMeldingen() {
  const auto inLijst = [this](int Index) {
    return Index >= 0 && static_cast<size_t>(Index) < Bezetmeldpunten.size();
  };

  // Release: a point stays occupied while its locomotive still has its stop
  // sequence pending and is in its first phase or stands.
  for (size_t i = 0; i < SimulatieBezig.size();) {
    const TSimulatieMelding m = SimulatieBezig[i];
    u_lok::TLokRij* r = m.Lok;
    if (r && Bevat(LokRijen, r) && !r->StopReeks.empty() && (r->StopReeksFase == 1 || r->HuidigeStap() == 0)) {
      ++i;
      continue;
    }
    SimulatieBezig.erase(SimulatieBezig.begin() + static_cast<std::ptrdiff_t>(i));
    if (inLijst(m.Index)) Bezetmeldpunten[static_cast<size_t>(m.Index)]->ZetBezet(false);
  }

  // Apply: a queued report waits until its locomotive is ready for it.
  const auto isBezig = [this](const u_lok::TLokRij* r) {
    return std::any_of(SimulatieBezig.begin(), SimulatieBezig.end(),
                       [r](const TSimulatieMelding& m) { return m.Lok == r; });
  };
  const auto magToepassen = [&](u_lok::TLokRij* r) {
    if (isBezig(r)) return false;
    if (!r->VerwachtePunten.empty() && BeginMet(r->VerwachtePunten.front(), kVirtueelPunt)) return false;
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

  for (size_t i = 0; i + 1 < SimulatieMeldingen.size();) {
    u_lok::TLokRij* r = ZoekLok(GetalOf(SimulatieMeldingen[i], -1));
    const bool bekend = r && r->Automatisch;
    if (!Snelheidsmeting && !bekend) {
      SimulatieMeldingen.erase(SimulatieMeldingen.begin() + static_cast<std::ptrdiff_t>(i),
                               SimulatieMeldingen.begin() + static_cast<std::ptrdiff_t>(i + 2));
      continue;
    }
    if (!Snelheidsmeting && !magToepassen(r)) {
      i += 2;
      continue;
    }
    // The expected points carry their "B"/"V" marks; the number is the rest.
    const std::string detector = SimulatieMeldingen[i + 1];
    SimulatieMeldingen.erase(SimulatieMeldingen.begin() + static_cast<std::ptrdiff_t>(i),
                             SimulatieMeldingen.begin() + static_cast<std::ptrdiff_t>(i + 2));
    const int nummer = GetalOf(U_basis::VerwijderBezetPrefix(detector), -1);
    if (nummer == -1) continue;
    const long long index = static_cast<long long>(GeefBezetOffset(nummer)) + U_basis::GetBezetNr(nummer);
    const int punt = index < INT_MIN || index > INT_MAX ? -1 : static_cast<int>(index);
    // Noted first: the point's report may reach the engine, which asks after it.
    SimulatieBezig.push_back({punt, r});
    if (inLijst(punt)) {
      TTestMeldingBezig bezig(TestMeldingActief);
      Bezetmeldpunten[static_cast<size_t>(punt)]->ZetBezet(true);
    }
  }
}

}  // namespace u_f_mdi

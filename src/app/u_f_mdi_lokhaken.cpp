// What the run's steps do to a run record, as the window does it.
#include "u_f_mdi_lokhaken.h"
#include "u_f_mdi_onderdelen.h"

#include <QAction>
#include <algorithm>
#include <charconv>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "ToviComm.h"
#include "U_basis.h"
#include "ansi.h"
#include "u_lok.h"
#include "u_lok_claim.h"
#include "u_lok_handrijden.h"
#include "u_lok_rij.h"
#include "u_lok_stappen.h"
#include "u_lok_stoppen.h"
#include "u_loopstatistiek.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"

namespace u_f_mdi {

namespace {

// A whole number with nothing else around it.
bool IsGetal(const std::string& Tekst, int32_t& Waarde) {
  const char* eind = Tekst.data() + Tekst.size();
  auto [p, fout] = std::from_chars(Tekst.data(), eind, Waarde);
  return !Tekst.empty() && fout == std::errc() && p == eind;
}

}  // namespace

void Tf_mdi::ZetLokHaken(std::unique_ptr<TLokHaken> Haken) {
  onderdelen_->lokHaken_ = Haken ? std::move(Haken) : std::make_unique<TLokHaken>(*this);
}

void Tf_mdi::LokNoodstop(u_lok::TLokRij* Rij) { LokHaken().StopLok(Rij, 7); }
void Tf_mdi::LokOpheffen(u_lok::TLokRij* Rij) { LokHaken().OpheffenStop(Rij); }

using TLokHakenVanMdi = Tf_mdi::TLokHaken;

bool TLokHakenVanMdi::IsAutomatisch(u_lok::TLokRij* Rij) { return u_lok::IsAutomatisch(Rij); }

bool TLokHakenVanMdi::StaatStil(u_lok::TLokRij* Rij) { return !Rij || u_lok::StaatStil(*Rij); }

void TLokHakenVanMdi::StopLok(u_lok::TLokRij* Rij, int Vlaggen) { u_lok::StopLok(Rij, static_cast<uint8_t>(Vlaggen)); }

void TLokHakenVanMdi::OpheffenStop(u_lok::TLokRij* Rij) { u_lok::OpheffenStop(Rij); }

void TLokHakenVanMdi::VrijgevenObjecten(u_lok::TLokRij* Rij) {
  if (Rij) u_lok::VrijgevenObjecten(*Rij);
}

void TLokHakenVanMdi::ZetNieuwRijcommando(u_lok::TLokRij* Rij) {
  if (Rij) Rij->Versturen() = true;
}

void TLokHakenVanMdi::WisHandEnTestRijden(u_lok::TLokRij* Rij) { u_lok::WisHandEnTestRijden(Rij); }

void TLokHakenVanMdi::ZetHandStap(u_lok::TLokRij* Rij, int Stap) {
  if (Rij) u_lok::ZetHuidigeStap(*Rij, static_cast<uint8_t>(Stap < 0 ? 0 : Stap > 255 ? 255 : Stap));
}

void TLokHakenVanMdi::ControleerAantalStappen(u_lok::TLokRij* Rij) {
  if (Rij) u_lok::ControleerAantalStappen(*Rij, false);
}

void TLokHakenVanMdi::ZetRijwindowOpen(u_lok::TLokRij* Lok, int64_t Knipper) {
  if (Lok) Lok->KnipperTijd = Knipper;
}

void TLokHakenVanMdi::ZetAantalRijdend(int Aantal) {
  Tf_mdi& m = mdi_;
  if (Aantal != m.Loopstatistiek().AantalRijdend) {
    m.StatusPaneel[3] = Aantal == 0 ? std::string("Rijdend: -") : "Rijdend: " + std::to_string(Aantal);
    m.LokOverzichtStatus(1, m.StatusPaneel[3]);
    // Communication can be switched off only with every train standing;
    // the cycle refines this by its own rules afterwards.
    m.ma_centrale->setEnabled(Aantal == 0);
    m.m_netwerk->setEnabled(Aantal == 0);
  }
  // Stores the number and sums it into the running second.
  m.Loopstatistiek().TelRijdend(Aantal);
}

std::vector<u_lok::TLokRij*> TLokHakenVanMdi::LokkenInOpstelRegels() {
  // The pairs "from|to" (block ids) of the rules of kind "O" the operator did not switch off.
  std::set<std::pair<int32_t, int32_t>> paren;
  if (u_varfil::LijstDrgl)
    for (const std::string& id : platform::Splits(mdi_.OpstelVarRoutes, ',')) {
      const std::string naam = platform::Trim(id);
      if (naam.empty() || U_basis::ZoekItem(mdi_.UitgeschakeldeVarRoutes, naam) != 0) continue;
      int32_t nummer = 0;
      if (!IsGetal(naam, nummer)) continue;
      const u_varfil::TFileDrgl* regel = u_varfil::ZoekRecord(nummer, u_varfil::LijstDrgl);
      if (!regel) continue;
      for (const std::string& paar : platform::Splits(regel->vannaar, ',')) {
        const size_t streep = paar.find('|');
        int32_t van = 0, naar = 0;
        if (streep != std::string::npos && IsGetal(platform::Trim(paar.substr(0, streep)), van) &&
            IsGetal(platform::Trim(paar.substr(streep + 1)), naar))
          paren.emplace(van, naar);
      }
    }
  std::vector<u_lok::TLokRij*> lokken;
  if (paren.empty()) return lokken;
  for (u_lok::TLokRij* rij : mdi_.LokRijen)
    if (rij && rij->HuidigBlok && rij->VorigBlok && paren.count({rij->VorigBlok->Id, rij->HuidigBlok->Id}))
      lokken.push_back(rij);
  return lokken;
}

bool TLokHakenVanMdi::EcosLokkenKloppen(std::string& LokTekst) {
  std::vector<ToviComm::PEcosLoc> lijst;
  mdi_.com_digitaal->EcosGeefLocs(&lijst);
  // Every loco of the ECoS belongs to an active loco, a cab car or a hand controller.
  if (u_varia::EcosActieveLocs) {
    std::set<int32_t> bekend;
    for (const u_lok::TLokRij* rij : mdi_.LokRijen)
      if (rij) {
        bekend.insert(rij->EcosId);
        bekend.insert(rij->EcosId2);
      }
    if (u_varfil::LijstStuu)
      for (int i = 0; i < u_varfil::LijstStuu->Count(); ++i) bekend.insert(u_varfil::LijstStuu->Records(i)->ecosid);
    if (u_varfil::LijstHand)
      for (int i = 0; i < u_varfil::LijstHand->Count(); ++i) bekend.insert(u_varfil::LijstHand->Records(i)->ecosid);
    for (const ToviComm::PEcosLoc loc : lijst)
      if (loc && !bekend.count(loc->Id)) return false;
  }
  // Every run record has its loco there, with the same protocol (MFX: also address and name).
  for (const u_lok::TLokRij* rij : mdi_.LokRijen) {
    if (!rij) continue;
    const auto gelijk = [rij](const ToviComm::PEcosLoc loc) {
      if (!loc || loc->Id != rij->EcosId || loc->Protocol != rij->Protocol) return false;
      return rij->Protocol != "MFX" || (loc->Adres == rij->DecoderAdres && loc->Naam == rij->Naam);
    };
    if (rij->EcosId <= 0 || std::none_of(lijst.begin(), lijst.end(), gelijk)) {
      LokTekst = "Fout bij locomotief: " + rij->Naam;
      return false;
    }
  }
  return true;
}

}  // namespace u_f_mdi

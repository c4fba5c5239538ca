// Two steps of the model build that join blocks into larger units: the
// two-direction groups (a chain of blocks with the same group number, with
// the signal controls that lead along it) and the station tracks (two
// blocks forming one track of a station, table SPST).
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "berichten.h"
#include "u_modelhouder.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_groep.h"

namespace u_modelhouder {

using u_varrdn::TBlok;
using u_varrdn::TSeinBesturing;
using u_varrdn::TTweeRichtingsGroep;

namespace {

// A walk to the end of a chain that meets the same neighbour list this
// often is running in a circle.
constexpr int kMaxKetenHerhaling = 5;

std::string KetenBuurTekst(const std::vector<int32_t>& Buren) {
  std::string t;
  for (int32_t id : Buren) t += std::to_string(id) + ",";
  return t;
}

}  // namespace

void TModelHouder::MaakTweeRichtingsGroepen() {
  if (SeinBesturingen.empty()) return;
  // The first block of every group number, in the order the numbers are met.
  std::vector<TBlok*> eerste;
  std::map<int, bool> gezien;
  for (TBlok* b : Blokken) {
    if (!b || b->GroepNummer == 0) continue;
    if (gezien.emplace(b->GroepNummer, true).second) eerste.push_back(b);
  }
  for (TBlok* b : eerste) MaakTweeRichtingsGroep(b);
}

void TModelHouder::VolgTweeRichtingsKeten(std::vector<TBlok*>& Keten, TBlok* Vorig, TBlok* Blok) {
  if (!Blok) return;
  const int groep = Blok->GroepNummer;
  bool eersteVanWandeling = false;
  if (!Vorig) {
    // Find one end of the chain first.
    eersteVanWandeling = true;
    std::vector<std::string> spoor;
    TBlok* verlaten = nullptr;
    for (;;) {
      const std::vector<int32_t> buren = Blok->GeefBuurblokken();
      if (buren.size() != 2) break;
      TBlok* b1 = ZoekBlok(buren[0]);
      TBlok* b2 = ZoekBlok(buren[1]);
      if (!b1 || !b2) return;
      const bool g1 = b1->GroepNummer == groep;
      const bool g2 = b2->GroepNummer == groep;
      if (!g1 && !g2) return;
      if (g1 != g2) break;   // exactly one neighbour in the group: an end
      TBlok* volgende = b1 != verlaten ? b1 : b2;
      verlaten = Blok;
      Blok = volgende;
      const std::string tekst = KetenBuurTekst(Blok->GeefBuurblokken());
      if (std::count(spoor.begin(), spoor.end(), tekst) >= kMaxKetenHerhaling) {
        platform::Bericht("Fout in definitie van tweerichtingsgroep " + std::to_string(groep) +
                              ". Het betreft oa. bloknummer " + std::to_string(Blok->Nummer) + "!",
                          platform::BerichtSoort::Fout, platform::mbOK);
        return;
      }
      spoor.push_back(tekst);
    }
  }
  // Walk on from the end: the first neighbour that continues the chain is
  // followed, the others are not. A junction (three or more neighbours)
  // met after the first block ends the chain.
  while (Blok) {
    Keten.push_back(Blok);
    const std::vector<int32_t> buren = Blok->GeefBuurblokken();
    TBlok* volgende = nullptr;
    if (buren.size() < 3 || eersteVanWandeling) {
      for (int32_t id : buren) {
        TBlok* b = ZoekBlok(id);
        if (b && b->GroepNummer == Blok->GroepNummer && b != Vorig &&
            std::find(Keten.begin(), Keten.end(), b) == Keten.end()) {
          volgende = b;
          break;
        }
      }
    }
    eersteVanWandeling = false;
    Vorig = Blok;
    Blok = volgende;
  }
}

void TModelHouder::MaakTweeRichtingsGroep(TBlok* StartBlok) {
  std::vector<TBlok*> keten;
  VolgTweeRichtingsKeten(keten, nullptr, StartBlok);
  const int n = static_cast<int>(keten.size());
  std::vector<TSeinBesturing*> mee, tegen;
  for (int i = 0; i < n; ++i) {
    TBlok* blok = keten[static_cast<size_t>(i)];
    TBlok* vorig = i > 0 ? keten[static_cast<size_t>(i - 1)] : nullptr;
    TBlok* volgend = i + 1 < n ? keten[static_cast<size_t>(i + 1)] : nullptr;
    const bool laatste = i == n - 1;
    for (TSeinBesturing* s : SeinBesturingen) {
      if (!s || s->Blok != blok || s->Blokken.size() != 1) continue;
      TBlok* doel = s->Blokken.front();
      if ((!laatste && doel == volgend) || (laatste && doel != vorig)) {
        mee.push_back(s);
        s->EigenRichting = 1;
        s->Positie = i + 1;
        s->BlokkenTotEinde = n - i;
      }
      if ((i > 0 && doel == vorig) || (i == 0 && doel != volgend)) {
        tegen.insert(tegen.begin(), s);
        s->EigenRichting = 2;
        s->Positie = n - i;
        s->BlokkenTotEinde = i + 1;
      }
    }
  }
  if (n < 2 || (mee.empty() && tegen.empty())) return;
  auto* groep = new TTweeRichtingsGroep;
  for (TBlok* b : keten) groep->VoegBlokToe(b);
  for (TSeinBesturing* s : mee) groep->VoegVolgerToe(s);
  for (TSeinBesturing* s : tegen) groep->VoegVolgerToe(s);
  TweeRichtingsGroepen.push_back(groep);
}

void TModelHouder::ControleerStationsSporen() {
  const auto& lijst = u_varfil::LijstSpst;
  if (!lijst) return;
  for (int i = 0; i < lijst->Count(); ++i) {
    u_varfil::TFileSpst* spoor = lijst->Records(i);
    if (!spoor) continue;
    TBlok* b1 = ZoekBlok(spoor->blok1);
    TBlok* b2 = ZoekBlok(spoor->blok2);
    spoor->Blok1 = b1;
    spoor->Blok2 = b2;
    if (b1 && b2 && b1->BlokType == b2->BlokType) {
      b1->StationSpoor = spoor;
      b2->StationSpoor = spoor;
      continue;
    }
    if (b1) b1->StationSpoor = nullptr;
    if (b2) b2->StationSpoor = nullptr;
    std::vector<std::string> regels;
    if (b1 && b2) {
      auto typeNaam = [](const TBlok* b) { return b->BlokType ? b->BlokType->omschrijving : std::string(); };
      regels.push_back("- De blokken hebben een verschillend bloktype.\n  - Blok " + std::to_string(b1->Nummer) +
                       ": " + typeNaam(b1));
      regels.push_back("  - Blok " + std::to_string(b2->Nummer) + ": " + typeNaam(b2));
    } else {
      if (!b1) regels.push_back("- Blok 1 komt niet (meer) voor");
      if (!b2) regels.push_back("- Blok 2 komt niet (meer) voor");
    }
    std::string tekst =
        "Bij een spoor van een station zijn fouten geconstateerd. Het gaat hier om de onderstaande fouten:\n\n";
    for (size_t r = 0; r < regels.size(); ++r) tekst += (r ? "\n" : "") + regels[r];
    platform::Bericht(tekst, platform::BerichtSoort::Fout, platform::mbOK);
  }
}

}  // namespace u_modelhouder

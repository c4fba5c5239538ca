// Wiring the model after a load: the block pairs of the block file and the
// settings that the turnouts, signals, run records and siding groups take
// once the run-time model exists, the turnouts' reservations freed around
// the start phase, and the turnouts' timers served in a run.
#include <string>
#include <vector>

#include "Sein.h"
#include "Wissels.h"
#include "u_lok_rij.h"
#include "u_lok_stappen.h"
#include "u_modelhouder.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_opstel.h"

namespace u_modelhouder {

// ---- Block pairs -----------------------------------------------------------

void TModelHouder::AanmakenBlokParen() {
  BlokParen.clear();
  BlokParenV.clear();
  // Both lists are already empty here, so with neither mode on, IsBlokPaarVastgelegd answers false
  // and GeefBlokPaarSoort 0 for every pair.
  if (!u_varia::BlokSysteem && !u_varia::IsWdqDatabase) return;
  for (u_varrdn::TBlok* b : Blokken) b->VBuren.clear();
  u_varfilbaan::SluitBlok();
  u_varfilbaan::OpenBlok(0);
  try {
    while (u_varfilbaan::LeesBlom()) {
      const u_varfilbaan::TFileBlom& r = *u_varfilbaan::RecBlom;
      u_varrdn::TBlok* van = ZoekBlok(r.BlokID);
      u_varrdn::TBlok* naar = ZoekBlok(r.AnderBlokID);
      if (!van || !naar) continue;
      const bool soortV = r.Soort == "V";
      // In a Wdq database a "V" row goes to the block itself and never into BlokParenV, so
      // GeefBlokPaarSoort does not see it.
      if (soortV && u_varia::IsWdqDatabase) {
        van->VoegVBlokToe(naar, r.Richting);
        continue;
      }
      (soortV ? BlokParenV : BlokParen).push_back({r.BlokID, r.AnderBlokID, r.Richting});
    }
  } catch (...) {
    // Pairs read before the error stay in the lists; only the reader is closed before the error
    // goes on to the caller.
    u_varfilbaan::SluitBlok();
    throw;
  }
}

// The order of the blocks counts: a pair stored as 3 to 5 does not answer for 5 to 3. The "V"
// pairs are not consulted.
bool TModelHouder::IsBlokPaarVastgelegd(u_varrdn::TBlok* Van, u_varrdn::TBlok* Naar) {
  if (!Van || !Naar) return false;
  for (const TBlokPaar& p : BlokParen)
    if (p.Van == Van->Id && p.Naar == Naar->Id) return true;
  return false;
}

// Gives 0 for no "V" pair, 1 for a pair with its flag set and 2 for one without. The first match
// decides when a pair is stored twice.
int TModelHouder::GeefBlokPaarSoort(u_varrdn::TBlok* Van, u_varrdn::TBlok* Naar) {
  if (!Van || !Naar) return 0;
  for (const TBlokPaar& p : BlokParenV)
    if (p.Van == Van->Id && p.Naar == Naar->Id) return p.Vlag ? 1 : 2;
  return 0;
}

// ---- Settings handed to the elements ---------------------------------------

bool TModelHouder::MaakWisselsVrij(bool Vlag) {
  // The reservations go whatever Vlag is, except for turnouts with network role 2. Vlag only
  // decides the stored and returned state, which is its opposite.
  for (::Wissels::TWissel* w : Wissels)
    if (w->NetwerkRol != 2) w->WisReservering();
  WisselsVrijMaken = !Vlag;
  return WisselsVrijMaken;
}

void TModelHouder::ZetWisselInstellingen() {
  GedeeldeWissels.clear();
  for (::Wissels::TWissel* w : Wissels) {
    w->ZetAltijdZenden(u_varia::ZetWis);
    w->InitZenden = u_varia::WisselLater;
    w->RustTijd = u_varia::WisselsRustTijd;
    w->RustHand = u_varia::WisselsWisRustHand;
    w->TerugDuur = u_varia::WisselsTerugDef;
    // A turnout with network id 12 is entered under "12" when its role is 2, or when its role is 1
    // and NetwerkModus is on; id 0 is never entered. After a change of NetwerkModus this method
    // must therefore run again.
    if (w->NetwerkId != 0 && (w->NetwerkRol == 2 || (w->NetwerkRol == 1 && u_varia::NetwerkModus)))
      GedeeldeWissels.emplace(std::to_string(w->NetwerkId), w);
  }
  // The diagram shows the rest-time marks anew.
  for (::Wissels::TWissel* w : Wissels) w->update();
}

void TModelHouder::ZetSeinVertrekInstelling() {
  for (u_varrdn::TSeinBesturing* b : SeinBesturingen)
    if (b && b->Sein) b->Sein->VertrekBij0 = u_varia::SeinVertrekBij0;
}

void TModelHouder::HerberekenSnelheden() {
  for (u_lok::TLokRij* r : LokRijen)
    if (r) u_lok::HerberekenSnelheden(*r);
}

void TModelHouder::BijwerkenBlokgroep(u_varfil::TFileOpst* Record) {
  if (!Record) return;
  for (u_varrdn::TOpstelSpoor* g : Blokgroepen)
    if (g && g->Id == Record->id) {
      g->InitData(Record);
      return;
    }
}

void TModelHouder::BijwerkenBlokgroepen() {
  // The walk uses a copy of the list, so ScanSchaduw may change Blokgroepen without upsetting the
  // loop. Only the pointers are copied: a group must not be deleted meanwhile.
  for (u_varrdn::TOpstelSpoor* g : std::vector<u_varrdn::TOpstelSpoor*>(Blokgroepen))
    if (g) g->ScanSchaduw();
}

void TModelHouder::BijwerkenWdqBlokken() {
  if (!u_varia::IsWdqDatabase) return;
  for (u_varrdn::TBlok* b : Blokken) u_varrdn::ZetWdqMarkeringen(b);
}

void TModelHouder::VerwijderSeinUitDetectoren(::Wissels::TSein* Sein) {
  if (!Sein) return;
  const u_varrdn::TBezetDoel doel(Sein);
  for (u_varrdn::TBezet* p : Bezetmeldpunten) {
    if (!p) continue;
    // A signal can stand in a point's list more than once.
    for (;;) {
      // The combined length is the only sign that a pass removed something. If each call takes out
      // one entry, a signal twice in Items and once in Volgers gives 3, 1, 0, and the third pass
      // changes nothing and ends the loop. An absent list counts as 0.
      const size_t voor = (p->Items ? p->Items->size() : 0) + (p->Volgers ? p->Volgers->size() : 0);
      p->VerwijderItem(doel);
      p->VerwijderActie(doel);
      const size_t na = (p->Items ? p->Items->size() : 0) + (p->Volgers ? p->Volgers->size() : 0);
      if (na == voor) break;
    }
  }
}

// ---- Block-connection name lists -------------------------------------------

void TModelHouder::ZetNamenLijstenOud(bool Oud) {
  NamenLijstenOud = Oud;
  if (Oud) BouwNamenLijsten(true);
}

void TModelHouder::BouwNamenLijsten(bool Opnieuw) {
  // Without blocks the lists keep their old content; with blocks and Opnieuw false they are only
  // emptied.
  if (Blokken.empty()) return;
  VanViaNaarLijst.clear();
  VanNaarLijst.clear();
  VanNaarLijst2.clear();
  if (!Opnieuw) return;
  u_prcfil::BepaalBlokVanNaarUit(VanViaNaarLijst);
  u_prcfil::BepaalBlokVanNaar(VanNaarLijst, false);
  u_prcfil::BepaalBlokVanNaar(VanNaarLijst2, true);
  if (omgeving_) omgeving_->MeldNamenLijstenBijgewerkt();
}

// ---- The turnouts' timers --------------------------------------------------

void TModelHouder::VerwerkWisselTijden() {
  if (u_varia::TickNu < WisselTijdControle) return;
  // A general rest time concerns all turnouts; when it is 0, only those in WisselsEigenRusttijd
  // are served. The next round comes 500 ticks later at the earliest: after one at 10000, calls
  // before 10500 return at once.
  for (::Wissels::TWissel* w : u_varia::WisselsRustTijd != 0 ? Wissels : WisselsEigenRusttijd) w->VerwerkTijden();
  WisselTijdControle = u_varia::TickNu + 500;
}

}  // namespace u_modelhouder

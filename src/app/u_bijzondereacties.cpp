// The special actions: the build with its loop check, the jobs the actions
// queue, the effects they ask of the engine at once and the letter routines
// the delayed jobs call back.
#include "u_bijzondereacties.h"

#include <algorithm>
#include <functional>
#include <set>

#include "U_basis.h"
#include "Wissels.h"
#include "ansi.h"
#include "u_f_klok.h"
#include "u_besturingsloop.h"
#include "u_lok_automatisch.h"
#include "u_lok_claim.h"
#include "u_lok_diensten.h"
#include "u_lok_positie.h"
#include "u_lok_richting.h"
#include "u_lok_rij.h"
#include "u_lok_stappen.h"
#include "u_lok_stoppen.h"
#include "u_modelhouder.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "u_varrdn_acti.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_opstel.h"

namespace u_bijzondereacties {

namespace {

using u_varrdn::TActiObject;

// A text that StriktGetal refuses by throwing becomes a plain false, and Waarde then keeps its old
// value. Callers can so skip one bad entry and go on with the rest of a list.
bool LeesId(const std::string& Tekst, int& Waarde) {
  try {
    Waarde = platform::StriktGetal(Tekst);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Entries are compared as numbers and unreadable ones are passed over. An empty list matches
// nothing, so a caller for whom empty means "no restriction" must test for that first, as the
// siding branch of ActieActiveerVasteRoute does.
bool InLijst(const std::string& Lijst, int32_t Id) {
  if (Lijst.empty()) return false;
  for (const std::string& s : platform::Splits(Lijst, ','))
    if (int n = 0; LeesId(s, n) && n == Id) return true;
  return false;
}

// The trigger list of an action names the logical action text ("L" + id).
bool NoemtLogisch(const u_varfil::TFileActi& Actie, const std::string& Tekst) {
  if (Actie.bezetmelders.empty()) return false;
  // Whole trimmed entries are compared, so "L1" does not match an entry "L12".
  for (const std::string& s : platform::Splits(Actie.bezetmelders, ','))
    if (platform::Trim(s) == Tekst) return true;
  return false;
}

// The linked train type goes before the locomotive's own TreintypeLok; without a row the answer is
// -1.
int32_t TypeVan(const u_lok::TLokRij* Rij) { return Rij && Rij->Treintype ? Rij->Treintype->id : Rij ? Rij->TreintypeLok : -1; }

}  // namespace

TSpecialeActies::TSpecialeActies(u_modelhouder::TModelHouder& Model, TSpecialeActiesOmgeving& Omgeving)
    : model_(Model), omgeving_(Omgeving) {}

TSpecialeActies::~TSpecialeActies() {
  // Another object may have registered itself in the meantime; its registration must stay.
  if (u_varrdn::ActiDiensten == this) u_varrdn::ZetActiDiensten(nullptr);
}

// ---- Building ----

void TSpecialeActies::Aanmaken_Acties() {
  // The actions reach the program through these services from now on.
  u_varrdn::ZetActiDiensten(this);
  // Paired with the release at the end of the build: an early return added in between would leave
  // the clock standing.
  omgeving_.ModelklokPauze(true);
  omgeving_.WisMeldingControle();
  int meldingControleTijd = 0;

  // Actions of kind 13 that set a logical action which, through other
  // actions of kind 13, triggers them again would run for ever.
  std::set<int32_t> geweigerd;
  // Only active records of kind 13 can form the loops looked for; the search below walks over this
  // list alone.
  std::vector<u_varfil::TFileActi*> logisch;
  if (u_varfil::LijstActi)
    for (int i = 0; i < u_varfil::LijstActi->Count(); ++i)
      if (u_varfil::TFileActi* a = u_varfil::LijstActi->Records(i); a && a->actief && a->aansturing == 13)
        logisch.push_back(a);
  std::string regels;
  // Depth-first search from each action. Example: action 1 sets L5 on L7 and action 2 sets L7 on
  // L5. From 1 the path is L5, then L7 through action 2; action 1 names L7 and sets L5 again,
  // which is on the path, so both are refused.
  for (u_varfil::TFileActi* start : logisch) {
    if (start->acloid < 0 || geweigerd.count(start->id)) continue;
    // pad and acties run in step: acties[i] is the action that sets the text pad[i]. The slice
    // that cuts out a loop depends on this.
    std::vector<std::string> pad{"L" + std::to_string(start->acloid)};
    std::vector<u_varfil::TFileActi*> acties{start};
    std::set<std::string> bezocht;
    std::function<void()> zoek = [&] {
      for (u_varfil::TFileActi* a : logisch) {
        // pad.back() is read anew for each record, so the pops after the recursion must have
        // restored the path before the loop goes on.
        if (!NoemtLogisch(*a, pad.back())) continue;
        const std::string volgende = "L" + std::to_string(a->acloid);
        auto plek = std::find(pad.begin(), pad.end(), volgende);
        if (plek != pad.end()) {
          // The slice starts at the action that first set the repeated text and ends with the one
          // that sets it again. These can be the same record, so the result of the insert keeps it
          // from being listed twice.
          std::vector<u_varfil::TFileActi*> kring(acties.begin() + (plek - pad.begin()), acties.end());
          kring.push_back(a);
          for (u_varfil::TFileActi* k : kring)
            if (geweigerd.insert(k->id).second) regels += "\n- " + k->omschrijving;
          continue;
        }
        // A text is followed once per start, which bounds the recursion. This test must come after
        // the one for a loop: texts on the path are in bezocht too and would otherwise be skipped
        // before their loop was noticed.
        if (!bezocht.insert(volgende).second) continue;
        pad.push_back(volgende);
        acties.push_back(a);
        zoek();
        pad.pop_back();
        acties.pop_back();
      }
    };
    bezocht.insert(pad.front());
    zoek();
  }
  if (!regels.empty())
    omgeving_.ToonMelding(
        "In onderstaande speciale acties wordt gebruik gemaakt van logische acties. Door een onjuiste invoer kan "
        "er een oneindige loop ontstaan waar het programma geen raad mee weet.\n\nDe hier genoemde acties worden "
        "niet geactiveerd:" +
        regels);

  omgeving_.KoppelLogischeTabellen();

  // A rebuild registers the clock times afresh.
  if (u_f_klok::f_klok) u_f_klok::f_klok->WisTijdEvents();
  if (u_varfil::LijstActi)
    for (int i = 0; i < u_varfil::LijstActi->Count(); ++i) {
      u_varfil::TFileActi* r = u_varfil::LijstActi->Records(i);
      if (!r || !r->actief || geweigerd.count(r->id)) continue;
      // A negative functype means that the action names no decoder, so nothing is looked up.
      u_varrdn::TWisselDec* dec =
          r->functype < 0 ? nullptr
                          : model_.ZoekWisselDecoder(U_basis::CorrigeerDecoderSoort(static_cast<uint8_t>(r->functype)), r->adres);
      // Only these four kinds cannot do without a decoder. Other kinds are built with a null one,
      // and a refused record does not hold up those after it.
      if (!dec && (r->aansturing == 0 || r->aansturing == 1 || r->aansturing == 3 || r->aansturing == 4)) {
        omgeving_.ToonMelding("Bij actie " + r->omschrijving + " ligt een onbekende functiedecoder vast!");
        continue;
      }
      // The lists are only appended to here: building twice without emptying them would leave each
      // action in twice.
      auto* actie = new TActiObject(r, dec);
      (r->actiesoort == 4 ? model_.TijdActies : model_.Acties).push_back(actie);
      // The longest interval wins. With records of 500, 2000 and 1000 the time is set to 500, then
      // to 2000, and the last changes nothing. Without a kind 17 action above zero no time is set
      // after the wipe.
      if (r->aansturing == 17 && r->interval > meldingControleTijd) {
        meldingControleTijd = r->interval;
        omgeving_.ZetMeldingControleTijd(meldingControleTijd);
      }
    }
  // Sorting waits until the loop is done, so that events added during the build are put in order
  // in one go.
  if (u_f_klok::f_klok) u_f_klok::f_klok->SorteerTijdEvents();
  omgeving_.ModelklokPauze(false);
}

void TSpecialeActies::KoppelActieOpstelsporen() {
  for (TActiObject* a : model_.Acties) a->KoppelOpstelspoor();
  for (TActiObject* a : model_.TijdActies) a->KoppelOpstelspoor();
}

// Acties is searched first, so its action wins if an id were in both lists.
u_varrdn::TActiObject* TSpecialeActies::ZoekActie(int32_t Id) const {
  for (TActiObject* a : model_.Acties)
    if (a->Id == Id) return a;
  for (TActiObject* a : model_.TijdActies)
    if (a->Id == Id) return a;
  return nullptr;
}

// ---- Run state ----

void TSpecialeActies::BewaarActieStanden() {
  const std::vector<TActiObject*>& acties = model_.Acties;
  const std::vector<TActiObject*>& tijdActies = model_.TijdActies;
  // The two lists are saved in turns by index: with three actions and one timed action the order
  // is A0, T0, A1, A2.
  for (size_t i = 0; i < acties.size() || i < tijdActies.size(); ++i) {
    if (i < acties.size()) acties[i]->BewaarStand();
    if (i < tijdActies.size()) tijdActies[i]->BewaarStand();
  }
}

void TSpecialeActies::HerstelActieStand(const u_varfilbaan::TFileASav& Rec) {
  TActiObject* a = ZoekActie(Rec.ActieId);
  if (!a) return;
  // The siding group may not be linked yet when a state comes back; the link is made first so that
  // HerstelStand finds it in place.
  if (a->OpstelspoorId > 0 && !a->Opstelspoor) a->KoppelOpstelspoor();
  a->HerstelStand(Rec);
}

// ---- What the actions ask of the program ----

void TSpecialeActies::VoegActieJobToe(const std::string& Regel, u_varrdn::TActiObject* Actie) {
  if (Actie)
    omgeving_.VertraagdeActies().AddObject(Regel, Actie);
  else
    omgeving_.VertraagdeActies().Add(Regel);
}

void TSpecialeActies::VoegLogischeJobToe(const std::string& Regel, u_varfil::TFileAclo* Actie, bool Vervang) {
  // Replacing keeps the job's place in the list and changes only its text. If the action has no
  // job waiting, the line is added as usual.
  if (Vervang) {
    const int i = omgeving_.VertraagdeActies().IndexOfObject(Actie);
    if (i >= 0) {
      omgeving_.VertraagdeActies()[static_cast<size_t>(i)].Regel = Regel;
      return;
    }
  }
  omgeving_.VertraagdeActies().AddObject(Regel, Actie);
}

bool TSpecialeActies::NoodstopToegestaan() { return !omgeving_.NoodstopVerzocht(); }

bool TSpecialeActies::IsHsi88Bijgewerkt() { return omgeving_.IsHsi88Bijgewerkt(); }

void TSpecialeActies::ZetGeenGeluid(bool Aan) { omgeving_.ZetGeenGeluid(Aan); }

bool TSpecialeActies::WisselGeenGeluid() { return omgeving_.WisselGeenGeluid(); }

void TSpecialeActies::ZetGeenRook(bool Aan) { omgeving_.ZetGeenRook(Aan); }

bool TSpecialeActies::WisselGeenRook() { return omgeving_.WisselGeenRook(); }

void TSpecialeActies::VerlengMeldingControle(int Ms) { omgeving_.VerlengMeldingControle(Ms); }

bool TSpecialeActies::HeeftKlok() { return u_f_klok::f_klok != nullptr; }

std::string TSpecialeActies::VoegKlokTijdToe(int Minuut, int Id, const std::string& Letter) {
  // The clock fills in the key; without a clock it stays empty.
  std::string sleutel;
  if (u_f_klok::f_klok) u_f_klok::f_klok->VoegTijdEventToe(Minuut, Id, Letter, sleutel);
  return sleutel;
}

void TSpecialeActies::VerwerkKlokTijdActies(const std::string& Sleutel, int ActieId) {
  // An action may change the lists through its effects: a copy.
  const std::vector<TActiObject*> lijst = model_.TijdActies;
  // The copy holds pointers only. It protects the walk against changes to the list, but the
  // actions themselves must live until the loop ends.
  for (TActiObject* a : lijst) a->VerwerkKlokTijd(Sleutel, ActieId);
}

void TSpecialeActies::ActiesBezetStand() {
  for (u_varrdn::TBezet* p : model_.Bezetmeldpunten)
    if (p) p->MeldBlokkeerActies();
}

void TSpecialeActies::SpeelGeluidStop() {
  for (auto* lijst : {&model_.Acties, &model_.TijdActies})
    for (TActiObject* a : *lijst)
      if (a->NeemGeluidLoopt()) model_.SpeelGeluid("Stop geluid", 4, "stop communicatie");
}

// ---- Effects carried out at once ----

namespace {

// Kinds 6 and 7: couple a hand controller to a locomotive, or uncouple it.
void ActieHandregelaar(TActiObject* Actie) {
  u_varfil::TFileHand* hand = Actie->Handregelaar;
  // Coupling needs a controller and something to choose the locomotive by. Uncoupling is let
  // through, since it can fall back on the locomotive of the controller.
  if (Actie->Soort == 6 && !(hand && (Actie->Lok || Actie->Blok || Actie->TreintypeId > 0))) return;
  u_lok::TLokRij* rij = nullptr;
  // A block decides which locomotive is meant; one named as well only works as a filter. If the
  // action names another than the block holds, the block yields nothing.
  if (Actie->Blok) {
    rij = Actie->Blok->Lok;
    if (Actie->Lok && rij != Actie->Lok) rij = nullptr;
  } else {
    rij = Actie->Lok;
  }
  const auto typePast = [&](u_lok::TLokRij* r) { return Actie->TreintypeId <= 0 || TypeVan(r) == Actie->TreintypeId; };
  if (Actie->Soort == 7) {
    if (!rij && hand) rij = hand->Lok;
    if (!rij) return;
    // With a controller named, a locomotive run by a different controller is left alone.
    if (hand && rij->Handregelaar != hand) return;
    if (!typePast(rij)) return;
    u_lok::OntkoppelHandregelaar(*rij);
    return;
  }
  // A locomotive that already has a controller keeps it. A standing one is coupled at once, a
  // moving one only gets the controller noted as waiting.
  if (!rij || rij->Handregelaar || !typePast(rij)) return;
  if (u_lok::StaatStil(*rij))
    u_lok::ZetHandregelaar(*rij, hand);
  else
    rij->WachtendeHandregelaar = hand;
}

// The fixed route of the action for one locomotive when its train type (and
// Blok, when given, as its current block) match.
bool ZetVasteRoute(TActiObject* Actie, u_lok::TLokRij* Rij, u_varrdn::TBlok* Blok) {
  if (!Rij || !Actie->VasteRoute) return false;
  if (Actie->TreintypeId > 0 && TypeVan(Rij) != Actie->TreintypeId) return false;
  if (Blok && u_lok::GeefHuidigBlok(Rij) != Blok) return false;
  u_lok::LokDiensten().KiesVasteRouteBestemming(*Rij, Actie->VasteRoute);
  // True means that the route was asked for, not that the locomotive took it; the siding branch of
  // ActieActiveerVasteRoute checks that afterwards.
  return true;
}

}  // namespace

void TSpecialeActies::VoerActieEffectUit(u_varrdn::TActiObject* Actie, bool Waar) {
  // Effects belong to the change to true; a change to false does nothing here.
  if (!Actie || !Waar) return;
  u_varrdn::TBlok* blok = Actie->Blok;
  switch (Actie->Soort) {
    case 5: {
      u_lok::TLokRij* rij = blok ? blok->Lok : nullptr;
      // The block can name a locomotive whose current block is a different one; that locomotive
      // must not be stopped for this block.
      if (!rij || u_lok::GeefHuidigBlok(rij) != blok) return;
      u_lok::StopLok(rij, 7);
      u_lok::VrijgevenObjecten(*rij);
      blok->StartKnipperen();
      return;
    }
    case 6:
    case 7:
      ActieHandregelaar(Actie);
      return;
    case 15:
      // The one moving locomotive of the controller starts automatic running from the block.
      omgeving_.StartLokHandregelaar(Actie->Handregelaar, Actie->Blok, Actie->EerstKeren, Actie->NietNaar);
      return;
    case 38:
    case 39: {
      u_lok::TLokRij* rij = blok ? blok->Lok : nullptr;
      if (!rij || u_lok::GeefHuidigBlok(rij) != blok) return;
      u_lok::LokDiensten().BewaarTreinInBlok(*rij, Actie->Soort == 38 ? 1 : 2);
      Actie->VoegGeluidToe(false);
      return;
    }
    case 40: {
      u_lok::TLokRij* rij = Actie->GeefActieLok();
      // Claims are laid only for a locomotive that runs automatically.
      if (!rij || !u_lok::IsAutomatisch(rij)) return;
      for (u_varrdn::TBlok* b : Actie->ClaimBlokken) b->ClaimVoorLok(rij);
      for (::Wissels::TWissel* w : Actie->ClaimWissels) w->VoegClaimToe(rij->LokId);
      return;
    }
    default:
      return;
  }
}

void TSpecialeActies::VoerActieLetterUit(u_varrdn::TActiObject* Actie, char Letter) {
  if (!Actie) return;
  switch (Letter) {
    case 'A': ActieStopLok(Actie, true); break;
    case 'a': ActieStopLok(Actie, false); break;
    case 'B': ActieZetBlokGeblokkeerd(Actie); break;
    case 'C': ActieHefBlokkadeOp(Actie); break;
    case 'D': ActieActiveerVasteRoute(Actie); break;
    case 'E': ActieNoodstopLok(Actie); break;
    case 'P': ActieToonRijwindow(Actie); break;
    case 'Q': ActieSluitRijwindow(Actie); break;
    case 'T': ActieVerbergRijwindow(Actie); break;
    case 'W': ActieStuurRijwindow(Actie); break;
    case 'Y': ActieGaLok(Actie); break;
    default: break;
  }
}

// ---- Letter routines of the delayed jobs ----

void TSpecialeActies::ActieStopLok(u_varrdn::TActiObject* Actie, bool Aan) {
  if (!Actie) return;
  // Rows are gathered from two sources, by id and by train type. A locomotive in both is collected
  // twice, and gedaan makes sure it is handled once.
  std::vector<u_lok::TLokRij*> lokken;
  if (!Actie->StopLokken.empty())
    for (const std::string& s : platform::Splits(Actie->StopLokken, ','))
      if (int id = 0; LeesId(s, id))
        if (u_lok::TLokRij* r = model_.ZoekLok(id)) lokken.push_back(r);
  if (!Actie->StopTypes.empty())
    for (u_lok::TLokRij* r : model_.LokRijen)
      if (r && InLijst(Actie->StopTypes, TypeVan(r))) lokken.push_back(r);
  std::vector<u_lok::TLokRij*> gedaan;
  for (u_lok::TLokRij* r : lokken) {
    if (std::find(gedaan.begin(), gedaan.end(), r) != gedaan.end()) continue;
    gedaan.push_back(r);
    if (!u_lok::IsAutomatisch(r)) continue;
    // "Only in a siding block": the stop is set where the locomotive stands in one.
    if (Aan && Actie->AlleenInOpstel) {
      // The siding condition holds only for setting the stop. Lifting skips it, so a stop can be
      // taken off wherever the locomotive is by then.
      u_varrdn::TBlok* b = u_lok::GeefHuidigBlok(r);
      if (!b || !b->Opstelblok) continue;
    }
    u_lok::ZetHandmatigeStopDoorActie(r, Aan, false);
  }
}

void TSpecialeActies::ActieZetBlokGeblokkeerd(u_varrdn::TActiObject* Actie) {
  // A block already blocked by hand is left as it is, so a repeated job gives no second sound.
  if (!Actie || !Actie->Blok || Actie->Blok->HandBlok) return;
  Actie->Blok->ZetHandBlok(true);
  Actie->VoegGeluidToe(true);
}

void TSpecialeActies::ActieHefBlokkadeOp(u_varrdn::TActiObject* Actie) {
  if (!Actie || !Actie->Blok || !Actie->Blok->HandBlok) return;
  Actie->Blok->ZetHandBlok(false);
  Actie->VoegGeluidToe(true);
}

void TSpecialeActies::ActieActiveerVasteRoute(u_varrdn::TActiObject* Actie) {
  if (!Actie || !Actie->VasteRoute) return;
  if (Actie->OpstelspoorId > 0 && !Actie->Opstelspoor) Actie->KoppelOpstelspoor();
  // The target is chosen in a fixed order: locomotive, block, siding group, then all locomotives.
  // The first one filled in decides, even if it yields nothing: an unknown locomotive does not
  // fall through to the block.
  if (Actie->LokId > 0) {
    ZetVasteRoute(Actie, Actie->GeefActieLok(), nullptr);
    return;
  }
  if (Actie->Blok) {
    ZetVasteRoute(Actie, Actie->Blok->Lok, Actie->Blok);
    return;
  }
  if (Actie->Opstelspoor) {
    const u_varfil::TFileDvhe& route = *Actie->VasteRoute;
    // From a siding group at most one locomotive is sent per turn: the first in the order of
    // GeefLokken that is free, permitted and standing in the start block of the route.
    std::vector<u_lok::TLokRij*> lokken;
    Actie->Opstelspoor->GeefLokken(lokken);
    bool gevonden = false;
    for (u_lok::TLokRij* r : lokken) {
      if (!r || r->HandmatigeStop || u_lok::IsOpVasteTreinroute(r) || u_lok::GeefBestemming(r)) continue;
      // The list counts only if the route is not for all and the list is not empty; an empty list
      // shuts nobody out.
      if (!route.vooralle && !route.alleenvoor.empty() && !InLijst(route.alleenvoor, r->LokId)) continue;
      u_varrdn::TBlok* huidig = u_lok::GeefHuidigBlok(r);
      if (!huidig || huidig->Id != route.blokidstart) continue;
      if (!ZetVasteRoute(Actie, r, nullptr)) continue;
      // A locomotive that took neither route nor destination leaves the turn to the next one.
      if (!u_lok::IsOpVasteTreinroute(r) && !u_lok::GeefBestemming(r)) continue;
      gevonden = true;
      break;
    }
    // After a success the timer is disarmed. Otherwise an interval arms a new try, for example
    // tick 10000 plus 3000 gives 13000. Without an interval the action gives up: its logical
    // actions with actie 0 go to false and the timer is disarmed.
    if (gevonden) {
      Actie->VolgendeTijd = u_tick::kNietGewapend;
    } else if (Actie->Interval > 0) {
      Actie->VolgendeTijd = u_varia::TickNu + Actie->Interval;
    } else {
      for (u_varfil::TFileAclo* l : Actie->GeefLogischeActies())
        if (l->actie == 0) omgeving_.VerwerkLogischeActie(l, false);
      Actie->VolgendeTijd = u_tick::kNietGewapend;
    }
    return;
  }
  // The walk goes over a copy, so it holds even if choosing a route changes the model's list. The
  // train type test inside ZetVasteRoute still applies to each row.
  for (u_lok::TLokRij* r : std::vector<u_lok::TLokRij*>(model_.LokRijen)) ZetVasteRoute(Actie, r, nullptr);
}

void TSpecialeActies::ActieNoodstopLok(u_varrdn::TActiObject* Actie) {
  if (!Actie) return;
  // Unlike most letter routines this one does not ask for automatic running, so a hand-driven
  // locomotive is stopped as well.
  u_lok::TLokRij* rij = Actie->GeefActieLok();
  // Only a locomotive that has a speed step is stopped.
  if (!rij || u_lok::StaatStil(*rij)) return;
  u_lok::StopLok(rij, 7);
  omgeving_.ToonRijwindow(rij);
  Actie->VoegGeluidToe(true);
}

void TSpecialeActies::ActieToonRijwindow(u_varrdn::TActiObject* Actie) {
  if (!Actie) return;
  u_lok::TLokRij* rij = Actie->GeefActieLok();
  if (!rij || !u_lok::IsAutomatisch(rij)) return;
  // The window remembered from an earlier turn is closed first, so the action holds on to one at
  // most. This comes after the checks: without a suitable locomotive the old window stays.
  if (Actie->RijwindowLok) {
    omgeving_.SluitRijwindow(Actie->RijwindowLok);
    Actie->RijwindowLok = nullptr;
  }
  // Only kind 26 remembers its locomotive, which is what lets ActieSluitRijwindow close the window
  // later.
  if (Actie->Soort == 26) Actie->RijwindowLok = rij;
  omgeving_.ToonRijwindow(rij);
  Actie->VoegGeluidToe(true);
}

void TSpecialeActies::ActieVerbergRijwindow(u_varrdn::TActiObject* Actie) {
  if (!Actie) return;
  u_lok::TLokRij* rij = Actie->GeefActieLok();
  if (!rij || !u_lok::IsAutomatisch(rij)) return;
  omgeving_.SluitRijwindow(rij);
  // Forgetting the row here keeps a later closing job from acting on the same window again.
  if (Actie->RijwindowLok == rij) Actie->RijwindowLok = nullptr;
  Actie->VoegGeluidToe(true);
}

void TSpecialeActies::ActieSluitRijwindow(u_varrdn::TActiObject* Actie) {
  if (!Actie || !Actie->RijwindowLok) return;
  u_lok::TLokRij* rij = Actie->RijwindowLok;
  // The remembered row may have left the model since, so its address is looked up before anything
  // is read through it; the order of the two conditions matters. The memory is cleared in either
  // case.
  if (std::find(model_.LokRijen.begin(), model_.LokRijen.end(), rij) != model_.LokRijen.end() && u_lok::IsAutomatisch(rij))
    omgeving_.SluitRijwindow(rij);
  Actie->RijwindowLok = nullptr;
}

void TSpecialeActies::ActieStuurRijwindow(u_varrdn::TActiObject* Actie) {
  if (!Actie || Actie->LokId <= 0) return;
  u_lok::TLokRij* rij = model_.ZoekLok(Actie->LokId);
  // The reverse of the other window routines: only a locomotive that does not run automatically is
  // steered.
  if (!rij || u_lok::IsAutomatisch(rij)) return;
  // Turns only a standing locomotive whose direction differs. With "A" and Vooruit true the
  // comparison is true against false, so it turns; any other text leaves the direction alone.
  auto richting = [&] {
    if ((Actie->Richting == "V" || Actie->Richting == "A") && u_lok::StaatStil(*rij) &&
        rij->Vooruit != (Actie->Richting == "V"))
      u_lok::KeerRichting(*rij);
  };
  // Called before and after the step: a standing locomotive turns before it gets its speed, and
  // the second call acts only if it counts as standing once the step is set.
  richting();
  // A step of -1 leaves the speed as it is.
  if (Actie->Stap != -1) u_lok::ZetGewensteStap(*rij, Actie->Stap, true);
  richting();
  if (Actie->Licht == "A" || Actie->Licht == "U") {
    u_lok::ZetLicht(*rij, Actie->Licht == "A");
    rij->FunctiesGewijzigd = true;
  }
  // Position 1 stands for function "A" (64 + 1), position 3 for "C". With "J-N" C goes off and A
  // goes on, while B is skipped. The index is unsigned, so the loop counts down to 1 and subtracts
  // when reading.
  for (size_t i = Actie->Functies.size(); i >= 1; --i) {
    const char c = Actie->Functies[i - 1];
    if (c != 'J' && c != 'N') continue;
    u_lok::TLokFunc* f = u_lok::ZoekFunctie(rij, std::string(1, static_cast<char>(64 + i)));
    // The changed mark is set only on a real difference, so a repeated job marks nothing anew.
    if (f && f->Aan != (c == 'J')) {
      f->Aan = c == 'J';
      rij->FunctiesGewijzigd = true;
    }
  }
}

void TSpecialeActies::ActieGaLok(u_varrdn::TActiObject* Actie) {
  if (!Actie) return;
  u_lok::TLokRij* rij = Actie->GeefActieLok();
  if (!rij || !u_lok::IsAutomatisch(rij)) return;
  // The stop is lifted for each automatic locomotive that gets here; raised priority is added only
  // if the action asks for it.
  u_lok::OpheffenStop(rij);
  if (Actie->VerhoogVoorrang) omgeving_.ZetVerhoogdeVoorrang(rij);
  Actie->VoegGeluidToe(true);
}


}  // namespace u_bijzondereacties

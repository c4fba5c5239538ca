// Logical actions, counting functions and sequences in the control cycle:
// the evaluation of every condition kind, the propagation of a change, the
// counters and the stepping of the sequences.
#include <QAction>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "U_basis.h"
#include "Wissels.h"
#include "u_logica.h"
#include "u_lok.h"
#include "u_lok_diensten.h"
#include "u_lok_positie.h"
#include "u_varrdn.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_acti.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_lok.h"
#include "u_varrdn_opstel.h"
#include "u_f_mdi_hulp.h"
#include "u_vensterfabriek.h"

namespace u_logica {

namespace {

using u_f_mdi::hulp::kLogOverig;
using u_lok::TLokRij;
using u_varrdn::TBlok;
using u_varfil::TFileAclo;
using u_varfil::TFileTelf;

// The block has a loco and is that loco's current block.
bool HoudtLok(const TBlok* Blok) { return Blok && Blok->Lok && u_lok::GeefHuidigBlok(Blok->Lok) == Blok; }

// ZoekItem works on text, so the number is looked up as decimal digits; a result of 0 counts as
// absent.
bool InLijst(const std::string& Lijst, int64_t Waarde) {
  return U_basis::ZoekItem(Lijst, std::to_string(Waarde)) != 0;
}

// Compares by an operator text; Anders is the answer for any other text.
bool Vergelijk(const std::string& Teken, int64_t A, int64_t B, bool Anders) {
  // Two callers rely on Anders: the counter outputs pass the output's present value, so an empty
  // or unknown operator leaves it alone, while the counting kinds pass false.
  if (Teken == "=") return A == B;
  if (Teken == ">") return A > B;
  if (Teken == ">=") return A >= B;
  if (Teken == "<") return A < B;
  if (Teken == "<=") return A <= B;
  return Anders;
}

bool IsDinamo30() { return u_varia::DigitaalSysteem == 7 && u_varia::DinVersie >= 30; }

// Values are computed in 64 bits and narrowed here, so an overflow becomes an exception naming the
// counter instead of a wrapped number. Teller may be null; the name is then empty.
int32_t NaarInt32(int64_t Waarde, const TFileTelf* Teller) {
  if (Waarde < INT32_MIN || Waarde > INT32_MAX)
    throw std::overflow_error("Overloop van telfunctie \"" + (Teller ? Teller->omschrijving : std::string()) + "\"");
  return static_cast<int32_t>(Waarde);
}

// Round() as the value rules have it: halves to the even neighbour.
int64_t Rond(double Waarde, const TFileTelf* Teller) {
  // Under the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
  const double r = std::nearbyint(Waarde);
  // The condition is written as a negation so that NaN, for which both comparisons are false, is
  // refused as well. INT64_MAX is passed only to make NaarInt32 throw.
  if (!(r >= static_cast<double>(INT32_MIN) && r <= static_cast<double>(INT32_MAX))) NaarInt32(INT64_MAX, Teller);
  return static_cast<int64_t>(r);
}

}  // namespace

// ---- The evaluation of one cycle ----

void TLogischeActies::CyclusActies() {
  // 1. Sequences.
  if (u_varfil::LijstLseq) {
    for (int i = 0; i < u_varfil::LijstLseq->Count(); ++i) {
      u_varfil::TFileLseq* s = u_varfil::LijstLseq->Records(i);
      auto it = SequensStanden.find(s);
      // Index is -1 for a sequence at rest; otherwise it is the step that runs once Resterend has
      // run out.
      if (it == SequensStanden.end() || it->second.Index < 0) continue;
      TSequensStand& st = it->second;
      const int64_t nu = u_varia::TickNu;
      if (nu - st.LaatsteTick >= 1) {
        // A longer gap (a stalled cycle) is not counted.
        if (nu - st.LaatsteTick <= 1000) st.Resterend -= nu - st.LaatsteTick;
        // The tick is moved on even when the gap was too long to count, so a stall delays the
        // sequence and is not deducted later.
        st.LaatsteTick = nu;
      }
      if (st.Resterend > 0) continue;
      if (st.Index < static_cast<int32_t>(st.Stappen.size())) {
        // The step is copied and Index moved on before the change is passed on, because
        // VerwerkLogischeActie can come back to this same sequence. With Index at 1 or higher it
        // counts as running there, so a start trigger does not put it back to its first step.
        const TSequensStap stap = st.Stappen[static_cast<size_t>(st.Index)];
        ++st.Index;
        const char letter = stap.Tekst.empty() ? 'N' : stap.Tekst[0];
        // T toggles the action, W makes it true, and any other letter or an empty text makes it
        // false.
        const bool waarde = letter == 'T' ? !stap.Actie->waarde : letter == 'W';
        VerwerkLogischeActie(stap.Actie, waarde);
      }
      if (st.Index < 0) continue;  // stopped while its step was passed on
      if (st.Index >= static_cast<int32_t>(st.Stappen.size())) {
        // Without a start action there is no start condition to keep.
        const bool startWeg = st.Start && st.Start->waarde != s->aclo_waar1;
        // StopMerk is looked at only here, after the last step, so a sequence that is told to stop
        // still finishes its round.
        if (!s->herhalend || startWeg || st.StopMerk) {
          st.Resterend = 0;
          st.Index = -1;
          st.StopMerk = false;
          continue;
        }
        // A changed sequence is rebuilt between two rounds, never halfway one. The rebuilt list
        // can be empty, which ends the sequence below.
        if (st.Herbouwen) MaakSequens(s);
        if (st.Stappen.empty()) {
          st.Resterend = 0;
          st.Index = -1;
          continue;
        }
        st.Index = 0;
      }
      // The wait belongs to the step that comes next, after a wrap the first one. It replaces
      // Resterend, so a cycle that came late is not made up for, and a sequence does at most one
      // step per cycle.
      st.Resterend = GeefStapWachttijd(st.Stappen[static_cast<size_t>(st.Index)].Tekst);
    }
  }

  // 2. Counters that compute their value.
  if (u_varfil::LijstTelf)
    for (int i = 0; i < u_varfil::LijstTelf->Count(); ++i) {
      TFileTelf* t = u_varfil::LijstTelf->Records(i);
      // Counters with waardebep 0 are skipped: they change only through the events that
      // VerwerkLogischeActie reports. The others are computed before the passes, so that
      // conditions and outputs compare with fresh values.
      if (t->waardebep != 0) VerwerkTelfunctie(t, nullptr, false);
    }

  // 3. Passes until nothing changes any more.
  int passen = 0;
  // An action can depend on one that stands later in the list, so a single pass may work with an
  // old input. Each pass clears the flag, and a change that others may depend on sets it again.
  do {
    LogischeActiesGewijzigd = false;
    if (u_varfil::LijstAclo)
      for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i) {
        TFileAclo* r = u_varfil::LijstAclo->Records(i);
        TLogicaStand& k = Logica(r);
        // A plain action, kind 0, has nothing to compute; it is evaluated only during a pulse or
        // for the first time. All other active kinds are evaluated in every pass.
        if (!k.Actief || !(r->actie != 0 || k.Puls || k.EersteEvaluatie)) continue;
        bool w = BepaalLogischeActie(r, k);
        // The stored value is the inverted one. Conditions that keep their state therefore undo
        // the inversion in BepaalLogischeActie, or the action would flip in every pass.
        if (r->inverteer && r->actie != 0) w = !w;
        VerwerkLogischeActie(r, w);
      }
    if (u_varfil::LijstTelf)
      for (int i = 0; i < u_varfil::LijstTelf->Count(); ++i) {
        TFileTelf* t = u_varfil::LijstTelf->Records(i);
        auto it = TelKoppelingen.find(t);
        if (it == TelKoppelingen.end()) continue;
        for (size_t n = 0; n < 10; ++n) {
          TFileAclo* uit = it->second.Uitgangen[n];
          if (!uit) continue;
          // With operator ">=" and result value 5, a counter at 5 makes the output true and a
          // counter at 4 makes it false.
          const bool w = Vergelijk(t->resultwanneer[n], t->huidig, t->resultwaarde[n], uit->waarde);
          if (w != uit->waarde) {
            VerwerkLogischeActie(uit, w);
            // The actions of this pass have already been evaluated, so one that uses this output
            // needs another pass.
            LogischeActiesGewijzigd = true;
          }
        }
      }
    ++passen;
  } while (LogischeActiesGewijzigd && passen < kMaxLogischePassen);

  // 4. A loop that keeps changing stops automatic driving.
  if (passen >= kMaxLogischePassen && !omgeving_->IsNietRijden()) {
    // The test on IsNietRijden above keeps the log from getting the same line in every cycle once
    // driving has been stopped.
    omgeving_->KiesNietRijden();
    omgeving_->SchrijfLog(kLogOverig,
               "Fout in logische/speciale acties (AND/OR) en/of telfuncties; automatisch rijden wordt gestopt");
  }

  // 5. The special actions' own step.
  for (u_varrdn::TActiObject* a : model_.Acties)
    if (a) a->VerwerkCyclus();

  // 6. Formula counters again, with the states of this cycle.
  if (u_varfil::LijstTelf)
    for (int i = 0; i < u_varfil::LijstTelf->Count(); ++i) {
      TFileTelf* t = u_varfil::LijstTelf->Records(i);
      // A formula reads other counters, which may stand later in the list or have been changed by
      // the passes. Its outputs are compared with the new value in the next cycle.
      if (t->waardebep == 16) VerwerkTelfunctie(t, nullptr, false);
    }
}

// ---- The condition kinds ----

bool TLogischeActies::BepaalLogischeActie(TFileAclo* r, TLogicaStand& k) {
  const int64_t nu = u_varia::TickNu;
  const std::vector<TLokRij*>& lokken = omgeving_->GeefLogischeLokken(r);
  const std::vector<TBlok*>& blokken = k.Blokken;
  // Both helpers skip null entries and give false for an empty list, so a condition without locos
  // or blocks does not hold unless its case says otherwise.
  auto eenLok = [&](auto&& f) { return std::any_of(lokken.begin(), lokken.end(), [&](TLokRij* l) { return l && f(l); }); };
  auto eenBlok = [&](auto&& f) { return std::any_of(blokken.begin(), blokken.end(), [&](TBlok* b) { return b && f(b); }); };
  auto stap = [](TLokRij* l) { return u_lok::LokDiensten().GeefHuidigeStap(*l); };
  auto lengte = [](TLokRij* l) { return u_lok::LokDiensten().GeefTreinlengte(*l); };
  auto magKeren = [](TLokRij* l, TBlok* b) { return u_lok::LokDiensten().MagKeren(*l, b); };
  auto typeIn = [&](int64_t type) { return InLijst(r->treintype, type); };
  auto tractie = [](TLokRij* l) { return l->TractieRol != 0; };
  // Kinds 27 and 28: a train in the block that cannot go on.
  auto kanNietVerder = [&](TBlok* b) {
    return HoudtLok(b) && !u_lok::GeefVolgendBlok(b->Lok) && u_lok::IsAutomatisch(b->Lok) &&
           !u_lok::GeefDoorrijden(b->Lok);
  };
  // Kinds 36 and 37: every block that holds its loco has the protocol.
  auto protocolBlokken = [&](const char* protocol) {
    // This flag makes the answer false when no block holds its loco; without it, "all have the
    // protocol" would be true for nothing at all.
    bool een = false;
    for (TBlok* b : blokken) {
      if (!HoudtLok(b)) continue;
      if (b->Lok->Protocol != protocol) return false;
      een = true;
    }
    return een;
  };
  auto protocolLokken = [&](const char* protocol) {
    // all_of gives true for an empty list, hence this test first.
    if (lokken.empty()) return false;
    return std::all_of(lokken.begin(), lokken.end(), [&](TLokRij* l) { return l && l->Protocol == protocol; });
  };

  switch (r->actie) {
    case 0:
    case 51:
    case 52:
      // A pulse goes before the stored value. Set at tick 2000 for 500, it gives true up to 2499
      // and false from 2500. For kind 0 that false is then stored, and the action is not evaluated
      // again until something wakes it.
      if (k.Puls) {
        if (nu < k.PulsTot) return true;
        k.Puls = false;
        return false;
      }
      return r->actie == 0 ? r->waarde : false;
    case 1: return eenLok([&](TLokRij* l) { return stap(l) != 0; });
    case 2: return eenLok([&](TLokRij* l) { return stap(l) == 0; });
    case 3:
      return eenLok([&](TLokRij* l) {
        TBlok* h = u_lok::GeefHuidigBlok(l);
        return h && h->Lok && std::find(blokken.begin(), blokken.end(), h) != blokken.end();
      });
    case 4:
      // The answer below is a negation, so without this test a condition with no locos or no
      // blocks would be true.
      if (lokken.empty() || blokken.empty()) return false;
      return !eenLok([&](TLokRij* l) {
        TBlok* h = u_lok::GeefHuidigBlok(l);
        return h && h->Lok && std::find(blokken.begin(), blokken.end(), h) != blokken.end();
      });
    case 5:
      // Without this test a loco that has no next block would match an empty NaarBlok, null being
      // equal to null.
      if (!k.VanBlok || !k.NaarBlok) return false;
      return eenLok([&](TLokRij* l) {
        return u_lok::GeefHuidigBlok(l) == k.VanBlok && k.VanBlok->Lok && u_lok::GeefVolgendBlok(l) == k.NaarBlok;
      });
    case 6: return eenLok(tractie);
    case 7:
      return eenLok([&](TLokRij* l) {
        TBlok* h = u_lok::GeefHuidigBlok(l);
        return h && h->Lok && std::find(blokken.begin(), blokken.end(), h) != blokken.end() && tractie(h->Lok);
      });
    case 8:
      return eenLok([&](TLokRij* l) {
        // With LengteIncLoc the train length is set against the loco's own, held in units ten
        // times finer: LengteLoc 250 with train length 25 gives true, with 26 false. Without it,
        // length 0 is the test.
        const int tl = lengte(l);
        return u_varia::LengteIncLoc ? static_cast<int64_t>(l->LengteLoc) >= 10LL * tl : tl == 0;
      });
    case 9:
      return eenLok([&](TLokRij* l) {
        // The opposite test for a single loco. With several locos kinds 8 and 9 can both be true,
        // as one match is enough for each.
        const int tl = lengte(l);
        return u_varia::LengteIncLoc ? static_cast<int64_t>(l->LengteLoc) < 10LL * tl : tl != 0;
      });
    case 10:
      return HoudtLok(k.VanBlok) && typeIn(k.VanBlok->Lok->TreintypeId) && k.NaarBlok &&
             u_lok::GeefVolgendBlok(k.VanBlok->Lok) == k.NaarBlok;
    case 11: return eenBlok([](TBlok* b) { return b->IsVrijNaWachttijd(); });
    case 12: return eenBlok([](TBlok* b) { return !b->IsVrijNaWachttijd(); });
    case 13: return eenBlok([](TBlok* b) { return b->IsGeclaimdDoorAnder(nullptr); });
    case 14:
      // Looks back from the arrival block: its loco must have come from VanBlok. Kind 16 asks the
      // same, but only for the locos of the action.
      return HoudtLok(k.NaarBlok) && k.VanBlok && u_lok::GeefVorigBlok(k.NaarBlok->Lok) == k.VanBlok;
    case 15: return eenBlok(HoudtLok);
    case 16:
      if (!k.VanBlok || !k.NaarBlok) return false;
      return eenLok([&](TLokRij* l) {
        return u_lok::GeefHuidigBlok(l) == k.NaarBlok && k.NaarBlok->Lok && u_lok::GeefVorigBlok(l) == k.VanBlok;
      });
    case 17: return eenBlok([](TBlok* b) { return b->Lok && b->IsOpstelGroepKlaar(); });
    case 18: return eenBlok([](TBlok* b) { return b->Status == 1; });
    case 19: return eenBlok([&](TBlok* b) { return b->Status == 1 && b->Lok && !magKeren(b->Lok, b); });
    case 20: return eenBlok([&](TBlok* b) { return b->Status == 1 && b->Lok && magKeren(b->Lok, b); });
    case 21: return eenBlok([](TBlok* b) { return b->IsAlleenBewaard(); });
    // The block blinks for its error state.
    case 22: return eenBlok([](TBlok* b) { return b->Knipperen; });
    case 23:
      return HoudtLok(k.VanBlok) && k.NaarBlok && u_lok::GeefVolgendBlok(k.VanBlok->Lok) == k.NaarBlok;
    case 24:
      return eenBlok([&](TBlok* b) { return HoudtLok(b) && (stap(b->Lok) != 0 || omgeving_->HeeftRijOpdracht(b->Lok)); });
    case 25:
      return eenBlok([&](TBlok* b) { return HoudtLok(b) && stap(b->Lok) == 0 && !omgeving_->HeeftRijOpdracht(b->Lok); });
    case 26: return eenBlok([](TBlok* b) { return HoudtLok(b) && u_lok::GeefVolgendBlok(b->Lok); });
    case 27:
    case 28: {
      // While driving is off every train stands still, so being stuck means nothing, except when
      // an emergency stop is in force.
      if (omgeving_->IsNietRijden() && !omgeving_->IsNoodstop()) return false;
      return eenBlok([&](TBlok* b) {
        if (!kanNietVerder(b)) return false;
        if (r->actie == 27) return true;
        // Kind 28 also wants one of the loco's own routes to be in the action's route list; a loco
        // without routes does not count.
        for (const auto& route : b->Lok->TypeVarRoutes)
          if (!route.Id.empty() && U_basis::ZoekItem(r->treinroutes, route.Id) != 0) return true;
        return false;
      });
    }
    case 29:
      return eenBlok([&](TBlok* b) {
        if (HoudtLok(b)) return typeIn(b->Lok->TreintypeId);
        // A block without a loco is judged by the train type kept for it. A block whose loco has
        // another current block counts for neither kind 29 nor kind 30.
        return !b->Lok && typeIn(b->GeefBewaardTreintype());
      });
    case 30:
      return eenBlok([&](TBlok* b) {
        if (HoudtLok(b)) return !typeIn(b->Lok->TreintypeId);
        if (b->Lok) return false;
        const int32_t type = b->GeefBewaardTreintype();
        // Without the lower limit, a block for which no type is kept would count as holding a
        // train of another type.
        return type >= 1 && !typeIn(type);
      });
    case 31: return eenBlok([&](TBlok* b) { return HoudtLok(b) && !magKeren(b->Lok, b); });
    case 32: return eenBlok([&](TBlok* b) { return HoudtLok(b) && magKeren(b->Lok, b); });
    case 33:
    case 34: {
      // A list of locos of its own limits the condition to those locos.
      const bool alleenDeze = !r->locomotief.empty();
      const bool vooruit = r->actie == 33;
      return eenBlok([&](TBlok* b) {
        if (!HoudtLok(b) || b->Lok->Vooruit != vooruit) return false;
        return !alleenDeze || std::find(lokken.begin(), lokken.end(), b->Lok) != lokken.end();
      });
    }
    case 35:
      return eenBlok([&](TBlok* b) {
        return HoudtLok(b) &&
               std::find(model_.VerhoogdeVoorrang.begin(), model_.VerhoogdeVoorrang.end(), b->Lok) !=
                   model_.VerhoogdeVoorrang.end();
      });
    // On other systems the protocol is not tested: kind 36 then holds for any block with its loco,
    // and kind 37 for none. Kinds 42 and 43 divide the locos the same way.
    case 36: return IsDinamo30() ? protocolBlokken("DD") : eenBlok(HoudtLok);
    case 37: return IsDinamo30() && protocolBlokken("DA");
    case 38:
    case 39:
    case 40:
    case 41: {
      if (blokken.empty() || !k.TelfunctieA) return false;
      int32_t n = 0;
      for (TBlok* b : blokken) {
        if (!b) continue;
        bool telt = false;
        switch (r->actie) {
          case 38: telt = HoudtLok(b) && !omgeving_->IsRijdend(b->Lok, 2); break;
          case 39: telt = HoudtLok(b); break;
          case 40: telt = HoudtLok(b) && typeIn(b->Lok->TreintypeId); break;
          default:
            // Kind 41 is kind 40 extended with blocks that have no loco but do have a kept train
            // type; -1 is never counted.
            telt = HoudtLok(b) ? typeIn(b->Lok->TreintypeId)
                               : !b->Lok && b->GeefBewaardTreintype() != -1 && typeIn(b->GeefBewaardTreintype());
            break;
        }
        if (telt) ++n;
      }
      const int32_t a = k.TelfunctieA->huidig;
      // The numbers can change while the outcome does not: with ">" and counter value 1, going
      // from 3 to 4 blocks stays true. WaardenNuGewijzigd makes VerwerkLogischeActie pass it on
      // all the same.
      if (n != k.LaatsteAantal || a != k.LaatsteA) {
        k.LaatsteAantal = n;
        k.LaatsteA = a;
        k.WaardeGewijzigd = k.WaardenNuGewijzigd = true;
      }
      return Vergelijk(r->wanneer, n, a, false);
    }
    case 42: return !IsDinamo30() || protocolLokken("DD");
    case 43: return IsDinamo30() && protocolLokken("DA");
    case 44: return omgeving_->IsNietRijden();
    case 45: {
      QAction* opstel = *bronnen_.OpstelItem;
      return opstel && opstel->isChecked();
    }
    case 46: return omgeving_->IsVolgensBestemming();
    case 47: return omgeving_->IsGeheelAutomatisch();
    case 48:
      // AND: every plain input true and every negative input false. Without inputs it is true,
      // whereas the OR of kind 49 is false without inputs.
      return std::all_of(k.Ingangen.begin(), k.Ingangen.end(), [](TFileAclo* a) { return a->waarde; }) &&
             std::none_of(k.NegatieveIngangen.begin(), k.NegatieveIngangen.end(),
                          [](TFileAclo* a) { return a->waarde; });
    case 49:
      return std::any_of(k.Ingangen.begin(), k.Ingangen.end(), [](TFileAclo* a) { return a->waarde; }) ||
             std::any_of(k.NegatieveIngangen.begin(), k.NegatieveIngangen.end(),
                         [](TFileAclo* a) { return !a->waarde; });
    case 50: {
      // Without points the state is kept (as computed, before the invert flag).
      if (k.Bezetpunten.empty()) return r->inverteer ? !r->waarde : r->waarde;
      return std::any_of(k.Bezetpunten.begin(), k.Bezetpunten.end(),
                         [](u_varrdn::TBezet* p) { return p && p->IsBezet(); });
    }
    case 53: return u_varia::VoorrangType == 0;
    case 54: return u_varia::VoorrangType == 1;
    case 55: return u_varia::VoorrangType == 2;
    case 56: return u_varia::VoorrangType == 3;
    // Never true on the first evaluation, even if the time has not yet run out.
    case 57: return !k.EersteEvaluatie && nu < *bronnen_.NieuweDagTot;
    case 58: {
      u_varrdn::TExternTableau* paneel = model_.Koppeling(r).Tableau;
      return paneel && omgeving_->IsTableauAan(paneel);
    }
    case 59: {
      // The caller inverts the answer again, so returning the value before inversion leaves the
      // stored one as it is.
      const bool kept = r->inverteer ? !r->waarde : r->waarde;
      // Comparing needs two different counters; otherwise the action keeps its state.
      if (!k.TelfunctieA || !k.TelfunctieB || k.TelfunctieA == k.TelfunctieB) return kept;
      const int32_t a = k.TelfunctieA->huidig;
      const int32_t b = k.TelfunctieB->huidig;
      const int32_t c = k.TelfunctieC ? k.TelfunctieC->huidig : 0;
      // The correction is added to B: with A 7, B 5 and telfcorr 2, "=" compares 7 with 7 and is
      // true. With soortcorr 2 and C at 3 it compares 7 with 2. The sum is made in 64 bits, so it
      // cannot overflow.
      int64_t correctie = r->telfcorr;
      if (k.TelfunctieC && r->soortcorr == 1) correctie = c;
      if (k.TelfunctieC && r->soortcorr == 2) correctie = -static_cast<int64_t>(c);
      if (a != k.LaatsteA || b != k.LaatsteB || c != k.LaatsteC) {
        k.LaatsteA = a;
        k.LaatsteB = b;
        k.LaatsteC = c;
        k.WaardeGewijzigd = k.WaardenNuGewijzigd = true;
      }
      return Vergelijk(r->wanneer, a, static_cast<int64_t>(b) + correctie, false);
    }
    case 60: {
      // Both ticks are shared by all actions of kind 60. The pulse starts at least 10000 ticks
      // after opgeheven, and only when nothing is left to process. Lifted at 5000 with an empty
      // queue at 15000, it is true up to and including 16000; the first evaluation after that
      // disarms both.
      int64_t& opgeheven = *bronnen_.NoodstopOpgeheven;
      int64_t& pulsTot = *bronnen_.NoodstopPulsTot;
      if (opgeheven == u_tick::kNietGewapend && pulsTot == u_tick::kNietGewapend) return false;
      if (pulsTot == u_tick::kNietGewapend) {
        if (opgeheven == u_tick::kNietGewapend || nu - opgeheven < 10000 || model_.GeefAantalTeVerwerken() > 0) return false;
        pulsTot = nu + 1000;
      }
      if (nu <= pulsTot) return true;
      opgeheven = pulsTot = u_tick::kNietGewapend;
      return false;
    }
    default:
      // An unknown kind is only logged and keeps its state.
      omgeving_->SchrijfTestLog("Tf_mdi.CyclusActies: aanvullen!");
      return r->inverteer ? !r->waarde : r->waarde;
  }
}

// ---- Passing a change on ----

void TLogischeActies::VerwerkLogischeActie(TFileAclo* Actie, bool Waarde) {
  if (!Actie) return;
  TLogicaStand& k = Logica(Actie);
  // Remembered here because the flag is cleared further down, while the later steps still depend
  // on it.
  const bool eerste = k.EersteEvaluatie;
  const bool telSoort = (Actie->actie >= 38 && Actie->actie <= 41) || Actie->actie == 59;
  // The changed values of a counting kind are passed on once.
  const bool waardenGewijzigd = telSoort && k.WaardenNuGewijzigd;
  // Cleared before the early return, so that one change of the numbers is passed on no more than
  // once.
  k.WaardenNuGewijzigd = false;
  if (Waarde == Actie->waarde && !eerste && !waardenGewijzigd) return;
  // The result of an AND or OR can be the input of another one that was already evaluated in this
  // pass.
  if (Actie->actie == 48 || Actie->actie == 49) LogischeActiesGewijzigd = true;

  if (!eerste) {
    // Copies: a counter or a group may change the links while being told.
    const std::vector<TFileTelf*> tellers = k.Telfuncties;
    // This must come before the new value is stored: VerwerkTelfunctie compares Waarde with
    // Actie->waarde to see whether the action really changed. The same goes for the departure
    // groups below, which react only to false becoming true.
    for (TFileTelf* t : tellers) VerwerkTelfunctie(t, Actie, Waarde);
    if (Waarde && !Actie->waarde) {
      const std::vector<u_varrdn::TOpstelSpoor*> groepen = model_.Koppeling(Actie).Blokgroepen;
      for (u_varrdn::TOpstelSpoor* g : groepen)
        if (g) g->LaatEersteVertrekken();
    }
  }

  // The first evaluation after a reset starts no sequences, unless the start value of the action
  // is 3 or 6.
  if (!eerste || Actie->startwaarde == 3 || Actie->startwaarde == 6) {
    const std::vector<u_varfil::TFileLseq*> sequensen = k.Sequensen;
    for (u_varfil::TFileLseq* s : sequensen) {
      auto it = SequensStanden.find(s);
      if (it == SequensStanden.end()) continue;
      TSequensStand& st = it->second;
      const bool isStart = Actie == st.Start;
      const bool isStop = Actie == st.Stop;
      // Either match starts a sequence at rest. One that is running just goes on, with its stop
      // mark cleared.
      if ((isStart && Waarde == s->aclo_waar1) || (isStop && Waarde == s->aclo_waar2)) {
        st.StopMerk = false;
        if (st.Index < 0) {
          // Rebuilt only at rest, as a running sequence still has its Index in the old list.
          if (st.Herbouwen) MaakSequens(s);
          // A sequence without steps has nothing to start.
          if (!st.Stappen.empty()) {
            st.Index = 0;
            st.Resterend = GeefStapWachttijd(st.Stappen.front().Tekst);
            // Without this the time the sequence stood still would be taken off its first wait.
            st.LaatsteTick = u_varia::TickNu;
          }
        }
      }
      if (Actie == st.Zolang && st.Index >= 0) {
        // A Zolang action of its own stops the sequence when it becomes true; one that is also the
        // start or stop action does so when it becomes false. This comes after the start above, so
        // a sequence started by false on that same action runs for one round.
        const bool ookStartOfStop = isStart || isStop;
        if ((!ookStartOfStop && Waarde) || (ookStartOfStop && !Waarde)) st.StopMerk = true;
      }
    }
  }

  if (!eerste && u_varia::Uitgebreid) {
    // The lines of the first list follow both true and false; those of the other three are told
    // only of true, with 2 to 4 as the first argument.
    for (u_varfil::TFileLofu* regel : k.LokRegels[0]) ZetLokFunctieRegel(1, Waarde, regel);
    if (Waarde)
      for (int m = 1; m <= 3; ++m)
        for (u_varfil::TFileLofu* regel : k.LokRegels[static_cast<size_t>(m)]) ZetLokFunctieRegel(m + 1, true, regel);
  }

  // Everything above works with the old value; the windows, switches, blocks and special actions
  // below must find the new one.
  Actie->waarde = Waarde;
  k.EersteEvaluatie = false;
  u_vensterfabriek::MeldKindWindows(bronnen_.Venster, "f_loac", u_vensterfabriek::WM_ToonLogischeActie, Actie->id);

  if (k.Schakelaar) k.Schakelaar->SetAan(Waarde);
  // Invert changes only what this switch shows, not the value of the action.
  if (k.IndicatieSchakelaar) k.IndicatieSchakelaar->ToonActieUitkomst(k.IndicatieSchakelaar->Invert ? !Waarde : Waarde);

  // Blocks that use the action: a speed limit makes their loco take its step
  // again, a switch-off option is applied again.
  const std::vector<TBlok*> blokken = u_varrdn::GeefActieBlokken(Actie);
  for (TBlok* b : blokken) {
    if (!b || !b->Lok) continue;
    const bool snelheid = std::find(b->DynSnelheidActie.begin(), b->DynSnelheidActie.end(), Actie) !=
                              b->DynSnelheidActie.end() ||
                          std::find(b->TypeSnelheidActie.begin(), b->TypeSnelheidActie.end(), Actie) !=
                              b->TypeSnelheidActie.end();
    if (snelheid && u_varrdn::LokDiensten) u_varrdn::LokDiensten->ZetBlokGegevensGewijzigd(b->Lok);
    if (Actie == b->ActieGeenVoorrangNa || Actie == b->ActieGeenKeerVertraging || Actie == b->ActieGeenVrijeTijd ||
        Actie == b->ActieGeenWachttijd)
      b->PasActiesToe(b->Lok);
  }

  // Copied for the same reason as the counters: an action may change the links while it is being
  // told.
  const std::vector<u_varrdn::TActiObject*> acties = model_.Koppeling(Actie).Acties;
  for (u_varrdn::TActiObject* a : acties)
    if (a) a->LogischeActieWijziging(Actie);
}

// ---- Events of the program ----

void TLogischeActies::MeldLogischeGebeurtenis(int Soort) {
  // Only arms the pulse; the value changes when CyclusActies next evaluates the action.
  // BepaalLogischeActie looks at a pulse for kinds 0, 51 and 52 alone.
  if (!u_varfil::LijstAclo) return;
  for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i) {
    TFileAclo* r = u_varfil::LijstAclo->Records(i);
    if (r->actie != Soort) continue;
    TLogicaStand& k = Logica(r);
    k.Puls = true;
    k.PulsTot = u_varia::TickNu + 1000;
  }
}

// Makes the action true for Ms ticks from now. A second call replaces the end time, even by an
// earlier one. The flag asks for another pass when the call comes from within a pass.
void TLogischeActies::ZetWaarTot(u_varfil::TFileAclo* Actie, int Ms) {
  if (!Actie) return;
  TLogicaStand& k = Logica(Actie);
  k.Puls = true;
  k.PulsTot = u_varia::TickNu + Ms;
  LogischeActiesGewijzigd = true;
}

// Prepares all actions for a first evaluation, in which VerwerkLogischeActie stores the value but
// does not tell counters or departure groups, so that starting up is not counted as a change.
void TLogischeActies::ResetLogischeActies() {
  *bronnen_.NoodstopOpgeheven = u_tick::kNietGewapend;
  *bronnen_.NoodstopPulsTot = u_tick::kNietGewapend;
  if (!u_varfil::LijstAclo) return;
  for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i) {
    TFileAclo* r = u_varfil::LijstAclo->Records(i);
    TLogicaStand& k = Logica(r);
    k.EersteEvaluatie = true;
    for (auto& lijst : k.LokRegels) lijst.clear();
    // Written directly, without passing it on. Start value 3 gives true and 5 gives false; with
    // any other the action keeps the value it had.
    if (r->startwaarde == 3) r->waarde = true;
    if (r->startwaarde == 5) r->waarde = false;
  }
  // Comes after the loop because that has emptied the LokRegels of every action.
  if (u_varia::Uitgebreid && u_varfil::LijstLofu && u_varfil::LijstLofu->Count() > 0) KoppelLokFunctieRegels();
}

// ---- Counting functions ----

void TLogischeActies::VerwerkTelfunctie(TFileTelf* Teller, TFileAclo* Actie, bool Waarde) {
  // Works in two ways. With an action it handles one event and moves the counter by at most one
  // step or resets it; without one it computes the value anew from waardebep.
  if (!Teller) return;
  // The open counter results windows hear of a value that changed, once.
  struct TMeldWijziging {
    QObject* venster;
    TFileTelf* teller;
    int32_t voor;
    // A destructor, so that the message goes out on every return. After an overflow exception the
    // value is still the old one and nothing is sent.
    ~TMeldWijziging() {
      if (teller->huidig != voor)
        u_vensterfabriek::MeldKindWindows(venster, "f_telu", u_vensterfabriek::WM_VerversTeller, teller->id);
    }
  } meld{bronnen_.Venster, Teller, Teller->huidig};
  TTelKoppeling& tk = TelKoppelingen[Teller];
  auto omhoog = [&] {
    // With limits 0 and 9, a counter at 9 goes to 0 when maxcycl is set and otherwise stays at 9;
    // omlaag mirrors this at the lower limit.
    if (Teller->huidig < Teller->maxwaarde) ++Teller->huidig;
    else if (Teller->maxcycl) Teller->huidig = Teller->minwaarde;
  };
  auto omlaag = [&] {
    if (Teller->huidig > Teller->minwaarde) --Teller->huidig;
    else if (Teller->mincycl) Teller->huidig = Teller->maxwaarde;
  };

  if (Actie) {
    const std::string id = std::to_string(Actie->id);
    // Still the old value, because VerwerkLogischeActie stores the new one only after telling the
    // counters.
    const bool was = Actie->waarde;
    // The lists are tried in this order and the first that has the action decides, so an action in
    // two lists counts once.
    if (U_basis::ZoekItem(Teller->acloidplus, id) != 0) {
      if (Waarde && !was) omhoog();
    } else if (U_basis::ZoekItem(Teller->acloidmin, id) != 0) {
      if (Waarde && !was) omlaag();
    } else if (U_basis::ZoekItem(Teller->acloidtogplus, id) != 0) {
      // Counts up on true and down on false, so the counter follows how many of these actions are
      // true; the next list does the reverse.
      if (Waarde != was) Waarde ? omhoog() : omlaag();
    } else if (U_basis::ZoekItem(Teller->acloidtogmin, id) != 0) {
      if (Waarde != was) Waarde ? omlaag() : omhoog();
    } else if (Actie->id == Teller->acloidreset && Waarde) {
      // There is no test for a change here: an action that stays true but reports new numbers
      // resets the counter again.
      Teller->huidig = Teller->startwaarde;
    }
    return;
  }

  const uint8_t soort = Teller->waardebep;
  const bool telBlokken = (soort >= 7 && soort <= 15) || soort == 17 || soort == 18;
  if (Teller->bijwerken && telBlokken) {
    // 1 takes all blocks, 2 only those with Opstelblok and 3 only those without it. For any other
    // value the linked list stays as it is. The choice is kept until bijwerken is set again.
    if (Teller->bloksel >= 1 && Teller->bloksel <= 3) {
      tk.Blokken.clear();
      for (TBlok* b : model_.Blokken)
        if (b && (Teller->bloksel == 1 || b->Opstelblok == (Teller->bloksel == 2))) tk.Blokken.push_back(b);
    }
    Teller->bijwerken = false;
  }

  auto lengteOk = [&](TLokRij* l) {
    if (Teller->tellengte == 0) return true;
    const int tl = u_lok::LokDiensten().GeefTreinlengte(*l);
    // Both limits include the given length itself.
    if (Teller->tellengte == 1) return tl <= Teller->tellengtecm;
    if (Teller->tellengte == 2) return tl >= Teller->tellengtecm;
    return false;
  };
  auto telLokken = [&](auto&& f) {
    int64_t n = 0;
    for (TLokRij* l : model_.LokRijen)
      if (l && f(l)) ++n;
    return n;
  };
  auto telBlokkenMet = [&](auto&& f) {
    int64_t n = 0;
    for (TBlok* b : tk.Blokken)
      if (b && f(b)) ++n;
    return n;
  };
  auto rijdt = [&](TLokRij* l) { return omgeving_->IsRijdend(l, 2); };

  const int64_t o = Teller->waardebepcor;
  // Starting from the current value lets kind 0 and unknown kinds keep it.
  int64_t w = Teller->huidig;
  switch (soort) {
    case 0: break;
    case 1: w = o + static_cast<int64_t>(model_.LokRijen.size()); break;
    case 2: w = o + telLokken([](TLokRij* l) { return u_lok::IsAutomatisch(l); }); break;
    case 3: w = o + telLokken([](TLokRij* l) { return !u_lok::IsAutomatisch(l); }); break;
    case 4:
      w = o + telLokken([](TLokRij* l) { return !u_lok::LokDiensten().MagKeren(*l, u_lok::GeefHuidigBlok(l)); });
      break;
    case 5:
      w = o + telLokken([](TLokRij* l) { return u_lok::LokDiensten().MagKeren(*l, u_lok::GeefHuidigBlok(l)); });
      break;
    case 6: w = o; break;
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      w = o + telBlokkenMet([&](TBlok* b) {
            if (!HoudtLok(b) || !lengteOk(b->Lok)) return false;
            TLokRij* l = b->Lok;
            if (soort >= 10 && !u_lok::IsAutomatisch(l)) return false;
            if (soort >= 13 && omgeving_->IsHandmatigeStop(l)) return false;
            // Kinds 7 to 15 are three groups of three: all trains, automatic ones, and automatic
            // ones without a manual stop. Within a group the order is all, moving, standing. Kind
            // 11 gives (11 - 7) % 3 = 1: moving automatic trains.
            switch ((soort - 7) % 3) {
              case 1: return rijdt(l);
              case 2: return !rijdt(l);
              default: return true;
            }
          });
      break;
    case 16: {
      // The terms are worked out strictly from left to right, without precedence: add 5, multiply
      // by 4, subtract 2 gives (0 + 5) * 4 - 2 = 18. The correction o plays no part here.
      w = 0;
      for (size_t n = 0; n < 10; ++n) {
        const uint8_t op = Teller->optie[n];
        if (op < 1 || op > 4) continue;
        int64_t term = Teller->waarde[n];
        bool vanTeller = false;
        // A fixed value of 0 means that the linked counter supplies the term; without such a
        // counter the term is skipped.
        if (term == 0) {
          if (!tk.Telfuncties[n]) continue;
          term = tk.Telfuncties[n]->huidig;
          vanTeller = true;
        }
        switch (op) {
          case 1: w += term; break;
          case 2: w -= term; break;
          case 3: w *= term; break;
          default:
            // Dividing by a counter that stands at 0 gives 0 instead of an error. Other quotients
            // are rounded: 7 / 2 gives 4 and 5 / 2 gives 2.
            w = term == 0 && vanTeller ? 0 : Rond(static_cast<double>(w) / static_cast<double>(term), Teller);
            break;
        }
        // Checked after each term, so that w stays within 32 bits and the next product always fits
        // in 64.
        NaarInt32(w, Teller);
      }
      break;
    }
    case 17: w = o + telBlokkenMet([](TBlok* b) { return !b->IsVrij(); }); break;
    case 18: w = o + telBlokkenMet([](TBlok* b) { return b->IsVrij(); }); break;
    default: break;
  }
  if (soort != 0) {
    // Computed kinds add the present state of the linked actions each time; for kind 0 they were
    // already counted as events.
    for (TFileAclo* a : tk.Plus)
      if (a->waarde) ++w;
    for (TFileAclo* a : tk.Min)
      if (a->waarde) --w;
    // A value outside the limits jumps to the opposite limit and the excess is lost: with 0 to 9
    // and maxcycl, 12 becomes 0, not 2.
    if (w < Teller->minwaarde) w = Teller->mincycl ? Teller->maxwaarde : Teller->minwaarde;
    else if (w > Teller->maxwaarde) w = Teller->maxcycl ? Teller->minwaarde : Teller->maxwaarde;
  }

  if (!Teller->waardebewerk.empty()) {
    char teken = 0;
    int32_t getal = 0;
    if (LeesFormule(Teller->waardebewerk, teken, getal)) {
      // Applied after the limits, so the result may lie outside them. Any sign other than '*'
      // divides: 7 with number 3 gives 2.
      w = teken == '*' ? Rond(static_cast<double>(getal) * static_cast<double>(w), Teller)
                       : Rond(static_cast<double>(w) / static_cast<double>(getal), Teller);
    } else if (!tk.FormuleGemeld) {
      // This runs in every cycle, so the flag keeps an invalid formula from filling the log.
      tk.FormuleGemeld = true;
      omgeving_->SchrijfLog(kLogOverig, "Telfunctie \"" + Teller->omschrijving + "\": bewerking \"" + Teller->waardebewerk +
                                 "\" is ongeldig en wordt niet uitgevoerd");
    }
  }
  // The only place where a computed value is stored; if the conversion throws, the counter keeps
  // its old value.
  Teller->huidig = NaarInt32(w, Teller);
}

}  // namespace u_logica

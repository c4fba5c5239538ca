// The block position of a run record: putting a locomotive into a block and
// taking it out, the next block and the destination, the DINAMO module
// chain that follows the train, and the queries on the reservation chain
// and on departing.
#include "u_lok_positie.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ansi.h"
#include "u_lok_blok.h"
#include "u_lok_centrale.h"
#include "u_lok_diensten.h"
#include "u_varfil.h"
#include "u_systemen.h"
#include "u_varia.h"
#include "u_varnet.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "veldlezer.h"

namespace u_lok {

namespace {

using namespace u_systemen;


// Moves a run record through the layout and keeps everything hanging on its block references in
// step. ZetVolgendBlok reserves the block ahead and, on DINAMO, extends the module chain towards
// it; ZetInBlok then makes a block the current one, resets what belonged to the previous stay, and
// settles routes, history and service limits. WisBlokModuleKeten and StartBlokModuleKeten drop and
// rebuild that chain, whose list, first and last module must agree with each other. The remaining
// functions are mostly queries that combine the record, its reserved blocks and the services from
// LokDiensten and BlokDiensten.
bool IsDinamo() { return u_varia::DigitaalSysteem == kDinamo; }

// Splits a comma list into its items (empty items kept out).
std::vector<std::string> Items(const std::string& Lijst) {
  std::vector<std::string> items;
  size_t begin = 0;
  // The bound includes size() itself: after the last item begin becomes size() + 1, which ends the
  // loop. Thus "4,,7," yields 4 and 7.
  while (begin <= Lijst.size()) {
    size_t einde = Lijst.find(',', begin);
    if (einde == std::string::npos) einde = Lijst.size();
    if (einde > begin) items.push_back(Lijst.substr(begin, einde - begin));
    begin = einde + 1;
  }
  return items;
}

// The inverse of Items for lists without empty items; an empty vector gives an empty string.
std::string Samen(const std::vector<std::string>& Items) {
  std::string tekst;
  for (const std::string& item : Items) {
    if (!tekst.empty()) tekst += ',';
    tekst += item;
  }
  return tekst;
}

// Appends the block number to the history (not twice in a row) and keeps
// at most u_varia::MaxAfgelegdeRoute entries.
void VoegToeAanHistorie(TLokRij& Rij, const u_varrdn::TBlok& Blok) {
  std::vector<std::string> items = Items(Rij.BlokHistorie);
  const std::string nummer = std::to_string(Blok.Nummer);
  if (items.empty() || items.back() != nummer) items.push_back(nummer);
  const size_t maximum = u_varia::MaxAfgelegdeRoute;
  // Drops the oldest entries from the front. With a maximum of 3, history 4,7,9 and new block 12,
  // the first of the four entries goes and 7,9,12 remains.
  if (items.size() > maximum) items.erase(items.begin(), items.end() - static_cast<std::ptrdiff_t>(maximum));
  Rij.BlokHistorie = Samen(items);
}

// Removes every item equal to Id from the route list; true when one went.
bool VerwijderRoute(TLokRij& Rij, int32_t Id) {
  return std::erase(Rij.Dienstregelingen, std::to_string(Id)) > 0;
}

// Compares decimal text, the form in which routes are stored; WdqOnderhoudNodig uses it to avoid
// adding a route twice.
bool HeeftRoute(const TLokRij& Rij, int32_t Id) {
  return std::find(Rij.Dienstregelingen.begin(), Rij.Dienstregelingen.end(), std::to_string(Id)) !=
         Rij.Dienstregelingen.end();
}

// A negative module number becomes address 0. Module is dereferenced unchecked, so callers must
// rule out null first.
uint16_t ModuleAdres(const u_varrdn::TBezetmelder* Module) {
  return static_cast<uint16_t>(Module->Nummer < 0 ? 0 : Module->Nummer);
}

// Couples a module to the train's chain with its polarity.
void KoppelModule(TLokRij& Rij, u_varrdn::TBezetmelder* Module, bool Gewijzigd, bool Polariteit) {
  if (!Module) return;
  Rij.DinamoModules.push_back(Module);
  // The module is already in the list here, so a size above 1 means it has a predecessor to be
  // coupled to; otherwise it is the head of the chain.
  if (Rij.DinamoModules.size() > 1) {
    if (Rij.LaatsteModule)
      CentraleDiensten().DinKoppelBlokkaart(ModuleAdres(Rij.LaatsteModule), ModuleAdres(Module), Gewijzigd);
  } else {
    Rij.EersteModule = Module;
  }
  // Must follow the coupling above, which still needs the previous module as its partner.
  Rij.LaatsteModule = Module;
  if (u_varia::DinVersie < 30) Rij.Zenden = Rij.Zenden2 = true;
  Module->ZetLok(&Rij, Polariteit, false, false);
}

// The DINAMO modules between the current block and the new next block,
// and the new block's own card, coupled with their polarities.
void VolgDinamoModules(TLokRij& Rij, u_varrdn::TBlok* Blok) {
  // p is the reference polarity for this whole step: that of the chain's last module or, for a
  // "DA" locomotive without a chain, the one worked out from the block pair.
  bool p = false;
  if (Rij.LaatsteModule) {
    p = Rij.LaatsteModule->RichtingOmgekeerd;
  } else if (Rij.Protocol == "DA" && Rij.HuidigBlok && Rij.HuidigBlok->DinamoBlokkaart) {
    // Forced, because the function otherwise does nothing for a locomotive that has a previous
    // block.
    BepaalRichtingUitBlokpaar(&Rij, Blok, true);
    if (Blok->BlokModule) p = Blok->BlokModule->RichtingOmgekeerd;
  }
  // q follows the polarity of the module coupled last, while p stays fixed. Only a difference
  // between neighbours in the chain is reported as a change.
  bool q = p;
  if (Blok->BlokModules) {
    // Taken from the front and removed: a module is coupled once.
    std::vector<u_varrdn::TBezetmelder*> tussen;
    tussen.swap(*Blok->BlokModules);
    for (u_varrdn::TBezetmelder* m : tussen) {
      if (!m) continue;
      // With p false and modules that are normal, reversed, reversed, a becomes false, true, true,
      // so only the second is coupled as changed. q then ends true, and an own card with polarity
      // false counts as changed again.
      const bool a = BlokDiensten().IsModuleOmgekeerd(m) ? !p : p;
      const bool anders = a != q;
      if (anders) q = !q;
      KoppelModule(Rij, m, anders, a);
    }
  }
  if (Blok->BlokModule) {
    bool b = p;
    // The pair is asked with the new block first and the current block second; a recorded pair
    // flips the polarity of the new block's own card only.
    if (u_varrdn::f_mdi && u_varrdn::f_mdi->IsBlokPaarVastgelegd(Blok, Rij.HuidigBlok)) b = !b;
    KoppelModule(Rij, Blok->BlokModule, b != q, b);
  }
  if (u_varia::IsWdqDatabase) LokDiensten().PlanRichtingFunctie(Rij);
}

// Network messages of a new next block: 29 to the PC the locomotive came
// from, 34 to the PC that accepted it.
void MeldVolgendBlokNetwerk(TLokRij& Rij, u_varrdn::TBlok* Blok) {
  u_varrdn::TBlok* huidig = Rij.HuidigBlok;
  if (!u_varia::NetwerkModus || !huidig) return;
  // Message 29 takes precedence: when the current block is itself a network block, 34 is not
  // considered.
  if (huidig->Netwerk) {
    u_varnet::StuurNaarServer(29, u_varnet::CodeerWoord(Rij.DecoderAdres) + std::to_string(Rij.NetwerkLok));
  } else if (u_varia::BlokSysteem && Rij.NetwerkVolgendePc != -1 && IsDinamo() && u_varia::DinVersie >= 30 &&
             Rij.Protocol == "DD" && Blok->Netwerk && huidig->BlokModule) {
    // The character is inverted against the flag: a reversed module sends '0', a normal one '1'.
    const char polariteit = huidig->BlokModule->RichtingOmgekeerd ? '0' : '1';
    u_varnet::StuurNaarServer(34, u_varnet::CodeerWoord(Rij.DecoderAdres) + polariteit +
                                      std::to_string(Rij.NetwerkVolgendePc));
  }
}

// Every test must pass: overhead line if the train needs it, no block prohibition coming from the
// current block, enough free length for the whole train, and for a network block an active PC
// behind it.
bool IsBruikbaarBuurblok(TLokRij& Rij, u_varrdn::TBlok* Buur) {
  if (!Buur) return false;
  TLokDiensten& ld = LokDiensten();
  if (!Buur->Bovenleiding && ld.HeeftBovenleidingNodig(Rij)) return false;
  if (!ld.ControleerBlokVerbod(Rij, Buur, Rij.HuidigBlok, 1, nullptr)) return false;
  if (BlokDiensten().GeefVrijeLengteLok(Buur, Rij) < ld.GeefTreinlengte(Rij)) return false;
  if (Buur->Netwerk && !(u_varrdn::f_mdi && u_varrdn::f_mdi->IsNetwerkPcActief())) return false;
  return true;
}

}  // namespace

// ---- Changing the position ----

void ZetVorigBlok(TLokRij* Rij, u_varrdn::TBlok* Blok) {
  if (Rij) Rij->VorigBlok = Blok;
}

// VorigBlok is read here but not set, so a caller that changes it must do so first: it decides
// between a fresh placement and an arrival by driving. The reset at the top runs for a null Blok
// too.
void ZetInBlok(TLokRij* Rij, u_varrdn::TBlok* Blok) {
  if (!Rij) return;
  TLokRij& r = *Rij;
  TLokDiensten& ld = LokDiensten();

  // What belongs to a stay in a block starts afresh.
  r.Keren = false;
  r.KeerTekst1.clear();
  r.KeerTekst2.clear();
  r.KeerStap = 0;
  r.KortLang = false;
  r.RegelBlok = nullptr;
  r.RegelVlag = false;
  r.RegelDoubleA = 0;
  r.RemStand1 = r.RemStand2 = 0;
  r.DinBlokUitTijd = u_tick::kNietGewapend;
  r.DinBlokUitWaarde = 0;
  r.DoorrijStap = 999;
  r.DoorrijVlaggen = {0, 0, 0, 0, 0, 255, 255, 0};
  r.DoorrijA = r.DoorrijB = 0;
  r.StuurstandOpslaan = false;
  r.StuurstandOpslaanTekst.clear();
  r.AfgelopenRoutes.clear();
  r.VolgVlaggen[0] = false;
  r.RegelVlagG = false;
  r.RegelTekstenB[0].clear();
  r.RegelGetalR = 0;
  r.RegelVlagT = false;
  r.RegelGetalS = 0;
  r.RegelTekstL.clear();
  r.RegelVlaggen[2] = true;
  r.BlokBinnen = true;

  if (Blok) {
    // Taken once, before ZetNaarBlok below can switch the locomotive to automatic; the later
    // choices depend on the mode in which it arrived.
    const bool automatisch = IsAutomatisch(Rij);
    if (Blok->IsBezet() && !automatisch) Blok->ZetHandBlok(false);
    if (Blok == r.VarRouteBlok) {
      // Has to be read before WisVarRoute, which clears VarRouteNaar together with the rest of the
      // route.
      if (r.VarRouteNaar) {
        ZetNaarBlok(Rij, Blok, false);
        r.NaarGezet = true;
      }
      WisVarRoute(Rij);
      // Comes after the route has left the list, so that the restrictions are built from the
      // remaining routes.
      ld.BouwBeperkingen(r);
    }
    // Set before the module is coupled, since KoppelDinamoModule takes its module from HuidigBlok.
    r.HuidigBlok = Blok;
    Blok->KoppelLok(Rij);
    VoegToeAanHistorie(r, *Blok);

    // A first placement or a hand-driven move starts the chain anew from this block's card. An
    // automatic locomotive with a previous block keeps the chain that ZetVolgendBlok built and
    // goes to the branch below.
    if (IsDinamo() && (!r.VorigBlok || !automatisch) && Blok->BlokModule && Blok->BlokkaartNummer >= 0) {
      KoppelDinamoModule(Rij);
      r.Zenden = r.Zenden2 = true;
    } else if (r.VorigBlok && automatisch && r.HuidigBlok) {
      const bool kortGewenst = r.Treintype && r.Treintype->kortlangvt;
      r.KortLang = BlokDiensten().SchakelKortLang(Blok, ld.GeefTreinlengte(r), kortGewenst);
    }
    if (!automatisch) ld.WerkOpstelGroepenBij(r, Blok);
    ld.VoerActiesUit(r, "B", 0, false);

    if (u_varia::IsWdqDatabase) {
      // True when no service route is running and both limits stand at their "none" values, so
      // nothing has been armed yet.
      const bool geenOnderhoud =
          !r.WdqVarRouteVlag && r.WdqKmGrens == 2147483647.0 && r.WdqTijdGrens == kMaxInt;
      // A WdqOnderhoud block completes the service on each arrival. A WdqOnderhoudAct block does
      // so only while nothing is armed, which sets the first limits without disturbing limits
      // already counting.
      if (Blok->WdqOnderhoud || (Blok->WdqOnderhoudAct && geenOnderhoud)) WdqOnderhoudKlaar(Rij);
    }
    // The fixed-route stop is dropped only when the block entered is the first of
    // VasteRouteBlokken and the current step carries the stop mark; its flag, texts and value go
    // together.
    if (r.VasteStopWaarde > 0 && r.VasteRouteStap && ld.HeeftStapStopMerk(r) && r.VasteRouteBlokken[0] == Blok &&
        IsOpVasteTreinroute(Rij)) {
      r.VasteStop = false;
      r.VasteStopTekst1.clear();
      r.VasteStopTekst2.clear();
      r.VasteStopWaarde = 0;
    }
    if (r.ActiesBijBlok && IsOpVasteTreinroute(Rij)) ld.VoerActiesUit(r, "s", 0, false);
  } else {
    u_varrdn::TBlok* oud = r.HuidigBlok;
    // A block marked Verlengd is neither blocked by hand nor cleaned, and the histories stay;
    // HuidigBlok is cleared in either case.
    if (oud && !oud->Verlengd) {
      if (u_varrdn::f_mdi && u_varrdn::f_mdi->HeeftInfoPoort()) u_varrdn::f_mdi->StuurLokStand(-1, Rij, nullptr);
      r.BlokHistorie.clear();
      r.BlokHistorie2.clear();
      r.RegelTekstC.clear();
      oud->ZetHandBlok(true);
      oud->MaakSchoon();
    }
    r.HuidigBlok = nullptr;
    r.BewaarVlag = false;
    if (IsDinamo()) OntkoppelDinamoModules(Rij);
  }

  // After a restore the first placing writes nothing: the line is already there.
  if (r.CrashSchrijven)
    ld.SchrijfCrashRegel(r);
  else
    r.CrashSchrijven = true;
}

// Null only clears the reference: modules, reservation and automatic running are left alone, so
// undoing a reservation takes more than this call.
void ZetVolgendBlok(TLokRij* Rij, u_varrdn::TBlok* Blok) {
  if (!Rij) return;
  TLokRij& r = *Rij;
  r.VolgendBlok = Blok;
  if (!Blok) return;
  TLokDiensten& ld = LokDiensten();

  // In network mode a network block gets no module coupling from here; MeldVolgendBlokNetwerk
  // handles the messages for such blocks.
  if (IsDinamo() && !(u_varia::NetwerkModus && Blok->Netwerk)) VolgDinamoModules(r, Blok);
  Blok->PlaatsLok(Rij, false);
  ld.ZetAutomatisch(r, true, 0, true);
  r.Keren = false;
  r.RemWaarde = 2147483647.0;
  r.RemTeller = 0;
  WisTijdmarkering(Rij);
  // In other phases the text and flag stay, since GeefStilTijd still looks at VolgVlag in phases 2
  // and 3.
  if (r.VolgFase == 0) {
    r.VolgTekst.clear();
    r.VolgVlag = false;
  }
  if (u_varia::DigitaalSysteem == kHccm) BlokDiensten().ZetModuleRichting(Blok, r.HuidigBlok);
  ld.ZetStilstaandVlag(r, false);
  MeldVolgendBlokNetwerk(r, Blok);
}

void ZetNaarBlok(TLokRij* Rij, u_varrdn::TBlok* Blok, bool ZoekRoute) {
  if (!Rij) return;
  TLokRij& r = *Rij;
  r.NaarBlok = Blok;
  // Setting a destination also switches to automatic running, unless GeenAutoStart is set.
  if (Blok && !r.GeenAutoStart) LokDiensten().ZetAutomatisch(r, true, 0, true);
  if (r.HuidigBlok) r.HuidigBlok->Herteken();
  if (!Blok) {
    r.RouteZoeken = false;
    return;
  }
  // The search needs more than ZoekRoute: the setting must be 1, the locomotive must have a
  // previous block and not already stand in Blok, and the model must not suppress searching.
  if (ZoekRoute && u_varia::AutoZoekAuto == 1 && r.VorigBlok && r.HuidigBlok != Blok &&
      !(u_varrdn::f_mdi && u_varrdn::f_mdi->IsRouteZoekenOnderdrukt()))
    LokDiensten().ZoekRoute(r, Blok, 0, nullptr);
}

void WisVarRoute(TLokRij* Rij) {
  if (!Rij) return;
  TLokRij& r = *Rij;
  // Needs VarRouteId before it is reset to 0 below. The restrictions are not rebuilt here;
  // ZetInBlok does that itself after the call.
  VerwijderRoute(r, r.VarRouteId);
  // When the variable route is also the service route, its state ends too. Both limits go to
  // "none", so they stay off until WdqOnderhoudKlaar computes new ones.
  if (u_varia::IsWdqDatabase && r.VarRouteId == r.WdqVarRoute) {
    r.WdqVarRoute = 0;
    r.WdqVarRouteVlag = false;
    r.WdqTijdGrens = kMaxInt;
    r.WdqKmGrens = 2147483647.0;
  }
  r.VarRouteBlok = nullptr;
  r.VarRouteNaar = false;
  r.VarRouteId = 0;
  r.Wijzig = true;
}

// ---- DINAMO block-card modules ----

void KoppelDinamoModule(TLokRij* Rij) {
  if (!Rij) return;
  TLokRij& r = *Rij;
  // Only empties the list; nothing is uncoupled at the station. That is the work of
  // OntkoppelDinamoModules.
  r.DinamoModules.clear();
  u_varrdn::TBezetmelder* module = nullptr;
  if (r.HuidigBlok) {
    module = r.HuidigBlok->BlokModule;
    // A siding block without its own card falls back on the card of its group; a negative card
    // number means the group has none.
    if (!module && r.HuidigBlok->OpstelSpoor && u_varrdn::f_mdi) {
      const int kaart = u_varrdn::f_mdi->GeefOpstelBlokkaart(r.HuidigBlok->OpstelSpoor);
      if (kaart >= 0) module = u_varrdn::f_mdi->ZoekBezetmelder(kaart, 1);
    }
  }
  if (!module) return;
  r.EersteModule = r.LaatsteModule = module;
  // The chain starts with polarity false; later modules take their reference from this one through
  // VolgDinamoModules.
  module->ZetLok(Rij, false, false, false);
  r.DinamoModules.push_back(module);
}

void OntkoppelDinamoModules(TLokRij* Rij) {
  if (!Rij || !IsDinamo()) return;
  TLokRij& r = *Rij;
  // Uncouples from the head of the train's chain to its tail, skipping null entries. EersteModule
  // is kept until the list is empty because it is set up anew afterwards.
  while (!r.DinamoModules.empty()) {
    u_varrdn::TBezetmelder* m = r.DinamoModules.front();
    if (m) CentraleDiensten().DinOntkoppelBlokkaart(ModuleAdres(m), 1);
    r.DinamoModules.erase(r.DinamoModules.begin());
  }
  if (r.EersteModule) r.EersteModule->InitBlokkaart();
  r.EersteModule = r.LaatsteModule = nullptr;
}

void WisBlokModuleKeten(TLokRij& Rij) {
  // A copy, because OntkoppelDinamoModules empties the list on DINAMO while the modules must still
  // be released from the locomotive below.
  const std::vector<u_varrdn::TBezetmelder*> keten = Rij.DinamoModules;
  // On DINAMO the station uncouples the cards and the first is set up anew
  // (it may still tell the locomotive to send its command again).
  OntkoppelDinamoModules(&Rij);
  // On other systems the call above returns at once, so the list is emptied here.
  Rij.DinamoModules.clear();
  for (u_varrdn::TBezetmelder* m : keten) {
    if (!m) continue;
    m->Gepasseerd = false;
    m->WisLok(&Rij);
  }
  // Released separately, as the driving module need not be in the copied chain.
  if (Rij.BlokModule) {
    Rij.BlokModule->WisLok(&Rij);
    Rij.BlokModule = nullptr;
  }
}

void StartBlokModuleKeten(TLokRij& Rij) {
  if (!IsDinamo() || !Rij.HuidigBlok) return;
  KoppelDinamoModule(&Rij);
  // Without a module BlokModule stays as it was and no command is requested.
  if (Rij.DinamoModules.empty()) return;
  Rij.BlokModule = Rij.DinamoModules.front();
  // Both flags ask for the command to be sent again, now that another module drives the
  // locomotive.
  Rij.Zenden = Rij.Zenden2 = true;
}

void BepaalRichtingUitBlokpaar(TLokRij* Rij, u_varrdn::TBlok* Blok, bool Forceer) {
  if (!Rij || !u_varia::BlokSysteem || !(Forceer || !Rij->VorigBlok)) return;
  TLokRij& r = *Rij;
  // The pair kind 1 stands for forward and 2 for backward, as the end of this function applies
  // them; any other value, such as 0 without a model, leaves Vooruit unchanged.
  int k = u_varrdn::f_mdi ? u_varrdn::f_mdi->GeefBlokPaarSoort(r.HuidigBlok, Blok) : 0;
  u_varrdn::TBezetmelder* module = nullptr;
  if ((k == 1 || k == 2) && r.HuidigBlok) {
    module = r.HuidigBlok->BlokModule;
    // When the current block has no module, the next block's is used, but only if the current one
    // is a network block or has a block card outside a siding group.
    if (!module && Blok &&
        ((r.HuidigBlok->DinamoBlokkaart && !r.HuidigBlok->OpstelSpoor) || r.HuidigBlok->Netwerk))
      module = Blok->BlokModule;
    // A reversed card swaps the kinds: 3 - 1 = 2 and 3 - 2 = 1. DINAMO is left out because there
    // the polarity is the result, not an input.
    if (module && module->RichtingOmgekeerd && !IsDinamo()) k = 3 - k;
  }
  if (IsDinamo() && module) {
    // On DINAMO the module is turned instead of the locomotive. Kind 2 with Vooruit true, or kind
    // 1 with Vooruit false, gives a reversed module; matching cases give a normal one, and "DD" is
    // never reversed.
    module->RichtingOmgekeerd = r.Protocol != "DD" && k == (r.Vooruit ? 2 : 1);
    return;
  }
  if (IsDinamo() && r.Protocol == "DD") return;
  if (k == 2 && r.Vooruit) {
    r.Vooruit = false;
    r.Wijzig = true;
  } else if (k == 1 && !r.Vooruit) {
    r.Vooruit = true;
    r.Wijzig = true;
  }
}

// ---- Service routes of a model-car database ----

void WdqOnderhoudNodig(TLokRij* Rij) {
  if (!Rij || !u_varia::IsWdqDatabase || u_varia::VexlyDrgl <= 0) return;
  TLokRij& r = *Rij;
  TLokDiensten& ld = LokDiensten();
  const double waarde = ld.GeefWdqOnderhoud(r, 1);
  if (waarde < 1) return;
  const auto n = static_cast<int32_t>(std::nearbyint(waarde));
  // Already under way: repeated calls while the limit is exceeded change nothing.
  if (HeeftRoute(r, n)) return;
  // The service route replaces a variable route that has an end block, and the destination is
  // cleared so that it no longer pulls the car elsewhere.
  if (r.VarRouteBlok) VerwijderRoute(r, r.VarRouteId);
  ZetNaarBlok(Rij, nullptr, false);
  r.Dienstregelingen.push_back(std::to_string(n));
  ld.BouwBeperkingen(r);
  ld.SchrijfDienstregelingen(r);
  r.WdqVarRouteVlag = true;
  // Remembered so that WdqOnderhoudKlaar can find this route in the list and remove it, and
  // WisVarRoute can recognise it.
  r.WdqVarRoute = n;
  r.Wijzig = true;
}

void WdqOnderhoudKlaar(TLokRij* Rij) {
  if (!Rij || !u_varia::IsWdqDatabase) return;
  TLokRij& r = *Rij;
  TLokDiensten& ld = LokDiensten();
  // Restrictions and stored routes are renewed only if the service route was really in the list;
  // the limits below are renewed in any case.
  if (VerwijderRoute(r, r.WdqVarRoute)) {
    r.Wijzig = true;
    ld.BouwBeperkingen(r);
    ld.SchrijfDienstregelingen(r);
  }
  r.WdqVarRouteVlag = false;
  r.WdqVarRoute = 0;
  const double tijd = ld.GeefWdqOnderhoud(r, 2);
  if (tijd < 1) {
    r.WdqTijdGrens = kMaxInt;
  } else {
    // The limit is an absolute counter value: with Teller2 at 5000 and a time of 3600 it becomes
    // 8600. A sum that would not fit is held at kMaxInt, which equals "no limit".
    const double grens = std::nearbyint(tijd + r.Teller2);
    r.WdqTijdGrens = grens >= kMaxInt ? kMaxInt : static_cast<int32_t>(grens);
  }
  const double km = ld.GeefWdqOnderhoud(r, 3);
  // Likewise absolute, counted from the present Kilometers; a value below 1 switches the distance
  // limit off.
  r.WdqKmGrens = km < 1 ? 2147483647.0 : km + r.Kilometers;
}

double GeefWdqOnderhoud(const TLokRij& Rij, int Soort) {
  // Without a general service route the alternatives are not consulted either, even if one names
  // this car.
  if (!u_varia::IsWdqDatabase || u_varia::VexlyDrgl < 1) return -1;
  double route = u_varia::VexlyDrgl;
  double tijd = u_varia::VexlyMTijd;
  double afstand = u_varia::VexlyMAfst;
  // A car named in a route alternative ("D" route, "O" description ESC time
  // ESC distance, then the car ids) takes that alternative's route and limits.
  const std::string id = std::to_string(Rij.LokId);
  for (const std::string& alternatief : u_varia::VexlyDrglAlt) {
    // For car 9, an alternative with items D12, O plus text ESC 3600 ESC 500, 7 and 9 gives route
    // 12, time 3600 and distance 500.
    const std::vector<std::string> items = platform::Splits(alternatief, ',');
    if (items.size() < 3 || items[0].size() < 2 || items[0][0] != 'D' || items[1].empty() || items[1][0] != 'O')
      continue;
    // Starts at the third item, because the first two hold the route and the description.
    if (std::find(items.begin() + 2, items.end(), id) == items.end()) continue;
    const std::vector<std::string> delen = platform::Splits(std::string_view(items[1]).substr(1), '\x1b');
    const auto getal = [&](size_t i) {
      // A missing or non-numeric part counts as 0, which the final check turns into -1; the
      // general value is not used in its place.
      const std::optional<int32_t> g = i < delen.size() ? veldlezer::AlsGetal(platform::Trim(delen[i])) : std::nullopt;
      return g ? *g : 0;
    };
    const std::optional<int32_t> alternatiefRoute = veldlezer::AlsGetal(items[0].substr(1));
    // An unusable route number skips this alternative, and a later one may still name the car.
    if (!alternatiefRoute || *alternatiefRoute < 1) continue;
    route = *alternatiefRoute;
    tijd = getal(1);
    afstand = getal(2);
    break;
  }
  // An unknown Soort gives 0 and so also ends as -1.
  const double waarde = Soort == 1 ? route : Soort == 2 ? tijd : Soort == 3 ? afstand : 0;
  return waarde >= 1 ? waarde : -1;
}

void StartNaarAfnamepunt(TLokRij& Rij) { WdqOnderhoudNodig(&Rij); }

// ---- Choosing and starting ----

bool ZoekEnigVervolgblok(TLokRij* Rij, u_varrdn::TBlok*& Blok) {
  // Cleared first, so that every false return leaves the caller with null.
  Blok = nullptr;
  if (!Rij || !Rij->HuidigBlok || !u_varrdn::f_mdi) return false;
  int bruikbaar = 0;
  u_varrdn::TBlok* gevonden = nullptr;
  for (int32_t id : Rij->HuidigBlok->GeefBuurblokken()) {
    u_varrdn::TBlok* buur = u_varrdn::f_mdi->ZoekBlok(id);
    if (!IsBruikbaarBuurblok(*Rij, buur)) continue;
    gevonden = buur;
    // Two usable neighbours already rule out a single choice, so the rest need not be tested.
    if (++bruikbaar >= 2) break;
  }
  if (bruikbaar != 1) return false;
  Blok = gevonden;
  return true;
}

// Applies to a locomotive standing still that is not automatic and has neither a previous block
// nor a destination. Either one usable neighbour or a block with a single exit is enough; the
// block found serves only for this test and is not passed on.
bool KanAutomatischStarten(TLokRij* Rij) {
  if (!Rij || !Rij->HuidigBlok || Rij->VorigBlok || Rij->NaarBlok) return false;
  u_varrdn::TBlok* enig = nullptr;
  if (!ZoekEnigVervolgblok(Rij, enig) && !BlokDiensten().HeeftEnkeleUitgang(Rij->HuidigBlok)) return false;
  return LokDiensten().StaatStil(*Rij) && !IsAutomatisch(Rij);
}

bool TelVervolgKeuzes(TLokRij* Rij, int Vlaggen) {
  if (!Rij || Rij->Gestopt || !Rij->VorigBlok || !Rij->HuidigBlok) return false;
  TLokDiensten& ld = LokDiensten();
  if (!ld.MagKeren(*Rij, Rij->HuidigBlok)) return false;
  // The exits depend on the side of entry, so they are looked up by the previous block.
  u_varrdn::TBlokHerkomst* herkomst = Rij->HuidigBlok->ZoekHerkomst(Rij->VorigBlok->Id);
  if (!herkomst) return false;
  const bool bit0 = (Vlaggen & 1) != 0;
  const bool bit1 = (Vlaggen & 2) != 0;
  int gemerkt = 0, ongemerkt = 0;
  const int lengte = ld.GeefTreinlengte(*Rij);
  for (const auto& uitgang : herkomst->Uitgangen) {
    u_varrdn::TBlok* naar = uitgang ? uitgang->Naar : nullptr;
    if (!naar) continue;
    if (!naar->Bovenleiding && ld.HeeftBovenleidingNodig(*Rij)) continue;
    // An exit exempt from the length rule skips the free-length test, but the block prohibition
    // below still applies to it.
    if (!BlokDiensten().IsLengteVrijgesteld(uitgang.get()) && BlokDiensten().GeefVrijeLengteLok(naar, *Rij) < lengte)
      continue;
    if (!ld.ControleerBlokVerbod(*Rij, naar, Rij->VorigBlok, 1, uitgang.get())) continue;
    if (uitgang->Keren != 0) {
      gemerkt = std::min(gemerkt + 1, 255);
      // When only bit 1 is set, one marked exit already makes the answer false; the break below
      // does the same for bit 0 and an unmarked exit.
      if (bit1 && !bit0) break;
    } else {
      ongemerkt = std::min(ongemerkt + 1, 255);
      if (bit0) break;
    }
  }
  // Bit 0 goes before bit 1, so Vlaggen 3 behaves as 1. At least one usable exit is required: with
  // none at all the answer is false for both bits.
  if (bit0) return ongemerkt == 0 && gemerkt > 0;
  if (bit1) return gemerkt == 0 && ongemerkt > 0;
  return false;
}

bool PastInPartnerblok(TLokRij* Rij, u_varrdn::TBlok* Blok) {
  if (!Rij || !Blok || !Blok->DynBlok || !Blok->PartnerBlok) return false;
  // 2 allows the partner without a length test; 1 allows it only if the partner's free length,
  // apart from the locomotive itself, holds the whole train.
  const int doorrijden = BlokDiensten().GeefPartnerDoorrijden(Blok);
  if (doorrijden == 2) return true;
  return doorrijden == 1 &&
         BlokDiensten().GeefVrijeLengteZonderLok(Blok->PartnerBlok) >= LokDiensten().GeefTreinlengte(*Rij);
}

// True when a locomotive set to run through should still stop in the dynamic pair at the end of
// its reservation. A fixed route without a current step or with a stop step, a possible reversal
// there, or a dynamic block just before it makes the answer false.
bool StopInPartner(TLokRij* Rij) {
  if (!Rij || !Rij->Doorrijden || !Rij->DoorrijdenMogelijk) return false;
  TLokDiensten& ld = LokDiensten();
  if (IsOpVasteTreinroute(Rij) && (!Rij->VasteRouteStap || ld.HeeftStapStopSoort(*Rij))) return false;
  u_varrdn::TBlok* laatste = GeefLaatsteGereserveerdBlok(Rij);
  if (!laatste || !laatste->DynBlok || !PastInPartnerblok(Rij, laatste)) return false;
  if (ld.MagKeren(*Rij, laatste)) return false;
  u_varrdn::TBlok* ervoor = GeefBlokVoor(Rij, laatste);
  return !(ervoor && ervoor->DynBlok);
}

bool GeefDoorrijden(TLokRij* Rij) {
  if (!Rij) return false;
  // Having no destination counts as running through. If DoorrijdenMogelijk is set as well, a stop
  // in the partner block overrides it.
  const bool r = Rij->Doorrijden || Rij->GeenBestemming;
  if (r && Rij->DoorrijdenMogelijk) return !StopInPartner(Rij);
  return r;
}

void ControleerEindOpstelblok(TLokRij* Rij) {
  if (!Rij) return;
  u_varrdn::TBlok* laatste = GeefLaatsteGereserveerdBlok(Rij);
  if (!laatste || !laatste->IsVrijOpstelblok()) return;
  int vrij = 0;
  const std::vector<int32_t> buren = laatste->GeefBuurblokken();
  for (int32_t id : buren) {
    u_varrdn::TBlok* buur = u_varrdn::f_mdi ? u_varrdn::f_mdi->ZoekBlok(id) : nullptr;
    if (buur && buur->IsVrijOpstelblok()) ++vrij;
  }
  // Only a last block with a single neighbour that is itself a free siding block is left alone.
  // With two neighbours, both free, vrij is 2 and GeenBestemming is still set.
  if (buren.size() == 1 && vrij == 1) return;
  Rij->GeenBestemming = true;
  Rij->Wijzig = true;
  Rij->TypeVlag = false;
}

// Answers with HogePrioriteit, but only for a locomotive with a previous block and while the model
// is not directing trains to siding blocks; RijdtDoorInBlokgroep passes this answer on.
bool GeefOpstelKeuze(TLokRij* Rij) {
  if (!Rij || !Rij->VorigBlok) return false;
  if (u_varrdn::f_mdi && u_varrdn::f_mdi->IsNaarOpstelblokken()) return false;
  return Rij->HogePrioriteit;
}

// ---- Departure and standstill ----

void ZetVertrektijd(TLokRij* Rij) {
  if (!Rij) return;
  TLokRij& r = *Rij;
  const bool automatisch = IsAutomatisch(Rij);
  // Only from speed step 0 does an automatic locomotive take over the block's priority delay,
  // stored as an absolute tick.
  if (r.Stap == 0 && automatisch && r.HuidigBlok) {
    const int32_t wacht = r.HuidigBlok->GeefVoorrangNa();
    if (wacht > 0) r.WachtEinde = u_varia::TickNu + wacht;
  }
  // Running through cannot survive without a next block or when it is not possible.
  if (!r.DoorrijdenMogelijk || !r.VolgendBlok) r.Doorrijden = false;
  // The wait is over: the stop the locomotive made by itself ends with it.
  r.AutomatischeStop = false;
  r.StatusTekst2.clear();
  r.VolgGetallen[1] = 0;
  if (automatisch) {
    // Only a positive value is reset; a negative one stays.
    if (r.Vertrek > 0) r.Vertrek = 0;
    if (IsOpVasteTreinroute(Rij)) LokDiensten().VoerActiesUit(r, "E", 0, r.VasteRouteGeldig);
  } else {
    // Driven by hand the loco has no departure to wait for: the wait shown
    // after "Vertrek over: " and a departure minute end here, or the control
    // step would keep it on the departure path instead of its slider.
    r.Vertrek = 0;
    r.RegelGetal = 0;
    r.Wachttijd = 0;
    r.VertrekTijd.clear();
  }
}

int32_t GeefStilTijd(TLokRij* Rij) {
  // A general time of 0 switches standstill off altogether, also for blocks with a time of their
  // own.
  if (!Rij || u_varia::StilTijd == 0) return 0;
  // Later sources override earlier ones: with 5000 in general and 2000 for phase 2 or 3 without
  // VolgVlag the result is 2000, but a block time of 8000 makes it 8000.
  int32_t tijd = u_varia::StilTijd;
  if (u_varia::DynStilTijd >= 1 && (Rij->VolgFase == 2 || Rij->VolgFase == 3) && !Rij->VolgVlag)
    tijd = u_varia::DynStilTijd;
  if (Rij->HuidigBlok) {
    const int blok = BlokDiensten().GeefBlokStilTijd(Rij->HuidigBlok);
    if (blok >= 1) tijd = blok;
  }
  return tijd;
}

void StartStilstand(TLokRij* Rij) {
  if (!Rij) return;
  const int32_t tijd = GeefStilTijd(Rij);
  // Without a standstill time StilStaan and the earlier start value are left untouched.
  if (tijd == 0) return;
  // The start lies 1000 ticks ahead, so the standstill time counts from that moment rather than
  // from now.
  Rij->StilSinds = u_varia::TickNu + 1000;
  Rij->StilTijd = tijd;
  Rij->StilStaan = true;
}

void WisTijdmarkering(TLokRij* Rij) {
  if (Rij) Rij->TijdMarkeringen = {u_tick::kNietGewapend, 0, 0};
}

void WerkWachtLijstBij(TLokRij* Rij) {
  if (!Rij || Rij->WachtLijst.empty()) return;
  // Only the front pair is compared, and both its blocks must match the present position; pairs
  // therefore finish in list order, at most one per call.
  if (Rij->WachtLijst.front() != TBlokPaar{Rij->HuidigBlok, Rij->VolgendBlok}) return;
  Rij->KlaarLijst.push_back(Rij->WachtLijst.front());
  Rij->WachtLijst.erase(Rij->WachtLijst.begin());
  Rij->Bijwerken = true;
}

}  // namespace u_lok

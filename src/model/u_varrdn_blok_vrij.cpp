// TBlok: the items a train claimed on its way into a block (route elements,
// signals, release rules, block-card modules and the blocks behind it), how
// they are linked and released again, the release of the blocks behind a
// train after a distance, and the routes that wait for the network server.
#include <QWidget>
#include <algorithm>
#include <cstdio>

#include "Draaischijf.h"
#include "Sein.h"
#include "Wissels.h"
#include "ansi.h"
#include "u_bnvar.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varnet.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_lok.h"
#include "u_varrdn_wisselstraat.h"
#include "u_varrdn_hulp.h"

namespace u_varrdn {

namespace {

using hulp::Tekst;

// A release number as stored; text that is no number counts as 0.
int NummerVan(const std::string& t) {
  try {
    return platform::StriktGetal(t);
  } catch (const std::exception&) {
    return 0;
  }
}

bool IsDinamo() { return u_varia::DigitaalSysteem == 7; }

// No length control: the block keeps its previous block occupied longer, or
// it is part of a station track.
bool ZonderLengteControle(const TBlok& B) { return B.LangerBezetVorigBlok || B.StationSpoor != nullptr; }

bool BevatItem(const std::vector<TGekoppeldItem>& Lijst, const TGekoppeldItem& Item) {
  return std::find(Lijst.begin(), Lijst.end(), Item) != Lijst.end();
}

}  // namespace

// ---- Linking

void TBlok::VoegGekoppeldToe(int Nr, const TGekoppeldItem& Item, double Afstand) {
  // A second call for the same item changes nothing, so the number and distance given first stay
  // in force.
  for (const TGekoppeld& g : Gekoppeld)
    if (g.Item == Item) return;
  Gekoppeld.push_back({Tekst(Nr), Item, Afstand});
}

// The walks back along a train step from block to block with this. It gives null both when no
// block is linked and when two different ones are, so such a walk also ends at a fork; the same
// block linked twice still counts as one.
TBlok* TBlok::GeefEnigGekoppeldBlok() const {
  TBlok* enig = nullptr;
  for (const TGekoppeld& g : Gekoppeld) {
    auto* b = std::get_if<TBlok*>(&g.Item);
    if (!b || !*b) continue;
    if (enig && enig != *b) return nullptr;
    enig = *b;
  }
  return enig;
}

bool TBlok::IsVastMetGekoppeld() const {
  // A block with length control answers false even when some of its links carry the mark that
  // GeefItemsVrij sets.
  if (!ZonderLengteControle(*this)) return false;
  for (const TGekoppeld& g : Gekoppeld)
    if (g.Tekst == "-1") return true;
  return false;
}

void TBlok::VerlaagGekoppeld(int Afstand) {
  for (TGekoppeld& g : Gekoppeld) {
    const int n = NummerVan(g.Tekst);
    // "-1" is a mark (kept until the block is released), not a number.
    if (n < 0) continue;
    // The number stops at 0 and so never turns into the mark: with 30 left, a distance of 50 gives
    // 0 and not -20.
    g.Tekst = Tekst(std::max(0, n - Afstand));
  }
}

void TBlok::GeefItemsVrij(bool Alles) {
  // Replaces the numbers by the mark "-1", which puts an item out of reach of VrijOphef with a
  // threshold of 0 or more; a threshold of -1 still takes it. Signals keep their number, and so do
  // arrows when PijlVrijgeven is 1 and blocks under length control unless Alles is set.
  for (TGekoppeld& g : Gekoppeld) {
    if (auto* b = std::get_if<TBlok*>(&g.Item)) {
      if (*b) {
        // The number has to be read here, before the mark overwrites the text at the end of the
        // loop. It is clamped to fit a byte: "300" becomes 255 and an earlier mark "-1" becomes 0.
        const bool opLengte = u_varia::BlokExtraCm && (*b)->Lengte < 999 && (*b)->VrijgaveOpLengte;
        (*b)->VrijgaveNummer = static_cast<uint8_t>(opLengte ? std::clamp(NummerVan(g.Tekst), 0, 255) : 255);
      }
      if (!ZonderLengteControle(*this) && !Alles) continue;
    } else if (auto* e = std::get_if<Wissels::TWisselBasis*>(&g.Item)) {
      if (dynamic_cast<Wissels::TSein*>(*e)) continue;
    } else if (std::holds_alternative<Wissels::TPijl*>(g.Item)) {
      if (u_varia::PijlVrijgeven == 1) continue;
    }
    g.Tekst = "-1";
  }
}

// ---- Releasing

bool TBlok::VrijOphef(int Drempel, std::vector<TGekoppeldItem>* Lijst, double Afstand, bool VerwijderRegels) {
  // Drempel chooses the entries: -2 goes by distance, any other value by number, so 0 leaves the
  // marked entries and -1 takes them too. An entry that is taken is unlinked first and then
  // released here, or collected in Lijst for the caller. The result is true only in distance mode,
  // when an entry was seen that lies beyond Afstand.
  TLokDiensten& ld = *LokDiensten;
  bool afstandOver = false;
  bool gelogd = false;
  // Items that stay linked. The calls below may change Gekoppeld (a block
  // freed behind the train, a rule removed from every block), so the walk
  // starts over after each release and skips what it has decided to keep:
  // no entry is skipped and none is visited twice.
  // An entry is known by its item and number: the same item may be linked
  // twice with different numbers.
  std::vector<std::pair<TGekoppeldItem, std::string>> blijft;
  auto blijftBevat = [&blijft](const TGekoppeld& g) {
    return std::find(blijft.begin(), blijft.end(), std::make_pair(g.Item, g.Tekst)) != blijft.end();
  };
  for (;;) {
    size_t i = 0;
    bool vrij = false;
    for (; i < Gekoppeld.size(); ++i) {
      const TGekoppeld& g = Gekoppeld[i];
      if (blijftBevat(g)) continue;
      if (Drempel != -2) {
        // With threshold 10 the numbers 12 and 10 go, while 9 and the mark -1 stay.
        vrij = NummerVan(g.Tekst) >= Drempel;
      } else {
        // An entry without a distance (0) is not taken in this mode. With Afstand 0.5 an entry at
        // 0.3 goes; one at 0.8 stays and makes the result true.
        vrij = g.Afstand > 0 && g.Afstand <= Afstand;
        if (g.Afstand > Afstand) afstandOver = true;
      }
      if (vrij) break;
      blijft.emplace_back(g.Item, g.Tekst);
    }
    if (!vrij) break;
    // A copy, because the erase below and the calls further on invalidate references into
    // Gekoppeld. Unlinking before the release means that a call which comes back to this block no
    // longer finds the entry.
    const TGekoppeld entry = Gekoppeld[i];
    Gekoppeld.erase(Gekoppeld.begin() + static_cast<std::ptrdiff_t>(i));

    if (Drempel == -2 && !gelogd && Lok && (u_varia::TestModus || u_varia::TesterModus) && f_mdi) {
      gelogd = true;
      char buf[64];
      // Turns the distance back into centimetres on the layout, the inverse of the formula in
      // ZetVrijgaveAfstand: 0.1044 with a scale divisor of 87 is logged as 120.0.
      std::snprintf(buf, sizeof buf, "%4.1f", Afstand * 100000.0 / u_varia::SnelSchaalDeler());
      f_mdi->SchrijfLog(4096, "Loc " + Tekst(ld.GeefAdres(Lok)) + " " + platform::Trim(buf) +
                                  " cm: item(s) vrijgegeven");
    }

    const TGekoppeldItem& item = entry.Item;
    if (auto* p = std::get_if<Wissels::TWisselBasis*>(&item)) {
      Wissels::TWisselBasis* e = *p;
      if (!e) continue;
      if (auto* sein = dynamic_cast<Wissels::TSein*>(e)) {
        // The block must drop its departure signal before the signal is released. This happens
        // even when the caller passes a Lijst, because signals are not collected.
        if (sein->Blok) sein->Blok->VertrekSein = nullptr;
        sein->GeefVrij();
        continue;
      }
      const auto soort = e->GeefSoort();
      if (Lijst) {
        if (soort == Wissels::TElementSoort::Wissel || soort == Wissels::TElementSoort::Draaischijf ||
            soort == Wissels::TElementSoort::Schakelaar)
          if (!BevatItem(*Lijst, item)) Lijst->push_back(item);
        continue;
      }
      if (auto* schijf = dynamic_cast<Wissels::TDraaischijf*>(e))
        schijf->ZetBezetMetMelding(false);
      else if (auto* sch = dynamic_cast<Wissels::TSchakelaar*>(e))
        sch->SetAan(false);
      else if (soort == Wissels::TElementSoort::Wissel)
        e->Setbezet(false);
      else if (f_mdi)
        f_mdi->ToonMelding("TBlok.VrijOphef: aanvullen!");
    } else if (auto* l = std::get_if<u_bnvar::TLijnen*>(&item)) {
      if (Lijst) {
        if (!BevatItem(*Lijst, item)) Lijst->push_back(item);
      } else if (*l) {
        (*l)->ZetToestand(0);
      }
    } else if (auto* pijl = std::get_if<Wissels::TPijl*>(&item)) {
      if (Lijst) {
        if (!BevatItem(*Lijst, item)) Lijst->push_back(item);
      } else if (*pijl) {
        (*pijl)->SetBezet(false);
      }
    } else if (auto* m = std::get_if<TBezetmelder*>(&item)) {
      if (Lijst || !*m) continue;
      // The module may have passed to another locomotive by now; then only the link goes and the
      // module keeps its state.
      if (IsDinamo() && (*m)->Lok && (*m)->Lok != Lok) continue;
      (*m)->ZetVrijgegeven(true);
      if (IsDinamo() && Lok) ld.BijwerkenBlokmoduleKeten(Lok, *m);
    } else if (auto* v = std::get_if<TVrijgevenWisselstraat*>(&item)) {
      if (Lijst) {
        if (!BevatItem(*Lijst, item)) Lijst->push_back(item);
      } else if (*v) {
        if (VerwijderRegels) {
          if (f_mdi) f_mdi->VerwijderVrijgaveWisselstraat(*v, nullptr);
        } else {
          (*v)->Start();
        }
      }
    } else if (auto* b = std::get_if<TBlok*>(&item)) {
      if (Lijst) {
        if (!BevatItem(*Lijst, item)) Lijst->push_back(item);
        continue;
      }
      TBlok* blok = *b;
      if (!blok) continue;
      TLokRij* lok = blok->Lok;
      if (lok && ld.GeefHuidigBlok(lok) == blok) {
        // Its own locomotive still stands in it: the block stays linked.
        Gekoppeld.insert(Gekoppeld.begin(), entry);
        // The entry is back in the list with the same number, so without this note the restarted
        // search would pick it again and never end.
        blijft.emplace_back(entry.Item, entry.Tekst);
        continue;
      }
      if (lok && ld.GeefVorigBlok(lok) == blok) {
        TBlok* huidig = ld.GeefHuidigBlok(lok);
        if (huidig && huidig->VrijgaveOpAfstand) ld.ZetVrijgaveAfstand(lok, 0);
      }
      blok->MaakVrij();
    }
  }

  // Behind the train beyond its length.
  if (Drempel == 0 && Lok && f_mdi) {
    // Adds up the free lengths from this block backwards until the train fits. With a train of 120
    // and free lengths of 70 here and 60 in the block behind, the sum reaches 130 at the second
    // block, and what is linked to that block is released. The list of visited blocks ends the
    // walk when the links form a ring.
    const int treinlengte = ld.GeefTreinlengte(Lok);
    int som = 0;
    TBlok* vorige = nullptr;
    std::vector<const TBlok*> bezocht;
    for (TBlok* b = this; b && std::find(bezocht.begin(), bezocht.end(), b) == bezocht.end();
         b = b->GeefEnigGekoppeldBlok()) {
      bezocht.push_back(b);
      som += f_mdi->GeefVrijeLengteZonderLok(b);
      if (vorige && b->StationSpoor && b->StationSpoor == vorige->StationSpoor) som += b->StationSpoor->lengte;
      if (som >= treinlengte) {
        // Threshold -1 takes the marked entries too, and it keeps the nested call from starting
        // this length walk again.
        b->VrijOphef(-1, nullptr, 0, true);
        break;
      }
      vorige = b;
    }
  }

  if (u_varia::NetwerkModus && Lok && NetwerkBlokken)
    for (TBlok* nb : *NetwerkBlokken)
      if (nb) MeldVrijgaveNetwerk(nb, Drempel, VerwijderRegels);

  return afstandOver;
}

void TBlok::MeldVrijgaveNetwerk(TBlok* Blok, int Drempel, bool Vlag) {
  if (!Blok) return;
  // The threshold can be -1 or -2; the offset keeps the word from going negative, so -2 travels as
  // 253 and 0 as 255.
  u_varnet::StuurNaarServer(14, u_varnet::CodeerWoord(Blok->Id) + u_varnet::CodeerWoord(Drempel + 255) +
                                    std::string(1, Vlag ? '\x01' : '\x00'));
}

// ---- Release after a distance

void TBlok::ZetVrijgaveAfstand(TLokRij* Loc) {
  // Zero means that no release by distance is pending, and the early returns below leave it that
  // way.
  VrijgaveAfstand = 0;
  if (!Loc) return;
  TLokDiensten& ld = *LokDiensten;
  if (ld.IsVasteRouteStapVrijgave(Loc, this)) return;
  if (Lengte == 999 || ld.GeefSnelheidsModus(Loc) != 1 || u_varia::WisExtraCm == 0) return;
  // Train length plus margin in centimetres, scaled up and divided by 100000: 100 + 20 cm with a
  // divisor of 87 gives 0.1044. GeefVorigeBlokkenVrij must be called with distances in this same
  // unit.
  VrijgaveAfstand = (ld.GeefTreinlengte(Loc) + u_varia::WisExtraCm) * static_cast<double>(u_varia::SnelSchaalDeler()) *
                    0.00001;
}

void TBlok::GeefVorigeBlokkenVrij(double Afstand) {
  std::vector<const TBlok*> bezocht;
  for (TBlok* b = this; b && std::find(bezocht.begin(), bezocht.end(), b) == bezocht.end();
       b = b->GeefEnigGekoppeldBlok()) {
    bezocht.push_back(b);
    // Blocks with nothing pending are passed over. A block at 0.10 that is fed steps of 0.04 goes
    // to 0.06 and 0.02, and the third step takes it below zero and triggers the release.
    if (b->VrijgaveAfstand <= 0) continue;
    b->VrijgaveAfstand -= Afstand;
    if (b->VrijgaveAfstand > 0) continue;
    b->VrijgaveAfstand = 0;
    if (f_mdi) {
      std::string regel = "Blok: " + Tekst(b->Nummer);
      if (Lok) regel += " / loc: " + Tekst(LokDiensten->GeefAdres(Lok));
      f_mdi->SchrijfLog(4096, regel + ": geeft vorig blok(ken) vrij");
    }
    if (Lok) LokDiensten->OpheffenRouteBeperking(Lok);
    // This changes the links that the walk follows, so the loop stops after the first block that
    // releases.
    b->VrijOphef(-1, nullptr, 0, true);
    break;
  }
}

// ---- Simulation texts and block-card modules

void TBlok::VoegVrijgaveToe(const std::string& T) {
  if (!Vrijgaven.empty()) Vrijgaven += ",";
  Vrijgaven += T;
}

std::string TBlok::NeemVrijgaven() {
  std::string t;
  // The swap hands over the collected texts and empties the field in one go, so each text is
  // delivered once.
  t.swap(Vrijgaven);
  return t;
}

void TBlok::VoegModuleToe(TBezetmelder* Module, bool) {
  if (!Module) return;
  if (!BlokModules) BlokModules = std::make_unique<std::vector<TBezetmelder*>>();
  if (std::find(BlokModules->begin(), BlokModules->end(), Module) == BlokModules->end())
    BlokModules->push_back(Module);
}

// ---- Routes waiting for the network

void TBlok::VoegWachtendeWisselstraatToe(TBlokUitgang* Uitgang, TLokRij* Loc, bool Vlag, TBlok* Blok) {
  if (!WachtendeWisselstraten) WachtendeWisselstraten = std::make_unique<std::vector<TWachtendeWisselstraat>>();
  WachtendeWisselstraten->push_back({Uitgang, Loc, Blok, Vlag ? "ja" : ""});
}

bool TBlok::VerwerkNetwerkWisselstraten() {
  if (WachtendeWisselstraten) {
    // Setting a route may queue again: work off a copy.
    std::vector<TWachtendeWisselstraat> rij;
    rij.swap(*WachtendeWisselstraten);
    for (const TWachtendeWisselstraat& w : rij) ZetWisselstraat(w.Uitgang, w.Lok, w.Blok, w.Tekst == "ja", 0);
  }
  // NetwerkWijziging is reported once and then reset, while Netwerk keeps the result true on later
  // calls.
  const bool uitkomst = NetwerkWijziging || Netwerk;
  NetwerkWijziging = false;
  return uitkomst;
}

void TBlok::ZetWachtendeWisselstraten() {
  if (!WachtendeWisselstraten) return;
  std::vector<TWachtendeWisselstraat> rij;
  rij.swap(*WachtendeWisselstraten);
  for (const TWachtendeWisselstraat& w : rij) {
    // The flag stored with the route is not used here: these routes are set with false and mode 3,
    // where VerwerkNetwerkWisselstraten passes the stored flag and mode 0.
    ZetWisselstraat(w.Uitgang, w.Lok, w.Blok, false, 3);
    if (w.Lok) LokDiensten->VerwijderWachtObjecten(w.Lok, this, w.Uitgang ? w.Uitgang->Naar : nullptr);
  }
  // Drops what was queued again during the loop; VerwerkNetwerkWisselstraten leaves such routes
  // for its next call.
  WachtendeWisselstraten->clear();
}

// ---- Model-car databases

bool TBlok::TelBlokkaarten(int Stand, const TGekoppeldItem& Element, TBlokkaartVerzameling* Verzamel) {
  if (!IsGekoppeld(Element, false) || WdqStand >= Stand || !Lok) return false;
  TLokDiensten& ld = *LokDiensten;
  TBlok* voor = ld.GeefBlokVoor(Lok, this);
  // Two nulls compare equal as well, so a missing block from both calls also means that this block
  // does not count.
  if (voor == ld.GeefVorigBlok(Lok) || voor == ld.GeefHuidigBlok(Lok)) return false;
  if (ld.GeefTractieRol(Lok) != 1 && voor == ld.GeefVoorlaatsteBlok(Lok)) return false;
  if (Verzamel) Verzamel->push_back({Lok, this});
  return true;
}

}  // namespace u_varrdn

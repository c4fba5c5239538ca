// Hand routes on the live track diagram: routes the operator sets by hand
// between two hand points, by dragging one point onto the other, by pressing
// the push buttons of the points or on request of a hand controller. A route
// that is not free can wait until it is; the control cycle tries the waiting
// pairs. Set routes are written into the run-state file at close and set
// again at the next start.
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>

#include "ansi.h"
#include "berichten.h"
#include "u_f_baov.h"
#include "u_lok_centrale.h"
#include "u_lok_opdracht.h"
#include "u_lok_positie.h"
#include "u_lok_richting.h"
#include "u_lok_rij.h"
#include "u_lok_stoppen.h"
#include "u_sleep.h"
#include "u_tick.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"

namespace u_f_baov {

namespace {
// Both are compared with u_varia::DigitaalSysteem. On either system setting a route may turn the
// locomotive; chaining the block cards and driving off happen with kDinamo alone.
constexpr uint8_t kHccm = 3;
constexpr uint8_t kDinamo = 7;

template <class T>
bool Bevat(const std::vector<T*>& Lijst, const T* Item) {
  // Compares addresses without looking into the object, so callers can ask whether a pointer they
  // kept is still listed. Null counts as not listed.
  return Item && std::find(Lijst.begin(), Lijst.end(), Item) != Lijst.end();
}

template <class T>
void Verwijder(std::vector<T*>& Lijst, const T* Item) {
  Lijst.erase(std::remove(Lijst.begin(), Lijst.end(), Item), Lijst.end());
}

// Works for direct children of the diagram. Elsewhere it gives null, which the event handlers
// below take as "do nothing".
Tf_baov* Diagram(QWidget* w) { return w ? dynamic_cast<Tf_baov*>(w->parentWidget()) : nullptr; }

// Two turnouts stand for one drive: the same one, or members of one set.
bool ZelfdeAandrijving(const Wissels::TWissel* a, const Wissels::TWissel* b) {
  if (a == b) return true;
  if (!a || !b) return false;
  // Members of a set move together, so another member of a's set counts as the same drive.
  if (a->SetLeden)
    for (const Wissels::TWisselBasis* lid : *a->SetLeden)
      if (lid == b) return true;
  return false;
}

// The hand point's block's locomotive; nil when none.
u_lok::TLokRij* BlokLok(const THandPuntExtra* p) { return p && p->Blok ? p->Blok->Lok : nullptr; }

// Plays a sound when its setting names a file.
void Geluid(u_varrdn::TMdiModel* m, const std::string& Bestand, const std::string& Tekst) {
  if (m && !Bestand.empty()) m->SpeelGeluid(Bestand, 0, Tekst);
}
}  // namespace

// ---------------------------------------------------------------------------
// THandPuntExtra

void THandPuntExtra::WisAanvraag() {
  // These fields form one request and are cleared together: KiesHandStraat takes a filled
  // AanvraagNaam as the sign that a request is pending.
  AanvraagNaam.clear();
  AanvraagVrijgeven = false;
  AanvraagGeluidGekozen.clear();
  AanvraagGeluidBezet.clear();
}

void THandPuntExtra::ZetBezet(bool Bezet) {
  // The point passes the change on, because what a press means depends on the other points being
  // pressed, and the diagram keeps that list.
  if (Tf_baov* d = Diagram(this)) d->VerwerkHandPuntBezet(this, Bezet);
}

void THandPuntExtra::mousePressEvent(QMouseEvent* e) {
  Tf_baov* d = Diagram(this);
  // A drag starts from a point that is free or holds a set route. A point that is selected without
  // a route, such as a waiting one, gets the ordinary mouse handling.
  if (d && e->button() == Qt::LeftButton && e->modifiers() == Qt::NoModifier && (!Gekozen || HandStraat)) {
    d->BeginHandPuntSlepen(this);
    return;
  }
  u_bnvar::THandPunt::mousePressEvent(e);
}

namespace {
int GesleeptHandPunt(const QMimeData* m) {
  const u_sleep::TSleep s = u_sleep::LeesMime(m);
  // Anything else that is dragged gives 0, which AccepteertHandPunt refuses, so the callers need
  // no test of their own.
  return s.Bron == u_sleep::TSleepBron::HandPunt ? s.Id : 0;
}
}  // namespace

void THandPuntExtra::dragEnterEvent(QDragEnterEvent* e) {
  Tf_baov* d = Diagram(this);
  if (d && d->AccepteertHandPunt(this, GesleeptHandPunt(e->mimeData())))
    e->acceptProposedAction();
  else
    e->ignore();
}

void THandPuntExtra::dragMoveEvent(QDragMoveEvent* e) {
  Tf_baov* d = Diagram(this);
  // Asked again at each move and at the drop, because routes can be set or released while the drag
  // is under way.
  if (d && d->AccepteertHandPunt(this, GesleeptHandPunt(e->mimeData())))
    e->acceptProposedAction();
  else
    e->ignore();
}

void THandPuntExtra::dropEvent(QDropEvent* e) {
  Tf_baov* d = Diagram(this);
  const int bron = GesleeptHandPunt(e->mimeData());
  if (!d || !d->AccepteertHandPunt(this, bron)) {
    e->ignore();
    return;
  }
  // The event is answered first, since HandPuntNeergezet may open a modal question.
  e->acceptProposedAction();
  d->HandPuntNeergezet(this, bron);
}

void THandPuntExtra::contextMenuEvent(QContextMenuEvent* e) {
  Tf_baov* d = Diagram(this);
  if (!d) return;
  // Has to come before exec: it creates the menu at first use and remembers this point for the
  // menu handlers.
  d->pop_handstraatPopup(this);
  d->pop_handstraat->exec(e->globalPos());
}

// ---------------------------------------------------------------------------
// THandWisselStr

bool THandWisselStr::IsGezet() const {
  // A route has no flag of its own; it is set as long as one of its points names it. While
  // ActiveerHandStraat is still setting the elements this gives false.
  return (PuntA && PuntA->HandStraat == this) || (PuntB && PuntB->HandStraat == this);
}

// Tests turnouts, turntables and blocks; switches and lines do not hold a route back. On success
// with a locomotive it also stores that locomotive in the route, so it is more than a test.
bool THandWisselStr::AllesVrij(u_lok::TLokRij* Loc, u_varrdn::TBlok* StartBlok, const THandWisselStr* VorigeStraat,
                               u_varrdn::TBlok* EindBlok) {
  for (const auto& hw : Wissels) {
    if (hw->Wissel) {
      if (hw->Wissel->IsBeschikbaarVoor(static_cast<uint8_t>(hw->Stand), 0, -1)) continue;
      bool vanVorige = false;
      // A turnout that is taken may still be used when the start point's present route holds it in
      // the same position, because ActiveerHandStraat releases that route while setting this one.
      // In another position it blocks.
      if (VorigeStraat)
        for (const auto& v : VorigeStraat->Wissels)
          if (v->Wissel && v->Stand == hw->Stand && ZelfdeAandrijving(v->Wissel, hw->Wissel)) vanVorige = true;
      if (!vanVorige) return false;
    } else if (hw->Draaischijf) {
      if (!hw->Draaischijf->IsBezig()) continue;
      bool vanVorige = false;
      // The same exception for a turntable, but not while it is turning.
      if (VorigeStraat)
        for (const auto& v : VorigeStraat->Wissels)
          if (v->Draaischijf == hw->Draaischijf && !hw->Draaischijf->IsDraaiend()) vanVorige = true;
      if (!vanVorige) return false;
    }
  }
  for (u_varrdn::TBlok* b : Blokken) {
    if (!b) continue;
    if (VorigeStraat && Bevat(VorigeStraat->Blokken, b)) continue;
    // The start block, when there is a locomotive, and the end block may be occupied by that same
    // locomotive. Blocks in between must be entirely free.
    if ((Loc && b == StartBlok) || b == EindBlok) {
      if (!(b->Status == 0 || (b->Status == 2 && b->Lok == Loc))) return false;
    } else if (!b->IsVrij()) {
      return false;
    }
    if (b->OpstelSpoor && u_varrdn::f_mdi &&
        u_varrdn::f_mdi->OpstelSpoorControleerVertrek(b->OpstelSpoor, Loc, true, 0, b) != 0)
      return false;
  }
  if (Loc) Lok = Loc;
  return true;
}

// -1 closes the signals of the side last set, any other number just those listed with that point.
// Points are compared as text, so 12 matches the entry "12". The result tells whether a signal was
// closed.
bool THandWisselStr::ReleaseSein(int Bezetmeldpunt) {
  bool gesloten = false;
  if (std::vector<TSeinRegel>* lijst = SeinenVoor(LaatsteRichting))
    for (const TSeinRegel& r : *lijst)
      if (r.Sein && (Bezetmeldpunt == -1 || r.Punt == std::to_string(Bezetmeldpunt))) {
        r.Sein->ZetVrijVoorStraat(false);
        gesloten = true;
      }
  LaatsteRichting = 0;
  return gesloten;
}

// ---------------------------------------------------------------------------
// Finding and selecting

bool Tf_baov::IsActieveLok(const u_lok::TLokRij* Lok) const {
  // Looks for the address in the list of running records, so it can also be asked about a record
  // that has left that list.
  return Lok && model_ && std::find(model_->LokRijen.begin(), model_->LokRijen.end(), Lok) != model_->LokRijen.end();
}

THandWisselStr* Tf_baov::ZoekVrijeHandStraat(THandPuntExtra* Van, THandPuntExtra* Naar, bool TestVrij) {
  if (!Van || !Naar || Van == Naar) return nullptr;
  // The numbers give the direction: from 7 to 3 means laag 3, hoog 7 and ab false, so the route
  // must allow BA.
  const bool ab = Van->Nummer < Naar->Nummer;
  const int laag = std::min(Van->Nummer, Naar->Nummer), hoog = std::max(Van->Nummer, Naar->Nummer);
  // The locomotive of the start block counts only when neither point has a route. Otherwise null
  // is passed, and AllesVrij drops the special treatment of the start block.
  u_lok::TLokRij* lok = (!Van->HandStraat && !Naar->HandStraat) ? BlokLok(Van) : nullptr;
  if (lok && !IsActieveLok(lok)) lok = nullptr;
  for (const auto& s : HandStraten) {
    if (!s->PuntA || !s->PuntB || s->PuntA->Nummer != laag || s->PuntB->Nummer != hoog) continue;
    if (!(ab ? s->RichtingAB : s->RichtingBA)) continue;
    // Without the test the answer means "a route exists in this direction", which is enough for
    // drags and push buttons: a taken route can be waited for.
    if (!TestVrij) return s.get();
    if (s->AllesVrij(lok, Van->Blok, Van->HandStraat, Naar->Blok)) return s.get();
  }
  return nullptr;
}

// True means that the route has been set now. False covers the rest, including a pair that was
// just put on the waiting list.
bool Tf_baov::KiesHandStraat(THandPuntExtra* Van, THandPuntExtra* Naar, bool Automatisch) {
  if (Van && Naar && Van != Naar)
    if (THandWisselStr* s = ZoekVrijeHandStraat(Van, Naar, true)) {
      if (u_lok::TLokRij* lok = BlokLok(Van); lok && IsActieveLok(lok)) s->Lok = lok;
      ActiveerHandStraat(s, Van, true, Naar);
      return true;
    }
  if (!Van || Van == Naar) return false;
  if (!Naar) {
    // An automatic request without a target releases what the start point holds, provided that
    // point has a block.
    if (Automatisch && Van->Blok) VrijgevenHandStraat(Van, nullptr, false);
    return false;
  }
  // Only the operator is asked whether to wait; an automatic request goes on the list without a
  // question.
  if (!Automatisch &&
      platform::Bericht("De wisselstraat is niet vrij. Automatisch selecteren\n"
                        "als alle wissels en/of blokken vrij zijn gekomen?",
                        platform::BerichtSoort::Bevestiging, platform::mbYesNo) != platform::mrYes)
    return false;
  // The question ran modally: only points that still exist wait.
  if (!Bevat(HandPunten, Van) || !Bevat(HandPunten, Naar)) return false;
  // With a named request the start point's route may be given up already while the new one waits,
  // and the requester hears the busy sound or a beep.
  if (Automatisch && !Naar->AanvraagNaam.empty()) {
    if (Van->Blok && Naar->AanvraagVrijgeven) VrijgevenHandStraat(Van, nullptr, false);
    if (!Naar->AanvraagGeluidBezet.empty())
      Geluid(model_, Naar->AanvraagGeluidBezet, "Handmatige treinroute " + Naar->AanvraagNaam);
    else
      Piep(true);
  }
  // The waiting list is flat: start points at even places, each followed by its target. The same
  // pair in the same direction is not added twice.
  for (size_t i = 0; i + 1 < HandPuntenWachtend.size(); i += 2)
    if (HandPuntenWachtend[i] == Van && HandPuntenWachtend[i + 1] == Naar) return false;   // waits already
  Van->ZetGekozen(true);
  Naar->ZetGekozen(true);
  Van->Partner = Naar;
  Naar->Partner = Van;
  Van->Wachtend = Naar->Wachtend = true;
  HandPuntenWachtend.push_back(Van);
  HandPuntenWachtend.push_back(Naar);
  return false;
}

// ---------------------------------------------------------------------------
// Setting and releasing

bool Tf_baov::ActiveerHandStraat(THandWisselStr* Straat, THandPuntExtra* Van, bool Seinen, THandPuntExtra* Naar) {
  if (!Straat || !Van || !Naar) return false;
  // 1. A locomotive standing in a block by hand leaves the layout; its block
  // is remembered.
  if (u_lok::TLokRij* lok = Straat->Lok; lok && IsActieveLok(lok) && lok->HuidigBlok && !u_lok::IsAutomatisch(lok)) {
    // Kept in a local variable because the locomotive is taken off the layout before ZetHandBlok
    // is called on its block.
    u_varrdn::TBlok* blok = lok->HuidigBlok;
    Straat->LokBlok = blok;
    u_lok::HaalLokVanBaan(lok);
    blok->ZetHandBlok(false);
  }
  // 2. The routes set at both points go, their elements kept pending.
  TUitgesteld u;
  // Both points may name the same route; it is collected once, so it is also released once.
  std::vector<THandWisselStr*> oud;
  for (THandPuntExtra* p : {Van, Naar})
    if (p->HandStraat && std::find(oud.begin(), oud.end(), p->HandStraat) == oud.end()) oud.push_back(p->HandStraat);
  for (THandWisselStr* o : oud) {
    // Read beforehand, since ZetHandStraat clears LokBlok while releasing.
    u_varrdn::TBlok* lokBlok = o->LokBlok;
    u_lok::TLokRij* terug = nullptr;
    // With u passed in, the elements are noted rather than switched off. What the new route uses
    // again thus stays on without dropping out in between.
    ZetHandStraat(false, o, terug, false, false, nullptr, &u.EindBlokken, nullptr, &u);
    u.Vrijgegeven = true;
    if (terug) {
      u.Lok = terug;
      u.LokBlok = lokBlok;
    }
  }
  // 3. The locomotive handed back, and where it goes when released.
  if (!Straat->Lok && u.Lok) {
    // A locomotive that the route already has goes before one handed back by the old routes.
    Straat->Lok = u.Lok;
    Straat->LokBlok = u.LokBlok;
  }
  // The locomotive moves on to the target's block when no route was released, or when the new
  // route touches an end block of a released one. Otherwise no block is remembered.
  if (Straat->Lok && Straat->LokBlok) {
    if (!Straat->PuntA || !Straat->PuntB)
      Straat->LokBlok = nullptr;
    else if (!u.Vrijgegeven || Bevat(u.EindBlokken, Straat->PuntA->Blok) || Bevat(u.EindBlokken, Straat->PuntB->Blok))
      Straat->LokBlok = Naar->Blok;
    else
      Straat->LokBlok = nullptr;
  }
  // 4, 5. The direction and the elements.
  Straat->Richting = Van->Nummer < Naar->Nummer ? 1 : 2;
  // Kept until the route is released, whereas Richting goes back to 0 as soon as setting is
  // finished. From point 7 to point 3 both become 2.
  Straat->GezetteRichting = Straat->Richting;
  TKaartKeten keten;
  u_lok::TLokRij* lok = Straat->Lok;
  // Takes every element it uses out of u, which is why the loops below can release the remainder
  // without touching the new route.
  ZetHandStraat(true, Straat, lok, false, Seinen, &keten, nullptr, nullptr, &u);
  // 6. What is still pending is released.
  for (const THandWissel& hw : u.Wissels) {
    if (hw.Wissel) {
      hw.Wissel->Setbezet(false);
    } else if (hw.Draaischijf) {
      hw.Draaischijf->Setbezet(false);
      hw.Draaischijf->ZetBezig(false);
    } else if (hw.Schakelaar && hw.Schakelaar->UitNaStraat) {
      hw.Schakelaar->SetAan(false);
    }
  }
  for (u_bnvar::TLijnen* l : u.Lijnen) l->ZetToestand(0);
  for (u_varrdn::TBlok* b : u.Blokken) b->MaakSchoon();
  for (u_varrdn::TBezetmelder* k : u.Blokkaarten) k->WisLok(nullptr);
  // 7. Both points name the route.
  Van->HandStraat = Naar->HandStraat = Straat;
  Van->Partner = Naar;
  Naar->Partner = Van;
  Van->ZetGekozen(true);
  Naar->ZetGekozen(true);
  Van->Wachtend = Naar->Wachtend = false;
  // Removes the pair in both orders, so a request from B to A ends when A to B is set. The index
  // stays put after an erase because the next pair has moved into that place.
  for (size_t i = 0; i + 1 < HandPuntenWachtend.size();) {
    const bool paar = (HandPuntenWachtend[i] == Van && HandPuntenWachtend[i + 1] == Naar) ||
                      (HandPuntenWachtend[i] == Naar && HandPuntenWachtend[i + 1] == Van);
    if (paar)
      HandPuntenWachtend.erase(HandPuntenWachtend.begin() + static_cast<long>(i),
                               HandPuntenWachtend.begin() + static_cast<long>(i) + 2);
    else
      i += 2;
  }
  Van->WisAanvraag();
  bool gespeeld = false;
  // The sound must be read before the target's request is cleared below. The result tells the
  // caller whether it was played, so that a general sound can be given instead.
  if (!Naar->AanvraagGeluidGekozen.empty()) {
    Geluid(model_, Naar->AanvraagGeluidGekozen, "Handmatige treinroute " + Naar->AanvraagNaam);
    gespeeld = true;
  }
  Naar->WisAanvraag();
  // 8. DINAMO: the block cards are chained and the locomotive driven.
  if (u_varia::DigitaalSysteem == kDinamo) {
    // Chaining takes at least two cards.
    if (keten.size() >= 2) StuurBlokkaartRichtingen(keten);
    if (Straat->Lok && IsActieveLok(Straat->Lok)) {
      MarkeerLocFuncties(Straat->Lok);
      // ZetHandStraat has put the first block card here. Without one there is nothing to drive the
      // locomotive through, and the operator is told.
      if (Straat->Lok->BlokModule)
        u_lok::StuurRijOpdracht(Straat->Lok);
      else
        platform::ToonMelding("Er zijn geen blokkaarten vastgelegd bij deze handmatige wisselstraat!");
    }
  }
  update();
  return gespeeld;
}

// Works in three ways: set, release at once, or release into Uitgesteld for ActiveerHandStraat to
// finish. AlleenBlokkaarten limits it to the block cards. Lok is written only by a full release,
// which hands back the locomotive the route had.
void Tf_baov::ZetHandStraat(bool Zet, THandWisselStr* Straat, u_lok::TLokRij*& Lok, bool AlleenBlokkaarten,
                            bool Seinen, TKaartKeten* Keten, std::vector<u_varrdn::TBlok*>* EindBlokken,
                            std::vector<Wissels::TWissel*>* Vrijgegeven, TUitgesteld* Uitgesteld) {
  if (!Straat) return;
  // A run record that left the active ones is freed or about to be: the
  // route forgets it before anything would use it.
  if (Straat->Lok && !IsActieveLok(Straat->Lok)) {
    Straat->Lok = nullptr;
    Straat->LokBlok = nullptr;
  }
  // Strikes elements from the pending list that the route being set takes over; they would
  // otherwise be released in step 6 of ActiveerHandStraat.
  auto uitLijst = [&](auto pred) {
    if (!Uitgesteld) return;
    auto& w = Uitgesteld->Wissels;
    w.erase(std::remove_if(w.begin(), w.end(), pred), w.end());
  };
  if (!AlleenBlokkaarten) {
    for (const auto& hw : Straat->Wissels) {
      if (Wissels::TSchakelaar* s = hw->Schakelaar) {
        if (Zet) {
          s->SetAan(hw->Stand != 0);
          uitLijst([s](const THandWissel& p) { return p.Schakelaar == s; });
        } else if (Uitgesteld) {
          Uitgesteld->Wissels.push_back(*hw);
        } else if (s->UitNaStraat) {
          s->SetAan(false);
        }
      } else if (Wissels::TDraaischijf* d = hw->Draaischijf) {
        if (Zet) {
          // The old route's hold may still be on, as its release is pending. So the order is free,
          // choose the track, hold again.
          d->Setbezet(false);
          d->ZetBezig(false);
          d->KiesSpoor(hw->Stand);
          uitLijst([d](const THandWissel& p) { return p.Draaischijf == d; });
          d->Setbezet(true);
        } else if (Uitgesteld) {
          Uitgesteld->Wissels.push_back(*hw);
        } else {
          d->Setbezet(false);
          d->ZetBezig(false);
        }
      } else if (Wissels::TWissel* w = hw->Wissel) {
        if (Zet) {
          // The same order as for the turntable: lift a hold that may still be there, set track
          // and position, then hold.
          w->Setbezet(false);
          w->ZetBezetSpoor(hw->KruisingSpoor);
          w->ZetStand(static_cast<uint8_t>(hw->Stand));
          const uint8_t stand = static_cast<uint8_t>(hw->Stand);
          // Strikes this turnout, and also another element with the same number and kind that
          // shares its occupancy in this position. Releasing that one afterwards would undo the
          // hold placed below.
          uitLijst([w, stand](const THandWissel& p) {
            return p.Wissel && (p.Wissel == w || (p.Wissel->WisselNummer == w->WisselNummer && w->WisselNummer != 0 &&
                                                  p.Wissel->FunctieDecoderSoort == w->FunctieDecoderSoort &&
                                                  w->DeeltBezetting(p.Wissel, stand)));
          });
          w->Setbezet(true);
        } else if (Uitgesteld) {
          Uitgesteld->Wissels.push_back(*hw);
        } else {
          w->Setbezet(false);
          // Tells the caller which turnouts came free, each once, with the other members of a set
          // included.
          if (Vrijgegeven) {
            if (!Bevat(*Vrijgegeven, w)) Vrijgegeven->push_back(w);
            if (w->SetLeden)
              for (Wissels::TWisselBasis* lid : *w->SetLeden)
                if (auto* lw = dynamic_cast<Wissels::TWissel*>(lid); lw && !Bevat(*Vrijgegeven, lw))
                  Vrijgegeven->push_back(lw);
          }
        }
      }
    }
    for (u_bnvar::TLijnen* l : Straat->Lijnen) {
      if (Zet) {
        l->ZetToestand(1);
        if (Uitgesteld) Verwijder(Uitgesteld->Lijnen, l);
      } else if (Uitgesteld) {
        if (!Bevat(Uitgesteld->Lijnen, l)) Uitgesteld->Lijnen.push_back(l);
      } else {
        l->ZetToestand(0);
      }
    }
    for (u_varrdn::TBlok* b : Straat->Blokken) {
      if (Zet) {
        // Must leave the pending list, or step 6 of ActiveerHandStraat would run MaakSchoon on a
        // block of the new route.
        if (Uitgesteld) Verwijder(Uitgesteld->Blokken, b);
        b->PlaatsLok(nullptr, true);
      } else if (Uitgesteld) {
        if (!Bevat(Uitgesteld->Blokken, b)) Uitgesteld->Blokken.push_back(b);
      } else {
        b->MaakSchoon();
      }
    }
  }

  // Block cards: the card of the start point's block tells the group, and
  // with it the direction the locomotive must have.
  const uint8_t richting = Straat->Richting != 0 ? Straat->Richting : Straat->GezetteRichting;
  // Richting is filled only while a route is being set; a repeat by HerhaalHandStraten falls back
  // on GezetteRichting. Values other than 1 and 2 leave the locomotive's direction alone.
  const uint8_t lokRichting = richting == 1 ? Straat->LokRichtingAB : richting == 2 ? Straat->LokRichtingBA : 0;
  const bool dinamo = u_varia::DigitaalSysteem == kDinamo;
  bool tweedeGroep = false;
  bool richtingBekend = false;
  if (Straat->Blokkaarten && Straat->Lok && (lokRichting == 1 || lokRichting == 2)) {
    // Direction 2 runs from PuntB to PuntA. When the start point's block has no card, the block at
    // the other end is used to find the group.
    THandPuntExtra* start = richting == 2 ? Straat->PuntB : Straat->PuntA;
    THandPuntExtra* eind = richting == 2 ? Straat->PuntA : Straat->PuntB;
    u_varrdn::TBlok* blok = start ? start->Blok : nullptr;
    if (blok && !blok->BlokModule && eind) blok = eind->Blok;
    for (const auto& k : *Straat->Blokkaarten)
      if (blok && k.Module && k.Module == blok->BlokModule) {
        tweedeGroep = k.TweedeGroep;
        richtingBekend = true;
        break;
      }
    // On DINAMO the first card decides when no card belongs to that block; on other systems the
    // direction then stays unknown and nothing is turned.
    if (!richtingBekend && dinamo && !Straat->Blokkaarten->empty()) {
      tweedeGroep = Straat->Blokkaarten->front().TweedeGroep;
      richtingBekend = true;
    }
  }
  if (Straat->Blokkaarten) {
    bool eerste = true;
    for (const auto& k : *Straat->Blokkaarten) {
      if (!k.Module) continue;
      if (Zet) {
        if (Uitgesteld) Verwijder(Uitgesteld->Blokkaarten, k.Module);
        // On DINAMO just the first card gets the locomotive and the others follow through the
        // chain. On other systems each card of the route gets it.
        if (Straat->Lok && (!dinamo || eerste)) {
          k.Module->ZetLok(Straat->Lok, k.TweedeGroep, false, false);
          if (dinamo) {
            // The locomotive is taken off its former card first, so that it isn't left on two
            // cards.
            if (Straat->Lok->BlokModule && Straat->Lok->BlokModule != k.Module)
              Straat->Lok->BlokModule->WisLok(Straat->Lok);
            Straat->Lok->BlokModule = k.Module;
          }
        }
        if (Keten) Keten->emplace_back(k.Module->Nummer, k.TweedeGroep);
        eerste = false;
      } else if (Uitgesteld) {
        if (!Bevat(Uitgesteld->Blokkaarten, k.Module)) Uitgesteld->Blokkaarten.push_back(k.Module);
      } else {
        k.Module->WisLok(nullptr);
      }
    }
  }
  // A repeat ends here: elements, signals and the stored directions stay as they are.
  if (AlleenBlokkaarten) return;

  if (!Zet) {
    Straat->ReleaseSein(-1);
    for (THandPuntExtra* p : {Straat->PuntA, Straat->PuntB}) {
      if (!p) continue;
      // ActiveerHandStraat compares these end blocks with the new route to decide where the
      // locomotive goes.
      if (EindBlokken && p->Blok && !Bevat(*EindBlokken, p->Blok)) EindBlokken->push_back(p->Blok);
      // A point that meanwhile names another route is left alone.
      if (p->HandStraat == Straat) {
        p->HandStraat = nullptr;
        p->Partner = nullptr;
        p->WisAanvraag();
        p->ZetGekozen(false);
        p->Wachtend = false;
      }
    }
    // Handed to the caller before the route forgets it.
    Lok = Straat->Lok;
    if (Uitgesteld) {
      Uitgesteld->Lok = Straat->Lok;
      Uitgesteld->LokBlok = Straat->LokBlok;
    }
    Straat->Lok = nullptr;
    Straat->LokBlok = nullptr;
    Straat->Richting = 0;
    Straat->GezetteRichting = 0;
    return;
  }

  // Setting: the locomotive's direction, then the signals.
  if (richtingBekend && Straat->Lok && IsActieveLok(Straat->Lok) &&
      (u_varia::DigitaalSysteem == kHccm || (dinamo && Straat->Lok->Protocol == "DA"))) {
    // Forward is direction 1 in the first group; the second group reverses it. So 1 with the first
    // group and 2 with the second give forward, the other two combinations backward.
    const bool vooruit = (lokRichting != 2) != tweedeGroep;
    if (Straat->Lok->Vooruit != vooruit) u_lok::KeerRichting(*Straat->Lok);
  }
  if (Seinen)
    if (std::vector<THandWisselStr::TSeinRegel>* lijst = Straat->SeinenVoor(richting)) {
      for (size_t i = 0; i < lijst->size(); ++i) {
        Wissels::TSein* sein = (*lijst)[i].Sein;
        if (!sein) continue;
        // Marks the last signal of the list, and takes the mark off the others.
        sein->ZetLaatsteVanStraat(i + 1 == lijst->size());
        sein->ZetVrijVoorStraat(true);
        int punt = 0;
        try {
          punt = std::stoi((*lijst)[i].Punt);
        } catch (const std::exception&) {
          punt = 0;   // no occupancy point: the signal stays open until released
        }
        if (punt != 0 && model_)
          if (u_varrdn::TBezet* p = model_->GeefBezet(punt)) p->VoegItemToe(sein, false);
      }
    }
  Straat->LaatsteRichting = Straat->Richting;
  Straat->Richting = 0;
}

// Does one of two things: a point with a route has it released and the locomotive put in a block,
// a point without one has its waiting pair cancelled. Menu tells that the operator asked, so a
// choice of block may be shown.
void Tf_baov::VrijgevenHandStraat(THandPuntExtra* Punt, THandPuntExtra* Ander, bool Menu) {
  if (!Punt) return;
  if (THandWisselStr* s = Punt->HandStraat) {
    u_lok::TLokRij* lok = s->Lok;
    u_varrdn::TBlok* gekozen = nullptr;
    const bool metLok = IsActieveLok(lok);
    if (metLok) {
      // Blocks of the route where this locomotive may stand, each once and in route order.
      std::vector<u_varrdn::TBlok*> blokken;
      for (u_varrdn::TBlok* b : s->Blokken)
        if (b && !Bevat(blokken, b) && b->IsVrijVoorLok(lok, 3)) blokken.push_back(b);
      // From the menu the block remembered with the locomotive is proposed, otherwise the block of
      // the point itself.
      u_varrdn::TBlok* voorkeur = Menu ? s->LokBlok : Punt->Blok;
      gekozen = KiesBlokNaHandStraat(lok, blokken, voorkeur, Menu && !blokken.empty());
      if (!Bevat(blokken, gekozen)) gekozen = nullptr;
      // The dialog may have let the cycle run: the point must still exist
      // and hold this route, and the locomotive must still run.
      if (!Bevat(HandPunten, Punt) || Punt->HandStraat != s) return;
      if (!IsActieveLok(lok) || s->Lok != lok) gekozen = nullptr;
      if (gekozen && (!model_ || !Bevat(model_->Blokken, gekozen))) gekozen = nullptr;
    }
    u_lok::TLokRij* terug = nullptr;
    TKaartKeten keten;
    // Release goes before placing: it runs MaakSchoon on the route's blocks, and the chosen block
    // is one of them.
    ZetHandStraat(false, s, terug, false, false, &keten, nullptr, nullptr, nullptr);
    if (gekozen) {
      if (u_varia::DigitaalSysteem == kDinamo && lok->BlokModule) {
        lok->BlokModule->WisLok(lok);
        lok->BlokModule = nullptr;
      }
      // Asked a second time, because the release in between may have changed the state of the
      // block.
      if (gekozen->IsVrijVoorLok(lok, 3)) {
        u_lok::ZetInBlok(lok, gekozen);
        if (model_) model_->VerversLokOverzicht(lok);
      } else {
        platform::ToonMelding("Inmiddels is het niet meer mogelijk om locomotief te plaatsen in " +
                              platform::KleineLetters(gekozen->GeefNaam()) + "!");
      }
    }
    update();
    return;
  }
  // No route: the waiting pair of these points is cancelled.
  THandPuntExtra* ander = Ander ? Ander : Punt->Partner;
  // Matches the pair in either order and stops after the first. Without Ander the point's own
  // partner is used.
  for (size_t i = 0; i + 1 < HandPuntenWachtend.size(); i += 2) {
    THandPuntExtra* a = HandPuntenWachtend[i];
    THandPuntExtra* b = HandPuntenWachtend[i + 1];
    if (!((a == Punt && b == ander) || (a == ander && b == Punt))) continue;
    HandPuntenWachtend.erase(HandPuntenWachtend.begin() + static_cast<long>(i),
                             HandPuntenWachtend.begin() + static_cast<long>(i) + 2);
    for (THandPuntExtra* p : {a, b}) {
      if (p->HandStraat) continue;   // a point whose route is set keeps it
      p->Partner = nullptr;
      p->WisAanvraag();
      p->ZetGekozen(false);
      p->Wachtend = false;
    }
    break;
  }
}

// Releases without a dialog and without putting the locomotive in a block. A route that isn't set
// is ignored.
void Tf_baov::VrijgevenHandStraatStil(THandWisselStr* Straat) {
  if (!Straat || !Straat->IsGezet()) return;
  u_lok::TLokRij* terug = nullptr;
  ZetHandStraat(false, Straat, terug, false, false, nullptr, nullptr, nullptr, nullptr);
  update();
}

void Tf_baov::WisWachtendeHandStraten() {
  const std::vector<THandPuntExtra*> paren = HandPuntenWachtend;
  // Emptied first, so the points are cleared with no pair left waiting. A point whose route is set
  // loses just its waiting mark.
  HandPuntenWachtend.clear();
  for (THandPuntExtra* p : paren) {
    p->Wachtend = false;
    if (p->HandStraat) continue;
    p->Partner = nullptr;
    p->WisAanvraag();
    p->ZetGekozen(false);
  }
}

void Tf_baov::VerwerkWachtendeHandStraten() {
  // Setting a route changes the list: each pair of the list as it stood is
  // tried once, if it still waits.
  const std::vector<THandPuntExtra*> paren = HandPuntenWachtend;
  for (size_t i = 0; i + 1 < paren.size(); i += 2) {
    THandPuntExtra* van = paren[i];
    THandPuntExtra* naar = paren[i + 1];
    bool wacht = false;
    // An earlier pair in this round may have removed this one from the real list.
    for (size_t j = 0; j + 1 < HandPuntenWachtend.size(); j += 2)
      if (HandPuntenWachtend[j] == van && HandPuntenWachtend[j + 1] == naar) wacht = true;
    if (!wacht) continue;
    THandWisselStr* s = ZoekVrijeHandStraat(van, naar, true);
    // The pair stays on the list and is tried again in a later call.
    if (!s) continue;
    if (u_lok::TLokRij* lok = BlokLok(van); lok && IsActieveLok(lok)) s->Lok = lok;
    // False is no failure here: the route is set, but no sound of its own was played.
    if (!ActiveerHandStraat(s, van, true, naar)) {
      if (!u_varia::HwstrGesel.empty())
        Geluid(model_, u_varia::HwstrGesel, "Selecteer handmatige wisselstraat");
      else
        Piep(false);
    }
  }
}

// ---------------------------------------------------------------------------
// Push buttons

void Tf_baov::VerwerkHandPuntBezet(THandPuntExtra* Punt, bool Bezet) {
  // Acts on changes only; the same state reported again does nothing.
  if (!Punt || Bezet == Punt->PuntBezet) return;
  Punt->PuntBezet = Bezet;
  const int64_t nu = u_tick::GeefTickCount();
  if (Bezet) {
    // Last moment at which letting go still counts as a short press: pressed at 10000 with a limit
    // of 2000 gives 12000. Setting it to 0 rules out a release.
    Punt->BezetTot = nu + u_varia::HwstrMaxTijd;
    if (!Bevat(BezetteHandPunten, Punt)) BezetteHandPunten.push_back(Punt);
    Punt->ZetGekozen(true);
    if (!Punt->HandStraat) {
      // Other pressed points from which a route to this one exists, free or not. Exactly one is
      // required: with two the start would be ambiguous and nothing happens.
      std::vector<THandPuntExtra*> kandidaten;
      for (THandPuntExtra* q : BezetteHandPunten)
        if (q != Punt && q->Gekozen && ZoekVrijeHandStraat(q, Punt, false)) kandidaten.push_back(q);
      if (kandidaten.size() == 1) {
        THandPuntExtra* start = kandidaten.front();
        bool paarVanStart = false, paarMetPunt = false;
        for (size_t i = 0; i + 1 < HandPuntenWachtend.size(); i += 2)
          if (HandPuntenWachtend[i] == start) {
            paarVanStart = true;
            paarMetPunt = HandPuntenWachtend[i + 1] == Punt;
          }
        // The same two buttons pressed while their pair is waiting cancel the wait.
        if (paarVanStart && paarMetPunt) {
          VrijgevenHandStraat(start, Punt, false);
          Geluid(model_, u_varia::HwstrVrij, "Vrijgeven handmatige wisselstraat");
        } else if (KiesHandStraat(start, Punt, true)) {
          Geluid(model_, u_varia::HwstrGesel, "Selecteer handmatige wisselstraat");
        } else {
          Geluid(model_, u_varia::HwstrBezet, "Handmatige wisselstraat niet geheel vrij");
        }
        // Two buttons were pressed together: letting them go releases nothing.
        start->BezetTot = Punt->BezetTot = 0;
        // Points that don't wait leave the pressed list, so a third button can't take one of them
        // as its start while it is still held down.
        for (THandPuntExtra* p : {start, Punt})
          if (!p->Wachtend) Verwijder(BezetteHandPunten, p);
      }
    }
    // With several buttons down, letting go of one must not release its route.
    if (BezetteHandPunten.size() > 1)
      for (THandPuntExtra* p : BezetteHandPunten) p->BezetTot = 0;
    return;
  }
  Verwijder(BezetteHandPunten, Punt);
  // A short press on a point with a set route releases that route; held longer, the route stays. A
  // point with neither a route nor a wait merely loses its selection.
  if (Punt->HandStraat && nu <= Punt->BezetTot) {
    VrijgevenHandStraat(Punt, nullptr, false);
    Geluid(model_, u_varia::HwstrVrij, "Vrijgeven handmatige wisselstraat ");
  } else if (!Punt->Wachtend && !Punt->HandStraat) {
    Punt->ZetGekozen(false);
  }
}

// ---------------------------------------------------------------------------
// Signals, block cards, start of a run

bool Tf_baov::ReleaseSein(int Bezetmeldpunt) {
  bool gesloten = false;
  for (const auto& s : HandStraten)
    if (s->LaatsteRichting != 0 && s->ReleaseSein(Bezetmeldpunt)) gesloten = true;
  return gesloten;
}

void Tf_baov::HerhaalHandStraten() {
  std::vector<THandWisselStr*> gedaan;
  for (THandPuntExtra* p : HandPunten) {
    THandWisselStr* s = p->HandStraat;
    // Both points name the same route, and gedaan sees to it that its cards are sent once.
    if (!s || !p->Partner || Bevat(gedaan, s)) continue;
    gedaan.push_back(s);
    TKaartKeten keten;
    u_lok::TLokRij* lok = s->Lok;
    ZetHandStraat(true, s, lok, true, false, &keten, nullptr, nullptr, nullptr);
    if (u_varia::DigitaalSysteem == kDinamo && keten.size() >= 2) StuurBlokkaartRichtingen(keten);
  }
}

// Links each card to the next: 12, 13 and 15 give the links 12-13 and 13-15. The flag is true
// where two neighbours lie in different groups.
void Tf_baov::StuurBlokkaartRichtingen(const TKaartKeten& Lijst) {
  if (Lijst.size() < 2) return;
  for (size_t i = 0; i + 1 < Lijst.size(); ++i)
    KoppelBlokkaarten(Lijst[i].first, Lijst[i + 1].first, Lijst[i].second != Lijst[i + 1].second);
}

// ---------------------------------------------------------------------------
// Saving and restoring

void Tf_baov::BewaarHandStraten(std::vector<Wissels::TWissel*>* Vrijgegeven, bool Vrijgeven) {
  for (const auto& s : HandStraten) {
    if (!s->IsGezet()) continue;
    THandPuntExtra* start = s->GezetteRichting == 2 ? s->PuntB : s->PuntA;
    THandPuntExtra* eind = s->GezetteRichting == 2 ? s->PuntA : s->PuntB;
    u_varfilbaan::TFileBsav r;
    // BlokId 0 marks the record as a hand route; HerstelHandStraat ignores records with another
    // value.
    r.BlokId = 0;
    r.HandVan = eind ? eind->Nummer : 0;
    r.HandNaar = start ? start->Nummer : 0;
    r.HandSoort = s->Variant;
    r.HandLok = IsActieveLok(s->Lok) ? s->Lok->LokId : -1;
    r.Polariteit = false;
    r.Bezetmelding = false;
    r.GeenSpook = false;
    r.StandTekst.clear();
    u_varfilbaan::SchrijfBsav(r);
  }
  // Released in a second pass, after everything is written, because a release clears the points,
  // the direction and the locomotive that the records are made from.
  if (!Vrijgeven) return;
  for (const auto& s : HandStraten) {
    if (!s->IsGezet()) continue;
    u_lok::TLokRij* terug = nullptr;
    ZetHandStraat(false, s.get(), terug, false, false, nullptr, nullptr, Vrijgegeven, nullptr);
  }
}

void Tf_baov::HerstelHandStraat(const u_varfilbaan::TFileBsav& r) {
  if (r.BlokId != 0) return;
  const int a = std::abs(r.HandVan), b = std::abs(r.HandNaar);
  THandWisselStr* s = ZoekHandStraat(std::min(a, b), std::max(a, b), r.HandSoort);
  if (!s || !s->PuntA || !s->PuntB) return;
  // Must be filled before ActiveerHandStraat, which reads the locomotive from the route. A
  // negative id, as saved for a route without one, gives null.
  s->Lok = (r.HandLok >= 0 && model_) ? model_->ZoekLok(r.HandLok) : nullptr;
  // Sets the route with its signals left closed.
  ActiveerHandStraat(s, s->PuntA, false, s->PuntB);
}

void Tf_baov::VrijgevenAlleHandStraten() {
  // The waiting pairs go first, so none is left to claim the elements that come free below.
  WisWachtendeHandStraten();
  BezetteHandPunten.clear();
  for (const auto& s : HandStraten) VrijgevenHandStraatStil(s.get());
}

// ---------------------------------------------------------------------------
// Services of the hand-route editor and the main window

void Tf_baov::ZetHandPuntBlok(u_bnvar::THandPunt* Punt, u_varrdn::TBlok* Blok) {
  // Searching the list also finds the derived type without a cast; a point that isn't on this
  // diagram is ignored.
  for (THandPuntExtra* h : HandPunten)
    if (h == Punt) h->Blok = Blok;
}

void Tf_baov::KoppelHandPunt(u_bnvar::THandPunt* Punt, u_varrdn::TBezet* Bezet) {
  if (!Bezet) return;
  // The point is added through its TBezetVolger base, the form in which it follows an occupancy
  // point.
  for (THandPuntExtra* h : HandPunten)
    if (h == Punt) Bezet->VoegItemToe(static_cast<u_varrdn::TBezetVolger*>(h), false);
}

THandWisselStr* Tf_baov::ZoekHandStraatVanLok(u_lok::TLokRij* Lok) const {
  if (!Lok) return nullptr;
  for (const auto& s : HandStraten)
    if (s->Lok == Lok) return s.get();
  return nullptr;
}

void Tf_baov::MarkeerHandPunt(int Nummer) {
  // The old mark goes first, so a number without a point simply removes the mark.
  if (GemarkeerdHandPunt) {
    GemarkeerdHandPunt->ZetKnipperen(false);
    GemarkeerdHandPunt->ZetGekozen(false);
  }
  GemarkeerdHandPunt = ZoekHandPunt(Nummer);
  if (GemarkeerdHandPunt) {
    GemarkeerdHandPunt->ZetGekozen(true);
    GemarkeerdHandPunt->ZetKnipperen(true);
  }
}

bool Tf_baov::BestaatHandStraat(int A, int B) {
  auto* a = static_cast<THandPuntExtra*>(ZoekHandPunt(A));
  auto* b = static_cast<THandPuntExtra*>(ZoekHandPunt(B));
  if (!a || !b) return false;
  // Sorted, as routes are stored from low to high, so the order of A and B makes no difference.
  // Which directions the route allows isn't looked at.
  const int laag = std::min(a->Nummer, b->Nummer), hoog = std::max(a->Nummer, b->Nummer);
  for (const auto& s : HandStraten)
    if (s->PuntA && s->PuntB && s->PuntA->Nummer == laag && s->PuntB->Nummer == hoog) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Dragging

void Tf_baov::BeginHandPuntSlepen(THandPuntExtra* Punt) {
  if (!Punt) return;
  auto* drag = new QDrag(Punt);
  // Only the point's number travels along, so the target looks the point up again. QDrag takes
  // over the mime data, hence release.
  drag->setMimeData(u_sleep::MaakMime({u_sleep::TSleepBron::HandPunt, Punt->Nummer}).release());
  drag->exec(Qt::MoveAction);
}

bool Tf_baov::AccepteertHandPunt(THandPuntExtra* Doel, int BronNummer) {
  if (!Doel || BronNummer <= 0) return false;
  auto* bron = static_cast<THandPuntExtra*>(ZoekHandPunt(BronNummer));
  // A target that is already selected, because it waits, is pressed or has a route, is refused.
  if (!bron || bron == Doel || Doel->Gekozen) return false;
  // Whether the route is free is not tested here: after the drop KiesHandStraat offers to wait for
  // it.
  return ZoekVrijeHandStraat(bron, Doel, false) != nullptr;
}

void Tf_baov::HandPuntNeergezet(THandPuntExtra* Doel, int BronNummer) {
  // The test also guarantees that the number below finds an existing point.
  if (!AccepteertHandPunt(Doel, BronNummer)) return;
  KiesHandStraat(static_cast<THandPuntExtra*>(ZoekHandPunt(BronNummer)), Doel, false);
}

// ---------------------------------------------------------------------------
// Popup

void Tf_baov::MaakHandStraatPopup() {
  if (pop_handstraat) return;
  pop_handstraat = new QMenu(this);
  mi_hwVrijgeven = pop_handstraat->addAction(platform::NaarQString("Vrijgeven wisselstraat"));
  mi_hwSein = pop_handstraat->addAction(platform::NaarQString("Sein weer op onveilig"));
  mi_hwLok = pop_handstraat->addAction(platform::NaarQString("Toon locomotief"));
  mi_hwLokNieuw = pop_handstraat->addAction(platform::NaarQString("Toon locomotief (nieuw rijwindow)"));
  QObject::connect(mi_hwVrijgeven, &QAction::triggered, this, [this] { pop_vrijestraatClick(); });
  QObject::connect(mi_hwSein, &QAction::triggered, this, [this] { pop_handseinClick(); });
  QObject::connect(mi_hwLok, &QAction::triggered, this, [this] { pop_handlocClick(false); });
  QObject::connect(mi_hwLokNieuw, &QAction::triggered, this, [this] { pop_handlocClick(true); });
}

void Tf_baov::pop_handstraatPopup(THandPuntExtra* Punt) {
  MaakHandStraatPopup();
  PopupHandPunt = Punt;
  // A waiting point has a partner but no route yet; its menu must show too, so that the wait can
  // be cancelled.
  const bool zichtbaar = Punt && (Punt->HandStraat || Punt->Partner);
  THandWisselStr* s = Punt ? Punt->HandStraat : nullptr;
  for (QAction* a : {mi_hwVrijgeven, mi_hwSein, mi_hwLok, mi_hwLokNieuw}) a->setVisible(zichtbaar);
  // Enabled as long as the route knows for which side its signals were opened.
  mi_hwSein->setEnabled(s && s->LaatsteRichting != 0);
  const bool lok = s && IsActieveLok(s->Lok);
  mi_hwLok->setEnabled(lok);
  mi_hwLokNieuw->setEnabled(lok);
}

void Tf_baov::pop_vrijestraatClick() {
  // The remembered point may have been removed since the menu opened, so it is looked up in the
  // list before use.
  if (!Bevat(HandPunten, PopupHandPunt)) return;
  // True lets the operator choose the block for the locomotive.
  VrijgevenHandStraat(PopupHandPunt, nullptr, true);
}

void Tf_baov::pop_handseinClick() {
  if (!Bevat(HandPunten, PopupHandPunt) || !PopupHandPunt->HandStraat) return;
  PopupHandPunt->HandStraat->ReleaseSein(-1);
}

void Tf_baov::pop_handlocClick(bool NieuwVenster) {
  if (!Bevat(HandPunten, PopupHandPunt) || !PopupHandPunt->HandStraat) return;
  u_lok::TLokRij* lok = PopupHandPunt->HandStraat->Lok;
  // The record may have left the running ones while the menu was open.
  if (!IsActieveLok(lok) || !model_) return;
  model_->ToonRijwindow(lok, NieuwVenster ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Hooks

u_varrdn::TBlok* Tf_baov::KiesBlokNaHandStraat(u_lok::TLokRij*, const std::vector<u_varrdn::TBlok*>& Blokken,
                                               u_varrdn::TBlok* Voorkeur, bool Tonen) {
  // The dialog is used when one has been installed; its answer is checked by VrijgevenHandStraat.
  // Without it the preferred block is taken, provided it is among the candidates.
  if (Tonen && u_varrdn::TMdiModel::TerugplaatsDialoog) return u_varrdn::TMdiModel::TerugplaatsDialoog(Blokken, Voorkeur);
  return Bevat(Blokken, Voorkeur) ? Voorkeur : nullptr;
}

void Tf_baov::KoppelBlokkaarten(int KaartA, int KaartB, bool RichtingWissel) {
  // A card number outside the station's range links nothing. The flag goes
  // out as the engine gives it when it chains a train's modules.
  if (KaartA < 0 || KaartA > 0xFFFF || KaartB < 0 || KaartB > 0xFFFF) return;
  // After the range test above, the casts to 16 bits lose nothing.
  u_lok::CentraleDiensten().DinKoppelBlokkaart(static_cast<uint16_t>(KaartA), static_cast<uint16_t>(KaartB),
                                               RichtingWissel);
}

void Tf_baov::MarkeerLocFuncties(u_lok::TLokRij* Lok) {
  if (Lok) Lok->FunctiesGewijzigd = true;
}

void Tf_baov::Piep(bool) { QApplication::beep(); }

}  // namespace u_f_baov

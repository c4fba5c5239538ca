// Writing the tools window's element pages back into the active element, and
// the rules that keep turnouts drawn twice (same number, same decoder kind)
// alike.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSpinBox>
#include <cmath>

#include "berichten.h"
#include "u_f_baan.h"
#include "u_f_bntl.h"
#include "u_varia.h"

namespace u_f_baan {

namespace {

// Seconds on a page to milliseconds, half to even.
uint16_t NaarMs(double Seconden) {
  // Rounding comes first and the bounds are tested on the double, because casting a value outside
  // the uint16_t range is undefined. So 0.25 s gives 250, a negative time gives 0 and 70 s, being
  // 70000 ms, gives 65535.
  const double ms = std::nearbyint(Seconden * 1000.0);
  if (ms <= 0) return 0;
  if (ms >= 65535) return 65535;
  return static_cast<uint16_t>(ms);
}

// The five drive settings namesakes share.
bool ZelfdeAandrijving(const Wissels::TWissel* a, const Wissels::TWissel* b) {
  // These are the same five settings that SynchroniseerGelijkeWissels copies. A setting added
  // there must be added here too, or WisselNummerToegestaan will accept a namesake that differs in
  // it.
  return a->GeefBekrachtigingsTijd() == b->GeefBekrachtigingsTijd() && a->FoutAangesloten2 == b->FoutAangesloten2 &&
         a->FoutAangesloten == b->FoutAangesloten && a->AltijdInitialiseren == b->AltijdInitialiseren &&
         a->HeenEnWeer == b->HeenEnWeer;
}

}  // namespace

// The page is chosen by SoortActie and not by the type of the element, so SoortActie must already
// match the element when this is called. A kind without a case leaves the window as it is.
void Tf_baan::ToonElementPagina(Wissels::TWisselPre* Element) {
  if (!FormTool || !Element) return;
  switch (SoortActie) {
    case oaWissel: FormTool->ToonWissel(Element); break;
    case oaOntkoppel: FormTool->ToonOntkoppel(Element); break;
    case oaStootBlok: FormTool->ToonStootblok(Element); break;
    case oaSeinen: FormTool->ToonSein(Element); break;
    case oaSchakelaar: FormTool->ToonSchakelaar(Element); break;
    case oaPerron: FormTool->ToonPerron(Element); break;
    case oaPijl: FormTool->ToonPijl(Element); break;
    default: break;
  }
}

// Copies the page into the active turnout. Nothing happens unless the active element really is a
// turnout, the current action is oaWissel and the tools window exists.
void Tf_baan::VerwerkWisselProperties() {
  auto* w = dynamic_cast<Wissels::TWissel*>(ActSeinWisselBlok);
  if (!w || SoortActie != oaWissel || !FormTool) return;
  u_f_bntl::Tf_bntl& t = *FormTool;
  w->ZetWisselNummer(static_cast<uint16_t>(t.spn_wisselnr->value()));
  w->ZetNummerDrieweg(static_cast<uint16_t>(t.spn_wisselnrdrieweg->value()));
  w->ZetBekrachtigingsTijd(NaarMs(t.spn_wiskrachttijd->value()));
  w->ZetFunctieDecoderSoort(t.GeefFunctieSoortWissel());
  w->FoutAangesloten2 = t.chk_wissfoutaangdrie->isChecked();
  w->FoutAangesloten = t.chk_wissfoutaangesloten->isChecked();
  // Decoder kind 10 forces this on whatever the box says. The kind is set from the page a few
  // lines up, so the newly chosen kind decides and not the previous one.
  w->AltijdInitialiseren = t.chk_wissaltijdinit->isChecked() || w->FunctieDecoderSoort == 10;
  // Depends on the line above: without AltijdInitialiseren this is false, even when its own box is
  // checked.
  w->HeenEnWeer = w->AltijdInitialiseren && t.chk_wissheenenweer->isChecked();
  w->ZetDubbelEnkel(t.chk_kwdubbelenkel->isChecked());
  w->NetwerkId = static_cast<uint16_t>(t.spn_wissnetid->value());
  // A role is kept only with a network id; id 0 resets it to 0. An empty combo box reports index
  // -1, which max turns into 0 before the cast to unsigned.
  w->NetwerkRol = w->NetwerkId != 0 ? static_cast<uint8_t>(std::max(0, t.cmb_wissnettype->currentIndex())) : 0;
  // -1 stands for no default position. It is also stored when the box is checked but
  // WisselsTerugDef is 0.
  if (t.chk_wisdefstand->isChecked() && u_varia::WisselsTerugDef != 0)
    w->StandaardStand = static_cast<int8_t>(t.wis_default->Stand);
  else
    w->StandaardStand = -1;
  uint8_t variant = 0;
  // A disabled rbt_heeleng gives variant 0 before the half buttons are looked at, so one that is
  // still checked then has no effect.
  if (t.rbt_heeleng->isChecked() || !t.rbt_heeleng->isEnabled())
    variant = 0;
  else if (t.rbt_halfengbo->isChecked())
    variant = 1;
  else if (t.rbt_halfengon->isChecked())
    variant = 2;
  else if (t.rbt_halfengli->isChecked())
    variant = 3;
  else if (t.rbt_halfengre->isChecked())
    variant = 4;
  w->ZetDubbeleKruisingVariant(variant);
  w->BepaalHint();
  // Must stay last, as it copies the settings just stored here to the other turnouts with this
  // number and decoder kind.
  SynchroniseerGelijkeWissels(w);
}

void Tf_baan::VerwerkOntkoppelProperties() {
  auto* o = dynamic_cast<Wissels::TOntkoppel*>(ActSeinWisselBlok);
  if (!o || SoortActie != oaOntkoppel || !FormTool) return;
  u_f_bntl::Tf_bntl& t = *FormTool;
  o->SetOntkoppelNummer(static_cast<uint16_t>(t.spn_ontkoppelnr->value()));
  // Index 0 to 3 becomes the drawing code "O1" to "O4", so index 2 gives "O3". With nothing
  // selected the index is -1 and the drawing is left alone.
  const int i = t.cmb_ontkoppel->currentIndex();
  if (i >= 0 && i < 4) {
    // Each page keeps its own drawing direction.
    const int16_t p = static_cast<int16_t>(HuidigePagina());
    const int k = o->ZoekPagina(p);
    // Plaatsingen is a flat list of strings in which k is where this page's group starts. The
    // bound makes sure the three entries after k exist before they are used.
    if (k >= 0 && k + 3 < static_cast<int>(o->Plaatsingen.size())) {
      try {
        // The two stored numbers are passed back unchanged, so only the drawing code differs. If
        // stoi throws on a text that is not a number, the placement stays as it was and the
        // settings below are still stored.
        o->WijzigPlaatsing(p, std::stoi(o->Plaatsingen[k + 1]), std::stoi(o->Plaatsingen[k + 2]),
                           "O" + std::to_string(i + 1), false, true);
      } catch (const std::exception&) {
      }
    }
  }
  o->ZetFunctieDecoderSoort(t.GeefFunctieSoortOntkoppel());
  o->ZetBekrachtigingsTijd(NaarMs(t.spn_ontkrachttijd->value()));
  o->Ontkoppeltijd = NaarMs(t.spn_ontreset->value());
  o->RechtOfAfbuigend = t.rbt_rechtdoor->isChecked() ? Wissels::wsRechtdoor : Wissels::wsAfbuigend;
  o->BepaalHint();
}

void Tf_baan::VerwerkStootblokProperties() {
  auto* b = dynamic_cast<Wissels::TStootBlok*>(ActSeinWisselBlok);
  if (!b || SoortActie != oaStootBlok || !FormTool) return;
  static const Wissels::TStootBlokRichting kRichting[] = {Wissels::sbrHorizontaal, Wissels::sbrVerticaal,
                                                           Wissels::sbrLBRO, Wissels::sbrRBLO};
  const int i = FormTool->rgr_richting->checkedId();
  // The button ids double as indexes into kRichting, so both must keep the same order. The test
  // also catches -1, which checkedId returns when no button is checked.
  if (i < 0 || i > 3) return;
  // Repaints only on a real change of direction.
  if (b->Richting != kRichting[i]) {
    b->Richting = kRichting[i];
    b->update();
  }
}

void Tf_baan::SynchroniseerGelijkeWissels(Wissels::TWissel* Wissel) {
  // Number 0 never links turnouts, so all those without a number keep their own settings.
  if (!Wissel || Wissel->WisselNummer == 0) return;
  for (Wissels::TWisselBasis* b : LijstMetWissels) {
    auto* w = dynamic_cast<Wissels::TWissel*>(b);
    // Only turnouts of type wtNormaal receive the settings; the type of the source itself is not
    // tested.
    if (!w || w == Wissel || w->WisselType != Wissels::wtNormaal) continue;
    if (w->WisselNummer != Wissel->WisselNummer || w->FunctieDecoderSoort != Wissel->FunctieDecoderSoort) continue;
    w->ZetBekrachtigingsTijd(Wissel->GeefBekrachtigingsTijd());
    w->FoutAangesloten2 = Wissel->FoutAangesloten2;
    w->FoutAangesloten = Wissel->FoutAangesloten;
    w->AltijdInitialiseren = Wissel->AltijdInitialiseren;
    w->HeenEnWeer = Wissel->HeenEnWeer;
  }
}

// Returns the number the active turnout may carry: the requested one, or its present one after a
// refusal. With 7 active and 12 requested, a normal turnout 12 of the same decoder kind but with
// another drive time brings up the message and the result is 7.
int Tf_baan::WisselNummerToegestaan(int Nummer) {
  auto* actief = dynamic_cast<Wissels::TWissel*>(ActSeinWisselBlok);
  if (!actief || Nummer == 0 || Nummer == actief->WisselNummer) return Nummer;
  for (Wissels::TWisselBasis* b : LijstMetWissels) {
    auto* w = dynamic_cast<Wissels::TWissel*>(b);
    if (!w || w == actief || w->WisselType != Wissels::wtNormaal) continue;
    if (w->WisselNummer != Nummer || w->FunctieDecoderSoort != actief->FunctieDecoderSoort) continue;
    // A namesake with equal drive settings is no conflict, since that is how one turnout is drawn
    // twice. The search goes on, because a later namesake may still differ.
    if (ZelfdeAandrijving(w, actief)) continue;
    const TDialoogVlag vlag;
    platform::ToonMelding(
        "Er komt al een wisselnummer met hetzelfde wisselnummer voor. De eigenschappen van deze wissel zijn anders "
        "gedefinieerd.\nHet is niet toegestaan om ook aan deze wissel nummer " +
        std::to_string(Nummer) + " toe te kennen.!");
    return actief->WisselNummer;
  }
  return Nummer;
}

}  // namespace u_f_baan

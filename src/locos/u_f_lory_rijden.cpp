// The driving window at work: the refresh, the speed slider with its keys,
// direction and light, and the buttons of the page "Algemeen".
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

#include "ansi.h"
#include "berichten.h"
#include "u_f_lory.h"
#include "u_lok.h"
#include "u_lok_automatisch.h"
#include "u_lok_claim.h"
#include "u_lok_diensten.h"
#include "u_lok_inbehandeling.h"
#include "u_lok_klein.h"
#include "u_lok_richting.h"
#include "u_lok_stoppen.h"
#include "u_systemen.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"

namespace u_f_lory {

using namespace u_systemen;

namespace {

// Writes a label's text only when it changed (the refresh runs four times a
// second).
void ZetTekst(QLabel* Label, const std::string& Tekst) {
  const QString t = platform::NaarQString(Tekst);
  if (Label && Label->text() != t) Label->setText(t);
}

// The same guard for tooltips: an unchanged text is left alone and a null widget is skipped.
void ZetHint(QWidget* W, const std::string& Tekst) {
  const QString t = platform::NaarQString(Tekst);
  if (W && W->toolTip() != t) W->setToolTip(t);
}

// The block's number as text, or "-" when the loco has no such block.
std::string BlokTekst(const u_varrdn::TBlok* Blok) { return Blok ? std::to_string(Blok->Nummer) : "-"; }

}  // namespace

// Translates a Qt key to the code that trb_handsnelKeyDown switches on; 0 means the key has no
// function on the slider. Digits are not in the table, because trb_handsnelKeyPress takes them as
// characters.
int VirtueleToets(int QtToets, bool Keypad) {
  switch (QtToets) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_PageUp: return vk::Prior;
    case Qt::Key_PageDown: return vk::Next;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Insert: return vk::Insert;
    case Qt::Key_Delete: return vk::Delete;
    // The pad's decimal point and "+" are keys of their own; the same
    // characters on the main keyboard are not.
    case Qt::Key_Period:
    // Both characters are accepted, since the keyboard layout decides which of the two the pad's
    // decimal key sends.
    case Qt::Key_Comma: return Keypad ? vk::Decimal : 0;
    case Qt::Key_Plus: return Keypad ? vk::Add : 0;
    default: return 0;
  }
}

// Gives the speed that one slider position stands for. With 28 steps on Lenz the factor is 5, so
// position 12 means 60; with 14 steps it is 10, so position 6 means the same 60. Aanvullen becomes
// true only for a system without a case here, and trb_handsnelChange then shows a message.
int SnelheidsFactor(uint8_t Systeem, int Stappen, bool& Aanvullen) {
  Aanvullen = false;
  switch (Systeem) {
    case kSelectrix:
    case kSelectrix2000:
    case kDinamo: return 5;
    case kMarklin:
    case kHccm:
    case kEditsPro: return 10;
    case kLenz:
    case kMassoth: return Stappen == 27 || Stappen == 28 ? 5 : 10;
    case kIntellibox:
    case kEcos:
    case kSrcp:
    case kLoconet:
      if (Stappen == 14 || Stappen == 15) return 10;
      if (Stappen == 27 || Stappen == 28 || Stappen == 31) return 5;
      return 0;
    default: Aanvullen = true; return 0;
  }
}

bool Tf_lory::IsStapModus() const { return Lok && Lok->SnelheidsModus == 2; }

// ---- Refresh ----

void Tf_lory::VerversGegevens() {
  // Bezig stays up while the widgets are filled. chk_lichtClick and chk_handstopClick return at
  // once when it is set, so a value put in from the record is not taken for a click by the
  // operator.
  if (!Lok || Bezig) return;
  Bezig = true;
  u_lok::TLokRij* r = Lok;
  // The hand controllers' table changed under the window: fill the choice
  // again before the reload selects the loco's.
  if (HandregelaarsGewijzigd()) {
    Bezig = false;
    VulHandregelaars();
    Bezig = true;
    // Lok is compared with the pointer taken before the fill. If another loco, or none, is bound
    // by now, this pass ends here, because everything below works on r.
    if (Lok != r) {
      Bezig = false;
      return;
    }
  }
  // Either flag asks for a full reload. It runs before the slider is positioned below, so the
  // range already fits this loco, and it leaves Bezig as it found it.
  if (r->Wijzig || r->Wijzig2) LaadLokGegevens();

  // The full and the compact layout have labels of their own; both are written, so neither is out
  // of date when the operator changes layout.
  const std::string in = BlokTekst(u_lok::GeefHuidigBlok(r));
  const std::string volgend = BlokTekst(u_lok::GeefVolgendBlok(r));
  ZetTekst(lbl_inblok, in);
  ZetTekst(lbl_inblok_com, in);
  ZetTekst(lbl_volgendblok, volgend);
  ZetTekst(lbl_volgendblok_com, volgend);

  ToonTellers();
  ToonRijwijze();
  ToonBestemming();

  // Panel 2: the status text of the last control step (what the loco waits
  // for, or how it drives). Panel 1: the message of a refused ban.
  ZetTekst(StatusPaneel[2], r->StatusbalkTekst);
  ZetHint(StatusBar1, r->StatusbalkTekst);
  ZetTekst(StatusPaneel[1], r->VerbodMelding);

  // "Wacht in blok:" only means something with a destination and a block
  // the loco came from.
  const bool wachten = u_lok::GeefBestemming(r) && u_lok::GeefVorigBlok(r);
  if (chk_wachtinblok->isEnabled() != wachten) chk_wachtinblok->setEnabled(wachten);
  // The tick shows the stored wish only while it has a meaning. Without a destination or previous
  // block the box is off and empty, but r->WachtInBlok itself keeps its value.
  if (chk_wachtinblok->isChecked() != (wachten && r->WachtInBlok)) chk_wachtinblok->setChecked(wachten && r->WachtInBlok);

  ZetHint(lbl_ingesteld, r->CorrectieTekst);
  ZetHint(lbl_ingesteld_com, r->CorrectieTekst);

  // The check box follows LichtStand, while the picture follows the output itself, so the two can
  // differ. ima_lichtTag remembers which picture is up, so the pixmap is only replaced after a
  // change.
  const bool brandt = r->LichtUitgang();
  if (chk_licht->isChecked() != r->LichtStand || (ima_lichtTag != 0) != brandt) {
    chk_licht->setChecked(r->LichtStand);
    ima_lichtTag = brandt ? 1 : 0;
    ima_licht->setPixmap(Plaatje(brandt ? "lichtaan" : "lichtuit"));
  }

  // A stored position above the maximum is left alone: setValue would cut it down to the maximum,
  // and trb_handsnelChange would write that lower value back into GetoondeStap.
  if (r->GetoondeStap != trb_handsnel->value() && r->GetoondeStap <= trb_handsnel->maximum()) {
    // With SchuifTag at 1, trb_handsnelChange updates the label but does not touch the wanted
    // step. Without it the refresh would act as if the operator had moved the slider.
    SchuifTag = 1;
    trb_handsnel->setValue(r->GetoondeStap);
    SchuifTag = 0;
  }

  if (rbt_vooruit->isChecked() != r->Vooruit) rbt_vooruit->setChecked(r->Vooruit);
  // This button must be the opposite of Vooruit, so it is wrong exactly when the two are equal.
  if (rbt_achteruit->isChecked() == r->Vooruit) rbt_achteruit->setChecked(!r->Vooruit);

  // The functions are only redrawn while their page is really on screen.
  if (pag_divers->isVisible() && pag_divers->currentWidget() == tab_functies) ToonFuncties();
  ToonHandrouteOpdracht();

  ToonSnelheden();
  ZetKnoppenBlokkade();
  Bezig = false;
}

// The first test that fits decides the text, so the order counts: a following loco shows "In
// tractie" even when it drives automatically, and a fixed route is only named for an automatic
// loco.
void Tf_lory::ToonRijwijze() {
  if (!Lok) return;
  u_lok::TLokRij* r = Lok;
  const bool automatisch = u_lok::IsAutomatisch(r);
  std::string tekst;
  if (u_varia::DigitaalSysteem == kMassoth && r->MassothStatus == 2 && !automatisch)
    tekst = "Handregelaar";
  else if (r->TractieRol == u_lok::kVolgLoc)
    tekst = "In tractie";
  else if (!automatisch)
    tekst = "Handmatig";
  else if (u_lok::IsOpVasteTreinroute(r))
    tekst = "Vaste treinroute";
  else
    tekst = "Automatisch";
  ZetTekst(StatusPaneel[0], tekst);
}

// Shows the speeds in the layout that is in use, and then sets which controls may be used
// according to whether the loco drives by hand and whether it moves. As part of the refresh it has
// the last word over the settings LaadLokGegevens made for the same controls.
void Tf_lory::ToonSnelheden() {
  if (!Lok) return;
  u_lok::TLokRij* r = Lok;
  const bool groot = !mb_compact->isChecked();
  QLabel* ingesteld = groot ? lbl_ingesteld : lbl_ingesteld_com;
  QLabel* werkelijk = groot ? lbl_werkelijk : lbl_werkelijk_com;
  if (IsStapModus()) {
    ZetTekst(werkelijk, std::to_string(u_lok::GeefHuidigeStap(*r)));
    std::string tekst = std::to_string(r->GewensteStap);
    // The step that applies can differ from the one set. The label shows both: 10 set and 12
    // applying gives "10+2", and 8 applying gives "10-2", where the minus sign comes from the
    // number itself.
    const int verschil = int{u_lok::GeefGewensteStap(*r)} - int{r->GewensteStap};
    if (verschil > 0)
      tekst += "+" + std::to_string(verschil);
    else if (verschil < 0)
      tekst += std::to_string(verschil);
    ZetTekst(ingesteld, tekst);
  } else {
    // The speed table is read for steps 0 to 31 only; a step outside that range shows 0.
    auto kmh = [r](int stap) { return stap >= 0 && stap < 32 ? int{r->Snelheid[static_cast<size_t>(stap)]} : 0; };
    ZetTekst(werkelijk, std::to_string(kmh(u_lok::GeefHuidigeStap(*r))));
    ZetTekst(ingesteld, std::to_string(kmh(r->GewensteStap)));
  }

  bool handmatig = false, rijdend = false;
  u_lok::IsHandregelaarVrij(r, handmatig, rijdend);
  but_stoplok->setEnabled(rijdend);
  // Changing direction needs a loco that is driven by hand and stands still.
  const bool richtingVrij = !rijdend && handmatig;
  rbt_vooruit->setEnabled(richtingVrij);
  rbt_achteruit->setEnabled(richtingVrij);
  but_default->setEnabled(richtingVrij);
  but_verwijderblokken->setEnabled(!rijdend && u_lok::GeefHuidigBlok(r));
  chk_rangeren->setEnabled(!rijdend && handmatig && u_varia::Rangeer >= 1 && !IsStapModus());
  but_startautom->setEnabled(!rijdend && u_lok::KanAutomatischStarten(r));
  bool bewaard = false, opslaan = false;
  u_lok::BepaalTreinlengteOpslag(r, handmatig, rijdend, bewaard, opslaan);
  but_lengteload->setEnabled(bewaard);
  but_lengtesave->setEnabled(opslaan);
  ZetHandregelaarKeuze(2);
  but_opheffentractie->setEnabled(!rijdend);
  but_start->setEnabled(!rijdend && handmatig);
  // The length is locked for a following loco when LengteIncLoc is set.
  spn_treinlengte->setEnabled(!(r->TractieRol == u_lok::kVolgLoc && u_varia::LengteIncLoc));
  // With the block system on, the test buttons also need the loco to be in a block; without it,
  // driving by hand is enough. When they are hidden, chk_handstop2 appears instead.
  const bool testKnoppen = handmatig && (!u_varia::BlokSysteem || u_lok::GeefHuidigBlok(r));
  spn_min_test->setVisible(testKnoppen);
  spn_min_keer->setVisible(testKnoppen);
  chk_handstop2->setVisible(!testKnoppen);
}

// Called at each refresh and also right after an action that changes blocks or claims, so the
// buttons need not wait for the next refresh.
void Tf_lory::ZetKnoppenBlokkade() {
  if (!Lok) return;
  but_opheffen->setEnabled(u_lok::HeeftBlokkade(Lok));
  but_vrijewissel->setEnabled(!Lok->Geclaimd.empty());
}

// Sets the start button without looking at whether the loco moves. ToonSnelheden sets the same
// button at the refresh and does include that.
void Tf_lory::ZetStartAutomatisch() {
  if (!Lok) return;
  but_startautom->setEnabled(u_lok::KanAutomatischStarten(Lok) && Lok->TractieRol != u_lok::kVolgLoc &&
                             !u_lok::IsAutomatisch(Lok));
}

// Copies the whole record into the window: texts, picture, ticks and which controls are enabled.
// VerversGegevens calls it when Wijzig or Wijzig2 is set, and both are cleared at the end.
void Tf_lory::LaadLokGegevens() {
  if (!Lok) return;
  u_lok::TLokRij* r = Lok;
  // The old value is put back at the end, because the caller may have raised Bezig itself and
  // still need it.
  const bool wasBezig = Bezig;
  Bezig = true;
  const QString titel = platform::NaarQString(r->NaamAdres);
  if (windowTitle() != titel) setWindowTitle(titel);
  ZetTekst(pan_naam, r->Naam);

  chk_handstop->setChecked(r->HandmatigeStop);
  chk_handstop2->setChecked(r->HandmatigeStop);
  const bool volgLoc = r->TractieRol == u_lok::kVolgLoc;
  chk_licht->setEnabled(r->LichtAansturen && !volgLoc);

  ima_plaat->setPixmap(!r->Plaatje.isNull() ? QPixmap::fromImage(r->Plaatje) : Plaatje("tehuur"));

  const char* eenheid = IsStapModus() ? "stap" : "km/u";
  for (QLabel* l : {lbl_kmpu1, lbl_kmpu2, lbl_kmpu3, lbl_kmpu4}) ZetTekst(l, eenheid);

  // In this state the loco is run from a Massoth hand controller; its light choice is locked here,
  // and the slider, the light box and the controller choice at the end.
  const bool massothHand = u_varia::DigitaalSysteem == kMassoth && r->MassothStatus == 2;
  const bool volgt = r->LichtAan || r->TractieRol != 0;
  const bool lichtKeuze = volgt && !massothHand;
  for (QRadioButton* b : {rbt_lichtaltijd, rbt_lichtvooruit, rbt_lichtachteruit, rbt_lichtnooit})
    b->setEnabled(lichtKeuze);
  if (volgt) {
    // The order of the array is the numbering of LichtModus that chk_lichtClick writes: 0 always,
    // 1 forward, 2 backward, 3 never. A higher value, say 5, is held at 3 so the index stays
    // inside the array.
    QRadioButton* keuze[] = {rbt_lichtaltijd, rbt_lichtvooruit, rbt_lichtachteruit, rbt_lichtnooit};
    keuze[std::min<int>(r->LichtModus, 3)]->setChecked(true);
  } else {
    (r->LichtAansturen || r->Telex() ? rbt_lichtaltijd : rbt_lichtnooit)->setChecked(true);
  }

  // For a loco with Telex the same group box serves the coupler: title and label change, and a
  // button replaces the light check box.
  const std::string groep = r->Telex() ? "Telex" : "Licht";
  gbx_licht->setTitle(platform::NaarQString(groep));
  ZetTekst(lbl_licht, groep + " =");
  but_telex->setVisible(r->Telex());
  chk_licht->setVisible(!r->Telex());

  rbt_vooruit->setChecked(r->Vooruit);
  rbt_achteruit->setChecked(!r->Vooruit);

  // A following loco is not driven from its own window, so its driving controls are all switched
  // off here.
  if (volgLoc) {
    for (QWidget* w : std::initializer_list<QWidget*>{chk_handstop, chk_handstop2, trb_handsnel, rbt_vooruit,
                                                      rbt_achteruit, but_default, chk_rangeren, but_extravoor,
                                                      but_startautom, cmb_hand, chk_dienstrgl, chk_vdienst})
      w->setEnabled(false);
  } else {
    const bool automatisch = u_lok::IsAutomatisch(r);
    chk_handstop->setEnabled(automatisch);
    chk_handstop2->setEnabled(automatisch);
    // The slider is also off while a hand controller is assigned, even when the loco does not
    // drive automatically.
    trb_handsnel->setEnabled(!automatisch && !r->Handregelaar);
    rbt_vooruit->setEnabled(!automatisch);
    rbt_achteruit->setEnabled(!automatisch);
    but_default->setEnabled(!automatisch);
    chk_rangeren->setEnabled(!automatisch && u_varia::Rangeer >= 1 && !IsStapModus());
    but_extravoor->setEnabled(automatisch);
    ZetHandregelaarKeuze(1);
    ZetStartAutomatisch();
    chk_dienstrgl->setEnabled(true);
    chk_vdienst->setEnabled(true);
  }

  LaadPaginaGegevens();

  // If the open page is not available for this loco, the first page is shown.
  if (!pag_divers->isTabVisible(pag_divers->currentIndex())) pag_divers->setCurrentIndex(0);
  ZetSchuifregelaar();

  // This must come after the branches above, which may have enabled these same controls.
  if (massothHand) {
    cmb_hand->setEnabled(false);
    chk_licht->setEnabled(false);
    trb_handsnel->setEnabled(false);
  }
  r->Wijzig = false;
  r->Wijzig2 = false;
  Bezig = wasBezig;
}

// ---- The slider ----

void Tf_lory::ZetSchuifregelaar() {
  if (!Lok) return;
  u_lok::TLokRij* r = Lok;
  rbt_vooruit->setVisible(true);
  rbt_achteruit->setVisible(true);
  const uint8_t ds = u_varia::DigitaalSysteem;
  but_default->setVisible(ds == kMarklin || (ds == kIntellibox && r->IbKeerProtocol) ||
                          (ds == kEditsPro && r->Protocol == "EPO"));
  int maximum = 0;
  // In step mode position 1 is the lowest running step. With StartStap 4 and a highest step of 20
  // the range is 0 to 17, and trb_handsnelChange turns 17 back into 17 + 4 - 1 = 20.
  if (IsStapModus()) {
    // A record whose minimum step lies above its maximum gives no range.
    maximum = std::max(0, int{r->MaxStapInstelling(r->Vooruit)} - int{r->StartStap} + 1);
    trb_handsnel->setPageStep(2);
    trb_handsnel->setTickInterval(1);
  } else {
    maximum = u_lok::GeefAantalStappen(r);
    // These two counts end one position lower: 27 steps give a maximum of 26 and 31 give 30, while
    // 14 and 28 stay as they are.
    if (maximum == 27 || maximum == 31) --maximum;
    const int tik = maximum < 20 ? 1 : 2;
    trb_handsnel->setTickInterval(tik);
    trb_handsnel->setPageStep(2 * tik);
  }
  trb_handsnel->setMinimum(0);
  trb_handsnel->setMaximum(maximum);
}

// Turns a slider position into a speed, or into a step in step mode, shows it, and hands it to the
// loco when the operator made the move. Position 12 with factor 5 shows 60, and
// BepaalStapBijSnelheid then finds the step that belongs to 60.
void Tf_lory::trb_handsnelChange(int Positie) {
  if (!Lok) return;
  u_lok::TLokRij* r = Lok;
  // Stored for program moves as well, so the next refresh finds slider and record equal and does
  // not move the slider again.
  r->GetoondeStap = static_cast<uint8_t>(std::clamp(Positie, 0, 255));
  int waarde = Positie;
  if (IsStapModus()) {
    // Position 0 remains standstill; only positions from 1 up are shifted past the steps below
    // StartStap.
    if (Positie > 0 && r->StartStap >= 2) waarde = Positie + r->StartStap - 1;
  } else {
    bool aanvullen = false;
    const int factor = SnelheidsFactor(u_varia::DigitaalSysteem, u_lok::GeefAantalStappen(r), aanvullen);
    if (aanvullen) platform::ToonMelding("trb_handsnelChange: aanvullen!");
    waarde = Positie * factor;
  }
  ZetTekst(lbl_gewenst, std::to_string(static_cast<int16_t>(waarde)));
  if (SchuifTag == 1) return;
  // The operator moved it: the wanted step follows.
  int stap = waarde;
  // Zero skips the lookup, so the lowest position always means step 0.
  if (!IsStapModus() && waarde > 0) stap = u_lok::LokDiensten().BepaalStapBijSnelheid(*r, waarde, false);
  if (stap != 0)
    u_lok::ZetGewensteStap(*r, stap, true);
  else
    u_lok::ZetGewensteStap(*r, 0, false);
  if (r->GewensteStap != u_lok::GeefHuidigeStap(*r)) ToonSnelheden();
}

// Moves the slider within its range; a position outside it ends at the nearest limit. SchuifTag is
// not set here, so the move counts as one by the operator and changes the wanted step.
void Tf_lory::ZetSchuifPositie(int Positie) {
  const int p = std::clamp(Positie, trb_handsnel->minimum(), trb_handsnel->maximum());
  if (p != trb_handsnel->value())
    trb_handsnel->setValue(p);
}

// Handles the codes from VirtueleToets and returns true when the key has been used up. Return and
// Space do their work on the uncoupler and still return false.
bool Tf_lory::trb_handsnelKeyDown(int Toets) {
  if (!Lok) return false;
  u_lok::TLokRij* r = Lok;
  const int pos = trb_handsnel->value();
  switch (Toets) {
    case vk::Return:
    case vk::Space:
      BedienGekozenOntkoppelaar();
      return false;
    case vk::Prior: ZetSchuifPositie(pos + trb_handsnel->pageStep()); return true;
    case vk::Next: ZetSchuifPositie(pos - trb_handsnel->pageStep()); return true;
    // End goes to the lowest position and Home to the highest, the reverse of what a QSlider does
    // with these keys by itself.
    case vk::End: ZetSchuifPositie(trb_handsnel->minimum()); return true;
    case vk::Home: ZetSchuifPositie(trb_handsnel->maximum()); return true;
    case vk::Up:
    case vk::Right: ZetSchuifPositie(pos + 1); return true;
    case vk::Down: ZetSchuifPositie(pos - 1); return true;
    case vk::Left:
    case vk::Insert:
      // Reversing is only done at standstill. While the loco moves, Left lowers the slider by one
      // position and Insert does nothing.
      if (u_lok::StaatStil(*r)) {
        u_lok::LokDiensten().KeerRichting(*r);
        r->Zenden = true;
        return true;
      }
      if (Toets == vk::Left) ZetSchuifPositie(pos - 1);
      return Toets == vk::Left;
    case vk::Delete:
    case vk::Decimal:
      if (!u_lok::StaatStil(*r)) {
        // Straight to standstill: the next control step brings it to 0
        // without running the steps down.
        r->VolgendeStapTijd = 0;
        u_lok::ZetGewensteStap(*r, 0, false);
        r->Stap = 1;
        ZetSchuifPositie(0);
        ToonSnelheden();
      }
      return true;
    case vk::Add:
      ToonBaanoverzichtVoor();
      return true;
    default: return false;
  }
}

void Tf_lory::trb_handsnelKeyPress(char Teken) {
  if (!Lok || Teken < '0' || Teken > '9') return;
  u_lok::TLokRij* r = Lok;
  if (Teken == '0') {
    // The "0" key goes further with each press. With the slider up it is set to 0 and the loco
    // slows down normally; with the slider at 0 but the loco still moving, it is stopped at the
    // next control step; once it stands, the direction is reversed.
    if (trb_handsnel->value() > 0) {
      ZetSchuifPositie(0);
    } else if (r->GewensteStap == 0 && u_lok::GeefHuidigeStap(*r) != 0) {
      r->VolgendeStapTijd = 0;
      u_lok::ZetGewensteStap(*r, 0, false);
      r->Stap = 1;
      ZetSchuifPositie(0);
      ToonSnelheden();
    } else if (u_lok::GeefHuidigeStap(*r) == 0) {
      u_lok::LokDiensten().KeerRichting(*r);
      r->Zenden = true;
    }
    return;
  }
  int d = Teken - '0';
  if (IsStapModus()) {
    // The digit is the step itself, so the offset of trb_handsnelChange is taken off first. With
    // StartStap 4, "6" gives position 3, which becomes step 6 again; "3" lies below the lowest
    // running step and gives 0.
    const int m = r->StartStap;
    if (m >= 2) d = d >= m ? d - m + 1 : 0;
  } else {
    const uint8_t ds = u_varia::DigitaalSysteem;
    const int stappen = u_lok::GeefAantalStappen(r);
    // A digit stands for tens of speed. With the fine step counts a position is worth 5, so "6"
    // becomes position 12; with 14 steps it stays 6. Both mean 60.
    const bool fijn = stappen == 27 || stappen == 28 || stappen == 31;
    switch (ds) {
      case kSelectrix:
      case kSelectrix2000:
      case kDinamo: d *= 2; break;
      case kLenz:
      case kIntellibox:
      case kEcos:
      case kSrcp:
      case kLoconet:
      case kMassoth:
        if (fijn) d *= 2;
        break;
      case kMarklin:
      case kHccm:
      case kEditsPro: break;
      default: platform::ToonMelding("trb_handsnelKeyPress: aanvullen!"); break;
    }
  }
  ZetSchuifPositie(d);
}

// ---- Direction, light and "Default" ----

void Tf_lory::chk_lichtClick(QObject* Bron) {
  // One handler for the light box, the light choices and the direction buttons; Bron tells which
  // of them was used.
  if (!Lok || Bezig) return;
  u_lok::TLokRij* r = Lok;
  u_lok::TLokDiensten& ld = u_lok::LokDiensten();
  if (Bron == chk_licht) ld.ZetLicht(*r, chk_licht->isChecked());
  const bool richtingKnop = Bron == rbt_vooruit || Bron == rbt_achteruit;
  // Clicking the direction that already applies does nothing, because KeerRichting would turn the
  // loco round.
  if (richtingKnop && rbt_vooruit->isChecked() != r->Vooruit) ld.KeerRichting(*r);
  // The choice is stored before BepaalLichtModus runs, and LichtStand is read only after it, so
  // the command below goes by the new choice.
  r->LichtModus = rbt_lichtvooruit->isChecked() ? 1 : rbt_lichtachteruit->isChecked() ? 2 : rbt_lichtnooit->isChecked() ? 3 : 0;
  ld.BepaalLichtModus(*r);
  const bool lichtKnop =
      Bron == rbt_lichtaltijd || Bron == rbt_lichtvooruit || Bron == rbt_lichtachteruit || Bron == rbt_lichtnooit;
  // The light box has already sent its command above. For the other buttons nothing is sent while
  // a hand controller has the loco, unless it drives automatically.
  if (r->LichtAansturen && (!r->Handregelaar || u_lok::IsAutomatisch(r)) && (lichtKnop || richtingKnop))
    ld.ZetLicht(*r, r->LichtStand);
  // The keys for speed work on the slider, so it gets the focus back after each click.
  FocusSchuif();
}

void Tf_lory::but_defaultClick() {
  if (!Lok) return;
  const uint8_t ds = u_varia::DigitaalSysteem;
  if (ds != kMarklin && ds != kIntellibox && ds != kEditsPro) return;
  u_lok::TLokRij* r = Lok;
  // The question is only asked when the window shows backward. IsNogGebonden comes last on
  // purpose: the loco may have been released while the question was open, and r may then no longer
  // be used. The direction buttons follow at the next refresh.
  if (!rbt_vooruit->isChecked() &&
      platform::Bericht("Is dit de default rijrichting van deze locomotief", platform::BerichtSoort::Bevestiging,
                        platform::mbYesNo, 96025) == platform::mrYes &&
      IsNogGebonden(r)) {
    // The direction it runs in now is its forward direction; nothing is sent.
    r->Vooruit = true;
  }
  FocusSchuif();
}

// ---- Buttons ----

void Tf_lory::but_stoplokClick() {
  if (!Lok) return;
  u_lok::StopLok(Lok, 7);
  ToonSnelheden();
  // The slider goes down as well; through trb_handsnelChange this also sets the wanted step to 0.
  if (trb_handsnel->value() != 0) {
    trb_handsnel->setValue(0);
    FocusSchuif();
  }
}

// The two boxes show the same setting in different places. The signals of the other one are
// blocked while it is made equal, so this handler is not called a second time.
void Tf_lory::chk_handstopClick(QCheckBox* Bron) {
  if (!Lok || Bezig) return;
  Lok->HandmatigeStop = Bron->isChecked();
  QCheckBox* ander = Bron == chk_handstop ? chk_handstop2 : chk_handstop;
  const QSignalBlocker stil(ander);
  ander->setChecked(Bron->isChecked());
}

void Tf_lory::but_opheffenClick() {
  if (!Lok) return;
  u_lok::TLokRij* r = Lok;
  if (!u_lok::OpheffenStop(r))
    platform::Bericht("Wachten of stoppen ivm dubbeltractie kan niet worden opgeheven!",
                      platform::BerichtSoort::Informatie, platform::mbOK);
  // The message box above may have been open for some time, so the binding is tested before the
  // buttons are set.
  if (IsNogGebonden(r)) ZetKnoppenBlokkade();
}

void Tf_lory::but_vrijewisselClick() {
  if (!Lok) return;
  // Off at once, so a second click has no effect; the next refresh turns it on again if claims
  // remain.
  but_vrijewissel->setEnabled(false);
  u_lok::VrijgevenObjecten(*Lok);
}

void Tf_lory::but_startautomClick() {
  if (!Lok) return;
  u_lok::StartAutomatischRijden(Lok, 0, 0, std::string());
}

// Asks what to do with the loco's blocks. Answer 1 takes the loco off the track, answer 2 stops it
// and puts it under manual control, and any other answer changes nothing.
void Tf_lory::but_verwijderblokkenClick() {
  if (!Lok) return;
  u_lok::TLokRij* r = Lok;
  // The program registers the question at start (with the block dialogs).
  if (!BlokgegevensVraag()) return;
  int keuze = 0;
  {
    // While the question is open the engine does not let the loco depart.
    u_lok::TInBehandeling bezig(r);
    // The block around the question ends right after the answer, so the hold on departure is gone
    // before the answer is carried out.
    keuze = BlokgegevensVraag()(this, u_lok::IsAutomatisch(r));
  }
  // While the question ran the cycle and the timers went on: the loco may
  // have been freed or another one bound.
  if (!IsNogGebonden(r)) return;
  if (keuze == 1) {
    // The block is fetched before the loco is taken off the track, since afterwards it can no
    // longer be asked from the loco.
    u_varrdn::TBlok* blok = u_lok::GeefHuidigBlok(r);
    u_lok::HaalLokVanBaan(r);
    if (blok && blok->GeenVervolgVerwijderLok) blok->ZetHandBlok(false);
    but_verwijderblokken->setEnabled(false);
    ZetStartAutomatisch();
    ZetKnoppenBlokkade();
  } else if (keuze == 2) {
    u_lok::StopLok(r, 5);
    u_lok::ZetVorigBlok(r, nullptr);
    u_lok::ZetAutomatisch(r, false, false, true);
    // The windows show the loco driven by hand now: the slider, the
    // direction and the driving mode are loaded again at the next refresh.
    r->Wijzig = true;
  }
}

// Pressing the button runs the loco at its minimum: the step for the train type's minimum speed,
// or in step mode the minimum step of the current direction. Without a train type the speed is 0.
// The next control step is set one tick ahead, so the loco reacts almost at once.
void Tf_lory::spn_min_testDown() {
  if (!Lok) return;
  u_lok::TLokRij* r = Lok;
  if (!IsStapModus()) {
    const int kmh = r->Treintype ? r->Treintype->minsnlhd : 0;
    r->GewensteStap = u_lok::LokDiensten().BepaalStapBijSnelheid(*r, kmh, false);
  } else {
    r->GewensteStap = r->MinStapRichting(r->Vooruit);
  }
  r->VolgendeStapTijd = u_varia::TickNu + 1;
}

// Letting go ends the test run. Stap is put at 1 with 0 wanted, so the loco does not first run
// down through the steps in between.
void Tf_lory::spn_min_testUp() {
  if (!Lok) return;
  Lok->GewensteStap = 0;
  Lok->Stap = 1;
  Lok->VolgendeStapTijd = u_varia::TickNu + 1;
}

void Tf_lory::spn_min_keerClick() {
  if (Lok) u_lok::LokDiensten().KeerRichting(*Lok);
}

// ---- Block labels ----

bool Tf_lory::KanVolgendBlokKiezen() const {
  // A next block can be chosen by hand only for a loco that stands still in a block and has
  // neither a previous nor a next block.
  return Lok && u_lok::GeefHuidigBlok(Lok) && !u_lok::GeefVorigBlok(Lok) && !u_lok::GeefVolgendBlok(Lok) &&
         u_lok::StaatStil(*Lok);
}

void Tf_lory::lbl_inblokMouseDown() {
  // Dragging a loco to a block is for one that has no block yet; for a following loco the click is
  // ignored.
  if (!Lok || u_lok::GeefHuidigBlok(Lok) || Lok->TractieRol == u_lok::kVolgLoc) return;
  if (!u_lok::StaatStil(*Lok)) {
    platform::ToonMelding("Om een blok te kunnen toekennen aan een locomotief moet de locomotief geheel stilstaan!");
    return;
  }
  if (u_varia::DigitaalSysteem == kMassoth && Lok->MassothStatus == 2) return;
  // The drag starts from the label of the layout that is on screen.
  QWidget* bron = mb_compact->isChecked() ? lbl_inblok_com : lbl_inblok;
  StartSleep(bron, {u_sleep::TSleepBron::InBlok, Lok->LokId});
}

void Tf_lory::lbl_volgendblokMouseDown() {
  // These cases end without a message. What can still fail in KanVolgendBlokKiezen after this is
  // standing still, so the message below appears for a loco that is moving.
  if (!Lok || !u_lok::GeefHuidigBlok(Lok) || u_lok::GeefVorigBlok(Lok) || u_lok::GeefVolgendBlok(Lok)) return;
  if (!KanVolgendBlokKiezen()) {
    platform::Bericht("Deze trein kan niet automatisch worden gestart!", platform::BerichtSoort::Fout,
                      platform::mbYes);
    return;
  }
  QWidget* bron = mb_compact->isChecked() ? lbl_volgendblok_com : lbl_volgendblok;
  StartSleep(bron, {u_sleep::TSleepBron::VolgendBlok, Lok->LokId});
}

}  // namespace u_f_lory

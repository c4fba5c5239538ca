// The locomotive overview: the operator's actions on rows and header,
// hiding, typing a decoder number and the HTML export.
//
// A question to the operator runs a modal loop: the cycle and the timers go
// on meanwhile and may take a loco out of running. Every action that asks
// first looks its loco up again afterwards and acts only on one that is
// still active and still the same.
#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <charconv>

#include "U_basis.h"
#include "U_exporthtml.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_hide.h"
#include "u_f_over.h"
#include "u_lok_automatisch.h"
#include "u_lok_handrijden.h"
#include "u_lok_rij.h"
#include "u_lok_stappen.h"
#include "u_lok_stoppen.h"
#include "u_sleep.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_f_mdi_rijwindow.h"

namespace u_f_over {

namespace {
// Counted in the ticks of u_tick::GeefTickCount. The star and each digit start the term afresh, so
// it limits the pause between two keys and not the whole entry.
constexpr int64_t kTypTijd = 15000;
// Longer entries can only be numbers above 65535 (or zeros in front of one).
constexpr size_t kMaxCijfers = 16;

std::string Aanhalingen(const std::string& t) { return "\"" + t + "\""; }
}  // namespace

// ---- Seams ----

void Tf_over::OpenRijwindow(u_lok::TLokRij* Lok, bool Nieuw) {
  if (u_f_mdi::f_mdi && Lok) u_f_mdi::f_mdi->ToonRijwindow(Lok, Nieuw ? 1 : 0);
}

void Tf_over::Piep() { QApplication::beep(); }

int Tf_over::Vraag(const std::string& Tekst, platform::BerichtSoort Soort, unsigned Knoppen, int HelpContext) {
  return platform::Bericht(Tekst, Soort, Knoppen, HelpContext);
}

// Gekozen is filled only after OK. On cancel it stays as the caller passed it, and the false
// result tells the caller to change nothing.
bool Tf_over::KiesVerborgenLokken(std::vector<u_lok::TLokRij*>& Gekozen) {
  u_f_hide::Tf_hide dlg(this, this);
  if (dlg.exec() != QDialog::Accepted) return false;
  Gekozen = dlg.GekozenLokken();
  return true;
}

// ---- Row actions ----

void Tf_over::NoodstopKlik(TRegel* Regel) {
  // GeldigeLok gives nil for a row whose loco is gone or replaced, so a click on such a row does
  // nothing. The other row actions start with the same check.
  if (u_lok::TLokRij* l = GeldigeLok(Regel); l && u_f_mdi::f_mdi) u_f_mdi::f_mdi->LokNoodstop(l);
}

void Tf_over::OpheffenKlik(TRegel* Regel) {
  if (u_lok::TLokRij* l = GeldigeLok(Regel); l && u_f_mdi::f_mdi) u_f_mdi::f_mdi->LokOpheffen(l);
}

void Tf_over::HandStopKlik(TRegel* Regel, bool Aan) {
  if (u_lok::TLokRij* l = GeldigeLok(Regel); l && u_f_mdi::f_mdi) {
    // The flag is set before the main window is told, so whoever reacts to MeldHerladen sees the
    // new state. EindLoopKlik and VoerUitBijAlleLokken keep the same order.
    u_f_mdi::f_mdi->LokRijenDeel().ZetHandmatigeStop(l, Aan);
    u_f_mdi::f_mdi->MeldHerladen(l);
  }
}

void Tf_over::EindLoopKlik(TRegel* Regel, bool Aan) {
  if (u_lok::TLokRij* l = GeldigeLok(Regel); l && u_f_mdi::f_mdi) {
    u_f_mdi::f_mdi->LokRijenDeel().ZetStopNaLaatste(l, Aan);
    u_f_mdi::f_mdi->MeldHerladen(l);
  }
}

void Tf_over::ServiceGegeven(TRegel* Regel) {
  u_lok::TLokRij* l = GeldigeLok(Regel);
  if (!l) return;
  // The id is copied before the question because l may point to a record that is gone once the
  // operator answers. IsGeldig then gets pointer and id together, and l is used again only when
  // both still hold.
  const int32_t id = l->LokId;
  const int a = Vraag("Heb jij locomotief " + Aanhalingen(l->KorteNaam) +
                                      " een onderhoudsbeurt gegeven? De service tellers worden weer op 0 gezet.",
                                  platform::BerichtSoort::Waarschuwing, platform::mbYes | platform::mbCancel);
  if (a != platform::mrYes || !IsGeldig(l, id)) return;
  // The counters exist twice, in the run record and in the stored loco record, and both go to 0.
  // Without a stored record only the running counters are reset and nothing is written.
  l->AfstandTeller() = 0;
  l->TijdTeller() = 0;
  if (u_varfil::TFileLoko* rec = u_varfil::ZoekRecord(id, u_varfil::LijstLoko)) {
    rec->ServiceAfstand = 0;
    rec->ServiceTijd = 0;
    u_varfil::SchrijfLoko(rec);
  }
}

void Tf_over::ResetFoutmeldingen(TRegel* Regel) {
  u_lok::TLokRij* l = GeldigeLok(Regel);
  if (!l) return;
  const int32_t id = l->LokId;
  const int a = Vraag("Reset aantal foutmeldingen bij locomotief " + Aanhalingen(l->KorteNaam),
                                  platform::BerichtSoort::Waarschuwing, platform::mbYes | platform::mbCancel);
  // Cancel and a loco that went during the question both end here without a change. Only the run
  // record is touched; unlike ServiceGegeven, nothing is written to the stored record.
  if (a == platform::mrYes && IsGeldig(l, id)) l->Foutmeldingen = 0;
}

void Tf_over::VerwijderRemgegevens(TRegel* Regel) {
  u_lok::TLokRij* l = GeldigeLok(Regel);
  // The main window is needed for the wiping, so the operator is not asked when it is absent. It
  // is tested again after the answer, because the modal loop may have run for a long time.
  if (!l || !u_f_mdi::f_mdi) return;
  const int32_t id = l->LokId;
  const int a = Vraag(
      "Alle 'geleerde' gegevens over wanneer te remmen worden verwijderd bij deze locomotief. Deze locomotief "
      "begint dus weer van voren af aan met het leren van het remmen. Het kan dus wel even duren voordat deze "
      "locomotief weer netjes rijdt.\n\nWil je toch doorgaan en de gegevens verwijderen?",
      platform::BerichtSoort::Waarschuwing, platform::mbYesNo);
  if (a != platform::mrYes || !IsGeldig(l, id) || !u_f_mdi::f_mdi) return;
  l->RemWaarde = 2147483647.0;
  u_f_mdi::f_mdi->WisRemgegevens('L', id, 0);
}

// ---- Header actions ----

void Tf_over::hco_topSectionClick(int Kolom) {
  // Two kinds of question follow. For the one-off actions (noodstop, lift, error counters) only
  // Yes does something. For the two indications Yes means on and No means off, so these need a
  // Cancel button as the way out.
  int a = platform::mrNo;
  const std::string alle = " bij alle locomotieven?";
  const std::string regels =
      "\n\nJa/Yes = zet indicatie aan\nNee/No = zet indicatie uit\nAnnuleer/Cancel = wijzig helemaal niets.";
  switch (Kolom) {
    case kNoodstop:
      a = Vraag("De noodstop uitvoeren" + alle, platform::BerichtSoort::Bevestiging, platform::mbYesNo,
                            96060);
      if (a == platform::mrYes) VoerUitBijAlleLokken(Kolom, true);
      break;
    case kOpheffen:
      a = Vraag("Het opheffen uitvoeren" + alle, platform::BerichtSoort::Bevestiging, platform::mbYesNo,
                            96065);
      if (a == platform::mrYes) VoerUitBijAlleLokken(Kolom, true);
      break;
    case kStopLoc:
      a = Vraag("De indicatie " + Aanhalingen("Stop loc") + " wijzigen" + alle + regels,
                            platform::BerichtSoort::Bevestiging, platform::mbYesNoCancel, 96075);
      // No is a real choice here: it calls VoerUitBijAlleLokken(kStopLoc, false) and clears the
      // indication. Cancel matches neither test and leaves the locos alone.
      if (a == platform::mrYes || a == platform::mrNo) VoerUitBijAlleLokken(Kolom, a == platform::mrYes);
      break;
    case kEindLoop:
      a = Vraag("De indicatie " + Aanhalingen("Eind loop") +
                                " (=treinroute: stop na laatste item) wijzigen" + alle + regels,
                            platform::BerichtSoort::Bevestiging, platform::mbYesNoCancel, 96085);
      if (a == platform::mrYes || a == platform::mrNo) VoerUitBijAlleLokken(Kolom, a == platform::mrYes);
      break;
    case kFoutmelding:
      a = Vraag("Aantal foutmeldingen resetten" + alle, platform::BerichtSoort::Bevestiging,
                            platform::mbYesNo, 96087);
      if (a == platform::mrYes) VoerUitBijAlleLokken(Kolom, true);
      break;
    default: break;
  }
}

// Carries out one header action on the whole list, hidden rows included, since it walks the main
// window's locos and not the rows. Aan matters only for kStopLoc and kEindLoop; the other actions
// ignore it. It asks nothing itself: hco_topSectionClick does that first.
void Tf_over::VoerUitBijAlleLokken(int Kolom, bool Aan) {
  u_f_mdi::Tf_mdi* m = u_f_mdi::f_mdi;
  if (!m) return;
  // A copy: stopping may change the list.
  const std::vector<u_lok::TLokRij*> lokken = m->LokRijen;
  for (u_lok::TLokRij* l : lokken) {
    // An earlier turn of the loop may have removed this loco. The pointer is therefore only
    // compared with the live list, and not followed, until it is found there.
    if (std::find(m->LokRijen.begin(), m->LokRijen.end(), l) == m->LokRijen.end()) continue;
    switch (Kolom) {
      case kNoodstop:
        // A moving loco gets the noodstop. One that stands still but runs automatically gets "Stop
        // loc" instead, whatever Aan says. A loco that stands still and is not automatic is left
        // as it is.
        if (!u_lok::StaatStil(*l)) {
          m->LokNoodstop(l);
        } else if (u_lok::IsAutomatisch(l)) {
          m->LokRijenDeel().ZetHandmatigeStop(l, true);
          m->MeldHerladen(l);
        }
        break;
      case kOpheffen:
        // Only the blockade counts here; MagOpheffen is not asked. HefAlleStopsOp is stricter and
        // demands both.
        if (u_lok::HeeftBlokkade(l)) m->LokOpheffen(l);
        break;
      case kStopLoc:
        if (u_lok::IsAutomatisch(l)) {
          m->LokRijenDeel().ZetHandmatigeStop(l, Aan);
          m->MeldHerladen(l);
        }
        break;
      case kEindLoop:
        // "Eind loop" is set or cleared only on locos that IsHerhalend accepts; the others are
        // skipped without a message.
        if (IsHerhalend(l)) {
          m->LokRijenDeel().ZetStopNaLaatste(l, Aan);
          m->MeldHerladen(l);
        }
        break;
      case kFoutmelding: l->Foutmeldingen = 0; break;
      default: break;
    }
  }
  // Resetting the counters calls no MeldHerladen, unlike the two indications, so the refresh is
  // asked for here, once after the loop and not per loco.
  if (Kolom == kFoutmelding) VerversLokken(nullptr);
  VerversRegels(true);
}

// Tells whether a stop may be lifted now. The refusals come first and win over the grants: a loco
// with Wachttijd 5 that is also Gestopt gets false, because the test on Gestopt stands before the
// one on Wachttijd.
bool Tf_over::MagOpheffen(u_lok::TLokRij* Lok) const {
  u_f_mdi::Tf_mdi* m = u_f_mdi::f_mdi;
  // With the main window's mr_opstelblokken option checked, a loco standing in a block for which
  // IsVrijOpstelblok holds is kept there, even when a waiting time or blockade would otherwise
  // allow the lift.
  if (m && m->mr_opstelblokken && m->mr_opstelblokken->isChecked() && Lok->HuidigBlok &&
      Lok->HuidigBlok->IsVrijOpstelblok())
    return false;
  // A loco at the end of its fixed route with "Eind loop" set has stopped on purpose, so that stop
  // is not lifted. With "Eind loop" off, the tests below decide.
  if (Lok->RouteEindeBereikt && Lok->VasteRoute && m && m->LokRijenDeel().IsStopNaLaatste(Lok)) return false;
  if (Lok->Gestopt || Lok->WachtVoorwaardenActief) return false;
  if (Lok->Wachttijd > 0 || Lok->Blokkade) return true;
  if (!u_lok::StaatStil(*Lok)) return false;
  // What remains is a standing loco whose next step is armed but not yet due. With the tick at
  // 1000 and VolgendeStapTijd at 4000 it qualifies, provided it has a next block and is ready to
  // start; from tick 4000 on it does not.
  return Lok->VolgendeStapTijd != u_tick::kNietGewapend && Lok->VolgendeStapTijd > u_tick::GeefTickCount() &&
         Lok->VolgendBlok && u_lok::IsStartKlaar(Lok);
}

// Lifts the stops without asking the operator. As in VoerUitBijAlleLokken it walks a copy and
// checks each pointer against the live list first, since LokOpheffen may change that list.
void Tf_over::HefAlleStopsOp() {
  u_f_mdi::Tf_mdi* m = u_f_mdi::f_mdi;
  if (!m) return;
  const std::vector<u_lok::TLokRij*> lokken = m->LokRijen;
  for (u_lok::TLokRij* l : lokken)
    if (std::find(m->LokRijen.begin(), m->LokRijen.end(), l) != m->LokRijen.end() && u_lok::HeeftBlokkade(l) &&
        MagOpheffen(l))
      m->LokOpheffen(l);
}

void Tf_over::ZetLokkenNonActief() {
  const int a = Vraag(
      "Zet alle locomotieven (ook verborgen) op non-actief\n\nJa/Yes = alleen locomotieven die niet in blok "
      "staan\nAlles/All = alle locomotieven\nAnnuleer/Cancel = doe helemaal niets",
      platform::BerichtSoort::Bevestiging, platform::mbYes | platform::mbCancel | platform::mbAll);
  u_f_mdi::Tf_mdi* m = u_f_mdi::f_mdi;
  // The main window is fetched after the question, so its state is that of the moment of the
  // answer. Any answer other than Yes or All ends the action.
  if ((a != platform::mrYes && a != platform::mrAll) || !m) return;
  // Chosen by id after the question: a loco that went meanwhile is not found.
  std::vector<int32_t> ids;
  for (u_lok::TLokRij* l : m->LokRijen) {
    // A loco with TractieRol 2 and a leader is judged by the leader's block, not its own. After
    // Yes, such a loco without a block stays active as long as its leader stands in one.
    const u_lok::TLokRij* baas = l->TractieRol == 2 && l->Leider ? l->Leider : l;
    if (a == platform::mrAll || !baas->HuidigBlok) ids.push_back(l->LokId);
  }
  for (int32_t id : ids) {
    // Looked up again for each id, because LokNonActief on an earlier loco may have taken this one
    // out as well.
    u_lok::TLokRij* l = m->ZoekLok(id);
    if (!l) continue;
    if (u_varfil::TFileLoko* rec = u_varfil::ZoekRecord(id, u_varfil::LijstLoko)) {
      // The stored record is marked and written before the loco leaves the run. A loco without a
      // stored record is still made non-active.
      rec->actief = false;
      u_varfil::SchrijfLoko(rec);
    }
    m->LokNonActief(l);
  }
  // Rows of the locos that just left go first; laying out comes after it, so that SchikRegels
  // meets no row with a vanished record.
  VerwijderWeesRegels();
  SchikRegels();
}

// ---- Hiding ----

void Tf_over::ToonAlleRegels() {
  for (TRegel* r : regels_) {
    if (!r->Verborgen) continue;
    // With TractieHide on, locos with TractieRol 2 stay hidden even when all rows are asked for.
    // They can still be brought back one by one through pop_hide_chooseClick.
    if (u_varia::TractieHide && r->Lok && r->Lok->TractieRol == 2) continue;
    r->Verborgen = false;
    // The hidden state is kept both in the row and in the run record, and the two must stay equal.
    // The record is written only while it is still valid.
    if (IsGeldig(r->Lok, r->LokId)) r->Lok->Verborgen() = false;
  }
  SchikRegels();
}

// Makes no exception for TractieRol 2, unlike ToonAlleRegels. The layout is done once after the
// loop and not per row.
void Tf_over::VerbergAlleRegels() {
  for (size_t i = regels_.size(); i-- > 0;) {
    TRegel* r = regels_[i];
    r->Verborgen = true;
    if (IsGeldig(r->Lok, r->LokId)) r->Lok->Verborgen() = true;
  }
  SchikRegels();
}

void Tf_over::pop_hideClick(int Modus) {
  // The modes 0 to 5 are the positions in the "Automatisch verbergen" menu of ToonRegelMenu. A new
  // mode needs its text there and a wider range here.
  if (Modus < 0 || Modus > 5) return;
  u_varia::FormOverAutoHide = Modus;
  // Mode 0 switches the automatic hiding off and brings the rows back at once. The other modes are
  // only stored here; no row is hidden by this call.
  if (Modus == 0) {
    u_varia::FormOverAutoHideHstp = false;
    ToonAlleRegels();
  }
}

void Tf_over::ToonStatusMenu(const QPoint& Pos) {
  QMenu menu;
  QAction* kiezen = menu.addAction(platform::NaarQString("Selectief tonen locomotieven"));
  // aantalVerborgen_ starts at -1, so the tests ask for more than 0 and not for unequal to 0.
  kiezen->setEnabled(aantalVerborgen_ > 0);
  QAction* alle = menu.addAction(platform::NaarQString("Toon alle verborgen locomotieven"));
  alle->setEnabled(aantalVerborgen_ > 0 && u_varia::FormOverAutoHide == 0);
  QMenu* balk = menu.addMenu(platform::NaarQString("Statusbalk"));
  static const char* const panelen[] = {"Verborgen", "Rijdende treinen", "Kilometers"};
  QAction* paneel[3] = {};
  for (int i = 0; i < 3; ++i) {
    paneel[i] = balk->addAction(platform::NaarQString(panelen[i]));
    paneel[i]->setCheckable(true);
    paneel[i]->setChecked(IsStatusPaneelAan(i));
  }
  QAction* gekozen = KiesUitMenu(menu, Pos);
  if (!gekozen) return;
  if (gekozen == kiezen) {
    pop_hide_chooseClick();
  } else if (gekozen == alle) {
    ToonAlleRegels();
  } else {
    // The present state is asked from IsStatusPaneelAan and not from the menu item, because Qt has
    // already flipped a checkable item's mark by the time it is returned.
    for (int i = 0; i < 3; ++i)
      if (gekozen == paneel[i]) ZetStatusbalk(i, !IsStatusPaneelAan(i));
  }
}

QAction* Tf_over::KiesUitMenu(QMenu& Menu, const QPoint& Pos) { return Menu.exec(Pos); }

void Tf_over::pop_hide_chooseClick() {
  if (aantalVerborgen_ <= 0) return;
  std::vector<u_lok::TLokRij*> gekozen;
  if (!KiesVerborgenLokken(gekozen)) return;
  // Hidden only after the dialog was accepted, so a cancel leaves the area as it was. The rows
  // then change out of sight until SchikRegels lays them out.
  gebied_->hide();
  for (u_lok::TLokRij* l : gekozen)
    if (TRegel* r = ZoekRegel(l); r && IsGeldig(l, r->LokId)) {
      r->Verborgen = false;
      l->Verborgen() = false;
    }
  SchikRegels();
}

// ---- Typing a decoder number ----

bool Tf_over::FormKeyDown(int Key, Qt::KeyboardModifiers Modifiers) {
  // Handles one key of the entry "star, digits, Enter". For example *, 4, 2, Enter opens a new
  // driving window for the loco at address 42. The result true means the key was used; callers
  // pass every other key on to the base class.
  const int64_t nu = u_tick::GeefTickCount();
  // An expired entry is closed only when the next key arrives; no timer runs for it. Digits typed
  // after the term are therefore ordinary keys until a new star.
  if (getyptOpen_ && nu > getyptTot_) getyptOpen_ = false;
  const bool keypad = Modifiers & Qt::KeypadModifier;
  const Qt::KeyboardModifiers rest = Modifiers & ~Qt::KeypadModifier;
  // The keypad flag is taken out of the modifiers first, so keypad keys match too. A star counts
  // with any modifiers on the main keyboard but with none on the keypad. The 8 key with just Shift
  // is also taken as a star.
  const bool ster = (Key == Qt::Key_Asterisk && (keypad ? rest == Qt::NoModifier : true)) ||
                    (Key == Qt::Key_8 && rest == Qt::ShiftModifier && !keypad);
  if (ster) {
    // A star in the middle of an entry drops the digits so far and starts again: *12*7 gives 7.
    getypt_.clear();
    getyptOpen_ = true;
    getyptTot_ = nu + kTypTijd;
    return true;
  }
  if (getyptOpen_) {
    if (Key >= Qt::Key_0 && Key <= Qt::Key_9 && !(rest & Qt::ShiftModifier)) {
      // One digit more than kMaxCijfers is stored on purpose. That 17th character makes the entry
      // fail the length test at Enter, so too long an entry is refused and not silently cut to its
      // first 16 digits.
      if (getypt_.size() <= kMaxCijfers) getypt_ += static_cast<char>('0' + (Key - Qt::Key_0));
      getyptTot_ = nu + kTypTijd;
      return true;
    }
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
      getyptOpen_ = false;
      // Only a number of 0..65535 is a decoder address; anything else is
      // not found (never cut to 16 bits).
      unsigned long waarde = 0;
      const char* b = getypt_.data();
      const char* e = b + getypt_.size();
      // from_chars reports an overflow as an error, where a plain conversion could wrap to a valid
      // address. So 65535 is looked up, while 65536, a bare Enter and a very large number all lead
      // to the beep.
      const auto [p, fout] = std::from_chars(b, e, waarde);
      u_lok::TLokRij* l = nullptr;
      if (!getypt_.empty() && getypt_.size() <= kMaxCijfers && fout == std::errc() && p == e && waarde <= 65535 &&
          u_f_mdi::f_mdi)
        l = u_f_mdi::f_mdi->ZoekLokOpAdres(static_cast<uint16_t>(waarde));
      getypt_.clear();
      if (l)
        OpenRijwindow(l, true);
      else
        Piep();
      return true;
    }
    // Other keys are not used but leave the entry open, digits included, and do not extend its
    // term.
    return false;
  }
  // Outside an entry a key brings the active driving window to the front. Shift alone is left out:
  // it is the first key of Shift+8, and moving the focus at that point would send the star to
  // another window. The result stays false, so the key is still handled normally.
  if (Key != Qt::Key_Shift && u_f_mdi::f_mdi && u_f_mdi::f_mdi->ActiefRijwindow) {
    u_f_mdi::f_mdi->ActiefRijwindow->raise();
    u_f_mdi::f_mdi->ActiefRijwindow->activateWindow();
  }
  return false;
}

void Tf_over::keyPressEvent(QKeyEvent* e) {
  if (!FormKeyDown(e->key(), e->modifiers())) Tf_child::keyPressEvent(e);
}

bool Tf_over::event(QEvent* e) { return Tf_child::event(e); }

// ---- Mouse, drag and popups ----

namespace {
// One of the rows' text cells.
bool IsTekstCel(const QObject* o) { return qobject_cast<const QLineEdit*>(o) != nullptr; }
}  // namespace

TRegel* Tf_over::RegelVan(QObject* o) const {
  // An event may come from the row or from any control inside it, so the parents are walked up to
  // the first row. The template row counts as no row, since it has no loco to act on.
  for (QObject* p = o; p; p = p->parent())
    if (auto* r = dynamic_cast<TRegel*>(p)) return r != pan_regel1 ? r : nullptr;
  return nullptr;
}

void Tf_over::StartSleep(TRegel* Regel) {
  u_lok::TLokRij* l = GeldigeLok(Regel);
  // The drag goes on only for the loco noted at the mouse press. If the row's loco has gone or is
  // another one by now, nothing is dragged.
  if (!l || l->LokId != sleepLok_) return;
  // Cleared before exec, which runs its own event loop: a mouse move handled in there finds no
  // noted loco and cannot start a second drag.
  sleepLok_ = 0;
  auto* drag = new QDrag(Regel);
  // QDrag takes ownership of the mime data, hence the release; Qt also disposes of the drag object
  // itself after exec.
  drag->setMimeData(u_sleep::MaakMime({u_sleep::TSleepBron::OverzichtRij, l->LokId}).release());
  drag->exec(Qt::MoveAction);
}

bool Tf_over::eventFilter(QObject* o, QEvent* e) {
  // The base watches its subwindow from before this window is built.
  if (!kop_ || !statusBalk_) return Tf_child::eventFilter(o, e);
  // A header view receives its mouse events on its viewport, so that is the object to compare
  // with. Returning true keeps the release with Shift and Ctrl from the header, which would
  // otherwise handle it as its own.
  if (o == kop_->viewport() && e->type() == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(e);
    const auto mods = me->modifiers();
    if (me->button() == Qt::LeftButton && (mods & Qt::ShiftModifier) && (mods & Qt::ControlModifier)) {
      ZetLokkenNonActief();
      return true;
    }
    return Tf_child::eventFilter(o, e);
  }
  if (o == statusBalk_ && e->type() == QEvent::MouseButtonDblClick) {
    if (aantalVerborgen_ > 0) pop_hide_chooseClick();
    return true;
  }
  if (TRegel* r = RegelVan(o)) {
    switch (e->type()) {
      case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::LeftButton)
          if (u_lok::TLokRij* l = GeldigeLok(r)) OpenRijwindow(l, me->modifiers() & Qt::ShiftModifier);
        return true;
      }
      case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        sleepLok_ = 0;
        if (me->button() == Qt::LeftButton)
          if (u_lok::TLokRij* l = GeldigeLok(r); l && !l->HuidigBlok && l->TractieRol != 2) {
            sleepLok_ = l->LokId;
            sleepStart_ = me->globalPosition().toPoint();
          }
        // A text cell is a display: the left button selects no text in it.
        if (me->button() == Qt::LeftButton && IsTekstCel(o)) return true;
        break;
      }
      case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (sleepLok_ && (me->buttons() & Qt::LeftButton) &&
            (me->globalPosition().toPoint() - sleepStart_).manhattanLength() >= QApplication::startDragDistance())
          StartSleep(r);
        if (IsTekstCel(o)) return true;
        break;
      }
      case QEvent::MouseButtonRelease:
        sleepLok_ = 0;
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton && IsTekstCel(o)) return true;
        break;
      case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (FormKeyDown(ke->key(), ke->modifiers())) return true;
        break;
      }
      default: break;
    }
  }
  return Tf_child::eventFilter(o, e);
}

void Tf_over::ToonRegelMenu(TRegel* Regel, const QPoint& Pos) {
  QMenu menu;
  u_lok::TLokRij* l = GeldigeLok(Regel);
  u_f_mdi::Tf_mdi* m = u_f_mdi::f_mdi;
  // The calls below pass the loco pointer itself as aan: it converts to false for nil, so those
  // items are disabled when the row has no valid loco.
  auto item = [&menu](const char* t, bool aan) {
    QAction* a = menu.addAction(platform::NaarQString(t));
    a->setEnabled(aan);
    return a;
  };
  QAction* toon = item("Toon rijwindow", l);
  QAction* nieuw = item("In nieuw rijwindow", l);
  QAction* positie = item("Toon baanpositie", (l && l->HuidigBlok) || u_varia::NetwerkModus);
  menu.addSeparator();
  QAction* service =
      item("Onderhoudsbeurt gegeven", l && (Koppen[kServiceKm].Getoond || Koppen[kServiceTijd].Getoond));
  QAction* fout = item("Reset teller foutmelding", l && l->Foutmeldingen > 0);
  QAction* onderhoud = item("Onderhouden gegevens", l);
  QAction* rem = item("Verwijder remgegevens", l && (!u_varia::NetwerkModus || (m && m->IsNetwerkLokOk())));
  menu.addSeparator();
  QMenu* verberg = menu.addMenu(platform::NaarQString("Verberg locomotieven"));
  const bool auto0 = u_varia::FormOverAutoHide == 0;
  const bool knecht = l && l->TractieRol == 2;
  QAction* huidig = verberg->addAction(platform::NaarQString("Verberg huidige locomotief"));
  // Hiding by hand needs mode 0 and at least one visible row. A loco with TractieRol 2 is the
  // exception and can be hidden in any mode.
  huidig->setEnabled(l && ((auto0 && aantalZichtbaar_ > 0) || knecht));
  QAction* alles = verberg->addAction(platform::NaarQString("Verberg alle locomotieven"));
  alles->setEnabled(auto0 && aantalZichtbaar_ > 0);
  QMenu* autoMenu = verberg->addMenu(platform::NaarQString("Automatisch verbergen"));
  static const char* const modi[] = {"Nooit",
                                     "Tijdens wachttijd(en)",
                                     "Locomotief staat stil",
                                     "Tijdens wachttijd(en) + opstelspoor bereikt",
                                     "Locomotief staat stil in een opstelspoor",
                                     "Locomotief heeft geen foutmeldingen"};
  // The position in this list is the mode number: a match at position 2 calls pop_hideClick(2).
  // The order of modi therefore must not change on its own.
  std::vector<QAction*> autoItems;
  for (int i = 0; i < 6; ++i) {
    QAction* a = autoMenu->addAction(platform::NaarQString(modi[i]));
    a->setCheckable(true);
    a->setChecked(u_varia::FormOverAutoHide == i);
    autoItems.push_back(a);
  }
  QAction* zichtbaar = verberg->addAction(platform::NaarQString("Alle locomotieven weer zichtbaar"));
  zichtbaar->setEnabled(auto0 && aantalVerborgen_ > 0);
  QAction* gekozen = menu.exec(Pos);
  if (!gekozen) return;
  // The menu ran a modal loop: the loco is looked up again.
  l = GeldigeLok(Regel);
  if (gekozen == toon || gekozen == nieuw) {
    if (l) OpenRijwindow(l, gekozen == nieuw);
  } else if (gekozen == positie) {
    u_lok::ToonLokInBaanoverzicht(l);
  } else if (gekozen == service) {
    ServiceGegeven(Regel);
  } else if (gekozen == fout) {
    ResetFoutmeldingen(Regel);
  } else if (gekozen == onderhoud) {
    if (l && u_f_mdi::f_mdi) u_f_mdi::f_mdi->ToonLokRecord(l->LokId);
  } else if (gekozen == rem) {
    VerwijderRemgegevens(Regel);
  } else if (gekozen == huidig) {
    if (l) ZetRegelVerborgen(l, true);
  } else if (gekozen == alles) {
    VerbergAlleRegels();
  } else if (gekozen == zichtbaar) {
    ToonAlleRegels();
  } else {
    // Reached for the modes, the only items not compared above.
    for (int i = 0; i < 6; ++i)
      if (gekozen == autoItems[static_cast<size_t>(i)]) pop_hideClick(i);
  }
}

void Tf_over::ToonKopMenu(const QPoint& Pos) {
  QMenu menu;
  int getoond = 0;
  for (const THeadItem& k : Koppen) getoond += k.Getoond ? 1 : 0;
  std::vector<QAction*> kolommen;
  for (const THeadItem& k : Koppen) {
    QAction* a = menu.addAction(platform::NaarQString(k.MenuTekst));
    a->setCheckable(true);
    a->setChecked(k.Getoond);
    // The last shown column cannot be switched off: with one column left only its own item is
    // disabled and the other 19 can still be chosen.
    a->setEnabled(!(k.Getoond && getoond <= 1));
    kolommen.push_back(a);
  }
  menu.addSeparator();
  QMenu* sort = menu.addMenu(platform::NaarQString("Sortering"));
  QAction* opNaam = sort->addAction(platform::NaarQString("Op kenmerk"));
  QAction* opNummer = sort->addAction(platform::NaarQString("Op decodernummer"));
  QAction* opAantal = sort->addAction(platform::NaarQString("Op meeste foutmeldingen"));
  for (QAction* a : {opNaam, opNummer, opAantal}) a->setCheckable(true);
  opNaam->setChecked(Sortering == TSortering::Naam);
  opNummer->setChecked(Sortering == TSortering::Nummer);
  opAantal->setChecked(Sortering == TSortering::Aantal);
  QAction* standaard = menu.addAction(platform::NaarQString("Terug naar standaard"));
  QAction* gekozen = menu.exec(Pos);
  if (!gekozen) return;
  for (size_t k = 0; k < kolommen.size(); ++k)
    if (gekozen == kolommen[k]) {
      // The items were added in the order of Koppen, so k is the column index as well. The new
      // state is derived from Koppen, since Qt has already flipped the item's mark.
      ZetKolomGetoond(static_cast<int>(k), !Koppen[k].Getoond);
      return;
    }
  if (gekozen == opNaam) KiesSortering(TSortering::Naam);
  else if (gekozen == opNummer) KiesSortering(TSortering::Nummer);
  else if (gekozen == opAantal) KiesSortering(TSortering::Aantal);
  else if (gekozen == standaard) TerugNaarStandaard();
}

// ---- HTML export ----

void Tf_over::ExporteerHtml() {
  const int a = Vraag(
      "Welke gegevens wil je zien?\n\n- Ja/Yes: alleen de kolommen die worden getoond in locomotief overzicht\n"
      "- Annuleer/Cancel: niets tonen\n- Alles/All: alle beschikbare kolommen uit locomotief overzicht",
      platform::BerichtSoort::Bevestiging, platform::mbYes | platform::mbCancel | platform::mbAll);
  if (a != platform::mrYes && a != platform::mrAll) return;
  // The cells are brought up to date after the answer, because the export reads the texts as set
  // in the rows and not the run records.
  VerversRegels(true);
  std::vector<int> kolommen;
  // The picture at index 0 has no text, so the loop starts at the decoder number. The two button
  // columns are left out even when all columns are chosen.
  for (int k = kDecoderNr; k <= kEindLoop; ++k) {
    if (k == kNoodstop || k == kOpheffen) continue;
    if (a == platform::mrAll || Koppen[static_cast<size_t>(k)].Getoond) kolommen.push_back(k);
  }
  const std::string basis =
      u_varia::HtmlUniek ? "LokOverzicht_" + U_basis::GeefDatumTekst() + "_" + U_basis::GeefTijdTekst() : "";
  try {
    U_exporthtml::OpenHtmlBestand(basis, "Overzicht locomotieven");
    for (int k : kolommen) U_exporthtml::SchrijfCel(false, Koppen[static_cast<size_t>(k)].Titel);
    // Follows the order of the overview and takes hidden rows too; Verborgen is not looked at.
    for (TRegel* r : regels_) {
      U_exporthtml::StartRij();
      for (int k : kolommen) {
        // The writer escapes the text and turns each line break into "<br>".
        std::string t = r->CelTekst(k);
        std::string schoon;
        for (size_t i = 0; i < t.size(); ++i) {
          // A CR LF pair becomes one line feed and so does a lone CR, while a lone LF passes
          // unchanged. Without the skip, "a\r\nb" would show an empty line between a and b.
          if (t[i] == '\r') {
            schoon += '\n';
            if (i + 1 < t.size() && t[i + 1] == '\n') ++i;
          } else {
            schoon += t[i];
          }
        }
        // Right alignment is for the decoder number and for the columns 8 to 13, from kAfstand up
        // to and including kLengte. Inserting a column in TKolom shifts which ones fall in that
        // range.
        const bool rechts = k == kDecoderNr || (k >= kAfstand && k <= kLengte);
        U_exporthtml::SchrijfCel(true, schoon, rechts ? U_exporthtml::TCelStijl::Rechts : U_exporthtml::TCelStijl::Geen);
      }
    }
    U_exporthtml::SluitHtmlBestand();
  } catch (const std::exception& e) {
    // A failed export ends with the message; the page is opened only after the file was closed
    // without an error.
    platform::Bericht(e.what(), platform::BerichtSoort::Fout, platform::mbOK);
    return;
  }
  U_exporthtml::ToonHtmlBestand(this);
}

}  // namespace u_f_over

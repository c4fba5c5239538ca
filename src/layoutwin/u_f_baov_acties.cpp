// The operator's actions on the live track diagram: the block menu, typed
// turnout numbers and locomotive addresses, uncouplers, occupancy-point
// markers used as detectors, clickable texts, the signal popups and the
// question for a released turnout that still belongs to a reserved route.
//
// Questions and dialogs are modal: while they run the control cycle, the
// timers and a reload go on and may free the block or locomotive asked
// about. Every action therefore finds its objects again afterwards (by id,
// and checks that the block still holds the same locomotive) and does
// nothing when they are gone.
#include "u_f_baov.h"
#include "u_varrdn_blokbeeld.h"

#include <QApplication>
#include <QChildEvent>
#include <QCursor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QTabBar>
#include <algorithm>
#include <cctype>

#include "Draaischijf.h"
#include "Sein.h"
#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_childini.h"
#include "u_vensterfabriek.h"
#include "u_f_mdi.h"
#include "u_f_mdi_rijwindow.h"
#include "u_lok_automatisch.h"
#include "u_lok_claim.h"
#include "u_lok_positie.h"
#include "u_lok_richting.h"
#include "u_lok_rij.h"
#include "u_lok_stappen.h"
#include "u_lok_stoppen.h"
#include "u_prcfil.h"
#include "u_sleep.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_opstel.h"
#include "u_handregelaars.h"

namespace u_f_mdi {

// Code "btyp" selects f_btyp, "blav" selects f_blav; any other code gives no window. Without a
// window, or in a status other than change, new or copy, the table counts as not being edited.
bool Tf_mdi::BaovTabelInBewerking(const std::string& Code) {
  u_f_childini::Tf_childini* venster = Code == "btyp" ? f_btyp.data() : Code == "blav" ? f_blav.data() : nullptr;
  if (!venster) return false;
  const uint8_t s = venster->Status;
  return s == u_f_childini::kStatusWijzigen || s == u_f_childini::kStatusNieuw || s == u_f_childini::kStatusKopie;
}

}  // namespace u_f_mdi

namespace u_f_baov {

namespace {
// Windows virtual-key codes the keyboard handling compares.
constexpr uint16_t VK_SHIFT = 16;
constexpr uint16_t VK_RETURN = 13;
constexpr uint16_t VK_SPACE = 32;
constexpr uint16_t VK_MULTIPLY = 106;
constexpr uint16_t VK_ADD = 107;
constexpr uint16_t VK_SUBTRACT = 109;
constexpr uint16_t VK_NUMPAD0 = 96;
constexpr uint16_t VK_OEM_MINUS = 189;
// A typed entry lasts this long after its last key (ms).
constexpr int64_t kInvoerDuur = 15000;
// A typed entry keeps at most this many characters; a longer one can never
// be an address and is marked unusable.
constexpr size_t kInvoerMax = 16;
// Massoth: the command station whose detectors may be simulated with Ctrl+Alt.
constexpr uint8_t kMassoth = 15;

// The clock for the typed entries, in milliseconds like kInvoerDuur; an entry's deadline is this
// value plus that duration.
int64_t Nu() { return u_tick::GeefTickCount(); }

// Appends a digit to a typed entry; beyond its maximum the entry is marked
// unusable once (a character that is no digit) and grows no further.
void VoegCijferToe(std::string& Invoer, char Cijfer) {
  // The 16th digit still fits. The 17th becomes '?', and from then on the last character is '?',
  // so later digits change nothing. LeesInvoerAdres rejects the entry on that '?' instead of
  // reading a truncated number as an address.
  if (Invoer.size() < kInvoerMax)
    Invoer.push_back(Cijfer);
  else if (Invoer.back() != '?')
    Invoer.push_back('?');
}

// The digit of a key, or 0 when it is none: "0".."9" of the main keyboard
// and of the numeric pad.
char CijferVan(uint16_t Key) {
  // The result is the character, not its value: key 99 of the numeric pad gives '3'. The digit
  // zero gives '0' (48), so callers can test the result as a condition without losing zeros.
  if (Key >= '0' && Key <= '9') return static_cast<char>(Key);
  if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD0 + 9) return static_cast<char>('0' + (Key - VK_NUMPAD0));
  return 0;
}

// Just the pointer value is compared and Lok is not read, so a pointer to a run record that has
// been deleted may be passed in. Callers use this as the check before they touch a block's
// locomotive; null gives false.
bool IsInLijst(const std::vector<u_lok::TLokRij*>& Lijst, const u_lok::TLokRij* Lok) {
  return Lok && std::find(Lijst.begin(), Lijst.end(), Lok) != Lijst.end();
}

// tolower is defined for unsigned char values and EOF; the cast keeps characters above 127 from
// reaching it as negative numbers.
std::string KleineLetters(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

// ---------------------------------------------------------------------------
// The uncouplers' popup and the texts that follow a block

namespace {

// Links the hand controller to the uncoupler (and unlinks the uncoupler from
// every other controller); both are found again, as the menu may outlive a
// reload.
void BaovHandregKies(Tf_baov& Baov, int32_t OntkoppelId, int32_t HandId) {
  // An element with the right id that is not an uncoupler leaves this null, and then nothing is
  // linked.
  Wissels::TOntkoppel* ontkoppel = nullptr;
  for (Wissels::TWisselPre* e : Baov.Elementen())
    if (e->Id == OntkoppelId)
      if (auto* o = dynamic_cast<Wissels::TOntkoppel*>(e)) ontkoppel = o;
  // The controller list itself may be absent, so it is tested before the search. The link is made
  // when uncoupler, controller and main window are all there.
  u_varfil::TFileHand* hand = u_varfil::LijstHand ? u_varfil::ZoekRecord(HandId, u_varfil::LijstHand) : nullptr;
  if (ontkoppel && hand && u_f_mdi::f_mdi) u_f_mdi::f_mdi->Handregelaars().ZetHandOntkoppelaar(hand, ontkoppel);
}

// The popup "pop_handreg" of an uncoupler: every hand controller whose F1
// button works an uncoupler, checked when linked to this one.
QMenu* BaovHandregMenu(Tf_baov& Baov, Wissels::TOntkoppel* Ontkoppel) {
  // The menu is created once and found again by its object name among the direct children, so
  // repeated right clicks reuse one menu.
  auto* menu = Baov.findChild<QMenu*>("pop_handreg", Qt::FindDirectChildrenOnly);
  if (!menu) {
    menu = new QMenu(&Baov);
    menu->setObjectName("pop_handreg");
  }
  // clear() also deletes the actions the menu owns, and with them the connections that captured
  // the ids of the previous uncoupler.
  menu->clear();
  // The caller calls popup() on the result directly, so an empty menu is returned here rather than
  // null.
  if (!Ontkoppel || !u_varfil::LijstHand) return menu;
  const int32_t ontkoppelId = Ontkoppel->Id;
  for (int i = 0; i < u_varfil::LijstHand->Count(); ++i) {
    u_varfil::TFileHand* h = u_varfil::LijstHand->Records(i);
    if (!h || h->f1actie != 3) continue;
    QAction* a = menu->addAction(platform::NaarQString(h->omschrijving));
    a->setCheckable(true);
    a->setChecked(h->Ontkoppelaar == Ontkoppel);
    // The click handler keeps ids instead of pointers, because the controller and the uncoupler
    // may be replaced between opening the menu and choosing.
    const int32_t handId = h->id;
    QObject::connect(a, &QAction::triggered, &Baov,
                     [&Baov, ontkoppelId, handId] { BaovHandregKies(Baov, ontkoppelId, handId); });
  }
  return menu;
}

// A text linked to a block, after the block repainted in look Index.
void BaovToonBlokTekst(TTekst* t, int Index) {
  // A text without a linked block is left as it is, both its words and its colours.
  u_varrdn::TBlok* blok = t ? t->BlokID : nullptr;
  if (!blok) return;
  // The text: kind 0 keeps its own, kinds 4 to 8 are the refresh's values.
  if (t->BlokText != 0) {
    u_lok::TLokRij* lok = blok->Lok;
    // The text is blank without a locomotive, when it may show only in the locomotive's current
    // block and this is another one, or when it may show only at a standstill and the locomotive
    // moves.
    const bool leeg = !lok || (t->BlokHuidig && lok->HuidigBlok != blok) || (t->LocStaatStil && !u_lok::StaatStil(*lok));
    // Blanking applies to kinds 4 to 8 too, but with a locomotive present they match no branch
    // below and keep what the refresh wrote. Kind 2 shows the decoder address, 3 the name with
    // address, 1 and everything from 9 up the short name.
    if (leeg)
      t->ZetTekstOpties("", "", 0);
    else if (t->BlokText == 2)
      t->ZetTekstOpties(std::to_string(lok->DecoderAdres), "", 0);
    else if (t->BlokText == 3)
      t->ZetTekstOpties(lok->NaamAdres, "", 0);
    else if (t->BlokText == 1 || t->BlokText >= 9)
      t->ZetTekstOpties(lok->KorteNaam, "", 0);
  }
  // The colours: 2 the block's colour as background, 3 background and font
  // colour, 1 and above 3 the font colour only.
  if (t->BlokColor == 0) return;
  // Index is the look sent along with the repaint message, so the text takes the style the block
  // was painted in.
  const u_varrdn::TBlokStijl stijl = u_varrdn::GeefBlokStijl(Index);
  if (t->BlokColor == 2 || t->BlokColor == 3) t->SetBackColor(stijl.Kleur);
  // The font colour goes through a copy of the palette in which just WindowText changes, so the
  // other palette colours stay as they were.
  if (t->BlokColor != 2) {
    QPalette pal = t->palette();
    pal.setColor(QPalette::WindowText, platform::NaarQColor(stijl.FontKleur));
    t->setPalette(pal);
  }
  t->update();
}

}  // namespace

// ---------------------------------------------------------------------------
// Services with their defaults

void Tf_baov::Piep() { QApplication::beep(); }

// Returns the mr code of the button pressed. Callers must treat pointers they held before the call
// as stale and find their objects again.
int Tf_baov::Vraag(const std::string& Tekst, unsigned Knoppen, int HelpContext) {
  return platform::Bericht(Tekst, platform::BerichtSoort::Bevestiging, Knoppen, HelpContext);
}

void Tf_baov::ToonRijwindow(u_lok::TLokRij* Lok, bool Nieuw) {
  if (model_ && Lok) model_->ToonRijwindow(Lok, Nieuw ? 1 : 0);
}

// Soort picks the window, and the meaning of the two ids depends on it; a letter without a case
// does nothing. Without a main window no request is carried out, not even for the turntable.
void Tf_baov::ToonVenster(char Soort, int32_t Id, int32_t Id2) {
  auto* mdi = u_f_mdi::VensterVanModel(model_);
  if (!mdi) return;
  switch (Soort) {
    case 'A': mdi->ToonBlokAanvulling(Id, Id2 == 1); break;
    case 'T': mdi->ToonBloktype(Id); break;
    case 'G':
      // The block-groups editor on the group (its record id).
      mdi->ToonBlokgroep(Id);
      break;
    case 'S': mdi->ToonStationsspoor(Id); break;
    // Callers pass the block type first and the train type second, while ToonBtttRecord takes them
    // the other way round.
    case 'B': mdi->ToonBtttRecord(Id2, Id); break;
    case 'C':
      // The counter results window selects this counter when it becomes active.
      u_vensterfabriek::ZetGekozenTeller(Id);
      mdi->BaovOpenWindowOpNaam("tf_telu");
      break;
    // The control window is made first and then brought up to date with the turntable; an id that
    // no longer exists opens nothing.
    case 'D':
      // The turntable's own control window.
      if (Wissels::TDraaischijf* d = ZoekDraaischijf(Id)) {
        MaakDraaischijfVenster(d);
        d->WerkBesturingBij(true);
      }
      break;
    case 'V': mdi->BaovOpenWindowOpNaam("mr_volg"); break;
    default: break;
  }
}

// 'T' asks about the block type table and every other letter about the block additions. Without a
// main window nothing is being edited.
bool Tf_baov::IsVensterInBewerking(char Soort) {
  auto* mdi = u_f_mdi::VensterVanModel(model_);
  return mdi && mdi->BaovTabelInBewerking(Soort == 'T' ? "btyp" : "blav");
}

// The flag sits in the control record and not in the block, so blocks that point to the same
// record share it. A block without such a record counts as not switched off.
bool Tf_baov::IsBlokcontroleUit(const u_varrdn::TBlok* Blok) {
  return Blok && Blok->Controle && Blok->Controle->tijdelijkUit;
}

void Tf_baov::ZetBlokcontroleUit(u_varrdn::TBlok* Blok, bool Uit) {
  if (Blok && Blok->Controle) Blok->Controle->tijdelijkUit = Uit;
}

// The block's stop time ("vrije tijd") still runs for the train: not while
// the menu ignores stop and wait times ("Negeer &stop- en wachttijden") nor
// while the trains drive to the sidings ("Naar opstelblokken").
bool Tf_baov::IsStoptijdActief(u_varrdn::TBlok* Blok) {
  // The block's own check leaves out "Negeer &stop- en wachttijden" and the
  // way to the sidings.
  return Blok && Blok->IsVrijeTijdActief();
}

// The locomotive no longer waits for the network server's answer.
void Tf_baov::OpheffenNetwerkFout(u_lok::TLokRij* Lok) {
  if (Lok) Lok->NetwerkStatus = 0;
}

// A double click on a text linked to the block acts as one on the block.
void Tf_baov::BlokMuisNeer(u_varrdn::TBlok* Blok, platform::TShiftState Shift) {
  if (Blok) Blok->BlokMouseDown(true, true, (Shift & platform::ssShift) != 0);
}

void Tf_baov::WisRemgegevens(char Modus, int LokId, int BlokId) {
  if (auto* mdi = u_f_mdi::VensterVanModel(model_)) mdi->WisRemgegevens(Modus, LokId, BlokId);
}

// Without a main window there is no connection to ask, so the answer is yes outside network mode
// and no within it. IsNetwerkBaanOk follows the same rule.
bool Tf_baov::IsNetwerkLokOk() {
  auto* mdi = u_f_mdi::VensterVanModel(model_);
  return mdi ? mdi->IsNetwerkLokOk() : !u_varia::NetwerkModus;
}

bool Tf_baov::IsNetwerkBaanOk() {
  auto* mdi = u_f_mdi::VensterVanModel(model_);
  return mdi ? mdi->IsNetwerkBaanOk() : !u_varia::NetwerkModus;
}

// Id 0 stands for no signal and skips the search. An element of another type under the same id is
// passed over.
Wissels::TSein* Tf_baov::ZoekSeinOpId(int32_t Id) const {
  if (Id == 0) return nullptr;
  for (Wissels::TWisselPre* e : elementen_)
    if (e->Id == Id)
      if (auto* s = dynamic_cast<Wissels::TSein*>(e)) return s;
  return nullptr;
}


// ---------------------------------------------------------------------------
// The block menu

void Tf_baov::MaakBlokMenu() {
  // Called before each popup; the menu and its actions are built once, and ZetMenuItems adapts
  // them to the block each time.
  if (pop_blokken) return;
  pop_blokken = new QMenu(this);
  pop_blokken->setObjectName("pop_blokken");
  // Each item leads to BlokMenuKlik, which tells them apart by comparing the action pointer with
  // BlokItems. A new item therefore needs a field there, a state in ZetMenuItems and a branch in
  // BlokMenuKlik.
  auto item = [this](QMenu* menu, const char* tekst, bool aanvinkbaar = false) {
    QAction* a = menu->addAction(platform::NaarQString(tekst));
    a->setCheckable(aanvinkbaar);
    connect(a, &QAction::triggered, this, [this, a] { BlokMenuKlik(a); });
    return a;
  };
  QMenu* m = pop_blokken;
  TBlokMenuItems& i = BlokItems;
  i.InfoBlok = item(m, "Info blok");
  i.InfoBezetmeldpunten = item(m, "Info bezetmeldpunten");
  m->addSeparator();
  i.Handmatig = item(m, "Handmatig geblokkeerd", true);
  i.AlleBlokkades = item(m, "Alle blokkade(s)", true);
  i.Blokcontrole = item(m, "Blokcontrole tijdelijk uitschakelen", true);
  m->addSeparator();
  i.ToonLok = item(m, "Toon locomotief");
  i.ToonLokNieuw = item(m, "Toon locomotief (nieuw rijwindow)");
  i.ToonDraaischijf = item(m, "Toon draaischijf");
  i.StopOpheffen = item(m, "Stop opheffen (ook handmatige)");
  QMenu* start = m->addMenu(platform::NaarQString("Start handelingen"));
  // The submenu's own action is kept so that the whole submenu can be disabled when none of its
  // three items applies.
  i.StartHandelingen = start->menuAction();
  i.Automatisch = item(start, "Automatisch rijden");
  i.LichtAan = item(start, "Licht aan");
  i.KeerLok = item(start, "Keer locomotief");
  m->addSeparator();
  i.OpheffenFout = item(m, "Opheffen foutstatus");
  i.OpheffenClaims = item(m, "Opheffen claim(s)");
  i.OpheffenNetwerk = item(m, "Opheffen netwerk fout");
  m->addSeparator();
  i.Aanvulling = item(m, "Aanvulling blokgegevens");
  i.AanvullingDoor = item(m, "Aanvulling blokgegevens (doorrijden)");
  i.Bloktype = item(m, "Bloktype");
  i.Blokgroep = item(m, "Blokgroep");
  i.SpoorStation = item(m, "Spoor station");
  i.TreintypeBloktype = item(m, "Gegevens treintype / bloktype");
  m->addSeparator();
  i.Remgegevens = item(m, "Verwijder remgegevens");
  i.RemgegevensLok = item(m, "Verwijder remgegevens (locomotief/blok)");
}

// The menu remembers an id, not a pointer. The result is null after a refused popup and when the
// block has disappeared in the meantime, so callers must test it.
u_varrdn::TBlok* Tf_baov::MenuBlok() const {
  return (model_ && MenuBlokId != 0) ? model_->ZoekBlok(MenuBlokId) : nullptr;
}

void Tf_baov::ToonBlokMenu(u_varrdn::TBlok* Blok, QPoint Waar) {
  if (!pop_blokkenPopup(Blok)) return;
  pop_blokken->popup(Waar);
}

// Decides whether the menu may open for this block and prepares it. True means that MenuBlokId and
// the item states are set; after false the menu must not be shown.
bool Tf_baov::pop_blokkenPopup(u_varrdn::TBlok* Blok) {
  MaakBlokMenu();
  // Cleared before any check, so a refused popup cannot leave the previous block behind as the
  // target of a click.
  MenuBlokId = 0;
  if (!Blok || !model_) return false;
  // A locomotive in a block that expects none must own it: the block is one
  // of its own blocks or linked to its current block. A run record that is
  // no longer among the active locomotives owns nothing (and is not read).
  if (Blok->Lok && !Blok->HeeftVerwachteLok()) {
    u_lok::TLokRij* lok = Blok->Lok;
    bool eigen = false;
    if (IsInLijst(model_->LokRijen, lok)) {
      eigen = u_lok::IsBlokVanLok(lok, Blok, true);
      // The coupling is tried in both directions, from the current block to this one and back,
      // since either of the two may be the one that records it.
      if (!eigen)
        if (u_varrdn::TBlok* huidig = u_lok::GeefHuidigBlok(lok))
          eigen = huidig->IsGekoppeld(u_varrdn::TGekoppeldItem(Blok), true) ||
                  Blok->IsGekoppeld(u_varrdn::TGekoppeldItem(huidig), true);
    }
    // A wrongly held block is released and cleaned before the operator is told, and the menu stays
    // closed because its states would describe a reservation that has just been removed.
    if (!eigen) {
      Blok->VrijOphef(-1, nullptr, 0, false);
      Blok->MaakSchoon();
      model_->ToonMelding("Dit blok was ten onrechte gereserveerd. Het blok is nu vrijgegeven!");
      return false;
    }
  }
  MenuBlokId = Blok->Id;
  ZetMenuItems(Blok);
  return true;
}

// Needs the menu to exist and model_ to be set; pop_blokkenPopup sees to both. The states further
// down are derived from items set earlier, so the order of the parts matters.
void Tf_baov::ZetMenuItems(u_varrdn::TBlok* Blok) {
  TBlokMenuItems& i = BlokItems;
  // A locomotive that is no longer active counts as absent, which turns off the items that would
  // act on it.
  u_lok::TLokRij* lok = IsInLijst(model_->LokRijen, Blok->Lok) ? Blok->Lok : nullptr;
  const bool huidig = lok && u_lok::GeefHuidigBlok(lok) == Blok;
  auto zet = [](QAction* a, bool aan) { a->setEnabled(aan); };
  // The actions live on between popups, so a tick or a hidden item from the previous block has to
  // be reset first.
  for (QAction* a : {i.Handmatig, i.AlleBlokkades, i.Blokcontrole, i.OpheffenNetwerk}) {
    a->setVisible(true);
    a->setChecked(false);
  }
  i.Blokcontrole->setVisible(true);
  // On a network block manual blocking stays available, and clearing the network error as well
  // when the locomotive has this as its current block. The driving, control and brake items are
  // turned off, which also disables the start submenu further on.
  if (Blok->Netwerk) {
    for (QAction* a : {i.Automatisch, i.Blokcontrole, i.ToonLok, i.ToonLokNieuw, i.ToonDraaischijf, i.StopOpheffen,
                       i.LichtAan, i.KeerLok, i.AlleBlokkades, i.Remgegevens, i.RemgegevensLok})
      zet(a, false);
    zet(i.Handmatig, true);
    i.Handmatig->setChecked(Blok->HandBlok);
    zet(i.OpheffenNetwerk, huidig);
    i.OpheffenNetwerk->setVisible(huidig);
  } else {
    zet(i.Automatisch, lok && u_lok::KanAutomatischStarten(lok));
    zet(i.Handmatig, true);
    i.Handmatig->setChecked(Blok->HandBlok);
    i.Blokcontrole->setVisible(u_varia::Uitgebreid);
    const bool controleUit = IsBlokcontroleUit(Blok);
    // With the control already switched off the item stays enabled even at a counter of 0;
    // otherwise the operator could not switch it on again.
    zet(i.Blokcontrole, Blok->Controle && (Blok->Controle->teller > 0 || controleUit));
    i.Blokcontrole->setChecked(i.Blokcontrole->isEnabled() && controleUit);
    zet(i.AlleBlokkades, true);
    // The tick shows that something holds the block: occupation, a running stop time or an
    // expected locomotive. It is an indication, as the click opens a window instead of changing
    // this state.
    i.AlleBlokkades->setChecked(Blok->IsBezet() || IsStoptijdActief(Blok) || Blok->HeeftVerwachteLok());
    zet(i.ToonDraaischijf, Blok->Draaischijf != nullptr);
    i.OpheffenNetwerk->setVisible(false);
    // Brake data can be removed in a block that learns braking and, in network mode, while
    // IsNetwerkLokOk agrees. The variant for one locomotive also needs a locomotive in the block.
    const bool rem = Blok->LeerRemmen && (!u_varia::NetwerkModus || IsNetwerkLokOk());
    zet(i.Remgegevens, rem);
    if (lok) {
      zet(i.ToonLok, true);
      zet(i.ToonLokNieuw, true);
      zet(i.StopOpheffen, u_lok::HeeftBlokkade(lok) || lok->HandmatigeStop);
      // Offered when the light is off, the locomotive does not drive automatically and it has
      // light control or a light function.
      zet(i.LichtAan, !lok->LichtStand && !lok->Automatisch && (lok->LichtAansturen || lok->LichtFunctie));
      zet(i.KeerLok, !lok->Automatisch);
      zet(i.RemgegevensLok, rem);
    } else {
      for (QAction* a : {i.ToonLok, i.ToonLokNieuw, i.StopOpheffen, i.LichtAan, i.KeerLok, i.RemgegevensLok})
        zet(a, false);
    }
  }
  // Read from the three items of the submenu, so this must follow both branches above.
  zet(i.StartHandelingen, i.Automatisch->isEnabled() || i.LichtAan->isEnabled() || i.KeerLok->isEnabled());
  zet(i.OpheffenFout, Blok->Knipperen);
  zet(i.OpheffenClaims, Blok->IsGeclaimdDoorAnder(nullptr));
  auto* mdi = u_f_mdi::VensterVanModel(model_);
  const bool onderhoud = mdi && mdi->IsBaanonderhoudOpen(false);
  const bool baanOk = IsNetwerkBaanOk();
  // The two editors exclude each other: the additions are closed while a block type is being
  // edited, and the block type item below is closed while an addition is being edited.
  zet(i.Aanvulling, !onderhoud && !IsVensterInBewerking('T'));
  // Takes over the conditions of the ordinary additions item and adds the track connection, so it
  // must be set after that item.
  zet(i.AanvullingDoor, i.Aanvulling->isEnabled() && baanOk);
  zet(i.Bloktype, !onderhoud && baanOk && !IsVensterInBewerking('A'));
  zet(i.Blokgroep, !onderhoud && baanOk && Blok->OpstelSpoor != nullptr);
  zet(i.SpoorStation, !onderhoud && baanOk && Blok->StationSpoor != nullptr);
  zet(i.TreintypeBloktype, huidig && (!u_varia::NetwerkModus || IsNetwerkLokOk()));
}

void Tf_baov::BlokMenuKlik(QAction* Item) {
  // The block may have gone while the menu was open.
  u_varrdn::TBlok* blok = MenuBlok();
  if (!blok || !Item) return;
  const TBlokMenuItems& i = BlokItems;
  // Checked anew, since the locomotive may have left the active list while the menu was open. The
  // branches below then skip their action or report that the locomotive is gone.
  u_lok::TLokRij* lok = IsInLijst(model_->LokRijen, blok->Lok) ? blok->Lok : nullptr;
  if (Item == i.InfoBlok) {
    platform::Bericht(GeefBlokInfo(blok), platform::BerichtSoort::Informatie, platform::mbOK);
  } else if (Item == i.InfoBezetmeldpunten) {
    platform::Bericht(model_->GeefInfoBezetmeldpunten(blok, 0), platform::BerichtSoort::Informatie, platform::mbOK,
                      96190);
  } else if (Item == i.Handmatig) {
    // Qt has already flipped the tick when triggered arrives, so isChecked() is the state the
    // operator asks for.
    blok->ZetHandBlok(Item->isChecked());
  } else if (Item == i.AlleBlokkades) {
    // The tick that Qt flipped on this item is not used; the next popup sets it again from the
    // block.
    ToonBlokkadeVenster(blok);
  } else if (Item == i.Blokcontrole) {
    // Flips the stored flag rather than copying the tick, so the outcome follows the state at the
    // moment of the click.
    ZetBlokcontroleUit(blok, !IsBlokcontroleUit(blok));
  } else if (Item == i.ToonLok || Item == i.ToonLokNieuw) {
    if (lok) ToonRijwindow(lok, Item == i.ToonLokNieuw);
  } else if (Item == i.ToonDraaischijf) {
    if (blok->Draaischijf) ToonVenster('D', blok->Draaischijf->Id, 0);
  } else if (Item == i.StopOpheffen) {
    if (lok) {
      // The manual stop is a separate flag of the run record; it is dropped here before
      // OpheffenStop handles the stop itself.
      lok->HandmatigeStop = false;
      u_lok::OpheffenStop(lok);
    }
  } else if (Item == i.Automatisch) {
    if (lok) u_lok::StartAutomatischRijden(lok, 0, 0, "");
  } else if (Item == i.LichtAan) {
    // Tested again because the light may have been switched on while the menu was open.
    if (lok && !lok->LichtStand) u_lok::ZetLicht(*lok, true);
  } else if (Item == i.KeerLok) {
    if (lok) u_lok::KeerRichting(*lok);
  } else if (Item == i.OpheffenFout) {
    model_->BlokStopKnipperen(blok);
  } else if (Item == i.OpheffenClaims) {
    blok->WisClaims();
  } else if (Item == i.OpheffenNetwerk) {
    if (lok) OpheffenNetwerkFout(lok);
  } else if (Item == i.Aanvulling || Item == i.AanvullingDoor) {
    ToonVenster('A', blok->Id, Item == i.AanvullingDoor ? 1 : 0);
  } else if (Item == i.Bloktype) {
    // A block without a type passes id 0.
    ToonVenster('T', blok->BlokType ? blok->BlokType->id : 0, 0);
  } else if (Item == i.Blokgroep) {
    if (blok->OpstelSpoor) ToonVenster('G', blok->OpstelSpoor->Id, 0);
  } else if (Item == i.SpoorStation) {
    if (blok->StationSpoor) ToonVenster('S', blok->StationSpoor->id, 0);
  } else if (Item == i.TreintypeBloktype) {
    if (!lok)
      model_->ToonMelding("Er staat geen locomotief meer in dit blok!");
    else
      ToonVenster('B', blok->BlokType ? blok->BlokType->id : 0, lok->Treintype ? lok->Treintype->id : 0);
  } else if (Item == i.Remgegevens) {
    VerwijderRemgegevens('B');
  } else if (Item == i.RemgegevensLok) {
    VerwijderRemgegevens('L');
  }
  // Dialogs and questions above are modal: the block is found again.
  Herteken(MenuBlok());
}

// A null block is allowed: the diagram as a whole is still marked and repainted, which is what
// happens when the block vanished during a dialog.
void Tf_baov::Herteken(u_varrdn::TBlok* Blok) {
  if (Blok) Blok->Herteken();
  TeTekenen = true;
  update();
}

// Builds the text line by line, leaving out properties that do not apply. A network block ends
// early with its short list.
std::string Tf_baov::GeefBlokInfo(u_varrdn::TBlok* Blok) const {
  if (!Blok) return {};
  std::string s = "Dit blok heeft de volgende eigenschappen:\n";
  // Each line brings its own line break in front. With the break that ends the heading this leaves
  // one empty line before the first property.
  auto regel = [&s](const std::string& r) { s += "\n" + r; };
  regel("- indicatie: " + KleineLetters(Blok->GeefNaam()));
  if (u_varia::TestModus) {
    regel("- blokid: " + std::to_string(Blok->Id));
    if (!Blok->Netwerk)
      regel(Blok->SpookStatus == 1 ? "- spookmelding wel melden" : "- spookmelding NIET melden");
  }
  if (Blok->Netwerk) {
    if (Blok->GroepNummer != 0) regel("- is onderdeel tweerichtingsgroep (" + std::to_string(Blok->GroepNummer) + ")");
    regel("- overgangsblok ivm. netwerk");
    return s;
  }
  regel("- bloktype: " + (Blok->BlokType ? Blok->BlokType->omschrijving : std::string("onbekend!")));
  if (Blok->Controle) regel("- controleblok: " + Blok->Controle->omschrijving);
  std::string snelheid;
  Blok->GeefMaxSnelheidTekst(snelheid);
  regel("- maximum snelheid: " + snelheid);
  // The model's calculation is preferred; the block's own serves when there is no model.
  const int vrij = model_ ? model_->GeefVrijeLengteZonderLok(Blok) : Blok->GeefVrijeLengteZonderLok();
  regel("- maximum treinlengte: " + std::to_string(vrij) + " cm");
  if (Blok->PartnerBlok && Blok->HeeftPartnerBlok()) {
    const int dyn = Blok->GeefTotaleLengte();
    // The dynamic length is mentioned only where it differs from the maximum train length above,
    // so the same number does not appear twice.
    if (dyn != vrij) regel("- dynamische treinlengte: " + std::to_string(dyn) + " cm");
  }
  if (Blok->KortLangLengte > 0) regel("- kort/lang indicatie: " + std::to_string(Blok->KortLangLengte) + " cm");
  if (Blok->GeefLengteVrijstelling() != 0) regel("- stopverbod als trein te lang is");
  if (Blok->IsZonderLengteToelating())
    regel(std::string("- wisselstraat ") + (Blok->LangerBezetVorigBlok ? "en vorig blok " : "") +
          "bezet houden als trein te lang is");
  regel(Blok->Bovenleiding ? "- alle type locomotieven toegestaan" : "- elektrische locomotieven niet toegestaan");
  const int32_t wacht = Blok->GeefVoorrangNa();
  if (wacht > 0) {
    // The wait is in milliseconds and is rounded to the nearest second: 1499 gives 1 and 1500
    // gives 2. From 1 to 999 the text says that priority rises at once, and at 0 or below there is
    // no line.
    if (wacht >= 1000)
      regel("- na " + std::to_string((wacht + 500) / 1000) + " seconde wordt de voorrang verhoogd");
    else
      regel("- FIFO: voorrang wordt meteen verhoogd");
  }
  if (Blok->GroepNummer != 0) regel("- is onderdeel tweerichtingsgroep (" + std::to_string(Blok->GroepNummer) + ")");
  if (Blok->HandWisselstraat) regel("- blok is bezet in een handmatige wisselstraat");
  const int bewaard = Blok->GeefBewaardeLengte();
  if (bewaard != 0) {
    regel("- in blok staat trein met lengte: " + std::to_string(bewaard) + " cm");
    const int32_t type = Blok->GeefBewaardTreintype();
    // Train type 0 is looked up like any other; a negative value means that none was stored. A
    // type that is no longer in the list gives no line.
    if (type >= 0)
      if (const u_varfil::TFileType* t = u_varfil::ZoekRecord(type, u_varfil::LijstType))
        regel("- in blok is treintype opgslagen: " + t->omschrijving);
  }
  const std::string claims = Blok->GeefClaimTekst();
  if (!claims.empty()) regel(claims);
  if (u_varia::BlokSysteem) {
    s += "\n\nBlokgestuurd:";
    // The pulling locomotive is checked against the active list before its name is read, as the
    // pointer may outlive the run record.
    if (IsInLijst(model_->LokRijen, Blok->Tractie)) regel("- blokaansturing: neemt snelheid van locomotief: " + Blok->Tractie->Naam);
    regel(Blok->BlokkaartNummer == -1 ? std::string("- aansturing blokkaart: geen aansturing")
                                      : "- aansturing blokkaart: " + std::to_string(Blok->BlokkaartNummer));
  }
  return s;
}

// Modus 'B' concerns every locomotive in the menu's block, 'L' just the one standing in it. "Ja"
// resets the learned additions, "Alles" removes the records, and any other answer leaves
// everything as it is.
void Tf_baov::VerwijderRemgegevens(char Modus) {
  u_varrdn::TBlok* blok = MenuBlok();
  if (!blok) return;
  // The ids are taken before the question because the pointers may be stale when it returns.
  const int32_t blokId = blok->Id;
  u_lok::TLokRij* lok = IsInLijst(model_->LokRijen, blok->Lok) ? blok->Lok : nullptr;
  const int32_t lokId = lok ? lok->LokId : 0;
  // \xE9 is the single-byte code of an accented e in Latin-1. The second escape ends at the n,
  // which is no hexadecimal digit; a letter from a to f in that place would be read as part of the
  // number.
  const std::string tekst =
      "Het is hier mogelijk om speciaal voor dit blok geleerde remrecords " +
      std::string(Modus == 'L' ? "van \xE9\xE9n locomotief " : "") + "te verwijderen of te resetten. " +
      "Er kan worden gekozen uit de volgende mogelijkheden:\n" +
      "\"Ja\": de aanvullende gegevens (goed geleerd / sneller afremmen) worden gereset. Het aanpassen van " +
      "de bestaande records zal weer meteen gaan plaatsvinden.\n" + "\"Nee\": er wordt helemaal niets aangepast \n" +
      "\"Alles\": alle remgegevens worden verwijderd en in dit blok moet iedere locomotief weer geheel opnieuw " +
      "leren remmen." + "\n\n" +
      "Bij de keuze \"ja\" of \"alles\" kan het wel even duren voordat iedere locomotief weer netjes rijdt in dit blok." +
      "\n\n" + "Wil je toch doorgaan en de gegevens verwijderen?";
  const int antwoord = Vraag(tekst, platform::mbYes | platform::mbNo | platform::mbAll, 0);
  if (antwoord != platform::mrYes && antwoord != platform::mrAll) return;
  // The question was modal: the block and its locomotive are found again.
  blok = model_->ZoekBlok(blokId);
  if (!blok) return;
  lok = IsInLijst(model_->LokRijen, blok->Lok) ? blok->Lok : nullptr;
  // If another locomotive took the place during the question, it must not lose its data to an
  // answer about the first one. 'L' then does nothing, while 'B' still goes on because it concerns
  // the block.
  if (lok && lok->LokId != lokId) lok = nullptr;
  if (lok) lok->RemTeller = 0;
  const bool alles = antwoord == platform::mrAll;
  // The answer picks the letter for WisRemgegevens: for the block 'B' removes and 'A' resets, for
  // one locomotive 'V' removes and 'Z' resets.
  if (Modus == 'B')
    WisRemgegevens(alles ? 'B' : 'A', 0, blokId);
  else if (Modus == 'L' && lok)
    WisRemgegevens(alles ? 'V' : 'Z', lokId, blokId);
}


// ---------------------------------------------------------------------------
// The keyboard

uint16_t Tf_baov::VirtueleToets(int QtKey, Qt::KeyboardModifiers Modifiers) {
  // The numeric pad comes first because Qt reports the same key for both places and tells them
  // apart by the modifier. Key_7 gives 103 here and '7' below; Key_Asterisk gives VK_MULTIPLY here
  // and '8' below.
  if (Modifiers & Qt::KeypadModifier) {
    if (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9) return static_cast<uint16_t>(VK_NUMPAD0 + (QtKey - Qt::Key_0));
    switch (QtKey) {
      case Qt::Key_Plus: return VK_ADD;
      case Qt::Key_Asterisk: return VK_MULTIPLY;
      case Qt::Key_Minus: return VK_SUBTRACT;
      case Qt::Key_Enter: case Qt::Key_Return: return VK_RETURN;
      default: break;
    }
  }
  if (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9) return static_cast<uint16_t>('0' + (QtKey - Qt::Key_0));
  // With Shift the key event names the shifted character; the physical key
  // is the digit or minus key under it (US layout).
  switch (QtKey) {
    // Shift+8 arrives as an asterisk and becomes '8' again, which FormKeyDown together with the
    // Shift state takes as the start of a locomotive entry.
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    // Both characters of this key give the same code; FormKeyDown looks at Shift to see whether an
    // entry starts.
    case Qt::Key_Minus: case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Shift: return VK_SHIFT;
    default: break;
  }
  // Letters have no function of their own in FormKeyDown, but with a code they reach its last
  // step. Keys that end in 0 skip FormKeyDown altogether.
  if (QtKey >= Qt::Key_A && QtKey <= Qt::Key_Z) return static_cast<uint16_t>('A' + (QtKey - Qt::Key_A));
  return 0;
}

// Accepts digits only, leading zeros included: "007" gives 7, "65535" is the highest and "65536"
// fails. Adres is 0 after a failure, but "0" itself succeeds, so the return value has to be
// tested.
bool Tf_baov::LeesInvoerAdres(const std::string& Tekst, uint16_t& Adres) {
  Adres = 0;
  if (Tekst.empty()) return false;
  uint32_t waarde = 0;
  for (char c : Tekst) {
    if (c < '0' || c > '9') return false;
    waarde = waarde * 10 + static_cast<uint32_t>(c - '0');
    // Tested after each digit, so the value is at most 65535 before the next step and 655359 after
    // it. The 32-bit sum cannot overflow however long the text is.
    if (waarde > 65535) return false;
  }
  Adres = static_cast<uint16_t>(waarde);
  return true;
}

void Tf_baov::keyPressEvent(QKeyEvent* e) {
  platform::TShiftState shift = 0;
  if (e->modifiers() & Qt::ShiftModifier) shift |= platform::ssShift;
  if (e->modifiers() & Qt::ControlModifier) shift |= platform::ssCtrl;
  if (e->modifiers() & Qt::AltModifier) shift |= platform::ssAlt;
  uint16_t key = VirtueleToets(e->key(), e->modifiers());
  // A key without a code goes straight to the base class, because 0 would mean "handled" after
  // FormKeyDown.
  if (key == 0) {
    QWidget::keyPressEvent(e);
    return;
  }
  // The key is passed by reference, and FormKeyDown sets it to 0 when it has used it. What is left
  // over goes to the base class.
  FormKeyDown(key, shift);
  if (key == 0)
    e->accept();
  else
    QWidget::keyPressEvent(e);
}

// The steps run from specific to general and the order decides who gets a key. Each step that uses
// a key sets it to 0 and returns.
void Tf_baov::FormKeyDown(uint16_t& Key, platform::TShiftState Shift) {
  const bool metShift = Shift & platform::ssShift;
  const bool metCtrl = Shift & platform::ssCtrl;
  const bool zonder = (Shift & (platform::ssShift | platform::ssCtrl | platform::ssAlt)) == 0;
  const int64_t nu = Nu();
  // 1. The chosen uncoupler.
  if (GekozenOntkoppelrail && (Key == VK_RETURN || Key == VK_SPACE)) {
    // This stands before the entries, so with an uncoupler chosen Return and Space work the
    // uncoupler, and a running entry keeps its digits and its deadline.
    StuurGekozenOntkoppelrail();
    Key = 0;
    return;
  }
  // 2. Starting an entry.
  if ((metShift && Key == VK_OEM_MINUS) || (zonder && Key == VK_ADD)) {
    // Starting again during an entry throws away the digits typed so far and gives a full new
    // period.
    WisselInvoer.clear();
    WisselInvoerTot = nu + kInvoerDuur;
    Key = 0;
    return;
  }
  // Tested before the digits are read; a Shift+8 during an entry therefore starts a locomotive
  // entry and is not added as an 8.
  if ((metShift && Key == '8') || (zonder && Key == VK_MULTIPLY)) {
    LokInvoer.clear();
    LokInvoerTot = nu + kInvoerDuur;
    Key = 0;
    return;
  }
  // 3. Ctrl with a digit chooses a page.
  if (metCtrl && Key >= '1' && Key <= '9') {
    // Ctrl+1 is page index 0. The key is used up even when that page does not exist, so it does
    // not end up as a digit in a running entry.
    const int pagina = Key - '1';
    if (tab_pagina && pagina < tab_pagina->count()) tab_pagina->setCurrentIndex(pagina);
    Key = 0;
    return;
  }
  // A deadline of 0 means that no entry runs. An expired entry keeps its text, but that no longer
  // counts and the next start clears it.
  const bool wisselLoopt = WisselInvoerTot != 0 && nu <= WisselInvoerTot;
  // Both deadlines can run at once, as starting one entry does not stop the other. The turnout
  // entry then gets the keys until it is finished or expires.
  const bool lokLoopt = !wisselLoopt && LokInvoerTot != 0 && nu <= LokInvoerTot;
  // 4. and 5. The entries.
  if (wisselLoopt || lokLoopt) {
    // References let one piece of code serve both entries, including the write to the right
    // deadline.
    std::string& invoer = wisselLoopt ? WisselInvoer : LokInvoer;
    int64_t& tot = wisselLoopt ? WisselInvoerTot : LokInvoerTot;
    if (const char c = CijferVan(Key)) {
      VoegCijferToe(invoer, c);
      // Each digit renews the full period: one typed 10 seconds after the start keeps the entry
      // open until 25 seconds after it.
      tot = nu + kInvoerDuur;
      Key = 0;
      return;
    }
    if (Key == VK_RETURN) {
      // The entry is closed before its action runs, while its text is cleared after it, because
      // WisselInvoerKlaar and LokInvoerKlaar read the member themselves.
      tot = 0;
      if (wisselLoopt)
        WisselInvoerKlaar();
      else
        LokInvoerKlaar();
      invoer.clear();
      Key = 0;
      return;
    }
  }
  // 6. Any other key brings the active driving window forward.
  if (Key != VK_SHIFT && !wisselLoopt && !lokLoopt)
    if (auto* mdi = u_f_mdi::VensterVanModel(model_))
      if (u_f_mdi::TRijwindow* w = mdi->ActiefRijwindow;
          w && std::find(mdi->Rijwindows.begin(), mdi->Rijwindows.end(), w) != mdi->Rijwindows.end())
        if (IsInLijst(model_->LokRijen, w->Lok) && !w->Lok->Automatisch) {
          // Reached when no entry runs and the driving window still exists with an active
          // locomotive that is not driving automatically. Key keeps its value, so the key press
          // also goes on to the base class.
          w->raise();
          w->activateWindow();
        }
}

void Tf_baov::WisselInvoerKlaar() {
  uint16_t adres = 0;
  // A number that does not convert or lies above 65535 is no address.
  if (!LeesInvoerAdres(WisselInvoer, adres) || adres < 1 || !model_) {
    Piep();
    return;
  }
  // Both address searches use the default type first. Just when neither finds a turnout are they
  // repeated with 255 in its place.
  const int soort = u_varia::DefFuncType;
  Wissels::TWissel* eerste = model_->ZoekWisselOpAdres(adres, nullptr, soort);
  Wissels::TWissel* tweede = model_->ZoekWisselOpAdres2(adres, nullptr, soort);
  if (!eerste && !tweede) {
    eerste = model_->ZoekWisselOpAdres(adres, nullptr, 255);
    tweede = model_->ZoekWisselOpAdres2(adres, nullptr, 255);
  }
  // The turnout found by its first address has precedence. If it is missing, occupied or
  // defective, the one found by its second address gets its chance, and the beep follows when that
  // fails as well.
  if (StuurGetypteWissel(eerste, false)) return;
  if (StuurGetypteWissel(tweede, true)) return;
  Piep();
}

// Returns false without sending anything when there is no turnout, or when it is occupied or
// defective. Tweede tells that the typed number was its second address, which changes the position
// it steps to.
bool Tf_baov::StuurGetypteWissel(Wissels::TWissel* Wissel, bool Tweede) {
  using namespace Wissels;
  if (!Wissel || Wissel->Getbezet() || Wissel->Defect) return false;
  const uint8_t stand = Wissel->GeefStand();
  const char letter = Wissel->Letter();
  uint8_t nieuw = wsRechtdoor;
  if (letter >= 'W' && letter <= 'Z') {
    const bool w = letter == 'W';
    // Pairs of positions a crossing steps between; from any other position
    // it goes to the pair's fallback.
    uint8_t a1, b1, a2, b2, anders;
    // The two addresses flip different pairs, so together they reach all four positions. For a 'W'
    // at wsKrRecht1 the first address gives wsKrAfb1, the second then wsKrRecht2, the first
    // wsKrAfb2 and the second wsKrRecht1 again.
    if (!Tweede) {
      a1 = wsKrRecht1; b1 = w ? wsKrAfb1 : wsKrAfb2;
      a2 = wsKrRecht2; b2 = w ? wsKrAfb2 : wsKrAfb1;
      anders = wsKrRecht2;
    } else {
      a1 = wsKrRecht2; b1 = w ? wsKrAfb1 : wsKrAfb2;
      a2 = wsKrRecht1; b2 = w ? wsKrAfb2 : wsKrAfb1;
      anders = w ? wsKrRecht1 : wsKrRecht2;
      // For 'X' to 'Z' the pairs assigned just above are replaced, so their second address flips
      // the pairs that the first address flips on a 'W'. The fallback stays wsKrRecht2.
      if (!w) {
        a1 = wsKrRecht1; b1 = wsKrAfb1;
        a2 = wsKrRecht2; b2 = wsKrAfb2;
      }
    }
    if (stand == a1)
      nieuw = b1;
    else if (stand == b1)
      nieuw = a1;
    else if (stand == a2)
      nieuw = b2;
    else if (stand == b2)
      nieuw = a2;
    else
      nieuw = anders;
  } else {
    // Any position other than straight goes back to straight first. A three-way turnout standing
    // at wsAfbuigend thus needs its second address twice: once to wsRechtdoor and once more to
    // wsDrieweg.
    nieuw = stand == wsRechtdoor ? (Tweede ? wsDrieweg : wsAfbuigend) : wsRechtdoor;
  }
  Wissel->StuurStand(nieuw);
  return true;
}

void Tf_baov::LokInvoerKlaar() {
  uint16_t adres = 0;
  if (!LeesInvoerAdres(LokInvoer, adres) || !model_) {
    Piep();
    return;
  }
  // The first active locomotive with this address is taken and opens in a new driving window; an
  // address that none of them has gives a beep.
  u_lok::TLokRij* lok = nullptr;
  for (u_lok::TLokRij* r : model_->LokRijen)
    if (r && r->DecoderAdres == adres) {
      lok = r;
      break;
    }
  if (lok)
    ToonRijwindow(lok, true);
  else
    Piep();
}


// ---------------------------------------------------------------------------
// Mouse actions on the controls of the window

void Tf_baov::childEvent(QChildEvent* e) {
  QWidget::childEvent(e);
  // ChildAdded can arrive while the child is still being constructed, so its type is not examined
  // here. eventFilter does that with dynamic_cast when an event comes in.
  if (e->type() != QEvent::ChildAdded || !e->child()) return;
  // Every control of the window: its mouse presses pass the window first.
  e->child()->installEventFilter(this);
  // A drag from a driving window or the overview brings the window forward.
  if (!acceptDrops()) setAcceptDrops(true);
}

// Sorts the events of all child controls by the control's type. True consumes the event, false
// lets the control handle it too, and what no branch claims goes to the base class.
bool Tf_baov::eventFilter(QObject* Object, QEvent* e) {
  const QEvent::Type soort = e->type();
  // A block repainted: a text that follows it takes its state.
  if (static_cast<int>(soort) == u_varrdn::WM_BlokTekst)
    if (auto* t = dynamic_cast<TTekst*>(Object)) {
      BaovToonBlokTekst(t, static_cast<int>(static_cast<platform::TBericht*>(e)->WParam));
      return true;
    }
  // The right button on a block panel opens the block menu.
  if (soort == QEvent::MouseButtonPress)
    if (auto* p = dynamic_cast<u_varrdn::TBlokPaneel*>(Object))
      if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton && p->Blok) {
        ToonBlokMenu(p->Blok, static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
        return true;
      }
  // Past this point the event is a mouse press, double click or move, which makes the cast to
  // QMouseEvent below valid.
  if (soort != QEvent::MouseButtonPress && soort != QEvent::MouseButtonDblClick && soort != QEvent::MouseMove)
    return QWidget::eventFilter(Object, e);
  auto* muis = static_cast<QMouseEvent*>(e);
  const platform::TShiftState shift = platform::ShiftVan(muis);
  if (auto* o = dynamic_cast<Wissels::TOntkoppel*>(Object)) {
    if (soort == QEvent::MouseMove) {
      // The drag starts when the press was on this same uncoupler, the left button is still down
      // and the pointer has moved far enough, counted as horizontal plus vertical distance. With a
      // limit of 10, a move of 6 and 4 pixels is enough.
      if (ontkoppelGedrukt_ == o->Id && (muis->buttons() & Qt::LeftButton) &&
          (muis->position().toPoint() - ontkoppelDrukPunt_).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before the drag, as that runs until the drop; a later move would otherwise start
        // a second drag from the same press.
        ontkoppelGedrukt_ = 0;
        StartSlepen(o, o->Id);
        return true;
      }
      return false;
    }
    // The right button opens the uncoupler's popup of hand controllers.
    if (soort == QEvent::MouseButtonPress && muis->button() == Qt::RightButton && !o->OntwerpModus) {
      BaovHandregMenu(*this, o)->popup(muis->globalPosition().toPoint());
      return true;
    }
    // The second press of a double click is a press as well.
    if (soort != QEvent::MouseMove && o->IsZichtbaar() && platform::KnopVan(muis) == platform::TMouseButton::mbLeft) {
      // The press point is needed by the move branch above to measure the distance. It is stored
      // before OntkoppelMuisNeer, which may already start a drag when Shift is held.
      ontkoppelDrukPunt_ = muis->position().toPoint();
      OntkoppelMuisNeer(o, platform::TMouseButton::mbLeft, shift);
      return true;
    }
    return false;
  }
  if (auto* m = dynamic_cast<TInBlok*>(Object)) {
    // A double click arrives as one press and one double click event, so it switches the detector
    // twice. The event is not consumed, and the marker still receives it.
    if (soort != QEvent::MouseMove) InBlokMuisNeer(m, shift);
    return false;
  }
  if (auto* t = dynamic_cast<TTekst*>(Object)) {
    // Single presses and moves on a text are left to the text itself.
    if (soort == QEvent::MouseButtonDblClick && platform::KnopVan(muis) == platform::TMouseButton::mbLeft) {
      TekstDubbelKlik(t, shift);
      return true;
    }
    return false;
  }
  return QWidget::eventFilter(Object, e);
}

void Tf_baov::StartSlepen(QWidget* Bron, int32_t Id) { StartSleep(Bron, {u_sleep::TSleepBron::Ontkoppelaar, Id}); }

void Tf_baov::StartSleep(QWidget* Bron, u_sleep::TSleep Sleep) {
  // Qt deletes the drag object itself once the drag is over, so there is no delete here.
  auto* sleep = new QDrag(Bron);
  // setMimeData takes ownership, hence the release() of the smart pointer.
  sleep->setMimeData(u_sleep::MaakMime(Sleep).release());
  sleep->exec(Qt::MoveAction | Qt::CopyAction);
}

void Tf_baov::ElementSlepen(Wissels::TWisselPre* Element) {
  const u_sleep::TSleepBron bron = u_sleep::BronVan(Element);
  // Elements without a drag source and elements in design mode cannot be dragged.
  if (bron == u_sleep::TSleepBron::Geen || Element->OntwerpModus) return;
  StartSleep(Element, {bron, Element->Id});
}

void Tf_baov::OntkoppelMuisNeer(Wissels::TOntkoppel* Ontkoppel, platform::TMouseButton Knop,
                                platform::TShiftState Shift) {
  if (!Ontkoppel) return;
  // Other buttons are left to the uncoupler's own handling, with 0, 0 as the position because none
  // is passed in here.
  if (Knop != platform::TMouseButton::mbLeft) {
    Ontkoppel->VerwerkMuisNeer(Knop, Shift, 0, 0);
    return;
  }
  if (Shift & platform::ssShift) {
    // Other windows accept the uncoupler to name it.
    StartSlepen(Ontkoppel, Ontkoppel->Id);
    return;
  }
  // Remembers the press so that a following mouse move can turn it into a drag. The Shift branch
  // above returns earlier, as its drag has already taken place.
  ontkoppelGedrukt_ = Ontkoppel->Id;
  // The first press chooses the uncoupler and the next one on the same uncoupler works it, so a
  // double click does both.
  if (Ontkoppel == GekozenOntkoppelrail)
    StuurGekozenOntkoppelrail();
  else
    KiesOntkoppelrail(Ontkoppel);
}

void Tf_baov::KiesOntkoppelrail(Wissels::TOntkoppel* Ontkoppel) {
  // One uncoupler at most is shown as chosen, so the previous one loses its mark first. Passing
  // null just ends the choice.
  if (GekozenOntkoppelrail && GekozenOntkoppelrail != Ontkoppel) GekozenOntkoppelrail->ZetToonBezet(false);
  GekozenOntkoppelrail = Ontkoppel;
  if (Ontkoppel) Ontkoppel->ZetToonBezet(true);
}

void Tf_baov::StuurGekozenOntkoppelrail() {
  Wissels::TOntkoppel* o = GekozenOntkoppelrail;
  if (!o) return;
  o->StuurOntkoppel(false);
  // With this setting off the choice ends after one operation. With it on the uncoupler stays
  // chosen, and Return, Space or another click works it again.
  if (!u_varia::Ontkoppel) {
    o->ZetToonBezet(false);
    GekozenOntkoppelrail = nullptr;
  }
}

void Tf_baov::InBlokMuisNeer(TInBlok* Marker, platform::TShiftState Shift) {
  // A marker without a detector has nothing to switch, and nothing is simulated while
  // communication is off.
  if (!Marker || !Marker->Punt || !model_ || !model_->IsCommunicatieAan()) return;
  const bool massoth = u_varia::DigitaalSysteem == kMassoth && (Shift & platform::ssCtrl) &&
                       (Shift & platform::ssAlt) && u_varia::MasSimBezet;
  // Simulating a detector is allowed without a connection to a command station (port 0 or
  // NoCommPrt), or on a Massoth with Ctrl and Alt held and its simulation setting on.
  if (!(u_varia::CommPort == 0 || u_varia::NoCommPrt || massoth)) return;
  // The detector's number as the operator knows it ("1.03", "H1.01").
  int nummer = 0;
  try {
    // The conversion throws on a number it cannot read; the click then does nothing, just as for a
    // result of 0.
    nummer = u_prcfil::BezetNaarNummer(Marker->Punt->GetUserNummer());
  } catch (const std::exception&) {
    return;
  }
  if (nummer == 0) return;
  // Each click reports the opposite of the present state, so the same marker switches the detector
  // on and off.
  model_->ZetBezetmeldpunt(nummer, !Marker->Punt->IsBezet());
}

void Tf_baov::TekstDubbelKlik(TTekst* Tekst, platform::TShiftState Shift) {
  if (!Tekst) return;
  // A jump to a page goes before everything else the text is linked to. A negative or too high
  // page number counts as no jump, and the links below are then tried.
  if (Tekst->TabNaar >= 0 && tab_pagina && Tekst->TabNaar < tab_pagina->count()) {
    tab_pagina->setCurrentIndex(Tekst->TabNaar);
    return;
  }
  // The linked block, when it is still the model's block of that id.
  u_varrdn::TBlok* blok =
      (Tekst->BlokID && model_ && model_->ZoekBlok(Tekst->BlokIDWaarde) == Tekst->BlokID) ? Tekst->BlokID : nullptr;
  if (blok) {
    u_lok::TLokRij* lok = IsInLijst(model_->LokRijen, blok->Lok) ? blok->Lok : nullptr;
    // A text that belongs to the locomotive's current block reacts only while this block is that
    // current block. The return below applies in either case, so the other links are not tried for
    // a text with a valid block.
    if (!Tekst->BlokHuidig || (lok && u_lok::GeefHuidigBlok(lok) == blok)) BlokMuisNeer(blok, Shift);
    return;
  }
  // Without a usable block the first link that is set decides: the counter, then the block group,
  // then the text kind that opens the follow window.
  if (Tekst->TelfID)
    ToonVenster('C', Tekst->TelfIDWaarde, 0);
  else if (Tekst->OpstID)
    ToonVenster('G', Tekst->OpstIDWaarde, 0);
  else if (Tekst->ToonTekstVan == 15)
    ToonVenster('V', 0, 0);
}

void Tf_baov::dragEnterEvent(QDragEnterEvent* e) {
  const u_sleep::TSleep s = u_sleep::LeesMime(e->mimeData());
  using B = u_sleep::TSleepBron;
  // Just the drag sources that come from a driving window or the overview bring the diagram
  // forward; dragging an uncoupler, for example, leaves the window order alone.
  if (s.Bron == B::InBlok || s.Bron == B::VolgendBlok || s.Bron == B::NaarBlok || s.Bron == B::OverzichtRij) {
    QWidget* kader = window();
    // raise() does not restore a minimised window, so that case needs showNormal().
    if (kader->windowState() & Qt::WindowMinimized)
      kader->showNormal();
    else
      kader->raise();
  }
  // The window itself takes no drop.
  e->ignore();
}

// ---------------------------------------------------------------------------
// Signals

void Tf_baov::ZetDec63Popups() {
  // One menu serves all signals and is made once, while the loop below runs on each call and so
  // also equips elements added since the last one.
  if (!pop_dec63) {
    pop_dec63 = new QMenu(this);
    pop_dec63->setObjectName("pop_dec63");
    for (int n = 1; n <= 12; ++n) {
      QAction* a = pop_dec63->addAction(QString::number(n));
      // The signal is looked up by id at the moment of choosing. If it has gone, OnPopDec63Click
      // receives null and does nothing.
      connect(a, &QAction::triggered, this, [this, n] { OnPopDec63Click(ZoekSeinOpId(menuSein_), n); });
    }
  }
  for (Wissels::TWisselPre* e : elementen_)
    if (auto* sein = dynamic_cast<Wissels::TSein*>(e)) {
      sein->ZetHandBesturing();
      // This handler stands between the mouse and the signal: the right button outside design mode
      // opens the menu, and all other presses are passed on unchanged to the signal's own
      // handling.
      sein->OnMouseDown = [this](Wissels::TWisselPre* el, platform::TMouseButton Knop, platform::TShiftState Shift,
                                 int X, int Y) {
        if (Knop == platform::TMouseButton::mbRight && !el->OntwerpModus) {
          // Must be set before the popup, as the shared menu has no other way to know which signal
          // was clicked.
          menuSein_ = el->Id;
          pop_dec63->popup(QCursor::pos());
        } else {
          el->VerwerkMuisNeer(Knop, Shift, X, Y);
        }
      };
    }
}

void Tf_baov::OnPopDec63Click(Wissels::TSein* Sein, int Item) {
  if (!Sein || Item < 1 || Item > 12) return;
  // The menu counts from 1 and the signal positions from 0: item 1 sets position 0 and item 12
  // position 11.
  Sein->KiesStandHandmatig(static_cast<uint8_t>(Item - 1));
}

void Tf_baov::pop_vrijsein_defClick(Wissels::TSein* Sein) {
  if (!Sein) return;
  // The signal is taken out of the detectors before it is released, so that they do not still
  // refer to it once it is free.
  if (model_) model_->VerwijderSeinUitDetectoren(Sein);
  Sein->GeefVrij();
}

// ---------------------------------------------------------------------------
// A released turnout or turntable that a reserved route still holds

void Tf_baov::VerwerkVrijgegevenElement(int ElementId) {
  // Looks for reserved routes that still contain the released element and asks whether to release
  // them whole. Without a model, or with element id 0, there is nothing to look up.
  if (!model_ || ElementId == 0) return;
  Wissels::TWisselBasis* element = nullptr;
  for (Wissels::TWisselPre* e : elementen_)
    if (e->Id == ElementId && (dynamic_cast<Wissels::TWissel*>(e) || dynamic_cast<Wissels::TDraaischijf*>(e))) {
      // The dynamic casts in the condition have established a turnout or turntable, so the
      // conversion to their common base fits.
      element = static_cast<Wissels::TWisselBasis*>(e);
      break;
    }
  if (!element) return;
  const u_varrdn::TGekoppeldItem item(element);
  std::vector<u_varrdn::TVrijgevenWisselstraat*> vrijgaven;
  for (u_varrdn::TVrijgevenWisselstraat* v : model_->VrijgaveWisselstraten)
    if (v && std::find(v->Items.begin(), v->Items.end(), item) != v->Items.end()) vrijgaven.push_back(v);
  // Blocks are remembered by id and looked up again afterwards; the pending releases above are
  // remembered by pointer, which is compared with the model's list before use.
  std::vector<int32_t> blokken;
  for (u_varrdn::TBlok* b : model_->Blokken)
    if (b && b->IsGekoppeld(item, false)) blokken.push_back(b->Id);
  // No route holds the element, so it stays released and no question is asked.
  if (vrijgaven.empty() && blokken.empty()) return;
  // Set back to occupied before the question, because the control cycle goes on meanwhile and
  // would otherwise see a free element in a reserved route. After "Nee" it stays occupied.
  element->Setbezet(true);
  if (Vraag("De wissel/draaischijf is onderdeel van een gereserveerde wisselstraat. Wil je de gehele "
            "wisselstraat vrijgeven?",
            platform::mbYesNo, 0) != platform::mrYes)
    return;
  // The question was modal: only releases and blocks that still exist.
  for (u_varrdn::TVrijgevenWisselstraat* v : vrijgaven) {
    // The list is searched again for every release, as removing one may change the list and the
    // question may have outlived others.
    auto& lijst = model_->VrijgaveWisselstraten;
    if (std::find(lijst.begin(), lijst.end(), v) != lijst.end()) model_->VerwijderVrijgaveWisselstraat(v, nullptr);
  }
  for (int32_t id : blokken)
    if (u_varrdn::TBlok* b = model_->ZoekBlok(id)) b->VrijOphef(-1, nullptr, 0, false);
}

}  // namespace u_f_baov

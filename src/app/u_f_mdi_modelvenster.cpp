// The main window's answers to what the model host asks of the program around
// it (TModelVenster): each from the state it needs, the diagram, the drive
// windows, the loco overview, the menus' switches, the clock window and the
// open table windows.
#include "u_f_mdi_modelvenster.h"
#include "u_f_mdi_onderdelen.h"

#include <QAction>
#include <QTabBar>
#include <QWidget>
#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "Sein.h"
#include "Wissels.h"
#include "u_baanoverzicht.h"
#include "u_centralestappen.h"
#include "u_cyclusstappen.h"
#include "u_f_child.h"
#include "u_f_info.h"
#include "u_f_klok.h"
#include "u_f_log.h"
#include "u_f_mdi_cyclusvenster.h"
#include "u_f_mdi_geluiden.h"
#include "u_f_mdi_runwerk.h"
#include "u_f_mdi_lokhaken.h"
#include "u_f_mdi_lokvensters.h"
#include "u_f_mdi_rijwindow.h"
#include "u_hoofdtimers.h"
#include "u_lok.h"
#include "u_lok_positie.h"
#include "u_lok_rij.h"
#include "u_lokrijen.h"
#include "u_simulatie.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "wm.h"

namespace u_f_mdi {

namespace {
// The decoder kind matches (255: any kind) and, when a decoder is given, the
// element's first (or second) decoder is that decoder.
bool PastDecoder(const ::Wissels::TWisselBasis& e, u_varrdn::TWisselDec* Decoder, int Soort, int Uitgang) {
  if (Soort != 255 && e.FunctieDecoderSoort != Soort) return false;
  // Without a decoder the address and kind alone decide, so of several elements sharing an address
  // the caller gets the first in list order.
  return Decoder == nullptr || e.GeefDecoder(Uitgang) == Decoder;
}
}  // namespace

// ---- The window owns it ----

void Tf_mdi::TOnderdelen::TModelVensterVrij::operator()(TModelVenster* Venster) const { delete Venster; }

// The new object is made the model's surroundings before its owner has stored it. The caller must
// keep the returned pointer: letting it go destroys the object, and its destructor then leaves the
// model without surroundings.
Tf_mdi::TOnderdelen::TModelVensterPtr Tf_mdi::TOnderdelen::MaakModelVenster(Tf_mdi& Mdi) {
  TOnderdelen::TModelVensterPtr venster(new TModelVenster(Mdi));
  Mdi.Model().ZetOmgeving(venster.get());
  return venster;
}

// Takes over Venster; a null pointer puts the program's own standard answers in its place. After
// the call the model asks the new object and the previous one has been destroyed.
void Tf_mdi::ZetModelVenster(std::unique_ptr<TModelVenster> Venster) {
  // The two pointer types have different deleters, so ownership passes by release() into a pointer
  // that deletes through TModelVensterVrij.
  TOnderdelen::TModelVensterPtr nieuw = Venster ? TOnderdelen::TModelVensterPtr(Venster.release()) : TOnderdelen::MaakModelVenster(*this);
  Model().ZetOmgeving(nieuw.get());
  // The old one goes once the host asks the new one.
  onderdelen_->modelVenster_ = std::move(nieuw);
}

Tf_mdi::TModelVenster::~TModelVenster() {
  // The test matters when one object replaces another: the host then already asks the successor,
  // and clearing it unconditionally would cut that one off.
  if (mdi_.Model().Omgeving() == this) mdi_.Model().ZetOmgeving(nullptr);
}

// ---- The braking records and the name lists changed ----

void Tf_mdi::TModelVenster::VernieuwInfo() {
  // The cast gives null both when no window is open and when the window is of another class, so
  // either case does nothing.
  if (auto* info = dynamic_cast<u_f_info::Tf_info*>(mdi_.InfoWindow.data())) info->Vernieuw();
}

void Tf_mdi::TModelVenster::TekenBaanoverzichtBij() {
  if (mdi_.Baanoverzicht) mdi_.Baanoverzicht->TekenGewijzigd();
}

void Tf_mdi::TModelVenster::MeldNamenLijstenBijgewerkt() {
  // The station tracks look their blocks up in the model just built.
  for (auto* kind : mdi_.findChildren<u_f_child::Tf_child*>()) {
    // The object name is the only thing that selects a window here. An editor that gets another
    // name, or a new one that offers these lists, must be matched in this test or it is not told.
    const QString naam = kind->objectName();
    if (naam == "f_drgl" || naam == "f_hand" || naam == "f_hatr" || naam == "f_spst")
      platform::PostMessage(kind, WM_NamenLijstenBijgewerkt);
  }
}

// ---- The window's own services ----

void Tf_mdi::TModelVenster::ZetStatusPaneel(int Paneel, const std::string& Tekst) {
  mdi_.ZetStatusPaneel(Paneel, Tekst);
}

void Tf_mdi::TModelVenster::SpeelGeluid(const std::string& Bestand, uint8_t Vlaggen, const std::string& Omschrijving) {
  mdi_.GeluidOmgeving().SpeelGeluid(Bestand, Vlaggen, Omschrijving);
}

void Tf_mdi::TModelVenster::SchrijfLog(uint32_t Categorie, const std::string& Tekst) {
  mdi_.SchrijfLog(Categorie, Tekst);
}

void Tf_mdi::TModelVenster::ToonMelding(const std::string& Tekst) { mdi_.ToonMelding(Tekst); }
void Tf_mdi::TModelVenster::SchrijfTestLog(const std::string& Tekst) { mdi_.SchrijfTestLog(Tekst); }
bool Tf_mdi::TModelVenster::IsVerbonden() { return mdi_.IsVerbonden(); }
bool Tf_mdi::TModelVenster::IsNoodstop() { return mdi_.IsNoodstop(); }
void Tf_mdi::TModelVenster::BlokStopKnipperen(u_varrdn::TBlok* Blok) {
  // Naming the class in the call fixes it to TMdiModel's own version. A plain call would go to an
  // override in the model's class if it has one, and that could lead back here.
  mdi_.Model().u_varrdn::TMdiModel::BlokStopKnipperen(Blok);
}

// ---- The run's state ----

bool Tf_mdi::TModelVenster::IsOpstartFaseActief() { return mdi_.IsOpstartFase(); }
bool Tf_mdi::TModelVenster::IsNetwerkActiefGekozen() { return mdi_.NetwerkActief(); }

int Tf_mdi::TModelVenster::KlokMinutenTot(int Minuut) {
  // A minute has to fit in one byte, hence the limit of 255. Values outside the range give the
  // same 0 as a missing clock window.
  if (!u_f_klok::f_klok || Minuut < 0 || Minuut > 255) return 0;
  // The clock takes the minute as a string of one character whose code is the minute: 15 becomes a
  // single byte with value 15, not the text "15".
  return u_f_klok::f_klok->MinutenTot(std::string(1, static_cast<char>(Minuut)));
}

bool Tf_mdi::TModelVenster::KlokWisAlsZelfdeMinuut(std::string& Minuut) {
  if (!u_f_klok::f_klok || Minuut.empty()) return false;
  // An empty answer from the clock means that the minute matched; only then is the caller's own
  // string emptied and true returned. Any other answer leads to false.
  if (!u_f_klok::f_klok->WisAlsZelfdeMinuut(Minuut).empty()) return false;
  Minuut.clear();
  return true;
}

void Tf_mdi::TModelVenster::VergeetLokRij(u_lok::TLokRij* Lok) {
  mdi_.Model().u_varrdn::TMdiModel::VergeetLokRij(Lok);
  // Each part is tested through its pointer before its accessor is called, so a part that does not
  // exist is passed over. Whatever else comes to keep a TLokRij pointer needs a line in this
  // method too, or it would hold on to a record that is gone.
  if (mdi_.onderdelen_->hoofdtimers_) mdi_.Hoofdtimers().VergeetLok(Lok);
  if (mdi_.onderdelen_->cyclusstappen_) mdi_.Cyclusstappen().VergeetLok(Lok);
  // A simulated report in force is freed by the next simulation step.
  if (mdi_.onderdelen_->simulatie_) mdi_.Simulatie().VergeetLok(Lok);
  // std::erase compares pointers only and takes out every occurrence, so a locomotive listed under
  // several train types, or twice under one, disappears from all of them.
  if (u_varfil::LijstType)
    for (int i = 0; i < u_varfil::LijstType->Count(); ++i) std::erase(u_varfil::LijstType->Records(i)->ActieveLokken, Lok);
  // The priority window lists the active and the raised-priority
  // locomotives: it shows its lists anew without the one that went.
  if (!mdi_.WordtVernietigd) mdi_.LokRijenDeel().PostVoorrangVolgorde();
}

void Tf_mdi::TModelVenster::MaakVoorrangMelding(u_lok::TLokRij* Rij, const std::string& Tekst) {
  // The model gets the message even without a run record; the window side is called only when
  // there is one.
  mdi_.Model().u_varrdn::TMdiModel::MaakVoorrangMelding(Rij, Tekst);
  if (Rij) mdi_.CyclusVenster().MaakVoorrangMelding();
}

// The value is dropped unless the log window is open and a module is given. Any non-zero Richting
// is passed on as true, and the light value is not used.
void Tf_mdi::TModelVenster::ToonBlokkaartWaarde(u_varrdn::TBezetmelder* Module, uint8_t Stap, uint8_t Richting,
                                                uint8_t /*Licht*/) {
  // The card monitor of the open log window shows the card's value.
  if (mdi_.CyclusVenster().LogVensterOpen() && mdi_.LogWindow && Module)
    mdi_.LogWindow->ToonBlokkaart(Module->Nummer, Stap, Richting != 0);
}

void Tf_mdi::TModelVenster::VraagBezetmelder(int Nummer, uint8_t Waarde, std::string& Antwoord, uint8_t Richting,
                                             uint8_t Aantal) {
  // Asked for every module in every reading: straight to the part.
  mdi_.onderdelen_->centraleStappen_->VraagBezetmelder(Nummer, Waarde, Antwoord, Richting, Aantal);
}

void Tf_mdi::TModelVenster::ControleerNoodstopKnop(int Nummer) {
  mdi_.Simulatie().ControleerNoodstopMelder(Nummer, true);
}

// ---- What the block panels ask ----

void Tf_mdi::TModelVenster::BlokGewijzigd(u_varrdn::TBlok* Blok) {
  if (mdi_.Baanoverzicht) mdi_.Baanoverzicht->MeldWijziging(Blok);
}

int Tf_mdi::TModelVenster::GeefBaanoverzichtPagina() {
  return mdi_.Baanoverzicht ? mdi_.Baanoverzicht->HuidigePagina() : -1;
}

void Tf_mdi::TModelVenster::KiesBaanoverzichtPagina(int Pagina) {
  // The diagram follows its page tab.
  if (!mdi_.Baanoverzicht || !mdi_.Baanoverzicht->Venster()) return;
  // The page is changed through the tab bar alone, so that tab and diagram stay in step. findChild
  // takes the first QTabBar it finds below the window, which matters if another one is ever added
  // there. QTabBar ignores an index that has no tab.
  if (auto* tabs = mdi_.Baanoverzicht->Venster()->findChild<QTabBar*>()) tabs->setCurrentIndex(Pagina);
}

void Tf_mdi::TModelVenster::VerversRijwindowVan(u_lok::TLokRij* Lok) {
  // The loop does not stop at the first match, so several windows on the same locomotive are all
  // refreshed and raised. With a null Lok the windows without a locomotive match.
  for (TRijwindow* r : mdi_.Rijwindows)
    if (r->Lok == Lok) {
      r->VerversGegevens();
      r->raise();
    }
}

// Nothing closes while fewer than two windows hold a locomotive. Otherwise the windows with
// another locomotive go, except minimised ones; empty windows stay.
void Tf_mdi::TModelVenster::SluitAndereRijwindowsVoor(u_lok::TLokRij* Lok) { mdi_.SluitAndereRijwindows(Lok); }

// Picks a window in a fixed order: the one already showing Lok, then (without flag 1) the first
// unlocked one, then an empty one, then a new one. Only after that is Lok checked, the window
// filled, and minimised or placed where the flags ask for it.
void Tf_mdi::TModelVenster::ToonRijwindow(u_lok::TLokRij* Lok, uint8_t Vlaggen) {
  Tf_mdi& m = mdi_;
  TRijwindow* w = nullptr;
  auto maakNieuw = [&m] {
    TRijwindow* nieuw = m.MaakRijwindow();
    // Entering the window in Rijwindows makes later searches find it and lets it count towards
    // MaxRijWin.
    m.Rijwindows.push_back(nieuw);
    m.VulTreinroutes(nieuw);
    return nieuw;
  };
  if (m.Rijwindows.empty()) {
    w = maakNieuw();
  } else {
    // Remembers the first window without a locomotive, to fall back on when neither a match nor an
    // unlocked window is found.
    int leeg = -1;
    for (size_t i = 0; i < m.Rijwindows.size(); ++i) {
      // The test on Lok keeps a null Lok from matching an empty window here, which would bypass
      // the choice of an unlocked one below.
      if (Lok && m.Rijwindows[i]->Lok == Lok) {
        w = m.Rijwindows[i];
        break;
      }
      if (leeg < 0 && !m.Rijwindows[i]->Lok) leeg = static_cast<int>(i);
    }
    // The window taken here may still show another locomotive, which ZetLok then replaces. Flag 1
    // skips this step so that the other windows keep theirs.
    if (!w && !(Vlaggen & 1))
      for (TRijwindow* r : m.Rijwindows)
        if (!r->Vergrendeld) {
          w = r;
          break;
        }
    if (!w) {
      // With MaxRijWin at 4, an empty window at index 2 is used. One at index 4 is not: there are
      // then at least five windows, so the message follows.
      if (leeg >= 0 && leeg < u_varia::MaxRijWin) {
        w = m.Rijwindows[static_cast<size_t>(leeg)];
      } else if (static_cast<int>(m.Rijwindows.size()) >= u_varia::MaxRijWin) {
        // Leaves before any window or locomotive has been changed.
        m.VoegMeldingToe("Het maximum aantal rijwindows is bereikt!");
        return;
      } else {
        w = maakNieuw();
      }
    }
  }
  // Up to here Lok has only been compared as a pointer. One that is no longer in LokRijen counts
  // as no locomotive, so the chosen window is emptied and a record that is gone is never read.
  if (Lok && std::find(m.LokRijen.begin(), m.LokRijen.end(), Lok) == m.LokRijen.end()) Lok = nullptr;
  if (!Lok) {
    w->ZetLok(nullptr);
    return;
  }
  bool geminimaliseerd = false;
  // The active window is never minimised, even with flag 2: the user keeps the window being worked
  // in.
  if ((Vlaggen & 2) && w != m.ActiefRijwindow) {
    m.LokHaken().ZetRijwindowOpen(Lok, 0);
    // Adding the flag to the present state keeps the other state bits, such as maximised, for when
    // the window is restored.
    w->setWindowState(w->windowState() | Qt::WindowMinimized);
    geminimaliseerd = true;
  } else {
    m.LokHaken().ZetRijwindowOpen(Lok, u_tick::kNietGewapend);
  }
  w->ZetLok(Lok);
  // Placement applies only to a window asked for with flag 1 and without flag 4, and only while
  // NaastEerste is on.
  if (u_varia::NaastEerste && (Vlaggen & 1) && !(Vlaggen & 4)) {
    TRijwindow* ander = nullptr;
    int anderen = 0;
    for (TRijwindow* r : m.Rijwindows)
      if (r != w && r->Lok && r->Lok != Lok) {
        ander = r;
        ++anderen;
      }
    // With exactly one other occupied window it is clear which one to stand beside; with none or
    // several the window stays where it is.
    if (anderen == 1) {
      int links = ander->x() + ander->width() + 5;
      // Right of the other window with a gap of 5 when it fits, otherwise left of it. Take two
      // windows 300 wide, the other at x 400: in a main window of 1200, 400 + 300 + 6 + 300 = 1006
      // fits and x becomes 705; in one of 1000 it does not, and x becomes 400 - 5 - 300 = 95.
      if (ander->x() + ander->width() + 6 + w->width() >= m.width()) links = ander->x() - 5 - ander->width();
      w->move(links, ander->y());
    }
  }
  // Waits until the window has its locomotive and its place, so the icons are arranged once, at
  // the end.
  if (geminimaliseerd) m.ArrangeerIconen();
}

// ---- The live diagram ----

u_bnvar::TLijnen* Tf_mdi::TModelVenster::ZoekLijn(int Nummer) {
  return mdi_.Baanoverzicht ? mdi_.Baanoverzicht->ZoekLijnen(Nummer) : nullptr;
}

::Wissels::TPijl* Tf_mdi::TModelVenster::ZoekPijl(int Nummer) {
  return mdi_.Baanoverzicht ? mdi_.Baanoverzicht->ZoekPijl(Nummer) : nullptr;
}

::Wissels::TDraaischijf* Tf_mdi::TModelVenster::ZoekDraaischijf(int Nummer) {
  return mdi_.Baanoverzicht ? mdi_.Baanoverzicht->ZoekDraaischijf(Nummer) : nullptr;
}

::Wissels::TSchakelaar* Tf_mdi::TModelVenster::ZoekSchakelaar(int Nummer) {
  return mdi_.Baanoverzicht ? mdi_.Baanoverzicht->ZoekSchakelaar(Nummer) : nullptr;
}

void Tf_mdi::TModelVenster::ToonInBaanoverzicht(u_lok::TLokRij* Lok, const std::string& Tekst) {
  if (mdi_.Baanoverzicht) mdi_.Baanoverzicht->ToonLokMarkeringen(Lok, Tekst);
}

std::string Tf_mdi::TModelVenster::GeefBaanoverzichtLijst(int Nummer) {
  return mdi_.Baanoverzicht ? mdi_.Baanoverzicht->GeefInBlokNummers(Nummer) : std::string();
}

QWidget* Tf_mdi::TModelVenster::MaakBlokSeinBeeld(u_varrdn::TBlok* Blok, int Soort) {
  return mdi_.Baanoverzicht ? mdi_.Baanoverzicht->MaakBlokSeinBeeld(Blok, Soort) : nullptr;
}

// ---- Elements by number or by decoder output ----

::Wissels::TWissel* Tf_mdi::TModelVenster::ZoekWissel(int Nummer) {
  // Number 0 means that an element has no number, so a search for it must not return the first
  // unnumbered turnout.
  if (Nummer < 1) return nullptr;
  for (::Wissels::TWissel* w : mdi_.Wissels)
    if (w->WisselNummer == Nummer) return w;
  return nullptr;
}

::Wissels::TOntkoppel* Tf_mdi::TModelVenster::ZoekOntkoppel(int Nummer) {
  if (Nummer < 1) return nullptr;
  for (::Wissels::TOntkoppel* o : mdi_.Ontkoppelrails)
    if (o->OntkoppelNummer == Nummer) return o;
  return nullptr;
}

::Wissels::TSein* Tf_mdi::TModelVenster::ZoekSeinBesturing(int Nummer, uint8_t) {
  // A model-car database has traffic lights, no signal controls.
  if (u_varia::IsWdqDatabase || Nummer < 1) return nullptr;
  // A control may have no signal attached and is then passed over. The number compared is that of
  // the signal's first output.
  for (u_varrdn::TSeinBesturing* b : mdi_.SeinBesturingen)
    if (b->Sein && b->Sein->GeefUitgangNummer(1) == Nummer) return b->Sein;
  return nullptr;
}

::Wissels::TWissel* Tf_mdi::TModelVenster::ZoekWisselOpAdres(uint16_t Adres, u_varrdn::TWisselDec* Decoder,
                                                             int Soort) {
  // An address need not be unique across kinds and decoders, so the search goes on when only the
  // address fits. With turnouts 12 of kind 10 and 12 of kind 11, in that order, Soort 11 gives the
  // second and 255 the first.
  for (::Wissels::TWissel* w : mdi_.Wissels)
    if (w->WisselNummer == Adres && PastDecoder(*w, Decoder, Soort, 1)) return w;
  return nullptr;
}

::Wissels::TWissel* Tf_mdi::TModelVenster::ZoekWisselOpAdres2(uint16_t Adres, u_varrdn::TWisselDec* Decoder,
                                                              int Soort) {
  // Without this, address 0 would match the first turnout whose NummerDrieweg is 0.
  if (Adres == 0) return nullptr;
  // The second address belongs to the second output, so it is the decoder of output 2 that has to
  // agree.
  for (::Wissels::TWissel* w : mdi_.Wissels)
    if (w->NummerDrieweg == Adres && PastDecoder(*w, Decoder, Soort, 2)) return w;
  return nullptr;
}

::Wissels::TWisselBasis* Tf_mdi::TModelVenster::ZoekElementVanDecoder(uint16_t Adres, u_varrdn::TWisselDec* Decoder,
                                                                      int Soort) {
  const auto* elementen = mdi_.RunWerk().BaanoverzichtElementen();
  if (!elementen) return nullptr;
  // Only switches can match, although the return type is the wider TWisselBasis: the cast passes
  // over turnouts, signals and other elements.
  for (::Wissels::TWisselPre* e : *elementen)
    if (auto* s = dynamic_cast<::Wissels::TSchakelaar*>(e))
      if (s->SchakelNr == Adres && PastDecoder(*s, Decoder, Soort, 1)) return s;
  return nullptr;
}

::Wissels::TWisselBasis* Tf_mdi::TModelVenster::ZoekSchakelElement(int Nummer) {
  return mdi_.ZoekSchakelObject(Nummer);
}

// ---- The open windows ----

bool Tf_mdi::TModelVenster::LokInBewerking(int32_t LokId) { return mdi_.IsLokInBewerking(LokId); }
bool Tf_mdi::TModelVenster::TypeInBewerking(int32_t TypeId) { return mdi_.IsTreintypeInBewerking(TypeId); }

u_lok::TLokRij* Tf_mdi::TModelVenster::GeefRijvensterLok() {
  // Null has two causes the caller cannot tell apart: no active drive window, or an active one
  // without a locomotive.
  return mdi_.ActiefRijwindow ? mdi_.ActiefRijwindow->Lok : nullptr;
}

bool Tf_mdi::TModelVenster::HeeftVasteTreinroute(u_lok::TLokRij* Lok) { return u_lok::HeeftVasteTreinroute(Lok); }

// A held step reads as 0: the locomotive stands only when it is not held.
bool Tf_mdi::TModelVenster::MagVolgendBlokKiezen(u_lok::TLokRij* Lok) { return Lok && !Lok->Vastgehouden; }

// A destination given by a drop searches a route to it ("AutoZoek" "auto").
void Tf_mdi::TModelVenster::ZetBestemming(u_lok::TLokRij* Lok, u_varrdn::TBlok* Blok) {
  if (Lok) u_lok::ZetNaarBlok(Lok, Blok, true);
}

// No setting of the program asks a dropped destination to be run on to, so
// the drop sets the destination only.
void Tf_mdi::TModelVenster::ZetDoorrijdenNaarBestemming(u_lok::TLokRij*) {}

void Tf_mdi::TModelVenster::VerversLokOverzicht(u_lok::TLokRij* Rij) {
  if (mdi_.f_over) mdi_.f_over->VerversLokken(Rij);
}

void Tf_mdi::TModelVenster::ZetRegelVerborgen(u_lok::TLokRij* Rij, bool Verborgen) {
  if (!Rij) return;
  // Without an overview the mark is written straight into the run record, so the choice is kept
  // even though there is no row to hide.
  if (mdi_.f_over)
    mdi_.f_over->ZetRegelVerborgen(Rij, Verborgen);
  else
    Rij->Verborgen() = Verborgen;
}

// ---- The menus' switches ----

bool Tf_mdi::TModelVenster::IsGeenGeluid() { return mdi_.ma_mute && mdi_.ma_mute->isChecked(); }
// A menu action that does not exist reads as switched off; the same goes for the other switches
// here.
bool Tf_mdi::TModelVenster::IsGeenRook() { return mdi_.ma_nosmoke && mdi_.ma_nosmoke->isChecked(); }
bool Tf_mdi::TModelVenster::IsTreinVolgen() { return mdi_.mr_volgen && mdi_.mr_volgen->isChecked(); }
bool Tf_mdi::TModelVenster::IsNietsVerbergen() { return mdi_.mr_niethidden && mdi_.mr_niethidden->isChecked(); }

// ---- The model answers these from its own lists ----

bool Tf_mdi::TModelVenster::IsBezetmeldpuntBezet(int Nummer) {
  // Here and in the methods below the class is named in the call for the same reason as in
  // BlokStopKnipperen: the answer has to come from TMdiModel itself.
  return mdi_.Model().u_varrdn::TMdiModel::IsBezetmeldpuntBezet(Nummer);
}

void Tf_mdi::TModelVenster::ZetBezetmeldpunt(int Nummer, bool Bezet) {
  mdi_.Model().u_varrdn::TMdiModel::ZetBezetmeldpunt(Nummer, Bezet);
}

bool Tf_mdi::TModelVenster::HeeftLogischeActies() { return mdi_.Model().u_varrdn::TMdiModel::HeeftLogischeActies(); }

uint8_t Tf_mdi::TModelVenster::OpstelSpoorControleerVertrek(u_varrdn::TOpstelSpoor* Groep, u_lok::TLokRij* Lok,
                                                            bool HandRoute, int Modus, u_varrdn::TBlok* Blok) {
  return mdi_.Model().u_varrdn::TMdiModel::OpstelSpoorControleerVertrek(Groep, Lok, HandRoute, Modus, Blok);
}

}  // namespace u_f_mdi

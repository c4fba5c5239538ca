// Closing the designer (the save question), re-applying the colours, the
// designer's own signal hint, and the smaller popup items of the drawing.
#include <QAction>
#include <QColorDialog>
#include <QImage>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <algorithm>
#include <cstdlib>

#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_baan.h"
#include "u_f_bntl.h"
#include "u_bnvar.h"
#include "u_f_mdi.h"
#include <QSpinBox>
#include "u_f_nawy.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QTabBar>
#include "U_basis.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"

namespace u_f_baan {

namespace {

// An item of a stored list read as a number; what does not read counts as 0.
int32_t SluitGetal(const std::string& t) {
  // Trimmed first, so " 12 " gives 12 and an item of blanks alone counts as empty.
  const std::string s = platform::Trim(t);
  if (s.empty()) return 0;
  char* eind = nullptr;
  // strtol stops at the first character that is no digit, so "12a" still gives 12; only text
  // without a leading number leaves eind at the start and gives 0.
  const long v = std::strtol(s.c_str(), &eind, 10);
  if (eind == s.c_str()) return 0;
  // Where long has 64 bits, a value such as 3000000000 gets here and gives 0 instead of being cut
  // off by the cast.
  if (v > INT32_MAX || v < INT32_MIN) return 0;
  return static_cast<int32_t>(v);
}

}  // namespace

// ---------------------------------------------------------------------------
// The designer's signal

void TSeinPlus::BepaalHint() {
  // The designer's text belongs to the drawing only; at run time the hint is emptied and nothing
  // below is worked out.
  if (IsRunTime()) {
    ZetHint("");
    return;
  }
  std::string t = "Nummer " + std::to_string(GeefUitgangNummer(1));
  if (HeeftMeerDanTweeStanden()) {
    // The first field of DrieStands is skipped and fields 1 to 4 are read; zero, negative and
    // unreadable ones add nothing. With output 10 and "x|12|0|14" the text becomes "Nummer
    // 10/12/14".
    const std::vector<std::string> d = platform::Splits(DrieStands, '|');
    for (size_t i = 1; i < 5 && i < d.size(); ++i) {
      const int32_t n = SluitGetal(d[i]);
      if (n > 0) t += "/" + std::to_string(n);
    }
  } else if (FoutAangesloten) {
    t += "(fout)";
  }
  MakeHintFunctieSoort(t, "\r");
  ZetHint(t);
}

// Takes over what the base class copies, then rebuilds the designer's own part from the signal
// definition. The extra outputs and output number 1 are cleared first, also when Bron is null, so
// the new signal does not keep numbers of its own from before.
void TSeinPlus::NeemSeinOver(Wissels::TSein* Bron) {
  Wissels::TSein::NeemSeinOver(Bron);
  DrieStands.clear();
  ZetUitgangNummer(1, 0);
  if (Bron) {
    // The set-up of a new signal of the other one's definition, facing the
    // way the other one faces.
    SeinID = Bron->SeinID;
    // A negative SeinID is not looked up. Without a definition the code and description come from
    // Bron itself, provided it is a TSeinPlus.
    if (const u_varfil::TFileSein* def = SeinID >= 0 ? u_varfil::ZoekRecord(SeinID, u_varfil::LijstSein) : nullptr) {
      // PasDefinitieToe only adds systems, counts aspects up and raises HeeftCijferBak; without
      // this reset the values already present would be counted along.
      Stelsels.clear();
      AantalStanden = 0;
      HeeftCijferBak = false;
      PasDefinitieToe(*def);
      std::string code = DefinitieCode(*def);
      // DefinitieCode puts 'B' in the third character; the facing of Bron replaces it, unless that
      // is zero or the code is too short to hold one.
      if (code.size() >= 3 && Bron->Richting) code[2] = Bron->Richting;
      try {
        // SeinCode is assigned after the reading, so a code that makes LeesSeinCode throw is
        // logged and never stored.
        if (!code.empty()) LeesSeinCode(code);
        SeinCode = code;
      } catch (const std::exception& e) {
        platform::LogRegel("Baanontwerp: seincode '" + code + "' van sein " + std::to_string(Id) + " is ongeldig (" +
                           e.what() + "); het sein houdt zijn type.");
      }
    } else if (auto* p = dynamic_cast<TSeinPlus*>(Bron)) {
      SeinCode = p->SeinCode;
      SeinOms = p->SeinOms;
    }
    // A description from the definition or from Bron goes first; this sentence only fills an empty
    // one and relies on the aspects counted above.
    if (SeinOms.empty())
      SeinOms = HeeftMeerDanTweeStanden() ? "Sein kan 3 standen tonen" : "Sein kan 2 standen tonen";
  }
  // Comes last, because the hint is built from the output number, DrieStands and the number of
  // aspects, all of which were changed above.
  BepaalHint();
  update();
}

// Adds the definition's data to the signal. Stelsels, AantalStanden and HeeftCijferBak must have
// been reset by the caller, as NeemSeinOver does.
void TSeinPlus::PasDefinitieToe(const u_varfil::TFileSein& Def) {
  IsLosVoorSein = Def.islosvoor;
  IsVertakking = Def.isvertakking;
  SeinOms = Def.oms;
  for (int slot = 0; slot < Wissels::TSein::MaxStanden; ++slot) {
    // A value below 1 marks an unused slot; later slots can still be filled, hence no break.
    if (Def.seinbeeld[slot] < 1) continue;
    if (const u_varfil::TFileSeBe* b = u_varfil::ZoekRecord(Def.seinbeeld[slot], u_varfil::LijstSebe)) {
      VoegStelselToe(static_cast<uint8_t>(b->typestelsel));
      VerhoogAantalStanden();
      // Counting ends once the signal has more than two aspects, so the systems of later slots are
      // not added.
      if (HeeftMeerDanTweeStanden()) break;
    }
  }
  for (int i = 0; i < 11 && i < Wissels::TSein::MaxStanden; ++i) {
    const std::string& c = Def.plaatje[i];
    // The sixth character of a picture code decides: "abcde1" sets the flag, "abcde0" and codes
    // shorter than six characters do not. One such picture is enough.
    if (c.size() >= 6 && c[5] != '0') HeeftCijferBak = true;
  }
}

std::string TSeinPlus::DefinitieCode(const u_varfil::TFileSein& Def) {
  // An index past the end takes the last picture: with 11 pictures a baanont of 15 gives number
  // 10. Def.plaatje must hold at least one entry, otherwise size() - 1 wraps round.
  std::string code = Def.plaatje[std::min<size_t>(Def.baanont, Def.plaatje.size() - 1)];
  if (code.size() >= 3) code[2] = 'B';
  return code;
}

// ---------------------------------------------------------------------------
// Closing

void Tf_baan::ToonVoorSchrijven(bool Zichtbaar) {
  // The frame is hidden when there is one, since hiding only the form would leave its frame
  // standing; without a frame the form is the window itself.
  QWidget* k = Kader() ? Kader() : this;
  k->setVisible(Zichtbaar);
  if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->ToonToolbarBaan(Zichtbaar);
  if (FormTool) FormTool->setVisible(Zichtbaar);
}

bool Tf_baan::IsDemoDatabase() const {
  // The main window's answer goes before the global flag and is phrased the other way round, hence
  // the negation.
  if (u_f_mdi::f_mdi) return !u_f_mdi::f_mdi->IsGeenDemoDatabase();
  return u_varia::DemoDatabase;
}

// True means that closing may go on: nothing to save, changes given up, a demo database or a
// successful write. False comes from Cancel or a failed write. The enabled state of the save
// button serves as the mark for unsaved changes.
bool Tf_baan::FormCloseQuery() {
  // 1. A pending inline text edit first.
  BewaarTekstEdit();
  // 2. Changes since the last save.
  if (!tbb_saveba || !tbb_saveba->isEnabled()) return true;
  // The dialogs and processEvents below run an event loop in which this form can be deleted. After
  // each of those waits zelf is tested before a member is touched.
  QPointer<Tf_baan> zelf(this);
  int a = platform::mrNo;
  {
    // The block ends the flag's life as soon as the question is answered, before the form is
    // tested and the writing starts.
    const TDialoogVlag vlag;
    // While Sluitend is set there is no Cancel button, so the answer cannot hold up the closing.
    a = platform::Bericht("Wijzigingen in baanontwerp wegschrijven ?", platform::BerichtSoort::Informatie,
                          Sluitend ? platform::mbYesNo : platform::mbYesNoCancel);
  }
  if (!zelf) return true;
  if (a == platform::mrCancel) return false;
  // Any answer other than Yes or Cancel gives up the changes and lets the form close.
  if (a != platform::mrYes) return true;
  if (IsDemoDatabase()) {
    const TDialoogVlag vlag;
    platform::ToonMelding(
        "In demo database mogen geen wijzigingen worden aangebracht!\nJe wijzigingen worden niet weggeschreven.");
    return true;
  }
  ToonVoorSchrijven(false);
  SetSoortActie(oaTekenen);
  // Lets the hiding and the change of mode be handled before the write keeps the thread busy.
  QCoreApplication::processEvents();
  if (!zelf) return true;
  if (WegSchrijven()) return true;
  // The file was not written (WegSchrijven told why): the drawing stays.
  ToonVoorSchrijven(true);
  return false;
}

// Turns the answer of FormCloseQuery into the close action: Geen keeps the form, Vrijgeven lets it
// go.
void Tf_baan::FormClose(u_f_child::TSluitActie& Actie) {
  if (!FormCloseQuery()) {
    Actie = u_f_child::TSluitActie::Geen;
    return;
  }
  Actie = u_f_child::TSluitActie::Vrijgeven;
  // 4. A written layout has the live diagram rebuilt.
  if (!Sluitend && BaanGeschreven && BaanOhBijOpenen == 2) {
    ToonVoorSchrijven(false);
    SetSoortActie(oaTekenen);
    // Lowered before the main window is told, so one written layout is reported once.
    BaanGeschreven = false;
    if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->MeldBaanoverzichtGewijzigd(true);
  }
}

// ---------------------------------------------------------------------------
// Popups of blocks and hand points: the pages an object is shown on

namespace {

// The placement list of a block panel or a hand point.
u_bnvar::TPlaatsingen* PlaatsingenVan(QObject* o) {
  // The returned pointer points into the object and lives no longer than it. Null for other types,
  // and for a null object, is what the callers use as their type test.
  if (auto* b = dynamic_cast<u_bnvar::TBlokBaan*>(o)) return &b->Plaatsingen;
  if (auto* h = dynamic_cast<u_bnvar::THandPunt*>(o)) return &h->Plaatsingen;
  return nullptr;
}

// ZetPlaatsing takes Weg between x and y, while this helper has it last. With Weg true the callers
// pass 0 for both coordinates.
void ZetPlek(QObject* o, int Pagina, int x, int y, bool Weg) {
  if (auto* b = dynamic_cast<u_bnvar::TBlokBaan*>(o))
    b->ZetPlaatsing(Pagina, x, Weg, y);
  else if (auto* h = dynamic_cast<u_bnvar::THandPunt*>(o))
    h->ZetPlaatsing(Pagina, x, Weg, y);
}

void ToonOp(QObject* o, int Pagina) {
  if (auto* b = dynamic_cast<u_bnvar::TBlokBaan*>(o))
    b->ToonOpPagina(Pagina);
  else if (auto* h = dynamic_cast<u_bnvar::THandPunt*>(o))
    h->ToonOpPagina(Pagina);
}

}  // namespace

void Tf_baan::VulPlaatsingMenu(QMenu* Zichtbaar, QMenu* Verplaats, QObject* Object) {
  u_bnvar::TPlaatsingen* pl = PlaatsingenVan(Object);
  // An object without placements leaves both menus as they were.
  if (!pl) return;
  // The actions outlive this call. Through the guarded pointer a click after the object was
  // deleted does nothing.
  QPointer<QObject> obj(Object);
  // The page names, the check marks and the current page can differ at each opening, so both menus
  // are filled anew; clear() also deletes the old actions and with them their connections.
  Zichtbaar->clear();
  Verplaats->clear();
  const int huidig = HuidigePagina();
  for (int i = 0; i < tab_pagina->count(); ++i) {
    QAction* z = Zichtbaar->addAction(tab_pagina->tabText(i));
    z->setCheckable(true);
    z->setChecked(pl->IsOpPagina(i));
    // The last placement cannot go.
    z->setEnabled(!z->isChecked() || pl->Aantal() > 1);
    QObject::connect(z, &QAction::triggered, this, [this, obj, i] {
      if (obj) ZichtbaarOpPagina(obj, i);
    });
    QAction* v = Verplaats->addAction(tab_pagina->tabText(i));
    v->setEnabled(i != huidig);
    QObject::connect(v, &QAction::triggered, this, [this, obj, i] {
      if (obj) VerplaatsNaarPagina(obj, i);
    });
  }
}

// Toggles the object on a page and returns whether anything changed. An object on page 0 only
// refuses page 0, and gets its page 0 position on page 2 when that is chosen.
bool Tf_baan::ZichtbaarOpPagina(QObject* Object, int Pagina) {
  u_bnvar::TPlaatsingen* pl = PlaatsingenVan(Object);
  auto* w = dynamic_cast<QWidget*>(Object);
  if (!pl || !w || Pagina < 0 || Pagina >= tab_pagina->count()) return false;
  if (pl->IsOpPagina(Pagina)) {
    // The menu greys out this choice, but the rule is kept here as well for other callers: an
    // object without a placement could not be reached on a page again.
    if (pl->Aantal() <= 1) return false;
    ZetPlek(Object, Pagina, 0, 0, true);
  } else {
    // At the object's place on the current page.
    int x = w->x(), y = w->y();
    pl->Geef(HuidigePagina(), x, y);
    ZetPlek(Object, Pagina, x, y, false);
  }
  // The current page is redrawn for this object even when another page was changed, since the
  // toggled page may be the one in view.
  ToonOp(Object, HuidigePagina());
  Gewijzigd();
  return true;
}

// Moves the placement on the current page to another page with the same coordinates: (40, 60) on
// page 0 becomes (40, 60) on page 2. Placements on further pages stay. An object that is not on
// the current page is refused before anything is removed.
bool Tf_baan::VerplaatsNaarPagina(QObject* Object, int Pagina) {
  u_bnvar::TPlaatsingen* pl = PlaatsingenVan(Object);
  const int huidig = HuidigePagina();
  if (!pl || Pagina == huidig || Pagina < 0 || Pagina >= tab_pagina->count()) return false;
  int x = 0, y = 0;
  if (!pl->Geef(huidig, x, y)) return false;
  ZetPlek(Object, huidig, 0, 0, true);
  ZetPlek(Object, Pagina, x, y, false);
  ToonOp(Object, huidig);
  Gewijzigd();
  return true;
}

void Tf_baan::pop_handpuntPopup(u_bnvar::THandPunt* Punt) {
  // The menu and its actions are made once; only the two page submenus are filled again at each
  // opening.
  if (!pop_handpunt) {
    pop_handpunt = new QMenu(this);
    hp_zichtbaar = pop_handpunt->addMenu(platform::NaarQString("Zichtbaar op:"));
    hp_verplaats = pop_handpunt->addMenu(platform::NaarQString("Verplaats naar:"));
    QObject::connect(pop_handpunt->addAction(platform::NaarQString("Kopieer")), &QAction::triggered, this, [this] {
      if (PopHandPunt) GekopieerdObject = PopHandPunt.data();
    });
    QObject::connect(pop_handpunt->addAction(platform::NaarQString("Verwijder")), &QAction::triggered, this, [this] {
      if (PopHandPunt) VerwijderActiefGeval(PopHandPunt.data());
    });
  }
  // The copy and delete actions read this member when clicked, so they work on the point the menu
  // was last opened for, and do nothing when it is gone.
  PopHandPunt = Punt;
  VulPlaatsingMenu(hp_zichtbaar, hp_verplaats, Punt);
}

void Tf_baan::pop_wijzomsClick() {
  const int p = HuidigePagina();
  QPointer<Tf_baan> zelf(this);
  // The dialog is a child of this form and goes with it, so both pointers are tested after the
  // dialog has run.
  QPointer<u_f_nawy::Tf_nawy> d = new u_f_nawy::Tf_nawy(this);
  d->VoorBaanPagina();
  d->edt_naam->setText(tab_pagina->tabText(p));
  d->chk_default->setChecked(p == DefaultPagina);
  const int r = ToonDialoog(*d);
  if (!zelf || !d) return;
  const QString naam = d->edt_naam->text();
  const bool standaard = d->chk_default->isChecked();
  delete d.data();
  // Pages may have been removed while the dialog was open, so the remembered index is checked
  // again.
  if (r != QDialog::Accepted || p >= tab_pagina->count()) return;
  tab_pagina->setTabText(p, naam);
  // There is always a default page: clearing the mark on the page that holds it, say page 3, makes
  // page 0 the default. Clearing it on another page changes nothing.
  if (standaard)
    DefaultPagina = static_cast<uint8_t>(p);
  else if (DefaultPagina == p)
    DefaultPagina = 0;
  VulPaginaMenus();
  Gewijzigd();
}

// ---------------------------------------------------------------------------
// Colours after a settings change

void Tf_baan::UpdateKleuren() {
  auto kleur = [](int i) { return static_cast<platform::TColor>(u_varia::Kleuren[i]); };
  QPalette pal = palette();
  pal.setColor(QPalette::Window, platform::NaarQColor(kleur(8)));
  setPalette(pal);
  for (Wissels::TWisselBasis* b : LijstMetWissels) {
    KleurWissel(b);
    KleurDraaischijf(b);
  }
  for (Wissels::TOntkoppel* o : LijstMetOntkoppel) KleurOntkoppel(o);
  for (Wissels::TPijl* p : LijstMetPijlen) KleurPijl(p);
  for (Wissels::TStootBlok* sb : LijstMetStootblok) KleurStootblok(sb);
  const bool groot = u_varia::KleurTl != 0;
  for (u_bnvar::THandPunt* h : LijstMetHandPunt) {
    // The choice itself stays as it is; setting it again has the point apply the colours of the
    // new settings.
    h->ZetGekozen(h->Gekozen);
    h->ZetGroot(groot);
    h->setProperty("groot", groot);
  }
  // The caption sets the lower limit of the width: with BlokBreed 4 a caption of 8 characters
  // gives 8, with BlokBreed 10 it gives 10.
  for (TBlokBaanOH* b : BlokLijst)
    b->ZetBreedteVoorTekens(std::max<int>(u_varia::BlokBreed, static_cast<int>(b->Caption.size())));
  update();
  if (FormTool) FormTool->ZetKleuren();
}

void Tf_baan::UpdateInst() {
  // The release dialog is made anew for every use with the settings of that
  // moment; the route page follows the priority setting and shows its route
  // again.
  if (!FormTool) return;
  FormTool->spn_voorrangsprio->setVisible(u_varia::IsWdqDatabase);
  if (SoortActie == oaWisselStraten) WisselStraatBlokGewijzigd();
}

void Tf_baan::pop_lijnentijdenswisClick() {
  // The action toggled its own check mark.
  if (FormTool) FormTool->HerhaalBlokPaar();
  if (u_varia::IniFile) u_varia::IniFile->WriteBool("baan", "ltwstr", pop_lijnentijdenswis->isChecked());
}

void Tf_baan::pop_newdelblokClick() {
  QPointer<Tf_baan> zelf(this);
  int a = platform::mrNo;
  {
    const TDialoogVlag vlag;
    a = platform::Bericht(
        "Wil je alle blokken verwijderen van de huidige pagina?\nEen  blok kan alleen worden verwijderd als deze ook "
        "op een andere pagina zichtbaar is.",
        platform::BerichtSoort::Bevestiging, platform::mbYesNo);
  }
  if (!zelf || a != platform::mrYes) return;
  const int p = HuidigePagina();
  bool iets = false;
  // A block on pages 0 and 2 loses page 0 when that is in view; one on page 0 alone is passed
  // over. Only placements go, the blocks stay in BlokLijst, so the loop can run on safely over the
  // list.
  for (TBlokBaanOH* b : BlokLijst)
    if (b->Plaatsingen.IsOpPagina(p) && b->Plaatsingen.Aantal() > 1) {
      b->ZetPlaatsing(p, 0, true, 0);
      b->ToonOpPagina(p);
      iets = true;
    }
  if (iets) Gewijzigd();
}

void Tf_baan::Infobezetmelders1Click(TBlokBaanOH* Blok) {
  if (!Blok || !FormTool) return;
  std::string t = FormTool->GeefBlokHint(Blok);
  if (t.empty()) t = "Er kan niet naar dit blok worden gereden!";
  const TDialoogVlag vlag;
  platform::Bericht("De gebruikte bezetmeldpunten naar blok " + std::to_string(Blok->BlokNummer) + " zijn:\n" + t,
                    platform::BerichtSoort::Informatie, platform::mbOK);
}

void Tf_baan::Kleurrasterlijnen1Click() {
  QPointer<Tf_baan> zelf(this);
  platform::TColor kleur = RasterKleur;
  bool oke = false;
  {
    const TDialoogVlag vlag;
    const QColor c = QColorDialog::getColor(platform::NaarQColor(RasterKleur), this);
    oke = c.isValid();
    // Red goes in the lowest byte, then green, then blue: red 255, green 128, blue 0 gives 255 +
    // 128 * 256 = 33023. A cancelled dialog returns an invalid colour and leaves RasterKleur
    // alone.
    if (oke) kleur = static_cast<platform::TColor>(c.red() | (c.green() << 8) | (c.blue() << 16));
  }
  if (!zelf || !oke) return;
  RasterKleur = kleur;
  if (u_varia::IniFile) u_varia::IniFile->WriteInteger("Toolbars", "rasterkleur", static_cast<int>(RasterKleur));
  update();
}

}  // namespace u_f_baan

namespace u_f_baan {

// ---------------------------------------------------------------------------
// Activation

void Tf_baan::FormActivate() {
  Tf_child::FormActivate();
  BepaalLijnKleuren();
}

void Tf_baan::BepaalLijnKleuren() {
  const platform::TColor aan = static_cast<platform::TColor>(u_varia::Kleuren[3]);
  const platform::TColor uit = static_cast<platform::TColor>(u_varia::Kleuren[0]);
  // Set before the early returns, so the plain settings colours hold when no pixel can be taken.
  LijnKleurAan = aan;
  LijnKleurUit = uit;
  // The pixel is taken at (1, 1), which exists only in a form of at least 2 by 2.
  if (width() < 2 || height() < 2) return;
  // One pixel of the drawing, in the format the drawing is rendered in: the
  // two colours written into it and read back as that format keeps them.
  const QImage beeld = grab(QRect(1, 1, 1, 1)).toImage();
  if (beeld.isNull()) return;
  // A format with fewer bits changes a colour: with 5 bits for red, 100 comes back as 99.
  // Comparing pixels with the unrounded setting would then fail.
  QImage pixel(1, 1, beeld.format() == QImage::Format_Invalid ? QImage::Format_RGB32 : beeld.format());
  pixel.setPixelColor(0, 0, platform::NaarQColor(aan));
  LijnKleurAan = platform::VanQColor(pixel.pixelColor(0, 0));
  pixel.setPixelColor(0, 0, platform::NaarQColor(uit));
  LijnKleurUit = platform::VanQColor(pixel.pixelColor(0, 0));
}

void Tf_baan::FormDeactivate() {
  BewaarTekstEdit();
  // The speed is put back only when MuisTraag says it was slowed, and the flag is lowered so that
  // this happens once.
  if (MuisTraag) {
    U_basis::ZetMuisSnelheid(0);
    MuisTraag = false;
  }
}

// ---------------------------------------------------------------------------
// Page popup

void Tf_baan::pop_tabsetPopup() {
  mnu_verplaatstab->clear();
  const int huidig = HuidigePagina();
  for (int i = 0; i < tab_pagina->count(); ++i) {
    QAction* a = mnu_verplaatstab->addAction(tab_pagina->tabText(i));
    a->setEnabled(i != huidig);
    QObject::connect(a, &QAction::triggered, this, [this, i] { pop_verplaatsItemClick(i); });
  }
}

void Tf_baan::pop_verplaatsItemClick(int Pagina) {
  const int huidig = HuidigePagina();
  if (Pagina == huidig || Pagina < 0 || Pagina >= tab_pagina->count()) return;
  // The items are cleared while the page numbers are still the old ones; the tab handler runs
  // after the renumbering.
  ClearItems();
  HernummerPaginas(huidig, Pagina, 0);
  tab_paginaClick();
  Gewijzigd();
}

// ---------------------------------------------------------------------------
// Arrow popup of the route mode

void Tf_baan::pop_pijlPopup(Wissels::TPijl* Pijl) {
  // Stored even when null, so a later click cannot act on the arrow of an earlier popup.
  PopPijl = Pijl;
  if (!Pijl) return;
  pop_pijl_gesel->setChecked(Pijl->Bezet);
  pop_pijl_spiegel->setChecked(Pijl->Spiegelen);
  pop_pijl_spiegel->setEnabled(pop_pijl_gesel->isChecked());
}

void Tf_baan::pop_pijl_geselClick(QAction* Item) {
  // The item toggled its own check mark.
  if (Item == pop_pijl_gesel) {
    pop_pijl_spiegel->setEnabled(pop_pijl_gesel->isChecked());
    // An arrow outside the route cannot be mirrored, so unticking the first item also drops the
    // second and both states change in one go.
    if (!pop_pijl_spiegel->isEnabled()) pop_pijl_spiegel->setChecked(false);
  }
  Wissels::TPijl* p = PopPijl.data();
  if (!p) return;
  const bool bezet = pop_pijl_gesel->isChecked(), spiegel = pop_pijl_spiegel->isChecked();
  // Without a change it stops here, since PijlInStraat could create a route and would mark the
  // drawing as changed.
  if (p->Bezet == bezet && p->Spiegelen == spiegel) return;
  // Both states must be set before PijlInStraat, because ZetElement reads them from the arrow to
  // add, update or remove its item.
  p->SetBezet(bezet);
  p->SetSpiegelen(spiegel);
  PijlInStraat(p);
}

void Tf_baan::PijlInStraat(Wissels::TPijl* Pijl) {
  bool nieuw = false;
  TWisselStr* s = ActieveStraat(nieuw);
  if (!s || !Pijl) return;
  s->ZetElement(Pijl);
  if (FormTool) {
    FormTool->VerwerkWisselsInStraat(s);
    FormTool->ToonStraatStatus(s);
  }
  // Only a newly made block route gets here, as ActieveStraat reports false for a hand route; the
  // page is then built again around it.
  if (nieuw) WisselStraatBlokGewijzigd();
  Gewijzigd();
}

}  // namespace u_f_baan

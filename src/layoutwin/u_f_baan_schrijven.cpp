// Writing the designer's whole drawing as Baan.dba, through the layout
// file's safe rewrite: the new copy replaces the old file with one rename,
// and any error leaves the old file as it was.
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QApplication>
#include <algorithm>

#include "Draaischijf.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_baan.h"
#include "u_f_bntl.h"
#include "u_prcfil.h"
#include "u_varfilbaan.h"
#include "u_varia.h"

namespace u_f_baan {

namespace {

// A text field as written: trimmed, and without NUL bytes (a signal without
// a direction has none in its type).
std::string Schoon(std::string t) {
  // The NUL bytes go first, so that spaces next to one become the outer ends and are trimmed as
  // well.
  t.erase(std::remove(t.begin(), t.end(), '\0'), t.end());
  return platform::Trim(t);
}

// The extra of an element's first placement; the type shown depends on the
// page on view, the first placement does not.
std::string EersteExtra(const Wissels::TWisselPre* e, const std::string& Anders) {
  // The first three fields are page, x and y, so the extra exists only when there are at least
  // four. Otherwise Anders is used.
  return e->Plaatsingen.size() >= 4 ? e->Plaatsingen[3] : Anders;
}

// Starting values for one element record. A kind that does not fill a field leaves these in the
// file, so a buffer, for example, is written with SeinID and DefaultStand at -1.
u_varfilbaan::TFileWiss LeegRecord() {
  u_varfilbaan::TFileWiss r;
  r.Basis = 0;
  r.SeinID = -1;
  r.OudeStand = false;
  r.DefaultStand = -1;
  r.Protocol = " ";
  return r;
}

std::string DetectorNaarNummer(const std::string& Tekst) {
  return std::to_string(u_prcfil::BezetNaarNummer(Tekst));
}

}  // namespace

// Lets go of the selection, has the whole file rewritten, and only then updates the state that
// says the drawing is saved. False means the file was not replaced; the save button and
// BaanGeschreven are then left alone.
bool Tf_baan::WegSchrijven() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // 2. The selected element is let go.
  if (QObject* a = ActSeinWisselBlok) {
    // The properties are processed while the element is still the active one, because
    // ActSeinWisselBlok is cleared at the end of this block and the writing comes after that.
    if (dynamic_cast<TSeinPlus*>(a)) VerwerkSeinProperties();
    if (dynamic_cast<Wissels::TSchakelaar*>(a)) VerwerkSchakelaarProperties();
    if (dynamic_cast<Wissels::TOntkoppel*>(a)) VerwerkOntkoppelProperties();
    if (auto* e = dynamic_cast<Wissels::TWisselPre*>(a)) e->ZetGeselecteerd(false);
    if (FormTool) {
      // The panels of the tools window are emptied for each kind, whichever kind was selected, so
      // none keeps showing the released element.
      FormTool->ToonSein(nullptr);
      FormTool->ToonSchakelaar(nullptr);
      FormTool->ToonPerron(nullptr);
      FormTool->ToonPijl(nullptr);
      FormTool->ToonOntkoppel(nullptr);
      FormTool->ToonStootblok(nullptr);
      FormTool->ToonWissel(nullptr);
    }
    ActSeinWisselBlok = nullptr;
  }
  bool gelukt = false;
  try {
    // SchrijfRegels runs as a callback inside the rewrite. An exception from a single record
    // therefore abandons the entire new copy instead of leaving a file with part of the drawing.
    u_varfilbaan::SchrijfBaanGeheel([this] { SchrijfRegels(); }, Map);
    gelukt = true;
  } catch (const std::exception& e) {
    platform::LogRegel(std::string("Baanontwerp: wegschrijven mislukt: ") + e.what());
  }
  // Each override cursor needs its own restore. As the exception is caught above, this line is
  // reached on failure too, and before the message box opens.
  QApplication::restoreOverrideCursor();
  if (!gelukt) {
    platform::ToonMelding("Fout gekonstateerd bij het wegschrijven. Er is niets verwerkt!");
    return false;
  }
  if (tbb_saveba) tbb_saveba->setEnabled(false);
  BaanGeschreven = true;
  if (u_varia::IniFile) u_varia::IniFile->WriteBool("melding", "seinbaov", true);
  u_varfilbaan::ZetConv("wstr", 3);
  return true;
}

// The order matters within this function: lines get their file number before the blocks and routes
// that refer to them are written. It must run inside SchrijfBaanGeheel, as WegSchrijven does.
void Tf_baan::SchrijfRegels() {
  using namespace u_varfilbaan;
  // 4. Pages.
  bool laatsteDefault = false;
  for (int i = 0; i < tab_pagina->count(); ++i) {
    TFileBaan r;
    // Pages and texts share one record type; Soort tells them apart, "T" for a page and "L" for a
    // text.
    r.Soort = "T";
    r.Pagina = static_cast<uint8_t>(i);
    r.Tekst = platform::Trim(platform::NaarAnsi(tab_pagina->tabText(i)));
    r.FontNaam.clear();
    r.FontGrootte = 0;
    r.FontKleur = 0;
    r.Actief = i == DefaultPagina;
    // After the loop this tells whether the last tab is the default page. With three tabs it is
    // true for DefaultPagina 2 and false for 0. The text records below carry it in Actief.
    laatsteDefault = r.Actief;
    SchrijfBaan(r);
  }
  // 5. Texts. Whether a text exists is its entered text, not what it shows
  // (a logical-action text may show nothing).
  for (TTekst* t : Teksten) {
    if (t->InvoerTekst.empty()) continue;
    TFileBaan r;
    r.Soort = "L";
    r.Pagina = static_cast<uint8_t>(t->Pagina);
    r.Tekst = t->InvoerTekst;
    r.Top = t->y();
    r.Left = t->x();
    r.Angle = static_cast<uint16_t>(t->Angle);
    r.FontNaam = t->FontNaam;
    r.FontGrootte = t->FontGrootte;
    r.FontKleur = static_cast<int32_t>(t->FontKleur);
    r.Italic = t->Italic;
    r.Bold = t->Bold;
    r.StrikeOut = t->StrikeOut;
    r.Underline = t->Underline;
    r.Actief = laatsteDefault;
    r.TabNaar = t->TabNaar;
    r.BlokID = t->BlokID;
    r.Back = t->Back;
    r.BackColor = static_cast<int32_t>(t->BackColor);
    r.BlokText = t->BlokText;
    r.BlokColor = t->BlokColor;
    r.Breedte = static_cast<uint16_t>(t->Breedte);
    r.HideNoText = t->HideNoText;
    r.BlokHuidig = t->BlokHuidig;
    r.LocStaatStil = t->LocStaatStil;
    r.OpnTekenen = t->OpnTekenen;
    r.SpecInfo = t->SpecInfo;
    r.RandKleur = static_cast<int32_t>(t->RandKleur);
    r.Rand = t->rand;
    r.ToonTekstVan = t->ToonTekstVan;
    r.TelfID = t->TelfID;
    r.OpstID = t->OpstID;
    r.AcloID = t->AcloID;
    SchrijfBaan(r);
  }
  // 6. Lines, numbered in list order for the file.
  uint16_t nr = 0;
  // Numbering is a pass of its own and starts at 1. The line's own Nummer stays untouched, so
  // routes can still find lines by it, while the file gets SchrijfNummer throughout.
  for (u_bnvar::TLijnen* l : LijnLijst) l->SchrijfNummer = ++nr;
  for (u_bnvar::TLijnen* l : LijnLijst)
    for (size_t i = 0; i < l->Punten.size(); ++i) {
      TFileLijn r;
      r.LijnNr = l->SchrijfNummer;
      r.Index = static_cast<uint16_t>(i);
      // Coordinates are stored 2 lower than they are in memory: a point at 48 is written as 46. A
      // line without points has a number but yields no records.
      r.X = l->Punten[i].x() - 2;
      r.Y = l->Punten[i].y() - 2;
      r.Pagina = static_cast<uint8_t>(l->Pagina);
      SchrijfLijn(r);
    }
  // 7. Elements.
  for (Wissels::TWisselBasis* b : LijstMetWissels) {
    // Each element starts from a new record, so no value of the previous one can slip into a field
    // that this kind leaves alone. The record is shared by all kinds, and what a field holds
    // depends on the kind named in TypeString.
    TFileWiss r = LeegRecord();
    r.WisselID = b->Id;
    r.Plaatsing = b->GeefPlaatsingTekst();
    r.FuncType = b->FunctieDecoderSoort;
    r.FoutAangesloten = b->FoutAangesloten;
    r.Aandrijving2Fout = b->FoutAangesloten2;
    r.Bekrachtiging = b->GeefBekrachtigingsTijd();
    if (auto* w = dynamic_cast<Wissels::TWissel*>(b)) {
      r.Nummer = w->WisselNummer;
      r.TypeString = Schoon(EersteExtra(w, w->WisselTypeString()));
      r.Nummer2 = w->NummerDrieweg;
      r.AltijdInit = w->AltijdInitialiseren;
      r.DubbelEenUitgang = w->DubbelEnkel;
      r.EngelsSoort = w->KruisingVariant;
      r.HeenEnWeer = w->HeenEnWeer;
      // The resting position is written only while WisselsTerugDef is on; otherwise the file gets
      // -1 and the turnout's own value stays in memory.
      r.DefaultStand = u_varia::WisselsTerugDef != 0 ? w->StandaardStand : -1;
      r.NetwerkID = w->NetwerkId;
      r.NetwerkRol = w->NetwerkRol;
    } else if (auto* d = dynamic_cast<Wissels::TDraaischijf*>(b)) {
      r.Nummer = d->Nummer1;
      // A turntable has no coordinates of its own in this record, so Top carries its type. The
      // position is in Plaatsing.
      r.Top = d->DraaischijfType;
      r.TypeString = "*";
      r.Nummer2 = d->Nummer2;
      r.Basis = d->MarklinAdres15 ? 15 : 14;
      std::string sporen;
      d->GeefSporenTekst(sporen);
      // Tracks are separated by "|" and the fields of one track by the escape character. The
      // fourth field names a detector and is replaced by its number. Tracks with fewer fields, or
      // with an empty detector, are written unchanged.
      std::vector<std::string> items = platform::Splits(sporen, '|');
      for (std::string& item : items) {
        std::vector<std::string> v = platform::Splits(item, '\x1B');
        if (v.size() >= 4 && !v[3].empty()) {
          v[3] = DetectorNaarNummer(v[3]);
          item.clear();
          // The separator goes in front of each field but the first, so the joined text has the
          // same number of fields as the one that was split.
          for (size_t i = 0; i < v.size(); ++i) item += (i ? "\x1B" : "") + v[i];
        }
      }
      for (size_t i = 0; i < items.size(); ++i) r.Tekst9 += (i ? "|" : "") + items[i];
      r.Waarde10 = d->Puls180;
      r.Koppeling = d->SimulatieInterval;
      r.DrieStands = d->NummersTekst;
      r.DuitsHoofd = d->FleischmannAdres;
      std::string inst;
      d->GeefInstellingen(inst);
      std::vector<std::string> v = platform::Splits(inst, '|');
      // In the settings the detector is the second field, and at least four fields must be
      // present. Otherwise the text is written as received.
      if (v.size() >= 4 && !v[1].empty()) {
        v[1] = DetectorNaarNummer(v[1]);
        inst.clear();
        for (size_t i = 0; i < v.size(); ++i) inst += (i ? "|" : "") + v[i];
      }
      r.Instellingen = inst;
      r.Veld28 = d->MarklinEDiTS;
      r.Protocol = d->Protocol;
    } else {
      // Another kind of TWisselBasis is passed over without a record.
      continue;
    }
    SchrijfWiss(r);
  }
  for (TSeinPlus* s : LijstMetSeinen) {
    TFileWiss r = LeegRecord();
    r.WisselID = s->Id;
    r.Nummer = s->GeefUitgangNummer(1);
    // The direction may be a NUL character, which Schoon removes; the type is then just "S**".
    r.TypeString = Schoon("S**" + EersteExtra(s, std::string(1, s->Richting)));
    r.Nummer2 = s->SeinDefSTand;
    for (const std::string& n : s->BlokNaar) {
      try {
        // Block numbers are translated to block ids, joined by ";". If number 12 has id 40 and
        // number 15 has id 41, the field becomes "40;41". Texts that are no number and numbers
        // without a block are left out.
        if (TBlokBaanOH* b = BepaalBlokObvNr(std::stoi(n)))
          r.Tekst9 += (r.Tekst9.empty() ? "" : ";") + std::to_string(b->BlokId);
      } catch (const std::exception&) {
      }
    }
    r.Waarde10 = s->InBlokId;
    r.FuncType = s->FunctieDecoderSoort;
    r.FoutAangesloten = s->FoutAangesloten;
    // Links to other signals are written as ids, since a pointer means nothing in a file; 0 says
    // there is no link.
    r.Koppeling = s->Koppeling ? s->Koppeling->Id : 0;
    r.DrieStands = s->DrieStands;
    r.Plaatsing = s->GeefPlaatsingTekst();
    r.SeinID = s->SeinID;
    r.Cijferbak = s->Cijferbak;
    r.Bekrachtiging = s->GeefBekrachtigingsTijd();
    r.Netwerk = s->Netwerk;
    r.DuitsHoofd = static_cast<uint16_t>(s->DuitsHoofd ? s->DuitsHoofd->Id : 0);
    r.KoppelStandVoor = static_cast<int8_t>(s->KoppelStandVoor);
    r.Tegenspoor = s->Tegenspoor;
    r.Protocol = s->Protocol;
    SchrijfWiss(r);
  }
  for (Wissels::TOntkoppel* o : LijstMetOntkoppel) {
    TFileWiss r = LeegRecord();
    r.WisselID = o->Id;
    r.Nummer = o->OntkoppelNummer;
    r.TypeString = Schoon(EersteExtra(o, o->OntkoppelTypeString()));
    r.Nummer2 = o->RechtOfAfbuigend == Wissels::wsRechtdoor ? 1 : 2;
    r.FuncType = o->FunctieDecoderSoort;
    r.Plaatsing = o->GeefPlaatsingTekst();
    r.Bekrachtiging = o->GeefBekrachtigingsTijd();
    // An uncoupler has no main signal, so its uncoupling time travels in this field.
    r.DuitsHoofd = o->Ontkoppeltijd;
    SchrijfWiss(r);
  }
  for (Wissels::TSchakelaar* s : LijstMetSchakels) {
    TFileWiss r = LeegRecord();
    r.WisselID = s->Id;
    r.Nummer = s->SchakelNr;
    r.TypeString = "@";
    r.Nummer2 = s->DinPuls;
    r.Basis = s->LogActie;
    r.Tekst9 = s->HintTekst;
    r.FuncType = s->FunctieDecoderSoort;
    r.FoutAangesloten = s->FoutAangesloten;
    r.Plaatsing = s->GeefPlaatsingTekst();
    // For a switch the SeinID field carries LogActieToon, just as Basis carries LogActie above.
    r.SeinID = s->LogActieToon;
    r.Cijferbak = s->GeefSamenGesteld();
    r.Bekrachtiging = s->GeefBekrachtigingsTijd();
    r.AltijdInit = s->AltijdInitialiseren;
    r.HeenEnWeer = s->HeenEnWeer;
    SchrijfWiss(r);
  }
  for (Wissels::TStootBlok* s : LijstMetStootblok) {
    TFileWiss r = LeegRecord();
    r.WisselID = s->Id;
    switch (s->Richting) {
      case Wissels::sbrHorizontaal: r.TypeString = "BH"; break;
      case Wissels::sbrVerticaal: r.TypeString = "BV"; break;
      case Wissels::sbrLBRO: r.TypeString = "BL"; break;
      // Takes the remaining direction and would also catch a value outside the enumeration, so
      // TypeString is never empty.
      default: r.TypeString = "BR"; break;
    }
    r.Plaatsing = s->GeefPlaatsingTekst();
    SchrijfWiss(r);
  }
  for (Wissels::TPerron* p : LijstMetPerrons) {
    TFileWiss r = LeegRecord();
    r.WisselID = p->Id;
    r.TypeString = "#";
    r.Tekst9 = p->GetPunten();
    // A platform uses Waarde10 and Koppeling for its fill and border colours.
    r.Waarde10 = static_cast<int32_t>(p->KleurOpvul);
    r.Koppeling = static_cast<int32_t>(p->KleurRand);
    r.Plaatsing = p->GeefPlaatsingTekst();
    r.Cijferbak = p->LijnDikte;
    r.Veld28 = p->AltijdOpnieuwTekenen;
    SchrijfWiss(r);
  }
  for (Wissels::TPijl* p : LijstMetPijlen) {
    TFileWiss r = LeegRecord();
    r.WisselID = p->Id;
    // For an arrow Nummer is its angle in degrees, and Cijferbak below is its size.
    r.Nummer = p->Graden;
    r.TypeString = "P";
    r.Plaatsing = p->GeefPlaatsingTekst();
    r.Cijferbak = p->GetGrootte();
    r.AltijdInit = p->ToonAlleenBezet;
    r.HeenEnWeer = p->VrijMetBlok;
    SchrijfWiss(r);
  }
  // 8. Blocks.
  for (TBlokBaanOH* b : BlokLijst) {
    // One record per placement, so a block shown on three pages gives three. A placement that
    // cannot be read is skipped without stopping the others.
    for (int i = 0; i < b->AantalPlaatsingen(); ++i) {
      u_bnvar::TBlokBaan::TPlaatsingRecord p;
      if (!b->GeefPlaatsing(i, p)) continue;
      TFilePblk r;
      r.BlokID = b->BlokId;
      r.Left = p.Links;
      r.Pagina = static_cast<uint8_t>(p.Pagina);
      r.Top = p.Boven;
      SchrijfPblk(r);
    }
    for (u_bnvar::TLijnen* l : b->Lijnen) {
      // The pointer is only compared with those in LijnLijst before it is used, so a line that has
      // left the drawing is skipped without being read. Its SchrijfNummer would not be set by the
      // numbering above either.
      if (std::find(LijnLijst.begin(), LijnLijst.end(), l) == LijnLijst.end()) continue;
      TFileLibl r;
      r.BlokID = b->BlokId;
      r.LijnNr = l->SchrijfNummer;
      SchrijfLibl(r);
    }
    for (QWidget* e : b->Elementen) {
      // Just one of HblkNr, DraaischijfID and PijlID is filled, which shows on reading what kind
      // of member it is. Elements absent from their own list are skipped.
      TFileLibl r;
      r.BlokID = b->BlokId;
      if (auto* h = dynamic_cast<u_bnvar::THandPunt*>(e);
          h && std::find(LijstMetHandPunt.begin(), LijstMetHandPunt.end(), h) != LijstMetHandPunt.end())
        r.HblkNr = h->Nummer;
      else if (auto* d = dynamic_cast<Wissels::TDraaischijf*>(e);
               d && std::find(LijstMetWissels.begin(), LijstMetWissels.end(), d) != LijstMetWissels.end())
        r.DraaischijfID = d->Id;
      else if (auto* p = dynamic_cast<Wissels::TPijl*>(e);
               p && std::find(LijstMetPijlen.begin(), LijstMetPijlen.end(), p) != LijstMetPijlen.end())
        r.PijlID = p->Id;
      else
        continue;
      SchrijfLibl(r);
    }
  }
  // 9. Hand points.
  for (u_bnvar::THandPunt* h : LijstMetHandPunt) {
    TFileHBlk r;
    r.HblkNr = static_cast<uint16_t>(h->Nummer);
    r.Top = h->y();
    r.Left = h->x();
    // Pagina does not hold a page for a hand point but whether it is drawn large. Its pages are in
    // Plaatsing.
    r.Pagina = h->property("groot").toBool() ? 1 : 0;
    r.Plaatsing = h->GeefPlaatsingTekst();
    SchrijfHblk(r);
  }
  // 10. Routes.
  for (TWisselStr* s : WisselStraat) {
    auto* vanH = dynamic_cast<u_bnvar::THandPunt*>(s->VanObject);
    auto* naarH = dynamic_cast<u_bnvar::THandPunt*>(s->NaarObject);
    auto* vanB = dynamic_cast<TBlokBaanOH*>(s->VanObject);
    auto* naarB = dynamic_cast<TBlokBaanOH*>(s->NaarObject);
    // A hand route needs a hand point at both ends and an ordinary route a block at both ends. A
    // route that lacks one has no usable ends and is not written.
    if (s->IsHandStraat ? (!vanH || !naarH) : (!vanB || !naarB)) continue;
    // Hand points are stored as negative numbers so that they cannot be mistaken for block ids: a
    // route between points 3 and 7 is written as -3 and -7.
    const int32_t van = s->IsHandStraat ? -vanH->Nummer : vanB->BlokId;
    const int32_t naar = s->IsHandStraat ? -naarH->Nummer : naarB->BlokId;
    if (s->IsHandStraat)
      for (size_t i = 0; i < s->HandBlokken.size(); ++i) {
        auto* b = dynamic_cast<TBlokBaanOH*>(s->HandBlokken[i]);
        if (!b) continue;
        TFileHwis r;
        r.VanHblk = static_cast<uint16_t>(vanH->Nummer);
        r.NaarHblk = static_cast<uint16_t>(naarH->Nummer);
        r.StraatNr = s->StraatNummer;
        // The position is the index in HandBlokken, so an entry that is skipped leaves a gap and
        // the later blocks keep their place.
        r.Positie = static_cast<uint16_t>(i);
        r.BlokID = b->BlokId;
        SchrijfHwis(r);
      }
    // A route between blocks is written only while the blocks are neighbours.
    if (!s->IsHandStraat && !(FormTool && FormTool->KiesBlokPaar(vanB->BlokId, naarB->BlokId, false))) continue;
    uint16_t teller = 0;
    // Fills what the records of one route have in common and numbers them 0, 1, 2 onwards, across
    // elements and lines together. The route's settings go only into record 0, whichever item
    // happens to be first. A route without items to write produces no record here.
    auto eerste = [&](TFileWstr& r) {
      r.NaarBlokID = naar;
      r.VanBlokID = van;
      r.StraatNr = s->StraatNummer;
      r.Volgnummer = teller++;
      if (r.Volgnummer != 0) return;
      // The signal is looked up by pointer before its id is read; one that is no longer in the
      // list is written as 0.
      r.VolgendSein = s->StraatSein && std::find(LijstMetSeinen.begin(), LijstMetSeinen.end(), s->StraatSein) !=
                                               LijstMetSeinen.end()
                          ? s->StraatSein->Id
                          : 0;
      r.Snelheid = s->MaxSnelheid;
      r.OpheffenBij = s->SnelheidOphefPunt;
      r.SnelheidKeuze = s->SnelheidKeuze;
      r.Toepassing = s->AltijdMaxSnelheid != 0;
      r.ToepassingStop = s->StopSnelheidSoort;
      r.Voorrang = s->Voorrang;
      r.Blokkaarten = s->ExtraBlokkaarten;
      r.BelgischKeper = s->BelgKeper != 0;
      r.RemwegTeKort = s->RemwegTekort != 0;
      r.Rangeer = s->VrijgaveTekst;
      if (s->IsHandStraat) {
        // Index 0 of the side arrays belongs to the blinking side and index 1 to the other.
        r.VanafKnipper = s->ZijdeSeinen[0];
        r.VanafNietKnipper = s->ZijdeSeinen[1];
        r.KnipperToegestaan = s->ZijdeToegestaan[0] != 0;
        r.NietKnipperToegestaan = s->ZijdeToegestaan[1] != 0;
        r.RichtingKnipper = s->ZijdeRichting[0];
        r.RichtingNietKnipper = s->ZijdeRichting[1];
      }
      r.Vrijgave = s->GeefBezetmelderTekst();
    };
    for (TStraatItem* it : s->StraatItems) {
      // The element must still be the one that its id leads to. If the id is gone or now leads to
      // another object, the item is skipped.
      Wissels::TWisselPre* e = it->Element ? WisselObject(it->Element->Id) : nullptr;
      if (!e || e != it->Element) continue;
      if (auto* w = dynamic_cast<Wissels::TWissel*>(e)) {
        // The position as the turnout itself reports it.
        const uint8_t oud = w->GeefStand();
        // The turnout is set to the route's position, asked what it makes of that, and put back.
        // The answer also replaces the value in the route item, so memory and file agree after
        // saving.
        w->ZetStand(it->Stand);
        it->Stand = w->GeefStand();
        w->ZetStand(oud);
      }
      TFileWstr r;
      eerste(r);
      r.WisselID = e->Id;
      r.Stand = it->Stand;
      r.BezetSpoor = it->Stand2;
      r.Waarde1 = it->Waarde32;
      r.Waarde2 = it->Waarde16;
      SchrijfWstr(r);
    }
    for (TStraatLijn* sl : s->StraatLijnen) {
      u_bnvar::TLijnen* l = ZoekLijnen(sl->LijnNr);
      // A line that belongs to a block has already been written with that block. Only loose lines
      // on the way are recorded with the route.
      if (!l || !BehoortLijnBijBlok(l).empty()) continue;
      TFileWstr r;
      eerste(r);
      r.LijnNr = l->SchrijfNummer;
      r.Waarde1 = sl->Waarde32;
      r.Waarde2 = sl->Waarde16;
      SchrijfWstr(r);
    }
  }
  // 11. In-block markers.
  for (TInBlokOH* m : InBlokLijst) {
    TFileInbl r;
    r.InblID = static_cast<uint16_t>(m->InblID);
    r.MidTop = m->MidTop;
    r.MidLeft = m->MidLeft;
    r.Pagina = static_cast<uint8_t>(m->Pagina);
    r.Formaat = 1;
    SchrijfInbl(r);
  }
  // 12. The tools window's lines.
  if (FormTool) {
    // These calls run inside the same rewrite, so a failure in the tools window also leaves the
    // old file in place. They come last, when the lines already have their file numbers.
    FormTool->SchrijfInBlokPunten();
    FormTool->SchrijfBezetWisLijn();
    FormTool->SchrijfOverloop();
  }
}

}  // namespace u_f_baan

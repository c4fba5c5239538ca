// Texts of the drawing: made from a layout-file record, new or as a copy,
// moved with the mouse and edited in place.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>

#include "ansi.h"
#include "berichten.h"
#include "geometrie.h"
#include "u_f_baan.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "u_varrdn_blokbeeld.h"

namespace u_f_baan {

// Fills a text in one of three ways: from a layout record (Rec), from another text (Bron), or
// blank with "Tekst". Rec wins when both are given, and Pagina, Top and Left are then ignored. If
// the making throws, the half-made text is deleted and null is returned.
TTekst* Tf_baan::MaakTekst(int Pagina, TTekst* Bron, const u_varfilbaan::TFileBaan* Rec, int Top, int Left) {
  auto* t = new TTekst(this);
  try {
    t->AutoSize = true;
    t->Transparent = true;
    t->OnDubbelKlik = [this](TTekst* x) { TekstDubbelKlik(x); };
    t->OnMuisNeer = [this](TTekst* x, QMouseEvent* e) { TekstMuisNeer(x, e); };
    t->OnMuisBeweging = [this](TTekst* x, QMouseEvent* e) { TekstMuisBeweging(x, e); };
    t->OnMuisOp = [this](TTekst* x, QMouseEvent* e) { TekstMuisOp(x, e); };
    if (Rec) {
      t->move(platform::BegrensPositie(Rec->Left), platform::BegrensPositie(Rec->Top));
      t->Pagina = Rec->Pagina;
      t->InvoerTekst = Rec->Tekst;
      t->TabNaar = Rec->TabNaar;
      t->SetAngle(Rec->Angle);
      // Name and size are kept as given, whatever font the system resolves.
      t->FontNaam = Rec->FontNaam;
      t->FontGrootte = Rec->FontGrootte;
      t->FontKleur = static_cast<platform::TColor>(Rec->FontKleur);
      t->Italic = Rec->Italic;
      t->Bold = Rec->Bold;
      t->StrikeOut = Rec->StrikeOut;
      t->Underline = Rec->Underline;
      t->BlokID = Rec->BlokID;
      t->SetBack(Rec->Back);
      t->SetBackColor(static_cast<platform::TColor>(Rec->BackColor));
      t->SetRandKleur(static_cast<platform::TColor>(Rec->RandKleur));
      t->BlokText = Rec->BlokText;
      t->BlokColor = Rec->BlokColor;
      t->SetBreedte(Rec->Breedte);
      t->SetHideNoText(Rec->HideNoText);
      t->BlokHuidig = Rec->BlokHuidig;
      t->LocStaatStil = Rec->LocStaatStil;
      t->OpnTekenen = Rec->OpnTekenen;
      t->Setrand(Rec->Rand);
      t->SpecInfo = Rec->SpecInfo;
      t->ToonTekstVan = Rec->ToonTekstVan;
      t->OpstID = Rec->OpstID;
      t->TelfID = Rec->TelfID;
      t->AcloID = Rec->AcloID;
      // Reads FontKleur, BackColor and BlokColor, so the record must have filled them by now.
      ZetBlokKleuren(t);
    } else {
      t->move(Left, Top);
      t->Pagina = Pagina;
      if (Bron) {
        t->InvoerTekst = Bron->InvoerTekst;
        t->TabNaar = Bron->TabNaar;
        t->BlokID = Bron->BlokID;
        t->SetBack(Bron->Back);
        t->BlokText = Bron->BlokText;
        t->BlokColor = Bron->BlokColor;
        t->SetBreedte(Bron->Breedte);
        t->SetHideNoText(Bron->HideNoText);
        t->BlokHuidig = Bron->BlokHuidig;
        t->LocStaatStil = Bron->LocStaatStil;
        t->OpnTekenen = Bron->OpnTekenen;
        t->SpecInfo = Bron->SpecInfo;
        t->OpstID = Bron->OpstID;
        t->TelfID = Bron->TelfID;
        t->AcloID = Bron->AcloID;
        // ToonTekstVan has to be in place before PlakOpmaak runs below, because that takes over
        // the width only when it is not 0.
        t->ToonTekstVan = Bron->ToonTekstVan;
      } else {
        t->InvoerTekst = "Tekst";
      }
      // Font, angle and edge are not taken from Bron itself but from the text whose layout was
      // last copied. Without such a text only the colours are set, from the free block style.
      if (GekopieerdeOpmaak)
        PlakOpmaak(t, GekopieerdeOpmaak);
      else
        ZetNieuweTekstKleuren(t);
    }
    t->PasFontToe();
    // 5. Block placeholders.
    if (t->BlokID > 0 && t->BlokText >= 1 && t->BlokText <= 3)
      if (TBlokBaanOH* b = BepaalBlok(t->BlokID)) {
        // With block number 7, BlokText 2 gives "7" and 1 or 3 gives "Blok: 7". This replaces
        // InvoerTekst itself, so it must come before ToonTekstWaarde, which reads it.
        if (t->BlokText == 2)
          t->InvoerTekst = std::to_string(b->BlokNummer);
        else
          t->InvoerTekst = "Blok: " + std::to_string(b->BlokNummer);
      }
    ToonTekstWaarde(t);
    t->setVisible(t->Pagina == HuidigePagina());
    t->lower();
  } catch (...) {
    delete t;
    return nullptr;
  }
  // Outside the try block: only a finished text enters the list.
  Teksten.push_back(t);
  Gewijzigd();
  return t;
}

// Turns InvoerTekst into what the text shows. Variable kinds go through ZetTekst with a value and
// the entered text; a plain text drops such options and becomes the caption as typed. Callers run
// it after changing the fields tested here.
void Tf_baan::ToonTekstWaarde(TTekst* Tekst) {
  const std::string& invoer = Tekst->InvoerTekst;
  if (Tekst->ToonTekstVan == 12) {
    Tekst->ZetTekst(std::string("\x1B") + (LogischeActiesWaar ? "1" : "0"), invoer);
  } else if (Tekst->ToonTekstVan == 1 && Tekst->BlokText >= 4 && Tekst->BlokText <= 8) {
    const TBlokBaanOH* b = BepaalBlok(Tekst->BlokID);
    // A block that is not found gives an empty value, not an error.
    Tekst->ZetTekst(b ? std::to_string(b->BlokNummer) : std::string(), invoer);
  } else if (Tekst->ToonTekstVan != 0 && invoer.find('|') != std::string::npos) {
    Tekst->ZetTekst({}, invoer);
  } else {
    Tekst->WisTekstOpties();
    Tekst->SetCaption(invoer);
  }
  Tekst->update();
}

// An open edit field is saved first, whatever the mode, so a click on another text does not lose
// what was typed.
void Tf_baan::TekstMuisNeer(TTekst* t, QMouseEvent* e) {
  BewaarTekstEdit();
  if (SoortActie != oaTekenen) return;
  if (e->buttons() == Qt::LeftButton) {
    t->Grijp = e->pos();
    InTekstActief(t);
  } else if (e->buttons() == Qt::RightButton) {
    InTekstActief(t);
    if (pop_tekstPopup(t)) pop_tekst->popup(e->globalPosition().toPoint());
  }
}

void Tf_baan::TekstMuisBeweging(TTekst* t, QMouseEvent* e) {
  if (SoortActie != oaTekenen || e->buttons() != Qt::LeftButton) return;
  // The mouse position is relative to the text, which itself moves along. Grabbed at x 5 and now
  // at x 12, a text at 100 goes to 107, and the pointer is at 5 again.
  t->move(t->pos() + e->pos() - t->Grijp);
  Gewijzigd();
}

// Ends a drag: a text let go left of or above the window comes back to 0, then snaps to the grid.
// A plain click passes here too and can shift a text that was off the grid.
void Tf_baan::TekstMuisOp(TTekst* t, QMouseEvent*) {
  if (SoortActie != oaTekenen) return;
  int top = std::max(0, t->y()), left = std::max(0, t->x());
  if (const int g = GetGridSize(); g != 0) {
    // Dividing as double keeps the fraction for the rounding: with grid 10, a top of 47 reaches
    // Rond as 4.7, where whole division would have left 4.
    top = Wissels::Rond(static_cast<double>(top) / g) * g;
    left = Wissels::Rond(static_cast<double>(left) / g) * g;
  }
  if (top != t->y() || left != t->x()) {
    t->move(left, top);
    Gewijzigd();
  }
}

void Tf_baan::TekstDubbelKlik(TTekst* Tekst) {
  if (SoortActie != oaTekenen) return;
  if (OpentEigenschappen(Tekst)) {
    PopTekst = Tekst;
    pop_tekstpropClick();
  } else {
    OpenTekstEdit(Tekst);
  }
}

// Lays the shared edit field over the text, filled with InvoerTekst and not with the shown value,
// so '|' and '@' can be edited. TekstInBewerking tells BewaarTekstEdit where the result goes.
void Tf_baan::OpenTekstEdit(TTekst* Tekst) {
  TekstInBewerking = Tekst;
  // Ten pixels wider than the text and at least 100: a text of 60 gets 100, one of 150 gets 160.
  edt_tekst->setGeometry(Tekst->x(), Tekst->y(), std::max(Tekst->width() + 10, 100), edt_tekst->sizeHint().height());
  edt_tekst->setText(platform::NaarQString(Tekst->InvoerTekst));
  edt_tekst->setFont(Tekst->font());
  QPalette pal = edt_tekst->palette();
  // The else branch matters too: the field is reused, and a fresh palette removes the background
  // of the text edited before.
  if (Tekst->BlokColor == 2 || Tekst->BlokColor == 3 || Tekst->Back)
    pal.setColor(QPalette::Base, platform::NaarQColor(Tekst->BackColor));
  else
    pal = QPalette();
  edt_tekst->setPalette(pal);
  edt_tekst->show();
  edt_tekst->raise();
  edt_tekst->setFocus();
}

// Closes the edit field and stores its contents. Without an open field it only clears
// TekstInBewerking, so callers need not check first.
void Tf_baan::BewaarTekstEdit() {
  QPointer<TTekst> t = TekstInBewerking;
  // Cleared before hide(), so a call caused by the field losing focus finds nothing left to save.
  TekstInBewerking = nullptr;
  if (!edt_tekst || !edt_tekst->isVisible()) return;
  edt_tekst->hide();
  if (!t) return;
  const std::string inhoud = platform::NaarAnsi(edt_tekst->text());
  if (inhoud != t->InvoerTekst) {
    Gewijzigd();
    t->InvoerTekst = inhoud;
    ToonTekstWaarde(t);
  }
}

// Copies how a text looks and some display options, not what it says or is linked to: InvoerTekst,
// ToonTekstVan, BlokText and the ids stay as they were.
void Tf_baan::PlakOpmaak(TTekst* Doel, const TTekst* Bron) {
  if (!Doel || !Bron) return;
  Doel->FontNaam = Bron->FontNaam;
  Doel->FontGrootte = Bron->FontGrootte;
  Doel->FontKleur = Bron->FontKleur;
  Doel->Italic = Bron->Italic;
  Doel->Bold = Bron->Bold;
  Doel->StrikeOut = Bron->StrikeOut;
  Doel->Underline = Bron->Underline;
  Doel->PasFontToe();
  Doel->SetAngle(Bron->Angle);
  Doel->SetBack(Bron->Back);
  Doel->SetBackColor(Bron->BackColor);
  Doel->BlokColor = Bron->BlokColor;
  if (Doel->ToonTekstVan != 0) Doel->SetBreedte(Bron->Breedte);
  Doel->SetHideNoText(Bron->HideNoText);
  Doel->BlokHuidig = Bron->BlokHuidig;
  Doel->LocStaatStil = Bron->LocStaatStil;
  Doel->OpnTekenen = Bron->OpnTekenen;
  Doel->SpecInfo = Bron->SpecInfo;
  Doel->SetRandKleur(Bron->RandKleur);
  Doel->Setrand(Bron->rand);
  Gewijzigd();
}

// A text linked to a block shows the colours it takes from the block as a
// free block has them.
void BlokKleuren(uint8_t BlokColor, platform::TColor& FontKleur, platform::TColor& Achtergrond) {
  // 1 replaces the font colour, 2 the background, 3 both; other values leave both arguments
  // untouched.
  if (BlokColor < 1 || BlokColor > 3) return;
  const u_varrdn::TBlokStijl vrij = u_varrdn::GeefBlokStijl(0);
  if (BlokColor != 2) FontKleur = vrij.FontKleur;
  if (BlokColor != 1) Achtergrond = vrij.Kleur;
}

// Works on copies of both colours, so the one that BlokColor does not govern is written back
// unchanged.
void Tf_baan::ZetBlokKleuren(TTekst* Tekst) {
  if (!Tekst || Tekst->BlokColor < 1 || Tekst->BlokColor > 3) return;
  platform::TColor font = Tekst->FontKleur, achter = Tekst->BackColor;
  BlokKleuren(Tekst->BlokColor, font, achter);
  if (font != Tekst->FontKleur) {
    Tekst->FontKleur = font;
    Tekst->PasFontToe();
  }
  Tekst->SetBackColor(achter);
  Tekst->update();
}

void Tf_baan::ZetNieuweTekstKleuren(TTekst* Tekst) {
  if (!Tekst) return;
  const u_varrdn::TBlokStijl vrij = u_varrdn::GeefBlokStijl(0);
  Tekst->FontKleur = vrij.FontKleur;
  Tekst->PasFontToe();
  Tekst->SetBackColor(vrij.Kleur);
  Tekst->update();
}

// Flips the one outcome shared by the texts of kind 12 and redraws them at once.
void Tf_baan::pop_newlogactClick() {
  LogischeActiesWaar = !LogischeActiesWaar;
  if (pop_newlogact) pop_newlogact->setChecked(LogischeActiesWaar);
  for (TTekst* t : Teksten)
    if (t->ToonTekstVan == 12) ToonTekstWaarde(t);
}

bool Tf_baan::HeeftLogischeActieTekst() const {
  return std::any_of(Teksten.begin(), Teksten.end(), [](const TTekst* t) { return t->ToonTekstVan == 12; });
}

// The returned message decides: empty means accepted. Fout is false for the angle and empty-text
// messages and true for the later ones, so it tells kinds of rejection apart and does not by
// itself mean acceptance.
std::string ControleerTekstInvoer(const TTekstInvoer& I, bool* Fout) {
  if (Fout) *Fout = false;
  const int h = I.Hoek;
  if (I.Achtergrond && h != 0 && h != 90 && h != 180 && h != 270 && h != 360)
    return "Ongeldige waarde als hoek. Bij het gebruik van een achtergrond zijn alleen 0,90,180,270,360 toegestaan!";
  const uint8_t c = I.Code;
  if (platform::Trim(I.Tekst).empty() && !(c == 1 && I.BlokText != 0)) return "Er is geen tekst ingevuld!";
  if (Fout) *Fout = true;
  if (c == 1 && !I.BlokGekozen) return "Er is nog geen blok geselecteerd!";
  if (c == 2 && !I.TelfGekozen) return "Er is nog geen telfunctie geselecteerd!";
  if ((c == 3 || c == 13 || c == 16 || c == 17) && !I.OpstGekozen) return "Er is nog geen blokgroep geselecteerd!";
  if (c == 12 && !I.AcloGekozen) return "Er is nog geen logische actie geselecteerd!";
  const std::string kop =
      "Er is geen tekst opgegeven achter |. Verwijder of dit teken of plaats de tekst erachter. ";
  if (I.Tekst.find('|') != std::string::npos) {
    const std::vector<std::string> items = platform::Splits(I.Tekst, '|');
    // Kinds with one variable value need a fallback after the first '|': "Spoor @|" is refused,
    // "Spoor @|vrij" passes.
    if ((c == 1 || c == 2 || c == 3 || c == 13 || c == 16 || c == 17) && (items.size() < 2 || items[1].empty()))
      return kop + "Deze tekst wordt getoond als er geen variabele waarde wordt getoond.";
    if (c == 12 && items.back().empty())
      return kop +
             "Deze tekst wordt getoond afhankelijk van de waarde van de logische actie. Voorbeeld van juiste tekst: "
             "'Uitkomst @|Inrijden|Uitrijden'. De waarde na het eerste pipe teken wordt getoond als de logische actie "
             "waar is. De waarde na het tweede pipe teken wordt getoond als de logische actie niet waar is.";
  }
  // Block texts need the '@' from BlokText 4 on, where ToonTekstWaarde starts to fill in a block
  // number.
  const bool apenstaart = (c == 1 && I.BlokText >= 4) || c == 2 || c == 3 || c == 16 || c == 17 || c == 13 ||
                          c == 14 || c == 15 || c == 12;
  // Exactly one '@' splits a text in two: "Lok @ weg" gives 2 parts, none gives 1 and two give 3.
  if (apenstaart && platform::Splits(I.Tekst, '@').size() != 2)
    return "Er moet 1 @ in de tekst worden opgenomen! Op deze plek wordt de variabele waarde geplaatst";
  if (Fout) *Fout = false;
  return {};
}

}  // namespace u_f_baan

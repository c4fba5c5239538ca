// Loading the stored layout into the designer: one pass over Baan.dba per
// tag, each from the file's first line, so the order of the lines in the file
// does not matter.
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QListWidget>
#include <algorithm>

#include "Draaischijf.h"
#include "ansi.h"
#include "berichten.h"
#include "geometrie.h"
#include "u_f_baan.h"
#include "u_f_bntl.h"
#include "u_prcfil.h"
#include "u_varfilbaan.h"
#include "u_varia.h"

namespace u_f_baan {

namespace {

// The release rules of format 0 and 1: a release point of at most 0 (a
// non-number counts as 999) becomes that number minus 10000.
std::string ZetVrijgaveOm(const std::string& Tekst) {
  // Items are separated by commas and their fields by bars; only the second field can change.
  // "5|0,6|12" becomes "5|-10000,6|12", and a release point of -3 becomes -10003.
  std::vector<std::string> items = platform::Splits(Tekst, ',');
  std::string uit;
  for (size_t i = 0; i < items.size(); ++i) {
    std::vector<std::string> v = platform::Splits(items[i], '|');
    if (v.size() >= 2) {
      int n = 999;
      try {
        size_t pos = 0;
        n = std::stoi(v[1], &pos);
        // stoi stops at the first character that is not a digit, so "12x" would pass as 12.
        // Comparing pos with the length makes such text count as a non-number, and 999 leaves the
        // field as it was.
        if (pos != v[1].size()) n = 999;
      } catch (const std::exception&) {
        n = 999;
      }
      if (n <= 0) v[1] = std::to_string(n - 10000);
    }
    std::string item;
    for (size_t j = 0; j < v.size(); ++j) item += (j ? "|" : "") + v[j];
    uit += (i ? "," : "") + item;
  }
  return uit;
}

}  // namespace

// The passes build on each other: placements, links and routes look up objects by id that earlier
// passes made. Blocks, elements, lines and hand points must therefore exist before steps 12 to 16.
// Breedte and Hoogte start at zero and are fed through Groei along the way, for the resize after
// step 11.
void Tf_baan::LaadOntwerp() {
  using namespace u_varfilbaan;
  Breedte = Hoogte = 0;
  // 1. Pages.
  while (tab_pagina->count() > 0) tab_pagina->removeTab(0);
  OpenBaanVanAf(Map);
  while (LeesBaan()) {
    // Baan records hold more than pages; "T" marks a page here, and step 11 reads the same records
    // again for the "L" texts.
    if (RecBaan->Soort != "T") continue;
    const int i = tab_pagina->addTab(platform::NaarQString(platform::Trim(RecBaan->Tekst)));
    if (RecBaan->Actief) DefaultPagina = static_cast<uint8_t>(i);
  }
  // Keeps at least one tab, because the steps below place and show things on page 0.
  if (tab_pagina->count() == 0) tab_pagina->addTab(platform::NaarQString("Pagina 1"));
  tab_pagina->setCurrentIndex(0);
  VulPaginaMenus();

  // 2. Blocks.
  OpenBlok(0, {}, Map);
  while (LeesBlok()) {
    TBlokBaanOH* b = MaakBlok(RecBlok->BlokID, RecBlok->BlokNr, RecBlok->NetwerkOvergang);
    if (FormTool) FormTool->VoegBlokToe(b->BlokNummer, b);
  }
  SluitBlok();
  if (FormTool) FormTool->SorteerBlokken();

  // 3. Block placements.
  OpenBaanVanAf(Map);
  // A placement whose block id is unknown is skipped. BegrensPositie is applied to the stored
  // coordinates before they are used.
  while (LeesPblk())
    if (TBlokBaanOH* b = BepaalBlok(RecPblk->BlokID))
      b->ZetPlaatsing(RecPblk->Pagina, platform::BegrensPositie(RecPblk->Left), false,
                      platform::BegrensPositie(RecPblk->Top));

  // 4. Unplaced blocks.
  int c = 0, r = 0;
  // Blocks without any placement go on page 0 in rows of ten, 18 pixels apart. The second lands at
  // left 19, top 1, and the eleventh starts a new row at left 1, top 19.
  for (TBlokBaanOH* b : BlokLijst) {
    if (b->AantalPlaatsingen() == 0) {
      b->ZetPlaatsing(0, 18 * c + 1, false, 18 * r + 1);
      if (++c == 10) {
        c = 0;
        ++r;
      }
    }
  }
  for (TBlokBaanOH* b : BlokLijst) b->ToonOpPagina(0);

  // 5. Track elements.
  OpenBaanVanAf(Map);
  while (LeesWiss()) {
    // A copy, so that the address handed to the Maak calls does not point into the reader's own
    // record.
    const TFileWiss rec = *RecWiss;
    const std::string soort = platform::HoofdLetters(rec.TypeString);
    Wissels::TWisselPre* e = nullptr;
    try {
      // S, O and B are recognised in either case through soort, while the single signs and "P" are
      // compared with the stored text itself. Whatever matches none of the branches is made as a
      // turnout, so a new type code needs its branch before the final else.
      if (!soort.empty() && soort[0] == 'S') {
        e = MaakSein(rec.Nummer, 0, nullptr, {}, -1, &rec, 0, 0);
      } else if (!soort.empty() && soort[0] == 'O') {
        e = MaakOntkoppel(rec.Nummer, 0, nullptr, {}, &rec, 0, 0);
      } else if (!soort.empty() && soort[0] == 'B' && soort.size() == 2) {
        // The direction codes compare exactly: "bh" is not "BH".
        Wissels::TStootBlokRichting ri = Wissels::sbrRBLO;
        if (rec.TypeString == "BH")
          ri = Wissels::sbrHorizontaal;
        else if (rec.TypeString == "BV")
          ri = Wissels::sbrVerticaal;
        else if (rec.TypeString == "BL")
          ri = Wissels::sbrLBRO;
        e = MaakStootblok(0, ri, &rec, 0, 0);
      } else if (rec.TypeString == "*") {
        e = MaakDraaischijf(rec.Nummer, 0, nullptr, &rec, 0, 0);
      } else if (rec.TypeString == "@") {
        e = MaakSchakelaar(rec.Nummer, 0, nullptr, &rec, 0, 0);
      } else if (rec.TypeString == "#") {
        e = MaakPerron(0, nullptr, &rec, 0, 0);
      } else if (rec.TypeString == "P") {
        e = MaakPijl(0, nullptr, &rec, 0, 0);
      } else {
        e = MaakWissel(rec.Nummer, 0, nullptr, {}, &rec, 0, 0);
      }
    } catch (const std::exception& ex) {
      // One element that cannot be made is logged and skipped, so the rest of the layout still
      // loads.
      platform::LogRegel("Baanontwerp: element " + std::to_string(rec.WisselID) + " overgeslagen: " + ex.what());
      continue;
    }
    // Passes the right and bottom edge of the element. The sum is made in 64 bits, so a large
    // stored position cannot overflow an int before Groei sees it.
    if (e) Groei(int64_t{e->GeefMaxLinks()} + e->width(), int64_t{e->GeefMaxBoven()} + e->height());
  }

  // 6. Lines.
  OpenBaanVanAf(Map);
  while (LeesLijn()) {
    const TFileLijn rec = *RecLijn;
    VoegLijnPuntToe(rec.LijnNr, rec.Pagina, platform::BegrensPositie(rec.X), platform::BegrensPositie(rec.Y), false);
    Groei(int64_t{rec.X} + 3, rec.Y);
  }

  // 7. In-block markers.
  OpenBaanVanAf(Map);
  while (LeesInbl()) {
    TInBlokOH* m = MaakInBlok(RecInbl->InblID, RecInbl->Pagina, platform::BegrensPositie(RecInbl->MidTop),
                              platform::BegrensPositie(RecInbl->MidLeft));
    Groei(int64_t{m->x()} + m->width(), int64_t{m->y()} + m->height());
  }

  // 8. Crossover rules.
  OpenBaanVanAf(Map);
  while (LeesWove())
    if (FormTool) FormTool->LeesOverloopRegel(*RecWove);

  // 9. Hand points.
  OpenBaanVanAf(Map);
  while (LeesHblk()) {
    u_bnvar::THandPunt* h = MaakHandPunt(RecHblk->HblkNr, RecHblk->Pagina, RecHblk->Plaatsing,
                                         platform::BegrensPositie(RecHblk->Top), platform::BegrensPositie(RecHblk->Left));
    // Page 0 is the tab selected in step 1, so the hand point is shown as it belongs on that page.
    h->ToonOpPagina(0);
    Groei(int64_t{h->GeefMaxLinks()} + h->width(), int64_t{h->GeefMaxBoven()} + h->height());
  }

  // 10. Block panels.
  for (TBlokBaanOH* b : BlokLijst) Groei(int64_t{b->GeefMaxLinks()} + b->width(), int64_t{b->GeefMaxBoven()} + b->height());

  // 11. Texts.
  OpenBaanVanAf(Map);
  while (LeesBaan()) {
    if (RecBaan->Soort != "L") continue;
    const TFileBaan rec = *RecBaan;
    if (TTekst* t = MaakTekst(rec.Pagina, nullptr, &rec, 0, 0))
      Groei(int64_t{t->x()} + t->width(), int64_t{t->y()} + t->height());
  }
  // When either size is still 0 the window keeps its present size. Otherwise a width of 40 is
  // raised to 100 and gives 105; the height also gets room for the tab bar, and both stop at Qt's
  // largest widget size.
  if (Breedte != 0 && Hoogte != 0)
    resize(std::min(std::max(Breedte, 100) + 5, QWIDGETSIZE_MAX),
           std::min(std::max(Hoogte, 70) + 5 + tab_pagina->sizeHint().height(), QWIDGETSIZE_MAX));

  // 12. Block links.
  OpenBaanVanAf(Map);
  while (LeesLibl()) {
    TBlokBaanOH* b = BepaalBlok(RecLibl->BlokID);
    if (!b) continue;
    // The four ids are tested separately, so one record can link several things to its block.
    // Values below 1 mean no link, and an id that finds nothing is passed over.
    if (RecLibl->LijnNr >= 1)
      if (u_bnvar::TLijnen* l = ZoekLijnen(RecLibl->LijnNr)) b->VoegLijnenToe(l);
    if (RecLibl->HblkNr >= 1)
      if (u_bnvar::THandPunt* h = BepaalHandPunt(RecLibl->HblkNr)) b->KoppelElement(true, h);
    if (RecLibl->DraaischijfID >= 1)
      if (Wissels::TWisselPre* e = WisselObject(RecLibl->DraaischijfID)) b->KoppelElement(true, e);
    if (RecLibl->PijlID >= 1)
      if (Wissels::TWisselPre* e = WisselObject(RecLibl->PijlID)) b->KoppelElement(true, e);
  }

  // 13, 14. Routes.
  const int16_t conv = static_cast<int16_t>(GeefConv("wstr"));
  OpenBaanVanAf(Map);
  while (LeesWstr(conv)) LaadRoute(*RecWstr, conv);

  // 15. Hand-route blocks.
  OpenBaanVanAf(Map);
  while (LeesHwis()) {
    u_bnvar::THandPunt* van = BepaalHandPunt(RecHwis->VanHblk);
    u_bnvar::THandPunt* naar = BepaalHandPunt(RecHwis->NaarHblk);
    TBlokBaanOH* b = BepaalBlok(RecHwis->BlokID);
    // The route must already exist from the route pass. It is looked up as kind 1, the value
    // LaadRoute gives to routes between hand points.
    if (!van || !naar || !b) continue;
    if (TWisselStr* s = ZoekStraat(1, van, naar, RecHwis->StraatNr)) s->ToggleBlok(b);
  }

  // 16. Detector links.
  OpenBaanVanAf(Map);
  while (LeesBzwl()) {
    if (!FormTool) break;
    const TFileBzwl rec = *RecBzwl;
    // ZetInBezetLijst is not given a detector number, so the combo box is first set to the one
    // from the record. A number that is not in the list is skipped.
    const int i = FormTool->cmb_bezetnummer->findText(platform::NaarQString(u_prcfil::BezetNaarString(rec.BezetNr)));
    if (i < 0) continue;
    FormTool->cmb_bezetnummer->setCurrentIndex(i);
    if (rec.LijnNr != 0)
      if (u_bnvar::TLijnen* l = ZoekLijnen(rec.LijnNr); l && BehoortLijnBijBlok(l).empty())
        FormTool->ZetInBezetLijst(l, true);
    if (rec.WisselID != 0)
      if (auto* w = dynamic_cast<Wissels::TWissel*>(WisselObject(rec.WisselID))) FormTool->ZetInBezetLijst(w, true);
    if (rec.InblID != 0)
      if (TInBlokOH* m = GetInBlokOH(rec.InblID)) FormTool->ZetInBezetLijst(m, true);
    if (rec.HblkNr != 0)
      if (u_bnvar::THandPunt* h = BepaalHandPunt(rec.HblkNr)) FormTool->ZetInBezetLijst(h, true);
  }
  SluitBaan();
  // The pass above left the combo box on the last detector it handled; this puts it back on the
  // first.
  if (FormTool && FormTool->cmb_bezetnummer->count() > 0) FormTool->cmb_bezetnummer->setCurrentIndex(0);

  // 17. Signal couplings.
  KoppelSeinen();
  // Comes after all the steps, so a freshly loaded layout starts with the save button disabled.
  if (tbb_saveba) tbb_saveba->setEnabled(false);
}

// Turns stored ids into pointers after all elements are loaded, because a signal may refer to one
// that comes later in the file. Id 0, or an id that is not a signal, gives nullptr.
void Tf_baan::KoppelSeinen() {
  for (TSeinPlus* s : LijstMetSeinen) {
    s->Koppeling = s->KoppelingId != 0 ? dynamic_cast<TSeinPlus*>(WisselObject(s->KoppelingId)) : nullptr;
    s->DuitsHoofd = s->DuitsHoofdId != 0 ? dynamic_cast<TSeinPlus*>(WisselObject(s->DuitsHoofdId)) : nullptr;
  }
}

// Handles one record, which adds one element or one line entry to a route. Records with the same
// kind, ends and number build up the same route, so this is called once for each record.
void Tf_baan::LaadRoute(const u_varfilbaan::TFileWstr& r, int16_t Conv) {
  // 1. Ends.
  const uint8_t soort = (r.VanBlokID < 0 || r.NaarBlokID < 0) ? 1 : 0;
  QObject* van = nullptr;
  QObject* naar = nullptr;
  if (soort == 1) {
    // Widened before abs, because the absolute value of the lowest int does not fit in an int.
    van = BepaalHandPunt(static_cast<int>(std::abs(int64_t{r.VanBlokID})));
    naar = BepaalHandPunt(static_cast<int>(std::abs(int64_t{r.NaarBlokID})));
  } else {
    van = BepaalBlok(r.VanBlokID);
    naar = BepaalBlok(r.NaarBlokID);
  }
  // Without both ends there is no route to attach to, so the record is dropped.
  if (!van || !naar) return;
  // 2. The route.
  TWisselStr* s = ZoekStraat(soort, van, naar, r.StraatNr);
  // Speed, priority, release and the other route settings come from the first record of a route;
  // later records only add their element or line.
  if (!s) {
    s = new TWisselStr;
    s->IsHandStraat = soort;
    s->VanObject = van;
    s->NaarObject = naar;
    s->StraatNummer = static_cast<uint8_t>(r.StraatNr);
    s->MaxSnelheid = r.Snelheid;
    s->SnelheidKeuze = r.SnelheidKeuze;
    s->SnelheidOphefPunt = r.OpheffenBij;
    s->AltijdMaxSnelheid = r.Toepassing ? 1 : 0;
    s->StopSnelheidSoort = r.ToepassingStop;
    s->Voorrang = r.Voorrang;
    s->ExtraBlokkaarten = r.Blokkaarten;
    s->BelgKeper = r.BelgischKeper;
    s->RemwegTekort = r.RemwegTeKort;
    s->ZetBezetmelderTekst(r.Vrijgave);
    // Formats 0 and 1 store release points differently and are converted here, so the route holds
    // the same notation whatever the format.
    s->VrijgaveTekst = Conv < 2 ? ZetVrijgaveOm(r.Rangeer) : r.Rangeer;
    if (soort == 1) {
      s->ZijdeSeinen[0] = r.VanafKnipper;
      s->ZijdeSeinen[1] = r.VanafNietKnipper;
      s->ZijdeToegestaan[0] = r.KnipperToegestaan;
      s->ZijdeToegestaan[1] = r.NietKnipperToegestaan;
      s->ZijdeRichting[0] = r.RichtingKnipper;
      s->ZijdeRichting[1] = r.RichtingNietKnipper;
    }
    s->StraatSein = r.VolgendSein >= 1 ? dynamic_cast<TSeinPlus*>(WisselObject(r.VolgendSein)) : nullptr;
    VoegStraatIn(s);
  }
  // 3. The element.
  Wissels::TWisselPre* e = r.WisselID != 0 ? WisselObject(r.WisselID) : nullptr;
  // A turnout drawn twice may occur only once as an item in a route. If a namesake of the same
  // decoder kind is already there, e is cleared and the record becomes a line entry. Number 0 is
  // exempt, and the same turnout object does not count as its own namesake.
  if (auto* w = dynamic_cast<Wissels::TWissel*>(e); w && w->WisselNummer != 0) {
    for (TStraatItem* it : s->StraatItems) {
      auto* a = dynamic_cast<Wissels::TWissel*>(it->Element);
      if (a && a != w && a->WisselNummer == w->WisselNummer && a->FunctieDecoderSoort == w->FunctieDecoderSoort) {
        e = nullptr;
        break;
      }
    }
  }
  // Reached by records without an element, with an unknown id, or with a namesake already in the
  // route. Their line number and values are kept, so the record is not lost.
  if (!e) {
    // 4. A line entry.
    auto* l = new TStraatLijn;
    l->LijnNr = r.LijnNr;
    l->Waarde32 = r.Waarde1;
    l->Waarde16 = r.Waarde2;
    s->StraatLijnen.push_back(l);
    return;
  }
  // 5. An item.
  auto* it = new TStraatItem;
  it->Element = e;
  it->Waarde16 = r.Waarde2;
  // What is copied depends on the kind of element: a turntable gets only Stand, and kinds not
  // named here get neither Stand nor Waarde32 and keep the initial values of TStraatItem.
  if (dynamic_cast<Wissels::TSchakelaar*>(e) || dynamic_cast<Wissels::TPijl*>(e)) {
    it->Stand = r.Stand;
    it->Waarde32 = r.Waarde1;
  } else if (dynamic_cast<Wissels::TDraaischijf*>(e)) {
    it->Stand = r.Stand;
  } else if (dynamic_cast<Wissels::TWissel*>(e)) {
    it->Stand = r.Stand;
    it->Waarde32 = r.Waarde1;
    // A zero is not copied, so Stand2 then keeps its initial value.
    if (r.BezetSpoor != 0) it->Stand2 = static_cast<uint8_t>(r.BezetSpoor);
  }
  s->VoegItemIn(it);
}

}  // namespace u_f_baan

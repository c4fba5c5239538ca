// Routes under design: between two block panels or two hand points, the
// elements they set and the line sets they light.
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QComboBox>
#include <QListWidget>
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "Draaischijf.h"
#include "ansi.h"
#include "u_f_baan.h"
#include "u_f_bntl.h"
#include "u_prcfil.h"
#include "u_varia.h"

namespace u_f_baan {

// The cast decides: -1 means that the element is no turnout or is null, so 0 remains a number a
// turnout can have.
int TStraatItem::WisselNummer() const {
  auto* w = dynamic_cast<Wissels::TWissel*>(Element);
  return w ? w->WisselNummer : -1;
}

int TStraatItem::SchakelNummer() const {
  auto* s = dynamic_cast<Wissels::TSchakelaar*>(Element);
  return s ? s->SchakelNr : -1;
}

TWisselStr::TWisselStr() = default;

// The route owns its items and line entries. The elements, blocks and signal they refer to belong
// to others and are not deleted here.
TWisselStr::~TWisselStr() {
  for (TStraatItem* i : StraatItems) delete i;
  for (TStraatLijn* l : StraatLijnen) delete l;
}

// Returns whether the block is in the list afterwards: true when added, false when taken out. A
// block therefore occurs at most once.
bool TWisselStr::ToggleBlok(u_bnvar::TBlokBaan* Blok) {
  auto it = std::find(HandBlokken.begin(), HandBlokken.end(), Blok);
  if (it != HandBlokken.end()) {
    HandBlokken.erase(it);
    return false;
  }
  HandBlokken.push_back(Blok);
  return true;
}

bool TWisselStr::KomtLijnVoor(int Nr) const { return OphalenLijnLijst(Nr) != nullptr; }

TStraatLijn* TWisselStr::OphalenLijnLijst(int Nr) const {
  for (TStraatLijn* l : StraatLijnen)
    if (l->LijnNr == Nr) return l;
  return nullptr;
}

// Makes new items and lines, so each route deletes its own. The ends, the number and IsHandStraat
// are not copied; the receiving route keeps its place in the design. Bron must be another route,
// as the own lists are emptied before its lists are read. A null Bron empties the lists and leaves
// the other fields alone.
void TWisselStr::Kopieer(const TWisselStr* Bron) {
  for (TStraatItem* i : StraatItems) delete i;
  for (TStraatLijn* l : StraatLijnen) delete l;
  StraatItems.clear();
  StraatLijnen.clear();
  HandBlokken.clear();
  if (!Bron) return;
  for (TStraatLijn* l : Bron->StraatLijnen) StraatLijnen.push_back(new TStraatLijn(*l));
  for (TStraatItem* i : Bron->StraatItems) StraatItems.push_back(new TStraatItem(*i));
  HandBlokken = Bron->HandBlokken;
  StopSnelheidSoort = Bron->StopSnelheidSoort;
  MaxSnelheid = Bron->MaxSnelheid;
  SnelheidKeuze = Bron->SnelheidKeuze;
  AltijdMaxSnelheid = Bron->AltijdMaxSnelheid;
  SnelheidOphefPunt = Bron->SnelheidOphefPunt;
  ExtraBlokkaarten = Bron->ExtraBlokkaarten;
  StraatSein = Bron->StraatSein;
  BelgKeper = Bron->BelgKeper;
  RemwegTekort = Bron->RemwegTekort;
  // Takes the text the getter works out and not the stored field, so a text derived from
  // ExtraBlokkaarten becomes a stored text in the copy.
  BezetmelderTekst = Bron->GeefBezetmelderTekst();
  VrijgaveTekst = Bron->VrijgaveTekst;
  for (int i = 0; i < 2; ++i) {
    ZijdeSeinen[i] = Bron->ZijdeSeinen[i];
    ZijdeToegestaan[i] = Bron->ZijdeToegestaan[i];
    ZijdeRichting[i] = Bron->ZijdeRichting[i];
  }
  Voorrang = Bron->Voorrang;
}

void TWisselStr::ZetBezetmelderTekst(const std::string& Tekst) {
  // With system 3 no text is kept; GeefBezetmelderTekst then derives it from ExtraBlokkaarten.
  BezetmelderTekst = u_varia::DigitaalSysteem == 3 ? std::string() : Tekst;
}

std::string TWisselStr::GeefBezetmelderTekst() const {
  // A stored text counts only while WisselsVrij is on. Otherwise system 3 derives one and other
  // systems give an empty text.
  if (!BezetmelderTekst.empty() && u_varia::WisselsVrij) return BezetmelderTekst;
  if (u_varia::DigitaalSysteem != 3) return {};
  std::string kaarten = ExtraBlokkaarten;
  // Commas and bars both separate the cards; bars at the end are dropped.
  std::replace(kaarten.begin(), kaarten.end(), ',', '|');
  while (!kaarten.empty() && kaarten.back() == '|') kaarten.pop_back();
  std::string uit;
  for (const std::string& c : platform::Splits(kaarten, '|')) {
    if (c.empty()) continue;
    // Each card stands for its first input: for "A,B," the numbers of "A.1" and "B.1" are looked
    // up, and if these are 1 and 17 the result is "1*|17*". Without any card it is a lone "*".
    uit += (uit.empty() ? "" : "|") + std::to_string(u_prcfil::BezetNaarNummer(c + ".1")) + "*";
  }
  return uit.empty() ? "*" : uit;
}

void TWisselStr::VoegItemIn(TStraatItem* Item) {
  // Arrows stay last, in ascending element id.
  auto* pijl = dynamic_cast<Wissels::TPijl*>(Item->Element);
  size_t pos = StraatItems.size();
  // Walks back over the arrows at the end. With a turnout, arrow 3 and arrow 7 in the list, arrow
  // 5 lands between the arrows and a second turnout lands before arrow 3.
  while (pos > 0) {
    auto* vorige = dynamic_cast<Wissels::TPijl*>(StraatItems[pos - 1]->Element);
    if (!vorige) break;
    if (pijl && vorige->Id <= pijl->Id) break;
    --pos;
  }
  StraatItems.insert(StraatItems.begin() + static_cast<std::ptrdiff_t>(pos), Item);
}

// Brings the route in line with the element's present state: a set element is added or has its
// position refreshed, one no longer set loses its item. The element must therefore have its new
// state before this call.
void TWisselStr::ZetElement(Wissels::TWisselPre* Element) {
  if (!Element) return;
  auto* w = dynamic_cast<Wissels::TWissel*>(Element);
  TStraatItem* gevonden = nullptr;
  for (TStraatItem* it : StraatItems) {
    // Numbered turnouts match on number and decoder kind, so two drawn turnouts with the same pair
    // share one item. Turnouts numbered 0 and all other elements match on id.
    if (w && w->WisselNummer != 0) {
      auto* a = dynamic_cast<Wissels::TWissel*>(it->Element);
      if (a && a->WisselNummer == w->WisselNummer && a->FunctieDecoderSoort == w->FunctieDecoderSoort) {
        gevonden = it;
        break;
      }
    } else if (it->Element && it->Element->Id == Element->Id) {
      gevonden = it;
      break;
    }
  }
  bool inStraat = Element->Bezet;
  // Arrows and turnout types are asked through their own class, which overrides the value read
  // from the base.
  if (auto* p = dynamic_cast<Wissels::TPijl*>(Element)) inStraat = p->Bezet;
  if (auto* b = dynamic_cast<Wissels::TWisselBasis*>(Element)) inStraat = b->Getbezet();
  if (!gevonden && !inStraat) return;
  if (gevonden && !inStraat) {
    // The pointer leaves the list before the item is deleted, so the list never holds a dead item.
    StraatItems.erase(std::find(StraatItems.begin(), StraatItems.end(), gevonden));
    delete gevonden;
    return;
  }
  if (!gevonden) {
    gevonden = new TStraatItem;
    gevonden->Element = Element;
    VoegItemIn(gevonden);
  }
  // What Stand holds depends on the type: on or off for a switch, the chosen position for a
  // turntable, mirrored or not for an arrow. A shared item keeps its first Element but takes the
  // position of the one passed in. Types not listed leave Stand untouched.
  if (auto* s = dynamic_cast<Wissels::TSchakelaar*>(Element)) {
    gevonden->Stand = s->Aan ? 1 : 0;
  } else if (auto* d = dynamic_cast<Wissels::TDraaischijf*>(Element)) {
    gevonden->Stand = d->Gekozen;
  } else if (auto* p = dynamic_cast<Wissels::TPijl*>(Element)) {
    gevonden->Stand = p->Spiegelen ? 1 : 0;
  } else if (w) {
    gevonden->Stand = w->GeefStand();
    gevonden->Stand2 = w->KruisingSpoor;
  }
}

// Compares the pointer itself and not number or id as ZetElement does, so an item that refers to
// another turnout of the same number stays.
bool TWisselStr::VerwijderElement(const Wissels::TWisselPre* Element) {
  bool weg = false;
  for (auto it = StraatItems.begin(); it != StraatItems.end();) {
    if ((*it)->Element == Element) {
      delete *it;
      // erase returns the next entry, so the iterator is only moved on in the other branch.
      it = StraatItems.erase(it);
      weg = true;
    } else {
      ++it;
    }
  }
  return weg;
}

void TWisselStr::VerwijderLijn(int Nr) {
  for (auto it = StraatLijnen.begin(); it != StraatLijnen.end();) {
    if ((*it)->LijnNr == Nr) {
      delete *it;
      it = StraatLijnen.erase(it);
    } else {
      ++it;
    }
  }
}

// ---------------------------------------------------------------------------
// The designer's routes

TWisselStr* Tf_baan::ZoekStraat(uint8_t Soort, const QObject* Van, const QObject* Naar, int Nummer) const {
  // Direction counts: a route from A to B is not found when B to A is asked. Empty routes are
  // passed over, which is why ActieveStraat searches for those itself.
  if (!Van || !Naar) return nullptr;
  TWisselStr* eerste = nullptr;
  for (TWisselStr* s : WisselStraat) {
    if (s->IsLeeg() || s->IsHandStraat != Soort || s->VanObject != Van || s->NaarObject != Naar) continue;
    // Number 255 asks whether there is more than one route: the second one found is returned, and
    // a single route gives null.
    if (Nummer == 255) {
      if (eerste && eerste != s) return s;
      eerste = s;
    } else if (s->StraatNummer == Nummer) {
      return s;
    }
  }
  return nullptr;
}

void Tf_baan::VoegStraatIn(TWisselStr* Straat) {
  // Before the first higher number: routes of equal numbers keep their order,
  // so loading and saving again does not swap them.
  auto it = std::find_if(WisselStraat.begin(), WisselStraat.end(),
                         [Straat](const TWisselStr* s) { return s->StraatNummer > Straat->StraatNummer; });
  // With numbers 0, 1, 1, 2 a new 1 goes in just before the 2; without a higher number it goes at
  // the end.
  WisselStraat.insert(it, Straat);
}

TWisselStr* Tf_baan::GetWisselStraatObject(int Nummer) const {
  if (!FormTool) return nullptr;
  if (SoortActie == oaWisselStraten) {
    if (FormTool->StraatVanId < 1 || FormTool->StraatNaarId < 1) return nullptr;
    // A negative number means the one selected in the box; a box without a selection has index -1
    // and counts as route 0.
    if (Nummer < 0) Nummer = std::max(0, FormTool->cmb_straatnr->currentIndex());
    return ZoekStraat(0, BepaalBlok(FormTool->StraatVanId), BepaalBlok(FormTool->StraatNaarId), Nummer);
  }
  if (SoortActie == oaHandStraten) {
    if (!FormTool->HandPunt1 || !FormTool->HandPunt2) return nullptr;
    if (Nummer < 0) Nummer = std::max(0, FormTool->cmb_handwisstraatnr->currentIndex());
    return ZoekStraat(1, FormTool->HandPunt1.data(), FormTool->HandPunt2.data(), Nummer);
  }
  return nullptr;
}

// Gives the route being edited and makes it when needed, so call it only for a change the user
// really made. Null means that an end has not been chosen or that the mode has no routes.
TWisselStr* Tf_baan::ActieveStraat(bool& Aangemaakt) {
  Aangemaakt = false;
  if (TWisselStr* s = GetWisselStraatObject(-1)) return s;
  if (!FormTool) return nullptr;
  QObject* van = nullptr;
  QObject* naar = nullptr;
  uint8_t soort = 0;
  int nummer = 0;
  if (SoortActie == oaWisselStraten) {
    van = BepaalBlok(FormTool->StraatVanId);
    naar = BepaalBlok(FormTool->StraatNaarId);
    nummer = std::max(0, FormTool->cmb_straatnr->currentIndex());
  } else if (SoortActie == oaHandStraten) {
    van = FormTool->HandPunt1.data();
    naar = FormTool->HandPunt2.data();
    soort = 1;
    nummer = std::max(0, FormTool->cmb_handwisstraatnr->currentIndex());
  }
  if (!van || !naar) return nullptr;
  // An empty route of these ends and number is taken again.
  for (TWisselStr* s : WisselStraat)
    if (s->IsHandStraat == soort && s->VanObject == van && s->NaarObject == naar && s->StraatNummer == nummer)
      return s;
  auto* s = new TWisselStr;
  s->IsHandStraat = soort;
  s->VanObject = van;
  s->NaarObject = naar;
  s->StraatNummer = static_cast<uint8_t>(nummer);
  if (soort == 0 && u_varia::WisselsVrij) s->SnelheidOphefPunt = 254;
  VoegStraatIn(s);
  // Reports new block routes only; a new hand route and an empty one taken again give false.
  Aangemaakt = soort == 0;
  return s;
}

// The items hold plain pointers, so this must run before the element is deleted. The routes
// themselves stay in the list, even when they lose their last item.
void Tf_baan::VerwijderElementUitStraten(const Wissels::TWisselPre* Element) {
  for (TWisselStr* s : WisselStraat) s->VerwijderElement(Element);
}

void Tf_baan::VerwijderLijnUitStraten(const u_bnvar::TLijnen* Lijn) {
  for (TWisselStr* s : WisselStraat) s->VerwijderLijn(Lijn->Nummer);
}

namespace {

// The first "|" field of a release entry as a number; -1 when it is none.
int VrijgaveSeinId(const std::string& Entry) {
  try {
    // "12|5" gives 12. StriktGetal throws on text that is no number, which the handler turns into
    // -1.
    return platform::StriktGetal(platform::Splits(Entry, '|').front());
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace

void Tf_baan::VerwijderSeinUitStraten(const TSeinPlus* Sein) {
  const std::string item = "s" + std::to_string(Sein->Id);
  for (TWisselStr* s : WisselStraat) {
    if (s->IsHandStraat == 1) {
      // Side lists hold pairs: "s" + signal id, then its detector.
      for (std::string& z : s->ZijdeSeinen) {
        if (z.empty()) continue;
        const std::vector<std::string> items = platform::Splits(z, ',');
        std::string uit;
        // Removing signal 4 from "s4,12,s7,15" leaves "s7,15": the name is skipped along with the
        // detector after it.
        for (size_t i = 0; i < items.size(); ++i) {
          if (items[i] == item) {
            ++i;   // the detector that belongs to it
            continue;
          }
          uit += (uit.empty() ? "" : ",") + items[i];
        }
        z = uit;
      }
      continue;
    }
    // A block route refers to the signal by pointer as well as by id in its release text, so both
    // have to go.
    if (s->StraatSein == Sein) s->StraatSein = nullptr;
    if (s->VrijgaveTekst.empty()) continue;
    std::string uit;
    bool eerste = true;
    for (const std::string& e : platform::Splits(s->VrijgaveTekst, ',')) {
      if (VrijgaveSeinId(e) == Sein->Id) continue;
      // A separate flag is used instead of testing uit for empty, so an empty entry at the front
      // keeps its comma. Removing signal 4 from "4|1,9|2" leaves "9|2".
      uit += (eerste ? "" : ",") + e;
      eerste = false;
    }
    s->VrijgaveTekst = uit;
  }
}

void Tf_baan::ToonStraatLijnen(TWisselStr* Straat) {
  if (!Straat) return;
  for (TStraatLijn* sl : Straat->StraatLijnen) {
    // A line number that is no longer in the drawing is skipped without touching the route.
    if (u_bnvar::TLijnen* l = ZoekLijnen(sl->LijnNr)) {
      l->ZetAan();
      // Added only once, since two routes or an earlier selection may already have lit the same
      // line.
      if (std::find(ActieveLijn.begin(), ActieveLijn.end(), l) == ActieveLijn.end()) ActieveLijn.push_back(l);
      if (ActiefBlok()) ActiefBlok()->VoegLijnenToe(l);
    }
  }
}

// Rebuilds the route page after a change of block or number: old marks off, then the elements,
// lines and fields of the route found. KiesWstr is up meanwhile, so marks set by the program do
// not count as clicks; every way out has to lower it.
void Tf_baan::WisselStraatBlokGewijzigd() {
  KiesWstr = true;
  WisStraatMarkeringen();
  SchoonAktieveLijn();
  // Raised again, so it is up for the rest whatever the two calls above left in it.
  KiesWstr = true;
  if (FormTool) FormTool->WisLijnSelectie();
  if (!FormTool || FormTool->StraatVanId < 1 || FormTool->StraatNaarId < 1) {
    if (FormTool) FormTool->WisStraatVelden();
    KiesWstr = false;
    return;
  }
  TWisselStr* s = GetWisselStraatObject(-1);
  // Filled before the route's own fields and also without a route, since it depends on the end
  // block alone.
  FormTool->VulVolgendSeinStraat(FormTool->StraatNaarId);
  if (s) {
    FormTool->VerwerkWisselsInStraat(s);
    ToonStraatLijnen(s);
    FormTool->ToonStraatVelden(s);
  } else {
    FormTool->WisStraatVelden();
  }
  KiesWstr = false;
}

// The counterpart for hand points. Blocks, marks and lines are switched off first, because the
// chosen points and the blocks of the route are lit again further down.
void Tf_baan::HandStraatPuntGewijzigd() {
  KiesWstr = true;
  AlleBlokkenUit();
  WisStraatMarkeringen();
  SchoonAktieveLijn();
  KiesWstr = true;
  if (FormTool) FormTool->WisLijnSelectie();
  if (FormTool && FormTool->HandPunt1 && FormTool->HandPunt2) {
    FormTool->HandPunt1->ZetGekozen(true);
    FormTool->HandPunt2->ZetGekozen(true);
    // Only the first point blinks, which shows the direction of the route.
    FormTool->HandPunt1->ZetKnipperen(true);
    FormTool->cmb_handwisstraatnr->setEnabled(true);
  }
  TWisselStr* s = GetWisselStraatObject(-1);
  if (FormTool) FormTool->ZetHandStraatActief(s != nullptr);
  // A route found implies that FormTool exists, as GetWisselStraatObject returns null without it;
  // the calls in this block rely on that.
  if (s) {
    FormTool->VerwerkWisselsInStraat(s);
    ToonStraatLijnen(s);
    for (u_bnvar::TBlokBaan* b : s->HandBlokken) b->ZetToestand(true);
    FormTool->ToonHandStraat(s);
  }
  KiesWstr = false;
}

void Tf_baan::WisselStraatOntwerp(bool Aan) {
  // Marks set here are no clicks of the user.
  const bool oud = KiesWstr;
  KiesWstr = true;
  for (Wissels::TWisselBasis* b : LijstMetWissels) {
    b->ZetOntwerpModus(!Aan);
    b->ZetGeselecteerd(false);
    b->Setbezet(false);
    if (auto* w = dynamic_cast<Wissels::TWissel*>(b)) {
      // Turnouts start straight, so positions left by one route do not show up in the next.
      w->ZetStand(Wissels::wsRechtdoor);
      w->SetLid = false;
      w->ToonNummer = 0;
    }
  }
  for (Wissels::TOntkoppel* o : LijstMetOntkoppel) {
    o->ZetOntwerpModus(!Aan);
    o->Setbezet(false);
    o->ZetGeselecteerd(false);
  }
  for (Wissels::TSchakelaar* s : LijstMetSchakels) {
    s->ZetOntwerpModus(!Aan);
    s->SetAan(false);
    s->ZetGeselecteerd(false);
  }
  for (Wissels::TPijl* p : LijstMetPijlen) {
    p->ZetOntwerpModus(!Aan);
    p->ZetGeselecteerd(false);
  }
  KiesWstr = oud;
}

}  // namespace u_f_baan

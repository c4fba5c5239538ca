// The hand-controller, manual train route, fixed train route and variable
// train route tables of "zord.dba".
#include <algorithm>

#include "u_varfil.h"
#include "u_varfil_los.h"
#include "u_varia.h"
#include "u_systemen.h"

namespace u_varfil {

// Describes four record tables of the database and gives callers plain functions to read, write,
// remove and empty their records. Each table is a static object inside its own function, built on
// the first call from a tag, a list of field descriptions, a function for the list text and up to
// three hooks, and tied to one of the lists below. The hooks run after a line's last field, for a
// copy of a template and after a save. TabellenHand hands out the tables for work on all of them,
// such as loading, while the Lees, Schrijf, Verwijder and Leeg functions pass their work to the
// same objects.
std::unique_ptr<TLijst<TFileHand>> LijstHand;
std::unique_ptr<TLijst<TFileHatr>> LijstHatr;
std::unique_ptr<TLijst<TFileDvhe>> LijstDvhe;
std::unique_ptr<TLijst<TFileDrgl>> LijstDrgl;

namespace {

using namespace u_systemen;


// --- HAND

void StartHandAfNul(TFileHand& r) {
  // Shared by the read hook and the copy hook of TabelHand, so a loaded controller and a copied
  // one start from the same run-time state. The stored fields are not touched. A new run-time
  // member needs its reset here, or a copy starts with the template's value.
  r.ingangDecoder = nullptr;
  r.opzetten = false;
  r.opzettenRichting = false;
  r.loop = {};
  // A copy drives nothing and has no report of its own yet.
  r.Stap = 0;
  r.Lok = nullptr;
  r.RichtingKnop = r.Knop = r.Licht = r.StopGevraagd = false;
  // The one flag here that starts as true, so it stays out of the chained assignments around it.
  r.Vooruit = true;
  r.Ontkoppelaar = nullptr;
  r.IngangGezocht = false;
  r.VolgendeLeesTijd = 0;
  r.Shift = r.Rijden = r.Remmen = r.Stoppen = r.Actieknop = false;
  r.StapStand.reset();
}

// Brings values from older lines into the present form before the run-time state is reset. The
// inputs are counted by their commas: "1,2,3,4" has three and becomes "1,2,3,4,", which has four
// and is left alone the next time. An empty text stays empty.
bool NaLaatsteVeldHand(TFileHand& r) {
  // Older lines knew four inputs; the fifth (the action button) stays empty.
  if (!r.ingangen.empty() && std::count(r.ingangen.begin(), r.ingangen.end(), ',') == 3) r.ingangen += ',';
  // An old numeric step mode moves to the text field: stapmode 28 with an empty stapid gives "28".
  // Position 7 is written back as -1, so after a save only stapid carries the value and this step
  // no longer applies to that line.
  if (r.stapid.empty() && r.stapmode != -1) r.stapid = std::to_string(r.stapmode);
  // This replaces whatever stapid held, including a value just taken from stapmode. As stapid is a
  // stored field, the next save of the record puts "LN28" in the file.
  if (u_varia::DigitaalSysteem == kLoconet && u_varia::LnOnlyDcc28) r.stapid = "LN28";
  StartHandAfNul(r);
  return true;
}

// The number in each field description is its position in the stored line, and the last argument
// is mostly the default. Renumbering a field would make existing lines load into the wrong
// members.
TTabel<TFileHand>& TabelHand() {
  using R = TFileHand;
  static TTabel<R> t(
      {"HAND",
       "hand",
       {Tekst<R>(2, &R::omschrijving), Geheel<R>(3, &R::adres, 0), Vlag<R>(4, &R::begrensmaxsnel, true),
        Geheel<R>(5, &R::handtype, 0), Geheel<R>(6, &R::hccmuitgang, 0), VastGeschreven<R>(7, &R::stapmode, -1, "-1"),
        Geheel<R>(8, &R::kbwgroep, 1), Geheel<R>(9, &R::f1actie, 0), Vlag<R>(10, &R::kbwdrukricht, false),
        Tekst<R>(11, &R::ingangen), Tekst<R>(12, &R::vannaar), Tekst<R>(13, &R::stapid), Geheel<R>(14, &R::ecosid, 0)},
       [](const R& r) { return r.omschrijving; },
       NaLaatsteVeldHand,
       [](R& r) {
         // Only the run-time part is reset for a copy; the conversions of NaLaatsteVeldHand are
         // not repeated. Without this the copy would start out with the template's Lok and button
         // states.
         StartHandAfNul(r);
         return true;
       },
       // After a save the controller is set up again before its next use.
       [](R& r) {
         // Unlike StartHandAfNul this leaves Lok, Stap and the button states alone, so saving
         // changed settings does not take the locomotive away from a controller in use. Both
         // set-up flags go to true here, while loading and copying leave them false.
         r.ingangDecoder = nullptr;
         r.opzetten = true;
         r.opzettenRichting = true;
       }},
      LijstHand);
  return t;
}

// --- HATR

TTabel<TFileHatr>& TabelHatr() {
  using R = TFileHatr;
  // No hooks are given: the fields are used as read, and nothing extra is done for a copy or after
  // a save.
  static TTabel<R> t({"HATR",
                      "hatr",
                      {Tekst<R>(2, &R::omschrijving), Tekst<R>(3, &R::punten), Tekst<R>(4, &R::vannaar),
                       Vlag<R>(5, &R::vrij, false), Tekst<R>(6, &R::geluid), Tekst<R>(7, &R::geluidfout),
                       Vlag<R>(8, &R::verwijderhandregelaar, true)},
                      [](const R& r) { return r.omschrijving; },
                      nullptr,
                      nullptr,
                      nullptr},
                     LijstHatr);
  return t;
}

// --- DVHE

TTabel<TFileDvhe>& TabelDvhe() {
  using R = TFileDvhe;
  // Position 7 has no member behind it; its entry holds the place so that eersteblok and the later
  // fields keep their positions. The default of aclo is -1 where the other numbers have 0. WisLoop
  // serves both reading and copying, so a copied route does not keep the template's run-time
  // state.
  static TTabel<R> t({"DVHE",
                      "dvhe",
                      {Tekst<R>(2, &R::omschrijving),
                       Geheel<R>(3, &R::blokidstart, 0),
                       Geheel<R>(4, &R::eindactie, 0),
                       Vlag<R>(5, &R::vooralle, true),
                       Tekst<R>(6, &R::alleenvoor),
                       Genegeerd<R>(7, "FALSE"),
                       Geheel<R>(8, &R::eersteblok, 0),
                       Vlag<R>(9, &R::eenmalig, false),
                       Geheel<R>(10, &R::aantalstappen, 0),
                       Geheel<R>(11, &R::blokaanvrij, 0),
                       Vlag<R>(12, &R::blokclaim, false),
                       Tekst<R>(13, &R::blokken),
                       Vlag<R>(14, &R::keernastop, false),
                       Geheel<R>(15, &R::netwerkid, 0),
                       Geheel<R>(16, &R::netwerkvervolg, 0),
                       Vlag<R>(17, &R::editorversie, false),
                       Geheel<R>(18, &R::aclo, -1),
                       Vlag<R>(19, &R::zwaailicht, false),
                       Vlag<R>(20, &R::eindstop, false),
                       Vlag<R>(21, &R::inclwissels, false),
                       Geheel<R>(22, &R::tractie, 0),
                       Vlag<R>(23, &R::alternatief, false),
                       Tekst<R>(24, &R::startschakel),
                       Geheel<R>(25, &R::tweedeblok, 0),
                       Vlag<R>(26, &R::actief, true),
                       Vlag<R>(27, &R::eersteinrijbezet, false),
                       Vlag<R>(28, &R::ophefclaim, true)},
                      [](const R& r) { return r.omschrijving; },
                      WisLoop<R>,
                      WisLoop<R>,
                      nullptr},
                     LijstDvhe);
  return t;
}

// --- DRGL

TTabel<TFileDrgl>& TabelDrgl() {
  using R = TFileDrgl;
  // Position 15 is a place without a member, kept so that the fields from 16 on do not shift. The
  // defaults of bestblok and lengteblok are -1, not 0, so 0 in those fields differs from a value
  // that was never given.
  static TTabel<R> t({"DRGL",
                      "drgl",
                      {Tekst<R>(2, &R::omschrijving),
                       Tekst<R>(3, &R::soort, "L"),
                       Geheel<R>(4, &R::bestblok, -1),
                       Vlag<R>(5, &R::wachtin, false),
                       Tekst<R>(6, &R::stopverbod),
                       Tekst<R>(7, &R::uitgesloten),
                       Tekst<R>(8, &R::bestemming),
                       Tekst<R>(9, &R::vannaar),
                       Tekst<R>(10, &R::stopvannaar),
                       Tekst<R>(11, &R::uitgwissels),
                       Tekst<R>(12, &R::normaalvannaar),
                       Vlag<R>(13, &R::dvheook, false),
                       Tekst<R>(14, &R::gecomb),
                       Genegeerd<R>(15, ""),
                       Tekst<R>(16, &R::stopstilvanvianaar),
                       Geheel<R>(17, &R::geldtwanneer, 0),
                       Geheel<R>(18, &R::logacti, 0),
                       Tekst<R>(19, &R::geenvertrek),
                       Geheel<R>(20, &R::normaalalle, 0),
                       Vlag<R>(21, &R::hogeprio, false),
                       Vlag<R>(22, &R::invers, false),
                       Geheel<R>(23, &R::treinlengte, 0),
                       Vlag<R>(24, &R::welvertrekdvhe, false),
                       Tekst<R>(25, &R::lokos),
                       Geheel<R>(26, &R::treinlengtesoort, 0),
                       Vlag<R>(27, &R::nietgeldiglangzaam, false),
                       Geheel<R>(28, &R::lengteblok, -1)},
                      [](const R& r) { return r.omschrijving; },
                      WisLoop<R>,
                      nullptr,  // a copy keeps the template's run-time state
                      nullptr},
                     LijstDrgl);
  return t;
}

}  // namespace

// The pointers lead to function statics: they stay valid while the program runs and must not be
// deleted. Calling this also builds tables that have not been used yet.
std::vector<TTabelBasis*> TabellenHand() { return {&TabelHand(), &TabelHatr(), &TabelDvhe(), &TabelDrgl()}; }

TFileHand* LeesHand(const std::string& regel, const TFileHand* sjabloon) { return TabelHand().Lees(regel, sjabloon); }
bool SchrijfHand(TFileHand* r) { return TabelHand().Schrijf(r); }
bool VerwijderHand(TFileHand* r) { return TabelHand().Verwijder(r); }
void LeegHand() { TabelHand().Leeg(); }

TFileHatr* LeesHatr(const std::string& regel, const TFileHatr* sjabloon) { return TabelHatr().Lees(regel, sjabloon); }
bool SchrijfHatr(TFileHatr* r) { return TabelHatr().Schrijf(r); }
bool VerwijderHatr(TFileHatr* r) { return TabelHatr().Verwijder(r); }
void LeegHatr() { TabelHatr().Leeg(); }

// Takes one form more than the other Lees functions here: two ESC characters followed by a line.
// Two ESC characters alone, and text without them, go to the table as usual. The size is tested
// first so that the two characters can be looked at in a short or empty text.
TFileDvhe* LeesDvhe(const std::string& regel, const TFileDvhe* sjabloon) {
  if (regel.size() >= 2 && regel[0] == '\x1b' && regel[1] == '\x1b') {
    if (regel.size() == 2) return TabelDvhe().Lees(regel, sjabloon);
    // The two ESC characters are cut off and the rest is read as a loose record. Because of
    // release() the caller owns the result and has to delete it.
    return LeesLos(TabelDvhe(), std::string_view(regel).substr(2), sjabloon, true).release();
  }
  return TabelDvhe().Lees(regel, sjabloon);
}
bool SchrijfDvhe(TFileDvhe* r) { return TabelDvhe().Schrijf(r); }
bool SchrijfAlleDvhe() { return TabelDvhe().SchrijfAlle(); }
bool VerwijderDvhe(TFileDvhe* r) { return TabelDvhe().Verwijder(r); }
void LeegDvhe() { TabelDvhe().Leeg(); }

TFileDrgl* LeesDrgl(const std::string& regel, const TFileDrgl* sjabloon) { return TabelDrgl().Lees(regel, sjabloon); }
bool SchrijfDrgl(TFileDrgl* r) { return TabelDrgl().Schrijf(r); }
bool SchrijfAlleDrgl() { return TabelDrgl().SchrijfAlle(); }
bool VerwijderDrgl(TFileDrgl* r) {
  // This test has to come before r->id is used for the file name. The name, "locdb/d12.dba" for id
  // 12, is complete before Verwijder starts, so it does not depend on the record still being there
  // afterwards.
  if (!r) return false;
  // The route's information text ("Info") goes with it.
  return TabelDrgl().Verwijder(r, {"locdb/d" + std::to_string(r->id) + ".dba"});
}
void LeegDrgl() { TabelDrgl().Leeg(); }

}  // namespace u_varfil

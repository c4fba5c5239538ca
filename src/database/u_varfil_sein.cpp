// The signal-aspect, signal and special-action tables of "zord.dba".
#include "u_varfil.h"
#include "u_varfil_los.h"
#include "u_varia.h"
#include "u_systemen.h"

namespace u_varfil {

// The lists start out null. Each is handed to the table object built in the accessor of its tag
// below, and the Lees, Schrijf, Verwijder and Leeg functions at the end reach the data through
// that table.
std::unique_ptr<TLijst<TFileSeBe>> LijstSebe;
std::unique_ptr<TLijst<TFileSein>> LijstSein;
std::unique_ptr<TLijst<TFileActi>> LijstActi;

namespace {

// Effective command-station kinds the action reader looks at.
using namespace u_systemen;

// --- SEBE

TTabel<TFileSeBe>& TabelSebe() {
  using R = TFileSeBe;
  // The static table is built on the first call and shared by every later one. Positions start at
  // 2 because the first field of a line is the tag with the record number. A default given here
  // repeats the member's initialiser in the header, so change the two together.
  static TTabel<R> t(
      {"SEBE",
       "sebe",
       {Tekst<R>(2, &R::oms),
        Geheel<R>(3, &R::typestelsel, 0),
        Geheel<R>(4, &R::betekenis, 1),
        Vlag<R>(5, &R::nietbeveiligd, false),
        Geheel<R>(6, &R::duitshp, -1),
        Geheel<R>(7, &R::duitsvr, -1),
        Vlag<R>(8, &R::duitssh1, false),
        Tekst<R>(9, &R::verklaring),
        Vlag<R>(10, &R::frextrageel, false),
        Vlag<R>(11, &R::frnietbeveiligd, false),
        Tekst<R>(12, &R::defpict),
        Geheel<R>(13, &R::belgsebeid, -1),
        Geheel<R>(14, &R::belgsebeidkeper, -1),
        Vlag<R>(15, &R::belgnietbeveiligd, false),
        Geheel<R>(16, &R::belgsebeidkopsp, -1),
        Vlag<R>(17, &R::chfahrbegriff6, false),
        Vlag<R>(18, &R::chdwergje, false),
        Geheel<R>(19, &R::nedarmbeperkt, -1),
        Geheel<R>(20, &R::nedarmmax, -1),
        Vlag<R>(21, &R::nedvertakking, false)},
       [](const R& r) { return r.oms; },
       [](R& r) {
         // A picture code has at least three characters.
         if (!r.defpict.empty() && r.defpict.size() < 3) r.defpict.clear();
         return true;
       },
       nullptr,
       nullptr},
      LijstSebe);
  return t;
}

// --- SEIN

TTabel<TFileSein>& TabelSein() {
  using R = TFileSein;
  // The fields are collected in a vector because the array members need one field per element,
  // which the loops below add.
  std::vector<TVeld<R>> velden{Tekst<R>(2, &R::oms),
                               Geheel<R>(3, &R::baanont, 0),
                               Geheel<R>(4, &R::aansturing, 0),
                               Vlag<R>(5, &R::gegenereerd, false),
                               VastGeschreven<R>(6, &R::versienr, 0, "1"),
                               Geheel<R>(7, &R::netwerkid, 0),
                               Vlag<R>(8, &R::islosvoor, false)};
  // Positions 0..7 in fields 9 to 48, positions 8..11 in fields 49 to 68:
  // per block of positions the aspects, pictures, preceding aspects, speeds
  // and open-line flags.
  auto blok = [&velden](int eerste, size_t van, size_t tot) {
    // The position p runs on through all five loops, so their order is the file layout. Swapping
    // two loops, or adding one, would shift the fields and misread existing lines.
    int p = eerste;
    // The index n is captured by value, so each field keeps its own element after the loop has
    // ended. The auto& parameter lets one accessor serve both a record being read and a const one
    // being written.
    for (size_t n = van; n < tot; ++n)
      velden.push_back(Geheel<R>(p++, [n](auto& r) -> auto& { return r.seinbeeld[n]; }, 0));
    for (size_t n = van; n < tot; ++n)
      velden.push_back(Tekst<R>(p++, [n](auto& r) -> auto& { return r.plaatje[n]; }, "N2BRO"));
    for (size_t n = van; n < tot; ++n)
      velden.push_back(Geheel<R>(p++, [n](auto& r) -> auto& { return r.vorig[n]; }, -1));
    for (size_t n = van; n < tot; ++n)
      velden.push_back(Geheel<R>(p++, [n](auto& r) -> auto& { return r.snelheidbeperkt[n]; }, 0));
    for (size_t n = van; n < tot; ++n)
      velden.push_back(Vlag<R>(p++, [n](auto& r) -> auto& { return r.vrijebaan[n]; }, false));
  };
  // Eight positions of five kinds take 40 fields: aspects 9-16, pictures 17-24, preceding aspects
  // 25-32, speeds 33-40 and flags 41-48.
  blok(9, 0, 8);
  // Four positions of five kinds take 20 fields: aspects 49-52, pictures 53-56, preceding aspects
  // 57-60, speeds 61-64 and flags 65-68. The next free position is therefore 69.
  blok(49, 8, 12);
  velden.push_back(Geheel<R>(69, &R::seinstelsel, 255));
  velden.push_back(Vlag<R>(70, &R::isvertakking, false));
  static TTabel<R> t({"SEIN", "sein", std::move(velden), [](const R& r) { return r.oms; },
                      [](R& r) {
                        // Mark 0 means the control value is still in the older numbering. The mark
                        // must become 1 together with the conversion, since a second pass would
                        // shift the value again: 1 becomes 2, then 3.
                        if (r.versienr == 0) {
                          r.aansturing = ConverteerSeinAansturing(r.aansturing);
                          r.versienr = 1;
                        }
                        return true;
                      },
                      [](R& r) {
                        // A copy is the user's own signal, never a generated one.
                        r.gegenereerd = false;
                        return true;
                      },
                      nullptr},
                     LijstSein);
  return t;
}

// --- ACTI

// Field 40: a text that is no number reads as -1 instead of failing the line.
TVeld<TFileActi> TijdensNoodstop(int positie) {
  using R = TFileActi;
  return Eigen<R>(
      positie,
      [](R& r, std::optional<std::string_view> v) {
        // A missing field and an unreadable text both end as -1, and the lambda returns true
        // either way.
        int32_t n = -1;
        if (!v || !TekstNaarGeheel(*v, n)) n = -1;
        // Only the low byte is kept, as SchrijfGeheel does for one-byte members: 255 is stored as
        // -1 and 300 as 44.
        r.tijdensnoodstop = static_cast<int8_t>(static_cast<uint32_t>(n));
        return true;
      },
      [](const R& r, std::string& uit) { uit += std::to_string(r.tijdensnoodstop); });
}

TTabel<TFileActi>& TabelActi() {
  using R = TFileActi;
  static TTabel<R> t(
      {"ACTI",
       "acti",
       {Tekst<R>(2, &R::omschrijving),
        Geheel<R>(3, &R::functype, 1),
        Geheel<R>(4, &R::adres, 0),
        Geheel<R>(5, &R::actiesoort, 0),
        Tekst<R>(6, &R::bezetmelders),
        Geheel<R>(7, &R::vertraag, 0),
        Geheel<R>(8, &R::aansturing, 0),
        Tekst<R>(9, &R::sound),
        Geheel<R>(10, &R::sndkns, 100),
        Geheel<R>(11, &R::blokid, -1),
        Tekst<R>(12, &R::overweg),
        Tekst<R>(13, &R::tijdstipmodel),
        Geheel<R>(14, &R::handid, -1),
        Geheel<R>(15, &R::lokoid, -1),
        Geheel<R>(16, &R::functijd, 0),
        Geheel<R>(17, &R::TypeID, -1),
        Geheel<R>(18, &R::interval, 0),
        VastGeschreven<R>(19, &R::versienr, 0, "1"),
        Geheel<R>(20, &R::acloid, 0),
        Geheel<R>(21, &R::aclozet, 0),
        Geheel<R>(22, &R::kraanid, -1),
        Tekst<R>(23, &R::kraanmacro),
        Vlag<R>(24, &R::actief, true),
        Vlag<R>(25, &R::keren, false),
        Tekst<R>(26, &R::vannaar),
        Vlag<R>(27, &R::kraanafsluiten, false),
        Geheel<R>(28, &R::aantlog, 1),
        Geheel<R>(29, &R::dvheid, 1),
        Vlag<R>(30, &R::sndherhaal, false),
        Vlag<R>(31, &R::noodophef, false),
        Geheel<R>(32, &R::loksnelheid, -1),
        Tekst<R>(33, &R::lokfunc),
        Tekst<R>(34, &R::lokrichting, " "),
        Tekst<R>(35, &R::loklicht, " "),
        Tekst<R>(36, &R::nietnaar),
        Vlag<R>(37, &R::stoplocopstel, false),
        Tekst<R>(38, &R::stoplokos),
        Tekst<R>(39, &R::stoptypes),
        TijdensNoodstop(40),
        Geheel<R>(41, &R::opstid, -1),
        Vlag<R>(42, &R::verhoogvoorrang, false),
        Tekst<R>(43, &R::claims)},
       [](const R& r) { return r.omschrijving; },
       [](R& r) {
         // The renumbering depends on the age of the line and runs for mark 0 only. The decoder
         // kind depends on the command station in use, so it is adjusted whatever the mark is.
         if (r.versienr == 0) ConverteerActieSoort(r);
         PasFuncTypeAan(r);
         return true;
       },
       nullptr,
       nullptr},
      LijstActi);
  return t;
}

}  // namespace

// The older values 0, 1 and 2 become 1, 2 and 3, which now stand for that many addresses. Anything
// higher becomes 0, HCCM.
uint8_t ConverteerSeinAansturing(uint8_t oud) { return oud <= 2 ? static_cast<uint8_t>(oud + 1) : 0; }

// Kind 2 has gone from the numbering, so the higher kinds move down one: 3 becomes 2 and 4 becomes
// 3, while 0 and 1 stay. The function does not test the mark itself; calling it on a converted
// record would shift the kind once more.
void ConverteerActieSoort(TFileActi& r) {
  if (r.actiesoort == 2) {
    r.actiesoort = 0;
    r.aansturing = 8;  // "Externe knop: 'noodstop'"
  } else if (r.actiesoort >= 3) {
    --r.actiesoort;
  }
  r.versienr = 1;
}

// Only the kinds 2 and 14 are exchanged, and only for the systems named here; other combinations
// stay as they are. Repeating the call changes nothing. DigitaalSysteem must be set before ACTI
// lines are read, because the read hook relies on it.
void PasFuncTypeAan(TFileActi& r) {
  uint8_t ds = u_varia::DigitaalSysteem;
  if (ds == kLoconet && r.functype == 2)
    r.functype = 14;  // WM -> WLC
  else if ((ds == kMarklin || ds == kIntellibox) && r.functype == 14)
    r.functype = 2;  // WLC -> WM
}

// The pointers refer to function-local statics, so the caller must not delete them. Asking for
// them also builds the three tables if they did not exist yet.
std::vector<TTabelBasis*> TabellenSein() { return {&TabelSebe(), &TabelSein(), &TabelActi()}; }

TFileSeBe* LeesSebe(const std::string& regel, const TFileSeBe* sjabloon) { return TabelSebe().Lees(regel, sjabloon); }
bool SchrijfSebe(TFileSeBe* r, const std::string& lijstTekst) {
  // This test has to come first, because the fallback text below reads r->oms.
  if (!r) return false;
  // The fallback marks the entry as having no display text of its own: a description "Stop" is
  // listed as "(?) Stop". The table receives a pointer to this local string, which is valid only
  // during the call.
  std::string tekst = lijstTekst.empty() ? "(?) " + r->oms : lijstTekst;
  return TabelSebe().Schrijf(r, {}, false, &tekst);
}
bool VerwijderSebe(TFileSeBe* r) { return TabelSebe().Verwijder(r); }
bool SchrijfAlleSebe() { return TabelSebe().SchrijfAlle(); }
void LeegSebe() { TabelSebe().Leeg(); }

TFileSein* LeesSein(const std::string& regel, const TFileSein* sjabloon) { return TabelSein().Lees(regel, sjabloon); }
bool SchrijfSein(TFileSein* r) { return TabelSein().Schrijf(r); }
bool SchrijfAlleSein() { return TabelSein().SchrijfAlle(); }
bool VerwijderSein(TFileSein* r) { return TabelSein().Verwijder(r); }
void LeegSein() { TabelSein().Leeg(); }

// The record can differ from its line: the hook in TabelActi may already have changed the trigger,
// control and decoder kinds.
TFileActi* LeesActi(const std::string& regel, const TFileActi* sjabloon) { return TabelActi().Lees(regel, sjabloon); }
bool SchrijfActi(TFileActi* r) { return TabelActi().Schrijf(r); }
bool SchrijfAlleActi() { return TabelActi().SchrijfAlle(); }
bool VerwijderActi(TFileActi* r) { return TabelActi().Verwijder(r); }
void LeegActi() { TabelActi().Leeg(); }

}  // namespace u_varfil

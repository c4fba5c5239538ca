// The logical-action, sequence, counter, external-panel and start-keypad
// tables of "zord.dba".
#include <charconv>
#include <cmath>

#include "u_varfil.h"
#include "u_varfil_los.h"

namespace u_varfil {

// Describes five kinds of text line as lists of numbered fields and lets a TTabel per kind do the
// reading, writing and removing. Each table is a function-local static, built on first use and
// tied to one of the global lists below. Hooks that run after the last field turn older notations
// into the present one and set up the run-time members, which have no field of their own. The
// exported functions at the end forward to these tables, and TabellenLogica hands them out as a
// group.
std::unique_ptr<TLijst<TFileAclo>> LijstAclo;
std::unique_ptr<TLijst<TFileLseq>> LijstLseq;
std::unique_ptr<TLijst<TFileTelf>> LijstTelf;
std::unique_ptr<TLijst<TFileTabl>> LijstTabl;
std::unique_ptr<TLijst<TFileStrt>> LijstStrt;

namespace {

// --- ACLO

bool NaLaatsteVeldAclo(TFileAclo& r) {
  // Older lines held one locomotive, train type, block or detector in a
  // number field; they move into the list texts.
  if (r.lokoid != -1 && r.locomotief.empty()) {
    // A lokoid of 12 with an empty locomotief becomes the text "12" and lokoid goes back to -1,
    // its "none" value. A text that is already filled wins, and the number then stays as read.
    r.locomotief = std::to_string(r.lokoid);
    r.lokoid = -1;
  }
  if (r.TypeID != -1 && r.treintype.empty()) {
    r.treintype = std::to_string(r.TypeID);
    r.TypeID = -1;
  }
  // A single block moves to the text only when bloknaar is -1. With both ends given, the two
  // numbers stay in place as a pair.
  if (r.blokvan != -1 && r.bloknaar == -1 && r.blok.empty()) {
    r.blok = std::to_string(r.blokvan);
    r.blokvan = -1;
  }
  // Here 0 means "none", unlike the -1 of the fields above, matching the default of field 12.
  if (r.bztnr != 0 && r.bztpunt.empty()) {
    r.bztpunt = std::to_string(r.bztnr);
    r.bztnr = 0;
  }
  // 255 is the default of field 17, so it marks a line that gave no start value. Action 0 then
  // gets 1 and another action gets 0.
  if (r.startwaarde == 255) r.startwaarde = r.actie == 0 ? 1 : 0;  // 1: the kept value
  // A counter without a comparison gets "<=", so the condition is complete for lines that lack
  // field 21.
  if (r.telf > 0 && r.wanneer.empty()) r.wanneer = "<=";
  // The run-time state has no field in the line, so it starts empty after reading. For a copy from
  // a template WisLoop is given as the separate hook.
  r.loop = {};
  return true;
}

TTabel<TFileAclo>& TabelAclo() {
  using R = TFileAclo;
  // The numbering starts at 2 because the key takes the first place of the line. The defaults
  // double as markers for NaLaatsteVeldAclo (-1, 0 and 255), so changing one here means changing
  // the test there too.
  static TTabel<R> t(
      {"ACLO",
       "aclo",
       {Tekst<R>(2, &R::omschrijving),
        Vlag<R>(3, &R::waarde, false),
        Geheel<R>(4, &R::lokoid, -1),
        Geheel<R>(5, &R::actie, 0),
        Geheel<R>(6, &R::blokvan, -1),
        Geheel<R>(7, &R::bloknaar, -1),
        Geheel<R>(8, &R::TypeID, -1),
        Vlag<R>(9, &R::inverteer, false),
        Tekst<R>(10, &R::andor),
        Geheel<R>(11, &R::groep, -1),
        Geheel<R>(12, &R::bztnr, 0),
        Tekst<R>(13, &R::locomotief),
        Tekst<R>(14, &R::treintype),
        Tekst<R>(15, &R::blok),
        Tekst<R>(16, &R::bztpunt),
        Geheel<R>(17, &R::startwaarde, 255),
        Geheel<R>(18, &R::telf, 0),
        Tekst<R>(19, &R::basisoms),
        Geheel<R>(20, &R::tabl, 0),
        Tekst<R>(21, &R::wanneer),
        Geheel<R>(22, &R::telf2, 0),
        Geheel<R>(23, &R::telfcorr, 0),
        Tekst<R>(24, &R::treinroutes),
        Geheel<R>(25, &R::telf3, 0),
        Geheel<R>(26, &R::soortcorr, -1)},
       [](const R& r) { return r.omschrijving; },
       NaLaatsteVeldAclo,
       WisLoop<R>,
       nullptr},
      LijstAclo);
  return t;
}

// --- LSEQ

// A decimal fraction with "." or "," as separator (either notation, as the
// older files were written under either system setting).
bool LeesDecimaal(std::string_view tekst, double& waarde) {
  // One pass per separator, each refusing text that holds the other one. "1.5" succeeds in the
  // first pass, "1,5" in the second, and "1.234,5" fails in both, so a thousands separator is
  // never mistaken for a fraction.
  for (char sep : {'.', ','}) {
    std::string s(tekst);
    while (!s.empty() && (s.front() == ' ')) s.erase(0, 1);
    // Text that is empty or all spaces is no number, so a missing wait is not taken as zero.
    if (s.empty()) return false;
    // std::from_chars does not accept a leading plus sign, so it is taken off first.
    if (s.front() == '+') s.erase(0, 1);
    if (s.find(sep == '.' ? ',' : '.') != std::string::npos) continue;
    if (sep == ',')
      for (char& c : s)
        if (c == ',') c = '.';
    // The point is the one separator std::from_chars knows, whatever the system setting, which is
    // why the comma was replaced in the copy.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), waarde);
    // The whole text must be used up, so "1.5s" fails. The isfinite test is needed because
    // from_chars also accepts "inf" and "nan".
    if (ec == std::errc() && p == s.data() + s.size() && std::isfinite(waarde)) return true;
  }
  return false;
}

// Steps of the older format give their wait in seconds with a fraction; the
// present one in whole milliseconds (a half rounds to the even neighbour).
bool ConverteerStappen(std::string& sequens) {
  // A sequence without steps is valid and stays empty; the loop below would reject it as a step
  // without separators.
  if (sequens.empty()) return true;
  std::string uit;
  size_t pos = 0;
  while (true) {
    // Steps are separated by "|" and the parts within a step by the escape character. The wait is
    // the third part, between e2 and e3, or up to the end of the step when no fourth part follows.
    size_t bar = sequens.find('|', pos);
    std::string stap = sequens.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos);
    size_t e1 = stap.find('\x1b');
    size_t e2 = e1 == std::string::npos ? std::string::npos : stap.find('\x1b', e1 + 1);
    // A step without a third part makes the whole conversion fail. The same happens after a
    // closing "|", which leaves an empty last step.
    if (e2 == std::string::npos) return false;
    size_t e3 = stap.find('\x1b', e2 + 1);
    // This view points into stap, so it must be parsed before stap gets its new text below.
    std::string_view wacht(stap.data() + e2 + 1, (e3 == std::string::npos ? stap.size() : e3) - e2 - 1);
    double sec = 0;
    if (!LeesDecimaal(wacht, sec)) return false;
    // "1,5" seconds gives 1500, and 0.0625 gives 62.5 and so 62 in the default rounding mode.
    double ms = std::nearbyint(sec * 1000.0);
    // The range is tested while the value is still a double, since casting one that does not fit
    // is undefined behaviour.
    if (ms < INT32_MIN || ms > INT32_MAX) return false;
    // The text up to and including the second escape and everything from the third on are kept as
    // they were; just the wait between them is replaced.
    stap = stap.substr(0, e2 + 1) + std::to_string(static_cast<int32_t>(ms)) +
           (e3 == std::string::npos ? std::string() : stap.substr(e3));
    // pos is 0 for the first step alone, so the separator goes between steps and not in front.
    if (!uit.empty() || pos > 0) uit += '|';
    uit += stap;
    if (bar == std::string::npos) break;
    pos = bar + 1;
  }
  // The result is built aside and stored here, so a failure halfway leaves the sequence as it was.
  sequens = uit;
  return true;
}

TTabel<TFileLseq>& TabelLseq() {
  using R = TFileLseq;
  static TTabel<R> t({"LSEQ",
                      "lseq",
                      {Tekst<R>(2, &R::omschrijving), Geheel<R>(3, &R::acloid_in1, -1), Geheel<R>(4, &R::acloid_af, -1),
                       Vlag<R>(5, &R::herhalend, false), Tekst<R>(6, &R::sequens),
                       VastGeschreven<R>(7, &R::versienr, 0, "1"), Geheel<R>(8, &R::acloid_in2, -1),
                       Vlag<R>(9, &R::aclo_waar1, true), Vlag<R>(10, &R::aclo_waar2, true)},
                      [](const R& r) { return r.omschrijving; },
                      [](R& r) {
                        // 0 is the default of field 7 and stands for a line in the older format.
                        // The field is written as "1", so a saved line is not multiplied by 1000 a
                        // second time.
                        if (r.versienr == 0) {
                          // A step that cannot be converted makes the hook fail, instead of
                          // letting a wait in the wrong unit through.
                          if (!ConverteerStappen(r.sequens)) return false;
                          r.versienr = 1;
                        }
                        r.loop = {};
                        return true;
                      },
                      WisLoop<R>,
                      nullptr},
                     LijstLseq);
  return t;
}

// --- TELF

TTabel<TFileTelf>& TabelTelf() {
  using R = TFileTelf;
  // The list is put together in code because the repeated groups get their positions by
  // calculation. Entries are added in the order of their positions.
  std::vector<TVeld<R>> velden{Tekst<R>(2, &R::omschrijving),   Geheel<R>(3, &R::minwaarde, 0),
                               Vlag<R>(4, &R::mincycl, false),  Geheel<R>(5, &R::maxwaarde, 10),
                               Vlag<R>(6, &R::maxcycl, false),  Geheel<R>(7, &R::startwaarde, 0),
                               Vlag<R>(8, &R::saveuitkomst, false), Tekst<R>(9, &R::acloidplus),
                               Tekst<R>(10, &R::acloidmin),     Geheel<R>(11, &R::acloidreset, -1)};
  // Output row 1 stands before the group, rows 2 to 10 after it.
  auto rij = [&velden](int p, size_t n) {
    // n is captured by value because the accessor is used long after this call has ended. The
    // generic parameter lets one accessor serve both a const and a changeable record.
    velden.push_back(Geheel<R>(p, [n](auto& r) -> auto& { return r.resultacloid[n]; }, -1));
    velden.push_back(Tekst<R>(p + 1, [n](auto& r) -> auto& { return r.resultwanneer[n]; }, ">="));
    velden.push_back(Geheel<R>(p + 2, [n](auto& r) -> auto& { return r.resultwaarde[n]; }, 5));
  };
  rij(12, 0);
  velden.push_back(Geheel<R>(15, &R::groep, -1));
  // Row 1 starts at 16 and row 9 at 40, so the last one ends at 42, just before acloidtogplus at
  // 43.
  for (size_t n = 1; n < 10; ++n) rij(16 + static_cast<int>(n - 1) * 3, n);
  velden.push_back(Tekst<R>(43, &R::acloidtogplus));
  velden.push_back(Tekst<R>(44, &R::acloidtogmin));
  velden.push_back(Geheel<R>(45, &R::waardebep, 0));
  velden.push_back(Geheel<R>(46, &R::waardebepcor, 0));
  velden.push_back(Tekst<R>(47, &R::waardebewerk));
  velden.push_back(Tekst<R>(48, &R::blokken));
  velden.push_back(Geheel<R>(49, &R::tellengte, 0));
  velden.push_back(Geheel<R>(50, &R::tellengtecm, 0));
  velden.push_back(Geheel<R>(51, &R::bloksel, 0));
  // Three blocks of ten follow one another: optie on 52 to 61, telfid on 62 to 71 and waarde on 72
  // to 81.
  for (size_t n = 0; n < 10; ++n)
    velden.push_back(Geheel<R>(52 + static_cast<int>(n), [n](auto& r) -> auto& { return r.optie[n]; }, 0));
  for (size_t n = 0; n < 10; ++n)
    velden.push_back(Geheel<R>(62 + static_cast<int>(n), [n](auto& r) -> auto& { return r.telfid[n]; }, 0));
  for (size_t n = 0; n < 10; ++n)
    velden.push_back(Geheel<R>(72 + static_cast<int>(n), [n](auto& r) -> auto& { return r.waarde[n]; }, 0));
  static TTabel<R> t({"TELF", "telf", std::move(velden), [](const R& r) { return r.omschrijving; },
                      [](R& r) {
                        // The running count is not a field of the line; a record that is read
                        // begins at its start value.
                        r.huidig = r.startwaarde;
                        r.bijwerken = r.bloksel != 0 || r.waardebep == 16;
                        r.loop = {};
                        return true;
                      },
                      [](R& r) {
                        // A copy keeps the template's count and is always looked after.
                        r.bijwerken = true;
                        // The loop state belongs to the template's own run, so the copy starts
                        // with a fresh one.
                        r.loop = {};
                        return true;
                      },
                      nullptr},
                     LijstTelf);
  return t;
}

// --- TABL, STRT

TTabel<TFileTabl>& TabelTabl() {
  using R = TFileTabl;
  // No hooks are given, so a record keeps the values as read or as copied from the template.
  static TTabel<R> t({"TABL",
                      "tabl",
                      {Tekst<R>(2, &R::omschrijving), Geheel<R>(3, &R::bediening, 2), Tekst<R>(4, &R::blokken),
                       Tekst<R>(5, &R::blokkenuit), Geheel<R>(6, &R::resettijd, 1), Geheel<R>(7, &R::bztpunt, 0),
                       Tekst<R>(8, &R::treinroute), Geheel<R>(9, &R::maxblok, 0), Tekst<R>(10, &R::blkextra)},
                      [](const R& r) { return r.omschrijving; },
                      nullptr,
                      nullptr,
                      nullptr},
                     LijstTabl);
  return t;
}

TTabel<TFileStrt>& TabelStrt() {
  using R = TFileStrt;
  std::vector<TVeld<R>> velden{Tekst<R>(2, &R::omschrijving), Geheel<R>(3, &R::reset, 0),
                               Geheel<R>(4, &R::akkoord, 0)};
  // The ten cijf entries take positions 5 to 14, so test follows on 15.
  for (size_t n = 0; n < 10; ++n)
    velden.push_back(Geheel<R>(5 + static_cast<int>(n), [n](auto& r) -> auto& { return r.cijf[n]; }, 0));
  velden.push_back(Geheel<R>(15, &R::test, 0));
  velden.push_back(Geheel<R>(16, &R::keren, 0));
  velden.push_back(Tekst<R>(17, &R::vannaar));
  velden.push_back(Geheel<R>(18, &R::vlgnr, 0));
  static TTabel<R> t({"STRT", "strt", std::move(velden), [](const R& r) { return r.omschrijving; }, nullptr,
                      nullptr, nullptr},
                     LijstStrt);
  return t;
}

}  // namespace

std::vector<TTabelBasis*> TabellenLogica() {
  // Asking for the group builds the tables that do not exist yet. Their order here is also their
  // order within OverigeTabellen.
  return {&TabelAclo(), &TabelLseq(), &TabelTelf(), &TabelTabl(), &TabelStrt()};
}

TFileAclo* LeesAclo(const std::string& regel, const TFileAclo* sjabloon) { return TabelAclo().Lees(regel, sjabloon); }
bool SchrijfAclo(TFileAclo* r, bool alle) { return TabelAclo().Schrijf(r, {}, alle); }
bool SchrijfAlleAclo() { return TabelAclo().SchrijfAlle(); }
bool VerwijderAclo(TFileAclo* r) { return TabelAclo().Verwijder(r); }
void LeegAclo() { TabelAclo().Leeg(); }

TFileLseq* LeesLseq(const std::string& regel, const TFileLseq* sjabloon) { return TabelLseq().Lees(regel, sjabloon); }
bool SchrijfLseq(TFileLseq* r) { return TabelLseq().Schrijf(r); }
bool VerwijderLseq(TFileLseq* r) { return TabelLseq().Verwijder(r); }
void LeegLseq() { TabelLseq().Leeg(); }

TFileTelf* LeesTelf(const std::string& regel, const TFileTelf* sjabloon) { return TabelTelf().Lees(regel, sjabloon); }
bool SchrijfTelf(TFileTelf* r, bool alle) { return TabelTelf().Schrijf(r, {}, alle); }
bool SchrijfAlleTelf() { return TabelTelf().SchrijfAlle(); }
bool VerwijderTelf(TFileTelf* r) { return TabelTelf().Verwijder(r); }
void LeegTelf() { TabelTelf().Leeg(); }

TFileTabl* LeesTabl(const std::string& regel, const TFileTabl* sjabloon) { return TabelTabl().Lees(regel, sjabloon); }
bool SchrijfTabl(TFileTabl* r) { return TabelTabl().Schrijf(r); }
bool VerwijderTabl(TFileTabl* r) { return TabelTabl().Verwijder(r); }
void LeegTabl() { TabelTabl().Leeg(); }

TFileStrt* LeesStrt(const std::string& regel, const TFileStrt* sjabloon) { return TabelStrt().Lees(regel, sjabloon); }
bool SchrijfStrt(TFileStrt* r) { return TabelStrt().Schrijf(r); }
bool VerwijderStrt(TFileStrt* r) { return TabelStrt().Verwijder(r); }
void LeegStrt() { TabelStrt().Leeg(); }

}  // namespace u_varfil

// The entry of the field texts: one reader per table code, the shared display
// helpers, and the link with the table windows' exports.
#include "u_varfillees.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "ToviComm.h"
#include "u_f_childini.h"
#include "u_centralelink.h"
#include "u_f_mdi.h"
#include "u_prcfil.h"
#include "u_varfillees_intern.h"
#include "u_varia.h"
#include "u_varrdn.h"

namespace u_varfillees {

using namespace intern;

namespace {

// Works on its own copy, so the caller's text stays as it was. The cast to unsigned char is needed
// because tolower is undefined for negative values, which a plain char above 127 can have.
std::string VeldKlein(std::string t) {
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

// Built on the first call, so it does not depend on the start-up order of other statics. GeefVeld
// looks up with a lowered code, so a new entry must be written in lower case to be found.
const std::map<std::string, TLezer, std::less<>>& Lezers() {
  static const std::map<std::string, TLezer, std::less<>> lezers = {
      {"aclo", LeesAclo}, {"acti", LeesActi}, {"lseq", LeesLseq}, {"sebe", LeesSebe}, {"sein", LeesSein},
      {"telf", LeesTelf}, {"bdyn", LeesBdyn}, {"blar", LeesBlar}, {"blav", LeesBlav}, {"bttt", LeesBttt},
      {"btyp", LeesBtyp}, {"bztm", LeesBztm}, {"cont", LeesCont}, {"kpnt", LeesKpnt}, {"lmet", LeesLmet},
      {"opst", LeesOpst}, {"spkb", LeesSpkb}, {"spst", LeesSpst}, {"strt", LeesStrt}, {"tabl", LeesTabl},
      {"drgl", LeesDrgl}, {"dvhe", LeesDvhe}, {"hatr", LeesHatr}, {"hand", LeesHand}, {"loko", LeesLoko},
      {"lofu", LeesLofu}, {"stuu", LeesStuu}, {"type", LeesType}, {"wlbk", LeesWlbk},
  };
  return lezers;
}

// Keys that only head a group of columns: no value of their own.
bool IsGroepKop(const std::string& Sleutel) {
  return Sleutel == "funcexcel" || Sleutel == "lokfexcel" || Sleutel == "dynsnel" || Sleutel == "leegrijden";
}

// The lambdas test the main window pointer when they run, not here, so the environment may be
// built before that window exists. Until then they fall back to 0, an empty text, 14 steps or a
// null pointer.
TOmgeving StandaardOmgeving() {
  TOmgeving o;
  o.TestLog = [](const std::string& t) {
    if (u_varrdn::f_mdi) u_varrdn::f_mdi->SchrijfTestLog(t);
  };
  o.MaxLocFuncties = [] { return u_f_mdi::f_mdi ? static_cast<int>(u_f_mdi::f_mdi->Centralelink().MaxLocFuncties) : 0; };
  o.StapOmschrijving = [](const std::string& c) {
    return u_f_mdi::f_mdi && u_f_mdi::f_mdi->com_digitaal ? u_f_mdi::f_mdi->com_digitaal->GeefStapOmschrijving(c)
                                                          : std::string();
  };
  o.StapAantal = [](const std::string& c) {
    return u_f_mdi::f_mdi && u_f_mdi::f_mdi->com_digitaal ? static_cast<int>(u_f_mdi::f_mdi->com_digitaal->GetStapAant(c))
                                                          : 14;
  };
  o.ZoekSchakelObject = [](int n) -> Wissels::TWisselBasis* {
    return u_f_mdi::f_mdi ? u_f_mdi::f_mdi->ZoekSchakelObject(n) : nullptr;
  };
  o.ZoekObject = [](int n) -> Wissels::TWisselBasis* {
    return u_f_mdi::f_mdi ? u_f_mdi::f_mdi->ZoekObject(n) : nullptr;
  };
  o.ZoekWissel = [](int n) -> Wissels::TWissel* { return u_f_mdi::f_mdi ? u_f_mdi::f_mdi->Model().ZoekWissel(n) : nullptr; };
  return o;
}

}  // namespace

// Gives a reference, so a caller can replace single functions; the change stays in force until
// HerstelOmgeving puts the defaults back.
TOmgeving& Omgeving() {
  static TOmgeving omgeving = StandaardOmgeving();
  return omgeving;
}

void HerstelOmgeving() { Omgeving() = StandaardOmgeving(); }

// Table and key are matched without regard to case. The result tells whether the key was known,
// not whether there is text: a known key may give true with an empty Waarde, while on false Waarde
// is cleared.
bool GeefVeld(const void* Record, const std::string& Tabel, const std::string& Sleutel, std::string& Waarde,
              const TExtra& Extra) {
  const std::string tabel = VeldKlein(Tabel);
  const std::string sleutel = VeldKlein(Sleutel);
  TWaarde waarde;
  const auto lezer = Lezers().find(tabel);
  // A null Record is passed on too, since captions are asked that way; a reader must test it
  // before use. A key it does not know leaves waarde unset.
  if (lezer != Lezers().end()) lezer->second(Record, sleutel, Extra, waarde);
  // Without this step a group heading would count as an unknown key and land in the test log.
  if (!waarde && Record && IsGroepKop(sleutel) && lezer != Lezers().end()) waarde = std::string();
  if (!waarde) {
    if (Record && Omgeving().TestLog) Omgeving().TestLog("lees " + tabel + " aanvullen: " + sleutel);
    Waarde.clear();
    return false;
  }
  Waarde = std::move(*waarde);
  return true;
}

// ---- Kind names of the digital components ----

std::string GeefOnderdeelSoortNaam(const std::string& Soort) {
  // Fixed codes are settled first, then the decoder table is searched; a code found in neither
  // comes back unchanged.
  const std::string s = Soort;
  if (s == "B") return "Bezetmelder";
  if (s == "BM" || s == "BE" || s == "BL" || s == "BLC") return "Bezetmelder(s)";
  if (s == "DRM") return u_varia::DinVersie < 30 ? "RM51 (aansturen 128 magneet)" : "PM32 (aansturen 32 magneet)";
  if (s == "DBL") return u_varia::DinVersie < 30 ? "TM51 inlezen 256 schakelaars" : "RM-H inlezen 128 schakelaars";
  if (s == "DBA") return "TM51 aansturing 8 blokken";
  // Picks the entry by position, so this name depends on the order of DecoderSoorten.
  if (s == "DBS") return u_varia::DecoderSoorten[9].Naam;
  if (s == "HS") return "HSI88 (Littfinski)";
  if (s == "WM" || s == "WLC") return "Wisseldecoder(s)";
  // Some codes carry the number of outputs at the end. With DigitaalSysteem 4, "WL16" splits into
  // "WL" and "16" and gives the name followed by " (16 uitgangen)"; on another system "WL16" is
  // looked up whole. "WLC" has already returned above, so it is never split.
  std::string code = s, aantal;
  if (code.rfind("WL", 0) == 0 && u_varia::DigitaalSysteem == 4) {
    aantal = code.substr(2);
    code = "WL";
  } else if (code.rfind("DOM", 0) == 0) {
    aantal = code.substr(3);
    code = "DOM";
  }
  for (const auto& d : u_varia::DecoderSoorten)
    if (d.Code == code) return aantal.empty() ? d.Naam : d.Naam + " (" + aantal + " uitgangen)";
  return s;
}

// Slot '0' is fixed and needs no lookup. Otherwise func is cut at 0xFF into entries, whose first
// character is the slot, and the matching entry at 0x1B into fields, the sixth being the name. No
// matching entry gives an empty text.
std::string GeefFunctieNaam(const u_varfil::TFileLoko& Lok, char Slot) {
  if (Slot == '0') return "licht";
  for (const std::string& item : Splits(Lok.func, '\xFF')) {
    if (item.empty() || item[0] != Slot) continue;
    const std::vector<std::string> velden = Splits(item, '\x1B');
    return "functie " + (velden.size() >= 6 ? velden[5] : std::string());
  }
  return {};
}

// ---- The link with the exports ----

void Registreer() {
  u_f_childini::ZetVeldLezer([](const std::string& Tabel, const std::string& Sleutel, const void* Record,
                                const std::string& /*Context*/, std::string& Tekst) {
    // The steps of a route and the function entries of a locomotive are read
    // once per record of an export; the captions, asked before the records,
    // start afresh.
    static const void* laatste = nullptr;
    // Static because extra only points at these lists, and a later key of the same record must
    // find them still filled.
    static u_varfil::TDvreLijst stappen;
    static u_varfil::TLokfLijst functies;
    static bool heeftStappen = false, heeftFuncties = false;
    if (!Record) {
      // Forgetting the address makes the next export read its side files again, even if its first
      // record sits at the same address as the last one.
      laatste = nullptr;
      return GeefVeld(nullptr, Tabel, Sleutel, Tekst);
    }
    const std::string tabel = VeldKlein(Tabel);
    TExtra extra;
    if (tabel == "dvhe" || tabel == "loko") {
      if (Record != laatste) {
        // Set before reading, so a file that fails is not tried again for every further key of
        // this record.
        laatste = Record;
        heeftStappen = heeftFuncties = false;
        stappen.clear();
        functies.clear();
        try {
          if (tabel == "dvhe") {
            // The cast rests on the table code alone: a caller passing "dvhe" must supply a
            // TFileDvhe, and with "loko" a TFileLoko.
            u_varfil::LeesDvre(static_cast<const u_varfil::TFileDvhe*>(Record)->id, &stappen);
            // Reached only when the read did not throw, so a half-filled list is never handed to a
            // reader.
            heeftStappen = true;
          } else {
            u_varfil::LeesLokf(static_cast<const u_varfil::TFileLoko*>(Record)->id, &functies);
            heeftFuncties = true;
          }
        } catch (const std::exception&) {
          // An unreadable side file: the keys that need it give "".
        }
      }
      if (heeftStappen) extra.Stappen = &stappen;
      if (heeftFuncties) extra.Functies = &functies;
    }
    return GeefVeld(Record, Tabel, Sleutel, Tekst, extra);
  });
}

// ---- Display helpers ----

namespace intern {

std::string JaNee(bool Ja) { return Ja ? "Ja" : "Nee"; }

std::string Getal(int64_t Waarde) { return std::to_string(Waarde); }

// At most 12 significant digits, without trailing zeros: 0.1 + 0.2 gives "0.3". to_chars ignores
// the locale, so the decimal sign is a point everywhere.
std::string Reeel(double Waarde) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, Waarde, std::chars_format::general, 12);
  return std::string(buf, r.ptr);
}

// Breedte is a minimum: Vast(3.14159, 2, 6) gives "3.14" with two spaces before it, and a longer
// text is not cut.
std::string Vast(double Waarde, int Decimalen, int Breedte) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, Waarde, std::chars_format::fixed, Decimalen);
  std::string t(buf, r.ptr);
  if (static_cast<int>(t.size()) < Breedte) t.insert(0, static_cast<size_t>(Breedte) - t.size(), ' ');
  return t;
}

// 1500 gives "1.5" and 2000 gives "2".
std::string Seconden(int64_t Ms) { return Reeel(static_cast<double>(Ms) / 1000.0); }

int64_t NaarGetal(std::string_view Tekst) {
  const std::string t = Trim(Tekst);
  int64_t n = 0;
  const char* begin = t.data();
  const char* eind = t.data() + t.size();
  // from_chars does not accept a leading plus, so it is skipped here.
  if (begin != eind && *begin == '+') ++begin;
  const auto [p, fout] = std::from_chars(begin, eind, n);
  // The whole text must be a number that fits: "12a", an empty text and an overflow all give 0,
  // just as "0" does.
  return fout == std::errc() && p == eind && begin != eind ? n : 0;
}

// Empty parts are kept so that field positions hold: "a,,b" gives three parts and "a," two. An
// empty text gives no parts at all, so callers must check the size before indexing.
std::vector<std::string> Splits(std::string_view Tekst, char Scheiding) {
  std::vector<std::string> delen;
  if (Tekst.empty()) return delen;
  size_t begin = 0;
  while (true) {
    const size_t p = Tekst.find(Scheiding, begin);
    delen.emplace_back(Tekst.substr(begin, p == std::string_view::npos ? std::string_view::npos : p - begin));
    if (p == std::string_view::npos) break;
    begin = p + 1;
  }
  return delen;
}

// Strips spaces only; tabs and line ends stay.
std::string Trim(std::string_view Tekst) {
  size_t b = 0, e = Tekst.size();
  while (b < e && Tekst[b] == ' ') ++b;
  while (e > b && Tekst[e - 1] == ' ') --e;
  return std::string(Tekst.substr(b, e - b));
}

std::string BlokNr(int64_t Id) { return u_prcfil::GeefBlokNummer(std::to_string(Id)); }

std::string BlokNr(std::string_view Id) { return BlokNr(NaarGetal(Id)); }

// Empty parts are skipped, so "3,,5" gives two block numbers with one comma between them.
std::string BlokNrs(const std::string& Lijst) {
  std::vector<std::string> nrs;
  for (const std::string& id : Splits(Lijst, ','))
    if (!id.empty()) nrs.push_back(BlokNr(id));
  return Samen(nrs, ", ");
}

std::string Bezet(int64_t Nummer) {
  // Clamped before narrowing, since a plain cast could turn a large value into another valid
  // number: 5000000000 becomes 2147483647.
  return u_prcfil::BezetNaarString(static_cast<int>(std::clamp<int64_t>(Nummer, INT32_MIN, INT32_MAX)));
}

// "12|15" gives the numbers of blocks 12 and 15 with Tussen between them. A missing half is looked
// up as id 0, and parts after the second are ignored.
std::string VanNaar(const std::string& Paar, const std::string& Tussen) {
  const std::vector<std::string> d = Splits(Paar, '|');
  return BlokNr(d.empty() ? std::string() : d[0]) + Tussen + BlokNr(d.size() > 1 ? d[1] : std::string());
}

std::string Regels(const std::vector<std::string>& Lijst) { return Samen(Lijst, "\n"); }

// The separator goes only between items: one item comes back bare and an empty list gives an empty
// text.
std::string Samen(const std::vector<std::string>& Lijst, const std::string& Tussen) {
  std::string t;
  for (size_t i = 0; i < Lijst.size(); ++i) {
    if (i > 0) t += Tussen;
    t += Lijst[i];
  }
  return t;
}

}  // namespace intern

}  // namespace u_varfillees

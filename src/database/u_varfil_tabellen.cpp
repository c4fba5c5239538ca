// The descriptions of the tables of "zord.dba" for rolling stock, feedback
// modules, blocks and their rules, and their named operations. Each table's
// field list below is the only place its columns are defined: the reader and
// the writer both walk it.
#include <cmath>

#include "u_varfil.h"
#include "u_varia.h"
#include "u_systemen.h"

namespace u_varfil {
namespace {

// Effective command-station kinds the readers look at.
using namespace u_systemen;

// A real number stored as whole tenths. With bereik, a number outside 0 to
// 2,147,483,647 or a text that is no number reads as 0; without it, a text
// that is no number makes the line unreadable.
template <class R>
TVeld<R> Tienden(int positie, double R::*veld, bool bereik) {
  // The two lambdas are the reader and the writer of one field. They capture the member pointer
  // and bereik by copy, because the field list keeps them long after this call has returned.
  return Eigen<R>(
      positie,
      [=](R& r, std::optional<std::string_view> v) {
        // Zero goes in first, so an absent field and a rejected text both leave 0 and never a
        // value the record held before.
        r.*veld = 0;
        if (!v) return true;
        if (bereik) {
          int64_t n = 0;
          // The conversion is done in 64 bits so that a number too large for the range can be
          // recognised and dropped. "125" gives 12.5; "-5" fails the range test and stays 0.
          if (TekstNaarGeheel64(*v, n) && n >= 0 && n <= INT32_MAX) r.*veld = static_cast<double>(n) / 10.0;
          return true;
        }
        // In this mode negative numbers are accepted, so "-15" gives -1.5. An absent field is
        // still valid and reads as 0; only a text that is present but no number returns false.
        int32_t n = 0;
        if (!TekstNaarGeheel(*v, n)) return false;
        r.*veld = n / 10.0;
        return true;
      },
      [=](const R& r, std::string& uit) {
        // Rounding must come before the cast, which would cut the fraction off: 12.37 becomes
        // 123.7 and is written as 124, not 123. Digits beyond the tenths are lost on writing.
        uit += std::to_string(static_cast<int64_t>(std::nearbyint(r.*veld * 10.0)));
      });
}

// Is the text a part of the list text (a non-empty substring)?
bool DeelVan(const std::string& tekst, std::string_view lijst) {
  // The empty test is needed because find reports an empty text as present at position 0. Matching
  // is by characters and case-sensitive, so "28" is part of "14,27,28".
  return !tekst.empty() && lijst.find(tekst) != std::string_view::npos;
}

// The length is tested first because s[1] may only be read when there are at least two characters.
// Lower-case letters do not match.
bool BeginMetLn(const std::string& s) { return s.size() >= 2 && s[0] == 'L' && s[1] == 'N'; }

// Both limits are included. The LOFU and LOKO descriptions return this result from the same hook,
// so the two tables share one id range.
bool IdTot65535(int32_t id) { return id >= 0 && id <= 65535; }

// The last four digits of the number without its sign, then Tussen and
// Tekst: a block's list text, made in one piece (every record of the block
// tables gets one while a database loads).
std::string VierCijfersMet(int64_t n, std::string_view Tussen, const std::string& Tekst) {
  // The sign is removed in unsigned arithmetic, because negating the smallest int64_t as a signed
  // number would overflow. -12 gives 12.
  uint64_t a = n < 0 ? uint64_t{0} - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
  // The string gets its final length at once, filled with zeros, so the steps below only overwrite
  // characters and it never has to grow.
  std::string s(4 + Tussen.size() + Tekst.size(), '0');
  // Digits are placed from right to left and whatever remains in a is dropped. 7 gives "0007", and
  // 12345 gives "2345".
  for (int i = 3; i >= 0; --i, a /= 10) s[static_cast<size_t>(i)] = static_cast<char>('0' + a % 10);
  s.replace(4, Tussen.size(), Tussen);
  s.replace(4 + Tussen.size(), Tekst.size(), Tekst);
  return s;
}

// --- LOFU

TTabel<TFileLofu>& TabelLofu() {
  using R = TFileLofu;
  // The table is a local static: it is built on the first call, and each later call returns the
  // same object. The field positions start at 2 and run on without gaps, as they do in the tables
  // below; renumbering one would change how existing lines are read.
  static TTabel<R> t(
      {"LOFU",
       "lofu",
       {Tekst<R>(2, &R::omschrijving), Geheel<R>(3, &R::aclo, -1), Tekst<R>(4, &R::zetaan), Tekst<R>(5, &R::zetuit),
        Tekst<R>(6, &R::toggle), Tekst<R>(7, &R::blokken)},
       [](const R& r) { return r.omschrijving; },
       nullptr,
       [](R& r) { return IdTot65535(r.id); },
       nullptr},
      LijstLofu);
  return t;
}

// --- LOKO

bool IjkSnelheidStandaard() {
  // This is the default of LOKO field 17. The table holds it as a function instead of a fixed
  // value, because the table is built once while the answer depends on the DigitaalSysteem in
  // force when the default is asked for.
  switch (u_varia::DigitaalSysteem) {
    case kMarklin: case kHccm: case kIntellibox: case kDinamo: case kEditsPro: return false;
    default: return true;
  }
}

TVeld<TFileLoko> Snelheden(int positie) {
  using R = TFileLoko;
  // The field holds the whole speed array as one text, with a bar after each step. Reader and
  // writer must keep the same form: steps 0, 12 and 30 are written as "0|12|30|" followed by the
  // remaining steps.
  return Eigen<R>(
      positie,
      [](R& r, std::optional<std::string_view> v) {
        // A text with fewer items than the array has steps is valid. The steps it does not reach
        // keep this 0, and items beyond the last step are ignored.
        r.snelheid.fill(0);
        if (!v) return true;
        std::string_view rest = *v;
        for (size_t stap = 0; stap < r.snelheid.size(); ++stap) {
          // The writers put plain digits between the bars: those are added
          // up as they are passed; any other form of an item goes through
          // the general conversion, which gives the same value for digits.
          size_t eind = 0;
          // n is built up while looking for the bar, so an item is passed over only once. An empty
          // item has no character that clears cijfers and therefore counts as 0.
          int64_t n = 0;
          bool cijfers = true;
          for (; eind < rest.size() && rest[eind] != '|'; ++eind) {
            const char c = rest[eind];
            // At most nine digits are added up here, which keeps n far below the int64_t limit
            // however long the item is. A longer item clears cijfers and goes to the general
            // conversion, which replaces the partial sum.
            if (c >= '0' && c <= '9' && eind < 9)
              n = n * 10 + (c - '0');
            else
              cijfers = false;
          }
          // An item that is no number counts as 0 and reading goes on: "10|x|20" gives 10, 0, 20.
          if (!cijfers && !TekstNaarGeheel64(rest.substr(0, eind), n)) n = 0;
          // A number that does not fit in uint16_t makes the whole field fail, unlike an
          // unreadable item. With "10|70000" the reader returns false after step 0 has already
          // been set to 10.
          if (n < 0 || n > 65535) return false;
          r.snelheid[stap] = static_cast<uint16_t>(n);
          // The last item has no bar behind it. This test must come before remove_prefix, because
          // eind + 1 would then be more than what is left of the text.
          if (eind == rest.size()) break;
          rest.remove_prefix(eind + 1);
        }
        return true;
      },
      [](const R& r, std::string& uit) {
        // Each step is written, zeros included, and the last one also gets a bar. On reading, the
        // loop then ends on the array size, not on the end of the text.
        for (uint16_t s : r.snelheid) {
          uit += std::to_string(s);
          uit += '|';
        }
      });
}

bool NaLaatsteVeldLoko(TFileLoko& r) {
  // The default of field 16 is 9999, so a missing value lands here and takes over maxsnelvo. With
  // maxsnelvo 80 and no field 16, maxsnelac becomes 80. This has to wait until both fields have
  // been read.
  if (r.maxsnelac > 999) r.maxsnelac = r.maxsnelvo;
  // For the three decoder steps 255 means "not given", the default of fields 24 to 26. Each then
  // copies its counterpart from fields 21 to 23, so without any of these fields the steps are 3, 5
  // and 7 in both sets.
  if (r.minsnlhdac == 255) r.minsnlhdac = r.minsnlhdvo;
  if (r.gemsnlhdac == 255) r.gemsnlhdac = r.gemsnlhdvo;
  if (r.maxsnlhdac == 255) r.maxsnlhdac = r.maxsnlhdvo;
  uint8_t ds = u_varia::DigitaalSysteem;
  // For this system the motor protocol decides stapid, and a MotProt of 0, 1 or 2 replaces the
  // text that was read. StapMode is then set to 255 so that the next rule cannot fill stapid from
  // it when MotProt has another value and the text is empty.
  if (ds == kEditsPro && r.MotProt != 255) {
    if (r.MotProt == 0) r.stapid = "EPB";
    if (r.MotProt == 1) r.stapid = "EPO";
    if (r.MotProt == 2) r.stapid = "EPN";
    r.StapMode = 255;
  }
  // The number is turned into text before the rules per system, so that those can still adapt it:
  // on kLoconet a StapMode of 28 first gives "28" and then "LN28". The signed cast makes 254 come
  // out as "-2".
  if (r.stapid.empty() && r.StapMode != 255) r.stapid = std::to_string(static_cast<int8_t>(r.StapMode));
  // An empty stapid is no part of the list either, so it is also replaced. With DinamoDD at its
  // default of 255 the result is "DA".
  if (ds == kDinamo && !DeelVan(r.stapid, "DA,DD")) r.stapid = r.DinamoDD == 1 ? "DD" : "DA";
  if (ds == kLoconet && !r.stapid.empty() && !BeginMetLn(r.stapid) && DeelVan(r.stapid, "14,27,28"))
    r.stapid = "LN" + r.stapid;
  // This comes after the prefix rule and overrules whatever stapid held, including an empty text.
  if (ds == kLoconet && u_varia::LnOnlyDcc28) r.stapid = "LN28";
  // The reverse of the prefix rule: a record saved with "LN28" reads as "28" under these two
  // systems, so the database can be used after a change of system.
  if ((ds == kLenz || ds == kIntellibox) && BeginMetLn(r.stapid)) r.stapid.erase(0, 2);
  return true;
}

TTabel<TFileLoko>& TabelLoko() {
  using R = TFileLoko;
  // Several defaults here are markers and no real values: 9999 for field 16 and 255 for fields 24
  // to 26, 29, 30 and 37. NaLaatsteVeldLoko tests for them, so a changed default needs a matching
  // change there.
  static TTabel<R> t(
      {"LOKO",
       "loko",
       {Tekst<R>(2, &R::naam),
        Tekst<R>(3, &R::kortoms),
        Tekst<R>(4, &R::picture),
        Geheel<R>(5, &R::TypeID, 0),
        Geheel<R>(6, &R::decodernr, 0),
        Vlag<R>(7, &R::elektrisch, false),
        Vlag<R>(8, &R::treinstel, false),
        Vlag<R>(9, &R::actief, true),
        Geheel<R>(10, &R::Voorrang, 0),
        Tienden<R>(11, &R::Kilometers, true),
        Geheel<R>(12, &R::TreinLengte, 999),
        Vlag<R>(13, &R::leerremmen, true),
        Tekst<R>(14, &R::Dienstregeling),
        Geheel<R>(15, &R::maxsnelvo, 999),
        Geheel<R>(16, &R::maxsnelac, 9999),
        Vlag<R>(17, &R::ijksnelheid, [](const R&) { return IjkSnelheidStandaard(); }),
        Vlag<R>(18, &R::lichtaansturen, true),
        Vlag<R>(19, &R::leerremmen, true),
        Geheel<R>(20, &R::startsnlhd, 1),
        Geheel<R>(21, &R::minsnlhdvo, 3),
        Geheel<R>(22, &R::gemsnlhdvo, 5),
        Geheel<R>(23, &R::maxsnlhdvo, 7),
        Geheel<R>(24, &R::minsnlhdac, 255),
        Geheel<R>(25, &R::gemsnlhdac, 255),
        Geheel<R>(26, &R::maxsnlhdac, 255),
        Geheel<R>(27, &R::masoptrek, 10),
        Geheel<R>(28, &R::masstop, 5),
        VastGeschreven<R>(29, &R::StapMode, 255, "-1"),
        VastGeschreven<R>(30, &R::MotProt, 255, "-1"),
        Tekst<R>(31, &R::func),
        Snelheden(32),
        Geheel<R>(33, &R::loclengte, 0),
        Tekst<R>(34, &R::TreinRouteVst),
        Vlag<R>(35, &R::telex, false),
        Vlag<R>(36, &R::richtdraai, false),
        VastGeschreven<R>(37, &R::DinamoDD, 255, "-1"),
        Vlag<R>(38, &R::vlengte, false),
        Tienden<R>(39, &R::GeredenTijd, false),
        Tekst<R>(40, &R::stapid),
        Geheel<R>(41, &R::ecosid, 0),
        Vlag<R>(42, &R::decnrextra, false),
        Geheel<R>(43, &R::DecoderNrExtra, 0),
        Geheel<R>(44, &R::EcosIdExtra, 0),
        Geheel<R>(45, &R::vertragingdec, 0),
        Tienden<R>(46, &R::ServiceAfstand, true),
        Tienden<R>(47, &R::ServiceTijd, true),
        Tekst<R>(48, &R::decinst),
        Geheel<R>(49, &R::ExtraGetal, 0),
        Geheel<R>(50, &R::lengteopschijf, 0),
        Vlag<R>(51, &R::andersom, false)},
       [](const R& r) { return r.naam; },
       NaLaatsteVeldLoko,
       [](R& r) {
         // Distance and time are set to zero before the id is tested, so this happens even when
         // the id is refused and false is returned.
         r.Kilometers = 0;
         r.GeredenTijd = 0;
         return IdTot65535(r.id);
       },
       nullptr},
      LijstLoko);
  return t;
}

// --- TYPE

TTabel<TFileType>& TabelType() {
  using R = TFileType;
  static TTabel<R> t(
      {"TYPE",
       "type",
       {Tekst<R>(2, &R::omschrijving), Geheel<R>(3, &R::optrekken, 20), Geheel<R>(4, &R::stoppen, 15),
        Geheel<R>(5, &R::maxsnlhd, 80), Geheel<R>(6, &R::gemsnlhd, 50), Geheel<R>(7, &R::minsnlhd, 20),
        Geheel<R>(8, &R::wtijdkeren, 10), Geheel<R>(9, &R::optrekvertrag, 2), Tekst<R>(10, &R::drgl),
        Geheel<R>(11, &R::netwerkid, 0), Vlag<R>(12, &R::kortlangvt, true), Vlag<R>(13, &R::snelheidismax, false),
        Geheel<R>(14, &R::netmin, 0), Geheel<R>(15, &R::netmax, 255), Vlag<R>(16, &R::TypeVlag, true),
        Vlag<R>(17, &R::totaliseren, false), Tekst<R>(18, &R::lokos)},
       [](const R& r) { return r.omschrijving; },
       [](R& r) {
         // The three speeds are put in order by raising only, from low to high. Minimum 30,
         // average 20 and maximum 25 become 30, 30 and 30. The average must be settled before it
         // is compared with the maximum.
         if (r.minsnlhd < 1) r.minsnlhd = 1;
         if (r.minsnlhd > r.gemsnlhd) r.gemsnlhd = r.minsnlhd;
         if (r.gemsnlhd > r.maxsnlhd) r.maxsnlhd = r.gemsnlhd;
         // The measurements and their totals have no entry in the field list, so they cannot come
         // from the line and have to start empty here.
         r.metingen.clear();
         r.aantalMetingen = 0;
         r.totaalAfstand = r.totaalTijd = r.gemiddelde = 0;
         return true;
       },
       [](R& r) {
         // This hook sets TypeVlag to true and the last one sets it to false. TYPE is the only
         // table in these descriptions that fills that last hook.
         r.netwerkid = 0;
         r.TypeVlag = true;
         r.lokos.clear();
         return true;
       },
       [](R& r) { r.TypeVlag = false; }},
      LijstType);
  return t;
}

// --- STUU

TTabel<TFileStuu>& TabelStuu() {
  using R = TFileStuu;
  // The accessor takes its record as auto& and returns auto&, so the same lambda gives a writable
  // member for reading a line and a const one for writing it. n is captured by copy because the
  // loop that supplies it is long over when the accessor runs.
  auto functie = [](int positie, size_t n) {
    return Vlag<R>(positie, [n](auto& r) -> auto& { return r.functie[n]; }, false);
  };
  auto oms = [](int positie, size_t n) {
    return Tekst<R>(positie, [n](auto& r) -> auto& { return r.functieoms[n]; });
  };
  std::vector<TVeld<R>> velden{Tekst<R>(2, &R::omschrijving), OmgekeerdeVlag<R>(3, &R::lichtaansturen, false),
                               Geheel<R>(4, &R::adres, 0)};
  for (size_t n = 0; n < 4; ++n) {
    // The first four functions take positions 5 to 12 in pairs, flag first and description second:
    // n = 0 gives 5 and 6, n = 3 gives 11 and 12.
    int p = 5 + static_cast<int>(n) * 2;
    velden.push_back(functie(p, n));
    velden.push_back(oms(p + 1, n));
  }
  velden.push_back(Geheel<R>(13, &R::snelheid, 0));
  velden.push_back(VastGeschreven<R>(14, &R::StapMode, 255, "-1"));
  velden.push_back(Vlag<R>(15, &R::editsrijtuig, false));
  velden.push_back(Vlag<R>(16, &R::editsa5, false));
  velden.push_back(Vlag<R>(17, &R::alleenrijdend, false));
  velden.push_back(Geheel<R>(18, &R::richtwanneer, 0));
  velden.push_back(Tekst<R>(19, &R::stapid));
  velden.push_back(Geheel<R>(20, &R::ecosid, 0));
  for (size_t n = 4; n < 16; ++n) {
    // The other twelve functions continue after the single fields 13 to 20: n = 4 gives positions
    // 21 and 22, n = 15 gives 43 and 44. The array index is continuous although the positions are
    // not.
    int p = 21 + static_cast<int>(n - 4) * 2;
    velden.push_back(functie(p, n));
    velden.push_back(oms(p + 1, n));
  }
  // The field list is moved into the table only when the static is constructed, on the first call.
  // Later calls return the existing table unchanged.
  static TTabel<R> t({"STUU", "stuu", std::move(velden), [](const R& r) { return r.omschrijving; },
                      [](R& r) {
                        // As with LOKO, the number in StapMode serves only when no stapid was
                        // read. The fixed "LN28" comes after it and wins.
                        if (r.stapid.empty() && r.StapMode != 255)
                          r.stapid = std::to_string(static_cast<int8_t>(r.StapMode));
                        if (u_varia::DigitaalSysteem == kLoconet && u_varia::LnOnlyDcc28) r.stapid = "LN28";
                        // stand and waarde are not in the field list; a record that has just been
                        // read starts with both at 0.
                        r.stand = 0;
                        r.waarde = 0;
                        return true;
                      },
                      nullptr, nullptr},
                     LijstStuu);
  return t;
}

// --- BZTM

// The number right-aligned in three places, as "%3d" gives it.
std::string AdresTekst(const TFileBztm& r) {
  std::string t = std::to_string(static_cast<int>(r.Nummer));
  // The test also protects the subtraction, which is unsigned and would wrap for more than three
  // digits. 7 becomes two spaces and "7"; 1234 stays as it is.
  if (t.size() < 3) t.insert(0, 3 - t.size(), ' ');
  return t;
}

TTabel<TFileBztm>& TabelBztm() {
  using R = TFileBztm;
  static TTabel<R> t(
      {"BZTM",
       "bztm",
       {Geheel<R>(2, &R::Nummer, 1), Geheel<R>(3, &R::EersteNr, 1), Vlag<R>(4, &R::KanAllesBezet, true),
        Vlag<R>(5, &R::CheckHand, false), Tekst<R>(6, &R::Soort, "B"), Vlag<R>(7, &R::Lenz16, false),
        Geheel<R>(8, &R::Aantal, 0), Geheel<R>(9, &R::DecSerie, 0), Geheel<R>(10, &R::hsil, 0),
        Geheel<R>(11, &R::hsim, 0), Geheel<R>(12, &R::hsir, 0), Vlag<R>(13, &R::ddwelektuur, false),
        Tekst<R>(14, &R::par63via, "P")},
       AdresTekst,
       [](R& r) {
         // Both spellings are accepted on reading, but the record keeps only "DOM16", so other
         // code need not test for "DOM".
         if (r.Soort == "DOM") r.Soort = "DOM16";
         return true;
       },
       nullptr,
       nullptr},
      LijstBztm);
  return t;
}

// --- BTYP

TTabel<TFileBtyp>& TabelBtyp() {
  using R = TFileBtyp;
  std::vector<TVeld<R>> velden{Tekst<R>(2, &R::omschrijving),      Vlag<R>(3, &R::vrijebaan, false),
                               Vlag<R>(4, &R::spookbeperkt, true), Vlag<R>(5, &R::magkeren, true),
                               Vlag<R>(6, &R::negeeroptrek, false), Geheel<R>(7, &R::maxsnlhd, 0),
                               Geheel<R>(8, &R::maxsnlhddec, 2),   Geheel<R>(9, &R::gemsnlhd, 0),
                               Geheel<R>(10, &R::minsnlhd, 0)};
  // Here the four ids come first, at positions 11 to 14, and the four maxima follow at 15 to 18;
  // they are not paired as in STUU. The defaults are -1 for an id and 999 for a maximum.
  for (size_t n = 0; n < 4; ++n)
    velden.push_back(Geheel<R>(11 + static_cast<int>(n), [n](auto& r) -> auto& { return r.acloid[n]; }, -1));
  for (size_t n = 0; n < 4; ++n)
    velden.push_back(Geheel<R>(15 + static_cast<int>(n), [n](auto& r) -> auto& { return r.aclomax[n]; }, 999));
  velden.push_back(Vlag<R>(19, &R::altijdstop, false));
  velden.push_back(Geheel<R>(20, &R::voorrangnasec, -1));
  velden.push_back(Geheel<R>(21, &R::minwtijdkeren, -1));
  velden.push_back(Geheel<R>(22, &R::vrijetijd, -1));
  static TTabel<R> t({"BTYP", "btyp", std::move(velden), [](const R& r) { return r.omschrijving; },
                      [](R& r) {
                        // 999 is brought back to 0, which is also the default of field 7, so the
                        // two values need not be told apart later.
                        if (r.maxsnlhd == 999) r.maxsnlhd = 0;
                        return true;
                      },
                      nullptr, nullptr},
                     LijstBtyp);
  return t;
}

// --- BLAV

TTabel<TFileBlav>& TabelBlav() {
  using R = TFileBlav;
  // The default of bloknr is the record's own id, so the id must be known before this field is
  // handled.
  std::vector<TVeld<R>> velden{
      Geheel<R>(2, &R::bloknr, [](const R& r) { return r.id; }),
      Tekst<R>(3, &R::omschrijving),
      Geheel<R>(4, &R::maxsnlhd, 120),
      Geheel<R>(5, &R::voorrangnasec, 0),
      Geheel<R>(6, &R::minwtijdkeren, 0),
      Geheel<R>(7, &R::bloklengte, 999),
      Vlag<R>(8, &R::lichtuit, false),
      Vlag<R>(9, &R::stopaltijdkort, false),
      Vlag<R>(10, &R::AlleenTreinstellen, false),
      Vlag<R>(11, &R::nietbeveiligd, false),
      Vlag<R>(12, &R::eenricht, false),
      Vlag<R>(13, &R::Stopverbod, false),
      Vlag<R>(14, &R::stopverbodtelang, false),
      Vlag<R>(15, &R::leerremmen, true),
      Vlag<R>(16, &R::netoptrek, true),
      Vlag<R>(17, &R::netstop, true),
      Vlag<R>(18, &R::opstelblok, false),
      Vlag<R>(19, &R::alleenvertrekbest, false),
      Vlag<R>(20, &R::allelocskeren, false),
      Geheel<R>(21, &R::btypid, -1),
      Geheel<R>(22, &R::maxsnlhddec, 0),
      Vlag<R>(23, &R::bztblktelang, false),
      Vlag<R>(24, &R::bztwstrtelang, false),
      Vlag<R>(25, &R::blokvrijloc, false),
      Tekst<R>(26, &R::doorrijden),
      Vlag<R>(27, &R::belgkopspoor, false),
      Tekst<R>(28, &R::BlokTekst),
      VastGeschreven<R>(29, &R::versienr, 0, "1"),
      Vlag<R>(30, &R::negeerresv, false),
      Geheel<R>(31, &R::vrijetijd, 0),
      Geheel<R>(32, &R::voorrangsindi, 0),
      Vlag<R>(33, &R::nosound, false),
      Vlag<R>(34, &R::nosmoke, false)};
  // The same order as in BTYP: ids at positions 35 to 38, then maxima at 39 to 42.
  for (size_t n = 0; n < 4; ++n)
    velden.push_back(Geheel<R>(35 + static_cast<int>(n), [n](auto& r) -> auto& { return r.acloid[n]; }, -1));
  for (size_t n = 0; n < 4; ++n)
    velden.push_back(Geheel<R>(39 + static_cast<int>(n), [n](auto& r) -> auto& { return r.aclomax[n]; }, 999));
  velden.push_back(Vlag<R>(43, &R::elektrisch, true));
  velden.push_back(Geheel<R>(44, &R::acloidoptvoorrangnasec, -1));
  velden.push_back(Geheel<R>(45, &R::acloidoptminwtijdkeren, -1));
  velden.push_back(Geheel<R>(46, &R::acloidoptvrijetijd, -1));
  velden.push_back(Geheel<R>(47, &R::acloidoptgeenwachttijd, -1));
  velden.push_back(Vlag<R>(48, &R::berstop, true));
  velden.push_back(Vlag<R>(49, &R::claimbijeen, false));
  velden.push_back(Vlag<R>(50, &R::vrijgaveobvlengte, true));
  velden.push_back(Vlag<R>(51, &R::eerstekeus, false));
  velden.push_back(Vlag<R>(52, &R::hardtelang, false));
  static TTabel<R> t({"BLAV", "", std::move(velden), [](const R& r) { return GeefTekstBlav(&r); },
                      [](R& r) {
                        // Lines of the older layout counted the decoder-step speed the other way round.
                        if (r.versienr == 0) {
                          // An old 0 becomes 2, an old 1 becomes 0 and other values stay. The
                          // conversion may run only once per value, which is why it depends on
                          // versienr: 0 is the default for a line without field 29, while "1" is
                          // the text given for writing.
                          if (r.maxsnlhddec == 0)
                            r.maxsnlhddec = 2;
                          else if (r.maxsnlhddec == 1)
                            r.maxsnlhddec = 0;
                        }
                        return true;
                      },
                      nullptr, nullptr},
                     LijstBlav);
  return t;
}

// --- BDYN

TTabel<TFileBdyn>& TabelBdyn() {
  using R = TFileBdyn;
  // Without a description the record shows its sleutel, because the default of field 2 is taken
  // from the record itself.
  static TTabel<R> t(
      {"BDYN",
       "",
       {Tekst<R>(2, &R::omschrijving, [](const R& r) { return r.sleutel; }), Geheel<R>(3, &R::BlokIdVan, 0),
        Geheel<R>(4, &R::BlokIdNaar, 0), Geheel<R>(5, &R::margecm, 0), Geheel<R>(6, &R::bloknrvan, 0),
        Geheel<R>(7, &R::bloknrnaar, 0), Vlag<R>(8, &R::dynamisch, false), Vlag<R>(9, &R::controle, false),
        Vlag<R>(10, &R::combwachttijd, false), Geheel<R>(11, &R::percdoorrijden, 0)},
       [](const R& r) { return r.omschrijving; },
       nullptr,
       nullptr,
       nullptr},
      LijstBdyn);
  return t;
}

// --- BLAR

TTabel<TFileBlar>& TabelBlar() {
  using R = TFileBlar;
  static TTabel<R> t(
      {"BLAR",
       "blar",
       {VastGeschreven<R>(2, &R::versienr, 0, "1"), Tekst<R>(3, &R::types), Geheel<R>(4, &R::BlokId, 0),
        Geheel<R>(5, &R::bloknr, 0), Tekst<R>(6, &R::oms), Tekst<R>(7, &R::toonoms), Tekst<R>(8, &R::regels)},
       [](const R& r) { return GeefTekstBlar(&r); },
       [](R& r) {
         // The text read from field 7 is overwritten by one made from bloknr and oms. That needs
         // both fields, so it is done after the last one; an outdated toonoms in the database
         // therefore has no effect.
         r.toonoms = GeefTekstBlar(&r);
         return true;
       },
       nullptr,
       nullptr},
      LijstBlar);
  return t;
}

// --- CONT, KPNT, LMET

TTabel<TFileCont>& TabelCont() {
  using R = TFileCont;
  // CONT, KPNT and LMET have no hooks: what the fields and their defaults give is the final
  // record.
  static TTabel<R> t({"CONT",
                      "CONT",
                      {Tekst<R>(2, &R::omschrijving), Tekst<R>(3, &R::blokken), Tekst<R>(4, &R::melding),
                       Geheel<R>(5, &R::tijdstat, 0), Geheel<R>(6, &R::meldstil, 0)},
                      [](const R& r) { return r.omschrijving; },
                      nullptr,
                      nullptr,
                      nullptr},
                     LijstCont);
  return t;
}

TTabel<TFileKpnt>& TabelKpnt() {
  using R = TFileKpnt;
  static TTabel<R> t(
      {"KPNT",
       "KPNT",
       {Tekst<R>(2, &R::omschrijving), Geheel<R>(3, &R::KpntWaarde, 2), Geheel<R>(4, &R::blokid1, 0),
        Geheel<R>(5, &R::blokid2, 0), Geheel<R>(6, &R::blokid3, 0), Geheel<R>(7, &R::blokid4, 0),
        Geheel<R>(8, &R::acloiduit, 0), Tekst<R>(9, &R::regelsmacro), Geheel<R>(10, &R::tijduitgeel, 0),
        Geheel<R>(11, &R::tijduitrust, 0)},
       [](const R& r) { return r.omschrijving; },
       nullptr,
       nullptr,
       nullptr},
      LijstKpnt);
  return t;
}

TTabel<TFileLmet>& TabelLmet() {
  using R = TFileLmet;
  static TTabel<R> t(
      {"LMET",
       "LMET",
       {Tekst<R>(2, &R::omschrijving), Tekst<R>(3, &R::bztpunt, "0"), Vlag<R>(4, &R::wijzigbijloc, true),
        Geheel<R>(5, &R::lengterail, 0), Tekst<R>(6, &R::findloc), Geheel<R>(7, &R::huidigblok, 0),
        Tekst<R>(8, &R::snelmeet, "0"), Geheel<R>(9, &R::lengtesnel, 0), Geheel<R>(10, &R::maxtreinlengte, 0),
        Vlag<R>(11, &R::volgendblok, false), Vlag<R>(12, &R::actief, true), Geheel<R>(13, &R::afwijking, 0),
        Vlag<R>(14, &R::meldlanger, false)},
       [](const R& r) { return r.omschrijving; },
       nullptr,
       nullptr,
       nullptr},
      LijstLmet);
  return t;
}

std::string LocdbBestand(const char* voorvoegsel, int32_t id) {
  // The path is relative to the working directory: "lf" with id 12 gives "locdb/lf12.dba".
  return std::string("locdb/") + voorvoegsel + std::to_string(id) + ".dba";
}

}  // namespace

// Asking for the list builds any table that does not exist yet. The pointers refer to the local
// statics above, so the caller must not delete them. A table added to this source has to be
// entered here as well to be part of the list.
std::vector<TTabelBasis*> AlleTabellen() {
  std::vector<TTabelBasis*> tabellen{&TabelLofu(), &TabelLoko(), &TabelType(), &TabelStuu(),
                                     &TabelBztm(), &TabelBtyp(), &TabelBlav(), &TabelBdyn(),
                                     &TabelBlar(), &TabelCont(), &TabelKpnt(), &TabelLmet()};
  for (TTabelBasis* t : OverigeTabellen()) tabellen.push_back(t);  // u_varfil_overig.h
  return tabellen;
}

// --- Named operations

TFileLofu* LeesLofu(const std::string& regel, const TFileLofu* sjabloon) { return TabelLofu().Lees(regel, sjabloon); }
bool SchrijfLofu(TFileLofu* r, const std::string& stam) { return TabelLofu().Schrijf(r, stam); }
bool VerwijderLofu(TFileLofu* r) { return TabelLofu().Verwijder(r); }
void LeegLofu() { TabelLofu().Leeg(); }

TFileLoko* LeesLoko(const std::string& regel, const TFileLoko* sjabloon) { return TabelLoko().Lees(regel, sjabloon); }
bool SchrijfLoko(TFileLoko* r, const std::string& stam, bool alle) { return TabelLoko().Schrijf(r, stam, alle); }
bool SchrijfAlleLoko() { return TabelLoko().SchrijfAlle(); }
bool VerwijderLoko(TFileLoko* r) {
  // The test is needed here because r->id is used for the file names before the table gets to see
  // the pointer.
  if (!r) return false;
  // The names are made before Verwijder starts, so they do not depend on the record still existing
  // afterwards. Id 12 gives l12.dba, loko12.dba and lf12.dba in locdb.
  return TabelLoko().Verwijder(r, {LocdbBestand("l", r->id), LocdbBestand("loko", r->id), LocdbBestand("lf", r->id)});
}
void LeegLoko() { TabelLoko().Leeg(); }

TFileType* LeesType(const std::string& regel, const TFileType* sjabloon) { return TabelType().Lees(regel, sjabloon); }
bool SchrijfType(TFileType* r, const std::string& stam, bool alle) { return TabelType().Schrijf(r, stam, alle); }
bool SchrijfAlleType() { return TabelType().SchrijfAlle(); }
bool VerwijderType(TFileType* r) {
  // As with VerwijderLoko, the id is needed for a file name first, so null is turned away here.
  if (!r) return false;
  return TabelType().Verwijder(r, {LocdbBestand("t", r->id)});
}
void LeegType() { TabelType().Leeg(); }

TFileStuu* LeesStuu(const std::string& regel, const TFileStuu* sjabloon) { return TabelStuu().Lees(regel, sjabloon); }
bool SchrijfStuu(TFileStuu* r, bool alle) { return TabelStuu().Schrijf(r, {}, alle); }
bool SchrijfAlleStuu() { return TabelStuu().SchrijfAlle(); }
bool VerwijderStuu(TFileStuu* r) { return TabelStuu().Verwijder(r); }
void LeegStuu() { TabelStuu().Leeg(); }

TFileBztm* LeesBztm(const std::string& regel, const TFileBztm* sjabloon) { return TabelBztm().Lees(regel, sjabloon); }
bool SchrijfBztm(TFileBztm* r, const std::string* lijstTekst) {
  // lijstTekst is passed on as a pointer, so a caller can leave it null; the other write
  // operations here do not offer this argument.
  return TabelBztm().Schrijf(r, {}, false, lijstTekst);
}
bool VerwijderBztm(TFileBztm* r) { return TabelBztm().Verwijder(r); }
void LeegBztm() { TabelBztm().Leeg(); }

TFileBtyp* LeesBtyp(const std::string& regel, const TFileBtyp* sjabloon) { return TabelBtyp().Lees(regel, sjabloon); }
bool SchrijfBtyp(TFileBtyp* r) { return TabelBtyp().Schrijf(r); }
bool VerwijderBtyp(TFileBtyp* r) { return TabelBtyp().Verwijder(r); }
void LeegBtyp() { TabelBtyp().Leeg(); }

TFileBlav* LeesBlav(const std::string& regel, const TFileBlav* sjabloon) { return TabelBlav().Lees(regel, sjabloon); }
bool SchrijfBlav(TFileBlav* r, bool alle) { return TabelBlav().Schrijf(r, {}, alle); }
bool SchrijfAlleBlav() { return TabelBlav().SchrijfAlle(); }
void LeegBlav() { TabelBlav().Leeg(); }
// Block 12 with description "Perron" gives "0012 Perron"; null gives an empty text. The BLAV table
// uses this same function for its list text.
std::string GeefTekstBlav(const TFileBlav* r) { return r ? VierCijfersMet(r->bloknr, " ", r->omschrijving) : ""; }

TFileBdyn* LeesBdyn(const std::string& regel, const TFileBdyn* sjabloon) {
  // An empty text and a text of just two escape characters both stand for "no record".
  if (regel.empty() || regel == "\x1b\x1b") return nullptr;
  // The text may be a full line with its tag, the key of a record in the list, or a line without
  // its tag. They are tried in that order, and the template is used only for the first.
  if (RegelVanTag(regel, "BDYN")) return TabelBdyn().Lees(regel, sjabloon);
  // The search runs from the end, so of several records with the same key the last one in the list
  // is found. The result is the record already in the list and not a copy, so changes to it show
  // everywhere.
  if (LijstBdyn)
    for (int i = LijstBdyn->Count() - 1; i >= 0; --i)
      if (LijstBdyn->Records(i)->sleutel == regel) return LijstBdyn->Records(i);
  // A text without a bar can only have been a key, and it was not found. The test must follow the
  // search, because otherwise known keys without a bar would be refused.
  if (regel.find('|') == std::string::npos) return nullptr;
  // The tag is put in front so that the line has the form the table's reader gets in the first
  // case.
  return TabelBdyn().Lees("BDYN" + regel);
}
bool SchrijfBdyn(TFileBdyn* r, bool alle) { return TabelBdyn().Schrijf(r, {}, alle); }
bool SchrijfAlleBdyn() { return TabelBdyn().SchrijfAlle(); }
bool VerwijderBdyn(TFileBdyn* r) { return TabelBdyn().Verwijder(r); }
void LeegBdyn() { TabelBdyn().Leeg(); }

TFileBlar* LeesBlar(const std::string& regel, const TFileBlar* sjabloon) { return TabelBlar().Lees(regel, sjabloon); }
bool SchrijfBlar(TFileBlar* r, bool alle) { return TabelBlar().Schrijf(r, {}, alle); }
bool VerwijderBlar(TFileBlar* r) { return TabelBlar().Verwijder(r); }
void LeegBlar() { TabelBlar().Leeg(); }
// The same form as for BLAV but with a colon: block 7 with oms "Oost" gives "0007: Oost". It
// serves both as the list text and as the value of toonoms, so a change here alters both.
std::string GeefTekstBlar(const TFileBlar* r) { return r ? VierCijfersMet(r->bloknr, ": ", r->oms) : ""; }

TFileCont* LeesCont(const std::string& regel, const TFileCont* sjabloon) { return TabelCont().Lees(regel, sjabloon); }
bool SchrijfCont(TFileCont* r) { return TabelCont().Schrijf(r); }
bool VerwijderCont(TFileCont* r) { return TabelCont().Verwijder(r); }
void LeegCont() { TabelCont().Leeg(); }

TFileKpnt* LeesKpnt(const std::string& regel, const TFileKpnt* sjabloon) { return TabelKpnt().Lees(regel, sjabloon); }
bool SchrijfKpnt(TFileKpnt* r) { return TabelKpnt().Schrijf(r); }
bool VerwijderKpnt(TFileKpnt* r) { return TabelKpnt().Verwijder(r); }
void LeegKpnt() { TabelKpnt().Leeg(); }

TFileLmet* LeesLmet(const std::string& regel, const TFileLmet* sjabloon) { return TabelLmet().Lees(regel, sjabloon); }
bool SchrijfLmet(TFileLmet* r) { return TabelLmet().Schrijf(r); }
bool VerwijderLmet(TFileLmet* r) { return TabelLmet().Verwijder(r); }
void LeegLmet() { TabelLmet().Leeg(); }

}  // namespace u_varfil

/*
 * Translates detector numbers between display text and stored number, builds the detector and
 * output number lists from the digital parts, and fills controls and lists from the database
 * tables and the block file. The number lists walk u_varfil::LijstBztm through VoorElkDeel and
 * merge ranges with SorteerReeksIn; numbering depends on shared settings in u_varia. Block lookups
 * go through BlokInModel, which asks the ZoekBlok hook or else the cache g_cache. Pairs and
 * triples are gathered before their numbers are looked up, because a lookup may itself read the
 * block file. Items keep plain pointers to table records, so those records must outlive them.
 */
#include "u_prcfil.h"

#include <QComboBox>
#include <climits>
#include <stdexcept>

#include "U_basis.h"
#include "afbreken.h"
#include "ansi.h"
#include "berichten.h"
#include "u_varfil.h"
#include "u_varia.h"

#include <QListWidget>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "ToviCheckListbox.h"
#include "inifile.h"
#include "mappen.h"
#include "u_varfilbaan.h"

namespace u_prcfil {

// ---- Numbering per command-station kind ----

namespace {

// A whole number in a text: leading spaces, an optional sign and decimal
// digits, nothing behind them. Anything else raises std::invalid_argument.
int TekstNaarGetal(const std::string& tekst) {
  size_t i = 0;
  while (i < tekst.size() && tekst[i] == ' ') ++i;
  bool negatief = false;
  // The index moves past the sign here, so begin marks the first digit and a lone sign is caught
  // below as a text without digits.
  if (i < tekst.size() && (tekst[i] == '+' || tekst[i] == '-')) negatief = tekst[i++] == '-';
  const size_t begin = i;
  long long waarde = 0;
  for (; i < tekst.size() && tekst[i] >= '0' && tekst[i] <= '9'; ++i) {
    waarde = waarde * 10 + (tekst[i] - '0');
    // Stopping early keeps the long long from overflowing on a long run of digits. The break skips
    // the ++i, so i stays before the end of the text and the check below raises.
    if (waarde > static_cast<long long>(INT_MAX) + 1) break;
  }
  // Adding negatief widens the limit by one for negative numbers: "-2147483648" is accepted,
  // "2147483648" raises.
  if (i == begin || i != tekst.size() || waarde > static_cast<long long>(INT_MAX) + negatief)
    throw std::invalid_argument("'" + tekst + "' is geen geldig geheel getal");
  return static_cast<int>(negatief ? -waarde : waarde);
}

// Like TekstNaarGetal, with a default for a text that is no number.
int TekstNaarGetalDef(const std::string& tekst, int standaard) {
  try {
    return TekstNaarGetal(tekst);
  } catch (const std::invalid_argument&) {
    return standaard;
  }
}

// The kinds with s88-style feedback modules: module * 100 + contact 1..16.
bool IsS88Soort(uint8_t digsys) {
  switch (digsys) {
    case 2: case 6: case 8: case 10: case 12: case 13: return true;
    default: return false;
  }
}

// Old naming shows the detectors of these kinds as one sequential number.
bool OudeNaamgeving(uint8_t digsys) {
  return u_varia::BztNaamOld && (IsS88Soort(digsys) || digsys == 15);
}

// The kinds for which the numbering has a rule.
bool HeeftRegel(uint8_t digsys) { return digsys <= 15 && digsys != 9 && digsys != 11 && digsys != 14; }

// Callers compute in long long and narrow here, so a result outside the int range raises instead
// of wrapping. An old-style s88 number near INT_MAX, for example, grows to about six times its
// size when modules count by 100.
int NaarInt(long long waarde, const char* routine) {
  if (waarde > INT_MAX || waarde < INT_MIN)
    throw std::overflow_error(std::string(routine) + ": " + std::to_string(waarde));
  return static_cast<int>(waarde);
}

}  // namespace

// Undoes BezetNaarStringDigsys. Old naming is tried first; any text it does not settle falls
// through to the dotted form, where the dots are simply dropped.
int BezetNaarNummerDigsys(const std::string& tekst, uint8_t digsys) {
  std::string s = tekst;
  // HSI-88 texts look the same under both namings, so they skip the sequential reading.
  if (OudeNaamgeving(digsys) && s.rfind('H', 0) != 0) {
    // A dotted text such as "2.01" is no whole number, gives the default 0 and so reaches the
    // dotted form below.
    const int t = TekstNaarGetalDef(s, 0);
    if (t >= 1) {
      const long long per = digsys == 15 ? 8 : 16;
      const long long basis = digsys == 15 ? 10 : 100;
      const long long n = t - 1;
      // Counts from zero, splits into module and contact, then adds one to both. Text "17" on an
      // s88 kind: n = 16, 16 / 16 + 1 = 2, 2 * 100 + 1 + 0 = 201. Text "9" on kind 15: n = 8, 8 /
      // 8 + 1 = 2, 2 * 10 + 1 + 0 = 21.
      return NaarInt((n / per + 1) * basis + 1 + n % per, "BezetNaarNummerDigsys");
    }
    // Not a sequential number: a number without a module (0 and the numbers
    // that old naming cannot show) comes in the dotted form.
  }
  // Dropping the dots joins module and contact: "2.01" becomes 201 and "H1.05" becomes H105,
  // stored as -105. This depends on the contact having its full width, since "2.1" would give 21.
  std::string zonderPunten;
  for (char c : s)
    if (c != '.') zonderPunten += c;
  s = zonderPunten;

  // An empty text, or one of dots alone, means no detector.
  if (s.empty()) return 0;
  if (s[0] == 'H') {
    const int n = TekstNaarGetal(s.substr(1, 99));
    // INT_MIN has no positive counterpart, so negating it would be undefined.
    if (n == INT_MIN) throw std::overflow_error("BezetNaarNummerDigsys: " + tekst);
    return -n;
  }
  return TekstNaarGetal(s);
}

// On a kind without a rule the message is a warning only: the conversion still runs afterwards and
// its result is returned.
int BezetNaarNummer(const std::string& tekst) {
  if (!HeeftRegel(u_varia::DigitaalSysteem))
    platform::ToonMelding("BezetNaarNummerDigsys: aanvullen!!");
  return BezetNaarNummerDigsys(tekst, u_varia::DigitaalSysteem);
}

// Chooses between three forms: "H" for negative numbers, the sequential number under old naming,
// and the dotted form or plain digits for the rest.
std::string BezetNaarStringDigsys(int n, uint8_t digsys) {
  if (n < 0) {
    // HSI-88 contact: "H" module "." two-digit contact.
    // A number without a contact form (the lowest integer has no positive
    // counterpart) shows as the number: a display text never raises.
    if (n == INT_MIN) return std::to_string(n);
    // Padding to three digits leaves at least one digit for the module: -105 gives "H1.05" and -5
    // gives "H0.05".
    std::string s = std::to_string(-n);
    while (s.size() < 3) s.insert(0, "0");
    return "H" + s.substr(0, s.size() - 2) + "." + s.substr(s.size() - 2);
  }
  if (OudeNaamgeving(digsys)) {
    const int per = digsys == 15 ? 8 : 16;
    const int basis = digsys == 15 ? 10 : 100;
    // Reverse of the sequential reading: 201 on an s88 kind splits into module 2, contact 1 and
    // shows as (2 - 1) * 16 + 1 = 17.
    const int module = n / basis;
    const int contact = n % basis;
    // Only a contact of a module has a sequential number; any other stored
    // number (0: no detector) shows in the dotted form, which reads back.
    if (module >= 1 && contact >= 1 && contact <= per)
      return std::to_string((module - 1) * per + contact);
  }
  std::string s = std::to_string(n);
  // Zero, the kinds without a rule and kinds 5 and 7 show as plain digits.
  if (n > 0 && HeeftRegel(digsys) && digsys != 5 && digsys != 7) {
    // Width of the contact part: two digits for s88 kinds (201 shows as "2.01"), one for the
    // others (21 shows as "2.1"). Zeros go in front until the module has a digit too, so 5 becomes
    // "0.05" or "0.5".
    const size_t a = IsS88Soort(digsys) ? 2 : 1;
    while (s.size() <= a) s.insert(0, "0");
    return s.substr(0, s.size() - a) + "." + s.substr(s.size() - a);
  }
  return s;
}

std::string BezetNaarString(int n) {
  if (!HeeftRegel(u_varia::DigitaalSysteem))
    platform::ToonMelding("BezetNaarStringDigsys: aanvullen!");
  return BezetNaarStringDigsys(n, u_varia::DigitaalSysteem);
}

// ---- Number lists of the digital parts ----

namespace {

// Serves the callers above the const char* overload further down. Callers below that overload pass
// literals that match it exactly, so they show their message through platform::Bericht instead.
[[noreturn]] void OngeldigeArgumenten(const std::string& routine) {
  platform::ToonMelding(routine + " is aangeroepen met ongeldige argumenten!");
  throw platform::EAbort();
}

// Without a parts list nothing is called, so callers need no check of their own. A return inside
// the callback only skips to the next part.
template <class F>
void VoorElkDeel(F f) {
  if (!u_varfil::LijstBztm) return;
  for (int i = 0; i < u_varfil::LijstBztm->Count(); ++i) f(*u_varfil::LijstBztm->Records(i));
}

bool BeginMet(const std::string& s, const char* voorvoegsel) { return s.rfind(voorvoegsel, 0) == 0; }

// The number of an entry of a number list (0 for one that is no number).
long long GetalVan(const std::string& s) {
  // std::stoll stops at the first character that does not fit, so "2.01" counts as 2. Lists that
  // must stay in order should therefore hold plain numbers while ranges are being merged.
  try {
    return std::stoll(s);
  } catch (...) {
    return 0;
  }
}

// Inserts a, a+1, ..., b before the first entry of at least a (or at the end).
void SorteerReeksIn(std::vector<long long>& lijst, long long a, long long b) {
  // The range goes in as one block, so the list stays ascending only when no existing entry lies
  // within it. Inserting 21..28 into 11..18, 31..38 puts it before 31. Duplicates are kept:
  // inserting 3..6 into 1, 5 gives 1, 3, 4, 5, 6, 5.
  auto plaats = std::find_if(lijst.begin(), lijst.end(), [a](long long n) { return n >= a; });
  std::vector<long long> reeks;
  for (long long n = a; n <= b; ++n) reeks.push_back(n);
  lijst.insert(plaats, reeks.begin(), reeks.end());
}
void SorteerReeksIn(std::vector<std::string>& lijst, long long a, long long b) {
  auto plaats = std::find_if(lijst.begin(), lijst.end(), [a](const std::string& s) { return GetalVan(s) >= a; });
  std::vector<std::string> reeks;
  for (long long n = a; n <= b; ++n) reeks.push_back(std::to_string(n));
  lijst.insert(plaats, reeks.begin(), reeks.end());
}
// Appends without looking for a place, for ranges that start at 1 and need no merging.
void VoegReeksToe(std::vector<std::string>& lijst, long long a, long long b) {
  for (long long n = a; n <= b; ++n) lijst.push_back(std::to_string(n));
}

// The number behind a code's letters ("DOM32" -> 32), or the default.
long long GetalAchter(const std::string& code, size_t letters, long long standaard) {
  std::string rest = code.substr(letters);
  return rest.empty() ? standaard : GetalVan(rest);
}

// Must name the same kinds as IsS88Soort: this set decides how list texts are made, the other how
// such texts are read back.
bool IsS88Stijl(uint8_t soort) {
  return soort == 2 || soort == 6 || soort == 8 || soort == 10 || soort == 12 || soort == 13;
}

// The text of a stored detector number of the number list.
std::string NummerTekst(long long n, uint8_t soort) {
  bool oudeNaam = u_varia::BztNaamOld && (IsS88Stijl(soort) || soort == 15);
  if (oudeNaam || soort == 5 || soort == 7 || soort == 9 || soort == 11 || soort == 14) return std::to_string(n);
  // Kind 15 arrives sequential and is turned into module and contact here: 9 gives (8 / 8 + 1) *
  // 10 + (8 % 8 + 1) = 21, shown as "2.1".
  if (soort == 15 && n != 0) n = ((n - 1) / 8 + 1) * 10 + ((n - 1) % 8 + 1);
  size_t contact = IsS88Stijl(soort) ? 2 : 1;
  std::string t = std::to_string(n);
  // A single digit has no module part yet; the zero in front lets the split below produce "0.5"
  // for 5.
  if (soort == 3 && t.size() == 1) t = "0" + t;
  if ((soort == 0 || soort == 1) && t != "0")
    while (t.size() <= contact) t = "0" + t;
  if (t.size() > contact) t = t.substr(0, t.size() - contact) + "." + t.substr(t.size() - contact);
  return t;
}

}  // namespace

// Works in two steps: the kind's parts first yield plain numbers, which are then turned into
// display texts. Merging has to happen on the numbers, because dotted texts do not compare as
// whole numbers.
void BepaalBezetmeldingsNummers(uint8_t soort, std::vector<std::string>* lijst, uint16_t aantalPerModule,
                                bool zonderBusModules) {
  if (!lijst) OngeldigeArgumenten("BepaalBezetmeldingsNummers");
  std::vector<long long> nummers;
  // Contacts per module. The helper below fills in the kind's default only while this is still 0,
  // so a value given by the caller wins.
  long long c = aantalPerModule;
  auto standaard = [&c](long long w) {
    if (c == 0) c = w;
  };
  switch (soort) {
    case 0:
    case 1:
      standaard(8);
      VoorElkDeel([&](const u_varfil::TFileBztm& d) {
        // Module number times ten plus contact: module 3 with 8 contacts gives 31..38.
        if (d.Soort == "B" && !zonderBusModules) SorteerReeksIn(nummers, d.Nummer * 10LL + 1, d.Nummer * 10LL + c);
      });
      break;
    case 2: case 6: case 8: case 10: case 12: case 13: {
      standaard(16);
      const char* code = soort == 10 ? "BE" : soort == 12 ? "BS" : soort == 13 ? "BLC" : "BM";
      VoorElkDeel([&](const u_varfil::TFileBztm& d) {
        if (d.Soort != code) return;
        long long volgnummer = 0;
        // Modules count from 1 to Aantal, not from an address of their own. With 16 contacts,
        // module 2 contact 1 becomes 17 under old naming and 201 otherwise. Old naming must count
        // on here, because NummerTekst then prints the number unchanged.
        for (long long m = 1; m <= d.Aantal; ++m)
          for (long long k = 1; k <= c; ++k) nummers.push_back(u_varia::BztNaamOld ? ++volgnummer : m * 100 + k);
      });
      break;
    }
    case 4:
      standaard(8);
      VoorElkDeel([&](const u_varfil::TFileBztm& d) {
        if (d.Soort != "BL" || zonderBusModules) return;
        SorteerReeksIn(nummers, d.Nummer * 10LL + 1, d.Nummer * 10LL + c);
        // A part with Lenz16 set also takes the next address: Nummer 5 with 8 contacts gives
        // 51..58 and 61..68.
        if (d.Lenz16) SorteerReeksIn(nummers, (d.Nummer + 1LL) * 10 + 1, (d.Nummer + 1LL) * 10 + c);
      });
      break;
    case 3:
      standaard(4);
      VoorElkDeel([&](const u_varfil::TFileBztm& d) {
        if (d.Soort == "2BK" && !zonderBusModules) SorteerReeksIn(nummers, d.Nummer * 10LL + 1, d.Nummer * 10LL + c);
      });
      break;
    case 7: {
      // From version 30 on each module has its own range, so Nummer 2 with 128 inputs gives
      // 129..256. Before that the range starts at 1 whatever Nummer holds.
      bool nieuw = u_varia::DinVersie >= 30;
      standaard(nieuw ? 128 : 256);
      VoorElkDeel([&](const u_varfil::TFileBztm& d) {
        if (d.Soort != "DBL" || zonderBusModules) return;
        if (nieuw)
          SorteerReeksIn(nummers, (d.Nummer - 1LL) * c + 1, (d.Nummer - 1LL) * c + c);
        else
          SorteerReeksIn(nummers, 1, c);
      });
      break;
    }
    case 15:
      standaard(8);
      VoorElkDeel([&](const u_varfil::TFileBztm& d) {
        if (d.Soort != "BMS" || zonderBusModules) return;
        // Nummer 0 stands for the whole range 1..2048. Other modules start at steps of 8 whatever
        // c is, so Nummer 2 begins at 9 and c only sets how many numbers follow.
        if (d.Nummer == 0)
          SorteerReeksIn(nummers, 1, 2048);
        else
          SorteerReeksIn(nummers, (d.Nummer - 1LL) * 8 + 1, (d.Nummer - 1LL) * 8 + c);
      });
      break;
    default:
      if (soort != 5) platform::ToonMelding("u_prcfil.BepaalBezetmeldingsNummers: aanvullen!");
      break;
  }
  // The caller's list is only appended to, so texts already in it stay in front.
  for (long long n : nummers) lijst->push_back(NummerTekst(n, soort));
  VoorElkDeel([&](const u_varfil::TFileBztm& d) {
    if (d.Soort != "HS") return;
    // HSI-88 contacts come last and do not depend on soort or zonderBusModules. The three counts
    // are added up and the modules numbered through, 16 contacts each, the contact padded to two
    // digits as in "H2.05".
    int n = d.hsil + d.hsim + d.hsir;
    for (int m = 1; m <= n; ++m)
      for (int k = 1; k <= 16; ++k) lijst->push_back("H" + std::to_string(m) + "." + (k < 10 ? "0" : "") + std::to_string(k));
  });
}

void BepaalBlokAansturing(uint8_t soort, std::vector<std::string>* lijst) {
  if (!lijst) OngeldigeArgumenten("BepaalBlokAansturing");
  VoorElkDeel([&](const u_varfil::TFileBztm& d) {
    if (soort == 3 && d.Soort == "2BK") SorteerReeksIn(*lijst, d.Nummer, d.Nummer);
    // Each DBA part drives eight consecutive blocks: Nummer 2 gives 9..16.
    if (soort == 7 && d.Soort == "DBA") SorteerReeksIn(*lijst, (d.Nummer - 1LL) * 8 + 1, (d.Nummer - 1LL) * 8 + 8);
  });
}

std::string GeefDblNummers() {
  std::string uit;
  if (u_varia::DigitaalSysteem != 7) return uit;
  VoorElkDeel([&](const u_varfil::TFileBztm& d) {
    if (d.Soort != "DBL") return;
    if (!uit.empty()) uit += ',';
    uit += std::to_string(d.Nummer);
  });
  return uit;
}

// Gathers the codes of the parts present as marks, then walks the decoder kinds in their own
// order. Several parts of one code therefore give one caption.
void BepaalFunctieDecTypes(std::vector<std::string>* bijschriften, std::vector<std::string>* indices) {
  if (!bijschriften || !indices) OngeldigeArgumenten("BepaalFunctieDecTypes");
  std::vector<std::string> toegestaan;
  U_basis::AlleFunctieDecPerDigsys(true, nullptr, &toegestaan, false);
  static const char* const kToebehoren[] = {"WP", "W", "F", "IOK", "LKK", "WM", "DRM", "DBS",
                                            "SOM", "WE", "WO", "WD", "WLC", "WMS"};
  // Each code is wrapped as ">W<", so that searching for "W" does not also hit "WP" or "WM".
  std::string merken;
  VoorElkDeel([&](const u_varfil::TFileBztm& d) {
    const std::string& code = d.Soort;
    bool toebehoren = BeginMet(code, "WL") || BeginMet(code, "DOM") ||
                      std::any_of(std::begin(kToebehoren), std::end(kToebehoren), [&](const char* c) { return code == c; });
    if (toebehoren) {
      // The full code must be allowed; only after this check are the width variants folded into
      // one mark, ">WL<" on kind 4 and ">DOM<" on any kind.
      if (std::find(toegestaan.begin(), toegestaan.end(), code) == toegestaan.end()) return;
      if (u_varia::DigitaalSysteem == 4 && BeginMet(code, "WL"))
        merken += ">WL<";
      else if (BeginMet(code, "DOM"))
        merken += ">DOM<";
      else
        merken += ">" + code + "<";
    } else if (!U_basis::IsBezetmelderSoort(code)) {
      platform::ToonMelding("u_prcfil.BepaalFunctieDecTypes: aanvullen! (" + code + ")");
    }
  });
  std::vector<int> toegevoegd;
  // The table counts as ended at its first entry without a name, or after 16 entries.
  for (int i = 0; i < 16 && !u_varia::DecoderSoorten[i].Naam.empty(); ++i) {
    if (merken.find(">" + u_varia::DecoderSoorten[i].Code + "<") == std::string::npos) continue;
    bijschriften->push_back(u_varia::DecoderSoorten[i].Naam);
    indices->push_back(std::to_string(i));
    toegevoegd.push_back(i);
  }
  // Keeps the default decoder kind among those just offered. When nothing was added the default
  // stays as it was.
  if (!toegevoegd.empty() &&
      std::find(toegevoegd.begin(), toegevoegd.end(), u_varia::DefFuncType) == toegevoegd.end())
    u_varia::DefFuncType = static_cast<uint8_t>(toegevoegd.front());
}

// Turns each part into its range of output numbers. Most ranges follow from a first address and a
// fixed width, as (address - 1) * width + 1 onward; codes that start at 1 are appended instead.
void BepaalFunctieUitgangen(TUitgangLijsten& l) {
  const uint8_t ds = u_varia::DigitaalSysteem;
  VoorElkDeel([&](const u_varfil::TFileBztm& d) {
    const std::string& code = d.Soort;
    // Four outputs per unit of Aantal. The codes that use it fall back to a fixed maximum when
    // Aantal is 0.
    const long long eerste = d.EersteNr, nummer = d.Nummer, aantal = d.Aantal * 4LL;
    if (code == "F") {
      SorteerReeksIn(l[ulF], (eerste - 1) * 8 + 1, (eerste - 1) * 8 + 8);
    } else if (code == "W" || code == "WP") {
      SorteerReeksIn(l[code == "W" ? ulW : ulWP], (eerste - 1) * 63 + 1, (eerste - 1) * 63 + 63);
    } else if (code == "WM") {
      VoegReeksToe(l[ulWM], 1, aantal ? aantal : ds == 2 ? 256 : 2048);
    } else if (code == "IOK") {
      SorteerReeksIn(l[ulIOK], (eerste - 1) * 16 + 1, (eerste - 1) * 16 + 16);
    } else if (code == "LKK") {
      SorteerReeksIn(l[ulLKK], (eerste - 1) * 256 + 1, (eerste - 1) * 256 + 256);
    } else if (code == "DRM") {
      if (u_varia::DinVersie >= 30)
        SorteerReeksIn(l[ulDRM], (eerste - 1) * 32 + 1, (eerste - 1) * 32 + 32);
      else
        VoegReeksToe(l[ulDRM], 1, 128);
    } else if (BeginMet(code, "DOM")) {
      // The digits behind the letters give the width, 16 when there are none: "DOM32" with
      // EersteNr 2 gives 33..64.
      long long w = GetalAchter(code, 3, 16);
      SorteerReeksIn(l[ulDOM], (eerste - 1) * w + 1, (eerste - 1) * w + w);
    } else if (code == "DBS") {
      if (nummer == 0)
        SorteerReeksIn(l[ulDBS], 1, 256);
      else
        SorteerReeksIn(l[ulDBS], nummer, nummer);
    } else if (code == "SOM") {
      SorteerReeksIn(l[ulSOM], (nummer - 1) * 32 + 1, (nummer - 1) * 32 + 32);
    } else if (code == "WE") {
      VoegReeksToe(l[ulWE], 1, aantal ? aantal : 2048);
    } else if (code == "WO") {
      VoegReeksToe(l[ulWO], 1, aantal ? aantal : 324);
    } else if (code == "WD") {
      VoegReeksToe(l[ulWD], 1, aantal ? aantal : 4096);
    } else if (code == "WLC") {
      VoegReeksToe(l[ulWLC], 1, aantal ? aantal : 2048);
    } else if (code == "WMS") {
      if (nummer == 0)
        SorteerReeksIn(l[ulWMS], 1, 2048);
      else
        SorteerReeksIn(l[ulWMS], (nummer - 1) * 4 + 1, (nummer - 1) * 4 + 4);
    } else if (ds == 4 && (code == "WL" || code == "WL2" || code == "WL4" || code == "WL6")) {
      // "WL2" with EersteNr 3 covers 5..6; a plain "WL" has four outputs. On kinds other than 4
      // these codes go to the last branch.
      long long w = GetalAchter(code, 2, 4);
      SorteerReeksIn(l[ulWL], (eerste - 1) * w + 1, (eerste - 1) * w + w);
    } else if (!U_basis::IsBezetmelderSoort(code)) {
      platform::ToonMelding("BepaalFunctieUitgangen: aanvullen voor \"" + code + "\"");
    }
  });
}

void BijwerkenFuncList(QWidget* control, uint8_t soort, int huidig, uint8_t& onthouden,
                       const TUitgangLijsten& lijsten) {
  auto* combo = qobject_cast<QComboBox*>(control);
  // With an unchanged kind nothing happens, not even when the lists or huidig have changed. A
  // caller that wants a refill must first give onthouden another value.
  if (!combo || soort == onthouden) return;
  combo->clear();
  // Maps a decoder kind to its list. The order differs from the enum (kind 0 is ulW, while enum
  // value 0 is ulF), so casting the kind to TUitgangLijst would pick the wrong list.
  static const TUitgangLijst kPerSoort[16] = {ulW,  ulF,   ulWM, ulWL, ulIOK, ulLKK, ulWP, ulDRM,
                                              ulDOM, ulDBS, ulSOM, ulWE, ulWO,  ulWD,  ulWLC, ulWMS};
  if (soort < 16) {
    for (const auto& t : lijsten[kPerSoort[soort]]) combo->addItem(platform::NaarQString(t));
  } else if (soort != 255) {
    platform::ToonMelding("u_prcfil.BijwerkenFuncList: aanvullen!");
  }
  onthouden = soort;
  // An output missing from the list gives index -1, which leaves the combo box without a
  // selection.
  combo->setCurrentIndex(combo->findText(QString::number(huidig)));
}

// ---- Lookups and list fillers ----

std::function<bool(int32_t, int32_t&, const void*&)> ZoekBlok;

namespace {

constexpr int kObjectRol = Qt::UserRole + 1;
const char* const kNvt = "N.v.t.";

// A plain list box matches neither cast and keeps its items, so filling it twice adds the items
// twice.
void MaakLeeg(QWidget* control) {
  if (auto* cb = qobject_cast<QComboBox*>(control))
    cb->clear();
  else if (auto* cl = qobject_cast<TToviCheckListbox*>(control))
    cl->clear();
}

void VoegToe(QWidget* control, const std::string& tekst, const void* object) {
  // The record's address is stored as an integer; the record itself is not copied and stays with
  // its table. The "N.v.t." item carries 0.
  QVariant v = QVariant::fromValue(reinterpret_cast<quintptr>(object));
  if (auto* cb = qobject_cast<QComboBox*>(control)) {
    cb->addItem(platform::NaarQString(tekst));
    // The item was added at the end, so the last index is the one to tag.
    cb->setItemData(cb->count() - 1, v, kObjectRol);
  } else if (auto* cl = qobject_cast<TToviCheckListbox*>(control)) {
    cl->VoegToe(tekst, object);
  } else if (auto* lw = qobject_cast<QListWidget*>(control)) {
    auto* item = new QListWidgetItem(platform::NaarQString(tekst), lw);
    item->setData(kObjectRol, v);
  }
}

// Shared body of the fillers. "N.v.t." goes in before the table is checked, so it appears even
// when the table is missing. It shifts the rows by one, so a choice should be traced by its stored
// object and not by row number.
template <class R, class T>
void Vul(QWidget* control, const std::unique_ptr<u_varfil::TLijst<R>>& lijst, T tekst, bool nvt) {
  if (!control) return;
  MaakLeeg(control);
  if (nvt) VoegToe(control, kNvt, nullptr);
  if (!lijst) return;
  for (int i = 0; i < lijst->Count(); ++i) VoegToe(control, tekst(*lijst->Records(i)), lijst->Records(i));
}

auto Omschrijving = [](const auto& r) -> std::string { return r.omschrijving; };

[[noreturn]] void OngeldigeArgumenten(const char* routine) {
  platform::Bericht(std::string(routine) + " is aangeroepen met ongeldige argumenten!",
                    platform::BerichtSoort::Fout);
  throw platform::EAbort();
}

// Never raises: a text without leading digits gives 0.
int32_t AlsGetal(const std::string& s) { return static_cast<int32_t>(std::strtol(s.c_str(), nullptr, 10)); }

// The block-number cache and the state of the block file it was read from.
struct TBlokCache {
  // Means that a read was attempted, not that it found any blocks.
  bool gebouwd = false;
  // Parallel to nummers: the same index holds one block's identifier and its number.
  std::vector<std::string> ids;
  std::vector<std::string> nummers;
  std::string pad;
  bool bestond = false;
  std::filesystem::file_time_type tijd {};
  uintmax_t grootte = 0;
};
TBlokCache g_cache;

std::string BlokPad() { return platform::ZoekInMap(u_varfil::DatabaseMap(), "Blok.dba"); }

// Uses the error_code overloads so that a file that vanishes midway does not raise. A missing file
// gets fixed values, so two stamps of a missing file compare equal.
void Stempel(const std::string& pad, bool& bestond, std::filesystem::file_time_type& tijd, uintmax_t& grootte) {
  std::error_code ec;
  std::filesystem::path p(pad);
  bestond = std::filesystem::is_regular_file(p, ec);
  tijd = bestond ? std::filesystem::last_write_time(p, ec) : std::filesystem::file_time_type {};
  grootte = bestond ? std::filesystem::file_size(p, ec) : 0;
}

bool CacheVerouderd() {
  // An unbuilt cache is not stale; LeesBlokNummers will fill it anyway.
  if (!g_cache.gebouwd) return false;
  std::string pad = BlokPad();
  if (pad != g_cache.pad) return true;
  bool bestond = false;
  std::filesystem::file_time_type tijd;
  uintmax_t grootte = 0;
  Stempel(pad, bestond, tijd, grootte);
  return bestond != g_cache.bestond || tijd != g_cache.tijd || grootte != g_cache.grootte;
}

// Reads every record of one tag of the block file; false when there is no
// valid database or no block file.
template <class F>
bool LeesBlokBestand(bool (*lees)(), F verwerk) {
  // An error halfway is logged and the records handled so far are kept, so true means that reading
  // was started, not that it reached the end. The callback runs while the file is open and should
  // not start another read of it.
  if (!u_varia::DatabaseGeldig || !platform::BestaatBestand(BlokPad())) return false;
  try {
    u_varfilbaan::OpenBlok(2);
    while (lees()) verwerk();
  } catch (const std::exception& e) {
    u_varfilbaan::SluitBlok();
    platform::LogRegel(std::string("Blok.dba: ") + e.what());
  }
  return true;
}

// The number of a block in the run-time model, or (without a model) in the
// block file.
bool BlokInModel(int32_t id, int32_t& nummer, const void*& blok) {
  blok = nullptr;
  // Once the hook is set its answer is final: a block it does not know is not looked up in the
  // file. Without the hook, blok stays null.
  if (ZoekBlok) return ZoekBlok(id, nummer, blok);
  std::string nr = GeefBlokNummer(std::to_string(id));
  if (nr.empty()) return false;
  nummer = AlsGetal(nr);
  return true;
}

}  // namespace

void VulFunctieSoorten(QWidget* control, bool metNvt) { Vul(control, u_varfil::LijstLofu, Omschrijving, metNvt); }
void VulStuurstanden(QWidget* control) { Vul(control, u_varfil::LijstStuu, Omschrijving, false); }
void VulTelfuncties(QWidget* control, uint8_t vlaggen) {
  Vul(control, u_varfil::LijstTelf, Omschrijving, (vlaggen & 1) != 0);
}
void VulTreintypes(QWidget* control) { Vul(control, u_varfil::LijstType, Omschrijving, false); }
void VulBlokgroepen(QWidget* control) { Vul(control, u_varfil::LijstOpst, Omschrijving, false); }
void VulVariabeleTreinroutes(QWidget* control) { Vul(control, u_varfil::LijstDrgl, Omschrijving, false); }
void VulVasteTreinroutes(QWidget* control) { Vul(control, u_varfil::LijstDvhe, Omschrijving, false); }
void VulHandregelaars(QWidget* control) { Vul(control, u_varfil::LijstHand, Omschrijving, false); }
void VulLocomotieven(QWidget* control) {
  Vul(control, u_varfil::LijstLoko, [](const u_varfil::TFileLoko& r) { return r.naam; }, false);
}

void VulLogischeActies(TTekstLijst* lijst, uint8_t vlaggen) {
  // Leaves before the clear, so a missing table keeps the earlier contents of the list.
  if (!lijst || !u_varfil::LijstAclo) return;
  lijst->clear();
  if (vlaggen & 2) lijst->push_back({kNvt, nullptr});
  for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i) {
    const u_varfil::TFileAclo* r = u_varfil::LijstAclo->Records(i);
    if ((vlaggen & 1) && r->actie != 0) continue;
    lijst->push_back({r->omschrijving, r});
  }
}

// Inserts each block before the first entry with an equal or higher number, so the list must
// already be ascending if it is not empty.
void BepaalBlokNummers(std::vector<std::string>* lijst, std::vector<std::string>* ids) {
  if (!lijst) OngeldigeArgumenten("BepaalBlokNummers");
  LeesBlokBestand(u_varfilbaan::LeesBlok, [&] {
    const auto& b = *u_varfilbaan::RecBlok;
    size_t plaats = 0;
    while (plaats < lijst->size() && AlsGetal((*lijst)[plaats]) < b.BlokNr) ++plaats;
    lijst->insert(lijst->begin() + static_cast<std::ptrdiff_t>(plaats), std::to_string(b.BlokNr));
    if (ids) {
      // Keeps the identifier beside its number; the limit guards against an ids list shorter than
      // the number list.
      size_t p = std::min(plaats, ids->size());
      ids->insert(ids->begin() + static_cast<std::ptrdiff_t>(p), std::to_string(b.BlokID));
    }
  });
}

void BepaalBlokTypes(TTekstLijst* lijst, std::vector<std::string>* ids, std::string& vlaggen) {
  if (!lijst) OngeldigeArgumenten("BepaalBlokTypes");
  if (!u_varfil::LijstBtyp) return;
  for (int i = 0; i < u_varfil::LijstBtyp->Count(); ++i) {
    const u_varfil::TFileBtyp* r = u_varfil::LijstBtyp->Records(i);
    lijst->push_back({r->omschrijving, r});
    if (ids) ids->push_back(std::to_string(r->id));
    // Letters are added to what the caller passes in, so they match the types by position only if
    // the string starts empty.
    vlaggen += r->vrijebaan ? 'j' : 'n';
  }
}

void BepaalSeinBeelden(std::vector<std::string>* lijst, std::vector<std::string>* ids, uint8_t stelsel) {
  if (!lijst) OngeldigeArgumenten("BepaalSeinBeelden");
  if (!u_varfil::LijstSebe) return;
  for (int i = 0; i < u_varfil::LijstSebe->Count(); ++i) {
    const u_varfil::TFileSeBe* r = u_varfil::LijstSebe->Records(i);
    if (stelsel < 128 && r->typestelsel != stelsel) continue;
    lijst->push_back(GeefSeinStandNaam(r));
    if (ids) ids->push_back(std::to_string(r->id));
  }
}

void BepaalBlokVanNaar(TVanNaarLijst& lijst, bool perBestemming) {
  LeesBlokNummers();  // before the block file is opened for the pairs
  // Only the identifiers are gathered while the file is open. Their numbers are looked up
  // afterwards, since BlokInModel may reread the block file.
  std::vector<std::pair<int32_t, int32_t>> paren;
  LeesBlokBestand(u_varfilbaan::LeesBlvn,
                  [&] { paren.emplace_back(u_varfilbaan::RecBlvn->VanBlokID, u_varfilbaan::RecBlvn->NaarBlokID); });
  for (auto [van, naar] : paren) {
    auto rec = std::make_unique<TRecVanNaar>();
    const void* blok = nullptr;
    // A pair with an unknown block at either end is left out.
    if (!BlokInModel(van, rec->BlokNrVan, blok) || !BlokInModel(naar, rec->BlokNrNaar, blok)) continue;
    rec->sleutel = std::to_string(van) + "|" + std::to_string(naar);
    rec->BlokIdVan = van;
    rec->BlokIdNaar = naar;
    int32_t eerste = perBestemming ? rec->BlokNrNaar : rec->BlokNrVan;
    int32_t tweede = perBestemming ? rec->BlokNrVan : rec->BlokNrNaar;
    std::string tekst = perBestemming ? std::to_string(rec->BlokNrNaar) + " (uit " + std::to_string(rec->BlokNrVan) + ")"
                                      : std::to_string(rec->BlokNrVan) + " -> " + std::to_string(rec->BlokNrNaar);
    // Looks for the first entry that is not smaller, comparing the leading number and then the
    // other one. Entries already in the list must follow the same perBestemming order for this to
    // work.
    auto plaats = std::find_if(lijst.begin(), lijst.end(), [&](const TRecItem<TRecVanNaar>& it) {
      int32_t e = perBestemming ? it.rec->BlokNrNaar : it.rec->BlokNrVan;
      int32_t t = perBestemming ? it.rec->BlokNrVan : it.rec->BlokNrNaar;
      return e > eerste || (e == eerste && t >= tweede);
    });
    lijst.insert(plaats, TRecItem<TRecVanNaar>{std::move(tekst), std::move(rec)});
  }
}

void SorteerVanNaarUit(TVanViaNaarLijst& lijst) {
  // Moving the items leaves the records at their addresses, so pointers to a record stay valid.
  // Each item must own a record, as the comparison reads it.
  std::sort(lijst.begin(), lijst.end(), [](const TRecItem<TRecVanViaNaar>& a, const TRecItem<TRecVanViaNaar>& b) {
    return std::tie(a.rec->BlokNrVan, a.rec->BlokNrNaar, a.rec->BlokNrUit) <
           std::tie(b.rec->BlokNrVan, b.rec->BlokNrNaar, b.rec->BlokNrUit);
  });
}

void BepaalBlokVanNaarUit(TVanViaNaarLijst& lijst) {
  LeesBlokNummers();
  struct Drie {
    int32_t uit, van, naar;
  };
  std::vector<Drie> drietallen;
  LeesBlokBestand(u_varfilbaan::LeesBlri, [&] {
    const auto& b = *u_varfilbaan::RecBlri;
    // The record's BlokID is the from block; UitBlokID is the block before it, shown behind "uit".
    drietallen.push_back({b.UitBlokID, b.BlokID, b.NaarBlokID});
  });
  for (const Drie& d : drietallen) {
    auto rec = std::make_unique<TRecVanViaNaar>();
    // Fills number and block object in one go. The block pointers stay null when the numbers come
    // from the block file.
    if (!BlokInModel(d.uit, rec->BlokNrUit, rec->BlokUit) || !BlokInModel(d.van, rec->BlokNrVan, rec->BlokVan) ||
        !BlokInModel(d.naar, rec->BlokNrNaar, rec->BlokNaar))
      continue;
    rec->sleutel = std::to_string(d.van) + "|" + std::to_string(d.naar) + "|" + std::to_string(d.uit);
    rec->BlokIdUit = d.uit;
    rec->BlokIdVan = d.van;
    rec->BlokIdNaar = d.naar;
    std::string tekst = std::to_string(rec->BlokNrVan) + " -> " + std::to_string(rec->BlokNrNaar) + " (uit " +
                        std::to_string(rec->BlokNrUit) + ")";
    lijst.push_back({std::move(tekst), std::move(rec)});
  }
  // Sorts the whole list, including any entries the caller already had in it.
  SorteerVanNaarUit(lijst);
}

std::string GeefSeinStandNaam(const u_varfil::TFileSeBe* r) {
  if (!r) return {};
  static const char* const kLetters[] = {"N", "D", "F", "B", "Z", "NA", "V"};
  // Systems 0 to 6 have a letter, so 5 shows as "(NA) "; higher values show "?" instead of reading
  // past the table.
  const char* letter = r->typestelsel < 7 ? kLetters[r->typestelsel] : "?";
  return std::string("(") + letter + ") " + r->oms;
}

std::string GeefSpookmeldingBezetTekst(const u_varfil::TFileSpkb* r) {
  return r ? BezetNaarString(r->bztpunt) : std::string();
}

// Does nothing once built and does not check for a changed file; that check sits in
// GeefBlokNummer.
void LeesBlokNummers() {
  if (g_cache.gebouwd) return;
  g_cache = TBlokCache {};
  // Set before reading, so a failed or empty read also counts as built and is not repeated on
  // every lookup. It is tried again after WisBlokNummers or when the file's stamp changes.
  g_cache.gebouwd = true;
  g_cache.pad = BlokPad();
  // The stamp is taken before the read, so a change to the file during reading makes the cache
  // stale at the next lookup.
  Stempel(g_cache.pad, g_cache.bestond, g_cache.tijd, g_cache.grootte);
  LeesBlokBestand(u_varfilbaan::LeesBlok, [] {
    g_cache.ids.push_back(std::to_string(u_varfilbaan::RecBlok->BlokID));
    g_cache.nummers.push_back(std::to_string(u_varfilbaan::RecBlok->BlokNr));
  });
}

std::string GeefBlokNummer(const std::string& blokId) {
  // The stale check must come first, because LeesBlokNummers returns at once on a built cache. The
  // search then compares texts, so "07" does not find block "7".
  if (CacheVerouderd()) WisBlokNummers();
  LeesBlokNummers();
  for (size_t i = 0; i < g_cache.ids.size(); ++i)
    if (g_cache.ids[i] == blokId) return g_cache.nummers[i];
  return {};
}

void WisBlokNummers() { g_cache = TBlokCache {}; }

bool HeeftBlokgroepMetVolgorde() {
  if (!u_varfil::LijstOpst) return false;
  for (int i = 0; i < u_varfil::LijstOpst->Count(); ++i)
    if (u_varfil::LijstOpst->Records(i)->vertrekobv != 0) return true;
  return false;
}

}  // namespace u_prcfil


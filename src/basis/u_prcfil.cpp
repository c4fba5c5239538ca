/*
 * Translates detector numbers between their stored integer and the text shown, and builds the
 * number lists that the digital parts in u_varfil::LijstBztm give rise to. A stored number is
 * module * 100 + contact or module * 10 + contact, depending on the kind of command station, and
 * negative for an "H" contact. BezetNaarNummer and BezetNaarString take the kind from u_varia and
 * hand over to their Digsys versions. The list builders walk the parts through VoorElkDeel and
 * insert a range for each matching part; BijwerkenFuncList puts one of the resulting output lists
 * in a combo box. u_varia::BztNaamOld switches both the conversions and the detector list to
 * sequential numbers, so the two must keep to the same rule.
 */
#include "u_prcfil.h"

namespace u_prcfil {

// ---- Numbering per command-station kind ----

}  // namespace u_prcfil

#include <climits>
#include <stdexcept>

#include "berichten.h"
#include "u_varia.h"

namespace u_prcfil {

namespace {

// A whole number in a text: leading spaces, an optional sign and decimal
// digits, nothing behind them. Anything else raises std::invalid_argument.
int TekstNaarGetal(const std::string& tekst) {
  size_t i = 0;
  while (i < tekst.size() && tekst[i] == ' ') ++i;
  bool negatief = false;
  if (i < tekst.size() && (tekst[i] == '+' || tekst[i] == '-')) negatief = tekst[i++] == '-';
  const size_t begin = i;
  long long waarde = 0;
  for (; i < tekst.size() && tekst[i] >= '0' && tekst[i] <= '9'; ++i) {
    waarde = waarde * 10 + (tekst[i] - '0');
    // Stops before a long row of digits can overflow the long long; the value is then already too
    // large for the check below.
    if (waarde > static_cast<long long>(INT_MAX) + 1) break;
  }
  // A negative number may be one larger in size: "-2147483648" passes and "2147483648" does not.
  // Comparing i with begin refuses an empty text and a lone sign.
  if (i == begin || i != tekst.size() || waarde > static_cast<long long>(INT_MAX) + negatief)
    throw std::invalid_argument("'" + tekst + "' is geen geldig geheel getal");
  return static_cast<int>(negatief ? -waarde : waarde);
}

// Like TekstNaarGetal, with a default for a text that is no number.
int TekstNaarGetalDef(const std::string& tekst, int standaard) {
  try {
    return TekstNaarGetal(tekst);
  } catch (const std::invalid_argument&) {
    // A number too large for an int also ends up here, as TekstNaarGetal reports it with the same
    // exception.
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

int NaarInt(long long waarde, const char* routine) {
  if (waarde > INT_MAX || waarde < INT_MIN)
    throw std::overflow_error(std::string(routine) + ": " + std::to_string(waarde));
  return static_cast<int>(waarde);
}

}  // namespace

int BezetNaarNummerDigsys(const std::string& tekst, uint8_t digsys) {
  std::string s = tekst;
  // An "H" text has no sequential form, so it skips this step even under old naming.
  if (OudeNaamgeving(digsys) && s.rfind('H', 0) != 0) {
    const int t = TekstNaarGetalDef(s, 0);
    if (t >= 1) {
      const long long per = digsys == 15 ? 8 : 16;
      const long long basis = digsys == 15 ? 10 : 100;
      const long long n = t - 1;
      // For an s88 kind "17" gives n = 16, module 2, contact 1 and so 201; for kind 15 "9" gives
      // 21. The sum is done in long long because a large sequential number can grow past an int,
      // which NaarInt then reports.
      return NaarInt((n / per + 1) * basis + 1 + n % per, "BezetNaarNummerDigsys");
    }
    // Not a sequential number: a number without a module (0 and the numbers
    // that old naming cannot show) comes in the dotted form.
  }
  std::string zonderPunten;
  // The dot is only for show: "2.01" and "201" both give 201.
  for (char c : s)
    if (c != '.') zonderPunten += c;
  s = zonderPunten;

  // An empty text, or one of dots alone, means no detector.
  if (s.empty()) return 0;
  if (s[0] == 'H') {
    const int n = TekstNaarGetal(s.substr(1, 99));
    if (n == INT_MIN) throw std::overflow_error("BezetNaarNummerDigsys: " + tekst);
    // "H1.05" becomes 105 and is stored as -105; the sign is what tells these contacts from the
    // others.
    return -n;
  }
  return TekstNaarGetal(s);
}

int BezetNaarNummer(const std::string& tekst) {
  // The message is only a warning; the conversion still runs with the general form.
  if (!HeeftRegel(u_varia::DigitaalSysteem))
    platform::ToonMelding("BezetNaarNummerDigsys: aanvullen!!");
  return BezetNaarNummerDigsys(tekst, u_varia::DigitaalSysteem);
}

std::string BezetNaarStringDigsys(int n, uint8_t digsys) {
  if (n < 0) {
    // HSI-88 contact: "H" module "." two-digit contact.
    if (n == INT_MIN) throw std::overflow_error("BezetNaarStringDigsys: " + std::to_string(n));
    // Padding to three digits keeps at least one digit before the dot: -105 gives "H1.05" and -5
    // gives "H0.05".
    std::string s = std::to_string(-n);
    while (s.size() < 3) s.insert(0, "0");
    return "H" + s.substr(0, s.size() - 2) + "." + s.substr(s.size() - 2);
  }
  if (OudeNaamgeving(digsys)) {
    const int per = digsys == 15 ? 8 : 16;
    const int basis = digsys == 15 ? 10 : 100;
    // The reverse of BezetNaarNummerDigsys: for an s88 kind 201 splits into module 2 and contact
    // 1, which shows as 1 * 16 + 1 = 17.
    const int module = n / basis;
    const int contact = n % basis;
    // Only a contact of a module has a sequential number; any other stored
    // number (0: no detector) shows in the dotted form, which reads back.
    if (module >= 1 && contact >= 1 && contact <= per)
      return std::to_string((module - 1) * per + contact);
  }
  std::string s = std::to_string(n);
  if (n > 0 && HeeftRegel(digsys) && digsys != 5 && digsys != 7) {
    // The number of contact digits behind the dot: 201 shows as "2.01" for an s88 kind, 21 as
    // "2.1" for the others. The padding turns 5 into "0.05" or "0.5".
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

// (end of numbering per command-station kind)

// ---- Number lists of the digital parts ----

}  // namespace u_prcfil

#include <QComboBox>

#include "U_basis.h"
#include "afbreken.h"
#include "ansi.h"
#include "berichten.h"
#include "u_varfil.h"

namespace u_prcfil {

namespace {

[[noreturn]] void OngeldigeArgumenten(const std::string& routine) {
  platform::ToonMelding(routine + " is aangeroepen met ongeldige argumenten!");
  // Callers rely on this throw: they use their pointers right after the check without returning
  // themselves.
  throw platform::EAbort();
}

template <class F>
void VoorElkDeel(F f) {
  // Without a parts list no part is visited, so the callers' results simply stay as they were.
  if (!u_varfil::LijstBztm) return;
  for (int i = 0; i < u_varfil::LijstBztm->Count(); ++i) f(*u_varfil::LijstBztm->Records(i));
}

bool BeginMet(const std::string& s, const char* voorvoegsel) { return s.rfind(voorvoegsel, 0) == 0; }

// The number of an entry of a number list (0 for one that is no number).
long long GetalVan(const std::string& s) {
  try {
    // stoll stops at the first character that is no digit, so "2.01" counts as 2 here.
    return std::stoll(s);
  } catch (...) {
    return 0;
  }
}

// Inserts a, a+1, ..., b before the first entry of at least a (or at the end).
void SorteerReeksIn(std::vector<long long>& lijst, long long a, long long b) {
  // Expects a list in ascending order: 21..28 goes between 11..18 and 31..38. The range goes in as
  // one block and duplicates are kept, so the order only holds while ranges do not overlap.
  auto plaats = std::find_if(lijst.begin(), lijst.end(), [a](long long n) { return n >= a; });
  std::vector<long long> reeks;
  for (long long n = a; n <= b; ++n) reeks.push_back(n);
  lijst.insert(plaats, reeks.begin(), reeks.end());
}
void SorteerReeksIn(std::vector<std::string>& lijst, long long a, long long b) {
  // Compares by value and not as text, so that "9" comes before "10".
  auto plaats = std::find_if(lijst.begin(), lijst.end(), [a](const std::string& s) { return GetalVan(s) >= a; });
  std::vector<std::string> reeks;
  for (long long n = a; n <= b; ++n) reeks.push_back(std::to_string(n));
  lijst.insert(plaats, reeks.begin(), reeks.end());
}
void VoegReeksToe(std::vector<std::string>& lijst, long long a, long long b) {
  for (long long n = a; n <= b; ++n) lijst.push_back(std::to_string(n));
}

// The number behind a code's letters ("DOM32" -> 32), or the default.
long long GetalAchter(const std::string& code, size_t letters, long long standaard) {
  // The code must have at least this many characters, or substr throws; the callers test the
  // prefix first.
  std::string rest = code.substr(letters);
  return rest.empty() ? standaard : GetalVan(rest);
}

bool IsS88Stijl(uint8_t soort) {
  return soort == 2 || soort == 6 || soort == 8 || soort == 10 || soort == 12 || soort == 13;
}

// The text of a stored detector number of the number list.
std::string NummerTekst(long long n, uint8_t soort) {
  // Under old naming the list already holds sequential numbers for these kinds, so they are shown
  // unchanged.
  bool oudeNaam = u_varia::BztNaamOld && (IsS88Stijl(soort) || soort == 15);
  if (oudeNaam || soort == 5 || soort == 7 || soort == 9 || soort == 11 || soort == 14) return std::to_string(n);
  // Kind 15 is collected as a sequential number and only gets its module form here: 9 becomes 21
  // and is shown as "2.1".
  if (soort == 15 && n != 0) n = ((n - 1) / 8 + 1) * 10 + ((n - 1) % 8 + 1);
  size_t contact = IsS88Stijl(soort) ? 2 : 1;
  std::string t = std::to_string(n);
  if (soort == 3 && t.size() == 1) t = "0" + t;
  // Gives a low number a module digit, so 5 shows as "0.5"; a plain "0" stays without a dot.
  if ((soort == 0 || soort == 1) && t != "0")
    while (t.size() <= contact) t = "0" + t;
  if (t.size() > contact) t = t.substr(0, t.size() - contact) + "." + t.substr(t.size() - contact);
  return t;
}

}  // namespace

void BepaalBezetmeldingsNummers(uint8_t soort, std::vector<std::string>* lijst, uint16_t aantalPerModule,
                                bool zonderBusModules) {
  if (!lijst) OngeldigeArgumenten("BepaalBezetmeldingsNummers");
  std::vector<long long> nummers;
  long long c = aantalPerModule;
  // A caller's count per module takes precedence; zero selects the default of the kind.
  auto standaard = [&c](long long w) {
    if (c == 0) c = w;
  };
  switch (soort) {
    case 0:
    case 1:
      standaard(8);
      VoorElkDeel([&](const u_varfil::TFileBztm& d) {
        if (d.Soort == "B" && !zonderBusModules) SorteerReeksIn(nummers, d.Nummer * 10LL + 1, d.Nummer * 10LL + c);
      });
      break;
    case 2: case 6: case 8: case 10: case 12: case 13: {
      standaard(16);
      const char* code = soort == 10 ? "BE" : soort == 12 ? "BS" : soort == 13 ? "BLC" : "BM";
      VoorElkDeel([&](const u_varfil::TFileBztm& d) {
        if (d.Soort != code) return;
        long long volgnummer = 0;
        // Module 2, contact 1 is stored as 201, or as 17 under old naming with 16 contacts per
        // module.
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
        // Such a part also takes up the next address: Nummer 5 gives 51..58 and 61..68.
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
      // From version 30 on each part has its own range, so that Nummer 2 gives 129..256; before
      // that the range starts at 1 whatever the Nummer.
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
        // Nummer 0 covers the whole range in one go. Otherwise a part starts at a multiple of
        // eight plus one, so Nummer 3 starts at 17, even when c differs from 8.
        if (d.Nummer == 0)
          SorteerReeksIn(nummers, 1, 2048);
        else
          SorteerReeksIn(nummers, (d.Nummer - 1LL) * 8 + 1, (d.Nummer - 1LL) * 8 + c);
      });
      break;
    default:
      // Kind 5 has no numbers of its own and is passed over without a message.
      if (soort != 5) platform::ToonMelding("u_prcfil.BepaalBezetmeldingsNummers: aanvullen!");
      break;
  }
  // Turned into text only now, because the sorted insertion above needs the bare numbers.
  for (long long n : nummers) lijst->push_back(NummerTekst(n, soort));
  // The "H" contacts come last for every kind, whatever zonderBusModules says. Two modules in
  // total give H1.01 up to H2.16, the form that BezetNaarNummerDigsys reads back.
  VoorElkDeel([&](const u_varfil::TFileBztm& d) {
    if (d.Soort != "HS") return;
    int n = d.hsil + d.hsim + d.hsir;
    for (int m = 1; m <= n; ++m)
      for (int k = 1; k <= 16; ++k) lijst->push_back("H" + std::to_string(m) + "." + (k < 10 ? "0" : "") + std::to_string(k));
  });
}

void BepaalBlokAansturing(uint8_t soort, std::vector<std::string>* lijst) {
  if (!lijst) OngeldigeArgumenten("BepaalBlokAansturing");
  VoorElkDeel([&](const u_varfil::TFileBztm& d) {
    if (soort == 3 && d.Soort == "2BK") SorteerReeksIn(*lijst, d.Nummer, d.Nummer);
    // Eight blocks for each part: Nummer 2 gives 9..16. The numbers go straight into the caller's
    // list, among whatever it already holds.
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

void BepaalFunctieDecTypes(std::vector<std::string>* bijschriften, std::vector<std::string>* indices) {
  if (!bijschriften || !indices) OngeldigeArgumenten("BepaalFunctieDecTypes");
  std::vector<std::string> toegestaan;
  U_basis::AlleFunctieDecPerDigsys(true, nullptr, &toegestaan, false);
  static const char* const kToebehoren[] = {"WP", "W", "F", "IOK", "LKK", "WM", "DRM", "DBS",
                                            "SOM", "WE", "WO", "WD", "WLC", "WMS"};
  // Collects the codes found, each between ">" and "<", so that a search for "W" does not hit
  // "WP".
  std::string merken;
  VoorElkDeel([&](const u_varfil::TFileBztm& d) {
    const std::string& code = d.Soort;
    bool toebehoren = BeginMet(code, "WL") || BeginMet(code, "DOM") ||
                      std::any_of(std::begin(kToebehoren), std::end(kToebehoren), [&](const char* c) { return code == c; });
    if (toebehoren) {
      // An accessory that is not among the allowed codes is left out without a message.
      if (std::find(toegestaan.begin(), toegestaan.end(), code) == toegestaan.end()) return;
      // Variants that differ only in their number share one mark, so "DOM32" counts as "DOM"; for
      // kind 4 the same goes for the "WL" codes.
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
  // The table ends at the first empty name. Going through the table and not the parts adds a type
  // once, however many parts have it.
  for (int i = 0; i < 16 && !u_varia::DecoderSoorten[i].Naam.empty(); ++i) {
    if (merken.find(">" + u_varia::DecoderSoorten[i].Code + "<") == std::string::npos) continue;
    bijschriften->push_back(u_varia::DecoderSoorten[i].Naam);
    // Both lists grow together: an entry here is the table index belonging to the caption at the
    // same place, provided they started equally long.
    indices->push_back(std::to_string(i));
    toegevoegd.push_back(i);
  }
  // A default type that is no longer offered moves to the first one that is; with nothing offered
  // it stays as it was.
  if (!toegevoegd.empty() &&
      std::find(toegevoegd.begin(), toegevoegd.end(), u_varia::DefFuncType) == toegevoegd.end())
    u_varia::DefFuncType = static_cast<uint8_t>(toegevoegd.front());
}

void BepaalFunctieUitgangen(TUitgangLijsten& l) {
  const uint8_t ds = u_varia::DigitaalSysteem;
  VoorElkDeel([&](const u_varfil::TFileBztm& d) {
    const std::string& code = d.Soort;
    // Aantal counts in groups of four outputs, so 10 gives 40; zero lets the branches below fall
    // back on a fixed maximum.
    const long long eerste = d.EersteNr, nummer = d.Nummer, aantal = d.Aantal * 4LL;
    if (code == "F") {
      // EersteNr counts from 1 in units of the part's size: 2 gives 9..16 here. The other branches
      // with eerste do the same with their own size.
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
      // The size is in the code itself: "DOM32" with EersteNr 2 gives 33..64, while a bare "DOM"
      // counts as 16.
      long long w = GetalAchter(code, 3, 16);
      SorteerReeksIn(l[ulDOM], (eerste - 1) * w + 1, (eerste - 1) * w + w);
    } else if (code == "DBS") {
      // Nummer 0 stands for the full range, another value for that single number.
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
      // As with "DBS", zero gives the full range; otherwise a part has four outputs, so Nummer 3
      // gives 9..12.
      if (nummer == 0)
        SorteerReeksIn(l[ulWMS], 1, 2048);
      else
        SorteerReeksIn(l[ulWMS], (nummer - 1) * 4 + 1, (nummer - 1) * 4 + 4);
    } else if (ds == 4 && (code == "WL" || code == "WL2" || code == "WL4" || code == "WL6")) {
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
  // The caller keeps onthouden between calls. While the kind stays the same nothing is refilled or
  // selected, so changed lists only show after the caller has given onthouden another value.
  if (!combo || soort == onthouden) return;
  combo->clear();
  // Indexed by soort, so the order is fixed: 0 gives ulW, 1 gives ulF, and so on up to 15.
  static const TUitgangLijst kPerSoort[16] = {ulW,  ulF,   ulWM, ulWL, ulIOK, ulLKK, ulWP, ulDRM,
                                              ulDOM, ulDBS, ulSOM, ulWE, ulWO,  ulWD,  ulWLC, ulWMS};
  if (soort < 16) {
    for (const auto& t : lijsten[kPerSoort[soort]]) combo->addItem(platform::NaarQString(t));
  } else if (soort != 255) {
    platform::ToonMelding("u_prcfil.BijwerkenFuncList: aanvullen!");
  }
  onthouden = soort;
  // findText gives -1 when the number is not in the list, which leaves the box without a
  // selection.
  combo->setCurrentIndex(combo->findText(QString::number(huidig)));
}

// (end of number lists of the digital parts)

// ---- Lookups and list fillers ----

// (end of lookups and list fillers)

}  // namespace u_prcfil

#include "U_basis.h"

namespace U_basis {

// ---- Text lists, fields, wait and formatters ----

}  // namespace U_basis
// (headers of this section, kept inside it)
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QSpinBox>

#include "ansi.h"
#include "filenameedit.h"
#include "u_tick.h"
#include "u_varia.h"
namespace U_basis {

namespace {

// Separator argument: the comma when it is empty.
std::string_view Scheider(const std::string& sep) {
  return sep.empty() ? std::string_view(",") : std::string_view(sep);
}

// Every routine that keeps the text behind a separator takes at most this
// many characters of it; the last item cut by KnipLaatsteItem at most
// MaxLaatsteItem.
constexpr size_t MaxRest = 999999;
constexpr size_t MaxLaatsteItem = 9999;

std::string Rest(std::string_view s, size_t vanaf) {
  return std::string(s.substr(std::min(vanaf, s.size()), MaxRest));
}

// Item n (from 1) without the range check on n; see GeefItem.
std::string GeefItemIntern(long n, std::string_view lijst, std::string_view sep) {
  std::string_view rest = lijst;
  long stap = 0;
  while (!rest.empty() && n != 0) {
    ++stap;
    size_t p = rest.find(sep);  // the last item ends at the end of the text
    if (p == std::string_view::npos) p = rest.size();
    if (stap == n) return std::string(rest.substr(0, p));
    rest = rest.substr(std::min(p + sep.size(), rest.size()), MaxRest);
  }
  return {};
}

// The list rebuilt from its items 1 to aantal (items beyond the old end are
// empty), each passed through 'neem' which returns false to leave it out.
template <typename Neem>
std::string Herbouw(const std::string& lijst, std::string_view sep, long aantal, Neem neem) {
  std::string nieuw;
  bool eerste = true;
  for (long i = 1; i <= aantal; ++i) {
    std::string item = GeefItemIntern(i, lijst, sep);
    if (!neem(i, item)) continue;
    if (!eerste) nieuw += sep;
    nieuw += item;
    eerste = false;
  }
  return nieuw;
}

// The separator without ZoekItem's "case" prefix.
std::string KaleScheider(const std::string& sep) {
  return sep.compare(0, 4, "case") == 0 ? sep.substr(4) : sep;
}

void ControleerBereik(long n, long max, const char* routine) {
  if (n < 0 || n > max)
    throw std::out_of_range(std::string(routine) + ": itemnummer " + std::to_string(n) +
                            " buiten bereik");
}

}  // namespace

int TelItems(const std::string& lijst, const std::string& sep) {
  if (lijst.empty()) return 0;
  std::string_view s = Scheider(sep);
  int aantal = 1;
  std::string_view rest(lijst);
  for (;;) {
    size_t p = rest.find(s);
    if (p == std::string_view::npos) break;
    ++aantal;
    rest = rest.substr(p + s.size(), MaxRest);
  }
  return aantal;
}

std::string GeefItem(int n, const std::string& lijst, const std::string& sep) {
  ControleerBereik(n, 255, "U_basis.GeefItem");
  return GeefItemIntern(n, lijst, Scheider(sep));
}

int ZoekItem(const std::string& lijst, const std::string& waarde, const std::string& sep) {
  const bool metCase = sep.compare(0, 4, "case") == 0;
  const std::string scheider = metCase ? sep.substr(4) : sep;
  const std::string_view s = Scheider(scheider);
  const std::string tekst = metCase ? lijst : platform::KleineLettersAscii(lijst);
  const std::string gezocht = metCase ? waarde : platform::KleineLettersAscii(waarde);
  // Items are cut from the front as KnipEersteItem does.
  std::string_view rest = tekst;
  int nummer = 0;
  while (!rest.empty()) {
    ++nummer;
    const size_t p = rest.find(s);
    const std::string_view item = rest.substr(0, p);
    if (item == gezocht) return nummer;
    rest = p == std::string_view::npos ? std::string_view() : rest.substr(p + s.size(), MaxRest);
  }
  return 0;
}

std::string KnipEersteItem(std::string& lijst, const std::string& sep) {
  std::string_view s = Scheider(sep);
  size_t p = lijst.find(s);
  std::string item;
  if (p == std::string::npos) {
    item.swap(lijst);
    return item;
  }
  item = lijst.substr(0, p);
  lijst = Rest(lijst, p + s.size());
  return item;
}

std::string KnipLaatsteItem(std::string& lijst, const std::string& sep, bool knip) {
  std::string_view s = Scheider(sep);
  size_t p = lijst.rfind(s);
  if (p == std::string::npos) {
    std::string item = lijst;
    if (knip) lijst.clear();
    return item;
  }
  std::string item = lijst.substr(p + s.size(), MaxLaatsteItem);
  if (knip) lijst.resize(p);
  return item;
}

void ZetItem(int n, std::string& lijst, const std::string& sep, const std::string& waarde) {
  ControleerBereik(n, 255, "U_basis.ZetItem");
  std::string_view s = Scheider(sep);
  long aantal = std::max<long>(TelItems(lijst, sep), n);
  lijst = Herbouw(lijst, s, aantal, [&](long i, std::string& item) {
    if (i == n) item = waarde;
    return true;
  });
}

void VerwijderItem(std::string& lijst, int n, const std::string& sep) {
  ControleerBereik(n, 65535, "U_basis.VerwijderItem");
  lijst = Herbouw(lijst, Scheider(sep), TelItems(lijst, sep),
                  [&](long i, const std::string&) { return i != n; });
}

bool VerwijderItemWaarde(std::string& lijst, const std::string& waarde, const std::string& sep) {
  const std::string gezocht = platform::KleineLettersAscii(waarde);
  std::string nieuw = Herbouw(lijst, Scheider(sep), TelItems(lijst, sep),
                              [&](long, const std::string& item) {
                                return platform::KleineLettersAscii(item) != gezocht;
                              });
  if (nieuw == lijst) return false;
  lijst = std::move(nieuw);
  return true;
}

void VoegItemToe(std::string& lijst, const std::string& waarde, const std::string& sep) {
  if (ZoekItem(lijst, waarde, sep) != 0) return;
  if (lijst.empty())
    lijst = waarde;
  else
    lijst += std::string(Scheider(KaleScheider(sep))) + waarde;
}

int VerwijderItemOveral(std::string lijst, const std::string& waarde, const std::string& sep) {
  // The search may carry the "case" prefix; removing uses the bare separator.
  const std::string scheider = KaleScheider(sep);
  int aantal = 0;
  for (int n = ZoekItem(lijst, waarde, sep); n != 0; n = ZoekItem(lijst, waarde, sep)) {
    VerwijderItem(lijst, n, scheider);
    ++aantal;
  }
  return aantal;
}

bool VoldoetAanFilter(const std::string& filter, const std::string& regel) {
  if (filter == "*" || regel == "--- Markering ---") return true;
  const std::string tekst = platform::KleineLetters(regel);
  bool insluitTermen = false, uitsluitTermen = false, ingesloten = false;
  std::string rest = filter;
  while (!rest.empty()) {
    std::string term = platform::Trim(KnipEersteItem(rest, "|"));
    if (term.empty()) continue;
    if (term[0] == '!') {
      uitsluitTermen = true;
      std::string uit = platform::KleineLetters(platform::Trim(std::string_view(term).substr(1)));
      if (!uit.empty() && tekst.find(uit) != std::string::npos) return false;
    } else {
      insluitTermen = true;
      if (tekst.find(platform::KleineLetters(term)) != std::string::npos) ingesloten = true;
    }
  }
  return ingesloten || (!insluitTermen && uitsluitTermen);
}

void Wacht(int milliseconden, bool verwerkBerichten) {
  int64_t deadline;
  if (__builtin_add_overflow(u_tick::GeefTickCount(), int64_t{milliseconden}, &deadline))
    throw std::overflow_error("Integer overflow");
  while (u_tick::GeefTickCount() <= deadline) {
    if (verwerkBerichten && QCoreApplication::instance()) QCoreApplication::processEvents();
  }
}

namespace {
void ControleerArgument(long waarde, long max, const char* routine) {
  if (waarde < 0 || waarde > max)
    throw std::out_of_range(std::string(routine) + ": argument " + std::to_string(waarde) +
                            " buiten bereik");
}

std::string Printf(const char* formaat, int a, int b = 0, int c = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, formaat, a, b, c);
  return buf;
}
}  // namespace

int BerekenMacht(int grondtal, int exponent) {
  ControleerArgument(exponent, 255, "U_basis.BerekenMacht");
  int uitkomst = 1;
  for (int i = 0; i < exponent; ++i)
    if (__builtin_mul_overflow(uitkomst, grondtal, &uitkomst))
      throw std::overflow_error("Integer overflow");
  return uitkomst;
}

std::string GeefNullenTekst(int waarde, int breedte) {
  ControleerArgument(waarde, 65535, "U_basis.GeefNullenTekst");
  ControleerArgument(breedte, 255, "U_basis.GeefNullenTekst");
  const std::string tekst = "0000" + std::to_string(waarde);
  const size_t b = static_cast<size_t>(breedte);
  return b >= tekst.size() ? tekst : tekst.substr(tekst.size() - b);
}

std::string GeefDatumDeel(int waarde, int breedte) {
  ControleerArgument(waarde, 65535, "U_basis.GeefDatumDeel");
  if (breedte == 4 && waarde < 100) waarde += waarde >= 80 ? 1900 : 2000;
  return GeefNullenTekst(waarde, breedte);
}

std::string GeefTijdDeel(int waarde, int breedte) {
  ControleerArgument(waarde, 65535, "U_basis.GeefTijdDeel");
  if (breedte == 4 && waarde < 100) waarde += waarde >= 80 ? 1900 : 2000;
  return GeefNullenTekst(waarde, breedte);
}

std::string GeefDatumTekst() {
  const QDate d = QDate::currentDate();
  return GeefDatumDeel(d.year(), 4) + GeefDatumDeel(d.month(), 2) + GeefDatumDeel(d.day(), 2);
}

std::string GeefTijdTekst() {
  const QTime t = QTime::currentTime();
  return GeefTijdDeel(t.hour(), 2) + GeefTijdDeel(t.minute(), 2);
}

std::string GeefUurMinSec(double seconden) {
  if (!(seconden >= 0 && seconden <= 2147483647.0)) seconden = 0;
  const long t = static_cast<long>(seconden);
  return std::to_string(t / 3600) + Printf(":%.2d:%.2d", static_cast<int>(t % 3600 / 60),
                                           static_cast<int>(t % 60));
}

std::string GeefDuurTekst(const std::string& prefix, int seconden, int vlaggen) {
  if (seconden < 1 && !((vlaggen & 1) && seconden == 0)) return {};
  const int uren = seconden / 3600;
  const int minuten = seconden / 60 - 60 * uren;
  const int sec = seconden % 60;
  std::string getal, eenheid;
  if (uren == 0 && minuten == 0 && u_varia::ToonSec == 1) {
    getal = Printf("%2d", sec);
    eenheid = " sec";
  } else {
    getal = uren != 0 ? Printf("%d:%.2d:%.2d", uren, minuten, sec) : Printf("%2d:%.2d", minuten, sec);
    eenheid = " min";
  }
  std::string tekst = prefix + platform::Trim(getal);
  if (!(vlaggen & 2)) tekst += eenheid;
  return tekst;
}

std::string FormatteerGetal(int breedte, int decimalen, double waarde) {
  ControleerArgument(breedte, 255, "U_basis.FormatteerGetal");
  ControleerArgument(decimalen, 255, "U_basis.FormatteerGetal");
  // The width of "%*.*f" only adds spaces, which the trim takes off again.
  char buf[700];
  auto [eind, fout] = std::to_chars(buf, buf + sizeof buf, waarde, std::chars_format::fixed, decimalen);
  std::string tekst = fout == std::errc() ? std::string(buf, eind) : std::string("0");
  const std::string punt = platform::NaarAnsi(QLocale().decimalPoint());
  if (const size_t p = tekst.find('.'); p != std::string::npos) tekst.replace(p, 1, punt);
  const size_t lengte = static_cast<size_t>(breedte + decimalen + 1);
  if (tekst.size() < lengte) tekst.insert(0, std::min<size_t>(lengte - tekst.size(), 16), '0');
  return tekst;
}

std::string KortTekstIn(const std::string& tekst, int n) {
  ControleerArgument(n, 65535, "U_basis.KortTekstIn");
  return tekst.size() > static_cast<size_t>(n) ? tekst.substr(0, n) : tekst;
}

std::string GeefJaNee(bool ja) { return ja ? "Ja" : "Nee"; }

std::string GeefRouteKeuzeTekst() {
  switch (u_varia::VoorrangType) {
    case 0: return "Willekeurig";
    case 1: return "Volgens lijst";
    case 2: return "Minste afstand";
    case 3: return "Minste tijd";
    default: return "Onbekend";
  }
}

bool ZetLabelAangevinkt(QListWidget* lijst, bool normaleKleur, QLabel* label) {
  if (!lijst) return normaleKleur;
  QStringList regels;
  for (int i = 0; i < lijst->count(); ++i) {
    if (lijst->item(i)->checkState() != Qt::Checked) continue;
    if (regels.size() == 15) {
      regels << QStringLiteral("...");
      break;
    }
    regels << lijst->item(i)->text();
  }
  const bool niets = regels.isEmpty();
  if (label) {
    QPalette palet = label->palette();
    palet.setColor(QPalette::WindowText, normaleKleur || niets
                                             ? QApplication::palette().color(QPalette::WindowText)
                                             : QColor(Qt::blue));
    label->setPalette(palet);
    label->setToolTip(regels.join(QLatin1Char('\n')));
  }
  return niets;
}

void ZetMaxLengte(QSpinBox* spin) {
  if (!spin) return;
  if (QLineEdit* edit = spin->findChild<QLineEdit*>())
    edit->setMaxLength(static_cast<int>(QString::number(spin->maximum()).size()));
}

void ZetFilterIndex(platform::TFilenameEdit* edit) {
  if (!edit) return;
  edit->SetFilterIndex(0);
  // The extension: from the last '.' after the last folder separator.
  const std::string naam = edit->FileName();
  const size_t map = naam.find_last_of("/\\");
  const size_t punt = naam.rfind('.');
  std::string ext;
  if (punt != std::string::npos && (map == std::string::npos || punt > map)) ext = naam.substr(punt);
  const std::string gezocht = "*" + platform::KleineLetters(ext);
  std::string rest = edit->Filter();
  for (int paar = 1; !rest.empty(); ++paar) {
    KnipEersteItem(rest, "|");  // the description
    std::string maskers = KnipEersteItem(rest, "|");
    while (!maskers.empty()) {
      if (platform::GelijkZonderCase(platform::Trim(KnipEersteItem(maskers, ";")), gezocht)) {
        edit->SetFilterIndex(paar);
        return;
      }
    }
  }
}

// (end of text lists, fields, wait and formatters)

// ---- Numbering per command-station kind ----

// (end of numbering per command-station kind)

// ---- Folders, program-wide settings and versions ----

}  // namespace U_basis

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "u_varia.h"
#include "veilig.h"

namespace U_basis {

namespace {

// A folder text without trailing separators ('/' or '\'); "/" stays.
std::string ZonderSlash(std::string map) {
  while (map.size() > 1 && (map.back() == '/' || map.back() == '\\')) map.pop_back();
  return map;
}

std::string InstellingenBestand() { return BepaalDataMap() + "zorv.dba"; }

int TekstNaarGetal(const std::string& tekst, int standaard) {
  std::string t = platform::Trim(tekst);
  if (t.empty()) return standaard;
  size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i >= t.size()) return standaard;
  long long w = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return standaard;
    w = w * 10 + (t[i] - '0');
    if (w > 2147483648LL) return standaard;
  }
  if (t[0] == '-') w = -w;
  if (w > 2147483647LL) return standaard;
  return static_cast<int>(w);
}

// A value converted to a kind: Booleans are 1 and 0 as integers and texts,
// any non-zero integer is true.
TInstellingWaarde NaarSoort(const TInstellingWaarde& w, uint8_t soort) {
  int getal = 0;
  std::string tekst;
  if (const bool* b = std::get_if<bool>(&w)) {
    getal = *b ? 1 : 0;
    tekst = *b ? "1" : "0";
  } else if (const int* i = std::get_if<int>(&w)) {
    getal = *i;
    tekst = std::to_string(*i);
  } else {
    tekst = std::get<std::string>(w);
    getal = TekstNaarGetal(tekst, 0);
  }
  switch (soort) {
    case isBoolean: return getal != 0;
    case isTekst: return tekst;
    default: return getal;
  }
}

std::array<int, 4> GebouwdeVersie() {
  return {ZORV_VERSIE_MAJOR, ZORV_VERSIE_MINOR, ZORV_VERSIE_RELEASE, ZORV_VERSIE_BUILD};
}
std::optional<std::array<int, 4>> g_testVersie;

// Makes a folder and everything in it writable for the program, the way
// read-only attributes are cleared on a database copied from a CD: every entry
// gets the owner's write permission. Once one entry fails, the rest of that
// folder is left and the result is false; sub-folders are treated the same
// way, their result does not count. The version test uses it until the
// database folder utilities offer the same.
bool MaakMapSchrijfbaarLokaal(const std::string& map) {
  auto schrijfbaar = [](const std::string& pad) {
    if (::access(pad.c_str(), W_OK) == 0) return true;
    struct stat st {};
    if (::stat(pad.c_str(), &st) != 0) return false;
    if (::chmod(pad.c_str(), st.st_mode | S_IWUSR) != 0) return false;
    return ::access(pad.c_str(), W_OK) == 0;
  };
  std::string m = platform::MetSlash(map);
  if (!schrijfbaar(ZonderSlash(m))) return false;
  DIR* d = ::opendir(m.c_str());
  if (!d) return false;
  bool goed = true;
  std::vector<std::string> submappen;
  while (dirent* e = ::readdir(d)) {
    std::string naam = e->d_name;
    if (naam == "." || naam == "..") continue;
    std::string pad = m + naam;
    if (platform::BestaatMap(pad)) submappen.push_back(pad);
    if (goed && !schrijfbaar(pad)) goed = false;
  }
  ::closedir(d);
  for (const std::string& s : submappen) MaakMapSchrijfbaarLokaal(s);
  return goed;
}

// The numbers of the first three parts of a version text ("9.3" -> 9, 3, 0).
std::array<int, 3> VersieDelen(const std::string& versie) {
  std::array<int, 3> delen{0, 0, 0};
  size_t begin = 0;
  for (int i = 0; i < 3 && begin <= versie.size(); ++i) {
    size_t punt = versie.find('.', begin);
    std::string deel = versie.substr(begin, punt == std::string::npos ? std::string::npos : punt - begin);
    delen[i] = TekstNaarGetal(deel, 0);
    if (punt == std::string::npos) break;
    begin = punt + 1;
  }
  return delen;
}

// Paths are handled as the bytes they are, without a round trip through the
// locale's encoding, so a name with accents finds the same folder everywhere.
bool KopieerBestand(const std::string& van, const std::string& naar) {
  std::optional<std::string> inhoud = platform::LeesBestand(van);
  return inhoud && platform::SchrijfBestandVeilig(naar, *inhoud);
}

bool VerplaatsBestand(const std::string& van, const std::string& naar) {
  if (::rename(van.c_str(), naar.c_str()) == 0) return true;
  if (errno != EXDEV) return false;
  return KopieerBestand(van, naar) && ::unlink(van.c_str()) == 0;
}

}  // namespace

std::string GeefWindowsVersie() { return "?"; }

bool IsWindowsNT() { return false; }

bool IsVoorWindowsXP() { return false; }

std::string BepaalDataMap(const std::string& versieNaam) {
  // Every version name leads to the same folder here: the platform keeps one
  // application data folder per user and none for all users.
  std::string map = platform::GebruikersDataMap();
  if (map.empty()) return platform::ProgrammaMap() + "database/";
  std::string programma = platform::KleineLetters(platform::ProgrammaNaam());
  if (programma.size() >= 4 && programma.compare(programma.size() - 4, 4, ".exe") == 0)
    programma.resize(programma.size() - 4);
  return platform::MetSlash(map) + "morvakin/" + programma + "/";
}

std::string GeefDatabaseMap(const std::string& naam, bool demo, bool) {
  if (demo) return platform::ZoekInMap(platform::ProgrammaMap(), "DemoDB") + "/";
  return platform::ZoekInMap(u_varia::BasisDir, naam) + "/";
}

bool MaakMap(const std::string& map) {
  if (platform::BestaatMap(map)) return true;
  std::string pad = ZonderSlash(map);
  for (size_t pos = pad.find('/', 1); ; pos = pad.find('/', pos + 1)) {
    ::mkdir(pad.substr(0, pos).c_str(), 0777);  // errors show in the test below
    if (pos == std::string::npos) break;
  }
  return platform::BestaatMap(map);
}

bool IsGeldigeDatabaseNaam(const std::string& naam) {
  return !naam.empty() && naam != "." && naam != ".." &&
         naam.find_first_of("/\\") == std::string::npos;
}

TInstellingWaarde LeesInstelling(const std::string& sectie, const std::string& sleutel,
                                 const TInstellingWaarde& standaard, uint8_t soort) {
  MaakMap(BepaalDataMap());
  platform::TIniFile ini(InstellingenBestand());
  TInstellingWaarde std_ = NaarSoort(standaard, soort);
  switch (soort) {
    case isBoolean: return ini.ReadBool(sectie, sleutel, std::get<bool>(std_));
    case isTekst: {
      std::string w = ini.ReadString(sectie, sleutel, std::get<std::string>(std_));
      if (w.empty() && platform::KleineLetters(sectie) == "alg" &&
          platform::KleineLetters(sleutel) == "dbnaam")
        return std_;
      return w;
    }
    default: return ini.ReadInteger(sectie, sleutel, std::get<int>(std_));
  }
}

bool LeesInstelling(const std::string& sectie, const std::string& sleutel, bool standaard) {
  return std::get<bool>(LeesInstelling(sectie, sleutel, TInstellingWaarde(standaard), isBoolean));
}

int LeesInstelling(const std::string& sectie, const std::string& sleutel, int standaard) {
  return std::get<int>(LeesInstelling(sectie, sleutel, TInstellingWaarde(standaard), isGetal));
}

std::string LeesInstelling(const std::string& sectie, const std::string& sleutel,
                           const std::string& standaard) {
  return std::get<std::string>(
      LeesInstelling(sectie, sleutel, TInstellingWaarde(standaard), isTekst));
}

std::string LeesInstelling(const std::string& sectie, const std::string& sleutel,
                           const char* standaard) {
  return LeesInstelling(sectie, sleutel, std::string(standaard));
}

TInstellingWaarde LeesInstelling(const std::string& sectie, const std::string& sleutel) {
  for (const TInstellingSleutel& k : ProgrammaInstellingen())
    if (platform::GelijkZonderCase(k.sectie, sectie) && platform::GelijkZonderCase(k.sleutel, sleutel))
      return LeesInstelling(sectie, sleutel, k.standaard, k.soort);
  throw std::invalid_argument("U_basis.LeesInstelling: onbekende instelling " + sectie + "/" +
                              sleutel);
}

void SchrijfInstelling(const std::string& sectie, const std::string& sleutel,
                       const TInstellingWaarde& waarde) {
  MaakMap(BepaalDataMap());
  platform::TIniFile ini(InstellingenBestand());
  bool gelukt;
  if (const bool* b = std::get_if<bool>(&waarde)) gelukt = ini.WriteBool(sectie, sleutel, *b);
  else if (const int* i = std::get_if<int>(&waarde)) gelukt = ini.WriteInteger(sectie, sleutel, *i);
  else gelukt = ini.WriteString(sectie, sleutel, std::get<std::string>(waarde));
  if (!gelukt)
    platform::Bericht("De instelling " + sleutel + " kon niet worden opgeslagen in " +
                          ini.FileName() + ":\n" + ini.Fout(),
                      platform::BerichtSoort::Fout);
}

void SchrijfInstelling(const std::string& sectie, const std::string& sleutel, bool waarde) {
  SchrijfInstelling(sectie, sleutel, TInstellingWaarde(waarde));
}

void SchrijfInstelling(const std::string& sectie, const std::string& sleutel, int waarde) {
  SchrijfInstelling(sectie, sleutel, TInstellingWaarde(waarde));
}

void SchrijfInstelling(const std::string& sectie, const std::string& sleutel,
                       const std::string& waarde) {
  SchrijfInstelling(sectie, sleutel, TInstellingWaarde(waarde));
}

void SchrijfInstelling(const std::string& sectie, const std::string& sleutel, const char* waarde) {
  SchrijfInstelling(sectie, sleutel, TInstellingWaarde(std::string(waarde)));
}

const std::vector<TInstellingSleutel>& ProgrammaInstellingen() {
  using W = TInstellingWaarde;
  static const std::vector<TInstellingSleutel> sleutels = {
      {"Alg", "dbnaam", isTekst, W(std::string("Demo"))},
      {"Alg", "basisdir", isTekst, W(std::string())},
      {"Alg", "database", isTekst, W(std::string("c:\\"))},
      {"Alg", "autostart", isBoolean, W(false)},
      {"Alg", "ShowHint", isBoolean, W(true)},
      {"Alg", "noscrnsave", isBoolean, W(true)},
      {"Alg", "createall", isBoolean, W(false)},
      {"Alg", "autoopb", isBoolean, W(false)},
      {"Alg", "baanfg", isBoolean, W(true)},
      {"Alg", "nocommprt", isBoolean, W(false)},
      {"Alg", "meldwin", isBoolean, W(false)},
      {"Alg", "prscale", isBoolean, W(false)},
      {"Alg", "comlog", isBoolean, W(false)},
      {"Alg", "markinactief", isBoolean, W(false)},
      {"Alg", "reccount", isBoolean, W(false)},
      {"Alg", "cyclustune", isBoolean, W(false)},
      {"Alg", "rijwinopen", isBoolean, W(false)},
      {"Alg", "zetpcuit", isBoolean, W(false)},
      {"Alg", "opstelnegeer", isBoolean, W(false)},
      {"Alg", "autobck", isTekst, W(std::string())},
      {"Alg", "bckuniek", isBoolean, W(true)},
      {"Alg", "bckstand", isBoolean, W(false)},
      {"Alg", "htmlexport", isTekst, W(std::string())},
      {"Alg", "htmluniek", isBoolean, W(true)},
      {"Alg", "htmlclear", isGetal, W(1)},
      {"Alg", "mute", isBoolean, W(false)},
      {"Alg", "nosmoke", isBoolean, W(false)},
      {"Alg", "noklok", isBoolean, W(false)},
      {"Alg", "BackupDir", isTekst, W(std::string())},
      {"Alg", "BackupSave", isBoolean, W(true)},
      {"Alg", "BackupSoort", isTekst, W(std::string("D"))},
      {"Alg", "BackupSort", isGetal, W(0)},
      {"StartForms", "drgl", isBoolean, W(false)},
  };
  return sleutels;
}

void LeesAlgInstellingen() {
  auto b = [](const char* sleutel) { return std::get<bool>(LeesInstelling("Alg", sleutel)); };
  auto t = [](const char* sleutel) { return std::get<std::string>(LeesInstelling("Alg", sleutel)); };
  using namespace u_varia;
  AutoStart = b("autostart");
  NoScrnSave = b("noscrnsave");
  CreateAll = b("createall");
  AutoOpb = b("autoopb");
  BaanFg = b("baanfg");
  NoCommPrt = b("nocommprt");
  MeldWin = b("meldwin");
  PrScale = b("prscale");
  MarkInactief = b("markinactief");
  RecCount = b("reccount");
  CyclusTune = b("cyclustune");
  RijWinOpen = b("rijwinopen");
  ZetPcUit = b("zetpcuit");
  OpstelNegeer = b("opstelnegeer");
  AutoBck = t("autobck");
  BckUniek = b("bckuniek");
  BckStand = b("bckstand");
  HtmlExport = t("htmlexport");
  HtmlUniek = b("htmluniek");
  HtmlClear = std::get<int>(LeesInstelling("Alg", "htmlclear"));
  StartDrgl = CreateAll ? false : std::get<bool>(LeesInstelling("StartForms", "drgl"));
}

TNetwerkInstellingen LeesNetwerkInstellingen(const std::string& database) {
  TNetwerkInstellingen w;
  if (!u_varia::NetwerkModus) return w;
  w.Server = LeesInstelling("Netwerk", "NM_" + database, w.Server);
  w.Poort = LeesInstelling("Netwerk", "NP_" + database, w.Poort);
  w.AanvraagMs = LeesInstelling("Netwerk", "NR_" + database, w.AanvraagMs);
  w.ControleMs = LeesInstelling("Netwerk", "NC_" + database, w.ControleMs);
  w.Afsluiten = LeesInstelling("Netwerk", "NA_" + database, w.Afsluiten);
  return w;
}

void SchrijfNetwerkInstellingen(const std::string& database, const TNetwerkInstellingen& w) {
  SchrijfInstelling("Netwerk", "NM_" + database, w.Server);
  SchrijfInstelling("Netwerk", "NP_" + database, w.Poort);
  SchrijfInstelling("Netwerk", "NR_" + database, w.AanvraagMs);
  SchrijfInstelling("Netwerk", "NC_" + database, w.ControleMs);
  SchrijfInstelling("Netwerk", "NA_" + database, w.Afsluiten);
}

TInstellingWaarde LeesRegistryItem(TRegistryRoot, const std::string&, const std::string&,
                                   const std::optional<TInstellingWaarde>& standaard,
                                   uint8_t soort, const std::string&) {
  // No registry, so no key opens: the result is the default.
  if (standaard) return NaarSoort(*standaard, soort);
  switch (soort) {
    case isBoolean: return false;
    case isTekst: return std::string();
    default: return 0;
  }
}

void SchrijfRegistryItem(TRegistryRoot, const std::string&, const std::string&,
                         const TInstellingWaarde&, const std::string&) {}

void VerwijderRegistryItem(TRegistryRoot, const std::string&, const std::string&) {}

void ConverteerRegistryInstellingen() {
  // The old settings would lie under "instellingen"; without a registry that
  // key is never there, so there is nothing to move.
}

bool OpenKeyAlleenLezen(TRegistryMorvakin&, const std::string&) { return false; }

bool IsRelatiefPad(const std::string& pad) { return pad.empty() || pad[0] != '\\'; }

std::string GeefVersie(const std::string& masker, uint8_t vlaggen) {
  std::array<int, 4> v = g_testVersie ? *g_testVersie : GebouwdeVersie();
  if (v[0] == 0 && v[1] == 0 && v[2] == 0 && v[3] == 0) return "";
  std::string m = masker.empty() ? "123" : masker;
  int release = v[2];
  if ((vlaggen & 1) && release != 0) release = 10;
  if ((vlaggen & 4) && release != 0) release = 1;
  if (vlaggen & 8) return std::to_string(v[0] * 10000 + v[1] * 100 + release);
  std::string uit;
  for (int deel = 1; deel <= 4; ++deel) {
    if (m.find(static_cast<char>('0' + deel)) == std::string::npos) continue;
    int w = deel == 3 ? release : v[deel - 1];
    if (deel == 3 && w == 0) continue;
    if (!uit.empty() && !(vlaggen & 2)) uit += '.';
    uit += std::to_string(w);
  }
  return uit;
}

void ZetProgrammaVersie(std::optional<std::array<int, 4>> versie) { g_testVersie = versie; }

std::string BerekenVersieControle(const std::string& versie) {
  // The digits of the parts joined, folded into a number below a prime and
  // spread out by a second multiplication.
  uint64_t h = 7;
  for (char c : versie)
    if (c >= '0' && c <= '9') h = (h * 131 + static_cast<uint64_t>(c - '0') + 17) % 1000003;
  return std::to_string((h * 7919 + 104729) % 99999989);
}

void SchrijfDatabaseVersie(platform::TIniFile& zorvIni) {
  std::string versie = GeefVersie("", 1);
  zorvIni.WriteString("Instellingen", "ZorvVer", versie);
  zorvIni.WriteString("Instellingen", "ZorvVerKon", BerekenVersieControle(versie));
}

bool TestDatabaseVersie(const std::string& naam, bool demo, bool meldingen) {
  std::string map = GeefDatabaseMap(naam, demo);
  if (!platform::BestaatMap(ZonderSlash(map)) || !MaakMapSchrijfbaarLokaal(map)) return false;
  platform::TIniFile ini(platform::ZoekInMap(map, "zorv.ini"));
  std::string versie = ini.ReadString("Instellingen", "ZorvVer", "");
  if (versie.empty()) return true;
  if (ini.ReadString("Instellingen", "ZorvVerKon", "") != BerekenVersieControle(versie)) {
    if (meldingen)
      platform::Bericht("Database ongeldig door handmatige wijzigingen!",
                        platform::BerichtSoort::Fout);
    return false;
  }
  std::array<int, 3> db = VersieDelen(versie);
  std::array<int, 3> programma = VersieDelen(GeefVersie("", 1));
  if (programma >= db) return true;
  if (meldingen)
    platform::Bericht("De database " + naam + " is niet geschikt voor " +
                          "deze versie van Zorvalen. Minimaal is versie " + versie +
                          " van Zorvalen noodzakelijk!",
                      platform::BerichtSoort::Fout);
  return false;
}

std::function<bool(const std::string&)> IsDatabaseMapFunctie;
std::function<void(const std::string&, const std::string&)> KopieerDatabaseFunctie;

void StartInstellingen(bool dbver) {
  u_varia::BasisDirSleutel = dbver ? "basisdir" + GeefVersie("", 6) : "basisdir";

  std::string dataMap = BepaalDataMap();
  std::string programmaDb = platform::ZoekInMap(platform::ProgrammaMap(), "database") + "/";
  std::string meegeleverd = platform::ZoekInMap(programmaDb, "zorv.dba");
  // 1. The template shipped with the program.
  std::string sjabloon = platform::ZoekInMap(programmaDb, "zorv.sys");
  if (!platform::BestaatBestand(meegeleverd) && platform::BestaatBestand(sjabloon))
    KopieerBestand(sjabloon, meegeleverd);
  // 2. The settings file moves into the data folder.
  if (platform::BestaatBestand(meegeleverd) && !platform::BestaatBestand(dataMap + "zorv.dba")) {
    MaakMap(dataMap);
    VerplaatsBestand(meegeleverd, dataMap + "zorv.dba");
  }
  // 3. From the all-users folder to the user's own.
  if (GeefWindowsVersie() == "Vista") {
    std::string oud = BepaalDataMap("OUD");
    if (oud != dataMap && platform::BestaatBestand(oud + "zorv.dba") &&
        !platform::BestaatBestand(dataMap + "zorv.dba")) {
      MaakMap(dataMap);
      VerplaatsBestand(oud + "zorv.dba", dataMap + "zorv.dba");
    }
  }
  // 4. Settings of older versions in the registry.
  if (LeesInstelling("Alg", "basisdir", "").empty() &&
      !std::get<std::string>(LeesRegistryItem(TRegistryRoot::CurrentUser, "instellingen",
                                               "basisdir", std::nullopt, isTekst))
           .empty())
    ConverteerRegistryInstellingen();
  // 5. The databases folder.
  std::string basis = ZonderSlash(LeesInstelling("Alg", u_varia::BasisDirSleutel, ""));
  if (basis.empty()) {
    basis = dataMap + "database";
    SchrijfInstelling("Alg", u_varia::BasisDirSleutel, basis);
  }
  u_varia::BasisDir = basis;
  // 6. A new databases folder takes over the database of an older version.
  if (!platform::BestaatMap(basis)) {
    MaakMap(basis);
    std::string oud = ZonderSlash(LeesInstelling("Alg", "database", "c:\\"));
    if (IsDatabaseMapFunctie && IsDatabaseMapFunctie(oud)) {
      std::string eigen = basis + "/EigenData";
      MaakMap(eigen);
      if (KopieerDatabaseFunctie) KopieerDatabaseFunctie(oud, eigen);
      SchrijfInstelling("Alg", "dbnaam", "EigenData");
    }
  }
  // 7. The other keys.
  LeesAlgInstellingen();
}

namespace {
// The demo database in place of one that cannot be opened: its folder is
// created when missing, and it is tested again.
bool KiesDemoDatabase() {
  u_varia::DatabaseNaam = "Demo";
  u_varia::DemoDatabase = true;
  MaakMap(GeefDatabaseMap("Demo", true));
  return TestDatabaseVersie("Demo", true, true);
}
}  // namespace

bool KiesDatabase(const std::optional<std::string>& opdrachtregelNaam) {
  std::string naam = opdrachtregelNaam ? *opdrachtregelNaam : LeesInstelling("Alg", "dbnaam", "Demo");
  if (!IsGeldigeDatabaseNaam(naam)) {
    platform::Bericht("De databasenaam '" + naam + "' is ongeldig: alleen de naam van " +
                          "\xE9\xE9n map is toegestaan, zonder \"/\" of \"\\\" en niet \".\" of \"..\"." +
                          "\nDe demodatabase wordt geladen!",
                      platform::BerichtSoort::Fout);
    return KiesDemoDatabase();
  }
  u_varia::DatabaseNaam = naam;
  u_varia::DemoDatabase = platform::KleineLetters(naam) == "demo";
  bool geldig = TestDatabaseVersie(naam, u_varia::DemoDatabase, true);
  if (!geldig && !u_varia::DemoDatabase) {
    platform::Bericht("De database '" + naam + "' komt niet meer voor of " +
                          "heeft een onjuist versienummer." + "\nDe demodatabase wordt geladen!",
                      platform::BerichtSoort::Waarschuwing);
    return KiesDemoDatabase();
  }
  return geldig;
}

void NeemOudeBackupMapOver(platform::TIniFile& zorvIni) {
  std::string oud = zorvIni.ReadString("bare", "dir", "");
  if (LeesInstelling("Alg", "BackupDir", "").empty() && !oud.empty())
    SchrijfInstelling("Alg", "BackupDir", oud);
  zorvIni.EraseSection("bare");
}

// (end of folders, program-wide settings and versions)

// ---- Database folder utilities, info texts and system queries ----

// (end of database folder utilities, info texts and system queries)

}  // namespace U_basis

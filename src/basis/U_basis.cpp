/*
 * Holds helpers shared by the rest of the program: editing texts that are lists with a separator,
 * formatting numbers and times, numbering contacts and decoders per command station, reading and
 * writing settings, and testing, choosing, copying and clearing database folders. Many of them
 * read or fill the globals of u_varia. At start StartInstellingen has to run before KiesDatabase,
 * because it puts the settings file in place and fixes BasisDir; KiesDatabase then sets
 * DatabaseNaam and DemoDatabase, from which the info texts find their folder. Failures on disk are
 * commonly shown to the operator and returned as false, while numbers out of range throw.
 */
#include "U_basis.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "ansi.h"
#include "berichten.h"
#include "bureaublad.h"
#include "filenameedit.h"
#include "inifile.h"
#include "mappen.h"
#include "u_tick.h"
#include "u_varia.h"
#include "veilig.h"
#include "wijzer.h"

namespace U_basis {

// ---- Text lists, fields, wait and formatters ----

namespace {

// Separator argument: the comma when it is empty.
std::string_view Scheider(const std::string& sep) {
  // The result is a view into sep or on the literal, so sep has to outlive it. It is never empty,
  // which the search loops need: an empty separator would be found at position 0 each time and
  // they would not advance.
  return sep.empty() ? std::string_view(",") : std::string_view(sep);
}

// Every routine that keeps the text behind a separator takes at most this
// many characters of it; the last item cut by KnipLaatsteItem at most
// MaxLaatsteItem.
constexpr size_t MaxRest = 999999;
constexpr size_t MaxLaatsteItem = 9999;

std::string Rest(std::string_view s, size_t vanaf) {
  // The start is clamped because substr throws when it lies beyond the end of the text.
  return std::string(s.substr(std::min(vanaf, s.size()), MaxRest));
}

// Item n (from 1) without the range check on n; see GeefItem.
std::string GeefItemIntern(long n, std::string_view lijst, std::string_view sep) {
  // Walks from the front and cuts one item per step: for item 2 of "a,b,c" the first pass leaves
  // "b,c" and the second returns "b". Number 0, a number past the end and the empty item behind a
  // final separator all give an empty text.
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
  // Each item is looked up again from the front of the old list, so the old list has to stay
  // unchanged until the new one is complete. The flag eerste is used rather than a test for an
  // empty result, because the first item itself may be empty: "" and "b" must become ",b" and not
  // "b".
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
  // "case;" becomes ";" and a bare "case" becomes empty, which Scheider then turns into the comma.
  return sep.compare(0, 4, "case") == 0 ? sep.substr(4) : sep;
}

// Item number 0 passes. It matches no item, so GeefItem gives an empty text and ZetItem and
// VerwijderItem leave the items as they are.
void ControleerBereik(long n, long max, const char* routine) {
  if (n < 0 || n > max)
    throw std::out_of_range(std::string(routine) + ": itemnummer " + std::to_string(n) +
                            " buiten bereik");
}

}  // namespace

// Counts one more than the number of separators, so empty items count too: "a,,b" has three items
// and "a," has two. Only the empty text has none.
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
  // A separator that starts with "case" asks for an exact comparison and the real separator
  // follows it. Without the prefix both the list and the wanted text are lowered first.
  const bool metCase = sep.compare(0, 4, "case") == 0;
  const std::string scheider = metCase ? sep.substr(4) : sep;
  const std::string_view s = Scheider(scheider);
  const std::string tekst = metCase ? lijst : platform::KleineLettersAscii(lijst);
  const std::string gezocht = metCase ? waarde : platform::KleineLettersAscii(waarde);
  // Items are cut from the front as KnipEersteItem does.
  std::string_view rest = tekst;
  int nummer = 0;
  // The loop ends as soon as nothing is left, so an empty item behind a final separator is not
  // found: looking for an empty text in "a," gives 0, in "a,,b" it gives 2.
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
  // Without a separator the whole text is the item and the list becomes empty. That is what ends
  // the callers' loops that cut items until the list is empty.
  if (p == std::string::npos) {
    item.swap(lijst);
    return item;
  }
  item = lijst.substr(0, p);
  lijst = Rest(lijst, p + s.size());
  return item;
}

// With knip false the list is only looked at. With knip true the item goes together with the
// separator before it, so "a,b" leaves "a", and a list of one item leaves an empty text.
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
  // The list grows when n lies past its end, and the items in between stay empty: setting item 4
  // of "a,b" to "x" gives "a,b,,x".
  long aantal = std::max<long>(TelItems(lijst, sep), n);
  lijst = Herbouw(lijst, s, aantal, [&](long i, std::string& item) {
    if (i == n) item = waarde;
    return true;
  });
}

void VerwijderItem(std::string& lijst, int n, const std::string& sep) {
  ControleerBereik(n, 65535, "U_basis.VerwijderItem");
  // A number past the last item removes nothing, as the rebuilt list then holds each old item.
  lijst = Herbouw(lijst, Scheider(sep), TelItems(lijst, sep),
                  [&](long i, const std::string&) { return i != n; });
}

bool VerwijderItemWaarde(std::string& lijst, const std::string& waarde, const std::string& sep) {
  const std::string gezocht = platform::KleineLettersAscii(waarde);
  // Drops all items equal to the wanted text, compared in lowered ASCII letters, not just the
  // first one. The comparison of the old and the new list afterwards tells whether there was one.
  std::string nieuw = Herbouw(lijst, Scheider(sep), TelItems(lijst, sep),
                              [&](long, const std::string& item) {
                                return platform::KleineLettersAscii(item) != gezocht;
                              });
  if (nieuw == lijst) return false;
  lijst = std::move(nieuw);
  return true;
}

void VoegItemToe(std::string& lijst, const std::string& waarde, const std::string& sep) {
  // Nothing is added when the item is already there. Whether letter case counts in that test is
  // decided by the "case" prefix, which must not end up in the list itself and is therefore taken
  // off below.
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
  // The search starts afresh after each removal, because the items behind the removed one have
  // moved down by one number.
  for (int n = ZoekItem(lijst, waarde, sep); n != 0; n = ZoekItem(lijst, waarde, sep)) {
    VerwijderItem(lijst, n, scheider);
    ++aantal;
  }
  return aantal;
}

// The filter is a row of terms divided by '|'. With "ic|!goederen" a line has to contain "ic" and
// must not contain "goederen". When all terms are exclusions, a line that none of them hits
// passes; an empty filter has no terms and lets only the marking line through.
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
      // An exclusion decides at once, also when an earlier term already let the line in.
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
  // The sum is checked before the loop, since a wrapped deadline would lie in the past and end the
  // wait at once.
  if (__builtin_add_overflow(u_tick::GeefTickCount(), int64_t{milliseconden}, &deadline))
    throw std::overflow_error("Integer overflow");
  // This polls the tick counter until it has gone past the deadline, so even a wait of 0 ms lasts
  // until the counter changes. With verwerkBerichten set, event handlers run inside the wait and
  // may change state that the caller holds.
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
  // A format with fewer than three numbers is allowed, since snprintf ignores arguments left over.
  // A result longer than 63 characters would be cut.
  char buf[64];
  std::snprintf(buf, sizeof buf, formaat, a, b, c);
  return buf;
}
}  // namespace

int BerekenMacht(int grondtal, int exponent) {
  ControleerArgument(exponent, 255, "U_basis.BerekenMacht");
  // Exponent 0 gives 1 for any base. Each multiplication is checked, so 2 to the power 30 is
  // returned and 2 to the power 31 throws.
  int uitkomst = 1;
  for (int i = 0; i < exponent; ++i)
    if (__builtin_mul_overflow(uitkomst, grondtal, &uitkomst))
      throw std::overflow_error("Integer overflow");
  return uitkomst;
}

std::string GeefNullenTekst(int waarde, int breedte) {
  ControleerArgument(waarde, 65535, "U_basis.GeefNullenTekst");
  ControleerArgument(breedte, 255, "U_basis.GeefNullenTekst");
  // Takes the last breedte characters: 7 becomes "00007" and then "07" for width 2, while 123 in
  // width 2 keeps only "23". At most four zeros are added, so 7 in width 8 comes back as "00007".
  const std::string tekst = "0000" + std::to_string(waarde);
  const size_t b = static_cast<size_t>(breedte);
  return b >= tekst.size() ? tekst : tekst.substr(tekst.size() - b);
}

std::string GeefDatumDeel(int waarde, int breedte) {
  ControleerArgument(waarde, 65535, "U_basis.GeefDatumDeel");
  // A year of two digits gets its century here: 80 to 99 become 1980 to 1999 and 0 to 79 become
  // 2000 to 2079. Other widths leave the number alone.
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
  // Year, month and day in fixed widths, so that sorting the texts sorts the days.
  return GeefDatumDeel(d.year(), 4) + GeefDatumDeel(d.month(), 2) + GeefDatumDeel(d.day(), 2);
}

std::string GeefTijdTekst() {
  const QTime t = QTime::currentTime();
  return GeefTijdDeel(t.hour(), 2) + GeefTijdDeel(t.minute(), 2);
}

std::string GeefUurMinSec(double seconden) {
  // Written as a negated range test so that NaN, for which every comparison is false, also becomes
  // 0. It also keeps the conversion to a whole number within range.
  if (!(seconden >= 0 && seconden <= 2147483647.0)) seconden = 0;
  const long t = static_cast<long>(seconden);
  // The hours are not wrapped at 24: 3725.9 seconds give "1:02:05" and 90000 seconds give
  // "25:00:00".
  return std::to_string(t / 3600) + Printf(":%.2d:%.2d", static_cast<int>(t % 3600 / 60),
                                           static_cast<int>(t % 60));
}

std::string GeefDuurTekst(const std::string& prefix, int seconden, int vlaggen) {
  // A negative duration gives an empty text, prefix included. Zero does so too, unless bit 1 of
  // vlaggen asks for it to be shown.
  if (seconden < 1 && !((vlaggen & 1) && seconden == 0)) return {};
  const int uren = seconden / 3600;
  const int minuten = seconden / 60 - 60 * uren;
  const int sec = seconden % 60;
  // Built by hand: a waiting train's text is made anew in every cycle.
  auto tweeCijfers = [](std::string& t, int n) {
    t += static_cast<char>('0' + n / 10);
    t += static_cast<char>('0' + n % 10);
  };
  std::string tekst;
  tekst.reserve(prefix.size() + 16);
  tekst += prefix;
  // Below a minute the setting ToonSec chooses the form: 45 seconds become "45 sec" when it is 1
  // and otherwise "0:45 min". From a minute on, 65 gives "1:05 min" and 3725 gives "1:02:05 min".
  // Bit 2 of vlaggen leaves the unit off.
  const bool alleenSec = uren == 0 && minuten == 0 && u_varia::ToonSec == 1;
  if (alleenSec) {
    tekst += std::to_string(sec);
  } else {
    if (uren != 0) {
      tekst += std::to_string(uren);
      tekst += ':';
      tweeCijfers(tekst, minuten);
    } else {
      tekst += std::to_string(minuten);
    }
    tekst += ':';
    tweeCijfers(tekst, sec);
  }
  if (!(vlaggen & 2)) tekst += alleenSec ? " sec" : " min";
  return tekst;
}

std::string FormatteerGetal(int breedte, int decimalen, double waarde) {
  ControleerArgument(breedte, 255, "U_basis.FormatteerGetal");
  ControleerArgument(decimalen, 255, "U_basis.FormatteerGetal");
  // The width of "%*.*f" only adds spaces, which the trim takes off again.
  char buf[700];
  // to_chars writes a '.' whatever the locale, which is why the decimal sign can be replaced
  // afterwards. The buffer holds the longest case: a sign, 309 digits, the point and 255 decimals.
  auto [eind, fout] = std::to_chars(buf, buf + sizeof buf, waarde, std::chars_format::fixed, decimalen);
  std::string tekst = fout == std::errc() ? std::string(buf, eind) : std::string("0");
  const std::string punt = platform::NaarAnsi(QLocale().decimalPoint());
  if (const size_t p = tekst.find('.'); p != std::string::npos) tekst.replace(p, 1, punt);
  // breedte counts the places before the decimal sign. For breedte 2 and decimalen 2 the length is
  // 5, so 3.14 becomes 03.14. The place for the sign is counted without decimals too: 7 with
  // breedte 2 and decimalen 0 becomes 007. At most 16 zeros are added.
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
  // Without a list the label is left alone and the caller gets its own colour choice back.
  // Otherwise the result tells whether no item is ticked, so it can be passed on as the colour
  // choice for a following label.
  if (!lijst) return normaleKleur;
  QStringList regels;
  for (int i = 0; i < lijst->count(); ++i) {
    if (lijst->item(i)->checkState() != Qt::Checked) continue;
    // The tool tip lists at most 15 ticked items; the sixteenth one only adds the dots and ends
    // the search.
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
  // The edit field is a child widget of the spin box. Its length follows the number of digits of
  // the maximum, 4 for 9999, so this has to be called again after the range changes.
  if (QLineEdit* edit = spin->findChild<QLineEdit*>())
    edit->setMaxLength(static_cast<int>(QString::number(spin->maximum()).size()));
}

void ZetFilterIndex(platform::TFilenameEdit* edit) {
  if (!edit) return;
  // Index 0 remains when no pair of the filter fits.
  edit->SetFilterIndex(0);
  // The extension: from the last '.' after the last folder separator.
  const std::string naam = edit->FileName();
  const size_t map = naam.find_last_of("/\\");
  const size_t punt = naam.rfind('.');
  std::string ext;
  // The dot has to come after the last folder separator: "a.b/plan" has no extension. The wanted
  // mask is then just "*".
  if (punt != std::string::npos && (map == std::string::npos || punt > map)) ext = naam.substr(punt);
  const std::string gezocht = "*" + platform::KleineLetters(ext);
  std::string rest = edit->Filter();
  // The filter alternates descriptions and masks, and a pair counts as one index from 1. For
  // "plan.BMP" and "Bitmap|*.bmp;*.dib|Alles|*.*" the wanted mask "*.bmp" is found in pair 1.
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

// ---- Numbering per command-station kind ----

uint8_t GeefBasisDigsys(int gekozen) {
  // Folds kinds that are handled alike into one base number: 9 and 14 become 6, 11 and 16 become
  // 10. A negative choice becomes 0 and the others keep their own number, provided it fits in a
  // byte.
  switch (gekozen) {
    case 9:   // Tams Easy Control
    case 14:  // MRdirect
      return 6;
    case 11:  // Marklin CS
    case 16:
      return 10;
    default:
      if (gekozen < 0) return 0;
      if (gekozen > 255)
        throw std::out_of_range("GeefBasisDigsys: systeem " + std::to_string(gekozen) +
                                " valt buiten het bereik");
      return static_cast<uint8_t>(gekozen);
  }
}

int GetBezetNr(int n) {
  if (n < 0) {
    // HSI-88 contact, whatever the command station: -(module * 100 + contact).
    if (n == INT_MIN) throw std::overflow_error("GetBezetNr: " + std::to_string(n));
    // INT_MIN has no positive counterpart, so it is refused before the sign is turned. For -203
    // this gives module 2, contact 3, and so (2 - 1) * 16 + 3 = 19.
    const int m = -n;
    if (m / 100 == 0) return 0;  // no module: no contact
    return (m / 100 - 1) * 16 + m % 100;
  }
  // A stored number joins a module and a contact in decimal digits, and the kind of command
  // station decides how many contacts a module takes up. The number 25 gives 2 * 4 + 5 = 13 on
  // system 3 and 2 * 8 + 5 = 21 on systems 0, 1 and 4. With hundreds for the module, 203 gives 19.
  switch (u_varia::DigitaalSysteem) {
    case 3:
      return (n / 10) * 4 + n % 10;
    case 0:
    case 1:
    case 4:
      return (n / 10) * 8 + n % 10;
    case 2:
    case 6:
    case 8:
    case 10:
    case 12:
    case 13:
      // Modules count from 1; a stored number below 100 (0: no detector) has
      // no contact in the feedback data.
      if (n < 100) return 0;
      return (n / 100 - 1) * 16 + n % 100;
    case 5:
    case 7:
      return n;
    case 15:
      if (n <= 10 || n % 10 == 0) return 0;
      // Here both the module and its contact count from 1 and the result counts from 0: 11 gives 0
      // and 23 gives 8 + 2 = 10.
      return (n / 10 - 1) * 8 + (n % 10 - 1);
    default:
      platform::ToonMelding("U_basis.GetBezetNr: aanvullen!");
      return n;
  }
}

std::string VerwijderBezetPrefix(const std::string& tekst) {
  // A text that starts with "Rijden" is no contact number and goes back whole. From others each
  // leading B or V is taken off, so "BV12" becomes "12", and a text of only such letters becomes
  // empty.
  if (tekst.rfind("Rijden", 0) == 0) return tekst;
  std::string s = tekst;
  while (!s.empty() && (s[0] == 'B' || s[0] == 'V')) s = s.substr(1, 99);
  return s;
}

bool IsBezetmelderSoort(const std::string& code) {
  // The codes are compared exactly, letter case included. AlleFunctieDecPerDigsys leaves out the
  // same eleven by testing for a first letter B and four loose codes, so a new detector code has
  // to fit both places.
  static const char* const soorten[] = {"B",   "BL", "2BK", "BM", "DBA", "DBL",
                                        "HS",  "BE", "BS",  "BLC", "BMS"};
  for (const char* s : soorten)
    if (code == s) return true;
  return false;
}

void MaxDecoderAdres(QSpinBox* edit, uint8_t waardeSoort) {
  if (!edit) return;
  auto zet = [edit](int min, int max) {
    edit->setMinimum(min);
    edit->setMaximum(max);
  };
  const bool dinNieuw = u_varia::DinVersie >= 30;
  // waardeSoort matters for systems 3 and 7 only. A value without a branch there, and system 5 as
  // a whole, leave the range of the spin box as it was; the edit length is still set from the
  // maximum at the end.
  switch (u_varia::DigitaalSysteem) {
    case 0: zet(0, 111); break;
    case 1: zet(0, 103); break;
    case 2: zet(1, 80); break;
    case 3:
      if (waardeSoort == 0)
        zet(0, 9999);
      else if (waardeSoort <= 2)
        zet(0, 127);
      break;
    case 4:
      if (u_varia::LenzVersie == 20)
        zet(0, 99);
      else
        zet(0, 9999);
      break;
    case 5: break;
    case 6: zet(1, 9999); break;
    case 7:
      if (waardeSoort == 0) {
        if (!dinNieuw)
          zet(0, 9999);
        else if (u_varia::IsWdqDatabase)
          zet(1, 4095);
        else
          zet(0, 10239);
      } else if (waardeSoort == 1) {
        zet(0, dinNieuw ? 2048 : 256);
      } else if (waardeSoort == 2) {
        zet(1, dinNieuw ? 128 : 64);
      }
      break;
    case 8: zet(1, 255); break;
    case 10: zet(0, 16384); break;
    case 12: zet(1, 10239); break;
    case 13: zet(1, 16383); break;
    case 15: zet(1, 10239); break;
    default:
      platform::ToonMelding("u_basis.MaxDecoderAdres: aanvullen!");
      break;
  }
  ZetMaxLengte(edit);
}

uint16_t AlleFunctieDecPerDigsys(bool metBezetmelders, QComboBox* combo,
                                 std::vector<std::string>* codes, bool zonderOm32Serial) {
  if (combo) combo->clear();
  if (codes) codes->clear();
  auto voeg = [&](const std::string& naam, const std::string& code) {
    // The one place where detector codes are held back. The combo box and the code list are filled
    // together, so the row chosen in the combo box is also the index of its code; an entry added
    // past this function would break that.
    if (!metBezetmelders && (code.rfind('B', 0) == 0 || code == "2BK" || code == "DBA" ||
                             code == "DBL" || code == "HS"))
      return;
    if (combo) combo->addItem(platform::NaarQString(naam));
    if (codes) codes->push_back(code);
  };

  // The result is the highest number for the chosen system, which does not depend on the entries
  // left out above. The value 1 also serves systems whose branch has no larger number.
  uint16_t hoogste = 1;
  switch (u_varia::DigitaalSysteem) {
    case 0:
    case 1:
      voeg("Bezetmelder", "B");
      voeg("Functiedecoder", "F");
      voeg("Decoder63", "W");
      hoogste = u_varia::DigitaalSysteem == 0 ? 111 : 103;
      break;
    case 2:
    case 6:
    case 8:
      voeg("Bezetmelder(s)", "BM");
      voeg("Wisseldecoder(s)", "WM");
      hoogste = 64;
      break;
    case 3:
      voeg("2BK (Tweerail blokkaart)", "2BK");
      voeg("IOK (Input/output kaart)", "IOK");
      voeg("LKK (Latch keuze kaart)", "LKK");
      hoogste = 127;
      break;
    case 4:
      voeg("Bezetmelder", "BL");
      // With detectors included the decoder is offered in three sizes, each under its own code.
      // Without them there is a single entry, which uses the code of the size with 4 outputs.
      if (metBezetmelders) {
        voeg("Wisseldecoder (2 uitgangen)", "WL2");
        voeg("Wisseldecoder (4 uitgangen)", "WL4");
        voeg("Wisseldecoder (6 uitgangen)", "WL6");
      } else {
        voeg("Wisseldecoder Lenz", "WL4");
      }
      hoogste = u_varia::LenzVersie > 20 ? 256 : 128;
      break;
    case 5:
      hoogste = 4;
      break;
    case 7: {
      const bool nieuw = u_varia::DinVersie >= 30;
      if (!u_varia::IsWdqDatabase)
        voeg(nieuw ? "TM-H (aansturing 8 blokken)" : "TM51 (aansturing 8 blokken)", "DBA");
      voeg(nieuw ? "TM-H (inlezen 128 schakelaars)" : "TM51 (inlezen 256 schakelaars)", "DBL");
      voeg(nieuw ? "RM-H (virtuele uitgang)" : "RM51 (virtuele uitgang)",
           u_varia::DecoderSoorten[9].Code);
      voeg(nieuw ? "PM32 (32 magneet artikelen)" : "RM51 (128 magneet artikelen)", "DRM");
      voeg("OM16 (16 digitale uitgangen)", "DOM16");
      voeg("OM32 (32 digitale uitgangen)", "DOM32");
      hoogste = 63;
      break;
    }
    case 10:
      voeg("Bezetmelder(s)", "BE");
      voeg("Wisseldecoder(s)", "WE");
      hoogste = 2048;
      break;
    case 12:
      voeg("Bezetmelder(s) S88", "BS");
      voeg("Wisseldecoders(s) Motorola", "WO");
      voeg("Wisseldecoders(s) DCC", "WD");
      hoogste = 1;
      break;
    case 13:
      voeg("Bezetmelder(s)", "BLC");
      voeg("Wisseldecoder(s)", "WLC");
      hoogste = 1;
      break;
    case 15:
      voeg("Bezetmelder(s)", "BMS");
      voeg("Wisseldecoders(s)", "WMS");
      hoogste = 1;
      break;
    default:
      platform::ToonMelding("u_basis.AlleFunctieDecPerDigsys: aanvullen!");
      hoogste = 1;
      break;
  }

  // Offered on every command station.
  if (u_varia::HccmWisProt) {
    voeg("HCCM: " + u_varia::DecoderSoorten[4].Naam, "IOK");
    voeg("HCCM: " + u_varia::DecoderSoorten[5].Naam, "LKK");
  }
  voeg("Decoder63 (Parallel/OM32)", "WP");
  voeg("HSI-88 (Littfinski)", "HS");
  if (!zonderOm32Serial) voeg("OM32 Serial", "SOM");
  return hoogste;
}

uint8_t CorrigeerDecoderSoort(uint8_t soort) {
  // Kinds 2 and 11 are each other's counterpart: system 10 uses 11 where the others use 2. Passing
  // a kind through here after the system has changed gives the right one of the pair, and other
  // kinds stay as they are.
  if (u_varia::DigitaalSysteem == 10) return soort == 2 ? 11 : soort;
  return soort == 11 ? 2 : soort;
}

// ---- Folders, program-wide settings and versions ----

namespace {

// A folder text without trailing separators ('/' or '\'); "/" stays.
std::string ZonderSlash(std::string map) {
  while (map.size() > 1 && (map.back() == '/' || map.back() == '\\')) map.pop_back();
  return map;
}

// Plain joining is enough, since both ways out of BepaalDataMap end in a slash.
std::string InstellingenBestand() { return BepaalDataMap() + "zorv.dba"; }

int TekstNaarGetal(const std::string& tekst, int standaard) {
  // Takes an optional sign and digits only, with blanks around them. Anything else, such as "12a"
  // or a sign alone, gives standaard as a whole and not the digits read so far.
  std::string t = platform::Trim(tekst);
  if (t.empty()) return standaard;
  size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i >= t.size()) return standaard;
  long long w = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return standaard;
    w = w * 10 + (t[i] - '0');
    // Checked at every digit so that w itself cannot overflow. The limit is one above the largest
    // int because -2147483648 is still valid; the same number without a minus sign is refused
    // after the loop.
    if (w > 2147483648LL) return standaard;
  }
  if (t[0] == '-') w = -w;
  if (w > 2147483647LL) return standaard;
  return static_cast<int>(w);
}

// A value converted to a kind: Booleans are 1 and 0 as integers and texts,
// any non-zero integer is true.
TInstellingWaarde NaarSoort(const TInstellingWaarde& w, uint8_t soort) {
  // Both a number and a text are worked out from whatever the value holds, and the kind then picks
  // one. The text "2" is true as a Boolean and "abc" is 0 and false. The alternative in the result
  // always follows soort, which the std::get calls of the readers depend on.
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
// When set by ZetProgrammaVersie this replaces the built-in numbers in GeefVersie, and so in
// everything that compares or stores versions. An empty value brings the built-in numbers back.
std::optional<std::array<int, 4>> g_testVersie;

// The numbers of the first three parts of a version text ("9.3" -> 9, 3, 0).
std::array<int, 3> VersieDelen(const std::string& versie) {
  // Parts that are absent or not numeric stay 0. The array compares part by part as numbers, so
  // 9.10 counts as later than 9.3, which a text comparison would turn round.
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
  // A rename cannot cross file systems and then fails with EXDEV. Only in that case is the file
  // copied, and the source is deleted only after the copy has succeeded.
  if (errno != EXDEV) return false;
  return KopieerBestand(van, naar) && ::unlink(van.c_str()) == 0;
}

}  // namespace

std::string GeefWindowsVersie() { return "?"; }

// Where older systems behaved otherwise, this system behaves as the NT
// family did (ports are set up without being opened, and so on).
bool IsWindowsNT() { return true; }

bool IsVoorWindowsXP() { return false; }

std::string BepaalDataMap(const std::string& versieNaam) {
  // Every version name leads to the same folder here: the platform keeps one
  // application data folder per user and none for all users.
  std::string map = platform::GebruikersDataMap();
  if (map.empty()) return platform::ProgrammaMap() + "database/";
  std::string programma = platform::KleineLetters(platform::ProgrammaNaam());
  // The length is tested first, because the subtraction would wrap round for a shorter name. A
  // program called "Zorv.exe" gets the folder "morvakin/zorv/" below the user's data folder.
  if (programma.size() >= 4 && programma.compare(programma.size() - 4, 4, ".exe") == 0)
    programma.resize(programma.size() - 4);
  return platform::MetSlash(map) + "morvakin/" + programma + "/";
}

namespace {
// The demo files shipped beside the program are never written (that folder is
// often read-only and shared by every user): the demo database is used from a
// copy in the data folder. The copy is filled when it is missing or holds no
// "zord.dba" (a folder made before anything was shipped, or one emptied by
// hand): the shipped files go into a new folder beside it, which then takes
// the copy's place with one rename, so that no start ever sees a half-filled
// copy. An incomplete old copy is set aside first and removed afterwards.
void VulDemoKopie(const std::string& kopie) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path bron = platform::ZoekInMap(platform::ProgrammaMap(), "DemoDB");
  if (!fs::is_directory(bron, ec)) return;
  // "zord.dba" is the sign of a complete copy, so a copy in use is left alone with the operator's
  // changes in it.
  if (platform::BestaatBestand(platform::ZoekInMap(kopie, "zord.dba"))) return;
  const fs::path doel = kopie;
  const fs::path ouder = doel.parent_path();
  fs::create_directories(ouder, ec);
  // The process number keeps two programs that start together from filling the same folder. A
  // folder left under that name by an earlier run is removed first.
  const std::string eigen = doel.filename().string() + "." + std::to_string(::getpid());
  const fs::path nieuw = ouder / (eigen + ".nieuw");
  const fs::path opzij = ouder / (eigen + ".oud");
  fs::remove_all(nieuw, ec);
  auto mislukt = [&](const std::string& reden) {
    fs::remove_all(nieuw, ec);
    platform::LogRegel("De demodatabase kon niet worden gekopieerd naar " + kopie + ": " + reden);
  };
  if (!fs::create_directory(nieuw, ec)) return mislukt(ec.message());
  // An error while walking ends the loop and is reported behind it. Entries that are neither a
  // folder nor a regular file are passed over.
  for (fs::recursive_directory_iterator it(bron, ec), eind; !ec && it != eind; it.increment(ec)) {
    const fs::path naar = nieuw / fs::relative(it->path(), bron);
    if (it->is_directory(ec)) {
      if (!fs::create_directory(naar, ec)) return mislukt(naar.string());
    } else if (it->is_regular_file(ec)) {
      std::optional<std::string> inhoud = platform::LeesBestand(it->path().string());
      if (!inhoud || !platform::SchrijfBestandVeilig(naar.string(), *inhoud)) return mislukt(it->path().string());
    }
  }
  if (ec) return mislukt(ec.message());
  // A folder cannot be renamed onto one that still holds entries, so the old copy has to move
  // aside first.
  const bool oud = fs::exists(doel, ec);
  if (oud) {
    fs::remove_all(opzij, ec);
    fs::rename(doel, opzij, ec);
    if (ec) return mislukt(ec.message());
  }
  fs::rename(nieuw, doel, ec);
  if (ec) {
    // The reason is kept before the old copy is put back, because that rename overwrites ec.
    const std::string reden = ec.message();
    if (oud) fs::rename(opzij, doel, ec);
    return mislukt(reden);
  }
  if (oud) fs::remove_all(opzij, ec);
}
}  // namespace

std::string GeefDatabaseMap(const std::string& naam, bool demo, bool) {
  // For the demo database naam plays no part. Each call looks whether the copy is complete and
  // fills it when it is not, so asking for this path can write to disk.
  if (demo) {
    const std::string kopie = platform::ZoekInMap(BepaalDataMap(), "DemoDB");
    VulDemoKopie(kopie);
    return kopie + "/";
  }
  return platform::ZoekInMap(u_varia::BasisDir, naam) + "/";
}

bool MaakMap(const std::string& map) {
  if (platform::BestaatMap(map)) return true;
  std::string pad = ZonderSlash(map);
  // Makes the folders from the top down: "/a/b/c" gives "/a", "/a/b" and then the whole path. The
  // search starts at 1 to pass over the leading slash. A folder that exists already only makes
  // that one mkdir fail.
  for (size_t pos = pad.find('/', 1); ; pos = pad.find('/', pos + 1)) {
    ::mkdir(pad.substr(0, pos).c_str(), 0777);  // errors show in the test below
    if (pos == std::string::npos) break;
  }
  return platform::BestaatMap(map);
}

bool IsGeldigeDatabaseNaam(const std::string& naam) {
  // GeefDatabaseMap joins the name to BasisDir, so a separator or ".." in it would lead to a
  // folder elsewhere.
  return !naam.empty() && naam != "." && naam != ".." &&
         naam.find_first_of("/\\") == std::string::npos;
}

TInstellingWaarde LeesInstelling(const std::string& sectie, const std::string& sleutel,
                                 const TInstellingWaarde& standaard, uint8_t soort) {
  MaakMap(BepaalDataMap());
  platform::TIniFile ini(InstellingenBestand());
  // The default is brought to the wanted kind first, so that the std::get calls below find the
  // alternative they ask for.
  TInstellingWaarde std_ = NaarSoort(standaard, soort);
  switch (soort) {
    case isBoolean: return ini.ReadBool(sectie, sleutel, std::get<bool>(std_));
    case isTekst: {
      std::string w = ini.ReadString(sectie, sleutel, std::get<std::string>(std_));
      // For the database name an empty text counts as no setting and gives the default. For other
      // text keys an empty value is a real answer and is returned as it is.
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

// Needed for literals: without this overload a const char* would convert to bool before it would
// become a std::string, and a text default would be read as a Boolean.
std::string LeesInstelling(const std::string& sectie, const std::string& sleutel,
                           const char* standaard) {
  return LeesInstelling(sectie, sleutel, std::string(standaard));
}

TInstellingWaarde LeesInstelling(const std::string& sectie, const std::string& sleutel) {
  // The table supplies both the kind and the default, and names match without regard to letter
  // case. A key that is not in the table throws; such keys, like the versioned "basisdir" and
  // those for the network, have to be read with a default of their own.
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
  // The alternative held by waarde decides how it is written. A failed write is shown to the
  // operator but not returned, so a caller that depends on it has to read the setting back, as
  // NeemOudeBackupMapOver does.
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

// A literal would otherwise convert to bool and be written as a Boolean.
void SchrijfInstelling(const std::string& sectie, const std::string& sleutel, const char* waarde) {
  SchrijfInstelling(sectie, sleutel, TInstellingWaarde(std::string(waarde)));
}

const std::vector<TInstellingSleutel>& ProgrammaInstellingen() {
  using W = TInstellingWaarde;
  // Built once, at the first call. The kind in a row has to agree with the type its reader asks
  // for, because LeesAlgInstellingen takes the value with std::get and another kind would throw
  // std::bad_variant_access.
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
  // Both short helpers go through the table, so a key used here has to have a row in
  // ProgrammaInstellingen or the start of the program ends in an exception.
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
  // CreateAll overrules the stored setting, so it has to be read before this line.
  StartDrgl = CreateAll ? false : std::get<bool>(LeesInstelling("StartForms", "drgl"));
}

TNetwerkInstellingen LeesNetwerkInstellingen(const std::string& database) {
  TNetwerkInstellingen w;
  // Outside network mode the file is not consulted and the values are those the structure starts
  // with. In network mode those same values serve as defaults, one key per field with the database
  // name behind it, so each database keeps its own set.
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
  // Bit 1 levels every non-zero release to 10 and bit 4 to 1; with both set, bit 4 wins. Release 0
  // stays 0.
  if ((vlaggen & 1) && release != 0) release = 10;
  if ((vlaggen & 4) && release != 0) release = 1;
  // One comparable number, with two digits each for minor and release: 9.3.2 gives 90302.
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
  // Stored with the release levelled to 10, in the same way as the program's own version is taken
  // in TestDatabaseVersie, so differing non-zero releases of one minor version accept each other's
  // databases.
  std::string versie = GeefVersie("", 1);
  zorvIni.WriteString("Instellingen", "ZorvVer", versie);
  zorvIni.WriteString("Instellingen", "ZorvVerKon", BerekenVersieControle(versie));
}

bool TestDatabaseVersie(const std::string& naam, bool demo, bool meldingen) {
  std::string map = GeefDatabaseMap(naam, demo);
  // A folder that is absent or cannot be made writable fails without a message here, whatever
  // meldingen says; KiesDatabase tells the operator in that case.
  if (!platform::BestaatMap(ZonderSlash(map)) || !MaakMapSchrijfbaar(map)) return false;
  platform::TIniFile ini(platform::ZoekInMap(map, "zorv.ini"));
  std::string versie = ini.ReadString("Instellingen", "ZorvVer", "");
  // A database without a version entry is accepted, before the control number is looked at.
  if (versie.empty()) return true;
  if (ini.ReadString("Instellingen", "ZorvVerKon", "") != BerekenVersieControle(versie)) {
    if (meldingen)
      platform::Bericht("Database ongeldig door handmatige wijzigingen!",
                        platform::BerichtSoort::Fout);
    return false;
  }
  std::array<int, 3> db = VersieDelen(versie);
  std::array<int, 3> programma = VersieDelen(GeefVersie("", 1));
  // An equal version passes. A database marked 9.3.10 is refused by a program 9.3 with release 0,
  // since the third part counts.
  if (programma >= db) return true;
  if (meldingen)
    platform::Bericht("De database " + naam + " is niet geschikt voor " +
                          "deze versie van Zorvalen. Minimaal is versie " + versie +
                          " van Zorvalen noodzakelijk!",
                      platform::BerichtSoort::Fout);
  return false;
}

// Held in a variable so that another test can be put in its place. StartInstellingen looks whether
// it is empty before calling it, and an empty one skips the takeover of an older database.
std::function<bool(const std::string&)> IsDatabaseMapFunctie = [](const std::string& map) {
  return IsDatabaseMap(map);
};
std::function<bool(const std::string&, const std::string&)> KopieerDatabaseFunctie =
    [](const std::string& bron, const std::string& doel) { return KopieerDatabase(bron, doel); };

void StartInstellingen(bool dbver) {
  // The steps below depend on their order: the settings file has to lie in the data folder before
  // the first LeesInstelling, and BasisDir has to be known before its folder can be tested. With
  // dbver the key carries the version, for example "basisdir931", so each version has a databases
  // folder of its own.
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
  // The default is written at once, so that later starts read the same folder from the settings.
  if (basis.empty()) {
    basis = dataMap + "database";
    SchrijfInstelling("Alg", u_varia::BasisDirSleutel, basis);
  }
  u_varia::BasisDir = basis;
  // 6. A new databases folder takes over the database of an older version.
  if (!platform::BestaatMap(basis)) {
    // Making the folder here means that the takeover is tried only at the first start with this
    // databases folder. If the copy fails, the chosen database name stays what it was and whatever
    // was copied remains in "EigenData".
    MaakMap(basis);
    std::string oud = ZonderSlash(LeesInstelling("Alg", "database", "c:\\"));
    if (IsDatabaseMapFunctie && IsDatabaseMapFunctie(oud)) {
      std::string eigen = basis + "/EigenData";
      MaakMap(eigen);
      if (KopieerDatabaseFunctie && KopieerDatabaseFunctie(oud, eigen))
        SchrijfInstelling("Alg", "dbnaam", "EigenData");
      else
        platform::Bericht("De database uit " + oud + " is niet volledig gekopieerd naar " + eigen +
                              "; de database wordt niet gekozen.",
                          platform::BerichtSoort::Fout);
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
  // GeefDatabaseMap has by now filled the copy from the shipped files. MaakMap only has work to do
  // when there was nothing to copy, and then leaves an empty folder, which the test accepts for
  // want of a version entry.
  MaakMap(GeefDatabaseMap("Demo", true));
  return TestDatabaseVersie("Demo", true, true);
}
}  // namespace

bool KiesDatabase(const std::optional<std::string>& opdrachtregelNaam) {
  // A name from the command line goes before the stored one and is not saved.
  std::string naam = opdrachtregelNaam ? *opdrachtregelNaam : LeesInstelling("Alg", "dbnaam", "Demo");
  if (!IsGeldigeDatabaseNaam(naam)) {
    platform::Bericht("De databasenaam '" + naam + "' is ongeldig: alleen de naam van " +
                          "\xE9\xE9n map is toegestaan, zonder \"/\" of \"\\\" en niet \".\" of \"..\"." +
                          "\nDe demodatabase wordt geladen!",
                      platform::BerichtSoort::Fout);
    return KiesDemoDatabase();
  }
  u_varia::DatabaseNaam = naam;
  // The name "demo" in any letter case stands for the copy in the data folder, not for a folder
  // below BasisDir.
  u_varia::DemoDatabase = platform::KleineLetters(naam) == "demo";
  bool geldig = TestDatabaseVersie(naam, u_varia::DemoDatabase, true);
  // When the demo database itself fails there is nothing left to fall back on, and false goes to
  // the caller.
  if (!geldig && !u_varia::DemoDatabase) {
    platform::Bericht("De database '" + naam + "' komt niet meer voor of " +
                          "heeft een onjuist versienummer." + "\nDe demodatabase wordt geladen!",
                      platform::BerichtSoort::Waarschuwing);
    return KiesDemoDatabase();
  }
  return geldig;
}

void NeemOudeBackupMapOver(platform::TIniFile& zorvIni) {
  const std::string oud = zorvIni.ReadString("bare", "dir", "");
  // A backup folder already chosen in the program's settings is kept. The old section is then
  // erased without being taken over.
  if (LeesInstelling("Alg", "BackupDir", "").empty() && !oud.empty()) {
    SchrijfInstelling("Alg", "BackupDir", oud);
    // The old entry goes only once the program's settings hold the folder.
    if (LeesInstelling("Alg", "BackupDir", "") != oud) return;
  }
  zorvIni.EraseSection("bare");
}

// ---- Database folder utilities, info texts and system queries ----

// This section's own includes; the namespace is closed around them so that
// they stay at file scope.

namespace mapnut {
namespace fs = std::filesystem;

// The folder text without trailing '/' (the root stays "/").
std::string ZonderSlash(std::string map) {
  while (map.size() > 1 && map.back() == '/') map.pop_back();
  return map;
}

// File names stay bytes in this program, and decodeName is Qt's own way from such bytes to a
// QString. platform::NaarQString is for texts to be shown and would read the bytes of an accented
// name otherwise.
QString NaarQPad(const std::string& pad) { return QFile::decodeName(QByteArray::fromStdString(pad)); }

// The folder of the open database, ending in '/'; empty when the database
// name is not a single folder name.
std::string OpenDatabaseMap() {
  // The demo copy does not depend on BasisDir or on the name, so only other databases are tested.
  // Callers take the empty text as no open database.
  if (!u_varia::DemoDatabase && (u_varia::BasisDir.empty() || !IsEnkeleMapNaam(u_varia::DatabaseNaam)))
    return {};
  return GeefDatabaseMap(u_varia::DatabaseNaam, u_varia::DemoDatabase);
}

// The path with links and ".." resolved; a part that does not exist yet is
// joined as written and normalised.
std::optional<fs::path> Opgelost(const std::string& pad) {
  std::error_code ec;
  // Trailing slashes go first, since they would add an empty last part to the path and upset the
  // comparison part by part in LigtInDatabasesMap.
  fs::path abs = fs::absolute(fs::path(ZonderSlash(pad)), ec);
  if (ec) return std::nullopt;
  fs::path p = fs::weakly_canonical(abs, ec);
  if (ec) return std::nullopt;
  return p.lexically_normal();
}

// True when pad lies strictly below the databases folder. Otherwise the
// operator is told why nothing is deleted.
bool LigtInDatabasesMap(const std::string& pad) {
  std::error_code ec;
  std::optional<fs::path> basis;
  if (!u_varia::BasisDir.empty()) {
    // canonical needs an existing folder, so without a databases folder on disk the answer is no
    // for every path.
    fs::path b = fs::canonical(fs::path(ZonderSlash(u_varia::BasisDir)), ec);
    if (!ec) basis = b;
  }
  if (!basis) {
    platform::Bericht("De databasemap '" + u_varia::BasisDir + "' is niet gevonden; de map '" + pad +
                          "' wordt daarom niet verwijderd of leeggemaakt.",
                      platform::BerichtSoort::Fout);
    return false;
  }
  std::optional<fs::path> doel = Opgelost(pad);
  if (doel) {
    auto di = doel->begin();
    bool prefix = true;
    // Compares part by part and not as text: "/data/db2" begins with the letters of "/data/db" but
    // does not lie in it. The end of doel is tested before it is read, as doel may be the shorter
    // path.
    for (auto bi = basis->begin(); bi != basis->end(); ++bi, ++di) {
      if (di == doel->end() || *bi != *di) {
        prefix = false;
        break;
      }
    }
    // Something has to be left after the common part. Nothing left means that the path is the
    // databases folder itself.
    if (prefix && di != doel->end()) return true;
    if (prefix) {
      platform::Bericht("De databasemap '" + u_varia::BasisDir +
                            "' zelf wordt niet verwijderd of leeggemaakt.",
                        platform::BerichtSoort::Fout);
      return false;
    }
  }
  platform::Bericht("De map '" + pad + "' ligt niet in de databasemap '" + u_varia::BasisDir +
                        "' en wordt daarom niet verwijderd of leeggemaakt.",
                    platform::BerichtSoort::Fout);
  return false;
}

// The names of a folder's entries (without "." and ".."), sorted without
// regard to letter case so that every walk goes in one order.
std::vector<std::string> Namen(const std::string& map, bool* gelukt = nullptr) {
  std::vector<std::string> namen;
  std::error_code ec;
  fs::directory_iterator it(fs::path(map), ec);
  // An empty list can mean an empty folder or one that could not be opened; gelukt tells the two
  // apart.
  if (gelukt) *gelukt = !ec;
  for (; !ec && it != fs::directory_iterator(); it.increment(ec))
    namen.push_back(it->path().filename().string());
  std::stable_sort(namen.begin(), namen.end(), [](const std::string& a, const std::string& b) {
    return platform::KleineLettersAscii(a) < platform::KleineLettersAscii(b);
  });
  return namen;
}

bool IsMap(const std::string& pad) {
  std::error_code ec;
  return fs::is_directory(fs::path(pad), ec);
}

bool IsLink(const std::string& pad) {
  std::error_code ec;
  // Looks at the link itself where IsMap follows it, so for a link to a folder both are true. Code
  // that walks a tree has to ask for the link first if it must not go through it.
  return fs::is_symlink(fs::symlink_status(fs::path(pad), ec));
}

// A file of the database proper: lowered name containing ".dba", or one of
// the three other files a database keeps.
bool IsDatabaseBestand(const std::string& naam) {
  std::string laag = platform::KleineLetters(naam);
  return laag.find(".dba") != std::string::npos || laag == "zorv.ini" || laag == "loko.ini" ||
         laag == "save.txt";
}

// Adds owner write permission when missing.
bool ZetSchrijfbaar(const std::string& pad) {
  struct stat st {};
  if (::lstat(pad.c_str(), &st) != 0) return false;
  if (st.st_mode & S_IWUSR) return true;
  if (::chmod(pad.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0) return true;
  // Only the owner can change the permissions. The entry may still be writable through its group,
  // so a refused chmod is not the last word.
  return ::access(pad.c_str(), W_OK) == 0;
}

void ToonKopieerFout(int fout, const std::string& pad) {
  platform::Bericht("Foutje: " + std::to_string(fout) + "\n" + pad, platform::BerichtSoort::Fout);
}

// Copies one file through the safe rewrite; the system's error number in fout.
bool KopieerBestand(const std::string& van, const std::string& naar, int& fout) {
  // Cleared so that an error from earlier work is not reported for this file. When a step fails
  // without setting errno, EIO stands in so that the operator never sees a 0.
  errno = 0;
  std::optional<std::string> inhoud = platform::LeesBestand(van);
  if (!inhoud) {
    fout = errno ? errno : EIO;
    return false;
  }
  platform::VeiligBestand uit(naar, naar + ".kopie~");
  errno = 0;
  if (uit.Open() && uit.Schrijf(*inhoud) && uit.Bevestig()) return true;
  fout = errno ? errno : EIO;
  return false;
}

// Copies a folder with everything below it. Folders already copied (links
// back up the tree) and the target itself, when it lies below the source,
// are not entered again.
bool KopieerMap(const std::string& van, const std::string& naar, const fs::path& doelMap,
                std::set<fs::path>& gezien) {
  std::error_code ec;
  fs::path echt = fs::canonical(fs::path(van), ec);
  if (ec) {
    ToonKopieerFout(ec.value(), van);
    return false;
  }
  // A folder met before counts as done, not as a failure. The set is shared by the whole copy, so
  // a link that points back up the tree stops here instead of recursing without end.
  if (echt == doelMap || !gezien.insert(echt).second) return true;
  if (!QDir().mkpath(NaarQPad(naar))) {
    ToonKopieerFout(errno ? errno : EIO, naar);
    return false;
  }
  bool gelukt = true;
  bool leesbaar = false;
  std::vector<std::string> namen = Namen(van, &leesbaar);
  if (!leesbaar) {
    ToonKopieerFout(EACCES, van);
    return false;
  }
  // A failing entry is reported and the rest is still copied. Only the final result tells that the
  // copy is incomplete.
  for (const std::string& naam : namen) {
    std::string bron = van + "/" + naam;
    if (IsMap(bron)) {
      if (!KopieerMap(bron, naar + "/" + naam, doelMap, gezien)) gelukt = false;
      continue;
    }
    int fout = 0;
    if (!KopieerBestand(bron, naar + "/" + naam, fout)) {
      ToonKopieerFout(fout, bron);
      gelukt = false;
    }
  }
  return gelukt;
}

// Splits a text into lines at CR LF, LF or CR; a final line break gives no
// empty line after it.
std::vector<std::string> Regels(const std::string& tekst) {
  std::vector<std::string> regels;
  size_t begin = 0;
  for (size_t i = 0; i < tekst.size(); ++i) {
    if (tekst[i] != '\r' && tekst[i] != '\n') continue;
    regels.push_back(tekst.substr(begin, i - begin));
    // The LF behind a CR belongs to the same break. Without this step "a\r\nb" would give an empty
    // line between the two.
    if (tekst[i] == '\r' && i + 1 < tekst.size() && tekst[i + 1] == '\n') ++i;
    begin = i + 1;
  }
  if (begin < tekst.size()) regels.push_back(tekst.substr(begin));
  return regels;
}

// The info file of a record in the open database; empty when there is no
// valid database folder or the letter is not one of 'a'..'z'.
std::string InfoPad(int nummer, char letter) {
  // The letter tells the kind of record: number 12 with letter l is "locdb/l12.dba" in the folder
  // of the open database.
  if (letter < 'a' || letter > 'z') return {};
  std::string db = OpenDatabaseMap();
  if (db.empty()) return {};
  return platform::ZoekPad(db, "locdb/" + std::string(1, letter) + std::to_string(nummer) + ".dba");
}

}  // namespace mapnut

bool IsEnkeleMapNaam(const std::string& naam) {
  if (naam.empty() || naam == "." || naam == "..") return false;
  // Taken as unsigned char so that bytes from 128 on, as in accented names, are not negative and
  // so do not count as control characters.
  for (unsigned char c : naam)
    if (c == '/' || c == '\\' || c < 32 || c == 127) return false;
  return true;
}

bool IsDatabaseMap(const std::string& map) {
  // One of these five files is enough, so an incomplete database is still recognised.
  for (const char* naam : {"loko.dba", "type.dba", "baan.dba", "blok.dba", "zorv.ini"})
    if (platform::BestaatBestand(platform::ZoekInMap(mapnut::ZonderSlash(map), naam))) return true;
  return false;
}

bool MaakMapSchrijfbaar(const std::string& map) {
  std::string m = mapnut::ZonderSlash(map);
  // Here a folder that may not be written keeps its entries from being
  // deleted, so the folder itself counts too.
  if (!mapnut::IsLink(m) && !mapnut::ZetSchrijfbaar(m)) return false;
  bool leesbaar = false;
  std::vector<std::string> namen = mapnut::Namen(m, &leesbaar);
  if (!leesbaar) return false;
  bool gelukt = true;
  for (const std::string& naam : namen) {
    std::string pad = m + "/" + naam;
    if (mapnut::IsLink(pad)) continue;  // never reach outside through a link
    if (!mapnut::ZetSchrijfbaar(pad)) {
      gelukt = false;
      break;
    }
    // The sub-folder has just been made writable itself and is now walked in its turn. The result
    // covers the folder and its direct entries; trouble deeper down does not change it.
    if (mapnut::IsMap(pad)) MaakMapSchrijfbaar(pad);
  }
  return gelukt;
}

bool VerwijderPad(const std::string& pad) {
  namespace fs = std::filesystem;
  std::string p = mapnut::ZonderSlash(pad);
  if (p.empty()) return false;
  std::error_code ec;
  fs::file_status st = fs::symlink_status(fs::path(p), ec);
  // symlink_status does not follow links, so a link whose target is gone still exists here and can
  // be deleted.
  if (ec || !fs::exists(st)) return false;
  bool map = mapnut::IsMap(p);  // through a link too: a link to a folder counts as that folder
  // The test applies to folders, links to folders included. For a single file there is none, so
  // the caller answers for the path.
  if (map && !mapnut::LigtInDatabasesMap(p)) return false;
  if (QFile::moveToTrash(mapnut::NaarQPad(p))) return true;
  // No trash for this place: delete it, as the desktop would.
  if (map && !fs::is_symlink(st)) {
    fs::remove_all(fs::path(p), ec);
    return !ec;
  }
  return fs::remove(fs::path(p), ec) && !ec;
}

bool MaakMapLeeg(const std::string& map, bool alleenVerwijderen) {
  std::string m = mapnut::ZonderSlash(map);
  // Tested before anything else, for a folder that does not exist yet as well, since it may be
  // created further down.
  if (m.empty() || !mapnut::LigtInDatabasesMap(m)) return false;
  bool gelukt = true;
  if (mapnut::IsMap(m)) {
    // Has to come before the deletion, because entries cannot be removed from a folder without
    // write permission.
    MaakMapSchrijfbaar(m);
    gelukt = VerwijderPad(m);
  }
  // Emptying is deleting the whole folder and making it again. With alleenVerwijderen it stays
  // away; a folder that was not there to begin with then counts as success.
  if (!alleenVerwijderen) {
    QDir().mkpath(mapnut::NaarQPad(m));
    gelukt = gelukt && platform::BestaatMap(m);
  }
  return gelukt;
}

void LeesMapInhoud(const std::string& map, bool databaseBestanden, std::vector<std::string>& lijst) {
  std::string m = mapnut::ZonderSlash(map);
  for (const std::string& naam : mapnut::Namen(m)) {
    if (databaseBestanden) {
      if (platform::KleineLetters(naam).find(".dba") != std::string::npos)
        lijst.push_back(naam.substr(0, naam.size() - 4));
    } else if (naam[0] != '.' && mapnut::IsMap(m + "/" + naam)) {
      // Hidden folders (a trash, a version-control folder) are no databases.
      lijst.push_back(naam);
    }
  }
}

void LeesBackupLijst(const std::string& map, int zoekAttribuut, std::vector<std::string>* toonLijst,
                     uint8_t volgorde, std::vector<std::string>* naamLijst) {
  if (!toonLijst) return;
  std::string m = mapnut::ZonderSlash(map);
  struct Item {
    std::string toon, naam;
  };
  std::vector<Item> items;
  for (const std::string& naam : mapnut::Namen(m)) {
    std::string pad = m + "/" + naam;
    bool isMap = mapnut::IsMap(pad);
    // The value 16 asks for folders, which get an empty second name. Any other value asks for
    // backup files, known by the extension .bck or .zip in any letter case.
    if (zoekAttribuut == 16) {
      if (isMap && naam[0] != '.') items.push_back({naam, ""});
      continue;
    }
    if (isMap) continue;
    size_t punt = naam.find_last_of('.');
    std::string ext = punt == std::string::npos ? "" : platform::KleineLetters(naam.substr(punt));
    if (ext != ".bck" && ext != ".zip") continue;
    std::string toon = naam.substr(0, punt);
    // For orders 2 and 3 the time of last change goes in front, largest unit first and in fixed
    // widths, so that the sort on text below is a sort on time. The seconds are rounded down to an
    // even number: 37 becomes 36.
    if (volgorde == 2 || volgorde == 3) {
      struct stat st {};
      std::tm tijd {};
      if (::stat(pad.c_str(), &st) == 0) ::localtime_r(&st.st_mtime, &tijd);
      char buf[64];
      std::snprintf(buf, sizeof buf, "%04d-%02d-%02d  %02d:%02d:%02d  ", tijd.tm_year + 1900,
                    tijd.tm_mon + 1, tijd.tm_mday, tijd.tm_hour, tijd.tm_min, tijd.tm_sec & ~1);
      toon = buf + toon;
    }
    items.push_back({toon, naam});
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return platform::KleineLettersAscii(a.toon) < platform::KleineLettersAscii(b.toon);
  });
  // Orders 1 and 3 put each item at the front, which reverses the sorted order and leaves entries
  // already in the list behind the new ones. Both lists are changed in step, so one index serves
  // for the text shown and the file name.
  bool omgekeerd = volgorde == 1 || volgorde == 3;
  for (const Item& it : items) {
    if (omgekeerd) {
      toonLijst->insert(toonLijst->begin(), it.toon);
      if (naamLijst) naamLijst->insert(naamLijst->begin(), it.naam);
    } else {
      toonLijst->push_back(it.toon);
      if (naamLijst) naamLijst->push_back(it.naam);
    }
  }
}

bool KopieerDatabase(const std::string& bron, const std::string& doel) {
  namespace fs = std::filesystem;
  std::string b = mapnut::ZonderSlash(bron);
  std::string d = mapnut::ZonderSlash(doel);
  if (b.empty()) return false;
  bool gelukt = true;
  // An empty target does not copy: it deletes the database files of bron itself. That is why the
  // source must lie in the databases folder here. Sub-folders and files of other kinds stay.
  if (d.empty()) {
    if (!mapnut::LigtInDatabasesMap(b)) return false;
    for (const std::string& naam : mapnut::Namen(b)) {
      std::string pad = b + "/" + naam;
      if (mapnut::IsMap(pad) || !mapnut::IsDatabaseBestand(naam)) continue;
      if (::unlink(pad.c_str()) != 0) {
        mapnut::ToonKopieerFout(errno, pad);
        gelukt = false;
      }
    }
    return gelukt;
  }
  std::optional<fs::path> bronEcht = mapnut::Opgelost(b);
  std::optional<fs::path> doelEcht = mapnut::Opgelost(d);
  // Compared after links and ".." are resolved, so the same folder written in two ways is caught
  // before a file would be copied onto itself.
  if (!bronEcht || !doelEcht || *bronEcht == *doelEcht) {
    platform::Bericht("De database kan niet van '" + b + "' naar '" + d + "' worden gekopieerd.",
                      platform::BerichtSoort::Fout);
    return false;
  }
  bool leesbaar = false;
  std::vector<std::string> namen = mapnut::Namen(b, &leesbaar);
  if (!leesbaar) {
    mapnut::ToonKopieerFout(EACCES, b);
    return false;
  }
  if (!QDir().mkpath(mapnut::NaarQPad(d))) {
    mapnut::ToonKopieerFout(errno ? errno : EIO, d);
    return false;
  }
  // Starting the set with the source itself keeps a link inside it that points back to it from
  // being copied once more.
  std::set<fs::path> gezien{*bronEcht};
  for (const std::string& naam : namen) {
    std::string pad = b + "/" + naam;
    if (mapnut::IsMap(pad)) {
      // Sub-folders ("locdb": info texts, function files) go along whole.
      if (!mapnut::KopieerMap(pad, d + "/" + naam, *doelEcht, gezien)) gelukt = false;
      continue;
    }
    if (!mapnut::IsDatabaseBestand(naam)) continue;
    std::string laag = platform::KleineLetters(naam);
    // These two belong to the database, and the deletion above takes them along, but they are not
    // carried into a copy. The copied files get lowered names, whatever their case in the source.
    if (laag == "save.txt" || laag == "locr.dba") continue;
    int fout = 0;
    if (!mapnut::KopieerBestand(pad, d + "/" + laag, fout)) {
      mapnut::ToonKopieerFout(fout, pad);
      gelukt = false;
    }
  }
  return gelukt;
}

std::string GeefVolgendeOudMap() {
  std::string db = mapnut::OpenDatabaseMap();
  if (db.empty()) return {};
  std::string basis = db + "old/";
  QDir().mkpath(mapnut::NaarQPad(basis));
  if (!platform::BestaatMap(basis)) return {};
  long long nummer = 1;
  for (const std::string& naam : mapnut::Namen(basis)) {
    if (!mapnut::IsMap(basis + naam)) continue;
    // Names that are not a number keep -1 and so cannot raise the result. At most ten digits are
    // taken, which keeps std::stoll within its range.
    long long n = -1;
    size_t i = (naam[0] == '-' || naam[0] == '+') ? 1 : 0;
    if (i < naam.size() && naam.size() - i <= 10 &&
        std::all_of(naam.begin() + static_cast<long>(i), naam.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      n = std::stoll(naam);
      if (n > INT_MAX || n < INT_MIN) n = -1;
    }
    // One above the highest number found, so gaps are not filled: with "1", "3" and "x" present
    // the next is 4. The first is 1.
    nummer = std::max(nummer, n + 1);
  }
  std::string map = basis + std::to_string(nummer);
  QDir().mkpath(mapnut::NaarQPad(map));
  return platform::BestaatMap(map) ? map + "/" : std::string();
}

std::string GeefTijdelijkBestand() {
  QString map = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  std::string fout;
  if (map.isEmpty()) {
    fout = "Er is geen map voor tijdelijke bestanden van de gebruiker bekend.";
  } else {
    map += "/tmp";
    if (!QDir().mkpath(map))
      fout = "De map " + platform::NaarAnsi(map) + " kan niet worden aangemaakt.";
    else
      QFile::setPermissions(map, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  if (!fout.empty()) {
    map = QDir::tempPath();
    platform::Bericht("De volgende fout is opgetreden bij bepaling\nvan de tijdelijke directory:\n\n" + fout +
                          "\n\nAls tijdelijke directory wordt nu gebruikt \"" + platform::NaarAnsi(map) + "\"",
                      platform::BerichtSoort::Fout);
  }
  QTemporaryFile bestand(map + "/DBAXXXXXX.tmp");
  // The file has to outlive this object: the caller gets the name of an existing, empty file and
  // has to delete it. Creating it here is also what reserves the unique name.
  bestand.setAutoRemove(false);
  if (!bestand.open()) {
    platform::Bericht("De volgende fout is opgetreden bij bepaling\nvan het tijdelijk bestand:\n\n" +
                          platform::NaarAnsi(bestand.errorString()),
                      platform::BerichtSoort::Fout);
    return {};
  }
  std::string naam = QFile::encodeName(bestand.fileName()).toStdString();
  bestand.close();
  return naam;
}

std::string GeefPlaatjesPad(const std::string& bestand) {
  // A name with a separator or a colon is taken as a path already and stays as it is; only a bare
  // name is placed in the pictures folder.
  if (bestand.find_first_of("/\\:") != std::string::npos) return bestand;
  return platform::MetSlash(u_varia::PlaatjesDir) + bestand;
}

std::string ZoekPlaatjeBestand(const std::string& naam) {
  if (naam.empty()) return {};
  std::string pad = naam;
  // Backslashes are turned first, so that one form is left to test: ".\\treinen\\ic.bmp" becomes
  // "./treinen/ic.bmp" and is looked up as "treinen/ic.bmp" in the folder of the open database. A
  // bare name is looked up in the pictures folder.
  std::replace(pad.begin(), pad.end(), '\\', '/');
  std::string gevonden;
  if (pad.rfind("./", 0) == 0) {
    gevonden = platform::ZoekPad(GeefDatabaseMap(u_varia::DatabaseNaam, u_varia::DemoDatabase), pad.substr(2));
  } else if (naam.find_first_of("/\\:") == std::string::npos) {
    gevonden = u_varia::PlaatjesDir.empty() ? naam : platform::ZoekInMap(u_varia::PlaatjesDir, naam);
  } else {
    gevonden = pad;
    if (!platform::BestaatBestand(gevonden) && pad[0] == '/') gevonden = platform::ZoekPad("/", pad.substr(1));
  }
  // All three ways end here, so a result that is not empty is a file that exists.
  return platform::BestaatBestand(gevonden) ? gevonden : std::string();
}

bool IsStationGereed(char letter) {
  // One file tree without drives: every drive letter is the ready root.
  char l = static_cast<char>(platform::HoofdLettersAscii(std::string(1, letter))[0]);
  return l >= 'A' && l <= 'Z';
}

char GeefStationLetter(const std::string& pad) {
  // A drive counts only with a separator behind the colon: "c:\\x" gives 'c', while "c:x" gives a
  // blank, which stands for no drive.
  if (pad.size() > 2 && pad[1] == ':' && (pad[2] == '\\' || pad[2] == '/')) return pad[0];
  return ' ';
}

bool BestaatBestand(const std::string& bestand) {
  if (bestand.empty()) return false;
  char letter = GeefStationLetter(bestand);
  if (letter != ' ' && !IsStationGereed(letter)) return false;
  return platform::BestaatBestand(bestand);
}

bool LeesInfo(int nummer, char letter, std::vector<std::string>* lijst) {
  std::string pad = mapnut::InfoPad(nummer, letter);
  // The result tells whether the text exists, not whether it could be read. Without a list this is
  // a mere test, and a list given is emptied even when there is no file.
  bool bestaat = !pad.empty() && platform::BestaatBestand(pad);
  if (lijst) {
    lijst->clear();
    if (bestaat) {
      std::optional<std::string> inhoud = platform::LeesBestand(pad);
      if (inhoud) *lijst = mapnut::Regels(*inhoud);
    }
  }
  return bestaat;
}

bool SchrijfInfo(int nummer, char letter, const std::vector<std::string>* regels) {
  std::string pad = mapnut::InfoPad(nummer, letter);
  if (pad.empty()) {
    platform::Bericht("De informatietekst kan niet worden bewaard: er is geen geldige database geopend.",
                      platform::BerichtSoort::Fout);
    return false;
  }
  // A text without any filled line is not stored: its file is deleted instead. So the existence of
  // the file, which LeesInfo returns, means that there is something to read.
  bool tekst = regels && std::any_of(regels->begin(), regels->end(),
                                     [](const std::string& r) { return !r.empty(); });
  if (tekst) {
    QDir().mkpath(mapnut::NaarQPad(pad.substr(0, pad.find_last_of('/'))));
    std::string inhoud;
    // Each line gets its own CR LF, the last one too. Regels gives no extra line for that final
    // break, so reading returns the lines that were written.
    for (const std::string& r : *regels) inhoud += r + "\r\n";
    std::string fout;
    if (!platform::SchrijfBestandVeilig(pad, inhoud, &fout)) {
      platform::Bericht("De informatietekst " + pad + " kan niet worden bewaard:\n" + fout,
                        platform::BerichtSoort::Fout);
      return false;
    }
    return true;
  }
  if (platform::BestaatBestand(pad) && ::unlink(pad.c_str()) != 0) {
    platform::Bericht("De informatietekst " + pad + " kan niet worden verwijderd:\n" + std::strerror(errno),
                      platform::BerichtSoort::Fout);
    return false;
  }
  return true;
}

// Each kind of record has a letter of its own, and these have to stay different: the file name is
// just the letter and the number, so two kinds with one letter would share their texts. Changing a
// letter would cut existing texts off from their records.
bool LeesLokInfo(int nummer, std::vector<std::string>* lijst) { return LeesInfo(nummer, 'l', lijst); }
bool SchrijfLokInfo(int nummer, const std::vector<std::string>* regels) { return SchrijfInfo(nummer, 'l', regels); }
bool LeesTreinrouteInfo(int nummer, std::vector<std::string>* lijst) { return LeesInfo(nummer, 'd', lijst); }
bool SchrijfTreinrouteInfo(int nummer, const std::vector<std::string>* regels) {
  return SchrijfInfo(nummer, 'd', regels);
}
bool LeesTypeInfo(int nummer, std::vector<std::string>* lijst) { return LeesInfo(nummer, 't', lijst); }
bool SchrijfTypeInfo(int nummer, const std::vector<std::string>* regels) { return SchrijfInfo(nummer, 't', regels); }
bool LeesStuurstandInfo(int nummer, std::vector<std::string>* lijst) { return LeesInfo(nummer, 's', lijst); }
bool SchrijfStuurstandInfo(int nummer, const std::vector<std::string>* regels) {
  return SchrijfInfo(nummer, 's', regels);
}
bool LeesBlokInfo(int nummer, std::vector<std::string>* lijst) { return LeesInfo(nummer, 'b', lijst); }
bool SchrijfBlokInfo(int nummer, const std::vector<std::string>* regels) { return SchrijfInfo(nummer, 'b', regels); }
bool LeesLogboekInfo(int nummer, std::vector<std::string>* lijst) { return LeesInfo(nummer, 'w', lijst); }
bool SchrijfLogboekInfo(int nummer, const std::vector<std::string>* regels) {
  return SchrijfInfo(nummer, 'w', regels);
}

bool IsHogeKleurdiepte() {
  // Without a screen to ask, every display this program runs on has more.
  QScreen* scherm = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
  // Asks for more than 8 bits per pixel, that is more than 256 colours.
  return scherm ? scherm->depth() > 8 : true;
}

int GeefVrijeResources() { return 100; }

void ZetMuisSnelheid(int snelheid) { platform::ZetWijzerSnelheid(snelheid); }

bool SluitWindowsAf(int vlaggen) {
  std::string fout;
  using platform::TBureaubladAntwoord;
  // Starts as refused, so that flags without a branch end in the failure path below. Flags 0 end
  // the session, bit 1 or bit 8 shuts the computer down, and a value such as 2 is refused.
  TBureaubladAntwoord a = TBureaubladAntwoord::Geweigerd;
  if (vlaggen == 0)
    a = platform::BeeindigSessie(platform::TSessieEinde::Afmelden, &fout);
  else if (vlaggen & (1 | 8))  // shut down, power off
    a = platform::BeeindigSessie(platform::TSessieEinde::Uitschakelen, &fout);
  else
    fout = "onbekende vlaggen";
  if (a == TBureaubladAntwoord::Gedaan) {
    platform::LogRegel(vlaggen == 0 ? "U_basis.SluitWindowsAf: de sessie wordt beeindigd"
                                    : "U_basis.SluitWindowsAf: de pc wordt uitgeschakeld");
    return true;
  }
  platform::LogRegel("U_basis.SluitWindowsAf: de sessie afsluiten (vlaggen " + std::to_string(vlaggen) +
                     ") kan dit programma hier niet (" + fout + "); sluit de computer zelf af.");
  return false;
}

void HoudSchermbeveiligingTegen(bool CommunicatieAan) {
  // The screen saver is held off only while communication runs and the setting asks for it. In all
  // other cases the hold is given up, so this has to be called again when either of them changes.
  const bool houden = CommunicatieAan && u_varia::NoScrnSave;
  std::string fout;
  // A desktop without the service has no screen saver to hold off.
  if (platform::Schermbeveiliging().Houd(houden, "Communicatie met de centrale loopt", &fout) ==
      platform::TBureaubladAntwoord::Geweigerd)
    platform::LogRegel(std::string("U_basis.HoudSchermbeveiligingTegen: de schermbeveiliging ") +
                       (houden ? "tegenhouden" : "weer toelaten") + " lukt niet (" + fout + ")");
}

bool IsSeinStelselGekozen(uint8_t stelsel, platform::TIniFile* ini) {
  if (!ini) return true;
  // The brackets are part of the search, so system 1 is found in ">1<" but not in ">12<". Without
  // an ini file every system counts as chosen.
  return ini->ReadString("Seinen", "stelsel", "").find(">" + std::to_string(stelsel) + "<") != std::string::npos;
}

}  // namespace U_basis

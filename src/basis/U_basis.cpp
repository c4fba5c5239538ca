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

// (end of folders, program-wide settings and versions)

// ---- Database folder utilities, info texts and system queries ----

// (end of database folder utilities, info texts and system queries)

}  // namespace U_basis

#include "U_basis.h"

namespace U_basis {

// ---- Text lists, fields, wait and formatters ----

}  // namespace U_basis
// (headers of this section, kept inside it)
#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "ansi.h"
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
  std::string rest(lijst);
  long stap = 0;
  while (!rest.empty() && n != 0) {
    ++stap;
    size_t p = rest.find(sep);  // the last item ends at the end of the text
    if (p == std::string::npos) p = rest.size();
    if (stap == n) return rest.substr(0, p);
    rest = Rest(rest, p + sep.size());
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
  std::string rest, gezocht, scheider;
  if (sep.compare(0, 4, "case") == 0) {
    scheider = sep.substr(4);
    rest = lijst;
    gezocht = waarde;
  } else {
    scheider = sep;
    rest = platform::KleineLettersAscii(lijst);
    gezocht = platform::KleineLettersAscii(waarde);
  }
  int nummer = 0;
  while (!rest.empty()) {
    ++nummer;
    if (KnipEersteItem(rest, scheider) == gezocht) return nummer;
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

// (end of text lists, fields, wait and formatters)

// ---- Numbering per command-station kind ----

// (end of numbering per command-station kind)

// ---- Folders, program-wide settings and versions ----

// (end of folders, program-wide settings and versions)

// ---- Database folder utilities, info texts and system queries ----

// (end of database folder utilities, info texts and system queries)

}  // namespace U_basis

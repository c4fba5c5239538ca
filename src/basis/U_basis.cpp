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

}  // namespace U_basis

#include <QComboBox>
#include <QSpinBox>
#include <climits>
#include <stdexcept>

#include "ansi.h"
#include "berichten.h"
#include "u_varia.h"

namespace U_basis {

uint8_t GeefBasisDigsys(int gekozen) {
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
    const int m = -n;
    if (m / 100 == 0) return 0;  // no module: no contact
    return (m / 100 - 1) * 16 + m % 100;
  }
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
      return (n / 10 - 1) * 8 + (n % 10 - 1);
    default:
      platform::ToonMelding("U_basis.GetBezetNr: aanvullen!");
      return n;
  }
}

std::string VerwijderBezetPrefix(const std::string& tekst) {
  if (tekst.rfind("Rijden", 0) == 0) return tekst;
  std::string s = tekst;
  while (!s.empty() && (s[0] == 'B' || s[0] == 'V')) s = s.substr(1, 99);
  return s;
}

bool IsBezetmelderSoort(const std::string& code) {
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
}

uint16_t AlleFunctieDecPerDigsys(bool metBezetmelders, QComboBox* combo,
                                 std::vector<std::string>* codes, bool zonderOm32Serial) {
  if (combo) combo->clear();
  if (codes) codes->clear();
  auto voeg = [&](const std::string& naam, const std::string& code) {
    if (!metBezetmelders && (code.rfind('B', 0) == 0 || code == "2BK" || code == "DBA" ||
                             code == "DBL" || code == "HS"))
      return;
    if (combo) combo->addItem(platform::NaarQString(naam));
    if (codes) codes->push_back(code);
  };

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
  if (u_varia::DigitaalSysteem == 10) return soort == 2 ? 11 : soort;
  return soort == 11 ? 2 : soort;
}

// (end of numbering per command-station kind)

// ---- Folders, program-wide settings and versions ----

// (end of folders, program-wide settings and versions)

// ---- Database folder utilities, info texts and system queries ----

// (end of database folder utilities, info texts and system queries)

}  // namespace U_basis

#include "u_varfil_tabel.h"

#include <algorithm>
#include <stdexcept>

#include <QCollator>
#include <QDir>
#include <cstdio>
#include <unordered_set>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "veilig.h"

namespace u_varfil {
namespace {

// The lists sort the same on every machine: by the Dutch collation, letter
// case ignored, whatever the locale of the environment is.
const QCollator& Collator() {
  static const QCollator c = [] {
    QCollator k{QLocale(QLocale::Dutch, QLocale::Netherlands)};
    k.setCaseSensitivity(Qt::CaseInsensitive);
    return k;
  }();
  return c;
}

std::shared_ptr<const QCollatorSortKey> MaakSleutel(const std::string& tekst) {
  return std::make_shared<const QCollatorSortKey>(Collator().sortKey(platform::NaarQString(tekst)));
}

// Letters a to z (either case), digits and spaces: the collation orders
// them space, digits, letters, case ignored, as their lower-case bytes do.
// Such a text gets no collation key: most sort texts are of this kind, and
// the key is what loading a large table spends its time on.
bool IsEenvoudig(std::string_view t) {
  for (unsigned char c : t)
    if (!(c == ' ' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return true;
}

int VergelijkEenvoudig(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// The key of an item's text, or none for a plain text.
std::shared_ptr<const QCollatorSortKey> SleutelVoor(const std::string& tekst) {
  return IsEenvoudig(tekst) ? nullptr : MaakSleutel(tekst);
}

bool IsSpatie(char c) { return c == ' ' || c == '\t'; }

// The 31 tags a rewrite in repair mode keeps.
const char* const kBekendeTags =
    "LOFU,LOKO,TYPE,STUU,BZTM,BDYN,BTYP,CONT,KPNT,LMET,BLAV,SEBE,SEIN,ACTI,ACLO,LSEQ,TABL,TELF,STRT,HAND,"
    "HATR,DVHE,DRGL,OPST,WLBK,BTTT,SPKM,BZOM,SPKB,BLAR,SPST";

bool BekendeTag(std::string_view regel) {
  if (regel.size() < 4) return false;
  std::string tag = platform::HoofdLettersAscii(regel.substr(0, 4));
  if (tag.find(',') != std::string::npos) return false;
  return std::string_view(kBekendeTags).find(tag) != std::string_view::npos &&
         std::string_view(kBekendeTags).find(tag) % 5 == 0;
}

std::vector<std::string_view> SplitsRegels(std::string_view inhoud) {
  std::vector<std::string_view> regels;
  regels.reserve(inhoud.size() / 64 + 1);
  size_t pos = 0;
  while (pos < inhoud.size()) {
    size_t eind = inhoud.find('\n', pos);
    size_t tot = eind == std::string_view::npos ? inhoud.size() : eind;
    size_t lengte = tot - pos;
    if (lengte > 0 && inhoud[tot - 1] == '\r') --lengte;
    regels.push_back(inhoud.substr(pos, lengte));
    if (eind == std::string_view::npos) break;
    pos = eind + 1;
  }
  return regels;
}

}  // namespace

// ---- Lists ----

TLijstBasis::TLijstBasis() = default;
TLijstBasis::~TLijstBasis() = default;

const std::string& TLijstBasis::Strings(int i) const { return items_.at(static_cast<size_t>(i)).tekst; }
const std::string& TLijstBasis::Regel(int i) const { return items_.at(static_cast<size_t>(i)).regel; }
void TLijstBasis::ZetRegel(int i, std::string regel) { items_.at(static_cast<size_t>(i)).regel = std::move(regel); }

int TLijstBasis::IndexOfPtr(const void* p) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].record.get() == p) return static_cast<int>(i);
  return -1;
}

namespace {
// Two plain texts by their bytes; otherwise by the collation. A plain text
// that meets one that is not gets its key then, and keeps it: every item
// compared is a list's own or one on its way into the list, never a constant.
template <class Item>
bool Kleiner(const Item& a, const Item& b) {
  if (!a.sleutel && !b.sleutel) return VergelijkEenvoudig(a.tekst, b.tekst) < 0;
  if (!a.sleutel) const_cast<Item&>(a).sleutel = MaakSleutel(a.tekst);
  if (!b.sleutel) const_cast<Item&>(b).sleutel = MaakSleutel(b.tekst);
  return a.sleutel->compare(*b.sleutel) < 0;
}
}  // namespace

int TLijstBasis::VoegToe(const std::string& tekst, void* record, Wisser wisser, std::string regel, bool gesorteerd) {
  Item item{tekst, SleutelVoor(tekst), std::unique_ptr<void, Wisser>(record, wisser), std::move(regel)};
  auto plaats = gesorteerd ? std::upper_bound(items_.begin(), items_.end(), item, Kleiner<Item>) : items_.end();
  auto it = items_.insert(plaats, std::move(item));
  return static_cast<int>(it - items_.begin());
}

void TLijstBasis::ZetTekst(int i, const std::string& tekst, bool sorteer) {
  Item& item = items_.at(static_cast<size_t>(i));
  item.tekst = tekst;
  item.sleutel = SleutelVoor(tekst);
  if (!sorteer) return;
  Item los = std::move(item);
  items_.erase(items_.begin() + i);
  items_.insert(std::upper_bound(items_.begin(), items_.end(), los, Kleiner<Item>), std::move(los));
}

void TLijstBasis::Delete(int i) { items_.erase(items_.begin() + i); }
void TLijstBasis::Clear() { items_.clear(); }

void TLijstBasis::Sort() { std::stable_sort(items_.begin(), items_.end(), Kleiner<Item>); }

// ---- Fields and values ----

std::optional<std::string_view> TVeldLezer::Volgend(bool& ok) {
  if (op_) return std::nullopt;
  size_t tab = rest_.find('\t');
  std::string_view veld;
  if (tab == std::string_view::npos) {
    veld = rest_;
    op_ = true;
    tab = rest_.size();
  } else {
    veld = rest_.substr(0, tab);
    rest_.remove_prefix(tab + 1);
  }
  if (tab + 1 > 65535) {
    ok = false;
    return std::nullopt;
  }
  if (veld.empty()) return std::nullopt;
  return veld;
}

bool TekstNaarGeheel64(std::string_view t, int64_t& waarde) {
  size_t i = 0;
  while (i < t.size() && IsSpatie(t[i])) ++i;
  bool negatief = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negatief = t[i++] == '-';
  int grondtal = 10;
  if (i < t.size() && t[i] == '$') {
    grondtal = 16;
    ++i;
  } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
    grondtal = 16;
    i += 2;
  }
  if (i >= t.size()) return false;
  uint64_t n = 0;
  for (; i < t.size(); ++i) {
    char c = t[i];
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (grondtal == 16 && c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (grondtal == 16 && c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      return false;
    n = n * static_cast<uint64_t>(grondtal) + static_cast<uint64_t>(d);
    if (n > (uint64_t{1} << 62)) return false;
  }
  waarde = negatief ? -static_cast<int64_t>(n) : static_cast<int64_t>(n);
  return true;
}

bool TekstNaarGeheel(std::string_view tekst, int32_t& waarde) {
  int64_t n = 0;
  if (!TekstNaarGeheel64(tekst, n) || n < INT32_MIN || n > INT32_MAX) return false;
  waarde = static_cast<int32_t>(n);
  return true;
}

bool TekstNaarBoolean(std::string_view tekst, bool& waarde) {
  if (platform::GelijkZonderCase(tekst, "TRUE")) {
    waarde = true;
    return true;
  }
  if (platform::GelijkZonderCase(tekst, "FALSE")) {
    waarde = false;
    return true;
  }
  int64_t n = 0;
  if (!TekstNaarGeheel64(tekst, n)) return false;
  waarde = n != 0;
  return true;
}

void VoegTekstToe(std::string& uit, std::string_view tekst) {
  size_t begin = uit.size();
  uit.append(tekst);
  for (size_t i = begin; i < uit.size(); ++i)
    if (uit[i] == '\t' || uit[i] == '\r' || uit[i] == '\n') uit[i] = ' ';
}

// ---- File passes ----

bool LeesHeelBestand(const std::string& pad, std::string& inhoud) {
  std::FILE* f = std::fopen(pad.c_str(), "rb");
  if (!f) return false;
  inhoud.clear();
  bool ok = true;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    long grootte = std::ftell(f);
    if (grootte > 0) inhoud.reserve(static_cast<size_t>(grootte));
    std::rewind(f);
  }
  char buf[1 << 16];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) inhoud.append(buf, n);
  if (std::ferror(f)) ok = false;
  std::fclose(f);
  return ok;
}

std::string DatabaseMap() { return U_basis::GeefDatabaseMap(u_varia::DatabaseNaam, u_varia::DemoDatabase); }

std::string HoofdbestandPad(const std::string& stam) {
  if (stam.empty()) return platform::ZoekInMap(DatabaseMap(), "zord.dba");
  size_t slash = stam.find_last_of('/');
  if (slash == std::string::npos) return stam + ".dba";
  return platform::ZoekInMap(stam.substr(0, slash + 1), stam.substr(slash + 1) + ".dba");
}

bool HerschrijfBestand(const std::string& pad, const std::function<TRegelKeus(std::string_view)>& keus,
                       const std::vector<std::string>& nieuweRegels, std::string& fout) {
  std::string oud;
  if (platform::BestaatBestand(pad) && !LeesHeelBestand(pad, oud)) {
    fout = "Kan " + pad + " niet lezen";
    return false;
  }
  std::vector<std::string_view> regels = SplitsRegels(oud);
  bool gewijzigd = !nieuweRegels.empty();
  std::vector<std::string_view> uit;
  std::vector<std::string_view> achteraan;
  uit.reserve(regels.size() + nieuweRegels.size());
  for (const auto& r : regels) {
    switch (keus(r)) {
      case TRegelKeus::Houden: uit.push_back(r); break;
      case TRegelKeus::Weglaten: gewijzigd = true; break;
      case TRegelKeus::Achteraan:
        achteraan.push_back(r);
        gewijzigd = true;
        break;
    }
  }
  for (const auto& r : nieuweRegels) uit.push_back(r);
  for (auto r : achteraan) uit.push_back(r);

  if (u_varia::HerstelModus) {
    std::unordered_set<std::string_view> gezien;
    std::vector<std::string_view> schoon;
    for (auto r : uit) {
      std::string_view eerste = r.substr(0, r.find('\t'));
      if (!BekendeTag(r)) {
        gewijzigd = true;
        continue;
      }
      if (!gezien.insert(eerste).second) {
        platform::LogRegel(std::string(eerste));
        gewijzigd = true;
        continue;
      }
      schoon.push_back(r);
    }
    uit.swap(schoon);
  }
  if (!gewijzigd) return true;

  std::string inhoud;
  size_t totaal = 0;
  for (auto r : uit) totaal += r.size() + 2;
  inhoud.reserve(totaal);
  for (auto r : uit) {
    inhoud += r;
    inhoud += "\r\n";
  }
  platform::VeiligBestand bestand(pad);
  if (!bestand.Open() || !bestand.Schrijf(inhoud) || !bestand.Bevestig()) {
    fout = bestand.Fout();
    return false;
  }
  return true;
}

bool RegelVanTag(std::string_view regel, std::string_view tag) {
  return regel.size() >= 5 && platform::GelijkZonderCase(regel.substr(0, 4), tag);
}

namespace {
std::string_view SleutelDeel(std::string_view regel, std::string_view tag, bool& ok) {
  std::string_view eerste = regel.substr(0, regel.find('\t'));
  ok = eerste.size() > 4 && platform::GelijkZonderCase(eerste.substr(0, 4), tag);
  return ok ? eerste.substr(4, 999) : std::string_view();
}
}  // namespace

bool RegelMetSleutel(std::string_view regel, std::string_view tag, int32_t id) {
  bool ok = false;
  std::string_view k = SleutelDeel(regel, tag, ok);
  int32_t n = 0;
  return ok && TekstNaarGeheel(k, n) && n == id;
}

bool RegelMetSleutel(std::string_view regel, std::string_view tag, std::string_view sleutel) {
  bool ok = false;
  std::string_view k = SleutelDeel(regel, tag, ok);
  return ok && k == sleutel;
}

bool SleutelId(std::string_view regel, int32_t& id) {
  std::string_view eerste = regel.substr(0, regel.find('\t'));
  return eerste.size() > 4 && TekstNaarGeheel(eerste.substr(4, 999), id) && id >= 0;
}

void MeldSchrijfFout(const std::string& wat, const std::string& fout) {
  platform::Bericht("Het opslaan van " + wat + " in de database is mislukt: " + fout +
                        ".\nHet bestand zord.dba en de gegevens in het geheugen zijn niet gewijzigd.",
                    platform::BerichtSoort::Fout, platform::mbOK);
}

int GeefUniekNr(int kandidaat, const std::string& sleutel) {
  if (!u_varia::IniFile) return kandidaat;
  int opgeslagen = u_varia::IniFile->ReadInteger("UniekNr", sleutel, 0);
  if (opgeslagen >= kandidaat && opgeslagen == INT32_MAX)
    throw std::overflow_error("Geen nieuw nummer meer voor " + sleutel);
  int nr = opgeslagen >= kandidaat ? opgeslagen + 1 : kandidaat;
  u_varia::IniFile->WriteInteger("UniekNr", sleutel, nr);
  return nr;
}

bool InHerstelModus() { return u_varia::HerstelModus; }

void VerwijderBestanden(const std::vector<std::string>& relatievePaden) {
  std::string map = DatabaseMap();
  for (const auto& rel : relatievePaden) {
    std::string pad = platform::ZoekPad(map, rel);
    if (platform::BestaatBestand(pad)) std::remove(pad.c_str());
  }
}

}  // namespace u_varfil

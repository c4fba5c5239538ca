#include "u_varfil_tabel.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <QCollator>
#include <QDir>
#include <cstdio>
#include <unordered_set>

#include <sanitizer/asan_interface.h>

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

// For the printable ASCII characters (blank to '~') the collation, letter
// case ignored, gives every character one weight of its own and compares
// texts of them character by character, a shorter text before a longer one
// that begins with it. Their ranks are taken once from the collator, so a text
// of only such characters (most sort texts) is compared through a table and
// needs no collation key, which is what a large table otherwise spends its
// loading time on. The ranks are checked once against the collator; should
// that ever disagree, every text gets its key.
struct TRangen {
  std::array<uint8_t, 256> rang{};  // 0: not printable ASCII
  bool bruikbaar = false;
};

const TRangen& Rangen() {
  static const TRangen r = [] {
    TRangen t;
    std::vector<char> tekens;
    for (int c = 0x20; c <= 0x7e; ++c) tekens.push_back(static_cast<char>(c));
    const QCollator& col = Collator();
    auto q = [](std::string_view s) { return platform::NaarQString(s); };
    std::stable_sort(tekens.begin(), tekens.end(),
                     [&](char a, char b) { return col.compare(q(std::string_view(&a, 1)), q(std::string_view(&b, 1))) < 0; });
    uint8_t rang = 0;
    for (size_t i = 0; i < tekens.size(); ++i) {
      if (i == 0 || col.compare(q(std::string_view(&tekens[i - 1], 1)), q(std::string_view(&tekens[i], 1))) != 0) ++rang;
      t.rang[static_cast<unsigned char>(tekens[i])] = rang;
    }
    // Probes in the order the ranks give them, whose neighbours must compare
    // the same in the collator: the empty text, every character alone, and
    // every character before and after the lowest and the highest one (a
    // character the collation passed over, or one that joined with its
    // neighbour, would show there).
    const char laag = tekens.front(), hoog = tekens.back();
    std::vector<std::string> reeks{std::string()};
    for (char a : tekens) {
      reeks.emplace_back(1, a);
      for (char b : {laag, hoog}) {
        reeks.push_back(std::string{a, b});
        reeks.push_back(std::string{b, a});
      }
    }
    auto vergelijkRang = [&t](const std::string& a, const std::string& b) {
      for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        uint8_t x = t.rang[static_cast<unsigned char>(a[i])], y = t.rang[static_cast<unsigned char>(b[i])];
        if (x != y) return x < y ? -1 : 1;
      }
      return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
    };
    std::stable_sort(reeks.begin(), reeks.end(),
                     [&](const std::string& a, const std::string& b) { return vergelijkRang(a, b) < 0; });
    t.bruikbaar = true;
    for (size_t i = 1; i < reeks.size() && t.bruikbaar; ++i) {
      int verwacht = vergelijkRang(reeks[i - 1], reeks[i]);
      int c = col.compare(q(reeks[i - 1]), q(reeks[i]));
      t.bruikbaar = (c < 0) == (verwacht < 0) && (c == 0) == (verwacht == 0);
    }
    return t;
  }();
  return r;
}

// A text of printable ASCII only: compared through the ranks.
bool IsEenvoudig(std::string_view t) {
  const TRangen& r = Rangen();
  if (!r.bruikbaar) return false;
  for (unsigned char c : t)
    if (!r.rang[c]) return false;
  return true;
}

// Two texts of printable ASCII in the collation's order. Equal bytes have
// equal ranks, so runs of equal bytes are passed over eight at a time.
int VergelijkEenvoudig(std::string_view a, std::string_view b) {
  const auto& rang = Rangen().rang;
  const size_t n = std::min(a.size(), b.size());
  size_t i = 0;
  while (i < n) {
    if (i + 8 <= n) {
      uint64_t x, y;
      std::memcpy(&x, a.data() + i, 8);
      std::memcpy(&y, b.data() + i, 8);
      if (x == y) {
        i += 8;
        continue;
      }
    }
    const uint8_t x = rang[static_cast<unsigned char>(a[i])], y = rang[static_cast<unsigned char>(b[i])];
    if (x != y) return x < y ? -1 : 1;
    ++i;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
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
std::string_view TLijstBasis::Regel(int i) const {
  const Item& item = items_.at(static_cast<size_t>(i));
  return item.bronRegel ? std::string_view(item.bronRegel, item.bronLengte) : std::string_view(item.eigenRegel);
}

void TLijstBasis::ZetRegel(int i, std::string regel) {
  Item& item = items_.at(static_cast<size_t>(i));
  item.eigenRegel = std::move(regel);
  item.bronRegel = nullptr;
  item.bronLengte = 0;
}

int TLijstBasis::IndexOfPtr(const void* p) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].record.get() == p) return static_cast<int>(i);
  return -1;
}

namespace {
// Two plain texts through the ranks; otherwise by the collation. A plain text
// that meets one that is not gets its key then, and keeps it: every item
// compared is a list's own or one on its way into the list, never a constant.
template <class Item>
bool Kleiner(const Item& a, const Item& b) {
  if (a.eenvoudig && b.eenvoudig) return VergelijkEenvoudig(a.tekst, b.tekst) < 0;
  if (!a.sleutel) const_cast<Item&>(a).sleutel = MaakSleutel(a.tekst);
  if (!b.sleutel) const_cast<Item&>(b).sleutel = MaakSleutel(b.tekst);
  return a.sleutel->compare(*b.sleutel) < 0;
}
}  // namespace

void TLijstBasis::Item::ZetTekst(std::string t) {
  tekst = std::move(t);
  eenvoudig = IsEenvoudig(tekst);
  sleutel = eenvoudig ? nullptr : MaakSleutel(tekst);
}

int TLijstBasis::VoegToe(std::string tekst, void* record, Wisser wisser, std::string_view regel, bool gesorteerd) {
  Item item{{}, nullptr, false, std::unique_ptr<void, Wisser>(record, wisser), nullptr, 0, {}};
  const auto begin = bron_ ? reinterpret_cast<std::uintptr_t>(bron_->data()) : 0;
  const auto plek = reinterpret_cast<std::uintptr_t>(regel.data());
  if (bron_ && !regel.empty() && plek >= begin && plek + regel.size() <= begin + bron_->size()) {
    item.bronRegel = regel.data();
    item.bronLengte = regel.size();
  } else {
    item.eigenRegel = std::string(regel);
  }
  item.ZetTekst(std::move(tekst));
  auto plaats = gesorteerd ? std::upper_bound(items_.begin(), items_.end(), item, Kleiner<Item>) : items_.end();
  auto it = items_.insert(plaats, std::move(item));
  return static_cast<int>(it - items_.begin());
}

void TLijstBasis::ZetTekst(int i, const std::string& tekst, bool sorteer) {
  Item& item = items_.at(static_cast<size_t>(i));
  item.ZetTekst(tekst);
  if (!sorteer) return;
  Item los = std::move(item);
  items_.erase(items_.begin() + i);
  items_.insert(std::upper_bound(items_.begin(), items_.end(), los, Kleiner<Item>), std::move(los));
}

void TLijstBasis::Delete(int i) { items_.erase(items_.begin() + i); }
void TLijstBasis::Clear() {
  items_.clear();
  for (Blok& b : blokken_) ASAN_UNPOISON_MEMORY_REGION(b.geheugen.get(), b.grootte);
  blokken_.clear();
  plekGrootte_ = plekVrij_ = 0;
  bron_.reset();
}

void TLijstBasis::MaakBlok(size_t grootte, size_t aantal) {
  // A block made before keeps its records but takes no more.
  plekGrootte_ = grootte;
  plekVrij_ = blokken_.empty() ? 0 : blokken_.back().grootte;
  if (aantal == 0) return;
  Blok b;
  b.grootte = grootte * aantal;
  b.geheugen.reset(new std::byte[b.grootte]);
  // Places not handed out yet are not to be touched.
  ASAN_POISON_MEMORY_REGION(b.geheugen.get(), b.grootte);
  blokken_.push_back(std::move(b));
  plekVrij_ = 0;
}

void* TLijstBasis::NeemPlek() {
  if (blokken_.empty() || plekVrij_ + plekGrootte_ > blokken_.back().grootte) return nullptr;
  std::byte* plek = blokken_.back().geheugen.get() + plekVrij_;
  plekVrij_ += plekGrootte_;
  ASAN_UNPOISON_MEMORY_REGION(plek, plekGrootte_);
  return plek;
}

void TLijstBasis::PlekVrij(void* plek, size_t grootte) {
  ASAN_POISON_MEMORY_REGION(plek, grootte);
}

// The order is found on the items' positions, then every item moves once.
void TLijstBasis::Sort() {
  // A list read from a file this program wrote is in order already: one
  // pass over neighbours tells, and the sort (stable) would leave it so.
  bool opOrde = true;
  for (size_t i = 1; i < items_.size() && opOrde; ++i) opOrde = !Kleiner(items_[i], items_[i - 1]);
  if (opOrde) return;
  std::vector<uint32_t> volgorde(items_.size());
  for (size_t i = 0; i < volgorde.size(); ++i) volgorde[i] = static_cast<uint32_t>(i);
  const bool eenvoudig =
      std::all_of(items_.begin(), items_.end(), [](const Item& item) { return item.eenvoudig; });
  if (eenvoudig && items_.size() > 1) {
    // Texts of printable ASCII only: each item gets the ranks of the eight
    // characters after the part that all texts share (0 past its end), which
    // order most pairs without reading the texts; equal ones are compared
    // whole, and equal texts keep their order.
    size_t gedeeld = items_[0].tekst.size();
    for (const Item& item : items_) {
      const char* a = items_[0].tekst.data();
      const char* b = item.tekst.data();
      const size_t n = std::min(gedeeld, item.tekst.size());
      // Eight bytes at a time while they are equal, then byte by byte.
      size_t i = 0;
      for (uint64_t x, y; i + 8 <= n; i += 8) {
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) break;
      }
      while (i < n && a[i] == b[i]) ++i;
      gedeeld = i;
    }
    const auto& rang = Rangen().rang;
    struct Sleutel {
      uint64_t rangen;
      uint32_t index;
    };
    std::vector<Sleutel> sleutels(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
      const std::string& t = items_[i].tekst;
      uint64_t k = 0;
      for (size_t j = gedeeld; j < gedeeld + 8; ++j) k = k << 8 | (j < t.size() ? rang[static_cast<unsigned char>(t[j])] : 0);
      sleutels[i] = {k, static_cast<uint32_t>(i)};
    }
    std::sort(sleutels.begin(), sleutels.end(), [this](const Sleutel& a, const Sleutel& b) {
      if (a.rangen != b.rangen) return a.rangen < b.rangen;
      const int c = VergelijkEenvoudig(items_[a.index].tekst, items_[b.index].tekst);
      return c != 0 ? c < 0 : a.index < b.index;
    });
    for (size_t i = 0; i < sleutels.size(); ++i) volgorde[i] = sleutels[i].index;
  } else {
    std::stable_sort(volgorde.begin(), volgorde.end(),
                     [this](uint32_t a, uint32_t b) { return Kleiner(items_[a], items_[b]); });
  }
  // A list that was in order already (as a file written from it is) stays.
  bool opVolgorde = true;
  for (size_t i = 0; i < volgorde.size() && opVolgorde; ++i) opVolgorde = volgorde[i] == i;
  if (opVolgorde) return;
  std::vector<Item> gesorteerd;
  gesorteerd.reserve(items_.size());
  for (uint32_t i : volgorde) gesorteerd.push_back(std::move(items_[i]));
  items_.swap(gesorteerd);
}

// ---- Fields and values ----

std::optional<std::string_view> TVeldLezer::Volgend(bool& ok) {
  if (op_) return std::nullopt;
  // Most fields are a few characters: a plain loop beats a library search.
  size_t tab = 0;
  while (tab < rest_.size() && rest_[tab] != '\t') ++tab;
  if (tab == rest_.size()) tab = std::string_view::npos;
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

namespace {
// An integer's low bytes into a member of that width.
void SchrijfGeheel(char* doel, uint8_t breedte, uint32_t w) {
  switch (breedte) {
    case 1: {
      const uint8_t x = static_cast<uint8_t>(w);
      std::memcpy(doel, &x, 1);
      break;
    }
    case 2: {
      const uint16_t x = static_cast<uint16_t>(w);
      std::memcpy(doel, &x, 2);
      break;
    }
    default: std::memcpy(doel, &w, 4); break;
  }
}

void ZetStandaard(const TSnelVeld& s, char* doel) {
  switch (s.soort) {
    case TSnelVeld::Soort::Tekst: *reinterpret_cast<std::string*>(doel) = s.standaardTekst; break;
    case TSnelVeld::Soort::Geheel: SchrijfGeheel(doel, s.breedte, s.standaard); break;
    case TSnelVeld::Soort::Vlag: *reinterpret_cast<bool*>(doel) = s.standaard != 0; break;
    case TSnelVeld::Soort::Geen: break;
  }
}

bool Begint(const char* p, const char* e, std::string_view woord) {
  return static_cast<size_t>(e - p) >= woord.size() && std::memcmp(p, woord.data(), woord.size()) == 0 &&
         (p + woord.size() == e || p[woord.size()] == '\t');
}
}  // namespace

namespace {
enum class SnelUit { Goed, Onleesbaar, Anders };

// Takes the field that ends at eind (its TAB, or the end of the line).
inline void NeemVeld(std::string_view& rest, bool& op, const char* eind) {
  const char* e = rest.data() + rest.size();
  if (eind == e) {
    rest = {};
    op = true;
  } else {
    rest = std::string_view(eind + 1, static_cast<size_t>(e - eind - 1));
  }
}

// The next field straight into its member; Anders: the field is left for
// its conversion, nothing taken. Inlined into the run reader, which reads
// most fields.
[[gnu::always_inline]] inline SnelUit LeesSnelVeld(const TSnelVeld& s, char* record, std::string_view& rest, bool& op) {
  char* doel = record + s.plaats;
  if (op) {
    ZetStandaard(s, doel);
    return SnelUit::Goed;
  }
  const char* p = rest.data();
  const char* e = p + rest.size();
  switch (s.soort) {
    case TSnelVeld::Soort::Geheel: {
      // An optional minus and at most 18 digits, the form TekstNaarGeheel
      // takes first; an empty field gives the default.
      const char* q = p;
      const bool min = q != e && *q == '-';
      if (min) ++q;
      const char* cijfers = q;
      uint64_t n = 0;
      while (q != e && q - cijfers <= 18) {
        const unsigned d = static_cast<unsigned char>(*q) - unsigned{'0'};
        if (d > 9) break;
        n = n * 10 + d;
        ++q;
      }
      if ((q != e && *q != '\t') || q - cijfers > 18) return SnelUit::Anders;
      if (q == cijfers) {
        if (min) return SnelUit::Anders;
        ZetStandaard(s, doel);
      } else {
        const int64_t w = min ? -static_cast<int64_t>(n) : static_cast<int64_t>(n);
        if (w < INT32_MIN || w > INT32_MAX) return SnelUit::Onleesbaar;
        SchrijfGeheel(doel, s.breedte, static_cast<uint32_t>(static_cast<int32_t>(w)));
      }
      NeemVeld(rest, op, q);
      return SnelUit::Goed;
    }
    case TSnelVeld::Soort::Vlag: {
      if (Begint(p, e, "TRUE")) {
        *reinterpret_cast<bool*>(doel) = true;
        NeemVeld(rest, op, p + 4);
      } else if (Begint(p, e, "FALSE")) {
        *reinterpret_cast<bool*>(doel) = false;
        NeemVeld(rest, op, p + 5);
      } else if (p == e || *p == '\t') {
        ZetStandaard(s, doel);
        NeemVeld(rest, op, p);
      } else {
        return SnelUit::Anders;
      }
      return SnelUit::Goed;
    }
    case TSnelVeld::Soort::Tekst: {
      const void* tab = std::memchr(p, '\t', static_cast<size_t>(e - p));
      const char* q = tab ? static_cast<const char*>(tab) : e;
      // A field near the length limit is left to Volgend, which knows it.
      if (q - p >= 65534) return SnelUit::Anders;
      if (q == p)
        ZetStandaard(s, doel);
      else
        reinterpret_cast<std::string*>(doel)->assign(p, static_cast<size_t>(q - p));
      NeemVeld(rest, op, q);
      return SnelUit::Goed;
    }
    case TSnelVeld::Soort::Geen: break;
  }
  return SnelUit::Anders;
}
}  // namespace

TVeldLezer::Uitkomst TVeldLezer::LeesSnel(const TSnelVeld& s, char* record) {
  switch (LeesSnelVeld(s, record, rest_, op_)) {
    case SnelUit::Goed: return Uitkomst::Goed;
    case SnelUit::Onleesbaar: return Uitkomst::Onleesbaar;
    case SnelUit::Anders: break;
  }
  return Uitkomst::Anders;
}

size_t TVeldLezer::LeesSnelReeks(const TSnelVeld* velden, size_t van, size_t n, char* record, bool& ok) {
  size_t i = van;
  for (; i < n && velden[i].soort != TSnelVeld::Soort::Geen; ++i) {
    const SnelUit u = LeesSnelVeld(velden[i], record, rest_, op_);
    if (u == SnelUit::Anders) break;
    if (u == SnelUit::Onleesbaar) {
      ok = false;
      break;
    }
  }
  return i;
}

bool TekstNaarGeheel64(std::string_view t, int64_t& waarde) {
  // The form the writers produce first: an optional minus and at most 18
  // digits, which cannot overflow.
  {
    const size_t begin = !t.empty() && t[0] == '-' ? 1 : 0;
    if (t.size() > begin && t.size() - begin <= 18) {
      uint64_t n = 0;
      size_t j = begin;
      for (; j < t.size(); ++j) {
        const unsigned d = static_cast<unsigned char>(t[j]) - unsigned{'0'};
        if (d > 9) break;
        n = n * 10 + d;
      }
      if (j == t.size()) {
        waarde = begin ? -static_cast<int64_t>(n) : static_cast<int64_t>(n);
        return true;
      }
    }
  }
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
  // The two forms the writers produce, before any other letter case.
  if (tekst == "TRUE" || tekst == "FALSE") {
    waarde = tekst.size() == 4;
    return true;
  }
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

#pragma once
// The machinery behind the tables of the main database file "zord.dba":
// the sorted table lists, the field reader, and the generic table that reads,
// writes, saves whole and deletes the records of one tag.
//
// One line per record: the tag in upper case followed by the key (LOKO17),
// then every field, each followed by a TAB, then CR LF. Integers are decimal,
// Booleans "TRUE" / "FALSE", texts as they are (a TAB, CR or LF inside a text
// is written as a blank so the line stays one record). An empty field and a
// field missing at the end of a short line both read as absent and take the
// field's default.
//
// Every table is one record structure plus ONE description (TTabelBeschrijving):
// the ordered list of its fields from position 2 on (position 1 is the key),
// each made with a field builder that fixes its position, type in the file,
// default and conversion. The same description drives the reader and the
// writer, so a column cannot drift between the two; the positions are checked
// to follow one another when the table is made.
//
// Adding a table (the pattern of u_varfil_tabellen.cpp):
//   1. In u_varfil.h, declare its record, a plain struct whose first member is
//      `int32_t id` (or `std::string sleutel` for a text-keyed table), and its
//      list `extern std::unique_ptr<TLijst<TFileXxxx>> LijstXxxx;`.
//   2. Define the list and a TTabel<TFileXxxx> made from its description
//      (tag, identifier counter, fields, sort text and optional hooks).
//   3. Add the table to AlleTabellen() so that loading and closing see it.
//   4. Give it its named operations (LeesXxxx, SchrijfXxxx, SchrijfAlleXxxx,
//      VerwijderXxxx, LeegXxxx) as one-line wrappers around the TTabel.
//
// Rules the generic table keeps for every table:
//   - Loading keeps the first line of a key; a later line with the same key,
//     a line that does not parse and a line whose key is no identifier of 0 or
//     more are reported (table and line number) and stay in the file as they
//     are; they never turn into records and no save removes them (only the
//     repair mode and the explicit VerwijderRegels / VerwijderAlleRegels do).
//   - A save is one pass from "zord.dba" into a new file with the record's line
//     replaced (or left out), then the safe swap. On any failure the file and
//     the records in memory stay as they were and the operator gets a message.
//   - A saved line moves to the end of the file; lines that loading passed over
//     because of the same key move behind it, so the saved line stays first.
//   - Identifiers only grow: a new one is above every identifier in the list,
//     above every identifier seen in the file for the tag, and above every one
//     the table's counter gave out before (GeefUniekNr).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "berichten.h"

class QCollatorSortKey;

namespace u_varfil {

// ---------------------------------------------------------------------------
// Table lists

// A list of records kept sorted by a sort text, compared without regard to
// letter case by the collation of the locale; equal texts keep the order in
// which they were added. The list owns its records. Each item also keeps the
// line of "zord.dba" its record was read from or last written as, which is how
// a save finds the record's own line.
class TLijstBasis {
 public:
  TLijstBasis();
  ~TLijstBasis();
  TLijstBasis(const TLijstBasis&) = delete;
  TLijstBasis& operator=(const TLijstBasis&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& Strings(int i) const;
  // Changes an item's text; with sorteer the item moves to its sorted place.
  void ZetTekst(int i, const std::string& tekst, bool sorteer);
  std::string_view Regel(int i) const;
  void ZetRegel(int i, std::string regel);
  // The contents of the file the list is loaded from: a line that Append
  // takes from it is kept as a place in it rather than as a copy of its own.
  void ZetBron(std::shared_ptr<const std::string> bron) { bron_ = std::move(bron); }
  void Reserveer(size_t aantal) { items_.reserve(aantal); }
  // Frees the record.
  void Delete(int i);
  void Clear();
  // Stable sort by the items' texts.
  void Sort();

 protected:
  using Wisser = void (*)(void*);
  int VoegToe(std::string tekst, void* record, Wisser wisser, std::string_view regel, bool gesorteerd);
  void* Ptr(int i) const { return items_[static_cast<size_t>(i)].record.get(); }
  int IndexOfPtr(const void* p) const;

  // Loading makes a table's records side by side in one block of memory,
  // with a place for every line of its tag: one allocation for them all
  // rather than one each, and emptying the list frees the block at once,
  // after its records. A record in the block is destroyed with its item as
  // any other; its place is not used again. MaakBlok starts a block of
  // aantal places of grootte bytes (a multiple of the alignment of new);
  // NeemPlek gives the next place, none when the block is full.
  void MaakBlok(size_t grootte, size_t aantal);
  void* NeemPlek();
  // A place whose record was destroyed: under the address sanitizer no
  // longer to be touched, as freed memory.
  static void PlekVrij(void* plek, size_t grootte);

 private:
  struct Item {
    std::string tekst;
    // The collation key; none for a text that compares through the ranks of
    // its characters (eenvoudig) until it meets one that does not.
    std::shared_ptr<const QCollatorSortKey> sleutel;
    bool eenvoudig = false;
    std::unique_ptr<void, Wisser> record;
    // The line: a place in bron_ (bronRegel set), or a text of its own.
    const char* bronRegel = nullptr;
    size_t bronLengte = 0;
    std::string eigenRegel;
    void ZetTekst(std::string t);
  };
  struct Blok {
    std::unique_ptr<std::byte[]> geheugen;
    size_t grootte = 0;  // bytes
  };
  // Before the items: they are destroyed first.
  std::vector<Blok> blokken_;
  size_t plekGrootte_ = 0, plekVrij_ = 0;  // in the last block: bytes of a place, offset of the next
  std::vector<Item> items_;
  std::shared_ptr<const std::string> bron_;
};

template <class R>
class TLijst : public TLijstBasis {
 public:
  R* Records(int i) const { return static_cast<R*>(Ptr(i)); }
  int IndexOf(const R* r) const { return IndexOfPtr(r); }
  // In sorted place, after the items with an equal text; returns the index.
  int Add(std::string tekst, std::unique_ptr<R> r, std::string_view regel = {}) {
    return VoegToe(std::move(tekst), r.release(), &Wis, regel, true);
  }
  // At the end, unsorted (loading appends and sorts once).
  int Append(std::string tekst, std::unique_ptr<R> r, std::string_view regel = {}) {
    return VoegToe(std::move(tekst), r.release(), &Wis, regel, false);
  }

  // Loading: a block with a place for each of aantal records.
  void ReserveerBlok(size_t aantal) {
    static_assert(alignof(R) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    MaakBlok(sizeof(R), aantal);
  }
  // A record with its defaults, made for the list and not in it yet: in
  // the next place of the block, or on its own when the block is full. It
  // is destroyed with the holder unless AppendNieuw takes it.
  class Nieuw {
   public:
    explicit Nieuw(TLijst& lijst) {
      if (void* plek = lijst.NeemPlek()) {
        r_ = new (plek) R();
        wisser_ = &Vernietig;
      } else {
        r_ = new R();
        wisser_ = &Wis;
      }
    }
    Nieuw(const Nieuw&) = delete;
    Nieuw& operator=(const Nieuw&) = delete;
    ~Nieuw() {
      if (r_) wisser_(r_);
    }
    R& operator*() const { return *r_; }
    R* operator->() const { return r_; }
    R* get() const { return r_; }

   private:
    friend class TLijst;
    R* r_ = nullptr;
    Wisser wisser_ = nullptr;
  };
  // At the end, unsorted, as Append.
  int AppendNieuw(std::string tekst, Nieuw& r, std::string_view regel = {}) {
    R* p = std::exchange(r.r_, nullptr);
    return VoegToe(std::move(tekst), p, r.wisser_, regel, false);
  }

 private:
  static void Wis(void* p) { delete static_cast<R*>(p); }
  static void Vernietig(void* p) {
    static_cast<R*>(p)->~R();
    PlekVrij(p, sizeof(R));
  }
};

// ---------------------------------------------------------------------------
// Lookups. Linear, the first in list order wins.

template <class R>
int ZoekIndex(int32_t id, const TLijst<R>* lijst) {
  if (!lijst) return -1;
  for (int i = 0; i < lijst->Count(); ++i)
    if (lijst->Records(i)->id == id) return i;
  return -1;
}
template <class R>
int ZoekIndex(int32_t id, const std::unique_ptr<TLijst<R>>& lijst) { return ZoekIndex(id, lijst.get()); }

template <class R>
R* ZoekRecord(int32_t id, const TLijst<R>* lijst) {
  int i = ZoekIndex(id, lijst);
  return i < 0 ? nullptr : lijst->Records(i);
}
template <class R>
R* ZoekRecord(int32_t id, const std::unique_ptr<TLijst<R>>& lijst) { return ZoekRecord(id, lijst.get()); }

// The first record whose text key equals sleutel exactly (letter case counts).
template <class R>
R* ZoekSleutel(const std::string& sleutel, const TLijst<R>* lijst) {
  if (!lijst) return nullptr;
  for (int i = 0; i < lijst->Count(); ++i)
    if (lijst->Records(i)->sleutel == sleutel) return lijst->Records(i);
  return nullptr;
}
template <class R>
R* ZoekSleutel(const std::string& sleutel, const std::unique_ptr<TLijst<R>>& lijst) {
  return ZoekSleutel(sleutel, lijst.get());
}

// ---------------------------------------------------------------------------
// Field reading and value conversions

template <class R>
struct TVeld;

// What the reader needs to put a field straight into its member, without the
// field's conversion function: a text, an integer of at most 32 bits or a
// Boolean, at a fixed place in the record, with a fixed default.
struct TSnelVeld {
  enum class Soort : uint8_t { Geen, Tekst, Geheel, Vlag };
  Soort soort = Soort::Geen;
  uint8_t breedte = 0;     // bytes of an integer member
  size_t plaats = 0;       // of the member in the record
  uint32_t standaard = 0;  // an integer's default (its low bytes count), or the Boolean's
  std::string standaardTekst;
};

// The fields of a line one by one: the text up to the next TAB, absent for an
// empty field and past the end of the line. ok turns false when a field ends
// beyond position 65,535 of the remaining line (the line is then unreadable).
// (The side files cut their fields with veldlezer::VolgendVeld.)
class TVeldLezer {
 public:
  explicit TVeldLezer(std::string_view regel) : rest_(regel) {}
  std::optional<std::string_view> Volgend(bool& ok);

  // The next field into the record; false when the line is unreadable. The
  // forms the writers produce (a text, decimal digits with an optional minus,
  // TRUE or FALSE, an empty field) go straight into a field's member when it
  // has one (snel); any other form, and every other field, goes through the
  // field's conversion, which gives the same value for every form.
  template <class R>
  bool Lees(const TVeld<R>& v, R& r, bool snel = true) {
    if (snel && v.snel.soort != TSnelVeld::Soort::Geen) {
      const Uitkomst u = LeesSnel(v.snel, reinterpret_cast<char*>(std::addressof(r)));
      if (u != Uitkomst::Anders) return u == Uitkomst::Goed;
    }
    bool ok = true;
    auto w = Volgend(ok);
    return ok && v.lees(r, w);
  }

  // Fields van, van + 1, ... of a record's description (their straight
  // ways, velden[i] for field i), read straight in as Lees does, up to the
  // first that must go through its conversion (no straight way, or another
  // form) or the end (n). Returns that field's index; ok turns false when
  // the line is unreadable.
  size_t LeesSnelReeks(const TSnelVeld* velden, size_t van, size_t n, char* record, bool& ok);

 private:
  enum class Uitkomst { Goed, Onleesbaar, Anders };
  Uitkomst LeesSnel(const TSnelVeld& s, char* record);

  std::string_view rest_;
  bool op_ = false;
};

// Decimal with an optional sign (leading blanks allowed), or hexadecimal
// after "$" or "0x"; false for anything else or outside 32 bits.
bool TekstNaarGeheel(std::string_view tekst, int32_t& waarde);
bool TekstNaarGeheel64(std::string_view tekst, int64_t& waarde);
// "TRUE" / "FALSE" in any letter case, or an integer (0 is false).
bool TekstNaarBoolean(std::string_view tekst, bool& waarde);
// Appends a text field; TAB, CR and LF become blanks.
void VoegTekstToe(std::string& uit, std::string_view tekst);

// ---------------------------------------------------------------------------
// Field descriptions

template <class R>
struct TVeld {
  int positie = 0;
  // Stores the value (absent: nullopt) in the record; false makes the line unreadable.
  std::function<bool(R&, std::optional<std::string_view>)> lees;
  // Appends the field's text to the line (without its TAB).
  std::function<void(const R&, std::string&)> schrijf;
  // For a plain member with a fixed default: the same reading without lees.
  TSnelVeld snel;
};

namespace detail {
template <class R, class A>
using VeldType = std::remove_cvref_t<std::invoke_result_t<const A&, R&>>;

template <class R, class D>
constexpr bool kVasteStandaard = !std::is_invocable_v<const D&, const R&>;

// The place of the accessor's member in a record, found on a record made for
// it; false when the accessor does not lead into the record itself.
template <class R, class A>
bool PlaatsVan(const A& toegang, size_t& plaats) {
  static R proef{};
  const auto begin = reinterpret_cast<std::uintptr_t>(std::addressof(proef));
  const auto lid = reinterpret_cast<std::uintptr_t>(std::addressof(std::invoke(toegang, proef)));
  if (lid < begin || lid >= begin + sizeof(R)) return false;
  plaats = lid - begin;
  return true;
}

// A default is a value, or a function of the record read so far.
template <class T, class R, class D>
T Standaard(const D& d, const R& r) {
  if constexpr (std::is_invocable_v<const D&, const R&>)
    return static_cast<T>(d(r));
  else
    return static_cast<T>(d);
}
}  // namespace detail

// The accessor is a pointer to a member (&TFileLoko::naam) or a generic
// lambda returning a reference ([](auto& r) -> auto& { return r.functie[0]; }).

// Text; absent gives the default.
template <class R, class A, class D = const char*>
TVeld<R> Tekst(int positie, A toegang, D standaard = "") {
  TVeld<R> v{positie,
             [=](R& r, std::optional<std::string_view> v) {
               if (v)
                 std::invoke(toegang, r).assign(v->data(), v->size());
               else
                 std::invoke(toegang, r) = detail::Standaard<std::string>(standaard, r);
               return true;
             },
             [=](const R& r, std::string& uit) { VoegTekstToe(uit, std::invoke(toegang, const_cast<R&>(r))); },
             {}};
  if constexpr (detail::kVasteStandaard<R, D> && std::is_same_v<detail::VeldType<R, A>, std::string>) {
    if (detail::PlaatsVan<R>(toegang, v.snel.plaats)) {
      v.snel.soort = TSnelVeld::Soort::Tekst;
      v.snel.standaardTekst = std::string(standaard);
    }
  }
  return v;
}

// Integer of the member's width: a narrower member keeps the low bits of the
// 32-bit number; a text that is no number makes the line unreadable.
template <class R, class A, class D>
TVeld<R> Geheel(int positie, A toegang, D standaard) {
  using T = detail::VeldType<R, A>;
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
  TVeld<R> v{positie,
             [=](R& r, std::optional<std::string_view> v) {
               if (!v) {
                 std::invoke(toegang, r) = detail::Standaard<T>(standaard, r);
                 return true;
               }
               int32_t n = 0;
               if (!TekstNaarGeheel(*v, n)) return false;
               std::invoke(toegang, r) = static_cast<T>(static_cast<uint32_t>(n));
               return true;
             },
             [=](const R& r, std::string& uit) {
               T w = std::invoke(toegang, const_cast<R&>(r));
               if constexpr (std::is_signed_v<T>)
                 uit += std::to_string(static_cast<int64_t>(w));
               else
                 uit += std::to_string(static_cast<uint64_t>(w));
             },
             {}};
  if constexpr (detail::kVasteStandaard<R, D> && sizeof(T) <= 4) {
    if (detail::PlaatsVan<R>(toegang, v.snel.plaats)) {
      v.snel.soort = TSnelVeld::Soort::Geheel;
      v.snel.breedte = static_cast<uint8_t>(sizeof(T));
      v.snel.standaard = static_cast<uint32_t>(static_cast<T>(standaard));
    }
  }
  return v;
}

// Boolean, "TRUE" / "FALSE".
template <class R, class A, class D>
TVeld<R> Vlag(int positie, A toegang, D standaard) {
  TVeld<R> v{positie,
             [=](R& r, std::optional<std::string_view> v) {
               if (!v) {
                 std::invoke(toegang, r) = detail::Standaard<bool>(standaard, r);
                 return true;
               }
               bool b = false;
               if (!TekstNaarBoolean(*v, b)) return false;
               std::invoke(toegang, r) = b;
               return true;
             },
             [=](const R& r, std::string& uit) { uit += std::invoke(toegang, const_cast<R&>(r)) ? "TRUE" : "FALSE"; },
             {}};
  if constexpr (detail::kVasteStandaard<R, D> && std::is_same_v<detail::VeldType<R, A>, bool>) {
    if (detail::PlaatsVan<R>(toegang, v.snel.plaats)) {
      v.snel.soort = TSnelVeld::Soort::Vlag;
      v.snel.standaard = static_cast<bool>(standaard) ? 1 : 0;
    }
  }
  return v;
}

// Boolean stored inverted: the file holds the opposite of the member;
// standaardInBestand is the file's value for an absent field.
template <class R, class A>
TVeld<R> OmgekeerdeVlag(int positie, A toegang, bool standaardInBestand) {
  return {positie,
          [=](R& r, std::optional<std::string_view> v) {
            bool b = standaardInBestand;
            if (v && !TekstNaarBoolean(*v, b)) return false;
            std::invoke(toegang, r) = !b;
            return true;
          },
          [=](const R& r, std::string& uit) { uit += std::invoke(toegang, const_cast<R&>(r)) ? "FALSE" : "TRUE"; }};
}

// Integer read like Geheel but always written as the fixed text (old fields
// kept for conversion, format marks).
template <class R, class A, class D>
TVeld<R> VastGeschreven(int positie, A toegang, D standaard, std::string vast) {
  TVeld<R> v = Geheel<R>(positie, toegang, standaard);
  v.schrijf = [vast](const R&, std::string& uit) { uit += vast; };
  return v;
}

// Anything else: a reader and a writer of one's own.
template <class R>
TVeld<R> Eigen(int positie, std::function<bool(R&, std::optional<std::string_view>)> lees,
               std::function<void(const R&, std::string&)> schrijf) {
  return {positie, std::move(lees), std::move(schrijf), {}};
}

// A field that is not kept: whatever it holds is passed over, and it is
// written as the fixed text.
template <class R>
TVeld<R> Genegeerd(int positie, std::string vast) {
  return Eigen<R>(
      positie, [](R&, std::optional<std::string_view>) { return true; },
      [vast](const R&, std::string& uit) { uit += vast; });
}

template <class R>
struct TTabelBeschrijving {
  std::string tag;     // "LOKO"
  std::string teller;  // identifier counter of GeefUniekNr ("loko"); empty: new records get 0
  std::vector<TVeld<R>> velden;  // positions 2, 3, ... in order
  std::function<std::string(const R&)> sorteerTekst;
  // Optional: conversions after the last field; false makes the line unreadable.
  std::function<bool(R&)> naLaatsteVeld;
  // Optional: after a template's fields were copied in; false makes the line unreadable.
  std::function<bool(R&)> naSjabloon;
  // Optional: what a save changes in the record (applied to the written line,
  // and to the record once the save has succeeded).
  std::function<void(R&)> bijOpslaan;
};

// ---------------------------------------------------------------------------
// File passes, shared by every table

// The whole file; false when it cannot be read.
bool LeesHeelBestand(const std::string& pad, std::string& inhoud);
// The database folder of the open database, ending in '/'.
std::string DatabaseMap();
// The path of a ".dba" file: stam (full path without extension) + ".dba", or
// "zord.dba" of the open database for an empty stam; letter case ignored.
std::string HoofdbestandPad(const std::string& stam = {});

enum class TRegelKeus { Houden, Weglaten, Achteraan };

// One pass over the lines of the file into a new file: each line is kept,
// left out or moved behind the new lines; the new lines follow the kept ones.
// In repair mode lines of unknown tags and lines whose first field repeats an
// earlier one are left out too. Then the safe swap. Nothing is written when
// nothing changes. False (with the reason) leaves the file as it was.
bool HerschrijfBestand(const std::string& pad, const std::function<TRegelKeus(std::string_view)>& keus,
                       const std::vector<std::string>& nieuweRegels, std::string& fout);

// Does the line belong to this tag (its first four characters, letter case
// ignored)? And to this key: the first field is the tag and the identifier
// (or the text key) of the record.
bool RegelVanTag(std::string_view regel, std::string_view tag);
bool RegelMetSleutel(std::string_view regel, std::string_view tag, int32_t id);
bool RegelMetSleutel(std::string_view regel, std::string_view tag, std::string_view sleutel);
// The identifier in a line's key; false when it is no number of 0 or more.
bool SleutelId(std::string_view regel, int32_t& id);

// The operator's message for a failed save or delete.
void MeldSchrijfFout(const std::string& wat, const std::string& fout);
// Deletes files of the database folder (paths relative to it, letter case ignored).
void VerwijderBestanden(const std::vector<std::string>& relatievePaden);

// The identifier for a new record of the table with counter `sleutel`: the
// larger of the candidate and the counter in section "UniekNr" of the open
// per-database settings plus one, written back; the candidate unchanged while
// no settings file is open. (The main window's unique-number service.)
int GeefUniekNr(int kandidaat, const std::string& sleutel);

// ---------------------------------------------------------------------------
// The generic table

// Line numbers by identifier (0 or more) while a table loads. A file mostly
// holds a tag's keys in rising order: those follow one another in a list,
// which a key above its last cannot be in. The other keys go to open
// addressing in a table of a power of two places, so that the keys of a large
// table cost no allocation each.
class TGetalKaart {
 public:
  // Stores waarde for sleutel and returns true; when the key is held already,
  // returns false with its value in eerder and changes nothing.
  bool Voeg(int32_t sleutel, int waarde, int& eerder) {
    // A key above every one in the list is in neither part: every key in the
    // table was below the list's last when it came.
    if (oplopend_.empty() || sleutel > oplopend_.back().sleutel) {
      oplopend_.push_back({sleutel, waarde});
      return true;
    }
    auto it = std::lower_bound(oplopend_.begin(), oplopend_.end(), sleutel,
                               [](const Vak& v, int32_t k) { return v.sleutel < k; });
    if (it != oplopend_.end() && it->sleutel == sleutel) {
      eerder = it->waarde;
      return false;
    }
    if ((aantal_ + 1) * 2 > vakken_.size()) Groei();
    Vak& v = Zoek(sleutel);
    if (v.sleutel == sleutel) {
      eerder = v.waarde;
      return false;
    }
    v = {sleutel, waarde};
    ++aantal_;
    return true;
  }
  void clear() {
    oplopend_.clear();
    oplopend_.shrink_to_fit();
    vakken_.clear();
    aantal_ = 0;
  }
  // Room for aantal keys in rising order.
  void Reserveer(size_t aantal) { oplopend_.reserve(aantal); }

 private:
  struct Vak {
    int32_t sleutel = -1;  // -1: free
    int waarde = 0;
  };
  // The high bits of the product spread identifiers that share their low bits.
  Vak& Zoek(int32_t sleutel) {
    const size_t masker = vakken_.size() - 1;
    size_t i = (static_cast<uint64_t>(static_cast<uint32_t>(sleutel)) * 0x9E3779B97F4A7C15ull) >> schuif_;
    while (vakken_[i].sleutel != -1 && vakken_[i].sleutel != sleutel) i = (i + 1) & masker;
    return vakken_[i];
  }
  void Groei() {
    std::vector<Vak> oud;
    oud.swap(vakken_);
    vakken_.assign(oud.empty() ? 64 : oud.size() * 2, Vak{});
    schuif_ = 64;
    for (size_t n = vakken_.size(); n > 1; n >>= 1) --schuif_;
    for (const Vak& v : oud)
      if (v.sleutel != -1) Zoek(v.sleutel) = v;
  }
  std::vector<Vak> oplopend_;
  std::vector<Vak> vakken_;
  size_t aantal_ = 0;
  int schuif_ = 64;
};

class TTabelBasis {
 public:
  virtual ~TTabelBasis() = default;
  virtual const std::string& Tag() const = 0;
  // Loading: create the list when missing, empty it, forget the keys seen.
  virtual void BeginLaden() = 0;
  // The contents of the file the lines that follow are taken from (the
  // records' lines stay places in it), and how many of them are this tag's.
  virtual void ZetBron(std::shared_ptr<const std::string> bron, size_t regels) = 0;
  // One line of the file (line number from 1); problems go to meldingen.
  virtual void LaadRegel(std::string_view regel, int nummer, std::vector<std::string>& meldingen) = 0;
  virtual void EindeLaden() = 0;
  // Free the records and the list.
  virtual void Sluit() = 0;
};

// Every table of the main database file, for loading and closing.
std::vector<TTabelBasis*> AlleTabellen();

template <class R>
class TTabel final : public TTabelBasis {
 public:
  static constexpr bool kTekstSleutel = requires(R r) { r.sleutel; };

  TTabel(TTabelBeschrijving<R> b, std::unique_ptr<TLijst<R>>& lijst) : b_(std::move(b)), lijst_(lijst) {
    for (size_t i = 0; i < b_.velden.size(); ++i)
      if (b_.velden[i].positie != static_cast<int>(i) + 2)
        throw std::logic_error("Veldposities van " + b_.tag + " lopen niet door bij " +
                               std::to_string(b_.velden[i].positie));
    snel_.reserve(b_.velden.size());
    for (const auto& v : b_.velden) snel_.push_back(v.snel);
  }

  const std::string& Tag() const override { return b_.tag; }
  const TTabelBeschrijving<R>& Beschrijving() const { return b_; }

  // Parse one line. Two ESC characters ask for a record with all defaults and
  // a new identifier that is not added to the list: the caller owns it (also
  // when the list does not exist). Any other line, the empty one included
  // (a new record), is added. With a template, all its fields are copied in
  // and the new identifier kept. None when the line is unreadable.
  R* Lees(const std::string& regel, const R* sjabloon = nullptr) {
    bool standaardRegel = regel == "\x1b\x1b";
    Uitkomst u;
    auto r = LeesRecord(standaardRegel ? std::string_view() : std::string_view(regel), sjabloon, u);
    if (!r) return nullptr;
    if (standaardRegel || !lijst_) return r.release();
    if (BestaatAl(*r)) return nullptr;  // only in repair mode
    R* p = r.get();
    std::string tekst = b_.sorteerTekst(*p);
    lijst_->Add(tekst, std::move(r));
    return p;
  }

  // The line of a record as it is written, without CR LF.
  std::string Regel(const R& r) const {
    std::string uit = b_.tag;
    if constexpr (kTekstSleutel)
      VoegTekstToe(uit, r.sleutel);
    else
      uit += std::to_string(r.id);
    uit += '\t';
    for (const auto& v : b_.velden) {
      v.schrijf(r, uit);
      uit += '\t';
    }
    return uit;
  }

  // Save one record. The main file: the record's own line is replaced and
  // moves to the end. stam: the main file of another database, where the lines
  // of the record's key are replaced. alle: append without replacing. The list
  // item then gets lijstTekst (when given) or the sort text, and the list is
  // sorted again when that text changed (not with alle).
  bool Schrijf(R* r, const std::string& stam = {}, bool alle = false, const std::string* lijstTekst = nullptr) {
    if (!r) return false;
    std::string wat = b_.tag + SleutelTekst(*r);
    if (!GeldigeSleutel(*r)) {
      MeldSchrijfFout(wat, "het record heeft geen geldige sleutel");
      return false;
    }
    R kopie = *r;
    if (b_.bijOpslaan) b_.bijOpslaan(kopie);
    std::string nieuw = Regel(kopie);
    int idx = lijst_ ? lijst_->IndexOf(r) : -1;
    std::string pad = HoofdbestandPad(stam);
    std::function<TRegelKeus(std::string_view)> keus;
    if (!stam.empty()) {
      keus = [&](std::string_view l) { return EigenSleutel(l, *r) ? TRegelKeus::Weglaten : TRegelKeus::Houden; };
    } else if (alle) {
      keus = [](std::string_view) { return TRegelKeus::Houden; };
    } else {
      auto eigen = EigenRegelKiezer(idx >= 0 ? std::string(lijst_->Regel(idx)) : std::string(), *r);
      keus = [this, r, eigen](std::string_view l) mutable {
        if (eigen(l)) return TRegelKeus::Weglaten;
        return EigenSleutel(l, *r) ? TRegelKeus::Achteraan : TRegelKeus::Houden;
      };
    }
    std::string fout;
    if (!HerschrijfBestand(pad, keus, {nieuw}, fout)) {
      MeldSchrijfFout(wat, fout);
      return false;
    }
    if (b_.bijOpslaan) b_.bijOpslaan(*r);
    if (idx >= 0) {
      if (stam.empty()) lijst_->ZetRegel(idx, nieuw);
      std::string tekst = lijstTekst ? *lijstTekst : b_.sorteerTekst(*r);
      if (alle || tekst != lijst_->Strings(idx)) lijst_->ZetTekst(idx, tekst, !alle);
    }
    return true;
  }

  // Save every record of the list in one pass: the records' lines leave their
  // places and follow, in list order, at the end of the file; the tag's lines
  // that belong to no record (passed over when loading) come after them.
  bool SchrijfAlle() {
    if (!lijst_) return true;
    std::unordered_map<std::string_view, int> bekend;
    std::vector<std::string> nieuw;
    nieuw.reserve(static_cast<size_t>(lijst_->Count()));
    for (int i = 0; i < lijst_->Count(); ++i) {
      const R& r = *lijst_->Records(i);
      if (!GeldigeSleutel(r)) {
        MeldSchrijfFout("alle " + b_.tag + "-records", "record " + SleutelTekst(r) + " heeft geen geldige sleutel");
        return false;
      }
      if (!lijst_->Regel(i).empty()) ++bekend[lijst_->Regel(i)];
      R kopie = r;
      if (b_.bijOpslaan) b_.bijOpslaan(kopie);
      nieuw.push_back(Regel(kopie));
    }
    auto keus = [&](std::string_view l) {
      if (!RegelVanTag(l, b_.tag)) return TRegelKeus::Houden;
      auto it = bekend.find(l);
      if (it != bekend.end() && it->second > 0) {
        --it->second;
        return TRegelKeus::Weglaten;
      }
      return TRegelKeus::Achteraan;
    };
    std::string fout;
    if (!HerschrijfBestand(HoofdbestandPad(), keus, nieuw, fout)) {
      MeldSchrijfFout("alle " + b_.tag + "-records", fout);
      return false;
    }
    for (int i = 0; i < lijst_->Count(); ++i) {
      R& r = *lijst_->Records(i);
      if (b_.bijOpslaan) b_.bijOpslaan(r);
      lijst_->ZetRegel(i, nieuw[static_cast<size_t>(i)]);
      lijst_->ZetTekst(i, b_.sorteerTekst(r), false);
    }
    lijst_->Sort();
    return true;
  }

  // Delete a record of the list: its line leaves the file, then the side files
  // go (paths in the database folder, letter case ignored), then the record.
  // False, with everything as it was, when the file cannot be rewritten or the
  // record is not in the list.
  bool Verwijder(R* r, const std::vector<std::string>& bijbestanden = {}) {
    if (!r || !lijst_) return false;
    int idx = lijst_->IndexOf(r);
    if (idx < 0) return false;
    auto eigen = EigenRegelKiezer(std::string(lijst_->Regel(idx)), *r);
    auto keus = [eigen](std::string_view l) mutable { return eigen(l) ? TRegelKeus::Weglaten : TRegelKeus::Houden; };
    std::string fout;
    if (!HerschrijfBestand(HoofdbestandPad(), keus, {}, fout)) {
      MeldSchrijfFout(b_.tag + SleutelTekst(*r), fout);
      return false;
    }
    VerwijderBestanden(bijbestanden);
    lijst_->Delete(idx);
    return true;
  }

  void Leeg() {
    if (lijst_) lijst_->Clear();
  }

  // A new identifier (0 for a table without a counter).
  int32_t NieuwId() const {
    if (b_.teller.empty()) return 0;
    int64_t hoogste = hoogsteGezien_;
    if (lijst_)
      for (int i = 0; i < lijst_->Count(); ++i) hoogste = std::max<int64_t>(hoogste, lijst_->Records(i)->id);
    int64_t kandidaat = hoogste + 1;
    if (kandidaat > INT32_MAX) throw std::overflow_error("Geen nieuw nummer meer voor " + b_.tag);
    return GeefUniekNr(static_cast<int>(kandidaat), b_.teller);
  }

  // Loading
  void BeginLaden() override {
    if (!lijst_) lijst_ = std::make_unique<TLijst<R>>();
    lijst_->Clear();
    hoogsteGezien_ = 0;
    geladen_.clear();
  }

  void ZetBron(std::shared_ptr<const std::string> bron, size_t regels) override {
    lijst_->ZetBron(std::move(bron));
    lijst_->Reserveer(regels);
    lijst_->ReserveerBlok(regels);
    if constexpr (kTekstSleutel)
      geladen_.reserve(regels);
    else
      geladen_.Reserveer(regels);
  }

  void LaadRegel(std::string_view regel, int nummer, std::vector<std::string>& meldingen) override {
    // The place of the line, made only for a message.
    auto plaats = [&] { return "Regel " + std::to_string(nummer) + " van zord.dba (" + b_.tag + ")"; };
    Uitkomst u;
    typename TLijst<R>::Nieuw r(*lijst_);
    if (!LeesIn(regel, nullptr, *r, u)) {
      if constexpr (!kTekstSleutel) {
        int32_t id = 0;
        if (SleutelId(regel, id)) hoogsteGezien_ = std::max<int64_t>(hoogsteGezien_, id);
      }
      if (u == Uitkomst::OngeldigeSleutel)
        meldingen.push_back(plaats() + ": de sleutel \"" + std::string(EersteVeld(regel)) + "\" " +
                            (kTekstSleutel ? "is leeg" : "is geen geldig nummer") +
                            "; de regel is overgeslagen en blijft in het bestand staan.");
      else
        meldingen.push_back(plaats() + " is onleesbaar; de regel is overgeslagen en blijft in het bestand staan.");
      return;
    }
    int eerder = 0;
    bool nieuw = false;
    if constexpr (kTekstSleutel) {
      auto [it, n] = geladen_.emplace(r->sleutel, nummer);
      eerder = it->second, nieuw = n;
    } else {
      // A line that reads has its identifier from its own key.
      hoogsteGezien_ = std::max<int64_t>(hoogsteGezien_, r->id);
      nieuw = geladen_.Voeg(r->id, nummer, eerder);
    }
    if (!nieuw) {
      meldingen.push_back(plaats() + ": " + b_.tag + SleutelTekst(*r) + " staat ook al op regel " +
                          std::to_string(eerder) + "; deze regel is overgeslagen en blijft in het bestand staan.");
      return;
    }
    std::string tekst = b_.sorteerTekst(*r);
    lijst_->AppendNieuw(std::move(tekst), r, regel);
  }

  void EindeLaden() override {
    geladen_.clear();
    if (lijst_) lijst_->Sort();
  }

  void Sluit() override { lijst_.reset(); }

 private:
  enum class Uitkomst { Goed, Onleesbaar, OngeldigeSleutel };

  static std::string_view EersteVeld(std::string_view regel) { return regel.substr(0, regel.find('\t')); }

  static std::string SleutelTekst(const R& r) {
    if constexpr (kTekstSleutel)
      return r.sleutel;
    else
      return std::to_string(r.id);
  }
  static bool GeldigeSleutel(const R& r) {
    if constexpr (kTekstSleutel)
      return !r.sleutel.empty();
    else
      return r.id >= 0;
  }
  bool EigenSleutel(std::string_view regel, const R& r) const {
    if constexpr (kTekstSleutel)
      return RegelMetSleutel(regel, b_.tag, r.sleutel);
    else
      return RegelMetSleutel(regel, b_.tag, r.id);
  }
  bool BestaatAl(const R& r) const;

  // Picks, in one pass over the file, the line that loading took for this
  // record: the line it remembers, or (a record made by parsing a line, which
  // remembers none) the first line of its key that reads. Lines that loading
  // passed over are never picked. The chooser keeps its own state, so it can
  // be copied into a pass that runs later.
  std::function<bool(std::string_view)> EigenRegelKiezer(std::string bekend, const R& r) {
    return [this, bekend = std::move(bekend), &r, gevonden = false](std::string_view l) mutable {
      if (gevonden) return false;
      if (!bekend.empty()) {
        gevonden = l == bekend;
      } else if (EigenSleutel(l, r)) {
        Uitkomst u;
        gevonden = LeesRecord(l, nullptr, u) != nullptr;
      }
      return gevonden;
    };
  }

  std::unique_ptr<R> LeesRecord(std::string_view regel, const R* sjabloon, Uitkomst& u) {
    auto r = std::make_unique<R>();
    if (!LeesIn(regel, sjabloon, *r, u)) return nullptr;
    return r;
  }

  // Reads the line into r, a record with its defaults; false when the line
  // is unreadable (r is then half filled).
  bool LeesIn(std::string_view regel, const R* sjabloon, R& r, Uitkomst& u) {
    u = Uitkomst::Onleesbaar;
    TVeldLezer lezer(regel);
    bool ok = true;
    auto sleutel = lezer.Volgend(ok);
    if (!ok) return false;
    if (sleutel) {
      std::string_view k = sleutel->size() > 4 ? sleutel->substr(4, 999) : std::string_view();
      if constexpr (kTekstSleutel) {
        if (k.empty()) {
          u = Uitkomst::OngeldigeSleutel;
          return false;
        }
        r.sleutel = std::string(k);
      } else {
        int32_t id = -1;
        if (!TekstNaarGeheel(k, id) || id < 0) {
          u = Uitkomst::OngeldigeSleutel;
          return false;
        }
        r.id = id;
      }
    } else {
      if constexpr (kTekstSleutel) {
        u = Uitkomst::OngeldigeSleutel;
        return false;
      } else {
        // A new record: when no identifier is left the operator is told here,
        // where the record is made, and no record comes of it.
        try {
          r.id = NieuwId();
        } catch (const std::overflow_error&) {
          platform::Bericht("Er kan geen nieuw " + b_.tag + "-record worden gemaakt: er is geen nieuw nummer meer vrij.",
                            platform::BerichtSoort::Fout);
          return false;
        }
      }
    }
    // Runs of fields with a straight way into their members are read in
    // one call; a field without one, or in another form, through its
    // conversion.
    char* plek = reinterpret_cast<char*>(std::addressof(r));
    const size_t n = b_.velden.size();
    for (size_t i = 0; i < n; ++i) {
      i = lezer.LeesSnelReeks(snel_.data(), i, n, plek, ok);
      if (!ok) return false;
      if (i == n) break;
      if (!lezer.Lees(b_.velden[i], r, false)) return false;
    }
    if (b_.naLaatsteVeld && !b_.naLaatsteVeld(r)) return false;
    if (sjabloon) {
      R eigen = r;
      r = *sjabloon;
      if constexpr (kTekstSleutel)
        r.sleutel = eigen.sleutel;
      else
        r.id = eigen.id;
      if (b_.naSjabloon && !b_.naSjabloon(r)) return false;
    }
    u = Uitkomst::Goed;
    return true;
  }

  TTabelBeschrijving<R> b_;
  // The fields' straight ways into the record, side by side.
  std::vector<TSnelVeld> snel_;
  std::unique_ptr<TLijst<R>>& lijst_;
  int64_t hoogsteGezien_ = 0;
  // The line that loading took for each key, by line number.
  std::conditional_t<kTekstSleutel, std::unordered_map<std::string, int>, TGetalKaart> geladen_;
};

// Repair mode (u_varia::HerstelModus): parsing drops a record whose key the
// list already holds.
bool InHerstelModus();

template <class R>
bool TTabel<R>::BestaatAl(const R& r) const {
  if (!InHerstelModus()) return false;
  if constexpr (kTekstSleutel)
    return ZoekSleutel(r.sleutel, lijst_) != nullptr;
  else
    return ZoekRecord(r.id, lijst_) != nullptr;
}

}  // namespace u_varfil

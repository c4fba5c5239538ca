#pragma once
// The switching command that every producer (track elements, siding groups,
// blocks, delayed jobs, the engine) appends to the main window's switching
// queue, and the queue itself. The cycle orders the queue by priority and
// arrival; the accessory decoder that owns the command at the head carries it
// out. The queue owns its records until they are taken off for good.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace u_varrdn {
class TWisselDec;     // an accessory decoder of the run-time model
class TOpstelSpoor;   // a siding group of the run-time model
}  // namespace u_varrdn
namespace Wissels {
class TWisselBasis;
class TSchakelaar;
}  // namespace Wissels

// Who asked for a command and is told when it is done: a track element (an
// uncoupler plans its switch-off, any other element has its reservation
// cleared) or a siding group; or nobody.
class TOpdrachtEigenaar {
 public:
  TOpdrachtEigenaar() = default;
  TOpdrachtEigenaar(std::nullptr_t) {}
  TOpdrachtEigenaar(Wissels::TWisselBasis* Element) : element_(Element) {}
  TOpdrachtEigenaar(u_varrdn::TOpstelSpoor* Groep) : groep_(Groep) {}

  Wissels::TWisselBasis* Element() const { return element_; }
  u_varrdn::TOpstelSpoor* OpstelSpoor() const { return groep_; }
  explicit operator bool() const { return element_ || groep_; }
  friend bool operator==(const TOpdrachtEigenaar&, const TOpdrachtEigenaar&) = default;

 private:
  Wissels::TWisselBasis* element_ = nullptr;
  u_varrdn::TOpstelSpoor* groep_ = nullptr;
};

struct TWisselOpdracht {
  u_varrdn::TWisselDec* Decoder = nullptr;   // executes it; none: dropped at the queue head
  uint16_t Nummer = 0;             // output number in the decoder's numbering
  uint8_t Code = 255;              // OM32 code (signal aspect code); 255 = none
  uint8_t Stand = 0;               // TWisselStand: 0 straight/off, 1 diverging/on, 7 blinking, 8 pulse
  uint8_t Prioriteit = 0;          // sort priority 0..3 (0 first)
  bool IsSein = false;             // for a signal
  bool Enkel = false;              // the decoder gives up its turn after this command
  bool IsOntkoppel = false;        // for an uncoupler
  int64_t Tijdstip = 0;            // 0 new; waiting for confirmation: next re-send; not armed: confirmed
  bool Modus1 = false;             // the producer's switching mode m: m <> 0
  bool Modus2 = false;             // m = 2
  uint16_t PulsTijd = 0;           // pulse or energize time in ms; 0 = the decoder's default
  uint8_t ExtraWaarde = 0;         // DINAMO pulse length in pulse state; a switch's extra value
  TOpdrachtEigenaar Eigenaar;      // told when the command is done
  Wissels::TSchakelaar* Schakelaar = nullptr;   // commands of special actions: the switch that takes it
  uint8_t EcosStand = 255;         // ECoS accessory position; 255 = none
  uint8_t EcosSoort = 0;           // ECoS accessory kind (0, 1 or 2)
  // How often the command was sent while waiting for the command station's
  // confirmation; after the last allowed send it is given up.
  uint8_t AantalVerzonden = 0;
};

// The switching queue: entries in queue order, each a sort text (empty while
// the entry is new) and its record.
class TWisselOpdrachtRij {
 public:
  struct Regel {
    std::string tekst;
    std::unique_ptr<TWisselOpdracht> opdracht;
  };

  // Appends a record at the end and returns it; the queue owns it.
  TWisselOpdracht* Voeg(std::unique_ptr<TWisselOpdracht> opdracht, std::string tekst = {}) {
    regels_.push_back({std::move(tekst), std::move(opdracht)});
    return regels_.back().opdracht.get();
  }
  size_t Aantal() const { return regels_.size(); }
  bool Leeg() const { return regels_.empty(); }
  TWisselOpdracht& operator[](size_t i) { return *regels_[i].opdracht; }
  const TWisselOpdracht& operator[](size_t i) const { return *regels_[i].opdracht; }
  const std::string& Tekst(size_t i) const { return regels_[i].tekst; }
  void ZetTekst(size_t i, std::string tekst) { regels_[i].tekst = std::move(tekst); }
  // Takes the first record out of the queue (the caller owns it then).
  std::unique_ptr<TWisselOpdracht> Neem() {
    if (regels_.empty()) return nullptr;
    auto r = std::move(regels_.front().opdracht);
    regels_.pop_front();
    return r;
  }
  // Releases the first record and drops its entry.
  void VerwijderEerste() {
    if (!regels_.empty()) regels_.pop_front();
  }
  // Orders the entries by their texts (plain byte order, equal texts keep
  // their order). With EersteVast the first entry stays in front.
  void SorteerOpTekst(bool EersteVast) {
    if (regels_.empty()) return;
    auto begin = regels_.begin() + (EersteVast ? 1 : 0);
    std::stable_sort(begin, regels_.end(), [](const Regel& a, const Regel& b) { return a.tekst < b.tekst; });
  }
  void Wis() { regels_.clear(); }

 private:
  std::deque<Regel> regels_;
};

// A list of timed commands: the due tick as decimal text and the record to
// queue then.
using TGetimedeOpdrachten = std::vector<std::pair<std::string, std::unique_ptr<TWisselOpdracht>>>;

#pragma once
// The switching-command record that the track elements append to the main
// window's switching queue, and the queue itself. The accessory decoders work
// the queue off from the front; the queue owns its records until a decoder
// takes one.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TWisselDec;   // an accessory decoder of the run-time model
namespace Wissels { class TWisselBasis; }

struct TWisselOpdracht {
  TWisselDec* Decoder = nullptr;     // decoder of the requested output
  uint16_t Nummer = 0;               // accessory number (address)
  uint8_t Om32Waarde = 255;          // value for an "OM32 Serial" signal, else 255
  uint8_t Waarde = 0;                // position or output value
  uint8_t Soort = 0;                 // 0 plain, 1 uncoupler, 2 plain signal, 3 other
  bool IsSein = false;
  bool Gewoon = false;
  bool IsOntkoppel = false;
  uint32_t Tijd = 0;                 // used by the decoder
  bool HeeftModus = false;
  bool Modus2 = false;
  uint16_t BekrachtigingsTijd = 0;   // ms; 0 = the decoder's default
  uint8_t Puls = 0;                  // pulse time of a switch
  Wissels::TWisselBasis* Element = nullptr;   // the element, on the last record of a call
  uint32_t Gereserveerd = 0;         // used by the decoder
  int8_t EcosExtra = -1;
  uint8_t Protocol = 0;              // 0 default, 1 Motorola, 2 DCC
};

// The switching queue: records in the order they were queued. Each entry
// carries a text (empty for the records of the elements) and its record.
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
  const TWisselOpdracht& operator[](size_t i) const { return *regels_[i].opdracht; }
  const std::string& Tekst(size_t i) const { return regels_[i].tekst; }
  // Takes the first record out of the queue (the caller owns it then).
  std::unique_ptr<TWisselOpdracht> Neem() {
    if (regels_.empty()) return nullptr;
    auto r = std::move(regels_.front().opdracht);
    regels_.pop_front();
    return r;
  }
  void Wis() { regels_.clear(); }

 private:
  std::deque<Regel> regels_;
};

// A decoder's list of timed commands: the due tick as decimal text and the
// record to send then.
using TGetimedeOpdrachten = std::vector<std::pair<std::string, std::unique_ptr<TWisselOpdracht>>>;

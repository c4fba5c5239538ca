#pragma once
// The Decoder63 output cards on the parallel printer ports LPT1 to LPT4. The
// part owns the state of the four ports: it starts the cards up, writes their
// commands (inverted on the port, each write checked), stops them at an
// emergency stop and closes them after a run.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace u_varrdn { class TMdiModel; }

namespace u_parallel {

// What the cards need of the rest of the program.
class TParallelOmgeving {
 public:
  virtual ~TParallelOmgeving() = default;
  virtual void SchrijfLog(uint32_t Categorie, const std::string& Tekst) = 0;
  virtual void ToonMelding(const std::string& Tekst) = 0;
  virtual void VoegMeldingToe(const std::string& Tekst) = 0;
  virtual void ZetStatusPaneel(int Paneel, const std::string& Tekst) = 0;
  virtual bool LogVensterOpen() = 0;
  // A port of the command station is configured.
  virtual bool IsPoortIngesteld() = 0;
  // Every write is checked against the value read back from the port.
  virtual bool IsNT() = 0;
  // An emergency stop at the end of the cycle, unless one is on.
  virtual void VraagNoodstop() = 0;
};

// The command the model's "P" decoders give a card (the cards answer it).
class TParallelUitvoer {
 public:
  virtual ~TParallelUitvoer() = default;
  // False when the write was refused by its check.
  virtual bool StuurParallelOpdracht(uint16_t Poort, uint8_t Serie, uint8_t Opdracht) = 0;
};

class TParallelKaarten : public TParallelUitvoer {
 public:
  // The cards are the "P" decoders of the model's accessory decoders.
  TParallelKaarten(u_varrdn::TMdiModel& Model, TParallelOmgeving& Omgeving);

  struct TLptPoort {
    int Nummer = 0;                 // -1 once closed after a run
    uint8_t Waarde = 0;             // last value written, as it stands on the port (inverted)
    int Adres = 0;                  // port address; 0 not open
    bool Geinitialiseerd = false;
    uint8_t Serie = 0;              // selected series
  };
  std::array<TLptPoort, 4> LptPoorten{};
  bool ParallelInit = false;        // the cards are being initialised
  // The cards must be initialised again before they take a command: a
  // wrong read-back sets it, the lifting of the emergency stop clears it
  // once they are.
  bool ParallelHerstel = false;

  // True when every card was initialised (or there is none).
  bool InitParallelleKaarten();
  void SluitParallelleKaarten();
  // Every open port of the four reset and logged "Sluit LPT" (end of a run).
  void SluitLptPoorten();
  // The end of a run: the cards stopped, then their ports released.
  void SluitParallel();
  bool StuurParallelOpdracht(uint16_t Poort, uint8_t Serie, uint8_t Opdracht) override;
  bool SchrijfLptPoort(int Poort, uint8_t Waarde);
  bool OpenLptPoort(int Nummer, int Adres);
  // The ports in use: the distinct addresses 1..4 of the "P" cards, in list order.
  std::vector<int> GeefParallellePoorten() const;
  // The card 1..4 has an open port.
  bool IsParallelKaartOpen(int Kaart) const;

  // Burn-out guard of the emergency stop: once the longest switching pulse
  // has ended, every open card of the "P" decoders gets the stop command.
  void VoorkomDoorbranden();
  // The guard's wait in ms, without processing messages; empty: a real
  // sleep. Tests put their own in.
  std::function<void(int)> WachtZonderBerichten;

 private:
  u_varrdn::TMdiModel& model_;
  TParallelOmgeving& omgeving_;
};

}  // namespace u_parallel

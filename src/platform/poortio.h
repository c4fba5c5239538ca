#pragma once
// The data register of the parallel printer ports LPT1 to LPT4, for the
// output cards that hang on them. On Linux a port is reached through the
// kernel's ppdev driver (/dev/parport0 for LPT1 and so on): the port is
// claimed exclusively when it is opened and released when it is closed.
// There is no raw port access. A test puts a recording fake in place.
#include <cstdint>
#include <string>

namespace platform {

class TPoortIO {
 public:
  virtual ~TPoortIO() = default;
  // Whether the driver is present at all; Fout gets the reason when not.
  virtual bool IsActief(std::string& Fout) = 0;
  // Opens and claims port Nummer (1..4); false with the reason in Fout.
  // Opening an open port again answers true.
  virtual bool Open(int Nummer, std::string& Fout) = 0;
  // Releases and closes the port (nothing when it is not open).
  virtual void Sluit(int Nummer) = 0;
  // Writes, respectively reads, the data register; false when the port is
  // not open or the driver refused.
  virtual bool Schrijf(int Nummer, uint8_t Waarde) = 0;
  virtual bool Lees(int Nummer, uint8_t& Waarde) = 0;
  // A diagnostic text: lines separated by TAB.
  virtual std::string Diagnose() = 0;
};

// The ppdev implementation. Ports are device files under Map.
class TPpdevPoortIO : public TPoortIO {
 public:
  explicit TPpdevPoortIO(std::string Map = "/dev");
  ~TPpdevPoortIO() override;
  TPpdevPoortIO(const TPpdevPoortIO&) = delete;
  TPpdevPoortIO& operator=(const TPpdevPoortIO&) = delete;

  bool IsActief(std::string& Fout) override;
  bool Open(int Nummer, std::string& Fout) override;
  void Sluit(int Nummer) override;
  bool Schrijf(int Nummer, uint8_t Waarde) override;
  bool Lees(int Nummer, uint8_t& Waarde) override;
  std::string Diagnose() override;
  // The device file of a port.
  std::string Apparaat(int Nummer) const;

 private:
  std::string map_;
  int fd_[4] = {-1, -1, -1, -1};
};

// The port layer in use; never null (the ppdev one until a test puts its own).
TPoortIO& PoortIO();
// Puts Io in place; nullptr restores the ppdev layer.
void ZetPoortIO(TPoortIO* Io);

}  // namespace platform

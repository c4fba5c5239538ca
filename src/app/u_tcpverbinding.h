#pragma once
// One connection of the crossing link or of the info service, and the
// numbers the two hand out to their connections: a number is never given out
// twice in a run (socket handles are reused), so a claim on a shared element
// can hold one after its connection has gone.
#include <cstdint>
#include <string>

#include "u_tick.h"

class QTcpSocket;

namespace u_tcpverbinding {

struct TTcpVerbinding {
  int Nummer = 0;
  QTcpSocket* Socket = nullptr;
  std::string Adres;
  std::string Buffer;                                // received bytes not yet framed
  int64_t FrameSinds = u_tick::kNietGewapend;       // an incomplete frame waits since
};

// One counter for the crossing link and the info service together.
class TVerbindingNummers {
 public:
  int Nieuw() { return volgend_++; }
  // Nummer was given out in this run (it may have gone since).
  bool IsUitgegeven(int Nummer) const { return Nummer > 0 && Nummer < volgend_; }

 private:
  int volgend_ = 1;
};

}  // namespace u_tcpverbinding

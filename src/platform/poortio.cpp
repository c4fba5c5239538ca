/*
 * Writes and reads the data register of four parallel ports through ioctl calls on their parport
 * device files. Open claims a port and keeps its descriptor in fd_; Schrijf and Lees work only
 * between Open and Sluit, which sets the entry back to -1. Callers get the layer from PoortIO,
 * which gives the object set with ZetPoortIO or else one shared ppdev object.
 */
#include "poortio.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// Borrowed, not owned: the object must outlive its use here, until ZetPoortIO puts another or
// nullptr in place.
TPoortIO* huidig = nullptr;

bool Geldig(int Nummer) { return Nummer >= 1 && Nummer <= 4; }

std::string Reden(int Fout) { return std::strerror(Fout); }

}  // namespace

TPpdevPoortIO::TPpdevPoortIO(std::string Map) : map_(std::move(Map)) {}

TPpdevPoortIO::~TPpdevPoortIO() {
  for (int n = 1; n <= 4; ++n) Sluit(n);
}

// LPT numbers count from 1 and device files from 0, so LPT2 is parport1.
std::string TPpdevPoortIO::Apparaat(int Nummer) const { return map_ + "/parport" + std::to_string(Nummer - 1); }

bool TPpdevPoortIO::IsActief(std::string& Fout) {
  // One existing device file is enough; whether it can be opened shows only in Open.
  for (int n = 1; n <= 4; ++n)
    if (::access(Apparaat(n).c_str(), F_OK) == 0) return true;
  Fout = "Geen parallelle poort gevonden (" + Apparaat(1) + " bestaat niet; is de module ppdev geladen?)";
  return false;
}

bool TPpdevPoortIO::Open(int Nummer, std::string& Fout) {
  if (!Geldig(Nummer)) {
    Fout = "Onbekende printerpoort LPT" + std::to_string(Nummer);
    return false;
  }
  if (fd_[Nummer - 1] >= 0) return true;
  const std::string pad = Apparaat(Nummer);
  const int fd = ::open(pad.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    Fout = "Kan " + pad + " niet openen: " + Reden(errno);
    return false;
  }
  // Exclusive: the registration fails at once while another driver (such as
  // lp) has the port, so the claim below never waits for another user.
  if (::ioctl(fd, PPEXCL) != 0 || ::ioctl(fd, PPCLAIM) != 0) {
    // The reason is built before close, which could overwrite errno.
    Fout = "Kan " + pad + " niet in gebruik nemen: " + Reden(errno);
    ::close(fd);
    return false;
  }
  int richting = 0;  // data lines as outputs
  ::ioctl(fd, PPDATADIR, &richting);
  fd_[Nummer - 1] = fd;
  return true;
}

void TPpdevPoortIO::Sluit(int Nummer) {
  // A port that is not open is passed over, which lets the destructor go through all four.
  if (!Geldig(Nummer) || fd_[Nummer - 1] < 0) return;
  ::ioctl(fd_[Nummer - 1], PPRELEASE);
  ::close(fd_[Nummer - 1]);
  fd_[Nummer - 1] = -1;
}

bool TPpdevPoortIO::Schrijf(int Nummer, uint8_t Waarde) {
  if (!Geldig(Nummer) || fd_[Nummer - 1] < 0) return false;
  unsigned char w = Waarde;
  return ::ioctl(fd_[Nummer - 1], PPWDATA, &w) == 0;
}

bool TPpdevPoortIO::Lees(int Nummer, uint8_t& Waarde) {
  if (!Geldig(Nummer) || fd_[Nummer - 1] < 0) return false;
  unsigned char w = 0;
  if (::ioctl(fd_[Nummer - 1], PPRDATA, &w) != 0) return false;
  // Set only after a successful read; on failure the caller's value stays.
  Waarde = w;
  return true;
}

std::string TPpdevPoortIO::Diagnose() {
  std::string t = "ppdev";
  for (int n = 1; n <= 4; ++n)
    t += "\tLPT" + std::to_string(n) + ": " + Apparaat(n) +
         (fd_[n - 1] >= 0 ? " open" : (::access(Apparaat(n).c_str(), F_OK) == 0 ? " aanwezig" : " afwezig"));
  return t;
}

TPoortIO& PoortIO() {
  // Built on the first call, even when a replacement is in use, and destroyed at program exit,
  // which closes ports still open.
  static TPpdevPoortIO ppdev;
  return huidig ? *huidig : ppdev;
}

void ZetPoortIO(TPoortIO* Io) { huidig = Io; }

}  // namespace platform

/*
 * Replaces a file by way of a temporary one: Open creates it, Schrijf adds bytes to it, and
 * Bevestig syncs, closes and renames it, in that order. The first failure is kept in fout_ and
 * makes the later steps refuse until the next Open. An fd_ of 0 or more means there is a temporary
 * file that Verwerp still has to close and remove. A counter shared by all writes lets a test make
 * one step of a chosen write fail.
 */
#include "veilig.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

SchrijfStap g_foutStap = SchrijfStap::Geen;
int g_foutTeller = 0;

// True when the injected failure is due at this step of this write.
bool GeinjecteerdeFout(SchrijfStap stap, bool& geteld) {
  if (g_foutStap == SchrijfStap::Geen) return false;
  // The counter drops once per write, not once per step. With Flushen and 2, the first write
  // lowers it to 1, the second to 0, and the second then fails in Bevestig.
  if (!geteld) {
    geteld = true;
    --g_foutTeller;
  }
  if (g_foutTeller == 0 && g_foutStap == stap) {
    // Switched off as it fires, so one request gives one failure.
    g_foutStap = SchrijfStap::Geen;
    return true;
  }
  return false;
}

std::string SysteemFout() { return std::strerror(errno); }

}  // namespace

void ForceerSchrijfFout(SchrijfStap stap, int nteSchrijfactie) {
  g_foutStap = stap;
  g_foutTeller = nteSchrijfactie;
}

std::string TijdelijkeNaam(const std::string& pad) {
  size_t slash = pad.find_last_of('/');
  size_t punt = pad.find_last_of('.');
  // A dot before the last slash belongs to a folder: "data.d/Baan" becomes "data.d/Baan.new".
  if (punt == std::string::npos || (slash != std::string::npos && punt < slash))
    return pad + ".new";
  return pad.substr(0, punt) + ".new";
}

VeiligBestand::VeiligBestand(std::string pad, std::string tijdelijk)
    : pad_(std::move(pad)), tijdelijk_(tijdelijk.empty() ? TijdelijkeNaam(pad_) : std::move(tijdelijk)) {}

VeiligBestand::~VeiligBestand() { Verwerp(); }

// Every write counts once against the injection counter; remember whether
// this one has been counted.
static thread_local bool t_geteld = false;

bool VeiligBestand::Faal(const std::string& tekst) {
  fout_ = tekst;
  mislukt_ = true;
  return false;
}

bool VeiligBestand::Open() {
  // Drops an unfinished earlier attempt, so the same object can be opened again.
  Verwerp();
  mislukt_ = false;
  fout_.clear();
  t_geteld = false;
  if (GeinjecteerdeFout(SchrijfStap::Openen, t_geteld))
    return Faal("Kan het bestand " + tijdelijk_ + " niet aanmaken");
  fd_ = ::open(tijdelijk_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) return Faal("Kan het bestand " + tijdelijk_ + " niet aanmaken: " + SysteemFout());
  return true;
}

bool VeiligBestand::Schrijf(std::string_view bytes) {
  if (fd_ < 0 || mislukt_) return false;
  if (GeinjecteerdeFout(SchrijfStap::Schrijven, t_geteld))
    return Faal("Schrijffout in " + tijdelijk_);
  // write may take fewer bytes than offered: when 4 of 10 go out, the next round offers the other
  // 6. An interrupted call is simply repeated.
  while (!bytes.empty()) {
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return Faal("Schrijffout in " + tijdelijk_ + ": " + SysteemFout());
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool VeiligBestand::Bevestig() {
  if (fd_ < 0 || mislukt_) {
    Verwerp();
    if (fout_.empty()) fout_ = "Het bestand " + pad_ + " is niet geopend";
    return false;
  }
  bool geforceerd = GeinjecteerdeFout(SchrijfStap::Flushen, t_geteld);
  // The contents must be on disk before the rename, or a power failure could leave the target's
  // name on an incomplete file.
  if (geforceerd || ::fsync(fd_) != 0) {
    std::string reden = geforceerd ? std::string("geforceerd") : SysteemFout();
    Faal("Kan " + tijdelijk_ + " niet wegschrijven: " + reden);
    Verwerp();
    return false;
  }
  ::close(fd_);
  // From here Verwerp does nothing, so a failed rename has to remove the temporary file itself.
  fd_ = -1;
  if (GeinjecteerdeFout(SchrijfStap::Hernoemen, t_geteld) ||
      std::rename(tijdelijk_.c_str(), pad_.c_str()) != 0) {
    Faal("Kan " + tijdelijk_ + " niet hernoemen naar " + pad_);
    ::unlink(tijdelijk_.c_str());
    return false;
  }
  // Make the rename itself durable.
  size_t slash = pad_.find_last_of('/');
  // The slash is kept, so "/Baan.dba" gives "/" and not an empty path.
  std::string map = slash == std::string::npos ? std::string(".") : pad_.substr(0, slash + 1);
  int dfd = ::open(map.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

void VeiligBestand::Verwerp() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
    ::unlink(tijdelijk_.c_str());
  }
}

bool SchrijfBestandVeilig(const std::string& pad, std::string_view inhoud, std::string* fout) {
  VeiligBestand b(pad);
  // Stops at the first step that fails; when Bevestig is not reached, the destructor removes the
  // temporary file.
  bool ok = b.Open() && b.Schrijf(inhoud) && b.Bevestig();
  if (!ok && fout) *fout = b.Fout();
  return ok;
}

std::optional<std::string> LeesBestand(const std::string& pad) {
  std::ifstream in(pad, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  // An empty file gives an empty string, not nullopt.
  if (in.bad()) return std::nullopt;
  return ss.str();
}

}  // namespace platform

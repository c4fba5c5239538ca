#pragma once
// Safe whole-file rewrite, used by every writer of the system: the new
// contents go into a temporary file beside the target, are flushed to disk,
// and the temporary file is renamed over the target. A failure at any step
// leaves the old file whole.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class SchrijfStap { Geen, Openen, Schrijven, Flushen, Hernoemen };

// Test seam: the n-th safe write from now (1 = the next one) fails at the
// given step. Geen switches the injection off.
void ForceerSchrijfFout(SchrijfStap stap, int nteSchrijfactie = 1);

// The name of the temporary file for a target: the same folder and stem with
// the extension ".new" ("Baan.dba" -> "Baan.new").
std::string TijdelijkeNaam(const std::string& pad);

class VeiligBestand {
 public:
  // tijdelijk: the temporary file; empty gives TijdelijkeNaam(pad).
  explicit VeiligBestand(std::string pad, std::string tijdelijk = {});
  ~VeiligBestand();
  VeiligBestand(const VeiligBestand&) = delete;
  VeiligBestand& operator=(const VeiligBestand&) = delete;

  bool Open();
  bool Schrijf(std::string_view bytes);
  // Flush, sync and rename over the target. False leaves the target as it was.
  bool Bevestig();
  // Drop the temporary file; the target stays as it was.
  void Verwerp();

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Fout() const { return fout_; }
  const std::string& Pad() const { return pad_; }
  const std::string& Tijdelijk() const { return tijdelijk_; }

 private:
  bool Faal(const std::string& tekst);
  std::string pad_;
  std::string tijdelijk_;
  std::string fout_;
  int fd_ = -1;
  bool mislukt_ = false;
};

// Write a whole file safely; false (with the reason in fout) leaves the old file.
bool SchrijfBestandVeilig(const std::string& pad, std::string_view inhoud,
                          std::string* fout = nullptr);

// The whole file as bytes; nullopt when it cannot be read.
std::optional<std::string> LeesBestand(const std::string& pad);

}  // namespace platform

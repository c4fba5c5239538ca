#pragma once
// The main window's side of the sounds and videos (u_geluiden): the requests
// of the window's parts go through it to the part, and it answers what the
// part asks of the window. The mute item "Geen gel&uid of video's" is the
// window's; this side reads and switches it. A test derives from it.
#include <cstdint>
#include <string>

#include "u_f_mdi.h"
#include "u_geluiden.h"

namespace u_f_mdi {

class Tf_mdi::TGeluidOmgeving : public u_geluiden::TGeluidOmgeving {
 public:
  explicit TGeluidOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}

  // ---- What the sounds ask of the window ----
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override;
  bool IsGeluidUit() override;
  void MeldLogischeGebeurtenis(int Soort) override;

  // ---- The window's requests ----
  // Plays (flags 0, 1 interrupt, 2 looped, 8 also when muted) or stops (4) a
  // sound; asked by the delayed jobs, the model host and the timers.
  virtual void SpeelGeluid(const std::string& Bestand, uint8_t Vlaggen, const std::string& Omschrijving);
  // Flag 0 toggles the mute item, 1 switches sound on, 2 off; the item's
  // handler runs as for a click. Without the item nothing changes.
  void ZetGeluid(uint8_t Soort);

 protected:
  Tf_mdi& mdi_;
};

}  // namespace u_f_mdi

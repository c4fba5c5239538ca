// The main window's side of the sounds and videos: the requests to the part
// u_geluiden and the mute item it reads and switches.
#include "u_f_mdi_geluiden.h"
#include "u_f_mdi_onderdelen.h"

#include <QAction>
#include <memory>
#include <utility>

#include "u_f_mdi.h"
#include "u_geluiden.h"

namespace u_f_mdi {

void Tf_mdi::TGeluidOmgeving::SchrijfLog(uint32_t Categorie, const std::string& Tekst) {
  mdi_.SchrijfLog(Categorie, Tekst);
}

bool Tf_mdi::TGeluidOmgeving::IsGeluidUit() { return mdi_.ma_mute && mdi_.ma_mute->isChecked(); }

void Tf_mdi::TGeluidOmgeving::MeldLogischeGebeurtenis(int Soort) { mdi_.MeldLogischeGebeurtenis(Soort); }

void Tf_mdi::TGeluidOmgeving::SpeelGeluid(const std::string& Bestand, uint8_t Vlaggen,
                                          const std::string& Omschrijving) {
  mdi_.Geluiden().SpeelGeluid(Bestand, Vlaggen, Omschrijving);
}

void Tf_mdi::TGeluidOmgeving::ZetGeluid(uint8_t Soort) {
  QAction* mute = mdi_.ma_mute;
  if (!mute) return;
  if (Soort == 0 || (Soort == 1 && mute->isChecked()) || (Soort == 2 && !mute->isChecked())) mute->trigger();
}

// ---- The window's sound side ----

Tf_mdi::TGeluidOmgeving& Tf_mdi::GeluidOmgeving() {
  // Only the window's side or a test's, derived from it, is ever put in place.
  return static_cast<TGeluidOmgeving&>(*onderdelen_->geluidOmgeving_);
}

void Tf_mdi::ZetGeluidOmgeving(std::unique_ptr<TGeluidOmgeving> Omgeving) {
  if (!Omgeving) Omgeving = std::make_unique<TGeluidOmgeving>(*this);
  Geluiden().ZetOmgeving(*Omgeving);
  onderdelen_->geluidOmgeving_ = std::move(Omgeving);
}

}  // namespace u_f_mdi

#include "u_varrdn.h"

#include "berichten.h"

namespace u_varrdn {

TMdiModel* f_mdi = nullptr;

TMdiModel::TMdiModel() = default;

TMdiModel::~TMdiModel() {
  VrijgevenModelLijsten();
  if (f_mdi == this) f_mdi = nullptr;
}

void TMdiModel::ToonMelding(const std::string& Tekst) { platform::ToonMelding(Tekst); }

void TMdiModel::VoegMeldingToe(const std::string& Tekst) { platform::LogRegel(Tekst); }

void TMdiModel::SchrijfLog(uint32_t, const std::string& Tekst) { platform::LogRegel(Tekst); }

// Services for the engine's run records: inert until the main window overrides them.
void TMdiModel::SorteerLokken(u_lok::TLokRij*) {}
void TMdiModel::VerversLokOverzicht(u_lok::TLokRij*) {}

void TMdiModel::VrijgevenModelLijsten() {
  // Each model unit frees its own objects here as it comes in.
  Blokken.clear();
  Bezetmelders.clear();
  Bezetmeldpunten.clear();
  ParallelDecoders.clear();
  WisselDecoders.clear();
}

}  // namespace u_varrdn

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

void TMdiModel::VrijgevenModelLijsten() {
  // Each model unit frees its own objects here as it comes in.
  // Accessory decoders and the switching queue (first: the route releases
  // and the queued commands refer to blocks and decoders).
  VrijgevenDecoders();
  Blokken.clear();
  Bezetmelders.clear();
  Bezetmeldpunten.clear();
  ParallelDecoders.clear();
  WisselDecoders.clear();
}

}  // namespace u_varrdn

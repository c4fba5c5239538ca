// The main window's lookups of track elements: by their number, and by the
// decoder output that drives them. They walk the diagram's elements in the
// order they were made and take the first match.
#include "Sein.h"
#include "Wissels.h"
#include "u_f_mdi.h"
#include "u_f_mdi_runwerk.h"
#include "u_varia.h"

namespace u_f_mdi {

namespace {
// The decoder kind matches (255: any kind) and, when a decoder is given, the
// element's first (or second) decoder is that decoder.
bool PastDecoder(const ::Wissels::TWisselBasis& e, u_varrdn::TWisselDec* Decoder, int Soort, int Uitgang) {
  if (Soort != 255 && e.FunctieDecoderSoort != Soort) return false;
  return Decoder == nullptr || e.GeefDecoder(Uitgang) == Decoder;
}
}  // namespace

::Wissels::TWissel* Tf_mdi::ZoekWissel(int Nummer) {
  if (Nummer < 1) return nullptr;
  for (::Wissels::TWissel* w : Wissels)
    if (w->WisselNummer == Nummer) return w;
  return nullptr;
}

::Wissels::TOntkoppel* Tf_mdi::ZoekOntkoppel(int Nummer) {
  if (Nummer < 1) return nullptr;
  for (::Wissels::TOntkoppel* o : Ontkoppelrails)
    if (o->OntkoppelNummer == Nummer) return o;
  return nullptr;
}

::Wissels::TSein* Tf_mdi::ZoekSeinBesturing(int Nummer, uint8_t) {
  // A model-car database has traffic lights, no signal controls.
  if (u_varia::IsWdqDatabase || Nummer < 1) return nullptr;
  for (u_varrdn::TSeinBesturing* b : SeinBesturingen)
    if (b->Sein && b->Sein->GeefUitgangNummer(1) == Nummer) return b->Sein;
  return nullptr;
}

::Wissels::TWissel* Tf_mdi::ZoekWisselOpAdres(uint16_t Adres, u_varrdn::TWisselDec* Decoder, int Soort) {
  for (::Wissels::TWissel* w : Wissels)
    if (w->WisselNummer == Adres && PastDecoder(*w, Decoder, Soort, 1)) return w;
  return nullptr;
}

::Wissels::TWissel* Tf_mdi::ZoekWisselOpAdres2(uint16_t Adres, u_varrdn::TWisselDec* Decoder, int Soort) {
  if (Adres == 0) return nullptr;
  for (::Wissels::TWissel* w : Wissels)
    if (w->NummerDrieweg == Adres && PastDecoder(*w, Decoder, Soort, 2)) return w;
  return nullptr;
}

::Wissels::TWisselBasis* Tf_mdi::ZoekElementVanDecoder(uint16_t Adres, u_varrdn::TWisselDec* Decoder, int Soort) {
  const auto* elementen = runWerk_->BaanoverzichtElementen();
  if (!elementen) return nullptr;
  for (::Wissels::TWisselPre* e : *elementen)
    if (auto* s = dynamic_cast<::Wissels::TSchakelaar*>(e))
      if (s->SchakelNr == Adres && PastDecoder(*s, Decoder, Soort, 1)) return s;
  return nullptr;
}

}  // namespace u_f_mdi

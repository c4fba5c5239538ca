// TBlok: how fast a train may run in a block (km/h or a choice of decoder
// step), how far and how long it runs on past its stopping point, what the
// block type allows, and the switching of a block's short/long section for
// the length of the arriving train.
#include <algorithm>
#include <memory>

#include "Wissels.h"
#include "ansi.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_hulp.h"

namespace u_varrdn {

namespace {

using hulp::Tekst;

// A missing action counts as not true, so its limit is passed over.
bool IsLimietActieWaar(const u_varfil::TFileAclo* Actie) { return Actie && Actie->waarde; }

}  // namespace

// ---- Speed limits

int TBlok::GeefMaxSnelheid() {
  // Starts from the block's own limit, and each true action can only lower it: with MaxSnelheid 80
  // and true entries of 70 and 60 the result is 60. An action and its speed share one index, so
  // DynSnelheid must be at least as long as DynSnelheidActie; the same holds for the pair of type
  // lists.
  int snelheid = MaxSnelheid;
  std::string bron;
  if (u_varia::Uitgebreid) {
    for (size_t i = 0; i < DynSnelheidActie.size(); ++i)
      if (IsLimietActieWaar(DynSnelheidActie[i]) && DynSnelheid[i] < snelheid) {
        snelheid = DynSnelheid[i];
        bron = " (dynamisch blok)";
      }
    // The type's dynamic limits are compared with the lowest value so far, so the source text
    // changes only when such a limit is lower still.
    if (BlokType)
      for (size_t i = 0; i < TypeSnelheidActie.size(); ++i)
        if (IsLimietActieWaar(TypeSnelheidActie[i]) && TypeSnelheid[i] < snelheid) {
          snelheid = TypeSnelheid[i];
          bron = " (dynamisch bloktype)";
        }
  }
  // The type's fixed limit counts only with minsnlhd at 0 and a maxsnlhd other than 0, so a 0
  // never becomes a limit of 0 km/h. At equal speeds the block stays the named source.
  if (BlokType && BlokType->minsnlhd == 0 && BlokType->maxsnlhd != 0 && BlokType->maxsnlhd < snelheid) {
    MaxSnelheidBron = "bloktype";
    return BlokType->maxsnlhd;
  }
  // Each call rewrites MaxSnelheidBron, so the text belongs to the latest question, be it in km/h
  // or in decoder steps.
  MaxSnelheidBron = "blok" + bron;
  return snelheid;
}

void TBlok::GeefMaxSnelheidTekst(std::string& Uit) const {
  // Compares the two fixed limits only: the dynamic ones play no part in this text, and
  // MaxSnelheidBron stays as it was.
  if (BlokType && BlokType->maxsnlhd != 0 && BlokType->maxsnlhd < MaxSnelheid)
    Uit = Tekst(BlokType->maxsnlhd) + " km/uur (uit bloktype)";
  else
    Uit = Tekst(MaxSnelheid) + " km/uur";
}

uint8_t TBlok::GeefMaxSnelheidDecoder() {
  // The type must be strictly lower to win; at equal steps the block is named as the source.
  if (BlokType && BlokType->maxsnlhddec < MaxSnelheidDecoder) {
    MaxSnelheidBron = "bloktyp: " + platform::KleineLetters(BlokType->omschrijving);
    return BlokType->maxsnlhddec;
  }
  MaxSnelheidBron = "blok";
  return MaxSnelheidDecoder;
}

// ---- Run-on corrections

const TCorrDoor* TBlok::ZoekDoorrijden(int32_t LokId, int32_t TypeId, std::string& Uit, TBlok* Van) const {
  // The result points into Doorrijden itself, so it may not be kept across a change of that list.
  // A null result leaves Uit empty.
  Uit.clear();
  if (!Doorrijden) return nullptr;
  auto zoek = [this](const std::string& Sleutel) -> const TCorrDoor* {
    for (const auto& [sleutel, corr] : *Doorrijden)
      if (sleutel == Sleutel) return &corr;
    return nullptr;
  };
  // The text for the user shows the block's Nummer, while the key is built with its Id.
  const std::string uit = Van ? ", uit " + Tekst(Van->Nummer) : std::string();
  const std::string van = Van ? Tekst(Van->Id) : std::string();
  struct Stap {
    std::string letter, id;
  };
  // From the most to the least specific. For LokId 12, TypeId 3 and a previous block with Id 7 the
  // keys tried are L12*7, L12*-1, T3*7, T3*-1, A*7 and A*-1. A locomotive's general rule therefore
  // goes before a type's rule for this very previous block. Without Van only the *-1 keys are
  // tried.
  for (const Stap& s : {Stap{"L", Tekst(LokId)}, Stap{"T", Tekst(TypeId)}, Stap{"A", ""}}) {
    if (Van)
      if (const TCorrDoor* c = zoek(s.letter + s.id + "*" + van)) {
        Uit = " (" + s.letter + uit + ")";
        return c;
      }
    if (const TCorrDoor* c = zoek(s.letter + s.id + "*-1")) {
      Uit = " (" + s.letter + ")";
      return c;
    }
  }
  return nullptr;
}

void TBlok::GeefDoorrijAfstand(double& Waarde, int32_t LokId, std::string& Uit, TBlok* Van, bool Vooruit,
                               int32_t TypeId) {
  Waarde = 0;
  Uit.clear();
  // VarMinSnel serves as the distance only when all these conditions hold; it is a default that a
  // correction found below replaces.
  if (u_varia::VarMinSnel >= 1 && !PartnerBlok && NetjesAfremmen && !Draaischijf && BerekendeStopplaats) {
    Waarde = u_varia::VarMinSnel;
    Uit = " (dynamische minimum snelheid)";
  }
  std::string gevonden;
  // A found correction wins even when its own distance is 0, and its text then replaces the one
  // about the minimum speed.
  if (const TCorrDoor* c = ZoekDoorrijden(LokId, TypeId, gevonden, Van)) {
    Waarde = Vooruit ? c->CmVoor : c->CmAchter;
    Uit = gevonden;
  }
}

void TBlok::GeefDoorrijTijd(uint8_t& Seconden, int32_t LokId, std::string& Uit, TBlok* Van, bool Vooruit,
                            int32_t TypeId) {
  Seconden = 0;
  Uit.clear();
  std::string gevonden;
  if (const TCorrDoor* c = ZoekDoorrijden(LokId, TypeId, gevonden, Van)) {
    // The result is one byte, so the value is clamped before the cast: 300 becomes 255 and -5
    // becomes 0, where a bare cast would wrap round.
    Seconden = static_cast<uint8_t>(std::clamp(Vooruit ? c->SecVoor : c->SecAchter, 0, 255));
    Uit = gevonden;
  }
}

bool TBlok::IsMinSnelheidVariabel() const { return u_varia::VarMinSnel != 0 && BerekendeStopplaats; }

// ---- What the block type allows

bool TBlok::NegeerVertrekVertraging() const { return BlokType && BlokType->negeeroptrek; }

// Without a block type turning is allowed, whereas ignoring the departure delay needs a type that
// says so.
bool TBlok::MagKeren() const { return !BlokType || BlokType->magkeren; }

// ---- Short/long switching

bool TBlok::SchakelKortLang(int Treinlengte, bool KortToegestaan) {
  // False means "long" but also "nothing to switch", so the caller can't tell the two apart by the
  // result.
  if (KortLangUitgang == 0 || !KortLangDecoder) return false;
  // A train of exactly KortLangLengte still fits the short section: with 120, a train of 120 gives
  // short and one of 121 gives long.
  const bool kort = KortToegestaan && KortLangLengte >= Treinlengte;
  if (f_mdi)
    f_mdi->SchrijfLog(64, "Kort/lang: blok " + Tekst(Nummer) + " schakelt voor " + (kort ? "kort" : "lang") + " op " +
                              Tekst(KortLangUitgang) + ".");
  // A switch object takes the whole job; an order of our own is queued only when there is none.
  if (KortLangSchakelaar) {
    KortLangSchakelaar->SetAan(kort);
    return kort;
  }
  if (f_mdi) {
    auto opdracht = std::make_unique<TWisselOpdracht>();
    opdracht->Decoder = KortLangDecoder;
    opdracht->Nummer = static_cast<uint16_t>(KortLangUitgang);
    // KortLangOmgekeerd flips the output: short gives 1 normally and 0 when reversed, long the
    // other way round. The returned value stays the logical choice, not the output position.
    opdracht->Stand = kort != KortLangOmgekeerd ? 1 : 0;
    opdracht->Prioriteit = 3;
    opdracht->Code = 255;
    opdracht->EcosStand = 255;
    // The queue takes over ownership; opdracht is empty after this line.
    f_mdi->WisselOpdrachten.Voeg(std::move(opdracht));
  }
  return kort;
}

bool TBlok::SchakelKortLangVoorLengte(bool Kort) {
  // Chooses a length that gives the wanted outcome in the test above: KortLangLengte itself just
  // fits, one more just doesn't.
  return SchakelKortLang(Kort ? KortLangLengte : KortLangLengte + 1, true);
}

}  // namespace u_varrdn

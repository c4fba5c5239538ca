// The model's remaining questions about a run record: running and waiting,
// the route setting and release, measuring runs, and what block cards and
// log lines show of a locomotive. Each answer is read from (or written to)
// the run record or asked of the engine routine that owns it.
#include <algorithm>
#include <string>

#include "u_lok_model.h"
#include "u_lok_rij.h"
#include "u_varrdn.h"
#include "u_varrdn_hulp.h"

namespace u_lok {

namespace {

// The locomotive's length may not be changed by measurements ("Vaste
// lengte" of the locomotive record, copied into LokData2).
bool LokvraagLengteVast(const TLokRij& Rij) { return Rij.LokData2 != 0; }

}  // namespace

std::string GeefFunctieTekst(const TLokRij& Rij) {
  std::string uit;
  const std::string& tekst = Rij.FunctieTekst;
  for (size_t i = Rij.FunctieTekstLengte; i + 1 < tekst.size(); i += 2) {
    char letter = tekst[i];
    if (letter >= 'a' && letter <= 'z') {
      const size_t plek = static_cast<size_t>(letter - 'a');
      if (plek < Rij.StuurstandFuncties.size()) letter = Rij.StuurstandFuncties[plek];
    }
    if (static_cast<unsigned char>(letter) < 'A') continue;
    uit += letter;
    uit += tekst[i + 1];
  }
  return uit;
}

// ---- Running, waiting and priority ----

bool TModelLokDiensten::StaatStil(TLokRij* Rij) { return !Rij || LokDiensten().StaatStil(*Rij); }

// Active: still one of the main window's run records. A record the model
// kept after it was freed is only compared, never read.
bool TModelLokDiensten::IsActief(TLokRij* Rij) { return u_varrdn::hulp::IsActieveLok(Rij); }

uint8_t TModelLokDiensten::GeefTractieRol(TLokRij* Rij) { return Rij ? Rij->TractieRol : 0; }

uint8_t TModelLokDiensten::GeefBesturingsStatus(TLokRij* Rij) { return Rij ? Rij->Toestand : 0; }

// An empty condition does not hold (only a locomotive whose named functions
// are in the given state passes a red road light).
bool TModelLokDiensten::ControleerFunctieVoorwaarde(TLokRij* Rij) {
  return !Rij || LokDiensten().ControleerFunctieVoorwaarde(*Rij);
}

void TModelLokDiensten::VoorrangUit(TLokRij* Rij) { VerwijderUitVoorrang(Rij); }

void TModelLokDiensten::ZetVoorrangTijd(TLokRij* Rij, int64_t Tick) {
  if (Rij) Rij->VoorrangTijd = Tick;
}

// The reversing wait ("Keren pas na ...").
void TModelLokDiensten::WisKeerWacht(TLokRij* Rij) {
  if (Rij) Rij->Wachttijd2 = 0;
}

int32_t TModelLokDiensten::GeefVertrekVertraging(TLokRij* Rij) { return Rij ? Rij->VertrekVertraging() : 0; }

// The block holds the locomotive until Eerste (a closing road crossing): it
// is not ready to start before then. Tweede, Eerste plus the departure delay,
// needs no field of its own: the engine takes the departure moment, with
// that delay, only once the locomotive may start.
void TModelLokDiensten::ZetWachtTijden(TLokRij* Rij, int64_t Eerste, int64_t /*Tweede*/) {
  if (Rij) Rij->OverwegTijd = Eerste;
}

// The block's data (speed limits, switch-off actions) changed: the control
// step takes them again and the speed choice is made anew.
void TModelLokDiensten::ZetBlokGegevensGewijzigd(TLokRij* Rij) {
  if (!Rij) return;
  Rij->Bijwerken = true;
  Rij->SnelheidHerberekenen = true;
}

// ---- Routes, waits and release ----

bool TModelLokDiensten::HeeftWisDetectie(TLokRij* Rij) { return Rij && Rij->WisDetectie; }

uint8_t TModelLokDiensten::GeefSnelheidsModus(TLokRij* Rij) { return Rij ? Rij->SnelheidsModus : 0; }

// Bit 1: the direction on a turntable matters ("Richting draaischijf"), so
// the bridge turns to a fixed end; bit 2: the locomotive stands the other way
// round on it ("Andersom", only with bit 1). Bit 0, a plain inversion, is not
// an option of the locomotive record: it stays clear.
uint8_t TModelLokDiensten::GeefDraaischijfOpties(TLokRij* Rij) {
  if (!Rij || Rij->LokData1 == 0) return 0;
  return static_cast<uint8_t>(2 | (Rij->LokData3 != 0 ? 4 : 0));
}

// The turntable turned the locomotive ("draai"): the direction wanted for
// the reservation is taken as met, the reservation clears it.
void TModelLokDiensten::ZetDraaiTekst(TLokRij* Rij, const std::string& Tekst) {
  if (Rij) Rij->GewensteRichting = Tekst;
}

// The route transitions still pending for the reserved chain.
void TModelLokDiensten::WisRouteLijst(TLokRij* Rij) {
  if (Rij) Rij->BlokOvergangen.clear();
}

// Every locomotive that waits for the element (a signal that has just been
// passed) forgets it; the next control step sees whether its route is set.
void TModelLokDiensten::VerwijderWachtObject(Wissels::TWisselBasis* Element) {
  if (!Element || !u_varrdn::f_mdi) return;
  for (TLokRij* rij : u_varrdn::f_mdi->LokRijen)
    if (rij) std::erase(rij->WachtObjecten, Element);
}

void TModelLokDiensten::VerwijderWachtObjecten(TLokRij* Rij, u_varrdn::TBlok* Blok, u_varrdn::TBlok* Naar) {
  if (Rij) std::erase(Rij->WachtLijst, TBlokPaar{Blok, Naar});
}

// The distance driven since the block behind was freed; from 0 the engine
// counts it and releases the current block's items by distance.
void TModelLokDiensten::ZetVrijgaveAfstand(TLokRij* Rij, double Afstand) {
  if (Rij) Rij->VirtueelAfstand = Afstand;
}

// ---- Measuring runs and train length ----

// The kilometres driven (the prototype's km), counted while running by the
// km/h table.
double TModelLokDiensten::GeefAfstandTeller(TLokRij* Rij) { return Rij ? Rij->Kilometers : 0; }

bool TModelLokDiensten::IsMeetrit(TLokRij* Rij) { return Rij && Rij->Meetrit; }

// A length measured from the driven distance needs that distance counted:
// only a locomotive running by its km/h table has it.
bool TModelLokDiensten::IsNormaalRijdend(TLokRij* Rij) { return Rij && Rij->SnelheidsModus == 1; }

bool TModelLokDiensten::IsLengteVast(TLokRij* Rij) { return !Rij || LokvraagLengteVast(*Rij); }

int TModelLokDiensten::GeefLengteMetingen(TLokRij* Rij) { return Rij ? Rij->LengteMetingen : 0; }

void TModelLokDiensten::ZetLengteMetingen(TLokRij* Rij, int Aantal) {
  if (Rij) Rij->LengteMetingen = static_cast<uint8_t>(std::clamp(Aantal, 0, 2));
}

// ---- What block cards and log lines show ----

// The log lines name the locomotive by its decoder address ("Loc 24"), as
// the engine's own lines do.
std::string TModelLokDiensten::GeefLokNummer(TLokRij* Rij) {
  return Rij ? std::to_string(Rij->DecoderAdres) : std::string();
}

std::string TModelLokDiensten::GeefDecoderSoort(TLokRij* Rij) { return Rij ? Rij->Protocol : std::string(); }

// The light output as the decoder has it (on, and allowed in this direction).
bool TModelLokDiensten::HeeftLicht(TLokRij* Rij) { return Rij && Rij->LichtUitgang(); }

std::string TModelLokDiensten::GeefFunctieTekst(TLokRij* Rij) {
  return Rij ? u_lok::GeefFunctieTekst(*Rij) : std::string();
}

// The block card was set up anew: the locomotive's drive data go to it again.
void TModelLokDiensten::ZetBlokkaartGestuurd(TLokRij* Rij) {
  if (Rij) Rij->Zenden = Rij->Zenden2 = true;
}

}  // namespace u_lok

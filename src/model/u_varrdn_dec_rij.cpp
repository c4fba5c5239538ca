// The main window's work on the switching queue and the pending route
// releases in the control cycle.
#include <algorithm>
#include <cstdio>

#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"
#include "u_varrdn_lok.h"

namespace u_varrdn {

bool TMdiModel::IsEchtePoort() const {
  return u_varia::CommPort != 0 && !u_varia::NoCommPrt && CentraleKoppeling != nullptr;
}

void TMdiModel::NummerOpdrachten() {
  const size_t n = WisselOpdrachten.Aantal();
  size_t i = n;
  while (i > 0 && WisselOpdrachten.Tekst(i - 1).empty()) --i;
  for (; i < n; ++i) {
    TWisselOpdracht& c = WisselOpdrachten[i];
    // While all reservations are being cleared, arrival alone counts.
    if (WisselsVrijMaken) c.Prioriteit = 0;
    char volgnummer[16];
    std::snprintf(volgnummer, sizeof volgnummer, "%6u", static_cast<unsigned>(OpdrachtVolgnummer));
    WisselOpdrachten.ZetTekst(i, std::to_string(c.Prioriteit) + "/" + volgnummer);
    ++OpdrachtVolgnummer;
  }
}

void TMdiModel::VerwerkWisselOpdrachten() {
  TWisselOpdrachtRij& rij = WisselOpdrachten;
  if (!rij.Leeg()) {
    if (rij.Tekst(rij.Aantal() - 1).empty()) {
      NummerOpdrachten();
      // A head command that was sent and waits for its confirmation stays
      // in front.
      rij.SorteerOpTekst(rij[0].Tijdstip > 0);
    }
    while (!rij.Leeg() && !rij[0].Decoder) rij.VerwijderEerste();
    if (!rij.Leeg() && !ActieveDecoder) {
      ActieveDecoder = rij[0].Decoder;
      ActieveDecoder->StartVerwerking();
    }
  }
  if (ActieveDecoder) ActieveDecoder->Cyclus(ActieveDecoder, rij);
  ZetTeVerwerken(static_cast<uint16_t>(std::min<size_t>(rij.Aantal(), 65535)));
  if (TeVerwerkenAantal != 0) {
    EersteOpdrachtBezig = rij[0].Enkel;
  } else {
    EersteOpdrachtBezig = false;
    InitNaOpbouw = false;
    InitNaLaden = false;
  }
}

int TMdiModel::GeefAantalTeVerwerken() {
  // Commands queued since the last pass are pending as well as those it left.
  return static_cast<int>(std::min<size_t>(WisselOpdrachten.Aantal(), 65535)) + TeVerwerkenAantal;
}

void TMdiModel::ZetTeVerwerken(uint16_t Aantal) {
  if (Aantal != TeVerwerkenAantal) {
    TeVerwerkenAantal = Aantal;
    ZetStatusPaneel(4, Aantal != 0 ? "Te verwerken: " + std::to_string(Aantal) : std::string());
  }
  if (TeVerwerkenAantal == 0) OpdrachtVolgnummer = 0;
}

bool TMdiModel::VernieuwDecodersVanSoort(uint8_t Soort, bool Geforceerd) {
  bool gevonden = false;
  for (TWisselDec* d : WisselDecoders)
    if (d && d->Soort == Soort) {
      d->RefreshData(Geforceerd);
      gevonden = true;
    }
  return gevonden;
}

void TMdiModel::VernieuwWisseldecoders(bool Geforceerd) {
  if (VernieuwIoKaarten) VernieuwIoKaarten = VernieuwDecodersVanSoort(4, Geforceerd);
  if (VernieuwLatchKaarten) VernieuwLatchKaarten = VernieuwDecodersVanSoort(5, Geforceerd);
}

void TMdiModel::VerwerkWisselstraatVrijgaven() {
  for (size_t i = 0; i < VrijgaveWisselstraten.size();) {
    TVrijgevenWisselstraat* v = VrijgaveWisselstraten[i];
    if (v && v->Controleer()) {
      // A completed rule leaves no reference behind: not in the list, the
      // blocks, the exits nor the claims of any run record.
      VrijgaveWisselstraten.erase(VrijgaveWisselstraten.begin() + static_cast<std::ptrdiff_t>(i));
      VerwijderControlUitBlokken(v);
      for (u_lok::TLokRij* rij : LokRijen)
        if (rij) LokDiensten->VerwijderGeclaimdObject(rij, v);
      delete v;
    } else {
      ++i;
    }
  }
}

void TMdiModel::VerwijderVrijgaveWisselstraat(TVrijgevenWisselstraat* Vrijgave, u_lok::TLokRij* Behalve) {
  // Only a release of the list: anything else is not ours to free.
  auto it = std::find(VrijgaveWisselstraten.begin(), VrijgaveWisselstraten.end(), Vrijgave);
  if (!Vrijgave || it == VrijgaveWisselstraten.end()) return;
  VrijgaveWisselstraten.erase(it);
  VerwijderControlUitBlokken(Vrijgave);
  for (u_lok::TLokRij* rij : LokRijen)
    if (rij && rij != Behalve) LokDiensten->VerwijderGeclaimdObject(rij, Vrijgave);
  delete Vrijgave;
}

void TMdiModel::VerwijderControlUitBlokken(TVrijgevenWisselstraat* Object) {
  for (TBlok* b : Blokken) {
    if (!b) continue;
    b->VerwijderGekoppeld(Object);
    // An exit whose last route setting used the rule forgets it.
    for (auto& h : b->Herkomsten)
      for (auto& u : h->Uitgangen)
        if (u->Wacht == Object) u->Wacht = nullptr;
  }
}

void TMdiModel::VrijgevenDecoders() {
  WisselOpdrachten.Wis();
  ActieveDecoder = nullptr;
  WachtendeDecoders.clear();
  OpdrachtVolgnummer = 0;
  for (TVrijgevenWisselstraat* v : VrijgaveWisselstraten) delete v;
  VrijgaveWisselstraten.clear();
  ParallelDecoders.clear();
  std::vector<TWisselDec*> decoders;
  decoders.swap(WisselDecoders);
  for (TWisselDec* d : decoders) delete d;
}

}  // namespace u_varrdn

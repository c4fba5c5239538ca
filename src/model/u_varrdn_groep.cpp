#include "u_varrdn_groep.h"

#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_lok.h"

namespace u_varrdn {

void TTweeRichtingsGroep::VoegBlokToe(TBlok* Blok) {
  Blokken.push_back(Blok);
  AantalBlokken = static_cast<int>(Blokken.size());
}

void TTweeRichtingsGroep::VoegVolgerToe(TSeinBesturing* Volger) { Volgers.push_back(Volger); }

bool TTweeRichtingsGroep::Zoek(uint8_t ScanRichting, int& GevondenAfstand) const {
  const int n = AantalBlokken;
  // Pairs (first, second) in scan order; k counts the pairs from the start
  // of the scan.
  for (int k = 0; k + 1 < n; ++k) {
    const int iEerste = ScanRichting == 1 ? k : n - 1 - k;
    const int iTweede = ScanRichting == 1 ? k + 1 : n - 2 - k;
    TBlok* eerste = Blokken[static_cast<size_t>(iEerste)];
    TBlok* tweede = Blokken[static_cast<size_t>(iTweede)];
    if (!eerste || !tweede) continue;
    TLokRij* lok = eerste->Lok ? eerste->Lok : tweede->Lok;
    if (!lok) continue;
    if (LokDiensten->RijdtVanNaar(lok, eerste, tweede)) {
      // The blocks from the second one to the end of the scan, that block included.
      GevondenAfstand = ScanRichting == 1 ? n - iTweede : iTweede + 1;
      return true;
    }
    // A train standing in the first block of the scan that will run on into
    // it counts before it moves.
    if (k == 0 && !tweede->Lok && LokDiensten->IsAutomatisch(lok) && LokDiensten->GeefVorigBlok(lok) != tweede) {
      GevondenAfstand = n;
      return true;
    }
  }
  return false;
}

void TTweeRichtingsGroep::Bepaal() {
  uint8_t richting = 0;
  int afstand = -1;
  if (Zoek(1, afstand))
    richting = 1;
  else if (Zoek(2, afstand))
    richting = 2;
  else
    afstand = -1;
  if (richting == Richting && afstand == Afstand) return;
  Richting = richting;
  Afstand = afstand;
  for (TSeinBesturing* v : Volgers) {
    if (!v) continue;
    v->GroepRichting = Richting;
    v->GroepAfstand = Afstand;
  }
}

bool TTweeRichtingsGroep::IsTegen(const TSeinBesturing* Volger) {
  return Volger && Volger->GroepRichting != 0 && Volger->GroepRichting != Volger->EigenRichting &&
         Volger->Positie < Volger->GroepAfstand;
}

bool TTweeRichtingsGroep::IsMee(const TSeinBesturing* Volger) {
  return Volger && Volger->GroepRichting != 0 && Volger->GroepRichting == Volger->EigenRichting &&
         Volger->GroepAfstand >= Volger->BlokkenTotEinde;
}

}  // namespace u_varrdn

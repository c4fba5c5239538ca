// Decoder63 output cards on the parallel printer ports: finding the ports in
// use, the start-up pulses of the cards, the commands and their check, the
// burn-out guard of the emergency stop, and closing them at the end of a run.
// The ports are reached through the platform's port layer (platform::PoortIO).
#include "u_parallel.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "U_basis.h"
#include "berichten.h"
#include "poortio.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_dec.h"

namespace u_parallel {

namespace {

// The addresses of LPT1 to LPT3; LPT4 has none.
constexpr int kLptAdres[4] = {888, 632, 956, 0};

// Sent alone as the start pulse, and with a series number added to select that series: 192 + 2 =
// 194 for series 2.
constexpr uint8_t kStart = 192;

bool GeldigePoort(int n) { return n >= 1 && n <= 4; }

// Text for the log only. The low six bits carry the output and the range gives the direction: 65
// reads as output 1 "rechtdoor", 129 as output 1 "afbuigend".
std::string OpdrachtTekst(uint8_t Serie, uint8_t Opdracht) {
  if (Opdracht == 0) return "stop opdracht";
  if (Opdracht >= 64 && Opdracht <= 191)
    return "Serie " + std::to_string(Serie) + " uitgang " + std::to_string(Opdracht & 63) +
           (Opdracht <= 128 ? " rechtdoor" : " afbuigend");
  if (Opdracht >= 192 && Opdracht <= 198) return "start opdracht";
  return "Onbekend!";
}

}  // namespace

TParallelKaarten::TParallelKaarten(u_varrdn::TMdiModel& Model, TParallelOmgeving& Omgeving)
    : model_(Model), omgeving_(Omgeving) {}

// For these decoders Adres is the port number 1 to 4, not a hardware address. Several decoders may
// share a port, so each port is listed once; null entries and other numbers are passed over.
std::vector<int> TParallelKaarten::GeefParallellePoorten() const {
  std::vector<int> poorten;
  for (const u_varrdn::TWisselDec* d : model_.WisselDecoders)
    if (d && d->Soort == 6 && d->Aansluiting == "P" && GeldigePoort(d->Adres) &&
        std::find(poorten.begin(), poorten.end(), d->Adres) == poorten.end())
      poorten.push_back(d->Adres);
  return poorten;
}

bool TParallelKaarten::IsParallelKaartOpen(int Kaart) const {
  return GeldigePoort(Kaart) && LptPoorten[Kaart - 1].Adres != 0;
}

// Address 0 is refused before the port layer is asked, which is how LPT4 fails. The user is told
// of either kind of failure here, so the caller only needs the result.
bool TParallelKaarten::OpenLptPoort(int Nummer, int Adres) {
  std::string fout;
  bool goed = false;
  if (Adres == 0)
    fout = "Geen poortadres";
  else
    goed = platform::PoortIO().Open(Nummer, fout);
  if (!goed) omgeving_.ToonMelding("Fout op printerpoort LPT" + std::to_string(Nummer) + ": \n" + fout);
  return goed;
}

// Opens every port in use, sends all cards the start pulses together, then reads each port back.
// One port that does not open ends the loop, and no start pulses are sent to any card. A card
// counts as initialised only after its read-back is right.
bool TParallelKaarten::InitParallelleKaarten() {
  const std::vector<int> poorten = GeefParallellePoorten();
  if (poorten.empty()) return true;
  platform::TPoortIO& io = platform::PoortIO();
  // While this is set, SchrijfLptPoort leaves out its read-back check, as no known value stands on
  // the ports yet, and StuurParallelOpdracht lets commands through even when ParallelHerstel is
  // set.
  ParallelInit = true;
  omgeving_.ZetStatusPaneel(6, "Initialisatie parallelle kaart(en)");
  bool goed = true;
  std::string fout;
  // Direct port access (the setting "Recht") does not exist here: every
  // access goes through the kernel driver.
  if (io.IsActief(fout)) {
    for (int n : poorten) {
      if (!goed) break;
      TLptPoort& p = LptPoorten[n - 1];
      p.Nummer = n;
      p.Adres = kLptAdres[n - 1];
      omgeving_.SchrijfLog(16, "Start LPT" + std::to_string(n));
      p.Geinitialiseerd = false;
      p.Serie = 0;
      if (OpenLptPoort(n, p.Adres)) {
        if (u_varia::Dec63Extra) StuurParallelOpdracht(static_cast<uint16_t>(n), 0, 0);
      } else {
        goed = false;
        p.Adres = 0;
        p.Serie = 0;
      }
    }
  } else {
    std::string diagnose = io.Diagnose();
    for (int i = 1; i <= U_basis::TelItems(diagnose, "\t"); ++i)
      omgeving_.SchrijfLog(16, U_basis::GeefItem(i, diagnose, "\t"));
    platform::Bericht(fout, platform::BerichtSoort::Fout);
    goed = false;
  }
  if (goed) {
    // The results of these writes are not looked at; the read-back after the last pulse decides
    // whether the start succeeded.
    auto alle = [&](uint8_t w) {
      for (int n : poorten) StuurParallelOpdracht(static_cast<uint16_t>(n), 0, w);
    };
    if (u_varia::Dec63Extra) U_basis::Wacht(50, false);
    alle(kStart);
    U_basis::Wacht(200, true);
    alle(0);
    U_basis::Wacht(10, false);
    // The number of short pulses follows the setting: 1 gives 8 rounds, 3 gives 9, any other value
    // 4. Each round sends kStart and then 0, with a pause between rounds.
    const int rondes = u_varia::Dec63Aantal == 1 ? 8 : u_varia::Dec63Aantal == 3 ? 9 : 4;
    for (int r = 0; r < rondes; ++r) {
      if (r > 0) U_basis::Wacht(10, false);
      alle(kStart);
      U_basis::Wacht(10, false);
      alle(0);
    }
    U_basis::Wacht(u_varia::Dec63Wacht, true);
    for (int n : poorten) {
      uint8_t w = 0;
      // The last command was 0, which stands inverted on the port, so an idle card must read 255.
      if (!io.Lees(n, w) || w != 255) {
        platform::Bericht(
            "De Parallel63 is mogelijk niet juist geinitialiseerd. Zorvalen wordt niet gestart. Probeer het opnieuw.",
            platform::BerichtSoort::Fout);
        goed = false;
        break;
      }
      LptPoorten[n - 1].Geinitialiseerd = true;
      LptPoorten[n - 1].Serie = 0;
    }
  }
  ParallelInit = false;
  omgeving_.ZetStatusPaneel(6, "");
  return goed;
}

// Before a new value goes out, the port is read back and compared with the previous one, so a
// disturbance shows at the next write. A port that is not open takes nothing and still counts as
// success.
bool TParallelKaarten::SchrijfLptPoort(int Poort, uint8_t Waarde) {
  if (!GeldigePoort(Poort)) return false;
  TLptPoort& p = LptPoorten[Poort - 1];
  if (p.Adres == 0) return true;
  platform::TPoortIO& io = platform::PoortIO();
  if (omgeving_.IsNT() && !ParallelInit) {
    uint8_t w = 0;
    // A port that cannot be read back counts as a wrong value.
    if (!io.Lees(Poort, w) || w != p.Waarde) {
      // From here on StuurParallelOpdracht refuses commands for all four ports, not just for this
      // one.
      ParallelHerstel = true;
      omgeving_.SchrijfLog(16, "!! Waarde op LPT-poort " + std::to_string(Poort) + " is onjuist!.");
      // Asked for the end of the cycle: the write may come from inside a
      // decoder's step.
      omgeving_.VraagNoodstop();
      omgeving_.VoegMeldingToe("Fout tijdens aansturen van parallelle poort!");
      return false;
    }
  }
  const uint8_t omgekeerd = static_cast<uint8_t>(~Waarde);
  if (!io.Schrijf(Poort, omgekeerd)) {
    omgeving_.SchrijfLog(16, "!! Schrijven naar LPT-poort " + std::to_string(Poort) + " mislukt.");
    return false;
  }
  // Kept in the inverted form so that the next read-back can be compared directly: command 0 is
  // kept as 255, 192 as 63. After a failed write the old value stays.
  p.Waarde = omgekeerd;
  return true;
}

// Without a configured command station port or an open card nothing is written and the result is
// true. With no port configured the command can still appear in the log.
bool TParallelKaarten::StuurParallelOpdracht(uint16_t Poort, uint8_t Serie, uint8_t Opdracht) {
  const bool ingesteld = omgeving_.IsPoortIngesteld();
  const bool heeftAdres = GeldigePoort(Poort) && LptPoorten[Poort - 1].Adres != 0;
  bool goed = true;
  if (ingesteld && heeftAdres) {
    TLptPoort& p = LptPoorten[Poort - 1];
    if (!ParallelInit && ParallelHerstel) {
      // Refused until the cards are initialised again.
      goed = false;
    } else {
      // Series 0 normally means no change of series. With Dec63Serie set, the selection is
      // repeated before every command other than 0. Series 2 on a card at series 1 writes 194,
      // then 0, then the command itself.
      if ((Serie != 0 && Serie != p.Serie) || (u_varia::Dec63Serie && Opdracht != 0)) {
        omgeving_.SchrijfLog(16, "Parallel: selecteer serie " + std::to_string(Serie));
        goed = SchrijfLptPoort(Poort, static_cast<uint8_t>(kStart + Serie));
        if (goed) {
          U_basis::Wacht(10, false);
          goed = SchrijfLptPoort(Poort, 0);
          U_basis::Wacht(10, false);
        }
        // Recorded only after both writes succeeded, so a failed selection is tried again at the
        // next command for that series.
        if (goed) p.Serie = Serie;
      }
      if (goed) goed = SchrijfLptPoort(Poort, Opdracht);
    }
  }
  if (omgeving_.LogVensterOpen() && (heeftAdres || !ingesteld))
    omgeving_.SchrijfLog(16, "Parallel: " + OpdrachtTekst(Serie, Opdracht));
  return goed;
}

// Gives the initialised cards one start pulse of 200 ms and then the stop command. The ports stay
// open; SluitLptPoorten releases them.
void TParallelKaarten::SluitParallelleKaarten() {
  std::vector<int> open;
  for (int n = 1; n <= 4; ++n)
    if (LptPoorten[n - 1].Adres != 0 && LptPoorten[n - 1].Geinitialiseerd) open.push_back(n);
  for (int n : open) StuurParallelOpdracht(static_cast<uint16_t>(n), 0, kStart);
  U_basis::Wacht(200, false);
  for (int n : open) StuurParallelOpdracht(static_cast<uint16_t>(n), 0, 0);
  for (int n : GeefParallellePoorten()) LptPoorten[n - 1].Geinitialiseerd = false;
}

// Does nothing without a command station port or when NoCommPrt is set. The wait blocks the
// calling thread, so no new command from this thread can come between.
void TParallelKaarten::VoorkomDoorbranden() {
  if (u_varia::CommPort == 0 || u_varia::NoCommPrt) return;
  omgeving_.SchrijfLog(16, "voorkom doorbranden-1");
  const std::vector<int> kaarten = GeefParallellePoorten();
  if (kaarten.empty()) return;
  omgeving_.SchrijfLog(16, "voorkom doorbranden-2");
  // With intervals of 100 and 300 ms the wait is 300; the 0 keeps it from going negative.
  const int ms = std::max({u_varia::WisInterval, u_varia::SeinInterval, 0});
  if (WachtZonderBerichten)
    WachtZonderBerichten(ms);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  // Through the model: it hands the command to the cards it was given.
  for (int kaart : kaarten)
    if (IsParallelKaartOpen(kaart)) model_.StuurParallelOpdracht(static_cast<uint16_t>(kaart), 0, 0);
}

// The order matters: SluitLptPoorten sets the addresses to 0, after which a stop command would no
// longer reach a card.
void TParallelKaarten::SluitParallel() {
  SluitParallelleKaarten();
  SluitLptPoorten();
}

void TParallelKaarten::SluitLptPoorten() {
  for (int n = 1; n <= 4; ++n) {
    TLptPoort& p = LptPoorten[n - 1];
    if (p.Adres == 0) continue;
    platform::PoortIO().Sluit(n);
    // Resets the address, the series and the kept value together, so nothing of this run is
    // compared against after the port is opened again.
    p = TLptPoort{};
    p.Nummer = -1;
    omgeving_.SchrijfLog(16, "Sluit LPT" + std::to_string(n));
  }
}

}  // namespace u_parallel

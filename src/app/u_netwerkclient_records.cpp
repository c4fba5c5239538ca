// The records of the master tables as the network client receives them
// (codes 40 to 65): each goes to the table window of its kind, a bulk request
// is answered from a snapshot of the records, paced by the task timer.
#include <cstdint>
#include <string>
#include <utility>

#include "u_netwerkclient.h"
#include "ansi.h"
#include "u_netrec.h"
#include "u_tick.h"
#include "u_varia.h"
#include "u_varnet.h"

namespace u_netwerkclient {

// Codes 40-65 as the client dispatches them to the table windows.
void TNetwerkClient::VerwerkRecordBericht(uint8_t Code, const std::string& Data) {
  auto log = [this](const std::string& t) { Log(t); };
  auto melding = [this](const std::string& t) {
    if (u_varia::MeldWin) omgeving_->ToonMelding(t);
  };
  struct Soort {
    char letter;
    const char* venster;
    const char* vraag;       // log of a bulk request
    const char* ontvang;     // log of a received record
    const char* info;        // log of a received information text
    const char* wat;         // "Loc met adres " ...
    const char* weigering;   // the box of a refused deletion
    const char* verwijder;   // the notice's tag of a deletion
  };
  static const Soort soorten[] = {
      {'L', "f_loko", "Aanvraag voor opsturen van alle locomotief gegevens.", "Stamgegevens ontvangen van een locomotief",
       "Infogegevens ontvangen van een locomotief", "Loc met adres ", "Locomotief met adres ", "NWLocDelete"},
      {'T', "f_type", "Aanvraag voor opsturen van alle treintypes.", "Stamgegevens ontvangen van een treintype",
       "Infogegevens ontvangen van treintype", "Treintype met netwerkid ", "Treintype met netwerkid ", "NWTypeDelete"},
      {'S', "f_stuu", "Aanvraag voor opsturen van alle stuurstands.", "Stamgegevens ontvangen van een stuurstand",
       "Infogegevens ontvangen van een stuurstand", "Stuurstand met adres ", "Stuurstand met adres ", "NWStuuDelete"},
  };
  // Which table: 40-48 locomotives, 45-48 train types, 55-58 cab cars.
  int k = -1;
  if (Code == 65) {
    if (Data.empty()) return;
    for (int i = 0; i < 3; ++i)
      if (Data[0] == soorten[i].letter) k = i;
    if (k < 0) return;
  } else if (Code >= 60 && Code <= 62) {
    k = Code - 60;
  } else {
    k = Code < 45 ? 0 : Code < 50 ? 1 : 2;
  }
  const Soort& s = soorten[k];
  const int sub = Code == 65 ? 65 : Code >= 60 ? 60 : Code - (k == 0 ? 40 : k == 1 ? 45 : 55);
  TNetwerkTabel* tabel = omgeving_->NetwerkTabel(s.letter);
  auto notice = [&](const char* waar) {
    melding(std::string("Window: ") + s.venster + " komt niet voor (" + waar + ")!");
  };
  switch (sub) {
    case 0: {  // send them all
      if (!tabel) return notice("stuurop");
      StuurNaarServer(60 + k, "");
      log(s.vraag);
      // A snapshot of the records goes out from the timer: after 2000 ms the
      // first record, then one every 75 ms, each with its text.
      int64_t moment = u_tick::GeefTickCount() + 2000;
      bool eerste = true;
      for (auto& [code, data] : tabel->BulkBerichten()) {
        if (code != 65) {
          if (!eerste) moment += 75;
          eerste = false;
        }
        netTaken_.push_back({moment, code, std::move(data), {}});
      }
      return;
    }
    case 1:  // a record
      if (!tabel) return notice("ontvang");
      log(s.ontvang);
      tabel->OntvangRecord(Data);
      return;
    case 2: {  // a deletion
      if (!tabel) return notice(s.verwijder);
      if (Data.size() < 2) return;
      const int nummer = u_varnet::DecodeerWoord(Data.substr(0, 2));
      if (nummer == 0) return;
      bool gevonden = false;
      const bool gewist = tabel->Verwijder(nummer, gevonden);
      const std::string naam = s.wat + std::to_string(nummer);
      if (!gevonden) {
        log(naam + " komt hier niet voor.");
      } else if (gewist) {
        log(naam + " verwijderen.");
      } else {
        log(naam + " mag niet worden verwijderd!");
        StuurNaarServer(Code + 1, u_netrec::WeigeringsAntwoord(nummer, Data));
      }
      return;
    }
    case 3: {  // refused elsewhere
      if (Data.size() < 2) return;
      const std::string nummer = std::to_string(u_varnet::DecodeerWoord(Data.substr(0, 2)));
      const std::string database = platform::Trim(Data.substr(2, 20));
      log(s.wat + nummer + " kon niet worden verwijderd op: " + database);
      PostNetwerkBox(s.weigering + nummer + " kon niet worden verwijderd op: " + database + "!");
      return;
    }
    case 60:
      if (!tabel) return notice("syncstart");
      tabel->MarkeerBulk();
      return;
    case 65:
      if (!tabel) return notice("ontvang");
      log(s.info);
      tabel->OntvangInfo(Data);
      return;
    default:
      return;
  }
}

}  // namespace u_netwerkclient

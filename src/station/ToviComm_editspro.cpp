// EDiTS-Pro central unit (system 8): every byte the program writes is
// answered by exactly one byte; the answer to a command byte (below 0xC0)
// also tells whether the unit is stopped ("A"). On top of the Märklin-style
// loco and turnout commands the unit keeps an event queue for feedback,
// programs its eight hand controllers and drives coach decoders through the
// speed byte.
#include <algorithm>

#include "ToviComm.h"
#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_tick.h"

namespace ToviComm {

namespace {
constexpr uint8_t kEPGestopt = 'A';
constexpr uint8_t kEPEventVraag = 0xBE;
// Module n's data byte is asked with 0xBF + n; above 64 it would wrap into
// a command byte.
constexpr int kEPHoogsteModule = 0x40;
}  // namespace

std::string EPHandregelaarOpdracht(bool lezen, uint8_t nummer, uint8_t adresSoort, uint8_t adres) {
  if (lezen) return B(')') + B(nummer + 15) + B(0x00) + B(0x00);
  return B('(') + B(nummer + 15 + (adresSoort == 0 ? 8 : 0)) + B(adres) + B(0x00);
}

uint8_t EPRijtuigWaarde(const std::string& functiesIn, bool licht, bool editsPro) {
  const std::string functies = platform::HoofdLettersAscii(functiesIn);
  int v = 0;
  for (int n = 1; n <= 4; ++n)
    if (FunctieStand(functies, n) != 0) v += 1 << (n - 1);
  if (!editsPro) v = v == 1 ? 15 : v > 0 ? v - 1 : 0;
  if (licht) v += 16;
  return static_cast<uint8_t>(v);
}

void TToviCom::EPWacht() {
  const int64_t rest = EPVolgendeZend - u_tick::GeefTickCount();
  if (rest > 0) U_basis::Wacht(static_cast<int>(std::min<int64_t>(rest, 255)), false);
}

void TToviCom::EPZend(const std::string& tekst, std::string& antwoord) {
  antwoord.clear();
  if (tekst.empty()) return;
  const uint8_t eerste = static_cast<uint8_t>(tekst[0]);
  const bool opdracht = eerste < 0xC0;
  if (IsVerbonden()) {
    EPWacht();
    const platform::TPoortTijden& tijden = poort_->Instellingen.Tijden;
    for (std::size_t i = 0; i < tekst.size(); ++i) {
      // One answer per byte: whatever waits before the write is a late or
      // stray byte and would shift every answer after it.
      poort_->WisBuffers(true, false);
      poort_->Schrijf(tekst.substr(i, 1), tijden.SchrijfDeadline(1));
      const std::string b = LeesPoort(1);
      antwoord += b;
      if (i == 0 && opdracht && !b.empty()) {
        const bool gestopt = static_cast<uint8_t>(b[0]) == kEPGestopt;
        if (gestopt != EPGestopt) {
          EPGestopt = gestopt;
          VuurEPDoeIets(eaStroom, gestopt ? 1 : 0, 0, 0, 0);
        }
      }
    }
  }
  CommLogging(clZenden, tekst);
  if (!EPGestopt && (eerste == 0x20 || eerste == 0x21 || eerste == 0x22)) MarklinSolenoideAan = eerste != 0x20;
  EPVolgendeZend = u_tick::GeefTickCount() + EPZendPauze;
}

void TToviCom::EPLeesEvents(const std::string& adressen) {
  if (digitaalSysteem_ != 8) {
    platform::ToonMelding("EPLeesEvents is alleen van toepassing bij Edits-Pro!");
    return;
  }
  if (!IsVerbonden()) return;
  WisPoortBuffers();
  std::vector<std::pair<uint8_t, uint8_t>> paren;
  std::string a, d;
  if (adressen.empty()) {
    // A unit that keeps answering with events would hold the main thread;
    // the rest waits for the next poll.
    while (static_cast<int>(paren.size()) < EPMaxEvents) {
      EPZend(B(kEPEventVraag), a);
      if (a.empty() || static_cast<uint8_t>(a[0]) >= 0x40) break;
      const uint8_t n = static_cast<uint8_t>(a[0]);
      EPZend(B(n + 0xBF), d);
      // An event without its data byte is not reported: 0 would clear the
      // module's contacts.
      if (d.empty()) break;
      paren.emplace_back(n, static_cast<uint8_t>(d[0]));
    }
  } else {
    for (unsigned char n : adressen) {
      if (n == 0 || n > kEPHoogsteModule) {
        if (OnAlgTekst) AlgTekst(aaFout, "EDiTS-Pro: module " + std::to_string(n) + " bestaat niet (1..64)");
        continue;
      }
      EPZend(B(n + 0xBF), d);
      if (!d.empty()) paren.emplace_back(n, static_cast<uint8_t>(d[0]));
    }
  }
  for (const auto& [n, data] : paren) VuurEPDoeIets(eaEvent, n, data, 0, 0);
}

void TToviCom::EPProgrammeerHandregelaar(bool lezen, uint8_t nummer, uint8_t adresSoort, uint8_t adres,
                                         TEPHandregelaar& resultaat) {
  resultaat.Gelukt = false;
  resultaat.Adres = 0;
  for (int i = 0; i < 8; ++i) resultaat.Status[i] = i >= 5;
  if (nummer < 1 || nummer > 8) return;
  std::string antwoord;
  EPZend(EPHandregelaarOpdracht(lezen, nummer, adresSoort, adres), antwoord);
  if (antwoord.size() != 4) return;
  resultaat.Snelheid = static_cast<uint8_t>(antwoord[1]);
  resultaat.Adres = lezen ? static_cast<uint8_t>(antwoord[2]) : adres;
  if (!lezen || adresSoort == 0) U_basis::Wacht(50, false);
  const uint8_t status = static_cast<uint8_t>(antwoord[3]);
  for (int i = 0; i < 8; ++i) resultaat.Status[i] = (status >> i) & 1;
  resultaat.Gelukt = true;
}

void TToviCom::EPRijtuigDecoder(uint8_t adres, const std::string& functies, bool licht) {
  const uint8_t s = digitaalSysteem_;
  if (s != 2 && s != 5 && s != 6 && s != 8) return;
  const uint8_t v = EPRijtuigWaarde(functies, licht, s == 8);
  std::string antwoord;
  switch (s) {
    case 2:
      MarklinLoc(v, adres);
      break;
    case 5:
    case 6:
      IBZend("", B(v) + B(adres), true, antwoord);
      break;
    default:
      if (const auto it = locFuncties_.find(std::to_string(adres)); it != locFuncties_.end()) {
        it->second->Functies.clear();
        it->second->Licht = licht;
      }
      EPZend(B(v) + B(adres) + B(EPBesturingsByte(adres)), antwoord);
      break;
  }
  if (OnAlgTekst) {
    const std::string f = platform::HoofdLettersAscii(functies);
    std::string tekst = "Edits-rijtuigdecoder: " + std::to_string(adres) + " snelheid: " + std::to_string(v) + " (";
    for (int n = 1; n <= 4; ++n) tekst += FunctieStand(f, n) != 0 ? "x" : "-";
    AlgTekst(aaLoc, tekst + ")");
  }
}

}  // namespace ToviComm

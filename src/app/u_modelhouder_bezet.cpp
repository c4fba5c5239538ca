// The build of the feedback modules, the occupancy points and the accessory
// decoders from the digital parts (table BZTM) of the open database, and the
// links of the points to the blocks, the hand controllers and the diagram.
// A part that cannot be built is reported and left out.
#include <algorithm>
#include <exception>
#include <initializer_list>

#include "U_basis.h"
#include "Wissels.h"
#include "ansi.h"
#include "berichten.h"
#include "u_bnvar.h"
#include "u_centralelink.h"
#include "u_modelhouder.h"
#include "u_modelopbouw.h"
#include "u_modelhouder_bouwhulp.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"

namespace u_modelhouder {

using u_centralelink::TPoort;
using u_varrdn::TBezet;
using u_varrdn::TBezetmelder;
using u_varrdn::TBlok;
using u_varrdn::TWisselDec;

namespace {

constexpr int kHelpBezetDigitaal = 96260;

// A whole number, or Standaard for a missing or bad one.
int BezetGetalOf(const std::string& t, int Standaard) {
  // StriktGetal reports a bad text by throwing, so "12" gives 12, while a text it rejects gives
  // Standaard. The callers below pass 0 and leave that 0 to GeefBezet, whose null result they
  // skip.
  try {
    return platform::StriktGetal(platform::Trim(t));
  } catch (const std::exception&) {
    return Standaard;
  }
}

// With start position 0, rfind can match only at the very beginning, so the rest of the text is
// not searched. A text shorter than begin gives false.
bool CodeBegintMet(const std::string& t, const char* begin) { return t.rfind(begin, 0) == 0; }

// Fixes the open and close steps of the track file for LeesTabel, so a caller supplies only the
// read step and the work for one record.
template <class FLees, class FDoe>
void LeesBezetBaanTabel(FLees Lees, FDoe Doe) {
  LeesTabel(u_varfilbaan::SluitBaan, [] { u_varfilbaan::OpenBaan(0); }, Lees, Doe);
}

// Codes of accessory decoders; a code beginning with "WL" is one only on Lenz.
bool IsWisselDecoderCode(const std::string& Code, uint8_t Systeem) {
  // These codes must match in full. "WLC" is listed, so it counts as a decoder on every system,
  // whereas another code starting with "WL" passes only through the last test.
  static const char* const vast[] = {"W", "F", "WM", "WP", "DBS", "SOM", "WE", "WD", "WO", "WLC", "WMS"};
  for (const char* c : vast)
    if (Code == c) return true;
  if (CodeBegintMet(Code, "IOK") || CodeBegintMet(Code, "LKK") || CodeBegintMet(Code, "DRM") ||
      CodeBegintMet(Code, "DOM"))
    return true;
  return Systeem == 4 && CodeBegintMet(Code, "WL");
}

}  // namespace

// Without an HSI-88 there is nothing to compare, so the answer is true. Aanmaken_Bezetmelders sets
// both module numbers to 0 at its start.
bool TModelHouder::IsHsi88Bijgewerkt() const { return Hsi88Actief == 0 || HsiHoogsteModule == HsiHoogsteModuleOoit; }

// The digital system's own port is tried first, then Hccm, then Som. An "IOK" code on system 3
// therefore goes to Digitaal even with HccmWisProt set; on another system it goes to Hccm if that
// is set, and otherwise the result is false. On false, Poort is left as it was.
bool TModelHouder::KiesDecoderPoort(const std::string& Code, TPoort& Poort) {
  const uint8_t ds = u_varia::DigitaalSysteem;
  auto is = [&Code](std::initializer_list<const char*> codes) {
    return std::any_of(codes.begin(), codes.end(), [&Code](const char* c) { return Code == c; });
  };
  bool digitaal = false;
  if (Code == "WP")
    digitaal = true;
  else if (Code == "WM")
    digitaal = ds == 2 || ds == 6 || ds == 8;
  else if (is({"W", "F"}))
    digitaal = ds == 0 || ds == 1;
  if (!digitaal && CodeBegintMet(Code, "WL") && ds == 4) digitaal = true;
  if (!digitaal && (CodeBegintMet(Code, "IOK") || CodeBegintMet(Code, "LKK")) && ds == 3) digitaal = true;
  if (!digitaal && (CodeBegintMet(Code, "DRM") || CodeBegintMet(Code, "DOM") || Code == "DBS") && ds == 7) digitaal = true;
  if (!digitaal && Code == "WE" && ds == 10) digitaal = true;
  if (!digitaal && is({"WD", "WO"}) && ds == 12) digitaal = true;
  if (!digitaal && Code == "WLC" && ds == 13) digitaal = true;
  if (!digitaal && Code == "WMS" && ds == 15) digitaal = true;
  if (digitaal) {
    Poort = TPoort::Digitaal;
    return true;
  }
  if ((CodeBegintMet(Code, "IOK") || CodeBegintMet(Code, "LKK")) && u_varia::HccmWisProt) {
    Poort = TPoort::Hccm;
    return true;
  }
  if (Code == "SOM") {
    // Without a separate port for SOM the decoder goes over the digital system. Only the separate
    // port switches OM32 on, which is why Aanmaken_Bezetmelders switches it off before it reads
    // any record.
    if (u_varia::SomCommport1 > 0) {
      Poort = TPoort::Som;
      if (opbouw_) opbouw_->ZetOm32Actief(true);
    } else {
      Poort = TPoort::Digitaal;
    }
    return true;
  }
  return false;
}

// Works in a fixed order: reset, build modules and decoders, match OM32 decoders, create points,
// and only then attach modules, descriptions, blocks and diagram elements. The points need the
// number range of all modules, and every later link needs the points. The object lists are
// appended to, not emptied here, and the index arithmetic counts on Bezetmeldpunten being empty on
// entry.
void TModelHouder::Aanmaken_Bezetmelders() {
  const uint8_t ds = u_varia::DigitaalSysteem;
  Hsi88Actief = 0;
  HsiHoogsteModuleOoit = 0;
  HsiHoogsteModule = 0;
  MaxModuleAantal = 0;
  if (opbouw_) opbouw_->ZetOm32Actief(false);
  MotorolaAdresCorrectie = 0;
  if (opbouw_) opbouw_->ZetMeldBezetStatus({});
  DecoderSoortenInGebruik.clear();
  if (opbouw_) opbouw_->ZetHeeftBezetmelders(false);
  DinamoBlokkaarten = 0;
  HsiModule = nullptr;
  // The extremes start reversed so that the first module replaces both. If hoogste is still 0
  // after the loop, no regular points are made.
  int laagste = 65535;
  int hoogste = 0;

  if (opbouw_ && !opbouw_->DigitaleOnderdelenGeldig())
    platform::Bericht("In onderhouden digitale onderdelen zijn ongeldige records aanwezig. Het automatisch rijden kan "
                      "pas worden gestart als deze fout(en) is verholpen!",
                      platform::BerichtSoort::Fout, platform::mbOK, kHelpBezetDigitaal);

  // Failures are collected and reported together after the loop, so one bad record does not stop
  // the rest.
  std::vector<std::string> mislukt;
  // Decoder63 outputs through an OM32 module, by "<number>/<serial number>".
  std::vector<std::pair<std::string, TWisselDec*>> om32;

  // Builds one module from a record; sub picks the module when a record stands for several. The
  // error text counts from 1, so sub 1 is reported as "module 2".
  auto maakModule = [&](const u_varfil::TFileBztm& r, int sub) {
    std::unique_ptr<TBezetmelder> m;
    try {
      m.reset(opbouw_ ? opbouw_->MaakBezetmelder() : new TBezetmelder());
      m->InitData(r, sub);
      TBezetmelder* p = m.get();
      // A module whose 255 is no real reading is read first.
      if (p->FFGeldig)
        Bezetmelders.push_back(p);
      else
        Bezetmelders.insert(Bezetmelders.begin(), p);
      // Ownership is given up only once the list holds the pointer. If the insertion throws, the
      // unique_ptr still deletes the module.
      m.release();
      // DBA and HS modules stay out of the range that decides which regular points exist. Modules
      // covering 1 to 16 and 33 to 48 give 1 and 48, so the gap between them gets points too.
      if (p->Soort != "DBA" && p->Soort != "HS") {
        hoogste = std::max(hoogste, p->LaatsteNummer());
        laagste = std::min(laagste, p->EersteNummer());
      }
      if (p->IsHSI()) HsiModule = p;
    } catch (...) {
      mislukt.push_back("tabel BZTM, id " + std::to_string(r.id) + " (" + r.Soort + " " + std::to_string(r.Nummer) +
                        (sub ? ", module " + std::to_string(sub + 1) : std::string()) +
                        "): " + FoutReden(std::current_exception()));
    }
  };

  if (u_varfil::LijstBztm)
    for (int i = 0; i < u_varfil::LijstBztm->Count(); ++i) {
      const u_varfil::TFileBztm& r = *u_varfil::LijstBztm->Records(i);
      const std::string& code = r.Soort;
      if (U_basis::IsBezetmelderSoort(code)) {
        maakModule(r, 0);
        if (ds == 4 && r.Lenz16) maakModule(r, 1);
        if (ds == 7) {
          // One bit per card: number 1 sets bit 0 and number 32 sets bit 31. The range test also
          // keeps the shift below 32, beyond which it is undefined.
          if (u_varia::DinVersie >= 30 && (code == "DBA" || code == "DBL") && r.Nummer >= 1 && r.Nummer <= 32)
            DinamoBlokkaarten |= uint32_t{1} << (r.Nummer - 1);
          // Together with sub 0 above, a DBA record yields eight modules.
          if (code == "DBA")
            for (int sub = 1; sub <= 7; ++sub) maakModule(r, sub);
        }
        // Keeps the largest Aantal of the records, capped to fit the 8-bit field: 4 and 9 give 9,
        // and 300 gives 255.
        if ((ds == 6 || ds == 12 || ds == 13) && code != "HS")
          MaxModuleAantal = std::max<uint8_t>(MaxModuleAantal, static_cast<uint8_t>(std::min<int>(r.Aantal, 255)));
        if (code == "HS") {
          if (opbouw_) opbouw_->StelHsi88In(r.Nummer, r.hsil, r.hsim, r.hsir);
          // The three counts are added up: 2, 1 and 3 give 6 modules, and so 96 points further on.
          Hsi88Actief = static_cast<uint8_t>(r.hsil + r.hsim + r.hsir);
        } else {
          if (opbouw_) opbouw_->ZetHeeftBezetmelders(true);
        }
      } else if (IsWisselDecoderCode(code, ds)) {
        TPoort poort = TPoort::Digitaal;
        // A known code can still have no port on this system, such as "WMS" on a system other than
        // 15. Such a record is skipped without a message.
        if (!KiesDecoderPoort(code, poort)) continue;
        std::unique_ptr<TWisselDec> d;
        try {
          d.reset(opbouw_ ? opbouw_->MaakWisselDecoder() : new TWisselDec());
          d->InitData(r, opbouw_ ? opbouw_->DecoderKoppeling(poort) : nullptr);
        } catch (...) {
          mislukt.push_back("tabel BZTM, id " + std::to_string(r.id) + " (decoder " + code + " " + std::to_string(r.Nummer) +
                            "): " + FoutReden(std::current_exception()));
          continue;
        }
        TWisselDec* p = d.get();
        WisselDecoders.push_back(p);
        d.release();
        // The decoder is then in both lists, so ParallelDecoders holds a second pointer to an
        // object already in WisselDecoders.
        if (code == "WP" && p->Aansluiting == "P" && u_varia::Dec63Stop >= 1) ParallelDecoders.push_back(p);
        // Keeps a comma-separated list without repeats: kinds 3, 5 and 3 give "3,5".
        if (U_basis::ZoekItem(DecoderSoortenInGebruik, std::to_string(p->Soort), ",") <= 0) {
          if (!DecoderSoortenInGebruik.empty()) DecoderSoortenInGebruik += ",";
          DecoderSoortenInGebruik += std::to_string(p->Soort);
        }
        // One such record sets the correction for the whole build; later records do not set it
        // back.
        if (code == "WO" && !r.ddwelektuur) MotorolaAdresCorrectie = 4;
        if (code == "WP" && p->Aansluiting == "O") {
          // The first decoder with a given number and serial number is kept for matching. A later
          // one with the same key stays in WisselDecoders but is only logged, not linked.
          const std::string sleutel = std::to_string(r.Nummer) + "/" + std::to_string(r.DecSerie);
          if (std::any_of(om32.begin(), om32.end(), [&](const auto& e) { return e.first == sleutel; }))
            SchrijfLog(64, "Fout in definitie digitale onderdelen (\"Decoder63 (Parallel/OM32)\")");
          else
            om32.emplace_back(sleutel, p);
        }
      } else {
        ToonMelding("Tf_mdi.Aanmaken_Bezetmelders: aanvullen! (" + code + ")");
      }
    }
  MeldOvergeslagen(mislukt);

  // Decoder63 outputs through an OM32 module find their OM32 Serial.
  for (const auto& [sleutel, dec] : om32) {
    // The search waits until all records are read, so the OM32 Serial may come after its Decoder63
    // in the table. The first one with the same address is taken. The init capture is there
    // because a structured binding cannot be captured directly before C++20.
    auto it = std::find_if(WisselDecoders.begin(), WisselDecoders.end(),
                           [dec = dec](const TWisselDec* d) { return d->Soort == 10 && d->Adres == dec->Adres; });
    if (it != WisselDecoders.end()) {
      dec->OM32Decoder = *it;
      continue;
    }
    platform::Bericht("Voor \"Decoder63 (Parallel/OM32)\" op adres " + std::to_string(dec->Adres) + " / serienummer " +
                          std::to_string(dec->Serienummer) +
                          " is geen bijbehorende \"OM32 Serial\" gedefinieerd!\nVoeg deze toe in programma: digitale "
                          "onderdelen (zie onderhouden / baanontwerp).",
                      platform::BerichtSoort::Fout, platform::mbOK);
  }

  // One point per internal number of the modules' range, then 16 per HSI-88 module.
  if (hoogste > 0) {
    const int laag = U_basis::GetBezetNr(laagste);
    const int hoog = U_basis::GetBezetNr(hoogste);
    // From here a regular point's index is its internal number minus EersteBezetNr: with numbers
    // 17 to 48 there are 32 points, and number 20 is at index 3.
    EersteBezetNr = static_cast<uint16_t>(std::clamp(laag, 0, 65535));
    for (int n = EersteBezetNr; n <= hoog; ++n) {
      auto* p = new TBezet();
      p->Nummer = n;
      Bezetmeldpunten.push_back(p);
    }
  } else {
    EersteBezetNr = 0;
  }
  if (Hsi88Actief > 0) {
    // This is the index of the last regular point, so HSI input i lies at index HsiBezetBasis + i.
    // After 32 regular points the base is 31 and input 1 is at index 32; without regular points
    // the base is -1 and input 1 is at index 0.
    HsiBezetBasis = static_cast<int>(Bezetmeldpunten.size()) - 1;
    for (int i = 1; i <= 16 * Hsi88Actief; ++i) {
      auto* p = new TBezet();
      p->Nummer = HsiBezetBasis + i;
      p->HsiIngang = static_cast<uint16_t>(i);
      p->Module = HsiModule;
      Bezetmeldpunten.push_back(p);
    }
  } else {
    HsiBezetBasis = 0;
  }

  if (!Bezetmeldpunten.empty()) {
    // Every regular point gets its module; a later module wins.
    for (TBezetmelder* m : Bezetmelders) {
      // DBA modules took no part in the number range, and the HSI points already got their module
      // when they were made.
      if (m->IsDBA() || m->IsHSI()) continue;
      const int van = U_basis::GetBezetNr(m->EersteNummer()) - EersteBezetNr;
      const int tot = U_basis::GetBezetNr(m->LaatsteNummer()) - EersteBezetNr;
      // Stops at the last regular point, so that a module's range cannot overwrite the module of
      // the HSI points behind it.
      const int laatsteIndex = (Hsi88Actief > 0 ? HsiBezetBasis : static_cast<int>(Bezetmeldpunten.size()) - 1);
      for (int i = std::max(van, 0); i <= std::min(tot, laatsteIndex); ++i)
        Bezetmeldpunten[static_cast<size_t>(i)]->Module = m;
    }

    if (u_varfil::LijstSpkb)
      for (int i = 0; i < u_varfil::LijstSpkb->Count(); ++i) {
        const u_varfil::TFileSpkb* r = u_varfil::LijstSpkb->Records(i);
        // The point keeps a pointer to the record itself, so LijstSpkb must not drop its records
        // while the points still use them.
        if (TBezet* p = GeefBezet(r->bztpunt, "Spookmelding beschrijvingen")) p->Beschrijving = r;
      }

    uint8_t manier = 0;
    std::string punten;
    u_varfil::LeesSpkm(manier, punten);
    // With manier 1 the list names the points that keep the ghost check, so it is first turned off
    // everywhere. For "5,8" only 5 and 8 are then checked; with another value, those two are the
    // ones left out.
    if (manier == 1)
      for (TBezet* p : Bezetmeldpunten) p->ZetGeenSpookControle();
    for (const std::string& t : platform::Splits(punten, ',')) {
      if (t.empty()) continue;
      if (TBezet* p = GeefBezet(BezetGetalOf(t, 0), "Uitgesloten voor spookmelding")) {
        if (manier == 1)
          p->ZetSpookControle();
        else
          p->ZetGeenSpookControle();
      }
    }

    if (u_varfil::LijstHand)
      for (int i = 0; i < u_varfil::LijstHand->Count(); ++i) {
        const u_varfil::TFileHand* h = u_varfil::LijstHand->Records(i);
        // This comes after the list above on purpose: an input of such a hand controller loses the
        // ghost check even if the list has just turned it on.
        if (h->handtype != 3) continue;
        for (const std::string& t : platform::Splits(h->ingangen, ','))
          if (!t.empty())
            if (TBezet* p = GeefBezet(BezetGetalOf(t, 0), "Handregelaar " + h->omschrijving)) p->ZetGeenSpookControle();
      }

    if (u_varia::Uitgebreid && opbouw_) opbouw_->ZetMeldBezetStatus(u_varfil::LeesBzom());
  }

  for (const auto& [id, lijst] : BlokBezetBij) {
    TBlok* b = ZoekBlok(id);
    if (!b) continue;
    for (const std::string& t : platform::Splits(lijst, ','))
      if (!t.empty())
        if (TBezet* p = GeefBezet(BezetGetalOf(t, 0), "Bezet bij in blok " + std::to_string(b->Nummer))) p->VoegItemToe(b, false);
  }

  LeesBezetBaanTabel(u_varfilbaan::LeesBzwl, [&] {
    const u_varfilbaan::TFileBzwl& r = *u_varfilbaan::RecBzwl;
    // The designer writes the turnout's element id, not its number.
    ::Wissels::TWissel* wissel = nullptr;
    // The loop does not stop at a match, so the last turnout with this id counts.
    if (r.WisselID > 0)
      for (::Wissels::TWissel* w : Wissels)
        if (w && w->Id == r.WisselID) wissel = w;
    u_bnvar::TLijnen* lijn = r.LijnNr > 0 ? ZoekLijn(r.LijnNr) : nullptr;
    // Both flags can be true only when opbouw_ is set, which is why the KoppelBaanPunten call
    // below does not test it again.
    const bool inBlok = r.InblID > 0 && opbouw_ && opbouw_->HeeftBaanInBlok(r.InblID);
    const bool hand = r.HblkNr > 0 && opbouw_ && opbouw_->HeeftBaanHandPunt(r.HblkNr);
    std::string context = "Gekoppeld in baanoverzicht aan ";
    if (wissel) context += "wissel";
    if (lijn) context += "lijn";
    if (inBlok) context += "punt waar in blok";
    if (hand) context += "punt handmatige wisselstraat";
    TBezet* p = GeefBezet(r.BezetNr, context);
    // Leaves only this record; the function is called again for the next one.
    if (!p) return;
    if (wissel) p->VoegItemToe(wissel, false);
    if (lijn) p->VoegItemToe(lijn, false);
    // The diagram links the marker and the point both ways.
    if (inBlok || hand) opbouw_->KoppelBaanPunten(inBlok ? r.InblID : 0, hand ? r.HblkNr : 0, r.BezetNr, p);
  });

  ActieveDecoder = nullptr;
}

void TModelHouder::WisLokUitBezetmelders(u_lok::TLokRij* Rij) {
  if (!Rij || !u_varia::BlokSysteem) return;
  for (u_varrdn::TBezetmelder* m : Bezetmelders)
    if (m) m->WisLok(Rij);
}

}  // namespace u_modelhouder

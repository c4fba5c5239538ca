// Colour schemes of the layout display: reading a scheme of the per-database
// settings file into the program-wide colour tables, applying the tables to
// the running model and the layout view, and converting the colour section
// of older versions into a named scheme.
//
// A scheme is the section "Kleuren" (no name) or "Kleuren-" and its name. A
// block-panel look is stored as "colour,font colour,bevel width,inner
// bevel,outer bevel" with the bevels coded 1 lowered, 2 none, 3 raised; the
// program keeps the bevels as 1 lowered, 0 none, 2 raised.
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>
#include <utility>
#include <vector>

#include "Wissels.h"
#include "inifile.h"
#include "kleur.h"
#include "u_kleurenschema.h"
#include "u_f_mdi_kleuren.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"

namespace u_kleurenschema {

namespace {

namespace vk = u_varia;

// The long names of the older colour section, per look and per colour (an
// empty name: the colour did not exist then).
const char* const kKleurLookOud[vk::AantalTekstKleuren] = {"panvrij",  "pangereserveerd", "panbezet",
                                                          "panlocbest", "panfout",       "panclaim",
                                                          "pandrukknop", "panbezetbezet", "panhandbezet",
                                                          "panstaart"};
const char* const kKleurOud[vk::AantalKleuren] = {
    "lijnvrij",   "lijnbezet",    "lijngeres",    "lijngesel",   "lijnbezetbezet", "lijnhandbezet",
    "lijnblokfout", "lijnstaart", "baanachter",   "stipinblok",  "handpuntvrij",   "handpuntbezet",
    "wisselclaim", "wisseldefect", "wisselrichting", "",        ""};

// Stored defaults of the looks; nil: look 2 as just read.
const char* const kKleurLookStandaard[vk::AantalTekstKleuren] = {
    "12632256,0,1,2,3", "12632256,0,1,1,2", "65535,16711680,1,1,2", nullptr,          "0,16777215,1,1,2",
    "16711935,16777215,1,1,2", nullptr,     "16777215,0,1,1,2",     "16777215,0,2,3,2", "12632256,16711680,1,1,3"};

// Defaults of the colours: a value, or (below 0) the index of the colour,
// as just read, whose value it takes (-1 - index).
constexpr int64_t kKleurStandaard[vk::AantalKleuren] = {
    0,     255,      65535,    -1 - 2,   16711680, 16777215, -1 - 0, 65280, 12632256,
    65535, 16711680, 65535,    16711935, -1 - 4,   16776960, -1 - 14, -1 - 2};

std::string KleurKleineLetters(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> KleurItems(const std::string& Tekst) {
  std::vector<std::string> items;
  size_t begin = 0;
  while (true) {
    const size_t eind = Tekst.find(',', begin);
    items.push_back(Tekst.substr(begin, eind == std::string::npos ? std::string::npos : eind - begin));
    if (eind == std::string::npos) break;
    begin = eind + 1;
  }
  return items;
}

// A whole number of 32 bits (a colour may be stored signed or unsigned).
bool KleurGetal(const std::string& Tekst, int64_t& Waarde) {
  const char* begin = Tekst.data();
  const char* eind = begin + Tekst.size();
  while (begin < eind && *begin == ' ') ++begin;
  while (eind > begin && eind[-1] == ' ') --eind;
  int64_t w = 0;
  const auto [p, fout] = std::from_chars(begin, eind, w);
  if (fout != std::errc() || p != eind || begin == eind || w < INT32_MIN || w > UINT32_MAX) return false;
  Waarde = w;
  return true;
}

std::string KleurTekst(int64_t a, int64_t b, int64_t c, int64_t d, int64_t e) {
  return std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," + std::to_string(d) + "," +
         std::to_string(e);
}

// A look as kept, in the stored form (bevels coded); empty when it is not a
// look of five numbers.
std::string KleurLookOpgeslagen(const std::string& Intern) {
  const std::vector<std::string> items = KleurItems(Intern);
  int64_t w[5];
  if (items.size() < 5) return {};
  for (int i = 0; i < 5; ++i)
    if (!KleurGetal(items[i], w[i])) return {};
  return KleurTekst(w[0], w[1], w[2], TKleurenschemas::RandNaarCode(static_cast<int>(w[3])),
                    TKleurenschemas::RandNaarCode(static_cast<int>(w[4])));
}

std::string KleurSectie(const std::string& Naam) { return Naam.empty() ? "Kleuren" : "Kleuren-" + Naam; }

}  // namespace

TKleurenschemas::TKleurenschemas(u_varrdn::TMdiModel& Model, std::function<QWidget*()> BaanoverzichtVenster)
    : model_(Model), baanoverzichtVenster_(std::move(BaanoverzichtVenster)) {}

uint8_t TKleurenschemas::CodeNaarRand(int Code) { return Code == 1 ? 1 : Code == 3 ? 2 : 0; }

int TKleurenschemas::RandNaarCode(int Rand) {
  switch (Rand) {
    case 0: return 2;
    case 1: return 1;
    case 2: return 3;
    default: return 0;
  }
}

void TKleurenschemas::LeesKleurenschema(platform::TIniFile* Ini, const std::string& Naam,
                               std::string (&TekstKleuren)[vk::AantalTekstKleuren],
                               uint32_t (&Kleuren)[vk::AantalKleuren], uint8_t& KleurTl, int32_t& KleurIbg,
                               bool& KleurKl) {
  if (!Ini) return;
  const std::string sectie = KleurSectie(Naam);
  KleurIbg = Ini->ReadInteger(sectie, "i-ibg", 0);
  KleurTl = static_cast<uint8_t>(std::clamp(Ini->ReadInteger(sectie, "i-tl", 0), 0, 255));
  KleurKl = Ini->ReadBool(sectie, "i-kl", true);

  for (int i = 0; i < vk::AantalTekstKleuren; ++i) {
    const std::string standaard =
        kKleurLookStandaard[i] ? std::string(kKleurLookStandaard[i]) : KleurLookOpgeslagen(TekstKleuren[2]);
    const std::string waarde = Ini->ReadString(sectie, vk::TekstKleurSleutels[i], standaard);
    const std::vector<std::string> items = KleurItems(waarde);
    if (items.size() < 5) continue;
    int64_t w[5];
    bool goed = true;
    for (int k = 0; k < 5 && goed; ++k) goed = KleurGetal(items[k], w[k]);
    if (!goed) {
      // The look stays as it was; the operator learns which setting to mend.
      model_.VoegMeldingToe("Kleurenschema \"" + (Naam.empty() ? std::string("default") : Naam) +
                            "\": de instelling \"" + vk::TekstKleurSleutels[i] + "\" (" + waarde +
                            ") bevat geen geldige kleuren en wordt niet gebruikt.");
      continue;
    }
    TekstKleuren[i] = KleurTekst(w[0], w[1], w[2], CodeNaarRand(static_cast<int>(w[3])),
                                 CodeNaarRand(static_cast<int>(w[4])));
  }

  for (int i = 0; i < vk::AantalKleuren; ++i) {
    const int64_t s = kKleurStandaard[i];
    const uint32_t standaard = s >= 0 ? static_cast<uint32_t>(s) : Kleuren[-1 - s];
    Kleuren[i] = static_cast<uint32_t>(Ini->ReadInteger(sectie, vk::KleurSleutels[i], static_cast<int>(standaard)));
  }
}

void TKleurenschemas::PasKleurenToe() {
  // 1. The blocks: the width and the loco-number setting, and their panels repaint.
  for (u_varrdn::TBlok* b : std::vector<u_varrdn::TBlok*>(model_.Blokken)) {
    if (!b) continue;
    b->ZetBreedte(vk::BlokBreed);
    b->ZetToonLokNummer(vk::ToonLokNr);
    b->ToonStatus();
  }
  // 2. The turnouts.
  const auto dikte = static_cast<::Wissels::TWisselLijnDikte>(vk::KleurTl + 2);
  for (::Wissels::TWissel* w : model_.Wissels) {
    if (!w) continue;
    w->ZetKleur(w->Color, vk::Kleuren[0]);
    w->ZetKleur(w->ColorStand, vk::Kleuren[14]);
    w->ZetKleur(w->ColorBezet, vk::Kleuren[2]);
    w->ZetKleur(w->ColorBezetBezet, vk::Kleuren[4]);
    w->ZetKleur(w->ColorClaim, vk::Kleuren[12]);
    w->ZetKleur(w->ColorDefect, vk::Kleuren[13]);
    w->SetLijnDikte(dikte);
    w->update();
  }
  // 3. The uncouplers.
  for (::Wissels::TOntkoppel* o : model_.Ontkoppelrails) {
    if (!o) continue;
    o->KleurLijn = vk::Kleuren[0];
    o->KleurVrij = vk::Kleuren[2];
    o->KleurBezet = vk::Kleuren[1];
    o->update();
  }
  // 4. The layout view: its elements, and its background.
  if (QWidget* w = baanoverzichtVenster_ ? baanoverzichtVenster_() : nullptr) {
    platform::SendMessage(w, u_f_mdi::WM_KleurenOvernemen);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, platform::NaarQColor(vk::Kleuren[8]));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    w->update();
  }
}

void TKleurenschemas::ConverteerKleuren() {
  platform::TIniFile* ini = vk::IniFile.get();
  if (!ini || !ini->SectionExists("kleuren")) return;
  const std::vector<std::string> sleutels = ini->ReadSection("kleuren");
  auto isOud = [](const std::string& sleutel) {
    const std::string s = KleurKleineLetters(sleutel);
    for (const char* n : kKleurLookOud)
      if (s.rfind(n, 0) == 0) return true;
    for (const char* n : kKleurOud)
      if (*n && s.rfind(n, 0) == 0) return true;
    return false;
  };
  if (std::none_of(sleutels.begin(), sleutels.end(), isOud)) return;

  // 1. The defaults are the starting values.
  const std::string naam = "eigen";
  const std::string nieuw = KleurSectie(naam);
  std::string looks[vk::AantalTekstKleuren];
  uint32_t kleuren[vk::AantalKleuren];
  std::copy(std::begin(vk::TekstKleuren), std::end(vk::TekstKleuren), looks);
  std::copy(std::begin(vk::Kleuren), std::end(vk::Kleuren), kleuren);
  uint8_t tl = 0;
  int32_t ibg = 0;
  bool kl = true;
  LeesKleurenschema(ini, "", looks, kleuren, tl, ibg, kl);

  // 2. Every old key that names a look or a colour.
  bool geschreven = true;
  for (const std::string& sleutel : sleutels) {
    const std::string s = KleurKleineLetters(sleutel);
    for (int i = 0; i < vk::AantalTekstKleuren; ++i) {
      const std::string lang = kKleurLookOud[i];
      if (s.rfind(lang + "color", 0) != 0) continue;
      std::vector<std::string> huidig = KleurItems(KleurLookOpgeslagen(looks[i]));
      if (huidig.size() < 5) huidig = KleurItems(kKleurLookStandaard[i] ? kKleurLookStandaard[i] : kKleurLookStandaard[2]);
      const char* const delen[5] = {"color", "fontcolor", "bevelwidth", "bevelinner", "bevelouter"};
      std::string waarde;
      for (int k = 0; k < 5; ++k) {
        int64_t standaard = 0;
        KleurGetal(huidig[k], standaard);
        if (k) waarde += ",";
        waarde += std::to_string(ini->ReadInteger("kleuren", lang + delen[k], static_cast<int>(standaard)));
      }
      geschreven = ini->WriteString(nieuw, vk::TekstKleurSleutels[i], waarde) && geschreven;
      break;
    }
    for (int i = 0; i < vk::AantalKleuren; ++i) {
      if (!*kKleurOud[i]) continue;
      const std::string lang = kKleurOud[i];
      if (s.rfind(lang + "color", 0) != 0) continue;
      geschreven = ini->WriteInteger(nieuw, vk::KleurSleutels[i],
                                     ini->ReadInteger("kleuren", lang + "color", static_cast<int>(kleuren[i]))) &&
                   geschreven;
      break;
    }
  }

  // 3. The three switches of the section "Instellingen" move into the scheme.
  const char* const kInst = "Instellingen";
  geschreven = ini->WriteInteger(nieuw, "i-ibg", ini->ReadInteger(kInst, "inblokgroot", 0)) && geschreven;
  geschreven = ini->WriteInteger(nieuw, "i-tl", ini->ReadInteger(kInst, "tekenlijn", 0)) && geschreven;
  geschreven = ini->WriteBool(nieuw, "i-kl", ini->ReadBool(kInst, "knipperlijn", true)) && geschreven;
  if (!geschreven) {
    // The old section stays, so that nothing of it is lost; the next start
    // tries again.
    model_.SchrijfLog(64, "ConverteerKleuren: " + ini->Fout());
    model_.VoegMeldingToe(
        "De kleuren van de vorige versie konden niet worden omgezet naar het kleurenschema \"eigen\": " + ini->Fout());
    return;
  }
  ini->DeleteKey(kInst, "inblokgroot");
  ini->DeleteKey(kInst, "tekenlijn");
  ini->DeleteKey(kInst, "knipperlijn");

  // 4. The new scheme is the one in use.
  ini->WriteString(kInst, "KleurProfiel", naam);
  vk::KleurProfielNaam = naam;
  LeesKleurenschema(ini, naam, vk::TekstKleuren, vk::Kleuren, vk::KleurTl, vk::KleurIbg, vk::KleurKl);
  PasKleurenToe();
  ini->EraseSection("kleuren");
}

}  // namespace u_kleurenschema

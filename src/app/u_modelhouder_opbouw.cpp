// The model host's build of the run-time model: the tables of the open
// database become blocks with their exits, routes and entries, feedback
// modules, occupancy points and accessory decoders, in a fixed order. The
// steps on the windows, the diagram and the station are asked of the build's
// surroundings (u_modelopbouw).
//
// Every builder leaves out what it cannot build and says so; the build goes
// on with the rest. An error of a database file itself passes on to the
// caller, after the unknown detector references have been reported.
#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "ansi.h"
#include "berichten.h"
#include "u_modelhouder.h"
#include "u_modelopbouw.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_opstel.h"
#include "u_varrdn_typen.h"

namespace u_modelhouder {

namespace {

using u_varrdn::TBezet;
using u_varrdn::TBezetmelder;
using u_varrdn::TBlok;

// Help contexts of the build's messages.
constexpr int kHelpBlokkaart = 96035;
constexpr int kHelpOnbekend = 96220;
// The unknown detector report names at most this many references.
constexpr size_t kMaxOnbekend = 30;

// A whole number, or Standaard for a missing or bad one.
int OpbouwGetalOf(const std::string& t, int Standaard) {
  try {
    return platform::StriktGetal(platform::Trim(t));
  } catch (const std::exception&) {
    return Standaard;
  }
}

std::string OpbouwKleineLetters(std::string t) {
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return t;
}

}  // namespace

void TModelHouder::Aanmaken_Blokgegevens() {
  OnbekendeBezetmeldpunten = std::make_unique<std::vector<std::string>>();
  u_varia::StartBlokkade = "0";
  u_modelopbouw::TOpbouwOmgeving* o = opbouw_;
  try {
    if (o) {
      o->ConverteerGegevens();
      o->SluitMeldPoorten();
      o->ToonOpstartStap("Aanmaken blokgegevens");
    }
    auto stap = [o] {
      if (o) o->ToonOpstartStap({});
    };

    // The lists point into the old diagram's elements.
    Wissels.clear();
    Ontkoppelrails.clear();
    WisselsEigenRusttijd.clear();
    if (o) o->MaakBaanoverzicht();
    BaanMeerDanKop = false;
    if (u_varia::TestModus) {
      u_varfilbaan::SluitBaan();
      u_varfilbaan::OpenBaan(0);
      std::string tag, regel;
      bool kopGezien = false;
      try {
        while (u_varfilbaan::LeesRegelBaan(tag, regel)) {
          if (tag == "baan" && !kopGezien) {
            kopGezien = true;
            continue;
          }
          BaanMeerDanKop = true;
          break;
        }
      } catch (...) {
        u_varfilbaan::SluitBaan();
        throw;
      }
      u_varfilbaan::SluitBaan();
    }
    stap();
    Aanmaken_Blokken();
    if (o) o->MaakControleblokken();
    stap();
    if (o && o->BouwBaanoverzicht()) stap();
    LeesBlokLijnen();
    stap();
    LeesBlokRegels();
    stap();
    LeesBinnenkomsten();
    stap();
    LeesUitrijVoorwaarden();
    stap();
    Aanmaken_Bezetmelders();
    stap();
    if (o) o->Aanmaken_Acties();
    stap();
    u_varrdn::MaakLengtemetingen(*this);
    stap();
    if (o) o->MaakStartLokken();
    stap();
    if (o && o->DigitaleOnderdelenGeldig() && o->ZetBaanoverzichtInBedrijf()) stap();
    if (o) o->Aanmaken_Blokgroepen();
    stap();
    LeesWisselstraten();
    stap();
    if (o && o->LeesHandStraatBlokken()) stap();
    AanmakenBlokParen();
    stap();
    MaakTweeRichtingsGroepen();
    stap();
    ControleerStationsSporen();
    stap();

    KoppelBlokkenNaOpbouw();

    stap();
    if (o) o->MaakExterneTableaus();
    if (u_varfil::LijstDvhe)
      for (int i = 0; i < u_varfil::LijstDvhe->Count(); ++i) u_varfil::LijstDvhe->Records(i)->loop = {};

    if (o) o->ToonBaanoverzicht();
    // The settings were read before the turnouts existed.
    ZetWisselInstellingen();
    if (o) o->ToonOpstartStap("Variabele treinroute(s)");
    ZetNamenLijstenOud(true);
    if (o) {
      o->KoppelBaanTeksten();
      o->MeldSeinControles();
    }
    if (u_varia::Uitgebreid) u_varrdn::OpschonenTreintypeLokken();
  } catch (...) {
    MeldOnbekendeBezetmeldpunten();
    throw;
  }
  MeldOnbekendeBezetmeldpunten();
}

// Every block learns its block card, its own occupancy point, its cycle
// correction and the end of its chain.
void TModelHouder::KoppelBlokkenNaOpbouw() {
  for (TBlok* b : Blokken) {
    b->Pagina = 0;
    if (u_varia::BlokSysteem) {
      bool fout = false;
      if (b->BlokkaartNummer >= 0) {
        if (TBezetmelder* m = ZoekBezetmelder(b->BlokkaartNummer, 1)) {
          b->BlokModule = m;
          m->BlokNummer = b->Nummer;
          m->Blok = b;
        } else {
          fout = true;
        }
      } else {
        fout = !b->Netwerk && !IsBlokInBlokgroep(b) && !b->DinamoBlokkaart;
      }
      if (fout)
        platform::Bericht("Bij blok " + std::to_string(b->Nummer) + " is nog geen blokkaart vastgelegd!",
                          platform::BerichtSoort::Fout, platform::mbOK, kHelpBlokkaart);
    }
    const int eigen = b->Bezetmeldpunt.empty() ? 0 : OpbouwGetalOf(b->Bezetmeldpunt, 0);
    if (TBezet* punt = GeefBezet(eigen, "Extern tableau voor blok " + std::to_string(b->Nummer))) {
      punt->VoegActieToe(b);
      punt->VoegItemToe(b, true);
      punt->ZetGeenSpookControle();
    }
    const auto buren = b->GeefBuurblokken();
    if (buren.size() == 1)
      if (TBlok* buur = ZoekBlok(buren.front()); buur && buur->Herkomsten.size() == 1) b->ZetCyclusCorrectie();
    b->BepaalEindeKeten();
  }
}

bool TModelHouder::IsBlokInBlokgroep(const TBlok* Blok) const {
  if (!Blok) return false;
  return std::any_of(Blokgroepen.begin(), Blokgroepen.end(),
                     [&](const u_varrdn::TOpstelSpoor* g) { return g && g->BevatBlok(Blok); });
}

void TModelHouder::MeldOnbekendeBezetmeldpunten() {
  if (!OnbekendeBezetmeldpunten) return;
  // From here on unknown references are logged one by one.
  std::unique_ptr<std::vector<std::string>> lijst = std::move(OnbekendeBezetmeldpunten);
  if (!lijst->empty()) {
    std::stable_sort(lijst->begin(), lijst->end(), [](const std::string& a, const std::string& b) {
      return OpbouwKleineLetters(a) < OpbouwKleineLetters(b);
    });
    std::vector<std::string> gezien;
    std::string regels;
    size_t genomen = 0;
    for (; genomen < lijst->size() && genomen < kMaxOnbekend; ++genomen) {
      const std::string& t = (*lijst)[genomen];
      const std::string sleutel = OpbouwKleineLetters(t);
      if (std::find(gezien.begin(), gezien.end(), sleutel) != gezien.end()) continue;
      gezien.push_back(sleutel);
      if (!regels.empty()) regels += "\n";
      regels += t;
    }
    if (genomen < lijst->size()) regels += "\nDeze lijst is niet volledig. Er zijn nog meer fouten!";
    platform::Bericht("Niet alle bezetmeldpunten komen voor!\n\n" + regels, platform::BerichtSoort::Fout,
                      platform::mbOK, kHelpOnbekend);
  }
  if (opbouw_) opbouw_->VernieuwNaOpbouw();
}

}  // namespace u_modelhouder

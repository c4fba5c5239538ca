// Building the run-time model: the main window runs the build's sequence. The
// model host makes the blocks, their lines and their routes; here the tables
// of the open database become feedback modules, occupancy points, accessory
// decoders, run records and learned braking data.
//
// Every builder leaves out what it cannot build and says so; the build goes
// on with the rest. An error of a database file itself passes on to the
// caller, after the unknown detector references have been reported.
#include <QAction>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <exception>

#include "Draaischijf.h"
#include "U_basis.h"
#include "Wissels.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_bnvar.h"
#include "u_f_mdi.h"
#include "u_lok.h"
#include "u_lok_herbouw.h"
#include "u_modelhouder.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"
#include "u_varfilsnel.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_blokbeeld.h"
#include "u_varrdn_dec.h"

namespace u_f_mdi {

using u_varrdn::TBezet;
using u_varrdn::TBezetmelder;
using u_varrdn::TBlok;
using u_varrdn::TWisselDec;

namespace {

// Help contexts of the build's messages.
constexpr int kHelpBlokkaart = 96035;
constexpr int kHelpDubbelSein = 96040;
constexpr int kHelpOnbekend = 96220;
constexpr int kHelpDigitaleOnderdelen = 96260;
// The unknown detector report names at most this many references.
constexpr size_t kMaxOnbekend = 30;

std::string Tekst(int64_t n) { return std::to_string(n); }

// A whole number, or Standaard for a missing or bad one.
int GetalOf(const std::string& t, int Standaard) {
  try {
    return platform::StriktGetal(platform::Trim(t));
  } catch (const std::exception&) {
    return Standaard;
  }
}

std::string KleineLetters(std::string t) {
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return t;
}

bool BegintMet(const std::string& t, const char* begin) { return t.rfind(begin, 0) == 0; }

template <class FLees, class FDoe>
void LeesBaanTag(FLees Lees, FDoe Doe) {
  u_modelhouder::LeesTabel(u_varfilbaan::SluitBaan, [] { u_varfilbaan::OpenBaan(0); }, Lees, Doe);
}

// Shows the objects a builder had to leave out, one line each, in one message.
void MeldMislukt(const std::vector<std::string>& Regels) {
  if (Regels.empty()) return;
  std::string tekst = "De volgende onderdelen konden niet worden aangemaakt en zijn overgeslagen:";
  for (const std::string& r : Regels) tekst += "\n- " + r;
  platform::Bericht(tekst, platform::BerichtSoort::Fout, platform::mbOK);
}

std::string Reden(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return x.what();
  } catch (...) {
    return "onbekende fout";
  }
}

// Codes of accessory decoders; a code beginning with "WL" is one only on Lenz.
bool IsDecoderSoort(const std::string& Code, uint8_t Systeem) {
  static const char* const vast[] = {"W", "F", "WM", "WP", "DBS", "SOM", "WE", "WD", "WO", "WLC", "WMS"};
  for (const char* c : vast)
    if (Code == c) return true;
  if (BegintMet(Code, "IOK") || BegintMet(Code, "LKK") || BegintMet(Code, "DRM") || BegintMet(Code, "DOM"))
    return true;
  return Systeem == 4 && BegintMet(Code, "WL");
}

}  // namespace

// ---- The objects the builders make ----

TBlok* Tf_mdi::MaakBlok() { return new TBlok(); }
TBezetmelder* Tf_mdi::MaakBezetmelder() { return new TBezetmelder(); }
TWisselDec* Tf_mdi::MaakWisselDecoder() { return new TWisselDec(); }

bool Tf_mdi::VraagJaNee(const std::string& Vraag) {
  return platform::Bericht(Vraag, platform::BerichtSoort::Bevestiging, platform::mbYesNo) == platform::mrYes;
}

// ---- Main sequence ----

void Tf_mdi::Aanmaken_Blokgegevens() {
  OnbekendeBezetmeldpunten = std::make_unique<std::vector<std::string>>();
  u_varia::StartBlokkade = "0";
  // The model exists again: the next freeing (a reload, the close) frees it.
  modelVrijgegeven_ = false;
  try {
    ConverteerGegevens();
    // The module build decides again whether these ports are needed.
    if (IsVerbonden(TPoort::Hsi88)) com_hsi88->SluitVerbinding();
    if (IsVerbonden(TPoort::Som)) com_som->SluitVerbinding();
    ToonOpstartStap("Aanmaken blokgegevens");
    auto stap = [this] { ToonOpstartStap({}); };

    MaakBaanoverzicht();
    stap();
    Model().Aanmaken_Blokken();
    MaakControleblokken();
    stap();
    if (Baanoverzicht) {
      Baanoverzicht->BouwBaanoverzicht();
      u_varrdn::PlaatsBlokPanelen(Model(), Baanoverzicht->Venster());
      stap();
    }
    Model().LeesBlokLijnen();
    stap();
    Model().LeesBlokRegels();
    stap();
    Model().LeesBinnenkomsten();
    stap();
    Model().LeesUitrijVoorwaarden();
    stap();
    Aanmaken_Bezetmelders();
    stap();
    Aanmaken_Acties();
    stap();
    MaakLengtemetingen();
    stap();
    MaakStartLokken();
    stap();
    if (ControleerDigitaleOnderdelen() && Baanoverzicht) {
      Baanoverzicht->BijwerkenObjectFunctieDec();
      // The linked elements now send through the switching queue.
      Baanoverzicht->ZetInBedrijf(&WisselOpdrachten);
      stap();
    }
    Aanmaken_Blokgroepen();
    stap();
    Model().LeesWisselstraten();
    stap();
    if (Baanoverzicht) {
      Baanoverzicht->LeesHandStraatBlokken();
      stap();
    }
    Model().AanmakenBlokParen();
    stap();
    Model().MaakTweeRichtingsGroepen();
    stap();
    Model().ControleerStationsSporen();
    stap();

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
          platform::Bericht("Bij blok " + Tekst(b->Nummer) + " is nog geen blokkaart vastgelegd!",
                            platform::BerichtSoort::Fout, platform::mbOK, kHelpBlokkaart);
      }
      const int eigen = b->Bezetmeldpunt.empty() ? 0 : GetalOf(b->Bezetmeldpunt, 0);
      if (TBezet* punt = GeefBezet(eigen, "Extern tableau voor blok " + Tekst(b->Nummer))) {
        punt->VoegActieToe(b);
        punt->VoegItemToe(b, true);
        punt->ZetGeenSpookControle();
      }
      const auto buren = b->GeefBuurblokken();
      if (buren.size() == 1)
        if (TBlok* buur = ZoekBlok(buren.front()); buur && buur->Herkomsten.size() == 1) b->ZetCyclusCorrectie();
      b->BepaalEindeKeten();
    }

    stap();
    MaakExterneTableaus();
    if (u_varfil::LijstDvhe)
      for (int i = 0; i < u_varfil::LijstDvhe->Count(); ++i) u_varfil::LijstDvhe->Records(i)->loop = {};

    if (Baanoverzicht) Baanoverzicht->ToonStartPagina();
    ZetWeergaveBaanoverzicht();
    // The settings were read before the turnouts existed.
    Model().ZetWisselInstellingen();
    ToonOpstartStap("Variabele treinroute(s)");
    ZetNamenLijstenOud(true);
    if (Baanoverzicht) Baanoverzicht->KoppelTeksten();

    MeldSeinControles();
    if (u_varia::Uitgebreid) OpschonenTreintypeLokken();
  } catch (...) {
    MeldOnbekendeBezetmeldpunten();
    throw;
  }
  MeldOnbekendeBezetmeldpunten();
}

void Tf_mdi::MeldSeinControles() {
  if (!Baanoverzicht) return;
  if (const int sein = Baanoverzicht->DubbelSeinAdres(); sein != 0) {
    const bool melden = !u_varia::IniFile || u_varia::IniFile->ReadBool("seinbaov", "melding", true);
    if (melden) {
      const int antwoord = platform::Bericht(
          "Er komen seinen voor met hetzelfde decoderadres. Dit is niet meer toegestaan. Het sein met nummer " +
              Tekst(sein) +
              " komt meerdere keren voor.\nAls je deze melding niet meer wil zien bij het opstarten van Zorvalen "
              "kies dan voor de knop \"Annuleer\".\n\nLees voor een verklaring en de oplossing de informatie in de "
              "helpfile!",
          platform::BerichtSoort::Informatie, platform::mbOKCancel, kHelpDubbelSein);
      if (antwoord == platform::mrCancel) {
        if (!u_varia::IniFile || !u_varia::IniFile->WriteBool("seinbaov", "melding", false))
          ToonMelding("Fout bij wegschrijven gegevens in INI-file!");
      }
    }
  }
  if (const int blok = Baanoverzicht->DubbelVerkeerslichtBlok(); blok != 0)
    platform::Bericht("Er zijn meerdere verkeerslichten gekoppeld aan blok " + Tekst(blok) +
                          ". Dit is niet toegestaan. De verkeerslichten zullen niet goed functioneren!",
                      platform::BerichtSoort::Waarschuwing, platform::mbOK);
}

void Tf_mdi::MeldOnbekendeBezetmeldpunten() {
  if (!OnbekendeBezetmeldpunten) return;
  // From here on unknown references are logged one by one.
  std::unique_ptr<std::vector<std::string>> lijst = std::move(OnbekendeBezetmeldpunten);
  if (!lijst->empty()) {
    std::stable_sort(lijst->begin(), lijst->end(),
                     [](const std::string& a, const std::string& b) { return KleineLetters(a) < KleineLetters(b); });
    std::vector<std::string> gezien;
    std::string regels;
    size_t genomen = 0;
    for (; genomen < lijst->size() && genomen < kMaxOnbekend; ++genomen) {
      const std::string& t = (*lijst)[genomen];
      const std::string sleutel = KleineLetters(t);
      if (std::find(gezien.begin(), gezien.end(), sleutel) != gezien.end()) continue;
      gezien.push_back(sleutel);
      if (!regels.empty()) regels += "\n";
      regels += t;
    }
    if (genomen < lijst->size()) regels += "\nDeze lijst is niet volledig. Er zijn nog meer fouten!";
    platform::Bericht("Niet alle bezetmeldpunten komen voor!\n\n" + regels, platform::BerichtSoort::Fout,
                      platform::mbOK, kHelpOnbekend);
  }
  VernieuwWindowLijsten();
  WerkInfoTekstenBij();
}

// ---- The diagram ----

void Tf_mdi::MaakBaanoverzicht() {
  // The lists point into the old diagram's elements.
  Wissels.clear();
  Ontkoppelrails.clear();
  WisselsEigenRusttijd.clear();
  Baanoverzicht.reset();
  if (BaanoverzichtFabriek()) Baanoverzicht = BaanoverzichtFabriek()(this);
  if (Baanoverzicht) {
    if (QWidget* w = Baanoverzicht->Venster()) {
      w->hide();
      const uint32_t k = u_varia::Kleuren[8];
      QPalette pal = w->palette();
      pal.setColor(QPalette::Window, QColor(static_cast<int>(k & 0xFF), static_cast<int>((k >> 8) & 0xFF),
                                            static_cast<int>((k >> 16) & 0xFF)));
      w->setPalette(pal);
      w->setAutoFillBackground(true);
    }
    Baanoverzicht->LeesPaginas();
  }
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
}

u_bnvar::TLijnen* Tf_mdi::ZoekLijn(int Nummer) { return Baanoverzicht ? Baanoverzicht->ZoekLijnen(Nummer) : nullptr; }
::Wissels::TPijl* Tf_mdi::ZoekPijl(int Nummer) { return Baanoverzicht ? Baanoverzicht->ZoekPijl(Nummer) : nullptr; }
::Wissels::TDraaischijf* Tf_mdi::ZoekDraaischijf(int Nummer) {
  return Baanoverzicht ? Baanoverzicht->ZoekDraaischijf(Nummer) : nullptr;
}
::Wissels::TSchakelaar* Tf_mdi::ZoekSchakelaar(int Nummer) {
  return Baanoverzicht ? Baanoverzicht->ZoekSchakelaar(Nummer) : nullptr;
}

// ---- Blocks ----

void Tf_mdi::MaakControleblokken() {
  // Each starts counting at its first cycle.
  Controleblokken.clear();
  if (u_varia::Uitgebreid && u_varfil::LijstCont)
    for (int i = 0; i < u_varfil::LijstCont->Count(); ++i) {
      u_varfil::TFileCont* c = u_varfil::LijstCont->Records(i);
      TControleblok k;
      k.Record = c;
      c->teller = c->tijdstat;
      for (TBlok* b : Blokken)
        if (b && b->Controle == c) k.Blokken.push_back(b);
      k.Omschrijving = c->omschrijving;
      k.Tijd = c->tijdstat;
      k.Aftelling = c->tijdstat;
      k.StartMerk = true;
      Controleblokken.push_back(std::move(k));
    }
}

bool Tf_mdi::KiesDecoderPoort(const std::string& Code, TPoort& Poort) {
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
  if (!digitaal && BegintMet(Code, "WL") && ds == 4) digitaal = true;
  if (!digitaal && (BegintMet(Code, "IOK") || BegintMet(Code, "LKK")) && ds == 3) digitaal = true;
  if (!digitaal && (BegintMet(Code, "DRM") || BegintMet(Code, "DOM") || Code == "DBS") && ds == 7) digitaal = true;
  if (!digitaal && Code == "WE" && ds == 10) digitaal = true;
  if (!digitaal && is({"WD", "WO"}) && ds == 12) digitaal = true;
  if (!digitaal && Code == "WLC" && ds == 13) digitaal = true;
  if (!digitaal && Code == "WMS" && ds == 15) digitaal = true;
  if (digitaal) {
    Poort = TPoort::Digitaal;
    return true;
  }
  if ((BegintMet(Code, "IOK") || BegintMet(Code, "LKK")) && u_varia::HccmWisProt) {
    Poort = TPoort::Hccm;
    return true;
  }
  if (Code == "SOM") {
    if (u_varia::SomCommport1 > 0) {
      Poort = TPoort::Som;
      Om32Actief = true;
    } else {
      Poort = TPoort::Digitaal;
    }
    return true;
  }
  return false;
}

void Tf_mdi::Aanmaken_Bezetmelders() {
  const uint8_t ds = u_varia::DigitaalSysteem;
  Hsi88Actief = 0;
  HsiHoogsteModuleOoit = 0;
  HsiHoogsteModule = 0;
  MaxModuleAantal = 0;
  Om32Actief = false;
  MotorolaAdresCorrectie = 0;
  MeldBezetStatus.clear();
  DecoderSoortenInGebruik.clear();
  HeeftBezetmelders = false;
  DinamoBlokkaarten = 0;
  HsiModule = nullptr;
  int laagste = 65535;
  int hoogste = 0;

  if (!ControleerDigitaleOnderdelen())
    platform::Bericht("In onderhouden digitale onderdelen zijn ongeldige records aanwezig. Het automatisch rijden kan "
                      "pas worden gestart als deze fout(en) is verholpen!",
                      platform::BerichtSoort::Fout, platform::mbOK, kHelpDigitaleOnderdelen);

  std::vector<std::string> mislukt;
  // Decoder63 outputs through an OM32 module, by "<number>/<serial number>".
  std::vector<std::pair<std::string, TWisselDec*>> om32;

  auto maakModule = [&](const u_varfil::TFileBztm& r, int sub) {
    std::unique_ptr<TBezetmelder> m;
    try {
      m.reset(MaakBezetmelder());
      m->InitData(r, sub);
      TBezetmelder* p = m.get();
      // A module whose 255 is no real reading is read first.
      if (p->FFGeldig)
        Bezetmelders.push_back(p);
      else
        Bezetmelders.insert(Bezetmelders.begin(), p);
      m.release();
      if (p->Soort != "DBA" && p->Soort != "HS") {
        hoogste = std::max(hoogste, p->LaatsteNummer());
        laagste = std::min(laagste, p->EersteNummer());
      }
      if (p->IsHSI()) HsiModule = p;
    } catch (...) {
      mislukt.push_back("tabel BZTM, id " + Tekst(r.id) + " (" + r.Soort + " " + Tekst(r.Nummer) +
                        (sub ? ", module " + Tekst(sub + 1) : std::string()) +
                        "): " + Reden(std::current_exception()));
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
          if (u_varia::DinVersie >= 30 && (code == "DBA" || code == "DBL") && r.Nummer >= 1 && r.Nummer <= 32)
            DinamoBlokkaarten |= uint32_t{1} << (r.Nummer - 1);
          if (code == "DBA")
            for (int sub = 1; sub <= 7; ++sub) maakModule(r, sub);
        }
        if ((ds == 6 || ds == 12 || ds == 13) && code != "HS")
          MaxModuleAantal = std::max<uint8_t>(MaxModuleAantal, static_cast<uint8_t>(std::min<int>(r.Aantal, 255)));
        if (code == "HS") {
          com_hsi88->SetDigitaalSysteem(9);
          com_hsi88->Poort().Instellingen.Poort = "com" + Tekst(r.Nummer);
          HsiZetModules(r.hsil, r.hsim, r.hsir);
          Hsi88Actief = static_cast<uint8_t>(r.hsil + r.hsim + r.hsir);
        } else {
          HeeftBezetmelders = true;
        }
      } else if (IsDecoderSoort(code, ds)) {
        TPoort poort = TPoort::Digitaal;
        if (!KiesDecoderPoort(code, poort)) continue;
        std::unique_ptr<TWisselDec> d;
        try {
          d.reset(MaakWisselDecoder());
          d->InitData(r, DecoderKoppeling(poort));
        } catch (...) {
          mislukt.push_back("tabel BZTM, id " + Tekst(r.id) + " (decoder " + code + " " + Tekst(r.Nummer) +
                            "): " + Reden(std::current_exception()));
          continue;
        }
        TWisselDec* p = d.get();
        WisselDecoders.push_back(p);
        d.release();
        if (code == "WP" && p->Aansluiting == "P" && u_varia::Dec63Stop >= 1) ParallelDecoders.push_back(p);
        if (U_basis::ZoekItem(DecoderSoortenInGebruik, Tekst(p->Soort), ",") <= 0) {
          if (!DecoderSoortenInGebruik.empty()) DecoderSoortenInGebruik += ",";
          DecoderSoortenInGebruik += Tekst(p->Soort);
        }
        if (code == "WO" && !r.ddwelektuur) MotorolaAdresCorrectie = 4;
        if (code == "WP" && p->Aansluiting == "O") {
          const std::string sleutel = Tekst(r.Nummer) + "/" + Tekst(r.DecSerie);
          if (std::any_of(om32.begin(), om32.end(), [&](const auto& e) { return e.first == sleutel; }))
            SchrijfLog(64, "Fout in definitie digitale onderdelen (\"Decoder63 (Parallel/OM32)\")");
          else
            om32.emplace_back(sleutel, p);
        }
      } else {
        ToonMelding("Tf_mdi.Aanmaken_Bezetmelders: aanvullen! (" + code + ")");
      }
    }
  MeldMislukt(mislukt);

  // Decoder63 outputs through an OM32 module find their OM32 Serial.
  for (const auto& [sleutel, dec] : om32) {
    auto it = std::find_if(WisselDecoders.begin(), WisselDecoders.end(),
                           [dec = dec](const TWisselDec* d) { return d->Soort == 10 && d->Adres == dec->Adres; });
    if (it != WisselDecoders.end()) {
      dec->OM32Decoder = *it;
      continue;
    }
    platform::Bericht("Voor \"Decoder63 (Parallel/OM32)\" op adres " + Tekst(dec->Adres) + " / serienummer " +
                          Tekst(dec->Serienummer) +
                          " is geen bijbehorende \"OM32 Serial\" gedefinieerd!\nVoeg deze toe in programma: digitale "
                          "onderdelen (zie onderhouden / baanontwerp).",
                      platform::BerichtSoort::Fout, platform::mbOK);
  }

  // One point per internal number of the modules' range, then 16 per HSI-88 module.
  if (hoogste > 0) {
    const int laag = U_basis::GetBezetNr(laagste);
    const int hoog = U_basis::GetBezetNr(hoogste);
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
      if (m->IsDBA() || m->IsHSI()) continue;
      const int van = U_basis::GetBezetNr(m->EersteNummer()) - EersteBezetNr;
      const int tot = U_basis::GetBezetNr(m->LaatsteNummer()) - EersteBezetNr;
      const int laatsteIndex = (Hsi88Actief > 0 ? HsiBezetBasis : static_cast<int>(Bezetmeldpunten.size()) - 1);
      for (int i = std::max(van, 0); i <= std::min(tot, laatsteIndex); ++i)
        Bezetmeldpunten[static_cast<size_t>(i)]->Module = m;
    }

    if (u_varfil::LijstSpkb)
      for (int i = 0; i < u_varfil::LijstSpkb->Count(); ++i) {
        const u_varfil::TFileSpkb* r = u_varfil::LijstSpkb->Records(i);
        if (TBezet* p = GeefBezet(r->bztpunt, "Spookmelding beschrijvingen")) p->Beschrijving = r;
      }

    uint8_t manier = 0;
    std::string punten;
    u_varfil::LeesSpkm(manier, punten);
    if (manier == 1)
      for (TBezet* p : Bezetmeldpunten) p->ZetGeenSpookControle();
    for (const std::string& t : platform::Splits(punten, ',')) {
      if (t.empty()) continue;
      if (TBezet* p = GeefBezet(GetalOf(t, 0), "Uitgesloten voor spookmelding")) {
        if (manier == 1)
          p->ZetSpookControle();
        else
          p->ZetGeenSpookControle();
      }
    }

    if (u_varfil::LijstHand)
      for (int i = 0; i < u_varfil::LijstHand->Count(); ++i) {
        const u_varfil::TFileHand* h = u_varfil::LijstHand->Records(i);
        if (h->handtype != 3) continue;
        for (const std::string& t : platform::Splits(h->ingangen, ','))
          if (!t.empty())
            if (TBezet* p = GeefBezet(GetalOf(t, 0), "Handregelaar " + h->omschrijving)) p->ZetGeenSpookControle();
      }

    if (u_varia::Uitgebreid) MeldBezetStatus = u_varfil::LeesBzom();
  }

  for (const auto& [id, lijst] : Model().BlokBezetBij) {
    TBlok* b = ZoekBlok(id);
    if (!b) continue;
    for (const std::string& t : platform::Splits(lijst, ','))
      if (!t.empty())
        if (TBezet* p = GeefBezet(GetalOf(t, 0), "Bezet bij in blok " + Tekst(b->Nummer))) p->VoegItemToe(b, false);
  }

  LeesBaanTag(u_varfilbaan::LeesBzwl, [&] {
    const u_varfilbaan::TFileBzwl& r = *u_varfilbaan::RecBzwl;
    // The designer writes the turnout's element id, not its number.
    ::Wissels::TWissel* wissel = nullptr;
    if (r.WisselID > 0)
      for (::Wissels::TWissel* w : Wissels)
        if (w && w->Id == r.WisselID) wissel = w;
    u_bnvar::TLijnen* lijn = r.LijnNr > 0 ? ZoekLijn(r.LijnNr) : nullptr;
    u_f_baov::TInBlok* inBlok = r.InblID > 0 && Baanoverzicht ? Baanoverzicht->ZoekInBlok(r.InblID) : nullptr;
    u_bnvar::THandPunt* hand = r.HblkNr > 0 && Baanoverzicht ? Baanoverzicht->ZoekHandPunt(r.HblkNr) : nullptr;
    std::string context = "Gekoppeld in baanoverzicht aan ";
    if (wissel) context += "wissel";
    if (lijn) context += "lijn";
    if (inBlok) context += "punt waar in blok";
    if (hand) context += "punt handmatige wisselstraat";
    TBezet* p = GeefBezet(r.BezetNr, context);
    if (!p) return;
    if (wissel) p->VoegItemToe(wissel, false);
    if (lijn) p->VoegItemToe(lijn, false);
    // The diagram links the marker and the point both ways.
    if (inBlok) Baanoverzicht->KoppelInBlok(inBlok, r.BezetNr);
    if (hand) {
      p->ZetGeenSpookControle();
      Baanoverzicht->KoppelHandPunt(hand, p);
    }
  });

  ActieveDecoder = nullptr;
}

// ---- Run records ----

void Tf_mdi::Aanmaken_Locomotieven() {
  // The engine builds, checks, caps and orders the run records; whatever was
  // freed before, these must be freed again.
  modelVrijgegeven_ = false;
  u_lok::MaakLokRijen(Model());
  LokOverzichtVullen();
  // Empty drive windows made in advance. Showing "no locomotive" reuses an
  // empty window, so a window that did not come is made here.
  if (u_varia::GeenMinMem && u_varia::CreateAll) {
    while (static_cast<int>(Rijwindows.size()) < u_varia::MaxRijWin) {
      const size_t voor = Rijwindows.size();
      ToonRijwindow(nullptr, 1);
      if (Rijwindows.size() == voor) {
        TRijwindow* nieuw = MaakRijwindow();
        Rijwindows.push_back(nieuw);
        VulTreinroutes(nieuw);
      }
    }
  }
}

void Tf_mdi::LeesLokFuncties() {
  for (u_lok::TLokRij* rij : LokRijen) LeesLokFunctieBestand(rij);
}

// ---- Rebuild ----

void Tf_mdi::HerlaadGegevens(bool AlleenFuncties) {
  // The model cannot be rebuilt under a running control cycle; a deferred
  // reload ("$$") switched the overview off, which comes back on here.
  if (BesturingBezig()) {
    SchrijfLog(64, "Herladen gegevens: niet mogelijk terwijl de communicatie loopt");
    ZetOverzichtBijwerken(true);
    return;
  }
  // The model is built on empty lists: one still standing goes first, as
  // the rebuild command would have freed it.
  if (!ModelVrijgegeven() && !VerwijderModel(AlleenFuncties)) {
    ZetOverzichtBijwerken(true);
    return;
  }
  QAction* onderhouden = OnderhoudenMenu();
  const bool onderhoudenAan = onderhouden && onderhouden->isEnabled();
  if (onderhouden) onderhouden->setEnabled(false);
  ZetOverzichtBijwerken(false);
  ZetLaden(true);
  // Whatever fails on the way, the windows and the menu come back.
  auto afronden = [&] {
    if (onderhouden) onderhouden->setEnabled(onderhoudenAan);
    ZetOverzichtBijwerken(true);
    ZetLaden(false);
    HerstelWindowStanden();
    ZetDagKilometers(0);
    NetwerkHersynchroniseren();
    if (Baanoverzicht) Baanoverzicht->KoppelTeksten();
  };
  try {
    OpenenDatabase();
    Aanmaken_Blokgegevens();
    InstBuur(TInstBuur::LeesKleurenschema, 0, u_varia::KleurProfielNaam);
    // Only the functions when the run records were kept; records that went
    // with the model are made anew, so that no locomotive is lost.
    if (AlleenFuncties && !LokRijen.empty()) {
      // The kept records find the new model by id, read their functions
      // and take their rows in the overview again.
      for (u_lok::TLokRij* rij : LokRijen)
        if (rij) u_lok::KoppelAanModel(*rij);
      LeesLokFuncties();
      LokOverzichtVullen();
    } else {
      Aanmaken_Locomotieven();
    }
    BijwerkenTreintypeLijsten();
    LeesVorigeStand(true);
    VulAlleTreinroutes();
    LeesRemgegevens();
  } catch (...) {
    afronden();
    throw;
  }
  afronden();
}

void Tf_mdi::ma_opnieuwClick(QObject* Sender) {
  // The model cannot be freed under a running control cycle.
  if (BesturingBezig()) {
    SchrijfLog(64, "Baanoverzicht opbouwen: niet mogelijk terwijl de communicatie loopt");
    return;
  }
  ZetOverzichtBijwerken(false);
  MaakStartWindow(true);
  auto afronden = [this] {
    VrijStartWindow();
    BaanoverzichtOud = false;
    ZetNormaleCursor();
  };
  // From the menu the tables and windows stay; called by the program,
  // everything is read again.
  const bool houden = Sender != nullptr;
  try {
    if (VerwijderModel(houden))
      HerlaadGegevens(houden);
    else
      ZetOverzichtBijwerken(true);
  } catch (...) {
    afronden();
    throw;
  }
  afronden();
}

void Tf_mdi::MeldBaanoverzichtGewijzigd(bool Gewijzigd) {
  if (Gewijzigd && (u_varia::AutoOpb || VraagJaNee("Baanoverzicht nu opnieuw opbouwen ?"))) {
    ma_opnieuwClick(this);
    Gewijzigd = false;
  }
  if (Gewijzigd == BaanoverzichtOud) return;
  if (Gewijzigd) ToonMelding("Nu kan vanuit het menu 'algemeen' het baanoverzicht worden opgebouwd!");
  BaanoverzichtOud = Gewijzigd;
}

}  // namespace u_f_mdi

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
#include "u_loopstand.h"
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
    Model().Aanmaken_Bezetmelders();
    stap();
    SpecialeActies().Aanmaken_Acties();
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
    Model().ZetNamenLijstenOud(true);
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

// ---- What the model host's build asks of the station and the diagram ----

void Tf_mdi::StelHsi88In(int Nummer, uint8_t Links, uint8_t Midden, uint8_t Rechts) {
  com_hsi88->SetDigitaalSysteem(9);
  com_hsi88->Poort().Instellingen.Poort = "com" + Tekst(Nummer);
  com_hsi88->HSIZetModules(Links, Midden, Rechts);
}

bool Tf_mdi::HeeftBaanInBlok(int Id) { return Baanoverzicht && Baanoverzicht->ZoekInBlok(Id); }

bool Tf_mdi::HeeftBaanHandPunt(int Nummer) { return Baanoverzicht && Baanoverzicht->ZoekHandPunt(Nummer); }

void Tf_mdi::KoppelBaanPunten(int InBlokId, int HandPuntNummer, int BezetNr, TBezet* Punt) {
  if (!Baanoverzicht) return;
  if (InBlokId > 0)
    if (u_f_baov::TInBlok* inBlok = Baanoverzicht->ZoekInBlok(InBlokId)) Baanoverzicht->KoppelInBlok(inBlok, BezetNr);
  if (HandPuntNummer > 0)
    if (u_bnvar::THandPunt* hand = Baanoverzicht->ZoekHandPunt(HandPuntNummer)) {
      Punt->ZetGeenSpookControle();
      Baanoverzicht->KoppelHandPunt(hand, Punt);
    }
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
  auto& controleblokken = cyclusstappen_->Controleblokken;
  controleblokken.clear();
  if (u_varia::Uitgebreid && u_varfil::LijstCont)
    for (int i = 0; i < u_varfil::LijstCont->Count(); ++i) {
      u_varfil::TFileCont* c = u_varfil::LijstCont->Records(i);
      u_cyclusstappen::TCyclusStappen::TControleblok k;
      k.Record = c;
      c->teller = c->tijdstat;
      for (TBlok* b : Blokken)
        if (b && b->Controle == c) k.Blokken.push_back(b);
      k.Omschrijving = c->omschrijving;
      k.Tijd = c->tijdstat;
      k.Aftelling = c->tijdstat;
      k.StartMerk = true;
      controleblokken.push_back(std::move(k));
    }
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
    Loopstand().LeesVorigeStand(true);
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

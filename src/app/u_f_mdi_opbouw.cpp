// Building the run-time model: the model host runs the build's sequence
// (u_modelhouder_opbouw.cpp); here the main window answers what the build
// asks of its windows, the diagram and the station (TOpbouwVenster), shows
// the start-up window, and builds the run records and rebuilds the model on
// request.
#include <QAction>
#include <QCoreApplication>
#include <QPalette>
#include <QProgressBar>
#include <QWidget>
#include <memory>
#include <utility>

#include "U_basis.h"
#include "u_f_mdi_onderdelen.h"
#include "berichten.h"
#include "inifile.h"
#include "u_bnvar.h"
#include "u_centralelink.h"
#include "u_f_mdi.h"
#include "u_logica.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_mdi_runwerk.h"
#include "u_f_mdi_lokvensters.h"
#include "u_f_mdi_opbouw.h"
#include "u_f_mome.h"
#include "u_f_mdi_rijwindow.h"
#include "u_lok.h"
#include "u_lok_herbouw.h"
#include "u_loopstand.h"
#include "u_modelhouder.h"
#include "u_tableaus.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_blokbeeld.h"
#include "u_varrdn_dec.h"
#include "u_bijzondereacties.h"

namespace u_f_mdi {

using u_varrdn::TBezet;
using u_varrdn::TBezetmelder;
using u_varrdn::TBlok;
using u_varrdn::TWisselDec;

namespace {

// Help context of the double signal address message.
constexpr int kHelpDubbelSein = 96040;

}  // namespace

// ---- The window's answers to the build ----

void Tf_mdi::TOnderdelen::TOpbouwVensterVrij::operator()(TOpbouwVenster* Venster) const { delete Venster; }

Tf_mdi::TOnderdelen::TOpbouwVensterPtr Tf_mdi::TOnderdelen::MaakOpbouwVenster(Tf_mdi& Mdi) {
  TOnderdelen::TOpbouwVensterPtr venster(new TOpbouwVenster(Mdi));
  Mdi.Model().ZetOpbouwOmgeving(venster.get());
  return venster;
}

void Tf_mdi::ZetOpbouwVenster(std::unique_ptr<TOpbouwVenster> Venster) {
  // The start-up window stays shown: the new side takes it over.
  if (Venster && onderdelen_->opbouwVenster_) Venster->StartWindow = OpbouwVenster().StartWindow;
  onderdelen_->opbouwVenster_.reset(Venster.release());
  Model().ZetOpbouwOmgeving(onderdelen_->opbouwVenster_.get());
}

void Tf_mdi::Aanmaken_Blokgegevens() {
  // The model exists again: the next freeing (a reload, the close) frees it.
  modelVrijgegeven_ = false;
  Model().Aanmaken_Blokgegevens();
}

TBlok* Tf_mdi::TOpbouwVenster::MaakBlok() { return new TBlok(); }
TBezetmelder* Tf_mdi::TOpbouwVenster::MaakBezetmelder() { return new TBezetmelder(); }
TWisselDec* Tf_mdi::TOpbouwVenster::MaakWisselDecoder() { return new TWisselDec(); }

// ---- The start-up window ----

void Tf_mdi::TOpbouwVenster::ToonOpstartStap(const std::string& Tekst) {
  if (!StartWindow) return;
  if (!Tekst.empty()) StartWindow->ZetStapTekst(" " + Tekst);
  QCoreApplication::processEvents();
  // Messages may have freed the window meanwhile.
  if (StartWindow) StartWindow->VolgendeStap();
}

void Tf_mdi::TOpbouwVenster::MaakStartWindow(bool Herbouw) {
  if (!StartWindow) StartWindow = new u_f_mome::Tf_mome(&mdi_);
  // A rebuild takes fewer steps than a start: its count is not kept.
  if (Herbouw) StartWindow->BewaarNiet();
  StartWindow->ProgressBar1->setValue(0);
  StartWindow->show();
  QCoreApplication::processEvents();
}

void Tf_mdi::TOpbouwVenster::VrijStartWindow() {
  u_f_mome::Tf_mome* venster = StartWindow;
  StartWindow = nullptr;
  delete venster;
}

// ---- What the build asks ----

void Tf_mdi::TOpbouwVenster::SluitMeldPoorten() {
  if (mdi_.CentraleHaken().IsVerbonden(TPoort::Hsi88)) mdi_.com_hsi88->SluitVerbinding();
  if (mdi_.CentraleHaken().IsVerbonden(TPoort::Som)) mdi_.com_som->SluitVerbinding();
}

void Tf_mdi::TOpbouwVenster::MaakBaanoverzicht() {
  std::unique_ptr<u_baanoverzicht::TBaanoverzicht>& baan = mdi_.Baanoverzicht;
  baan.reset();
  if (BaanoverzichtFabriek()) baan = BaanoverzichtFabriek()(&mdi_);
  if (!baan) return;
  if (QWidget* w = baan->Venster()) {
    w->hide();
    const uint32_t k = u_varia::Kleuren[8];
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, QColor(static_cast<int>(k & 0xFF), static_cast<int>((k >> 8) & 0xFF),
                                          static_cast<int>((k >> 16) & 0xFF)));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
  }
  baan->LeesPaginas();
}

void Tf_mdi::TOpbouwVenster::MaakControleblokken() {
  // Each starts counting at its first cycle.
  auto& controleblokken = mdi_.Cyclusstappen().Controleblokken;
  controleblokken.clear();
  if (u_varia::Uitgebreid && u_varfil::LijstCont)
    for (int i = 0; i < u_varfil::LijstCont->Count(); ++i) {
      u_varfil::TFileCont* c = u_varfil::LijstCont->Records(i);
      u_cyclusstappen::TCyclusStappen::TControleblok k;
      k.Record = c;
      c->teller = c->tijdstat;
      for (TBlok* b : mdi_.Blokken)
        if (b && b->Controle == c) k.Blokken.push_back(b);
      k.Omschrijving = c->omschrijving;
      k.Tijd = c->tijdstat;
      k.Aftelling = c->tijdstat;
      k.StartMerk = true;
      controleblokken.push_back(std::move(k));
    }
}

bool Tf_mdi::TOpbouwVenster::BouwBaanoverzicht() {
  if (!mdi_.Baanoverzicht) return false;
  mdi_.Baanoverzicht->BouwBaanoverzicht();
  u_varrdn::PlaatsBlokPanelen(mdi_.Model(), mdi_.Baanoverzicht->Venster());
  return true;
}

void Tf_mdi::TOpbouwVenster::Aanmaken_Acties() { mdi_.SpecialeActies().Aanmaken_Acties(); }
void Tf_mdi::TOpbouwVenster::MaakStartLokken() { mdi_.Tableaus().MaakStartLokken(); }
void Tf_mdi::TOpbouwVenster::MaakExterneTableaus() { mdi_.Tableaus().MaakExterneTableaus(); }

bool Tf_mdi::TOpbouwVenster::ZetBaanoverzichtInBedrijf() {
  if (!mdi_.Baanoverzicht) return false;
  mdi_.Baanoverzicht->BijwerkenObjectFunctieDec();
  // The linked elements now send through the switching queue.
  mdi_.Baanoverzicht->ZetInBedrijf(&mdi_.WisselOpdrachten);
  return true;
}

bool Tf_mdi::TOpbouwVenster::LeesHandStraatBlokken() {
  if (!mdi_.Baanoverzicht) return false;
  mdi_.Baanoverzicht->LeesHandStraatBlokken();
  return true;
}

void Tf_mdi::TOpbouwVenster::ToonBaanoverzicht() {
  if (mdi_.Baanoverzicht) mdi_.Baanoverzicht->ToonStartPagina();
  mdi_.ZetWeergaveBaanoverzicht();
}

void Tf_mdi::TOpbouwVenster::KoppelBaanTeksten() {
  if (mdi_.Baanoverzicht) mdi_.Baanoverzicht->KoppelTeksten();
}

void Tf_mdi::TOpbouwVenster::MeldSeinControles() {
  u_baanoverzicht::TBaanoverzicht* baan = mdi_.Baanoverzicht.get();
  if (!baan) return;
  if (const int sein = baan->DubbelSeinAdres(); sein != 0) {
    const bool melden = !u_varia::IniFile || u_varia::IniFile->ReadBool("seinbaov", "melding", true);
    if (melden) {
      const int antwoord = platform::Bericht(
          "Er komen seinen voor met hetzelfde decoderadres. Dit is niet meer toegestaan. Het sein met nummer " +
              std::to_string(sein) +
              " komt meerdere keren voor.\nAls je deze melding niet meer wil zien bij het opstarten van Zorvalen "
              "kies dan voor de knop \"Annuleer\".\n\nLees voor een verklaring en de oplossing de informatie in de "
              "helpfile!",
          platform::BerichtSoort::Informatie, platform::mbOKCancel, kHelpDubbelSein);
      if (antwoord == platform::mrCancel) {
        if (!u_varia::IniFile || !u_varia::IniFile->WriteBool("seinbaov", "melding", false))
          mdi_.ToonMelding("Fout bij wegschrijven gegevens in INI-file!");
      }
    }
  }
  if (const int blok = baan->DubbelVerkeerslichtBlok(); blok != 0)
    platform::Bericht("Er zijn meerdere verkeerslichten gekoppeld aan blok " + std::to_string(blok) +
                          ". Dit is niet toegestaan. De verkeerslichten zullen niet goed functioneren!",
                      platform::BerichtSoort::Waarschuwing, platform::mbOK);
}

void Tf_mdi::TOpbouwVenster::VernieuwNaOpbouw() {
  VernieuwWindowLijsten();
  WerkInfoTekstenBij();
}

bool Tf_mdi::TOpbouwVenster::DigitaleOnderdelenGeldig() { return TRunWerk::ControleerDigitaleOnderdelen(); }

u_varrdn::TCentraleKoppeling* Tf_mdi::TOpbouwVenster::DecoderKoppeling(TPoort Poort) { return mdi_.Centralelink().Koppeling(Poort); }

void Tf_mdi::TOpbouwVenster::StelHsi88In(int Nummer, uint8_t Links, uint8_t Midden, uint8_t Rechts) {
  mdi_.com_hsi88->SetDigitaalSysteem(9);
  mdi_.com_hsi88->Poort().Instellingen.Poort = "com" + std::to_string(Nummer);
  mdi_.com_hsi88->HSIZetModules(Links, Midden, Rechts);
}

void Tf_mdi::TOpbouwVenster::ZetOm32Actief(bool Aan) { mdi_.Om32Actief = Aan; }
void Tf_mdi::TOpbouwVenster::ZetHeeftBezetmelders(bool Aan) { mdi_.HeeftBezetmelders = Aan; }
void Tf_mdi::TOpbouwVenster::ZetMeldBezetStatus(const std::string& Punten) { mdi_.MeldBezetStatus = Punten; }

bool Tf_mdi::TOpbouwVenster::HeeftBaanInBlok(int Id) {
  return mdi_.Baanoverzicht && mdi_.Baanoverzicht->ZoekInBlok(Id);
}

bool Tf_mdi::TOpbouwVenster::HeeftBaanHandPunt(int Nummer) {
  return mdi_.Baanoverzicht && mdi_.Baanoverzicht->ZoekHandPunt(Nummer);
}

void Tf_mdi::TOpbouwVenster::KoppelBaanPunten(int InBlokId, int HandPuntNummer, int BezetNr, TBezet* Punt) {
  u_baanoverzicht::TBaanoverzicht* baan = mdi_.Baanoverzicht.get();
  if (!baan) return;
  if (InBlokId > 0)
    if (u_f_baov::TInBlok* inBlok = baan->ZoekInBlok(InBlokId)) baan->KoppelInBlok(inBlok, BezetNr);
  if (HandPuntNummer > 0)
    if (u_bnvar::THandPunt* hand = baan->ZoekHandPunt(HandPuntNummer)) {
      Punt->ZetGeenSpookControle();
      baan->KoppelHandPunt(hand, Punt);
    }
}

void Tf_mdi::TOpbouwVenster::LeesHandStraatRegel(const u_varfilbaan::TFileWstr& Regel) {
  if (mdi_.Baanoverzicht) mdi_.Baanoverzicht->LeesHandStraatRegel(Regel);
}

void Tf_mdi::TOpbouwVenster::ZetHandPuntBlok(int Nummer, TBlok* Blok) {
  if (u_baanoverzicht::TBaanoverzicht* baan = mdi_.Baanoverzicht.get())
    if (u_bnvar::THandPunt* p = baan->ZoekHandPunt(Nummer)) baan->ZetHandPuntBlok(p, Blok);
}

bool Tf_mdi::TOpbouwVenster::VraagJaNee(const std::string& Vraag) {
  return platform::Bericht(Vraag, platform::BerichtSoort::Bevestiging, platform::mbYesNo) == platform::mrYes;
}

// ---- Run records ----

// The rows of every active loco, built again, then sorted once.
void Tf_mdi::TOpbouwVenster::LokOverzichtVullen() {
  TLokOverzicht* overzicht = mdi_.f_over;
  if (!overzicht) return;
  overzicht->WisRegels();
  for (u_lok::TLokRij* r : mdi_.LokRijen) overzicht->ZetRegel(r, false);
  overzicht->HersorteerRegels();
}

void Tf_mdi::Aanmaken_Locomotieven() {
  // The engine builds, checks, caps and orders the run records; whatever was
  // freed before, these must be freed again.
  modelVrijgegeven_ = false;
  u_lok::MaakLokRijen(Model());
  OpbouwVenster().LokOverzichtVullen();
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
      OpbouwVenster().LeesLokFuncties();
      OpbouwVenster().LokOverzichtVullen();
    } else {
      Aanmaken_Locomotieven();
    }
    LogischeActies().BijwerkenTreintypeLijsten();
    Loopstand().LeesVorigeStand(true);
    VulTreinroutes(nullptr, false);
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
  OpbouwVenster().MaakStartWindow(true);
  auto afronden = [this] {
    OpbouwVenster().VrijStartWindow();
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
  if (Gewijzigd && (u_varia::AutoOpb || OpbouwVenster().VraagJaNee("Baanoverzicht nu opnieuw opbouwen ?"))) {
    ma_opnieuwClick(this);
    Gewijzigd = false;
  }
  if (Gewijzigd == BaanoverzichtOud) return;
  if (Gewijzigd) ToonMelding("Nu kan vanuit het menu 'algemeen' het baanoverzicht worden opgebouwd!");
  BaanoverzichtOud = Gewijzigd;
}

}  // namespace u_f_mdi

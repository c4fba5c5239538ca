// The main window's answers to the settings (u_instellingen): the routines
// of the rest of the program the settings call, and their other questions.
#include "u_f_mdi_instellingen.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_mdi_lokvensters.h"

#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <memory>

#include "inifile.h"
#include "u_centralelink.h"
#include "u_f_child.h"
#include "u_f_info.h"
#include "u_f_klok.h"
#include "u_f_mdi_opbouw.h"
#include "u_f_mome.h"
#include "u_infodienst.h"
#include "u_kleurenschema.h"
#include "u_loopstand.h"
#include "u_loopstatistiek.h"
#include "u_meldingen.h"
#include "u_varia.h"
#include "u_vensterfabriek.h"

namespace u_f_mdi {

void Tf_mdi::TInstellingenOmgeving::SchrijfLog(uint32_t Categorie, const std::string& Tekst) {
  mdi_.SchrijfLog(Categorie, Tekst);
}

void Tf_mdi::TInstellingenOmgeving::ToonMelding(const std::string& Tekst) { mdi_.ToonMelding(Tekst); }

void Tf_mdi::TInstellingenOmgeving::ZetMenusAan(bool Aan) { mdi_.ZetMenusAan(Aan); }

void Tf_mdi::TInstellingenOmgeving::StaCommunicatieToe() { mdi_.CommStartMogelijk = true; }

void Tf_mdi::TInstellingenOmgeving::OpenDagStatistiek(const std::string& Pad) {
  mdi_.Loopstatistiek().StatistiekIni.reset();
  if (!Pad.empty()) mdi_.Loopstatistiek().StatistiekIni = std::make_unique<platform::TIniFile>(Pad);
}

void Tf_mdi::TInstellingenOmgeving::ZetStatusTekst(int Paneel, const std::string& Tekst) {
  mdi_.StatusPaneel[Paneel] = Tekst;
}

void Tf_mdi::TInstellingenOmgeving::ZetTestTijd(int Ms) {
  if (mdi_.tim_test) mdi_.tim_test->setInterval(Ms);
}

bool Tf_mdi::TInstellingenOmgeving::IsVolledigHerladen() { return mdi_.VolledigHerladen; }

void Tf_mdi::TInstellingenOmgeving::WisVolledigHerladen() { mdi_.VolledigHerladen = false; }

void Tf_mdi::TInstellingenOmgeving::MaakStartWindow() { mdi_.OpbouwVenster().MaakStartWindow(); }

void Tf_mdi::TInstellingenOmgeving::VrijStartWindow() { mdi_.OpbouwVenster().VrijStartWindow(); }

void Tf_mdi::TInstellingenOmgeving::ZetInitNaLaden() {
  mdi_.InitNaOpbouw = true;
  mdi_.InitNaLaden = true;
}

bool Tf_mdi::TInstellingenOmgeving::InitCommPoorten(bool Openen) { return mdi_.CentraleHaken().InitCommPoorten(Openen); }

void Tf_mdi::TInstellingenOmgeving::HerlaadGegevens(bool Houden) { mdi_.HerlaadGegevens(Houden); }

void Tf_mdi::TInstellingenOmgeving::NaHerladen() {
  mdi_.BaanoverzichtOud = false;
  if (u_varia::DigitaalSysteem == 4 && mdi_.com_digitaal) mdi_.com_digitaal->LenzWisZendrij();
}

void Tf_mdi::TInstellingenOmgeving::ZetNormaleCursor() { mdi_.ZetNormaleCursor(); }

void Tf_mdi::TInstellingenOmgeving::ZetWeergaveBaanoverzicht() { mdi_.ZetWeergaveBaanoverzicht(); }

void Tf_mdi::TInstellingenOmgeving::ZetWisselInstellingen() { mdi_.ZetWisselInstellingen(); }

namespace {
// A panel as wide as its text and a small margin; a longer text later makes
// it grow again (TStatusPaneel::Toon).
void PasPaneelAan(const TStatusPaneel& Paneel) {
  QLabel* label = Paneel.Label();
  if (!label) return;
  label->setFixedWidth(label->fontMetrics().horizontalAdvance(label->text()) + 13);
}
}  // namespace

void Tf_mdi::TInstellingenOmgeving::InstBuur(TInstBuur Wat, int Waarde, const std::string& Tekst) {
  switch (Wat) {
    case TInstBuur::LeesKleurenschema:
      // Tekst: the name of the scheme in use ("": the scheme without a name).
      mdi_.Kleurenschemas().LeesKleurenschema(u_varia::IniFile.get(), Tekst, u_varia::TekstKleuren,
                                              u_varia::Kleuren, u_varia::KleurTl, u_varia::KleurIbg, u_varia::KleurKl);
      return;
    case TInstBuur::ZorgVoorCrashBestand:
      mdi_.Loopstand().ZorgVoorCrashBestand();
      return;
    case TInstBuur::LokOnderhoudMeting:
      if (auto o = u_vensterfabriek::ZoekOpener("loko_meetinstellingen")) o(mdi_);
      return;
    case TInstBuur::VerwijderModel:
      mdi_.VerwijderModel(Waarde != 0);
      return;
    case TInstBuur::ZetLaden:
      mdi_.ZetLaden(Waarde != 0);
      return;
    case TInstBuur::WisDatabaseHersteld:
      mdi_.Loopstand().DatabaseHersteld = false;
      return;
    case TInstBuur::WisAllesOpnieuwZetten:
      mdi_.Loopstand().AllesOpnieuwZetten = false;
      return;
    case TInstBuur::StartWindowStap:
      // The database's settings file is open now: the start-up window takes
      // the number of steps it learned for this database.
      if (u_f_mome::Tf_mome* venster = mdi_.OpbouwVenster().StartWindow) venster->LeesAantalStappen();
      mdi_.OpbouwVenster().ToonOpstartStap("");
      return;
    case TInstBuur::HerstelPosities:
      mdi_.HerstelPosities();
      return;
    case TInstBuur::BewaarPosities:
      mdi_.BewaarPosities();
      return;
    case TInstBuur::ZoekWdqDatabases:
      mdi_.ZoekWdqDatabases();
      return;
    case TInstBuur::ZetSpookBediening:
      mdi_.ZetSpookBediening();
      return;
    case TInstBuur::StartWdq:
      mdi_.StartWdq();
      return;
    case TInstBuur::InfoDienst:
      mdi_.Infodienst().ZetInfoDienst();
      return;
    case TInstBuur::ZetToolbars:
      if (mdi_.tb_algemeen) mdi_.tb_algemeen->setVisible(mdi_.Instellingen().ToolbarAlgemeen);
      if (mdi_.tb_vensters) mdi_.tb_vensters->setVisible(mdi_.Instellingen().ToolbarVensters);
      return;
    // ---- menus and toolbars ----
    case TInstBuur::MenuSpook: {
      // The stored level checked and applied, without storing it again.
      QAction* niveau = Waarde == 1 ? mdi_.mr_spookactief : Waarde == 2 ? mdi_.mr_spookbeperkt : mdi_.mr_spookniet;
      niveau->setChecked(true);
      mdi_.MenuSpookClick(nullptr);
      return;
    }
    case TInstBuur::ZetVerbergKlok:
      mdi_.ma_noklok->setChecked(Waarde != 0);
      if (mdi_.tbb_noklok) mdi_.tbb_noklok->setChecked(Waarde != 0);
      mdi_.ToonKlok();
      return;
    case TInstBuur::KlokMenu:
      mdi_.ma_noklok->setEnabled(Waarde != 0);
      if (mdi_.tbb_noklok) mdi_.tbb_noklok->setEnabled(Waarde != 0);
      mdi_.ToonKlok();
      return;
    case TInstBuur::ZetLoryKlein:
      mdi_.mw_lory_klein->setChecked(Waarde != 0);
      if (mdi_.tbb_lory_klein) mdi_.tbb_lory_klein->setChecked(Waarde != 0);
      return;
    case TInstBuur::VernieuwMeldVensters:
      // The system information shows the Massoth group with its status messages.
      if (auto* info = dynamic_cast<u_f_info::Tf_info*>(mdi_.InfoWindow.data()))
        info->ZetMassothZichtbaar(Waarde != 0);
      return;
    case TInstBuur::OntwerpKnoppen:
      // The designer's property tools need a command station that drives them.
      for (size_t i = 1; i < mdi_.BaanTekenKnoppen.size(); ++i)
        if (mdi_.BaanTekenKnoppen[i]) mdi_.BaanTekenKnoppen[i]->setVisible(Waarde != 0);
      return;
    // ---- end menus and toolbars ----
    case TInstBuur::KlokTijd:
      if (u_f_klok::f_klok) u_f_klok::f_klok->ZetSeconden(Waarde);
      return;
    case TInstBuur::LokOverzichtZichtbaar:
      if (mdi_.f_over) mdi_.f_over->ZetZichtbaar(Waarde != 0);
      return;
    case TInstBuur::LokOverzichtPositie:
      // The place stored for the database now open, and whether it is
      // stored again at the end.
      if (mdi_.f_over) {
        auto* kind = dynamic_cast<u_f_child::Tf_child*>(mdi_.f_over->Venster());
        if (kind && u_varia::IniFile) {
          if (kind->PositieNaam.empty()) kind->PositieNaam = kind->objectName().toStdString();
          kind->ZetOpslaanBijAfsluiten(u_varia::IniFile->ReadBool(kind->Sectie(), kind->PositieNaam + "_sav", false));
          kind->HerstelPositie();
        }
      }
      return;
    case TInstBuur::LokOverzichtFocus:
      if (mdi_.f_over && mdi_.f_over->Venster()->isVisible()) mdi_.f_over->Venster()->setFocus();
      return;
    case TInstBuur::WisselWeergave:
      mdi_.ZetWisselInstellingen();
      return;
    case TInstBuur::WisFoutStop:
      // No part of the program stops on an error flag of its own: nothing
      // sets one, so there is none to clear.
      return;
    case TInstBuur::ToonStatusPaneel:
      if (Waarde >= 0 && Waarde < 8) PasPaneelAan(mdi_.StatusPaneel[Waarde]);
      return;
    case TInstBuur::ResetPoortControles:
      // The ports of the database now loaded have not answered yet.
      mdi_.VerbindingGemaakt = false;
      mdi_.CentraleMeldingen().IBStartGelezen = false;
      mdi_.Centralelink().CtsUit = false;
      mdi_.Om32Actief = false;
      mdi_.Hsi88Actief = 0;
      return;
    case TInstBuur::KlokLeesPositie:
      if (u_f_klok::f_klok) u_f_klok::f_klok->LeesPositie();
      return;
    case TInstBuur::KlokInstellen:
      // Waarde: the model time's speed factor.
      if (u_f_klok::Tf_klok* klok = u_f_klok::f_klok) {
        mdi_.ToonKlok();
        klok->ToviKlok1->ZetFactor(static_cast<int8_t>(std::clamp(Waarde, -60, 60)));
        klok->AlleenPcTijd(u_varia::DigitaalSysteem == 5);
      }
      return;
  }
}

}  // namespace u_f_mdi

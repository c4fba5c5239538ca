// The program-wide switches and the choice of the database (first call at
// the window's creation, later calls after a settings dialog, a database
// change or a restore), the database check, the menus that need a database,
// and the reading of the per-database settings file "zorv.ini".
#include <QAction>
#include <QLabel>
#include <QCoreApplication>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <exception>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "u_f_child.h"
#include "u_f_klok.h"
#include "u_centralelink.h"
#include "u_f_mdi.h"
#include "u_vensterfabriek.h"
#include "u_f_mome.h"
#include "u_f_info.h"
#include "u_f_mdi_instellingen.h"
#include "u_f_mdi_kleuren.h"
#include "u_varia.h"
#include "u_meldingen.h"

namespace u_f_mdi {

namespace v = u_varia;

namespace {

constexpr const char* kInst = "Instellingen";

// A panel as wide as its text and a small margin; a longer text later makes
// it grow again (TStatusPaneel::Toon).
void PasPaneelAan(const TStatusPaneel& Paneel) {
  QLabel* label = Paneel.Label();
  if (!label) return;
  label->setFixedWidth(label->fontMetrics().horizontalAdvance(label->text()) + 13);
}

std::string ZonderSlash(std::string map) {
  while (map.size() > 1 && map.back() == '/') map.pop_back();
  return map;
}

// The database named by the command line, else by "Alg"/"dbnaam".
std::string GekozenNaam() {
  if (!v::OptieDatabaseDir.empty()) return v::OptieDatabaseDir;
  if (!v::OptieWdq.empty()) return v::OptieWdq;
  return U_basis::LeesInstelling("Alg", "dbnaam", "Demo");
}

void MeldOngeldigeNaam(const std::string& naam) {
  platform::Bericht("De databasenaam '" + naam + "' is ongeldig: alleen de naam van " +
                        "\xE9\xE9n map is toegestaan, zonder \"/\" of \"\\\" en niet \".\" of \"..\".",
                    platform::BerichtSoort::Fout);
}

}  // namespace

const char* Tf_mdi::InstBuurNaam(TInstBuur Wat) {
  switch (Wat) {
    case TInstBuur::BewaarPosities: return "BewaarPosities";
    case TInstBuur::HerstelPosities: return "HerstelPosities";
    case TInstBuur::ZorgVoorCrashBestand: return "ZorgVoorCrashBestand";
    case TInstBuur::VerwijderModel: return "VerwijderModel";
    case TInstBuur::ZetLaden: return "ZetLaden";
    case TInstBuur::WisDatabaseHersteld: return "DatabaseHersteld";
    case TInstBuur::WisAllesOpnieuwZetten: return "AllesOpnieuwZetten";
    case TInstBuur::ResetPoortControles: return "ResetPoortControles";
    case TInstBuur::LokOverzichtPositie: return "Tf_over.LeesPositie";
    case TInstBuur::LokOverzichtFocus: return "Tf_over.SetFocus";
    case TInstBuur::LokOverzichtZichtbaar: return "Tf_over.ZetZichtbaar";
    case TInstBuur::ZoekWdqDatabases: return "ZoekWdqDatabases";
    case TInstBuur::WisselWeergave: return "ZetWisselWeergave";
    case TInstBuur::VernieuwMeldVensters: return "VernieuwMeldVensters";
    case TInstBuur::WisFoutStop: return "FoutStop";
    case TInstBuur::ZetVerbergKlok: return "ZetVerbergKlok";
    case TInstBuur::ToonStatusPaneel: return "ToonStatusPaneel";
    case TInstBuur::StartWindowStap: return "ToonOpstartStap";
    case TInstBuur::ZetLoryKlein: return "mw_lory_klein";
    case TInstBuur::MenuSpook: return "MenuSpookClick";
    case TInstBuur::ZetSpookBediening: return "ZetSpookBediening";
    case TInstBuur::ZetToolbars: return "ZetToolbars";
    case TInstBuur::KlokTijd: return "Tf_klok.ZetSeconden";
    case TInstBuur::KlokLeesPositie: return "Tf_klok.LeesPositie";
    case TInstBuur::KlokInstellen: return "ToonKlok";
    case TInstBuur::LeesKleurenschema: return "LeesKleurenschema";
    case TInstBuur::StartWdq: return "StartWdq";
    case TInstBuur::OntwerpKnoppen: return "ZetOntwerpKnoppen";
    case TInstBuur::LokOnderhoudMeting: return "Tf_loko.LeesSnelheidsmeting";
    case TInstBuur::KlokMenu: return "ma_noklok";
    case TInstBuur::InfoDienst: return "TCPServerInfo";
  }
  return "?";
}

void Tf_mdi::InstBuur(TInstBuur Wat, int Waarde, const std::string& Tekst) {
  switch (Wat) {
    case TInstBuur::LeesKleurenschema:
      // Tekst: the name of the scheme in use ("": the scheme without a name).
      LeesKleurenschema(v::IniFile.get(), Tekst, v::TekstKleuren, v::Kleuren, v::KleurTl, v::KleurIbg,
                        v::KleurKl);
      return;
    case TInstBuur::ZorgVoorCrashBestand:
      ZorgVoorCrashBestand();
      return;
    case TInstBuur::LokOnderhoudMeting:
      if (auto o = u_vensterfabriek::ZoekOpener("loko_meetinstellingen")) o(*this);
      return;
    case TInstBuur::VerwijderModel:
      VerwijderModel(Waarde != 0);
      return;
    case TInstBuur::ZetLaden:
      ZetLaden(Waarde != 0);
      return;
    case TInstBuur::WisDatabaseHersteld:
      Loopstand().DatabaseHersteld = false;
      return;
    case TInstBuur::WisAllesOpnieuwZetten:
      Loopstand().AllesOpnieuwZetten = false;
      return;
    case TInstBuur::StartWindowStap:
      // The database's settings file is open now: the start-up window takes
      // the number of steps it learned for this database.
      if (StartWindow) StartWindow->LeesAantalStappen();
      ToonOpstartStap("");
      return;
    case TInstBuur::HerstelPosities:
      HerstelPosities();
      return;
    case TInstBuur::BewaarPosities:
      BewaarPosities();
      return;
    case TInstBuur::ZoekWdqDatabases:
      ZoekWdqDatabases();
      return;
    case TInstBuur::ZetSpookBediening:
      ZetSpookBediening();
      return;
    case TInstBuur::StartWdq:
      StartWdq();
      return;
    case TInstBuur::InfoDienst:
      ZetInfoDienst();
      return;
    case TInstBuur::ZetToolbars:
      if (tb_algemeen) tb_algemeen->setVisible(ToolbarAlgemeen);
      if (tb_vensters) tb_vensters->setVisible(ToolbarVensters);
      return;
    // ---- menus and toolbars ----
    case TInstBuur::MenuSpook:
      // The stored level checked and applied, without storing it again.
      (Waarde == 1 ? mr_spookactief : Waarde == 2 ? mr_spookbeperkt : mr_spookniet)->setChecked(true);
      MenuSpookClick(nullptr);
      return;
    case TInstBuur::ZetVerbergKlok:
      ma_noklok->setChecked(Waarde != 0);
      if (tbb_noklok) tbb_noklok->setChecked(Waarde != 0);
      ToonKlok();
      return;
    case TInstBuur::KlokMenu:
      ma_noklok->setEnabled(Waarde != 0);
      if (tbb_noklok) tbb_noklok->setEnabled(Waarde != 0);
      ToonKlok();
      return;
    case TInstBuur::ZetLoryKlein:
      mw_lory_klein->setChecked(Waarde != 0);
      if (tbb_lory_klein) tbb_lory_klein->setChecked(Waarde != 0);
      return;
    case TInstBuur::VernieuwMeldVensters:
      // The system information shows the Massoth group with its status messages.
      if (auto* info = dynamic_cast<u_f_info::Tf_info*>(InfoWindow.data())) info->ZetMassothZichtbaar(Waarde != 0);
      return;
    case TInstBuur::OntwerpKnoppen:
      // The designer's property tools need a command station that drives them.
      for (size_t i = 1; i < BaanTekenKnoppen.size(); ++i)
        if (BaanTekenKnoppen[i]) BaanTekenKnoppen[i]->setVisible(Waarde != 0);
      return;
    // ---- end menus and toolbars ----
    case TInstBuur::KlokTijd:
      if (u_f_klok::f_klok) u_f_klok::f_klok->ZetSeconden(Waarde);
      return;
    case TInstBuur::LokOverzichtZichtbaar:
      if (f_over) f_over->ZetZichtbaar(Waarde != 0);
      return;
    case TInstBuur::LokOverzichtPositie:
      // The place stored for the database now open, and whether it is
      // stored again at the end.
      if (f_over) {
        auto* kind = dynamic_cast<u_f_child::Tf_child*>(f_over->Venster());
        if (kind && v::IniFile) {
          if (kind->PositieNaam.empty()) kind->PositieNaam = kind->objectName().toStdString();
          kind->ZetOpslaanBijAfsluiten(v::IniFile->ReadBool(kind->Sectie(), kind->PositieNaam + "_sav", false));
          kind->HerstelPositie();
        }
      }
      return;
    case TInstBuur::LokOverzichtFocus:
      if (f_over && f_over->Venster()->isVisible()) f_over->Venster()->setFocus();
      return;
    case TInstBuur::WisselWeergave:
      ZetWisselInstellingen();
      return;
    case TInstBuur::WisFoutStop:
      // No part of the program stops on an error flag of its own: nothing
      // sets one, so there is none to clear.
      return;
    case TInstBuur::ToonStatusPaneel:
      if (Waarde >= 0 && Waarde < 8) PasPaneelAan(StatusPaneel[Waarde]);
      return;
    case TInstBuur::ResetPoortControles:
      // The ports of the database now loaded have not answered yet.
      VerbindingGemaakt = false;
      meldingen_->IBStartGelezen = false;
      centraleLink_->CtsUit = false;
      Om32Actief = false;
      Hsi88Actief = 0;
      return;
    case TInstBuur::KlokLeesPositie:
      if (u_f_klok::f_klok) u_f_klok::f_klok->LeesPositie();
      return;
    case TInstBuur::KlokInstellen:
      // Waarde: the model time's speed factor.
      if (u_f_klok::Tf_klok* klok = u_f_klok::f_klok) {
        ToonKlok();
        klok->ToviKlok1->ZetFactor(static_cast<int8_t>(std::clamp(Waarde, -60, 60)));
        klok->AlleenPcTijd(v::DigitaalSysteem == 5);
      }
      return;
  }
}

// ---- The database check ----

bool Tf_mdi::IsDatabaseGeldig(const std::string& Naam, bool Demo, bool Meldingen) {
  // A name becomes a folder below the databases folder: only one folder name.
  if (!Demo && !U_basis::IsGeldigeDatabaseNaam(Naam)) return false;
  return U_basis::TestDatabaseVersie(Naam, Demo, Meldingen);
}

void Tf_mdi::OpenInstellingBestanden() {
  // A database opened anew may be driven (a renumbering forbade it until now).
  CommStartMogelijk = true;
  v::IniFile.reset();
  StatistiekIni.reset();
  if (!v::DatabaseGeldig) return;
  const std::string map = U_basis::GeefDatabaseMap(v::DatabaseNaam, v::DemoDatabase);
  v::IniFile = std::make_unique<platform::TIniFile>(platform::ZoekInMap(map, "zorv.ini"));
  StatistiekIni = std::make_unique<platform::TIniFile>(platform::ZoekInMap(map, "zorvg.dba"));
  InstBuur(TInstBuur::StartWindowStap);
}

// ---- Program-wide switches and the choice of the database ----

void Tf_mdi::LeesAlgInstellingen() {
  if (v::IniFile && PositiesBewarenBijSluiten && !EersteKeer) InstBuur(TInstBuur::BewaarPosities);
  EersteKeer = false;
  U_basis::LeesAlgInstellingen();
  ToonHints = U_basis::LeesInstelling("Alg", "ShowHint", true);
  NetwerkAan = v::NetwerkModus;
  if (v::DatabaseNaam.empty())
    LeesAlgEersteKeer();
  else
    LeesAlgLater();
  LeesAlgEinde();
}

void Tf_mdi::LeesAlgEersteKeer() {
  InitNaOpbouw = true;
  InitNaLaden = true;
  InstBuur(TInstBuur::WisAllesOpnieuwZetten);
  // The choice with its single fall-back to the demo database; a name that
  // is no single folder name falls back as well.
  std::optional<std::string> opdrachtregel;
  if (!v::OptieDatabaseDir.empty()) opdrachtregel = v::OptieDatabaseDir;
  else if (!v::OptieWdq.empty()) opdrachtregel = v::OptieWdq;
  v::DatabaseGeldig = U_basis::KiesDatabase(opdrachtregel);
  if (!v::DatabaseGeldig) BlokkeerMenus();
  OpenInstellingBestanden();
}

void Tf_mdi::LeesAlgLater() {
  const std::string oudeMap = platform::KleineLetters(U_basis::GeefDatabaseMap(v::DatabaseNaam, v::DemoDatabase));
  bool modelWeg = false;
  // An empty key keeps the folder in use: databases never go to the root.
  const std::string basis = ZonderSlash(U_basis::LeesInstelling("Alg", v::BasisDirSleutel, ""));
  if (!basis.empty() && basis != v::BasisDir) {
    InstBuur(TInstBuur::ZorgVoorCrashBestand);
    InstBuur(TInstBuur::VerwijderModel, 0);
    modelWeg = true;
    v::BasisDir = basis;
  }

  const std::string naam = GekozenNaam();
  const bool demo = platform::KleineLetters(naam) == "demo";
  if (!demo && !U_basis::IsGeldigeDatabaseNaam(naam)) {
    // Refused before any folder is made; the open database stays (unless the
    // databases folder changed, which took its model already).
    MeldOngeldigeNaam(naam);
    if (modelWeg) {
      v::DatabaseGeldig = false;
      OpenInstellingBestanden();
    }
    if (v::DatabaseGeldig) DeblokkeerMenus();
    else BlokkeerMenus();
    return;
  }
  bool geldig = IsDatabaseGeldig(naam, demo, true);
  if (!demo && !geldig) {
    U_basis::MaakMap(U_basis::GeefDatabaseMap(naam, false));
    geldig = IsDatabaseGeldig(naam, demo, false);
  }

  const std::string nieuweMap = platform::KleineLetters(U_basis::GeefDatabaseMap(naam, demo));
  const bool mapAnders = oudeMap.empty() || oudeMap != nieuweMap;
  if (mapAnders || VolledigHerladen || modelWeg) {
    InstBuur(TInstBuur::ZetLaden, 1);
    if (mapAnders) InstBuur(TInstBuur::WisDatabaseHersteld);
    try {
      if (!modelWeg) {
        InstBuur(TInstBuur::ZorgVoorCrashBestand);
        InstBuur(TInstBuur::VerwijderModel, 0);
      }
      v::DatabaseNaam = naam;
      v::DemoDatabase = demo;
      v::DatabaseGeldig = geldig;
      // Also without a valid database: the files of the old one close.
      OpenInstellingBestanden();
      if (geldig) {
        if (v::ToonSplash) {
          MaakStartWindow();
          QCoreApplication::processEvents();
        }
        LeesInifile();
        InstBuur(TInstBuur::ResetPoortControles);
        InitCommPoorten(false);
        InitNaOpbouw = true;
        InitNaLaden = true;
        InstBuur(TInstBuur::WisAllesOpnieuwZetten);
        InstBuur(TInstBuur::LokOverzichtPositie);
        HerlaadGegevens(false);
        BaanoverzichtOud = false;
        if (v::DigitaalSysteem == 4 && com_digitaal) com_digitaal->LenzWisZendrij();
      }
    } catch (const std::exception& e) {
      SchrijfLog(64, std::string("LeesAlgInstellingen: ") + e.what());
      ToonMelding(std::string("Fout bij het laden van de database ") + naam + ":\n" + e.what());
    } catch (...) {
      SchrijfLog(64, "LeesAlgInstellingen: onbekende fout");
      ToonMelding("Fout bij het laden van de database " + naam);
    }
    ZetNormaleCursor();
    InstBuur(TInstBuur::ZetLaden, 0);
    InstBuur(TInstBuur::WisDatabaseHersteld);
    InstBuur(TInstBuur::ZoekWdqDatabases);
    InstBuur(TInstBuur::HerstelPosities);
    VrijStartWindow();
    InstBuur(TInstBuur::LokOverzichtFocus);
  }
  if (v::DatabaseGeldig) DeblokkeerMenus();
  else BlokkeerMenus();
}

void Tf_mdi::LeesAlgEinde() {
  InstBuur(TInstBuur::WisselWeergave);
  InstBuur(TInstBuur::VernieuwMeldVensters, v::MasStatusMessages ? 1 : 0);
  InstBuur(TInstBuur::WisFoutStop);
  VolledigHerladen = false;
  VerbergKlok = U_basis::LeesInstelling("Alg", "noklok", false) || !v::DatabaseGeldig;
  InstBuur(TInstBuur::ZetVerbergKlok, VerbergKlok ? 1 : 0);
  StatusPaneel[1] = "Database: " + v::DatabaseNaam;
  InstBuur(TInstBuur::ToonStatusPaneel, 1);
}

// ---- Menus that need a database (ZetMenusAan: u_f_mdi_menus.cpp) ----

void Tf_mdi::BlokkeerMenus() { ZetMenusAan(false); }
void Tf_mdi::DeblokkeerMenus() { ZetMenusAan(true); }

// ---- Reading "zorv.ini" ----

void Tf_mdi::LeesInifile() {
  LoryKlein = false;
  InstBuur(TInstBuur::ZetLoryKlein, 0);
  if (!v::IniFile) {
    v::TestAutom = true;
    v::DragDropWacht = false;
    InstBuur(TInstBuur::ZetSpookBediening, 0);
    InstBuur(TInstBuur::LokOverzichtZichtbaar, v::DigitaalSysteem == 5 ? 0 : 1);
    return;
  }
  platform::TIniFile& ini = *v::IniFile;
  v::MaxSnelheidCorrectie = 5;

  // Older keys move to their present names before the keys are read.
  for (const auto& [oud, nieuw] : {std::pair{"masopsijk", "masoptijk"}, std::pair{"masopsstap", "masoptstap"}}) {
    const int w = ini.ReadInteger(kInst, oud, -2);
    if (w != -2) {
      ini.WriteInteger(kInst, nieuw, w);
      ini.DeleteKey(kInst, oud);
    }
  }
  if (ini.ReadString(kInst, "S88IsEdits", "leeg") == "leeg") {
    ini.WriteBool(kInst, "S88IsEdits", ini.ReadBool("Marklin", "edits", false));
    ini.DeleteKey("Marklin", "edits");
  }
  if (!ini.ReadString("Forms", "f_drac", "").empty()) {
    ini.WriteString("Forms_drac", "f_drac", ini.ReadString("Forms", "f_drac", ""));
    ini.WriteBool("Forms_drac", "f_drac_sav", ini.ReadBool("Forms", "f_drac_sav", false));
    ini.DeleteKey("Forms", "f_drac");
    ini.DeleteKey("Forms", "f_drac_sav");
  }
  for (const auto& [oud, nieuw] : {std::pair{"stattoon", "f_stat_toon"}, std::pair{"dstatoon", "f_dsta_toon"}}) {
    if (ini.ReadBool(kInst, oud, false)) {
      ini.WriteBool("forms", nieuw, true);
      ini.DeleteKey(kInst, oud);
    }
  }

  for (const TInstSleutel& s : InstellingSleutels()) LeesSleutel(ini, s);

  const uint8_t ds = v::DigitaalSysteem;
  LoryKlein = ini.ReadBool(kInst, "loryklein", false);
  InstBuur(TInstBuur::ZetLoryKlein, LoryKlein ? 1 : 0);
  InstBuur(TInstBuur::MenuSpook, v::SpookTrein);
  StatusPaneel[2] = U_basis::GeefItem(v::IngesteldDigitaalSysteem + 1, v::DigitaalSystemen);
  InstBuur(TInstBuur::ToonStatusPaneel, 2);
  v::BlokSysteem = (ds == 3 || ds == 7) && !v::IsWdqDatabase;

  // "monly" of a model-car database became "spooknood".
  if (v::IsWdqDatabase && ini.ReadString("Vexly", "monly", "leeg") != "leeg") {
    v::SpookNood = !ini.ReadBool("Vexly", "monly", false);
    ini.WriteBool(kInst, "spooknood", v::SpookNood);
    ini.DeleteKey("Vexly", "monly");
  }
  if (!v::SaveWis) v::InitSw = 0;
  v::S88IsEdits = v::S88IsEdits && (ds == 2 || ds == 8);
  if (tim_test) tim_test->setInterval(v::TestTijd);
  // The older Boolean "random" of the priority rule.
  if (!ini.ReadString("Voorrang", "random", "").empty()) {
    v::VoorrangType = ini.ReadBool("Voorrang", "random", false) ? 0 : 1;
    ini.DeleteKey("Voorrang", "random");
  }
  v::StapIdIsDecoderSoort = ds == 7 || ds == 8 || ds == 10 || ds == 12;
  ToolbarAlgemeen = ini.ReadBool("Toolbars", "tlbalg", true);
  ToolbarVensters = ini.ReadBool("Toolbars", "tlbwin", false);
  InstBuur(TInstBuur::ZetToolbars);
  v::OverHideNaut = false;
  InstBuur(TInstBuur::ZetSpookBediening, v::SpookVt ? 1 : 0);
  InstBuur(TInstBuur::KlokTijd, ini.ReadInteger("Klok", "Tijd", 21600));

  const U_basis::TNetwerkInstellingen net = U_basis::LeesNetwerkInstellingen(v::DatabaseNaam);
  v::NetwerkServer = net.Server;
  v::NetwerkPoort = net.Poort;
  v::NetwerkAanvraagInterval = net.AanvraagMs;
  v::NetwerkServerControle = net.ControleMs;
  v::NetwerkAfsluiten = net.Afsluiten;

  // Older baud-rate marks of the Intellibox and the Märklin interface.
  if (ini.ReadInteger("IB", "baudrate", 0) != 0) {
    v::BaudRate = 19200;
    ini.WriteInteger(kInst, "baudrate", v::BaudRate);
  }
  ini.DeleteKey("IB", "baudrate");
  if (ini.ReadInteger("Marklin", "ib", 99) != 99) {
    if (ds == 2 && ini.ReadBool("Marklin", "ib", false)) {
      v::BaudRate = 19200;
      ini.WriteInteger(kInst, "baudrate", v::BaudRate);
    }
    ini.DeleteKey("Marklin", "ib");
  }

  InstBuur(TInstBuur::LeesKleurenschema, 0, v::KleurProfielNaam);
  if (v::BlokSysteem && (ds != 7 || v::DinVersie < 30)) v::LeerRemRicht = false;
  NaLeesInifile();
  ZetWeergaveBaanoverzicht();
  ZetWisselInstellingen();
  if (!v::WdqDatabaseNaam.empty()) InstBuur(TInstBuur::StartWdq, 0, v::WdqDatabaseNaam);
  InstBuur(TInstBuur::KlokLeesPositie);
  InstBuur(TInstBuur::LokOverzichtZichtbaar, ds == 5 ? 0 : 1);
}

void Tf_mdi::NaLeesInifile() {
  InstBuur(TInstBuur::ZorgVoorCrashBestand);
  platform::TIniFile* ini = v::IniFile.get();
  const bool nietGezet = v::WisInterval == -1;
  // Turnout timing of a kind while "wisinterval" is not set; written back.
  auto timing = [&](int interval, int wacht, bool wachtSchrijven) {
    if (!nietGezet) return;
    v::WisInterval = interval;
    v::WisWachtTijd = wacht;
    if (ini) {
      ini->WriteInteger(kInst, "wisinterval", v::WisInterval);
      if (wachtSchrijven) ini->WriteInteger(kInst, "wiswachttyd", v::WisWachtTijd);
    }
  };
  auto lees = [&](const char* sectie, const char* sleutel, int standaard) {
    return ini ? ini->ReadInteger(sectie, sleutel, standaard) : standaard;
  };
  auto defFunc = [&](int soort) {
    if (v::DefFuncType == 255) v::DefFuncType = static_cast<uint8_t>(std::clamp(soort, 0, 254));
  };
  auto bezetInterval = [](int ms) { v::BezetLeesInterval = static_cast<uint16_t>(std::clamp(ms, 0, 65535)); };

  v::RautenhausAuto = false;
  v::ActueelVertraag = 0;
  v::ActueelCheckHand = 0;
  switch (v::DigitaalSysteem) {
    case 0:
    case 1:
      v::MaxSnelheidsStap = 31;
      bezetInterval(v::MaxLeesBzt);
      v::ActueelVertraag = v::Vertraag;
      v::ActueelCheckHand = v::CheckHand;
      v::TelExTime = 0;
      timing(lees(kInst, "interval", 200), lees(kInst, "interwacht", 50), true);
      defFunc(lees(kInst, "deffunctype", 1));
      v::RautenhausAuto = v::SelRhaus && v::SelRhausAuto;
      if (v::RautenhausAuto) {
        bezetInterval(0);
        v::ActueelVertraag = 0;
        v::ActueelCheckHand = 0;
      }
      break;
    case 2:
      v::MaxSnelheidsStap = 14;
      bezetInterval(v::MarklinS88Uitl);
      defFunc(lees("Marklin", "deffunctype", 2));
      if (v::WisInterval < v::MarklinMintWis) {
        v::WisInterval = v::MarklinMintWis;
        if (ini) ini->WriteInteger(kInst, "wisinterval", v::WisInterval);
      }
      if (v::SeinInterval < v::MarklinMintWis) v::SeinInterval = v::MarklinMintWis;
      break;
    case 3: {
      v::MaxSnelheidsStap = 15;
      bezetInterval(v::HccmBlokUitl);
      v::TelExTime = 0;
      timing(lees("HCCM", "WisInt", 200), 0, false);
      defFunc(lees("HCCM", "deffunctype", 4));
      v::WisWachtTijd = 0;
      if (ini && ini->ReadInteger("HCCM", "uitg", 255) != 255) {
        v::WisHeenWeer = ini->ReadBool("HCCM", "uitg", false);
        ini->WriteBool(kInst, "wisheenweer", v::WisHeenWeer);
        ini->DeleteKey("HCCM", "uitg");
      }
      break;
    }
    case 4:
      v::MaxSnelheidsStap = 28;
      bezetInterval(0);
      v::ActueelCheckHand = v::LenzCheckHand;
      v::TelExTime = 0;
      timing(lees("Lenz", "WisInt", 200), lees("Lenz", "WisWacht", 0), true);
      defFunc(lees("Lenz", "deffunctype", 3));
      break;
    case 5:
      v::MaxSnelheidsStap = 0;
      bezetInterval(0);
      v::TelExTime = 0;
      timing(lees("Dec63", "WisInt", 200), lees("Dec63", "WisWacht", 50), true);
      defFunc(lees("Dec63", "deffunctype", 6));
      break;
    case 6:
      v::MaxSnelheidsStap = 31;
      bezetInterval(v::IbEvents);
      timing(200, 50, true);
      defFunc(2);
      break;
    case 7:
      v::MaxSnelheidsStap = v::IsWdqDatabase ? 15 : 31;
      bezetInterval(0);
      v::TelExTime = 0;
      v::MaxSnelheidCorrectie = 10;
      break;
    case 8:
      v::MaxSnelheidsStap = 14;
      bezetInterval(v::EpEvents);
      timing(200, v::WisWachtTijd, false);
      if (v::WisWachtTijd == 0) {
        v::WisWachtTijd = 5;
        if (ini) ini->WriteInteger(kInst, "wiswachttyd", v::WisWachtTijd);
      }
      break;
    case 10:
      v::MaxSnelheidsStap = 31;
      bezetInterval(0);
      break;
    case 12:
    case 13:
    case 15:
      v::MaxSnelheidsStap = 28;
      bezetInterval(0);
      break;
    default:
      // No effective kind lands here; safe values all the same.
      v::MaxSnelheidsStap = 31;
      bezetInterval(250);
      v::WisInterval = 250;
      v::WisWachtTijd = 0;
      defFunc(1);
      ToonMelding("Tf_mdi.NaLeesInifile aanvullen!");
      break;
  }
  if (v::WisInterval == -1) {
    v::WisInterval = 200;
    v::WisWachtTijd = 0;
    if (ini) {
      ini->WriteInteger(kInst, "wisinterval", v::WisInterval);
      ini->WriteInteger(kInst, "wiswachttyd", v::WisWachtTijd);
    }
  }
  InstBuur(TInstBuur::OntwerpKnoppen, v::DigitaalSysteem == 5 ? 0 : 1);
  InstBuur(TInstBuur::LokOnderhoudMeting);
  v::MaxRijdendeTreinen = v::MaxTrein;

  static const uint8_t stappen[6][10] = {
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},       {2, 4, 6, 8, 10, 12, 14, 16, 18, 20},
      {5, 10, 15, 20, 25, 30, 35, 40, 45, 50}, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
      {1, 2, 3, 4, 5, 10, 20, 30, 40, 50},   {1, 2, 3, 4, 5, 15, 30, 60, 90, 120}};
  if (v::FuncTijd < 6) std::copy(std::begin(stappen[v::FuncTijd]), std::end(stappen[v::FuncTijd]), v::FuncTijdStappen);

  InstBuur(TInstBuur::KlokMenu, v::ToonKlok ? 1 : 0);
  InstBuur(TInstBuur::InfoDienst, v::TcpPoortInfo);
  InstBuur(TInstBuur::KlokInstellen, v::ModelSnel);
}

}  // namespace u_f_mdi

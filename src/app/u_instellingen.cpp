// The program-wide switches and the choice of the database (first call at
// the window's creation, later calls after a settings dialog, a database
// change or a restore), the database check, and the reading of the
// per-database settings file "zorv.ini".
#include "u_instellingen.h"

#include <QCoreApplication>
#include <algorithm>
#include <exception>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "u_varia.h"
#include "u_meldingen.h"

namespace u_instellingen {

namespace v = u_varia;

namespace {

// The section of "zorv.ini" that holds the general keys; the migrations below move older keys into
// it.
constexpr const char* kInst = "Instellingen";

// Drops trailing slashes so that two spellings of one folder compare equal: "/data/db//" becomes
// "/data/db". The size test keeps a lone "/" as it is and lets an empty text through unchanged.
std::string ZonderSlash(std::string map) {
  while (map.size() > 1 && map.back() == '/') map.pop_back();
  return map;
}

// The database named by the command line, else by "Alg"/"dbnaam".
std::string GekozenNaam() {
  // The order is the priority: a folder given on the command line wins over a wdq name, and the
  // stored "dbnaam" counts only when both are empty. Without that key the answer is "Demo", which
  // LeesAlgLater recognises as the demo database.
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

// Gives a fixed text for each request to a neighbour. The texts are literals, so the caller frees
// nothing, and they can differ from the enumerator: WisFoutStop gives "FoutStop". The switch has
// no default, which lets a compiler warn when a new enumerator gets no text.
const char* InstBuurNaam(TInstBuur Wat) {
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
  // Reached only for a value that is none of the enumerators listed above.
  return "?";
}

// ---- The database check ----

bool TInstellingen::IsDatabaseGeldig(const std::string& Naam, bool Demo, bool Meldingen) {
  // A name becomes a folder below the databases folder: only one folder name.
  if (!Demo && !U_basis::IsGeldigeDatabaseNaam(Naam)) return false;
  // Comes after the name check, so a name with a path in it is never used to look for a database.
  // The demo database skips that check.
  return U_basis::TestDatabaseVersie(Naam, Demo, Meldingen);
}

// Closes the files of the previous database and, if v::DatabaseGeldig is set, opens those of the
// current one. The caller must set DatabaseNaam, DemoDatabase and DatabaseGeldig first, as all
// three are read here.
void TInstellingen::OpenInstellingBestanden() {
  omgeving_->StaCommunicatieToe();
  // The old file goes before the validity test, so a null v::IniFile afterwards means that there
  // is no valid database. LeesInifile and NaLeesInifile both test for that.
  v::IniFile.reset();
  omgeving_->OpenDagStatistiek("");
  if (!v::DatabaseGeldig) return;
  const std::string map = U_basis::GeefDatabaseMap(v::DatabaseNaam, v::DemoDatabase);
  v::IniFile = std::make_unique<platform::TIniFile>(platform::ZoekInMap(map, "zorv.ini"));
  omgeving_->OpenDagStatistiek(platform::ZoekInMap(map, "zorvg.dba"));
  omgeving_->InstBuur(TInstBuur::StartWindowStap);
}

// ---- Program-wide switches and the choice of the database ----

void TInstellingen::LeesAlgInstellingen() {
  // Has to come first: v::IniFile still belongs to the database in use, and further on it may be
  // replaced by that of another one. The first call skips it, as there are no positions to keep
  // yet.
  if (v::IniFile && PositiesBewarenBijSluiten && !EersteKeer) omgeving_->InstBuur(TInstBuur::BewaarPosities);
  EersteKeer = false;
  U_basis::LeesAlgInstellingen();
  ToonHints = U_basis::LeesInstelling("Alg", "ShowHint", true);
  NetwerkAan = v::NetwerkModus;
  // An empty name means that no database has been chosen yet. This test stands apart from
  // EersteKeer, which only guards the saving of positions.
  if (v::DatabaseNaam.empty())
    LeesAlgEersteKeer();
  else
    LeesAlgLater();
  // Runs after both branches, also when LeesAlgLater refused the name and returned early.
  LeesAlgEinde();
}

// Chooses the database and opens its files, but neither reads "zorv.ini" nor loads the model; in
// LeesAlgLater both happen within the reload.
void TInstellingen::LeesAlgEersteKeer() {
  omgeving_->ZetInitNaLaden();
  omgeving_->InstBuur(TInstBuur::WisAllesOpnieuwZetten);
  // The choice with its single fall-back to the demo database; a name that
  // is no single folder name falls back as well.
  std::optional<std::string> opdrachtregel;
  // Stays without a value when the command line names nothing, so KiesDatabase can tell "not
  // given" from a given name.
  if (!v::OptieDatabaseDir.empty()) opdrachtregel = v::OptieDatabaseDir;
  else if (!v::OptieWdq.empty()) opdrachtregel = v::OptieWdq;
  v::DatabaseGeldig = U_basis::KiesDatabase(opdrachtregel);
  if (!v::DatabaseGeldig) omgeving_->ZetMenusAan(false);
  // Must follow the choice, because it opens the files only when v::DatabaseGeldig is true.
  OpenInstellingBestanden();
}

// Decides whether the chosen database differs from the one in use and, if so, swaps the model, the
// files and the settings in one guarded block. A changed databases folder or a requested full
// reload leads to the same block, even when the name stayed the same.
void TInstellingen::LeesAlgLater() {
  // Taken before BasisDir can change, to compare with the new folder later. Lower case on both
  // sides makes "Station" and "station" the same folder, so such a change alone causes no reload.
  const std::string oudeMap = platform::KleineLetters(U_basis::GeefDatabaseMap(v::DatabaseNaam, v::DemoDatabase));
  bool modelWeg = false;
  // An empty key keeps the folder in use: databases never go to the root.
  const std::string basis = ZonderSlash(U_basis::LeesInstelling("Alg", v::BasisDirSleutel, ""));
  if (!basis.empty() && basis != v::BasisDir) {
    // The crash file and the removal of the model come before BasisDir changes, while the old
    // folder is still the current one. modelWeg remembers this, so that the reload block doesn't
    // do it a second time.
    omgeving_->InstBuur(TInstBuur::ZorgVoorCrashBestand);
    omgeving_->InstBuur(TInstBuur::VerwijderModel, 0);
    modelWeg = true;
    v::BasisDir = basis;
  }

  const std::string naam = GekozenNaam();
  // The demo database is recognised by name in any case: "Demo", "demo" and "DEMO" are all the
  // same. It skips the name check and never gets a folder made for it.
  const bool demo = platform::KleineLetters(naam) == "demo";
  if (!demo && !U_basis::IsGeldigeDatabaseNaam(naam)) {
    // Refused before any folder is made; the open database stays (unless the
    // databases folder changed, which took its model already).
    MeldOngeldigeNaam(naam);
    if (modelWeg) {
      // With the flag off, OpenInstellingBestanden only closes: the model is gone, so its settings
      // file must not stay open either.
      v::DatabaseGeldig = false;
      OpenInstellingBestanden();
    }
    if (v::DatabaseGeldig) omgeving_->ZetMenusAan(true);
    else omgeving_->ZetMenusAan(false);
    return;
  }
  // The first test may show messages. If it fails for a normal database, the folder is made and
  // the test is repeated silently, so the user doesn't get the same message twice.
  bool geldig = IsDatabaseGeldig(naam, demo, true);
  if (!demo && !geldig) {
    U_basis::MaakMap(U_basis::GeefDatabaseMap(naam, false));
    geldig = IsDatabaseGeldig(naam, demo, false);
  }

  const std::string nieuweMap = platform::KleineLetters(U_basis::GeefDatabaseMap(naam, demo));
  // An empty old folder counts as different, so a first real choice always loads.
  const bool mapAnders = oudeMap.empty() || oudeMap != nieuweMap;
  if (mapAnders || omgeving_->IsVolledigHerladen() || modelWeg) {
    // Marks the load as busy. The matching 0 stands after the handlers, so it is reached after an
    // exception as well.
    omgeving_->InstBuur(TInstBuur::ZetLaden, 1);
    if (mapAnders) omgeving_->InstBuur(TInstBuur::WisDatabaseHersteld);
    try {
      if (!modelWeg) {
        omgeving_->InstBuur(TInstBuur::ZorgVoorCrashBestand);
        omgeving_->InstBuur(TInstBuur::VerwijderModel, 0);
      }
      // Name and flags change only after the old model is gone, because the two steps above still
      // work for the old database. They must be set before the next call, which reads them to find
      // the files.
      v::DatabaseNaam = naam;
      v::DemoDatabase = demo;
      v::DatabaseGeldig = geldig;
      // Also without a valid database: the files of the old one close.
      OpenInstellingBestanden();
      if (geldig) {
        if (v::ToonSplash) {
          omgeving_->MaakStartWindow();
          // Lets the start window paint itself before the long load keeps the event loop waiting.
          QCoreApplication::processEvents();
        }
        // The settings come before the ports and the data: the baud rate and the digital system,
        // among others, must be known when InitCommPoorten and HerlaadGegevens run.
        LeesInifile();
        omgeving_->InstBuur(TInstBuur::ResetPoortControles);
        omgeving_->InitCommPoorten(false);
        omgeving_->ZetInitNaLaden();
        omgeving_->InstBuur(TInstBuur::WisAllesOpnieuwZetten);
        omgeving_->InstBuur(TInstBuur::LokOverzichtPositie);
        omgeving_->HerlaadGegevens(false);
        omgeving_->NaHerladen();
      }
    } catch (const std::exception& e) {
      // The error is logged and shown but not passed on, so that the cursor, the busy mark and the
      // start window below are still restored.
      omgeving_->SchrijfLog(64, std::string("LeesAlgInstellingen: ") + e.what());
      omgeving_->ToonMelding(std::string("Fout bij het laden van de database ") + naam + ":\n" + e.what());
    } catch (...) {
      omgeving_->SchrijfLog(64, "LeesAlgInstellingen: onbekende fout");
      omgeving_->ToonMelding("Fout bij het laden van de database " + naam);
    }
    omgeving_->ZetNormaleCursor();
    omgeving_->InstBuur(TInstBuur::ZetLaden, 0);
    omgeving_->InstBuur(TInstBuur::WisDatabaseHersteld);
    omgeving_->InstBuur(TInstBuur::ZoekWdqDatabases);
    omgeving_->InstBuur(TInstBuur::HerstelPosities);
    omgeving_->VrijStartWindow();
    omgeving_->InstBuur(TInstBuur::LokOverzichtFocus);
  }
  if (v::DatabaseGeldig) omgeving_->ZetMenusAan(true);
  else omgeving_->ZetMenusAan(false);
}

void TInstellingen::LeesAlgEinde() {
  omgeving_->InstBuur(TInstBuur::WisselWeergave);
  omgeving_->InstBuur(TInstBuur::VernieuwMeldVensters, v::MasStatusMessages ? 1 : 0);
  omgeving_->InstBuur(TInstBuur::WisFoutStop);
  // The request for a full reload has been handled by now; clearing it here keeps the next call
  // from reloading an unchanged database.
  omgeving_->WisVolledigHerladen();
  // Without a valid database the clock is hidden, whatever the key says.
  VerbergKlok = U_basis::LeesInstelling("Alg", "noklok", false) || !v::DatabaseGeldig;
  omgeving_->InstBuur(TInstBuur::ZetVerbergKlok, VerbergKlok ? 1 : 0);
  omgeving_->ZetStatusTekst(1, "Database: " + v::DatabaseNaam);
  omgeving_->InstBuur(TInstBuur::ToonStatusPaneel, 1);
}

// ---- Reading "zorv.ini" ----

void TInstellingen::LeesInifile() {
  // Set before the test for a file, so that the early return below doesn't leave the value of the
  // previous database.
  LoryKlein = false;
  omgeving_->InstBuur(TInstBuur::ZetLoryKlein, 0);
  if (!v::IniFile) {
    v::TestAutom = true;
    v::DragDropWacht = false;
    omgeving_->InstBuur(TInstBuur::ZetSpookBediening, 0);
    omgeving_->InstBuur(TInstBuur::LokOverzichtZichtbaar, v::DigitaalSysteem == 5 ? 0 : 1);
    return;
  }
  platform::TIniFile& ini = *v::IniFile;
  // A starting value; NaLeesInifile raises it to 10 for kind 7.
  v::MaxSnelheidCorrectie = 5;

  // Older keys move to their present names before the keys are read.
  for (const auto& [oud, nieuw] : {std::pair{"masopsijk", "masoptijk"}, std::pair{"masopsstap", "masoptstap"}}) {
    // The default -2 stands for "key absent". An old masopsijk=30 is written as masoptijk=30 and
    // deleted; the next time the read gives -2 and nothing happens.
    const int w = ini.ReadInteger(kInst, oud, -2);
    if (w != -2) {
      ini.WriteInteger(kInst, nieuw, w);
      ini.DeleteKey(kInst, oud);
    }
  }
  // A default text shows whether the key exists at all, which a Boolean read cannot: a stored 0
  // and a missing key would look alike. Once written, the key is present and the move isn't
  // repeated.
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
    // Only a true value moves; an old key that holds false stays where it is and writes nothing.
    if (ini.ReadBool(kInst, oud, false)) {
      ini.WriteBool("forms", nieuw, true);
      ini.DeleteKey(kInst, oud);
    }
  }

  for (const TInstSleutel& s : InstellingSleutels()) LeesSleutel(ini, s);

  // Copied after the table has been read, so that the tests below go by the kind that is now in
  // force.
  const uint8_t ds = v::DigitaalSysteem;
  LoryKlein = ini.ReadBool(kInst, "loryklein", false);
  omgeving_->InstBuur(TInstBuur::ZetLoryKlein, LoryKlein ? 1 : 0);
  omgeving_->InstBuur(TInstBuur::MenuSpook, v::SpookTrein);
  // The item numbers start one higher than the kinds: kind 0 asks for item 1.
  omgeving_->ZetStatusTekst(2, U_basis::GeefItem(v::IngesteldDigitaalSysteem + 1, v::DigitaalSystemen));
  omgeving_->InstBuur(TInstBuur::ToonStatusPaneel, 2);
  v::BlokSysteem = (ds == 3 || ds == 7) && !v::IsWdqDatabase;

  // "monly" of a model-car database became "spooknood".
  if (v::IsWdqDatabase && ini.ReadString("Vexly", "monly", "leeg") != "leeg") {
    // The meaning is reversed: "monly" true gives SpookNood false. The variable is set here as
    // well as the file, since the table of keys has already been read.
    v::SpookNood = !ini.ReadBool("Vexly", "monly", false);
    ini.WriteBool(kInst, "spooknood", v::SpookNood);
    ini.DeleteKey("Vexly", "monly");
  }
  if (!v::SaveWis) v::InitSw = 0;
  // Only kinds 2 and 8 use this switch. The file keeps its own value, so the choice returns when
  // such a kind is selected again.
  v::S88IsEdits = v::S88IsEdits && (ds == 2 || ds == 8);
  omgeving_->ZetTestTijd(v::TestTijd);
  // The older Boolean "random" of the priority rule.
  if (!ini.ReadString("Voorrang", "random", "").empty()) {
    // An old "random" of true becomes type 0, false becomes type 1.
    v::VoorrangType = ini.ReadBool("Voorrang", "random", false) ? 0 : 1;
    ini.DeleteKey("Voorrang", "random");
  }
  v::StapIdIsDecoderSoort = ds == 7 || ds == 8 || ds == 10 || ds == 12;
  ToolbarAlgemeen = ini.ReadBool("Toolbars", "tlbalg", true);
  ToolbarVensters = ini.ReadBool("Toolbars", "tlbwin", false);
  omgeving_->InstBuur(TInstBuur::ZetToolbars);
  v::OverHideNaut = false;
  omgeving_->InstBuur(TInstBuur::ZetSpookBediening, v::SpookVt ? 1 : 0);
  omgeving_->InstBuur(TInstBuur::KlokTijd, ini.ReadInteger("Klok", "Tijd", 21600));

  const U_basis::TNetwerkInstellingen net = U_basis::LeesNetwerkInstellingen(v::DatabaseNaam);
  v::NetwerkServer = net.Server;
  v::NetwerkPoort = net.Poort;
  v::NetwerkAanvraagInterval = net.AanvraagMs;
  v::NetwerkServerControle = net.ControleMs;
  v::NetwerkAfsluiten = net.Afsluiten;

  // Older baud-rate marks of the Intellibox and the Märklin interface.
  if (ini.ReadInteger("IB", "baudrate", 0) != 0) {
    // Set in memory and in the file, because the normal "baudrate" key was read before this point.
    // The old mark is deleted below even when it is 0.
    v::BaudRate = 19200;
    ini.WriteInteger(kInst, "baudrate", v::BaudRate);
  }
  ini.DeleteKey("IB", "baudrate");
  // The default 99 stands for "key absent". The mark sets the baud rate only for kind 2 and when
  // it is true, but it is removed for every kind.
  if (ini.ReadInteger("Marklin", "ib", 99) != 99) {
    if (ds == 2 && ini.ReadBool("Marklin", "ib", false)) {
      v::BaudRate = 19200;
      ini.WriteInteger(kInst, "baudrate", v::BaudRate);
    }
    ini.DeleteKey("Marklin", "ib");
  }

  omgeving_->InstBuur(TInstBuur::LeesKleurenschema, 0, v::KleurProfielNaam);
  // In a block system this stays available only for kind 7 from DinVersie 30 on: kind 3 always
  // loses it, kind 7 with version 29 too, and with version 30 it keeps its setting.
  if (v::BlokSysteem && (ds != 7 || v::DinVersie < 30)) v::LeerRemRicht = false;
  // Needs the keys read and the old ones moved, as it derives the values per kind from them.
  NaLeesInifile();
  omgeving_->ZetWeergaveBaanoverzicht();
  omgeving_->ZetWisselInstellingen();
  if (!v::WdqDatabaseNaam.empty()) omgeving_->InstBuur(TInstBuur::StartWdq, 0, v::WdqDatabaseNaam);
  omgeving_->InstBuur(TInstBuur::KlokLeesPositie);
  omgeving_->InstBuur(TInstBuur::LokOverzichtZichtbaar, ds == 5 ? 0 : 1);
}

// Derives the values that depend on the digital system: speed steps, read interval, turnout timing
// and function type. Settings already present in the file take priority over the defaults per
// kind, apart from the minimums and fixed values in the branches.
void TInstellingen::NaLeesInifile() {
  omgeving_->InstBuur(TInstBuur::ZorgVoorCrashBestand);
  platform::TIniFile* ini = v::IniFile.get();
  // Remembered before the switch, where a branch may change WisInterval; -1 means that the file
  // gave no value.
  const bool nietGezet = v::WisInterval == -1;
  // Turnout timing of a kind while "wisinterval" is not set; written back.
  auto timing = [&](int interval, int wacht, bool wachtSchrijven) {
    // A set interval also protects the waiting time that goes with it. For kind 4 without any keys
    // this gives 200 and 0 and writes both; at the next reading wisinterval is 200 and the call
    // does nothing.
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
    // 255 means "not set yet". The result is held to 0..254, so a derived type can never look
    // unset again.
    if (v::DefFuncType == 255) v::DefFuncType = static_cast<uint8_t>(std::clamp(soort, 0, 254));
  };
  // The target has 16 bits: without the limits 70000 would wrap to 4464, now it becomes 65535, and
  // a negative value becomes 0.
  auto bezetInterval = [](int ms) { v::BezetLeesInterval = static_cast<uint16_t>(std::clamp(ms, 0, 65535)); };

  // Cleared first, because only some branches set these three and a previous database may have
  // left other values.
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
      // The automatic mode overrules the interval and the two values set just above, so this must
      // stay behind them.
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
      // An unset WisInterval of -1 also falls below a minimum of 0 or more and so gets that
      // minimum here. SeinInterval is raised in the same way, but in memory only.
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
      // Kind 3 has no waiting time, also when the file holds one; that is why the call to timing
      // above doesn't write it.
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
      // Passes the present waiting time, so that timing leaves it unchanged. Only a value of 0 is
      // then replaced by 5 and stored.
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
      omgeving_->ToonMelding("Tf_mdi.NaLeesInifile aanvullen!");
      break;
  }
  // Catches the kinds whose branch sets no timing, such as 7, 10 and 12: an interval still unset
  // becomes 200 with waiting time 0.
  if (v::WisInterval == -1) {
    v::WisInterval = 200;
    v::WisWachtTijd = 0;
    if (ini) {
      ini->WriteInteger(kInst, "wisinterval", v::WisInterval);
      ini->WriteInteger(kInst, "wiswachttyd", v::WisWachtTijd);
    }
  }
  omgeving_->InstBuur(TInstBuur::OntwerpKnoppen, v::DigitaalSysteem == 5 ? 0 : 1);
  omgeving_->InstBuur(TInstBuur::LokOnderhoudMeting);
  v::MaxRijdendeTreinen = v::MaxTrein;

  static const uint8_t stappen[6][10] = {
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},       {2, 4, 6, 8, 10, 12, 14, 16, 18, 20},
      {5, 10, 15, 20, 25, 30, 35, 40, 45, 50}, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
      {1, 2, 3, 4, 5, 10, 20, 30, 40, 50},   {1, 2, 3, 4, 5, 15, 30, 60, 90, 120}};
  // FuncTijd picks the row: 2 gives 5, 10, up to 50. From 6 on there is no row, and the steps stay
  // as they were.
  if (v::FuncTijd < 6) std::copy(std::begin(stappen[v::FuncTijd]), std::end(stappen[v::FuncTijd]), v::FuncTijdStappen);

  omgeving_->InstBuur(TInstBuur::KlokMenu, v::ToonKlok ? 1 : 0);
  // Comes after the keys are read, so the port is the one of this database; for the info service
  // port 0 means closed.
  omgeving_->InstBuur(TInstBuur::InfoDienst, v::TcpPoortInfo);
  omgeving_->InstBuur(TInstBuur::KlokInstellen, v::ModelSnel);
}

}  // namespace u_instellingen

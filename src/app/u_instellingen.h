#pragma once
// The settings: it owns the program-wide switches ("Alg" of "zorv.dba"), the
// choice and check of the database, the opening of its files, and the reading
// of its settings file "zorv.ini" into the variables of u_varia.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform { class TIniFile; }

namespace u_instellingen {

// ---- The keys of "zorv.ini" ----
// One table, read in its order by one loop (TInstellingen::LeesInifile). The
// order matters where a default or a condition depends on a value read before
// ("digsys", "autoappl", "wisselsvrij", "snelh", "drgl").

// The width of a setting: values outside it are brought to its nearest bound.
enum class TInstSoort : uint8_t { Boolean, Byte, SignedByte, Word, Integer, Tekst };

struct TInstSleutel {
  const char* Sectie;
  const char* Sleutel;
  TInstSoort Soort;
  int Standaard;                // numbers and Booleans
  const char* StandaardTekst;   // texts
  std::variant<bool*, uint8_t*, int8_t*, uint16_t*, int*, std::string*> Variabele;
  // The default when it depends on values read before.
  int (*StandaardFn)() = nullptr;
  // Read only when this holds; otherwise the variable gets Anders, or the
  // default when Anders is not given.
  bool (*Voorwaarde)() = nullptr;
  std::optional<int> Anders = std::nullopt;
  // Turns the file value (after the width) into the variable's value.
  int (*Omzetten)(int) = nullptr;
  std::string (*OmzettenTekst)(const std::string&) = nullptr;
};

// Every key that the reading fills, in reading order.
const std::vector<TInstSleutel>& InstellingSleutels();

// Reads one key into its variable (Ini: the open settings file).
void LeesSleutel(const platform::TIniFile& Ini, const TInstSleutel& Sleutel);

// The effective default of a key (its function, else its fixed value).
int StandaardVan(const TInstSleutel& Sleutel);

// ---- What the settings ask of the rest of the program ----

// Routines of other parts of the program that the settings call, each through
// TInstellingenOmgeving::InstBuur.
enum class TInstBuur : uint8_t {
  BewaarPosities,        // window positions stored
  HerstelPosities,       // window positions restored
  ZorgVoorCrashBestand,  // "locr.dba" brought up to date
  VerwijderModel,        // model torn down (Waarde: keep windows)
  ZetLaden,              // loading flag (Waarde 1 on, 0 off)
  WisDatabaseHersteld,   // DatabaseHersteld cleared
  WisAllesOpnieuwZetten, // AllesOpnieuwZetten cleared
  ResetPoortControles,   // the five flags of the module and port checks
  LokOverzichtPositie,   // loco overview restores its position
  LokOverzichtFocus,     // loco overview gets the focus
  LokOverzichtZichtbaar, // loco overview shown (1) or hidden (0)
  ZoekWdqDatabases,      // WDQ database list collected again
  WisselWeergave,        // turnout display settings and shared turnouts
  VernieuwMeldVensters,  // message and system-information windows
  WisFoutStop,           // error-stop flag cleared
  ZetVerbergKlok,        // "Verberg klok" (Waarde), its button and the clock
  ToonStatusPaneel,      // status panel Waarde shows its text
  StartWindowStap,       // progress of the start-up window
  ZetLoryKlein,          // "Klein rijwindow" and its button follow LoryKlein
  MenuSpook,             // ghost-train level Waarde checked and applied
  ZetSpookBediening,     // ghost-train controls enabled (Waarde)
  ZetToolbars,           // toolbars follow ToolbarAlgemeen / ToolbarVensters
  KlokTijd,              // clock window's model time (Waarde seconds)
  KlokLeesPositie,       // clock window restores its position
  KlokInstellen,         // clock window: shown, speed factor, model displays
  LeesKleurenschema,     // colour scheme Tekst loaded
  StartWdq,              // WDQ companion started
  OntwerpKnoppen,        // layout-designer buttons shown (Waarde)
  LokOnderhoudMeting,    // loco maintenance window re-reads its measuring
  KlokMenu,              // "Verberg klok" enabled by u_varia::ToonKlok
  InfoDienst,            // info service follows u_varia::TcpPoortInfo
};
// The name of the routine a neighbour call stands for (for the log and tests).
const char* InstBuurNaam(TInstBuur Wat);

class TInstellingenOmgeving {
 public:
  virtual ~TInstellingenOmgeving() = default;
  virtual void InstBuur(TInstBuur Wat, int Waarde = 0, const std::string& Tekst = {}) = 0;
  virtual void SchrijfLog(uint32_t Categorie, const std::string& Tekst) = 0;
  virtual void ToonMelding(const std::string& Tekst) = 0;
  // The menus that need a database are enabled (Aan) or disabled.
  virtual void ZetMenusAan(bool Aan) = 0;
  // A database opened anew may be driven (a renumbering forbade it until now).
  virtual void StaCommunicatieToe() = 0;
  // The day statistics of the database are kept in the file Pad (empty: the
  // open one closes and none is kept).
  virtual void OpenDagStatistiek(const std::string& Pad) = 0;
  // The text of status panel Paneel (shown by InstBuur ToonStatusPaneel).
  virtual void ZetStatusTekst(int Paneel, const std::string& Tekst) = 0;
  // The interval of the test timer (ms).
  virtual void ZetTestTijd(int Ms) = 0;
  // A full reload was asked for; it is cleared once the settings are read.
  virtual bool IsVolledigHerladen() = 0;
  virtual void WisVolledigHerladen() = 0;
  // ---- Loading another database ----
  virtual void MaakStartWindow() = 0;
  virtual void VrijStartWindow() = 0;
  // The model is initialised again after its next build and load.
  virtual void ZetInitNaLaden() = 0;
  virtual bool InitCommPoorten(bool Openen) = 0;
  virtual void HerlaadGegevens(bool Houden) = 0;
  // After the reload: the layout view is up to date and a Lenz station's
  // queue of commands is emptied.
  virtual void NaHerladen() = 0;
  virtual void ZetNormaleCursor() = 0;
  // The display settings of the layout view and of the turnouts.
  virtual void ZetWeergaveBaanoverzicht() = 0;
  virtual void ZetWisselInstellingen() = 0;
};

// ---- The settings ----

// What the per-database settings dialog reports after OK; the opener "inst"
// fills TInstellingen::InstGewijzigd, and the main window applies it.
struct TInstWijzigingen {
  bool DatabaseHerladen = false, CommunicatieGewijzigd = false, ProtocolGewijzigd = false,
       RijwindowsGewijzigd = false, SpookGewijzigd = false, RefreshGewijzigd = false, KleurenGewijzigd = false,
       WisselsGewijzigd = false, WeergaveGewijzigd = false, MassaGewijzigd = false,
       WisselstraatVrijGewijzigd = false, StatistiekGewijzigd = false;
};

// The command station, "hccmwisprot" and colour scheme before that dialog.
struct TInstVoor {
  uint8_t Systeem = 0;
  bool HccmWisProt = false;
  std::string Kleurschema;
};

class TInstellingen {
 public:
  explicit TInstellingen(TInstellingenOmgeving& Omgeving) : omgeving_(&Omgeving) {}
  TInstellingenOmgeving& Omgeving() { return *omgeving_; }
  // From now on Omgeving answers (a test that watches what is asked).
  void ZetOmgeving(std::unique_ptr<TInstellingenOmgeving> Omgeving) {
    eigenOmgeving_ = std::move(Omgeving);
    omgeving_ = eigenOmgeving_.get();
  }

  // First call (no database chosen yet): chooses the database, falling back
  // to the demo database once. Later calls: re-read the databases folder and
  // the name, and reload the model when the database, its folder or a full
  // reload asks for it. Every name passes the single-folder check.
  void LeesAlgInstellingen();
  // Whether the database may be opened: a single folder name (the demo
  // database aside), its folder exists and is writable, and its version
  // entries are untouched and not newer than the program.
  bool IsDatabaseGeldig(const std::string& Naam, bool Demo, bool Meldingen);
  // Closes "zorv.ini" and "zorvg.dba"; opens those of the chosen database
  // when it is valid.
  void OpenInstellingBestanden();
  // Reads every per-database setting with its migrations, then NaLeesInifile.
  void LeesInifile();
  // The values derived from the effective command-station kind.
  void NaLeesInifile();

  // Set by the first call of LeesAlgInstellingen.
  bool EersteKeer = true;
  // Store the window positions on closing (settings of the window positions).
  bool PositiesBewarenBijSluiten = false;
  // The network menu is on (u_varia::NetwerkModus).
  bool NetwerkAan = false;
  // "ShowHint" of "Alg".
  bool ToonHints = true;
  // "Verberg klok": "Alg"/"noklok" or no valid database.
  bool VerbergKlok = false;
  // Check mark of "Klein rijwindow" ("loryklein").
  bool LoryKlein = false;
  // Visibility of the toolbars "Algemeen" and "Vensters verplaatsen".
  bool ToolbarAlgemeen = true;
  bool ToolbarVensters = false;
  // The per-database settings dialog: the values before it, and what its OK
  // reported.
  TInstVoor InstVoor;
  TInstWijzigingen InstGewijzigd;

 private:
  void LeesAlgEersteKeer();
  void LeesAlgLater();
  void LeesAlgEinde();

  TInstellingenOmgeving* omgeving_;
  std::unique_ptr<TInstellingenOmgeving> eigenOmgeving_;
};

}  // namespace u_instellingen

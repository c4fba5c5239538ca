#pragma once
// The dialog "Instellingen per database": the settings of the open database
// on nine tabs. One table binds each control to its key of "zorv.ini" (and
// through the settings reader's key list to its variable); the same table
// builds the control, shows the value, compares, writes and tells which
// kind of change the main window must apply afterwards.
#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "u_varia.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class QFrame;

namespace platform { class TIniFile; }
namespace u_f_mdi { class Tf_mdi; }
namespace u_instellingen { struct TInstSleutel; }
namespace u_varfil { struct TFileLoko; }

namespace u_f_inst {

// The kinds of change the caller applies after OK.
enum class TVlag : uint8_t {
  Geen, Kleuren, Wissels, Communicatie, Protocol, Spook, WisselstraatVrij, Weergave, Refresh, Massa,
  Rijwindows, Herladen, Statistiek
};

// How a control's value relates to its variable (v) and its file value (f).
enum class TEenheid : uint8_t {
  Zelfde,       // c = v, f = c
  Seconden,     // c = v div 1000, f = c * 1000
  Minuten,      // c = v div 60000, f = c * 60000
  Centimeter,   // c = v div 10, f = c * 10
  SecBestand,   // the file holds seconds, the variable ms: c = v div 1000, f = c
  Positie1,     // a list position stored plus 1: c = v, f = c + 1
  LijstGetal,   // a list of numbers: c = the item equal to v, f = the item's number
};

enum class TBesturing : uint8_t { Groep, Vink, Getal, Keuze, Tekst };

// One control of the dialog. Groups open a group box on their tab; a row
// without a key is built here and handled by its own code; a row marked Eigen
// has a key but its own showing and saving rules.
struct TInstBinding {
  const char* Tab;
  TBesturing Soort;
  const char* Naam;
  const char* Tekst;     // caption (check box, group) or label
  const char* Sectie;    // nullptr: no key
  const char* Sleutel;
  int Min = 0, Max = 0, Stap = 1;
  const char* Items = nullptr;  // list items separated by '|'
  TEenheid Eenheid = TEenheid::Zelfde;
  TVlag Vlag = TVlag::Geen;
  bool Eigen = false;
};

// The rows in tab order.
const std::vector<TInstBinding>& InstBindingen();

// The per-system settings of the working copy: field (named like its
// variable of u_varia), section, key, and the kind of change it makes.
#define ZORV_KOPIE_VELDEN(X)                                                                              \
  X(DinLicht, "DIN", "Licht", Geen) X(DinSeinKnip, "DIN", "SeinKnip", Geen)                               \
  X(DinPulsOntk, "DIN", "PulsOntk", Geen) X(DinVersie, "DIN", "Versie", Communicatie)                     \
  X(DinamoConfig, "DIN", "Config", Geen) X(DinBlokkaarten, "DIN", "Blokkaarten", Geen)                    \
  X(DinBlokUit, "DIN", "BlokUit", Geen) X(DinMldWis, "DIN", "MldWis", Geen)                               \
  X(DinMldKort, "DIN", "MldKort", Protocol) X(DinTmhContr, "DIN", "TMHContr", Geen)                       \
  X(EpEvents, "EP", "events", Geen) X(EpMinKeer, "EP", "minkeer", Geen)                                   \
  X(EpProtocolWacht, "EP", "protocolwacht", Protocol)                                                     \
  X(HccmBlokUitl, "HCCM", "BlokUitl", Geen) X(HccmKortVertraag, "HCCM", "KortVertraag", Geen)             \
  X(HccmKortSluit, "HCCM", "KortSluit", Communicatie) X(HccmTimeout, "HCCM", "TimeOut", Communicatie)     \
  X(HccmStopSluit, "HCCM", "StopSluit", Communicatie) X(HccmVanafV10, "HCCM", "VanafV10", Protocol)       \
  X(HccmIokAnders, "HCCM", "iokanders", Protocol) X(HccmRefreshLkk, "HCCM", "refreshlkk", Refresh)        \
  X(HccmRefreshIok, "HCCM", "refreshiok", Refresh)                                                        \
  X(IbEvents, "IB", "events", Geen) X(IbMinKeer, "IB", "minkeer", Geen)                                   \
  X(IbP50xOnly, "IB", "P50XOnly", Communicatie) X(IbVooruit, "IB", "Vooruit", Geen)                       \
  X(IbLoconet, "IB", "loconet", Communicatie) X(IbReed, "IB", "reed", Geen)                               \
  X(LenzCheckHand, "Lenz", "checkhand", Geen) X(LenzVersie, "Lenz", "Versie", Communicatie)               \
  X(LenzBugOpl, "Lenz", "BugOpl", Protocol) X(LenzIoMin, "Lenz", "IOMin", Protocol)                       \
  X(LenzMaxTime, "Lenz", "MaxTime", Protocol) X(Lenz78to76, "Lenz", "78to76", Protocol)                   \
  X(LenzLiUsb, "Lenz", "LIUSB", Communicatie) X(LenzMm, "Lenz", "MM", Communicatie)                       \
  X(LenzMmLocFunc, "Lenz", "MMLocFunc", Herladen)                                                         \
  X(MarklinS88Uitl, "Marklin", "s88uitl", Geen) X(MarklinMintLoc, "Marklin", "mintloc", Protocol)         \
  X(MarklinMintWis, "Marklin", "mintwis", Protocol) X(MarklinMintAll, "Marklin", "mintall", Protocol)     \
  X(MarklinMintKeer, "Marklin", "mintkeer", Geen) X(MarklinLocVrij, "Marklin", "locvrij", Protocol)       \
  X(MarklinNoFunc, "Marklin", "nofunc", Communicatie)                                                     \
  X(MaxLeesBzt, "Instellingen", "maxleesbzt", Geen) X(Vertraag, "Instellingen", "vertraag", Geen)         \
  X(CheckHand, "Instellingen", "checkhand", Geen)                                                         \
  X(SelMeerBussen, "Instellingen", "selmeerbussen", Communicatie)                                         \
  X(SelLocBus, "Instellingen", "sellocbus", Communicatie)                                                 \
  X(SelFunBus, "Instellingen", "selfunbus", Communicatie)                                                 \
  X(SelBztBus, "Instellingen", "selbztbus", Communicatie)                                                 \
  X(SelRhaus, "Instellingen", "selrhaus", Communicatie)                                                   \
  X(SelRhausAuto, "Instellingen", "selrhausauto", Communicatie)                                           \
  X(SelRhausFeedback, "Instellingen", "selrhausfeedback", Communicatie)                                   \
  X(SelRhausUhr, "Instellingen", "selrhausuhr", Communicatie)                                             \
  X(EcosIp, "ecos", "ip", Communicatie) X(EcosDefFunc, "ecos", "deffunc", Herladen)                       \
  X(EcosPoort, "ecos", "poort", Communicatie) X(EcosOntkoppel, "ecos", "ontkoppel", Wissels)              \
  X(EcosVrijgave, "ecos", "vrijgave", Geen) X(EcosTypeId, "ecos", "typeid", Geen)                         \
  X(EcosOvernemen, "ecos", "overnemen", Protocol) X(EcosActieveLocs, "ecos", "actievelocs", Geen)         \
  X(DdwIp, "DDW", "ip", Communicatie) X(DdwPoort, "DDW", "poort", Communicatie)                           \
  X(LnCheckCts, "LN", "checkcts", Geen) X(LnOnlyDcc28, "LN", "onlydcc28", Herladen)                       \
  X(LnControleStap, "LN", "controlestap", Geen) X(LnKeren, "LN", "keren", Protocol)                       \
  X(LnFuncBeperkt, "LN", "funcbeperkt", Protocol) X(LnSlotVrijNa, "LN", "slotvrijna", Protocol)           \
  X(LnFuncFormaat, "LN", "funcformaat", Protocol) X(MasStatusMessages, "MAS", "statusmessages", Protocol) \
  X(BztNaamOld, "Instellingen", "bztnaamold", Geen) X(S88IsEdits, "Instellingen", "S88IsEdits", Geen)

// The working copy of the per-system settings that the sub-dialogs edit.
struct TKopie {
#define ZORV_KOPIE_VELD(Naam, Sectie, Sleutel, Vlag) decltype(u_varia::Naam) Naam{};
  ZORV_KOPIE_VELDEN(ZORV_KOPIE_VELD)
#undef ZORV_KOPIE_VELD
};

// The command-station ports offered ("COM1", ...); a test puts its own list.
extern std::function<std::vector<std::string>()> SeriePoorten;

// The tab captions, in order.
extern const char* const TabNamen[9];

class Tf_inst : public QDialog {
 public:
  explicit Tf_inst(u_f_mdi::Tf_mdi& Mdi, QWidget* Ouder = nullptr);
  ~Tf_inst() override;

  u_f_mdi::Tf_mdi& Mdi;

  QTabWidget* pagecontrol1 = nullptr;
  QPushButton* but_oke = nullptr;
  QPushButton* but_cancel = nullptr;
  QPushButton* but_help = nullptr;
  QPushButton* but_digsys1 = nullptr;
  QPushButton* but_digsys2 = nullptr;
  QLabel* lbl_modelsnel = nullptr;
  QLabel* lbl_remversie = nullptr;

  // The control of a row by its name (nullptr when there is none).
  QWidget* Besturing(const std::string& Naam) const;
  QCheckBox* Vink(const std::string& Naam) const;
  QSpinBox* Getal(const std::string& Naam) const;
  QComboBox* Keuze(const std::string& Naam) const;
  QLineEdit* Tekst(const std::string& Naam) const;
  // Shows the tab of that caption.
  void ToonTab(const std::string& Naam);
  int TabVan(const QWidget* Besturing) const;

  // ---- Fields ----
  TKopie Kopie;
  std::vector<uint8_t> FunctieDecoderSoorten;
  int BasisHelpContext = 0;
  uint8_t BezetLijstSysteem = 255;
  bool ZonderPoort = false;
  // The speed-measurement values as shown.
  int GetoondBztm1 = 0, GetoondBztm2 = 0, GetoondLengte = 0, GetoondMeting = 0, GetoondKeer = 0,
      GetoondNeut = 0;
  int ModalResult = 0;

  // Change flags (cleared by every OK).
  bool KleurenGewijzigd = false, WisselsGewijzigd = false, CommunicatieGewijzigd = false,
       ProtocolGewijzigd = false, SpookGewijzigd = false, WisselstraatVrijGewijzigd = false,
       WeergaveGewijzigd = false, RefreshGewijzigd = false, MassaGewijzigd = false,
       RijwindowsGewijzigd = false, DatabaseHerladen = false, StatistiekGewijzigd = false;
  bool& VlagVan(TVlag Vlag);

  // ---- Showing ----
  void FormShow();
  void ZetBeschikbaar();
  void pagecontrol1Change();

  // ---- Handlers that keep the controls consistent ----
  void chk_stiltijdClick();
  void chk_leerremmenClick();
  void spn_leerremminChange();
  void chk_spookvtClick();
  void chk_savewisClick();
  void chk_initseinopnClick();
  void chk_initlocopnClick();
  void chk_wisvrijnaClick();
  void spn_wisrusttijdChange();
  void spn_wisextracmChange();
  void chk_wisheenweerClick();
  void chk_ohblk_virtueelClick();
  void chk_uitgebreidClick();
  void chk_crashprotClick();
  void chk_statistiekClick();
  void chk_tcppoortinfoClick();
  void spn_modelsnelChange();
  void cmb_dvheautoChange();
  void chk_pictdirClick();
  void cmb_commport_som32Change();
  void cmb_wdq_combChange();
  void SpeelHwstr(const std::string& Besturing, const std::string& Omschrijving);

  // ---- Command-station kind and the function decoders ----
  void KopieerSysteemInstellingen();
  void InvullenFunctieDecoders();
  uint8_t GeefFunctieDecoderSoort() const;
  void ZetFunctieDecoderSoort(uint8_t Soort);
  int GeefDigitaalSysteem() const;
  void ZetLenzUsb(bool Zet);
  void cmb_digsysClick();
  void chk_hccmwisprotClick();
  // Opens the sub-dialog of the chosen kind (Hccm: the second port's).
  void but_digsys1Click(bool Hccm = false);
  // The sub-dialog's modal run; a test answers it without an event loop.
  std::function<int(QDialog&)> ToonSubdialoog;

  // ---- OK ----
  void but_okeClick();
  // The checks 1 to 15: the message of the failing one (empty when all pass),
  // with its control focused and its tab shown.
  std::string Controleer();
  // Moves the loco pictures from the old common folder to the new one.
  void VerplaatsPlaatjes(const std::string& Oud, const std::string& Nieuw);
  // Saves a loco record whose picture text changed (a test records it).
  std::function<bool(u_varfil::TFileLoko*)> SchrijfLoko;
  // The first failed write of this OK (file and reason), empty when none.
  std::string SchrijfFout;

  // ---- Colours (tab "Kleuren") ----
  struct TSchema {
    std::string Looks[u_varia::AantalTekstKleuren];
    uint32_t Kleuren[u_varia::AantalKleuren] = {};
    uint8_t Tl = 0;
    int32_t Ibg = 0;
    bool Kl = true;
  };
  TSchema Geladen;   // the scheme as loaded: saving compares with it
  TSchema Bewerkt;   // the scheme as edited
  std::vector<std::string> KleurenSchemaNamen;  // the names found at showing, "default" first
  // A renamed scheme: the name it was loaded under (its keys move).
  std::string SchemaHerkomst;
  bool SchemaGekopieerd = false;
  int GekozenKleurItem = -1;
  QComboBox* cmb_kleurprofiel = nullptr;
  QComboBox* cmb_kieskleur = nullptr;
  QComboBox* cmb_tekenlijn = nullptr;
  QSpinBox* spn_inblokgroot = nullptr;
  QCheckBox* chk_lijnknipper = nullptr;
  QComboBox* cmb_blokbreed = nullptr;
  QPushButton* cco_kleur = nullptr;
  QFrame* pan_blok[10] = {};
  QWidget* PaintBox1 = nullptr;
  // The colour dialog; a test answers it.
  std::function<bool(uint32_t& Kleur)> KiesKleur;
  // The scheme-name dialog: Naam in/out, Import out; false on Cancel.
  std::function<bool(const std::vector<std::string>& Bestaand, std::string& Naam, std::string& Import)> VraagSchemaNaam;

  void VulKleurenschemas();
  void LaadKleurenschema(platform::TIniFile* Ini, const std::string& Naam);
  void ZetKleurBewerkbaar(bool Vergrendeld);
  void cmb_kleurprofielChange();
  void cmb_kieskleurChange();
  void ZetKleur(uint32_t Kleur);
  void cmb_blokbreedChange();
  void ZetPaneel(int Index, const std::string& Look);
  void VerwijderHuidigSchema();
  void WijzigSchema(bool Nieuw);
  void SlaKleurenOp(platform::TIniFile& Ini);
  void VerwijderKleurenschemas(platform::TIniFile& Ini);

  // ---- Writing (used by saving) ----
  // Writes one key when its new file value differs; sets the variable and the flag.
  bool SchrijfAlsAnders(const u_instellingen::TInstSleutel& Sleutel, int64_t Bestand, TVlag Vlag);
  bool SchrijfTekstAlsAnders(const u_instellingen::TInstSleutel& Sleutel, const std::string& Tekst, TVlag Vlag);
  void NoteerFout(const platform::TIniFile& Ini);

 private:
  void Bouw();
  void BouwKleuren(QWidget* Tab);
  void BouwSysteem();
  void VerbindHandlers();
  void ToonWaarden();
  void ToonWaarde(const TInstBinding& B);
  int64_t ControleWaarde(const TInstBinding& B) const;
  void ZetControleWaarde(const TInstBinding& B, int64_t W);
  void SlaTabelOp(platform::TIniFile& Ini);
  void SlaEigenOp(platform::TIniFile& Ini);
  void SlaKopieOp(platform::TIniFile& Ini);
  void VulBezetLijsten();
  void VulTreintypes();
  void Mislukt(const std::string& Tekst, QWidget* Besturing);

  std::vector<QWidget*> tabs_;
  std::vector<std::pair<std::string, QWidget*>> besturingen_;
  bool bezig_ = false;  // filling: the change handlers of the scheme list stay quiet
};

// "Instellingen per database" as the main menu runs it: the dialog, then
// what its OK changed (reload, ports, colours, ...).
void ma_instelClick(u_f_mdi::Tf_mdi& Mdi);

// Registers the openers "inst", "insg" and "insr".
void RegistreerInstellingen();

}  // namespace u_f_inst

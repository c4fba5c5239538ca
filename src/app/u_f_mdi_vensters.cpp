// The main window's child windows: the area they live in, opening windows by
// name and table windows on one record, the windows reopened after loading,
// the resource check and the warning before advanced windows, and help.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <algorithm>
#include <functional>
#include <memory>

#include "U_basis.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_child.h"
#include "u_f_childini.h"
#include "u_f_ecos.h"
#include "u_f_info.h"
#include "u_f_init.h"
#include "u_f_lenz.h"
#include "u_f_log.h"
#include "u_f_wlbk.h"
#include "Wissels.h"
#include "u_f_mdi.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_mdi_runwerk.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_vensterfabriek.h"

namespace u_f_mdi {

namespace {

// Used by BevestigGevorderdOnderdeel when its caller brings no text of its own.
constexpr const char* kGevorderdStandaard =
    "Dit programma behoort niet tot de basisonderdelen van Zorvalen. Wanneer je dit onderdeel wilt "
    "gebruiken is een goede basiskennis van Zorvalen noodzakelijk.\nDe mogelijkheid bestaat, indien je "
    "niet precies weet wat je moet doen, dat Zorvalen anders gaat functioneren dan jij zou verwachten.";

// The help contexts that always open as a full topic.
constexpr int kVolledigeOnderwerpen[] = {15100, 22100, 22200, 22300, 22400, 22600, 22700, 22800, 22900};

bool IsEenVan(int waarde, std::initializer_list<int> lijst) {
  return std::find(lijst.begin(), lijst.end(), waarde) != lijst.end();
}

}  // namespace

// May be called as often as needed: the area is made once, and later calls return at once.
// Functions that make a window call it first, so that the window has a parent.
void Tf_mdi::MaakMdiArea() {
  if (MdiArea) return;
  MdiArea = new QMdiArea(this);
  MdiArea->setObjectName("MdiArea");
  // A window opens at its own place and size: one that the operator
  // maximised does not make every window after it open maximised too.
  MdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
  setCentralWidget(MdiArea);
}

// ---- Finding and opening windows by name ----

u_f_child::Tf_child* Tf_mdi::ZoekKindWindow(const std::string& Naam) const {
  // A window that is being destroyed can still be among the children for a while. It is passed
  // over, so that OpenWindowOpNaam makes a new one instead of raising one that is about to go.
  const QString naam = QString::fromStdString(Naam);
  // Children in the area, and floating ones (owned by this window).
  for (auto* kind : findChildren<u_f_child::Tf_child*>())
    if (kind->objectName() == naam && !kind->WordtVernietigd()) return kind;
  return nullptr;
}

void Tf_mdi::OpenWindowOpNaam(const std::string& Naam) {
  size_t p = Naam.rfind('_');
  // Only the part after the last underscore counts, so "mr_volg", "f_volg" and "volg" all lead to
  // the window "f_volg".
  const std::string deel = p == std::string::npos ? Naam : Naam.substr(p + 1);
  if (u_f_child::Tf_child* kind = ZoekKindWindow("f_" + deel)) {
    QWidget* kader = kind->Kader();
    // A maximised frame is brought back to normal size too, not only a minimised one.
    if (kader->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) kader->showNormal();
    kader->show();
    kader->raise();
    if (QMdiSubWindow* sub = kind->SubWindow(); sub && MdiArea) MdiArea->setActiveSubWindow(sub);
    return;
  }
  // The list limits what can be made, not what can be raised: an open window with another name was
  // already dealt with above. A name outside the list is ignored without a message.
  static const char* const bekend[] = {"volg", "taov", "loac", "telu", "info", "dsta",
                                       "stat", "log",  "lenz", "ecos", "extr", "init"};
  if (std::find(std::begin(bekend), std::end(bekend), deel) == std::end(bekend)) return;
  u_f_child::Tf_child* kind = MaakWindowOpNaam(deel);
  if (!kind) return;
  // The pointers are set before Toon, so code that runs while the window is being shown can
  // already find it through them.
  if (deel == "info") InfoWindow = kind;
  if (deel == "dsta") DagstatWindow = kind;
  if (deel == "stat") StatWindow = kind;
  if (deel == "ecos") EcosWindow = kind;
  kind->Toon();
}

// Returns a window that has not been shown yet; showing it is the caller's task. Names without a
// branch of their own go to the window factory.
u_f_child::Tf_child* Tf_mdi::MaakWindowOpNaam(const std::string& Deel) {
  // The station traffic windows take the command station's component.
  if (Deel == "ecos") return new u_f_ecos::Tf_ecos(MdiArea, com_digitaal.get());
  if (Deel == "lenz") return new u_f_lenz::Tf_lenz(MdiArea, com_digitaal.get());
  if (Deel == "init") {
    MaakMdiArea();
    auto* init = new u_f_init::Tf_init(MdiArea, *this);
    // The setup window reaches the ports and the configuration only through these three functions.
    // They hold the main window's address, which stays valid because the setup window lives inside
    // this window's area.
    init->IsPoortOpen = [this] { return CentraleHaken().IsVerbonden(TPoort::Digitaal); };
    init->SluitPoorten = [this] { CentraleHaken().SluitCommPoorten(false); };
    init->LeesOm32 = [this] { RunWerk().LaadOm32Configuratie(); };
    return init;
  }
  if (Deel == "info") {
    MaakMdiArea();
    return new u_f_info::Tf_info(MdiArea, *this);
  }
  if (Deel == "log") {
    MaakMdiArea();
    auto* log = new u_f_log::Tf_log(MdiArea);
    // Set here and not in OpenWindowOpNaam, so the log window is known whichever way it was made.
    LogWindow = log;
    return log;
  }
  if (auto fabriek = u_vensterfabriek::ZoekWindow(Deel)) {
    MaakMdiArea();
    return fabriek(*this);
  }
  // An unknown name is logged and gives null, which callers have to test for.
  SchrijfLog(64, "MaakWindowOpNaam(f_" + Deel + "): aanvullen!");
  return nullptr;
}

void Tf_mdi::OpenVoorrangVanuitOverzicht() {
  // The flag is up only during this call. Whatever the window wants to know from it must be read
  // while it opens; an event handled later finds it false again.
  VoorrangVanuitOverzicht = true;
  OpenWindowOpNaam("mr_volg");
  VoorrangVanuitOverzicht = false;
}

void Tf_mdi::OpenStartWindows() {
  platform::TIniFile* ini = u_varia::IniFile.get();
  if (!ini) return;
  const int systeem = u_varia::DigitaalSysteem;
  const bool extr = IsEenVan(systeem, {2, 4, 6, 8, 10, 12, 13}) && u_varia::DatabaseGeldig;
  // Needs a valid database and a fitting system, and outside test mode the configured system must
  // not be 11, 14 or 15. So system 6 with configured system 11 opens the window only in test mode.
  const bool ecos = IsEenVan(systeem, {6, 10, 12, 13, 15}) &&
                    (u_varia::TestModus || !IsEenVan(u_varia::IngesteldDigitaalSysteem, {11, 14, 15})) &&
                    u_varia::DatabaseGeldig;
  // The windows open in the order of this list. Each condition is a function that runs only when
  // its turn comes, so it sees the effect of the windows opened before it.
  const std::pair<const char*, std::function<bool()>> lijst[] = {
      {"f_log", [this] { return ZoekKindWindow("f_log") == nullptr; }},
      {"f_stat", [] { return u_varia::Statistiek; }},
      {"f_dsta", [] { return u_varia::Statistiek; }},
      {"f_loac", [] { return u_varfil::LijstAclo && u_varfil::LijstAclo->Count() > 0; }},
      {"f_volg", [] { return true; }},
      {"f_telu", [] { return u_varfil::LijstTelf && u_varfil::LijstTelf->Count() > 0; }},
      {"f_info", [] { return true; }},
      {"f_extr", [extr] { return extr; }},
      {"f_taov", [] { return true; }},
      {"f_ecos", [ecos] { return ecos; }},
      {"f_lenz", [systeem] { return systeem == 4; }},
  };
  // A window opens only when its condition holds and the settings file has, for example,
  // "f_stat_toon" switched on; without that key it stays closed. The condition is tested first.
  for (const auto& [naam, voorwaarde] : lijst)
    if (voorwaarde() && ini->ReadBool("forms", std::string(naam) + "_toon", false)) OpenWindowOpNaam(naam);
}

void Tf_mdi::HerstelWindowStanden() {
  if (u_varia::HerstelModus) return;
  // The message is posted, not sent: each window handles it when the event loop runs again, after
  // the work that called this has finished.
  for (auto* kind : findChildren<u_f_child::Tf_child*>())
    platform::PostMessage(kind, u_f_child::WM_HerstelLosGekoppeld);
  // The locomotive overview gets the same message by its own route, next to the windows found
  // above.
  PostLokOverzicht(u_f_child::WM_HerstelLosGekoppeld);
}

void Tf_mdi::ActiveerVolgendWindow() {
  // The old active window is cleared first, so that nothing points to the window that is going
  // while the next one is being chosen.
  ZetActiefWindow(nullptr);
  QWidget* overzicht = Baanoverzicht ? Baanoverzicht->Venster() : nullptr;
  if (u_varia::BaanFg && overzicht) {
    // The overview lives in a subwindow of the area, or stands alone.
    QWidget* kader = overzicht->parentWidget() && !overzicht->isWindow() ? overzicht->parentWidget() : overzicht;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(kader); sub && MdiArea)
      MdiArea->setActiveSubWindow(sub);
    else
      kader->raise();
    return;
  }
  if (!MdiArea) return;
  // The second child in front-to-back order (the first is the one going).
  QList<QMdiSubWindow*> lijst = MdiArea->subWindowList(QMdiArea::StackingOrder);
  // Stacking order runs from the back to the front. With A, B, C the window C is on top and going,
  // so B, at size minus 2, becomes active. With fewer than two windows nothing is left to
  // activate.
  if (lijst.size() >= 2) MdiArea->setActiveSubWindow(lijst[lijst.size() - 2]);
}


// ---- Table windows on one record ----

namespace {

// Wraps a table in the form a table window works with. The wrapper holds a plain pointer, so the
// table must stay loaded as long as the window uses it. A table that is not loaded gives null.
template <class R>
std::unique_ptr<u_f_childini::TRecordLijst> LijstVan(const std::unique_ptr<u_varfil::TLijst<R>>& Lijst) {
  if (!Lijst) return nullptr;
  return std::make_unique<u_f_childini::TTabelLijst<R>>(Lijst.get());
}

}  // namespace

// The shared way to open a table window on one record. It makes the window if needed, hands it the
// list and looks up the record, unless in network mode the server has to hand that record out.
// When the window already exists, the list passed in is not used and is freed on return.
void Tf_mdi::OpenTabelRecord(QPointer<u_f_childini::Tf_childini>& Venster, const std::string& Code,
                             const std::string& Wat, bool AltijdVerborgen, const std::string& NetwerkTekst,
                             std::unique_ptr<u_f_childini::TRecordLijst> Lijst, int32_t Id) {
  // The QPointer turns null by itself when the window is deleted, so a window freed on closing is
  // made anew here. The resource check applies only to making one.
  if (!Venster) {
    if (!ControleerBronnen(15, Wat)) return;
    u_f_childini::Tf_childini* nieuw = MaakTabelWindow(Code);
    if (!nieuw) return;
    Venster = nieuw;
    // A window is kept after closing when the caller asks for it, or when GeenMinMem and CreateAll
    // are both on. One of those two alone is not enough, and the window is then freed on closing.
    nieuw->VrijgevenBijSluiten = !(AltijdVerborgen || (u_varia::GeenMinMem && u_varia::CreateAll));
    if (!nieuw->VrijgevenBijSluiten) {
      // A kept window is made hidden: its first showing prepares its lists,
      // and until then it counts as hidden (network hand-overs ask for that).
      nieuw->Getoond = false;
      nieuw->Kader()->hide();
    }
    nieuw->ZetLijst(std::move(Lijst));
  }
  // Tested again because the window may have gone while it was being set up.
  if (!Venster) return;
  // In network mode a table with a network text asks the server first, unless its window is
  // already on screen. For locomotive 12 the text sent is "loko12". Without an active server the
  // operator gets a message and nothing opens.
  if (!NetwerkTekst.empty() && u_varia::NetwerkModus && !Venster->Getoond) {
    // The server hands the record out; it is not shown here.
    if (NetwerkClient().ServerActief)
      StuurNaarServerTekst(1, Code + std::to_string(Id));
    else
      ToonMelding("In de netwerkversie moet ook het serverprogramma actief zijn om onderhouden " + NetwerkTekst +
                  " op te mogen starten!");
    return;
  }
  Venster->ZoekRecord(Id);
}

void Tf_mdi::ToonBloktype(int32_t Id) {
  OpenTabelRecord(f_btyp, "btyp", "bloktypes", false, "", LijstVan(u_varfil::LijstBtyp), Id);
}
void Tf_mdi::ToonBlokgroep(int32_t Id) {
  OpenTabelRecord(f_opst, "opst", "blokgroepen", false, "", LijstVan(u_varfil::LijstOpst), Id);
}
void Tf_mdi::ToonStationsspoor(int32_t Id) {
  OpenTabelRecord(f_spst, "spst", "spoor station", false, "", LijstVan(u_varfil::LijstSpst), Id);
}
// This window is kept after closing, so its pointer being set says nothing about it being visible.
// Questions such as IsLokWindowGetoond therefore look at Getoond as well.
void Tf_mdi::ToonLokRecord(int32_t Id) {
  OpenTabelRecord(f_loko, "loko", "locomotieven", true, "locomotieven", LijstVan(u_varfil::LijstLoko), Id);
}
void Tf_mdi::ToonStuurstand(int32_t Id) {
  OpenTabelRecord(f_stuu, "stuu", "stuurstandrijtuigen", true, "stuurstandrijtuigen", LijstVan(u_varfil::LijstStuu),
                  Id);
}
void Tf_mdi::ToonVariabeleRoute(int32_t Id) {
  OpenTabelRecord(f_drgl, "drgl", "variabele treinroutes", true, "", LijstVan(u_varfil::LijstDrgl), Id);
}
void Tf_mdi::ToonVasteRoute(int32_t Id) {
  OpenTabelRecord(f_dvhe, "dvhe", "vaste treinroutes", true, "", LijstVan(u_varfil::LijstDvhe), Id);
}
void Tf_mdi::ToonTreintypeRecord(int32_t Id) {
  OpenTabelRecord(f_type, "type", "treintypes", true, "treintypes", LijstVan(u_varfil::LijstType), Id);
}

void Tf_mdi::ToonBlokAanvulling(int32_t Id, bool Vlag) {
  if (!MagBlokAanvullingOpenen()) return;
  // The window reads the wish for its running-on page as it shows the record.
  setProperty("blav_doorrijden", Vlag);
  OpenTabelRecord(f_blav, "blav", "aanvulling blokgegevens", true, "", LijstVan(u_varfil::LijstBlav), Id);
  // An invalid QVariant removes the dynamic property, so a later opening does not find the wish of
  // this one.
  setProperty("blav_doorrijden", QVariant());
}

// Does not go through OpenTabelRecord, because the record is sought by two keys, train type and
// block type, instead of one id.
void Tf_mdi::ToonBtttRecord(int32_t Treintype, int32_t Bloktype) {
  if (!f_bttt) {
    if (!ControleerBronnen(15, "gegevens trein- / bloktype")) return;
    // The combinations are completed before the window is made, so it starts with the full set.
    AanvullenBttt();
    u_f_childini::Tf_childini* nieuw = MaakTabelWindow("bttt");
    if (!nieuw) return;
    f_bttt = nieuw;
    nieuw->VrijgevenBijSluiten = !(u_varia::GeenMinMem && u_varia::CreateAll);
    nieuw->ZetLijst(LijstVan(u_varfil::LijstType));
  }
  // Sent and not posted, so the combination has been handled when this returns. The pointer is
  // tested again because the window may have gone in the meantime.
  if (f_bttt) platform::SendMessage(f_bttt, u_vensterfabriek::WM_ToonCombinatie, Treintype, Bloktype);
}

// Opens the logbook on one object, or without a particular one when Object is null; the number
// sought is then 0.
void Tf_mdi::ToonLogboek(::Wissels::TWisselBasis* Object) {
  int32_t nummer = 0;
  std::string soort;
  if (Object) u_f_wlbk::ObjectSleutel(Object, nummer, soort);
  if (!f_wlbk) {
    if (!ControleerBronnen(15, "logboek wissels/seinen/schakelaars")) return;
    u_f_childini::Tf_childini* nieuw = MaakTabelWindow("wlbk");
    if (!nieuw) return;
    f_wlbk = nieuw;
    nieuw->VrijgevenBijSluiten = false;
    // This table is handed over as it is, without the wrapper of LijstVan, and u_varfil remains
    // its owner.
    nieuw->ZetLijst(u_varfil::LijstWlbk.get());
  }
  // A second guarded pointer to the same window, which turns null if the window is deleted during
  // the steps below.
  QPointer<u_f_childini::Tf_childini> venster = f_wlbk;
  if (!venster->Getoond) venster->ToonWindow(true);
  auto* logboek = dynamic_cast<u_f_wlbk::Tf_wlbk*>(venster.data());
  // The object is set only for the length of the search, so the window keeps no pointer to an
  // object that may be deleted later.
  if (logboek) logboek->Object = Object;
  venster->ZoekRecord(nummer);
  // The window may have gone while a question of the search showed.
  if (venster && logboek) logboek->Object = nullptr;
}

// Makes the window for a table code without showing it or giving it its list; both are left to the
// caller. An unknown code is logged and gives null.
u_f_childini::Tf_childini* Tf_mdi::MaakTabelWindow(const std::string& Code) {
  if (Code == "wlbk") {
    MaakMdiArea();
    auto* logboek = new u_f_wlbk::Tf_wlbk(MdiArea);
    // The object's description as the layout and the export give it: its
    // name, then its decoder. The table's list lines name it the same way.
    const QPointer<Tf_mdi> zelf(this);
    // The function below is also stored in u_varfil, where it can outlive this window. The guarded
    // pointer then gives an empty text instead of a call on a deleted window.
    const auto beschrijving = [zelf](int32_t Nummer) -> std::string {
      ::Wissels::TWisselBasis* object = zelf ? zelf->ZoekObject(Nummer) : nullptr;
      return object ? object->LogTekst : std::string();
    };
    logboek->ObjectTekst = beschrijving;
    // Each new logbook window replaces this global function. It reports false when the object is
    // unknown or has no text, so its caller can tell that no description was found.
    u_varfil::GeefLogboekObject = [beschrijving](int32_t Nummer, std::string& Oms) {
      Oms = beschrijving(Nummer);
      return !Oms.empty();
    };
    return logboek;
  }
  if (auto fabriek = u_vensterfabriek::ZoekTabelWindow(Code)) {
    MaakMdiArea();
    return fabriek(*this);
  }
  SchrijfLog(64, "MaakTabelWindow(" + Code + "): aanvullen!");
  return nullptr;
}

// ---- Checks and warnings ----

int Tf_mdi::VrijeBronnen() { return U_basis::GeefVrijeResources(); }

bool Tf_mdi::ControleerBronnen(uint8_t Minimum, const std::string& Wat) {
  int vrij = VrijeBronnen();
  // A negative number counts as enough. With a minimum of 15, 14 is refused, while 15 and -1 pass.
  if (vrij < 0 || vrij >= Minimum) return true;
  platform::Bericht("Er zijn te weinig bronnen (=resources) vrij om het onderhouden van " + Wat +
                        " veilig te kunnen starten!",
                    platform::BerichtSoort::Fout, platform::mbOK, 96090);
  return false;
}

bool Tf_mdi::MagBlokAanvullingOpenen() {
  // A first character "1" means the block data must be converted first. That refusal comes before
  // the warning, which would be pointless as long as the window cannot open.
  if (!u_varia::BlokConversieStand.empty() && u_varia::BlokConversieStand[0] == '1') {
    ToonMelding(
        "Dit onderdeel kan nog niet worden gestart! In verband met een conversie moet je eerst onderhouden "
        "blokken opstarten en de gegevens wegschrijven!");
    return false;
  }
  return BevestigGevorderdOnderdeel(
      "blav",
      "Met dit programma is het mogelijk om eigenschappen van blokken aan te vullen. Als je wijzigingen "
      "aanbrengt zonder goed te weten waarvoor een bepaalde optie is, kan Zorvalen wel eens anders gaan "
      "functioneren dan jij zou verwachten.",
      96175);
}

// Returns whether the window may open. It asks nothing and says yes when there is no settings file
// or when the warning was switched off earlier; a missing key counts as switched on.
bool Tf_mdi::BevestigGevorderdOnderdeel(const std::string& Naam, std::string Tekst, int HelpContext) {
  platform::TIniFile* ini = u_varia::IniFile.get();
  if (!ini) return true;
  if (!ini->ReadBool("melding", Naam, true)) return true;
  if (Tekst.empty()) Tekst = kGevorderdStandaard;
  int antwoord = platform::Bericht(Tekst +
                                       "\n\nWanneer je wel dit programma wilt gaan gebruiken, kies knop \"OK\". \n"
                                       "Deze waarschuwing niet meer tonen, kies knop \"Negeer\".",
                                   platform::BerichtSoort::Informatie,
                                   platform::mbNo | platform::mbOK | platform::mbIgnore,
                                   HelpContext ? HelpContext : 96240);
  if (antwoord == platform::mrIgnore) {
    // The settings file is fetched again because events are handled while the message box is open,
    // and the pointer from before it need not be valid any more.
    platform::TIniFile* nu = u_varia::IniFile.get();
    if (!nu || !nu->WriteBool("melding", Naam, false)) ToonMelding("Fout bij wegschrijven gegevens in INI-file!");
  }
  // OK opens the window now and warns again next time. Ignore opens it too and stores false, so
  // the question stays away from then on, unless the writing failed. Any other answer refuses.
  return antwoord == platform::mrOk || antwoord == platform::mrIgnore;
}

// ---- Queries ----

bool Tf_mdi::IsLokWindowGetoond() const { return f_loko && f_loko->Getoond; }

// Found by name instead of through a member of its own; a window that is missing or of another
// class counts as not shown.
bool Tf_mdi::IsHandregelaarWindowGetoond() {
  auto* hand = dynamic_cast<u_f_childini::Tf_childini*>(ZoekKindWindow("f_hand"));
  return hand && hand->Getoond;
}

// The test for a shown window comes first, since it also makes sure that f_loko is not null before
// it is used.
bool Tf_mdi::IsLokInBewerking(int32_t Id) const {
  return IsLokWindowGetoond() && f_loko->GeefIdInBewerking() == Id;
}

bool Tf_mdi::IsTreintypeInBewerking(int32_t Id) const {
  return f_type && f_type->Getoond && f_type->GeefIdInBewerking() == Id;
}

// Refused while communication is on, and while the locomotive or hand controller window is on
// screen. A missing menu action counts as communication off.
bool Tf_mdi::MagHandregelaarsInstellen() {
  return !(ma_centrale && ma_centrale->isChecked()) && !IsLokWindowGetoond() && !IsHandregelaarWindowGetoond();
}

// ---- Help ----

void Tf_mdi::VoegHelpContextToe(int Nummer) {
  const std::string nr = std::to_string(Nummer);
  // Commas are put around both the list and the number so that only whole numbers match: in
  // "110,210" the search for ",10," finds nothing, where a search for "10" would.
  if (("," + HelpContexten + ",").find("," + nr + ",") != std::string::npos) return;
  HelpContexten += HelpContexten.empty() ? nr : "," + nr;
}

bool Tf_mdi::VerwerkHelp(int Commando, int Context, bool& RoepHelp) {
  constexpr int kContextPopup = 8;
  // Only the popup command is looked at. For any other command RoepHelp is left as the caller set
  // it.
  if (Commando != kContextPopup) return true;
  const bool geregistreerd = ("," + HelpContexten + ",").find("," + std::to_string(Context) + ",") != std::string::npos;
  const bool volledig = std::find(std::begin(kVolledigeOnderwerpen), std::end(kVolledigeOnderwerpen), Context) !=
                        std::end(kVolledigeOnderwerpen);
  // A context opens as a full topic when it is a multiple of 500, was registered through
  // VoegHelpContextToe, or is in the fixed list: 22500 by the first rule, 22400 by the last.
  // RoepHelp is then cleared, so the caller does not start help a second time.
  if (Context % 500 == 0 || geregistreerd || volledig) {
    RoepHelp = false;
    return OpenHelpOnderwerp(Context);
  }
  return true;
}

bool Tf_mdi::OpenHelpOnderwerp(int Context) {
  // No help file comes with the program: the topic asked for is logged.
  SchrijfLog(64, "Helponderwerp " + std::to_string(Context) + ": geen helpbestand aanwezig");
  return false;
}

}  // namespace u_f_mdi

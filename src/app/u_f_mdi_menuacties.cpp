// The handlers of the menus "Algemeen", "Rijden", "Onderhouden" and "Help".
// Windows of other parts of the program are made through the window
// register; a window that is not there logs "<window>: aanvullen!".
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "U_basis.h"
#include "u_centralelink.h"
#include "u_f_abox.h"
#include "Sein.h"
#include "Wissels.h"
#include "ansi.h"
#include "berichten.h"
#include "mappen.h"
#include "u_f_childini.h"
#include "u_f_klok.h"
#include "u_f_mdi.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_mdi_lokvensters.h"
#include "u_f_mdi_rijwindow.h"
#include "u_f_mdi_modelvenster.h"
#include "u_f_mdi_runwerk.h"
#include "u_f_mdi_lokhaken.h"
#include "u_kleurenschema.h"
#include "u_lok.h"
#include "u_lok_klein.h"
#include "u_lok_stoppen.h"
#include "u_loopstand.h"
#include "u_loopstatistiek.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_opstel.h"
#include "veilig.h"
#include "u_vensterfabriek.h"
#include "u_hoofdtimers.h"

namespace u_f_mdi {

namespace {

namespace vh = u_varia;

// Wraps a loaded table in the record list a table window works on. The wrapper gets a plain
// pointer and the table stays owned by its unique_ptr, so the table has to outlive the window's
// list.
template <class R>
std::unique_ptr<u_f_childini::TRecordLijst> MenuLijstVan(const std::unique_ptr<u_varfil::TLijst<R>>& Lijst) {
  // A table without record numbers gets its list from its own window.
  if constexpr (requires(const R& r) { r.id; }) {
    // The test is on the table itself: a table that has not been loaded gives no list, just like a
    // record type without an id.
    if (Lijst) return std::make_unique<u_f_childini::TTabelLijst<R>>(Lijst.get());
  }
  return nullptr;
}

constexpr const char* kBaanOnderhoudActief =
    "Een programma inzake het baandefinities is actief. Sluit dit programma eerst af!";

// The item's name: "mo_loko" for the locomotive item.
struct TOnderhoudItem {
  // A pointer to member, because the table is built at compile time while the actions exist only
  // once a main window does. OnderhoudClick resolves it with this->*o.Item.
  QAction* Tf_mdi::*Item;
  const char* Code;
  // 'D' also occurs and opens a modal dialog. In OpenTabelMenu 'N' makes a new window at each
  // click, 'R' and 'r' reuse an open one, and only 'R' jumps to the record in TeTonenRecord.
  char Soort;          // 'R', 'r' (R'), 'N', 'O' (an opener of that name), '-' own handler
  const char* Gewaarschuwd;  // the advanced-window warning's name, or nullptr
  bool Bewaakt;        // refused while a layout-maintenance window is open
};

// One row for each item that OnderhoudClick serves; a new item needs a row here, and a list in
// TabelLijst if it opens a table window. Example: mo_drgl is refused while layout maintenance is
// open, gives no warning and reuses its window. The items loko, type, lofu, stuu, acti and bztm
// have handlers of their own and are not in this table.
constexpr TOnderhoudItem kOnderhoud[] = {
    {&Tf_mdi::mo_drgl, "drgl", 'r', nullptr, true},  {&Tf_mdi::mo_dvhe, "dvhe", 'r', nullptr, true},
    {&Tf_mdi::mo_hatr, "hatr", 'r', nullptr, true},  {&Tf_mdi::mo_bttt, "bttt", 'r', nullptr, false},
    {&Tf_mdi::mo_hand, "hand", 'r', nullptr, false}, {&Tf_mdi::mo_bzom, "bzom", 'O', "bzom", false},
    {&Tf_mdi::mo_btyp, "btyp", 'R', nullptr, false}, {&Tf_mdi::mo_bdyn, "bdyn", 'N', "bdyn", false},
    {&Tf_mdi::mo_blar, "blar", 'N', "blar", false},  {&Tf_mdi::mo_spst, "spst", 'r', "spst", false},
    {&Tf_mdi::mo_sebe, "sebe", 'N', nullptr, false}, {&Tf_mdi::mo_sein, "sein", 'N', nullptr, false},
    {&Tf_mdi::mo_seinaan, "seaa", 'D', nullptr, false}, {&Tf_mdi::mo_aclo, "aclo", 'N', "aclo", false},
    {&Tf_mdi::mo_telf, "telf", 'R', nullptr, false}, {&Tf_mdi::mo_lseq, "lseq", 'r', nullptr, false},
    {&Tf_mdi::mo_kpnt, "kpnt", 'r', nullptr, false}, {&Tf_mdi::mo_opst, "opst", 'R', nullptr, false},
    {&Tf_mdi::mo_cont, "cont", 'r', nullptr, false}, {&Tf_mdi::mo_spkm, "spkm", 'O', nullptr, false},
    {&Tf_mdi::mo_spkb, "spkb", 'R', nullptr, false}, {&Tf_mdi::mo_tabl, "tabl", 'N', nullptr, false},
    {&Tf_mdi::mo_strt, "strt", 'N', nullptr, false}, {&Tf_mdi::mo_lmet, "lmet", 'R', nullptr, false},
    {&Tf_mdi::mo_blav, "blav", 'r', nullptr, false}, {&Tf_mdi::mo_wlbk, "wlbk", 'r', nullptr, false},
};

// Makes a fresh wrapper at each call, so two windows on one table never share a list object. The
// caller becomes its owner.
std::unique_ptr<u_f_childini::TRecordLijst> TabelLijst(const std::string& Code) {
  namespace f = u_varfil;
  if (Code == "loko") return MenuLijstVan(f::LijstLoko);
  // Two codes share this table: "type" and "bttt" are different windows on the same records.
  if (Code == "type" || Code == "bttt") return MenuLijstVan(f::LijstType);
  if (Code == "lofu") return MenuLijstVan(f::LijstLofu);
  if (Code == "stuu") return MenuLijstVan(f::LijstStuu);
  if (Code == "drgl") return MenuLijstVan(f::LijstDrgl);
  if (Code == "dvhe") return MenuLijstVan(f::LijstDvhe);
  if (Code == "hatr") return MenuLijstVan(f::LijstHatr);
  if (Code == "hand") return MenuLijstVan(f::LijstHand);
  if (Code == "bztm") return MenuLijstVan(f::LijstBztm);
  if (Code == "btyp") return MenuLijstVan(f::LijstBtyp);
  if (Code == "bdyn") return MenuLijstVan(f::LijstBdyn);
  if (Code == "blar") return MenuLijstVan(f::LijstBlar);
  if (Code == "spst") return MenuLijstVan(f::LijstSpst);
  if (Code == "sebe") return MenuLijstVan(f::LijstSebe);
  if (Code == "sein") return MenuLijstVan(f::LijstSein);
  if (Code == "aclo") return MenuLijstVan(f::LijstAclo);
  if (Code == "telf") return MenuLijstVan(f::LijstTelf);
  if (Code == "lseq") return MenuLijstVan(f::LijstLseq);
  if (Code == "acti") return MenuLijstVan(f::LijstActi);
  if (Code == "kpnt") return MenuLijstVan(f::LijstKpnt);
  if (Code == "opst") return MenuLijstVan(f::LijstOpst);
  if (Code == "cont") return MenuLijstVan(f::LijstCont);
  if (Code == "spkb") return MenuLijstVan(f::LijstSpkb);
  if (Code == "tabl") return MenuLijstVan(f::LijstTabl);
  if (Code == "strt") return MenuLijstVan(f::LijstStrt);
  if (Code == "lmet") return MenuLijstVan(f::LijstLmet);
  if (Code == "blav") return MenuLijstVan(f::LijstBlav);
  if (Code == "wlbk") return MenuLijstVan(f::LijstWlbk);
  // Codes opened through an opener or a dialog, such as "bzom" or "seaa", have no list and end
  // here.
  return nullptr;
}

// The three network texts of the maintenance windows the server hands out.
struct TNetwerkTekst {
  const char* Code;
  const char* Weigering;
};
// Searched by NetwerkRegel when the server is not active. A window that goes through the network
// rule needs a row here, or it is refused without a message.
constexpr TNetwerkTekst kNetwerkTeksten[] = {
    {"loko", "In de netwerkversie moet ook het serverprogramma actief zijn om onderhouden locomotieven op te "
             "mogen starten!"},
    {"lofu", "In de netwerkversie moet ook het serverprogramma actief zijn om onderhouden soorten functies "
             "lomotieven op te mogen starten!"},
    {"type", "In de netwerkversie moet ook het serverprogramma actief zijn om onderhouden treintypes op te mogen "
             "starten!"},
    {"stuu", "In de netwerkversie moet ook het serverprogramma actief zijn om onderhouden stuurstand op te mogen "
             "starten!"},
};

}  // namespace

// ---- Table windows from the menu ----

QPointer<u_f_childini::Tf_childini>* Tf_mdi::TabelVariabele(const std::string& Code) {
  // Gives the address of the member, so that OpenTabelMenu can both read the window and store a
  // new one in it. For a code without a member, such as "lofu", the result is nullptr and the
  // window is looked up by name.
  const std::pair<const char*, QPointer<u_f_childini::Tf_childini>*> kaart[] = {
      {"loko", &f_loko}, {"type", &f_type}, {"stuu", &f_stuu}, {"drgl", &f_drgl}, {"dvhe", &f_dvhe}, {"btyp", &f_btyp},
      {"opst", &f_opst}, {"spst", &f_spst}, {"blav", &f_blav}, {"bttt", &f_bttt}, {"wlbk", &f_wlbk}};
  for (const auto& [code, venster] : kaart)
    if (Code == code) return venster;
  return nullptr;
}

// Shows the table window of a code: an open one is reused unless Soort is 'N', otherwise one is
// made and given its list. Lijst is only used for a new window; when an open one is reused it is
// dropped with the parameter.
void Tf_mdi::OpenTabelMenu(const std::string& Code, char Soort, std::unique_ptr<u_f_childini::TRecordLijst> Lijst) {
  ZetCursor(-11);
  QPointer<u_f_childini::Tf_childini>* kept = TabelVariabele(Code);
  u_f_childini::Tf_childini* venster = nullptr;
  if (Soort != 'N') {
    // The member goes first; without one, or when its window is gone, the child windows are
    // searched for "f_" plus the code. The cast gives nullptr if the window found is not a table
    // window.
    venster = kept && *kept ? kept->data() : dynamic_cast<u_f_childini::Tf_childini*>(ZoekKindWindow("f_" + Code));
  }
  // -1 stands for no particular record. Only 'R' looks at TeTonenRecord; with 'r' and 'N' the
  // window is simply shown.
  const int32_t record = Soort == 'R' ? TeTonenRecord : -1;
  if (venster) {
    if (record == -1)
      venster->ToonWindow(true);
    else
      venster->ZoekRecord(record);
  } else if ((venster = MaakTabelWindow(Code))) {
    // A QPointer turns null when its object is destroyed. The window may disappear while it takes
    // its list, and the plain pointer would then dangle; the test after ZetLijst relies on this.
    QPointer<u_f_childini::Tf_childini> bewaakt(venster);
    // Stored before the list is set, so code that runs during ZetLijst already finds the window
    // through its member.
    if (kept) *kept = venster;
    // A window outlives its closing only when it is not of kind 'N' and both GeenMinMem and
    // CreateAll are set. With 'R' and only one of the two set the value is true, so closing frees
    // it.
    venster->VrijgevenBijSluiten = Soort == 'N' || !(vh::GeenMinMem && vh::CreateAll);
    venster->ZetLijst(std::move(Lijst));
    if (bewaakt) {
      if (record != -1)
        venster->ZoekRecord(record);
      else
        venster->ToonWindow(true);
    }
  }
  // The requested record counts for one opening only. It is cleared even when no window could be
  // made, otherwise a later opening would jump to an old record.
  if (Soort == 'R') TeTonenRecord = -1;
  ZetNormaleCursor();
}

// Tells whether loco data may be edited now. The question comes only with system 10, with
// EcosActieveLocs on, communication off and no loco window shown; in other cases the answer is
// true at once.
bool Tf_mdi::MagLokBewerken() {
  if (vh::DigitaalSysteem != 10 || !vh::EcosActieveLocs || ma_centrale->isChecked() || IsLokWindowGetoond()) return true;
  const int antwoord = platform::Bericht(
      "Er is geen communicatie met je digitale systeem. Om de synchronisatie makkelijk te laten verlopen, is het "
      "aan te bevelen om eerst verbinding met je digitale systeem te maken.\nIndien toch gegevens worden "
      "onderhouden, zonder verbinding met het digitale systeem, kan vanuit menu algemeen gekozen worden voor "
      "\"synchronisatie digitaal systeem\".\n\nEerst communicatie met digitaal systeem starten?",
      platform::BerichtSoort::Bevestiging, platform::mbYesNo);
  // The question is whether to connect first, so "yes" means that editing has to wait and gives
  // false. The connection is not started here; that is left to the user.
  return antwoord != platform::mrYes;
}

namespace {
// The network rule of the windows the server hands out: the window opens,
// the server is asked for it, or it is refused.
enum class TNetwerkRegel { Openen, Vragen, Geweigerd };
TNetwerkRegel NetwerkRegel(Tf_mdi& Mdi, const char* Code, bool VanMenu, QPointer<u_f_childini::Tf_childini>* Venster,
                           const std::string& Naam) {
  // Without network mode there is nobody to ask. VanMenu is false when the call comes from the
  // server's answer, and asking again would then go round in circles.
  if (!vh::NetwerkModus || !VanMenu) return TNetwerkRegel::Openen;
  // Same search as in OpenTabelMenu: the member if there is one, else the window by its name.
  u_f_childini::Tf_childini* w =
      Venster && *Venster ? Venster->data() : dynamic_cast<u_f_childini::Tf_childini*>(Mdi.ZoekKindWindow(Naam));
  // A window that is already on show has been allowed before, so it only needs to come forward.
  if (w && w->Getoond) return TNetwerkRegel::Openen;
  if (Mdi.NetwerkClient().ServerActief) return TNetwerkRegel::Vragen;
  // The codes are compared as strings: comparing the two char pointers would compare addresses,
  // not text.
  for (const TNetwerkTekst& t : kNetwerkTeksten)
    if (std::string(t.Code) == Code) Mdi.ToonMelding(t.Weigering);
  return TNetwerkRegel::Geweigerd;
}
}  // namespace

// In network mode a menu click asks the server; its answer (code 1) opens
// the window without asking again.
bool Tf_mdi::NetwerkOpent(const char* Code, bool VanMenu, QPointer<u_f_childini::Tf_childini>* Venster) {
  switch (NetwerkRegel(*this, Code, VanMenu, Venster, std::string("f_") + Code)) {
    case TNetwerkRegel::Openen:
      return true;
    case TNetwerkRegel::Vragen:
      // Returns false although nothing was refused: the click ends here and the window opens
      // later, when the server's answer runs the handler with VanMenu false.
      StuurNaarServerTekst(1, Code);
      return false;
    case TNetwerkRegel::Geweigerd:
      // The user has already been told by NetwerkRegel, so no second message is given.
      break;
  }
  return false;
}

void Tf_mdi::mo_lokoClick(bool VanMenu) {
  // The network rule goes first. When the server still has to be asked, the question about the
  // connection waits until its answer comes, so the user does not get it twice.
  if (!NetwerkOpent("loko", VanMenu, &f_loko) || !MagLokBewerken()) return;
  OpenTabelMenu("loko", 'R', TabelLijst("loko"));
}

void Tf_mdi::mo_typeClick(bool VanMenu) {
  if (!NetwerkOpent("type", VanMenu, &f_type)) return;
  // Has to be read before OpenTabelMenu, which fills f_type. The routes are filled only if this
  // click really made the window, not when an open one came forward or none could be made.
  const bool nieuw = !f_type;
  OpenTabelMenu("type", 'R', TabelLijst("type"));
  if (nieuw && f_type) VulTreinroutes(nullptr, true);
}

void Tf_mdi::mo_lofuClick(bool VanMenu) {
  // There is no member for this window, hence the nullptr; both the network rule and OpenTabelMenu
  // find it as "f_lofu".
  if (NetwerkOpent("lofu", VanMenu, nullptr)) OpenTabelMenu("lofu", 'R', TabelLijst("lofu"));
}

void Tf_mdi::mo_stuuClick(bool VanMenu) {
  if (NetwerkOpent("stuu", VanMenu, &f_stuu)) OpenTabelMenu("stuu", 'R', TabelLijst("stuu"));
}

void Tf_mdi::mo_actiClick() { OpenTabelMenu("acti", 'N', TabelLijst("acti")); }

void Tf_mdi::mo_bztmClick() { OpenTabelMenu("bztm", 'N', TabelLijst("bztm")); }

// Finds the row of the clicked item and runs its checks in a fixed order: layout guard, warning,
// the extras of single codes, and then the opening by kind. An item without a row does nothing.
void Tf_mdi::OnderhoudClick(QAction* Item) {
  for (const TOnderhoudItem& o : kOnderhoud) {
    if (this->*o.Item != Item) continue;
    const std::string code = o.Code;
    // Comes before the warning, so the user is not asked to confirm something that is then
    // refused.
    if (o.Bewaakt && IsBaanonderhoudOpen(false)) {
      ToonMelding(kBaanOnderhoudActief);
      return;
    }
    if (o.Gewaarschuwd && !BevestigGevorderdOnderdeel(o.Gewaarschuwd, {}, 0)) return;
    if (code == "blav" && !MagBlokAanvullingOpenen()) return;
    // AanvullenBttt runs before the window is opened, so that its list shows the result. The
    // cursor is set here already because this step comes before OpenTabelMenu, which restores it
    // at its end.
    if (code == "bttt") {
      ZetCursor(-11);
      AanvullenBttt();
    }
    // Only when the window already exists: the first test is for the member, the second for a live
    // window in it.
    if (code == "drgl" && TabelVariabele(code) && *TabelVariabele(code)) ZetNamenLijstenOud(false);
    switch (o.Soort) {
      case 'O':
        ZetCursor(-11);
        if (auto opener = u_vensterfabriek::ZoekOpener(code)) opener(*this);
        ZetNormaleCursor();
        return;
      case 'D':
        OpenDialoog(code, "Tf_seaa");
        return;
      // The kinds 'R', 'r' and 'N' end up here; OpenTabelMenu tells them apart.
      default:
        OpenTabelMenu(code, o.Soort, TabelLijst(code));
        if (code == "tabl") VulTreinroutes(nullptr, true);
        return;
    }
  }
}

void Tf_mdi::mo_blokClick() {
  // BlokEditorBezig stops a second click that arrives while the first is still at work, before
  // IsBaanonderhoudOpen can see the new window.
  if (IsBaanonderhoudOpen(false) || BlokEditorBezig) return;
  BlokEditorBezig = true;
  ZetCursor(-11);
  // The model goes before the editor opens. With BaanOh 0 the argument is false, with 1 it is
  // true, and from 2 on the model is left alone.
  if (vh::BaanOh <= 1) VerwijderModel(vh::BaanOh == 1);
  if (tbb_verbindblok) tbb_verbindblok->setChecked(true);
  if (auto opener = u_vensterfabriek::ZoekOpener("blok")) opener(*this);
  // Every path past the guard has to reach this line; a return added in between would block the
  // editor until the program restarts.
  BlokEditorBezig = false;
  ZetNormaleCursor();
}

void Tf_mdi::mo_baanClick() {
  // Has its own busy flag, with the same purpose as the one in mo_blokClick: a click during the
  // opening is ignored.
  if (IsBaanonderhoudOpen(false) || BaanontwerpBezig) return;
  BaanontwerpBezig = true;
  ZetCursor(-11);
  if (vh::BaanOh <= 1) VerwijderModel(vh::BaanOh == 1);
  if (auto opener = u_vensterfabriek::ZoekOpener("baan")) {
    opener(*this);
    // Starts drawing, which needs the window the opener has just made; without an opener only the
    // log line is written.
    BaanTekenenClick(tbb_tekenen);
  } else {
    SchrijfLog(64, "Tf_baan: aanvullen!");
  }
  BaanontwerpBezig = false;
  ZetNormaleCursor();
}

void Tf_mdi::mo_hs88Click() {
  if (!OpenDialoog("hs88", "Tf_hs88")) return;
  ToonMelding("Conversie is afgerond; de gegevens worden opnieuw ingelezen.");
  // The order matters: updating the overview is switched off first, then the model goes, and only
  // then is the data read again. A model that still stood during the reading would refer to
  // records that are being replaced.
  ZetOverzichtBijwerken(false);
  VerwijderModel(false);
  HerlaadGegevens(false);
  BaanoverzichtOud = false;
  ZetNormaleCursor();
}

// ---- "&Algemeen" ----

void Tf_mdi::m_StartWindow(QAction* Item) {
  // "ma_log" opens "f_log": the item's name without its two-letter prefix.
  const std::pair<QAction*, const char*> namen[] = {
      {ma_log, "ma_log"},   {ma_lenz, "ma_lenz"}, {ma_ecos, "ma_ecos"}, {ma_info, "ma_info"},
      {ma_stat, "ma_stat"}, {ma_extr, "ma_extr"}, {mr_volg, "mr_volg"}, {mr_taov, "mr_taov"},
      {mr_loac, "mr_loac"}, {mr_telu, "mr_telu"}, {ma_dsta, "ma_dsta"}, {ma_init, "ma_init"}};
  for (const auto& [item, naam] : namen)
    if (item == Item) OpenWindowOpNaam(naam);
}

void Tf_mdi::ma_kiesdbClick() {
  // The settings are read again only if the dialog reports success; after a cancel the present
  // database stays as it is.
  if (OpenDialoog("datk", "Tf_datk")) Instellingen().LeesAlgInstellingen();
}

void Tf_mdi::ma_newdbClick() {
  if (!OpenDialoog("nwdb", "Tf_nwdb")) return;
  // Set before LeesAlgInstellingen, so that the reading it starts already finds the flag.
  // PasInstellingenToe uses the same pair to have the whole database read again.
  VolledigHerladen = true;
  Instellingen().LeesAlgInstellingen();
}

void Tf_mdi::ma_deldbClick() { OpenDialoog("dldb", "Tf_dldb"); }

void Tf_mdi::ma_bareClick() {
  if (!OpenDialoog("bare", "Tf_bare")) return;
  VolledigHerladen = true;
  // Tells the run state that the data comes from a restored database. This too has to be set
  // before the settings are read.
  Loopstand().DatabaseHersteld = true;
  Instellingen().LeesAlgInstellingen();
}

void Tf_mdi::ma_inexClick() {
  // The result is not looked at: open windows get a fresh list in either case. Windows that are
  // not open need nothing, as they get their list when they are made.
  OpenDialoog("inex", "Tf_inex");
  // The windows of the loco and train-type lists read them again.
  if (f_loko) f_loko->ZetLijst(TabelLijst("loko"));
  if (f_type) f_type->ZetLijst(TabelLijst("type"));
}

void Tf_mdi::ma_insgClick() {
  // The old values are kept because the dialog and the reading after it overwrite the globals; the
  // comparison below needs both.
  const bool markInactief = vh::MarkInactief;
  const bool recCount = vh::RecCount;
  if (!OpenDialoog("insg", "Tf_insg")) return;
  Instellingen().LeesAlgInstellingen();
  Instellingen().NaLeesInifile();
  // The table windows are redrawn only for these two options. Any other change has been handled by
  // the two calls above.
  if (markInactief == vh::MarkInactief && recCount == vh::RecCount) return;
  for (u_f_child::Tf_child* kind : findChildren<u_f_child::Tf_child*>())
    if (auto* tabel = dynamic_cast<u_f_childini::Tf_childini*>(kind); tabel && !tabel->WordtVernietigd())
      tabel->Vernieuw();
  // Found by name and refreshed separately, as it is reached through another class than the table
  // windows in the loop above.
  if (auto* volg = dynamic_cast<u_kindvensters::TVoorrangVenster*>(ZoekKindWindow("f_volg"))) volg->ZetKopteksten();
}

void Tf_mdi::ma_instelClick() {
  // The values from before the dialog, which PasInstellingenToe compares with the new ones. They
  // must be taken before the dialog opens, and the change flags are emptied so that none is left
  // from an earlier visit.
  Instellingen().InstVoor = {vh::IngesteldDigitaalSysteem, vh::HccmWisProt, vh::KleurProfielNaam};
  Instellingen().InstGewijzigd = {};
  if (!OpenDialoog("inst", "Tf_inst")) return;
  PasInstellingenToe(Instellingen().InstGewijzigd);
}

// Carries out what the settings dialog changed. A change that needs the whole database read again
// ends the method early; otherwise each flag in W starts only its own update, so a new setting
// needs both a flag and a step here.
void Tf_mdi::PasInstellingenToe(const u_instellingen::TInstWijzigingen& W) {
  const u_instellingen::TInstVoor& voor = Instellingen().InstVoor;
  // Leaving system 5 clears the port, as the old number may not suit the new system. Example: from
  // system 5 with port 3 to system 2 gives the message and port 0, also in the ini file. Without a
  // port set there is nothing to clear.
  if (voor.Systeem == 5 && vh::IngesteldDigitaalSysteem != 5 && vh::CommPort != 0) {
    ToonMelding(
        "Vanwege de overgang naar een ander digitaal systeem moet je voor de zekerheid de commpoort opnieuw "
        "instellen!\n\nJe kan dit doen in menu \"Algemeen / algemene instellingen\".");
    vh::CommPort = 0;
    if (vh::IniFile && !vh::IniFile->WriteInteger("Instellingen", "commport", 0))
      ToonMelding("Fout bij wegschrijven gegevens in " + vh::IniFile->FileName() + ": " + vh::IniFile->Fout());
  }
  // Three reasons for a full reload: another system, another HccmWisProt unless the present system
  // is 3, or a request from the dialog itself.
  if (voor.Systeem != vh::IngesteldDigitaalSysteem ||
      (vh::DigitaalSysteem != 3 && voor.HccmWisProt != vh::HccmWisProt) || W.DatabaseHerladen) {
    ToonMelding("Om alle wijzigingen goed door te voeren, wordt de gehele database opnieuw ingelezen!");
    VolledigHerladen = true;
    Instellingen().LeesAlgInstellingen();
    // The steps below are skipped, since they would update windows and objects from data that is
    // about to be read again.
    return;
  }
  Instellingen().NaLeesInifile();
  // Setting up the ports again goes before the lighter step: only when the ports stay as they are
  // is each existing connection told about a changed protocol.
  if (W.CommunicatieGewijzigd) {
    CentraleHaken().InitCommPoorten(false);
  } else if (W.ProtocolGewijzigd) {
    for (ToviComm::TToviCom* com : {com_digitaal.get(), com_hccm.get()})
      if (com) Centralelink().CommInstVrijTeWijzigen(*com);
  }
  // The program-wide key goes above the setting of this database: when it is on, AutoStart is
  // turned off here. A missing key counts as off.
  if (U_basis::LeesInstelling("Alg", "autostart", false)) vh::AutoStart = false;
  if (W.RijwindowsGewijzigd)
    for (u_lok::TLokRij* rij : LokRijen)
      if (rij) ModelVenster().VerversRijwindowVan(rij);
  if (W.SpookGewijzigd) ZetSpookBediening(vh::SpookVt);
  if (W.RefreshGewijzigd) VernieuwWisseldecoders(false);
  if (W.KleurenGewijzigd) {
    // The colour scheme is read first, because the designs and the other windows take their
    // colours from it in the next lines.
    InstBuur(TInstBuur::LeesKleurenschema, 0, vh::KleurProfielNaam);
    // Loops over a copy, so the loop stays valid if an update adds or removes a design. The same
    // is done for WisselstraatVrijGewijzigd below.
    for (u_baanontwerp::TBaanOntwerp* o : std::vector<u_baanontwerp::TBaanOntwerp*>(Ontwerpen)) o->UpdateKleuren();
    Kleurenschemas().PasKleurenToe();
  }
  if (W.WisselsGewijzigd) {
    InstBuur(TInstBuur::WisselWeergave);
    // The pointer is null when there are no diagram elements. Of the elements only the signals
    // carry VertrekBij0, and the cast picks them out.
    if (const auto* elementen = RunWerk().BaanoverzichtElementen())
      for (::Wissels::TWisselPre* e : *elementen)
        if (auto* sein = dynamic_cast<::Wissels::TSein*>(e)) sein->VertrekBij0 = vh::SeinVertrekBij0;
  }
  if (W.WeergaveGewijzigd) ZetWeergaveBaanoverzicht();
  if (W.MassaGewijzigd) HerberekenSnelheden();
  if (W.WisselstraatVrijGewijzigd)
    for (u_baanontwerp::TBaanOntwerp* o : std::vector<u_baanontwerp::TBaanOntwerp*>(Ontwerpen)) o->UpdateInst();
  // With statistics off both windows are closed whatever the flag says; with statistics on, the
  // day statistics are refreshed only after a change.
  if (!vh::Statistiek) {
    for (QPointer<u_f_child::Tf_child>* w : {&StatWindow, &DagstatWindow})
      if (*w) SluitKindVenster(w->data());
  } else if (W.StatistiekGewijzigd) {
    u_stathaken::DagStatistiek(DagstatWindow);
  }
  Hoofdtimers().ZetTestKnop(ma_centrale->isChecked());
}

void Tf_mdi::ma_insrClick() {
  // Real copies, not references, because the dialog changes the globals and the comparison
  // afterwards would otherwise find no difference.
  const std::string blokken = vh::VexlyBlokken;
  const std::string actief = vh::VexlyBlokkenAct;
  if (!OpenDialoog("insr", "Tf_insr")) return;
  if (blokken != vh::VexlyBlokken || actief != vh::VexlyBlokkenAct) BijwerkenWdqBlokken();
}

void Tf_mdi::ma_initClick() {
  if (IsBaanonderhoudOpen(false)) {
    platform::Bericht(
        "Dit programma kan alleen worden gestart als er geen programma actief is welke betrekking heeft op het "
        "onderhoud van de baan!",
        platform::BerichtSoort::Waarschuwing, platform::mbOK, 96225);
    return;
  }
  OpenWindowOpNaam("ma_init");
}

void Tf_mdi::ma_testClick() {
  const bool aan = ma_centrale->isChecked();
  // A usable port: a number has been chosen and the option to run without communication is off.
  const bool poort = vh::CommPort != 0 && !vh::NoCommPrt;
  // The test window needs communication on, no moving train, no test window open yet, controls
  // that are not blocked, and a usable port. TestModus can stand in for the port alone, not for
  // the other conditions.
  if (aan && Loopstatistiek().AantalRijdend == 0 && !IsTestVensterOpen() && !BedieningGeblokkeerd && (poort || vh::TestModus)) {
    if (auto opener = u_vensterfabriek::ZoekOpener("test"))
      opener(*this);
    else
      SchrijfLog(64, "Tf_test: aanvullen!");
    return;
  }
  const char* waarschuwing =
      "Dit programma kan alleen worden gestart als de centrale eenheid aan staat, geen noodstop actief is en er "
      "geen treinen rijden!";
  // Reached only when the test window was refused. If the port is the obstacle, the user hears
  // which of the two settings causes it; NoCommPrt is named first when both apply. Other obstacles
  // get the general warning below.
  if (aan && (vh::NoCommPrt || vh::CommPort == 0)) {
    platform::Bericht(std::string("Dit programma kan niet worden gestart; ") +
                          (vh::NoCommPrt ? "in globale instellingen is optie \"Testen zonder communicatie\" geactiveerd."
                                        : "in instellingen per database is bij poortnummer \"Testen\" geselecteerd."),
                      platform::BerichtSoort::Fout, platform::mbOK);
    return;
  }
  platform::Bericht(waarschuwing, platform::BerichtSoort::Waarschuwing, platform::mbOK, 96110);
}

void Tf_mdi::ma_dstaClick() { OpenWindowOpNaam("ma_dsta"); }

namespace {
// A program-wide switch: the item carries the new check, its button follows
// and section "Alg" keeps it.
void ZetSchakelaar(QAction* Item, QAction* Knop, const char* Sleutel) {
  // The item already carries its new state when the handler runs, so it is only copied and saved
  // here, not toggled.
  if (Knop) Knop->setChecked(Item->isChecked());
  U_basis::SchrijfInstelling("Alg", Sleutel, Item->isChecked());
}
}  // namespace

void Tf_mdi::ma_muteClick() { ZetSchakelaar(ma_mute, tbb_mute, "mute"); }
void Tf_mdi::ma_nosmokeClick() { ZetSchakelaar(ma_nosmoke, tbb_nosmoke, "nosmoke"); }
void Tf_mdi::ma_noklokClick() {
  ZetSchakelaar(ma_noklok, tbb_noklok, "noklok");
  // Kept in the settings object as well; ToonKlok itself looks at the menu item, which therefore
  // has to be right before the call.
  Instellingen().VerbergKlok = ma_noklok->isChecked();
  ToonKlok();
}

void Tf_mdi::ToonKlok() {
  u_f_klok::Tf_klok* klok = u_f_klok::f_klok;
  // While the main window is disabled the clock is left as it is, neither shown nor hidden.
  if (!klok || !isEnabled()) return;
  // The clock shows only if the item is unchecked and also enabled, so disabling the item hides
  // the clock too.
  klok->setVisible(!ma_noklok->isChecked() && ma_noklok->isEnabled());
}

void Tf_mdi::ma_mccdbClick() { StartWdq(); }

void Tf_mdi::ma_locstandClick() {
  const std::string map = U_basis::GeefDatabaseMap(vh::DatabaseNaam, vh::DemoDatabase);
  const std::string oud = platform::ZoekInMap(map, "save_oud.txt");
  // Without an older state the click does nothing, and the question is not asked either.
  if (!platform::BestaatBestand(oud) || !Vraag("De locomotieven weer in de uitgangspositie plaatsen?")) return;
  // The older state is put in place before anything of the present one is
  // taken away: a state that cannot be read or written leaves all as it was.
  const std::optional<std::string> inhoud = platform::LeesBestand(oud);
  const std::string save = platform::ZoekInMap(map, "save.txt");
  std::string fout;
  if (!inhoud) {
    ToonMelding("De oude stand (" + oud + ") kan niet worden gelezen; de locomotieven blijven waar ze staan.");
    return;
  }
  // From here on save.txt holds the older state. The locomotives are still in place, so a failed
  // write can end the method without any loss on the layout.
  if (!platform::SchrijfBestandVeilig(save, *inhoud, &fout)) {
    ToonMelding("De oude stand kan niet worden klaargezet (" + save + ": " + fout +
                "); de locomotieven blijven waar ze staan.");
    return;
  }
  // Loops over a copy of the rows, so that taking a loco off the layout cannot upset the loop if
  // it changes LokRijen.
  for (u_lok::TLokRij* rij : std::vector<u_lok::TLokRij*>(LokRijen)) {
    if (!rij) continue;
    // Asked before the loco is taken away: afterwards it no longer stands in a block and its
    // detectors could not be cleared.
    u_varrdn::TBlok* blok = u_lok::GeefHuidigBlok(rij);
    u_lok::HaalLokVanBaan(rij);
    // The block forgets the detectors that were occupied.
    if (blok) blok->BezetMelders.clear();
  }
  // Reads the state that was just put in place. This has to come after the loop, or the locos
  // would be taken off the positions they have just been given.
  Loopstand().LeesVorigeStand(false);
  VulTreinroutes(nullptr, false);
  // The file was only needed for the reading above; it is removed so that the same positions are
  // not picked up again later.
  std::remove(save.c_str());
}

void Tf_mdi::ma_eindexitClick() {
  // Set before close(), because Qt handles the close event within that call and the flag would
  // otherwise come too late.
  PcAfsluiten = true;
  close();
}

void Tf_mdi::ma_eindeClick() { close(); }

void Tf_mdi::ma_noodstopClick() {
  // An unchecked item passes the switch on for every system. A checked one does so only when the
  // system is not 10; with system 10 nothing is done here.
  if (!ma_noodstop->isChecked())
    WisselNoodstop();
  else if (vh::DigitaalSysteem != 10)
    WisselNoodstop();
}

// ---- "&Help" ----

void Tf_mdi::OpenHelp(int Context) { OpenHelpOnderwerp(Context); }

int Tf_mdi::ActiefHelpContext() {
  QWidget* actief = ActiefKind();
  // Only table windows carry a help subject; for any other window, or none, the result is 0 and
  // mh_actiefClick opens nothing.
  if (auto* tabel = dynamic_cast<u_f_childini::Tf_childini*>(actief)) return tabel->HelpContext;
  return 0;
}

void Tf_mdi::mh_helpClick() { OpenHelp(10); }

void Tf_mdi::mh_actiefClick() {
  if (const int context = ActiefHelpContext(); context != 0) OpenHelp(context);
}

void Tf_mdi::mh_aboutClick() {
  // The box lives on the stack, so it must be shown modally: it is destroyed as soon as this
  // method returns.
  u_f_abox::Tf_abox box(this, com_digitaal.get());
  ToonModaal(box);
}

bool Tf_mdi::Vraag(const std::string& Tekst) {
  return platform::Bericht(Tekst, platform::BerichtSoort::Bevestiging, platform::mbYesNo) == platform::mrYes;
}

// ---- "&Rijden" ----

void Tf_mdi::MenuSpookClick(QAction* Item) {
  // Item is null when ZetSpookBediening calls; the check has then been set already, and only the
  // buttons and SpookTrein have to follow.
  if (Item) Item->setChecked(true);
  for (auto [item, knop] : {std::pair{mr_spookniet, tbb_spookniet}, std::pair{mr_spookbeperkt, tbb_spookbeperkt},
                            std::pair{mr_spookactief, tbb_spookactief}})
    if (knop) knop->setChecked(item->isChecked());
  // Active gives 1, limited gives 2 and otherwise 0, so the numbers do not follow the order of the
  // menu.
  vh::SpookTrein = mr_spookactief->isChecked() ? 1 : mr_spookbeperkt->isChecked() ? 2 : 0;
  // Only a real choice is saved. A call with a null Item changes the running value but leaves the
  // user's choice in the ini file.
  if (Item && vh::IniFile && !vh::IniFile->WriteInteger("Instellingen", "spooktrein", vh::SpookTrein))
    SchrijfLog(64, "Schrijven " + vh::IniFile->FileName() + " mislukt: " + vh::IniFile->Fout());
}

void Tf_mdi::ZetSpookBediening() { ZetSpookBediening(vh::SpookVt); }

void Tf_mdi::ZetSpookBediening(bool Aan) {
  for (QAction* a : {mr_spookniet, mr_spookbeperkt, mr_spookactief, tbb_spookniet, tbb_spookbeperkt, tbb_spookactief})
    if (a) a->setEnabled(Aan);
  if (Aan) return;
  // When the feature is off its items are disabled and the item for none is checked. The null
  // argument then updates the buttons without overwriting the saved choice.
  mr_spookniet->setChecked(true);
  MenuSpookClick(nullptr);
}

void Tf_mdi::ZetRijmodusVanActie(uint8_t Code) {
  // Codes 9 to 12 each choose one driving mode, as if the user had clicked its item. Any other
  // code leaves the mode unchanged.
  QAction* item = Code == 9 ? mr_opstelblokken : Code == 10 ? mr_automatisch : Code == 11 ? mr_nietrijden
                : Code == 12 ? mr_bestemming : nullptr;
  if (item) SoortRijdenClick(item);
}

void Tf_mdi::mr_nostopClick() {
  if (tbb_nostop) tbb_nostop->setChecked(mr_nostop->isChecked());
  // Switching the option off only updates the button; stops are lifted and group times shortened
  // only when it is switched on.
  if (!mr_nostop->isChecked()) return;
  if (f_over) f_over->HefAlleStopsOp();
  for (u_varrdn::TOpstelSpoor* groep : Blokgroepen)
    if (groep) groep->KortTijdIn();
}

void Tf_mdi::mr_locStartStopClick(bool Stoppen) {
  for (u_lok::TLokRij* rij : LokRijen) {
    // Locos that do not run automatically are skipped, so this stop and start leaves manually
    // driven ones alone.
    if (!rij || !LokHaken().IsAutomatisch(rij)) continue;
    rij->HandmatigeStop = Stoppen;
    LokRijenDeel().ZetHandmatigeStop(rij, Stoppen);
    // Marks the row as changed, as mr_snelheidClick does after a new step correction.
    rij->FunctiesGewijzigd = true;
  }
}

void Tf_mdi::mr_stoplocClick() { mr_locStartStopClick(true); }

// Shifts the step correction of each loco by one, up for a positive Richting and down for a
// negative one; 0 clears it. The result stays within plus and minus MaxSnelheidCorrectie: with a
// limit of 3, a loco at 3 stays at 3 while one at 2 goes to 3.
void Tf_mdi::mr_snelheidClick(int Richting) {
  const int grens = vh::MaxSnelheidCorrectie;
  for (u_lok::TLokRij* rij : LokRijen) {
    if (!rij) continue;
    // A reference into the row, so the changes below reach the loco directly. A plain int32_t
    // would change only a copy.
    int32_t& afwijking = rij->StapAfwijking();
    if (Richting == 0)
      afwijking = 0;
    else if (Richting > 0 && afwijking < grens)
      ++afwijking;
    else if (Richting < 0 && afwijking > -grens)
      --afwijking;
    rij->FunctiesGewijzigd = true;
  }
}

void Tf_mdi::mr_wtijdClick() {
  for (u_lok::TLokRij* rij : LokRijen)
    if (rij) u_lok::HerberekenWachttijd(rij);
  for (u_varrdn::TOpstelSpoor* groep : Blokgroepen)
    if (groep) groep->StartVertraging();
}

void Tf_mdi::mr_deftabClick() {
  if (!Baanoverzicht) return;
  Baanoverzicht->ToonStartPagina();
  if (QWidget* w = Baanoverzicht->Venster()) {
    // A diagram inside the main window sits in a frame, and it is that frame that has to come
    // forward. A diagram in a window of its own has no such frame and is raised itself.
    QWidget* kader = w->parentWidget() && !w->isWindow() ? w->parentWidget() : w;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(kader); sub && MdiArea)
      MdiArea->setActiveSubWindow(sub);
    kader->raise();
  }
  // The page is on show now, so the moment set for it is no longer armed.
  DefTabMoment = u_tick::kNietGewapend;
}

void Tf_mdi::mr_volgenClick() {
  // Acts only when following is switched off: the block of the loco in the active drive window
  // then stops flashing. Without a drive window or a loco in it there is nothing to stop.
  if (mr_volgen->isChecked() || !ActiefRijwindow || !ActiefRijwindow->Lok) return;
  if (u_varrdn::TBlok* blok = u_lok::GeefHuidigBlok(ActiefRijwindow->Lok)) blok->StopKnipperen();
}

void Tf_mdi::mr_niethiddenClick() {
  // The layout overview and the loco overview read the check.
  if (f_over) f_over->VerversRegels(true);
}

void Tf_mdi::mr_dagresetClick() {
  if (!Vraag("Alle dagtellers bij de locomotieven resetten?")) return;
  for (u_lok::TLokRij* rij : LokRijen) {
    if (!rij) continue;
    rij->DagTeller() = 0;
    // The totals themselves are kept; the start of the day moves up to them. With 120 km on the
    // counter the start becomes 120 and the day's distance 0, and the running time gets a new
    // start in the same way.
    rij->KilometersDagStart() = rij->Kilometers;
    rij->RijtijdDagStart = rij->Rijtijd();
    rij->DagKilometers = 0;
  }
}

}  // namespace u_f_mdi

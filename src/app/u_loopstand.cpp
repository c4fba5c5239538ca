// The run state: saved into "save.txt" when a run ends, read back at the
// next start, the crash recovery from "locr.dba", and the resets that clear
// the running state.
#include "u_loopstand.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "U_basis.h"
#include "Wissels.h"
#include "Sein.h"
#include "inifile.h"
#include "mappen.h"
#include "u_baanoverzicht.h"
#include "u_lok.h"
#include "u_lok_automatisch.h"
#include "u_lok_claim.h"
#include "u_lok_stand.h"
#include "u_lok_stoppen.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"
#include "u_varfilsnel.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "veilig.h"

namespace u_loopstand {

namespace {

// The folder of the open database with its trailing slash; empty when there
// is none.
std::string DatabaseMap() {
  if (!u_varia::DatabaseGeldig) return {};
  if (!u_varia::DemoDatabase && !U_basis::IsGeldigeDatabaseNaam(u_varia::DatabaseNaam)) return {};
  const std::string map = U_basis::GeefDatabaseMap(u_varia::DatabaseNaam, u_varia::DemoDatabase);
  return platform::BestaatMap(map) ? platform::MetSlash(map) : std::string();
}

// A wide count held in a 32-bit field: cut off at its limits.
int32_t DagTellerVeld(int64_t Waarde) {
  return static_cast<int32_t>(std::clamp<int64_t>(Waarde, INT32_MIN, INT32_MAX));
}

// What the close writes, step by step.
class TLoopStandBron : public u_varfilbaan::TStandBron {
 public:
  TLoopStandBron(TLoopstand& Stand, std::string Map)
      : stand_(Stand), model_(Stand.Model()), omgeving_(Stand.Omgeving()), map_(std::move(Map)) {}

  void SchrijfLokken() override {
    for (u_lok::TLokRij* r : model_.LokRijen)
      if (r) u_lok::SchrijfStand(*r, stand_.DatabaseHersteld);
    if (!stand_.DatabaseHersteld && u_varfil::LijstLoko && !u_varfil::SchrijfAlleLoko())
      throw std::runtime_error("de locomotieven konden niet in de database worden geschreven");
  }
  void SchrijfTreintypes() override {
    if (!u_varfil::LijstType) return;
    for (int i = 0; i < u_varfil::LijstType->Count(); ++i) {
      const u_varfil::TFileType* t = u_varfil::LijstType->Records(i);
      if (!t) continue;
      u_varfilbaan::TFileTsav rec;
      rec.TypeId = t->id;
      rec.Afstand = t->totaalAfstand;
      rec.Tijd = t->totaalTijd;
      u_varfilbaan::SchrijfTsav(rec);
    }
  }
  u_varfilbaan::TFileDate GeefDatum() override {
    const TDagTellers tellers = omgeving_.GeefDagTellers();
    u_varfilbaan::TFileDate d;
    d.Datum = stand_.StandDatum;
    d.RijTijd = DagTellerVeld(tellers.DagTijd);
    d.Cycli = DagTellerVeld(tellers.CycliAutomatisch);
    d.CyclusTijd = DagTellerVeld(tellers.TijdAutomatisch);
    return d;
  }
  // The blocks, the releases and what the blocks hold, the elements, the
  // groups and panels: read only, so that a back-up of a running layout
  // writes the same state; the close lets go after the save.
  void SchrijfBlokken() override { stand_.BewaarBlokStanden(); }
  void SchrijfVrijgaven() override { stand_.BewaarBlokKoppelingen(bewaardeWissels_); }
  void SchrijfWissels() override { stand_.BewaarElementStanden(bewaardeWissels_); }
  void SchrijfGroepen() override { stand_.BewaarGroepStanden(); }
  void SchrijfActies() override {
    omgeving_.BewaarActieStanden();
    omgeving_.BewaarLogischeActies();
  }
  void SchrijfTellers() override { omgeving_.BewaarTelfuncties(); }
  void SchrijfSequensen() override { omgeving_.BewaarSequensen(); }
  // The set hand routes as BSAV lines with block id 0. They stay set: the
  // model releases them when it is torn down, and a back-up of a running
  // layout writes the same state.
  void SchrijfHandroutes() override {
    if (u_baanoverzicht::TBaanoverzicht* baan = omgeving_.Baanoverzicht()) baan->BewaarHandStraten(nullptr, false);
  }
  void SchrijfRemgegevens() override {
    if (stand_.DatabaseHersteld || omgeving_.IsRemgegevensOnvolledig()) return;
    if (!omgeving_.SchrijfRemgegevens(map_)) throw std::runtime_error("Snel.dba kon niet worden geschreven");
  }
  void VerwerpRemgegevens() override {
    u_varfilsnel::SluitSnel();
    for (const char* naam : {"snel.new", "afst.new", "save.new"}) std::remove((map_ + naam).c_str());
  }

 private:
  TLoopstand& stand_;
  u_varrdn::TMdiModel& model_;
  TLoopstandOmgeving& omgeving_;
  std::string map_;
  TLoopstand::TBewaardeWissels bewaardeWissels_;
};

// What the start restores, tag by tag.
class TLoopStandHersteller : public u_varfilbaan::TStandHersteller {
 public:
  explicit TLoopStandHersteller(TLoopstand& Stand)
      : stand_(Stand), model_(Stand.Model()), omgeving_(Stand.Omgeving()) {}
  bool GeenSave = false;
  bool NieuweDag = false;
  // The raised-priority keys ("%4d") with their locomotives, in file order.
  std::vector<std::pair<std::string, u_lok::TLokRij*>> Voorrang;
  bool TellersGezet = false;

  void GebruikCrashProtectie() override { GeenSave = true; }
  void HerstelDate(const u_varfilbaan::TFileDate& d, bool Nieuw) override {
    NieuweDag = Nieuw;
    TDagTellers tellers;
    tellers.DagTijd = Nieuw ? 0 : d.RijTijd;
    tellers.CycliAutomatisch = Nieuw ? 0 : d.Cycli;
    tellers.TijdAutomatisch = Nieuw ? 0 : d.CyclusTijd;
    omgeving_.ZetDagTellers(tellers);
  }
  void HerstelLsav(const u_varfilbaan::TFileLsav& rec) override {
    u_lok::TLokRij* rij = model_.ZoekLok(rec.LokId);
    if (!rij) return;
    std::string sleutel;
    u_lok::HerstelAllePosities(rij, &rec, NieuweDag, sleutel);
    if (!sleutel.empty()) Voorrang.emplace_back(sleutel, rij);
  }
  // A BSAV line with block id 0 is a hand route of the diagram, any other
  // one the state of the block with that id.
  void HerstelBsav(const u_varfilbaan::TFileBsav& rec) override {
    if (rec.BlokId != 0)
      stand_.HerstelBlokStand(rec);
    else if (u_baanoverzicht::TBaanoverzicht* baan = omgeving_.Baanoverzicht())
      baan->HerstelHandStraat(rec);
  }
  void HerstelDsav(const u_varfilbaan::TFileDsav& rec) override { stand_.HerstelElementStanden(rec); }
  void HerstelWsts(const u_varfilbaan::TFileWsts& rec) override { stand_.HerstelElementStanden(rec); }
  void HerstelTaba(const u_varfilbaan::TFileTaba& rec) override { stand_.HerstelElementStanden(rec); }
  void HerstelWsav(const u_varfilbaan::TFileWsav& rec) override { stand_.HerstelElementStanden(rec); }
  void HerstelOpsv(const u_varfilbaan::TFileOpsv& rec) override { stand_.HerstelGroepStanden(rec); }
  void HerstelAsav(const u_varfilbaan::TFileASav& rec) override { omgeving_.HerstelActieStand(rec); }
  void HerstelTels(const u_varfilbaan::TFileTels& rec) override {
    if (u_varfil::LijstTelf && u_varfil::ZoekRecord(rec.TellerId, u_varfil::LijstTelf)) TellersGezet = true;
    omgeving_.HerstelTelfunctie(rec);
  }
  // Counters were set: the diagram shows their new values.
  void EindePas(const char* Tag) override {
    if (TellersGezet && Tag && std::string_view(Tag) == "TELS")
      if (u_baanoverzicht::TBaanoverzicht* baan = omgeving_.Baanoverzicht()) baan->KoppelTeksten();
    TellersGezet = false;
  }
  void HerstelSseq(const u_varfilbaan::TFileSseq& rec) override { omgeving_.HerstelSequens(rec); }
  void BeginTsav() override {
    if (!u_varfil::LijstType) return;
    for (int i = 0; i < u_varfil::LijstType->Count(); ++i)
      if (u_varfil::TFileType* t = u_varfil::LijstType->Records(i)) t->totaalAfstand = t->totaalTijd = 0;
  }
  void HerstelTsav(const u_varfilbaan::TFileTsav& rec) override {
    if (!u_varfil::LijstType) return;
    if (u_varfil::TFileType* t = u_varfil::ZoekRecord(rec.TypeId, u_varfil::LijstType)) {
      t->totaalAfstand = rec.Afstand;
      t->totaalTijd = rec.Tijd;
    }
  }

 private:
  TLoopstand& stand_;
  u_varrdn::TMdiModel& model_;
  TLoopstandOmgeving& omgeving_;
};

const char* const kCrashVraag =
    "De vorige keer is Zorvalen niet juist afgesloten. Het is mogelijk om de vermoedelijke laatste stand terug "
    "te halen. Wel is het raadzaam om alles te controleren, vooral als er treinen zijn die op blokovergangen "
    "staan. Zie ook de helpfile voor een uitgebreide uitleg over crashprotectie.\n\n"
    "Moet de vermoedelijke stand worden teruggelezen?";

}  // namespace

TLoopstand::TLoopstand(u_varrdn::TMdiModel& Model, TLoopstandOmgeving& Omgeving) : model_(Model), omgeving_(Omgeving) {}

// ---- Saving ----

void TLoopstand::BewaarStand() {
  const std::string map = DatabaseMap();
  if (map.empty() || !omgeving_.Baanoverzicht()) return;
  // The state writer reports a failure to the log too.
  const bool eigenLog = !u_lok::SchrijfLog;
  if (eigenLog)
    u_lok::SchrijfLog = [](int Categorie, const std::string& Tekst) {
      if (u_varrdn::f_mdi) u_varrdn::f_mdi->SchrijfLog(static_cast<uint32_t>(Categorie), Tekst);
    };
  TLoopStandBron bron(*this, map);
  const bool ok = u_varfilbaan::SchrijfStand(bron, map);
  if (eigenLog) u_lok::SchrijfLog = nullptr;
  if (ok && u_varia::CrashProt && u_varia::CrashProtIo) ZorgVoorCrashBestand();
  if (!ok || !u_varia::IniFile) return;
  try {
    u_varia::IniFile->WriteInteger("FormOver", "autohide", u_varia::FormOverAutoHide);
    u_varia::IniFile->WriteBool("FormOver", "autohidenib", u_varia::FormOverAutoHideNib);
    u_varia::IniFile->WriteBool("FormOver", "autohidehstp", u_varia::FormOverAutoHideHstp);
  } catch (const std::exception&) {
    // The window settings are a convenience; the state itself is saved.
  }
}

// ---- Restoring ----

void TLoopstand::LeesVorigeStand(bool Vragen) {
  const std::string map = DatabaseMap();
  if (map.empty()) return;
  const std::string save = map + "save.txt";
  // A state put aside by the back-up restore replaces "save.txt" in one
  // rename; when that fails the back-up's state cannot be used.
  const std::string bck = map + "save.bck";
  if (platform::BestaatBestand(bck) && std::rename(bck.c_str(), save.c_str()) != 0) {
    std::remove(bck.c_str());
    omgeving_.ToonMelding("De stand uit de teruggezette back-up (save.bck) kon niet worden overgenomen.");
  }

  TLoopStandHersteller h(*this);
  StandHerstellenActief = true;
  u_lok::NeemHerstelMeldingen();
  const u_varfilbaan::TStandVerslag verslag = u_varfilbaan::LeesStand(h, u_varia::ZelfdeSave && Vragen, map);
  if (verslag.Gelezen) EindeElementStanden();
  StandDatum = u_varfilbaan::DatumVanDezeRun;
  if (h.GeenSave) {
    if (platform::BestaatBestand(map + "locr.dba")) LeesCrashprotectie();
    AllesOpnieuwZetten = true;
  }

  // The raised priority in the order of the saved places.
  std::stable_sort(h.Voorrang.begin(), h.Voorrang.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [sleutel, rij] : h.Voorrang)
    if (auto& voorrang = model_.VerhoogdeVoorrang; std::find(voorrang.begin(), voorrang.end(), rij) == voorrang.end())
      voorrang.push_back(rij);
  StandHerstellenActief = false;

  // A "save.txt" that is still there after the restore would be restored
  // again after a crash, in place of the crash-protection file.
  if (platform::BestaatBestand(save) && std::remove(save.c_str()) != 0)
    omgeving_.ToonMelding(
        "Het bestand save.txt kon na het teruglezen niet worden hernoemd of verwijderd. Bij de volgende "
        "start wordt deze stand opnieuw aangeboden.");

  const std::vector<std::string> meldingen = u_lok::NeemHerstelMeldingen();
  if (!meldingen.empty()) {
    std::string tekst = "Bij het teruglezen van de stand is niet alles overgenomen:";
    for (const std::string& m : meldingen) tekst += "\n" + m;
    omgeving_.ToonMelding(tekst);
  }
  if (u_varia::BeginStop) omgeving_.StopAlleLokkenBijBegin();
  for (u_varrdn::TBlok* b : model_.Blokken)
    if (b) b->Herteken();
  // An open day-statistics window shows the restored locomotives.
  omgeving_.VerwerkDagStatistiek();
}

void TLoopstand::LeesCrashprotectie() {
  const std::string map = DatabaseMap();
  if (map.empty()) return;
  const std::string pad = map + "locr.dba";
  auto inhoud = platform::BestaatBestand(pad) ? platform::LeesBestand(pad) : std::nullopt;
  if (!inhoud) {
    omgeving_.SchrijfLog(64, "Crashprotectie: " + pad + " kan niet worden gelezen");
    omgeving_.ToonMelding(
        "Het bestand locr.dba kan niet worden gelezen; de posities van de locomotieven worden niet "
        "teruggezet.");
    return;
  }
  const std::vector<std::string> regels = u_lok::KiesCrashRegels(*inhoud);
  if (regels.empty() || !omgeving_.VraagJaNee(kCrashVraag)) return;
  std::vector<std::string> overgeslagen;
  for (const std::string& regel : regels) {
    std::string fout;
    u_lok::HerstelCrashRegel(regel, &fout);
    if (!fout.empty()) {
      std::string zichtbaar = regel;
      std::replace(zichtbaar.begin(), zichtbaar.end(), '\t', ' ');
      overgeslagen.push_back(zichtbaar + ": " + fout);
    }
  }
  if (overgeslagen.empty()) return;
  std::string tekst = "Niet alle regels van locr.dba konden worden teruggelezen. Overgeslagen:";
  for (const std::string& o : overgeslagen) {
    tekst += "\n" + o;
    omgeving_.SchrijfLog(64, "Crashprotectie: regel overgeslagen: " + o);
  }
  omgeving_.ToonMelding(tekst);
}

// ---- The crash-protection file ----

void TLoopstand::ZorgVoorCrashBestand() {
  const std::string map = DatabaseMap();
  if (map.empty()) return;
  const std::string pad = map + "locr.dba";
  if (u_varia::CrashProt) {
    if (!platform::BestaatBestand(pad)) platform::SchrijfBestandVeilig(pad, "");
  } else {
    std::remove(pad.c_str());  // a missing file is no error
  }
}

void TLoopstand::SchrijfCrashBestand() {
  const std::string map = DatabaseMap();
  if (map.empty() || !u_varia::CrashProt || BezigMetWissen) return;
  std::string inhoud;
  for (const u_lok::TLokRij* r : model_.LokRijen)
    if (r && r->HuidigBlok) inhoud += u_lok::GeefCrashRegel(*r);
  std::string fout;
  if (!platform::SchrijfBestandVeilig(map + "locr.dba", inhoud, &fout))
    omgeving_.SchrijfLog(64, "Crashprotectie geeft fout " + fout);
}

// ---- Resets ----

void TLoopstand::SchoonAlleStanden() {
  if (!omgeving_.Baanoverzicht()) return;
  BezigMetWissen = true;
  u_lok::CrashPauze = true;
  struct Einde {
    TLoopstand& m;
    ~Einde() {
      m.BezigMetWissen = false;
      u_lok::CrashPauze = false;
    }
  } einde{*this};
  model_.SimulatieMeldingen.clear();
  omgeving_.WisSimulatieBezig();
  for (u_lok::TLokRij* r : model_.LokRijen) {
    if (!r) continue;
    u_lok::HaalLokVanBaan(r);
    u_lok::VrijgevenObjecten(*r);
    u_lok::OntkoppelTractie(*r);
    r->Stuurstand = nullptr;
    r->StuurstandFuncties.clear();
    r->VarRouteBlok = nullptr;
    r->AfnameStatus = 0;
    r->NaarAfnamepunt = false;
    r->AfnameRijtijd = u_lok::kMaxInt;
    r->AfnameAfstand = 2147483647.0;
  }
  while (!model_.VrijgaveWisselstraten.empty()) {
    const size_t voor = model_.VrijgaveWisselstraten.size();
    model_.VerwijderVrijgaveWisselstraat(model_.VrijgaveWisselstraten.front(), nullptr);
    if (model_.VrijgaveWisselstraten.size() >= voor) break;  // never loop on a release that stays
  }
  for (u_varrdn::TBlok* b : model_.Blokken) {
    if (!b) continue;
    b->MaakSchoon();
    b->WisVerwachteLok(nullptr);
    b->BewaarLengte(0);
    b->WisClaims();
  }
  for (::Wissels::TWissel* w : model_.Wissels) {
    if (!w) continue;
    w->Setbezet(false);
    w->ZetDefect(false);
    w->WisClaims();
  }
  for (u_varrdn::TSeinBesturing* s : model_.SeinBesturingen)
    if (s && s->Sein) s->Sein->ZetVrijVoorStraat(false);
  omgeving_.BaanoverzichtWisStanden();
  for (u_varrdn::TBlok* b : model_.Blokken)
    if (b) b->Herteken();
  // The crash-protection file is emptied, also with crash protection off.
  const std::string map = DatabaseMap();
  if (!map.empty()) {
    std::string fout;
    if (!platform::SchrijfBestandVeilig(map + "locr.dba", "", &fout))
      throw std::runtime_error("locr.dba kon niet worden geleegd: " + fout);
  }
}

void TLoopstand::StopAutomatischRijden() {
  for (u_lok::TLokRij* r : model_.LokRijen) {
    if (!r || !u_lok::GeefVolgendBlok(r)) continue;
    u_lok::StopLok(r, 5);
    u_lok::ZetVorigBlok(r, nullptr);
    u_lok::ZetAutomatisch(r, false, false, true);
    u_lok::VrijgevenObjecten(*r);
    r->Stap = 0;
    r->GewensteStap = 0;
  }
}

void TLoopstand::VerwijderClaims(int32_t LokId) {
  for (::Wissels::TWissel* w : model_.Wissels) {
    if (!w) continue;
    if (LokId == -1)
      w->WisClaims();
    else
      w->VerwijderClaim(LokId);
    w->ZetNetwerkClaim(false);
  }
  for (u_varrdn::TBlok* b : model_.Blokken)
    if (b) b->VerwijderClaim(LokId);
}

void TLoopstand::VerwijderLokUitBlokkaarten(u_lok::TLokRij* Rij, bool) {
  // Only block cards carry a locomotive; the module of the locomotive's own
  // block keeps it.
  u_varrdn::TBezetmelder* eigen = Rij && Rij->HuidigBlok ? Rij->HuidigBlok->BlokModule : nullptr;
  for (u_varrdn::TBezetmelder* m : model_.Bezetmelders) {
    if (!m || !m->Lok) continue;
    if (Rij && (m == eigen || m->Lok != Rij)) continue;
    m->ZetLok(nullptr, false, false, false);
  }
}

}  // namespace u_loopstand

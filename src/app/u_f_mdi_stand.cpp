// The running state of the main window: saved into "save.txt" when a run
// ends, read back at the next start, the crash recovery from "locr.dba", and
// the resets that clear the running state.
#include <QAction>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "U_basis.h"
#include "Wissels.h"
#include "Sein.h"
#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "u_besturingsloop.h"
#include "u_f_mdi.h"
#include "u_lok.h"
#include "u_lok_automatisch.h"
#include "u_lok_stand.h"
#include "u_lok_stoppen.h"
#include "u_systemen.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varfil_tabel.h"
#include "u_varfilbaan.h"
#include "u_varfilsnel.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "veilig.h"
#include "u_f_mdi_hulp.h"

namespace u_f_mdi {

namespace {

// The folder of the open database with its trailing slash; empty when there
// is none.
std::string DatabaseMap() {
  if (!u_varia::DatabaseGeldig) return {};
  if (!u_varia::DemoDatabase && !U_basis::IsGeldigeDatabaseNaam(u_varia::DatabaseNaam)) return {};
  const std::string map = U_basis::GeefDatabaseMap(u_varia::DatabaseNaam, u_varia::DemoDatabase);
  return platform::BestaatMap(map) ? platform::MetSlash(map) : std::string();
}

using hulp::NaarInt32;

// What the close writes, step by step.
class TMdiStandBron : public u_varfilbaan::TStandBron {
 public:
  TMdiStandBron(Tf_mdi& Mdi, std::string Map) : mdi_(Mdi), map_(std::move(Map)) {}

  void SchrijfLokken() override {
    for (u_lok::TLokRij* r : mdi_.LokRijen)
      if (r) u_lok::SchrijfStand(*r, mdi_.DatabaseHersteld);
    if (!mdi_.DatabaseHersteld && u_varfil::LijstLoko && !u_varfil::SchrijfAlleLoko())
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
    u_varfilbaan::TFileDate d;
    d.Datum = mdi_.StandDatum;
    d.RijTijd = NaarInt32(mdi_.Loopstatistiek().DagTijd);
    d.Cycli = NaarInt32(mdi_.Besturingsloop().CycliAutomatisch);
    d.CyclusTijd = NaarInt32(mdi_.Besturingsloop().TijdAutomatisch);
    return d;
  }
  // The blocks, the releases and what the blocks hold, the elements, the
  // groups and panels: read only, so that a back-up of a running layout
  // writes the same state; the close lets go after the save.
  void SchrijfBlokken() override { mdi_.BewaarBlokStanden(); }
  void SchrijfVrijgaven() override { mdi_.BewaarBlokKoppelingen(bewaardeWissels_); }
  void SchrijfWissels() override { mdi_.BewaarElementStanden(bewaardeWissels_); }
  void SchrijfGroepen() override { mdi_.BewaarGroepStanden(); }
  void SchrijfActies() override {
    mdi_.BewaarActieStanden();
    mdi_.BewaarLogischeActies();
  }
  void SchrijfTellers() override { mdi_.BewaarTelfuncties(); }
  void SchrijfSequensen() override { mdi_.BewaarSequensen(); }
  // The set hand routes as BSAV lines with block id 0. They stay set: the
  // model releases them when it is torn down, and a back-up of a running
  // layout writes the same state.
  void SchrijfHandroutes() override {
    if (mdi_.Baanoverzicht) mdi_.Baanoverzicht->BewaarHandStraten(nullptr, false);
  }
  void SchrijfRemgegevens() override {
    if (mdi_.DatabaseHersteld || mdi_.RemgegevensOnvolledig) return;
    if (!mdi_.SchrijfRemgegevens(map_)) throw std::runtime_error("Snel.dba kon niet worden geschreven");
  }
  void VerwerpRemgegevens() override {
    u_varfilsnel::SluitSnel();
    for (const char* naam : {"snel.new", "afst.new", "save.new"}) std::remove((map_ + naam).c_str());
  }

 private:
  Tf_mdi& mdi_;
  std::string map_;
  Tf_mdi::TBewaardeWissels bewaardeWissels_;
};

// What the start restores, tag by tag.
class TMdiStandHersteller : public u_varfilbaan::TStandHersteller {
 public:
  explicit TMdiStandHersteller(Tf_mdi& Mdi) : mdi_(Mdi) {}
  bool GeenSave = false;
  bool NieuweDag = false;
  // The raised-priority keys ("%4d") with their locomotives, in file order.
  std::vector<std::pair<std::string, u_lok::TLokRij*>> Voorrang;
  bool TellersGezet = false;

  void GebruikCrashProtectie() override { GeenSave = true; }
  void HerstelDate(const u_varfilbaan::TFileDate& d, bool Nieuw) override {
    NieuweDag = Nieuw;
    mdi_.Loopstatistiek().DagTijd = Nieuw ? 0 : d.RijTijd;
    mdi_.Besturingsloop().CycliAutomatisch = Nieuw ? 0 : d.Cycli;
    mdi_.Besturingsloop().TijdAutomatisch = Nieuw ? 0 : d.CyclusTijd;
  }
  void HerstelLsav(const u_varfilbaan::TFileLsav& rec) override {
    u_lok::TLokRij* rij = mdi_.ZoekLok(rec.LokId);
    if (!rij) return;
    std::string sleutel;
    u_lok::HerstelAllePosities(rij, &rec, NieuweDag, sleutel);
    if (!sleutel.empty()) Voorrang.emplace_back(sleutel, rij);
  }
  // A BSAV line with block id 0 is a hand route of the diagram, any other
  // one the state of the block with that id.
  void HerstelBsav(const u_varfilbaan::TFileBsav& rec) override {
    if (rec.BlokId != 0)
      mdi_.HerstelBlokStand(rec);
    else if (mdi_.Baanoverzicht)
      mdi_.Baanoverzicht->HerstelHandStraat(rec);
  }
  void HerstelDsav(const u_varfilbaan::TFileDsav& rec) override { mdi_.HerstelElementStanden(rec); }
  void HerstelWsts(const u_varfilbaan::TFileWsts& rec) override { mdi_.HerstelElementStanden(rec); }
  void HerstelTaba(const u_varfilbaan::TFileTaba& rec) override { mdi_.HerstelElementStanden(rec); }
  void HerstelWsav(const u_varfilbaan::TFileWsav& rec) override { mdi_.HerstelElementStanden(rec); }
  void HerstelOpsv(const u_varfilbaan::TFileOpsv& rec) override { mdi_.HerstelGroepStanden(rec); }
  void HerstelAsav(const u_varfilbaan::TFileASav& rec) override { mdi_.HerstelActieStand(rec); }
  void HerstelTels(const u_varfilbaan::TFileTels& rec) override {
    if (u_varfil::LijstTelf && u_varfil::ZoekRecord(rec.TellerId, u_varfil::LijstTelf)) TellersGezet = true;
    mdi_.HerstelTelfunctie(rec);
  }
  // Counters were set: the diagram shows their new values.
  void EindePas(const char* Tag) override {
    if (TellersGezet && Tag && std::string_view(Tag) == "TELS" && mdi_.Baanoverzicht) mdi_.Baanoverzicht->KoppelTeksten();
    TellersGezet = false;
  }
  void HerstelSseq(const u_varfilbaan::TFileSseq& rec) override { mdi_.HerstelSequens(rec); }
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
  Tf_mdi& mdi_;
};

const char* const kCrashVraag =
    "De vorige keer is Zorvalen niet juist afgesloten. Het is mogelijk om de vermoedelijke laatste stand terug "
    "te halen. Wel is het raadzaam om alles te controleren, vooral als er treinen zijn die op blokovergangen "
    "staan. Zie ook de helpfile voor een uitgebreide uitleg over crashprotectie.\n\n"
    "Moet de vermoedelijke stand worden teruggelezen?";

}  // namespace

// ---- Saving ----

void Tf_mdi::BewaarStand() {
  const std::string map = DatabaseMap();
  if (map.empty() || !Baanoverzicht) return;
  // The state writer reports a failure to the log too.
  const bool eigenLog = !u_lok::SchrijfLog;
  if (eigenLog)
    u_lok::SchrijfLog = [](int Categorie, const std::string& Tekst) {
      if (u_varrdn::f_mdi) u_varrdn::f_mdi->SchrijfLog(static_cast<uint32_t>(Categorie), Tekst);
    };
  TMdiStandBron bron(*this, map);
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

void Tf_mdi::LeesVorigeStand(bool Vragen) {
  const std::string map = DatabaseMap();
  if (map.empty()) return;
  const std::string save = map + "save.txt";
  // A state put aside by the back-up restore replaces "save.txt" in one
  // rename; when that fails the back-up's state cannot be used.
  const std::string bck = map + "save.bck";
  if (platform::BestaatBestand(bck) && std::rename(bck.c_str(), save.c_str()) != 0) {
    std::remove(bck.c_str());
    ToonMelding("De stand uit de teruggezette back-up (save.bck) kon niet worden overgenomen.");
  }

  TMdiStandHersteller h(*this);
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
    if (std::find(VerhoogdeVoorrang.begin(), VerhoogdeVoorrang.end(), rij) == VerhoogdeVoorrang.end())
      VerhoogdeVoorrang.push_back(rij);
  StandHerstellenActief = false;

  // A "save.txt" that is still there after the restore would be restored
  // again after a crash, in place of the crash-protection file.
  if (platform::BestaatBestand(save) && std::remove(save.c_str()) != 0)
    ToonMelding("Het bestand save.txt kon na het teruglezen niet worden hernoemd of verwijderd. Bij de volgende "
                "start wordt deze stand opnieuw aangeboden.");

  const std::vector<std::string> meldingen = u_lok::NeemHerstelMeldingen();
  if (!meldingen.empty()) {
    std::string tekst = "Bij het teruglezen van de stand is niet alles overgenomen:";
    for (const std::string& m : meldingen) tekst += "\n" + m;
    ToonMelding(tekst);
  }
  if (u_varia::BeginStop) mr_stoplocClick();
  for (u_varrdn::TBlok* b : Blokken)
    if (b) b->Herteken();
  // An open day-statistics window shows the restored locomotives.
  VerwerkDagStatistiek();
}

void Tf_mdi::LeesCrashprotectie() {
  const std::string map = DatabaseMap();
  if (map.empty()) return;
  const std::string pad = map + "locr.dba";
  auto inhoud = platform::BestaatBestand(pad) ? platform::LeesBestand(pad) : std::nullopt;
  if (!inhoud) {
    SchrijfLog(64, "Crashprotectie: " + pad + " kan niet worden gelezen");
    ToonMelding("Het bestand locr.dba kan niet worden gelezen; de posities van de locomotieven worden niet "
                "teruggezet.");
    return;
  }
  const std::vector<std::string> regels = u_lok::KiesCrashRegels(*inhoud);
  if (regels.empty() || !VraagJaNee(kCrashVraag)) return;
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
    SchrijfLog(64, "Crashprotectie: regel overgeslagen: " + o);
  }
  ToonMelding(tekst);
}

// ---- The crash-protection file ----

void Tf_mdi::ZorgVoorCrashBestand() {
  const std::string map = DatabaseMap();
  if (map.empty()) return;
  const std::string pad = map + "locr.dba";
  if (u_varia::CrashProt) {
    if (!platform::BestaatBestand(pad)) platform::SchrijfBestandVeilig(pad, "");
  } else {
    std::remove(pad.c_str());  // a missing file is no error
  }
}

void Tf_mdi::SchrijfCrashBestand() {
  const std::string map = DatabaseMap();
  if (map.empty() || !u_varia::CrashProt || BezigMetWissen) return;
  std::string inhoud;
  for (const u_lok::TLokRij* r : LokRijen)
    if (r && r->HuidigBlok) inhoud += u_lok::GeefCrashRegel(*r);
  std::string fout;
  if (!platform::SchrijfBestandVeilig(map + "locr.dba", inhoud, &fout)) SchrijfLog(64, "Crashprotectie geeft fout " + fout);
}

// ---- Resets ----

void Tf_mdi::SchoonAlleStanden() {
  if (!Baanoverzicht) return;
  BezigMetWissen = true;
  u_lok::CrashPauze = true;
  struct Einde {
    Tf_mdi& m;
    ~Einde() {
      m.BezigMetWissen = false;
      u_lok::CrashPauze = false;
    }
  } einde{*this};
  SimulatieMeldingen.clear();
  SimulatieBezig.clear();
  for (u_lok::TLokRij* r : LokRijen) {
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
  while (!VrijgaveWisselstraten.empty()) {
    const size_t voor = VrijgaveWisselstraten.size();
    VerwijderVrijgaveWisselstraat(VrijgaveWisselstraten.front(), nullptr);
    if (VrijgaveWisselstraten.size() >= voor) break;  // never loop on a release that stays
  }
  for (u_varrdn::TBlok* b : Blokken) {
    if (!b) continue;
    b->MaakSchoon();
    b->WisVerwachteLok(nullptr);
    b->BewaarLengte(0);
    b->WisClaims();
  }
  for (::Wissels::TWissel* w : Wissels) {
    if (!w) continue;
    w->Setbezet(false);
    w->ZetDefect(false);
    w->WisClaims();
  }
  for (u_varrdn::TSeinBesturing* s : SeinBesturingen)
    if (s && s->Sein) s->Sein->ZetVrijVoorStraat(false);
  BaanoverzichtWisStanden();
  for (u_varrdn::TBlok* b : Blokken)
    if (b) b->Herteken();
  // The crash-protection file is emptied, also with crash protection off.
  const std::string map = DatabaseMap();
  if (!map.empty()) {
    std::string fout;
    if (!platform::SchrijfBestandVeilig(map + "locr.dba", "", &fout))
      throw std::runtime_error("locr.dba kon niet worden geleegd: " + fout);
  }
}

void Tf_mdi::StopAutomatischRijden() {
  for (u_lok::TLokRij* r : LokRijen) {
    if (!r || !u_lok::GeefVolgendBlok(r)) continue;
    u_lok::StopLok(r, 5);
    u_lok::ZetVorigBlok(r, nullptr);
    u_lok::ZetAutomatisch(r, false, false, true);
    u_lok::VrijgevenObjecten(*r);
    r->Stap = 0;
    r->GewensteStap = 0;
  }
}

void Tf_mdi::VerwijderClaims(int32_t LokId) {
  for (::Wissels::TWissel* w : Wissels) {
    if (!w) continue;
    if (LokId == -1)
      w->WisClaims();
    else
      w->VerwijderClaim(LokId);
    w->ZetNetwerkClaim(false);
  }
  for (u_varrdn::TBlok* b : Blokken)
    if (b) b->VerwijderClaim(LokId);
}

void Tf_mdi::VerwijderLokUitBlokkaarten(u_lok::TLokRij* Rij, bool) {
  // Only block cards carry a locomotive; the module of the locomotive's own
  // block keeps it.
  u_varrdn::TBezetmelder* eigen = Rij && Rij->HuidigBlok ? Rij->HuidigBlok->BlokModule : nullptr;
  for (u_varrdn::TBezetmelder* m : Bezetmelders) {
    if (!m || !m->Lok) continue;
    if (Rij && (m == eigen || m->Lok != Rij)) continue;
    m->ZetLok(nullptr, false, false, false);
  }
}

}  // namespace u_f_mdi

// The run-state file "save.txt": its file handling, the line of every tag,
// and the order in which the close-down writes it and the start-up reads it.
#include <QDate>
#include <QLocale>
#include <cstdio>
#include <stdexcept>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "veilig.h"
#include "veldlezer.h"

namespace u_varfilbaan {

// These buffers exist only while a state file is open: OpenSave makes them all and SluitSave frees
// them all. After a Lees function returns false its pointer is null, so take over a record before
// asking for the next line.
std::unique_ptr<TFileLsav> RecLsav;
std::unique_ptr<TFileBsav> RecBsav;
std::unique_ptr<TFileOpsv> RecOpsv;
std::unique_ptr<TFileDate> RecDate;
std::unique_ptr<TFileDsav> RecDsav;
std::unique_ptr<TFileTsav> RecTsav;
std::unique_ptr<TFileWsav> RecWsav;
std::unique_ptr<TFileWsts> RecWsts;
std::unique_ptr<TFileTaba> RecTaba;
std::unique_ptr<TFileASav> RecAsav;
std::unique_ptr<TFileTels> RecTels;
std::unique_ptr<TFileSseq> RecSseq;
// Set by LeesStand, also when there is no save.txt to read. SchrijfStand falls back on it when the
// model gives no date.
std::string DatumVanDezeRun;

namespace {

// The open state file: for reading its lines in memory, for writing the new
// copy that replaces "save.txt" only when confirmed.
struct SaveBestand {
  // Index of the next line is kept in positie; since it moves on before the line is used, it
  // equals the 1-based number of the line last taken.
  std::vector<std::string> regels;
  size_t positie = 0;
  // Doubles as the mode flag: set means writing, null means reading. SchrijfRegel and
  // VolgendeRegel refuse to work in the other mode.
  std::unique_ptr<platform::VeiligBestand> schrijver;
};
std::unique_ptr<SaveBestand> g_save;

void MaakBuffers() {
  RecLsav = std::make_unique<TFileLsav>();
  RecBsav = std::make_unique<TFileBsav>();
  RecOpsv = std::make_unique<TFileOpsv>();
  RecDate = std::make_unique<TFileDate>();
  RecDsav = std::make_unique<TFileDsav>();
  RecTsav = std::make_unique<TFileTsav>();
  RecWsav = std::make_unique<TFileWsav>();
  RecWsts = std::make_unique<TFileWsts>();
  RecTaba = std::make_unique<TFileTaba>();
  RecAsav = std::make_unique<TFileASav>();
  RecTels = std::make_unique<TFileTels>();
  RecSseq = std::make_unique<TFileSseq>();
}

void VrijBuffers() {
  RecLsav.reset();
  RecBsav.reset();
  RecOpsv.reset();
  RecDate.reset();
  RecDsav.reset();
  RecTsav.reset();
  RecWsav.reset();
  RecWsts.reset();
  RecTaba.reset();
  RecAsav.reset();
  RecTels.reset();
  RecSseq.reset();
}

// File names are pasted straight behind the result, so a given folder has to pass through MetSlash
// first.
std::string SaveMap(const std::string& map) {
  return map.empty() ? u_varfil::ZijDatabaseMap() : platform::MetSlash(map);
}

void SchrijfRegel(const std::string& regel) {
  if (!g_save || !g_save->schrijver) throw platform::EInOutError("Het bestand save.txt is niet geopend om te schrijven");
  if (!g_save->schrijver->Schrijf(regel)) {
    // The error text is copied out first, because SluitSave destroys the writer that holds it.
    std::string fout = g_save->schrijver->Fout();
    SluitSave();
    throw platform::EInOutError(fout);
  }
}

// The rest of the next line of the tag (after its TAB); false, with the file
// closed, at the end.
bool VolgendeRegel(const char* tag, std::string& rest) {
  if (!g_save || g_save->schrijver) throw platform::EInOutError("Het bestand save.txt is niet geopend om te lezen");
  // Lines of other tags are passed over and positie does not go back, so reading a second tag
  // takes a newly opened file.
  while (g_save->positie < g_save->regels.size()) {
    const std::string& regel = g_save->regels[g_save->positie++];
    std::string_view r = regel;
    // The whole first field is compared, so a tag that merely begins with the same letters does
    // not match.
    auto eerste = veldlezer::VolgendVeld(r);
    if (eerste && *eerste == tag) {
      rest = std::string(r);
      return true;
    }
  }
  // This also frees the record buffers; the caller may not touch its Rec pointer after false.
  SluitSave();
  return false;
}

// ---- The fields of every tag, in file order ----

template <class V>
void Velden(TFileBsav& r, V& v) {
  // Velden runs with the writer as well as the reader, so this one list fixes the field order for
  // both. Moving or inserting a field would make the lines of existing files land in the wrong
  // members.
  v.Veld(r.BlokId, 0);
  v.Veld(r.HandVan, 0);
  v.Veld(r.HandNaar, 0);
  v.Veld(r.HandSoort, 0);
  v.Veld(r.Polariteit, false);
  v.Veld(r.Bezetmelding, true);
  v.Veld(r.GeenSpook, true);
  v.Veld(r.GekoppeldeLokken);
  v.Veld(r.BewaardeLengte, uint16_t{0});
  v.Veld(r.Claims);
  v.Veld(r.BezettePijlen);
  v.Veld(r.HandLok, -1);
  v.Veld(r.WachtTijd, 0);
  v.Veld(r.OpstelGenomen, false);
  v.Veld(r.BewaardTreintype, -1);
  v.Veld(r.BewaardeStuurstand, -1);
  v.Veld(r.ClaimLok, -1);
  v.Veld(r.ClaimLok2, -1);
  v.Veld(r.ClaimLok2Waarde, int8_t{-1});
  v.Veld(r.StandTekst);
  v.Veld(r.VerwachteLok, 0);
  v.Veld(r.VerwachtVan, 0);
  v.Veld(r.VorigeLok, 0);
}

template <class V>
void Velden(TFileOpsv& r, V& v) {
  v.Veld(r.GroepId, 0);
  v.Veld(r.Lokken);
  // The fixed texts belong to no member but do take up a place in the line; dropping one would
  // shift VertrekLok and VertraagTeller.
  v.Vast("");
  v.Vast("FALSE");
  v.Veld(r.VertrekLok, -1);
  v.Vast("-1");
  v.Veld(r.VertraagTeller, 0);
}

template <class V>
void Velden(TFileDate& r, V& v) {
  v.Veld(r.Datum);
  v.Veld(r.RijTijd, 0);
  v.Veld(r.Cycli, 0);
  v.Veld(r.CyclusTijd, 0);
}

template <class V>
void Velden(TFileDsav& r, V& v) {
  v.Veld(r.Adres, uint16_t{0});
  v.Veld(r.Soort, uint8_t{0});
  // Each array element is a field of its own, so the sizes of Staat and Waarde are part of the
  // line format.
  for (uint8_t& s : r.Staat) v.Veld(s, uint8_t{0});
  for (int32_t& w : r.Waarde) v.Veld(w, 0);
  v.Veld(r.Extra, uint16_t{0});
}

template <class V>
void Velden(TFileTsav& r, V& v) {
  v.Veld(r.TypeId, 0);
  v.Reeel(r.Afstand, 1000);
  v.Reeel(r.Tijd, 1000);
}

template <class V>
void Velden(TFileWsav& r, V& v) {
  v.Veld(r.BlokId, 0);
  v.Veld(r.Koppelnummer, int8_t{0});
  v.Veld(r.Soort);
  v.Veld(r.Nummer, 0);
  v.Veld(r.Waarde2, 0);
  v.Veld(r.Stand, 0);
  v.Veld(r.Bezet, false);
  v.Veld(r.Defect, false);
  v.Veld(r.DefectTekst);
  v.Veld(r.Claims);
}

template <class V>
void Velden(TFileWsts& r, V& v) {
  v.Veld(r.Verstreken, 2147483647);
  v.Veld(r.BlokVan, -1);
  v.Veld(r.BlokNaar, -1);
  v.Veld(r.LokId, -1);
  v.Veld(r.Punten);
  v.Veld(r.Items);
  v.Veld(r.Actief, false);
}

template <class V>
void Velden(TFileTaba& r, V& v) {
  v.Veld(r.TableauId, 0);
}

template <class V>
void Velden(TFileASav& r, V& v) {
  v.Veld(r.ActieId, 0);
  v.Veld(r.Actief, false);
  v.Veld(r.Voortgang);
  v.Veld(r.RestTijd, 0);
}

template <class V>
void Velden(TFileTels& r, V& v) {
  v.Veld(r.TellerId, 0);
  v.Veld(r.Waarde, 0);
}

template <class V>
void Velden(TFileSseq& r, V& v) {
  v.Veld(r.SequensId, 0);
  v.Veld(r.WachtTijd, 0);
  v.Veld(r.Stap, -1);
  v.Veld(r.Vlag, false);
}

// The record comes in by value because Velden needs a changeable reference for both directions,
// while the callers pass const records.
template <class R>
void Schrijf(const char* tag, R r) {
  veldlezer::VeldSchrijver s(tag);
  Velden(r, s);
  SchrijfRegel(s.w.Regel());
}

// Reads the next line of the tag into the buffer record. Defaults of text
// fields that are not empty (StandTekst "00", the date) come from a fresh
// record; the reader only overwrites what the line holds.
template <class R>
bool Lees(const char* tag, std::unique_ptr<R>& buffer) {
  std::string rest;
  if (!VolgendeRegel(tag, rest)) return false;
  R r;
  veldlezer::VeldLezer l(rest);
  // If a field throws here, the buffer still holds its former record, but the bad line has been
  // consumed, so the next call goes on with the line after it.
  Velden(r, l);
  *buffer = std::move(r);
  return true;
}

}  // namespace

// Modus 1 writes, the other values read; with 0 a missing file is created empty, with another
// value it is an error. When a file is already open the call does nothing, whatever mode is asked
// for, so callers close first. g_save is set only after everything succeeded, so a throw leaves
// nothing open.
void OpenSave(uint8_t Modus, const std::string& Naam, const std::string& Map) {
  if (g_save) return;
  std::string map = SaveMap(Map);
  auto save = std::make_unique<SaveBestand>();
  if (Modus == 1) {
    std::string doel = platform::ZoekInMap(map, "save.txt");
    // When writing, Naam names the new copy and not the target, which stays save.txt. Asking for
    // "save.txt" itself gives "save.new", since the copy may not be the file it has to replace.
    std::string nieuw = map + (Naam.empty() || platform::GelijkZonderCase(Naam, "save.txt") ? "save.new" : Naam);
    save->schrijver = std::make_unique<platform::VeiligBestand>(doel, nieuw);
    if (!save->schrijver->Open()) throw platform::EInOutError(save->schrijver->Fout());
  } else {
    std::string pad = platform::ZoekInMap(map, Naam.empty() ? "save.txt" : Naam);
    auto bytes = platform::LeesBestand(pad);
    if (!bytes) {
      // An existing file that cannot be read must throw here; otherwise the step below would write
      // an empty file over the state.
      if (Modus != 0 || platform::BestaatBestand(pad))
        throw platform::EInOutError("Het bestand " + pad + " kan niet worden gelezen");
      std::string fout;
      if (!platform::SchrijfBestandVeilig(pad, "", &fout)) throw platform::EInOutError(fout);
      bytes = std::string();
    }
    save->regels = veldlezer::SplitsRegels(*bytes);
  }
  g_save = std::move(save);
  MaakBuffers();
}

void SluitSave() {
  if (!g_save) return;
  // Closing without BevestigSave drops the new copy, so an interrupted write leaves the previous
  // save.txt standing.
  if (g_save->schrijver) g_save->schrijver->Verwerp();
  g_save.reset();
  VrijBuffers();
}

void BevestigSave() {
  if (!g_save || !g_save->schrijver) throw platform::EInOutError("Het bestand save.txt is niet geopend om te schrijven");
  bool ok = g_save->schrijver->Bevestig();
  // Both the result and the text are taken before SluitSave destroys the writer; the throw comes
  // last so that the file is closed on failure too.
  std::string fout = g_save->schrijver->Fout();
  SluitSave();
  if (!ok) throw platform::EInOutError(fout);
}

// After regels[4] has been read positie is 5, the number an editor shows for that line. Without an
// open file it is 0, so ask before closing.
int SaveRegelNummer() { return g_save ? static_cast<int>(g_save->positie) : 0; }

void SchrijfLsav(const TFileLsav& Record) { SchrijfRegel(u_lok::GeefLsavRegel(Record)); }

void SchrijfBsav(const TFileBsav& Record) {
  // Works on a copy, so the corrections below do not reach the caller's record.
  TFileBsav r = Record;
  // A wait time above the maximum is stored as 0, not cut down to the maximum.
  if (r.WachtTijd > kMaxBlokWachtTijd) r.WachtTijd = 0;
  if (r.BlokId != 0) {
    // The hand-route fields are fixed on block lines.
    r.HandVan = r.HandNaar = r.HandSoort = 0;
    r.HandLok = -1;
  }
  Schrijf("BSAV", r);
}

void SchrijfOpsv(const TFileOpsv& Record) { Schrijf("OPSV", Record); }
void SchrijfDate(const TFileDate& Record) { Schrijf("DATE", Record); }
void SchrijfDsav(const TFileDsav& Record) { Schrijf("DSAV", Record); }
void SchrijfTsav(const TFileTsav& Record) { Schrijf("TSAV", Record); }
void SchrijfWsav(const TFileWsav& Record) { Schrijf("WSAV", Record); }
void SchrijfWsts(const TFileWsts& Record) { Schrijf("WSTS", Record); }
void SchrijfTaba(const TFileTaba& Record) { Schrijf("TABA", Record); }
void SchrijfAsav(const TFileASav& Record) { Schrijf("ASAV", Record); }
void SchrijfTels(const TFileTels& Record) { Schrijf("TELS", Record); }
void SchrijfSseq(const TFileSseq& Record) { Schrijf("SSEQ", Record); }

bool LeesLsav() {
  std::string rest;
  if (!VolgendeRegel("LSAV", rest)) return false;
  *RecLsav = u_lok::LeesLsavVelden(rest);
  return true;
}

bool LeesBsav() {
  std::string rest;
  if (!VolgendeRegel("BSAV", rest)) return false;
  TFileBsav r;
  veldlezer::VeldLezer l(rest);
  Velden(r, l);
  // A line can hold this field empty, which overwrites the default of the fresh record; that is
  // why this tag does not go through Lees.
  if (r.StandTekst.empty()) r.StandTekst = "00";
  *RecBsav = std::move(r);
  return true;
}

bool LeesDate() {
  if (!Lees("DATE", RecDate)) return false;
  // A DATE line with an empty date takes today's date, so LeesStand treats it as written today and
  // keeps the riding time.
  if (RecDate->Datum.empty()) RecDate->Datum = U_basis::GeefDatumTekst();
  return true;
}

bool LeesOpsv() { return Lees("OPSV", RecOpsv); }
bool LeesDsav() { return Lees("DSAV", RecDsav); }
bool LeesTsav() { return Lees("TSAV", RecTsav); }
bool LeesWsav() { return Lees("WSAV", RecWsav); }
bool LeesWsts() { return Lees("WSTS", RecWsts); }
bool LeesTaba() { return Lees("TABA", RecTaba); }
bool LeesAsav() { return Lees("ASAV", RecAsav); }
bool LeesTels() { return Lees("TELS", RecTels); }
bool LeesSseq() { return Lees("SSEQ", RecSseq); }

// ---- Writing the state ----

bool SchrijfStand(TStandBron& Bron, const std::string& Map) {
  std::string map = SaveMap(Map);
  // A missing folder gives false without a message, unlike a failed write, which is logged and
  // shown below.
  if (!platform::BestaatMap(map)) return false;
  // OpenSave does nothing while a file is open; a reading pass left open would make the first
  // written line throw.
  SluitSave();
  try {
    OpenSave(1, "save.new", map);
    // The reader makes a separate pass for every tag, so the order between tags may change without
    // harm to it; lines of the same tag do come back in the order written here.
    Bron.SchrijfLokken();
    Bron.SchrijfTreintypes();
    Bron.SchrijfBlokken();
    Bron.SchrijfActies();
    Bron.SchrijfTellers();
    Bron.SchrijfSequensen();
    Bron.SchrijfHandroutes();
    Bron.SchrijfVrijgaven();
    Bron.SchrijfWissels();
    Bron.SchrijfGroepen();
    TFileDate datum = Bron.GeefDatum();
    // If the model gives no date, the start date of the run goes before today's. A run that began
    // before midnight and closes after it is stored under the day it began, so a start later that
    // day counts as a new day.
    if (datum.Datum.empty()) datum.Datum = DatumVanDezeRun.empty() ? U_basis::GeefDatumTekst() : DatumVanDezeRun;
    SchrijfDate(datum);
    // Has to come before BevestigSave: if it throws, the old save.txt has not been replaced yet.
    Bron.SchrijfRemgegevens();
    BevestigSave();
    return true;
  } catch (const std::exception& e) {
    // SchrijfRegel or BevestigSave may have closed the file already; a second SluitSave returns at
    // once.
    SluitSave();
    Bron.VerwerpRemgegevens();
    // Shown and logged: the operator must not close believing it saved.
    const std::string tekst = std::string("De stand van de baan kon niet worden opgeslagen: ") + e.what();
    if (u_lok::SchrijfLog) u_lok::SchrijfLog(64, tekst);
    platform::ToonMelding(tekst);
    return false;
  }
}

// ---- Reading the state ----

namespace {

bool Hernoem(const std::string& van, const std::string& naar) { return std::rename(van.c_str(), naar.c_str()) == 0; }

// Whether the date read is today: eight digits, or a date in the system's
// short format when it holds a date separator.
bool IsVandaag(const std::string& datum) {
  if (datum == U_basis::GeefDatumTekst()) return true;
  // A text without a separator can only match the first form. The short format follows the
  // system's regional settings, so after a change of those a date written in it counts as another
  // day.
  if (datum.find_first_of("-/.") == std::string::npos) return false;
  QString kort = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
  return kort == QString::fromStdString(datum);
}

// One pass over the file for one tag. A line that does not convert, or that
// the model refuses, is noted and skipped; the pass goes on.
template <class Lezer, class Herstel>
void Pas(const char* tag, Lezer lees, Herstel herstel, TStandHersteller& H, TStandVerslag& verslag,
         const std::string& map) {
  // This stands outside the try: a save.txt that cannot be opened ends LeesStand with an exception
  // instead of becoming a note in the report.
  OpenSave(0, "", map);
  while (true) {
    try {
      if (!lees()) break;
      herstel();
    } catch (const std::exception& e) {
      // The line number is asked for while the file is still open; after SluitSave it would be 0.
      verslag.Fouten.push_back(std::string(tag) + "-regel " + std::to_string(SaveRegelNummer()) + ": " + e.what());
    }
  }
  // Needed for a pass that stops before the end of the file, as the DATE pass does; after a full
  // pass the file is already closed.
  SluitSave();
  try {
    H.EindePas(tag);
  } catch (const std::exception& e) {
    verslag.Fouten.push_back(std::string(tag) + ": " + e.what());
  }
}

}  // namespace

TStandVerslag LeesStand(TStandHersteller& H, bool ZelfdeSave, const std::string& Map) {
  TStandVerslag verslag;
  std::string map = SaveMap(Map);
  std::string save = platform::ZoekInMap(map, "save.txt");
  std::string bck = platform::ZoekInMap(map, "save.bck");
  std::string oud = platform::ZoekInMap(map, "save_oud.txt");
  SluitSave();

  // A save.bck found at the start is put back as save.txt before anything is read.
  if (platform::BestaatBestand(bck)) Hernoem(bck, save);
  if (ZelfdeSave && platform::BestaatBestand(oud) &&
      platform::Bericht("Gebruik maken van dezelfde stand als de vorige keer?", platform::BerichtSoort::Bevestiging,
                        platform::mbYesNo) == platform::mrYes) {
    // The flag written here is set again below, once the date in the restored file has been
    // judged.
    if (Hernoem(oud, save) && u_varia::IniFile) u_varia::IniFile->WriteInteger("save", "nieuwedag", 0);
  }
  // Set before the return for a missing file, so that a run without earlier state has a start date
  // too.
  DatumVanDezeRun = U_basis::GeefDatumTekst();
  if (!platform::BestaatBestand(save)) {
    H.GebruikCrashProtectie();
    return verslag;
  }
  verslag.Gelezen = true;

  // DATE decides whether this is a new day.
  TFileDate datum;
  bool metDatum = false;
  // The first DATE line that converts ends the pass, so later ones are ignored; a line that fails
  // is noted and the next one gets its turn.
  Pas("DATE", [&] { return !metDatum && LeesDate(); },
      [&] {
        // Copied out, because RecDate is freed when the pass closes the file.
        datum = *RecDate;
        metDatum = true;
      },
      H, verslag, map);
  // Without a usable DATE line the date comes from the ini file, once, as the key is deleted after
  // reading. If that is empty as well, the start counts as a new day.
  if (!metDatum && u_varia::IniFile) {
    datum.Datum = u_varia::IniFile->ReadString("save", "datum", "");
    u_varia::IniFile->DeleteKey("save", "datum");
  }
  verslag.NieuweDag = datum.Datum.empty() || !IsVandaag(datum.Datum);
  // Only the riding time starts again at 0 on a new day; the cycle fields go to the model as read.
  if (verslag.NieuweDag) datum.RijTijd = 0;
  if (u_varia::IniFile) u_varia::IniFile->WriteInteger("save", "nieuwedag", verslag.NieuweDag ? 1 : 0);
  try {
    H.HerstelDate(datum, verslag.NieuweDag);
  } catch (const std::exception& e) {
    verslag.Fouten.push_back(std::string("DATE: ") + e.what());
  }

  Pas("LSAV", LeesLsav, [&] { H.HerstelLsav(*RecLsav); }, H, verslag, map);
  // Called on a new day too, although the TSAV lines are then skipped; bad lines of that tag are
  // not reported on such a day.
  H.BeginTsav();
  if (!verslag.NieuweDag) Pas("TSAV", LeesTsav, [&] { H.HerstelTsav(*RecTsav); }, H, verslag, map);
  Pas("ASAV", LeesAsav, [&] { H.HerstelAsav(*RecAsav); }, H, verslag, map);
  Pas("TELS", LeesTels, [&] { H.HerstelTels(*RecTels); }, H, verslag, map);
  Pas("SSEQ", LeesSseq, [&] { H.HerstelSseq(*RecSseq); }, H, verslag, map);
  Pas("BSAV", LeesBsav, [&] { H.HerstelBsav(*RecBsav); }, H, verslag, map);
  Pas("DSAV", LeesDsav, [&] { H.HerstelDsav(*RecDsav); }, H, verslag, map);
  Pas("WSTS", LeesWsts, [&] { H.HerstelWsts(*RecWsts); }, H, verslag, map);
  Pas("TABA", LeesTaba, [&] { H.HerstelTaba(*RecTaba); }, H, verslag, map);
  Pas("WSAV", LeesWsav, [&] { H.HerstelWsav(*RecWsav); }, H, verslag, map);
  Pas("OPSV", LeesOpsv, [&] { H.HerstelOpsv(*RecOpsv); }, H, verslag, map);

  // The old copy has to go first, because on Windows std::rename fails when the target exists.
  std::remove(oud.c_str());
  if (verslag.Fouten.empty()) {
    // After a good read there is no save.txt any more, so a start that follows a run without a
    // saved close-down ends in GebruikCrashProtectie. The renamed file is the one ZelfdeSave can
    // offer next time.
    Hernoem(save, map + "save_oud.txt");
  } else {
    // A file with bad lines is kept for inspection, out of the way of the
    // next start and of /zelfdesave.
    std::string fout = map + "save_fout.txt";
    Hernoem(save, fout);
    std::string tekst = "In het bestand save.txt " +
                        std::string(verslag.Fouten.size() == 1 ? "is 1 regel" : "zijn " + std::to_string(verslag.Fouten.size()) + " regels") +
                        " overgeslagen; de rest van de stand is hersteld. Het bestand is bewaard als save_fout.txt.";
    for (const std::string& f : verslag.Fouten) tekst += "\n" + f;
    platform::ToonMelding(tekst);
  }
  return verslag;
}

}  // namespace u_varfilbaan

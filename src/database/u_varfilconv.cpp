/*
 * Turns a database of separate old table files into the new main file zord.dba, with side files
 * under locdb. ConverteerDB has each old section read into a default record and saved through the
 * normal table writers, while the global database settings point at a working folder. Only after
 * all tables and locomotives are saved do the results move into the database, and after that the
 * old table files move away; a failure before then shows a message and leaves those tables in
 * place. ConverteerFuncties separately splits lokf.dba into a function file per section, in the
 * form the locomotive conversion reads.
 */
#include "u_varfilconv.h"

#include <QDir>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "veilig.h"

namespace u_varfilconv {
namespace {

using platform::TIniFile;

// Effective command-station kinds the conversion defaults depend on.
constexpr uint8_t kSelectrix = 0, kSelectrix2000 = 1, kMarklin = 2, kHccm = 3, kLenz = 4, kIntellibox = 6,
                  kDinamo = 7, kEditsPro = 8, kEcos = 10;

// Used twice: one of these files is enough to start a conversion, and afterwards they are all
// moved to the old folder. A table added to the conversion belongs here too, or it will neither be
// noticed nor cleared away.
const char* const kOudeBestanden[] = {"loko.dba", "type.dba", "stuu.dba", "bztm.dba", "btyp.dba",
                                      "sebe.dba", "sein.dba", "acti.dba", "hand.dba", "dvhe.dba",
                                      "drgl.dba", "opst.dba", "bttt.dba", "spkm.dba"};
// Serves both as the folder name ConverteerDB creates and as the database name during the
// redirection; the two have to stay equal for the writers to land in that folder.
const char* const kWerkMap = "conv.new";

// A conversion step that did not succeed; its text is shown to the operator.
struct EConversie : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// While it lives, the open database is its working folder: every writer of
// the tables and side files writes there instead of into the database.
class TWerkMapOmleiding {
 public:
  // databaseMap must end in a slash and may not be empty: the last character is cut off, so
  // "/data/baan/" becomes "/data/baan". The old values are saved in the initialiser list, before
  // the body overwrites them.
  TWerkMapOmleiding(const std::string& databaseMap)
      : basis_(u_varia::BasisDir), naam_(u_varia::DatabaseNaam), demo_(u_varia::DemoDatabase) {
    u_varia::BasisDir = databaseMap.substr(0, databaseMap.size() - 1);
    u_varia::DatabaseNaam = kWerkMap;
    u_varia::DemoDatabase = false;
  }
  // Runs on an exception as well, so the error handling in ConverteerDB already works with the
  // real database again.
  ~TWerkMapOmleiding() {
    u_varia::BasisDir = basis_;
    u_varia::DatabaseNaam = naam_;
    u_varia::DemoDatabase = demo_;
  }

 private:
  std::string basis_, naam_;
  bool demo_;
};

// Drops the four-letter table name: "Type12" gives "12". A section name of four characters or
// fewer gives an empty key.
std::string Sleutel(const std::string& sectie) { return sectie.size() > 4 ? sectie.substr(4, 999) : std::string(); }

// Zero is accepted; a negative number or a text that is no number throws EConversie, which makes
// the callers leave out just that section.
int32_t IdUitSectie(const std::string& sectie) {
  int32_t id = 0;
  if (!u_varfil::TekstNaarGeheel(Sleutel(sectie), id) || id < 0)
    throw EConversie("Sectie " + sectie + " heeft geen geldig nummer");
  return id;
}

// Reading one section of an old file with the record's parse default as the
// default of every key.
struct TSectie {
  // Held by reference, so the TIniFile must outlive the TSectie.
  const TIniFile& ini;
  std::string naam;
  // The value already in the field is the default, so an absent key keeps what the default record
  // had. A number that does not fit wraps instead of being limited: in a uint8_t field -1 becomes
  // 255 and 300 becomes 44.
  template <class T>
  void Getal(const char* sleutel, T& veld) const {
    int w = ini.ReadInteger(naam, sleutel, static_cast<int>(veld));
    veld = static_cast<T>(static_cast<uint32_t>(w));
  }
  // For keys whose absence in an old file means something other than the default of the record.
  template <class T>
  void Getal(const char* sleutel, T& veld, int standaard) const {
    veld = static_cast<T>(static_cast<uint32_t>(ini.ReadInteger(naam, sleutel, standaard)));
  }
  void Vlag(const char* sleutel, bool& veld) const { veld = ini.ReadBool(naam, sleutel, veld); }
  void Tekst(const char* sleutel, std::string& veld) const { veld = ini.ReadString(naam, sleutel, veld); }
};

// Converts every section of one old table file: each becomes a default record
// (parse with the default-record line), gets its key from the section name
// and its fields from the old keys; a section that fails is left out. The
// records are then saved in the reverse order of the sections. A failed save
// fails the whole conversion.
template <class R>
void ConverteerTabel(const std::string& map, const char* bestand, R* (*lees)(const std::string&, const R*),
                     const std::function<void(R&, const TSectie&)>& vul, const std::function<bool(R*)>& schrijf) {
  std::string pad = platform::ZoekInMap(map, bestand);
  // An old database need not have every table; a missing file is skipped without error.
  if (!platform::BestaatBestand(pad)) return;
  TIniFile ini(pad);
  std::vector<std::unique_ptr<R>> records;
  for (const std::string& sectie : ini.ReadSections()) {
    // Only EConversie is caught here, such as the one for a bad section number. Any other
    // exception leaves the function and ends the whole conversion.
    try {
      // The parse function returns a bare pointer; it is owned from here on, so a throw from vul
      // does not leak the record.
      std::unique_ptr<R> r(lees("\x1b\x1b", nullptr));
      if (!r) continue;
      vul(*r, TSectie{ini, sectie});
      records.insert(records.begin(), std::move(r));
    } catch (const EConversie&) {
      // left out, the next section goes on
    }
  }
  // Saving starts after the last section has been read, and outside the try, so a failed save is
  // not mistaken for a bad section.
  for (auto& r : records)
    if (!schrijf(r.get())) throw EConversie(std::string("De gegevens van ") + bestand + " konden niet worden opgeslagen.");
}

void ZetId(int32_t& id, const std::string& sectie) { id = IdUitSectie(sectie); }

// --- LOKO

uint8_t StapModeStandaard() {
  // Stands in for an absent StapMode key and depends on the command station set at the time of
  // converting: 27 for kLenz, for example, and 14 for kMarklin, which falls under the default.
  switch (u_varia::DigitaalSysteem) {
    case kSelectrix: case kSelectrix2000: case kDinamo: return 31;
    case kLenz: return 27;
    case kIntellibox: case kEcos: return 28;
    default: return 14;
  }
}

bool IjkSnelheidStandaard() {
  switch (u_varia::DigitaalSysteem) {
    case kMarklin: case kHccm: case kIntellibox: case kDinamo: case kEditsPro: case kEcos: return false;
    default: return true;
  }
}

// Fills everything except the id, which the caller sets from the section name. A throw from the
// speed table leaves out the whole locomotive.
void VulLoko(u_varfil::TFileLoko& r, const TSectie& s) {
  s.Tekst("Naam", r.naam);
  s.Tekst("KortOms", r.kortoms);
  s.Tekst("Picture", r.picture);
  s.Getal("TypeID", r.TypeID);
  s.Getal("DecoderNr", r.decodernr);
  s.Vlag("Elektrisch", r.elektrisch);
  s.Vlag("TreinStel", r.treinstel);
  r.actief = s.ini.ReadBool(s.naam, "Actief", false);
  s.Getal("Voorrang", r.Voorrang);
  // The old key counts tenths: 1234 becomes 123.4.
  r.Kilometers = s.ini.ReadInteger(s.naam, "Kilometers", 0) * 0.1;
  s.Getal("TreinLengte", r.TreinLengte);
  s.Vlag("LeerRemmen", r.leerremmen);
  s.Tekst("Dienstregeling", r.Dienstregeling);
  s.Getal("MaxSnel", r.maxsnelvo);
  s.Getal("MaxSnelAc", r.maxsnelac, 9999);
  r.ijksnelheid = s.ini.ReadBool(s.naam, "IjkSnelheid", IjkSnelheidStandaard());
  s.Vlag("LichtAansturen", r.lichtaansturen);
  s.Getal("StartSnlhd", r.startsnlhd);
  s.Getal("MinSnlhd", r.minsnlhdvo);
  s.Getal("GemSnlhd", r.gemsnlhdvo);
  s.Getal("MaxSnlhd", r.maxsnlhdvo);
  s.Getal("MinSnlhdAc", r.minsnlhdac, 255);
  s.Getal("GemSnlhdAc", r.gemsnlhdac, 255);
  s.Getal("MaxSnlhdAc", r.maxsnlhdac, 255);
  s.Getal("MasOptrek", r.masoptrek);
  s.Getal("MasStop", r.masstop);
  int stap = static_cast<int8_t>(s.ini.ReadInteger(s.naam, "StapMode", StapModeStandaard()));
  // Values below 14 are old codes: 1 becomes 27, 2 becomes 28, 3 becomes 31, and the rest, 0 and
  // negative numbers included, becomes 14. From 14 up the value is already a step count and stays.
  if (stap < 14) stap = stap == 1 ? 27 : stap == 2 ? 28 : stap == 3 ? 31 : 14;
  r.StapMode = static_cast<uint8_t>(stap);
  r.MotProt = static_cast<uint8_t>(static_cast<int8_t>(s.ini.ReadInteger(s.naam, "MotProt", 0)));
  // The step mode reaches the file only as the decoder code.
  if (r.stapid.empty()) r.stapid = std::to_string(stap);
  s.Tekst("TreinRouteVst", r.TreinRouteVst);
  std::string func;
  for (int n = 1; n <= 8; ++n) {
    std::string nr = std::to_string(n);
    // An absent key reads as -1, which is 255 as a byte, and means that this function slot is not
    // in use; a stored 255 is treated the same.
    if (static_cast<uint8_t>(s.ini.ReadInteger(s.naam, "MarFuncVlg" + nr, -1)) == 255) continue;
    // Slots 1 to 4 become 'A' to 'D' and 5 to 8 become 'a' to 'd'; slot 6 gives 'a' + 1, so 'b'.
    // HerschrijfFunctieTekst uses the same lettering, and the two have to agree.
    std::string item(1, n <= 4 ? char('A' + n - 1) : char('a' + n - 5));
    item += "\x1b" + std::to_string(static_cast<uint8_t>(s.ini.ReadInteger(s.naam, "MarFuncType" + nr, -1)));
    item += "\x1b" + std::to_string(static_cast<uint8_t>(s.ini.ReadInteger(s.naam, "MarFuncTijd" + nr, 0)));
    // The literal is split in two because a hex escape takes in every hex digit that follows:
    // "\x1b1" would be one character, not an escape followed by 1. Slot 2 with type 3, time 0 and
    // text Fluit becomes B, 3, 0, an empty field, 1 and Fluit, with an escape character between
    // them.
    item += "\x1b\x1b" "1\x1b" + s.ini.ReadString(s.naam, "MarFuncOms" + nr, "");
    if (!func.empty()) func += '\xff';
    func += item;
  }
  r.func = func;
  r.snelheid.fill(0);
  std::string snel = s.ini.ReadString(s.naam, "Snelheid", "");
  // The text "0|12|25" fills steps 0, 1 and 2 and leaves the others 0. Values beyond the end of
  // the table are ignored, and so is a bar at the very end.
  for (size_t stapnr = 0; !snel.empty() && stapnr < r.snelheid.size(); ++stapnr) {
    size_t bar = snel.find('|');
    int32_t n = 0;
    if (!u_varfil::TekstNaarGeheel(snel.substr(0, bar), n)) throw EConversie("Snelheid van " + s.naam);
    r.snelheid[stapnr] = static_cast<uint16_t>(n);
    if (bar == std::string::npos) break;
    snel.erase(0, bar + 1);
  }
  // Absent backward keys read as "not set" (9999, 255) and take the forward
  // values here, not the values of the default-record line.
  if (r.maxsnelac >= 1000) r.maxsnelac = r.maxsnelvo;
  // These lines need the forward speeds to be read already. With MinSnlhd 20 and no MinSnlhdAc,
  // 255 is replaced by 20; a stored 255 counts as absent too.
  if (r.minsnlhdac == 255) r.minsnlhdac = r.minsnlhdvo;
  if (r.gemsnlhdac == 255) r.gemsnlhdac = r.gemsnlhdvo;
  if (r.maxsnlhdac == 255) r.maxsnlhdac = r.maxsnlhdvo;
}

// Goes its own way instead of through ConverteerTabel, because a locomotive can have its fields in
// a file of its own and brings a function list along. The info files are only noted in
// infoVerplaatsen; ConverteerDB moves them after everything has been saved.
void ConverteerLokos(const std::string& map, std::vector<std::pair<std::string, std::string>>& infoVerplaatsen) {
  std::string pad = platform::ZoekInMap(map, "loko.dba");
  if (!platform::BestaatBestand(pad)) return;
  TIniFile ini(pad);
  std::vector<std::unique_ptr<u_varfil::TFileLoko>> records;
  auto een = [&](const std::string& sectie, bool viaLijst) {
    try {
      std::unique_ptr<u_varfil::TFileLoko> r(u_varfil::LeesLoko("\x1b\x1b"));
      if (!r) return;
      r->id = IdUitSectie(sectie);
      // A non-empty entry under "newk" means that the fields of this locomotive are in locdb, in a
      // file named after the section, and not in loko.dba.
      if (!ini.ReadString("newk", sectie, "").empty()) {
        TIniFile eigen(platform::ZoekInMap(map, "locdb/" + sectie + ".dba"));
        VulLoko(*r, TSectie{eigen, sectie});
      } else {
        VulLoko(*r, TSectie{ini, sectie});
      }
      // Only locomotives with a section directly in loko.dba have their info file noted; those
      // found through a list section do not.
      if (!viaLijst) {
        std::string info = platform::ZoekInMap(map, "l" + std::to_string(r->id) + ".dba");
        if (platform::BestaatBestand(info)) infoVerplaatsen.emplace_back(info, "l" + std::to_string(r->id) + ".dba");
      }
      records.insert(records.begin(), std::move(r));
    } catch (const EConversie&) {
    }
  };
  // A section whose name starts with "loko", in upper or lower case, is a locomotive. "newk" is
  // just the index used above, and any other section is a list whose keys are the section names of
  // locomotives.
  for (const std::string& sectie : ini.ReadSections()) {
    if (platform::KleineLettersAscii(sectie.substr(0, 4)) == "loko")
      een(sectie, false);
    else if (platform::KleineLettersAscii(sectie) != "newk")
      for (const std::string& sleutel : ini.ReadSection(sectie)) een(sleutel, true);
  }
  for (auto& r : records) {
    if (!u_varfil::SchrijfLoko(r.get())) throw EConversie("De locomotieven konden niet worden opgeslagen.");
    // Read from the real database, as map was taken before the redirection; the writers in this
    // loop put their output in the working folder.
    std::string functies = platform::ZoekInMap(map, "locdb/loko" + std::to_string(r->id) + ".dba");
    if (!platform::BestaatBestand(functies)) continue;
    TIniFile f(functies);
    u_varfil::TLokfLijst regels;
    // Without a count the loop does not run, and an empty list goes to SchrijfLokf.
    int aantal = f.ReadInteger("Func", "Aantal", 0);
    for (int i = 0; i < aantal; ++i) {
      std::string n = std::to_string(i);
      u_varfil::TFileLokf regel;
      regel.BlokIdIn = f.ReadInteger("Func", "BlokIdIn" + n, 0);
      regel.BlokIdUit = f.ReadInteger("Func", "BlokIdUit" + n, 0);
      // The old text names functions by digit, the new one by letter.
      regel.LocFunc = HerschrijfFunctieTekst(f.ReadString("Func", "LocFunc" + n, ""));
      regel.Geluid = f.ReadString("Func", "Geluid" + n, "");
      regel.Schakel = f.ReadString("Func", "Schakel" + n, "");
      regels.push_back(regel);
    }
    u_varfil::SchrijfLokf(r->id, regels);
  }
}

// --- The other tables

void ConverteerTabellen(const std::string& map) {
  using namespace u_varfil;
  // Each call below gives the old file, the parser for the default record, the field copy and the
  // writer. The key texts are the spelling of the old files and have to stay as they are; a key
  // that is not found silently yields a default.
  ConverteerTabel<TFileType>(
      map, "type.dba", LeesType,
      [](TFileType& r, const TSectie& s) {
        ZetId(r.id, s.naam);
        s.Tekst("Omschrijving", r.omschrijving);
        s.Getal("Optrekken", r.optrekken);
        s.Getal("Stoppen", r.stoppen);
        s.Getal("MaxSnlhd", r.maxsnlhd);
        s.Getal("GemSnlhd", r.gemsnlhd);
        s.Getal("MinSnlhd", r.minsnlhd);
        s.Getal("WTijdKeren", r.wtijdkeren);
        s.Getal("OptrekVertrag", r.optrekvertrag);
        s.Tekst("DienstRegeling", r.drgl);
        s.Getal("NetwerkID", r.netwerkid);
        s.Vlag("KortLangVt", r.kortlangvt);
      },
      [](TFileType* r) { return SchrijfType(r); });
  ConverteerTabel<TFileStuu>(
      map, "stuu.dba", LeesStuu,
      [](TFileStuu& r, const TSectie& s) {
        ZetId(r.id, s.naam);
        s.Tekst("Omschrijving", r.omschrijving);
        // The old key says the opposite of the field: GeenLicht true gives false, and an absent
        // key gives true.
        r.lichtaansturen = !s.ini.ReadBool(s.naam, "GeenLicht", false);
        s.Getal("Adres", r.adres);
        // The old keys count from 1 and the arrays from 0, so MarFuncVlg1 goes to functie[0].
        for (size_t n = 0; n < 4; ++n) {
          std::string nr = std::to_string(n + 1);
          r.functie[n] = s.ini.ReadBool(s.naam, "MarFuncVlg" + nr, false);
          r.functieoms[n] = s.ini.ReadString(s.naam, "MarFuncOms" + nr, "");
        }
      },
      [](TFileStuu* r) { return SchrijfStuu(r); });
  ConverteerTabel<TFileBztm>(
      map, "bztm.dba", LeesBztm,
      [](TFileBztm& r, const TSectie& s) {
        ZetId(r.id, s.naam);
        s.Getal("Nummer", r.Nummer);
        s.Getal("EersteNr", r.EersteNr);
        s.Vlag("KanAllesBezet", r.KanAllesBezet);
        s.Vlag("CheckHand", r.CheckHand);
        s.Tekst("Soort", r.Soort);
        r.Lenz16 = s.ini.ReadBool(s.naam, "Lenz16", true);
        s.Getal("Aantal", r.Aantal);
        s.Getal("DecSerie", r.DecSerie);
      },
      [](TFileBztm* r) { return SchrijfBztm(r); });
  ConverteerTabel<TFileBtyp>(
      map, "btyp.dba", LeesBtyp,
      [](TFileBtyp& r, const TSectie& s) {
        ZetId(r.id, s.naam);
        s.Tekst("Omschrijving", r.omschrijving);
        s.Vlag("VrijeBaan", r.vrijebaan);
        r.spookbeperkt = s.ini.ReadBool(s.naam, "SpookBeperkt", false);
        s.Vlag("MagKeren", r.magkeren);
      },
      [](TFileBtyp* r) { return SchrijfBtyp(r); });
  ConverteerTabel<TFileSeBe>(
      map, "sebe.dba", LeesSebe,
      [](TFileSeBe& r, const TSectie& s) {
        ZetId(r.id, s.naam);
        s.Tekst("Oms", r.oms);
        s.Getal("TypeStelsel", r.typestelsel);
        s.Getal("Betekenis", r.betekenis);
        s.Vlag("NietBeveiligd", r.nietbeveiligd);
        s.Getal("DuitsHp", r.duitshp, 0);
        s.Getal("DuitsVz", r.duitsvr, 0);
        s.Vlag("DuitsSh1", r.duitssh1);
      },
      [](TFileSeBe* r) { return SchrijfSebe(r, u_prcfil::GeefSeinStandNaam(r)); });
  ConverteerTabel<TFileSein>(
      map, "sein.dba", LeesSein,
      [](TFileSein& r, const TSectie& s) {
        ZetId(r.id, s.naam);
        s.Tekst("Oms", r.oms);
        s.Getal("BaanOnt", r.baanont);
        // The old control value, converted exactly once when the section
        // comes from before the change of numbering.
        uint8_t oud = static_cast<uint8_t>(s.ini.ReadInteger(s.naam, "Aansturing", 0));
        r.aansturing = s.ini.ReadInteger(s.naam, "VersieNr", 0) == 0 ? ConverteerSeinAansturing(oud) : oud;
        // Marks the record as carrying the new numbering; left at 0 it would look like a value
        // that still has to be converted.
        r.versienr = 1;
        s.Vlag("Gegenereerd", r.gegenereerd);
        s.Getal("NetwerkID", r.netwerkid);
        s.Vlag("IsDuitsLosVoor", r.islosvoor);
        // Here the old keys do start at 0, unlike the function keys of the other tables, so index
        // and key number are the same.
        for (size_t n = 0; n < 8; ++n) {
          std::string nr = std::to_string(n);
          r.seinbeeld[n] = s.ini.ReadInteger(s.naam, "SeinBeeld" + nr, 0);
          r.plaatje[n] = s.ini.ReadString(s.naam, "Plaatje" + nr, "N2BRO");
          r.vorig[n] = s.ini.ReadInteger(s.naam, "Vervolg" + nr, -1);
          r.snelheidbeperkt[n] = static_cast<uint16_t>(s.ini.ReadInteger(s.naam, "SnelVan" + nr, 0));
          r.vrijebaan[n] = s.ini.ReadBool(s.naam, "Vrijebaan" + nr, false);
        }
      },
      [](TFileSein* r) { return SchrijfSein(r); });
  ConverteerTabel<TFileActi>(
      map, "acti.dba", LeesActi,
      [](TFileActi& r, const TSectie& s) {
        ZetId(r.id, s.naam);
        s.Tekst("Omschrijving", r.omschrijving);
        s.Getal("FuncType", r.functype, 1);
        s.Getal("Adres", r.adres);
        // The old files number the trigger kinds the old way: converted here,
        // once, as the format mark written with the record says it was.
        s.Getal("ActieSoort", r.actiesoort, 0);
        s.Tekst("Bezetmelders", r.bezetmelders);
        s.Getal("Vertraag", r.vertraag);
        s.Getal("Aansturing", r.aansturing, 0);
        s.Tekst("Sound", r.sound);
        s.Getal("SndKns", r.sndkns, 100);
        s.Getal("BlokId", r.blokid, -1);
        s.Tekst("Overweg", r.overweg);
        // Receives the whole record, so it comes after the keys have been read; called before
        // ActieSoort is filled it would convert the default instead of the old value.
        ConverteerActieSoort(r);
        // The decoder kind is written as the old database held it; reading
        // the record adjusts it to the command-station kind.
      },
      [](TFileActi* r) { return SchrijfActi(r); });
  ConverteerTabel<TFileHand>(
      map, "hand.dba", LeesHand,
      [](TFileHand& r, const TSectie& s) {
        ZetId(r.id, s.naam);
        s.Tekst("Omschrijving", r.omschrijving);
        s.Getal("Adres", r.adres);
        r.begrensmaxsnel = s.ini.ReadBool(s.naam, "BegrensMaxSnel", true);
        s.Getal("HandType", r.handtype);
        s.Getal("HCCMUitgang", r.hccmuitgang);
        uint8_t ds = u_varia::DigitaalSysteem;
        // Differs from the default for locomotives: apart from kLenz, kIntellibox and kEcos the
        // result is -1, meaning no step mode, and then no decoder code is filled in below either.
        int standaard = ds == kLenz ? 27 : (ds == kIntellibox || ds == kEcos) ? 28 : -1;
        s.Getal("StapMode", r.stapmode, standaard);
        // The step mode reaches the file only as the decoder code.
        if (r.stapid.empty() && r.stapmode != -1) r.stapid = std::to_string(r.stapmode);
      },
      [](TFileHand* r) { return SchrijfHand(r); });
  ConverteerTabel<TFileDvhe>(
      map, "dvhe.dba", LeesDvhe,
      [](TFileDvhe& r, const TSectie& s) {
        ZetId(r.id, s.naam);
        s.Tekst("Omschrijving", r.omschrijving);
        s.Getal("BlokIdStart", r.blokidstart);
        s.Getal("EindActie", r.eindactie);
        r.vooralle = s.ini.ReadBool(s.naam, "VoorAlle", true);
        s.Tekst("AlleenVoor", r.alleenvoor);
      },
      [](TFileDvhe* r) { return SchrijfDvhe(r); });
  ConverteerTabel<TFileDrgl>(
      map, "drgl.dba", LeesDrgl,
      [](TFileDrgl& r, const TSectie& s) {
        ZetId(r.id, s.naam);
        s.Tekst("Omschrijving", r.omschrijving);
        r.soort = s.ini.ReadString(s.naam, "Soort", "L");
        s.Getal("BestBlok", r.bestblok, -1);
        s.Vlag("WachtIn", r.wachtin);
        s.Tekst("StopVerbod", r.stopverbod);
        s.Tekst("Uitgesloten", r.uitgesloten);
        s.Tekst("DienstRegeling", r.bestemming);
        s.Tekst("VanNaar", r.vannaar);
        s.Tekst("StopVanNaar", r.stopvannaar);
        s.Tekst("UitgWissels", r.uitgwissels);
      },
      [](TFileDrgl* r) { return SchrijfDrgl(r); });
  ConverteerTabel<TFileOpst>(
      map, "opst.dba", LeesOpst,
      [](TFileOpst& r, const TSectie& s) {
        ZetId(r.id, s.naam);
        s.Tekst("Omschrijving", r.omschrijving);
        s.Tekst("Blokken", r.blokken);
        s.Vlag("EnkeleTrein", r.enkeletrein);
        s.Vlag("Fifo", r.fifo);
        s.Getal("MinBzt", r.minbzt);
        s.Tekst("HCCMBlok", r.hccmblok);
        s.Vlag("VolVertrek", r.volvertrek);
        s.Getal("HCCMBlokkaart", r.hccmblokkaart, -1);
        s.Getal("Vertraag", r.vertraag);
        // As reading a line without the departure count does.
        int aantal = r.blokken.empty() ? 0 : 1 + static_cast<int>(std::count(r.blokken.begin(), r.blokken.end(), ','));
        // With VolVertrek set, blocks "3,7,12" hold two commas and give 3; an empty list gives 0.
        // Without VolVertrek the count is 0 whatever the list holds.
        r.vertrekaantal = static_cast<uint16_t>(r.volvertrek ? aantal : 0);
      },
      [](TFileOpst* r) { return SchrijfOpst(r); });
  // Text keys: the section name after its first four characters ("Bttt3|5").
  {
    // Not done through ConverteerTabel, because the key is a text and not a number, and the parser
    // wants it inside the line it is given.
    std::string pad = platform::ZoekInMap(map, "bttt.dba");
    if (platform::BestaatBestand(pad)) {
      TIniFile ini(pad);
      std::vector<std::unique_ptr<TFileBttt>> records;
      for (const std::string& sectie : ini.ReadSections()) {
        std::string sleutel = Sleutel(sectie);
        // A section without anything after its first four characters has no key to be stored
        // under.
        if (sleutel.empty()) continue;
        std::unique_ptr<TFileBttt> r(LeesBttt("\x1b\x1b" + sleutel));
        if (!r) continue;
        TSectie s{ini, sectie};
        s.Getal("BtypID", r->btypid);
        s.Getal("TypeID", r->TypeID);
        s.Getal("WtMin", r->wtmin, 15);
        s.Getal("WtMax", r->wtmax, 60);
        s.Getal("StopKans", r->stopkans, 80);
        s.Getal("ExtraVert", r->extravert, 5);
        s.Getal("MaxSnelheid", r->maxsnelheid, 999);
        records.insert(records.begin(), std::move(r));
      }
      for (auto& r : records)
        if (!SchrijfBttt(r.get())) throw EConversie("De gegevens van bttt.dba konden niet worden opgeslagen.");
    }
  }
  std::string spkm = platform::ZoekInMap(map, "spkm.dba");
  if (platform::BestaatBestand(spkm)) {
    auto inhoud = platform::LeesBestand(spkm);
    if (!inhoud) throw EConversie("Het bestand spkm.dba kan niet worden gelezen.");
    std::string punten;
    size_t pos = 0;
    while (pos < inhoud->size()) {
      size_t eind = inhoud->find('\n', pos);
      std::string regel = inhoud->substr(pos, eind == std::string::npos ? std::string::npos : eind - pos);
      // Removes the carriage return of Windows line ends, which would otherwise end up in the
      // joined text and make an empty line look filled.
      if (!regel.empty() && regel.back() == '\r') regel.pop_back();
      if (!regel.empty()) punten += (punten.empty() ? "" : ",") + regel;
      // The last line may lack a line end; its text has been added by now, so the loop can stop.
      if (eind == std::string::npos) break;
      pos = eind + 1;
    }
    uint8_t manier = 0;
    if (!SchrijfSpkm(punten, manier)) throw EConversie("De instelling van spkm.dba kon niet worden opgeslagen.");
  }
}

// Does not overwrite: it returns false when the source is missing, the target exists or the rename
// fails. The test on the target is needed because std::rename replaces an existing file on POSIX
// systems.
bool Hernoem(const std::string& van, const std::string& naar) {
  return platform::BestaatBestand(van) && !platform::BestaatBestand(naar) && std::rename(van.c_str(), naar.c_str()) == 0;
}

bool HeeftOudeBestanden(const std::string& map) {
  for (const char* b : kOudeBestanden)
    if (platform::BestaatBestand(platform::ZoekInMap(map, b))) return true;
  return false;
}

// Moves every file of bron whose lower-case name passes the test into doel.
void VerplaatsBestanden(const std::string& bron, const std::string& doel, const std::function<bool(const std::string&)>& past) {
  // bron and doel must both end in a slash. The list of names is complete before the first move,
  // so moving does not disturb the loop, and subfolders are not entered.
  QDir d(QString::fromStdString(bron));
  for (const QString& naam : d.entryList(QDir::Files)) {
    std::string n = naam.toStdString();
    if (past(platform::KleineLettersAscii(n))) Hernoem(bron + n, doel + n);
  }
}

}  // namespace

// Rewrites each comma-separated item: the first two characters stay, and after them come pairs of
// a function digit and one more character. "016152" becomes "01b1a2", as 6 turns into b and 5 into
// a. Run it once per text: letters are not accepted as function digits, so a second run would
// reduce "01b1a2" to "01".
std::string HerschrijfFunctieTekst(const std::string& oud) {
  std::string uit;
  size_t pos = 0;
  bool eerste = true;
  // With <= an empty last item still gets its turn, so the comma at the end of "01," is kept.
  while (pos <= oud.size()) {
    size_t komma = oud.find(',', pos);
    std::string item = oud.substr(pos, komma == std::string::npos ? std::string::npos : komma - pos);
    std::string nieuw = item.substr(0, 2);
    // Digit 0 stays 0, a pair with any other unknown character is dropped, and so is a single
    // character left over at the end.
    for (size_t i = 2; i + 1 < item.size(); i += 2) {
      char c = item[i];
      if (c == '0')
        nieuw += '0';
      else if (c >= '1' && c <= '4')
        nieuw += char('A' + (c - '1'));
      else if (c >= '5' && c <= '8')
        nieuw += char('a' + (c - '5'));
      else
        continue;
      nieuw += item[i + 1];
    }
    if (!eerste) uit += ',';
    uit += nieuw;
    eerste = false;
    if (komma == std::string::npos) break;
    pos = komma + 1;
  }
  return uit;
}

// Returns true once the new database is in place, even if the old files could not be moved away;
// false means there was nothing to convert or the conversion failed.
bool ConverteerDB() {
  std::string map = u_varfil::DatabaseMap();
  if (!HeeftOudeBestanden(map)) return false;
  std::string werk = map + kWerkMap + "/";
  try {
    // Clears what an interrupted earlier attempt may have left, so that no old output mixes with
    // the new.
    QDir(QString::fromStdString(werk)).removeRecursively();
    if (!U_basis::MaakMap(werk + "locdb/"))
      throw EConversie("Save directory kon niet worden aangemaakt. De conversie van gegevens is mislukt!");
    std::vector<std::pair<std::string, std::string>> infoVerplaatsen;
    {
      // The braces matter: the global settings are put back at the end of this block, before any
      // result is moved into the database.
      TWerkMapOmleiding omleiding(map);
      ConverteerTabellen(map);
      ConverteerLokos(map, infoVerplaatsen);
    }
    // Everything converted: the new main file and side files take their places.
    std::string nieuw = platform::ZoekInMap(werk, "zord.dba");
    // If no record was written there may be no main file; an empty one is made so that the rename
    // below has something to move.
    if (!platform::BestaatBestand(nieuw) && !platform::SchrijfBestandVeilig(nieuw, ""))
      throw EConversie("Het nieuwe databasebestand kon niet worden gemaakt.");
    U_basis::MaakMap(map + "locdb/");
    VerplaatsBestanden(werk + "locdb/", map + "locdb/", [](const std::string&) { return true; });
    for (const auto& [van, naam] : infoVerplaatsen) Hernoem(van, map + "locdb/" + naam);
    // The main file goes last, after the moves of the side files. As Hernoem does not overwrite, a
    // zord.dba that already exists makes the conversion fail here instead of being replaced.
    if (!Hernoem(nieuw, map + "zord.dba"))
      throw EConversie("Het nieuwe databasebestand kon niet op zijn plaats worden gezet.");
  } catch (const std::exception& e) {
    // The old table files have not been moved at this point, so throwing away the working folder
    // does not cost their data.
    QDir(QString::fromStdString(werk)).removeRecursively();
    platform::Bericht(e.what(), platform::BerichtSoort::Fout, platform::mbOK);
    return false;
  }
  QDir(QString::fromStdString(werk)).removeRecursively();

  // Only now are the old files moved out of the way.
  std::string oud = U_basis::GeefVolgendeOudMap();
  // The new database is already in use by now, so this is a warning and not a failure.
  if (oud.empty()) {
    platform::Bericht("Save directory kon niet worden aangemaakt. De oude bestanden van de database zijn blijven staan.",
                      platform::BerichtSoort::Waarschuwing, platform::mbOK);
    return true;
  }
  // Tables this database did not have need no check: Hernoem just returns false for them.
  for (const char* b : kOudeBestanden) Hernoem(platform::ZoekInMap(map, b), oud + b);
  VerplaatsBestanden(map, oud, [](const std::string& n) { return n.find(".bck") != std::string::npos; });
  // A rename does not create folders, so the target has to exist before the move.
  U_basis::MaakMap(oud + "locdb/");
  // Searching back from position 0 can only match at the start of the name, so an info file such
  // as l5.dba stays in locdb.
  VerplaatsBestanden(map + "locdb/", oud + "locdb/", [](const std::string& n) { return n.rfind("loko", 0) == 0; });
  return true;
}

// Splits lokf.dba into the files locdb/loko<section>.dba that ConverteerLokos reads, so for these
// lines to reach the new database it has to run before ConverteerDB. LocFunc is copied unchanged;
// the rewriting to letters is done over there.
void ConverteerFuncties() {
  std::string pad = platform::ZoekInMap(u_varfil::DatabaseMap(), "lokf.dba");
  if (!platform::BestaatBestand(pad)) return;
  TIniFile ini(pad);
  for (const std::string& sectie : ini.ReadSections()) {
    TIniFile uit(u_varfil::DatabaseMap() + "locdb/loko" + sectie + ".dba");
    // Emptied first, so that no lines stay behind from an earlier, longer list.
    uit.EraseSection("Func");
    int aantal = ini.ReadInteger(sectie, "Aantal", 0), geschreven = 0;
    for (int i = 0; i < aantal; ++i) {
      std::string n = std::to_string(i);
      std::string func = ini.ReadString(sectie, "LocFunc" + n, ""), geluid = ini.ReadString(sectie, "Geluid" + n, ""),
                  schakel = ini.ReadString(sectie, "Schakel" + n, "");
      // Entries without function, sound and switch text are dropped and the rest is renumbered: if
      // 0 and 2 are filled and 1 is blank, they become 0 and 1, with a count of 2.
      if (func.empty() && geluid.empty() && schakel.empty()) continue;
      std::string m = std::to_string(geschreven++);
      uit.WriteInteger("Func", "BlokIdIn" + m, ini.ReadInteger(sectie, "BlokIdIn" + n, 0));
      uit.WriteInteger("Func", "BlokIdUit" + m, ini.ReadInteger(sectie, "BlokIdUit" + n, 0));
      uit.WriteString("Func", "LocFunc" + m, func);
      uit.WriteString("Func", "Geluid" + m, geluid);
      uit.WriteString("Func", "Schakel" + m, schakel);
    }
    // When nothing was written the count stays absent, which ConverteerLokos reads as 0.
    if (geschreven) uit.WriteInteger("Func", "Aantal", geschreven);
  }
}

}  // namespace u_varfilconv

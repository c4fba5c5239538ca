// Conversion of older databases on two small databases: a Märklin database
// whose tables are still in the old settings-style files, and a Selectrix
// database of the zord.dba era, both with every "Conv" key false. Each is
// loaded as the program loads it, then converted; the result of every step,
// a second opening, write failures in the middle of a step and the
// renumbering of detectors are checked.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "mdihulp.h"
#include "tijdelijkemap.h"
#include "u_conversie.h"
#include "u_f_mdi_opbouw.h"
#include "u_loopstatistiek.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "veilig.h"

namespace {

using namespace u_varfil;

// Returns the pieces of s between the separators c, keeping empty ones, since callers count items
// by position. "a||b" gives three pieces, "a|" gives "a" and an empty one, and an empty s gives no
// pieces at all.
std::vector<std::string> SplitsOp(const std::string& s, char c) {
  std::vector<std::string> uit;
  std::string deel;
  std::istringstream in(s);
  while (std::getline(in, deel, c)) uit.push_back(deel);
  // getline reports nothing after a final separator, so the empty last item is added here. Without
  // it a line that ends in a tab would come out one item short.
  if (!s.empty() && s.back() == c) uit.push_back("");
  return uit;
}

// A test database opened as the program opens one: its files copied into a
// databases folder of its own, the settings file open, the settings the
// conversion reads taken from it, the tables loaded.
class ConversieDb {
 public:
  // The globals are set before the first use of Map(), which is built from them. The old folder
  // and database name are already kept by then, because the member initialisers run before this
  // body.
  ConversieDb(const std::string& bron, uint8_t systeem) : systeem_(systeem) {
    StandaardInstellingen::Zet();
    platform::ZetGebruikersDataMap(map_.Pad() + "data");
    u_varia::BasisDir = map_.Pad() + "databases";
    u_varia::DatabaseNaam = "proef";
    u_varia::IniFile.reset();
    QDir().mkpath(QString::fromStdString(Map()));
    const std::string van = std::string(ZORV_TEST_DATA) + "/" + bron + "/";
    QDirIterator it(QString::fromStdString(van), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const std::string pad = it.next().toStdString();
      // The name is the path relative to the source folder, subfolders included. It serves both as
      // the place of the copy and as the key for Origineel().
      const std::string naam = pad.substr(van.size());
      auto inhoud = platform::LeesBestand(pad);
      QDir().mkpath(QFileInfo(QString::fromStdString(Map() + naam)).path());
      if (inhoud) platform::SchrijfBestandVeilig(Map() + naam, *inhoud);
      // A file that cannot be read is not copied and is remembered as empty text. Bestand() gives
      // "<ontbreekt>" for a missing file, so a comparison of the two then fails instead of passing
      // unnoticed.
      origineel_[naam] = inhoud.value_or("");
    }
    // The callbacks only count or write down their calls. Closing and opening the statistics share
    // one string, so a test sees their order as well as their number.
    omgeving.ConverteerKleuren = [this] { ++kleuren; };
    omgeving.SluitStatistiek = [this] { statistiek += "dicht "; };
    omgeving.OpenStatistiek = [this] { statistiek += "open "; };
    omgeving.ZetLokTellers = [this](int32_t id, double a, double t) {
      tellers += std::to_string(id) + ":" + std::to_string(a) + "/" + std::to_string(t) + " ";
    };
    omgeving.VerbiedCommunicatie = [this] { ++verboden; };
    // These two hooks are globals that capture this object, so the destructor has to empty them
    // before the object is gone.
    u_conversie::MeldSeinstelselUitbreiding = [this] { ++uitbreiding; };
    u_conversie::VulDuitsStelselAan = [this] { ++duits; };
  }
  // Also runs when an ASSERT leaves a test early, so it undoes whatever a test may have left in
  // the globals: an armed write failure, an open settings file, a replaced rename. The temporary
  // folder is a member and is destroyed after this body, when the tables and the settings file
  // have been let go.
  ~ConversieDb() {
    platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    u_varia::BasisDir = basisDir_;
    u_varia::DatabaseNaam = databaseNaam_;
    u_varia::ConversieStatus = "0";
    u_varia::MarklinS88Aant = 0;
    u_varia::MarklinWisDec = 0;
    u_varia::LenzCheckHand = 0;
    platform::ZetGebruikersDataMap("");
    u_conversie::MeldSeinstelselUitbreiding = {};
    u_conversie::VulDuitsStelselAan = {};
    // Puts the real rename back, for a test that replaced it and ended before restoring it itself.
    // std::rename returns 0 on success, hence the comparison.
    u_conversie::HernoemBestand = [](const std::string& van, const std::string& naar) {
      return std::rename(van.c_str(), naar.c_str()) == 0;
    };
    StandaardInstellingen::Zet();
  }
  // The callbacks hold the address of this object. A copy would count into the original, and both
  // destructors would reset the same globals.
  ConversieDb(const ConversieDb&) = delete;
  ConversieDb& operator=(const ConversieDb&) = delete;

  // Follows the global BasisDir, so it is valid from the constructor's assignments on. The closing
  // slash matters: names are joined straight on, and Toestand() cuts off exactly this length to
  // get relative names.
  std::string Map() const { return u_varia::BasisDir + "/proef/"; }

  // Opening: settings file, the settings read from it, the tables.
  void Open() {
    // Open() is also the way to check what reached the files: the tables are closed and everything
    // is read again, so a value that lived only in memory does not survive it. The settings are
    // taken over before the tables are loaded, and the conversion status goes back to "0", so that
    // a later "1" comes from the conversion that follows.
    u_varfil::SluitAlleFiles();
    u_varia::IniFile = std::make_unique<platform::TIniFile>(platform::ZoekInMap(Map(), "zorv.ini"));
    platform::TIniFile& ini = *u_varia::IniFile;
    u_varia::DigitaalSysteem = systeem_;
    u_varia::MarklinS88Aant = static_cast<uint8_t>(ini.ReadInteger("Marklin", "s88aant", 0));
    u_varia::MarklinWisDec = static_cast<uint8_t>(ini.ReadInteger("Marklin", "wisdec", 0));
    u_varia::LenzCheckHand = ini.ReadInteger("Lenz", "checkhand", 0);
    u_varia::ConversieStatus = "0";
    u_varfil::LeesAlleFiles();
  }
  bool Converteer() { return u_conversie::ConverteerOudeGegevens(omgeving); }

  // A missing file gives a text of its own, so that it differs from an empty file.
  std::string Bestand(const std::string& naam) const {
    return platform::LeesBestand(platform::ZoekInMap(Map(), naam)).value_or("<ontbreekt>");
  }
  bool Bestaat(const std::string& naam) const { return platform::BestaatBestand(platform::ZoekInMap(Map(), naam)); }
  // The name must be written as it was copied, relative to the database folder. An unknown name
  // gives empty text and is added to the map, which is why this method is not const.
  const std::string& Origineel(const std::string& naam) { return origineel_[naam]; }
  // Reads through the open settings file. "<geen>" stands for a missing key, so that a test can
  // tell it from an empty value.
  std::string Ini(const std::string& sectie, const std::string& sleutel) const {
    return u_varia::IniFile->ReadString(sectie, sleutel, "<geen>");
  }
  // Item n (1 = the tag) of the first line of a tagged file with this tag
  // whose item k is w.
  std::string Item(const std::string& naam, const std::string& tag, size_t k, const std::string& w, size_t n) const {
    for (std::string regel : SplitsOp(Bestand(naam), '\n')) {
      // Lines may end in CR LF. The CR is cut off, otherwise it would stick to the last item and
      // spoil comparisons.
      if (!regel.empty() && regel.back() == '\r') regel.pop_back();
      auto items = SplitsOp(regel, '\t');
      // k and n count from 1 and may not be 0. With k = 5 and n = 20 a line needs at least 20
      // items; items[4] is compared and items[19] returned. A line that is too short is passed
      // over and the search goes on.
      if (items.size() > std::max(k, n) - 1 && items[0] == tag && items[k - 1] == w) return items[n - 1];
    }
    return "<geen regel>";
  }

  // Everything the conversion leaves behind, in a form that two runs can
  // compare: the lines of zord.dba without their keys (new records may get
  // other numbers) in sorted order, the settings without the number counters,
  // every other file as it is.
  std::string Toestand() const {
    // The map puts the files in order of name, so the order in which the folder is walked has no
    // influence on the text.
    std::map<std::string, std::string> uit;
    QDirIterator it(QString::fromStdString(Map()), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      std::string pad = it.next().toStdString();
      std::string naam = pad.substr(Map().size());
      std::string inhoud = platform::LeesBestand(pad).value_or("");
      if (naam == "zord.dba") {
        std::vector<std::string> regels;
        for (std::string r : SplitsOp(inhoud, '\n')) {
          size_t tab = r.find('\t');
          // Keeps the four characters of the tag and everything from the first tab on; what stands
          // between them is the key. A line "ACTI12", tab, "8" becomes "ACTI", tab, "8". Pieces
          // under four characters, such as the empty one after the last line end, are dropped.
          if (r.size() >= 4) regels.push_back(r.substr(0, 4) + (tab == std::string::npos ? "" : r.substr(tab)));
        }
        std::sort(regels.begin(), regels.end());
        inhoud.clear();
        for (auto& r : regels) inhoud += r + "\n";
      } else if (naam == "zorv.ini") {
        // Opened anew from its path, so the text shows the file on disk and not the settings
        // object the program holds.
        platform::TIniFile ini(pad);
        inhoud.clear();
        for (const std::string& s : ini.ReadSections()) {
          // The counters depend on how many numbers were handed out along the way, so two runs
          // with the same outcome may differ here.
          if (platform::KleineLettersAscii(s) == "unieknr") continue;
          auto waarden = ini.ReadSectionValues(s);
          std::sort(waarden.begin(), waarden.end());
          inhoud += "[" + s + "]\n";
          for (auto& w : waarden) inhoud += w + "\n";
        }
      }
      uit[naam] = inhoud;
    }
    std::string tekst;
    for (auto& [naam, inhoud] : uit) tekst += "==" + naam + "\n" + inhoud;
    return tekst;
  }

  // The fields the steps change, of every record in memory.
  static std::string Geheugen() {
    std::ostringstream o;
    // Writes one line per record through velden, which picks the fields. The lines are sorted per
    // table, so the order of the records in memory does not count. A list that was not loaded adds
    // nothing.
    auto lijst = [&](const auto& l, const char* tag, auto velden) {
      if (!l) return;
      std::vector<std::string> regels;
      for (int i = 0; i < l->Count(); ++i) {
        std::ostringstream r;
        r << tag << " ";
        velden(r, *l->Records(i));
        regels.push_back(r.str());
      }
      std::sort(regels.begin(), regels.end());
      for (auto& r : regels) o << r << "\n";
    };
    // The int casts are there because a stream writes a byte-sized integer as a character and not
    // as a number.
    lijst(LijstActi, "ACTI", [](auto& o, const TFileActi& r) { o << r.id << " " << int(r.aansturing) << " " << r.bezetmelders; });
    lijst(LijstAclo, "ACLO", [](auto& o, const TFileAclo& r) { o << r.id << " " << int(r.actie); });
    lijst(LijstBlav, "BLAV", [](auto& o, const TFileBlav& r) {
      o << r.id << " " << r.doorrijden << " " << r.elektrisch << r.AlleenTreinstellen << r.Stopverbod;
    });
    lijst(LijstDvhe, "DVHE", [](auto& o, const TFileDvhe& r) {
      o << r.id << " " << r.eersteblok << " " << int(r.eindactie) << r.eenmalig << r.eindstop << r.eersteinrijbezet;
    });
    // The bars keep the fields apart, as several of them can be empty. The record's number is not
    // written, so it plays no part in the comparison.
    lijst(LijstDrgl, "DRGL", [](auto& o, const TFileDrgl& r) {
      o << r.omschrijving << "|" << r.soort << "|" << r.bestemming << "|" << r.uitgesloten << "|" << r.stopverbod;
    });
    lijst(LijstSebe, "SEBE", [](auto& o, const TFileSeBe& r) { o << r.oms; });
    lijst(LijstSein, "SEIN", [](auto& o, const TFileSein& r) { o << r.id << " " << int(r.seinstelsel); });
    lijst(LijstLoko, "LOKO", [](auto& o, const TFileLoko& r) {
      o << r.id << " " << r.func << " " << r.ServiceAfstand << " " << r.ServiceTijd;
    });
    lijst(LijstBztm, "BZTM", [](auto& o, const TFileBztm& r) { o << r.Soort << " " << r.Aantal; });
    return o.str();
  }

  u_conversie::TOmgeving omgeving;
  // The counters are not reset by Open(), so they add up over all the conversions done with one
  // ConversieDb.
  int kleuren = 0, verboden = 0, uitbreiding = 0, duits = 0;
  std::string statistiek, tellers;

 private:
  uint8_t systeem_;
  testhulp::TijdelijkeMap map_;
  // These initialisers run before the constructor's body overwrites the globals, and so hold the
  // values the destructor puts back.
  std::string basisDir_ = u_varia::BasisDir, databaseNaam_ = u_varia::DatabaseNaam;
  std::map<std::string, std::string> origineel_;
};

// Gives the first record for which past is true, or null when there is none or the list was not
// loaded. R must be named in the call, as in Zoek<TFileDrgl>(...), because it cannot be deduced
// from a lambda. Search again after an Open(), which reads the tables anew.
template <class R>
R* Zoek(const std::unique_ptr<TLijst<R>>& lijst, const std::function<bool(const R&)>& past) {
  for (int i = 0; lijst && i < lijst->Count(); ++i)
    if (past(*lijst->Records(i))) return lijst->Records(i);
  return nullptr;
}

// Puts a rule in one text so that a table row can check all its fields at once: "A|||102|ook" is
// kind A, no destination, nothing excluded, a stop ban for 102, and dvheook set.
std::string Drgl(const std::string& oms) {
  const TFileDrgl* r = Zoek<TFileDrgl>(LijstDrgl, [&](const TFileDrgl& d) { return d.omschrijving == oms; });
  if (!r) return "<geen>";
  return r->soort + "|" + r->bestemming + "|" + r->uitgesloten + "|" + r->stopverbod + "|" +
         (r->dvheook ? "ook" : "");
}

// One row of a check. The value is a function, so it is read when its row is checked, with the
// row's name already in the trace.
struct Verwachting {
  const char* naam;
  std::function<std::string()> gevonden;
  std::string verwacht;
};

// Uses EXPECT, so a wrong row does not hide the rows after it.
void Controleer(const std::vector<Verwachting>& tabel) {
  for (const auto& v : tabel) {
    SCOPED_TRACE(v.naam);
    EXPECT_EQ(v.gevonden(), v.verwacht);
  }
}

// ---- Single pieces ----

TEST(ConversieSoorten, EachKeyRenumbersItsOwnRange) {
  // The cases stand on both sides of each shift: "acti1" leaves 6 alone and moves 7 to 8, and
  // "aclo14" moves 35 by two but 36 by four. The shifts cannot be repeated: "aclo8" turns 9 into
  // 10, and a second run would make that 12. An unknown key changes nothing.
  struct Geval {
    const char* sleutel;
    int oud, nieuw;
  } gevallen[] = {
      {"acti1", 6, 6},    {"acti1", 7, 8},     {"acti4", 31, 28},   {"acti4", 30, 30},   {"aclo8", 8, 8},
      {"aclo8", 9, 10},   {"aclo8", 10, 12},   {"aclo14", 31, 31},  {"aclo14", 32, 34},  {"aclo14", 35, 37},
      {"aclo14", 36, 40}, {"aclo16", 7, 7},    {"aclo16", 8, 10},   {"onbekend", 50, 50},
  };
  for (const auto& g : gevallen) EXPECT_EQ(u_conversie::HernummerSoort(g.sleutel, g.oud), g.nieuw) << g.sleutel << " " << g.oud;
}

TEST(ConversieBezetmelders, OldNumbersTranslatePerSystem) {
  // Selectrix: module 12 held old numbers 17 to 24, module 5 numbers 1 to 8;
  // an "F" module keeps its place but translates nothing.
  const std::vector<std::string> modules = {"f9", "16", "7", "b17", "24", "12", "b1", "8", "5"};
  // The modules come in threes: first old number with a letter before it, last old number, module.
  // For system 0 the result is module times ten plus the place, so 17 is place 1 of module 12 and
  // gives 121. The other systems count in groups of 16: 17 is place 1 of group 2, so 201. For
  // 343597376 that gives group 21474836, place 16, which is 2147483616 and still fits in 32 signed
  // bits; one higher would give 2147483701, so the answer is "0".
  struct Geval {
    uint8_t systeem;
    const char* oud;
    const char* nieuw;
  } gevallen[] = {
      {2, "1", "101"},     {2, "16", "116"},    {2, "17", "201"},        {2, "0", "0"},
      {2, "abc", "0"},     {2, "-3", "0"},      {6, "33", "301"},        {2, "12*", "112"},
      {2, "2147483647", "0"},  // would lie far beyond 32 bits
      {2, "343597376", "2147483616"}, {2, "343597377", "0"},
      {0, "17", "121"},    {0, "24", "128"},    {0, "25", "0"},          {0, "1", "51"},
      {0, "9", "0"},       {0, "*18", "122"},   {1, "99999999999999999999", "0"},
  };
  for (const auto& g : gevallen)
    EXPECT_EQ(u_conversie::VertaalBezetmelder(g.oud, modules, g.systeem), g.nieuw) << int(g.systeem) << " " << g.oud;
  // Lists keep their separators and places; logical actions may stay.
  EXPECT_EQ(u_conversie::VertaalLijst("17|18*||x", '|', modules, 0), "121|122|0|0");
  // The last argument decides about items such as "L3": with true they stay as they are, with
  // false they become "0" like anything else that is not a detector number.
  EXPECT_EQ(u_conversie::VertaalLijst("1,L3,17", ',', modules, 2, true), "101,L3,201");
  EXPECT_EQ(u_conversie::VertaalLijst("1,L3", ',', modules, 2, false), "101,0");
}

// An entry with "*" belongs to one destination, one without it is general. Each general entry is
// added to every destination's own entry under its own letter, and then disappears itself. With no
// destination at all, nothing is left of it.
TEST(ConversieCorrecties, GeneralEntriesCombineWithEachDestination) {
  // The general value changes the size and keeps the sign: 10 with 5 gives 15, -10 with 5 gives
  // -15. A size below zero ends at 0, as 2 with -5 does. A value that is 0 at the destination
  // stays 0, whatever the general entry holds, which is why "K|5|5|5|5" adds nothing to an entry
  // of zeros.
  struct Geval {
    const char* oud;
    const char* nieuw;
  } gevallen[] = {
      {"", ""},
      {"B|5|5|0|0,A*12|10|-10|0|3", "A*12|10|-10|0|3,B*12|15|-15|0|3"},
      // Below zero becomes 0; a combination equal to the destination's own goes.
      {"A*4|2|-2|1|0,K|-5|-5|-5|9", "A*4|2|-2|1|0,K*4|0|0|0|0"},
      {"A*4|0|0|0|0,K|5|5|5|5", "A*4|0|0|0|0"},
      {"K|5|5|5|5", ""},
      {"A*1|1|1|1|1,A*2|-1|0|0|2,G|1|1|1|1", "A*1|1|1|1|1,A*2|-1|0|0|2,G*1|2|2|2|2,G*2|-2|0|0|3"},
      // An entry that cannot be read stays as it was.
      {"kapot,A*3|1|1|1|1", "kapot,A*3|1|1|1|1"},
  };
  for (const auto& g : gevallen) EXPECT_EQ(u_conversie::VoegCorrectiesSamen(g.oud), g.nieuw) << g.oud;
}

// ---- The Selectrix database of the zord.dba era ----

class ConversieSelectrix : public ::testing::Test {
 protected:
  // Declared before the database, so it exists while that is set up and is destroyed after it.
  // Messages from either end are then caught too.
  platform::BerichtVanger vanger;
  ConversieDb db{"conversie_sx", 0};
};

TEST_F(ConversieSelectrix, EveryStepLeavesItsResultInTheFiles) {
  db.Open();
  ASSERT_TRUE(db.Converteer()) << vanger.Teksten();
  EXPECT_EQ(u_varia::ConversieStatus, "1");  // the blocks must be saved once
  EXPECT_EQ(db.verboden, 1);
  EXPECT_EQ(db.kleuren, 1);
  EXPECT_EQ(db.uitbreiding, 1);
  EXPECT_EQ(db.duits, 0);
  // The statistics must be closed before they are opened again, because the conversion renames
  // their file from zorvg.ini to zorvg.dba in between.
  EXPECT_EQ(db.statistiek, "dicht open ");
  // std::to_string writes a double with six decimals, hence 12.500000 for 12.5.
  EXPECT_EQ(db.tellers, "1:12.500000/40.000000 2:3.000000/5.000000 ");
  EXPECT_EQ(u_varia::LenzCheckHand, 250000);
  // Everything below is read back from the files.
  db.Open();
  // These helpers give "<geen>" for a missing record, so that a lost record shows up as a wrong
  // row instead of a null pointer being followed.
  auto acti = [](int id) {
    const TFileActi* r = ZoekRecord(id, LijstActi);
    return r ? std::to_string(r->aansturing) + " " + r->bezetmelders : "<geen>";
  };
  auto aclo = [](int id) {
    const TFileAclo* r = ZoekRecord(id, LijstAclo);
    return r ? std::to_string(r->actie) : "<geen>";
  };
  auto dvhe = [](int id) {
    const TFileDvhe* r = ZoekRecord(id, LijstDvhe);
    // The std::string is written out because a lambda with two returns needs the same type in
    // both.
    if (!r) return std::string("<geen>");
    return std::to_string(r->eersteblok) + " " + std::to_string(r->eindactie) + (r->eenmalig ? " eenmalig" : "") +
           (r->eindstop ? " stop" : "") + (r->eersteinrijbezet ? " bezet" : "");
  };
  auto blav = [](int id) {
    const TFileBlav* r = ZoekRecord(id, LijstBlav);
    if (!r) return std::string("<geen>");
    return std::to_string(r->bloknr) + " " + std::to_string(r->maxsnlhd) + (r->elektrisch ? " bovenleiding" : "") +
           (r->AlleenTreinstellen ? " treinstellen" : "") + (r->Stopverbod ? " stopverbod" : "") + " [" +
           r->doorrijden + "]";
  };
  auto loko = [](int id) {
    const TFileLoko* r = ZoekRecord(id, LijstLoko);
    return r ? r->func + " " + std::to_string(r->ServiceAfstand) + " " + std::to_string(r->ServiceTijd) : "<geen>";
  };
  auto sebe = [](int id) {
    const TFileSeBe* r = ZoekRecord(id, LijstSebe);
    return r ? r->oms : "<geen>";
  };
  auto sein = [](int id) {
    const TFileSein* r = ZoekRecord(id, LijstSein);
    return r ? std::to_string(r->seinstelsel) : "<geen>";
  };
  // ini and item return a function for use in the table. They copy their arguments, since the
  // function runs after the call has ended. db is a member of the fixture and is therefore
  // captured under a name of its own.
  auto ini = [&](const char* s, const char* k) { return [&db = db, s, k] { return db.Ini(s, k); }; };
  auto item = [&](const char* f, const char* tag, size_t k, const char* w, size_t n) {
    return [&db = db, f, tag, k, w, n] { return db.Item(f, tag, k, w, n); };
  };
  // Old detector 17 is 121 in the new numbering, which the settings, the actions and the block
  // file must all agree on, while the logical "L2" stays as it was. The function codes are put
  // together from separate literals because a hex escape takes in every hex digit that follows:
  // "\xFF5" would be read as one character.
  Controleer({
      {"old back-up folder", [] { return U_basis::LeesInstelling("Alg", "BackupDir", std::string()); }, "/oud/reserve"},
      {"section bare gone", ini("bare", "dir"), "<geen>"},
      {"renumbering done", ini("Conv", "selnewbzt"), "1"},
      {"speed detector 1", ini("Instellingen", "snel-bztm1"), "121"},
      {"speed detector 2", ini("Instellingen", "snel-bztm2"), "53"},
      {"block 101 occupied at", item("Blok.dba", "BLOK", 5, "101", 20), "121,0"},
      {"block 101 old detector", item("Blok.dba", "BLOK", 5, "101", 13), "52"},
      {"block 102 occupied at", item("Blok.dba", "BLOK", 5, "102", 20), "128,0"},
      {"block 102 second detector", item("Blok.dba", "BLOK", 5, "102", 14), "128"},
      {"way 101 to 102", item("Blok.dba", "BLVN", 4, "101", 2), "124"},
      {"route detectors", item("Baan.dba", "WSTR", 2, "101", 16), "121|122"},
      {"route item 20", item("Baan.dba", "WSTR", 2, "101", 20), "123"},
      {"route item 21", item("Baan.dba", "WSTR", 2, "101", 21), "0"},
      {"detector of a line", item("Baan.dba", "BZWL", 3, "3", 2), "128"},
      {"actions", [&] { return acti(1) + " / " + acti(2) + " / " + acti(3); }, "8 121,L2 / 14 0 / 35 "},
      {"conditions", [&] { return aclo(1) + " " + aclo(2) + " " + aclo(3); }, "23 5 24"},
      {"German marks", ini("Seinen", "stelsel"), ">0<>100<"},
      {"blocks from the block file", [&] { return blav(101) + " / " + blav(102); },
       "1 80 bovenleiding treinstellen [A*102|-20|-20|3|3] / 2 120 stopverbod []"},
      {"destination only", [] { return Drgl("Uit conversie blokken (alleen bestemming)"); }, "A|101|||"},
      {"train sets only", [] { return Drgl("Conversie 6.3: alleen toegang voor treinstellen"); }, "G||101||"},
      {"stop ban", [] { return Drgl("Conversie 6.3: stopverbod in blokken"); }, "A|||102|ook"},
      {"route ending once", [&] { return dvhe(1); }, "101 3 eenmalig stop bezet"},
      {"route stopping", [&] { return dvhe(2); }, "102 0"},
      {"route repeating without steps", [&] { return dvhe(3); }, "77 2"},
      {"aspect names", [&] { return sebe(1) + "," + sebe(2) + "," + sebe(3); }, "Vr 1,Hp 0,Rood"},
      {"signal systems", [&] { return sein(1) + " " + sein(2); }, "1 0"},
      {"function codes", [&] { return loko(1); }, std::string("4Licht\xFF") + "5Toeter\xFF" + "1Rook 12.500000 40.000000"},
      {"loco without extra functions", [&] { return loko(2); }, " 3.000000 5.000000"},
      {"function rules",
       [] {
         TLokfLijst regels;
         LeesLokf(1, &regels);
         return regels.empty() ? std::string("<geen>") : regels[0].LocFunc;
       },
       "AB4a5b,CD6c7d"},
      {"blocks to save", ini("Conv", "saveblk"), "1"},
      {"statistics renamed", [&] { return db.Bestand("zorvg.dba") + (db.Bestaat("zorvg.ini") ? "ini" : ""); },
       "[Statistiek]\r\nritten=12\r\n"},
      {"check hand", ini("Lenz", "checkhand"), "250000"},
      {"version", ini("Instellingen", "ZorvVer"), U_basis::GeefVersie("", 1)},
      {"version check", ini("Instellingen", "ZorvVerKon"), U_basis::BerekenVersieControle(U_basis::GeefVersie("", 1))},
      {"block file kept", [&] { return db.Bestand("blok.bck") == db.Origineel("Blok.dba") ? "ja" : "nee"; }, "ja"},
      {"no converted copies left", [&] { return std::to_string(db.Bestaat("blokcon.dba") + db.Bestaat("baancon.dba")); }, "0"},
  });
  // A finished step leaves "1" under its key. A key still at "0" means its step did not run or
  // could not record that it had.
  for (const char* k : {"seinstelselduits", "dvhe1eblok", "DvheStopOpEinde", "sebe1", "blvn1", "sein1", "blav1", "acti1",
                        "acti2", "aclo1", "lokf1", "aclo2", "aclo3", "blav2", "aclo4", "aclo5", "DvheStopOpEinde1",
                        "ServiceTeller1", "aclo6", "aclo7", "type1", "lenz1", "aclo8", "aclo9", "aclo10", "aclo11",
                        "aclo12", "telf1", "acti3", "acti4", "aclo13", "aclo14", "aclo15", "DvheInrijBezet",
                        "aclo16"})
    EXPECT_EQ(db.Ini("Conv", k), "1") << k;
  // Not a model-car database.
  EXPECT_EQ(db.Ini("Conv", "sein2"), "<geen>");
}

// ---- The Märklin database of the settings-file era ----

class ConversieMarklin : public ::testing::Test {
 protected:
  platform::BerichtVanger vanger;
  ConversieDb db{"conversie_mkl", 2};
};

// The number of modules moves from the settings to one record of kind "BM", and the setting is put
// to 0 both in memory and in the file. The detectors follow the groups of 16, as with 16, which
// becomes 116.
TEST_F(ConversieMarklin, OldModulesAndDetectorsAreConverted) {
  db.Open();
  // The load moved the old action file away: the records carry the old numbers.
  ASSERT_FALSE(db.Bestaat("acti.dba"));
  ASSERT_TRUE(db.Converteer()) << vanger.Teksten();
  EXPECT_EQ(db.verboden, 1);
  EXPECT_EQ(u_varia::MarklinS88Aant, 0);
  db.Open();
  auto acti = [](int id) {
    const TFileActi* r = ZoekRecord(id, LijstActi);
    return r ? std::to_string(r->aansturing) + " " + r->bezetmelders : "<geen>";
  };
  auto item = [&](const char* f, const char* tag, size_t k, const char* w, size_t n) {
    return [&db = db, f, tag, k, w, n] { return db.Item(f, tag, k, w, n); };
  };
  Controleer({
      {"feedback module record",
       [] {
         const TFileBztm* r = Zoek<TFileBztm>(LijstBztm, [](const TFileBztm& b) { return b.Soort == "BM"; });
         return r ? std::to_string(r->Aantal) + (r->Lenz16 ? " 16" : "") + " " + std::to_string(r->Nummer) : "<geen>";
       },
       "5 16 0"},
      {"no turnout module record", [] { return std::to_string(LijstBztm->Count()); }, "1"},
      {"s88aant reset", [&] { return db.Ini("Marklin", "s88aant"); }, "0"},
      {"action detectors", [&] { return acti(1) + " / " + acti(2); }, "8 101,201,L3 / 3 116"},
      {"block occupied at", item("Blok.dba", "BLOK", 5, "201", 20), "101,116"},
      {"block old detectors", [&] { return db.Item("Blok.dba", "BLOK", 5, "201", 13) + " " + db.Item("Blok.dba", "BLOK", 5, "201", 19); },
       "201 301"},
      {"way", item("Blok.dba", "BLVN", 4, "201", 2), "301"},
      {"route detectors", item("Baan.dba", "WSTR", 2, "201", 16), "101|102"},
      {"route item 20", item("Baan.dba", "WSTR", 2, "201", 20), "116"},
      {"detector of a line", item("Baan.dba", "BZWL", 3, "3", 2), "201"},
      {"speed detector", [&] { return db.Ini("Instellingen", "snel-bztm1"); }, "201"},
      {"statistics kept", [&] { return db.Bestand("zorvg.dba") + (db.Bestaat("zorvg.ini") ? "ini" : ""); },
       "[Statistiek]\r\nritten=40\r\n"},
  });
}

TEST_F(ConversieMarklin, ASecondOpeningMakesNoSecondModule) {
  db.Open();
  ASSERT_TRUE(db.Converteer());
  db.Open();
  ASSERT_TRUE(db.Converteer());
  db.Open();
  int bm = 0;
  // Adds 1 for each "BM" record. The tables were loaded again just before, so this counts what the
  // files hold.
  for (int i = 0; i < LijstBztm->Count(); ++i) bm += LijstBztm->Records(i)->Soort == "BM";
  EXPECT_EQ(bm, 1);
}

// ---- Both databases ----

struct Bron {
  const char* map;
  uint8_t systeem;
};
const Bron kBronnen[] = {{"conversie_sx", 0}, {"conversie_mkl", 2}};

// Runs the second conversion under another program version, so that there is one thing it has to
// write. Everything else must come out the same.
TEST(ConversieTweedeOpening, ChangesNothingButTheVersion) {
  for (const Bron& b : kBronnen) {
    SCOPED_TRACE(b.map);
    platform::BerichtVanger vanger;
    ConversieDb db(b.map, b.systeem);
    db.Open();
    ASSERT_TRUE(db.Converteer());
    const std::string eerste = db.Toestand();
    const std::string ini = db.Bestand("zorv.ini");
    U_basis::ZetProgrammaVersie(std::array<int, 4>{12, 4, 1, 7});
    db.Open();
    bool goed = db.Converteer();
    // Put back before the result is asserted, because a failing ASSERT leaves the test at once and
    // the made-up version would stay on for the tests after it.
    U_basis::ZetProgrammaVersie(std::nullopt);
    ASSERT_TRUE(goed);
    // Counts both conversions together: the 1 comes from the first, so the second renumbered no
    // detectors.
    EXPECT_EQ(db.verboden, 1);
    EXPECT_EQ(db.Ini("Instellingen", "ZorvVer"), "12.4.10");
    EXPECT_EQ(db.Ini("Instellingen", "ZorvVerKon"), U_basis::BerekenVersieControle("12.4.10"));
    // Put the first version back: then the database is as the first opening left it.
    u_varia::IniFile->WriteString("Instellingen", "ZorvVer", U_basis::GeefVersie("", 1));
    u_varia::IniFile->WriteString("Instellingen", "ZorvVerKon", U_basis::BerekenVersieControle(U_basis::GeefVersie("", 1)));
    EXPECT_EQ(db.Toestand(), eerste);
    // Stricter than the line above: Toestand() leaves out the number counters and sorts the keys,
    // while this compares the settings file character by character.
    EXPECT_EQ(db.Bestand("zorv.ini"), ini);
  }
}

// A write that fails anywhere in the conversion stops it with one message and
// leaves the records in memory as the files hold them; the next opening then
// gives what an undisturbed conversion gives. (A step that half ran would
// renumber some kinds twice or append its corrections twice.)
TEST(ConversieFout, AFailedWriteThenACleanOpeningGivesTheUndisturbedResult) {
  for (const Bron& b : kBronnen) {
    SCOPED_TRACE(b.map);
    std::string verwacht;
    {
      // In a block of its own, so that this database has put the globals back before the loop
      // makes the next one. Two at a time would share the same globals.
      platform::BerichtVanger vanger;
      ConversieDb db(b.map, b.systeem);
      db.Open();
      ASSERT_TRUE(db.Converteer());
      db.Open();
      ASSERT_TRUE(db.Converteer());
      // Taken after a second conversion, because the disturbed runs below also end with an extra
      // opening and conversion.
      verwacht = db.Toestand();
    }
    // Every write of the conversion in turn (a few fail silently: the back-up
    // folder's key, the version; the next opening writes them).
    bool gestopt = false, laatsteOngestoord = false;
    for (int n = 1; n <= 140; ++n) {
      SCOPED_TRACE("write " + std::to_string(n));
      platform::BerichtVanger vanger;
      ConversieDb db(b.map, b.systeem);
      db.Open();
      // Armed after Open(), so that n counts the writes of the conversion and not those of the
      // loading before it.
      platform::ForceerSchrijfFout(platform::SchrijfStap::Schrijven, n);
      bool gelukt = db.Converteer();
      platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
      int fouten = 0;
      for (const auto& m : vanger.berichten) fouten += m.soort == platform::BerichtSoort::Fout;
      EXPECT_LE(fouten, 1) << vanger.Teksten();
      gestopt |= !gelukt;
      // Overwritten in every round, so in the end it tells about the last one. If round 140 still
      // met an error, the conversion has writes the loop never reached and the limit must go up.
      laatsteOngestoord = gelukt && fouten == 0;
      // Taken before Open() replaces the records, so that what the stopped conversion left in
      // memory can be compared with what the files give.
      const std::string geheugen = ConversieDb::Geheugen();
      db.Open();
      EXPECT_EQ(geheugen, ConversieDb::Geheugen()) << "memory differs from the files";
      db.Converteer();
      db.Open();
      ASSERT_TRUE(db.Converteer());
      EXPECT_EQ(db.Toestand(), verwacht);
    }
    // Without a single stopped conversion the loop would have proved nothing about write failures.
    EXPECT_TRUE(gestopt);
    EXPECT_TRUE(laatsteOngestoord) << "more writes than the loop tries";
  }
}

TEST_F(ConversieSelectrix, CountingOverEveryBlockTakesTheHoldingTrackChoice) {
  db.Open();
  // Changes bloksel from 1 to 2 when waardebep is 7 or 15; 6 and 16 lie just outside and stay.
  // With 9 the choices 0 and 3 stay too, as only choice 1 is replaced.
  struct Geval {
    uint8_t waardebep, bloksel, daarna;
  } gevallen[] = {{7, 1, 2}, {15, 1, 2}, {6, 1, 1}, {16, 1, 1}, {9, 0, 0}, {9, 3, 3}};
  for (size_t i = 0; i < std::size(gevallen); ++i) {
    TFileTelf* r = LeesTelf("");
    ASSERT_NE(r, nullptr);
    // The records are filled in memory and not saved here, so the conversion has to write them.
    // Their names are what finds them again after the reload.
    r->omschrijving = "Teller " + std::to_string(i);
    r->waardebep = gevallen[i].waardebep;
    r->bloksel = gevallen[i].bloksel;
  }
  ASSERT_TRUE(db.Converteer()) << vanger.Teksten();
  db.Open();
  for (size_t i = 0; i < std::size(gevallen); ++i) {
    const std::string naam = "Teller " + std::to_string(i);
    const TFileTelf* r =
        Zoek<TFileTelf>(LijstTelf, [&](const TFileTelf& t) { return t.omschrijving == naam; });
    ASSERT_NE(r, nullptr) << naam;
    EXPECT_EQ(r->bloksel, gevallen[i].daarna) << naam;
  }
  EXPECT_EQ(db.Ini("Conv", "telf1"), "1");
}

TEST_F(ConversieSelectrix, AFailedRenameOfTheRenumberingPutsBackWhatWasReplaced) {
  db.Open();
  // Lets every rename through except the one that puts the converted block file in place. That
  // leaves the renumbering half way, with other files possibly replaced already, and those must
  // come back as they were.
  u_conversie::HernoemBestand = [](const std::string& van, const std::string& naar) {
    if (van.find("blokcon") != std::string::npos) return false;
    return std::rename(van.c_str(), naar.c_str()) == 0;
  };
  EXPECT_FALSE(db.Converteer());
  EXPECT_EQ(db.Bestand("Baan.dba"), db.Origineel("Baan.dba"));
  EXPECT_EQ(db.Bestand("Blok.dba"), db.Origineel("Blok.dba"));
  // The key has to stay "0", otherwise the next opening would skip the renumbering and leave the
  // old numbers in use for good.
  EXPECT_EQ(db.Ini("Conv", "selnewbzt"), "0");
  EXPECT_EQ(db.Ini("Instellingen", "snel-bztm1"), "17");
  EXPECT_FALSE(db.Bestaat("blokcon.dba"));
  EXPECT_FALSE(db.Bestaat("baancon.dba"));
  ASSERT_TRUE(vanger.Bevat("kon niet op zijn plaats worden gezet")) << vanger.Teksten();
  // The records in memory must hold the old numbers as well, to stay in line with the files that
  // were put back.
  const TFileActi* a = ZoekRecord(1, LijstActi);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->bezetmelders, "17,L2");
  // No later step ran.
  EXPECT_EQ(db.Ini("Conv", "aclo1"), "0");
  // Once the rename works, the next opening converts.
  u_conversie::HernoemBestand = [](const std::string& van, const std::string& naar) {
    return std::rename(van.c_str(), naar.c_str()) == 0;
  };
  db.Open();
  ASSERT_TRUE(db.Converteer());
  EXPECT_EQ(db.Item("Baan.dba", "BZWL", 3, "3", 2), "128");
  EXPECT_EQ(db.Item("Blok.dba", "BLOK", 5, "101", 20), "121,0");
}

TEST_F(ConversieSelectrix, ASelectrixDatabaseWithoutModulesRewritesNoFileButClearsTheSpeedDetectors) {
  db.Open();
  while (LijstBztm->Count() > 0) LijstBztm->Delete(0);
  // Calls the renumbering step by itself, so that no other step can touch the files. The modules
  // were removed from memory only, and this is done without loading again.
  ASSERT_TRUE(u_conversie::HernummerBezetmelders(db.omgeving));
  EXPECT_EQ(db.Bestand("Blok.dba"), db.Origineel("Blok.dba"));
  EXPECT_FALSE(db.Bestaat("blok.bck"));
  // With no module left there is nothing to translate an old number to, so the speed detectors
  // become 0 instead of keeping a number from the old count.
  EXPECT_EQ(db.Ini("Instellingen", "snel-bztm1"), "0");
  EXPECT_EQ(db.Ini("Instellingen", "snel-bztm2"), "0");
  // The message is in a one-byte character set, in which \xE9 is an e with an acute accent.
  EXPECT_TRUE(vanger.Bevat("Deze conversie vindt \xE9\xE9nmalig plaats."));
}

// ---- The main window ----

TEST(ConversieHoofdvenster, ARenumberedDatabaseMayNotDriveUntilOpenedAgain) {
  platform::BerichtVanger vanger;
  ConversieDb db("conversie_mkl", 2);
  db.Open();
  // Made after db.Open(), so that the window finds the database loaded, and destroyed before db
  // closes it.
  TestMdi mdi;
  ASSERT_TRUE(mdi.CommStartMogelijk);
  mdi.OpbouwVenster().ConverteerGegevens();
  EXPECT_FALSE(mdi.CommStartMogelijk);
  ASSERT_NE(mdi.Loopstatistiek().StatistiekIni, nullptr);
  // Read through the window's own statistics object, which shows that it was opened again after
  // the conversion had closed it and that the old count was kept.
  EXPECT_EQ(mdi.Loopstatistiek().StatistiekIni->ReadInteger("Statistiek", "ritten", 0), 40);
  EXPECT_EQ(db.Ini("Conv", "selnewbzt"), "1");
  // Opening the settings files again is what lifts the ban; the conversion itself leaves it in
  // force.
  mdi.Instellingen().OpenInstellingBestanden();
  EXPECT_TRUE(mdi.CommStartMogelijk);
}

}  // namespace

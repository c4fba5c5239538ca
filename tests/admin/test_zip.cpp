// The zip archive component against real archives in a private folder.
#include <sys/stat.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QDir>
#include <QTemporaryDir>

#include "Zip.h"
#include "berichten.h"

// Named, so a unity batch with other tests of this folder keeps the helpers apart.
namespace zip_test {

namespace fs = std::filesystem;

// Binary mode keeps line ends and other bytes as given. An existing file is replaced, which the
// tests use to put an older version in place.
void SchrijfBestand(const std::string& pad, const std::string& inhoud) {
  std::ofstream f(pad, std::ios::binary);
  f << inhoud;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string LeesBestand(const std::string& pad) {
  std::ifstream f(pad, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Sorted, because a directory iterator has no fixed order. Subfolders are listed by name too, but
// not entered.
std::vector<std::string> Inhoud(const std::string& map) {
  std::vector<std::string> namen;
  for (const auto& e : fs::directory_iterator(map)) namen.push_back(e.path().filename().string());
  std::sort(namen.begin(), namen.end());
  return namen;
}

// Contents that do not compress to nothing, so the writing takes a while.
std::string Gegevens(size_t n, unsigned zaad) {
  std::string s(n, '\0');
  for (auto& c : s) {
    // A linear congruential step; unsigned overflow wraps around and is intended. The byte comes
    // from bits 16 to 23, because the low bits of such a generator repeat quickly. The same seed
    // gives the same bytes on every run.
    zaad = zaad * 1103515245u + 12345u;
    c = static_cast<char>(zaad >> 16);
  }
  return s;
}

// Gives each test its own temporary folder. Pak and PakUit go through TZip, each with a new object
// so that no state carries over. MaakArchief uses libzip directly, so reading is also tested on
// archives that TZip did not write.
class ZipTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(tmp_.isValid()); }
  // Extracted names in a DOS code page are no valid names for Qt, which then
  // cannot remove them: the folder goes by its bytes.
  void TearDown() override {
    // The overload with an error code does not throw, so a failed removal cannot break off the
    // teardown.
    std::error_code fout;
    fs::remove_all(tmp_.path().toStdString(), fout);
  }
  std::string Pad(const std::string& naam) const { return tmp_.path().toStdString() + "/" + naam; }
  // Creates missing parents as well and accepts a folder that exists already. It returns the path,
  // so it can be used in the middle of an expression.
  std::string Map(const std::string& naam) const {
    std::string p = Pad(naam);
    fs::create_directories(p);
    return p;
  }

  // Packs one file under its bare name with the password, as a back-up does.
  int Pak(const std::string& archief, const std::string& bestand, const std::string& wachtwoord) {
    Zip::TZip zip;
    zip.SetZipFileName(archief);
    // Must come after SetZipFileName, since opening an archive clears the password.
    zip.SetPassword(wachtwoord);
    zip.ShowProgress = false;
    zip.FileSpecs = {bestand};
    return zip.Add();
  }

  // Unpacks "*.bck" into a folder; the number extracted and the error count.
  std::pair<int, int> PakUit(const std::string& archief, const std::string& map, const std::string& wachtwoord) {
    // The same order as in Pak: first the archive, then the password. The mask is fixed, so
    // entries with another extension are not counted in either number.
    Zip::TZip zip;
    zip.SetZipFileName(archief);
    zip.SetPassword(wachtwoord);
    zip.ShowProgress = false;
    zip.ExtractDir = map;
    zip.FileSpecs = {"*.bck"};
    int n = zip.Extract();
    return {n, zip.ErrorCount};
  }

  // An archive written by libzip itself, one entry per name, in the given encryption.
  void MaakArchief(const std::string& archief, const std::vector<std::pair<std::string, std::string>>& items,
                   uint16_t methode, const char* wachtwoord, const std::string& commentaar = {}) {
    // An ASSERT leaves just this helper, which is why it returns void; the calling test is marked
    // as failed but continues.
    int fout = 0;
    zip_t* z = zip_open(archief.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &fout);
    ASSERT_NE(z, nullptr);
    for (const auto& [naam, inhoud] : items) {
      // With 0 as last argument libzip does not take over the buffer. It reads the data only in
      // zip_close, so items must stay alive and unchanged until then.
      zip_source_t* bron = zip_source_buffer(z, inhoud.data(), inhoud.size(), 0);
      // DosNamenWordenOmgezet relies on the name bytes ending up in the archive unchanged,
      // including 0x82.
      zip_int64_t idx = zip_file_add(z, naam.c_str(), bron, ZIP_FL_ENC_RAW);
      ASSERT_GE(idx, 0) << naam;
      // Without encryption the password is not touched and may be null.
      if (methode != ZIP_EM_NONE) {
        ASSERT_EQ(zip_file_set_encryption(z, static_cast<zip_uint64_t>(idx), methode, wachtwoord), 0);
      }
    }
    if (!commentaar.empty()) {
      ASSERT_EQ(zip_set_archive_comment(z, commentaar.data(), static_cast<zip_uint16_t>(commentaar.size())), 0);
    }
    // libzip does the real writing here, so errors in the data or the target file appear at this
    // point.
    ASSERT_EQ(zip_close(z), 0) << zip_error_strerror(zip_get_error(z));
  }

  QTemporaryDir tmp_;
};

TEST_F(ZipTest, WachtwoordHeenEnTerugMetKaleNaam) {
  std::string map = Map("db");
  // Noise with a readable marker behind it, 50000 + 18 bytes in all. The marker is searched for in
  // the raw archive further on, and the CR LF pairs would reveal a conversion of line ends.
  std::string inhoud = Gegevens(50000, 7) + "\r\n[<<>>]zord.dba\r\n";
  SchrijfBestand(map + "/demo.bck", inhoud);
  std::string archief = Pad("demo.zip");
  ASSERT_EQ(Pak(archief, map + "/demo.bck", "a8d2e6b0-7f31"), 1);

  Zip::TZip zip;
  zip.SetZipFileName(archief);
  ASSERT_EQ(zip.Count(), 1);
  Zip::TFileInfo info = zip.GetFileInfo(0);
  EXPECT_EQ(info.FileName, "demo.bck");  // no folder stored
  EXPECT_TRUE(info.Encrypted);
  EXPECT_EQ(info.CompressionMethod(), 99);  // the AES marker
  EXPECT_EQ(info.UncompressedSize(), inhoud.size());
  EXPECT_EQ(LeesBestand(archief).find("zord.dba"), std::string::npos) << "stored in clear";

  std::string uit = Map("uit");
  // An older file of the same name is already there, and extracting has to replace it without
  // leaving a second file.
  SchrijfBestand(uit + "/demo.bck", "een oudere uitgave");
  EXPECT_EQ(PakUit(archief, uit, "a8d2e6b0-7f31"), std::make_pair(1, 0));
  EXPECT_EQ(LeesBestand(uit + "/demo.bck"), inhoud);
  EXPECT_EQ(Inhoud(uit), std::vector<std::string>{"demo.bck"});
  // The umask can only be read by setting it, so it is put back at once. With a mask of 022 the
  // extracted file must have rights 0644.
  mode_t masker = ::umask(0);
  ::umask(masker);
  EXPECT_EQ(fs::status(uit + "/demo.bck").permissions() & fs::perms::all, fs::perms(0666 & ~masker))
      << "not left with the private rights of a temporary file";
}

// Archives written earlier or elsewhere: AES of each strength and the
// traditional encryption are read with the same password.
TEST_F(ZipTest, LeestVersleuteldeArchieven) {
  struct Geval {
    const char* naam;
    uint16_t methode;
  } gevallen[] = {
      {"trad", ZIP_EM_TRAD_PKWARE}, {"aes128", ZIP_EM_AES_128},
      {"aes256", ZIP_EM_AES_256},   {"open", ZIP_EM_NONE},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // The 1 asks whether this libzip can encrypt with the method, which MaakArchief needs. A build
    // without it fails here with a clear cause.
    ASSERT_EQ(zip_encryption_method_supported(g.methode, 1), 1);
    std::string archief = Pad(std::string(g.naam) + ".zip");
    std::string inhoud = Gegevens(3000, 11);
    // The second entry does not match "*.bck", so the expected count stays 1.
    MaakArchief(archief, {{"x.bck", inhoud}, {"lees.txt", "niet mee"}}, g.methode, "geheim");
    std::string uit = Map(std::string("uit_") + g.naam);
    EXPECT_EQ(PakUit(archief, uit, "geheim"), std::make_pair(1, 0));
    EXPECT_EQ(LeesBestand(uit + "/x.bck"), inhoud);
    EXPECT_EQ(Inhoud(uit), std::vector<std::string>{"x.bck"}) << "only the mask is extracted";
  }
}

// Covers a wrong password for both kinds of encryption and an absent one for AES. Each must give
// no extracted files and one error, and leave the target folder as it was.
TEST_F(ZipTest, FoutWachtwoordSchrijftNietsEnTeltFout) {
  struct Geval {
    const char* naam;
    uint16_t methode;
    const char* gegeven;
  } gevallen[] = {
      {"aes256", ZIP_EM_AES_256, "verkeerd"},
      {"trad", ZIP_EM_TRAD_PKWARE, "verkeerd"},
      {"aes256_geen", ZIP_EM_AES_256, ""},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    std::string archief = Pad(std::string(g.naam) + ".zip");
    MaakArchief(archief, {{"x.bck", Gegevens(4000, 3)}}, g.methode, "geheim");
    std::string uit = Map(std::string("uit_") + g.naam);
    SchrijfBestand(uit + "/x.bck", "vorige");
    EXPECT_EQ(PakUit(archief, uit, g.gegeven), std::make_pair(0, 1));
    EXPECT_EQ(LeesBestand(uit + "/x.bck"), "vorige") << "an existing file is kept";
    EXPECT_EQ(Inhoud(uit), std::vector<std::string>{"x.bck"}) << "no half-written file left";
  }
}

TEST_F(ZipTest, ToevoegenVervangtItemVanDezelfdeNaam) {
  std::string archief = Pad("db.zip");
  SchrijfBestand(Map("a") + "/db.bck", "eerste");
  SchrijfBestand(Map("b") + "/db.bck", "tweede, langer dan het eerste");
  SchrijfBestand(Pad("ander.bck"), "ander");
  // Entries are stored under their bare name, so a/db.bck and b/db.bck are the same entry. The
  // other file is added in between to show what replacing does to the order.
  ASSERT_EQ(Pak(archief, Pad("a/db.bck"), "pw"), 1);
  ASSERT_EQ(Pak(archief, Pad("ander.bck"), "pw"), 1);
  ASSERT_EQ(Pak(archief, Pad("b/db.bck"), "pw"), 1);

  Zip::TZip zip;
  zip.SetZipFileName(archief);
  // Three adds leave two entries, and the replaced one keeps index 0 instead of moving to the end.
  ASSERT_EQ(zip.Count(), 2);
  EXPECT_EQ(zip.GetFileInfo(0).FileName, "db.bck");
  EXPECT_EQ(zip.GetFileInfo(1).FileName, "ander.bck");
  std::string uit = Map("uit");
  EXPECT_EQ(PakUit(archief, uit, "pw"), std::make_pair(2, 0));
  EXPECT_EQ(LeesBestand(uit + "/db.bck"), "tweede, langer dan het eerste");
}

TEST_F(ZipTest, RelatieveNamenKomenUitDeHoofdmap) {
  SchrijfBestand(Map("bron") + "/r.bck", "uit de hoofdmap");
  Zip::TZip zip;
  zip.SetZipFileName(Pad("r.zip"));
  zip.ShowProgress = false;
  // The relative name below is looked up in this folder, not in the working directory. Add clears
  // RootDir, so it has to be set again for every add.
  zip.RootDir = Pad("bron");
  zip.FileSpecs = {"r.bck"};
  ASSERT_EQ(zip.Add(), 1);
  EXPECT_EQ(zip.RootDir, "") << "cleared after the add";
  ASSERT_EQ(zip.Count(), 1);
  EXPECT_EQ(zip.GetFileInfo(0).FileName, "r.bck");
  EXPECT_FALSE(zip.GetFileInfo(0).Encrypted) << "no password, no encryption";
  EXPECT_EQ(PakUit(Pad("r.zip"), Map("uit"), ""), std::make_pair(1, 0));
  EXPECT_EQ(LeesBestand(Pad("uit/r.bck")), "uit de hoofdmap");
}

// Names from a DOS host are in the DOS code page: shown and written in
// Windows-1252, so the caller finds the file under the name it reads.
TEST_F(ZipTest, DosNamenWordenOmgezet) {
  // The system and version bytes together decide about conversion. In the DOS code page 0x82 is an
  // e with acute accent, which is 0xE9 in Windows-1252. For system 11 the version matters too: 50
  // is converted, 20 is not.
  struct Geval {
    uint8_t host;
    uint8_t versie;
    const char* verwacht;
  } gevallen[] = {
      {0, 20, "caf\xE9.bck"},   // MS-DOS
      {6, 20, "caf\xE9.bck"},   // OS/2 HPFS
      {11, 50, "caf\xE9.bck"},  // NTFS, as an old packer wrote it
      {11, 20, "caf\x82.bck"},
      {3, 63, "caf\x82.bck"},   // Unix: bytes as stored
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(static_cast<int>(g.host));
    std::string archief = Pad("dos" + std::to_string(g.host) + "_" + std::to_string(g.versie) + ".zip");
    MaakArchief(archief, {{"caf\x82.bck", "inhoud"}}, ZIP_EM_NONE, nullptr);
    std::string bytes = LeesBestand(archief);
    // Signature of a central directory record. The archive has one entry, so the first match is
    // the right one.
    size_t cd = bytes.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(cd, std::string::npos);
    // Bytes 4 and 5 of that record tell who made the entry: first the version, then the host
    // system. libzip fills in its own values, so they are overwritten here to imitate other
    // packers.
    bytes[cd + 4] = static_cast<char>(g.versie);
    bytes[cd + 5] = static_cast<char>(g.host);
    SchrijfBestand(archief, bytes);

    Zip::TZip zip;
    zip.SetZipFileName(archief);
    ASSERT_EQ(zip.Count(), 1);
    EXPECT_EQ(zip.GetFileInfo(0).FileName, g.verwacht);
    std::string uit = Map("uit" + std::to_string(g.host) + "_" + std::to_string(g.versie));
    EXPECT_EQ(PakUit(archief, uit, ""), std::make_pair(1, 0));
    EXPECT_EQ(Inhoud(uit), std::vector<std::string>{g.verwacht});
  }
}

TEST_F(ZipTest, OntbrekendArchiefWordtLeegEnLeesbaar) {
  std::string archief = Pad("nieuw.zip");
  {
    Zip::TZip zip;
    // Opening a name that does not exist creates the archive at once, as the bytes read below
    // show.
    zip.SetZipFileName(archief);
    EXPECT_EQ(zip.Count(), 0);
    EXPECT_EQ(zip.EOCHInfo().Position, 0);
    std::string bytes = LeesBestand(archief);
    // An empty archive is just the end record: 4 signature bytes and 18 zero bytes, 22 in all,
    // starting at position 0.
    EXPECT_EQ(bytes, std::string("PK\x05\x06", 4) + std::string(18, '\0'));
    zip.FileSpecs = {"*.bck"};
    EXPECT_EQ(zip.Extract(), 0);
    EXPECT_TRUE(zip.FileSpecs.empty());
  }
  // Other readers take it as an archive without entries.
  int fout = 0;
  // ZIP_CHECKCONS adds stricter consistency checks, so a merely tolerated file would not pass.
  zip_t* z = zip_open(archief.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &fout);
  ASSERT_NE(z, nullptr) << fout;
  EXPECT_EQ(zip_get_num_entries(z, 0), 0);
  zip_discard(z);
  // And the first add goes into it.
  SchrijfBestand(Pad("een.bck"), "een");
  EXPECT_EQ(Pak(archief, Pad("een.bck"), "pw"), 1);
  EXPECT_EQ(PakUit(archief, Map("uit"), "pw"), std::make_pair(1, 0));
}

TEST_F(ZipTest, EindrecordAchterCommentaarWordtGevonden) {
  std::string archief = Pad("commentaar.zip");
  // 65513 bytes of comment and the 22 bytes of the end record make 65535. The search from the end
  // of the file must therefore reach that far back to find the signature.
  MaakArchief(archief, {{"x.bck", "inhoud"}}, ZIP_EM_NONE, nullptr, std::string(65513, 'c'));
  Zip::TZip zip;
  zip.SetZipFileName(archief);
  EXPECT_EQ(zip.Count(), 1);
  EXPECT_EQ(zip.EOCHInfo().Comment.size(), 65513u);
}

TEST_F(ZipTest, OngeldigBestandGeeftFout) {
  SchrijfBestand(Pad("tekst.zip"), "dit is geen archief, alleen wat tekst");
  Zip::TZip zip;
  // Written out with try because the message is compared too: the quoted path, a line break and
  // the reason.
  try {
    zip.SetZipFileName(Pad("tekst.zip"));
    FAIL() << "no error";
  } catch (const Zip::ZipException& e) {
    EXPECT_EQ(std::string(e.what()), "\"" + Pad("tekst.zip") + "\"\nis not a valid Zip file.");
  }
  // A missing archive is normally created, but not when its folder does not exist.
  EXPECT_THROW(zip.SetZipFileName(Pad("geen/map/x.zip")), Zip::ZipException);
}

// A cancelled or failed add leaves the archive byte for byte as it was.
TEST_F(ZipTest, AfgebrokenOfMislukteToevoegingLaatArchiefOngemoeid) {
  std::string archief = Pad("db.zip");
  SchrijfBestand(Pad("oud.bck"), "oud");
  ASSERT_EQ(Pak(archief, Pad("oud.bck"), "pw"), 1);
  const std::string voor = LeesBestand(archief);
  // 3 << 20 is 3145728 bytes that hardly compress, enough for several progress reports before the
  // add is done.
  SchrijfBestand(Pad("groot.bck"), Gegevens(3 << 20, 5));
  // Taken after groot.bck is written, so any extra name found later must come from the add itself.
  const std::vector<std::string> mapVoor = Inhoud(tmp_.path().toStdString());

  enum class Hoe { Gebeurtenis, Knop, OntbrekendBestand };
  for (Hoe hoe : {Hoe::Gebeurtenis, Hoe::Knop, Hoe::OntbrekendBestand}) {
    SCOPED_TRACE(static_cast<int>(hoe));
    Zip::TZip zip;
    zip.SetZipFileName(archief);
    zip.SetPassword("pw");
    // The progress window is needed only for the case that presses its cancel button; the first
    // case cancels through the field.
    zip.ShowProgress = hoe == Hoe::Knop;
    int voortgang = 0;
    zip.OnProgress = [&](Zip::TZip& z, const std::string& naam, int64_t, int64_t totaal) {
      EXPECT_EQ(naam, "groot.bck");
      EXPECT_EQ(totaal, 3 << 20);
      // Lets two reports pass, so the cancel arrives while the add is already under way.
      if (++voortgang < 3) return;
      if (hoe == Hoe::Knop) {
        ASSERT_NE(z.ProgressForm(), nullptr);
        z.ProgressForm()->CancelClick();
      } else {
        z.Cancelled = true;
      }
    };
    if (hoe == Hoe::OntbrekendBestand) {
      // The missing file stands second, so the error must also undo the add when a good file comes
      // before it.
      zip.FileSpecs = {Pad("groot.bck"), Pad("weg.bck")};
      EXPECT_THROW(zip.Add(), Zip::ZipException);
    } else {
      zip.FileSpecs = {Pad("groot.bck")};
      EXPECT_EQ(zip.Add(), 0);
      EXPECT_TRUE(zip.Cancelled);
      EXPECT_GE(voortgang, 3);
    }
    EXPECT_EQ(LeesBestand(archief), voor);
    EXPECT_EQ(Inhoud(tmp_.path().toStdString()), mapVoor) << "no temporary file left";
    // The list is cleared on both ways out, after a cancel and after an exception.
    EXPECT_TRUE(zip.FileSpecs.empty());
  }
  EXPECT_EQ(PakUit(archief, Map("uit"), "pw"), std::make_pair(1, 0));
  EXPECT_EQ(LeesBestand(Pad("uit/oud.bck")), "oud");
}

// Entry names with a folder part or ".." would be written outside the
// extract folder: they are logged and skipped.
TEST_F(ZipTest, OnveiligeItemnamenWordenOvergeslagen) {
  std::string archief = Pad("kwaad.zip");
  // Four names that point outside the folder or into a subfolder, with both kinds of slash, and
  // one plain name that must still be extracted after them.
  MaakArchief(archief,
              {{"../x.bck", "buiten"}, {"sub/y.bck", "map"}, {"..\\z.bck", "ook buiten"},
               {"/tmp/abs.bck", "absoluut"}, {"goed.bck", "goed"}},
              ZIP_EM_AES_256, "pw");
  // One level deeper than usual, so that "../x.bck" would land in werk, inside the temporary
  // folder, where the listing below would show it.
  std::string uit = Map("werk/uit");
  // Must exist before the extract, because it collects the log lines that are searched afterwards.
  platform::BerichtVanger vanger;
  EXPECT_EQ(PakUit(archief, uit, "pw"), std::make_pair(1, 4)) << "each skipped entry counts as an error";
  EXPECT_EQ(Inhoud(uit), std::vector<std::string>{"goed.bck"});
  EXPECT_EQ(Inhoud(Pad("werk")), std::vector<std::string>{"uit"});
  EXPECT_FALSE(fs::exists(Pad("x.bck")));
  std::string log;
  for (const auto& r : vanger.logregels) log += r + "\n";
  for (const char* naam : {"../x.bck", "sub/y.bck", "..\\z.bck", "/tmp/abs.bck"})
    EXPECT_NE(log.find(naam), std::string::npos) << naam;
}

TEST_F(ZipTest, WeigeringenEnArgumentfouten) {
  platform::BerichtVanger vanger;
  Zip::TZip zip;
  // No archive is open yet. Add reports this as a message and returns 0; it does not throw.
  zip.FileSpecs = {"x"};
  EXPECT_EQ(zip.Add(), 0);
  EXPECT_TRUE(vanger.Bevat("A Zip file must be openned or created before\nAdding, Deleting or Extracting files."));

  zip.SetZipFileName(Pad("a.zip"));
  // The "x" set earlier is gone by now, so this add stops on an empty selection.
  EXPECT_EQ(zip.Add(), 0);
  EXPECT_TRUE(vanger.Bevat("No files have been selected."));

  // 80 characters is the longest password accepted; 81 throws.
  EXPECT_THROW(zip.SetPassword(std::string(81, 'p')), Zip::ZipException);
  zip.SetPassword(std::string(80, 'p'));
  EXPECT_EQ(zip.Password().size(), 80u);
  zip.SetZipFileName(Pad("a.zip"));
  EXPECT_EQ(zip.Password(), "") << "opening an archive clears the password";
  // The archive was created empty, so even index 0 is out of range.
  EXPECT_THROW(zip.GetFileInfo(0), Zip::ZipException);

  SchrijfBestand(Pad("een.bck"), "een");
  ASSERT_EQ(Pak(Pad("a.zip"), Pad("een.bck"), "pw"), 1);
  Zip::TZip lezer;
  lezer.SetZipFileName(Pad("a.zip"));
  // Extract does not create a missing target folder: it gives a message and returns 0.
  lezer.ExtractDir = Pad("bestaat_niet");
  lezer.FileSpecs = {"*.bck"};
  EXPECT_EQ(lezer.Extract(), 0);
  EXPECT_TRUE(vanger.Bevat("Unable to extract files to:\n\"" + Pad("bestaat_niet") + "\"\nThis folder does not exist."));
}

}  // namespace zip_test

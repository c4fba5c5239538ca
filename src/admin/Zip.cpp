/*
 * Opens zip archives, parses their central directory by hand into entry records, and leaves adding
 * and extracting to libzip. SetZipFileName comes first: it resets the state, creates an empty
 * archive when needed and fills the end record that Add and Extract test for multi-disk archives.
 * Both operations run as a batch that sets the totals, announces files, reports bytes and closes
 * the progress window. That window only raises the Cancelled flag, which the running operation
 * checks between steps because event processing happens inside its loops. Broken archives and
 * failed adds raise ZipException, while a failed entry during extraction is counted and skipped.
 */
#include "Zip.h"

#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "mappen.h"

namespace Zip {

namespace {

const char* const kMeerdereSchijven =
    "Cannot Add, Delete or Extract from a multiple disk Zip file...\n"
    "Merge this Zip file onto the hard disk before retrying.";

// Zip numbers are little-endian, so the bytes 0x34 0x12 give 0x1234 whatever the byte order of the
// machine.
uint16_t Lees16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Lees32(const uint8_t* p) {
  // Each byte is widened to unsigned before shifting; a top byte of 0x80 or more would otherwise
  // be shifted into the sign bit of an int.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The upper half of the DOS code page in Windows-1252; what that has no
// letter for becomes "_".
const uint8_t kOemNaarAnsi[128] = {
    0xC7, 0xFC, 0xE9, 0xE2, 0xE4, 0xE0, 0xE5, 0xE7, 0xEA, 0xEB, 0xE8, 0xEF,
    0xEE, 0xEC, 0xC4, 0xC5, 0xC9, 0xE6, 0xC6, 0xF4, 0xF6, 0xF2, 0xFB, 0xF9,
    0xFF, 0xD6, 0xDC, 0xA2, 0xA3, 0xA5, 0x5F, 0x83, 0xE1, 0xED, 0xF3, 0xFA,
    0xF1, 0xD1, 0xAA, 0xBA, 0xBF, 0x5F, 0xAC, 0xBD, 0xBC, 0xA1, 0xAB, 0xBB,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0xDF, 0x5F, 0x5F, 0x5F, 0x5F, 0xB5, 0x5F, 0x5F, 0x5F, 0x5F, 0x5F,
    0x5F, 0x5F, 0x5F, 0x5F, 0x5F, 0xB1, 0x5F, 0x5F, 0x5F, 0x5F, 0xF7, 0x5F,
    0xB0, 0x5F, 0xB7, 0x5F, 0x5F, 0xB2, 0x5F, 0xA0,
};

std::string Geciteerd(const std::string& pad) { return "\"" + pad + "\""; }

ZipException GeenZip(const std::string& pad) {
  return ZipException(Geciteerd(pad) + "\nis not a valid Zip file.");
}

std::string LibzipFout(zip_t* z) {
  zip_error_t* e = zip_get_error(z);
  return e ? zip_error_strerror(e) : "unknown error";
}

// For a failed zip_open, which gives a code but no archive to ask. The text is copied into a
// string before zip_error_fini releases what the error holds.
std::string LibzipFout(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  std::string tekst = zip_error_strerror(&e);
  zip_error_fini(&e);
  return tekst;
}

// False for a missing path as well as for a plain file; a symbolic link is followed to its target.
bool IsMap(const std::string& pad) {
  struct stat st{};
  return ::stat(pad.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Cuts at the last separator of either kind, so "a/b\c.txt" gives "c.txt". A path that ends in a
// separator gives an empty name.
std::string BareNaam(const std::string& pad) {
  size_t p = pad.find_last_of("/\\");
  return p == std::string::npos ? pad : pad.substr(p + 1);
}

// "a.zip" gives ".", "/a.zip" gives "/" and "/x/a.zip" gives "/x", so the result can be used as a
// folder in each case.
std::string MapVan(const std::string& pad) {
  size_t p = pad.find_last_of('/');
  if (p == std::string::npos) return ".";
  return p == 0 ? "/" : pad.substr(0, p);
}

}  // namespace

// Replaces byte for byte, so the length stays the same and ASCII is untouched. Byte 0x81 takes
// index 1 of the table and becomes 0xFC. The cast to unsigned is needed because a signed char
// would never reach 0x80.
std::string TZip::OemToAnsiName(const std::string& naam) {
  std::string uit = naam;
  for (char& c : uit) {
    auto b = static_cast<uint8_t>(c);
    if (b >= 0x80) c = static_cast<char>(kOemNaarAnsi[b - 0x80]);
  }
  return uit;
}

// These getters decode the stored header on demand; the offsets count from the entry signature at
// byte 0.
uint16_t TFileInfo::VersionMadeBy() const { return Lees16(&Header[4]); }
uint16_t TFileInfo::Flag() const { return Lees16(&Header[8]); }
uint16_t TFileInfo::CompressionMethod() const { return Lees16(&Header[10]); }
uint32_t TFileInfo::Crc32() const { return Lees32(&Header[16]); }
uint32_t TFileInfo::CompressedSize() const { return Lees32(&Header[20]); }
uint32_t TFileInfo::UncompressedSize() const { return Lees32(&Header[24]); }

TZip::TZip() = default;

// Defined here, where TProgressForm is a complete type, because destroying progress_ deletes the
// window.
TZip::~TZip() = default;

// Drops everything known of the previous archive before looking at the new one. An empty path
// therefore just closes. When creating or reading throws, the new path is already set and
// OnArchiveChanged is not called.
void TZip::SetZipFileName(const std::string& pad) {
  password_.clear();
  oem_ = false;
  eoch_ = TEOCHInfo{};
  entries_.clear();
  zipFileName_ = pad;
  if (!pad.empty()) {
    if (!platform::BestaatBestand(pad) && !IsMap(pad)) {
      // An archive without entries is only its end record.
      static const uint8_t leeg[22] = {0x50, 0x4B, 0x05, 0x06};
      std::FILE* f = std::fopen(pad.c_str(), "wb");
      bool goed = f && std::fwrite(leeg, 1, sizeof leeg, f) == sizeof leeg;
      if (f && std::fclose(f) != 0) goed = false;
      if (!goed) {
        // Removes the partly written file, so that a later open does not find a broken archive in
        // its place.
        if (f) std::remove(pad.c_str());
        throw ZipException("Unable to create \n" + Geciteerd(pad));
      }
    }
    ReadDirectory();
  }
  if (OnArchiveChanged) OnArchiveChanged(*this);
}

// A password that is too long throws before the assignment, so the earlier one stays in force.
void TZip::SetPassword(const std::string& wachtwoord) {
  if (wachtwoord.size() > 80) throw ZipException("Passwords must be 80 characters or less.");
  password_ = wachtwoord;
}

TFileInfo TZip::GetFileInfo(int i) const {
  if (i < 0 || i >= Count()) throw ZipException("Index range error");
  return entries_[static_cast<size_t>(i)];
}

void TZip::ReadDirectory() {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(zipFileName_.c_str(), "rb"), &std::fclose);
  // The folder test is separate because fopen can succeed on a folder when it is opened for
  // reading.
  if (!f || IsMap(zipFileName_)) throw GeenZip(zipFileName_);
  std::fseek(f.get(), 0, SEEK_END);
  int64_t grootte = std::ftell(f.get());
  if (!FindEndOfCentralDir(f.get(), grootte)) throw GeenZip(zipFileName_);

  uint8_t r[22];
  std::fseek(f.get(), static_cast<long>(eoch_.Position), SEEK_SET);
  if (std::fread(r, 1, 22, f.get()) != 22) throw GeenZip(zipFileName_);
  eoch_.Signature = Lees32(r);
  eoch_.ThisDiskNr = Lees16(r + 4);
  eoch_.CentralDirDiskNr = Lees16(r + 6);
  eoch_.EntriesThisDisk = Lees16(r + 8);
  eoch_.TotalEntries = Lees16(r + 10);
  eoch_.CentralDirSize = Lees32(r + 12);
  eoch_.CentralDirOffset = Lees32(r + 16);
  eoch_.CommentLen = Lees16(r + 20);
  // A sanity check on the record found: disk numbers this high are taken as a sign that the
  // signature matched by chance in other data.
  if (eoch_.ThisDiskNr > 1000 || eoch_.CentralDirDiskNr > 1000) throw GeenZip(zipFileName_);

  std::string commentaar(eoch_.CommentLen, '\0');
  // A comment that is cut short is dropped without rejecting the archive, since the entries do not
  // depend on it.
  if (eoch_.CommentLen > 0 &&
      std::fread(commentaar.data(), 1, commentaar.size(), f.get()) != commentaar.size())
    commentaar.clear();
  eoch_.Comment = commentaar;

  if (eoch_.TotalEntries > 0) {
    try {
      ReadCentralDir(f.get());
    } catch (const ZipException&) {
      // Entries read before the failure are thrown away, so callers never see half a directory.
      // The empty messages thrown inside ReadCentralDir are replaced by this one text.
      entries_.clear();
      throw ZipException("Error reading CentralFileHeader.");
    }
  }
  // Has to wait until here, because ReadCentralDir sets oem_ from the first entry.
  if (oem_) eoch_.Comment = OemToAnsiName(eoch_.Comment);
}

// Tries the last 22 bytes first, which is where the record lies when the archive has no comment.
// Only the position is stored; ReadDirectory reads the fields from there.
bool TZip::FindEndOfCentralDir(std::FILE* f, int64_t grootte) {
  if (grootte < 22) return false;
  uint8_t r[22];
  std::fseek(f, static_cast<long>(grootte - 22), SEEK_SET);
  if (std::fread(r, 1, 22, f) == 22 && Lees32(r) == EndOfCentralDirSig) {
    eoch_.Position = grootte - 22;
    return true;
  }
  // A comment follows the record: search backwards through the tail.
  int64_t n = std::min<int64_t>(grootte, 65535);
  std::vector<uint8_t> staart(static_cast<size_t>(n));
  std::fseek(f, static_cast<long>(grootte - n), SEEK_SET);
  if (std::fread(staart.data(), 1, staart.size(), f) != staart.size()) return false;
  // Starts at the last place where a whole record fits and takes the match nearest the end. In a
  // file of 1000 bytes with a 10-byte comment, i runs from 978 down to 968, and Position becomes
  // 1000 - 1000 + 968 = 968.
  for (int64_t i = n - 22; i >= 0; --i) {
    if (Lees32(&staart[static_cast<size_t>(i)]) == EndOfCentralDirSig) {
      eoch_.Position = grootte - n + i;
      return true;
    }
  }
  return false;
}

void TZip::ReadCentralDir(std::FILE* f) {
  // For a single disk the start is counted back from the end record instead of taken from the
  // stored offset, so data placed before the archive does no harm. A record at 5000 with a
  // directory of 300 bytes gives 4700, also when the stored offset says 4200.
  int64_t pos = eoch_.ThisDiskNr != 0 ? int64_t{eoch_.CentralDirOffset}
                                      : eoch_.Position - int64_t{eoch_.CentralDirSize};
  if (pos < 0 || std::fseek(f, static_cast<long>(pos), SEEK_SET) != 0) throw ZipException("");
  auto lees = [f](std::string& doel, size_t n) {
    doel.assign(n, '\0');
    if (n > 0 && std::fread(doel.data(), 1, n, f) != n) throw ZipException("");
  };
  for (unsigned i = 0; i < eoch_.TotalEntries; ++i) {
    TFileInfo info;
    if (std::fread(info.Header.data(), 1, 46, f) != 46) throw ZipException("");
    if (Lees32(info.Header.data()) != CentralFileHeaderSig) throw ZipException("");
    info.Encrypted = (info.Flag() & 1) != 0;
    // The first entry decides for the whole archive. Version 0x0014 has host 0 and turns
    // conversion on; 0x0314 has host 3 and leaves it off.
    if (i == 0) {
      // Archives made on DOS or OS/2 hold their names in the DOS code page.
      uint8_t host = static_cast<uint8_t>(info.VersionMadeBy() >> 8);
      uint8_t versie = static_cast<uint8_t>(info.VersionMadeBy() & 0xFF);
      oem_ = host == 0 || host == 6 || (host == 11 && versie == 50);
    }
    // The three fields follow the header in this order and without separators. Each must be read
    // in full, even when empty, or the next header would be read from the wrong place.
    lees(info.FileName, Lees16(&info.Header[28]));
    lees(info.ExtraField, Lees16(&info.Header[30]));
    lees(info.FileComment, Lees16(&info.Header[32]));
    if (oem_) {
      info.FileName = OemToAnsiName(info.FileName);
      info.FileComment = OemToAnsiName(info.FileComment);
    }
    for (char& c : info.FileName)
      if (c == '/') c = '\\';
    entries_.push_back(std::move(info));
  }
}

// True means refused: the user has then been told why, and the caller only has to stop.
bool TZip::WeigerBewerking() {
  const char* tekst = nullptr;
  if (zipFileName_.empty())
    tekst = "A Zip file must be openned or created before\nAdding, Deleting or Extracting files.";
  else if (FileSpecs.empty())
    tekst = "No files have been selected.";
  else if (eoch_.ThisDiskNr != 0)
    tekst = kMeerdereSchijven;
  if (!tekst) return false;
  platform::Bericht(tekst, platform::BerichtSoort::Informatie, platform::mbOK);
  return true;
}

void TZip::BeginBatch(int aantal, int64_t bytes) {
  batchCount_ = aantal;
  batchBytes_ = bytes;
  bytesDone_ = 0;
  skipped_ = 0;
  ErrorCount = 0;
  // Maps bytes onto the bar's range of 0 to 65535. A batch of 131070 bytes gives 0.5, so 65535
  // bytes done puts the bar at 32767. An empty batch gets 1 to avoid dividing by zero.
  scale_ = bytes == 0 ? 1.0f : 65535.0f / static_cast<float>(bytes);
  if (ShowProgress) {
    progress_ = std::make_unique<TProgressForm>(*this);
    progress_->show();
  }
}

void TZip::BeginBestand(const std::string& naam, int64_t grootte) {
  huidigBestand_ = naam;
  if (OnBeginFile) OnBeginFile(*this, naam, grootte, batchCount_, batchBytes_);
  if (progress_) progress_->ZetTekst(naam);
  // Lets a waiting click on Cancel through, so callers must test Cancelled after this call.
  QCoreApplication::processEvents();
}

void TZip::Voortgang(int64_t bytesDone) {
  // After a cancel no more progress is reported, even if libzip still calls back while it winds
  // down.
  if (Cancelled) return;
  bytesDone_ = bytesDone;
  if (OnProgress) OnProgress(*this, huidigBestand_, bytesDone_, batchBytes_);
  if (progress_) progress_->ZetPositie(static_cast<int>(static_cast<float>(bytesDone_) * scale_));
  // Keeps the window alive; the Cancel button takes effect here.
  QCoreApplication::processEvents();
}

void TZip::EindeBatch() {
  if (OnEndBatch) OnEndBatch(*this, skipped_, batchCount_, batchBytes_);
  VerbergVoortgang();
}

void TZip::VerbergVoortgang() { progress_.reset(); }

int TZip::Add() {
  // The destructor runs on every way out, exceptions and refusals included, so file names and root
  // folder never carry over into the next call.
  struct Afsluiten {
    TZip& z;
    ~Afsluiten() {
      z.FileSpecs.clear();
      z.RootDir.clear();
      z.VerbergVoortgang();
    }
  } afsluiten{*this};
  if (WeigerBewerking()) return 0;
  Cancelled = false;

  // Relative names are taken from the root folder when one is given.
  std::vector<std::string> bestanden;
  int64_t totaal = 0;
  for (const std::string& spec : FileSpecs) {
    std::string pad = spec;
    if (!RootDir.empty() && IsMap(RootDir) && !pad.empty() && pad[0] != '/')
      pad = RootDir + (RootDir.back() == '/' ? "" : "/") + pad;
    struct stat st{};
    // All files are checked and totalled before the archive is opened, so one missing file or a
    // folder in the list stops the add before any change.
    if (::stat(pad.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
      throw ZipException("Unable to read " + Geciteerd(pad));
    totaal += st.st_size;
    bestanden.push_back(pad);
  }

  int fout = 0;
  zip_t* z = zip_open(zipFileName_.c_str(), 0, &fout);
  if (!z) throw ZipException(Geciteerd(zipFileName_) + "\n" + LibzipFout(fout));
  // Until zip_close succeeds nothing is written to the archive; zip_discard
  // drops every change.
  auto fouteAfloop = [&](const std::string& tekst) {
    zip_discard(z);
    throw ZipException(tekst);
  };

  BeginBatch(static_cast<int>(bestanden.size()), totaal);
  for (const std::string& pad : bestanden) {
    std::string naam = BareNaam(pad);
    if (!U_basis::IsEnkeleMapNaam(naam)) fouteAfloop("Invalid file name " + Geciteerd(naam));
    // libzip reads the file only during zip_close, so it must stay in place until then. The length
    // -1 means up to the end of the file.
    zip_source_t* bron = zip_source_file(z, pad.c_str(), 0, -1);
    if (!bron) fouteAfloop(Geciteerd(pad) + "\n" + LibzipFout(z));
    zip_int64_t idx = zip_file_add(z, naam.c_str(), bron, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS);
    if (idx < 0) {
      // The archive owns the source only after a successful zip_file_add; on failure it must be
      // freed here.
      zip_source_free(bron);
      fouteAfloop(Geciteerd(naam) + "\n" + LibzipFout(z));
    }
    if (zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 9) != 0 ||
        (!password_.empty() &&
         zip_file_set_encryption(z, static_cast<zip_uint64_t>(idx), ZIP_EM_AES_256, password_.c_str()) != 0))
      fouteAfloop(Geciteerd(naam) + "\n" + LibzipFout(z));
    struct stat st{};
    ::stat(pad.c_str(), &st);
    BeginBestand(naam, st.st_size);
    if (Cancelled) {
      zip_discard(z);
      return 0;
    }
  }

  // The share done runs from 0 to 1 and is turned back into bytes: 0.25 of a batch of 4000 reports
  // 1000. The step of 0.01 limits how often libzip calls.
  zip_register_progress_callback_with_state(
      z, 0.01,
      [](zip_t*, double deel, void* ud) {
        auto* zip = static_cast<TZip*>(ud);
        zip->Voortgang(static_cast<int64_t>(deel * static_cast<double>(zip->batchBytes_)));
      },
      nullptr, this);
  zip_register_cancel_callback_with_state(
      z, [](zip_t*, void* ud) { return static_cast<TZip*>(ud)->Cancelled ? 1 : 0; }, nullptr, this);

  if (zip_close(z) != 0) {
    // The text is fetched first because zip_discard frees the archive that holds the error. A
    // cancel also ends up here, and returns 0 instead of throwing.
    std::string tekst = LibzipFout(z);
    zip_discard(z);
    if (Cancelled) return 0;
    throw ZipException(Geciteerd(zipFileName_) + "\n" + tekst);
  }
  EindeBatch();
  ReadDirectory();
  if (OnArchiveChanged) OnArchiveChanged(*this);
  return static_cast<int>(bestanden.size());
}

int TZip::Extract() {
  struct Afsluiten {
    TZip& z;
    ~Afsluiten() {
      z.FileSpecs.clear();
      z.VerbergVoortgang();
    }
  } afsluiten{*this};
  Cancelled = false;
  if (entries_.empty()) return 0;
  if (eoch_.ThisDiskNr != 0) {
    platform::Bericht(kMeerdereSchijven, platform::BerichtSoort::Informatie, platform::mbOK);
    return 0;
  }
  if (!ExtractDir.empty() && !IsMap(ExtractDir)) {
    platform::Bericht("Unable to extract files to:\n" + Geciteerd(ExtractDir) + "\nThis folder does not exist.",
                      platform::BerichtSoort::Informatie, platform::mbOK);
    return 0;
  }
  std::string doel = ExtractDir.empty() ? MapVan(zipFileName_) : ExtractDir;
  if (doel.size() > 1 && doel.back() == '/') doel.pop_back();

  int fout = 0;
  zip_t* z = zip_open(zipFileName_.c_str(), ZIP_RDONLY, &fout);
  if (!z) throw ZipException(Geciteerd(zipFileName_) + "\n" + LibzipFout(fout));
  // Opened for reading only, so discarding is the right way to close it on every exit.
  std::unique_ptr<zip_t, void (*)(zip_t*)> archief(z, &zip_discard);
  if (!password_.empty()) zip_set_default_password(z, password_.c_str());

  std::vector<std::string> maskers = FileSpecs;
  // Without masks every entry is a candidate.
  if (maskers.empty()) maskers.push_back("*");
  struct Item {
    zip_uint64_t index;
    std::string naam;
    int64_t grootte;
  };
  std::vector<Item> items;
  int64_t totaal = 0;
  int onveilig = 0;
  zip_int64_t aantal = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < aantal; ++i) {
    zip_stat_t st;
    // Asks for the name as raw bytes, because a name already converted by libzip would be garbled
    // by OemToAnsiName below.
    if (zip_stat_index(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st) != 0 || !st.name) continue;
    std::string naam = st.name;
    if (!naam.empty() && naam.back() == '/') continue;  // a folder entry
    // Written under the name the directory shows.
    if (oem_) naam = OemToAnsiName(naam);
    bool past = false;
    // Case is ignored, so "*.TXT" matches "a.txt". Without FNM_PATHNAME a "*" also matches "/", so
    // names with a folder part get through to the check below.
    for (const std::string& m : maskers)
      past = past || fnmatch(m.c_str(), naam.c_str(), FNM_CASEFOLD) == 0;
    if (!past) continue;
    // Only a single file name is written: a name with a folder part or ".."
    // would land outside the extract folder.
    if (!U_basis::IsEnkeleMapNaam(naam)) {
      platform::LogRegel("Zip: item \"" + naam + "\" overgeslagen, geen enkele bestandsnaam");
      ++onveilig;
      continue;
    }
    items.push_back({static_cast<zip_uint64_t>(i), naam, static_cast<int64_t>(st.size)});
    totaal += static_cast<int64_t>(st.size);
  }

  BeginBatch(static_cast<int>(items.size()), totaal);
  // A skipped unsafe entry counts as an error: the archive is not what its
  // reader expects, and the caller must not take its first entry's name.
  skipped_ = onveilig;
  // Must follow BeginBatch, which sets both counters to zero. Failures in the loop add to them:
  // two refused names and one damaged entry end as 3.
  ErrorCount = onveilig;
  int uitgepakt = 0;
  int64_t klaar = 0;
  for (const Item& item : items) {
    if (Cancelled) break;
    BeginBestand(item.naam, item.grootte);
    // Written beside the target and renamed over it only when whole and
    // checked, so a wrong password or a damaged entry leaves no half file.
    std::string tijdelijk = doel + "/.zzzXXXXXX";
    // Fills in the six X characters inside the string itself, so tijdelijk holds the real name
    // afterwards. Being in the target folder keeps the later rename within one file system.
    int fd = ::mkstemp(tijdelijk.data());
    if (fd >= 0) {
      // mkstemp gives the owner alone access; an extracted file gets the usual rights.
      mode_t masker = ::umask(0);
      ::umask(masker);
      ::fchmod(fd, 0666 & ~masker);
    }
    // If no temporary file could be made, zf stays null and the entry takes the ordinary failure
    // path below.
    zip_file_t* zf = fd >= 0 ? zip_fopen_index(z, item.index, 0) : nullptr;
    bool goed = zf != nullptr;
    char buf[65536];
    while (goed && !Cancelled) {
      zip_int64_t n = zip_fread(zf, buf, sizeof buf);
      if (n < 0) goed = false;
      // Zero is the normal end and leaves goed true; a negative count has already cleared it.
      if (n <= 0) break;
      if (::write(fd, buf, static_cast<size_t>(n)) != n) goed = false;
      klaar += n;
      Voortgang(klaar);
    }
    // Both closes are checked before the rename, since an error may only show up there.
    if (zf && zip_fclose(zf) != 0) goed = false;
    if (fd >= 0 && ::close(fd) != 0) goed = false;
    // The rename replaces an existing file of the same name in one step.
    if (goed && !Cancelled && std::rename(tijdelijk.c_str(), (doel + "/" + item.naam).c_str()) == 0) {
      ++uitgepakt;
      continue;
    }
    if (fd >= 0) ::unlink(tijdelijk.c_str());
    // An entry broken off by a cancel loses its temporary file but is not counted as an error.
    // Entries finished earlier stay on disk and in the result.
    if (!Cancelled) {
      ++skipped_;
      ++ErrorCount;
    }
  }
  EindeBatch();
  return uitgepakt;
}

TProgressForm::TProgressForm(TZip& zip) : zip_(zip) {
  setWindowTitle(QApplication::applicationName());
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setFixedSize(300, 100);
  label_ = new QLabel(QStringLiteral("wait ..."), this);
  label_->move(10, 15);
  label_->adjustSize();
  bar_ = new QProgressBar(this);
  bar_->setGeometry(10, 35, 280, bar_->sizeHint().height());
  bar_->setRange(0, 65535);
  auto* knop = new QPushButton(QStringLiteral("&Cancel"), this);
  knop->setDefault(true);
  knop->adjustSize();
  knop->move((300 - knop->width()) / 2, 60);
  QObject::connect(knop, &QPushButton::clicked, this, [this] { CancelClick(); });
  ZetTekst("wait ...");
  if (QWidget* hoofd = QApplication::activeWindow())
    move(hoofd->geometry().center() - rect().center());
  else if (QScreen* scherm = QApplication::primaryScreen())
    move(scherm->availableGeometry().center() - rect().center());
}

// Centres the text again in the window of 300 pixels: a label 100 wide is placed at x = 100.
void TProgressForm::ZetTekst(const std::string& tekst) {
  label_->setText(platform::NaarQString(tekst));
  label_->adjustSize();
  label_->move((300 - label_->width()) / 2, 15);
}

// Capped at the end of the range, because QProgressBar ignores a value outside it.
void TProgressForm::ZetPositie(int positie) { bar_->setValue(std::min(positie, 65535)); }

// Only hides the window, because TZip owns it and may still update it until the operation notices
// the flag.
void TProgressForm::CancelClick() {
  zip_.Cancelled = true;
  hide();
}

}  // namespace Zip

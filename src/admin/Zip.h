#pragma once
// The zip archive component: opens an archive, reads its directory itself and
// adds or extracts files through libzip. Written entries are protected with
// AES-256 when a password is set; AES and the traditional encryption are read.
// Adding stores a file under its bare name and replaces an entry of the same
// name; a failed or cancelled add leaves the archive as it was. Extracting
// writes only entries that are a single file name.
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QDialog>

class QLabel;
class QProgressBar;

namespace Zip {

struct ZipException : std::runtime_error {
  using std::runtime_error::runtime_error;
};

constexpr uint32_t EndOfCentralDirSig = 0x06054B50;
constexpr uint32_t CentralFileHeaderSig = 0x02014B50;

// A copy of the end-of-central-directory record, its comment and where it lies.
struct TEOCHInfo {
  uint32_t Signature = EndOfCentralDirSig;
  uint16_t ThisDiskNr = 0;
  uint16_t CentralDirDiskNr = 0;
  uint16_t EntriesThisDisk = 0;
  uint16_t TotalEntries = 0;
  uint32_t CentralDirSize = 0;
  uint32_t CentralDirOffset = 0;
  uint16_t CommentLen = 0;
  std::string Comment;
  int64_t Position = -1;
};

// One central-directory entry: the 46-byte header as stored, then what follows it.
struct TFileInfo {
  std::array<uint8_t, 46> Header{};
  bool Encrypted = false;
  std::string FileName;  // every "/" turned into "\"
  std::string ExtraField;
  std::string FileComment;

  uint16_t VersionMadeBy() const;
  uint16_t Flag() const;
  uint16_t CompressionMethod() const;
  uint32_t Crc32() const;
  uint32_t CompressedSize() const;
  uint32_t UncompressedSize() const;
};

class TZip;
using TZEDBeginFileEvent = std::function<void(TZip& Sender, const std::string& Filename,
                                              int64_t FileSize, int BatchCount, int64_t TotalBytesInBatch)>;
using TProgressEvent = std::function<void(TZip& Sender, const std::string& Filename,
                                          int64_t BytesDone, int64_t TotalBytes)>;
using TZEDEndBatchEvent = std::function<void(TZip& Sender, int SkippedCount, int BatchCount,
                                             int64_t TotalBytesInBatch)>;
using TNotifyEvent = std::function<void(TZip& Sender)>;

class TProgressForm;

class TZip {
 public:
  TZip();
  ~TZip();
  TZip(const TZip&) = delete;
  TZip& operator=(const TZip&) = delete;

  // Opens the archive (creating an empty one when the file is missing) and
  // reads its directory. Clears the password: set that afterwards.
  void SetZipFileName(const std::string& pad);
  const std::string& ZipFileName() const { return zipFileName_; }

  void SetPassword(const std::string& wachtwoord);
  const std::string& Password() const { return password_; }

  int Count() const { return static_cast<int>(entries_.size()); }
  TFileInfo GetFileInfo(int i) const;
  const TEOCHInfo& EOCHInfo() const { return eoch_; }
  // Whether the names are in the DOS code page; they are shown in Windows-1252.
  bool OemNames() const { return oem_; }
  static std::string OemToAnsiName(const std::string& naam);

  // Adds the files of FileSpecs; the number added.
  int Add();
  // Extracts the entries whose name matches a mask of FileSpecs; the number extracted.
  int Extract();

  std::vector<std::string> FileSpecs;  // cleared after every operation
  bool ShowProgress = true;
  std::string ExtractDir;
  std::string RootDir;  // names in FileSpecs that are not absolute are taken from here

  bool Cancelled = false;
  int ErrorCount = 0;

  TZEDBeginFileEvent OnBeginFile;
  TProgressEvent OnProgress;
  TZEDEndBatchEvent OnEndBatch;
  TNotifyEvent OnArchiveChanged;

  // The progress window while an operation runs, else null.
  TProgressForm* ProgressForm() const { return progress_.get(); }

 private:
  void ReadDirectory();
  bool FindEndOfCentralDir(std::FILE* f, int64_t grootte);
  void ReadCentralDir(std::FILE* f);
  bool WeigerBewerking();
  void BeginBatch(int aantal, int64_t bytes);
  void BeginBestand(const std::string& naam, int64_t grootte);
  void Voortgang(int64_t bytesDone);
  void EindeBatch();
  void VerbergVoortgang();

  std::string zipFileName_;
  std::string password_;
  bool oem_ = false;
  TEOCHInfo eoch_;
  std::vector<TFileInfo> entries_;

  int batchCount_ = 0;
  int64_t batchBytes_ = 0;
  int64_t bytesDone_ = 0;
  int skipped_ = 0;
  std::string huidigBestand_;
  float scale_ = 1.0f;
  std::unique_ptr<TProgressForm> progress_;

  friend class TProgressForm;
};

// The optional progress window: a label, a bar and "&Cancel".
class TProgressForm : public QDialog {
 public:
  explicit TProgressForm(TZip& zip);
  void ZetTekst(const std::string& tekst);
  void ZetPositie(int positie);
  void CancelClick();
  QLabel* Label() const { return label_; }
  QProgressBar* Bar() const { return bar_; }

 private:
  TZip& zip_;
  QLabel* label_;
  QProgressBar* bar_;
};

}  // namespace Zip

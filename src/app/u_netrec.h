#pragma once
// The master-data records of the multi-PC network: locomotives (41), train
// types (46) and cab-control cars (56), their information texts (65, 66),
// deletions (42, 47, 57 with the refusals 43, 48, 58) and the marks of a
// bulk (60, 61, 62).
//
// The encoders and decoders work on the table records; the receive rules
// (find by key word, fill, store, delete when the window allows it, mark
// before a bulk) are the table classes below, which the editors take over.
// The network client reaches a table window through TNetwerkTabel.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "u_varfil.h"

namespace u_netrec {

// A table window as the network reaches it: 'L' locomotives, 'T' train
// types, 'S' cab-control cars.
class TNetwerkTabel {
 public:
  virtual ~TNetwerkTabel() = default;
  virtual bool Getoond() const = 0;
  // The payloads of the records to send in a bulk, in list order (each
  // record frame followed by its information text, if any).
  virtual std::vector<std::pair<int, std::string>> BulkBerichten() = 0;
  virtual void OntvangRecord(const std::string& Data) = 0;       // 41/46/56
  virtual void OntvangInfo(const std::string& Data) = 0;         // 65
  // 42/47/57: false when the window refuses; Gevonden false: unknown.
  virtual bool Verwijder(int Sleutel, bool& Gevonden) = 0;
  virtual void MarkeerBulk() = 0;                                // 60/61/62
  // Code 231: sends its information texts; false when it sent nothing.
  virtual bool StuurInfoTeksten() { return false; }
};

// What the receive rules ask of the program around them: the network log,
// the server and the run record of a stored locomotive. The network client
// puts itself in place (ZetRegelsOmgeving); without one the rules log
// nothing and send nothing.
class TRegelsOmgeving {
 public:
  virtual ~TRegelsOmgeving() = default;
  virtual void SchrijfLog(uint32_t Categorie, const std::string& Tekst) = 0;
  virtual void StuurNaarServer(int Code, const std::string& Data) = 0;
  virtual void BijwerkenLokRij(u_varfil::TFileLoko* Record) = 0;
};
void ZetRegelsOmgeving(TRegelsOmgeving* Omgeving);
TRegelsOmgeving* RegelsOmgeving();

// The key word of a new record or of a bulk send.
constexpr int kNieuweSleutel = 65000;
// The shortest payloads that hold every fixed position.
constexpr std::size_t kLokoMin = 190;
constexpr std::size_t kTypeMin = 17;
constexpr std::size_t kStuuMin = 288;
constexpr std::size_t kInfoKop = 54;
// The mark a bulk puts before the names of the records it did not send.
inline const std::string kBulkMerk = "!! ";

// Records. Sleutel: the identifying value before the edit (65000: new or
// bulk). TypeNetId: the network id of the loco's train type (0 none).
std::string CodeerLoko(const u_varfil::TFileLoko& r, int Sleutel, uint8_t TypeNetId);
std::string CodeerType(const u_varfil::TFileType& r, int Sleutel);  // Sleutel 0 becomes 65000
std::string CodeerStuu(const u_varfil::TFileStuu& r, int Sleutel);
// The key word and the identifying value at positions 3-4; false when the
// payload is shorter than those four bytes.
bool LeesSleutel(const std::string& Data, int& Sleutel, int& Waarde);
// Fill every field from its position (texts trimmed); false (and nothing
// changed) when the payload does not hold every fixed position.
bool VulLoko(const std::string& Data, u_varfil::TFileLoko& r, int& TypeNetId);
bool VulType(const std::string& Data, u_varfil::TFileType& r);
bool VulStuu(const std::string& Data, u_varfil::TFileStuu& r);

// Information texts. A text longer than a frame can carry behind its heading
// is cut to what fits, with a line in the network log.
// Code 65 for a locomotive (kind 'L', with its record's
// heading), a train type ('T') or a cab-control car ('S').
std::string CodeerLokInfo(const u_varfil::TFileLoko& r, int Sleutel, uint8_t TypeNetId, const std::string& Tekst);
std::string CodeerInfo(char Soort, int Nummer, const std::string& Tekst);
// Code 66: a block ('B') or log-book entry ('W').
std::string CodeerBlokInfo(char Soort, int Id, const std::string& Omschrijving, const std::string& Tekst);
// Kind, number and text of a code 65; false when the heading is incomplete.
bool LeesInfo(const std::string& Data, char& Soort, int& Nummer, std::string& Tekst);

// The answer to a refused deletion (43, 48, 58): the number, this PC's
// database name padded to 20, then the request from position 3 on.
std::string WeigeringsAntwoord(int Nummer, const std::string& Data);
// Puts the bulk mark before every name that does not begin with it; true
// when any changed.
bool MarkeerNamen(const std::vector<std::string*>& Namen);

// Receive rules over a table list. The store, delete and refusal steps are
// the window's (virtual): the defaults write the table files.
class TTabelRegels : public TNetwerkTabel {
 public:
  bool Getoond() const override { return getoond_; }
  void ZetGetoond(bool Aan) { getoond_ = Aan; }
  // The window's own delete check (default: allowed).
  virtual bool MagVerwijderen(int /*Nummer*/) { return true; }
  // The remembered information texts of the records (by number).
  virtual std::string InfoTekst(int Nummer) const;

 protected:
  bool getoond_ = false;
  virtual char InfoLetter() const = 0;
};

class TLokoRegels : public TTabelRegels {
 public:
  std::vector<std::pair<int, std::string>> BulkBerichten() override;
  void OntvangRecord(const std::string& Data) override;
  void OntvangInfo(const std::string& Data) override;
  bool Verwijder(int Sleutel, bool& Gevonden) override;
  void MarkeerBulk() override;
  bool StuurInfoTeksten() override;
  static u_varfil::TFileLoko* Zoek(int Adres);

 protected:
  char InfoLetter() const override { return 'l'; }
  // Store and bring the run record up to date.
  virtual bool Bewaar(u_varfil::TFileLoko* r, bool Nieuw);
  // Writes the whole table (after the bulk mark changed names).
  virtual bool BewaarAlle();
  virtual bool Wis(u_varfil::TFileLoko* r) { return u_varfil::VerwijderLoko(r); }
};

class TTypeRegels : public TTabelRegels {
 public:
  std::vector<std::pair<int, std::string>> BulkBerichten() override;
  void OntvangRecord(const std::string& Data) override;
  void OntvangInfo(const std::string& Data) override;
  bool Verwijder(int Sleutel, bool& Gevonden) override;
  void MarkeerBulk() override;
  static u_varfil::TFileType* Zoek(int NetId);

 protected:
  char InfoLetter() const override { return 't'; }
  virtual bool Bewaar(u_varfil::TFileType* r, bool Nieuw);
  // Writes the whole table (after the bulk mark changed names).
  virtual bool BewaarAlle();
  virtual bool Wis(u_varfil::TFileType* r) { return u_varfil::VerwijderType(r); }
};

class TStuuRegels : public TTabelRegels {
 public:
  std::vector<std::pair<int, std::string>> BulkBerichten() override;
  void OntvangRecord(const std::string& Data) override;
  void OntvangInfo(const std::string& Data) override;
  bool Verwijder(int Sleutel, bool& Gevonden) override;
  void MarkeerBulk() override;
  static u_varfil::TFileStuu* Zoek(int Adres);

 protected:
  char InfoLetter() const override { return 's'; }
  virtual bool Bewaar(u_varfil::TFileStuu* r, bool Nieuw);
  // Writes the whole table (after the bulk mark changed names).
  virtual bool BewaarAlle();
  virtual bool Wis(u_varfil::TFileStuu* r) { return u_varfil::VerwijderStuu(r); }
};

}  // namespace u_netrec

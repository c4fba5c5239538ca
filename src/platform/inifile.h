#pragma once
// INI settings files ("zorv.dba", "zorv.ini", "zorvg.dba") with the rules of
// the Windows profile functions the files were made with: sections and keys
// without regard to letter case, values as raw 8-bit bytes, Booleans as 1
// and 0, comment and unknown lines kept in their order. Every write reaches
// the file at once through the safe rewrite. A read sees changes that other
// objects made to the file.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class TIniFile {
 public:
  explicit TIniFile(std::string pad);

  const std::string& FileName() const { return pad_; }

  std::string ReadString(const std::string& sectie, const std::string& sleutel,
                         const std::string& standaard) const;
  // Decimal, or hexadecimal with "$" or "0x"; anything else gives the default.
  int ReadInteger(const std::string& sectie, const std::string& sleutel, int standaard) const;
  // Any non-zero integer is true.
  bool ReadBool(const std::string& sectie, const std::string& sleutel, bool standaard) const;

  // False when the file could not be written; the file then stays as it was
  // and Fout() tells why.
  bool WriteString(const std::string& sectie, const std::string& sleutel, const std::string& waarde);
  bool WriteInteger(const std::string& sectie, const std::string& sleutel, int waarde);
  bool WriteBool(const std::string& sectie, const std::string& sleutel, bool waarde);

  bool SectionExists(const std::string& sectie) const;
  bool ValueExists(const std::string& sectie, const std::string& sleutel) const;
  std::vector<std::string> ReadSections() const;
  // The keys of a section in file order.
  std::vector<std::string> ReadSection(const std::string& sectie) const;
  // "key=value" lines of a section in file order.
  std::vector<std::string> ReadSectionValues(const std::string& sectie) const;

  bool EraseSection(const std::string& sectie);
  bool DeleteKey(const std::string& sectie, const std::string& sleutel);

  const std::string& Fout() const { return fout_; }

 private:
  struct Regel {
    std::string tekst;     // the line as it stands in the file
    std::string sectie;    // the section it belongs to ("" before the first)
    bool isKop = false;    // a "[section]" line
    bool isSleutel = false;
    std::string sleutel;   // trimmed key
    std::string waarde;    // trimmed value
  };

  void Vernieuw() const;
  bool Bewaar(std::vector<Regel> regels);
  const Regel* Zoek(const std::string& sectie, const std::string& sleutel) const;

  std::string pad_;
  mutable std::vector<Regel> regels_;
  mutable bool crlf_ = true;
  mutable bool geladen_ = false;
  mutable int64_t mtijd_ = -1;
  mutable int64_t grootte_ = -1;
  std::string fout_;
};

}  // namespace platform

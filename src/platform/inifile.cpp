/*
 * Keeps an INI file as a list of lines, each with its raw text and what was parsed from it, so
 * that comments and blank lines survive a change. Reads first call Vernieuw, which loads the file
 * again when its time or size differs. Changes are made on a copy of the list, and Bewaar writes
 * that copy and adopts it only when the write succeeded. Names of sections and keys are trimmed
 * and compared without regard to case. The cache is refreshed inside const methods without a lock.
 */
#include "inifile.h"

#include <sys/stat.h>

#include "ansi.h"
#include "veilig.h"

namespace platform {
namespace {

// Removes one matching pair: "abc" in double or single quotes gives abc, while a lone quote or an
// unequal pair stays.
std::string StripAanhalingstekens(const std::string& w) {
  if (w.size() >= 2 && (w.front() == '"' || w.front() == '\'') && w.back() == w.front())
    return w.substr(1, w.size() - 2);
  return w;
}

// Accepts a sign, then decimal digits or hexadecimal after $ or 0x: "-0x10" gives -16 and
// "$FFFFFFFF" gives -1. On failure uit is untouched.
bool ParseInteger(const std::string& tekst, int& uit) {
  std::string t = Trim(tekst);
  if (t.empty()) return false;
  size_t i = 0;
  bool negatief = false;
  if (t[0] == '-' || t[0] == '+') {
    negatief = t[0] == '-';
    i = 1;
  }
  int basis = 10;
  if (i < t.size() && t[i] == '$') {
    basis = 16;
    ++i;
  } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
    basis = 16;
    i += 2;
  }
  // A sign or prefix without digits is no number.
  if (i >= t.size()) return false;
  int64_t w = 0;
  for (; i < t.size(); ++i) {
    char c = t[i];
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (basis == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (basis == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return false;
    w = w * basis + d;
    // Tested after each digit, so w stays far inside 64 bits however long the text is.
    if (w > 0xFFFFFFFFLL) return false;
  }
  if (negatief) w = -w;
  // Hexadecimal texts may name the full 32 bits, as the Windows run time allows.
  if (basis == 16 && w > INT32_MAX) w = static_cast<int32_t>(static_cast<uint32_t>(w));
  // Decimal 3000000000 passes the test in the loop but is refused here, as is a negated value
  // below INT32_MIN.
  if (w < INT32_MIN || w > INT32_MAX) return false;
  uit = static_cast<int>(w);
  return true;
}

}  // namespace

// Does not touch the file; the first read or write loads it.
TIniFile::TIniFile(std::string pad) : pad_(std::move(pad)) {}

void TIniFile::Vernieuw() const {
  struct stat st {};
  // -1 stands for a file that cannot be found, so its appearing or vanishing also counts as a
  // change.
  int64_t mt = -1, gr = -1;
  if (::stat(pad_.c_str(), &st) == 0) {
    mt = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    gr = st.st_size;
  }
  if (geladen_ && mt == mtijd_ && gr == grootte_) return;
  geladen_ = true;
  mtijd_ = mt;
  grootte_ = gr;
  regels_.clear();
  // A missing or empty file is therefore written with CRLF.
  crlf_ = true;
  if (mt < 0) return;
  auto inhoud = LeesBestand(pad_);
  if (!inhoud) return;
  const std::string& s = *inhoud;
  // LF is kept only when no CRLF occurs at all; a mixed file becomes CRLF throughout at the next
  // write.
  if (s.find('\n') != std::string::npos && s.find("\r\n") == std::string::npos) crlf_ = false;
  std::string sectie;
  size_t pos = 0;
  while (pos < s.size()) {
    size_t eind = s.find('\n', pos);
    std::string regel = s.substr(pos, eind == std::string::npos ? std::string::npos : eind - pos);
    pos = eind == std::string::npos ? s.size() : eind + 1;
    if (!regel.empty() && regel.back() == '\r') regel.pop_back();
    Regel r;
    r.tekst = regel;
    std::string t = Trim(regel);
    if (!t.empty() && t.front() == '[') {
      size_t sluit = t.find(']');
      // "[ Geluid ] x" gives "Geluid"; without a closing bracket the rest of the line is the name.
      sectie = Trim(t.substr(1, sluit == std::string::npos ? std::string::npos : sluit - 1));
      r.isKop = true;
    } else if (!t.empty() && t.front() != ';') {
      // The first "=" splits, so "a = b=c" has key "a" and value "b=c". A line without one is kept
      // as text.
      size_t is = t.find('=');
      if (is != std::string::npos) {
        r.isSleutel = true;
        r.sleutel = Trim(t.substr(0, is));
        r.waarde = Trim(t.substr(is + 1));
      }
    }
    // Lines before the first header get an empty section; comments and blank lines belong to the
    // section above them.
    r.sectie = sectie;
    regels_.push_back(std::move(r));
  }
}

// The first match in file order wins. The pointer goes into regels_ and is valid only until the
// list is loaded again or replaced.
const TIniFile::Regel* TIniFile::Zoek(const std::string& sectie, const std::string& sleutel) const {
  Vernieuw();
  std::string s = Trim(sectie), k = Trim(sleutel);
  for (const Regel& r : regels_)
    if (r.isSleutel && GelijkZonderCase(r.sectie, s) && GelijkZonderCase(r.sleutel, k)) return &r;
  return nullptr;
}

// A key that is present with an empty value gives an empty string, not standaard.
std::string TIniFile::ReadString(const std::string& sectie, const std::string& sleutel,
                                 const std::string& standaard) const {
  const Regel* r = Zoek(sectie, sleutel);
  return r ? StripAanhalingstekens(r->waarde) : standaard;
}

int TIniFile::ReadInteger(const std::string& sectie, const std::string& sleutel, int standaard) const {
  const Regel* r = Zoek(sectie, sleutel);
  int w;
  // w is read only after a successful parse; a text that is no number gives standaard, like a
  // missing key.
  if (r && ParseInteger(StripAanhalingstekens(r->waarde), w)) return w;
  return standaard;
}

bool TIniFile::ReadBool(const std::string& sectie, const std::string& sleutel, bool standaard) const {
  // Any number but 0 is true; a word such as "true" does not parse and gives standaard.
  return ReadInteger(sectie, sleutel, standaard ? 1 : 0) != 0;
}

// Writes r.tekst alone, so a caller that changes a key or value must also build the line text.
bool TIniFile::Bewaar(std::vector<Regel> regels) {
  const char* eol = crlf_ ? "\r\n" : "\n";
  std::string inhoud;
  for (const Regel& r : regels) {
    inhoud += r.tekst;
    inhoud += eol;
  }
  std::string fout;
  if (!SchrijfBestandVeilig(pad_, inhoud, &fout)) {
    fout_ = fout;
    geladen_ = false;  // read the file again: it is as it was
    return false;
  }
  fout_.clear();
  regels_ = std::move(regels);
  struct stat st {};
  // Takes over the stamp of the file just written, so the next Vernieuw does not load it again
  // needlessly.
  if (::stat(pad_.c_str(), &st) == 0) {
    mtijd_ = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    grootte_ = st.st_size;
  }
  return true;
}

bool TIniFile::WriteString(const std::string& sectie, const std::string& sleutel,
                           const std::string& waarde) {
  Vernieuw();
  std::string s = Trim(sectie), k = Trim(sleutel);
  // Working on a copy leaves regels_ as it was when the write fails.
  std::vector<Regel> regels = regels_;
  Regel nieuw;
  nieuw.tekst = k + "=" + waarde;
  nieuw.sectie = s;
  nieuw.isSleutel = true;
  nieuw.sleutel = k;
  nieuw.waarde = Trim(waarde);
  // Replace the existing key, or add it behind the last filled line of the
  // section, or add the section at the end.
  int laatsteInSectie = -1;
  bool sectieGevonden = false;
  for (size_t i = 0; i < regels.size(); ++i) {
    Regel& r = regels[i];
    if (r.isKop && GelijkZonderCase(r.sectie, s)) {
      if (sectieGevonden) break;  // a second block of the same section is not used
      sectieGevonden = true;
      laatsteInSectie = static_cast<int>(i);
      continue;
    }
    if (sectieGevonden && r.isKop) break;
    if (!sectieGevonden) continue;
    if (r.isSleutel && GelijkZonderCase(r.sleutel, k)) {
      // The spelling in the file is kept: writing "volume" as 5 over "Volume=3" gives "Volume=5".
      nieuw.sleutel = r.sleutel;
      nieuw.tekst = r.sleutel + "=" + waarde;
      r = nieuw;
      return Bewaar(std::move(regels));
    }
    if (!Trim(r.tekst).empty()) laatsteInSectie = static_cast<int>(i);
  }
  if (sectieGevonden) {
    // Blank lines at the end of the section stay below the new key: with the last filled line at
    // index 6 it goes in at 7.
    regels.insert(regels.begin() + laatsteInSectie + 1, nieuw);
  } else {
    Regel kop;
    kop.tekst = "[" + s + "]";
    kop.sectie = s;
    kop.isKop = true;
    regels.push_back(kop);
    regels.push_back(nieuw);
  }
  return Bewaar(std::move(regels));
}

bool TIniFile::WriteInteger(const std::string& sectie, const std::string& sleutel, int waarde) {
  return WriteString(sectie, sleutel, std::to_string(waarde));
}

bool TIniFile::WriteBool(const std::string& sectie, const std::string& sleutel, bool waarde) {
  return WriteString(sectie, sleutel, waarde ? "1" : "0");
}

bool TIniFile::SectionExists(const std::string& sectie) const {
  Vernieuw();
  std::string s = Trim(sectie);
  // A header is enough, even without keys below it.
  for (const Regel& r : regels_)
    if (r.isKop && GelijkZonderCase(r.sectie, s)) return true;
  return false;
}

bool TIniFile::ValueExists(const std::string& sectie, const std::string& sleutel) const {
  return Zoek(sectie, sleutel) != nullptr;
}

std::vector<std::string> TIniFile::ReadSections() const {
  Vernieuw();
  std::vector<std::string> uit;
  for (const Regel& r : regels_) {
    if (!r.isKop) continue;
    bool dubbel = false;
    // A repeated section is listed once, in the spelling of its first header.
    for (const auto& s : uit) dubbel = dubbel || GelijkZonderCase(s, r.sectie);
    if (!dubbel) uit.push_back(r.sectie);
  }
  return uit;
}

std::vector<std::string> TIniFile::ReadSection(const std::string& sectie) const {
  std::vector<std::string> uit;
  Vernieuw();
  std::string s = Trim(sectie);
  // Takes keys from all blocks with this name, in file order and with duplicates.
  for (const Regel& r : regels_)
    if (r.isSleutel && GelijkZonderCase(r.sectie, s)) uit.push_back(r.sleutel);
  return uit;
}

std::vector<std::string> TIniFile::ReadSectionValues(const std::string& sectie) const {
  std::vector<std::string> uit;
  Vernieuw();
  std::string s = Trim(sectie);
  for (const Regel& r : regels_)
    if (r.isSleutel && GelijkZonderCase(r.sectie, s))
      uit.push_back(r.sleutel + "=" + StripAanhalingstekens(r.waarde));
  return uit;
}

bool TIniFile::EraseSection(const std::string& sectie) {
  Vernieuw();
  std::string s = Trim(sectie);
  std::vector<Regel> regels;
  bool weg = false;
  for (const Regel& r : regels_) {
    // Drops each block of that name with its header, comments and blank lines. An empty name
    // matches nothing, which protects the lines before the first header.
    if (!s.empty() && GelijkZonderCase(r.sectie, s)) {
      weg = true;
      continue;
    }
    regels.push_back(r);
  }
  // Nothing to remove counts as success, and the file is not written.
  if (!weg) return true;
  return Bewaar(std::move(regels));
}

bool TIniFile::DeleteKey(const std::string& sectie, const std::string& sleutel) {
  Vernieuw();
  std::string s = Trim(sectie), k = Trim(sleutel);
  std::vector<Regel> regels = regels_;
  for (size_t i = 0; i < regels.size(); ++i) {
    if (regels[i].isSleutel && GelijkZonderCase(regels[i].sectie, s) &&
        GelijkZonderCase(regels[i].sleutel, k)) {
      // Removes the first match, the one Zoek would return. Erasing shifts the indexes, but the
      // loop ends here.
      regels.erase(regels.begin() + static_cast<long>(i));
      return Bewaar(std::move(regels));
    }
  }
  return true;
}

}  // namespace platform

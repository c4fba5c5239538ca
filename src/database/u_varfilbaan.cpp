#include "u_varfilbaan.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "u_varia.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "veilig.h"

namespace u_varfilbaan {

// ---- Tagged file access, layout and block files ----

void VolgendVeld(std::string& Regel, TVeld& Veld) {
  Regel += '\t';
  size_t tab = Regel.find('\t');
  if (tab == 0)
    Veld.reset();
  else
    Veld = Regel.substr(0, tab);
  Regel.erase(0, tab + 1);
}

int32_t NaarGetal(const std::string& Tekst) {
  std::string t = platform::Trim(Tekst);
  size_t i = 0;
  bool negatief = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negatief = t[i++] == '-';
  int grondtal = 10;
  if (i < t.size() && t[i] == '$') {
    grondtal = 16;
    ++i;
  } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
    grondtal = 16;
    i += 2;
  }
  if (i >= t.size()) throw platform::EConvertError("'" + Tekst + "' is geen geldig geheel getal");
  int64_t waarde = 0;
  for (; i < t.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    int cijfer;
    if (c >= '0' && c <= '9')
      cijfer = c - '0';
    else if (grondtal == 16 && c >= 'a' && c <= 'f')
      cijfer = c - 'a' + 10;
    else if (grondtal == 16 && c >= 'A' && c <= 'F')
      cijfer = c - 'A' + 10;
    else
      throw platform::EConvertError("'" + Tekst + "' is geen geldig geheel getal");
    waarde = waarde * grondtal + cijfer;
    if (waarde > (grondtal == 16 ? int64_t{UINT32_MAX} : int64_t{INT32_MAX} + 1))
      throw platform::EConvertError("'" + Tekst + "' is geen geldig geheel getal");
  }
  if (grondtal == 16) {
    // Hexadecimal texts give the 32-bit pattern, as the platform did.
    uint32_t bits = static_cast<uint32_t>(waarde);
    if (negatief) bits = 0u - bits;
    return static_cast<int32_t>(bits);
  }
  if (negatief) waarde = -waarde;
  if (waarde > INT32_MAX || waarde < INT32_MIN)
    throw platform::EConvertError("'" + Tekst + "' is geen geldig geheel getal");
  return static_cast<int32_t>(waarde);
}

bool NaarBool(const std::string& Tekst) {
  std::string t = platform::HoofdLettersAscii(platform::Trim(Tekst));
  if (t == "TRUE") return true;
  if (t == "FALSE") return false;
  try {
    return NaarGetal(Tekst) != 0;
  } catch (const platform::EConvertError&) {
    throw platform::EConvertError("'" + Tekst + "' is geen geldige Booleaanse waarde");
  }
}

int32_t VeldGetal(std::string& Regel, int32_t Standaard) {
  TVeld veld;
  VolgendVeld(Regel, veld);
  return veld ? NaarGetal(*veld) : Standaard;
}

bool VeldBool(std::string& Regel, bool Standaard) {
  TVeld veld;
  VolgendVeld(Regel, veld);
  return veld ? NaarBool(*veld) : Standaard;
}

std::string VeldTekst(std::string& Regel, const std::string& Standaard) {
  TVeld veld;
  VolgendVeld(Regel, veld);
  return veld ? *veld : Standaard;
}

TTagRegel::TTagRegel(std::string_view Tag) : regel_(Tag) { regel_ += '\t'; }

TTagRegel& TTagRegel::Getal(int64_t Waarde) {
  regel_ += std::to_string(Waarde);
  regel_ += '\t';
  return *this;
}

TTagRegel& TTagRegel::Bool(bool Waarde) {
  regel_ += Waarde ? "TRUE\t" : "FALSE\t";
  return *this;
}

TTagRegel& TTagRegel::Tekst(std::string_view Waarde) {
  regel_ += Waarde;
  regel_ += '\t';
  return *this;
}

TTagRegel& TTagRegel::Leeg() {
  regel_ += '\t';
  return *this;
}

struct TTagBestand::Schrijver {
  explicit Schrijver(std::string pad, std::string nieuw) : bestand(std::move(pad), std::move(nieuw)) {}
  platform::VeiligBestand bestand;
};

TTagBestand::TTagBestand(std::string Naam, std::string Nieuw, std::string Opzij)
    : eigenNaam_(std::move(Naam)), nieuwNaam_(std::move(Nieuw)), opzijNaam_(std::move(Opzij)) {}

TTagBestand::~TTagBestand() { Sluit(); }

void TTagBestand::Herstel(const std::string& Map) {
  std::string nieuw = platform::ZoekInMap(Map, nieuwNaam_);
  std::string opzij = opzijNaam_.empty() ? std::string() : platform::ZoekInMap(Map, opzijNaam_);
  std::string bron;
  if (platform::BestaatBestand(nieuw))
    bron = nieuw;
  else if (!opzij.empty() && platform::BestaatBestand(opzij))
    bron = opzij;
  if (bron.empty()) return;
  if (std::rename(bron.c_str(), pad_.c_str()) == 0)
    platform::LogRegel(eigenNaam_ + " ontbrak; hersteld uit " + bron.substr(bron.find_last_of('/') + 1));
}

void TTagBestand::Open(uint8_t Modus, const std::string& Naam, const std::string& Map) {
  if (open_) return;
  std::string map = Map.empty() ? GeefDatabaseMapBaan() : platform::MetSlash(Map);
  bool eigen = Naam.empty() || platform::GelijkZonderCase(Naam, eigenNaam_);
  naam_ = Naam.empty() ? eigenNaam_ : Naam;
  pad_ = platform::ZoekInMap(map, naam_);
  if (Modus == 1) {
    std::string nieuw;
    if (eigen) nieuw = platform::ZoekInMap(map, nieuwNaam_);
    else if (platform::TijdelijkeNaam(pad_) == pad_) nieuw = pad_ + "~";
    auto schrijver = std::make_unique<Schrijver>(pad_, nieuw);
    if (!schrijver->bestand.Open()) throw platform::EInOutError(schrijver->bestand.Fout());
    schrijver_ = std::move(schrijver);
    open_ = true;
    return;
  }
  if (!platform::BestaatBestand(pad_)) {
    if (eigen) Herstel(map);
    if (!platform::BestaatBestand(pad_)) {
      if (Modus != 0) throw platform::EInOutError("Bestand " + pad_ + " niet gevonden");
      std::string fout;
      if (!platform::SchrijfBestandVeilig(pad_, "", &fout)) throw platform::EInOutError(fout);
    }
  }
  std::optional<std::string> inhoud = platform::LeesBestand(pad_);
  if (!inhoud) throw platform::EInOutError("Kan " + pad_ + " niet lezen");
  inhoud_ = std::move(*inhoud);
  positie_ = 0;
  regelnr_ = 0;
  open_ = true;
}

void TTagBestand::Sluit() {
  if (schrijver_) schrijver_->bestand.Verwerp();
  schrijver_.reset();
  inhoud_.clear();
  inhoud_.shrink_to_fit();
  positie_ = 0;
  open_ = false;
}

void TTagBestand::Bevestig() {
  if (!Schrijft()) throw platform::EInOutError("Bestand " + naam_ + " is niet geopend om te schrijven");
  bool gelukt = schrijver_->bestand.Bevestig();
  std::string fout = schrijver_->bestand.Fout();
  Sluit();
  if (!gelukt) throw platform::EInOutError(fout);
}

bool TTagBestand::LeesRegel(std::string& Regel) {
  if (!open_ || schrijver_) throw platform::EInOutError("Bestand " + naam_ + " is niet geopend om te lezen");
  if (Eof()) return false;
  size_t lf = inhoud_.find('\n', positie_);
  size_t einde = lf == std::string::npos ? inhoud_.size() : lf;
  size_t tekstEinde = einde;
  if (lf != std::string::npos && tekstEinde > positie_ && inhoud_[tekstEinde - 1] == '\r') --tekstEinde;
  Regel.assign(inhoud_, positie_, tekstEinde - positie_);
  positie_ = lf == std::string::npos ? inhoud_.size() : lf + 1;
  ++regelnr_;
  return true;
}

bool TTagBestand::ZoekTag(const std::function<bool(const std::string&)>& IsTag, std::string& Rest) {
  std::string regel;
  while (LeesRegel(regel)) {
    TVeld tag;
    VolgendVeld(regel, tag);
    if (tag && IsTag(*tag)) {
      Rest = std::move(regel);
      return true;
    }
  }
  return false;
}

void TTagBestand::SchrijfRegel(std::string_view Regel) {
  if (!Schrijft()) throw platform::EInOutError("Bestand " + naam_ + " is niet geopend om te schrijven");
  std::string regel(Regel);
  regel += "\r\n";
  if (!schrijver_->bestand.Schrijf(regel)) {
    std::string fout = schrijver_->bestand.Fout();
    Sluit();
    throw platform::EInOutError(fout);
  }
}

std::string GeefDatabaseMapBaan() {
  if (u_varia::DemoDatabase) return platform::ProgrammaMap() + "DemoDB/";
  return platform::MetSlash(u_varia::BasisDir) + u_varia::DatabaseNaam + "/";
}

int GeefConv(const std::string& Naam) {
  if (!u_varia::IniFile) return 0;
  return u_varia::IniFile->ReadInteger("Conv", Naam, 0);
}

void ZetConv(const std::string& Naam, int16_t Waarde) {
  if (!u_varia::IniFile) return;
  u_varia::IniFile->WriteInteger("Conv", Naam, Waarde);
}

// (end of tagged file access, layout and block files)

// ---- Run-state file ----

// (end of run-state file)

}  // namespace u_varfilbaan

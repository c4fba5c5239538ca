// The learned braking records: read from "Snel.dba" after a build, looked up
// and made by the braking locomotives, forgotten or reset by the operator,
// and written back at the close unless the file could not be read whole.
#include <algorithm>
#include <exception>
#include <optional>

#include "ansi.h"
#include "inifile.h"
#include "u_modelhouder.h"
#include "u_modelopbouw.h"
#include "u_varfil.h"
#include "u_varfilsnel.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"

namespace u_modelhouder {

namespace {

// Progress while reading the braking data, every this many ms.
constexpr int64_t kRemVoortgangMs = 250;

bool RemSleutelEindigtOp(const std::string& Tekst, const std::string& Eind) {
  // The length test must come first: for a text shorter than Eind the subtraction would wrap
  // around and compare would throw.
  return Tekst.size() >= Eind.size() && Tekst.compare(Tekst.size() - Eind.size(), Eind.size(), Eind) == 0;
}

// Item Nr (from 1) of a "~"-joined key; empty when the key has fewer items.
std::string RemSleutelItem(const std::string& Sleutel, int Nr) {
  // For item 3 of "12~0~7~8~40~v" the loop moves begin to 3 and then to 5, and the text up to the
  // next "~" is "7". An item that is present but empty gives the same result as a missing one.
  size_t begin = 0;
  for (int i = 1; i < Nr; ++i) {
    const size_t p = Sleutel.find('~', begin);
    if (p == std::string::npos) return {};
    begin = p + 1;
  }
  const size_t eind = Sleutel.find('~', begin);
  return Sleutel.substr(begin, eind == std::string::npos ? std::string::npos : eind - begin);
}

// A 0 becomes the empty text, so in WisRemgegevens it matches an empty or missing key item, not
// the item "0" and not every record.
std::string RemNummerTekst(int Nummer) { return Nummer == 0 ? std::string() : std::to_string(Nummer); }

// A whole number, or Standaard for a missing or bad one.
int RemGetalOf(const std::string& t, int Standaard) {
  try {
    return platform::StriktGetal(platform::Trim(t));
  } catch (const std::exception&) {
    return Standaard;
  }
}

// The key of a braking record is usable: locomotive, train type, block, way
// out and speed step all name what exists.
bool IsGeldigeRemSleutel(const std::string& Sleutel, const u_varrdn::TMdiModel& Model) {
  const auto items = platform::Splits(Sleutel, '~');
  if (items.size() < 5) return false;
  // The fallback of -1 makes an unreadable number fail the same test as a negative one.
  const int lok = RemGetalOf(items[0], -1);
  if (lok < 0 || !u_varfil::ZoekRecord(lok, u_varfil::LijstLoko)) return false;
  const int type = RemGetalOf(items[1], -1);
  // Type 0 is accepted without a lookup; a higher number must be in the type list.
  if (type < 0 || (type > 0 && !u_varfil::ZoekRecord(type, u_varfil::LijstType))) return false;
  const int blokId = RemGetalOf(items[2], -1);
  if (blokId < 0) return false;
  // Records of a block with LeerRemmen off are not taken in, and as SchrijfRemgegevens writes only
  // what is in memory, they are missing from the next file written.
  if (const u_varrdn::TBlok* b = Model.ZoekBlok(blokId); b && !b->LeerRemmen) return false;
  // A way out that starts with "bz" is not a block id and is accepted without a lookup.
  if (items[3].rfind("bz", 0) != 0) {
    const int uit = RemGetalOf(items[3], -1);
    if (uit < 0 || !Model.ZoekBlok(uit)) return false;
  }
  const int stap = RemGetalOf(items[4], 0);
  return stap >= 1 && stap <= 128;
}

}  // namespace

// Finds the record or appends a new one with only its key set. A key without "~v" or "~a" at its
// end gets "~v", so "12~0~7~8~40" and "12~0~7~8~40~v" are one record. Remgegevens owns the result:
// the pointer survives growth of the list, but not removal by WisRemgegevens.
u_varfilsnel::TFileSnel* TModelHouder::ZoekRemgegeven(const std::string& Sleutel, bool Forceer) {
  std::string sleutel = Sleutel;
  if (!RemSleutelEindigtOp(sleutel, "~v") && !RemSleutelEindigtOp(sleutel, "~a")) sleutel += "~v";
  for (const auto& r : Remgegevens)
    if (r->Sleutel == sleutel) return r.get();
  // Without a connection an existing record is still found here, only none is made; the overload
  // below gives up before searching.
  if (!Forceer && !IsVerbonden()) return nullptr;
  auto nieuw = std::make_unique<u_varfilsnel::TFileSnel>();
  nieuw->Sleutel = sleutel;
  Remgegevens.push_back(std::move(nieuw));
  return Remgegevens.back().get();
}

u_varfilsnel::TFileSnel* TModelHouder::ZoekRemgegeven(const std::string& Sleutel, bool Forceer, bool Aanmaken,
                                                      uint8_t Soort, const std::string& Extra) {
  if (!Forceer && !IsVerbonden()) return nullptr;
  std::string sleutel = Sleutel;
  if (Extra.empty()) {
    if (!RemSleutelEindigtOp(sleutel, "~v") && !RemSleutelEindigtOp(sleutel, "~a")) sleutel += "~v";
  } else {
    // With Extra given, the key gets that ending and no "~v" is added.
    sleutel += "~" + Extra;
  }
  auto zoek = [this](const std::string& s) -> u_varfilsnel::TFileSnel* {
    for (const auto& r : Remgegevens)
      if (r->Sleutel == s) return r.get();
    return nullptr;
  };
  u_varfilsnel::TFileSnel* r = zoek(sleutel);
  if (!r && !Extra.empty()) {
    // A record stored under the key alone takes the full key.
    if (u_varfilsnel::TFileSnel* oud = zoek(Sleutel)) {
      // The record is renamed in place, so it keeps its learned values. The search uses Sleutel
      // exactly as passed, and no second record with the full key can arise, as the search above
      // found none.
      oud->Sleutel = sleutel;
      r = zoek(sleutel);
    }
  }
  if (!r && Aanmaken) {
    auto nieuw = std::make_unique<u_varfilsnel::TFileSnel>();
    nieuw->Sleutel = sleutel;
    // A new record starts unlearned, at 100 percent and with the initial time from the settings.
    nieuw->DoorrijTijd() = u_varia::LeerRemInit;
    nieuw->TeHardTeller() = 0;
    nieuw->Percentage() = 100;
    nieuw->Geleerd = false;
    nieuw->GoedTeller() = 0;
    nieuw->Stap = Soort;
    nieuw->Nieuw() = 1;
    Remgegevens.push_back(std::move(nieuw));
    r = Remgegevens.back().get();
  }
  if (!r) return nullptr;
  // This also happens to a record that already existed, so a lookup through this overload is not
  // free of side effects.
  r->LaatStap() = 0;
  return r;
}

void TModelHouder::LeesRemgegevens() {
  if (opbouw_) opbouw_->ToonOpstartStap("Remgegevens");
  // Cleared at the start, so that a later complete read allows writing again. The records in
  // memory are not cleared: lines from the file overwrite those with the same key.
  RemgegevensOnvolledig = false;
  std::vector<std::string> fouten;
  try {
    u_varfilsnel::SluitSnel();
    u_varfilsnel::OpenSnelNieuw(false, {});
    int64_t volgendeStap = u_tick::GeefTickCount() + kRemVoortgangMs;
    std::optional<u_varfilsnel::TSnelFout> fout;
    while (u_varfilsnel::LeesSnelOfFout(fout)) {
      if (const int64_t nu = u_tick::GeefTickCount(); nu >= volgendeStap) {
        if (opbouw_) opbouw_->ToonOpstartStap({});
        volgendeStap = nu + kRemVoortgangMs;
      }
      if (fout) {
        // One bad line is only reported. Reading goes on and RemgegevensOnvolledig stays false,
        // unlike after an exception.
        fouten.push_back("regel " + std::to_string(fout->Regel) + ": " + fout->Tekst + " (" + fout->Reden + ")");
        continue;
      }
      const u_varfilsnel::TFileSnel& r = *u_varfilsnel::RecSnel;
      if (!IsGeldigeRemSleutel(r.Sleutel, *this)) continue;
      // Forceer must be true: without a connection the search would give null for a new key, and
      // the next line uses the result unchecked. If two lines come down to the same key, the last
      // one counts.
      u_varfilsnel::TFileSnel* doel = ZoekRemgegeven(r.Sleutel, true);
      doel->Waarde = r.Waarde;
      doel->Leer1 = r.Leer1;
      doel->Leer2 = r.Leer2;
      doel->Geleerd = r.Geleerd;
      doel->Leer3 = r.Leer3;
      doel->Vrij1 = 0;
      doel->Vrij2 = 0;
    }
  } catch (const std::exception& e) {
    // The rest of the file is unknown: what was read must never replace it.
    u_varfilsnel::SluitSnel();
    RemgegevensOnvolledig = true;
    fouten.push_back(std::string("het bestand kon niet verder worden gelezen: ") + e.what());
  }
  if (!fouten.empty()) {
    std::string tekst = "Niet alle remgegevens uit Snel.dba konden worden gelezen:";
    for (const std::string& f : fouten) tekst += "\n- " + f;
    if (RemgegevensOnvolledig) tekst += "\n\nSnel.dba wordt bij het afsluiten niet overschreven.";
    ToonMelding(tekst);
  }
  // Nothing learned yet: learning starts afresh, switched off until asked.
  if (Remgegevens.empty() && u_varia::LeerComp) {
    u_varia::LeerComp = false;
    if (u_varia::IniFile) u_varia::IniFile->WriteBool("Instellingen", "leercomp", false);
  }
  if (omgeving_) {
    omgeving_->VernieuwInfo();
    omgeving_->TekenBaanoverzichtBij();
  }
}

bool TModelHouder::SchrijfRemgegevens(const std::string& Map) {
  // This test comes before the file is opened for writing, so a partly read set never reaches it.
  if (RemgegevensOnvolledig) {
    SchrijfLog(64, "Snel.dba niet opgeslagen: de remgegevens zijn niet volledig gelezen");
    return false;
  }
  try {
    u_varfilsnel::SluitSnel();
    u_varfilsnel::OpenSnelNieuw(true, Map);
    for (const auto& r : Remgegevens) u_varfilsnel::SchrijfSnel(*r);
    // Reached only when every record was written; after an exception the plain SluitSnel closes
    // the file instead, and the result is false.
    u_varfilsnel::SluitSnelNieuw(true, Map);
    return true;
  } catch (const std::exception& e) {
    u_varfilsnel::SluitSnel();
    SchrijfLog(64, std::string("Snel.dba niet opgeslagen: ") + e.what());
    return false;
  }
}

void TModelHouder::WisRemgegevens(char Modus, int Lok, int Blok) {
  const std::string lok = RemNummerTekst(Lok);
  const std::string blok = RemNummerTekst(Blok);
  bool wissen = false, herstellen = false;
  // Tells whether the record is meant and, as a side effect, sets what must happen to it: L
  // (locomotive), B (block) and V (both) remove, A (block) and Z (both) reset. Any other letter
  // does nothing.
  auto betreft = [&](const u_varfilsnel::TFileSnel& r) {
    const bool lokGelijk = RemSleutelItem(r.Sleutel, 1) == lok;
    const bool blokGelijk = RemSleutelItem(r.Sleutel, 3) == blok;
    switch (Modus) {
      case 'L': wissen = true; return lokGelijk;
      case 'B': wissen = true; return blokGelijk;
      case 'V': wissen = true; return lokGelijk && blokGelijk;
      case 'A': herstellen = true; return blokGelijk;
      case 'Z': herstellen = true; return lokGelijk && blokGelijk;
      default: return false;
    }
  };
  std::erase_if(Remgegevens, [&](std::unique_ptr<u_varfilsnel::TFileSnel>& r) {
    // The flags live outside the lambda and must be cleared for each record.
    wissen = herstellen = false;
    if (!betreft(*r)) return false;
    if (herstellen) {
      // A reset touches only these three values and leaves the record in the list, because wissen
      // is still false. With locomotive 12 and block 7, "12~0~7~8~40~v" is reset by Z and removed
      // by V.
      r->Geleerd = false;
      r->GoedTeller() = 0;
      r->Percentage() = 100;
    }
    return wissen;
  });
  if (omgeving_) omgeving_->VernieuwInfo();
}

}  // namespace u_modelhouder

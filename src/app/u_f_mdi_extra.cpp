// The small command-station services between the station and the model: the
// ECoS MFX import (a step of the window's side of the station steps) and the
// DINAMO 3.0 module numbers.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_childini.h"
#include "u_f_mdi.h"
#include "u_f_mdi_centralestappen.h"
#include "u_lok.h"
#include "u_lok_automatisch.h"
#include "u_lok_diensten.h"
#include "u_lok_positie.h"
#include "u_lok_richting.h"
#include "u_lok_stappen.h"
#include "u_lok_stoppen.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"

namespace u_f_mdi {

// ---- ECoS MFX locos ----

std::vector<ToviComm::PEcosLoc> Tf_mdi::TCentraleHaken::GeefEcosLocs() {
  // With no station object the list stays empty, and the import's loop then has nothing to go
  // through.
  std::vector<ToviComm::PEcosLoc> lijst;
  if (mdi_.com_digitaal) mdi_.com_digitaal->EcosGeefLocs(&lijst);
  return lijst;
}

void Tf_mdi::TCentraleHaken::EcosZetLocProtocol(uint16_t Id, uint16_t Adres, const std::string& Protocol) {
  if (mdi_.com_digitaal) mdi_.com_digitaal->EcosZetLocProtocol(Id, Adres, Protocol);
}

// Matches each MFX entry of the station to a locomotive record in two passes and takes a new
// record when both fail. The record then gets the entry's name, protocol and address.
void Tf_mdi::TCentraleHaken::ImporteerEcosMfxLokken() {
  if (!u_varfil::LijstType || u_varfil::LijstType->Count() == 0 || !u_varfil::LijstLoko) return;
  bool gewijzigd = false;
  bool nieuweKoppeling = false;
  // Gives the first record in list order that passes the test, or null; empty places in the list
  // are skipped.
  auto zoek = [](const auto& past) -> u_varfil::TFileLoko* {
    for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i)
      if (u_varfil::TFileLoko* r = u_varfil::LijstLoko->Records(i); r && past(*r)) return r;
    return nullptr;
  };
  for (ToviComm::PEcosLoc e : GeefEcosLocs()) {
    // The range check comes before the cast to 16 bits: address 65537 would otherwise turn into 1
    // and could match another locomotive.
    if (!e || e->Protocol != "MFX" || e->Adres < 1 || e->Adres > 65535) continue;
    const auto adres = static_cast<uint16_t>(e->Adres);
    u_varfil::TFileLoko* rec = zoek([&](const u_varfil::TFileLoko& r) {
      return r.ecosid == e->Id && r.decodernr == adres && r.stapid == "MFX";
    });
    if (!rec) {
      // The second pass ignores the station's id. A record with address 12 and the same name, but
      // id 1003 where the station now says 1005, is linked again instead of being added twice.
      rec = zoek([&](const u_varfil::TFileLoko& r) {
        return r.decodernr == adres && r.kortoms == e->Naam && r.stapid == "MFX";
      });
      if (!rec) {
        rec = u_varfil::LeesLoko("");
        if (!rec) continue;
        rec->actief = false;
        rec->naam = e->Naam;
        rec->elektrisch = false;
        rec->ijksnelheid = false;
        // A configured type of 0 or higher wins; otherwise the first type is taken, which is why
        // an empty type list ends the import at the top.
        rec->TypeID = u_varia::EcosTypeId >= 0 ? u_varia::EcosTypeId : u_varfil::LijstType->Records(0)->id;
      }
      rec->ecosid = e->Id;
      // The record takes the entry's protocol below; the station is told
      // that one (an MFX loco it keeps as it is).
      EcosZetLocProtocol(e->Id, adres, e->Protocol);
      gewijzigd = true;
      nieuweKoppeling = true;
    }
    // Must compare before the assignments below, which wipe out the difference. For a record from
    // the first pass only the name can still differ.
    if (!gewijzigd) gewijzigd = !(rec->kortoms == e->Naam && rec->stapid == e->Protocol && rec->decodernr == adres);
    rec->kortoms = e->Naam;
    rec->stapid = e->Protocol;
    rec->decodernr = adres;
    mdi_.LokRijenDeel().BijwerkenLokRij(rec);
  }
  // Only a new link hands the list to the window again; a mere change of name is just saved, once,
  // after the loop.
  if (nieuweKoppeling && mdi_.f_loko && mdi_.f_loko->Records) mdi_.f_loko->ZetLijst(u_varfil::LijstLoko.get());
  if (gewijzigd) u_varfil::SchrijfAlleLoko();
}

// ---- Digital parts ----

void Tf_mdi::ZetDinamo3Onderdelen() {
  if (!u_varfil::LijstBztm) return;
  auto& lijst = *u_varfil::LijstBztm;
  u_varfil::TFileBztm* uitbreiden = nullptr;
  for (int i = 0; i < lijst.Count(); ++i) {
    u_varfil::TFileBztm* r = lijst.Records(i);
    if (!r) continue;
    if (r->Soort == "DBL" && r->Nummer == 0) {
      r->Nummer = 1;
      r->EersteNr = 1;
      u_varfil::SchrijfBztm(r);
    }
    // Ends up as the last record that is not a DRM. If that is a DBL, it already has a number by
    // now and the check after the loop stops there.
    if (r->Soort != "DRM") uitbreiden = r;
  }
  if (!uitbreiden || uitbreiden->Nummer != 0) return;
  uitbreiden->Nummer = 1;
  uitbreiden->EersteNr = 1;
  u_varfil::SchrijfBztm(uitbreiden);
  // Copies are made from a snapshot: the list may reorder as they come in.
  const u_varfil::TFileBztm sjabloon = *uitbreiden;
  // With the original as 1 this gives modules 1 to 4. When no copy can be made, the ones already
  // written stay.
  for (uint16_t n = 2; n <= 4; ++n) {
    u_varfil::TFileBztm* kopie = u_varfil::LeesBztm("", &sjabloon);
    if (!kopie) break;
    kopie->Nummer = n;
    kopie->EersteNr = n;
    u_varfil::SchrijfBztm(kopie);
  }
}

}  // namespace u_f_mdi

// Writing the block graph: the block file as a whole, then the block
// properties, the dynamic blocks and the variable train routes of the main
// database brought in line with it.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "afbreken.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_blk1.h"
#include "u_f_blok.h"
#include "u_f_opst.h"
#include "u_f_cont.h"
#include "u_f_kpnt.h"
#include "u_f_lmet.h"
#include "u_f_spkb.h"
#include "u_f_spkm.h"
#include "u_f_strt.h"
#include "u_f_tabl.h"
#include "u_f_taov.h"
#include "u_f_spst.h"
#include "u_f_hatr.h"
#include "u_f_blar.h"
#include "u_f_bztm.h"
#include "u_f_mdi.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "u_vensterfabriek.h"

namespace u_f_blok {

namespace {

using u_blkvar::ZonderScheiders;

// The id in a deadlock key "b<id>", or 0.
int32_t DeadlockNaar(const std::string& Sleutel) {
  // A usable key needs the letter and at least one character after it. "b12" gives 12; text
  // without a leading number makes stoi throw and gives 0, as does a number too large for an int.
  if (Sleutel.size() < 2 || Sleutel[0] != 'b') return 0;
  try {
    return std::stoi(Sleutel.substr(1));
  } catch (...) {
    return 0;
  }
}

// Replaces the first character only and keeps the other positions of the state string: "111" with
// '0' becomes "011". An empty string becomes that one character, since there is no position 0 to
// overwrite.
void ZetEersteTeken(std::string& Stand, char c) {
  if (Stand.empty())
    Stand = std::string(1, c);
  else
    Stand[0] = c;
}

// Holds the wait cursor for the lifetime of the object, so each way out of the scope, an exception
// included, takes off the override it put on.
struct TZandloper {
  TZandloper() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TZandloper() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// Checks first, then writes the complete graph to a new copy, puts that in place and only then
// adjusts the BLAV, BDYN and DRGL tables. False means that neither the block file nor those tables
// were changed; the operator has then already had a message.
bool Tf_blok::SchrijfBlokken() {
  using namespace u_varfilbaan;
  // Every block needs a known block type.
  std::string onbekend;
  // Gathers all the offending blocks before reporting, so one message names them together: blocks
  // 12 and 15 give " 12, 15".
  for (TBlokOH* b : Blokken)
    if (!u_varfil::ZoekRecord(b->BlokType, u_varfil::LijstBtyp))
      onbekend += (onbekend.empty() ? " " : ", ") + std::to_string(b->Nummer);
  if (!onbekend.empty()) {
    platform::Bericht("Onbekend bloktype in blok:" + onbekend, platform::BerichtSoort::Fout, platform::mbYes);
    return false;
  }

  TZandloper zandloper;
  try {
    // From here the records go to a new copy. Blok.dba itself is replaced at BevestigBlok, so a
    // failure halfway cannot leave a partial graph behind.
    OpenBlok(1, {}, map_);
    // No page number is set in the record, so the pages must be written in tab order.
    for (int i = 0; i < AantalPaginas(); ++i) {
      TFileBlkt t;
      t.Soort = "T";
      t.Naam = ZonderScheiders(PaginaNaam(i));
      SchrijfBlkt(t);
    }
    for (TBlokOH* b : Blokken) {
      TFileBlok r;
      r.Soort = 0;
      r.BlokID = b->Id;
      r.BtypID = b->BlokType;
      r.Elektrisch = b->Bovenleiding;
      // The position is clamped in 64 bits before it is narrowed. 3000000000 is stored as
      // 2147483647 instead of wrapping round to a negative coordinate.
      r.Left = static_cast<int32_t>(std::clamp<int64_t>(b->GeefX(), INT32_MIN, INT32_MAX));
      // This field and MinWachtKeren, NetStop, BlokLengte, LeerRemmen and NetOptrek get fixed
      // values, not values from the panel. As the file is rewritten whole, each save puts these
      // constants in every block record.
      r.MaxSnelheid = 0;
      r.MinWachtKeren = 0;
      r.BlokNr = b->Nummer;
      r.Top = static_cast<int32_t>(std::clamp<int64_t>(b->GeefY(), INT32_MIN, INT32_MAX));
      r.RichtingGroep = b->TweeRichtingsGroep;
      r.BezetBij = ZonderScheiders(b->BezetBij);
      r.NetStop = true;
      r.StopAdres = b->KortLangAdres;
      r.StopFout = b->KortLangFout;
      r.StopFuncType = b->KortLangSoort;
      r.MaxKort = b->KortLangLengte;
      r.BlokLengte = 999;
      r.Blokkaart = b->HccmBlokkaart;
      r.LeerRemmen = true;
      r.NetwerkOvergang = b->NetwerkOvergang;
      r.GeenOke = b->GeenOke;
      r.NetOptrek = true;
      r.Omschrijving = ZonderScheiders(b->Omschrijving);
      r.ExternBezet = b->TableauBezetPunt;
      r.Plaatsing = b->GeefPlaatsingen();
      SchrijfBlok(r);
      // A connection is stored with the block it leads into: the arrow from 3 to 7 is written
      // while block 7 is handled, with 7 as NaarBlokID and 3 as VanBlokID. Entries without a
      // source block are passed over.
      for (const auto& v : b->VanNaars) {
        if (!v.Van) continue;
        TFileBlvn l;
        l.NaarBlokID = b->Id;
        l.VanBlokID = v.Van->Id;
        l.Getallen = ZonderScheiders(v.Alternatieven);
        l.BezetPunten = ZonderScheiders(v.Bezetmelders);
        l.Formaat = 1;
        SchrijfBlvn(l);
      }
      for (const auto& [sleutel, tekst] : b->Deadlocks) {
        TBlokOH* c = ZoekBlok(DeadlockNaar(sleutel));
        // A deadlock condition is kept only while its target block exists and this block still has
        // an arrow to it. An empty text or a lone "|" holds no condition and is not written.
        if (!c || !b->GeefNaar(c) || tekst.empty() || tekst == "|") continue;
        TFileDlck d;
        d.BlokID = b->Id;
        d.NaarBlokID = c->Id;
        d.VrijBlokID = -1;
        d.TweedeLijst = false;
        d.Voorwaarde = ZonderScheiders(tekst);
        SchrijfDlck(d);
      }
      for (const auto& n : b->Naars)
        for (const auto& r2 : n->Richtingen) {
          // A direction reads "coming from Van, through b, to Naar". Van may be b itself; any
          // other block must still lead into b, otherwise the direction belongs to a connection
          // that has been removed.
          if (!r2.Van || (r2.Van != b && !b->GeefVanNaar(r2.Van))) continue;
          TFileBlri l;
          l.NaarBlokID = n->Naar->Id;
          l.UitBlokID = r2.Van->Id;
          l.BlokID = b->Id;
          l.KeerLoc = r2.KeerLoc;
          l.Basis = r2.Keuze;
          l.Waarde = r2.Waarde;
          l.Vast7 = true;
          SchrijfBlri(l);
        }
    }
    // When neither flag is set, the new file gets no BLOM records at all, whatever BlomLijst
    // holds.
    if (u_varia::BlokSysteem || u_varia::IsWdqDatabase)
      for (const TBlom& m : BlomLijst) {
        TFileBlom l;
        l.BlokID = m.Blok;
        l.AnderBlokID = m.Ander;
        l.Soort = m.Soort;
        l.Richting = m.Richting;
        SchrijfBlom(l);
      }
    // Must stay the last step inside the try: an exception from any write above has to reach the
    // handler before the new copy takes the place of the old file.
    BevestigBlok();
  } catch (const std::exception& e) {
    SluitBlok();  // drops the new copy; Blok.dba stays as it was
    platform::LogRegel(std::string("Tf_blok.SchrijfBlokken: ") + e.what());
    platform::Bericht("Fout geconstateerd bij het wegschrijven. Er is niets verwerkt!", platform::BerichtSoort::Fout);
    return false;
  }
  // The block file is in place: what follows brings the tables in line.
  Opgeslagen = true;
  gewijzigd_ = false;
  if (Knoppen.tbb_savebl) Knoppen.tbb_savebl->setEnabled(false);
  WerkBlavBij();
  WerkBdynBij();
  WerkDrglBij();
  if (u_varia::IniFile) {
    u_varia::IniFile->WriteBool("blokbaov", "melding", true);
    u_varia::IniFile->WriteBool("Conv", "bztmmut", false);
    u_varia::IniFile->WriteBool("Conv", "saveblk", false);
  }
  // Only the first position of each state is reset; the characters behind it keep their meaning
  // for other users of the string.
  ZetEersteTeken(u_varia::BlokConversieStand, '0');
  ZetEersteTeken(u_varia::StartBlokkade, '0');
  return true;
}

// Leaves one BLAV record per block. Records are matched on the block id and not on the number, so
// a renumbered block keeps its properties. Records that no block claimed are removed afterwards.
void Tf_blok::WerkBlavBij() {
  if (!u_varfil::LijstBlav) return;
  std::set<const u_varfil::TFileBlav*> gezien;
  for (TBlokOH* b : Blokken) {
    u_varfil::TFileBlav* r = u_varfil::ZoekRecord(b->Id, u_varfil::LijstBlav);
    if (!r) {
      // A block without a record gets one here. The id is filled in by hand, because the lookup by
      // id at the next save depends on it.
      r = u_varfil::LeesBlav("");
      if (!r) continue;
      r->id = b->Id;
    }
    r->bloknr = b->Nummer;
    r->omschrijving = ZonderScheiders(b->Omschrijving);
    // The blocks a train can enter this one from.
    std::string van;
    // Ids, not block numbers, joined by commas: sources 3 and 7 give "3,7".
    for (const auto& v : b->VanNaars)
      if (v.Van) van += (van.empty() ? "" : ",") + std::to_string(v.Van->Id);
    r->BlokTekst = van;
    r->btypid = b->BlokType;
    r->elektrisch = b->Bovenleiding;
    // Run-on corrections are keyed by the block a train comes from:
    // "L<loco>*<from id>|...". "-1" stands for any block and always stays;
    // a block that no longer leads in takes its corrections with it.
    std::string blijft;
    for (const std::string& item : platform::Splits(r->doorrijden, ',')) {
      if (item.empty()) continue;
      const size_t ster = item.find('*');
      bool houden = true;
      // Takes the text between '*' and the next '|': in "L5*12|80" the star is at 2 and the bar at
      // 5, so two characters, "12", are taken. Without a bar the rest of the item is the id. An
      // item without a star is kept unchanged.
      if (ster != std::string::npos) {
        const std::string id = item.substr(ster + 1, item.find('|', ster) - ster - 1);
        try {
          size_t pos = 0;
          const int v = std::stoi(id, &pos);
          // Only a complete, positive number is tested against the graph. "-1" and text such as
          // "12a" fail this condition, and text that makes stoi throw ends in the empty handler;
          // houden then stays true and the item is kept.
          if (pos == id.size() && v >= 1) {
            TBlokOH* van = ZoekBlok(v);
            houden = van && b->GeefVanNaar(van);
          }
        } catch (...) {
        }
      }
      if (houden) blijft += (blijft.empty() ? "" : ",") + item;
    }
    r->doorrijden = blijft;
    gezien.insert(r);
  }
  // Runs backwards because Delete shifts the records behind i. A record leaves the list only when
  // its stored lines were removed, so list and file stay equal.
  for (int i = u_varfil::LijstBlav->Count() - 1; i >= 0; --i) {
    u_varfil::TFileBlav* r = u_varfil::LijstBlav->Records(i);
    if (gezien.count(r)) continue;
    if (u_varfil::VerwijderRegels("BLAV", r->id)) u_varfil::LijstBlav->Delete(i);
  }
  u_varfil::SchrijfAlleBlav();
}

// Derives the pairs of blocks that form a dynamic block from the graph, refreshes or creates a
// BDYN record for each, and removes the records whose pair no longer exists.
void Tf_blok::WerkBdynBij() {
  if (!u_varfil::LijstBdyn) return;
  std::vector<std::pair<TBlokOH*, TBlokOH*>> paren;
  for (TBlokOH* b : Blokken)
    for (const auto& n : b->Naars) {
      TBlokOH* c = n->Naar;
      // The neighbour must have exactly one exit, since that exit supplies the second half of the
      // pair. With 5 to 6 to 7 and 7 as the only exit of 6, a matching direction in 5 yields the
      // pair 6 and 7.
      if (!c || c->Naars.size() != 1) continue;
      for (const auto& r : n->Richtingen)
        if (r.Keuze == u_blkvar::kKeuzeOptimaleLengte && r.Waarde == 2) {
          paren.emplace_back(c, c->Naars.front()->Naar);
          break;
        }
    }
  // The second source of pairs: two-way groups, where 0 means no group. A group counts only with
  // exactly two members that are connected in at least one direction.
  std::map<uint16_t, std::vector<TBlokOH*>> groepen;
  for (TBlokOH* b : Blokken)
    if (b->TweeRichtingsGroep != 0) groepen[b->TweeRichtingsGroep].push_back(b);
  for (const auto& [g, leden] : groepen)
    if (leden.size() == 2 && (leden[0]->GeefNaar(leden[1]) || leden[1]->GeefNaar(leden[0])))
      paren.emplace_back(leden[0], leden[1]);

  std::set<const u_varfil::TFileBdyn*> gezien;
  for (const auto& [eerste, tweede] : paren) {
    if (!eerste || !tweede) continue;
    // The lower id comes first in the key, so the pairs 12, 7 and 7, 12 both give "7|12" and find
    // the same record. BlokIdVan and BlokIdNaar do keep the order of the pair.
    const int32_t laag = std::min(eerste->Id, tweede->Id), hoog = std::max(eerste->Id, tweede->Id);
    const std::string sleutel = std::to_string(laag) + "|" + std::to_string(hoog);
    u_varfil::TFileBdyn* r = nullptr;
    for (int i = 0; i < u_varfil::LijstBdyn->Count() && !r; ++i)
      if (u_varfil::LijstBdyn->Records(i)->sleutel == sleutel) r = u_varfil::LijstBdyn->Records(i);
    if (!r) r = u_varfil::LeesBdyn(sleutel);
    if (!r) continue;
    char tekst[32];
    std::snprintf(tekst, sizeof tekst, "%4d / %4d", eerste->Nummer, tweede->Nummer);
    r->omschrijving = tekst;
    r->BlokIdVan = eerste->Id;
    r->BlokIdNaar = tweede->Id;
    r->bloknrvan = eerste->Nummer;
    r->bloknrnaar = tweede->Nummer;
    gezien.insert(r);
  }
  std::vector<std::string> weg;
  for (int i = u_varfil::LijstBdyn->Count() - 1; i >= 0; --i) {
    u_varfil::TFileBdyn* r = u_varfil::LijstBdyn->Records(i);
    if (gezien.count(r)) continue;
    // Copied before the removal, so that the message does not have to read the record afterwards.
    // Inserting at the front undoes the backward walk and lists the names in table order.
    std::string oms = r->omschrijving;
    if (u_varfil::VerwijderBdyn(r)) weg.insert(weg.begin(), oms);
  }
  u_varfil::SchrijfAlleBdyn();
  if (!weg.empty()) {
    std::string tekst = "De volgende dynamische blok(ken) zijn verwijderd:";
    for (const std::string& s : weg) tekst += "\n" + s;
    platform::Bericht(tekst, platform::BerichtSoort::Waarschuwing, platform::mbYes);
  }
}

void Tf_blok::WerkDrglBij() {
  if (!u_varfil::LijstDrgl) return;
  std::string routes;
  for (int i = 0; i < u_varfil::LijstDrgl->Count(); ++i) {
    u_varfil::TFileDrgl* r = u_varfil::LijstDrgl->Records(i);
    // Only routes of kind "L" with a real destination block that is gone from the graph are
    // touched. Values below 1 name no block.
    if (r->soort != "L" || r->bestblok < 1 || ZoekBlok(r->bestblok)) continue;
    const int32_t oud = r->bestblok;
    const bool oudWacht = r->wachtin;
    r->bestblok = -1;
    r->wachtin = false;
    // The operator is told only of routes whose change was really stored.
    if (u_varfil::SchrijfDrgl(r)) {
      routes += "\n- " + r->omschrijving;
    } else {
      r->bestblok = oud;  // not stored: the record keeps what the file holds
      r->wachtin = oudWacht;
    }
  }
  if (!routes.empty())
    platform::Bericht("Er zijn blokken verwijderd. Hierdoor is het bestemmingsblok in onderstaande variabele "
                      "treinroute(s) verwijderd:" + routes);
}

// ---- Registration ----

void RegistreerBlokEditor() {
  // One call also registers the dialogs and windows that go with the block editor, so that they
  // can be opened by their own names.
  u_f_blk1::RegistreerBlokDialoog();
  u_f_opst::RegistreerBlokgroepen();
  u_f_cont::RegistreerControles();
  u_f_kpnt::RegistreerKruispunten();
  u_f_lmet::RegistreerLengtemetingen();
  u_f_spkm::RegistreerSpookmeldingen();
  u_f_spkb::RegistreerSpookbeschrijvingen();
  u_f_strt::RegistreerStarters();
  u_f_tabl::RegistreerTableaus();
  u_f_taov::RegistreerTableauSchakelaar();
  u_f_spst::RegistreerStationsSporen();
  u_f_hatr::RegistreerHandmatigeRoutes();
  u_f_blar::RegistreerVolgordeKeuze();
  u_f_bztm::RegistreerDigitaleOnderdelen();
  u_vensterfabriek::RegistreerOpener("blok", [](u_f_mdi::Tf_mdi& Mdi) {
    // An editor that is already open is shown again, so its unsaved changes are kept and no second
    // editor works on the same block file.
    if (Tf_blok* open = ZoekBlokEditor(Mdi)) {
      open->Toon();
      return;
    }
    auto* editor = new Tf_blok(&Mdi, Mdi.MdiArea);
    // A new editor starts in connect mode; the button can be nil.
    if (editor->Knoppen.tbb_verbindblok) editor->Knoppen.tbb_verbindblok->setChecked(true);
    editor->Toon();
  });
  // "Save de wijzigingen" of the main window's toolbar writes the open editor.
  u_vensterfabriek::RegistreerOpener("blok_schrijven", [](u_f_mdi::Tf_mdi& Mdi) {
    // Without an open editor there is nothing to write. The result can be ignored, because
    // SchrijfBlokken reports its own failures.
    if (Tf_blok* open = ZoekBlokEditor(Mdi)) open->SchrijfBlokken();
  });
}

}  // namespace u_f_blok

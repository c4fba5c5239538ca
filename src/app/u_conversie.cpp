/*
 * Brings an older database up to the current form when it is opened. ConverteerOudeGegevens runs
 * the steps in a fixed order, and most of them are marked done by a key in the "Conv" section of
 * the settings file. A step changes the records in memory through a TStap, which remembers the old
 * values, writes the tables and then the further actions, and puts everything back when one of
 * them fails. A failure travels up as EConversieStop and ends the conversion, while keys of
 * finished steps stay set. HernummerBezetmelders renumbers detectors in converted copies of the
 * files, which replace the originals at the end.
 */
#include "u_conversie.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "U_basis.h"
#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "veilig.h"

namespace u_conversie {

// This hook and the next may stay empty; ConverteerOudeGegevens tests them before calling.
std::function<void()> VulDuitsStelselAan;
std::function<void()> MeldSeinstelselUitbreiding;
// Replaceable so that a failing rename can be imitated; true means the file now has the new name.
std::function<bool(const std::string&, const std::string&)> HernoemBestand =
    [](const std::string& van, const std::string& naar) { return std::rename(van.c_str(), naar.c_str()) == 0; };

namespace {

namespace v = u_varia;
using namespace u_varfil;

// A step that did not succeed. An empty text: the operator has been told.
struct EConversieStop {
  std::string tekst;
};

// ---- All-or-nothing changes of one step ----

// The records of one table that a step changes or adds, with their values
// from before the step.
class TTabelWijzigingBasis {
 public:
  // TStap owns the trackers through this base class, so deleting one must reach the derived
  // destructor.
  virtual ~TTabelWijzigingBasis() = default;
  // False lets TStap.Schrijf skip the table, so an untouched file is not rewritten.
  virtual bool Gewijzigd() const = 0;
  virtual bool Schrijf() = 0;
  // The records in memory as before the step (nothing was written).
  virtual void HerstelGeheugen() = 0;
  // The records and the file as before the step, after a successful write.
  virtual void DraaiTerug() = 0;
};

// Undo log for one table. It identifies records by their address, so a record must stay where it
// is in memory from the first Wijzig until the step is written or undone.
template <class R>
class TTabelWijziging : public TTabelWijzigingBasis {
 public:
  TTabelWijziging(std::unique_ptr<TLijst<R>>& lijst, bool (*schrijfAlle)(), bool (*verwijder)(R*))
      : lijst_(lijst), schrijfAlle_(schrijfAlle), verwijder_(verwijder) {}
  // Call before changing r: keeps its value once.
  R& Wijzig(R& r) {
    // A second call for the same record returns at once. Copying again would store a half-changed
    // value as the old one, and the undo would then restore that.
    for (auto& [p, oud] : oud_)
      if (p == &r) return r;
    // A record added in this step has no earlier value; undoing removes it, so no copy is kept.
    if (std::find(nieuw_.begin(), nieuw_.end(), &r) == nieuw_.end()) oud_.emplace_back(&r, r);
    return r;
  }
  // A record the step added to the list.
  void Nieuw(R* r) {
    if (r) nieuw_.push_back(r);
  }
  bool Gewijzigd() const override { return !oud_.empty() || !nieuw_.empty(); }
  bool Schrijf() override { return schrijfAlle_(); }
  // For a table whose file was not written: the old values are assigned back into the same records
  // and added records leave the list. The index is looked up per record because each Delete shifts
  // those behind it.
  void HerstelGeheugen() override {
    for (auto& [p, oud] : oud_) *p = oud;
    if (lijst_)
      for (R* r : nieuw_)
        if (int i = lijst_->IndexOf(r); i >= 0) lijst_->Delete(i);
    // Emptying both lists makes a repeated call harmless, which TStap.DraaiTerug relies on when it
    // runs this for the whole set of tables.
    oud_.clear();
    nieuw_.clear();
  }
  void DraaiTerug() override {
    for (auto& [p, oud] : oud_) *p = oud;
    // The file still holds the new values, so the restored records are written once more. Added
    // records are still in the list at that moment and are taken out by the loop that follows.
    if (!oud_.empty()) schrijfAlle_();
    for (R* r : nieuw_) verwijder_(r);
    oud_.clear();
    nieuw_.clear();
  }

 private:
  std::unique_ptr<TLijst<R>>& lijst_;
  bool (*schrijfAlle_)();
  bool (*verwijder_)(R*);
  std::vector<std::pair<R*, R>> oud_;
  std::vector<R*> nieuw_;
};

// Everything one step changes: tables (each written in one rewrite) and
// further actions (side files, settings), each with the way back.
class TStap {
 public:
  // Makes a new tracker at each call, so a step asks once per table and keeps the reference. That
  // reference stays valid when more tables are added, because the tracker itself lives on the heap
  // and the vector holds just its pointer.
  template <class R>
  TTabelWijziging<R>& Tabel(std::unique_ptr<TLijst<R>>& lijst, bool (*schrijfAlle)(), bool (*verwijder)(R*)) {
    auto w = std::make_unique<TTabelWijziging<R>>(lijst, schrijfAlle, verwijder);
    auto& ref = *w;
    tabellen_.push_back(std::move(w));
    return ref;
  }
  // Runs after the tables; terug undoes it once it succeeded. An action that
  // does not tell the operator itself why it failed writes the settings file.
  void Actie(std::function<bool()> doe, std::function<void()> terug, bool meldtZelf = false) {
    acties_.push_back({std::move(doe), std::move(terug), meldtZelf});
  }
  bool Gewijzigd() const {
    for (auto& t : tabellen_)
      if (t->Gewijzigd()) return true;
    return !acties_.empty();
  }
  // Writes everything; on a failure what was written is put back and
  // EConversieStop is thrown (the writer told the operator).
  void Schrijf() {
    // Tables go first, in the order in which the step asked for them, then the actions in the
    // order they were added.
    for (auto& t : tabellen_) {
      if (!t->Gewijzigd()) continue;
      // This table is not in geschreven_, so DraaiTerug would not rewrite its file; restoring the
      // memory is enough here. The tables written before it do get their file put back.
      if (!t->Schrijf()) {
        t->HerstelGeheugen();
        DraaiTerug();
        throw EConversieStop{};
      }
      geschreven_.push_back(t.get());
    }
    for (auto& a : acties_) {
      if (!a.doe()) {
        std::string tekst;
        // An action that reports its own failure leaves the text empty, so the operator does not
        // get a second message. The text is made before the way back, since undo actions may write
        // the settings file too.
        if (!a.meldtZelf)
          tekst = "De conversie van de database is gestopt: het bestand zorv.ini kon niet worden bijgewerkt (" +
                  v::IniFile->Fout() + ").";
        DraaiTerug();
        throw EConversieStop{tekst};
      }
      // The pointer stays good because no action is added any more once writing has begun.
      gedaan_.push_back(&a);
    }
  }
  // Everything back as before the step.
  void DraaiTerug() {
    // Undoes in the reverse order of writing: actions before tables, the last one first. An action
    // without a way back is passed over.
    for (auto it = gedaan_.rbegin(); it != gedaan_.rend(); ++it)
      if ((*it)->terug) (*it)->terug();
    gedaan_.clear();
    for (auto it = geschreven_.rbegin(); it != geschreven_.rend(); ++it) (*it)->DraaiTerug();
    geschreven_.clear();
    // Tables that were changed but not yet written still hold new values in memory. For the ones
    // just rolled back this does nothing, as their lists are empty by now.
    for (auto& t : tabellen_) t->HerstelGeheugen();
  }

 private:
  struct TActie {
    std::function<bool()> doe;
    std::function<void()> terug;
    bool meldtZelf = false;
  };
  std::vector<std::unique_ptr<TTabelWijzigingBasis>> tabellen_;
  std::vector<TActie> acties_;
  std::vector<TTabelWijzigingBasis*> geschreven_;
  std::vector<TActie*> gedaan_;
};

// The tables the steps touch, with their writers.
TTabelWijziging<TFileActi>& Acti(TStap& s) { return s.Tabel(LijstActi, SchrijfAlleActi, VerwijderActi); }
TTabelWijziging<TFileAclo>& Aclo(TStap& s) { return s.Tabel(LijstAclo, SchrijfAlleAclo, VerwijderAclo); }
TTabelWijziging<TFileBlav>& Blav(TStap& s) {
  // The plus sign turns the lambda into the plain function pointer that the tracker stores.
  return s.Tabel(LijstBlav, SchrijfAlleBlav, +[](TFileBlav* r) {
    // A block's properties have no deleting writer: the line and the record go.
    if (!r || !VerwijderRegels("BLAV", r->id)) return false;
    if (int i = LijstBlav->IndexOf(r); i >= 0) LijstBlav->Delete(i);
    return true;
  });
}
TTabelWijziging<TFileDvhe>& Dvhe(TStap& s) { return s.Tabel(LijstDvhe, SchrijfAlleDvhe, VerwijderDvhe); }
TTabelWijziging<TFileDrgl>& Drgl(TStap& s) { return s.Tabel(LijstDrgl, SchrijfAlleDrgl, VerwijderDrgl); }
TTabelWijziging<TFileSeBe>& Sebe(TStap& s) { return s.Tabel(LijstSebe, SchrijfAlleSebe, VerwijderSebe); }
TTabelWijziging<TFileSein>& Sein(TStap& s) { return s.Tabel(LijstSein, SchrijfAlleSein, VerwijderSein); }
TTabelWijziging<TFileLoko>& Loko(TStap& s) { return s.Tabel(LijstLoko, SchrijfAlleLoko, VerwijderLoko); }
TTabelWijziging<TFileTelf>& Telf(TStap& s) { return s.Tabel(LijstTelf, SchrijfAlleTelf, VerwijderTelf); }

template <class R>
int Aantal(const std::unique_ptr<TLijst<R>>& lijst) {
  // A list that was never made counts as empty, so the loops of the steps simply do nothing.
  return lijst ? lijst->Count() : 0;
}

// Needs an existing settings object; ConverteerOudeGegevens returns before its first use when
// there is none.
platform::TIniFile& Ini() { return *v::IniFile; }

bool Sleutel(const char* sleutel) { return Ini().ReadBool("Conv", sleutel, false); }

// Runs a keyed step: vul changes the records through the step, then the
// step is written and the key set; any failure puts everything back.
void SleutelStap(const char* sleutel, const std::function<void(TStap&)>& vul) {
  // The key is what keeps a step from running twice. Steps such as the kind renumbering would
  // otherwise shift their own result again: under "acti1" kind 7 becomes 8, and a second run would
  // make it 9.
  if (Sleutel(sleutel)) return;
  TStap stap;
  try {
    vul(stap);
  } catch (...) {
    // Nothing has been written at this point, so this restores the records in memory and drops the
    // added ones.
    stap.DraaiTerug();
    throw;
  }
  // Stands outside the try block because Schrijf already puts everything back before it throws.
  stap.Schrijf();
  // The key comes last. If it were set before the data, an interruption in between would leave old
  // data marked as converted; if it cannot be saved, the data goes back so that the next opening
  // can start the step afresh.
  if (!Ini().WriteBool("Conv", sleutel, true)) {
    stap.DraaiTerug();
    throw EConversieStop{"De conversie van de database is gestopt: de markering \"" + std::string(sleutel) +
                         "\" kon niet worden opgeslagen (" + Ini().Fout() + ")."};
  }
}

// A step without key, all or nothing the same way.
void Stap(const std::function<void(TStap&)>& vul) {
  // Without a key the caller must see from the data whether the work is still needed;
  // BlavUitBlokken does so by the empty table.
  TStap stap;
  try {
    vul(stap);
  } catch (...) {
    stap.DraaiTerug();
    throw;
  }
  stap.Schrijf();
}

// Keeps empty parts, so that Voeg with the same separator gives the original text back: "a,,b"
// gives three parts and an empty text gives one empty part.
std::vector<std::string> Splits(const std::string& s, char c) {
  std::vector<std::string> uit;
  size_t pos = 0;
  while (true) {
    size_t p = s.find(c, pos);
    uit.push_back(s.substr(pos, p == std::string::npos ? std::string::npos : p - pos));
    if (p == std::string::npos) break;
    pos = p + 1;
  }
  return uit;
}

std::string Voeg(const std::vector<std::string>& delen, char c) {
  std::string uit;
  for (size_t i = 0; i < delen.size(); ++i) {
    if (i) uit += c;
    uit += delen[i];
  }
  return uit;
}

// Builds a comma-separated list: "4" with id 9 becomes "4,9", and the first id gets no comma.
void VoegIdToe(std::string& lijst, int32_t id) {
  if (!lijst.empty()) lijst += ',';
  lijst += std::to_string(id);
}

// ---- Kind renumbering ----

struct TSoortRegel {
  const char* sleutel;
  // Both ends of the range count. The shift may be negative: under "acti4" kind 31 becomes 28.
  int van, tot, plus;
};
// Per key the first row that holds the old kind counts.
const TSoortRegel kSoortRegels[] = {
    {"acti1", 7, INT_MAX, 1},   {"acti2", 12, INT_MAX, 1},  {"acti3", 28, INT_MAX, 6},  {"acti4", 31, INT_MAX, -3},
    {"aclo1", 6, INT_MAX, 1},   {"aclo2", 10, INT_MAX, 1},  {"aclo3", 8, INT_MAX, 1},   {"aclo4", 20, INT_MAX, 2},
    {"aclo5", 22, INT_MAX, 1},  {"aclo6", 11, INT_MAX, 2},  {"aclo7", 25, INT_MAX, 1},  {"aclo8", 9, 9, 1},
    {"aclo8", 10, INT_MAX, 2},  {"aclo9", 28, INT_MAX, 3},  {"aclo10", 9, INT_MAX, 1}, {"aclo11", 21, INT_MAX, 2},
    {"aclo12", 17, INT_MAX, 1}, {"aclo13", 13, INT_MAX, 1}, {"aclo14", 32, 35, 2},      {"aclo14", 36, INT_MAX, 4},
    {"aclo15", 6, INT_MAX, 2},  {"aclo16", 8, INT_MAX, 2},
};

void SoortStap(const char* sleutel) {
  // The first letters of the key choose the table: "acti" keys change aansturing in the actions,
  // the others change actie in LijstAclo.
  bool acti = std::string(sleutel).rfind("acti", 0) == 0;
  SleutelStap(sleutel, [&](TStap& s) {
    if (acti) {
      auto& w = Acti(s);
      for (int i = 0; i < Aantal(LijstActi); ++i) {
        TFileActi& r = *LijstActi->Records(i);
        // Each record passes the table once per key, so a shifted kind is not shifted again by
        // another row of that key.
        int nieuw = HernummerSoort(sleutel, r.aansturing);
        if (nieuw != r.aansturing) w.Wijzig(r).aansturing = static_cast<int8_t>(nieuw);
      }
    } else {
      auto& w = Aclo(s);
      for (int i = 0; i < Aantal(LijstAclo); ++i) {
        TFileAclo& r = *LijstAclo->Records(i);
        int nieuw = HernummerSoort(sleutel, r.actie);
        if (nieuw != r.actie) w.Wijzig(r).actie = static_cast<uint8_t>(nieuw);
      }
    }
  });
}

// ---- Block file ----

void LeesBlokRegels(const std::function<bool()>& lees, const std::function<void()>& doe) {
  u_varfilbaan::OpenBlok(0);
  try {
    while (lees()) doe();
  } catch (...) {
    // The block file must not stay open when reading or the caller's work throws; the exception
    // then goes on to the step.
    u_varfilbaan::SluitBlok();
    throw;
  }
}

std::vector<u_varfilbaan::TFileBlok> BlokRegels() {
  std::vector<u_varfilbaan::TFileBlok> uit;
  // RecBlok is the reader's current record, so a copy is taken before the next line is read.
  LeesBlokRegels(u_varfilbaan::LeesBlok, [&] { uit.push_back(*u_varfilbaan::RecBlok); });
  return uit;
}

// ---- Fixed-route steps, read once per conversion ----

class TRouteStappen {
 public:
  // Reads the steps of a route at the first request and then serves three conversion steps from
  // memory. The map keeps its elements in place, so a returned reference survives later additions.
  // Changes to the route file after the first request are not seen, which is why the old route
  // file is converted before this object is made.
  const TDvreLijst& Van(int32_t id) {
    auto it = stappen_.find(id);
    if (it == stappen_.end()) {
      TDvreLijst l;
      LeesDvre(id, &l);
      it = stappen_.emplace(id, std::move(l)).first;
    }
    return it->second;
  }

 private:
  std::map<int32_t, TDvreLijst> stappen_;
};

// ---- The steps ----

void MaakModule(uint8_t& waarde, const char* soort, const char* sleutel) {
  // Zero means there is nothing to carry over, or that it has been done already.
  if (waarde == 0) return;
  bool bestaat = false;
  for (int i = 0; i < Aantal(LijstBztm); ++i)
    if (LijstBztm->Records(i)->Soort == soort) bestaat = true;
  if (!bestaat) {
    // The new record already stands in the list, which is why a failed write has to take it out
    // again.
    TFileBztm* r = LeesBztm("");
    if (!r) return;
    r->Soort = soort;
    r->Aantal = waarde;
    r->Nummer = 0;
    r->EersteNr = 0;
    r->KanAllesBezet = false;
    r->CheckHand = false;
    r->Lenz16 = true;
    r->DecSerie = 0;
    if (!SchrijfBztm(r)) {
      // Not in the file: the record goes from the list again.
      if (int i = LijstBztm->IndexOf(r); i >= 0) LijstBztm->Delete(i);
      return;
    }
  }
  // Also when an earlier opening made the record but could not reset the key.
  if (Ini().WriteInteger("Marklin", sleutel, 0)) waarde = 0;
}

void BlavUitBlokken() {
  // An empty property table is the sign that this step still has to run; it has no key of its own.
  if (Aantal(LijstBlav) != 0) return;
  auto blokken = BlokRegels();
  Stap([&](TStap& s) {
    auto& w = Blav(s);
    TFileDrgl* bestemming = nullptr;
    for (const auto& b : blokken) {
      // Guards against a second record when the same block ID occurs more than once in the block
      // file.
      if (ZoekRecord(b.BlokID, LijstBlav)) continue;
      TFileBlav* r = LeesBlav("");
      if (!r) continue;
      w.Nieuw(r);
      // The record takes the ID of its block, because Blvn1 and Blav2 look the properties up by
      // block ID.
      r->id = b.BlokID;
      r->bloknr = b.BlokNr;
      r->omschrijving = b.Omschrijving;
      r->btypid = b.BtypID;
      r->elektrisch = b.Elektrisch;
      r->maxsnlhd = b.MaxSnelheid;
      r->voorrangnasec = b.VoorrangNaSec;
      r->minwtijdkeren = b.MinWachtKeren;
      r->bloklengte = b.BlokLengte;
      r->lichtuit = b.LichtUit;
      r->stopaltijdkort = b.StopAltijdKort;
      r->nietbeveiligd = b.NietBeveiligd;
      r->eenricht = b.EenRicht;
      r->stopverbodtelang = b.StopVerbodTeLang;
      r->leerremmen = b.LeerRemmen;
      r->netoptrek = b.NetOptrek;
      r->netstop = b.NetStop;
      // These two old fields are kept here so that Blav1 can turn them into driving rules later
      // on.
      r->AlleenTreinstellen = b.Oud3;
      r->Stopverbod = b.Oud26;
      if (b.AlleenBestemming) {
        // Blocks that are a destination only share one rule, made when the first of them turns up.
        // Blocks 4 and 9 give the list "4,9" in that single rule.
        if (!bestemming) {
          bestemming = LeesDrgl("");
          if (!bestemming) continue;
          Drgl(s).Nieuw(bestemming);
          bestemming->omschrijving = "Uit conversie blokken (alleen bestemming)";
          bestemming->soort = "A";
          bestemming->bestemming.clear();
        }
        VoegIdToe(bestemming->bestemming, b.BlokID);
      }
    }
  });
}

void Dvhe1eBlok(TRouteStappen& routes) {
  SleutelStap("dvhe1eblok", [&](TStap& s) {
    auto& w = Dvhe(s);
    for (int i = 0; i < Aantal(LijstDvhe); ++i) {
      TFileDvhe& r = *LijstDvhe->Records(i);
      const TDvreLijst& stappen = routes.Van(r.id);
      // A route without steps keeps the first block it had.
      int32_t eerste = stappen.empty() ? r.eersteblok : stappen.front().BlokID;
      uint8_t actie = r.eindactie;
      bool eenmalig;
      // Old end action 3 becomes 0 and old 4 takes over the number 3. The choice is made once from
      // the old number, so a 4 does not slip through to 0. Other numbers stay, and then eenmalig
      // is true except for 2.
      if (actie == 3) {
        actie = 0;
        eenmalig = false;
      } else if (actie == 4) {
        actie = 3;
        eenmalig = true;
      } else {
        eenmalig = actie != 2;
      }
      // Comparing first keeps unchanged records out of the tracker; when no route differs, the
      // table is not rewritten.
      if (eerste != r.eersteblok || actie != r.eindactie || eenmalig != r.eenmalig) {
        TFileDvhe& x = w.Wijzig(r);
        x.eersteblok = eerste;
        x.eindactie = actie;
        x.eenmalig = eenmalig;
      }
    }
  });
}

// Judges the driving behaviour of a route's last step; numbers outside the list, such as 0, 1, 6
// and 9, give false.
bool StoptOpEinde(uint8_t rijgedrag) {
  switch (rijgedrag) {
    case 2: case 3: case 4: case 5: case 7: case 8: case 10: case 11:
      return true;
    default:
      return false;
  }
}

void DvheStopOpEinde(TRouteStappen& routes) {
  SleutelStap("DvheStopOpEinde", [&](TStap& s) {
    auto& w = Dvhe(s);
    for (int i = 0; i < Aantal(LijstDvhe); ++i) {
      TFileDvhe& r = *LijstDvhe->Records(i);
      const TDvreLijst& stappen = routes.Van(r.id);
      // Routes without steps, and those with end action 2, keep the eindstop they have.
      if (stappen.empty() || r.eindactie == 2) continue;
      bool stop = StoptOpEinde(stappen.back().Rijgedrag);
      if (stop != r.eindstop) w.Wijzig(r).eindstop = stop;
    }
  });
}

void Sebe1() {
  SleutelStap("sebe1", [&](TStap& s) {
    auto& w = Sebe(s);
    for (int i = 0; i < Aantal(LijstSebe); ++i) {
      TFileSeBe& r = *LijstSebe->Records(i);
      std::string oms = r.oms;
      // The search goes on behind the replaced letters, so each "Vz" in the text is handled once;
      // other spellings such as "VZ" stay.
      for (size_t p = oms.find("Vz"); p != std::string::npos; p = oms.find("Vz", p + 2)) oms.replace(p, 2, "Vr");
      if (oms != r.oms) w.Wijzig(r).oms = oms;
    }
  });
}

void Blvn1() {
  SleutelStap("blvn1", [&](TStap& s) {
    auto& w = Blav(s);
    LeesBlokRegels(u_varfilbaan::LeesBlvn, [&] {
      const auto& b = *u_varfilbaan::RecBlvn;
      // The field holds a signed number in an unsigned place: 253 is read as -3.
      int c1 = static_cast<int8_t>(b.Vrij6);
      int c2 = b.Vrij10;
      if (c1 == 0 && c2 == 0) return;
      TFileBlav* r = ZoekRecord(b.VanBlokID, LijstBlav);
      if (!r) return;
      // This refers to the live record, so several lines that leave the same block add up to one
      // list separated by commas.
      std::string& t = w.Wijzig(*r).doorrijden;
      if (!t.empty()) t += ',';
      // The first value counts tenfold and both values are written twice. With c1 = -3, c2 = 2 and
      // destination 12 the entry is "A*12|-30|-30|2|2".
      t += "A*" + std::to_string(b.NaarBlokID) + "|" + std::to_string(c1 * 10) + "|" + std::to_string(c1 * 10) + "|" +
           std::to_string(c2) + "|" + std::to_string(c2);
    });
    // Merging waits until the block file has been read completely, because an entry for a
    // destination may come from a later line.
    for (int i = 0; i < Aantal(LijstBlav); ++i) {
      TFileBlav& r = *LijstBlav->Records(i);
      std::string samen = VoegCorrectiesSamen(r.doorrijden);
      if (samen != r.doorrijden) w.Wijzig(r).doorrijden = samen;
    }
    // The block editor must save the blocks once.
    s.Actie([] { return Ini().WriteBool("Conv", "saveblk", true); },
            [] { Ini().WriteBool("Conv", "saveblk", false); });
  });
}

void Sein1() {
  SleutelStap("sein1", [&](TStap& s) {
    auto& w = Sein(s);
    for (int i = 0; i < Aantal(LijstSein); ++i) {
      TFileSein& r = *LijstSein->Records(i);
      // The value 255 marks a signal whose system has not been determined yet.
      if (r.seinstelsel != 255) continue;
      std::array<int, 7> tel {};
      for (int32_t beeld : r.seinbeeld) {
        if (beeld == 0) continue;
        const TFileSeBe* b = ZoekRecord(beeld, LijstSebe);
        // The bound keeps a system number of 7 or higher from counting outside the array.
        if (b && b->typestelsel < tel.size()) ++tel[b->typestelsel];
      }
      // The system that occurs most among the signal's aspects wins. On a tie the lowest number
      // stays, and without a single recognised aspect the result is 0.
      uint8_t beste = 0;
      for (uint8_t n = 1; n < tel.size(); ++n)
        if (tel[n] > tel[beste]) beste = n;
      w.Wijzig(r).seinstelsel = beste;
    }
  });
}

void ZetConversieStatus() {
  // The lines below look at the first character, so the text must not be empty.
  if (v::ConversieStatus.empty()) v::ConversieStatus = "0";
  // "saveblk" goes before "bztmmut": once the first character is no longer '0', the next line
  // leaves it alone.
  if (v::ConversieStatus[0] == '0' && Sleutel("saveblk")) v::ConversieStatus[0] = '1';
  if (v::ConversieStatus[0] == '0' && Sleutel("bztmmut")) v::ConversieStatus[0] = '2';
}

void Blav1() {
  SleutelStap("blav1", [&](TStap& s) {
    std::string treinstellen, stopverbod;
    // Collects the block IDs first, so that each rule is made at most once and not at all when its
    // list would be empty.
    for (int i = 0; i < Aantal(LijstBlav); ++i) {
      const TFileBlav& r = *LijstBlav->Records(i);
      if (r.AlleenTreinstellen) VoegIdToe(treinstellen, r.id);
      if (r.Stopverbod) VoegIdToe(stopverbod, r.id);
    }
    auto& w = Drgl(s);
    auto nieuw = [&](const char* oms, const char* soort) {
      TFileDrgl* r = LeesDrgl("");
      // Throwing makes SleutelStap undo a rule made earlier in this step as well, and the key
      // stays unset.
      if (!r) throw EConversieStop{"Er kon geen nieuwe rijregel worden gemaakt."};
      w.Nieuw(r);
      r->omschrijving = oms;
      r->soort = soort;
      return r;
    };
    if (!treinstellen.empty()) nieuw("Conversie 6.3: alleen toegang voor treinstellen", "G")->uitgesloten = treinstellen;
    if (!stopverbod.empty()) {
      TFileDrgl* r = nieuw("Conversie 6.3: stopverbod in blokken", "A");
      r->dvheook = true;
      r->stopverbod = stopverbod;
    }
  });
}

struct TVerkeerslichtBeeld {
  const char* oms;
  const char* plaatje;
  const char* toelichting;
  uint8_t betekenis;
};
// The order is fixed by Sein2: its array of new IDs runs along with these rows, and the two-light
// signal uses the first two.
const TVerkeerslichtBeeld kVerkeerslicht[] = {
    {"Rood", "C2BRO", "Passeren niet toegestaan", 0},
    {"Groen", "C2BGR", "Passeren toegestaan", 2},
    {"Oranje", "C3BGE", "Indien mogelijk: remmen!", 1},
    {"Oranje knipper", "C3BGE0K", "Passeren toegestaan; lichten buiten werking", 4},
    {"Rood/Oranje", "C3BRG", "Let op: bijna groen", 3},
};

void Sein2() {
  // Leaves without setting the key, so the question comes back at each opening.
  if (!v::IsWdqDatabase) return;
  SleutelStap("sein2", [&](TStap& s) {
    auto& wb = Sebe(s);
    std::array<int32_t, 5> ids {};
    for (size_t n = 0; n < ids.size(); ++n) {
      TFileSeBe* r = LeesSebe("");
      if (!r) throw EConversieStop{"Er kon geen nieuwe seinstand worden gemaakt."};
      wb.Nieuw(r);
      r->oms = kVerkeerslicht[n].oms;
      r->typestelsel = 6;
      r->defpict = kVerkeerslicht[n].plaatje;
      r->verklaring = kVerkeerslicht[n].toelichting;
      r->betekenis = kVerkeerslicht[n].betekenis;
      // The signals below refer to the new aspects by these IDs, so the aspects have to exist
      // first.
      ids[n] = r->id;
    }
    auto& ws = Sein(s);
    for (int i = 0; i < Aantal(LijstSein); ++i) {
      TFileSein& r = *LijstSein->Records(i);
      // Signals that were not generated, or that already belong to another system, stay as they
      // are.
      if (!r.gegenereerd || r.seinstelsel != 0) continue;
      if (r.baanont == 1 && r.aansturing == 2) {
        TFileSein& x = ws.Wijzig(r);
        x.oms = "Verkeerslicht (3 lichten)";
        x.seinstelsel = 6;
        // Must run in the same order as the new aspects, since ID and picture are assigned with
        // one index.
        const char* plaatjes[] = {"C3BRO0", "C3BGR0", "C3BGE0", "C3BGE0K", "C3BRG0"};
        for (size_t n = 0; n < 5; ++n) {
          x.seinbeeld[n] = ids[n];
          x.plaatje[n] = plaatjes[n];
        }
        x.vorig[0] = 0;
        x.vorig[2] = 0;
        x.vrijebaan[2] = false;
      } else if (r.baanont == 0 && r.aansturing == 1) {
        TFileSein& x = ws.Wijzig(r);
        x.oms = "Verkeerslicht (2 lichten)";
        x.seinstelsel = 6;
        x.seinbeeld[0] = ids[0];
        x.seinbeeld[1] = ids[1];
        x.plaatje[0] = "C2BRO0";
        x.plaatje[1] = "C2BGR0";
        x.vorig[0] = 0;
      }
    }
  });
}

// Translates the letters E to H into the digits 4 to 7; other characters pass unchanged, so a code
// that is already a digit is not altered.
char NieuweFunctieCode(char c) {
  switch (c) {
    case 'E': return '4';
    case 'F': return '5';
    case 'G': return '6';
    case 'H': return '7';
    default: return c;
  }
}

void Lokf1() {
  SleutelStap("lokf1", [&](TStap& s) {
    auto& w = Loko(s);
    for (int i = 0; i < Aantal(LijstLoko); ++i) {
      TFileLoko& r = *LijstLoko->Records(i);
      if (!r.decnrextra) continue;
      // The function text consists of items separated by the byte FF, and the first character of
      // each item is its code.
      std::vector<std::string> items = Splits(r.func, '\xFF');
      for (std::string& item : items)
        if (!item.empty()) item[0] = NieuweFunctieCode(item[0]);
      std::string func = Voeg(items, '\xFF');
      // The separate function lines are translated only for a loco whose own text changed.
      if (func == r.func) continue;
      w.Wijzig(r).func = func;
      TLokfLijst oud;
      LeesLokf(r.id, &oud);
      // The untouched list is kept beside the translated one, as the way back needs it.
      TLokfLijst nieuw = oud;
      for (TFileLokf& regel : nieuw) {
        std::vector<std::string> delen = Splits(regel.LocFunc, ',');
        // Codes stand at index 2, 4, 6 and so on of each part: "x1E0G" becomes "x1406".
        for (std::string& d : delen)
          for (size_t p = 2; p < d.size(); p += 2) d[p] = NieuweFunctieCode(d[p]);
        regel.LocFunc = Voeg(delen, ',');
      }
      if (oud.empty()) continue;
      const int32_t id = r.id;
      // Function lines are written per loco and not through a table tracker, so each loco gets its
      // own action. The captures are copies, because the action runs after this loop has ended.
      s.Actie(
          [id, nieuw]() mutable {
            try {
              SchrijfLokf(id, nieuw);
              return true;
            } catch (const std::exception& e) {
              platform::Bericht(e.what(), platform::BerichtSoort::Fout, platform::mbOK);
              return false;
            }
          },
          [id, oud]() mutable {
            // A failure here is swallowed so that the rest of the way back still runs.
            try {
              SchrijfLokf(id, oud);
            } catch (const std::exception&) {
            }
          },
          true);
    }
  });
}

void Blav2() {
  SleutelStap("blav2", [&](TStap& s) {
    auto& w = Blav(s);
    for (const auto& b : BlokRegels()) {
      // A block without a properties record is passed over; the others take over elektrisch from
      // the block file.
      TFileBlav* r = ZoekRecord(b.BlokID, LijstBlav);
      if (r && r->elektrisch != b.Elektrisch) w.Wijzig(*r).elektrisch = b.Elektrisch;
    }
  });
}

void DvheStopOpEinde1() {
  SleutelStap("DvheStopOpEinde1", [&](TStap& s) {
    auto& w = Dvhe(s);
    for (int i = 0; i < Aantal(LijstDvhe); ++i) {
      TFileDvhe& r = *LijstDvhe->Records(i);
      // Counts on the end actions as Dvhe1eBlok renumbered them, so it has to run after that step.
      if (r.eindactie == 3 && !r.eindstop) w.Wijzig(r).eindstop = true;
    }
  });
}

void Statistiek(const TOmgeving& o) {
  const std::string map = DatabaseMap();
  const std::string ini = platform::ZoekInMap(map, "zorvg.ini");
  // The old file itself is the sign that this work is still to be done, so no key is needed.
  if (!platform::BestaatBestand(ini)) return;
  // The statistics are closed before their files are moved and opened again afterwards; both hooks
  // are optional.
  if (o.SluitStatistiek) o.SluitStatistiek();
  const std::string dba = platform::ZoekInMap(map, "zorvg.dba");
  // The statistics kept since the old file stay; the rename replaces.
  if (platform::BestaatBestand(dba) || !HernoemBestand(ini, dba)) std::remove(ini.c_str());
  if (o.OpenStatistiek) o.OpenStatistiek();
}

void ServiceTeller1(const TOmgeving& o) {
  // Remembers the changed locos outside the step, because the counters are passed on after it has
  // succeeded.
  std::vector<TFileLoko*> gewijzigd;
  SleutelStap("ServiceTeller1", [&](TStap& s) {
    auto& w = Loko(s);
    for (int i = 0; i < Aantal(LijstLoko); ++i) {
      TFileLoko& r = *LijstLoko->Records(i);
      if (r.ServiceAfstand == r.Kilometers && r.ServiceTijd == r.GeredenTijd) continue;
      TFileLoko& x = w.Wijzig(r);
      x.ServiceAfstand = x.Kilometers;
      x.ServiceTijd = x.GeredenTijd;
      gewijzigd.push_back(&r);
    }
  });
  // Reached when the step was written and its key set, since a failure throws before this. With
  // the key already set the list is empty and nothing is passed on.
  if (o.ZetLokTellers)
    for (TFileLoko* r : gewijzigd) o.ZetLokTellers(r->id, r->ServiceAfstand, r->ServiceTijd);
}

void Type1() {
  SleutelStap("type1", [&](TStap& s) {
    // Changes no record: the table is just written again in the current form. There is nothing to
    // restore, so the way back is empty.
    if (LijstType) s.Actie([] { return SchrijfAlleType(); }, {}, true);
  });
}

// Counting functions over blocks (value sources 7 to 15) that took every
// block now take the holding-track choice that replaced it.
void Telf1() {
  SleutelStap("telf1", [&](TStap& s) {
    auto& w = Telf(s);
    for (int i = 0; i < Aantal(LijstTelf); ++i) {
      TFileTelf& r = *LijstTelf->Records(i);
      if (r.waardebep >= 7 && r.waardebep <= 15 && r.bloksel == 1) w.Wijzig(r).bloksel = 2;
    }
  });
}

void Lenz1() {
  SleutelStap("lenz1", [&](TStap& s) {
    const int oud = v::LenzCheckHand;
    // Zero stays zero, which also avoids the division below; the key is set all the same.
    if (oud == 0) return;
    // Turns the old value into its inverse, rounded to hundreds: 30 gives 333.3, rounded to 333,
    // and so 33300; 20 gives 50000.
    const int nieuw = static_cast<int>(std::lround(1000.0 / oud * 10)) * 100;
    s.Actie(
        [nieuw] {
          // The value in memory changes after the settings file has taken it, so the two cannot
          // differ after a failed write.
          if (!Ini().WriteInteger("Lenz", "checkhand", nieuw)) return false;
          v::LenzCheckHand = nieuw;
          return true;
        },
        [oud] {
          Ini().WriteInteger("Lenz", "checkhand", oud);
          v::LenzCheckHand = oud;
        });
  });
}

void DvheInrijBezet(TRouteStappen& routes) {
  SleutelStap("DvheInrijBezet", [&](TStap& s) {
    auto& w = Dvhe(s);
    for (int i = 0; i < Aantal(LijstDvhe); ++i) {
      TFileDvhe& r = *LijstDvhe->Records(i);
      const TDvreLijst& stappen = routes.Van(r.id);
      if (stappen.empty()) continue;
      // The first step of the route decides whether the route may start with an occupied entry.
      bool bezet = stappen.front().Inrijden != 0;
      if (bezet != r.eersteinrijbezet) w.Wijzig(r).eersteinrijbezet = bezet;
    }
  });
}

void Log(const TOmgeving& o, const std::string& tekst) {
  if (o.SchrijfLog) o.SchrijfLog(64, tekst);
}

// ---- Detector renumbering ----

// The items of a tab-separated line (item 1 the tag), translated in place.
void VertaalItems(std::vector<std::string>& items, std::initializer_list<size_t> enkel,
                  std::initializer_list<std::pair<size_t, char>> lijsten, const std::vector<std::string>& modules,
                  uint8_t ds) {
  // Positions count from 1, so item n is at index n - 1. A line with fewer items is valid; the
  // missing ones are skipped.
  for (size_t n : enkel)
    if (n <= items.size()) items[n - 1] = VertaalBezetmelder(items[n - 1], modules, ds);
  // An empty list must stay empty: split up it would give one empty part, which would come back as
  // "0".
  for (auto [n, scheiding] : lijsten)
    if (n <= items.size() && !items[n - 1].empty())
      items[n - 1] = VertaalLijst(items[n - 1], scheiding, modules, ds);
}

// The text to compare with must be given in lower case, as just the line is lowered.
bool BeginMetKlein(const std::string& regel, const std::string& begin) {
  if (regel.size() < begin.size()) return false;
  for (size_t i = 0; i < begin.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(regel[i])) != begin[i]) return false;
  return true;
}

// Copies a file line by line into its converted copy. The line ends (CR LF
// or LF) stay.
void ConverteerBestand(const std::string& van, const std::string& naar,
                       const std::function<std::string(const std::string&)>& regel) {
  auto inhoud = platform::LeesBestand(van);
  if (!inhoud) throw EConversieStop{"Het bestand " + van + " kan niet worden gelezen."};
  std::string uit;
  uit.reserve(inhoud->size() + inhoud->size() / 8);
  size_t pos = 0;
  // Stops at the end of the text, so a file that ends in a line end does not gain an extra empty
  // line.
  while (pos < inhoud->size()) {
    size_t eind = inhoud->find('\n', pos);
    size_t tot = eind == std::string::npos ? inhoud->size() : eind;
    size_t lengte = tot - pos;
    // The CR is kept away from the conversion, otherwise it would stick to the last item and end
    // up in the middle of a number.
    bool cr = lengte > 0 && (*inhoud)[tot - 1] == '\r';
    uit += regel(inhoud->substr(pos, cr ? lengte - 1 : lengte));
    if (cr) uit += '\r';
    if (eind != std::string::npos) uit += '\n';
    pos = eind == std::string::npos ? inhoud->size() : eind + 1;
  }
  std::string fout;
  // The result goes to the copy; the original is still untouched when this fails.
  if (!platform::SchrijfBestandVeilig(naar, uit, &fout)) throw EConversieStop{fout};
}

std::string Tag(const std::vector<std::string>& items) {
  std::string t = items.empty() ? std::string() : items[0];
  for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return t;
}

}  // namespace

// The first matching row decides and an unknown key or kind returns unchanged. The keys build on
// each other: kind 28 becomes 34 under "acti3" and then 31 under "acti4".
int HernummerSoort(const std::string& sleutel, int soort) {
  for (const auto& r : kSoortRegels)
    if (sleutel == r.sleutel && soort >= r.van && soort <= r.tot) return soort + r.plus;
  return soort;
}

// Combines general corrections with those per destination. "A*12|-30|-30|2|2,B|10|10|1|1" becomes
// "A*12|-30|-30|2|2,B*12|-40|-40|3|3". The general entry itself disappears. A second run would see
// "B*12" as general again, so the key of Blvn1 has to prevent that.
std::string VoegCorrectiesSamen(const std::string& correcties) {
  if (correcties.empty()) return correcties;
  struct TEntry {
    std::string sleutel;
    std::array<long long, 4> w {};
    bool geldig = false;
    std::string tekst;
  };
  std::vector<TEntry> aLijst, algemeen;
  for (const std::string& e : Splits(correcties, ',')) {
    TEntry x;
    x.tekst = e;
    std::vector<std::string> delen = Splits(e, '|');
    if (delen.size() == 5) {
      x.sleutel = delen[0];
      x.geldig = true;
      for (size_t i = 0; i < 4; ++i) {
        int32_t g = 0;
        // One unreadable number makes the whole entry invalid; it is then kept as text and takes
        // no part in the combining.
        if (!TekstNaarGeheel(delen[i + 1], g)) x.geldig = false;
        x.w[i] = g;
      }
    }
    // What cannot be read stays where it was, with the per-destination entries.
    if (!x.geldig || (!x.sleutel.empty() && x.sleutel[0] == 'A'))
      aLijst.push_back(x);
    else
      algemeen.push_back(x);
  }
  // The sign of the first value is a direction and the correction works along it: -30 with 10
  // gives -40, and 30 with 10 gives 40. The result stops at 0 instead of changing sign, and 0
  // stays 0.
  auto richting = [](long long a, long long g) -> long long {
    if (a >= 1) return std::max(a + g, 0LL);
    if (a == 0) return 0;
    return std::min(a - g, 0LL);
  };
  // For values without a direction: below 1 gives 0, otherwise the sum, but not less than 0.
  auto vast = [](long long a, long long g) -> long long { return a < 1 ? 0 : std::max(a + g, 0LL); };
  std::vector<std::string> uit;
  for (const TEntry& a : aLijst) uit.push_back(a.tekst);
  std::vector<std::string> samen;
  for (const TEntry& g : algemeen)
    for (const TEntry& a : aLijst) {
      if (!a.geldig) continue;
      // Drops the leading "A*", so that the destination's ID is left.
      std::string id = a.sleutel.size() > 2 ? a.sleutel.substr(2) : std::string();
      std::array<long long, 4> r {richting(a.w[0], g.w[0]), richting(a.w[1], g.w[1]), vast(a.w[2], g.w[2]),
                                  vast(a.w[3], g.w[3])};
      // When the general correction makes no difference for this destination, no entry is added.
      if (r == a.w) continue;
      std::string t = g.sleutel + "*" + id;
      for (long long x : r) t += "|" + std::to_string(x);
      samen.push_back(t);
    }
  for (auto& t : samen) uit.push_back(t);
  return Voeg(uit, ',');
}

// Gives three texts per module: the kind letter with its first old detector number, the last old
// number, and the module number. It stays empty for systems other than 0 and 1, which need no such
// table.
std::vector<std::string> MaakModuleTabel() {
  std::vector<std::string> tabel;
  if (v::DigitaalSysteem != 0 && v::DigitaalSysteem != 1) return tabel;
  for (int i = 0; i < Aantal(LijstBztm); ++i) {
    const TFileBztm& r = *LijstBztm->Records(i);
    if (r.Soort != "B" && r.Soort != "F") continue;
    // Modules have eight detectors here: first number 3 covers 17 up to 24. The wide type keeps
    // the product from overflowing.
    const long long eerste = (static_cast<long long>(r.EersteNr) - 1) * 8;
    tabel.push_back((r.Soort == "B" ? "b" : "f") + std::to_string(eerste + 1));
    tabel.push_back(std::to_string(eerste + 8));
    tabel.push_back(std::to_string(r.Nummer));
  }
  return tabel;
}

// Translates one old detector number; asterisks are dropped, and what cannot be read or found
// becomes "0".
std::string VertaalBezetmelder(const std::string& tekst, const std::vector<std::string>& modules, uint8_t systeem) {
  std::string kaal;
  for (char c : tekst)
    if (c != '*') kaal += c;
  int64_t n = 0;
  if (!TekstNaarGeheel64(kaal, n)) n = 0;
  if (n < 1) return "0";
  int64_t uit = 0;
  if (systeem == 2 || systeem == 6) {
    // Sixteen detectors per module, with the module number in the hundreds: 16 becomes 116 and 18
    // becomes 202.
    const int64_t m = n - 1;
    // Tests before multiplying, so that the new number still fits in 32 bits.
    if (m / 16 + 1 > INT32_MAX / 100) return "0";
    uit = (m / 16 + 1) * 100 + m % 16 + 1;
  } else {
    for (size_t i = 0; i + 2 < modules.size(); i += 3) {
      // The "f" rows are in the table too but do not take part in translating detector numbers.
      if (modules[i].empty() || modules[i][0] != 'b') continue;
      int64_t eerste = 0, laatste = 0, nummer = 0;
      if (!TekstNaarGeheel64(modules[i].substr(1), eerste) || !TekstNaarGeheel64(modules[i + 1], laatste) ||
          !TekstNaarGeheel64(modules[i + 2], nummer))
        continue;
      if (eerste <= n && laatste >= n) {
        // Ten numbers per module, counting from 1: old detector 18 in module 5, which covers 17 up
        // to 24, becomes 52.
        uit = nummer * 10 + 1 + (n - eerste);
        break;
      }
    }
  }
  if (uit > INT32_MAX || uit < INT32_MIN) return "0";
  return std::to_string(uit);
}

// With houdL, items that begin with L stay as they are. An empty list would come back as "0", so
// callers keep empty lists away from here.
std::string VertaalLijst(const std::string& lijst, char scheiding, const std::vector<std::string>& modules,
                         uint8_t systeem, bool houdL) {
  std::vector<std::string> delen = Splits(lijst, scheiding);
  for (std::string& d : delen)
    if (!(houdL && !d.empty() && (d[0] == 'L' || d[0] == 'l'))) d = VertaalBezetmelder(d, modules, systeem);
  return Voeg(delen, scheiding);
}

// Works in two phases: first converted copies are made beside the originals, then one TStap puts
// the files, the settings and afronden in place together. The result is true when the whole set
// succeeded.
bool HernummerBezetmelders(const TOmgeving& o, const std::function<bool()>& afronden) {
  if (o.VerbiedCommunicatie) o.VerbiedCommunicatie();
  platform::Bericht(
      "De structuur van de gegevens in de database moet worden gewijzigd.\n"
      "Na deze wijziging moet Zorvalen worden afgesloten, voordat je weer\n"
      "kan gaan rijden. Deze conversie vindt \xE9\xE9nmalig plaats.",
      platform::BerichtSoort::Informatie, platform::mbOK);
  const uint8_t ds = v::DigitaalSysteem;
  const std::vector<std::string> modules = MaakModuleTabel();
  const std::string map = DatabaseMap();
  auto pad = [&](const std::string& naam) { return platform::ZoekInMap(map, naam); };
  const char* const kNamen[] = {"baan", "blok", "acti", "dvre"};
  auto conPad = [&](const std::string& n) { return pad(n + "con.dba"); };
  // Removing a copy that does not exist does no harm, so this can run after success as well as
  // after a failure.
  auto ruimOp = [&] {
    for (const char* n : kNamen) std::remove(conPad(n).c_str());
  };
  auto meld = [](const std::string& tekst) {
    if (!tekst.empty()) platform::Bericht(tekst, platform::BerichtSoort::Fout, platform::mbOK);
  };

  // Its actions refer to local variables of this function, so it must be written before the
  // function returns.
  TStap acties;
  // Without a module table, and on a system other than 2 and 6, there is no rule to translate by,
  // so the files are left out.
  const bool bestanden = !(modules.empty() && ds != 2 && ds != 6);
  try {
    if (bestanden) {
      // These two files are required; acti.dba and dvre.dba are converted when they exist.
      for (const char* n : {"blok.dba", "baan.dba"})
        if (!platform::BestaatBestand(pad(n)))
          throw EConversieStop{"Het bestand " + std::string(n) + " ontbreekt; de bezetmelders zijn niet hernummerd."};
      ConverteerBestand(pad("blok.dba"), conPad("blok"), [&](const std::string& regel) {
        std::vector<std::string> items = Splits(regel, '\t');
        std::string tag = Tag(items);
        if (tag == "BLOK")
          VertaalItems(items, {13, 14, 18, 19}, {{20, ','}}, modules, ds);
        else if (tag == "BLVN")
          VertaalItems(items, {2, 5, 6}, {}, modules, ds);
        else
          return regel;
        return Voeg(items, '\t');
      });
      ConverteerBestand(pad("baan.dba"), conPad("baan"), [&](const std::string& regel) {
        std::vector<std::string> items = Splits(regel, '\t');
        std::string tag = Tag(items);
        if (tag == "WSTR")
          VertaalItems(items, {20, 21}, {{16, '|'}}, modules, ds);
        else if (tag == "BZWL")
          VertaalItems(items, {2}, {}, modules, ds);
        else
          return regel;
        return Voeg(items, '\t');
      });
      if (platform::BestaatBestand(pad("acti.dba"))) {
        ConverteerBestand(pad("acti.dba"), conPad("acti"), [&](const std::string& regel) {
          if (!BeginMetKlein(regel, "bezetmelders=")) return regel;
          // Thirteen is the length of "bezetmelders=", which is kept as it was written.
          std::string rest = regel.substr(13);
          return regel.substr(0, 13) + (rest.empty() ? rest : VertaalLijst(rest, ',', modules, ds, true));
        });
      } else {
        // The actions were read from the old file already: their detectors
        // follow here ("L" items are logical actions and stay).
        auto& w = Acti(acties);
        for (int i = 0; i < Aantal(LijstActi); ++i) {
          TFileActi& r = *LijstActi->Records(i);
          if (r.bezetmelders.empty()) continue;
          std::string nieuw = VertaalLijst(r.bezetmelders, ',', modules, ds, true);
          if (nieuw != r.bezetmelders) w.Wijzig(r).bezetmelders = nieuw;
        }
      }
      if (platform::BestaatBestand(pad("dvre.dba"))) {
        ConverteerBestand(pad("dvre.dba"), conPad("dvre"), [&](const std::string& regel) {
          if (!BeginMetKlein(regel, "verderals")) return regel;
          size_t is = regel.find('=');
          // A line without a value stays as it is, because an empty list would otherwise turn into
          // "0".
          if (is == std::string::npos || is + 1 >= regel.size()) return regel;
          return regel.substr(0, is + 1) + VertaalLijst(regel.substr(is + 1), ',', modules, ds);
        });
      }
    }
  } catch (const EConversieStop& e) {
    // The originals have not been touched yet; this restores the actions changed in memory.
    acties.DraaiTerug();
    ruimOp();
    meld(e.tekst);
    return false;
  } catch (const std::exception& e) {
    acties.DraaiTerug();
    ruimOp();
    meld(std::string("De bezetmelders zijn niet hernummerd: ") + e.what());
    return false;
  }

  // Each converted file goes over its original in one rename; the original
  // stays as ".bck". A failure puts back every file that was replaced.
  std::vector<std::string> vervangen;
  // TStap undoes just those actions that succeeded, so the file action has to call this itself
  // when it fails halfway. Emptying the list keeps a later call from putting the same files back
  // twice.
  auto zetTerug = [&] {
    for (const std::string& n : vervangen) HernoemBestand(pad(n + ".bck"), pad(n + ".dba"));
    vervangen.clear();
  };
  acties.Actie(
      [&] {
        for (const char* n : kNamen) {
          const std::string con = conPad(n);
          // A file without a converted copy keeps its place and gets no backup.
          if (!platform::BestaatBestand(con)) continue;
          const std::string bck = pad(std::string(n) + ".bck");
          std::remove(bck.c_str());
          const std::string dba = pad(std::string(n) + ".dba");
          if (platform::BestaatBestand(dba)) {
            auto oud = platform::LeesBestand(dba);
            std::string fout;
            // The backup is a copy and not a rename, so the original stays in its place until the
            // converted file goes over it.
            if (!oud || !platform::SchrijfBestandVeilig(bck, *oud, &fout)) {
              zetTerug();
              meld("Van het bestand " + dba + " kon geen reservekopie worden gemaakt" +
                   (fout.empty() ? std::string() : ": " + fout) + ". De bezetmelders zijn niet hernummerd.");
              return false;
            }
          }
          if (!HernoemBestand(con, dba)) {
            zetTerug();
            meld("Het bestand " + con + " kon niet op zijn plaats worden gezet. De bezetmelders zijn niet "
                 "hernummerd; de oorspronkelijke bestanden zijn teruggezet.");
            return false;
          }
          // Noted after the rename, so that the way back touches just the files that were really
          // replaced.
          vervangen.push_back(n);
        }
        return true;
      },
      zetTerug, true);
  // The two detectors of the speed measurement.
  for (const char* sleutel : {"snel-bztm1", "snel-bztm2"}) {
    if (!v::IniFile) break;
    const int oud = Ini().ReadInteger("Instellingen", sleutel, 0);
    // Zero means that no detector was chosen, so there is nothing to translate.
    if (oud == 0) continue;
    int32_t nieuw = 0;
    TekstNaarGeheel(VertaalBezetmelder(std::to_string(oud), modules, ds), nieuw);
    const std::string s = sleutel;
    // The values are captured as copies, since the loop variables are gone when the action runs.
    acties.Actie(
        [s, nieuw, meld] {
          if (Ini().WriteInteger("Instellingen", s, nieuw)) return true;
          meld("De instelling " + s + " kon niet worden opgeslagen: " + Ini().Fout());
          return false;
        },
        [s, oud] { Ini().WriteInteger("Instellingen", s, oud); }, true);
  }
  // Runs as the last action, so when the key cannot be set, the files and settings go back as
  // well.
  if (afronden) acties.Actie(afronden, {}, true);
  try {
    acties.Schrijf();
  } catch (const EConversieStop&) {
    // The actions have reported the failure and the changes have been put back by now, so just the
    // copies are left to remove.
    ruimOp();
    return false;
  }
  ruimOp();
  return true;
}

// Returns true when the database may be used, and false when a step stopped. Finished steps keep
// their key, so the next opening skips them and goes on at the one that failed.
bool ConverteerOudeGegevens(const TOmgeving& o) {
  if (!v::IniFile) {
    Log(o, "ConverteerOudeGegevens: geen instellingenbestand");
    return true;
  }
  platform::TIniFile& ini = Ini();
  const uint8_t ds = v::DigitaalSysteem;
  try {
    // Backup folder of older versions.
    U_basis::NeemOudeBackupMapOver(ini);
    // Märklin feedback and turnout modules of the older settings.
    if (ds == 2) {
      MaakModule(v::MarklinS88Aant, "BM", "s88aant");
      MaakModule(v::MarklinWisDec, "WM", "wisdec");
    }
    // Detector numbering.
    if (!Sleutel("selnewbzt")) {
      // Reports its own failure, because it also serves as the closing action of
      // HernummerBezetmelders, where TStap adds no text.
      auto zetSleutel = [] {
        if (Ini().WriteBool("Conv", "selnewbzt", true)) return true;
        platform::Bericht("De conversie van de database is gestopt: de markering \"selnewbzt\" kon niet worden "
                          "opgeslagen (" + Ini().Fout() + ").",
                          platform::BerichtSoort::Fout, platform::mbOK);
        return false;
      };
      // The other systems keep their detector numbers; for them setting the key is enough.
      if (ds == 0 || ds == 1 || ds == 2 || ds == 6) {
        if (!HernummerBezetmelders(o, zetSleutel)) return false;
      } else if (!zetSleutel()) {
        return false;
      }
    }
    SleutelStap("seinstelselduits", [](TStap& s) {
      if (!U_basis::IsSeinStelselGekozen(2, v::IniFile.get())) return;
      std::string oud = Ini().ReadString("Seinen", "stelsel", "");
      std::string stelsel = oud;
      // Replaces choice 2 by choice 100 in the stored list: ">1<>2<" becomes ">1<>100<". An
      // existing 100 is not added twice.
      for (size_t p = stelsel.find(">2<"); p != std::string::npos; p = stelsel.find(">2<")) stelsel.erase(p, 3);
      if (stelsel.find(">100<") == std::string::npos) stelsel += ">100<";
      s.Actie([stelsel] { return Ini().WriteString("Seinen", "stelsel", stelsel); },
              [oud] { Ini().WriteString("Seinen", "stelsel", oud); });
    });
    if (U_basis::IsSeinStelselGekozen(1, &ini) && !U_basis::IsSeinStelselGekozen(100, &ini)) {
      if (VulDuitsStelselAan) VulDuitsStelselAan();
    }
    // Fixed-route steps of the older settings form.
    {
      const std::string dvre = platform::ZoekInMap(DatabaseMap(), "dvre.dba");
      // Sections show that the file still has the form of a settings file. This has to happen
      // before TRouteStappen reads the routes.
      if (platform::BestaatBestand(dvre) && !platform::TIniFile(dvre).ReadSections().empty()) ConverteerDvreBestand();
    }
    // Fills the property table that the other steps on LijstBlav work with, so it goes before
    // them.
    BlavUitBlokken();
    TRouteStappen routes;
    Dvhe1eBlok(routes);
    DvheStopOpEinde(routes);
    Sebe1();
    if (ds != 5) Blvn1();
    Sein1();
    if (ds != 5) ZetConversieStatus();
    if (o.ConverteerKleuren) o.ConverteerKleuren();
    if (ds != 5) Blav1();
    // The order of the keys within a table matters: each range refers to the numbers that the
    // earlier keys left behind.
    for (const char* k : {"acti1", "acti2", "aclo1"}) SoortStap(k);
    Sein2();
    Lokf1();
    SoortStap("aclo2");
    if (U_basis::IsSeinStelselGekozen(0, &ini) && !U_basis::IsSeinStelselGekozen(101, &ini)) {
      if (MeldSeinstelselUitbreiding) MeldSeinstelselUitbreiding();
    }
    SoortStap("aclo3");
    if (ds != 5) Blav2();
    for (const char* k : {"aclo4", "aclo5"}) SoortStap(k);
    DvheStopOpEinde1();
    Statistiek(o);
    ServiceTeller1(o);
    for (const char* k : {"aclo6", "aclo7"}) SoortStap(k);
    Type1();
    Lenz1();
    for (const char* k : {"aclo8", "aclo9", "aclo10", "aclo11", "aclo12"}) SoortStap(k);
    Telf1();
    for (const char* k : {"acti3", "acti4", "aclo13", "aclo14", "aclo15"}) SoortStap(k);
    DvheInrijBezet(routes);
    SoortStap("aclo16");
    // Reached after the steps above have passed, so a conversion that stopped does not record the
    // new version.
    U_basis::SchrijfDatabaseVersie(ini);
  } catch (const EConversieStop& e) {
    // An empty text means the operator has already been told; the log gets a line in both cases.
    if (!e.tekst.empty()) platform::Bericht(e.tekst, platform::BerichtSoort::Fout, platform::mbOK);
    Log(o, "ConverteerOudeGegevens: gestopt" + (e.tekst.empty() ? std::string() : ": " + e.tekst));
    return false;
  } catch (const std::exception& e) {
    std::string tekst = std::string("De conversie van de database is gestopt: ") + e.what();
    platform::Bericht(tekst, platform::BerichtSoort::Fout, platform::mbOK);
    Log(o, "ConverteerOudeGegevens: " + tekst);
    return false;
  }
  return true;
}

}  // namespace u_conversie

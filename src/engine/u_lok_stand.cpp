// The saved state of a run record: the LSAV record written at close and
// restored at start, and the crash-protection file "locr.dba".
#include "u_lok_stand.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "U_basis.h"
#include "mappen.h"
#include "u_lok_automatisch.h"
#include "u_lok_diensten.h"
#include "u_lok_positie.h"
#include "u_lok_rij.h"
#include "u_lok_routestand.h"
#include "u_lok_stoppen.h"
#include "u_lok_treintype.h"
#include "u_systemen.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"
#include "veilig.h"
#include "veldlezer.h"

namespace u_lok {

// While this is true SchrijfCrashprotectie returns before it builds a line, and nothing is queued.
// A change made during the pause reaches the file with a later call for the same locomotive.
bool CrashPauze = false;

namespace {

// Built on first use, so a message can be added before the other globals of the program exist.
// Meld adds to the list and NeemHerstelMeldingen empties it.
std::vector<std::string>& herstelMeldingen() {
  static std::vector<std::string> m;
  return m;
}

// Unlike Log, this also keeps the text for NeemHerstelMeldingen, so a message survives when there
// is no main window to log to.
void Meld(const std::string& Tekst) {
  herstelMeldingen().push_back(Tekst);
  if (u_varrdn::f_mdi) u_varrdn::f_mdi->SchrijfLog(64, Tekst);
}

void Log(const std::string& Tekst) {
  if (u_varrdn::f_mdi) u_varrdn::f_mdi->SchrijfLog(64, Tekst);
}

// Zero and negative ids count as "no block" and give null. This is the counterpart of BlokId,
// which writes 0 for a null block.
u_varrdn::TBlok* Blok(int32_t Id) {
  return Id > 0 && u_varrdn::f_mdi ? u_varrdn::f_mdi->ZoekBlok(Id) : nullptr;
}

// An active locomotive by id.
TLokRij* Lok(int32_t Id) {
  if (!u_varrdn::f_mdi) return nullptr;
  for (TLokRij* r : u_varrdn::f_mdi->LokRijen)
    if (r && r->LokId == Id) return r;
  return nullptr;
}

int32_t BlokId(const u_varrdn::TBlok* B) { return B ? B->Id : 0; }

double NietNegatief(double W) { return W < 0 ? 0 : W; }

std::string LokNaam(const TLokRij& R) { return R.NaamAdres.empty() ? std::to_string(R.LokId) : R.NaamAdres; }

// The fields of a tab-separated line; a trailing TAB ends the last field.
std::vector<std::string> TabVelden(std::string_view Regel) {
  while (!Regel.empty() && (Regel.back() == '\r' || Regel.back() == '\n')) Regel.remove_suffix(1);
  // Empty fields between TABs are kept, because callers address fields by position: "a\t\tb\t"
  // gives "a", "" and "b". Text after the last TAB counts as a field when it is not empty.
  std::vector<std::string> velden;
  if (Regel.empty()) return velden;
  size_t begin = 0;
  while (true) {
    size_t tab = Regel.find('\t', begin);
    if (tab == std::string_view::npos) {
      if (begin < Regel.size()) velden.emplace_back(Regel.substr(begin));
      break;
    }
    velden.emplace_back(Regel.substr(begin, tab - begin));
    begin = tab + 1;
  }
  return velden;
}

const char* Bool(bool B) { return B ? "TRUE" : "FALSE"; }

}  // namespace

std::vector<std::string> NeemHerstelMeldingen() {
  std::vector<std::string> m;
  // The swap hands the messages over and leaves the shared list empty, so a second call does not
  // return them again.
  m.swap(herstelMeldingen());
  return m;
}

bool IsTrue(std::string_view Tekst) {
  std::string t(Tekst);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char above 127 can be. Text other than "j" or "true", in whatever case, counts as false,
  // and so does empty text.
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return t == "j" || t == "true";
}

// ---- Multiple traction ----

bool KoppelTractie(TLokRij& Leider, TLokRij& Volger) {
  // The three checks keep a multiple traction one level deep: no locomotive leads itself, a
  // follower cannot lead, and one that already has a role or a leader cannot be taken over. They
  // come before the first change, so a false result leaves both locomotives as they were.
  if (&Leider == &Volger) return false;
  if (Leider.TractieRol == kVolgLoc) return false;
  if (Volger.TractieRol != 0 || Volger.Leider) return false;
  Leider.TractieRol = 1;
  // The leader points to itself, so a leader and its followers name the same locomotive in Leider.
  // OntkoppelTractie clears this again.
  Leider.Leider = &Leider;
  Leider.Tractie.push_back(&Volger);
  Volger.TractieRol = kVolgLoc;
  Volger.Leider = &Leider;
  // Called after the links are complete, so that the new follower is already in Leider.Tractie.
  HarmoniseerTractieStappen(Leider);
  return true;
}

void OntkoppelTractie(TLokRij& Lok) {
  // Uncoupling a leader frees its followers as well. Uncoupling a follower takes just that one out
  // of the leader's list, and the leader loses its role when the list becomes empty. The
  // locomotive's own role and leader are cleared last, because both branches still need them.
  if (Lok.TractieRol == 1) {
    for (TLokRij* v : Lok.Tractie) {
      if (!v) continue;
      v->Leider = nullptr;
      v->TractieRol = 0;
    }
    Lok.Tractie.clear();
  } else if (Lok.TractieRol == kVolgLoc && Lok.Leider) {
    TLokRij& l = *Lok.Leider;
    l.Tractie.erase(std::remove(l.Tractie.begin(), l.Tractie.end(), &Lok), l.Tractie.end());
    if (l.Tractie.empty()) {
      l.TractieRol = 0;
      l.Leider = nullptr;
    }
  }
  Lok.TractieRol = 0;
  Lok.Leider = nullptr;
}

// ---- The position part of the LSAV record ----

void BewaarPositie(TLokRij* Rij, TFileLsav& Record) {
  if (!Rij) return;
  TLokRij& r = *Rij;
  Record.LokId = r.LokId;
  Record.VorigBlok = BlokId(r.VorigBlok);
  Record.HuidigBlok = BlokId(r.HuidigBlok);
  Record.VolgendBlok = BlokId(r.VolgendBlok);
  // On its fixed route a locomotive that did not choose its own destination
  // takes it from the route again.
  Record.NaarBlok = IsOpVasteTreinroute(Rij) && !r.NaarGezet ? 0 : BlokId(r.NaarBlok);
  // The order of the list matters: HerstelPositie reserves the blocks in this order and stops at
  // the first id it cannot find.
  std::vector<std::string> ids;
  for (const u_varrdn::TBlok* b : r.GereserveerdeBlokken)
    if (b) ids.push_back(std::to_string(b->Id));
  Record.GereserveerdeBlokken = veldlezer::VoegSamen(ids, ',');
  Record.LokByte1 = r.Toestand;
  Record.Bezetmeldpunten = r.Meldpunten.empty() ? std::string() : GeefBezetmeldpuntenTekst(r.Meldpunten);
  Record.TekstLijst = veldlezer::VoegSamen(r.RegelLijst, '|');
  Record.Automatisch = IsAutomatisch(Rij);
  if (Record.Automatisch) {
    Record.KeerNaar = r.KeerTekst1;
    Record.AankomstRichting = r.KeerTekst2;
  } else {
    Record.KeerNaar.clear();
    Record.AankomstRichting.clear();
  }
  // The wait still to run, in ms.
  Record.VertrekTijd = 0;
  // WachtEinde is a moment on the tick counter, which means nothing in a later run, so the
  // remainder is stored. With WachtEinde 50000 at tick 42000 the record gets 8000; restored at
  // tick 1000 the wait ends at 9000. A moment already passed gives a negative remainder, and one
  // outside 32 bits becomes 1000.
  if (r.WachtEinde != 0 && r.WachtEinde != u_tick::kNietGewapend) {
    const int64_t rest = r.WachtEinde - u_tick::GeefTickCount();
    Record.VertrekTijd = rest > std::numeric_limits<int32_t>::max() || rest < std::numeric_limits<int32_t>::min()
                             ? 1000
                             : static_cast<int32_t>(rest);
  }
  BewaarVasteRoute(r, Record);
  // Limited before the narrowing cast: 200 is stored as 127, where the bare cast would turn it
  // into -56.
  Record.StapCorrectie = static_cast<int8_t>(std::clamp(r.StapCorrectie, -128, 127));
}

std::string GeefFunctieStanden(const TLokRij& Lok) {
  std::vector<TLokFunctieStand> standen;
  for (const auto& [sleutel, f] : Lok.Functies) {
    if (!f || sleutel.empty()) continue;
    // A function is identified by the first character of its key, and two bits of RichtingKeuze
    // are kept. HerstelAllePosities applies the same mask when it reads them back.
    standen.push_back({sleutel[0], static_cast<uint8_t>(f->RichtingKeuze & 3), f->Aan});
  }
  return GeefFunctieTekst(standen);
}

TFileLsav GeefStand(TLokRij& Lok) {
  TFileLsav rec;
  BewaarPositie(&Lok, rec);
  TLokRij& r = Lok;
  rec.Treintype = r.TreintypeId;
  rec.Licht = r.LichtAan;
  rec.Vooruit = r.Vooruit;
  rec.Rangeren = r.Rangeren;
  rec.WachtInBlok = r.WachtInBlok;
  // -1 means "not in the raised-priority list". 0 cannot serve for that, since it is the first
  // position in the list, and HerstelAllePosities tests for 0 or higher.
  rec.VoorrangPositie = -1;
  if (u_varrdn::f_mdi) {
    const auto& v = u_varrdn::f_mdi->VerhoogdeVoorrang;
    auto it = std::find(v.begin(), v.end(), &Lok);
    if (it != v.end()) rec.VoorrangPositie = static_cast<int32_t>(it - v.begin());
  }
  rec.TreinLengte = r.TreinLengte;
  rec.GeheleDetectie = r.WisDetectie;
  rec.Verborgen = r.RegelVerborgen;
  rec.AankoppelBlok = BlokId(r.AankoppelBlok);
  rec.AankoppelStartBlok = BlokId(r.AankoppelDoelBlok);
  rec.PartnerLok = r.Partner ? r.Partner->LokId : -1;
  rec.PartnerRichting = r.Partner ? r.PartnerOmgekeerd : false;
  rec.Dienstregelingen = r.TypeVarRouteIds;
  rec.Stuurstand = r.Stuurstand ? r.Stuurstand->id : 0;
  rec.StuurstandAnders = r.Stuurstand ? r.StuurstandOmgekeerd : false;
  rec.Handregelaar = r.Handregelaar ? r.Handregelaar->id : 0;
  rec.TrekDuw = r.TreinStel ? false : r.TrekDuw;
  rec.LichtModus = r.LichtModus;
  rec.AfstandTotaal = NietNegatief(r.Kilometers);
  rec.TijdTotaal = NietNegatief(r.Teller2);
  rec.ServiceAfstand = NietNegatief(r.Teller3);
  rec.ServiceTijd = NietNegatief(r.Teller4);
  rec.DagTeller = NietNegatief(r.DagWaarde);
  rec.AfstandDagBegin = NietNegatief(r.KilometersStart);
  rec.TijdDagBegin = NietNegatief(r.RijtijdDagStart);
  rec.AfstandVandaag = NietNegatief(r.DagKilometers);
  rec.FoutTeller = r.Foutmeldingen;
  // The leader alone records the coupling. A follower's own record has an empty text, and its link
  // comes back when the leader is restored.
  if (r.TractieRol == 1 && r.IsInDubbeltractie() && !r.Tractie.empty()) {
    std::vector<TTractiePartner> partners;
    for (const TLokRij* g : r.Tractie)
      if (g) partners.push_back({g->LokId, g->Elektrisch && g->TractieOpz != 0, g->TractieWaarde != 0});
    rec.Tractie = GeefTractieTekst(partners);
  }
  // The locomotive's own two marks are stored only with a partner list, since HerstelAllePosities
  // reads them only when that list is not empty.
  rec.TractieOpz = !rec.Tractie.empty() && r.Elektrisch && r.TractieOpz != 0;
  rec.TractieVoor = !rec.Tractie.empty() && r.TractieWaarde != 0;
  rec.Functies = GeefFunctieStanden(r);
  rec.RijwindowOpen = r.RijVenster != nullptr;
  return rec;
}

void SchrijfStand(TLokRij& Lok, bool DatabaseHersteld) {
  TFileLsav rec = GeefStand(Lok);
  // The shared record is given the same contents as the one written, so that the two do not differ
  // afterwards.
  if (u_varfilbaan::RecLsav) *u_varfilbaan::RecLsav = rec;
  u_varfilbaan::SchrijfLsav(rec);
  // From here on the locomotive database record is updated. With DatabaseHersteld set that record
  // is left alone, while the LSAV record has already been written.
  if (DatabaseHersteld || !u_varfil::LijstLoko) return;
  u_varfil::TFileLoko* loko = u_varfil::ZoekRecord(Lok.LokId, u_varfil::LijstLoko);
  if (!loko) return;
  TLokDiensten& ld = LokDiensten();
  ld.SchrijfDienstregelingen(Lok);
  ld.SchrijfVasteTreinroutes(Lok);
  // 999 stands for "no place in the list", and also for places from 1000 upward. Otherwise the
  // index in LokRijen is the priority.
  int plaats = 999;
  if (u_varrdn::f_mdi) {
    const auto& l = u_varrdn::f_mdi->LokRijen;
    auto it = std::find(l.begin(), l.end(), &Lok);
    if (it != l.end() && it - l.begin() < 1000) plaats = static_cast<int>(it - l.begin());
  }
  loko->Voorrang = static_cast<uint16_t>(plaats);
  loko->TreinLengte = Lok.TreinLengte;
  loko->Kilometers = NietNegatief(Lok.Kilometers);
  loko->ServiceAfstand = NietNegatief(Lok.Teller3);
  loko->ServiceTijd = NietNegatief(Lok.Teller4);
  loko->ExtraGetal = Lok.Foutmeldingen;
}

// ---- Restoring the position part ----

namespace {

// The occupancy points of the record, with a simulated report for each while
// no command station is connected.
void HerstelMeldpunten(TLokRij& r, const std::string& Tekst) {
  r.Meldpunten.clear();
  u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi;
  const bool verbonden = mdi && mdi->IsVerbonden();
  auto neem = [&](const std::string& punt) {
    r.Meldpunten.push_back(punt);
    if (mdi && !verbonden) mdi->SimuleerBezetmelding(r.LokId, punt);
  };
  // Tekst must not be empty; HerstelPositie checks this before the call. A leading '#' marks the
  // list form with '|' between the items. Items starting with "Rijden" are taken as they are;
  // others need a number for which the main window knows an occupancy point, and are dropped
  // without a message when it does not.
  if (Tekst[0] == '#') {
    for (const std::string& item : veldlezer::SplitsItems(std::string_view(Tekst).substr(1), '|')) {
      if (item.rfind("Rijden", 0) == 0) {
        neem(item);
        continue;
      }
      auto n = veldlezer::AlsGetal(U_basis::VerwijderBezetPrefix(item));
      if (n && mdi && mdi->GeefBezet(*n)) neem(item);
    }
    return;
  }
  // The older form: three-character numbers.
  for (size_t i = 0; i < Tekst.size(); i += 3) {
    // Spaces fill up the three positions: " 12  7" gives "12" and "7". Going through the number
    // also drops leading zeros, so "007" becomes "7". A part that is no number is skipped without
    // shifting the parts after it.
    std::string deel = Tekst.substr(i, 3);
    std::string kaal = deel;
    kaal.erase(std::remove(kaal.begin(), kaal.end(), ' '), kaal.end());
    auto n = veldlezer::AlsGetal(kaal);
    if (!n) {
      Meld("Locomotief " + LokNaam(r) + ": bezetmeldpunt \"" + deel + "\" (veld 15) is geen getal en is overgeslagen");
      continue;
    }
    neem(std::to_string(*n));
  }
}

}  // namespace

void HerstelPositie(TLokRij* Rij, const TFileLsav& Record) {
  if (!Rij) return;
  TLokRij& r = *Rij;
  TLokDiensten& ld = LokDiensten();
  r.VorigBlok = Blok(Record.VorigBlok);
  r.CrashSchrijven = false;
  u_varrdn::TBlok* huidig = Blok(Record.HuidigBlok);
  ZetInBlok(Rij, huidig);
  if (huidig) huidig->Markeer(true);
  ZetNaarBlok(Rij, Blok(Record.NaarBlok), true);
  if (u_varrdn::TBlok* volgend = Blok(Record.VolgendBlok)) ZetVolgendBlok(Rij, volgend);
  for (int32_t id : LeesIdLijst(Record.GereserveerdeBlokken)) {
    u_varrdn::TBlok* b = Blok(id);
    // The reservation ends at the first unknown block instead of skipping it, so no blocks beyond
    // a gap are held. With "12,15,99,18" and 99 unknown, 12 and 15 are reserved and 18 is not.
    if (!b) break;
    b->PlaatsLok(Rij, false);
    r.GereserveerdeBlokken.push_back(b);
  }
  if (Record.LokByte1 < 0 || Record.LokByte1 > 255) {
    Meld("Locomotief " + LokNaam(r) + ": toestand " + std::to_string(Record.LokByte1) +
         " (veld 14) ligt buiten 0..255; 0 is genomen");
    r.Toestand = 0;
  } else {
    r.Toestand = static_cast<uint8_t>(Record.LokByte1);
  }
  r.RegelVerborgen = Record.Verborgen;
  ld.ZetAutomatisch(r, Record.Automatisch, 0, true);
  r.Wijzig = r.Wijzig2 = true;
  r.StapMoment = u_tick::kNietGewapend;
  r.Bijwerken = true;
  if (!Record.Bezetmeldpunten.empty())
    HerstelMeldpunten(r, Record.Bezetmeldpunten);
  else
    r.MeldpuntVlag = false;
  r.RegelLijst = veldlezer::SplitsItems(Record.TekstLijst, '|');
  if (r.RegelLijst.size() > 255) r.RegelLijst.resize(255);
  // The fixed route is loaded again and resumed at its step.
  HerstelVasteRoute(r, Record);
  // Disarmed after automatic running and the fixed route have been set up, so that a value left by
  // those steps does not count. It is armed again only for an automatic locomotive with a saved
  // wait.
  r.WachtEinde = u_tick::kNietGewapend;
  if (IsAutomatisch(Rij)) {
    r.KeerTekst1 = Record.KeerNaar;
    r.KeerTekst2 = Record.AankomstRichting;
    if (Record.VertrekTijd != 0 && Record.VertrekTijd != kMaxInt) {
      const int64_t nu = u_tick::GeefTickCount();
      r.WachtEinde = nu + Record.VertrekTijd;
    }
  } else {
    r.Keren = false;
    r.KeerTekst1.clear();
    r.KeerTekst2.clear();
    r.KeerStap = 0;
  }
  // Comes last because the blocks, the route and the automatic state must be in place before the
  // restrictions are built.
  ld.BouwBeperkingen(r);
}

void HerstelAllePosities(TLokRij* Rij, const TFileLsav* Record, bool NieuweDag, std::string& Voorrang) {
  // Cleared before the null checks, so the caller gets an empty text on an early return and also
  // when the locomotive had no raised priority.
  Voorrang.clear();
  if (!Rij || !Record) return;
  TLokRij& r = *Rij;
  const TFileLsav& rec = *Record;
  TLokDiensten& ld = LokDiensten();
  r.TreinLengte = rec.TreinLengte;
  HerstelPositie(Rij, rec);
  ld.ZetAutomatisch(r, rec.Automatisch, 0, true);
  r.TrekDuw = r.TreinStel ? false : rec.TrekDuw;

  // Running counters.
  double afstand = rec.AfstandTotaal, tijd = rec.TijdTotaal;
  // A time of -1 marks a record with a single counter, held in the distance field. In mode 2 that
  // counter is a time: distance 340 with time -1 becomes time 340 and distance 0. GeefStand cannot
  // produce this -1, as it writes no negative counters.
  if (tijd == -1 && r.SnelheidsModus == 2) {
    tijd = afstand;
    afstand = 0;
  }
  // Values above 0 replace the counters; a 0 in the record keeps what the run record already
  // holds.
  if (afstand > 0) r.Kilometers = afstand;
  if (tijd > 0) r.Teller2 = tijd;
  if (rec.ServiceAfstand > 0) r.Teller3 = rec.ServiceAfstand;
  if (rec.ServiceTijd > 0) r.Teller4 = rec.ServiceTijd;
  for (double* t : {&r.Kilometers, &r.Teller2, &r.Teller3, &r.Teller4})
    if (*t < 0) *t = 0;
  // With DagTeller 0 this counter starts at zero each time, with 1 it does so on a new day, and
  // with other values it runs on over the days.
  r.DagWaarde = u_varia::DagTeller == 0 || (u_varia::DagTeller == 1 && NieuweDag) ? 0 : rec.DagTeller;
  // The start values of a new day are taken from the totals, so this must follow the restoring of
  // those totals.
  if (NieuweDag) {
    r.KilometersStart = r.Kilometers;
    r.RijtijdDagStart = r.Teller2;
    r.DagKilometers = 0;
  } else {
    r.KilometersStart = rec.AfstandDagBegin;
    r.RijtijdDagStart = rec.TijdDagBegin;
    r.DagKilometers = rec.AfstandVandaag;
  }
  if (rec.FoutTeller != 0) r.Foutmeldingen = rec.FoutTeller;
  r.StapCorrectie = rec.StapCorrectie;
  r.WisDetectie = rec.GeheleDetectie;
  r.Stuurstand = nullptr;
  r.GetekendBlok = nullptr;

  // Train type: a type of its own kept from the last run is given back,
  // unless it came from shunting.
  if (rec.Treintype >= 1 && rec.Treintype != r.TreintypeId && !rec.Rangeren) WijzigTreintype(r, rec.Treintype);
  r.Rangeren = rec.Rangeren;
  ld.ZetTreintype(r, r.TreintypeId);

  // Stays empty unless the hand controller still exists in the list and KoppelHandregelaar accepts
  // it.
  r.Handregelaar = nullptr;
  if (rec.Handregelaar >= 1 && u_varfil::LijstHand) {
    u_varfil::TFileHand* h = u_varfil::ZoekRecord(rec.Handregelaar, u_varfil::LijstHand);
    if (h && ld.KoppelHandregelaar(r, h)) r.Handregelaar = h;
  }
  r.LichtModus = r.LichtAansturen || r.LichtFunctie ? rec.LichtModus : 3;
  r.Vooruit = rec.Vooruit;
  r.Zenden = true;
  r.Zenden2 = u_varia::DigitaalSysteem == u_systemen::kDinamo && u_varia::DinVersie < 30;
  WisTijdmarkering(Rij);
  ld.ZetLicht(r, rec.Licht);

  // Multiple traction: items naming the locomotive itself would couple it
  // to itself, so that reversing never ends; they are skipped.
  if (!rec.Tractie.empty()) {
    for (const TTractiePartner& p : LeesTractieTekst(rec.Tractie)) {
      if (p.LokId == r.LokId) {
        Meld("Locomotief " + LokNaam(r) + ": koppeling aan zichzelf (veld 16) is overgeslagen");
        continue;
      }
      // A partner that is not active or cannot be coupled, for instance because it already follows
      // another locomotive, is passed over. Its marks then stay untouched and the remaining
      // partners are still tried.
      TLokRij* g = Lok(p.LokId);
      if (!g || !KoppelTractie(r, *g)) continue;
      if (p.Opz && g->Elektrisch) g->TractieOpz = 1;
      g->TractieWaarde = p.Voor ? 1 : 0;
    }
    if (r.Elektrisch) r.TractieOpz = rec.TractieOpz ? 1 : 0;
    r.TractieWaarde = rec.TractieVoor ? 1 : 0;
  }

  if (rec.VoorrangPositie >= 0) {
    char t[16];
    // Padding to four characters makes the texts compare in the order of the numbers, up to 9999:
    // "   7" comes before "  12".
    std::snprintf(t, sizeof t, "%4d", rec.VoorrangPositie);
    Voorrang = t;
  }

  r.FunctieTekst.clear();
  for (const TLokFunctieStand& s : LeesFunctieTekst(rec.Functies)) {
    TLokFunc* f = ZoekFunctie(Rij, std::string(1, s.Toets));
    if (!f) continue;
    f->RichtingKeuze = s.Stand & 3;
    // Both get the saved state, so that the restored function shows no difference between its
    // state and its reported state.
    f->Aan = f->AanGemeld = s.Aan;
  }
  ld.BepaalFunctieStanden(r);

  r.StuurstandFuncties.clear();
  if (rec.Stuurstand >= 1 && u_varfil::LijstStuu) r.Stuurstand = u_varfil::ZoekRecord(rec.Stuurstand, u_varfil::LijstStuu);
  if (r.Stuurstand) {
    r.StuurstandGezet = true;
    r.StuurstandOmgekeerd = rec.StuurstandAnders;
    u_varfil::LeesLoSt(r.LokId, r.Stuurstand->id, r.StuurstandFuncties);
  } else {
    r.StuurstandGezet = false;
    r.StuurstandOmgekeerd = false;
  }

  // An automatic locomotive whose blocks are gone goes over to hand driving.
  if (IsAutomatisch(Rij) && (!r.HuidigBlok || (!r.VorigBlok && (rec.VorigBlok > 0 || !GeefBestemming(Rij))))) {
    // A missing previous block counts when the record named one or when there is no destination; a
    // locomotive saved without a previous block but with a destination stays automatic. The
    // message needs the main window, but the switch to hand driving happens without it too.
    if (u_varrdn::f_mdi)
      u_varrdn::f_mdi->ToonMelding("Locomotief " + r.NaamAdres + " rijdt automatisch. Er " +
                                   "zijn echter 1 of meer onbekende blokken gevonden. " +
                                   "De locomotief is overgeschakeld op handmatig rijden!");
    HaalLokVanBaan(Rij);
  }
  ld.ZetRegelVerborgen(r, r.RegelVerborgen);

  // The two coupling blocks are restored as a pair: if one is unknown, both become null.
  u_varrdn::TBlok* a = Blok(rec.AankoppelBlok);
  u_varrdn::TBlok* b = Blok(rec.AankoppelStartBlok);
  r.AankoppelBlok = a && b ? a : nullptr;
  r.AankoppelDoelBlok = a && b ? b : nullptr;
  // An id equal to the locomotive's own gives no partner. The partner must be in the list of
  // active locomotives, and without one the saved direction is dropped.
  TLokRij* partner = rec.PartnerLok == r.LokId ? nullptr : Lok(rec.PartnerLok);
  r.Partner = partner;
  r.PartnerOmgekeerd = partner ? rec.PartnerRichting : false;

  if (rec.RijwindowOpen && u_varia::RijWinOpen && u_varrdn::f_mdi) u_varrdn::f_mdi->ToonRijwindow(Rij, 5);
  // Written last, so that the line in the crash file holds the restored state.
  SchrijfCrashprotectie(Rij);
}

// ---- The crash-protection file ----

std::string GeefCrashBestand() {
  // An empty result means that there is no file to write, and SchrijfCrashprotectie then does
  // nothing. The demo database is exempt from the name check.
  if (!u_varia::DatabaseGeldig) return {};
  if (!u_varia::DemoDatabase && !U_basis::IsGeldigeDatabaseNaam(u_varia::DatabaseNaam)) return {};
  const std::string map = U_basis::GeefDatabaseMap(u_varia::DatabaseNaam, u_varia::DemoDatabase);
  if (!platform::BestaatMap(map)) return {};
  return platform::ZoekInMap(map, "locr.dba");
}

// Three items per follower, then the leader's own TractieWaarde. Followers 12 (forward, 0) and 15
// (backward, 1) under a leader with 0 give "12,1,0,15,0,1,0". LeesCrashTractie relies on this
// layout.
std::string GeefCrashTractie(const TLokRij& Lok) {
  if (Lok.TractieRol != 1 || Lok.Tractie.empty()) return {};
  std::string t;
  for (const TLokRij* g : Lok.Tractie) {
    if (!g) continue;
    t += std::to_string(g->LokId) + "," + (g->Vooruit ? "1" : "0") + "," + std::to_string(g->TractieWaarde) + ",";
  }
  return t + std::to_string(Lok.TractieWaarde);
}

std::vector<TCrashTractieItem> LeesCrashTractie(std::string_view Tekst, bool& EigenVoor) {
  EigenVoor = false;
  std::vector<TCrashTractieItem> uit;
  const std::vector<std::string> items = veldlezer::SplitsItems(Tekst, ',');
  size_t i = 0;
  // After the groups of three, exactly one item left over is the leader's own mark. With seven
  // items the loop ends at i = 6, and 6 + 1 equals 7. Two items left over are ignored, and a group
  // without a numeric id is skipped as a whole.
  for (; i + 3 <= items.size(); i += 3) {
    auto id = veldlezer::AlsGetal(items[i]);
    if (!id) continue;
    TCrashTractieItem item;
    item.LokId = *id;
    // An empty direction counts as forward, while an empty front mark counts as not in front.
    item.Vooruit = items[i + 1].empty() || items[i + 1][0] == '1';
    item.Voor = !items[i + 2].empty() && items[i + 2][0] == '1';
    uit.push_back(item);
  }
  if (i + 1 == items.size()) EigenVoor = !items[i].empty() && items[i][0] == '1';
  return uit;
}

std::string GeefCrashRegel(const TLokRij& Lok) {
  std::string id = std::to_string(Lok.LokId);
  // Without a current block the line ends after these two fields. KiesCrashRegels takes such a
  // short line as the removal of the locomotive's earlier lines.
  std::string t = "<" + id + ">\t" + id + "\t";
  if (Lok.HuidigBlok) {
    auto veld = [&](const std::string& v) { t += v + "\t"; };
    // The order of these calls is the file format: the key is field 1, the id field 2, the block
    // field 3, and so on to field 15. HerstelCrashRegel reads by these numbers, so a new field can
    // go only at the end.
    veld(std::to_string(Lok.HuidigBlok->Id));
    veld(Bool(Lok.Vooruit));
    veld(Bool(Lok.TrekDuw));
    veld(Bool(Lok.WisDetectie));
    veld(Bool(false));  // block-card polarity: not kept by the model
    veld(Lok.VorigBlok ? std::to_string(Lok.VorigBlok->Id) : "-1");
    veld(GeefCrashTractie(Lok));
    veld(std::to_string(Lok.TreinLengte));
    veld(Bool(Lok.Keren));
    veld(Lok.KeerTekst1);
    veld(Lok.KeerTekst2);
    veld(Lok.Stuurstand ? std::to_string(Lok.Stuurstand->id) : "-1");
    veld(Bool(Lok.Stuurstand && Lok.StuurstandOmgekeerd));
  }
  return t + "\r\n";
}

void SchrijfCrashprotectie(TLokRij* Rij) {
  if (!Rij || CrashPauze || !u_varia::CrashProt) return;
  const std::string pad = GeefCrashBestand();
  if (pad.empty()) return;
  const std::string regel = GeefCrashRegel(*Rij);
  if (u_varia::CrashProtIo) {
    // When appending, older lines of the same locomotive stay in the file and KiesCrashRegels
    // later picks the last one. Binary mode keeps the "\r\n" as it is. A failing fclose counts as
    // a write error, because buffered data may reach the disk only then.
    std::FILE* f = std::fopen(pad.c_str(), "ab");
    bool ok = f && std::fwrite(regel.data(), 1, regel.size(), f) == regel.size();
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok) Log("Crashprotectie geeft fout " + pad + " kan niet worden bijgeschreven");
    return;
  }
  // Rewrite: the other locomotives' lines and this one's new line replace
  // the file in one rename, so that a crash never leaves it half.
  std::string inhoud;
  if (platform::BestaatBestand(pad)) {
    auto oud = platform::LeesBestand(pad);
    // Stopping here matters: going on with empty contents would replace the file and lose the
    // lines of the other locomotives.
    if (!oud) {
      Log("Crashprotectie geeft fout " + pad + " kan niet worden gelezen");
      return;
    }
    // The brackets belong to the comparison. Without the closing one, locomotive 1 would also
    // remove the line of locomotive 12.
    const std::string sleutel = "<" + std::to_string(Rij->LokId) + ">";
    for (const std::string& r : veldlezer::SplitsRegels(*oud)) {
      if (r.empty() || r.compare(0, sleutel.size(), sleutel) == 0) continue;
      inhoud += r + "\r\n";
    }
  }
  // A locomotive without a block gets no line here, since leaving out its old line already removes
  // it.
  if (Rij->HuidigBlok) inhoud += regel;
  std::string fout;
  if (!platform::SchrijfBestandVeilig(pad, inhoud, &fout)) Log("Crashprotectie geeft fout " + fout);
}

void TLokDiensten::SchrijfCrashRegel(TLokRij& Rij) { SchrijfCrashprotectie(&Rij); }

std::vector<std::string> KiesCrashRegels(std::string_view Inhoud) {
  // Two lists that run in parallel: the key at index i belongs to the line at index i, so both
  // must be changed together. For "<1>" full, "<2>" full, "<1>" short, the result is just the line
  // of "<2>".
  std::vector<std::string> sleutels, regels;
  for (const std::string& regel : veldlezer::SplitsRegels(Inhoud)) {
    const std::vector<std::string> velden = TabVelden(regel);
    if (velden.empty()) continue;
    auto it = std::find(sleutels.begin(), sleutels.end(), velden[0]);
    if (it == sleutels.end()) {
      if (velden.size() >= 4) {
        sleutels.push_back(velden[0]);
        regels.push_back(regel);
      }
    } else {
      // Taken before the erase, which makes the iterator invalid. A later full line replaces the
      // earlier one in its place, so the result keeps the order in which the keys appeared.
      const size_t i = static_cast<size_t>(it - sleutels.begin());
      if (velden.size() < 4) {
        sleutels.erase(it);
        regels.erase(regels.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        regels[i] = regel;
      }
    }
  }
  return regels;
}

bool HerstelCrashRegel(const std::string& Regel, std::string* Fout) {
  std::vector<std::string> v = TabVelden(Regel);
  if (v.empty()) return false;
  v.erase(v.begin());  // the key
  // Fields keep their numbers from the file, where the key is 1. With the key removed, field 8 is
  // v[6]. A field beyond the end gives null, so the tail of a line may be absent.
  auto veld = [&](size_t nr) -> const std::string* { return nr - 2 < v.size() ? &v[nr - 2] : nullptr; };
  // A missing or empty field takes the default without an error. Text that is no number sets ok to
  // false and fills Fout; other reasons for returning false leave Fout unchanged.
  auto getal = [&](size_t nr, int32_t standaard, bool& ok) -> int32_t {
    const std::string* t = veld(nr);
    if (!t || t->empty()) return standaard;
    auto n = veldlezer::AlsGetal(*t);
    if (!n) {
      ok = false;
      if (Fout) *Fout = "veld " + std::to_string(nr) + " (\"" + *t + "\") is geen getal";
      return standaard;
    }
    return *n;
  };
  bool ok = true;
  const int32_t lokId = getal(2, 0, ok);
  if (!ok) return false;
  const int32_t blokId = getal(3, 0, ok);
  if (!ok) return false;
  // The line must reach at least field 8, the previous block. The fields after it may be absent
  // and then take their defaults.
  if (!veld(8)) return false;
  const int32_t vorigId = getal(8, -1, ok);
  const int32_t lengte = getal(10, 999, ok);
  const int32_t stuurId = getal(14, -1, ok);
  if (!ok) return false;
  auto waar = [&](size_t nr, bool standaard) { return veld(nr) ? IsTrue(*veld(nr)) : standaard; };
  auto tekst = [&](size_t nr) { return veld(nr) ? *veld(nr) : std::string(); };

  TLokRij* lok = Lok(lokId);
  u_varrdn::TBlok* blok = Blok(blokId);
  // Up to here nothing has been changed, so a refused line leaves the model as it was. A block
  // that already holds a locomotive is refused too: when two lines name the same block, the first
  // one restored keeps it.
  if (!lok || !blok || blok->Lok) return false;
  TLokRij& r = *lok;
  TLokDiensten& ld = LokDiensten();
  ZetInBlok(lok, blok);
  r.Vooruit = waar(4, true);
  r.TrekDuw = waar(5, false);
  r.WisDetectie = waar(6, false);
  r.TreinLengte = static_cast<uint16_t>(std::clamp(lengte, 0, 65535));
  ld.BepaalLichtModus(r);
  // A known previous block switches automatic running on, with the manual stop set afterwards.
  // With -1 or an unknown id this part is skipped.
  if (u_varrdn::TBlok* vorig = Blok(vorigId)) {
    ZetVorigBlok(lok, vorig);
    ld.ZetAutomatisch(r, true, 0, false);
    r.HandmatigeStop = true;
  }
  // After switching automatic running on, which starts these afresh.
  r.Keren = waar(11, false);
  r.KeerTekst1 = tekst(12);
  r.KeerTekst2 = tekst(13);
  // Multiple traction: items naming the locomotive itself or no active
  // locomotive are skipped.
  bool eigenVoor = false;
  TLokRij* voorste = nullptr;
  for (const TCrashTractieItem& item : LeesCrashTractie(tekst(9), eigenVoor)) {
    if (item.LokId == r.LokId) continue;
    TLokRij* g = Lok(item.LokId);
    if (!g || !KoppelTractie(r, *g)) continue;
    g->Vooruit = item.Vooruit;
    if (item.Voor) voorste = g;
  }
  // The locomotive's own mark goes above that of a follower, and among the followers the last
  // marked one counts. Thus at most one locomotive gets TractieWaarde 1 here.
  if (eigenVoor) voorste = lok;
  if (voorste) voorste->TractieWaarde = 1;
  if (stuurId != -1 && u_varfil::LijstStuu) {
    r.Stuurstand = u_varfil::ZoekRecord(stuurId, u_varfil::LijstStuu);
    if (r.Stuurstand) {
      r.StuurstandVersturen = true;
      r.StuurstandOmgekeerd = waar(15, false);
      u_varfil::LeesLoSt(r.LokId, stuurId, r.StuurstandFuncties);
    }
  }
  // Runs after all fields have been set, so the new line in the crash file describes the complete
  // restored state, couplings included.
  SchrijfCrashprotectie(lok);
  ld.BouwBeperkingen(r);
  return true;
}

}  // namespace u_lok

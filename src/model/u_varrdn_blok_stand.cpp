// The saved run state of a block (BSAV line) and of a route release rule
// (WSTS line): what is written and how it is read back. Writing reads the
// objects only: the back-up saves while the layout runs on, and a second save
// writes the same lines. What the close lets go of after the save is the
// close's business (TLoopstand::VrijgevenNaBewaren).
#include <QWidget>
#include <algorithm>
#include <climits>

#include "Wissels.h"
#include "ansi.h"
#include "u_bnvar.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_lok.h"
#include "u_varrdn_hulp.h"

namespace u_varrdn {

namespace {

using hulp::Tekst;

// No locomotive is written as -1; fields that use 0 for none must test the pointer themselves
// before calling this.
int32_t LokIdVan(TLokRij* Loc) { return Loc ? LokDiensten->GeefLokId(Loc) : -1; }

// A whole number; false when the text is none.
bool LeesStandGetal(const std::string& t, int& Waarde) {
  // StriktGetal reports bad text by an exception. Waarde is assigned only on success, so after a
  // failure it keeps what the caller put in it.
  try {
    Waarde = platform::StriktGetal(t);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

using hulp::ZoekLok;
TBlok* ZoekBlok(int32_t Id) { return f_mdi ? f_mdi->ZoekBlok(Id) : nullptr; }

void VoegToeEenmaal(std::vector<Wissels::TWisselBasis*>& Lijst, Wissels::TWisselBasis* W) {
  // Keeps the order of first appearance and skips null. The search is linear, which suits short
  // lists.
  if (W && std::find(Lijst.begin(), Lijst.end(), W) == Lijst.end()) Lijst.push_back(W);
}

}  // namespace

// ---- Blocks

bool TBlok::GeefStand(u_varfilbaan::TFileBsav& r) const {
  // The linked blocks that hold a locomotive: release number|block|loco.
  std::string gekoppeld;
  // Links to other kinds of items, and to blocks without a locomotive, are passed over. A link
  // with number 2 to block 15 holding locomotive 7 becomes "2|15|7".
  for (const TGekoppeld& g : Gekoppeld) {
    const auto* b = std::get_if<TBlok*>(&g.Item);
    if (!b || !*b || !(*b)->Lok) continue;
    if (!gekoppeld.empty()) gekoppeld += ",";
    gekoppeld += g.Tekst + "|" + Tekst((*b)->Id) + "|" + Tekst(LokIdVan((*b)->Lok));
  }
  // The occupied arrows: "5,j,7," for arrow 5 mirrored and arrow 7 not.
  std::string pijlen;
  if (Pijlen)
    for (QWidget* w : *Pijlen) {
      const auto* p = dynamic_cast<Wissels::TPijl*>(w);
      if (!p || !p->Bezet) continue;
      if (!pijlen.empty()) pijlen += ",";
      // The flag is written even when empty, so that each arrow takes exactly two places and
      // HerstelStand can step through the list by two.
      pijlen += Tekst(p->Id) + "," + (p->Spiegelen ? "j" : "");
    }
  std::string claims;
  for (const std::string& c : Claims) claims += (claims.empty() ? "" : ",") + c;

  // Only with SpookMinder on and a SpookStatus other than 1 is this false, and that alone is
  // enough to make the block write a line.
  const bool geenSpook = SpookStatus == 1 || !u_varia::SpookMinder;
  const int64_t rest = VrijNa - u_varia::TickNu;
  const bool vrijeTijdOver = u_varia::TickNu >= VrijNa;
  // With everything at its default there is nothing to save: r is left untouched and BewaarStand
  // writes no line. A block module forces a line, because its direction is stored there. A new
  // saved field must be tested here too, or it gets lost whenever it is the only one set.
  if (!HandBlok && geenSpook && !BlokModule && gekoppeld.empty() && pijlen.empty() && BewaardeLengte == 0 &&
      Claims.empty() && vrijeTijdOver && !GroepLok && !VoorkeurLok && !VerwachteLok && !VerwachtNaar && !Tractie &&
      !OpstelblokGenomen)
    return false;

  // Clears what the caller's record may still hold before the fields are filled.
  r = u_varfilbaan::TFileBsav{};
  r.BlokId = Id;
  r.Polariteit = BlokModule && BlokModule->RichtingOmgekeerd;
  r.Bezetmelding = HandBlok;
  r.GeenSpook = geenSpook;
  r.GekoppeldeLokken = gekoppeld;
  r.BewaardeLengte = BewaardeLengte;
  r.Claims = claims;
  r.BezettePijlen = pijlen;
  // Saves the time left, not the moment, because HerstelStand adds it to its own tick. With TickNu
  // 5000 and VrijNa 5400 this is 400; read back at tick 100, VrijNa becomes 500. A passed time or
  // one above the maximum is saved as 0.
  r.WachtTijd = rest > 0 && rest <= u_varfilbaan::kMaxBlokWachtTijd ? static_cast<int32_t>(rest) : 0;
  r.OpstelGenomen = OpstelblokGenomen;
  r.BewaardTreintype = BewaardTreintype;
  r.BewaardeStuurstand = BewaardeStuurstand;
  r.StandTekst = BewaardeStandTekst;
  // The two claims use -1 for no locomotive, the expected and previous locomotive below use 0;
  // HerstelStand tests the latter two accordingly.
  r.ClaimLok = GroepLok ? LokIdVan(GroepLok) : -1;
  r.ClaimLok2 = VoorkeurLok ? LokIdVan(VoorkeurLok) : -1;
  r.ClaimLok2Waarde = VoorkeurLok ? VoorkeurRoute : int8_t{-1};
  // The expected locomotive and its block count only as a pair; half a pair is saved as none.
  const bool verwacht = VerwachteLok && VerwachtNaar;
  r.VerwachteLok = verwacht ? LokIdVan(VerwachteLok) : 0;
  r.VerwachtVan = verwacht ? VerwachtNaar->Id : 0;
  r.VorigeLok = Tractie ? LokIdVan(Tractie) : 0;
  return true;
}

void TBlok::BewaarStand() const {
  u_varfilbaan::TFileBsav r;
  if (GeefStand(r)) u_varfilbaan::SchrijfBsav(r);
}

void TBlok::HerstelStand(const u_varfilbaan::TFileBsav& r) {
  // Only switches on: a saved false does not clear a HandBlok that is already set.
  if (r.Bezetmelding) ZetHandBlok(true);
  if (BlokModule) BlokModule->RichtingOmgekeerd = r.Polariteit;
  if (!r.GeenSpook) SpookStatus = 2;

  // Each item stands on its own: one with a bad number, or with a block or locomotive that no
  // longer exists, is skipped and the others are still restored.
  for (const std::string& item : platform::Splits(r.GekoppeldeLokken, ',')) {
    const std::vector<std::string> delen = platform::Splits(item, '|');
    int nummer = 0, blokId = 0, lokId = 0;
    if (delen.size() != 3 || !LeesStandGetal(delen[0], nummer) || !LeesStandGetal(delen[1], blokId) ||
        !LeesStandGetal(delen[2], lokId))
      continue;
    TBlok* blok = ZoekBlok(blokId);
    TLokRij* lok = ZoekLok(lokId);
    if (!blok || !lok) continue;
    VoegGekoppeldToe(nummer, blok);
    blok->KoppelLok(lok);
  }

  // Train type, cab and text belong to a kept length and are ignored without a valid one. Within
  // that, -1 means none, and the text is restored only together with a cab.
  if (r.BewaardeLengte >= 1 && r.BewaardeLengte <= 999) {
    BewaarLengte(r.BewaardeLengte);
    if (r.BewaardTreintype != -1) BewaarTreintype(r.BewaardTreintype);
    if (r.BewaardeStuurstand != -1) {
      BewaarStuurstand(r.BewaardeStuurstand);
      BewaarStandTekst(r.StandTekst);
    }
  }

  for (const std::string& c : platform::Splits(r.Claims, ',')) {
    if (c.empty()) continue;
    // Claims is kept sorted and without duplicates: the binary search relies on the order, and
    // inserting at the place found preserves it. Adding "b" to "a", "c" gives "a", "b", "c"; a
    // second "b" changes nothing.
    auto plek = std::lower_bound(Claims.begin(), Claims.end(), c);
    if (plek == Claims.end() || *plek != c) Claims.insert(plek, c);
  }

  if (Pijlen && !r.BezettePijlen.empty()) {
    const std::vector<std::string> delen = platform::Splits(r.BezettePijlen, ',');
    for (size_t i = 0; i < delen.size(); i += 2) {
      int nummer = 0;
      if (!f_mdi || !LeesStandGetal(delen[i], nummer)) continue;
      Wissels::TPijl* pijl = f_mdi->ZoekPijl(nummer);
      // An arrow that exists but does not belong to this block is left alone.
      if (!pijl || std::find(Pijlen->begin(), Pijlen->end(), static_cast<QWidget*>(pijl)) == Pijlen->end()) continue;
      pijl->SetBezet(true);
      // The last flag may be missing after the split, hence the test on the size; a missing flag
      // means not mirrored.
      pijl->SetSpiegelen(i + 1 < delen.size() && delen[i + 1] == "j");
    }
  }

  VrijNa = r.WachtTijd >= 1 && r.WachtTijd <= u_varfilbaan::kMaxBlokWachtTijd ? u_varia::TickNu + r.WachtTijd : 0;

  OpstelblokGenomen = r.OpstelGenomen;
  GroepLok = ZoekLok(r.ClaimLok);
  VoorkeurLok = ZoekLok(r.ClaimLok2);
  // The route has meaning only with its locomotive; when that can't be found, the route goes back
  // to -1 as well.
  VoorkeurRoute = VoorkeurLok ? r.ClaimLok2Waarde : int8_t{-1};

  VerwachteLok = nullptr;
  VerwachtNaar = nullptr;
  if (r.VerwachteLok != 0 && r.VerwachtVan != 0) {
    // Restores both or neither: if the locomotive or the block is not found, both pointers end up
    // null, which is the state GeefStand treats as no expectation.
    VerwachteLok = ZoekLok(r.VerwachteLok);
    if (VerwachteLok) VerwachtNaar = ZoekBlok(r.VerwachtVan);
    if (!VerwachtNaar) VerwachteLok = nullptr;
  }
  Tractie = r.VorigeLok >= 1 ? ZoekLok(r.VorigeLok) : nullptr;
  // Comes last, so that the drawing shows the fully restored state.
  Herteken();
}

// ---- Route release rules

u_varfilbaan::TFileWsts TVrijgevenWisselstraat::GeefStand(std::vector<Wissels::TWisselBasis*>* Bewaard) const {
  u_varfilbaan::TFileWsts r;
  // INT64_MAX stands for no due time, and Verstreken then keeps its default. Otherwise it is
  // negative while the moment is still to come: tick 1000 with a due time of 1300 gives -300. The
  // clamp keeps the 64-bit difference within the 32-bit field.
  if (VrijMoment != INT64_MAX)
    r.Verstreken = static_cast<int32_t>(std::clamp<int64_t>(u_varia::TickNu - VrijMoment, INT32_MIN, INT32_MAX));
  r.BlokVan = Blok ? Blok->Id : -1;
  r.BlokNaar = Naar ? Naar->Id : -1;
  r.LokId = LokIdVan(Lok);
  // Voorwaarden holds pairs in a flat list, written as "first#second" with "|" between them.
  // Testing i + 1 leaves out an unpaired last entry and copes with an empty list.
  for (size_t i = 0; i + 1 < Voorwaarden.size(); i += 2)
    r.Punten += (r.Punten.empty() ? "" : "|") + Voorwaarden[i] + "#" + Voorwaarden[i + 1];
  for (const TGekoppeldItem& item : Items) {
    std::string tekst;
    if (const auto* p = std::get_if<Wissels::TWisselBasis*>(&item)) {
      auto* w = dynamic_cast<Wissels::TWissel*>(*p);
      if (!w) continue;
      // On request the switches are also gathered for the caller, each with the other members of
      // its set. Several rules can share one list, as a switch already in it is not added again.
      if (Bewaard) {
        VoegToeEenmaal(*Bewaard, w);
        std::vector<Wissels::TWisselBasis*> leden;
        w->GeefSetLeden(&leden);
        for (Wissels::TWisselBasis* lid : leden) VoegToeEenmaal(*Bewaard, lid);
      }
      // The places are fixed: kind, number, defect, position, occupied track. Switch 12 without a
      // defect in position 1 on track 0 gives "W#12##1#0"; the empty third place must stay, or the
      // later ones shift.
      tekst = "W#" + Tekst(w->WisselNummer) + "#" + (w->Defect ? "D" : "") + "#" + Tekst(w->GeefStand()) + "#" +
              Tekst(w->BezetSpoor);
    } else if (const auto* l = std::get_if<u_bnvar::TLijnen*>(&item)) {
      if (!*l) continue;
      tekst = "L#" + Tekst((*l)->Nummer);
    } else {
      // Other kinds of items have no saved form and are dropped from the line.
      continue;
    }
    r.Items += (r.Items.empty() ? "" : "|") + tekst;
  }
  r.Actief = Gestart;
  return r;
}

void TVrijgevenWisselstraat::BewaarStand(std::vector<Wissels::TWisselBasis*>* Bewaard) const {
  u_varfilbaan::SchrijfWsts(GeefStand(Bewaard));
}

void TVrijgevenWisselstraat::HerstelStand(const u_varfilbaan::TFileWsts& r) {
  // A started rule gets its delay afresh: the time saved is not used, and
  // without a due time the rule would hold its items for good.
  if (r.Actief)
    Start();
  else if (Naar)
    Naar->VoegGekoppeldToe(2, this);

  const bool verbonden = f_mdi && f_mdi->IsVerbonden();
  for (const std::string& item : platform::Splits(r.Punten, '|')) {
    // Splits at the first "#" only, so the second half may itself contain one.
    const size_t hekje = item.find('#');
    if (hekje == std::string::npos) continue;
    const std::string melder = item.substr(0, hekje);
    Voorwaarden.push_back(melder);
    Voorwaarden.push_back(item.substr(hekje + 1));
    // With no connection the detector's report is simulated for the saved locomotive, for each
    // condition that is read back.
    if (!verbonden && f_mdi) f_mdi->SimuleerBezetmelding(r.LokId, melder);
  }

  for (const std::string& item : platform::Splits(r.Items, '|')) {
    const std::vector<std::string> delen = platform::Splits(item, '#');
    int nummer = 0;
    if (delen.size() < 2 || !LeesStandGetal(delen[1], nummer) || !f_mdi) continue;
    if (delen[0] == "W") {
      Wissels::TWissel* w = f_mdi->ZoekWissel(nummer);
      if (!w) continue;
      int stand = 0, spoor = 0;
      // Each place after the number is optional: a short line or a bad number leaves that property
      // alone. The clamp keeps the value within the byte before the cast.
      if (delen.size() > 3 && LeesStandGetal(delen[3], stand)) w->ZetStand(static_cast<uint8_t>(std::clamp(stand, 0, 255)));
      // Every switch in the line is marked occupied, also when its track is missing from the text.
      w->Setbezet(true);
      if (delen.size() > 4 && LeesStandGetal(delen[4], spoor)) w->ZetBezetSpoor(static_cast<uint8_t>(std::clamp(spoor, 0, 255)));
      w->ZetDefect(delen.size() > 2 && delen[2] == "D");
      // The cast selects the TWisselBasis alternative of the item, the one GeefStand looks for
      // when it saves again.
      VoegItemToe(static_cast<Wissels::TWisselBasis*>(w));
    } else if (delen[0] == "L") {
      u_bnvar::TLijnen* lijn = f_mdi->ZoekLijn(nummer);
      if (!lijn) continue;
      lijn->ZetToestand(1);
      VoegItemToe(lijn);
    }
  }
}

void TVrijgevenWisselstraat::LaatLos() {
  // Only empties the rule's own lists; the switches and lines in them keep their state.
  Voorwaarden.clear();
  Items.clear();
}

}  // namespace u_varrdn

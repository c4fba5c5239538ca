// TBlok: the occupation state and everything that changes it: hand blocking,
// occupied detectors, placing and binding a locomotive, claims, stored train
// data with the spanning of station tracks, the minimum free time, the
// switch-off actions, freeing and cleaning, and the network messages of a
// block shared with other PCs.
#include <QWidget>
#include <algorithm>
#include <climits>

#include "U_basis.h"
#include "Sein.h"
#include "Wissels.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varnet.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_lok.h"
#include "u_varrdn_hulp.h"

namespace u_varrdn {

namespace {

// A logical action that is set and whose value is true.
bool IsWaar(const u_varfil::TFileAclo* Actie) { return Actie && Actie->waarde; }

using hulp::Tekst;

using hulp::IsActieveLok;

// The claim text of a run record; empty for none.
std::string ClaimSleutel(TLokRij* Loc) {
  // An empty key stands for "cannot claim": callers skip adding or erasing on it, so no empty text
  // gets into Claims through ClaimVoorLok.
  if (!Loc) return {};
  const int32_t id = LokDiensten->GeefLokId(Loc);
  return id < 0 ? std::string() : Tekst(id);
}

// A text cut or padded with NUL characters to Aantal bytes.
std::string VulNul(const std::string& Waarde, size_t Aantal) {
  // The fixed width matters to the message built in StuurLokNetwerk, where the fields after this
  // text have no separator. "AB" with Aantal 4 becomes 'A', 'B' and two NUL bytes.
  std::string t = Waarde.substr(0, std::min(Waarde.size(), Aantal));
  t.resize(Aantal, '\0');
  return t;
}

// One raw byte holding the low eight bits of the value: Letter(1) is the byte 1, not the digit "1"
// that StuurBlokStand sends.
std::string Letter(int Waarde) { return std::string(1, static_cast<char>(Waarde & 0xFF)); }

}  // namespace

// The main window's search of an active run record by locomotive id.
u_lok::TLokRij* TMdiModel::ZoekLok(int32_t LokId) {
  // A record without an id reports a negative number, so searching for -1 would otherwise return
  // the first such record.
  if (LokId < 0) return nullptr;
  for (u_lok::TLokRij* r : LokRijen)
    if (r && LokDiensten->GeefLokId(r) == LokId) return r;
  return nullptr;
}

bool TMdiModel::IsSpookMinder() { return u_varia::SpookMinder; }

// Drops the references to a run record from the blocks and from the releases kept by the main
// window. Call it while Loc still exists, because VergeetLok asks for its id to find the claim
// text.
void BlokkenVergeetLok(TLokRij* Loc) {
  if (!Loc || !f_mdi) return;
  for (TBlok* b : f_mdi->Blokken)
    if (b) b->VergeetLok(Loc);
  f_mdi->VrijgavenVergeetLok(Loc);
}

// ---- State

void TBlok::ZetStatus(uint8_t Waarde) {
  // Setting the same value again returns early, so StatusTijd keeps the moment the block entered
  // its current status and not the time of the last call.
  if (Waarde == Status) return;
  Status = Waarde;
  StatusGewijzigd = true;
  StatusTijd = u_tick::GeefTickCount();
}

// Reading the answer uses it up: the flag is cleared, so a second call returns false unless the
// locomotive is running with this block as its current one. Two independent callers would take the
// change away from each other.
bool TBlok::IsStatusGewijzigd() {
  if (StatusGewijzigd) {
    StatusGewijzigd = false;
    return true;
  }
  return Lok && LokDiensten->IsRijdend(Lok, 2) && LokDiensten->GeefHuidigBlok(Lok) == this;
}

// ---- Queries

bool TBlok::NetwerkVoorwaarde() const {
  // A block that is not shared passes at once. A shared one needs network mode, no occupation
  // reported by the network and an active network PC; without a main window it fails.
  if (!Netwerk) return true;
  return u_varia::NetwerkModus && !NetwerkBezet && f_mdi && f_mdi->IsNetwerkPcActief();
}

bool TBlok::IsVrij() const {
  if (Status != 0 || !BezetMelders.empty() || IsBezet() || GroepDicht) return false;
  return NetwerkVoorwaarde();
}

// The comparison is strict, so a block whose VrijNa equals the present tick is not free until a
// later tick.
bool TBlok::IsVrijNaWachttijd() const { return VrijNa < u_varia::TickNu && IsVrij(); }

// Looks for a detector number below 10000. With ">10005*>12*" the first entry is too high, the
// search continues from its "*", and 12 gives true. An entry that is not a number is skipped, and
// one without a closing "*" ends the search.
bool TBlok::HeeftEchteMelder() const {
  // Entries are ">" number "*".
  size_t plek = 0;
  while ((plek = BezetMelders.find('>', plek)) != std::string::npos) {
    const size_t eind = BezetMelders.find('*', plek);
    if (eind == std::string::npos) break;
    try {
      if (std::stoll(BezetMelders.substr(plek + 1, eind - plek - 1)) < 10000) return true;
    } catch (const std::exception&) {
    }
    plek = eind;
  }
  return false;
}

// Detectors are not tested here, unlike in IsVrij, so a true answer does not mean that the block
// is free.
bool TBlok::IsAlleenBewaard() const {
  return Status == 0 && !HandBlok && !GroepDicht && GeefBewaardeLengte() != 0 && NetwerkVoorwaarde();
}

bool TBlok::IsVrijVoorLokStatus(TLokRij* Loc) const {
  if (Status == 0) return true;
  // Status 2 is accepted only for the locomotive already bound to this block, and only if it may
  // start automatically.
  return Status == 2 && Loc && Lok == Loc && !LokDiensten->IsGeenAutoStart(Loc);
}

bool TBlok::IsGeclaimdDoorAnder(TLokRij* Loc) const {
  if (Claims.empty()) return false;
  if (!Loc) return true;
  // One matching claim is enough. With claims "12" and "5", locomotive 5 gets false although 12
  // has a claim too. A locomotive without an id has an empty key, which is not found, so it counts
  // as "another".
  return !std::binary_search(Claims.begin(), Claims.end(), ClaimSleutel(Loc));
}

bool TBlok::IsGeclaimdVoorLok(TLokRij* Loc) const {
  const std::string sleutel = ClaimSleutel(Loc);
  return !sleutel.empty() && std::binary_search(Claims.begin(), Claims.end(), sleutel);
}

bool TBlok::IsVrijOpstelblokPartner() const {
  if (IsVrijOpstelblok()) return true;
  // The partner counts as well when this block holds a locomotive, unless that locomotive's
  // current block is the partner itself.
  return Lok && PartnerBlok && PartnerBlok->IsVrijOpstelblok() && LokDiensten->GeefHuidigBlok(Lok) != PartnerBlok;
}

bool TBlok::IsWachttijdUit() const {
  if (IsWaar(ActieGeenWachttijd)) return true;
  return OpstelSpoor && f_mdi && !f_mdi->IsOpstelFifo(OpstelSpoor) && f_mdi->GeefOpstelVertraagSoort(OpstelSpoor) != 0;
}

// Object may be a block or an action; only the address is compared, so pass the same pointer that
// was given to ZetActieHouder.
bool TBlok::HeeftActieHouder(const void* Object) const {
  if (!ActieHouders || !Object) return false;
  return std::any_of(ActieHouders->begin(), ActieHouders->end(),
                     [Object](const TActieHouder& h) { return h.Blok == Object || h.Actie == Object; });
}

bool TBlok::IsVrijeTijdActief() const {
  if (f_mdi && (f_mdi->IsNegeerStopTijden() || f_mdi->IsNaarOpstelblokken())) return false;
  return GeefMinVrijeTijd() >= 1 && u_varia::TickNu < VrijNa && !IsWaar(ActieGeenVrijeTijd);
}

// ---- Hand blocking and detectors

void TBlok::ZetHandBlok(bool Waarde) {
  if (Waarde == HandBlok) return;
  HandBlok = Waarde;
  Herteken();
  if (u_varia::NetwerkModus && Netwerk) StuurBlokStand(false);
}

// ---- Placing and binding a locomotive

void TBlok::PlaatsLok(TLokRij* Loc, bool HandRoute) {
  // Both branches end in status 1. A null Loc takes the block without a locomotive, and only then
  // is HandRoute recorded.
  if (Loc) {
    // The comparison with the old Lok must come before Lok is overwritten, otherwise a newly
    // placed locomotive would look like the present one and would not be sent.
    if (Loc != Lok && u_varia::NetwerkModus && Netwerk) StuurLokNetwerk(Loc);
    // A different locomotive that was still here is kept in Tractie; placing the same one again
    // leaves Tractie alone.
    if (Lok && Lok != Loc) Tractie = Lok;
    Lok = Loc;
    BezetBijPlaatsen = HeeftBezetMelding();
    const std::string sleutel = ClaimSleutel(Loc);
    // The claim has served its purpose once the locomotive is in. Erasing by value keeps the order
    // of the rest, which the binary searches rely on.
    if (!sleutel.empty()) std::erase(Claims, sleutel);
    if (OpstelSpoor && f_mdi) f_mdi->OpstelSpoorLokBinnen(OpstelSpoor, Loc);
    if (u_varia::DigitaalSysteem == 3 && BlokModule) {
      TBlok* huidig = LokDiensten->GeefHuidigBlok(Loc);
      if (huidig && (huidig->BlokModule || huidig->Netwerk)) {
        bool richting = false;
        if (huidig->BlokModule) {
          // The direction is taken over from the module of the block the locomotive is in now and
          // turned round if the main window has this pair of blocks on record: true becomes false.
          // A shared block without a module gives false.
          richting = huidig->BlokModule->RichtingOmgekeerd;
          if (f_mdi && f_mdi->IsBlokPaarVastgelegd(this, huidig)) richting = !richting;
        }
        BlokModule->ZetLok(Loc, richting, false, false);
      }
    }
  } else {
    // The module lets go of its locomotive only if it is not marked as GetrokkenLok and AutoLos is
    // either off or already followed by Vrijgegeven.
    if (BlokModule && BlokModule->Lok && !BlokModule->GetrokkenLok &&
        (!BlokModule->AutoLos || BlokModule->Vrijgegeven)) {
      BlokModule->Lok = nullptr;
      BlokModule->AutoLos = false;
    }
    HandWisselstraat = HandRoute;
    Vrijgaven.clear();
    Lok = nullptr;
    SeinBlok = nullptr;
    VertrekSein = nullptr;
    BezetBijPlaatsen = false;
  }
  HeeftLok = Loc != nullptr;
  Knipperen = false;
  OpstelblokGenomen = false;
  ZetStatus(1);
  Herteken();
}

void TBlok::KoppelLok(TLokRij* Loc) {
  if (Loc) {
    Lok = Loc;
    if (f_mdi && f_mdi->IsSpookMinder()) SpookStatus = 0;
    // Only a module that already holds another locomotive is corrected; an empty module stays
    // empty.
    if (u_varia::BlokSysteem && BlokModule && BlokModule->Lok && BlokModule->Lok != Loc) BlokModule->Lok = Loc;
    if (GroepLok == Loc) GroepLok = nullptr;
    MeldLokWissel(Loc, true);
  } else {
    // Report first, since the log line needs the locomotive that is cleared two steps further on.
    if (Lok) MeldLokWissel(Lok, false);
    Vrijgaven.clear();
    Lok = nullptr;
    SeinBlok = nullptr;
    VertrekSein = nullptr;
    HeeftLok = false;
  }
  BezetBijPlaatsen = false;
  Knipperen = false;
  OpstelblokGenomen = false;
  ZetStatus(2);
  Herteken();
}

void TBlok::MeldLokWissel(TLokRij* Loc, bool Bezet) {
  if (!Loc || !f_mdi) return;
  f_mdi->SchrijfLog(0x100000, "Blok: " + Tekst(Nummer) + " " + (Bezet ? "bezet door" : "vrij van") + " \"" +
                                  LokDiensten->GeefNaamAdres(Loc) + "\"");
  // Only an arrival goes to the info port; a departure is just logged.
  if (Bezet && f_mdi->HeeftInfoPoort()) f_mdi->StuurLokStand(-1, Loc, this);
}

// ---- Freeing and cleaning

void TBlok::PijlenVrij() {
  if (!Pijlen) return;
  // The list holds plain widgets. The cast yields null for a null entry or another kind of widget,
  // and both are passed over.
  for (QWidget* w : *Pijlen)
    if (auto* pijl = dynamic_cast<Wissels::TPijl*>(w)) pijl->SetBezet(false);
}

// Leaves the block in status 9, not 0, so IsVrij keeps refusing it until MaakSchoon has run. The
// minimum free time starts here.
void TBlok::MaakVrij() {
  if (BlokModules) BlokModules->clear();
  if (Lok) MeldLokWissel(Lok, false);
  VrijOphef(-1, nullptr, 0, false);
  PijlenVrij();
  Vrijgaven.clear();
  RouteSein = nullptr;
  SeinBlok = nullptr;
  RouteSnelheid = 0;
  RouteVlag1 = RouteVlag2 = false;
  WdqStand = 0;
  VertrekSein = nullptr;
  BezetBijPlaatsen = false;
  HandWisselstraat = false;
  RouteSnelheidVlag = true;
  ZetStatus(9);
  Knipperen = KnipperenLok = OpstelblokGenomen = HeeftLok = false;
  // When stop times are ignored or the action is on, the free time ends at once. Otherwise, at
  // tick 100000 with a minimum of 5000 ms, VrijNa becomes 105000.
  if ((f_mdi && f_mdi->IsNegeerStopTijden()) || IsWaar(ActieGeenVrijeTijd))
    VrijNa = u_varia::TickNu;
  else
    VrijNa = u_varia::TickNu + GeefMinVrijeTijd();
  Vastgezet = false;
  Herteken();
  if (u_varia::DigitaalSysteem == 7) BijwerkenModule();
  // Lok is cleared this late on purpose of order: VrijOphef, Herteken and BijwerkenModule are
  // called before this method drops it. Moving this line up changes what they find in the block.
  Lok = nullptr;
  // Sent after the status and Lok have changed, because StuurBlokStand works out the stand from
  // the present state.
  if (Netwerk && u_varia::NetwerkModus) StuurBlokStand(false);
  if (f_mdi) f_mdi->MeldBlokVrij(this);
}

// Brings the block to status 0 and resets more than MaakVrij does, such as the mark and the
// release number. VrijNa is left as it is, so a free time started by MaakVrij keeps running and
// IsVrijNaWachttijd still waits for it.
void TBlok::MaakSchoon() {
  if (Lok) MeldLokWissel(Lok, false);
  PijlenVrij();
  if (BlokModules) BlokModules->clear();
  Vrijgaven.clear();
  RouteSein = nullptr;
  SeinBlok = nullptr;
  RouteSnelheid = 0;
  RouteVlag1 = RouteVlag2 = false;
  WdqStand = 0;
  Lok = nullptr;
  VertrekSein = nullptr;
  Gemarkeerd = HandWisselstraat = BezetBijPlaatsen = Vastgezet = false;
  Knipperen = KnipperenLok = OpstelblokGenomen = HeeftLok = false;
  VrijgaveAfstand = 0;
  RouteSnelheidVlag = true;
  VrijgaveNummer = 255;
  ZetStatus(0);
  // A locomotive that waited for this block to be cleaned is put into it now
  // (only while it is still an active run record).
  if (VerwachteLok && VerwachtNaar && IsActieveLok(VerwachteLok)) {
    TLokDiensten& ld = *LokDiensten;
    // The locomotive must not be automatic, not stand in a block already and not have traction
    // role 2. If it fails, the request lapses, since both fields are cleared below in either case.
    // Placing comes after the resets, which could otherwise undo it.
    if (!ld.IsAutomatisch(VerwachteLok) && !ld.GeefHuidigBlok(VerwachteLok) && ld.GeefTractieRol(VerwachteLok) != 2) {
      ld.ZetInBlok(VerwachteLok, this);
      ld.ZetNaarBlok(VerwachteLok, VerwachtNaar);
    }
  }
  VerwachteLok = nullptr;
  VerwachtNaar = nullptr;
  Herteken();
}

void TBlok::ZetVerwachteLok(TLokRij* Loc, TBlok* Naar) {
  // There is room for one request: while the block is not at status 0, a later call replaces the
  // earlier one, and MaakSchoon carries it out. At status 0 the placing is done at once and
  // nothing stays pending.
  if (Status != 0) {
    VerwachteLok = Loc;
    VerwachtNaar = Naar;
    return;
  }
  TLokDiensten& ld = *LokDiensten;
  if (Loc && Naar && !ld.IsAutomatisch(Loc) && !ld.GeefHuidigBlok(Loc) && ld.GeefTractieRol(Loc) != 2) {
    ld.ZetInBlok(Loc, this);
    ld.ZetNaarBlok(Loc, Naar);
  }
  VerwachteLok = nullptr;
  VerwachtNaar = nullptr;
}

void TBlok::WisVerwachteLok(TLokRij* Loc) {
  // A null Loc clears the request whoever it was for; otherwise only the waiting locomotive itself
  // can be withdrawn.
  if (Loc && Loc != VerwachteLok) return;
  VerwachteLok = nullptr;
  VerwachtNaar = nullptr;
}

// ---- Claims

void TBlok::ClaimVoorLok(TLokRij* Loc) {
  const std::string sleutel = ClaimSleutel(Loc);
  if (sleutel.empty()) return;
  // Claims is kept sorted as text, so "12" comes before "5". The binary searches elsewhere depend
  // on that order. A second claim by the same locomotive adds nothing, so removing it once is
  // enough.
  auto plek = std::lower_bound(Claims.begin(), Claims.end(), sleutel);
  if (plek == Claims.end() || *plek != sleutel) Claims.insert(plek, sleutel);
  Herteken();
}

void TBlok::WisClaims() {
  Claims.clear();
  Herteken();
}

void TBlok::VerwijderClaim(int32_t LokId) {
  // The value -1 means everyone: the claims, the group locomotive and the preference all go. Other
  // negative values do nothing.
  if (LokId == -1) {
    WisClaims();
    GroepLok = nullptr;
    VoorkeurLok = nullptr;
    VoorkeurRoute = -1;
    return;
  }
  if (LokId < 0) return;
  const std::string sleutel = Tekst(LokId);
  auto plek = std::lower_bound(Claims.begin(), Claims.end(), sleutel);
  if (plek != Claims.end() && *plek == sleutel) {
    Claims.erase(plek);
    Herteken();
  }
  if (GroepLok && LokDiensten->GeefLokId(GroepLok) == LokId) GroepLok = nullptr;
  // VoorkeurRoute belongs to VoorkeurLok, so the two are reset together.
  if (VoorkeurLok && LokDiensten->GeefLokId(VoorkeurLok) == LokId) {
    VoorkeurLok = nullptr;
    VoorkeurRoute = -1;
  }
}

void TBlok::VerwijderClaimPartner(int32_t LokId) {
  // This also stops -1, so the "clear everything" case of VerwijderClaim cannot be reached from
  // here.
  if (LokId < 0) return;
  VerwijderClaim(LokId);
  if (PartnerBlok && PartnerBlok->GroepLok && LokDiensten->GeefLokId(PartnerBlok->GroepLok) == LokId)
    GroepLok = nullptr;
}

std::string TBlok::GeefClaimTekst() const {
  std::string tekst;
  if (!f_mdi) return tekst;
  for (const std::string& claim : Claims) {
    int32_t id = -1;
    try {
      id = static_cast<int32_t>(std::stol(claim));
    } catch (const std::exception&) {
      continue;
    }
    TLokRij* r = f_mdi->ZoekLok(id);
    if (!r) continue;
    // The heading is added with the first claim that leads to an active run record, so the text
    // stays empty if none does.
    if (tekst.empty()) tekst = "- De volgende locomotieven hebben dit blok geclaimd:";
    tekst += "\n  " + LokDiensten->GeefNaamAdres(r);
  }
  return tekst;
}

// Compares pointers, and asks Loc for its id to find the claim, so the record must still exist.
// Status is not changed: a block in status 2 stays there, now without a locomotive.
void TBlok::VergeetLok(TLokRij* Loc) {
  if (!Loc) return;
  bool gewijzigd = false;
  if (Lok == Loc) {
    Lok = nullptr;
    HeeftLok = false;
    gewijzigd = true;
  }
  if (VerwachteLok == Loc) {
    VerwachteLok = nullptr;
    VerwachtNaar = nullptr;
  }
  if (GroepLok == Loc) GroepLok = nullptr;
  if (VoorkeurLok == Loc) {
    VoorkeurLok = nullptr;
    VoorkeurRoute = -1;
  }
  if (Tractie == Loc) Tractie = nullptr;
  const std::string sleutel = ClaimSleutel(Loc);
  if (!sleutel.empty()) {
    auto plek = std::lower_bound(Claims.begin(), Claims.end(), sleutel);
    if (plek != Claims.end() && *plek == sleutel) {
      Claims.erase(plek);
      gewijzigd = true;
    }
  }
  if (gewijzigd) Herteken();
}

// ---- Stored train data

void TBlok::ZetVerlengd(TBlok* Blok) {
  if (Verlengd == Blok) return;
  Verlengd = Blok;
  Herteken();
}

void TBlok::KoppelVerlengd(int NieuweLengte) {
  TBlok* ander = nullptr;
  // A partner is needed only if the train is longer than the block. With Lengte 120, a new length
  // of 150 looks for the other block of the station track, while 120 or less releases the present
  // partner.
  if (NieuweLengte > Lengte && StationSpoor && f_mdi) {
    const int32_t anderId = StationSpoor->blok1 == Id ? StationSpoor->blok2 : StationSpoor->blok1;
    ander = f_mdi->ZoekBlok(anderId);
    // A track that names this block twice would make it its own partner.
    if (ander == this) ander = nullptr;
  }
  if (ander) {
    // A block spans one station track only: an earlier partner lets go.
    if (Verlengd && Verlengd != ander && Verlengd->Verlengd == this) Verlengd->ZetVerlengd(nullptr);
    // The link is set on both sides. When letting go, the partner is cleared only if it still
    // points back here, so a pair it has since formed with another block survives.
    ZetVerlengd(ander);
    ander->ZetVerlengd(this);
  } else {
    if (Verlengd && Verlengd->Verlengd == this) Verlengd->ZetVerlengd(nullptr);
    ZetVerlengd(nullptr);
  }
}

void TBlok::BewaarLengte(int Waarde) {
  // The data belongs to the block that BewaarBlok names, which need not be this one; the getters
  // ask the same way. It is fetched once, before KoppelVerlengd changes the pairing.
  TBlok* b = BewaarBlok();
  // The stored length has 16 bits: 70000 becomes 65535 and -5 becomes 0.
  const int lengte = std::clamp(Waarde, 0, 65535);
  if (lengte != b->BewaardeLengte) {
    b->KoppelVerlengd(lengte);
    b->BewaardeLengte = static_cast<uint16_t>(lengte);
    b->Herteken();
  }
  // Length 0 means that no train is stored, so the type, the stuurstand and its text return to
  // their defaults.
  if (lengte == 0) {
    b->BewaardTreintype = -1;
    b->BewaardeStuurstand = -1;
    b->BewaardeStandTekst = "00";
  }
  if (f_mdi) f_mdi->SchrijfLog(64, "Blok " + Tekst(b->Nummer) + " bewaart lengte " + Tekst(lengte));
}

void TBlok::BewaarTreintype(int32_t TypeId) {
  TBlok* b = BewaarBlok();
  // Store the length first: while it is 0, this method and the two below refuse their value and
  // reset it.
  if (b->BewaardeLengte == 0) {
    b->BewaardTreintype = -1;
    return;
  }
  b->BewaardTreintype = TypeId;
  if (TypeId != -1 && f_mdi)
    f_mdi->SchrijfLog(64, "Blok " + Tekst(b->Nummer) + " bewaart treintype " + Tekst(TypeId));
}

void TBlok::BewaarStuurstand(int32_t Waarde) {
  TBlok* b = BewaarBlok();
  if (b->BewaardeLengte == 0) {
    b->BewaardeStuurstand = -1;
    b->BewaardeStandTekst = "00";
    return;
  }
  b->BewaardeStuurstand = Waarde;
  // Any value other than -1 leaves the old text in place, so a caller with a new text must also
  // call BewaarStandTekst.
  if (Waarde == -1)
    b->BewaardeStandTekst = "00";
  else if (f_mdi)
    f_mdi->SchrijfLog(64, "Blok " + Tekst(b->Nummer) + " bewaart stuurstand " + Tekst(Waarde));
}

void TBlok::BewaarStandTekst(const std::string& Waarde) {
  TBlok* b = BewaarBlok();
  if (b->BewaardeLengte == 0) {
    b->BewaardeStuurstand = -1;
    b->BewaardeStandTekst = "00";
    return;
  }
  b->BewaardeStandTekst = Waarde;
}

int TBlok::GeefBewaardeLengte() const { return BewaarBlok()->BewaardeLengte; }
int32_t TBlok::GeefBewaardTreintype() const { return BewaarBlok()->BewaardTreintype; }
int32_t TBlok::GeefBewaardeStuurstand() const { return BewaarBlok()->BewaardeStuurstand; }
std::string TBlok::GeefBewaardeStandTekst() const { return BewaarBlok()->BewaardeStandTekst; }

// ---- Free time and waiting times

int32_t TBlok::GeefMinVrijeTijd() const {
  // A block type value of 0 or more wins, so 0 really means no free time; a negative one falls
  // back on the block's own setting. Seconds become milliseconds in 64 bits: 3000000 s would be
  // 3000000000 ms and is cut to INT32_MAX.
  if (BlokType && BlokType->vrijetijd >= 0) {
    const int64_t ms = static_cast<int64_t>(BlokType->vrijetijd) * 1000;
    return static_cast<int32_t>(std::min<int64_t>(ms, INT32_MAX));
  }
  return MinVrijeTijd;
}

void TBlok::WisVrijNa() {
  VrijNa = 0;
  Herteken();
}

std::string TBlok::GeefVrijeTijdTekst() const {
  if (VrijNa <= u_varia::TickNu || IsWaar(ActieGeenVrijeTijd)) return {};
  // Whole seconds, rounded up: the text never reads 0 while the time runs.
  const int64_t rest = (VrijNa - u_varia::TickNu + 999) / 1000;
  // With 1500 ms left, (1500 + 999) / 1000 gives 2 seconds; with 1 ms left it gives 1.
  return "(" + U_basis::GeefDuurTekst("", static_cast<int>(std::min<int64_t>(rest, INT32_MAX)), 0) + ")";
}

int32_t TBlok::GeefVoorrangNa() const {
  int32_t waarde = VoorrangNa;
  if (BlokType && BlokType->voorrangnasec >= 0)
    waarde = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(BlokType->voorrangnasec) * 1000, INT32_MAX));
  if (waarde == 0) return 0;
  const bool groep = OpstelSpoor && f_mdi;
  const int vertraag = groep ? f_mdi->GeefOpstelVertraagSoort(OpstelSpoor) : 0;
  const bool vrijer = groep && f_mdi->IsOpstelVrijerVertrekOptie(OpstelSpoor);
  if (IsWaar(ActieGeenVoorrangNa)) {
    // With the action on, the time survives only in a station group that has the freer departure
    // option and also works first in, first out or has a delay kind. For such a group 30000 stays
    // 30000; elsewhere it becomes 0.
    const bool blijft = groep && (f_mdi->IsOpstelFifo(OpstelSpoor) || vertraag != 0) && vrijer;
    return blijft ? waarde : 0;
  }
  // With the action off it is the other way round: the time stands unless the group has a delay
  // kind without the freer departure option.
  if (groep && vertraag != 0 && !vrijer) return 0;
  return waarde;
}

int32_t TBlok::GeefKeerVertraging() const {
  if (IsWaar(ActieGeenKeerVertraging)) return 0;
  if (BlokType && BlokType->minwtijdkeren >= 0) return BlokType->minwtijdkeren;
  return KeerVertraging;
}

void TBlok::PasActiesToe(TLokRij* Loc) {
  if (!Loc) return;
  TLokDiensten& ld = *LokDiensten;
  // This action works both ways: on takes the priority away, off starts its time again from now
  // for an automatic locomotive that is in a block and not held. The three actions below act only
  // when on and restore nothing when they go off.
  if (ActieGeenVoorrangNa) {
    if (ActieGeenVoorrangNa->waarde) {
      if (VoorrangNa > 0) ld.VoorrangUit(Loc);
    } else if (!ld.IsVastgehouden(Loc) && ld.IsAutomatisch(Loc) && ld.GeefHuidigBlok(Loc) && VoorrangNa > 0) {
      ld.ZetVoorrangTijd(Loc, u_varia::TickNu + VoorrangNa);
    }
  }
  if (IsWaar(ActieGeenKeerVertraging)) ld.WisKeerWacht(Loc);
  if (IsWaar(ActieGeenVrijeTijd)) WisVrijNa();
  if (IsWaar(ActieGeenWachttijd)) ld.ZetVertrektijd(Loc);
}

void TBlok::ZetWachtEinde(int32_t Ms) {
  if (!Lok || LokDiensten->IsVastgehouden(Lok)) return;
  const int64_t eerste = u_varia::TickNu + Ms;
  // The departure delay is in seconds and comes on top of the first moment. At tick 100000 with Ms
  // 5000 and a delay of 3, the two times are 105000 and 108000.
  const int64_t tweede = eerste + static_cast<int64_t>(LokDiensten->GeefVertrekVertraging(Lok)) * 1000;
  LokDiensten->ZetWachtTijden(Lok, eerste, tweede);
}

void TBlok::NeemOpstelblok() {
  OpstelblokGenomen = true;
  if (Lok) LokDiensten->ZetVertrektijd(Lok);
  Herteken();
}

// ---- Special-action holders and holding

void TBlok::ZetActieHouder(bool Waarde, TBlok* Blok, TActiObject* Actie) {
  // The key is the block id, "@" and the action number, such as "12@4". Without a block it starts
  // with "0", and without an action nothing follows the "@". Equal keys count as one holder, both
  // when adding and when removing.
  std::string sleutel = (Blok ? Tekst(Blok->Id) : std::string("0")) + "@";
  if (Actie && f_mdi) sleutel += Tekst(f_mdi->GeefActieNummer(Actie));
  if (!ActieHouders) ActieHouders = std::make_unique<std::vector<TActieHouder>>();
  auto& lijst = *ActieHouders;
  auto zelfde = [&sleutel](const TActieHouder& h) { return h.Sleutel == sleutel; };
  if (Waarde) {
    if (std::none_of(lijst.begin(), lijst.end(), zelfde)) lijst.push_back({sleutel, Blok, Actie});
  } else {
    std::erase_if(lijst, zelfde);
  }
}

std::string TBlok::GeefActieHouderTekst(const void* Object) const {
  std::string tekst = "SA:";
  if (!ActieHouders || !Object || !f_mdi) return tekst;
  // Each holder stands for the two entries (key, block) and (key, action):
  // the entry after a block is its action, the entry after an action the
  // block of the next holder.
  const auto& lijst = *ActieHouders;
  // With holders (block 1, action 7) and (block 2, action 8), asking for block 1 describes action
  // 7, and asking for action 7 describes block 2. Asking for action 8 adds nothing, as no holder
  // follows. The first match ends the search.
  for (size_t i = 0; i < lijst.size(); ++i) {
    if (lijst[i].Blok == Object) {
      if (lijst[i].Actie) tekst += " " + f_mdi->GeefActieOmschrijving(lijst[i].Actie);
      return tekst;
    }
    if (lijst[i].Actie == Object) {
      if (i + 1 < lijst.size() && lijst[i + 1].Blok) tekst += " " + lijst[i + 1].Blok->GeefOmschrijving();
      return tekst;
    }
  }
  return tekst;
}

TLokRij* TBlok::GeefModuleLok() const { return BlokModule ? BlokModule->Lok : nullptr; }

bool TBlok::IsVastgehoudenExtern(TLokRij* Loc, int Modus) const {
  // This setting holds the locomotive whatever the tableau says, and even when there is none.
  if (AlleenVertrekBijBestemming) return true;
  if (!Tableau || !f_mdi) return false;
  return f_mdi->IsTableauBlokVast(Tableau, const_cast<TBlok*>(this), Loc, Modus);
}

bool TBlok::IsVastgehoudenDoorTableau() const {
  if (!Tableau || !f_mdi || !f_mdi->IsTableauActiefBuitenEersteModus(Tableau)) return false;
  return f_mdi->IsTableauBlokVast(Tableau, const_cast<TBlok*>(this), Lok, 1);
}

// ---- Network

void TBlok::ZetNetwerkBezet(bool Waarde) {
  if (Waarde == NetwerkBezet) return;
  NetwerkBezet = Waarde;
  Herteken();
}

void TBlok::ZetNetwerkVrij(bool Waarde) {
  NetwerkVrijGetoond = Waarde;
  StuurBlokStand(false);
}

void TBlok::StuurBlokStand(bool Forceer) {
  bool bezet = true;
  // The block is reported as occupied unless it is shown as free to the network and IsBezet is
  // false. Even then, status 2 and status 9 still count as occupied.
  if (NetwerkVrijGetoond && !IsBezet()) bezet = Status == 2 || Status == 9;
  // NetwerkStand remembers the last stand sent, so repeated calls cause no extra messages. Forceer
  // sends it again even if it is the same.
  if (!Forceer && bezet == NetwerkStand) return;
  NetwerkStand = bezet;
  u_varnet::StuurNaarServer(13, u_varnet::CodeerWoord(Id) + (bezet ? "1" : "0"));
}

void TBlok::MeldNetwerk(TBlok* Blok, Wissels::TSein* Sein, const std::string& Waarde, bool Vlag) {
  if (!Blok || !Blok->NetwerkBlokken) return;
  for (TBlok* b : *Blok->NetwerkBlokken) {
    if (!b) continue;
    // A text goes out as message 80, and Sein and Vlag are then not used. Without a text, message
    // 82 carries the flag, the speed limit and the signal stand, with zeros for a missing signal.
    if (!Waarde.empty()) {
      u_varnet::StuurNaarServer(80, u_varnet::CodeerWoord(b->Id) + Waarde);
    } else {
      const int snelheid = Sein ? Sein->SnelheidsLimiet : 0;
      const int stand = Sein ? static_cast<int>(Sein->SeinStand) : 0;
      u_varnet::StuurNaarServer(82, u_varnet::CodeerWoord(b->Id) + Letter(Vlag ? 1 : 0) +
                                        u_varnet::CodeerWoord(snelheid) + Letter(stand));
    }
  }
}

void TBlok::StuurLokNetwerk(TLokRij* Loc) {
  TLokDiensten& ld = *LokDiensten;
  ld.MarkeerNetwerkVerzonden(Loc);
  const TLokNetwerkGegevens g = ld.GeefNetwerkGegevens(Loc);
  // The flags are packed into one byte. The mask keeps the direction within the lowest two bits,
  // so it cannot spill into the others. Direction 1, forward and a reversed stuurstand give 1 + 4
  // + 32 + 64 = 101.
  int vlag = g.RichtingStand & 3;
  if (g.Vooruit) vlag |= 4;
  if (g.TractieRol != 0 && g.Elektrisch && g.TractieVlag) vlag |= 8;
  if (g.ExtraVlag) vlag |= 16;
  // Bit 64 is sent only together with 32, so the reversal has no meaning without a stuurstand.
  if (g.Stuurstand) vlag |= g.StuurstandOmgekeerd ? 32 + 64 : 32;
  if (u_varia::BlokSysteem && u_varia::DigitaalSysteem == 7 && u_varia::DinVersie >= 30 && g.DecoderProtocol == "DD" &&
      g.VoorlaatsteBlok && g.VoorlaatsteBlok->BlokModule && g.VoorlaatsteBlok->BlokModule->RichtingOmgekeerd)
    vlag |= 128;
  const int tractie = g.TractieRol == 1 && g.TractieVlag2 ? 1 : 0;
  // The fields follow each other without separators, so their order and widths are all that tells
  // them apart; a change here needs the same change at the receiver. The id of this block comes
  // last.
  std::string data = u_varnet::CodeerWoord(g.DecoderAdres) + Letter(vlag) + Letter(tractie) +
                     u_varnet::CodeerWoord(g.TreinLengte) + u_varnet::CodeerWoord(g.StuurstandNummer) +
                     VulNul(g.TractieTekst, 12) + u_varnet::CodeerWoord(g.VasteRoute1) +
                     u_varnet::CodeerWoord(g.VasteRoute2) + u_varnet::CodeerWoord(Id);
  u_varnet::StuurNaarServer(20, data);
}

}  // namespace u_varrdn

/*
 * Decides which train may leave a block group, when, and why another is refused. KiesVolgendeTrein
 * recounts the group, sorts its blocks and stores the outcome in members such as EersteLok,
 * FifoIndex, AantalStaand and Binnenkomend. ControleerVertrek answers from those members, so its
 * answer is as fresh as the last KiesVolgendeTrein. InitData reads the options and must run before
 * VoegBlokToe, which uses them. Arriving trains pass through ZetLok, which switches the shadow
 * output of their block. Blocks and locomotives are bare pointers, so VergeetLok has to be told
 * when a run record goes.
 */
#include "u_varrdn_opstel.h"

#include <algorithm>
#include <memory>
#include <tuple>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varfilbaan.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"
#include "u_varrdn_lok.h"

namespace u_varrdn {

// ---- The answers of the main window

namespace {
TOpstelOmgeving standaardOmgeving;
// Replaced through ZetOpstelOmgeving; it starts at the default object so that the group code can
// call it without a null test.
TOpstelOmgeving* omgeving = &standaardOmgeving;

template <class R>
R* ZoekRecord(const std::unique_ptr<u_varfil::TLijst<R>>& Lijst, int32_t Id) {
  // Ids of 0 and below mean "no record", so they end here without a search. A list that was not
  // loaded gives null as well.
  if (!Lijst || Id <= 0) return nullptr;
  for (int i = 0; i < Lijst->Count(); ++i)
    if (R* r = Lijst->Records(i); r && r->id == Id) return r;
  return nullptr;
}

// Gives Anders for text that the strict conversion rejects with an exception, so one bad item in a
// stored list does not stop the loading of the rest.
int32_t OpstelGetal(const std::string& Tekst, int32_t Anders) {
  try {
    return static_cast<int32_t>(platform::StriktGetal(platform::Trim(Tekst)));
  } catch (const std::exception&) {
    return Anders;
  }
}

// The blocks of a comma list of block ids that the model holds.
std::vector<TBlok*> BlokkenVan(const std::string& Tekst) {
  // Ids the model does not know and repeated ids are left out; the order of the text is kept.
  // Without a model the list is empty.
  std::vector<TBlok*> blokken;
  if (!f_mdi) return blokken;
  for (const std::string& item : platform::Splits(Tekst, ',')) {
    if (platform::Trim(item).empty()) continue;
    if (TBlok* b = f_mdi->ZoekBlok(OpstelGetal(item, 0)); b && std::find(blokken.begin(), blokken.end(), b) == blokken.end())
      blokken.push_back(b);
  }
  return blokken;
}

bool LijstBevatBlok(const std::vector<TBlok*>& Lijst, const TBlok* Blok) {
  return Blok && std::find(Lijst.begin(), Lijst.end(), Blok) != Lijst.end();
}

// Position in the raised-priority list; -1 when not in it.
int VoorrangPlaats(u_lok::TLokRij* Lok) {
  if (!f_mdi || !Lok) return -1;
  const auto& v = f_mdi->VerhoogdeVoorrang;
  auto it = std::find(v.begin(), v.end(), Lok);
  return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

// An option without an action counts as not true, so callers can pass an unset action pointer.
bool IsOpstelActieWaar(const u_varfil::TFileAclo* Actie) { return Actie && OpstelOmgeving().IsWaar(Actie); }

// A driving mode that sends trains out of groups.
bool RijModusAan() {
  return f_mdi && (f_mdi->IsVolgensBestemming() || f_mdi->IsGeheelAutomatisch() || f_mdi->IsNaarOpstelblokken());
}

// Standing means that this is the locomotive's current block and that no next block is set. Once a
// train has been given its way on, it no longer counts as standing here.
bool StaatInBlok(u_lok::TLokRij* Lok, const TBlok* Blok) {
  return Lok && LokDiensten->GeefHuidigBlok(Lok) == Blok && !LokDiensten->GeefVolgendBlok(Lok);
}
}  // namespace

bool TOpstelOmgeving::IsBlokkaartBezet(TBezetmelder* Kaart, TBlok* Blok) {
  // On system 7 the block itself is asked instead of the card: a real detector, or the entry with
  // the block number plus 10000. Block 12 is looked up as ">10012*", the same number that ZetLok
  // and ZetSchaduwUit pass to ZetMelder.
  if (u_varia::DigitaalSysteem == 7) {
    if (!Blok) return false;
    return Blok->HeeftEchteMelder() ||
           Blok->BezetMelders.find(">" + std::to_string(Blok->Nummer + 10000) + "*") != std::string::npos;
  }
  return Kaart && Kaart->KaartBezet;
}

int32_t TOpstelOmgeving::GeefTelwaarde(const u_varfil::TFileTelf* Telf) { return Telf ? Telf->huidig : 0; }
bool TOpstelOmgeving::IsWaar(const u_varfil::TFileAclo* Actie) { return Actie && Actie->waarde; }
void TOpstelOmgeving::WerkWisselOpdrachten() {
  if (f_mdi) f_mdi->VerwerkWisselOpdrachten();
}

TOpstelOmgeving& OpstelOmgeving() { return *omgeving; }
void ZetOpstelOmgeving(TOpstelOmgeving* Omgeving) { omgeving = Omgeving ? Omgeving : &standaardOmgeving; }

// ---- Building

TOpstelSpoor::TOpstelSpoor(u_varfil::TFileOpst* Record) {
  if (Record) InitData(Record);
}

TOpstelSpoor::~TOpstelSpoor() = default;

bool TOpstelSpoor::IsVastgehouden(TLokRij* Lok) { return Lok && OpstelOmgeving().IsVastgehouden(Lok); }

// A train driven by hand never leaves by the group's order: were it to keep
// the turn, every train behind it would wait for ever.
bool TOpstelSpoor::NeemtFifoBeurt(TLokRij* Lok) {
  return Lok && !IsVastgehouden(Lok) && LokDiensten->IsAutomatisch(Lok);
}

// Can run again on a filled group. The comparison with the old VertrekObv has to stay ahead of the
// assignments below, because afterwards the old value is gone.
void TOpstelSpoor::InitData(u_varfil::TFileOpst* R) {
  if (!R) return;
  // A change of the departure order between standard and distance/time
  // makes the trains in the group work out their departure again.
  if ((R->vertrekobv != 0) != (VertrekObv != 0) && !Blokken.empty()) {
    for (const TOpstelBlok& ob : Blokken) {
      if (!ob.Blok || !ob.Blok->Lok) continue;
      if (R->vertrekobv != 0)
        LokDiensten->ZetVertrektijd(ob.Blok->Lok);
      else
        OpstelOmgeving().HerberekenWachttijd(ob.Blok->Lok);
    }
  }
  Id = R->id;
  Naam = R->omschrijving;
  EnkeleTrein = R->enkeletrein;
  Fifo = R->fifo;
  VrijerVertrek = R->vrijervertrek;
  MinBezetting = R->minbzt;
  GecombineerdeStopmelder = R->combstop;
  MinLengtePerc = R->locminperc;
  // 9999 in the record is turned into 0, and 0 switches off departure by occupancy, including the
  // list of blocks that trains may not leave from.
  VertrekBij = R->vertrekaantal == 9999 ? 0 : R->vertrekaantal;
  MaakPlaats = R->maakplaats;
  KeuzeVertrek = R->keuzevert;
  WanneerTelMee = R->wanneermee;
  VertrekObv = R->vertrekobv;
  MinTussenTijd = R->vertrekmin;
  BlokkeerInrijdenDyn = R->blokinrij;
  ZetMaxBezetting(R->maxbzt);
  Telfunctie = R->vertrektelf > 0 ? ZoekRecord(u_varfil::LijstTelf, R->vertrektelf) : nullptr;
  BlokkeerPlaatsmaken = R->acloplaats > 0 ? ZoekRecord(u_varfil::LijstAclo, R->acloplaats) : nullptr;
  ZetExtraBlokken(R->blokkenmee);
  InrijBlokken = BlokkenVan(R->inrijden);
  GeenVertrekBlokken = VertrekBij != 0 ? BlokkenVan(R->geenvertrekvan) : std::vector<TBlok*>{};
  NegeerMinimaalBlokken = MinBezetting != 0 ? BlokkenVan(R->welvertrekuit) : std::vector<TBlok*>{};
  // Seconds in the record become milliseconds, to be added to TickNu: 3 gives 3000. A group that
  // allows several movements has no release delay.
  VrijgaveVertraging = EnkeleTrein ? static_cast<int32_t>(R->vertraag) * 1000 : 0;
  BlokkaartNummer = R->hccmblokkaart;
  Blokkaart = (R->hccmblokkaart >= 0 && f_mdi) ? f_mdi->ZoekBezetmelder(R->hccmblokkaart, 1) : nullptr;
  AltijdVertrekken = R->acloid > 0 ? ZoekRecord(u_varfil::LijstAclo, R->acloid) : nullptr;
  // Stays set until KiesVolgendeTrein has sorted the blocks.
  Herberekenen = true;
}

void TOpstelSpoor::ZetExtraBlokken(const std::string& Tekst) {
  ExtraBlokken = BlokkenVan(Tekst);
  // The extra blocks count towards the capacity, so it is worked out again with the unchanged
  // maximum.
  ZetMaxBezetting(MaxBezetting);
}

// The capacity is the number of own and extra blocks, held down by the maximum when that is not 0.
// Six own and two extra blocks give 5 with a maximum of 5, and 8 with a maximum of 0. The limit of
// 255 keeps the narrowing to one byte from wrapping.
void TOpstelSpoor::ZetMaxBezetting(uint8_t Waarde) {
  MaxBezetting = Waarde;
  const size_t n = Blokken.size() + ExtraBlokken.size();
  size_t cap = std::min<size_t>(n, 255);
  if (MaxBezetting != 0) cap = std::min<size_t>(cap, MaxBezetting);
  Capaciteit = static_cast<uint8_t>(cap);
}

// Null blocks are refused here, which is why the loops over Blokken use ob.Blok without a test.
// The percentage and the shared-detector option must already be set when a block is added.
void TOpstelSpoor::VoegBlokToe(TBlok* Blok, TWisselDec* Decoder, bool Omgekeerd, int Nummer) {
  if (!Blok) return;
  Blokken.push_back({Blok, nullptr, Decoder, Nummer, Omgekeerd});
  // MinTreinLengte goes down to the smallest length that the percentage asks of a block. At 50
  // percent a block of 200 asks 100 and a block of 120 asks 60. LengteVoldoende uses it as the
  // lower limit for short trains.
  const int lengte = static_cast<int>(Blok->GeefVrijeLengteZonderLok() * MinLengtePerc * 0.01);
  if (MinLengtePerc != 0 && lengte < MinTreinLengte) MinTreinLengte = lengte;
  ZetMaxBezetting(MaxBezetting);
  if (GecombineerdeStopmelder && f_mdi) {
    for (const std::string& sleutel : platform::Splits(f_mdi->GeefInfoBezetmeldpunten(Blok, 2), '|')) {
      if (sleutel.empty()) continue;
      // A key seen for the first time goes into EnkeleMelders; seen again it moves to
      // GedeeldeMelders and stays there. Both lists are kept sorted, because the lookups are
      // binary searches; an insertion at another place would make them miss keys.
      auto enkel = std::lower_bound(EnkeleMelders.begin(), EnkeleMelders.end(), sleutel);
      if (enkel != EnkeleMelders.end() && *enkel == sleutel) {
        EnkeleMelders.erase(enkel);
        GedeeldeMelders.insert(std::lower_bound(GedeeldeMelders.begin(), GedeeldeMelders.end(), sleutel), sleutel);
      } else if (!std::binary_search(GedeeldeMelders.begin(), GedeeldeMelders.end(), sleutel)) {
        EnkeleMelders.insert(enkel, sleutel);
      }
    }
  }
}

// ---- Queries

uint8_t TOpstelSpoor::GeefVertraagSoort() const {
  // The group's own setting goes first, even for a FIFO group. Without one, FIFO gives 0, and
  // otherwise the program-wide priority rule decides. 1 orders by distance driven and 2 by time
  // driven; 0 means no such order.
  if (VertrekObv != 0) return VertrekObv;
  if (Fifo) return 0;
  switch (u_varia::VoorrangType) {
    case 2: return 1;
    case 3: return 2;
    default: return 0;
  }
}

// Also answers null while the time between departures is still running, so null does not prove
// that the block is empty.
TOpstelSpoor::TLokRij* TOpstelSpoor::GeefLokInBlok(int I) const {
  if (I < 0 || I >= static_cast<int>(Blokken.size()) || MinimaleTijd > 0) return nullptr;
  return Blokken[static_cast<size_t>(I)].Blok->Lok;
}

bool TOpstelSpoor::LengteVoldoende(int BlokLengte, int TreinLengte) const {
  if (MinLengtePerc == 0) return true;
  // A train shorter than MinTreinLengte is counted as that long, so that the block with the
  // smallest demand stays open to it. With 50 percent and MinTreinLengte 60, a train of 40 counts
  // as 60: enough for a block of 120, too short for one of 200, which asks 100.
  const int lengte = std::max(TreinLengte, MinTreinLengte);
  return lengte >= static_cast<int>(BlokLengte * MinLengtePerc * 0.01);
}

bool TOpstelSpoor::IsGedeeldeMelder(const std::string& Sleutel) const {
  return EnkeleTrein && GecombineerdeStopmelder && std::binary_search(GedeeldeMelders.begin(), GedeeldeMelders.end(), Sleutel);
}

// The train has to fit and must also not be too short for the block.
bool TOpstelSpoor::PastTrein(int VrijeLengte, int TreinLengte) const {
  return TreinLengte <= VrijeLengte && LengteVoldoende(VrijeLengte, TreinLengte);
}

bool TOpstelSpoor::IsVrijmaakPunt(const std::string& Punt) const {
  if (!EnkeleTrein || !GecombineerdeStopmelder) return false;
  // When no detector is shared between the blocks, there is nothing to wait for and each point may
  // release.
  if (GedeeldeMelders.empty()) return true;
  // The stored keys are compared without the letters in front of the number, so "K15" is looked up
  // as "15". A text without digits becomes an empty key.
  size_t begin = 0;
  while (begin < Punt.size() && !(Punt[begin] >= '0' && Punt[begin] <= '9')) ++begin;
  return std::binary_search(GedeeldeMelders.begin(), GedeeldeMelders.end(), Punt.substr(begin));
}

// The position changes when KiesVolgendeTrein sorts the blocks, so an index must not be kept
// across that call.
int TOpstelSpoor::ZoekIndex(const TBlok* Blok) const {
  for (size_t i = 0; i < Blokken.size(); ++i)
    if (Blokken[i].Blok == Blok) return static_cast<int>(i);
  return -1;
}

bool TOpstelSpoor::BevatBlok(const TBlok* Blok) const { return Blok && ZoekIndex(Blok) >= 0; }

bool TOpstelSpoor::IsInGroep(TLokRij* Lok) const {
  if (!Lok) return false;
  for (const TOpstelBlok& ob : Blokken)
    if (ob.Blok->Lok == Lok) return true;
  return false;
}

// ---- Order

namespace {

// Lends a group's key storage to one caller and gives it back after.
class TGeleendeSleutels {
 public:
  // Swapping moves the storage without copying and keeps its capacity for the next cycle. While it
  // is lent out the group's buffer is empty, so a nested borrower gets a list of its own and
  // cannot overwrite the keys in use.
  explicit TGeleendeSleutels(TOpstelSpoor::TVolgordeSleutels& Buffer) : buffer_(Buffer) { sleutels_.swap(buffer_); }
  ~TGeleendeSleutels() { buffer_.swap(sleutels_); }
  TGeleendeSleutels(const TGeleendeSleutels&) = delete;
  TGeleendeSleutels& operator=(const TGeleendeSleutels&) = delete;
  TOpstelSpoor::TVolgordeSleutels& operator*() { return sleutels_; }

 private:
  TOpstelSpoor::TVolgordeSleutels& buffer_;
  TOpstelSpoor::TVolgordeSleutels sleutels_;
};

}  // namespace

// Returns a copy of the order, which stays valid after the borrowed key storage has gone back to
// the group.
std::vector<TOpstelSpoor::TLokRij*> TOpstelSpoor::GeefVolgorde() {
  int laatste = 0;
  std::vector<TLokRij*> volgorde;
  TGeleendeSleutels sleutels(VolgordeBuffer);
  MaakVolgorde(laatste, *sleutels);
  for (const auto& s : *sleutels) volgorde.push_back(s.second);
  return volgorde;
}

// Gives each automatic train that ends its way in the group one number to sort by, lowest first.
// The hundred-thousands select the rule and the rest is the place within that rule.
// UitLaatsteRegel counts the trains that were ranked by list position alone; GeefEerste needs that
// count.
void TOpstelSpoor::MaakVolgorde(int& UitLaatsteRegel, TVolgordeSleutels& Sleutels) {
  using Sleutel = std::pair<int64_t, TLokRij*>;
  TVolgordeSleutels& sleutels = Sleutels;
  sleutels.clear();
  int& uitLaatsteRegel = UitLaatsteRegel;
  uitLaatsteRegel = 0;
  TOpstelOmgeving& om = OpstelOmgeving();
  for (const TOpstelBlok& ob : Blokken) {
    TLokRij* lok = ob.Blok->Lok;
    if (!lok || IsVastgehouden(lok) || !LokDiensten->IsAutomatisch(lok)) continue;
    // The last reserved block, else the next, else the current one is where the train's way ends.
    // If that is another block, the train is already leaving and takes no part in the order.
    TBlok* laatste = LokDiensten->GeefLaatsteGereserveerdBlok(lok);
    if (!laatste) laatste = LokDiensten->GeefVolgendBlok(lok);
    if (!laatste) laatste = LokDiensten->GeefHuidigBlok(lok);
    if (laatste != ob.Blok) continue;
    int64_t k;
    // A running wait is tested first, so even a train with raised priority sorts behind the others
    // until its wait is over. A wait of 30 gives 400030, the second place in the priority list
    // 100001 and the fifth place in the model's list 300004.
    if (const int32_t w = om.GeefWachttijd(lok); w > 0) {
      k = 400000 + w;
    } else if (const int v = VoorrangPlaats(lok); v >= 0) {
      k = 100000 + v;
    } else if (const int g = om.GeefGenummerdePlaats(LokDiensten->GeefHuidigBlok(lok)); g >= 0) {
      k = 200000 + g;
    } else {
      int plaats = -1;
      if (Fifo) {
        auto it = std::find(FifoLokken.begin(), FifoLokken.end(), lok);
        if (it != FifoLokken.end()) plaats = static_cast<int>(it - FifoLokken.begin());
      } else if (f_mdi) {
        auto it = std::find(f_mdi->LokRijen.begin(), f_mdi->LokRijen.end(), lok);
        if (it != f_mdi->LokRijen.end()) plaats = static_cast<int>(it - f_mdi->LokRijen.begin());
      }
      // A train that is not in the list is ranked as if it stood at the front of it.
      k = 300000 + std::max(plaats, 0);
      ++uitLaatsteRegel;
    }
    sleutels.push_back({k, lok});
  }
  // A group holds a handful of trains and is asked every cycle: a stable
  // insertion sort needs no buffer of its own.
  for (size_t i = 1; i < sleutels.size(); ++i) {
    const Sleutel s = sleutels[i];
    size_t j = i;
    for (; j > 0 && s.first < sleutels[j - 1].first; --j) sleutels[j] = sleutels[j - 1];
    sleutels[j] = s;
  }
}

// The place counts from 0, and 999 stands for "no place". GeefLokTekst and
// ControleerVertrekMetStraat both build on that.
int TOpstelSpoor::GeefPlaats(TLokRij* Lok) {
  if (!Lok) return 999;
  if (Fifo) {
    auto it = std::find(FifoLokken.begin(), FifoLokken.end(), Lok);
    return it == FifoLokken.end() ? 999 : static_cast<int>(it - FifoLokken.begin());
  }
  if (GeefVertraagSoort() == 0) {
    const auto v = GeefVolgorde();
    auto it = std::find(v.begin(), v.end(), Lok);
    return it == v.end() ? 999 : static_cast<int>(it - v.begin());
  }
  // With an order by distance or time KiesVolgendeTrein has sorted the blocks themselves, so the
  // block's position is the train's place.
  for (size_t i = 0; i < Blokken.size(); ++i)
    if (Blokken[i].Blok->Lok == Lok) return static_cast<int>(i);
  return 999;
}

TOpstelSpoor::TLokRij* TOpstelSpoor::GeefEerste() {
  // A train already chosen to leave keeps the turn until it has left the group, whatever the order
  // says.
  if (VolgendeLok) return VolgendeLok;
  if (Fifo) {
    for (TLokRij* l : FifoLokken)
      if (NeemtFifoBeurt(l)) return l;
    return nullptr;
  }
  if (GeefVertraagSoort() != 0) return EersteLok;
  // The first in turn; with the random priority rule there is none while
  // more than one train ranks only by its list position.
  int laatste = 0;
  TGeleendeSleutels sleutels(VolgordeBuffer);
  const TVolgordeSleutels& v = *sleutels;
  MaakVolgorde(laatste, *sleutels);
  if (v.empty()) return nullptr;
  // Two trains with keys 300004 and 300007 give no first train here. If one of them gets raised
  // priority its key becomes 100000, the test on the front key fails and that train is returned.
  if (u_varia::VoorrangType == 0 && v.size() > 1 && v.front().first >= 300000 && v.front().first < 400000 && laatste > 1)
    return nullptr;
  return v.front().second;
}

// Lists the trains in order of turn where there is one: the FIFO list, then the sorted order, then
// whatever still stands in the blocks. The duplicate test lets a later source add what the earlier
// ones left out, such as trains driven by hand.
void TOpstelSpoor::GeefLokken(std::vector<TLokRij*>& Lijst) {
  Lijst.clear();
  // Each locomotive listed stands in one of the group's blocks: one
  // allocation at most instead of one per doubling.
  Lijst.reserve(Blokken.size());
  auto voeg = [&](TLokRij* l) {
    if (l && std::find(Lijst.begin(), Lijst.end(), l) == Lijst.end()) Lijst.push_back(l);
  };
  if (Fifo)
    for (TLokRij* l : FifoLokken)
      if (IsInGroep(l)) voeg(l);
  if (GeefVertraagSoort() == 0) {
    int laatste = 0;
    TGeleendeSleutels sleutels(VolgordeBuffer);
    MaakVolgorde(laatste, *sleutels);
    for (const auto& s : *sleutels) voeg(s.second);
  }
  for (const TOpstelBlok& ob : Blokken) voeg(ob.Blok->Lok);
}

std::string TOpstelSpoor::GeefEersteNaam() {
  TLokRij* l = GeefEerste();
  if (!l) return {};
  std::string naam = LokDiensten->GeefNaam(l);
  TBlok* huidig = LokDiensten->GeefHuidigBlok(l);
  // The leading character 1 marks a first train that stands in the group with no wait left; a
  // caller that shows the name has to take it off.
  if (huidig && BevatBlok(huidig) && StaatInBlok(l, huidig) && OpstelOmgeving().GeefWachttijd(l) <= 0)
    naam.insert(naam.begin(), '\x01');
  return naam;
}

std::string TOpstelSpoor::GeefTweedeNaam() { return TweedeLok ? LokDiensten->GeefNaam(TweedeLok) : std::string(); }

int32_t TOpstelSpoor::GeefWachttijd() {
  // With an order by distance or time the wait belongs to the group. Otherwise it is the wait of
  // the train whose turn it is, or the shortest one among the trains present.
  if (GeefVertraagSoort() != 0) return MinimaleTijd;
  if (VolgendeLok) return 0;
  TOpstelOmgeving& om = OpstelOmgeving();
  if (Fifo) {
    for (TLokRij* l : FifoLokken)
      if (NeemtFifoBeurt(l)) return std::max(om.GeefWachttijd(l), 0);
    return 0;
  }
  // -1 means that no train has been looked at yet; an empty group ends at 0.
  int32_t kleinste = -1;
  for (const TOpstelBlok& ob : Blokken)
    if (TLokRij* l = ob.Blok->Lok) {
      const int32_t w = std::max(om.GeefWachttijd(l), 0);
      if (kleinste < 0 || w < kleinste) kleinste = w;
    }
  return std::max(kleinste, 0);
}

// Gives "xx" for a held train, "**" for the one that may go, and "(2)" for place 2. "(-)" means it
// has no place, and an empty text that its own wait is still running. The first train shows the
// remaining time between departures instead while that runs.
std::string TOpstelSpoor::GeefLokTekst(TLokRij* Lok) {
  if (!Lok) return {};
  if (IsVastgehouden(Lok)) return "xx";
  const int32_t wacht = OpstelOmgeving().GeefWachttijd(Lok);
  if (Lok == EersteLok) return MinimaleTijd > 0 ? U_basis::GeefDuurTekst("", MinimaleTijd, 0) : (wacht <= 0 ? "**" : "");
  if (wacht > 0) return {};
  const int plaats = GeefPlaats(Lok);
  if (plaats == 0) return "**";
  return plaats == 999 ? "(-)" : "(" + std::to_string(plaats) + ")";
}

std::string TOpstelSpoor::GeefUitgangen() const {
  std::string tekst;
  for (const TOpstelBlok& ob : Blokken) {
    // Blocks without an output of their own are skipped. The others give "kind,number", separated
    // by the escape character.
    if (!ob.Decoder || ob.Nummer < 1) continue;
    if (!tekst.empty()) tekst += '\x1b';
    tekst += std::to_string(ob.Decoder->Soort) + "," + std::to_string(ob.Nummer);
  }
  return tekst;
}

// ---- The departure check

uint8_t TOpstelSpoor::ControleerVertrek(TLokRij* Lok, bool HandRoute, int Modus, TBlok* Blok) {
  // A hand route is passed on as a pointer that is not null: the group's own route when there is
  // one, else the group itself. The check below accepts both as its own.
  return ControleerVertrekMetStraat(Lok, HandRoute ? (Handstraat ? Handstraat : this) : nullptr, Modus, Blok);
}

// Returns 0 when the train may leave, else the reason code that GeefRedenTekst puts into words.
// The tests run in a fixed order and the first refusal wins.
uint8_t TOpstelSpoor::ControleerVertrekMetStraat(TLokRij* Lok, const void* HandStraat, int Modus, TBlok* Blok) {
  const int64_t T = u_varia::TickNu;
  const bool eigenStraat = HandStraat && (HandStraat == Handstraat || HandStraat == this);
  // One train movement at a time.
  if (EnkeleTrein) {
    // Busy means that another train is moving in the group or, with none moving, that the release
    // delay has not passed. The group's own hand route goes through all the same, and a foreign
    // hand route is refused even when nothing moves. Code 2 is the pure delay, code 1 the rest.
    const bool bezig = (!Binnenkomend && VrijgaveTot >= T) || (Binnenkomend && Binnenkomend != Lok);
    if ((bezig && !HandStraat) || (HandStraat && !eigenStraat)) return (VrijgaveTot < T || Binnenkomend) ? 1 : 2;
  }
  // Other modes ask for the single-movement rule alone and skip order, occupancy and times.
  if (Modus != 1) return 0;

  TOpstelOmgeving& om = OpstelOmgeving();
  const bool vrij = om.IsGroepVrijgesteld(Lok);
  const bool negeer = f_mdi && f_mdi->IsNegeerStopTijden();
  // Refusals for turn and occupancy are also marked on the locomotive; the other codes are just
  // returned.
  auto weiger = [&](uint8_t Code) {
    if (Code == 5 || Code == 7) om.MarkeerGroepGeweigerd(Lok);
    return Code;
  };

  // First in, first out.
  if (Fifo && !FifoLokken.empty() && !negeer) {
    // Without a valid index nobody in the list can take the turn, so an ordinary train is refused.
    if (FifoIndex < 0 || FifoIndex >= static_cast<int>(FifoLokken.size())) {
      if (!vrij) return weiger(5);
    } else {
      TLokRij* beurt = FifoLokken[static_cast<size_t>(FifoIndex)];
      // Between two trains that both have raised priority the order may be broken, provided the
      // group allows freer departure.
      const bool samenVoorrang = VrijerVertrek && VoorrangPlaats(Lok) >= 0 && VoorrangPlaats(beurt) >= 0;
      if (Lok != beurt && !samenVoorrang && !om.IsVasteRouteStapSoort6(Lok)) {
        // At the head of the list yet without the turn means that KiesVolgendeTrein passed this
        // train over, because it is held or not automatic. An exempted train is refused here too.
        if (Lok == FifoLokken.front()) return 6;
        if (!vrij) return weiger(5);
      }
    }
  }
  // The minimum occupancy.
  const int minimum = IsOpstelActieWaar(AltijdVertrekken) ? 0 : MinBezetting;
  // The count has to stay above the minimum, since this train is still in it: with a minimum of 2,
  // two standing trains are refused and three pass. After a departure has started the count is out
  // of date, so everything is held back until KiesVolgendeTrein counts again and clears
  // VertragingGestart.
  if (minimum != 0 && (AantalStaand <= minimum || (AantalStaand > 0 && VertragingGestart)) &&
      !LijstBevatBlok(NegeerMinimaalBlokken, Blok) && !negeer && !vrij)
    return weiger(7);
  // The order by distance or time, and the time between departures.
  if (GeefVertraagSoort() != 0 && !vrij) {
    if (Lok == EersteLok) {
      if (MinimaleTijd > 0 && !negeer) return 3;
    } else if (!VrijerVertrek && !negeer) {
      return 4;
    } else if (VoorrangPlaats(Lok) < 0) {
      // When the countdown has ended VolgendeSeconde keeps its last tick, and every further 5
      // seconds opens one more place. After 12 seconds 12000 / 5000 gives 2, so places 0 and 1 may
      // go. This lets others past a first train that does not leave.
      const bool plaatsVrij = (MinimaleTijd == 0 || negeer) && GeefPlaats(Lok) < (T - VolgendeSeconde) / 5000;
      if (!plaatsVrij) return 4;
    }
  }
  // Departures blocked, unless a train with raised priority waits to enter.
  if (IsOpstelActieWaar(BlokkeerVertrek)) {
    bool wachtend = false;
    for (TBlok* b : InrijBlokken)
      if (b->Lok && LokDiensten->IsAutomatisch(b->Lok) && StaatInBlok(b->Lok, b) && VoorrangPlaats(b->Lok) >= 0)
        wachtend = true;
    if (!wachtend) return 8;
  }
  return 0;
}

std::string TOpstelSpoor::GeefRedenTekst(uint8_t Code, TLokRij* Lok) {
  std::string tekst;
  switch (Code) {
    case 0: return {};
    case 1: tekst = "rijdt al een loc"; break;
    case 2: tekst = "vertraging vrijgave"; break;
    case 3:
      tekst = "minimale tijd ";
      tekst += (Lok && Lok == EersteLok && MinimaleTijd > 0) ? U_basis::GeefDuurTekst("", MinimaleTijd, 0) : "onbekend";
      break;
    case 4: tekst = "niet aan de beurt"; break;
    case 5:
      // A train without a next block may be standing because of a manual stop. That reason is more
      // useful than its place in the order and is returned without the group prefix.
      if (Lok && !LokDiensten->GeefVolgendBlok(Lok)) {
        const int stop = OpstelOmgeving().GeefHandStop(Lok);
        if (stop == 1) return "Handmatige stop";
        if (stop != 0) return "Handmatig gestopt!";
      }
      tekst = "is niet eerste loc";
      break;
    case 6: tekst = "handmatig gestopt!"; break;
    case 7: tekst = "te weinig sporen bezet"; break;
    case 8: tekst = "blokkeer vertrek"; break;
    default: tekst = "nog niet gereed!"; break;
  }
  return "Blokgroep: " + tekst;
}

// ---- Delays

void TOpstelSpoor::StartVertraging() {
  // Tells ControleerVertrekMetStraat that the occupancy count is out of date from now on.
  VertragingGestart = true;
  int32_t tijd = 0;
  // A linked counter replaces the fixed time between departures. Groups without an order by
  // distance or time get no such time.
  if (GeefVertraagSoort() != 0) tijd = Telfunctie ? OpstelOmgeving().GeefTelwaarde(Telfunctie) : MinTussenTijd;
  // While stop times are ignored a short pause remains: a set time of 60 becomes 5, and one of 3
  // stays 3.
  if (f_mdi && f_mdi->IsNegeerStopTijden()) tijd = std::min(tijd, 5);
  MinimaleTijd = std::max(tijd, 0);
  // 0 lets the next KiesVolgendeTrein set the starting tick, so the first second is counted in
  // full.
  VolgendeSeconde = 0;
}

void TOpstelSpoor::KortTijdIn() {
  if (GeefVertraagSoort() != 0 && MinTussenTijd > 5) MinimaleTijd = 5;
}

// ---- The choice of the next train

void TOpstelSpoor::MaakPlaatsKandidaat(TLokRij*& Wacht, int& Ruimte) {
  // Finds the train that waits at an entry and needs a place. Wacht and Ruimte are filled only
  // when a train has to be sent away for it; on every other way out they keep the caller's values.
  const int64_t T = u_varia::TickNu;
  TLokRij* kandidaat = nullptr;
  for (TBlok* b : InrijBlokken) {
    TLokRij* l = b->Lok;
    if (!l || !LokDiensten->IsAutomatisch(l) || !StaatInBlok(l, b) || IsVastgehouden(l) ||
        OpstelOmgeving().IsOpVasteRoute(l) || GeefPlaatsmaakDoel(l))
      continue;
    // A train whose destination is free and open to it needs no room: the
    // destination is kept for it and the next entry block is looked at.
    if (TBlok* doel = LokDiensten->GeefBestemming(l); doel && doel != b && !doel->Lok && doel->IsVrij() &&
                                                    ClaimPlaatsmaakDoel(l, doel))
      continue;
    // The first suitable entry block in the list wins; later ones wait for a following round.
    kandidaat = l;
    break;
  }
  // The count starts again at 1 when another train is the candidate. The same train must therefore
  // come up in 50 calls in a row before room is made, so a short stop at the entry sends nobody
  // away.
  if (!kandidaat || kandidaat != PlaatsmakenLok) {
    PlaatsmakenLok = kandidaat;
    PlaatsmakenTeller = kandidaat ? 1 : 0;
    return;
  }
  if (PlaatsmakenTeller < 50) ++PlaatsmakenTeller;
  if (PlaatsmakenTeller < 50 || T < PlaatsmakenNietVoor) return;
  // Room is there when a block of the group (or its partner) is free and
  // long enough for the waiting train.
  const int lengte = LokDiensten->GeefTreinlengte(kandidaat);
  // With a place available nothing is sent away. The counter stays at 50, so the next call looks
  // again at once.
  for (const TOpstelBlok& ob : Blokken) {
    for (TBlok* b : {ob.Blok, ob.Blok->PartnerBlok}) {
      if (b && !b->Lok && b->IsVrijOfLos() && b->GeefVrijeLengteZonderLok() >= lengte) return;
    }
  }
  Wacht = kandidaat;
  Ruimte = lengte;
}

// Picks the train with the smallest key; on equal keys the first block in the list wins. When a
// train waits to enter, a block must be long enough for it and open to it before its train can be
// sent away.
TOpstelSpoor::TLokRij* TOpstelSpoor::KiesVertrek(TLokRij* Wacht, int Ruimte) {
  TOpstelOmgeving& om = OpstelOmgeving();
  const bool opLengte = Wacht && (KeuzeVertrek == 2 || KeuzeVertrek == 3 || KeuzeVertrek == 4);
  const bool paar = KeuzeVertrek == 1 || KeuzeVertrek == 3;
  TLokRij* beste = nullptr;
  std::tuple<int, int64_t, int> besteSleutel{};
  for (const TOpstelBlok& ob : Blokken) {
    TBlok* b = ob.Blok;
    TLokRij* l = b->Lok;
    if (!l || l == Wacht || !StaatInBlok(l, b) || IsVastgehouden(l) || !LokDiensten->IsAutomatisch(l)) continue;
    if (LijstBevatBlok(GeenVertrekBlokken, b)) continue;
    if (Wacht) {
      if (b->GeefTotaleLengte() < Ruimte) continue;
      if (!LokDiensten->ControleerBlokVerbod(Wacht, b, LokDiensten->GeefHuidigBlok(Wacht), 0)) continue;
    }
    // With a choice by length the shortest suitable block is emptied, which keeps the long ones
    // for long trains: for a train of 80, the block of 100 goes before the one of 150. Otherwise
    // the train with the shortest wait goes.
    int64_t eerste = opLengte ? b->GeefTotaleLengte() : std::max<int32_t>(om.GeefWachttijd(l), 0);
    // "Lengte optimaal": a dynamic pair whose length, less the train in the
    // partner block and the pair's margin, still takes the waiting train
    // goes first, the smallest such rest first; then the plain length rule.
    int voorkeur = 0;
    if (Wacht && KeuzeVertrek == 4) {
      voorkeur = 1;
      if (b->DynBlok && b->PartnerBlok) {
        // A pair of 240 with a train of 90 in the partner block and a margin of 10 leaves 140. For
        // a waiting train of 80 that gives the key (0, 140), which goes before a single block of
        // 100 with (1, 100).
        int64_t rest = b->GeefTotaleLengte();
        if (TLokRij* ander = b->PartnerBlok->Lok; ander && ander != l)
          rest -= LokDiensten->GeefTreinlengte(ander) + b->DynBlok->margecm;
        if (rest >= Ruimte) {
          voorkeur = 0;
          eerste = rest;
        }
      }
    }
    // The pair occupancy decides only between trains that are equal in the first two parts.
    const std::tuple<int, int64_t, int> sleutel{voorkeur, eerste, paar ? b->GeefPaarBezetting() : 0};
    if (!beste || sleutel < besteSleutel) {
      beste = l;
      besteSleutel = sleutel;
    }
  }
  return beste;
}

// The group's step of the control cycle: it rebuilds the counts and the order, then decides
// whether a train is sent out. Later parts use what earlier ones stored, so the order of the
// blocks of code matters.
void TOpstelSpoor::KiesVolgendeTrein() {
  const int64_t T = u_varia::TickNu;
  TOpstelOmgeving& om = OpstelOmgeving();
  // The counts are taken afresh below, so the mark of a started departure has done its work.
  VertragingGestart = false;
  EersteLok = TweedeLok = nullptr;
  AantalStaand = AantalTreinen = 0;
  Binnenkomend = nullptr;
  // Claims of trains that have arrived are dropped first, otherwise such a train would still be
  // seen as having a place reserved.
  BijwerkenPlaatsmaakDoelen();
  BijwerkenDynBlokkade();

  // Make room for a train that waits to enter.
  TLokRij* wacht = nullptr;
  int ruimte = 0;
  if ((VertrekBij != 0 || MaakPlaats == 1) && !InrijBlokken.empty() && !IsOpstelActieWaar(BlokkeerPlaatsmaken) && RijModusAan())
    MaakPlaatsKandidaat(wacht, ruimte);

  // Count the trains and make the order keys: distance or time driven, then
  // the priority number, compared as numbers.
  struct Sleutel {
    double waarde;
    int prioriteit;
    size_t index;
  };
  std::vector<Sleutel> sleutels;
  const uint8_t soort = GeefVertraagSoort();
  // The two lowest places in the raised-priority list are kept; they can overrule the order by
  // distance or time further down.
  int laagste = -1, tweedeLaagste = -1;
  TLokRij *laagsteLok = nullptr, *tweedeLok = nullptr;
  for (size_t i = 0; i < Blokken.size(); ++i) {
    TLokRij* l = Blokken[i].Blok->Lok;
    if (!l) continue;
    if (const int v = VoorrangPlaats(l); v >= 0) {
      if (laagste < 0 || v < laagste) {
        tweedeLaagste = laagste;
        tweedeLok = laagsteLok;
        laagste = v;
        laagsteLok = l;
      } else if (tweedeLaagste < 0 || v < tweedeLaagste) {
        tweedeLaagste = v;
        tweedeLok = l;
      }
    }
    // Trains with a next block are leaving and do not count as standing. With WanneerTelMee at 0
    // the speed step must be 0 as well.
    if (!LokDiensten->GeefVolgendBlok(l) && (WanneerTelMee != 0 || LokDiensten->GeefHuidigeStap(l) == 0)) ++AantalStaand;
    ++AantalTreinen;
    if (!Binnenkomend && LokDiensten->IsRijdend(l, 0)) Binnenkomend = l;
    if (soort != 0 && LokDiensten->IsAutomatisch(l) && !IsVastgehouden(l)) {
      const double w = soort == 1 ? om.GeefGeredenAfstand(l) : om.GeefGeredenTijd(l);
      // The key holds two decimals.
      sleutels.push_back({static_cast<double>(static_cast<int64_t>(w * 100 + (w < 0 ? -0.5 : 0.5))) / 100,
                          om.GeefPrioriteit(l), i});
    }
  }
  if (!sleutels.empty()) {
    std::stable_sort(sleutels.begin(), sleutels.end(), [](const Sleutel& a, const Sleutel& b) {
      return std::tie(a.waarde, a.prioriteit) < std::tie(b.waarde, b.prioriteit);
    });
    // The sorted trains come first and the remaining blocks follow in their old order. GeefPlaats
    // reads the places from this order.
    std::vector<TOpstelBlok> nieuw;
    std::vector<bool> genomen(Blokken.size(), false);
    for (const Sleutel& s : sleutels) {
      nieuw.push_back(Blokken[s.index]);
      genomen[s.index] = true;
    }
    for (size_t i = 0; i < Blokken.size(); ++i)
      if (!genomen[i]) nieuw.push_back(Blokken[i]);
    if (SchaduwIndex >= 0) {
      // SchaduwIndex is a position, so the block it stands for is remembered before the swap and
      // looked up again after it. Otherwise the wrong output would be switched off later.
      TBlok* aan = Blokken[static_cast<size_t>(SchaduwIndex)].Blok;
      Blokken.swap(nieuw);
      SchaduwIndex = ZoekIndex(aan);
    } else {
      Blokken.swap(nieuw);
    }
    EersteLok = Blokken[0].Blok->Lok;
    if (sleutels.size() > 1) TweedeLok = Blokken[1].Blok->Lok;
    Herberekenen = false;
  }
  // Raised priority overrules the sorted order for the first train, and the former first one then
  // becomes second. The blocks are not moved for this.
  if (laagsteLok) {
    if (laagsteLok != EersteLok) TweedeLok = EersteLok;
    else TweedeLok = tweedeLok ? tweedeLok : TweedeLok;
    EersteLok = laagsteLok;
  }
  // Extra blocks count towards the occupancy, but their trains are not candidates to leave and are
  // not in AantalTreinen.
  for (TBlok* b : ExtraBlokken)
    if (b->Lok && !LokDiensten->GeefVolgendBlok(b->Lok) &&
        (WanneerTelMee != 0 || LokDiensten->GeefHuidigeStap(b->Lok) == 0))
      ++AantalStaand;

  // The train to leave.
  const bool bezetting = VertrekBij > 0 && AantalStaand >= VertrekBij;
  TLokRij* gekozen = nullptr;
  if (!Binnenkomend && !VolgendeLok && !Fifo && RijModusAan() && (bezetting || wacht))
    gekozen = KiesVertrek(wacht, ruimte);

  // FIFO: drop trains that left; the first one that may go has the turn.
  if (Fifo) {
    std::erase_if(FifoLokken, [&](TLokRij* l) { return !IsInGroep(l); });
    FifoIndex = -1;
    // Held trains and trains driven by hand keep their place in the list while the turn passes to
    // the next one.
    for (size_t i = 0; i < FifoLokken.size(); ++i)
      if (NeemtFifoBeurt(FifoLokken[i])) {
        FifoIndex = static_cast<int>(i);
        break;
      }
  }

  // The shadow output: is the train that went in there yet?
  if (SchaduwIndex >= 0 && !Binnenkomend) {
    TOpstelBlok& ob = Blokken[static_cast<size_t>(SchaduwIndex)];
    // The train sent to the shadow track counts as entering until the card or its own position
    // shows it there and SchaduwTot has passed. This goes on holding the group while the train is
    // between detectors.
    const bool binnen = Blokkaart ? om.IsBlokkaartBezet(Blokkaart, ob.Blok) : StaatInBlok(ob.Lok, ob.Blok);
    if (ob.Lok && (!binnen || SchaduwTot >= T)) {
      Binnenkomend = ob.Lok;
    } else {
      ZetSchaduwUit();
    }
  }

  // The moment moves along while a train is moving, so the delay runs from the last cycle in which
  // it moved. With 3 seconds and T at 10000 the group stays closed up to and including 13000.
  if (EnkeleTrein && Binnenkomend && VrijgaveVertraging >= 1) VrijgaveTot = T + VrijgaveVertraging;

  // The time between departures counts down by the second.
  if (MinimaleTijd > 0 && !(f_mdi && f_mdi->IsNietRijden())) {
    // The first call only sets the starting tick. After that a call takes off at most one second,
    // even when more time has passed, and the countdown pauses while IsNietRijden holds.
    if (VolgendeSeconde == 0) {
      VolgendeSeconde = T;
    } else if (T - VolgendeSeconde >= 1000) {
      --MinimaleTijd;
      VolgendeSeconde = T;
    }
  }

  // Binnenkomend is tested again because the shadow output part above may have set it after the
  // choice was made.
  bool sturen = gekozen && !Binnenkomend && VrijgaveTot < T && (bezetting || wacht);
  // Room is made only when the waiting train may have the block the chosen
  // train leaves: it is claimed for the waiting train first.
  if (sturen && wacht) sturen = ClaimPlaatsmaakDoel(wacht, LokDiensten->GeefHuidigBlok(gekozen), gekozen);
  if (sturen) {
    ZetVolgendeLok(gekozen, wacht != nullptr);
    if (wacht && f_mdi && (f_mdi->IsGeheelAutomatisch() || f_mdi->IsNaarOpstelblokken())) {
      // The block that comes free is marked for the waiting train, and the stop of the leaving
      // train is lifted so that it can go.
      if (TBlok* b = LokDiensten->GeefHuidigBlok(gekozen)) b->GroepLok = wacht;
      om.OpheffenStop(gekozen);
    }
    // The waiting count starts over, so another train is not sent away in the next cycle.
    PlaatsmakenLok = nullptr;
    PlaatsmakenTeller = 0;
  } else if (VolgendeLok && !IsInGroep(VolgendeLok)) {
    // The chosen train has left.
    VolgendeLok = nullptr;
  }
  // A FIFO group that is full enough sends the train whose turn it is, without raising its
  // priority.
  if (Fifo && !VolgendeLok && bezetting && FifoIndex >= 0 && !Binnenkomend)
    ZetVolgendeLok(FifoLokken[static_cast<size_t>(FifoIndex)], false);
}

void TOpstelSpoor::ZetVolgendeLok(TLokRij* Lok, bool Verhoog) {
  if (!Lok) return;
  // A wait that is still running is settled first, since the train has been picked to go now.
  if (OpstelOmgeving().GeefWachttijd(Lok) > 0) LokDiensten->ZetVertrektijd(Lok);
  // The priority is raised once per choice; a repeated call for the same train leaves it alone.
  if (Verhoog && Lok != VolgendeLok && f_mdi) f_mdi->ZetVerhoogdeVoorrang(Lok, true);
  VolgendeLok = Lok;
}

// Sends the train with the shortest wait on request, outside the usual order. Nothing happens
// while a train is entering or one has already been chosen.
void TOpstelSpoor::LaatEersteVertrekken() {
  if (Binnenkomend || VolgendeLok || !f_mdi || !(f_mdi->IsVolgensBestemming() || f_mdi->IsGeheelAutomatisch())) return;
  TLokRij* beste = nullptr;
  // A wait of 9999 or more is not below this start value, so such a train is not chosen.
  int32_t kleinste = 9999;
  for (const TOpstelBlok& ob : Blokken) {
    TLokRij* l = ob.Blok->Lok;
    if (!l || IsVastgehouden(l)) continue;
    const int32_t w = std::max(OpstelOmgeving().GeefWachttijd(l), 0);
    if (w < kleinste) {
      kleinste = w;
      beste = l;
    }
  }
  if (!beste) return;
  ZetVolgendeLok(beste, true);
  OpstelOmgeving().OpheffenStop(beste);
}

// ---- Entering and the shadow outputs

void TOpstelSpoor::ZetSchaduwUit() {
  // An index that does not fit the blocks is simply cleared, since there is no output to switch.
  if (SchaduwIndex < 0 || SchaduwIndex >= static_cast<int>(Blokken.size())) {
    SchaduwIndex = -1;
    return;
  }
  const int i = SchaduwIndex;
  SchakelSchaduw(i, false);
  TBlok* b = Blokken[static_cast<size_t>(i)].Blok;
  // Takes back the detector that ZetLok set for the block under its number plus 10000.
  b->ZetMelder(false, b->Nummer + 10000);
  SchaduwIndex = -1;
}

// Reports a train that is about to enter, or with null that the entry has ended. A repeated call
// for the train already entering does nothing unless Forceer is set, which avoids sending the same
// command again.
void TOpstelSpoor::ZetLok(TLokRij* Lok, TBlok* Blok, bool Forceer) {
  if (Lok && Lok == Binnenkomend && !Forceer) return;
  if (!Lok) {
    ZetSchaduwUit();
    Binnenkomend = nullptr;
    return;
  }
  if (Fifo && std::find(FifoLokken.begin(), FifoLokken.end(), Lok) == FifoLokken.end()) FifoLokken.push_back(Lok);
  int index = -1;
  for (size_t i = 0; i < Blokken.size() && index < 0; ++i)
    if (Blokken[i].Blok->Lok == Lok) index = static_cast<int>(i);
  // The block in which the model already has the train goes before the block given by the caller.
  // When neither is in the group, just Binnenkomend is set.
  if (index < 0) index = ZoekIndex(Blok);
  if (index >= 0) {
    // One shadow output is on at a time, so that of another block goes off before the new one goes
    // on.
    if (SchaduwIndex >= 0 && SchaduwIndex != index) ZetSchaduwUit();
    TOpstelBlok& ob = Blokken[static_cast<size_t>(index)];
    // Must be set before switching: SchakelSchaduw makes the group owner of the command only when
    // the block has a train.
    ob.Lok = Lok;
    SchakelSchaduw(index, true);
    if (Blokkaart) {
      Blokkaart->ZetLok(Lok, false, false, false);
      ob.Blok->ZetMelder(true, ob.Blok->Nummer + 10000);
    }
  }
  Binnenkomend = Lok;
}

void TOpstelSpoor::SchakelSchaduw(int I, bool Aan) {
  if (I < 0 || I >= static_cast<int>(Blokken.size())) return;
  TOpstelBlok& ob = Blokken[static_cast<size_t>(I)];
  // Kept even when the block has no output, so that KiesVolgendeTrein can still follow the
  // entering train. Switching off does not clear it; the caller does that.
  if (Aan) SchaduwIndex = I;
  if (!ob.Decoder || ob.Nummer < 1 || !f_mdi) return;
  // DINAMO: the train of the entry block passes onto the shadow track's
  // block card when the output goes on; when it goes off its chain starts
  // again from its current block.
  if (u_varia::DigitaalSysteem == 7) {
    if (TLokRij* lok = ob.Blok->Lok ? ob.Blok->Lok : ob.Lok) {
      if (!Aan)
        OpstelOmgeving().HerstartBlokmoduleKeten(lok);
      else if (ob.Blok->BlokModule)
        LokDiensten->BijwerkenBlokmoduleKeten(lok, ob.Blok->BlokModule);
    }
  }
  f_mdi->SchrijfLog(64, std::string("Schaduw/blokgroep: schakelt ") + (Aan ? "aan" : "uit") + " op nummer " +
                            std::to_string(ob.Nummer));
  auto c = std::make_unique<TWisselOpdracht>();
  c->Decoder = ob.Decoder;
  c->Nummer = static_cast<uint16_t>(ob.Nummer);
  // An inverted output swaps the two states: on gives 0 and off gives 1.
  c->Stand = (Aan != ob.Omgekeerd) ? 1 : 0;
  c->Prioriteit = 2;
  c->Code = 255;
  c->EcosStand = 255;
  // With an owner the group can be told when the command is done. Switching off, or switching for
  // a scan without a train, is not waited for.
  if (Aan && ob.Lok) {
    c->Eigenaar = TOpdrachtEigenaar(this);
    OpdrachtWacht = true;
  }
  f_mdi->WisselOpdrachten.Voeg(std::move(c));
}

// Tests the free shadow blocks one by one: output on, wait for the queue, ask the block card. A
// block found occupied gets the hand block. It runs to the end within one call.
void TOpstelSpoor::ScanSchaduw() {
  if (!f_mdi) return;
  TOpstelOmgeving& om = OpstelOmgeving();
  // The output that was on before the scan is remembered and put back at the end.
  const int eerder = SchaduwIndex;
  for (size_t i = 0; i < Blokken.size(); ++i) {
    TOpstelBlok& ob = Blokken[i];
    if (ob.Blok->Lok || ob.Blok->Status != 0 || !ob.Decoder || ob.Nummer < 1) continue;
    if (SchaduwIndex >= 0 && SchaduwIndex != static_cast<int>(i)) SchakelSchaduw(SchaduwIndex, false);
    SchakelSchaduw(static_cast<int>(i), true);
    // Work the queue, but no longer than the deadline of this block: a
    // command that never completes (port closed) must not hold the program.
    const int64_t tot = u_tick::GeefTickCount() + ScanWachttijd;
    while (!f_mdi->WisselOpdrachten.Leeg()) {
      // The loop stays inside one call, so the shared tick has to be moved on here; the deadline
      // test and the code called below would otherwise see time stand still.
      u_varia::TickNu = u_tick::GeefTickCount();
      if (u_varia::TickNu >= tot) {
        f_mdi->SchrijfLog(64, "Schaduw/blokgroep: schakelen voor blok " + std::to_string(ob.Blok->Nummer) +
                                  " niet klaar binnen " + std::to_string(ScanWachttijd) + " ms");
        break;
      }
      om.WerkWisselOpdrachten();
      om.VerwerkBerichten();
    }
    if (om.IsBlokkaartBezet(Blokkaart, ob.Blok)) ob.Blok->ZetHandBlok(true);
  }
  // The last output scanned goes off, unless it is the one that was on from the start. That one is
  // then switched on again, which also restores SchaduwIndex.
  if (SchaduwIndex >= 0 && SchaduwIndex != eerder) SchakelSchaduw(SchaduwIndex, false);
  SchaduwIndex = -1;
  if (eerder >= 0) SchakelSchaduw(eerder, true);
}

// ---- Run records that go

void TOpstelSpoor::VergeetLok(TLokRij* Lok) {
  // Must be called before the run record is destroyed, because the members below hold bare
  // pointers to it.
  if (!Lok) return;
  for (size_t i = 0; i < FifoLokken.size();) {
    if (FifoLokken[i] == Lok) {
      FifoLokken.erase(FifoLokken.begin() + static_cast<std::ptrdiff_t>(i));
      // The turn stays with the same train when one in front of it goes: index 2 becomes 1. If the
      // train with the turn goes itself, nobody has it until the next KiesVolgendeTrein.
      if (FifoIndex > static_cast<int>(i)) --FifoIndex;
      else if (FifoIndex == static_cast<int>(i)) FifoIndex = -1;
    } else {
      ++i;
    }
  }
  if (FifoIndex >= static_cast<int>(FifoLokken.size())) FifoIndex = -1;
  for (TLokRij** veld : {&VolgendeLok, &EersteLok, &TweedeLok, &Binnenkomend, &PlaatsmakenLok})
    if (*veld == Lok) *veld = nullptr;
  if (!PlaatsmakenLok) PlaatsmakenTeller = 0;
  for (TOpstelBlok& ob : Blokken)
    if (ob.Lok == Lok) ob.Lok = nullptr;
  std::erase_if(PlaatsmaakDoelen, [Lok](const auto& d) { return d.first == Lok; });
}

// ---- Making room: the blocks claimed for waiting trains

bool TOpstelSpoor::ClaimPlaatsmaakDoel(TLokRij* Lok, TBlok* Blok, TLokRij* Vertrekkend) {
  // Reserves a block for a waiting train and remembers the pair, with one block per train. On
  // false nothing has been claimed.
  if (!Lok || !Blok) return false;
  // The admission check answers with a reason as text; an empty text means that the train may
  // enter.
  if (!Blok->ControleerToelating(Lok).empty()) return false;
  // Another train's claim holds the block; the claim of the train that
  // leaves it to make room does not.
  if (Blok->IsGeclaimdDoorAnder(Lok)) {
    // Besides the train's own claim, just that of the leaving train is accepted. With both present
    // there are 2 claims and the limit is 2, so a third one refuses the block.
    const size_t eigen = Blok->IsGeclaimdVoorLok(Lok) ? 1 : 0;
    if (!Vertrekkend || !Blok->IsGeclaimdVoorLok(Vertrekkend) || Blok->Claims.size() > eigen + 1) return false;
  }
  Blok->ClaimVoorLok(Lok);
  auto it = std::find_if(PlaatsmaakDoelen.begin(), PlaatsmaakDoelen.end(), [Lok](const auto& d) { return d.first == Lok; });
  if (it == PlaatsmaakDoelen.end())
    PlaatsmaakDoelen.push_back({Lok, Blok});
  else
    it->second = Blok;
  return true;
}

TBlok* TOpstelSpoor::GeefPlaatsmaakDoel(TLokRij* Lok) {
  for (const auto& d : PlaatsmaakDoelen)
    if (d.first == Lok) return d.second;
  return nullptr;
}

// Keeps a pair while its train is still on the way. It goes when the claim has disappeared or the
// train has arrived, and in the latter case the claim is removed too.
void TOpstelSpoor::BijwerkenPlaatsmaakDoelen() {
  std::erase_if(PlaatsmaakDoelen, [](const std::pair<TLokRij*, TBlok*>& d) {
    if (!d.second->IsGeclaimdVoorLok(d.first)) return true;   // the claim was taken away
    if (LokDiensten->GeefHuidigBlok(d.first) != d.second) return false;
    // Arrived: the block no longer needs keeping.
    d.second->VerwijderClaim(LokDiensten->GeefLokId(d.first));
    return true;
  });
}

// ---- Dynamic pairs closed for entering

namespace {
// A train in Van may drive on into Naar: an exit of Van leads there.
bool OpstelDynLeidtNaar(const TBlok* Van, const TBlok* Naar) {
  for (const auto& h : Van->Herkomsten)
    if (h)
      for (const auto& u : h->Uitgangen)
        if (u && u->Naar == Naar) return true;
  return false;
}
}  // namespace

void TOpstelSpoor::BijwerkenDynBlokkade() {
  // With the option switched off the step still runs while something is closed, so that the blocks
  // are opened again. After that DynBlokkade is false and it stops here.
  if (!BlokkeerInrijdenDyn && !DynBlokkade) return;
  // A train in one block of an active pair keeps the other, free block from
  // being entered, unless that block is the train's own way on.
  std::vector<std::pair<TBlok*, bool>> paarBlokken;
  bool dicht = false;
  for (const TOpstelBlok& ob : Blokken) {
    TBlok* b = ob.Blok;
    TBlok* p = b->PartnerBlok;
    if (!b->DynBlok || !p) continue;
    // Both halves are judged, because the partner block may lie outside the group.
    for (TBlok* x : {b, p}) {
      const TBlok* ander = x == b ? p : b;
      const bool sluit = BlokkeerInrijdenDyn && b->IsDynamischActief() && !x->Lok && ander->Lok &&
                         !OpstelDynLeidtNaar(ander, x);
      paarBlokken.push_back({x, sluit});
    }
  }
  // A block may come twice (both of a pair in the group): closing wins.
  for (auto& [blok, sluit] : paarBlokken)
    for (const auto& [ander, sluitAnder] : paarBlokken)
      if (ander == blok && sluitAnder) sluit = true;
  for (const auto& [blok, sluit] : paarBlokken) {
    // Writes and redraws on a change only, since this runs every cycle.
    if (blok->GroepDicht != sluit) {
      blok->GroepDicht = sluit;
      blok->Herteken();
    }
    dicht = dicht || sluit;
  }
  DynBlokkade = dicht;
}

// ---- Run state

bool TOpstelSpoor::GeefStand(u_varfilbaan::TFileOpsv& R) const {
  // False means that there is nothing worth saving: no FIFO list, no chosen train and no running
  // time.
  if (!Fifo && !VolgendeLok && MinimaleTijd <= 0) return false;
  R = {};
  R.GroepId = Id;
  std::vector<int32_t> ids;
  for (TLokRij* l : FifoLokken) {
    const int32_t id = LokDiensten->GeefLokId(l);
    // An id is written once, also when two entries answer with the same id.
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
    ids.push_back(id);
    if (!R.Lokken.empty()) R.Lokken += ",";
    R.Lokken += std::to_string(id);
  }
  R.VertrekLok = VolgendeLok ? LokDiensten->GeefLokId(VolgendeLok) : -1;
  R.VertraagTeller = MinimaleTijd;
  return true;
}

void TOpstelSpoor::BewaarStand() {
  u_varfilbaan::TFileOpsv r;
  if (GeefStand(r)) u_varfilbaan::SchrijfOpsv(r);
}

// Puts back what GeefStand saved. Ids without a running locomotive are skipped, so the list may
// come back shorter but in the same order.
void TOpstelSpoor::HerstelStand(const u_varfilbaan::TFileOpsv& R) {
  if (!f_mdi) return;
  if (Fifo) {
    FifoLokken.clear();
    for (const std::string& item : platform::Splits(R.Lokken, ',')) {
      if (platform::Trim(item).empty()) continue;
      TLokRij* l = f_mdi->ZoekLok(OpstelGetal(item, -1));
      if (l && std::find(FifoLokken.begin(), FifoLokken.end(), l) == FifoLokken.end()) FifoLokken.push_back(l);
    }
  }
  // -1 was saved for "no chosen train" and leaves VolgendeLok as it is.
  if (R.VertrekLok != -1) VolgendeLok = f_mdi->ZoekLok(R.VertrekLok);
  if (GeefVertraagSoort() != 0) MinimaleTijd = std::max(R.VertraagTeller, 0);
}

// Adds the trains that are missing at the end, in block order. HerstelStand empties the list
// first, so it has to run before this for a saved order to survive.
void TOpstelSpoor::VulFifo() {
  if (!Fifo) return;
  for (const TOpstelBlok& ob : Blokken)
    if (TLokRij* l = ob.Blok->Lok; l && std::find(FifoLokken.begin(), FifoLokken.end(), l) == FifoLokken.end())
      FifoLokken.push_back(l);
}

// ---- The model's questions about its groups

bool TMdiModel::IsOpstelVrijerVertrek(TOpstelSpoor* Groep) { return Groep && Groep->Fifo && Groep->VrijerVertrek; }
bool TMdiModel::IsOpstelGedeeldeMelders(TOpstelSpoor* Groep) { return Groep && Groep->GecombineerdeStopmelder; }
int TMdiModel::GeefOpstelBlokkaart(TOpstelSpoor* Groep) { return Groep ? Groep->BlokkaartNummer : -1; }
void TMdiModel::OpstelSpoorOpdrachtKlaar(TOpstelSpoor* Groep) {
  if (Groep) Groep->OpdrachtKlaar();
}
void TMdiModel::OpstelSpoorLokBinnen(TOpstelSpoor* Groep, u_lok::TLokRij* Lok) {
  if (!Groep || !Lok) return;
  // Counted on each report, also when the train is already in the FIFO list.
  Groep->TelTrein();
  // Arrivals in order keep the FIFO list.
  if (Groep->Fifo && std::find(Groep->FifoLokken.begin(), Groep->FifoLokken.end(), Lok) == Groep->FifoLokken.end())
    Groep->FifoLokken.push_back(Lok);
}
bool TMdiModel::IsOpstelFifo(TOpstelSpoor* Groep) { return Groep && Groep->Fifo; }
int TMdiModel::GeefOpstelVertraagSoort(TOpstelSpoor* Groep) { return Groep ? Groep->GeefVertraagSoort() : 0; }
// Unlike IsOpstelVrijerVertrek this also holds for a group without FIFO.
bool TMdiModel::IsOpstelVrijerVertrekOptie(TOpstelSpoor* Groep) { return Groep && Groep->VrijerVertrek; }
bool TMdiModel::IsBlokInOpstelGroep(TOpstelSpoor* Groep, TBlok* Blok) { return Groep && Groep->BevatBlok(Blok); }
uint8_t TMdiModel::OpstelSpoorControleerVertrek(TOpstelSpoor* Groep, u_lok::TLokRij* Lok, bool HandRoute, int Modus,
                                                TBlok* Blok) {
  // Without a group there is nothing to hold the train back, so the answer is 0.
  return Groep ? Groep->ControleerVertrek(Lok, HandRoute, Modus, Blok) : 0;
}

}  // namespace u_varrdn

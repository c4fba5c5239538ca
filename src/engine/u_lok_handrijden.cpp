// Hand-driven locomotives: the command station's state reports, the common
// step setter, the network state of another PC, and hand routes.
#include "u_lok_handrijden.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "ToviComm.h"
#include "U_basis.h"
#include "u_lok_automatisch.h"
#include "u_lok_centrale.h"
#include "u_lok_diensten.h"
#include "u_lok_opdracht.h"
#include "u_lok_positie.h"
#include "u_systemen.h"
#include "u_tick.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varnet.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"

namespace u_lok {

namespace {

using namespace u_systemen;

// The undecoded (system, kind) pairs already logged in this run.
std::set<int>& HandrGemeldeSoorten() {
  // Created at first use and kept until the program ends; WisGemeldeMeldingSoorten empties it,
  // after which each pair can be logged once more.
  static std::set<int> gemeld;
  return gemeld;
}

void HandrMeldOngedecodeerd(const std::string& Routine, uint8_t Soort) {
  // The kind fits in one byte, so system times 256 plus kind is unique per pair: system 2 with
  // kind 5 gives 517. The pair is marked as reported even when there is no main window to log to.
  const int sleutel = u_varia::DigitaalSysteem * 256 + Soort;
  if (!HandrGemeldeSoorten().insert(sleutel).second) return;
  if (u_varrdn::TMdiModel* mdi = u_varrdn::f_mdi)
    mdi->SchrijfLog(kLogHandMelding, Routine + ": aanvullen! (systeem " + std::to_string(u_varia::DigitaalSysteem) +
                                         ", soort " + std::to_string(Soort) + ")");
}

// Intellibox: the 28-step step of a reported speed (the LocoNet thresholds).
uint8_t HandrSnelheidNaarStap(uint8_t Waarde) {
  // The first step whose threshold reaches the value wins, and a value above the last threshold
  // gives 28. Only 0 means stop; any other value gives at least step 1.
  if (Waarde == 0) return 0;
  for (uint8_t stap = 1; stap <= 28; ++stap)
    if (ToviComm::LNStapDrempels(28, stap) >= Waarde) return stap;
  return 28;
}

// Bit numbers start at 0 for the lowest bit, so HandrBit(0x20, 5) is true.
bool HandrBit(unsigned Waarde, unsigned Nummer) { return ((Waarde >> Nummer) & 1u) != 0; }

// The cast keeps bytes from 128 up positive where char is signed. The index is not checked, so
// callers test the length first.
uint8_t HandrByte(const std::string& Tekst, size_t Index) { return static_cast<uint8_t>(Tekst[Index]); }

// Reports of a hand throttle are for a locomotive the program does not run
// itself; some kinds also skip the trailing unit of a multiple traction.
bool HandrNeemtMeldingAan(const TLokRij* Lok, bool OokVolgLoc) {
  if (!Lok || IsAutomatisch(Lok)) return false;
  return OokVolgLoc || Lok->TractieRol != kVolgLoc;
}

bool HandrIsSysteem(std::initializer_list<uint8_t> Systemen) {
  return std::find(Systemen.begin(), Systemen.end(), u_varia::DigitaalSysteem) != Systemen.end();
}

// Bit i belongs to function Eerste + i: with Eerste 5 and Aantal 4, bits 0..3 set functions 5..8.
// A cleared bit switches its function off; it does not mean "no report".
void HandrZetFuncties(TLokRij& Lok, unsigned Bits, int Eerste, int Aantal) {
  TLokDiensten& ld = LokDiensten();
  for (int i = 0; i < Aantal; ++i) ld.ZetFunctieGewenst(Lok, Eerste + i, HandrBit(Bits, static_cast<unsigned>(i)));
}

// Appends by character, so a zero byte, such as speed 0, stays part of the text and its length
// remains 2.
std::string HandrTweeBytes(uint8_t Een, uint8_t Twee) {
  std::string s;
  s += static_cast<char>(Een);
  s += static_cast<char>(Twee);
  return s;
}

// The hand point of a route item: the text before the first FS character.
u_f_baov::THandPuntExtra* HandrPuntVanItem(const std::string& Item, std::string* Rest) {
  // Without an FS character fs is npos, so the whole item is the point's name and Rest becomes
  // empty.
  const size_t fs = Item.find('\x1C');
  if (Rest) *Rest = fs == std::string::npos ? std::string() : Item.substr(fs + 1);
  return HandrouteDiensten().GeefHandpunt(Item.substr(0, fs));
}

// The pointer starts at the standard object and ZetHandrouteDiensten puts it back there for null,
// so HandrouteDiensten can dereference it without a test. A replacement is not owned here and must
// outlive its use.
THandrouteDiensten standaardHandroute;
THandrouteDiensten* handrouteDiensten = &standaardHandroute;

}  // namespace

THandrouteDiensten& HandrouteDiensten() { return *handrouteDiensten; }
void ZetHandrouteDiensten(THandrouteDiensten* Diensten) {
  handrouteDiensten = Diensten ? Diensten : &standaardHandroute;
}

void THandrouteDiensten::SpeelGeluid(const std::string& Bestand, uint8_t Vlaggen, const std::string& Omschrijving) {
  if (u_varrdn::f_mdi) u_varrdn::f_mdi->SpeelGeluid(Bestand, Vlaggen, Omschrijving);
}

// The u_lok:: prefix is needed: the bare name would find this member instead of the free function.
void THandrouteDiensten::ZetInBlok(TLokRij& Lok, u_varrdn::TBlok* Blok) { u_lok::ZetInBlok(&Lok, Blok); }

void WisGemeldeMeldingSoorten() { HandrGemeldeSoorten().clear(); }

// ---------------------------------------------------------------------------
// The step setter

bool ZetHuidigeStap(TLokRij& Lok, uint8_t Stap) {
  // The step is limited before it is compared, so a too high report at the top step counts as no
  // change and sends nothing. The result is not "step changed": it is true only when the function
  // states were recomputed, which VerwerkDigitaleWaarde uses to decide about the send mark.
  Stap = static_cast<uint8_t>(std::min<int>(Stap, GeefAantalStappen(&Lok)));
  const uint8_t oud = Lok.HuidigeStap();
  if (Stap == oud) return false;
  // True when starting from standstill or when stopping, not for a change between two driving
  // steps.
  const bool overgang = (oud == 0) != (Stap == 0);
  Lok.HuidigeStap() = Stap;
  Lok.GewensteStap = Stap;

  if (!IsAutomatisch(&Lok)) {
    if (Stap == 0) {
      Lok.GetoondeStap = 0;
    } else if (Lok.RijdenMet() == 1) {
      int n = GeefAantalStappen(&Lok);
      // Step counts 27 and 31 are lowered by one, so the shown step ends at 26 or 30.
      if (n == 27 || n == 31) --n;
      const double kmh = GeefStapSnelheid(&Lok, Stap);
      // The speed is scaled down to the range of the steps: 80 km/h shows 16 with 28 steps, and 8
      // with 14 steps.
      const int v = static_cast<int>(std::lround(kmh * (n >= 20 ? 0.2 : 0.1)));
      // The upper limit is tested first; after that a value below StartStap shows as 1, so a
      // moving locomotive does not show 0 here.
      Lok.GetoondeStap = static_cast<uint8_t>(v > n ? n : v < Lok.StartStap ? 1 : v);
    } else if (Stap < Lok.StartStap) {
      Lok.GetoondeStap = 1;
    } else {
      // The lowest of the step and both maxima is counted from StartStap as 1: step 10 with
      // maximum 9 and StartStap 4 shows 9 - 4 + 1 = 6. The clamp catches a maximum that lies below
      // StartStap, which would give a negative number.
      const int hoogste =
          std::min({static_cast<int>(Stap), static_cast<int>(Lok.MaxStapRichting(Lok.Vooruit)),
                    static_cast<int>(Lok.MaxStapInstelling(Lok.Vooruit))});
      Lok.GetoondeStap = static_cast<uint8_t>(std::clamp(hoogste - Lok.StartStap + 1, 0, 255));
    }
  }

  // Set only when leaving standstill, so later step changes keep the moment of departure; stopping
  // disarms it again.
  if (Stap > 0 && Lok.RijdtSinds == u_tick::kNietGewapend)
    Lok.RijdtSinds = u_varia::TickNu;
  else if (Stap == 0)
    Lok.RijdtSinds = u_tick::kNietGewapend;

  bool opnieuw = false;
  // The function states are recomputed before the speed is sent, and only when the locomotive
  // starts or stops.
  if (overgang && u_varia::DigitaalSysteem == kIntellibox) {
    LokDiensten().BepaalFunctieStanden(Lok);
    opnieuw = true;
  }
  ZendTractieSnelheid(&Lok);
  return opnieuw;
}

// ---------------------------------------------------------------------------
// The station's report

void VerwerkDigitaleWaarde(TLokRij& Lok, const std::string& Waarde, uint8_t Soort) {
  if (Waarde.empty()) return;
  TLokDiensten& ld = LokDiensten();
  const uint8_t v = HandrByte(Waarde, 0);
  const bool heeftTwee = Waarde.size() >= 2;
  const uint8_t b2 = heeftTwee ? HandrByte(Waarde, 1) : 0;
  // The old direction and light are kept here because the decoding below overwrites the direction,
  // and both are needed to see what to pass on to coupled locomotives.
  const bool wasVooruit = Lok.Vooruit;
  const bool wasLicht = Lok.LichtAan;
  bool licht = false;
  uint8_t stap = v;

  switch (u_varia::DigitaalSysteem) {
    case kSelectrix:
    case kSelectrix2000: {
      // One byte holds everything: bits 0..4 the step, bit 5 backward, bit 6 the light, bit 7
      // function A. 0x4A is step 10, forward, light on, A off.
      stap = v & 0x1F;
      licht = HandrBit(v, 6);
      Lok.Vooruit = !HandrBit(v, 5);
      if (TLokFunc* a = ZoekFunctie(&Lok, "A"))
        if (a->Gedrag() == 0 || a->Gedrag() == 6) a->Gewenst() = HandrBit(v, 7);
      break;
    }
    case kLenz:
      if (Soort == 2) {
        stap = v & 0x1F;
        Lok.LichtUitgang() = HandrBit(v, 5);
        Lok.Vooruit = HandrBit(v, 6);
      } else if (Soort == 3 && heeftTwee) {
        // The top three bits of the second byte choose the protocol and bit 4 is the light: 0x50
        // gives 2, so "28", with the light on. Values of 3 and up are outside the table and keep
        // the present step.
        const int m = b2 >> 5;
        if (m < 3) {
          static const char* const kProtocollen[] = {"14", "27", "28"};
          if (Lok.Protocol != kProtocollen[m]) {
            Lok.Protocol = kProtocollen[m];
            Lok.ProtocolGewijzigd = true;
          }
          // The low seven bits are the step; bit 7 is the direction, read below.
          stap = v & 0x7F;
        } else {
          stap = Lok.HuidigeStap();
        }
        licht = HandrBit(b2, 4);
        Lok.Vooruit = HandrBit(v, 7);
      } else {
        // Not decoded: the locomotive keeps its step and its light.
        stap = Lok.HuidigeStap();
        licht = Lok.LichtUitgang();
        HandrMeldOngedecodeerd("u_f_lok.VerwerkdigitaleWaarde", Soort);
      }
      break;
    case kIntellibox:
    case kEcos:
    case kLoconet:
      stap = v;
      // Normally the byte is already a step; when SnelheidGemeld is set on an Intellibox it is a
      // speed and must first pass through the thresholds.
      if (u_varia::DigitaalSysteem == kIntellibox && Lok.SnelheidGemeld)
        stap = HandrSnelheidNaarStap(v);
      if (heeftTwee) {
        // Bit 0 is the light and bit 1 forward, the layout VerwerkRichtingFuncties and
        // VerwerkSnelheidMelding build.
        licht = HandrBit(b2, 0);
        Lok.Vooruit = HandrBit(b2, 1);
      }
      break;
    case kMassoth:
      // A report carries either the speed or the light, so both start from the present state and
      // the kind replaces its own part.
      stap = Lok.HuidigeStap();
      licht = Lok.LichtUitgang();
      if (Soort == 0) {
        stap = v;
        if (heeftTwee) Lok.Vooruit = HandrBit(b2, 0);
      } else if (Soort == 1) {
        licht = HandrBit(v, 0);
      }
      break;
    default:
      stap = Lok.HuidigeStap();
      licht = Lok.LichtUitgang();
      HandrMeldOngedecodeerd("u_lok.VerwerkDigitaleWaarde", Soort);
      break;
  }

  // Must come after the direction was stored, because the shown step is limited by the maxima of
  // the current direction.
  const bool gewijzigd = ZetHuidigeStap(Lok, stap);
  Lok.LaatsteLocStand = Waarde;
  Lok.VolgendeStapTijd = 0;
  if (Lok.Stuurstand) ld.StuurStapNaarStuurstand(Lok);
  ld.ZetLicht(Lok, licht);

  const bool richtingAnders = Lok.Vooruit != wasVooruit;
  const bool lichtAnders = Lok.LichtAan != wasLicht;
  // Compared after ZetLicht, which works on the light state. Only a leader passes changes on, and
  // only what differs from before the report, so a repeated report leaves the coupled locomotives
  // alone.
  if ((richtingAnders || lichtAnders) && Lok.TractieRol == 1 && Lok.IsInDubbeltractie()) {
    for (TLokRij* gekoppeld : Lok.Gekoppeld()) {
      if (!gekoppeld) continue;
      if (richtingAnders) ld.KeerRichting(*gekoppeld);
      if (lichtAnders) ld.ZetLicht(*gekoppeld, Lok.LichtAan);
    }
  }
  // Done last, after the calls above. The mark survives only when the setter recomputed the
  // function states.
  if (!gewijzigd) Lok.Versturen() = false;
}

// ---------------------------------------------------------------------------
// Report operations of the hand-driven locomotive

void VerwerkSelectrixStand(TLokRij* Lok, uint8_t Waarde) {
  if (!HandrNeemtMeldingAan(Lok, false) || !HandrIsSysteem({kSelectrix, kSelectrix2000})) return;
  VerwerkDigitaleWaarde(*Lok, std::string(1, static_cast<char>(Waarde)), 0);
}

void VerwerkFunctieGroep(TLokRij* Lok, uint8_t Bits, uint8_t Eerste, uint8_t Aantal) {
  if (!HandrNeemtMeldingAan(Lok, false) || !HandrIsSysteem({kIntellibox, kLoconet})) return;
  HandrZetFuncties(*Lok, Bits, Eerste, Aantal);
}

void VerwerkIbLocStand(TLokRij* Lok, uint8_t Snelheid, uint8_t RichtingLicht, uint8_t Functies) {
  if (!HandrNeemtMeldingAan(Lok, false) || !HandrIsSysteem({kIntellibox})) return;
  const int stappen = CentraleDiensten().GetStapAant(Lok->Protocol);
  // Unless the step count is 15 or 31, the reported speed is one too high: 10 becomes 9 and 1
  // becomes 0. Speed 0 is left out, as the byte would wrap to 255.
  if (Snelheid > 0 && stappen != 15 && stappen != 31) --Snelheid;
  // A separate function decoder that carries some of the functions reports
  // only the first four through this message.
  const bool tweedeDecoder = Lok->FunctieAdres() != 0 && Lok->FunctieTekstLengte2 > Lok->FunctieTekstLengte;
  HandrZetFuncties(*Lok, Functies, 1, tweedeDecoder ? 4 : 8);
  VerwerkDigitaleWaarde(*Lok, HandrTweeBytes(Snelheid, RichtingLicht), 0);
}

void VerwerkRichtingFuncties(TLokRij* Lok, uint8_t Waarde) {
  if (!HandrNeemtMeldingAan(Lok, false) || !HandrIsSysteem({kIntellibox, kLoconet})) return;
  HandrZetFuncties(*Lok, Waarde, 1, 4);
  // Bits 0..3 are functions 1 to 4, bit 4 the light, and bit 5 means backward, so it is inverted
  // into the forward bit. 0x31 gives function 1 on, light on and backward, thus richtingLicht 1.
  const uint8_t richtingLicht =
      static_cast<uint8_t>((HandrBit(Waarde, 4) ? 1 : 0) | (HandrBit(Waarde, 5) ? 0 : 2));
  VerwerkDigitaleWaarde(*Lok, HandrTweeBytes(Lok->HuidigeStap(), richtingLicht), 0);
}

void VerwerkSnelheidMelding(TLokRij* Lok, uint8_t Snelheid) {
  if (!HandrNeemtMeldingAan(Lok, false) || !HandrIsSysteem({kIntellibox, kLoconet})) return;
  // The message holds only a speed; light and direction are filled in from the present state so
  // that decoding leaves them as they were.
  const uint8_t richtingLicht = static_cast<uint8_t>((Lok->LichtUitgang() ? 1 : 0) | (Lok->Vooruit ? 2 : 0));
  VerwerkDigitaleWaarde(*Lok, HandrTweeBytes(Snelheid, richtingLicht), 0);
}

void VerwerkLenzStand(TLokRij* Lok, uint8_t Waarde, uint8_t Vlaggen, uint8_t Soort) {
  // Unlike the other reports, this one is also accepted for a trailing unit.
  if (!HandrNeemtMeldingAan(Lok, true) || !HandrIsSysteem({kLenz})) return;
  if (Soort == 2)
    VerwerkDigitaleWaarde(*Lok, std::string(1, static_cast<char>(Waarde)), 2);
  else if (Soort == 3)
    VerwerkDigitaleWaarde(*Lok, HandrTweeBytes(Waarde, Vlaggen), 3);
  else
    return;
  // Reached only for kinds 2 and 3. It reads bits 0..3 of Vlaggen, which do not overlap the light
  // and protocol bits of kind 3.
  HandrZetFuncties(*Lok, Vlaggen, 1, 4);
}

void ZetNetwerkStand(TLokRij* Lok, const std::string& Bericht) {
  // Bytes 2 to 5 are read below, so anything shorter than six bytes is refused before the
  // locomotive is touched.
  if (!Lok || Lok->NetwerkLok == -1 || Bericht.size() < 6) return;
  TLokRij& r = *Lok;
  // Never past the locomotive's own step count and speed table.
  const uint8_t stap = static_cast<uint8_t>(std::min<int>(HandrByte(Bericht, 2), GeefAantalStappen(Lok)));
  const uint8_t stand = HandrByte(Bericht, 3);
  // Written directly instead of through ZetHuidigeStap, so GetoondeStap and RijdtSinds stay as
  // they are and no speed is sent from here; the marks at the end record the change.
  r.HuidigeStap() = stap;
  r.GewensteStap = stap;
  if (stap > 0) r.PuntControle = false;
  if (!u_varia::BlokSysteem) {
    r.LichtAan = HandrBit(stand, 0);
    r.Vooruit = HandrBit(stand, 1);
  }
  // Bits 2..5 hold the deviation plus 5, so the range is -5 to 10: stand 0x1C gives 7 - 5 = 2.
  if (r.RijdenMet() == 2) r.StapAfwijking() = ((stand >> 2) & 0x0F) - 5;
  r.TreinLengte = static_cast<uint16_t>(u_varnet::DecodeerWoord(Bericht.substr(4, 2)));
  if (r.LengteBeperkingen() && r.TreinLengte != r.BeperkingenLengte) LokDiensten().BouwBeperkingen(r);
  r.FunctiesGewijzigd = true;
  r.Versturen() = true;
}

// ---------------------------------------------------------------------------
// Hand routes

void StartHandmatigeRoute(TLokRij* Lok, u_varfil::TFileHatr* Route) {
  if (!Lok || !Route) return;
  std::string rest = Route->punten;
  const std::string item = U_basis::KnipEersteItem(rest, "\x1B");
  u_f_baov::THandPuntExtra* punt = HandrPuntVanItem(item, nullptr);
  // An unknown first point leaves the locomotive unchanged, including a route it was already
  // following.
  if (!punt) return;
  // The first point is set as the next one, because VerwerkHandmatigeRoute moves it to
  // VorigHandpunt at once and then looks up the second.
  Lok->VolgendHandpunt = punt;
  Lok->HandrouteRest = rest;
  Lok->Handroute = Route;
  Lok->VorigHandpunt = nullptr;
  VerwerkHandmatigeRoute(Lok);
}

void VerwerkHandmatigeRoute(TLokRij* Lok) {
  if (!Lok || !Lok->Handroute) return;
  THandrouteDiensten& hd = HandrouteDiensten();
  u_varfil::TFileHatr* route = Lok->Handroute;
  // Tested before anything is moved up, so an occupied point leaves the route as it is and a later
  // call tries the same point again.
  if (Lok->VolgendHandpunt && hd.IsHandpuntBezet(Lok->VolgendHandpunt)) {
    if (!route->geluidfout.empty())
      hd.SpeelGeluid(route->geluidfout, 1, "Handmatige route (fout)");
    else
      hd.Piep();
    return;
  }
  Lok->VorigHandpunt = Lok->VolgendHandpunt;
  u_f_baov::THandPuntExtra* volgend = nullptr;
  std::string opdracht;
  if (!Lok->HandrouteRest.empty()) {
    const std::string item = U_basis::KnipEersteItem(Lok->HandrouteRest, "\x1B");
    volgend = HandrPuntVanItem(item, &opdracht);
  }
  // Becomes null when no items are left or the item's point is unknown; in both cases the route is
  // finished below.
  Lok->VolgendHandpunt = volgend;

  if (Lok->VorigHandpunt && volgend) {
    hd.ZetHandpuntRoute(volgend, route);
    hd.KiesHandmatigeRoute(Lok->VorigHandpunt, volgend);
    Lok->HandrouteOpdracht = opdracht;
    return;
  }
  if (!Lok->VorigHandpunt) return;

  // The route is finished at the last point.
  hd.KiesHandmatigeRoute(Lok->VorigHandpunt, nullptr);
  // Only a text of exactly two parts names a start and an end, such as "3|7".
  if (U_basis::TelItems(route->vannaar, "|") == 2 && u_varrdn::f_mdi) {
    u_varrdn::TBlok* start = u_varrdn::f_mdi->ZoekBlok(std::atoi(U_basis::GeefItem(1, route->vannaar, "|").c_str()));
    u_varrdn::TBlok* eind = u_varrdn::f_mdi->ZoekBlok(std::atoi(U_basis::GeefItem(2, route->vannaar, "|").c_str()));
    if (start) {
      // The locomotive first leaves a different block and is then placed only if it has none, so
      // one already in the start block is not placed again. eind can be null and is passed on as
      // such.
      if (Lok->HuidigBlok && Lok->HuidigBlok != start) hd.ZetInBlok(*Lok, nullptr);
      if (!Lok->HuidigBlok) hd.ZetInBlok(*Lok, start);
      hd.StartLok(*Lok, start, eind, route->verwijderhandregelaar);
    }
  }
  // Without a route, further calls of VerwerkHandmatigeRoute return at once.
  Lok->Handroute = nullptr;
  Lok->VorigHandpunt = nullptr;
  Lok->VolgendHandpunt = nullptr;
  Lok->HandrouteOpdracht.clear();
}

void ToonLokInBaanoverzicht(TLokRij* Lok) {
  if (!Lok) return;
  THandrouteDiensten& hd = HandrouteDiensten();
  // A locomotive without a block here is passed to the server by its decoder address in network
  // mode; otherwise nothing happens.
  if (Lok->HuidigBlok) {
    Lok->HuidigBlok->StartKnipperen();
    hd.ToonKnipperendBlok();
  } else if (u_varia::NetwerkModus) {
    hd.StuurNaarServer(32, u_varnet::CodeerWoord(Lok->DecoderAdres));
  }
}

}  // namespace u_lok

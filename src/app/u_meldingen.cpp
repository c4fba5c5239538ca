// The handlers of the reports of the Selectrix, Lenz, P50X/LocoNet, DINAMO,
// EDiTS-Pro and HSI-88 components, and binding the handlers to the station
// link's components: feedback modules and occupancy points, turnouts thrown
// by hand, the locomotives and hand controllers the station reports on, the
// station's own emergency stop, and the general texts. Each handler looks its
// target up by address and drops a report whose target does not exist.
#include "u_meldingen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "berichten.h"
#include "u_centralelink.h"
#include "u_lok_handrijden.h"
#include "u_lok_rij.h"
#include "u_modelhouder.h"
#include "u_tick.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"
#include "Wissels.h"

namespace u_meldingen {

using namespace ToviComm;

namespace {

// Decoder kinds of the element searches.
constexpr int kSoortMarklin = 2;    // "Wisseldecoder aan Märklin" (also the P50X family)
constexpr int kSoortLenz = 3;       // "Lenz wisseldecoder"
constexpr int kSoortDinamo = 7;     // "RM51: Dinamo magneet artikelen"
constexpr int kSoortLoconet = 14;   // "Loconet wisseldecoder"

// Log category of other messages, and of switch inputs.
constexpr uint32_t kMeldLogOverig = 0x40;
constexpr uint32_t kLogSchakelaar = 1024;

// Nummer counts from 0 at the low end and must stay below 32, since a wider shift of an unsigned
// is undefined. For instance, Bit(0x60, 5) is true and Bit(0x60, 4) is false.
bool Bit(unsigned Waarde, unsigned Nummer) { return ((Waarde >> Nummer) & 1u) != 0; }

// The element's first decoder when it is an accessory decoder of that kind;
// a report for an element driven by another kind is not applied.
u_varrdn::TWisselDec* EersteDecoderVanSoort(::Wissels::TWisselBasis* Element, int Soort) {
  // Accepts nullptr so that callers can pass a search result straight in. Only slot 0 is looked
  // at, so an element whose second decoder is of the wanted kind still gives nullptr.
  if (!Element) return nullptr;
  u_varrdn::TWisselDec* d = Element->Decoders[0];
  return d && d->Soort == Soort ? d : nullptr;
}

}  // namespace

// The environment is kept as a pointer because ZetOmgeving may swap it later, while model and link
// stay fixed for the object's life. No report arrives until MaakPoorten has run.
TMeldingen::TMeldingen(TMeldingenOmgeving& Omgeving, u_modelhouder::TModelHouder& Model,
                       u_centralelink::TCentraleLink& Link)
    : omgeving_(&Omgeving), model_(Model), link_(Link) {}

// The bound lambdas hold a bare this pointer, so they must be cleared before the object goes. The
// model and the link are held by reference and must still exist at this point.
TMeldingen::~TMeldingen() {
  // A component that outlives the handlers reports to none.
  for (ToviComm::TToviCom* com : {link_.com_digitaal.get(), link_.com_hccm.get(), link_.com_hsi88.get()}) {
    // A component that is already gone is skipped here. MaakPoorten makes no such test and needs
    // all three to exist.
    if (!com) continue;
    com->OnSelDoeIets = nullptr;
    com->OnLenzDoeIets = nullptr;
    com->OnIBDoeIets = nullptr;
    com->OnDinDoeIets = nullptr;
    com->OnEPDoeIets = nullptr;
    com->OnEcosDoeIets = nullptr;
    com->OnDDWDoeIets = nullptr;
    com->OnMassothDoeIets = nullptr;
    com->OnAlgTekst = nullptr;
    com->OnIBAddTekst = nullptr;
    com->OnHSIDoeIets = nullptr;
  }
}

// ---------------------------------------------------------------------------
// Binding the reports

void TMeldingen::MaakPoorten() {
  // The reports of the link's components go to the handlers below.
  link_.com_digitaal->OnSelDoeIets = [this](uint8_t a, uint8_t w) { com_digitaalSelDoeIets(a, w); };
  link_.com_digitaal->OnLenzDoeIets = [this](ToviComm::TLenzAktie a, uint16_t d1, uint16_t d2, uint8_t d3, double d4) {
    com_digitaalLenzDoeIets(a, d1, d2, d3, d4);
  };
  link_.com_digitaal->OnIBDoeIets = [this](ToviComm::TIBAktie a, uint16_t d1, uint16_t d2, uint16_t d3, uint16_t d4) {
    com_digitaalIBDoeIets(a, d1, d2, d3, d4);
  };
  link_.com_digitaal->OnDinDoeIets = [this](ToviComm::TDinAktie a, uint16_t d1, uint16_t d2, uint16_t d3, uint16_t d4) {
    com_digitaalDinDoeIets(a, d1, d2, d3, d4);
  };
  link_.com_digitaal->OnEPDoeIets = [this](ToviComm::TEPAktie a, uint16_t d1, uint16_t d2, uint16_t d3, uint16_t d4) {
    com_digitaalEPDoeIets(a, d1, d2, d3, d4);
  };
  // ECoS, SRCP and Massoth reports go to u_meldingen_tcp.cpp.
  link_.com_digitaal->OnEcosDoeIets = [this](ToviComm::TEcosActie a, uint16_t d1, uint16_t d2, uint16_t d3,
                                       ToviComm::PEcosLoc l) { com_digitaalEcosDoeIets(a, d1, d2, d3, l); };
  link_.com_digitaal->OnDDWDoeIets = [this](ToviComm::TDDWActie a, uint16_t d1, uint16_t d2, uint16_t d3) {
    com_digitaalDDWDoeIets(a, d1, d2, d3);
  };
  link_.com_digitaal->OnMassothDoeIets = [this](ToviComm::TMassothActie a, uint16_t d1, uint16_t d2, uint16_t d3) {
    com_digitaalMassothDoeIets(a, d1, d2, d3);
  };
  // The lambda turns the TAlgAct into the int that this handler takes. The other two text handlers
  // take the enum itself, and all three end in AlgTekstNaarLog.
  link_.com_digitaal->OnAlgTekst = [this](ToviComm::TAlgAct s, const std::string& t) { com_digitaalAlgTekst(s, t); };
  link_.com_digitaal->OnIBAddTekst = [this](const std::string& t) { com_digitaalIBAddTekst(t); };
  link_.com_hccm->OnAlgTekst = [this](ToviComm::TAlgAct s, const std::string& t) { com_hccmAlgTekst(s, t); };
  link_.com_hsi88->OnHSIDoeIets = [this](ToviComm::THSIAktie a, uint8_t d1, uint8_t d2, uint8_t d3, const std::string& d4) {
    com_hsi88HSIDoeIets(a, d1, d2, d3, d4);
  };
  link_.com_hsi88->OnAlgTekst = [this](ToviComm::TAlgAct s, const std::string& t) { com_hsi88AlgTekst(s, t); };
}

// ---------------------------------------------------------------------------
// Lookups

u_lok::TLokRij* TMeldingen::ZoekLokOpAdres(uint16_t Adres) const {
  // The list may hold empty entries, hence the test on r. With duplicate addresses the first run
  // record in list order wins.
  for (u_lok::TLokRij* r : model_.LokRijen)
    if (r && r->DecoderAdres == Adres) return r;
  return nullptr;
}

// Without the zero test, a report for address 0 would match the first locomotive whose
// DecoderAdres2 is 0.
u_lok::TLokRij* TMeldingen::ZoekLokOpAdres2(uint16_t Adres) const {
  // A second address of 0 means none.
  if (Adres == 0) return nullptr;
  for (u_lok::TLokRij* r : model_.LokRijen)
    if (r && r->DecoderAdres2 == Adres) return r;
  return nullptr;
}

u_varrdn::TBlok* TMeldingen::ZoekBlokOpNummer(int Nummer) const {
  for (u_varrdn::TBlok* b : model_.Blokken)
    if (b->Nummer == Nummer) return b;
  return nullptr;
}

u_varfil::TFileHand* TMeldingen::ZoekHandregelaar(int Nummer) {
  // A missing list and a number that does not fit 16 bits both count as not found, so callers need
  // no check of their own.
  if (!u_varfil::LijstHand || Nummer < 0 || Nummer > 0xFFFF) return nullptr;
  for (int i = 0; i < u_varfil::LijstHand->Count(); ++i)
    if (u_varfil::TFileHand* h = u_varfil::LijstHand->Records(i); h->adres == Nummer) return h;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Selectrix: one address/value pair; the top bit of the address is the bus.

void TMeldingen::com_digitaalSelDoeIets(uint8_t AAdres, uint8_t AWaarde) {
  // While either condition holds the whole report is dropped, including its line for the test
  // window.
  if (omgeving_->PollNu() || omgeving_->GetSysteemNoodstop()) return;
  // Splits the address byte: 0x85 gives bus1 true and adres 5, and 0x05 gives the same adres with
  // bus1 false.
  const bool bus1 = Bit(AAdres, 7);
  const uint8_t adres = AAdres & 0x7F;
  // Without SelMeerBussen each report counts for all three uses below. With it, a use set to bus 0
  // takes addresses with the top bit clear, bus 1 those with it set, and a use set to another
  // number takes none.
  auto hoortBij = [bus1](uint8_t Bus) {
    return !u_varia::SelMeerBussen || (Bus == 0 && !bus1) || (Bus == 1 && bus1);
  };
  // Built with an explicit length of 1, so a value of 0 still gives a string of one character
  // rather than an empty one.
  const std::string waarde(1, static_cast<char>(AWaarde));

  // The three tests are separate and not an else chain, because one address may be a feedback
  // module, a decoder and a locomotive at once.
  if (hoortBij(u_varia::SelBztBus)) {
    auto it = std::find_if(model_.Bezetmelders.begin(), model_.Bezetmelders.end(),
                           [adres](const u_varrdn::TBezetmelder* m) { return m->Nummer == adres; });
    if (it != model_.Bezetmelders.end()) (*it)->ZetWaarde(waarde);
  }
  if (hoortBij(u_varia::SelFunBus)) {
    auto it = std::find_if(model_.WisselDecoders.begin(), model_.WisselDecoders.end(),
                           [adres](const u_varrdn::TWisselDec* d) { return d->Adres == adres; });
    if (it != model_.WisselDecoders.end()) (*it)->CheckHandmatig(waarde);
  }
  // A locomotive goes before a hand controller with the same address. For a controller, 0x4A reads
  // as step 10 (low five bits), light on (bit 6), button off (bit 7) and forward, as a clear bit 5
  // means forward.
  if (hoortBij(u_varia::SelLocBus)) {
    if (u_lok::TLokRij* lok = ZoekLokOpAdres(adres))
      omgeving_->SelLokMelding(lok, AWaarde);
    else if (u_varfil::TFileHand* hand = omgeving_->ZoekHandregelaar(adres))
      omgeving_->HandRegelaarChanged(hand, AWaarde & 31, Bit(AWaarde, 6), Bit(AWaarde, 7), !Bit(AWaarde, 5));
  }
  // Gets the address with its bus bit still in it, and is reached even when nothing in the model
  // matched.
  omgeving_->TestVensterMelding("Selectrix", AAdres, AWaarde, 0);
}

// ---------------------------------------------------------------------------
// Lenz XpressNet

void TMeldingen::com_digitaalLenzDoeIets(TLenzAktie AAktie, uint16_t AData1, uint16_t AData2, uint8_t AData3,
                                     double) {
  // Turnout, else the second drive of a three-way turnout or crossing, else
  // any element with a Lenz decoder at that address.
  auto zoekElement = [this](uint16_t Adres) -> ::Wissels::TWisselBasis* {
    // Each search is limited to Lenz decoders, so an element of another kind with the same address
    // does not hide the right one.
    if (auto* w = model_.ZoekWisselOpAdres(Adres, nullptr, kSoortLenz)) return w;
    if (auto* w = model_.ZoekWisselOpAdres2(Adres, nullptr, kSoortLenz)) return w;
    return model_.ZoekElementVanDecoder(Adres, nullptr, kSoortLenz);
  };

  switch (AAktie) {
    case laBezetmelding: {
      u_varrdn::TBezetmelder* m = model_.ZoekBezetmelder(AData1, 0);
      if (!m) return;
      m->ZetHalveWaarde(AData2, AData3);
      omgeving_->TestVensterMelding("Lenz", AData1, AData2, AData3);
      break;
    }
    // Both reports take the same path but pack their data differently. The locomotive hook is
    // given AAktie as its last argument to tell them apart.
    case laLocOpHand:
    case laLocInfo: {
      const bool opHand = AAktie == laLocOpHand;
      if (u_lok::TLokRij* lok = ZoekLokOpAdres(AData1)) {
        omgeving_->LenzLokMelding(lok, AData2, AData3, static_cast<uint8_t>(AAktie));
      } else if (u_varfil::TFileHand* hand = omgeving_->ZoekHandregelaar(AData1)) {
        // By hand, the step is five bits wide: AData2 0x6C gives step 12, light on (bit 5) and
        // forward (bit 6). In the info report it is seven bits wide with the direction above it:
        // 0x94 gives step 20 and forward, and the flags come from AData3.
        if (opHand)
          omgeving_->HandRegelaarChanged(hand, AData2 & 31, Bit(AData2, 5), Bit(AData3, 0), Bit(AData2, 6));
        else
          omgeving_->HandRegelaarChanged(hand, AData2 & 127, (AData3 & 17) != 0, Bit(AData3, 0), Bit(AData2, 7));
      }
      break;
    }
    case laWisselMelding: {
      // While this holds, turnout reports are dropped and not kept for later.
      if (omgeving_->StartWachtOpWissels()) return;
      // One report covers two turnouts: AData2 and the one after it. An
      // element driven by another decoder kind is left out.
      ::Wissels::TWisselBasis* e1 = zoekElement(AData2);
      ::Wissels::TWisselBasis* e2 = zoekElement(static_cast<uint16_t>(AData2 + 1));
      u_varrdn::TWisselDec* d1 = EersteDecoderVanSoort(e1, kSoortLenz);
      u_varrdn::TWisselDec* d2 = EersteDecoderVanSoort(e2, kSoortLenz);
      // One call covers both turnouts, made on the first decoder that qualifies. An element
      // without a Lenz decoder is passed as nullptr: if only the second qualifies, the call runs
      // on d2 with nullptr and e2.
      u_varrdn::TWisselDec* d = d1 ? d1 : d2;
      if (d) d->LenzHandWissel(d1 ? e1 : nullptr, d2 ? e2 : nullptr, false, AData3, AData2);
      break;
    }
    case laTerugmelding: {
      if (omgeving_->StartWachtOpWissels()) return;
      ::Wissels::TWisselBasis* e = zoekElement(AData1);
      // The single form: here the address is that of the element itself, so there is no second
      // element, the flag is true and the base address is 0.
      if (u_varrdn::TWisselDec* d = EersteDecoderVanSoort(e, kSoortLenz)) d->LenzHandWissel(e, nullptr, true, AData3, 0);
      break;
    }
    case laNoodstop:
      // WisselNoodstop serves both to set and to lift the stop, so the present state must be
      // tested first. A repeated report would otherwise undo the stop that the first one set.
      if (omgeving_->IsCommunicatieAan() && !omgeving_->IsNoodstop()) {
        link_.com_digitaal->LenzZetStroomVlag(false);
        omgeving_->WisselNoodstop();
        omgeving_->MeldNoodstopCentrale();
      }
      break;
    case laAllesAan:
      // Two cases act here. In an emergency stop the stop is lifted; with the communication off
      // and the track-maintenance window closed, the communication is started. If it already runs
      // without a stop, nothing happens.
      if (omgeving_->IsNoodstop()) {
        link_.com_digitaal->LenzZetStroomVlag(true);
        omgeving_->WisselNoodstop();
      } else if (!omgeving_->IsCommunicatieAan() && !omgeving_->IsBaanonderhoudOpen()) {
        link_.com_digitaal->LenzZetStroomVlag(true);
        omgeving_->SchakelCommunicatie();
      }
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// P50X family and LocoNet through an Intellibox

void TMeldingen::com_digitaalIBDoeIets(TIBAktie AAktie, uint16_t AData1, uint16_t AData2, uint16_t AData3,
                                   uint16_t AData4) {
  // The function groups of a run record (LocoNet codes need LocoNet
  // functions switched on).
  auto functies = [&](bool AlleenLocoNet, auto&& Zet) {
    // Only callers that pass true depend on LnFuncties. A report for an address without an active
    // locomotive is dropped without a message.
    if (AlleenLocoNet && !u_varia::LnFuncties) return;
    if (u_lok::TLokRij* lok = ZoekLokOpAdres(AData1)) Zet(lok);
  };

  switch (AAktie) {
    case iaBezetmelding:
      // Queued as text in the form "module,data,data", so module 12 with 3 and 0 becomes "12,3,0".
      // Without IbReed the report is applied at once, even during an emergency stop.
      if (u_varia::IbReed && (omgeving_->IsNoodstop() || !omgeving_->IbMeldingen().empty())) {
        // Kept in arrival order: once one waits, later ones wait behind it.
        omgeving_->IbMeldingen().push_back(std::to_string(AData1) + "," + std::to_string(AData2) + "," +
                                          std::to_string(AData3));
      } else {
        // The lookup only serves as a gate: its result is not passed on, and without that module
        // the report is dropped before it reaches the test window.
        if (!model_.ZoekBezetmelder(0, 0)) return;
        u_varrdn::VerwerkTerugmeldModule(AData1, static_cast<uint8_t>(AData2), static_cast<uint8_t>(AData3));
      }
      omgeving_->TestVensterMelding("IB", AData1, AData2, AData3);
      break;
    case iaLNMelder:
      if (!omgeving_->IsCommunicatieAan()) return;
      // During the stop the raw AData2 is stored as text, while the direct path below reduces it
      // to occupied or free at once.
      if (omgeving_->IsNoodstop())
        omgeving_->IbPuntMeldingen().push_back(std::to_string(AData1) + "," + std::to_string(AData2));
      else
        model_.ZetBezetmeldpunt(AData1, AData2 != 0);
      omgeving_->TestVensterMelding("IBPunt", AData1, AData2, 0);
      break;
    case iaLoc:
      // Tried in the order first address, second address, hand controller. On a second address
      // only the low four bits of AData4 count, as functions 5 to 8: 0101 switches 5 and 7 on and
      // 6 and 8 off.
      if (u_lok::TLokRij* lok = ZoekLokOpAdres(AData1))
        omgeving_->IBLokMelding(lok, AData2, AData3, AData4);
      else if (u_lok::TLokRij* lok2 = ZoekLokOpAdres2(AData1))
        omgeving_->ZetFunctieReeks(lok2, AData4 & 15, 5, 4);
      else if (u_varfil::TFileHand* hand = omgeving_->ZoekHandregelaar(AData1))
        omgeving_->HandRegelaarChanged(hand, static_cast<uint8_t>(AData2), Bit(AData3, 0), Bit(AData4, 0), Bit(AData3, 1));
      break;
    case iaLNSnelheid:
      if (u_lok::TLokRij* lok = ZoekLokOpAdres(AData1)) {
        omgeving_->IBLokSnelheid(lok, AData2);
      } else if (u_varfil::TFileHand* hand = omgeving_->ZoekHandregelaar(AData1)) {
        // A speed report carries no flags, yet HandRegelaarChanged sets them all. The present ones
        // are therefore read first and handed back; these defaults stand when the controller holds
        // none.
        bool licht = false, knop = false, vooruit = true;
        omgeving_->HandRegelaarStand(hand, licht, knop, vooruit);
        omgeving_->HandRegelaarChanged(hand, static_cast<uint8_t>(AData2), licht, knop, vooruit);
      }
      break;
    case iaLNRichtingF0F4:
      // This report has no speed, so a controller gets step 255, which keeps its stored step.
      // AData2 0x30 reads as light on (bit 4), button off (bit 0) and backward, as a set bit 5
      // means backward.
      if (u_lok::TLokRij* lok = ZoekLokOpAdres(AData1))
        omgeving_->IBLokRichtingLicht(lok, AData2);
      else if (u_varfil::TFileHand* hand = omgeving_->ZoekHandregelaar(AData1))
        omgeving_->HandRegelaarChanged(hand, 255, Bit(AData2, 4), Bit(AData2, 0), !Bit(AData2, 5));
      break;
    case iaLNF5F8:
      // Passes false, so these functions are set even when LnFuncties is off.
      functies(false, [&](u_lok::TLokRij* lok) { omgeving_->ZetFunctieReeks(lok, AData2, 5, 4); });
      break;
    case iaLNF9F12:
      functies(true, [&](u_lok::TLokRij* lok) { omgeving_->ZetFunctieReeks(lok, AData2, 9, 4); });
      break;
    case iaLNF9F11:
      functies(true, [&](u_lok::TLokRij* lok) { omgeving_->ZetFunctieReeks(lok, AData2, 9, 3); });
      break;
    case iaLNF12F20F28:
      // Three functions that do not adjoin share one value, so each bit needs its own call: AData2
      // 5 switches 12 on, 20 off and 28 on.
      functies(true, [&](u_lok::TLokRij* lok) {
        omgeving_->ZetFunctieReeks(lok, AData2 & 1, 12, 1);
        omgeving_->ZetFunctieReeks(lok, (AData2 >> 1) & 1, 20, 1);
        omgeving_->ZetFunctieReeks(lok, (AData2 >> 2) & 1, 28, 1);
      });
      break;
    case iaLNF13F19:
      functies(true, [&](u_lok::TLokRij* lok) { omgeving_->ZetFunctieReeks(lok, AData2, 13, 7); });
      break;
    case iaLNF21F27:
    case iaLNF21F28:
      functies(true, [&](u_lok::TLokRij* lok) { omgeving_->ZetFunctieReeks(lok, AData2, 21, 8); });
      break;
    case iaLNF13F20:
      functies(true, [&](u_lok::TLokRij* lok) { omgeving_->ZetFunctieReeks(lok, AData2, 13, 8); });
      break;
    case iaGeenSlot:
      if (u_lok::TLokRij* lok = ZoekLokOpAdres(AData1)) {
        // The text must be built before the locomotive is made inactive, because it reads
        // lok->Naam and the run record may leave the run in the next call. Do not use lok after
        // that.
        omgeving_->VoegMeldingToe("Het digitale systeem kan adres " + std::to_string(AData1) +
                       " niet besturen. Mogelijke oorzaken:\n- Er is geen adresruimte (slots) meer vrij\n"
                       "- Het adres van de decoder valt buiten de toegestane reeks\nLocomotief \"" +
                       lok->Naam + "\" is op niet actief gezet!");
        omgeving_->ZetLokNietActief(lok);
      }
      break;
    case iaWissel:
      IBWisselMelding(AData1, AData2, AData3, AData4);
      break;
    case iaStop:
    case iaGo: {
      if (!omgeving_->IsCommunicatieAan()) return;
      // An Intellibox reports its own state while the first event read of
      // the start runs; that is not a stop of the operator.
      if (u_varia::IngesteldDigitaalSysteem == 6 && !IBStartGelezen) return;
      // Acts only when the report differs from the present state, since WisselNoodstop toggles.
      // The event is raised for a stop from the station and not for its release.
      if (AAktie == iaStop && !omgeving_->IsNoodstop()) {
        omgeving_->WisselNoodstop();
        omgeving_->MeldNoodstopCentrale();
      } else if (AAktie == iaGo && omgeving_->IsNoodstop()) {
        omgeving_->WisselNoodstop();
      }
      break;
    }
    case iaVlaggen2Bit0:
    case iaVlaggen2Bit1:
    case iaVlaggen2Bit2:
    case iaVlaggen2Bit5:
      // These four flags can only set the stop, not lift it, and they raise no
      // MeldNoodstopCentrale event. They wait for IBStartGelezen whatever the digital system is.
      if (IBStartGelezen && !omgeving_->IsNoodstop()) omgeving_->WisselNoodstop();
      break;
    default:
      break;
  }
}

void TMeldingen::IBWisselMelding(uint16_t Adres, uint16_t Stand, uint16_t Aan, uint16_t Extra) {
  // System 13 searches LocoNet decoders; each other system searches the Märklin kind, which also
  // covers the P50X family. The same kind is used for the echo test and for the lookups.
  const int soort = u_varia::DigitaalSysteem == 13 ? kSoortLoconet : kSoortMarklin;
  if (!model_.WisselOpdrachten.Leeg() && Bit(Aan, 0)) {
    // The station echoes the program's own command at the head of the
    // queue: that is its confirmation, not a turnout thrown by hand.
    TWisselOpdracht& c = model_.WisselOpdrachten[0];
    // The command must carry a time above 0 and match in both decoder kind and number. Only the
    // head is compared, so an echo of a later command is handled as a turnout thrown by hand.
    if (c.Tijdstip > 0 && c.Decoder && c.Decoder->Soort == soort && c.Nummer == Adres) {
      // Through the reference this writes into the queue itself. The entry stays at the head; only
      // its time is disarmed here.
      c.Tijdstip = u_tick::kNietGewapend;
      return;
    }
  }
  // Packs three states into bits 0 to 2: Stand 1 with Aan 1 and Extra 0 gives 3, and Extra 1 alone
  // gives 4. Any Stand other than 0 counts as 1.
  const uint8_t toestand =
      static_cast<uint8_t>((Stand != 0 ? 1 : 0) + (Bit(Aan, 0) ? 2 : 0) + (Bit(Extra, 0) ? 4 : 0));
  ::Wissels::TWisselBasis* wissel = model_.ZoekWisselOpAdres(Adres, nullptr, soort);
  if (!wissel) wissel = model_.ZoekWisselOpAdres2(Adres, nullptr, soort);
  if (wissel) {
    // Once a turnout is found the search ends, even if its first decoder is of another kind and
    // the report is dropped. The switch path below is for addresses without a turnout.
    if (u_varrdn::TWisselDec* d = EersteDecoderVanSoort(wissel, soort)) d->IBHandWissel(wissel, Adres, toestand);
    return;
  }
  ::Wissels::TWisselBasis* element = model_.ZoekElementVanDecoder(Adres, nullptr, soort);
  // The search may give nullptr, which EersteDecoderVanSoort passes on, so an unknown address ends
  // here quietly.
  if (u_varrdn::TWisselDec* d = EersteDecoderVanSoort(element, soort)) d->IBHandSchakelaar(element, Adres, toestand);
}

// ---------------------------------------------------------------------------
// DINAMO

void TMeldingen::com_digitaalDinDoeIets(TDinAktie AAktie, uint16_t AData1, uint16_t AData2, uint16_t, uint16_t) {
  switch (AAktie) {
    case daIngang: {
      const bool bezet = AData2 != 0;
      if (u_varrdn::TBezet* punt = model_.BezetVanNummer(AData1)) {
        // The point is set at once, also during an emergency stop; the list below only remembers
        // what has to be replayed.
        punt->ZetBezet(bezet);
        // Replayed by the cycle once the emergency stop is lifted.
        std::vector<u_varrdn::TBezet*>& gemist = omgeving_->GemisteBezetmeldingen();
        // Only occupied reports are remembered, and the search keeps a point that reports several
        // times from being listed twice.
        if (bezet && omgeving_->IsNoodstop() && std::find(gemist.begin(), gemist.end(), punt) == gemist.end())
          gemist.push_back(punt);
      } else {
        // An input without an occupancy point is taken as a switch input and only logged.
        omgeving_->SchrijfLog(kLogSchakelaar, "Schakelaar: " + std::to_string(AData1) + ": " + (bezet ? "bezet" : "vrij"));
      }
      omgeving_->TestVensterMelding("Dinamo", AData1, AData2, 0);
      break;
    }
    case daWisselMelding: {
      ::Wissels::TWisselBasis* w = model_.ZoekWisselOpAdres(AData1, nullptr, kSoortDinamo);
      if (!w) w = model_.ZoekWisselOpAdres2(AData1, nullptr, kSoortDinamo);
      // The report's second value plays no part: a match on the first or second address is enough.
      if (w) w->WisReservering();
      break;
    }
    case daKortsluiting:
      DinKortsluiting(AData1, AData2);
      break;
    default:
      break;
  }
}

// Flashing, message and log are decided separately. DinMldKort 0 gives flashing and message, 1
// only flashing, 2 only the message, and a higher value neither; the log depends on DinLogAll
// alone.
void TMeldingen::DinKortsluiting(uint16_t Kaart, uint16_t Kort) {
  std::string blokTekst;
  if (u_varrdn::TBezetmelder* m = model_.ZoekBezetmelder(Kaart, 1))
    if (u_varrdn::TBlok* blok = ZoekBlokOpNummer(m->BlokNummer)) {
      // Here any Kort other than 1 ends the flashing, while the texts below need exactly 1 or 0.
      if (u_varia::DinMldKort < 2) {
        if (Kort == 1)
          blok->StartKnipperen();
        else
          model_.BlokStopKnipperen(blok);
      }
      // Stays empty when the card has no module or the module no block, so the message then names
      // the card only.
      blokTekst = " van bloknummer " + std::to_string(blok->Nummer);
    }
  const bool melden = u_varia::DinMldKort == 0 || u_varia::DinMldKort == 2;
  std::string tekst;
  // A short circuit is reported in a window or in the message list, depending on MeldWin. Its end
  // is reported only with MeldWin on; otherwise tekst stays empty and the end is not logged
  // either.
  if (Kort == 1) {
    tekst = "Er is kortsluiting geconstateerd door blokkaart " + std::to_string(Kaart) + blokTekst + "!";
    if (melden) {
      if (u_varia::MeldWin)
        omgeving_->ToonMelding(tekst);
      else
        omgeving_->VoegMeldingToe(tekst);
    }
  } else if (Kort == 0 && u_varia::MeldWin) {
    tekst = "De kortsluiting door blokkaart " + std::to_string(Kaart) + blokTekst + " is opgeheven!";
    if (melden) omgeving_->ToonMelding(tekst);
  }
  if (u_varia::DinLogAll && !tekst.empty()) omgeving_->SchrijfLog(kMeldLogOverig, tekst);
}

// ---------------------------------------------------------------------------
// EDiTS-Pro

void TMeldingen::com_digitaalEPDoeIets(TEPAktie AAktie, uint16_t AData1, uint16_t AData2, uint16_t, uint16_t) {
  switch (AAktie) {
    case eaEvent:
      // A gate only: without that module the event is dropped, and the test window does not see
      // it.
      if (!model_.ZoekBezetmelder(0, 0)) return;
      u_varrdn::VerwerkEPEvent(AData1, static_cast<uint8_t>(AData2));
      omgeving_->TestVensterMelding("EditsPro", AData1, AData2, 0);
      break;
    case eaStroom:
      // AData1 1 is a stop and 0 a release; other values do nothing. Both test the present state
      // first, so that a repeated report does not toggle the stop back.
      if (AData1 == 1 && !omgeving_->IsNoodstop()) {
        omgeving_->WisselNoodstop();
        omgeving_->MeldNoodstopCentrale();
      } else if (AData1 == 0 && omgeving_->IsNoodstop()) {
        omgeving_->WisselNoodstop();
      }
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// HSI-88

void TMeldingen::com_hsi88HSIDoeIets(THSIAktie AAktie, uint8_t AData1, uint8_t AData2, uint8_t AData3,
                                 const std::string&) {
  if (AAktie != haModule || !omgeving_->IsCommunicatieAan()) return;
  // The HSI-88 interface is the feedback module numbered -1 (65535 as a word).
  if (model_.ZoekBezetmelder(-1, 0)) {
    // During an emergency stop the report goes to a separate routine and the test window gets
    // nothing.
    if (!omgeving_->IsNoodstop()) {
      u_varrdn::VerwerkHSIModule(AData1, AData2, AData3);
      omgeving_->TestVensterMelding("HSI88", AData1, AData2, AData3);
    } else {
      u_varrdn::VerwerkHSIModuleNood(AData1, AData2, AData3);
    }
  }
  // Both are references into the environment, so the assignments below change its state directly.
  // They are kept up during a stop and without module -1 too.
  uint8_t& hoogste = omgeving_->HsiHoogsteModule();
  uint8_t& ooit = omgeving_->HsiHoogsteModuleOoit();
  // With hoogste 3 and ooit 8, a report of module 5 raises hoogste to 5 and leaves ooit at 8. The
  // inner test relies on ooit not being below hoogste.
  if (AData1 > hoogste) {
    hoogste = AData1;
    if (AData1 > ooit) ooit = AData1;
  }
}

// ---------------------------------------------------------------------------
// Texts

void TMeldingen::AlgTekstNaarLog(int Soort, const std::string& Tekst) {
  switch (Soort) {
    case aaFout:
      omgeving_->SchrijfLog(kMeldLogOverig, Tekst);
      break;
    case aaTest:
      omgeving_->SchrijfTestLog(Tekst);
      break;
    default:
      // Any other kind is itself the channel number of the log window, cut to 8 bits.
      omgeving_->SchrijfLogKanaal(static_cast<uint8_t>(Soort), Tekst);
      break;
  }
}

void TMeldingen::com_digitaalAlgTekst(int Soort, const std::string& Tekst) { AlgTekstNaarLog(Soort, Tekst); }
void TMeldingen::com_hccmAlgTekst(TAlgAct AAct, const std::string& ATekst) { AlgTekstNaarLog(AAct, ATekst); }
void TMeldingen::com_hsi88AlgTekst(TAlgAct AAct, const std::string& ATekst) { AlgTekstNaarLog(AAct, ATekst); }

void TMeldingen::com_digitaalIBAddTekst(const std::string& ATekst) {
  // rfind with start 0 can match only at the beginning, so this tests for a prefix. Outside
  // TestModus a text without one of these two marks is dropped.
  if (u_varia::TestModus || ATekst.rfind("<FOUT>", 0) == 0 || ATekst.rfind("<INFO>", 0) == 0)
    omgeving_->SchrijfLog(kMeldLogOverig, ATekst);
}

// ---- Reports of a locomotive driven by hand ---------------------------------

void TMeldingen::SelLokMelding(u_lok::TLokRij* Lok, uint8_t Waarde) { u_lok::VerwerkSelectrixStand(Lok, Waarde); }

void TMeldingen::LenzLokMelding(u_lok::TLokRij* Lok, uint16_t Waarde, uint8_t Vlaggen, uint8_t Soort) {
  // Only the low byte of Waarde is used: 0x0194 goes on as 0x94.
  u_lok::VerwerkLenzStand(Lok, static_cast<uint8_t>(Waarde), Vlaggen, Soort);
}

void TMeldingen::IBLokMelding(u_lok::TLokRij* Lok, uint16_t Snelheid, uint16_t RichtingLicht, uint16_t Functies) {
  // All three values are cut to their low byte, so anything above 255 is lost here.
  u_lok::VerwerkIbLocStand(Lok, static_cast<uint8_t>(Snelheid), static_cast<uint8_t>(RichtingLicht),
                           static_cast<uint8_t>(Functies));
}

void TMeldingen::IBLokSnelheid(u_lok::TLokRij* Lok, uint16_t Snelheid) {
  u_lok::VerwerkSnelheidMelding(Lok, static_cast<uint8_t>(Snelheid));
}

void TMeldingen::IBLokRichtingLicht(u_lok::TLokRij* Lok, uint16_t Waarde) {
  u_lok::VerwerkRichtingFuncties(Lok, static_cast<uint8_t>(Waarde));
}

void TMeldingen::ZetFunctieReeks(u_lok::TLokRij* Lok, uint16_t Bits, int Eerste, int Aantal) {
  // Without this check the casts below would wrap: an Eerste of 256 would become function 0. Bits
  // is cut to 8 bits as well, so one call can carry at most eight functions.
  if (Eerste < 0 || Eerste > 255 || Aantal < 0 || Aantal > 255) return;
  u_lok::VerwerkFunctieGroep(Lok, static_cast<uint8_t>(Bits), static_cast<uint8_t>(Eerste), static_cast<uint8_t>(Aantal));
}

}  // namespace u_meldingen

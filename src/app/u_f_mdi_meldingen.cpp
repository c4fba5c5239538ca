// The main window's handlers of what the station link's components report,
// and binding them to the components:
// feedback modules and occupancy points, turnouts thrown by hand, the
// locomotives and hand controllers the station reports on, the station's own
// emergency stop, and the general texts. Each handler looks its target up by
// address and drops a report whose target does not exist.
#include <algorithm>
#include <string>

#include "berichten.h"
#include "u_f_mdi.h"
#include "u_lok_rij.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"
#include "Wissels.h"
#include "u_f_mdi_hulp.h"

namespace u_f_mdi {

using namespace ToviComm;

namespace {

// Decoder kinds of the element searches.
constexpr int kSoortMarklin = 2;    // "Wisseldecoder aan Märklin" (also the P50X family)
constexpr int kSoortLenz = 3;       // "Lenz wisseldecoder"
constexpr int kSoortDinamo = 7;     // "RM51: Dinamo magneet artikelen"
constexpr int kSoortLoconet = 14;   // "Loconet wisseldecoder"

// Log category of other messages, and of switch inputs.
using hulp::kLogOverig;
constexpr uint32_t kLogSchakelaar = 1024;

bool Bit(unsigned Waarde, unsigned Nummer) { return ((Waarde >> Nummer) & 1u) != 0; }

// The element's first decoder when it is an accessory decoder of that kind;
// a report for an element driven by another kind is not applied.
u_varrdn::TWisselDec* EersteDecoderVanSoort(::Wissels::TWisselBasis* Element, int Soort) {
  if (!Element) return nullptr;
  u_varrdn::TWisselDec* d = Element->Decoders[0];
  return d && d->Soort == Soort ? d : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Binding the reports

void Tf_mdi::MaakPoorten() {
  // The reports of the link's components go to the handlers below.
  com_digitaal->OnSelDoeIets = [this](uint8_t a, uint8_t w) { com_digitaalSelDoeIets(a, w); };
  com_digitaal->OnLenzDoeIets = [this](ToviComm::TLenzAktie a, uint16_t d1, uint16_t d2, uint8_t d3, double d4) {
    com_digitaalLenzDoeIets(a, d1, d2, d3, d4);
  };
  com_digitaal->OnIBDoeIets = [this](ToviComm::TIBAktie a, uint16_t d1, uint16_t d2, uint16_t d3, uint16_t d4) {
    com_digitaalIBDoeIets(a, d1, d2, d3, d4);
  };
  com_digitaal->OnDinDoeIets = [this](ToviComm::TDinAktie a, uint16_t d1, uint16_t d2, uint16_t d3, uint16_t d4) {
    com_digitaalDinDoeIets(a, d1, d2, d3, d4);
  };
  com_digitaal->OnEPDoeIets = [this](ToviComm::TEPAktie a, uint16_t d1, uint16_t d2, uint16_t d3, uint16_t d4) {
    com_digitaalEPDoeIets(a, d1, d2, d3, d4);
  };
  // ECoS, SRCP and Massoth reports go to u_f_mdi_meldingen_tcp.cpp.
  com_digitaal->OnEcosDoeIets = [this](ToviComm::TEcosActie a, uint16_t d1, uint16_t d2, uint16_t d3,
                                       ToviComm::PEcosLoc l) { com_digitaalEcosDoeIets(a, d1, d2, d3, l); };
  com_digitaal->OnDDWDoeIets = [this](ToviComm::TDDWActie a, uint16_t d1, uint16_t d2, uint16_t d3) {
    com_digitaalDDWDoeIets(a, d1, d2, d3);
  };
  com_digitaal->OnMassothDoeIets = [this](ToviComm::TMassothActie a, uint16_t d1, uint16_t d2, uint16_t d3) {
    com_digitaalMassothDoeIets(a, d1, d2, d3);
  };
  com_digitaal->OnAlgTekst = [this](ToviComm::TAlgAct s, const std::string& t) { com_digitaalAlgTekst(s, t); };
  com_digitaal->OnIBAddTekst = [this](const std::string& t) { com_digitaalIBAddTekst(t); };
  com_hccm->OnAlgTekst = [this](ToviComm::TAlgAct s, const std::string& t) { com_hccmAlgTekst(s, t); };
  com_hsi88->OnHSIDoeIets = [this](ToviComm::THSIAktie a, uint8_t d1, uint8_t d2, uint8_t d3, const std::string& d4) {
    com_hsi88HSIDoeIets(a, d1, d2, d3, d4);
  };
  com_hsi88->OnAlgTekst = [this](ToviComm::TAlgAct s, const std::string& t) { com_hsi88AlgTekst(s, t); };
}

// ---------------------------------------------------------------------------
// Lookups

bool Tf_mdi::IsNoodstop() { return ma_noodstop->isChecked(); }

u_lok::TLokRij* Tf_mdi::ZoekLokOpAdres(uint16_t Adres) const {
  for (u_lok::TLokRij* r : LokRijen)
    if (r && r->DecoderAdres == Adres) return r;
  return nullptr;
}

u_lok::TLokRij* Tf_mdi::ZoekLokOpAdres2(uint16_t Adres) const {
  // A second address of 0 means none.
  if (Adres == 0) return nullptr;
  for (u_lok::TLokRij* r : LokRijen)
    if (r && r->DecoderAdres2 == Adres) return r;
  return nullptr;
}

u_varrdn::TBlok* Tf_mdi::ZoekBlokOpNummer(int Nummer) const {
  for (u_varrdn::TBlok* b : Blokken)
    if (b->Nummer == Nummer) return b;
  return nullptr;
}

void Tf_mdi::SchrijfTestLog(const std::string& Tekst) { platform::LogRegel(Tekst); }

// ---------------------------------------------------------------------------
// Selectrix: one address/value pair; the top bit of the address is the bus.

void Tf_mdi::com_digitaalSelDoeIets(uint8_t AAdres, uint8_t AWaarde) {
  if (PollNu || GetSysteemNoodstop()) return;
  const bool bus1 = Bit(AAdres, 7);
  const uint8_t adres = AAdres & 0x7F;
  auto hoortBij = [bus1](uint8_t Bus) {
    return !u_varia::SelMeerBussen || (Bus == 0 && !bus1) || (Bus == 1 && bus1);
  };
  const std::string waarde(1, static_cast<char>(AWaarde));

  if (hoortBij(u_varia::SelBztBus)) {
    auto it = std::find_if(Bezetmelders.begin(), Bezetmelders.end(),
                           [adres](const u_varrdn::TBezetmelder* m) { return m->Nummer == adres; });
    if (it != Bezetmelders.end()) (*it)->ZetWaarde(waarde);
  }
  if (hoortBij(u_varia::SelFunBus)) {
    auto it = std::find_if(WisselDecoders.begin(), WisselDecoders.end(),
                           [adres](const u_varrdn::TWisselDec* d) { return d->Adres == adres; });
    if (it != WisselDecoders.end()) (*it)->CheckHandmatig(waarde);
  }
  if (hoortBij(u_varia::SelLocBus)) {
    if (u_lok::TLokRij* lok = ZoekLokOpAdres(adres))
      SelLokMelding(lok, AWaarde);
    else if (u_varfil::TFileHand* hand = ZoekHandregelaar(adres))
      HandRegelaarChanged(hand, AWaarde & 31, Bit(AWaarde, 6), Bit(AWaarde, 7), !Bit(AWaarde, 5));
  }
  TestVensterMelding("Selectrix", AAdres, AWaarde, 0);
}

// ---------------------------------------------------------------------------
// Lenz XpressNet

void Tf_mdi::com_digitaalLenzDoeIets(TLenzAktie AAktie, uint16_t AData1, uint16_t AData2, uint8_t AData3,
                                     double) {
  // Turnout, else the second drive of a three-way turnout or crossing, else
  // any element with a Lenz decoder at that address.
  auto zoekElement = [this](uint16_t Adres) -> ::Wissels::TWisselBasis* {
    if (auto* w = ZoekWisselOpAdres(Adres, nullptr, kSoortLenz)) return w;
    if (auto* w = ZoekWisselOpAdres2(Adres, nullptr, kSoortLenz)) return w;
    return ZoekElementVanDecoder(Adres, nullptr, kSoortLenz);
  };

  switch (AAktie) {
    case laBezetmelding: {
      u_varrdn::TBezetmelder* m = ZoekBezetmelder(AData1, 0);
      if (!m) return;
      m->ZetHalveWaarde(AData2, AData3);
      TestVensterMelding("Lenz", AData1, AData2, AData3);
      break;
    }
    case laLocOpHand:
    case laLocInfo: {
      const bool opHand = AAktie == laLocOpHand;
      if (u_lok::TLokRij* lok = ZoekLokOpAdres(AData1)) {
        LenzLokMelding(lok, AData2, AData3, static_cast<uint8_t>(AAktie));
      } else if (u_varfil::TFileHand* hand = ZoekHandregelaar(AData1)) {
        if (opHand)
          HandRegelaarChanged(hand, AData2 & 31, Bit(AData2, 5), Bit(AData3, 0), Bit(AData2, 6));
        else
          HandRegelaarChanged(hand, AData2 & 127, (AData3 & 17) != 0, Bit(AData3, 0), Bit(AData2, 7));
      }
      break;
    }
    case laWisselMelding: {
      if (StartWachtOpWissels) return;
      // One report covers two turnouts: AData2 and the one after it. An
      // element driven by another decoder kind is left out.
      ::Wissels::TWisselBasis* e1 = zoekElement(AData2);
      ::Wissels::TWisselBasis* e2 = zoekElement(static_cast<uint16_t>(AData2 + 1));
      u_varrdn::TWisselDec* d1 = EersteDecoderVanSoort(e1, kSoortLenz);
      u_varrdn::TWisselDec* d2 = EersteDecoderVanSoort(e2, kSoortLenz);
      u_varrdn::TWisselDec* d = d1 ? d1 : d2;
      if (d) d->LenzHandWissel(d1 ? e1 : nullptr, d2 ? e2 : nullptr, false, AData3, AData2);
      break;
    }
    case laTerugmelding: {
      if (StartWachtOpWissels) return;
      ::Wissels::TWisselBasis* e = zoekElement(AData1);
      if (u_varrdn::TWisselDec* d = EersteDecoderVanSoort(e, kSoortLenz)) d->LenzHandWissel(e, nullptr, true, AData3, 0);
      break;
    }
    case laNoodstop:
      if (ma_centrale->isChecked() && !IsNoodstop()) {
        com_digitaal->LenzZetStroomVlag(false);
        WisselNoodstop();
        MeldNoodstopCentrale();
      }
      break;
    case laAllesAan:
      if (IsNoodstop()) {
        com_digitaal->LenzZetStroomVlag(true);
        WisselNoodstop();
      } else if (!ma_centrale->isChecked() && !IsBaanonderhoudOpen(false)) {
        com_digitaal->LenzZetStroomVlag(true);
        ma_centraleClick(ma_centrale);
      }
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// P50X family and LocoNet through an Intellibox

void Tf_mdi::com_digitaalIBDoeIets(TIBAktie AAktie, uint16_t AData1, uint16_t AData2, uint16_t AData3,
                                   uint16_t AData4) {
  // The function groups of a run record (LocoNet codes need LocoNet
  // functions switched on).
  auto functies = [&](bool AlleenLocoNet, auto&& Zet) {
    if (AlleenLocoNet && !u_varia::LnFuncties) return;
    if (u_lok::TLokRij* lok = ZoekLokOpAdres(AData1)) Zet(lok);
  };

  switch (AAktie) {
    case iaBezetmelding:
      if (u_varia::IbReed && (IsNoodstop() || !IbMeldingen.empty())) {
        // Kept in arrival order: once one waits, later ones wait behind it.
        IbMeldingen.push_back(std::to_string(AData1) + "," + std::to_string(AData2) + "," + std::to_string(AData3));
      } else {
        if (!ZoekBezetmelder(0, 0)) return;
        u_varrdn::VerwerkTerugmeldModule(AData1, static_cast<uint8_t>(AData2), static_cast<uint8_t>(AData3));
      }
      TestVensterMelding("IB", AData1, AData2, AData3);
      break;
    case iaLNMelder:
      if (!ma_centrale->isChecked()) return;
      if (IsNoodstop())
        IbPuntMeldingen.push_back(std::to_string(AData1) + "," + std::to_string(AData2));
      else
        ZetBezetmeldpunt(AData1, AData2 != 0);
      TestVensterMelding("IBPunt", AData1, AData2, 0);
      break;
    case iaLoc:
      if (u_lok::TLokRij* lok = ZoekLokOpAdres(AData1))
        IBLokMelding(lok, AData2, AData3, AData4);
      else if (u_lok::TLokRij* lok2 = ZoekLokOpAdres2(AData1))
        ZetFunctieReeks(lok2, AData4 & 15, 5, 4);
      else if (u_varfil::TFileHand* hand = ZoekHandregelaar(AData1))
        HandRegelaarChanged(hand, static_cast<uint8_t>(AData2), Bit(AData3, 0), Bit(AData4, 0), Bit(AData3, 1));
      break;
    case iaLNSnelheid:
      if (u_lok::TLokRij* lok = ZoekLokOpAdres(AData1)) {
        IBLokSnelheid(lok, AData2);
      } else if (u_varfil::TFileHand* hand = ZoekHandregelaar(AData1)) {
        bool licht = false, knop = false, vooruit = true;
        HandRegelaarStand(hand, licht, knop, vooruit);
        HandRegelaarChanged(hand, static_cast<uint8_t>(AData2), licht, knop, vooruit);
      }
      break;
    case iaLNRichtingF0F4:
      if (u_lok::TLokRij* lok = ZoekLokOpAdres(AData1))
        IBLokRichtingLicht(lok, AData2);
      else if (u_varfil::TFileHand* hand = ZoekHandregelaar(AData1))
        HandRegelaarChanged(hand, 255, Bit(AData2, 4), Bit(AData2, 0), !Bit(AData2, 5));
      break;
    case iaLNF5F8:
      functies(false, [&](u_lok::TLokRij* lok) { ZetFunctieReeks(lok, AData2, 5, 4); });
      break;
    case iaLNF9F12:
      functies(true, [&](u_lok::TLokRij* lok) { ZetFunctieReeks(lok, AData2, 9, 4); });
      break;
    case iaLNF9F11:
      functies(true, [&](u_lok::TLokRij* lok) { ZetFunctieReeks(lok, AData2, 9, 3); });
      break;
    case iaLNF12F20F28:
      functies(true, [&](u_lok::TLokRij* lok) {
        ZetFunctieReeks(lok, AData2 & 1, 12, 1);
        ZetFunctieReeks(lok, (AData2 >> 1) & 1, 20, 1);
        ZetFunctieReeks(lok, (AData2 >> 2) & 1, 28, 1);
      });
      break;
    case iaLNF13F19:
      functies(true, [&](u_lok::TLokRij* lok) { ZetFunctieReeks(lok, AData2, 13, 7); });
      break;
    case iaLNF21F27:
    case iaLNF21F28:
      functies(true, [&](u_lok::TLokRij* lok) { ZetFunctieReeks(lok, AData2, 21, 8); });
      break;
    case iaLNF13F20:
      functies(true, [&](u_lok::TLokRij* lok) { ZetFunctieReeks(lok, AData2, 13, 8); });
      break;
    case iaGeenSlot:
      if (u_lok::TLokRij* lok = ZoekLokOpAdres(AData1)) {
        VoegMeldingToe("Het digitale systeem kan adres " + std::to_string(AData1) +
                       " niet besturen. Mogelijke oorzaken:\n- Er is geen adresruimte (slots) meer vrij\n"
                       "- Het adres van de decoder valt buiten de toegestane reeks\nLocomotief \"" +
                       lok->Naam + "\" is op niet actief gezet!");
        ZetLokNietActief(lok);
      }
      break;
    case iaWissel:
      IBWisselMelding(AData1, AData2, AData3, AData4);
      break;
    case iaStop:
    case iaGo: {
      if (!ma_centrale->isChecked()) return;
      // An Intellibox reports its own state while the first event read of
      // the start runs; that is not a stop of the operator.
      if (u_varia::IngesteldDigitaalSysteem == 6 && !IBStartGelezen) return;
      if (AAktie == iaStop && !IsNoodstop()) {
        WisselNoodstop();
        MeldNoodstopCentrale();
      } else if (AAktie == iaGo && IsNoodstop()) {
        WisselNoodstop();
      }
      break;
    }
    case iaVlaggen2Bit0:
    case iaVlaggen2Bit1:
    case iaVlaggen2Bit2:
    case iaVlaggen2Bit5:
      if (IBStartGelezen && !IsNoodstop()) WisselNoodstop();
      break;
    default:
      break;
  }
}

void Tf_mdi::IBWisselMelding(uint16_t Adres, uint16_t Stand, uint16_t Aan, uint16_t Extra) {
  const int soort = u_varia::DigitaalSysteem == 13 ? kSoortLoconet : kSoortMarklin;
  if (!WisselOpdrachten.Leeg() && Bit(Aan, 0)) {
    // The station echoes the program's own command at the head of the
    // queue: that is its confirmation, not a turnout thrown by hand.
    TWisselOpdracht& c = WisselOpdrachten[0];
    if (c.Tijdstip > 0 && c.Decoder && c.Decoder->Soort == soort && c.Nummer == Adres) {
      c.Tijdstip = u_tick::kNietGewapend;
      return;
    }
  }
  const uint8_t toestand =
      static_cast<uint8_t>((Stand != 0 ? 1 : 0) + (Bit(Aan, 0) ? 2 : 0) + (Bit(Extra, 0) ? 4 : 0));
  ::Wissels::TWisselBasis* wissel = ZoekWisselOpAdres(Adres, nullptr, soort);
  if (!wissel) wissel = ZoekWisselOpAdres2(Adres, nullptr, soort);
  if (wissel) {
    if (u_varrdn::TWisselDec* d = EersteDecoderVanSoort(wissel, soort)) d->IBHandWissel(wissel, Adres, toestand);
    return;
  }
  ::Wissels::TWisselBasis* element = ZoekElementVanDecoder(Adres, nullptr, soort);
  if (u_varrdn::TWisselDec* d = EersteDecoderVanSoort(element, soort)) d->IBHandSchakelaar(element, Adres, toestand);
}

// ---------------------------------------------------------------------------
// DINAMO

void Tf_mdi::com_digitaalDinDoeIets(TDinAktie AAktie, uint16_t AData1, uint16_t AData2, uint16_t, uint16_t) {
  switch (AAktie) {
    case daIngang: {
      const bool bezet = AData2 != 0;
      if (u_varrdn::TBezet* punt = BezetVanNummer(AData1)) {
        punt->ZetBezet(bezet);
        // Replayed by the cycle once the emergency stop is lifted.
        if (bezet && IsNoodstop() &&
            std::find(GemisteBezetmeldingen.begin(), GemisteBezetmeldingen.end(), punt) ==
                GemisteBezetmeldingen.end())
          GemisteBezetmeldingen.push_back(punt);
      } else {
        SchrijfLog(kLogSchakelaar, "Schakelaar: " + std::to_string(AData1) + ": " + (bezet ? "bezet" : "vrij"));
      }
      TestVensterMelding("Dinamo", AData1, AData2, 0);
      break;
    }
    case daWisselMelding: {
      ::Wissels::TWisselBasis* w = ZoekWisselOpAdres(AData1, nullptr, kSoortDinamo);
      if (!w) w = ZoekWisselOpAdres2(AData1, nullptr, kSoortDinamo);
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

void Tf_mdi::DinKortsluiting(uint16_t Kaart, uint16_t Kort) {
  std::string blokTekst;
  if (u_varrdn::TBezetmelder* m = ZoekBezetmelder(Kaart, 1))
    if (u_varrdn::TBlok* blok = ZoekBlokOpNummer(m->BlokNummer)) {
      if (u_varia::DinMldKort < 2) {
        if (Kort == 1)
          blok->StartKnipperen();
        else
          BlokStopKnipperen(blok);
      }
      blokTekst = " van bloknummer " + std::to_string(blok->Nummer);
    }
  const bool melden = u_varia::DinMldKort == 0 || u_varia::DinMldKort == 2;
  std::string tekst;
  if (Kort == 1) {
    tekst = "Er is kortsluiting geconstateerd door blokkaart " + std::to_string(Kaart) + blokTekst + "!";
    if (melden) {
      if (u_varia::MeldWin)
        ToonMelding(tekst);
      else
        VoegMeldingToe(tekst);
    }
  } else if (Kort == 0 && u_varia::MeldWin) {
    tekst = "De kortsluiting door blokkaart " + std::to_string(Kaart) + blokTekst + " is opgeheven!";
    if (melden) ToonMelding(tekst);
  }
  if (u_varia::DinLogAll && !tekst.empty()) SchrijfLog(kLogOverig, tekst);
}

// ---------------------------------------------------------------------------
// EDiTS-Pro

void Tf_mdi::com_digitaalEPDoeIets(TEPAktie AAktie, uint16_t AData1, uint16_t AData2, uint16_t, uint16_t) {
  switch (AAktie) {
    case eaEvent:
      if (!ZoekBezetmelder(0, 0)) return;
      u_varrdn::VerwerkEPEvent(AData1, static_cast<uint8_t>(AData2));
      TestVensterMelding("EditsPro", AData1, AData2, 0);
      break;
    case eaStroom:
      if (AData1 == 1 && !IsNoodstop()) {
        WisselNoodstop();
        MeldNoodstopCentrale();
      } else if (AData1 == 0 && IsNoodstop()) {
        WisselNoodstop();
      }
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// HSI-88

void Tf_mdi::com_hsi88HSIDoeIets(THSIAktie AAktie, uint8_t AData1, uint8_t AData2, uint8_t AData3,
                                 const std::string&) {
  if (AAktie != haModule || !ma_centrale->isChecked()) return;
  // The HSI-88 interface is the feedback module numbered -1 (65535 as a word).
  if (ZoekBezetmelder(-1, 0)) {
    if (!IsNoodstop()) {
      u_varrdn::VerwerkHSIModule(AData1, AData2, AData3);
      TestVensterMelding("HSI88", AData1, AData2, AData3);
    } else {
      u_varrdn::VerwerkHSIModuleNood(AData1, AData2, AData3);
    }
  }
  if (AData1 > HsiHoogsteModule) {
    HsiHoogsteModule = AData1;
    if (AData1 > HsiHoogsteModuleOoit) HsiHoogsteModuleOoit = AData1;
  }
}

// ---------------------------------------------------------------------------
// Texts

void Tf_mdi::AlgTekstNaarLog(int Soort, const std::string& Tekst) {
  switch (Soort) {
    case aaFout:
      SchrijfLog(kLogOverig, Tekst);
      break;
    case aaTest:
      SchrijfTestLog(Tekst);
      break;
    default:
      SchrijfLogKanaal(static_cast<uint8_t>(Soort), Tekst);
      break;
  }
}

void Tf_mdi::com_digitaalAlgTekst(int Soort, const std::string& Tekst) { AlgTekstNaarLog(Soort, Tekst); }
void Tf_mdi::com_hccmAlgTekst(TAlgAct AAct, const std::string& ATekst) { AlgTekstNaarLog(AAct, ATekst); }
void Tf_mdi::com_hsi88AlgTekst(TAlgAct AAct, const std::string& ATekst) { AlgTekstNaarLog(AAct, ATekst); }

void Tf_mdi::com_digitaalIBAddTekst(const std::string& ATekst) {
  if (u_varia::TestModus || ATekst.rfind("<FOUT>", 0) == 0 || ATekst.rfind("<INFO>", 0) == 0)
    SchrijfLog(kLogOverig, ATekst);
}

// ---- Reports of a locomotive driven by hand ---------------------------------

void Tf_mdi::SelLokMelding(u_lok::TLokRij* Lok, uint8_t Waarde) { u_lok::VerwerkSelectrixStand(Lok, Waarde); }

void Tf_mdi::LenzLokMelding(u_lok::TLokRij* Lok, uint16_t Waarde, uint8_t Vlaggen, uint8_t Soort) {
  u_lok::VerwerkLenzStand(Lok, static_cast<uint8_t>(Waarde), Vlaggen, Soort);
}

void Tf_mdi::IBLokMelding(u_lok::TLokRij* Lok, uint16_t Snelheid, uint16_t RichtingLicht, uint16_t Functies) {
  u_lok::VerwerkIbLocStand(Lok, static_cast<uint8_t>(Snelheid), static_cast<uint8_t>(RichtingLicht),
                           static_cast<uint8_t>(Functies));
}

void Tf_mdi::IBLokSnelheid(u_lok::TLokRij* Lok, uint16_t Snelheid) {
  u_lok::VerwerkSnelheidMelding(Lok, static_cast<uint8_t>(Snelheid));
}

void Tf_mdi::IBLokRichtingLicht(u_lok::TLokRij* Lok, uint16_t Waarde) {
  u_lok::VerwerkRichtingFuncties(Lok, static_cast<uint8_t>(Waarde));
}

void Tf_mdi::ZetFunctieReeks(u_lok::TLokRij* Lok, uint16_t Bits, int Eerste, int Aantal) {
  if (Eerste < 0 || Eerste > 255 || Aantal < 0 || Aantal > 255) return;
  u_lok::VerwerkFunctieGroep(Lok, static_cast<uint8_t>(Bits), static_cast<uint8_t>(Eerste), static_cast<uint8_t>(Aantal));
}

}  // namespace u_f_mdi

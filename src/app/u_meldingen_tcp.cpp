// The handlers of the reports of the ECoS-protocol stations, of an SRCP
// server and of a Massoth station, and the routine that takes a locomotive
// out of running when the station cannot drive it.
//
// A loco record of the station caches the run record or hand controller it
// was last matched with; the cache is only used after it was found again in
// the live lists (a run record may have been freed since).
#include <QMetaObject>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Wissels.h"
#include "u_centralelink.h"
#include "u_meldingen.h"
#include "u_modelhouder.h"
#include "u_lok_klein.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_dec.h"

namespace u_meldingen {

using namespace ToviComm;

namespace {

// The ECoS report of a received loco list (the component's TEcosActie has no
// name for it: the client does not raise it).
constexpr int kEcosLocLijst = 6;
// Decoder kinds of the element searches.
constexpr int kTcpSoortEcos = 11;         // "Wisseldecoder aan Ecos"
// The two SRCP kinds tell apart decoders that may share an address, so a report must be searched
// for with the kind that belongs to its own action.
constexpr int kTcpSoortSrcpMotorola = 12; // "Motorola wisseldecoder via SRCP"
constexpr int kTcpSoortSrcpDcc = 13;      // "Dcc wisseldecoder via SRCP"
constexpr int kTcpSoortMassoth = 15;      // "Massoth wisseldecoder"
// What a station loco record was matched with.
constexpr uint8_t kEigenaarGeen = 0, kEigenaarLok = 1, kEigenaarHand = 2, kEigenaarObject = 3;
// Log category under which the texts of the Massoth reports are written.
constexpr uint32_t kTcpLogOverig = 64;

// Compares addresses only and never reads through Item, so it can be asked about a pointer whose
// object may already be freed. A null Item gives false.
template <class T>
bool TcpBevat(const std::vector<T*>& Lijst, const void* Item) {
  return Item && std::find(Lijst.begin(), Lijst.end(), static_cast<const T*>(Item)) != Lijst.end();
}

// The records of a table that are linked to an ECoS object.
template <class R>
std::vector<R*> TcpMetEcosId(const std::unique_ptr<u_varfil::TLijst<R>>& Lijst, uint16_t Id) {
  // The pointers are copied out before anything is changed, and a table that is not loaded gives
  // an empty result. Id 0 would match the records that have no link, so the caller must rule it
  // out first.
  std::vector<R*> records;
  if (Lijst)
    for (int i = 0; i < Lijst->Count(); ++i)
      if (R* r = Lijst->Records(i); r && r->ecosid == Id) records.push_back(r);
  return records;
}

}  // namespace

// ---------------------------------------------------------------------------
// ECoS and Maerklin CS

void TMeldingen::com_digitaalEcosDoeIets(TEcosActie AAktie, uint16_t AData1, uint16_t AData2, uint16_t AData3,
                                     PEcosLoc AEcosLoc) {
  // The switch runs on the int value because kEcosLocLijst is a plain constant and not an
  // enumerator of TEcosActie.
  switch (static_cast<int>(AAktie)) {
    case ecBezetmelding:
      // Without a module from this lookup the report is dropped, and the test window does not see
      // it either.
      if (!model_.ZoekBezetmelder(0, 0)) return;
      u_varrdn::VerwerkEcosModule(AData1, static_cast<uint8_t>(AData2), static_cast<uint8_t>(AData3));
      omgeving_->TestVensterMelding("Ecos", AData1, AData2, AData3);
      break;
    case ecStop:
      // WisselNoodstop is used both to enter and to leave the emergency stop, so the state is
      // checked first. A second stop report would otherwise lift the stop again.
      if (omgeving_->CommGereed() && omgeving_->IsCommunicatieAan() && !omgeving_->IsNoodstop()) {
        omgeving_->WisselNoodstop();
        omgeving_->MeldNoodstopCentrale();
      }
      break;
    case ecGo:
      if (omgeving_->IsNoodstop()) omgeving_->WisselNoodstop();
      break;
    case ecLoc: {
      // The match below is written back into the station's own record, so nothing can be done
      // without one.
      if (!omgeving_->CommGereed() || !AEcosLoc) return;
      TEcosLoc& loc = *AEcosLoc;
      u_lok::TLokRij* lok = nullptr;
      u_varfil::TFileHand* hand = nullptr;
      // 1. The cached match, when its owner still lives and still fits.
      bool houden = false;
      // The cached pointer is looked up in the live list before it is cast and read; the order of
      // the two tests matters, since a freed run record must not be touched.
      if (loc.EigenaarSoort == kEigenaarLok && TcpBevat(model_.LokRijen, loc.Eigenaar)) {
        lok = static_cast<u_lok::TLokRij*>(loc.Eigenaar);
        // A locomotive whose decoder address was changed since the last report still lives but no
        // longer fits, and is searched for anew.
        houden = lok->DecoderAdres == loc.Adres;
      } else if (loc.EigenaarSoort == kEigenaarHand || loc.EigenaarSoort == kEigenaarObject) {
        // Found again by its number: the record still lives and still fits.
        u_varfil::TFileHand* h = omgeving_->ZoekHandregelaar(loc.Adres);
        // Only pointer values are compared here. An owner of the object kind may be either the
        // hand controller or the cab car now found at this address, and the cab car search needs
        // an address that fits in 16 bits.
        houden = loc.Eigenaar && (h == loc.Eigenaar ||
                                  (loc.EigenaarSoort == kEigenaarObject && loc.Adres >= 0 && loc.Adres <= 0xFFFF &&
                                   omgeving_->ZoekStuurstand(static_cast<uint16_t>(loc.Adres)) == loc.Eigenaar));
        // For a kept owner of the object kind hand stays null, so the last step passes nothing on
        // for it.
        if (houden && loc.EigenaarSoort == kEigenaarHand) hand = h;
      }
      if (!houden) {
        // The range test must come before the cast: address 65537 would otherwise wrap to 1 and
        // match the wrong locomotive.
        lok = loc.Adres >= 0 && loc.Adres <= 0xFFFF ? ZoekLokOpAdres(static_cast<uint16_t>(loc.Adres)) : nullptr;
        // Kind and pointer are written together, so a stale owner is wiped even when no locomotive
        // was found.
        loc.EigenaarSoort = lok ? kEigenaarLok : kEigenaarGeen;
        loc.Eigenaar = lok;
      }
      // 2.
      if (loc.EigenaarSoort == kEigenaarLok) {
        // A locomotive goes before a hand controller on the same address: the return keeps the
        // report from reaching the steps below.
        omgeving_->EcosLokMelding(static_cast<u_lok::TLokRij*>(loc.Eigenaar), AEcosLoc);
        return;
      }
      // 3.
      if (loc.EigenaarSoort == kEigenaarGeen) {
        // Reached with no owner at all. If no hand controller is found either, the kind stays at
        // none and the next report of this record searches again.
        hand = omgeving_->ZoekHandregelaar(loc.Adres);
        loc.EigenaarSoort = hand ? kEigenaarHand : kEigenaarGeen;
        loc.Eigenaar = hand;
      }
      // 4.
      if (loc.EigenaarSoort == kEigenaarHand && hand)
        omgeving_->HandRegelaarChanged(hand, loc.Stap, loc.Licht, !loc.Functies.empty() && loc.Functies[0] == '1',
                            loc.Vooruit);
      break;
    }
    case ecWissel: {
      ::Wissels::TWisselBasis* e = model_.ZoekWisselOpAdres(AData1, nullptr, kTcpSoortEcos);
      // The element is searched by first address, then by second address, and last through its
      // decoder; the first hit takes the report.
      if (!e) e = model_.ZoekWisselOpAdres2(AData1, nullptr, kTcpSoortEcos);
      if (!e) e = model_.ZoekElementVanDecoder(AData1, nullptr, kTcpSoortEcos);
      // The reported address goes along, because the element may have been found by its second
      // address.
      if (e) e->VerwerkTerugmelding(static_cast<uint8_t>(AData2), AData1);
      break;
    }
    case ecLocVerwijderd: {
      // Zero is the mark of a record without a link, as the lines below write it. A report with 0
      // would match all unlinked records.
      if (AData1 == 0) return;
      // The records are gathered first: saving one sorts its list again,
      // and a walk by place would pass over records.
      for (u_varfil::TFileLoko* r : TcpMetEcosId(u_varfil::LijstLoko, AData1)) {
        // The link is cleared before the record is saved, so that the stored record loses it too.
        r->ecosid = 0;
        u_varfil::SchrijfLoko(r);
        // A run record holds its own copy of the ECoS id and is found by the locomotive's id, so
        // it has to be cleared separately.
        for (u_lok::TLokRij* rij : model_.LokRijen)
          if (rij && rij->LokId == r->id) rij->EcosId = 0;
      }
      for (u_varfil::TFileHand* h : TcpMetEcosId(u_varfil::LijstHand, AData1)) {
        h->ecosid = 0;
        u_varfil::SchrijfHand(h);
      }
      for (u_varfil::TFileStuu* s : TcpMetEcosId(u_varfil::LijstStuu, AData1)) {
        s->ecosid = 0;
        u_varfil::SchrijfStuu(s);
      }
      // Called once, after the locomotives, hand controllers and cab cars have all lost the link.
      omgeving_->ZetEcosKoppelen();
      break;
    }
    case kEcosLocLijst:
      omgeving_->EcosLocLijstOntvangen();
      break;
    case ecLocGewist: {
      // Unlike the case above, this one handles locomotives only and also takes them out of
      // running.
      if (AData1 == 0 || !u_varfil::LijstLoko) return;
      std::vector<u_varfil::TFileLoko*> records;
      for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i)
        if (u_varfil::TFileLoko* r = u_varfil::LijstLoko->Records(i); r->ecosid == AData1) records.push_back(r);
      for (u_varfil::TFileLoko* r : records) {
        r->ecosid = 0;
        // The flag is cleared before BijwerkenLokRij is called, so that call already sees the
        // locomotive as inactive. The save afterwards stores both changes at once.
        if (r->actief) {
          r->actief = false;
          omgeving_->BijwerkenLokRij(r);
        }
        u_varfil::SchrijfLoko(r);
      }
      break;
    }
    default:
      break;
  }
}

// Copies the station record into a status of its own, so the locomotive side does not need to know
// the record. A null locomotive or record is ignored.
void TMeldingen::EcosLokMelding(u_lok::TLokRij* Lok, PEcosLoc Loc) {
  if (!Lok || !Loc) return;
  u_lok::TEcosLokStatus status;
  status.Protocol = Loc->Protocol;
  status.Snelheid = Loc->Stap;
  status.Vooruit = Loc->Vooruit;
  status.Licht = Loc->Licht;
  status.Functies = Loc->Functies;
  // The direction and light from the record's Gezonden fields travel beside the current ones, so
  // the receiver can compare the two pairs.
  status.GemeldVooruit = Loc->GezondenVooruit;
  status.GemeldLicht = Loc->GezondenLicht;
  u_lok::VerwerkEcosLocStatus(Lok, status);
}

void TMeldingen::EcosZetHandProtocol(uint16_t Adres, const std::string& Protocol) {
  // Only while the station is switched on by this program: the throttle's
  // address then runs with the locomotive's decoder protocol.
  if (!link_.com_digitaal || !link_.com_digitaal->StroomAan) return;
  link_.com_digitaal->EcosZetLocProtocol(0, Adres, Protocol);
}

// ---------------------------------------------------------------------------
// SRCP server

void TMeldingen::com_digitaalDDWDoeIets(TDDWActie AAktie, uint16_t AData1, uint16_t AData2, uint16_t) {
  // A refusal of the server stops communication once this report has been
  // handled: the stop waits for the run to end and lets messages (and with
  // them this handler) run meanwhile.
  auto stopNaMelding = [this](const std::string& Tekst) {
    // The text is added for every refusal; only the stop itself is limited to one at a time.
    omgeving_->VoegMeldingToe(Tekst);
    if (ddwStopGevraagd_) return;
    // Set before the call is queued, so refusals that arrive until it runs add their text but
    // queue no second stop.
    ddwStopGevraagd_ = true;
    // The queued connection returns to the event loop first. With wachtrij_ as context, Qt drops
    // the call if that object is destroyed before it runs.
    QMetaObject::invokeMethod(
        &wachtrij_,
        [this] {
          // Cleared before the stop starts, so a refusal handled while the stop lets messages run
          // can queue a new one.
          ddwStopGevraagd_ = false;
          omgeving_->StopCommunicatieUitMelding();
        },
        Qt::QueuedConnection);
  };
  // Releases the reservation of the points found by first or else second address. An address
  // without points is ignored.
  auto wisReservering = [this](uint16_t Adres, int Soort) {
    ::Wissels::TWisselBasis* w = model_.ZoekWisselOpAdres(Adres, nullptr, Soort);
    if (!w) w = model_.ZoekWisselOpAdres2(Adres, nullptr, Soort);
    if (w) w->WisReservering();
  };

  switch (static_cast<int>(AAktie)) {
    case dwBezetmelding:
      model_.ZetBezetmeldpunt(AData1, AData2 != 0);
      omgeving_->TestVensterMelding("SRCP", AData1, AData2, 0);
      break;
    case dwS88Fout:
      stopNaMelding(
          "De S88 kon niet worden geinitieerd door de DDW server. Controleer of het aantal juist staat ingesteld.");
      break;
    case dwGeenMotorola:
      stopNaMelding("De DDW-server is niet ingericht op verwerking van Motorola wissel/seindecoders.");
      break;
    case dwGeenDCC:
      stopNaMelding("De DDW-server is niet ingericht op verwerking van DCC wissel/seindecoders.");
      break;
    case dwWisselDCC:
      // While the test window is open, answers of the server release no reservations.
      if (!omgeving_->IsTestVensterOpen()) wisReservering(AData1, kTcpSoortSrcpDcc);
      break;
    case dwWisselMotorola:
      // Motorola addresses arrive raised by SrcpAdresCorrectie. The test keeps the subtraction
      // from going below zero, which the cast would turn into a high address.
      if (!omgeving_->IsTestVensterOpen() && AData1 >= SrcpAdresCorrectie)
        wisReservering(static_cast<uint16_t>(AData1 - SrcpAdresCorrectie), kTcpSoortSrcpMotorola);
      break;
    case dwStroomAan:
      // Only a report that differs from the program's state is acted on, as WisselNoodstop
      // switches either way. SRCPSlaStroomOver is called first, so that it is in force when the
      // switch is made.
      if (omgeving_->IsNoodstop()) {
        link_.com_digitaal->SRCPSlaStroomOver();
        omgeving_->WisselNoodstop();
      }
      break;
    case dwStroomUit:
      if (!omgeving_->IsNoodstop()) {
        link_.com_digitaal->SRCPSlaStroomOver();
        omgeving_->WisselNoodstop();
        omgeving_->MeldNoodstopCentrale();
      }
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// Massoth

void TMeldingen::MassothLokRijden(u_lok::TLokRij* Lok, uint8_t Stap, bool Vooruit) {
  u_lok::VerwerkMassothRijstand(Lok, Stap, Vooruit);
}

void TMeldingen::MassothLokFunctie(u_lok::TLokRij* Lok, uint8_t Nummer, bool Aan) {
  u_lok::VerwerkMassothFunctie(Lok, Nummer, Aan);
}

// The values of stand are 0 for free, 1 for in use by the program and 2 for on a hand controller.
// With stand 2 and OpHand false it becomes 0; with stand 1 it stays 1 whatever OpHand is.
void TMeldingen::StuurstandOpHandregelaar(u_varfil::TFileStuu* Stuurstand, bool OpHand) {
  // A cab car in use by the program keeps that state.
  if (Stuurstand && Stuurstand->stand != 1) Stuurstand->stand = OpHand ? 2 : 0;
}

// The counterpart of StuurstandOpHandregelaar, with the roles of 1 and 2 exchanged: stand 0 with
// InGebruik true becomes 1, while stand 2 stays 2.
void TMeldingen::StuurstandInGebruik(u_varfil::TFileStuu* Stuurstand, bool InGebruik) {
  // A cab car on a hand controller keeps that state.
  if (Stuurstand && Stuurstand->stand != 2) Stuurstand->stand = InGebruik ? 1 : 0;
}

void TMeldingen::MassothZetLocStappen(const std::string& Formaat, uint16_t Adres) {
  if (link_.com_digitaal) link_.com_digitaal->MassothZetLocStappen(Formaat, Adres);
}

void TMeldingen::com_digitaalMassothDoeIets(TMassothActie AAktie, uint16_t AData1, uint16_t AData2, uint16_t AData3) {
  // The cases fill this text and leave by break, so that the single log call at the end is
  // reached; a case that leaves it empty logs nothing.
  std::string tekst;
  switch (AAktie) {
    case msBezetmelding: {
      u_varrdn::TBezetmelder* m = model_.ZoekBezetmelder(AData1, 0);
      // Without a module for this number the lookup with 0, 0 decides whether the report is
      // handled at all.
      if (!m) m = model_.ZoekBezetmelder(0, 0);
      if (!m) break;
      u_varrdn::VerwerkMassothMelding(AData1, AData2, AData3);
      omgeving_->TestVensterMelding("Massoth", AData1, AData2, AData3);
      break;
    }
    case msNormaal:
      if (omgeving_->IsNoodstop()) omgeving_->WisselNoodstop();
      break;
    case msNoodstop:
      if (!omgeving_->IsNoodstop()) {
        omgeving_->WisselNoodstop();
        omgeving_->MeldNoodstopCentrale();
      }
      break;
    case msReset:
      break;
    case msLocEigenaar:
    case msLocGeweigerd: {
      // The answer is passed on first, also when no locomotive or cab car has this address. The
      // flag is true for a refusal.
      omgeving_->MassothLocBeantwoord(AData1, AAktie == msLocGeweigerd);
      u_lok::TLokRij* lok = ZoekLokOpAdres(AData1);
      // The cab car is only looked for when no locomotive has the address, so at most one of the
      // two pointers is set.
      u_varfil::TFileStuu* stuur = lok ? nullptr : omgeving_->ZoekStuurstand(AData1);
      auto opHand = [&](bool Aan) {
        if (lok)
          u_lok::ZetMassothHandregelaar(lok, Aan);
        else if (stuur)
          StuurstandOpHandregelaar(stuur, Aan);
      };
      if (AAktie == msLocEigenaar) {
        // A value of 255 means that this field tells nothing, and then AData3 is looked at. Only
        // the lowest bit counts: AData2 = 3 means on a hand controller, and AData2 = 255 with
        // AData3 = 0 means no longer in use.
        if (AData2 < 255) {
          const bool aan = (AData2 & 1) != 0;
          opHand(aan);
          tekst = aan ? "op handregelaar" : "niet meer op handregelaar";
        } else if (AData3 < 255) {
          const bool aan = (AData3 & 1) != 0;
          if (lok)
            u_lok::ZetMassothVrij(lok, aan);
          else if (stuur)
            StuurstandInGebruik(stuur, aan);
          tekst = aan ? "door Zorvalen in gebruik" : "niet meer in gebruik";
        }
        if (!tekst.empty()) tekst = "lok " + std::to_string(AData1) + ": " + tekst;
        break;
      }
      // For a refusal AData2 holds the reason.
      switch (AData2) {
        case 0:
          tekst = "maximale aantal locs bereikt!";
          // The locomotive leaves the run here, so lok must not be used after this call.
          if (lok)
            omgeving_->ZetLokNietActief(lok);
          else if (stuur)
            model_.OntkoppelStuurstand(stuur);
          break;
        case 1:
          tekst = "adres " + std::to_string(AData1) + " is onbekend";
          // The station is sent the step format for this address, taken from the locomotive's
          // protocol or the cab car's stapid.
          if (lok)
            omgeving_->MassothZetLocStappen(lok->Protocol, lok->DecoderAdres);
          else if (stuur)
            omgeving_->MassothZetLocStappen(stuur->stapid, stuur->adres);
          break;
        case 2:
          // Has the same effect as an owner report with AData2 = 1, but is not logged.
          opHand(true);
          break;
        case 3:
          tekst = "maximale opslag ruimte bereikt!";
          break;
        default:
          break;
      }
      break;
    }
    // A locomotive goes before a hand controller on the same address. The report has only step and
    // direction, so the controller's light and button are passed on unchanged.
    case msLocRijden:
      if (u_lok::TLokRij* lok = ZoekLokOpAdres(AData1))
        omgeving_->MassothLokRijden(lok, static_cast<uint8_t>(AData2), AData3 == 1);
      else if (u_varfil::TFileHand* hand = omgeving_->ZoekHandregelaar(AData1))
        omgeving_->HandRegelaarChanged(hand, static_cast<uint8_t>(AData2), hand->Licht, hand->Knop, AData3 == 1);
      break;
    case msLocFuncties:
      if (u_lok::TLokRij* lok = ZoekLokOpAdres(AData1)) {
        omgeving_->MassothLokFunctie(lok, static_cast<uint8_t>(AData2), (AData3 & 1) != 0);
      } else if (AData2 <= 1) {
        if (u_varfil::TFileHand* hand = omgeving_->ZoekHandregelaar(AData1)) {
          const bool aan = AData3 == 1;
          // The function that was not reported and the direction keep their present values. With
          // AData2 = 0 and AData3 = 1 the light goes on and the button stays as it was. The report
          // has no step, and 255 is passed in its place.
          omgeving_->HandRegelaarChanged(hand, 255, AData2 == 0 ? aan : hand->Licht, AData2 == 1 ? aan : hand->Knop,
                              hand->Vooruit);
        }
      }
      break;
    case msLocStappen:
      // Only leaves a mark on the run record; nothing is sent from here.
      if (u_lok::TLokRij* lok = ZoekLokOpAdres(AData1)) lok->ControleerStap = true;
      break;
    case msWissel: {
      ::Wissels::TWisselBasis* w = model_.ZoekWisselOpAdres(AData1, nullptr, kTcpSoortMassoth);
      if (!w) w = model_.ZoekWisselOpAdres2(AData1, nullptr, kTcpSoortMassoth);
      if (w) {
        u_varrdn::TWisselDec* d = w->Decoders[0];
        // The first decoder may be missing or of another kind, and then the manual turn is not
        // processed.
        if (d && d->Soort == kTcpSoortMassoth) d->MassothHandWissel(w, AData1, static_cast<uint8_t>(AData2));
      } else if (::Wissels::TWisselBasis* e = model_.ZoekElementVanDecoder(AData1, nullptr, kTcpSoortMassoth)) {
        u_varrdn::TWisselDec* d = e->Decoders[0];
        if (d && d->Soort == kTcpSoortMassoth) d->MassothHandSchakelaar(e, AData1, static_cast<uint8_t>(AData2));
      }
      break;
    }
    case msStatus:
      MassothStatus = {static_cast<uint8_t>(AData1), static_cast<uint8_t>(AData2), static_cast<uint8_t>(AData3)};
      break;
    case msCVWaarde:
      // A value for another CV than the one last asked for is ignored.
      if (AData1 == CVNummer) {
        CVWaarde = AData2;
        tekst = "CV nummer: " + std::to_string(AData1) + " heeft waarde " + std::to_string(AData2);
      }
      break;
    case msProgResultaat: {
      // Set for good and bad results alike, while CVSchrijfOk is set only for code 4. Neither is
      // cleared here.
      CVAntwoord = true;
      std::string uitleg;
      switch (AData1) {
        case 0: uitleg = "geen of foutieve informatie"; break;
        case 1: uitleg = "programmeerrail overbelast"; break;
        case 2: uitleg = "extern voltage op programmeerrail"; break;
        case 4:
          CVSchrijfOk = true;
          uitleg = " heeft nu waarde: " + std::to_string(CVSchrijfWaarde);
          break;
        default: uitleg = "onbekende fout"; break;
      }
      tekst = "CV nummer: " + std::to_string(CVNummer) + " " + uitleg;
      break;
    }
    default:
      break;
  }
  if (!tekst.empty()) omgeving_->SchrijfLog(kTcpLogOverig, "Massoth: " + tekst);
}

// ---------------------------------------------------------------------------
// A locomotive the station cannot drive

void TMeldingen::ZetLokNietActief(u_lok::TLokRij* Lok) {
  // The membership test comes before the first read of Lok, because the row may have gone since
  // the caller got the pointer.
  if (!Lok || !TcpBevat(model_.LokRijen, Lok)) return;
  if (u_varfil::LijstLoko)
    if (u_varfil::TFileLoko* r = u_varfil::ZoekRecord(Lok->LokId, u_varfil::LijstLoko)) {
      // The stored record is made inactive and saved before the row is removed, as its id is read
      // from that row.
      r->actief = false;
      u_varfil::SchrijfLoko(r);
    }
  omgeving_->VerwijderActieveLok(Lok);
}

}  // namespace u_meldingen

// The frame of the command-station component: events, system set-up, port
// settings per system, opening and closing, the connection test, the initial
// handshake and the generic send, plus the shared routines of the unit.
#include "ToviComm.h"

#include <QCoreApplication>

#include "U_basis.h"
#include "berichten.h"
#include "u_tick.h"

namespace ToviComm {

namespace {
// The default host of the ECoS-protocol client; the settings always give the
// real one before the link is used.
const char* const kEcosStandaardHost = "192.168.1.1";
const char* const kEcosStandaardPoort = "15471";
const char* const kSrcpStandaardHost = "127.0.0.1";
const char* const kSrcpStandaardPoort = "4303";
}  // namespace

// ---- Routines of the unit ----

void SplitsTekst(const std::string& scheiding, std::string& rest, std::string& eerste) {
  // An empty separator counts as not found. find would match it at position 0 and remove nothing
  // from rest, so a caller that splits until rest is empty would never finish.
  const std::size_t p = scheiding.empty() ? std::string::npos : rest.find(scheiding);
  if (p == std::string::npos) {
    eerste = rest;
    rest.clear();
    return;
  }
  eerste = rest.substr(0, p);
  rest.erase(0, p + scheiding.size());
}

// The bytes are taken as unsigned char because a signed one would extend its sign into the int for
// values from 0x80 up. For the single byte 0x82 the result is 255 - 130 = 125 (0x7D), and a
// message with its check byte therefore XORs to 0xFF.
int LNControleByte(const std::string& tekst) {
  int x = 0;
  for (unsigned char c : tekst) x ^= c;
  return 255 - x;
}

void LNVoegControleToe(const std::string& tekst, std::string& resultaat) {
  resultaat = tekst + B(LNControleByte(tekst));
}

// The test is on tekst, not on deel: adding "a" and then "b" with "," gives "a" and then "a,b",
// while an empty deel added to an empty text leaves no trace.
void VoegToeMetScheiding(std::string& tekst, const std::string& scheiding, const std::string& deel) {
  if (!tekst.empty()) tekst += scheiding;
  tekst += deel;
}

void TLNSlotItem::Wis() {
  *this = TLNSlotItem{};
  Gezonden.fill(B(0));
  // Has to follow the assignment above, which puts VrijOp at its default of 0, and that is not the
  // mark for "not planned".
  VrijOp = u_tick::kNietGewapend;
}

// ---- Events ----

void TToviCom::VuurSelDoeIets(uint8_t adres, uint8_t waarde) {
  // Calling an empty std::function throws std::bad_function_call, so this test is what allows an
  // event to stay unassigned. The other event routines below work the same way.
  if (OnSelDoeIets) OnSelDoeIets(adres, waarde);
}
void TToviCom::VuurIBDoeIets(TIBAktie a, uint16_t d1, uint16_t d2, uint16_t d3, uint16_t d4) {
  if (OnIBDoeIets) OnIBDoeIets(a, d1, d2, d3, d4);
}
void TToviCom::VuurIBAddTekst(const std::string& tekst) {
  if (OnIBAddTekst) OnIBAddTekst(tekst);
}
void TToviCom::VuurHSIDoeIets(THSIAktie a, uint8_t d1, uint8_t d2, uint8_t d3, const std::string& d4) {
  if (OnHSIDoeIets) OnHSIDoeIets(a, d1, d2, d3, d4);
}
void TToviCom::VuurLenzDoeIets(TLenzAktie a, uint16_t d1, uint16_t d2, uint8_t d3, double d4) {
  if (OnLenzDoeIets) OnLenzDoeIets(a, d1, d2, d3, d4);
}
void TToviCom::VuurLenzAddTekst(const std::string& tekst) {
  if (OnLenzAddTekst) OnLenzAddTekst(tekst);
}
void TToviCom::VuurDinDoeIets(TDinAktie a, uint16_t d1, uint16_t d2, uint16_t d3, uint16_t d4) {
  if (OnDinDoeIets) OnDinDoeIets(a, d1, d2, d3, d4);
}
void TToviCom::VuurEPDoeIets(TEPAktie a, uint16_t d1, uint16_t d2, uint16_t d3, uint16_t d4) {
  if (OnEPDoeIets) OnEPDoeIets(a, d1, d2, d3, d4);
}
void TToviCom::AlgTekst(TAlgAct soort, const std::string& tekst) {
  if (OnAlgTekst) OnAlgTekst(soort, tekst);
}
void TToviCom::CommLogging(TComLog soort, const std::string& tekst) {
  if (OnCommLogging) OnCommLogging(soort, tekst);
}
void TToviCom::VuurEcosDoeIets(TEcosActie a, uint16_t d1, uint16_t d2, uint16_t d3, PEcosLoc loc) {
  if (OnEcosDoeIets) OnEcosDoeIets(a, d1, d2, d3, loc);
}
void TToviCom::VuurDDWDoeIets(TDDWActie a, uint16_t d1, uint16_t d2, uint16_t d3) {
  if (OnDDWDoeIets) OnDDWDoeIets(a, d1, d2, d3);
}
void TToviCom::VuurMassothDoeIets(TMassothActie a, uint16_t d1, uint16_t d2, uint16_t d3) {
  if (OnMassothDoeIets) OnMassothDoeIets(a, d1, d2, d3);
}

// ---- Life ----

TToviCom::TToviCom(TVerbindingMaker maakVerbinding) : maakVerbinding_(std::move(maakVerbinding)) {
  if (!maakVerbinding_) maakVerbinding_ = [](platform::TVerbindingSoort s) { return platform::MaakVerbinding(s); };
  // The serial link is made for every system, also those that talk over TCP, because the other
  // routines use poort_ without testing it for null.
  poort_ = maakVerbinding_(platform::TVerbindingSoort::Serieel);
  KoppelPoort(*poort_);
  // The flag is read at the moment the line changes, so SetDigitaalSysteem and SchakelCTSUit can
  // switch the report without assigning the handler again.
  poort_->OnCTSVerandering = [this](bool aan) {
    if (ctsEvent_ && OnCTSChange) OnCTSChange(aan);
  };
  SelLaatsteMelding = u_tick::kNietGewapend;
  LNWisStatus();
  MassothWisZendrij();
}

TToviCom::~TToviCom() {
  // The owner closes the link before (with power off); here only the ports
  // are let go, without sending anything.
  if (EcosClient) EcosClient->Sluit();
  if (SRCPInfoClient) SRCPInfoClient->Sluit();
  if (SRCPClient) SRCPClient->Sluit();
  poort_->Sluit();
}

void TToviCom::KoppelPoort(platform::TVerbinding& v) {
  v.OnOntvangen = [this] { Ontvangen(); };
}

void TToviCom::Ontvangen() {
  // Both tests are needed: SetDigitaalSysteem turns the event on for systems 1, 5, 6 and 15
  // without choosing a handler, and calling a null member pointer is undefined.
  if (ontvangstEvent_ && ontvangst_) (this->*ontvangst_)();
}

// Only prepares the connection. The caller still has to attach its handlers, and nothing connects
// until the link is opened.
std::unique_ptr<platform::TVerbinding> TToviCom::MaakTcpClient(const std::string& host, const std::string& poort) {
  std::unique_ptr<platform::TVerbinding> v = maakVerbinding_(platform::TVerbindingSoort::Tcp);
  v->Instellingen.Host = host;
  v->Instellingen.TcpPoort = poort;
  return v;
}

// ---- System set-up ----

void TToviCom::SetDigitaalSysteem(uint8_t systeem) {
  // All port settings below take effect together at the end.
  platform::TVerbindingsInstellingen inst = poort_->Instellingen;
  MRDirect = systeem == 15;
  // Compared before digitaalSysteem_ is overwritten; afterwards the two would always be equal and
  // the format list of the previous system would stay. FormatenVuil forces the same rebuild when
  // the number does not change.
  const bool ander = systeem != digitaalSysteem_;
  digitaalSysteem_ = systeem;
  if (ander || FormatenVuil) {
    ZetStappenDecoders();
    FormatenVuil = false;
  }
  MarklinSolenoideAan = false;
  IBBaudOnthouden = 0;
  MarklinFunctiesToegestaan = true;

  // Base settings from which each case below states only what differs. They are all set again
  // because inst starts as a copy of the current settings, so a handshake or parity of the
  // previous system would otherwise remain. The port name is not touched and survives the change.
  inst.DataBits = 8;
  inst.Pariteit = platform::TPariteit::Geen;
  inst.PariteitControle = false;
  inst.StopBits = 2;
  inst.HardwareHandshake = false;
  inst.RtsHandshake = false;
  inst.DtrAan = false;
  inst.InBuffer = 1024;
  inst.UitBuffer = 1024;
  inst.Tijden = platform::TPoortTijden{};
  // Reception goes off before the protocol states are cleared; the case of the new system turns on
  // what it needs.
  ontvangst_ = nullptr;
  ontvangstEvent_ = false;
  ctsEvent_ = false;

  // The states of all these protocols are reset, whichever system was active. This comes before
  // the switch because its cases create the new EcosClient, SRCPClient and MassothZendrij.
  WisLocFuncties();
  IBWisStatus();
  EcosVrijgeven();
  SRCPVrijgeven();
  LNWisStatus();
  MassothWisZendrij();
  SelRest.clear();

  switch (systeem) {
    case 1:
      inst.Baud = 9600;
      ontvangstEvent_ = true;
      break;
    case 2:
      inst.Baud = 2400;
      inst.HardwareHandshake = true;
      inst.DtrAan = true;
      break;
    case 3:
      inst.Baud = 9600;
      inst.StopBits = 1;
      inst.HardwareHandshake = true;
      LenzOntvangst.clear();
      LenzSynchroniseren = false;
      ontvangst_ = &TToviCom::LenzOntvang;
      ontvangstEvent_ = true;
      break;
    case 4:
      inst.Baud = 9600;
      inst.StopBits = 1;
      inst.DtrAan = true;
      inst.Tijden = platform::TPoortTijden{10, 0, 100, 0, 100};
      break;
    case 5:
    case 6:
    case 15:
      inst.Baud = 2400;
      inst.HardwareHandshake = true;
      inst.UitBuffer = 512;
      ontvangstEvent_ = true;
      break;
    case 7:
      inst.Baud = 19200;
      inst.StopBits = 1;
      inst.Pariteit = platform::TPariteit::Oneven;
      inst.PariteitControle = true;
      DinWisOntvangst();
      break;
    case 8:
      inst.Baud = 9600;
      inst.StopBits = 1;
      break;
    case 9:
      inst.Baud = 9600;
      inst.StopBits = 1;
      inst.DtrAan = true;
      inst.HardwareHandshake = true;
      inst.RtsHandshake = true;
      ontvangst_ = &TToviCom::HSIOntvang;
      ontvangstEvent_ = true;
      break;
    case 10:
      inst.Baud = 19200;
      inst.Pariteit = platform::TPariteit::Oneven;
      inst.PariteitControle = true;
      inst.StopBits = 2;
      break;
    case 11:
    case 12:
    case 17:
      EcosClient = MaakTcpClient(kEcosStandaardHost, kEcosStandaardPoort);
      // A client that is no longer the current one is not listened to.
      EcosClient->OnOntvangen = [this, c = EcosClient.get()] {
        // c is only compared and never dereferenced, so the test holds even when the client it
        // points to has been replaced.
        if (EcosClient.get() == c) EcosOntvang();
      };
      EcosClient->OnFout = [this, c = EcosClient.get()](const std::string& fout) {
        if (EcosClient.get() == c) EcosClientFout(fout);
      };
      if (systeem != 12) EcosTerugmelders = std::make_unique<std::vector<std::string>>();
      break;
    case 13:
      SRCPClient = MaakTcpClient(kSrcpStandaardHost, kSrcpStandaardPoort);
      SRCPClient->OnOntvangen = [this] { SRCPOntvang(); };
      SRCPClient->OnFout = [this](const std::string& fout) { SRCPClientFout(fout); };
      break;
    case 14:
      inst.Baud = 19200;
      inst.StopBits = 1;
      inst.HardwareHandshake = true;
      inst.UitBuffer = 512;
      ontvangst_ = &TToviCom::LNOntvang;
      ontvangstEvent_ = true;
      ctsEvent_ = true;
      break;
    case 16:
      inst.Baud = 57600;
      inst.StopBits = 1;
      inst.HardwareHandshake = true;
      // No receive handler is chosen for this system, so arriving bytes do not start
      // MassothOntvang through Ontvangen.
      MassothZendrij = std::make_unique<std::vector<std::string>>();
      break;
    default:
      platform::ToonMelding("TToviCom.SetDigitaalSysteem nog aanvullen");
      break;
  }

  poort_->Instellingen = inst;
  poort_->PasToe();
}

// Looks at the link the chosen system really uses. The TCP clients exist only for their own
// systems, hence the null tests.
bool TToviCom::IsVerbonden() const {
  switch (digitaalSysteem_) {
    case 11:
    case 12:
    case 17:
      return EcosClient && EcosClient->IsOpen();
    case 13:
      return SRCPClient && SRCPClient->IsOpen();
    default:
      return poort_->IsOpen();
  }
}

// A closed port counts as able to send: nothing holds the line, and Zend then writes nothing and
// returns 0. This also makes the answer true for a TCP system whose serial port is closed.
bool TToviCom::KanZenden() { return !PoortOpen() || !poort_->ZendenGehouden(); }

// Lasts until the next SetDigitaalSysteem, which sets the handshake and the CTS event again for
// the system it is given.
void TToviCom::SchakelCTSUit() {
  poort_->Instellingen.HardwareHandshake = false;
  poort_->Instellingen.RtsHandshake = false;
  ctsEvent_ = false;
  poort_->PasToe();
}

// An empty queue is not enough to be idle: the pause after the last command must be over too.
bool TToviCom::EcosIsBezig() const { return !EcosZendrij.empty() || u_tick::GeefTickCount() < EcosVolgendeZend; }

// ---- Opening and closing ----

void TToviCom::OpenVerbinding() {
  switch (digitaalSysteem_) {
    case 11:
    case 12:
    case 17:
      EcosOpenen();
      return;
    case 13:
      // An open link is left alone, so its running session is not wiped. For a closed one the
      // session state is cleared before Open, so that the first lines of the server meet a fresh
      // state.
      if (!SRCPClient || SRCPClient->IsOpen()) return;
      SRCPWisSessie();
      SRCPClient->Open();
      U_basis::Wacht(500, false);
      return;
    default:
      break;
  }
  // Must come before Open, since it may change the baud rate the port opens with.
  VoorOpenen();
  poort_->Open();
  // A leftover byte of an earlier connection would shift the pairing of all bytes that follow.
  if (digitaalSysteem_ == 1) SelRest.clear();
  if (digitaalSysteem_ == 16) {
    // Deadlines of an earlier connection must not delay the first message, and an old partial
    // message must not be joined to new bytes. MassothStuurModus therefore comes last, on the open
    // port.
    MassothVolgendeZend = 0;
    MassothAntwoordTot = 0;
    MassothOntvangst.clear();
    MassothVersie.clear();
    MassothStuurModus();
  }
}

// Holds DTR low for 250 ms and leaves it high, whatever it was before. Used for system 4 only.
void TToviCom::PulseerDTR() {
  poort_->ZetDTR(false);
  U_basis::Wacht(250, false);
  poort_->ZetDTR(true);
}

void TToviCom::VoorOpenen() {
  // For system 4 a setting of 19200 baud is kept as HCCMSnel = true while the port itself starts
  // at 9600. With any other rate or system HCCMSnel becomes false.
  if (digitaalSysteem_ == 4 && poort_->Instellingen.Baud == 19200) {
    poort_->Instellingen.Baud = 9600;
    poort_->PasToe();
    HCCMSnel = true;
    if (PoortOpen()) PulseerDTR();
  } else {
    HCCMSnel = false;
  }
  // What was detected belongs to one connection. Clearing these marks makes GetVerbindingOke run
  // InitSysteem again for the rack and the P50X interfaces.
  HCCMRekGevonden = false;
  IBGevonden = false;
  LNModus = false;
  LenzSynchroniseren = false;
}

void TToviCom::VoorSluiten() {
  if (!PoortOpen()) return;
  // Power goes off first, while the port and the station still use the same baud rate.
  if (StroomAan) SysteemUit();
  if (digitaalSysteem_ == 4) PulseerDTR();
  const uint8_t s = digitaalSysteem_;
  // Only when this connection runs at another rate than the interface is configured for, for
  // example the port at 19200 and IBBaudIngesteld 2400, does "B2400" go out. A fixed or unknown
  // rate, or a held line, skips it.
  if ((s == 5 || s == 6 || s == 15) && IBGevonden && !IBBaudVast && IBBaudIngesteld != 0 &&
      IBBaudIngesteld != poort_->Instellingen.Baud && KanZenden()) {
    const int r = IBBaudIngesteld;
    const std::string snelheid = (r == 2400 || r == 4800 || r == 9600 || r == 19200 || r == 38400)
                                     ? std::to_string(r)
                                     : std::string("??");
    VuurIBAddTekst("<INFO> Wijzig baudrate terug naar " + snelheid + " baud");
    if (snelheid != "??") {
      std::string antwoord;
      // Has to stay the last command before the port closes, because the interface leaves the
      // port's baud rate with it.
      IBOpdracht("B" + snelheid, "", antwoord);
      VuurIBAddTekst("Resultaat: " + antwoord);
    }
  }
  IBGevonden = false;
  HCCMRekGevonden = false;
}

void TToviCom::SluitVerbinding() {
  switch (digitaalSysteem_) {
    case 11:
    case 12:
    case 17:
      EcosSluiten();
      break;
    case 13:
      SRCPWisSessie();
      if (SRCPInfoClient) SRCPInfoClient->Sluit();
      if (SRCPClient) SRCPClient->Sluit();
      break;
    default: {
      if (digitaalSysteem_ == 16) U_basis::Wacht(500, true);
      // The port closes even when the last commands fail on a broken link;
      // the error is raised after.
      struct Sluiter {
        TToviCom& c;
        ~Sluiter() {
          // Runs on the normal return and while an exception passes. Neither call may let an
          // exception out, as one leaving a destructor ends the program.
          c.poort_->Sluit();
          c.WisLocFuncties();
        }
      } sluiter{*this};
      // sluiter must exist before this call. The return then triggers its destructor, so the
      // WisLocFuncties after the switch serves the TCP systems only.
      VoorSluiten();
      return;
    }
  }
  WisLocFuncties();
}

// ---- Connection test and initial handshake ----

bool TToviCom::GetVerbindingOke() {
  if (!IsVerbonden()) return false;
  std::string antwoord;
  switch (digitaalSysteem_) {
    case 1: {
      // Reports the interface sends by itself could be taken for the answer to the read of address
      // 127. They are stopped first, and the buffers are emptied after that.
      if (SelAutomatisch() || SelOntvangstAan) {
        Zend(SelSchrijfFrame(126, 0x40));
        SelZetOntvangst(false);
      }
      WisPoortBuffers();
      Zend(SelLeesFrame(127));
      // One byte within 250 ms is enough; its value does not matter.
      if (LeesPoort(1, 250).empty()) return false;
      if (SelMeerBussen) {
        Zend(B(0x7E) + B(0x00));
        const std::string bus = LeesPoort(1);
        // 0xFF stands for an unknown bus, here when no answer came.
        SelHuidigeBus = bus.empty() ? 0xFF : static_cast<uint8_t>(bus[0]);
        if (OnAlgTekst) AlgTekst(aaDivers, "Huidige SX-bus: " + std::to_string(SelHuidigeBus));
      }
      if (SelRhaus) {
        // The mode byte is a sum of the bus number and separate bits. Bus 1 in automatic mode with
        // SelRhausUhr 0 and no feedback gives 1 + 0x80 + 0x04 + 0x10 = 0x95; without automatic
        // mode it is 0x41. The bus number must stay below 4 to keep clear of the 0x04 bit.
        int waarde = SelHuidigeBus == 0xFF ? 0 : SelHuidigeBus;
        if (SelRhausAuto) {
          waarde += 0x80;
          // Reception is on again before the mode byte goes out, so the reports that follow it are
          // not missed.
          SelZetOntvangst(true);
          waarde += SelRhausUhr != 0 ? 0x08 : 0x04;
          waarde += SelRhausFeedback ? 0x20 : 0x10;
        } else {
          waarde += 0x40;
        }
        Zend(B(0xFE) + B(waarde));
      }
      return true;
    }
    case 2:
    case 9:
    case 14:
    case 16:
      return CheckCTS();
    case 3:
      return GetLenzVersie() > 0;
    case 4:
      // The first test after opening does the full detection; later ones only ask for a sign of
      // life.
      if (!HCCMRekGevonden) return InitSysteem();
      WisPoortBuffers();
      Zend(B(0x80));
      return !LeesPoort(1, 250).empty();
    case 5:
    case 6:
    case 15:
      if (!IBGevonden) return InitSysteem();
      if (LNModus) return true;
      WisPoortBuffers();
      IBOpdracht(B(0xC4), "", antwoord);
      // A binary interface must answer with exactly one zero byte; from one without binary
      // commands any answer will do.
      return IBBinair ? antwoord == B(0x00) : !antwoord.empty();
    case 7:
      // Proves no more than an open port. The exchange with the unit is tested by DinVerbind,
      // through InitSysteem.
      DinWisOntvangst();
      return true;
    case 8:
      EPZend(B(0xBE), antwoord);
      // The empty test protects antwoord[0]. The cast matters because a signed char of 0x80 or
      // higher would be negative and pass: 0x41 is accepted, 0x42 is not.
      return !antwoord.empty() && static_cast<uint8_t>(antwoord[0]) <= 0x41;
    case 11:
    case 12:
    case 17:
      return EcosClient && EcosClient->IsOpen();
    case 13:
      return SRCPClient && SRCPClient->IsOpen();
    default:
      platform::ToonMelding("TToviCom.GetVerbindingOke nog aanvullen!");
      return false;
  }
}

bool TToviCom::InitSysteem() {
  // Keeps InitFout from showing the text of an earlier call. A false result can still come with an
  // empty text, for instance on a closed port with system 7 or 9.
  initFout_.clear();
  switch (digitaalSysteem_) {
    case 1:
      SelHuidigeBus = 0xFF;
      return true;
    case 4:
      if (!HCCMRekGevonden && !HCCMInitRek()) {
        initFout_ =
            "De seriele kaart kon niet worden geinitialiseerd. Staat het rek wel aan en is de "
            "verbindingskabel juist aangesloten?";
        return false;
      }
      return true;
    case 5:
    case 6:
    case 15:
      if (!IBGevonden && !IBDetecteer()) {
        initFout_ = digitaalSysteem_ == 6    ? "Geen Easy Control gevonden!"
                    : digitaalSysteem_ == 15 ? "MRdirect Pc niet gevonden!"
                                             : "Geen Intellibox of TWIN-Center gevonden!";
        return false;
      }
      return true;
    case 7:
      if (!PoortOpen()) return false;
      if (!DinVerbind()) {
        initFout_ = "Geen communicatie met DINAMO mogelijk!";
        return false;
      }
      return true;
    case 9:
      if (!PoortOpen()) return false;
      if (!HSIAanmelden()) {
        initFout_ = "Geen communicatie met HSI-88 module mogelijk!";
        return false;
      }
      return true;
    case 11:
    case 12:
    case 17:
      return EcosStart();
    case 13:
      return SRCPStart();
    default:
      return true;
  }
}

// ---- Port ----

uint16_t TToviCom::Zend(const std::string& tekst) {
  const bool marklin = digitaalSysteem_ == 2;
  if (marklin) {
    // Keeps the commands of system 2 apart: with MarklinVolgendeZend at tick 1010, a call at tick
    // 1004 waits 6 ms first.
    const int64_t rest = MarklinVolgendeZend - u_tick::GeefTickCount();
    if (rest > 0) U_basis::Wacht(static_cast<int>(rest), false);
    if (!tekst.empty()) {
      const uint8_t eerste = static_cast<uint8_t>(tekst[0]);
      // 0x21 and 0x22 set the mark and 0x20 clears it; any other first byte leaves it as it was.
      // It follows the command given, also when the port is closed.
      if (eerste == 0x20 || eerste == 0x21 || eerste == 0x22) MarklinSolenoideAan = eerste != 0x20;
    }
  }
  std::size_t geschreven = 0;
  if (PoortOpen() && !tekst.empty()) {
    geschreven = poort_->Schrijf(tekst, poort_->Instellingen.Tijden.SchrijfDeadline(tekst.size()));
    const bool eigenLog = LNModus || digitaalSysteem_ == 14 || digitaalSysteem_ == 16;
    if (!eigenLog) CommLogging(clZenden, tekst);
  }
  // Counted from the end of the write, so a slow write does not use up the pause.
  if (marklin) MarklinVolgendeZend = u_tick::GeefTickCount() + MarklinMintAll;
  return static_cast<uint16_t>(geschreven);
}

std::string TToviCom::LeesPoort(std::size_t aantal) {
  return LeesPoort(aantal, poort_->Instellingen.Tijden.LeesDeadline(aantal));
}

std::string TToviCom::LeesPoort(std::size_t aantal, int maxMs) {
  // A closed port looks the same as no answer, so callers need only test for an empty text.
  if (!PoortOpen()) return {};
  return poort_->Lees(aantal, maxMs);
}

void TToviCom::WisPoortBuffers() {
  // Empties both directions, so that a late reply to an earlier command is not read as the answer
  // to the next one.
  if (PoortOpen()) poort_->WisBuffers(true, true);
}

}  // namespace ToviComm

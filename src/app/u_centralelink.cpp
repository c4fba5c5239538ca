/*
 * Sets up, opens and closes the four command-station components, and passes their answers on to
 * the run records. Settings flow one way: LeesCommInstellingen fills the u_varia globals,
 * InitCommPoorten closes what is open, and CommInstellen copies the globals into a component
 * before opening it. Two numberings meet here: the number in the settings and the component's own
 * number for a kind. CommInstellen translates the first into the second. The CTS flags are shared
 * between closing, LocoNet set-up and the CTS handler.
 */
#include "u_centralelink.h"

#include <algorithm>
#include <array>
#include <exception>

#include "berichten.h"
#include "inifile.h"
#include "u_centralekoppeling.h"
#include "u_lok_centrale.h"
#include "u_varia.h"

namespace u_centralelink {

using ToviComm::TToviCom;

namespace {

// CTS may stay off this long before the link counts as broken.
constexpr int64_t kCtsWachtMs = 2000;
// Help context of the port-open error.
constexpr int kHelpPoortOpen = 96245;

// The value is clamped before the cast, so 300 in the settings becomes 255 and -1 becomes 0
// instead of wrapping round to another number.
uint8_t LeesByte(const platform::TIniFile& ini, const char* sectie, const char* sleutel, int standaard) {
  return static_cast<uint8_t>(std::clamp(ini.ReadInteger(sectie, sleutel, standaard), 0, 255));
}

// Works as LeesByte does, but for 16 bits: 70000 becomes 65535, not 4464.
uint16_t LeesWord(const platform::TIniFile& ini, const char* sectie, const char* sleutel, int standaard) {
  return static_cast<uint16_t>(std::clamp(ini.ReadInteger(sectie, sleutel, standaard), 0, 65535));
}

// The effective kind of a chosen kind: Tams Easy Control and MRdirect count
// as Intellibox, Marklin CS and the plain ECoS protocol as Ecos.
uint8_t EffectiefSysteem(uint8_t ingesteld) {
  // A setting of 11 gives 10, so a test for 10 elsewhere also covers 11 and 16. The result is
  // already final: neither 6 nor 10 is mapped further.
  switch (ingesteld) {
    case 9:
    case 14:
      return 6;
    case 11:
    case 16:
      return 10;
    default:
      return ingesteld;
  }
}

// CommInstellen asks this before it hands a rate to the port, since the settings are read without
// any check on the rate.
bool IsBekendeBaud(int b) {
  switch (b) {
    case 1200: case 2400: case 4800: case 9600: case 19200: case 38400: case 57600: case 115200:
      return true;
    default:
      return false;
  }
}

// What the run records ask of the command station, answered by the
// component of the command-station port.
class TToviCentraleDiensten : public u_lok::TCentraleDiensten {
 public:
  explicit TToviCentraleDiensten(ToviComm::TToviCom& Com) : com_(Com) {}
  int GetStapAant(const std::string& Code) const override { return com_.GetStapAant(Code); }
  int GetMaxLocFuncties(const std::string& Formaat) const override { return com_.GetMaxLocFuncties(Formaat); }
  bool IsStroomAan() const override { return com_.StroomAan; }
  // The component takes step, light and direction in another order than this interface. Light and
  // direction are both bool, so swapping them would compile without a warning.
  std::string Locomotief(const std::string& Protocol, uint16_t Adres, const std::string& Extra,
                         const std::string& Functies, bool Vooruit, bool Licht, uint8_t Stap) override {
    std::string antwoord;
    com_.Locomotief(Protocol, Adres, Stap, Licht, Vooruit, Functies, Extra, antwoord);
    return antwoord;
  }
  // DINAMO: the model-car value goes along only from 0 to 7; any other
  // (-1: none) leaves it out of the message.
  void DinLocomotief(uint16_t Adres, uint8_t Stap, const std::string& Functies, int Waarde, bool Vooruit,
                     bool Licht) override {
    const uint8_t extra = Waarde >= 0 && Waarde < 8 ? static_cast<uint8_t>(Waarde) : 255;
    com_.DinLocomotief(Adres, Stap, Licht, Vooruit, extra, Functies);
  }
  // The train's chain: the card it leaves is coupled to the next, the flag
  // handed on as the engine gives it.
  void DinKoppelBlokkaart(uint16_t Van, uint16_t Naar, bool Gewijzigd) override {
    com_.DinKoppelBlokkaart(Van, Naar, Gewijzigd);
  }
  void DinOntkoppelBlokkaart(uint16_t Kaart, uint8_t Soort) override { com_.DinOntkoppelBlokkaart(Kaart, Soort); }
  void DinZetBlokUit(uint16_t Kaart, uint8_t Waarde) override { com_.DinZetBlokUit(Kaart, Waarde); }
  // ---- The cab car's decoder ----
  // The toggle goes out with the light off: a cab car's decoder switches its
  // lights by its own functions.
  void KeerLocomotief(const std::string&, uint16_t Adres) override {
    // The component takes the address in one byte. Without this test the cast would turn address
    // 300 into 44 and reach another decoder, so a larger address sends nothing.
    if (Adres <= 0xFF) com_.KeerLocomotief(static_cast<uint8_t>(Adres), false, 0);
  }
  void EPRijtuigDecoder(uint16_t Adres, bool, bool Licht, const std::string& Functies, bool) override {
    // The same one-byte limit as in KeerLocomotief; the direction and the last flag are not passed
    // on.
    if (Adres <= 0xFF) com_.EPRijtuigDecoder(static_cast<uint8_t>(Adres), Functies, Licht);
  }
  // ---- The step-count check of a locomotive's decoder ----
  // The component's answer: valid mark, status byte 1, new and old protocol
  // flags, step format. The old (toggling) protocol is the direction-toggle
  // mark; a format of 0 is no answer.
  bool IBVraagLocStatus(uint16_t Adres, TIbLocStand& Stand) override {
    // Starts as zeros, so bytes the component leaves unfilled read as no answer in the test below.
    std::array<uint8_t, 5> status{};
    com_.IBVraagLocStatus(Adres, status);
    // Stand is written only after this test, so on false the caller still has its own earlier
    // values.
    if (status[0] == 0 || status[4] == 0) return false;
    Stand.KeerProtocol = status[3] != 0;
    Stand.Stappen = status[4];
    return true;
  }
  bool EcosZoekLoc(uint16_t Adres, TEcosLocGegevens& Loc) override {
    const ToviComm::PEcosLoc loc = com_.EcosZoekLocOpAdres(Adres);
    // No loco found at this address: Loc stays as the caller passed it.
    if (!loc) return false;
    Loc.Id = loc->Id;
    Loc.Protocol = loc->Protocol;
    Loc.Naam = loc->Naam;
    return true;
  }
  uint32_t GeefMassothLocStatus(uint16_t Adres) override { return com_.GeefMassothLocStatus(Adres); }
  void MassothZetLocStappen(uint16_t Adres, const std::string& Protocol) override {
    com_.MassothZetLocStappen(Protocol, Adres);
  }
  // ---- end the step-count check ----

 private:
  ToviComm::TToviCom& com_;
};

// The enum order is the array order, from Digitaal at 0 to Som at 3. A further port also needs a
// larger koppelingen_ array and a case in Com and IsVerbonden.
constexpr std::size_t Index(TPoort Poort) { return static_cast<std::size_t>(Poort); }

}  // namespace

// The components are created first because the views made in the body hold on to them. Omgeving is
// kept by reference and must outlive the link.
TCentraleLink::TCentraleLink(TCentraleLinkOmgeving& Omgeving)
    : com_digitaal(std::make_unique<TToviCom>()),
      com_hccm(std::make_unique<TToviCom>()),
      com_hsi88(std::make_unique<TToviCom>()),
      com_som(std::make_unique<TToviCom>()),
      omgeving_(Omgeving) {
  // This is the component's number for HCCM; the same kind is 3 in the settings, as the call in
  // InitCommPoorten shows.
  com_hccm->SetDigitaalSysteem(4);
  // The handler captures this, which stays valid because the link cannot be copied and owns the
  // component that calls it.
  com_digitaal->OnCTSChange = [this](bool aan) { com_digitaalCTSChange(aan); };
  for (TPoort p : {TPoort::Digitaal, TPoort::Hccm, TPoort::Hsi88, TPoort::Som})
    koppelingen_[Index(p)] = std::make_unique<u_centralekoppeling::TToviKoppeling>(Com(p));
  centraleDiensten_ = std::make_unique<TToviCentraleDiensten>(*com_digitaal);
}

// Defined here because the header only forward-declares the types behind its unique_ptr members,
// and deleting them needs the full types. Members go in reverse order of declaration, so the views
// are gone before the components they refer to.
TCentraleLink::~TCentraleLink() = default;

u_varrdn::TCentraleKoppeling* TCentraleLink::Koppeling(TPoort Poort) const { return koppelingen_[Index(Poort)].get(); }

// Digitaal leaves the switch for the return at the end, so each path yields a valid reference.
TToviCom& TCentraleLink::Com(TPoort Poort) const {
  switch (Poort) {
    case TPoort::Hccm: return *com_hccm;
    case TPoort::Hsi88: return *com_hsi88;
    case TPoort::Som: return *com_som;
    case TPoort::Digitaal: break;
  }
  return *com_digitaal;
}

bool TCentraleLink::IsPoortIngesteld() { return u_varia::CommPort != 0 && !u_varia::NoCommPrt; }

// Only fills the globals; no component changes until CommInstellen or CommInstVrijTeWijzigen
// copies them, so this has to run before those.
void TCentraleLink::LeesCommInstellingen() {
  namespace v = u_varia;
  // Without an open settings file every value is its default.
  const platform::TIniFile leeg("");
  const platform::TIniFile& ini = v::IniFile ? *v::IniFile : leeg;
  const char* I = "Instellingen";
  v::IngesteldDigitaalSysteem = LeesByte(ini, I, "digsys", 0);
  // Both numbers are kept. With 14 chosen, DigitaalSysteem is 6 for the shared handling, while
  // IngesteldDigitaalSysteem stays 14 so that CommInstellen can still tell the two apart.
  v::DigitaalSysteem = EffectiefSysteem(v::IngesteldDigitaalSysteem);
  v::CommPort = LeesByte(ini, I, "commport", 0);
  // Taken as it stands; CommInstellen replaces a rate it does not know.
  v::BaudRate = ini.ReadInteger(I, "baudrate", 9600);
  v::CommPort2 = LeesByte(ini, I, "commport2", 0);
  v::BaudRate2 = ini.ReadInteger(I, "baudrate2", 19200);
  v::HccmWisProt = ini.ReadBool(I, "hccmwisprot", false);
  v::SomCommport1 = LeesByte(ini, "SOM", "commport1", 0);
  v::SelMeerBussen = ini.ReadBool(I, "selmeerbussen", false);
  v::SelLocBus = LeesByte(ini, I, "sellocbus", 0);
  v::SelFunBus = LeesByte(ini, I, "selfunbus", 0);
  v::SelBztBus = LeesByte(ini, I, "selbztbus", 0);
  v::SelRhaus = ini.ReadBool(I, "selrhaus", false);
  v::SelRhausAuto = ini.ReadBool(I, "selrhausauto", true);
  v::SelRhausUhr = LeesByte(ini, I, "selrhausuhr", 0);
  v::SelRhausFeedback = ini.ReadBool(I, "selrhausfeedback", false);
  v::MarklinNoFunc = ini.ReadBool("Marklin", "nofunc", false);
  v::MarklinMintLoc = LeesWord(ini, "Marklin", "mintloc", 60);
  v::MarklinMintWis = LeesWord(ini, "Marklin", "mintwis", 90);
  v::MarklinMintAll = LeesWord(ini, "Marklin", "mintall", 10);
  v::MarklinLocVrij = LeesByte(ini, "Marklin", "locvrij", 0);
  v::LenzLiUsb = ini.ReadBool("Lenz", "LIUSB", false);
  v::LenzMm = ini.ReadBool("Lenz", "MM", false);
  v::LenzMmLocFunc = ini.ReadBool("Lenz", "MMLocFunc", false);
  v::LenzVersie = LeesByte(ini, "Lenz", "Versie", 20);
  v::LenzMaxTime = LeesWord(ini, "Lenz", "MaxTime", 300);
  v::LenzBugOpl = LeesByte(ini, "Lenz", "BugOpl", 0);
  v::LenzIoMin = LeesByte(ini, "Lenz", "IOMin", 5);
  v::Lenz78to76 = ini.ReadBool("Lenz", "78to76", false);
  v::HccmKortSluit = ini.ReadBool("HCCM", "KortSluit", true);
  v::HccmTimeout = ini.ReadBool("HCCM", "TimeOut", true);
  v::HccmStopSluit = ini.ReadBool("HCCM", "StopSluit", true);
  v::HccmVanafV10 = ini.ReadBool("HCCM", "VanafV10", false);
  v::HccmIokAnders = ini.ReadBool("HCCM", "iokanders", false);
  v::IbBaudVast = ini.ReadBool("IB", "BaudVast", false);
  v::DinVersie = LeesByte(ini, "DIN", "Versie", 21);
  v::EpProtocolWacht = LeesByte(ini, "EP", "protocolwacht", 50);
  v::EcosIp = ini.ReadString("ecos", "ip", "192.168.1.1");
  v::EcosPoort = ini.ReadInteger("ecos", "poort", 15471);
  v::EcosOvernemen = ini.ReadBool("ecos", "overnemen", false);
  v::DdwIp = ini.ReadString("DDW", "ip", "127.0.0.1");
  v::DdwPoort = ini.ReadInteger("DDW", "poort", 4303);
  v::LnOnlyDcc28 = ini.ReadBool("LN", "onlydcc28", false);
  // Seconds; kept within a range whose milliseconds fit the component's field.
  v::LnSlotVrijNa = std::clamp(ini.ReadInteger("LN", "slotvrijna", 0), 0, 2000000);
  v::LnKeren = ini.ReadBool("LN", "keren", false);
  v::LnFuncFormaat = LeesByte(ini, "LN", "funcformaat", 0);
  v::LnFuncBeperkt = ini.ReadBool("LN", "funcbeperkt", false);
  v::LnCheckCts = ini.ReadBool("LN", "checkcts", true);
  v::MasStatusMessages = ini.ReadBool("MAS", "statusmessages", true);
}

bool TCentraleLink::IsVerbonden(TPoort Poort) const {
  switch (Poort) {
    case TPoort::Digitaal: return com_digitaal->IsVerbonden();
    case TPoort::Hccm: return com_hccm->IsVerbonden();
    case TPoort::Hsi88: return com_hsi88->IsVerbonden();
    case TPoort::Som: return com_som->IsVerbonden();
  }
  return false;
}

void TCentraleLink::WisLocFuncties() { com_digitaal->WisLocFuncties(); }

// The result starts as true and is cleared by each failed opening; a failure does not throw, so
// the remaining steps still run.
bool TCentraleLink::InitCommPoorten(bool Openen) {
  bool resultaat = true;
  // Closing comes first so that the set-up starts from closed ports. For a connected command
  // station it also restores the CTS flags, which the LocoNet set-up reads.
  SluitCommPoorten(false);
  // The effective kind, so the exception for 10 below also holds for the chosen kinds 11 and 16.
  // CommInstellen gets the chosen kind instead, because it needs the difference.
  const uint8_t ds = u_varia::DigitaalSysteem;
  // Outside the NT line every serial set-up also opens the ports.
  if (!Openen && !omgeving_.IsNT() && ds != 10 && ds != 12 && ds != 15) Openen = true;

  // Kind 5 has no component to set up, and so no loco functions either.
  if (ds != 5) {
    CommInstellen(*com_digitaal, u_varia::IngesteldDigitaalSysteem, Openen, resultaat);
    // The second port depends on the first: it is set up only when the ports are to be opened and
    // the command station really connected.
    if (Openen && u_varia::HccmWisProt && com_digitaal->IsVerbonden()) {
      // Because this is not com_digitaal, CommInstellen uses CommPort2 and BaudRate2 for it.
      CommInstellen(*com_hccm, 3, Openen, resultaat);
      // The HCCM port never stays open alone.
      if (com_hccm->IsVerbonden() && !com_digitaal->IsVerbonden()) com_hccm->SluitVerbinding();
    }
    MaxLocFuncties = com_digitaal->GetMaxLocFuncties("");
  } else {
    MaxLocFuncties = 0;
  }

  if (Openen) {
    // The feedback and OM32 ports are only worth opening beside a working command station. Kind 5
    // never connects one, so there a configured port is enough.
    auto bruikbaar = [this, ds] {
      return com_digitaal->IsVerbonden() || (ds == 5 && u_varia::CommPort != 0 && !u_varia::NoCommPrt);
    };
    // Catches the error per port: after a failed HSI-88 the OM32 port is still tried, and only the
    // result remembers the failure.
    auto open = [&resultaat](TToviCom& com, const char* naam) {
      try {
        com.OpenVerbinding();
      } catch (const std::exception&) {
        platform::Bericht(std::string("Fout bij het openen van compoort (") + naam + ")! (" +
                              com.Poort().Instellingen.Poort + ")",
                          platform::BerichtSoort::Fout);
        resultaat = false;
      }
    };
    if (bruikbaar() && omgeving_.IsHsi88InGebruik()) open(*com_hsi88, "HSI-88 interface");
    // Port number 0 means that none is chosen.
    if (bruikbaar() && omgeving_.IsOm32InGebruik() && u_varia::SomCommport1 > 0) {
      com_som->SetDigitaalSysteem(10);
      com_som->Poort().Instellingen.Poort = "com" + std::to_string(u_varia::SomCommport1);
      // The port name must be in the settings before they are applied, and both must be done
      // before the opening.
      com_som->Poort().PasToe();
      open(*com_som, "OM32 Serial");
    }
  }
  return resultaat;
}

// Runs in a fixed order: close, clear the options, select the kind, apply the free settings, then
// port name and rate, and last the opening. When no port is configured it stops after the free
// settings, with the component set up but closed.
void TCentraleLink::CommInstellen(TToviCom& Com, uint8_t Systeem, bool& Openen, bool& Resultaat) {
  namespace v = u_varia;
  if (Com.IsVerbonden()) Com.SluitVerbinding();

  // The options the kinds below may set start from nothing.
  Com.TestModus = v::TestModus;
  // Each kind sets only its own options. Without this reset, a change from Lenz to another kind
  // would leave the Lenz options on.
  Com.MarklinMintLoc = 0;
  Com.MarklinMintWis = 0;
  Com.MarklinMintAll = 0;
  Com.MarklinLocVrij = 0;
  Com.LenzMmLocFunc = false;
  Com.LenzLiUsb = false;
  Com.LenzMm = false;
  Com.ZetLenzVersie(0);
  Com.IBBaudVast = false;
  Com.DinLogAlles = false;
  Com.ZetDinWdq(false);

  // The case numbers are those of the settings, the arguments of SetDigitaalSysteem those of the
  // component. They often differ: setting 3 becomes 4, setting 4 becomes 3 and setting 9 becomes
  // 6.
  switch (Systeem) {
    // 0 is the default when nothing was chosen and is treated as 1.
    case 0:
    case 1:
      Com.SetDigitaalSysteem(1);
      Com.SelMeerBussen = v::SelMeerBussen;
      Com.SelLocBus = v::SelLocBus;
      Com.SelFunBus = v::SelFunBus;
      Com.SelBztBus = v::SelBztBus;
      Com.SelRhaus = v::SelRhaus;
      Com.SelRhausAuto = v::SelRhausAuto;
      Com.SelRhausUhr = v::SelRhausUhr;
      Com.SelRhausFeedback = v::SelRhausFeedback;
      // Limited to 1000 before the cast, so a negative or large setting cannot wrap in the 16-bit
      // field.
      Com.SelCheckNood = static_cast<uint16_t>(std::clamp(v::SelCheckNood, 0, 1000));
      break;
    case 2:
      Com.SetDigitaalSysteem(2);
      if (v::MarklinNoFunc) Com.MarklinGeenFuncties();
      break;
    case 3:
      Com.SetDigitaalSysteem(4);
      Com.HCCMKortSluit = v::HccmKortSluit;
      Com.HCCMTimeOut = v::HccmTimeout;
      Com.HCCMStopSluit = v::HccmStopSluit;
      break;
    case 4:
      Com.SetDigitaalSysteem(3);
      Com.LenzMmLocFunc = v::LenzMmLocFunc;
      Com.LenzLiUsb = v::LenzLiUsb;
      Com.LenzMm = v::LenzMm;
      Com.ZetLenzVersie(static_cast<uint8_t>(std::clamp(v::LenzVersie, 0, 255)));
      break;
    case 6:
    case 14:
      Com.SetDigitaalSysteem(Systeem == 6 ? 5 : 15);
      Com.IBBaudVast = v::IbBaudVast;
      Com.IBBytePauze = v::IbSleep;
      break;
    case 7:
      Com.DinLogAlles = v::DinLogAll;
      Com.ZetDinVersie(static_cast<uint8_t>(std::clamp(v::DinVersie, 0, 255)));
      Com.ZetDinWdq(v::IsWdqDatabase);
      Com.SetDigitaalSysteem(7);
      break;
    case 8:
      Com.SetDigitaalSysteem(8);
      break;
    case 9:
      Com.SetDigitaalSysteem(6);
      // This kind uses a fixed rate whatever the IB setting says.
      Com.IBBaudVast = true;
      Com.IBBytePauze = v::IbSleep;
      break;
    case 10:
    case 11:
    case 16:
      // Gives 11 for 10, 12 for 11 and 17 for 16; all three share the host and port from the ecos
      // settings.
      Com.SetDigitaalSysteem(Systeem == 10 ? 11 : Systeem == 11 ? 12 : 17);
      Com.EcosZetHost(v::EcosIp);
      Com.EcosZetPoort(v::EcosPoort);
      break;
    case 12:
      Com.SetDigitaalSysteem(13);
      Com.SRCPZetHost(v::DdwIp);
      Com.SRCPZetPoort(v::DdwPoort);
      break;
    case 13:
      Com.ZetLNAlleenDcc28(v::LnOnlyDcc28);
      Com.SetDigitaalSysteem(14);
      // CentraleHandshakeStap clears CtsControle when a station answered with the handshake
      // switched off. While it is cleared, a new set-up switches the handshake off straight away.
      if (!CtsControle) Com.SchakelCTSUit();
      break;
    case 15:
      Com.SetDigitaalSysteem(16);
      break;
    case 5:
      break;
    default:
      platform::ToonMelding("Tf_mdi.CommInstellen: aanvullen!");
      break;
  }

  // Has to follow the switch, because it chooses by the kind the component has just been given.
  CommInstVrijTeWijzigen(Com);
  // The control cycle switches the Massoth status messages on when it needs them.
  if (v::DigitaalSysteem == 15) MassothZetModus(*com_digitaal, false);
  // The autostart timer and its button "Simuleer bezetmelding" are off.
  if (&Com == com_digitaal.get()) omgeving_.ZetTestKnop(false);

  // This also holds for the kinds reached by host and port: with CommPort 0 they are set up but
  // not opened.
  if (v::CommPort == 0 || v::NoCommPrt) {
    AutostartBezig = false;
    return;
  }
  if (Systeem == 5) return;

  platform::TVerbindingsInstellingen& inst = Com.Poort().Instellingen;
  const bool hoofd = &Com == com_digitaal.get();
  inst.Poort = "com" + std::to_string(hoofd ? v::CommPort : v::CommPort2);
  switch (Systeem) {
    case 0: case 1: case 2: case 3: case 4: case 6: case 7: case 9: case 13: case 14: {
      const int baud = hoofd ? v::BaudRate : v::BaudRate2;
      // The kinds not listed above keep the rate the component already has.
      if (IsBekendeBaud(baud)) {
        inst.Baud = baud;
      } else {
        platform::ToonMelding("Onbekende baudrate: " + std::to_string(baud) + "!");
        // A rate such as 14400 gives the message and then 2400; the set-up goes on and Resultaat
        // is not cleared.
        inst.Baud = 2400;
      }
      break;
    }
    default:
      break;
  }
  // Name and rate are applied together, before the opening that uses them.
  Com.Poort().PasToe();

  if (Openen) {
    // The exception stops here, so InitCommPoorten can go on and learns of the failure through
    // Resultaat and IsVerbonden.
    try {
      Com.OpenVerbinding();
    } catch (const std::exception& e) {
      platform::Bericht("Fout bij het openen van compoort! (" + inst.Poort + " \"" + e.what() + "\")",
                        platform::BerichtSoort::Fout, platform::mbOK, kHelpPoortOpen);
      Resultaat = false;
    }
  }
}

void TCentraleLink::CommInstVrijTeWijzigen(TToviCom& Com) {
  namespace v = u_varia;
  // These are the component's numbers, not those of the settings: Lenz is 3 here and 4 in
  // CommInstellen.
  switch (Com.DigitaalSysteem()) {
    case 2:
      Com.MarklinMintLoc = v::MarklinMintLoc;
      Com.MarklinMintWis = v::MarklinMintWis;
      Com.MarklinMintAll = v::MarklinMintAll;
      Com.MarklinLocVrij = v::MarklinLocVrij;
      break;
    case 3:
      Com.LenzMaxTime = v::LenzMaxTime;
      Com.LenzBugOpl = v::LenzBugOpl;
      Com.LenzIoMin = v::LenzIoMin;
      Com.Lenz78to76 = v::Lenz78to76;
      break;
    case 8:
      Com.EPProtocolWacht = v::EpProtocolWacht;
      break;
    case 11:
    case 12:
    case 17:
      Com.EcosOvernemen = v::EcosOvernemen;
      break;
    case 14:
      // Clamped again because the global may have been changed since LeesCommInstellingen read it.
      Com.ZetLNSlotVrijNa(std::clamp(v::LnSlotVrijNa, 0, 2000000));
      Com.LNKeren = v::LnKeren;
      Com.LNFuncFormaat = v::LnFuncFormaat;
      Com.LNFuncBeperkt = v::LnFuncBeperkt;
      break;
    case 16:
      MassothZetModus(Com, v::MasStatusMessages);
      break;
    case 4:
      Com.HCCMVanafV10 = v::HccmVanafV10;
      Com.HCCMIOKAnders = v::HccmIokAnders;
      break;
    // Kinds without free settings are listed so that the message below appears only for an unknown
    // number.
    case 1:
    case 5:
    case 6:
    case 7:
    case 13:
    case 15:
      break;
    default:
      // With kind 5 no component kind was selected, so an unknown number is no reason for a
      // message.
      if (v::DigitaalSysteem != 5) platform::ToonMelding("Tf_mdi.CommInstVrijTeWijzigen: aanvullen!");
      break;
  }
}

void TCentraleLink::MassothZetModus(TToviCom& Com, bool Aan) {
  // An unchanged mode is not sent again, so callers may repeat the call freely.
  if (Com.MassothModus == Aan) return;
  Com.MassothModus = Aan;
  // With the power off or the port closed only the mode is stored, and nothing is sent.
  if (Com.StroomAan && Com.IsVerbonden()) Com.MassothStuurModus();
}

void TCentraleLink::SluitCommPoorten(bool Forceer) {
  // Every port is closed even when closing another raised a link error.
  auto sluit = [this](TToviCom& com) {
    try {
      com.SluitVerbinding();
    } catch (const std::exception& e) {
      // The error is logged and goes no further, so the ports after this one still get their turn.
      omgeving_.SchrijfLog(0x40, std::string("Fout bij sluiten compoort: ") + e.what());
    }
  };
  // Forceer also calls the closing on a component that reports no link, and resets the state that
  // goes with it.
  if (Forceer || com_digitaal->IsVerbonden()) {
    sluit(*com_digitaal);
    com_digitaal->WisLocFuncties();
    // The next opening tries the CTS handshake afresh, even if this station turned out not to use
    // it.
    CtsControle = true;
    CtsUit = false;
  }
  for (TToviCom* com : {com_hccm.get(), com_hsi88.get(), com_som.get()})
    if (Forceer || com->IsVerbonden()) sluit(*com);
}

// Only sets or clears the deadline in CtsControleMoment; it does not close the link itself.
void TCentraleLink::com_digitaalCTSChange(bool OnOff) {
  if (u_varia::IngesteldDigitaalSysteem != 13) return;
  const int64_t nu = u_tick::GeefTickCount();
  const bool verbonden = omgeving_.IsVerbonden(TPoort::Digitaal);
  if (omgeving_.CentraleVensterOpen() && u_varia::TestModus && verbonden && CtsControle) {
    if (!OnOff) {
      omgeving_.CentraleVensterRegel(2, "CTS: uit");
    } else if (CtsControleMoment != u_tick::kNietGewapend && nu + kCtsWachtMs - CtsControleMoment >= 0) {
      omgeving_.CentraleVensterRegel(2, "CTS: aan (na " + std::to_string(nu + kCtsWachtMs - CtsControleMoment) + ")");
    }
  }
  if (OnOff) {
    // CTS came back, so the wait ends; a later drop gets the full time again.
    CtsControleMoment = u_tick::kNietGewapend;
  } else if (!verbonden || u_varia::NoCommPrt || !CtsControle) {
    // Without a link, a port or the handshake, a CTS that is off means nothing, so no deadline may
    // stay behind.
    CtsControleMoment = u_tick::kNietGewapend;
  } else if (CtsControleMoment == u_tick::kNietGewapend) {
    // Set only when none is running. Off at 10000 and reported again at 11000 keeps 12000;
    // otherwise repeated reports would keep pushing the deadline away.
    CtsControleMoment = nu + kCtsWachtMs;
  }
}

}  // namespace u_centralelink

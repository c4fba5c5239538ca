// The frame of the component: set-up per system, opening and closing, the
// connection test, the initial handshake and the generic send.
#include "stationhulp.h"

using namespace ToviComm;
using namespace stationtest;

using Frame = StationProef;

TEST_F(Frame, PortSettingsPerSystem) {
  // One row of expected port settings. The fields follow the order of the checks below, apart from
  // the data bits and the input buffer, which are the same for every row.
  struct Geval {
    uint8_t systeem;
    int baud, stopBits;
    platform::TPariteit pariteit;
    bool handshake, dtr, rts;
    int uitBuffer;
    int leesConstante;
  };
  using P = platform::TPariteit;
  const Geval gevallen[] = {
      {1, 9600, 2, P::Geen, false, false, false, 1024, 150},
      {2, 2400, 2, P::Geen, true, true, false, 1024, 150},
      {3, 9600, 1, P::Geen, true, false, false, 1024, 150},
      {4, 9600, 1, P::Geen, false, true, false, 1024, 100},
      {5, 2400, 2, P::Geen, true, false, false, 512, 150},
      {6, 2400, 2, P::Geen, true, false, false, 512, 150},
      {15, 2400, 2, P::Geen, true, false, false, 512, 150},
      {7, 19200, 1, P::Oneven, false, false, false, 1024, 150},
      {8, 9600, 1, P::Geen, false, false, false, 1024, 150},
      {9, 9600, 1, P::Geen, true, true, true, 1024, 150},
      {10, 19200, 2, P::Oneven, false, false, false, 1024, 150},
      {14, 19200, 1, P::Geen, true, false, false, 512, 150},
      {16, 57600, 1, P::Geen, true, false, false, 1024, 150},
  };
  // All rows run on one component, so they also prove that nothing of the previous system lingers:
  // 8 comes after 7 and must bring the parity back from odd to none, and 7 must bring the output
  // buffer back from 512 to 1024.
  for (const Geval& g : gevallen) {
    com->SetDigitaalSysteem(g.systeem);
    const platform::TVerbindingsInstellingen& i = poort->Instellingen;
    EXPECT_EQ(i.Baud, g.baud) << int(g.systeem);
    EXPECT_EQ(i.DataBits, 8);
    EXPECT_EQ(i.StopBits, g.stopBits) << int(g.systeem);
    EXPECT_EQ(i.Pariteit, g.pariteit) << int(g.systeem);
    // Parity checking is expected exactly where a parity is set.
    EXPECT_EQ(i.PariteitControle, g.pariteit != P::Geen) << int(g.systeem);
    EXPECT_EQ(i.HardwareHandshake, g.handshake) << int(g.systeem);
    EXPECT_EQ(i.DtrAan, g.dtr) << int(g.systeem);
    EXPECT_EQ(i.RtsHandshake, g.rts) << int(g.systeem);
    EXPECT_EQ(i.UitBuffer, g.uitBuffer) << int(g.systeem);
    EXPECT_EQ(i.InBuffer, 1024);
    EXPECT_EQ(i.Tijden.LeesConstante, g.leesConstante) << int(g.systeem);
  }
  EXPECT_EQ(poort->Instellingen.Tijden.SchrijfVermenigvuldiger, 750);
  com->SetDigitaalSysteem(4);
  EXPECT_EQ(poort->Instellingen.Tijden.LeesInterval, 10);
  EXPECT_EQ(poort->Instellingen.Tijden.LeesVermenigvuldiger, 0);
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  com->SetDigitaalSysteem(0);
  EXPECT_TRUE(vanger.Bevat("TToviCom.SetDigitaalSysteem nog aanvullen"));
  EXPECT_EQ(poort->Instellingen.Baud, 9600);  // the common defaults stay; the last rate is kept
  EXPECT_FALSE(poort->Instellingen.HardwareHandshake);
}

TEST_F(Frame, SettingUpASystemForgetsTheLocoCacheAndKeepsThePortName) {
  poort->Instellingen.Poort = "com3";
  com->SetDigitaalSysteem(2);
  // GeefLocFuncStr makes the record of an unknown loco and returns it by reference, so this
  // assignment fills the cache that must be empty later.
  com->GeefLocFuncStr(5).Functies = "A1";
  com->MarklinGeenFuncties();
  // Setting the same system again is enough to reset this state, while the format list is left
  // alone in that case.
  com->SetDigitaalSysteem(2);
  EXPECT_TRUE(com->LocFuncties().empty());
  EXPECT_TRUE(com->MarklinFunctiesToegestaan);
  EXPECT_EQ(poort->Instellingen.Poort, "com3");
  com->SetDigitaalSysteem(15);
  // Systems 15 and 5 use the same port settings; this flag keeps them apart and must fall back
  // when 5 is set.
  EXPECT_TRUE(com->MRDirect);
  com->SetDigitaalSysteem(5);
  EXPECT_FALSE(com->MRDirect);
}

// An ECoS or SRCP system makes its own TCP client with a default port, and IsVerbonden then asks
// that client instead of the serial port. Changing the system removes the client of the old one,
// so a pointer to it must not be kept across SetDigitaalSysteem.
TEST_F(Frame, TcpSystemsOwnTheirClientAndCountAsConnectedThroughIt) {
  com->SetDigitaalSysteem(11);
  // Has to stop the test on failure, because the next lines go through the pointer.
  ASSERT_TRUE(com->EcosClient);
  EXPECT_EQ(com->EcosClient->Instellingen.TcpPoort, "15471");
  com->EcosZetHost("10.0.0.5");
  com->EcosZetPoort(15472);
  EXPECT_EQ(com->EcosClient->Instellingen.Host, "10.0.0.5");
  // The port is passed as a number but kept as text, like the default.
  EXPECT_EQ(com->EcosClient->Instellingen.TcpPoort, "15472");
  EXPECT_FALSE(com->IsVerbonden());
  com->OpenVerbinding();
  EXPECT_TRUE(com->IsVerbonden());
  EXPECT_FALSE(poort->IsOpen());  // the serial port is not used
  EXPECT_TRUE(com->GetVerbindingOke());
  com->SluitVerbinding();
  EXPECT_FALSE(com->IsVerbonden());

  com->SetDigitaalSysteem(13);
  // The client of the old system goes when the new system is set, so the host and port given to it
  // are lost: SRCP starts at its own defaults.
  EXPECT_FALSE(com->EcosClient);
  ASSERT_TRUE(com->SRCPClient);
  EXPECT_EQ(com->SRCPClient->Instellingen.TcpPoort, "4303");
  EXPECT_EQ(com->SRCPClient->Instellingen.Host, "127.0.0.1");
  com->OpenVerbinding();
  EXPECT_TRUE(com->IsVerbonden());
  com->SetDigitaalSysteem(1);
  // The SRCP link was still open here: a change of system drops the client without a separate
  // close.
  EXPECT_FALSE(com->SRCPClient);
}

TEST_F(Frame, ClosingAnEcosLinkWorksOffItsSendListForABoundedTime) {
  Start(11);
  com->EcosZendrij = {"set(1, go)"};  // never drained here
  const int64_t begin = u_tick::GeefTickCount();
  com->SluitVerbinding();
  EXPECT_FALSE(com->IsVerbonden());
  // Only an upper limit: closing may wait a while for the list to be sent, but a list that never
  // empties must not hold it for good.
  EXPECT_LT(u_tick::GeefTickCount() - begin, 10000);
}

TEST_F(Frame, OpenFailureOfThePortIsRaised) {
  com->SetDigitaalSysteem(1);
  poort->OpenFout = "Geen toegang";
  EXPECT_THROW(com->OpenVerbinding(), platform::EVerbindingsFout);
  // A failed opening leaves the component closed, so the caller may simply try again.
  EXPECT_FALSE(com->IsVerbonden());
}

TEST_F(Frame, GenericSendWritesAndLogsOnlyOnAnOpenLinkWithText) {
  VangTeksten();
  com->SetDigitaalSysteem(1);
  // The result is the number of bytes written, so 0 covers both a closed link and an empty text;
  // neither raises an error.
  EXPECT_EQ(com->Zend(Bytes("8C 35")), 0);  // closed: nothing, no log
  EXPECT_TRUE(logRegels.empty());
  com->OpenVerbinding();
  EXPECT_EQ(com->Zend(""), 0);
  EXPECT_TRUE(poort->Schrijfacties.empty());
  EXPECT_TRUE(logRegels.empty());
  EXPECT_EQ(com->Zend(Bytes("8C 35")), 2);
  EXPECT_EQ(Hex(poort->Geschreven), "8C 35");
  // The raw bytes are logged, not their hex notation.
  EXPECT_EQ(logRegels, (std::vector<std::string>{"1:" + Bytes("8C 35")}));
  // LocoNet and Massoth log their own traffic.
  logRegels.clear();
  Start(14);
  com->Zend(B(0x82));
  EXPECT_TRUE(logRegels.empty());
}

TEST_F(Frame, MarklinSendsKeepTheMinimumGapAndFollowTheSolenoid) {
  com->SetDigitaalSysteem(2);
  com->MarklinMintAll = 40;
  com->OpenVerbinding();
  std::vector<int64_t> momenten;
  // The port calls this at each write, which makes it a clock for the moments of sending. The
  // empty text it returns means that no answer comes in.
  poort->Antwoorder = [&](const std::string&) {
    momenten.push_back(u_tick::GeefTickCount());
    return std::string();
  };
  com->Zend(B(0x21) + B(5));
  // The flag follows the bytes sent: 0x21 with an address sets it and a lone 0x20 clears it.
  EXPECT_TRUE(com->MarklinSolenoideAan);
  com->Zend(B(0x20));
  EXPECT_FALSE(com->MarklinSolenoideAan);
  // Stops the test when a write is missing, because both elements are read next.
  ASSERT_EQ(momenten.size(), 2u);
  // Only the lower limit is fixed: a busy machine may make the gap longer, never shorter than
  // MarklinMintAll.
  EXPECT_GE(momenten[1] - momenten[0], 40);
}

TEST_F(Frame, ConnectionTestOnAClosedLinkIsFalseAndSendsNothing) {
  for (uint8_t s : {1, 2, 3, 4, 5, 8}) {
    com->SetDigitaalSysteem(s);
    EXPECT_FALSE(com->GetVerbindingOke()) << int(s);
  }
  EXPECT_TRUE(poort->Schrijfacties.empty());
  // Neem hands over the calls recorded since the last time and empties the record. Empty here
  // means that no test routine of a system was even started.
  EXPECT_TRUE(com->Neem().empty());
  EXPECT_TRUE(vanger.berichten.empty());
}

TEST_F(Frame, ConnectionTestPerSystem) {
  // HCCM: an unfound rack runs the handshake; a found one must echo 0x80.
  Start(4);
  // Makes the recorded handshakes fail, so GetVerbindingOke returns false after having tried one.
  com->Gelukt = false;
  EXPECT_FALSE(com->GetVerbindingOke());
  EXPECT_EQ(com->Neem(), (std::vector<std::string>{"HCCMInitRek"}));
  com->HCCMRekGevonden = true;
  // The rack counts as found, but no answer is set yet: 0x80 goes out, nothing comes back and the
  // test fails.
  EXPECT_FALSE(com->GetVerbindingOke());
  EXPECT_EQ(Hex(poort->Geschreven), "80");
  ASSERT_FALSE(poort->Leesacties.empty());
  EXPECT_EQ(poort->Leesacties.back(), (std::pair<std::size_t, int>{1, 250}));
  poort->Antwoorder = [](const std::string&) { return B(0x80); };
  EXPECT_TRUE(com->GetVerbindingOke());

  // P50X: binary mode needs the single byte 0x00.
  com->Gelukt = true;
  Start(5);
  com->IBGevonden = true;
  com->IBBinair = true;
  // The answers are used up in order, one for each question, so every call below needs its own.
  com->IBAntwoorden = {B(0x01)};
  EXPECT_FALSE(com->GetVerbindingOke());
  com->IBAntwoorden = {B(0x00)};
  EXPECT_TRUE(com->GetVerbindingOke());
  EXPECT_EQ(com->Neem(), (std::vector<std::string>{"IBZend C4|", "IBZend C4|"}));
  com->IBBinair = false;
  com->IBAntwoorden = {"x"};
  // Outside binary mode the content does not matter; a text that would fail the binary test is
  // enough.
  EXPECT_TRUE(com->GetVerbindingOke());
  com->LNModus = true;
  // Empties the record first, so that the check below shows that LocoNet mode answers true without
  // asking the interface anything.
  com->Neem();
  EXPECT_TRUE(com->GetVerbindingOke());
  EXPECT_TRUE(com->Neem().empty());

  // EDiTS-Pro: the answer to 0xBE must be at most 0x41.
  Start(8);
  // 0x42 and 0x41 lie on both sides of the limit.
  com->EPAntwoorden = {B(0x42)};
  EXPECT_FALSE(com->GetVerbindingOke());
  com->EPAntwoorden = {B(0x41)};
  EXPECT_TRUE(com->GetVerbindingOke());
  EXPECT_FALSE(com->GetVerbindingOke());  // no answer

  // Lenz: the station's version.
  Start(3);
  com->LenzVersie = 0;
  // Version 0 means that the station has not made itself known, so an open port alone is not
  // enough.
  EXPECT_FALSE(com->GetVerbindingOke());
  com->LenzVersie = 3.6;
  EXPECT_TRUE(com->GetVerbindingOke());

  // Märklin: CTS.
  Start(2);
  EXPECT_TRUE(com->GetVerbindingOke());
  poort->Cts = false;
  EXPECT_FALSE(com->GetVerbindingOke());

  Start(7);
  // For system 7 an open link is enough; nothing has to be answered.
  EXPECT_TRUE(com->GetVerbindingOke());
  Start(10);
  // A system without a test of its own counts as not connected and is reported, even though its
  // port is open.
  EXPECT_FALSE(com->GetVerbindingOke());
  EXPECT_TRUE(vanger.Bevat("TToviCom.GetVerbindingOke nog aanvullen!"));
}

TEST_F(Frame, InitialHandshakeKeepsItsErrorText) {
  struct Geval {
    uint8_t systeem;
    std::string fout;
  };
  const Geval gevallen[] = {
      {4, "De seriele kaart kon niet worden geinitialiseerd. Staat het rek wel aan en is de verbindingskabel "
          "juist aangesloten?"},
      {5, "Geen Intellibox of TWIN-Center gevonden!"},
      {6, "Geen Easy Control gevonden!"},
      {15, "MRdirect Pc niet gevonden!"},
      {7, "Geen communicatie met DINAMO mogelijk!"},
      {9, "Geen communicatie met HSI-88 module mogelijk!"},
  };
  // Every handshake in the loop fails, so each row must leave the text of its own system and not
  // that of the row before.
  com->Gelukt = false;
  for (const Geval& g : gevallen) {
    Start(g.systeem);
    EXPECT_FALSE(com->InitSysteem()) << int(g.systeem);
    EXPECT_EQ(com->InitFout(), g.fout);
  }
  com->Gelukt = true;
  Start(5);
  EXPECT_TRUE(com->InitSysteem());
  // A successful handshake also wipes the error text of the earlier failures.
  EXPECT_EQ(com->InitFout(), "");
  // DINAMO and HSI-88 need an open link.
  com->SetDigitaalSysteem(7);
  com->SluitVerbinding();
  com->Neem();
  EXPECT_FALSE(com->InitSysteem());
  // The refusal comes before the handshake: on a closed link no attempt is recorded.
  EXPECT_TRUE(com->Neem().empty());
  // Selectrix forgets the selected bus.
  Start(1);
  com->SelHuidigeBus = 2;
  EXPECT_TRUE(com->InitSysteem());
  EXPECT_EQ(com->SelHuidigeBus, 0xFF);
}

TEST_F(Frame, HccmPortsPulseDtrWhenClosingAndWhenOpeningFast) {
  com->SetDigitaalSysteem(4);
  // Must come after SetDigitaalSysteem, which puts the rate of system 4 at 9600. A rate of 19200
  // at the moment of opening is what asks for the fast mode.
  poort->Instellingen.Baud = 19200;
  std::vector<std::pair<std::string, int64_t>> lijnen;
  // Takes the handler off the port when the test ends, also when an ASSERT leaves early. The
  // handler refers to the local list and the port outlives it, so a later close would write into a
  // vector that is gone. It must be declared after that list, so that it is destroyed first.
  struct Los {
    platform::TNepVerbinding* p;
    ~Los() { p->OnLijn = {}; }
  } los{poort};
  poort->OnLijn = [&](const std::string& l) { lijnen.emplace_back(l, u_tick::GeefTickCount()); };
  com->OpenVerbinding();
  EXPECT_TRUE(com->HCCMSnel);
  // Opening notes the fast mode in HCCMSnel and brings the port back to 9600, so the setting no
  // longer shows which mode was asked for.
  EXPECT_EQ(poort->Instellingen.Baud, 9600);
  ASSERT_EQ(lijnen.size(), 1u);  // not open yet: no pulse
  EXPECT_EQ(lijnen[0].first, "OPEN");

  lijnen.clear();
  com->SluitVerbinding();
  ASSERT_EQ(lijnen.size(), 3u);
  EXPECT_EQ(lijnen[0].first, "DTR0");
  EXPECT_EQ(lijnen[1].first, "DTR1");
  EXPECT_EQ(lijnen[2].first, "DICHT");
  // DTR has to stay low for at least 250 ticks. The upper limit shows that the pulse adds hardly
  // any time of its own.
  EXPECT_GE(lijnen[1].second - lijnen[0].second, 250);
  EXPECT_LT(lijnen[1].second - lijnen[0].second, 270);

  // Opening an open port at 19200 pulses it too.
  com->OpenVerbinding();
  // Set again because the previous opening put the rate back to 9600; without it there would be no
  // pulse.
  poort->Instellingen.Baud = 19200;
  lijnen.clear();
  com->OpenVerbinding();
  // Just DTR0 and DTR1: the port is already open, so no OPEN comes with them. The next line uses
  // at(), which throws if the list is empty, as this check does not stop the test.
  EXPECT_EQ(lijnen.size(), 2u);
  EXPECT_EQ(lijnen.at(0).first, "DTR0");
}

TEST_F(Frame, ClosingSwitchesThePowerOffAndTheP50xRateBack) {
  std::vector<std::string> ib;
  com->OnIBAddTekst = [&](const std::string& t) { ib.push_back(t); };
  Start(5);
  com->IBGevonden = true;
  com->IBBinair = false;
  com->StroomAan = true;
  com->IBBaudIngesteld = 19200;
  // One answer for each command in the order of sending: the empty one belongs to the power
  // command, the text to the rate change.
  com->IBAntwoorden = {"", "Baud rate 19200"};
  com->SluitVerbinding();
  // The power goes off first, while both sides still use the same rate; only then is the interface
  // sent back to the old one.
  EXPECT_EQ(com->Neem(), (std::vector<std::string>{"IBZend |61|zw", "IBZend B19200|"}));
  EXPECT_EQ(ib, (std::vector<std::string>{"<INFO> Wijzig baudrate terug naar 19200 baud",
                                          "Resultaat: Baud rate 19200"}));
  EXPECT_FALSE(com->StroomAan);
  EXPECT_FALSE(com->IBGevonden);
  EXPECT_FALSE(poort->IsOpen());

  // A rate the interface cannot take is named but not sent; a fixed rate is kept.
  ib.clear();
  Start(5);
  com->IBGevonden = true;
  com->IBBaudIngesteld = 14400;
  com->SluitVerbinding();
  EXPECT_EQ(ib, (std::vector<std::string>{"<INFO> Wijzig baudrate terug naar ?? baud"}));
  // The power flag was cleared by the first close, so no power command is expected here either.
  EXPECT_TRUE(com->Neem().empty());
  Start(5);
  com->IBGevonden = true;
  com->IBBaudVast = true;
  com->IBBaudIngesteld = 19200;
  com->SluitVerbinding();
  EXPECT_TRUE(com->Neem().empty());
}

TEST_F(Frame, ABrokenLinkStillClosesAndRaises) {
  Start(1);
  com->StroomAan = true;
  com->GeefLocFuncStr(3);
  poort->Breek("Apparaat verdwenen");
  // The error reaches the caller only after the clean-up: the port is closed and the loco cache is
  // empty, although switching the power off failed.
  EXPECT_THROW(com->SluitVerbinding(), platform::EVerbindingsFout);
  EXPECT_FALSE(poort->IsOpen());
  EXPECT_TRUE(com->LocFuncties().empty());
  // An error of an open link is raised by every operation, never skipped.
  Start(1);
  poort->Breek("Apparaat verdwenen");
  // A broken link still counts as open until it is closed, so IsVerbonden cannot be used to detect
  // a break; the exception of the next operation does that.
  EXPECT_TRUE(com->IsVerbonden());
  EXPECT_THROW(com->Zend(B(0x7F)), platform::EVerbindingsFout);
  std::string waarde;
  EXPECT_THROW(com->SelLocLees(5, waarde), platform::EVerbindingsFout);
}

TEST_F(Frame, CtsEventOnlyWhileTheSystemWantsIt) {
  std::vector<bool> cts;
  com->OnCTSChange = [&](bool aan) { cts.push_back(aan); };
  Start(14);
  poort->ZetCts(false);
  poort->ZetCts(true);
  EXPECT_EQ(cts, (std::vector<bool>{false, true}));
  com->SchakelCTSUit();
  // SchakelCTSUit also takes the handshake off the port, so a low CTS no longer holds the
  // transmitter.
  EXPECT_FALSE(poort->Instellingen.HardwareHandshake);
  poort->ZetCts(false);
  EXPECT_EQ(cts.size(), 2u);
  Start(1);
  poort->ZetCts(true);
  // System 1 uses no hardware handshake, so a real change of the line, low to high, raises nothing
  // and the count stays at 2.
  EXPECT_EQ(cts.size(), 2u);
}

TEST_F(Frame, KanZendenFollowsTheHeldTransmitter) {
  com->SetDigitaalSysteem(5);
  poort->Gehouden = true;
  // A closed port has nothing to wait for, so the answer is true even though the transmitter is
  // held. It therefore does not prove that there is a link.
  EXPECT_TRUE(com->KanZenden());  // closed
  com->OpenVerbinding();
  EXPECT_FALSE(com->KanZenden());
  poort->Gehouden = false;
  EXPECT_TRUE(com->KanZenden());
  poort->Cts = false;  // hardware handshake: CTS low holds the transmitter
  EXPECT_FALSE(com->KanZenden());
}

TEST_F(Frame, EventsAreRaisedOnlyWhenAssigned) {
  // No handler is set for these five calls; they must return quietly instead of calling an empty
  // std::function, which would throw.
  com->VuurSelDoeIets(1, 2);
  com->AlgTekst(aaFout, "x");
  com->CommLogging(clFout, "x");
  com->VuurIBDoeIets(TIBAktie{}, 0, 0, 0, 0);
  com->VuurEcosDoeIets(TEcosActie{}, 0, 0, 0, nullptr);
  int geteld = 0;
  com->OnSelDoeIets = [&](uint8_t a, uint8_t w) { geteld += a + w; };
  com->VuurSelDoeIets(1, 2);
  // 1 + 2 from the second call only: the first one, made before the handler was set, is not kept
  // and delivered later.
  EXPECT_EQ(geteld, 3);
  // The unfinished routines leave a note on the log event.
  VangTeksten();
  // A component of its own, without the fixture around it. The function passed in makes the
  // connection for every kind asked for, and the component takes ownership of what it returns.
  ToviComm::TToviCom kaal([](platform::TVerbindingSoort) {
    return std::unique_ptr<platform::TVerbinding>(new platform::TNepVerbinding);
  });
  std::vector<std::string> log;
  // Writes the kind as a number before the text, so a failing check shows which sort of note was
  // left.
  kaal.OnCommLogging = [&](TComLog s, const std::string& t) { log.push_back(std::to_string(s) + ":" + t); };
  // The ECoS routines are built: they leave no such note.
  kaal.EcosStopAlleVolgen();
  EXPECT_TRUE(log.empty());
}

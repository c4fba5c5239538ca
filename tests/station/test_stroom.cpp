// Track power, the emergency-stop state, the CTS check, feedback polling and
// the accessory release.
#include <QTimer>

#include "stationhulp.h"

using namespace ToviComm;
using namespace stationtest;

namespace {
using Regels = std::vector<std::string>;
// Answers every Selectrix read frame with the given value.
std::function<std::string(const std::string&)> SelCentrale(uint8_t waarde) {
  // Reads have the top bit of the address byte clear: 7F 20 reads address 127 and gets the value,
  // FF FF writes to it and gets no answer. The value is captured by copy because the function
  // outlives this call.
  return [waarde](const std::string& frame) {
    return frame.size() == 2 && static_cast<uint8_t>(frame[0]) < 0x80 ? B(waarde) : std::string();
  };
}
}  // namespace

using Stroom = StationProef;

// Power on writes FF to address 127 and reads it back with 7F 20. A value of FF means it was
// taken. With 00 the write is repeated once, without another read, and the result is still true.
TEST_F(Stroom, SelectrixPowerOnRepeatsWhenTheCentralUnitDidNotTakeIt) {
  Start(1);
  poort->Antwoorder = SelCentrale(0xFF);
  com->SelNoodstop = true;
  EXPECT_TRUE(com->SysteemAan());
  EXPECT_EQ(Hex(poort->Geschreven), "FF FF 7F 20");
  EXPECT_FALSE(com->SelNoodstop);
  EXPECT_TRUE(com->StroomAan);

  poort->Geschreven.clear();
  poort->Antwoorder = SelCentrale(0x00);
  EXPECT_TRUE(com->SysteemAan());
  EXPECT_EQ(Hex(poort->Geschreven), "FF FF 7F 20 FF FF");

  poort->Geschreven.clear();
  // Power off must also forget the selected bus, so it starts from a known other value to show the
  // change to FF.
  com->SelHuidigeBus = 1;
  com->SysteemUit();
  EXPECT_EQ(Hex(poort->Geschreven), "FF 00");
  EXPECT_TRUE(com->SelNoodstop);
  EXPECT_EQ(com->SelHuidigeBus, 0xFF);
  EXPECT_FALSE(com->StroomAan);
}

// Without CTS nothing may be written and the power state must stay off, or the next attempt would
// be taken for a repeat and left out.
TEST_F(Stroom, MarklinGoAndStopOnlyOnceAndOnlyWithCts) {
  Start(2);
  poort->Cts = false;
  EXPECT_FALSE(com->SysteemAan());
  EXPECT_FALSE(com->StroomAan);
  EXPECT_EQ(poort->Geschreven, "");
  poort->Cts = true;
  EXPECT_TRUE(com->SysteemAan());
  EXPECT_TRUE(com->SysteemAan());
  EXPECT_EQ(Hex(poort->Geschreven), "60");
  // Power on holds back locomotive commands at least 48 ms longer than accessory commands.
  EXPECT_GE(com->MarklinVolgendeLoc - com->MarklinVolgendeWissel, 48);
  std::vector<int64_t> momenten;
  // Used here as a hook on the write: it notes the moment each frame goes out and answers nothing.
  poort->Antwoorder = [&](const std::string&) {
    momenten.push_back(u_tick::GeefTickCount());
    return std::string();
  };
  // Read before switching off, because that command moves the time forward itself.
  const int64_t locTijd = com->MarklinVolgendeLoc;
  com->SysteemUit();
  com->SysteemUit();
  EXPECT_EQ(Hex(poort->Geschreven), "60 61");
  ASSERT_EQ(momenten.size(), 1u);
  EXPECT_GE(momenten[0], locTijd);  // waited for the loco gap of power on
  EXPECT_GE(com->MarklinVolgendeLoc, momenten[0] + com->MarklinMintLoc);
}

// Both directions are called twice. Systems 3, 14 and 16 send once, since the state is already
// right, while 11 and 13 send each time. Systems 4, 7, 8 and 9 send nothing but still keep the
// power state.
TEST_F(Stroom, PowerCommandsOfTheQueuedProtocols) {
  struct Geval {
    uint8_t systeem;
    Regels aan, uit;
  };
  const Geval gevallen[] = {
      {3, {"LenzZend 21 81"}, {"LenzZend 21 80"}},
      {14, {"LNZend 83"}, {"LNZend 82"}},
      {16, {"MassothZend 16"}, {"MassothZend 17"}},
      {11, {"EcosOpdracht 2 1 go", "EcosOpdracht 2 1 go"}, {"EcosOpdracht 2 1 stop", "EcosOpdracht 2 1 stop"}},
      {13, {"SRCPZend 1 SET 1 POWER ON", "SRCPZend 1 SET 1 POWER ON"},
       {"SRCPZend 1 SET 1 POWER OFF", "SRCPZend 1 SET 1 POWER OFF"}},
      {4, {}, {}}, {7, {}, {}}, {8, {}, {}}, {9, {}, {}},
  };
  for (const Geval& g : gevallen) {
    Start(g.systeem);
    EXPECT_TRUE(com->SysteemAan());
    EXPECT_TRUE(com->SysteemAan());
    EXPECT_TRUE(com->StroomAan);
    EXPECT_EQ(com->Neem(), g.aan) << int(g.systeem);
    com->SysteemUit();
    com->SysteemUit();
    EXPECT_FALSE(com->StroomAan);
    EXPECT_EQ(com->Neem(), g.uit) << int(g.systeem);
  }
  // Checked before system 10 is started, as that one does produce a message in both directions.
  EXPECT_TRUE(vanger.berichten.empty());
  Start(10);
  com->SysteemAan();
  com->SysteemUit();
  EXPECT_TRUE(vanger.Bevat("TToviCom.SysteemAan: aanvullen!"));
  EXPECT_TRUE(vanger.Bevat("TToviCom.SysteemUit: aanvullen!"));
}

TEST_F(Stroom, XpressNetPowerTexts) {
  std::vector<std::string> lenz;
  com->OnLenzAddTekst = [&](const std::string& t) { lenz.push_back(t); };
  Start(3);
  com->SysteemAan();
  EXPECT_TRUE(lenz.empty());  // kind 2048 not wanted
  // Switching off in between is needed: a second power on in a row sends nothing for this system,
  // and so would give no text either.
  com->SysteemUit();
  com->LenzTekstFilter = 2048;
  com->SysteemAan();
  com->SysteemUit();
  EXPECT_EQ(lenz, (Regels{"- uit: zet systeem aan", "- uit: zet systeem uit"}));
}

// The skip holds for one command in either direction, and then lets commands through again. The
// skipped power on still reports success, so the caller carries on as usual.
TEST_F(Stroom, SrcpSkipsOnePowerCommandAfterTheServerSwitchedItself) {
  Start(13);
  com->SRCPSlaStroomOver();
  EXPECT_TRUE(com->SysteemAan());
  EXPECT_TRUE(com->Neem().empty());
  EXPECT_TRUE(com->SRCPStroomDoorlaten);
  com->SRCPSlaStroomOver();
  com->SysteemUit();
  EXPECT_TRUE(com->Neem().empty());
  com->SysteemUit();
  EXPECT_EQ(com->Neem(), (Regels{"SRCPZend 1 SET 1 POWER OFF"}));
}

TEST_F(Stroom, P50xPowerByCommandSet) {
  std::vector<std::string> ib;
  com->OnIBAddTekst = [&](const std::string& t) { ib.push_back(t); };
  Start(5);
  // The held line stands for an interface that is not ready: power on fails and the state stays
  // off.
  poort->Gehouden = true;
  EXPECT_FALSE(com->SysteemAan());
  EXPECT_FALSE(com->StroomAan);
  poort->Gehouden = false;

  // Old P50 commands, once each way; power off only with the interface found.
  EXPECT_TRUE(com->SysteemAan());
  EXPECT_TRUE(com->SysteemAan());
  // This switch-off leaves no trace in the list below, because the interface has not been found
  // yet.
  com->SysteemUit();
  EXPECT_EQ(com->Neem(), (Regels{"IBZend |60|zw"}));
  com->IBGevonden = true;
  // Set by hand, so that the next switch-off finds the power on.
  com->StroomAan = true;
  com->SysteemUit();
  EXPECT_EQ(com->Neem(), (Regels{"IBZend |61|zw"}));

  // Binary: the reply is checked.
  com->IBBinair = true;
  // Reply 06 means the command arrived but the power stays off. The call still returns true, so a
  // caller has to look at StroomAan for the real state.
  com->IBAntwoorden = {B(0x06)};
  EXPECT_TRUE(com->SysteemAan());
  EXPECT_FALSE(com->StroomAan);
  EXPECT_TRUE(vanger.Bevat("De 'power' is uit!"));
  com->IBAntwoorden = {B(0x00)};
  EXPECT_TRUE(com->SysteemAan());
  EXPECT_TRUE(com->StroomAan);
  // 0x63 is 99, a number without a text of its own. The switch-off failed, so the state stays on.
  com->IBAntwoorden = {B(0x63)};
  com->SysteemUit();
  EXPECT_TRUE(com->StroomAan);
  EXPECT_EQ(ib, (Regels{"<FOUT> systeem uitzetten: IB/TC onbekend foutnummer 99!"}));
  EXPECT_EQ(com->Neem(), (Regels{"IBZend A7|", "IBZend A7|", "IBZend A6|"}));

  // LocoNet mode: on sends 0x83, off sends nothing (only a LocoNet station gets 0x82).
  com->IBBinair = false;
  com->StroomAan = false;
  com->LNModus = true;
  com->SysteemAan();
  com->SysteemUit();
  EXPECT_EQ(com->Neem(), (Regels{"LNZend 83"}));
}

// A closed connection is not an emergency stop, whatever the system. System 7 gives no message
// here either, though it does once it is open.
TEST_F(Stroom, EmergencyStopStatePerSystem) {
  for (uint8_t s : {1, 2, 7, 8}) {
    com->SetDigitaalSysteem(s);
    EXPECT_FALSE(com->GetSysteemNoodstop()) << int(s);  // closed
  }
  EXPECT_TRUE(vanger.berichten.empty());
  for (uint8_t s : {3, 4, 5, 6, 15}) {
    Start(s);
    EXPECT_FALSE(com->GetSysteemNoodstop()) << int(s);
  }

  Start(1);
  poort->Antwoorder = SelCentrale(0x80);
  EXPECT_FALSE(com->GetSysteemNoodstop());
  EXPECT_EQ(Hex(poort->Geschreven), "7F 20");
  poort->Antwoorder = SelCentrale(0x00);
  EXPECT_TRUE(com->GetSysteemNoodstop());
  // A central unit that does not answer counts as stopped, so the trains are not assumed to be
  // under control.
  poort->Antwoorder = {};
  EXPECT_TRUE(com->GetSysteemNoodstop());  // no answer

  Start(2);
  EXPECT_FALSE(com->GetSysteemNoodstop());
  poort->Cts = false;
  EXPECT_TRUE(com->GetSysteemNoodstop());

  Start(8);
  // The flag decides the answer of this call, while the question that goes out serves a later one.
  com->EPGestopt = true;
  EXPECT_TRUE(com->GetSysteemNoodstop());
  EXPECT_EQ(com->Neem(), (Regels{"EPZend BE"}));

  Start(7);
  EXPECT_FALSE(com->GetSysteemNoodstop());
  EXPECT_TRUE(vanger.Bevat("TToviCom.GetSysteemNoodstop nog aanvullen!"));
}

// In automatic mode the state comes in through the receive handler, so the test asks nothing and
// waits for nothing. With an interval set it also sends a poll now and then, and treats a lack of
// reports as a stop.
TEST_F(Stroom, SelectrixAutomaticModeWatchesThePowerReportsByTime) {
  Start(1);
  com->SelRhaus = true;
  com->SelRhausAuto = true;
  com->SelZetOntvangst(true);
  // Without an interval the receive handler's state counts.
  com->SelNoodstop = true;
  EXPECT_TRUE(com->GetSysteemNoodstop());
  EXPECT_EQ(poort->Geschreven, "");

  com->SelCheckNood = 250;
  poort->Ontvang(B(127) + B(0x80));
  EXPECT_FALSE(com->SelNoodstop);
  EXPECT_FALSE(com->GetSysteemNoodstop());
  // A single address byte, not the two-byte read frame: the answer comes in later as a report.
  EXPECT_EQ(Hex(poort->Geschreven), "7F");  // polled
  EXPECT_FALSE(com->GetSysteemNoodstop());
  EXPECT_EQ(Hex(poort->Geschreven), "7F");  // not before the poll time
  // No report for longer than interval + 500 ms: stopped.
  const int64_t tot = u_tick::GeefTickCount() + 760;
  while (u_tick::GeefTickCount() < tot) {
  }
  // Puts the next poll a second away, so that the result rests on the age of the last report
  // alone.
  com->SelVolgendePoll = u_tick::GeefTickCount() + 1000;
  EXPECT_TRUE(com->GetSysteemNoodstop());
}

TEST_F(Stroom, CtsCheckWaitsOneSecondAndReportsForXpressNet) {
  Start(1);
  EXPECT_TRUE(com->CheckCTS());
  EXPECT_TRUE(vanger.Bevat("TToviCom.CheckCTS: aanvullen of niet aanroepen"));

  Start(14);
  poort->Gehouden = true;
  // With the check ignored the result is true at once, although the line is still held. Only after
  // this is the wait measured.
  com->NegeerCTS = true;
  EXPECT_TRUE(com->CheckCTS());
  com->NegeerCTS = false;
  const int64_t begin = u_tick::GeefTickCount();
  EXPECT_FALSE(com->CheckCTS());
  EXPECT_GE(u_tick::GeefTickCount() - begin, 1000);

  std::vector<std::string> lenz;
  com->OnLenzAddTekst = [&](const std::string& t) { lenz.push_back(t); };
  Start(3);
  com->LenzTekstFilter = 8192;
  poort->Gehouden = true;
  // Two failed checks give one text, because only a change of state is reported.
  EXPECT_FALSE(com->CheckCTS());
  EXPECT_FALSE(com->CheckCTS());
  EXPECT_EQ(lenz, (Regels{">>> CTS is NIET actief"}));
  // CTS comes back while the check waits.
  QTimer::singleShot(0, [this] { poort->Gehouden = false; });
  EXPECT_TRUE(com->CheckCTS());
  ASSERT_EQ(lenz.size(), 3u);
  EXPECT_EQ(lenz[1], ">>> CTS is actief");
  // The text ends in a measured time, so only its start is compared.
  EXPECT_EQ(lenz[2].rfind(">>> CTS was even niet actief, doch binnen ", 0), 0u) << lenz[2];
  com->SluitVerbinding();
  EXPECT_TRUE(com->CheckCTS());  // closed
}

TEST_F(Stroom, FeedbackRequests) {
  // Märklin: modules 1..31, one or all.
  Start(2);
  // Old content shows that the result is cleared even when the module number is refused and
  // nothing is sent.
  std::string data = "oud";
  com->VraagBezetmelder(0, 0, false, false, data);
  com->VraagBezetmelder(32, 0, false, false, data);
  EXPECT_EQ(poort->Geschreven, "");
  EXPECT_EQ(data, "");
  // Two bytes per module: C5 is C0 + 5 and asks for module 5 alone, 83 is 80 + 3 and asks for
  // modules 1 to 3, so six bytes.
  poort->Antwoorder = [](const std::string& v) { return std::string(v == B(0xC5) ? 2 : 6, 'x'); };
  com->VraagBezetmelder(5, 0, false, false, data);
  EXPECT_EQ(data, "xx");
  com->VraagBezetmelder(3, 0, true, false, data);
  EXPECT_EQ(data, "xxxxxx");
  EXPECT_EQ(Hex(poort->Geschreven), "C5 83");

  // HCCM: module 70 of group 0 as inputs.
  Start(4);
  // The module's value is the second byte of the answer, here 5A. In the request, 86 is 80 + 6,
  // where 6 is what remains of 70 after 64.
  poort->Antwoorder = [](const std::string&) { return B(0x86) + B(0x5A); };
  com->VraagBezetmelder(70, 0, false, true, data);
  EXPECT_EQ(Hex(poort->Geschreven), "86 60");
  EXPECT_EQ(Hex(data), "5A");
  poort->Antwoorder = [](const std::string&) { return B(0x01); };
  com->VraagBezetmelder(3, 2, false, false, data);
  // Only the last write is compared, as the port still holds the earlier request too.
  EXPECT_EQ(Hex(poort->Schrijfacties.back()), "83 52");
  EXPECT_EQ(Hex(data), "FF");  // fewer than two bytes

  // XpressNet: both nibbles through the queue; module 129 does not exist.
  std::vector<std::string> lenz;
  com->OnLenzAddTekst = [&](const std::string& t) { lenz.push_back(t); };
  Start(3);
  com->LenzTekstFilter = 2048;
  // Module 129 leaves no request and no text. Module 1 needs two requests, 80 for the lower and 81
  // for the upper nibble, since one answer covers half a module.
  com->VraagBezetmelder(129, 0, false, false, data);
  com->VraagBezetmelder(1, 0, false, false, data);
  EXPECT_EQ(com->Neem(), (Regels{"LenzZend 42 00 80", "LenzZend 42 00 81"}));
  EXPECT_EQ(lenz, (Regels{"- uit (opvragen bezetmelder): 1 lower nibble", "- uit (opvragen bezetmelder): 1 upper nibble"}));

  // LocoNet: only towards an Intellibox, never for module 0.
  Start(14);
  // Asked before the station is known to be an Intellibox, so this request is left out; only the
  // last of the three calls appears in the list.
  com->VraagBezetmelder(5, 0, false, false, data);
  com->LNIdentiteit = "IB";
  com->VraagBezetmelder(0, 0, false, false, data);
  com->VraagBezetmelder(5, 0, false, false, data);
  EXPECT_EQ(com->Neem(), (Regels{"LNZend ED 0F 01 49 42 13 00 04 00 00 00 00 00 00"}));

  // P50X binary: the poll command; outside binary mode nothing.
  Start(5);
  com->VraagBezetmelder(5, 0, false, false, data);
  com->IBBinair = true;
  com->VraagBezetmelder(5, 0, false, false, data);
  EXPECT_EQ(com->Neem(), (Regels{"IBZend 99|"}));

  // A closed link asks nothing.
  com->SluitVerbinding();
  // Empties the record first, so that anything sent by closing is not taken for a feedback
  // request.
  com->Neem();
  com->VraagBezetmelder(5, 0, false, false, data);
  EXPECT_TRUE(com->Neem().empty());
}

TEST_F(Stroom, AccessoryReleaseThroughTheSystemsCommand) {
  Start(5);
  // Address 0 means that no output is waiting for release, which counts as success.
  EXPECT_TRUE(com->GeefWisselVrij());
  EXPECT_TRUE(com->Neem().empty());
  com->WisselVrijAdres = 12;
  com->WisselVrijUitgang = 1;
  // Makes the recorded command fail. The address must then be kept, so that a later call tries the
  // same output again; it becomes 0 only after success. Both attempts are in the list.
  com->Gelukt = false;
  EXPECT_FALSE(com->GeefWisselVrij());
  EXPECT_EQ(com->WisselVrijAdres, 12);
  com->Gelukt = true;
  EXPECT_TRUE(com->GeefWisselVrij());
  EXPECT_EQ(com->WisselVrijAdres, 0);
  EXPECT_EQ(com->Neem(), (Regels{"IBWissel 12 1 0", "IBWissel 12 1 0"}));
  Start(14);
  com->WisselVrijAdres = 7;
  com->WisselVrijUitgang = 0;
  EXPECT_TRUE(com->GeefWisselVrij());
  EXPECT_EQ(com->Neem(), (Regels{"LNWissel 7 0 0"}));
  Start(16);
  com->WisselVrijAdres = 8;
  EXPECT_TRUE(com->GeefWisselVrij());
  EXPECT_EQ(com->Neem(), (Regels{"MassothWissel 8 0 0"}));
  Start(1);
  // This system has no release command here. The address is cleared all the same, so the caller
  // does not keep waiting for it.
  com->WisselVrijAdres = 9;
  EXPECT_TRUE(com->GeefWisselVrij());
  EXPECT_EQ(com->WisselVrijAdres, 0);
  EXPECT_TRUE(vanger.Bevat("TToviCOM.GeefWisselVrij: aanvullen!"));
}

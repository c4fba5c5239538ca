// Loco commands of every system, read from what the component hands to the
// send routines of the protocols.
#include "stationhulp.h"

using namespace ToviComm;
using namespace stationtest;

namespace {
using Regels = std::vector<std::string>;

// Every test here is a sequence, not a set of separate cases. The component keeps the functions,
// light and direction of earlier calls, so what one call sends depends on the calls before it, and
// moving or removing a call changes the expectations after it.
struct Loc : StationProef {
  std::string resultaat;
  // Takes the recorded send calls out after each command, so a result holds only that command's
  // messages. Selectrix writes straight to the port and is checked through poort->Geschreven
  // instead. In functies a letter names the function (A is F1, M is F13, a backslash F28) and the
  // digit after it its state.
  Regels Stuur(const std::string& code, uint16_t adres, uint8_t snelheid, bool licht, bool vooruit,
               const std::string& functies, const std::string& opties = "") {
    com->Locomotief(code, adres, snelheid, licht, vooruit, functies, opties, resultaat);
    return com->Neem();
  }
};
}  // namespace

TEST_F(Loc, SelectrixWritesOneByteToTheLocoAddress) {
  VangTeksten();
  Start(1);
  EXPECT_TRUE(Stuur("", 12, 10, true, true, "A1").empty());
  // 8C is 0x80 plus address 12. CA is speed 10 (0A) plus 0x40 for the light and 0x80 for F1;
  // forward adds nothing.
  EXPECT_EQ(Hex(poort->Geschreven), "8C CA");
  EXPECT_EQ(Hex(resultaat), "CA");
  EXPECT_EQ(algTeksten, (Regels{"0:Adres: 12 snelheid: 10 licht aan vooruit (x)"}));
  // A speed above 31 is limited to 31 instead of turning the loco round.
  poort->Geschreven.clear();
  // 45 is 0x2D, in which the direction bit 0x20 is set; the limit gives 1F.
  Stuur("", 12, 45, false, true, "");
  EXPECT_EQ(Hex(poort->Geschreven), "8C 1F");
}

TEST_F(Loc, SelectrixRefusesAddressesOutsideTheLocoRange) {
  VangTeksten();
  Start(1);
  // 127 would be the track power byte, 130 would wrap into a read of address 2.
  for (uint16_t adres : {112, 126, 127, 130, 1000}) {
    // Emptied for each address, because the refusal is looked for as the first text.
    algTeksten.clear();
    Stuur("", adres, 31, true, true, "A1");
    EXPECT_EQ(poort->Geschreven, "") << adres;
    ASSERT_FALSE(algTeksten.empty());
    EXPECT_EQ(algTeksten[0], "2:Selectrix-adres " + std::to_string(adres) + " bestaat niet (0..111); niet verzonden");
  }
  // The highest address that is accepted: 0x80 plus 111 is EF. The 20 is the backward bit with
  // speed 0.
  Stuur("", 111, 0, false, false, "");
  EXPECT_EQ(Hex(poort->Geschreven), "EF 20");
}

TEST_F(Loc, MarklinSendsTheFunctionByteOnlyWhenItChanged) {
  VangTeksten();
  Start(2);
  // 1A is speed 10 plus 16 for the light. 45 is 0x40 plus 1 for F1 and 4 for F3.
  EXPECT_EQ(Stuur("", 5, 10, true, true, "A1B0C1"), (Regels{"MarklinLoc 1A 5", "MarklinLoc 45 5"}));
  EXPECT_EQ(Hex(resultaat), "1A");
  EXPECT_EQ(Stuur("", 5, 10, true, true, "A1B0C1"), (Regels{"MarklinLoc 1A 5"}));
  EXPECT_EQ(Stuur("", 5, 10, true, true, "altijd:A1B0C1"), (Regels{"MarklinLoc 1A 5", "MarklinLoc 45 5"}));
  // Marking makes the next command send the function byte again although the text is the same. It
  // works once: the command after that has only the speed byte.
  com->MarkeerLocFuncties(5);
  EXPECT_EQ(Stuur("", 5, 0, false, false, "A1B0C1"), (Regels{"MarklinLoc 00 5", "MarklinLoc 45 5"}));
  // 15 is the reverse command and 16 the light: the speed stops at 14.
  EXPECT_EQ(Stuur("", 5, 20, false, true, "A1B0C1"), (Regels{"MarklinLoc 0E 5"}));
  // The text shows the speed that was asked, 20, not the 14 that was sent.
  EXPECT_EQ(algTeksten.back(), "0:Adres: 5 snelheid: 20 licht uit (x-x-)");
  com->MarklinGeenFuncties();
  algTeksten.clear();
  EXPECT_EQ(Stuur("", 5, 1, false, true, "D1"), (Regels{"MarklinLoc 01 5"}));
  EXPECT_EQ(algTeksten[0], "0:Adres: 5 geen aansturing functies!");
}

TEST_F(Loc, XpressNetVersion3DriveCommandAndFunctionGroups) {
  std::vector<std::string> lenz;
  // Set before Start and still called afterwards: Start keeps the component and its callbacks.
  com->OnLenzAddTekst = [&](const std::string& t) { lenz.push_back(t); };
  Start(3);
  com->LenzTekstFilter = 2048;
  // 28 steps, address 1000, speed 2 forward, light, F1 on and F2 off.
  EXPECT_EQ(Stuur("28", 1000, 2, true, true, "A1B0"), (Regels{"LenzZend E4 12 C3 E8 92", "LenzZend E4 20 C3 E8 11"}));
  // The result holds the drive command only. Address 1000 is 03E8, sent with C0 added to its high
  // byte. 92 is 0x80 for forward plus 12, the 28-step code of step 2, whose lowest bit sits in
  // 0x10. The group 1 byte 11 is 0x10 for the light plus 1 for F1.
  EXPECT_EQ(Hex(resultaat), "E4 12 C3 E8 92");
  EXPECT_EQ(lenz, (Regels{"- uit (stuurloc): 1000 / snelheid: 2 / vooruit / licht aan"}));
  // Unchanged functions are not sent again; a new light state sends group 1.
  EXPECT_EQ(Stuur("28", 1000, 2, true, true, "A1B0"), (Regels{"LenzZend E4 12 C3 E8 92"}));
  EXPECT_EQ(Stuur("28", 1000, 2, false, true, "A1B0"), (Regels{"LenzZend E4 12 C3 E8 92", "LenzZend E4 20 C3 E8 01"}));
  EXPECT_EQ(Stuur("28", 1000, 2, false, true, "ALTIJD:A1B0"),
            (Regels{"LenzZend E4 12 C3 E8 92", "LenzZend E4 20 C3 E8 01"}));
  // An empty text only sends group 1.
  EXPECT_EQ(Stuur("14", 3, 0, false, false, ""), (Regels{"LenzZend E4 10 00 03 00", "LenzZend E4 20 00 03 00"}));
}

// The highest function named in the text decides how many groups go out, up to the limit of the
// step format. F13 is bit 0 of its group (01), F28 bit 7 of the last (80).
TEST_F(Loc, XpressNetAllGroupsUpToTheHighestFunction) {
  Start(3);
  com->ZetLenzVersie(36);
  // F13 and F28 on: all five groups, F13..F20 with the standard header.
  EXPECT_EQ(Stuur("28", 3, 28, false, false, "A0M1\\1"),
            (Regels{"LenzZend E4 12 00 03 1F", "LenzZend E4 20 00 03 00", "LenzZend E4 21 00 03 00",
                    "LenzZend E4 22 00 03 00", "LenzZend E4 23 00 03 01", "LenzZend E4 28 00 03 80"}));
  // The format's count stops at 12 on 27 steps.
  EXPECT_EQ(Stuur("27", 4, 1, false, true, "A0M1\\1"),
            (Regels{"LenzZend E4 11 00 04 82", "LenzZend E4 20 00 04 00", "LenzZend E4 21 00 04 00",
                    "LenzZend E4 22 00 04 00"}));
  // With this setting F13..F20 go out under F3 instead of 23. The text ends at F13, so the group
  // of F21..F28 stays away.
  com->LenzMmLocFunc = true;
  EXPECT_EQ(Stuur("28", 3, 28, false, false, "ALTIJD:M0"),
            (Regels{"LenzZend E4 12 00 03 1F", "LenzZend E4 20 00 03 00", "LenzZend E4 21 00 03 00",
                    "LenzZend E4 22 00 03 00", "LenzZend E4 F3 00 03 00"}));
}

TEST_F(Loc, XpressNetBeforeVersion3UsesTheOldCommand) {
  Start(3);
  com->LenzCentraleVersie = 2.3;
  // One message holds everything: 72 is 0x40 forward, 0x20 light and 12 for step 2; 09 is F1 (1)
  // plus F4 (8).
  EXPECT_EQ(Stuur("28", 5, 2, true, true, "A1B0C0D1"), (Regels{"LenzZend B3 05 72 09"}));
  // The option is found behind another one, separated by an escape character. It turns B3 into B4
  // with a last byte for the step format: 01 for 27 steps, 00 for 14.
  EXPECT_EQ(Stuur("27", 5, 1, false, false, "", "X\x1BLENZ:ZETSTAP"), (Regels{"LenzZend B4 05 02 00 01"}));
  EXPECT_EQ(Stuur("14", 5, 1, false, false, "", "LENZ:ZETSTAP"), (Regels{"LenzZend B4 05 02 00 00"}));
}

TEST_F(Loc, P50xWithoutLocoStateUsesTheOldP50Commands) {
  VangTeksten();
  Start(5);
  // Without a valid loco record the binary part before the first bar stays empty and the P50 bytes
  // follow it: 13 is speed 3 plus 16 for the light, 41 is 0x40 plus F1. No direction is sent, so
  // the text names none either.
  EXPECT_EQ(Stuur("14", 3, 3, true, true, "A1"), (Regels{"IBLocZend 3 |13 03|zw", "IBLocZend 3 |41 03|zw"}));
  EXPECT_EQ(algTeksten.back(), "0:Adres: 3 snelheid: 3 licht aan (x---)");
  EXPECT_EQ(Stuur("14", 3, 30, true, true, "A1"), (Regels{"IBLocZend 3 |1E 03|zw"}));  // speed limited to 14
}

TEST_F(Loc, P50xBinaryAndTextCommandsForKnownLocos) {
  VangTeksten();
  Start(5);
  // A valid record is what switches to the P50X commands. Their last byte is C0 plus 0x20 forward,
  // 0x10 light and F1..F4 in the low bits: F1 here, D1 for the same loco backward.
  com->IBGeefLocRecord(3).Geldig = true;
  // Speed 14 of 14 steps is value 124; F1 and F5 on: the count becomes 5.
  EXPECT_EQ(Stuur("14", 3, 14, true, true, "A1E1"),
            (Regels{"IBLocZend 3 80 03 00 7C F1|", "IBLocZend 3 88 03 00 11|"}));
  EXPECT_EQ(algTeksten.back(), "0:Adres: 3 snelheid: 14 licht aan vooruit (x---x)");
  EXPECT_EQ(Stuur("14", 3, 14, true, false, "A1E1"), (Regels{"IBLocZend 3 80 03 00 7C D1|"}));
  // Only F1..F4: no function command, the count is below 5.
  EXPECT_EQ(Stuur("14", 3, 0, false, false, "A1"), (Regels{"IBLocZend 3 80 03 00 00 C1|"}));

  std::vector<std::string> ib;
  com->OnIBAddTekst = [&](const std::string& t) { ib.push_back(t); };
  com->IBBinaireOpdrachten = false;
  // Two different answers, handed out in order, show that each reply is reported under its own
  // command.
  com->IBAntwoorden = {"Ok", "Ok2"};
  EXPECT_EQ(Stuur("28", 3, 28, false, true, "A1B0C1"), (Regels{"IBZend L3,124,0,1|", "IBZend F3,1,0,1|"}));
  EXPECT_EQ(ib, (Regels{"Loc: Ok", "Locfuncties: Ok2"}));
}

TEST_F(Loc, MrdirectLeavesOutAnUnchangedFunctionByte) {
  Start(15);
  com->IBGeefLocRecord(7).Geldig = true;
  // F1 is bit 0 of the 88 byte and F9 bit 0 of the 89 byte. Each byte is compared on its own.
  EXPECT_EQ(Stuur("28", 7, 0, false, true, "A1I1"),
            (Regels{"IBLocZend 7 80 07 00 00 E1|", "IBLocZend 7 88 07 00 01|", "IBLocZend 7 89 07 00 01|"}));
  // F9 off: the first byte is unchanged and left out.
  EXPECT_EQ(Stuur("28", 7, 0, false, true, "A1I0"), (Regels{"IBLocZend 7 80 07 00 00 E1|", "IBLocZend 7 89 07 00 00|"}));
  // After marking, both function bytes go out again, changed or not.
  com->MarkeerLocFuncties(7);
  EXPECT_EQ(Stuur("28", 7, 0, false, true, "A1I0"),
            (Regels{"IBLocZend 7 80 07 00 00 E1|", "IBLocZend 7 88 07 00 01|", "IBLocZend 7 89 07 00 00|"}));
}

TEST_F(Loc, LocoNetSlotDirectionFunctionsAndSpeed) {
  Start(14);
  com->Slot = 7;
  // Backward, light, F1 on, 28 steps at full speed.
  const Regels eerste = Stuur("LN28", 3, 28, true, false, "A1");
  // The order matters: set-up for 28 steps, direction and functions, and the wanted speed last, 7C
  // being 124 for step 28. Data bytes on LocoNet keep bit 7 clear, so in the ED 0B packets A0
  // travels as 20 and DE as 5E, with the missing bit held in the 02 before the address.
  const Regels verwacht = {
      "LNZend ED 0F 01 49 42 15 00 07 0F 00 00 00 00 00",
      "LNZend A0 07 01",
      "LNZend A1 07 31",
      "LNZend ED 0B 7F 24 02 03 20 00 00 00",
      "LNZend ED 0B 7F 34 02 03 5E 00 00 00",
      "LNZend ED 0B 7F 34 02 03 5F 00 00 00",
      "LNZend A3 07 00",
      "LNZend D4 20 07 07 00",
      "LNZend D4 20 07 05 00",
      "LNZend D4 20 07 08 00",
      "LNZend D4 20 07 09 00",
      "LNZend A0 07 7C",
  };
  EXPECT_EQ(eerste, verwacht);
  EXPECT_EQ(resultaat, "");
  // 31 is 0x20 for backward, 0x10 for the light and 1 for F1. The slot record keeps it, so the
  // same command again sends only the speed.
  EXPECT_EQ(com->LNSlots[7].DirF, 0x31);
  EXPECT_EQ(com->LNSlots[7].LaatsteSnelheid, 124);
  // The same again: only the speed.
  EXPECT_EQ(Stuur("LN28", 3, 28, true, false, "A1"), (Regels{"LNZend A0 07 7C"}));
  // F5 and F12 on.
  EXPECT_EQ(Stuur("LN28", 3, 28, true, false, "A1E1L1"),
            (Regels{"LNZend A2 07 01", "LNZend ED 0B 7F 24 02 03 28 00 00 00", "LNZend A3 07 08",
                    "LNZend D4 20 07 05 10", "LNZend A0 07 7C"}));
  // Forward again: the direction message without the 28-step set-up when only DCC 28 is used.
  com->LNAlleenDcc28 = true;
  com->LNFuncFormaat = 3;
  // Forward clears 0x20, so 31 becomes 11. F5 and F12 are unchanged and stay out.
  EXPECT_EQ(Stuur("LN28", 3, 0, true, true, "A1E1L1"), (Regels{"LNZend A1 07 11", "LNZend A0 07 00"}));
}

TEST_F(Loc, LocoNetSlotStatesAndOptions) {
  Start(14);
  // Slot 0 means no slot is known yet and 0xFF that none is free. Both send nothing and differ
  // only in the result text, which a caller must check.
  com->Slot = 0;
  EXPECT_TRUE(Stuur("LN28", 3, 5, false, true, "").empty());
  EXPECT_EQ(resultaat, "NOKE");
  com->Slot = 0xFF;
  EXPECT_TRUE(Stuur("LN28", 3, 5, false, true, "").empty());
  EXPECT_EQ(resultaat, "GEENSLOTVRIJ");

  com->Slot = 2;
  com->LNSlotVrijNa = 5000;
  com->LNFuncBeperkt = true;
  // An empty text counts as four functions: no F5..F8 message.
  EXPECT_EQ(Stuur("LN14", 9, 14, false, true, ""), (Regels{"LNZend BA 02 02", "LNZend A0 02 7C"}));
  EXPECT_NE(com->LNSlots[2].VrijOp, u_tick::kNietGewapend);
  // The release is due 5000 ms after the command; 100 ms of slack covers the time that passes
  // before this line reads the clock.
  EXPECT_GE(com->LNSlots[2].VrijOp, u_tick::GeefTickCount() + 4900);
  // The release is planned once.
  EXPECT_EQ(Stuur("LN14", 9, 1, false, true, ""), (Regels{"LNZend A0 02 02"}));
  // In LocoNet mode an Intellibox speaks the same commands.
  Start(5);
  com->LNModus = true;
  com->LNFuncBeperkt = false;
  // With no release time the BA message that marks the slot in use is not sent.
  com->LNSlotVrijNa = 0;
  com->Slot = 4;
  EXPECT_EQ(Stuur("28", 9, 1, false, true, "ALTIJD:"), (Regels{"LNZend A1 04 00", "LNZend A2 04 00",
                                                              "LNZend A0 04 02"}));
}

TEST_F(Loc, EditsProSendsFunctionsOneByOne) {
  VangTeksten();
  Start(8);
  // The speed byte is one above the speed, as 1 is the reversing command: 3 gives 04. A function
  // byte is (n - 1) x 8, plus 8 for on or 4 for off, plus 3 for the light: F1 on is 0B, F2 off is
  // 8 + 4 + 3 = 0F.
  EXPECT_EQ(Stuur("EPB", 5, 3, true, true, "A1B0"), (Regels{"EPZend 04 05 27", "EPZend 03 05 0B", "EPZend 03 05 0F"}));
  EXPECT_EQ(Stuur("EPB", 5, 3, true, true, "A1B1"), (Regels{"EPZend 04 05 27", "EPZend 03 05 13"}));
  EXPECT_EQ(Stuur("EPB", 5, 20, false, false, "A1B1"), (Regels{"EPZend 0F 05 28"}));  // speed byte at most 15
  // F0 is the light: it has no function control byte ((0 - 1) x 8 would wrap).
  EXPECT_EQ(Stuur("EPB", 5, 2, false, false, "@1A1B1"), (Regels{"EPZend 03 05 28"}));
  EXPECT_EQ(Stuur("EPO", 5, 3, true, false, "A1"), (Regels{"EPZend 04 05 47"}));
  EXPECT_EQ(algTeksten.back(), "0:Adres: 5 snelheid: 3 licht aan (x---)");
  EXPECT_EQ(com->EPBesturingsByte(5), 0x47);
  EXPECT_EQ(com->EPBesturingsByte(6), 0);
  com->GeefLocFuncStr(6).Licht = true;
  // The light alone gives the 3 that is also in the bytes above.
  EXPECT_EQ(com->EPBesturingsByte(6), 3);
  com->GeefLocFuncStr(6) = TLocFuncStr{"B1", false, 0, false, {}};
  EXPECT_EQ(com->EPBesturingsByte(6), 0x48);
}

TEST_F(Loc, EcosSendsChangedPartsAsOneSetCommand) {
  Start(11);
  PEcosLoc loc = com->EcosZoekLocOpId(1005, true);
  loc->Protocol = "DCC128";
  // The command finds its loco under this key, made with the track address, not under the ECoS id
  // 1005 that goes into the message.
  com->EcosLocs["A3"] = loc;
  std::string functies;
  // Functions are expected from the highest down to F1. F1 is left out of this loop because it is
  // the one that is on.
  for (int n = 20; n >= 2; --n) functies += "|func[" + std::to_string(n) + ",0]";
  // Not in control: every part.
  EXPECT_EQ(Stuur("DCC128", 3, 3, true, true, "A1B0"),
            (Regels{"EcosZendAttributen 2 1005 dir[0]|func[0,1]|speedstep[14]" + functies + "|func[1,1]"}));
  // Once in control, only parts that differ from what was last sent go out. The call before stored
  // those values, so the same command sends nothing.
  loc->Controle = true;
  EXPECT_TRUE(Stuur("DCC128", 3, 3, true, true, "A1B0").empty());
  // A new direction sends the speed with it; 1 x 126 / 28 = 4.5 rounds to 4.
  EXPECT_EQ(Stuur("DCC128", 3, 1, true, false, "A1B0"), (Regels{"EcosZendAttributen 2 1005 dir[1]|speedstep[4]"}));
  // The record must follow the direction that was sent, or the next command would send it again.
  EXPECT_TRUE(loc->GezondenVooruit == false && loc->Vooruit == false);
  EXPECT_EQ(Stuur("DCC128", 3, 1, false, false, "A1B0"), (Regels{"EcosZendAttributen 2 1005 func[0,0]"}));
  // The take-over setting sends everything every time.
  com->EcosOvernemen = true;
  // Nothing changed, yet one command goes out; it is still a single command, not one for each
  // part.
  EXPECT_EQ(Stuur("DCC128", 3, 1, false, false, "A1B0").size(), 1u);
  com->EcosOvernemen = false;
  // Speed 5 is sent as it is here, while for DCC128 it is scaled: 3 x 126 / 28 = 13.5 went out as
  // 14. F2 changes, and all four functions are listed with it.
  loc->Protocol = "MM14";
  EXPECT_EQ(Stuur("MM14", 3, 5, false, false, "A1B1"),
            (Regels{"EcosZendAttributen 2 1005 speedstep[5]|func[4,0]|func[3,0]|func[2,1]|func[1,1]"}));
  // No record, or one still without its id: nothing.
  EXPECT_TRUE(Stuur("DCC28", 4, 5, false, false, "").empty());
  // The call after this asks for speed 9 instead of 5, so its silence comes from the missing id
  // and not from an unchanged command.
  loc->Id = 0;
  EXPECT_TRUE(Stuur("DCC28", 3, 9, false, false, "").empty());
}

TEST_F(Loc, SrcpInitialisesALocoBeforeItsFirstSetLine) {
  Start(13);
  EXPECT_EQ(Stuur("N5", 3, 10, true, true, "A1"),
            (Regels{"SRCPZend 3 TERM 3 GL 3", "SRCPZend 3 INIT 3 GL 3 N 2 28 5",
                    "SRCPZend 3 SET 3 GL 3 1 10 28 1 1 0 0 0 | INIT 3 GL 3 N 2 28 5"}));
  EXPECT_EQ(Stuur("N5", 3, 0, true, false, "A1"), (Regels{"SRCPZend 3 SET 3 GL 3 0 0 28 1 1 0 0 0 | INIT 3 GL 3 N 2 28 5"}));
  // Another format: the old initialisation is ended first.
  EXPECT_EQ(Stuur("", 3, 0, false, false, ""),
            (Regels{"SRCPZend 3 TERM 3 GL 3", "SRCPZend 3 INIT 1 GL 3 M 2 14 5",
                    "SRCPZend 3 SET 1 GL 3 0 0 14 0 0 0 0 0 | INIT 1 GL 3 M 2 14 5"}));
  // The stored line now ends the new initialisation on bus 1; the TERM sent above still named bus
  // 3, where the old one was.
  EXPECT_EQ(com->SRCPGeefLoc(3).TermRegel, "TERM 1 GL 3");
}

TEST_F(Loc, MassothSendsDriveAndChangedFunctions) {
  Start(16);
  Regels eerste = Stuur("28", 1000, 10, true, true, "A1");
  // One drive command plus F0 to F16 makes 18, as no function state was sent before.
  ASSERT_EQ(eerste.size(), 18u);
  // 03 E8 is address 1000; 8A is 0x80 for forward plus speed 10.
  EXPECT_EQ(eerste[0], "MassothZend 1 03 E8 8A");
  EXPECT_EQ(eerste[1], "MassothZend 2 03 E8 80");
  // A function byte is the function number, plus 0x20 when on: 21 is F1 on, 02 is F2 off. The
  // light is number 0 and uses 0x80 for on.
  EXPECT_EQ(eerste[2], "MassothZend 2 03 E8 21");
  EXPECT_EQ(eerste[3], "MassothZend 2 03 E8 02");
  EXPECT_EQ(eerste[17], "MassothZend 2 03 E8 10");
  EXPECT_EQ(Stuur("28", 1000, 10, true, true, "A1"), (Regels{"MassothZend 1 03 E8 8A"}));
  EXPECT_EQ(Stuur("28", 1000, 3, true, false, "A1B1"), (Regels{"MassothZend 1 03 E8 03", "MassothZend 2 03 E8 22"}));
  EXPECT_EQ(Stuur("28", 1000, 3, false, false, "A1B1"), (Regels{"MassothZend 1 03 E8 03", "MassothZend 2 03 E8 00"}));
}

TEST_F(Loc, SystemsWithoutLocoCommands) {
  for (uint8_t s : {4, 7, 9, 10}) {
    Start(s);
    EXPECT_TRUE(Stuur("", 3, 5, true, true, "A1").empty()) << int(s);
    EXPECT_TRUE(poort->Geschreven.empty());
  }
  // These systems ignore a loco command without a report, whereas reversing on an unsuited system
  // is reported.
  EXPECT_FALSE(vanger.Bevat("Locomotief"));
}

TEST_F(Loc, ReversingCommand) {
  VangTeksten();
  Start(2);
  com->KeerLocomotief(5, true, 0);
  // 1F is the reverse command 15 plus 16 for the light.
  EXPECT_EQ(com->Neem(), (Regels{"MarklinLoc 1F 5"}));
  EXPECT_EQ(algTeksten.back(), "0:Adres: 5 keer loc; licht aan");
  Start(6);
  com->KeerLocomotief(5, false, 300);
  // The pause of 300 is passed on behind the options of the send call.
  EXPECT_EQ(com->Neem(), (Regels{"IBLocZend 5 |0F 05|zw 300"}));
  Start(8);
  // The control byte comes from the stored state of the loco, so the light is set here as well as
  // in the call; it gives the 03 behind speed byte 01.
  com->GeefLocFuncStr(5).Licht = true;
  com->KeerLocomotief(5, true, 0);
  EXPECT_EQ(com->Neem(), (Regels{"EPZend 01 05 03"}));
  // Reversing also holds back the next message for at least 40 ms.
  EXPECT_GE(com->EPVolgendeZend, u_tick::GeefTickCount() + 40);
  // Emptied so that the last check sees only what the refused call wrote.
  algTeksten.clear();
  Start(1);
  com->KeerLocomotief(5, true, 0);
  EXPECT_TRUE(vanger.Bevat("Procedure TToviCom.KeerLocomotief niet geldig bij dit digitaal systeem!"));
  EXPECT_TRUE(algTeksten.empty());
}

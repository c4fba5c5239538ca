// The turnout: type strings, positions and the drive commands they queue,
// reports from the layout, availability, claims, sets, timers, hints and
// the mouse regions.
#include "berichten.h"
#include "elementhulp.h"

using namespace Wissels;

namespace {

// Test bench for one turnout, made as a child of owner so that it can post its messages there. The
// default stand of 255 leaves the position that the type string gave. Drive 1 has number 10 and
// decoder token 1, drive 2 has number 11 and token 2, so a queued record shows which drive it is
// for.
struct Baan {
  OwnerVenster owner;
  TWissel* w = new TWissel(&owner);
  TWisselOpdrachtRij rij;
  explicit Baan(const char* type, uint8_t stand = 255) {
    w->SetWisselTypeString(type);
    w->ZetWisselNummer(10);
    w->ZetNummerDrieweg(11);
    if (stand != 255) w->StuurStand(stand);
    w->ZetPlaatsing(0, 10, 10, "", false, false);
    w->ToonOpPagina(0);
    w->ZetDecoder(1, DecoderToken(1));
    w->ZetDecoder(2, DecoderToken(2));
    // Going into operation comes last. The start position has then already been set without a
    // queue, so rij starts empty and the tests see just the commands of their own change.
    w->ZetInBedrijf(&rij);
  }
  // (number, value) of every queued record.
  std::vector<std::pair<int, int>> Opdrachten() const {
    // Copies the queue without emptying it, so a second look at the same bench also holds the
    // commands of earlier calls, oldest first.
    std::vector<std::pair<int, int>> v;
    for (size_t i = 0; i < rij.Aantal(); ++i) v.emplace_back(rij[i].Nummer, rij[i].Stand);
    return v;
  }
};

using Lijst = std::vector<std::pair<int, int>>;

// The order of the two digits counts as part of the string, so 13 and 31 are both valid, while
// pairs such as 12 and 34 are not. Letters are accepted in upper case: A passes and a does not.
TEST(TypeString, ValidStrings) {
  for (const char* t : {"13", "14", "23", "24", "31", "32", "35", "36", "41", "42", "45", "46", "53", "54", "63",
                        "64", "1", "8", "A", "D", "E", "J", "W", "Z"})
    EXPECT_TRUE(TWissel::IsGeldigeTypeString(t)) << t;
  for (const char* t : {"12", "34", "33", "16", "9", "0", "K", "V", "", "131", "3A", "a"})
    EXPECT_FALSE(TWissel::IsGeldigeTypeString(t)) << t;
}

TEST(TypeString, InvalidIsRefusedWithMessage) {
  TWissel w;
  w.SetWisselTypeString("46");
  // Catches the message from here on, so the text compared below comes from the refused string
  // alone. The refusal leaves both the string and the type of the earlier 46 in place.
  platform::BerichtVanger vanger;
  w.SetWisselTypeString("12");
  EXPECT_EQ(vanger.Teksten(), "Ongeldig wisseltypestring 12");
  EXPECT_EQ(w.WisselTypeString(), "46");
  EXPECT_EQ(w.WisselType, wtNormaal);
}

TEST(TypeString, TypesAndSamplePositions) {
  TWissel w;
  w.SetWisselTypeString("5");
  EXPECT_EQ(w.WisselType, wtDrieweg);
  w.SetWisselTypeString("Y");
  EXPECT_EQ(w.WisselType, wtKruising);
  EXPECT_EQ(w.Stand, wsKrRecht1);   // a double slip never stays in position 0
  // The turnout comes from a double slip position, which a normal turnout does not have, so the
  // new type string must also bring Stand back to 0.
  w.ZetOntwerpModus(true);
  w.SetWisselTypeString("31");
  EXPECT_EQ(w.WisselType, wtNormaal);
  EXPECT_EQ(w.BeenCodes, "31");
  EXPECT_EQ(w.Stand, 0);
  // A changed type applies its default string.
  w.SetWisselType(wtDrieweg);
  EXPECT_EQ(w.WisselTypeString(), "1");
  w.SetWisselType(wtKruising);
  EXPECT_EQ(w.WisselTypeString(), "A");
}

// Every turnout kind and position change gives exactly these commands
// (number 10 is drive 1, number 11 drive 2).
TEST(StuurStand, CommandsPerTypeAndChange) {
  // One row is a type, the start position, the position asked for, the commands in order and the
  // position reached. A drive that does not change gets no command. A three-way turnout going from
  // 1 to 2 first returns drive 1 with (10, 0) and then throws drive 2 with (11, 1), so the two are
  // not both thrown in between.
  struct Geval {
    const char* type;
    uint8_t van, naar;
    Lijst verwacht;
    uint8_t eindStand;
  };
  // In a double slip, 3 has both drives at 0 and 4 has both at 1, whatever the letter. The letter
  // decides the slips: for W, 5 is drive 1 at 1 and drive 2 at 0, for X and Y it is the reverse.
  // So Y from 5 to 6 gives (10, 1) and (11, 0).
  const Geval gevallen[] = {
      {"13", 0, 1, {{10, 1}}, 1},
      {"13", 1, 0, {{10, 0}}, 0},
      {"13", 0, 0, {}, 0},
      {"46", 0, 2, {}, 0},              // 2 only for three-way turnouts
      {"A", 0, 1, {{10, 1}}, 1},
      {"E", 0, 1, {}, 0},               // fixed crossing
      {"1", 0, 1, {{10, 1}}, 1},
      {"1", 0, 2, {{11, 1}}, 2},
      {"1", 1, 2, {{10, 0}, {11, 1}}, 2},
      {"1", 2, 1, {{11, 0}, {10, 1}}, 1},
      {"1", 1, 0, {{10, 0}}, 0},
      {"1", 2, 0, {{11, 0}}, 0},
      {"W", 3, 5, {{10, 1}}, 5},
      {"X", 3, 5, {{11, 1}}, 5},
      {"W", 3, 4, {{10, 1}, {11, 1}}, 4},
      {"Y", 5, 6, {{10, 1}, {11, 0}}, 6},
      {"Z", 4, 0, {{10, 0}, {11, 0}}, 3},   // 0 is the first straight position
      {"Z", 3, 1, {{10, 1}, {11, 1}}, 4},
      {"X", 3, 7, {}, 3},
  };
  for (const Geval& g : gevallen) {
    Baan b(g.type, g.van);
    b.w->ZetStand(g.naar);
    EXPECT_EQ(b.Opdrachten(), g.verwacht) << g.type << " " << int(g.van) << "->" << int(g.naar);
    EXPECT_EQ(b.w->Stand, g.eindStand) << g.type;
  }
}

TEST(StuurStand, WrongWayDrivesAndSecondDecoder) {
  Baan b("1", 0);
  // Each drive has its own inversion. Going from 0 to 2 moves drive 2, which is wired correctly,
  // so its value stays 1 although drive 1 is marked as wrong.
  b.w->FoutAangesloten = true;
  b.w->FoutAangesloten2 = false;
  b.w->ZetStand(2);
  ASSERT_EQ(b.rij.Aantal(), 1u);
  EXPECT_EQ(b.rij[0].Decoder, DecoderToken(2));
  EXPECT_EQ(b.rij[0].Stand, 1);
  b.w->ZetStand(1);
  // drive 2 back to 0, drive 1 to 1 (inverted: 0)
  EXPECT_EQ(b.Opdrachten(), (Lijst{{11, 1}, {11, 0}, {10, 0}}));
  EXPECT_EQ(b.rij[2].Decoder, DecoderToken(1));
}

TEST(StuurStand, AlwaysSendAndSendAgain) {
  Baan b("1", 1);
  // Sending again addresses both drives although the position stays 1. The drive that must be at 0
  // still goes first, and the forced sending is switched off again afterwards.
  b.w->StuurStandOpnieuw();
  EXPECT_EQ(b.Opdrachten(), (Lijst{{11, 0}, {10, 1}}));
  EXPECT_FALSE(b.w->AltijdZenden);

  Baan s("X", 5);
  // InitZenden works once: the first ZetStand sends both drives although 5 is already the
  // position, and clears the flag. The second call finds nothing changed, so the count stays at 2.
  s.w->InitZenden = true;
  s.w->ZetStand(5);
  EXPECT_EQ(s.Opdrachten(), (Lijst{{10, 0}, {11, 1}}));
  EXPECT_FALSE(s.w->InitZenden);
  s.w->ZetStand(5);
  EXPECT_EQ(s.rij.Aantal(), 2u);

  Baan d("13", 1);
  // A defect turnout gets no commands, not even when sending is forced.
  d.w->Defect = true;
  d.w->StuurStandOpnieuw();
  EXPECT_TRUE(d.rij.Leeg());
}

TEST(StuurStand, HalfSlipRedirectsTheMissingSlip) {
  struct Geval {
    const char* type;
    uint8_t variant, van, gevraagd, verwacht;
  };
  // A variant lacks one slip, and asking for it gives the other straight position. W with variant
  // 1 lacks 6, so 6 leads from 3 to 4 and from 4 to 3. Its other slip, 5, is still reached, and
  // variant 0 lacks nothing.
  const Geval gevallen[] = {
      {"W", 1, 3, 6, 4}, {"W", 1, 4, 6, 3}, {"W", 2, 3, 5, 4}, {"X", 1, 3, 5, 4},
      {"Y", 4, 3, 6, 4}, {"W", 1, 3, 5, 5}, {"W", 0, 3, 6, 6},
  };
  for (const Geval& g : gevallen) {
    Baan b(g.type, g.van);
    b.w->ZetDubbeleKruisingVariant(g.variant);
    b.w->ZetStand(g.gevraagd);
    EXPECT_EQ(b.w->Stand, g.verwacht) << g.type << " variant " << int(g.variant);
  }
  // A normal turnout does not take a variant; the value stays 0.
  TWissel n;
  n.SetWisselTypeString("13");
  n.ZetDubbeleKruisingVariant(2);
  EXPECT_EQ(n.KruisingVariant, 0);
}

TEST(StuurStand, DoubleSlipTracks) {
  Baan b("W", 3);
  // Indexed by position, giving KruisingSpoor and BezetSpoor; rows 0 to 2 are fillers, as a double
  // slip starts at 3. The loop begins at 4 and ends at 3 so that each step is a real change.
  const uint8_t spoor[7][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}};
  for (uint8_t s : {4, 5, 6, 3}) {
    b.w->ZetStand(s);
    EXPECT_EQ(b.w->KruisingSpoor, spoor[s][0]);
    EXPECT_EQ(b.w->BezetSpoor, spoor[s][1]);
  }
}

TEST(StuurStand, EcosDefinedTurnoutsSendOneObjectCommand) {
  Baan n("13", 0);
  n.w->FunctieDecoderSoort = 11;
  n.w->InCentraleGedefinieerd = true;
  n.w->ZetStand(1);
  ASSERT_EQ(n.rij.Aantal(), 1u);
  EXPECT_EQ(n.rij[0].EcosStand, 1);

  Baan d("W", 3);
  d.w->FunctieDecoderSoort = 11;
  d.w->InCentraleGedefinieerd = true;
  // The mapped position can differ from the turnout's own: for W, 3 becomes 4 while 5 stays 5. The
  // record carries the mapped value less 3, so position 5 is sent as 2.
  EXPECT_EQ(d.w->GeefEcosStand(3), 4);
  EXPECT_EQ(d.w->GeefEcosStand(5), 5);
  d.w->ZetStand(5);
  ASSERT_EQ(d.rij.Aantal(), 1u);
  EXPECT_EQ(d.rij[0].EcosStand, 2);   // mapped position - 3
}

TEST(Terugmelding, AdoptedWithoutSendingUnlessOccupied) {
  // A free normal turnout in position 1, wired the wrong way: a report of 1 means position 0.
  Baan vrij("13", 1);
  // The inversion applies to reports as well as to commands. Adopting the report queues nothing,
  // and ZendenToegestaan must be true again afterwards so that later commands still go out.
  vrij.w->FoutAangesloten = true;
  vrij.w->VerwerkTerugmelding(1, 10);
  EXPECT_EQ(vrij.w->Stand, 0);
  EXPECT_TRUE(vrij.rij.Leeg());
  EXPECT_TRUE(vrij.w->ZendenToegestaan);

  // The same report for an occupied turnout throws it back.
  Baan bezet("13", 1);
  bezet.w->FoutAangesloten = true;
  // A turnout under a train must not follow the report. It keeps position 1 and sends that
  // position again.
  bezet.w->Bezet = true;
  bezet.w->VerwerkTerugmelding(1, 10);
  EXPECT_EQ(bezet.w->Stand, 1);
  ASSERT_EQ(bezet.rij.Aantal(), 1u);
  EXPECT_EQ(bezet.rij[0].Nummer, 10);
  EXPECT_EQ(bezet.rij[0].Stand, 0);   // position 1, inverted

  // A report equal to the present position changes nothing.
  Baan gelijk("13", 1);
  gelijk.w->VerwerkTerugmelding(1, 10);
  EXPECT_TRUE(gelijk.rij.Leeg());
}

TEST(Terugmelding, ThreeWayAndDoubleSlip) {
  // A three-way turnout keeps sending so both drives follow the adopted position.
  Baan d("1", 0);
  // A report of 1 from number 11 means that drive 2 is thrown, which is position 2; a later 0 from
  // the same drive leads back to 0.
  d.w->VerwerkTerugmelding(1, 11);
  EXPECT_EQ(d.w->Stand, 2);
  EXPECT_EQ(d.Opdrachten(), (Lijst{{11, 1}}));
  d.w->VerwerkTerugmelding(0, 11);
  EXPECT_EQ(d.w->Stand, 0);
  // Drive numbers in one decoder pair: ignored when asked.
  Baan p("1", 0);
  p.w->ZetNummerDrieweg(9);
  p.w->ZetNegeerPaarTerugmelding(true);
  p.w->VerwerkTerugmelding(1, 10);
  EXPECT_EQ(p.w->Stand, 0);

  // Double slip "W": drive 1 A in position 3 gives pattern A R, which is 5 for "W".
  Baan e("W", 3);
  e.w->VerwerkTerugmelding(1, 10);
  EXPECT_EQ(e.w->Stand, 5);
  EXPECT_TRUE(e.rij.Leeg());
  // Reports arrive per drive and are combined with the known state of the other one. Drive 1 was
  // already at 1, so drive 2 at 1 completes the pattern for position 4.
  e.w->VerwerkTerugmelding(1, 11);
  EXPECT_EQ(e.w->Stand, 4);
}

TEST(Beschikbaar, OccupiedDefectClaimsAndSets) {
  TestKlok klok;
  Baan b("13", 0);
  // With -1 as the second argument occupation does not count; with a real number there it refuses
  // even the present position.
  b.w->Bezet = true;
  EXPECT_TRUE(b.w->IsBeschikbaarVoor(1, -1, -1));
  EXPECT_FALSE(b.w->IsBeschikbaarVoor(0, 3, -1));
  b.w->Bezet = false;

  // A defect turnout can still be used in the position it is in, here 0. Another position needs
  // the second argument to be listed in DefectTekst: 3 is, 4 is not.
  b.w->Defect = true;
  EXPECT_TRUE(b.w->IsBeschikbaarVoor(0, 3, -1));
  EXPECT_FALSE(b.w->IsBeschikbaarVoor(1, 3, -1));
  b.w->DefectTekst = "I3B12,";
  EXPECT_TRUE(b.w->IsBeschikbaarVoor(1, 3, -1));
  EXPECT_FALSE(b.w->IsBeschikbaarVoor(1, 4, -1));
  b.w->Defect = false;

  // This refusal is temporary and ends by the clock: 501 ms later the turnout is available again.
  TWissel::ZetNietVoor(b.w);
  EXPECT_FALSE(b.w->IsBeschikbaarVoor(0, 3, -1));
  klok.Verder(501);
  EXPECT_TRUE(b.w->IsBeschikbaarVoor(0, 3, -1));

  // The third argument is compared with the claims: 4 is refused because 5 holds the turnout, 5
  // itself passes, and -1 skips the check. A foreign claim refuses even when the second argument
  // is -1.
  b.w->VoegClaimToe(5);
  EXPECT_FALSE(b.w->IsBeschikbaarVoor(0, 3, 4));
  EXPECT_TRUE(b.w->IsBeschikbaarVoor(0, 3, 5));
  EXPECT_TRUE(b.w->IsBeschikbaarVoor(0, 3, -1));
  EXPECT_FALSE(b.w->IsBeschikbaarVoor(0, -1, 4));

  // An occupied set member makes it unavailable unless the pair list says they do not share.
  Baan s("13", 0);
  auto* lid = new TWissel(&s.owner);
  lid->SetWisselTypeString("13");
  s.w->VoegSetLidToe(lid);
  lid->Bezet = true;
  EXPECT_FALSE(s.w->IsBeschikbaarVoor(1, 3, -1));
  // The turnout points to this list and does not own it. The pair opens position 1 while the
  // member is occupied; position 0 has no pair and stays refused.
  std::vector<TBezetPaar> paren = {{1, 0, lid, s.w}};
  s.w->BezetParen = &paren;
  EXPECT_TRUE(s.w->IsBeschikbaarVoor(1, 3, -1));
  EXPECT_FALSE(s.w->IsBeschikbaarVoor(0, 3, -1));
}

TEST(Claims, ListAndText) {
  TWissel w;
  // The present occupier is not added as a claimant, and neither is a negative number, so the list
  // stays empty.
  w.ClaimBezetter = 7;
  w.VoegClaimToe(7);
  w.VoegClaimToe(-2);
  EXPECT_FALSE(w.HeeftClaims());
  // Reading the text drops what is not a number and keeps a repeated number once.
  w.ZetClaimTekst("3,x,5,3");
  EXPECT_EQ(w.GeefClaimTekst(), "3,5");
  w.VerwijderClaim(3);
  EXPECT_EQ(w.GeefClaimTekst(), "5");
  // -1 removes all claims at once, and the occupier is back at -1 too.
  w.VerwijderClaim(-1);
  EXPECT_FALSE(w.HeeftClaims());
  EXPECT_EQ(w.ClaimBezetter, -1);
  w.ClaimBezetter = 4;
  // Becoming free after being occupied also releases the occupier.
  w.Setbezet(true);
  w.Setbezet(false);
  EXPECT_EQ(w.ClaimBezetter, -1);
}

TEST(Set, MembersFollowTheLeader) {
  Baan b("13", 0);
  auto* lid = new TWissel(&b.owner);
  lid->SetWisselTypeString("13");
  // The member itself is not in operation; position, occupation and defect reach it through the
  // leader. GeefSetLeden lists the members without the leader.
  b.w->VoegSetLidToe(lid);
  b.w->ZetStand(1);
  EXPECT_EQ(lid->Stand, 1);
  b.w->Setbezet(true);
  EXPECT_TRUE(lid->Bezet);
  b.w->ZetDefect(true);
  EXPECT_TRUE(lid->Defect);
  std::vector<TWisselBasis*> leden;
  b.w->GeefSetLeden(&leden);
  EXPECT_EQ(leden, std::vector<TWisselBasis*>{lid});
  EXPECT_TRUE(b.w->IsSetBezet());
}

TEST(Tijden, RestEndsAndDefaultPositionReturns) {
  TestKlok klok;
  Baan b("13", 0);
  // The change to 1 starts two times together: the rest ends after 300 ms and the return to
  // position 0 is due after 1000 ms. At 301 ms just the rest is over; at 1001 ms the turnout goes
  // back and queues (10, 0).
  b.w->RustTijd = 300;
  b.w->TerugDuur = 1000;
  b.w->StandaardStand = 0;
  b.w->ZetStand(1);
  ASSERT_EQ(b.rij.Aantal(), 1u);
  klok.Verder(301);
  b.w->VerwerkTijden();
  EXPECT_EQ(b.w->RustTot, 0);
  EXPECT_EQ(b.w->Stand, 1);
  klok.Verder(700);
  b.w->VerwerkTijden();
  EXPECT_EQ(b.w->Stand, 0);
  EXPECT_EQ(b.Opdrachten(), (Lijst{{10, 1}, {10, 0}}));

  // Not while occupied.
  b.w->ZetStand(1);
  // The return time passes again, but an occupied turnout must not move under the train, so it
  // stays in 1.
  b.w->Bezet = true;
  klok.Verder(1001);
  b.w->VerwerkTijden();
  EXPECT_EQ(b.w->Stand, 1);
}

TEST(Netwerk, StateReportedOnceAndApplied) {
  Baan b("13", 0);
  // The report is message 13, with the state in wParam and this id in lParam. Occupation adds 8 to
  // the position, so position 1 and occupied gives 9. An unchanged state is not reported again
  // unless that is asked for.
  b.w->NetwerkId = 8;
  b.w->ZetStand(1);
  ASSERT_NE(b.owner.Laatste(13), nullptr);
  EXPECT_EQ(b.owner.Laatste(13)->wParam, 1);
  EXPECT_EQ(b.owner.Laatste(13)->lParam, 8);
  b.w->MeldNetwerkStand();
  EXPECT_EQ(b.owner.Aantal(13), 1);
  b.w->MeldNetwerkStandOpnieuw();
  EXPECT_EQ(b.owner.Aantal(13), 2);
  b.w->Setbezet(true);
  EXPECT_EQ(b.owner.Laatste(13)->wParam, 1 + 8);

  Baan v("13", 0);
  // 25 is taken apart the same way: position 1, 8 for occupied and 16 for defect.
  v.w->ZetNetwerkStand(1 + 8 + 16);
  EXPECT_EQ(v.w->Stand, 1);
  EXPECT_TRUE(v.w->Bezet);
  EXPECT_TRUE(v.w->Defect);
}

TEST(Hint, TextsOfSampleAndRunTime) {
  TWissel n;
  n.SetWisselTypeString("13");
  // Hint separates its lines with \r; the tooltip shows the same text with \n, and
  // GeefOmschrijving joins the lines with an arrow.
  EXPECT_EQ(n.Hint, "Nummer 0\rSelectrix & Decoder63");
  EXPECT_EQ(n.toolTip(), "Nummer 0\nSelectrix & Decoder63");
  TWissel d;
  d.SetWisselTypeString("1");
  EXPECT_EQ(d.Hint, "Nummer 0/0\rSelectrix & Decoder63");
  TWissel v;
  v.SetWisselTypeString("E");
  EXPECT_EQ(v.Hint, "Vaste kruiswissel! \rComputernummer: 0");
  EXPECT_EQ(v.GeefOmschrijving(), "Vaste kruiswissel! -> Computernummer: 0");

  Baan b("W", 3);
  EXPECT_EQ(b.w->Hint, "");   // put in operation: the editor hint goes
  b.w->FoutAangesloten = true;
  b.w->ZetWisselNummer(12);
  // The log text is built even while the hint stays empty, with both numbers padded to four
  // digits.
  EXPECT_EQ(b.w->LogTekst, "Wissel: 0012/0011\nSelectrix & Decoder63");
  EXPECT_EQ(b.w->Hint, "");   // at run time only with ToonHint
  b.w->ZetToonHint(true);
  EXPECT_EQ(b.w->Hint, "Nummer 12/11\rSelectrix & Decoder63");
  b.w->ZetDefect(true);
  // The defect line belongs to the hint; the description below leaves it out.
  EXPECT_EQ(b.w->Hint, "Nummer 12/11\rSelectrix & Decoder63\r\rWissel is defect!");
  EXPECT_EQ(b.w->GeefOmschrijving(), "Nummer 12/11 -> Selectrix & Decoder63");

  TWissel f;
  f.SetWisselTypeString("13");
  // These fields are set before ZetFunctieDecoderSoort because that call builds the text from
  // them.
  f.FoutAangesloten = true;
  f.NetwerkId = 4;
  f.ZetFunctieDecoderSoort(3);
  EXPECT_EQ(f.Hint, "Nummer 0(fout)\rLenz wisseldecoder\rNetwerk identificatie: 4");
}

TEST(Muis, ClicksChoosePositions) {
  struct Geval {
    const char* type;
    uint8_t van;
    int x, y;
    uint8_t verwacht;
  };
  // Three-way turnouts are split into areas that follow their legs. On a double slip the upper
  // half turns drive 1 and the lower half drive 2: W in position 4 has both at 1, so a click at y
  // 18 returns drive 2 and gives 5. A fixed crossing does not react.
  const Geval gevallen[] = {
      {"13", 0, 5, 5, 1}, {"13", 1, 5, 5, 0},
      {"1", 0, 6, 3, 2},  {"1", 2, 6, 11, 0}, {"1", 0, 6, 20, 1},   // thirds of a 12 x 22 control
      {"2", 0, 6, 3, 1},  {"3", 0, 3, 6, 2},
      {"5", 0, 2, 2, 2},  {"5", 2, 9, 2, 0},  {"5", 0, 9, 9, 1},  {"8", 0, 2, 9, 2},
      {"W", 3, 20, 3, 5}, {"W", 5, 20, 3, 3}, {"W", 3, 3, 3, 5},
      {"W", 3, 3, 18, 6}, {"W", 4, 3, 18, 5}, {"W", 3, 20, 18, 6},
      {"E", 0, 5, 5, 0},
  };
  for (const Geval& g : gevallen) {
    Baan b(g.type, g.van);
    b.w->VoerMuisActieUit(b.w, TMouseButton::mbLeft, platform::ssLeft, g.x, g.y, QPoint());
    EXPECT_EQ(b.w->Stand, g.verwacht) << g.type << " from " << int(g.van) << " at " << g.x << "," << g.y;
  }
}

TEST(Muis, RefusedWhileOccupiedOrResting) {
  TestKlok klok;
  Baan b("13", 0);
  b.w->Bezet = true;
  b.w->VoerMuisActieUit(b.w, TMouseButton::mbLeft, platform::ssLeft, 5, 5, QPoint());
  EXPECT_EQ(b.w->Stand, 0);
  b.w->Bezet = false;
  // With RustHand the rest time also holds for clicks. The first click throws the turnout and
  // starts the 500 ms, the second is ignored, and the one after 501 ms works again.
  b.w->RustTijd = 500;
  b.w->RustHand = true;
  b.w->VoerMuisActieUit(b.w, TMouseButton::mbLeft, platform::ssLeft, 5, 5, QPoint());
  EXPECT_EQ(b.w->Stand, 1);
  b.w->VoerMuisActieUit(b.w, TMouseButton::mbLeft, platform::ssLeft, 5, 5, QPoint());
  EXPECT_EQ(b.w->Stand, 1);   // still resting
  klok.Verder(501);
  b.w->VoerMuisActieUit(b.w, TMouseButton::mbLeft, platform::ssLeft, 5, 5, QPoint());
  EXPECT_EQ(b.w->Stand, 0);

  // A turnout operated by another PC ignores presses at run time.
  Baan n("13", 0);
  n.w->NetwerkRol = 1;
  // Enters through the mouse press handler instead of the action itself, as the refusal for a
  // turnout of another PC is tested on the press.
  n.w->VerwerkMuisNeer(TMouseButton::mbLeft, platform::ssLeft, 5, 5);
  EXPECT_EQ(n.w->Stand, 0);
}

TEST(Muis, RouteRecordingCyclesTheCrossingTrack) {
  OwnerVenster owner;
  auto* w = new TWissel(&owner);
  w->Id = 6;
  w->SetWisselTypeString("A");
  // This turnout was not put in operation, so Bezet does not block the click as it does at run
  // time. Clicks alternate BezetSpoor between 1 and 2.
  w->Bezet = true;   // in the route editor the occupied flag marks the chosen turnout
  w->VoerMuisActieUit(w, TMouseButton::mbLeft, platform::ssLeft, 5, 5, QPoint());
  EXPECT_EQ(w->BezetSpoor, 1);
  w->VoerMuisActieUit(w, TMouseButton::mbLeft, platform::ssLeft, 5, 5, QPoint());
  EXPECT_EQ(w->BezetSpoor, 2);
  w->VoerMuisActieUit(w, TMouseButton::mbLeft, platform::ssLeft, 5, 5, QPoint());
  EXPECT_EQ(w->BezetSpoor, 1);
  EXPECT_EQ(w->Stand, 1);
  ASSERT_NE(owner.Laatste(2), nullptr);   // WM_WisselGekozen
  EXPECT_EQ(owner.Laatste(2)->wParam, 6);
  EXPECT_EQ(owner.Laatste(2)->lParam, 1);
}

TEST(Slepen, TurnoutOnTurnoutTakesTheShape) {
  OwnerVenster owner;
  auto* doel = new TWissel(&owner);
  auto* bron = new TWissel(&owner);
  doel->ZetPlaatsing(0, 10, 10, "13", false, false);
  doel->ToonOpPagina(0);
  bron->SetWisselTypeString("46");
  doel->ZetOntwerpModus(true);
  // A turnout accepts another one of the same type but not itself. The drop changes the shape and
  // also the type string kept in its placement, so the two stay equal.
  EXPECT_TRUE(doel->VerwerkSlepenOver(bron));
  EXPECT_FALSE(doel->VerwerkSlepenOver(doel));
  doel->VerwerkNeerzetten(bron);
  EXPECT_EQ(doel->WisselTypeString(), "46");
  EXPECT_EQ(doel->Plaatsingen[3], "46");

  auto* a = new TWissel(&owner);
  a->SetWisselTypeString("A");
  a->ZetOntwerpModus(true);
  auto* e = new TWissel(&owner);
  e->SetWisselTypeString("E");
  auto* b = new TWissel(&owner);
  b->SetWisselTypeString("B");
  // A fixed crossing is refused by a movable one, while A and B can exchange their shape.
  EXPECT_FALSE(a->VerwerkSlepenOver(e));
  EXPECT_TRUE(a->VerwerkSlepenOver(b));
  EXPECT_FALSE(a->VerwerkSlepenOver(bron));   // another turnout type

  // Outside arrange mode only a defect turnout accepts a block.
  QObject blok;
  EXPECT_FALSE(e->VerwerkSlepenOver(&blok));
}

}  // namespace

// Signals: aspect choice, settling, the commands per way of driving, the
// output configuration text, coupling with neighbouring and repeating signals,
// routes, and the choice and look of the picture.
#include <gtest/gtest.h>

#include "SeinBeeld.h"
#include "Wissels.h"
#include "berichten.h"
#include "elementhulp.h"

using namespace Wissels;

namespace {

// Fills the fields that nearly every test needs; the tests set numbers, bits and other extras on
// the result afterwards. The id is also worked into the description, so id 10 reads "Stand 10" in
// a hint.
TNieuweStand Aspect(uint8_t slot, uint8_t betekenis, const std::string& plaatje, int32_t id, uint16_t snelheid = 0,
                    uint8_t stelsel = stNederlands) {
  TNieuweStand s;
  s.Slot = slot;
  s.Betekenis = betekenis;
  s.Plaatje = plaatje;
  s.Omschrijving = "Stand " + std::to_string(id);
  s.Id = id;
  s.Snelheid = snelheid;
  s.Stelsel = stelsel;
  return s;
}

// A signal at run time, its commands going to a queue of the test.
struct RunSein {
  // The signal is created in the constructor body, when owner and rij already exist, because it
  // receives the addresses of both.
  OwnerVenster owner;
  TWisselOpdrachtRij rij;
  TSein* s;
  RunSein() {
    s = new TSein(&owner);
    s->Id = 7;
    s->ZetDecoder(1, DecoderToken(1));
    s->ZetInBedrijf(&rij);
  }
  // Asks for the state n times, as the control cycle does.
  void Vraag(TSeinStand st, int n = 5) {
    // Five requests are the number after which a new state has settled and its commands are
    // queued. A smaller n stops before that point.
    for (int i = 0; i < n; ++i) s->SetSeinStand(st);
  }
};

// Stop, restricted (speed 0) and proceed.
void DrieStanden(TSein& s) {
  // Slot, aspect index and meaning run alike here, 0 to 2, while the ids start at 10. An id
  // mistaken for an index therefore shows up in the tests.
  s.VoegStandToe(Aspect(0, 0, "N3BRO", 10));
  s.VoegStandToe(Aspect(1, 1, "N3BGE", 11));
  s.VoegStandToe(Aspect(2, 2, "N3BGR", 12));
}

}  // namespace

TEST(Sein, KeuzeVanDeStandPerGevraagdeToestand) {
  // The meanings used in the table are 0 for stop, 1 for restricted, 2 for proceed and 4 for an
  // aspect that is none of these.
  struct Geval {
    std::vector<uint8_t> betekenissen;
    TSeinStand gevraagd;
    int verwacht;   // aspect index shown, -1: nothing applied
  };
  const Geval gevallen[] = {
      {{0, 1, 2}, ssVeilig, 2},
      {{0, 1, 2}, ssBeperkt, 1},
      {{0, 1, 2}, ssOnveilig, 0},
      {{0, 1}, ssVeilig, 1},        // no proceed aspect: the restricted one
      {{0, 2}, ssBeperkt, 1},       // no restricted aspect: the proceed one
      {{0, 4}, ssVeilig, 1},        // two aspects, neither: the two-aspect one
      {{0, 4, 4}, ssVeilig, -1},    // three aspects: nothing falls back
  };
  for (const Geval& g : gevallen) {
    TSein s;
    // Direct choice shows the requested aspect at once, without the repeated requests a signal in
    // service needs.
    s.HandBesturing = true;
    for (size_t i = 0; i < g.betekenissen.size(); ++i)
      s.VoegStandToe(Aspect(static_cast<uint8_t>(i), g.betekenissen[i], i == 0 ? "N3BRO" : "N3BGR",
                            static_cast<int32_t>(i + 1)));
    // Bring the signal to a known stop state first. For the cases marked -1, a shown aspect of 0
    // then means that the request changed nothing.
    s.GevraagdStand = 0;
    s.BeeldGewijzigd = false;
    s.SeinStand = ssOnveilig;
    s.SetSeinStand(ssOnveilig);
    s.SetSeinStand(g.gevraagd);
    if (g.verwacht >= 0)
      EXPECT_EQ(s.GetoondStand, g.verwacht) << "state " << int(g.gevraagd) << " of " << g.betekenissen.size();
    else
      EXPECT_EQ(s.GetoondStand, 0);
  }
}

TEST(Sein, NieuweStandEerstBeeldDanOpdrachtenNaVijfVragen) {
  RunSein r;
  DrieStanden(*r.s);
  r.s->ZetUitgangNummer(1, 30);
  // The first request changes the picture but queues nothing. With three more the count is four
  // and the queue is still empty; the fifth request sends.
  r.s->SetSeinStand(ssVeilig);
  EXPECT_EQ(r.s->GetoondStand, 2);
  EXPECT_EQ(r.rij.Aantal(), 0u);
  r.Vraag(ssVeilig, 3);
  EXPECT_EQ(r.rij.Aantal(), 0u);
  r.s->SetSeinStand(ssVeilig);
  ASSERT_EQ(r.rij.Aantal(), 1u);
  EXPECT_EQ(r.rij[0].Nummer, 30);
  EXPECT_EQ(r.rij[0].Stand, 1);
  EXPECT_EQ(r.rij[0].Prioriteit, 2);
  EXPECT_TRUE(r.rij[0].IsSein);
  // Further requests for the settled state must not send it again.
  r.Vraag(ssVeilig, 10);
  EXPECT_EQ(r.rij.Aantal(), 1u);
  // StuurStandOpnieuw sends the present aspect again at once.
  r.s->StuurStandOpnieuw();
  EXPECT_EQ(r.rij.Aantal(), 2u);
}

TEST(Sein, EenAdresZendtOpenEnDichtOmgekeerdBijFoutAangesloten) {
  for (bool fout : {false, true}) {
    RunSein r;
    DrieStanden(*r.s);
    r.s->ZetUitgangNummer(1, 12);
    r.s->FoutAangesloten = fout;
    // Five requests settle each state, so each of the two gives exactly one command. Correct
    // wiring sends 1 for proceed and 0 for stop; wrong wiring swaps the two.
    r.Vraag(ssVeilig);
    r.Vraag(ssOnveilig);
    ASSERT_EQ(r.rij.Aantal(), 2u);
    EXPECT_EQ(r.rij[0].Stand, fout ? 0 : 1);
    EXPECT_EQ(r.rij[1].Stand, fout ? 1 : 0);
  }
}

TEST(Sein, MeerdereUitgangenZendenAlleenWatVeranderdeEnDeLatchStrobe) {
  RunSein r;
  TSein& s = *r.s;
  s.Aansturing = 2;
  // Slot-bit driving from output number 40: stop = 0,0; proceed = 1,0.
  TNieuweStand a = Aspect(0, 0, "N3BRO", 1);
  a.Nummer = 40;
  s.VoegStandToe(a);
  TNieuweStand b = Aspect(1, 2, "N3BGR", 2);
  b.Nummer = 40;
  // Both aspects start at output 40. Bit1 puts a 1 on output 40 itself, while output 41 is 0 in
  // both aspects. Going from proceed to stop therefore changes output 40 alone.
  b.Bit1 = true;
  s.VoegStandToe(b);
  r.Vraag(ssVeilig);
  ASSERT_EQ(r.rij.Aantal(), 2u);   // first time: every output
  EXPECT_EQ(r.rij[0].Nummer, 40);
  EXPECT_EQ(r.rij[0].Stand, 1);
  EXPECT_EQ(r.rij[1].Nummer, 41);
  EXPECT_TRUE(r.rij[0].Modus1);
  r.Vraag(ssOnveilig);
  ASSERT_EQ(r.rij.Aantal(), 3u);   // only output 40 changed
  EXPECT_EQ(r.rij[2].Nummer, 40);
  EXPECT_EQ(r.rij[2].Stand, 0);

  // The latch card: short pulses and a strobe (number 0, mode 2) after them.
  RunSein l;
  l.s->Aansturing = 2;
  l.s->IsLatchKaart = true;
  l.s->VoegStandToe(a);
  l.s->VoegStandToe(b);
  l.Vraag(ssVeilig);
  // Two outputs and the strobe make three commands. The strobe has to come last, after both output
  // values have been queued.
  ASSERT_EQ(l.rij.Aantal(), 3u);
  EXPECT_EQ(l.rij[0].PulsTijd, 5);
  EXPECT_EQ(l.rij[2].Nummer, 0);
  EXPECT_TRUE(l.rij[2].Modus2);
}

TEST(Sein, EnkeleUitgangWordtAltijdGezonden) {
  RunSein r;
  r.s->Aansturing = 2;
  r.s->VoegStandToe(Aspect(0, 0, "N3BRO", 1));
  r.s->VoegStandToe(Aspect(1, 2, "N3BGR", 2));
  // Stop: output 5 straight; proceed: output 6 diverging. One output each.
  r.s->LeesDrieStands("5|6|0|0|0|0|1,1|2,02");
  r.Vraag(ssVeilig);
  r.Vraag(ssOnveilig);
  r.Vraag(ssVeilig);
  // Output 6 still had state 1 from the first request when proceed was asked for again. It is sent
  // all the same, because an aspect with a single output may not be skipped as unchanged.
  ASSERT_EQ(r.rij.Aantal(), 3u);
  EXPECT_EQ(r.rij[0].Nummer, 6);
  EXPECT_EQ(r.rij[0].Stand, 1);
  EXPECT_EQ(r.rij[0].Prioriteit, 2);
  EXPECT_EQ(r.rij[1].Nummer, 5);
  EXPECT_EQ(r.rij[1].Stand, 0);
  EXPECT_EQ(r.rij[2].Nummer, 6);
}

TEST(Sein, Om32ZendtEenOpdrachtMetHetSlotnummer) {
  RunSein r;
  r.s->Aansturing = 3;
  r.s->FunctieDecoderSoort = 10;
  for (uint8_t slot = 0; slot < 3; ++slot) {
    TNieuweStand a = Aspect(slot, slot == 0 ? 0 : (slot == 1 ? 1 : 2), "N3BRO", slot + 1);
    // The values become 4, 5 and 6. The restricted aspect in slot 1 therefore sends code 5.
    a.Om32Waarde = slot + 4;
    a.Nummer = 100;
    r.s->VoegStandToe(a);
  }
  r.s->ZetUitgangNummer(1, 70);
  r.Vraag(ssBeperkt);
  ASSERT_EQ(r.rij.Aantal(), 1u);
  // The address comes from the signal's own output number, 70, and not from the 100 stored with
  // the aspects.
  EXPECT_EQ(r.rij[0].Nummer, 70);
  EXPECT_EQ(r.rij[0].Code, 5);
  EXPECT_EQ(r.rij[0].Stand, 0);
}

TEST(Sein, SnelheidsLimietKiestDeStandOpEigenSnelheid) {
  // Restricted aspects of 40 and 60 at indexes 2 and 3, proceed at 1.
  TSein s;
  s.HandBesturing = true;
  s.VoegStandToe(Aspect(0, 0, "N3BRO", 1));
  s.VoegStandToe(Aspect(1, 2, "N3BGR", 2, 140));
  s.VoegStandToe(Aspect(2, 1, "N8BGE4", 3, 40));
  s.VoegStandToe(Aspect(3, 1, "N8BGE6", 4, 60));
  // The text lists pairs of speed and aspect index for the restricted aspects: 40 at index 2, 60
  // at index 3.
  EXPECT_EQ(s.SnelheidsStanden, "40,2,60,3");
  // The highest restricted speed that does not exceed the limit wins: 50 falls back to 40 and 100
  // to 60. From 140, the proceed aspect's own speed, proceed itself is shown.
  const std::pair<uint16_t, int> gevallen[] = {{40, 2}, {50, 2}, {60, 3}, {100, 3}, {140, 1}, {200, 1}};
  for (auto [limiet, verwacht] : gevallen) {
    s.SnelheidsLimiet = limiet;
    s.SetSeinStand(ssVeilig);
    EXPECT_EQ(s.GetoondStand, verwacht) << "limit " << limiet;
  }
}

TEST(Sein, StandOpIndexNulTeltAlsRouteStand) {
  TSein s;
  s.VoegStandToe(Aspect(0, 3, "F3BGE", 21, 30, stFrans));
  s.VoegStandToe(Aspect(1, 3, "F3BGR", 22, 30, stFrans));
  // Both aspects have speed 30. The first one keeps the place, so index 0 must count as filled and
  // not as empty.
  EXPECT_EQ(s.RouteStand30, 0);   // not replaced by the later one
  // A French signal before it with a limit of 30 shows that aspect's id.
  TSein volgend;
  volgend.VoegStandToe(Aspect(0, 1, "F3BGE", 50, 0, stFrans));
  s.SnelheidsLimiet = 30;
  // The answer is an aspect id and not an index: RouteStand30 points at index 0 of s, whose id is
  // 21.
  EXPECT_EQ(volgend.GeefBeeldVoorVoorgaand(&s), 21);
}

// ZetStraatStand takes a slot, but StraatStand holds an aspect index. The slots 3, 1 and 0 are
// added out of order, so that comparing a slot with an index gives a wrong answer here.
TEST(Sein, StraatStandVergelijktSlotMetSlot) {
  TSein s;
  s.VoegStandToe(Aspect(3, 0, "N3BRO", 1));   // slot 3 -> aspect 0
  s.VoegStandToe(Aspect(1, 2, "N3BGR", 2));   // slot 1 -> aspect 1
  s.VoegStandToe(Aspect(0, 1, "N3BGE", 3));   // slot 0 -> aspect 2
  // Slot 3 gives aspect 0, which is a real aspect, not "none".
  s.ZetStraatStand(3);
  EXPECT_EQ(s.StraatStand, 0);
  // Another route asks for slot 0, whose number equals the present aspect index.
  s.ZetStraatStand(0);
  EXPECT_EQ(s.StraatStand, 2);
  // And slot 1, asked while aspect 1 is not the route aspect.
  s.ZetStraatStand(1);
  EXPECT_EQ(s.StraatStand, 1);
  // A slot of -1 withdraws the route aspect.
  s.ZetStraatStand(-1);
  EXPECT_EQ(s.StraatStand, TSein::Geen);
  // A slot without an aspect: no route aspect, but the hand cursor.
  s.ZetStraatStand(7);
  EXPECT_EQ(s.StraatStand, TSein::Geen);
  EXPECT_EQ(s.cursor().shape(), Qt::PointingHandCursor);
}

TEST(Sein, RouteStandStoppenSluitOokBijVeilig) {
  TSein s;
  s.HandBesturing = true;
  DrieStanden(s);
  s.SetSeinStand(ssVeilig);
  EXPECT_EQ(s.GetoondStand, 2);
  // Slot 0 is the stop aspect. From here on the route aspect outranks the request: asking for
  // proceed gives the stop state and the stop picture.
  s.ZetStraatStand(0);
  s.SetSeinStand(ssVeilig);
  EXPECT_EQ(s.SeinStand, ssOnveilig);
  EXPECT_EQ(s.GetoondStand, 0);
}

TEST(Sein, ArmseinStraatStandOpIndexNul) {
  TSein s;
  s.VoegStandToe(Aspect(0, 2, "A1BVE", 1, 0, stArmseinen));
  s.VoegStandToe(Aspect(1, 0, "A1BST", 2, 0, stArmseinen));
  s.VertakkingOpen = true;
  // The proceed aspect sits at index 0, so a stored 0 must count as a choice. Whether it gives
  // proceed or stop then depends on VertakkingOpen.
  s.ZetArmseinStraatStand(0);
  EXPECT_EQ(s.GeefArmseinStraatStand(), ssVeilig);
  s.VertakkingOpen = false;
  EXPECT_EQ(s.GeefArmseinStraatStand(), ssOnveilig);
}

TEST(Sein, BelgischeBeperkingsLusStopt) {
  TSein s, voor;
  for (int i = 0; i < 3; ++i) {
    TNieuweStand a = Aspect(static_cast<uint8_t>(i), 1, "B8BGG", 100 + i, 0, stBelgisch);
    a.BijBeperkingId = 100 + (i + 1) % 3;   // 100 <- 102, 101 <- 100, 102 <- 101: a loop
    s.VoegStandToe(a);
  }
  // Both signals get a limit of 40 before they are linked, and the second half of the test uses
  // the same conditions.
  s.SnelheidsLimiet = 40;
  voor.SnelheidsLimiet = 40;
  s.ZetVoorgaandSein(&voor);
  s.KiesBeeldNaVolgend(100);
  // Which aspect the search ends on in a loop is left open. The test requires that the call
  // returns and that the result is an existing index, 0 to 2.
  EXPECT_GE(s.VolgendStand, 0);
  EXPECT_LT(s.VolgendStand, 3);

  // Without a loop the chain is followed to its end.
  TSein k;
  TNieuweStand a = Aspect(0, 1, "B8BGG", 200, 0, stBelgisch);
  k.VoegStandToe(a);
  a = Aspect(1, 1, "B8BGR", 201, 0, stBelgisch);
  a.BijBeperkingId = 200;
  k.VoegStandToe(a);
  a = Aspect(2, 1, "B8BRE", 202, 0, stBelgisch);
  a.BijBeperkingId = 201;
  k.VoegStandToe(a);
  k.SnelheidsLimiet = 40;
  k.ZetVoorgaandSein(&voor);
  k.KiesBeeldNaVolgend(200);
  // Id 200 is named by aspect 201, and 201 in turn by 202. No aspect names 202, so the search ends
  // at index 2.
  EXPECT_EQ(k.VolgendStand, 2);
}

TEST(Sein, KiesBeeldNaVolgendZonderIdKiestBeperkt) {
  TSein s;
  DrieStanden(s);
  // Id 0 matches no aspect, and the restricted one at index 1 is taken. Id 12 exists and leads to
  // its own aspect at index 2.
  s.KiesBeeldNaVolgend(0);
  EXPECT_EQ(s.VolgendStand, 1);
  s.KiesBeeldNaVolgend(12);
  EXPECT_EQ(s.VolgendStand, 2);
}

TEST(Sein, ZwitserseHerhalerMetGrootId) {
  TSein hoofd, herhaler;
  hoofd.HandBesturing = herhaler.HandBesturing = true;
  // Ids from 300 up do not fit in eight bits, so storing them in a byte would break the match
  // between the two signals.
  hoofd.VoegStandToe(Aspect(0, 0, "Z4BHA", 300, 0, stZwitsers));
  hoofd.VoegStandToe(Aspect(1, 2, "Z4BF1", 301, 0, stZwitsers));
  hoofd.VoegStandToe(Aspect(2, 1, "Z4BF2", 302, 0, stZwitsers));
  herhaler.IsLosVoorSein = true;
  herhaler.KoppelStandVoor = 1;
  herhaler.VoegStandToe(Aspect(0, 0, "Z3BHA", 300, 0, stZwitsers));
  herhaler.VoegStandToe(Aspect(1, 4, "Z3BF1", 301, 0, stZwitsers));
  herhaler.VoegStandToe(Aspect(2, 4, "Z3BF2", 302, 0, stZwitsers));
  // The repeater follows the main signal by aspect id. Restricted shows id 302 on the main signal,
  // which the repeater has at index 2; proceed shows 301, at index 1.
  hoofd.VoegHerhalerToe(&herhaler);
  hoofd.SetSeinStand(ssBeperkt);
  EXPECT_EQ(hoofd.GeefGetoondBeeldId(), 302);
  EXPECT_EQ(herhaler.GetoondStand, 2);
  hoofd.SetSeinStand(ssVeilig);
  EXPECT_EQ(herhaler.GetoondStand, 1);
}

TEST(Sein, DuitsVoorseinHerhaaltHoofdsein) {
  // Builds a distant signal with a stop aspect, one with Vr 1 and a last one whose Vr is left at
  // its default. Each assignment from Aspect replaces the whole record, so a Vr set earlier does
  // not carry over to the next aspect.
  auto voorsein = [](bool metStoppen) {
    auto v = std::make_unique<TSein>();
    v->IsLosVoorSein = true;
    TNieuweStand a = Aspect(0, 0, "D5B00", 1, 0, stDuits);
    a.Vr = 0;
    if (metStoppen) v->VoegStandToe(a);
    a = Aspect(1, 4, "D5B01", 2, 0, stDuits);
    a.Vr = 1;
    v->VoegStandToe(a);
    a = Aspect(2, 4, "D5B99", 3, 0, stDuits);
    v->VoegStandToe(a);
    return v;
  };
  // Hp1 with the main signal's own state: the aspect with Vr1.
  auto v = voorsein(true);
  v->KoppelStandVoor = 1;
  v->ToonVoorseinBeeld(1);
  // Vr is kept two bits up in HpVr. The mask 12 isolates it, and Vr 1 reads as 1 shifted left by
  // two, which is 4.
  EXPECT_EQ(v->Standen[v->GetoondStand].HpVr & 12, 4);
  // Hp0 Vr0 (nothing lit ahead): the "Bijzonder" aspect with Vr0.
  v = voorsein(true);
  v->ToonVoorseinBeeld(0);
  // The stop aspect, id 1, also has Vr 0 but must not be chosen; the expected aspect is the last
  // one, id 3.
  EXPECT_EQ(v->Standen[v->GetoondStand].Id, 3);
}

TEST(Sein, ToonStandDirectValtTerugOpBeperkt) {
  TSein s;
  s.IsLosVoorSein = true;
  s.VoegStandToe(Aspect(0, 0, "N3BRO", 1));
  s.VoegStandToe(Aspect(1, 1, "N3BGE", 2));
  // No aspect means proceed, so the restricted one at index 1 is shown.
  s.ToonStandDirect(ssVeilig);
  EXPECT_EQ(s.GetoondStand, 1);
}

TEST(Sein, RouteOpenenVraagtVeiligVoorDwergsein) {
  for (bool dwerg : {true, false}) {
    TSein s;
    s.HandBesturing = true;
    TNieuweStand a = Aspect(0, 0, "Z0BHA", 1, 0, stZwitsers);
    s.VoegStandToe(a);
    a = Aspect(1, 1, "Z0BF2", 2, 0, stZwitsers);
    // The flag on this one aspect is enough to change what opening a route asks of the whole
    // signal: proceed with it, restricted without it.
    a.Dwerg = dwerg;
    s.VoegStandToe(a);
    a = Aspect(2, 2, "Z0BF1", 3, 0, stZwitsers);
    s.VoegStandToe(a);
    s.ZetVrijVoorStraat(true);
    EXPECT_EQ(s.SeinStand, dwerg ? ssVeilig : ssBeperkt);
    s.GeefVrij();
    EXPECT_EQ(s.SeinStand, ssOnveilig);   // closed at once under direct choice
  }
}

TEST(Sein, UitgangConfiguratieTekst) {
  platform::BerichtVanger vanger;
  TSein s;
  s.VoegStandToe(Aspect(0, 0, "N3BRO", 300));
  s.VoegStandToe(Aspect(1, 2, "N3BGR", 301));
  // The sixth field, 1, switches on AltijdAlleUitgangen. In the aspect parts the digits stand for
  // states: 1 gives 0, 2 gives 1, 3 gives 7, and 0 means unused. "12000" therefore uses outputs 1
  // and 2.
  s.LeesDrieStands("H1|2|3|4|5|1|300,12000,21|301,30000");
  EXPECT_EQ(s.Uitgang[1], 1);
  EXPECT_EQ(s.Uitgang[5], 5);
  EXPECT_TRUE(s.AltijdAlleUitgangen);
  // Aspect 300: order 2,1: output place 1 is signal output 2 (state 1), place 2 output 1 (state 0).
  EXPECT_EQ(s.Standen[0].Uitgang[1], 2);
  EXPECT_EQ(s.Standen[0].UitgangStand[1], 1);
  EXPECT_EQ(s.Standen[0].Uitgang[2], 1);
  EXPECT_EQ(s.Standen[0].UitgangStand[2], 0);
  // Aspect 301 without an order: the first used output, state 7.
  EXPECT_EQ(s.Standen[1].Uitgang[1], 1);
  EXPECT_EQ(s.Standen[1].UitgangStand[1], 7);
  EXPECT_TRUE(vanger.berichten.empty());

  TSein t;
  // The empty fifth field makes the text invalid: one message appears and no output number is
  // taken over, not even the valid first ones.
  t.LeesDrieStands("H1|2|3|4||1");
  ASSERT_EQ(vanger.berichten.size(), 1u);
  EXPECT_EQ(vanger.berichten[0].tekst, "!FOUT! Neem contact op met Morvakin en meld: 13422!");
  EXPECT_EQ(t.Uitgang[1], 0);
  // The same empty field after this prefix is accepted without a message, so the count stays at
  // one.
  t.LeesDrieStands("hccm|2|3|4||1");
  EXPECT_EQ(vanger.berichten.size(), 1u);
  // A number that does not parse ends the processing; what came before stays.
  t.LeesDrieStands("8|9|x|4|5");
  EXPECT_EQ(t.Uitgang[2], 9);
  // The fourth field is a valid 4, but reading stopped at the x before it, so this output keeps 0.
  EXPECT_EQ(t.Uitgang[4], 0);
}

TEST(Sein, Nummerteksten) {
  TSein een;
  een.ZetUitgangNummer(1, 12);
  EXPECT_EQ(een.SeinNummers(), "12");
  // The length is given explicitly: two digits, the escape character and a space make four
  // characters. A signal with one address has no direction letter, hence the space.
  EXPECT_EQ(een.SeinNummersPlusRichting(), std::string("12\x1B ", 4));

  TSein meer;
  meer.Aansturing = 2;
  TNieuweStand a = Aspect(0, 0, "N3BRO", 1);
  a.Nummer = 12;
  meer.VoegStandToe(a);
  a = Aspect(1, 2, "N3BGR", 2);
  a.Nummer = 12;
  a.Bit1 = true;
  meer.VoegStandToe(a);
  // Each pair of number and state is listed once. The first aspect gives 12=R and 13=R. The second
  // gives 12=A and again 13=R, which is left out.
  EXPECT_EQ(meer.MaakSeinNummers(true), "12=R/13=R/12=A");
  // The literals are split because a hexadecimal escape takes in all hex digits that follow it:
  // the 13 and the A would otherwise become part of the escape.
  EXPECT_EQ(meer.SeinNummersPlusRichting(), "12\x1BR\x1B" "13\x1BR\x1B" "12\x1B" "A");
}

TEST(Sein, HintEnLogboekTekst) {
  OwnerVenster owner;
  TWisselOpdrachtRij rij;
  TSein s(&owner);
  DrieStanden(s);
  s.ZetUitgangNummer(1, 12);
  s.ZetUitgangNummer(2, 13);
  s.ZetToonHint(true);
  EXPECT_EQ(s.Hint, "Nummer 12/13\rSelectrix & Decoder63");
  EXPECT_EQ(s.LogTekst, "Sein: 0012/0013\nSelectrix & Decoder63");
  s.ZetInBedrijf(&rij);
  // Going into service changes what the hint contains, so it is built again here. It then opens
  // with the description of the shown aspect, "Stand 10" for index 0.
  s.BepaalHint();
  EXPECT_EQ(s.Hint, "Stand 10\r\rNummer 12/13\rSelectrix & Decoder63");
}

TEST(Sein, KlikInOntwerpModusStaptNaarDeVolgendeStand) {
  TSein s;
  s.VoegStandToe(Aspect(0, 0, "N3BRO", 1));
  s.VoegStandToe(Aspect(1, 1, "", 2));   // no picture: skipped
  s.VoegStandToe(Aspect(2, 2, "N3BGR", 3));
  s.ZetOntwerpModus(true);
  // The first click goes from index 0 past the aspect without a picture to 2; the second wraps
  // round to 0.
  s.VoerMuisActieUit(&s, TMouseButton::mbLeft, platform::ssLeft, 0, 0, QPoint());
  EXPECT_EQ(s.GetoondStand, 2);
  s.VoerMuisActieUit(&s, TMouseButton::mbLeft, platform::ssLeft, 0, 0, QPoint());
  EXPECT_EQ(s.GetoondStand, 0);
}

TEST(Sein, TestProgrammaBevriestEnHerstelt) {
  RunSein r;
  DrieStanden(*r.s);
  r.s->ZetUitgangNummer(1, 9);
  r.Vraag(ssVeilig);
  // Stores the present proceed aspect and freezes the signal against ordinary requests until the
  // matching call with false.
  r.s->BewaarHerstelStand(true);
  // The flag lets this one aspect through the freeze. It is cleared again directly afterwards, so
  // that the requests below are refused.
  r.s->Geforceerd = true;
  r.s->PasStandToe(0);
  r.s->Geforceerd = false;
  EXPECT_EQ(r.s->GetoondStand, 0);
  r.Vraag(ssVeilig);
  EXPECT_EQ(r.s->GetoondStand, 0);   // frozen
  // Counted just before the restore, so that the difference is the command sent by the restore
  // itself.
  const size_t voor = r.rij.Aantal();
  r.s->BewaarHerstelStand(false);
  EXPECT_EQ(r.s->GetoondStand, 2);
  EXPECT_EQ(r.rij.Aantal(), voor + 1);   // restored and sent at once
}

// ---------------------------------------------------------------------------
// Picture
// ---------------------------------------------------------------------------

TEST(SeinBeeld, KeuzeVanHetPlaatjePerCodeEnSnelheid) {
  // The speed number replaces a speed digit in the code: N8BGE6 with 4 loads N8BGE4, while N3BGR
  // has no digit and stays as it is. The final K of a blinking code is not part of the loaded
  // name. A code without a picture loads ONB.
  struct Geval {
    std::string code;
    uint8_t snelheid;
    bool donker;
    const char* geladen;
  };
  const Geval gevallen[] = {
      {"N8BGE6", 6, false, "N8BGE6"}, {"N8BGE6", 4, false, "N8BGE4"}, {"N8BGE6K", 6, false, "N8BGE6"},
      {"N8BGE6K", 6, true, "N8BGE"},  {"N8BGR6K", 6, true, "N8B6"},   {"F6BG10K", 4, false, "F6BG1"},
      {"F6BG10K", 4, true, "F6BGE"},  {"F6BGR0K", 4, true, "F6B"},    {"X1BAA", 4, false, "ONB"},
      {"N3BGR", 4, false, "N3BGR"},
  };
  for (const Geval& g : gevallen) {
    TSein s;
    s.Id = 1;
    TNieuweStand a = Aspect(0, 2, g.code, 1);
    s.VoegStandToe(a);
    s.SetSnelheidsNummer(g.snelheid);
    // KnipperFase is true in the lit phase, the opposite of the message value used further down,
    // where 1 means dark.
    s.KnipperFase = !g.donker;
    s.BepaalBeeld();
    EXPECT_EQ(s.GeladenBeeld, g.geladen) << g.code << " digit " << int(g.snelheid) << (g.donker ? " dark" : "");
  }
}

TEST(SeinBeeld, BelgischeSnelheidVolgtDeLimiet) {
  TSein s;
  s.Id = 1;
  s.VoegStandToe(Aspect(0, 2, "B8BGG0", 1, 0, stBelgisch));
  s.SetSnelheidsNummer(0);
  // With speed number 0 the digit follows the limit: 60 gives 6, which replaces the 0 at the end
  // of the code.
  s.SnelheidsLimiet = 60;
  s.BepaalBeeld();
  EXPECT_EQ(s.GeladenBeeld, "B8BGG6");
}

TEST(SeinBeeld, SnelheidsNummerEnTypeTekst) {
  // Odd numbers go up to the next even one, as 3 to 4 and 7 to 8. Zero stays, and 9, for which
  // that would give 10, becomes 4.
  const std::pair<uint8_t, uint8_t> n[] = {{3, 4}, {7, 8}, {0, 0}, {5, 6}, {9, 4}};
  for (auto [in, uit] : n) {
    TSein s;
    s.SetSnelheidsNummer(in);
    EXPECT_EQ(s.SnelheidsNummer, uit) << int(in);
  }
  TSein s;
  // The third character sets the direction and leaves the type at its default. The next string,
  // starting with S, sets the type and leaves the direction at L.
  s.SetSeinTypeString("**L");
  EXPECT_EQ(s.Richting, 'L');
  EXPECT_EQ(s.GeefTypeString(), "N2BRO");
  s.SetSeinTypeString("SN3B");
  EXPECT_EQ(s.GeefTypeString(), "N3B");
  EXPECT_EQ(s.SeinTypeString(), "**L");
}

TEST(SeinBeeld, GedraaidPlaatjeEnMaatVanHetElement) {
  TSein s;
  s.LeesSeinCode("N3BGR");
  EXPECT_EQ(s.width(), 12);
  EXPECT_EQ(s.height(), 12);
  s.SetSeinTypeString("**L");
  // Turned to L, the picture is 12 wide and 9 high, yet the element keeps its 12 by 12 size.
  EXPECT_EQ(s.Beeld.width(), 12);
  EXPECT_EQ(s.Beeld.height(), 9);
  EXPECT_EQ(s.width(), 12);
  EXPECT_EQ(s.height(), 12);
  TSein leeg;
  EXPECT_EQ(leeg.GeladenBeeld, "ONB");
  EXPECT_EQ(leeg.width(), 12);
}

TEST(SeinBeeld, BibliotheekMaten) {
  EXPECT_EQ(SeinBeeld::Grootte("B9BGG6U"), QSize(14, 36));
  EXPECT_EQ(SeinBeeld::Grootte("A0BE0"), QSize(24, 24));
  EXPECT_EQ(SeinBeeld::Grootte("A0BH6"), QSize(25, 25));
  EXPECT_EQ(SeinBeeld::Grootte("A0BL4"), QSize(16, 25));
  // The library must deny codes it has no picture for, even when they resemble existing ones.
  EXPECT_FALSE(SeinBeeld::Bestaat("A0BA4"));
  EXPECT_FALSE(SeinBeeld::Bestaat("N5B"));
}

namespace {
// Drops the alpha byte, so that a pixel can be compared with a plain red, green and blue value.
QRgb Pixel(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }
}  // namespace

TEST(SeinBeeld, LampAanEnUitInDeRender) {
  // Red lit on "N3BRO", dark on the dark picture "N3B".
  TSein s;
  s.LeesSeinCode("N3BRO");
  // The list is kept in a named variable because rood points into it and is used until the end of
  // the pixel checks.
  const auto lampen = SeinBeeld::Lampen("N3BRO");
  const SeinBeeld::Lamp* rood = nullptr;
  for (const auto& l : lampen)
    if (l.kleur == 0xFF0000) rood = &l;
  ASSERT_TRUE(rood);
  EXPECT_TRUE(rood->aan);
  QImage img = Render(s);
  // The picture is drawn at (1, 0).
  EXPECT_EQ(Pixel(img, rood->x + 1, rood->y), 0xFF0000u);
  TSein d;
  d.LeesSeinCode("N3BGR");
  img = Render(d);
  // The same lamp position is read on the proceed picture, where the red lamp is drawn in the
  // unlit colour.
  EXPECT_EQ(Pixel(img, rood->x + 1, rood->y), SeinBeeld::DonkereLamp);
  // A blinking picture goes dark in the dark phase of the blink tick.
  TSein k;
  k.LeesSeinCode("N3BGR0K");
  // The value 1 selects the dark phase and 0 the lit one. In the lit phase the loaded name loses
  // both the 0 and the K.
  platform::SendMessage(&k, WM_SeinKnipper, 1);
  EXPECT_EQ(k.GeladenBeeld, "N3B");
  platform::SendMessage(&k, WM_SeinKnipper, 0);
  EXPECT_EQ(k.GeladenBeeld, "N3BGR");
}

TEST(SeinBeeld, TegenspoorSpiegeltEnDooftInDeDonkereFase) {
  TSein recht, tegen;
  recht.Id = tegen.Id = 1;
  recht.VoegStandToe(Aspect(0, 2, "B3BGR", 1, 0, stBelgisch));
  tegen.VoegStandToe(Aspect(0, 2, "B3BGR", 1, 0, stBelgisch));
  recht.BepaalBeeld();
  // Blinking on this Belgian signal also mirrors the picture, so column x of the one must match
  // column W - 1 - x of the other.
  tegen.ZetKnipperend(true);
  const QImage a = recht.Beeld, b = tegen.Beeld;
  ASSERT_EQ(a.size(), b.size());
  const int W = a.width();
  bool groenGezien = false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < W; ++x) {
      EXPECT_EQ(a.pixel(x, y), b.pixel(W - 1 - x, y));
      // Remember whether any green was found. Without a green pixel the last loop would compare
      // nothing and still pass.
      groenGezien = groenGezien || Pixel(a, x, y) == 0x00FF00;
    }
  EXPECT_TRUE(groenGezien);
  // Only the second signal goes dark. The lit picture in a still tells where the green lamp is,
  // and the mirrored spot must now be black.
  tegen.ZetKnipperFase(1);
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < W; ++x) {
      if (Pixel(a, x, y) == 0x00FF00) {
        EXPECT_EQ(Pixel(tegen.Beeld, W - 1 - x, y), 0u);
      }
    }
}

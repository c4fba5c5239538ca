// Siding groups: the departure check, the order of departure, FIFO, making
// room, forgetting a freed run record, the shadow scan and the run state.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "U_basis.h"
#include "opstelhulp.h"
#include "u_varfilbaan.h"
#include "u_varrdn_dec.h"

using u_lok::TLokRij;
using u_varrdn::TOpstelSpoor;

namespace {

// ---- The departure check: one row per refusal code

struct CodeGeval {
  // One row builds a situation in two steps: record fills the settings before the group exists,
  // stand then changes the live group, its trains or the fixture. The order matters, because the
  // group is built from the record and stand needs pointers to trains that are already placed.
  const char* naam;
  std::function<void(u_varfil::TFileOpst&)> record;
  // Given the group, the locomotive that asks (in block 1) and another one
  // (in block 2), sets the group's state.
  std::function<void(TOpstelSpoor&, TLokRij*, TLokRij*, OpstelFixture&)> stand;
  // The refusal code ControleerVertrek has to return; 0 means the train may go.
  uint8_t code;
  // The text GeefRedenTekst has to give for that code. A null pointer means the text is not a
  // fixed literal and is put together in the loop, as for code 3, where it holds a formatted
  // duration.
  const char* tekst;
};

// Every row runs on a fresh fixture with two blocks, so no group state leaks from one row to the
// next. The flag blokkeer is static so that the captureless lambdas in the table can name it and
// the group can keep its address.
TEST(OpstelVertrek, GeeftPerRegelZijnCodeEnTekst) {
  static u_varfil::TFileAclo blokkeer;
  // The rows run through codes 0 to 8 in order. The last two set up a state that would otherwise
  // be refused and expect 0, because an exception for the block or the ignore switch lifts the
  // rule.
  const std::vector<CodeGeval> gevallen = {
      {"vrij", [](auto&) {}, [](auto&, auto, auto, auto&) {}, 0, ""},
      {"enkele beweging: een andere trein rijdt", [](auto& r) { r.enkeletrein = true; },
       [](TOpstelSpoor& g, TLokRij*, TLokRij* ander, auto&) { g.Binnenkomend = ander; }, 1,
       "Blokgroep: rijdt al een loc"},
      {"enkele beweging: vrijgave loopt nog", [](auto& r) { r.enkeletrein = true; },
       [](TOpstelSpoor& g, TLokRij*, TLokRij*, auto&) { g.VrijgaveTot = u_varia::TickNu + 10000; }, 2,
       "Blokgroep: vertraging vrijgave"},
      {"minimale tijd van de eerste", [](auto& r) { r.vertrekobv = 1; },
       [](TOpstelSpoor& g, TLokRij* lok, TLokRij*, auto&) {
         g.EersteLok = lok;
         g.MinimaleTijd = 30;
       },
       3, nullptr},
      {"niet aan de beurt", [](auto& r) { r.vertrekobv = 1; },
       [](TOpstelSpoor& g, TLokRij*, TLokRij* ander, auto&) { g.EersteLok = ander; }, 4,
       "Blokgroep: niet aan de beurt"},
      {"fifo: niet de eerste", [](auto& r) { r.fifo = true; },
       [](TOpstelSpoor& g, TLokRij* lok, TLokRij* ander, auto&) {
         // The asking train is second and the turn (FifoIndex 0) lies with the other one, so it is
         // refused as not being first.
         g.FifoLokken = {ander, lok};
         g.FifoIndex = 0;
       },
       5, "Blokgroep: is niet eerste loc"},
      {"fifo: de eerste is vastgehouden", [](auto& r) { r.fifo = true; },
       [](TOpstelSpoor& g, TLokRij* lok, TLokRij* ander, auto&) {
         // Here the asking train does head the list, but the turn has moved on to index 1. That
         // difference separates code 6 from code 5.
         g.FifoLokken = {lok, ander};
         g.FifoIndex = 1;
       },
       6, "Blokgroep: handmatig gestopt!"},
      {"te weinig bezet", [](auto& r) { r.minbzt = 2; },
       [](TOpstelSpoor& g, TLokRij*, TLokRij*, auto&) { g.AantalStaand = 2; }, 7,
       "Blokgroep: te weinig sporen bezet"},
      {"vertrek geblokkeerd", [](auto&) {},
       [](TOpstelSpoor& g, TLokRij*, TLokRij*, auto&) {
         blokkeer.waarde = true;
         g.BlokkeerVertrek = &blokkeer;
       },
       8, "Blokgroep: blokkeer vertrek"},
      {"minimum genegeerd in dit blok", [](auto& r) {
         // Same occupation as the row for code 7: two trains stand, the minimum is 2, and a
         // departure would leave only one. It passes here because welvertrekuit lists block 1, the
         // block the asking train stands in.
         r.minbzt = 2;
         r.welvertrekuit = "1";
       },
       [](TOpstelSpoor& g, TLokRij*, TLokRij*, auto&) { g.AantalStaand = 2; }, 0, ""},
      {"negeer stoptijden: geen minimum, geen tijd", [](auto& r) {
         // Two rules would refuse this train: one standing train against a minimum of 2, and 30
         // seconds still to go for the first in the order. With negeer set, neither counts.
         r.minbzt = 2;
         r.vertrekobv = 1;
       },
       [](TOpstelSpoor& g, TLokRij* lok, TLokRij*, OpstelFixture& f) {
         f.mdi.negeer = true;
         g.AantalStaand = 1;
         g.EersteLok = lok;
         g.MinimaleTijd = 30;
       },
       0, ""},
  };
  for (const CodeGeval& geval : gevallen) {
    SCOPED_TRACE(geval.naam);
    OpstelFixture f;
    u_varfil::TFileOpst rec;
    geval.record(rec);
    TOpstelSpoor* g = f.Groep(rec, 2);
    TLokRij* lok = f.Lok(1, f.Blok(1));
    TLokRij* ander = f.Lok(2, f.Blok(2));
    geval.stand(*g, lok, ander, f);
    // The third argument tells a departure (1) from an entry (0), and the second marks the group's
    // own hand route. The state must be in place before this call, since no choosing cycle runs in
    // this test.
    const uint8_t code = g->ControleerVertrek(lok, false, 1, f.Blok(1));
    EXPECT_EQ(code, geval.code);
    const std::string verwacht =
        geval.tekst ? geval.tekst : "Blokgroep: minimale tijd " + U_basis::GeefDuurTekst("", 30, 0);
    EXPECT_EQ(g->GeefRedenTekst(code, lok), verwacht);
    // The flag is static and outlives the row, so it is put back before the next one starts.
    blokkeer.waarde = false;
  }
}

// The reason text depends on more than the code. Code 3 needs a first train to name a time, a code
// outside the known ones falls back to a general text, and a hand stop replaces the text of the
// code as long as the train has no next block.
TEST(OpstelVertrek, TekstenZonderEersteOfMetHandstopEnOnbekendeCode) {
  OpstelFixture f;
  TOpstelSpoor* g = f.Groep({}, 1);
  TLokRij* lok = f.Lok(1, f.Blok(1));
  EXPECT_EQ(g->GeefRedenTekst(3, lok), "Blokgroep: minimale tijd onbekend");
  EXPECT_EQ(g->GeefRedenTekst(9, lok), "Blokgroep: nog niet gereed!");
  f.O(lok).handStop = 1;
  EXPECT_EQ(g->GeefRedenTekst(5, lok), "Handmatige stop");
  f.O(lok).handStop = 2;
  EXPECT_EQ(g->GeefRedenTekst(5, lok), "Handmatig gestopt!");
  // Moving on to a next block: the plain text.
  u_varrdn::TBlok elders;
  // handStop is still 2 at this point, so only the next block brings the text of code 5 back.
  f.O(lok).volgend = &elders;
  EXPECT_EQ(g->GeefRedenTekst(5, lok), "Blokgroep: is niet eerste loc");
}

// The train is in no block and asks to enter, with 0 as third argument. A minimum of 3 in an empty
// group does not stop it, as that rule concerns departures. Only the single movement does, once
// another train is coming in.
TEST(OpstelVertrek, AlleenVertrekKentDeGroepsregelsBinnenkomenAlleenDeEnkeleBeweging) {
  OpstelFixture f;
  u_varfil::TFileOpst rec;
  rec.minbzt = 3;
  rec.enkeletrein = true;
  TOpstelSpoor* g = f.Groep(rec, 2);
  TLokRij* lok = f.Lok(1, nullptr);
  EXPECT_EQ(g->ControleerVertrek(lok, false, 0, f.Blok(1)), 0);
  g->Binnenkomend = f.Lok(2, f.Blok(2));
  EXPECT_EQ(g->ControleerVertrek(lok, false, 0, f.Blok(1)), 1);
  // The group's own hand route passes.
  EXPECT_EQ(g->ControleerVertrek(lok, true, 0, f.Blok(1)), 0);
}

// With single movement a cycle records the moving train as Binnenkomend, which blocks the others
// with code 1. After it stops, code 2 takes over until the delay of 10 s has run out. The clock is
// moved by hand, so the moments are exact.
TEST(OpstelVertrek, EnkeleBewegingHoudtDeVrijgaveNaAankomst) {
  OpstelFixture f;
  u_varfil::TFileOpst rec;
  rec.enkeletrein = true;
  rec.vertraag = 10;
  TOpstelSpoor* g = f.Groep(rec, 2);
  TLokRij* eerste = f.Lok(1, f.Blok(1));
  TLokRij* tweede = f.Lok(2, f.Blok(2));
  f.O(eerste).rijdend = true;
  g->KiesVolgendeTrein();
  EXPECT_EQ(g->Binnenkomend, eerste);
  EXPECT_EQ(g->ControleerVertrek(tweede, false, 1, f.Blok(2)), 1);
  // Arrived: the release delay runs 10 s from the last cycle it moved.
  f.O(eerste).rijdend = false;
  g->KiesVolgendeTrein();
  // The cycle at 9 s must not start the delay afresh. If it did, the check at 10.001 s would still
  // give code 2. No cycle runs before that last check, so it compares the release moment with the
  // clock itself.
  f.klok.Verder(9000);
  g->KiesVolgendeTrein();
  EXPECT_EQ(g->ControleerVertrek(tweede, false, 1, f.Blok(2)), 2);
  f.klok.Verder(1001);
  EXPECT_EQ(g->ControleerVertrek(tweede, false, 1, f.Blok(2)), 0);
}

// ---- The order by distance or time driven

struct OrdeGeval {
  const char* naam;
  // 1 orders by distance driven, 2 by time driven; the loop below fills the matching field of the
  // locomotive.
  uint8_t vertrekobv;
  std::vector<std::pair<double, int>> waarden;   // per block: value, priority
  std::vector<int> volgorde;                      // the block ids in the new order
};

// The values are compared as numbers. As text, 10000.00 would come before 9999.99 and priority 12
// before 3. Priority only settles a tie: in the third row block 3 goes first on its 4.0 despite
// priority 50, and then 3 beats 12 between the two trains at 5.0.
TEST(OpstelKeuze, SorteertOpGeredenWaardeAlsGetalEnDanOpPrioriteit) {
  const std::vector<OrdeGeval> gevallen = {
      {"10000.00 na 9999.99", 1, {{10000.0, 1}, {9999.99, 1}}, {2, 1}},
      {"onbekend (-1) eerst", 1, {{5.0, 1}, {-1.0, 1}}, {2, 1}},
      {"gelijke afstand: laagste prioriteitsnummer", 1, {{5.0, 12}, {5.0, 3}, {4.0, 50}}, {3, 2, 1}},
      {"prioriteit 100 na 20", 1, {{5.0, 100}, {5.0, 20}}, {2, 1}},
      {"minst gereden tijd", 2, {{300.5, 1}, {12.25, 1}, {99.0, 1}}, {2, 3, 1}},
  };
  for (const OrdeGeval& geval : gevallen) {
    SCOPED_TRACE(geval.naam);
    OpstelFixture f;
    u_varfil::TFileOpst rec;
    rec.vertrekobv = geval.vertrekobv;
    TOpstelSpoor* g = f.Groep(rec, static_cast<int>(geval.waarden.size()));
    for (size_t i = 0; i < geval.waarden.size(); ++i) {
      // Locomotive i + 1 goes into block i + 1, so the expected order can be written in block ids.
      TLokRij* l = f.Lok(static_cast<int32_t>(i + 1), f.Blok(static_cast<int>(i + 1)));
      (geval.vertrekobv == 1 ? f.O(l).afstand : f.O(l).tijd) = geval.waarden[i].first;
      f.O(l).prioriteit = geval.waarden[i].second;
    }
    g->KiesVolgendeTrein();
    std::vector<int> volgorde;
    // The choice reorders Blokken itself, so an index into it does not stay with the same block
    // after a cycle. Use the block's Id to find it again.
    for (const auto& ob : g->Blokken) volgorde.push_back(ob.Blok->Id);
    EXPECT_EQ(volgorde, geval.volgorde);
    EXPECT_EQ(g->EersteLok, f.Blok(geval.volgorde[0])->Lok);
    EXPECT_EQ(g->TweedeLok, f.Blok(geval.volgorde[1])->Lok);
  }
}

// Plain distance would give c (0.5), a (1), b (2). Train c is held and drops out of the choice,
// and b has raised priority and passes a, which leaves b first and a second. The held train still
// takes up a block, so both counts remain 3.
TEST(OpstelKeuze, VerhoogdeVoorrangWordtEersteEnVastgehoudenTeltNietMee) {
  OpstelFixture f;
  u_varfil::TFileOpst rec;
  rec.vertrekobv = 1;
  TOpstelSpoor* g = f.Groep(rec, 3);
  TLokRij* a = f.Lok(1, f.Blok(1));
  TLokRij* b = f.Lok(2, f.Blok(2));
  TLokRij* c = f.Lok(3, f.Blok(3));
  f.O(a).afstand = 1;
  f.O(b).afstand = 2;
  f.O(c).afstand = 0.5;
  f.O(c).vast = true;
  f.mdi.VerhoogdeVoorrang = {b};
  g->KiesVolgendeTrein();
  EXPECT_EQ(g->EersteLok, b);
  EXPECT_EQ(g->TweedeLok, a);
  EXPECT_EQ(g->AantalTreinen, 3);
  EXPECT_EQ(g->AantalStaand, 3);
}

// StartVertraging loads vertrekmin, 60, or 5 when stop times are ignored. The cycles then count
// down: the first one only sets the starting moment, and one second later 5 has become 4.
TEST(OpstelKeuze, MinimaleTijdStartOpVijfBijNegerenEnTeltPerSecondeAf) {
  OpstelFixture f;
  u_varfil::TFileOpst rec;
  rec.vertrekobv = 1;
  rec.vertrekmin = 60;
  TOpstelSpoor* g = f.Groep(rec, 1);
  g->StartVertraging();
  EXPECT_EQ(g->MinimaleTijd, 60);
  f.mdi.negeer = true;
  g->StartVertraging();
  EXPECT_EQ(g->MinimaleTijd, 5);
  g->KiesVolgendeTrein();   // the countdown starts
  f.klok.Verder(1000);
  g->KiesVolgendeTrein();
  EXPECT_EQ(g->MinimaleTijd, 4);
  // While nietRijden is set the countdown stands still: three more seconds pass and the value
  // remains 4.
  f.mdi.nietRijden = true;
  f.klok.Verder(3000);
  g->KiesVolgendeTrein();
  EXPECT_EQ(g->MinimaleTijd, 4);
}

// ---- FIFO

TEST(OpstelFifo, VastgehoudenEersteLaatDeTweedeGaan) {
  OpstelFixture f;
  u_varfil::TFileOpst rec;
  rec.fifo = true;
  TOpstelSpoor* g = f.Groep(rec, 3);
  TLokRij* eerste = f.Lok(1, f.Blok(1));
  TLokRij* tweede = f.Lok(2, f.Blok(2));
  TLokRij* derde = f.Lok(3, f.Blok(3));
  // The order of these calls is the order of arrival, and so the order of the list.
  for (TLokRij* l : {eerste, tweede, derde}) f.mdi.OpstelSpoorLokBinnen(g, l);
  f.O(eerste).vast = true;
  g->KiesVolgendeTrein();
  // FifoIndex points at the train whose turn it is, not at the head of the list. With the head
  // held it is 1, so the second may go, the third gets code 5 and the held head code 6. GeefEerste
  // follows the index as well.
  EXPECT_EQ(g->FifoIndex, 1);
  EXPECT_EQ(g->ControleerVertrek(tweede, false, 1, f.Blok(2)), 0);
  EXPECT_EQ(g->ControleerVertrek(derde, false, 1, f.Blok(3)), 5);
  EXPECT_EQ(g->ControleerVertrek(eerste, false, 1, f.Blok(1)), 6);
  EXPECT_EQ(g->GeefEerste(), tweede);
  // A train that left is dropped from the list.
  f.Blok(2)->Lok = nullptr;
  // The held train is released in the same step, so the next cycle both drops the departed train
  // and gives the turn back to the head.
  f.O(eerste).vast = false;
  g->KiesVolgendeTrein();
  EXPECT_EQ(g->FifoLokken, (std::vector<TLokRij*>{eerste, derde}));
  EXPECT_EQ(g->FifoIndex, 0);
}

// The turn passes over a train that cannot take it: held by its driving
// window, or driven by hand (a hand loco at the head kept every train behind
// it waiting with "is niet eerste loc").
TEST(OpstelFifo, DeBeurtWachtNietOpEenTreinDieNietMagGaan) {
  struct Geval {
    const char* naam;
    bool kopVast, kopAutomatisch, tweedeAutomatisch;
    int index;     // FifoIndex after the choice; -1 none
    int eerste;    // 0 the head, 1 the second, -1 none
  };
  const Geval gevallen[] = {
      {"beide automatisch", false, true, true, 0, 0},
      {"kop vastgehouden", true, true, true, 1, 1},
      {"kop met de hand", false, false, true, 1, 1},
      {"beide met de hand", false, false, false, -1, -1},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    OpstelFixture f;
    u_varfil::TFileOpst rec;
    rec.fifo = true;
    TOpstelSpoor* groep = f.Groep(rec, 2);
    TLokRij* kop = f.Lok(1, f.Blok(1));
    TLokRij* tweede = f.Lok(2, f.Blok(2));
    for (TLokRij* l : {kop, tweede}) f.mdi.OpstelSpoorLokBinnen(groep, l);
    f.O(kop).vast = g.kopVast;
    f.O(kop).automatisch = g.kopAutomatisch;
    // The waiting times differ, so GeefWachttijd shows which train was taken: 40 for the head, 7
    // for the second, 0 when neither can go.
    f.O(kop).wacht = 40;
    f.O(tweede).automatisch = g.tweedeAutomatisch;
    f.O(tweede).wacht = 7;
    groep->KiesVolgendeTrein();
    EXPECT_EQ(groep->FifoIndex, g.index);
    TLokRij* verwacht = g.eerste < 0 ? nullptr : (g.eerste == 0 ? kop : tweede);
    EXPECT_EQ(groep->GeefEerste(), verwacht);
    EXPECT_EQ(groep->GeefWachttijd(), g.eerste < 0 ? 0 : (g.eerste == 0 ? 40 : 7));
    // Code 5 for the second train means the head still has the turn. The check is left out where
    // the second is driven by hand, as the rows say nothing about its code.
    if (g.tweedeAutomatisch) {
      EXPECT_EQ(groep->ControleerVertrek(tweede, false, 1, f.Blok(2)), g.eerste == 1 ? 0 : 5);
    }
  }
}

// The first to arrive stands in block 2 and the later one in block 1, so the result shows that
// arrival decides and not the place of the block. One train is below vertrekaantal and nothing is
// chosen; the second reaches it exactly, and that is enough.
TEST(OpstelFifo, KopWordtVolgendeBijVoldoendeBezetting) {
  OpstelFixture f;
  u_varfil::TFileOpst rec;
  rec.fifo = true;
  rec.vertrekaantal = 2;
  TOpstelSpoor* g = f.Groep(rec, 3);
  TLokRij* a = f.Lok(1, f.Blok(2));
  f.mdi.OpstelSpoorLokBinnen(g, a);
  g->KiesVolgendeTrein();
  EXPECT_EQ(g->VolgendeLok, nullptr);
  TLokRij* b = f.Lok(2, f.Blok(1));
  f.mdi.OpstelSpoorLokBinnen(g, b);
  g->KiesVolgendeTrein();
  EXPECT_EQ(g->VolgendeLok, a);
}

// ---- Making room

TEST(OpstelPlaatsmaken, KandidaatMoetVijftigCycliGelijkBlijven) {
  OpstelFixture f;
  u_varfil::TFileOpst rec;
  rec.maakplaats = 1;
  rec.inrijden = "9";
  u_varrdn::TBlok* inrij = f.mdi.NieuwBlok(9, 109);
  TOpstelSpoor* g = f.Groep(rec, 2);
  g->InrijBlokken = {inrij};   // the entry block was made after the record was read
  TLokRij* x = f.Lok(1, f.Blok(1));
  TLokRij* y = f.Lok(2, f.Blok(2));
  f.O(x).wacht = 20;
  f.O(y).wacht = 5;
  TLokRij* wacht = f.Lok(3, inrij);
  for (int i = 1; i < 50; ++i) g->KiesVolgendeTrein();
  EXPECT_EQ(g->VolgendeLok, nullptr);
  g->KiesVolgendeTrein();
  // The train with the shortest waiting time goes, with raised priority,
  // and its block keeps the place for the waiting train.
  EXPECT_EQ(g->VolgendeLok, y);
  EXPECT_EQ(f.mdi.VerhoogdeVoorrang, (std::vector<TLokRij*>{y}));
  EXPECT_EQ(f.Blok(2)->GroepLok, wacht);
  EXPECT_EQ(f.O(y).opgeheven, 1);
}

TEST(OpstelPlaatsmaken, GeenKeuzeAlsErRuimteIs) {
  OpstelFixture f;
  u_varfil::TFileOpst rec;
  rec.maakplaats = 1;
  u_varrdn::TBlok* inrij = f.mdi.NieuwBlok(9, 109);
  TOpstelSpoor* g = f.Groep(rec, 2);
  g->InrijBlokken = {inrij};
  f.Lok(1, f.Blok(1));
  f.Lok(3, inrij);
  // Sixty cycles is past the limit of 50, so an empty VolgendeLok cannot be put down to a count
  // that is still running.
  for (int i = 0; i < 60; ++i) g->KiesVolgendeTrein();
  EXPECT_EQ(g->VolgendeLok, nullptr);   // block 2 is free and long enough
}

// The count belongs to the waiting train. After 30 cycles another train takes its place in the
// entry block; a count carried on would pass 50 during the next 49 cycles, but it starts again and
// needs all 50 for the new one.
TEST(OpstelPlaatsmaken, EenAndereKandidaatBegintOpnieuwTeTellen) {
  OpstelFixture f;
  u_varfil::TFileOpst rec;
  rec.maakplaats = 1;
  u_varrdn::TBlok* inrij = f.mdi.NieuwBlok(9, 109);
  TOpstelSpoor* g = f.Groep(rec, 2);
  g->InrijBlokken = {inrij};
  f.Lok(1, f.Blok(1));
  TLokRij* y = f.Lok(2, f.Blok(2));
  TLokRij* wacht = f.Lok(3, inrij);
  for (int i = 0; i < 30; ++i) g->KiesVolgendeTrein();
  f.O(wacht).huidig = nullptr;
  TLokRij* ander = f.Lok(4, inrij);
  for (int i = 0; i < 49; ++i) g->KiesVolgendeTrein();
  EXPECT_EQ(g->PlaatsmakenLok, ander);
  EXPECT_EQ(g->VolgendeLok, nullptr);
  g->KiesVolgendeTrein();
  EXPECT_NE(g->VolgendeLok, nullptr);
  // Both standing trains have the same waiting time, so the test leaves open which one goes. The
  // block of the one that goes must be kept for the waiting train.
  EXPECT_EQ(g->VolgendeLok == y ? f.Blok(2)->GroepLok : f.Blok(1)->GroepLok, ander);
}

// ---- A freed run record is forgotten everywhere

TEST(OpstelVergeten, VrijgegevenLokBlijftNergensAchter) {
  OpstelFixture f;
  u_varfil::TFileOpst rec;
  rec.fifo = true;
  TOpstelSpoor* g = f.Groep(rec, 3);
  TLokRij* blijft = f.Lok(1, f.Blok(1));
  auto weg = std::make_unique<OpstelLok>();
  weg->id = 2;
  TLokRij* w = weg->Rij();
  // The record is in the list twice, on both sides of the one that remains, so removing only the
  // first match would not do. The turn, at index 1, has to come back to 0 because one entry is
  // left.
  g->FifoLokken = {w, blijft, w};
  g->FifoIndex = 1;
  g->VolgendeLok = g->EersteLok = g->TweedeLok = g->Binnenkomend = g->PlaatsmakenLok = w;
  g->PlaatsmakenTeller = 30;
  g->Blokken[2].Lok = w;
  f.Blok(2)->GroepLok = w;
  f.Blok(2)->VoorkeurLok = w;
  // The preferred route belongs to the preferred locomotive and has to be cleared with it, to -1.
  f.Blok(2)->VoorkeurRoute = 3;
  f.Blok(3)->Tractie = w;
  f.mdi.VergeetLokRij(w);
  weg.reset();
  EXPECT_EQ(g->FifoLokken, std::vector<TLokRij*>{blijft});
  EXPECT_EQ(g->FifoIndex, 0);
  for (TLokRij* veld : {g->VolgendeLok, g->EersteLok, g->TweedeLok, g->Binnenkomend, g->PlaatsmakenLok})
    EXPECT_EQ(veld, nullptr);
  EXPECT_EQ(g->PlaatsmakenTeller, 0);
  EXPECT_EQ(g->Blokken[2].Lok, nullptr);
  EXPECT_EQ(f.Blok(2)->GroepLok, nullptr);
  EXPECT_EQ(f.Blok(2)->VoorkeurLok, nullptr);
  EXPECT_EQ(f.Blok(2)->VoorkeurRoute, -1);
  EXPECT_EQ(f.Blok(3)->Tractie, nullptr);
  // The next cycle and the state line read only live records.
  g->KiesVolgendeTrein();
  u_varfilbaan::TFileOpsv stand;
  ASSERT_TRUE(g->GeefStand(stand));
  EXPECT_EQ(stand.Lokken, "1");
  EXPECT_EQ(stand.VertrekLok, -1);
}

// ---- The shadow outputs

TEST(OpstelSchaduw, ScanGaatDoorAlsDeWachtrijNietLeegRaakt) {
  OpstelFixture f;
  TOpstelSpoor* g = f.Groep({}, 0);
  auto* dec = new u_varrdn::TWisselDec();
  f.mdi.WisselDecoders.push_back(dec);
  for (int i = 1; i <= 2; ++i) {
    u_varrdn::TBlok* b = f.mdi.NieuwBlok(i, static_cast<uint16_t>(100 + i));
    g->VoegBlokToe(b, dec, false, i);
  }
  dec->Soort = 3;
  // The text is split after the escape character on purpose. A hex escape takes in as many hex
  // digits as follow, so the 3 would otherwise become part of it.
  EXPECT_EQ(g->GeefUitgangen(), "3,1\x1b" "3,2");
  f.omgeving.wachtrijWerkt = false;
  f.omgeving.kaartBezet = {f.Blok(2)};
  g->ScanWachttijd = 2000;
  g->ScanSchaduw();
  // Each block waited for its deadline only, then the scan went on.
  EXPECT_GE(f.omgeving.wachtrijRondes, 2 * 7);
  EXPECT_LE(f.omgeving.wachtrijRondes, 2 * 9);
  EXPECT_TRUE(f.mdi.LogBevat("Schaduw/blokgroep: schakelen voor blok 101 niet klaar"));
  EXPECT_TRUE(f.mdi.LogBevat("Schaduw/blokgroep: schakelen voor blok 102 niet klaar"));
  EXPECT_FALSE(f.Blok(1)->HandBlok);
  EXPECT_TRUE(f.Blok(2)->HandBlok);
  EXPECT_EQ(g->SchaduwIndex, -1);
  EXPECT_TRUE(f.mdi.LogBevat("Schaduw/blokgroep: schakelt aan op nummer 1"));
  EXPECT_TRUE(f.mdi.LogBevat("Schaduw/blokgroep: schakelt uit op nummer 1"));
}

// Follows one shadow output from entry to arrival. ZetLok announces the train, makes its block the
// active output and queues a single command with the group as owner. OpdrachtWacht stays set until
// the queue reports that command done.
TEST(OpstelSchaduw, BinnenkomendeTreinZetUitgangAanEnWachtOpOpdracht) {
  OpstelFixture f;
  TOpstelSpoor* g = f.Groep({}, 0);
  auto* dec = new u_varrdn::TWisselDec();
  f.mdi.WisselDecoders.push_back(dec);
  u_varrdn::TBlok* b = f.mdi.NieuwBlok(1, 101);
  g->VoegBlokToe(b, dec, true, 4);
  TLokRij* lok = f.Lok(1, nullptr);
  g->ZetLok(lok, b, false);
  EXPECT_EQ(g->Binnenkomend, lok);
  EXPECT_EQ(g->SchaduwIndex, 0);
  ASSERT_EQ(f.mdi.WisselOpdrachten.Aantal(), 1u);
  const TWisselOpdracht& c = f.mdi.WisselOpdrachten[0];
  EXPECT_EQ(c.Nummer, 4);
  EXPECT_EQ(c.Stand, 0);   // wired the wrong way round
  EXPECT_EQ(c.Prioriteit, 2);
  EXPECT_EQ(c.Eigenaar.OpstelSpoor(), g);
  EXPECT_TRUE(g->OpdrachtWacht);
  f.mdi.OpstelSpoorOpdrachtKlaar(g);
  EXPECT_FALSE(g->OpdrachtWacht);
  // Arrived and no hand-over time: the output goes off.
  f.O(lok).huidig = b;
  b->Lok = lok;
  g->KiesVolgendeTrein();
  EXPECT_EQ(g->SchaduwIndex, -1);
  EXPECT_EQ(g->Binnenkomend, nullptr);
}

// ---- Run state

TEST(OpstelStand, RondgangGeeftDezelfdeStand) {
  // Saves the run state and restores it into a second group. Locomotives are stored by id, and one
  // that occurs twice in the list is written once, at its first place: 12, 11, 12 becomes 12,11.
  OpstelFixture f;
  u_varfil::TFileOpst rec;
  rec.fifo = true;
  rec.vertrekobv = 1;
  TOpstelSpoor* g = f.Groep(rec, 3);
  TLokRij* a = f.Lok(11, f.Blok(1));
  TLokRij* b = f.Lok(12, f.Blok(2));
  g->FifoLokken = {b, a, b};
  g->VolgendeLok = a;
  g->MinimaleTijd = 17;
  u_varfilbaan::TFileOpsv stand;
  ASSERT_TRUE(g->GeefStand(stand));
  EXPECT_EQ(stand.GroepId, 7);
  EXPECT_EQ(stand.Lokken, "12,11");
  EXPECT_EQ(stand.VertrekLok, 11);
  EXPECT_EQ(stand.VertraagTeller, 17);

  // This group is given no blocks, so the restore has to find the locomotives by their ids and not
  // through the blocks of the group.
  auto* nieuw = new TOpstelSpoor(&rec);
  f.mdi.Blokgroepen.push_back(nieuw);
  stand.Lokken += ",99";   // no longer active: left out
  nieuw->HerstelStand(stand);
  EXPECT_EQ(nieuw->FifoLokken, (std::vector<TLokRij*>{b, a}));
  EXPECT_EQ(nieuw->VolgendeLok, a);
  EXPECT_EQ(nieuw->MinimaleTijd, 17);
  u_varfilbaan::TFileOpsv terug;
  ASSERT_TRUE(nieuw->GeefStand(terug));
  EXPECT_EQ(terug.Lokken, "12,11");
}

// An idle group without FIFO or a delay has nothing to save, and GeefStand says so with false. On
// restore, the current settings decide what is taken over from the saved state.
TEST(OpstelStand, NietsTeBewarenOfZonderVertraagsoort) {
  OpstelFixture f;
  TOpstelSpoor* g = f.Groep({}, 1);
  u_varfilbaan::TFileOpsv stand;
  EXPECT_FALSE(g->GeefStand(stand));
  // Without a delay kind the count is not taken; without FIFO no list.
  stand.GroepId = 7;
  stand.Lokken = "1";
  stand.VertraagTeller = 40;
  // Locomotive 1 exists, so the list stays empty because FIFO is off and not because the id is
  // unknown.
  f.Lok(1, f.Blok(1));
  g->HerstelStand(stand);
  EXPECT_EQ(g->MinimaleTijd, 0);
  EXPECT_TRUE(g->FifoLokken.empty());
  EXPECT_EQ(g->VolgendeLok, nullptr);
}

// ---- Building

TEST(OpstelOpbouw, RecordVultDeGroep) {
  OpstelFixture f;
  for (int i = 1; i <= 4; ++i) f.mdi.NieuwBlok(i, static_cast<uint16_t>(100 + i));
  u_varfil::TFileOpst rec;
  rec.id = 3;
  rec.omschrijving = "Schaduwstation";
  rec.blokkenmee = "3,4,77";
  rec.maxbzt = 3;
  rec.minbzt = 1;
  rec.welvertrekuit = "2";
  rec.geenvertrekvan = "1";
  rec.vertrekaantal = 0;
  rec.enkeletrein = true;
  rec.vertraag = 12;
  rec.locminperc = 50;
  TOpstelSpoor g(&rec);
  u_varrdn::TBlok* b1 = f.Blok(1);
  b1->Lengte = 300;
  g.VoegBlokToe(b1, nullptr, false, 0);
  g.VoegBlokToe(f.Blok(2), nullptr, false, 0);
  EXPECT_EQ(g.Naam, "Schaduwstation");
  EXPECT_EQ(g.ExtraBlokken.size(), 2u);
  EXPECT_EQ(g.Capaciteit, 3);
  EXPECT_EQ(g.NegeerMinimaalBlokken, std::vector<u_varrdn::TBlok*>{f.Blok(2)});
  EXPECT_TRUE(g.GeenVertrekBlokken.empty());   // only with "Vertrek bij"
  // The record holds seconds, the group milliseconds.
  EXPECT_EQ(g.VrijgaveVertraging, 12000);
  // The second length must be at least locminperc percent of the first. Half of 300 is 150, which
  // just fits; half of 400 is 200, which is more than 150.
  EXPECT_TRUE(g.LengteVoldoende(300, 150));
  EXPECT_FALSE(g.LengteVoldoende(400, 150));
  // Full means that the number of trains has reached Capaciteit, which is 3 here, as maxbzt says.
  g.AantalTreinen = 3;
  EXPECT_TRUE(g.IsVol());
}

}  // namespace

// ---- Many groups: every group of 20, ten occupied blocks each, chooses its
// first train, and repeated passes keep the same count

namespace {

// The ids run on across the groups, from 1 to 200, so blocks and locomotives stay unique. Odd and
// even groups take turns between ordering by distance and by time.
TEST(OpstelGroepen, TwentyFullGroupsEachChooseAFirstTrain) {
  OpstelFixture f;
  std::vector<TOpstelSpoor*> groepen;
  int32_t id = 1;
  for (int g = 0; g < 20; ++g) {
    u_varfil::TFileOpst rec;
    rec.id = g + 1;
    rec.vertrekobv = static_cast<uint8_t>(1 + g % 2);
    rec.minbzt = 2;
    auto* groep = new TOpstelSpoor(&rec);
    f.mdi.Blokgroepen.push_back(groep);
    for (int i = 0; i < 10; ++i, ++id) {
      u_varrdn::TBlok* b = f.mdi.NieuwBlok(id, static_cast<uint16_t>(id));
      b->ZetOpstelSpoor(groep);
      groep->VoegBlokToe(b, nullptr, false, 0);
      TLokRij* l = f.Lok(id, b);
      // Spreads the values without a random generator, so each run gives the same order.
      // Locomotive 1 gets 7919 % 1000 / 10 = 91.9 as distance and 472.9 as time.
      f.O(l).afstand = (id * 7919) % 1000 / 10.0;
      f.O(l).tijd = (id * 104729) % 5000 / 10.0;
      f.O(l).prioriteit = id % 5;
    }
    groepen.push_back(groep);
  }
  // Three passes over the same trains must still give a count of 10 in each group. A count that
  // was added to and not made anew in a cycle would end at 30.
  for (int r = 0; r < 3; ++r)
    for (TOpstelSpoor* g : groepen) g->KiesVolgendeTrein();
  for (TOpstelSpoor* g : groepen) {
    EXPECT_NE(g->EersteLok, nullptr);
    EXPECT_EQ(g->AantalTreinen, 10);
  }
}

}  // namespace

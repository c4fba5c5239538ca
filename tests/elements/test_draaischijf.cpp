// Turntables: texts, tracks, the direction of a turn, the command sequence of
// each control type, the end of a turn on the tick clock, occupancy, the
// emergency stop and the simple two-output turntable.
#include <gtest/gtest.h>

#include "Wissels.h"
#include "elementhulp.h"
#include "u_f_drac.h"

using namespace Wissels;

namespace {

struct Opdracht {
  int nummer, waarde;
};

std::vector<Opdracht> Lijst(const TWisselOpdrachtRij& rij, size_t vanaf = 0) {
  std::vector<Opdracht> v;
  for (size_t i = vanaf; i < rij.Aantal(); ++i) v.push_back({rij[i].Nummer, rij[i].Stand});
  return v;
}

// Both functions sit in the same namespace as Opdracht, where argument-dependent lookup finds
// them: the vector comparison needs the operator, and GoogleTest prints a mismatch as 10/0 rather
// than as raw bytes.
bool operator==(const Opdracht& a, const Opdracht& b) { return a.nummer == b.nummer && a.waarde == b.waarde; }
void PrintTo(const Opdracht& o, std::ostream* os) { *os << o.nummer << "/" << o.waarde; }

// A turntable of the live view with its control window, tracks 1..n at the
// given positions.
struct RunDraai {
  OwnerVenster owner;
  TWisselOpdrachtRij rij;
  TDraaischijf* d;
  // The order counts: the type and the texts are in place before ZetInBedrijf hands over the
  // queue. K() dereferences Kopie() without a check, so it belongs after this constructor.
  RunDraai(TDraaischijfType type, const std::string& nummers, const std::vector<int>& posities) {
    d = new TDraaischijf(&owner);
    d->Id = 4;
    d->DraaischijfType = type;
    std::string sporen;
    // A track is written as its position, an optional * that sets Overkant, four ESC characters
    // that separate its fields, and a closing bar. The text and the occupancy point stay empty
    // here.
    for (int p : posities) sporen += std::to_string(p) + "*\x1B\x1B\x1B\x1B|";
    d->SporenTekst = sporen;
    d->NummersTekst = nummers;
    d->LeesNummers();
    d->ZetDecoder(1, DecoderToken(1));
    d->ZetInBedrijf(&rij);
  }
  TDraaischijf& K() { return *d->Kopie(); }
  TItem* Spoor(int p) { return K().ZoekSpoor(p, false); }
};

// The seven entries are used in this order: reset, the bits 1, 2, 4 and 8 of the connection
// number, clockwise, anticlockwise. The letter fixes the value sent, r for 0 and a for 1, so bit 2
// goes out as 12/1 and bit 4 as 13/0.
const char* kDraai15 = "10r|11r|12a|13r|14r|15a|16a";

std::vector<int> Reeks(int van, int tot) {
  std::vector<int> v;
  for (int i = van; i <= tot; ++i) v.push_back(i);
  return v;
}

}  // namespace

TEST(Draaischijf, InstellingenEnSporenTekst) {
  TDraaischijf d;
  d.ActiefBezetmeldpunt = "B1";
  // The empty second field keeps B1, and the absent fourth leaves NaDraaiTijd at 2000. In the next
  // call, fields that are no number fall back to a default: x turns the 12 into 0 and y gives
  // 2000.
  d.LeesInstellingen("12||4000");
  EXPECT_EQ(d.ExtraTeRijden, 12);
  EXPECT_EQ(d.ActiefBezetmeldpunt, "B1");
  EXPECT_EQ(d.NaVrijgaveTijd, 4000);
  EXPECT_EQ(d.NaDraaiTijd, 2000);
  d.LeesInstellingen("x|P|5000|y|3");
  EXPECT_EQ(d.ExtraTeRijden, 0);
  EXPECT_EQ(d.NaDraaiTijd, 2000);
  EXPECT_EQ(d.Grootte, 3);
  EXPECT_EQ(d.width(), 33);
  std::string t;
  d.GeefInstellingen(t);
  EXPECT_EQ(t, "0|P|5000|2000|3");

  TDraaischijf s;
  s.DraaischijfType = dtRoco;
  // The literal is broken up because a, b and 1 are hex digits and would otherwise be absorbed by
  // the \x1B before them.
  const std::string sporen = "5*\x1B" "a\x1B" "b\x1B" "12\x1B|30\x1B\x1B\x1B\x1B";
  s.ZetSporenTekst(sporen + "||");
  ASSERT_EQ(s.Sporen.size(), 2u);
  EXPECT_TRUE(s.Sporen[0]->Overkant);
  EXPECT_EQ(s.Sporen[0]->Tekst, "a");
  EXPECT_EQ(s.Sporen[0]->Bezetmeldpunt, "12");
  EXPECT_EQ(s.Sporen[1]->Aansluitnummer, 2);
  s.GeefSporenTekst(t);
  EXPECT_EQ(t, sporen);
  EXPECT_THROW(s.ZetSporenTekst("x1"), std::invalid_argument);
}

TEST(Draaischijf, SporenToevoegenEnVerwijderen) {
  OwnerVenster owner;
  TDraaischijf d(&owner);
  d.DraaischijfType = dtRoco;
  for (int i = 0; i < 20; ++i) ASSERT_NE(d.VoegSpoorToe(), nullptr);
  EXPECT_EQ(d.VoegSpoorToe(), nullptr);
  // A stored text may hold up to 24.
  std::string t;
  for (int i = 1; i <= 26; ++i) t += std::to_string(i) + "|";
  TDraaischijf v;
  v.DraaischijfType = dtRoco;
  v.ZetSporenTekst(t);
  EXPECT_EQ(v.Sporen.size(), 24u);
  // Deleting the second of three renumbers the third.
  TDraaischijf w;
  w.DraaischijfType = dtDraai15;
  w.ZetSporenTekst("1|2|3");
  w.GekozenSpoor = w.Sporen[1];
  w.VerwijderSpoor();
  ASSERT_EQ(w.Sporen.size(), 2u);
  EXPECT_EQ(w.Sporen[1]->Spoornummer, 3);
  EXPECT_EQ(w.Sporen[1]->Aansluitnummer, 2);
}

TEST(Draaischijf, NummersPerType) {
  TDraaischijf m;
  m.DraaischijfType = dtMarklin;
  m.MarklinAdres15 = false;
  m.MarklinEDiTS = true;
  EXPECT_EQ(m.GetWisselNummer(), 212);
  std::string t;
  m.GetDraaiNummersPlusRichting(t);
  EXPECT_EQ(t.substr(0, 7), "211\x1BRA\x1B");
  EXPECT_EQ(t.substr(t.size() - 6), "227\x1BRA");

  TDraaischijf d;
  d.DraaischijfType = dtDraai15;
  d.NummersTekst = "10r|10a|12a|0r|0r|15r|15a";
  d.LeesNummers();
  EXPECT_EQ(d.GetWisselNummer(), 10);
  d.GetDraaiNummersPlusRichting(t);
  // 10r and 10a merge into one entry with both directions, and the zeros drop out. The "A" after
  // 12 is a literal of its own because it is a hex digit.
  EXPECT_EQ(t, "10\x1BRA\x1B" "12\x1B" "A\x1B" "15\x1BRA");
  d.NummersTekst = "1r|2r|3r|4r|5r|6r|7r|8r";
  EXPECT_THROW(d.LeesNummers(), std::out_of_range);
}

TEST(Draaischijf, RichtingVanDeDraai) {
  RunDraai r(dtFleischmann, "", {16, 40, 2, 15, 29});
  r.K().FleischmannAdres = 100;
  auto druk = [&](int positie, int p) {
    // Position, target and direction are all put back, so each press starts from a bridge at rest.
    r.K().Positie = positie;
    r.K().DoelPositie = positie;
    r.K().Richting = 0;
    TItem* t = r.K().ZoekSpoor(p, true);
    r.K().VerwerkEindKlik(t->Spoornummer == p ? t->EindBasis : t->EindOverkant, TMouseButton::mbLeft,
                          platform::ssLeft, 0, 0);
  };
  druk(10, 40);
  // The nearer bridge end takes the track. There are 48 positions, with the bridge ends 24 apart:
  // from 10 the front end is 18 steps from 40, but the back end, at 34, only 6. So the front moves
  // up to 16, which puts the back at 40.
  EXPECT_EQ(r.K().DoelPositie, 16);
  EXPECT_EQ(r.K().Richting, 1);
  // Passing over 48/1: from 47 to 2 turns to higher positions.
  druk(47, 2);
  EXPECT_EQ(r.K().DoelPositie, 2);
  EXPECT_EQ(r.K().Richting, 1);
  druk(20, 15);
  EXPECT_EQ(r.K().DoelPositie, 15);
  EXPECT_EQ(r.K().Richting, -1);
}

TEST(Draaischijf, DraaiVoorStraatKiestHetEindVanDeBrug) {
  // a: the locomotive's direction flag, b: forward off the bridge.
  const struct {
    bool a, b;
    int doel;   // where the front end goes for the track at 5
  } gevallen[] = {{true, true, 29}, {false, true, 5}, {true, false, 5}, {false, false, 29}};
  // Equal flags send the front end to the opposite side, 5 + 24 = 29; differing flags bring it to
  // 5 itself.
  for (const auto& g : gevallen) {
    RunDraai r(dtFleischmann, "", {5});
    r.K().FleischmannAdres = 40;
    r.d->DraaiVoorStraat(g.a, g.b, 5);   // last choice 1 = position 1: v starts at 2
    EXPECT_EQ(r.K().DoelPositie, g.doel) << g.a << g.b;
  }
}

TEST(Draaischijf, BrugmarkeringSlepenOpEenSpooreind) {
  RunDraai r(dtFleischmann, "", {5});
  r.K().FleischmannAdres = 40;
  TDraaiEind* eind = r.Spoor(5)->EindBasis;
  ASSERT_TRUE(eind->OnSlepenOver && eind->OnNeerzetten);
  EXPECT_TRUE(r.K().BrugVoor->Sleepbaar);
  EXPECT_TRUE(eind->OnSlepenOver());
  eind->OnNeerzetten(eind, r.K().BrugAchter);
  EXPECT_EQ(r.K().DoelPositie, 29);
  // While the element is occupied the ends refuse the marker.
  r.d->ZetBezetMetMelding(true);
  EXPECT_FALSE(eind->OnSlepenOver());
}

TEST(Draaischijf, Draai15Opdrachten) {
  // Tracks 1..13 at positions 1..13; connection number 13 = bits 8, 4 and 1.
  RunDraai r(dtDraai15, kDraai15, Reeks(1, 13));
  r.d->KiesSpoor(13);
  // Reset comes first, then the bits from low to high, and the direction last. 13 = 1 + 4 + 8
  // gives 11/0, 13/0 and 14/0, and 15/1 turns clockwise from position 1.
  EXPECT_EQ(Lijst(r.rij), (std::vector<Opdracht>{{10, 0}, {11, 0}, {13, 0}, {14, 0}, {15, 1}}));
  EXPECT_TRUE(r.K().DraaiTimer->isActive());
  EXPECT_EQ(r.d->DoelPositie, 13);   // the element mirrors the target

  // Already at the target: reset and bits, no direction and no animation.
  RunDraai z(dtDraai15, kDraai15, Reeks(1, 13));
  z.d->KiesSpoor(1);
  EXPECT_EQ(Lijst(z.rij), (std::vector<Opdracht>{{10, 0}, {11, 0}}));
  EXPECT_FALSE(z.K().DraaiTimer->isActive());

  // A half turn (the front marker dropped on the end opposite it) uses the 180-degree pulse.
  RunDraai h(dtDraai15, kDraai15, {25});
  h.K().Puls180 = 750;
  h.K().VerwerkEindNeerzetten(h.Spoor(25)->EindBasis, h.K().BrugVoor);
  EXPECT_EQ(h.K().DoelPositie, 25);
  EXPECT_EQ(h.K().Richting, -1);
  ASSERT_EQ(h.rij.Aantal(), 3u);   // reset, bit 2, anticlockwise
  EXPECT_EQ(h.rij[2].Nummer, 16);
  EXPECT_EQ(h.rij[2].PulsTijd, 750);

  // The latch card queues each command a second time, inverted.
  RunDraai l(dtDraai15, kDraai15, Reeks(1, 3));
  l.d->FunctieDecoderSoort = 5;
  // The kind was changed after the constructor had put the turntable into service, so ZetInBedrijf
  // is called again to take it up.
  l.d->ZetInBedrijf(&l.rij);
  l.d->KiesSpoor(3);
  EXPECT_EQ(Lijst(l.rij), (std::vector<Opdracht>{{10, 0}, {10, 1}, {11, 0}, {11, 1}, {12, 1}, {12, 0}, {15, 1}, {15, 0}}));
}

TEST(Draaischijf, MarklinOpdrachten) {
  RunDraai r(dtMarklin, "", Reeks(1, 7));
  r.d->KiesSpoor(7);   // connection 7, clockwise
  // The direction goes out before the track here, the reverse of the Draai15 order: 228/1 for
  // clockwise, then 232/1 for connection 7.
  EXPECT_EQ(Lijst(r.rij), (std::vector<Opdracht>{{228, 1}, {232, 1}}));
  RunDraai t(dtMarklin, "", {1, 3});
  t.K().Positie = t.K().DoelPositie = 3;
  t.K().VerwerkEindNeerzetten(t.Spoor(3)->EindBasis, t.K().BrugAchter);   // back end to 3: a half turn
  EXPECT_EQ(Lijst(t.rij), (std::vector<Opdracht>{{226, 0}}));
  RunDraai e(dtMarklin, "", Reeks(1, 4));
  e.d->MarklinAdres15 = false;
  // The settings are made on the element and on its copy, since ZetInBedrijf has already run by
  // now.
  e.K().MarklinAdres15 = false;
  e.K().MarklinEDiTS = true;
  e.K().Positie = e.K().DoelPositie = 6;
  e.d->KiesSpoor(4);   // anticlockwise, connection 4
  EXPECT_EQ(Lijst(e.rij), (std::vector<Opdracht>{{215, 0}, {217, 0}}));
}

TEST(Draaischijf, FleischmannOpdrachten) {
  for (int adres : {201, 300}) {
    RunDraai r(dtFleischmann, "", {1, 5});
    r.K().FleischmannAdres = static_cast<uint16_t>(adres);
    r.d->KiesSpoor(5);   // connection 2, front end to the track
    r.K().Positie = 5;
    r.K().VerwerkEindNeerzetten(r.Spoor(5)->EindOverkant, r.K().BrugVoor);   // half turn
    // The list covers both moves. Connection 2 is sent as address + 1, so 202 or 301; the half
    // turn adds address - 1 = 200 for 201, but nothing for address 300.
    if (adres == 201)
      EXPECT_EQ(Lijst(r.rij), (std::vector<Opdracht>{{202, 0}, {200, 0}}));
    else
      EXPECT_EQ(Lijst(r.rij), (std::vector<Opdracht>{{301, 0}}));
  }
}

TEST(Draaischijf, RocoStartEnStopOpHetStopspoor) {
  RunDraai r(dtRoco, "20r|21r|22a|23a", {1, 5, 9});
  int punten[3];
  for (int i = 0; i < 3; ++i) {
    // The addresses of these ints serve only as distinct identities for the occupancy points; they
    // must not be dereferenced as TBezet.
    r.K().Sporen[i]->BezetObject = reinterpret_cast<u_varrdn::TBezet*>(&punten[i]);
    r.K().Sporen[i]->Bezetmeldpunt = std::to_string(100 + i);
  }
  r.d->ZetVerbinding(true);
  // The bridge stands at track 1, which reports occupied.
  r.d->VerwerkSpoorBezet(reinterpret_cast<u_varrdn::TBezet*>(&punten[0]), true);
  EXPECT_FALSE(r.d->IsBezig());
  r.d->KiesSpoor(9);   // clockwise: the stop track is the one before 9, at 5
  EXPECT_EQ(Lijst(r.rij), (std::vector<Opdracht>{{20, 0}, {22, 1}}));
  std::string stop;
  r.d->GeefStopPuntTekst(stop);
  EXPECT_EQ(stop, "101");
  EXPECT_EQ(r.owner.Aantal(WM_DraaischijfMelding - platform::WM_USER), 1);
  EXPECT_TRUE(r.d->IsDraaiend());
  u_varrdn::TBezet* stoppunt = reinterpret_cast<u_varrdn::TBezet*>(&punten[1]);
  r.d->VerwerkSpoorBezet(stoppunt, true);
  // Reaching the stop track is not yet the moment: the stop command follows when its point is
  // released, as the bridge moves on towards 9.
  EXPECT_EQ(r.rij.Aantal(), 2u);
  r.d->VerwerkSpoorBezet(stoppunt, false);
  ASSERT_EQ(r.rij.Aantal(), 3u);
  EXPECT_EQ(r.rij[2].Nummer, 23);
  EXPECT_TRUE(r.rij[2].Enkel);
  r.d->VerwerkSpoorBezet(reinterpret_cast<u_varrdn::TBezet*>(&punten[2]), true);   // arrived at 9
  r.K().Positie = r.K().DoelPositie;
  EXPECT_FALSE(r.d->IsDraaiend());
}

TEST(Draaischijf, EindeVanDeDraaiOpDeKlok) {
  TestKlok klok;
  RunDraai r(dtDraai15, kDraai15, Reeks(1, 4));
  u_lok::TLokRij* lok = reinterpret_cast<u_lok::TLokRij*>(&r);
  r.d->ReserveringLok = lok;
  r.d->KiesSpoor(4);
  TDraaischijf& k = r.K();
  // One position per tick: three ticks bring the bridge from 1 to 4, yet the turn stays active.
  // The fourth tick sets the end time, 2000 ahead, and the turn closes only once the clock is past
  // it, at 2001 and not at 2000 itself.
  for (int i = 0; i < 3; ++i) k.VerwerkDraaiTimer();
  EXPECT_EQ(k.Positie, 4);
  EXPECT_TRUE(r.d->IsActief());
  k.VerwerkDraaiTimer();   // arrived: the end is set
  EXPECT_NE(k.EindTijd, TDraaischijf::GeenEind);
  klok.Verder(2000);
  k.VerwerkDraaiTimer();
  EXPECT_TRUE(k.DraaiTimer->isActive());
  klok.Verder(1);
  k.VerwerkDraaiTimer();
  EXPECT_FALSE(k.DraaiTimer->isActive());
  // The timer runs on the copy, but the reservation is cleared on the element.
  EXPECT_EQ(r.d->ReserveringLok, nullptr);
  EXPECT_FALSE(r.d->IsActief());
}

TEST(Draaischijf, SimulatieIntervalNulMetBezetmeldpuntBlijftPositief) {
  TDraaischijf d;
  d.DraaischijfType = dtFleischmann;
  d.FleischmannAdres = 10;
  d.ActiefBezetmeldpunt = "3";
  d.SimulatieInterval = 0;
  d.ZetSporenTekst("1|7");
  d.DoelPositie = 7;
  d.Draai(d.Sporen[1]);
  ASSERT_NE(d.DraaiTimer, nullptr);
  // An interval of 0 would make a QTimer fire on every pass of the event loop, so with an
  // occupancy point set a positive value replaces it. The 100 below is taken over as given.
  EXPECT_GT(d.DraaiTimer->interval(), 0);
  EXPECT_TRUE(d.DraaiTimer->isActive());
  d.SimulatieInterval = 100;
  d.Positie = 7;
  d.DoelPositie = 1;
  d.Draai(d.Sporen[0]);
  EXPECT_EQ(d.DraaiTimer->interval(), 100);
}

TEST(Draaischijf, BezigNaVrijgave) {
  TestKlok klok;
  RunDraai r(dtDraai15, kDraai15, {1});
  r.d->ZetBezetMetMelding(true);
  EXPECT_TRUE(r.d->IsBezig());
  r.d->ZetBezetMetMelding(false);
  // After release the element stays busy for a run-on: still at 3000, free at 3001. WisNaloop
  // further down ends a new run-on at once, with the clock standing still.
  EXPECT_TRUE(r.d->IsBezig());
  klok.Verder(3000);
  EXPECT_TRUE(r.d->IsBezig());
  klok.Verder(1);
  EXPECT_FALSE(r.d->IsBezig());
  r.d->ZetBezetMetMelding(false);
  r.d->ZetBezetMetMelding(true);
  r.d->ZetBezetMetMelding(false);
  r.d->WisNaloop();
  EXPECT_FALSE(r.d->IsBezig());
}

TEST(Draaischijf, NoodstopEnReset) {
  RunDraai r(dtDraai15, kDraai15, Reeks(1, 3));
  EXPECT_FALSE(r.d->Noodstop());   // not active: nothing to stop
  r.d->KiesSpoor(3);
  const size_t voor = r.rij.Aantal();
  EXPECT_TRUE(r.d->Noodstop());
  EXPECT_EQ(r.rij.Aantal(), voor + 1);
  // Command 10 is the first entry of kDraai15, the same reset that opens a normal turn.
  EXPECT_EQ(r.rij[voor].Nummer, 10);
  EXPECT_TRUE(r.d->ResetNodig);
  EXPECT_TRUE(r.d->Besturing->but_reset->isEnabled());
  EXPECT_TRUE(r.d->Besturing->tim_knipper->isActive());
  r.d->Besturing->but_resetClick();
  EXPECT_FALSE(r.d->ResetNodig);
  EXPECT_FALSE(r.d->Besturing->but_draai->isEnabled());
}

TEST(Draaischijf, SimpeleDraaischijf) {
  struct Stap {
    uint8_t stand;
    std::vector<Opdracht> verwacht;
  };
  OwnerVenster owner;
  TWisselOpdrachtRij rij;
  TDraaischijf d(&owner);
  d.ZetNummer1(5);
  d.ZetNummer2(6);
  d.ZetDecoder(1, DecoderToken(1));
  d.ZetInBedrijf(&rij);
  const Stap stappen[] = {
      {1, {{5, 1}}},
      {1, {}},
      {2, {{5, 0}, {6, 1}}},
      {0, {{6, 0}}},
  };
  // Each row builds on the state left by the one before. A repeated state sends nothing, and from
  // 1 to 2 output 5 goes off before 6 goes on, so the two are not on together.
  for (const Stap& s : stappen) {
    const size_t voor = rij.Aantal();
    d.ZetDraaiStand(s.stand);
    EXPECT_EQ(Lijst(rij, voor), s.verwacht) << "state " << int(s.stand);
  }
  EXPECT_EQ(rij[2].Decoder, DecoderToken(1));
  // A press while turning stops: left on a stopped turntable turns anticlockwise.
  d.VoerMuisActieUit(&d, TMouseButton::mbLeft, platform::ssLeft, 0, 0, QPoint());
  EXPECT_EQ(d.DraaiStand, 2);
  d.VoerMuisActieUit(&d, TMouseButton::mbLeft, platform::ssLeft, 0, 0, QPoint());
  EXPECT_EQ(d.DraaiStand, 0);
  d.VoerMuisActieUit(&d, TMouseButton::mbRight, platform::ssRight, 0, 0, QPoint());
  EXPECT_EQ(d.DraaiStand, 1);
  EXPECT_TRUE(d.Noodstop());
  EXPECT_EQ(d.DraaiStand, 0);
  EXPECT_EQ(rij[rij.Aantal() - 1].Nummer, 5);
  EXPECT_TRUE(rij[rij.Aantal() - 1].Enkel);
}

TEST(Draaischijf, TekeningVanDeBrugEnEenSpoor) {
  OwnerVenster owner;
  owner.resize(200, 200);
  TDraaischijf d(&owner);
  d.DraaischijfType = dtDraai15;
  d.TekenUitgebreid = true;
  d.setGeometry(0, 0, 100, 100);
  // There are 48 positions of 7.5 degrees each, with 1 at the top: track 13 lies 12 steps, or 90
  // degrees, clockwise from it.
  d.ZetSporenTekst("13");
  d.ZetPositie(1);
  QImage img = Render(d);
  // The bridge points up at position 1: black on the vertical through the middle.
  EXPECT_TRUE(KleurRond(img, 50, 40, QColor(0, 0, 0)));
  // Track 13 points right: its line ends at the outer radius.
  EXPECT_TRUE(KleurRond(img, 50 + 30, 50, QColor(0, 0, 0)));
  EXPECT_TRUE(d.Sporen[0]->EindBasis->isVisibleTo(&owner));
}

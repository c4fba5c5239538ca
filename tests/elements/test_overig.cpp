// Uncoupler, buffer stop, switch and arrow: their commands, messages and
// settings.
#include "berichten.h"
#include "elementhulp.h"

using namespace Wissels;

namespace {

// Puts an element into service on a visible page, with a decoder and a command queue the test can
// inspect. The member order matters: owner must be constructed before e, whose initialiser takes
// its address. The constructor body connects rij once all members exist.
template <class T>
struct InBedrijf {
  OwnerVenster owner;
  T* e = new T(&owner);
  TWisselOpdrachtRij rij;
  InBedrijf() {
    e->ZetPlaatsing(0, 10, 10, "", false, false);
    e->ToonOpPagina(0);
    e->ZetDecoder(1, DecoderToken(1));
    e->ZetInBedrijf(&rij);
  }
};

TEST(Ontkoppel, TypeStringAndHint) {
  TOntkoppel o;
  EXPECT_EQ(o.OntkoppelTypeString(), "O1");
  EXPECT_EQ(o.Hint, "Nummer 0 (rechtdoor)\rSelectrix & Decoder63");
  o.SetOntkoppelTypeString("O3");
  // Only O3 is accepted here; O5 and O12 are ignored and leave the earlier type standing.
  o.SetOntkoppelTypeString("O5");
  o.SetOntkoppelTypeString("O12");
  EXPECT_EQ(o.OntkoppelTypeString(), "O3");
  o.RechtOfAfbuigend = wsAfbuigend;
  // The direction was assigned as a plain field. The texts are compared after this setter, when
  // they show both number and direction. The hint prints 21 as it is, the log text pads it to
  // 0021.
  o.SetOntkoppelNummer(21);
  EXPECT_EQ(o.Hint, "Nummer 21 (afbuigend)\rSelectrix & Decoder63");
  EXPECT_EQ(o.LogTekst, "Ontkoppelaar: 0021 (afbuigend)\nSelectrix & Decoder63");
}

TEST(Ontkoppel, LimitedCommandAtMostOncePerSecond) {
  // The test clock stands still until it is moved, so both limited calls below fall at the same
  // moment and the second is dropped.
  TestKlok klok;
  InBedrijf<TOntkoppel> b;
  b.e->SetOntkoppelNummer(30);
  b.e->StuurOntkoppel(true);
  b.e->StuurOntkoppel(true);
  ASSERT_EQ(b.rij.Aantal(), 1u);
  EXPECT_EQ(b.rij[0].Nummer, 30);
  EXPECT_EQ(b.rij[0].Prioriteit, 1);
  EXPECT_TRUE(b.rij[0].IsOntkoppel);
  EXPECT_EQ(b.rij[0].Eigenaar.Element(), nullptr);   // no uncoupling time
  // Passing false bypasses the limit: the command is queued although no time has passed.
  b.e->StuurOntkoppel(false);
  EXPECT_EQ(b.rij.Aantal(), 2u);
  klok.Verder(1001);
  b.e->StuurOntkoppel(true);
  EXPECT_EQ(b.rij.Aantal(), 3u);
  // A click sends as well.
  b.e->VoerMuisActieUit(b.e, TMouseButton::mbLeft, platform::ssLeft, 3, 3, QPoint());
  // The clock has not moved since the previous limited command, so a click is not held back by the
  // one-second limit.
  EXPECT_EQ(b.rij.Aantal(), 4u);
}

TEST(Ontkoppel, SwitchBackCommand) {
  // The stopped clock makes the due times below exact, since the tick count cannot change between
  // queueing and comparing.
  TestKlok klok;
  TGetimedeOpdrachten lijst;
  InBedrijf<TOntkoppel> geen;
  geen.e->ZetTerugOpdracht(&lijst);
  EXPECT_TRUE(lijst.empty());   // no time, not in the command station
  geen.e->StandaardTijd = 700;
  geen.e->ZetTerugOpdracht(&lijst);
  EXPECT_TRUE(lijst.empty());   // the ECoS time alone is not enough

  InBedrijf<TOntkoppel> b;
  b.e->SetOntkoppelNummer(30);
  // An uncoupling time of its own is enough for a switch-back, without an object in the command
  // station.
  b.e->Ontkoppeltijd = 250;
  b.e->ZendOpdracht(30, 1, false, false, 0, 0, 0, 0, false);
  EXPECT_EQ(b.rij[0].Eigenaar.Element(), b.e);   // the decoder calls back for the switch-back
  b.e->ZetTerugOpdracht(&lijst);
  ASSERT_EQ(lijst.size(), 1u);
  // The first half of an entry is the due time as text: the present tick count plus 250.
  EXPECT_EQ(lijst[0].first, std::to_string(u_tick::GeefTickCount() + 250));
  EXPECT_EQ(lijst[0].second->Stand, 1);   // the opposite of straight
  EXPECT_EQ(lijst[0].second->EcosStand, 255);
  EXPECT_EQ(lijst[0].second->Decoder, DecoderToken(1));

  InBedrijf<TOntkoppel> ecos;
  ecos.e->InCentraleGedefinieerd = true;
  ecos.e->StandaardTijd = 700;
  ecos.e->RechtOfAfbuigend = wsAfbuigend;
  ecos.e->ZetTerugOpdracht(&lijst);
  // The list still holds the earlier entry, so this one is at index 1. With the object defined in
  // the command station, StandaardTijd supplies the 700, and the entry carries an EcosStand of 0
  // instead of 255.
  ASSERT_EQ(lijst.size(), 2u);
  EXPECT_EQ(lijst[1].first, std::to_string(u_tick::GeefTickCount() + 700));
  EXPECT_EQ(lijst[1].second->Stand, 1);
  EXPECT_EQ(lijst[1].second->EcosStand, 0);
}

TEST(Ontkoppel, FreedAtRunTimeShowsItsState) {
  InBedrijf<TOntkoppel> b;
  b.e->Id = 4;
  b.e->KeerBezetOm();
  EXPECT_TRUE(b.e->ToonBezet);
  b.e->KeerBezetOm();
  EXPECT_FALSE(b.e->ToonBezet);
  // Two flips leave a single message 4 with the owner, so not every flip is reported.
  EXPECT_EQ(b.owner.Aantal(4), 1);

  // In the route editor a click reports to the editor.
  OwnerVenster editor;
  auto* o = new TOntkoppel(&editor);
  o->Id = 12;
  o->MeldAanEditor();
  ASSERT_NE(editor.Laatste(3), nullptr);
  // The editor recognises the element by its Id, which travels in wParam.
  EXPECT_EQ(editor.Laatste(3)->wParam, 12);
}

TEST(StootBlok, DropTakesTheDirection) {
  OwnerVenster owner;
  auto* doel = new TStootBlok(&owner);
  auto* bron = new TStootBlok(&owner);
  bron->SetRichting(sbrLBRO);
  EXPECT_FALSE(doel->VerwerkSlepenOver(bron));   // only in arrange mode
  doel->ZetOntwerpModus(true);
  EXPECT_TRUE(doel->VerwerkSlepenOver(bron));
  // The drop copies the direction from the source to the target and notifies the owner once.
  doel->VerwerkNeerzetten(bron);
  EXPECT_EQ(doel->Richting, sbrLBRO);
  EXPECT_EQ(owner.Aantal(0), 1);
}

TEST(Schakelaar, SwitchingQueuesItsOutput) {
  InBedrijf<TSchakelaar> b;
  b.e->SchakelNr = 17;
  b.e->SetAan(true);
  ASSERT_EQ(b.rij.Aantal(), 1u);
  EXPECT_EQ(b.rij[0].Nummer, 17);
  EXPECT_EQ(b.rij[0].Stand, 1);
  EXPECT_EQ(b.rij[0].Eigenaar.Element(), b.e);
  // The same state again sends only when asked to.
  b.e->SetAan(true);
  EXPECT_EQ(b.rij.Aantal(), 1u);
  b.e->SchakelAltijd = true;
  b.e->SetAan(true);
  EXPECT_EQ(b.rij.Aantal(), 2u);
  b.e->SchakelAltijd = false;
  // InitZenden forces one repeat and is cleared by it, whereas SchakelAltijd keeps forcing repeats
  // until it is switched off.
  b.e->InitZenden = true;
  b.e->SetAan(true);
  EXPECT_EQ(b.rij.Aantal(), 3u);
  EXPECT_FALSE(b.e->InitZenden);
  b.e->StuurStandOpnieuw();
  EXPECT_EQ(b.rij.Aantal(), 4u);
  // The forced repeat must not leave AltijdZenden set, or later calls with an unchanged state
  // would send too.
  EXPECT_FALSE(b.e->AltijdZenden);
  // Wired the wrong way: the value is inverted.
  b.e->FoutAangesloten = true;
  b.e->SetAan(false);
  // Four commands came before, so index 4 is this one: switched off, but sent as 1.
  EXPECT_EQ(b.rij[4].Stand, 1);
}

TEST(Schakelaar, PulseOutputSendsOnlyWhenSwitchedOn) {
  InBedrijf<TSchakelaar> b;
  b.e->SchakelNr = 3;
  // A pulse length turns the command's state into wsPuls and travels along in ExtraWaarde.
  // Switching on queues one command; switching off changes just Aan.
  b.e->DinPuls = 40;
  b.e->SetAan(true);
  ASSERT_EQ(b.rij.Aantal(), 1u);
  EXPECT_EQ(b.rij[0].Stand, wsPuls);
  EXPECT_EQ(b.rij[0].ExtraWaarde, 40);
  // Released: the owner's mouse release switches it off, which queues nothing.
  b.e->VerwerkMuisOp(TMouseButton::mbLeft, 0, 2, 2);
  EXPECT_FALSE(b.e->Aan);
  EXPECT_EQ(b.rij.Aantal(), 1u);
}

TEST(Schakelaar, EcosObjectAndReports) {
  InBedrijf<TSchakelaar> b;
  b.e->SchakelNr = 3;
  b.e->FunctieDecoderSoort = 11;
  b.e->InCentraleGedefinieerd = true;
  b.e->SetAan(true);
  b.e->SetAan(false);
  ASSERT_EQ(b.rij.Aantal(), 2u);
  EXPECT_EQ(b.rij[0].EcosStand, 1);
  EXPECT_EQ(b.rij[1].EcosStand, 0);

  InBedrijf<TSchakelaar> r;
  r.e->SchakelNr = 3;
  r.e->FoutAangesloten = true;
  // A reported 0 means on for a switch wired the wrong way. The report updates Aan without
  // queueing a command, so a report is not answered with a new command.
  r.e->VerwerkTerugmelding(0, 3);
  EXPECT_TRUE(r.e->Aan);
  EXPECT_TRUE(r.rij.Leeg());
  EXPECT_TRUE(r.e->ZendenToegestaan);
}

TEST(Schakelaar, LogicalActions) {
  InBedrijf<TSchakelaar> b;
  b.e->SchakelNr = 3;
  b.e->LogActie = 77;
  b.e->Invert = true;
  b.e->SetAan(true);
  ASSERT_NE(b.owner.Laatste(11), nullptr);
  EXPECT_EQ(b.owner.Laatste(11)->wParam, 77);
  // On is 1 and Invert is 1, so 1 xor 1 gives 0.
  EXPECT_EQ(b.owner.Laatste(11)->lParam, 0);   // on xor inverted
  b.e->MeldLogischeActie();
  // The action can be reported again without a change of state.
  EXPECT_EQ(b.owner.Aantal(11), 2);

  // Showing an action's outcome: clicks refused, the state follows the outcome.
  InBedrijf<TSchakelaar> t;
  t.e->LogActieToon = 5;
  t.e->Invert = true;
  platform::BerichtVanger vanger;
  t.e->VoerMuisActieUit(t.e, TMouseButton::mbLeft, platform::ssLeft, 2, 2, QPoint());
  EXPECT_EQ(vanger.Teksten(),
            "Deze schakelaar toont de uitkomst van een logische actie. De stand kan hier niet worden gewijzigd!");
  EXPECT_FALSE(t.e->Aan);
  // The outcome false is inverted to on. Nothing is queued, because the switch merely displays the
  // action here.
  t.e->ToonActieUitkomst(false);
  EXPECT_TRUE(t.e->Aan);
  EXPECT_TRUE(t.rij.Leeg());
  t.e->VoerMuisActieUit(t.e, TMouseButton::mbRight, platform::ssRight, 2, 2, QPoint());
  EXPECT_TRUE(vanger.Bevat("Opnemen in een wisselstraat is niet toegestaan!"));
}

TEST(Schakelaar, CombinedFlagsAndHint) {
  TSchakelaar s;
  // 13 is 8 + 4 + 1. The missing 2 leaves OnZichtbaar off while the other three flags come on, and
  // packing them again must give 13.
  s.ZetSamenGesteld(13);
  EXPECT_TRUE(s.SchakelAltijd);
  EXPECT_TRUE(s.UitNaStraat);
  EXPECT_TRUE(s.Invert);
  EXPECT_FALSE(s.OnZichtbaar);
  EXPECT_EQ(s.GeefSamenGesteld(), 13);

  EXPECT_EQ(s.Hint, "Nummer 0\rSelectrix & Decoder63");
  s.SchakelNr = 9;
  s.FoutAangesloten = true;
  // The user's own text comes first, followed by an empty line and the number. The log text leaves
  // out both this text and the wiring remark.
  s.SetHintTekst("Verlichting");
  EXPECT_EQ(s.Hint, "Verlichting\r\rNummer 9(fout)\rSelectrix & Decoder63");
  EXPECT_EQ(s.LogTekst, "Schakelaar: 0009\nSelectrix & Decoder63");
  s.SchakelNr = 0;
  s.LogActie = 4;
  s.SetHintTekst("");
  // With number 0 and an action set, the action replaces both the number and the decoder line.
  EXPECT_EQ(s.Hint, "Logische actie(fout)");
}

TEST(Pijl, DoubleClickReportsTheBlock) {
  OwnerVenster owner;
  auto* p = new TPijl(&owner);
  p->Id = 8;
  p->ZetBlokNummer(140);
  EXPECT_TRUE(p->HeeftBlok);
  p->VoerMuisActieUit(p, TMouseButton::mbLeft, platform::ssLeft, 2, 2, QPoint());
  EXPECT_EQ(owner.Aantal(12), 0);
  // The double flag comes together with the left button; the same click without it reported
  // nothing. The message carries the block in wParam and the arrow's Id in lParam.
  p->VoerMuisActieUit(p, TMouseButton::mbLeft, platform::ssLeft | platform::ssDouble, 2, 2, QPoint());
  ASSERT_NE(owner.Laatste(12), nullptr);
  EXPECT_EQ(owner.Laatste(12)->wParam, 140);
  EXPECT_EQ(owner.Laatste(12)->lParam, 8);
  // Becoming free clears the mirroring.
  p->SetBezet(true);
  p->SetSpiegelen(true);
  p->SetBezet(false);
  EXPECT_FALSE(p->Spiegelen);
}

}  // namespace

// The names the network and display code use for fields of the run record,
// where they differ from the record's own: the multiple-traction partner
// that a leading locomotive holds itself, the two step corrections, and the
// initial values of the fields that code reads.
#include <gtest/gtest.h>

#include "u_lok.h"
#include "u_tick.h"

namespace {

using u_lok::TLokRij;

// Alone, leading, trailing and merely uncoupled from another locomotive.
TEST(LokRijNamen, MultipleTractionPartner) {
  TLokRij leider, volger, alleen, afgekoppeld;
  leider.Automatisch = volger.Automatisch = alleen.Automatisch = afgekoppeld.Automatisch = true;
  leider.TractieRol = 1;
  leider.Leider = &leider;            // a leader holds itself
  leider.Tractie = {&volger};
  volger.TractieRol = 2;
  volger.Leider = &leider;
  afgekoppeld.Partner = &alleen;      // the locomotive it was uncoupled from

  struct Geval {
    const char* naam;
    TLokRij* rij;
    bool inTractie;
    TLokRij* partner;
    bool automatisch;
  };
  const Geval gevallen[] = {
      {"alone", &alleen, false, nullptr, true},
      {"leading", &leider, true, &leider, true},
      {"trailing", &volger, true, &leider, false},
      {"uncoupled, not in a traction", &afgekoppeld, false, nullptr, true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    EXPECT_EQ(g.rij->IsInDubbeltractie(), g.inTractie);
    EXPECT_EQ(g.rij->TractiePartner(), g.partner);
    EXPECT_EQ(u_lok::IsAutomatisch(g.rij), g.automatisch);
  }
  // The record's own Partner is the other code's AfgekoppeldVan, not the
  // traction partner.
  EXPECT_EQ(afgekoppeld.AfgekoppeldVan(), &alleen);
  EXPECT_EQ(leider.AfgekoppeldVan(), nullptr);
  // Leaving the traction clears the partner: no longer in a traction.
  volger.TractiePartner() = nullptr;
  EXPECT_FALSE(volger.IsInDubbeltractie());
}

// The wanted-step correction is a signed byte; the record's StapCorrectie
// is the other code's StapAfwijking, a separate value.
TEST(LokRijNamen, TheTwoStepCorrections) {
  struct Geval {
    int8_t correctie;
    uint8_t byte;
  };
  for (const Geval& g : {Geval{0, 0}, Geval{1, 1}, Geval{-1, 255}, Geval{127, 127}, Geval{-128, 128}, Geval{-3, 253}}) {
    SCOPED_TRACE(int(g.correctie));
    TLokRij rij;
    rij.ZetGewensteStapCorrectie(g.correctie);
    EXPECT_EQ(rij.RegelBytes[1], g.byte);
    EXPECT_EQ(rij.GewensteStapCorrectie(), g.correctie);
    EXPECT_EQ(rij.StapCorrectie, 0);   // the shown-step offset is untouched
    // The other bytes of the control step keep their values.
    EXPECT_EQ(rij.RegelBytes[4], 255);
    EXPECT_EQ(rij.RegelBytes[0], 0);
  }
  TLokRij rij;
  rij.StapAfwijking() = 5;
  EXPECT_EQ(rij.StapCorrectie, 5);
  EXPECT_EQ(rij.GewensteStapCorrectie(), 0);
}

TEST(LokRijNamen, ANewRunRecordStartsIdleAndUnarmed) {
  TLokRij* rij = u_lok::MaakLokRij();
  ASSERT_NE(rij, nullptr);
  for (int64_t t : {rij->VolgendeStapTijd, rij->StapTikTijd, rij->StilTikTijd, rij->StopReeksTijd, rij->VrijWachtTot,
                    rij->VolgendeLocUitlezing, rij->KnipperTijd, rij->Keertijd, rij->RijdtSinds, rij->VoorrangTijd,
                    rij->LichtUitTijd, rij->RemStartTijd, rij->TerugmeldTijd, rij->EcosVrijTijd, rij->MassothTijd})
    EXPECT_EQ(t, u_tick::kNietGewapend);
  EXPECT_EQ(rij->BeperkingenLengte, 999);
  EXPECT_EQ(rij->RemmelderPunt, 255);
  EXPECT_EQ(rij->VirtueelStartPunt, 255);
  EXPECT_EQ(rij->WdqKantPunt, 255);
  EXPECT_EQ(rij->LaatsteHandStap, 255);
  EXPECT_EQ(rij->StapLimiet, 255);
  EXPECT_EQ(rij->NetwerkLok, -1);
  EXPECT_EQ(rij->NetwerkVolgendePc, -1);
  EXPECT_TRUE(rij->NetwerkTestKlaarMelden);
  EXPECT_TRUE(rij->EersteStap);
  EXPECT_TRUE(rij->LichtUitBijStilstand);
  EXPECT_TRUE(rij->StuurstandVersturen);
  EXPECT_EQ(rij->VirtueelAfstand, -1.0);
  EXPECT_EQ(rij->StopAfstandGereden, 2147483647.0);
  EXPECT_EQ(rij->ActieMaxSnelheid, 999);
  EXPECT_FALSE(rij->IsInDubbeltractie());
  u_lok::VernietigLokRij(rij);
}

}  // namespace

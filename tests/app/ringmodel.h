#pragma once
// A main window whose model is built from the ring database
// (tests/app/data/ring: one loco "Arend", blocks 101..104), no port, for the
// tests of rebuilding and reloading; Mdi is the test's main window.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "berichten.h"
#include "databasehulp.h"
#include "lokoverzichthulp.h"
#include "mdihulp.h"
#include "u_f_baov.h"
#include "u_f_mdi_centralestappen.h"
#include "u_lok.h"
#include "u_lok_positie.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"

namespace testhulp {

template <class Mdi>
class RingModelTest : public ::testing::Test {
 protected:
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  TestDatabase database{"ring"};
  RegelOverzicht overzicht;
  std::unique_ptr<Mdi> mdi;
  // The switches this fixture sets, as the other tests of the program left them.
  const bool crashProt_ = u_varia::CrashProt, zelfdeSave_ = u_varia::ZelfdeSave, beginStop_ = u_varia::BeginStop,
             databaseGeldig_ = u_varia::DatabaseGeldig;

  void SetUp() override {
    u_varia::CrashProt = false;
    u_varia::ZelfdeSave = false;
    u_varia::BeginStop = false;
    u_varia::DatabaseGeldig = true;
    ASSERT_NO_FATAL_FAILURE(database.Open({"zord.dba", "Blok.dba", "Baan.dba"}));
    u_f_baov::RegistreerBaanoverzicht();
    mdi = std::make_unique<Mdi>();
    ASSERT_TRUE(mdi->CentraleHaken().InitCommPoorten(false));
    mdi->BaanGeladen = true;
    mdi->Aanmaken_Blokgegevens();
    mdi->Aanmaken_Locomotieven();
    ASSERT_NE(Arend(), nullptr);
  }
  void TearDown() override {
    mdi.reset();
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
    u_varia::CrashProt = crashProt_;
    u_varia::ZelfdeSave = zelfdeSave_;
    u_varia::BeginStop = beginStop_;
    u_varia::DatabaseGeldig = databaseGeldig_;
  }

  u_varrdn::TBlok* Blok(int nummer) { return mdi->ZoekBlok(100 + nummer); }
  u_lok::TLokRij* Arend() {
    for (u_lok::TLokRij* r : mdi->LokRijen)
      if (r->Naam == "Arend") return r;
    return nullptr;
  }
  // Arend stands in block 1, come from block 4.
  void Plaats() {
    u_lok::ZetVorigBlok(Arend(), Blok(4));
    u_lok::ZetInBlok(Arend(), Blok(1));
  }
};

}  // namespace testhulp

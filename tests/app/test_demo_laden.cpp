// The demo database loaded as the program loads it: the tables, the block
// and layout files with the real track diagram, the run records and the run
// state. Nothing is reported, nothing converted, no file changes.
#include <gtest/gtest.h>

#include <memory>

#include "Wissels.h"
#include "berichten.h"
#include "demohulp.h"
#include "demomaker.h"
#include "mdihulp.h"
#include "u_f_baov.h"
#include "u_f_mdi_centralestappen.h"
#include "u_lok.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"

namespace {

class DemoMdi : public u_f_mdi::Tf_mdi {
 public:
};

class DemoLaden : public ::testing::Test {
 protected:
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  demo::OpenDemo database;
  std::unique_ptr<DemoMdi> mdi;

  void TearDown() override {
    mdi.reset();
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
  }

  void Laad() {
    ASSERT_NO_FATAL_FAILURE(database.Open());
    u_f_baov::RegistreerBaanoverzicht();
    mdi = std::make_unique<DemoMdi>();
    ASSERT_TRUE(mdi->CentraleHaken().InitCommPoorten(false));
    mdi->BaanGeladen = true;
    mdi->Aanmaken_Blokgegevens();
    mdi->Aanmaken_Locomotieven();
  }
  u_varrdn::TBlok* Blok(int nummer) { return mdi->ZoekBlok(demo::Id(nummer)); }
};

TEST_F(DemoLaden, EveryReaderLoadsItWithoutAReportAndChangesNothing) {
  Laad();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();

  // What the layout promises.
  EXPECT_EQ(mdi->Blokken.size(), demo::Blokken().size());
  EXPECT_EQ(mdi->Wissels.size(), 6u);
  EXPECT_EQ(mdi->SeinBesturingen.size(), 6u);
  EXPECT_EQ(mdi->LokRijen.size(), demo::Lokken().size());
  EXPECT_EQ(mdi->WisselDecoders.size(), 2u);
  EXPECT_EQ(u_varfil::LijstType->Count(), 2);
  for (const demo::Blok& b : demo::Blokken()) {
    SCOPED_TRACE(b.naam);
    u_varrdn::TBlok* blok = Blok(b.nr);
    ASSERT_NE(blok, nullptr);
    EXPECT_EQ(blok->Lengte, b.lengte);
    ASSERT_NE(blok->BlokType, nullptr);
    EXPECT_EQ(blok->BlokType->id, b.type);
    // Every detector point of the block reports to it.
    for (int p : demo::Punten(b.nr)) {
      u_varrdn::TBezet* punt = mdi->GeefBezet(p);
      ASSERT_NE(punt, nullptr) << p;
      ASSERT_TRUE(punt->Items) << p;
      EXPECT_EQ(std::get<u_varrdn::TBlok*>(punt->Items->front()), blok) << p;
    }
  }
  // Every way has its entry and its route.
  for (const demo::Weg& w : demo::Wegen()) {
    SCOPED_TRACE(std::to_string(w.van) + " -> " + std::to_string(w.naar));
    EXPECT_TRUE(Blok(w.naar)->HeeftBinnenkomst(demo::Id(w.van)));
  }
  // Every automatic choice is an exit with a route.
  for (const demo::Keuze& k : demo::Keuzes()) {
    SCOPED_TRACE(std::to_string(k.van) + " -> " + std::to_string(k.blok));
    u_varrdn::TBlokHerkomst* h = Blok(k.blok)->ZoekHerkomst(demo::Id(k.van));
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->Uitgangen.size(), k.naar.size());
    for (size_t i = 0; i < k.naar.size(); ++i) {
      EXPECT_EQ(h->Uitgangen[i]->Naar, Blok(k.naar[i]));
      EXPECT_FALSE(h->Uitgangen[i]->Wisselstraten.empty());
    }
  }
  // Automatic running never gets stuck: every destination it may choose has
  // automatic choices of its own onward from that entry, and none leads into
  // the siding with the buffer stop, where a pulled train could not leave.
  for (u_varrdn::TBlok* b : mdi->Blokken)
    for (const auto& h : b->Herkomsten)
      for (const auto& u : h->Uitgangen) {
        SCOPED_TRACE(std::to_string(b->Nummer) + " -> " + std::to_string(u->Naar->Nummer));
        EXPECT_NE(u->Naar, Blok(12));
        u_varrdn::TBlokHerkomst* verder = u->Naar->ZoekHerkomst(b->Id);
        ASSERT_NE(verder, nullptr);
        EXPECT_FALSE(verder->Uitgangen.empty());
      }
  // The turnouts and signals are linked to their decoders.
  for (Wissels::TWissel* w : mdi->Wissels) {
    SCOPED_TRACE(w->WisselNummer);
    ASSERT_NE(w->GeefDecoder(1), nullptr);
    EXPECT_EQ(w->GeefDecoder(1)->Adres, 5);
  }
  // Every locomotive runs, with its km/h table.
  for (const demo::Lok& l : demo::Lokken()) {
    SCOPED_TRACE(l.naam);
    u_lok::TLokRij* rij = nullptr;
    for (u_lok::TLokRij* r : mdi->LokRijen)
      if (r->Naam == l.naam) rij = r;
    ASSERT_NE(rij, nullptr);
    EXPECT_EQ(rij->DecoderAdres, l.adres);
    EXPECT_EQ(rij->TreintypeLok, l.type);
    EXPECT_EQ(rij->TreinLengte, l.lengte);
    EXPECT_EQ(rij->SnelheidsModus, 1);
  }

  // The run state: every line is an automatic train in a station track, come
  // from a block that leads there.
  u_varfilbaan::OpenSave(2);
  int lokken = 0;
  while (u_varfilbaan::LeesLsav()) {
    const u_varfilbaan::TFileLsav& r = *u_varfilbaan::RecLsav;
    SCOPED_TRACE(r.LokId);
    ++lokken;
    ASSERT_NE(u_varfil::ZoekRecord(r.LokId, u_varfil::LijstLoko), nullptr);
    EXPECT_TRUE(r.Automatisch);
    u_varrdn::TBlok* huidig = mdi->ZoekBlok(r.HuidigBlok);
    ASSERT_NE(huidig, nullptr);
    EXPECT_NE(huidig->ZoekHerkomst(r.VorigBlok), nullptr);
  }
  EXPECT_EQ(lokken, 3);

  // Closing leaves every file as it was shipped.
  mdi.reset();
  u_varfil::SluitAlleFiles();
  u_varia::IniFile.reset();
  demo::VergelijkBestanden(demo::Bestanden(demo::BronMap()), database.Map());
}

}  // namespace

// External panels and start keypads built by the main window from the
// tables: the activation switch, the logical actions that watch a panel,
// the keypads activated by sequence number, the blocks' holding questions
// and a keypad starting a real run record.
#include <gtest/gtest.h>

#include <algorithm>

#include "mdihulp.h"
#include "tabelhulp.h"
#include "u_tableaus.h"
#include "u_varfil_overig.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_tableau.h"

namespace {

struct TableauMdi : TestMdi {
  std::vector<std::string> meldingen;
  std::vector<std::string> log;
  void VoegMeldingToe(const std::string& t) override { meldingen.push_back(t); }
  void SchrijfLog(uint32_t, const std::string& t) override { log.push_back(t); }
};

// Selectrix detectors 11..18 and 21..28 (internal 9..24), blocks 5 and 7.
struct TableauOpzet {
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  TabelVervanger<u_varfil::TFileTabl> tabl{u_varfil::LijstTabl};
  TabelVervanger<u_varfil::TFileStrt> strt{u_varfil::LijstStrt};
  TabelVervanger<u_varfil::TFileAclo> aclo{u_varfil::LijstAclo};
  TableauMdi mdi;
  u_varrdn::TBlok *b5, *b7;
  // Uitgebreid is a global that tests overwrite. Its value at construction is put back by the
  // destructor, so build the fixture before assigning the global.
  bool uitgebreid = u_varia::Uitgebreid;

  TableauOpzet() {
    auto* module = new u_varrdn::TBezetmelder;
    mdi.Bezetmelders.push_back(module);
    // Point n stands at index n - 9 of Bezetmeldpunten, so this number and the start of the loop
    // below must change together. Detector 18 is internal 16, at index 7; detector 21 is internal
    // 17, at index 8.
    mdi.EersteBezetNr = 9;
    for (int n = 9; n <= 24; ++n) {
      auto* p = new u_varrdn::TBezet;
      p->Nummer = n;
      p->Module = module;
      mdi.Bezetmeldpunten.push_back(p);
    }
    b5 = Blok(50, 5);
    b7 = Blok(70, 7);
  }
  ~TableauOpzet() { u_varia::Uitgebreid = uitgebreid; }
  u_varrdn::TBlok* Blok(int32_t id, uint16_t nummer) {
    auto* b = new u_varrdn::TBlok;
    b->Id = id;
    b->Nummer = nummer;
    mdi.Blokken.push_back(b);
    return b;
  }
  u_varfil::TFileStrt* Keypad(int32_t id, uint8_t volgnummer, const std::string& naam) {
    u_varfil::TFileStrt* r = strt.Voeg(id);
    r->omschrijving = naam;
    r->reset = 11;
    r->akkoord = 12;
    // The index is the digit, the value the detector that enters it: 0 is 15, 1 is 16, 4 is 21 and
    // 9 is 26. Detectors 11 and 12 stay free for reset and accept.
    const int cijfers[10] = {15, 16, 17, 18, 21, 22, 23, 24, 25, 26};
    for (int i = 0; i < 10; ++i) r->cijf[i] = cijfers[i];
    // These are block ids, not block numbers: from id 50 (block 5) to id 70 (block 7).
    r->vannaar = "50|70";
    r->vlgnr = volgnummer;
    return r;
  }
  // One key press: the detector becomes occupied and then free again, so that pressing the same
  // key later is a change once more.
  void Toets(int detector) {
    mdi.GeefBezet(detector)->VerwerkBezetWijziging(true);
    mdi.GeefBezet(detector)->VerwerkBezetWijziging(false);
  }
};

}  // namespace

TEST(TableauOpbouw, PanelsGetTheirSwitchAndTheLogicalActionsThatWatchThem) {
  TableauOpzet o;
  u_varfil::TFileTabl* r = o.tabl.Voeg(3);
  r->omschrijving = "Station";
  r->bediening = 2;
  r->blokken = "50";
  r->bztpunt = 18;
  u_varfil::TFileTabl* zonder = o.tabl.Voeg(4);
  zonder->blokken = "70";
  zonder->bztpunt = 99;   // no such point: the panel stays hand-activated
  u_varfil::TFileAclo* kijkt = o.aclo.Voeg(1);
  kijkt->actie = 58;
  kijkt->tabl = 3;
  // This action names the same panel but has code 57 instead of 58. It gets no link below, so a
  // filled tabl alone is not enough.
  u_varfil::TFileAclo* ander = o.aclo.Voeg(2);
  ander->actie = 57;
  ander->tabl = 3;

  o.mdi.Tableaus().MaakExterneTableaus();
  ASSERT_EQ(o.mdi.ExterneTableaus.size(), 2u);
  u_varrdn::TExternTableau* t = o.mdi.ExterneTableaus[0];
  EXPECT_FALSE(t->HandActivering);
  EXPECT_EQ(t->Meldpunt, o.mdi.GeefBezet(18));
  EXPECT_FALSE(t->Meldpunt->SpookControle);
  EXPECT_TRUE(o.mdi.ExterneTableaus[1]->HandActivering);
  EXPECT_EQ(o.mdi.Model().Koppeling(kijkt).Tableau, t);
  EXPECT_EQ(o.mdi.Model().Koppeling(ander).Tableau, nullptr);

  // The switch activates the panel; the blocks then ask it.
  o.mdi.GeefBezet(18)->VerwerkBezetWijziging(true);
  EXPECT_TRUE(t->Actief);
  EXPECT_EQ(o.b5->Tableau, t);
  EXPECT_TRUE(o.b5->IsVastgehoudenExtern(nullptr, 0));
  EXPECT_TRUE(o.mdi.Model().IsTableauActiefBuitenEersteModus(t));
  // The panel follows the switch and does not latch: once the point is free, block 5 is no longer
  // held.
  o.mdi.GeefBezet(18)->VerwerkBezetWijziging(false);
  EXPECT_FALSE(t->Actief);
  EXPECT_FALSE(o.b5->IsVastgehoudenExtern(nullptr, 0));
}

TEST(TableauOpbouw, KeypadsWithoutSequenceNumberAreLeftOutWhenOthersHaveOne) {
  struct Geval {
    bool uitgebreid;
    std::vector<uint8_t> volgnummers;
    size_t gemaakt;
    bool melding;
  };
  // Without any sequence number both keypads are built. With 1, 0, 2 the middle one is skipped and
  // named in a message. With Uitgebreid off nothing is built and nothing is reported.
  for (const Geval& g : {Geval{true, {0, 0}, 2, false}, Geval{true, {1, 0, 2}, 2, true},
                         Geval{false, {0, 0}, 0, false}}) {
    TableauOpzet o;
    u_varia::Uitgebreid = g.uitgebreid;
    for (size_t i = 0; i < g.volgnummers.size(); ++i)
      o.Keypad(static_cast<int32_t>(i + 1), g.volgnummers[i], "K" + std::to_string(i + 1));
    o.mdi.Tableaus().MaakStartLokken();
    EXPECT_EQ(o.mdi.StartLokken.size(), g.gemaakt);
    ASSERT_EQ(o.mdi.meldingen.size(), g.melding ? 1u : 0u);
    if (g.melding)
      EXPECT_NE(o.mdi.meldingen[0].find("De onderstaande records zijn niet geactiveerd:\n- K2\n"), std::string::npos);
  }
}

TEST(TableauOpbouw, KeypadLooksUpTheActiveLocomotiveByAddress) {
  TableauOpzet o;
  u_varia::Uitgebreid = true;
  Lokken lokken({"Br 218"});
  lokken[0]->DecoderAdres = 42;
  o.mdi.LokRijen = {lokken[0]};
  o.Keypad(1, 0, "K1");
  o.mdi.Tableaus().MaakStartLokken();
  for (int d : {21, 16, 12}) o.Toets(d);   // 4, 1, accept: no such address
  EXPECT_EQ(o.mdi.log.at(2), "Akkoord: locomotief niet gestart; geen locomotief met adres 41 (K1)");
  for (int d : {21, 17, 12}) o.Toets(d);   // 4, 2, accept
  // After the refusal the input starts afresh; this time the locomotive goes.
  EXPECT_EQ(o.mdi.log.at(3), "Akkoord: reset input (K1)");
  // The number of lines logged for the second input is left open, hence a search. The at(3) above
  // throws when there are fewer than four lines, so begin() + 4 stays within the vector.
  EXPECT_NE(std::find(o.mdi.log.begin() + 4, o.mdi.log.end(), "Akkoord: locomotief gestart (K1)"), o.mdi.log.end())
      << ::testing::PrintToString(o.mdi.log);
  EXPECT_EQ(u_lok::GeefHuidigBlok(lokken[0]), o.b5);
  EXPECT_EQ(u_lok::GeefBestemming(lokken[0]), o.b7);
}

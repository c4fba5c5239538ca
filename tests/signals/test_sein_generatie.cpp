// Generating the national signal systems into the small signal database:
// per system its records, marks and steps; the Dutch default aspects; a
// failed write taking the system back; the command-station variant; the two
// upgrades of older databases.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <functional>

#include "seinhulp.h"
#include "u_f_seaa.h"
#include "u_f_seke.h"
#include "u_systemen.h"

using u_f_seaa::Tf_seaa;
using u_f_seke::Tf_seke;

namespace {

// Adds the three default aspects to the signal database and gives the tests ways to look up what
// was generated, by name, in the lists and in the file.
class SeinGeneratie : public SeinDatabaseTest {
 protected:
  void SetUp() override {
    SeinDatabaseTest::SetUp();
    if (HasFatalFailure()) return;
    // The Dutch system builds on these existing aspects and finds them by the ids stored here, so
    // they are set before each test.
    Ini().WriteInteger("Seinen", "rood", 1);
    Ini().WriteInteger("Seinen", "groen", 2);
    Ini().WriteInteger("Seinen", "geel", 3);
  }
  static platform::TIniFile& Ini() { return *u_varia::IniFile; }
  static std::string Marks() { return Ini().ReadString("Seinen", "stelsel", ""); }
  // Aspects and signal types together, because both count as steps of the generation.
  static int Aantal() { return u_varfil::LijstSebe->Count() + u_varfil::LijstSein->Count(); }
  static const u_varfil::TFileSein* GenSein(const std::string& oms) {
    for (int i = 0; i < u_varfil::LijstSein->Count(); ++i)
      if (u_varfil::LijstSein->Records(i)->oms == oms) return u_varfil::LijstSein->Records(i);
    return nullptr;
  }
  // The highest id wins, since the database may already have an aspect of the same name in the
  // same system. Gives 0 when there is none.
  static int32_t GenStand(const std::string& oms, uint8_t stelsel) {
    int32_t id = 0;
    for (int i = 0; i < u_varfil::LijstSebe->Count(); ++i) {
      const u_varfil::TFileSeBe* b = u_varfil::LijstSebe->Records(i);
      if (b->oms == oms && b->typestelsel == stelsel) id = std::max(id, b->id);  // the newest
    }
    return id;
  }
  // Counts the types whose name starts with the text: rfind from position 0 can match only at the
  // start.
  static int TypenMet(const std::string& begin) {
    int n = 0;
    for (int i = 0; i < u_varfil::LijstSein->Count(); ++i)
      if (u_varfil::LijstSein->Records(i)->oms.rfind(begin, 0) == 0) ++n;
    return n;
  }
  // Reads the file on disk, so it shows what was really written and not what the lists hold. A
  // file that cannot be read counts as not containing the text.
  static bool InBestand(const std::string& tekst) {
    auto inhoud = platform::LeesBestand(Map() + "zord.dba");
    return inhoud && inhoud->find(tekst) != std::string::npos;
  }
};

TEST_F(SeinGeneratie, EachSystemWritesItsRecordsAndMarksOnce) {
  // The checkbox is a pointer to member, because each case builds a new dialog and has to find its
  // own box there.
  struct Geval {
    const char* naam;
    QCheckBox* Tf_seaa::*vink;
    int stappen;
    const char* marks;
    const char* type;
  };
  const Geval gevallen[] = {
      {"Nederlands", &Tf_seaa::chk_nederlands, 13, ">101<>0<", "NL: + cijfer 3Bits"},
      {"armseinen", &Tf_seaa::chk_armsein, 25, ">5<", "NL: armsein bordes (ABC)"},
      {"Duits", &Tf_seaa::chk_duits, 20, ">100<>1<", "D: los voorsein"},
      {"Frans", &Tf_seaa::chk_frans, 17, ">2<", "F: Meer standen"},
      {"Belgisch", &Tf_seaa::chk_belgisch, 20, ">3<", "B: Norm + Cijfer + U"},
      {"Zwitsers", &Tf_seaa::chk_zwitsers, 15, ">4<", "Z: Voorsein"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Empties the marks, so that each system's own marks can be compared. The records of earlier
    // cases stay, which is why the numbers below are taken as differences.
    Ini().WriteString("Seinen", "stelsel", "");
    Tf_seaa d(nullptr);
    EXPECT_FALSE(d.but_oke->isEnabled());
    (d.*g.vink)->setChecked(true);
    EXPECT_TRUE(d.but_oke->isEnabled());
    // One step is one record: the announced steps, the records reported as written and the growth
    // of both lists have to agree, for instance 13 for the Dutch system.
    EXPECT_EQ(d.GeefAantalStappen(), g.stappen);
    const int voor = Aantal();
    vanger.berichten.clear();
    d.but_okeClick();
    EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.GeschrevenRecords(), g.stappen);
    EXPECT_EQ(Aantal() - voor, g.stappen);
    EXPECT_EQ(Marks(), g.marks);
    const u_varfil::TFileSein* s = GenSein(g.type);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->gegenereerd);
    EXPECT_NE(SeinBestandRegel("SEIN" + std::to_string(s->id)), "");
    // Showing the dialog again reads the marks; a system that has its mark is locked and cannot be
    // made a second time.
    d.FormShow();
    EXPECT_FALSE((d.*g.vink)->isEnabled());
  }
  // The setting has to be changed both in memory and in the settings file.
  EXPECT_EQ(u_varia::SeinExtra, 1);
  EXPECT_EQ(Ini().ReadInteger("Instellingen", "seinextra", 0), 1);
  EXPECT_EQ(TypenMet("F: "), 7);
  EXPECT_EQ(TypenMet("D: "), 8);

  // A few rows as the tables name them.
  const u_varfil::TFileSein* meer = GenSein("F: Meer standen");
  // The aspects are looked up by name, as their ids are given out during generation; the same goes
  // for the preceding aspect in vorig.
  EXPECT_EQ(meer->seinbeeld[7], GenStand("2x geel verticaal (knip)", 2));
  EXPECT_EQ(meer->vorig[7], GenStand("2x geel horizontaal (knip)", 2));
  EXPECT_EQ(meer->snelheidbeperkt[7], 60);
  EXPECT_EQ(meer->plaatje[9], "F8BG20K");
  EXPECT_EQ(meer->plaatje[10], "N2BRO");
  EXPECT_EQ(meer->vorig[10], -1);
  const u_varfil::TFileSein* cijfer = GenSein("NL: + cijfer 3Bits");
  // These two are the default aspects from the settings, red with id 1 and yellow with id 3, used
  // as they are and not made anew.
  EXPECT_EQ(cijfer->seinbeeld[0], 1);
  EXPECT_EQ(cijfer->vorig[0], 3);
  EXPECT_TRUE(cijfer->vrijebaan[3]);
  EXPECT_EQ(cijfer->snelheidbeperkt[4], 41);
  EXPECT_EQ(cijfer->baanont, 1);
  EXPECT_EQ(cijfer->aansturing, 3);
  const int32_t groen = GenStand("Groen", 3);
  // One aspect refers to another by id, so the reference must hold the id given to the generated
  // "Groen + keper".
  EXPECT_EQ(u_varfil::ZoekRecord(groen, u_varfil::LijstSebe)->belgsebeidkeper, GenStand("Groen + keper", 3));
  const int32_t links = GenStand("Bordes links", 5);
  EXPECT_EQ(u_varfil::ZoekRecord(links, u_varfil::LijstSebe)->nedarmmax, GenStand("Bordes links (+ veilig)", 5));
  const u_varfil::TFileSein* uitrij = GenSein("D: uitrijsein (comb)");
  EXPECT_EQ(uitrij->snelheidbeperkt[4], 999);
  EXPECT_EQ(uitrij->seinbeeld[1], GenStand("Sh1", 1));
  const u_varfil::TFileSein* voorsein = GenSein("Z: Voorsein");
  EXPECT_TRUE(voorsein->islosvoor);
  EXPECT_EQ(voorsein->baanont, 1);
}

TEST_F(SeinGeneratie, MissingDutchDefaultAspectStopsOnlyTheDutchSystem) {
  struct Geval {
    const char* naam;
    std::function<void()> zet;
  };
  const Geval gevallen[] = {
      {"sleutel ontbreekt", [] { Ini().WriteString("Seinen", "geel", ""); }},
      // An id that names no aspect counts as missing.
      {"onbekend id", [] { Ini().WriteInteger("Seinen", "geel", 999); }},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Without the marks of the first run the Swiss box would be locked in the second one.
    Ini().WriteString("Seinen", "stelsel", "");
    g.zet();
    Tf_seaa d(nullptr);
    d.chk_nederlands->setChecked(true);
    // The Swiss system is ticked as well, to show that the refusal of the Dutch one does not stop
    // those after it.
    d.chk_zwitsers->setChecked(true);
    const int voor = TypenMet("NL: "), zwitsers = TypenMet("Z: ");
    vanger.berichten.clear();
    d.but_okeClick();
    EXPECT_TRUE(vanger.Bevat("Niet alle benodigde seinstanden konden gevonden worden. Aanmaken Nederlands seinstel "
                             "niet uitgevoerd!"))
        << vanger.Teksten();
    EXPECT_EQ(TypenMet("NL: "), voor);
    // 0 means not found: the Dutch system is refused before any of its aspects is made.
    EXPECT_EQ(GenStand("Geel + Cijfer", 0), 0);
    EXPECT_EQ(Marks(), ">4<");
    // Compared with the count before this run, since the second run adds six more to the six
    // already there.
    EXPECT_EQ(TypenMet("Z: "), zwitsers + 6);
  }
  EXPECT_EQ(TypenMet("Z: "), 12);  // made in both runs
}

TEST_F(SeinGeneratie, FailedWriteTakesTheSystemBackAsAWhole) {
  // Kept from before the first failure, to compare the length of the file after all three have
  // been taken back.
  const std::string regels = *platform::LeesBestand(Map() + "zord.dba");
  const int voor = Aantal();
  // Every new record first takes its number from the settings file: the k-th
  // record's line is the 2k-th safe write. The first, the fifth and the last
  // record of the system fail.
  for (int nte : {2, 10, 34}) {
    SCOPED_TRACE(nte);
    Tf_seaa d(nullptr);
    d.chk_frans->setChecked(true);
    platform::ForceerSchrijfFout(platform::SchrijfStap::Openen, nte);
    vanger.berichten.clear();
    d.but_okeClick();
    int fouten = 0;
    for (const auto& b : vanger.berichten) fouten += b.soort == platform::BerichtSoort::Fout;
    // One message for the whole system, however many records had to be taken back.
    EXPECT_EQ(fouten, 1) << vanger.Teksten();
    EXPECT_EQ(Aantal(), voor);
    EXPECT_EQ(TypenMet("F: "), 0);
    // The lookup gives the highest id, so a generated aspect of this name left behind would show
    // up here instead of 15.
    EXPECT_EQ(GenStand("Rijden op zicht", 2), 15);  // the database's own aspect stays
    EXPECT_FALSE(InBestand("F: Aankondiging"));
    EXPECT_FALSE(InBestand("2x geel horizontaal"));
    EXPECT_EQ(Marks(), "");
    d.FormShow();
    // No mark was written, so the system remains available for another try.
    EXPECT_TRUE(d.chk_frans->isEnabled());
  }
  EXPECT_EQ(platform::LeesBestand(Map() + "zord.dba")->size(), regels.size());
  // Later, it can be generated.
  Tf_seaa d(nullptr);
  d.chk_frans->setChecked(true);
  d.but_okeClick();
  EXPECT_EQ(TypenMet("F: "), 7);
  EXPECT_EQ(Marks(), ">2<");
}

TEST_F(SeinGeneratie, ChooserHintsNameTheGeneratedAspects) {
  // Makes a new chooser for each call, so the hint is built from the aspects in the database at
  // that moment.
  auto hint = [](int stelsel, const char* code) {
    auto k = u_f_seke::MaakKiezer(stelsel);
    return Tf_seke::Hint(k->Zoek(code));
  };
  EXPECT_EQ(hint(2, "F6BGR"), "Voorbijrijden toegestaan");
  EXPECT_EQ(hint(4, "Z3BF2"), "");
  Tf_seaa d(nullptr);
  d.chk_frans->setChecked(true);
  d.chk_zwitsers->setChecked(true);
  d.but_okeClick();
  // With a generated aspect the hint starts with its name, followed by an empty line and the
  // explanation.
  EXPECT_EQ(hint(2, "F6BGR"), "Groen\n\nVL: Voorbijrijden toegestaan");
  EXPECT_EQ(hint(2, "F4BWI"), "Rijden op zicht\n\nM: Rijden op zicht");
  EXPECT_EQ(hint(4, "Z3BF2"), "Fahrbegriff 2\n\nVoorbijrijden met 40 km/uur");
  EXPECT_EQ(hint(4, "ZABVO"), "Fahrt mit Vorsicht\n\nDwergsein; laatste voor stopplaats");
}

TEST_F(SeinGeneratie, HccmNamesTheDutchAndGermanTypes) {
  // Set before the dialog is made, because the digital system decides the names and the way of
  // control of the generated types.
  u_varia::DigitaalSysteem = u_systemen::kHccm;
  Tf_seaa d(nullptr);
  for (QCheckBox* c : {d.chk_nederlands, d.chk_duits, d.chk_frans}) c->setChecked(true);
  d.but_okeClick();
  ASSERT_NE(GenSein("NL: HCCM + cijfer 3Bits"), nullptr);
  // Under HCCM the Dutch and German types get 0, where the ordinary Dutch type has 3. The French
  // type below keeps both its name and its 3.
  EXPECT_EQ(GenSein("NL: HCCM + cijfer 3Bits")->aansturing, 0);
  ASSERT_NE(GenSein("D: HCCM uitrijsein (comb)"), nullptr);
  EXPECT_EQ(GenSein("D: HCCM uitrijsein (comb)")->aansturing, 0);
  EXPECT_EQ(GenSein("NL: + cijfer 3Bits"), nullptr);
  ASSERT_NE(GenSein("F: Bloksein"), nullptr);
  EXPECT_EQ(GenSein("F: Bloksein")->aansturing, 3);
  EXPECT_EQ(GenSein("F: Bloksein")->baanont, 0);
  EXPECT_EQ(GenSein("NL: richtingaanwijzer")->aansturing, 2);
}

TEST_F(SeinGeneratie, GermanUpgradeReusesTheAspectsAndAddsTheSeparateTypes) {
  // A database with the mark 1 but without 100, which is the state the German upgrade is meant
  // for.
  Ini().WriteString("Seinen", "stelsel", ">1<");
  Tf_seaa d(nullptr);
  const int standen = u_varfil::LijstSebe->Count();
  d.VulDuitsStelselAan();
  EXPECT_TRUE(vanger.Bevat("Met ingang van Zorvalen versie 5.2")) << vanger.Teksten();
  // Hp0, Sh1 and Hp2/Vr0 were there; the other five Hp and four Vr aspects are new.
  EXPECT_EQ(u_varfil::LijstSebe->Count() - standen, 9);
  // Four types are added, not the eight of a full generation, and the combined exit signal is not
  // among them.
  EXPECT_EQ(TypenMet("D: "), 4);
  EXPECT_EQ(GenSein("D: uitrijsein (comb)"), nullptr);
  const u_varfil::TFileSein* uitrij = GenSein("D: uitrijsein (los)");
  ASSERT_NE(uitrij, nullptr);
  // The ids 22, 21 and 23 belong to aspects already in the database, so the new type uses those
  // and no doubles are made.
  EXPECT_EQ(uitrij->seinbeeld[0], 22);
  EXPECT_EQ(uitrij->seinbeeld[1], 21);
  EXPECT_EQ(uitrij->seinbeeld[3], 23);
  EXPECT_EQ(uitrij->plaatje[4], "D3B10");
  const u_varfil::TFileSein* voor = GenSein("D: los voorsein");
  ASSERT_NE(voor, nullptr);
  EXPECT_EQ(voor->seinbeeld[3], GenStand("Vr0 (gedoofd)", 1));
  // The new mark comes after the existing one, whereas a full generation writes 100 first.
  EXPECT_EQ(Marks(), ">1<>100<");
}

TEST_F(SeinGeneratie, DutchUpgradeAddsTheDirectionIndicator) {
  // The Dutch mark 0 without 101: the system was generated, but the direction indicator is still
  // to be added.
  Ini().WriteString("Seinen", "stelsel", ">0<");
  Tf_seaa d(nullptr);
  d.MeldSeinstelselUitbreiding();
  EXPECT_TRUE(vanger.Bevat("De richtingaanwijzer (=\"Koeienkop\") is nu beschikbaar.")) << vanger.Teksten();
  const u_varfil::TFileSein* r = GenSein("NL: richtingaanwijzer");
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->isvertakking);
  EXPECT_EQ(r->seinbeeld[2], GenStand("Richtingaanwijzer: linksaf", 0));
  EXPECT_EQ(r->plaatje[3], "");
  EXPECT_EQ(r->vorig[7], 0);
  // The aspects of the indicator carry a mark of their own in nedvertakking, besides isvertakking
  // on the type.
  EXPECT_TRUE(u_varfil::ZoekRecord(r->seinbeeld[0], u_varfil::LijstSebe)->nedvertakking);
  EXPECT_EQ(Marks(), ">0<>101<");
}

}  // namespace

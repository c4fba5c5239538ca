// The driving window on one run record of a test main window: the slider
// range and value per command-station kind and step count, the slider keys
// and digit keys, the buttons, the refresh that must not drive the loco, the
// block-label drags, closing and reuse, and a question during which the loco
// goes away.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QGroupBox>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "../app/mdihulp.h"
#include "../app/nepbaanoverzicht.h"
#include "berichten.h"
#include "inifile.h"
#include "tijdelijkemap.h"
#include "u_f_lory.h"
#include "u_lok.h"
#include "u_lok_centrale.h"
#include "u_lok_diensten.h"
#include "u_lok_opdracht.h"
#include "u_lok_snelheid.h"
#include "u_systemen.h"
#include "u_varia.h"

namespace {

using u_f_lory::Tf_lory;
using u_lok::TLokRij;
using namespace u_systemen;

// The command station: the step count of every format, and the steps of the
// locomotive commands that reach it.
class Centrale : public u_lok::TCentraleDiensten {
 public:
  Centrale() { u_lok::ZetCentraleDiensten(this); }
  ~Centrale() override { u_lok::ZetCentraleDiensten(nullptr); }
  Centrale(const Centrale&) = delete;
  Centrale& operator=(const Centrale&) = delete;
  int stappen = 14;
  std::vector<int> gezonden;
  int GetStapAant(const std::string&) const override { return stappen; }
  bool IsStroomAan() const override { return true; }
  std::string Locomotief(const std::string&, uint16_t, const std::string&, const std::string&, bool, bool,
                         uint8_t Stap) override {
    gezonden.push_back(Stap);
    return {};
  }
};

// The window with its drags recorded instead of run (the drag loop is modal).
class TestLory : public Tf_lory {
 public:
  using Tf_lory::Tf_lory;
  std::vector<u_sleep::TSleep> sleepen;
  std::vector<QWidget*> bronnen;

 protected:
  void StartSleep(QWidget* Bron, u_sleep::TSleep Sleep) override {
    bronnen.push_back(Bron);
    sleepen.push_back(Sleep);
  }
};

using LoryMdi = TestMdi;

struct SysteemTerug {
  uint8_t ds = u_varia::DigitaalSysteem;
  ~SysteemTerug() { u_varia::DigitaalSysteem = ds; }
};

class Lory : public ::testing::Test {
 protected:
  StandaardInstellingen standaard;
  SysteemTerug systeem;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  std::unique_ptr<LoryMdi> mdi = std::make_unique<LoryMdi>();
  Centrale centrale;  // after the main window, which installs its own
  TLokRij* lok = nullptr;
  TestLory* w = nullptr;

  void SetUp() override {
    lok = NieuweLok("Arend", 7);
    w = new TestLory(mdi.get());
    mdi->Rijwindows.push_back(w);
  }
  void TearDown() override {
    mdi.reset();  // frees its driving windows
    for (TLokRij* r : eigen_) u_lok::VernietigLokRij(r);
  }

  // An active loco in km/h mode with 4 km/h per step.
  TLokRij* NieuweLok(const char* naam, int32_t id) {
    TLokRij* r = u_lok::MaakLokRij();
    r->Naam = naam;
    r->LokId = id;
    r->SnelheidsModus = 1;
    r->StapMax = r->StapMaxAc = 28;
    r->MaxStap = r->MaxStapAc = 28;
    for (size_t i = 0; i < r->Snelheid.size(); ++i) r->Snelheid[i] = static_cast<int16_t>(4 * i);
    mdi->LokRijen.push_back(r);
    eigen_.push_back(r);
    return r;
  }
  // Frees a loco as the main window does when it leaves the layout.
  void VerwijderLok(TLokRij* r) {
    std::erase(eigen_, r);
    mdi->LokRijenDeel().VerwijderActieveLok(r);
  }
  void Bind(uint8_t ds, int stappen) {
    u_varia::DigitaalSysteem = ds;
    centrale.stappen = stappen;
    w->ZetLok(lok);
  }
  QSlider* Schuif() { return w->trb_handsnel; }
  std::string Gewenst() { return w->lbl_gewenst->text().toStdString(); }

 private:
  std::vector<TLokRij*> eigen_;
};

// ---- Slider range and value per kind and step count ----

struct SchuifGeval {
  const char* naam;
  uint8_t systeem;
  int stappen;       // the decoder format's step count
  uint8_t modus;     // 1 km/h, 2 steps
  uint8_t minimum;   // StartStap
  uint8_t maxStap;   // StapMax forward
  int maximum;       // slider maximum
  int tik;           // tick interval
  int waardeBij1;    // the value label at position 1 (km/h or step)
};

class SchuifPerSoort : public Lory, public ::testing::WithParamInterface<SchuifGeval> {};

TEST_P(SchuifPerSoort, BereikEnWaarde) {
  const SchuifGeval& g = GetParam();
  lok->SnelheidsModus = g.modus;
  lok->StartStap = g.minimum;
  lok->StapMax = g.maxStap;
  Bind(g.systeem, g.stappen);
  EXPECT_EQ(Schuif()->minimum(), 0);
  EXPECT_EQ(Schuif()->maximum(), g.maximum);
  EXPECT_EQ(Schuif()->tickInterval(), g.tik);
  EXPECT_EQ(Schuif()->pageStep(), g.modus == 2 ? 2 : 2 * g.tik);
  if (g.maximum >= 1) {
    Schuif()->setValue(1);
    EXPECT_EQ(Gewenst(), std::to_string(g.waardeBij1));
  }
  EXPECT_EQ(vanger.berichten.size(), 0u) << vanger.Teksten();
}

INSTANTIATE_TEST_SUITE_P(
    Lory, SchuifPerSoort,
    ::testing::Values(SchuifGeval{"Ib14", kIntellibox, 14, 1, 0, 28, 14, 1, 10},
                      SchuifGeval{"Ib28", kIntellibox, 28, 1, 0, 28, 28, 2, 5},
                      SchuifGeval{"Ib31", kIntellibox, 31, 1, 0, 28, 30, 2, 5},
                      SchuifGeval{"Ib27", kIntellibox, 27, 1, 0, 28, 26, 2, 5},
                      SchuifGeval{"Lenz28", kLenz, 28, 1, 0, 28, 28, 2, 5},
                      SchuifGeval{"Lenz14", kLenz, 14, 1, 0, 28, 14, 1, 10},
                      SchuifGeval{"Selectrix31", kSelectrix, 31, 1, 0, 28, 30, 2, 5},
                      SchuifGeval{"Marklin14", kMarklin, 14, 1, 0, 28, 14, 1, 10},
                      SchuifGeval{"Ecos20GeenFactor", kEcos, 20, 1, 0, 28, 20, 2, 0},
                      SchuifGeval{"Stappen", kLenz, 28, 2, 0, 20, 21, 1, 1},
                      SchuifGeval{"StappenMinimum3", kLenz, 28, 2, 3, 20, 18, 1, 3},
                      // A record whose minimum lies above its maximum: no range, never negative.
                      SchuifGeval{"StappenMinimumBovenMaximum", kLenz, 28, 2, 14, 10, 0, 1, 0}),
    [](const auto& info) { return std::string(info.param.naam); });

TEST_F(Lory, StappenMinimumBovenMaximumLaatSchuifOpNul) {
  lok->SnelheidsModus = 2;
  lok->StartStap = 14;
  lok->StapMax = 10;
  lok->GetoondeStap = 3;  // a stale position from before
  Bind(kLenz, 28);
  EXPECT_EQ(Schuif()->minimum(), 0);
  EXPECT_EQ(Schuif()->value(), 0);
  EXPECT_EQ(lok->GewensteStap, 0);
}

TEST_F(Lory, Decoder63VraagtAanvullingEnRijdtNiet) {
  Bind(kDecoder63, 14);
  Schuif()->setMaximum(14);
  Schuif()->setValue(3);
  EXPECT_TRUE(vanger.Bevat("trb_handsnelChange: aanvullen!"));
  EXPECT_EQ(Gewenst(), "0");
  EXPECT_EQ(lok->GewensteStap, 0);
}

// ---- Refresh against operator ----

TEST_F(Lory, VerversenVerschuiftZonderTeRijdenBedieningRijdtWel) {
  Bind(kLenz, 28);
  // The run record's slider position moved elsewhere: the refresh follows it
  // and shows the value, but the loco is not driven.
  lok->GetoondeStap = 6;
  w->VerversGegevens();
  EXPECT_EQ(Schuif()->value(), 6);
  EXPECT_EQ(Gewenst(), "30");
  EXPECT_EQ(lok->GewensteStap, 0);
  u_varia::TickNu = u_tick::GeefTickCount();
  u_lok::RegelStap(*lok);
  u_lok::StuurRijOpdracht(lok);
  EXPECT_EQ(lok->Stap, 0);
  for (int stap : centrale.gezonden) EXPECT_EQ(stap, 0);

  // A position above the slider's maximum is not copied.
  lok->GetoondeStap = 99;
  w->VerversGegevens();
  EXPECT_EQ(Schuif()->value(), 6);

  // The operator moves it: the wanted step follows (20 km/h is step 5) and
  // the next control step sends a moving step.
  Schuif()->setValue(4);
  EXPECT_EQ(lok->GetoondeStap, 4);
  EXPECT_EQ(lok->GewensteStap, 5);
  centrale.gezonden.clear();
  u_varia::TickNu = u_tick::GeefTickCount();
  u_lok::RegelStap(*lok);
  u_lok::StuurRijOpdracht(lok);
  ASSERT_FALSE(centrale.gezonden.empty());
  EXPECT_GT(centrale.gezonden.back(), 0);
}

TEST_F(Lory, VerversenSchrijftBlokkenEnStatus) {
  lok->StatusbalkTekst = "Wacht op vertrek";
  lok->VerbodMelding = "Blok 3 gecombineerd verbod!";
  Bind(kLenz, 28);
  EXPECT_EQ(w->lbl_inblok->text().toStdString(), "-");
  EXPECT_EQ(w->lbl_volgendblok_com->text().toStdString(), "-");
  EXPECT_EQ(w->StatusPaneel[0]->text().toStdString(), "Handmatig");
  EXPECT_EQ(w->StatusPaneel[1]->text().toStdString(), "Blok 3 gecombineerd verbod!");
  EXPECT_EQ(w->StatusPaneel[2]->text().toStdString(), "Wacht op vertrek");
  lok->StatusbalkTekst = "Rijdt";
  w->VerversGegevens();
  EXPECT_EQ(w->StatusPaneel[2]->text().toStdString(), "Rijdt");
  EXPECT_EQ(w->StatusPaneel[1]->text().toStdString(), "Blok 3 gecombineerd verbod!");
  EXPECT_FALSE(lok->Wijzig);
  EXPECT_FALSE(lok->Wijzig2);
}

// ---- Digit keys ----

TEST_F(Lory, CijfersInStapModusMetMinimum) {
  lok->SnelheidsModus = 2;
  lok->StartStap = 3;
  Bind(kLenz, 28);
  Schuif()->setFocus();
  Schuif()->setValue(1);
  EXPECT_EQ(lok->GewensteStap, 3);  // position 1 is the minimum step
  QTest::keyClick(Schuif(), Qt::Key_2);
  EXPECT_EQ(Schuif()->value(), 0);
  QTest::keyClick(Schuif(), Qt::Key_5);
  EXPECT_EQ(Schuif()->value(), 3);
  EXPECT_EQ(lok->GewensteStap, 5);
}

struct CijferGeval {
  const char* naam;
  uint8_t systeem;
  int stappen;
  int positie;  // after the key "4"
};

class CijferPerSoort : public Lory, public ::testing::WithParamInterface<CijferGeval> {};

TEST_P(CijferPerSoort, VierIsVeertigKmU) {
  const CijferGeval& g = GetParam();
  Bind(g.systeem, g.stappen);
  QTest::keyClick(Schuif(), Qt::Key_4);
  EXPECT_EQ(Schuif()->value(), g.positie);
}

INSTANTIATE_TEST_SUITE_P(Lory, CijferPerSoort,
                         ::testing::Values(CijferGeval{"Selectrix", kSelectrix, 31, 8},
                                           CijferGeval{"Marklin", kMarklin, 14, 4},
                                           CijferGeval{"Lenz28", kLenz, 28, 8},
                                           CijferGeval{"Lenz14", kLenz, 14, 4},
                                           CijferGeval{"Ib28", kIntellibox, 28, 8},
                                           CijferGeval{"Ib14", kIntellibox, 14, 4}),
                         [](const auto& info) { return std::string(info.param.naam); });

TEST_F(Lory, NulDrieKeerStoptHardEnKeert) {
  Bind(kLenz, 28);
  Schuif()->setValue(6);
  lok->Stap = 5;  // running
  ASSERT_TRUE(lok->Vooruit);
  QTest::keyClick(Schuif(), Qt::Key_0);
  EXPECT_EQ(Schuif()->value(), 0);
  EXPECT_EQ(lok->GewensteStap, 0);
  EXPECT_EQ(lok->Stap, 5);
  QTest::keyClick(Schuif(), Qt::Key_0);
  EXPECT_EQ(lok->Stap, 1);  // the next control step brings it to 0 at once
  EXPECT_EQ(lok->VolgendeStapTijd, 0);
  EXPECT_TRUE(lok->Vooruit);
  lok->Stap = 0;
  QTest::keyClick(Schuif(), Qt::Key_0);
  EXPECT_FALSE(lok->Vooruit);
  EXPECT_TRUE(lok->Zenden);
}

// ---- Slider keys ----

struct ToetsGeval {
  const char* naam;
  Qt::Key toets;
  Qt::KeyboardModifiers mod;
  bool rijdend;
  int start;
  int positie;    // afterwards
  bool gekeerd;
};

class SchuifToetsen : public Lory, public ::testing::WithParamInterface<ToetsGeval> {};

TEST_P(SchuifToetsen, Werking) {
  const ToetsGeval& g = GetParam();
  Bind(kLenz, 28);  // maximum 28, page 4
  Schuif()->setValue(g.start);
  lok->Stap = g.rijdend ? 3 : 0;
  lok->GewensteStap = g.rijdend ? 3 : 0;
  const bool vooruit = lok->Vooruit;
  QTest::keyClick(Schuif(), g.toets, g.mod);
  EXPECT_EQ(Schuif()->value(), g.positie);
  EXPECT_EQ(lok->Vooruit != vooruit, g.gekeerd);
}

INSTANTIATE_TEST_SUITE_P(
    Lory, SchuifToetsen,
    ::testing::Values(ToetsGeval{"PageUpVerhoogt", Qt::Key_PageUp, Qt::NoModifier, true, 10, 14, false},
                      ToetsGeval{"PageDownVerlaagt", Qt::Key_PageDown, Qt::NoModifier, true, 10, 6, false},
                      ToetsGeval{"HomeNaarMaximum", Qt::Key_Home, Qt::NoModifier, true, 10, 28, false},
                      ToetsGeval{"EndNaarNul", Qt::Key_End, Qt::NoModifier, true, 10, 0, false},
                      ToetsGeval{"OmhoogVerhoogt", Qt::Key_Up, Qt::NoModifier, true, 10, 11, false},
                      ToetsGeval{"OmlaagVerlaagt", Qt::Key_Down, Qt::NoModifier, true, 10, 9, false},
                      ToetsGeval{"RechtsVerhoogt", Qt::Key_Right, Qt::NoModifier, true, 10, 11, false},
                      ToetsGeval{"LinksRijdendVerlaagt", Qt::Key_Left, Qt::NoModifier, true, 10, 9, false},
                      ToetsGeval{"LinksStilKeert", Qt::Key_Left, Qt::NoModifier, false, 0, 0, true},
                      ToetsGeval{"InsertStilKeert", Qt::Key_Insert, Qt::NoModifier, false, 0, 0, true},
                      ToetsGeval{"InsertRijdendNiets", Qt::Key_Insert, Qt::NoModifier, true, 10, 10, false},
                      ToetsGeval{"DeleteRijdendNaarNul", Qt::Key_Delete, Qt::NoModifier, true, 10, 0, false},
                      ToetsGeval{"PadPuntRijdendNaarNul", Qt::Key_Period, Qt::KeypadModifier, true, 10, 0, false},
                      ToetsGeval{"PuntHoofdtoetsenbordNiets", Qt::Key_Period, Qt::NoModifier, true, 10, 10, false},
                      ToetsGeval{"DeleteStilNiets", Qt::Key_Delete, Qt::NoModifier, false, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.naam); });

// Enter and Space on the slider operate the uncoupler chosen in the live
// diagram, and move nothing.
TEST_F(Lory, EnterEnSpatieBedienenDeGekozenOntkoppelaar) {
  struct Diagram : NepBaanoverzicht {
    using NepBaanoverzicht::NepBaanoverzicht;
    int bediend = 0;
    void BedienGekozenOntkoppelaar() override { ++bediend; }
  };
  auto eigen = std::make_unique<Diagram>(mdi.get());
  Diagram* diagram = eigen.get();
  mdi->Baanoverzicht = std::move(eigen);
  Bind(kLenz, 28);
  Schuif()->setValue(10);
  QTest::keyClick(Schuif(), Qt::Key_Return);
  QTest::keyClick(Schuif(), Qt::Key_Space);
  EXPECT_EQ(diagram->bediend, 2);
  EXPECT_EQ(Schuif()->value(), 10);
}

TEST_F(Lory, DeleteStoptZonderAflopen) {
  Bind(kLenz, 28);
  Schuif()->setValue(10);
  lok->Stap = 12;
  QTest::keyClick(Schuif(), Qt::Key_Delete);
  EXPECT_EQ(lok->GewensteStap, 0);
  EXPECT_EQ(lok->Stap, 1);
  EXPECT_EQ(lok->VolgendeStapTijd, 0);
}

TEST_F(Lory, QSluitHetVenster) {
  Bind(kLenz, 28);
  QTest::keyClick(Schuif(), Qt::Key_Q);
  EXPECT_EQ(w->Lok, nullptr);
  EXPECT_EQ(lok->RijVenster, nullptr);
  EXPECT_FALSE(w->Getoond);
}

// ---- Binding, closing, reuse ----

TEST_F(Lory, SluitenHoudtVensterVoorHergebruik) {
  mdi->ToonRijwindow(lok, 0);
  ASSERT_EQ(mdi->Rijwindows.size(), 1u);
  EXPECT_EQ(w->Lok, lok);
  EXPECT_EQ(lok->RijVenster, w);
  EXPECT_EQ(w->windowTitle().toStdString(), lok->NaamAdres);
  w->close();
  EXPECT_EQ(w->Lok, nullptr);
  EXPECT_FALSE(w->isVisible());
  ASSERT_EQ(mdi->Rijwindows.size(), 1u);
  TLokRij* ander = NieuweLok("Buizerd", 8);
  mdi->ToonRijwindow(ander, 0);
  EXPECT_EQ(mdi->Rijwindows.size(), 1u);
  EXPECT_EQ(w->Lok, ander);
  EXPECT_EQ(ander->RijVenster, w);
}

TEST_F(Lory, FabriekMaaktRijwindow) {
  u_f_lory::RegistreerRijwindow();
  mdi->Rijwindows.clear();
  delete w;
  w = nullptr;
  mdi->ToonRijwindow(lok, 0);
  ASSERT_EQ(mdi->Rijwindows.size(), 1u);
  auto* lory = dynamic_cast<Tf_lory*>(mdi->Rijwindows[0]);
  ASSERT_NE(lory, nullptr);
  EXPECT_EQ(lory->Lok, lok);
  // The main window's timer refreshes it.
  lok->StatusbalkTekst = "Nieuw";
  mdi->tim_diversTimer();
  EXPECT_EQ(lory->StatusPaneel[2]->text().toStdString(), "Nieuw");
  u_f_mdi::Tf_mdi::ZetRijwindowFabriek({});
}

// ---- Buttons ----

TEST_F(Lory, NoodstopZetSchuifOpNul) {
  Bind(kLenz, 28);
  Schuif()->setValue(8);
  lok->Stap = 6;
  w->VerversGegevens();
  EXPECT_TRUE(w->but_stoplok->isEnabled());
  w->but_stoplok->click();
  EXPECT_EQ(Schuif()->value(), 0);
  EXPECT_EQ(lok->GewensteStap, 0);
}

TEST_F(Lory, StopLocVolgtElkaar) {
  Bind(kLenz, 28);
  w->chk_handstop->setEnabled(true);
  w->chk_handstop->click();
  EXPECT_TRUE(lok->HandmatigeStop);
  EXPECT_TRUE(w->chk_handstop2->isChecked());
  w->chk_handstop2->setEnabled(true);
  w->chk_handstop2->click();
  EXPECT_FALSE(lok->HandmatigeStop);
  EXPECT_FALSE(w->chk_handstop->isChecked());
}

TEST_F(Lory, DefaultVraagtAlleenBijAchteruit) {
  Bind(kMarklin, 14);
  EXPECT_FALSE(w->but_default->isHidden());
  // Forward already: nothing asked.
  w->but_default->click();
  EXPECT_TRUE(vanger.berichten.empty());
  // Backward: Yes makes the present direction forward, nothing is sent.
  lok->Vooruit = false;
  w->VerversGegevens();
  ASSERT_TRUE(w->rbt_achteruit->isChecked());
  centrale.gezonden.clear();
  vanger.antwoorden = {platform::mrYes};
  w->but_default->click();
  ASSERT_EQ(vanger.berichten.size(), 1u);
  EXPECT_TRUE(vanger.Bevat("Is dit de default rijrichting van deze locomotief"));
  EXPECT_TRUE(lok->Vooruit);
  EXPECT_TRUE(centrale.gezonden.empty());
}

TEST_F(Lory, RichtingKnopKeert) {
  Bind(kLenz, 28);
  ASSERT_TRUE(w->rbt_achteruit->isEnabled());
  w->rbt_achteruit->click();
  EXPECT_FALSE(lok->Vooruit);
  // The refresh sets the buttons without reversing again.
  w->VerversGegevens();
  EXPECT_FALSE(lok->Vooruit);
  EXPECT_TRUE(w->rbt_achteruit->isChecked());
}

// ---- "Wis blokgegevens": the question may outlive its loco ----

// A light or direction radio that takes the focus gives it back to the
// slider when it is the checked one; an unchecked radio keeps it.
TEST_F(Lory, GekozenRadioGeeftFocusTerugAanSchuif) {
  lok->LichtAan = true;  // the light radios are offered
  lok->LichtModus = 3;   // "Nooit"
  Bind(kLenz, 28);
  w->show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  ASSERT_TRUE(Schuif()->isEnabled());
  struct Geval {
    QRadioButton* radio;
    bool terug;
  };
  for (const Geval& g : {Geval{w->rbt_vooruit, lok->Vooruit}, Geval{w->rbt_achteruit, !lok->Vooruit},
                         Geval{w->rbt_lichtaltijd, false}, Geval{w->rbt_lichtnooit, true}}) {
    SCOPED_TRACE(g.radio->text().toStdString());
    ASSERT_TRUE(g.radio->isEnabled());
    Schuif()->setFocus();
    g.radio->setFocus();
    EXPECT_EQ(Schuif()->hasFocus(), g.terug);
    EXPECT_EQ(g.radio->hasFocus(), !g.terug);
  }
}

TEST_F(Lory, WisBlokgegevensZonderVraagLogtAanvulling) {
  Bind(kLenz, 28);
  w->but_verwijderblokkenClick();
  EXPECT_EQ(w->Lok, lok);
}

TEST_F(Lory, WisBlokgegevensNaVerdwenenLokDoetNiets) {
  Bind(kLenz, 28);
  bool gevraagd = false;
  Tf_lory::ZetBlokgegevensVraag([&](QWidget*, bool) {
    gevraagd = true;
    VerwijderLok(lok);  // the loco leaves while the dialog is open
    return 1;
  });
  w->but_verwijderblokkenClick();
  Tf_lory::ZetBlokgegevensVraag({});
  EXPECT_TRUE(gevraagd);
  EXPECT_EQ(w->Lok, nullptr);
}

TEST_F(Lory, WisBlokgegevensNaAndereLokDoetNietsMetDie) {
  Bind(kLenz, 28);
  TLokRij* ander = NieuweLok("Buizerd", 8);
  ander->Automatisch = true;
  Tf_lory::ZetBlokgegevensVraag([&](QWidget*, bool) {
    w->ZetLok(ander);
    return 2;
  });
  w->but_verwijderblokkenClick();
  Tf_lory::ZetBlokgegevensVraag({});
  EXPECT_EQ(w->Lok, ander);
  EXPECT_TRUE(ander->Automatisch);
}

// "Stop alleen automatisch rijden": the loco is driven by hand from then on,
// and the next refresh hands the operator the slider and the direction.
TEST_F(Lory, WisBlokgegevensStopAutomatischGeeftSchuifVrij) {
  lok->Automatisch = true;
  Bind(kLenz, 28);
  w->VerversGegevens();
  ASSERT_FALSE(Schuif()->isEnabled());
  bool magStoppen = false;
  Tf_lory::ZetBlokgegevensVraag([&](QWidget*, bool Automatisch) {
    magStoppen = Automatisch;
    return 2;
  });
  w->but_verwijderblokkenClick();
  Tf_lory::ZetBlokgegevensVraag({});
  EXPECT_TRUE(magStoppen);
  EXPECT_FALSE(lok->Automatisch);
  w->VerversGegevens();
  EXPECT_TRUE(Schuif()->isEnabled());
  EXPECT_TRUE(w->rbt_vooruit->isEnabled());
}

// ---- Block-label drags ----

TEST_F(Lory, HuidigBlokSleeptAlleenStilstaandeLokZonderBlok) {
  Bind(kLenz, 28);
  QTest::mouseClick(w->lbl_inblok, Qt::LeftButton);
  ASSERT_EQ(w->sleepen.size(), 1u);
  EXPECT_EQ(w->sleepen[0].Bron, u_sleep::TSleepBron::InBlok);
  EXPECT_EQ(w->sleepen[0].Id, 7);
  EXPECT_EQ(w->bronnen[0], w->lbl_inblok);

  lok->Stap = 4;
  QTest::mouseClick(w->lbl_inblok, Qt::LeftButton);
  EXPECT_EQ(w->sleepen.size(), 1u);
  EXPECT_TRUE(vanger.Bevat("Om een blok te kunnen toekennen aan een locomotief moet de locomotief geheel stilstaan!"));

  // Without a current block there is no next block to choose.
  QTest::mouseClick(w->lbl_volgendblok, Qt::LeftButton);
  EXPECT_EQ(w->sleepen.size(), 1u);
}

// ---- Positions, command 102 and the compact view ----

// The per-database settings file in a temporary folder.
struct Instellingen {
  testhulp::TijdelijkeMap map;
  explicit Instellingen(const std::string& inhoud) {
    u_varia::IniFile = std::make_unique<platform::TIniFile>(map.Schrijf("zorv.ini", inhoud));
  }
  ~Instellingen() { u_varia::IniFile.reset(); }
  Instellingen(const Instellingen&) = delete;
  Instellingen& operator=(const Instellingen&) = delete;
};

TEST_F(Lory, PositiesPerLokEnAlleNaarDezePositie) {
  Instellingen ini("[FormsLoc]\r\nf_lory_7=200,50\r\nf_lory_7_sav=1\r\nf_lory_8=10,400\r\n");
  Bind(kLenz, 28);
  EXPECT_EQ(w->pos(), QPoint(50, 200));  // stored as top,left
  EXPECT_TRUE(w->OpslaanBijAfsluiten);

  auto* tweede = new TestLory(mdi.get());
  mdi->Rijwindows.push_back(tweede);
  TLokRij* ander = NieuweLok("Buizerd", 8);
  tweede->ZetLok(ander);
  EXPECT_EQ(tweede->pos(), QPoint(400, 10));
  EXPECT_FALSE(tweede->OpslaanBijAfsluiten);

  w->SysteemMenuCommando(102);
  EXPECT_EQ(tweede->pos(), w->pos());
  const platform::TIniFile& f = *u_varia::IniFile;
  EXPECT_EQ(f.ReadString("FormsLoc", "loc_default", ""), "200,50");
  EXPECT_FALSE(f.ValueExists("FormsLoc", "f_lory_8"));

  // A loco without a stored place takes the default key.
  TLokRij* derde = NieuweLok("Condor", 9);
  tweede->ZetLok(derde);
  EXPECT_EQ(tweede->pos(), QPoint(50, 200));

  // Unbinding stores the place of a window that keeps it.
  w->move(70, 300);
  w->ZetLok(nullptr);
  EXPECT_EQ(f.ReadString("FormsLoc", "f_lory_7", ""), "300,70");
}

TEST_F(Lory, CompacteWeergave) {
  Instellingen ini("[FormsLocMini]\r\nloc_default=5,6\r\n");
  Bind(kLenz, 28);
  EXPECT_FALSE(w->pag_divers->isHidden());
  EXPECT_TRUE(w->gbx_klein->isHidden());
  w->mb_compact->trigger();
  EXPECT_TRUE(w->pag_divers->isHidden());
  EXPECT_FALSE(w->gbx_klein->isHidden());
  EXPECT_EQ(w->GeefIniSectie(), "FormsLocMini");
  EXPECT_EQ(w->pos(), QPoint(6, 5));
  // The speeds go to the compact labels.
  lok->GewensteStap = 5;
  w->VerversGegevens();
  EXPECT_EQ(w->lbl_ingesteld_com->text().toStdString(), "20");
  // A double click on the name panel switches back.
  QTest::mouseDClick(w->pan_naam, Qt::LeftButton);
  EXPECT_FALSE(w->mb_compact->isChecked());
  EXPECT_FALSE(w->pag_divers->isHidden());
}

TEST(LoryToetsen, VirtueleCodes) {
  using namespace u_f_lory;
  EXPECT_EQ(VirtueleToets(Qt::Key_Enter, true), vk::Return);
  EXPECT_EQ(VirtueleToets(Qt::Key_Plus, true), vk::Add);
  EXPECT_EQ(VirtueleToets(Qt::Key_Plus, false), 0);
  EXPECT_EQ(VirtueleToets(Qt::Key_Comma, true), vk::Decimal);
  EXPECT_EQ(VirtueleToets(Qt::Key_A, false), 0);
}

}  // namespace

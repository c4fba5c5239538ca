// The row dialog of fixed train routes on the ring database (blocks 1..4
// with ids 101..104, train type 1): every field through the dialog and back,
// the enabling rules as the stop behaviour and the choices change, and the
// conditions of the logical-action codes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <optional>
#include <sstream>

#include "../app/ringmodel.h"
#include "../app/tabelhulp.h"
#include "ansi.h"
#include "tabelmdi.h"
#include "u_dvhrij.h"
#include "u_f_dvh1.h"
#include "u_f_dvhe.h"
#include "u_varfil.h"

using u_f_dvh1::Tf_dvh1;

namespace {

// Every stored field of a row, to compare rows with a readable difference.
std::string RijVelden(const u_varfil::TFileDvre& r) {
  // The casts to int are needed for the 8-bit fields: a stream writes those as characters, which
  // would make the differences unreadable. A field missing from this text would not be compared by
  // any test that uses it.
  std::ostringstream o;
  o << "blok=" << r.BlokID << " alt=" << r.AlternatieveBlokken << " stopalt=" << r.StopverbodAlternatief
    << " gedrag=" << int(r.Rijgedrag) << " stop=" << r.StopTijdMin << "/" << r.StopTijdMax << " extra=" << r.VertraagMin
    << "/" << r.VertraagMax << " vertrek=" << r.VerderAls << " voorrang=" << r.ExtraVoorrang
    << " inrijden=" << int(r.Inrijden) << " nietin=" << r.NietInrijdenActie << "/" << int(r.NietInrijdenStand)
    << " keren=" << r.MagKeren << " rangeer=" << r.Rangeer << " laat=" << r.ReserveerLaat
    << " leer=" << r.LeerRemmenVanafNul << " max=" << r.MaxSnelheid << " min=" << r.MinSnelheid
    << " stap=" << int(r.MaxSnelheidStap) << " geldig=" << int(r.MaxGeldigheid) << "/" << int(r.MaxGeldigCm) << "/"
    << int(r.MaxGeldigSec) << " massa=" << r.EigenMassasimulatie << ":" << int(r.StopGeijkt) << ","
    << int(r.StopDecoder) << "," << int(r.StartGeijkt) << "," << int(r.StartDecoder)
    << " type=" << r.WijzigTreintype << " ontkoppel=" << int(r.Ontkoppelen) << " lengte=" << int(r.TreinlengteActie)
    << "/" << int(r.VanuitKant) << " kadee=" << r.KadeeTijd << "/" << int(r.KadeeStap)
    << " altstop=" << int(r.AlternatieveStopplaats) << " negeer=" << r.NegeerDoorrijden << " door=" << r.DoorrijdenMm
    << "/" << r.DoorrijdenSec << " punten=" << r.AlternatieveBezetmelders;
  return o.str();
}

// The dialog is built on a route window, which in turn is built on the main window of the ring
// model. Rows go in through Laad and come out through Terug, with the controls operated in
// between.
class RijDialoog : public testhulp::RingModelTest<TabelMdi> {
 protected:
  void SetUp() override {
    RingModelTest::SetUp();
    if (HasFatalFailure()) return;
    acties.emplace(u_varfil::LijstAclo);
    // These two actions determine the positions used later: in cmb_aclo index 0 is action 7 and
    // index 1 is action 8.
    acties->Voeg(7)->omschrijving = "Brug open";
    acties->Voeg(8)->omschrijving = "Sein rood";
    // Must be set before Maak, because the dialog reads it when it is created.
    u_varia::Uitgebreid = true;
    Maak();
  }
  // Takes everything down in the reverse order of its making: the dialog, the route window it
  // uses, the table of actions and then the model.
  void TearDown() override {
    dialoog.reset();
    route.reset();
    acties.reset();
    u_varia::Uitgebreid = uitgebreid_;
    RingModelTest::TearDown();
  }
  // The dialog is made after the switches it reads at creation are set.
  void Maak() {
    // The dialog goes first, since it was made with a pointer to the route window that the next
    // line replaces.
    dialoog.reset();
    route = std::make_unique<u_f_dvhe::Tf_dvhe>(nullptr, mdi.get());
    dialoog = std::make_unique<Tf_dvh1>(route.get());
  }
  // Offers all four blocks of the ring. Without a second argument there are no alternatives to
  // tick.
  void Laad(const u_varfil::TFileDvre& r, std::vector<u_dvhregels::TKandidaat> alt = {}) {
    u_dvhregels::TAanbod aanbod;
    aanbod.Blokken = {1, 2, 3, 4};
    aanbod.Alternatieven = std::move(alt);
    dialoog->Laad(r, aanbod);
  }
  // Fails the test when the dialog refuses to give the row, but does not stop it; the caller then
  // goes on with what is in r.
  u_varfil::TFileDvre Terug() {
    u_varfil::TFileDvre r;
    EXPECT_TRUE(dialoog->Lees(r));
    return r;
  }
  // The position in the list differs from the stored code, so the code is translated before it is
  // chosen.
  void Gedrag(uint8_t code) { dialoog->cmb_rijgedrag->setCurrentIndex(u_dvhrij::KeuzeVanCode(code)); }
  // A minimal row in block 102. The times are set to -1, which is what the dialog gives for a time
  // that is not filled in; otherwise a row would not compare equal after passing through it.
  static u_varfil::TFileDvre Rij(uint8_t code) {
    u_varfil::TFileDvre r;
    r.BlokID = 102;
    r.Rijgedrag = code;
    r.StopGeijkt = r.StopDecoder = -1;
    return r;
  }
  std::optional<TabelVervanger<u_varfil::TFileAclo>> acties;
  std::unique_ptr<u_f_dvhe::Tf_dvhe> route;
  std::unique_ptr<Tf_dvh1> dialoog;
  const bool uitgebreid_ = u_varia::Uitgebreid;
};

}  // namespace

// Each row holds only values that can go together, because a control that is switched off gives
// back its neutral value instead of what was loaded.
TEST_F(RijDialoog, EveryFieldGoesThroughTheDialogAndBack) {
  struct Geval {
    const char* naam;
    u_varfil::TFileDvre rij;
    std::vector<u_dvhregels::TKandidaat> alternatieven;
  };
  std::vector<Geval> gevallen;
  {
    u_varfil::TFileDvre r = Rij(2);
    r.StopTijdMin = 20;
    r.StopTijdMax = 60;
    r.ExtraVoorrang = true;
    r.Inrijden = 2;
    r.NietInrijdenActie = 7;
    r.NietInrijdenStand = 1;
    r.MagKeren = r.Rangeer = r.LeerRemmenVanafNul = true;
    r.MaxSnelheid = 40;
    r.MinSnelheid = 10;
    r.MaxSnelheidStap = 3;
    r.MaxGeldigheid = 3;
    r.MaxGeldigCm = 12;
    r.MaxGeldigSec = 5;
    // The simulation is kept only when at least one time is filled in. Here two are, and the 0 for
    // StartDecoder is a real time, unlike -1.
    r.EigenMassasimulatie = true;
    r.StopGeijkt = 8;
    r.StartDecoder = 0;
    r.WijzigTreintype = 1;
    r.Ontkoppelen = 1;
    r.TreinlengteActie = 6;
    r.VanuitKant = 2;
    r.KadeeTijd = 1500;
    r.KadeeStap = 4;
    r.AlternatieveStopplaats = 3;
    // A negative run-on distance has to survive as well.
    r.DoorrijdenMm = -125;
    r.DoorrijdenSec = 7;
    gevallen.push_back({"a stop with every option", r, {}});
  }
  {
    u_varfil::TFileDvre r = Rij(0);
    // Deliberately not in the order in which the candidates are offered, to show that the row's
    // own order is kept.
    r.AlternatieveBlokken = "104,103";
    r.StopverbodAlternatief = true;
    r.ReserveerLaat = true;
    gevallen.push_back({"alternatives in their order", r, {{102, 101}, {103, 101}, {104, 101}}});
  }
  {
    u_varfil::TFileDvre r = Rij(8);
    r.StopTijdMin = 10;
    r.StopTijdMax = 30;
    // The number of the action followed by the state it has to reach.
    r.VerderAls = "8,3";
    gevallen.push_back({"a logical action that becomes untrue", r, {}});
  }
  {
    u_varfil::TFileDvre r = Rij(5);
    r.StopTijdMin = 15;
    r.StopTijdMax = 40;
    // Extra stop time is possible only with the codes 4, 5 and 11, so this is the row that can
    // carry it.
    r.VertraagMin = 5;
    r.VertraagMax = 9;
    r.VerderAls = "1,0,101,103";
    r.AlternatieveStopplaats = 2;
    // Run-on is ignored here, so the distance and the time stay at their defaults: the dialog
    // would return them as 0 anyway.
    r.NegeerDoorrijden = true;
    gevallen.push_back({"train types in blocks, run-on ignored", r, {}});
  }
  {
    u_varfil::TFileDvre r = Rij(3);
    r.StopTijdMin = 10;
    // 9999 is the open maximum that goes with code 3; its input field is switched off but the
    // value must be kept.
    r.StopTijdMax = 9999;
    r.VerderAls = "0,30";
    gevallen.push_back({"minutes of the hour", r, {}});
  }
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Laad(g.rij, g.alternatieven);
    // Checked before reading back, so that a row that the dialog finds incomplete is reported as
    // such and not as a difference in fields.
    EXPECT_EQ(dialoog->Fout(), "");
    EXPECT_EQ(RijVelden(Terug()), RijVelden(g.rij));
  }
}

TEST_F(RijDialoog, ControlsThatTakeNoInputGiveTheirNeutralValues) {
  // A row that does not stop keeps nothing of stopping.
  u_varfil::TFileDvre r = Rij(1);
  // From here on nearly every field is given a value that code 1 does not allow, so that each one
  // has something to lose.
  r.StopTijdMin = 20;
  r.StopTijdMax = 40;
  r.VertraagMin = 3;
  r.VertraagMax = 4;
  r.ExtraVoorrang = true;
  r.EigenMassasimulatie = true;
  r.StopGeijkt = 5;
  r.MaxSnelheid = 50;
  r.MaxGeldigheid = 2;
  r.WijzigTreintype = 1;
  r.TreinlengteActie = 5;
  r.VanuitKant = 1;
  r.KadeeTijd = 800;
  r.KadeeStap = 3;
  r.AlternatieveStopplaats = 4;
  r.DoorrijdenSec = 9;
  r.ReserveerLaat = true;
  r.VerderAls = "leftover";
  Laad(r);
  EXPECT_FALSE(dialoog->spn_min->isEnabled());
  EXPECT_FALSE(dialoog->cmb_altstop->isEnabled());
  EXPECT_FALSE(dialoog->chk_reserveerlaat->isEnabled());
  EXPECT_EQ(dialoog->cmb_dvh2->text(), "");

  // Built from an empty row, so everything not set here must have come back neutral. That includes
  // the validity of the speed limit, which was loaded as 2.
  u_varfil::TFileDvre verwacht = Rij(1);
  verwacht.MaxSnelheid = 50;  // the speed limit holds in every row
  EXPECT_EQ(RijVelden(Terug()), RijVelden(verwacht));
}

TEST_F(RijDialoog, TheStopBehaviourAndTheChoicesSetWhatCanBeFilledIn) {
  u_varfil::TFileDvre r = Rij(3);
  r.StopTijdMin = 10;
  r.StopTijdMax = 9999;
  r.VerderAls = "0,30";
  Laad(r);
  EXPECT_TRUE(dialoog->spn_min->isEnabled());
  EXPECT_FALSE(dialoog->spn_max->isEnabled());
  // Leaving 3: the open maximum becomes minimum + 10, at least 30.
  Gedrag(2);
  EXPECT_EQ(dialoog->spn_min->value(), 10);
  // Minimum 10 plus 10 is 20, which is below the floor, so it becomes 30.
  EXPECT_EQ(dialoog->spn_max->value(), 30);
  EXPECT_TRUE(dialoog->spn_max->isEnabled());
  // The minutes belonged to code 3 and mean nothing to another code, so the condition is dropped.
  EXPECT_EQ(dialoog->Vertrek, "");
  // 7 takes its times from the train type and block type.
  Gedrag(7);
  EXPECT_EQ(dialoog->spn_min->value(), 0);
  EXPECT_FALSE(dialoog->spn_min->isEnabled());
  // Extra stop time only for 4, 5 and 11.
  EXPECT_FALSE(dialoog->spn_vertraagmin->isEnabled());
  Gedrag(4);
  EXPECT_TRUE(dialoog->spn_vertraagmin->isEnabled());
  Gedrag(2);
  EXPECT_FALSE(dialoog->spn_vertraagmin->isEnabled());

  // Fetching the train type with the length leaves no train type to choose;
  // the side only for the cab-car lengths.
  dialoog->cmb_treintype->setCurrentIndex(1);
  // A train type was chosen just before, so its return to index 0 shows that it is cleared and not
  // merely locked.
  dialoog->cmb_treinlengte->setCurrentIndex(4);
  EXPECT_FALSE(dialoog->cmb_treintype->isEnabled());
  EXPECT_EQ(dialoog->cmb_treintype->currentIndex(), 0);
  EXPECT_FALSE(dialoog->cmb_vanuitkant->isEnabled());
  dialoog->cmb_treinlengte->setCurrentIndex(6);
  EXPECT_TRUE(dialoog->cmb_vanuitkant->isEnabled());
  EXPECT_TRUE(dialoog->cmb_treintype->isEnabled());

  // The Kadee step needs a Kadee time.
  EXPECT_FALSE(dialoog->spn_kd_stap->isEnabled());
  dialoog->spn_kd_tijd->setValue(0.5);
  EXPECT_TRUE(dialoog->spn_kd_stap->isEnabled());
  // Given a value other than 1 first, so that the fall back to 1 is visible when the time returns
  // to zero.
  dialoog->spn_kd_stap->setValue(6);
  dialoog->spn_kd_tijd->setValue(0);
  EXPECT_EQ(dialoog->spn_kd_stap->value(), 1);

  // The speed limit: on brings 30 and "Gemiddelde", off 999, 0 and "N.v.t.".
  dialoog->chk_maxsnel->click();
  EXPECT_EQ(dialoog->spn_maxsnlhd->value(), 30);
  EXPECT_EQ(dialoog->cmb_maxsnlhdloc->currentIndex(), 5);
  EXPECT_TRUE(dialoog->cmb_maxgeldig->isEnabled());
  EXPECT_FALSE(dialoog->spn_maxsnelkortcm->isEnabled());
  dialoog->cmb_maxgeldig->setCurrentIndex(3);
  EXPECT_TRUE(dialoog->spn_maxsnelkortcm->isEnabled());
  // This validity needs a distance and a time. The distance is asked for first, and only once it
  // is filled in does the missing time come up.
  EXPECT_EQ(dialoog->Fout(), "Er is nog geen afstand opgegeven hoe lang de snelheidsbeperking geldig is!");
  dialoog->spn_maxsnelkortcm->setValue(20);
  EXPECT_EQ(dialoog->Fout(), "Er is nog geen tijd opgegeven hoe lang de snelheidsbeperking geldig is!");
  dialoog->spn_maxsnlhd->setValue(25);
  // The minimum speed can never be set above the limit: its range shrinks along with it.
  EXPECT_EQ(dialoog->spn_minsnlhd->maximum(), 25);
  // A real click and not setChecked, as setChecked does not send the clicked signal.
  dialoog->chk_maxsnel->click();
  EXPECT_EQ(dialoog->spn_maxsnlhd->value(), 999);
  EXPECT_EQ(dialoog->cmb_maxsnlhdloc->currentIndex(), 0);
  EXPECT_FALSE(dialoog->cmb_maxgeldig->isEnabled());
  EXPECT_EQ(dialoog->spn_maxsnelkortcm->value(), 0);

  // Mass simulation: the times only while ticked, back to -1 after; ticked
  // without any time it is not stored.
  EXPECT_FALSE(dialoog->spn_stopgeijkt->isEnabled());
  dialoog->chk_stopnietnetjes->setChecked(true);
  EXPECT_TRUE(dialoog->spn_stopgeijkt->isEnabled());
  // Ticked, but with all the times still at -1, so there is nothing to simulate and the row is
  // read back without it.
  EXPECT_FALSE(Terug().EigenMassasimulatie);
  // One time is enough to have the simulation stored.
  dialoog->spn_startgeijkt->setValue(12);
  EXPECT_TRUE(Terug().EigenMassasimulatie);
  dialoog->chk_stopnietnetjes->setChecked(false);
  EXPECT_EQ(dialoog->spn_startgeijkt->value(), -1);

  // Run-on with a stop place unless ignored.
  EXPECT_FALSE(dialoog->spn_altdoorsec->isEnabled());
  dialoog->cmb_altstop->setCurrentIndex(2);
  EXPECT_TRUE(dialoog->spn_altdoorsec->isEnabled());
  // A value is entered first, to show that ignoring the run-on also sets it back to 0.
  dialoog->spn_altdoorsec->setValue(4);
  dialoog->chk_nietdoorrijden->setChecked(true);
  EXPECT_FALSE(dialoog->spn_altdoorsec->isEnabled());
  EXPECT_EQ(dialoog->spn_altdoorsec->value(), 0);
}

TEST_F(RijDialoog, CouplingInDoubleTractionLeavesTheTrainAsItIs) {
  u_varfil::TFileDvre r = Rij(11);
  r.StopTijdMin = 10;
  r.StopTijdMax = 30;
  r.VerderAls = "A|103|1|-1|2";
  // Filled in along with the uncoupling and the train length below, although code 11 takes none of
  // them, to see that they are not passed on.
  r.KadeeTijd = 500;
  r.Ontkoppelen = 6;
  r.TreinlengteActie = 2;
  Laad(r);
  EXPECT_FALSE(dialoog->spn_kd_tijd->isEnabled());
  EXPECT_FALSE(dialoog->cmb_ontkoppel->isEnabled());
  EXPECT_FALSE(dialoog->cmb_treinlengte->isEnabled());
  const u_varfil::TFileDvre terug = Terug();
  EXPECT_EQ(terug.KadeeTijd, 0);
  EXPECT_EQ(terug.Ontkoppelen, 0);
  // The condition itself belongs to code 11 and comes back unchanged.
  EXPECT_EQ(terug.VerderAls, "A|103|1|-1|2");

  // Without the extended options the condition goes when the row is shown.
  u_varia::Uitgebreid = false;
  // A new dialog is needed, since the existing one was created with the extended options on.
  Maak();
  Laad(r);
  EXPECT_EQ(dialoog->Vertrek, "");
  EXPECT_EQ(dialoog->Fout(), "Geen aanvullende optie(s) vastgelegd!");
  // ... and "Anders" and the entering action are not offered.
  EXPECT_EQ(dialoog->cmb_altstop->count(), 11);
  EXPECT_FALSE(dialoog->cmb_inacloid->isEnabled());
}

TEST_F(RijDialoog, LogicalActionsAreChosenForTheirCodesAndForEntering) {
  Laad(Rij(2));
  Gedrag(8);
  EXPECT_TRUE(dialoog->cmb_aclo->isEnabled());
  EXPECT_FALSE(dialoog->but_dvh2->isEnabled());
  EXPECT_EQ(dialoog->Fout(), "Er is nog geen logische actie opgegeven!");
  // Index 1 is action 8, which together with state index 2 gives the stored condition 8,2.
  dialoog->cmb_aclo->setCurrentIndex(1);
  EXPECT_EQ(dialoog->Fout(), "Er is nog niet opgegeven welke stand van de logische actie gereageerd moet worden!");
  dialoog->cmb_aclostand->setCurrentIndex(2);
  EXPECT_EQ(dialoog->Fout(), "");
  EXPECT_EQ(Terug().VerderAls, "8,2");
  // 9 departs on a state, not on a change.
  Gedrag(9);
  // Now action 7, with a state that code 8 accepted but code 9 does not: only the indexes 0 and 1
  // describe a state and not a change.
  dialoog->cmb_aclo->setCurrentIndex(0);
  dialoog->cmb_aclostand->setCurrentIndex(2);
  EXPECT_EQ(dialoog->Fout(),
            "Alleen \"is waar\" of \"is niet waar\" zijn toegestaan bij geselecteerd \"Rij- en stopgedrag\"!");
  dialoog->cmb_aclostand->setCurrentIndex(1);
  EXPECT_EQ(Terug().VerderAls, "7,1");
  // Another code clears both lists.
  Gedrag(0);
  EXPECT_EQ(dialoog->cmb_aclo->currentIndex(), -1);
  EXPECT_EQ(Terug().VerderAls, "");

  // Not entering while an action has a state: "Is waar" once an action is chosen.
  EXPECT_FALSE(dialoog->cmb_inaclostand->isEnabled());
  // This list starts with an entry for no action, so action 8 is at index 2 here and not at 1 as
  // in cmb_aclo.
  dialoog->cmb_inacloid->setCurrentIndex(2);
  EXPECT_TRUE(dialoog->cmb_inaclostand->isEnabled());
  EXPECT_EQ(dialoog->cmb_inaclostand->currentIndex(), 0);
  EXPECT_EQ(Terug().NietInrijdenActie, 8);
  EXPECT_EQ(Terug().NietInrijdenStand, 0);
  dialoog->cmb_inacloid->setCurrentIndex(0);
  // Without an action there is no state either; the -1 of the empty list is also what is stored.
  EXPECT_EQ(dialoog->cmb_inaclostand->currentIndex(), -1);
  EXPECT_EQ(Terug().NietInrijdenStand, -1);
}

TEST_F(RijDialoog, TheOtherStopPlaceIsNotTyped) {
  Laad(Rij(2));
  // The last entry, "Anders", for which the stop points are filled in through a separate window.
  dialoog->cmb_altstop->setCurrentIndex(11);
  QKeyEvent toets(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
  // The key goes straight to the edit field. It must answer with the message and stay empty, not
  // take over the 5.
  QCoreApplication::sendEvent(dialoog->ced_altbztpunten, &toets);
  EXPECT_TRUE(vanger.Bevat("Handmatige ingave niet toegestaan; maak gebruik van aanvullend scherm!"));
  EXPECT_EQ(dialoog->ced_altbztpunten->text(), "");
  // Alternatives and "Anders" do not go together.
  Laad(Rij(2), {{102, 101}, {103, 101}});
  // The row is loaded again because the first load offered no alternatives and there would be
  // nothing to tick.
  dialoog->chk_blokalt->item(0)->setCheckState(Qt::Checked);
  dialoog->cmb_altstop->setCurrentIndex(11);
  EXPECT_EQ(dialoog->Fout(),
            "Alternatieve stopplaats \"Anders\" is niet toegestaan als er alternatieve blokken zijn opgegeven!");
  // A stop ban in the alternatives only while the row does not stop.
  EXPECT_FALSE(dialoog->chk_rijstopalt->isEnabled());
  // Code 6 is one that does not stop, unlike code 2 with which the row was loaded.
  Gedrag(6);
  EXPECT_TRUE(dialoog->chk_rijstopalt->isEnabled());
}

TEST_F(RijDialoog, AWdqRouteWithItsFlashingLightHasItInEveryRow) {
  const bool wdq = u_varia::IsWdqDatabase;
  u_varia::IsWdqDatabase = true;
  // The text of chk_rangeer is chosen when the dialog is created, so the switch has to be on
  // before that.
  Maak();
  EXPECT_EQ(platform::NaarAnsi(dialoog->chk_rangeer->text()), "&Naar volgend blok: zwaailicht aan");
  route->chk_zwaailicht->setChecked(true);
  // The row is loaded after the route's tick box has changed, because loading is when the dialog
  // takes it over. The row itself has Rangeer off, yet it comes back on.
  Laad(Rij(2));
  EXPECT_TRUE(dialoog->chk_rangeer->isChecked());
  EXPECT_FALSE(dialoog->chk_rangeer->isEnabled());
  EXPECT_TRUE(Terug().Rangeer);
  // Without it the row chooses.
  route->chk_zwaailicht->setChecked(false);
  Laad(Rij(2));
  EXPECT_TRUE(dialoog->chk_rangeer->isEnabled());
  EXPECT_FALSE(Terug().Rangeer);
  // Put back here, since the fixture's TearDown restores only Uitgebreid.
  u_varia::IsWdqDatabase = wdq;
}

// The property dialogs of turnouts, uncouplers and buffer stops, driven
// offscreen: selection of the owner's shape, enabling, refusals with their
// messages, and OK storing into the element.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QRadioButton>
#include <QSpinBox>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include "berichten.h"
#include "elementdialoog.h"
#include "elementhulp.h"
#include "u_f_ontk.h"
#include "u_f_stbl.h"
#include "u_f_wisf.h"

using namespace Wissels;

namespace {

// An element on page 0 of an owner window, offering three decoder kinds.
template <class T>
struct Eigenaar {
  // The owner is declared before the element because e takes it as parent in its initialiser, and
  // members are built in this order. Nothing here deletes e; that is left to the parent.
  OwnerVenster owner;
  T* e = new T(&owner);
  explicit Eigenaar(const std::string& type = "") {
    e->ZetPlaatsing(0, 30, 40, type, false, false);
    e->ToonOpPagina(0);
    // The call must be compiled only for types derived from TWisselBasis, as the template also
    // serves TStootBlok. Names and codes pair up by index: list entry 1 stands for kind 3 and
    // entry 2 for kind 11.
    if constexpr (std::is_base_of_v<TWisselBasis, T>)
      e->ZetFunctieDecoderSoorten({"Selectrix & Decoder63", "Lenz wisseldecoder", "Wisseldecoder aan Ecos"},
                                  {"0", "3", "11"});
  }
};

void Klik(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4)); }

TEST(WisselDialoog, ShowsTheOwnersShapeAndValues) {
  Eigenaar<TWissel> o("46");
  o.e->ZetWisselNummer(15);
  o.e->ZetBekrachtigingsTijd(350);
  o.e->ZetFunctieDecoderSoort(3);
  o.e->FoutAangesloten = true;
  u_f_wisf::Tf_wisf d(o.e);
  d.show();
  EXPECT_EQ(d.windowTitle(), "Wissel eigenschappen");
  EXPECT_EQ(d.Wissel1->WisselTypeString(), "46");
  // The selection frame surrounds the sample that matches the owner's type: 3 pixels out at the
  // left and top, 4 at the right and bottom.
  EXPECT_EQ(d.bev_selectie->geometry(), d.wis_bas[8]->geometry().adjusted(-3, -3, 4, 4));
  EXPECT_EQ(d.spn_wisselnummer->value(), 15);
  // The element takes milliseconds and the dialog shows seconds: 350 becomes 0.35. OK converts the
  // other way, as in the tests below where 0.25 is read back as 250.
  EXPECT_DOUBLE_EQ(d.spn_krachttijd->value(), 0.35);
  EXPECT_EQ(d.cmb_functiedecsrt->currentIndex(), 1);
  EXPECT_TRUE(d.chk_foutaangesloten->isChecked());
  EXPECT_FALSE(d.spn_wisselnrdrieweg->isEnabled());
  EXPECT_FALSE(d.chk_kwdubbelenkel->isEnabled());
  EXPECT_EQ(elementdialoog::GeefHelp(&d), 22200);
  EXPECT_EQ(elementdialoog::GeefHelp(d.but_oke), 95010);
  EXPECT_EQ(elementdialoog::GeefHelp(d.but_cancel), 95020);
  EXPECT_EQ(d.lbl_wisselnrdrieweg->text(), "Wisselnummer &2e aandrijving");
}

TEST(WisselDialoog, FixedCrossingDisablesNumberKindAndTime) {
  Eigenaar<TWissel> o("E");
  u_f_wisf::Tf_wisf d(o.e);
  d.show();
  EXPECT_EQ(d.Wissel1->Tag, 2);
  EXPECT_FALSE(d.spn_wisselnummer->isEnabled());
  EXPECT_FALSE(d.cmb_functiedecsrt->isEnabled());
  EXPECT_FALSE(d.spn_krachttijd->isEnabled());
  EXPECT_FALSE(d.chk_foutaangesloten->isEnabled());
  // A crossing sample enables them again, with the one-output choice.
  Klik(d.wis_bas[18]);
  EXPECT_EQ(d.Wissel1->WisselTypeString(), "B");
  EXPECT_TRUE(d.spn_wisselnummer->isEnabled());
  EXPECT_TRUE(d.chk_kwdubbelenkel->isEnabled());
}

TEST(WisselDialoog, DoubleSlipNeedsTheSecondNumber) {
  Eigenaar<TWissel> o("13");
  // Kind 0 is the first one offered, so the decoder check passes and the refusal can come only
  // from the missing second number.
  o.e->ZetFunctieDecoderSoort(0);
  u_f_wisf::Tf_wisf d(o.e);
  d.show();
  Klik(d.wis_bas[25]);   // "W"
  d.spn_wisselnummer->setValue(12);
  EXPECT_TRUE(d.spn_wisselnrdrieweg->isEnabled());
  // The catcher must exist before the click to collect the message, and it stays in scope for the
  // second click too.
  platform::BerichtVanger vanger;
  Klik(d.but_oke);
  EXPECT_EQ(vanger.Teksten(), "Ingave wisselnummer 2e aandrijving is verplicht");
  ASSERT_EQ(vanger.berichten.size(), 1u);
  EXPECT_EQ(vanger.berichten[0].soort, platform::BerichtSoort::Fout);
  EXPECT_TRUE(d.isVisible());
  EXPECT_NE(d.result(), QDialog::Accepted);
  // Choosing a sample changed only the preview. The refusal leaves the element as it was, since
  // storing comes after the checks.
  EXPECT_EQ(o.e->WisselTypeString(), "13");

  d.spn_wisselnrdrieweg->setValue(13);
  Klik(d.but_oke);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(o.e->WisselTypeString(), "W");
  EXPECT_EQ(o.e->WisselNummer, 12);
  EXPECT_EQ(o.e->NummerDrieweg, 13);
}

TEST(WisselDialoog, MissingDecoderKindRefusedExceptForFixedCrossings) {
  Eigenaar<TWissel> o("13");
  o.e->ZetFunctieDecoderSoort(9);   // not among the offered kinds: no selection
  {
    // Each dialog has its own block, so the first, still open after its refusal, is gone before
    // the second is built on the same element.
    u_f_wisf::Tf_wisf d(o.e);
    d.show();
    EXPECT_EQ(d.cmb_functiedecsrt->currentIndex(), -1);
    platform::BerichtVanger vanger;
    Klik(d.but_oke);
    EXPECT_EQ(vanger.Teksten(), "Selecteer nog een functiedecodersoort");
    EXPECT_TRUE(d.isVisible());
  }
  {
    u_f_wisf::Tf_wisf d(o.e);
    d.show();
    Klik(d.wis_bas[21]);   // "E"
    platform::BerichtVanger vanger;
    Klik(d.but_oke);
    EXPECT_TRUE(vanger.berichten.empty());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(o.e->WisselTypeString(), "E");
    // With no kind selected, storing a fixed crossing replaces the unknown kind 9 by 0.
    EXPECT_EQ(o.e->FunctieDecoderSoort, 0);
  }
}

TEST(WisselDialoog, OkStoresIntoTheTurnout) {
  Eigenaar<TWissel> o("13");
  u_f_wisf::Tf_wisf d(o.e);
  d.show();
  Klik(d.wis_bas[17]);   // "A"
  d.spn_wisselnummer->setValue(40);
  d.spn_krachttijd->setValue(0.25);
  d.cmb_functiedecsrt->setCurrentIndex(2);
  d.chk_kwdubbelenkel->setChecked(true);
  d.chk_foutaangesloten->setChecked(true);
  Klik(d.but_oke);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(o.e->WisselTypeString(), "A");
  // Page and position survive from the fixture; OK rewrites only the type part of the placement.
  EXPECT_EQ(o.e->Plaatsingen, (std::vector<std::string>{"P0", "30", "40", "A"}));
  EXPECT_EQ(o.e->WisselNummer, 40);
  EXPECT_EQ(o.e->GeefBekrachtigingsTijd(), 250);
  // List index 2 is stored as the code that belongs to it, 11, and not as the index itself.
  EXPECT_EQ(o.e->FunctieDecoderSoort, 11);
  EXPECT_TRUE(o.e->DubbelEnkel);
  EXPECT_TRUE(o.e->FoutAangesloten);
}

TEST(OntkoppelDialoog, ShowAndOk) {
  Eigenaar<TOntkoppel> o;
  o.e->SetOntkoppelTypeString("O3");
  o.e->SetOntkoppelNummer(8);
  o.e->RechtOfAfbuigend = wsAfbuigend;
  o.e->ZetFunctieDecoderSoort(3);
  u_f_ontk::Tf_ontk d(o.e);
  d.show();
  EXPECT_EQ(d.windowTitle(), "Ontkoppel eigenschappen");
  EXPECT_EQ(d.Label1->text(), "&Ontkopppelnummer");
  EXPECT_EQ(d.Ontkoppel1->OntkoppelTypeString(), "O3");
  EXPECT_EQ(d.bev_selectie->geometry(), d.ont_bas[3]->geometry().adjusted(-3, -3, 4, 4));
  EXPECT_EQ(d.spn_ontknummer->value(), 8);
  EXPECT_TRUE(d.rbt_afbuigend->isChecked());
  EXPECT_EQ(d.cmb_functiedecsrt->currentIndex(), 1);

  Klik(d.ont_bas[2]);
  d.rbt_rechtdoor->setChecked(true);
  d.spn_ontknummer->setValue(44);
  d.spn_krachttijd->setValue(2.5);
  Klik(d.OKBtn);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(o.e->OntkoppelTypeString(), "O2");
  EXPECT_EQ(o.e->OntkoppelNummer, 44);
  EXPECT_EQ(o.e->RechtOfAfbuigend, 0);
  EXPECT_EQ(o.e->GeefBekrachtigingsTijd(), 2500);
  // The hint is rebuilt from what was just stored: number, direction and, after the carriage
  // return, the name of kind 3, which was left selected.
  EXPECT_EQ(o.e->Hint, "Nummer 44 (rechtdoor)\rLenz wisseldecoder");
}

TEST(OntkoppelDialoog, MissingDecoderKindKeepsItOpen) {
  Eigenaar<TOntkoppel> o;
  o.e->ZetFunctieDecoderSoort(9);
  u_f_ontk::Tf_ontk d(o.e);
  d.show();
  platform::BerichtVanger vanger;
  Klik(d.OKBtn);
  EXPECT_EQ(vanger.Teksten(), "Selecteer nog een functiedecodersoort");
  EXPECT_TRUE(d.isVisible());
  EXPECT_NE(d.result(), QDialog::Accepted);
}

TEST(StootBlokDialoog, SelectsTheDirectionAndStoresIt) {
  Eigenaar<TStootBlok> o;
  o.e->SetRichting(sbrRBLO);
  {
    u_f_stbl::Tf_stbl d(o.e);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Eigenschappen stootblok");
    // Visibility relative to the dialog tells whether the frame itself was hidden, whatever the
    // state of the window above it.
    EXPECT_TRUE(d.bev_selectie->isVisibleTo(&d));
    EXPECT_EQ(d.bev_selectie->geometry(), d.sto_bas[3]->geometry().adjusted(-3, -3, 4, 4));
    Klik(d.sto_bas[2]);
    Klik(d.but_oke);
    EXPECT_EQ(o.e->Richting, sbrVerticaal);
  }
  // An unknown direction selects nothing; OK writes the preview's default.
  o.e->SetRichting(sbrUnknown);
  u_f_stbl::Tf_stbl d(o.e);
  d.show();
  EXPECT_FALSE(d.bev_selectie->isVisibleTo(&d));
  Klik(d.but_oke);
  EXPECT_EQ(o.e->Richting, sbrHorizontaal);
}

TEST(Eigenschappen, PopupItemOpensTheDialogAndInformsTheOwner) {
  Eigenaar<TWissel> o("13");
  o.e->Id = 31;
  o.e->ZetPlaatsing(1, 5, 5, "13", false, false);
  o.e->ZetFunctieDecoderSoort(0);
  // ToonEigenschappen runs its dialog modally and returns only after it closes, so the answer is
  // queued first and runs from the dialog's event loop. The handlers are called directly instead
  // of through clicks.
  QTimer::singleShot(0, [] {
    auto* d = dynamic_cast<u_f_wisf::Tf_wisf*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->wis_basMouseDown(d->wis_bas[29]);   // three-way "1"
    // A second number of 0 is accepted for this three-way type, whereas the "W" above was refused
    // until it had one.
    d->spn_wisselnrdrieweg->setValue(0);
    d->but_okeClick();
  });
  o.e->ToonEigenschappen();
  EXPECT_EQ(o.e->WisselTypeString(), "1");
  // Another kind of turnout: the new type goes to every page.
  EXPECT_EQ(o.e->GeefPlaatsingTekst(), "0,30,40,1,1,5,5,1");
  ASSERT_NE(o.owner.Laatste(8), nullptr);
  // Message 8 tells the owner which element changed, by its Id.
  EXPECT_EQ(o.owner.Laatste(8)->wParam, 31);

  // Another shape of the same kind stays per page.
  QTimer::singleShot(0, [] {
    auto* d = dynamic_cast<u_f_wisf::Tf_wisf*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    d->wis_basMouseDown(d->wis_bas[30]);   // three-way "2"
    d->but_okeClick();
  });
  o.e->ToonEigenschappen();
  // Going from "1" to "2" touches only the placement on page 0, the page shown, while page 1 keeps
  // "1". In the earlier step from "13" both had been rewritten.
  EXPECT_EQ(o.e->GeefPlaatsingTekst(), "0,30,40,2,1,5,5,1");
  ASSERT_NE(o.owner.Laatste(8), nullptr);
  EXPECT_EQ(o.owner.Laatste(8)->wParam, 31);
}

}  // namespace

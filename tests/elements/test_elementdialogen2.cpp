// The property dialogs of signals, switches, platforms, arrows and
// turntables, and the turntable's drawing and route dialogs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

#include "ChooseColor.h"
#include "TvSpin.h"
#include "Wissels.h"
#include "berichten.h"
#include "elementhulp.h"
#include "inifile.h"
#include "tijdelijkemap.h"
#include "u_f_draa.h"
#include "u_f_drab.h"
#include "u_f_drac.h"
#include "u_f_drad.h"
#include "u_f_perr.h"
#include "u_f_pijl.h"
#include "u_f_scha.h"
#include "u_f_seif.h"

using namespace Wissels;

namespace {
// The two lists run parallel: position 0 pairs with decoder number 0, position 1 with 10 and
// position 2 with 5. The dialogs show positions while the elements store numbers, so the
// expectations below depend on this order.
void Soorten(TWisselBasis& e) {
  e.ZetFunctieDecoderSoorten({"Selectrix & Decoder63", "OM32 Serial", "HCCM Latch Keuze Kaart"}, {"0", "10", "5"});
}
}  // namespace

// The element's number 10 must come up as combo position 1, and position 0 must be written back as
// number 0. Choosing position 0 also disables the signal number and clears it from 44 to 0.
TEST(SeinDialoog, NummerVolgtDeDecodersoort) {
  OwnerVenster owner;
  TSein s(&owner);
  Soorten(s);
  s.Aansturing = 3;
  s.FunctieDecoderSoort = 10;
  s.ZetUitgangNummer(1, 44);
  // X matches no entry of the direction combo, which leaves its index at -1 and makes the first OK
  // fail.
  s.Richting = 'X';
  u_f_seif::Tf_seif d(&s);
  d.FormShow();
  EXPECT_EQ(d.cmb_functiedecsrt->currentIndex(), 1);
  EXPECT_TRUE(d.spn_seinnummer->isEnabled());
  EXPECT_EQ(d.spn_seinnummer->value(), 44);
  EXPECT_FALSE(d.chk_foutaangesloten->isEnabled());
  EXPECT_EQ(d.cmb_richting->currentIndex(), -1);
  d.cmb_functiedecsrt->setCurrentIndex(0);
  d.cmb_functiedecsrtChange();
  EXPECT_FALSE(d.spn_seinnummer->isEnabled());
  EXPECT_EQ(d.spn_seinnummer->value(), 0);
  // No direction: refused with the message.
  platform::BerichtVanger vanger;
  // The message catcher has to exist before this click. A refused OK leaves the result at 0, so
  // the same dialog can be completed and confirmed below.
  d.OKBtnClick();
  EXPECT_EQ(d.result(), 0);
  EXPECT_TRUE(vanger.Bevat("Welke richting moet het sein op worden getekend"));
  d.cmb_richting->setCurrentIndex(3);
  // The field holds the time in units a thousand times larger than the element does: 0.35 here
  // becomes 350 in BekrachtigingsTijd.
  d.spn_krachttijd->setValue(0.35);
  d.OKBtnClick();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(s.Richting, 'L');
  EXPECT_EQ(s.BekrachtigingsTijd, 350);
  EXPECT_EQ(s.FunctieDecoderSoort, 0);
}

TEST(SchakelaarDialoog, ZonderDecodersoortGeweigerd) {
  OwnerVenster owner;
  TSchakelaar s(&owner);
  Soorten(s);
  s.FunctieDecoderSoort = 9;   // not offered
  u_f_scha::Tf_scha d(&s);
  d.FormShow();
  platform::BerichtVanger vanger;
  // Number 9 has no position in the list, so the combo has no valid choice until position 2,
  // decoder number 5, is picked below.
  d.OKBtnClick();
  EXPECT_TRUE(vanger.Bevat("Selecteer nog een functiedecodersoort"));
  d.cmb_functiedecsrt->setCurrentIndex(2);
  d.spn_schakelnr->setValue(77);
  d.spn_krachttijd->setValue(2.5);
  d.OKBtnClick();
  EXPECT_EQ(s.SchakelNr, 77);
  EXPECT_EQ(s.FunctieDecoderSoort, 5);
  EXPECT_EQ(s.BekrachtigingsTijd, 2500);
}

// Edits in this dialog reach the platform while it is still open. Rejecting therefore has to put
// back both the points and the colours, and accepting has to keep what is already there.
TEST(PerronDialoog, AnnulerenHerstelt) {
  OwnerVenster owner;
  TPerron p(&owner);
  p.SetPunten("10,10,50,10,50,40");
  const std::string oud = p.GetPunten();
  const TColor oudRand = p.KleurRand;
  {
    u_f_perr::Tf_perr d(&p);
    d.FormShow();
    ASSERT_EQ(d.lst_coor->count(), 3);
    EXPECT_FALSE(d.but_delete->isEnabled());
    d.lst_coor->setCurrentRow(0);
    // The new point goes directly after the selected row and becomes the selected one. It lies 20
    // further in both directions: 10,10 gives 30,30.
    d.but_voegClick();
    EXPECT_EQ(d.lst_coor->item(1)->text(), "30,30");
    EXPECT_EQ(d.lst_coor->currentRow(), 1);
    EXPECT_EQ(p.GetPunten(), "10,10,30,30,50,10,50,40");
    d.ccl_rand->SetColorValue(0x123456);
    d.PasKleurenToe();
    EXPECT_EQ(p.KleurRand, 0x123456u);
    // Row 0 moves to row 3, so 10,10 ends up last and the other three points shift up one place.
    d.lst_coorDragDrop(0, 3);
    EXPECT_EQ(p.GetPunten(), "30,30,50,10,50,40,10,10");
    d.reject();
  }
  EXPECT_EQ(p.GetPunten(), oud);
  EXPECT_EQ(p.KleurRand, oudRand);
  {
    u_f_perr::Tf_perr d(&p);
    d.FormShow();
    // Without a selected row the point is added at the end as 20,20 instead of being inserted.
    d.lst_coor->setCurrentRow(-1);
    d.but_voegClick();
    d.chk_opntekenen->setChecked(true);
    d.accept();
  }
  EXPECT_EQ(p.GetPunten(), oud + ",20,20");
  EXPECT_TRUE(p.AltijdOpnieuwTekenen);
}

TEST(PijlDialoog, SchrijftTerug) {
  OwnerVenster owner;
  TPijl p(&owner);
  u_f_pijl::Tf_pijl d(&p);
  d.FormShow();
  d.spn_pijlgraden->setValue(90);
  d.spn_pijlgrootte->setValue(3);
  d.chk_pijlvrijmetblok->setChecked(true);
  d.OKBtnClick();
  EXPECT_EQ(p.Graden, 90);
  EXPECT_EQ(p.GetGrootte(), 3);
  EXPECT_TRUE(p.VrijMetBlok);
}

TEST(DraaischijfTekenDialoog, SpoorSpringtOverBezettePosities) {
  u_f_drab::Tf_drab d;
  d.ZetType(dtDraai15);
  d.Draaischijf1->ZetSporenTekst("3|30");
  d.but_newClick();
  // Deliver the events posted by the click before the chosen track is read.
  QCoreApplication::sendPostedEvents();
  TItem* nieuw = d.Draaischijf1->GekozenSpoor;
  ASSERT_NE(nieuw, nullptr);
  d.spn_spoornr->OmlaagGedraaid = false;
  // A track at 30 also occupies the opposite position 6. Turning upwards, the dialog takes the
  // next free number, 7, and writes it to both the track and the spin box.
  d.spn_spoornr->setValue(6);   // 6 = 30 - 24: taken
  EXPECT_EQ(nieuw->Spoornummer, 7);
  EXPECT_EQ(d.spn_spoornr->value(), 7);
  d.Draaischijf1->Sporen[0]->Spoornummer = 1;
  d.spn_spoornr->OmlaagGedraaid = true;
  d.spn_spoornr->setValue(1);   // 1 taken: down wraps to 48
  EXPECT_EQ(nieuw->Spoornummer, 48);
  // The limit of the type.
  platform::BerichtVanger vanger;
  // Three tracks exist already and the type allows fifteen, so twelve of these twenty clicks add a
  // track and the rest are refused.
  for (int i = 0; i < 20; ++i) d.but_newClick();
  EXPECT_TRUE(vanger.Bevat("Maximum aantal poten is bereikt!"));
  EXPECT_EQ(d.Draaischijf1->Sporen.size(), 15u);
}

TEST(DraaischijfRouteDialoog, BeperkteKeuze) {
  OwnerVenster owner;
  TDraaischijf e(&owner);
  e.DraaischijfType = dtDraai15;
  e.SporenTekst = "12|20";
  e.BeperkteKeuze = true;
  u_f_drad::Tf_drad d(&e);
  // With tracks 12 and 20, the value 112 is 100 + 12. Under the restriction the dialog keeps the
  // track but answers with 50 + 12 = 62.
  d.ZetKeuze(112);
  EXPECT_TRUE(d.rbt_snelkeuze->isChecked());
  EXPECT_FALSE(d.rbt_vooruit->isEnabled());
  EXPECT_EQ(d.GeefKeuze(), 62);
  // Without the restriction the direction choices count.
  TDraaischijf v(&owner);
  v.DraaischijfType = dtDraai15;
  v.SporenTekst = "12|20";
  u_f_drad::Tf_drad w(&v);
  // Here 170, which is 150 + 20, survives the round trip unchanged, because the reverse choice is
  // available.
  w.ZetKeuze(170);
  EXPECT_TRUE(w.rbt_achteruit->isChecked());
  EXPECT_EQ(w.GeefKeuze(), 170);
  w.rbt_nietinstraat->setChecked(true);
  w.rbt_nietinstraatClick();
  EXPECT_EQ(w.GeefKeuze(), 0);
}

TEST(DraaischijfDialoog, TypeWisselWistNummersEnOkSchrijft) {
  OwnerVenster owner;
  TDraaischijf e(&owner);
  Soorten(e);
  e.DraaischijfType = dtDraai15;
  e.NummersTekst = "10r|11a|12a|13r|14r|15a|16a";
  e.SporenTekst = "1|2";
  u_f_draa::Tf_draa d(&e);
  d.FormShow();
  // The fields count from 0, so spn_nr1 shows the second entry, 11a: number 11 with the a button
  // checked.
  EXPECT_EQ(d.spn_nr1->value(), 11);
  EXPECT_TRUE(d.Draai15[1].rbt_a->isChecked());
  d.cmb_type->setCurrentIndex(0);
  // Changing the type resets all numbers to 0 and all letters to r. Numbers entered for one type
  // are not carried over to another.
  d.cmb_typeChange();
  EXPECT_EQ(d.spn_nr1->value(), 0);
  EXPECT_TRUE(d.Draai15[1].rbt_r->isChecked());
  EXPECT_EQ(d.GeefNummersTekst(false), "0r|0r|0r|0r|0r|0r|0r");
  d.cmb_type->setCurrentIndex(3);
  d.cmb_typeChange();
  // The start number and the letter of row 2 meet in the third entry, 33a; the other entries keep
  // the cleared value 0r.
  d.spn_roco_start->setValue(33);
  d.Roco[2].rbt_a->setChecked(true);
  d.spn_vertnabzt->setValue(4);
  d.but_okeClick();
  EXPECT_EQ(e.DraaischijfType, dtRoco);
  EXPECT_EQ(e.NummersTekst, "0r|0r|33a|0r");
  EXPECT_EQ(e.NaVrijgaveTijd, 4000);
  // The type change wipes the numbers but leaves the drawn tracks alone.
  EXPECT_EQ(e.SporenTekst, "1|2");
}

TEST(DraaischijfBesturing, PositieUitInstellingen) {
  testhulp::TijdelijkeMap map;
  platform::TIniFile ini(map.Pad() + "zorv.ini");
  // The element's Id forms the end of the key, f_drac4. The stored text begins with the top, then
  // the left side and the height.
  ini.WriteString("Forms_drac", "f_drac4", "120,300,400,200");
  OwnerVenster owner;
  TDraaischijf e(&owner);
  e.Id = 4;
  e.DraaischijfType = dtDraai15;
  e.LeesNummers();
  ASSERT_NE(e.Besturing, nullptr);
  // LeesNummers must have created the control window before this call, which moves it to the
  // stored position.
  e.ZetIniFile(&ini);
  EXPECT_EQ(e.Besturing->y(), 120);
  EXPECT_EQ(e.Besturing->x(), 300);
  EXPECT_EQ(e.Besturing->height(), 400);
  e.Besturing->MenuKeuze(100);
  // The default is false, so this passes only if the menu choice really wrote the key.
  EXPECT_TRUE(ini.ReadBool("Forms_drac", "f_drac4_sav", false));
}

// The side dialogs of the special actions (time point, not-to blocks,
// extended crossing), the windows as the main window makes them, and a
// logical action that comes back from the file and drives the rebuilt model.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

#include "ToviCheckListbox.h"
#include "actiehulp.h"
#include "ansi.h"
#include "u_actievensters.h"
#include "u_f_acex.h"
#include "u_f_aclo.h"
#include "u_f_acnn.h"
#include "u_f_atyd.h"
#include "u_f_mdi_centralestappen.h"
#include "u_lok.h"
#include "u_lok_positie.h"
#include "u_prcfil.h"
#include "u_varrdn_blok.h"
#include "u_vensterfabriek.h"
#include "u_logica.h"

using actiehulp::ActieTest;
namespace ci = u_f_childini;

TEST(AtydDialoog, TimePointsInAndOut) {
  struct Rij {
    const char* in;
    bool perUur;
    int uur, minuut, soort;
    const char* uit;
  };
  const Rij rijen[] = {
      {"**:30p", true, -1, 30, 1, "**:30p"},
      {"07:05m", false, 7, 5, 0, "07:05m"},
      {"", false, 6, 0, 0, "06:00m"},
      {"ab:cdm", false, 6, 0, 0, "06:00m"},
      {"25:00m", false, 6, 0, 0, "06:00m"},
      {"07:05", false, 6, 0, 0, "06:00m"},
  };
  for (const Rij& r : rijen) {
    SCOPED_TRACE(r.in);
    u_f_atyd::Tf_atyd d(nullptr);
    d.ZetTijdstip(r.in);
    EXPECT_EQ(d.rbt_peruur->isChecked(), r.perUur);
    EXPECT_EQ(d.spn_uur->isEnabled(), !r.perUur);
    EXPECT_EQ(d.spn_uur->value(), r.uur);
    EXPECT_EQ(d.spn_minuut->value(), r.minuut);
    EXPECT_EQ(d.cmb_tijdtype->currentIndex(), r.soort);
    EXPECT_EQ(d.GeefTijdstip(), r.uit);
  }
  // Every hour and back: the hour starts at 0.
  u_f_atyd::Tf_atyd d(nullptr);
  d.ZetTijdstip("");
  d.rbt_peruur->click();
  d.rbt_eenmaal->click();
  EXPECT_EQ(d.spn_uur->value(), 0);
  EXPECT_EQ(d.GeefTijdstip(), "00:00m");
}

TEST_F(ActieTest, NotToBlocksOfABlock) {
  // Block 1 (id 101) of the ring leads to block 2 only.
  const auto doelen = u_f_acnn::GeefBestemmingen(mdi->ZoekBlok(101));
  ASSERT_FALSE(doelen.empty());
  u_f_acnn::Tf_acnn d(nullptr, mdi.get());
  d.ZetBlokken(101);
  ASSERT_EQ(d.chk_nietnaar->count(), static_cast<int>(doelen.size()));
  d.ZetNietNaar(std::to_string(doelen[0]));
  EXPECT_EQ(d.GeefNietNaar(), std::to_string(doelen[0]));
  // Every block excluded: OK is refused.
  for (int i = 0; i < d.chk_nietnaar->count(); ++i) d.chk_nietnaar->ZetAangevinkt(i, true);
  vanger.berichten.clear();
  d.but_okeClick();
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(LaatsteMelding(),
            "Alle blokken zijn uitgesloten. Minimaal \xE9\xE9n blok moet niet zijn uitgesloten om naar toe te kunnen "
            "rijden.");
  // A block that does not exist lists nothing; OK is refused the same way.
  u_f_acnn::Tf_acnn leeg(nullptr, mdi.get());
  leeg.ZetBlokken(999);
  EXPECT_EQ(leeg.chk_nietnaar->count(), 0);
  vanger.berichten.clear();
  leeg.but_okeClick();
  EXPECT_FALSE(vanger.berichten.empty());
}

TEST_F(ActieTest, ExtendedCrossingTextAndChecks) {
  std::vector<std::string> melders;
  u_prcfil::BepaalBezetmeldingsNummers(u_varia::DigitaalSysteem, &melders, 0, false);
  ASSERT_GE(melders.size(), 3u);
  const std::string a = melders[0], b = melders[1];
  const std::string na = std::to_string(u_prcfil::BezetNaarNummer(a)), nb = std::to_string(u_prcfil::BezetNaarNummer(b));
  u_f_acex::Tf_acex d(nullptr, {a, b});
  ASSERT_GT(d.lst_vannaar->count(), 0);
  // Detectors only: the delay field stays empty, no option: the last four fields empty.
  d.ZetOverweg(na + "," + nb + "|||||||");
  EXPECT_EQ(d.lst_serie[0]->count(), 2);
  EXPECT_EQ(d.GeefOverweg(), na + "," + nb + "|||||||");
  // A pair dragged into series 2 next to the detectors: the delay is written.
  d.lst_vannaar->item(0)->setSelected(true);
  d.lst_bezetmelders->selectAll();
  d.SleepNaarSerie(1, d.lst_bezetmelders);
  d.SleepNaarSerie(1, d.lst_vannaar);
  d.SleepNaarSerie(1, d.lst_vannaar);  // a second drop adds nothing
  ASSERT_EQ(d.lst_serie[1]->count(), 3);
  d.spn_vertragingminimaal->setValue(12);
  d.chk_hiaat->setChecked(true);
  const std::string tekst = d.GeefOverweg();
  EXPECT_NE(tekst.find("~"), std::string::npos);
  EXPECT_NE(tekst.find("|12|h||"), std::string::npos) << tekst;
  // Read back, it is the same text.
  u_f_acex::Tf_acex e(nullptr, {a, b});
  e.ZetOverweg(tekst);
  EXPECT_EQ(e.GeefOverweg(), tekst);
  // A series with only a pair is refused.
  d.lst_serie[2]->addItem(d.lst_vannaar->item(0)->clone());
  vanger.berichten.clear();
  d.but_okeClick();
  EXPECT_EQ(LaatsteMelding(), "Bij serie 3 is slechts 1 bezetmeldpunt ingevuld!");
  // All series empty: no text at all.
  for (auto* l : d.lst_serie) l->clear();
  EXPECT_EQ(d.GeefOverweg(), "");
}

TEST_F(ActieTest, TheMainWindowMakesTheActionWindows) {
  u_vensterfabriek::WisAlles();
  u_actievensters::RegistreerActieVensters();
  for (const char* code : {"acti", "aclo", "telf", "lseq"}) {
    auto maker = u_vensterfabriek::ZoekTabelWindow(code);
    ASSERT_TRUE(maker) << code;
    u_f_childini::Tf_childini* w = maker(*mdi);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TabelCode, code);
    EXPECT_TRUE(w->HerbouwBijSluiten) << code;
    actiehulp::SluitTabel(w);
  }
  for (const char* deel : {"loac", "telu"}) {
    auto maker = u_vensterfabriek::ZoekWindow(deel);
    ASSERT_TRUE(maker) << deel;
    u_f_child::Tf_child* w = maker(*mdi);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QString("f_") + deel);
    w->VoorVrijgeven();
    delete w;
  }
  u_vensterfabriek::WisAlles();
}

TEST_F(ActieTest, ALogicalActionComesBackFromTheFileAndFollowsItsBlock) {
  auto* w = new u_f_aclo::Tf_aclo(mdi.get(), nullptr);
  w->ZetLijst(u_varfil::LijstAclo.get());
  w->Toon();
  w->ZoekRecord(15);
  w->ZetStatus(ci::kStatusWijzigen);
  w->cmb_actie->setCurrentIndex(15);
  for (int i = 0; i < w->chk_blok->count(); ++i) w->chk_blok->ZetAangevinkt(i, w->chk_blok->item(i)->text() == "3");
  ASSERT_TRUE(Verwerk(*w)) << vanger.Teksten();
  actiehulp::SluitTabel(w);
  // A new load of the tables, then the links are made again.
  mdi.reset();
  u_varfil::SluitAlleFiles();
  u_varfil::LeesAlleFiles();
  const u_varfil::TFileAclo* r = u_varfil::ZoekRecord(15, u_varfil::LijstAclo);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->actie, 15);
  EXPECT_EQ(r->blok, "103");
  EXPECT_EQ(r->startwaarde, 0);
  mdi = std::make_unique<actiehulp::ActieMdi>();
  ASSERT_TRUE(mdi->CentraleHaken().InitCommPoorten(false));
  mdi->BaanGeladen = true;
  mdi->Aanmaken_Blokgegevens();
  mdi->Aanmaken_Locomotieven();
  mdi->LogischeActies().KoppelLogischeTabellen();
  auto* los = u_varfil::ZoekRecord(15, u_varfil::LijstAclo);
  const auto& k = mdi->LogischeActies().Logica(los);
  ASSERT_EQ(k.Blokken.size(), 1u);
  EXPECT_EQ(k.Blokken[0], mdi->ZoekBlok(103));
  // Its value follows the block: a train in block 3 makes it true.
  ASSERT_FALSE(mdi->LokRijen.empty());
  EXPECT_FALSE(mdi->LogischeActies().BepaalLogischeActie(los, mdi->LogischeActies().Logica(los)));
  u_lok::ZetInBlok(mdi->LokRijen[0], mdi->ZoekBlok(103));
  EXPECT_TRUE(mdi->LogischeActies().BepaalLogischeActie(los, mdi->LogischeActies().Logica(los)));
}

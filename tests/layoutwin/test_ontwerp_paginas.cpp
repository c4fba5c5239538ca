// The designer's element pages in the tools window: what a page shows for an
// element and which controls it enables, what a change writes back, and the
// close question with its save.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMenu>
#include <QAction>
#include <QRadioButton>
#include <QSpinBox>

#include "ansi.h"
#include "u_f_bnvs.h"
#include "u_f_nawy.h"
#include "u_prcfil.h"
#include <QLineEdit>
#include <QTableWidget>
#include <QListWidget>
#include <QTabBar>
#include "ontwerphulp.h"
#include "veilig.h"

namespace {

using namespace ontwerphulp;
using u_f_baan::Tf_baan;

class OntwerpPaginas : public OntwerpTest {
 protected:
  void SetUp() override {
    OntwerpTest::SetUp();
    // Decoder kinds the tools window offers: "Selectrix + Decoder63" (0)
    // and "OM32 Serial" (10).
    for (const char* soort : {"W", "SOM"}) {
      auto d = std::make_unique<u_varfil::TFileBztm>();
      d->Soort = soort;
      d->Nummer = 1;
      u_varfil::LijstBztm->Append("", std::move(d));
    }
  }

  Tf_baan& Wissels() {
    SchrijfBaanBestand([] {
      SchrijfBaan(Pagina("Een"));
      TFileWiss a = Wiss(10, "35", 5, "0,40,40,35");
      a.Bekrachtiging = 250;
      SchrijfWiss(a);
      TFileWiss b = Wiss(11, "35", 5, "0,80,40,35");
      b.Bekrachtiging = 250;
      SchrijfWiss(b);
      TFileWiss c = Wiss(12, "35", 6, "0,120,40,35");
      c.Bekrachtiging = 400;
      c.FoutAangesloten = true;
      SchrijfWiss(c);
      SchrijfWiss(Wiss(13, "E", 0, "0,160,40,E"));
      TFileWiss d = Wiss(14, "1", 7, "0,200,40,1");
      d.Nummer2 = 8;
      SchrijfWiss(d);
      TFileWiss e = Wiss(15, "W", 9, "0,240,40,W");
      e.EngelsSoort = 2;
      SchrijfWiss(e);
      TFileWiss o = Wiss(20, "O3", 30, "0,40,80,O3");
      o.Nummer2 = 2;
      o.Bekrachtiging = 500;
      SchrijfWiss(o);
      SchrijfWiss(Wiss(21, "BV", 0, "0,80,80,BV"));
    });
    Tf_baan& b = Laad();
    EXPECT_TRUE(b.FormTool->KentFunctieSoort(0));
    EXPECT_TRUE(b.FormTool->KentFunctieSoort(10));
    return b;
  }

  // Selects an element in a property mode as a click would.
  Wissels::TWisselPre* Kies(Tf_baan& b, u_f_baan::ohactie modus, int32_t id) {
    b.SetSoortActie(modus);
    Wissels::TWisselPre* e = b.WisselObject(id);
    EXPECT_NE(e, nullptr);
    if (e && e->OnMouseDown) e->OnMouseDown(e, platform::TMouseButton::mbLeft, {}, 1, 1);
    return e;
  }
};

TEST_F(OntwerpPaginas, WisselpaginaToontEnSchakeltPerSoort) {
  struct Geval {
    int32_t id;
    int nummer, nummer2;
    double tijd;
    bool fout, nummerAan, tweedeAan, heelEngAan, halfBovenAan, halfLinksAan;
    int kruising;   // checked id of the variant radios, -1 none
  };
  const Geval gevallen[] = {
      {10, 5, 0, 0.25, false, true, false, false, false, false, 0},
      {12, 6, 0, 0.40, true, true, false, false, false, false, 0},
      {13, 0, 0, 0.0, false, false, false, false, false, false, -1},   // fixed crossing: no drives
      {14, 7, 8, 0.0, false, true, true, false, false, false, 0},      // three-way
      {15, 9, 0, 0.0, false, true, true, true, true, false, 2},        // double slip, half bottom
  };
  Tf_baan& b = Wissels();
  const bool was = bewaar->isEnabled();
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.id);
    Kies(b, u_f_baan::oaWissel, g.id);
    u_f_bntl::Tf_bntl& t = *b.FormTool;
    EXPECT_EQ(t.spn_wisselnr->value(), g.nummer);
    EXPECT_EQ(t.spn_wisselnrdrieweg->value(), g.nummer2);
    EXPECT_DOUBLE_EQ(t.spn_wiskrachttijd->value(), g.tijd);
    EXPECT_EQ(t.chk_wissfoutaangesloten->isChecked(), g.fout);
    EXPECT_EQ(t.spn_wisselnr->isEnabled(), g.nummerAan);
    EXPECT_EQ(t.cmb_funcsrtwis->isEnabled(), g.nummerAan);
    EXPECT_EQ(t.spn_wisselnrdrieweg->isEnabled(), g.tweedeAan);
    EXPECT_EQ(t.chk_wissfoutaangdrie->isEnabled(), g.tweedeAan);
    EXPECT_EQ(t.rbt_heeleng->isEnabled(), g.heelEngAan);
    EXPECT_EQ(t.rbt_halfengbo->isEnabled(), g.halfBovenAan);
    EXPECT_EQ(t.rbt_halfengli->isEnabled(), g.halfLinksAan);
    EXPECT_EQ(t.grp_kruising->checkedId(), g.kruising);
    // Without the setting for default positions the box stays off.
    EXPECT_FALSE(t.chk_wisdefstand->isEnabled());
  }
  // Showing an element writes nothing back.
  EXPECT_EQ(bewaar->isEnabled(), was);
  auto* w15 = static_cast<Wissels::TWissel*>(b.WisselObject(15));
  EXPECT_EQ(w15->KruisingVariant, 2);
  // Without an element the page is empty and disabled.
  b.FormTool->ToonWissel(nullptr);
  EXPECT_EQ(b.FormTool->spn_wisselnr->value(), 0);
  EXPECT_FALSE(b.FormTool->spn_wisselnr->isEnabled());
  EXPECT_EQ(b.FormTool->grp_kruising->checkedId(), -1);
}

TEST_F(OntwerpPaginas, WisselWijzigingGaatNaarDeWissel) {
  Tf_baan& b = Wissels();
  auto* w = static_cast<Wissels::TWissel*>(Kies(b, u_f_baan::oaWissel, 12));
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  bewaar->setEnabled(false);
  t.spn_wisselnr->setValue(12);
  EXPECT_EQ(w->WisselNummer, 12);
  EXPECT_TRUE(bewaar->isEnabled());
  // 0.35 s is stored as 350 ms.
  t.spn_wiskrachttijd->setValue(0.35);
  EXPECT_EQ(w->GeefBekrachtigingsTijd(), 350);
  // OM32 Serial locks "Altijd initialiseren" on and opens "Heen en weer".
  t.cmb_funcsrtwis->setCurrentIndex(static_cast<int>(
      std::find(t.DecoderCodes.begin(), t.DecoderCodes.end(), "10") - t.DecoderCodes.begin()));
  t.WisselChange(t.cmb_funcsrtwis);
  EXPECT_EQ(w->FunctieDecoderSoort, 10);
  EXPECT_TRUE(t.chk_wissaltijdinit->isChecked());
  EXPECT_FALSE(t.chk_wissaltijdinit->isEnabled());
  EXPECT_TRUE(t.chk_wissheenenweer->isEnabled());
  EXPECT_TRUE(w->AltijdInitialiseren);
  // Back to kind 0: the box is free again and keeps its tick.
  t.cmb_funcsrtwis->setCurrentIndex(static_cast<int>(
      std::find(t.DecoderCodes.begin(), t.DecoderCodes.end(), "0") - t.DecoderCodes.begin()));
  t.WisselChange(t.cmb_funcsrtwis);
  EXPECT_TRUE(t.chk_wissaltijdinit->isEnabled());
  EXPECT_TRUE(t.chk_wissaltijdinit->isChecked());
  // A network id typed back to 0 clears the type.
  t.spn_wissnetid->setValue(3);
  EXPECT_EQ(t.cmb_wissnettype->currentIndex(), 0);
  t.spn_wissnetid->setValue(0);
  EXPECT_EQ(t.cmb_wissnettype->currentIndex(), -1);
  EXPECT_FALSE(t.cmb_wissnettype->isEnabled());
  // Leaving the mode and saving keeps what the page set.
  b.SetSoortActie(u_f_baan::oaTekenen);
  Bewaar();
  Tf_baan& n = Laad();
  auto* w2 = static_cast<Wissels::TWissel*>(n.WisselObject(12));
  EXPECT_EQ(w2->WisselNummer, 12);
  EXPECT_EQ(w2->GeefBekrachtigingsTijd(), 350);
  EXPECT_TRUE(w2->AltijdInitialiseren);
}

TEST_F(OntwerpPaginas, GelijkeWisselnummersDelenHunAandrijving) {
  Tf_baan& b = Wissels();
  // Turnout 12 (400 ms, reversed) may not take number 5: 10 and 11 have
  // other drive settings.
  Kies(b, u_f_baan::oaWissel, 12);
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  vanger.berichten.clear();
  t.spn_wisselnr->setValue(5);
  EXPECT_EQ(t.spn_wisselnr->value(), 6);
  EXPECT_EQ(static_cast<Wissels::TWissel*>(b.WisselObject(12))->WisselNummer, 6);
  EXPECT_TRUE(vanger.Bevat("Het is niet toegestaan om ook aan deze wissel nummer 5 toe te kennen.!"));
  // Turnout 10 and 11 share number 5: a change on one reaches the other.
  Kies(b, u_f_baan::oaWissel, 10);
  t.chk_wissfoutaangesloten->setChecked(true);
  t.spn_wiskrachttijd->setValue(1.0);
  auto* w11 = static_cast<Wissels::TWissel*>(b.WisselObject(11));
  EXPECT_TRUE(w11->FoutAangesloten);
  EXPECT_EQ(w11->GeefBekrachtigingsTijd(), 1000);
  // Number 0 is always allowed and never synchronised.
  t.spn_wisselnr->setValue(0);
  EXPECT_EQ(static_cast<Wissels::TWissel*>(b.WisselObject(10))->WisselNummer, 0);
}

TEST_F(OntwerpPaginas, OntkoppelEnStootblokPagina) {
  Tf_baan& b = Wissels();
  auto* o = static_cast<Wissels::TOntkoppel*>(Kies(b, u_f_baan::oaOntkoppel, 20));
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  EXPECT_EQ(t.spn_ontkoppelnr->value(), 30);
  EXPECT_EQ(t.cmb_ontkoppel->currentIndex(), 2);
  EXPECT_TRUE(t.rbt_afbuigend->isChecked());
  EXPECT_DOUBLE_EQ(t.spn_ontkrachttijd->value(), 0.5);
  t.rbt_rechtdoor->setChecked(true);
  EXPECT_EQ(o->RechtOfAfbuigend, Wissels::wsRechtdoor);
  t.spn_ontreset->setValue(2.5);
  EXPECT_EQ(o->Ontkoppeltijd, 2500);
  t.ToonOntkoppel(nullptr);
  EXPECT_FALSE(t.spn_ontkoppelnr->isEnabled());
  EXPECT_EQ(t.grp_ontkuitgang->checkedId(), -1);

  auto* s = static_cast<Wissels::TStootBlok*>(Kies(b, u_f_baan::oaStootBlok, 21));
  EXPECT_EQ(t.rgr_richting->checkedId(), 1);
  t.rgr_richting->button(3)->setChecked(true);
  EXPECT_EQ(s->Richting, Wissels::sbrRBLO);
  t.ToonStootblok(nullptr);
  EXPECT_EQ(t.rgr_richting->checkedId(), -1);
  EXPECT_FALSE(t.grp_richting->isEnabled());
}

// ---------------------------------------------------------------------------
// The close question

TEST_F(OntwerpPaginas, SluitenVraagtOmTeBewaren) {
  struct Geval {
    const char* naam;
    bool gewijzigd, sluitend, demo, schrijfFout;
    int antwoord;
    bool magSluiten, geschreven;
    unsigned knoppen;
  };
  using namespace platform;
  const Geval gevallen[] = {
      {"niets gewijzigd", false, false, false, false, mrYes, true, false, 0},
      {"annuleren", true, false, false, false, mrCancel, false, false, mbYesNoCancel},
      {"nee", true, false, false, false, mrNo, true, false, mbYesNoCancel},
      {"ja", true, false, false, false, mrYes, true, true, mbYesNoCancel},
      {"ja bij afsluiten, zonder annuleren", true, true, false, false, mrYes, true, true, mbYesNo},
      {"ja in de demo", true, false, true, false, mrYes, true, false, mbYesNoCancel},
      // A failing write keeps the designer open, also while the program closes.
      {"schrijven mislukt", true, false, false, true, mrYes, false, false, mbYesNoCancel},
      {"schrijven mislukt bij afsluiten", true, true, false, true, mrYes, false, false, mbYesNo},
  };
  SchrijfBaanBestand([] {
    SchrijfBaan(Pagina("Een"));
    SchrijfWiss(Wiss(10, "35", 1, "0,40,40,35"));
  });
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const std::string oud = Inhoud();
    Tf_baan& b = Laad();
    b.show();
    b.FormTool->show();
    if (g.gewijzigd) b.Gewijzigd();
    b.Sluitend = g.sluitend;
    u_varia::DemoDatabase = g.demo;
    vanger.berichten.clear();
    vanger.antwoorden = {g.antwoord};
    if (g.schrijfFout) ForceerSchrijfFout(SchrijfStap::Hernoemen);
    EXPECT_EQ(b.FormCloseQuery(), g.magSluiten);
    ForceerSchrijfFout(SchrijfStap::Geen);
    u_varia::DemoDatabase = false;
    EXPECT_EQ(b.BaanGeschreven, g.geschreven);
    if (g.knoppen) {
      ASSERT_FALSE(vanger.berichten.empty());
      EXPECT_EQ(vanger.berichten[0].tekst, "Wijzigingen in baanontwerp wegschrijven ?");
      EXPECT_EQ(vanger.berichten[0].knoppen, g.knoppen);
    } else {
      EXPECT_TRUE(vanger.berichten.empty());
    }
    if (g.demo) EXPECT_TRUE(vanger.Bevat("In demo database mogen geen wijzigingen worden aangebracht!"));
    if (g.schrijfFout) {
      EXPECT_EQ(Inhoud(), oud);
      EXPECT_TRUE(b.isVisible());
      EXPECT_TRUE(b.FormTool->isVisible());
      EXPECT_TRUE(bewaar->isEnabled());
    }
    baan.reset();
    Opruimen();
  }
}

TEST_F(OntwerpPaginas, SeinHintMetExtraUitgangen) {
  SeinDefinitie(1, "S1B00", false);
  SchrijfBaanBestand([] {
    SchrijfBaan(Pagina("Een"));
    TFileWiss s = Wiss(30, "S1B00", 12, "0,40,40,S1B00");
    s.SeinID = 1;
    SchrijfWiss(s);
  });
  Tf_baan& b = Laad();
  ASSERT_EQ(b.LijstMetSeinen.size(), 1u);
  u_f_baan::TSeinPlus* s = b.LijstMetSeinen[0];
  struct Geval {
    const char* drie;
    int standen;
    bool fout;
    const char* begin;
  };
  const Geval gevallen[] = {
      {"B12|0|12|0|14|0|5,12000,12", 3, false, "Nummer 12/12/14"},
      {"", 3, false, "Nummer 12\r"},
      {"B12|x|7|abc", 3, false, "Nummer 12/7\r"},   // what does not read is skipped
      {"B12|13", 2, true, "Nummer 12(fout)"},       // two aspects: the reversed wiring instead
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.drie);
    s->DrieStands = g.drie;
    s->AantalStanden = static_cast<uint8_t>(g.standen);
    s->FoutAangesloten = g.fout;
    s->BepaalHint();
    EXPECT_EQ(s->Hint.rfind(g.begin, 0), 0u) << s->Hint;
  }
}

// ---------------------------------------------------------------------------
// Signal and route pages on a small layout: blocks 12, 1, 2, 6 (written in
// that order), pairs 1 -> 2, 1 -> 6 (three points) and 6 -> 1.

class OntwerpSeinStraat : public OntwerpPaginas {
 protected:
  Tf_baan& Laad3() {
    if (!gemaakt_) Maak3();
    return Laad();
  }
  void Maak3() {
    gemaakt_ = true;
    // A main signal type with three aspects.
    for (int32_t id : {1, 2, 3}) {
      auto b = std::make_unique<u_varfil::TFileSeBe>();
      b->id = id;
      b->typestelsel = 0;
      u_varfil::LijstSebe->Append("", std::move(b));
    }
    auto d = std::make_unique<u_varfil::TFileSein>();
    d->id = 2;
    d->oms = "Hoofdsein";
    d->aansturing = 1;
    d->seinbeeld = {1, 2, 3};
    u_varfil::LijstSein->Append("", std::move(d));
    SchrijfBlokken([] {
      SchrijfBlok(Blok(112, 12));
      SchrijfBlok(Blok(101, 1));
      SchrijfBlok(Blok(102, 2));
      SchrijfBlok(Blok(106, 6));
      SchrijfBlvn(Buren(101, 102));
      SchrijfBlvn(Buren(101, 106, "BGMW@11#0#0|Rijden#0#0#5|12#0#1"));
      SchrijfBlvn(Buren(106, 101));
    });
    SchrijfBaanBestand([] {
      SchrijfBaan(Pagina("Een"));
      SchrijfWiss(Wiss(10, "35", 5, "0,40,40,35"));
      TFileWiss a = Wiss(30, "S2B00", 21, "0,40,100,S2B00");
      a.SeinID = 2;
      a.Waarde10 = 101;
      a.Tekst9 = "106";
      SchrijfWiss(a);
      TFileWiss b = Wiss(31, "S2B00", 22, "0,80,100,S2B00");
      b.SeinID = 2;
      b.Waarde10 = 106;
      SchrijfWiss(b);
    });
  }
  bool gemaakt_ = false;
};

TEST_F(OntwerpSeinStraat, SeinpaginaBlokkenEnVolgendSein) {
  Tf_baan& b = Laad3();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  // The block list ascends by number, not by text.
  std::vector<std::string> blokken;
  for (int i = 0; i < t.cmb_seininblokid->count(); ++i) blokken.push_back(platform::NaarAnsi(t.cmb_seininblokid->itemText(i)));
  EXPECT_EQ(blokken, (std::vector<std::string>{"0", "1", "2", "6", "12"}));
  auto* s = static_cast<u_f_baan::TSeinPlus*>(Kies(b, u_f_baan::oaSeinen, 30));
  ASSERT_TRUE(s->HeeftMeerDanTweeStanden());
  EXPECT_EQ(t.spn_seinnr->value(), 21);
  EXPECT_EQ(t.GeefSeinBlokId(), 101);
  ASSERT_EQ(t.cli_naarblok->count(), 2);
  EXPECT_EQ(t.cli_naarblok->item(0)->checkState(), Qt::Unchecked);   // 2
  EXPECT_EQ(t.cli_naarblok->item(1)->checkState(), Qt::Checked);     // 6
  // One destination: "Nvt" and the signals of block 6.
  ASSERT_EQ(t.cmb_seinkoppel->count(), 2);
  EXPECT_EQ(platform::NaarAnsi(t.cmb_seinkoppel->itemText(1)), "22");
  EXPECT_TRUE(t.cmb_seinkoppel->isEnabled());
  // Dropping that signal on the combo selects it; applied at once.
  EXPECT_TRUE(t.DragDropAcceptSein(t.cmb_seinkoppel, b.WisselObject(31)));
  EXPECT_EQ(s->Koppeling, b.WisselObject(31));
  // A second destination turns the list into "Geen".
  t.cli_naarblok->item(0)->setCheckState(Qt::Checked);
  ASSERT_EQ(t.cmb_seinkoppel->count(), 1);
  EXPECT_EQ(platform::NaarAnsi(t.cmb_seinkoppel->itemText(0)), "Geen");
  EXPECT_FALSE(t.cmb_seinkoppel->isEnabled());
  // The number goes to the signal; leaving the mode applies the ticks.
  t.spn_seinnr->setValue(25);
  EXPECT_EQ(s->GeefUitgangNummer(1), 25);
  b.SetSoortActie(u_f_baan::oaTekenen);
  EXPECT_EQ(s->BlokNaar, (std::vector<std::string>{"2", "6"}));
  Bewaar();
  Tf_baan& n = Laad3();
  auto* s2 = static_cast<u_f_baan::TSeinPlus*>(n.WisselObject(30));
  EXPECT_EQ(s2->GeefUitgangNummer(1), 25);
  EXPECT_EQ(s2->BlokNaar, (std::vector<std::string>{"2", "6"}));
  // Without a signal the page is empty.
  n.FormTool->ToonSein(nullptr);
  EXPECT_EQ(platform::NaarAnsi(n.FormTool->lbl_seinsoort->text()), "....");
  EXPECT_FALSE(n.FormTool->spn_seinnr->isEnabled());
}

TEST_F(OntwerpSeinStraat, StraatSnelheidsbeperkingEnOpheffen) {
  Tf_baan& b = Laad3();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  b.SetSoortActie(u_f_baan::oaWisselStraten);
  t.KiesStraatPaar(u_f_bntl::ZoekBlokPaar(101, 106));
  // "Vrijkomen straat" and the three points, first point first.
  ASSERT_EQ(t.cmb_snlhdophef->count(), 4);
  EXPECT_EQ(platform::NaarAnsi(t.cmb_snlhdophef->itemText(0)), "Vrijkomen straat");
  EXPECT_EQ(platform::NaarAnsi(t.cmb_snlhdophef->itemText(3)).rfind("Laatste", 0), 0u);
  EXPECT_EQ(t.cmb_straatnr->currentIndex(), 0);
  EXPECT_FALSE(t.cmb_wisselmaxsnel->isEnabled());
  // The first element clicked makes route 1.
  static_cast<Wissels::TWissel*>(b.WisselObject(10))->Setbezet(true);
  b.WM_WisselGekozen(10);
  u_f_baan::TWisselStr* s = b.GetWisselStraatObject(-1);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(t.cmb_wisselmaxsnel->isEnabled());
  ASSERT_EQ(t.lst_straten->count(), 1);
  EXPECT_EQ(platform::NaarAnsi(t.lst_straten->item(0)->text()), "5");
  struct Stap {
    int keuze, ophef;   // ophef -1: leave
    int snelheid, altijd, stop, keuzeStap, ophefPunt;
    bool stapAan;
  };
  const Stap stappen[] = {
      {1, -1, 40, 1, 0, 0, 0, true},     // the last point without WisselsVrij
      {3, -1, 40, 0, 1, 5, 0, false},    // "N.v.t." forced
      {1, 1, 40, 1, 0, 0, 2, true},      // back to "Gemiddelde"; the first point
      {2, 0, 40, 0, 0, 0, 254, true},    // "Vrijkomen straat"
      {0, -1, 0, 1, 0, 0, 0, false},
  };
  for (const Stap& st : stappen) {
    SCOPED_TRACE(st.keuze);
    t.ZetSnelheidsbeperking(st.keuze);
    if (st.ophef >= 0) {
      t.cmb_snlhdophef->setCurrentIndex(st.ophef);
      t.spn_maxsnlhdClick();
    }
    EXPECT_EQ(s->MaxSnelheid, st.snelheid);
    EXPECT_EQ(s->AltijdMaxSnelheid, st.altijd);
    EXPECT_EQ(s->StopSnelheidSoort, st.stop);
    EXPECT_EQ(s->SnelheidKeuze, st.keuzeStap);
    EXPECT_EQ(s->SnelheidOphefPunt, st.ophefPunt);
    EXPECT_EQ(t.cmb_maxsnlhdloc->isEnabled(), st.stapAan);
  }
  // Restriction, next signal and options survive a save.
  t.ZetSnelheidsbeperking(1);
  t.cmb_snlhdophef->setCurrentIndex(2);
  t.spn_maxsnlhdClick();
  ASSERT_EQ(t.cmb_seinkoppelwstr->count(), 2);
  EXPECT_TRUE(t.DragDropAcceptSein(t.cmb_seinkoppelwstr, b.WisselObject(31)));
  EXPECT_EQ(s->StraatSein, b.WisselObject(31));
  t.chk_remwegtekort->setChecked(true);
  EXPECT_EQ(s->RemwegTekort, 1);
  Bewaar();
  Tf_baan& n = Laad3();
  bewaar->setEnabled(false);
  n.SetSoortActie(u_f_baan::oaWisselStraten);
  n.FormTool->KiesStraatPaar(u_f_bntl::ZoekBlokPaar(101, 106));
  u_f_bntl::Tf_bntl& t2 = *n.FormTool;
  EXPECT_EQ(t2.cmb_wisselmaxsnel->currentIndex(), 1);
  EXPECT_EQ(t2.spn_maxsnlhd->value(), 40);
  EXPECT_EQ(t2.cmb_snlhdophef->currentIndex(), 2);
  EXPECT_EQ(t2.cmb_seinkoppelwstr->currentData().toInt(), 31);
  EXPECT_TRUE(t2.chk_remwegtekort->isChecked());
  // Showing wrote nothing.
  EXPECT_FALSE(bewaar->isEnabled());
  // Copying a route onto itself changes nothing; emptying hides it.
  t2.pop_kopieerstraatClick();
  t2.pop_plakstraatClick();
  ASSERT_NE(n.GetWisselStraatObject(-1), nullptr);
  EXPECT_EQ(n.GetWisselStraatObject(-1)->StraatItems.size(), 1u);
  t2.pop_verwijderstraatClick();
  EXPECT_EQ(n.GetWisselStraatObject(-1), nullptr);
  EXPECT_EQ(t2.GekopieerdeStraat, nullptr);
  EXPECT_FALSE(t2.cmb_wisselmaxsnel->isEnabled());
}

TEST_F(OntwerpPaginas, ZichtbaarOpEnVerplaatsNaar) {
  SchrijfBlokken([] {
    SchrijfBlok(Blok(101, 1));
    SchrijfBlok(Blok(102, 2));
  });
  SchrijfBaanBestand([] {
    SchrijfBaan(Pagina("Een"));
    SchrijfBaan(Pagina("Twee"));
    SchrijfBaan(Pagina("Drie"));
  });
  Tf_baan& b = Laad();
  u_bnvar::THandPunt* h = b.MaakHandPunt(0, 0, {}, 50, 60);
  ASSERT_NE(h, nullptr);
  bewaar->setEnabled(false);
  // The only placement cannot go, and its item is disabled.
  QMenu z, v;
  b.VulPlaatsingMenu(&z, &v, h);
  ASSERT_EQ(z.actions().size(), 3);
  EXPECT_TRUE(z.actions()[0]->isChecked());
  EXPECT_FALSE(z.actions()[0]->isEnabled());
  EXPECT_FALSE(v.actions()[0]->isEnabled());   // the current page
  EXPECT_FALSE(b.ZichtbaarOpPagina(h, 0));
  EXPECT_FALSE(bewaar->isEnabled());
  // Shown on page 2 too, at its place on the current page.
  EXPECT_TRUE(b.ZichtbaarOpPagina(h, 2));
  int x = 0, y = 0;
  ASSERT_TRUE(h->Plaatsingen.Geef(2, x, y));
  EXPECT_EQ(x, h->x());
  EXPECT_EQ(y, h->y());
  EXPECT_TRUE(bewaar->isEnabled());
  // Moved from page 0 to page 1: one placement per page.
  EXPECT_TRUE(b.VerplaatsNaarPagina(h, 1));
  EXPECT_FALSE(h->Plaatsingen.IsOpPagina(0));
  EXPECT_TRUE(h->Plaatsingen.IsOpPagina(1));
  EXPECT_EQ(h->Plaatsingen.Aantal(), 2);
  // "Verwijder blokken": a block only on this page stays.
  u_f_baan::TBlokBaanOH* b1 = b.BepaalBlok(101);
  u_f_baan::TBlokBaanOH* b2 = b.BepaalBlok(102);
  ASSERT_TRUE(b1 && b2);
  ASSERT_TRUE(b.ZichtbaarOpPagina(b2, 1));
  vanger.antwoorden = {platform::mrYes};
  b.pop_newdelblokClick();
  EXPECT_TRUE(b1->Plaatsingen.IsOpPagina(0));
  EXPECT_FALSE(b2->Plaatsingen.IsOpPagina(0));
  EXPECT_TRUE(b2->Plaatsingen.IsOpPagina(1));
  // Info of a block nothing leads to.
  vanger.berichten.clear();
  b.Infobezetmelders1Click(b1);
  EXPECT_TRUE(vanger.Bevat("De gebruikte bezetmeldpunten naar blok 1 zijn:\nEr kan niet naar dit blok worden gereden!"));
}

TEST_F(OntwerpSeinStraat, VrijgaveVenster) {
  Tf_baan& b = Laad3();
  u_f_baan::TWisselStr s;
  s.StraatNummer = 2;
  auto* w = static_cast<Wissels::TWissel*>(b.WisselObject(10));
  w->Setbezet(true);
  s.ZetElement(w);
  ASSERT_EQ(s.StraatItems.size(), 1u);
  s.StraatItems[0]->Waarde32 = 300;   // outside 0..255: the last point
  for (int nr : {14, 3}) {
    auto* l = new u_f_baan::TStraatLijn;
    l->LijnNr = nr;
    l->Waarde32 = 1;
    s.StraatLijnen.push_back(l);
  }
  b.FormTool->VulOpheffenBij(101, 106);
  {
    u_f_bnvs::Tf_bnvs d;
    d.ZetPunten(b.FormTool->PuntenTekst);
    d.ZetStraat(&s, 1, 6);
    EXPECT_EQ(platform::NaarAnsi(d.windowTitle()), "Vrijgave van 1 naar  6 (volgnr: 3)");
    ASSERT_EQ(d.sgr_vrijop->rowCount(), 3);
    EXPECT_EQ(platform::NaarAnsi(d.sgr_vrijop->item(0, 0)->text()), "Wissel 5");
    EXPECT_EQ(platform::NaarAnsi(d.sgr_vrijop->item(1, 0)->text()), "Lijn 3");
    EXPECT_EQ(platform::NaarAnsi(d.sgr_vrijop->item(2, 0)->text()), "Lijn 14");
    EXPECT_EQ(s.StraatLijnen[0]->LijnNr, 3);
    EXPECT_EQ(platform::NaarAnsi(d.sgr_vrijop->item(0, 1)->text()).rfind("Laatste", 0), 0u);
    // The first point of three is k = 2.
    d.KiesPunt(1, 0);
    d.but_okeClick();
    EXPECT_TRUE(d.Gewijzigd);
    EXPECT_EQ(s.StraatItems[0]->Waarde32, 0);
    EXPECT_EQ(s.StraatLijnen[0]->Waarde32, 2);
    EXPECT_EQ(s.StraatLijnen[1]->Waarde32, 1);
  }
  {
    // Cancel leaves the route as it was.
    u_f_bnvs::Tf_bnvs d;
    d.ZetPunten(b.FormTool->PuntenTekst);
    d.ZetStraat(&s, 1, 6);
    d.KiesPunt(0, 0);
    d.reject();
    EXPECT_EQ(s.StraatItems[0]->Waarde32, 0);
  }
  {
    // A pair without points shows no point and OK keeps the stored ones.
    u_f_bnvs::Tf_bnvs d;
    d.ZetPunten("");
    d.ZetStraat(&s, 1, 2);
    EXPECT_TRUE(d.sgr_vrijop->item(1, 1)->text().isEmpty());
    d.but_okeClick();
    EXPECT_FALSE(d.Gewijzigd);
    EXPECT_EQ(s.StraatLijnen[0]->Waarde32, 2);
  }
  {
    // Nothing to release: said once per showing, however often it activates.
    u_f_baan::TWisselStr leeg;
    u_f_bnvs::Tf_bnvs d;
    d.ZetStraat(&leeg, 1, 6);
    EXPECT_FALSE(d.but_oke->isEnabled());
    vanger.berichten.clear();
    d.FormActivate();
    d.FormActivate();
    EXPECT_EQ(vanger.berichten.size(), 1u);
    EXPECT_TRUE(vanger.Bevat("Er is niets vrij te geven."));
  }
}

TEST_F(OntwerpPaginas, PaginaEigenschappen) {
  SchrijfBaanBestand([] {
    SchrijfBaan(Pagina("Een", true));
    SchrijfBaan(Pagina("Twee"));
  });
  Tf_baan& b = Laad();
  b.tab_pagina->setCurrentIndex(1);
  struct Geval {
    const char* naam;
    bool standaard;
    int antwoord;
    const char* tab;
    int verwacht;
  };
  const Geval gevallen[] = {
      {"Perrons", true, QDialog::Accepted, "Perrons", 1},
      {"Weg", false, QDialog::Rejected, "Perrons", 1},   // Cancel changes nothing
      {"Perrons", false, QDialog::Accepted, "Perrons", 0},   // unticked on the default page: none
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    b.ToonDialoogHaak = [&g](QDialog& d) {
      auto& n = static_cast<u_f_nawy::Tf_nawy&>(d);
      EXPECT_TRUE(n.chk_default->isVisible() || !n.isVisible());
      n.edt_naam->setText(platform::NaarQString(g.naam));
      n.chk_default->setChecked(g.standaard);
      return g.antwoord;
    };
    b.pop_wijzomsClick();
    EXPECT_EQ(platform::NaarAnsi(b.tab_pagina->tabText(1)), g.tab);
    EXPECT_EQ(b.DefaultPagina, g.verwacht);
  }
}

// "Info bezetmelders" of a block names the points of each pair into it; a
// release point carries "(vrijkomen)" right behind its own text.
TEST_F(OntwerpSeinStraat, BlokInfoMerktHetVrijkomendePunt) {
  Tf_baan& b = Laad3();
  vanger.berichten.clear();
  b.Infobezetmelders1Click(b.BepaalBlok(106));
  ASSERT_EQ(vanger.berichten.size(), 1u);
  const std::string& tekst = vanger.berichten[0].tekst;
  const std::string vrij = u_prcfil::BezetNaarString(12) + "(vrijkomen)";
  EXPECT_NE(tekst.find("- Uit blok 1: "), std::string::npos) << tekst;
  EXPECT_NE(tekst.find(vrij), std::string::npos) << tekst;
  EXPECT_EQ(tekst.find("(vrijkomen)"), tekst.rfind("(vrijkomen)")) << tekst;
}

TEST_F(OntwerpSeinStraat, RangeerSeinenLezenEnSchrijven) {
  Tf_baan& b = Laad3();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  b.SetSoortActie(u_f_baan::oaWisselStraten);
  t.KiesStraatPaar(u_f_bntl::ZoekBlokPaar(101, 106));
  static_cast<Wissels::TWissel*>(b.WisselObject(10))->Setbezet(true);
  b.WM_WisselGekozen(10);
  u_f_baan::TWisselStr* s = b.GetWisselStraatObject(-1);
  ASSERT_NE(s, nullptr);
  // Old two-field form; a turnout's id; an aspect that does not fit; 255
  // for the default; an entry that does not read.
  t.LeesRangeer("30|-10001,10|-10000|-1|N,31|-10000|300|N,31|1001|255|J,x|1");
  ASSERT_EQ(t.Rangeer.size(), 2u);
  EXPECT_EQ(t.Rangeer[0].Stand, -1);
  EXPECT_EQ(t.Rangeer[0].VrijOp, -10001);
  EXPECT_EQ(t.Rangeer[1].Stand, -1);
  EXPECT_TRUE(t.Rangeer[1].Beperkt);
  EXPECT_EQ(platform::NaarAnsi(t.sgr_rangeer->item(0, 1)->text()).rfind("2e punt", 0), 0u);
  EXPECT_EQ(platform::NaarAnsi(t.sgr_rangeer->item(0, 2)->text()), "-");
  // A change writes every entry with four fields.
  t.VerplaatsRangeerNaarLaatste(0);
  EXPECT_EQ(s->VrijgaveTekst, "31|1001|-1|J,30|-10001|-1|N");
  // A signal twice is refused.
  vanger.berichten.clear();
  EXPECT_FALSE(t.RangeerSeinNeerzetten(b.WisselObject(30)));
  EXPECT_TRUE(vanger.Bevat("Dit sein komt al voor in deze lijst!"));
  EXPECT_FALSE(t.RangeerSeinNeerzetten(b.WisselObject(10)));
  // Aspects: only those that do not mean "Stoppen".
  t.VulSeinstandMenu(1);
  QStringList items;
  for (QAction* a : t.mnu_seinstand->actions())
    if (!a->isSeparator()) items << a->text();
  EXPECT_EQ(items, (QStringList{"-: Default", "0: ", "1: ", "2: "}));
  t.ZetSeinstandRangeer(1, 2);
  EXPECT_EQ(s->VrijgaveTekst, "31|1001|-1|J,30|-10001|2|N");
  // A signal without a signal type offers the default only.
  static_cast<u_f_baan::TSeinPlus*>(b.WisselObject(31))->SeinID = 99;
  t.VulSeinstandMenu(0);
  items.clear();
  for (QAction* a : t.mnu_seinstand->actions())
    if (!a->isSeparator()) items << a->text();
  EXPECT_EQ(items, QStringList{"-: Default"});
}

TEST_F(OntwerpPaginas, SchakelaarPerronEnPijl) {
  SchrijfBaanBestand([] {
    SchrijfBaan(Pagina("Een"));
    SchrijfBaan(Pagina("Twee"));
    SchrijfWiss(Wiss(40, "@", 7, "0,40,40,@"));
    TFileWiss p1 = Wiss(41, "#", 0, "0,100,100,#");
    p1.Tekst9 = "0,0,18,0,18,16,0,16";
    SchrijfWiss(p1);
    TFileWiss p2 = Wiss(42, "#", 0, "0,110,110,#");
    p2.Tekst9 = "0,0,18,0,18,16,0,16";
    SchrijfWiss(p2);
    SchrijfWiss(Wiss(43, "P", 315, "0,200,40,P"));
  });
  Tf_baan& b = Laad();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  // Switch: the pulse only for DINAMO outputs; kind 10 always initialises.
  auto* c = static_cast<Wissels::TSchakelaar*>(Kies(b, u_f_baan::oaSchakelaar, 40));
  EXPECT_EQ(t.spn_schakelnr->value(), 7);
  EXPECT_FALSE(t.spn_schdinpuls->isEnabled());
  t.spn_schdinpuls->setValue(30);
  EXPECT_EQ(c->DinPuls, 0);
  EXPECT_EQ(t.spn_schdinpuls->value(), 0);
  t.cmb_schafun->setCurrentIndex(static_cast<int>(
      std::find(t.DecoderCodes.begin(), t.DecoderCodes.end(), "10") - t.DecoderCodes.begin()));
  t.SchakelaarChange(t.cmb_schafun);
  EXPECT_TRUE(c->AltijdInitialiseren);
  EXPECT_FALSE(t.chk_schaltijdinit->isEnabled());
  EXPECT_TRUE(t.rbt_schalogtoon->isEnabled());
  // Arrow: 315 + 45 is stored and shown as 0.
  auto* a = static_cast<Wissels::TPijl*>(Kies(b, u_f_baan::oaPijl, 43));
  EXPECT_EQ(t.spn_pijlgraden->value(), 315);
  t.spn_pijlgraden->setValue(360);
  EXPECT_EQ(t.spn_pijlgraden->value(), 0);
  EXPECT_EQ(a->Graden, 0);
  // Platform corners: at least three, at most 25.
  auto* p = static_cast<Wissels::TPerron*>(Kies(b, u_f_baan::oaPerron, 41));
  const int hoeken = t.lst_stat_coor->count();
  ASSERT_EQ(hoeken, 4);
  t.lst_stat_coor->setCurrentRow(0);
  t.but_stat_deleteClick();
  EXPECT_EQ(t.lst_stat_coor->count(), 3);
  EXPECT_FALSE(t.but_stat_delete->isEnabled());
  t.but_stat_deleteClick();
  EXPECT_EQ(t.lst_stat_coor->count(), 3);
  while (t.lst_stat_coor->count() < 25) t.but_stat_voegClick();
  vanger.berichten.clear();
  t.but_stat_voegClick();
  EXPECT_TRUE(vanger.Bevat("Maximum aantal punten bereikt!"));
  EXPECT_EQ(platform::Splits(p->GetPunten(), ',').size(), 50u);
  // The first platform of the list stands in front, also after a page
  // switch and after saving and reopening.
  auto voor = [](Tf_baan& d) {
    const QObjectList k = d.children();
    return k.indexOf(d.LijstMetPerrons[0]) > k.indexOf(d.LijstMetPerrons[1]);
  };
  t.but_perronopvoorgrondClick(false);   // 41 goes to the back
  ASSERT_EQ(b.LijstMetPerrons[0]->Id, 42);
  EXPECT_TRUE(voor(b));
  b.SetSoortActie(u_f_baan::oaTekenen);
  b.tab_pagina->setCurrentIndex(1);
  b.tab_pagina->setCurrentIndex(0);
  EXPECT_TRUE(voor(b));
  Bewaar();
  Tf_baan& n = Laad();
  ASSERT_EQ(n.LijstMetPerrons[0]->Id, 42);
  EXPECT_TRUE(voor(n));
}

TEST_F(OntwerpSeinStraat, HandStraatZijden) {
  Tf_baan& b = Laad3();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  u_bnvar::THandPunt* acht = b.MaakHandPunt(8, 0, {}, 50, 50);
  u_bnvar::THandPunt* drie = b.MaakHandPunt(3, 0, {}, 90, 50);
  b.SetSoortActie(u_f_baan::oaHandStraten);
  t.KiesHandPunten(acht, drie);
  EXPECT_EQ(t.HandPunt1.data(), drie);
  EXPECT_EQ(t.HandPunt2.data(), acht);
  bool nieuw = false;
  u_f_baan::TWisselStr* s = b.ActieveStraat(nieuw);
  ASSERT_NE(s, nullptr);
  auto* w = static_cast<Wissels::TWissel*>(b.WisselObject(10));
  w->Setbezet(true);
  s->ZetElement(w);
  // Element 99 is gone: its pair is dropped when the route is shown.
  s->ZetZijdeSeinen(1, "s30,1001,s99,0");
  s->ZetZijdeToegestaan(2, 0);
  b.HandStraatPuntGewijzigd();
  ASSERT_EQ(t.lst_handseinlaag->count(), 1);
  EXPECT_EQ(platform::NaarAnsi(t.lst_handseinlaag->item(0)->text()), "21");
  EXPECT_EQ(s->GeefZijdeSeinen(1), "s30,1001");
  EXPECT_TRUE(t.chk_handlaag->isEnabled());
  // Without a block-controlled station the directions show "N.v.t.", disabled.
  EXPECT_EQ(t.cmb_handlaagricht->currentIndex(), 0);
  EXPECT_FALSE(t.cmb_handlaagricht->isEnabled());
  // Dropping a signal twice adds it once; its pair gets detector 0.
  EXPECT_TRUE(t.HandSeinNeerzetten(2, b.WisselObject(31)));
  EXPECT_FALSE(t.HandSeinNeerzetten(2, b.WisselObject(31)));
  EXPECT_EQ(t.lst_handseinhoog->count(), 1);
  EXPECT_EQ(s->GeefZijdeSeinen(2), "s31,0");
  t.VerwijderHandSein(2);
  EXPECT_EQ(s->GeefZijdeSeinen(2), "");
  // One side stays allowed.
  t.chk_handlaag->setChecked(false);
  EXPECT_TRUE(t.chk_handhoog->isChecked());
  EXPECT_EQ(s->GeefZijdeToegestaan(1), 0);
  EXPECT_EQ(s->GeefZijdeToegestaan(2), 1);
  // Pasting a hand route onto itself changes nothing; emptying it hides it.
  t.pop_hkopieerClick();
  t.pop_hplakClick();
  EXPECT_EQ(s->StraatItems.size(), 1u);
  t.pop_hverwijderClick();
  EXPECT_EQ(b.GetWisselStraatObject(-1), nullptr);
  EXPECT_EQ(t.GekopieerdeHandStraat, nullptr);
}

TEST_F(OntwerpSeinStraat, StraatNummersMarkerenEnVerplaatsen) {
  Tf_baan& b = Laad3();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  b.SetSoortActie(u_f_baan::oaWisselStraten);
  t.KiesStraatPaar(u_f_bntl::ZoekBlokPaar(101, 106));
  auto* w = static_cast<Wissels::TWissel*>(b.WisselObject(10));
  auto klik = [&] {
    w->Setbezet(true);
    b.WM_WisselGekozen(10);
  };
  klik();   // route 1
  t.cmb_straatnr->setCurrentIndex(2);
  b.WisselStraatBlokGewijzigd();
  klik();   // route 3
  t.cmb_straatnr->setCurrentIndex(0);
  b.WisselStraatBlokGewijzigd();
  t.MarkeerStraatNummers(t.cmb_straatnr, true);
  EXPECT_EQ(platform::NaarAnsi(t.cmb_straatnr->itemText(0)), "1");
  EXPECT_EQ(platform::NaarAnsi(t.cmb_straatnr->itemText(1)), "2");
  EXPECT_EQ(platform::NaarAnsi(t.cmb_straatnr->itemText(2)), "3 *");
  t.MarkeerStraatNummers(t.cmb_straatnr, false);
  EXPECT_EQ(platform::NaarAnsi(t.cmb_straatnr->itemText(2)), "3");
  // Number 5 is free: the shown route moves there and keeps its content.
  t.VulVolgnrMenu(t.cmb_straatnr);
  ASSERT_EQ(t.pop_wisselstrvlgnr->actions().size(), 10);
  EXPECT_EQ(platform::NaarAnsi(t.pop_wisselstrvlgnr->actions()[4]->text()), "Verplaats naar volgnr 5");
  EXPECT_EQ(platform::NaarAnsi(t.pop_wisselstrvlgnr->actions()[2]->text()), "Selecteer volgnr 3");
  EXPECT_FALSE(t.pop_wisselstrvlgnr->actions()[0]->isEnabled());
  t.KiesVolgnr(t.cmb_straatnr, 5);
  EXPECT_EQ(t.cmb_straatnr->currentIndex(), 4);
  ASSERT_NE(b.GetWisselStraatObject(4), nullptr);
  EXPECT_EQ(b.GetWisselStraatObject(4)->StraatItems.size(), 1u);
  EXPECT_EQ(b.GetWisselStraatObject(0), nullptr);
  // Ctrl+Tab in this mode steps through the pairs of cmb_vannaar.
  const int paar = t.cmb_vannaar->currentIndex();
  b.TabSchuifOp(true);
  EXPECT_EQ(t.cmb_vannaar->currentIndex(), std::min(paar + 1, t.cmb_vannaar->count() - 1));
}

TEST_F(OntwerpPaginas, KleurenNaInstellingen) {
  Tf_baan& b = Wissels();
  const uint32_t oud = u_varia::Kleuren[0];
  u_varia::Kleuren[0] = 0x123456;
  u_varia::KleurTl = 1;
  u_bnvar::THandPunt* h = b.MaakHandPunt(0, 0, {}, 50, 50);
  Wissels::TStootBlok* stoot = b.MaakStootblok(0, Wissels::sbrVerticaal, nullptr, 80, 80);
  Wissels::TPijl* pijl = b.MaakPijl(0, nullptr, nullptr, 120, 80);
  const uint32_t oudPijl = u_varia::Kleuren[16];
  u_varia::Kleuren[16] = 0x654321;
  u_varia::KleurTl = 0;
  b.UpdateKleuren();
  EXPECT_EQ(static_cast<Wissels::TWissel*>(b.WisselObject(10))->Color, 0x123456u);
  EXPECT_FALSE(h->property("groot").toBool());
  // Buffer stops, arrows and the palette of the tools window follow too.
  EXPECT_EQ(stoot->Kleur, 0x123456u);
  EXPECT_EQ(pijl->PijlkleurBzt, 0x654321u);
  EXPECT_EQ(b.FormTool->pbo_lijn->Kleur, 0x123456u);
  EXPECT_EQ(b.FormTool->pal_wissels.front()->Color, 0x123456u);
  u_varia::Kleuren[16] = oudPijl;
  u_varia::Kleuren[0] = oud;
}

// "Verplaats naar laatste regel": the signal goes last on its side, in the
// list and in the side text, and keeps its release detector.
TEST_F(OntwerpSeinStraat, HandSeinNaarLaatsteRegel) {
  Tf_baan& b = Laad3();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  u_bnvar::THandPunt* een = b.MaakHandPunt(1, 0, {}, 50, 50);
  u_bnvar::THandPunt* twee = b.MaakHandPunt(2, 0, {}, 90, 50);
  b.SetSoortActie(u_f_baan::oaHandStraten);
  t.KiesHandPunten(een, twee);
  bool nieuw = false;
  u_f_baan::TWisselStr* s = b.ActieveStraat(nieuw);
  ASSERT_NE(s, nullptr);
  auto* w = static_cast<Wissels::TWissel*>(b.WisselObject(10));
  w->Setbezet(true);
  s->ZetElement(w);
  s->ZetZijdeSeinen(1, "s30,0,s31,0");
  b.HandStraatPuntGewijzigd();
  ASSERT_EQ(t.lst_handseinlaag->count(), 2);
  ASSERT_GT(t.cmb_handlaagophef->count(), 1);
  t.lst_handseinlaag->setCurrentRow(0);
  t.HandSeinClick(1);
  t.cmb_handlaagophef->setCurrentIndex(1);
  t.HandVrijClick(1);
  const std::string zijde = s->GeefZijdeSeinen(1);
  ASSERT_NE(zijde, "s30,0,s31,0");
  const std::string detector = platform::Splits(zijde, ',')[1];
  t.pop_handwisselstrPopup(1);
  EXPECT_TRUE(t.pop_handseinlaatste->isEnabled());
  t.VerplaatsHandSeinNaarLaatste(1);
  EXPECT_EQ(s->GeefZijdeSeinen(1), "s31,0,s30," + detector);
  ASSERT_EQ(t.lst_handseinlaag->count(), 2);
  EXPECT_EQ(t.lst_handseinlaag->item(1)->data(Qt::UserRole).toInt(), 30);
  EXPECT_EQ(t.lst_handseinlaag->currentRow(), 1);
  EXPECT_EQ(t.cmb_handlaagophef->currentIndex(), 1);
  // The last entry cannot move further.
  t.pop_handwisselstrPopup(1);
  EXPECT_FALSE(t.pop_handseinlaatste->isEnabled());
  // Delete asks first; No keeps the signal.
  vanger.antwoorden = {platform::mrNo};
  t.HandSeinDelete(1);
  EXPECT_EQ(t.lst_handseinlaag->count(), 2);
  vanger.antwoorden = {platform::mrYes};
  t.HandSeinDelete(1);
  EXPECT_EQ(t.lst_handseinlaag->count(), 1);
  EXPECT_EQ(s->GeefZijdeSeinen(1), "s31,0");
}

// An item of the route dragged onto another entry moves there; a drop on
// itself, on empty space or from elsewhere changes nothing.
TEST_F(OntwerpSeinStraat, StraatItemSlepen) {
  Tf_baan& b = Laad3();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  b.SetSoortActie(u_f_baan::oaWisselStraten);
  t.KiesStraatPaar(u_f_bntl::ZoekBlokPaar(101, 106));
  auto* w = static_cast<Wissels::TWissel*>(b.WisselObject(10));
  w->Setbezet(true);
  b.WM_WisselGekozen(10);
  u_f_baan::TWisselStr* s = b.GetWisselStraatObject(-1);
  ASSERT_NE(s, nullptr);
  Wissels::TWissel* p = b.MaakWissel(6, 0, nullptr, "35", nullptr, 200, 200);
  p->Setbezet(true);
  b.WM_WisselGekozen(p->Id);
  ASSERT_EQ(s->StraatItems.size(), 2u);
  ASSERT_EQ(t.lst_straten->count(), 2);
  t.lst_straten->resize(200, 200);
  const QPoint eerste = t.lst_straten->visualItemRect(t.lst_straten->item(0)).center();
  const QPoint tweede = t.lst_straten->visualItemRect(t.lst_straten->item(1)).center();
  t.lst_straten->setCurrentRow(1);
  EXPECT_FALSE(t.StraatItemNeerzetten(t.lst_straten, t.lst_straten, tweede));
  EXPECT_FALSE(t.StraatItemNeerzetten(t.lst_straten, t.lst_straten, QPoint(5, 190)));
  EXPECT_FALSE(t.StraatItemNeerzetten(t.lst_straten, t.lst_handstraten, eerste));
  EXPECT_EQ(s->StraatItems[0]->Element, w);
  bewaar->setEnabled(false);
  EXPECT_TRUE(t.StraatItemNeerzetten(t.lst_straten, t.lst_straten, eerste));
  EXPECT_EQ(s->StraatItems[0]->Element, p);
  EXPECT_EQ(s->StraatItems[1]->Element, w);
  EXPECT_EQ(t.lst_straten->currentRow(), 0);
  EXPECT_TRUE(bewaar->isEnabled());
}

// The arrow popup of the route mode: "Spiegelen" only with "Geselecteerd";
// the arrow and the route follow the items.
TEST_F(OntwerpSeinStraat, PijlPopupInWisselstraat) {
  Tf_baan& b = Laad3();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  b.SetSoortActie(u_f_baan::oaWisselStraten);
  t.KiesStraatPaar(u_f_bntl::ZoekBlokPaar(101, 106));
  Wissels::TPijl* p = b.MaakPijl(0, nullptr, nullptr, 200, 200);
  b.pop_pijlPopup(p);
  EXPECT_FALSE(b.pop_pijl_gesel->isChecked());
  EXPECT_FALSE(b.pop_pijl_spiegel->isEnabled());
  b.pop_pijl_gesel->trigger();
  EXPECT_TRUE(p->Bezet);
  EXPECT_TRUE(b.pop_pijl_spiegel->isEnabled());
  u_f_baan::TWisselStr* s = b.GetWisselStraatObject(-1);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->StraatItems.size(), 1u);
  EXPECT_EQ(s->StraatItems[0]->Stand, 0);
  b.pop_pijl_spiegel->trigger();
  EXPECT_TRUE(p->Spiegelen);
  EXPECT_EQ(s->StraatItems[0]->Stand, 1);
  // Reopened: the items show the arrow; unticking "Geselecteerd" clears
  // "Spiegelen" and the arrow leaves the route.
  b.pop_pijlPopup(p);
  EXPECT_TRUE(b.pop_pijl_spiegel->isChecked());
  b.pop_pijl_gesel->trigger();
  EXPECT_FALSE(b.pop_pijl_spiegel->isChecked());
  EXPECT_FALSE(b.pop_pijl_spiegel->isEnabled());
  EXPECT_FALSE(p->Bezet);
  EXPECT_FALSE(p->Spiegelen);
  EXPECT_TRUE(s->StraatItems.empty());
}

// "Verplaats naar tabblad": everything of the current page goes to the
// chosen page; that page's item is the only one enabled but the current.
TEST_F(OntwerpSeinStraat, PaginaVerplaatsNaarTabblad) {
  SchrijfBaanBestand([] {
    SchrijfBaan(Pagina("Een"));
    SchrijfBaan(Pagina("Twee"));
    SchrijfWiss(Wiss(10, "35", 5, "0,40,40,35"));
    SchrijfWiss(Wiss(11, "35", 6, "1,80,40,35"));
    SchrijfLijn(Lijn(1, 0, 38, 198));
    SchrijfLijn(Lijn(1, 1, 98, 198));
    SchrijfBaan(Tekst("Hallo", 0, 10, 10));
  });
  Tf_baan& b = Laad();
  b.SetSoortActie(u_f_baan::oaTekenen);
  b.tab_pagina->setCurrentIndex(0);
  b.pop_tabsetPopup();
  const QList<QAction*> items = b.mnu_verplaatstab->actions();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(platform::NaarAnsi(items[1]->text()), "Twee");
  EXPECT_FALSE(items[0]->isEnabled());
  EXPECT_TRUE(items[1]->isEnabled());
  bewaar->setEnabled(false);
  items[1]->trigger();
  EXPECT_TRUE(bewaar->isEnabled());
  EXPECT_FALSE(b.WisselObject(10)->IsOpPagina(0));
  EXPECT_TRUE(b.WisselObject(10)->IsOpPagina(1));
  EXPECT_TRUE(b.WisselObject(11)->IsOpPagina(1));
  EXPECT_EQ(b.ZoekLijnen(1)->Pagina, 1);
  ASSERT_EQ(b.Teksten.size(), 1u);
  EXPECT_EQ(b.Teksten[0]->Pagina, 1);
}

// A signal taking over another's definition gets that definition's set-up:
// its flags, aspects and description, no further outputs, number 0.
TEST_F(OntwerpSeinStraat, SeinNeemtDefinitieOver) {
  Tf_baan& b = Laad3();
  auto d = std::make_unique<u_varfil::TFileSein>();
  d->id = 7;
  d->oms = "Los voorsein";
  d->islosvoor = true;
  d->seinbeeld = {1, 2};
  d->plaatje[0] = "N2BRO0";
  u_varfil::LijstSein->Append("", std::move(d));
  u_f_baan::TSeinPlus* bron = b.MaakSein(0, 0, nullptr, "L", 7, nullptr, 300, 300);
  ASSERT_EQ(bron->Richting, 'L');
  auto* doel = static_cast<u_f_baan::TSeinPlus*>(b.WisselObject(30));
  ASSERT_TRUE(doel->HeeftMeerDanTweeStanden());
  doel->DrieStands = "B12|70012|0|0|0|0";
  doel->NeemSeinOver(bron);
  EXPECT_EQ(doel->SeinID, 7);
  EXPECT_TRUE(doel->IsLosVoorSein);
  EXPECT_FALSE(doel->HeeftMeerDanTweeStanden());
  EXPECT_EQ(doel->SeinOms, "Los voorsein");
  EXPECT_EQ(doel->DrieStands, "");
  EXPECT_EQ(doel->GeefUitgangNummer(1), 0);
  EXPECT_EQ(doel->Richting, 'L');
}

// Losing the focus commits an open text edit and gives the mouse its speed
// back.
TEST_F(OntwerpSeinStraat, FocusVerliesBewaartTekstEnMuis) {
  SchrijfBaanBestand([] {
    SchrijfBaan(Pagina("Een"));
    SchrijfBaan(Tekst("Oud", 0, 10, 10));
  });
  Tf_baan& b = Laad();
  b.show();
  b.SetSoortActie(u_f_baan::oaTekenen);
  ASSERT_EQ(b.Teksten.size(), 1u);
  b.OpenTekstEdit(b.Teksten[0]);
  b.edt_tekst->setText("Nieuw");
  b.MuisTraag = true;
  b.FormDeactivate();
  EXPECT_EQ(b.Teksten[0]->InvoerTekst, "Nieuw");
  EXPECT_FALSE(b.edt_tekst->isVisible());
  EXPECT_FALSE(b.MuisTraag);
}

// The two line colours as the drawing renders them; a window too small to
// read gives the display colours themselves.
TEST_F(OntwerpSeinStraat, LijnKleurenBijActiveren) {
  Tf_baan& b = Laad3();
  const uint32_t oud0 = u_varia::Kleuren[0], oud3 = u_varia::Kleuren[3];
  u_varia::Kleuren[3] = 0x0000FF;
  u_varia::Kleuren[0] = 0x00FF00;
  b.resize(1, 1);
  b.BepaalLijnKleuren();
  EXPECT_EQ(b.LijnKleurAan, 0x0000FFu);
  EXPECT_EQ(b.LijnKleurUit, 0x00FF00u);
  b.resize(300, 200);
  b.BepaalLijnKleuren();
  EXPECT_EQ(b.LijnKleurAan, 0x0000FFu);
  EXPECT_EQ(b.LijnKleurUit, 0x00FF00u);
  u_varia::Kleuren[0] = oud0;
  u_varia::Kleuren[3] = oud3;
}

}  // namespace

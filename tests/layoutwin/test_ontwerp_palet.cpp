// The palette of the tools window: samples dropped on the designer, the
// signal templates, the shift and turn buttons, the buffer-stop templates
// and the palette's colours.
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "Draaischijf.h"
#include "ansi.h"
#include "ontwerphulp.h"

namespace {

// Named one by one: a file-wide using-directive would reach the track-view
// tests that share this file's unity batch and have helpers of these names.
using ontwerphulp::OntwerpTest;
using u_f_baan::Tf_baan;
using u_varfilbaan::TFileWiss;

class OntwerpPalet : public OntwerpTest {
 protected:
  // One page with a turnout, a buffer stop and a signal; two signal
  // templates (the second faces the way its code says), decoder kinds.
  Tf_baan& Tekening() {
    SeinDefinitie(1, "N2BRO0", false);
    SeinDefinitie(2, "N3BRO1", false);
    u_varfil::LijstSein->Records(1)->oms = "Driebeeld";
    SchrijfBaanBestand([] {
      SchrijfBaan(ontwerphulp::Pagina("Een"));
      SchrijfWiss(ontwerphulp::Wiss(10, "35", 3, "0,40,40,35"));
      SchrijfWiss(ontwerphulp::Wiss(11, "BH", 0, "0,120,40,BH"));
      TFileWiss s = ontwerphulp::Wiss(30, "S1B00", 12, "0,40,100,B");
      s.SeinID = 1;
      SchrijfWiss(s);
    });
    Tf_baan& b = Laad();
    b.resize(800, 600);
    b.FormTool->FormShow();
    if (b.FormTool->DecoderCodes.empty()) {
      b.FormTool->DecoderCodes = {"0"};
      b.FormTool->DecoderNamen = {"Standaard"};
    }
    b.SetSoortActie(u_f_baan::oaTekenen);
    return b;
  }
  Wissels::TWissel* PaletWissel(const std::string& Type) {
    for (Wissels::TWissel* w : baan->FormTool->pal_wissels)
      if (w->WisselTypeString() == Type) return w;
    return nullptr;
  }
};

// Every sample makes its own kind of object; the selecting ones leave the new
// element active, and the sample is remembered for Ctrl+double click.
TEST_F(OntwerpPalet, ElkMonsterMaaktZijnSoort) {
  Tf_baan& b = Tekening();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  struct Geval {
    const char* Naam;
    QObject* Bron;
    std::function<size_t()> Aantal;
    bool Actief;   // the new element becomes the active one
  };
  const std::vector<Geval> gevallen = {
      {"wissel 46", PaletWissel("46"), [&] { return b.LijstMetWissels.size(); }, true},
      {"driewegwissel", PaletWissel("3"), [&] { return b.LijstMetWissels.size(); }, true},
      {"draaischijf", t.pal_draaischijf, [&] { return b.LijstMetWissels.size(); }, false},
      {"sein", t.sei_drag, [&] { return b.LijstMetSeinen.size(); }, true},
      {"stootblok", t.pal_stootblokken[1], [&] { return b.LijstMetStootblok.size(); }, true},
      {"ontkoppelrail", t.pal_ontkoppel[2], [&] { return b.LijstMetOntkoppel.size(); }, true},
      {"lijn", t.pbo_lijn, [&] { return b.LijnLijst.size(); }, false},
      {"handpunt", t.lbl_punthandstraat, [&] { return b.LijstMetHandPunt.size(); }, false},
      {"waar in blok", t.shp_waarinblok, [&] { return b.InBlokLijst.size(); }, false},
      {"schakelaar", t.sch_schakel, [&] { return b.LijstMetSchakels.size(); }, false},
      {"tekst", t.lbl_tekst, [&] { return b.Teksten.size(); }, false},
      {"perron", t.pal_perron, [&] { return b.LijstMetPerrons.size(); }, true},
      {"pijl", t.pal_pijl, [&] { return b.LijstMetPijlen.size(); }, true},
  };
  EXPECT_EQ(t.PaletBronnen().size(), 22u + 16u + 4u + 1u + 4u + 8u);
  int x = 40;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.Naam);
    ASSERT_NE(g.Bron, nullptr);
    EXPECT_TRUE(b.FormDragOver(g.Bron));
    const size_t voor = g.Aantal();
    b.FormDragDrop(g.Bron, x += 30, 300);
    EXPECT_EQ(g.Aantal(), voor + 1);
    EXPECT_EQ(b.LaatstePaletBron.data(), g.Bron);
    auto* e = dynamic_cast<Wissels::TWisselPre*>(b.ActSeinWisselBlok);
    if (g.Actief) {
      ASSERT_NE(e, nullptr);
      EXPECT_TRUE(e->Geselecteerd);
    }
  }
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
  // The kinds the samples carry.
  EXPECT_EQ(static_cast<Wissels::TWissel*>(b.LijstMetWissels[1])->WisselTypeString(), "46");
  EXPECT_EQ(static_cast<Wissels::TWissel*>(b.LijstMetWissels[2])->WisselType, Wissels::wtDrieweg);
  EXPECT_EQ(b.LijstMetStootblok.back()->Richting, t.pal_stootblokken[1]->Richting);
  EXPECT_EQ(b.LijstMetOntkoppel.back()->OntkoppelTypeString(), "O3");
}

TEST_F(OntwerpPalet, SlepenAlleenInTekenmodusEnVanuitHetPalet) {
  Tf_baan& b = Tekening();
  Wissels::TWissel* monster = PaletWissel("35");
  EXPECT_TRUE(b.FormDragOver(monster));
  // An element of the drawing is no sample, nor is nothing.
  EXPECT_FALSE(b.FormDragOver(b.LijstMetWissels.front()));
  EXPECT_FALSE(b.FormDragOver(nullptr));
  const size_t voor = b.LijstMetWissels.size();
  b.FormDragDrop(b.LijstMetWissels.front(), 200, 200);
  EXPECT_EQ(b.LijstMetWissels.size(), voor);
  b.SetSoortActie(u_f_baan::oaWissel);
  EXPECT_FALSE(b.FormDragOver(monster));
}

// Without decoder kinds a switchable sample only shows the error; a buffer
// stop, platform or arrow is still made.
TEST_F(OntwerpPalet, ZonderFunctiedecodersGeenSchakelbaarElement) {
  Tf_baan& b = Tekening();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  t.DecoderCodes.clear();
  for (QObject* bron : std::initializer_list<QObject*>{PaletWissel("13"), t.pal_draaischijf, t.sei_drag,
                                                       t.pal_ontkoppel[0], t.sch_schakel}) {
    vanger.berichten.clear();
    const size_t w = b.LijstMetWissels.size(), s = b.LijstMetSeinen.size(), o = b.LijstMetOntkoppel.size(),
                 c = b.LijstMetSchakels.size();
    b.FormDragDrop(bron, 200, 200);
    ASSERT_EQ(vanger.berichten.size(), 1u);
    EXPECT_EQ(vanger.berichten[0].tekst, "Er zijn nog geen functiedecoders gedefinieerd!");
    EXPECT_EQ(vanger.berichten[0].soort, platform::BerichtSoort::Fout);
    EXPECT_EQ(b.LijstMetWissels.size() + b.LijstMetSeinen.size() + b.LijstMetOntkoppel.size() +
                  b.LijstMetSchakels.size(),
              w + s + o + c);
  }
  const size_t stoot = b.LijstMetStootblok.size(), perron = b.LijstMetPerrons.size(), pijl = b.LijstMetPijlen.size();
  b.FormDragDrop(t.pal_stootblokken[0], 200, 200);
  b.FormDragDrop(t.pal_perron, 260, 200);
  b.FormDragDrop(t.pal_pijl, 320, 200);
  EXPECT_EQ(b.LijstMetStootblok.size(), stoot + 1);
  EXPECT_EQ(b.LijstMetPerrons.size(), perron + 1);
  EXPECT_EQ(b.LijstMetPijlen.size(), pijl + 1);
}

TEST_F(OntwerpPalet, DropOpRasterEnSeinNietMeerOpRaster) {
  Tf_baan& b = Tekening();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  t.chk_raster->setChecked(true);
  const int g = b.GetGridSize();
  ASSERT_GT(g, 0);
  b.FormDragDrop(PaletWissel("13"), 203, 307);
  Wissels::TWisselPre* w = b.LijstMetWissels.back();
  EXPECT_TRUE(w->OpRaster);
  b.FormDragDrop(t.sei_drag, 403, 307);
  EXPECT_FALSE(b.LijstMetSeinen.back()->OpRaster);
  b.FormDragDrop(t.pal_perron, 503, 307);
  EXPECT_FALSE(b.LijstMetPerrons.back()->OpRaster);
  b.FormDragDrop(t.shp_waarinblok, 203, 407);
  EXPECT_EQ(b.InBlokLijst.back()->MidLeft % g, 0);
  EXPECT_EQ(b.InBlokLijst.back()->MidTop % g, 0);
}

// The palette signal follows the chosen template and orientation; a drop
// makes a signal of that definition facing that way.
TEST_F(OntwerpPalet, SeinSjabloonEnRichting) {
  Tf_baan& b = Tekening();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  ASSERT_EQ(t.cmb_seinen->count(), 2);
  EXPECT_TRUE(t.cmb_seinen->isEnabled());
  EXPECT_EQ(t.cmb_seinen->currentIndex(), 0);
  EXPECT_EQ(t.sei_drag->SeinID, 1);
  struct Geval {
    int Sjabloon, Richting;
    const char* Code;
  };
  for (const Geval& g : {Geval{1, 1, "N3RRO1"}, Geval{0, 2, "N2ORO0"}, Geval{1, 3, "N3LRO1"}, Geval{0, 0, "N2BRO0"}}) {
    SCOPED_TRACE(g.Code);
    t.cmb_seinen->setCurrentIndex(g.Sjabloon);
    t.cmb_seinricht->setCurrentIndex(g.Richting);
    t.WijzigDragSein();
    EXPECT_EQ(t.GeefNieuwSeinType(), g.Code);
    EXPECT_EQ(t.sei_drag->SeinID, g.Sjabloon + 1);
    EXPECT_EQ(t.sei_drag->Richting, g.Code[2]);
    EXPECT_EQ(t.GeefNieuwSeinId(), g.Sjabloon + 1);
  }
  EXPECT_EQ(platform::NaarAnsi(t.sei_drag->toolTip()), "Proefsein");
  t.cmb_seinen->setCurrentIndex(1);
  t.cmb_seinricht->setCurrentIndex(1);
  t.WijzigDragSein();
  b.FormDragDrop(t.sei_drag, 300, 300);
  u_f_baan::TSeinPlus* s = b.LijstMetSeinen.back();
  EXPECT_EQ(s->SeinID, 2);
  EXPECT_EQ(s->Richting, 'R');
  const int i = s->ZoekPagina(0);
  ASSERT_GE(i, 0);
  EXPECT_EQ(s->Plaatsingen[static_cast<size_t>(i) + 3], "R");
}

// A template code whose sixth character is no digit: one message naming the
// template, and the palette signal stays as it was.
TEST_F(OntwerpPalet, OngeldigeSjablooncodeHoudtPaletSein) {
  Tf_baan& b = Tekening();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  u_varfil::LijstSein->Records(1)->plaatje[0] = "N3BROx";
  t.VulSeinSjablonen();
  t.cmb_seinen->setCurrentIndex(0);
  t.WijzigDragSein();
  ASSERT_EQ(t.sei_drag->SeinID, 1);
  const char richting = t.sei_drag->Richting;
  vanger.berichten.clear();
  t.cmb_seinen->setCurrentIndex(1);
  t.WijzigDragSein();
  ASSERT_EQ(vanger.berichten.size(), 1u);
  EXPECT_NE(vanger.berichten[0].tekst.find("Driebeeld"), std::string::npos) << vanger.berichten[0].tekst;
  EXPECT_EQ(t.sei_drag->SeinID, 1);
  EXPECT_EQ(t.sei_drag->Richting, richting);
  // A short code cannot take the orientation letter: it is used as it is.
  u_varfil::LijstSein->Records(1)->plaatje[0] = "N3";
  t.VulSeinSjablonen();
  t.cmb_seinen->setCurrentIndex(1);
  t.cmb_seinricht->setCurrentIndex(2);
  EXPECT_EQ(t.GeefNieuwSeinType(), "N3");
}

TEST_F(OntwerpPalet, SjablonenUitDeInstellingen) {
  // A saved template beyond the list leaves none chosen; no SEIN records
  // leave the list disabled.
  Tekening();
  u_f_bntl::Tf_bntl& t = *baan->FormTool;
  u_varia::IniFile->WriteString("Toolbars", "defsein", "7");
  t.VulSeinSjablonen();
  EXPECT_EQ(t.cmb_seinen->currentIndex(), -1);
  EXPECT_EQ(t.GeefNieuwSeinId(), -1);
  u_varia::IniFile->WriteString("Toolbars", "defsein", "1");
  t.VulSeinSjablonen();
  EXPECT_EQ(t.cmb_seinen->currentIndex(), 1);
  u_varfil::LijstSein->Clear();
  t.VulSeinSjablonen();
  EXPECT_FALSE(t.cmb_seinen->isEnabled());
  EXPECT_EQ(t.GeefNieuwSeinType(), "");
}

// Each shift button moves the active turnout one grid step its way; with
// "all" down the whole page moves and the selection is cleared.
TEST_F(OntwerpPalet, SchuifKnoppen) {
  Tf_baan& b = Tekening();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  t.chk_raster->setChecked(true);
  const int g = b.GetGridSize();
  Wissels::TWisselPre* w = b.LijstMetWissels.front();
  struct Geval {
    QPushButton* Knop;
    int dx, dy;
  };
  const Geval gevallen[] = {{t.spb_links, -1, 0},     {t.spb_rechts, 1, 0},       {t.spb_hoger, 0, -1},
                            {t.spb_lager, 0, 1},      {t.spb_linkshoger, -1, -1}, {t.spb_rechtshoger, 1, -1},
                            {t.spb_linkslager, -1, 1}, {t.spb_rechtslager, 1, 1}};
  for (const Geval& k : gevallen) {
    SCOPED_TRACE(k.Knop->objectName().toStdString());
    b.ClearItems();
    b.ActSeinWisselBlok = w;
    w->ZetGeselecteerd(true);
    const QPoint voor = w->pos();
    k.Knop->click();
    EXPECT_EQ(w->pos(), voor + QPoint(k.dx * g, k.dy * g));
  }
  b.ActSeinWisselBlok = w;
  t.but_all->setChecked(true);
  const QPoint sein = b.LijstMetSeinen.front()->pos();
  t.spb_rechts->click();
  EXPECT_EQ(b.ActSeinWisselBlok, nullptr);
  EXPECT_EQ(b.LijstMetSeinen.front()->pos().x(), sein.x() + g);
  // The buttons are enabled only while drawing.
  b.SetSoortActie(u_f_baan::oaSeinen);
  EXPECT_FALSE(t.spb_links->isEnabled());
  EXPECT_FALSE(t.spb_seinrechts->isEnabled());
  b.SetSoortActie(u_f_baan::oaTekenen);
  EXPECT_TRUE(t.spb_links->isEnabled());
}

TEST_F(OntwerpPalet, SeinDraaien) {
  Tf_baan& b = Tekening();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  u_f_baan::TSeinPlus* s = b.LijstMetSeinen.front();
  struct Geval {
    bool Rechts;
    char Van, Naar;
  };
  for (const Geval& g : {Geval{true, 'B', 'R'}, Geval{true, 'L', 'B'}, Geval{false, 'B', 'L'}, Geval{false, 'O', 'R'}}) {
    SCOPED_TRACE(std::string(1, g.Van) + (g.Rechts ? " rechts" : " links"));
    s->SetSeinTypeString(std::string(1, g.Van));
    b.ActSeinWisselBlok = s;
    bewaar->setEnabled(false);
    (g.Rechts ? t.spb_seinrechts : t.spb_seinlinks)->click();
    EXPECT_EQ(s->Richting, g.Naar);
    EXPECT_EQ(s->Plaatsingen[static_cast<size_t>(s->ZoekPagina(0)) + 3], std::string(1, g.Naar));
    EXPECT_TRUE(bewaar->isEnabled());
  }
  // A letter that is no orientation changes nothing and marks nothing.
  s->SetSeinTypeString("X");
  bewaar->setEnabled(false);
  t.spb_seinrechts->click();
  EXPECT_EQ(s->Richting, 'X');
  EXPECT_FALSE(bewaar->isEnabled());
  // No signal being edited: nothing turns.
  b.ActSeinWisselBlok = b.LijstMetWissels.front();
  t.spb_seinrechts->click();
  EXPECT_FALSE(bewaar->isEnabled());
}

TEST_F(OntwerpPalet, StootblokSjabloonMetCtrl) {
  Tf_baan& b = Tekening();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  Wissels::TStootBlok* bewerkt = b.LijstMetStootblok.front();
  Wissels::TStootBlok* sjabloon = t.pal_stootblokken[3];
  ASSERT_NE(bewerkt->Richting, sjabloon->Richting);
  // Ctrl without a buffer stop being edited starts a drag.
  b.ClearItems();
  EXPECT_TRUE(t.StootBlokMouseDown(sjabloon, Qt::LeftButton, Qt::ControlModifier));
  b.ActSeinWisselBlok = bewerkt;
  EXPECT_TRUE(t.StootBlokMouseDown(sjabloon, Qt::LeftButton, Qt::NoModifier));
  bewaar->setEnabled(false);
  EXPECT_FALSE(t.StootBlokMouseDown(sjabloon, Qt::LeftButton, Qt::ControlModifier));
  EXPECT_EQ(bewerkt->Richting, sjabloon->Richting);
  EXPECT_TRUE(bewaar->isEnabled());
  // Outside the drawing mode nothing happens.
  b.SetSoortActie(u_f_baan::oaStootBlok);
  EXPECT_FALSE(t.StootBlokMouseDown(sjabloon, Qt::LeftButton, Qt::NoModifier));
}

TEST_F(OntwerpPalet, CtrlDubbelklikHerhaaltLaatsteMonster) {
  Tf_baan& b = Tekening();
  b.show();
  b.FormDragDrop(b.FormTool->pal_pijl, 100, 300);
  const size_t voor = b.LijstMetPijlen.size();
  QTest::mouseDClick(&b, Qt::LeftButton, Qt::ControlModifier, QPoint(400, 420));
  ASSERT_EQ(b.LijstMetPijlen.size(), voor + 1);
  // Without Ctrl a double click makes nothing.
  QTest::mouseDClick(&b, Qt::LeftButton, Qt::NoModifier, QPoint(500, 420));
  EXPECT_EQ(b.LijstMetPijlen.size(), voor + 1);
}

TEST_F(OntwerpPalet, KleurenEnHints) {
  const uint32_t oud0 = u_varia::Kleuren[0], oud8 = u_varia::Kleuren[8];
  u_varia::KleurTl = 1;
  u_varia::Kleuren[0] = 0x112233;
  u_varia::Kleuren[8] = 0x445566;
  Tf_baan& b = Tekening();
  u_f_bntl::Tf_bntl& t = *b.FormTool;
  EXPECT_EQ(t.pbo_lijn->Dikte, 3);
  EXPECT_EQ(t.pbo_lijn->Kleur, 0x112233u);
  EXPECT_EQ(t.shp_waarinblok->Kleur, 0x445566u);
  EXPECT_EQ(t.shp_waarinblok->width(), 7);
  EXPECT_EQ(t.pal_stootblokken[0]->LijnDikte, 3);
  EXPECT_EQ(t.pal_stootblokken[0]->Kleur, 0x112233u);
  EXPECT_EQ(PaletWissel("35")->LijnDikte, 3);
  struct Geval {
    const char* Type;
    const char* Hint;
  };
  for (const Geval& g : {Geval{"13", "Normale wissel (rechtdoor: horizontaal)"},
                         Geval{"54", "Normale wissel (rechtdoor: verticaal)"},
                         Geval{"35", "Normale wissel (rechtdoor: diagonaal)"}, Geval{"7", "Driewegwissel"},
                         Geval{"C", "Engelse wissel (1 aandrijving)"}, Geval{"F", "Vaste engelse wissel"},
                         Geval{"J", "Hulpstuk dubbele overloop"}, Geval{"Y", "Engelse wissel (2 aandrijvingen)"}}) {
    SCOPED_TRACE(g.Type);
    ASSERT_NE(PaletWissel(g.Type), nullptr);
    EXPECT_EQ(PaletWissel(g.Type)->Hint, g.Hint);
  }
  EXPECT_EQ(t.pal_ontkoppel[0]->Hint, "Ontkoppelrail");
  EXPECT_EQ(t.pal_draaischijf->Hint, "Draaischijf");
  u_varia::Kleuren[0] = oud0;
  u_varia::Kleuren[8] = oud8;
}

}  // namespace

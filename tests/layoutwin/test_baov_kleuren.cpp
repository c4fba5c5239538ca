// The diagram and the colour scheme: a scheme read and applied reaches the
// turnouts, uncouplers, buffer stops, block panels and the view's
// background on screen; the texts linked to a block show its locomotive and
// take its colours.
#include <QPalette>
#include <algorithm>
#include <memory>

#include "baovhulp.h"
#include "inifile.h"
#include "u_f_mdi_kleuren.h"
#include "u_kleurenschema.h"
#include "u_lok_rij.h"
#include "u_varrdn_blokbeeld.h"

using namespace baovhulp;
using u_f_baov::Tf_baov;
using u_f_baov::TTekst;

namespace {

namespace vk = u_varia;

// Reading and applying a scheme writes into process-wide tables of u_varia, so the fixture copies
// them before a test and puts them back afterwards. Without that, the colours of one test would
// leak into the next.
class BaovKleuren : public BaovTest {
 protected:
  void SetUp() override {
    BaovTest::SetUp();
    std::copy(std::begin(vk::TekstKleuren), std::end(vk::TekstKleuren), looks_);
    std::copy(std::begin(vk::Kleuren), std::end(vk::Kleuren), kleuren_);
    tl_ = vk::KleurTl;
    ibg_ = vk::KleurIbg;
    kl_ = vk::KleurKl;
    lokNr_ = vk::ToonLokNr;
    ontkoppel_ = vk::EcosOntkoppel;
  }
  void TearDown() override {
    // A test's locomotive is a local of that test and is already destroyed here, so the blocks
    // have to let go of it before the base teardown runs.
    for (auto* b : mdi->Blokken) b->Lok = nullptr;
    BaovTest::TearDown();
    std::copy(std::begin(looks_), std::end(looks_), vk::TekstKleuren);
    std::copy(std::begin(kleuren_), std::end(kleuren_), vk::Kleuren);
    vk::KleurTl = tl_;
    vk::KleurIbg = ibg_;
    vk::KleurKl = kl_;
    vk::ToonLokNr = lokNr_;
    vk::EcosOntkoppel = ontkoppel_;
    // Not saved in SetUp: the digital system goes back to the fixed value 0.
    vk::DigitaalSysteem = 0;
  }

  // Reads a scheme of a settings file into the program's tables.
  void LeesSchema(const std::string& inhoud, const std::string& naam) {
    platform::TIniFile ini(map_.Schrijf("zorv.ini", inhoud));
    // The name picks the section: "avond" reads "[Kleuren-avond]". The values land straight in the
    // global tables, and the test then calls PasKleurenToe to pass them on.
    mdi->Kleurenschemas().LeesKleurenschema(&ini, naam, vk::TekstKleuren, vk::Kleuren, vk::KleurTl, vk::KleurIbg,
                                            vk::KleurKl);
  }

  // A text of the layout file linked to block 10.
  static TFileBaan BlokTekst(int blokTekst, int blokKleur, bool huidig = false, bool stil = false) {
    // The link goes by block id, so a test has to make block 10 itself. "vast" and font colour
    // 0x123456 are markers: seeing them later means that the text kept its own caption or colour.
    TFileBaan t;
    t.Soort = "L";
    t.Tekst = "vast";
    t.Left = 10;
    t.Top = 40;
    t.BlokID = 10;
    t.BlokText = static_cast<uint8_t>(blokTekst);
    t.BlokColor = static_cast<uint8_t>(blokKleur);
    t.BlokHuidig = huidig;
    t.LocStaatStil = stil;
    t.FontKleur = 0x123456;
    return t;
  }

  platform::BerichtVanger vanger;

 private:
  std::string looks_[vk::AantalTekstKleuren];
  uint32_t kleuren_[vk::AantalKleuren] = {};
  uint8_t tl_ = 0;
  int32_t ibg_ = 0;
  bool kl_ = true, lokNr_ = true;
  int ontkoppel_ = 0;
};

TEST_F(BaovKleuren, ASchemeAppliedReachesTheElementsPanelsAndBackground) {
  u_varrdn::TBlok* blok = Blok(10, 1, 100, 100);
  SchrijfBaan([] {
    // The codes decide which element is built: "13" gives the TWissel, "O1" the TOntkoppel and
    // "BH" the TStootBlok looked up below.
    SchrijfWiss(Wiss(1, "13", 1, "0,20,20,"));
    SchrijfWiss(Wiss(2, "O1", 5, "0,60,20,"));
    SchrijfWiss(Wiss(3, "BH", 0, "0,90,20,"));
  });
  Tf_baov& b = Bouw();
  b.resize(300, 200);
  u_varrdn::TBlokPaneel* paneel = blok->MaakPaneel(&b);
  ASSERT_NE(paneel, nullptr);
  // Set after the diagram was built, so the 1750 checked on the uncoupler can only have come from
  // applying the scheme.
  vk::DigitaalSysteem = 10;
  vk::EcosOntkoppel = 1750;

  // The line colours have different values, so two swapped keys show up: lv=1 gives Color, lr=2
  // ColorStand, lg=3 ColorBezet, and lb=7 is seen on the uncoupler. Colours keep red in the lowest
  // byte: ba=32768 is 0x008000, green 128, and the 255 that opens "pv" is pure red.
  LeesSchema(
      "[Kleuren-avond]\ni-tl=1\nlv=1\nlb=7\nlg=3\nlbb=4\nlc=5\nld=6\nlr=2\nba=32768\n"
      "pv=255,65535,2,3,1\n",
      "avond");
  mdi->Kleurenschemas().PasKleurenToe();

  auto* wissel = Van<Wissels::TWissel>(b).at(0);
  EXPECT_EQ(wissel->Color, 1u);
  EXPECT_EQ(wissel->ColorStand, 2u);
  EXPECT_EQ(wissel->ColorBezet, 3u);
  EXPECT_EQ(wissel->ColorBezetBezet, 4u);
  EXPECT_EQ(wissel->ColorClaim, 5u);
  EXPECT_EQ(wissel->ColorDefect, 6u);
  EXPECT_EQ(wissel->LijnDikte, 3) << "\"i-tl\" plus 2";
  auto* ontkoppel = Van<Wissels::TOntkoppel>(b).at(0);
  EXPECT_EQ(ontkoppel->KleurLijn, 1u);
  EXPECT_EQ(ontkoppel->KleurVrij, 3u);
  EXPECT_EQ(ontkoppel->KleurBezet, 7u);
  EXPECT_EQ(ontkoppel->StandaardTijd, 1750) << "the view's elements take the energize settings too";
  auto* stoot = Van<Wissels::TStootBlok>(b).at(0);
  EXPECT_EQ(stoot->Kleur, 1u);
  EXPECT_EQ(stoot->LijnDikte, 3);

  // On screen: the free block's panel in its new look, the background in "ba".
  EXPECT_EQ(b.palette().color(QPalette::Window), QColor(0, 128, 0));
  EXPECT_EQ(paneel->StijlWaarden().Kleur, 255u);
  EXPECT_EQ(paneel->StijlWaarden().BevelBinnen, 2) << "stored 3: raised";
  EXPECT_EQ(paneel->StijlWaarden().BevelBuiten, 1) << "stored 1: lowered";
  // Grabbing renders the widget, so these checks cover the painted result and not just the stored
  // style. The sample lies six pixels inside the panel's left edge, at half its height.
  const QImage beeld = b.grab().toImage();
  EXPECT_EQ(beeld.pixelColor(paneel->x() + 6, paneel->geometry().center().y()), QColor(255, 0, 0));
  EXPECT_EQ(beeld.pixelColor(5, 5), QColor(0, 128, 0));
}

TEST_F(BaovKleuren, BlocksTakeTheLocoNumberSettingWhenTheColoursAreApplied) {
  u_varrdn::TBlok* blok = Blok(10, 1);
  SchrijfBaan([] {});
  Bouw();
  // Both values are tried, because a block that ignored the setting would still match one of them
  // by its default.
  for (bool toon : {false, true}) {
    vk::ToonLokNr = toon;
    mdi->Kleurenschemas().PasKleurenToe();
    EXPECT_EQ(blok->ToonLokNummer, toon);
  }
}

TEST_F(BaovKleuren, TextsLinkedToABlockShowItsLocomotive) {
  u_varrdn::TBlok* blok = Blok(10, 1);
  u_varrdn::TBlok* ander = Blok(11, 2);
  SchrijfBaan([] {
    u_varfilbaan::SchrijfBaan(BlokTekst(0, 0));               // 0: its own text
    u_varfilbaan::SchrijfBaan(BlokTekst(1, 0));               // 1: short name
    u_varfilbaan::SchrijfBaan(BlokTekst(2, 0));               // 2: address
    u_varfilbaan::SchrijfBaan(BlokTekst(3, 0));               // 3: name and address
    u_varfilbaan::SchrijfBaan(BlokTekst(9, 0));               // 9 and above: short name
    u_varfilbaan::SchrijfBaan(BlokTekst(6, 0));               // 4..8: the refresh's value
    u_varfilbaan::SchrijfBaan(BlokTekst(1, 0, true));         // only in the loco's current block
    u_varfilbaan::SchrijfBaan(BlokTekst(1, 0, false, true));  // only while the loco stands still
  });
  Tf_baov& b = Bouw();
  // The texts come in the order of the rows written above; the expected lists below rely on that
  // index.
  ASSERT_EQ(b.Teksten.size(), 8u);
  auto lok = std::make_unique<u_lok::TLokRij>();
  lok->KorteNaam = "ICE";
  lok->DecoderAdres = 12;
  lok->NaamAdres = "ICE 4 (12)";
  lok->HuidigBlok = blok;
  blok->Lok = lok.get();

  struct Geval {
    const char* naam;
    std::function<void()> zet;
    // Changes the state before the check; the expected captions that follow are indexed like
    // Teksten.
    std::vector<std::string> teksten;
  };
  // The cases share one locomotive and block and build on each other. Running sets Stap to 5,
  // which empties just the last text; the third case puts Stap back to 0 before moving the current
  // block, so that now text 6 alone is empty. The case without a locomotive comes last because
  // nothing links it again.
  const Geval gevallen[] = {
      {"loco standing in its block", [] {}, {"vast", "ICE", "12", "ICE 4 (12)", "ICE", "vast", "ICE", "ICE"}},
      {"loco running", [&] { lok->Stap = 5; }, {"vast", "ICE", "12", "ICE 4 (12)", "ICE", "vast", "ICE", ""}},
      {"loco's current block is another",
       [&] {
         lok->Stap = 0;
         lok->HuidigBlok = ander;
       },
       {"vast", "ICE", "12", "ICE 4 (12)", "ICE", "vast", "", "ICE"}},
      // Every kind but 0 is cleared; the refresh gives 4..8 their values again.
      {"no loco", [&] { blok->Lok = nullptr; }, {"vast", "", "", "", "", "", "", ""}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    g.zet();
    // The message the block's repaint sends each of its texts.
    for (TTekst* t : b.Teksten) platform::SendMessage(t, u_varrdn::WM_BlokTekst, 0);
    for (size_t i = 0; i < g.teksten.size(); ++i) EXPECT_EQ(b.Teksten[i]->Caption, g.teksten[i]) << "text " << i;
  }
}

TEST_F(BaovKleuren, TextsLinkedToABlockTakeItsColoursByTheirColourKind) {
  u_varrdn::TBlok* blok = Blok(10, 1);
  SchrijfBaan([] {
    // Text kind 0 leaves the caption alone, so these five texts differ in their colour kind only.
    for (int kleur = 0; kleur <= 4; ++kleur) u_varfilbaan::SchrijfBaan(BlokTekst(0, kleur));
  });
  Tf_baov& b = Bouw();
  ASSERT_EQ(b.Teksten.size(), 5u);
  // The first number is the background, 255 or red, and the second the font, 65280 = 0x00FF00 or
  // green.
  vk::TekstKleuren[5] = "255,65280,1,1,2";
  // A marker background: a text that still has it after the message did not take the block's
  // colour.
  for (TTekst* t : b.Teksten) t->SetBackColor(0xABCDEF);
  for (TTekst* t : b.Teksten) platform::SendMessage(t, u_varrdn::WM_BlokTekst, 5);
  const QColor eigen = platform::NaarQColor(0x123456), font = QColor(0, 255, 0);
  // Indexed by colour kind: 0 takes nothing, 1 the font, 2 the background, 3 both, and 4 the font
  // again.
  const struct {
    uint32_t achter;
    QColor tekst;
  } verwacht[] = {{0xABCDEF, eigen}, {0xABCDEF, font}, {255, eigen}, {255, font}, {0xABCDEF, font}};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE("colour kind " + std::to_string(i));
    EXPECT_EQ(b.Teksten[i]->BackColor, verwacht[i].achter);
    EXPECT_EQ(b.Teksten[i]->palette().color(QPalette::WindowText), verwacht[i].tekst);
  }

  // A block's repaint reaches its texts: the claimed block's look 5.
  for (TTekst* t : b.Teksten) t->SetBackColor(0xABCDEF);
  // A claim without a locomotive is enough for status 5. The backgrounds were reset just before,
  // so the red on text 2 must come from this repaint and not from the messages sent earlier.
  blok->Claims = {"7"};
  blok->ToonStatus();
  EXPECT_EQ(blok->StatusIndex, 5);
  EXPECT_EQ(b.Teksten[2]->BackColor, 255u);
}

}  // namespace

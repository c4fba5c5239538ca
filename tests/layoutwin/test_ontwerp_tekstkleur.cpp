// The colours of the designer's texts: a text that follows its block's
// colours shows them as a free block has them (on screen and in what is
// saved), and a new text starts in those colours unless a format was copied.
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPalette>

#include "ansi.h"
#include "kleur.h"
#include "ontwerphulp.h"
#include "u_f_text.h"

namespace {

using namespace ontwerphulp;
using u_f_baan::Tf_baan;
using u_f_baan::TTekst;

constexpr uint32_t kEigenFont = 0x123456, kEigenAchter = 0xABCDEF;
// The free block's look: red panel (255), green font (65280).
constexpr uint32_t kVrijAchter = 255, kVrijFont = 65280;

class OntwerpTekstKleur : public OntwerpTest {
 protected:
  void SetUp() override {
    OntwerpTest::SetUp();
    vrij_ = u_varia::TekstKleuren[0];
    u_varia::TekstKleuren[0] = "255,65280,1,2,3";
  }
  void TearDown() override {
    OntwerpTest::TearDown();
    u_varia::TekstKleuren[0] = vrij_;
  }

  // A text of block 1 with its own colours, on a background, in a font
  // whose strokes are wide enough to hold pixels of the pure colour.
  static TFileBaan BlokTekst(uint8_t blokKleur, int boven) {
    TFileBaan r = Tekst("III", 0, 20, boven);
    r.BlokID = 101;
    r.BlokColor = blokKleur;
    r.Back = true;
    r.FontKleur = static_cast<int32_t>(kEigenFont);
    r.BackColor = static_cast<int32_t>(kEigenAchter);
    r.FontGrootte = 20;
    r.Bold = true;
    return r;
  }

  static bool HeeftPixel(const QImage& Beeld, const QColor& Kleur) {
    for (int y = 0; y < Beeld.height(); ++y)
      for (int x = 0; x < Beeld.width(); ++x)
        if (Beeld.pixelColor(x, y) == Kleur) return true;
    return false;
  }

 private:
  std::string vrij_;
};

TEST_F(OntwerpTekstKleur, BlokTekstToontDeKleurenVanEenVrijBlok) {
  SchrijfBlokken([] { SchrijfBlok(Blok(101, 1)); });
  SchrijfBaanBestand([] {
    SchrijfBaan(Pagina("Een", true));
    for (uint8_t k = 0; k <= 3; ++k) SchrijfBaan(BlokTekst(k, 20 + 60 * k));
  });
  Tf_baan& b = Laad();
  b.resize(300, 300);
  b.show();
  ASSERT_EQ(b.Teksten.size(), 4u);

  const struct {
    uint32_t font, achter;
  } verwacht[] = {
      {kEigenFont, kEigenAchter},  // 0 "N.v.t.": its own colours
      {kVrijFont, kEigenAchter},   // 1 "Tekstkleur"
      {kEigenFont, kVrijAchter},   // 2 "Achtergrondkleur"
      {kVrijFont, kVrijAchter},    // 3 "Tekst- en achtergrondkleur"
  };
  for (size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE("BlokColor " + std::to_string(k));
    TTekst* t = b.Teksten[k];
    ASSERT_EQ(t->BlokColor, k);
    EXPECT_EQ(t->FontKleur, verwacht[k].font);
    EXPECT_EQ(t->BackColor, verwacht[k].achter);
    // On screen: the background inside the border, and the font's strokes.
    const QImage beeld = t->grab().toImage();
    EXPECT_EQ(beeld.pixelColor(2, 2), platform::NaarQColor(verwacht[k].achter));
    EXPECT_TRUE(HeeftPixel(beeld, platform::NaarQColor(verwacht[k].font)));
    const uint32_t ander = verwacht[k].font == kVrijFont ? kEigenFont : kVrijFont;
    EXPECT_FALSE(HeeftPixel(beeld, platform::NaarQColor(ander)));
  }

  // Saved as shown: the font colour is field 9, the background field 18.
  Bewaar();
  std::vector<std::string> regels;
  for (const std::string& r : Regels("BAAN"))
    if (r.rfind("BAAN\tL\t", 0) == 0) regels.push_back(r);
  ASSERT_EQ(regels.size(), 4u);
  for (size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE("BlokColor " + std::to_string(k));
    const std::vector<std::string> v = platform::Splits(regels[k], '\t');
    ASSERT_GT(v.size(), 20u);
    EXPECT_EQ(v[9], std::to_string(verwacht[k].font));
    EXPECT_EQ(v[18], std::to_string(verwacht[k].achter));
    EXPECT_EQ(v[20], std::to_string(k));
  }
}

TEST_F(OntwerpTekstKleur, NieuweTekstKrijgtDeKleurenVanEenVrijBlokOfDeGekopieerdeOpmaak) {
  SchrijfBaanBestand([] {
    SchrijfBaan(Pagina("Een", true));
    SchrijfBaan(BlokTekst(0, 20));
  });
  Tf_baan& b = Laad();
  b.SetSoortActie(u_f_baan::oaTekenen);

  TTekst* nieuw = b.MaakTekst(0, nullptr, nullptr, 100, 40);
  ASSERT_NE(nieuw, nullptr);
  EXPECT_EQ(nieuw->InvoerTekst, "Tekst");
  EXPECT_EQ(nieuw->FontKleur, kVrijFont);
  EXPECT_EQ(nieuw->BackColor, kVrijAchter);
  EXPECT_EQ(nieuw->palette().color(QPalette::WindowText), platform::NaarQColor(kVrijFont));

  // A copy of a text without a copied format starts in those colours too.
  TTekst* kopie = b.MaakTekst(0, b.Teksten[0], nullptr, 140, 40);
  ASSERT_NE(kopie, nullptr);
  EXPECT_EQ(kopie->InvoerTekst, "III");
  EXPECT_EQ(kopie->FontKleur, kVrijFont);
  EXPECT_EQ(kopie->BackColor, kVrijAchter);

  // With a copied format the new text takes that format's colours.
  b.GekopieerdeOpmaak = b.Teksten[0];
  TTekst* opgemaakt = b.MaakTekst(0, nullptr, nullptr, 180, 40);
  ASSERT_NE(opgemaakt, nullptr);
  EXPECT_EQ(opgemaakt->FontKleur, kEigenFont);
  EXPECT_EQ(opgemaakt->BackColor, kEigenAchter);
  EXPECT_TRUE(opgemaakt->Back);
}

// The properties dialog: its preview shows the colours the chosen BlokColor
// gives, and OK leaves the text showing (and saving) exactly those.
TEST_F(OntwerpTekstKleur, EigenschappenPasDeBlokKleurenToeInVoorbeeldEnTekst) {
  SchrijfBlokken([] { SchrijfBlok(Blok(101, 1)); });
  SchrijfBaanBestand([] {
    SchrijfBaan(Pagina("Een", true));
    TFileBaan r = BlokTekst(0, 20);
    r.ToonTekstVan = 1;   // "Blok": the colour choice is open
    SchrijfBaan(r);
  });
  Tf_baan& b = Laad();
  b.resize(300, 300);
  b.show();
  b.SetSoortActie(u_f_baan::oaTekenen);
  ASSERT_EQ(b.Teksten.size(), 1u);
  TTekst* t = b.Teksten[0];

  const struct {
    uint32_t font, achter;
  } verwacht[] = {
      {kEigenFont, kEigenAchter},  // 0 "N.v.t."
      {kVrijFont, kEigenAchter},   // 1 "Tekstkleur"
      {kEigenFont, kVrijAchter},   // 2 "Achtergrondkleur"
      {kVrijFont, kVrijAchter},    // 3 "Tekst- en achtergrondkleur"
  };
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE("BlokColor " + std::to_string(k));
    bool getoond = false;
    b.ToonDialoogHaak = [&](QDialog& d) {
      auto* v = dynamic_cast<u_f_text::Tf_text*>(&d);
      EXPECT_NE(v, nullptr);
      if (!v) return int(QDialog::Rejected);
      getoond = true;
      v->FormShow();
      // The text's own colours first, then the block's choice.
      v->cco_kleur->ZetKleur(kEigenFont);
      v->chk_back->setChecked(true);
      v->cmb_blokcolor->setCurrentIndex(0);
      v->ClickEnableItems();
      v->cco_back->ZetKleur(kEigenAchter);
      v->cmb_blokcolor->setCurrentIndex(k);
      v->ClickEnableItems();
      EXPECT_EQ(v->cmb_blokcolor->currentIndex(), k);
      EXPECT_EQ(v->ALabel1->palette().color(QPalette::WindowText), platform::NaarQColor(verwacht[k].font));
      EXPECT_EQ(v->ALabel1->BackColor, verwacht[k].achter);
      const QImage voorbeeld = v->ALabel1->grab().toImage();
      EXPECT_EQ(voorbeeld.pixelColor(2, 2), platform::NaarQColor(verwacht[k].achter));
      EXPECT_TRUE(HeeftPixel(voorbeeld, platform::NaarQColor(verwacht[k].font)));
      v->but_okeClick();
      return v->result();
    };
    ASSERT_TRUE(b.pop_tekstPopup(t));
    b.pop_tekstpropClick();
    b.ToonDialoogHaak = nullptr;
    ASSERT_TRUE(getoond);
    ASSERT_EQ(b.Teksten.size(), 1u);
    EXPECT_EQ(t->BlokColor, k);
    EXPECT_EQ(t->FontKleur, verwacht[k].font);
    EXPECT_EQ(t->BackColor, verwacht[k].achter);
    const QImage beeld = t->grab().toImage();
    EXPECT_EQ(beeld.pixelColor(2, 2), platform::NaarQColor(verwacht[k].achter));
    EXPECT_TRUE(HeeftPixel(beeld, platform::NaarQColor(verwacht[k].font)));
    // Saved as shown.
    Bewaar();
    std::vector<std::string> regels;
    for (const std::string& r : Regels("BAAN"))
      if (r.rfind("BAAN\tL\t", 0) == 0) regels.push_back(r);
    ASSERT_EQ(regels.size(), 1u);
    const std::vector<std::string> v = platform::Splits(regels[0], '\t');
    ASSERT_GT(v.size(), 20u);
    EXPECT_EQ(v[9], std::to_string(verwacht[k].font));
    EXPECT_EQ(v[18], std::to_string(verwacht[k].achter));
    EXPECT_EQ(v[20], std::to_string(k));
  }
}

}  // namespace

// The colour schemes on their own, with a bare model and a widget for the
// layout view: a scheme written to the settings file and read back gives the
// same tables, a broken look reaches the operator through the model, and the
// tables in use reach the layout view's background.
#include <gtest/gtest.h>

#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "berichten.h"
#include "inifile.h"
#include "kleur.h"
#include "../app/runhulp.h"
#include "tijdelijkemap.h"
#include "u_kleurenschema.h"
#include "u_varia.h"
#include "u_varrdn.h"

namespace {

namespace vk = u_varia;
using u_kleurenschema::TKleurenschemas;

// A model that keeps the notices meant for the operator.
class MeldModel : public u_varrdn::TMdiModel {
 public:
  std::vector<std::string> meldingen;
  void VoegMeldingToe(const std::string& Tekst) override { meldingen.push_back(Tekst); }
};

class Kleurenschema : public ::testing::Test {
 protected:
  void SetUp() override {
    std::copy(std::begin(vk::TekstKleuren), std::end(vk::TekstKleuren), oudeLooks_);
    std::copy(std::begin(vk::Kleuren), std::end(vk::Kleuren), oudeKleuren_);
  }
  void TearDown() override {
    std::copy(std::begin(oudeLooks_), std::end(oudeLooks_), vk::TekstKleuren);
    std::copy(std::begin(oudeKleuren_), std::end(oudeKleuren_), vk::Kleuren);
  }

  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map;
  MeldModel model;
  QWidget baanoverzicht;
  TKleurenschemas schemas{model, [this] { return &baanoverzicht; }};

 private:
  std::string oudeLooks_[vk::AantalTekstKleuren];
  uint32_t oudeKleuren_[vk::AantalKleuren] = {};
};

// Each look goes to the file with its bevels coded and comes back as it was
// kept; each colour comes back unchanged.
TEST_F(Kleurenschema, AWrittenSchemeReadsBackTheSame) {
  struct Look {
    int kleur, tekst, breedte, binnen, buiten;  // bevels as kept: 1 lowered, 0 none, 2 raised
  };
  const Look gevallen[] = {{255, 0, 1, 1, 2}, {65535, 16711680, 2, 0, 0}, {0, 16777215, 3, 2, 1}};
  platform::TIniFile ini(map.Schrijf("zorv.ini", ""));
  std::string verwacht[vk::AantalTekstKleuren];
  for (int i = 0; i < vk::AantalTekstKleuren; ++i) {
    const Look& l = gevallen[i % std::size(gevallen)];
    ASSERT_TRUE(ini.WriteString("Kleuren-avond", vk::TekstKleurSleutels[i],
                                std::to_string(l.kleur) + "," + std::to_string(l.tekst) + "," +
                                    std::to_string(l.breedte) + "," +
                                    std::to_string(TKleurenschemas::RandNaarCode(l.binnen)) + "," +
                                    std::to_string(TKleurenschemas::RandNaarCode(l.buiten))));
    verwacht[i] = std::to_string(l.kleur) + "," + std::to_string(l.tekst) + "," + std::to_string(l.breedte) + "," +
                  std::to_string(l.binnen) + "," + std::to_string(l.buiten);
  }
  for (int i = 0; i < vk::AantalKleuren; ++i)
    ASSERT_TRUE(ini.WriteInteger("Kleuren-avond", vk::KleurSleutels[i], 1000 + i));
  ASSERT_TRUE(ini.WriteInteger("Kleuren-avond", "i-tl", 2));
  ASSERT_TRUE(ini.WriteInteger("Kleuren-avond", "i-ibg", 5));
  ASSERT_TRUE(ini.WriteBool("Kleuren-avond", "i-kl", false));

  std::string looks[vk::AantalTekstKleuren];
  uint32_t kleuren[vk::AantalKleuren] = {};
  uint8_t tl = 0;
  int32_t ibg = 0;
  bool kl = true;
  schemas.LeesKleurenschema(&ini, "avond", looks, kleuren, tl, ibg, kl);
  for (int i = 0; i < vk::AantalTekstKleuren; ++i) EXPECT_EQ(looks[i], verwacht[i]) << vk::TekstKleurSleutels[i];
  for (int i = 0; i < vk::AantalKleuren; ++i) EXPECT_EQ(kleuren[i], 1000u + i) << vk::KleurSleutels[i];
  EXPECT_EQ(tl, 2);
  EXPECT_EQ(ibg, 5);
  EXPECT_FALSE(kl);
  EXPECT_TRUE(model.meldingen.empty());
}

TEST_F(Kleurenschema, ABrokenLookKeepsItsValueAndTheOperatorIsTold) {
  platform::TIniFile ini(
      map.Schrijf("zorv.ini", std::string("[Kleuren]\n") + vk::TekstKleurSleutels[0] + "=rood,0,1,1,2\n"));
  std::string looks[vk::AantalTekstKleuren];
  std::fill(std::begin(looks), std::end(looks), "1,1,1,1,1");
  uint32_t kleuren[vk::AantalKleuren] = {};
  uint8_t tl = 0;
  int32_t ibg = 0;
  bool kl = true;
  schemas.LeesKleurenschema(&ini, "", looks, kleuren, tl, ibg, kl);
  EXPECT_EQ(looks[0], "1,1,1,1,1");
  ASSERT_EQ(model.meldingen.size(), 1u);
  EXPECT_NE(model.meldingen[0].find("rood,0,1,1,2"), std::string::npos) << model.meldingen[0];
}

TEST_F(Kleurenschema, TheLayoutViewTakesTheBackgroundInUse) {
  vk::Kleuren[8] = 0x00336699;  // stored as 0x00BBGGRR
  schemas.PasKleurenToe();
  EXPECT_EQ(baanoverzicht.palette().color(QPalette::Window), platform::NaarQColor(0x00336699));
  EXPECT_TRUE(baanoverzicht.autoFillBackground());
}

}  // namespace

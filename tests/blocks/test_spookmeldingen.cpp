// The ghost report and inverted detector windows: nothing written without a
// change, a mode change alone counts, a failed write keeps the window open,
// and the closing question.
#include <QListWidget>
#include <QRadioButton>

#include "ToviCheckListbox.h"
#include "blokeditorhulp.h"
#include "u_f_spkm.h"
#include "u_varfil.h"

using blokhulp::BlokEditorTest;
using u_f_spkm::Tf_spkm;

namespace {

// Checks one window class in its two forms, chosen by the omkeren flag: ghost reports (false) and
// inverted detectors (true). The tests tick points, press OK or close, and compare both the
// window's own IsGewijzigd and the stored data. SluitDoorProgramma is set before the window is
// released, and the fixture deletes it because it has no parent.
class Spookmeldingen : public BlokEditorTest {
 protected:
  void TearDown() override {
    if (venster) {
      venster->SluitDoorProgramma = true;
      venster->VoorVrijgeven();
      delete venster;
      venster = nullptr;
    }
    BlokEditorTest::TearDown();
  }
  Tf_spkm& OpenVenster(bool omkeren) {
    venster = new Tf_spkm(nullptr, nullptr, omkeren);
    venster->Toon();
    QApplication::processEvents();
    return *venster;
  }
  Tf_spkm* venster = nullptr;
};

}  // namespace

TEST_F(Spookmeldingen, NoChangeWritesNothingAndAsksNothing) {
  Database();
  // The file as it was before a window opened; an OK without changes must leave its contents equal
  // in both forms.
  const std::string zord = Lees("zord.dba");
  for (bool omkeren : {false, true}) {
    SCOPED_TRACE(omkeren);
    auto& v = OpenVenster(omkeren);
    EXPECT_FALSE(v.IsGewijzigd());
    EXPECT_TRUE(v.but_okeClick());
    EXPECT_EQ(Lees("zord.dba"), zord);
    v.chk_bezetuitg->ZetAangevinkt(0, true);
    // The answer has to be queued before close(), which asks its question during the call.
    vanger_->antwoorden.push_back(platform::mrNo);
    venster->close();
    EXPECT_TRUE(vanger_->Bevat("Wil je dat deze wijzigingen verloren gaan"));
    EXPECT_TRUE(venster->isVisible());  // No keeps it open
    // Released by hand because the next pass puts a new window in the same pointer; the nullptr
    // keeps TearDown from deleting it twice.
    venster->SluitDoorProgramma = true;
    venster->VoorVrijgeven();
    delete venster;
    venster = nullptr;
    // Without this the second pass could find the closing question of the first and succeed
    // wrongly.
    vanger_->berichten.clear();
  }
}

TEST_F(Spookmeldingen, ChoicesAreWrittenAndReadBack) {
  Database();
  auto& v = OpenVenster(false);
  v.rbt_opgeven->setChecked(true);  // the mode alone is a change
  EXPECT_TRUE(v.IsGewijzigd());
  v.chk_bezetuitg->ZetAangevinkt(1, true);
  v.chk_bezetuitg->ZetAangevinkt(3, true);
  const std::string punten = v.GeefPunten();
  ASSERT_TRUE(v.but_okeClick());
  EXPECT_TRUE(vanger_->Bevat("De wijzigingen worden pas actief als het baanoverzicht opnieuw wordt opgebouwd."));
  u_varfil::SluitAlleFiles();
  u_varfil::LeesAlleFiles();
  // Starts at values other than those expected, so a match shows that LeesSpkm filled them in.
  uint8_t manier = 0;
  std::string gelezen;
  u_varfil::LeesSpkm(manier, gelezen);
  EXPECT_EQ(manier, 1);
  EXPECT_EQ(gelezen, punten);
  // After a successful OK the same window counts as unchanged, with its ticks now stored.
  EXPECT_FALSE(v.IsGewijzigd());
}

TEST_F(Spookmeldingen, AFailedWriteKeepsTheWindowAndItsChoices) {
  Database();
  const std::string zord = Lees("zord.dba");
  auto& v = OpenVenster(true);
  v.chk_bezetuitg->ZetAangevinkt(2, true);
  platform::ForceerSchrijfFout(platform::SchrijfStap::Schrijven);
  EXPECT_FALSE(v.but_okeClick());
  // Lifted before the checks, so the forced error does not reach later writes.
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  EXPECT_TRUE(v.IsGewijzigd());
  EXPECT_EQ(Lees("zord.dba"), zord);
  EXPECT_EQ(u_varfil::LeesBzom(), "");
}

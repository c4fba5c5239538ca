// "Wis blokgegevens" of the driving window: while its question is open the
// run record is marked as being handled and the engine does not let the loco
// depart; the mark goes with the question, also when the loco left meanwhile.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../app/mdihulp.h"
#include "berichten.h"
#include "u_f_lory.h"
#include "u_lok.h"
#include "u_lok_automatisch.h"
#include "u_lok_centrale.h"
#include "u_lok_inbehandeling.h"
#include "u_varia.h"

namespace {

using u_f_lory::Tf_lory;
using u_lok::TLokRij;

class BehandelCentrale : public u_lok::TCentraleDiensten {
 public:
  // The object registers its own address and withdraws it on destruction, which is why copying is
  // ruled out.
  BehandelCentrale() { u_lok::ZetCentraleDiensten(this); }
  ~BehandelCentrale() override { u_lok::ZetCentraleDiensten(nullptr); }
  BehandelCentrale(const BehandelCentrale&) = delete;
  BehandelCentrale& operator=(const BehandelCentrale&) = delete;
  int GetStapAant(const std::string&) const override { return 28; }
  bool IsStroomAan() const override { return true; }
  std::string Locomotief(const std::string&, uint16_t, const std::string&, const std::string&, bool, bool,
                         uint8_t) override {
    return {};
  }
};

using BehandelMdi = TestMdi;

class LoryInBehandeling : public ::testing::Test {
 protected:
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  std::unique_ptr<BehandelMdi> mdi = std::make_unique<BehandelMdi>();
  BehandelCentrale centrale;  // after the main window, which installs its own
  TLokRij* lok = nullptr;
  Tf_lory* w = nullptr;

  void SetUp() override {
    lok = u_lok::MaakLokRij();
    lok->Naam = "Arend";
    lok->LokId = 7;
    lok->RouteGezet = true;
    mdi->LokRijen.push_back(lok);
    w = new Tf_lory(mdi.get());
    mdi->Rijwindows.push_back(w);
    w->ZetLok(lok);
  }
  void TearDown() override {
    // The question hook is static and its lambdas capture locals of the test by reference, so it
    // may not survive into the next test.
    Tf_lory::ZetBlokgegevensVraag({});
    mdi.reset();
    // Null when the test itself had the record removed; freeing it again would be a double free.
    if (lok) u_lok::VernietigLokRij(lok);
  }
};

TEST_F(LoryInBehandeling, TheLocoDoesNotDepartWhileTheQuestionIsOpen) {
  // Without this start the false seen during the question would prove nothing, as the loco might
  // have been held back for another reason.
  ASSERT_TRUE(u_lok::IsStartKlaar(lok));
  bool klaarTijdensVraag = true;
  // The hook stands in for the dialog and runs inside the click, so it samples the state at the
  // moment the question is open.
  Tf_lory::ZetBlokgegevensVraag([&](QWidget*, bool) {
    klaarTijdensVraag = u_lok::IsStartKlaar(lok);
    return 0;  // nothing chosen
  });
  w->but_verwijderblokkenClick();
  EXPECT_FALSE(klaarTijdensVraag);
  EXPECT_FALSE(u_lok::IsInBehandeling(lok));
  EXPECT_TRUE(u_lok::IsStartKlaar(lok)) << "the mark goes with the question";
}

TEST_F(LoryInBehandeling, ALocoThatLeftDuringTheQuestionLeavesNoMark) {
  // Kept only as an address to ask about: the record behind it is gone once the hook has run.
  const TLokRij* weg = lok;
  Tf_lory::ZetBlokgegevensVraag([&](QWidget*, bool) {
    // The answer 1 makes a choice, unlike the 0 above, so the click handler carries on after the
    // loco has vanished under it.
    mdi->LokRijenDeel().VerwijderActieveLok(lok);  // frees the run record
    lok = nullptr;
    return 1;
  });
  w->but_verwijderblokkenClick();
  EXPECT_FALSE(u_lok::IsInBehandeling(weg));
  EXPECT_EQ(w->Lok, nullptr);
}

// Two marks on one record are nested here: when the inner one ends the count drops from two to one
// and the loco stays held, and only the end of the outer one releases it.
TEST_F(LoryInBehandeling, MarksOfTheSameRecordCountEachOne) {
  {
    u_lok::TInBehandeling eerste(lok);
    {
      u_lok::TInBehandeling tweede(lok);
      EXPECT_TRUE(u_lok::IsInBehandeling(lok));
    }
    EXPECT_TRUE(u_lok::IsInBehandeling(lok)) << "the first question is still open";
    EXPECT_FALSE(u_lok::IsStartKlaar(lok));
  }
  EXPECT_FALSE(u_lok::IsInBehandeling(lok));
  // Marking a null record is accepted and leaves nothing marked.
  u_lok::ZetInBehandeling(nullptr, true);
  EXPECT_FALSE(u_lok::IsInBehandeling(nullptr));
}

}  // namespace

// The run's mode read from the "&Rijden" menu's items, on its own and as the
// model host answers the model with it: each question follows its item, the
// driving mode's number and item go both ways, a field whose item is made
// or replaced later is read anew, and a host without it answers as the bare
// model does.
#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <cstdint>

#include "u_modelhouder.h"
#include "u_rijmodus.h"

namespace {

using u_rijmodus::TRijmodus;

// The items as the window makes them: the four driving modes one radio group.
class Rijmodus : public ::testing::Test {
 protected:
  Rijmodus() {
    for (QAction** veld : {&centrale, &negeerStop, &nietRijden, &automatisch, &bestemming, &opstel}) {
      *veld = new QAction(&eigenaar);
      (*veld)->setCheckable(true);
    }
    for (QAction* a : {nietRijden, automatisch, bestemming, opstel}) rijden.addAction(a);
    rijden.setExclusive(true);
    nietRijden->setChecked(true);
    host.Delen.Rijmodus = &modus;
  }

 public:   // the cases of a table name the items
  QObject eigenaar;
  QActionGroup rijden{&eigenaar};
  QAction *centrale = nullptr, *negeerStop = nullptr, *nietRijden = nullptr, *automatisch = nullptr,
          *bestemming = nullptr, *opstel = nullptr;
  TRijmodus modus{{&centrale, &negeerStop, &nietRijden, &automatisch, &bestemming, &opstel}};
  u_modelhouder::TModelHouder host;
};

TEST_F(Rijmodus, EachDrivingModeAnswersItsQuestionAndNumberThroughTheModelHost) {
  struct Geval {
    const char* naam;
    QAction* Rijmodus::*item;
    uint8_t soort;
    bool niet, automatisch, bestemming, opstel;
  };
  const Geval gevallen[] = {
      {"not driving", &Rijmodus::nietRijden, 0, true, false, false, false},
      {"fully automatic", &Rijmodus::automatisch, 1, false, true, false, false},
      {"by destination", &Rijmodus::bestemming, 2, false, false, true, false},
      {"to the sidings", &Rijmodus::opstel, 3, false, false, false, true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    (this->*g.item)->setChecked(true);
    u_varrdn::TMdiModel& model = host;
    EXPECT_EQ(model.IsNietRijden(), g.niet);
    EXPECT_EQ(model.IsGeheelAutomatisch(), g.automatisch);
    EXPECT_EQ(model.IsVolgensBestemming(), g.bestemming);
    EXPECT_EQ(model.IsNaarOpstelblokken(), g.opstel);
    EXPECT_EQ(modus.GeefSoortRijden(), g.soort);
    EXPECT_EQ(modus.RijdenItem(g.soort), this->*g.item);
  }
  // A number no mode has stands for "Niet rijden".
  EXPECT_EQ(modus.RijdenItem(7), nietRijden);
}

TEST_F(Rijmodus, CommunicationAndIgnoredStopTimesFollowTheirOwnItems) {
  u_varrdn::TMdiModel& model = host;
  EXPECT_FALSE(model.IsCommunicatieAan());
  EXPECT_FALSE(model.IsNegeerStopTijden());
  centrale->setChecked(true);
  EXPECT_TRUE(model.IsCommunicatieAan());
  EXPECT_FALSE(model.IsNegeerStopTijden());
  negeerStop->setChecked(true);
  centrale->setChecked(false);
  EXPECT_FALSE(model.IsCommunicatieAan());
  EXPECT_TRUE(model.IsNegeerStopTijden());
}

TEST_F(Rijmodus, AFieldIsReadAtEveryQuestionAndAMissingItemAnswersNo) {
  QAction* leeg = nullptr;
  const TRijmodus zonder{{&leeg, &leeg, &leeg, &leeg, &leeg, &leeg}};
  EXPECT_FALSE(zonder.IsNietRijden());
  EXPECT_FALSE(zonder.IsCommunicatieAan());
  EXPECT_EQ(zonder.GeefSoortRijden(), 0);
  EXPECT_EQ(zonder.RijdenItem(1), nullptr);
  // The item made after the mode was: it is seen at once.
  QAction later;
  later.setCheckable(true);
  later.setChecked(true);
  leeg = &later;
  EXPECT_TRUE(zonder.IsGeheelAutomatisch());
  EXPECT_EQ(zonder.GeefSoortRijden(), 1);
  EXPECT_EQ(zonder.RijdenItem(3), &later);
}

TEST_F(Rijmodus, AHostWithoutTheRunsPartsAnswersAsTheBareModel) {
  u_modelhouder::TModelHouder kaal;
  u_varrdn::TMdiModel& model = kaal;
  automatisch->setChecked(true);
  centrale->setChecked(true);
  EXPECT_FALSE(model.IsGeheelAutomatisch());
  EXPECT_FALSE(model.IsCommunicatieAan());
  EXPECT_EQ(model.GeefRijdendeTreinen(), 0);
  model.TeVerwerkenAantal = 4;
  EXPECT_EQ(model.GeefTeVerwerkenOpdrachten(), 4);
}

}  // namespace

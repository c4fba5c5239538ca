/*
 * Exercises the message boxes and the window messages without a user: the catcher records texts
 * and answers questions from a script, and a QObject receives what is sent or posted. A sent
 * message returns its result, a posted one waits for the event loop.
 */
#include <gtest/gtest.h>

#include <QObject>

#include "berichten.h"
#include "wm.h"

using namespace platform;

TEST(Berichten, CapturedWithScriptedAnswers) {
  BerichtVanger vanger;
  vanger.antwoorden = {mrNo};
  EXPECT_EQ(Bericht("Doorgaan?", BerichtSoort::Bevestiging, mbYesNo), mrNo);
  // The script held one answer, so this question gets the default mrYes.
  EXPECT_EQ(Bericht("Nog eens?", BerichtSoort::Bevestiging, mbYesNoCancel), mrYes);
  ToonMelding("Klaar");
  LogRegel("U_basis.GetBezetNr: aanvullen!");
  ASSERT_EQ(vanger.berichten.size(), 3u);
  EXPECT_EQ(vanger.berichten[2].tekst, "Klaar");
  EXPECT_TRUE(vanger.Bevat("Nog"));
  EXPECT_EQ(vanger.logregels, std::vector<std::string>{"U_basis.GetBezetNr: aanvullen!"});
}

namespace {
class Ontvanger : public QObject {
 public:
  std::vector<std::pair<int, intptr_t>> ontvangen;
  bool event(QEvent* e) override {
    if (e->type() >= QEvent::User) {
      auto* b = static_cast<TBericht*>(e);
      ontvangen.push_back({b->Msg - WM_USER, b->WParam});
      b->Result = b->LParam * 2;
      return true;
    }
    return QObject::event(e);
  }
};
}  // namespace

TEST(Vensterberichten, SentAtOncePostedLater) {
  Ontvanger o;
  EXPECT_EQ(SendMessage(&o, WM_USER + 8, 42, 5), 10);
  PostMessage(&o, WM_USER + 1, 7);
  // Still one entry: the posted message has not been delivered.
  ASSERT_EQ(o.ontvangen.size(), 1u);
  QCoreApplication::processEvents();
  ASSERT_EQ(o.ontvangen.size(), 2u);
  EXPECT_EQ(o.ontvangen[1], (std::pair<int, intptr_t>{1, 7}));
}

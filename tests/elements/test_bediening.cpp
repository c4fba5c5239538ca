// The rotatable label, the spin edit that remembers its step direction and
// the colour chooser.
#include <QApplication>
#include <QColorDialog>
#include <QTest>
#include <QTimer>

#include "ALabel.h"
#include "ChooseColor.h"
#include "TvSpin.h"
#include "ansi.h"
#include "elementhulp.h"

using ALabel::TALabel;

namespace {

TEST(ALabel, AngleIsKeptInRange) {
  TALabel l;
  // Angles count in tenths of a degree and wrap at 3600: -900 gains a full turn and becomes 2700,
  // 3600 falls back to 0, and 7250 loses two turns (7200) to leave 50.
  const std::pair<int, int> gevallen[] = {{-900, 2700}, {3600, 0}, {7250, 50}, {900, 900}};
  for (auto [in, uit] : gevallen) {
    l.SetAngle(in);
    EXPECT_EQ(l.Angle, uit) << in;
  }
}

TEST(ALabel, TextOptions) {
  struct Geval {
    const char* opties;
    std::string waarde;
    const char* verwacht;
  };
  // The escape character and the digit are separate literals because a hex escape absorbs the hex
  // digits that follow it. ESC 1 and ESC 0 pick the first or second alternative; without
  // alternatives they become Ja or Nee.
  const std::string ja = std::string("\x1b") + "1", nee = std::string("\x1b") + "0";
  const Geval gevallen[] = {
      {"Loc: @|-", "", "Loc: -"},
      {"Loc: @|-", "0", "Loc: -"},       // with alternatives 0 counts as empty
      {"Loc: @|-", "Ice", "Loc: Ice"},
      {"@|Open|Dicht", ja, "Open"},
      {"@|Open|Dicht", nee, "Dicht"},
      {"Sein @", ja, "Sein Ja"},
      {"Sein @", nee, "Sein Nee"},
      {"@ km/h", "80", "80 km/h"},
      {"plain", "x", "x"},                // no "@": no prefix or suffix
  };
  for (const Geval& g : gevallen) {
    TALabel l;
    l.ZetTekst(g.waarde, g.opties);
    EXPECT_EQ(l.Caption, g.verwacht) << g.opties << " / " << g.waarde;
  }
}

TEST(ALabel, OptionsFromCaptionCaseFlagsAndHideNoText) {
  TALabel l;
  l.SetCaption("Blok @!");
  // Empty options make the label read "Blok @!" from its caption. The result then overwrites that
  // caption, so the two calls below work only because prefix and suffix were kept. Flag 4 gives
  // upper case and 2 lower case, on the inserted text alone.
  l.ZetTekstOpties("aBc", "", 0);   // options taken from the caption once
  EXPECT_EQ(l.Caption, "Blok aBc!");
  l.ZetTekstOpties("dEf", "", 4);
  EXPECT_EQ(l.Caption, "Blok DEF!");
  l.ZetTekstOpties("XyZ", "", 2);   // lower case only with a prefix
  EXPECT_EQ(l.Caption, "Blok xyz!");

  TALabel h;
  h.SetHideNoText(true);
  // Hiding empties the whole caption, prefix and suffix included, and the label is disabled once
  // redrawn. The options survive that, so the later "5" with empty options still becomes "Loc:
  // 5.".
  h.ZetTekst("", "Loc: @.");
  EXPECT_EQ(h.Caption, "");
  h.TekenOpnieuw();
  EXPECT_FALSE(h.isEnabled());
  h.ZetTekst("5", "");
  EXPECT_EQ(h.Caption, "Loc: 5.");
  h.TekenOpnieuw();
  EXPECT_TRUE(h.isEnabled());
}

TEST(ALabel, AutoSizeAtRightAngles) {
  TALabel l;
  l.SetCaption("Perron 3");
  const QFontMetrics fm(l.font());
  const int w = fm.horizontalAdvance("Perron 3"), h = fm.height();
  l.TekenOpnieuw();
  // One pixel of margin on each side adds 2 to both measures. At 900 the text runs upward, so
  // width and height swap and the origin moves down by the text width, from (1, 1) to (1, 1 + w).
  EXPECT_EQ(l.size(), QSize(w + 2, h + 2));
  EXPECT_EQ(l.TekstOorsprong(), QPoint(1, 1));
  l.SetAngle(900);
  EXPECT_EQ(l.size(), QSize(h + 2, w + 2));
  EXPECT_EQ(l.TekstOorsprong(), QPoint(1, 1 + w));
}

TEST(ALabel, FixedWidthCutsTheTextAndShowsItAsHint) {
  TALabel l;
  l.SetCaption("Een heel lange tekst op de baan");
  l.SetBreedte(50);
  EXPECT_FALSE(l.AutoSize);
  const QFontMetrics fm(l.font());
  // A fixed width of 50 less the one-pixel margins leaves 48 for the text.
  EXPECT_LE(fm.horizontalAdvance(platform::NaarQString(l.GetekendeTekst())), 48);
  EXPECT_LT(l.GetekendeTekst().size(), l.Caption.size());
  EXPECT_EQ(l.Hint, l.Caption);
  l.SetBreedte(0);
  l.TekenOpnieuw();
  EXPECT_EQ(l.Hint, "");
}

TEST(ALabel, BackgroundAndBorderPainted) {
  TALabel l;
  l.SetCaption("i");
  l.SetBack(true);
  l.SetBackColor(platform::clYellow);
  l.SetRandKleur(platform::clRed);
  l.Setrand(true);
  l.SetBreedte(60);   // the text stands centred, away from the corners
  QImage img = Render(l);
  EXPECT_EQ(img.pixelColor(0, 0), Q(platform::clRed));
  EXPECT_EQ(img.pixelColor(l.width() - 1, l.height() / 2), Q(platform::clRed));
  EXPECT_EQ(img.pixelColor(l.width() - 2, 2), Q(platform::clYellow));
}

TEST(TvSpin, RemembersTheStepDirection) {
  TvSpin::TTvSpin s;
  s.setRange(0, 100);
  s.setValue(50);
  s.stepDown();
  EXPECT_TRUE(s.OmlaagGedraaid);
  EXPECT_EQ(s.value(), 49);
  s.setValue(70);   // typing leaves it as it was
  EXPECT_TRUE(s.OmlaagGedraaid);
  s.stepUp();
  EXPECT_FALSE(s.OmlaagGedraaid);
  EXPECT_EQ(s.value(), 71);
}

TEST(ChooseColor, ValueChangesFireOnChangeOnce) {
  ChooseColor::TChooseColor c;
  std::vector<platform::TColor> gemeld;
  c.OnChange = [&](QObject*, platform::TColor k) { gemeld.push_back(k); };
  c.SetColorValue(platform::clBlack);
  EXPECT_TRUE(gemeld.empty());
  c.SetColorValue(platform::clRed);
  EXPECT_EQ(gemeld, std::vector<platform::TColor>{platform::clRed});
  // The bar shows the colour.
  QImage img = Render(c);
  EXPECT_EQ(img.pixelColor(ChooseColor::TChooseControl::Rand + 4, c.height() / 2), Q(platform::clRed));
}

TEST(ChooseColor, DialogChoiceAndCancel) {
  ChooseColor::TChooseColor c;
  int meldingen = 0;
  c.OnChange = [&](QObject*, platform::TColor) { ++meldingen; };
  auto antwoord = [](bool ok) {
    // OpenChooser blocks while its dialog is modal, so the answer must be queued beforehand; the
    // zero timer fires inside the dialog's own event loop. The colour is set before a refusal as
    // well, which shows that a cancelled choice is dropped.
    QTimer::singleShot(0, [ok] {
      auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      d->setCurrentColor(QColor(0, 0, 255));
      ok ? d->accept() : d->reject();
    });
  };
  antwoord(false);
  c.OpenChooser();
  EXPECT_EQ(meldingen, 0);
  antwoord(true);
  c.OpenChooser();
  EXPECT_EQ(meldingen, 1);
  EXPECT_EQ(c.ColorValue, platform::clBlue);

  // Disabled: no dialog at all.
  c.setEnabled(false);
  // No answer is queued here: if a dialog did open, it would wait for input and hang the test.
  c.OpenChooser();
  EXPECT_EQ(meldingen, 1);
}

TEST(ChooseColor, HeightFollowsTheFont) {
  ChooseColor::TChooseColor c;
  c.resize(145, 80);
  // The 80 asked for is overruled: the height comes from the font, and a later font change
  // recomputes it without another resize.
  EXPECT_EQ(c.height(), c.GewensteHoogte());
  QFont f = c.font();
  f.setPointSize(24);
  c.setFont(f);
  EXPECT_EQ(c.height(), QFontMetrics(f).height() + 2 * ChooseColor::TChooseControl::Rand + 4);
}

}  // namespace

// Texts as the operator reads them: a warning that names its buttons offers
// buttons of those names, and the "Wis" question shows every line of its
// text above its choices.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <algorithm>
#include <memory>

#include "berichten.h"
#include "inifile.h"
#include "knopteksten.h"
#include "mdihulp.h"
#include "tijdelijkemap.h"
#include "u_f_lask.h"
#include "u_varia.h"

namespace {

TEST(VensterTeksten, TheWarningBeforeAnAdvancedPartOffersTheButtonsItNames) {
  StandaardInstellingen standaard;
  testhulp::TijdelijkeMap map;
  u_varia::IniFile = std::make_unique<platform::TIniFile>(map.Pad() + "zorv.ini");
  platform::BerichtVanger vanger;
  // No block conversion pending (another test may have left one).
  const std::string conversie = u_varia::BlokConversieStand;
  u_varia::BlokConversieStand.clear();
  TestMdi mdi;
  // The operator skips the warning from now on.
  vanger.antwoorden.push_back(platform::mrIgnore);
  EXPECT_TRUE(mdi.MagBlokAanvullingOpenen());
  ASSERT_EQ(vanger.berichten.size(), 1u);
  const platform::VastgelegdBericht& b = vanger.berichten[0];
  // The captions of the buttons the box offers.
  std::vector<std::string> knoppen;
  for (unsigned knop = 1; knop <= platform::mbAll; knop <<= 1)
    if (b.knoppen & knop) {
      std::string t = platform::KnopTekst(knop);
      std::erase(t, '&');
      knoppen.push_back(t);
    }
  // Every button the text names ("kies knop \"...\"") is one of them.
  const std::string merk = "kies knop \"";
  int genoemd = 0;
  for (size_t p = b.tekst.find(merk); p != std::string::npos; p = b.tekst.find(merk, p + 1), ++genoemd) {
    const size_t begin = p + merk.size();
    const std::string naam = b.tekst.substr(begin, b.tekst.find('"', begin) - begin);
    EXPECT_NE(std::find(knoppen.begin(), knoppen.end(), naam), knoppen.end())
        << naam << " among " << ::testing::PrintToString(knoppen);
  }
  EXPECT_EQ(genoemd, 2) << b.tekst;
  EXPECT_FALSE(u_varia::IniFile->ReadBool("melding", "blav", true));
  u_varia::IniFile.reset();
  u_varia::BlokConversieStand = conversie;
}

TEST(VensterTeksten, TheRemoveQuestionShowsItsWholeTextAboveItsChoices) {
  u_f_lask::Tf_lask d;
  d.ntb_pagina->setCurrentIndex(0);
  d.show();
  QApplication::processEvents();
  for (QLabel* l : {d.lbl_verwijder, d.lbl_handstraat}) {
    SCOPED_TRACE(l->text().toStdString());
    // The wrapped text fits the label's height.
    EXPECT_GE(l->height(), l->heightForWidth(l->width()));
  }
  // The choices start below the text, and everything lies inside the dialog.
  const QRect tekst = d.lbl_verwijder->geometry();
  for (QRadioButton* b : {d.rbt_delblok, d.rbt_stopauto, d.rbt_annuleer}) {
    EXPECT_GE(b->geometry().top(), tekst.bottom()) << b->text().toStdString();
    EXPECT_LE(b->mapTo(&d, QPoint(0, b->height())).y(), d.height());
  }
  const QRect knop = QRect(d.but_verwerk->mapTo(&d, QPoint(0, 0)), d.but_verwerk->size());
  EXPECT_GE(knop.top(), d.rbt_annuleer->mapTo(&d, QPoint(0, d.rbt_annuleer->height())).y());
  EXPECT_LE(knop.bottom(), d.height());
}

}  // namespace

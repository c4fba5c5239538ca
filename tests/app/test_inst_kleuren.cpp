// The colour schemes of "Instellingen per database": the names a scheme may
// have, saving and erasing schemes, renaming and importing, and that only the
// operator's choice in the list loads a scheme; the block width of the
// preview panels; the preview's lines beside their labels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "insthulp.h"
#include "kleur.h"
#include "u_varrdn_blok.h"
#include "u_f_nakl.h"

namespace {

namespace vik = u_varia;
using testhulp::InstDialoog;
using u_f_inst::Tf_inst;

// Checks the names of colour schemes, the dialog that asks for such a name, and the colour tab of
// the settings dialog. The tests of the tab write an ini file before the dialog opens. Choosing,
// renaming, importing and recolouring then work on the dialog's copy Bewerkt and on its list, and
// but_okeClick carries the result to zorv.ini and to the globals of u_varia. So a test acts on the
// dialog first and reads file and globals after OK. The preview tests use a scheme in which the
// value of a colour tells its index.
TEST(SchemaNaam, CharactersOfSectionsAndListsOuterBlanksAndTheBuiltInNameAreRefused) {
  const std::vector<std::string> bestaand = {"default", "a", "Zomer"};
  // metImport says that the name comes together with a scheme to import. Letter case does not
  // count: "zomer" collides with "Zomer" and "A" with "a". With an import the taken name "A" is
  // allowed, but "DEFAULT" is still refused.
  struct Geval {
    const char* naam;
    bool metImport;
    bool goed;
  } gevallen[] = {
      {"nieuw", false, true},    {"a]b", false, false},  {"a[b", false, false},   {"a,b", false, false},
      {"a=b", false, false},     {" a", false, false},   {"b ", false, false},    {"Default", false, false},
      {"DEFAULT", true, false},  {"A", false, false},    {"zomer", false, false}, {"A", true, true},
      {"", false, false},        {"met spatie", false, true},
  };
  // SchemaNaamFout returns the text of the fault, so an empty result means the name may be used.
  for (const Geval& g : gevallen)
    EXPECT_EQ(u_f_nakl::SchemaNaamFout(g.naam, bestaand, g.metImport).empty(), g.goed)
        << "\"" << g.naam << "\" import " << g.metImport;
}

TEST(SchemaNaam, AnEmptyNameWithAnImportTakesTheImportedSchemesName) {
  testhulp::BewaardeVaria bewaard;
  testhulp::TijdelijkeMap map;
  platform::BerichtVanger vanger;
  vik::BasisDir = map.Pad() + "db";
  vik::DatabaseNaam = "eigen";
  std::filesystem::create_directories(map.Pad() + "db/eigen");
  // The file lies in a folder beside that of the open database "eigen". The list of databases then
  // holds "-" and this one, which gives the count of 2 below.
  map.Schrijf("db/andere/zorv.ini", "[Kleuren-zee]\r\nlv=5\r\n[Kleuren-bos]\r\nlv=6\r\n");
  u_f_nakl::Tf_nakl d;
  ASSERT_EQ(d.cmb_database->count(), 2) << "the open database is not offered";
  EXPECT_EQ(d.cmb_database->itemText(0), "-");
  // With "-" chosen there is no import to take a name from, so the empty name keeps OK disabled.
  d.ZetBestaandeNamen({"default", "zee"});
  EXPECT_FALSE(d.but_oke->isEnabled());
  d.cmb_database->setCurrentIndex(1);
  ASSERT_EQ(d.cmb_schema->count(), 2);
  // The name field stays empty here; the name "bos" that GeefNaam returns comes from this choice.
  d.cmb_schema->setCurrentIndex(d.cmb_schema->findText("bos"));
  EXPECT_TRUE(d.but_oke->isEnabled());
  EXPECT_EQ(d.GeefNaam(), "bos");
  // The import is one text: the path of the ini file, the character 0x1B and the scheme's name.
  // The literal is cut after \x1b because the "b" of "bos" would otherwise be read as another hex
  // digit.
  EXPECT_EQ(d.GeefImport(), map.Pad() + "db/andere/zorv.ini\x1b" "bos");
  // A typed name goes before that of the import and is checked as usual, so the comma disables OK
  // although a scheme is still chosen.
  d.ZetNaam("a,b");
  EXPECT_FALSE(d.but_oke->isEnabled());
}

// Two schemes on file, with "a" in use. Their lv differs (1 and 2), so the first colour tells
// which scheme is loaded, and lb stands in "b" alone.
class InstSchemas : public InstDialoog {
 protected:
  void SetUp() override {
    InstDialoog::SetUp();
    // KleurProfiel has to come before the first scheme header, since it belongs to the section
    // that is still open at the end of kInstBasis. The file must be there before Open, because the
    // dialog takes its schemes from it.
    Bestand(std::string(testhulp::kInstBasis) +
            "KleurProfiel=a\r\n[Kleuren-a]\r\nlv=1\r\ni-tl=1\r\n[Kleuren-b]\r\nlv=2\r\nlb=22\r\n");
  }
  // The scheme-name dialog answers with this name.
  void Naam(Tf_inst& d, const std::string& naam, const std::string& import = {}) {
    // Takes the place of the dialog that asks for a name; returning true stands for its OK. The
    // names are captured by value because the function is called after Naam has returned. The list
    // of existing names is ignored, so a bad name reaches WijzigSchema unchecked.
    d.VraagSchemaNaam = [=](const std::vector<std::string>&, std::string& n, std::string& i) {
      n = naam;
      i = import;
      return true;
    };
  }
  // The operator chooses an entry of the list.
  static void Kies(Tf_inst& d, const std::string& naam) {
    QComboBox* c = d.cmb_kleurprofiel;
    // Setting the index from code does not send activated in Qt; that signal is kept for a choice
    // by the user. It is therefore sent by hand on the next line, or the dialog would load
    // nothing.
    c->setCurrentIndex(c->findText(QString::fromStdString(naam)));
    Q_EMIT c->activated(c->currentIndex());
  }
  // Opens the ini file anew at each call, so it tells what is on disk and not what the dialog
  // holds.
  bool HeeftSectie(const std::string& s) { return platform::TIniFile(map.Pad() + "zorv.ini").SectionExists(s); }
};

TEST_F(InstSchemas, TheSchemeInUseIsChosenAndOnlyTheOperatorsChoiceLoadsAnother) {
  Tf_inst& d = Open();
  EXPECT_EQ(d.cmb_kleurprofiel->currentText(), "a");
  // Kleuren[0] belongs to the key lv and Kleuren[1] to lb, so 1 here is the lv of scheme "a".
  EXPECT_EQ(d.Bewerkt.Kleuren[0], 1u);
  // The program setting the index loads nothing.
  d.cmb_kleurprofiel->setCurrentIndex(d.cmb_kleurprofiel->findText("b"));
  // The list already shows "b", but the colours are still those of "a" until activated is sent.
  EXPECT_EQ(d.Bewerkt.Kleuren[0], 1u);
  Q_EMIT d.cmb_kleurprofiel->activated(d.cmb_kleurprofiel->currentIndex());
  EXPECT_EQ(d.Bewerkt.Kleuren[0], 2u);
  EXPECT_EQ(d.Bewerkt.Kleuren[1], 22u);
}

TEST_F(InstSchemas, DefaultLocksEditingAndOkWritesAnEmptyNameAndNoSchemeKeys) {
  Tf_inst& d = Open();
  Kies(d, "default");
  EXPECT_FALSE(d.cco_kleur->isEnabled());
  EXPECT_FALSE(d.cmb_tekenlijn->isEnabled());
  const std::string a = map.Lees("zorv.ini");
  d.but_okeClick();
  // The built-in scheme is stored as an empty name, not as "default", both in the file and in
  // KleurProfielNaam.
  EXPECT_EQ(Waarde("Instellingen", "KleurProfiel"), "");
  EXPECT_EQ(vik::KleurProfielNaam, "");
  EXPECT_TRUE(d.KleurenGewijzigd);
  // The scheme that was in use before keeps its section and its values.
  EXPECT_EQ(Waarde("Kleuren-a", "lv"), "1");
  EXPECT_FALSE(HeeftSectie("Kleuren")) << "no keys of the built-in scheme";
}

TEST_F(InstSchemas, ChangingOneColourWritesThatKeyOnly) {
  Tf_inst& d = Open();
  d.cmb_kieskleur->setCurrentIndex(0);  // "Vrije lijn"
  // The file holds colours as decimal numbers: 0x123456 is written as 1193046.
  d.ZetKleur(0x123456);
  d.but_okeClick();
  EXPECT_TRUE(d.KleurenGewijzigd);
  // The section started with lv and i-tl. The same two keys in the same order show that the new lv
  // replaced the old one and that the unchanged colours were not added.
  const auto regels = platform::TIniFile(map.Pad() + "zorv.ini").ReadSection("Kleuren-a");
  EXPECT_EQ(regels, (std::vector<std::string>{"lv", "i-tl"}));
  EXPECT_EQ(Waarde("Kleuren-a", "lv"), std::to_string(0x123456));
}

TEST_F(InstSchemas, OkWithNothingChangedLeavesEverySchemeAsItWas) {
  // Read before Open, so the comparison of the whole text also covers anything that opening the
  // dialog might write.
  const std::string voor = map.Lees("zorv.ini");
  Tf_inst& d = Open();
  d.but_okeClick();
  EXPECT_EQ(map.Lees("zorv.ini"), voor);
  EXPECT_FALSE(d.KleurenGewijzigd);
}

TEST_F(InstSchemas, ARemovedSchemeIsErasedOnlyByOk) {
  {
    Tf_inst& d = Open();
    Kies(d, "b");
    d.VerwijderHuidigSchema();
    // After the removal the choice falls on "a", which is the scheme in use and also the entry
    // before "b".
    EXPECT_EQ(d.cmb_kleurprofiel->currentText(), "a");
    d.reject();
    EXPECT_TRUE(HeeftSectie("Kleuren-b"));
  }
  // Opened again after the cancel, the dialog offers "b" once more, since its section was never
  // erased.
  Tf_inst& d = Open();
  Kies(d, "b");
  d.VerwijderHuidigSchema();
  d.but_okeClick();
  EXPECT_FALSE(HeeftSectie("Kleuren-b"));
  EXPECT_TRUE(HeeftSectie("Kleuren-a"));
}

TEST_F(InstSchemas, ARenamedSchemeMovesItsKeysWhicheverSchemeIsChosen) {
  Tf_inst& d = Open();
  Kies(d, "b");
  Naam(d, "c");
  // false renames the chosen scheme, true adds a new one.
  d.WijzigSchema(false);
  EXPECT_EQ(d.cmb_kleurprofiel->currentText(), "c");
  // Choosing "a" before OK puts the colours of "a" in the dialog. The keys of "c" must still get
  // the values of the old section "b", 2 and 22, and not those on screen.
  Kies(d, "a");
  d.but_okeClick();
  EXPECT_FALSE(HeeftSectie("Kleuren-b"));
  EXPECT_EQ(Waarde("Kleuren-c", "lv"), "2");
  EXPECT_EQ(Waarde("Kleuren-c", "lb"), "22");
  EXPECT_EQ(vik::KleurProfielNaam, "a");
}

TEST_F(InstSchemas, RenamingTheSchemeInUseWritesItWholeUnderTheNewNameInLowerCase) {
  Tf_inst& d = Open();
  Naam(d, "Nacht");
  d.WijzigSchema(false);
  d.but_okeClick();
  EXPECT_EQ(Waarde("Instellingen", "KleurProfiel"), "nacht");
  EXPECT_EQ(vik::KleurProfielNaam, "nacht");
  EXPECT_FALSE(HeeftSectie("Kleuren-a"));
  const auto sleutels = platform::TIniFile(map.Pad() + "zorv.ini").ReadSection("Kleuren-nacht");
  // The old section had two keys; the new one holds every text colour, every colour and three more
  // keys. The values that were set, lv and i-tl, come along unchanged.
  EXPECT_EQ(sleutels.size(), 3u + vik::AantalTekstKleuren + vik::AantalKleuren);
  EXPECT_EQ(Waarde("Kleuren-nacht", "lv"), "1");
  EXPECT_EQ(Waarde("Kleuren-nacht", "i-tl"), "1");
}

TEST_F(InstSchemas, ANameTheListCannotHoldIsNotTaken) {
  Tf_inst& d = Open();
  // Each name fails for another reason: a bracket that would break the section header, a name that
  // differs from "a" in case alone, the built-in name, and a leading blank.
  for (const char* naam : {"x]y", "A", "default", " z"}) {
    Naam(d, naam);
    d.WijzigSchema(true);
  }
  std::vector<std::string> namen;
  for (int i = 0; i < d.cmb_kleurprofiel->count(); ++i) namen.push_back(d.cmb_kleurprofiel->itemText(i).toStdString());
  // Comparing the whole list also fixes its order, with the built-in scheme first.
  EXPECT_EQ(namen, (std::vector<std::string>{"default", "a", "b"}));
}

TEST_F(InstSchemas, AnImportedSchemeIsWrittenWhole) {
  map.Schrijf("andere.ini", "[Kleuren-zee]\r\nlv=77\r\n");
  Tf_inst& d = Open();
  // The same form that GeefImport returns: path, 0x1B, name of the scheme in that file.
  Naam(d, "zee", map.Pad() + "andere.ini\x1b" "zee");
  d.WijzigSchema(true);
  EXPECT_TRUE(d.SchemaGekopieerd);
  // The imported colour is in the dialog at once, before OK writes anything.
  EXPECT_EQ(d.Bewerkt.Kleuren[0], 77u);
  d.but_okeClick();
  EXPECT_EQ(vik::KleurProfielNaam, "zee");
  EXPECT_EQ(Waarde("Kleuren-zee", "lv"), "77");
  // The source gives lv alone, yet the new section gets the full set of keys.
  EXPECT_EQ(platform::TIniFile(map.Pad() + "zorv.ini").ReadSection("Kleuren-zee").size(),
            3u + vik::AantalTekstKleuren + vik::AantalKleuren);
  EXPECT_TRUE(HeeftSectie("Kleuren-a"));
}

TEST_F(InstSchemas, TheDefectBlockColourIsEditableOnlyWhileLinesBlink) {
  Tf_inst& d = Open();
  d.chk_lijnknipper->setChecked(false);
  // The item is chosen once, before the box is ticked again, so the tick itself must enable the
  // colour field.
  d.cmb_kieskleur->setCurrentIndex(d.cmb_kieskleur->findText("Blok met foutmelding"));
  EXPECT_FALSE(d.cco_kleur->isEnabled());
  d.chk_lijnknipper->setChecked(true);
  EXPECT_TRUE(d.cco_kleur->isEnabled());
}

TEST_F(InstSchemas, ClickingAnItemsLabelChoosesItAndADoubleClickOpensTheColourDialog) {
  Tf_inst& d = Open();
  int gevraagd = 0;
  // Takes the place of the colour dialog: it counts how often a colour is asked for and answers
  // with a fixed one.
  d.KiesKleur = [&](uint32_t& k) {
    ++gevraagd;
    k = 0xABCDEF;
    return true;
  };
  QLabel* bezet = d.findChild<QLabel*>("lbl_lijnbezet");
  ASSERT_NE(bezet, nullptr);
  QTest::mouseClick(bezet, Qt::LeftButton);
  EXPECT_EQ(d.cmb_kieskleur->currentText(), "Blok bezet");
  QTest::mouseDClick(bezet, Qt::LeftButton);
  EXPECT_EQ(gevraagd, 1);
  // "Blok bezet" is colour index 1, so the double click changed the item under the mouse.
  EXPECT_EQ(d.Bewerkt.Kleuren[1], 0xABCDEFu);
  d.chk_lijnknipper->setChecked(false);
  QTest::mouseDClick(d.findChild<QLabel*>("lbl_lijnblokfout"), Qt::LeftButton);
  EXPECT_EQ(gevraagd, 1) << "the defect block while lines do not blink";
}

TEST_F(InstSchemas, ThePreviewPanelsAreNeverNarrowerThanTheirCaption) {
  Tf_inst& d = Open();
  const char* teksten[] = {"99", "99", "999", "9999"};
  for (int pos = 0; pos < 4; ++pos) {
    d.Keuze("cmb_blokbreed")->setCurrentIndex(pos);
    // Called directly, since this dialog is not shown and no key or mouse makes the choice.
    d.cmb_blokbreedChange();
    for (QFrame* p : d.pan_blok) {
      // pan_blok holds its panels as QFrame pointers. The cast is unchecked and relies on each of
      // them being a QLabel.
      auto* l = static_cast<QLabel*>(p);
      EXPECT_EQ(l->text().toStdString(), teksten[pos]);
      // The lower limits for the four positions are 15, 20, 25 and 30.
      EXPECT_GE(l->width(), 15 + 5 * pos);
      EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text()));
    }
  }
}

// The colour tab shown with a scheme whose seventeen colours all differ:
// "Blok bezet" red, "Staartindicatie" yellow, "Gereserveerd" light grey.
class InstVoorbeeld : public InstSchemas {
 protected:
  // The low byte is red and the high one blue, so 0x0000FF is red and 0x00FFFF yellow.
  static constexpr uint32_t kRood = 0x0000FF, kGeel = 0x00FFFF, kLichtgrijs = 0xD0D0D0;
  // Index 4 gives red 76, green 96 and blue 74. The parts stay within a byte up to index 16, where
  // they are 184, 24 and 206; from index 21 on green would turn negative and spoil the other
  // parts.
  static uint32_t Kleur(int Index) {
    if (Index == 1) return kRood;
    if (Index == 7) return kGeel;
    if (Index == 2) return kLichtgrijs;
    // Dark and apart from each other and from the three above.
    return static_cast<uint32_t>((40 + 9 * Index) | ((120 - 6 * Index) << 8) | ((30 + 11 * Index) << 16));
  }
  void SetUp() override {
    // Calls the SetUp of InstDialoog and passes over that of InstSchemas, whose file with two
    // schemes is not wanted here.
    InstDialoog::SetUp();
    std::string schema = "[Kleuren-a]\r\ni-tl=0\r\ni-ibg=3\r\n";
    // Every colour key is written, so no line of the preview can show a default colour.
    for (int i = 0; i < vik::AantalKleuren; ++i)
      schema += std::string(vik::KleurSleutels[i]) + "=" + std::to_string(Kleur(i)) + "\r\n";
    Bestand(std::string(testhulp::kInstBasis) + "KleurProfiel=a\r\n" + schema);
  }
  Tf_inst& Toon() {
    Tf_inst& d = Open();
    d.resize(900, 800);
    d.show();
    for (int i = 0; i < d.pagecontrol1->count(); ++i)
      if (d.pagecontrol1->tabText(i).remove('&') == "Kleuren") d.pagecontrol1->setCurrentIndex(i);
    // Lets the layout and the first painting take place; before that the positions of the labels
    // are not final.
    QApplication::processEvents();
    return d;
  }
  // The height of the middle of a label, in the preview.
  static int Hoogte(QWidget* Voorbeeld, QLabel* Label) {
    // The way over screen coordinates works whatever parents the two widgets have.
    return Voorbeeld->mapFromGlobal(Label->mapToGlobal(Label->rect().center())).y();
  }
};

TEST_F(InstVoorbeeld, EveryPreviewLineLiesBesideItsOwnLabelInItsOwnColour) {
  Tf_inst& d = Toon();
  QWidget* voorbeeld = d.PaintBox1;
  ASSERT_TRUE(voorbeeld->isVisible());
  // The tests use positions in the widget as pixel positions in this image, which holds at a
  // device pixel ratio of 1.
  const QImage beeld = voorbeeld->grab().toImage();
  // Label, and the colour index of the line beside it: the point in a block
  // on a line of an occupied block, the hand points and the arrows on a
  // free line.
  const std::pair<const char*, int> rijen[] = {
      {"lbl_lijnvrij", 0},      {"lbl_lijngeres", 2},      {"lbl_lijngesel", 3},      {"lbl_lijnbezet", 1},
      {"lbl_lijnstaart", 7},    {"lbl_wisselrichting", 14}, {"lbl_wisselclaim", 12},  {"lbl_lijnbezetbezet", 4},
      {"lbl_lijnhandbezet", 5}, {"lbl_lijnblokfout", 6},   {"lbl_stipinblok", 1},     {"lbl_handpuntvrij", 0},
      {"lbl_handpuntbezet", 0}, {"lbl_lijnpijl_vrij", 0},
  };
  for (const auto& [naam, index] : rijen) {
    SCOPED_TRACE(naam);
    QLabel* label = d.findChild<QLabel*>(naam);
    ASSERT_NE(label, nullptr);
    const int y = Hoogte(voorbeeld, label);
    // Guards the pixel read below, as a row outside the image has no valid colour.
    ASSERT_GE(y, 0);
    ASSERT_LT(y, beeld.height());
    // At the right end, where no sample stands.
    EXPECT_EQ(QColor(beeld.pixel(beeld.width() - 3, y)).name().toStdString(),
              platform::NaarQColor(Kleur(index)).name().toStdString());
  }
  // The samples of the point, the hand points and both arrows on their rows.
  auto opRij = [&](const char* Naam, int Index) {
    // The label is not checked for null: the four names used here also stand in rijen, and the
    // loop above ends the test when one is not found.
    const int y = Hoogte(voorbeeld, d.findChild<QLabel*>(Naam));
    const QRgb gezocht = platform::NaarQColor(Kleur(Index)).rgb();
    // One pixel of exactly this colour is enough. The mask drops the alpha byte, and since the
    // scheme's colours all differ, a hit cannot come from another item.
    for (int x = 0; x < beeld.width(); ++x)
      if ((beeld.pixel(x, y) & 0xFFFFFF) == (gezocht & 0xFFFFFF)) return true;
    return false;
  };
  EXPECT_TRUE(opRij("lbl_stipinblok", 9)) << "point in a block";
  EXPECT_TRUE(opRij("lbl_handpuntvrij", 10)) << "free hand point";
  EXPECT_TRUE(opRij("lbl_handpuntbezet", 11)) << "occupied hand point";
  EXPECT_TRUE(opRij("lbl_lijnpijl_vrij", 15)) << "free arrow";
  // The label's row holds both arrows, so the same name is used for the free and the occupied one.
  EXPECT_TRUE(opRij("lbl_lijnpijl_vrij", 16)) << "occupied arrow";
}

TEST_F(InstVoorbeeld, TheItemCaptionsAreReadableWhateverTheirColour) {
  Tf_inst& d = Toon();
  // Captions must use the dialog's ordinary text colour and not that of their item, which may be
  // yellow or light grey.
  const QColor tekst = d.palette().color(QPalette::WindowText);
  for (const char* naam : {"lbl_lijnstaart", "lbl_lijngeres", "lbl_lijnbezet", "lbl_achtergrond"}) {
    SCOPED_TRACE(naam);
    QLabel* label = d.findChild<QLabel*>(naam);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), tekst);
    // The letters stand out dark against the dialog.
    const QImage beeld = label->grab().toImage();
    // Starts at white and falls to the darkest pixel. Letters in the yellow (grey value 215) or
    // the light grey (208) of the scheme would not get below 100.
    int donkerst = 255;
    for (int y = 0; y < beeld.height(); ++y)
      for (int x = 0; x < beeld.width(); ++x) donkerst = std::min(donkerst, qGray(beeld.pixel(x, y)));
    EXPECT_LT(donkerst, 100);
  }
}

TEST_F(InstVoorbeeld, ChoosingABlockWidthInTheListResizesEveryPanel) {
  Tf_inst& d = Toon();
  QComboBox* breed = d.Keuze("cmb_blokbreed");
  ASSERT_NE(breed, nullptr);
  // Puts the list on its first entry whatever the file said, so each Down below moves to position
  // pos.
  QTest::keyClick(breed, Qt::Key_Home);
  const char* teksten[] = {"99", "99", "999", "9999"};
  int vorige = 0;
  for (int pos = 0; pos < 4; ++pos) {
    SCOPED_TRACE(pos);
    // A real key press makes the list report the change as it does for the operator; the handler
    // is not called by the test.
    if (pos > 0) QTest::keyClick(breed, Qt::Key_Down);
    ASSERT_EQ(breed->currentIndex(), pos);
    QApplication::processEvents();
    const QLabel* eerste = static_cast<QLabel*>(d.pan_blok[0]);
    // As wide as a block of the layout with this width.
    u_varrdn::TBlok blok;
    // Gives a block of the layout the same width position, so that preview and diagram are held to
    // one value, PaneelBreedte.
    blok.ZetBreedte(pos);
    for (QFrame* p : d.pan_blok) {
      auto* l = static_cast<QLabel*>(p);
      EXPECT_EQ(l->text().toStdString(), teksten[pos]);
      EXPECT_GE(l->width(), 15 + 5 * pos);
      EXPECT_EQ(l->width(), blok.PaneelBreedte);
      // Measured inside the frame, so the caption fits without running under the border.
      EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()));
      EXPECT_EQ(l->width(), eerste->width());
      EXPECT_EQ(l->x(), eerste->x());
    }
    // A later position may be as wide as the one before it but not narrower.
    EXPECT_GE(eerste->width(), vorige);
    vorige = eerste->width();
  }
  EXPECT_GE(vorige, 30) << "Extra breed";
}

}  // namespace

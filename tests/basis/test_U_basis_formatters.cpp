/*
 * Checks helpers that turn numbers, dates and durations into text, and further a wait loop, the
 * emptying of object lists and the setting up of some Qt controls. Several helpers read global
 * state besides their arguments: settings in u_varia, the default locale and the system counter. A
 * test that changes one of these puts it back at its end, so that the tests do not depend on their
 * order. The control tests create widgets and therefore need a QApplication to exist.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTimer>

#include "U_basis.h"
#include "filenameedit.h"
#include "u_tick.h"
#include "u_varia.h"

using namespace U_basis;

namespace {
// Restores a u_varia setting when the test ends.
template <typename T>
struct Bewaar {
  // A reference to the setting itself, which has to outlive this object. The destructor writes the
  // old value back, also when an ASSERT leaves the test early.
  T& ref;
  T oud;
  explicit Bewaar(T& r) : ref(r), oud(r) {}
  ~Bewaar() { ref = oud; }
};
}  // namespace

TEST(Formatters, BerekenMacht) {
  struct Geval { int grondtal, exponent, uitkomst; };
  // The result has to fit 32 bits with sign: (-2)^31 is exactly the lowest value, while 2^31 is
  // one above the highest and throws.
  const Geval gevallen[] = {{2, 0, 1}, {0, 0, 1}, {2, 10, 1024}, {10, 9, 1000000000},
                            {-3, 3, -27}, {-2, 31, INT32_MIN}, {1, 255, 1}};
  for (const Geval& g : gevallen) EXPECT_EQ(BerekenMacht(g.grondtal, g.exponent), g.uitkomst);
  EXPECT_THROW(BerekenMacht(2, 31), std::overflow_error);
  EXPECT_THROW(BerekenMacht(10, 10), std::overflow_error);
  // The exponent has its own limit, reported by another exception than a result that is too large;
  // 255 is still accepted above.
  EXPECT_THROW(BerekenMacht(2, 256), std::out_of_range);
}

TEST(Formatters, LeadingZeroTexts) {
  struct Geval { int waarde, breedte; std::string nullen, datum; };
  // Short numbers get zeros in front and long ones keep their last digits: 12345 in width 3 gives
  // "345". The date variant differs only at width 4 for values below 100, which it reads as years:
  // 80 to 99 become 19xx and 0 to 79 become 20xx. 100 stays "0100".
  const Geval gevallen[] = {
      {7, 3, "007", "007"},    {5, 6, "00005", "00005"}, {12345, 3, "345", "345"},
      {99, 4, "0099", "1999"}, {80, 4, "0080", "1980"},  {79, 4, "0079", "2079"},
      {5, 4, "0005", "2005"},  {0, 4, "0000", "2000"},   {100, 4, "0100", "0100"},
      {5, 2, "05", "05"},      {2024, 4, "2024", "2024"}, {3, 0, "", ""},
  };
  for (const Geval& g : gevallen) {
    EXPECT_EQ(GeefNullenTekst(g.waarde, g.breedte), g.nullen) << g.waarde << "/" << g.breedte;
    EXPECT_EQ(GeefDatumDeel(g.waarde, g.breedte), g.datum) << g.waarde << "/" << g.breedte;
    // The time part follows the date part in the century rule as well.
    EXPECT_EQ(GeefTijdDeel(g.waarde, g.breedte), g.datum) << g.waarde << "/" << g.breedte;
  }
  // The value has to lie within 0 to 65535.
  EXPECT_THROW(GeefNullenTekst(65536, 2), std::out_of_range);
  EXPECT_THROW(GeefNullenTekst(-1, 2), std::out_of_range);
}

TEST(Formatters, CurrentDateAndTime) {
  // Midnight or a new minute may fall between two clock readings. The expected texts are therefore
  // taken before and after the calls, and either one is accepted.
  const std::string datumVoor = QDate::currentDate().toString("yyyyMMdd").toStdString();
  const std::string tijdVoor = QTime::currentTime().toString("HHmm").toStdString();
  const std::string datum = GeefDatumTekst();
  const std::string tijd = GeefTijdTekst();
  const std::string datumNa = QDate::currentDate().toString("yyyyMMdd").toStdString();
  const std::string tijdNa = QTime::currentTime().toString("HHmm").toStdString();
  EXPECT_TRUE(datum == datumVoor || datum == datumNa) << datum;
  EXPECT_TRUE(tijd == tijdVoor || tijd == tijdNa) << tijd;
}

TEST(Formatters, GeefUurMinSec) {
  struct Geval { double seconden; std::string tekst; };
  // Fractions are cut off, not rounded, so 59.99 stays 59 seconds. Negative values and values
  // above 2147483647 give zero time. That highest value is 596523 hours, with 847 seconds left:
  // 14:07.
  const Geval gevallen[] = {
      {3725, "1:02:05"},   {-5, "0:00:00"},      {0, "0:00:00"},  {59.99, "0:00:59"},
      {3600, "1:00:00"},   {2147483648.0, "0:00:00"},
      {2147483647.0, "596523:14:07"},  // hours beyond 16 bits shown in full
      {36000000, "10000:00:00"},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(GeefUurMinSec(g.seconden), g.tekst) << g.seconden;
}

TEST(Formatters, GeefDuurTekst) {
  Bewaar<uint8_t> bewaar(u_varia::ToonSec);
  struct Geval { std::string prefix; int seconden, vlaggen, toonSec; std::string tekst; };
  // Flag 1 shows a zero duration that would otherwise give an empty text; a negative one stays
  // empty, prefix included. Flag 2 leaves out the unit. ToonSec changes durations below a minute
  // only: 45 becomes "45 sec" instead of "0:45 min", but 60 is "1:00 min" either way.
  const Geval gevallen[] = {
      {"", 75, 0, 0, "1:15 min"},        {"", 3725, 0, 0, "1:02:05 min"},
      {"", 45, 0, 1, "45 sec"},          {"", 45, 0, 0, "0:45 min"},
      {"", 5, 0, 1, "5 sec"},            {"Vertrek over: ", 75, 0, 1, "Vertrek over: 1:15 min"},
      {"", 0, 0, 0, ""},                 {"x", -3, 1, 0, ""},
      {"", 0, 1, 0, "0:00 min"},         {"", 0, 1, 1, "0 sec"},
      {"", 75, 2, 0, "1:15"},            {"", 45, 3, 1, "45"},
      {"", 3600, 0, 1, "1:00:00 min"},   {"", 60, 0, 1, "1:00 min"},
      {"", 1000 * 3600 + 61, 0, 0, "1000:01:01 min"},  // hours beyond 8 bits shown in full
  };
  for (const Geval& g : gevallen) {
    // The function reads this setting at the call, so it has to be set first.
    u_varia::ToonSec = static_cast<uint8_t>(g.toonSec);
    EXPECT_EQ(GeefDuurTekst(g.prefix, g.seconden, g.vlaggen), g.tekst) << g.seconden << "/" << g.vlaggen;
  }
}

TEST(Formatters, FormatteerGetal) {
  struct Geval { int breedte, decimalen; double waarde; std::string tekst; };
  // The text is filled up to width + decimals + 1 characters, the extra one being the place of the
  // point. Without decimals that place becomes a digit: width 4 gives "00012". Longer numbers are
  // not cut. The zeros go in front of the finished number, so also before a minus sign: "000-5".
  const Geval gevallen[] = {
      {4, 0, 12, "00012"},   {4, 0, 12345, "12345"},     {4, 0, 123456, "123456"},
      {3, 2, 1.5, "001.50"}, {0, 0, 7, "7"},             {4, 0, 12.6, "00013"},
      {10, 10, 0.25, "0000000000.2500000000"},  // 21 characters: keeps text order
      {30, 0, 1, "00000000000000001"},            // at most 16 zeros in front
      {4, 0, -5, "000-5"},
  };
  for (const Geval& g : gevallen)
    EXPECT_EQ(FormatteerGetal(g.breedte, g.decimalen, g.waarde), g.tekst) << g.waarde;

  // A default-constructed QLocale is a copy of the current default, so it has to be made before
  // the default changes. The decimal sign follows that default, and the table above counts on a
  // point.
  const QLocale oud;
  QLocale::setDefault(QLocale(QLocale::Dutch, QLocale::Netherlands));
  EXPECT_EQ(FormatteerGetal(3, 2, 1.5), "001,50");
  QLocale::setDefault(oud);
}

TEST(Formatters, SmallTexts) {
  EXPECT_EQ(KortTekstIn("abcdef", 3), "abc");
  EXPECT_EQ(KortTekstIn("abc", 3), "abc");
  EXPECT_EQ(KortTekstIn("abc", 0), "");
  EXPECT_EQ(GeefJaNee(true), "Ja");
  EXPECT_EQ(GeefJaNee(false), "Nee");

  Bewaar<uint8_t> bewaar(u_varia::VoorrangType);
  // The setting is the index; 4 is the first value without a name of its own.
  const char* namen[] = {"Willekeurig", "Volgens lijst", "Minste afstand", "Minste tijd", "Onbekend"};
  for (uint8_t v = 0; v < 5; ++v) {
    u_varia::VoorrangType = v;
    EXPECT_EQ(GeefRouteKeuzeTekst(), namen[v]);
  }
  u_varia::VoorrangType = 255;
  EXPECT_EQ(GeefRouteKeuzeTekst(), "Onbekend");
}

namespace {
// A clock that moves on by being read, so the waits below end without real time passing and the
// number of readings can be predicted.
struct NepKlok {
  uint32_t teller = 1000;
  int lezingen = 0;
  NepKlok() {
    // The function keeps a pointer to this object, so the object must not be copied or moved while
    // it is installed.
    u_tick::ZetSysteemTeller([this] {
      ++lezingen;
      return teller++;  // every reading is one millisecond later
    });
  }
  // Takes the function away before the members it uses disappear.
  ~NepKlok() { u_tick::ZetSysteemTeller({}); }
};
}  // namespace

TEST(Wacht, ReturnsOnceTheTotalHasPassedTheDeadline) {
  NepKlok klok;
  const int64_t begin = u_tick::GeefTickCount();
  Wacht(10, false);
  const int64_t eind = u_tick::GeefTickCount();
  // With the first reading at 0, Wacht starts at 1 and has its deadline at 11. It goes on until it
  // reads 12, and the last reading here gives 13.
  EXPECT_EQ(eind - begin, 13);  // start reading, readings up to deadline + 1, final reading

  klok.lezingen = 0;
  Wacht(-50, false);  // a deadline in the past: one look at the clock
  // One reading for the start and one that already lies past the deadline.
  EXPECT_EQ(klok.lezingen, 2);
}

TEST(Wacht, ProcessesEventsOnlyWhenAsked) {
  NepKlok klok;
  bool gezien = false;
  // A timer of zero milliseconds still needs the event loop: it stays pending through the first
  // wait and goes off in the second.
  QTimer::singleShot(0, [&] { gezien = true; });
  Wacht(5, false);
  EXPECT_FALSE(gezien);
  Wacht(5, true);
  EXPECT_TRUE(gezien);
}

namespace {
struct Teller {
  std::vector<Teller*>* lijst;
  std::vector<size_t>* groottes;
  // Records how many entries the list still has at the moment this object is destroyed.
  ~Teller() { groottes->push_back(lijst->size()); }
};
}  // namespace

TEST(ObjectLijst, FreesEveryObjectFirstEntryFirst) {
  std::vector<Teller*> lijst;
  std::vector<size_t> groottes;
  for (int i = 0; i < 3; ++i) lijst.push_back(new Teller{&lijst, &groottes});
  LeegObjectLijst(lijst);
  EXPECT_TRUE(lijst.empty());
  // Deleting before removing the entry would give 3, 2, 1, and a destructor that looks at the list
  // would meet a pointer to itself.
  EXPECT_EQ(groottes, (std::vector<size_t>{2, 1, 0}));  // entry dropped before the object goes

  // A list that owns its objects through unique_ptr is emptied by the same call.
  std::vector<std::unique_ptr<int>> eigen;
  eigen.push_back(std::make_unique<int>(1));
  eigen.push_back(std::make_unique<int>(2));
  LeegObjectLijst(eigen);
  EXPECT_TRUE(eigen.empty());
}

TEST(Controls, ZetLabelAangevinkt) {
  QListWidget lijst;
  for (int i = 1; i <= 20; ++i) {
    auto* item = new QListWidgetItem(QStringLiteral("blok %1").arg(i), &lijst);
    item->setCheckState(Qt::Unchecked);
  }
  QLabel label;
  const QColor normaal = QApplication::palette().color(QPalette::WindowText);

  // True means that nothing is checked.
  EXPECT_TRUE(ZetLabelAangevinkt(&lijst, false, &label));
  EXPECT_EQ(label.toolTip(), "");
  EXPECT_EQ(label.palette().color(QPalette::WindowText), normaal);

  lijst.item(1)->setCheckState(Qt::Checked);
  lijst.item(4)->setCheckState(Qt::Checked);
  EXPECT_FALSE(ZetLabelAangevinkt(&lijst, false, &label));
  // The indexes count from 0 and the texts from 1, so items 1 and 4 are "blok 2" and "blok 5".
  EXPECT_EQ(label.toolTip(), "blok 2\nblok 5");
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::blue));
  // The flag does not change the result while items are checked, but it does keep the label in its
  // normal colour.
  EXPECT_FALSE(ZetLabelAangevinkt(&lijst, true, &label));
  EXPECT_EQ(label.palette().color(QPalette::WindowText), normaal);

  for (int i = 0; i < 20; ++i) lijst.item(i)->setCheckState(Qt::Checked);
  // The label may be null; the result is still determined.
  EXPECT_FALSE(ZetLabelAangevinkt(&lijst, false, nullptr));
  ZetLabelAangevinkt(&lijst, false, &label);
  const QStringList regels = label.toolTip().split('\n');
  // The tooltip stops after 15 names and adds a line of dots for the other five.
  ASSERT_EQ(regels.size(), 16);
  EXPECT_EQ(regels[14], "blok 15");
  EXPECT_EQ(regels[15], "...");

  // Without a list the flag itself comes back.
  EXPECT_TRUE(ZetLabelAangevinkt(nullptr, true, &label));
  EXPECT_FALSE(ZetLabelAangevinkt(nullptr, false, &label));
  EXPECT_EQ(regels.size(), label.toolTip().split('\n').size());  // label left alone
}

TEST(Controls, ZetMaxLengte) {
  struct Geval { int max, lengte; };
  // The length is the number of digits of the maximum, and at least one for a maximum of 0.
  const Geval gevallen[] = {{1500, 4}, {0, 1}, {9, 1}, {10, 2}, {2147483647, 10}};
  for (const Geval& g : gevallen) {
    QSpinBox spin;
    spin.setRange(0, g.max);
    ZetMaxLengte(&spin);
    // The spin box holds its edit field as a child. The ASSERT stops the test before a missing one
    // would be used.
    QLineEdit* edit = spin.findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->maxLength(), g.lengte) << g.max;
  }
  ZetMaxLengte(nullptr);
}

TEST(Controls, ZetFilterIndex) {
  platform::TFilenameEdit edit;
  // Names and patterns alternate between the bars, and a semicolon, with or without a blank,
  // separates patterns. The index counts the pairs from 1.
  edit.SetFilter("Tekst|*.txt;*.log|Geluid|*.WAV; *.mp3|Zonder extensie|*|Alle|*.*");
  struct Geval { std::string naam; int index; };
  // Upper and lower case are equal and the last extension decides, so "a.txt.wav" is sound. A dot
  // in a directory name is no extension, and an empty name counts as having none. An unknown
  // extension gives 0, not the "*.*" entry.
  const Geval gevallen[] = {
      {"/data/Bel.Wav", 2}, {"x.log", 1},         {"x.MP3", 2}, {"x.doc", 0},
      {"/map.d/bestand", 3}, {"a.txt.wav", 2},    {"", 3},
  };
  for (const Geval& g : gevallen) {
    // An index that no case expects, so a call that sets nothing is noticed.
    edit.SetFilterIndex(99);
    edit.SetFileName(g.naam);
    ZetFilterIndex(&edit);
    EXPECT_EQ(edit.FilterIndex(), g.index) << g.naam;
  }
  EXPECT_EQ(platform::TFilenameEdit::NaamFilters("Geluid|*.wav;*.mp3|Alle|*.*"),
            (QStringList{"Geluid (*.wav *.mp3)", "Alle (*.*)"}));
  ZetFilterIndex(nullptr);
}

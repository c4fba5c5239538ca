/*
 * Writes HTML pages into a temporary user folder and compares what lands on disk, in one test byte
 * for byte. The writer is a set of free functions with shared state: a page is opened, filled with
 * cells, rows and tables, and put in place by SluitHtmlBestand, which is also where a write error
 * surfaces. Paths of written pages stay in a list until VerwijderHtmlBestanden removes the files,
 * so the fixture empties that list after each test.
 */
#include <gtest/gtest.h>

#include "U_exporthtml.h"
#include "mappen.h"
#include "tijdelijkemap.h"
#include "veilig.h"

using namespace U_exporthtml;

namespace {

// Pages go into the per-user folder; each test gets its own.
class HtmlSchrijver : public ::testing::Test {
 protected:
  void SetUp() override { platform::ZetGebruikersDataMap(map.Pad()); }
  // The pages go before the folder setting is cleared. Without this the program-wide list would
  // carry paths into the next test and upset the count of two written pages.
  void TearDown() override {
    VerwijderHtmlBestanden(false);
    platform::ZetGebruikersDataMap("");
  }
  // LaatsteBestand gives a full path while Lees takes one relative to the temporary folder, so the
  // part after the last slash is used.
  std::string Pagina() { return map.Lees("html/" + LaatsteBestand().substr(LaatsteBestand().rfind('/') + 1)); }
  testhulp::TijdelijkeMap map;
};

}  // namespace

TEST(HtmlVolgnummer, KeepsTheLastDigits) {
  std::string t;
  GeefVolgnummer(1, 4, t);
  EXPECT_EQ(t, "0001");
  GeefVolgnummer(999, 4, t);
  EXPECT_EQ(t, "0999");
  // Digits drop off on the left when the number is too wide: 12345 in four places leaves 2345.
  GeefVolgnummer(12345, 4, t);
  EXPECT_EQ(t, "2345");
  // 70000 - 65536 = 4464.
  GeefVolgnummer(70000, 4, t);  // taken as 0..65535
  EXPECT_EQ(t, "4464");
}

TEST_F(HtmlSchrijver, WritesTheWholePageEscapedInUtf8) {
  OpenHtmlBestand("", "Lok <b>&</b>");
  SchrijfCel(false, "Naam");
  SchrijfCel(false, "Caf\xE9", TCelStijl::Vet);
  StartRij();
  // The line feed becomes a br tag and the carriage return stays in front of it.
  SchrijfCel(true, "regel 1\r\nregel <2>");
  SchrijfCel(true, "\"x\" 'y'");
  // A new table closes the open row and table first, and starts with a row already open, so cells
  // can follow at once.
  StartTabel("");
  SchrijfCel(true, "<script>alert(1)</script>");
  // This row gets no cells, yet closing the page still ends it, which gives the empty row in the
  // expected text.
  StartRij();
  SluitHtmlBestand();
  EXPECT_EQ(LaatsteBestand(), map.Pad() + "html/zorvalen.html");
  std::string pagina = map.Lees("html/zorvalen.html");
  const std::string verwacht =
      "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<style>\r\n#t01 {\r\n"
      "    font-family: \"Trebuchet MS\", Arial, Helvetica, sans-serif;\r\n"
      "    border-collapse: collapse;\r\n}\r\n\r\n#t01 td, #t01 th, #t01 tr {\r\n"
      "    border: 1px solid #ddd;\r\n    text-align: left;\r\n    padding: 8px;\r\n"
      "    vertical-align: text-top;\r\n    white-space: nowrap;\r\n}\r\n\r\n"
      "#t01 tr:nth-child(even){background-color: #f2f2f2}\r\n\r\n"
      "#t01 tr:hover {background-color: #ddd;}\r\n\r\n#t01 th {\r\n    padding-top: 12px;\r\n"
      "    padding-bottom: 12px;\r\n    background-color: #4CAF50;\r\n    color: white;\r\n"
      "    white-space: normal;\r\n}\r\n</style>\r\n</head>\r\n"
      "<body style=\"background-color:lightyellow;\">\r\n"
      "<h1>Lok &lt;b&gt;&amp;&lt;/b&gt;</h1>\r\n<table id=\"t01\">\r\n<tr>\r\n"
      "  <th>Naam</th>\r\n"
      "  <th style=\"font-weight:bold\">Caf\xC3\xA9</th>\r\n"
      "</tr>\r\n<tr>\r\n"
      "  <td>regel 1\r<br>regel &lt;2&gt;</td>\r\n"
      "  <td>&quot;x&quot; &#39;y&#39;</td>\r\n"
      "</tr>\r\n</table>\r\n<br>\r\n<table id=\"t01\">\r\n<tr>\r\n"
      "  <td>&lt;script&gt;alert(1)&lt;/script&gt;</td>\r\n"
      "</tr>\r\n<tr>\r\n</tr>\r\n</table>\r\n</body>\r\n</html>\r\n";
  EXPECT_EQ(pagina, verwacht);
}

TEST_F(HtmlSchrijver, NumbersPagesOfABaseAndOverwritesTheLastNumber) {
  map.Schrijf("html/lokken_0001.html", "x");
  map.Schrijf("html/lokken_0002.html", "x");
  OpenHtmlBestand("lokken", "");
  SluitHtmlBestand();
  EXPECT_EQ(LaatsteBestand(), map.Pad() + "html/lokken_0003.html");
  EXPECT_EQ(Pagina().find("<h1>"), std::string::npos);

  // Takes up the numbers 0001 to 0999, so no higher one is left and page 0999 has to be replaced.
  for (int n = 1; n <= 999; ++n) {
    std::string nr;
    GeefVolgnummer(n, 4, nr);
    map.Schrijf("html/vol_" + nr + ".html", "oud");
  }
  OpenHtmlBestand("vol", "");
  SluitHtmlBestand();
  EXPECT_EQ(LaatsteBestand(), map.Pad() + "html/vol_0999.html");
  EXPECT_NE(map.Lees("html/vol_0999.html"), "oud");
}

TEST_F(HtmlSchrijver, AFailedWriteLeavesNoHalfPageAndRaises) {
  map.Schrijf("html/zorvalen.html", "vorige");
  // The fault hits the rename, after the new text was written beside the old page under the extra
  // extension ".new".
  platform::ForceerSchrijfFout(platform::SchrijfStap::Hernoemen);
  OpenHtmlBestand("", "");
  EXPECT_THROW(SluitHtmlBestand(), std::runtime_error);
  EXPECT_EQ(map.Lees("html/zorvalen.html"), "vorige");
  EXPECT_FALSE(platform::BestaatBestand(map.Pad() + "html/zorvalen.html.new"));
}

TEST_F(HtmlSchrijver, DeletesEveryPageWrittenAndShowsTheLast) {
  OpenHtmlBestand("a", "");
  SluitHtmlBestand();
  OpenHtmlBestand("a", "");
  SluitHtmlBestand();
  std::string getoond;
  ZetToonFunctie([&](const std::string& pad) { getoond = pad; });
  ToonHtmlBestand(nullptr);
  // The function holds a reference to the local getoond, so it is taken out before the test ends.
  ZetToonFunctie({});
  EXPECT_EQ(getoond, map.Pad() + "html/a_0002.html");
  ASSERT_EQ(GeschrevenBestanden().size(), 2u);
  VerwijderHtmlBestanden(false);
  EXPECT_TRUE(GeschrevenBestanden().empty());
  EXPECT_FALSE(platform::BestaatBestand(map.Pad() + "html/a_0001.html"));
  EXPECT_FALSE(platform::BestaatBestand(map.Pad() + "html/a_0002.html"));
  VerwijderHtmlBestanden(false);  // an empty list does nothing
  EXPECT_TRUE(GeschrevenBestanden().empty());
}

TEST_F(HtmlSchrijver, ThePageFolderIsTheUsersOwn) {
  std::string m = HtmlMap();
  EXPECT_EQ(m, map.Pad() + "html/");
  QFileInfo info(QString::fromStdString(m));
  EXPECT_FALSE(info.permissions() & QFileDevice::ReadOther);
}

// The loco overview's HTML export and "non-actief" over the header: what
// reaches the page and the table LOKO.
#include <QDir>

#include "U_exporthtml.h"
#include "ansi.h"
#include "mappen.h"
#include "overhulp.h"
#include "u_varrdn_blok.h"
#include "veilig.h"

namespace {

// The export's pages go into a folder of the test.
class ExportTest : public OverzichtTest {
 protected:
  // The data folder is noted before it is replaced, because TearDown needs the earlier one. The
  // hook stores the path it is given in getoond, so the size of that list is the number of pages
  // an export has handed over to be shown.
  void SetUp() override {
    OverzichtTest::SetUp();
    vorigeMap_ = platform::GebruikersDataMap();
    platform::ZetGebruikersDataMap(pagina_.Pad());
    u_varia::HtmlUniek = false;
    U_exporthtml::ZetToonFunctie([this](const std::string& p) { getoond.push_back(p); });
  }
  // The hook installed by SetUp captures this, so an empty function takes its place before the
  // fixture is destroyed; otherwise a later export would call into an object that no longer
  // exists.
  void TearDown() override {
    U_exporthtml::ZetToonFunctie({});
    platform::ZetGebruikersDataMap(vorigeMap_);
    u_varia::HtmlUniek = htmlUniek_;
    OverzichtTest::TearDown();
  }
  // An unreadable file gives an empty string. A check that some text is absent also succeeds on an
  // empty page, so a test needs at least one check for text that must be there.
  std::string Pagina() const {
    auto inhoud = platform::LeesBestand(U_exporthtml::LaatsteBestand());
    return inhoud ? *inhoud : std::string();
  }
  std::vector<std::string> getoond;

 private:
  testhulp::TijdelijkeMap pagina_;
  std::string vorigeMap_;
  // Initialised when the fixture is constructed, thus before SetUp sets the flag to false, and so
  // it holds the value TearDown has to put back.
  bool htmlUniek_ = u_varia::HtmlUniek;
};

TEST_F(ExportTest, CellsAreEscapedAndLineBreaksBecomeBr) {
  u_lok::TLokRij* a = Lok(1, 3, "<b>Ns & Co</b>");
  a->StatusbalkTekst = "Wacht <5>\r\nop sein";
  // The queued answer decides the extent of the export: mrAll gives the hidden columns too, mrYes
  // only the shown ones and mrCancel no page.
  over->Antwoorden = {platform::mrAll};
  over->ExporteerHtml();
  ASSERT_EQ(getoond.size(), 1u);
  const std::string p = Pagina();
  EXPECT_NE(p.find("<td>&lt;b&gt;Ns &amp; Co&lt;/b&gt;</td>"), std::string::npos) << p;
  EXPECT_NE(p.find("<td>Wacht &lt;5&gt;<br>op sein</td>"), std::string::npos) << p;
  EXPECT_EQ(p.find("<b>"), std::string::npos);
  // The line break has to be turned into a tag after the text is escaped. In the other order the
  // tag itself would be escaped and appear as readable text in the cell.
  EXPECT_EQ(p.find("&lt;br&gt;"), std::string::npos);
  // All columns but the picture and the two buttons; numbers right-aligned.
  EXPECT_NE(p.find("<th>Eind loop</th>"), std::string::npos);
  EXPECT_EQ(p.find("<th>Plaatje</th>"), std::string::npos);
  EXPECT_NE(p.find("<td style=\"text-align:right\">3</td>"), std::string::npos) << p;
  EXPECT_NE(p.find("<td>Nee</td>"), std::string::npos);
}

TEST_F(ExportTest, YesExportsOnlyShownColumnsAndCancelNothing) {
  Lok(1, 3, "a");
  over->Antwoorden = {platform::mrCancel};
  over->ExporteerHtml();
  // Cancel comes first, so that the single entry counted further on can only stem from the second
  // export.
  EXPECT_TRUE(getoond.empty());
  over->Antwoorden = {platform::mrYes};
  over->ExporteerHtml();
  ASSERT_EQ(getoond.size(), 1u);
  const std::string p = Pagina();
  EXPECT_NE(p.find("<th>(decnr) Kenmerk</th>"), std::string::npos);
  // The search includes the opening tag, so the heading "(decnr) Kenmerk" does not match here
  // although it ends in the same word.
  EXPECT_EQ(p.find("<th>Kenmerk</th>"), std::string::npos);
  EXPECT_EQ(p.find("<th>Eind loop</th>"), std::string::npos);
}

// ---- "non-actief" over the header ----

class NonActiefTest : public OverzichtTest {
 protected:
  // The base folder and database name must be set before LeesAlleFiles, which looks for zord.dba
  // under them. The three records get ids 1 to 3, the same ids the tests pass to Lok, so each row
  // has a record whose actief flag can be checked.
  void SetUp() override {
    OverzichtTest::SetUp();
    u_varia::BasisDir = db_.Pad() + "databases";
    u_varia::DatabaseNaam = "t";
    const std::string map = u_varia::BasisDir + "/t/";
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(map)));
    ASSERT_TRUE(platform::SchrijfBestandVeilig(map + "zord.dba", "LOKO1\tEen\t\r\nLOKO2\tTwee\t\r\nLOKO3\tDrie\t\r\n"));
    u_varfil::LeesAlleFiles();
    ASSERT_EQ(u_varfil::LijstLoko->Count(), 3);
  }
  // The lists are closed while BasisDir and DatabaseNaam still point at the test's database; only
  // then do the earlier values return.
  void TearDown() override {
    OverzichtTest::TearDown();
    u_varfil::SluitAlleFiles();
    u_varia::BasisDir = basisDir_;
    u_varia::DatabaseNaam = databaseNaam_;
  }
  // The record is used without a null check, so Id must be one of the three that SetUp wrote.
  bool Actief(int32_t Id) const { return u_varfil::ZoekRecord(Id, u_varfil::LijstLoko)->actief; }

 private:
  testhulp::TijdelijkeMap db_;
  std::string basisDir_ = u_varia::BasisDir, databaseNaam_ = u_varia::DatabaseNaam;
};

TEST_F(NonActiefTest, AllTakesEveryLocoOutOfRunning) {
  Lok(1, 1, "een");
  Lok(2, 2, "twee");
  u_lok::TLokRij* drie = Lok(3, 3, "drie");
  u_varrdn::TBlok blok;
  // Standing in a block does not spare a loco when the answer is mrAll; with mrYes it does, as the
  // next test shows.
  drie->HuidigBlok = &blok;
  over->Antwoorden = {platform::mrAll};
  over->ZetLokkenNonActief();
  EXPECT_TRUE(mdi->LokRijen.empty());
  EXPECT_TRUE(over->Regels().empty());
  for (int32_t id : {1, 2, 3}) EXPECT_FALSE(Actief(id)) << id;
  // Written to the file as well.
  u_varfil::SluitAlleFiles();
  u_varfil::LeesAlleFiles();
  for (int32_t id : {1, 2, 3}) EXPECT_FALSE(Actief(id)) << id;
}

TEST_F(NonActiefTest, YesSparesLocosInABlockAndCancelChangesNothing) {
  u_varrdn::TBlok blok;
  u_lok::TLokRij* een = Lok(1, 1, "een");
  u_lok::TLokRij* twee = Lok(2, 2, "twee");
  u_lok::TLokRij* knecht = Lok(3, 3, "drie");
  een->HuidigBlok = &blok;
  // A trailing unit is judged by its leader.
  knecht->TractieRol = 2;
  // The trailing unit has no block of its own. It can only be spared through its leader, which
  // stands in one.
  knecht->Leider = een;
  over->Antwoorden = {platform::mrCancel};
  over->ZetLokkenNonActief();
  EXPECT_EQ(mdi->LokRijen.size(), 3u);
  over->Antwoorden = {platform::mrYes};
  over->ZetLokkenNonActief();
  EXPECT_EQ(mdi->LokRijen, (std::vector<u_lok::TLokRij*>{een, knecht}));
  EXPECT_EQ(over->Regels().size(), 2u);
  EXPECT_TRUE(Actief(1));
  EXPECT_FALSE(Actief(2));
  EXPECT_TRUE(Actief(3));
  (void)twee;
  // The block is a local variable and is gone before TearDown runs, while these two rows are still
  // in the list. The pointers are cleared so that nothing can follow them during the cleanup.
  een->HuidigBlok = nullptr;
  knecht->Leider = nullptr;
}

}  // namespace

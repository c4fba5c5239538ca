// The new-database wizard: the settings file per command station, the checks
// of the name page and a database that cannot be made.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include "inifile.h"
#include "test_bare_hulp.h"
#include "u_f_nwdb.h"

namespace nwdb_test {

using namespace u_f_nwdb;

// The fixture drives the wizard through its own widgets. Wizard brings a new dialog to page 1 with
// a station and a name filled in; a test then changes widgets, clicks Next or Cancel, and checks
// the page number, the reported messages and what was written to disk.
class NwdbTest : public beheer_test::BeheerTest {
 protected:
  // The wizard on its name page, with the command station chosen.
  std::unique_ptr<Tf_nwdb> Wizard(std::vector<std::string> poorten, int digsys, const char* naam = "nieuw") {
    auto w = std::make_unique<Tf_nwdb>(poorten);
    w->FormShow();
    w->but_next->click();
    // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, so they do not compile
    // in a function that returns one.
    EXPECT_EQ(w->Pagina(), 1);
    // The index is also the number expected later under digsys, so the order of the entries in
    // this box is part of the settings format.
    w->cmb_digsys->setCurrentIndex(digsys);
    w->edt_dbnaam->setText(naam);
    return w;
  }
  std::string Ini(const std::string& naam, const char* sectie, const char* sleutel) {
    // The file is opened anew per call, so it shows what the wizard has written by then. The
    // default "<geen>" tells a missing key from an empty one, which the DINAMO 2.1 row depends on.
    platform::TIniFile ini(DbMap(naam) + "zorv.ini");
    return ini.ReadString(sectie, sleutel, "<geen>");
  }
};

TEST_F(NwdbTest, SettingsFollowTheCommandStation) {
  struct Geval {
    const char* wat;
    int digsys;
    // The names offered in the port box. The number in the chosen name is stored, not its index:
    // COM12 at index 1 gives 12. An empty list gives 0.
    std::vector<std::string> poorten;
    // May be empty: the row then tests the defaults of the station.
    std::function<void(Tf_nwdb&)> kies;
    std::vector<std::tuple<const char*, const char*, const char*>> sleutels;  // section, key, value
  } gevallen[] = {
      {"Lenz without touching the version", 4, {"COM1"}, [](Tf_nwdb& w) { w.cmb_commport->setCurrentIndex(0); },
       {{"Lenz", "Versie", "36"}, {"Instellingen", "deffunctype", "3"}, {"Instellingen", "commport", "1"}}},
      {"Lenz 2.x with LI-USB", 4, {"COM1"},
       [](Tf_nwdb& w) {
         w.cmb_commport->setCurrentIndex(0);
         // Index 0 is stored as 20; the row above leaves this box alone and expects 36.
         w.cmb_lenzversie->setCurrentIndex(0);
         w.chk_liusb->setChecked(true);
       },
       {{"Lenz", "Versie", "20"}, {"Lenz", "LIUSB", "1"}, {"Lenz", "MM", "0"}}},
      {"DINAMO default", 7, {}, {}, {{"DIN", "Versie", "30"}, {"Instellingen", "baudrate", "19200"}}},
      {"DINAMO 2.1 ignores WDQ", 7, {},
       [](Tf_nwdb& w) {
         // Ticked while the version is still the default 3.0, then the version changes. The tick
         // must not reach the file: autoappl is expected to be missing, not 0.
         w.chk_autoappl->setChecked(true);
         w.cmb_dinversie->setCurrentIndex(0);
       },
       {{"DIN", "Versie", "21"}, {"Instellingen", "baudrate", "9600"}, {"Instellingen", "autoappl", "<geen>"}}},
      {"DINAMO 3.0 WDQ", 7, {}, [](Tf_nwdb& w) { w.chk_autoappl->setChecked(true); },
       {{"Instellingen", "autoappl", "1"}, {"Instellingen", "seinextra", "2"}}},
      {"port COM12", 0, {"COM3", "COM12"}, [](Tf_nwdb& w) { w.cmb_commport->setCurrentIndex(1); },
       {{"Instellingen", "commport", "12"}, {"instellingen", "selrhaus", "0"}, {"Instellingen", "baudrate", "9600"}}},
      {"no ports at all", 2, {}, [](Tf_nwdb& w) { w.chk_maribprot->setChecked(true); },
       {{"Instellingen", "commport", "0"}, {"Marklin", "ib", "1"}, {"Instellingen", "baudrate", "19200"}}},
      {"HCCM", 3, {}, {}, {{"HCCM", "deffunctype", "5"}, {"Instellingen", "wisselsvrij", "1"}}},
      {"Ecos needs no port", 10, {"COM1"}, {},
       {{"Instellingen", "commport", "1"}, {"ECOS", "ip", "192.168.1.100"}, {"Instellingen", "deffunctype", "11"}}},
      {"Loconet Digitrax over USB", 13, {}, [](Tf_nwdb& w) {
         w.chk_lndigitrax->setChecked(true);
         w.chk_lnnoflowcontrol->setChecked(true);
       },
       {{"Instellingen", "baudrate", "115200"}, {"LN", "slotvrijna", "5"}, {"LN", "onlydcc28", "1"},
        {"LN", "funcbeperkt", "1"}}},
  };
  // Numbers the databases db0, db1 and so on. A name that exists is refused on the name page, so
  // the rows cannot share one.
  int n = 0;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    const std::string naam = "db" + std::to_string(n++);
    auto w = Wizard(g.poorten, g.digsys, naam.c_str());
    // Calling an empty std::function throws std::bad_function_call, hence the test.
    if (g.kies) g.kies(*w);
    w->but_next->click();
    // Page 2 means the database was made. Without it the settings file has nothing to compare, so
    // the test stops here and prints the messages that tell why.
    ASSERT_EQ(w->Pagina(), 2) << Vanger().Teksten();
    for (const auto& [sectie, sleutel, waarde] : g.sleutels) EXPECT_EQ(Ini(naam, sectie, sleutel), waarde) << sleutel;
    // Every new database counts as converted.
    EXPECT_EQ(Ini(naam, "Conv", "blvn1"), "1");
    EXPECT_EQ(Ini(naam, "Instellingen", "digsys"), std::to_string(g.digsys));
    // The picture folder lies in the data folder and is shared by the databases, which is why its
    // existence is checked once, after the loop.
    EXPECT_EQ(Ini(naam, "Instellingen", "pictdir"), U_basis::BepaalDataMap() + "plaatjes/");
    // The database just made becomes the chosen one in the program's own settings.
    EXPECT_EQ(U_basis::LeesInstelling("Alg", "dbnaam", ""), naam);
  }
  EXPECT_TRUE(Bestaat(U_basis::BepaalDataMap() + "plaatjes"));
}

// The rows follow the order of the checks: name, then port or address, then version. The first row
// has no port chosen either, yet just the message about the name is expected, so checking stops at
// the first failure.
TEST_F(NwdbTest, NamePageChecksInOrder) {
  // One name is taken by a folder and one by a plain file; both must block a new database.
  // "BESTAAT" in the table shows that letter case makes no difference.
  Schrijf("databases/bestaat/zorv.ini", "");
  Schrijf("databases/eenbestand", "geen map");
  struct Geval {
    const char* naam;
    int digsys;
    std::function<void(Tf_nwdb&)> zet;
    const char* melding;
  } gevallen[] = {
      {"  ", 0, {}, "Geef naam van database op!"},
      {"Demo", 0, {}, "Naam niet toegestaan!"},
      {"../x", 0, {}, "Naam niet toegestaan!"},
      {"BESTAAT", 0, {}, "Naam komt reeds voor!"},
      {"eenbestand", 0, {}, "Naam komt reeds voor!"},
      {"nieuw", 0, {}, "Je moet de commpoort nog opgeven waarop de interface is aangesloten!"},
      {"nieuw", 12, [](Tf_nwdb& w) { w.edt_ipadres->clear(); }, "Je moet het IP-adres opgeven van het digitale systeem!"},
      {"nieuw", 4, [](Tf_nwdb& w) {
         w.cmb_commport->setCurrentIndex(0);
         w.cmb_lenzversie->setCurrentIndex(-1);
       },
       "Je moet nog opgeven welke software versie Lenz heeft!"},
      {"nieuw", 7, [](Tf_nwdb& w) {
         w.cmb_commport->setCurrentIndex(0);
         w.cmb_dinversie->setCurrentIndex(-1);
       },
       "Je moet nog opgeven welke software versie DINAMO heeft!"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // A new catcher per row, so that the exact comparison below sees the messages of this row
    // alone.
    NieuweVanger();
    auto w = Wizard({"COM1"}, g.digsys);
    // Set past the key filter, as a paste from elsewhere might.
    w->edt_dbnaam->setValidator(nullptr);
    w->edt_dbnaam->setText(g.naam);
    // Runs last, so a row can undo what Wizard and the lines above have filled in.
    if (g.zet) g.zet(*w);
    w->but_next->click();
    EXPECT_EQ(w->Pagina(), 1);
    EXPECT_EQ(Vanger().Teksten(), g.melding);
  }
  // The refused rows left no trace: the folder holds the two prepared entries, and no database was
  // stored as chosen.
  EXPECT_EQ(Inhoud(u_varia::BasisDir), (std::vector<std::string>{"bestaat", "eenbestand"}));
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "dbnaam", "geen"), "geen");
}

TEST_F(NwdbTest, ADatabaseThatCannotBeMadeIsReportedAndTheWizardStays) {
  // The databases folder is a file: nothing can be made below it.
  Schrijf("geenmap", "x");
  // A path that runs through a plain file fails for any user, root included; taking away write
  // rights would not stop root.
  u_varia::BasisDir = Pad() + "geenmap";
  // With no ports to offer, the name page does not ask for one, so the click gets as far as making
  // the database.
  auto w = Wizard({}, 0);
  w->but_next->click();
  EXPECT_EQ(w->Pagina(), 1);
  EXPECT_TRUE(Vanger().Bevat("kan niet worden aangemaakt")) << Vanger().Teksten();
  EXPECT_EQ(U_basis::LeesInstelling("Alg", "dbnaam", "geen"), "geen");
  w->but_annuleer->click();
  EXPECT_EQ(w->result(), QDialog::Rejected);
}

// One button has two meanings: on the earlier pages it cancels with Rejected, on page 2 it reads
// "&Einde" and ends with Accepted.
TEST_F(NwdbTest, CancelBeforeTheLastPageMakesNothing) {
  auto w = Wizard({}, 0);
  w->but_prev->click();
  EXPECT_EQ(w->Pagina(), 0);
  EXPECT_FALSE(w->but_prev->isEnabled());
  w->but_annuleer->click();
  EXPECT_EQ(w->result(), QDialog::Rejected);
  // Page 1 was filled in completely, so an empty folder shows that making starts at the Next click
  // on that page and not before.
  EXPECT_TRUE(Inhoud(u_varia::BasisDir).empty());

  auto w2 = Wizard({}, 0);
  w2->but_next->click();
  ASSERT_EQ(w2->Pagina(), 2);
  // The database exists by now, so there is no way back to the name page.
  EXPECT_FALSE(w2->but_prev->isEnabled());
  EXPECT_FALSE(w2->but_next->isEnabled());
  EXPECT_EQ(w2->but_annuleer->text(), "&Einde");
  w2->but_annuleer->click();
  EXPECT_EQ(w2->result(), QDialog::Accepted);
}

}  // namespace nwdb_test

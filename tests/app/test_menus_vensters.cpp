// The small windows and services behind the menus: the resets window, the
// OM32 Serial configuration file, the serial-port list, a dropped back-up,
// going back to the older loco positions and the about box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "ToviJoy.h"
#include "databasehulp.h"
#include "U_basis.h"
#include "instellinghulp.h"
#include "mappen.h"
#include "mdihulp.h"
#include "nepjoystick.h"
#include "test_kind_hulp.h"
#include "tijdelijkemap.h"
#include "u_joystick.h"
#include "u_f_abox.h"
#include "u_f_init.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_wlbk.h"
#include "u_varfil_overig.h"
#include "u_f_klok.h"
#include "u_om32.h"
#include "u_vensterfabriek.h"
#include "veilig.h"

namespace {

namespace vv = u_varia;

class VensterMdi : public TestMdi {
 public:
  // The serial ports that exist are the test's.
  struct Haken : TestHaken {
    explicit Haken(VensterMdi& m) : TestHaken(m), v(m) {}
    VensterMdi& v;
    std::vector<int> BestaandePoorten() override { return v.poorten; }
  };
  VensterMdi() {
    MaakMdiArea();
    ZetCentraleHaken(std::make_unique<Haken>(*this));
  }
  using Tf_mdi::OpenWindowOpNaam;
  std::vector<int> poorten;
  std::vector<std::string> log;
  void SchrijfLog(uint32_t, const std::string& t) override { log.push_back(t); }
};

class MenuVensters : public ::testing::Test {
 protected:
  MenuVensters() { platform::ZetGebruikersDataMap(gebruiker.Pad()); }
  ~MenuVensters() override {
    mdi.reset();
    platform::ZetGebruikersDataMap("");
    u_vensterfabriek::WisAlles();
  }
  testhulp::BewaardeVaria bewaard;
  StandaardInstellingen standaard;
  testhulp::TijdelijkeMap gebruiker;
  platform::BerichtVanger vanger;
  testhulp::NepJoystickBron joystick;
  KindIni ini;
  std::unique_ptr<VensterMdi> mdi = std::make_unique<VensterMdi>();

  u_f_init::Tf_init* Init() {
    mdi->OpenWindowOpNaam("ma_init");
    auto* init = dynamic_cast<u_f_init::Tf_init*>(mdi->ZoekKindWindow("f_init"));
    return init;
  }
};

}  // namespace

// "Init"/"tijd" selects its items; a time that is no item of the lists
// gives 06:00 instead of an empty choice.
TEST(ResetTijd, OnlyTimesOfTheListsAreTaken) {
  struct Geval {
    const char* tekst;
    int uur, minuut;
  };
  const Geval gevallen[] = {{"23:55", 23, 55}, {"07:05", 7, 5},  {"00:00", 0, 0},  {"07:03", 6, 0},
                            {"25:00", 6, 0},   {"12", 6, 0},     {"", 6, 0},       {"7:05", 6, 0},
                            {"ab:cd", 6, 0},   {"12:30:00", 6, 0}, {"-1:05", 6, 0}, {"12:60", 6, 0}};
  for (const Geval& g : gevallen) {
    int uur = -1, minuut = -1;
    u_f_init::LeesTijd(g.tekst, uur, minuut);
    EXPECT_EQ(uur, g.uur) << g.tekst;
    EXPECT_EQ(minuut, g.minuut) << g.tekst;
  }
}

// The resets window: the stored time fills its lists and is written back;
// "Reset de modeltijd" sets the clock; the error before a question while
// communication runs.
TEST_F(MenuVensters, TheResetsWindowResetsTheModelTimeAndRefusesWhileRunning) {
  ini.Ini().WriteString("Init", "tijd", "25:00");
  auto* klok = new u_f_klok::Tf_klok(mdi.get());
  u_f_init::Tf_init* init = Init();
  ASSERT_NE(init, nullptr);
  EXPECT_EQ(init->cmb_uur->currentText().toStdString(), "06");
  EXPECT_EQ(init->cmb_min->currentText().toStdString(), "00");
  init->cmb_uur->setCurrentIndex(23);
  init->cmb_min->setCurrentIndex(11);
  init->ZetKnoppen();
  ASSERT_TRUE(init->but_modeltijd->isEnabled());
  init->but_modeltijd->click();
  EXPECT_TRUE(vanger.Bevat("Met deze optie wordt de \"modeltijd\" gezet op 23:55?"));
  EXPECT_EQ(klok->GeefSeconden(), 86100);

  {
    QSignalBlocker stil(mdi->ma_centrale);
    mdi->ma_centrale->setChecked(true);
  }
  vanger.berichten.clear();
  init->but_clearall->click();
  ASSERT_EQ(vanger.berichten.size(), 1u);
  EXPECT_EQ(vanger.berichten[0].soort, platform::BerichtSoort::Fout);
  EXPECT_EQ(vanger.berichten[0].tekst,
            "Er is nog communicatie met de digitale centrale. Zet deze eerst uit en probeer het dan opnieuw.");
  {
    QSignalBlocker stil(mdi->ma_centrale);
    mdi->ma_centrale->setChecked(false);
  }
  init->Kader()->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ini.Ini().ReadString("Init", "tijd", ""), "23:55");
  delete klok;
}

// While the joystick is calibrated the window keeps its page and stays open.
TEST_F(MenuVensters, CalibrationHoldsThePageAndTheWindow) {
  u_f_init::Tf_init* init = Init();
  ASSERT_NE(init, nullptr);
  init->PageControl1->setCurrentWidget(init->tab_joystick);
  init->but_joycalistart->click();
  ASSERT_TRUE(mdi->Joystick().ToviJoy1->Kalibreren) << mdi->Joystick().ToviJoy1->Fout;
  EXPECT_FALSE(init->but_joycalistart->isEnabled());
  EXPECT_TRUE(init->but_joycalistop->isEnabled());

  vanger.berichten.clear();
  init->PageControl1->setCurrentIndex(0);
  EXPECT_EQ(init->PageControl1->currentWidget(), init->tab_joystick);
  QPointer<u_f_init::Tf_init> bewaakt(init);
  init->Kader()->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(bewaakt) << "closing is refused";
  EXPECT_EQ(vanger.berichten.size(), 2u);
  EXPECT_TRUE(vanger.Bevat("Het kalibratieproces is nog bezig. Kies eerst voor \"Einde kalibreren\"."));

  init->but_joycalistopClick();
  EXPECT_FALSE(mdi->Joystick().ToviJoy1->Kalibreren);
  EXPECT_TRUE(init->but_joycalistart->isEnabled());
}

// The OM32 Serial file: lines that address no module, output or value are
// left out with their place; a field that is no number stops the reading
// with a message naming the file and the line.
TEST(Om32Bestand, LinesOutsideTheModulesAreLeftOutWithTheirPlace) {
  const std::string kop = "\"OM32 Config\"\nmodule,uitgang,waarde,rest\n";
  const u_om32::TConfiguratie c =
      u_om32::LeesConfiguratie(kop + "2,5,17,aan,uit\n0,0,0,x\n1,33,1,\n1,1,300,\n1,0,4,init\n", "om32.txt");
  ASSERT_EQ(c.Regels.size(), 2u);
  EXPECT_EQ(c.Regels[0].Module, 2);
  EXPECT_EQ(c.Regels[0].Uitgang, 5);
  EXPECT_EQ(c.Regels[0].Waarde, 17);
  EXPECT_EQ(c.Regels[0].Rest, "aan,uit");
  EXPECT_EQ(c.Regels[1].Uitgang, 0);
  EXPECT_EQ(c.Regels[1].Rest, "init");
  ASSERT_EQ(c.Overgeslagen.size(), 3u);
  EXPECT_NE(c.Overgeslagen[0].find("om32.txt, regel 4"), std::string::npos) << c.Overgeslagen[0];
  EXPECT_NE(c.Overgeslagen[2].find("300"), std::string::npos);
  EXPECT_TRUE(c.Fout.empty());

  const u_om32::TConfiguratie stop = u_om32::LeesConfiguratie(kop + "1,1,1,a\n1,x,1,b\n1,2,1,c\n", "om32.txt");
  EXPECT_EQ(stop.Regels.size(), 1u) << "what came before the bad line stays";
  EXPECT_NE(stop.Fout.find("regel 4"), std::string::npos);
  EXPECT_NE(stop.Fout.find("om32.txt"), std::string::npos);

  EXPECT_FALSE(u_om32::LeesConfiguratie("OM32 Config\n", "om32.txt").Fout.empty()) << "the quotes belong to it";
  EXPECT_TRUE(u_om32::LeesConfiguratie("", "om32.txt").Fout.empty()) << "an empty file configures nothing";
}

// The port list: "/comm=" gives COM1..n; else the ports whose device exists;
// none found is reported once, never for the stations on the network.
TEST_F(MenuVensters, ThePortListOffersThePortsThatExist) {
  std::vector<std::string> lijst;
  vv::CommAantal = 3;
  mdi->poorten = {5};
  mdi->VulCommPoorten(lijst);
  EXPECT_EQ(lijst, (std::vector<std::string>{"COM1", "COM2", "COM3"}));
  vv::CommAantal = 0;
  lijst = {"Testen"};
  mdi->VulCommPoorten(lijst);
  EXPECT_EQ(lijst, (std::vector<std::string>{"Testen", "COM5"}));

  mdi->poorten.clear();
  vv::DigitaalSysteem = 10;
  mdi->VulCommPoorten(lijst);
  EXPECT_TRUE(vanger.berichten.empty());
  vv::DigitaalSysteem = 0;
  mdi->VulCommPoorten(lijst);
  mdi->VulCommPoorten(lijst);
  EXPECT_EQ(vanger.berichten.size(), 1u);
}

// A dropped file: one ".bck" reaches the back-up wizard after the drop has
// returned; capitals or another kind are refused; several files do nothing.
TEST_F(MenuVensters, ADroppedBackupReachesTheRestore) {
  std::vector<std::string> geopend;
  u_vensterfabriek::RegistreerOpener("bare", [&](u_f_mdi::Tf_mdi& m) { geopend.push_back(m.TeHerstellenBestand); });
  vv::DatabaseGeldig = true;
  mdi->VerwerkGesleeptBestand({"/tmp/a.BCK"});
  EXPECT_TRUE(vanger.Bevat("Dit bestand is geen Zorvalen back-up!"));
  vanger.berichten.clear();
  mdi->VerwerkGesleeptBestand({"/tmp/a.bck", "/tmp/b.bck"});
  EXPECT_TRUE(vanger.berichten.empty());
  mdi->VerwerkGesleeptBestand({"/tmp/c.bck"});
  EXPECT_TRUE(geopend.empty()) << "not inside the drop";
  QApplication::sendPostedEvents(mdi.get());
  EXPECT_EQ(geopend, std::vector<std::string>{"/tmp/c.bck"});
  EXPECT_TRUE(mdi->TeHerstellenBestand.empty());
  EXPECT_FALSE(mdi->DialoogActief);
}

// "Lees oude stand locomotieven": the older state is put in place first; when
// that fails, only a message, and nothing of the present state goes.
TEST_F(MenuVensters, TheOlderPositionsComeBackOnlyWhenTheirCopyWorked) {
  vv::BasisDir = gebruiker.Pad() + "db";
  vv::DatabaseNaam = "ring";
  vv::DemoDatabase = false;
  const std::string map = U_basis::GeefDatabaseMap("ring", false);
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(map)));
  ASSERT_TRUE(platform::SchrijfBestandVeilig(map + "save_oud.txt", "oud"));
  // A folder where "save.txt" should be: it cannot be written.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(map + "save.txt")));
  Lokken lokken({"Arend"});
  mdi->LokRijen = lokken.rijen;
  vanger.antwoorden = {platform::mrYes};
  mdi->ma_locstandClick();
  EXPECT_TRUE(vanger.Bevat("De locomotieven weer in de uitgangspositie plaatsen?"));
  EXPECT_NE(vanger.Teksten().find("de locomotieven blijven waar ze staan"), std::string::npos) << vanger.Teksten();
  EXPECT_TRUE(platform::BestaatBestand(map + "save_oud.txt"));
  EXPECT_EQ(mdi->LokRijen.size(), 1u);
  mdi->LokRijen.clear();
}

// The about box: the station's button only for the stations that tell their
// version; Lenz without a connection reports the setting.
TEST_F(MenuVensters, TheAboutBoxAsksOnlyStationsThatTellTheirVersion) {
  vv::DigitaalSysteem = 0;
  {
    u_f_abox::Tf_abox box(nullptr, nullptr);
    EXPECT_FALSE(box.but_digsys->isEnabled());
  }
  vv::DigitaalSysteem = 4;
  vv::LenzVersie = 36;
  u_f_abox::Tf_abox box(nullptr, mdi->com_digitaal.get());
  EXPECT_TRUE(box.but_digsys->isEnabled());
  const std::string tekst = u_f_abox::DigitaalSysteemInfo(mdi->com_digitaal.get());
  EXPECT_NE(tekst.find("Lenz software versie: 3.6"), std::string::npos) << tekst;
  EXPECT_NE(tekst.find("Interface: onbekend!"), std::string::npos) << tekst;
}

// The log book opened without an object: a new general entry ("Algemeen");
// an empty text is refused and the entry stays in edit; a stored text comes
// back as the code-66 message of the network.
TEST_F(MenuVensters, TheLogBookKeepsTheGeneralEntry) {
  TestDatabase db("ring");
  ASSERT_NO_FATAL_FAILURE(db.Open({"zord.dba"}));
  ASSERT_TRUE(u_varfil::LijstWlbk);
  mdi->ToonLogboek(nullptr);
  auto* logboek = dynamic_cast<u_f_wlbk::Tf_wlbk*>(mdi->f_wlbk.data());
  ASSERT_NE(logboek, nullptr);
  EXPECT_EQ(logboek->Status, u_f_childini::kStatusNieuw);
  EXPECT_EQ(logboek->edt_nummer->text().toStdString(), "Algemeen");

  logboek->ZetStatus(u_f_childini::kStatusVerwerken);
  EXPECT_TRUE(vanger.Bevat("Er is geen tekst ingevoerd!"));
  EXPECT_EQ(logboek->Status, u_f_childini::kStatusNieuw);

  logboek->mem_info->setPlainText("Wissel 3 gesmeerd");
  logboek->ZetStatus(u_f_childini::kStatusVerwerken);
  EXPECT_EQ(logboek->Status, u_f_childini::kStatusBladeren);
  ASSERT_EQ(u_varfil::LijstWlbk->Count(), 1);
  std::vector<std::string> tekst;
  ASSERT_TRUE(U_basis::LeesLogboekInfo(0, &tekst));
  EXPECT_EQ(tekst, std::vector<std::string>{"Wissel 3 gesmeerd"});

  const std::vector<std::string> berichten = logboek->AlleBerichten();
  ASSERT_EQ(berichten.size(), 1u);
  EXPECT_EQ(berichten[0].substr(0, 1), "W");
  EXPECT_NE(berichten[0].find("Algemeen"), std::string::npos);
  EXPECT_EQ(berichten[0].substr(berichten[0].size() - 17), "Wissel 3 gesmeerd");
  // The window goes before the tables it lists.
  QPointer<QWidget> kader = logboek->Kader();
  logboek->VoorVrijgeven();
  delete kader.data();
  EXPECT_TRUE(mdi->f_wlbk.isNull());
}

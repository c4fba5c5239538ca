// What the settings do to the running program, on a writable copy of the demo
// started as the program starts: the clock window takes its speed and place,
// the status panels fit their texts, OK in "Instellingen per database" hands
// the turnout and mass-simulation settings to the model, a reload forgets the
// port checks of the database before, and the model build links the length
// measurements and cleans the fixed loco lists of the train types.
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSpinBox>
#include <QTimer>
#include <cmath>
#include <functional>
#include <string>
#include <variant>

#include "u_centralelink.h"
#include "U_basis.h"
#include "ansi.h"
#include "Wissels.h"
#include "berichten.h"
#include "demohulp.h"
#include "inifile.h"
#include "instellinghulp.h"
#include "mdihulp.h"
#include "nieuwproces.h"
#include "tijdelijkemap.h"
#include "u_f_baov.h"
#include "u_f_inst.h"
#include "u_f_klok.h"
#include "u_f_log.h"
#include "u_f_mdi.h"
#include "u_f_mdi_rijwindow.h"
#include "u_f_over.h"
#include "u_lok.h"
#include "u_programma.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"
#include "veilig.h"
#include "u_meldingen.h"

namespace {

namespace vr = u_varia;

class InstellingActies : public ::testing::Test {
 protected:
  testhulp::BewaardeVaria bewaard;
  StandaardInstellingen instellingen;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map;
  std::string basisDir_ = vr::BasisDir, databaseNaam_ = vr::DatabaseNaam;
  bool uitgebreid_ = vr::Uitgebreid;
  std::string dbMap_;

  void SetUp() override {
    testhulp::AlsNieuwProces(map);
    dbMap_ = map.Pad() + "databases/Demokopie/";
    ASSERT_NO_FATAL_FAILURE(demo::SchrijfKopie(demo::BronMap(), dbMap_));
    U_basis::SchrijfInstelling("Alg", "basisdir", map.Pad() + "databases");
    U_basis::SchrijfInstelling("Alg", "dbnaam", "Demokopie");
    u_programma::ZetStandaardOpties();
    u_f_baov::RegistreerBaanoverzicht();
    u_f_inst::RegistreerInstellingen();
    u_f_over::RegistreerOverzicht();
  }
  void TearDown() override {
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
    u_f_mdi::Tf_mdi::ZetLokVenstersFabriek({});
    u_varfil::SluitAlleFiles();
    vr::IniFile.reset();
    platform::ZetGebruikersDataMap("");
    platform::ZetProgrammaMap("");
    u_programma::ZetStandaardOpties();
    vr::BasisDir = basisDir_;
    vr::DatabaseNaam = databaseNaam_;
    vr::DatabaseGeldig = false;
    vr::Uitgebreid = uitgebreid_;
  }
  // A key of the copy's "zorv.ini" before the start.
  void Instelling(const std::string& Sectie, const std::string& Sleutel, const std::string& Waarde) {
    platform::TIniFile ini(dbMap_ + "zorv.ini");
    ASSERT_TRUE(ini.WriteString(Sectie, Sleutel, Waarde));
  }
  // Lines of the copy's main database file changed or added before the start.
  void Tabel(const std::function<void(std::string&)>& Wijzig) {
    auto inhoud = platform::LeesBestand(dbMap_ + "zord.dba");
    ASSERT_TRUE(inhoud);
    std::string tekst = *inhoud;
    Wijzig(tekst);
    ASSERT_TRUE(platform::SchrijfBestandVeilig(dbMap_ + "zord.dba", tekst));
  }
  // "Instellingen per database" from the main menu; Doe works on the dialog.
  static void Instellingen(u_f_mdi::Tf_mdi& mdi, const std::function<void(u_f_inst::Tf_inst&)>& Doe) {
    bool gezien = false;
    QTimer::singleShot(0, [&] {
      auto* d = dynamic_cast<u_f_inst::Tf_inst*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      gezien = true;
      Doe(*d);
    });
    mdi.ma_instelClick();
    EXPECT_TRUE(gezien);
  }
  bool StandInGelogd() const {
    for (const std::string& r : vanger.logregels)
      if (r.find("aanvullen") != std::string::npos) return true;
    return vanger.Bevat("aanvullen");
  }
  static void Sluit(u_f_mdi::Tf_mdi& mdi) {
    EXPECT_TRUE(mdi.close());
    mdi.FormDestroy(&mdi);
  }
};

// The whole seconds of model time that pass in Ms of real time, ticked every
// half second.
int ModelSecondenIn(u_f_klok::Tf_klok& Klok, uint32_t Ms) {
  Klok.ToviKlok1->Stil = false;
  Klok.ToviKlok1->Tik();
  Klok.ZetSeconden(8 * 3600);
  for (uint32_t t = 0; t < Ms; t += 500) {
    LopendeKlok::Verder(500);
    Klok.ToviKlok1->Tik();
  }
  Klok.ToviKlok1->Stil = true;
  return Klok.GeefSeconden() - 8 * 3600;
}

TEST_F(InstellingActies, TheStartGivesTheClockItsSpeedAndPlaceAndThePanelsTheirWidth) {
  // "modelsnel" n runs the model time n + 1 times as fast, -n n + 1 times as slow.
  ASSERT_NO_FATAL_FAILURE(Instelling("Instellingen", "modelsnel", "4"));
  ASSERT_NO_FATAL_FAILURE(Instelling("Forms", "f_klok", "40,60,3"));
  u_programma::TVensters vensters = u_programma::MaakVensters();
  u_f_mdi::Tf_mdi& mdi = *vensters.Mdi;
  mdi.show();
  QApplication::processEvents();
  ASSERT_EQ(vr::DatabaseNaam, "Demokopie") << vanger.Teksten();
  u_f_klok::Tf_klok* klok = u_f_klok::f_klok;
  ASSERT_NE(klok, nullptr);

  EXPECT_EQ(klok->ToviKlok1->Factor, 4);
  EXPECT_EQ(ModelSecondenIn(*klok, 2000), 10) << "two seconds give ten of model time";
  EXPECT_EQ(klok->pos(), QPoint(60, 40)) << "the place stored for the clock";
  EXPECT_EQ(klok->GekozenSoort(), 3) << "and its display: model time, digital";

  // Panels 1 (the database) and 2 (the command station) fit their texts.
  for (int paneel : {1, 2}) {
    QLabel* label = mdi.StatusPaneel[paneel].Label();
    ASSERT_NE(label, nullptr) << paneel;
    EXPECT_EQ(label->width(), label->fontMetrics().horizontalAdvance(label->text()) + 13) << paneel;
  }
  EXPECT_EQ(mdi.StatusPaneel[1].Tekst(), "Database: Demokopie");
  EXPECT_FALSE(StandInGelogd()) << vanger.Teksten();
  Sluit(mdi);
}

TEST_F(InstellingActies, TheSpeedFactorOfTheSettingsReachesTheClockAfterOk) {
  struct Geval {
    int modelsnel;
    int seconden;  // model seconds in 6 real seconds
  };
  const Geval gevallen[] = {{0, 6}, {2, 18}, {-2, 2}, {60, 366}};
  u_programma::TVensters vensters = u_programma::MaakVensters();
  u_f_mdi::Tf_mdi& mdi = *vensters.Mdi;
  mdi.show();
  QApplication::processEvents();
  ASSERT_NE(u_f_klok::f_klok, nullptr);
  for (const Geval& g : gevallen) {
    Instellingen(mdi, [&](u_f_inst::Tf_inst& d) {
      d.Getal("spn_modelsnel")->setValue(g.modelsnel);
      d.but_okeClick();
    });
    ASSERT_NE(u_f_klok::f_klok, nullptr);
    EXPECT_EQ(ModelSecondenIn(*u_f_klok::f_klok, 6000), g.seconden) << g.modelsnel;
  }
  Sluit(mdi);
}

TEST_F(InstellingActies, OkHandsTheTurnoutAndMassSimulationSettingsToTheRunningModel) {
  u_programma::TVensters vensters = u_programma::MaakVensters();
  u_f_mdi::Tf_mdi& mdi = *vensters.Mdi;
  mdi.show();
  QApplication::processEvents();
  ASSERT_FALSE(mdi.Wissels.empty());
  // A loco that drives by the km/h table: its ramps come from the mass simulation.
  u_lok::TLokRij* lok = nullptr;
  for (u_lok::TLokRij* r : mdi.LokRijen)
    if (r && r->SnelheidsModus == 1 && r->Stap50 > 0) lok = r;
  ASSERT_NE(lok, nullptr) << "the demo has a loco driven in km/h";
  const auto oudeRamp = lok->StapTijden[1][1];
  const int rustVoor = mdi.Wissels.front()->RustTijd;

  Instellingen(mdi, [](u_f_inst::Tf_inst& d) {
    d.Getal("spn_wisrusttijd")->setValue(7);
    d.Getal("spn_masoptijk")->setValue(33);
    d.but_okeClick();
  });
  ASSERT_FALSE(vanger.Bevat("opnieuw ingelezen")) << "no reload: the same model";
  EXPECT_EQ(vr::MasOptijk, 33);
  EXPECT_NE(vr::WisselsRustTijd, rustVoor);
  for (::Wissels::TWissel* w : mdi.Wissels) EXPECT_EQ(w->RustTijd, vr::WisselsRustTijd) << w->WisselNummer;
  const auto verwacht = static_cast<int32_t>(std::nearbyint(33.0 / lok->Stap50 * 1000));
  EXPECT_NE(oudeRamp, verwacht);
  EXPECT_EQ(lok->StapTijden[1][1], verwacht) << "the running loco accelerates by the new time";
  EXPECT_EQ(lok->StapTijden[1][0], verwacht);
  EXPECT_FALSE(StandInGelogd()) << vanger.Teksten();
  Sluit(mdi);
}

TEST_F(InstellingActies, AReloadForgetsThatThePortsOfTheDatabaseBeforeHadAnswered) {
  u_programma::TVensters vensters = u_programma::MaakVensters();
  u_f_mdi::Tf_mdi& mdi = *vensters.Mdi;
  mdi.show();
  QApplication::processEvents();
  mdi.VerbindingGemaakt = true;
  mdi.CentraleMeldingen().IBStartGelezen = true;
  mdi.Centralelink().CtsUit = true;
  // Another command station reads the whole database again.
  Instellingen(mdi, [](u_f_inst::Tf_inst& d) {
    d.Keuze("cmb_digsys")->setCurrentIndex(3);
    d.cmb_digsysClick();
    d.Keuze("cmb_commport1")->setCurrentIndex(0);
    d.but_okeClick();
  });
  ASSERT_TRUE(vanger.Bevat("opnieuw ingelezen")) << vanger.Teksten();
  EXPECT_FALSE(mdi.VerbindingGemaakt);
  EXPECT_FALSE(mdi.CentraleMeldingen().IBStartGelezen);
  EXPECT_FALSE(mdi.Centralelink().CtsUit);
  EXPECT_FALSE(StandInGelogd()) << vanger.Teksten();
  Sluit(mdi);
}

TEST_F(InstellingActies, TheModelBuildLinksLengthMeasurementsAndCleansFixedLocoLists) {
  ASSERT_NO_FATAL_FAILURE(Instelling("Instellingen", "uitgebreid", "1"));
  ASSERT_NO_FATAL_FAILURE(Tabel([](std::string& t) {
    // Train type 1 keeps a fixed list naming loco 1, a loco that does not
    // exist and a text.
    const size_t begin = t.find("TYPE1\t");
    ASSERT_NE(begin, std::string::npos);
    const size_t eind = t.find("\r\n", begin);
    auto velden = platform::Splits(t.substr(begin, eind - begin), '\t');
    ASSERT_GE(velden.size(), 18u);
    velden[16] = "TRUE";
    velden[17] = "1,999,x";
    std::string regel;
    for (size_t i = 0; i < velden.size(); ++i) regel += (i ? "\t" : "") + velden[i];
    t.replace(begin, eind - begin, regel);
    // A measurement from detector 121 to 122, and one whose start is no detector.
    t += "LMET1\tMeting\tB121\tTRUE\t100\t\t0\tB122\r\n";
    t += "LMET2\tZonder start\tB9999\tTRUE\t100\t\t0\tB123\r\n";
  }));
  u_programma::TVensters vensters = u_programma::MaakVensters();
  u_f_mdi::Tf_mdi& mdi = *vensters.Mdi;
  mdi.show();
  QApplication::processEvents();
  ASSERT_TRUE(vr::Uitgebreid);

  u_varrdn::TBezet* start = mdi.BezetVanNummer(121);
  u_varrdn::TBezet* eind = mdi.BezetVanNummer(122);
  u_varrdn::TBezet* ander = mdi.BezetVanNummer(123);
  ASSERT_TRUE(start && eind && ander);
  ASSERT_NE(start->Lengtemeting, nullptr);
  EXPECT_EQ(start->Lengtemeting->omschrijving, "Meting");
  EXPECT_TRUE(start->SnelheidStart);
  ASSERT_TRUE(eind->Items);
  bool volgt = false;
  for (const auto& item : *eind->Items) volgt |= std::holds_alternative<u_varrdn::TBezet*>(item) && std::get<u_varrdn::TBezet*>(item) == start;
  EXPECT_TRUE(volgt) << "the end point follows the start point";
  bool gekoppeld = false;
  for (const auto& item : ander->Items ? *ander->Items : std::vector<u_varrdn::TBezetDoel>{})
    gekoppeld |= std::holds_alternative<u_varrdn::TBezet*>(item);
  EXPECT_FALSE(gekoppeld) << "no start point: no point linked";

  u_varfil::TFileType* type = u_varfil::ZoekRecord(1, u_varfil::LijstType);
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(U_basis::ZoekItem(type->lokos, "999"), 0) << type->lokos;
  EXPECT_EQ(U_basis::ZoekItem(type->lokos, "x"), 0) << type->lokos;
  EXPECT_GT(U_basis::ZoekItem(type->lokos, "1"), 0) << type->lokos;
  auto bestand = platform::LeesBestand(dbMap_ + "zord.dba");
  ASSERT_TRUE(bestand);
  EXPECT_EQ(bestand->find("1,999,x"), std::string::npos) << "the cleaned list is stored";
  Sluit(mdi);
}

// The main window's services to the model and the engine, each seen where
// it shows: a drive window opened minimised flashes and the minimised
// windows line up along the bottom, the log window's block-card monitors
// show the values sent.
TEST_F(InstellingActies, TheMainWindowsServicesShowTheirEffect) {
  u_programma::TVensters vensters = u_programma::MaakVensters();
  u_f_mdi::Tf_mdi& mdi = *vensters.Mdi;
  mdi.show();
  QApplication::processEvents();
  ASSERT_GE(mdi.LokRijen.size(), 1u);
  ASSERT_NE(mdi.MdiArea, nullptr);
  auto* log = new u_f_log::Tf_log(mdi.MdiArea);
  mdi.LogWindow = log;
  u_varrdn::TBezetmelder* kaart = mdi.ZoekBezetmelder(12, 0);
  ASSERT_NE(kaart, nullptr) << "the demo's module 12";

  struct Geval {
    const char* naam;
    std::function<std::string()> Doe;  // empty when it shows as it should
  };
  const Geval gevallen[] = {
      {"a drive window opened minimised flashes",
       [&]() -> std::string {
         u_lok::TLokRij* lok = mdi.LokRijen.front();
         mdi.ToonRijwindow(lok, 2);
         // The flash starts at once (this platform keeps no minimised state).
         if (lok->KnipperTijd != 0) return "flash time " + std::to_string(lok->KnipperTijd);
         bool getoond = false;
         for (const u_f_mdi::TRijwindow* w : mdi.Rijwindows) getoond |= w->Lok == lok;
         if (!getoond) return "no drive window shows the loco";
         return {};
       }},
      {"minimised windows line up along the bottom",
       [&]() -> std::string {
         log->Kader()->showMinimized();
         log->Kader()->move(37, 11);
         mdi.ToonRijwindow(mdi.LokRijen.back(), 2);
         QApplication::processEvents();
         const QWidget* sub = log->Kader();
         const int onder = mdi.MdiArea->viewport()->height() - sub->height();
         if (sub->y() != onder) return "at y " + std::to_string(sub->y()) + ", not " + std::to_string(onder);
         return {};
       }},
      {"a card's value on its monitor",
       [&]() -> std::string {
         log->spn_blokkaart[0]->setValue(kaart->Nummer);
         mdi.Model().ToonBlokkaartWaarde(kaart, 9, 1, 0);
         const std::string vooruit = log->lbl_kaartwaarde[0]->text().toStdString();
         mdi.Model().ToonBlokkaartWaarde(kaart, 4, 0, 0);
         const std::string achteruit = log->lbl_kaartwaarde[0]->text().toStdString();
         if (vooruit != "9 V" || achteruit != "4 A") return vooruit + " / " + achteruit;
         return {};
       }},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(g.Doe(), "") << g.naam;
  Sluit(mdi);
}

}  // namespace

// The administration menus of the running program, started as the program
// starts on a copy of the demo: a new Lenz database that the program then
// opens; its back-up as a ".zip" restored under another name, which opens;
// the demo chosen again; the copy removed after its code; a loco and its
// train type carried from the demo into the new database. Every wizard is
// shown modally by the main window and worked through its own controls.
// Then, with the demo's port on a Selectrix station played on a
// pseudo-terminal, the test program: the turnouts stepped, a function
// decoder's press and its pulse end, a loco address driven, a report lit.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../app/demohulp.h"
#include "../app/echtestart.h"
#include "../app/instellinghulp.h"
#include "../app/mdihulp.h"
#include "U_basis.h"
#include "berichten.h"
#include "inifile.h"
#include "nepcentrale.h"
#include "nieuwproces.h"
#include "tijdelijkemap.h"
#include "u_beheervensters.h"
#include "u_f_bare.h"
#include "u_f_datk.h"
#include "u_f_dldb.h"
#include "u_f_inex.h"
#include "u_f_mdi.h"
#include "u_f_nwdb.h"
#include "u_f_test.h"
#include "u_programma.h"
#include "u_testvenster.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_vensterfabriek.h"
#include "stillespelers.h"

namespace {

// The main window without sounds: the test machines have no sound device.
class RondgangMdi : public u_f_mdi::Tf_mdi {
 public:
  RondgangMdi() { Geluiden().ZetSpelers(std::make_unique<testhulp::StilleSpelers>()); }
};

class BeheerRondgang : public ::testing::Test {
 protected:
  testhulp::BewaardeVaria bewaard;
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map;
  u_programma::TVensters vensters;
  u_f_mdi::Tf_mdi* mdi = nullptr;

  void SetUp() override {
    u_programma::ZetMdiMaker([] { return std::make_unique<RondgangMdi>(); });
    testhulp::AlsNieuwProces(map);
    demo::BereidEchteStartVoor(map, QDir::cleanPath(QString::fromStdString(demo::BronMap())).toStdString() + "/");
    u_beheervensters::RegistreerBeheerVensters();
    vensters = u_programma::MaakVensters();
    mdi = vensters.Mdi.get();
    ASSERT_NE(mdi, nullptr);
    mdi->show();
    ASSERT_TRUE(PompTot([&] { return mdi->isEnabled() && !mdi->OpstartBezig; }, 10000)) << vanger.Teksten();
  }
  void TearDown() override {
    if (mdi) {
      mdi->close();
      mdi->FormDestroy(mdi);
    }
    vensters.Voortgang.reset();
    vensters.Mdi.reset();
    demo::RuimEchteStartOp();
  }

  // Runs the menu item; Doe works the modal wizard of type T it shows.
  template <class T>
  void Menu(const char* Tekst, const std::function<void(T&)>& Doe) {
    QAction* actie = demo::MenuActie(mdi, Tekst);
    ASSERT_NE(actie, nullptr) << Tekst;
    ASSERT_TRUE(actie->isEnabled()) << Tekst;
    bool gezien = false;
    QTimer::singleShot(0, [&] {
      T* d = dynamic_cast<T*>(QApplication::activeModalWidget());
      if (!d) return;
      gezien = true;
      Doe(*d);
      // A wizard that was not ended by its own buttons goes now.
      if (d->isVisible()) d->reject();
    });
    actie->trigger();
    EXPECT_TRUE(gezien) << Tekst;
  }

  std::string DbMap(const std::string& naam) const { return u_varia::BasisDir + "/" + naam + "/"; }
};

TEST_F(BeheerRondgang, DatabasesAreMadeSavedRestoredChosenAndRemovedFromTheMenus) {
  ASSERT_EQ(u_varia::DatabaseNaam, "Demo");
  ASSERT_TRUE(u_varia::DemoDatabase);

  // "Nieuwe database": Lenz; the program opens it.
  Menu<u_f_nwdb::Tf_nwdb>("Nieuwe database", [&](u_f_nwdb::Tf_nwdb& w) {
    w.but_next->click();
    ASSERT_EQ(w.Pagina(), 1);
    w.edt_dbnaam->setText("Lenzbaan");
    w.cmb_digsys->setCurrentIndex(4);
    if (w.cmb_commport->count() > 0) w.cmb_commport->setCurrentIndex(0);
    w.but_next->click();
    ASSERT_EQ(w.Pagina(), 2) << vanger.Teksten();
    w.but_annuleer->click();  // "Einde"
  });
  EXPECT_EQ(u_varia::DatabaseNaam, "Lenzbaan") << vanger.Teksten();
  EXPECT_FALSE(u_varia::DemoDatabase);
  EXPECT_TRUE(u_varia::DatabaseGeldig);
  EXPECT_EQ(u_varia::DigitaalSysteem, 4);
  EXPECT_EQ(mdi->StatusPaneel[1], "Database: Lenzbaan");

  // "Back-up / Restore": written as a ".zip" ...
  const std::string backups = map.Pad() + "backups";
  U_basis::MaakMap(backups);
  Menu<u_f_bare::Tf_bare>("Back-up / Restore", [&](u_f_bare::Tf_bare& w) {
    w.rbt_backup->setChecked(true);
    w.but_next->click();
    ASSERT_EQ(w.cmb_dbvan->currentText(), "Lenzbaan");
    w.det_todirec->setText(QString::fromStdString(backups));
    w.but_next->click();
    w.but_next->click();
    ASSERT_EQ(w.Pagina(), 6) << vanger.Teksten();
    w.but_annuleer->click();
  });
  ASSERT_TRUE(std::filesystem::exists(backups + "/Lenzbaan.zip")) << vanger.Teksten();
  EXPECT_EQ(u_varia::DatabaseNaam, "Lenzbaan");

  // ... and restored under another name, which the program opens.
  Menu<u_f_bare::Tf_bare>("Back-up / Restore", [&](u_f_bare::Tf_bare& w) {
    w.rbt_restore->setChecked(true);
    w.but_next->click();
    w.det_vandirec->setText(QString::fromStdString(backups));
    w.but_next->click();
    ASSERT_EQ(w.Pagina(), 3) << vanger.Teksten();
    w.lst_opdisk->setCurrentRow(0);
    w.but_next->click();
    ASSERT_EQ(w.Pagina(), 4) << vanger.Teksten();
    w.cmb_dbnaar->setEditText("Kopie");
    w.chk_newdb->setChecked(true);
    w.chk_laaddb->setChecked(true);
    w.but_next->click();
    w.but_next->click();
    ASSERT_EQ(w.Pagina(), 6) << vanger.Teksten();
    w.but_annuleer->click();
  });
  EXPECT_EQ(u_varia::DatabaseNaam, "Kopie") << vanger.Teksten();
  EXPECT_TRUE(u_varia::DatabaseGeldig);
  EXPECT_EQ(u_varia::DigitaalSysteem, 4);
  // The restored settings are the Lenz database's (the running program has
  // since written its window places into the copy's).
  EXPECT_EQ(platform::TIniFile(DbMap("Kopie") + "zorv.ini").ReadString("Lenz", "Versie", "-"), "36");
  EXPECT_EQ(platform::LeesBestand(DbMap("Kopie") + "zord.dba"), platform::LeesBestand(DbMap("Lenzbaan") + "zord.dba"));

  // "Selecteer database": back to the demo.
  Menu<u_f_datk::Tf_datk>("Selecteer database", [&](u_f_datk::Tf_datk& w) {
    const auto demo = w.lst_database->findItems("Demo", Qt::MatchExactly);
    ASSERT_EQ(demo.size(), 1);
    w.lst_database->setCurrentItem(demo.front());
    w.but_okeClick();
  });
  EXPECT_EQ(u_varia::DatabaseNaam, "Demo") << vanger.Teksten();
  EXPECT_TRUE(u_varia::DemoDatabase);
  EXPECT_EQ(u_varia::DigitaalSysteem, 0);

  // "Verwijder database": the copy goes after its code.
  Menu<u_f_dldb::Tf_dldb>("Verwijder database", [&](u_f_dldb::Tf_dldb& w) {
    w.but_next->click();
    ASSERT_EQ(w.Pagina(), 1);
    for (int r = 0; r < w.lst_dbdel->count(); ++r)
      w.lst_dbdel->item(r)->setCheckState(w.lst_dbdel->item(r)->text() == "Kopie" ? Qt::Checked : Qt::Unchecked);
    w.but_next->click();
    ASSERT_EQ(w.Pagina(), 2);
    w.edt_controle->setText(w.edt_waarde->text());
    w.but_next->click();
    ASSERT_EQ(w.Pagina(), 3);
    w.but_next->click();
    ASSERT_EQ(w.Pagina(), 4) << vanger.Teksten();
    w.but_annuleer->click();
  });
  EXPECT_FALSE(std::filesystem::exists(DbMap("Kopie")));
  EXPECT_TRUE(std::filesystem::exists(DbMap("Lenzbaan")));
  EXPECT_EQ(u_varia::DatabaseNaam, "Demo");
}

TEST_F(BeheerRondgang, ALocoAndItsTypeMoveFromTheDemoIntoAnotherDatabase) {
  ASSERT_EQ(u_varia::DatabaseNaam, "Demo");
  ASSERT_TRUE(u_varfil::LijstLoko && u_varfil::LijstLoko->Count() > 0);
  const u_varfil::TFileLoko* eerste = u_varfil::LijstLoko->Records(0);
  const std::string naam = eerste->naam;
  std::string typeNaam;
  for (int i = 0; u_varfil::LijstType && i < u_varfil::LijstType->Count(); ++i)
    if (u_varfil::LijstType->Records(i)->id == eerste->TypeID) typeNaam = u_varfil::LijstType->Records(i)->omschrijving;
  ASSERT_FALSE(typeNaam.empty()) << "the demo's first loco has a train type";

  // Exported from the demo with its type.
  const std::string bestand = map.Pad() + "lok.dba";
  Menu<u_f_inex::Tf_inex>("Locomotieven exporteren / importeren", [&](u_f_inex::Tf_inex& w) {
    w.rbt_export->setChecked(true);
    w.but_next->click();
    ASSERT_EQ(w.Pagina(), 1);
    const auto item = w.lst_lokeigen->findItems(QString::fromStdString(naam), Qt::MatchExactly);
    ASSERT_EQ(item.size(), 1);
    item.front()->setCheckState(Qt::Checked);
    w.chk_inctreintype->setChecked(true);
    w.but_next->click();
    w.edt_tofile->setText(QString::fromStdString(bestand));
    w.but_next->click();
    w.but_next->click();
    ASSERT_EQ(w.Pagina(), 6) << vanger.Teksten();
    w.but_annuleer->click();
  });
  ASSERT_TRUE(std::filesystem::exists(bestand)) << vanger.Teksten();

  // A new database (Selectrix), which the program opens, takes it in.
  Menu<u_f_nwdb::Tf_nwdb>("Nieuwe database", [&](u_f_nwdb::Tf_nwdb& w) {
    w.but_next->click();
    w.edt_dbnaam->setText("Thuis");
    w.cmb_digsys->setCurrentIndex(0);
    if (w.cmb_commport->count() > 0) w.cmb_commport->setCurrentIndex(0);
    w.but_next->click();
    ASSERT_EQ(w.Pagina(), 2) << vanger.Teksten();
    w.but_annuleer->click();
  });
  ASSERT_EQ(u_varia::DatabaseNaam, "Thuis") << vanger.Teksten();
  ASSERT_EQ(u_varfil::LijstLoko->Count(), 0);
  Menu<u_f_inex::Tf_inex>("Locomotieven exporteren / importeren", [&](u_f_inex::Tf_inex& w) {
    w.rbt_import->setChecked(true);
    w.but_next->click();
    ASSERT_EQ(w.Pagina(), 3);
    w.edt_fromfile->setText(QString::fromStdString(bestand));
    w.but_next->click();
    ASSERT_EQ(w.Pagina(), 4) << vanger.Teksten();
    w.but_alllocs->click();
    w.chk_impdeftype->setChecked(false);
    w.det_impdir->setText(QString::fromStdString(map.Pad()));
    w.but_next->click();
    ASSERT_EQ(w.Pagina(), 5) << vanger.Teksten();
    w.but_next->click();
    ASSERT_EQ(w.Pagina(), 6) << vanger.Teksten();
    w.but_annuleer->click();
  });
  // In memory and, read back, in the database's files.
  for (int ronde = 0; ronde < 2; ++ronde) {
    SCOPED_TRACE(ronde == 0 ? "in memory" : "read back");
    ASSERT_EQ(u_varfil::LijstLoko->Count(), 1);
    const u_varfil::TFileLoko* l = u_varfil::LijstLoko->Records(0);
    EXPECT_EQ(l->naam, naam);
    const u_varfil::TFileType* t = nullptr;
    for (int i = 0; i < u_varfil::LijstType->Count(); ++i)
      if (u_varfil::LijstType->Records(i)->id == l->TypeID) t = u_varfil::LijstType->Records(i);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->omschrijving, typeNaam);
    u_varfil::SluitAlleFiles();
    u_varfil::LeesAlleFiles();
  }
}

}  // namespace


namespace {

using stationtest::Frame;
using stationtest::Plek;

// The station's memory: the byte of every address.
std::vector<uint8_t> RondgangGeheugen(stationtest::TNepCentrale& c) {
  std::vector<uint8_t> uit;
  for (int a = 0; a < 112; ++a) uit.push_back(c.Waarde(static_cast<uint8_t>(a)));
  return uit;
}

// Frames of the fake station from Van on whose first byte is a write to Adres.
int RondgangAantalNaar(stationtest::TNepCentrale& c, int Adres, size_t Van = 0) {
  const auto frames = c.Frames();
  int n = 0;
  for (size_t i = Van; i < frames.size(); ++i)
    if (frames[i].size() == 2 && static_cast<uint8_t>(frames[i][0]) == 0x80 + Adres) ++n;
  return n;
}

TEST_F(BeheerRondgang, TestProgramOnTheDemoAgainstAFakeSelectrixStation) {
  stationtest::TNepCentrale centrale;
  ASSERT_TRUE(centrale.Gereed());
  centrale.ZetWaarde(2, 0x03);  // inputs 1 and 2 of feedback address 2
  SelectrixInstellingen selectrix{60000};
  setenv("ZORV_COM7", centrale.Pad().c_str(), 1);
  u_f_test::RegistreerTestVenster();
  demo::MenuActie(mdi, "&Centrale eenheid")->trigger();
  ASSERT_TRUE(PompTot([&] { return mdi->CommGereed || !mdi->BesturingBezig(); }, 10000)) << vanger.Teksten();
  ASSERT_TRUE(mdi->CommGereed) << vanger.Teksten();
  demo::MenuActie(mdi, "&Testprogramma")->trigger();
  QPointer<u_f_test::Tf_test> v = qobject_cast<u_f_test::Tf_test*>(u_varia::TestVenster.data());
  ASSERT_TRUE(v) << vanger.Teksten();

  // "Algemeen": every turnout of the demo diverging, then stepped one by one.
  v->PageControl1->setCurrentIndex(u_f_test::kAlgemeen);
  const std::vector<uint8_t> rechtdoor = RondgangGeheugen(centrale);
  v->rbt_wistest->click();
  ASSERT_TRUE(v->but_wisallafb->isEnabled());
  v->but_wisallafb->click();
  ASSERT_TRUE(PompTot([&] { return RondgangGeheugen(centrale) != rechtdoor; })) << vanger.Teksten();
  v->rbt_alltest->click();
  ASSERT_TRUE(v->rbt_wissel->isChecked()) << "the demo has turnouts";
  v->chk_test->click();
  ASSERT_TRUE(v->chk_test->isChecked());
  std::vector<QString> nummers;
  for (int stap = 0; stap < 2; ++stap) {
    // Each step turns the turnout shown: a bit of its address changes.
    PompTot([] { return false; }, 200);
    const std::vector<uint8_t> geheugen = RondgangGeheugen(centrale);
    v->tim_testTimer();
    ASSERT_TRUE(PompTot([&] { return RondgangGeheugen(centrale) != geheugen; })) << "stap " << stap;
    nummers.push_back(v->lbl_nummer->text());
    v->but_next->click();
  }
  EXPECT_EQ(v->lbl_soort->text().isEmpty(), false);
  EXPECT_NE(nummers[0], nummers[1]) << "the next turnout";
  v->chk_test->click();

  // "Functiedecoder(s)": kind W, decoder 20, output 5, "Rechtdoor": 94 45,
  // then the pulse end 94 00.
  v->PageControl1->setCurrentIndex(u_f_test::kFunctiedec);
  std::vector<std::string> codes;
  U_basis::AlleFunctieDecPerDigsys(false, nullptr, &codes, false);
  for (size_t i = 0; i < codes.size(); ++i)
    if (codes[i] == "W") v->cmb_funcsoort->setCurrentIndex(static_cast<int>(i));
  ASSERT_EQ(v->GeefDecoderSoort(), "W");
  v->spn_adres->setValue(20);
  v->spn_nummer->setValue(5);
  v->but_rechtdoor->click();
  ASSERT_TRUE(PompTot([&] { return Plek(centrale, Frame(0x94, 0x45)) >= 0; })) << vanger.Teksten();
  const int aan = Plek(centrale, Frame(0x94, 0x45));
  ASSERT_TRUE(PompTot([&] { return Plek(centrale, Frame(0x94, 0x00), aan) > aan; })) << vanger.Teksten();

  // "Locomotief": address 3 drives.
  v->PageControl1->setCurrentIndex(u_f_test::kLocomotief);
  const size_t locVoor = centrale.Frames().size();
  v->spn_locadres->setValue(3);
  v->trb_locsnelheid->setValue(10);
  ASSERT_TRUE(PompTot([&] {
    const auto frames = centrale.Frames();
    for (size_t i = locVoor; i < frames.size(); ++i)
      if (frames[i].size() == 2 && static_cast<uint8_t>(frames[i][0]) == 0x83 &&
          (static_cast<uint8_t>(frames[i][1]) & 0x1F) == 10)
        return true;
    return false;
  })) << vanger.Teksten();
  v->trb_locsnelheid->setValue(0);
  EXPECT_GT(RondgangAantalNaar(centrale, 3, locVoor), 0);

  // "Bezetmelder(s)": the station's report lit.
  v->PageControl1->setCurrentIndex(u_f_test::kBezetmelders);
  v->tim_testTimer();
  v->tim_testTimer();
  const QColor licht = QApplication::palette().color(QPalette::Highlight);
  ASSERT_EQ(v->lbl_bztnr[16]->text(), "2.1");
  EXPECT_EQ(v->lbl_bztnr[16]->palette().color(QPalette::Window), licht);
  EXPECT_EQ(v->lbl_bztnr[17]->palette().color(QPalette::Window), licht);
  EXPECT_NE(v->lbl_bztnr[18]->palette().color(QPalette::Window), licht);
  EXPECT_FALSE(vanger.Bevat("aanvullen")) << vanger.Teksten();

  vanger.antwoorden.push_back(platform::mrNo);
  v->close();
  EXPECT_TRUE(PompTot([&] { return !v; }));
  demo::MenuActie(mdi, "&Centrale eenheid")->trigger();
  PompTot([&] { return !mdi->BesturingBezig(); });
  unsetenv("ZORV_COM7");
}

}  // namespace

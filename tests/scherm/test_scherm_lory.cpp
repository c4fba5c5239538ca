// The driving window's pages "Rijgedrag" and "Functies" on a real X server
// (Xvfb): the variable routes, the fixed route and the train type show on
// the first, the loco's functions with their state on the second. The
// screens are kept beside the test program as "scherm_lory_rijgedrag.png"
// and "scherm_lory_functies.png".
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <memory>

#include "../app/mdihulp.h"
#include "berichten.h"
#include "schermtekst.h"
#include "u_f_lory.h"
#include "u_lok.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"

namespace {

// Appends a record to a table list, in the order the test gives.
template <class R>
R* Voeg(std::unique_ptr<u_varfil::TLijst<R>>& Lijst, R* Record) {
  Lijst->Append(Record->omschrijving, std::unique_ptr<R>(Record));
  return Record;
}

class SchermLory : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "zonder X-server (xvfb-run) heeft deze test geen zin";
    u_varfil::LijstDvhe = std::make_unique<u_varfil::TLijst<u_varfil::TFileDvhe>>();
    auto* route = new u_varfil::TFileDvhe;
    route->id = 11;
    route->omschrijving = "Pendel Noord";
    Voeg(u_varfil::LijstDvhe, route);
    lok = u_lok::MaakLokRij();
    lok->Naam = "Arend";
    lok->NaamAdres = "(3) Arend";
    lok->LokId = 7;
    lok->SnelheidsModus = 1;
    auto hoorn = std::make_unique<u_lok::TLokFunc>();
    hoorn->Letter = 'C';
    hoorn->Omschrijving = "Hoorn";
    hoorn->Aansturen() = true;
    hoorn->Aan = true;
    lok->Functies["C"] = std::move(hoorn);
    auto licht = std::make_unique<u_lok::TLokFunc>();
    licht->Letter = 'A';
    licht->Omschrijving = "Cabinelicht";
    licht->Aansturen() = true;
    lok->Functies["A"] = std::move(licht);
    mdi->LokRijen.push_back(lok);
    w = new u_f_lory::Tf_lory(mdi.get());
    mdi->Rijwindows.push_back(w);
    w->ZetTreinroutes({{"Heuvel", 5, '0'}, {"(*) Haven", 6, '1'}});
    lok->Dienstregelingen = {"6"};
    w->ZetLok(lok);
    w->setWindowState(Qt::WindowNoState);
    w->show();
    w->raise();
  }
  void TearDown() override {
    mdi.reset();
    u_lok::VernietigLokRij(lok);
    u_varfil::LijstDvhe.reset();
  }
  void Bewaar(const char* Naam) {
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QFileInfo(QStringLiteral(ZORV_SCHERMBEELD)).dir().filePath(QString::fromLatin1(Naam)));
  }

  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  std::unique_ptr<TestMdi> mdi = std::make_unique<TestMdi>();
  u_lok::TLokRij* lok = nullptr;
  u_f_lory::Tf_lory* w = nullptr;
};

TEST_F(SchermLory, RijgedragToontDeTreinroutes) {
  w->pag_divers->setCurrentWidget(w->tab_rijgedrag);
  ASSERT_EQ(w->chk_dienstrgl->count(), 2);
  EXPECT_TRUE(PompTot([&] { return schermtekst::ToontTekst(w->chk_dienstrgl, QStringLiteral("(*) Haven")); }, 5000));
  EXPECT_EQ(w->chk_dienstrgl->item(1)->checkState(), Qt::Checked);
  w->rbt_vast->setChecked(true);
  EXPECT_TRUE(PompTot([&] { return schermtekst::ToontTekst(w->chk_vdienst, QStringLiteral("Pendel Noord")); }, 5000));
  Bewaar("scherm_lory_rijgedrag.png");
}

TEST_F(SchermLory, FunctiesToontDeStand) {
  ASSERT_TRUE(w->pag_divers->isTabVisible(w->pag_divers->indexOf(w->tab_functies)));
  w->pag_divers->setCurrentWidget(w->tab_functies);
  // The selected item is drawn light on dark: the other one is read.
  w->lst_functies->setCurrentRow(1);
  EXPECT_TRUE(PompTot(
      [&] { return schermtekst::ToontTekst(w->lst_functies, QStringLiteral("L1: (=uit) Cabinelicht")); }, 5000));
  EXPECT_TRUE(PompTot([&] { return schermtekst::ToontTekst(w->edt_funcoms, QStringLiteral("Hoorn")); }, 5000));
  // The horn is on: its state shape is yellow on the screen.
  const auto geel = [&] {
    const QPoint midden = w->shp_func->mapToGlobal(w->shp_func->rect().center());
    const QColor c = QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(midden);
    return c.red() > 220 && c.green() > 220 && c.blue() < 60;
  };
  EXPECT_TRUE(PompTot(geel, 5000));
  Bewaar("scherm_lory_functies.png");
}

}  // namespace

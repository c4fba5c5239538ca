// The tab "Handmatige wisselstraten" of "Instellingen per database" as the
// operator uses it: each sound file's row has its own button to try that
// sound, and the browse button of a sound field opens its file dialog in the
// database's folder unless the field names a folder of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <set>
#include <utility>

#include "insthulp.h"

namespace {

using testhulp::InstDialoog;
using u_f_inst::Tf_inst;

class InstHandstraat : public InstDialoog {
 protected:
  void SetUp() override {
    InstDialoog::SetUp();
    u_varia::BasisDir = map.Pad() + "db";
    u_varia::DatabaseNaam = "eigen";
    u_varia::DemoDatabase = false;
    std::filesystem::create_directories(map.Pad() + "db/eigen");
    std::filesystem::create_directories(map.Pad() + "geluiden");
  }
  // The dialog shown on its tab "Handmatige wisselstraten".
  Tf_inst& Toon() {
    Tf_inst& d = Open();
    d.show();
    for (int i = 0; i < d.pagecontrol1->count(); ++i)
      if (d.pagecontrol1->tabText(i).remove('&') == "Handmatige wisselstraten") d.pagecontrol1->setCurrentIndex(i);
    QApplication::processEvents();
    return d;
  }
  // The shown label with this text (its "&" left out).
  static QLabel* Label(Tf_inst& d, const QString& Tekst) {
    for (QLabel* l : d.findChildren<QLabel*>())
      if (l->isVisible() && QString(l->text()).remove('&') == Tekst) return l;
    return nullptr;
  }
  // The shown push button with this caption in the row of Label.
  static QPushButton* KnopInRij(const QLabel* Label, const QString& Tekst) {
    const int midden = Label->mapToGlobal(Label->rect().center()).y();
    for (QPushButton* b : Label->parentWidget()->findChildren<QPushButton*>()) {
      const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
      if (b->isVisible() && b->text() == Tekst && r.top() <= midden && r.bottom() >= midden) return b;
    }
    return nullptr;
  }
  // Clicks the browse button of the field and reads where its file dialog
  // opened and which file it chose; the dialog is closed again.
  static std::pair<QString, QString> Bladeren(QLineEdit* Veld) {
    // The "..." picture at the field's end, named by its tooltip.
    QToolButton* knop = nullptr;
    for (QToolButton* b : Veld->findChildren<QToolButton*>())
      if (b->isVisible() && b->toolTip() == "Kies een bestand") knop = b;
    EXPECT_NE(knop, nullptr) << "no browse button";
    if (!knop) return {};
    std::pair<QString, QString> gezien;
    QTimer wachter;
    wachter.setInterval(10);
    QObject::connect(&wachter, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
          gezien.first = QDir(d->directory().absolutePath()).canonicalPath();
          gezien.second = d->selectedFiles().value(0);
          d->reject();
        }
    });
    wachter.start();
    QTest::mouseClick(knop, Qt::LeftButton);
    wachter.stop();
    return gezien;
  }
  QString Map(const std::string& Deel) const {
    return QDir(QString::fromStdString(map.Pad() + Deel)).canonicalPath();
  }
};

TEST_F(InstHandstraat, EachSoundRowTriesItsOwnSound) {
  Tf_inst& d = Toon();
  const struct {
    const char* label;
    const char* veld;
    const char* bestand;
    const char* log;
  } rijen[] = {
      {"Straat geselecteerd", "fed_hwstr_gesel", "gesel.wav", "Test handmatige wisselstraat (geselecteer)"},
      {"Straat nog bezet", "fed_hwstr_bezet", "bezet.wav", "Test handmatige wisselstraat (bezet)"},
      {"Straat vrijgegeven", "fed_hwstr_vrij", "vrij.wav", "Test handmatige wisselstraat (vrij)"},
  };
  std::set<QPushButton*> knoppen;
  for (const auto& r : rijen) {
    SCOPED_TRACE(r.label);
    QLabel* label = Label(d, r.label);
    ASSERT_NE(label, nullptr);
    QPushButton* knop = KnopInRij(label, "Afspelen");
    ASSERT_NE(knop, nullptr) << "no button in the row";
    EXPECT_FALSE(knop->toolTip().isEmpty());
    knoppen.insert(knop);
    // Without a file the button says so.
    vanger.berichten.clear();
    d.Tekst(r.veld)->clear();
    QTest::mouseClick(knop, Qt::LeftButton);
    EXPECT_TRUE(vanger.Bevat("Er is geen geluid opgegeven!")) << vanger.Teksten();
    // With one it plays that file, under its own description.
    d.Tekst(r.veld)->setText(QString::fromStdString(map.Pad() + "geluiden/" + r.bestand));
    vanger.logregels.clear();
    QTest::mouseClick(knop, Qt::LeftButton);
    bool gespeeld = false;
    for (const std::string& regel : vanger.logregels)
      if (regel.find(r.bestand) != std::string::npos && regel.find(r.log) != std::string::npos) gespeeld = true;
    EXPECT_TRUE(gespeeld) << ::testing::PrintToString(vanger.logregels);
  }
  EXPECT_EQ(knoppen.size(), 3u);
}

TEST_F(InstHandstraat, TheSoundBrowseDialogStartsInTheDatabaseFolder) {
  const std::string elders = map.Pad() + "geluiden/";
  const struct {
    const char* wat;
    std::string tekst;
    std::string map;
    const char* bestand;
  } gevallen[] = {
      {"an empty field", "", "db/eigen", nullptr},
      {"a bare file name", "krak.wav", "db/eigen", "krak.wav"},
      {"a file of another folder", elders + "bel.wav", "geluiden", "bel.wav"},
  };
  Tf_inst& d = Toon();
  QLineEdit* veld = d.Tekst("fed_hwstr_gesel");
  ASSERT_NE(veld, nullptr);
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.wat);
    veld->setText(QString::fromStdString(g.tekst));
    const auto [gekozenMap, gekozen] = Bladeren(veld);
    EXPECT_EQ(gekozenMap.toStdString(), Map(g.map).toStdString());
    if (g.bestand) EXPECT_EQ(QFileInfo(gekozen).fileName().toStdString(), g.bestand);
    EXPECT_EQ(veld->text().toStdString(), g.tekst) << "a cancelled dialog changes nothing";
  }
}

}  // namespace

/*
 * Drives the file name field and the browse facility of a plain line edit as a user would, through
 * the file dialog, typing and drag and drop. The dialog blocks its caller, so the answer is
 * planned before browsing starts and runs inside the dialog's own event loop. Across the tests a
 * taken choice changes the text and is signalled, while a cancelled dialog or a refused drop
 * leaves the text as it was.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QUrl>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>

#include "filenameedit.h"
#include "tijdelijkemap.h"

namespace {
// Answers the file dialog that the browse button opens: reports the filter
// it was opened with, then picks 'bestand' under 'filter', or cancels.
struct DialoogAntwoord {
  QString gekozenFilterBijOpenen;
  void Plan(const QString& bestand, const QString& filter, bool accepteer) {
    // A zero timer fires once an event loop runs, which here is the dialog's. The lambda captures
    // this, so the helper has to live until the dialog has closed.
    QTimer::singleShot(0, [=, this] {
      auto* dialoog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialoog, nullptr);
      gekozenFilterBijOpenen = dialoog->selectedNameFilter();
      if (!accepteer) return dialoog->reject();
      dialoog->selectNameFilter(filter);
      dialoog->selectFile(bestand);
      // QFileDialog makes accept() protected, whereas it is public in QDialog, so the call goes
      // through the base class and still reaches the override.
      static_cast<QDialog*>(dialoog)->accept();
    });
  }
};
}  // namespace

TEST(FilenameEdit, BrowseOpensOnTheChosenFilterAndTakesTheChoice) {
  testhulp::TijdelijkeMap map;
  const std::string wav = map.Schrijf("bel.wav", "x");
  platform::TFilenameEdit edit;
  edit.SetFilter("Tekst|*.txt|Geluid|*.wav;*.mp3");
  edit.SetFilterIndex(1);
  edit.SetFileName(map.Pad() + "oud.txt");
  QSignalSpy voor(&edit, &platform::TFilenameEdit::VoorDialoog);
  QSignalSpy gewijzigd(&edit, &platform::TFilenameEdit::Gewijzigd);

  DialoogAntwoord antwoord;
  antwoord.Plan(QString::fromStdString(wav), "Geluid (*.wav *.mp3)", true);
  edit.Bladeren();
  EXPECT_EQ(voor.count(), 1);
  EXPECT_EQ(antwoord.gekozenFilterBijOpenen, "Tekst (*.txt)");
  EXPECT_EQ(edit.FileName(), wav);
  // The index counts from 1: the choice moved from "Tekst", 1, to "Geluid", 2.
  EXPECT_EQ(edit.FilterIndex(), 2);
  EXPECT_GE(gewijzigd.count(), 1);

  antwoord.Plan("", "", false);  // cancelled: nothing changes
  edit.Bladeren();
  EXPECT_EQ(antwoord.gekozenFilterBijOpenen, "Geluid (*.wav *.mp3)");
  EXPECT_EQ(edit.FileName(), wav);
  EXPECT_EQ(edit.FilterIndex(), 2);
}

TEST(FilenameEdit, TypedNameIsTheFileName) {
  platform::TFilenameEdit edit;
  edit.Edit()->setText(QString::fromLatin1("/data/caf\xe9.wav"));
  EXPECT_EQ(edit.FileName(), "/data/caf\xe9.wav");  // Windows-1252 bytes
}

namespace {
// Offers Urls to Edit as a desktop drag would: enter, then drop. True when
// the field took the drag.
bool SleepOp(QLineEdit& Edit, const QList<QUrl>& Urls) {
  QMimeData data;
  data.setUrls(Urls);
  QDragEnterEvent binnen(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&Edit, &binnen);
  // The drop follows even when the enter was refused, so the text check in the caller also covers
  // a field that would ignore its own refusal.
  QDropEvent los(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&Edit, &los);
  return binnen.isAccepted() && los.isAccepted();
}
}  // namespace

TEST(BrowseField, TakesOneDroppedLocalEntryOfItsOwnKind) {
  testhulp::TijdelijkeMap map;
  const QString bestand = QString::fromStdString(map.Schrijf("dinamo.cfg", "x"));
  const QString tweede = QString::fromStdString(map.Schrijf("ander.cfg", "x"));
  // Pad() ends in a separator, which is cut off to give a plain folder path; the last row adds its
  // own slash.
  const QString folder = QString::fromStdString(map.Pad()).chopped(1);
  struct Geval {
    const char* naam;
    bool map;
    QList<QUrl> urls;
    bool genomen;
  } gevallen[] = {
      {"file on a file field", false, {QUrl::fromLocalFile(bestand)}, true},
      {"folder on a folder field", true, {QUrl::fromLocalFile(folder)}, true},
      {"folder on a file field", false, {QUrl::fromLocalFile(folder)}, false},
      {"file on a folder field", true, {QUrl::fromLocalFile(bestand)}, false},
      {"two files", false, {QUrl::fromLocalFile(bestand), QUrl::fromLocalFile(tweede)}, false},
      {"a web address", false, {QUrl("http://127.0.0.1/dinamo.cfg")}, false},
      {"a file that is gone", false, {QUrl::fromLocalFile(folder + "/weg.cfg")}, false},
  };
  for (const Geval& g : gevallen) {
    QLineEdit edit;
    edit.setText("oud");
    platform::MaakBladerbaar(&edit, g.map);
    QSignalSpy klaar(&edit, &QLineEdit::editingFinished);
    EXPECT_EQ(SleepOp(edit, g.urls), g.genomen) << g.naam;
    EXPECT_EQ(edit.text(), g.genomen ? g.urls.first().toLocalFile() : QString("oud")) << g.naam;
    // Setting the text from code does not emit editingFinished in Qt, so the field has to signal a
    // taken drop itself, and once.
    EXPECT_EQ(klaar.count(), g.genomen ? 1 : 0) << g.naam;
  }
}

TEST(BrowseField, ADisabledOrReadOnlyFieldTakesNothing) {
  testhulp::TijdelijkeMap map;
  const QString bestand = QString::fromStdString(map.Schrijf("geluid.wav", "x"));
  for (bool uit : {true, false}) {
    QLineEdit edit;
    platform::MaakBladerbaar(&edit, false);
    if (uit) edit.setEnabled(false); else edit.setReadOnly(true);
    EXPECT_FALSE(SleepOp(edit, {QUrl::fromLocalFile(bestand)}));
    EXPECT_TRUE(edit.text().isEmpty());
  }
}

TEST(BrowseField, TheButtonOpensTheFileDialogAndACancelKeepsTheText) {
  testhulp::TijdelijkeMap map;
  const std::string wav = map.Schrijf("bel.wav", "x");
  QLineEdit edit;
  edit.setObjectName("fed_hwstr_gesel");
  platform::MaakBladerbaar(&edit, false, "Geluid|*.wav");
  // The action is found by the field's object name with "_bladeren" added, so that name is set
  // before the field gets its button.
  QAction* knop = edit.findChild<QAction*>("fed_hwstr_gesel_bladeren");
  ASSERT_NE(knop, nullptr);
  QSignalSpy klaar(&edit, &QLineEdit::editingFinished);
  DialoogAntwoord antwoord;
  antwoord.Plan(QString::fromStdString(wav), "Geluid (*.wav)", true);
  knop->trigger();
  EXPECT_EQ(edit.text().toStdString(), wav);
  EXPECT_EQ(klaar.count(), 1);
  antwoord.Plan("", "", false);
  knop->trigger();
  EXPECT_EQ(edit.text().toStdString(), wav);
  EXPECT_EQ(klaar.count(), 1);
}

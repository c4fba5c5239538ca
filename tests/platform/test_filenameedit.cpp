#include <gtest/gtest.h>

#include <QFileDialog>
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
    QTimer::singleShot(0, [=, this] {
      auto* dialoog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialoog, nullptr);
      gekozenFilterBijOpenen = dialoog->selectedNameFilter();
      if (!accepteer) return dialoog->reject();
      dialoog->selectNameFilter(filter);
      dialoog->selectFile(bestand);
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

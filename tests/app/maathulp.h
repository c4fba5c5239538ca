#pragma once
// Windows as the operator first sees them: a writable copy of the demo in a
// main window of 1280 x 1024 with the window makers registered, and the
// checks of what a window shows (a stray "&", a caption cut short).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QToolBar>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ansi.h"
#include "berichten.h"
#include "demohulp.h"
#include "inifile.h"
#include "mdihulp.h"
#include "u_actievensters.h"
#include "u_beheervensters.h"
#include "u_f_baov.h"
#include "u_f_blok.h"
#include "u_f_child.h"
#include "u_f_mdi.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_over.h"
#include "u_lokvensters.h"
#include "u_seinvensters.h"
#include "u_statvensters.h"
#include "u_tabelvensters.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_vensterfabriek.h"

namespace {

using u_f_child::Tf_child;

std::string Naam(const QWidget* w) {
  return w->metaObject()->className() + std::string(" ") + w->objectName().toStdString();
}

// "&" before a character other than "&" or a space ("&&" shows one "&").
bool HeeftMnemonic(const QString& t) {
  for (qsizetype i = 0; i + 1 < t.size(); ++i) {
    if (t[i] != '&') continue;
    if (t[i + 1] == '&') {
      ++i;
      continue;
    }
    if (!t[i + 1].isSpace()) return true;
  }
  return false;
}

// The labels of W that show their "&": a mnemonic and no buddy.
std::vector<std::string> LosseAmpersands(const QWidget* W) {
  std::vector<std::string> uit;
  for (const QLabel* l : W->findChildren<QLabel*>()) {
    const bool opmaak = l->textFormat() == Qt::RichText ||
                        (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    if (!opmaak && HeeftMnemonic(l->text()) && !l->buddy())
      uit.push_back(Naam(l) + " \"" + platform::NaarAnsi(l->text()) + "\"");
  }
  return uit;
}

// The shown captions of W narrower than their text needs.
std::vector<std::string> AfgeknipteTeksten(const QWidget* W) {
  std::vector<std::string> uit;
  for (const QWidget* w : W->findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    int nodig = 0;
    QString tekst;
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
      if (l->wordWrap() || l->text().isEmpty()) continue;
      tekst = l->text();
      nodig = l->sizeHint().width();
    } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
      tekst = static_cast<const QAbstractButton*>(w)->text();
      nodig = w->sizeHint().width();
    } else if (const auto* b = qobject_cast<const QPushButton*>(w)) {
      // The text and the button's margins; the style's least width of a
      // button does not count.
      tekst = b->text();
      QString zichtbaar = tekst;
      zichtbaar.remove(QRegularExpression("&(?!&)"));
      nodig = b->fontMetrics().horizontalAdvance(zichtbaar) + 8;
    } else {
      continue;
    }
    if (!tekst.isEmpty() && w->width() < nodig)
      uit.push_back(Naam(w) + " \"" + platform::NaarAnsi(tekst) + "\" " + std::to_string(w->width()) + " < " +
                    std::to_string(nodig));
  }
  return uit;
}

class MaatMdi : public u_f_mdi::Tf_mdi {
 public:
  using Tf_mdi::MaakHoofdmenu;
  using Tf_mdi::MaakMdiArea;
  using Tf_mdi::MaakVasteVensters;
  using Tf_mdi::ToonKlok;
};

class VenstersMaat : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(demo_.Open());
    std::string map;
    ASSERT_NO_FATAL_FAILURE(demo::OpenKopieAls(demo_.Map(), kopie_.Pad() + "databases", "Maatdemo", map));
    ASSERT_NO_FATAL_FAILURE(VulKopie(map));
    u_varia::DatabaseGeldig = true;
    u_varfil::LeesAlleFiles();
    // Every window maker, as the program registers them at its start.
    u_vensterfabriek::WisAlles();
    u_f_baov::RegistreerBaanoverzicht();
    u_f_over::RegistreerOverzicht();
    u_f_blok::RegistreerBlokEditor();
    u_lokvensters::RegistreerLokVensters();
    u_tabelvensters::RegistreerTabelVensters();
    u_seinvensters::RegistreerSeinVensters();
    u_beheervensters::RegistreerBeheerVensters();
    u_statvensters::RegistreerStatistiekVensters();
    u_actievensters::RegistreerActieVensters();
    mdi = std::make_unique<MaatMdi>();
    mdi->MaakMdiArea();
    mdi->MaakHoofdmenu();
    // The bars that only a table window, the block editor or the designer
    // shows are hidden, as the first showing of the program hides them.
    for (QToolBar* b : {mdi->tb_onderhouden, mdi->tb_blokken, mdi->tb_baanontwerp}) b->hide();
    mdi->setGeometry(0, 0, 1280, 1024);
    ASSERT_TRUE(mdi->CentraleHaken().InitCommPoorten(false));
    mdi->BaanGeladen = true;
    // The warning before the station tracks was dismissed for good before.
    u_varia::IniFile->WriteBool("melding", "spst", false);
    mdi->Aanmaken_Blokgegevens();
    mdi->Aanmaken_Locomotieven();
    mdi->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    LaatOnderhoudBladeren(mdi.get());
    // The windows opened go before the main window they report to.
    for (QPointer<Tf_child>& k : geopend_)
      if (k) delete k->Kader();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mdi.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek({});
    u_f_mdi::Tf_mdi::ZetLokVenstersFabriek({});
    u_vensterfabriek::WisAlles();
    u_varfil::SluitAlleFiles();
    u_varia::IniFile.reset();
    u_varia::BasisDir = basisDir_;
    u_varia::DatabaseNaam = naam_;
    u_varia::DemoDatabase = false;
    u_varia::DatabaseGeldig = databaseGeldig_;
  }

  // What a test adds to the copy's files (Map: its folder) before they are
  // read.
  virtual void VulKopie(const std::string& /*Map*/) {}

  // The child window the menu item opened (nil when none came).
  Tf_child* Open(QAction* Item) {
    const QList<Tf_child*> voor = mdi->findChildren<Tf_child*>();
    const std::set<Tf_child*> waren(voor.begin(), voor.end());
    Item->trigger();
    for (int i = 0; i < 20; ++i) {
      QApplication::processEvents();
      for (Tf_child* k : mdi->findChildren<Tf_child*>())
        if (!waren.count(k) && k->Kader()->isVisible()) {
          geopend_.emplace_back(k);
          return k;
        }
    }
    return nullptr;
  }

  // Where the frame of K stands and what it must lie inside: the visible
  // part of the area.
  static QRect Kader(const Tf_child* K) {
    return QRect(K->Kader()->pos(), K->Kader()->frameGeometry().size());
  }
  QRect Gebied() const { return mdi->MdiArea->viewport()->rect(); }

  StandaardInstellingen standaard_;
  platform::BerichtVanger vanger_;
  demo::OpenDemo demo_;
  testhulp::TijdelijkeMap kopie_;
  std::unique_ptr<MaatMdi> mdi;
  std::vector<QPointer<Tf_child>> geopend_;
  const std::string basisDir_ = u_varia::BasisDir, naam_ = u_varia::DatabaseNaam;
  const bool databaseGeldig_ = u_varia::DatabaseGeldig;
};

}  // namespace

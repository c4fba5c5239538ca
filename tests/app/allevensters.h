#pragma once
// Every window the menus and toolbars open, as the operator first sees it:
// the main window of 1280 x 1024 on a writable copy of the demo in advanced
// mode walks every item of its menus (submenus too) and toolbars and clicks
// each one that opens a window. For every window that opens:
// - its frame lies inside the visible part of the area (a dialog: inside the
//   main window) and is at least its layout's minimum size;
// - no label and no title shows a literal "&";
// - every label, button, check box, radio button, group box and tab is as
//   wide as its caption needs, and every column of a list as its heading;
// - a picture of it goes to a folder beside the test program.
// Dialogs are closed as they come (Escape), so that the walk never waits on
// one; every wait has a deadline. The walk runs offscreen and on a real
// screen; a test adds its own checks of a window through ExtraKeur.
#include <gtest/gtest.h>


#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ansi.h"
#include "U_basis.h"
#include "inifile.h"
#include "u_allevensters.h"
#include "maathulp.h"
#include "nepecos.h"
#include "nepmassoth.h"
#include "u_f_baan.h"
#include "u_f_baov.h"
#include "u_f_blbl.h"
#include "u_f_blok.h"
#include "u_f_child.h"
#include "u_f_inst.h"
#include "u_f_klok.h"
#include "u_f_lory.h"
#include "u_f_mdi.h"
#include "u_f_mdi_opbouw.h"
#include "u_f_over.h"
#include "u_f_test.h"
#include "u_systemen.h"
#include "u_varfillees.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_blokbeeld.h"
#include "u_vensterfabriek.h"
#include "u_hoofdtimers.h"

namespace allevensters {

// A caption as it reads: the mnemonic's "&" gone, "&&" one "&".
inline QString Leesbaar(QString Tekst) {
  Tekst.replace(QRegularExpression("&(.)"), "\\1");
  return Tekst;
}

inline std::string Ansi(const QString& Tekst) { return platform::NaarAnsi(Tekst); }

// The group boxes whose title reaches past their edge.
inline void AfgeknipteTitels(const QWidget* W, std::vector<std::string>& Uit) {
  for (const QGroupBox* g : W->findChildren<QGroupBox*>()) {
    if (!g->isVisible() || g->title().isEmpty()) continue;
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = g->alignment();
    opt.features = g->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect titel = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    if (titel.right() > g->rect().right())
      Uit.push_back(Naam(g) + " \"" + Ansi(g->title()) + "\" " + std::to_string(g->width()) + " < " +
                    std::to_string(titel.right() + 1));
  }
}

// The tabs narrower than their caption, and the tab rows that do not fit
// their control (the last tabs behind the scroll arrows).
inline void AfgeknipteTabs(const QWidget* W, std::vector<std::string>& Uit) {
  for (const QTabBar* b : W->findChildren<QTabBar*>()) {
    if (!b->isVisible()) continue;
    const int ruimte = b->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, b);
    int rij = 0;
    for (int i = 0; i < b->count(); ++i) {
      if (!b->isTabVisible(i) || b->tabText(i).isEmpty()) continue;
      int nodig = b->fontMetrics().size(Qt::TextShowMnemonic, b->tabText(i)).width() + ruimte;
      if (!b->tabIcon(i).isNull()) nodig += b->iconSize().width() + 4;
      rij += b->tabRect(i).width();
      if (b->tabRect(i).width() < nodig)
        Uit.push_back(Naam(b) + " tab \"" + Ansi(b->tabText(i)) + "\" " + std::to_string(b->tabRect(i).width()) +
                      " < " + std::to_string(nodig));
    }
    const QWidget* ouder = b->parentWidget();
    if (qobject_cast<const QTabWidget*>(ouder) && rij > ouder->width())
      Uit.push_back(Naam(b) + " tabs " + std::to_string(ouder->width()) + " < " + std::to_string(rij) + " (\"" +
                    Ansi(b->tabText(b->count() - 1)) + "\" achter de pijlen)");
  }
}

// The controls that stand (partly) outside W: a window too small for what
// it holds. What a list or a scroll area holds may lie outside its view.
inline void ControlsBuiten(const QWidget* W, std::vector<std::string>& Uit) {
  for (const QWidget* w : W->findChildren<QWidget*>()) {
    // A window of its own (a tools window of W) is looked at by itself.
    if (!w->isVisible() || w->window() != W->window()) continue;
    if (!qobject_cast<const QLabel*>(w) && !qobject_cast<const QAbstractButton*>(w) &&
        !qobject_cast<const QGroupBox*>(w) && !qobject_cast<const QAbstractScrollArea*>(w) &&
        !qobject_cast<const QTabWidget*>(w))
      continue;
    bool gescrold = false;
    for (const QWidget* p = w->parentWidget(); p && p != W; p = p->parentWidget())
      if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QTabBar*>(p)) gescrold = true;
    if (gescrold) continue;
    const QRect r(w->mapTo(W, QPoint(0, 0)), w->size());
    if (!W->rect().contains(r))
      Uit.push_back(Naam(w) + " \"" +
                    Ansi(qobject_cast<const QLabel*>(w)             ? qobject_cast<const QLabel*>(w)->text()
                         : qobject_cast<const QAbstractButton*>(w) ? qobject_cast<const QAbstractButton*>(w)->text()
                                                                     : QString()) +
                    "\" buiten het venster");
  }
}

// The columns of a list narrower than their heading.
inline void AfgeknipteKoppen(const QWidget* W, std::vector<std::string>& Uit) {
  for (const QHeaderView* h : W->findChildren<QHeaderView*>()) {
    if (!h->isVisible() || h->orientation() != Qt::Horizontal || !h->model()) continue;
    const int marge = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    for (int i = 0; i < h->count(); ++i) {
      if (h->isSectionHidden(i)) continue;
      const QString kop = h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
      if (kop.isEmpty()) continue;
      int nodig = h->fontMetrics().size(0, kop).width() + marge;
      if (h->isSortIndicatorShown() && h->sortIndicatorSection() == i)
        nodig += h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h);
      if (h->sectionSize(i) < nodig)
        Uit.push_back(Naam(h->parentWidget() ? h->parentWidget() : h) + " kolom \"" + Ansi(kop) + "\" " +
                      std::to_string(h->sectionSize(i)) + " < " + std::to_string(nodig));
    }
  }
}

// Every page of every tab control of W shown in turn (a page inside another
// page with that one shown too); Keur looks at each.
inline void BladerDoorPaginas(QWidget* W, const std::function<void()>& Keur) {
  Keur();
  std::map<QTabWidget*, int> was;
  for (QTabWidget* t : W->findChildren<QTabWidget*>()) was[t] = t->currentIndex();
  for (QTabWidget* t : W->findChildren<QTabWidget*>()) {
    for (int i = 0; i < t->count(); ++i) {
      if (!t->isTabVisible(i) || !t->isTabEnabled(i) || i == was[t]) continue;
      // The pages around this control show the one that holds it.
      for (QWidget* p = t; p && p != W; p = p->parentWidget())
        if (auto* rond = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
            rond && rond->indexOf(p) >= 0)
          rond->setCurrentWidget(p);
      t->setCurrentIndex(i);
      QApplication::processEvents();
      if (t->isVisible()) Keur();
    }
  }
  for (auto [t, i] : was) t->setCurrentIndex(i);
  QApplication::processEvents();
}

// What W shows wrong: a stray "&" or a cut caption, on every page.
inline std::vector<std::string> Tekstfouten(QWidget* W) {
  std::set<std::string> gezien;
  BladerDoorPaginas(W, [&] {
    std::vector<std::string> f = LosseAmpersands(W);
    for (std::string& a : f) a = "losse & " + a;
    for (const std::string& a : AfgeknipteTeksten(W)) f.push_back("afgeknipt " + a);
    AfgeknipteTitels(W, f);
    AfgeknipteTabs(W, f);
    AfgeknipteKoppen(W, f);
    ControlsBuiten(W, f);
    gezien.insert(f.begin(), f.end());
  });
  // A title bar shows its text as it stands: "&" meant as a mnemonic shows.
  if (HeeftMnemonic(W->windowTitle())) gezien.insert("losse & in de titel \"" + Ansi(W->windowTitle()) + "\"");
  return {gezien.begin(), gezien.end()};
}

inline std::string Pad(const std::string& Boven, const QAction* Item) {
  const std::string tekst = Ansi(Leesbaar(Item->text().isEmpty() ? Item->toolTip() : Item->text()));
  return Boven.empty() ? tekst : Boven + " / " + tekst;
}

class AlleVensters : public VenstersMaat {
 protected:
  void SetUp() override {
    u_varia::Uitgebreid = true;
    VenstersMaat::SetUp();
    if (HasFatalFailure()) return;
    // Every window maker, as the program's start registers them.
    u_allevensters::RegistreerAlleVensters();
    map_ = QCoreApplication::applicationDirPath() + "/" + MapNaam();
    connect_ = QObject::connect(&sluiter_, &QTimer::timeout, [this] { SluitDialoog(); });
    sluiter_.start(20);
  }
  void TearDown() override {
    sluiter_.stop();
    QObject::disconnect(connect_);
    VenstersMaat::TearDown();
    u_varia::Uitgebreid = uitgebreid_;
    u_varia::TestModus = testModus_;
  }

  // The demo has no counter, an empty logbook and no HSI-88, so "Uitkomst
  // telfuncties", "Logboek" and "Hernummer S88" would not be offered: the
  // copy gets a counter, a general logbook entry and an HSI-88, as the
  // program stores them.
  void VulKopie(const std::string& Map) override {
    if (zonderOnderdelen_) {
      // The demo's digital parts (kinds B and W) and its locomotives' step
      // kind belong to its own station: the start with another station
      // refuses them. The copy has no parts, and its locomotives run on the
      // station's own step kind.
      std::ifstream in(Map + "zord.dba", std::ios::binary);
      ASSERT_TRUE(in.good());
      std::string regel, rest;
      while (std::getline(in, regel)) {
        if (regel.rfind("BZTM", 0) == 0) continue;
        if (regel.rfind("LOKO", 0) == 0) {
          // The step kind: the 40th field.
          size_t van = 0;
          for (int veld = 1; veld < 40 && van != std::string::npos; ++veld) {
            van = regel.find('\t', van);
            if (van != std::string::npos) ++van;
          }
          ASSERT_NE(van, std::string::npos) << regel;
          regel.erase(van, regel.find('\t', van) - van);
        }
        rest += regel + "\n";
      }
      in.close();
      std::ofstream uit(Map + "zord.dba", std::ios::binary | std::ios::trunc);
      uit << rest;
      ASSERT_TRUE(uit.good());
      return;
    }
    std::ofstream uit(Map + "zord.dba", std::ios::binary | std::ios::app);
    uit << "TELF1\tWagens in de loods\t0\tFALSE\t10\tFALSE\t3\tFALSE\t\t\t-1\t\r\n"
        << "WLBK0\tw\t\r\n"
        // An HSI-88 on port 2 with one module left, whose numbering
        // "Hernummer S88" offers to convert.
        << "BZTM99\t2\t901\tTRUE\tFALSE\tHS\tFALSE\t0\t0\t1\t0\t0\tFALSE\tP\t\r\n";
    ASSERT_TRUE(uit.good());
  }

  // The folder of the pictures, beside the test program.
  virtual QString MapNaam() const { return "vensters"; }
  // A test's own checks of a window the walk opened (Kader: its frame).
  virtual void ExtraKeur(QWidget* /*Venster*/, QWidget* /*Kader*/) {}

  // An item of the walk: where it stands and the menus that open on the
  // way, whose rules set it enabled and visible.
  struct TItem {
    QAction* Item;
    std::string Pad;
    std::vector<QMenu*> Menus;
  };

  void Verzamel(QMenu* Menu, const std::string& Boven, std::vector<QMenu*> Menus, std::vector<TItem>& Uit) {
    Menus.push_back(Menu);
    for (QAction* a : Menu->actions()) {
      if (a->isSeparator()) continue;
      if (a->menu())
        Verzamel(a->menu(), Pad(Boven, a), Menus, Uit);
      else
        Uit.push_back({a, Pad(Boven, a), Menus});
    }
  }

  // Every item of the menu bar and the toolbars, each once.
  std::vector<TItem> Items() {
    std::vector<TItem> uit;
    for (QAction* m : mdi->menuBar()->actions())
      if (m->menu()) Verzamel(m->menu(), "", {}, uit);
    std::set<QAction*> gehad;
    for (const TItem& i : uit) gehad.insert(i.Item);
    for (QToolBar* b : mdi->findChildren<QToolBar*>())
      for (QAction* a : b->actions())
        if (!a->isSeparator() && gehad.insert(a).second)
          uit.push_back({a, Pad("Werkbalk " + Ansi(b->windowTitle()), a), {}});
    return uit;
  }

  // The items that open no window, each with what it does instead.
  std::map<QAction*, std::string> GeenVensters() {
    std::map<QAction*, std::string> uit;
    auto zet = [&](std::initializer_list<QAction*> Items, const char* Reden) {
      for (QAction* a : Items) uit[a] = Reden;
    };
    zet({mdi->ma_toolbaralg, mdi->ma_toolbaroh, mdi->ma_toolbarwindow}, "toont of verbergt een werkbalk");
    zet({mdi->ma_mute, mdi->ma_nosmoke, mdi->ma_noklok, mdi->tbb_mute, mdi->tbb_nosmoke, mdi->tbb_noklok,
         mdi->mr_nostop, mdi->tbb_nostop},
        "een schakelaar");
    zet({mdi->ma_mccdb}, "start het programma van de WDQ-database");
    zet({mdi->ma_opnieuw}, "bouwt het baanoverzicht opnieuw op");
    zet({mdi->ma_locstand}, "zet de locomotieven terug (een vraag)");
    zet({mdi->ma_eindexit, mdi->ma_einde}, "beeindigt het programma");
    zet({mdi->ma_centrale, mdi->tbb_centraleAan, mdi->tbb_centraleUit}, "zet de communicatie aan of uit");
    zet({mdi->mn_actief}, "verbindt met het netwerk of verbreekt de verbinding");
    zet({mdi->ma_noodstop, mdi->tbb_noodstop}, "noodstop");
    zet({mdi->mr_nietrijden, mdi->mr_opstelblokken, mdi->mr_bestemming, mdi->mr_automatisch, mdi->tbb_nietrijden,
         mdi->tbb_opstelblokken, mdi->tbb_bestemming, mdi->tbb_automatisch},
        "de manier van rijden");
    zet({mdi->mr_spookniet, mdi->mr_spookbeperkt, mdi->mr_spookactief, mdi->tbb_spookniet, mdi->tbb_spookbeperkt,
         mdi->tbb_spookactief},
        "de detectie van spooktreinen");
    zet({mdi->mr_startloc, mdi->mr_stoploc, mdi->mr_snelheid0, mdi->mr_snelheidm, mdi->mr_snelheidp, mdi->mr_wtijd,
         mdi->mr_dagreset},
        "werkt op de rijdende treinen");
    zet({mdi->mr_deftab, mdi->mr_volgen, mdi->mr_niethidden}, "werkt op het baanoverzicht");
    zet({mdi->mw_cascade, mdi->mw_normal, mdi->mw_minimized, mdi->mw_arrangeicons, mdi->mw_lory_klein,
         mdi->tbb_cascade, mdi->tbb_normal, mdi->tbb_minimized, mdi->tbb_arrangeicons, mdi->tbb_lory_klein},
        "schikt de open vensters");
    zet({mdi->mh_help, mdi->mh_actief}, "opent de help in de browser");
    zet({mdi->tbb_stopknipper}, "stopt het knipperen van blokken");
    zet({mdi->tbb_test}, "simuleert een bezetmelding");
    zet({mdi->tbb_html, mdi->tbb_html1, mdi->tbb_excel, mdi->tbb_print},
        "exporteert of print het actieve tabelvenster");
    zet({mdi->Btn_edit, mdi->Btn_oke, mdi->btn_noke, mdi->btn_kopie, mdi->btn_new, mdi->btn_delete},
        "bewerkt het record van het actieve tabelvenster");
    // The tools of the block editor and the designer, shown with them.
    for (QToolBar* b : {mdi->tb_blokken, mdi->tb_baanontwerp})
      if (b)
        for (QAction* a : b->actions()) uit[a] = "gereedschap van een open editor";
    if (mdi->mnu_positie)
      for (QAction* a : mdi->mnu_positie->actions()) uit[a] = "bewaart de plaats van het hoofdvenster";
    return uit;
  }

  // A finding of the walk: the window, as its item reached it.
  void Keur(QWidget* Venster, QWidget* Kader, const QRect& Gebied, const std::string& Wat) {
    ++nummer_;
    const std::string naam = Venster->objectName().toStdString();
    SCOPED_TRACE(Wat + " (" + Naam(Venster) + ")");
    const QRect kader = Kader->isWindow() ? Kader->frameGeometry() : QRect(Kader->pos(), Kader->frameGeometry().size());
    std::printf("  %2d %-60s %-24s %4d,%4d %4dx%-4d\n", nummer_, Wat.c_str(), naam.c_str(), kader.x(), kader.y(),
                kader.width(), kader.height());
    const QString bestand = QString("%1/%2-%3.png").arg(map_).arg(nummer_, 2, 10, QChar('0')).arg(
        naam.empty() ? QString(Venster->metaObject()->className()) : QString::fromStdString(naam));
    EXPECT_TRUE(Kader->grab().save(bestand)) << bestand.toStdString();
    EXPECT_TRUE(Gebied.contains(kader)) << kader.x() << "," << kader.y() << " " << kader.width() << "x"
                                        << kader.height() << " buiten " << Gebied.width() << "x" << Gebied.height();
    EXPECT_FALSE(Kader->isMinimized()) << "opens minimised";
    const QSize minimum = Kader->minimumSizeHint();
    EXPECT_GE(kader.width(), minimum.width()) << "smaller than its layout allows";
    EXPECT_GE(kader.height(), minimum.height()) << "smaller than its layout allows";
    // A dialog opens as large as it asks to be, as far as the main window
    // has room and within the two thirds of the screen that Qt gives a
    // window sizing itself: its pages do not open as a strip that scrolls.
    if (qobject_cast<QDialog*>(Kader)) {
      const QSize scherm = Kader->screen()->availableGeometry().size() * 2 / 3;
      const QSize wens = Kader->sizeHint().boundedTo(Gebied.size()).boundedTo(scherm);
      EXPECT_GE(Kader->width(), wens.width()) << "narrower than it asks";
      EXPECT_GE(Kader->height(), wens.height()) << "lower than it asks";
    }
    EXPECT_EQ(Tekstfouten(Venster), std::vector<std::string>{});
    if (qobject_cast<Tf_child*>(Venster) || dynamic_cast<u_f_mdi::TRijwindow*>(Venster)) KeurContextMenus(Venster);
    if (auto* baov = dynamic_cast<u_f_baov::Tf_baov*>(Venster)) KeurBaanoverzichtMenus(baov);
    ExtraKeur(Venster, Kader);
    gekeurd_.push_back(Wat);
  }

  // Every control of W that offers a context menu is right-clicked in its
  // middle, as the operator does; the menu that comes is looked at (by the
  // timer, as a menu may hold the click until it closes) and closed.
  void KeurContextMenus(QWidget* W) {
    // The title bar's menu with "Positie venster" first.
    auto* kind = qobject_cast<Tf_child*>(W);
    if (QMdiSubWindow* sub = kind ? kind->SubWindow() : nullptr) {
      QStyleOptionTitleBar opt;
      opt.initFrom(sub);
      const int titel = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
      RechtsKlik(sub, QPoint(sub->width() / 2, titel / 2), "titelbalk");
    }
    std::vector<QPointer<QWidget>> controls;
    for (QWidget* w : W->findChildren<QWidget*>())
      if (w->isVisible() && w->window() == W->window() &&
          (w->contextMenuPolicy() == Qt::CustomContextMenu ||
           (w->contextMenuPolicy() == Qt::ActionsContextMenu && !w->actions().isEmpty())))
        controls.emplace_back(w);
    for (const QPointer<QWidget>& w : controls)
      if (w && w->isVisible()) RechtsKlik(w, w->rect().center(), Naam(w));
  }

  // The live diagram's menus: a block panel's (the first one shown) and
  // the diagram's own, on its background.
  void KeurBaanoverzichtMenus(u_f_baov::Tf_baov* Baov) {
    u_varrdn::TBlokPaneel* paneel = nullptr;
    for (u_varrdn::TBlokPaneel* p : Baov->findChildren<u_varrdn::TBlokPaneel*>())
      if (p->isVisible() && p->Blok && Baov->rect().contains(QRect(p->mapTo(Baov, QPoint(0, 0)), p->size()))) {
        paneel = p;
        break;
      }
    ASSERT_NE(paneel, nullptr) << "the live diagram shows no block panel";
    ++baovBlokMenus_;
    size_t voor = menus_.size();
    RechtsKlik(paneel, paneel->rect().center(), "blok " + std::to_string(paneel->Blok->Nummer));
    EXPECT_GT(menus_.size(), voor) << "no menu over block " << paneel->Blok->Nummer;
    // A place of the background: no control there.
    QPoint leeg(-1, -1);
    for (int y = Baov->height() - 5; y > 0 && leeg.x() < 0; y -= 7)
      for (int x = Baov->width() - 5; x > 0; x -= 7)
        if (!Baov->childAt(x, y)) {
          leeg = QPoint(x, y);
          break;
        }
    ASSERT_GE(leeg.x(), 0) << "no free place on the live diagram";
    voor = menus_.size();
    RechtsKlik(Baov, leeg, "de achtergrond");
    EXPECT_GT(menus_.size(), voor) << "no menu on the live diagram's background";
  }

  void RechtsKlik(QWidget* W, QPoint Plaats, const std::string& Wat) {
    menuBij_ = Wat;
    const size_t voor = menus_.size();
    // The right button and the context menu request that the window
    // system makes of it.
    QPointer<QWidget> w(W);
    QTest::mousePress(W, Qt::RightButton, {}, Plaats);
    if (w) {
      QContextMenuEvent vraag(QContextMenuEvent::Mouse, Plaats, W->mapToGlobal(Plaats));
      QApplication::sendEvent(W, &vraag);
    }
    if (w) QTest::mouseRelease(W, Qt::RightButton, {}, Plaats);
    QElapsedTimer t;
    t.start();
    while (menus_.size() == voor && !QApplication::activePopupWidget() && t.elapsed() < 150) {
      QApplication::processEvents();
      QThread::msleep(2);
    }
    // A menu opened with popup() stands till the timer's next round.
    if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      KeurMenu(m);
      m->close();
      QApplication::processEvents();
    }
  }

  // A context menu as it shows: whole on the screen, with items.
  void KeurMenu(QMenu* Menu) {
    if (std::find(menus_.begin(), menus_.end(), Menu) != menus_.end()) return;
    menus_.emplace_back(Menu);
    SCOPED_TRACE(item_ + ": contextmenu van " + menuBij_);
    int items = 0;
    for (const QAction* a : Menu->actions())
      if (!a->isSeparator() && a->isVisible()) ++items;
    std::printf("     contextmenu van %-50s %d items\n", menuBij_.c_str(), items);
    EXPECT_GT(items, 0) << "an empty context menu";
    EXPECT_TRUE(Menu->screen()->availableGeometry().contains(Menu->geometry())) << "past the screen's edge";
  }

  // The timer's round while an item's dialog shows: the dialog is looked
  // at once it stands and closed; one that does not go is made to.
  void SluitDialoog() {
    // A context menu is looked at and closed first.
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()); menu && menu->isVisible()) {
      KeurMenu(menu);
      menu->close();
      return;
    }
    QWidget* d = QApplication::activeModalWidget();
    if (!d || !d->isVisible()) return;
    if (d != dialoog_) {
      dialoog_ = d;
      dialoogTijd_.start();
      return;
    }
    // A round later: its layout has settled.
    if (std::find(dialoogGekeurd_.begin(), dialoogGekeurd_.end(), d) == dialoogGekeurd_.end()) {
      dialoogGekeurd_.emplace_back(d);
      if (qobject_cast<QFileDialog*>(d))
        std::printf("  -- %-60s bestandsdialoog, niet gekeurd\n", item_.c_str());
      else
        Keur(d, d, mdi->frameGeometry(), item_ + " (dialoog)");
      if (auto* dlg = qobject_cast<QDialog*>(d))
        dlg->reject();
      else
        d->close();
      return;
    }
    if (dialoogTijd_.elapsed() > 3000) {
      ADD_FAILURE() << item_ << ": the dialog " << Naam(d) << " does not close on Escape";
      if (auto* dlg = qobject_cast<QDialog*>(d))
        dlg->done(QDialog::Rejected);
      else
        d->hide();
    }
  }

  // Clicks Item and looks at every window it opens; false when none came.
  bool OpenEnKeur(QAction* Item, const std::string& Wat) {
    return OpenEnKeur([Item] { Item->trigger(); }, Wat);
  }
  // The same for what the operator does otherwise (a click on a button).
  bool OpenEnKeur(const std::function<void()>& Doe, const std::string& Wat) {
    // What shows already: a window shown again counts as opened.
    std::set<QWidget*> waren;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) waren.insert(w);
    for (Tf_child* k : mdi->findChildren<Tf_child*>())
      if (k->Kader()->isVisible()) waren.insert(k);
    const size_t gekeurd = gekeurd_.size();
    const size_t berichten = vanger_.berichten.size();
    std::vector<QPointer<QWidget>> nieuw;
    auto zoek = [&] {
      auto erbij = [&](QWidget* w) {
        if (!waren.count(w) && std::find(nieuw.begin(), nieuw.end(), w) == nieuw.end()) nieuw.emplace_back(w);
      };
      for (Tf_child* k : mdi->findChildren<Tf_child*>())
        if (k->Kader()->isVisible()) erbij(k);
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != mdi.get() && !qobject_cast<QMenu*>(w) && !qobject_cast<Tf_child*>(w) &&
            !w->inherits("QTipLabel"))
          erbij(w);
    };
    item_ = Wat;
    Doe();
    // A window opens within the click, or soon after it.
    QElapsedTimer t;
    t.start();
    do {
      QApplication::processEvents();
      zoek();
      if (!nieuw.empty() || gekeurd_.size() > gekeurd || vanger_.berichten.size() > berichten) break;
      QThread::msleep(2);
    } while (t.elapsed() < 1000);
    // Windows it opens with it.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    zoek();
    // Each window is looked at and closed: the next item starts with none
    // of this one open. What a closing sets going (the model read again
    // after the block editor, which shows the live diagram) is done, and
    // looked at, before the next item.
    size_t klaar = 0;
    for (int ronde = 0; ronde < 2; ++ronde) {
      const std::string wat = ronde == 0 ? Wat : Wat + " (na het sluiten)";
      const size_t tot = nieuw.size();
      for (size_t i = klaar; i < tot; ++i) {
        QWidget* w = nieuw[i];
        if (!w) continue;
        if (auto* k = qobject_cast<Tf_child*>(w)) {
          Keur(k, k->Kader(), Gebied(), wat);
          // The live diagram is the main window's own: it frees it.
          if (!mdi->Baanoverzicht || mdi->Baanoverzicht->Venster() != k) geopend_.emplace_back(k);
        } else {
          Keur(w, w, mdi->frameGeometry(), wat + " (los venster)");
        }
      }
      for (size_t i = klaar; i < tot; ++i)
        if (QWidget* w = nieuw[i])
          (qobject_cast<Tf_child*>(w) ? qobject_cast<Tf_child*>(w)->Kader() : w)->close();
      klaar = tot;
      for (int i = 0; i < 3; ++i) QApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      PompTot([this] { return mdi->Hoofdtimers().Meldingen.empty(); });
      zoek();
    }
    if (gekeurd_.size() == gekeurd && vanger_.berichten.size() > berichten)
      std::printf("  -- %-60s toont een melding: %.60s\n", Wat.c_str(), vanger_.berichten.back().tekst.c_str());
    return gekeurd_.size() > gekeurd || vanger_.berichten.size() > berichten;
  }

  // The folder of the pictures, emptied before the test's first window:
  // the pictures of this test's walks only.
  void MaakMap() {
    if (!gekeurd_.empty()) return;
    QDir(map_).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(map_));
  }

  // Walks every item of the menus and toolbars once, as the program starts
  // and then in test mode ("/test"), which adds the signal states; each
  // item of the second round that the first did not reach. An item walked
  // before (an earlier walk of this test) is not walked again.
  void Wandel() {
    const std::map<QAction*, std::string> geenVenster = GeenVensters();
    std::vector<std::string> nietBeschikbaar;
    ASSERT_NO_FATAL_FAILURE(MaakMap());
    std::printf("Gekeurde vensters (plaatjes in %s):\n", map_.toStdString().c_str());
    for (const bool testModus : {false, true}) {
      u_varia::TestModus = testModus;
      nietBeschikbaar.clear();
      for (const TItem& i : Items()) {
        SCOPED_TRACE(i.Pad);
        if (gedaan_.count(i.Item)) continue;
        if (auto g = geenVenster.find(i.Item); g != geenVenster.end()) {
          if (!testModus) std::printf("  -- %-60s overgeslagen: %s\n", i.Pad.c_str(), g->second.c_str());
          continue;
        }
        // The menus open on the way, applying their rules.
        bool bereikbaar = true;
        for (QMenu* m : i.Menus) {
          Q_EMIT m->aboutToShow();
          if (!m->menuAction()->isVisible() || !m->menuAction()->isEnabled() || !m->isEnabled()) bereikbaar = false;
        }
        if (!bereikbaar || !i.Item->isVisible() || !i.Item->isEnabled()) {
          nietBeschikbaar.push_back(i.Pad);
          continue;
        }
        gedaan_.insert(i.Item);
        const size_t log = vanger_.logregels.size();
        EXPECT_TRUE(OpenEnKeur(i.Item, i.Pad + (testModus ? " (testmodus)" : ""))) << "the item opened no window";
        for (size_t r = log; r < vanger_.logregels.size(); ++r)
          EXPECT_EQ(vanger_.logregels[r].find("aanvullen!"), std::string::npos) << vanger_.logregels[r];
      }
    }
    for (const std::string& p : nietBeschikbaar) std::printf("  -- %-60s niet beschikbaar\n", p.c_str());
    std::printf("%zu vensters en %zu contextmenu's gekeurd\n", gekeurd_.size(), menus_.size());
  }

  // The items of the other command stations: the settings of the database
  // name another one (and for the DiNamo a WDQ database), as the program
  // holds them once it read them; each walk adds the windows of the items
  // that system shows; then the menu of a network station. The settings are
  // the demo's again afterwards. The windows of a running communication
  // have a round of their own (WandelMetCommunicatie).
  void WandelAlleCentrales() {
    namespace v = u_varia;
    Wandel();
    const auto ingesteld = v::IngesteldDigitaalSysteem;
    const auto digitaal = v::DigitaalSysteem;
    const bool wdq = v::IsWdqDatabase, blok = v::BlokSysteem;
    struct TCentrale {
      uint8_t Digsys;
      bool Wdq;
      const char* Naam;
    };
    // "Kruispunten" belongs to a WDQ database whose digital parts are all
    // of its command station's kinds (the demo's own station: the DiNamo
    // rejects the demo's parts).
    for (const TCentrale& c : {TCentrale{4, false, "Lenz"}, TCentrale{8, false, "EDiTS"},
                               TCentrale{10, false, "ECoS"}, TCentrale{7, true, "DiNamo, WDQ-database"},
                               TCentrale{ingesteld, true, "eigen centrale, WDQ-database"}}) {
      SCOPED_TRACE(c.Naam);
      std::printf("Met centrale %s:\n", c.Naam);
      v::IngesteldDigitaalSysteem = c.Digsys;
      v::DigitaalSysteem = U_basis::GeefBasisDigsys(c.Digsys);
      v::IsWdqDatabase = c.Wdq;
      v::BlokSysteem = (c.Digsys == 3 || c.Digsys == 7) && !c.Wdq;
      const size_t voor = gekeurd_.size();
      Wandel();
      EXPECT_GT(gekeurd_.size(), voor) << "the system's own items opened no window";
    }
    v::IngesteldDigitaalSysteem = ingesteld;
    v::DigitaalSysteem = digitaal;
    v::IsWdqDatabase = wdq;
    v::BlokSysteem = blok;
    // A station of a network (the program started with "/netwerk") has the
    // menu "Netwerk", made visible with the main window's menus.
    {
      SCOPED_TRACE("netwerk");
      std::printf("Als netwerkstation:\n");
      v::NetwerkModus = true;
      mdi->m_netwerkMenu->menuAction()->setVisible(true);
      KiesItems({mdi->mn_instel}, " (netwerkstation)");
      mdi->m_netwerkMenu->menuAction()->setVisible(false);
      v::NetwerkModus = false;
    }
    WandelRijvensters();
  }

  // The windows that communication with the command station offers, in a
  // round of their own (the copy without digital parts): the Massoth's
  // programming of parts and the ECoS synchronisation. Each station is a
  // fake of its kind; communication goes on and off by the toolbar's
  // buttons, as the operator switches it.
  void WandelMetCommunicatie() {
    namespace v = u_varia;
    ASSERT_TRUE(zonderOnderdelen_) << "the demo's parts would stop the start";
    ASSERT_NO_FATAL_FAILURE(MaakMap());
    const std::string ip = v::EcosIp;
    const int poort = v::EcosPoort;
    {
      SCOPED_TRACE("Massoth");
      std::printf("Communicatie met een Massoth:\n");
      stationtest::TNepMassoth centrale;
      ASSERT_TRUE(centrale.Gereed());
      setenv("ZORV_COM16", centrale.Pad().c_str(), 1);
      v::CommPort = 16;
      v::IngesteldDigitaalSysteem = u_systemen::kMassoth;
      v::DigitaalSysteem = u_systemen::kMassoth;
      ZetCommunicatie(true);
      if (!HasFatalFailure()) KiesItems({mdi->ma_massoth}, " (communicatie aan)");
      ZetCommunicatie(false);
      unsetenv("ZORV_COM16");
    }
    if (HasFatalFailure()) return;
    {
      SCOPED_TRACE("ECoS");
      std::printf("Communicatie met een ECoS:\n");
      stationtest::TNepEcos station;
      v::CommPort = 1;
      v::IngesteldDigitaalSysteem = u_systemen::kEcos;
      v::DigitaalSysteem = u_systemen::kEcos;
      v::EcosIp = "127.0.0.1";
      v::EcosPoort = station.Poort();
      ZetCommunicatie(true);
      if (!HasFatalFailure()) {
        EXPECT_TRUE(PompTot([&] { return !mdi->com_digitaal->EcosIsBezig(); }, 10000)) << vanger_.Teksten();
        // The synchronisation asks for "Niet rijden", as its menu rule says.
        if (!mdi->mr_nietrijden->isChecked()) mdi->mr_nietrijden->trigger();
        EXPECT_TRUE(Aangeboden(mdi->ma_ecsy)) << "the synchronisation is offered once the station is ready";
        if (!HasFatalFailure()) KiesItems({mdi->ma_ecsy}, " (communicatie aan)");
      }
      ZetCommunicatie(false);
    }
    v::EcosIp = ip;
    v::EcosPoort = poort;
    std::printf("%zu vensters gekeurd\n", gekeurd_.size());
  }

  // Whether the menus offer Item now, applying their rules on the way.
  bool Aangeboden(QAction* Item) {
    for (const TItem& i : Items()) {
      if (i.Item != Item) continue;
      bool aangeboden = true;
      for (QMenu* m : i.Menus) {
        Q_EMIT m->aboutToShow();
        if (!m->menuAction()->isVisible() || !m->menuAction()->isEnabled() || !m->isEnabled()) aangeboden = false;
      }
      return aangeboden && Item->isVisible() && Item->isEnabled();
    }
    ADD_FAILURE() << Ansi(Item->text()) << " in no menu";
    return false;
  }
  std::string PadVan(QAction* Item) {
    for (const TItem& i : Items())
      if (i.Item == Item) return i.Pad;
    return Ansi(Item->text());
  }

  // A click on the toolbar's "Start communicatie" (Aan) or "Stop
  // communicatie"; a start waits until the station's start-up is complete.
  void ZetCommunicatie(bool Aan) {
    if (!Aan && !mdi->BesturingBezig() && !mdi->ma_centrale->isChecked()) return;
    QAction* item = Aan ? mdi->tbb_centraleAan : mdi->tbb_centraleUit;
    QWidget* knop = nullptr;
    for (QToolBar* b : mdi->findChildren<QToolBar*>())
      if (QWidget* k = b->widgetForAction(item); k && k->isVisible()) knop = k;
    ASSERT_NE(knop, nullptr) << Ansi(item->text()) << " not on a shown toolbar";
    // The buttons come free once the cycle reports the station free.
    ASSERT_TRUE(PompTot([&] { return knop->isEnabled(); }, 5000)) << Ansi(item->text()) << " stays disabled";
    QTest::mouseClick(knop, Qt::LeftButton);
    if (Aan) {
      ASSERT_TRUE(PompTot([&] { return mdi->CommGereed || !mdi->BesturingBezig(); }, 10000)) << vanger_.Teksten();
      ASSERT_TRUE(mdi->CommGereed && mdi->ma_centrale->isChecked()) << vanger_.Teksten();
    } else {
      EXPECT_TRUE(PompTot([&] { return !mdi->BesturingBezig(); }, 10000));
      EXPECT_FALSE(mdi->ma_centrale->isChecked());
    }
  }

  // Each of Keuzes chosen from its menu, whose rules offer it now, and the
  // window it opens looked at.
  void KiesItems(std::initializer_list<QAction*> Keuzes, const std::string& Achter) {
    for (QAction* item : Keuzes) {
      std::vector<TItem> pad;
      for (const TItem& i : Items())
        if (i.Item == item) pad.push_back(i);
      ASSERT_EQ(pad.size(), 1u);
      SCOPED_TRACE(pad[0].Pad);
      bool bereikbaar = true;
      for (QMenu* m : pad[0].Menus) {
        Q_EMIT m->aboutToShow();
        if (!m->menuAction()->isVisible() || !m->menuAction()->isEnabled() || !m->isEnabled()) bereikbaar = false;
      }
      ASSERT_TRUE(bereikbaar && item->isVisible() && item->isEnabled()) << "not offered";
      gedaan_.insert(item);
      EXPECT_TRUE(OpenEnKeur(item, pad[0].Pad + Achter)) << "the item opened no window";
    }
  }

  // The windows of running, which no menu item opens, as the program shows
  // them at its start: the loco overview and the clock. Then what the
  // operator does with them: a right click on the first row of the
  // overview, a double click on it for the locomotive's drive window (its
  // controls' menus looked at) and the toolbar's "locomotive data" (F2)
  // with that window active. No item of a menu is chosen.
  void WandelRijvensters() {
    std::printf("Rijden:\n");
    mdi->MaakVasteVensters();
    mdi->OpbouwVenster().LokOverzichtVullen();
    ASSERT_NE(mdi->f_over, nullptr);
    mdi->f_over->ZetZichtbaar(true);
    // The clock shows when the settings ask for it ("Toon klok"), which the
    // demo's do not; the menu's rule then offers "Verberg klok".
    const bool toonKlok = u_varia::ToonKlok;
    u_varia::ToonKlok = true;
    Q_EMIT mdi->m_algemeen->aboutToShow();
    mdi->ToonKlok();
    QApplication::processEvents();
    auto* overzicht = qobject_cast<Tf_child*>(mdi->f_over->Venster());
    ASSERT_NE(overzicht, nullptr);
    ASSERT_TRUE(PompTot([&] { return overzicht->Kader()->isVisible(); }));
    item_ = "Overzicht locomotieven";
    Keur(overzicht, overzicht->Kader(), Gebied(), item_);
    EXPECT_TRUE(u_f_klok::f_klok && u_f_klok::f_klok->isVisible()) << "the clock does not show";
    if (QWidget* klok = u_f_klok::f_klok; klok && klok->isVisible()) {
      item_ = "Klok";
      Keur(klok, klok, mdi->frameGeometry(), item_);
      // It stands clear of the menu bar, whose items it would cover.
      const QRect balk(mdi->menuBar()->mapToGlobal(QPoint(0, 0)), mdi->menuBar()->size());
      EXPECT_FALSE(klok->frameGeometry().intersects(balk)) << "the clock over the menu bar";
      // Its menu of clock kinds, anywhere on it.
      const size_t voorKlok = menus_.size();
      RechtsKlik(klok, klok->rect().center(), "de klok");
      EXPECT_GT(menus_.size(), voorKlok) << "no menu on the clock";
    }

    // The first row as it shows: the topmost, and in it the first cell
    // with a text.
    QLineEdit* cel = nullptr;
    for (QLineEdit* c : overzicht->findChildren<QLineEdit*>()) {
      if (!c->isVisible() || c->text().isEmpty() || !dynamic_cast<u_f_over::TRegel*>(c->parentWidget())) continue;
      const QPoint p = c->mapTo(overzicht, QPoint(0, 0)), q = cel ? cel->mapTo(overzicht, QPoint(0, 0)) : QPoint();
      if (!cel || p.y() < q.y() || (p.y() == q.y() && p.x() < q.x())) cel = c;
    }
    ASSERT_NE(cel, nullptr) << "the overview shows no locomotive";
    const std::string lok = Ansi(cel->text());
    const size_t voor = menus_.size();
    item_ = "Overzicht locomotieven";
    RechtsKlik(cel, cel->rect().center(), "de eerste regel (" + lok + ")");
    EXPECT_GT(menus_.size(), voor) << "no menu over the first row";

    // Its drive window, from a double click on the row.
    auto rijwindow = [this]() -> QWidget* {
      for (u_f_mdi::TRijwindow* w : mdi->Rijwindows)
        if (w && w->isVisible() && !w->isMinimized()) return w;
      return nullptr;
    };
    QTest::mouseDClick(cel, Qt::LeftButton, Qt::NoModifier, cel->rect().center());
    QPointer<QWidget> rijden;
    ASSERT_TRUE(PompTot([&] { return (rijden = rijwindow()) != nullptr; })) << "no drive window for " << lok;
    // Its layout settled.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    item_ = "Rijwindow " + lok;
    const size_t voorRijden = menus_.size();
    // A window of its own: whole, on the main window, and its menus.
    Keur(rijden, rijden, mdi->frameGeometry(), item_);
    EXPECT_GT(menus_.size(), voorRijden) << "no menu in the drive window";

    // The locomotive's data from the toolbar, the drive window active.
    if (rijden) rijden->activateWindow();
    ASSERT_TRUE(PompTot([&] { return mdi->tbb_ohlok->isEnabled(); }, 2000))
        << "\"Onderhouden gegevens van locomotief\" stays disabled with the drive window active";
    auto* knop = mdi->tb_algemeen->widgetForAction(mdi->tbb_ohlok);
    ASSERT_TRUE(knop && knop->isVisible());
    gedaan_.insert(mdi->tbb_ohlok);
    EXPECT_TRUE(OpenEnKeur([knop] { QTest::mouseClick(knop, Qt::LeftButton); },
                           "Werkbalk Algemeen / Onderhouden gegevens van locomotief (F2)"))
        << "the button opened no window";
    if (rijden) rijden->close();
    if (u_f_klok::f_klok) u_f_klok::f_klok->hide();
    u_varia::ToonKlok = toonKlok;
    QApplication::processEvents();

    std::printf("%zu vensters en %zu contextmenu's gekeurd\n", gekeurd_.size(), menus_.size());
  }

  QString map_;
  // The copy without its digital parts (set before SetUp).
  bool zonderOnderdelen_ = false;
  QTimer sluiter_;
  QMetaObject::Connection connect_;
  QPointer<QWidget> dialoog_;
  QElapsedTimer dialoogTijd_;
  // A dialog of the stack may stand where an earlier one stood.
  std::vector<QPointer<QWidget>> dialoogGekeurd_;
  std::string item_;
  int nummer_ = 0;
  std::vector<std::string> gekeurd_;
  std::set<QAction*> gedaan_;
  // The live diagrams whose block menu was looked at.
  int baovBlokMenus_ = 0;
  // The context menus looked at, and the control whose menu comes.
  std::vector<QPointer<QMenu>> menus_;
  std::string menuBij_;
  const bool uitgebreid_ = u_varia::Uitgebreid;
  const bool testModus_ = u_varia::TestModus;
};

// The walk's copy without digital parts, for a round with communication on
// with another station; its pictures in a folder of their own.
template <class Basis>
class MetCommunicatie : public Basis {
 protected:
  MetCommunicatie() { this->zonderOnderdelen_ = true; }
  QString MapNaam() const override { return Basis::MapNaam() + "_communicatie"; }
};

}  // namespace allevensters

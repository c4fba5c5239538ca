// The demo as the operator drives it on a real X server, through the
// program's own start in this process: the emergency stop and its lift, what
// the overview and the driving window say a train waits for, a loco taken
// out of automatic running and driven by its slider, the same loco after a
// new start, "Toon baanpositie" and "Stop knipperen", "Naar opstelblokken",
// the track lines of both pages, and the toolbar's driving modes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "schermhulp.h"
#include "schermrit.h"
#include "schermtekst.h"
#include "u_bnvar.h"
#include "u_f_baov.h"
#include "u_f_nstp.h"
#include "u_rijmodus.h"
#include "u_varrdn_blokbeeld.h"

namespace {

using schermrit::TRitBasis;

class SchermBediening : public TRitBasis {
 protected:
  // The toolbar button of the action, as the operator clicks it.
  QAbstractButton* Knop(QAction* Actie) {
    for (QToolBar* balk : mdi->findChildren<QToolBar*>())
      if (auto* k = qobject_cast<QAbstractButton*>(balk->widgetForAction(Actie)); k && k->isVisible()) return k;
    return nullptr;
  }
  std::vector<u_lok::TLokRij*> Rijdend() {
    std::vector<u_lok::TLokRij*> r;
    for (u_lok::TLokRij* l : mdi->LokRijen)
      if (l->Stap > 0) r.push_back(l);
    return r;
  }
  // A train that stands in its block, its departure wait with at least
  // Seconden to go.
  u_lok::TLokRij* WachtOpVertrekWacht(int Seconden = 3) {
    u_lok::TLokRij* trein = nullptr;
    RijdTot(
        [&] {
          for (u_lok::TLokRij* r : mdi->LokRijen)
            if (r->Automatisch && r->HuidigBlok && !r->VolgendBlok && r->Stap == 0 && r->Wachttijd >= Seconden) trein = r;
          return trein != nullptr;
        },
        200000);
    return trein;
  }
  // The train's driving window: "Wis blokgegevens" answered with "Stop
  // alleen automatisch rijden", then "Niet rijden" from the menu.
  u_f_lory::Tf_lory* NeemUitAutomatisch(u_lok::TLokRij* Trein) {
    u_f_lory::Tf_lory* cabine = OpenRijwindow(Trein);
    EXPECT_NE(cabine, nullptr);
    if (!cabine) return nullptr;
    BeantwoordVraag("Stop alleen automatisch rijden", "Verwerk");
    QTest::mouseClick(cabine->but_verwijderblokken, Qt::LeftButton);
    EXPECT_FALSE(u_lok::IsAutomatisch(Trein)) << Toestand();
    Kies("Niet rijden");
    // The window follows on the main window's quarter-second refresh.
    EXPECT_TRUE(RijdTot([&] { return cabine->trb_handsnel->isEnabled(); }, 500, 3000)) << Toestand();
    return cabine;
  }
};

TEST_F(SchermBediening, AfterNoodstopAndOpheffenTheTrainsRunAgainByThemselves) {
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  ASSERT_NO_FATAL_FAILURE(StartRijden());
  ASSERT_TRUE(RijdTot([&] { return !Rijdend().empty(); }, 200000)) << Toestand();
  RijdTot([] { return false; }, 50);
  const std::vector<u_lok::TLokRij*> liepen = Rijdend();
  ASSERT_FALSE(liepen.empty()) << Toestand();
  for (u_lok::TLokRij* l : mdi->LokRijen) ASSERT_NE(OpenRijwindow(l, 1), nullptr) << l->Naam;

  // The toolbar's "Noodstop", clicked.
  QAbstractButton* noodstop = Knop(mdi->tbb_noodstop);
  ASSERT_NE(noodstop, nullptr);
  ASSERT_TRUE(noodstop->isEnabled());
  QTest::mouseClick(noodstop, Qt::LeftButton);
  ASSERT_TRUE(mdi->IsNoodstop());
  ASSERT_NE(mdi->NoodstopWindow, nullptr);
  ASSERT_TRUE(PompTot([&] { return mdi->NoodstopWindow->isVisible(); }, 3000));
  // A train ran: the notice offers to stop them all.
  EXPECT_TRUE(mdi->NoodstopWindow->but_stoplocs->isEnabled()) << Toestand();
  RijdTot([] { return false; }, 300, 500);
  ASSERT_TRUE(mdi->IsNoodstop());

  // "Opheffen" in the notice: the mode comes back and the trains that ran
  // go on, nothing done per loco.
  QTest::mouseClick(mdi->NoodstopWindow->but_stopnood, Qt::LeftButton);
  ASSERT_FALSE(mdi->IsNoodstop()) << Toestand();
  EXPECT_TRUE(mdi->Rijmodus().IsGeheelAutomatisch());
  EXPECT_TRUE(RijdTot(
      [&] {
        return std::all_of(liepen.begin(), liepen.end(), [](const u_lok::TLokRij* l) { return l->Stap > 0; });
      },
      150))
      << Toestand();
  for (u_lok::TLokRij* l : mdi->LokRijen) EXPECT_FALSE(l->PuntControle) << Toestand();
  // No driving window reads the pause stop's text.
  Pomp(600);
  for (u_lok::TLokRij* l : mdi->LokRijen) {
    u_f_lory::Tf_lory* w = Rijwindow(l);
    ASSERT_NE(w, nullptr);
    for (const QLabel* p : w->StatusPaneel) EXPECT_FALSE(p->text().contains("Noodstop")) << p->text().toStdString();
  }
  // Each train that ran reaches another block.
  std::map<u_lok::TLokRij*, int> waren;
  for (u_lok::TLokRij* l : liepen) waren[l] = l->HuidigBlok ? l->HuidigBlok->Nummer : 0;
  EXPECT_TRUE(RijdTot(
      [&] {
        return std::all_of(liepen.begin(), liepen.end(), [&](u_lok::TLokRij* l) {
          return l->HuidigBlok && l->HuidigBlok->Nummer != waren[l];
        });
      },
      6000))
      << Toestand();
}

TEST_F(SchermBediening, TheOverviewAndTheDrivingWindowNameWhatATrainWaitsFor) {
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  ASSERT_NO_FATAL_FAILURE(StartRijden());
  u_lok::TLokRij* trein = WachtOpVertrekWacht(10);
  ASSERT_NE(trein, nullptr) << Toestand();
  // Its next control step names the wait.
  ASSERT_TRUE(RijdTot([&] { return trein->StatusbalkTekst.rfind("Vertrek over: ", 0) == 0; }, 100)) << Toestand();
  // Every row says its train's own state, the status text of its last
  // control step, never the route-block caption.
  for (u_lok::TLokRij* r : mdi->LokRijen) {
    QLineEdit* c = Cel(r, u_f_over::kStatus);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(PompTot([&] { return c->text().toStdString() == r->StatusbalkTekst; }, 3000))
        << r->Naam << ": " << c->text().toStdString() << " / " << r->StatusbalkTekst;
    EXPECT_NE(c->text().toStdString(), "Onderweg naar blok") << r->Naam;
  }
  // Its driving window says the same in its status panel, on the screen.
  u_f_lory::Tf_lory* cabine = OpenRijwindow(trein);
  ASSERT_NE(cabine, nullptr);
  QLabel* paneel = cabine->StatusPaneel[2];
  EXPECT_TRUE(PompTot([&] { return paneel->text().toStdString() == trein->StatusbalkTekst; }, 3000))
      << paneel->text().toStdString() << " / " << trein->StatusbalkTekst;
  EXPECT_TRUE(PompTot(
      [&] { return paneel->text().startsWith("Vertrek over: ") && schermtekst::ToontTekst(paneel, paneel->text()); },
      3000))
      << paneel->text().toStdString();
}

TEST_F(SchermBediening, ALocoTakenOutOfAutomaticFollowsItsSliderUnderNietRijden) {
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  ASSERT_NO_FATAL_FAILURE(StartRijden());
  u_lok::TLokRij* trein = WachtOpVertrekWacht();
  ASSERT_NE(trein, nullptr) << Toestand();
  u_f_lory::Tf_lory* cabine = NeemUitAutomatisch(trein);
  ASSERT_NE(cabine, nullptr);
  ASSERT_TRUE(mdi->IsNietRijden());

  cabine->activateWindow();
  cabine->trb_handsnel->setFocus();
  QTest::keyClick(cabine->trb_handsnel, Qt::Key_PageUp);
  ASSERT_GT(trein->GewensteStap, 0) << Toestand();
  // It gets going within the time its mass takes, and the window shows it.
  EXPECT_TRUE(RijdTot([&] { return trein->Stap > 0; }, 300)) << Toestand();
  EXPECT_EQ(trein->Wachttijd, 0) << Toestand();
  EXPECT_TRUE(RijdTot(
      [&] {
        return cabine->lbl_werkelijk->text() != "0" &&
               schermtekst::ToontTekst(cabine->lbl_werkelijk, cabine->lbl_werkelijk->text());
      },
      1000, 2000))
      << cabine->lbl_werkelijk->text().toStdString();
  EXPECT_FALSE(cabine->StatusPaneel[2]->text().contains("Vertrek over")) << cabine->StatusPaneel[2]->text().toStdString();
  EXPECT_FALSE(u_lok::IsAutomatisch(trein));
}

TEST_F(SchermBediening, ALocoDrivenByHandComesBackByHandAfterEinde) {
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  ASSERT_NO_FATAL_FAILURE(StartRijden());
  u_lok::TLokRij* trein = WachtOpVertrekWacht();
  ASSERT_NE(trein, nullptr) << Toestand();
  const std::string naam = trein->Naam;
  u_f_lory::Tf_lory* cabine = NeemUitAutomatisch(trein);
  ASSERT_NE(cabine, nullptr);
  // Its light on, as the operator ticks it.
  ASSERT_TRUE(cabine->chk_licht->isEnabled());
  if (!cabine->chk_licht->isChecked()) QTest::mouseClick(cabine->chk_licht, Qt::LeftButton);
  ASSERT_TRUE(trein->LichtStand) << Toestand();
  ASSERT_TRUE(RijdTot([&] { return trein->Stap == 0; }, 500)) << Toestand();
  ASSERT_NE(trein->HuidigBlok, nullptr) << Toestand();
  const int blok = trein->HuidigBlok->Nummer;

  // "Einde", and the program started again: the state comes back without a
  // question.
  Sluit();
  vanger.berichten.clear();
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  u_lok::TLokRij* terug = Lok(naam);
  ASSERT_NE(terug, nullptr);
  ASSERT_NE(terug->HuidigBlok, nullptr) << Toestand();
  EXPECT_EQ(terug->HuidigBlok->Nummer, blok);
  EXPECT_FALSE(u_lok::IsAutomatisch(terug)) << Toestand();
  EXPECT_TRUE(terug->LichtStand);
  u_f_lory::Tf_lory* weer = OpenRijwindow(terug);
  ASSERT_NE(weer, nullptr);
  Pomp(500);
  EXPECT_TRUE(weer->chk_licht->isChecked());
  // Driving starts again under "Geheel automatisch": it stays where it is,
  // driven by hand.
  ASSERT_NO_FATAL_FAILURE(StartRijden());
  RijdTot([] { return false; }, 500);
  EXPECT_FALSE(u_lok::IsAutomatisch(terug)) << Toestand();
  EXPECT_EQ(terug->HuidigBlok ? terug->HuidigBlok->Nummer : 0, blok) << Toestand();
}

TEST_F(SchermBediening, StopKnipperenEndsTheBlinkOfToonBaanpositie) {
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  ASSERT_NO_FATAL_FAILURE(StartRijden());
  RijdTot([] { return false; }, 50);
  u_lok::TLokRij* kraai = Lok("Kraai");
  ASSERT_NE(kraai, nullptr);
  u_varrdn::TBlok* blok = kraai->HuidigBlok;
  ASSERT_NE(blok, nullptr);
  // The toolbar's "Stop knipperen" (far right, behind the toolbar's
  // extension on a screen of this width).
  QAction* stop = mdi->tbb_stopknipper;
  EXPECT_FALSE(stop->isEnabled());

  u_f_lory::Tf_lory* cabine = OpenRijwindow(kraai);
  ASSERT_NE(cabine, nullptr);
  cabine->mb_positie->trigger();
  EXPECT_TRUE(blok->Knipperen);
  // Seconds later it still blinks, and the button is there to stop it (the
  // windows get real time with the clock standing: a hand-off runs many
  // cycles now, and a real-time minimum on the run would count minutes).
  RijdTot([] { return false; }, 300);
  Pomp(500);
  EXPECT_TRUE(blok->Knipperen);
  ASSERT_TRUE(stop->isEnabled());
  stop->trigger();
  EXPECT_FALSE(blok->Knipperen);
  RijdTot([] { return false; }, 100, 300);
  EXPECT_FALSE(blok->Knipperen);
  EXPECT_FALSE(stop->isEnabled());
}

TEST_F(SchermBediening, NaarOpstelblokkenParksEveryTrainInASidingBlock) {
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  ASSERT_NO_FATAL_FAILURE(StartRijden());
  // The trains under way first.
  ASSERT_TRUE(RijdTot([&] { return Rijdend().size() >= 2; }, 200000)) << Toestand();
  ASSERT_NO_FATAL_FAILURE(Kies("Naar opstelblokken"));
  ASSERT_TRUE(mdi->Rijmodus().IsNaarOpstelblokken());
  const auto geparkeerd = [&] {
    return std::all_of(mdi->LokRijen.begin(), mdi->LokRijen.end(), [](const u_lok::TLokRij* r) {
      return r->HuidigBlok && r->HuidigBlok->Opstelblok && !r->VolgendBlok && r->Stap == 0;
    });
  };
  ASSERT_TRUE(RijdTot(geparkeerd, 60000)) << Toestand();
  // And they stay there: no train leaves its siding block again.
  std::map<const u_lok::TLokRij*, int> staan;
  for (const u_lok::TLokRij* r : mdi->LokRijen) staan[r] = r->HuidigBlok->Nummer;
  std::set<int> blokken;
  for (const auto& [r, b] : staan) blokken.insert(b);
  EXPECT_EQ(blokken.size(), 3u);
  RijdTot([&] { return !geparkeerd(); }, 6000);
  for (const u_lok::TLokRij* r : mdi->LokRijen) {
    EXPECT_EQ(r->HuidigBlok ? r->HuidigBlok->Nummer : 0, staan[r]) << r->Naam << "\n" << Toestand();
    EXPECT_EQ(r->Stap, 0) << r->Naam;
  }
}

TEST_F(SchermBediening, TheTrackLinesOfBothPagesMeetTheirBlocks) {
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  auto* baov = dynamic_cast<u_f_baov::Tf_baov*>(mdi->Baanoverzicht.get());
  ASSERT_NE(baov, nullptr);
  ASSERT_NE(baov->tab_pagina, nullptr);
  ASSERT_GE(baov->tab_pagina->count(), 2);
  for (int pagina = 0; pagina < baov->tab_pagina->count(); ++pagina) {
    SCOPED_TRACE(baov->tab_pagina->tabText(pagina).toStdString());
    QTest::mouseClick(baov->tab_pagina, Qt::LeftButton, {}, baov->tab_pagina->tabRect(pagina).center());
    ASSERT_TRUE(PompTot([&] { return baov->tab_pagina->currentIndex() == pagina; }, 3000));
    Pomp(300);
    int gezien = 0;
    for (u_varrdn::TBlok* b : mdi->Blokken) {
      if (!b || !b->Paneel || !b->Paneel->isVisible()) continue;
      const QRect paneel(b->Paneel->mapToGlobal(QPoint(0, 0)), b->Paneel->size());
      // The least distance from the panel to the block's own lines, and the
      // lines that run off the drawing.
      int beste = INT_MAX;
      std::string lijnen;
      for (const u_bnvar::TLijnen* l : b->Lijnen) {
        if (!l || l->Punten.size() < 2 || !l->Eigenaar || !l->OpHuidigePagina()) continue;
        lijnen += " lijn " + std::to_string(l->Nummer) + ":";
        for (const QPoint& p : l->Punten) {
          lijnen += " (" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
          EXPECT_GE(p.x(), 0) << "blok " << b->Nummer << " lijn " << l->Nummer;
          EXPECT_LT(p.x(), l->Eigenaar->width()) << "blok " << b->Nummer << " lijn " << l->Nummer;
        }
        for (size_t i = 0; i + 1 < l->Punten.size(); ++i) {
          const QPoint a = l->Eigenaar->mapToGlobal(l->Punten[i]), z = l->Eigenaar->mapToGlobal(l->Punten[i + 1]);
          const int stappen = std::max({std::abs(z.x() - a.x()), std::abs(z.y() - a.y()), 1});
          for (int t = 0; t <= stappen; ++t) {
            const QPoint g(a.x() + (z.x() - a.x()) * t / stappen, a.y() + (z.y() - a.y()) * t / stappen);
            const int dx = std::max({paneel.left() - g.x(), 0, g.x() - paneel.right()});
            const int dy = std::max({paneel.top() - g.y(), 0, g.y() - paneel.bottom()});
            beste = std::min(beste, std::max(dx, dy));
          }
        }
      }
      if (lijnen.empty()) continue;
      ++gezien;
      const QPoint o = b->Paneel->parentWidget()->mapFromGlobal(paneel.topLeft());
      EXPECT_LE(beste, 1) << "blok " << b->Nummer << ", paneel op (" << o.x() << "," << o.y() << ") "
                          << paneel.width() << "x" << paneel.height() << "," << lijnen;
    }
    EXPECT_GT(gezien, 0);
    schermhulp::Bewaar(schermhulp::Beeld(), QStringLiteral("scherm_bediening_pagina%1.png").arg(pagina + 1));
  }
}

TEST_F(SchermBediening, TheToolbarsModeButtonsFollowF8AndTheMenu) {
  ASSERT_NO_FATAL_FAILURE(StartProgramma());
  ASSERT_NO_FATAL_FAILURE(Kies("&Centrale eenheid"));
  ASSERT_TRUE(RijdTot([&] { return mdi->CommGereed && u_varia::BesturingLoopt; }, 2000)) << Toestand();
  const std::vector<std::pair<QAction*, QAction*>> paren = {{mdi->tbb_nietrijden, mdi->mr_nietrijden},
                                                            {mdi->tbb_opstelblokken, mdi->mr_opstelblokken},
                                                            {mdi->tbb_bestemming, mdi->mr_bestemming},
                                                            {mdi->tbb_automatisch, mdi->mr_automatisch}};
  // Only the button of the mode chosen is down.
  const auto volgt = [&](QAction* Item) {
    std::string fout;
    for (const auto& [knop, item] : paren) {
      QAbstractButton* k = Knop(knop);
      if (!k) return std::string("geen knop ") + knop->text().toStdString();
      if (k->isChecked() != (item == Item) || item->isChecked() != (item == Item))
        fout += knop->text().toStdString() + (k->isChecked() ? " ingedrukt; " : " niet ingedrukt; ");
    }
    return fout;
  };
  ASSERT_EQ(volgt(mdi->mr_nietrijden), "");

  // F8 on the main window.
  mdi->activateWindow();
  ASSERT_TRUE(PompTot([&] { return QApplication::activeWindow() == mdi; }, 3000));
  QTest::keyClick(mdi, Qt::Key_F8);
  Pomp(200);
  EXPECT_EQ(volgt(mdi->mr_automatisch), "");
  // "Naar opstelblokken" from the menu.
  ASSERT_NO_FATAL_FAILURE(Kies("Naar opstelblokken"));
  Pomp(200);
  EXPECT_EQ(volgt(mdi->mr_opstelblokken), "");
  // The button "Niet rijden", clicked.
  QAbstractButton* niet = Knop(mdi->tbb_nietrijden);
  ASSERT_NE(niet, nullptr);
  QTest::mouseClick(niet, Qt::LeftButton);
  Pomp(200);
  EXPECT_EQ(volgt(mdi->mr_nietrijden), "");
  // And the button "Automatisch rijden (F8)".
  QAbstractButton* automatisch = Knop(mdi->tbb_automatisch);
  ASSERT_NE(automatisch, nullptr);
  QTest::mouseClick(automatisch, Qt::LeftButton);
  Pomp(200);
  EXPECT_EQ(volgt(mdi->mr_automatisch), "");
}

}  // namespace

// The driving flow on a real X server, in this process: the program's own
// start routine makes the main window on a copy of the demo, the command
// station is a Selectrix central unit played on a pseudo-terminal, and the
// tick clock moves with the control cycles. The operator's steps go through
// the menu's actions, a double click on the overview and the driving
// window's slider; the layout's detectors follow the trains as they run.
// The last screen is kept beside the test program as "scherm_rijden.png".
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "u_besturingsloop.h"
#include "../app/demohulp.h"
#include "../app/demomaker.h"
#include "../app/echtestart.h"
#include "../app/instellinghulp.h"
#include "../app/mdihulp.h"
#include "berichten.h"
#include "schermrit.h"
#include "nepcentrale.h"
#include "schermtekst.h"
#include "nieuwproces.h"
#include "tijdelijkemap.h"
#include "u_f_baov.h"
#include "u_f_blbl.h"
#include "u_f_lory.h"
#include "u_f_mdi.h"
#include "u_f_over.h"
#include "u_lok.h"
#include "u_lok_diensten.h"
#include "u_programma.h"
#include "u_rijmodus.h"
#include "u_varfil.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_blokbeeld.h"

namespace {

using stationtest::TNepCentrale;

using schermrit::DemoBron;
using schermrit::StilleMdi;

class SchermRijden : public ::testing::Test {
 protected:
  testhulp::BewaardeVaria bewaard;
  StandaardInstellingen standaard;
  LopendeKlok klok;
  platform::BerichtVanger vanger;
  testhulp::TijdelijkeMap map;
  TNepCentrale centrale;
  u_programma::TVensters vensters;
  u_f_mdi::Tf_mdi* mdi = nullptr;
  std::unique_ptr<SelectrixInstellingen> selectrix;

  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "zonder X-server (xvfb-run) heeft deze test geen zin";
    ASSERT_TRUE(centrale.Gereed());
    u_programma::ZetMdiMaker([] { return std::make_unique<StilleMdi>(); });
    testhulp::AlsNieuwProces(map);
    demo::BereidEchteStartVoor(map, DemoBron());
  }

  void TearDown() override {
    if (mdi) {
      // The menu does not stop a run while trains move; closing the window
      // (its question answered yes) ends the run and frees the model.
      mdi->close();
      EXPECT_FALSE(mdi->BesturingBezig());
      mdi->FormDestroy(mdi);
    }
    vensters.Voortgang.reset();
    vensters.Mdi.reset();
    selectrix.reset();
    demo::RuimEchteStartOp();
    unsetenv("ZORV_COM7");
  }

  // The program's start on the demo: the main window made and shown.
  void StartProgramma() {
    vensters = u_programma::MaakVensters();
    mdi = vensters.Mdi.get();
    ASSERT_EQ(u_varia::DatabaseNaam, "Demo");
    mdi->show();
    ASSERT_TRUE(PompTot([&] { return mdi->isEnabled() && !mdi->OpstartBezig && mdi->LokRijen.size() == 3; }, 10000))
        << "locomotieven: " << mdi->LokRijen.size() << "\n" << vanger.Teksten();
  }

  // ---- The layout: detectors that follow the trains ----
  // The byte of each feedback module as the layout holds it.
  std::map<int, uint8_t> modules;
  void ZetPunt(int Punt, bool Bezet) {
    const int module = Punt / 10;
    const uint8_t bit = static_cast<uint8_t>(1u << (Punt % 10 - 1));
    uint8_t& w = modules[module];
    w = Bezet ? (w | bit) : (w & ~bit);
    centrale.ZetWaarde(static_cast<uint8_t>(module), w);
  }
  // A point a running train reached, held until the train has passed it.
  struct TBaanPunt {
    int punt;
    u_lok::TLokRij* lok;
  };
  std::vector<TBaanPunt> baanPunten;
  // The points of the blocks the trains stood in at the start, left when
  // the train runs in another block.
  std::map<u_lok::TLokRij*, u_varrdn::TBlok*> startBlokken;
  int64_t volgendeBaanStap = 0;

  void BezetStartBlokken() {
    for (u_lok::TLokRij* r : mdi->LokRijen)
      if (r->HuidigBlok) {
        startBlokken[r] = r->HuidigBlok;
        for (int p : demo::Punten(r->HuidigBlok->Nummer)) ZetPunt(p, true);
      }
  }
  bool IsActief(const u_lok::TLokRij* r) const {
    return std::find(mdi->LokRijen.begin(), mdi->LokRijen.end(), r) != mdi->LokRijen.end();
  }
  // One step of the layout: a train that runs reaches the next point it
  // expects; a point it passed is left again (a stopping train keeps it).
  void BaanStap() {
    for (auto it = startBlokken.begin(); it != startBlokken.end();) {
      if (IsActief(it->first) && it->first->HuidigBlok == it->second) {
        ++it;
        continue;
      }
      for (int p : demo::Punten(it->second->Nummer)) ZetPunt(p, false);
      it = startBlokken.erase(it);
    }
    for (size_t i = 0; i < baanPunten.size();) {
      u_lok::TLokRij* r = baanPunten[i].lok;
      if (IsActief(r) && !r->StopReeks.empty() && (r->StopReeksFase == 1 || u_lok::GeefHuidigeStap(*r) == 0)) {
        ++i;
        continue;
      }
      ZetPunt(baanPunten[i].punt, false);
      baanPunten.erase(baanPunten.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (u_lok::TLokRij* r : mdi->LokRijen) {
      const bool bezig = std::any_of(baanPunten.begin(), baanPunten.end(), [r](const TBaanPunt& b) { return b.lok == r; });
      if (bezig || r->VerwachtePunten.empty() || r->VerwachtePunten.front().rfind("Rijden", 0) == 0) continue;
      if (r->Vastgehouden || u_lok::GeefHuidigeStap(*r) == 0) continue;
      if (!u_lok::LokDiensten().IsStartKlaar(*r) && r->VerwachtePunten.size() == r->PuntenBijBinnenkomst) continue;
      const std::string punt = U_basis::VerwijderBezetPrefix(r->VerwachtePunten.front());
      const int nummer = std::atoi(punt.c_str());
      if (nummer < 11) continue;
      ZetPunt(nummer, true);
      baanPunten.push_back({nummer, r});
    }
  }

  // Runs the program until Klaar holds or Cycli control cycles passed: the
  // tick clock moves kCyclusMs on with every cycle, the layout every
  // kBaanMs of it.
  static constexpr int kCyclusMs = 10;
  static constexpr int kBaanMs = 750;
  // Windows refresh on timers of their own: EchtMs is the least real time
  // given to them.
  bool RijdTot(const std::function<bool()>& Klaar, int64_t Cycli, int EchtMs = 0, int64_t GrensMs = 240000) {
    const int64_t einde = mdi->Besturingsloop().CyclusNummer + Cycli;
    int64_t gezien = mdi->Besturingsloop().CyclusNummer;
    QElapsedTimer echt;
    echt.start();
    while (!Klaar() && (mdi->Besturingsloop().CyclusNummer < einde || echt.elapsed() < EchtMs) && echt.elapsed() < GrensMs) {
      QCoreApplication::processEvents();
      if (mdi->Besturingsloop().CyclusNummer != gezien) {
        LopendeKlok::Verder(static_cast<uint32_t>((mdi->Besturingsloop().CyclusNummer - gezien) * kCyclusMs));
        gezien = mdi->Besturingsloop().CyclusNummer;
      }
      if (u_tick::GeefTickCount() >= volgendeBaanStap) {
        BaanStap();
        volgendeBaanStap = u_tick::GeefTickCount() + kBaanMs;
      }
    }
    return Klaar();
  }

  std::string Toestand() {
    std::string t;
    for (const u_lok::TLokRij* a : mdi->LokRijen) {
      auto nr = [](const u_varrdn::TBlok* b) { return b ? std::to_string(b->Nummer) : std::string("-"); };
      t += a->Naam + ": blok " + nr(a->HuidigBlok) + ", volgend " + nr(a->VolgendBlok) + ", stap " +
           std::to_string(a->Stap) + ", automatisch " + std::to_string(a->Automatisch) + ", wacht \"" +
           a->WachtReden + "\", verwacht " + ::testing::PrintToString(a->VerwachtePunten) + "\n";
    }
    t += "cyclus " + std::to_string(mdi->Besturingsloop().CyclusNummer) + "\n";
    const size_t n = vanger.logregels.size();
    for (size_t i = n > 40 ? n - 40 : 0; i < n; ++i) t += vanger.logregels[i] + "\n";
    return t + vanger.Teksten();
  }

  // ---- The operator's start ----
  // Where every train stood when the program had loaded.
  std::map<const u_lok::TLokRij*, int> start;
  void NoteerStart() {
    for (u_lok::TLokRij* r : mdi->LokRijen) {
      ASSERT_NE(r->HuidigBlok, nullptr) << r->Naam;
      start[r] = r->HuidigBlok->Nummer;
    }
    ASSERT_EQ(start.size(), 3u);
  }
  // The command station a Selectrix central unit on the fake's terminal,
  // the layout's detectors under the trains that stand; then
  // "&Centrale eenheid" and "Geheel automatisch" from the menu.
  void StartRijden() {
    selectrix = std::make_unique<SelectrixInstellingen>(0);
    setenv("ZORV_COM7", centrale.Pad().c_str(), 1);
    BezetStartBlokken();
    QAction* centraleActie = demo::MenuActie(mdi, "&Centrale eenheid");
    ASSERT_NE(centraleActie, nullptr);
    centraleActie->trigger();
    ASSERT_TRUE(RijdTot([&] { return mdi->CommGereed && u_varia::BesturingLoopt; }, 2000)) << Toestand();
    EXPECT_TRUE(mdi->com_digitaal->IsVerbonden());
    QAction* automatisch = demo::MenuActie(mdi, "Geheel automatisch");
    ASSERT_NE(automatisch, nullptr);
    automatisch->trigger();
    ASSERT_TRUE(mdi->Rijmodus().IsGeheelAutomatisch());
  }
  // The first train that leaves the block it stood in.
  u_lok::TLokRij* WachtOpVertrek() {
    u_lok::TLokRij* trein = nullptr;
    RijdTot([&] {
      for (u_lok::TLokRij* r : mdi->LokRijen)
        if (!trein && r->HuidigBlok && r->HuidigBlok->Nummer != start[r]) trein = r;
      return trein != nullptr;
    }, 60000);
    return trein;
  }

  // ---- What the operator sees ----
  u_f_over::Tf_over* Overzicht() { return dynamic_cast<u_f_over::Tf_over*>(mdi->f_over); }
  // The block cell of the loco's overview row.
  QLineEdit* BlokCel(const u_lok::TLokRij* r) {
    u_f_over::TRegel* g = Overzicht() ? Overzicht()->ZoekRegel(r) : nullptr;
    return g ? g->Cellen[u_f_over::kBlok] : nullptr;
  }
  // The block the cell names first ("4" or "4 > 5"); -1 for anything else.
  static int BlokInCel(const QLineEdit* Cel) {
    if (!Cel) return -1;
    bool goed = false;
    const int n = Cel->text().section(' ', 0, 0).toInt(&goed);
    return goed ? n : -1;
  }
  u_f_lory::Tf_lory* Rijwindow(const u_lok::TLokRij* r) {
    for (u_f_mdi::TRijwindow* w : mdi->Rijwindows)
      if (w && w->Lok == r && w->isVisible()) return dynamic_cast<u_f_lory::Tf_lory*>(w);
    return nullptr;
  }
  void BeantwoordVraag(const QString& Keuze, const QString& Knop) { schermrit::BeantwoordVraag(mdi, Keuze, Knop); }
};

TEST_F(SchermRijden, ATrainRunsFromBlockToBlockItsRowFollowsAndItsDrivingWindowDrivesItByHand) {
  StartProgramma();
  if (HasFatalFailure()) return;
  ASSERT_NE(Overzicht(), nullptr);
  ASSERT_TRUE(Overzicht()->isVisible());
  NoteerStart();
  if (HasFatalFailure()) return;
  // Every train's row names its block, on the screen too.
  const auto toontStart = [&] {
    for (u_lok::TLokRij* r : mdi->LokRijen)
      if (!BlokCel(r) || BlokCel(r)->text() != QString::number(start[r]) ||
          !schermtekst::ToontTekst(BlokCel(r), BlokCel(r)->text()))
        return false;
    return true;
  };
  ASSERT_TRUE(PompTot(toontStart, 20000)) << "de blokken staan niet in de overzichtsregels op het scherm";

  StartRijden();
  if (HasFatalFailure()) return;
  // A train leaves its block; its row follows it through the next two, on
  // the screen as well.
  u_lok::TLokRij* trein = WachtOpVertrek();
  ASSERT_NE(trein, nullptr) << Toestand();
  std::vector<int> blokken{start[trein]};
  QLineEdit* cel = BlokCel(trein);
  // Every block the row took. The layout runs far faster than the rows are
  // refreshed (a quarter second of the wall clock): a train may pass a short
  // block, or two, between two refreshes. The row must name a block the train
  // entered since it left the one before, and its text must be on the screen.
  std::vector<int> genoemd;
  QObject ontvanger;
  QObject::connect(cel, &QLineEdit::textChanged, &ontvanger, [&](const QString& t) {
    bool goed = false;
    const int n = t.section(' ', 0, 0).toInt(&goed);
    if (goed) genoemd.push_back(n);
  });
  for (int n = 0; n < 2; ++n) {
    const int blok = trein->HuidigBlok->Nummer;
    blokken.push_back(blok);
    genoemd.clear();
    // The start block does not count: the layout is a ring, and a train may
    // be round before the row has been refreshed.
    std::vector<int> bezocht;
    const auto bezoek = [&](int b) {
      if (b != start[trein] && std::find(bezocht.begin(), bezocht.end(), b) == bezocht.end()) bezocht.push_back(b);
    };
    bezoek(blok);
    const auto volgt = [&] {
      if (trein->HuidigBlok) bezoek(trein->HuidigBlok->Nummer);
      const auto bezochtBlok = [&](int b) { return std::find(bezocht.begin(), bezocht.end(), b) != bezocht.end(); };
      const bool genoemdBlok =
          bezochtBlok(BlokInCel(cel)) || std::any_of(genoemd.begin(), genoemd.end(), bezochtBlok);
      return genoemdBlok && BlokInCel(cel) != start[trein] && schermtekst::ToontTekst(cel, cel->text());
    };
    ASSERT_TRUE(RijdTot(volgt, 20000, 10000))
        << cel->text().toStdString() << "\nbezocht " << ::testing::PrintToString(bezocht) << "\n" << Toestand();
    // What the screen shows is the row's text (the wait saw it there).
    EXPECT_NE(BlokInCel(cel), start[trein]) << cel->text().toStdString();
    if (n == 0) {
      ASSERT_TRUE(RijdTot([&] { return trein->HuidigBlok && trein->HuidigBlok->Nummer != blok; }, 60000))
          << Toestand();
    }
  }
  EXPECT_NE(blokken[1], blokken[0]);
  EXPECT_NE(blokken[2], blokken[1]);

  // A train that stands: a double click on its row opens its driving window.
  // On a loaded machine every other train may be under way just now: the
  // layout runs on until one stands.
  u_lok::TLokRij* hand = nullptr;
  const auto staand = [&] {
    hand = nullptr;
    for (u_lok::TLokRij* r : mdi->LokRijen)
      if (r != trein && u_lok::GeefHuidigeStap(*r) == 0 && !r->VolgendBlok) hand = r;
    return hand != nullptr;
  };
  if (!staand()) EXPECT_TRUE(RijdTot(staand, 60000)) << Toestand();
  ASSERT_NE(hand, nullptr) << Toestand();
  QTest::mouseDClick(Overzicht()->ZoekRegel(hand)->Cellen[u_f_over::kDecoderNr], Qt::LeftButton);
  u_f_lory::Tf_lory* cabine = nullptr;
  ASSERT_TRUE(RijdTot([&] { return (cabine = Rijwindow(hand)) != nullptr; }, 2000, 2000)) << Toestand();
  // It runs automatically: the slider is off until the operator stops that
  // ("Wis blokgegevens", "Stop alleen automatisch rijden").
  EXPECT_FALSE(cabine->trb_handsnel->isEnabled());
  BeantwoordVraag("Stop alleen automatisch rijden", "Verwerk");
  QTest::mouseClick(cabine->but_verwijderblokken, Qt::LeftButton);
  EXPECT_FALSE(u_lok::IsAutomatisch(hand));
  ASSERT_TRUE(RijdTot([&] { return cabine->trb_handsnel->isEnabled(); }, 5000, 3000)) << Toestand();
  EXPECT_EQ(cabine->lbl_gewenst->text().toStdString(), "0");

  // The operator moves the slider up a page: the wanted speed shows, and the
  // loco's steps go to the command station at its address until the step
  // the slider asks for is reached.
  const int voor = static_cast<int>(centrale.Frames().size());
  cabine->activateWindow();
  cabine->trb_handsnel->setFocus();
  QTest::keyClick(cabine->trb_handsnel, Qt::Key_PageUp);
  EXPECT_EQ(cabine->trb_handsnel->value(), cabine->trb_handsnel->pageStep());
  EXPECT_NE(cabine->lbl_gewenst->text().toStdString(), "0");
  const int stap = hand->GewensteStap;
  ASSERT_GT(stap, 0);
  const auto verzonden = [&] {
    const std::vector<std::string> frames = centrale.Frames();
    for (size_t i = static_cast<size_t>(voor); i < frames.size(); ++i)
      if (frames[i].size() == 2 && static_cast<uint8_t>(frames[i][0]) == 0x80 + hand->DecoderAdres &&
          (static_cast<uint8_t>(frames[i][1]) & 0x1F) == stap)
        return true;
    return false;
  };
  EXPECT_TRUE(RijdTot(verzonden, 20000)) << "stap " << stap << " niet naar adres " << hand->DecoderAdres << "\n"
                                         << Toestand();
  EXPECT_TRUE(RijdTot([&] { return schermtekst::ToontTekst(cabine->lbl_gewenst, cabine->lbl_gewenst->text()); },
                      2000, 3000))
      << cabine->lbl_gewenst->text().toStdString();
  // The loco runs at that step: the actual speed reaches the set one.
  EXPECT_TRUE(RijdTot(
      [&] {
        return cabine->lbl_werkelijk->text() != "0" && cabine->lbl_werkelijk->text() == cabine->lbl_ingesteld->text() &&
               schermtekst::ToontTekst(cabine->lbl_werkelijk, cabine->lbl_werkelijk->text());
      },
      20000, 3000))
      << cabine->lbl_werkelijk->text().toStdString() << " / " << cabine->lbl_ingesteld->text().toStdString();
  // The screen at the end, kept beside the test program for a look.
  QGuiApplication::primaryScreen()->grabWindow(0).save(
      QFileInfo(QStringLiteral(ZORV_SCHERMBEELD)).dir().filePath(QStringLiteral("scherm_rijden.png")));
  // No loco stood still where the layout should have moved it.
  for (const auto& l : vanger.logregels) EXPECT_EQ(l.find("staat ten onrechte stil"), std::string::npos) << l;
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

// The live track diagram: the block panels show a train's number (its
// address) where it stands, and the block's own number once it has left.
TEST_F(SchermRijden, ATrainsNumberLeavesOneBlockPanelAndShowsInTheNext) {
  StartProgramma();
  if (HasFatalFailure()) return;
  NoteerStart();
  if (HasFatalFailure()) return;
  const auto paneel = [&](int nummer) -> QWidget* {
    u_varrdn::TBlok* b = mdi->ZoekBlok(demo::Id(nummer));
    return b && b->Paneel && b->Paneel->isVisible() ? b->Paneel.data() : nullptr;
  };
  const auto toont = [&](int nummer, const std::string& tekst) {
    QWidget* p = paneel(nummer);
    return p && schermtekst::ToontTekst(p, QString::fromStdString(tekst));
  };
  for (u_lok::TLokRij* r : mdi->LokRijen)
    EXPECT_TRUE(PompTot([&] { return toont(start[r], std::to_string(r->DecoderAdres)); }, 5000))
        << r->Naam << " in blok " << start[r];

  StartRijden();
  if (HasFatalFailure()) return;
  u_lok::TLokRij* trein = WachtOpVertrek();
  ASSERT_NE(trein, nullptr) << Toestand();
  const int van = start[trein], naar = trein->HuidigBlok->Nummer;
  const std::string nummer = std::to_string(trein->DecoderAdres);
  EXPECT_TRUE(RijdTot([&] { return toont(naar, nummer) && toont(van, std::to_string(van)); }, 20000, 3000))
      << "blok " << van << " -> " << naar << "\n" << Toestand();
  EXPECT_FALSE(toont(van, nummer));
}

// The demo under "Geheel automatisch" on its own occupancy simulation: every
// train passes the level crossing of block 5 twice, the crossing's bell
// rings as the trains pass, and no file the program looks for is missing.
TEST_F(SchermRijden, TwoLapsOfEveryTrainRingTheCrossingBellAndMissNoFile) {
  StartProgramma();
  if (HasFatalFailure()) return;
  StilleMdi* stil = dynamic_cast<StilleMdi*>(mdi);
  ASSERT_NE(stil, nullptr);
  // No command station of its own: the demo's simulated one.
  QAction* centraleActie = demo::MenuActie(mdi, "&Centrale eenheid");
  ASSERT_NE(centraleActie, nullptr);
  centraleActie->trigger();
  ASSERT_TRUE(RijdTot([&] { return mdi->CommGereed && u_varia::BesturingLoopt; }, 2000)) << Toestand();
  QAction* automatisch = demo::MenuActie(mdi, "Geheel automatisch");
  ASSERT_NE(automatisch, nullptr);
  automatisch->trigger();
  ASSERT_TRUE(mdi->Rijmodus().IsGeheelAutomatisch());

  // Entries into block 5, per train.
  std::map<const u_lok::TLokRij*, int> rondes;
  std::map<const u_lok::TLokRij*, const u_varrdn::TBlok*> waar;
  for (const u_lok::TLokRij* r : mdi->LokRijen) waar[r] = r->HuidigBlok;
  const auto tweeRondes = [&] {
    bool klaar = true;
    for (const u_lok::TLokRij* r : mdi->LokRijen) {
      if (r->HuidigBlok != waar[r]) {
        waar[r] = r->HuidigBlok;
        if (r->HuidigBlok && r->HuidigBlok->Nummer == 5) ++rondes[r];
      }
      klaar = klaar && rondes[r] >= 2;
    }
    return klaar;
  };
  // An hour of layout time at most, ten minutes of real time.
  ASSERT_TRUE(RijdTot(tweeRondes, 360000, 0, 600000)) << Toestand();
  const auto bellen = std::count_if(stil->Geluiden.begin(), stil->Geluiden.end(), [](const std::string& g) {
    return g.size() >= 14 && g.compare(g.size() - 14, 14, "overwegbel.wav") == 0;
  });
  EXPECT_GE(bellen, 2) << ::testing::PrintToString(stil->Geluiden);
  for (const auto& l : vanger.logregels) EXPECT_EQ(l.find("komt niet voor"), std::string::npos) << l;
  EXPECT_FALSE(vanger.Bevat("komt niet voor")) << vanger.Teksten();
}

}  // namespace

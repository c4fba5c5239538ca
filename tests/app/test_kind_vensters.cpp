// The main window's opening of child windows: by name, on a record, the
// windows reopened after loading, floating modes restored, the resource
// check, the warning before advanced windows and the help handler.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "berichten.h"
#include "mdihulp.h"
#include "test_kind_hulp.h"
#include "u_f_child.h"
#include "u_f_childini.h"
#include "u_varfil.h"

namespace {

// A table window that shows nothing: the base's states suffice here.
class LegeTabel : public u_f_childini::Tf_childini {
 public:
  using Tf_childini::Tf_childini;
  int voorbereid = 0;  // showings that prepared the window
  void ActieToonWindow() override {
    ++voorbereid;
    Tf_childini::ActieToonWindow();
  }
};

class VenstersMdi : public TestMdi {
 public:
  VenstersMdi() { MaakMdiArea(); }
  using Tf_mdi::OpenWindowOpNaam;
  std::vector<std::string> gemaakt;  // name parts and table codes made
  std::vector<int> helpOnderwerpen;
  std::vector<std::string> naarServer;
  int bronnen = 100;

 protected:
  u_f_child::Tf_child* MaakWindowOpNaam(const std::string& deel) override {
    gemaakt.push_back(deel);
    auto* k = new u_f_child::Tf_child(MdiArea);
    k->setObjectName(QString::fromStdString("f_" + deel));
    return k;
  }
  u_f_childini::Tf_childini* MaakTabelWindow(const std::string& code) override {
    gemaakt.push_back(code);
    auto* t = new LegeTabel(MdiArea);
    t->setObjectName(QString::fromStdString("f_" + code));
    t->setWindowTitle(QString::fromStdString("Onderhouden " + code));
    return t;
  }
  int VrijeBronnen() override { return bronnen; }
  bool OpenHelpOnderwerp(int c) override {
    helpOnderwerpen.push_back(c);
    return true;
  }
  void StuurNaarServerTekst(uint8_t code, const std::string& t) override {
    naarServer.push_back(std::to_string(code) + ":" + t);
  }
};

class KindVensters : public ::testing::Test {
 protected:
  KindVensters() {
    mdi.resize(1000, 800);
    mdi.show();
    QApplication::processEvents();
  }
  ~KindVensters() override {
    u_varia::DatabaseGeldig = databaseGeldig;
    u_varia::DigitaalSysteem = 0;
    u_varia::Statistiek = false;
    u_varia::HerstelModus = false;
    u_varia::NetwerkModus = false;
    u_varia::BlokConversieStand.clear();
    u_varfil::LijstBtyp.reset();
    u_varfil::LijstLoko.reset();
  }
  bool databaseGeldig = u_varia::DatabaseGeldig;
  StandaardInstellingen instellingen;
  platform::BerichtVanger vanger;
  KindIni ini;
  VenstersMdi mdi;
};

}  // namespace

// By name: the part behind the last "_"; an open window comes forward, a
// known name is made once, an unknown one does nothing.
TEST_F(KindVensters, OpenOpNaam) {
  auto* log = new u_f_child::Tf_child(mdi.MdiArea);
  log->setObjectName("f_log");
  log->Toon();
  log->SubWindow()->showMinimized();
  QApplication::processEvents();

  mdi.OpenWindowOpNaam("ma_log");
  EXPECT_FALSE(log->IsGeminimaliseerd()) << "restored";
  EXPECT_EQ(mdi.MdiArea->activeSubWindow(), log->SubWindow()) << "brought to front";
  EXPECT_TRUE(mdi.gemaakt.empty()) << "no second log window";

  mdi.OpenWindowOpNaam("mx_info");
  mdi.OpenWindowOpNaam("f_info");
  EXPECT_EQ(mdi.gemaakt, std::vector<std::string>{"info"});
  ASSERT_FALSE(mdi.InfoWindow.isNull());
  EXPECT_EQ(mdi.InfoWindow->objectName(), "f_info");
  EXPECT_TRUE(mdi.InfoWindow->SubWindow()->isVisible());

  mdi.OpenWindowOpNaam("ma_onbekend");
  mdi.OpenWindowOpNaam("");
  EXPECT_EQ(mdi.gemaakt.size(), 1u);

  // The reference goes with its window.
  mdi.InfoWindow->SubWindow()->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(mdi.InfoWindow.isNull());
}

// After loading: the windows marked "_toon" whose condition holds, in order.
TEST_F(KindVensters, StartWindows) {
  ini.Ini().WriteBool("Forms", "f_log_toon", true);
  ini.Ini().WriteBool("Forms", "f_stat_toon", true);  // no statistics: not opened
  ini.Ini().WriteBool("Forms", "f_info_toon", true);
  ini.Ini().WriteBool("Forms", "f_volg_toon", false);
  ini.Ini().WriteBool("Forms", "f_lenz_toon", true);
  ini.Ini().WriteBool("Forms", "f_extr_toon", true);  // not a valid database
  u_varia::DigitaalSysteem = 4;
  u_varia::DatabaseGeldig = false;
  mdi.OpenStartWindows();
  EXPECT_EQ(mdi.gemaakt, (std::vector<std::string>{"log", "info", "lenz"}));

  mdi.gemaakt.clear();
  u_varia::Statistiek = true;
  u_varia::DatabaseGeldig = true;
  mdi.OpenStartWindows();
  EXPECT_EQ(mdi.gemaakt, (std::vector<std::string>{"stat", "extr"})) << "the open ones come forward";

  u_varia::IniFile.reset();
  mdi.gemaakt.clear();
  mdi.OpenStartWindows();
  EXPECT_TRUE(mdi.gemaakt.empty()) << "nothing without the settings file";
}

// Message 1126 to every child: each floats again as it stored, unless the
// program runs in repair mode.
TEST_F(KindVensters, HerstelWindowStanden) {
  ini.Ini().WriteBool("Forms", "f_zwevend_los", true);
  auto* k = new u_f_child::Tf_child(mdi.MdiArea);
  k->setObjectName("f_zwevend");
  k->MagLosKoppelen = true;
  k->Toon();
  QApplication::processEvents();
  u_varia::HerstelModus = true;
  mdi.HerstelWindowStanden();
  QApplication::processEvents();
  EXPECT_FALSE(k->LosGekoppeld);
  u_varia::HerstelModus = false;
  mdi.HerstelWindowStanden();
  QApplication::processEvents();
  EXPECT_TRUE(k->LosGekoppeld);
  EXPECT_EQ(mdi.ZoekKindWindow("f_zwevend"), k) << "a floating window is still found";
  // A plain widget of that name is no child window.
  auto* gewoon = new QWidget(&mdi);
  gewoon->setObjectName("f_gewoon");
  EXPECT_EQ(mdi.ZoekKindWindow("f_gewoon"), nullptr);
  delete gewoon;
}

// The resource check: unknown (-1) passes, below the minimum refuses with
// the message, and a record window is then not made.
TEST_F(KindVensters, Bronnen) {
  struct Geval {
    int vrij;
    bool door;
  };
  for (const Geval& g : {Geval{-1, true}, Geval{15, true}, Geval{14, false}, Geval{0, false}}) {
    SCOPED_TRACE(g.vrij);
    vanger.berichten.clear();
    mdi.bronnen = g.vrij;
    EXPECT_EQ(mdi.ControleerBronnen(15, "bloktypes"), g.door);
    EXPECT_EQ(vanger.Teksten(), g.door ? ""
                                       : "Er zijn te weinig bronnen (=resources) vrij om het onderhouden van "
                                         "bloktypes veilig te kunnen starten!");
  }
  u_varfil::LijstBtyp = std::make_unique<u_varfil::TLijst<u_varfil::TFileBtyp>>();
  mdi.ToonBloktype(1);
  EXPECT_TRUE(mdi.gemaakt.empty());
  EXPECT_TRUE(mdi.f_btyp.isNull());
}

// A table window on one record: made once with its list, the record opened
// for editing; the loco window keeps itself hidden and obeys the network rule.
TEST_F(KindVensters, RecordWindows) {
  u_varfil::LijstBtyp = std::make_unique<u_varfil::TLijst<u_varfil::TFileBtyp>>();
  for (int id : {1, 2}) {
    auto r = std::make_unique<u_varfil::TFileBtyp>();
    r->id = id;
    u_varfil::LijstBtyp->Add("Blok " + std::to_string(id), std::move(r));
  }
  mdi.ToonBloktype(2);
  ASSERT_FALSE(mdi.f_btyp.isNull());
  EXPECT_TRUE(mdi.f_btyp->VrijgevenBijSluiten);
  EXPECT_EQ(mdi.f_btyp->GeefIdInBewerking(), 2);
  mdi.ToonBloktype(1);
  EXPECT_EQ(mdi.gemaakt, std::vector<std::string>{"btyp"}) << "made once";
  EXPECT_EQ(vanger.Teksten(), "Er wordt al een andere btyp onderhouden!");

  u_varfil::LijstLoko = std::make_unique<u_varfil::TLijst<u_varfil::TFileLoko>>();
  auto lok = std::make_unique<u_varfil::TFileLoko>();
  lok->id = 7;
  u_varfil::LijstLoko->Add("Loc 7", std::move(lok));
  mdi.ToonLokRecord(7);
  ASSERT_FALSE(mdi.f_loko.isNull());
  EXPECT_FALSE(mdi.f_loko->VrijgevenBijSluiten);
  EXPECT_TRUE(mdi.IsLokInBewerking(7));
  EXPECT_FALSE(mdi.IsTreintypeInBewerking(7));
  EXPECT_FALSE(mdi.MagHandregelaarsInstellen()) << "the loco window is shown";
  mdi.f_loko->ZetStatus(u_f_childini::kStatusAnnuleren);
  mdi.f_loko->ToonWindow(false);
  EXPECT_TRUE(mdi.MagHandregelaarsInstellen());

  // Network mode with the window hidden: the server hands the record out.
  u_varia::NetwerkModus = true;
  vanger.berichten.clear();
  mdi.ToonLokRecord(7);
  EXPECT_EQ(vanger.Teksten(),
            "In de netwerkversie moet ook het serverprogramma actief zijn om onderhouden locomotieven op te mogen "
            "starten!");
  mdi.NetwerkClient().ServerActief = true;
  mdi.ToonLokRecord(7);
  EXPECT_EQ(mdi.naarServer, std::vector<std::string>{"1:loko7"});
  EXPECT_FALSE(mdi.f_loko->Getoond);
}

// A kept window made for a record starts hidden: in network mode it asks the
// server and stays so; its first showing prepares it, once.
TEST_F(KindVensters, KeptWindowIsMadeHidden) {
  u_varfil::LijstLoko = std::make_unique<u_varfil::TLijst<u_varfil::TFileLoko>>();
  auto lok = std::make_unique<u_varfil::TFileLoko>();
  lok->id = 7;
  u_varfil::LijstLoko->Add("Loc 7", std::move(lok));
  u_varia::NetwerkModus = true;
  mdi.NetwerkClient().ServerActief = true;
  mdi.ToonLokRecord(7);
  ASSERT_FALSE(mdi.f_loko.isNull());
  EXPECT_EQ(mdi.naarServer, std::vector<std::string>{"1:loko7"});
  EXPECT_FALSE(mdi.f_loko->Getoond);
  EXPECT_FALSE(mdi.f_loko->isVisible());
  EXPECT_FALSE(mdi.IsLokInBewerking(7));
  auto* tabel = dynamic_cast<LegeTabel*>(mdi.f_loko.data());
  ASSERT_NE(tabel, nullptr);
  EXPECT_EQ(tabel->voorbereid, 0);

  u_varia::NetwerkModus = false;
  mdi.ToonLokRecord(7);
  EXPECT_TRUE(mdi.f_loko->Getoond);
  EXPECT_TRUE(mdi.IsLokInBewerking(7));
  EXPECT_EQ(tabel->voorbereid, 1);
  mdi.f_loko->ZetStatus(u_f_childini::kStatusAnnuleren);
  mdi.ToonLokRecord(7);
  EXPECT_EQ(tabel->voorbereid, 1) << "shown already";
  EXPECT_EQ(mdi.gemaakt, std::vector<std::string>{"loko"});
}

// The warning before an advanced window, and the block additions' own check.
TEST_F(KindVensters, GevorderdOnderdeel) {
  struct Geval {
    int antwoord;
    bool door;
  };
  for (const Geval& g : {Geval{platform::mrNo, false}, Geval{platform::mrOk, true}}) {
    vanger.antwoorden = {g.antwoord};
    EXPECT_EQ(mdi.BevestigGevorderdOnderdeel("aclo", "", 0), g.door);
  }
  ASSERT_EQ(vanger.berichten.size(), 2u);
  EXPECT_EQ(vanger.berichten[0].knoppen, unsigned(platform::mbNo | platform::mbOK | platform::mbIgnore));
  EXPECT_EQ(vanger.berichten[0].tekst.rfind("Dit programma behoort niet tot de basisonderdelen van Zorvalen.", 0),
            0u);
  EXPECT_NE(vanger.berichten[0].tekst.find("kies knop \"OK\". \nDeze waarschuwing niet meer tonen, kies knop "
                                           "\"Negeer\"."),
            std::string::npos);

  vanger.antwoorden = {platform::mrIgnore};
  EXPECT_TRUE(mdi.BevestigGevorderdOnderdeel("aclo", "", 0));
  EXPECT_EQ(ini.Ini().ReadString("melding", "aclo", ""), "0");
  vanger.berichten.clear();
  EXPECT_TRUE(mdi.BevestigGevorderdOnderdeel("aclo", "", 0));
  EXPECT_TRUE(vanger.berichten.empty()) << "not asked again after Ignore";

  u_varia::BlokConversieStand = "10";
  EXPECT_FALSE(mdi.MagBlokAanvullingOpenen());
  EXPECT_TRUE(vanger.Bevat("In verband met een conversie moet je eerst onderhouden blokken opstarten"));
}

// Help: a context popup opens the full topic for multiples of 500, the
// fixed list and the registered contexts; anything else stays a popup.
TEST_F(KindVensters, Help) {
  mdi.VoegHelpContextToe(96123);
  mdi.VoegHelpContextToe(96123);
  mdi.VoegHelpContextToe(96223);
  EXPECT_EQ(mdi.HelpContexten, "96123,96223");
  struct Geval {
    int commando, context;
    bool volledig;
  };
  const Geval gevallen[] = {{8, 15100, true},  {8, 15101, false}, {8, 1000, true},
                            {8, 96123, true},  {8, 96124, false}, {1, 15100, false}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::to_string(g.commando) + "/" + std::to_string(g.context));
    mdi.helpOnderwerpen.clear();
    bool roep = true;
    EXPECT_TRUE(mdi.VerwerkHelp(g.commando, g.context, roep));
    EXPECT_EQ(roep, !g.volledig);
    EXPECT_EQ(mdi.helpOnderwerpen.size(), g.volledig ? 1u : 0u);
  }
}

// The operator's actions on the live track diagram: the block menu (its
// reservation check, item states and actions), typed turnout numbers and
// locomotive addresses on an injected clock, uncouplers, occupancy-point
// markers as detectors, and objects freed while a question is open.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <functional>

#include "Sein.h"
#include "baovhulp.h"
#include "u_lok_rij.h"
#include "u_tick.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_lok.h"
#include "u_varfil.h"

using namespace baovhulp;
using u_f_baov::Tf_baov;

namespace {

// The clock of the test: stands still unless moved.
struct Klok {
  // Static, so that the counter function can read it without capturing an object. It also means
  // there is one time for the whole test program, which the constructor puts back to 1000.
  static inline uint32_t waarde = 1000;
  Klok() {
    waarde = 1000;
    u_tick::ZetSysteemTeller([] { return waarde; });
  }
  // Takes the test's counter out again, so that a later test does not run on a clock that stands
  // still.
  ~Klok() { u_tick::ZetSysteemTeller({}); }
  static void Verder(uint32_t ms) { waarde += ms; }
};

// The diagram with its outward services recorded.
class ActieBaov : public Tf_baov {
 public:
  using Tf_baov::Tf_baov;
  int piepjes = 0;
  std::vector<std::string> gedaan;   // what the services were asked, as text
  // Runs while a question counts as open. A test uses it to free or move objects between the
  // moment the menu item starts and the moment the answer comes back.
  std::function<void()> tijdensVraag;
  std::function<void()> tijdensBlokkade;
  bool blokkadeOpen = false;
  std::vector<u_sleep::TSleep> sleepen;  // the drags begun, instead of Qt's drag loop

 protected:
  void StartSleep(QWidget*, u_sleep::TSleep Sleep) override { sleepen.push_back(Sleep); }
  void Piep() override { ++piepjes; }
  int Vraag(const std::string& Tekst, unsigned Knoppen, int HelpContext) override {
    // The hook comes before the base class asks, so its changes are in place when the caller
    // continues with the answer. A caller that kept a block or locomotive pointer across the
    // question would then be using an outdated one.
    if (tijdensVraag) tijdensVraag();
    return Tf_baov::Vraag(Tekst, Knoppen, HelpContext);
  }
  void ToonRijwindow(u_lok::TLokRij* Lok, bool Nieuw) override {
    gedaan.push_back("rijwindow " + std::to_string(Lok->DecoderAdres) + (Nieuw ? " nieuw" : ""));
  }
  // The real routine runs, with a recording dialog in place of the blockade dialog.
  bool ToonBlokkadeVenster(u_varrdn::TBlok* Blok) override {
    // BlokkadeDialoog is a plain function pointer, so the lambda given to it cannot capture this
    // object. The static variable passes the object on, and is set again at each call because each
    // test builds a new diagram.
    static ActieBaov* actief = nullptr;
    actief = this;
    auto* vorige = u_varrdn::TMdiModel::BlokkadeDialoog;
    u_varrdn::TMdiModel::BlokkadeDialoog = [](u_varrdn::TBlok* B) {
      // The flag and the block id are recorded before the hook runs, because the hook may free the
      // block B points to. After the hook B is not used again.
      actief->blokkadeOpen = actief->BlokkadeVensterOpen;
      actief->gedaan.push_back("blokkade " + std::to_string(B->Id));
      if (actief->tijdensBlokkade) actief->tijdensBlokkade();
      return false;
    };
    const bool opgeslagen = Tf_baov::ToonBlokkadeVenster(Blok);
    // The dialog pointer is shared by the whole program. Putting the earlier one back keeps the
    // recording dialog from being called after this diagram is gone.
    u_varrdn::TMdiModel::BlokkadeDialoog = vorige;
    return opgeslagen;
  }
  void ToonVenster(char Soort, int32_t Id, int32_t Id2) override {
    gedaan.push_back(std::string("venster ") + Soort + " " + std::to_string(Id) + " " + std::to_string(Id2));
  }
  void WisRemgegevens(char Modus, int LokId, int BlokId) override {
    gedaan.push_back(std::string("rem ") + Modus + " " + std::to_string(LokId) + " " + std::to_string(BlokId));
  }
  void BlokMuisNeer(u_varrdn::TBlok* Blok, platform::TShiftState) override {
    gedaan.push_back("blokklik " + std::to_string(Blok->Id));
  }
  void OpheffenNetwerkFout(u_lok::TLokRij* Lok) override {
    gedaan.push_back("netwerkfout " + std::to_string(Lok->DecoderAdres));
  }
};

// Table tests call TearDown and SetUp themselves to give each case a new main window and default
// settings. The members vanger, klok and map_ are not rebuilt by that: messages and the time carry
// over from case to case, and the layout file is written again in the same folder. The helpers are
// public because the lambdas in the tables reach them through an Acties reference, which protected
// access from the derived test class does not allow.
class Acties : public BaovTest {
 public:
  void SetUp() override {
    BaovTest::SetUp();
    u_varia::Uitgebreid = false;
    u_varia::NetwerkModus = false;
    u_varia::Ontkoppel = false;
    u_varia::TestModus = false;
    u_varia::CommPort = 0;
    u_varia::NoCommPrt = false;
    u_varia::MasSimBezet = false;
  }
  void TearDown() override {
    // These settings are program-wide and cases change them, so they go back to their defaults
    // before the next test.
    u_varia::Uitgebreid = false;
    u_varia::Ontkoppel = false;
    u_varia::CommPort = 0;
    u_varia::NoCommPrt = false;
    u_varia::MasSimBezet = false;
    u_varia::DigitaalSysteem = 0;
    BaovTest::TearDown();
  }

  // Needs BouwActies to have run: the cast to a reference throws when the window holds another
  // kind of diagram, and there is nothing to refer to when it holds none.
  ActieBaov& Baov() { return dynamic_cast<ActieBaov&>(*mdi->Baanoverzicht); }
  ActieBaov& BouwActies() {
    auto baov = std::make_unique<ActieBaov>(&mdi->Model());
    ActieBaov* p = baov.get();
    // The main window becomes the owner. The plain pointer p stays usable until TearDown destroys
    // the window, so a reference from an earlier case must not be used after it.
    mdi->Baanoverzicht = std::move(baov);
    mdi->BaanGeladen = true;
    p->LeesPaginas();
    p->BouwBaanoverzicht();
    return *p;
  }

  // An active locomotive standing in Blok (its current block).
  u_lok::TLokRij* LokIn(u_varrdn::TBlok* Blok, uint16_t Adres) {
    u_lok::TLokRij* r = u_lok::MaakLokRij();
    r->DecoderAdres = Adres;
    // The id differs from the address on purpose, so a test can tell which of the two was passed
    // on: address 3 gets id 503, which is what the braking data calls must show.
    r->LokId = 500 + Adres;
    r->Naam = "Lok " + std::to_string(Adres);
    mdi->LokRijen.push_back(r);
    // Without a block the locomotive is active but stands nowhere. With one, both directions are
    // set, since the menu looks from the block to the locomotive and also at the locomotive's
    // current block.
    if (Blok) {
      r->HuidigBlok = Blok;
      Blok->Lok = r;
    }
    return r;
  }

  // Takes a block out of the model and frees it, as a reload does.
  void VerwijderBlok(u_varrdn::TBlok* Blok) {
    auto& lijst = mdi->Blokken;
    // The block must still be in the list, because erase needs an existing element; call this once
    // for a block. No other pointer to the block is cleared here, so a test first clears the
    // HuidigBlok of a locomotive standing in it.
    lijst.erase(std::find(lijst.begin(), lijst.end(), Blok));
    delete Blok;
  }

  // Keys as the operator types them: Windows key codes with a shift state.
  static void Typ(Tf_baov& b, std::initializer_list<std::pair<uint16_t, platform::TShiftState>> Toetsen) {
    for (auto [k, s] : Toetsen) {
      uint16_t key = k;
      b.FormKeyDown(key, s);
    }
  }

  platform::BerichtVanger vanger;
  Klok klok;
};

constexpr platform::TShiftState kGeen = 0;
constexpr platform::TShiftState kShift = platform::ssShift;
constexpr uint16_t kEnter = 13;
// The code of the minus key on the main keyboard, the same with and without Shift. A turnout entry
// is opened by this key together with kShift.
constexpr uint16_t kMin = 189;

// ---------------------------------------------------------------------------
// Block menu

TEST_F(Acties, ABlockHeldByALocomotiveThatDoesNotOwnItIsReleasedAndTheMenuStaysShut) {
  SchrijfBaan([] {});
  u_varrdn::TBlok* blok = Blok(1, 1);
  u_varrdn::TBlok* elders = Blok(2, 2);
  ActieBaov& b = BouwActies();
  u_lok::TLokRij* lok = LokIn(elders, 3);
  blok->Lok = lok;   // the locomotive stands elsewhere and the block is not linked to it
  // A status other than 0, so that the 0 expected below shows the release really reset it.
  blok->ZetStatus(1);

  EXPECT_FALSE(b.pop_blokkenPopup(blok));
  EXPECT_EQ(b.MenuBlokId, 0);
  EXPECT_EQ(blok->Lok, nullptr);
  EXPECT_EQ(blok->Status, 0);
  EXPECT_TRUE(vanger.Bevat("Dit blok was ten onrechte gereserveerd. Het blok is nu vrijgegeven!"));
}

TEST_F(Acties, ABlockOwnedOrExpectingALocomotiveOpensItsMenu) {
  SchrijfBaan([] {});
  u_varrdn::TBlok* eigen = Blok(1, 1);
  u_varrdn::TBlok* verwacht = Blok(2, 2);
  ActieBaov& b = BouwActies();
  LokIn(eigen, 3);
  // This locomotive has no current block, so only VerwachteLok can justify its hold on the second
  // block. That keeps the two reasons for opening the menu apart.
  u_lok::TLokRij* ander = LokIn(nullptr, 4);
  verwacht->Lok = ander;
  verwacht->VerwachteLok = ander;

  EXPECT_TRUE(b.pop_blokkenPopup(eigen));
  EXPECT_EQ(b.MenuBlokId, 1);
  EXPECT_TRUE(b.pop_blokkenPopup(verwacht));
  EXPECT_EQ(verwacht->Lok, ander);

  // A block linked to the locomotive's current block belongs to it too.
  u_varrdn::TBlok* gekoppeld = Blok(3, 3);
  // The third block is neither the current block of the locomotive nor expecting it. Its only tie
  // is this entry in the coupled list of the block the locomotive stands in.
  eigen->VoegGekoppeldToe(-1, u_varrdn::TGekoppeldItem(gekoppeld));
  gekoppeld->Lok = eigen->Lok;
  EXPECT_TRUE(b.pop_blokkenPopup(gekoppeld));
  EXPECT_EQ(gekoppeld->Lok, eigen->Lok);
  EXPECT_FALSE(vanger.Bevat("ten onrechte"));
}

TEST_F(Acties, ARunRecordNoLongerActiveIsNeverReadAndItsBlockIsReleased) {
  SchrijfBaan([] {});
  u_varrdn::TBlok* blok = Blok(1, 1);
  ActieBaov& b = BouwActies();
  // The record is left out of LokRijen, so the main window does not own it and the test frees it
  // at the end. It stays allocated during the call, so the block's pointer is outdated only in the
  // sense that the record is no longer listed as active.
  u_lok::TLokRij* weg = u_lok::MaakLokRij();
  blok->Lok = weg;   // not among the active locomotives
  EXPECT_FALSE(b.pop_blokkenPopup(blok));
  EXPECT_EQ(blok->Lok, nullptr);
  u_lok::VernietigLokRij(weg);
}

TEST_F(Acties, BlockMenuItemStates) {
  using Items = Tf_baov::TBlokMenuItems;
  // Items are named by pointers to members, not by QAction pointers, because the table is made
  // before any diagram exists and each case builds a new one. An item left out of a case is not
  // checked there.
  struct Geval {
    const char* naam;
    std::function<void(Acties&, u_varrdn::TBlok*)> zet;
    std::vector<std::pair<QAction* Items::*, bool>> aan;      // enabled
    std::vector<std::pair<QAction* Items::*, bool>> gevinkt;  // checked
    std::vector<std::pair<QAction* Items::*, bool>> zichtbaar;
  };
  const Geval gevallen[] = {
      {"empty block",
       [](Acties&, u_varrdn::TBlok*) {},
       {{&Items::ToonLok, false}, {&Items::ToonLokNieuw, false}, {&Items::KeerLok, false},
        {&Items::StartHandelingen, false}, {&Items::Handmatig, true}, {&Items::AlleBlokkades, true},
        {&Items::OpheffenFout, false}, {&Items::OpheffenClaims, false}, {&Items::Remgegevens, true},
        {&Items::RemgegevensLok, false}, {&Items::TreintypeBloktype, false}, {&Items::Blokgroep, false}},
       {{&Items::Handmatig, false}, {&Items::AlleBlokkades, false}},
       {{&Items::OpheffenNetwerk, false}, {&Items::Blokcontrole, false}}},
      {"blocked by hand, blinking, claimed",
       [](Acties&, u_varrdn::TBlok* b) {
         // Three independent marks in one case: the hand block ticks two items, while the blinking
         // and the claim enable the items that clear them. In the empty block above these same
         // items are unticked or disabled.
         b->ZetHandBlok(true);
         b->Knipperen = true;
         b->Claims = {"77"};
       },
       {{&Items::OpheffenFout, true}, {&Items::OpheffenClaims, true}},
       {{&Items::Handmatig, true}, {&Items::AlleBlokkades, true}},
       {}},
      {"standing locomotive in its current block",
       [](Acties& t, u_varrdn::TBlok* b) {
         u_lok::TLokRij* l = t.LokIn(b, 3);
         // The light item depends on this flag: the later case with the same standing locomotive
         // but without it expects LichtAan disabled.
         l->LichtAansturen = true;
       },
       {{&Items::ToonLok, true}, {&Items::ToonLokNieuw, true}, {&Items::KeerLok, true}, {&Items::LichtAan, true},
        {&Items::StartHandelingen, true}, {&Items::RemgegevensLok, true}, {&Items::TreintypeBloktype, true}},
       {},
       {}},
      {"automatic locomotive with its light on",
       [](Acties& t, u_varrdn::TBlok* b) {
         u_lok::TLokRij* l = t.LokIn(b, 3);
         l->LichtAansturen = true;
         // Only this line and the next differ from the case above. The driving window stays
         // available, but reversing and switching the light on do not.
         l->LichtStand = true;
         l->Automatisch = true;
       },
       {{&Items::ToonLok, true}, {&Items::KeerLok, false}, {&Items::LichtAan, false}},
       {},
       {}},
      {"locomotive without a light function",
       [](Acties& t, u_varrdn::TBlok* b) { t.LokIn(b, 3); },
       {{&Items::LichtAan, false}, {&Items::KeerLok, true}},
       {},
       {}},
      {"transition block of the network holding its locomotive",
       [](Acties& t, u_varrdn::TBlok* b) {
         // A transition block refuses the driving window, reversing, the blockade dialog and the
         // braking data, although its locomotive stands in it. The item to clear the network shows
         // here; the next case, with neither a hand block nor a locomotive, hides it.
         b->Netwerk = true;
         b->ZetHandBlok(true);
         t.LokIn(b, 3);
       },
       {{&Items::ToonLok, false}, {&Items::KeerLok, false}, {&Items::AlleBlokkades, false},
        {&Items::Remgegevens, false}, {&Items::Handmatig, true}, {&Items::OpheffenNetwerk, true},
        {&Items::StartHandelingen, false}},
       {{&Items::Handmatig, true}},
       {{&Items::OpheffenNetwerk, true}}},
      {"transition block without locomotive",
       [](Acties&, u_varrdn::TBlok* b) { b->Netwerk = true; },
       {{&Items::OpheffenNetwerk, false}},
       {},
       {{&Items::OpheffenNetwerk, false}}},
      {"advanced mode shows the block control",
       [](Acties&, u_varrdn::TBlok*) { u_varia::Uitgebreid = true; },
       {{&Items::Blokcontrole, false}},
       {},
       {{&Items::Blokcontrole, true}}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // The test framework has already called SetUp before the body, so each round first takes down
    // what is there and then sets up anew. The last round is taken down by the framework, which
    // keeps the calls in pairs. Without this a setting such as Uitgebreid would leak into the next
    // case.
    TearDown();
    SetUp();
    SchrijfBaan([] {});
    u_varrdn::TBlok* blok = Blok(1, 1);
    ActieBaov& b = BouwActies();
    g.zet(*this, blok);
    // A menu that does not open ends the whole test, not just this case, since ASSERT returns from
    // the test body. The item states would mean nothing without an opened menu.
    ASSERT_TRUE(b.pop_blokkenPopup(blok));
    for (auto [item, waarde] : g.aan) EXPECT_EQ((b.BlokItems.*item)->isEnabled(), waarde) << (b.BlokItems.*item)->text().toStdString();
    for (auto [item, waarde] : g.gevinkt) EXPECT_EQ((b.BlokItems.*item)->isChecked(), waarde) << (b.BlokItems.*item)->text().toStdString();
    for (auto [item, waarde] : g.zichtbaar) EXPECT_EQ((b.BlokItems.*item)->isVisible(), waarde) << (b.BlokItems.*item)->text().toStdString();
  }
}

TEST_F(Acties, BlockMenuActions) {
  using Items = Tf_baov::TBlokMenuItems;
  // The services asked are compared in each case, so an empty list in gedaan means that none may
  // be called. A case without a controle function checks nothing beyond that list.
  struct Geval {
    const char* naam;
    QAction* Items::*item;
    std::vector<int> antwoorden;   // scripted answers of the question
    std::function<void(Acties&, u_varrdn::TBlok*, u_lok::TLokRij*)> controle;
    std::vector<std::string> gedaan;
  };
  const Geval gevallen[] = {
      {"hand blocking toggles", &Items::Handmatig, {},
       [](Acties&, u_varrdn::TBlok* b, u_lok::TLokRij*) { EXPECT_TRUE(b->HandBlok); }, {}},
      {"claims are cleared", &Items::OpheffenClaims, {},
       [](Acties&, u_varrdn::TBlok* b, u_lok::TLokRij*) { EXPECT_TRUE(b->Claims.empty()); }, {}},
      {"reverse", &Items::KeerLok, {},
       [](Acties&, u_varrdn::TBlok*, u_lok::TLokRij* l) {
         EXPECT_FALSE(l->Vooruit);
         EXPECT_TRUE(l->Zenden);
       },
       {}},
      {"light on", &Items::LichtAan, {},
       [](Acties&, u_varrdn::TBlok*, u_lok::TLokRij* l) { EXPECT_TRUE(l->LichtStand); }, {}},
      {"driving window", &Items::ToonLok, {}, nullptr, {"rijwindow 3"}},
      {"new driving window", &Items::ToonLokNieuw, {}, nullptr, {"rijwindow 3 nieuw"}},
      {"blockade dialog", &Items::AlleBlokkades, {},
       [](Acties& t, u_varrdn::TBlok*, u_lok::TLokRij*) {
         ActieBaov& b = t.Baov();
         // Two different moments: blokkadeOpen is the flag as seen while the dialog ran,
         // BlokkadeVensterOpen is the flag now that it has closed. Together they show that it is
         // raised for the dialog and lowered afterwards.
         EXPECT_TRUE(b.blokkadeOpen);
         EXPECT_FALSE(b.BlokkadeVensterOpen);
       },
       {"blokkade 1"}},
      {"supplementary data", &Items::Aanvulling, {}, nullptr, {"venster A 1 0"}},
      {"supplementary data, running on", &Items::AanvullingDoor, {}, nullptr, {"venster A 1 1"}},
      {"train type x block type", &Items::TreintypeBloktype, {}, nullptr, {"venster B 0 0"}},
      {"braking data of the block, No", &Items::Remgegevens, {platform::mrNo}, nullptr, {}},
      {"braking data of the block, Yes resets", &Items::Remgegevens, {platform::mrYes},
       [](Acties&, u_varrdn::TBlok*, u_lok::TLokRij* l) { EXPECT_EQ(l->RemTeller, 0); }, {"rem A 0 1"}},
      {"braking data of the block, All deletes", &Items::Remgegevens, {platform::mrAll}, nullptr, {"rem B 0 1"}},
      {"braking data of the locomotive, Yes", &Items::RemgegevensLok, {platform::mrYes}, nullptr, {"rem Z 503 1"}},
      {"braking data of the locomotive, All", &Items::RemgegevensLok, {platform::mrAll}, nullptr, {"rem V 503 1"}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TearDown();
    SetUp();
    SchrijfBaan([] {});
    u_varrdn::TBlok* blok = Blok(1, 1);
    // The claim here and the light function below are there to enable the items that need them;
    // otherwise the check before the trigger would stop the test.
    blok->Claims = {"77"};
    ActieBaov& b = BouwActies();
    u_lok::TLokRij* lok = LokIn(blok, 3);
    lok->LichtAansturen = true;
    // Any value but 0 will do: the case that answers Yes for the block expects 0 afterwards, which
    // must be the work of the action.
    lok->RemTeller = 1234;
    ASSERT_TRUE(b.pop_blokkenPopup(blok));
    // The answers are added after the menu has opened, just before the item that asks for them.
    // Because vanger lives through all cases, an answer that is not used would stay behind for the
    // next one.
    for (int a : g.antwoorden) vanger.antwoorden.push_back(a);
    QAction* item = b.BlokItems.*(g.item);
    // Qt ignores a trigger on a disabled action. Without this check a case that expects no service
    // call could pass because nothing ran at all.
    ASSERT_TRUE(item->isEnabled()) << item->text().toStdString();
    item->trigger();
    EXPECT_EQ(b.gedaan, g.gedaan);
    if (g.controle) g.controle(*this, blok, lok);
  }
}

TEST_F(Acties, BlockInfoListsTheBlockProperties) {
  SchrijfBaan([] {});
  u_varrdn::TBlok* blok = Blok(1, 1);
  blok->Omschrijving = "Perron A";
  blok->HandWisselstraat = true;
  ActieBaov& b = BouwActies();
  u_varia::TestModus = true;
  const std::string info = b.GeefBlokInfo(blok);
  // Test mode is on for the first text only; the second text, for the network block, is made with
  // it off.
  u_varia::TestModus = false;
  // Searching backwards from position 0 can match only at the start, so this checks how the text
  // begins and not just that it contains the heading.
  EXPECT_EQ(info.rfind("Dit blok heeft de volgende eigenschappen:\n\n- indicatie: ", 0), 0u) << info;
  EXPECT_NE(info.find("\n- blokid: 1"), std::string::npos);
  EXPECT_NE(info.find("\n- bloktype: onbekend!"), std::string::npos);
  EXPECT_NE(info.find("\n- blok is bezet in een handmatige wisselstraat"), std::string::npos);

  blok->Netwerk = true;
  const std::string net = b.GeefBlokInfo(blok);
  EXPECT_NE(net.find("- overgangsblok ivm. netwerk"), std::string::npos);
  // The line for a transition block takes the place of the block type line, so the same block that
  // showed a type above must now show none.
  EXPECT_EQ(net.find("- bloktype"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Objects freed while a question or dialog is open

TEST_F(Acties, ABlockFreedWhileTheBrakingQuestionIsOpenIsLeftAlone) {
  SchrijfBaan([] {});
  u_varrdn::TBlok* blok = Blok(1, 1);
  ActieBaov& b = BouwActies();
  LokIn(blok, 3);
  ASSERT_TRUE(b.pop_blokkenPopup(blok));
  b.tijdensVraag = [&] {
    // The locomotive is detached first because VerwijderBlok leaves its pointer alone, and the
    // main window keeps the locomotive until TearDown.
    mdi->LokRijen.front()->HuidigBlok = nullptr;
    VerwijderBlok(blok);
  };
  // With the block still there, this answer gives the call rem B 0 1. The empty list expected
  // below therefore shows that the action checks the block again after the question.
  vanger.antwoorden.push_back(platform::mrAll);
  b.BlokItems.Remgegevens->trigger();
  EXPECT_TRUE(b.gedaan.empty());
}

TEST_F(Acties, ABlockFreedWhileTheBlockadeDialogIsOpenIsLeftAlone) {
  SchrijfBaan([] {});
  u_varrdn::TBlok* blok = Blok(1, 1);
  ActieBaov& b = BouwActies();
  ASSERT_TRUE(b.pop_blokkenPopup(blok));
  b.tijdensBlokkade = [&] { VerwijderBlok(blok); };
  b.BlokItems.AlleBlokkades->trigger();
  // The one entry was written before the hook freed the block. What must still happen afterwards
  // is lowering the open flag, and that may not go through the block.
  EXPECT_EQ(b.gedaan, (std::vector<std::string>{"blokkade 1"}));
  EXPECT_FALSE(b.BlokkadeVensterOpen);
  EXPECT_EQ(b.MenuBlok(), nullptr);
}

TEST_F(Acties, ALocomotiveGoneFromItsBlockDuringTheQuestionIsNotTouched) {
  SchrijfBaan([] {});
  u_varrdn::TBlok* blok = Blok(1, 1);
  ActieBaov& b = BouwActies();
  u_lok::TLokRij* lok = LokIn(blok, 3);
  u_lok::TLokRij* ander = LokIn(nullptr, 4);
  lok->RemTeller = 99;
  ander->RemTeller = 99;
  ASSERT_TRUE(b.pop_blokkenPopup(blok));
  // The block now holds another active locomotive. The action may neither go on with the one it
  // started for nor switch to the newcomer, so both counters must keep their 99.
  b.tijdensVraag = [&] { blok->Lok = ander; };
  vanger.antwoorden.push_back(platform::mrYes);
  b.BlokItems.RemgegevensLok->trigger();
  EXPECT_TRUE(b.gedaan.empty());
  EXPECT_EQ(lok->RemTeller, 99);
  EXPECT_EQ(ander->RemTeller, 99);
}

TEST_F(Acties, AMenuItemChosenAfterItsBlockWasFreedDoesNothing) {
  SchrijfBaan([] {});
  u_varrdn::TBlok* blok = Blok(1, 1);
  ActieBaov& b = BouwActies();
  ASSERT_TRUE(b.pop_blokkenPopup(blok));
  // The menu was filled for this block and its items stay enabled, so the triggers below do reach
  // their actions. These find the block through MenuBlok, which answers nothing once the block has
  // left the model.
  VerwijderBlok(blok);
  b.BlokItems.Handmatig->trigger();
  b.BlokItems.AlleBlokkades->trigger();
  EXPECT_TRUE(b.gedaan.empty());
  EXPECT_EQ(b.MenuBlok(), nullptr);
}

TEST_F(Acties, TheLocomotiveLeavingBeforeTheTrainTypeItemIsChosenIsTold) {
  SchrijfBaan([] {});
  u_varrdn::TBlok* blok = Blok(1, 1);
  ActieBaov& b = BouwActies();
  u_lok::TLokRij* lok = LokIn(blok, 3);
  ASSERT_TRUE(b.pop_blokkenPopup(blok));
  // The item was enabled when the menu opened and is not updated when the locomotive leaves. The
  // action has to look again, and here it tells the operator instead of opening the window.
  blok->Lok = nullptr;
  lok->HuidigBlok = nullptr;
  b.BlokItems.TreintypeBloktype->trigger();
  EXPECT_TRUE(vanger.Bevat("Er staat geen locomotief meer in dit blok!"));
  EXPECT_TRUE(b.gedaan.empty());
}

TEST_F(Acties, AReleasedTurnoutOfAReservedRouteAsksAndReleasesOnlyWhatStillExists) {
  SchrijfBaan([] { SchrijfWiss(Wiss(10, "13", 5)); });
  u_varrdn::TBlok* houdt = Blok(1, 1);
  u_varrdn::TBlok* houdtOok = Blok(2, 2);
  ActieBaov& b = BouwActies();
  Wissels::TWissel* w = b.ZoekWisselOpId(10);
  ASSERT_NE(w, nullptr);
  // The turnout is coupled to two blocks, so releasing the route has to pass along both. One of
  // them disappears during the second question.
  houdt->VoegGekoppeldToe(-1, u_varrdn::TGekoppeldItem(static_cast<Wissels::TWisselBasis*>(w)));
  houdtOok->VoegGekoppeldToe(-1, u_varrdn::TGekoppeldItem(static_cast<Wissels::TWisselBasis*>(w)));
  auto* regel = new u_varrdn::TVrijgevenWisselstraat;
  regel->VoegItemToe(u_varrdn::TGekoppeldItem(static_cast<Wissels::TWisselBasis*>(w)));
  mdi->VrijgaveWisselstraten.push_back(regel);
  // The turnout is free while its route is still in the release list. That is the situation
  // VerwerkVrijgegevenElement has to settle with the operator.
  w->Setbezet(false);

  struct Geval {
    const char* naam;
    int antwoord;
    bool vrij;
  };
  // Both rounds work on the same diagram, so their order matters. No must leave the turnout
  // occupied, the coupling in place and one route in the list, which is what the second round
  // starts from. Yes then empties the list, and with the rounds swapped there would be no route
  // left to ask about.
  for (const Geval g : {Geval{"No keeps the route", platform::mrNo, false},
                        Geval{"Yes releases the route", platform::mrYes, true}}) {
    SCOPED_TRACE(g.naam);
    vanger.antwoorden.push_back(g.antwoord);
    b.tijdensVraag = [&] {
      if (g.vrij) VerwijderBlok(houdtOok);   // a reload frees one of them meanwhile
    };
    b.VerwerkVrijgegevenElement(10);
    EXPECT_EQ(w->Getbezet(), !g.vrij);   // marked occupied again, released with the route
    EXPECT_TRUE(vanger.Bevat("onderdeel van een gereserveerde wisselstraat"));
    EXPECT_EQ(houdt->IsGekoppeld(u_varrdn::TGekoppeldItem(static_cast<Wissels::TWisselBasis*>(w)), false), !g.vrij);
    EXPECT_EQ(mdi->VrijgaveWisselstraten.size(), g.vrij ? 0u : 1u);
  }
}

TEST_F(Acties, ATurnoutHeldByNoRouteAsksNothing) {
  SchrijfBaan([] { SchrijfWiss(Wiss(10, "13", 5)); });
  Blok(1, 1);
  ActieBaov& b = BouwActies();
  b.VerwerkVrijgegevenElement(10);
  // Id 99 belongs to no element at all, whereas 10 exists but is in no route. Neither may lead to
  // a question.
  b.VerwerkVrijgegevenElement(99);
  EXPECT_TRUE(vanger.berichten.empty());
  EXPECT_FALSE(b.ZoekWisselOpId(10)->Getbezet());
}

// ---------------------------------------------------------------------------
// Typed entries

TEST_F(Acties, QtKeysBecomeTheWindowsCodesOfTheSamePhysicalKeys) {
  struct Geval {
    int key;
    Qt::KeyboardModifiers mod;
    uint16_t vk;
  };
  // Qt reports the character, Windows the key. Shift+8 arrives as an asterisk and must become the
  // 8 key, while the asterisk of the numeric pad becomes 106. Digits of the pad are 96 plus the
  // digit, so 9 gives 105; the same digits on the main keyboard keep their character code.
  const Geval gevallen[] = {
      {Qt::Key_Underscore, Qt::ShiftModifier, 189}, {Qt::Key_Minus, Qt::NoModifier, 189},
      {Qt::Key_Plus, Qt::KeypadModifier, 107},      {Qt::Key_Asterisk, Qt::KeypadModifier, 106},
      {Qt::Key_Asterisk, Qt::ShiftModifier, '8'},   {Qt::Key_0, Qt::KeypadModifier, 96},
      {Qt::Key_9, Qt::KeypadModifier, 105},         {Qt::Key_0, Qt::NoModifier, '0'},
      {Qt::Key_Enter, Qt::KeypadModifier, 13},      {Qt::Key_Return, Qt::NoModifier, 13},
      {Qt::Key_Exclam, Qt::ShiftModifier, '1'},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(Tf_baov::VirtueleToets(g.key, g.mod), g.vk) << g.key;
}

TEST_F(Acties, KeyEventsOfTheWindowReachTheTurnoutEntry) {
  SchrijfBaan([] { SchrijfWiss(Wiss(1, "13", 12)); });
  ActieBaov& b = BouwActies();
  auto druk = [&b](int key, Qt::KeyboardModifiers mod) {
    // A real key event sent to the window, so the translation of the key is tested along with the
    // entry. sendEvent returns after handling, and the event on the stack is not needed longer.
    QKeyEvent e(QEvent::KeyPress, key, mod);
    QApplication::sendEvent(&b, &e);
  };
  druk(Qt::Key_Plus, Qt::KeypadModifier);
  druk(Qt::Key_1, Qt::NoModifier);
  druk(Qt::Key_2, Qt::KeypadModifier);
  druk(Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(b.ZoekWisselOpId(1)->GeefStand(), Wissels::wsAfbuigend);
  druk(Qt::Key_Underscore, Qt::ShiftModifier);
  druk(Qt::Key_1, Qt::NoModifier);
  druk(Qt::Key_2, Qt::NoModifier);
  druk(Qt::Key_Return, Qt::NoModifier);
  // Either opening key toggles the turnout. From a new diagram both bring it to diverging, as the
  // table of typed numbers shows, so this second entry turns the same turnout back to straight.
  EXPECT_EQ(b.ZoekWisselOpId(1)->GeefStand(), Wissels::wsRechtdoor);
  EXPECT_EQ(b.piepjes, 0);
}

TEST_F(Acties, TypedTurnoutNumbers) {
  struct Geval {
    const char* naam;
    std::vector<std::pair<uint16_t, platform::TShiftState>> toetsen;
    std::vector<uint32_t> pauzes;   // ms before each key (missing: none)
    uint8_t stand12, stand10;
    int piepjes;
  };
  // Each case starts with turnouts 12 and 10 in position 0. The number 65548 is 65536 plus 12, so
  // cut to 16 bits it would switch turnout 12; it must beep instead. With pauses of 14000 ms the
  // entry lives for 42000 ms in total, since each key starts the time again. One pause of 15001 ms
  // ends it, and the keys after that do nothing, without a beep.
  const Geval gevallen[] = {
      {"Shift+minus 1 2 Enter", {{kMin, kShift}, {'1', kGeen}, {'2', kGeen}, {kEnter, kGeen}}, {}, 1, 0, 0},
      {"numeric pad", {{107, kGeen}, {97, kGeen}, {98, kGeen}, {kEnter, kGeen}}, {}, 1, 0, 0},
      {"0 of the main keyboard", {{kMin, kShift}, {'1', kGeen}, {'0', kGeen}, {kEnter, kGeen}}, {}, 0, 1, 0},
      {"0 of the numeric pad", {{107, kGeen}, {'1', kGeen}, {96, kGeen}, {kEnter, kGeen}}, {}, 0, 1, 0},
      {"65548 does not wrap to 12", {{kMin, kShift}, {'6', kGeen}, {'5', kGeen}, {'5', kGeen}, {'4', kGeen},
                                     {'8', kGeen}, {kEnter, kGeen}}, {}, 0, 0, 1},
      {"0 is no turnout", {{kMin, kShift}, {'0', kGeen}, {kEnter, kGeen}}, {}, 0, 0, 1},
      {"unknown number", {{kMin, kShift}, {'7', kGeen}, {kEnter, kGeen}}, {}, 0, 0, 1},
      {"empty entry", {{kMin, kShift}, {kEnter, kGeen}}, {}, 0, 0, 1},
      {"each key renews the 15 s", {{kMin, kShift}, {'1', kGeen}, {'2', kGeen}, {kEnter, kGeen}},
       {0, 14000, 14000, 14000}, 1, 0, 0},
      {"expired after 15 s", {{kMin, kShift}, {'1', kGeen}, {'2', kGeen}, {kEnter, kGeen}}, {0, 15001}, 0, 0, 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TearDown();
    SetUp();
    SchrijfBaan([] {
      SchrijfWiss(Wiss(1, "13", 12));
      SchrijfWiss(Wiss(2, "13", 10));
    });
    ActieBaov& b = BouwActies();
    for (size_t i = 0; i < g.toetsen.size(); ++i) {
      // The clock moves before the key is handled, so pause number i lies between key i-1 and key
      // i. Keys beyond the end of the list follow without a pause.
      if (i < g.pauzes.size()) Klok::Verder(g.pauzes[i]);
      uint16_t key = g.toetsen[i].first;
      b.FormKeyDown(key, g.toetsen[i].second);
    }
    EXPECT_EQ(b.ZoekWisselOpId(1)->GeefStand(), g.stand12);
    EXPECT_EQ(b.ZoekWisselOpId(2)->GeefStand(), g.stand10);
    EXPECT_EQ(b.piepjes, g.piepjes);
  }
}

TEST_F(Acties, AnOverlongTypedNumberBeepsWithoutOverflow) {
  SchrijfBaan([] { SchrijfWiss(Wiss(1, "13", 12)); });
  ActieBaov& b = BouwActies();
  Typ(b, {{kMin, kShift}});
  for (int i = 0; i < 40; ++i) Typ(b, {{'9', kGeen}});
  // Forty digits were typed, but the stored text stops growing at 20 characters or sooner. The
  // dropped digits make no sound: the single beep expected below comes from Enter.
  EXPECT_LE(b.WisselInvoer.size(), 20u);
  Typ(b, {{kEnter, kGeen}});
  EXPECT_EQ(b.piepjes, 1);
  // Starts at a value other than the expected one, so the last check shows that the accepted
  // number was really written. 65535 is the largest a 16-bit address can hold, which makes 65536
  // the first to be refused.
  uint16_t adres = 1;
  EXPECT_FALSE(Tf_baov::LeesInvoerAdres("65536", adres));
  EXPECT_FALSE(Tf_baov::LeesInvoerAdres("12a", adres));
  EXPECT_TRUE(Tf_baov::LeesInvoerAdres("65535", adres));
  EXPECT_EQ(adres, 65535);
}

TEST_F(Acties, ATurnoutThatIsOccupiedOrDefectIsNotSwitched) {
  SchrijfBaan([] {
    SchrijfWiss(Wiss(1, "13", 12));
    SchrijfWiss(Wiss(2, "13", 13));
  });
  ActieBaov& b = BouwActies();
  b.ZoekWisselOpId(1)->Setbezet(true);
  b.ZoekWisselOpId(2)->ZetDefect(true);
  Typ(b, {{kMin, kShift}, {'1', kGeen}, {'2', kGeen}, {kEnter, kGeen}});
  Typ(b, {{kMin, kShift}, {'1', kGeen}, {'3', kGeen}, {kEnter, kGeen}});
  EXPECT_EQ(b.ZoekWisselOpId(1)->GeefStand(), Wissels::wsRechtdoor);
  EXPECT_EQ(b.ZoekWisselOpId(2)->GeefStand(), Wissels::wsRechtdoor);
  // One beep for each refused turnout, the occupied one and the defective one.
  EXPECT_EQ(b.piepjes, 2);
}

TEST_F(Acties, TypedLocomotiveAddresses) {
  struct Geval {
    const char* naam;
    std::vector<uint16_t> cijfers;
    uint32_t pauze;   // ms between the start and the digits
    std::vector<std::string> gedaan;
    int piepjes;
  };
  // The number 70003 is 65536 plus 4467, and a locomotive with address 4467 is present, so a
  // wrapped number would open its driving window. An entry has expired when exactly 20000 ms have
  // passed, and what is typed after that gives neither a window nor a beep.
  const Geval gevallen[] = {
      {"address 3", {'3'}, 0, {"rijwindow 3 nieuw"}, 0},
      {"numeric pad", {96 + 3}, 0, {"rijwindow 3 nieuw"}, 0},
      {"70003 does not wrap to 4467", {'7', '0', '0', '0', '3'}, 0, {}, 1},
      {"no locomotive", {'5'}, 0, {}, 1},
      {"empty", {}, 0, {}, 1},
      {"expired after 20 s", {'3'}, 20000, {}, 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TearDown();
    SetUp();
    SchrijfBaan([] {});
    ActieBaov& b = BouwActies();
    LokIn(nullptr, 3);
    LokIn(nullptr, 4467);
    // Shift+8, the asterisk of the main keyboard, opens a locomotive entry. Without it the digits
    // would belong to no entry.
    Typ(b, {{'8', kShift}});
    Klok::Verder(g.pauze);
    for (uint16_t c : g.cijfers) Typ(b, {{c, kGeen}});
    Typ(b, {{kEnter, kGeen}});
    EXPECT_EQ(b.gedaan, g.gedaan);
    EXPECT_EQ(b.piepjes, g.piepjes);
  }
}

TEST_F(Acties, CtrlWithADigitChoosesAPageThatExists) {
  SchrijfBaan([] {
    // The namespace is needed: inside a test the plain name finds the fixture's own SchrijfBaan,
    // which takes a callback and not a record.
    u_varfilbaan::SchrijfBaan(Pagina("Een"));
    u_varfilbaan::SchrijfBaan(Pagina("Twee"));
  });
  ActieBaov& b = BouwActies();
  Typ(b, {{'2', platform::ssCtrl}});
  EXPECT_EQ(b.tab_pagina->currentIndex(), 1);
  Typ(b, {{'3', platform::ssCtrl}});
  // There are two pages, so Ctrl+3 points past the last one and the page chosen before must stay.
  EXPECT_EQ(b.tab_pagina->currentIndex(), 1);
}

// ---------------------------------------------------------------------------
// Uncouplers

TEST_F(Acties, AnUncouplerIsChosenThenSentAndUnchosen) {
  for (bool blijft : {false, true}) {
    SCOPED_TRACE(blijft ? "ontkoppel set: stays chosen" : "un-chosen after the command");
    TearDown();
    SetUp();
    u_varia::Ontkoppel = blijft;
    SchrijfBaan([] {
      SchrijfWiss(Wiss(1, "O1", 9));
      SchrijfWiss(Wiss(2, "O1", 11));
    });
    ActieBaov& b = BouwActies();
    auto* a = dynamic_cast<Wissels::TOntkoppel*>(b.Elementen()[0]);
    auto* c = dynamic_cast<Wissels::TOntkoppel*>(b.Elementen()[1]);
    ASSERT_TRUE(a && c);
    // The range 1 to 100 covers both numbers, 9 and 11. The main window's list holds the decoder
    // as well, so the uncouplers only refer to it.
    a->Decoders[0] = c->Decoders[0] = Decoder(0, 1, 100);
    const auto links = platform::TMouseButton::mbLeft;

    b.OntkoppelMuisNeer(a, links, platform::ssLeft);
    EXPECT_EQ(b.GekozenOntkoppelrail, a);
    EXPECT_TRUE(a->ToonBezet);
    // Pressing another uncoupler moves the choice and sends nothing. A command takes two presses
    // on the same one, as the last press shows.
    b.OntkoppelMuisNeer(c, links, platform::ssLeft);
    EXPECT_EQ(b.GekozenOntkoppelrail, c);
    EXPECT_FALSE(a->ToonBezet);
    EXPECT_TRUE(mdi->WisselOpdrachten.Leeg());

    b.OntkoppelMuisNeer(c, links, platform::ssLeft);
    EXPECT_EQ(mdi->WisselOpdrachten.Aantal(), 1u);
    // With Ontkoppel set the uncoupler stays chosen and marked after its command, so a further
    // press would find it still chosen.
    EXPECT_EQ(b.GekozenOntkoppelrail, blijft ? c : nullptr);
    EXPECT_EQ(c->ToonBezet, blijft);
  }
}

TEST_F(Acties, AMousePressOnAnUncouplerPassesTheWindowFirst) {
  SchrijfBaan([] { SchrijfWiss(Wiss(1, "O1", 9)); });
  ActieBaov& b = BouwActies();
  auto* o = dynamic_cast<Wissels::TOntkoppel*>(b.Elementen()[0]);
  ASSERT_NE(o, nullptr);
  QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), o->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(o, &e);
  EXPECT_EQ(b.GekozenOntkoppelrail, o);
  // Attached after the first press, which shows that choosing needs no decoder. The second press
  // sends a command and finds one here.
  o->Decoders[0] = Decoder(0, 1, 100);
  // Qt reports the second press of a quick pair as a double click and not as another press, so
  // this event has to act like a press or fast clicking would never send the command.
  QMouseEvent dubbel(QEvent::MouseButtonDblClick, QPointF(2, 2), o->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                     Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(o, &dubbel);   // the second click sends the chosen uncoupler
  EXPECT_EQ(mdi->WisselOpdrachten.Aantal(), 1u);
  EXPECT_EQ(b.GekozenOntkoppelrail, nullptr);
}

TEST_F(Acties, EnterOrSpaceSendsTheChosenUncoupler) {
  SchrijfBaan([] { SchrijfWiss(Wiss(1, "O1", 9)); });
  ActieBaov& b = BouwActies();
  auto* o = dynamic_cast<Wissels::TOntkoppel*>(b.Elementen()[0]);
  o->Decoders[0] = Decoder(0, 1, 100);
  // Nothing is chosen yet, so Enter must not put a command in the queue.
  Typ(b, {{kEnter, kGeen}});
  EXPECT_TRUE(mdi->WisselOpdrachten.Leeg());
  b.OntkoppelMuisNeer(o, platform::TMouseButton::mbLeft, platform::ssLeft);
  Typ(b, {{' ', kGeen}});
  EXPECT_EQ(mdi->WisselOpdrachten.Aantal(), 1u);
  EXPECT_EQ(b.GekozenOntkoppelrail, nullptr);

  // A driving window's Enter or Space reaches the diagram through the main
  // window: nothing without a choice, the chosen one's command with one.
  mdi->BedienGekozenOntkoppelaar();
  // Space sent the first command and cleared the choice, so this call finds nothing chosen and the
  // count stays at 1. After choosing again, the same call brings it to 2.
  EXPECT_EQ(mdi->WisselOpdrachten.Aantal(), 1u);
  b.OntkoppelMuisNeer(o, platform::TMouseButton::mbLeft, platform::ssLeft);
  mdi->BedienGekozenOntkoppelaar();
  EXPECT_EQ(mdi->WisselOpdrachten.Aantal(), 2u);
  EXPECT_EQ(b.GekozenOntkoppelrail, nullptr);
}

// ---------------------------------------------------------------------------
// Dragging elements to the other windows

// Shift with the left button drags an element to the windows that take it:
// the drag carries its kind and element id. Kinds no window takes, a press
// without Shift and arrange mode begin no drag.
TEST_F(Acties, ShiftDragsOfElementsCarryTheirKindAndId) {
  using B = u_sleep::TSleepBron;
  SchrijfBaan([] {
    SchrijfWiss(Wiss(1, "13", 5, "0,10,10,"));
    SchrijfWiss(Wiss(2, "@", 6, "0,40,10,"));
    SchrijfWiss(Wiss(3, "S**R", 7, "0,70,10,"));
    SchrijfWiss(Wiss(4, "O1", 8, "0,100,10,"));
    SchrijfWiss(Wiss(5, "P", 0, "0,130,10,"));
  });
  ActieBaov& b = BouwActies();
  auto element = [&](int32_t Id) -> Wissels::TWisselPre* {
    for (Wissels::TWisselPre* e : b.Elementen())
      if (e->Id == Id) return e;
    return nullptr;
  };
  auto druk = [&](Wissels::TWisselPre* e, Qt::KeyboardModifiers Toetsen) {
    QMouseEvent m(QEvent::MouseButtonPress, QPointF(2, 2), e->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                  Qt::LeftButton, Toetsen);
    QApplication::sendEvent(e, &m);
  };
  // The expected source for each element; the P element with id 5 is the kind that no window
  // takes.
  struct Geval {
    int32_t id;
    B bron;  // Geen: no drag
  } gevallen[] = {{1, B::Wissel}, {2, B::Schakelaar}, {3, B::Sein}, {4, B::Ontkoppelaar}, {5, B::Geen}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.id);
    Wissels::TWisselPre* e = element(g.id);
    ASSERT_NE(e, nullptr);
    b.sleepen.clear();
    druk(e, Qt::ShiftModifier);
    if (g.bron == B::Geen) {
      EXPECT_TRUE(b.sleepen.empty());
      // Without a drag there is no first entry to look at.
      continue;
    }
    ASSERT_EQ(b.sleepen.size(), 1u);
    EXPECT_EQ(b.sleepen[0].Bron, g.bron);
    EXPECT_EQ(b.sleepen[0].Id, g.id);
  }
  b.sleepen.clear();
  druk(element(1), Qt::NoModifier);
  EXPECT_TRUE(b.sleepen.empty());
  element(1)->OntwerpModus = true;
  // Called directly, so no mouse press or Shift is involved. The refusal in arrange mode therefore
  // has to come from ElementSlepen itself.
  b.ElementSlepen(element(1));
  EXPECT_TRUE(b.sleepen.empty());
}

// ---------------------------------------------------------------------------
// Occupancy-point markers as detectors

TEST_F(Acties, AMarkerTogglesItsDetectorWhenNoRealPortReports) {
  struct Geval {
    const char* naam;
    bool communicatie;
    uint8_t poort;
    bool geenPoort;
    uint8_t systeem;
    bool optie;
    platform::TShiftState shift;
    bool wisselt;
  };
  const platform::TShiftState ctrlAlt = platform::ssCtrl | platform::ssAlt;
  // A marker works by hand when communication is on and no real port reports: port 0 counts as
  // none, and so does port 3 with the test option. With system 15 on a real port it also works,
  // but the option, Ctrl and Alt are needed together, as the last two cases show by leaving one
  // out.
  const Geval gevallen[] = {
      {"communication off", false, 0, false, 0, false, 0, false},
      {"no port set", true, 0, false, 0, false, 0, true},
      {"a real port", true, 3, false, 0, false, 0, false},
      {"test without port", true, 3, true, 0, false, 0, true},
      {"Massoth with Ctrl+Alt and the option", true, 3, false, 15, true, ctrlAlt, true},
      {"Massoth without the option", true, 3, false, 15, false, ctrlAlt, false},
      {"Massoth without Alt", true, 3, false, 15, true, platform::ssCtrl, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TearDown();
    SetUp();
    SchrijfBaan([] {
      TFileInbl m;
      m.InblID = 1;
      m.MidLeft = 20;
      m.MidTop = 20;
      u_varfilbaan::SchrijfInbl(m);
    });
    ActieBaov& b = BouwActies();
    mdi->EersteBezetNr = 1;
    auto* punt = new u_varrdn::TBezet;
    punt->Nummer = 1;
    mdi->Bezetmeldpunten.push_back(punt);
    ASSERT_EQ(b.BezetMarkeringen.size(), 1u);
    // The point is added after the diagram was built, so the marker is connected to it by hand.
    b.BezetMarkeringen[0]->Punt = punt;
    mdi->ma_centrale->setChecked(g.communicatie);
    u_varia::CommPort = g.poort;
    u_varia::NoCommPrt = g.geenPoort;
    u_varia::DigitaalSysteem = g.systeem;
    u_varia::MasSimBezet = g.optie;

    b.InBlokMuisNeer(b.BezetMarkeringen[0], g.shift);
    EXPECT_EQ(punt->IsBezet(), g.wisselt);
    if (g.wisselt) {
      // A second press has to clear the detector again, which tells switching over from merely
      // setting it.
      b.InBlokMuisNeer(b.BezetMarkeringen[0], g.shift);
      EXPECT_FALSE(punt->IsBezet());
    }
    mdi->ma_centrale->setChecked(false);
  }
}

// ---------------------------------------------------------------------------
// Texts and signals

TEST_F(Acties, ADoubleClickedTextShowsItsPageOrPassesToItsBlock) {
  SchrijfBaan([] {
    u_varfilbaan::SchrijfBaan(Pagina("Een"));
    u_varfilbaan::SchrijfBaan(Pagina("Twee"));
  });
  u_varrdn::TBlok* blok = Blok(1, 1);
  ActieBaov& b = BouwActies();
  // The texts live on the stack and are gone when the test body ends, before TearDown destroys the
  // diagram they were made with.
  u_f_baov::TTekst naarPagina(&b), naarVerre(&b), vanBlok(&b), huidig(&b);
  naarPagina.TabNaar = 1;
  naarVerre.TabNaar = 5;
  vanBlok.BlokID = blok;
  vanBlok.BlokIDWaarde = 1;
  huidig.BlokID = blok;
  huidig.BlokIDWaarde = 1;
  huidig.BlokHuidig = true;

  b.TekstDubbelKlik(&naarPagina, 0);
  EXPECT_EQ(b.tab_pagina->currentIndex(), 1);
  // There are two pages, so page 5 does not exist and the press must lead to nothing.
  b.TekstDubbelKlik(&naarVerre, 0);
  b.TekstDubbelKlik(&vanBlok, 0);
  b.TekstDubbelKlik(&huidig, 0);   // no locomotive has it as its current block
  EXPECT_EQ(b.gedaan, (std::vector<std::string>{"blokklik 1"}));
  // Now a locomotive has the block as its current one, so the same text that did nothing above
  // passes the double click on and the list grows to two.
  LokIn(blok, 3);
  b.TekstDubbelKlik(&huidig, 0);
  EXPECT_EQ(b.gedaan.size(), 2u);
}

TEST_F(Acties, ADoubleClickedTextOpensItsCounterGroupOrPriorityWindow) {
  SchrijfBaan([] {});
  ActieBaov& b = BouwActies();
  u_varfil::TFileTelf teller;
  u_f_baov::TTekst metTeller(&b), metGroep(&b), voorrang(&b), niets(&b);
  metTeller.TelfID = &teller;
  metTeller.TelfIDWaarde = 4;
  metGroep.OpstID = reinterpret_cast<u_varrdn::TOpstelSpoor*>(&teller);   // only compared with nil
  metGroep.OpstIDWaarde = 6;
  voorrang.ToonTekstVan = 15;
  for (u_f_baov::TTekst* t : {&metTeller, &metGroep, &voorrang, &niets}) b.TekstDubbelKlik(t, 0);
  // Each window gets the stored id value, 4 for the counter and 6 for the group, and not something
  // read through the pointer. The priority window is chosen by ToonTekstVan alone and gets zeros.
  // The text without any link adds no entry.
  EXPECT_EQ(b.gedaan, (std::vector<std::string>{"venster C 4 0", "venster G 6 0", "venster V 0 0"}));
}

TEST_F(Acties, TheSignalReleaseItemFreesTheSignal) {
  SchrijfBaan([] { SchrijfWiss(Wiss(1, "S**R", 4)); });
  u_varrdn::TBlok* blok = Blok(1, 1);
  ActieBaov& b = BouwActies();
  auto* sein = dynamic_cast<Wissels::TSein*>(b.Elementen().at(0));
  ASSERT_NE(sein, nullptr);
  sein->ZetGeclaimdBlok(blok);
  b.pop_vrijsein_defClick(sein);
  EXPECT_EQ(sein->ClaimBlok, nullptr);
  // Called without a signal, the item has to return without doing anything.
  b.pop_vrijsein_defClick(nullptr);
}

TEST_F(Acties, Dec63PopupsPutEverySignalUnderHandControl) {
  SchrijfBaan([] { SchrijfWiss(Wiss(1, "S**R", 4)); });
  ActieBaov& b = BouwActies();
  auto* sein = dynamic_cast<Wissels::TSein*>(b.Elementen().at(0));
  ASSERT_NE(sein, nullptr);
  // Checked first, so that the change after the call is known to come from ZetDec63Popups.
  EXPECT_FALSE(sein->HandBesturing);
  b.ZetDec63Popups();
  EXPECT_TRUE(sein->HandBesturing);
  ASSERT_NE(b.pop_dec63, nullptr);
  EXPECT_EQ(b.pop_dec63->actions().size(), 12);
}

}  // namespace

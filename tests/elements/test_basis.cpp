// The element bases: placements and pages, grid snapping, visibility and
// blink messages, the popup menu, the occupied state with its network
// reports, decoder outputs and the queuing of switching commands.
#include <QAction>
#include <QMenu>
#include <QTabBar>

#include "berichten.h"
#include "elementhulp.h"

using namespace Wissels;

namespace {

// One turnout with its owner window and a command queue. Messages the turnout sends can be read
// back from owner.berichten, and queued commands from rij.
struct Opstelling {
  OwnerVenster owner;
  TWissel* w = new TWissel(&owner);
  TWisselOpdrachtRij rij;
  // Gives output 1 a decoder and then puts the turnout into run time with the queue. The tests
  // that use it set the turnout type first.
  void InBedrijf() {
    w->ZetDecoder(1, DecoderToken(1));
    w->ZetInBedrijf(&rij);
  }
};

TEST(Plaatsing, AddUpdateRemoveAndMessages) {
  Opstelling o;
  o.w->SetWisselTypeString("13");
  o.w->ZetPlaatsing(0, 40, -5, "", false, false);
  // Placements are stored in groups of four texts: page, left, top and extra. The negative top of
  // -5 is stored as 0, and the empty extra is filled with the current type.
  EXPECT_EQ(o.w->Plaatsingen, (std::vector<std::string>{"P0", "40", "0", "13"}));
  EXPECT_EQ(o.owner.Aantal(0), 1);   // WM_ElementVerplaatst

  // Present page: left and top overwritten, an empty extra keeps the type.
  o.w->ZetPlaatsing(0, 50, 60, "", false, false);
  o.w->ZetPlaatsing(2, 7, 8, "46", false, false);
  EXPECT_EQ(o.w->Plaatsingen, (std::vector<std::string>{"P0", "50", "60", "13", "P2", "7", "8", "46"}));
  EXPECT_TRUE(o.w->IsOpMeerPaginas());
  EXPECT_EQ(o.w->GeefPlaatsingTekst(), "0,50,60,13,2,7,8,46");
  // The maxima run over all placements, whichever page is shown: 50 out of 50 and 7, and 60 out of
  // 60 and 8.
  EXPECT_EQ(o.w->GeefMaxLinks(), 50);
  EXPECT_EQ(o.w->GeefMaxBoven(), 60);

  o.w->ToonOpPagina(0);
  EXPECT_EQ(o.w->pos(), QPoint(50, 60));
  EXPECT_TRUE(o.w->IsZichtbaar());

  // Removing the current page hides the element; removing an absent page sends nothing.
  const int voor = o.owner.Aantal(0);
  // The result tells whether a placement is left. Page 2 still remains here, so it is true; taking
  // away page 2 at the end of the test gives false.
  EXPECT_TRUE(o.w->WijzigPlaatsing(0, 0, 0, "", true, false));
  EXPECT_FALSE(o.w->Getoond);
  EXPECT_EQ(o.owner.Aantal(0), voor + 1);
  o.w->ZetPlaatsing(5, 0, 0, "", true, false);
  EXPECT_EQ(o.owner.Aantal(0), voor + 1);
  EXPECT_FALSE(o.w->WijzigPlaatsing(2, 0, 0, "", true, false));
}

TEST(Plaatsing, TextInAndOutAndPageTypes) {
  Opstelling o;
  o.w->ZetPlaatsingTekst("0,10,20,13,1,30,40,A");
  EXPECT_EQ(o.w->GeefPlaatsingTekst(), "0,10,20,13,1,30,40,A");
  // The first placement's extra gives an element without type its type.
  o.w->ToonOpPagina(1);
  EXPECT_EQ(o.w->WisselTypeString(), "A");
  EXPECT_EQ(o.w->WisselType, wtKruising);
  // Each page can give the element another type, so showing a page applies both the position and
  // the extra of its placement.
  o.w->ToonOpPagina(0);
  EXPECT_EQ(o.w->WisselTypeString(), "13");
  EXPECT_EQ(o.w->pos(), QPoint(10, 20));

  // A group without its second comma ends the reading.
  Opstelling b;
  // The second group stops after "3,5", so it is dropped as a whole and the first group is kept.
  b.w->ZetPlaatsingTekst("0,10,20,46,3,5");
  EXPECT_EQ(b.w->GeefPlaatsingTekst(), "0,10,20,46");
}

TEST(Plaatsing, RenumberPages) {
  Opstelling o;
  o.w->ZetPlaatsingTekst("0,1,1,13,1,2,2,13,2,3,3,13");
  // The arguments are the page, its new number and a shift. With shift 1 the pages from 1 up move
  // one on, so 1 and 2 become 2 and 3 while page 0 keeps its number.
  o.w->HernummerPaginas(1, 0, 1);   // a page inserted before page 1
  EXPECT_EQ(o.w->GeefPlaatsingTekst(), "0,1,1,13,2,2,2,13,3,3,3,13");
  // With shift 0 only the page named is renumbered; page 2 stays where it is.
  o.w->HernummerPaginas(3, 7, 0);   // page 3 moved to 7
  EXPECT_EQ(o.w->GeefPlaatsingTekst(), "0,1,1,13,2,2,2,13,7,3,3,13");
}

// Grid snapping: a 10-pixel grid, halves to even.
TEST(Raster, SnapsToTheGrid) {
  struct Geval {
    bool stootblok;
    int left, top;
    int verwachtLeft, verwachtTop;
  };
  // Switches end one pixel before the grid line: 40 gives 40 - 1 = 39, and 3 is first raised to
  // 12, rounds to 10 and gives 9. For a buffer stop 20 gives round(2.6) * 10 - 7 = 23, and 60
  // gives round(6.6) * 10 - 7 = 63.
  const Geval gevallen[] = {
      {false, 40, 15, 39, 19},   // round(1.5) = 2
      {false, 40, 25, 39, 19},   // round(2.5) = 2
      {false, 40, 35, 39, 39},   // round(3.5) = 4
      {false, 3, 3, 9, 9},       // below 12 becomes 12
      {true, 20, 3, 23, 3},      // buffer stops and arrows: round((v + 6) / 10) * 10 - 7
      {true, 44, 60, 43, 63},
  };
  for (const Geval& g : gevallen) {
    OwnerVenster owner;
    TWisselPre* e = g.stootblok ? static_cast<TWisselPre*>(new TStootBlok(&owner))
                                : static_cast<TWisselPre*>(new TSchakelaar(&owner));
    e->ZetPlaatsing(0, g.left, g.top, "", false, false);
    e->ToonOpPagina(0);
    // Set only after placing and showing, so the raw values are in the placement until
    // LijnUitOpRaster snaps them. The stored placement and the widget position must then agree.
    e->OpRaster = true;
    e->LijnUitOpRaster();
    EXPECT_EQ(e->Plaatsingen[1], std::to_string(g.verwachtLeft)) << g.left << "," << g.top;
    EXPECT_EQ(e->Plaatsingen[2], std::to_string(g.verwachtTop)) << g.left << "," << g.top;
    EXPECT_EQ(e->pos(), QPoint(g.verwachtLeft, g.verwachtTop));
  }
}

TEST(Raster, WithoutGridOnlyStoresAndBufferStopKeptInside) {
  OwnerVenster owner;
  auto* s = new TStootBlok(&owner);
  s->ZetPlaatsing(0, 20, 20, "", false, false);
  s->ToonOpPagina(0);
  s->OntwerpModus = true;
  s->move(20, 3);
  // Releasing the mouse in arrange mode stores the position the element was moved to. The top of 3
  // lies too close to the edge for a buffer stop and is stored as 5.
  s->VerwerkMuisOp(TMouseButton::mbLeft, 0, 0, 0);
  EXPECT_EQ(s->Plaatsingen[2], "5");

  auto* w = new TSchakelaar(&owner);
  w->ZetPlaatsing(0, 20, 20, "", false, false);
  w->ToonOpPagina(0);
  w->OpRaster = false;
  w->move(33, 47);
  w->LijnUitOpRaster();
  EXPECT_EQ(w->Plaatsingen[1], "33");
  EXPECT_EQ(w->Plaatsingen[2], "47");
}

TEST(Slepen, MouseMoveInArrangeMode) {
  Opstelling o;
  o.w->ZetPlaatsing(0, 100, 100, "13", false, false);
  o.w->ToonOpPagina(0);
  o.w->OntwerpModus = true;
  o.w->Verplaatsbaar = true;
  o.w->VerwerkMuisNeer(TMouseButton::mbLeft, platform::ssLeft, 4, 5);
  // Mouse positions are relative to the element, so the shift is the distance to the grab point:
  // 14 - 4 = 10 and 8 - 5 = 3, which takes (100, 100) to (110, 103).
  o.w->VerwerkMuisBeweging(platform::ssLeft, 14, 8);
  EXPECT_EQ(o.w->pos(), QPoint(110, 103));
  EXPECT_EQ(o.w->Plaatsingen[1], "110");
  // Not movable: nothing.
  o.w->Verplaatsbaar = false;
  o.w->VerwerkMuisBeweging(platform::ssLeft, 30, 30);
  EXPECT_EQ(o.w->pos(), QPoint(110, 103));
}

TEST(Zichtbaarheid, OnRequestSwitchFollowsTheViewSetting) {
  OwnerVenster owner;
  TWisselOpdrachtRij rij;
  auto* s = new TSchakelaar(&owner);
  s->OnZichtbaar = true;
  s->ZetPlaatsing(0, 10, 10, "", false, false);
  s->ZetInBedrijf(&rij);
  s->ToonOpPagina(0);
  // At run time an element with OnZichtbaar stays hidden even on its own page, until the group
  // message with 1 shows it.
  EXPECT_FALSE(s->Getoond);
  platform::SendMessage(s, WM_ZichtbaarGroep, 1);
  EXPECT_TRUE(s->Getoond);
  platform::SendMessage(s, WM_ZichtbaarGroep, 0);
  EXPECT_FALSE(s->Getoond);
}

TEST(Zichtbaarheid, BlinkMessagesOnlyWhileBlinking) {
  Opstelling o;
  // Without Knippert the blink message is ignored. This keeps a message meant for blinking
  // elements from hiding the others.
  platform::SendMessage(o.w, WM_KnipperZichtbaar, 0);
  EXPECT_TRUE(o.w->Getoond);
  o.w->Knippert = true;
  platform::SendMessage(o.w, WM_KnipperZichtbaar, 0);
  EXPECT_FALSE(o.w->Getoond);
  platform::SendMessage(o.w, WM_KnipperZichtbaar, 1);
  EXPECT_TRUE(o.w->Getoond);
  // Hidden on purpose just before the stop, to show that the stop message itself brings the
  // element back and clears Knippert.
  platform::SendMessage(o.w, WM_KnipperZichtbaar, 0);
  platform::SendMessage(o.w, WM_KnipperStop);
  EXPECT_TRUE(o.w->Getoond);
  EXPECT_FALSE(o.w->Knippert);
}

TEST(Muis, SetMemberRefusesWithItsMessage) {
  Opstelling o;
  o.w->SetWisselTypeString("13");
  o.w->SetLid = true;
  // Must exist before the mouse press, since it catches the message that the press brings up.
  platform::BerichtVanger vanger;
  o.w->VerwerkMuisNeer(TMouseButton::mbLeft, platform::ssLeft, 2, 2);
  EXPECT_TRUE(vanger.Bevat("Behoort bij set van wissels met gelijk nummer.\nDoe de wijzigingen bij de andere wissel!"));
  EXPECT_EQ(o.w->Stand, 0);
}

TEST(Popup, PagesInArrangeMode) {
  OwnerVenster owner;
  QTabBar tabs;
  tabs.addTab("Pagina 1");
  tabs.addTab("Pagina 2");
  auto* w = new TWissel(&owner);
  w->Id = 42;
  w->ZetTabSet(&tabs);
  w->ZetOntwerpModus(true);
  w->ZetPlaatsing(0, 20, 20, "13", false, false);
  w->ToonOpPagina(0);
  w->MaakPopupMenu();
  // Brings the items in line with the present state of the element. It has to run again after a
  // change, as below once the second page and the version are set.
  w->VoorbereidenPopup();
  const auto& it = w->Items();
  ASSERT_NE(it.ZichtbaarOp, nullptr);
  EXPECT_TRUE(it.Eigenschappen->isVisible());
  EXPECT_FALSE(it.Status->isVisible());
  EXPECT_FALSE(it.VerplaatsNaar->menuAction()->isVisible());   // version below 90002
  auto paginas = it.ZichtbaarOp->actions();
  ASSERT_EQ(paginas.size(), 2);
  // The only page cannot be removed.
  EXPECT_TRUE(paginas[0]->isChecked());
  EXPECT_FALSE(paginas[0]->isEnabled());
  EXPECT_FALSE(paginas[1]->isChecked());
  // Clicking an unchecked page adds a placement there. With two pages in use page 0 may be
  // removed, so its item is enabled after the next preparation.
  w->VerwerkMenuKlik(paginas[1]);
  EXPECT_TRUE(w->IsOpPagina(1));

  w->Versie = 90002;
  w->VoorbereidenPopup();
  EXPECT_TRUE(it.VerplaatsNaar->menuAction()->isVisible());
  EXPECT_TRUE(it.ZichtbaarOp->actions()[0]->isEnabled());
  EXPECT_FALSE(it.VerplaatsNaar->actions()[0]->isEnabled());   // the current tab
  // The placement of page 0 moves to page 1, which already has one. The result is a single group,
  // not two for the same page.
  w->VerwerkMenuKlik(it.VerplaatsNaar->actions()[1]);
  EXPECT_EQ(w->GeefPlaatsingTekst(), "1,20,20,13");

  w->VerwerkMenuKlik(it.Kopieer);
  w->VerwerkMenuKlik(it.Verwijder);
  ASSERT_NE(owner.Laatste(18), nullptr);
  // Copying and deleting are left to the owner: the element only sends message 18 or 1 with its
  // Id.
  EXPECT_EQ(owner.Laatste(18)->wParam, 42);
  ASSERT_NE(owner.Laatste(1), nullptr);
  EXPECT_EQ(owner.Laatste(1)->wParam, 42);
}

TEST(Popup, RunTimeTurnoutItems) {
  Opstelling o;
  o.w->Id = 9;
  o.w->SetWisselTypeString("13");
  o.InBedrijf();
  o.w->MaakPopupMenu();
  const auto& it = o.w->Items();
  EXPECT_EQ(it.Status->text(), "Bezet");
  EXPECT_EQ(it.ZichtbaarOp, nullptr);
  o.w->Defect = true;
  // The blocks item takes the numbers behind each B, so "I3B12,I4B7," is shown as "12 7".
  o.w->DefectTekst = "I3B12,I4B7,";
  o.w->VoegClaimToe(5);
  o.w->VoorbereidenPopup();
  EXPECT_TRUE(it.Status->isVisible());
  EXPECT_TRUE(it.Defect->isChecked());
  EXPECT_TRUE(it.Claims->isVisible());
  EXPECT_TRUE(it.Blokken->isVisible());
  EXPECT_EQ(it.Blokken->text(), "Blok(ken): 12 7");
  EXPECT_TRUE(it.Logboek->isVisible());
  EXPECT_TRUE(it.SepLogboek->isVisible());

  // Blocks item: on Yes the defect text is cleared.
  {
    platform::BerichtVanger vanger;
    // The answer is put ready before the click, because the question is asked and answered within
    // VerwerkMenuKlik.
    vanger.antwoorden = {platform::mrYes};
    o.w->VerwerkMenuKlik(it.Blokken);
    EXPECT_TRUE(vanger.Bevat("Blokken verwijderen?"));
    EXPECT_TRUE(o.w->DefectTekst.empty());
  }
  o.w->VerwerkMenuKlik(it.Claims);
  EXPECT_FALSE(o.w->HeeftClaims());
  o.w->VerwerkMenuKlik(it.Defect);
  EXPECT_FALSE(o.w->Defect);
  o.w->VerwerkMenuKlik(it.Logboek);
  // The logbook request goes through the event queue, unlike the messages that can be counted
  // directly after a call, so the owner sees it only once events are processed.
  EXPECT_EQ(o.owner.Aantal(17), 0);   // posted, not yet delivered
  QCoreApplication::processEvents();
  ASSERT_NE(o.owner.Laatste(17), nullptr);
  EXPECT_EQ(o.owner.Laatste(17)->wParam, 9);

  // A fixed crossing has no defect or blocks item.
  Opstelling v;
  v.w->SetWisselTypeString("E");
  v.InBedrijf();
  v.w->MaakPopupMenu();
  EXPECT_EQ(v.w->Items().Defect, nullptr);
  EXPECT_EQ(v.w->Items().Blokken, nullptr);
}

TEST(Bezet, ToggleFreeAtRunTimeReportsRelease) {
  Opstelling o;
  o.w->Id = 3;
  o.w->SetWisselTypeString("13");
  o.InBedrijf();
  o.w->KeerBezetOm();
  EXPECT_TRUE(o.w->Bezet);
  // Becoming occupied sends no message 4; only the change back to free reports the release, with
  // the Id of the element.
  EXPECT_EQ(o.owner.Aantal(4), 0);
  o.w->KeerBezetOm();
  EXPECT_FALSE(o.w->Bezet);
  ASSERT_NE(o.owner.Laatste(4), nullptr);
  EXPECT_EQ(o.owner.Laatste(4)->wParam, 3);
}

TEST(Bezet, SharedElementNetworkReports) {
  Opstelling o;
  o.w->SetWisselTypeString("13");
  o.InBedrijf();
  o.w->NetwerkId = 5;
  o.w->NetwerkRol = 2;
  o.w->Setbezet(true);
  ASSERT_NE(o.owner.Laatste(16), nullptr);   // WM_NetwerkBezet
  EXPECT_EQ(o.owner.Laatste(16)->lParam, 5);

  // Freed while a request is pending: stays occupied.
  o.w->NetwerkVolgend = 3;
  o.w->Setbezet(false);
  // The pending request 3 moves from NetwerkVolgend to NetwerkWachtend, and message 15 goes out in
  // place of the free report 14. The element stays occupied meanwhile.
  EXPECT_TRUE(o.w->Bezet);
  EXPECT_EQ(o.w->NetwerkWachtend, 3);
  EXPECT_EQ(o.w->NetwerkVolgend, 0);
  EXPECT_EQ(o.owner.Aantal(15), 1);   // WM_NetwerkVrijWachtend
  EXPECT_EQ(o.owner.Aantal(14), 0);

  o.w->Bezet = true;
  // With no new request in NetwerkVolgend the same call now really frees the element, reports it
  // with 14 and clears NetwerkWachtend.
  o.w->Setbezet(false);
  EXPECT_FALSE(o.w->Bezet);
  EXPECT_EQ(o.owner.Aantal(14), 1);   // WM_NetwerkVrij
  EXPECT_EQ(o.w->NetwerkWachtend, 0);

  // Switched off for exactly one change.
  o.w->ZetNetwerkMeldingUit();
  o.w->Setbezet(true);
  // The count is still 1, so this occupation was not reported. The release after it is reported
  // again, which shows that the switch restores itself.
  EXPECT_EQ(o.owner.Aantal(16), 1);
  o.w->Setbezet(false);
  EXPECT_EQ(o.owner.Aantal(14), 2);
}

TEST(Defect, ClearingEmptiesTheDefectText) {
  Opstelling o;
  o.w->SetWisselTypeString("13");
  o.w->ZetDefect(true);
  std::string stuk = "I3B12,";
  o.w->VoegDefectTekstToe(&stuk);
  // The same piece a second time is not added again, so the text keeps one entry per piece.
  o.w->VoegDefectTekstToe(&stuk);
  EXPECT_EQ(o.w->DefectTekst, "I3B12,");
  o.w->KeerDefectOm();
  EXPECT_FALSE(o.w->Defect);
  EXPECT_TRUE(o.w->DefectTekst.empty());
}

TEST(Decoders, OutputsOneToFive) {
  TWissel w;
  w.ZetDecoder(1, DecoderToken(1));
  // An output from 1 to 5 without a decoder of its own falls back on that of output 1. Numbers
  // outside that range give null and no fallback.
  EXPECT_EQ(w.GeefDecoder(3), DecoderToken(1));
  EXPECT_EQ(w.GeefDecoder(6), nullptr);
  EXPECT_EQ(w.GeefDecoder(0), nullptr);
  w.ZetDecoder(3, DecoderToken(3));
  // Setting output 7 changes nothing: output 5 still falls back on the decoder of output 1
  // afterwards.
  w.ZetDecoder(7, DecoderToken(4));
  EXPECT_EQ(w.GeefDecoder(3), DecoderToken(3));
  EXPECT_EQ(w.GeefDecoder(5), DecoderToken(1));
}

TEST(Eenheid, FourDigitNumbersAndSign) {
  EXPECT_EQ(TekenUitgangNummer(7), "0007");
  // The number is padded to four digits and only the last four are kept, so 12345 loses its
  // leading 1.
  EXPECT_EQ(TekenUitgangNummer(12345), "2345");
  EXPECT_EQ(Teken(-4), -1);
  EXPECT_EQ(Teken(0), 0);
  EXPECT_EQ(Teken(9), 1);
  // The escape is the single Latin-1 byte for the a with umlaut, not UTF-8. It ends before the r
  // because that is no hexadecimal digit.
  EXPECT_EQ(TWisselBasis::FunctieSoortNaam(2), "Wisseldecoder aan M\xE4rklin");
  EXPECT_EQ(TWisselBasis::FunctieSoortNaam(16), "TWisselBasis.MakeHintFunctieSoort aanvullen");
}

TEST(ZendOpdracht, QueuesOnlyAtRunTimeWithADecoder) {
  TestKlok klok;
  OwnerVenster owner;
  TWisselOpdrachtRij rij;
  auto* s = new TSchakelaar(&owner);
  // Not at run time.
  EXPECT_EQ(s->ZendOpdracht(5, 1, false, false, 1, 0, 0, 0, false), nullptr);
  s->ZetInBedrijf(&rij);
  // No decoder on output 1.
  EXPECT_EQ(s->ZendOpdracht(5, 1, false, false, 1, 0, 0, 0, false), nullptr);
  s->ZetDecoder(1, DecoderToken(1));
  s->ZetDecoder(2, DecoderToken(2));
  // Number 0 only with output 1 and mode 2.
  EXPECT_EQ(s->ZendOpdracht(0, 1, false, false, 1, 0, 0, 0, false), nullptr);
  EXPECT_NE(s->ZendOpdracht(0, 1, false, false, 1, 0, 0, 2, false), nullptr);
  s->ZendenToegestaan = false;
  EXPECT_EQ(s->ZendOpdracht(5, 1, false, false, 1, 0, 0, 0, false), nullptr);
  s->ZendenToegestaan = true;
  // Of all calls so far only the one with number 0 in mode 2 was queued; the refused ones returned
  // null and left no record. Mode 2 sets Modus1 as well.
  ASSERT_EQ(rij.Aantal(), 1u);
  EXPECT_TRUE(rij[0].Modus2);
  EXPECT_TRUE(rij[0].Modus1);

  s->BekrachtigingsTijd = 300;
  // The third argument inverts the value, so 1 is queued as 0. A pulse time of 0 means that
  // BekrachtigingsTijd is used, here 300.
  TWisselOpdracht* r = s->ZendOpdracht(5, 2, true, false, 1, 0, 0, 0, true);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->Decoder, DecoderToken(2));
  EXPECT_EQ(r->Nummer, 5);
  EXPECT_EQ(r->Stand, 0);             // inverted
  EXPECT_EQ(r->Prioriteit, 0);        // plain
  EXPECT_TRUE(r->Enkel);
  EXPECT_EQ(r->PulsTijd, 300);
  EXPECT_EQ(r->Code, 255);
  EXPECT_EQ(r->EcosStand, 255);
  EXPECT_EQ(r->Eigenaar.Element(), s);
  EXPECT_EQ(rij.Tekst(1), "");
  // Mode 1 gives a pulse time of 5, although BekrachtigingsTijd is still 300; the next call shows
  // that a pulse time passed in, 80, also goes before it.
  EXPECT_EQ(s->ZendOpdracht(5, 1, false, true, 1, 0, 0, 1, false)->PulsTijd, 5);
  EXPECT_EQ(s->ZendOpdracht(5, 1, false, false, 1, 80, 0, 0, false)->PulsTijd, 80);
  EXPECT_EQ(s->ZendOpdracht(5, 1, false, false, 1, 0, 0, 0, false)->Prioriteit, 3);
  // ECoS extra for kind 11: the extra value minus 10.
  s->FunctieDecoderSoort = 11;
  EXPECT_EQ(s->ZendOpdracht(5, 1, false, false, 0, 0, 11, 0, false)->EcosStand, 1);
}

TEST(ZendOpdracht, SendTwiceGivesTwoRecordsAndStartsTheRest) {
  TestKlok klok;
  Opstelling o;
  o.w->SetWisselTypeString("13");
  o.w->ZetWisselNummer(10);
  o.InBedrijf();
  o.w->TweemaalZenden = true;
  o.w->RustTijd = 400;
  o.w->TerugDuur = 2000;
  o.w->ZetStand(1);
  ASSERT_EQ(o.rij.Aantal(), 2u);
  EXPECT_EQ(o.rij[0].Nummer, 10);
  EXPECT_EQ(o.rij[1].Nummer, 10);
  EXPECT_EQ(o.rij[0].Stand, 1);
  EXPECT_EQ(o.rij[1].Stand, 1);
  // Only the last of the two records names the turnout as its owner; the first carries none.
  EXPECT_EQ(o.rij[0].Eigenaar.Element(), nullptr);
  EXPECT_EQ(o.rij[1].Eigenaar.Element(), o.w);
  // The test clock stands still unless moved on, so the end times can be compared exactly.
  EXPECT_EQ(o.w->RustTot, u_tick::GeefTickCount() + 400);
  EXPECT_EQ(o.w->TerugOp, u_tick::GeefTickCount() + 2000);
  EXPECT_TRUE(o.w->Verzonden);
}

TEST(InitStand, StartUpSendsBackAndForth) {
  struct Geval {
    const char* type;
    uint8_t stand;
    bool overslaan;
    std::vector<std::pair<int, int>> verwacht;   // number, value
  };
  // A single turnout sends its own position, the other one and its own again; type "13" in 0 gives
  // 0, 1, 0. Skipping the first leaves two commands, so position 1 gives 0, 1. Types with two
  // numbers do this for 10 and 11, in an order that depends on type and position: "X" in 3 first
  // sets both to 1 and then both to 0.
  const Geval gevallen[] = {
      {"13", 0, false, {{10, 0}, {10, 1}, {10, 0}}},
      {"13", 1, true, {{10, 0}, {10, 1}}},
      {"1", 0, false, {{10, 1}, {10, 0}, {11, 1}, {11, 0}}},
      {"1", 2, false, {{11, 0}, {10, 1}, {10, 0}, {11, 1}}},
      {"X", 3, false, {{10, 1}, {11, 1}, {10, 0}, {11, 0}}},
  };
  for (const Geval& g : gevallen) {
    Opstelling o;
    o.w->SetWisselTypeString(g.type);
    o.w->ZetWisselNummer(10);
    o.w->ZetNummerDrieweg(11);
    // The position is set before run time, so it queues nothing and the queue holds only what
    // InitStand sends.
    o.w->StuurStand(g.stand);
    o.InBedrijf();
    o.w->OverslaanEersteStand = g.overslaan;
    o.w->InitStand();
    std::vector<std::pair<int, int>> echt;
    for (size_t i = 0; i < o.rij.Aantal(); ++i) echt.emplace_back(o.rij[i].Nummer, o.rij[i].Stand);
    EXPECT_EQ(echt, g.verwacht) << g.type << " in " << int(g.stand);
    EXPECT_EQ(o.w->Stand, g.stand);
  }
  // A defect turnout sends nothing.
  Opstelling d;
  d.w->SetWisselTypeString("13");
  d.w->ZetWisselNummer(10);
  d.InBedrijf();
  d.w->Defect = true;
  d.w->InitStand();
  EXPECT_TRUE(d.rij.Leeg());
}

}  // namespace

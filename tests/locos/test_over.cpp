// The loco overview: sort keys, the stored column set, hiding rows, the
// typed decoder number, the refresh of the changing cells, header actions
// over all locos, and a loco that goes while a question is open.
#include <QTest>

#include "overhulp.h"
#include "u_f_hide.h"
#include "u_f_mdi_opbouw.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>

using u_f_over::TSortering;

namespace {

// ---- Sort keys ----

TEST(OverzichtSleutel, KeyPerSortOrder) {
  struct Geval {
    TSortering Sortering;
    const char* Kenmerk;
    uint16_t Adres;
    uint16_t Fouten;
    const char* Sleutel;
  };
  const Geval gevallen[] = {
      {TSortering::Nummer, "  Ns 1200 ", 12, 3, "    12"},
      {TSortering::Naam, "  Ns 1200 ", 12, 3, "Ns 1200    12"},
      {TSortering::Aantal, "  Ns 1200 ", 12, 3, "999996    12"},
      {TSortering::Aantal, "x", 65535, 0, "999999 65535"},
      {TSortering::Aantal, "x", 1, 65535, "934464     1"},
  };
  for (const Geval& g : gevallen) {
    u_lok::TLokRij* r = u_lok::MaakLokRij();
    r->KorteNaam = g.Kenmerk;
    r->DecoderAdres = g.Adres;
    r->Foutmeldingen = g.Fouten;
    EXPECT_EQ(u_f_over::GeefSorteerSleutel(*r, g.Sortering), g.Sleutel) << g.Kenmerk << " " << g.Adres;
    u_lok::VernietigLokRij(r);
  }
}

TEST_F(OverzichtTest, RowsFollowTheChosenOrderAndItIsStored) {
  Lok(1, 30, "beta", 1);
  Lok(2, 10, "Alfa", 0);
  Lok(3, 20, "alfa", 3);
  // Equal names (letter case aside) by address.
  EXPECT_EQ(Volgorde(), (std::vector<std::string>{"Alfa", "alfa", "beta"}));
  over->KiesSortering(TSortering::Aantal);
  EXPECT_EQ(Volgorde(), (std::vector<std::string>{"alfa", "beta", "Alfa"}));  // most errors first
  EXPECT_EQ(Ini("f_over_srt"), "aantal");
  over->KiesSortering(TSortering::Nummer);
  EXPECT_EQ(Volgorde(), (std::vector<std::string>{"Alfa", "alfa", "beta"}));
  EXPECT_EQ(Ini("f_over_srt"), "nummer");
  // A changed error count moves the row at the next refresh of fixed texts.
  over->KiesSortering(TSortering::Aantal);
  mdi->LokRijen[1]->Foutmeldingen = 9;
  over->VerversLokken(mdi->LokRijen[1]);
  EXPECT_EQ(Volgorde().front(), "Alfa");
}

// ---- The stored column set ----

TEST(OverzichtKolommen, OlderSetsGrowToTwentyItems) {
  struct Geval {
    const char* Oud;
    const char* Nieuw;
  };
  const Geval gevallen[] = {
      // The oldest set walks through every step and lands on the default.
      {"V45|V75|V57|V57|V115|V21|V21", u_f_over::kStandaardKolommen},
      {"V1|V2|V3|V4|V5|V6|V7",
       "V1|-65|-65|V2|-70|V3|-235|V4|-52|-52|-70|-70|-70|-48|V5|-100|V6|V7|-58|-66"},
      {"V1|V2|V3|V4|V5|V6|V7|V8|V9|V10|V11|V12|V13|V14|V15|V16|V17|V18",
       "V1|V2|V3|V4|-70|V5|V6|V7|V8|V9|V10|V11|-70|V12|V13|V14|V15|V16|V17|V18"},
      {"V1|V2|V3|V4|V5|V6|V7|V8|V9|V10|V11|V12|V13|V14|V15|V16|V17|V18|V19",
       "V1|V2|V3|V4|-70|V5|V6|V7|V8|V9|V10|V11|V12|V13|V14|V15|V16|V17|V18|V19"},
      // Sets of no known length stay as they are.
      {u_f_over::kStandaardKolommen, u_f_over::kStandaardKolommen},
      {"V1|V2|V3|V4|V5", "V1|V2|V3|V4|V5"},
      {"", ""},
  };
  for (const Geval& g : gevallen) EXPECT_EQ(u_f_over::MigreerKolommen(g.Oud), g.Nieuw) << g.Oud;
}

TEST_F(OverzichtTest, StoredSetIsReadAppliedAndWrittenBack) {
  // No stored set: the 7-item default reads as the 20-item default.
  for (int k = 0; k < u_f_over::kAantalKolommen; ++k)
    EXPECT_EQ(over->Koppen[static_cast<size_t>(k)].Getoond,
              (k == 0 || k == 3 || k == 5 || k == 7 || k == 14 || k == 16 || k == 17))
        << k;
  // A stored 19-item set with an unreadable width keeps that column's default.
  u_varia::IniFile->WriteString("Forms", "f_over_geg",
                                "V40|V66|-65|V75|V57|-235|V60|-52|-52|-70|-70|Vxx|-48|V115|-100|V21|V21|V80|-66");
  over->LeesKolommen();
  EXPECT_TRUE(over->Koppen[u_f_over::kDecoderNr].Getoond);
  EXPECT_EQ(over->Koppen[u_f_over::kDecoderNr].Breedte, 66);
  // The train type came in after item 4; the old fifth item is the speed.
  EXPECT_FALSE(over->Koppen[u_f_over::kTreintype].Getoond);
  EXPECT_TRUE(over->Koppen[u_f_over::kSnelheid].Getoond);
  EXPECT_EQ(over->Koppen[u_f_over::kTreintype].Breedte, 70);
  EXPECT_EQ(over->Koppen[u_f_over::kBlok].Breedte, 60);
  EXPECT_TRUE(over->Koppen[u_f_over::kFoutmelding].Getoond);
  EXPECT_EQ(over->Koppen[u_f_over::kFoutmelding].Breedte, 70);
  EXPECT_EQ(over->Koppen[u_f_over::kStopLoc].Breedte, 80);
  over->BewaarKolommen();
  EXPECT_EQ(Ini("f_over_geg"), "V40|V66|-65|V75|-70|V57|-235|V60|-52|-52|-70|-70|V70|-48|V115|-100|V21|V21|V80|-66");
}

// The default widths were made for a smaller font than the program's: with
// no stored set every header title and the usual status text fit; the
// columns shown and their order stay the default's.
TEST_F(OverzichtTest, WithoutAStoredSetTheColumnsFitTheirTitlesAndTexts) {
  ASSERT_FALSE(u_varia::IniFile->ValueExists("Forms", "f_over_geg"));
  const QFontMetrics kop(over->Kop()->font());
  for (int k = 0; k < u_f_over::kAantalKolommen; ++k) {
    const auto& item = over->Koppen[static_cast<size_t>(k)];
    if (k == u_f_over::kPlaatje || k == u_f_over::kNoodstop || k == u_f_over::kOpheffen) {
      EXPECT_EQ(item.Breedte, k == u_f_over::kPlaatje ? 45 : 21) << k;
      continue;
    }
    EXPECT_GT(item.Breedte, kop.horizontalAdvance(QString::fromStdString(item.Titel))) << item.Titel;
  }
  EXPECT_GT(over->Koppen[u_f_over::kStatus].Breedte, QFontMetrics(over->font()).horizontalAdvance("Onderweg naar blok"));
  std::vector<std::string> titels;
  for (int s = 0; s < over->Kop()->count(); ++s)
    titels.push_back(over->Kop()->model()->headerData(s, Qt::Horizontal).toString().toStdString());
  EXPECT_EQ(titels, (std::vector<std::string>{"Plaatje", "(decnr) Kenmerk", "Snelheid", "Blok", "Status", "", ""}));
  // Stored, the widths are kept as they are, however narrow.
  over->BewaarKolommen();
  u_varia::IniFile->WriteString("Forms", "f_over_geg",
                                "V45|-65|-65|V75|-70|V57|-235|V57|-52|-52|-70|-70|-70|-48|V115|-100|V21|V21|-58|-66");
  over->LeesKolommen();
  EXPECT_EQ(over->Koppen[u_f_over::kDecnrKenmerk].Breedte, 75);
  EXPECT_EQ(over->Koppen[u_f_over::kStatus].Breedte, 115);
}

TEST_F(OverzichtTest, LastShownColumnCannotBeHidden) {
  for (int k = 0; k < u_f_over::kAantalKolommen; ++k) over->ZetKolomGetoond(k, false);
  int getoond = 0;
  for (const auto& k : over->Koppen) getoond += k.Getoond ? 1 : 0;
  EXPECT_EQ(getoond, 1);
  EXPECT_TRUE(over->Koppen[u_f_over::kOpheffen].Getoond);
  EXPECT_EQ(over->Kop()->count(), 1);
  EXPECT_EQ(Ini("f_over_geg").substr(0, 4), "-45|");
}

// ---- Hiding rows ----

TEST_F(OverzichtTest, HiddenRowsAreCountedAndShownAgain) {
  u_lok::TLokRij* a = Lok(1, 1, "a");
  u_lok::TLokRij* b = Lok(2, 2, "b");
  u_lok::TLokRij* c = Lok(3, 3, "c");
  c->TractieRol = 2;
  EXPECT_EQ(over->AantalVerborgen(), 0);
  over->ZetRegelVerborgen(b, true);
  over->ZetRegelVerborgen(c, true);
  EXPECT_TRUE(b->Verborgen());
  EXPECT_EQ(over->AantalVerborgen(), 2);
  EXPECT_EQ(over->AantalZichtbaar(), 1);
  // The visible row takes the first place.
  EXPECT_EQ(over->ZoekRegel(a)->y(), 0);
  // Trailing units stay hidden with "tractiehide".
  u_varia::TractieHide = true;
  over->ToonAlleRegels();
  EXPECT_FALSE(b->Verborgen());
  EXPECT_TRUE(c->Verborgen());
  EXPECT_EQ(over->AantalVerborgen(), 1);
  u_varia::TractieHide = false;
  over->ToonAlleRegels();
  EXPECT_EQ(over->AantalVerborgen(), 0);
  over->VerbergAlleRegels();
  EXPECT_EQ(over->AantalZichtbaar(), 0);
  EXPECT_TRUE(a->Verborgen() && b->Verborgen() && c->Verborgen());
}

TEST_F(OverzichtTest, ChooseDialogListsHiddenRowsAndAllSelectsThem) {
  Lok(1, 1, "a");
  u_lok::TLokRij* b = Lok(2, 2, "b");
  u_lok::TLokRij* c = Lok(3, 3, "c");
  c->TractieRol = 2;
  over->ZetRegelVerborgen(b, true);
  over->ZetRegelVerborgen(c, true);
  {
    u_f_hide::Tf_hide dlg(over, over);
    ASSERT_EQ(dlg.lst_hide->count(), 2);
    EXPECT_EQ(dlg.lst_hide->item(0)->text().toStdString(), "b");
    EXPECT_FALSE(dlg.but_ok->isEnabled());
    dlg.but_allClick();
    EXPECT_TRUE(dlg.but_ok->isEnabled());
    EXPECT_FALSE(dlg.but_all->isEnabled());
    EXPECT_EQ(dlg.GekozenLokken(), (std::vector<u_lok::TLokRij*>{b, c}));
    dlg.chk_kenmerkdecoder->setChecked(true);
    EXPECT_EQ(dlg.lst_hide->item(0)->text().toStdString(), "(2) b");
  }
  {
    // With automatic hiding only trailing units are offered.
    u_varia::FormOverAutoHide = 2;
    u_f_hide::Tf_hide dlg(over, over);
    ASSERT_EQ(dlg.lst_hide->count(), 1);
    EXPECT_EQ(dlg.lbl_kopje->text().toStdString(), "Alleen verborgen knechten");
  }
  over->TeKiezen = {b, c};
  over->pop_hide_chooseClick();
  EXPECT_EQ(over->AantalVerborgen(), 0);
  EXPECT_FALSE(b->Verborgen());
}

// ---- Typing a decoder number ----

// The status bar's popup: choosing hidden rows, showing them all, and the
// panels the operator keeps.
TEST_F(OverzichtTest, StatusBarPopupShowsHiddenRowsAndTogglesItsStoredPanels) {
  u_lok::TLokRij* a = Lok(1, 1, "a");
  u_lok::TLokRij* b = Lok(2, 2, "b");
  over->show();
  over->ToonStatusMenu({});
  EXPECT_FALSE(over->MenuItems.at("Selectief tonen locomotieven").Aan);
  EXPECT_FALSE(over->MenuItems.at("Toon alle verborgen locomotieven").Aan);
  for (const char* p : {"Verborgen", "Rijdende treinen", "Kilometers"}) EXPECT_TRUE(over->MenuItems.at(p).Aangevinkt);

  // With automatic hiding on only the chosen rows come back.
  over->ZetRegelVerborgen(a, true);
  over->ZetRegelVerborgen(b, true);
  u_varia::FormOverAutoHide = 2;
  over->TeKiezen = {b};
  over->MenuKeuze = "Toon alle verborgen locomotieven";
  over->ToonStatusMenu({});
  EXPECT_FALSE(over->MenuItems.at("Toon alle verborgen locomotieven").Aan);
  EXPECT_EQ(over->AantalVerborgen(), 2);
  over->MenuKeuze = "Selectief tonen locomotieven";
  over->ToonStatusMenu({});
  EXPECT_TRUE(a->Verborgen());
  EXPECT_FALSE(b->Verborgen());
  u_varia::FormOverAutoHide = 0;
  over->MenuKeuze = "Toon alle verborgen locomotieven";
  over->ToonStatusMenu({});
  EXPECT_EQ(over->AantalVerborgen(), 0);

  // A panel left out is stored, and stays out when the window shows again.
  over->MenuKeuze = "Rijdende treinen";
  over->ToonStatusMenu({});
  EXPECT_FALSE(over->IsStatusPaneelAan(1));
  EXPECT_FALSE(u_varia::IniFile->ReadBool("Forms_status_balk", "pop_img_balk_rijdend", true));
  over->hide();
  over->show();
  EXPECT_FALSE(over->IsStatusPaneelAan(1));
  EXPECT_TRUE(over->IsStatusPaneelAan(0));
  over->ToonStatusMenu({});
  // Shown unchecked; picked once more, it comes back.
  EXPECT_FALSE(over->MenuItems.at("Rijdende treinen").Aangevinkt);
  EXPECT_TRUE(over->IsStatusPaneelAan(1));
  EXPECT_TRUE(u_varia::IniFile->ReadBool("Forms_status_balk", "pop_img_balk_rijdend", false));
}

TEST_F(OverzichtTest, TypedNumberOpensTheDrivingWindowOrBeeps) {
  LopendeKlok klok;
  u_lok::TLokRij* tien = Lok(1, 10, "tien");
  u_lok::TLokRij* twaalf = Lok(2, 12, "twaalf");
  struct Geval {
    const char* Toetsen;  // '*' opens, '#' keypad multiply, digits, '\n' Enter, 'w' 15 s silence
    u_lok::TLokRij* Geopend;
  };
  const Geval gevallen[] = {
      {"*10\n", tien},
      {"#12\n", twaalf},
      {"*0012\n", twaalf},
      // 65548 is 12 cut to 16 bits: not found.
      {"*65548\n", nullptr},
      {"*99999999999999999999999\n", nullptr},
      {"*\n", nullptr},
      {"*11\n", nullptr},
      // After 15 s the entry is closed: the Enter does nothing.
      {"*1w0\n", nullptr},
  };
  for (const Geval& g : gevallen) {
    over->Geopend.clear();
    over->Piepjes = 0;
    bool gesloten = false;
    for (const char* p = g.Toetsen; *p; ++p) {
      switch (*p) {
        case '*': over->FormKeyDown(Qt::Key_8, Qt::ShiftModifier); break;
        case '#': over->FormKeyDown(Qt::Key_Asterisk, Qt::KeypadModifier); break;
        case '\n': over->FormKeyDown(Qt::Key_Return, Qt::NoModifier); break;
        case 'w':
          LopendeKlok::Verder(15001);
          gesloten = true;
          break;
        default: over->FormKeyDown(Qt::Key_0 + (*p - '0'), Qt::KeypadModifier); break;
      }
    }
    if (g.Geopend) {
      ASSERT_EQ(over->Geopend.size(), 1u) << g.Toetsen;
      EXPECT_EQ(over->Geopend[0].Lok, g.Geopend) << g.Toetsen;
      EXPECT_TRUE(over->Geopend[0].Nieuw);
      EXPECT_EQ(over->Piepjes, 0) << g.Toetsen;
    } else {
      EXPECT_TRUE(over->Geopend.empty()) << g.Toetsen;
      EXPECT_EQ(over->Piepjes, gesloten ? 0 : 1) << g.Toetsen;
    }
  }
}

TEST_F(OverzichtTest, DoubleClickOnACellOpensTheDrivingWindow) {
  u_lok::TLokRij* a = Lok(1, 3, "a");
  QWidget* cel = over->ZoekRegel(a)->Control(u_f_over::kStatus);
  QTest::mouseDClick(cel, Qt::LeftButton);
  QTest::mouseDClick(cel, Qt::LeftButton, Qt::ShiftModifier);
  ASSERT_EQ(over->Geopend.size(), 2u);
  EXPECT_EQ(over->Geopend[0].Lok, a);
  EXPECT_FALSE(over->Geopend[0].Nieuw);
  EXPECT_TRUE(over->Geopend[1].Nieuw);
}

// ---- Refresh ----

TEST_F(OverzichtTest, SpeedBlockAndStatusCells) {
  u_lok::TLokRij* a = Lok(1, 3, "a");
  for (size_t s = 0; s < a->Snelheid.size(); ++s) a->Snelheid[s] = static_cast<int16_t>(10 * s);
  struct Geval {
    uint8_t Modus;
    uint8_t Stap, Gewenst;
    const char* Snelheid;
  };
  const Geval gevallen[] = {
      {2, 0, 0, "-"},        {2, 5, 5, "5"},     {2, 5, 8, "5 > 8"},
      {1, 4, 8, "40 > 80"},  {1, 0, 0, "-"},     {1, 0, 3, "0 > 30"},
  };
  u_f_over::TRegel* r = over->ZoekRegel(a);
  for (const Geval& g : gevallen) {
    a->SnelheidsModus = g.Modus;
    a->Stap = g.Stap;
    a->GewensteStap = g.Gewenst;
    over->VerversRegels(false);
    EXPECT_EQ(r->CelTekst(u_f_over::kSnelheid), g.Snelheid) << int(g.Modus) << " " << int(g.Stap);
  }
  a->StatusbalkTekst.clear();
  over->VerversRegels(false);
  EXPECT_EQ(r->CelTekst(u_f_over::kBlok), "-");
  EXPECT_EQ(r->CelTekst(u_f_over::kStatus), "** Handmatig **");
  a->TractieRol = 2;
  over->VerversRegels(false);
  EXPECT_EQ(r->CelTekst(u_f_over::kStatus), "");
  // Unchanged texts are not written again.
  const int geschreven = r->Schrijfacties;
  over->VerversRegels(false);
  EXPECT_EQ(r->Schrijfacties, geschreven);
}

TEST_F(OverzichtTest, RowOfALocoThatLeftTheRunIsDroppedNotRead) {
  Lok(1, 3, "a");
  u_lok::TLokRij* b = Lok(2, 4, "b");
  // Taken out of running the usual way: the row goes with it.
  mdi->LokNonActief(b);
  EXPECT_EQ(over->Regels().size(), 1u);
  // Freed behind the overview's back: the next refresh drops the row.
  u_lok::TLokRij* c = Lok(3, 5, "c");
  std::erase(mdi->LokRijen, c);
  u_lok::VernietigLokRij(c);
  over->VerversRegels(true);
  EXPECT_EQ(over->Regels().size(), 1u);
}

// ---- Questions while the run goes on ----

TEST_F(OverzichtTest, LocoFreedDuringAQuestionIsLeftAlone) {
  u_lok::TLokRij* a = Lok(1, 3, "a", 4);
  u_f_over::TRegel* r = over->ZoekRegel(a);
  over->TijdensVraag = [&] { mdi->LokNonActief(a); };
  over->Antwoorden = {platform::mrYes};
  over->ResetFoutmeldingen(r);  // must not write into the freed record (ASan)
  EXPECT_EQ(over->Vragen.size(), 1u);
  EXPECT_TRUE(over->Regels().empty());
  // The same with the answer Yes and the loco still there.
  u_lok::TLokRij* b = Lok(2, 4, "b", 4);
  over->Antwoorden = {platform::mrYes};
  over->ResetFoutmeldingen(over->ZoekRegel(b));
  EXPECT_EQ(b->Foutmeldingen, 0);
}

// ---- Header actions ----

TEST_F(OverzichtTest, StopLocOverTheHeader) {
  u_lok::TLokRij* a = Lok(1, 3, "a");
  u_lok::TLokRij* b = Lok(2, 4, "b");
  a->Automatisch = true;
  // Yes sets the mark of every automatic loco, No clears it, Cancel changes nothing.
  over->Antwoorden = {platform::mrYes};
  over->hco_topSectionClick(u_f_over::kStopLoc);
  EXPECT_TRUE(mdi->LokHandmatigeStop(a));
  EXPECT_FALSE(mdi->LokHandmatigeStop(b));
  over->Antwoorden = {platform::mrCancel};
  over->hco_topSectionClick(u_f_over::kStopLoc);
  EXPECT_TRUE(mdi->LokHandmatigeStop(a));
  over->Antwoorden = {platform::mrNo};
  over->hco_topSectionClick(u_f_over::kStopLoc);
  EXPECT_FALSE(mdi->LokHandmatigeStop(a));
  ASSERT_EQ(over->Vragen.size(), 3u);
  EXPECT_NE(over->Vragen[0].find("De indicatie \"Stop loc\" wijzigen bij alle locomotieven?"), std::string::npos);
}

TEST_F(OverzichtTest, NoodstopOverTheHeaderStopsMovingLocos) {
  u_lok::TLokRij* rijdt = Lok(1, 3, "a");
  u_lok::TLokRij* staat = Lok(2, 4, "b");
  rijdt->Stap = 5;
  staat->Automatisch = true;
  over->Antwoorden = {platform::mrYes};
  over->hco_topSectionClick(u_f_over::kNoodstop);
  EXPECT_EQ(std::count(mdi->Aanroepen.begin(), mdi->Aanroepen.end(), "StopLok 7"), 1);
  EXPECT_TRUE(mdi->LokHandmatigeStop(staat));
  EXPECT_FALSE(mdi->LokHandmatigeStop(rijdt));
}

}  // namespace

namespace {

// The program's factory: the main window makes both windows and its hooks
// reach the overview.
using FabriekMdi = TestMdi;

TEST(OverzichtFabriek, MainWindowMakesBothWindowsAndFillsTheRows) {
  StandaardInstellingen standaard;
  platform::BerichtVanger vanger;
  u_varia::IniFile.reset();
  u_f_over::RegistreerOverzicht();
  {
    FabriekMdi mdi;
    mdi.MaakLokVensters();
    ASSERT_NE(mdi.f_over, nullptr);
    ASSERT_NE(mdi.LokInfoWindow, nullptr);
    auto* over = dynamic_cast<u_f_over::Tf_over*>(mdi.f_over);
    ASSERT_NE(over, nullptr);
    for (int i = 1; i <= 3; ++i) {
      u_lok::TLokRij* r = u_lok::MaakLokRij();
      r->LokId = i;
      r->DecoderAdres = static_cast<uint16_t>(10 - i);
      mdi.LokRijen.push_back(r);
    }
    mdi.OpbouwVenster().LokOverzichtVullen();
    EXPECT_EQ(over->Regels().size(), 3u);
    mdi.OpbouwVenster().LokOverzichtVullen();  // built again, not doubled
    EXPECT_EQ(over->Regels().size(), 3u);
    mdi.LokNonActief(mdi.LokRijen.front());
    EXPECT_EQ(over->Regels().size(), 2u);
    for (u_lok::TLokRij* r : mdi.LokRijen) u_lok::VernietigLokRij(r);
    mdi.LokRijen.clear();
  }
  u_f_mdi::Tf_mdi::ZetLokVenstersFabriek({});
}

}  // namespace

// The settings show and hide the overview through the main window, and give
// it the focus only while it is shown; without an overview they are logged.
TEST_F(OverzichtTest, TheSettingsShowAndHideTheOverview) {
  Lok(1, 3, "V1");
  mdi->InstBuur(u_f_mdi::Tf_mdi::TInstBuur::LokOverzichtZichtbaar, 1);
  ASSERT_NE(over->Kader(), nullptr);
  EXPECT_FALSE(over->Kader()->isHidden());
  mdi->InstBuur(u_f_mdi::Tf_mdi::TInstBuur::LokOverzichtFocus);
  mdi->InstBuur(u_f_mdi::Tf_mdi::TInstBuur::LokOverzichtZichtbaar, 0);
  EXPECT_TRUE(over->Kader()->isHidden());
  mdi->InstBuur(u_f_mdi::Tf_mdi::TInstBuur::LokOverzichtFocus);  // hidden: nothing
  EXPECT_TRUE(over->Kader()->isHidden());
}

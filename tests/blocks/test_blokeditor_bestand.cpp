// The block editor's file side: loading Blok.dba into panels and arrows,
// writing it back byte for byte, the tables brought in line after writing,
// and what loading and writing repair.
#include <QTabBar>

#include "blokeditorhulp.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"

using blokhulp::BlokEditorTest;
using blokhulp::Regel;
using u_f_blok::TBlokOH;

namespace {

// A BLOK line as the editor writes it, with the fields a test varies.
std::string BlokRegel(int Id, int Type, int X, int Nr, int Y, const std::string& Bezet, const std::string& Oms,
                      const std::string& Plaatsing) {
  return Regel({"BLOK", "0", "FALSE", "FALSE", std::to_string(Id), std::to_string(Type), "TRUE", std::to_string(X),
                "FALSE", "0", "0", std::to_string(Nr), "0", "0", std::to_string(Y), "0", "0", "0", "0", Bezet, "TRUE",
                "0", "FALSE", "0", "0", "999", "FALSE", "-1", "FALSE", "FALSE", "FALSE", "FALSE", "TRUE", "FALSE",
                "FALSE", "TRUE", Oms, "0", Plaatsing});
}

using BlokEditorBestand = BlokEditorTest;

}  // namespace

TEST_F(BlokEditorBestand, LoadsPagesBlocksArrowsAndEntries) {
  Database();
  auto& e = Open();
  ASSERT_EQ(e.AantalPaginas(), 2);
  EXPECT_EQ(e.PaginaNaam(0), "Station");
  EXPECT_EQ(e.PaginaNaam(1), "Opstel");
  ASSERT_EQ(e.Blokken.size(), 3u);
  TBlokOH* west = Blok(1);
  TBlokOH* oost = Blok(2);
  TBlokOH* brug = Blok(3);
  ASSERT_TRUE(west && oost && brug);
  EXPECT_EQ(west->Plaatsingen.size(), 2u);
  EXPECT_EQ(west->BezetBij, "121,122");
  EXPECT_EQ(oost->Omschrijving, "Oost perron");
  EXPECT_EQ(oost->KortLangAdres, 300);
  EXPECT_TRUE(oost->KortLangFout);
  EXPECT_EQ(oost->TweeRichtingsGroep, 7);
  // Arrows 1 -> 2 -> 3 -> 1 with their incoming entries and directions.
  ASSERT_TRUE(west->GeefNaar(oost));
  ASSERT_TRUE(oost->GeefNaar(brug));
  ASSERT_TRUE(brug->GeefNaar(west));
  EXPECT_FALSE(west->GeefNaar(brug));
  ASSERT_TRUE(oost->GeefVanNaar(west));
  EXPECT_EQ(oost->GeefVanNaar(west)->Bezetmelders, "AB@121#0|Rijden#0#0#20");
  EXPECT_EQ(oost->GeefVanNaar(west)->Alternatieven, "122,30,0");
  ASSERT_EQ(oost->GeefNaar(brug)->Richtingen.size(), 1u);
  EXPECT_TRUE(oost->GeefNaar(brug)->Richtingen[0].KeerLoc);
  EXPECT_EQ(oost->GeefNaar(brug)->Richtingen[0].Waarde, 20);
  ASSERT_TRUE(west->GeefDeadlock(oost));
  EXPECT_EQ(*west->GeefDeadlock(oost), "3|");
  EXPECT_FALSE(e.FoutGevonden);
  EXPECT_FALSE(e.IsGewijzigd());
  // Page 0 shows the three blocks; page 1 only West.
  EXPECT_TRUE(west->isVisible());
  EXPECT_TRUE(brug->isVisible());
  e.tab_pagina->setCurrentIndex(1);
  EXPECT_TRUE(west->isVisible());
  EXPECT_FALSE(oost->isVisible());
  EXPECT_EQ(west->pos(), QPoint(200, 60));
}

TEST_F(BlokEditorBestand, WritesTheFileItReadByteForByte) {
  Database();
  const std::string origineel = Lees("Blok.dba");
  auto& e = Open();
  e.MarkeerGewijzigd();
  ASSERT_TRUE(e.SchrijfBlokken()) << vanger_->Teksten();
  EXPECT_EQ(Lees("Blok.dba"), origineel);
  EXPECT_FALSE(e.IsGewijzigd());
  EXPECT_TRUE(e.Opgeslagen);
  // With another page shown, x and y are where the panel is on that page; the
  // placements stay as they were.
  e.tab_pagina->setCurrentIndex(1);
  ASSERT_TRUE(e.SchrijfBlokken());
  std::string verwacht = origineel;
  const std::string oud = "1\t1\tTRUE\t40\tFALSE\t0\t0\t1\t0\t0\t80\t";
  ASSERT_NE(verwacht.find(oud), std::string::npos);
  verwacht.replace(verwacht.find(oud), oud.size(), "1\t1\tTRUE\t200\tFALSE\t0\t0\t1\t0\t0\t60\t");
  EXPECT_EQ(Lees("Blok.dba"), verwacht);
}

TEST_F(BlokEditorBestand, WritingBringsBlavBdynAndDrglInLine) {
  Database();
  u_varia::BlokConversieStand = "1";
  u_varia::StartBlokkade = "3";
  auto& e = Open();
  ASSERT_TRUE(e.SchrijfBlokken());

  auto* west = u_varfil::ZoekRecord(1, u_varfil::LijstBlav);
  ASSERT_TRUE(west);
  // Only block 3 leads into block 1 (block 1 leads on to block 2): the
  // possible entry blocks are block 3, and a correction for a train from
  // block 2 goes; the one for any block ("-1") stays.
  EXPECT_EQ(west->BlokTekst, "3");
  EXPECT_EQ(west->doorrijden, "L5*3|10|10|0|0,A*-1|5|5|0|0");
  EXPECT_FALSE(u_varfil::ZoekRecord(9, u_varfil::LijstBlav));
  auto* oost = u_varfil::ZoekRecord(2, u_varfil::LijstBlav);
  ASSERT_TRUE(oost);
  EXPECT_EQ(oost->omschrijving, "Oost perron");
  EXPECT_EQ(oost->btypid, 2);
  EXPECT_FALSE(oost->elektrisch);

  ASSERT_EQ(u_varfil::LijstBdyn->Count(), 1);
  EXPECT_EQ(u_varfil::LijstBdyn->Records(0)->sleutel, "2|3");
  EXPECT_EQ(u_varfil::LijstBdyn->Records(0)->omschrijving, "   2 /    3");
  EXPECT_TRUE(vanger_->Bevat("De volgende dynamische blok(ken) zijn verwijderd:\nweg"));

  auto* weg = u_varfil::ZoekRecord(6, u_varfil::LijstDrgl);
  ASSERT_TRUE(weg);
  EXPECT_EQ(weg->bestblok, -1);
  EXPECT_EQ(u_varfil::ZoekRecord(5, u_varfil::LijstDrgl)->bestblok, 3);
  EXPECT_TRUE(vanger_->Bevat("treinroute(s) verwijderd:\n- Naar weg"));

  EXPECT_EQ(u_varia::BlokConversieStand, "0");
  EXPECT_EQ(u_varia::StartBlokkade, "0");
  EXPECT_TRUE(u_varia::IniFile->ReadBool("blokbaov", "melding", false));
  EXPECT_FALSE(u_varia::IniFile->ReadBool("Conv", "saveblk", true));

  // The main database file holds the same after a new load.
  u_varfil::SluitAlleFiles();
  u_varfil::LeesAlleFiles();
  EXPECT_FALSE(u_varfil::ZoekRecord(9, u_varfil::LijstBlav));
  EXPECT_EQ(u_varfil::ZoekRecord(1, u_varfil::LijstBlav)->doorrijden, "L5*3|10|10|0|0,A*-1|5|5|0|0");
  EXPECT_EQ(u_varfil::ZoekRecord(6, u_varfil::LijstDrgl)->bestblok, -1);
  EXPECT_EQ(u_varfil::LijstBdyn->Count(), 1);
}

TEST_F(BlokEditorBestand, OlderFormsAndUnknownDetectorsAreRepairedAndWritten) {
  const std::string blok =
      BlokRegel(1, 1, 40, 1, 80, "121,999,122", "A", "0,40,80") +
      // A one-letter header from an older file, and an entry of an unknown detector.
      Regel({"BLVN", "0", "1", "2", "0", "0", "0", "0", "999,20,0|122,30,0", "C@121#0|998#0", "0", "1"}) +
      // A block on page 2 of a file with one page, and a placement far right.
      BlokRegel(2, 1, 40, 2, 100, "", "B", "2,40,100") + BlokRegel(3, 1, 0, 3, 0, "", "C", "0,-20,2147483000") +
      // An old deadlock line: one block per line.
      Regel({"DLCK", "1", "2", "3", "TRUE", ""}) + BlokRegel(4, 1, 10, 4, 10, "", "D", "0,10,10");
  Database(blok + Regel({"BLVN", "0", "2", "1", "0", "0", "0", "0", "", "", "0", "1"}));
  auto& e = Open();
  EXPECT_TRUE(e.FoutGevonden);
  EXPECT_TRUE(vanger_->Bevat("Er is minimaal 1 verkeerd item gevonden in jouw database."));
  EXPECT_TRUE(e.IsGewijzigd());
  EXPECT_EQ(Blok(1)->BezetBij, "121,122");
  ASSERT_TRUE(Blok(1)->GeefVanNaar(Blok(2)));
  EXPECT_EQ(Blok(1)->GeefVanNaar(Blok(2))->Bezetmelders, "CA@121#0");
  EXPECT_EQ(Blok(1)->GeefVanNaar(Blok(2))->Alternatieven, "122,30,0");
  // An empty occupancy text gets the two-letter header.
  EXPECT_EQ(Blok(2)->GeefVanNaar(Blok(1))->Bezetmelders, "AA@");
  EXPECT_EQ(*Blok(1)->GeefDeadlock(Blok(2)), "|1~3");
  // Block 2 comes to the first page, where it can be reached.
  ASSERT_EQ(Blok(2)->Plaatsingen.size(), 1u);
  EXPECT_EQ(Blok(2)->Plaatsingen[0].Pagina, 0);
  EXPECT_TRUE(Blok(2)->isVisible());
  // Every block moved right by the negative x; the canvas stays within what Qt allows.
  EXPECT_EQ(Blok(1)->Plaatsingen[0].X, 60);
  EXPECT_EQ(Blok(3)->Plaatsingen[0].X, 0);
  EXPECT_LE(e.Canvas->width(), QWIDGETSIZE_MAX);
  EXPECT_LE(e.Canvas->height(), QWIDGETSIZE_MAX);
  EXPECT_GT(e.Canvas->height(), 1000000);

  ASSERT_TRUE(e.SchrijfBlokken()) << vanger_->Teksten();
  const std::string geschreven = Lees("Blok.dba");
  EXPECT_NE(geschreven.find(Regel({"BLVN", "0", "1", "2", "0", "0", "0", "0", "122,30,0", "CA@121#0", "0", "1"})),
            std::string::npos)
      << geschreven;
  EXPECT_NE(geschreven.find(Regel({"DLCK", "1", "2", "-1", "FALSE", "|1~3"})), std::string::npos);
  EXPECT_NE(geschreven.find(BlokRegel(2, 1, 60, 2, 100, "", "B", "0,60,100")), std::string::npos) << geschreven;
  EXPECT_NE(geschreven.find(BlokRegel(3, 1, 0, 3, 2147483000, "", "C", "0,0,2147483000")), std::string::npos);

  // What was written reads back without any repair.
  vanger_->berichten.clear();
  editor_->VoorVrijgeven();
  editor_.reset();
  auto& opnieuw = Open();
  EXPECT_FALSE(opnieuw.FoutGevonden);
  EXPECT_FALSE(opnieuw.IsGewijzigd());
}

TEST_F(BlokEditorBestand, TabsAndLineBreaksInTextsAreWrittenAsSpaces) {
  Database();
  auto& e = Open();
  Blok(1)->ZetOmschrijving("Perron\t1\r\nnoord");
  e.HernoemPagina(1, "Op\tstel\n");
  ASSERT_TRUE(e.SchrijfBlokken());
  const std::string geschreven = Lees("Blok.dba");
  EXPECT_NE(geschreven.find("\tPerron 1  noord\t"), std::string::npos);
  EXPECT_NE(geschreven.find(Regel({"BLKT", "T", "Op stel "})), std::string::npos);
  // Every line still has its fields: the file reads back whole.
  editor_->VoorVrijgeven();
  editor_.reset();
  auto& opnieuw = Open();
  ASSERT_EQ(opnieuw.Blokken.size(), 3u);
  EXPECT_EQ(Blok(1)->Omschrijving, "Perron 1  noord");
  EXPECT_EQ(Blok(1)->Plaatsingen.size(), 2u);
  EXPECT_EQ(opnieuw.AantalPaginas(), 2);
}

TEST_F(BlokEditorBestand, UnknownBlockTypeWritesNothing) {
  Database();
  const std::string origineel = Lees("Blok.dba");
  auto& e = Open();
  Blok(1)->BlokType = 77;
  Blok(3)->BlokType = 78;
  e.MarkeerGewijzigd();
  EXPECT_FALSE(e.SchrijfBlokken());
  EXPECT_TRUE(vanger_->Bevat("Onbekend bloktype in blok: 1, 3"));
  EXPECT_EQ(Lees("Blok.dba"), origineel);
  EXPECT_TRUE(e.IsGewijzigd());
}

TEST_F(BlokEditorBestand, AFailingWriteLeavesBlokDbaAndTheEditorModified) {
  for (auto stap : {platform::SchrijfStap::Openen, platform::SchrijfStap::Schrijven, platform::SchrijfStap::Hernoemen}) {
    SCOPED_TRACE(static_cast<int>(stap));
    Database();
    const std::string origineel = Lees("Blok.dba");
    auto& e = Open();
    Blok(1)->ZetOmschrijving("Anders");
    e.MarkeerGewijzigd();
    vanger_->berichten.clear();
    platform::ForceerSchrijfFout(stap);
    EXPECT_FALSE(e.SchrijfBlokken());
    platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
    EXPECT_TRUE(vanger_->Bevat("Fout geconstateerd bij het wegschrijven. Er is niets verwerkt!"));
    EXPECT_EQ(Lees("Blok.dba"), origineel);
    EXPECT_TRUE(e.IsGewijzigd());
    EXPECT_FALSE(e.Opgeslagen);
    // The BLAV table was not touched: block 9's record is still there.
    EXPECT_TRUE(u_varfil::ZoekRecord(9, u_varfil::LijstBlav));
    editor_->VoorVrijgeven();
    editor_.reset();
    u_varfil::SluitAlleFiles();
  }
}

TEST_F(BlokEditorBestand, AFileWithoutPagesGetsPagina1) {
  Database(BlokRegel(1, 1, 10, 1, 10, "", "A", "0,10,10"));
  auto& e = Open();
  ASSERT_EQ(e.AantalPaginas(), 1);
  EXPECT_EQ(e.PaginaNaam(0), "Pagina 1");
  ASSERT_TRUE(e.SchrijfBlokken());
  EXPECT_EQ(Lees("Blok.dba").rfind(Regel({"BLKT", "T", "Pagina 1"}), 0), 0u);
}

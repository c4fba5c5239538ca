// Making, filling and freeing run records.
#include <QImage>

#include "lokhulp.h"
#include "mappen.h"

using namespace u_lok;
using testhulp::LokRijTest;

namespace {

// The record is made but not filled, so these are the values a fill starts from. It goes into los_
// at once, as the other tests' records do, so that a failing check does not lose it.
TEST_F(LokRijTest, ANewRecordHasItsInitialValuesAndIsNotAutomatic) {
  TLokRij* rij = MaakLokRij();
  ASSERT_NE(rij, nullptr);
  los_.push_back(rij);
  // A single false in the list means that making the record reports the automatic state once, and
  // as off.
  EXPECT_EQ(diensten_.automatisch, std::vector<bool>{false});
  EXPECT_FALSE(IsAutomatisch(rij));
  EXPECT_EQ(rij->StapMoment, u_tick::kNietGewapend);
  EXPECT_EQ(rij->WachtEinde, u_tick::kNietGewapend);
  // The largest signed 32-bit integer fits a double exactly, so comparing these two for equality
  // is sound.
  EXPECT_EQ(rij->RemWaarde, 2147483647.0);
  EXPECT_EQ(rij->WdqKmGrens, 2147483647.0);
  // Negative, so a distance that has not been filled in differs from a counter standing at 0.
  EXPECT_EQ(rij->Kilometers, -1.0);
  EXPECT_EQ(rij->TreinLengte, 999);
  EXPECT_EQ(rij->DoorrijStap, 999);
  EXPECT_EQ(rij->DoorrijVlaggen, (std::array<uint8_t, 8>{0, 0, 0, 0, 0, 255, 255, 0}));
  EXPECT_EQ(rij->RegelBytes, (std::array<uint8_t, 6>{0, 0, 0, 0, 255, 255}));
  EXPECT_EQ(rij->BewaardeLichtModus, 255);
  EXPECT_EQ(rij->NetwerkLokNr, -1);
  EXPECT_EQ(rij->StatusTekst, "Onderweg naar blok");
  EXPECT_TRUE(rij->EersteInit);
  EXPECT_TRUE(rij->Vooruit);
  EXPECT_TRUE(rij->Wijzig);
  EXPECT_TRUE(rij->GeenAutoStart);
  EXPECT_NE(rij->StopParameters, nullptr);
  EXPECT_TRUE(rij->Plaatje.isNull());
  EXPECT_FALSE(rij->WisDetectie);
}

// Both settings are read while the record is made, so each is set before its MaakLokRij. The
// system goes back to 0 for the second record, which leaves WisDetAll as the one cause of its
// mark.
TEST_F(LokRijTest, AllTrainsAreDetectedOnHccmOrWithTheSetting) {
  u_varia::DigitaalSysteem = 3;
  std::unique_ptr<TLokRij> hccm(MaakLokRij());
  u_varia::DigitaalSysteem = 0;
  u_varia::WisDetAll = true;
  std::unique_ptr<TLokRij> instelling(MaakLokRij());
  EXPECT_TRUE(hccm->WisDetectie);
  EXPECT_TRUE(instelling->WisDetectie);
}

// The numbers differ from each other within each group of related fields, so a value copied into a
// neighbouring field fails the test.
TEST_F(LokRijTest, FillingCopiesTheLocomotiveRecord) {
  u_varfil::TFileLoko* loko = NieuweLok("Koploper", 12, 14);
  loko->startsnlhd = 2;
  loko->leerremmen = false;
  loko->loclengte = 2345;
  loko->lengteopschijf = 2200;
  loko->vertragingdec = 1500;
  loko->richtdraai = true;
  loko->andersom = true;
  loko->elektrisch = true;
  loko->treinstel = true;
  loko->TreinLengte = 1200;
  loko->minsnlhdvo = 3, loko->gemsnlhdvo = 6, loko->maxsnlhdvo = 9;
  loko->minsnlhdac = 2, loko->gemsnlhdac = 5, loko->maxsnlhdac = 8;
  loko->Kilometers = 321.5;
  loko->GeredenTijd = 7;
  loko->ExtraGetal = 4;
  loko->stapid = "DCC28";
  loko->Dienstregeling = "3, 7,,9";
  TLokRij* rij = Vul(loko);
  ASSERT_NE(rij, nullptr);

  EXPECT_EQ(rij->LokId, loko->id);
  EXPECT_EQ(rij->DecoderAdres, 12);
  EXPECT_EQ(rij->DecoderAdres2, 14);
  EXPECT_EQ(rij->StartStap, 2);
  EXPECT_FALSE(rij->LeerRemmen);
  EXPECT_EQ(rij->LengteLoc, 2345);
  // The generally named fields take unrelated settings: LokWaarde2 the lengteopschijf (2200),
  // LokWaarde the vertragingdec (1500), LokData1 the richtdraai and LokData3 the andersom.
  // LokData2, which the model reads as the mark of a fixed length, stays 0 because nothing here
  // sets it.
  EXPECT_EQ(rij->LokWaarde2, 2200);
  EXPECT_EQ(rij->LokWaarde, 1500);
  EXPECT_EQ(rij->LokData1, 1);
  EXPECT_EQ(rij->LokData2, 0);
  EXPECT_EQ(rij->LokData3, 1);
  EXPECT_TRUE(rij->Elektrisch);
  EXPECT_TRUE(rij->TreinStel);
  EXPECT_EQ(rij->TreinLengte, 999);  // 1000 or more: unknown
  EXPECT_EQ(rij->StapMin, 3);
  EXPECT_EQ(rij->StapMax, 9);
  EXPECT_EQ(rij->StapGemAc, 5);
  EXPECT_EQ(rij->StapMaxAc, 8);
  EXPECT_EQ(rij->Kilometers, 321.5);
  // Both distances start from the same stored reading, so their difference is 0 right after the
  // first fill.
  EXPECT_EQ(rij->KilometersStart, 321.5);
  EXPECT_EQ(rij->Teller2, 7);
  EXPECT_EQ(rij->Teller0, 0);  // made 0 when negative
  EXPECT_EQ(rij->LokTeller, 4);
  EXPECT_EQ(rij->Protocol, "DCC28");
  EXPECT_EQ(rij->Naam, "Koploper");
  EXPECT_EQ(rij->KorteNaam, "Koploper");
  EXPECT_EQ(rij->KorteNaamR, "  Koploper");
  EXPECT_EQ(rij->NaamAdres, "(12) Koploper");
  // The text "3, 7,,9" is split at the commas; the space before 7 is dropped and the empty part
  // between the two commas gives no entry, which leaves three.
  EXPECT_EQ(rij->Dienstregelingen, (std::vector<std::string>{"3", "7", "9"}));
  // A completed fill clears this mark, so a later LokRijInitData on the same record counts as a
  // refill and keeps the running values.
  EXPECT_FALSE(rij->EersteInit);
  EXPECT_EQ(GeefRijwindowNaam(rij), "f_lory_" + std::to_string(loko->id));
  EXPECT_EQ(diensten_.bouwBeperkingen, 1);
  EXPECT_EQ(diensten_.functieStanden, 1);
  EXPECT_EQ(mdi_.ververst, std::vector<TLokRij*>{rij});
}

// Refusal comes before the record is marked as filled: EersteInit stays true, so a later fill with
// a usable record is still treated as the first.
TEST_F(LokRijTest, AMissingOrInactiveRecordIsRefused) {
  u_varfil::TFileLoko* loko = NieuweLok("Rust", 5);
  loko->actief = false;
  std::unique_ptr<TLokRij> rij(MaakLokRij());
  EXPECT_FALSE(LokRijInitData(rij.get(), nullptr));
  EXPECT_FALSE(LokRijInitData(rij.get(), loko));
  EXPECT_TRUE(rij->EersteInit);
}

// Address 0 counts as no address. The setting has to be in place before Vul, since NaamAdres is
// composed during the fill.
TEST_F(LokRijTest, BlockSystemsShowALocomotiveWithoutAddressByItsShortName) {
  u_varia::BlokSysteem = true;
  TLokRij* zonder = Vul(NieuweLok("Analoog", 0));
  TLokRij* met = Vul(NieuweLok("Digitaal", 3));
  ASSERT_TRUE(zonder && met);
  EXPECT_EQ(zonder->NaamAdres, "Analoog");
  EXPECT_EQ(met->NaamAdres, "(3) Digitaal");
}

TEST_F(LokRijTest, ARefillKeepsTheRunningValuesAndTheStateOfRemainingFunctions) {
  u_varfil::TFileLoko* loko = NieuweLok("Terug", 8);
  loko->TreinLengte = 120;
  loko->Kilometers = 10;
  // Each function is a letter, the byte 1b and a value, with the byte ff between functions. The
  // literals are split because a hex escape takes in every hex digit that follows: "\x1b0" or
  // "\xffB" would be read as one oversized character.
  loko->func = "A\x1b" "0\xff" "B\x1b" "0";
  TLokRij* rij = Vul(loko);
  ASSERT_NE(rij, nullptr);
  // These stand for changes made while running. They differ from both the first file values (10
  // and 120) and the later ones (99 and 150), so the checks show which source won.
  rij->Kilometers = 55;
  rij->TreinLengte = 300;
  ZoekFunctie(rij, "A")->Aan = true;
  ZoekFunctie(rij, "A")->RichtingKeuze = 2;
  ZoekFunctie(rij, "B")->Aan = true;

  loko->Kilometers = 99;
  loko->TreinLengte = 150;
  loko->func = "A\x1b" "0\xff" "C\x1b" "0";
  ASSERT_TRUE(LokRijInitData(rij, loko));

  EXPECT_EQ(rij->Kilometers, 55);
  EXPECT_EQ(rij->TreinLengte, 300);
  ASSERT_NE(ZoekFunctie(rij, "A"), nullptr);
  EXPECT_TRUE(ZoekFunctie(rij, "A")->Aan);
  // The test switches on Aan but never AanGemeld, so this value is set by the refill for a
  // function that is kept and on.
  EXPECT_TRUE(ZoekFunctie(rij, "A")->AanGemeld);
  EXPECT_EQ(ZoekFunctie(rij, "A")->RichtingKeuze, 2);
  // B is gone from the new text, so it disappears although it was on; C is new and starts off
  // rather than taking over a state.
  EXPECT_EQ(ZoekFunctie(rij, "B"), nullptr);
  EXPECT_FALSE(ZoekFunctie(rij, "C")->Aan);
}

TEST_F(LokRijTest, TheSpeedTableIsTakenOnlyInKmhModeOrForAnalogueDinamo) {
  struct Geval {
    bool ijk;
    uint8_t systeem;
    std::string protocol;
    bool tabel;
  };
  // The last two cases share system 7 and differ in the protocol alone, so it is "DA" that brings
  // in the table without km/h mode.
  const Geval gevallen[] = {
      {true, 0, "", true}, {false, 0, "", false}, {false, 7, "DA", true}, {false, 7, "DD", false}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(std::to_string(g.systeem) + g.protocol);
    u_varia::DigitaalSysteem = g.systeem;
    u_varfil::TFileLoko* loko = NieuweLok("Snel", 20);
    loko->ijksnelheid = g.ijk;
    loko->stapid = g.protocol;
    // The file's table has no entry for step 0, so entry i lands on step i + 1: entry 0 (10) on
    // step 1 and entry 30 (40) on step 31, while step 0 stays 0.
    for (size_t i = 0; i < loko->snelheid.size(); ++i) loko->snelheid[i] = static_cast<uint16_t>(10 + i);
    TLokRij* rij = Vul(loko);
    ASSERT_NE(rij, nullptr);
    EXPECT_EQ(rij->SnelheidsModus, g.ijk ? 1 : 2);
    EXPECT_EQ(rij->Snelheid[0], 0);
    EXPECT_EQ(rij->Snelheid[1], g.tabel ? 10 : 0);
    EXPECT_EQ(rij->Snelheid[31], g.tabel ? 40 : 0);
    // The record is freed here, so its pointer must leave los_ too; otherwise the list would keep
    // a dangling pointer.
    VernietigLokRij(los_.back());
    los_.pop_back();
  }
}

TEST_F(LokRijTest, KmhModeTakesTheTopStepsFromTheMaximumSpeeds) {
  u_varfil::TFileLoko* loko = NieuweLok("Ijk", 21);
  loko->ijksnelheid = true;
  loko->maxsnelvo = 95;
  loko->maxsnelac = 40;
  // With the shift by one, step n stands for 10 * n km/h. For a maximum of 95 step 10 (100) is too
  // fast, so 9 is taken; for 40 step 4 matches exactly and is allowed.
  for (size_t i = 0; i < loko->snelheid.size(); ++i) loko->snelheid[i] = static_cast<uint16_t>(10 * (i + 1));
  TLokRij* rij = Vul(loko);
  ASSERT_NE(rij, nullptr);
  EXPECT_EQ(diensten_.controleerSnelheden, 1);
  EXPECT_EQ(rij->MaxStap, 9);    // 90 km/h, not above 95
  EXPECT_EQ(rij->MaxStapAc, 4);  // 40 km/h exactly
  EXPECT_EQ(rij->StapTijden[0][1], 0);  // no step times in km/h mode
}

TEST_F(LokRijTest, EachCommandStationKindSetsItsOwnMarks) {
  struct Geval {
    uint8_t systeem;
    bool lnControle;
    bool lenz, controleer, ecos;
  };
  // System 13 appears with the setting on and off, and ControleerStap follows it. Systems 6 and 15
  // are tried with the setting on alone, so this test does not tell whether they depend on it.
  const Geval gevallen[] = {{4, true, true, false, false},  {6, true, false, true, false},
                            {10, true, false, false, true}, {13, true, false, true, false},
                            {13, false, false, false, false}, {15, true, false, true, false},
                            {0, true, false, false, false}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(int(g.systeem));
    u_varia::DigitaalSysteem = g.systeem;
    u_varia::LnControleStap = g.lnControle;
    u_varfil::TFileLoko* loko = NieuweLok("Soort", 30);
    // Both ids are given in every case, so a 0 in the run record means the fill left them out for
    // that system, not that the file had none.
    loko->ecosid = 1001;
    loko->EcosIdExtra = 1002;
    TLokRij* rij = Vul(loko);
    ASSERT_NE(rij, nullptr);
    EXPECT_EQ(rij->LenzVlag, g.lenz);
    EXPECT_EQ(rij->Zenden, g.lenz);
    EXPECT_EQ(rij->ControleerStap, g.controleer);
    EXPECT_EQ(rij->EcosId, g.ecos ? 1001 : 0);
    EXPECT_EQ(rij->EcosId2, g.ecos ? 1002 : 0);
    EXPECT_EQ(rij->CentraleMoment, u_tick::kNietGewapend);
    VernietigLokRij(los_.back());
    los_.pop_back();
  }
}

// Both records are filled under the same system and version, so the presence of a protocol is the
// one thing that can set the mark.
TEST_F(LokRijTest, NewerDinamoMarksAProtocolAsChanged) {
  u_varia::DigitaalSysteem = 7;
  u_varia::DinVersie = 30;
  u_varfil::TFileLoko* met = NieuweLok("Met", 31);
  met->stapid = "DD";
  u_varfil::TFileLoko* zonder = NieuweLok("Zonder", 32);
  zonder->stapid.clear();  // the reader gives DINAMO records "DA"
  TLokRij* a = Vul(met);
  TLokRij* b = Vul(zonder);
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->ProtocolGewijzigd);
  EXPECT_FALSE(b->ProtocolGewijzigd);
}

TEST_F(LokRijTest, LightFlagsSetTheLightModeAndLetters) {
  u_varfil::TFileLoko* geen = NieuweLok("Donker", 40);
  geen->lichtaansturen = false;
  geen->telex = false;
  u_varfil::TFileLoko* telex = NieuweLok("Telex", 41);
  telex->lichtaansturen = false;
  telex->telex = true;
  // A train set is marked here as well, and TrekDuw is still expected to be false.
  telex->treinstel = true;
  TLokRij* a = Vul(geen);
  TLokRij* b = Vul(telex);
  ASSERT_TRUE(a && b);
  // Without light control and without telex there is no light letter and the mode is 3. With telex
  // on, the mode is 0 and both letters are "0", even though light control is off.
  EXPECT_EQ(a->LichtModus, 3);
  EXPECT_FALSE(a->LichtStand);
  EXPECT_EQ(a->LichtLetters[0], "");
  EXPECT_EQ(b->LichtModus, 0);
  EXPECT_EQ(b->LichtLetters[0], "0");
  EXPECT_EQ(b->LichtLetters[1], "0");
  EXPECT_FALSE(b->TrekDuw);
}

TEST_F(LokRijTest, AReportedLightOnATelexOutputIsPlannedOff) {
  u_varfil::TFileLoko* loko = NieuweLok("Koppel", 42);
  loko->telex = true;
  TLokRij* rij = Vul(loko);
  ASSERT_NE(rij, nullptr);
  EXPECT_TRUE(diensten_.gepland.empty());
  // The first fill planned nothing because no light was reported yet. With the light reported, the
  // refill plans one action, in which the TelExTime of 3 appears as 3000.
  rij->LichtGemeld = true;
  u_varia::TelExTime = 3;
  ASSERT_TRUE(LokRijInitData(rij, loko));
  EXPECT_EQ(diensten_.gepland, std::vector<std::string>{"0u<3000>"});
}

TEST_F(LokRijTest, AChangedTrainTypeReSortsTheRunRecords) {
  u_varfil::TFileLoko* loko = NieuweLok("Type", 50);
  loko->TypeID = 4;
  TLokRij* rij = Vul(loko);
  ASSERT_NE(rij, nullptr);
  EXPECT_EQ(mdi_.gesorteerd, 0);  // the first type is no change
  ASSERT_TRUE(LokRijInitData(rij, loko));
  EXPECT_EQ(mdi_.gesorteerd, 0);
  loko->TypeID = 6;
  ASSERT_TRUE(LokRijInitData(rij, loko));
  EXPECT_EQ(mdi_.gesorteerd, 1);
  EXPECT_EQ(rij->TreintypeLok, 6);
  // The type is passed on at every fill, also when unchanged, whereas sorting happens once, at the
  // step from 4 to 6.
  EXPECT_EQ(diensten_.treintypes, (std::vector<int32_t>{4, 4, 6}));
}

TEST_F(LokRijTest, FixedRoutesAreTakenWhenKnownAndOpenToTheLocomotive) {
  u_varfil::TFileLoko* loko = NieuweLok("Route", 60);
  u_varfil::TFileDvhe* alle = u_varfil::LeesDvhe("");
  u_varfil::TFileDvhe* voorMij = u_varfil::LeesDvhe("");
  voorMij->vooralle = false;
  voorMij->alleenvoor = "1," + std::to_string(loko->id);
  u_varfil::TFileDvhe* voorAnder = u_varfil::LeesDvhe("");
  voorAnder->vooralle = false;
  voorAnder->alleenvoor = std::to_string(loko->id + 1);
  // Four ids go in and two come out: 9999 has no record and voorAnder is open to another
  // locomotive alone. The order of the text is kept, so voorMij moves up to index 1.
  loko->TreinRouteVst = std::to_string(alle->id) + ",9999," + std::to_string(voorAnder->id) + "," +
                        std::to_string(voorMij->id);
  TLokRij* rij = Vul(loko);
  ASSERT_NE(rij, nullptr);
  ASSERT_EQ(rij->VasteRoutes.size(), 2u);
  EXPECT_EQ(rij->VasteRoutes[0].Id, std::to_string(alle->id));
  // The entry points at the route record itself, not at a copy.
  EXPECT_EQ(rij->VasteRoutes[0].Route, alle);
  EXPECT_EQ(rij->VasteRoutes[1].Route, voorMij);
}

TEST_F(LokRijTest, LogicalActionsWatchingALocomotiveGetItsRecordOnceAndLoseItWhenFreed) {
  u_varfil::TFileLoko* loko = NieuweLok("Bewaakt", 70);
  const std::string id = std::to_string(loko->id);
  struct Regel {
    uint8_t soort;
    std::string lokken;
    bool bewaakt;
  };
  // Kinds 1, 9, 16 and 43 watch the locomotives they name, also when the id is one of several in
  // the list; kinds 10 and 0 do not. The last rule has a watching kind but names another
  // locomotive.
  const Regel regels[] = {{1, id, true},       {9, "5," + id, true}, {16, id, true}, {43, id, true},
                          {10, id, false},     {0, id, false},       {1, "5", false}};
  std::vector<int32_t> ids;
  for (const Regel& r : regels) {
    u_varfil::TFileAclo* aclo = u_varfil::LeesAclo("");
    aclo->actie = r.soort;
    aclo->locomotief = r.lokken;
    ids.push_back(aclo->id);
  }
  // The actions must exist before this fill, because filling is what enters the record in their
  // lists.
  TLokRij* rij = Vul(loko);
  ASSERT_NE(rij, nullptr);
  ASSERT_TRUE(LokRijInitData(rij, loko));  // a refill adds nothing twice
  for (size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& lokken = GeefBewaakteLokken(ids[i]);
    // Comparing the whole list also catches a second entry left by the refill.
    EXPECT_EQ(lokken, regels[i].bewaakt ? std::vector<TLokRij*>{rij} : std::vector<TLokRij*>{});
  }
  // Freeing has to take the record out of the watch lists, or the actions would keep pointers to
  // freed memory.
  VernietigLokRij(rij);
  los_.clear();
  for (int32_t aclo : ids) EXPECT_TRUE(GeefBewaakteLokken(aclo).empty());
}

TEST_F(LokRijTest, FreeingDetachesTheHandControllerAndTheFeedbackModules) {
  TLokRij* rij = MaakLokRij();
  // One part of each owned kind is added, so that freeing runs with these members filled and not
  // just on an empty record.
  rij->Functies.emplace("A", std::make_unique<TLokFunc>());
  rij->UitFuncties.emplace_back("*", std::make_unique<TUitFunctie>());
  rij->PendingActies.push_back(std::make_unique<TDvreActie>());
  rij->VasteRouteStappen = std::make_unique<u_varfil::TDvreLijst>(3);
  rij->EigenObject = std::make_unique<TLokObject>();
  VernietigLokRij(rij);
  EXPECT_EQ(diensten_.ontkoppeld, 1);
  // The record is gone by now; the pointer serves as an address to compare and is not followed.
  EXPECT_EQ(blokDiensten_.vergeten, std::vector<TLokRij*>{rij});
  VernietigLokRij(nullptr);  // nothing to free
}

TEST_F(LokRijTest, APictureIsLoadedWhenItsFileExists) {
  // Width and height differ, so swapping them would show in the size check.
  QImage beeld(4, 3, QImage::Format_RGB32);
  beeld.fill(Qt::red);
  ASSERT_TRUE(beeld.save(QString::fromStdString(map_.Pad() + "lok.png")));
  u_varfil::TFileLoko* loko = NieuweLok("Beeld", 80);
  loko->picture = "lok.png";
  TLokRij* rij = Vul(loko);
  ASSERT_NE(rij, nullptr);
  EXPECT_EQ(rij->PlaatjePad, map_.Pad() + "lok.png");
  EXPECT_EQ(rij->Plaatje.size(), QSize(4, 3));

  loko->picture = "weg.png";
  // A refill with a missing file clears both path and picture, so the previous image does not stay
  // on show.
  ASSERT_TRUE(LokRijInitData(rij, loko));
  EXPECT_EQ(rij->PlaatjePad, "");
  EXPECT_TRUE(rij->Plaatje.isNull());
}

// A name beginning with ".\" lies in the open database's folder, found in
// any letter case. Only the file shown is looked up: the record keeps the
// name as stored, so writing it back (as closing does) changes nothing.
TEST_F(LokRijTest, ARelativePictureIsShownFromTheDatabaseFolderAndKeepsItsName) {
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Map() + "Plaatjes")));
  QImage beeld(4, 3, QImage::Format_RGB32);
  beeld.fill(Qt::blue);
  ASSERT_TRUE(beeld.save(QString::fromStdString(Map() + "Plaatjes/Arend.png")));
  u_varfil::TFileLoko* loko = NieuweLok("Demo", 81);
  // The stored name uses backslashes and lower case, while the folder and file on disk have
  // capitals. On a case-sensitive file system it is found by matching the names, not by opening
  // the path as written.
  loko->picture = ".\\plaatjes\\arend.png";
  TLokRij* rij = Vul(loko);
  ASSERT_NE(rij, nullptr);
  EXPECT_EQ(loko->picture, ".\\plaatjes\\arend.png");
  // The path holds the spelling found on disk, with forward slashes.
  EXPECT_EQ(rij->PlaatjePad, Map() + "Plaatjes/Arend.png");
  EXPECT_EQ(rij->Plaatje.size(), QSize(4, 3));

  // The folder exists but the file does not: the shown path and picture become empty, and the
  // stored name is still left alone.
  loko->picture = ".\\plaatjes\\weg.png";
  ASSERT_TRUE(LokRijInitData(rij, loko));
  EXPECT_EQ(loko->picture, ".\\plaatjes\\weg.png");
  EXPECT_EQ(rij->PlaatjePad, "");
  EXPECT_TRUE(rij->Plaatje.isNull());
}

}  // namespace

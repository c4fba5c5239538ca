// The signal-types window on the small signal database: commit checks in
// their order, the stored line, generated types, picture codes that do not
// read, deletion refusals, the picture chooser across its own event loop and
// the blink tick in the main window's area.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>

#include "../blocks/tabelmdi.h"
#include "Sein.h"
#include "seinhulp.h"
#include "u_f_seke.h"
#include "u_f_sein.h"

using u_f_sein::Tf_sein;
namespace ci = u_f_childini;

namespace {

class SeinVenster : public SeinDatabaseTest {
 protected:
  void SetUp() override {
    SeinDatabaseTest::SetUp();
    if (HasFatalFailure()) return;
    Maak();
  }
  void TearDown() override {
    delete w.data();
    SeinDatabaseTest::TearDown();
  }
  void Maak() {
    delete w.data();
    w = new Tf_sein(nullptr, nullptr);
    w->ZetLijst(u_varfil::LijstSein.get());
  }
  // Shows the record of that id (as a click on its line).
  void Toon(int32_t id) {
    for (int i = 0; i < w->lst_records->count(); ++i) {
      auto* r = reinterpret_cast<u_varfil::TFileSein*>(w->lst_records->item(i)->data(Qt::UserRole).value<quintptr>());
      if (r && r->id == id) {
        w->lst_records->setCurrentRow(i);
        w->lst_recordsClick();
        return;
      }
    }
    ADD_FAILURE() << "geen sein " << id;
  }
  void Bewerk(int32_t id) {
    Toon(id);
    w->ZetStatus(ci::kStatusWijzigen);
  }
  // Chooses an aspect in a row as the operator does (0: "N.v.t.").
  void Kies(int rij, int32_t id) {
    int item = 0;
    for (size_t k = 0; k < w->StandIds.size(); ++k)
      if (w->StandIds[k] == id) item = static_cast<int>(k) + 1;
    ASSERT_TRUE(id == 0 || item > 0) << "stand " << id << " niet in de lijst";
    w->cmb_seinbeeld[static_cast<size_t>(rij)]->setCurrentIndex(item);
  }
  bool Verwerk() {
    vanger.berichten.clear();
    w->ZetStatus(ci::kStatusVerwerken);
    return w->Status == ci::kStatusBladeren;
  }
  QPointer<Tf_sein> w;
};

TEST_F(SeinVenster, CommitChecksRunInTheirOrderAndRefuseWithTheirMessage) {
  struct Geval {
    const char* naam;
    std::function<void()> zet;
    const char* melding;  // "" when the commit goes through
  };
  const Geval gevallen[] = {
      {"lege omschrijving", [&] { w->edi_oms->setText("   "); }, "Ingave omschrijving verplicht!"},
      {"geen plaatje voor het baanontwerp",
       [&] { w->rbt_baanont[0]->setChecked(false); },
       "Er is niet aangegeven welk plaatje in baanontwerp getoond moet worden."},
      {"stand dubbel", [&] { Kies(3, 1); }, "Een seinstand mag slechts 1 keer voorkomen!"},
      {"richtingaanwijzer aangevinkt",
       [&] { w->chk_vertakking->setChecked(true); },
       "Seinstand \"Rood\" is niet geldig bij een \"richtingaanwijzer\"!"},
      {"stand van een richtingaanwijzer",
       [&] { Kies(3, 5); },
       "Seinstand \"Richtingaanwijzer: uit\" is alleen geldig bij een \"richtingaanwijzer\"!"},
      {"twee keer stoppen", [&] { Kies(3, 6); }, "Er zijn meerdere stand 'onveilig' ingevoerd!"},
      {"geen stoppen",
       [&] {
         w->rbt_opschermClick(1);
         Kies(0, 0);
       },
       "Er is geen stand 'onveilig' ingevoerd!"},
      {"twee keer beperkt", [&] { Kies(3, 7); }, "Er zijn meerdere standen 'beperkt' ingevoerd!"},
      {"twee keer veilig", [&] { Kies(3, 8); }, "Er zijn meerdere standen 'veilig' ingevoerd!"},
      {"in orde", [] {}, ""},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Bewerk(2);
    g.zet();
    const bool verwerkt = Verwerk();
    if (*g.melding) {
      EXPECT_FALSE(verwerkt);
      EXPECT_TRUE(vanger.Bevat(g.melding)) << vanger.Teksten();
      EXPECT_EQ(w->Status, ci::kStatusWijzigen);
      w->ZetStatus(ci::kStatusAnnuleren);
    } else {
      EXPECT_TRUE(verwerkt) << vanger.Teksten();
    }
    // A refused commit leaves the stored record as it was.
    EXPECT_EQ(SeinType(2)->oms, "Blok NL");
    EXPECT_EQ(SeinType(2)->seinbeeld[3], 0);
  }
}

TEST_F(SeinVenster, ShuntingAndFrenchLimitedAspectsDoNotCountAsSecondLimitedAspect) {
  struct Geval {
    const char* naam;
    uint8_t stelsel;
    std::vector<std::pair<int32_t, int>> rijen;  // aspect, speed
    const char* melding;
    bool verwerkt;
  };
  const Geval gevallen[] = {
      {"Sh1 naast Hp2", 1, {{22, 0}, {21, 0}, {23, 0}}, "", true},
      {"twee keer geel zonder snelheid", 2, {{11, 0}, {12, 0}, {14, 0}, {13, 0}},
       "Er zijn meerdere standen 'beperkt' ingevoerd!", false},
      {"geel knipper vanaf 30", 2, {{11, 0}, {12, 0}, {14, 30}, {13, 0}}, "", true},
      // Only limited aspects with a speed and no clear one: a warning with two
      // rows in use, an error from three rows on.
      {"waarschuwing bij twee rijen", 2, {{11, 0}, {14, 30}}, "Er is geen stand 'beperkt' of 'veilig' ingevoerd!", true},
      {"fout bij drie rijen", 2, {{11, 0}, {14, 30}, {15, 0}}, "Er is geen stand 'beperkt' of 'veilig' ingevoerd!",
       false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    w->ZetStatus(ci::kStatusNieuw);
    w->edi_oms->setText("Nieuw sein");
    w->cmb_seinstelsel->setCurrentIndex(g.stelsel);
    for (size_t i = 0; i < g.rijen.size(); ++i) {
      Kies(static_cast<int>(i), g.rijen[i].first);
      w->spn_van[i]->setValue(g.rijen[i].second);
    }
    w->rbt_opschermClick(0);
    EXPECT_EQ(Verwerk(), g.verwerkt) << vanger.Teksten();
    if (*g.melding) {
      EXPECT_TRUE(vanger.Bevat(g.melding)) << vanger.Teksten();
      if (std::string(g.melding).find("'beperkt' of 'veilig'") != std::string::npos)
        EXPECT_EQ(vanger.berichten.back().soort,
                  g.verwerkt ? platform::BerichtSoort::Waarschuwing : platform::BerichtSoort::Fout);
    } else {
      EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
    }
    if (!g.verwerkt) w->ZetStatus(ci::kStatusAnnuleren);
  }
}

TEST_F(SeinVenster, CommittedRecordIsWrittenAsOneLineAndReadBack) {
  w->ZetStatus(ci::kStatusNieuw);
  const int32_t id = w->Sein()->id;
  w->edi_oms->setText("Uitrit");
  EXPECT_EQ(w->cmb_seinstelsel->currentIndex(), 0);  // a new record holds no system
  Kies(0, 1);
  Kies(1, 2);
  w->rbt_opschermClick(1);
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  // A new record reads as the present format: control "1 adres".
  std::string verwacht = "SEIN" + std::to_string(id) + "\tUitrit\t1\t1\tFALSE\t1\t0\tFALSE\t1\t2\t0\t0\t0\t0\t0\t0\t";
  for (int i = 0; i < 8; ++i) verwacht += "N2BRO\t";
  for (int i = 0; i < 16; ++i) verwacht += "0\t";
  for (int i = 0; i < 8; ++i) verwacht += "FALSE\t";
  verwacht += "0\t0\t0\t0\t";
  for (int i = 0; i < 4; ++i) verwacht += "N2BRO\t";
  for (int i = 0; i < 8; ++i) verwacht += "0\t";
  for (int i = 0; i < 4; ++i) verwacht += "FALSE\t";
  verwacht += "0\tFALSE\t";
  EXPECT_EQ(SeinBestandRegel("SEIN" + std::to_string(id)), verwacht);

  // Read again from the file: the record is there as written.
  delete w.data();
  u_varfil::LeesAlleFiles();
  const u_varfil::TFileSein* r = SeinType(id);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->oms, "Uitrit");
  EXPECT_EQ(r->baanont, 1);
  EXPECT_EQ(r->seinbeeld[1], 2);
}

TEST_F(SeinVenster, FailedWriteKeepsTheStoredValuesAndTheEdit) {
  Bewerk(2);
  w->edi_oms->setText("Blok gewijzigd");
  Kies(2, 0);
  const std::string regel = SeinBestandRegel("SEIN2");
  platform::ForceerSchrijfFout(platform::SchrijfStap::Openen);
  EXPECT_FALSE(Verwerk());
  EXPECT_EQ(w->Status, ci::kStatusWijzigen);
  EXPECT_EQ(SeinType(2)->oms, "Blok NL");
  EXPECT_EQ(SeinType(2)->seinbeeld[2], 3);
  EXPECT_EQ(SeinBestandRegel("SEIN2"), regel);
  // The input is still there; the next try stores it.
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  EXPECT_EQ(SeinType(2)->oms, "Blok gewijzigd");
  EXPECT_EQ(SeinType(2)->seinbeeld[2], 0);
  EXPECT_NE(SeinBestandRegel("SEIN2").find("Blok gewijzigd"), std::string::npos);
}

TEST_F(SeinVenster, GeneratedTypeKeepsItsAspectsAndItsCopyDoesNot) {
  Bewerk(3);
  EXPECT_TRUE(w->edi_oms->isEnabled());
  EXPECT_FALSE(w->chk_vertakking->isEnabled());
  EXPECT_FALSE(w->cmb_seinstelsel->isEnabled());
  EXPECT_FALSE(w->cmb_seinbeeld[0]->isEnabled());
  EXPECT_FALSE(w->cmb_vorig[0]->isEnabled());
  EXPECT_TRUE(w->but_beeld[0]->isEnabled());
  EXPECT_TRUE(w->rbt_baanont[0]->isEnabled());
  EXPECT_TRUE(w->chk_vertakking->isChecked());
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  const u_varfil::TFileSein* r = SeinType(3);
  EXPECT_TRUE(r->gegenereerd);
  EXPECT_EQ(r->seinbeeld[0], 5);
  EXPECT_EQ(r->vorig[0], 0);
  // In test mode the aspects of a generated type are editable.
  u_varia::TestModus = true;
  Bewerk(3);
  EXPECT_TRUE(w->cmb_seinbeeld[0]->isEnabled());
  EXPECT_TRUE(w->cmb_vorig[0]->isEnabled());
  EXPECT_FALSE(w->chk_vertakking->isEnabled());
  w->ZetStatus(ci::kStatusAnnuleren);
  u_varia::TestModus = false;

  // A copy is the user's own: editable and deletable.
  Toon(3);
  w->ZetStatus(ci::kStatusKopie);
  EXPECT_FALSE(w->Sein()->gegenereerd);
  EXPECT_TRUE(w->chk_vertakking->isEnabled());
  EXPECT_TRUE(w->cmb_seinbeeld[0]->isEnabled());
  w->edi_oms->setText("Eigen koeienkop");
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  const int32_t kopie = w->Sein()->id;
  w->ZetStatus(ci::kStatusVerwijderen);
  EXPECT_EQ(SeinType(kopie), nullptr);
  EXPECT_EQ(SeinBestandRegel("SEIN" + std::to_string(kopie)), "");
}

TEST_F(SeinVenster, RowsKeepTheirOwnPictureCodes) {
  // Rows 3 to 7 of a freshly generated direction indicator have no picture
  // (read from the file they would hold the default): shown after another
  // type they neither show nor take over its picture.
  for (size_t i = 3; i < 8; ++i) SeinType(3)->plaatje[i].clear();
  Toon(2);
  Bewerk(3);
  for (int i = 3; i < 8; ++i) EXPECT_EQ(w->RijCode(i), "");
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  for (size_t i = 3; i < 8; ++i) EXPECT_EQ(SeinType(3)->plaatje[i], "") << i;

  // A code whose figure is no digit shows the neutral picture and stays stored.
  Bewerk(4);
  EXPECT_EQ(w->sei_plaat[0]->GeladenBeeld, "N2BRO");
  EXPECT_EQ(w->RijCode(0), "N8BGEX");
  ASSERT_TRUE(Verwerk()) << vanger.Teksten();
  EXPECT_EQ(SeinType(4)->plaatje[0], "N8BGEX");
}

TEST_F(SeinVenster, OtherSystemShowsTheStoredRowsAsNotApplicable) {
  Bewerk(2);
  EXPECT_EQ(w->cmb_seinbeeld[0]->currentText(), "(N) Rood");
  w->cmb_seinstelsel->setCurrentIndex(2);
  EXPECT_EQ(w->cmb_seinbeeld[0]->currentIndex(), 0);
  EXPECT_EQ(w->cmb_seinbeeld[0]->count(), 6);  // "N.v.t." and the five French aspects
  EXPECT_FALSE(w->sei_plaat[0]->isVisibleTo(w));
  EXPECT_FALSE(w->but_beeld[0]->isEnabled());
  w->cmb_seinstelsel->setCurrentIndex(0);
  EXPECT_EQ(w->cmb_seinbeeld[0]->currentText(), "(N) Rood");
  // A row whose aspect goes loses its speed and free-track flag.
  Kies(2, 0);
  EXPECT_FALSE(w->sei_plaat[2]->isVisibleTo(w));
  EXPECT_EQ(w->cmb_vorig[2]->currentIndex(), -1);
  EXPECT_FALSE(w->chk_vrijebaan[2]->isChecked());
  EXPECT_FALSE(w->chk_vrijebaan[2]->isEnabled());
}

TEST_F(SeinVenster, DeletionIsRefusedForPlacedAndGeneratedTypes) {
  struct Geval {
    int32_t id;
    const char* melding;
  };
  const Geval gevallen[] = {
      {2, "Verwijderen niet toegestaan. Komt nog in het \nbaanoverzicht bij sein met nummer: 21!"},
      {3, "Dit sein is door Zorvalen gegenereerd en mag daarom niet worden verwijderd!"},
      {4, ""},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.id);
    Toon(g.id);
    vanger.berichten.clear();
    w->ZetStatus(ci::kStatusVerwijderen);
    if (*g.melding) {
      ASSERT_FALSE(vanger.berichten.empty());
      EXPECT_EQ(vanger.berichten.front().tekst, g.melding);
      EXPECT_EQ(vanger.berichten.front().soort, platform::BerichtSoort::Fout);
      EXPECT_NE(SeinType(g.id), nullptr);
    } else {
      EXPECT_EQ(SeinType(g.id), nullptr);
      EXPECT_EQ(SeinBestandRegel("SEIN4"), "");
    }
  }
}

TEST_F(SeinVenster, ChoosingAPictureHoldsOnlyForTheRecordStillInEdit) {
  Bewerk(2);
  w->ToonKiezer = [](u_f_seke::Tf_seke& k) {
    k.SeinMouseDown(k.Zoek("N3BGR"));
    return int(QDialog::Accepted);
  };
  w->KiesPlaatje(1, 0);
  EXPECT_EQ(w->RijCode(1), "N3BGR");
  EXPECT_EQ(w->sei_plaat[1]->GeladenBeeld, "N3BGR");

  // The edit ended while the chooser showed: nothing is taken.
  w->ToonKiezer = [this](u_f_seke::Tf_seke& k) {
    k.SeinMouseDown(k.Zoek("N2BGR"));
    w->ZetStatus(ci::kStatusAnnuleren);
    return int(QDialog::Accepted);
  };
  w->KiesPlaatje(1, 0);
  EXPECT_EQ(w->RijCode(1), "N3BGR0");

  // The window went while the chooser showed (a reload closed it).
  Bewerk(2);
  w->ToonKiezer = [this](u_f_seke::Tf_seke& k) {
    k.SeinMouseDown(k.Zoek("N2BGR"));
    delete w.data();
    return int(QDialog::Accepted);
  };
  w->KiesPlaatje(1, 0);
  EXPECT_TRUE(w.isNull());
}

TEST_F(SeinVenster, SemaphoreChooserRemembersTheBoardLetter) {
  Bewerk(2);
  EXPECT_EQ(w->BordesLetter, 'H');
  char gezien = 0;
  w->ToonKiezer = [&gezien](u_f_seke::Tf_seke& k) {
    auto& arm = dynamic_cast<u_f_seke::Tf_seke6&>(k);
    gezien = u_f_seke::Tf_seke6::kBordesLetters[arm.cmb_bordestype->currentIndex()];
    k.SeinMouseDown(k.Zoek("A0BF3"));
    return int(QDialog::Accepted);
  };
  w->KiesPlaatje(1, 5);
  EXPECT_EQ(gezien, 'H');
  EXPECT_EQ(w->BordesLetter, 'F');
  EXPECT_EQ(w->RijCode(1), "A0BF3");
}

TEST_F(SeinVenster, BlinkingPicturesBlinkInTheMainWindowsArea) {
  delete w.data();
  TabelMdi mdi;
  mdi.MaakMdiArea();
  w = new Tf_sein(mdi.MdiArea, &mdi);
  w->ZetLijst(u_varfil::LijstSein.get());
  Toon(2);
  ASSERT_FALSE(w->isWindow());
  Wissels::TSein* geel = w->sei_plaat[2];
  ASSERT_EQ(geel->BeeldCode, "N3BGE0K");
  // The main window's tick goes to the top-level widgets: the main window.
  platform::SendMessage(&mdi, Wissels::WM_SeinKnipper, 1);
  EXPECT_EQ(geel->GeladenBeeld, "N3B");
  platform::SendMessage(&mdi, Wissels::WM_SeinKnipper, 2);
  EXPECT_EQ(geel->GeladenBeeld, "N3BGE");
  delete w.data();
}

}  // namespace

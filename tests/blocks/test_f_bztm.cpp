// How the digital components are described in their list, per command
// station.
#include <gtest/gtest.h>

#include "u_f_bztm.h"
#include "u_systemen.h"
#include "u_varfil.h"
#include "u_varia.h"

namespace {

namespace s = u_systemen;

// Checks how digital components are described for different command stations, and how their window
// derives, checks and stores them. The first test feeds records from a table straight to
// GeefOmschrijving, which also depends on the global system and DINAMO version. The others use a
// fixture that sets the system, loads the database and opens the window, in that order. They
// choose a kind by its code, edit and commit, then compare the record, the list text, the messages
// and sometimes the files. The globals they change have to be put back, because later tests read
// them as well.
struct Onderdeel {
  const char* naam;
  uint8_t systeem;
  int dinVersie;
  const char* soort;
  uint16_t adres;
  // Goes into EersteNr. The printed range is worked out from this number, which can differ from
  // the address.
  uint16_t index;
  uint16_t aantal;
  bool lenz16;
  // Goes into par63via and decides the end of a Decoder63 text: "P" gives a parallel port, "O" an
  // OM32.
  const char* via;
  const char* tekst;
};

}  // namespace

TEST(DigitaleOnderdelen, DescriptionPerKindAndSystem) {
  // Both globals are overwritten for each row and put back after the loop. The loop has no fatal
  // assertion, so a failed row does not skip that.
  const uint8_t systeem = u_varia::DigitaalSysteem;
  const int din = u_varia::DinVersie;
  // A range starts at (index - 1) * size + 1. Index 3 with 8 inputs gives 17 to 24, index 2 with 6
  // outputs gives 7 to 12, and index 2 of a Decoder63, with 63 outputs, gives 64 to 126. Address
  // or index 0 has its own texts on some systems, such as the whole range 1 to 2048 on Massoth. A
  // kind the current station does not offer is still described, with "!! " in front.
  const Onderdeel gevallen[] = {
      {"Lenz feedback module 3", s::kLenz, 0, "BL", 3, 3, 0, false, "P", "0017 - 0024 (=bezetmelder)"},
      {"the same with 16 inputs", s::kLenz, 0, "BL", 3, 3, 0, true, "P", "0017 - 0032 (=bezetmelder)"},
      {"Lenz decoder of 4 outputs", s::kLenz, 0, "WL4", 3, 4, 0, false, "P", "0013 - 0016 (=wisseldecoder)"},
      {"Lenz decoder of 6 outputs", s::kLenz, 0, "WL6", 1, 2, 0, false, "P", "0007 - 0012 (=wisseldecoder)"},
      {"Massoth feedback, whole range", s::kMassoth, 0, "BMS", 0, 1, 0, false, "P", "Bezetmelder: --- (0001-2048)"},
      {"Massoth feedback module 5", s::kMassoth, 0, "BMS", 5, 5, 0, false, "P", "Bezetmelder: 005 (0033-0040)"},
      {"Massoth decoders, whole range", s::kMassoth, 0, "WMS", 0, 1, 0, false, "P", "Wisseldecoder: (0001-2048)"},
      {"SRCP Motorola decoders, no count", s::kSrcp, 0, "WO", 0, 1, 0, false, "P",
       "Wisseldecoders: 0 ==> nrs: 1 t/m 324 (Mot)"},
      {"SRCP DCC decoder", s::kSrcp, 0, "WD", 0, 1, 1, false, "P", "Wisseldecoder: 1 ==> nrs: 1 t/m 4 (Dcc)"},
      {"Ecos feedback modules", s::kEcos, 0, "BE", 0, 0, 3, false, "P", "Bezetmelders: 3"},
      {"Selectrix feedback", s::kSelectrix, 0, "B", 7, 0, 0, false, "P", "007 (= bezetmelder)"},
      {"Selectrix function decoder", s::kSelectrix, 0, "F", 12, 2, 0, false, "P", "012 (functie: 0009-0016)"},
      {"Decoder63 on a parallel port", s::kSelectrix, 0, "WP", 1, 2, 0, false, "P", "Dec63 (par): (0064-0126)  LPT1/0"},
      {"Decoder63 on an OM32", s::kSelectrix, 0, "WP", 3, 1, 0, false, "O", "Dec63 (par): (0001-0063)  OM32/3/0"},
      {"HCCM block card", s::kHccm, 0, "2BK", 5, 0, 0, false, "P", "005 (= 2BK)"},
      {"DINAMO 3 block card", s::kDinamo, 30, "DBA", 2, 2, 0, false, "P", "TM-H: blok 2 (=0009-0016)"},
      {"DINAMO 2.1 block card", s::kDinamo, 21, "DBA", 2, 2, 0, false, "P", "TM51: 2 (=009-016)"},
      {"DINAMO 2.1 virtual outputs", s::kDinamo, 21, "DBS", 0, 0, 0, false, "P", "RM51: (=uitgang 001 t/m 256)"},
      {"DINAMO output module", s::kDinamo, 30, "DOM16", 2, 2, 0, false, "P", "OM: 0017-0032"},
      {"HSI-88", s::kLenz, 0, "HS", 4, 0, 0, false, "P", "HSI-88 op com 4"},
      {"a kind the station does not offer", s::kLenz, 0, "B", 7, 0, 0, false, "P", "!! 007 (= bezetmelder)"},
  };
  for (const Onderdeel& g : gevallen) {
    SCOPED_TRACE(g.naam);
    u_varia::DigitaalSysteem = g.systeem;
    u_varia::DinVersie = g.dinVersie;
    u_varfil::TFileBztm r;
    r.Soort = g.soort;
    r.Nummer = g.adres;
    r.EersteNr = g.index;
    r.Aantal = g.aantal;
    r.Lenz16 = g.lenz16;
    r.par63via = g.via;
    EXPECT_EQ(u_f_bztm::GeefOmschrijving(r), g.tekst);
  }
  u_varia::DigitaalSysteem = systeem;
  u_varia::DinVersie = din;
}

// ---- The window ----------------------------------------------------------

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include "blokeditorhulp.h"
#include "inifile.h"

namespace {

namespace ci = u_f_childini;

class DigitaleOnderdelenVenster : public blokhulp::BlokEditorTest {
 protected:
  // A test may stop halfway through an edit, or with a window that refused to close. The window is
  // therefore put in the browsing state before VoorVrijgeven and the delete. The system is
  // restored once the window is gone.
  void TearDown() override {
    if (w) {
      w->Gereed = true;
      w->Status = ci::kStatusBladeren;
      w->VoorVrijgeven();
      delete w;
      w = nullptr;
    }
    u_varia::DigitaalSysteem = systeem_;
    BlokEditorTest::TearDown();
  }
  // The system is set before the database is loaded and the window is built, since the kinds
  // offered and the marking of foreign records depend on it. The reference returned is valid until
  // TearDown.
  u_f_bztm::Tf_bztm& Open(uint8_t Systeem) {
    u_varia::DigitaalSysteem = Systeem;
    Database();
    w = new u_f_bztm::Tf_bztm(nullptr, nullptr);
    w->ZetLijst(u_varfil::LijstBztm.get());
    w->Toon();
    QApplication::processEvents();
    return *w;
  }
  // Chooses a kind by its code; the position in Soorten is also the position in the combo box. An
  // unknown code fails the test but leaves only this helper, so the caller carries on.
  void Soort(const char* Code) {
    const auto it = std::find(w->Soorten.begin(), w->Soorten.end(), Code);
    ASSERT_NE(it, w->Soorten.end()) << Code;
    w->cmb_soort->setCurrentIndex(static_cast<int>(it - w->Soorten.begin()));
  }
  // Tells whether the commit was accepted, seen from the return to kStatusBladeren. The messages
  // then belong to this attempt alone.
  bool Verwerk() {
    vanger_->berichten.clear();
    w->ZetStatus(ci::kStatusVerwerken);
    return w->Status == ci::kStatusBladeren;
  }
  u_f_bztm::Tf_bztm* w = nullptr;
  const uint8_t systeem_ = u_varia::DigitaalSysteem;
};

}  // namespace

TEST_F(DigitaleOnderdelenVenster, LenzNumbersFollowTheAddress) {
  auto& v = Open(s::kLenz);
  v.ZetStatus(ci::kStatusNieuw);
  EXPECT_EQ(v.GeefSoort(), "BL");
  // Module 3 has two modules of 8 before it, so its first input is 2 * 8 + 1 = 17 and its last 24,
  // or 32 with 16 inputs.
  v.spn_nummer->setValue(3);
  EXPECT_EQ(v.spn_eerstenr->value(), 17);
  EXPECT_EQ(v.edt_totenmet->text(), "24");
  v.chk_lenz16->click();
  EXPECT_EQ(v.edt_totenmet->text(), "32");
  // Back to 8 inputs, so that the committed record is described as 17 to 24.
  v.chk_lenz16->click();
  ASSERT_TRUE(Verwerk()) << vanger_->Teksten();
  // The record stores the module number 3, while the field on screen shows the first input, 17.
  EXPECT_EQ(v.Onderdeel()->EersteNr, 3);
  EXPECT_EQ(v.lst_records->currentItem()->text().toStdString(), "0017 - 0024 (=bezetmelder)");
  v.ZetStatus(ci::kStatusNieuw);
  Soort("WL4");
  // With 4 outputs per decoder, decoder 3 starts at 2 * 4 + 1 = 13 and ends at 16.
  v.spn_nummer->setValue(3);
  EXPECT_EQ(v.spn_eerstenr->value(), 13);
  EXPECT_EQ(v.edt_totenmet->text(), "16");
  EXPECT_FALSE(v.spn_eerstenr->isEnabled());  // derived on Lenz
  v.ZetStatus(ci::kStatusAnnuleren);
}

TEST_F(DigitaleOnderdelenVenster, CommitChecks) {
  auto& v = Open(s::kMassoth);
  v.ZetStatus(ci::kStatusNieuw);
  Soort("BMS");
  // Address 0 stands for the whole range. This record stays in the list, and the two Massoth
  // refusals in the table below depend on it.
  v.spn_nummer->setValue(0);
  ASSERT_TRUE(Verwerk()) << vanger_->Teksten();
  EXPECT_EQ(v.lst_records->currentItem()->text().toStdString(), "Bezetmelder: --- (0001-2048)");
  struct Geval {
    const char* naam;
    std::function<void()> zet;
    const char* melding;  // nullptr: accepted
    QWidget* veld;
  } gevallen[] = {
      {"no kind", [&] { v.cmb_soort->setCurrentIndex(-1); }, "Type onderdeel moet nog worden gekozen!", v.cmb_soort},
      {"a second whole range",
       [&] {
         Soort("BMS");
         v.spn_nummer->setValue(0);
       },
       "Er mag slechts 1 bezetmelder met adres 0 (=1 t/m 2048) worden vastgelegd!", v.spn_nummer},
      {"a module beside the whole range",
       [&] {
         Soort("BMS");
         v.spn_nummer->setValue(5);
       },
       "Het is niet toegestaan om zowel de range (adres 0 (=1 t/m 2048)) als specifieke adressen te gebruiken",
       v.spn_nummer},
      {"HSI strings of 32",
       [&] {
         // 10 + 10 + 12 = 32, one more than is allowed. The accepted row further down has 11 in
         // the last field and so reaches exactly 31.
         Soort("HS");
         v.spn_nummer->setValue(1);
         v.spn_hsilinks->setValue(10);
         v.spn_hsimidden->setValue(10);
         v.spn_hsirechts->setValue(12);
       },
       "Het totaal van de S88 aansluitingen mag niet groter zijn dan 31!", v.spn_hsilinks},
      {"no HSI string", [&] { Soort("HS"); }, "Nog aangeven waar de S88 zijn aangesloten!", v.spn_hsilinks},
      {"HSI strings of 31",
       [&] {
         Soort("HS");
         v.spn_nummer->setValue(1);
         v.spn_hsilinks->setValue(10);
         v.spn_hsimidden->setValue(10);
         v.spn_hsirechts->setValue(11);
       },
       nullptr, nullptr},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    v.ZetStatus(ci::kStatusNieuw);
    g.zet();
    if (!g.melding) {
      EXPECT_TRUE(Verwerk()) << vanger_->Teksten();
      continue;
    }
    EXPECT_FALSE(Verwerk());
    // back() on an empty list is undefined, so the test has to stop here if no message came.
    ASSERT_FALSE(vanger_->berichten.empty());
    EXPECT_EQ(vanger_->berichten.back().tekst, g.melding);
    // The window is also expected to put the focus on the field that caused the refusal.
    EXPECT_EQ(v.focusWidget(), g.veld);
    // A refused commit leaves the window in edit mode; cancelling drops the edits before the next
    // row starts a new record.
    v.ZetStatus(ci::kStatusAnnuleren);
  }
}

TEST_F(DigitaleOnderdelenVenster, KindChangeResetsTheSeriesAndAMovedModuleMarksTheBlockFile) {
  auto& v = Open(s::kSelectrix);
  v.ZetStatus(ci::kStatusNieuw);
  Soort("WP");
  // Both the OM32 choice and the series belong to kind WP. They are given values other than the
  // defaults, so that the reset by the change to F can be seen.
  v.rbt_om32->click();
  v.spn_nummer->setValue(3);
  v.spn_decserie->setValue(2);
  Soort("F");
  EXPECT_EQ(v.spn_decserie->value(), 0);
  EXPECT_TRUE(v.rbt_parallel->isChecked());
  v.ZetStatus(ci::kStatusAnnuleren);

  // Moving feedback module 12 to 14 marks the block file for reconciling.
  v.ZoekRecord(1);
  v.ZetStatus(ci::kStatusWijzigen);
  v.spn_nummer->setValue(14);
  ASSERT_TRUE(Verwerk()) << vanger_->Teksten();
  EXPECT_TRUE(u_varia::IniFile->ReadBool("Conv", "bztmmut", false));
  // Closing the files and reading them again shows that the new number was written to disk and not
  // just changed in memory.
  u_varfil::SluitAlleFiles();
  u_varfil::LeesAlleFiles();
  EXPECT_EQ(u_varfil::ZoekRecord(1, u_varfil::LijstBztm)->Nummer, 14);
}

TEST_F(DigitaleOnderdelenVenster, RecordsOfAnotherStationAreMarkedAndQuestionedAtClosing) {
  // Function decoder 40 came from a Selectrix layout; the station is now a
  // Lenz (a plain feedback module shown there becomes a Lenz one).
  auto& v = Open(s::kLenz);
  EXPECT_EQ(v.lst_records->findItems("!! 040 (functie: 0001-0008)", Qt::MatchExactly).size(), 1);
  // The answer has to be queued before close, because the question is asked while close is
  // running.
  vanger_->antwoorden.push_back(platform::mrNo);
  v.close();
  EXPECT_TRUE(vanger_->Bevat("Er zijn nog onjuiste records. Wil je toch afsluiten?")) << vanger_->Teksten();
  EXPECT_TRUE(v.isVisible());  // No keeps it open
}

TEST_F(DigitaleOnderdelenVenster, AFailedWriteKeepsTheRecordAndTheDemoDatabaseRefuses) {
  auto& v = Open(s::kSelectrix);
  v.ZoekRecord(1);
  v.ZetStatus(ci::kStatusWijzigen);
  v.spn_nummer->setValue(30);
  // The forced failure is switched off right after the commit, so that later writes work normally.
  platform::ForceerSchrijfFout(platform::SchrijfStap::Openen);
  v.ZetStatus(ci::kStatusVerwerken);
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  // The failed commit leaves everything as it was: the window is still editing, the record keeps
  // 12 and the block file is not marked. Cancelling then brings 12 back into the field, which
  // still showed 30.
  EXPECT_EQ(v.Status, ci::kStatusWijzigen);
  EXPECT_EQ(v.Onderdeel()->Nummer, 12);
  EXPECT_FALSE(u_varia::IniFile->ReadBool("Conv", "bztmmut", false));
  v.ZetStatus(ci::kStatusAnnuleren);
  EXPECT_EQ(v.spn_nummer->value(), 12);

  u_varia::DemoDatabase = true;
  vanger_->berichten.clear();
  // The two questions are asked directly, without a change of status. Each one leaves its own
  // message.
  EXPECT_FALSE(v.MagWijzigen());
  EXPECT_FALSE(v.MagVerwijderen());
  EXPECT_TRUE(vanger_->Bevat("In demo database mogen geen records worden gewijzigd!"));
  EXPECT_TRUE(vanger_->Bevat("In demo database mogen geen records worden verwijderd!"));
  // This is a global as well, and the fixture does not restore it.
  u_varia::DemoDatabase = false;
}

TEST_F(DigitaleOnderdelenVenster, ALenzDecoderOfSixOutputsCountsAsFourElsewhere) {
  auto& v = Open(s::kSelectrix);
  u_varfil::TFileBztm* r = u_varfil::ZoekRecord(3, u_varfil::LijstBztm);
  r->Soort = "WL6";
  // Filling the list does more than show the records: it changes the kind in the record itself,
  // from WL6 to WL4. The text gets "!! " in front because a Selectrix station does not offer WL4
  // either.
  v.VulLijst();
  EXPECT_EQ(r->Soort, "WL4");
  EXPECT_EQ(v.lst_records->findItems("!! 0001 - 0004 (=wisseldecoder)", Qt::MatchExactly).size(), 1);
}

// "Instellingen per database": the controls and their keys, OK with nothing
// changed, the kind of change each key reports, the checks that keep the
// dialog open, the working copy of the per-system settings, ids carried
// across the dialog, failed writes, and the loco pictures moved to a common
// folder.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <filesystem>
#include <functional>

#include "insthulp.h"
#include "u_f_inst_intern.h"
#include "u_f_isub.h"
#include "u_varfil.h"
#include "veilig.h"

namespace {

namespace vi = u_varia;
using testhulp::InstDialoog;
using u_f_inst::Tf_inst;

// Walks the binding table and looks each control up by name through Besturing, so a renamed or
// removed control shows here under its own name instead of failing later in some other test.
TEST_F(InstDialoog, NineTabsAndEveryKeyedControlNamesAKeyOfTheReader) {
  Tf_inst& d = Open();
  // An ASSERT, because the loop below reads the text of nine tabs by position.
  ASSERT_EQ(d.pagecontrol1->count(), 9);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(d.pagecontrol1->tabText(i).toStdString(), u_f_inst::TabNamen[i]);
  for (const auto& b : u_f_inst::InstBindingen()) {
    EXPECT_NE(d.Besturing(b.Naam), nullptr) << b.Naam;
    // A binding without a section, or one marked Eigen, needs only its control. For the rest the
    // section and key must also be found by ZoekInstSleutel, so the table of the dialog and that
    // of the reader cannot drift apart.
    if (b.Sectie && !b.Eigen) {
      EXPECT_NE(u_f_inst::ZoekInstSleutel(b.Sectie, b.Sleutel), nullptr) << b.Naam << " " << b.Sleutel;
    }
  }
}

// Compares the whole text of the file before and after. Writing a default that was absent, or the
// same value in another notation, would therefore fail too.
TEST_F(InstDialoog, OkWithNothingChangedWritesNothingAndReportsNoChange) {
  const std::string voor = Inhoud();
  Tf_inst& d = Open();
  d.but_okeClick();
  EXPECT_EQ(d.ModalResult, platform::mrOk);
  EXPECT_EQ(Inhoud(), voor);
  EXPECT_TRUE(Vlaggen(d).empty()) << ::testing::PrintToString(Vlaggen(d));
  EXPECT_TRUE(vanger.berichten.empty()) << vanger.Teksten();
}

// The sub-dialog is accepted, yet its value may reach only d.Kopie. After reject() both the file
// and vi::Vertraag must be as they were before Open.
TEST_F(InstDialoog, CancelWritesNothingEvenAfterASubDialogChangedTheCopy) {
  const std::string voor = Inhoud();
  const int oud = vi::Vertraag;
  Tf_inst& d = Open();
  // but_digsys1Click calls this hook with the sub-dialog it made, so the hook must be set first.
  // It fills in the control, clicks OK and hands back the result of that click, with no window
  // waiting for a user.
  d.ToonSubdialoog = [](QDialog& s) {
    s.findChild<QSpinBox*>("spn_vertraag")->setValue(7);
    s.findChild<QPushButton*>("but_oke")->click();
    return s.result();
  };
  d.but_digsys1Click();
  EXPECT_EQ(d.Kopie.Vertraag, 7);
  d.reject();
  EXPECT_EQ(Inhoud(), voor);
  EXPECT_EQ(vi::Vertraag, oud);
}

// Each key: the change in the dialog, what the file then holds, the variable,
// and the one kind of change it reports.
TEST_F(InstDialoog, EachKeyIsWrittenInItsUnitAndReportsItsKindOfChange) {
  // One row of the table: wijzig works on the open dialog, bestand is the text expected in the
  // file, variabele looks at the variable after OK, and vlaggen is the complete list of reported
  // kinds, empty when none may be reported.
  struct Geval {
    const char* naam;
    std::function<void(Tf_inst&)> wijzig;
    const char* sectie;
    const char* sleutel;
    const char* bestand;
    std::function<bool()> variabele;
    std::vector<std::string> vlaggen;
  };
  // The helpers return functions that run later in the loop, so they capture name and value by
  // copy. vink uses click(), which toggles the box and emits clicked as a user does; setChecked()
  // would not emit clicked.
  auto getal = [](const char* n, int w) { return [=](Tf_inst& d) { d.Getal(n)->setValue(w); }; };
  auto vink = [](const char* n) { return [=](Tf_inst& d) { d.Vink(n)->click(); }; };
  auto keuze = [](const char* n, int i) { return [=](Tf_inst& d) { d.Keuze(n)->setCurrentIndex(i); }; };
  // Control, file and variable may each hold another unit. Examples: terugdef 10 becomes 10000 in
  // both file and variable; bztvertraag 4 stays "4" in the file but is 4000 in the variable;
  // optrekactie at position 3 is "4" in the file and 3 in the variable. Each row therefore states
  // both sides.
  const Geval gevallen[] = {
      {"toonloknr", vink("chk_toonloknr"), "Instellingen", "toonloknr", "0", [] { return !vi::ToonLokNr; }, {"Kleuren"}},
      {"bztpntzicht", keuze("cmb_bztpntzicht", 2), "Instellingen", "bztpntzicht", "2",
       [] { return vi::BztPntZicht == 2; }, {"Kleuren"}},
      {"blokbreed", keuze("cmb_blokbreed", 3), "Instellingen", "blokbreed", "3", [] { return vi::BlokBreed == 3; },
       {"Kleuren"}},
      {"terugdef in seconds", getal("spn_wisterugdef", 10), "Wissels", "terugdef", "10000",
       [] { return vi::WisselsTerugDef == 10000; }, {"Wissels"}},
      {"zetwis", vink("chk_zetwis"), "Instellingen", "zetwis", "1", [] { return vi::ZetWis; }, {"Wissels"}},
      {"baudrate as its number", keuze("cmb_baudrate1", 4), "Instellingen", "baudrate", "19200",
       [] { return vi::BaudRate == 19200; }, {"Communicatie"}},
      {"testautom without a port", vink("chk_testautom"), "Instellingen", "testautom", "0",
       [] { return !vi::TestAutom; }, {"Communicatie"}},
      {"spookvt", vink("chk_spookvt"), "Instellingen", "spookvt", "1", [] { return vi::SpookVt; }, {"Spook"}},
      {"wisselsvrij", vink("chk_wisvrijna"), "Instellingen", "wisselsvrij", "1", [] { return vi::WisselsVrij; },
       {"WisselstraatVrij"}},
      {"toonnrs", vink("chk_toonnrs"), "Instellingen", "toonnrs", "1", [] { return vi::ToonNrs; }, {"Weergave"}},
      {"masoptijk", getal("spn_masoptijk", 5), "Instellingen", "masoptijk", "5", [] { return vi::MasOptijk == 5; },
       {"Massa"}},
      {"lengteincloc", vink("chk_lengteincloc"), "Instellingen", "lengteincloc", "0", [] { return !vi::LengteIncLoc; },
       {"Rijwindows"}},
      {"seinmar", keuze("cmb_sein_mar", 1), "Instellingen", "seinmar", "1", [] { return vi::SeinMar == 1; },
       {"Herladen"}},
      {"Dec63 stop from 0", getal("spn_dec63stop", 5), "Dec63", "Stop", "5000", [] { return vi::Dec63Stop == 5000; },
       {"Herladen"}},
      {"statminkm", getal("spn_stat_minkm", 10), "Instellingen", "statminkm", "10", [] { return vi::StatMinKm == 10; },
       {"Statistiek"}},
      {"maxtrein, no kind", getal("spn_maxtrein", 5), "Instellingen", "maxtrein", "5", [] { return vi::MaxTrein == 5; },
       {}},
      {"staarttijd in seconds", getal("spn_staarttijd", 3), "Instellingen", "staarttijd", "3000",
       [] { return vi::StaartTijd == 3000; }, {}},
      {"autouit in minutes", getal("spn_autouit", 2), "Instellingen", "autouit", "120000",
       [] { return vi::AutoUit == 120000; }, {}},
      {"varminsnel in centimetres", getal("spn_varminsnel", 5), "Instellingen", "varminsnel", "50",
       [] { return vi::VarMinSnel == 50; }, {}},
      {"bztvertraag stored in seconds", getal("spn_bztvertraag", 4), "Instellingen", "bztvertraag", "4",
       [] { return vi::BztVertraag == 4000; }, {}},
      {"optrekactie as position plus 1", keuze("cmb_optrekactie", 3), "Instellingen", "optrekactie", "4",
       [] { return vi::OptrekActie == 3; }, {}},
      {"hand-route sound as text",
       [](Tf_inst& d) { d.Tekst("fed_hwstr_vrij")->setText("vrij.wav"); }, "hwstr", "vrij", "vrij.wav",
       [] { return vi::HwstrVrij == "vrij.wav"; }, {}},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    // Puts the base text back for each row. Otherwise the OK of the row before would leave its key
    // behind, and a click on a box could switch it the other way.
    Bestand(testhulp::kInstBasis);
    Tf_inst& d = Open();
    // A computed stop is refused unless this box is ticked (see "15 computed stop without braking"
    // below), so without it the OK would not go through.
    if (std::string(g.naam) == "varminsnel in centimetres") d.Vink("chk_doorcmloc")->setChecked(true);
    g.wijzig(d);
    d.but_okeClick();
    ASSERT_EQ(d.ModalResult, platform::mrOk) << vanger.Teksten();
    // The file and the variable are checked apart: a wrong conversion on one side only would go
    // unseen if just one of them were read.
    EXPECT_EQ(Waarde(g.sectie, g.sleutel), g.bestand);
    EXPECT_TRUE(g.variabele());
    std::vector<std::string> verwacht = g.vlaggen;
    if (std::string(g.naam) == "varminsnel in centimetres") verwacht = {};
    // The lists must be equal, so a key that reports an extra kind of change fails as well as one
    // that reports none.
    EXPECT_EQ(Vlaggen(d), verwacht);
  }
}

// Starts with the protocol on, port 3 and 9600 baud. One OK stores a new main port and switches
// the protocol off: its own key stays as "0", the two keys that depend on it disappear, and
// vi::BaudRate2 goes back to 19200 instead of keeping 9600.
TEST_F(InstDialoog, ThePortsAreStoredAsTheirNumbersAndTheHccmPortIsDeletedWhenItsProtocolGoesOff) {
  // The added lines have no section header, so they continue the last section of kInstBasis. The
  // checks below read them back from "Instellingen".
  Bestand(std::string(testhulp::kInstBasis) + "hccmwisprot=1\r\ncommport2=3\r\nbaudrate2=9600\r\n");
  Tf_inst& d = Open();
  EXPECT_EQ(d.Keuze("cmb_commport2")->currentText(), "COM3");
  // Chosen by text, because the position in the list is not the port number: the list also has an
  // entry for testing, at position 0.
  d.Keuze("cmb_commport1")->setCurrentIndex(d.Keuze("cmb_commport1")->findText("COM2"));
  d.Vink("chk_hccmwisprot")->click();
  d.but_okeClick();
  ASSERT_EQ(d.ModalResult, platform::mrOk) << vanger.Teksten();
  EXPECT_EQ(Waarde("Instellingen", "commport"), "2");
  EXPECT_EQ(vi::CommPort, 2);
  EXPECT_EQ(Waarde("Instellingen", "hccmwisprot"), "0");
  EXPECT_EQ(Waarde("Instellingen", "commport2"), "<geen>");
  EXPECT_EQ(Waarde("Instellingen", "baudrate2"), "<geen>");
  EXPECT_EQ(vi::BaudRate2, 19200);
  EXPECT_TRUE(d.CommunicatieGewijzigd);
}

// Off is stored as auto=0 and removes the five keys named in the loop; uitsluit does not depend on
// the search and must survive. Switching on again has to write the keys from the controls, since
// the file no longer holds them.
TEST_F(InstDialoog, SwitchingTheRouteSearchOffDeletesItsKeysAndOnWritesThemAgain) {
  Bestand(std::string(testhulp::kInstBasis) + "[AutoZoek]\r\nauto=1\r\ngedrag=6\r\nmaxdiep=20\r\nmaxtijd=3000\r\n"
                                              "message=40\r\nblkhand=1\r\nuitsluit=1\r\n");
  Tf_inst& d = Open();
  d.Keuze("cmb_dvheauto")->setCurrentIndex(0);
  // The handler is called directly, so the test does not depend on which signal of the combo box
  // leads to it.
  d.cmb_dvheautoChange();
  d.but_okeClick();
  for (const char* k : {"gedrag", "maxdiep", "maxtijd", "message", "blkhand"})
    EXPECT_EQ(Waarde("AutoZoek", k), "<geen>") << k;
  EXPECT_EQ(Waarde("AutoZoek", "uitsluit"), "1");
  EXPECT_EQ(Waarde("AutoZoek", "auto"), "0");

  // A second dialog, built from what the first OK left in the settings. Its 4 in the control must
  // come back as 4000 in the file.
  Tf_inst& weer = Open();
  weer.Keuze("cmb_dvheauto")->setCurrentIndex(2);
  weer.cmb_dvheautoChange();
  weer.Getal("spn_dvhemaxtijd")->setValue(4);
  weer.but_okeClick();
  EXPECT_EQ(Waarde("AutoZoek", "auto"), "2");
  EXPECT_EQ(Waarde("AutoZoek", "maxtijd"), "4000");
}

// ---------------------------------------------------------------------------
// Checks

TEST_F(InstDialoog, AFailedCheckShowsItsMessageOnItsTabAndWritesNothing) {
  // One row: zet brings the dialog into a state that should fail, or pass when melding is null.
  // Each row starts from a fresh dialog, so zet has to set everything its check depends on beyond
  // the base settings.
  struct Geval {
    const char* naam;
    std::function<void(Tf_inst&)> zet;
    const char* melding;  // the start of the message; nullptr: passes
    const char* tab;      // nullptr: the tab does not change
  };
  // Sets the kind and runs its handler, which also refills the port list. Rows call this before
  // poort, because a port chosen earlier could be lost in the refill.
  auto systeem = [](Tf_inst& d, int p) {
    d.Keuze("cmb_digsys")->setCurrentIndex(p);
    d.cmb_digsysClick();
  };
  // findText gives -1 for a text that is not in the list, and the combo box then has no selection.
  // A wrong text here would thus test an empty choice instead of the one meant.
  auto poort = [](Tf_inst& d, const char* n, const char* t) { d.Keuze(n)->setCurrentIndex(d.Keuze(n)->findText(t)); };
  const Geval gevallen[] = {
      {"1 no kind", [](Tf_inst& d) { d.Keuze("cmb_digsys")->setCurrentIndex(-1); },
       "Er is nog geen digitaal systeem ingevuld!", "Algemeen-1"},
      {"2 HCCM with a port at 4800",
       [&](Tf_inst& d) {
         systeem(d, 3);
         poort(d, "cmb_commport1", "COM1");
         poort(d, "cmb_baudrate1", "4800");
       },
       "Bij HCCM is alleen baudrate van 9600 of 19200 van toepassing!", nullptr},
      {"2 HCCM testing at 4800 passes",
       [&](Tf_inst& d) {
         systeem(d, 3);
         // Position 0 is the entry for testing. With no real port the baud rate does not matter,
         // so the same 4800 that failed in the row above passes here.
         d.Keuze("cmb_commport1")->setCurrentIndex(0);
         poort(d, "cmb_baudrate1", "4800");
       },
       nullptr, nullptr},
      {"3 Maerklin at 9600",
       [&](Tf_inst& d) {
         systeem(d, 2);
         poort(d, "cmb_commport1", "COM1");
         poort(d, "cmb_baudrate1", "9600");
       },
       "Bij M\xe4rklin zijn de volgende waarden van de baudrate toegestaan:", nullptr},
      {"4 Lenz LI-USB at 19200",
       [&](Tf_inst& d) {
         systeem(d, 4);
         // Set straight in the working copy, without opening the sub-dialog. The next row leaves
         // it out and passes at the same 19200, which shows that the check reads the copy.
         d.Kopie.LenzLiUsb = true;
         poort(d, "cmb_baudrate1", "19200");
       },
       "Bij de USB interface van Lenz", "Algemeen-1"},
      {"4 Lenz without LI-USB passes",
       [&](Tf_inst& d) {
         systeem(d, 4);
         poort(d, "cmb_baudrate1", "19200");
       },
       nullptr, nullptr},
      {"5 Massoth at 9600", [&](Tf_inst& d) { systeem(d, 15); }, "Bij Massoth is het verplicht", "Algemeen-1"},
      {"6 HCCM turnout port missing",
       [&](Tf_inst& d) {
         d.Vink("chk_hccmwisprot")->click();
         d.Keuze("cmb_commport2")->setCurrentIndex(-1);
         // Fills in the baud rate, so that the missing port is the only thing wrong. The next row
         // does the reverse: it gives a port and leaves the baud rate open.
         d.Keuze("cmb_baudrate2")->setCurrentIndex(0);
       },
       "Poortnummer van HCCM wisselprotocol is niet ingevuld!", "Algemeen-1"},
      {"7 HCCM turnout baud rate missing",
       [&](Tf_inst& d) {
         d.Vink("chk_hccmwisprot")->click();
         poort(d, "cmb_commport2", "COM2");
       },
       "Baudrate van HCCM wisselprotocol is niet ingevuld!", "Algemeen-1"},
      {"8 HCCM turnout port the same",
       [&](Tf_inst& d) {
         // Both lists get COM2, with a valid baud rate for the second, so that only the clash of
         // the two ports is left to report.
         poort(d, "cmb_commport1", "COM2");
         d.Vink("chk_hccmwisprot")->click();
         poort(d, "cmb_commport2", "COM2");
         d.Keuze("cmb_baudrate2")->setCurrentIndex(0);
       },
       "Poortnummer van HCCM wisselprotocol mag niet dezelfde zijn", "Algemeen-1"},
      {"9 no function decoder", [](Tf_inst& d) { d.Keuze("cmb_defaultfunc")->setCurrentIndex(-1); },
       "Er is geen default functiedecoder vastgelegd!", "Algemeen-3"},
      {"10 EDiTS-Pro without a rest period",
       [&](Tf_inst& d) {
         systeem(d, 8);
         d.Getal("spn_wiswachttyd")->setValue(0);
       },
       "Bij EDiTS-Pro is het verplicht", "Seinen/Wissels"},
      {"11 turnouts not saved",
       [](Tf_inst& d) {
         d.Vink("chk_savewis")->setChecked(false);
         d.Keuze("cmb_initsw")->setCurrentIndex(2);
       },
       "De gekozen initialisatiemethode", "Seinen/Wissels"},
      {"12 picture folder empty", [](Tf_inst& d) { d.Vink("chk_pictdir")->setChecked(true); },
       "Er is geen directory opgegeven", "Parallel63/OM32/Plaatjes/Auto"},
      {"13 no address",
       [](Tf_inst& d) {
         d.Keuze("cmb_wdq_comb")->setCurrentIndex(1);
         // Two spaces: an address of blanks counts as empty.
         d.Tekst("edt_wdq_ip")->setText("  ");
       },
       "Er is geen IP-adres opgegeven!", "Parallel63/OM32/Plaatjes/Auto"},
      {"14 localhost on another PC",
       [](Tf_inst& d) {
         d.Keuze("cmb_wdq_comb")->setCurrentIndex(2);
         // Spaces around the name and capitals in it must not hide that it means this PC.
         d.Tekst("edt_wdq_ip")->setText(" LocalHost ");
       },
       "IP-adres \"localhost\" vewijst naar eigen Pc!", "Parallel63/OM32/Plaatjes/Auto"},
      {"15 computed stop without braking", [](Tf_inst& d) { d.Getal("spn_varminsnel")->setValue(1); },
       "Er is een berekende stopplaats opgegeven.", "Algemeen-1"},
      {"15 replaces 12",
       [](Tf_inst& d) {
         // Breaks two rules at once, the empty picture folder and the computed stop. One message
         // may appear, that of check 15, and the dialog goes to the tab of that check, not to the
         // one with the pictures.
         d.Vink("chk_pictdir")->setChecked(true);
         d.Getal("spn_varminsnel")->setValue(1);
       },
       "Er is een berekende stopplaats opgegeven.", "Algemeen-1"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Bestand(testhulp::kInstBasis);
    const std::string voor = Inhoud();
    Tf_inst& d = Open();
    // "Kleuren" is a tab that no row expects to be sent to. A jump by a check is therefore
    // visible, and a row with a null tab can prove that the dialog stayed where it was.
    d.ToonTab("Kleuren");
    // Drops whatever was shown while opening, so that the count of one below covers only this
    // row's changes and its OK.
    vanger.berichten.clear();
    g.zet(d);
    d.but_okeClick();
    if (!g.melding) {
      EXPECT_EQ(d.ModalResult, platform::mrOk) << vanger.Teksten();
      continue;
    }
    // A result of 0 means that OK did not close the dialog.
    EXPECT_EQ(d.ModalResult, 0);
    ASSERT_EQ(vanger.berichten.size(), 1u) << vanger.Teksten();
    // rfind with position 0 can match only at the start, so this tests the beginning of the
    // message and leaves its remaining text free.
    EXPECT_EQ(vanger.berichten[0].tekst.rfind(g.melding, 0), 0u) << vanger.berichten[0].tekst;
    EXPECT_EQ(vanger.berichten[0].soort, platform::BerichtSoort::Fout);
    EXPECT_EQ(d.pagecontrol1->tabText(d.pagecontrol1->currentIndex()).toStdString(), g.tab ? g.tab : "Kleuren");
    EXPECT_EQ(Inhoud(), voor);
  }
}

// The answer is queued before OK, which asks its question while it runs. Yes leaves the result at
// 0 and the variable false; No closes with mrOk and stores the option. Both answers run from the
// same base file.
TEST_F(InstDialoog, AYesToARiskyOptionKeepsTheDialogOpenAndANoSavesIt) {
  for (int antwoord : {platform::mrYes, platform::mrNo}) {
    Bestand(testhulp::kInstBasis);
    Tf_inst& d = Open();
    d.Vink("chk_seinvertrekbij0")->setChecked(true);
    vanger.antwoorden = {antwoord};
    d.but_okeClick();
    EXPECT_EQ(d.ModalResult, antwoord == platform::mrYes ? 0 : platform::mrOk);
    EXPECT_EQ(vi::SeinVertrekBij0, antwoord == platform::mrNo);
  }
}

// ---------------------------------------------------------------------------
// Records carried across the dialog by their ids

class InstTypes : public InstDialoog {
 protected:
  // Adds a global list with two train types, ids 5 and 6, on top of the base fixture. The tests
  // pick them by their texts "Type 5" and "Type 6" and expect the ids to be stored.
  void SetUp() override {
    InstDialoog::SetUp();
    u_varfil::LijstType = std::make_unique<u_varfil::TLijst<u_varfil::TFileType>>();
    for (int id : {5, 6}) {
      auto t = std::make_unique<u_varfil::TFileType>();
      t->id = id;
      const std::string naam = "Type " + std::to_string(id);
      t->omschrijving = naam;
      u_varfil::LijstType->Add(naam, std::move(t));
    }
    vi::DatabaseGeldig = true;
  }
  // The base fixture is taken down first, while the type records still exist. The list is global,
  // so it has to be emptied here or the next test would find these types.
  void TearDown() override {
    InstDialoog::TearDown();
    u_varfil::LijstType.reset();
  }
  // A reload while the dialog is open frees the records and reads others.
  static void VerwijderType(int id) {
    // The position is looked up anew by id, and an id that is not in the list leaves it untouched.
    const int i = u_varfil::ZoekIndex(id, u_varfil::LijstType);
    if (i >= 0) u_varfil::LijstType->Delete(i);
  }
};

// OK has to look the chosen id up again in the list as it is then. Type 6 was chosen but is gone,
// so vi::Rangeer becomes 0; type 5 still exists, so the second round stores 5 in both file and
// variable.
TEST_F(InstTypes, AShuntingTypeThatVanishedWhileTheDialogWasOpenIsStoredAsNone) {
  Tf_inst& d = Open();
  QComboBox* c = d.Keuze("cmb_treintype");
  // The two types and one entry more.
  ASSERT_EQ(c->count(), 3);
  c->setCurrentIndex(c->findText("Type 6"));
  VerwijderType(6);
  d.but_okeClick();
  EXPECT_EQ(vi::Rangeer, 0);

  Tf_inst& weer = Open();
  weer.Keuze("cmb_treintype")->setCurrentIndex(weer.Keuze("cmb_treintype")->findText("Type 5"));
  weer.but_okeClick();
  EXPECT_EQ(Waarde("Instellingen", "rangeer"), "5");
  EXPECT_EQ(vi::Rangeer, 5);
}

// The id goes from the file (5) to the text in the sub-dialog, back as 6 into d.Kopie, and is
// checked once more when the main dialog is accepted. None is -1 here, in the file as well as in
// the variable, unlike the 0 of the shunting type.
TEST_F(InstTypes, TheEcosDefaultTypeIsCarriedAsItsIdAndAVanishedOneIsNone) {
  Bestand(std::string(testhulp::kInstBasis) + "[ecos]\r\ntypeid=5\r\n");
  Tf_inst& d = Open();
  d.Keuze("cmb_digsys")->setCurrentIndex(10);
  d.cmb_digsysClick();
  // The checks inside this hook run during but_digsys1Click: the stored id must already be shown
  // as its type before another one is chosen.
  d.ToonSubdialoog = [](QDialog& s) {
    QComboBox* c = s.findChild<QComboBox*>("cmb_ecostypeid");
    EXPECT_EQ(c->itemText(0).toStdString(), "N.v.t.");
    EXPECT_EQ(c->currentText().toStdString(), "Type 5");
    c->setCurrentIndex(c->findText("Type 6"));
    s.findChild<QPushButton*>("but_oke")->click();
    return s.result();
  };
  d.but_digsys1Click();
  EXPECT_EQ(d.Kopie.EcosTypeId, 6);
  // Removed after the sub-dialog closed but before OK of the main dialog, so only a check in that
  // last step can notice it.
  VerwijderType(6);
  d.but_okeClick();
  EXPECT_EQ(vi::EcosTypeId, -1);
  EXPECT_EQ(Waarde("ecos", "typeid"), "-1");
}

// ---------------------------------------------------------------------------
// Failed writes

TEST_F(InstDialoog, ASettingsFileThatCannotBeWrittenIsReportedOnceWithItsReason) {
  // A file in a folder that does not exist: every write fails.
  vi::IniFile = std::make_unique<platform::TIniFile>(map.Pad() + "weg/zorv.ini");
  // Reads the settings again after the file object was replaced, so that the variables belong to
  // the new file before the dialog is filled from them.
  Lees();
  Tf_inst& d = Open();
  d.Vink("chk_toonnrs")->click();
  d.Getal("spn_maxtrein")->setValue(12);
  vanger.berichten.clear();
  d.but_okeClick();
  // Two keys were changed and neither can be written, yet there is one message. It has to name the
  // path and carry the reason given by Fout().
  ASSERT_EQ(vanger.berichten.size(), 1u) << vanger.Teksten();
  EXPECT_NE(vanger.berichten[0].tekst.find(map.Pad() + "weg/zorv.ini"), std::string::npos);
  EXPECT_NE(vanger.berichten[0].tekst.find(vi::IniFile->Fout()), std::string::npos);
  EXPECT_FALSE(vi::ToonNrs) << "a value not written stays as it was";
  EXPECT_NE(vi::MaxTrein, 12);
  // The kind of change is not reported either: with nothing stored there is nothing for the
  // program to apply.
  EXPECT_FALSE(d.WeergaveGewijzigd);
}

// Shows that the keys are written one by one: a failure neither undoes nor stops the others, and
// each variable follows the outcome of its own key.
TEST_F(InstDialoog, OneFailedWriteAmongOthersKeepsOnlyThatValue) {
  Tf_inst& d = Open();
  d.Vink("chk_toonnrs")->click();
  d.Getal("spn_maxtrein")->setValue(12);
  vanger.berichten.clear();
  // Armed just before OK, after the dialog was opened and changed, so that the fault falls on a
  // write made by OK itself.
  platform::ForceerSchrijfFout(platform::SchrijfStap::Schrijven, 1);
  d.but_okeClick();
  // Switched off before the ASSERT below. A failing ASSERT leaves the test at once, and the forced
  // fault would then stay set for the tests that follow.
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  ASSERT_EQ(vanger.berichten.size(), 1u) << vanger.Teksten();
  // The first write of the OK ("maxtrein") failed; the next one went through.
  EXPECT_NE(vi::MaxTrein, 12);
  EXPECT_EQ(Waarde("Instellingen", "maxtrein"), "<geen>");
  EXPECT_TRUE(vi::ToonNrs);
  EXPECT_EQ(Waarde("Instellingen", "toonnrs"), "1");
}

// ---------------------------------------------------------------------------
// Loco pictures

class InstPlaatjes : public InstDialoog {
 protected:
  // Makes an empty global list of locos and four folders: a and b for pictures with a full path,
  // oud and nieuw as the common folder before and after a move.
  void SetUp() override {
    InstDialoog::SetUp();
    u_varfil::LijstLoko = std::make_unique<u_varfil::TLijst<u_varfil::TFileLoko>>();
    std::filesystem::create_directories(map.Pad() + "a");
    std::filesystem::create_directories(map.Pad() + "b");
    std::filesystem::create_directories(map.Pad() + "oud");
    std::filesystem::create_directories(map.Pad() + "nieuw");
  }
  void TearDown() override {
    InstDialoog::TearDown();
    u_varfil::LijstLoko.reset();
  }
  // Adds a loco and returns a plain pointer to it, taken before the record is moved into the list.
  // LijstLoko owns the record, so the pointer is valid only until the list drops it, at the latest
  // in TearDown.
  u_varfil::TFileLoko* Lok(int id, const std::string& plaatje) {
    auto r = std::make_unique<u_varfil::TFileLoko>();
    r->id = id;
    r->picture = plaatje;
    u_varfil::TFileLoko* p = r.get();
    u_varfil::LijstLoko->Add("Loc " + std::to_string(id), std::move(r));
    return p;
  }
};

// Four locos, one for each outcome. The first is copied and shortened to its file name; the second
// would land on the same nieuw/foto.jpg and is left alone; the third, a bare name, is looked up in
// the old folder; the fourth has no file at all.
TEST_F(InstPlaatjes, AMoveNeverOverwritesOneSourceWithAnotherAndKeepsThePathOfWhatWasNotCopied) {
  map.Schrijf("a/foto.jpg", "A");
  map.Schrijf("b/foto.jpg", "B");
  map.Schrijf("oud/los.jpg", "L");
  // Stored texts may separate folders with "\".
  auto* a = Lok(1, map.Pad() + "a/foto.jpg");
  auto* b = Lok(2, map.Pad() + "b/foto.jpg");
  // Only the stored text changes; the file on disk keeps its place. The expected path bPad is
  // taken after this step, so it has the backslashes too.
  std::replace(b->picture.begin(), b->picture.end(), '/', '\\');
  const std::string bPad = b->picture;
  auto* los = Lok(3, "los.jpg");
  auto* weg = Lok(4, "weg.jpg");
  Tf_inst& d = Open();
  std::vector<int> geschreven;
  // Takes the place of storing the record and reports success, while it notes which locos were
  // offered for writing and in what order.
  d.SchrijfLoko = [&](u_varfil::TFileLoko* r) {
    geschreven.push_back(r->id);
    return true;
  };
  vanger.berichten.clear();
  d.VerplaatsPlaatjes(map.Pad() + "oud/", map.Pad() + "nieuw/");
  // The content "A" shows that the first copy was not overwritten by the file from b.
  EXPECT_EQ(map.Lees("nieuw/foto.jpg"), "A");
  EXPECT_EQ(a->picture, "foto.jpg");
  EXPECT_EQ(b->picture, bPad) << "not copied: its own path stays";
  EXPECT_EQ(map.Lees("nieuw/los.jpg"), "L");
  EXPECT_EQ(los->picture, "los.jpg");
  EXPECT_EQ(weg->picture, "weg.jpg") << "a missing source is still updated";
  // The one message is about the name clash; the missing weg.jpg adds none of its own.
  ASSERT_EQ(vanger.berichten.size(), 1u) << vanger.Teksten();
  EXPECT_NE(vanger.berichten[0].tekst.find("foto.jpg"), std::string::npos);
  EXPECT_EQ(geschreven, (std::vector<int>{1}));  // los.jpg and weg.jpg already named their file alone
}

// Goes both ways through OK. With a folder set, the full path in a/ becomes the bare "foto.jpg";
// with the folder cleared, the name must become a full path again, now in nieuw/, because a bare
// name would no longer say where the file is.
TEST_F(InstPlaatjes, AFolderSetAndClearedThroughOkStoresTheFolderWithASlash) {
  map.Schrijf("a/foto.jpg", "A");
  auto* a = Lok(1, map.Pad() + "a/foto.jpg");
  Tf_inst& d = Open();
  d.Vink("chk_pictdir")->click();
  // Typed without a slash at the end; the file and vi::PlaatjesDir must both have it.
  d.Tekst("det_pictdir")->setText(QString::fromStdString(map.Pad() + "nieuw"));
  d.but_okeClick();
  EXPECT_EQ(Waarde("Instellingen", "pictdir"), map.Pad() + "nieuw/");
  EXPECT_EQ(vi::PlaatjesDir, map.Pad() + "nieuw/");
  EXPECT_EQ(a->picture, "foto.jpg");

  Tf_inst& weer = Open();
  weer.Vink("chk_pictdir")->click();
  weer.but_okeClick();
  EXPECT_EQ(vi::PlaatjesDir, "");
  EXPECT_EQ(a->picture, map.Pad() + "nieuw/foto.jpg");
}

// ---------------------------------------------------------------------------
// The command-station kind

TEST_F(InstDialoog, TheKindDecidesPortsBaudRateTabsAndFunctionDecoders) {
  // Goes through several kinds in one dialog, so it also tests that the handler undoes what the
  // kind before it had set.
  Tf_inst& d = Open();
  d.Keuze("cmb_digsys")->setCurrentIndex(5);
  d.cmb_digsysClick();
  QComboBox* poort = d.Keuze("cmb_commport1");
  ASSERT_EQ(poort->count(), 2);
  EXPECT_EQ(poort->itemText(0), "Testen");
  EXPECT_EQ(poort->itemText(1), "Aansturen");
  EXPECT_FALSE(d.Keuze("cmb_baudrate1")->isEnabled());
  EXPECT_FALSE(d.but_digsys1->isEnabled());
  for (int tab : {1, 4, 5}) EXPECT_FALSE(d.pagecontrol1->widget(tab)->isEnabled()) << tab;
  EXPECT_EQ(d.FunctieDecoderSoorten, (std::vector<uint8_t>{6}));

  // Ecos with the port list at position 3 takes the last entry.
  d.Keuze("cmb_digsys")->setCurrentIndex(0);
  d.cmb_digsysClick();
  poort->setCurrentIndex(3);
  d.Keuze("cmb_digsys")->setCurrentIndex(10);
  d.cmb_digsysClick();
  // Position 3 is beyond a list of two entries, so the choice falls on the last one, position 1.
  EXPECT_EQ(poort->currentText(), "Aansturen");

  // Switching the HCCM turnout protocol off drops its decoder kinds.
  d.Keuze("cmb_digsys")->setCurrentIndex(4);
  d.cmb_digsysClick();
  d.Vink("chk_hccmwisprot")->click();
  // Kinds 5 and 4 are there only while the protocol is on. Kind 4 is then chosen on purpose: when
  // the protocol goes off it vanishes from the list, and the choice must fall back to 3, the first
  // that remains.
  EXPECT_EQ(d.FunctieDecoderSoorten, (std::vector<uint8_t>{3, 5, 4, 6}));
  d.ZetFunctieDecoderSoort(4);
  d.Vink("chk_hccmwisprot")->click();
  EXPECT_EQ(d.FunctieDecoderSoorten, (std::vector<uint8_t>{3, 6}));
  EXPECT_EQ(d.GeefFunctieDecoderSoort(), 3);
}

TEST_F(InstDialoog, WhileCommunicationRunsTheKindAndPortsAreFixedAndTheFreeDelayKeepsItsMinimum) {
  ASSERT_NE(mdi->ma_centrale, nullptr);
  // Qt reports a checked state only for an item that is checkable, so this has to come before
  // setChecked.
  mdi->ma_centrale->setCheckable(true);
  mdi->ma_centrale->setChecked(true);
  Tf_inst& d = Open();
  for (const char* n : {"cmb_digsys", "cmb_commport1", "cmb_baudrate1", "cmb_commport_som32", "chk_hccmwisprot",
                        "chk_tcppoortinfo"})
    EXPECT_FALSE(d.Besturing(n)->isEnabled()) << n;
  EXPECT_TRUE(d.Getal("spn_vertraagbzt")->isEnabled());
  // 10 is below the minimum, so the control itself raises it to 50.
  d.Getal("spn_vertraagbzt")->setValue(10);
  EXPECT_EQ(d.Getal("spn_vertraagbzt")->value(), 50);
  mdi->ma_centrale->setChecked(false);
}

// The flag is global and is put back by hand at the end. The check is an EXPECT, so that last line
// runs even when it fails.
TEST_F(InstDialoog, TheDemoDatabaseShowsEverythingButCannotBeSaved) {
  vi::DemoDatabase = true;
  Tf_inst& d = Open();
  EXPECT_FALSE(d.but_oke->isEnabled());
  vi::DemoDatabase = false;
}

// The box must be both ticked and disabled: the stored value is shown, but no click can take it
// away.
TEST_F(InstDialoog, AdvancedModeOnceOnIsShownCheckedAndCannotBeSwitchedOff) {
  Bestand(std::string(testhulp::kInstBasis) + "uitgebreid=1\r\n");
  Tf_inst& d = Open();
  EXPECT_TRUE(d.Vink("chk_uitgebreid")->isChecked());
  EXPECT_FALSE(d.Vink("chk_uitgebreid")->isEnabled());
}

// Ticking the box proposes 5700 without anything typed. Unticking it in a second dialog stores "0"
// and keeps the key, unlike the HCCM port, whose key is deleted.
TEST_F(InstDialoog, TheInfoPortIsOfferedAs5700AndClearedToSwitchTheServiceOff) {
  Tf_inst& d = Open();
  d.Vink("chk_tcppoortinfo")->click();
  EXPECT_EQ(d.Getal("spn_tcppoortinfo")->value(), 5700);
  d.but_okeClick();
  EXPECT_EQ(vi::TcpPoortInfo, 5700);
  Tf_inst& weer = Open();
  weer.Vink("chk_tcppoortinfo")->click();
  weer.but_okeClick();
  EXPECT_EQ(vi::TcpPoortInfo, 0);
  EXPECT_EQ(Waarde("Instellingen", "tcppoortinfo"), "0");
}

}  // namespace

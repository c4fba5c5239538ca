// The block checks window and the dynamic block length window: commit checks,
// the rebuild asked only when blocks change, a shorter time applied to the
// running check at once, and a delete that lets the model go of the record.
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

#include "ToviCheckListbox.h"
#include "blokeditorhulp.h"
#include "u_f_cont.h"
#include "u_varfil.h"

using blokhulp::BlokEditorTest;
using u_f_cont::Tf_bdyn;
using u_f_cont::Tf_cont;
namespace ci = u_f_childini;

namespace {

// Fixture for one table window on the test database. A test calls Database first, then
// OpenVenster, because the window works on the lists that Database loads.
template <class V>
class TabelVenster : public BlokEditorTest {
 protected:
  // The window goes first, because the base TearDown closes the files and lists it still points
  // to. A failed assertion can leave an edit open, so the status is set back to browsing before
  // VoorVrijgeven is called.
  void TearDown() override {
    if (venster) {
      venster->Gereed = true;
      venster->Status = ci::kStatusBladeren;
      venster->VoorVrijgeven();
      delete venster;
      venster = nullptr;
    }
    BlokEditorTest::TearDown();
  }
  // Takes over ownership of v. The zet callback runs before Toon, so the window has its list by
  // the time it is shown.
  template <class Zet>
  V& OpenVenster(V* v, Zet zet) {
    venster = v;
    zet(*venster);
    venster->Toon();
    QApplication::processEvents();
    return *venster;
  }
  V* venster = nullptr;
};

using Blokcontroles = TabelVenster<Tf_cont>;
using DynamischeBlokken = TabelVenster<Tf_bdyn>;

// Sets every row on or off, so ticks left from an earlier case disappear. Numbers that are not in
// the list are ignored.
void Vink(TToviCheckListbox* l, std::initializer_list<const char*> nummers) {
  for (int i = 0; i < l->count(); ++i) {
    bool aan = false;
    for (const char* n : nummers) aan = aan || l->item(i)->text() == n;
    l->ZetAangevinkt(i, aan);
  }
}

}  // namespace

TEST_F(Blokcontroles, CommitChecksInTheirOrder) {
  Database();
  auto& v = OpenVenster(new Tf_cont(nullptr, nullptr), [](Tf_cont& w) { w.ZetLijst(u_varfil::LijstCont.get()); });
  struct Geval {
    const char* oms;
    const char* melding;
    std::initializer_list<const char*> blokken;
    int tijd, stil;
    const char* fout;  // nullptr: accepted
  };
  // The first row breaks several rules at once and must report the description, which shows that
  // this check comes first. Each later row fills in what the row before it lacked, up to one that
  // is accepted with only one of the two times set.
  const Geval gevallen[] = {
      {"", "", {}, 0, 0, "Ingave omschrijving is verplicht!"},
      {"Zuid", "", {"1"}, 60, 0, "Ingave \"te melden\" is verplicht!"},
      {"Zuid", "Let op", {}, 60, 0, "Minimaal 1 blok selecteren!"},
      {"Zuid", "Let op", {"1", "3"}, 60, 0,
       "Blok 3 komt ook voor bij controle: \"Noord\". Een blok mag slechts bij \xE9\xE9n controle voorkomen!"},
      {"Zuid", "Let op", {"1"}, 0, 0, "Er moet een tijd worden ingevuld bij \"max tijd tussen wijziging\" of \"Meld "
                                      "onterechte stilstand na\". Het is ook toegestaan om bij beide items iets in te vullen!"},
      {"Zuid", "Let op", {"1"}, 0, 15, nullptr},  // only the standstill time: fine
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.oms);
    v.ZetStatus(ci::kStatusNieuw);
    v.edi_omschrijving->setText(g.oms);
    v.edi_melding->setText(g.melding);
    Vink(v.lst_blokken, g.blokken);
    v.spn_tijdstat->setValue(g.tijd);
    v.spn_meldstil->setValue(g.stil);
    // Emptied for each case, so that the last message below belongs to this commit.
    vanger_->berichten.clear();
    v.ZetStatus(ci::kStatusVerwerken);
    if (g.fout) {
      EXPECT_EQ(v.Status, ci::kStatusNieuw);
      ASSERT_FALSE(vanger_->berichten.empty());
      EXPECT_EQ(vanger_->berichten.back().tekst, g.fout);
      // A refused commit stays in the new-record status; cancelling returns the window to browsing
      // for the next case.
      v.ZetStatus(ci::kStatusAnnuleren);
    } else {
      EXPECT_EQ(v.Status, ci::kStatusBladeren) << vanger_->Teksten();
    }
  }
  // Only the accepted case added a record to the one already there; the refused and cancelled ones
  // left nothing behind.
  EXPECT_EQ(u_varfil::LijstCont->Count(), 2);
  EXPECT_TRUE(v.BlokkenGewijzigd);
}

TEST_F(Blokcontroles, OnlyChangedBlocksAskForARebuild) {
  Database();
  auto& v = OpenVenster(new Tf_cont(nullptr, nullptr), [](Tf_cont& w) { w.ZetLijst(u_varfil::LijstCont.get()); });
  v.ZoekRecord(4);
  v.ZetStatus(ci::kStatusWijzigen);
  v.edi_melding->setText("Andere tekst");
  v.spn_tijdstat->setValue(60);
  v.ZetStatus(ci::kStatusVerwerken);
  ASSERT_EQ(v.Status, ci::kStatusBladeren) << vanger_->Teksten();
  // A new message and time were stored, but the blocks stayed the same, so no rebuild is asked.
  EXPECT_FALSE(v.BlokkenGewijzigd);
  EXPECT_EQ(u_varfil::ZoekRecord(4, u_varfil::LijstCont)->tijdstat, 60);
  v.ZetStatus(ci::kStatusWijzigen);
  Vink(v.lst_blokken, {"2", "3"});
  v.ZetStatus(ci::kStatusVerwerken);
  EXPECT_TRUE(v.BlokkenGewijzigd);
  // The ticked blocks are stored as their numbers joined by commas.
  EXPECT_EQ(u_varfil::ZoekRecord(4, u_varfil::LijstCont)->blokken, "2,3");
  // Read back from zord.dba.
  u_varfil::SluitAlleFiles();
  u_varfil::LeesAlleFiles();
  EXPECT_EQ(u_varfil::ZoekRecord(4, u_varfil::LijstCont)->melding, "Andere tekst");
}

TEST_F(Blokcontroles, AFailedWriteKeepsTheStoredValues) {
  Database();
  const std::string zord = Lees("zord.dba");
  auto& v = OpenVenster(new Tf_cont(nullptr, nullptr), [](Tf_cont& w) { w.ZetLijst(u_varfil::LijstCont.get()); });
  v.ZoekRecord(4);
  v.ZetStatus(ci::kStatusWijzigen);
  v.spn_tijdstat->setValue(60);
  // The write fails at the opening step. The fault is switched off right after the commit, so
  // later writes work normally again.
  platform::ForceerSchrijfFout(platform::SchrijfStap::Openen);
  v.ZetStatus(ci::kStatusVerwerken);
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  // The window stays in edit mode, while the record in memory still has 600 and the file is
  // unchanged: the new value may not reach the list when saving fails.
  EXPECT_EQ(v.Status, ci::kStatusWijzigen);
  EXPECT_EQ(u_varfil::ZoekRecord(4, u_varfil::LijstCont)->tijdstat, 600);
  EXPECT_EQ(Lees("zord.dba"), zord);
}

TEST_F(DynamischeBlokken, SwitchingDynamicOffClearsTheOptions) {
  Database();
  // Points at the record in the list itself, so the checks after the commit see what the window
  // wrote into it.
  auto* b = u_varfil::LijstBdyn->Records(0);
  b->dynamisch = true;
  b->margecm = 30;
  b->percdoorrijden = 50;
  b->controle = true;
  auto& v = OpenVenster(new Tf_bdyn(nullptr), [](Tf_bdyn& w) { w.ZetBdynLijst(u_varfil::LijstBdyn.get()); });
  v.lst_records->setCurrentRow(0);
  // setCurrentRow does not produce a click, so the handler is called directly to load the record.
  v.lst_recordsClick();
  v.ZetStatus(ci::kStatusWijzigen);
  EXPECT_TRUE(v.spn_margecm->isEnabled());
  EXPECT_EQ(v.spn_margecm->maximum(), 255);
  // Unticking disables and clears the options at once in the window; the record follows only at
  // the commit.
  v.chk_dynamisch->setChecked(false);
  EXPECT_FALSE(v.spn_margecm->isEnabled());
  EXPECT_EQ(v.spn_margecm->value(), 0);
  EXPECT_FALSE(v.chk_controle->isChecked());
  v.ZetStatus(ci::kStatusVerwerken);
  ASSERT_EQ(v.Status, ci::kStatusBladeren) << vanger_->Teksten();
  EXPECT_FALSE(b->dynamisch);
  EXPECT_EQ(b->margecm, 0);
  EXPECT_EQ(b->percdoorrijden, 0);
  EXPECT_FALSE(v.IsRecordJuist(0));
}

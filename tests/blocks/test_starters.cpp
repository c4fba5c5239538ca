// The external loco starters: every key needs its own input, "N.v.t" for the
// test and reverse keys, the start pair after the keys, unique sequence numbers.
#include <QComboBox>
#include <QLineEdit>

#include "blokeditorhulp.h"
#include "u_f_strt.h"
#include "u_varfil.h"

using blokhulp::BlokEditorTest;
using u_f_strt::Tf_strt;
namespace ci = u_f_childini;

namespace {

// Drives the starter window through its widgets and its status changes, as a user would.
// OpenVenster shows it on the loaded starter list, VulIn puts it in new-record mode with a
// complete form, and the test spoils one field at a time before asking for a commit. A refused
// commit must leave the window in new-record mode; the accepted one is checked again after the
// tables are reread. Database() has to run before OpenVenster, which takes the list as it then
// stands.
class Starters : public BlokEditorTest {
 protected:
  void TearDown() override {
    if (venster) {
      // A failed ASSERT can leave the window in the middle of an edit, so the browsing state is
      // forced before it is released.
      venster->Gereed = true;
      venster->Status = ci::kStatusBladeren;
      venster->VoorVrijgeven();
      delete venster;
      venster = nullptr;
    }
    BlokEditorTest::TearDown();
  }
  Tf_strt& OpenVenster() {
    venster = new Tf_strt(nullptr);
    venster->ZetLijst(u_varfil::LijstStrt.get());
    venster->Toon();
    QApplication::processEvents();
    return *venster;
  }
  // A new starter with inputs 1..14 of the list for reset, accept and digits.
  void VulIn(Tf_strt& v) {
    v.ZetStatus(ci::kStatusNieuw);
    v.edi_oms->setText("Oost");
    v.cmb_reset->setCurrentIndex(0);
    v.cmb_akkoord->setCurrentIndex(1);
    v.cmb_test->setCurrentIndex(0);   // "N.v.t"
    v.cmb_keren->setCurrentIndex(0);  // "N.v.t"
    // Digit 0 gets index 2 and digit 9 index 11, clear of reset at 0 and accept at 1.
    for (int i = 0; i < 10; ++i) v.cmb_cijf[static_cast<size_t>(i)]->setCurrentIndex(2 + i);
    v.cmb_vannaar->setCurrentIndex(0);
  }
  Tf_strt* venster = nullptr;
};

}  // namespace

TEST_F(Starters, CommitChecksInTheirOrder) {
  Database();
  auto& v = OpenVenster();
  ASSERT_GE(v.cmb_reset->count(), 14);
  ASSERT_GT(v.cmb_vannaar->count(), 0);
  struct Geval {
    const char* naam;
    std::function<void(Tf_strt&)> zet;
    const char* melding;
  };
  // In the first case digit 7 moves from index 9 to index 5, where digit 3 already is.
  const Geval gevallen[] = {
      {"digit 7 on the input of digit 3", [](Tf_strt& s) { s.cmb_cijf[7]->setCurrentIndex(s.cmb_cijf[3]->currentIndex()); },
       "E\xE9n of meerdere bezetmeldpunten komen meerdere keren voor!"},
      {"no digit 5", [](Tf_strt& s) { s.cmb_cijf[5]->setCurrentIndex(-1); }, "Geen bezetmeldpunt voor cijfer 5 geselecteerd!"},
      {"no start pair after the keys",
       [](Tf_strt& s) { s.cmb_vannaar->setCurrentIndex(-1); },
       "Nog geen van/naar blok opgegeven als startpunt!"},
      {"a sequence number taken", [](Tf_strt& s) { s.cmb_vlgnr->setCurrentIndex(4); },
       "Dit volgnummer komt reeds voor bij \"Perron\"!"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    VulIn(v);
    g.zet(v);
    vanger_->berichten.clear();
    v.ZetStatus(ci::kStatusVerwerken);
    EXPECT_EQ(v.Status, ci::kStatusNieuw);
    ASSERT_FALSE(vanger_->berichten.empty());
    EXPECT_EQ(vanger_->berichten.back().tekst, g.melding);
    // Cancelling drops the refused record, so the next VulIn starts a new one.
    v.ZetStatus(ci::kStatusAnnuleren);
  }
  // Both "N.v.t": accepted, stored as 0.
  VulIn(v);
  v.ZetStatus(ci::kStatusVerwerken);
  ASSERT_EQ(v.Status, ci::kStatusBladeren) << vanger_->Teksten();
  ASSERT_EQ(u_varfil::LijstStrt->Count(), 2);
  u_varfil::SluitAlleFiles();
  u_varfil::LeesAlleFiles();
  const u_varfil::TFileStrt* oost = nullptr;
  for (int i = 0; i < u_varfil::LijstStrt->Count(); ++i)
    if (u_varfil::LijstStrt->Records(i)->omschrijving == "Oost") oost = u_varfil::LijstStrt->Records(i);
  ASSERT_TRUE(oost);
  EXPECT_EQ(oost->test, 0);
  EXPECT_EQ(oost->keren, 0);
  // Index 0 is a real input in the reset list, unlike "N.v.t" in the two above.
  EXPECT_NE(oost->reset, 0);
  EXPECT_FALSE(oost->vannaar.empty());
}

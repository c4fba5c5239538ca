// The road crossings window: the phase lines read and written, the commit
// checks in their order, the switch-off times, and a delete that lets the
// model's blocks go of the record.
#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

#include "blokeditorhulp.h"
#include "sleephulp.h"
#include "u_f_kpnt.h"
#include "u_sleep.h"
#include "u_varfil.h"

using blokhulp::BlokEditorTest;
using u_f_kpnt::Tf_kpnt;
namespace ci = u_f_childini;

namespace {

class Kruispunten : public BlokEditorTest {
 protected:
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
  Tf_kpnt& OpenKruispunten() {
    venster = new Tf_kpnt(nullptr, nullptr);
    venster->ZetLijst(u_varfil::LijstKpnt.get());
    venster->Toon();
    QApplication::processEvents();
    venster->ZoekRecord(5);
    return *venster;
  }
  static void KiesBlok(QComboBox* c, const char* nummer) { c->setCurrentIndex(std::max(0, c->findText(nummer))); }
  Tf_kpnt* venster = nullptr;
};

}  // namespace

TEST(KruispuntFasen, LinesReadWriteAndShow) {
  const auto fasen = u_f_kpnt::LeesFasen("jnnn  0 30  3  5|nnjj 10 xx");
  ASSERT_EQ(fasen.size(), 2u);
  EXPECT_EQ(fasen[0].Groen, (std::array<bool, 4>{true, false, false, false}));
  EXPECT_EQ(fasen[0].Tijden, (std::array<int, 4>{0, 30, 3, 5}));
  EXPECT_EQ(u_f_kpnt::FaseRegel(fasen[0]), "B1 groen: 30, oranje: 3, rust: 5");
  // Missing or unreadable times take 0, 45, 5 and 5.
  EXPECT_EQ(fasen[1].Tijden, (std::array<int, 4>{10, 45, 5, 5}));
  EXPECT_EQ(u_f_kpnt::FaseRegel(fasen[1]), "B3 B4 rood/oranje: 10, groen: 45, oranje: 5, rust: 5");
  EXPECT_EQ(u_f_kpnt::GeefFasen(fasen), "jnnn  0 30  3  5|nnjj 10 45  5  5");
  EXPECT_TRUE(u_f_kpnt::LeesFasen("").empty());
}

TEST_F(Kruispunten, CommitChecksInTheirOrder) {
  Database();
  auto& v = OpenKruispunten();
  ASSERT_EQ(v.lst_macro->count(), 2);
  EXPECT_EQ(v.lst_macro->item(0)->text().toStdString(), "B1 groen: 30, oranje: 3, rust: 5");
  struct Geval {
    const char* naam;
    std::function<void(Tf_kpnt&)> zet;
    const char* melding;
    int veld;  // the block list focused, -1 none
  };
  const Geval gevallen[] = {
      {"description", [](Tf_kpnt& k) { k.edi_oms->clear(); }, "Ingave omschrijving verplicht!", -1},
      {"no block", [](Tf_kpnt& k) { for (auto* c : k.cmb_blokid) c->setCurrentIndex(0); }, "Er is geen enkel blok ingevuld!", 0},
      {"a block twice", [](Tf_kpnt& k) { KiesBlok(k.cmb_blokid[2], "1"); }, "Blok 1 komt reeds voor!", 2},
      // The phase shown loses the tick of a position without block; another
      // phase that greens it is refused.
      {"a phase greens an empty position",
       [](Tf_kpnt& k) {
         k.lst_macro->setCurrentRow(1);
         k.cmb_blokid[0]->setCurrentIndex(0);
       },
       "Ingave is verplicht. Dit blok is opgenomen in een macroregel!", 0},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    v.ZoekRecord(5);
    v.ZetStatus(ci::kStatusWijzigen);
    g.zet(v);
    vanger_->berichten.clear();
    v.ZetStatus(ci::kStatusVerwerken);
    EXPECT_EQ(v.Status, ci::kStatusWijzigen);
    ASSERT_FALSE(vanger_->berichten.empty());
    EXPECT_EQ(vanger_->berichten.back().tekst, g.melding);
    v.ZetStatus(ci::kStatusAnnuleren);
  }
  EXPECT_EQ(u_varfil::ZoekRecord(5, u_varfil::LijstKpnt)->blokid1, 1);
}

TEST_F(Kruispunten, PhasesAndSwitchOffAreStored) {
  Database();
  auto& v = OpenKruispunten();
  v.ZetStatus(ci::kStatusWijzigen);
  // "N.v.t." locks the switch-off times at 0.
  EXPECT_FALSE(v.spn_tijduitgeel->isEnabled());
  v.lst_macro->setCurrentRow(1);
  v.spn_tijdgroen->setValue(20);
  EXPECT_FALSE(v.chk_blok[1]->isEnabled());  // position 2 has no block
  v.but_nieuwClick();
  EXPECT_EQ(v.lst_macro->currentRow(), 2);
  v.chk_blok[0]->setChecked(true);
  v.ZetStatus(ci::kStatusVerwerken);
  ASSERT_EQ(v.Status, ci::kStatusBladeren) << vanger_->Teksten();
  EXPECT_EQ(u_varfil::ZoekRecord(5, u_varfil::LijstKpnt)->regelsmacro, "jnnn  0 30  3  5|nnjn  0 20  5  5|jnnn  0 45  5  5");
  u_varfil::SluitAlleFiles();
  u_varfil::LeesAlleFiles();
  EXPECT_EQ(u_varfil::ZoekRecord(5, u_varfil::LijstKpnt)->regelsmacro, "jnnn  0 30  3  5|nnjn  0 20  5  5|jnnn  0 45  5  5");
}

// A block of the diagram dropped on one of the four block lists selects it
// there; other drags and blocks the list does not offer take nothing.
TEST_F(Kruispunten, ABlockDroppedOnABlockListSelectsIt) {
  Database();
  auto& v = OpenKruispunten();
  using B = u_sleep::TSleepBron;
  // Dragged onto the list and let go, as Qt delivers it: whether it took it.
  auto laat = [&](QComboBox* c, u_sleep::TSleep Wat) {
    auto mime = u_sleep::MaakMime(Wat);
    const testhulp::TSleepUitkomst uit = testhulp::SleepEnLaatLos(c, mime.get());
    EXPECT_EQ(uit.Binnen, uit.Los);
    return uit.Los;
  };
  QComboBox* lijst = v.cmb_blokid[3];
  ASSERT_GE(lijst->count(), 3);
  const int32_t id = lijst->itemData(2).toInt();
  v.ZetStatus(ci::kStatusWijzigen);
  const int voor = lijst->currentIndex();
  struct Geval {
    const char* naam;
    u_sleep::TSleep sleep;
    bool aanvaard;
  } gevallen[] = {
      {"a turnout", {B::Wissel, id}, false},
      {"a block the list does not offer", {B::Blok, 9999}, false},
      {"no block", {B::Blok, 0}, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    EXPECT_EQ(laat(lijst, g.sleep), g.aanvaard);
    EXPECT_EQ(lijst->currentIndex(), voor);
  }
  EXPECT_TRUE(laat(lijst, {B::Blok, id}));
  EXPECT_EQ(lijst->currentIndex(), 2);
  v.ZetStatus(ci::kStatusAnnuleren);
}

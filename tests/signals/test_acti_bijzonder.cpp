// The special actions window: which fields each condition and action kind
// uses, the commit checks in their order, what switching kinds resets, the
// stored line, stored codes that name nothing, a failed write, and the
// dialogs whose answer comes after the record or the window went.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <fstream>
#include <functional>

#include "ToviCheckListbox.h"
#include "U_basis.h"
#include "actiehulp.h"
#include "ansi.h"
#include "filenameedit.h"
#include "sleephulp.h"
#include "u_actievensters.h"
#include "u_f_acti.h"
#include "u_f_atyd.h"
#include "u_sleep.h"

using actiehulp::ActieTest;
using u_f_acti::GeefActiVelden;
using u_f_acti::Tf_acti;
namespace ci = u_f_childini;

namespace {

// The editor with its dialogs answered by the test.
class SpeciaalVenster : public Tf_acti {
 public:
  using Tf_acti::Tf_acti;
  std::function<bool(std::string&)> tijdstip, overweg;
  std::function<bool(int32_t, std::string&)> nietNaar;
  bool VraagTijdstip(std::string& t) override { return tijdstip ? tijdstip(t) : false; }
  bool VraagOverweg(std::string& t) override { return overweg ? overweg(t) : false; }
  bool VraagNietNaar(int32_t b, std::string& l) override { return nietNaar ? nietNaar(b, l) : false; }
};

// Holds one editor on the loaded list of special actions for each test. The helpers act on its
// controls directly, and the records behind it are the global ones in u_varfil.
class ActiVenster : public ActieTest {
 protected:
  void SetUp() override {
    ActieTest::SetUp();
    // A fatal failure in the base SetUp ends just that function, so without this check the window
    // would be built on a main window that may not be there.
    if (HasFatalFailure()) return;
    w = new SpeciaalVenster(mdi.get(), nullptr);
    w->ZetLijst(u_varfil::LijstActi.get());
    w->Toon();
    QApplication::processEvents();
  }
  void TearDown() override {
    // The window goes before the base fixture takes down mdi, on which it was built. In the test
    // that closes the window itself, w is null by now.
    actiehulp::SluitTabel(w);
    ActieTest::TearDown();
  }
  // The order matters. The condition comes before the kind because it decides which kinds the
  // second list offers: condition 5 leaves three, so the index in soort counts in the list as the
  // condition left it. A failed ASSERT here leaves the helper, not the test that called it.
  void Nieuw(const char* oms, int conditie, int soort) {
    w->ZetStatus(ci::kStatusNieuw);
    ASSERT_EQ(w->Status, ci::kStatusNieuw);
    w->edi_omschrijving->setText(platform::NaarQString(oms));
    w->cmb_actiesoort->setCurrentIndex(conditie);
    w->cmb_aansturing->setCurrentIndex(soort);
  }
  // Sets every item, so those not named are unticked and a second call replaces the first. A text
  // that is not in the list is passed over without a failure.
  static void Vink(TToviCheckListbox* l, std::initializer_list<const char*> teksten) {
    for (int i = 0; i < l->count(); ++i) {
      bool aan = false;
      for (const char* t : teksten) aan = aan || l->item(i)->text() == platform::NaarQString(t);
      l->ZetAangevinkt(i, aan);
    }
  }
  // Looks the record up afresh on each call, so a test holds no pointer across a change of the
  // list.
  static u_varfil::TFileActi* Acti(int id) { return u_varfil::ZoekRecord(id, u_varfil::LijstActi); }
  static bool Geldt(QWidget* c) { return c->isEnabled(); }
  SpeciaalVenster* w = nullptr;
};

}  // namespace

// Needs no window: the choice of fields depends on condition, kind and zet alone. The 24 flags
// become one string with a fixed place for each field, which is compared with the row.
TEST(ActiVelden, EachKindUsesItsFields) {
  // V delay, I interval, N "tijdensnoodstop", O emergency lift, P priority,
  // X not-to, W crossing, D decoder, H hand, L loco, T type, A logical
  // action, K crane, G sound, S sidings flag, B block, R reverse, Z pair,
  // F fixed route, O groups, J drive window, Q stop lists, C claims, # count.
  struct Rij {
    // Kind 13 shows what zet does: with 0 the crossing and the sound apply next to the logical
    // action, with 2 just the delay and the logical action remain. The other rows pass -1.
    int conditie, soort, zet;
    const char* velden;
  };
  // Some kinds occur under two conditions because the pair decides. Kind 3 under condition 0 gives
  // delay, crossing, decoder and sound; under condition 1 the crossing and the sound drop out.
  const Rij rijen[] = {
      {0, 0, -1, "V------D----------------"},
      {5, 0, -1, "-IN----D----------------"},
      {1, 3, -1, "V------D----------------"},
      {0, 3, -1, "V-----WD-----G----------"},
      {0, 13, 0, "V-----W----A-G----------"},
      {0, 13, 2, "V----------A------------"},
      {5, 8, -1, "VIN0---------G----------"},
      {0, 17, -1, "-I----------------------"},
      {0, 22, -1, "VI-------LT----B--FO----"},
      {0, 23, -1, "V--------L----------J---"},
      {0, 24, -1, "V---P----L---G-B--------"},
      {0, 40, -1, "---------L---G-B------C-"},
      {0, 15, -1, "V----X--H------BR-------"},
      {0, 28, -1, "V-------------S------Q--"},
      {0, 31, -1, "-------------G-B--------"},
      {6, 2, -1, "V------------G---------#"},
      {0, 16, -1, "V----------------Z------"},
      {0, 14, -1, "V-----------KG----------"},
  };
  for (const Rij& r : rijen) {
    SCOPED_TRACE(std::to_string(r.conditie) + "/" + std::to_string(r.soort));
    const auto v = GeefActiVelden(r.conditie, r.soort, r.zet);
    std::string uit;
    uit += v.Vertraging ? 'V' : '-';
    uit += v.Interval ? 'I' : '-';
    uit += v.TijdensNoodstop ? 'N' : '-';
    // Noodophef is written as the digit zero, as in the row for condition 5 with kind 8. The
    // letter O further on belongs to Opst.
    uit += v.Noodophef ? '0' : '-';
    uit += v.VerhoogVoorrang ? 'P' : '-';
    uit += v.NietNaar ? 'X' : '-';
    uit += v.Overweg ? 'W' : '-';
    uit += v.Decoder ? 'D' : '-';
    uit += v.Handregelaar ? 'H' : '-';
    uit += v.Loko ? 'L' : '-';
    uit += v.Treintype ? 'T' : '-';
    uit += v.Aclo ? 'A' : '-';
    uit += v.Kraan ? 'K' : '-';
    uit += v.Geluid ? 'G' : '-';
    uit += v.Opstel ? 'S' : '-';
    uit += v.Blok ? 'B' : '-';
    uit += v.Keren ? 'R' : '-';
    uit += v.VanNaar ? 'Z' : '-';
    uit += v.Dvhe ? 'F' : '-';
    uit += v.Opst ? 'O' : '-';
    uit += v.Rijwindow ? 'J' : '-';
    uit += v.StopLijsten ? 'Q' : '-';
    uit += v.Claim ? 'C' : '-';
    uit += v.Aantal ? '#' : '-';
    // The detector list applies exactly when the count does not.
    EXPECT_EQ(v.Bezetmelders, !v.Aantal);
    // Comparing whole strings shows all wrong flags of a row in one failure, each by its place.
    EXPECT_EQ(uit, r.velden);
  }
  // The kinds with a block.
  std::string blokken;
  // Kinds 0 to 40 are the 41 entries that the chooser offers under an ordinary condition.
  for (int a = 0; a <= 40; ++a)
    if (u_f_acti::HeeftBlok(a)) blokken += std::to_string(a) + " ";
  EXPECT_EQ(blokken, "5 6 7 15 22 24 25 26 27 31 32 33 34 38 39 40 ");
}

TEST_F(ActiVenster, CommitChecksRunInOrder) {
  // A case fills in just enough to pass the earlier checks and then fails on its own. Where two
  // things are missing, the expected message shows which check comes first: "no condition item"
  // also lacks a sound file, yet the condition is reported.
  struct Geval {
    const char* naam;
    std::function<void()> zet;
    const char* melding;
  };
  const Geval gevallen[] = {
      {"no name", [&] { Nieuw("", 0, 0); }, "Ingave omschrijving verplicht!"},
      {"count of two", [&] {
         // Two ticked actions are one short of the minimum of three. Kind 2 has no sound file here
         // either, so the count must be checked before the sound.
         Nieuw("A", 6, 2);
         Vink(w->chk_logact, {"Los", "Sein vrij"});
       }, "Selecteer minimaal 3 logische acties!"},
      {"count equal to the ticked", [&] {
         Nieuw("A", 6, 2);
         Vink(w->chk_logact, {"Los", "Sein vrij", "Uitgang"});
         // Set after the ticks, because the maximum follows their number; set earlier, the spin
         // box would cut the 3 down. Three out of three means "all", for which another condition
         // exists.
         w->spn_aantlog->setValue(3);
       },
       "Indien alle geselecteerde logische acties waar moeten zijn, kies dan de conditie om op alles waar te "
       "controleren!"},
      {"no condition item", [&] { Nieuw("A", 0, 2); }, "Selecteer minimaal 1 bezetmelder of logische acties!"},
      {"repeating without interval", [&] { Nieuw("A", 5, 0); }, "Ingave interval is verplicht bij repeterende opdracht!"},
      {"sound without file", [&] {
         Nieuw("A", 0, 2);
         Vink(w->chk_logact, {"Los"});
       }, "Selecteer een geluidsbestand!"},
      {"sound file missing", [&] {
         Nieuw("A", 0, 2);
         Vink(w->chk_logact, {"Los"});
         // A name is filled in but no such file exists, which has a message different from that
         // for an empty name.
         w->edi_sound->SetFileName("/bestaat/niet.wav");
       }, "Geluidsbestand komt niet voor!"},
      {"block kind without block", [&] {
         Nieuw("A", 0, 31);
         Vink(w->chk_logact, {"Los"});
       }, "Selecteer een blok!"},
      {"logical action in its own condition", [&] {
         Nieuw("A", 0, 13);
         Vink(w->chk_logact, {"Los"});
         // "Los" is now both ticked in the condition and chosen as the outcome, so the action
         // would depend on its own result.
         w->cmb_aclo->setCurrentIndex(w->cmb_aclo->findText("Los"));
       }, "De logische actie (uitkomst) mag geen onderdeel zijn van de conditie van deze speciale actie!"},
      {"pair kind without pair", [&] {
         Nieuw("A", 0, 16);
         Vink(w->chk_logact, {"Los"});
       }, "Selecteer een combinatie van/naar welke niet toegestaan is als deze actie waar is!"},
      {"occupancy watch without interval", [&] {
         Nieuw("A", 0, 17);
         Vink(w->chk_logact, {"Los"});
       }, "Ingave van interval is verplicht bij check op ontvangst bezetmelding(en)"},
      {"drive window without loco", [&] {
         Nieuw("A", 0, 23);
         Vink(w->chk_logact, {"Los"});
       }, "Er is nog geen locomotief geselecteerd!"},
      {"stop mark without loco or type", [&] {
         Nieuw("A", 0, 28);
         Vink(w->chk_logact, {"Los"});
       }, "Er moet minimaal \xE9\xE9n locomotief of treintype worden geselecteerd!"},
      {"claim without block or loco", [&] {
         Nieuw("A", 0, 40);
         Vink(w->chk_logact, {"Los"});
       }, "Er moet minimaal \xE9\xE9n blok of \xE9\xE9n locomotief worden geselecteerd!"},
      {"claim without elements", [&] {
         Nieuw("A", 0, 40);
         Vink(w->chk_logact, {"Los"});
         // Choosing a block satisfies the block-or-loco check of the case above, so the commit
         // gets as far as the empty claim list.
         w->cmb_blok->setCurrentIndex(1);
       }, "Er is nog geen blok en/of wissel opgegeven die geclaimed moet worden!"},
  };
  const int voor = u_varfil::LijstActi->Count();
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    g.zet();
    // Cleared after the fields are filled, so that the message compared below comes from the
    // commit and not from the preparation.
    vanger.berichten.clear();
    EXPECT_FALSE(Verwerk(*w));
    EXPECT_EQ(LaatsteMelding(), g.melding);
    // The refused record is abandoned, so the next case can start a new one.
    w->ZetStatus(ci::kStatusAnnuleren);
  }
  // None of the refused commits may leave a record behind in the list.
  EXPECT_EQ(u_varfil::LijstActi->Count(), voor);
}

TEST_F(ActiVenster, HandControllerCombinations) {
  // Kind 7 with only a hand controller is accepted; kind 6 refuses it.
  const std::string lijnen =
      "Geen van de onderstaande combinaties zijn geselecteerd:\n- Alleen een blok of\n- Alleen een locomotief of\n"
      "- Locomotief en blok of\n- Treintype en blok";
  // The database may hold no hand controller. Reading an empty line adds a record, which then only
  // needs a name.
  if (!u_varfil::LijstHand || u_varfil::LijstHand->Count() == 0) {
    u_varfil::TFileHand* h = u_varfil::LeesHand("");
    ASSERT_NE(h, nullptr);
    h->omschrijving = "Regelaar";
  }
  const int32_t hand = u_varfil::LijstHand->Records(0)->id;
  Nieuw("Koppel", 0, 6);
  Vink(w->chk_logact, {"Los"});
  // Set after Nieuw, since choosing a kind can clear ids that were filled in before.
  w->HandId = hand;
  EXPECT_FALSE(Verwerk(*w));
  EXPECT_EQ(LaatsteMelding(), lijnen);
  w->ZetStatus(ci::kStatusAnnuleren);
  Nieuw("Los", 0, 7);
  Vink(w->chk_logact, {"Los"});
  w->HandId = hand;
  EXPECT_TRUE(Verwerk(*w)) << vanger.Teksten();
}

TEST_F(ActiVenster, SwitchingKindsResetsWhatNoLongerApplies) {
  // Kind 22 uses loco, type, block, fixed route and groups, so all five can be filled before the
  // switch.
  Nieuw("A", 0, 22);
  w->cmb_blok->setCurrentIndex(2);
  w->LokoId = 1;
  w->TypeId = 1;
  w->DvheId = 5;
  w->OpstId = 2;
  w->cmb_aansturing->setCurrentIndex(5);
  EXPECT_EQ(w->LokoId, -1);
  EXPECT_EQ(w->TypeId, -1);
  EXPECT_EQ(w->DvheId, -1);
  EXPECT_EQ(w->OpstId, -1);
  // Kind 5 has a block too, so the choice survives while the four ids, which it does not use, fall
  // back to -1.
  EXPECT_EQ(w->cmb_blok->currentIndex(), 2);
  // Sound to a decoder kind: the name goes, the chance is 100 again.
  w->cmb_aansturing->setCurrentIndex(2);
  w->edi_sound->SetFileName("a.wav");
  // Any value other than 100 would do; it makes the reset visible.
  w->spn_sndkns->setValue(40);
  w->cmb_aansturing->setCurrentIndex(0);
  EXPECT_EQ(w->edi_sound->FileName(), "");
  EXPECT_EQ(w->spn_sndkns->value(), 100);
  // A crossing with condition 0 and kind 3: sound applies; condition 1 clears the crossing.
  w->cmb_aansturing->setCurrentIndex(3);
  EXPECT_TRUE(Geldt(w->chk_sndherhaal));
  EXPECT_TRUE(Geldt(w->But_acex));
  // A crossing text is the detectors of the first series followed by seven bars, here with the
  // other fields empty.
  w->Overweg = "12,13|||||||";
  w->cmb_actiesoort->setCurrentIndex(1);
  EXPECT_EQ(w->Overweg, "");
  EXPECT_FALSE(Geldt(w->But_acex));
  // A repeating condition offers three kinds; back to another, 41, kind kept.
  w->cmb_aansturing->setCurrentIndex(1);
  w->cmb_actiesoort->setCurrentIndex(5);
  EXPECT_EQ(w->cmb_aansturing->count(), 3);
  // Index 1 exists in the short list as well as in the long one, so the chosen kind survives the
  // refill both ways.
  EXPECT_EQ(w->cmb_aansturing->currentIndex(), 1);
  w->cmb_actiesoort->setCurrentIndex(0);
  EXPECT_EQ(w->cmb_aansturing->count(), 41);
  EXPECT_EQ(w->cmb_aansturing->currentIndex(), 1);
  w->ZetStatus(ci::kStatusAnnuleren);
}

TEST_F(ActiVenster, TheCountFollowsTheTickedLogicalActions) {
  Nieuw("A", 6, 2);
  Vink(w->chk_logact, {"Los", "Sein vrij"});
  // The maximum equals the number ticked, although the commit refuses a count that is equal to it.
  EXPECT_EQ(w->spn_aantlog->maximum(), 2);
  Vink(w->chk_logact, {"Los", "Sein vrij", "Uitgang"});
  EXPECT_EQ(w->spn_aantlog->maximum(), 3);
  w->cmb_actiesoort->setCurrentIndex(0);
  EXPECT_EQ(w->spn_aantlog->value(), 1);
  w->ZetStatus(ci::kStatusAnnuleren);
}

TEST_F(ActiVenster, AStoredSpecialActionAndItsLine) {
  const std::string wav = ActieTest::Map() + "bel.wav";
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // commit looks for it.
  std::ofstream(wav) << "RIFF";
  Nieuw("Bel", 4, 2);
  // The dialog is handed an empty text for a new time point. The two answers are given in the
  // reverse of their stored order, which makes the sorting visible.
  w->tijdstip = [](std::string& t) {
    EXPECT_EQ(t, "");
    t = "**:30p";
    return true;
  };
  w->but_atydClick(false);
  w->tijdstip = [](std::string& t) {
    t = "06:00m";
    return true;
  };
  w->but_atydClick(false);
  // The quotes around the path must be gone before the check that the file exists, or the commit
  // would be refused.
  w->edi_sound->SetFileName("\"" + wav + "\"");
  w->spn_vertraag->setValue(1.5);
  ASSERT_TRUE(Verwerk(*w)) << vanger.Teksten();
  const u_varfil::TFileActi* r = nullptr;
  for (int i = 0; i < u_varfil::LijstActi->Count(); ++i)
    if (u_varfil::LijstActi->Records(i)->omschrijving == "Bel") r = u_varfil::LijstActi->Records(i);
  ASSERT_NE(r, nullptr);
  // Sorted time points, the sound without quotes, the delay in ms.
  EXPECT_EQ(r->tijdstipmodel, "**:30p,06:00m");
  EXPECT_EQ(r->sound, wav);
  EXPECT_EQ(r->vertraag, 1500);
  EXPECT_EQ(r->acloid, -1);
  EXPECT_EQ(r->aclozet, -1);
  const std::string id = std::to_string(r->id);
  // Empty fields keep their tab, so every later field stays in its place. After the name come,
  // among others, 4 for the condition, 1500 for the delay, 2 for the kind and then the path.
  EXPECT_EQ(ActieTest::ZordRegel("ACTI" + id),
            "ACTI" + id + "\tBel\t-1\t0\t4\t\t1500\t2\t" + wav +
                "\t100\t-1\t\t**:30p,06:00m\t-1\t-1\t0\t-1\t0\t1\t-1\t-1\t-1\t\tTRUE\tFALSE\t\tFALSE\t1\t-1\tFALSE\tFALSE"
                "\t0\t\t \t \t\tFALSE\t\t\t-1\t-1\tFALSE\t\t");
}

TEST_F(ActiVenster, StoredCodesThatNameNothingAreShownAsNone) {
  u_varfil::TFileActi* r = Acti(41);
  // Written straight into the record, past the editor's checks, as a line in the file could hold
  // it. The chooser has no entry for 40, so it must show no choice instead of a wrong one.
  r->functype = 40;
  r->tijdstipmodel = "ab:cdm";
  r->actiesoort = 4;
  r->bezetmelders = "Lx,12";
  w->ZoekRecord(41);
  EXPECT_EQ(w->cmb_functype->currentIndex(), -1);
  ASSERT_EQ(w->lst_tijdstippen->count(), 1);
  // The dialog gets a text it cannot read: it proposes its defaults.
  u_f_atyd::Tf_atyd d(w);
  d.ZetTijdstip("ab:cdm");
  // "ab:cdm" has the length and the colon of a time point but no digits. The list above still
  // shows it as one entry; the dialog falls back to 06:00.
  EXPECT_EQ(d.GeefTijdstip(), "06:00m");
  r->functype = -1;
  r->actiesoort = 0;
  w->ZoekRecord(41);
  EXPECT_EQ(w->cmb_functype->currentIndex(), -1);
}

TEST_F(ActiVenster, AFailedWriteKeepsTheOldValues) {
  // The stored line is kept beforehand, so that the file can be compared as well as the record in
  // memory.
  const std::string voor = ActieTest::ZordRegel("ACTI41");
  w->ZoekRecord(41);
  w->ZetStatus(ci::kStatusWijzigen);
  w->edi_omschrijving->setText("Anders");
  platform::ForceerSchrijfFout(platform::SchrijfStap::Openen);
  EXPECT_FALSE(Verwerk(*w));
  // Set back at once so that later writes succeed. The check above is an EXPECT, so this line is
  // reached even when that check fails.
  platform::ForceerSchrijfFout(platform::SchrijfStap::Geen);
  // The window stays in edit mode with the operator's text, so the commit can be tried again.
  EXPECT_EQ(w->Status, ci::kStatusWijzigen);
  EXPECT_EQ(Acti(41)->omschrijving, "Zet sein");
  EXPECT_EQ(ActieTest::ZordRegel("ACTI41"), voor);
}

TEST_F(ActiVenster, ADialogAnswerAfterTheRecordWentIsDropped) {
  w->ZoekRecord(41);
  w->ZetStatus(ci::kStatusWijzigen);
  w->cmb_actiesoort->setCurrentIndex(4);
  // A reload frees the record while the dialog is open.
  w->tijdstip = [](std::string& t) {
    // The record goes while but_atydClick is still waiting for the answer. The dialog then returns
    // true with a valid time, so the click handler itself must notice that its record is gone.
    u_varfil::VerwijderActi(Acti(41));
    t = "07:00m";
    return true;
  };
  w->but_atydClick(false);
  EXPECT_EQ(w->lst_tijdstippen->count(), 0);
  // HuidigRecord would still point at the freed record. Clearing it and going back to browsing
  // lets TearDown close the window without touching that memory.
  w->HuidigRecord = nullptr;
  w->Status = ci::kStatusBladeren;
}

TEST_F(ActiVenster, ADialogAnswerAfterTheWindowWentIsDropped) {
  w->ZoekRecord(41);
  w->ZetStatus(ci::kStatusWijzigen);
  // The window is closed while the dialog is open.
  SpeciaalVenster* venster = w;
  // The function object is a member of the window it closes, so after SluitTabel the lambda uses
  // nothing it captured, just its parameter t.
  w->overweg = [&](std::string& t) {
    actiehulp::SluitTabel(venster);
    t = "1|||||||";
    return true;
  };
  w->cmb_aansturing->setCurrentIndex(3);
  w->but_acexClick();
  // The window is already closed; a null pointer keeps TearDown from closing it a second time.
  w = nullptr;
  // The record outlives the window, so this is where a late answer would show.
  EXPECT_EQ(Acti(41)->overweg, "");
}

TEST(ActiGeluid, TheVideoFilterKeepsEveryMaskOnItsOwn) {
  const QStringList filters = platform::TFilenameEdit::NaamFilters(u_f_acti::GeluidFilter);
  ASSERT_EQ(filters.size(), 4);
  QString video = filters[2];
  // With the brackets turned into spaces the first and last masks become words of their own. The
  // list is then searched for whole words, so two masks run together would not be found.
  video.replace('(', ' ').replace(')', ' ');
  const QStringList maskers = video.simplified().split(' ');
  EXPECT_TRUE(maskers.contains("*.wmv")) << filters[2].toStdString();
  EXPECT_TRUE(maskers.contains("*.mpg")) << filters[2].toStdString();
}

TEST_F(ActiVenster, AnInactiveActionIsARedLine) {
  // The setting is global to the program, so its value is kept here and put back at the end.
  const bool mark = u_varia::MarkInactief;
  u_varia::MarkInactief = true;
  Acti(41)->actief = false;
  w->Vernieuw();
  ASSERT_EQ(w->lst_records->count(), 1);
  EXPECT_EQ(w->lst_records->item(0)->data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
  Acti(41)->actief = true;
  w->Vernieuw();
  // An active action has no background data at all, which differs from having a white one.
  EXPECT_FALSE(w->lst_records->item(0)->data(Qt::BackgroundRole).isValid());
  u_varia::MarkInactief = mark;
}

TEST_F(ActiVenster, TheClaimListTakesBlocksOnce) {
  Nieuw("Claim", 0, 40);
  // A B in front marks a block id, a bare number a turnout. Of the five calls two are kept: the
  // repeated B101 and the two unknown elements change nothing.
  w->VoegClaimToe("B101");
  w->VoegClaimToe("B103");
  w->VoegClaimToe("B101");
  w->VoegClaimToe("B999");  // no such block
  w->VoegClaimToe("77");    // no such turnout
  EXPECT_EQ(w->Claims, "B101,B103");
  ASSERT_EQ(w->lst_claim->count(), 2);
  EXPECT_EQ(platform::NaarAnsi(w->lst_claim->item(1)->text()), "Blok: " + U_basis::FormatteerGetal(4, 0, 3));
  w->lst_claim->setCurrentRow(0);
  w->but_claim_delClick();
  EXPECT_EQ(w->Claims, "B103");
  // The row below moves up and is selected, so a next click on delete has a row to work on.
  EXPECT_EQ(w->lst_claim->currentRow(), 0);
  // An element that went is dropped when the list is shown again.
  w->Claims = "B103,B998";
  // Showing the list also writes Claims back, so an element that no longer exists is gone from the
  // text that would be stored.
  w->ToonClaims();
  EXPECT_EQ(w->Claims, "B103");
  w->ZetStatus(ci::kStatusAnnuleren);
}

// Blocks by id and turnouts by their element id come from the diagram; the
// turnout goes in by its number.
TEST_F(ActiVenster, TheClaimListTakesBlocksAndTurnoutsDraggedFromTheDiagram) {
  using B = u_sleep::TSleepBron;
  // Dragged onto the list and let go, as Qt delivers it to the widget under
  // the mouse (the list's viewport): whether the list took it.
  auto laat = [this](u_sleep::TSleep Wat) {
    // The mime data stays owned here until the drop has been handled; the helper gets a bare
    // pointer.
    auto mime = u_sleep::MaakMime(Wat);
    const testhulp::TSleepUitkomst uit = testhulp::SleepEnLaatLos(w->lst_claim->viewport(), mime.get());
    // The answer on entering and the one on letting go must agree, or the cursor would promise
    // something else than the drop does.
    EXPECT_EQ(uit.Binnen, uit.Los);
    return uit.Los;
  };
  // Browsing, the list is disabled and takes nothing.
  EXPECT_FALSE(laat({B::Blok, 101}));
  Nieuw("Claim", 0, 40);
  ASSERT_TRUE(w->lst_claim->isEnabled());
  ASSERT_NE(mdi->Model().ZoekWissel(2), nullptr);
  // The cases build on one another: claims is the whole text after each drop, so their order
  // cannot be changed. A repeated turnout counts as accepted though nothing is added, while a
  // refused drop leaves the text as it was.
  struct Geval {
    const char* naam;
    u_sleep::TSleep sleep;
    bool aanvaard;
    const char* claims;
  } gevallen[] = {
      {"a block", {B::Blok, 102}, true, "B102"},
      {"a turnout", {B::Wissel, 2}, true, "B102,2"},
      {"the same turnout again adds nothing", {B::Wissel, 2}, true, "B102,2"},
      {"a block that is gone", {B::Blok, 999}, false, "B102,2"},
      {"a turnout that is gone", {B::Wissel, 77}, false, "B102,2"},
      {"a turnout's id dragged as a switch", {B::Schakelaar, 1}, false, "B102,2"},
      {"an uncoupler's kind", {B::Ontkoppelaar, 1}, false, "B102,2"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    EXPECT_EQ(laat(g.sleep), g.aanvaard);
    EXPECT_EQ(w->Claims, g.claims);
  }
  ASSERT_EQ(w->lst_claim->count(), 2);
  // Searching backwards from position 0 finds a match at the very start or none, so this tests
  // that the line begins with the turnout's description.
  EXPECT_EQ(platform::NaarAnsi(w->lst_claim->item(1)->text()).rfind(mdi->Model().ZoekWissel(2)->GeefOmschrijving(), 0), 0u);
  w->ZetStatus(ci::kStatusAnnuleren);
}

TEST_F(ActiVenster, AChooserRefillsWhenItOpens) {
  Nieuw("Koppel", 0, 6);
  const int voor = w->cmb_handregelaar->count();
  // The record is added behind the window's back, so the chooser still has its old entries until
  // it opens.
  u_varfil::TFileHand* h = u_varfil::LeesHand("");
  ASSERT_NE(h, nullptr);
  h->omschrijving = "Nieuwe regelaar";
  // With the id set beforehand, the refill must also select the new entry, not just list it.
  w->HandId = h->id;
  w->cmb_handregelaar->showPopup();
  w->cmb_handregelaar->hidePopup();
  EXPECT_EQ(w->cmb_handregelaar->count(), voor + 1);
  EXPECT_EQ(w->cmb_handregelaar->currentText(), "Nieuwe regelaar");
  w->cmb_locomotief->showPopup();
  w->cmb_locomotief->hidePopup();
  EXPECT_EQ(platform::NaarAnsi(w->cmb_locomotief->itemText(0)), "- N.v.t");
  w->ZetStatus(ci::kStatusAnnuleren);
}

// The locomotive editor on a small database: the order of the checks on
// storing, new and copied locomotives, the run record that follows a stored
// locomotive, the functions page, deleting, and the records of the other PCs.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <functional>

#include "U_basis.h"
#include "U_exporthtml.h"
#include "ansi.h"
#include "lokdbhulp.h"
#include "u_f_loko.h"
#include "u_f_lory.h"
#include "u_lok_centrale.h"
#include "u_varnet.h"
#include "u_varfillees.h"

namespace {

using u_f_loko::Tf_loko;
namespace ci_loko = u_f_childini;

// The command station as the run records reach it: the commands recorded.
class OpnameCentrale : public u_lok::TCentraleDiensten {
 public:
  struct TOpdracht {
    uint16_t Adres;
    uint8_t Stap;
  };
  std::vector<TOpdracht> Opdrachten;
  // Keeps only address and step, in the order of the calls, so a test can tell which decoder was
  // addressed first.
  std::string Locomotief(const std::string&, uint16_t Adres, const std::string&, const std::string&, bool, bool,
                         uint8_t Stap) override {
    Opdrachten.push_back({Adres, Stap});
    return {};
  }
};

class LokoTest : public LokDbTest {
 protected:
  // Locomotive 1 is active on address 3, locomotive 2 inactive on address 4. Several tests rest on
  // that difference, because only an active locomotive claims its address.
  void SetUp() override {
    OpenDb({"TYPE1\tGoederen\t", "TYPE2\tSneltrein\t",
            // id, naam, kortoms, picture, typeid, decodernr, elektrisch, treinstel, actief
            "LOKO1\tRangeerlok\tR1\t\t1\t3\t0\t0\t1\t", "LOKO2\tStoomlok\tS2\t\t2\t4\t0\t0\t0\t"});
    // Comes before Open, so that a command sent while the window opens is recorded as well.
    u_lok::ZetCentraleDiensten(&centrale);
    Open();
  }
  void TearDown() override {
    // centrale is a member of this fixture and disappears with it, so the global pointer to it has
    // to be cleared first.
    u_lok::ZetCentraleDiensten(nullptr);
    LokDbTest::TearDown();
  }
  void Open() {
    venster = new Tf_loko(mdi->MdiArea);
    mdi->f_loko = venster;
    venster->ZetLijst(u_varfil::LijstLoko.get());
    venster->Toon();
    QApplication::processEvents();
  }
  // The record belongs to LijstLoko. After a deletion or a Herlees it has to be looked up again
  // instead of using an earlier pointer.
  u_varfil::TFileLoko* Loko(int32_t Id) const { return u_varfil::ZoekRecord(Id, u_varfil::LijstLoko); }
  // Selects by record id, because the lines stand in order of name and a row number shifts when a
  // locomotive is added or renamed. FAIL leaves only this helper, not the test that called it.
  void Kies(int32_t Id) {
    for (int i = 0; i < venster->lst_records->count(); ++i) {
      // A list item carries the address of its record as a number under Qt::UserRole.
      auto* r = reinterpret_cast<u_varfil::TFileLoko*>(venster->lst_records->item(i)->data(Qt::UserRole).value<quintptr>());
      if (r && r->id == Id) {
        venster->lst_records->setCurrentRow(i);
        return;
      }
    }
    FAIL() << "geen regel voor locomotief " << Id;
  }
  std::vector<std::string> Regels() const {
    std::vector<std::string> uit;
    for (int i = 0; i < venster->lst_records->count(); ++i)
      uit.push_back(platform::NaarAnsi(venster->lst_records->item(i)->text()));
    return uit;
  }
  // Types a description for locomotive function line i.
  void Functie(int i, const char* oms) {
    // The description field edits the current line, so the line has to be selected before the text
    // is set.
    venster->lst_funcloc->setCurrentRow(i);
    venster->edt_funcoms->setText(oms);
  }
  OpnameCentrale centrale;
  Tf_loko* venster = nullptr;
};

TEST_F(LokoTest, StoreChecksRefuseInTheirOrder) {
  struct Geval {
    const char* naam;
    std::function<void(Tf_loko&)> invullen;
    std::string melding;
    std::function<QWidget*(Tf_loko&)> veld;
  };
  const Geval gevallen[] = {
      {"naam", [](Tf_loko& w) { w.edi_naam->setText(" "); }, "Ingave naam verplicht!",
       [](Tf_loko& w) { return w.edi_naam; }},
      {"kenmerk", [](Tf_loko& w) { w.edi_kortoms->clear(); }, "Ingave kenmerk verplicht!",
       [](Tf_loko& w) { return w.edi_kortoms; }},
      {"eerste wint",
       [](Tf_loko& w) {
         // Both the mark and the train type are empty here, but only the mark may be reported: the
         // checks stop at the first refusal.
         w.edi_kortoms->clear();
         w.cmb_typeid->setCurrentIndex(-1);
       },
       "Ingave kenmerk verplicht!", [](Tf_loko& w) { return w.edi_kortoms; }},
      {"treintype", [](Tf_loko& w) { w.cmb_typeid->setCurrentIndex(-1); }, "Selectie treintype verplicht!",
       [](Tf_loko& w) { return w.cmb_typeid; }},
      {"adres van actieve lok",
       [](Tf_loko& w) {
         // The refusal needs both lines: the record must become active, and its address must equal
         // that of locomotive 1, which is active on 3.
         w.chk_actief->setChecked(true);
         w.spn_decoder->setValue(3);
       },
       "Het ingevulde adres is reeds bij actieve locomotief 'Rangeerlok' in gebruik!",
       [](Tf_loko& w) { return w.spn_decoder; }},
      {"extra adres is decodernummer",
       [](Tf_loko& w) {
         // click() is used and not setChecked(), because setChecked() does not emit clicked() and
         // a handler on that signal would not run.
         w.chk_extra4func->click();
         // 4 is the decoder number of locomotive 2 itself.
         w.spn_decnrextra->setValue(4);
       },
       "Het adres voor de extra 4 functies mag niet gelijk zijn aan het decodernummer!",
       [](Tf_loko& w) { return w.spn_decnrextra; }},
      {"startstap",
       [](Tf_loko& w) {
         w.rbt_snelloco->click();
         w.spn_startsnlhd->setValue(0);
       },
       "Waarde van startsnelheid is ongeldig!", [](Tf_loko& w) { return w.spn_startsnlhd; }},
      {"gemiddelde onder minimum",
       [](Tf_loko& w) {
         // Start 1 and minimum 3 pass their own checks, so the mean of 2 below that minimum is
         // what gets refused.
         w.rbt_snelloco->click();
         w.spn_startsnlhd->setValue(1);
         w.spn_minsnlhdvo->setValue(3);
         w.spn_gemsnlhdvo->setValue(2);
       },
       "Waarde van gemiddelde snelheid (vooruit) is ongeldig!", [](Tf_loko& w) { return w.spn_gemsnlhdvo; }},
      {"achteruit eigen",
       [](Tf_loko& w) {
         w.rbt_snelloco->click();
         // With this box on, the reverse speeds are checked on their own, and a minimum of 0 is
         // refused.
         w.chk_achteruit->setChecked(true);
         w.spn_minsnlhdac->setValue(0);
       },
       "Waarde van minimum snelheid (achteruit) is ongeldig!", [](Tf_loko& w) { return w.spn_minsnlhdac; }},
      {"motorgeluid zonder vertraging",
       [](Tf_loko& w) {
         // A named function marked as motor sound demands a decoder delay, which is still 0 here.
         // The next case turns it round: a delay of 1.5 without any such function.
         w.lst_funcloc->setCurrentRow(0);
         w.edt_funcoms->setText("Motor");
         w.chk_funcgeluid->click();
         w.chk_funcmotor->click();
       },
       "Er is minimaal \xe9\xe9n functie gedefinieerd als motorgeluid. De \"vertragingstijd decoder\" moet nu ook "
       "worden opgegeven!",
       [](Tf_loko& w) { return w.spn_vertragingdec; }},
      {"vertraging zonder motorgeluid", [](Tf_loko& w) { w.spn_vertragingdec->setValue(1.5); },
       "Er is geen enkele functie gedefinieerd als motorgeluid. De \"vertragingstijd decoder\" moet in dit geval 0 "
       "zijn.!",
       [](Tf_loko& w) { return w.spn_vertragingdec; }},
      {"extra functie zonder optie",
       [](Tf_loko& w) {
         // The last four lines are E1 to E4, so count - 4 finds E1 whatever the number of ordinary
         // functions.
         w.lst_funcloc->setCurrentRow(w.lst_funcloc->count() - 4);
         w.edt_funcoms->setText("E1");
       },
       "Er is niet voor gekozen om vier extra locomotief functies aan te sturen. De extra functies \"E1\" t/m \"E4\" "
       "zijn niet beschikbaar.",
       [](Tf_loko& w) { return w.lst_funcloc; }},
      {"optie zonder extra functie", [](Tf_loko& w) { w.chk_extra4func->click(); },
       "Geen van de vier extra locomotief functies is ingevuld. De optie \"+ 4 extra functies\" mag niet "
       "geselecteerd zijn!",
       [](Tf_loko& w) { return w.chk_extra4func; }},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Kies(2);
    venster->ZetStatus(ci_loko::kStatusWijzigen);
    g.invullen(*venster);
    vanger.berichten.clear();
    // Storing is asked for as a change of status. A refused record puts the window back to editing
    // instead of browsing, so the input stays there to be corrected.
    venster->ZetStatus(ci_loko::kStatusVerwerken);
    EXPECT_EQ(venster->Status, ci_loko::kStatusWijzigen);
    ASSERT_EQ(vanger.berichten.size(), 1u);
    EXPECT_EQ(vanger.berichten[0].tekst, g.melding);
    // The refusal also moves the focus to the field at fault, which is how the user finds it.
    EXPECT_EQ(QApplication::focusWidget(), g.veld(*venster));
    // Cancelling drops the spoiled input, so the next case starts again from the stored record.
    venster->ZetStatus(ci_loko::kStatusAnnuleren);
    EXPECT_EQ(Loko(2)->naam, "Stoomlok") << "niets opgeslagen";
  }
}

TEST_F(LokoTest, DecoderSettingNeedsThreeValuesInRange) {
  u_varia::DigitaalSysteem = 0;  // Selectrix: the setting is editable
  struct Geval {
    const char* invoer;
    const char* melding;
  };
  // The three digits are judged one by one: 812 fails on its 8 (limit 7), 172 on its 7 (limit 6)
  // and 115 on its 5 (limit 4). "12" has only two digits and gets the message about filling in all
  // three.
  for (const Geval& g : {Geval{"12", "Vul of niets in of vul alle 3 de waarde in voor dit veld!"},
                         Geval{"812", "De eerste waarde (maximum snelheid) moet liggen in de range van 1 t/m 7!"},
                         Geval{"172", "De tweede waarde (massasimulatie) moet liggen in de range van 1 t/m 6!"},
                         Geval{"115", "De derde waarde (impulsbreedte) moet liggen in de range van 1 t/m 4!"}}) {
    SCOPED_TRACE(g.invoer);
    Kies(2);
    venster->ZetStatus(ci_loko::kStatusWijzigen);
    ASSERT_TRUE(venster->edt_decinst->isEnabled());
    venster->edt_decinst->setText(g.invoer);
    vanger.berichten.clear();
    venster->ZetStatus(ci_loko::kStatusVerwerken);
    ASSERT_EQ(vanger.berichten.size(), 1u);
    EXPECT_EQ(vanger.berichten[0].tekst, g.melding);
    venster->ZetStatus(ci_loko::kStatusAnnuleren);
  }
}

TEST_F(LokoTest, InactiveLocoMayShareAnAddressUntilItIsMadeActive) {
  Kies(2);
  venster->ZetStatus(ci_loko::kStatusWijzigen);
  venster->spn_decoder->setValue(3);
  venster->ZetStatus(ci_loko::kStatusVerwerken);
  // Address 3 is taken by locomotive 1, yet storing succeeds because this record is inactive. The
  // same address is refused below as soon as chk_actief is on.
  EXPECT_EQ(venster->Status, ci_loko::kStatusBladeren);
  EXPECT_EQ(Loko(2)->decodernr, 3);
  venster->ZetStatus(ci_loko::kStatusWijzigen);
  venster->chk_actief->setChecked(true);
  venster->ZetStatus(ci_loko::kStatusVerwerken);
  EXPECT_EQ(venster->Status, ci_loko::kStatusWijzigen);
  EXPECT_TRUE(vanger.Bevat("actieve locomotief 'Rangeerlok'"));
}

TEST_F(LokoTest, NoTrainTypesNoNewLocomotive) {
  while (u_varfil::LijstType->Count() > 0) u_varfil::LijstType->Delete(0);
  venster->ZetStatus(ci_loko::kStatusNieuw);
  // The status asked for is not reached: without a train type to choose, the window stays in
  // browsing.
  EXPECT_EQ(venster->Status, ci_loko::kStatusBladeren);
  EXPECT_TRUE(vanger.Bevat("Eerst treintypes vastleggen!"));
}

TEST_F(LokoTest, NewActiveLocoIsStoredAndRuns) {
  venster->ZetStatus(ci_loko::kStatusNieuw);
  ASSERT_EQ(venster->Status, ci_loko::kStatusNieuw);
  venster->edi_naam->setText("Diesel 2200");
  venster->edi_kortoms->setText("2201");
  // Index 1 is the second type, Sneltrein; what is stored is its id, 2.
  venster->cmb_typeid->setCurrentIndex(1);
  venster->spn_decoder->setValue(12);
  venster->chk_actief->setChecked(true);
  // The length is stored in tenths, so 18.5 becomes 185.
  venster->spn_loclengte->setValue(18.5);
  venster->mem_info->setPlainText("Gekocht in 2019");
  Functie(0, "Licht cabine");
  Functie(2, "Hoorn");
  venster->ZetStatus(ci_loko::kStatusVerwerken);
  ASSERT_EQ(venster->Status, ci_loko::kStatusBladeren) << vanger.Teksten();
  const auto* r = static_cast<u_varfil::TFileLoko*>(venster->HuidigRecord);
  ASSERT_NE(r, nullptr);
  // Taken by value, because the records are read anew below and r is not to be used after that.
  const int32_t id = r->id;
  // The new record joins the list in order of name, ahead of the two that were there.
  EXPECT_EQ(Regels(), (std::vector<std::string>{"Diesel 2200", "Rangeerlok", "Stoomlok"}));
  // The running model has it, with its functions.
  u_lok::TLokRij* rij = mdi->ZoekLok(id);
  ASSERT_NE(rij, nullptr);
  EXPECT_EQ(rij->DecoderAdres, 12);
  EXPECT_EQ(rij->Functies.count("A"), 1u);
  EXPECT_EQ(rij->Functies.count("C"), 1u);

  // From here on the values come from what was written to disk, not from the record still in
  // memory.
  Herlees();
  const u_varfil::TFileLoko* terug = Loko(id);
  ASSERT_NE(terug, nullptr);
  EXPECT_EQ(terug->naam, "Diesel 2200");
  EXPECT_EQ(terug->TypeID, 2);
  EXPECT_EQ(terug->loclengte, 185);
  EXPECT_EQ(terug->StapMode, 255);
  std::vector<std::string> info;
  ASSERT_TRUE(U_basis::LeesLokInfo(id, &info));
  EXPECT_EQ(info, std::vector<std::string>{"Gekocht in 2019"});
}

TEST_F(LokoTest, StepsOfANewRecordFollowTheFormat) {
  struct Geval {
    int stappen;
    uint8_t min, gem, max;
  };
  // Minimum, mean and maximum lie near a quarter, half and three quarters of the steps. 27 gives
  // the same as 28, and 31 gives the quarters of 32: 8, 16 and 24. For 14 the quarter of 3.5
  // becomes 3 and the 10.5 becomes 11.
  for (const Geval& g : {Geval{28, 7, 14, 21}, Geval{14, 3, 7, 11}, Geval{27, 7, 14, 21}, Geval{31, 8, 16, 24}}) {
    SCOPED_TRACE(g.stappen);
    uint8_t min = 0, gem = 0, max = 0;
    u_f_loko::StandaardStappen(g.stappen, min, gem, max);
    EXPECT_EQ(min, g.min);
    EXPECT_EQ(gem, g.gem);
    EXPECT_EQ(max, g.max);
  }
}

TEST_F(LokoTest, CopyKeepsNameAndFunctionsButNotWhatBelongsToTheOriginal) {
  u_varfil::TFileLoko* bron = Loko(1);
  // The fields from here to Dienstregeling are filled so that the copy can be seen to drop them;
  // left at their defaults, they would prove nothing.
  bron->ecosid = 1001;
  bron->EcosIdExtra = 1002;
  bron->Voorrang = 7;
  bron->TreinLengte = 120;
  bron->Dienstregeling = "3,4";
  // The text is cut into pieces because a 0 or 1 directly after \x1b would become part of the hex
  // escape.
  bron->func = std::string("A\x1b") + "0\x1b" + "0\x1b\x1b" + "1\x1bLicht";
  u_varfil::TLokfLijst regels(1);
  regels[0].BlokIdIn = 5;
  regels[0].BlokIdUit = -1;
  // A sound: actions of a function that is not extended would be cleaned away.
  regels[0].Geluid = "\x83:fluit.wav$50";
  // The extended functions are stored apart from the locomotive record, under its id, so copying
  // has to write them again under the new id.
  ASSERT_NO_THROW(u_varfil::SchrijfLokf(1, regels));
  Kies(1);
  venster->ZetStatus(ci_loko::kStatusKopie);
  // Copying is not a status that lasts: the window goes straight on as for a new record, already
  // filled in.
  ASSERT_EQ(venster->Status, ci_loko::kStatusNieuw);
  EXPECT_EQ(platform::NaarAnsi(venster->edi_naam->text()), "Rangeerlok");
  // The original is active on address 3, so the copy needs an address of its own to be stored.
  venster->spn_decoder->setValue(30);
  venster->ZetStatus(ci_loko::kStatusVerwerken);
  ASSERT_EQ(venster->Status, ci_loko::kStatusBladeren) << vanger.Teksten();
  const auto* kopie = static_cast<u_varfil::TFileLoko*>(venster->HuidigRecord);
  ASSERT_NE(kopie, nullptr);
  ASSERT_NE(kopie->id, 1);
  EXPECT_EQ(kopie->ecosid, 0);
  EXPECT_EQ(kopie->EcosIdExtra, 0);
  EXPECT_EQ(kopie->Voorrang, 0);
  EXPECT_EQ(kopie->TreinLengte, 999);
  EXPECT_EQ(kopie->Dienstregeling, "");
  // The copy's text has to begin with the original's and may be longer, since writing adds the
  // fields that a short entry lacks.
  EXPECT_EQ(kopie->func.find(bron->func), 0u) << "the functions go along";
  u_varfil::TLokfLijst gelezen;
  u_varfil::LeesLokf(kopie->id, &gelezen);
  ASSERT_EQ(gelezen.size(), 1u);
  EXPECT_EQ(gelezen[0].BlokIdIn, 5);
  EXPECT_EQ(gelezen[0].Geluid, "\x83:fluit.wav$50");
}

TEST_F(LokoTest, NewAddressStopsTheOldDecoderFirst) {
  Kies(1);
  u_lok::TLokRij* rij = mdi->ZoekLok(1);
  // Makes the run record if there is none yet, as the test needs one that runs on the old address.
  if (!rij) {
    mdi->LokRijenDeel().BijwerkenLokRij(Loko(1));
    rij = mdi->ZoekLok(1);
  }
  ASSERT_NE(rij, nullptr);
  ASSERT_EQ(rij->DecoderAdres, 3);
  venster->ZetStatus(ci_loko::kStatusWijzigen);
  venster->spn_decoder->setValue(5);
  // Only the commands caused by the storing itself are to be looked at.
  centrale.Opdrachten.clear();
  venster->ZetStatus(ci_loko::kStatusVerwerken);
  ASSERT_EQ(venster->Status, ci_loko::kStatusBladeren) << vanger.Teksten();
  ASSERT_FALSE(centrale.Opdrachten.empty());
  // The first command must go to the old address with step 0. Once the run record has address 5, a
  // stop would no longer reach decoder 3 and the locomotive would run on.
  EXPECT_EQ(centrale.Opdrachten[0].Adres, 3);
  EXPECT_EQ(centrale.Opdrachten[0].Stap, 0);
  EXPECT_EQ(mdi->ZoekLok(1)->DecoderAdres, 5);
}

TEST_F(LokoTest, FunctionDescriptionRefusesTheSeparatorsAndEditingFollowsTheRules) {
  Kies(2);
  venster->ZetStatus(ci_loko::kStatusWijzigen);
  venster->lst_funcloc->setCurrentRow(1);
  QTest::keyClicks(venster->edt_funcoms, "Fl");
  // Typed or pasted, the separators of the stored text do not get in.
  QTest::keyClicks(venster->edt_funcoms, QString(QChar(0xff)));
  // The paste is refused as a whole: the x does not get in either, as the text "Fluit" below
  // shows.
  QApplication::clipboard()->setText(QString("x") + QChar(0x1b));
  QTest::keyClick(venster->edt_funcoms, Qt::Key_V, Qt::ControlModifier);
  QApplication::clipboard()->setText("uit");
  QTest::keyClick(venster->edt_funcoms, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(venster->edt_funcoms->text().toStdString(), "Fluit");
  // A new description switches the function on.
  EXPECT_TRUE(venster->chk_funcaansturen->isChecked());
  EXPECT_EQ(venster->lst_funcloc->item(1)->text().toStdString(), "2: Fluit / Rijwindow (aan/uit)");
  // Shunting on and off exclude each other.
  venster->chk_funcrangeeraan->click();
  // Switching one on clears the other, so the last one clicked wins.
  venster->chk_funcrangeeruit->click();
  EXPECT_FALSE(venster->chk_funcrangeeraan->isChecked());
  // "Aan" allows neither toggle nor shunting flags.
  venster->cmb_functype->setCurrentIndex(2);
  EXPECT_FALSE(venster->chk_funcrangeeruit->isChecked());
  EXPECT_FALSE(venster->chk_functoggle->isEnabled());
  // An emptied description writes nothing, whatever else it held.
  venster->but_funcclearClick();
  EXPECT_EQ(venster->GeefFunctieTekst(), "");
  EXPECT_EQ(venster->lst_funcloc->item(1)->text().toStdString(), "2 - N.v.t.");
}

// A function kind and a train type as the tables hold them.
std::unique_ptr<u_varfil::TFileLofu> LokoSoort(int32_t Id, const char* Naam) {
  // Returns an owned record, which the caller hands over to the list; the id is what the combo box
  // keeps as item data.
  auto r = std::make_unique<u_varfil::TFileLofu>();
  r->id = Id;
  r->omschrijving = Naam;
  return r;
}
std::unique_ptr<u_varfil::TFileType> LokoType(int32_t Id, const char* Naam) {
  auto r = std::make_unique<u_varfil::TFileType>();
  r->id = Id;
  r->omschrijving = Naam;
  return r;
}

TEST_F(LokoTest, DescriptionKeysAndListsThatRefillWhenTheyDropDown) {
  u_varia::Uitgebreid = true;
  u_varfil::LijstLofu->Add("Licht", LokoSoort(5, "Licht"));
  Kies(2);
  // Browsing, a double click leaves the focus where it is.
  venster->lst_funcloc->setFocus();
  // The line is clicked by its place on the screen, which is why the rectangle is asked for. Mouse
  // events go to the viewport, the part of a list widget that receives them.
  const QRect regel1 = venster->lst_funcloc->visualItemRect(venster->lst_funcloc->item(1));
  QTest::mouseDClick(venster->lst_funcloc->viewport(), Qt::LeftButton, {}, regel1.center());
  EXPECT_EQ(QApplication::focusWidget(), venster->lst_funcloc);
  venster->ZetStatus(ci_loko::kStatusWijzigen);
  QTest::mouseDClick(venster->lst_funcloc->viewport(), Qt::LeftButton, {}, regel1.center());
  EXPECT_EQ(QApplication::focusWidget(), venster->edt_funcoms);
  QTest::keyClicks(venster->edt_funcoms, "Fluit");
  // The kind chosen stays chosen when the kinds are read again on dropping down.
  venster->cmb_funcsoort->setCurrentIndex(venster->cmb_funcsoort->findData(5));
  u_varfil::LijstLofu->Add("Fluiten", LokoSoort(7, "Fluiten"));
  venster->cmb_funcsoort->showPopup();
  venster->cmb_funcsoort->hidePopup();
  // Two kinds and one entry ahead of them make three. Only reading the table again on showPopup
  // can bring in Fluiten.
  ASSERT_EQ(venster->cmb_funcsoort->count(), 3);
  EXPECT_EQ(venster->cmb_funcsoort->findData(7) > 0, true);
  EXPECT_EQ(venster->cmb_funcsoort->currentData().toInt(), 5);
  // The same for the train types.
  const int32_t type = venster->cmb_typeid->currentData().toInt();
  u_varfil::LijstType->Add("Postrein", LokoType(3, "Postrein"));
  venster->cmb_typeid->showPopup();
  venster->cmb_typeid->hidePopup();
  EXPECT_EQ(venster->cmb_typeid->count(), 3);
  EXPECT_EQ(venster->cmb_typeid->currentData().toInt(), type);
  // Ctrl+D empties the description, and the function is gone.
  ASSERT_NE(venster->GeefFunctieTekst(), "");
  QTest::keyClick(venster->edt_funcoms, Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(venster->edt_funcoms->text(), "");
  EXPECT_EQ(venster->GeefFunctieTekst(), "");
  EXPECT_EQ(venster->lst_funcloc->item(1)->text().toStdString(), "2 - N.v.t.");
}

// ---- The picture ----

// A picture stored relative to the database (".\plaatjes\...") shows from the
// open database's folder, found in any letter case, as the overview shows
// it; a missing file shows the driving window's stand-in picture, not a
// word. Storing the record keeps the name as it was.
TEST_F(LokoTest, RelativePictureShowsFromTheDatabaseFolder) {
  // Folder and file are made as Plaatjes/Arend.bmp, while the record says plaatjes\arend.bmp. On a
  // file system that heeds case, the name opens only after a search without regard to case.
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(DbMap() + "Plaatjes")));
  QImage beeld(8, 8, QImage::Format_RGB32);
  beeld.fill(Qt::green);
  ASSERT_TRUE(beeld.save(QString::fromStdString(DbMap() + "Plaatjes/Arend.bmp")));
  Loko(1)->picture = ".\\plaatjes\\arend.bmp";
  Loko(2)->picture = ".\\plaatjes\\weg.bmp";
  // Brings the picture shown to the format of the one drawn here, so that the comparison is about
  // pixels and not about how they are stored.
  auto getoond = [this] { return venster->ima_picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32); };
  Kies(2);
  // Locomotive 2 names weg.bmp, which was not made. It is selected first, so that the picture of
  // locomotive 1 must really replace something.
  EXPECT_EQ(getoond(), u_f_lory::Tf_lory::Plaatje("tehuur").toImage().convertToFormat(QImage::Format_RGB32));
  EXPECT_TRUE(venster->ima_picture->text().isEmpty());
  Kies(1);
  EXPECT_EQ(getoond(), beeld);
  venster->ZetStatus(ci_loko::kStatusWijzigen);
  venster->ZetStatus(ci_loko::kStatusVerwerken);
  ASSERT_EQ(venster->Status, ci_loko::kStatusBladeren) << vanger.Teksten();
  // The stored name keeps its folder and lower case; the name found on disk does not replace it.
  EXPECT_EQ(Loko(1)->picture, ".\\plaatjes\\arend.bmp");
  EXPECT_EQ(getoond(), beeld);
}

TEST_F(LokoTest, PictureIsCopiedIntoItsFolderOrTheFormerOneStays) {
  testhulp::TijdelijkeMap bron;
  QImage beeld(8, 8, QImage::Format_RGB32);
  beeld.fill(Qt::red);
  const std::string bestand = bron.Pad() + "br64.bmp";
  ASSERT_TRUE(beeld.save(QString::fromStdString(bestand)));
  const std::string oudeDir = u_varia::PlaatjesDir;
  // A picture folder that does not exist yet is made.
  u_varia::PlaatjesDir = DbMap() + "plaatjes";
  // Answers in place of the file dialog, with a file outside the picture folder.
  venster->KiesPlaatje = [&bestand](const std::string&) { return bestand; };
  Kies(1);
  venster->ZetStatus(ci_loko::kStatusWijzigen);
  venster->but_zkimageClick();
  // The copy is made at the moment of choosing, before the record is stored.
  EXPECT_TRUE(QFile::exists(QString::fromStdString(DbMap() + "plaatjes/br64.bmp")));
  venster->ZetStatus(ci_loko::kStatusVerwerken);
  ASSERT_EQ(venster->Status, ci_loko::kStatusBladeren) << vanger.Teksten();
  // Only the bare name is stored, because the file now lies in the picture folder itself.
  EXPECT_EQ(Loko(1)->picture, "br64.bmp");
  EXPECT_FALSE(venster->ima_picture->pixmap().isNull());
  // A folder that cannot be made: said so, and the former picture stays.
  ASSERT_TRUE(platform::SchrijfBestandVeilig(DbMap() + "bestand", "x"));
  // "bestand" is an ordinary file, so no folder can be made below it.
  u_varia::PlaatjesDir = DbMap() + "bestand/plaatjes";
  venster->ZetStatus(ci_loko::kStatusWijzigen);
  vanger.berichten.clear();
  venster->but_zkimageClick();
  ASSERT_EQ(vanger.berichten.size(), 1u);
  EXPECT_NE(vanger.berichten[0].tekst.find("Het vorige plaatje blijft behouden."), std::string::npos);
  venster->ZetStatus(ci_loko::kStatusVerwerken);
  // Storing after the failed choice still succeeds and keeps the name from the first round.
  EXPECT_EQ(Loko(1)->picture, "br64.bmp");
  u_varia::PlaatjesDir = oudeDir;
}

// ---- Deleting ----

TEST_F(LokoTest, DeletionRefusedWhileAnActionNamesTheLocomotive) {
  u_varfil::TFileAclo* logisch = u_varfil::LeesAclo("ACLO9\tAls rangeerlok\t");
  ASSERT_NE(logisch, nullptr);
  logisch->locomotief = "4,1";
  u_varfil::TFileActi* speciaal = u_varfil::LeesActi("ACTI8\tHandregelaar 1\t");
  ASSERT_NE(speciaal, nullptr);
  // Kind 6 makes the special action count for the locomotive in lokoid. Both actions stand in the
  // way now, and the special one is the one reported.
  speciaal->actiesoort = 6;
  speciaal->lokoid = 1;
  Kies(1);
  venster->ZetStatus(ci_loko::kStatusVerwijderen);
  EXPECT_EQ(vanger.berichten.back().tekst,
            "Verwijderen niet toegestaan. Komt nog voor bij speciale actie: Handregelaar 1!");
  // With kind 3 the same lokoid no longer counts, so the check comes through to the logical action
  // and names that.
  speciaal->actiesoort = 3;
  venster->ZetStatus(ci_loko::kStatusVerwijderen);
  EXPECT_EQ(vanger.berichten.back().tekst, "Verwijderen niet toegestaan. Komt nog voor bij logische actie: Als rangeerlok!");
  EXPECT_NE(Loko(1), nullptr);
}

TEST_F(LokoTest, DeletionTakesRunRecordRunStateAndSideFilesAlong) {
  // The deletion has to clear a run record, a run state, an info text and extended functions, so
  // each of them is made first.
  mdi->LokRijenDeel().BijwerkenLokRij(Loko(1));
  ASSERT_NE(mdi->ZoekLok(1), nullptr);
  u_varfil::SchrijfLoSt(1, 0, "1,2,3");
  const std::vector<std::string> info = {"weg"};
  ASSERT_TRUE(U_basis::SchrijfLokInfo(1, &info));
  u_varfil::TLokfLijst regels(1);
  regels[0].LocFunc = "A1";
  ASSERT_NO_THROW(u_varfil::SchrijfLokf(1, regels));
  Kies(1);
  venster->ZetStatus(ci_loko::kStatusVerwijderen);
  EXPECT_EQ(Loko(1), nullptr);
  EXPECT_EQ(mdi->ZoekLok(1), nullptr);
  EXPECT_EQ(Regels(), (std::vector<std::string>{"Stoomlok"}));
  std::string standen, nooit;
  u_varfil::LeesLoSt(1, 0, standen);
  u_varfil::LeesLoSt(99, 0, nooit);
  EXPECT_EQ(standen, nooit) << "as for a locomotive that never ran";
  // Called without a place for the text, this only tells whether there is one.
  EXPECT_FALSE(U_basis::LeesLokInfo(1, nullptr));
  EXPECT_FALSE(Bestaat("locdb/lf1.dba"));
  // Reading the database again shows that the locomotive is gone from disk too and does not come
  // back.
  Herlees();
  EXPECT_EQ(Loko(1), nullptr);
}

// ---- Records of the other PCs ----

class LokoNetTest : public LokoTest {
 protected:
  // The base opens the database and the window first, as mdi must exist before it can be marked as
  // connected.
  void SetUp() override {
    LokoTest::SetUp();
    u_varia::NetwerkModus = true;
    mdi->AlleDatabasesVerbonden = true;
  }
};

TEST_F(LokoNetTest, DeletionFromElsewhereTakesTheRunRecordButSparesTheEditedLoco) {
  mdi->LokRijenDeel().BijwerkenLokRij(Loko(1));
  u_lok::TLokRij* rij = mdi->ZoekLok(1);
  ASSERT_NE(rij, nullptr);
  Kies(2);
  venster->ZetStatus(ci_loko::kStatusWijzigen);
  bool gevonden = false;
  // The first argument is not the record id: 4 means locomotive 2 here, and 3 below means
  // locomotive 1. A false result with gevonden true says that the record was found but spared.
  EXPECT_FALSE(venster->Verwijder(4, gevonden)) << "the locomotive being edited";
  EXPECT_TRUE(gevonden);
  EXPECT_NE(Loko(2), nullptr);
  EXPECT_TRUE(venster->Verwijder(3, gevonden));
  EXPECT_EQ(Loko(1), nullptr);
  EXPECT_EQ(mdi->ZoekLok(1), nullptr) << "no run record left pointing at a freed record";
  // The edit goes on with its own record.
  EXPECT_EQ(venster->HuidigRecord, Loko(2));
  venster->edi_naam->setText("Stoomlok 2");
  venster->ZetStatus(ci_loko::kStatusVerwerken);
  EXPECT_EQ(Loko(2)->naam, "Stoomlok 2");
}

TEST_F(LokoNetTest, ReceivedRecordForTheEditedLocoIsNotTaken) {
  Kies(2);
  venster->ZetStatus(ci_loko::kStatusWijzigen);
  // A copy, so that changing the name here leaves the record in the list alone.
  u_varfil::TFileLoko ander = *Loko(2);
  ander.naam = "Van ver";
  venster->OntvangRecord(u_netrec::CodeerLoko(ander, 4, 0));
  EXPECT_EQ(Loko(2)->naam, "Stoomlok");
  EXPECT_EQ(platform::NaarAnsi(venster->edi_naam->text()), "Stoomlok");
  // Another one is, and joins the list after the edit.
  ander.naam = "Nieuwe lok";
  ander.decodernr = 40;
  // kNieuweSleutel announces a record that this PC does not have yet, unlike the 4 above, which
  // points at locomotive 2.
  venster->OntvangRecord(u_netrec::CodeerLoko(ander, u_netrec::kNieuweSleutel, 0));
  // The visible list still has two lines: filling it again now would disturb the selection that
  // the edit depends on.
  EXPECT_EQ(Regels().size(), 2u);
  EXPECT_EQ(venster->HuidigRecord, Loko(2));
  EXPECT_EQ(venster->Status, ci_loko::kStatusWijzigen);
  // Leaving the edit fills the list again, and only then does the received locomotive appear.
  venster->ZetStatus(ci_loko::kStatusAnnuleren);
  EXPECT_EQ(Regels(), (std::vector<std::string>{"Nieuwe lok", "Rangeerlok", "Stoomlok"}));
}

TEST_F(LokoNetTest, RecordWithoutAnyTrainTypeMakesNothing) {
  while (u_varfil::LijstType->Count() > 0) u_varfil::LijstType->Delete(0);
  u_varfil::TFileLoko ander;
  ander.naam = "Zonder type";
  ander.decodernr = 50;
  venster->OntvangRecord(u_netrec::CodeerLoko(ander, u_netrec::kNieuweSleutel, 0));
  // A locomotive needs a train type, so the received one is dropped. It happens without a message,
  // as the user at this PC did nothing.
  EXPECT_EQ(u_varfil::LijstLoko->Count(), 2);
  EXPECT_TRUE(vanger.berichten.empty());
}

}  // namespace

namespace {

// The editor's web-page export, with the field texts of the export readers:
// a calibrated loco's speed table stands in its row, four steps a line.
TEST_F(LokoTest, TheWebPageExportShowsTheSpeedTable) {
  u_varfillees::Registreer();
  std::string getoond;
  // Catches the page that would otherwise be shown. The lambda holds a reference to the local
  // getoond, so it must be taken away again before the test ends.
  U_exporthtml::ZetToonFunctie([&](const std::string& Bestand) { getoond = Bestand; });
  u_varfil::TFileLoko* l = Loko(1);
  l->ijksnelheid = true;
  // Steps count from 1 and the array from 0: step 1 is 10 at index 0, step 5 is 50 at index 4.
  for (int s = 1; s <= 5; ++s) l->snelheid[s - 1] = static_cast<uint16_t>(10 * s);
  const bool uniek = u_varia::HtmlUniek;
  u_varia::HtmlUniek = false;
  venster->ExportKolommen = "naam,,snelheid,,";
  testhulp::TijdelijkeMap uit;
  const std::string bestand = venster->Exporteer(uit.Pad(), true, false);
  // The globals go back before the first check. The field reader set by Registreer is also taken
  // away, as later tests would still see it.
  u_varia::HtmlUniek = uniek;
  U_exporthtml::ZetToonFunctie(nullptr);
  u_f_childini::ZetVeldLezer(nullptr);
  EXPECT_EQ(getoond, bestand);
  // Exporteer returns a full path, while Lees takes a name within the folder, so the folder part
  // is cut off.
  const std::string pagina = uit.Lees(bestand.substr(uit.Pad().size()));
  EXPECT_NE(pagina.find("<th>Snelheid</th>"), std::string::npos) << pagina;
  EXPECT_NE(pagina.find("Rangeerlok"), std::string::npos);
  // Five filled steps are just enough to show the break, which falls between the fourth and the
  // fifth.
  EXPECT_NE(pagina.find("1 = 10km 2 = 20km 3 = 30km 4 = 40km<br>5 = 50km"), std::string::npos) << pagina;
}

}  // namespace

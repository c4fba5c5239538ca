// A whole round through the main window's menus on the ring database: the
// French signal system generated, a logical action with a counter and a
// sequence made in their editors, the program started again on the files,
// the tables exported as a web page, and with communication on (no port:
// demo mode) the operator's tick counted and the sequence's step shown.
#include <QAction>
#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <string>

#include "../app/mdihulp.h"
#include "ToviCheckListbox.h"
#include "U_exporthtml.h"
#include "actiehulp.h"
#include "ansi.h"
#include "u_actievensters.h"
#include "u_f_aclo.h"
#include "u_f_loac.h"
#include "u_f_lseq.h"
#include "u_f_seaa.h"
#include "u_f_seke.h"
#include "u_f_sein.h"
#include "u_f_telf.h"
#include "u_f_telu.h"
#include "u_seinvensters.h"
#include "u_varfillees.h"

using actiehulp::ActieTest;
namespace ci = u_f_childini;

namespace {

class Rondgang : public ActieTest {
 protected:
  void SetUp() override {
    ActieTest::SetUp();
    if (HasFatalFailure()) return;
    // Counters and sequences are kept in advanced mode only.
    u_varia::Uitgebreid = true;
    u_seinvensters::RegistreerSeinVensters();
    u_actievensters::RegistreerActieVensters();
    u_varfillees::Registreer();
    U_exporthtml::ZetToonFunctie([this](const std::string& Pad) { getoond = Pad; });
    mdi->MaakMdiArea();
    mdi->MaakHoofdmenu();
  }
  void TearDown() override {
    if (mdi && mdi->BesturingBezig()) {
      mdi->ma_centrale->trigger();
      PompTot([&] { return !mdi->BesturingBezig(); });
    }
    SluitAlles();
    U_exporthtml::ZetToonFunctie({});
    u_varia::Uitgebreid = uitgebreid_;
    u_varia::SeinExtra = seinExtra_;
    ActieTest::TearDown();
  }
  // Every open table window goes without its questions.
  void SluitAlles() {
    if (!mdi) return;
    for (const char* naam : {"f_aclo", "f_telf", "f_lseq", "f_sein"}) Sluit(naam);
  }
  // A menu item as the operator chooses it: the menus are opened (they set
  // what may be chosen now) and the item is chosen only when it is enabled.
  void Kies(QAction* Item) {
    ASSERT_NE(Item, nullptr);
    mdi->m_onderhoudenClick();
    mdi->mo_banenClick();
    mdi->mo_subseinClick();
    mdi->m_rijdenClick();
    if (Item == mdi->mo_sein || Item == mdi->mo_seinaan) {
      ASSERT_TRUE(mdi->mo_subsein->menuAction()->isEnabled());
    }
    ASSERT_TRUE(Item->isEnabled() && Item->isVisible()) << Item->text().toStdString();
    Item->trigger();
    QApplication::processEvents();
  }
  // A table window closed as the operator closes it, declining the rebuild.
  void Sluit(const char* Naam) {
    auto* w = dynamic_cast<ci::Tf_childini*>(mdi->ZoekKindWindow(Naam));
    actiehulp::SluitTabel(w);
  }
  template <class W>
  W* Venster(const char* Naam) {
    return dynamic_cast<W*>(mdi->ZoekKindWindow(Naam));
  }
  template <class R>
  static R* OpNaam(const std::unique_ptr<u_varfil::TLijst<R>>& Lijst, const std::string& Naam) {
    for (int i = 0; Lijst && i < Lijst->Count(); ++i)
      if (Lijst->Records(i)->omschrijving == Naam) return Lijst->Records(i);
    return nullptr;
  }
  static int Kies(QComboBox* c, const char* Tekst) {
    c->setCurrentIndex(c->findText(platform::NaarQString(Tekst)));
    return c->currentIndex();
  }
  // The web page of a table window with these columns.
  std::string Pagina(ci::Tf_childini& w, const std::string& Kolommen) {
    w.ExportKolommen = Kolommen;
    const std::string map = Map() + "html";
    QDir().mkpath(platform::NaarQString(map));
    const std::string bestand = w.Exporteer(map, true, false);
    return platform::LeesBestand(bestand).value_or("");
  }
  // The row of the page that begins with Eerste holds Tekst.
  static bool RijBevat(const std::string& Pagina, const std::string& Eerste, const std::string& Tekst) {
    const size_t begin = Pagina.find(Eerste);
    if (begin == std::string::npos) return false;
    const size_t einde = Pagina.find("</tr", begin);
    return Pagina.substr(begin, einde == std::string::npos ? std::string::npos : einde - begin).find(Tekst) !=
           std::string::npos;
  }
  std::string getoond;
  const bool uitgebreid_ = u_varia::Uitgebreid;
  const decltype(u_varia::SeinExtra) seinExtra_ = u_varia::SeinExtra;
};

TEST_F(Rondgang, SignalSystemActionsRestartExportAndARun) {
  // 1. "Generatie seinstelsel" with "Frans".
  const std::string hintVoor = u_f_seke::Tf_seke::Hint(u_f_seke::Tf_seke3().Zoek("F8BRC"));
  mdi->Modaal = [](QWidget& venster) {
    auto* d = dynamic_cast<u_f_seaa::Tf_seaa*>(&venster);
    if (!d) return int(QDialog::Rejected);
    d->chk_frans->setChecked(true);
    d->but_oke->click();
    return d->result();
  };
  ASSERT_NO_FATAL_FAILURE(Kies(mdi->mo_seinaan));
  EXPECT_NE(u_varia::IniFile->ReadString("Seinen", "stelsel", "").find(">2<"), std::string::npos) << vanger.Teksten();
  ASSERT_NO_FATAL_FAILURE(Kies(mdi->mo_sein));
  auto* sein = Venster<u_f_sein::Tf_sein>("f_sein");
  ASSERT_NE(sein, nullptr);
  int frans = 0;
  for (int i = 0; i < sein->lst_records->count(); ++i)
    frans += sein->lst_records->item(i)->text().startsWith("F: ");
  EXPECT_EQ(frans, 7);
  // The chooser's hint of the red picture names the aspect made for it.
  const u_varfil::TFileSeBe* rood = nullptr;
  for (int i = 0; i < u_varfil::LijstSebe->Count() && !rood; ++i) {
    const u_varfil::TFileSeBe* s = u_varfil::LijstSebe->Records(i);
    if (s->typestelsel == 2 && s->defpict == "F8BRC") rood = s;
  }
  ASSERT_NE(rood, nullptr);
  const std::string hintNa = u_f_seke::Tf_seke::Hint(u_f_seke::Tf_seke3().Zoek("F8BRC"));
  EXPECT_NE(hintNa, hintVoor);
  EXPECT_EQ(hintNa.rfind(rood->oms, 0), 0u) << hintNa;
  mdi->Modaal = {};
  Sluit("f_sein");

  // 2. A kind-0 logical action and the one the sequence sets, in their editor.
  ASSERT_NO_FATAL_FAILURE(Kies(mdi->mo_aclo));
  auto* aclo = Venster<u_f_aclo::Tf_aclo>("f_aclo");
  ASSERT_NE(aclo, nullptr);
  for (const char* naam : {"Rondgang start", "Rondgang gevolg"}) {
    aclo->ZetStatus(ci::kStatusNieuw);
    ASSERT_EQ(aclo->Status, ci::kStatusNieuw);
    aclo->edi_omschrijving->setText(naam);
    aclo->cmb_actie->setCurrentIndex(0);
    ASSERT_TRUE(Verwerk(*aclo)) << vanger.Teksten();
  }
  // One maintenance window at a time.
  Sluit("f_aclo");
  // A counter counting up on the first.
  ASSERT_NO_FATAL_FAILURE(Kies(mdi->mo_telf));
  auto* telf = Venster<u_f_telf::Tf_telf>("f_telf");
  ASSERT_NE(telf, nullptr);
  telf->ZetStatus(ci::kStatusNieuw);
  telf->edi_oms->setText("Rondgang teller");
  for (int i = 0; i < telf->lst_acloidplus->count(); ++i)
    telf->lst_acloidplus->ZetAangevinkt(i, telf->lst_acloidplus->item(i)->text() == "Rondgang start");
  ASSERT_TRUE(Verwerk(*telf)) << vanger.Teksten();
  Sluit("f_telf");
  // A sequence the first starts, whose one step sets the second after a second.
  ASSERT_NO_FATAL_FAILURE(Kies(mdi->mo_lseq));
  auto* lseq = Venster<u_f_lseq::Tf_lseq>("f_lseq");
  ASSERT_NE(lseq, nullptr);
  lseq->ZetStatus(ci::kStatusNieuw);
  lseq->edi_oms->setText("Rondgang sequens");
  ASSERT_GT(Kies(lseq->cmb_aclo_in1, "Rondgang start"), 0);
  lseq->but_nieuwClick();
  ASSERT_GT(Kies(lseq->cmb_aclo_zet, "Rondgang gevolg"), 0);
  lseq->rbt_aclotrue->click();
  lseq->spn_tijdrust->setValue(1.0);
  ASSERT_TRUE(Verwerk(*lseq)) << vanger.Teksten();
  SluitAlles();

  // 3. The program again on the files: everything is there.
  mdi.reset();
  u_varfil::SluitAlleFiles();
  u_varfil::LeesAlleFiles();
  ASSERT_NO_FATAL_FAILURE(MaakHoofdvenster());
  mdi->MaakMdiArea();
  mdi->MaakHoofdmenu();
  u_varfil::TFileAclo* start = OpNaam(u_varfil::LijstAclo, "Rondgang start");
  u_varfil::TFileAclo* gevolg = OpNaam(u_varfil::LijstAclo, "Rondgang gevolg");
  u_varfil::TFileTelf* teller = OpNaam(u_varfil::LijstTelf, "Rondgang teller");
  u_varfil::TFileLseq* sequens = OpNaam(u_varfil::LijstLseq, "Rondgang sequens");
  ASSERT_TRUE(start && gevolg && teller && sequens);
  EXPECT_EQ(teller->acloidplus, std::to_string(start->id));
  EXPECT_EQ(sequens->acloid_in1, start->id);
  EXPECT_EQ(sequens->sequens, std::to_string(gevolg->id) + "\x1bW\x1b" "1000");

  // 4. The web pages of the three tables show the field texts.
  ASSERT_NO_FATAL_FAILURE(Kies(mdi->mo_aclo));
  aclo = Venster<u_f_aclo::Tf_aclo>("f_aclo");
  ASSERT_NE(aclo, nullptr);
  const std::string acloPagina = Pagina(*aclo, "omschrijving,,actie,,groep,,");
  EXPECT_NE(acloPagina.find("Wanneer waar"), std::string::npos);
  EXPECT_NE(acloPagina.find("Rondgang start"), std::string::npos);
  EXPECT_NE(acloPagina.find("(N.v.t.)"), std::string::npos);
  EXPECT_FALSE(getoond.empty());
  Sluit("f_aclo");
  ASSERT_NO_FATAL_FAILURE(Kies(mdi->mo_telf));
  telf = Venster<u_f_telf::Tf_telf>("f_telf");
  ASSERT_NE(telf, nullptr);
  const std::string telfPagina = Pagina(*telf, "omschrijving,,acloidplus,,");
  EXPECT_NE(telfPagina.find("Verhogen"), std::string::npos);
  EXPECT_TRUE(RijBevat(telfPagina, "Rondgang teller", "Rondgang start")) << telfPagina;
  Sluit("f_telf");
  ASSERT_NO_FATAL_FAILURE(Kies(mdi->mo_lseq));
  lseq = Venster<u_f_lseq::Tf_lseq>("f_lseq");
  ASSERT_NE(lseq, nullptr);
  const std::string lseqPagina = Pagina(*lseq, "omschrijving,,acloid_in1,,sequens,,");
  EXPECT_NE(lseqPagina.find("Regels sequens"), std::string::npos);
  EXPECT_TRUE(RijBevat(lseqPagina, "Rondgang sequens", "1.0 (W): Rondgang gevolg")) << lseqPagina;
  SluitAlles();

  // 5. Communication on without a port, and the two results windows.
  ASSERT_TRUE(mdi->ma_centrale->isEnabled());
  mdi->ma_centrale->trigger();
  ASSERT_TRUE(PompTot([&] { return u_varia::BesturingLoopt || !mdi->BesturingBezig(); }));
  ASSERT_TRUE(u_varia::BesturingLoopt) << vanger.Teksten();
  ASSERT_NO_FATAL_FAILURE(Kies(mdi->mr_loac));
  ASSERT_NO_FATAL_FAILURE(Kies(mdi->mr_telu));
  auto* loac = Venster<u_f_loac::Tf_loac>("f_loac");
  auto* telu = Venster<u_f_telu::Tf_telu>("f_telu");
  ASSERT_TRUE(loac && telu);
  auto regel = [](QListWidget* l, const std::string& Naam) -> QListWidgetItem* {
    for (int i = 0; i < l->count(); ++i)
      if (platform::NaarAnsi(l->item(i)->text()).find(Naam) != std::string::npos) return l->item(i);
    return nullptr;
  };
  QListWidgetItem* startRegel = regel(loac->chk_actieslogisch, "Rondgang start");
  QListWidgetItem* gevolgRegel = regel(loac->chk_actieslogisch, "Rondgang gevolg");
  QListWidgetItem* tellerRegel = regel(telu->lst_telfuncties, "Rondgang teller");
  ASSERT_TRUE(startRegel && gevolgRegel && tellerRegel);
  EXPECT_EQ(platform::NaarAnsi(tellerRegel->text()).rfind("0 ", 0), 0u) << platform::NaarAnsi(tellerRegel->text());
  EXPECT_EQ(gevolgRegel->checkState(), Qt::Unchecked);
  // The operator's tick.
  startRegel->setCheckState(Qt::Checked);
  EXPECT_TRUE(start->waarde);
  EXPECT_EQ(teller->huidig, 1);
  tellerRegel = regel(telu->lst_telfuncties, "Rondgang teller");
  ASSERT_NE(tellerRegel, nullptr);
  EXPECT_EQ(platform::NaarAnsi(tellerRegel->text()).rfind("1 ", 0), 0u) << platform::NaarAnsi(tellerRegel->text());
  // A second later the sequence's step has set the other action.
  LopendeKlok::Verder(1500);
  ASSERT_TRUE(PompTot([&] { return gevolg->waarde; })) << vanger.Teksten();
  gevolgRegel = regel(loac->chk_actieslogisch, "Rondgang gevolg");
  ASSERT_NE(gevolgRegel, nullptr);
  EXPECT_EQ(gevolgRegel->checkState(), Qt::Checked);
  mdi->ma_centrale->trigger();
  ASSERT_TRUE(PompTot([&] { return !mdi->BesturingBezig(); }));
}

}  // namespace

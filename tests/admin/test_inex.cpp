// Locos moving between two real databases through the export file, and
// straight from another database's main file.
#include "test_bare_hulp.h"
#include "u_f_inex.h"
#include "u_varfil.h"

namespace inex_test {

using namespace u_f_inex;
using u_varfil::TFileLoko;
using u_varfil::TFileType;

// Moves locos between databases on disk, first by calling Exporteer, LeesImportBestand and
// Importeer directly and later through the wizard window. The u_varfil lists are global and hold
// one open database at a time, so a test fills and exports the source before it opens the target.
// MaakBron leaves "bron" open and keeps the ids of its records in members, which remain usable
// after the lists are reloaded. Those ids then select locos in the import file, while the imported
// copies get ids of their own.
class InexTest : public beheer_test::BeheerTest {
 protected:
  void TearDown() override {
    u_varfil::SluitAlleFiles();
    u_varia::DigitaalSysteem = 0;
    BeheerTest::TearDown();
  }
  // Closes the old database before the name changes. An existing zord.dba is kept, so opening the
  // same name again shows what was really saved; the ini file is rewritten on each call.
  void Open(const std::string& naam) {
    u_varfil::SluitAlleFiles();
    u_varia::DatabaseNaam = naam;
    if (!Bestaat(DbMap(naam) + "zord.dba")) Schrijf("databases/" + naam + "/zord.dba", "");
    Schrijf("databases/" + naam + "/zorv.ini", "[Instellingen]\r\n");
    u_varfil::LeesAlleFiles();
  }
  TFileType* NieuwType(const std::string& oms) {
    TFileType* t = u_varfil::LeesType("");
    t->omschrijving = oms;
    // Not zero, so that the import test can see it being reset.
    t->netwerkid = 3;
    EXPECT_TRUE(u_varfil::SchrijfType(t));
    return t;
  }
  TFileLoko* NieuweLoko(const std::string& naam, int32_t type) {
    TFileLoko* l = u_varfil::LeesLoko("");
    l->naam = naam;
    l->TypeID = type;
    // These three values differ from what an import leaves behind (999, 0 and empty), so a plain
    // copy of the record would be noticed.
    l->TreinLengte = 120;
    l->Voorrang = 4;
    l->Dienstregeling = "1,2";
    EXPECT_TRUE(u_varfil::SchrijfLoko(l));
    return l;
  }
  // The pointers come from the list of the open database; fetch them again after Open.
  std::vector<TFileLoko*> Lokos() const {
    std::vector<TFileLoko*> v;
    for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i) v.push_back(u_varfil::LijstLoko->Records(i));
    return v;
  }
  TFileType* Type(int32_t id) const {
    for (int i = 0; i < u_varfil::LijstType->Count(); ++i)
      if (u_varfil::LijstType->Records(i)->id == id) return u_varfil::LijstType->Records(i);
    return nullptr;
  }
  // The source database: two goods locos with info, one passenger loco.
  void MaakBron() {
    Open("bron");
    goederen_ = NieuwType("Goederen")->id;
    personen_ = NieuwType("Personen")->id;
    l1_ = NieuweLoko("NS 1200", goederen_)->id;
    l2_ = NieuweLoko("NS 1600", goederen_)->id;
    l3_ = NieuweLoko("Koploper", personen_)->id;
    std::vector<std::string> info = {"Gebouwd 1951", "Werkelijk blauw"};
    // Just the first loco gets info, which lets a later test tell locos with and without it apart.
    // A failing ASSERT here leaves this helper, not the calling test.
    ASSERT_TRUE(U_basis::SchrijfLokInfo(l1_, &info));
  }
  int32_t goederen_ = 0, personen_ = 0, l1_ = 0, l2_ = 0, l3_ = 0;
};

TEST_F(InexTest, ExportWritesLocosOneTypeEachAndTheirInfo) {
  MaakBron();
  const std::string exp = Pad() + "export.dba";
  // An empty result means success. The third loco is left out, so its type "Personen" must not
  // appear in the file either.
  ASSERT_EQ(Exporteer({{l1_, l2_}, true, true, exp}), "");
  TImportBestand b;
  ASSERT_TRUE(LeesImportBestand(exp, b));
  ASSERT_EQ(b.Lokos.size(), 2u);
  EXPECT_EQ(b.Lokos[0]->naam, "NS 1200");
  EXPECT_EQ(b.Lokos[1]->naam, "NS 1600");
  ASSERT_EQ(b.Types.size(), 1u) << "one TYPE line for two locos of one type";
  EXPECT_EQ(b.Types[0]->omschrijving, "Goederen");
  // A LINF line holds the loco's id in the source database, an escape character and one line of
  // info. The hex escape ends at G and W because they are not hex digits; a text starting with A
  // to F or a digit would be swallowed into it.
  EXPECT_EQ(b.Linf, (std::vector<std::string>{"LINF" + std::to_string(l1_) + "\x1bGebouwd 1951",
                                              "LINF" + std::to_string(l1_) + "\x1bWerkelijk blauw"}));
  // Reading the file left the open database's lists alone.
  EXPECT_EQ(u_varfil::LijstLoko->Count(), 3);
  EXPECT_EQ(u_varfil::LijstType->Count(), 2);
}

TEST_F(InexTest, ExportNeverReplacesAFileOfADatabase) {
  MaakBron();
  // The target lies in a folder with both a zord.dba and a zorv.ini, and its content must survive
  // the refusal.
  Schrijf("databases/ander/zord.dba", "LOKO1\tblijft\r\n");
  Schrijf("databases/ander/zorv.ini", "");
  const std::string zord = DbMap("ander") + "zord.dba";
  EXPECT_EQ(Exporteer({{l1_}, false, false, zord}),
            "Exporteren naar een bestaand bestand van een database is niet toegestaan!");
  EXPECT_EQ(Lees(zord), "LOKO1\tblijft\r\n");
  // A new file in such a folder, or an existing file elsewhere, is fine.
  EXPECT_EQ(Exporteer({{l1_}, false, false, DbMap("ander") + "export.dba"}), "");
  Schrijf("oud.dba", "oud");
  EXPECT_EQ(Exporteer({{l1_}, false, false, Pad() + "oud.dba"}), "");
  // Shows that the existing file was really overwritten, not just that no error came back.
  EXPECT_NE(Lees(Pad() + "oud.dba"), "oud");
}

TEST_F(InexTest, ImportAddsTheChosenLocosUnderNewIdsWithTheirTypes) {
  MaakBron();
  const std::string exp = Pad() + "export.dba";
  ASSERT_EQ(Exporteer({{l1_, l2_, l3_}, true, true, exp}), "");
  Open("doel");
  const int32_t standaard = NieuwType("Standaard")->id;
  NieuweLoko("Eigen", standaard);
  const std::string zordVoor = Lees(DbMap("doel") + "zord.dba");

  TImportBestand b;
  ASSERT_TRUE(LeesImportBestand(exp, b));
  std::vector<int32_t> bijgewerkt;
  TImportKeuze k;
  // Ids as they stand in the import file, not those of the open database.
  k.Gekozen = {l1_};
  k.DefaultType = standaard;
  k.Activeren = false;
  k.BijwerkenLokRij = [&](TFileLoko* l) { bijgewerkt.push_back(l->id); };
  // Returns the number of locos added.
  ASSERT_EQ(Importeer(exp, b, k), 1);

  ASSERT_EQ(Lokos().size(), 2u);
  // Looked up by name, since the new id is not known beforehand.
  TFileLoko* nieuw = nullptr;
  for (TFileLoko* l : Lokos())
    if (l->naam == "NS 1200") nieuw = l;
  ASSERT_NE(nieuw, nullptr);
  EXPECT_EQ(bijgewerkt, std::vector<int32_t>{nieuw->id});
  EXPECT_FALSE(nieuw->actief);
  EXPECT_EQ(nieuw->TreinLengte, 999);
  EXPECT_EQ(nieuw->Voorrang, 0);
  EXPECT_EQ(nieuw->Dienstregeling, "");
  TFileType* t = Type(nieuw->TypeID);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->omschrijving, "Goederen");
  EXPECT_EQ(t->netwerkid, 0);
  // "Standaard" was there and "Goederen" came with the loco; "Personen" is in the file, but the
  // chosen loco does not use it.
  EXPECT_EQ(u_varfil::LijstType->Count(), 2) << "the unused type stays out";
  std::vector<std::string> info;
  ASSERT_TRUE(U_basis::LeesLokInfo(nieuw->id, &info));
  EXPECT_EQ(info, (std::vector<std::string>{"Gebouwd 1951", "Werkelijk blauw"}));
  // The file holds the old lines untouched and only the new records added.
  const std::string zordNa = Lees(DbMap("doel") + "zord.dba");
  EXPECT_EQ(zordNa.substr(0, zordVoor.size()), zordVoor);
  EXPECT_EQ(zordNa.find("NS 1600"), std::string::npos);
  EXPECT_EQ(zordNa.find("Personen"), std::string::npos);

  // Again: a second copy under another id; with "Altijd toekennen" the default type.
  k.AltijdToekennen = true;
  // The same parsed file is used twice, so an import must leave it fit for another run.
  ASSERT_EQ(Importeer(exp, b, k), 1);
  std::vector<TFileLoko*> kopie;
  for (TFileLoko* l : Lokos())
    if (l->naam == "NS 1200") kopie.push_back(l);
  ASSERT_EQ(kopie.size(), 2u);
  EXPECT_NE(kopie[0]->id, kopie[1]->id);
  // The order in the list is not assumed. The first copy has "Goederen", so a match can only come
  // from the second.
  EXPECT_TRUE(kopie[0]->TypeID == standaard || kopie[1]->TypeID == standaard);
  EXPECT_EQ(u_varfil::LijstType->Count(), 2);

  // What was saved is what a new load reads.
  Open("doel");
  // "Eigen" and two copies of "NS 1200", now read from disk.
  EXPECT_EQ(u_varfil::LijstLoko->Count(), 3);
}

TEST_F(InexTest, ImportFromAnotherDatabaseTakesItsInfoFileAndEcosFormat) {
  MaakBron();
  Open("doel");
  // Set before the import, because with this value the new locos must get stapid "DCC28". TearDown
  // puts it back to 0.
  u_varia::DigitaalSysteem = 10;
  const int32_t standaard = NieuwType("Standaard")->id;
  const std::string zord = DbMap("bron") + "zord.dba";
  TImportBestand b;
  ASSERT_TRUE(LeesImportBestand(zord, b));
  EXPECT_EQ(b.Lokos.size(), 3u);
  TImportKeuze k;
  // One loco of each type, so both types come along and the target ends with three.
  k.Gekozen = {l1_, l3_};
  k.DefaultType = standaard;
  ASSERT_EQ(Importeer(zord, b, k), 2);
  for (TFileLoko* l : Lokos()) {
    EXPECT_EQ(l->stapid, "DCC28") << l->naam;
    EXPECT_TRUE(l->actief);
    std::vector<std::string> info;
    // LeesLokInfo returns false for a loco without info, so the result itself must match the name.
    EXPECT_EQ(U_basis::LeesLokInfo(l->id, &info), l->naam == "NS 1200") << l->naam;
  }
  EXPECT_EQ(u_varfil::LijstType->Count(), 3);
}

}  // namespace inex_test

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace inex_test {

// Export runs through pages 0, 1, 2, 5 and 6, import through 3, 4, 5 and 6. The work is done by
// the click that leaves page 5.
TEST_F(InexTest, WizardPagesCheckTheirInputAndMoveALoco) {
  MaakBron();
  const std::string exp = Pad() + "export.dba";
  {
    Tf_inex w;
    w.FormShow();
    EXPECT_FALSE(w.but_next->isEnabled());
    w.rbt_export->setChecked(true);
    w.but_next->click();
    ASSERT_EQ(w.Pagina(), 1);
    EXPECT_EQ(w.lst_lokeigen->count(), 3);
    w.but_next->click();
    EXPECT_EQ(w.Pagina(), 1) << "no loco ticked";
    w.lst_lokeigen->findItems("NS 1200", Qt::MatchExactly).front()->setCheckState(Qt::Checked);
    w.chk_inctreintype->setChecked(true);
    w.but_next->click();
    ASSERT_EQ(w.Pagina(), 2);
    EXPECT_FALSE(w.but_next->isEnabled());
    EXPECT_FALSE(w.chk_explafb->isEnabled());
    w.edt_tofile->setText(QString::fromStdString(exp));
    w.but_next->click();
    ASSERT_EQ(w.Pagina(), 5);
    // Back from page 5 must return to page 2, skipping the import pages in between.
    w.but_prev->click();
    EXPECT_EQ(w.Pagina(), 2);
    w.but_next->click();
    w.but_next->click();
    ASSERT_EQ(w.Pagina(), 6) << Vanger().Teksten();
    w.but_annuleer->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }
  ASSERT_TRUE(Bestaat(exp));

  // From the open database's own folder: refused.
  Tf_inex eigen;
  // "bron" is still the open database here, so its own zord.dba is refused as a source.
  eigen.FormShow();
  eigen.rbt_import->setChecked(true);
  eigen.but_next->click();
  ASSERT_EQ(eigen.Pagina(), 3);
  eigen.edt_fromfile->setText(QString::fromStdString(DbMap("bron") + "zord.dba"));
  eigen.but_next->click();
  EXPECT_EQ(eigen.Pagina(), 3);
  EXPECT_TRUE(Vanger().Bevat("Importeren vanuit de huidige actieve database heeft geen zin."));

  // Into a database without train types, from a file without them.
  Open("leeg");
  Schrijf("zondertypes.dba", "");
  // An empty selection still writes a file, here one with neither locos nor types.
  ASSERT_EQ(Exporteer({{}, false, false, Pad() + "zondertypes.dba"}), "");
  Tf_inex w;
  w.FormShow();
  w.rbt_import->setChecked(true);
  w.but_next->click();
  w.edt_fromfile->setText(QString::fromStdString(Pad() + "zondertypes.dba"));
  // A fresh catcher drops the earlier messages, so the exact comparison below sees just the new
  // one.
  NieuweVanger();
  w.but_next->click();
  EXPECT_EQ(w.Pagina(), 3);
  EXPECT_EQ(Vanger().Teksten(), "Je moet eerst minimaal 1 treintype invoeren, voordat je locomotieven kan importeren!");

  // The export file: one loco with its type; a default type must be chosen
  // while the database has types.
  Open("doel");
  // The window stays on page 3 while the database under it changes; the next click must look at
  // the types of "doel".
  const int32_t standaard = NieuwType("Standaard")->id;
  w.edt_fromfile->setText(QString::fromStdString(exp));
  NieuweVanger();
  w.but_next->click();
  ASSERT_EQ(w.Pagina(), 4) << Vanger().Teksten();
  EXPECT_TRUE(w.chk_implocactief->isChecked());
  EXPECT_TRUE(w.chk_impdeftype->isChecked());
  EXPECT_FALSE(w.but_next->isEnabled()) << "no loco ticked";
  ASSERT_EQ(w.chk_lstloko->count(), 1);
  w.but_alllocs->click();
  // Unticked, the loco keeps the type from the file, as the end of the test confirms, yet a
  // default must still be chosen.
  w.chk_impdeftype->setChecked(false);
  w.but_next->click();
  EXPECT_EQ(Vanger().Teksten(), "Kies nog default treintype!");
  w.cmb_imptreintype->setCurrentIndex(0);
  w.det_impdir->setText(QString::fromStdString(Pad() + "nergens"));
  NieuweVanger();
  w.but_next->click();
  EXPECT_EQ(Vanger().Teksten(), "De directory voor de plaatjes komt niet voor!");
  w.det_impdir->setText(QString::fromStdString(Pad()));
  w.but_next->click();
  ASSERT_EQ(w.Pagina(), 5);
  w.but_next->click();
  ASSERT_EQ(w.Pagina(), 6);
  ASSERT_EQ(Lokos().size(), 1u);
  EXPECT_EQ(Lokos()[0]->naam, "NS 1200");
  EXPECT_NE(Lokos()[0]->TypeID, standaard);
  EXPECT_EQ(Type(Lokos()[0]->TypeID)->omschrijving, "Goederen");
}

}  // namespace inex_test

#include "u_f_bare.h"

namespace inex_test {

TEST_F(InexTest, PicturesTravelOnlyWithADiskette) {
  // Lets a folder stand in for drive A; other letters give an empty root. The lambda holds this
  // fixture, so it is replaced at the end of the test.
  u_f_bare::StationWortel = [this](char c) { return c == 'A' ? Pad() + "diskA" : std::string(); };
  U_basis::MaakMap(Pad() + "diskA");
  Schrijf("plaatjes/ns1200.bmp", "BM plaatje");
  const std::string plaatjesDir = u_varia::PlaatjesDir;
  u_varia::PlaatjesDir = Pad() + "plaatjes/";
  MaakBron();
  for (TFileLoko* l : Lokos())
    if (l->naam == "NS 1200") {
      l->picture = "ns1200.bmp";
      ASSERT_TRUE(u_varfil::SchrijfLoko(l));
    }
  ASSERT_EQ(Exporteer({{l1_}, true, true, Pad() + "hier.dba"}), "");
  EXPECT_FALSE(Bestaat(Pad() + "hier_div"));
  TExport naarDisk{{l1_}, true, true, Pad() + "diskA/lokos.dba"};
  naarDisk.MetPlaatjes = true;
  ASSERT_EQ(Exporteer(naarDisk), "");
  // The pictures go into a folder beside the export file, named after it with "_div" added.
  EXPECT_EQ(Lees(Pad() + "diskA/lokos_div/ns1200.bmp"), "BM plaatje");

  Open("doel");
  const int32_t standaard = NieuwType("Standaard")->id;
  // A new, empty picture folder, so a picture found there must have been copied by the import.
  u_varia::PlaatjesDir = Pad() + "plaatjes2/";
  U_basis::MaakMap(u_varia::PlaatjesDir);
  TImportBestand b;
  ASSERT_TRUE(LeesImportBestand(Pad() + "diskA/lokos.dba", b));
  TImportKeuze k;
  k.Gekozen = {l1_};
  k.DefaultType = standaard;
  ASSERT_EQ(Importeer(Pad() + "diskA/lokos.dba", b, k), 1);
  ASSERT_EQ(Lokos().size(), 1u);
  EXPECT_EQ(Lokos()[0]->picture, "ns1200.bmp");
  EXPECT_EQ(Lees(Pad() + "plaatjes2/ns1200.bmp"), "BM plaatje");
  std::vector<std::string> info;
  EXPECT_TRUE(U_basis::LeesLokInfo(Lokos()[0]->id, &info)) << "from the LINF lines";
  u_varia::PlaatjesDir = plaatjesDir;
  u_f_bare::StationWortel = [](char) { return std::string(); };
}

}  // namespace inex_test

// The signal windows reached through the main window's menus once they are
// registered: "Sei&nen" and "&Seinstanden" open their table windows in the
// area, "Generatie seinstelsel" runs the generation dialog.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QPointer>
#include <functional>
#include <vector>

#include "../blocks/tabelmdi.h"
#include "seinhulp.h"
#include "u_f_seaa.h"
#include "u_f_sebe.h"
#include "u_f_sein.h"
#include "u_seinvensters.h"
#include "u_vensterfabriek.h"

namespace {

// Drives the signal windows through the main window's menu handlers and registered openers, with
// the modal step replaced by a callback, so that a test can operate a dialog or notice that one
// came up. Without a callback the modal step answers Rejected. The tests first register the
// windows, then click menu items or call an opener, and judge the result by the child windows, the
// ini entry and the loaded tables.
class SeinMenuMdi : public TabelMdi {
 public:
  std::function<int(QWidget&)> Modaal;
  int ToonModaalVenster(QWidget& Venster) override { return Modaal ? Modaal(Venster) : QDialog::Rejected; }
};

class SeinMenu : public SeinDatabaseTest {};

TEST_F(SeinMenu, MenuItemsOpenTheRegisteredSignalWindows) {
  u_seinvensters::RegistreerSeinVensters();
  SeinMenuMdi mdi;
  mdi.MaakMdiArea();
  mdi.OnderhoudClick(mdi.mo_sein);
  auto* sein = dynamic_cast<u_f_sein::Tf_sein*>(mdi.ZoekKindWindow("f_sein"));
  ASSERT_NE(sein, nullptr);
  EXPECT_EQ(sein->lst_records->count(), 3);
  mdi.OnderhoudClick(mdi.mo_sebe);
  auto* sebe = dynamic_cast<u_f_sebe::Tf_sebe*>(mdi.ZoekKindWindow("f_sebe"));
  ASSERT_NE(sebe, nullptr);
  EXPECT_EQ(sebe->lst_records->count(), 18);

  // "Generatie seinstelsel" with "Frans" ticked.
  std::string soort;
  // Runs inside the menu click below, while the dialog still exists. The reference cast throws if
  // another window is passed in.
  mdi.Modaal = [&soort](QWidget& venster) {
    auto& d = dynamic_cast<u_f_seaa::Tf_seaa&>(venster);
    soort = venster.objectName().toStdString();
    d.chk_frans->setChecked(true);
    d.but_oke->click();
    return d.result();
  };
  mdi.OnderhoudClick(mdi.mo_seinaan);
  EXPECT_EQ(soort, "f_seaa");
  EXPECT_EQ(mdi.LaatsteModaalResultaat, QDialog::Accepted);
  // Only the French system, index 2, was ticked, so the entry holds that one number between its
  // marks.
  EXPECT_EQ(u_varia::IniFile->ReadString("Seinen", "stelsel", ""), ">2<");
  int frans = 0;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // adds 0 or 1.
  for (int i = 0; i < u_varfil::LijstSein->Count(); ++i) frans += u_varfil::LijstSein->Records(i)->oms.rfind("F: ", 0) == 0;
  EXPECT_EQ(frans, 7);
  sein->VoorVrijgeven();
  delete sein;
  sebe->VoorVrijgeven();
  delete sebe;
}

TEST_F(SeinMenu, ConversionRunsTheUpgradesWithoutTheDialog) {
  u_seinvensters::RegistreerSeinVensters();
  SeinMenuMdi mdi;
  bool getoond = false;
  mdi.Modaal = [&getoond](QWidget&) {
    getoond = true;
    return int(QDialog::Rejected);
  };
  u_varia::IniFile->WriteString("Seinen", "stelsel", ">0<>1<");
  auto nl = u_vensterfabriek::ZoekOpener("seaa_nl");
  auto duits = u_vensterfabriek::ZoekOpener("seaa_duits");
  // Both openers are checked before the calls, because a missing one must stop the test here.
  ASSERT_TRUE(nl && duits);
  nl(mdi);
  duits(mdi);
  EXPECT_FALSE(getoond);
  // The comparison is exact: the entries already present stay in front and the added ones follow
  // in this order.
  EXPECT_EQ(u_varia::IniFile->ReadString("Seinen", "stelsel", ""), ">0<>1<>101<>100<");
  EXPECT_TRUE(vanger.Bevat("versie 7.0")) << vanger.Teksten();
  EXPECT_TRUE(vanger.Bevat("versie 5.2")) << vanger.Teksten();
}

TEST_F(SeinMenu, EverySignalWindowGetsTheTablesReadAgain) {
  u_seinvensters::RegistreerSeinVensters();
  SeinMenuMdi mdi;
  mdi.MaakMdiArea();
  mdi.OnderhoudClick(mdi.mo_sein);
  // The second click on the same item must open a second window, not return to the first; with the
  // aspects window that makes three.
  mdi.OnderhoudClick(mdi.mo_sein);
  mdi.OnderhoudClick(mdi.mo_sebe);
  // A QPointer turns null when its window is destroyed, so the loop after the reload can detect a
  // lost window without touching freed memory.
  std::vector<QPointer<u_f_childini::Tf_childini>> vensters;
  for (auto* kind : mdi.findChildren<u_f_child::Tf_child*>())
    if (auto* tabel = dynamic_cast<u_f_childini::Tf_childini*>(kind)) vensters.emplace_back(tabel);
  ASSERT_EQ(vensters.size(), 3u);
  // The tables are closed and read again (a reload of the database).
  u_varfil::SluitAlleFiles();
  mdi.OpenenDatabase();
  for (auto& v : vensters) {
    ASSERT_TRUE(v);
    SCOPED_TRACE(v->objectName().toStdString());
    ASSERT_GT(v->lst_records->count(), 0);
    v->lst_records->setCurrentRow(0);
    v->lst_recordsClick();
    // The id leads to the record in the newly read table. Equal pointers then show that the window
    // refers to that table and not to a record from before the reload.
    const int32_t id = v->RecordNummer(v->HuidigRecord);
    if (v->objectName() == "f_sein")
      EXPECT_EQ(v->HuidigRecord, SeinType(id));
    else
      EXPECT_EQ(v->HuidigRecord, SeinStandRec(id));
  }
  for (auto& v : vensters) {
    v->VoorVrijgeven();
    delete v.data();
  }
}

}  // namespace

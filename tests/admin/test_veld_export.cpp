// The field texts as a table window's export reads them: the steps of a
// fixed route come from the database with each record, lines become "<br>".
#include <QApplication>
#include <QMdiArea>

#include "U_exporthtml.h"
#include "test_veld_hulp.h"
#include "u_f_childini.h"
#include "u_varia.h"

namespace veld_test {

namespace {

// Runs a table window's HTML export with the real field readers and searches the page it writes.
// Registreer connects the readers; a window then gets its list, is shown, has its columns set and
// exports to zorvalen.html in a temporary folder. Route steps and function entries are stored
// apart from the record, under its id, so they reach the page only if the export fetches them for
// that record.
class VeldExportTabel : public u_f_childini::Tf_childini {
 public:
  VeldExportTabel(QMdiArea* Area, const std::string& Code) : Tf_childini(Area) {
    setObjectName(QString::fromStdString("f_veld_" + Code));
    setWindowTitle("Onderhouden tabel");
    TabelCode = Code;
  }
  std::vector<std::string> geopend;
  // Notes the file name instead of opening it, so an export starts no browser during the tests.
  void OpenExport(const std::string& Bestand, bool) override { geopend.push_back(Bestand); }
};

}  // namespace

class VeldExport : public VeldTest {
 protected:
  void SetUp() override {
    VeldTest::SetUp();
    OpenIni();
    // HtmlUniek is a global, so its old value is kept for TearDown before it is switched off.
    htmlUniek_ = u_varia::HtmlUniek;
    u_varia::HtmlUniek = false;
    u_varfillees::Registreer();
    area_.resize(800, 600);
    area_.show();
  }
  // The reader is taken out first, before the base class clears the environment and database that
  // it uses.
  void TearDown() override {
    u_f_childini::ZetVeldLezer(nullptr);
    u_varia::HtmlUniek = htmlUniek_;
    VeldTest::TearDown();
  }
  QMdiArea area_;
  testhulp::TijdelijkeMap uit_;
  bool htmlUniek_ = false;
};

TEST_F(VeldExport, RouteStepsAreReadPerRecordForEveryExport) {
  u_varfil::TFileDvhe d;
  d.id = 12;
  d.omschrijving = "Pendel";
  d.aclo = 6;
  Voeg(u_varfil::LijstDvhe, d);
  u_varfil::TFileDvre a, b;
  a.BlokID = 101;
  b.BlokID = 104;
  u_varfil::SchrijfDvre(12, {a, b});
  auto* tabel = new VeldExportTabel(&area_, "dvhe");
  tabel->ZetLijst(u_varfil::LijstDvhe.get());
  tabel->ToonWindow(true);
  // Columns are parted by double commas. The unknown one must not stop the export; it costs one
  // log line for the one record.
  tabel->ExportKolommen = "omschrijving,,dvreblokid,,aclo,,onbekend,";
  tabel->Exporteer(uit_.Pad(), true, false);
  std::string pagina = uit_.Lees("zorvalen.html");
  EXPECT_NE(pagina.find("<th>Blokken</th>"), std::string::npos) << pagina;
  EXPECT_NE(pagina.find("1<br>12"), std::string::npos) << pagina;
  EXPECT_NE(pagina.find("Overweg dicht"), std::string::npos);
  EXPECT_EQ(Log, std::vector<std::string>{"lees dvhe aanvullen: onbekend"});
  // The steps change: the next export shows the new ones.
  b.BlokID = 103;
  u_varfil::SchrijfDvre(12, {a, b});
  tabel->Exporteer(uit_.Pad(), true, false);
  pagina = uit_.Lees("zorvalen.html");
  EXPECT_NE(pagina.find("1<br>3"), std::string::npos) << pagina;
  delete tabel;
}

TEST_F(VeldExport, LocomotiveFunctionEntriesAreReadPerRecord) {
  u_varfil::TFileLoko* lok = u_varfil::ZoekRecord(7, u_varfil::LijstLoko);
  // The literal is cut after each escape because a hex escape takes in all hex digits that follow:
  // "\x1B2" or "\x1BF" would be one character.
  lok->func = std::string("A\x1B" "2\x1B\x1B\x1B" "0\x1B" "Fluit");
  QDir().mkpath(QString::fromStdString(Map() + "locdb"));
  u_varfil::TLokfLijst regels(1);
  regels[0].BlokIdIn = 101;
  regels[0].BlokIdUit = 102;
  // Event 1, function slot A, action A for on; the slot finds its name "Fluit" in func above.
  regels[0].LocFunc = "1xAA";
  u_varfil::SchrijfLokf(7, regels);
  auto* tabel = new VeldExportTabel(&area_, "loko");
  tabel->ZetLijst(u_varfil::LijstLoko.get());
  tabel->ToonWindow(true);
  tabel->ExportKolommen = "naam,,lokfblok,,lokfactie,";
  tabel->Exporteer(uit_.Pad(), true, false);
  const std::string pagina = uit_.Lees("zorvalen.html");
  EXPECT_NE(pagina.find("Blok 1 komend uit blok 2"), std::string::npos) << pagina;
  EXPECT_NE(pagina.find(u_varia::TreinGebeurtenisTeksten[0] + ": functie Fluit aan"), std::string::npos) << pagina;
  EXPECT_TRUE(Log.empty());
  delete tabel;
}

}  // namespace veld_test

// The export of a table window: the column choice with its groups and the
// remembered order, the web page and the spreadsheet file (read back), and
// an export folder that cannot be written.
#include <gtest/gtest.h>
#include <zip.h>

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "U_exporthtml.h"
#include "mdihulp.h"
#include "test_kind_hulp.h"
#include "tijdelijkemap.h"
#include "u_f_childini.h"
#include "u_f_perc.h"
#include "u_varia.h"
#include "u_xlsx.h"

namespace {

struct Rec {
  int32_t id;
  std::string naam, aantal, opmerking, functies;
};

// The field-value provider of a small table "test".
bool LeesTestVeld(const std::string& Tabel, const std::string& Sleutel, const void* Record, const std::string&,
                  std::string& Tekst) {
  if (Tabel != "test") return false;
  static const std::pair<const char*, const char*> kop[] = {{"naam", "Naam"},           {"aantal", "Aantal"},
                                                           {"opm", "Opmerking"},        {"funcexcel", "Functies"},
                                                           {"funcoms", "Omschrijving"}, {"functijd", "Tijd"}};
  if (!Record) {
    for (const auto& [k, t] : kop)
      if (Sleutel == k) {
        Tekst = t;
        return true;
      }
    return false;
  }
  const auto* r = static_cast<const Rec*>(Record);
  if (Sleutel == "naam") Tekst = r->naam;
  else if (Sleutel == "aantal") Tekst = r->aantal;
  else if (Sleutel == "opm") Tekst = r->opmerking;
  else if (Sleutel == "funcoms") Tekst = r->functies;
  else if (Sleutel == "functijd") return false;  // not set
  else return false;
  return true;
}

class ExportLijst : public u_f_childini::TRecordLijst {
 public:
  std::vector<Rec>* recs;
  int Count() const override { return static_cast<int>(recs->size()); }
  std::string Tekst(int i) const override { return (*recs)[static_cast<size_t>(i)].naam; }
  void* Record(int i) const override { return &(*recs)[static_cast<size_t>(i)]; }
  int32_t Nummer(const void* r) const override { return static_cast<const Rec*>(r)->id; }
  int IndexOf(const void* r) const override {
    for (size_t i = 0; i < recs->size(); ++i)
      if (&(*recs)[i] == r) return static_cast<int>(i);
    return -1;
  }
};

class ExportTabel : public u_f_childini::Tf_childini {
 public:
  explicit ExportTabel(QMdiArea* a) : Tf_childini(a) {
    setObjectName("f_test");
    setWindowTitle("Onderhouden testen");
    TabelCode = "test";
    VeldLijst = "naam,,aantal,r,opm,e,funcexcel,,funcoms,cb,functijd,r,";
    VeldGroepen = "funcexcel,funcoms|functijd";
  }
  std::vector<std::string> aangebodenLinks, aangebodenRechts;
  std::vector<std::string> kies;  // the captions the operator puts right, in order
  bool annuleer = false;
  std::vector<std::string> geopend;
  bool KiesKolommen(std::vector<std::string>& Links, std::vector<std::string>& Rechts) override {
    aangebodenLinks = Links;
    aangebodenRechts = Rechts;
    Rechts = kies;
    return !annuleer;
  }
  void OpenExport(const std::string& Bestand, bool) override { geopend.push_back(Bestand); }
};

std::string LeesZip(const std::string& Bestand, const char* Naam) {
  int fout = 0;
  zip_t* z = zip_open(Bestand.c_str(), ZIP_RDONLY, &fout);
  if (!z) return "<geen zip>";
  std::string inhoud;
  if (zip_file_t* f = zip_fopen(z, Naam, 0)) {
    char buf[4096];
    zip_int64_t n;
    while ((n = zip_fread(f, buf, sizeof buf)) > 0) inhoud.append(buf, static_cast<size_t>(n));
    zip_fclose(f);
  }
  zip_close(z);
  return inhoud;
}

class TabelExport : public ::testing::Test {
 protected:
  TabelExport() {
    u_f_childini::ZetVeldLezer(LeesTestVeld);
    recs = {{1, "Arend", "12", "Rood", "licht, hoorn"}, {2, "Buizerd", "3", "lang\ntwee regels", ""}};
    lijst = std::make_unique<ExportLijst>();
    lijst->recs = &recs;
    tabel = new ExportTabel(&area.area);
    tabel->ZetLijst(std::move(lijst));
    tabel->ToonWindow(true);
  }
  ~TabelExport() override {
    delete tabel;
    u_f_childini::ZetVeldLezer(nullptr);
  }
  KindIni ini;
  KindArea area;
  testhulp::TijdelijkeMap uit;
  platform::BerichtVanger vanger;
  bool htmlUniek = u_varia::HtmlUniek;
  std::vector<Rec> recs;
  std::unique_ptr<ExportLijst> lijst;
  ExportTabel* tabel = nullptr;
};

}  // namespace

// The column choice: a group stands for its members, the remembered order
// comes back, and a chosen group is remembered by its own key.
TEST_F(TabelExport, TheColumnChoiceKeepsGroupsAndOrder) {
  tabel->kies = {"Functies", "Naam"};
  EXPECT_EQ(tabel->KiesExportVelden(), "funcoms,cb,functijd,r,naam,");
  EXPECT_EQ(tabel->aangebodenLinks, (std::vector<std::string>{"Naam", "Aantal", "Opmerking", "Functies"}));
  EXPECT_TRUE(tabel->aangebodenRechts.empty());
  EXPECT_EQ(ini.Ini().ReadString("afdruk", "f_test", ""), "funcexcel,naam");

  tabel->kies = {};
  tabel->annuleer = true;
  EXPECT_EQ(tabel->KiesExportVelden(), "");
  EXPECT_EQ(tabel->aangebodenLinks, (std::vector<std::string>{"Aantal", "Opmerking"}));
  EXPECT_EQ(tabel->aangebodenRechts, (std::vector<std::string>{"Functies", "Naam"})) << "the group stands right";
  EXPECT_EQ(ini.Ini().ReadString("afdruk", "f_test", ""), "funcexcel,naam") << "a cancel keeps the choice";
}

// The web page: captions, values, the styles of "r" and "e", a list shown
// one item a line; only the current record when asked.
TEST_F(TabelExport, TheWebPageHoldsTheChosenColumns) {
  u_varia::HtmlUniek = false;
  tabel->kies = {"Naam", "Aantal", "Opmerking", "Functies"};
  tabel->ExporteerHtml(uit.Pad(), false);
  ASSERT_EQ(tabel->geopend.size(), 1u);
  EXPECT_EQ(tabel->geopend[0], uit.Pad() + "zorvalen.html");
  const std::string pagina = uit.Lees("zorvalen.html");
  EXPECT_NE(pagina.find("Overzicht testen"), std::string::npos);
  EXPECT_NE(pagina.find("<th>Naam</th>"), std::string::npos);
  EXPECT_NE(pagina.find("<td style=\"text-align:right\">12</td>"), std::string::npos) << pagina;
  EXPECT_NE(pagina.find("max-width:400px"), std::string::npos);
  EXPECT_NE(pagina.find("licht<br>hoorn"), std::string::npos);
  EXPECT_NE(pagina.find("lang<br>twee regels"), std::string::npos);

  tabel->HuidigRecord = nullptr;
  tabel->ExporteerHtml(uit.Pad(), true);
  const std::string alleenKop = uit.Lees("zorvalen.html");
  EXPECT_NE(alleenKop.find("<th>Naam</th>"), std::string::npos);
  EXPECT_EQ(alleenKop.find("Arend"), std::string::npos) << "no record is current";
  u_varia::HtmlUniek = htmlUniek;
}

// The spreadsheet file, read back: one sheet "Zorvalen", the captions and
// values, a value of two lines going on in the row below.
TEST_F(TabelExport, TheSpreadsheetFileReadsBack) {
  tabel->kies = {"Naam", "Opmerking"};
  tabel->ExporteerExcel(uit.Pad());
  ASSERT_EQ(tabel->geopend.size(), 1u);
  const std::string bestand = tabel->geopend[0];
  EXPECT_EQ(bestand.rfind(uit.Pad(), 0), 0u);
  EXPECT_NE(LeesZip(bestand, "xl/workbook.xml").find("name=\"Zorvalen\""), std::string::npos);
  const std::string teksten = LeesZip(bestand, "xl/sharedStrings.xml");
  for (const char* t : {"Naam", "Opmerking", "Arend", "Rood", "Buizerd", "lang", "twee regels"})
    EXPECT_NE(teksten.find(t), std::string::npos) << t;
  const std::string blad = LeesZip(bestand, "xl/worksheets/sheet1.xml");
  EXPECT_NE(blad.find("r=\"B4\""), std::string::npos) << "the second line below its record: " << blad;
  EXPECT_EQ(blad.find("r=\"A4\""), std::string::npos);
}

// A folder that cannot be written: the reason comes back to the caller
// instead of ending the program, and nothing is opened.
TEST_F(TabelExport, AFolderThatCannotBeWrittenReportsWhy) {
  u_varia::HtmlUniek = false;
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(uit.Pad() + "zorvalen.html.new")));
  tabel->kies = {"Naam"};
  EXPECT_THROW(tabel->ExporteerHtml(uit.Pad(), false), std::runtime_error);
  EXPECT_TRUE(tabel->geopend.empty());
  EXPECT_THROW(u_xlsx::TWerkmap(uit.Pad() + "geen/map/x.xlsx").Sluit(), std::runtime_error);
  u_varia::HtmlUniek = htmlUniek;
}

// The progress window: a step per record, hidden at the end; a table window
// closed while the progress window comes up writes nothing.
TEST_F(TabelExport, TheProgressWindowCountsTheRecordsAndAClosedWindowWritesNothing) {
  u_varia::HtmlUniek = false;
  auto perc = std::make_unique<u_f_perc::Tf_perc>();
  u_f_perc::f_perc = perc.get();
  tabel->kies = {"Naam"};
  tabel->ExporteerHtml(uit.Pad(), false);
  EXPECT_EQ(tabel->geopend.size(), 1u);
  EXPECT_EQ(perc->ProgressBar1->maximum(), 3);
  EXPECT_EQ(perc->ProgressBar1->value(), 2);
  EXPECT_TRUE(perc->isHidden());

  ASSERT_TRUE(QFile::remove(QString::fromStdString(uit.Pad() + "zorvalen.html")));
  QTimer::singleShot(0, [this] {
    delete tabel;
    tabel = nullptr;
  });
  const std::string bestand = [&] {
    ExportTabel* t = tabel;  // the call starts on the window; it goes while the progress shows
    return t->Exporteer(uit.Pad(), true, false);
  }();
  EXPECT_EQ(tabel, nullptr);
  EXPECT_EQ(bestand, "");
  EXPECT_EQ(uit.Lees("zorvalen.html"), "");
  EXPECT_TRUE(perc->isHidden());
  perc.reset();
  EXPECT_EQ(u_f_perc::f_perc, nullptr);
  u_varia::HtmlUniek = htmlUniek;
}

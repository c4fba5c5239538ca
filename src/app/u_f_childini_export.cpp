// The export of a table window: the operator chooses and orders the columns
// (remembered per window in "afdruk"), then every record, or the current one,
// goes to a web page or a spreadsheet file that the desktop opens.
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <algorithm>
#include <stdexcept>

#include "U_exporthtml.h"
#include "ansi.h"
#include "inifile.h"
#include "u_f_childini.h"
#include "u_f_mdi.h"
#include "u_f_perc.h"
#include "u_varia.h"
#include "u_xlsx.h"

namespace u_f_childini {

namespace {

// Writes the records of a table window to a web page or a spreadsheet, with the columns picked in
// a two-list dialog. ExporteerExcel and ExporteerHtml let KiesExportVelden build the text
// "key,format,key,format" in ExportKolommen and stop when it is empty; Exporteer then writes a
// heading row and the record rows and passes the file to OpenExport. Headings and values both come
// through LeesVeld from a single reader shared by the windows, which ZetVeldLezer has to set
// beforehand.
TVeldLezer& Lezer() {
  static TVeldLezer lezer;
  return lezer;
}

// An empty text gives no parts at all, but empty parts between or behind separators are kept:
// "a,,b" gives three parts and "a," gives "a" and "". Paren relies on this, since keys and formats
// must stay in turn.
std::vector<std::string> Splits(const std::string& Tekst, char Teken) {
  std::vector<std::string> delen;
  if (Tekst.empty()) return delen;
  size_t begin = 0;
  while (true) {
    const size_t p = Tekst.find(Teken, begin);
    delen.push_back(Tekst.substr(begin, p == std::string::npos ? std::string::npos : p - begin));
    if (p == std::string::npos) break;
    begin = p + 1;
  }
  return delen;
}

// Pairs of a list "a,x,b,y" (a last key without its partner gets "").
std::vector<std::pair<std::string, std::string>> Paren(const std::string& Lijst) {
  std::vector<std::pair<std::string, std::string>> paren;
  const std::vector<std::string> d = Splits(Lijst, ',');
  // Walking by two drops an empty key together with its partner, so the pairs behind it stay in
  // step: "a,x,,y,b" gives (a,x) and (b,"").
  for (size_t i = 0; i < d.size(); i += 2)
    if (!d[i].empty()) paren.emplace_back(d[i], i + 1 < d.size() ? d[i + 1] : std::string());
  return paren;
}

// Gezet is false when no reader is set or the reader declines; the text is then emptied, so
// nothing half filled in reaches a cell. Callers pass a null Record to get a column's heading
// instead of a value.
std::string LeesVeld(const std::string& Tabel, const std::string& Sleutel, const void* Record,
                     const std::string& Context, bool& Gezet) {
  std::string tekst;
  Gezet = Lezer() && Lezer()(Tabel, Sleutel, Record, Context, tekst);
  if (!Gezet) tekst.clear();
  return tekst;
}

std::string ExportKleineLetters(std::string t) {
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t;
}

// The two lists of the column choice.
class TKolomDialoog : public QDialog {
 public:
  TKolomDialoog(QWidget* Ouder, const std::vector<std::string>& Links, const std::vector<std::string>& Rechts)
      : QDialog(Ouder) {
    auto* rooster = new QGridLayout(this);
    links_ = new QListWidget(this);
    rechts_ = new QListWidget(this);
    auto* kopLinks = new QLabel(platform::NaarQString("&Beschikbare velden"), this);
    kopLinks->setBuddy(links_);
    auto* kopRechts = new QLabel(platform::NaarQString("&Exporteer velden"), this);
    kopRechts->setBuddy(rechts_);
    rooster->addWidget(kopLinks, 0, 0);
    rooster->addWidget(kopRechts, 0, 2);
    rooster->addWidget(links_, 1, 0);
    rooster->addWidget(rechts_, 1, 2);
    auto* naarRechts = new QPushButton(">", this);
    auto* naarLinks = new QPushButton("<", this);
    auto* knoppen = new QVBoxLayout;
    knoppen->addWidget(naarRechts);
    knoppen->addWidget(naarLinks);
    rooster->addLayout(knoppen, 1, 1);
    auto* onder = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    onder->addButton(platform::NaarQString("&Annuleer"), QDialogButtonBox::RejectRole);
    rooster->addWidget(onder, 2, 0, 1, 3);
    for (const std::string& t : Links) links_->addItem(platform::NaarQString(t));
    for (const std::string& t : Rechts) rechts_->addItem(platform::NaarQString(t));
    // takeItem hands over ownership and addItem passes it to the other list; without a current row
    // it gives null and nothing moves. A moved item comes last, so the order of moving to the
    // right sets the order of the columns.
    auto verplaats = [](QListWidget* Van, QListWidget* Naar) {
      if (QListWidgetItem* i = Van->takeItem(Van->currentRow())) Naar->addItem(i);
    };
    connect(naarRechts, &QPushButton::clicked, this, [this, verplaats] { verplaats(links_, rechts_); });
    connect(naarLinks, &QPushButton::clicked, this, [this, verplaats] { verplaats(rechts_, links_); });
    connect(onder, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(onder, &QDialogButtonBox::rejected, this, &QDialog::reject);
  }
  std::vector<std::string> Rechts() const {
    std::vector<std::string> r;
    for (int i = 0; i < rechts_->count(); ++i) r.push_back(platform::NaarAnsi(rechts_->item(i)->text()));
    return r;
  }

 private:
  QListWidget* links_;
  QListWidget* rechts_;
};

// One cell of a spreadsheet row and the lines that go below it.
struct TBladRij {
  u_xlsx::TWerkmap& Blad;
  int Rij = 0;
  int Kolom = 0;
  std::vector<std::pair<int, std::string>> Rest;  // column, the lines after the first
  // A cell that is not set is not written, yet Kolom still moves on, so the values behind it stay
  // under their own headings. Only the first line of a text is written here; the remainder waits
  // in Rest for Einde. A line feed at the very end leaves no remainder.
  void Cel(const std::string& Tekst, bool Gezet, u_xlsx::TCel Soort) {
    if (Gezet) {
      const size_t lf = Tekst.find('\n');
      Blad.SchrijfCel(Rij, Kolom, Tekst.substr(0, lf), Soort);
      if (lf != std::string::npos && lf + 1 < Tekst.size()) Rest.emplace_back(Kolom, Tekst.substr(lf + 1));
    }
    ++Kolom;
  }
  // With a value of three lines in column 2 of row 5, the first stands in row 5, the others go to
  // rows 6 and 7, and the next record starts at row 8. An end without cells before it uses up no
  // row.
  void Einde() {
    if (Kolom > 0) ++Rij;
    Kolom = 0;
    // A value of several lines fills its column in the rows below.
    while (!Rest.empty()) {
      std::vector<std::pair<int, std::string>> rest;
      // Cel adds to Rest again when a remainder holds another line feed, so the loop walks a
      // swapped-out list; growing the vector being walked would invalidate its iterators.
      rest.swap(Rest);
      for (const auto& [kolom, tekst] : rest) {
        Kolom = kolom;
        Cel(tekst, true, u_xlsx::TCel::Gewoon);
      }
      ++Rij;
      Kolom = 0;
    }
  }
};

}  // namespace

void ZetVeldLezer(TVeldLezer L) { Lezer() = std::move(L); }

bool Tf_childini::KiesKolommen(std::vector<std::string>& Links, std::vector<std::string>& Rechts) {
  TKolomDialoog dialoog(this, Links, Rechts);
  dialoog.setWindowTitle(windowTitle() + platform::NaarQString(" (exporteren)"));
  u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi;
  const int resultaat = mdi ? mdi->ToonModaal(dialoog) : dialoog.exec();
  if (resultaat != QDialog::Accepted) return false;
  Rechts = dialoog.Rechts();
  return true;
}

std::string Tf_childini::KiesExportVelden() {
  const std::string naam = objectName().toStdString();
  const std::vector<std::string> onthouden =
      u_varia::IniFile ? Splits(u_varia::IniFile->ReadString("afdruk", naam, ""), ',') : std::vector<std::string>{};
  const auto velden = Paren(VeldLijst);
  const auto groepen = Paren(VeldGroepen);
  auto inVelden = [&](const std::string& k) {
    return std::any_of(velden.begin(), velden.end(), [&](const auto& p) { return p.first == k; });
  };
  struct TAanbod {
    std::string Sleutel, Formaat, Tekst;
  };
  std::vector<TAanbod> aanbod;
  std::vector<std::string> links, rechts;
  for (const auto& [sleutel, formaat] : velden) {
    bool gezet = false;
    const std::string tekst = LeesVeld(TabelCode, sleutel, nullptr, ExportContext, gezet);
    if (tekst.empty() && u_f_mdi::f_mdi) u_f_mdi::f_mdi->SchrijfTestLog("Fout: " + sleutel);
    // A member of a group that is offered itself is not offered apart.
    bool lid = false;
    // The first group that names this key decides. With a group g of "a|b", a and b are left out
    // if g itself is in VeldLijst; if it is not, they are offered as separate fields.
    for (const auto& [groep, leden] : groepen) {
      const std::vector<std::string> l = Splits(leden, '|');
      if (std::find(l.begin(), l.end(), sleutel) == l.end()) continue;
      lid = inVelden(groep);
      break;
    }
    if (lid) continue;
    aanbod.push_back({sleutel, formaat, tekst});
    const auto plaats = std::find(onthouden.begin(), onthouden.end(), sleutel);
    if (plaats == onthouden.end()) {
      links.push_back(tekst);
    } else {
      // The place in the remembered list becomes the place on the right. If "b,x,a" was remembered
      // and x is no longer offered, b gets place 0 and a place 2; the empty place 1 is removed
      // after the loop.
      const size_t p = static_cast<size_t>(plaats - onthouden.begin());
      if (rechts.size() <= p) rechts.resize(p + 1);
      rechts[p] = tekst;
    }
  }
  std::erase_if(rechts, [](const std::string& t) { return t.empty(); });
  // An empty result stands for a cancel as well as for an empty right-hand list, and the callers
  // export nothing in both cases. After a cancel the remembered choice stays as it was.
  if (!KiesKolommen(links, rechts)) return {};
  std::string kolommen, keuze;
  for (const std::string& tekst : rechts) {
    const auto a = std::find_if(aanbod.begin(), aanbod.end(), [&](const TAanbod& x) { return x.Tekst == tekst; });
    if (a == aanbod.end()) continue;
    // A chosen group is written out as its members, in the group's order; a member that VeldLijst
    // lacks is skipped. Group g of "a|b", where a has format r and b has none, gives "a,r,b,": the
    // comma is written for an empty format too, so that Paren can pair the text again.
    std::vector<std::string> sleutels{a->Sleutel};
    for (const auto& [groep, leden] : groepen)
      if (groep == a->Sleutel) {
        sleutels = Splits(leden, '|');
        break;
      }
    for (const std::string& s : sleutels)
      for (const auto& [sleutel, formaat] : velden)
        if (sleutel == s) {
          kolommen += (kolommen.empty() ? "" : ",") + sleutel + "," + formaat;
          break;
        }
    // The key chosen is kept, a group's own key too: next time the group
    // stands on the right again.
    keuze += (keuze.empty() ? "" : ",") + a->Sleutel;
  }
  if (u_varia::IniFile) u_varia::IniFile->WriteString("afdruk", naam, keuze);
  return kolommen;
}

void Tf_childini::ExporteerExcel(const std::string& Map) {
  ExportKolommen = KiesExportVelden();
  if (!ExportKolommen.empty()) Exporteer(Map, false, false);
}

void Tf_childini::ExporteerHtml(const std::string& Map, bool AlleenHuidig) {
  ExportKolommen = KiesExportVelden();
  if (!ExportKolommen.empty()) Exporteer(Map, true, AlleenHuidig);
}

std::string Tf_childini::Exporteer(const std::string& Map, bool Html, bool AlleenHuidig) {
  std::string titel = platform::NaarAnsi(windowTitle());
  // The lengths include the space after the word: "onderhouden " is 12 characters, so "Onderhouden
  // wissels" becomes "Overzicht wissels". For the file name the 10 characters of "overzicht " are
  // cut as well, which leaves "wissels".
  if (ExportKleineLetters(titel).rfind("onderhouden", 0) == 0)
    titel = "Overzicht " + (titel.size() > 12 ? titel.substr(12) : std::string());
  std::string basis;
  if (u_varia::HtmlUniek || !Html) {
    basis = ExportKleineLetters(titel).rfind("overzicht", 0) == 0 ? (titel.size() > 10 ? titel.substr(10) : std::string())
                                                            : titel;
    const QDateTime nu = QDateTime::currentDateTime();
    basis += "_" + nu.toString("yyyyMMdd").toStdString() + "_" + nu.toString("HHmm").toStdString();
    std::replace(basis.begin(), basis.end(), ':', '_');
    std::replace(basis.begin(), basis.end(), '/', '_');
  }
  const auto kolommen = Paren(ExportKolommen);
  // The progress window: one stage of a step per record in the list. Showing
  // it lets waiting events run, which may close this window: then nothing is
  // written. It is hidden again however the export ends.
  struct TVoortgang {
    bool getoond = false;
    ~TVoortgang() {
      if (getoond && u_f_perc::f_perc) u_f_perc::f_perc->hide();
    }
  } voortgang;
  if (u_f_perc::Tf_perc* perc = u_f_perc::f_perc) {
    // The QPointer turns null when this window is deleted while waiting events run. The number of
    // records is therefore taken beforehand, and the check returns before a member is used again
    // or a file is opened.
    const QPointer<Tf_childini> zelf(this);
    const int stappen = lst_records ? lst_records->count() : 0;
    voortgang.getoond = true;
    perc->ZetAantalStappen(1);
    if (zelf && u_f_perc::f_perc) u_f_perc::f_perc->StartStap(stappen);
    if (!zelf) return {};
  }
  std::unique_ptr<u_xlsx::TWerkmap> blad;
  if (Html)
    U_exporthtml::OpenHtmlBestand(Map, basis, titel);
  else
    blad = std::make_unique<u_xlsx::TWerkmap>(u_xlsx::VrijeNaam(Map.empty() ? U_exporthtml::HtmlMap() : Map, basis));
  // TBladRij holds a reference to the workbook, so it is made only when there is one; for a web
  // page rij stays empty.
  std::optional<TBladRij> rij;
  if (blad) rij.emplace(TBladRij{*blad});
  auto cel = [&](bool Data, const std::string& Tekst, bool Gezet, const std::string& Formaat) {
    const char f = Formaat.empty() ? ' ' : Formaat[0];
    if (Html) {
      std::string t = Tekst;
      // In a web page a "cb" value gets a line per item: "1, 2, 3" becomes three lines. The
      // spreadsheet gets the text with its commas.
      if (Data && Formaat == "cb")
        for (size_t p = 0; (p = t.find(", ", p)) != std::string::npos;) t.replace(p, 2, "\n");
      const auto stijl = f == 'r' ? U_exporthtml::TCelStijl::Rechts
                       : f == 'e' ? U_exporthtml::TCelStijl::Breed
                                  : U_exporthtml::TCelStijl::Geen;
      U_exporthtml::SchrijfCel(Data, Gezet ? t : std::string(), stijl);
    } else {
      rij->Cel(Tekst, Gezet, !Data ? u_xlsx::TCel::Kop
                             : f == 'r' ? u_xlsx::TCel::Rechts
                             : f == 'e' ? u_xlsx::TCel::Breed
                                        : u_xlsx::TCel::Gewoon);
    }
  };
  auto eindeRij = [&] {
    if (Html)
      U_exporthtml::StartRij();
    else
      rij->Einde();
  };
  try {
    StartExport();
    for (const auto& [sleutel, formaat] : kolommen) {
      bool gezet = false;
      const std::string tekst = LeesVeld(TabelCode, sleutel, nullptr, ExportContext, gezet);
      cel(false, tekst, true, formaat);
    }
    eindeRij();
    while (void* rec = GeefVolgendExportRecord()) {
      // Counted before the test on the current record, because the stage was sized by the records
      // in the list, not by those written.
      if (u_f_perc::f_perc) u_f_perc::f_perc->DoeStap();
      if (AlleenHuidig && rec != HuidigRecord) continue;
      for (const auto& [sleutel, formaat] : kolommen) {
        bool gezet = false;
        const std::string tekst = LeesVeld(TabelCode, sleutel, rec, ExportContext, gezet);
        cel(true, tekst, gezet, formaat);
      }
      eindeRij();
    }
  } catch (const std::exception& e) {
    // A failure while the rows are written ends the writing there.
    if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->SchrijfLog(64, "Export " + titel + " afgebroken: " + e.what());
  }
  std::string bestand;
  // Reached after a failure in the rows as well, so the file is then closed and opened with what
  // was written up to there.
  if (Html) {
    U_exporthtml::SluitHtmlBestand();
    bestand = U_exporthtml::LaatsteBestand();
  } else {
    bestand = blad->Bestand();
    blad->Sluit();
  }
  if (u_f_perc::f_perc) u_f_perc::f_perc->hide();
  OpenExport(bestand, Html);
  return bestand;
}

void Tf_childini::OpenExport(const std::string& Bestand, bool Html) {
  if (Html)
    U_exporthtml::ToonHtmlBestand(this);
  else
    QDesktopServices::openUrl(QUrl::fromLocalFile(platform::NaarQString(Bestand)));
}

}  // namespace u_f_childini

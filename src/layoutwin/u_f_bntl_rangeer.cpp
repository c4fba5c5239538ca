// The shunting signals of a route: which signals the route shows, with
// which aspect, and at which point or detector each is released again.
#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QCursor>
#include <QRadioButton>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdlib>
#include <exception>

#include "ansi.h"
#include "berichten.h"
#include "u_f_baan.h"
#include "u_f_bntl.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"

namespace u_f_bntl {

namespace {

QString RQ(const std::string& s) { return platform::NaarQString(s); }

// The whole trimmed text has to be a decimal number: "12" and " 12 " pass, "12x" and an empty text
// fail. On "12x" v already holds 12 when false comes back, so callers use v only after true.
bool LeesGeheel(const std::string& t, long& v) {
  const std::string s = platform::Trim(t);
  if (s.empty()) return false;
  char* eind = nullptr;
  v = std::strtol(s.c_str(), &eind, 10);
  return eind != s.c_str() && *eind == '\0';
}

// Null when the pointer is empty or points to something other than a signal, so callers test the
// result before using it.
u_f_baan::TSeinPlus* SeinVan(const TRangeer& r) { return dynamic_cast<u_f_baan::TSeinPlus*>(r.Sein.data()); }

}  // namespace

// Puts the table in the same container as lst_straten, so that list and its layout have to exist
// before this runs.
void Tf_bntl::MaakRangeerPagina() {
  QWidget* straten = lst_straten->parentWidget();
  sgr_rangeer = new QTableWidget(0, 4);
  sgr_rangeer->verticalHeader()->hide();
  sgr_rangeer->setEditTriggers(QAbstractItemView::NoEditTriggers);
  sgr_rangeer->hide();
  straten->layout()->addWidget(sgr_rangeer);
  // A child of the viewport, because visualRect gives the cell's place in viewport coordinates and
  // the combo is laid exactly over that cell.
  cmb_vrijop = new QComboBox(sgr_rangeer->viewport());
  cmb_vrijop->hide();
  pop_rangeer = new QMenu(this);
  QAction* laatste = pop_rangeer->addAction(RQ("Verplaats naar laatste regel"));
  mnu_seinstand = pop_rangeer->addMenu(RQ("Seinstand"));
  QObject::connect(laatste, &QAction::triggered, this, [this] { VerplaatsRangeerNaarLaatste(sgr_rangeer->currentRow()); });
  // The menu depends on the row that is current at that moment, so its contents are built just
  // before it opens.
  QObject::connect(pop_rangeer, &QMenu::aboutToShow, this, [this, laatste] {
    const int r = sgr_rangeer->currentRow();
    laatste->setEnabled(r >= 0 && r + 1 < static_cast<int>(Rangeer.size()));
    VulSeinstandMenu(r);
  });
  QObject::connect(rbt_straatohrangeer, &QRadioButton::toggled, this, [this](bool aan) { sgr_rangeer->setVisible(aan); });
  // The column decides the action: 1 opens the release combo over the cell, 2 opens the menu, 3
  // removes the row. A click anywhere but column 1 first hides a combo that is still open.
  QObject::connect(sgr_rangeer, &QTableWidget::cellClicked, this, [this](int r, int k) {
    if (r < 0 || r >= static_cast<int>(Rangeer.size())) return;
    if (k == 1) {
      VulVrijOp(r);
      cmb_vrijop->setGeometry(sgr_rangeer->visualRect(sgr_rangeer->model()->index(r, 1)).adjusted(2, 2, 0, 0));
      // The choice arrives later in a separate signal, so the row travels with the combo as a
      // property.
      cmb_vrijop->setProperty("rij", r);
      cmb_vrijop->show();
      cmb_vrijop->setFocus();
      return;
    }
    cmb_vrijop->hide();
    if (k == 2) pop_rangeer->popup(QCursor::pos());
    if (k == 3) VerwijderRangeer(r);
  });
  // The activated signal comes only from a choice by the user; the setCurrentIndex in VulVrijOp
  // therefore stores nothing.
  QObject::connect(cmb_vrijop, &QComboBox::activated, this, [this](int i) {
    KiesVrijOp(cmb_vrijop->property("rij").toInt(), i);
    cmb_vrijop->hide();
  });
}

// Replaces the list by the entries of a comma-separated text, each with signal id, release value,
// aspect and J or N. An entry that does not parse, has an aspect out of range or names no signal
// is skipped and the rest is still read. Nothing is saved here, only shown.
void Tf_bntl::LeesRangeer(const std::string& Tekst) {
  Rangeer.clear();
  for (const std::string& item : platform::Splits(Tekst, ',')) {
    std::vector<std::string> v = platform::Splits(item, '|');
    // Shorter entries get the default aspect and no speed limit: "12|5" is read as "12|5|-1|N" and
    // "12|5|3" as "12|5|3|N".
    if (v.size() == 2) v.insert(v.end(), {"-1", "N"});
    if (v.size() == 3) v.push_back("N");
    if (v.size() != 4) continue;
    long id = 0, vrij = 0, stand = 0;
    if (!LeesGeheel(v[0], id) || !LeesGeheel(v[1], vrij) || !LeesGeheel(v[2], stand)) continue;
    // 255 is how the file keeps the default aspect.
    if (stand == 255) stand = -1;
    // -1 is the default aspect and 0 to 11 index the twelve aspects of a signal type, the same
    // range ZetSeinstandRangeer accepts. Checking here also keeps the cast to int8_t below from
    // changing the value.
    if (stand < -1 || stand > 11) continue;
    // Only a signal of the drawing.
    auto* s = dynamic_cast<u_f_baan::TSeinPlus*>(Baan->WisselObject(id));
    if (!s) continue;
    TRangeer r;
    r.Sein = s;
    r.VrijOp = static_cast<int32_t>(vrij);
    r.Stand = static_cast<int8_t>(stand);
    r.Beperkt = v[3] == "J";
    Rangeer.push_back(r);
  }
  VulRangeer();
}

// Writes the four-field form that LeesRangeer reads, for example "12|5|-1|N,14|-10001|3|J".
// Entries whose signal no longer exists are left out, so they vanish from the route at the next
// save. The default aspect goes out as -1, not 255.
std::string Tf_bntl::RangeerTekst() const {
  std::string t;
  for (const TRangeer& r : Rangeer) {
    const u_f_baan::TSeinPlus* s = SeinVan(r);
    if (!s) continue;
    t += (t.empty() ? "" : ",") + std::to_string(s->Id) + "|" + std::to_string(r.VrijOp) + "|" +
         std::to_string(r.Stand) + "|" + (r.Beperkt ? "J" : "N");
  }
  return t;
}

// Writes the complete list into the route object and marks the drawing changed. Nothing happens
// while KiesWstr is set or when there is no route object.
void Tf_bntl::BewaarRangeer() {
  if (Baan->KiesWstr) return;
  if (u_f_baan::TWisselStr* s = Baan->GetWisselStraatObject(-1)) {
    s->VrijgaveTekst = RangeerTekst();
    Baan->Gewijzigd();
  }
}

// One number holds two kinds of release. Values below -9999 mean a point of the current block
// pair, with index -10000 - VrijOp, so -10002 is point 2; other values are detectors. A point
// without a known pair gives an empty text.
std::string Tf_bntl::VrijOpTekst(int32_t VrijOp) const {
  if (VrijOp < -9999) {
    const TRecHlp* p = ZoekBlokPaar(StraatVanId, StraatNaarId);
    return p ? PuntOmschrijving(p, -10000 - VrijOp) : std::string();
  }
  return u_prcfil::BezetNaarString(VrijOp);
}

// Rebuilds the rows in the order of Rangeer, so a table row is also the index into the list. Each
// method that changes the order or length has to call this, or clicks would reach the wrong entry.
// The table owns its items and deletes the ones replaced here.
void Tf_bntl::VulRangeer() {
  sgr_rangeer->setRowCount(static_cast<int>(Rangeer.size()));
  sgr_rangeer->setHorizontalHeaderLabels(Rangeer.empty() ? QStringList{"", "", "", ""}
                                                         : QStringList{RQ("Nr."), RQ("Vrij op"), RQ("Sn"), ""});
  for (int i = 0; i < static_cast<int>(Rangeer.size()); ++i) {
    const TRangeer& r = Rangeer[i];
    const u_f_baan::TSeinPlus* s = SeinVan(r);
    sgr_rangeer->setItem(i, 0, new QTableWidgetItem(s ? QString::number(s->GeefUitgangNummer(1)) : QString()));
    sgr_rangeer->setItem(i, 1, new QTableWidgetItem(RQ(VrijOpTekst(r.VrijOp))));
    // The suffix shows only with a chosen aspect: aspect 3 with limited speed reads "3b", while
    // the default stays "-" even when Beperkt is set.
    const std::string sn = r.Stand < 0 ? "-" : std::to_string(r.Stand) + (r.Beperkt ? "b" : "");
    sgr_rangeer->setItem(i, 2, new QTableWidgetItem(RQ(sn)));
    sgr_rangeer->setItem(i, 3, new QTableWidgetItem(QStringLiteral("X")));
  }
}

// Adds a signal at the end of the list, with the defaults of TRangeer for the rest. It must belong
// to this drawing and may occur only once; a duplicate gives a message and false.
bool Tf_bntl::RangeerSeinNeerzetten(QObject* Bron) {
  auto* s = dynamic_cast<u_f_baan::TSeinPlus*>(Bron);
  if (!s || s->parent() != Baan) return false;
  for (const TRangeer& r : Rangeer)
    if (r.Sein == s) {
      platform::ToonMelding("Dit sein komt al voor in deze lijst!");
      return false;
    }
  TRangeer r;
  r.Sein = s;
  Rangeer.push_back(r);
  VulRangeer();
  BewaarRangeer();
  return true;
}

// Lists the points of the block pair in reverse, then the detector texts of cmb_bezetnummer. With
// three points, rows 0, 1 and 2 show points 2, 1 and 0 and the detectors start at row 3.
// KiesVrijOp depends on exactly this order.
void Tf_bntl::VulVrijOp(int Rij) {
  cmb_vrijop->clear();
  const TRecHlp* p = ZoekBlokPaar(StraatVanId, StraatNaarId);
  const int n = p ? static_cast<int>(p->Punten.size()) : 0;
  for (int k = n - 1; k >= 0; --k) cmb_vrijop->addItem(RQ(PuntOmschrijving(p, k)));
  for (int i = 0; i < cmb_bezetnummer->count(); ++i) cmb_vrijop->addItem(cmb_bezetnummer->itemText(i));
  if (Rij < 0 || Rij >= static_cast<int>(Rangeer.size())) return;
  const int32_t v = Rangeer[Rij].VrijOp;
  int i = -1;
  if (v < -9999) {
    // With three points, -10002 gives k = 2 and row 0. A point index the pair does not have leaves
    // i at -1.
    const int k = -10000 - v;
    if (k < n) i = n - 1 - k;
  } else {
    i = cmb_vrijop->findText(RQ(u_prcfil::BezetNaarString(v)));
  }
  // A value that is not in the list shows the first entry, but the stored value stays as it is
  // until the user chooses.
  cmb_vrijop->setCurrentIndex(i >= 0 ? i : (cmb_vrijop->count() ? 0 : -1));
}

void Tf_bntl::KiesVrijOp(int Rij, int Index) {
  if (Rij < 0 || Rij >= static_cast<int>(Rangeer.size()) || Index < 0 || Index >= cmb_vrijop->count()) return;
  const TRecHlp* p = ZoekBlokPaar(StraatVanId, StraatNaarId);
  const int n = p ? static_cast<int>(p->Punten.size()) : 0;
  // Undoes the reversal of VulVrijOp: with n = 3, row 0 becomes -10000 - 2 = -10002. The number of
  // points is looked up again, so the block pair must still be the one the combo was filled for.
  if (Index < n)
    Rangeer[Rij].VrijOp = -10000 - (n - 1 - Index);
  else
    Rangeer[Rij].VrijOp = u_prcfil::BezetNaarNummer(platform::NaarAnsi(cmb_vrijop->itemText(Index)));
  sgr_rangeer->item(Rij, 1)->setText(cmb_vrijop->itemText(Index));
  BewaarRangeer();
}

void Tf_bntl::VerwijderRangeer(int Rij) {
  if (Rij < 0 || Rij >= static_cast<int>(Rangeer.size())) return;
  QPointer<Tf_bntl> zelf(this);
  int a = platform::mrNo;
  {
    const u_f_baan::TDialoogVlag vlag;
    a = platform::Bericht("Verwijder deze regel uit de lijst?", platform::BerichtSoort::Bevestiging, platform::mbYesNo);
  }
  // The question lets other events run, so the window may be gone and the list may have become
  // shorter. Both are checked again before the row is used.
  if (!zelf || a != platform::mrYes || Rij >= static_cast<int>(Rangeer.size())) return;
  Rangeer.erase(Rangeer.begin() + Rij);
  VulRangeer();
  BewaarRangeer();
}

void Tf_bntl::VerplaatsRangeerNaarLaatste(int Rij) {
  if (Rij < 0 || Rij + 1 >= static_cast<int>(Rangeer.size())) return;
  // A copy, because erase would leave a reference pointing at another entry or past the end.
  const TRangeer r = Rangeer[Rij];
  Rangeer.erase(Rangeer.begin() + Rij);
  Rangeer.push_back(r);
  VulRangeer();
  BewaarRangeer();
}

// Each action keeps the row number it was built for, so the menu has to be filled again whenever
// the row or the list changes.
void Tf_bntl::VulSeinstandMenu(int Rij) {
  mnu_seinstand->clear();
  if (Rij < 0 || Rij >= static_cast<int>(Rangeer.size())) return;
  const TRangeer& r = Rangeer[Rij];
  auto* groep = new QActionGroup(mnu_seinstand);
  auto item = [&](const std::string& t, int tag, bool aan, bool radio) {
    QAction* a = mnu_seinstand->addAction(RQ(t));
    a->setCheckable(true);
    a->setChecked(aan);
    // Only the aspects and the default exclude each other; the speed limit stays outside the group
    // and can be combined with them.
    if (radio) groep->addAction(a);
    QObject::connect(a, &QAction::triggered, this, [this, Rij, tag] { ZetSeinstandRangeer(Rij, tag); });
    return a;
  };
  QAction* standaard = item("-: Default", -1, true, true);
  const u_f_baan::TSeinPlus* s = SeinVan(r);
  // Without a signal type there is nothing but the default aspect.
  const u_varfil::TFileSein* d =
      s && u_varfil::LijstSein ? u_varfil::ZoekRecord(s->SeinID, u_varfil::LijstSein) : nullptr;
  if (!d) return;
  bool eerste = true;
  for (int i = 0; i < 12; ++i) {
    const u_varfil::TFileSeBe* b =
        d->seinbeeld[i] && u_varfil::LijstSebe ? u_varfil::ZoekRecord(d->seinbeeld[i], u_varfil::LijstSebe) : nullptr;
    // Skips empty places and aspects without a meaning. For typestelsel 5 only aspects with
    // betekenis 2 remain.
    if (!b || b->betekenis == 0 || (b->typestelsel == 5 && b->betekenis != 2)) continue;
    // Separators appear only once a usable aspect is found, so a type without one shows just the
    // default. The first usable aspect also decides whether the speed limit is offered.
    if (eerste) {
      if (b->typestelsel == 5) {
        mnu_seinstand->addSeparator();
        item("Beperkte snelheid", -2, r.Beperkt, false);
      }
      mnu_seinstand->addSeparator();
      eerste = false;
    }
    // The entry is checked before it joins the group, so the default, checked from the start, is
    // cleared here by hand.
    if (item(std::to_string(i) + ": " + b->oms, i, r.Stand == i, true)->isChecked()) standaard->setChecked(false);
  }
}

// Tag -2 flips the speed limit and leaves the aspect alone; -1 to 11 sets the aspect and leaves
// the limit alone.
void Tf_bntl::ZetSeinstandRangeer(int Rij, int Tag) {
  if (Rij < 0 || Rij >= static_cast<int>(Rangeer.size())) return;
  if (Tag == -2)
    Rangeer[Rij].Beperkt = !Rangeer[Rij].Beperkt;
  else if (Tag >= -1 && Tag <= 11)
    Rangeer[Rij].Stand = static_cast<int8_t>(Tag);
  BewaarRangeer();
  VulRangeer();
}

}  // namespace u_f_bntl

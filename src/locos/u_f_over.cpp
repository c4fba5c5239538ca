// The locomotive overview: rows, columns, sorting and refresh.
// (Operator actions, hiding and the export are in u_f_over_acties.cpp.)
#include "u_f_over.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "U_basis.h"
#include "ansi.h"
#include "inifile.h"
#include "u_f_hide.h"
#include "u_f_loin.h"
#include "u_f_lory.h"
#include "u_lok.h"
#include "u_lok_rij.h"
#include "u_lok_stappen.h"
#include "u_lok_stoppen.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_lok.h"

namespace u_f_over {

// One field per column, in column order: 'V' for shown or '-' for hidden, then the width in
// pixels. It is the same format as the stored f_over_geg value, with the flags and widths of
// kKolommen.
const char* const kStandaardKolommen =
    "V45|-65|-65|V75|-70|V57|-235|V57|-52|-52|-70|-70|-70|-48|V115|-100|V21|V21|-58|-66";

namespace {

// Puts the header's sections above the columns of the rows: shifted by the
// rows' horizontal scroll, and by the scroll area's frame that moves the
// rows in.
void KopVolgtRegels(QWidget* Venster, QScrollArea* Schuif, QHeaderView* Kop) {
  // Both origins are mapped to the window, so the difference is how far the rows start to the
  // right of the header. With rows starting at 1, the header at 0 and a scroll of 40, the offset
  // becomes 39.
  const int inspring =
      Schuif->viewport()->mapTo(Venster, QPoint(0, 0)).x() - Kop->viewport()->mapTo(Venster, QPoint(0, 0)).x();
  Kop->setOffset(Schuif->horizontalScrollBar()->value() - inspring);
}

// SchikRegels stacks the rows at multiples of this height, so each row must keep exactly this
// height.
constexpr int kRegelHoogte = 22;

struct TKolomDef {
  const char* Titel;
  bool Getoond;
  int Breedte;
  const char* Menu;
};
// The position in this table is the column number, so its order must match the k... constants, the
// sample texts in VerbreedStandaardKolommen and the fields of the stored column string.
const TKolomDef kKolommen[kAantalKolommen] = {
    {"Plaatje", true, 45, "Plaatje"},
    {"DecoderNr", false, 65, "Decodernummer"},
    {"Kenmerk", false, 65, "Kenmerk"},
    {"(decnr) Kenmerk", true, 75, "Decodernr + Kenmerk"},
    {"Treintype", false, 70, "Treintype"},
    {"Snelheid", true, 57, "Snelheid"},
    {"Snelheid berekend", false, 235, "Snelheid berekend"},
    {"Blok", true, 57, "Blokken"},
    {"Afstand", false, 52, "Dagteller (afstand)"},
    {"Tijd", false, 52, "Dagteller (tijd)"},
    {"Service km", false, 70, "Service (afstand)"},
    {"Service tijd", false, 70, "Service (tijd)"},
    {"Foutmelding", false, 70, "Service (foutmeldingen)"},
    {"Lengte", false, 48, "Treinlengte"},
    {"Status", true, 115, "Status"},
    {"Vaste treinroute", false, 100, "Vaste treinroute"},
    {"", true, 21, "Noodstop"},
    {"", true, 21, "Blokkade ophef"},
    {"Stop loc", false, 58, "Stop locomotief"},
    {"Eind loop", false, 66, "Einde treinroute"},
};

// Empty fields are kept: an empty string gives one empty field and "a||b" gives three. The field
// count matters, because MigreerKolommen recognises a layout by it.
std::vector<std::string> Splits(const std::string& s) {
  std::vector<std::string> r;
  size_t b = 0;
  while (true) {
    const size_t p = s.find('|', b);
    r.push_back(s.substr(b, p == std::string::npos ? std::string::npos : p - b));
    if (p == std::string::npos) break;
    b = p + 1;
  }
  return r;
}

std::string Voeg(const std::vector<std::string>& v) {
  std::string r;
  for (size_t i = 0; i < v.size(); ++i) r += (i ? "|" : "") + v[i];
  return r;
}

// Padding with spaces on the left makes text order equal to number order: "    12" sorts before "
// 100", because a space sorts before a digit. This holds up to six positions.
std::string Getal6(long n) {
  char b[32];
  std::snprintf(b, sizeof b, "%6ld", n);
  return b;
}

// Sorted-list order: letter case does not count.
bool KleinerZonderHoofdletters(const std::string& a, const std::string& b) {
  // Only the letters A to Z are folded. Bytes are compared as unsigned, so bytes above 127, as in
  // UTF-8 letters, sort after ASCII instead of before it.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto l = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    return l(static_cast<unsigned char>(x)) < l(static_cast<unsigned char>(y));
  });
}

// These columns have a fixed width: the user cannot drag them and the widening of default widths
// skips them.
bool IsPlaatjeOfKnop(int k) { return k == kPlaatje || k == kNoodstop || k == kOpheffen; }
bool IsVinkje(int k) { return k == kStopLoc || k == kEindLoop; }

std::string Kilometers(double km) {
  char b[48];
  std::snprintf(b, sizeof b, "%7.1f", km);
  return platform::Trim(b);
}

}  // namespace

// ---- Free helpers ----

std::string GeefSorteerSleutel(const u_lok::TLokRij& Lok, TSortering Sortering) {
  // The decoder address ends the key in each mode, so locos with the same name or the same count
  // are ordered by address.
  std::string s = Getal6(Lok.DecoderAdres);
  switch (Sortering) {
    case TSortering::Naam: return platform::Trim(Lok.KorteNaam) + s;
    // Subtracting turns the order round, so the most error messages come first: 3 messages give
    // 999996, which sorts before 999999 for none.
    case TSortering::Aantal: return Getal6(999999L - static_cast<long>(Lok.Foutmeldingen)) + s;
    case TSortering::Nummer: break;
  }
  return s;
}

// Brings a column string with fewer fields up to the present set by inserting hidden columns. The
// number of fields decides which steps apply; a count that matches no step passes through
// unchanged.
std::string MigreerKolommen(std::string Geg) {
  struct TStap {
    size_t Aantal, Na;
    std::vector<std::string> Nieuw;
  };
  // The steps must stay in rising order of Aantal, because the result of one is the input of the
  // next: 11, 12, 13, 14, 16, 18, 19 and finally 20 fields. Na is the index at which the new
  // fields are inserted.
  static const TStap stappen[] = {{11, 7, {"-100"}}, {12, 5, {"-235"}},       {13, 7, {"-48"}},
                                  {14, 7, {"-52", "-52"}}, {16, 9, {"-70", "-70"}}, {18, 11, {"-70"}},
                                  {19, 4, {"-70"}}};
  std::vector<std::string> v = Splits(Geg);
  // Seven fields become eleven: two after the picture and two at the end. The loop then takes the
  // eleven to twenty, so "V45|V75|V57|V57|V115|V21|V21" ends up equal to kStandaardKolommen.
  if (v.size() == 7) {
    v.insert(v.begin() + 1, {"-65", "-65"});
    v.insert(v.end(), {"-58", "-66"});
  }
  for (const TStap& s : stappen)
    if (v.size() == s.Aantal) v.insert(v.begin() + static_cast<long>(s.Na), s.Nieuw.begin(), s.Nieuw.end());
  return Voeg(v);
}

// ---- A row ----

TRegel::TRegel(QWidget* Ouder, u_lok::TLokRij* L) : QFrame(Ouder), Lok(L), LokId(L ? L->LokId : 0) {
  setFrameShape(QFrame::NoFrame);
  setFixedHeight(kRegelHoogte);
  ima_lok = new QLabel(this);
  ima_lok->setScaledContents(true);
  // The text columns must be numbered without gaps from kDecoderNr to kVasteRoute; ZetTekst and
  // CelTekst rely on the same range.
  for (int k = kDecoderNr; k <= kVasteRoute; ++k) {
    auto* e = new QLineEdit(this);
    e->setReadOnly(true);
    e->setFrame(true);
    if (k == kDecoderNr || (k >= kAfstand && k <= kLengte)) e->setAlignment(Qt::AlignRight);
    Cellen[static_cast<size_t>(k)] = e;
  }
  but_stop = new QPushButton(QStringLiteral("S"), this);
  but_ophef = new QPushButton(QStringLiteral("O"), this);
  chk_handstop = new QCheckBox(this);
  chk_eindedienst = new QCheckBox(this);
  // This must come after all controls are made, because Control returns the stored pointers.
  // Without focus, a click on a cell or button does not take the keyboard away from where it was.
  for (int k = 0; k < kAantalKolommen; ++k) Control(k)->setFocusPolicy(Qt::NoFocus);
}

// Gives one way to reach the control of a column whatever its kind, so that layout, event filters
// and menus can simply loop over the column numbers.
QWidget* TRegel::Control(int Kolom) const {
  switch (Kolom) {
    case kPlaatje: return ima_lok;
    case kNoodstop: return but_stop;
    case kOpheffen: return but_ophef;
    case kStopLoc: return chk_handstop;
    case kEindLoop: return chk_eindedienst;
    default: return Cellen.at(static_cast<size_t>(Kolom));
  }
}

// Text comes from the stored copy and not from the line edit, so line breaks that the cell shows
// as spaces are still present here. The picture and button columns give an empty string.
std::string TRegel::CelTekst(int Kolom) const {
  if (Kolom == kStopLoc) return U_basis::GeefJaNee(chk_handstop->isChecked());
  if (Kolom == kEindLoop) return U_basis::GeefJaNee(chk_eindedienst->isChecked());
  if (Kolom >= kDecoderNr && Kolom <= kVasteRoute) return teksten_[static_cast<size_t>(Kolom)];
  return {};
}

bool TRegel::ZetTekst(int Kolom, const std::string& Tekst) {
  // Comparing with the stored text makes an unchanged refresh cost almost nothing: the line edit
  // is not touched and Schrijfacties does not count it.
  if (Kolom < kDecoderNr || Kolom > kVasteRoute || teksten_[static_cast<size_t>(Kolom)] == Tekst) return false;
  teksten_[static_cast<size_t>(Kolom)] = Tekst;
  // A cell shows one line.
  QString q = platform::NaarQString(Tekst);
  q.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  QLineEdit* cel = Cellen[static_cast<size_t>(Kolom)];
  cel->setText(q);
  // A text wider than its cell shows its start, as a cell is read.
  cel->setCursorPosition(0);
  ++Schrijfacties;
  return true;
}

// ---- The window ----

Tf_over::Tf_over(QMdiArea* Area) : Tf_child(Area) {
  setObjectName(QStringLiteral("f_over"));
  setWindowTitle(platform::NaarQString("Overzicht locomotieven"));
  StandaardPositie = "8,8,420,430";
  BewaarGrootte = true;
  for (int k = 0; k < kAantalKolommen; ++k) {
    const TKolomDef& d = kKolommen[k];
    Koppen[static_cast<size_t>(k)] = {d.Titel, d.Getoond, d.Breedte, d.Menu};
  }
  auto* lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  kopModel_ = new QStandardItemModel(0, 0, this);
  kop_ = new QHeaderView(Qt::Horizontal, this);
  kop_->setModel(kopModel_);
  kop_->setSectionsClickable(true);
  kop_->setMinimumSectionSize(15);
  kop_->setContextMenuPolicy(Qt::CustomContextMenu);
  // Mouse events of a header arrive at its viewport, so the filter has to be installed there and
  // not on the header itself.
  kop_->viewport()->installEventFilter(this);
  lay->addWidget(kop_);
  scroll_ = new QScrollArea(this);
  // The size of the row area is set by hand in ZetKolommen and SchikRegels; automatic resizing
  // would override it.
  scroll_->setWidgetResizable(false);
  // Made without a parent because setWidget makes the scroll area its owner.
  gebied_ = new QWidget();
  gebied_->setObjectName(QStringLiteral("pan_regels"));
  scroll_->setWidget(gebied_);
  scroll_->setContextMenuPolicy(Qt::CustomContextMenu);
  lay->addWidget(scroll_, 1);
  statusBalk_ = new QStatusBar(this);
  statusBalk_->setSizeGripEnabled(false);
  for (auto& p : panelen_) {
    p = new QLabel(statusBalk_);
    statusBalk_->addWidget(p);
  }
  statusBalk_->installEventFilter(this);
  statusBalk_->setContextMenuPolicy(Qt::CustomContextMenu);
  lay->addWidget(statusBalk_);
  // The template row: never shown, its controls carry the column layout.
  pan_regel1 = new TRegel(this, nullptr);
  // An explicit hide is needed, since a child that was never hidden appears together with its
  // parent.
  pan_regel1->hide();

  QObject::connect(kop_, &QHeaderView::sectionResized, this, [this](int Sectie, int, int Nieuw) {
    // BouwKoppen resizes sections itself and sets bezigMetKoppen_ meanwhile. Without this test a
    // half-built layout would be applied and written to the ini file.
    if (bezigMetKoppen_ || Sectie < 0 || Sectie >= static_cast<int>(kopKolom_.size())) return;
    const int k = kopKolom_[static_cast<size_t>(Sectie)];
    // Sections of picture and button columns are 2 pixels wider than Breedte, so taking over their
    // size would make the column grow.
    if (!IsPlaatjeOfKnop(k)) Koppen[static_cast<size_t>(k)].Breedte = std::max(15, Nieuw);
    ZetKolommen();
    BewaarKolommen();
  });
  QObject::connect(kop_, &QHeaderView::sectionClicked, this, [this](int Sectie) {
    // A section number counts only the shown columns; kopKolom_ translates it to the column
    // number.
    if (Sectie >= 0 && Sectie < static_cast<int>(kopKolom_.size())) hco_topSectionClick(kopKolom_[static_cast<size_t>(Sectie)]);
  });
  QObject::connect(kop_, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& p) { ToonKopMenu(kop_->mapToGlobal(p)); });
  QObject::connect(scroll_, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& p) { ToonRegelMenu(nullptr, scroll_->mapToGlobal(p)); });
  QObject::connect(statusBalk_, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& p) { ToonStatusMenu(statusBalk_->mapToGlobal(p)); });
  // The header scrolls with the rows: its sections stay above their columns.
  const auto volg = [this] { KopVolgtRegels(this, scroll_, kop_); };
  QObject::connect(scroll_->horizontalScrollBar(), &QScrollBar::valueChanged, this, volg);
  // The range can change without a change of value, for instance on a resize, so both signals are
  // followed.
  QObject::connect(scroll_->horizontalScrollBar(), &QScrollBar::rangeChanged, this, volg);

  // The order matters: LeesKolommen fills Koppen and measures the fonts of the header and template
  // made above, BouwKoppen makes sections from Koppen, and ZetKolommen reads the section sizes.
  LeesKolommen();
  BouwKoppen();
  ZetKolommen();
}

Tf_over::~Tf_over() {
  // Clears the main window's pointer only if it still refers to this window, so a replacement that
  // was already registered is left alone.
  if (u_f_mdi::f_mdi && u_f_mdi::f_mdi->f_over == this) u_f_mdi::f_mdi->f_over = nullptr;
}

void Tf_over::FormClose(u_f_child::TSluitActie& Actie) {
  // Closing only minimises the window.
  Actie = u_f_child::TSluitActie::Geen;
  if (QWidget* k = Kader()) k->showMinimized();
}

namespace {
// Both arrays are indexed by panel number, 0 to 2, in the order of panelen_ and panelAan_.
const char* const kOverStatusSleutels[] = {"pop_img_balk_verborgen", "pop_img_balk_rijdend", "pop_img_balk_km"};
// The widest text of each status panel.
const char* const kOverStatusMaat[] = {"Verborgen:999", "Rijdend: 00", "Kilometers: 9999.9"};
}  // namespace

void Tf_over::FormShow() {
  Tf_child::FormShow();
  // The offset depends on where the layout has placed the viewports, so it is worked out again
  // when the window is shown.
  KopVolgtRegels(this, scroll_, kop_);
  for (int i = 0; i < 3; ++i) {
    // A panel is on unless the ini file says otherwise, also when there is no ini file.
    const bool aan = !u_varia::IniFile || u_varia::IniFile->ReadBool("Forms_status_balk", kOverStatusSleutels[i], true);
    panelAan_[static_cast<size_t>(i)] = aan;
    QLabel* p = panelen_[static_cast<size_t>(i)];
    // Reserving room for the widest text keeps the other panels in place when a number grows. A
    // panel that is off gets 0 and so claims no room.
    p->setMinimumWidth(aan ? p->fontMetrics().horizontalAdvance(QString::fromLatin1(kOverStatusMaat[i])) : 0);
    p->setVisible(aan);
  }
}

// Stores the choice under the key that FormShow reads and applies it at once. Without an ini file
// it lasts only until the next FormShow.
void Tf_over::ZetStatusbalk(int Paneel, bool Aan) {
  if (Paneel < 0 || Paneel > 2) return;
  if (u_varia::IniFile) u_varia::IniFile->WriteBool("Forms_status_balk", kOverStatusSleutels[Paneel], Aan);
  panelAan_[static_cast<size_t>(Paneel)] = Aan;
  QLabel* p = panelen_[static_cast<size_t>(Paneel)];
  p->setMinimumWidth(Aan ? p->fontMetrics().horizontalAdvance(QString::fromLatin1(kOverStatusMaat[Paneel])) : 0);
  p->setVisible(Aan);
}

bool Tf_over::IsStatusPaneelAan(int Paneel) const {
  return Paneel >= 0 && Paneel < 3 && panelAan_[static_cast<size_t>(Paneel)];
}

void Tf_over::ZetZichtbaar(bool Tonen) {
  if (!Tonen) {
    // The surrounding frame is hidden, not just this widget, so that no empty frame stays behind
    // in the MDI area.
    if (QWidget* k = Kader()) k->hide();
    return;
  }
  Toon();
  if (QWidget* k = Kader()) {
    // FormClose leaves the window minimised, so showing it again must also restore it.
    if (k->isMinimized()) k->showNormal();
    k->raise();
  }
}

void Tf_over::ZetStatusTekst(int Paneel, const std::string& Tekst) {
  if (Paneel >= 0 && Paneel < 3) panelen_[static_cast<size_t>(Paneel)]->setText(platform::NaarQString(Tekst));
}

// ---- Columns ----

void Tf_over::LeesKolommen() {
  // This seven-field layout is passed through MigreerKolommen like a stored one and comes out as
  // the full set.
  std::string geg = "V45|V75|V57|V57|V115|V21|V21";
  std::string srt = "naam";
  if (u_varia::IniFile) {
    geg = u_varia::IniFile->ReadString("Forms", "f_over_geg", geg);
    srt = u_varia::IniFile->ReadString("Forms", "f_over_srt", srt);
  }
  // ReadString cannot tell a stored value from the default, so the key is tested separately. Only
  // default widths may be widened below; widths chosen by the user stay as they are.
  const bool opgeslagen = u_varia::IniFile && u_varia::IniFile->ValueExists("Forms", "f_over_geg");
  const std::vector<std::string> v = Splits(MigreerKolommen(geg));
  // A string that does not have one field per column after migration is ignored as a whole, and
  // Koppen keeps what it had.
  if (v.size() == kAantalKolommen) {
    for (size_t k = 0; k < v.size(); ++k) {
      THeadItem& kop = Koppen[k];
      // An unreadable width of a stored set keeps the column's default.
      if (opgeslagen) kop.Breedte = kKolommen[k].Breedte;
      // "V115" means shown with width 115 and "-65" means hidden with width 65. Any first
      // character other than 'V' hides the column, and so does an empty field.
      kop.Getoond = !v[k].empty() && v[k][0] == 'V';
      const std::string w = v[k].empty() ? std::string() : v[k].substr(1);
      int b = 0;
      // At most five characters, all digits, are accepted, so stoi below can neither fail nor
      // overflow. A width of 0 is also refused and leaves the existing width.
      bool ok = !w.empty() && w.size() < 6;
      for (char c : w) ok = ok && c >= '0' && c <= '9';
      if (ok) b = std::stoi(w);
      if (ok && b > 0) kop.Breedte = b;
    }
  }
  // The default widths were made for a smaller font: a column that is not
  // stored is made wide enough for its title and what it typically shows.
  if (!opgeslagen) VerbreedStandaardKolommen();
  // Any value other than "naam" or "nummer", including "aantal", selects sorting by count.
  Sortering = srt == "naam" ? TSortering::Naam : srt == "nummer" ? TSortering::Nummer : TSortering::Aantal;
}

void Tf_over::VerbreedStandaardKolommen() {
  // What a cell of each column typically shows, at its widest.
  static const char* const kVoorbeeld[kAantalKolommen] = {
      "", "9999", "Locomotief", "(9999) Locomotief", "Reizigers", "100 > 120", "", "12 > 13", "9999.9", "99:59:59",
      "9999.9", "99:59:59", "999", "999", "Onderweg naar blok", "Vaste treinroute", "", "", "", ""};
  for (int k = 0; k < kAantalKolommen; ++k) {
    // The width of a picture or button does not depend on the font.
    if (IsPlaatjeOfKnop(k)) continue;
    QWidget* cel = pan_regel1 ? pan_regel1->Control(k) : nullptr;
    const QFontMetrics tekst(cel ? cel->font() : font());
    const QFontMetrics kopTekst(kop_ ? kop_->font() : font());
    THeadItem& kop = Koppen[static_cast<size_t>(k)];
    // A header section has its sort marker and margins beside the title;
    // a cell its frame and margins beside the text.
    const int nodig = std::max(kopTekst.horizontalAdvance(platform::NaarQString(kop.Titel)) + 16,
                               tekst.horizontalAdvance(platform::NaarQString(kVoorbeeld[k])) + 12);
    // Widths only grow here. A column of 57 whose title needs 80 + 16 and whose sample needs 70 +
    // 12 becomes 96. An empty sample leaves just the title to decide.
    kop.Breedte = std::max(kop.Breedte, nodig);
  }
}

// Writes the format that LeesKolommen reads, with hidden columns and their widths included, so a
// column that is shown again gets its earlier width back.
void Tf_over::BewaarKolommen() {
  if (!u_varia::IniFile) return;
  std::vector<std::string> v;
  for (const THeadItem& k : Koppen) v.push_back((k.Getoond ? "V" : "-") + std::to_string(k.Breedte));
  u_varia::IniFile->WriteString("Forms", "f_over_geg", Voeg(v));
}

// Rebuilds the header from Koppen. Hidden columns get no section, so kopKolom_ must be refilled
// here before ZetKolommen or the header's signal handlers use it.
void Tf_over::BouwKoppen() {
  // Keeps the sectionResized handler quiet while the sections below are being sized.
  bezigMetKoppen_ = true;
  kopKolom_.clear();
  for (int k = 0; k < kAantalKolommen; ++k)
    if (Koppen[static_cast<size_t>(k)].Getoond) kopKolom_.push_back(k);
  kopModel_->setColumnCount(static_cast<int>(kopKolom_.size()));
  for (size_t s = 0; s < kopKolom_.size(); ++s) {
    const THeadItem& kop = Koppen[static_cast<size_t>(kopKolom_[s])];
    kopModel_->setHorizontalHeaderItem(static_cast<int>(s), new QStandardItem(platform::NaarQString(kop.Titel)));
    // The 2 extra pixels become a gap beside the control: a button of 21 gets a section of 23,
    // while ZetKolommen still makes the button 21 wide.
    const int b = IsPlaatjeOfKnop(kopKolom_[s]) ? kop.Breedte + 2 : kop.Breedte;
    kop_->resizeSection(static_cast<int>(s), std::max(15, b));
    if (IsPlaatjeOfKnop(kopKolom_[s])) kop_->setSectionResizeMode(static_cast<int>(s), QHeaderView::Fixed);
    else kop_->setSectionResizeMode(static_cast<int>(s), QHeaderView::Interactive);
  }
  bezigMetKoppen_ = false;
}

// The template takes the header's layout; every row copies the template.
void Tf_over::ZetKolommen() {
  int links = 0;
  // Counts the shown columns only, in step with the sections of BouwKoppen. After a change of
  // Getoond, BouwKoppen must therefore run before this method.
  size_t sectie = 0;
  for (int k = 0; k < kAantalKolommen; ++k) {
    const THeadItem& kop = Koppen[static_cast<size_t>(k)];
    QWidget* c = pan_regel1->Control(k);
    c->setVisible(kop.Getoond);
    if (!kop.Getoond) continue;
    // The real section size is used, not Breedte, so that cells line up with the header. The
    // picture of 45 takes 47, so the next shown column starts at x = 47.
    const int b = sectie < kopKolom_.size() ? kop_->sectionSize(static_cast<int>(sectie)) : kop.Breedte;
    ++sectie;
    // Picture and buttons keep their own width inside the wider section. A check box is placed
    // near the middle: in a section of 58 it starts at 58 / 2 - 2 = 27 pixels from the left.
    if (IsPlaatjeOfKnop(k))
      c->setGeometry(links, 0, kop.Breedte, kRegelHoogte);
    else if (IsVinkje(k))
      c->setGeometry(links + b / 2 - 2, 0, 16, kRegelHoogte);
    else
      c->setGeometry(links, 0, b, kRegelHoogte);
    links += b;
  }
  pan_regel1->resize(links, kRegelHoogte);
  for (TRegel* r : regels_) KopieerSjabloon(r);
  // Only the width is changed here; the height follows from the number of visible rows and is set
  // by SchikRegels.
  gebied_->resize(std::max(links, scroll_->viewport()->width()), gebied_->height());
}

void Tf_over::KopieerSjabloon(TRegel* Regel) {
  for (int k = 0; k < kAantalKolommen; ++k) {
    QWidget* s = pan_regel1->Control(k);
    QWidget* c = Regel->Control(k);
    c->setGeometry(s->geometry());
    // isHidden tells whether the control itself was hidden. isVisible would be false for every
    // control, because the template row around them is never shown.
    c->setVisible(!s->isHidden());
  }
  // A row fills at least the visible width, so its context menu also works to the right of the
  // last column.
  Regel->resize(std::max(pan_regel1->width(), scroll_->viewport()->width()), kRegelHoogte);
}

void Tf_over::ZetKolomGetoond(int Kolom, bool Tonen) {
  if (Kolom < 0 || Kolom >= kAantalKolommen) return;
  if (!Tonen) {
    // With no column left there would be no header section to right-click for the column menu.
    int getoond = 0;
    for (const THeadItem& k : Koppen) getoond += k.Getoond ? 1 : 0;
    if (getoond <= 1) return;  // the last shown column stays
  }
  Koppen[static_cast<size_t>(Kolom)].Getoond = Tonen;
  // BouwKoppen goes first because ZetKolommen takes its widths from the new sections.
  BouwKoppen();
  ZetKolommen();
  BewaarKolommen();
}

void Tf_over::TerugNaarStandaard() {
  if (u_varia::IniFile) {
    // The key must be gone before LeesKolommen runs, so that it finds nothing stored and widens
    // the defaults again. The sort order has its own key and is kept.
    u_varia::IniFile->DeleteKey("Forms", "f_over_geg");
    u_varia::IniFile->DeleteKey("Forms", "f_over");
  }
  // Widening never makes a column narrower, so the widths must first return to the table values.
  for (int k = 0; k < kAantalKolommen; ++k) {
    const TKolomDef& d = kKolommen[k];
    Koppen[static_cast<size_t>(k)] = {d.Titel, d.Getoond, d.Breedte, d.Menu};
  }
  LeesKolommen();
  BouwKoppen();
  ZetKolommen();
  HerstelPositie();
}

// ---- Rows ----

bool Tf_over::IsGeldig(const u_lok::TLokRij* Lok, int32_t LokId) const {
  if (!Lok || !u_f_mdi::f_mdi) return false;
  const auto& l = u_f_mdi::f_mdi->LokRijen;
  // The pointer is looked up before it is dereferenced, so a loco that no longer exists is never
  // read. Comparing LokId then catches a new loco that was placed at the same address.
  return std::find(l.begin(), l.end(), Lok) != l.end() && Lok->LokId == LokId;
}

// The row itself is looked up first as well, because the caller may hold a pointer to a row that
// has been deleted in the meantime. Gives nullptr if either the row or its loco is gone.
u_lok::TLokRij* Tf_over::GeldigeLok(TRegel* Regel) const {
  if (!Regel || std::find(regels_.begin(), regels_.end(), Regel) == regels_.end()) return nullptr;
  return IsGeldig(Regel->Lok, Regel->LokId) ? Regel->Lok : nullptr;
}

// Deletes the rows whose loco has left the main window's list or whose address now holds another
// loco. Methods that read r->Lok for all rows call this first.
void Tf_over::VerwijderWeesRegels() {
  if (!u_f_mdi::f_mdi) return;
  const std::unordered_set<const u_lok::TLokRij*> actief(u_f_mdi::f_mdi->LokRijen.begin(),
                                                       u_f_mdi::f_mdi->LokRijen.end());
  bool weg = false;
  // Running backwards keeps the indexes of the rows still to be visited valid after an erase.
  for (size_t i = regels_.size(); i-- > 0;) {
    TRegel* r = regels_[i];
    // LokId is read only when the pointer is in the active set; the order of the two tests must
    // stay.
    if (actief.count(r->Lok) && r->Lok->LokId == r->LokId) continue;
    regels_.erase(regels_.begin() + static_cast<long>(i));
    delete r;
    weg = true;
  }
  if (weg) SchikRegels();
}

std::vector<TRegel*> Tf_over::Regels() const { return regels_; }

// Compares pointers only and does not read the loco, so it can also be used with a loco that is
// being removed.
TRegel* Tf_over::ZoekRegel(const u_lok::TLokRij* Lok) const {
  for (TRegel* r : regels_)
    if (r->Lok == Lok) return r;
  return nullptr;
}

// Makes a row and connects its controls, but does not put it in regels_. ZetRegel sets the key and
// calls VoegToe.
TRegel* Tf_over::MaakRegel(u_lok::TLokRij* Lok) {
  auto* r = new TRegel(gebied_, Lok);
  r->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(r, &QWidget::customContextMenuRequested, this,
                   [this, r](const QPoint& p) { ToonRegelMenu(r, r->mapToGlobal(p)); });
  for (int k = 0; k < kAantalKolommen; ++k) {
    QWidget* c = r->Control(k);
    c->installEventFilter(this);
    c->setContextMenuPolicy(Qt::CustomContextMenu);
    // Each control asks for its own menu, with a position in its own coordinates, hence the
    // mapping through c and not through r.
    QObject::connect(c, &QWidget::customContextMenuRequested, this,
                     [this, r, c](const QPoint& p) { ToonRegelMenu(r, c->mapToGlobal(p)); });
  }
  QObject::connect(r->but_stop, &QPushButton::clicked, this, [this, r] { NoodstopKlik(r); });
  QObject::connect(r->but_ophef, &QPushButton::clicked, this, [this, r] { OpheffenKlik(r); });
  // The clicked signal is used because it comes only from the operator. VerversRegel calls
  // setChecked, which would emit toggled and so start the action during a refresh.
  QObject::connect(r->chk_handstop, &QCheckBox::clicked, this, [this, r](bool a) { HandStopKlik(r, a); });
  QObject::connect(r->chk_eindedienst, &QCheckBox::clicked, this, [this, r](bool a) { EindLoopKlik(r, a); });
  KopieerSjabloon(r);
  return r;
}

void Tf_over::VoegToe(TRegel* Regel) {
  // Needs regels_ to be sorted and Regel->Sleutel to be filled. A row with an equal key is placed
  // after the ones already there.
  const auto pos = std::upper_bound(regels_.begin(), regels_.end(), Regel, [](TRegel* a, TRegel* b) {
    return KleinerZonderHoofdletters(a->Sleutel, b->Sleutel);
  });
  regels_.insert(pos, Regel);
}

void Tf_over::SorteerLijst() {
  std::stable_sort(regels_.begin(), regels_.end(),
                   [](TRegel* a, TRegel* b) { return KleinerZonderHoofdletters(a->Sleutel, b->Sleutel); });
}

void Tf_over::ZetRegel(u_lok::TLokRij* Lok, bool Schikken) {
  if (!Lok) return;
  // A loco that already has a row is not added twice; its row is made visible again, on the loco
  // as well, and arranged at once whatever Schikken says.
  if (TRegel* r = ZoekRegel(Lok); r && r->LokId == Lok->LokId) {
    r->Verborgen = false;
    Lok->Verborgen() = false;
    SchikRegels();
    return;
  }
  TRegel* r = MaakRegel(Lok);
  r->Verborgen = Lok->Verborgen();
  // The key must be set before VoegToe, which uses it to find the place in the list.
  r->Sleutel = GeefSorteerSleutel(*Lok, Sortering);
  VoegToe(r);
  VulVasteTeksten(r);
  // A caller that adds many locos can pass false and arrange once at the end.
  if (Schikken) SchikRegels();
}

void Tf_over::VerwijderRegel(u_lok::TLokRij* Lok) {
  const auto it = std::find_if(regels_.begin(), regels_.end(), [Lok](TRegel* r) { return r->Lok == Lok; });
  if (it == regels_.end()) return;
  TRegel* r = *it;
  // The row leaves the list before SchikRegels walks through it, so no deleted row is touched.
  regels_.erase(it);
  delete r;
  SchikRegels();
}

void Tf_over::WisRegels() {
  for (TRegel* r : regels_) delete r;
  regels_.clear();
  SchikRegels();
}

// Refreshes the fixed texts and the sort key of one loco, or of all of them when Lok is null.
void Tf_over::VerversLokken(u_lok::TLokRij* Lok) {
  VerwijderWeesRegels();
  bool hersorteer = false;
  for (TRegel* r : regels_) {
    if (Lok && r->Lok != Lok) continue;
    VulVasteTeksten(r);
    const std::string s = GeefSorteerSleutel(*r->Lok, Sortering);
    if (s != r->Sleutel) {
      r->Sleutel = s;
      hersorteer = true;
    }
  }
  // Sorting waits until the loop has ended, because it reorders the list being walked, and is
  // skipped when no key has changed.
  if (hersorteer) {
    SorteerLijst();
    SchikRegels();
  }
}

// Fills the texts that do not change while driving. VerversRegel does the others, so a change of
// name, address or type needs a call to this method through VerversLokken.
void Tf_over::VulVasteTeksten(TRegel* Regel) {
  u_lok::TLokRij* l = Regel->Lok;
  if (!l) return;
  // Without a picture the row shows the driving window's stand-in.
  Regel->ima_lok->setPixmap(!l->Plaatje.isNull() ? QPixmap::fromImage(l->Plaatje)
                                                 : u_f_lory::Tf_lory::Plaatje("tehuur"));
  auto zet = [Regel](int k, const std::string& t) { Regel->ZetTekst(k, t); };
  zet(kDecoderNr, std::to_string(l->DecoderAdres));
  zet(kKenmerk, l->KorteNaamR.empty() ? l->KorteNaam : l->KorteNaamR);
  zet(kDecnrKenmerk, l->NaamAdres);
  std::string type = l->Treintype ? l->Treintype->omschrijving : std::string();
  // While Rangeren is set, the loco's own type is added: type A with own type B shows as "A (was:
  // B)". If that type is not found, nothing is added.
  if (l->Rangeren && l->TreintypeLok != 0)
    if (u_varfil::TFileType* eigen = u_varfil::ZoekRecord(l->TreintypeLok, u_varfil::LijstType))
      type += " (was: " + eigen->omschrijving + ")";
  zet(kTreintype, type);
}

bool Tf_over::IsHerhalend(u_lok::TLokRij* Lok) const {
  return Lok && u_lok::HeeftVasteTreinroute(Lok) && Lok->VasteRoute && !Lok->VasteRoute->eenmalig;
}

// Decides whether the control of a column can be used now; VerversRegel enables the buttons and
// check boxes by it. Lok must not be null for the emergency stop column, where it is dereferenced.
bool Tf_over::MagActie(u_lok::TLokRij* Lok, int Kolom) const {
  switch (Kolom) {
    case kNoodstop: return u_lok::GeefHuidigeStap(*Lok) > 0;
    case kOpheffen: return u_lok::HeeftBlokkade(Lok);
    case kStopLoc: return u_lok::IsAutomatisch(Lok);
    case kEindLoop: return IsHerhalend(Lok);
    default: return true;
  }
}

void Tf_over::VerversRegels(bool Forceer) {
  // A minimised window skips the work. Forceer overrides this and also refreshes the hidden rows.
  if (!Forceer && IsGeminimaliseerd()) return;
  // Must come before the loop, since VerversRegel reads the loco without checking it.
  VerwijderWeesRegels();
  for (TRegel* r : regels_)
    if (Forceer || !r->Verborgen) VerversRegel(r);
}

void Tf_over::VerversRegel(TRegel* Regel) {
  u_lok::TLokRij* l = Regel->Lok;
  auto zet = [Regel](int k, const std::string& t) { Regel->ZetTekst(k, t); };
  auto zetHint = [](QWidget* w, const std::string& t) {
    const QString q = platform::NaarQString(t);
    if (w->toolTip() != q) w->setToolTip(q);
  };
  // Speed: km/h for a calibrated loco, else the step; the wanted one after " > ".
  const bool geijkt = l->SnelheidsModus == 1;
  // The steps decide whether a wanted speed is shown, also for a calibrated loco. Without
  // calibration, step 5 with wanted step 8 gives "5 > 8".
  const int huidig = u_lok::GeefHuidigeStap(*l);
  const int gewenst = u_lok::GeefGewensteStap(*l);
  std::string snel = std::to_string(geijkt ? u_lok::GeefStapSnelheid(l, huidig) : huidig);
  if (gewenst != huidig)
    snel += " > " + std::to_string(geijkt ? u_lok::GeefStapSnelheid(l, l->GewensteStap) : gewenst);
  // Only a loco that stands still and is meant to stay so gets the dash; "0 > 40" is left as it
  // is.
  if (snel == "0") snel = "-";
  zet(kSnelheid, snel);
  zetHint(Regel->Cellen[kSnelheid], l->RijTekst);
  zet(kSnelheidBerekend, l->RijTekst);
  zetHint(Regel->Cellen[kSnelheidBerekend], l->RijTekst);
  // Blocks.
  std::string blok = "-";
  // The next block is shown only behind a current one: "12 > 13", "12", or "-" without a current
  // block.
  if (l->HuidigBlok) {
    blok = std::to_string(l->HuidigBlok->Nummer);
    if (l->VolgendBlok) blok += " > " + std::to_string(l->VolgendBlok->Nummer);
  }
  zet(kBlok, blok);
  // Day counters, or what remains to the take-off point.
  if (u_varia::IsWdqDatabase && u_varia::VexlyToonRest) {
    // With a limit of 100 and 40 driven, the cell shows "60.0". A dash appears when the limit has
    // been reached, when it holds the largest int, or when AfnameStatus is not 0.
    const double km = l->Kilometers;
    zet(kAfstand, l->AfnameStatus == 0 && l->AfnameAfstand < 2147483647.0 && l->AfnameAfstand > km
                      ? Kilometers(l->AfnameAfstand - km)
                      : "-");
    const double t = l->Rijtijd();
    zet(kTijd, l->AfnameStatus == 0 && l->AfnameRijtijd != u_lok::kMaxInt && l->AfnameRijtijd > t
                   ? platform::Trim(U_basis::GeefUurMinSec(l->AfnameRijtijd - t))
                   : "-");
  } else {
    // Without the main window the value is -1, which gives a dash just as an uncalibrated loco
    // does.
    const double dag = u_f_mdi::f_mdi ? u_f_mdi::f_mdi->LokDagAfstand(l) : -1.0;
    zet(kAfstand, geijkt && dag >= 0 ? Kilometers(dag) : "-");
    const double t = l->Rijtijd() - l->RijtijdDagStart;
    zet(kTijd, l->Rijtijd() >= 0 && t >= 0 ? platform::Trim(U_basis::GeefUurMinSec(t)) : "-");
  }
  // Distances are shown only for a calibrated loco; the time counter below does not need that. A
  // negative counter gives a dash.
  zet(kServiceKm, geijkt && l->AfstandTeller() >= 0 ? Kilometers(l->AfstandTeller()) : "-");
  zet(kServiceTijd, l->TijdTeller() >= 0 ? platform::Trim(U_basis::GeefUurMinSec(l->TijdTeller())) : "-");
  zet(kFoutmelding, std::to_string(l->Foutmeldingen));
  zet(kLengte, std::to_string(u_varrdn::LokDiensten ? u_varrdn::LokDiensten->GeefTreinlengte(l) : 0));
  // The status text of the last control step: what the loco waits for, or
  // how it drives.
  std::string status = l->StatusbalkTekst;
  if (status.empty() && !u_lok::IsAutomatisch(l) && l->TractieRol != 2) status = "** Handmatig **";
  zet(kStatus, status);
  zetHint(Regel->Cellen[kStatus], status);
  std::string route;
  // The index counts from 0 and the shown line from 1, so index 0 appears as "(Rgl:1)".
  if (u_lok::HeeftVasteTreinroute(l) && l->VasteRoute)
    route = l->VasteRoute->omschrijving + " (Rgl:" + std::to_string(l->VasteRouteIndex + 1) + ")";
  zet(kVasteRoute, route);
  // Buttons and check boxes.
  const auto aan = [](QWidget* w, bool a) {
    if (w->isEnabled() != a) w->setEnabled(a);
  };
  aan(Regel->but_stop, MagActie(l, kNoodstop));
  aan(Regel->but_ophef, MagActie(l, kOpheffen));
  aan(Regel->chk_handstop, MagActie(l, kStopLoc));
  aan(Regel->chk_eindedienst, MagActie(l, kEindLoop));
  // The check boxes follow the state kept by the main window, so a click that was not accepted
  // there is undone at the next refresh.
  if (u_f_mdi::f_mdi) {
    const bool hs = u_f_mdi::f_mdi->LokHandmatigeStop(l);
    if (Regel->chk_handstop->isChecked() != hs) Regel->chk_handstop->setChecked(hs);
    const bool el = u_f_mdi::f_mdi->LokRijenDeel().IsStopNaLaatste(l);
    if (Regel->chk_eindedienst->isChecked() != el) Regel->chk_eindedienst->setChecked(el);
  }
}

// ---- Arranging ----

void Tf_over::SchikRegels() {
  // Hiding the area while the rows move avoids repainting it for each row.
  gebied_->hide();
  int zichtbaar = 0, verborgen = 0;
  for (TRegel* r : regels_) {
    if (r->Verborgen) {
      r->hide();
      ++verborgen;
      continue;
    }
    // Hidden rows take no place: the third visible row lands at y = 44, however many hidden ones
    // precede it.
    r->move(0, zichtbaar * kRegelHoogte);
    r->show();
    ++zichtbaar;
  }
  aantalZichtbaar_ = zichtbaar;
  gebied_->resize(std::max(pan_regel1->width(), scroll_->viewport()->width()), zichtbaar * kRegelHoogte);
  scroll_->verticalScrollBar()->setSingleStep(kRegelHoogte);
  // The panel text is written only when the number of hidden rows changes.
  if (verborgen != aantalVerborgen_) {
    aantalVerborgen_ = verborgen;
    ZetStatusTekst(0, verborgen ? "Verborgen: " + std::to_string(verborgen) : "Verborgen: -");
  }
  // With the communication on, the area stays hidden after arranging until ToonRegels shows it.
  if (!(u_f_mdi::f_mdi && u_f_mdi::f_mdi->IsCommunicatieAan())) gebied_->show();
}

void Tf_over::ToonRegels() {
  SchikRegels();
  gebied_->show();
}

bool Tf_over::IsRegelGebiedVerborgen() const { return gebied_->isHidden(); }

void Tf_over::ZetRegelVerborgen(u_lok::TLokRij* Lok, bool Verbergen) {
  if (!Lok) return;
  // The choice is stored on the loco even if it has no row yet; ZetRegel takes it over when it
  // makes one.
  Lok->Verborgen() = Verbergen;
  TRegel* r = ZoekRegel(Lok);
  if (!r || r->Verborgen == Verbergen) return;
  r->Verborgen = Verbergen;
  // When OverzichtBijwerken is off, arranging is left to a later call. The area is hidden until
  // then, so the outdated layout is not seen.
  if (!u_f_mdi::f_mdi || u_f_mdi::f_mdi->OverzichtBijwerken)
    SchikRegels();
  else
    gebied_->hide();
}

// ---- Sorting ----

void Tf_over::KiesSortering(TSortering Nieuw) {
  // Choosing the current order again neither writes the ini file nor sorts.
  if (Nieuw == Sortering) return;
  Sortering = Nieuw;
  if (u_varia::IniFile)
    u_varia::IniFile->WriteString("Forms", "f_over_srt",
                                  Nieuw == TSortering::Naam ? "naam" : Nieuw == TSortering::Nummer ? "nummer" : "aantal");
  pop_hSorteerClick(nullptr);
}

void Tf_over::pop_hSorteerClick(QAction*) {
  VerwijderWeesRegels();
  // All keys are renewed before sorting, because keys made for different orders cannot be compared
  // with each other.
  for (TRegel* r : regels_) r->Sleutel = GeefSorteerSleutel(*r->Lok, Sortering);
  SorteerLijst();
  SchikRegels();
}

// ---- The factory ----

void RegistreerOverzicht() {
  // Only registers the function; the windows are made when the main window calls it, and its
  // MdiArea must exist by then.
  u_f_mdi::Tf_mdi::ZetLokVenstersFabriek([](u_f_mdi::Tf_mdi& Mdi) {
    u_f_mdi::Tf_mdi::TLokVensters v;
    auto* over = new Tf_over(Mdi.MdiArea);
    auto* info = new u_f_loin::Tf_loin(Mdi.MdiArea);
    info->ToonVenster(false);
    v.Overzicht = over;
    v.Info = info;
    return v;
  });
}

}  // namespace u_f_over

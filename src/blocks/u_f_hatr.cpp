/*
 * Edits the table of manual train routes: a record's chain of numbered points lives in a list
 * whose order is the driving order, and it is stored as one line of text. LeesPunten turns that
 * text into list lines and GeefPunten writes it back. Between those two the list itself holds the
 * working copy, so drops, moves, deletions and typed commands reach the record when VerwerkRecord
 * has checked them. Selecting a line runs lst_puntenClick, which keeps the highlight in the
 * diagram, the command field and its enabled state in step. The track diagram is reached through
 * two replaceable callbacks, and a new record belongs to nieuw_ until it has been stored.
 */
#include "u_f_hatr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ansi.h"
#include "berichten.h"
#include "u_f_baov.h"
#include "u_f_mdi.h"
#include "u_lok_rij.h"
#include "u_sleep.h"
#include "u_varfil.h"
#include "u_vensterfabriek.h"

namespace u_f_hatr {

namespace {

using platform::NaarAnsi;
using platform::NaarQString;
using u_varfil::TFileHatr;

// The item data under these roles is the real content of a line; the visible text is derived from
// it with HatrRegel and is not parsed back.
constexpr int kRolNummer = Qt::UserRole + 1;
constexpr int kRolOpdracht = Qt::UserRole + 2;

// The text of a list line: number 15 with command "links" gives "15  links", and without a command
// just "15".
std::string HatrRegel(const THatrDetail& p) {
  return std::to_string(p.Nummer) + (p.Opdracht.empty() ? std::string() : "  " + p.Opdracht);
}

// The points and commands are stored as one line of text: separators and
// line breaks inside a command would split the entry or the line.
std::string HatrSchoon(std::string t) {
  // Each character is replaced by one space, not removed, so words around a line break do not run
  // together.
  for (char& c : t)
    if (c == '\x1b' || c == '\x1c' || c == '\t' || c == '\r' || c == '\n') c = ' ';
  return t;
}

// Null when there is no main window, no diagram, or the window held there is of another type;
// callers must test the result.
u_f_baov::Tf_baov* HatrDiagram(u_f_mdi::Tf_mdi* Mdi) {
  return Mdi && Mdi->Baanoverzicht ? dynamic_cast<u_f_baov::Tf_baov*>(Mdi->Baanoverzicht.get()) : nullptr;
}

}  // namespace

// Cuts at ESC and then each entry at its first FS. "12 FS ESC 15 FS links" (without the spaces)
// gives {12, ""} and {15, "links"}. Empty entries, such as after a closing ESC, are skipped; an
// entry without FS is a bare number, and text that does not start with a number gives number 0.
std::vector<THatrDetail> LeesPunten(const std::string& Tekst) {
  std::vector<THatrDetail> uit;
  if (Tekst.empty()) return uit;
  size_t begin = 0;
  // With no further ESC, eind becomes the size and begin the size plus one, which ends the loop. A
  // begin equal to the size is still allowed and yields an empty entry.
  while (begin <= Tekst.size()) {
    size_t eind = Tekst.find('\x1b', begin);
    if (eind == std::string::npos) eind = Tekst.size();
    const std::string item = Tekst.substr(begin, eind - begin);
    if (!item.empty()) {
      const size_t fs = item.find('\x1c');
      THatrDetail p;
      // When there is no FS, fs is npos and substr takes the whole entry.
      p.Nummer = std::atoi(item.substr(0, fs).c_str());
      if (fs != std::string::npos) p.Opdracht = item.substr(fs + 1);
      uit.push_back(p);
    }
    begin = eind + 1;
  }
  return uit;
}

// The inverse of LeesPunten. The ESC goes between entries, not after the last, and FS is written
// even for an empty command. Commands are cleaned here once more, so a caller cannot break the
// format with a separator inside one.
std::string GeefPunten(const std::vector<THatrDetail>& Punten) {
  std::string uit;
  for (size_t i = 0; i < Punten.size(); ++i)
    uit += (i ? "\x1b" : "") + std::to_string(Punten[i].Nummer) + '\x1c' + HatrSchoon(Punten[i].Opdracht);
  return uit;
}

Tf_hatr::Tf_hatr(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area) : Tf_childini(Area), mdi_(Mdi) {
  setObjectName("f_hatr");
  setWindowTitle(NaarQString("Handmatige treinroutes"));
  TabelNaam = "handmatige treinroute";
  auto* hoofd = new QVBoxLayout(tab_algemeen);
  auto* form = new QFormLayout;
  edi_omschrijving = new QLineEdit(tab_algemeen);
  form->addRow(NaarQString("&Omschrijving"), edi_omschrijving);
  cmb_vannaar = new QComboBox(tab_algemeen);
  form->addRow(NaarQString("Start van / &naar"), cmb_vannaar);
  hoofd->addLayout(form);
  auto* lbl_punten = new QLabel(NaarQString("Punten handmatige &wisselstraat"), tab_algemeen);
  hoofd->addWidget(lbl_punten);
  lst_punten = new QListWidget(tab_algemeen);
  lbl_punten->setBuddy(lst_punten);
  lst_punten->setObjectName("lst_punten");
  lst_punten->setDragDropMode(QAbstractItemView::InternalMove);
  lst_punten->setDefaultDropAction(Qt::MoveAction);
  lst_punten->setContextMenuPolicy(Qt::CustomContextMenu);
  // Two filters are needed: key presses arrive at the list itself, drag and drop events at its
  // viewport.
  lst_punten->installEventFilter(this);
  lst_punten->viewport()->installEventFilter(this);
  hoofd->addWidget(lst_punten, 1);
  auto* opdracht = new QHBoxLayout;
  auto* lbl_opdracht = new QLabel(NaarQString("Ver&klarende opdracht"), tab_algemeen);
  opdracht->addWidget(lbl_opdracht);
  edi_opdracht = new QLineEdit(tab_algemeen);
  lbl_opdracht->setBuddy(edi_opdracht);
  edi_opdracht->installEventFilter(this);
  opdracht->addWidget(edi_opdracht, 1);
  edi_opdrachtKnop = new QToolButton(tab_algemeen);
  edi_opdrachtKnop->setText(QStringLiteral("..."));
  opdracht->addWidget(edi_opdrachtKnop);
  hoofd->addLayout(opdracht);
  // A child of the window and in no layout, so that it can float over the other controls;
  // edi_opdrachtButtonClick gives it its place.
  mem_voorbeeld = new QPlainTextEdit(this);
  mem_voorbeeld->setReadOnly(true);
  mem_voorbeeld->hide();
  chk_vrij = new QCheckBox(NaarQString("&Indien bezet: zet in blok en geef straat vrij"), tab_algemeen);
  chk_verwijderhandregelaar = new QCheckBox(NaarQString("&Verwijder handregelaar na laatste opdracht"), tab_algemeen);
  hoofd->addWidget(chk_vrij);
  hoofd->addWidget(chk_verwijderhandregelaar);
  auto* geluiden = new QFormLayout;
  // Takes the pointers by reference because it creates the controls and stores them in the
  // members.
  auto geluidRij = [&](QLineEdit*& Veld, QToolButton*& Knop, const char* Tekst) {
    auto* rij = new QHBoxLayout;
    Veld = new QLineEdit(tab_algemeen);
    Knop = new QToolButton(tab_algemeen);
    Knop->setText(NaarQString("Test geluid"));
    rij->addWidget(Veld, 1);
    rij->addWidget(Knop);
    auto* kop = new QLabel(NaarQString(Tekst), tab_algemeen);
    kop->setBuddy(Veld);
    geluiden->addRow(kop, rij);
  };
  geluidRij(fed_geluid, spb_geluid, "&Straat geselecteerd");
  geluidRij(fed_geluidfout, SpeedButton1, "Straat &bezet");
  hoofd->addLayout(geluiden);
  for (QWidget* w : {static_cast<QWidget*>(edi_omschrijving), static_cast<QWidget*>(cmb_vannaar),
                     static_cast<QWidget*>(lst_punten), static_cast<QWidget*>(chk_vrij),
                     static_cast<QWidget*>(chk_verwijderhandregelaar), static_cast<QWidget*>(fed_geluid),
                     static_cast<QWidget*>(fed_geluidfout), static_cast<QWidget*>(edi_opdracht)})
    w->setProperty("Tag", 1);

  // The diagram is looked up at each call, not kept, so the callbacks go on working when it is
  // opened or closed after this window. Without a diagram no hand route exists, and VerwerkRecord
  // then refuses the route.
  BestaatHandStraat = [this](int32_t Van, int32_t Naar) {
    u_f_baov::Tf_baov* d = HatrDiagram(mdi_);
    return d && d->BestaatHandStraat(Van, Naar);
  };
  MarkeerHandPunt = [this](int32_t Nummer) {
    if (u_f_baov::Tf_baov* d = HatrDiagram(mdi_)) d->MarkeerHandPunt(Nummer);
  };

  connect(lst_punten, &QListWidget::currentRowChanged, this, [this] {
    if (!tonen_) lst_puntenClick();
  });
  // A drag within the list can bring the selected line to the top or take it away from there,
  // which changes whether its command may be edited.
  connect(lst_punten->model(), &QAbstractItemModel::rowsMoved, this, [this](const QModelIndex&, int, int, const QModelIndex&, int) {
    if (!tonen_) lst_puntenClick();
  });
  connect(lst_punten, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    QMenu menu(this);
    QAction* weg = menu.addAction(NaarQString("Verwijder geselecteerd punt"));
    weg->setEnabled(lst_punten->isEnabled() && lst_punten->currentRow() >= 0);
    if (menu.exec(lst_punten->viewport()->mapToGlobal(p)) == weg) pop_punt_deleteClick();
  });
  // textEdited fires for typing by the user only; the setText in lst_puntenClick must not count as
  // a change of the command.
  connect(edi_opdracht, &QLineEdit::textEdited, this, [this] { edi_opdrachtChange(); });
  connect(edi_opdrachtKnop, &QToolButton::clicked, this, [this] { edi_opdrachtButtonClick(); });
  connect(spb_geluid, &QToolButton::clicked, this, [this] { spb_geluidClick(); });
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  InitGegevens();
}

Tf_hatr::~Tf_hatr() = default;

TFileHatr* Tf_hatr::Route() const { return static_cast<TFileHatr*>(HuidigRecord); }

void Tf_hatr::InitGegevens() {
  TabelCode = "hatr";
  VeldLijst =
      "omschrijving,,geluid,,geluidfout,,vannaar,,vrij,,verwijderhandregelaar,,hatrpuntnr,,hatropdracht,,";
}

// Reads the list lines, not the record, so the result includes moves and edits that have not been
// stored yet.
std::vector<THatrDetail> Tf_hatr::Punten() const {
  std::vector<THatrDetail> uit;
  for (int i = 0; i < lst_punten->count(); ++i)
    uit.push_back({lst_punten->item(i)->data(kRolNummer).toInt(),
                   NaarAnsi(lst_punten->item(i)->data(kRolOpdracht).toString())});
  return uit;
}

void Tf_hatr::VulPunten(const std::vector<THatrDetail>& Punten) {
  // Silences currentRowChanged while the lines are replaced. Afterwards no line is selected, so
  // the caller must select one or call lst_puntenClick to bring the command field and the
  // highlight up to date.
  QSignalBlocker stil(lst_punten);
  lst_punten->clear();
  for (const THatrDetail& p : Punten) {
    auto* it = new QListWidgetItem(NaarQString(HatrRegel(p)), lst_punten);
    it->setData(kRolNummer, p.Nummer);
    it->setData(kRolOpdracht, NaarQString(p.Opdracht));
    it->setFlags(it->flags() | Qt::ItemIsDragEnabled);
  }
}

// Rebuilds the choices while keeping the chosen key, also one not stored yet. A key that is no
// longer offered falls back to the first item, "N.v.t.", which VerwerkRecord stores as an empty
// key.
void Tf_hatr::VulVanNaar() {
  const QString was = cmb_vannaar->currentIndex() >= 0 ? cmb_vannaar->currentData().toString() : QString();
  QSignalBlocker stil(cmb_vannaar);
  cmb_vannaar->clear();
  cmb_vannaar->addItem(NaarQString("N.v.t."), QString());
  if (mdi_)
    for (const auto& item : mdi_->VanNaarLijst)
      if (item.rec) cmb_vannaar->addItem(NaarQString(item.tekst), NaarQString(item.rec->sleutel));
  const int k = cmb_vannaar->findData(was);
  cmb_vannaar->setCurrentIndex(k < 0 ? 0 : k);
}

void Tf_hatr::ActieToonWindow() {
  // The pairs must be in the box before ToonGegevens looks up the record's key there; a key not
  // found would show as "N.v.t.".
  VulVanNaar();
  Tf_childini::ActieToonWindow();
}

void Tf_hatr::ActieVerbergWindow() {
  // VulPunten gives no selection signal, hence the separate call to clear the highlight.
  VulPunten({});
  Markeer(0);
  Tf_childini::ActieVerbergWindow();
}

void Tf_hatr::Markeer(int32_t Nummer) {
  if (MarkeerHandPunt) MarkeerHandPunt(Nummer);
}

// Fills the controls from the current record, or from an empty one when there is none, so that
// nothing of a previous record stays visible. While tonen_ is set the list's signals do not run
// lst_puntenClick; it is called once at the end, when all fields are filled.
void Tf_hatr::ToonGegevens() {
  tonen_ = true;
  const TFileHatr leeg;
  const TFileHatr& r = Route() ? *Route() : leeg;
  edi_omschrijving->setText(NaarQString(r.omschrijving));
  VulPunten(LeesPunten(r.punten));
  const int k = cmb_vannaar->findData(NaarQString(r.vannaar));
  cmb_vannaar->setCurrentIndex(k < 0 ? 0 : k);
  chk_vrij->setChecked(r.vrij);
  chk_verwijderhandregelaar->setChecked(r.verwijderhandregelaar);
  fed_geluid->setText(NaarQString(r.geluid));
  fed_geluidfout->setText(NaarQString(r.geluidfout));
  tonen_ = false;
  lst_puntenClick();
  Markeer(0);
}

void Tf_hatr::ZetInvoerVelden() {
  Tf_childini::ZetInvoerVelden();
  const bool bewerken = Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw;
  // The first point is where the route starts: it carries no command.
  edi_opdracht->setEnabled(bewerken && lst_punten->currentRow() > 0);
  // The button does not depend on the editing state, because it only shows the command in the
  // read-only preview.
  edi_opdrachtKnop->setEnabled(lst_punten->currentRow() > 0);
}

// Brings everything that depends on the selected line up to date. Without a selection it passes 0
// to Markeer, which clears the highlight, and empties the command field.
void Tf_hatr::lst_puntenClick() {
  const int rij = lst_punten->currentRow();
  QListWidgetItem* it = rij >= 0 ? lst_punten->item(rij) : nullptr;
  Markeer(it ? it->data(kRolNummer).toInt() : 0);
  edi_opdracht->setText(it ? it->data(kRolOpdracht).toString() : QString());
  mem_voorbeeld->setPlainText(edi_opdracht->text());
  ZetInvoerVelden();
}

void Tf_hatr::edi_opdrachtChange() {
  const int rij = lst_punten->currentRow();
  // Covers both no selection (-1) and the starting point (0).
  if (rij <= 0) return;
  QListWidgetItem* it = lst_punten->item(rij);
  // The line gets the cleaned text, so a pasted tab is already a space there, while the field and
  // the preview keep what was typed.
  const std::string tekst = HatrSchoon(NaarAnsi(edi_opdracht->text()));
  it->setData(kRolOpdracht, NaarQString(tekst));
  it->setText(NaarQString(HatrRegel({it->data(kRolNummer).toInt(), tekst})));
  mem_voorbeeld->setPlainText(edi_opdracht->text());
}

void Tf_hatr::edi_opdrachtButtonClick() {
  mem_voorbeeld->setPlainText(edi_opdracht->text());
  const QPoint onder = edi_opdracht->mapTo(this, QPoint(edi_opdracht->width(), edi_opdracht->height()));
  // The preview is at least 200 wide and its right edge lines up with that of the field. For a
  // field 150 wide ending at x = 400, it runs from 200 to 400, directly below the field. It is
  // hidden when the field loses the focus.
  mem_voorbeeld->resize(std::max(200, edi_opdracht->width()), 80);
  mem_voorbeeld->move(onder.x() - mem_voorbeeld->width(), onder.y());
  mem_voorbeeld->show();
  mem_voorbeeld->raise();
}

void Tf_hatr::edi_opdrachtExit() { mem_voorbeeld->hide(); }

bool Tf_hatr::lst_puntenDragOver(int32_t Nummer) const { return Nummer > 0 && lst_punten->isEnabled(); }

void Tf_hatr::lst_puntenDragDrop(int32_t Nummer) {
  // Tested again because this method can be called without a preceding drag-over.
  if (!lst_puntenDragOver(Nummer)) return;
  std::vector<THatrDetail> p = Punten();
  p.push_back({Nummer, {}});
  VulPunten(p);
  // The rebuilt list has no selection, so this is a change of row and its signal runs
  // lst_puntenClick.
  lst_punten->setCurrentRow(lst_punten->count() - 1);
}

// Naar is the index after the move. With points 11, 12, 13, 14, moving 0 to 2 first leaves 12, 13,
// 14 and then gives 12, 13, 11, 14. Since Naar is below the old size it is at most the size after
// the erase, so inserting at the end is valid too. Indices out of range change nothing.
void Tf_hatr::VerplaatsPunt(int Van, int Naar) {
  std::vector<THatrDetail> p = Punten();
  if (Van < 0 || Naar < 0 || Van >= static_cast<int>(p.size()) || Naar >= static_cast<int>(p.size())) return;
  const THatrDetail punt = p[static_cast<size_t>(Van)];
  p.erase(p.begin() + Van);
  p.insert(p.begin() + Naar, punt);
  VulPunten(p);
  lst_punten->setCurrentRow(Naar);
}

void Tf_hatr::pop_punt_deleteClick() {
  const int rij = lst_punten->currentRow();
  if (rij < 0 || !lst_punten->isEnabled()) return;
  std::vector<THatrDetail> p = Punten();
  p.erase(p.begin() + rij);
  VulPunten(p);
  // Selects the line that moved up into the gap, or the new last line. When the list is now empty
  // this is -1.
  lst_punten->setCurrentRow(std::min(rij, lst_punten->count() - 1));
  // Needed for the emptied list: the row was already -1 after VulPunten, so no signal comes to
  // clear the field and the highlight.
  lst_puntenClick();
}

// A name of only spaces counts as no name. Without a main window there is no model to play the
// sound, and nothing happens.
void Tf_hatr::SpeelTest(const std::string& Bestand) {
  if (platform::Trim(Bestand).empty()) {
    platform::Bericht("Er is geen geluid opgegeven!", platform::BerichtSoort::Fout, platform::mbOK);
    return;
  }
  if (mdi_) mdi_->Model().SpeelGeluid(Bestand, 0, "Test handmatige treinroute");
}

void Tf_hatr::spb_geluidClick() { SpeelTest(NaarAnsi(fed_geluid->text())); }

void Tf_hatr::SpeedButton1Click() { SpeelTest(NaarAnsi(fed_geluidfout->text())); }

bool Tf_hatr::eventFilter(QObject* o, QEvent* e) {
  // The frame's events come already while the constructor sets the title,
  // before the list is made.
  if (!lst_punten) return Tf_childini::eventFilter(o, e);
  if (o == lst_punten->viewport() &&
      (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove || e->type() == QEvent::Drop)) {
    // Valid for all three types, as Qt derives the drag enter and drag move events from
    // QDropEvent.
    auto* d = static_cast<QDropEvent*>(e);
    const u_sleep::TSleep s = u_sleep::LeesMime(d->mimeData());
    // Other drags, such as a line moved within the list, fall through to the list's own handling.
    // For a hand point true is returned, also on refusal, so that the list does not handle it as
    // well.
    if (s.Bron == u_sleep::TSleepBron::HandPunt) {
      if (!lst_puntenDragOver(s.Id)) {
        d->ignore();
        return true;
      }
      d->acceptProposedAction();
      if (e->type() == QEvent::Drop) lst_puntenDragDrop(s.Id);
      return true;
    }
  }
  if (o == lst_punten && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
    pop_punt_deleteClick();
    return true;
  }
  if (o == edi_opdracht && e->type() == QEvent::FocusOut) edi_opdrachtExit();
  return Tf_childini::eventFilter(o, e);
}

bool Tf_hatr::event(QEvent* e) {
  // The main window rebuilt its block-pair lists.
  if (e->type() == static_cast<QEvent::Type>(u_f_mdi::Tf_mdi::WM_NamenLijstenBijgewerkt)) {
    VulVanNaar();
    return true;
  }
  return Tf_childini::event(e);
}

// Makes the record for a new route, as a copy of the current one when Soort asks for that. The
// copied id is replaced: with ids 3 and 7 in the list, 8 is proposed to GeefUniekNr. The record
// stays owned by nieuw_ and outside the list until VerwerkRecord has written it.
void* Tf_hatr::InsertRecord(uint8_t Soort) {
  nieuw_ = std::make_unique<TFileHatr>();
  if (Soort == u_f_childini::kStatusKopie && Route()) *nieuw_ = *Route();
  int hoogste = 0;
  if (u_varfil::LijstHatr)
    for (int i = 0; i < u_varfil::LijstHatr->Count(); ++i) hoogste = std::max(hoogste, u_varfil::LijstHatr->Records(i)->id);
  nieuw_->id = u_varfil::GeefUniekNr(hoogste + 1, "hatr");
  return nieuw_.get();
}

// Checks first and changes the record only when all checks pass; each failed check returns with a
// message and leaves the record as it was.
void Tf_hatr::VerwerkRecord() {
  TFileHatr* r = Route();
  if (!r || !u_varfil::LijstHatr) return;
  const std::string naam = platform::Trim(NaarAnsi(edi_omschrijving->text()));
  if (naam.empty()) return ToonFout("Ingave omschrijving verplicht!", edi_omschrijving);
  const std::vector<THatrDetail> punten = Punten();
  if (punten.size() < 3) return ToonFout("Er moeten minimaal 3 punten zijn opgegeven!", lst_punten);
  // Checks each neighbouring pair in driving order: for 4, 9, 12 the pairs 4-9 and 9-12. On a
  // failure the second point of the pair is selected, which is the "huidige punt" of the message.
  for (size_t i = 1; i < punten.size(); ++i)
    if (!BestaatHandStraat || !BestaatHandStraat(punten[i - 1].Nummer, punten[i].Nummer)) {
      lst_punten->setCurrentRow(static_cast<int>(i));
      lst_puntenClick();
      return ToonFout("Er is tussen het vorige en huidige punt geen handmatige wisselstraat gedefinieerd!", lst_punten);
    }

  // The writer takes the record itself, so the new values must be in it before it is known whether
  // writing succeeds; this copy allows the way back.
  const TFileHatr oud = *r;
  r->omschrijving = HatrSchoon(naam);
  r->punten = GeefPunten(punten);
  r->vrij = chk_vrij->isChecked();
  r->verwijderhandregelaar = chk_verwijderhandregelaar->isChecked();
  r->geluid = HatrSchoon(NaarAnsi(fed_geluid->text()));
  r->geluidfout = HatrSchoon(NaarAnsi(fed_geluidfout->text()));
  r->vannaar = cmb_vannaar->currentIndex() > 0 ? NaarAnsi(cmb_vannaar->currentData().toString()) : std::string();
  // Determined before the move below empties nieuw_. If writing fails, nieuw_ still owns the
  // record and storing can be tried again.
  const bool nieuw = nieuw_ && nieuw_.get() == r;
  if (!u_varfil::SchrijfHatr(r)) {
    *r = oud;  // not stored: the record keeps what the file holds
    return;
  }
  if (nieuw) u_varfil::LijstHatr->Add(r->omschrijving, std::move(nieuw_));
  RegelTekst = r->omschrijving;
  {
    // Blocked so that the selection is dropped silently; the one explicit call after it clears the
    // highlight and the command field.
    QSignalBlocker stil(lst_punten);
    lst_punten->setCurrentRow(-1);
  }
  lst_puntenClick();
  Tf_childini::VerwerkRecord();
  VulRijwindows();
}

// A new route was not stored yet and is simply discarded. For an existing one, the locomotives
// driving it are collected first and released only after the deletion succeeded, so a refused
// deletion leaves them on their route.
void Tf_hatr::VerwijderRecord() {
  TFileHatr* r = Route();
  if (Status == u_f_childini::kStatusNieuw) {
    nieuw_.reset();
  } else if (r) {
    // A locomotive driving the route keeps it: it lets go once the route is
    // deleted, before the record is freed.
    std::vector<u_lok::TLokRij*> los;
    if (mdi_)
      for (u_lok::TLokRij* l : mdi_->LokRijen)
        if (l && l->Handroute == r) los.push_back(l);
    if (!u_varfil::VerwijderHatr(r)) return;  // not deleted: the message was shown, nothing changed
    for (u_lok::TLokRij* l : los) l->Handroute = nullptr;
    VulRijwindows();
  }
  // In the case of a new route the record has just been freed, so the pointer must be cleared
  // before the base class continues.
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
}

void Tf_hatr::VulRijwindows() {
  // The driving windows offer the routes again.
  if (!mdi_) return;
  // The refresh is found by name in the window factory, so this unit does not depend on the
  // driving windows; when none is registered under that name the step is skipped.
  if (auto o = u_vensterfabriek::ZoekOpener("vul_handroutes")) o(*mdi_);
}

// Registers how the window for table "hatr" is made. The function given here runs when the factory
// calls it, so the list is read at that moment and not at registration.
void RegistreerHandmatigeRoutes() {
  u_vensterfabriek::RegistreerTabelWindow("hatr", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    auto* w = new Tf_hatr(&Mdi, Mdi.MdiArea);
    w->ZetLijst(u_varfil::LijstHatr.get());
    return w;
  });
}

}  // namespace u_f_hatr

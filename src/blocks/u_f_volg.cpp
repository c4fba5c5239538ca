// The priority window.
#include "u_f_volg.h"
#include <QApplication>
#include <QDataStream>
#include <QDrag>
#include <QDropEvent>
#include <QIODevice>
#include <QMimeData>
#include <QMouseEvent>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_mdi.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "veldlezer.h"

namespace u_f_volg {

using platform::NaarAnsi;
using platform::NaarQString;

namespace {

QPushButton* VolgKnop(QWidget* Ouder, const char* Naam, const char* Tekst) {
  auto* b = new QPushButton(NaarQString(Tekst), Ouder);
  b->setObjectName(Naam);
  return b;
}

// Reads back the locomotive pointer that the lists store as a number under UserRole. Use it for
// lst_lokos and lst_voorrang only: lst_type keeps a train type id under the same role. No item
// gives nullptr.
void* DataVan(const QListWidgetItem* Item) {
  return Item ? reinterpret_cast<void*>(Item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

}  // namespace

// Builds the three tabs and connects them. The order of locomotives and types and the kind of
// priority are a draft: they change only in the controls until Verwerk copies them to the main
// window and the settings. The tab with raised priority works directly on the main window's list
// and does not need but_oke.
Tf_volg::Tf_volg(QMdiArea* Area, u_f_mdi::Tf_mdi* Mdi) : Tf_child(Area), mdi_(Mdi) {
  setObjectName("f_volg");
  setWindowTitle(NaarQString("Voorrangsregeling"));
  auto* hoofd = new QVBoxLayout(this);
  pag_keuzes = new QTabWidget(this);
  pag_keuzes->setObjectName("pag_keuzes");
  // The three tabs side by side in view: the window is as wide as they need.
  pag_keuzes->setUsesScrollButtons(false);
  pag_keuzes->setElideMode(Qt::ElideNone);
  hoofd->addWidget(pag_keuzes);
  but_oke = VolgKnop(this, "but_oke", "&Verwerk");
  // Enabled only by a change still to apply.
  but_oke->setEnabled(false);
  hoofd->addWidget(but_oke);

  auto* p1 = new QWidget(pag_keuzes);
  auto* g1 = new QGridLayout(p1);
  g1->addWidget(new QLabel(NaarQString("Type voorrang"), p1), 0, 0, 1, 2);
  rbt_voorrandom = new QRadioButton(NaarQString("&Geheel willekeurig"), p1);
  rbt_voorlijst = new QRadioButton(NaarQString("&Op basis onderstaande lijst"), p1);
  rbt_voorafst = new QRadioButton(NaarQString("Minst gereden &afstand"), p1);
  rbt_voortijd = new QRadioButton(NaarQString("Minst gereden &tijd"), p1);
  // Counts the grid rows: the radio buttons take 1 to 4, the label 5, the list 6 and 7 with the
  // two arrow buttons beside it, and the sort button 8.
  int r = 1;
  for (QRadioButton* b : {rbt_voorrandom, rbt_voorlijst, rbt_voorafst, rbt_voortijd}) {
    g1->addWidget(b, r++, 0, 1, 2);
    // clicked comes only from the user, not from the setChecked in Vernieuw, so showing the stored
    // choice does not count as a change.
    connect(b, &QRadioButton::clicked, this, [this] { Gewijzigd(); });
  }
  lbl_lokos = new QLabel(p1);
  lst_lokos = new QListWidget(p1);
  lbl_lokos->setBuddy(lst_lokos);
  lst_lokos->setObjectName("lst_lokos");
  but_up = VolgKnop(p1, "but_up", "^");
  but_down = VolgKnop(p1, "but_down", "v");
  but_sorteer = VolgKnop(p1, "but_sorteer", "Sorteer de actieve locomotieven op volgorde van treintype");
  g1->addWidget(lbl_lokos, r++, 0);
  g1->addWidget(lst_lokos, r, 0, 2, 1);
  g1->addWidget(but_up, r++, 1);
  g1->addWidget(but_down, r++, 1);
  g1->addWidget(but_sorteer, r++, 0, 1, 2);
  pag_keuzes->addTab(p1, NaarQString("Voorrangsregeling"));

  auto* p2 = new QWidget(pag_keuzes);
  auto* l2 = new QVBoxLayout(p2);
  l2->addWidget(new QLabel(NaarQString("Locomotieven met verhoogde voorrang"), p2));
  lst_voorrang = new QListWidget(p2);
  lst_voorrang->setObjectName("lst_voorrang");
  but_clearvoorall = VolgKnop(p2, "but_clearvoorall", "&Verwijder verhoogde voorrang alle locomotieven");
  but_clearvoor = VolgKnop(p2, "but_clearvoor", "&Verwijder verhoogde voorrang geselecteerde locomotief");
  but_verhoogvoorrang = VolgKnop(p2, "but_verhoogvoorrang", "Verhoog voorrang");
  for (QWidget* w : std::initializer_list<QWidget*>{lst_voorrang, but_clearvoorall, but_clearvoor, but_verhoogvoorrang})
    l2->addWidget(w);
  pag_keuzes->addTab(p2, NaarQString("Verhoogde voorrang"));

  auto* p3 = new QWidget(pag_keuzes);
  auto* g3 = new QGridLayout(p3);
  lbl_type = new QLabel(p3);
  lst_type = new QListWidget(p3);
  lbl_type->setBuddy(lst_type);
  lst_type->setObjectName("lst_type");
  but_tt_up = VolgKnop(p3, "but_tt_up", "^");
  but_tt_down = VolgKnop(p3, "but_tt_down", "v");
  chk_sortoptype = new QCheckBox(NaarQString("&Voorrang sorteren op basis van treintype"), p3);
  g3->addWidget(lbl_type, 0, 0);
  g3->addWidget(lst_type, 1, 0, 2, 1);
  g3->addWidget(but_tt_up, 1, 1);
  g3->addWidget(but_tt_down, 2, 1);
  g3->addWidget(chk_sortoptype, 3, 0, 1, 2);
  pag_keuzes->addTab(p3, NaarQString("Volgorde treintypes"));

  connect(but_oke, &QPushButton::clicked, this, [this] { Verwerk(); });
  connect(but_up, &QPushButton::clicked, this, [this] { Verplaats(lst_lokos, lst_lokos->currentRow(), lst_lokos->currentRow() - 1); });
  connect(but_down, &QPushButton::clicked, this, [this] { Verplaats(lst_lokos, lst_lokos->currentRow(), lst_lokos->currentRow() + 1); });
  connect(but_tt_up, &QPushButton::clicked, this, [this] { Verplaats(lst_type, lst_type->currentRow(), lst_type->currentRow() - 1); });
  connect(but_tt_down, &QPushButton::clicked, this, [this] { Verplaats(lst_type, lst_type->currentRow(), lst_type->currentRow() + 1); });
  connect(but_sorteer, &QPushButton::clicked, this, [this] { but_sorteerClick(); });
  connect(but_clearvoorall, &QPushButton::clicked, this, [this] { but_clearvoorallClick(); });
  connect(but_clearvoor, &QPushButton::clicked, this, [this] { but_clearvoorClick(); });
  connect(but_verhoogvoorrang, &QPushButton::clicked, this, [this] { but_verhoogvoorrangClick(); });
  connect(chk_sortoptype, &QCheckBox::clicked, this, [this] { Gewijzigd(); });
  for (QListWidget* l : {lst_lokos, lst_type, lst_voorrang})
    connect(l, &QListWidget::currentRowChanged, this, [this] { ZetKnoppen(); });
  for (QListWidget* l : {lst_lokos, lst_voorrang})
    connect(l, &QListWidget::itemDoubleClicked, this, [this, l] {
      // LokVan gives nullptr for a locomotive that has left the list, so a double click on an
      // outdated line does nothing.
      if (u_lok::TLokRij* rij = LokVan(l, l->currentRow()); rij && mdi_) mdi_->ToonRijwindow(rij, 0);
    });
  // Lines are arranged by dragging them within their list too.
  for (QListWidget* l : {lst_lokos, lst_type}) {
    l->setAcceptDrops(true);
    // Mouse and drag events of a list arrive at its viewport, not at the list itself, so that is
    // where the filter has to sit.
    l->viewport()->installEventFilter(this);
  }
  // The main window is told of a changed order by message 1129.
  bewaakt_ = Mdi;
  // The filter sees the message on its way to the main window and lets it through, so the main
  // window still handles it itself.
  if (bewaakt_) bewaakt_->installEventFilter(this);
  Vernieuw();
}

// Removed before the base class destructors run, so that no event of the main window reaches a
// window that is half torn down.
Tf_volg::~Tf_volg() {
  if (bewaakt_) bewaakt_->removeEventFilter(this);
}

// Handles two sources: the message about a changed order, which refreshes the lists, and the mouse
// and drag events of the two lists that can be rearranged. Returning true keeps an event from the
// list's own handling; the rest goes on to the base class.
bool Tf_volg::eventFilter(QObject* o, QEvent* e) {
  if (o == bewaakt_ && static_cast<int>(e->type()) == u_f_mdi::Tf_mdi::WM_VoorrangVolgorde && !WordtVernietigd())
    Vernieuw();
  for (QListWidget* l : {lst_lokos, lst_type}) {
    if (!l || o != l->viewport()) continue;
    switch (e->type()) {
      case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        // Only remembers where a drag could begin; the event goes on, so the list still selects
        // the line. Another button, or a press beside the lines, gives row -1 and thereby no drag.
        const bool links = m->button() == Qt::LeftButton;
        sleepLijst_ = links ? l : nullptr;
        sleepRegel_ = links ? l->row(l->itemAt(m->position().toPoint())) : -1;
        sleepStart_ = m->position().toPoint();
        break;
      }
      case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        // A drag begins only when the left button is still down and the mouse has moved far enough
        // from the press, so an unsteady click does not move a line. With a start distance of 10,
        // a shift of 4 and 3 pixels (7) is too little and one of 6 and 5 (11) is enough.
        if (sleepLijst_ != l || sleepRegel_ < 0 || !(m->buttons() & Qt::LeftButton) || !l->isEnabled() ||
            (m->position().toPoint() - sleepStart_).manhattanLength() < QApplication::startDragDistance())
          break;
        const int regel = sleepRegel_;
        // Cleared before the drag starts, because the drag handles events itself until it ends; a
        // next drag then needs a new press.
        sleepLijst_ = nullptr;
        sleepRegel_ = -1;
        StartRegelSleep(l, regel);
        return true;
      }
      case QEvent::DragEnter: {
        // The drag of a line enters over that line itself: the list takes
        // every line of its own, so that the moves that follow reach it (Qt
        // sends them only to a widget that took the enter); where it may be
        // let go is the moves' answer.
        auto* d = static_cast<QDropEvent*>(e);
        if (GesleepteRegel(l, d->mimeData()) >= 0)
          d->acceptProposedAction();
        else
          d->ignore();
        return true;
      }
      case QEvent::DragMove:
      case QEvent::Drop: {
        // Moving and dropping pass the same test, so a line can be let go exactly where the cursor
        // showed that it could. The event is kept from the list, whose own drop handling would
        // otherwise act as well.
        auto* d = static_cast<QDropEvent*>(e);
        if (RegelSleep(l, d->mimeData(), d->position().toPoint(), e->type() == QEvent::Drop))
          d->acceptProposedAction();
        else
          d->ignore();
        return true;
      }
      default:
        break;
    }
  }
  return Tf_child::eventFilter(o, e);
}

namespace {
constexpr char kRegelMime[] = "application/x-zorvalen-volgregel";
}  // namespace

// Packs a line as list name, row and text, so that the receiver can check whether it still means
// the same line. A row that does not exist gives an object without this format, which
// GesleepteRegel refuses.
std::unique_ptr<QMimeData> Tf_volg::RegelMime(const QListWidget* Lijst, int Regel) {
  auto data = std::make_unique<QMimeData>();
  if (!Lijst || !Lijst->item(Regel)) return data;
  QByteArray inhoud;
  QDataStream s(&inhoud, QIODevice::WriteOnly);
  // GesleepteRegel reads these three values in the same order and with the same types; change both
  // together.
  s << Lijst->objectName() << static_cast<qint32>(Regel) << Lijst->item(Regel)->text();
  data->setData(kRegelMime, inhoud);
  return data;
}

// Gives the row of the dragged line, or -1 when it may not land here: the list is disabled, the
// data has another format or cannot be read, or it comes from the other list. Row and text are
// compared because Vernieuw may have rebuilt the list during the drag.
int Tf_volg::GesleepteRegel(const QListWidget* Lijst, const QMimeData* Data) const {
  if (!Lijst || !Lijst->isEnabled() || !Data || !Data->hasFormat(kRegelMime)) return -1;
  const QByteArray inhoud = Data->data(kRegelMime);
  QDataStream s(inhoud);
  QString naam, tekst;
  qint32 van = -1;
  s >> naam >> van >> tekst;
  if (s.status() != QDataStream::Ok || naam != Lijst->objectName()) return -1;
  // The dragged line must still be where it was.
  if (!Lijst->item(van) || Lijst->item(van)->text() != tekst) return -1;
  return van;
}

// Tells whether the line can be dropped at this place, and moves it only when Neerzetten is set.
// Dropping row 1 on row 4 puts it at row 4, and the lines between move up one. A place beside the
// lines is refused.
bool Tf_volg::RegelSleep(QListWidget* Lijst, const QMimeData* Data, const QPoint& Plek, bool Neerzetten) {
  const int van = GesleepteRegel(Lijst, Data);
  if (van < 0) return false;
  // The target must be another line.
  const int naar = Lijst->row(Lijst->itemAt(Plek));
  if (naar < 0 || naar == van) return false;
  if (Neerzetten) Verplaats(Lijst, van, naar);
  return true;
}

void Tf_volg::StartRegelSleep(QListWidget* Lijst, int Regel) {
  auto* drag = new QDrag(Lijst);
  // QDrag becomes the owner of the data, hence the release.
  drag->setMimeData(RegelMime(Lijst, Regel).release());
  // Returns only when the drag has ended. The result is not needed, since the Drop branch of
  // eventFilter has already moved the line.
  drag->exec(Qt::MoveAction);
}

// The type set on the locomotive itself goes first, provided that its flag is on and the type
// still exists; otherwise the linked type counts, and 0 means no type. With TreintypeId 7 but no
// record 7, a linked type with id 3 gives 3.
int32_t Tf_volg::TreintypeVan(const u_lok::TLokRij& Rij) {
  if (Rij.TypeVlag && Rij.TreintypeId > 0 && u_varfil::ZoekRecord(Rij.TreintypeId, u_varfil::LijstType))
    return Rij.TreintypeId;
  return Rij.Treintype ? Rij.Treintype->id : 0;
}

// Gives the locomotive of a line only if it is still in the list of the main window that belongs
// to this widget. Until it is found there the pointer is merely compared, never followed, as the
// locomotive may no longer exist.
u_lok::TLokRij* Tf_volg::LokVan(QListWidget* Lijst, int Regel) const {
  if (!mdi_ || Regel < 0 || Regel >= Lijst->count()) return nullptr;
  auto* rij = static_cast<u_lok::TLokRij*>(DataVan(Lijst->item(Regel)));
  // A line may name a locomotive that has gone out of running meanwhile.
  const auto& lijst = Lijst == lst_voorrang ? mdi_->VerhoogdeVoorrang : mdi_->LokRijen;
  return std::find(lijst.begin(), lijst.end(), rij) != lijst.end() ? rij : nullptr;
}

void Tf_volg::ZetKopteksten() {
  // With RecCount on, the number of lines follows the text, such as "(12)"; otherwise the text
  // stands alone.
  auto kop = [](const char* tekst, int aantal) {
    return NaarQString(std::string(tekst) + (u_varia::RecCount ? "(" + std::to_string(aantal) + ")" : ""));
  };
  lbl_lokos->setText(kop("&Actieve locomotieven", lst_lokos->count()));
  lbl_type->setText(kop("&Aanwezige treintypes", lst_type->count()));
}

// Rebuilds the window from the main window and the settings, which discards a draft that was not
// applied; the user is told so at the end. Afterwards nothing is left to apply.
void Tf_volg::Vernieuw() {
  if (!mdi_) return;
  // Read before the refresh switches the button off: it is the only sign that a draft was pending.
  const bool open = but_oke->isEnabled();
  vullen_ = true;
  lst_lokos->clear();
  for (u_lok::TLokRij* rij : mdi_->LokRijen) {
    if (!rij) continue;
    const u_varfil::TFileType* t = u_varfil::ZoekRecord(TreintypeVan(*rij), u_varfil::LijstType);
    // Giving the list as parent also adds the line to it. A locomotive without a type gets nothing
    // after the equals sign.
    auto* item = new QListWidgetItem(
        NaarQString(rij->Naam + " (=" + platform::Trim(t ? t->omschrijving : std::string()) + ")"), lst_lokos);
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(rij)));
  }
  if (lst_lokos->count()) lst_lokos->setCurrentRow(0);
  lst_type->clear();
  std::vector<int32_t> gehad;
  // Adds a type once: first those of the stored order, then the rest in table order. A stored
  // "5,2" with a table of 1,2,5 gives 5,2,1, so a type added later still appears, at the end.
  // Texts that are no number and ids without a record are skipped.
  auto voegToe = [&](const u_varfil::TFileType* t) {
    if (!t || std::find(gehad.begin(), gehad.end(), t->id) != gehad.end()) return;
    gehad.push_back(t->id);
    auto* item = new QListWidgetItem(NaarQString(t->omschrijving), lst_type);
    item->setData(Qt::UserRole, t->id);
  };
  for (const std::string& s : veldlezer::SplitsItems(u_varia::VoorrangTreintype, ','))
    if (auto id = veldlezer::AlsGetal(s)) voegToe(u_varfil::ZoekRecord(*id, u_varfil::LijstType));
  if (u_varfil::LijstType)
    for (int i = 0; i < u_varfil::LijstType->Count(); ++i) voegToe(u_varfil::LijstType->Records(i));
  if (lst_type->count()) lst_type->setCurrentRow(0);
  ZetKopteksten();
  VulVoorrangLijst();
  // The place in this array is the stored number, 0 to 3, and must agree with the numbers in
  // Verwerk. A higher stored value selects the last one.
  QRadioButton* type[] = {rbt_voorrandom, rbt_voorlijst, rbt_voorafst, rbt_voortijd};
  type[std::min<int>(u_varia::VoorrangType, 3)]->setChecked(true);
  // There is no separate setting for the tick: an empty order means that sorting by type is off,
  // which is also how Verwerk stores it.
  chk_sortoptype->setChecked(!u_varia::VoorrangTreintype.empty());
  chk_sortoptype->setEnabled(lst_type->count() > 0);
  but_oke->setEnabled(false);
  vullen_ = false;
  // Called explicitly because setChecked above does not emit clicked, while the buttons depend on
  // the tick.
  ZetKnoppen();
  // The message comes last, when lists and buttons agree again. but_oke is already off, so a next
  // refresh does not repeat it.
  if (open)
    platform::Bericht(
        "In de voorrangsregeling zijn mutaties aangebracht die nog niet zijn verwerkt. Vanwege \xE9\xE9n of meer "
        "wijzigingen bij een locomotief, zijn deze wijzigingen in de voorrangsregeling ongedaan gemaakt. Indien "
        "gewenst moeten de wijziging(en) in de voorrangsregeling weer opnieuw worden aangebracht.",
        platform::BerichtSoort::Fout, platform::mbOK);
}

void Tf_volg::VulVoorrangLijst() {
  if (!mdi_) return;
  // Remembered before the list is cleared, to select the same locomotive again even if its row has
  // changed. The pointer is only compared, so it may belong to a locomotive that has gone.
  void* gekozen = DataVan(lst_voorrang->currentItem());
  // Blocks the row changes during the refill; ZetKnoppen at the end sets the buttons once for the
  // final state.
  const QSignalBlocker stil(lst_voorrang);
  lst_voorrang->clear();
  for (u_lok::TLokRij* rij : mdi_->VerhoogdeVoorrang) {
    if (!rij) continue;
    auto* item = new QListWidgetItem(NaarQString(rij->Naam), lst_voorrang);
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(rij)));
    if (rij == gekozen) lst_voorrang->setCurrentItem(item);
  }
  ZetKnoppen();
}

// Derives the buttons from the current rows, where -1 means that no line is selected. With three
// lines, row 0 can only go down and row 2 only up. The list of types and its buttons work only
// while sorting by type is ticked, and raising priority makes sense only below the top line.
void Tf_volg::ZetKnoppen() {
  const int l = lst_lokos->currentRow();
  but_up->setEnabled(l > 0);
  but_down->setEnabled(l >= 0 && l < lst_lokos->count() - 1);
  const bool optype = chk_sortoptype->isChecked();
  but_sorteer->setEnabled(optype);
  lst_type->setEnabled(optype);
  const int t = lst_type->currentRow();
  but_tt_up->setEnabled(optype && t > 0);
  but_tt_down->setEnabled(optype && t >= 0 && t < lst_type->count() - 1);
  const int v = lst_voorrang->currentRow();
  but_clearvoorall->setEnabled(lst_voorrang->count() > 0);
  but_clearvoor->setEnabled(v >= 0);
  but_verhoogvoorrang->setEnabled(v > 0);
}

// Marks the draft as not yet applied by enabling but_oke; Vernieuw and FormClose read that same
// state. Changes made while the lists are being filled do not count.
void Tf_volg::Gewijzigd() {
  if (vullen_) return;
  but_oke->setEnabled(true);
  ZetKnoppen();
}

// Naar is the row the line has afterwards: in A B C D, moving 0 to 2 gives B C A D. Rows outside
// the list are ignored, so the callers may simply ask for the current row minus or plus one.
void Tf_volg::Verplaats(QListWidget* Lijst, int Van, int Naar) {
  if (Van < 0 || Naar < 0 || Van >= Lijst->count() || Naar >= Lijst->count() || Van == Naar) return;
  // takeItem hands the line over to the caller; until insertItem puts it back, the list no longer
  // cleans it up.
  QListWidgetItem* item = Lijst->takeItem(Van);
  Lijst->insertItem(Naar, item);
  Lijst->setCurrentRow(Naar);
  Gewijzigd();
}

// Groups the locomotives by the order of lst_type and keeps their mutual order within a type. With
// types 5,2 and the lines A(2), B(5), C(2), D(no type) the result is B, A, C, D.
void Tf_volg::but_sorteerClick() {
  std::vector<QListWidgetItem*> regels;
  while (lst_lokos->count()) regels.push_back(lst_lokos->takeItem(0));
  // Kept for comparison, so that sorting a list that is already in order does not mark a change.
  const std::vector<QListWidgetItem*> oud = regels;
  std::vector<QListWidgetItem*> nieuw;
  for (int t = 0; t < lst_type->count(); ++t) {
    const int32_t id = lst_type->item(t)->data(Qt::UserRole).toInt();
    for (QListWidgetItem*& r : regels) {
      auto* rij = static_cast<u_lok::TLokRij*>(DataVan(r));
      // The locomotive is looked up among the active ones first, because TreintypeVan reads its
      // fields and the line may be outdated.
      if (r && rij && mdi_ && std::find(mdi_->LokRijen.begin(), mdi_->LokRijen.end(), rij) != mdi_->LokRijen.end() &&
          TreintypeVan(*rij) == id) {
        nieuw.push_back(r);
        // An emptied place is not used again, and what is left over afterwards consists of exactly
        // the lines without a matching type.
        r = nullptr;
      }
    }
  }
  // The remaining lines go to the end in their old order; they were taken out of the list and
  // would otherwise be lost.
  for (QListWidgetItem* r : regels)
    if (r) nieuw.push_back(r);
  for (QListWidgetItem* r : nieuw) lst_lokos->addItem(r);
  if (lst_lokos->count()) lst_lokos->setCurrentRow(0);
  if (nieuw != oud) Gewijzigd();
}

// Applies the draft: the order of types, the order of locomotives and the kind of priority. The
// settings are written only when they differ from the current value, and without an ini file they
// change in memory alone.
void Tf_volg::Verwerk() {
  if (!mdi_) return;
  but_oke->setEnabled(false);
  // Stays empty when sorting by type is off; otherwise it lists the type ids as shown, such as
  // "5,2,1".
  std::string volgorde;
  if (chk_sortoptype->isChecked())
    for (int i = 0; i < lst_type->count(); ++i)
      volgorde += (volgorde.empty() ? "" : ",") + std::to_string(lst_type->item(i)->data(Qt::UserRole).toInt());
  if (volgorde != u_varia::VoorrangTreintype) {
    u_varia::VoorrangTreintype = volgorde;
    if (u_varia::IniFile) u_varia::IniFile->WriteString("voorrang", "treintype", volgorde);
  }
  // The lines whose locomotive is still active, in their order; a line of
  // a locomotive that went is no place in the new order.
  std::vector<u_lok::TLokRij*> aanwezig;
  for (int i = 0; i < lst_lokos->count(); ++i)
    if (u_lok::TLokRij* rij = LokVan(lst_lokos, i)) aanwezig.push_back(rij);
  auto& lokken = mdi_->LokRijen;
  // Rearranges LokRijen in place. With A B C D in the main window and C, A, B in this list, C
  // moves from place 2 to 0, after which A and B are already right and D, which has no line here,
  // stays behind them.
  for (size_t i = 0; i < aanwezig.size() && i < lokken.size(); ++i) {
    const auto it = std::find(lokken.begin(), lokken.end(), aanwezig[i]);
    if (it == lokken.end()) continue;
    const size_t plaats = static_cast<size_t>(it - lokken.begin());
    if (plaats == i) continue;
    lokken.erase(it);
    // The iterator is no longer valid after the erase, so the pointer comes from aanwezig. The
    // places before i are already final, so the line came from further on and i is still the right
    // place.
    lokken.insert(lokken.begin() + static_cast<std::ptrdiff_t>(i), aanwezig[i]);
  }
  // The same numbers as the order of the radio buttons in Vernieuw; 1, the list, is also the
  // outcome when no button is checked.
  const uint8_t type = rbt_voorrandom->isChecked() ? 0 : rbt_voorafst->isChecked() ? 2 : rbt_voortijd->isChecked() ? 3 : 1;
  if (type != u_varia::VoorrangType) {
    u_varia::VoorrangType = type;
    if (u_varia::IniFile) u_varia::IniFile->WriteInteger("Voorrang", "type", type);
  }
}

void Tf_volg::but_clearvoorallClick() {
  if (!mdi_) return;
  // Takes the first one each time instead of walking through the list, so the loop stays valid if
  // the report changes it. The locomotive is out of the list before its report is made.
  while (!mdi_->VerhoogdeVoorrang.empty()) {
    u_lok::TLokRij* rij = mdi_->VerhoogdeVoorrang.front();
    mdi_->VerhoogdeVoorrang.erase(mdi_->VerhoogdeVoorrang.begin());
    if (rij) mdi_->Model().MaakVoorrangMelding(rij, "handmatig uit");
  }
  VulVoorrangLijst();
}

void Tf_volg::but_clearvoorClick() {
  const int regel = lst_voorrang->currentRow();
  u_lok::TLokRij* rij = LokVan(lst_voorrang, regel);
  // The line is outdated, as its locomotive no longer has raised priority; refreshing the list is
  // all there is to do.
  if (!rij) {
    VulVoorrangLijst();
    return;
  }
  auto& lijst = mdi_->VerhoogdeVoorrang;
  // The find cannot miss, since LokVan has just found this locomotive in the same list.
  lijst.erase(std::find(lijst.begin(), lijst.end(), rij));
  mdi_->Model().MaakVoorrangMelding(rij, "handmatig uit");
  lst_voorrang->setCurrentRow(-1);
  VulVoorrangLijst();
  // Selects the line that took the place of the removed one, or the last line: after removing row
  // 2 of three, min(2, 1) gives row 1. The user can thus clear several in a row.
  if (lst_voorrang->count()) lst_voorrang->setCurrentRow(std::min(regel, lst_voorrang->count() - 1));
}

// The refresh follows in either case and selects the same locomotive again at its new row, or
// drops an outdated line.
void Tf_volg::but_verhoogvoorrangClick() {
  if (u_lok::TLokRij* rij = LokVan(lst_voorrang, lst_voorrang->currentRow()))
    mdi_->LokRijenDeel().ZetVerhoogdeVoorrang(rij, true);
  VulVoorrangLijst();
}

// The base class goes first, so that the choice to cancel, which sets Geen, has the last word. Yes
// applies the draft before closing; no closes and lets the draft go.
void Tf_volg::FormClose(u_f_child::TSluitActie& Actie) {
  Tf_child::FormClose(Actie);
  if (!but_oke->isEnabled()) return;
  const int antwoord = platform::Bericht(
      "De wijzigingen in voorrangsregeling zijn nog niet bijgewerkt. Wil jij deze nu alsnog bijwerken?",
      platform::BerichtSoort::Waarschuwing, platform::mbYesNoCancel);
  if (antwoord == platform::mrYes)
    Verwerk();
  else if (antwoord == platform::mrCancel)
    Actie = u_f_child::TSluitActie::Geen;
}

}  // namespace u_f_volg

/*
 * Keeps one record list, one current record and one edit state in step for a maintenance window.
 * ZetLijst takes the list and VulLijst turns it into lines that each carry a record pointer;
 * selecting a line sets HuidigRecord and calls ToonGegevens. Menu items, buttons and double clicks
 * end in ZetStatus, which runs the matching hook, settles on a resting state and then updates the
 * list, menus, fields and focus from Status. Closing and hiding pass through SluitControle, which
 * asks about an unfinished edit. A list must have been given before the window agrees to close,
 * because FormClose refuses while Gereed is false.
 */
#include "u_f_childini.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPalette>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>

#include "ansi.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_varia.h"

namespace u_f_childini {

using u_f_child::TSluitActie;

namespace {

// Works byte by byte in the current C locale. The cast to unsigned char is needed because
// std::tolower is undefined for negative values, which a plain char above 127 may have.
std::string KleineLetters(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Text of blanks alone gives an empty string. For " ab " b is 1 and e is 2, so the result is the 2
// characters from position 1.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Ends in a space because the callers append a second sentence to it.
constexpr const char* kNietVerbonden = "Niet alle netwerk databases zijn verbonden met de server. ";

// A widget without the property gives 0, a value that ZetInvoerVeldenOpTag leaves alone.
int TagVan(const QObject* o) {
  QVariant v = o->property("Tag");
  return v.isValid() ? v.toInt() : 0;
}

// The page control of the edit pane: at least 289 pixels wide, and as wide
// as the controls of its pages need, so that no caption is cut; the record
// list takes the rest of the window.
class TBewerkPaneel : public QTabWidget {
 public:
  using QTabWidget::QTabWidget;
  // Changed by ZetPaneelBreedte; after a change the layout has to be told to ask for the size
  // hints again.
  int MinimaleBreedte = 289;
  // The largest of three widths wins: if the pages need 250 and the tab bar 310, the result is
  // 312, above the floor of 289.
  QSize minimumSizeHint() const override {
    QSize s = QTabWidget::minimumSizeHint();
    // Every tab in view: none stands half behind the scroll arrows.
    s.setWidth(std::max({s.width(), MinimaleBreedte, tabBar()->sizeHint().width() + 2}));
    return s;
  }
  // Keeps the preferred width from falling below the minimum computed above.
  QSize sizeHint() const override {
    QSize s = QTabWidget::sizeHint();
    s.setWidth(std::max(s.width(), minimumSizeHint().width()));
    return s;
  }
};

}  // namespace

// Builds the controls first, then sets the starting values with FormCreate and last derives the
// menu state, since ZetMenus reads both the controls and those values.
Tf_childini::Tf_childini(QMdiArea* Area) : Tf_child(Area) {
  setWindowTitle(platform::NaarQString("basis MDI-data"));
  auto* hoofd = new QHBoxLayout(this);
  hoofd->setContentsMargins(0, 0, 0, 0);
  hoofd->setSpacing(0);

  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  auto* links = new QVBoxLayout(Panel1);
  links->setContentsMargins(0, 0, 0, 0);
  links->setSpacing(0);
  HeaderControl1 = new QLabel(platform::NaarQString("Omschrijving"), Panel1);
  HeaderControl1->setObjectName("HeaderControl1");
  HeaderControl1->setFrameShape(QFrame::StyledPanel);
  lst_records = new QListWidget(Panel1);
  lst_records->setObjectName("lst_records");
  lst_records->setUniformItemSizes(true);
  pan_child2 = new QWidget(Panel1);
  pan_child2->setObjectName("pan_child2");
  pan_child2->setFixedHeight(26);
  // The right-hand buttons are placed by hand, so the window must see the resize events of this
  // strip; eventFilter passes them to pan_child2Resize.
  pan_child2->installEventFilter(this);
  links->addWidget(HeaderControl1);
  links->addWidget(lst_records, 1);
  links->addWidget(pan_child2);

  PageControl1 = new TBewerkPaneel(this);
  PageControl1->setObjectName("PageControl1");
  PageControl1->setFocusPolicy(Qt::NoFocus);
  tab_algemeen = new QWidget(PageControl1);
  tab_algemeen->setObjectName("tab_algemeen");
  PageControl1->addTab(tab_algemeen, platform::NaarQString("Stamgegevens"));

  hoofd->addWidget(Panel1, 1);
  hoofd->addWidget(PageControl1);

  m_edit = new QMenu(platform::NaarQString("&Bewerken"), this);
  m_edit->setObjectName("m_edit");
  // The action is passed by reference so that the member is filled here. The click handler
  // captures a copy of the pointer, so it does not depend on the parameter after the lambda
  // returns.
  auto item = [this](QAction*& a, const char* naam, const char* tekst, const QKeySequence& toets) {
    a = m_edit->addAction(platform::NaarQString(tekst));
    a->setObjectName(naam);
    a->setShortcut(toets);
    // Limits the key to this window and its children, so that several open windows can use the
    // same keys without making them ambiguous.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);  // the keys work while the window has the focus
    connect(a, &QAction::triggered, this, [this, a] { MenuOHStatusClick(a); });
  };
  item(me_edit, "me_edit", "&Wijzigen", QKeySequence(Qt::Key_F2));
  item(me_noke, "me_noke", "&Niet verwerken", QKeySequence(Qt::Key_F3));
  item(me_oke, "me_oke", "&Verwerken", QKeySequence(Qt::Key_F4));
  m_edit->addSeparator();
  item(me_kopie, "me_kopie", "Kopieer record", QKeySequence(Qt::ALT | Qt::Key_Backspace));
  item(me_new, "me_new", "N&ieuw record", QKeySequence(Qt::CTRL | Qt::Key_Insert));
  item(me_del, "me_del", "Verwij&der record", QKeySequence(Qt::CTRL | Qt::Key_Delete));

  // Each button shows its picture: from the desktop's icon theme, else the
  // style's own; its caption stays as the tooltip.
  auto knop = [this](QToolButton*& b, const char* naam, const char* hint, int x, const char* thema,
                     QStyle::StandardPixmap standaard) {
    b = new QToolButton(pan_child2);
    b->setObjectName(naam);
    b->setToolTip(platform::NaarQString(hint));
    b->setIcon(QIcon::fromTheme(QString::fromLatin1(thema), style()->standardIcon(standaard)));
    b->setIconSize(QSize(16, 16));
    b->setGeometry(x, 1, 24, 24);
    connect(b, &QToolButton::clicked, this, [this, b] { MenuOHStatusClick(b); });
  };
  knop(tbb_edit, "tbb_edit", "Wijzig record (F2)", 4, "document-edit", QStyle::SP_FileDialogDetailedView);
  knop(tbb_oke, "tbb_oke", "Wijziging oke (F4)", 30, "dialog-ok-apply", QStyle::SP_DialogApplyButton);
  knop(tbb_noke, "tbb_noke", "Annuleer wijziging(en) (F3)", 56, "dialog-cancel", QStyle::SP_DialogCancelButton);
  // The x of 0 for this button and the next two is provisional: pan_child2Resize places them from
  // the right edge of the strip.
  knop(tbb_kopie, "tbb_kopie", "Kopieer record (ALT+BACKSPACE)", 0, "edit-copy", QStyle::SP_FileLinkIcon);
  knop(tbb_new, "tbb_new", "Nieuw record (CTRL+INSERT)", 0, "document-new", QStyle::SP_FileIcon);
  knop(tbb_del, "tbb_del", "Verwijder record (CTRL+DELETE)", 0, "edit-delete", QStyle::SP_TrashIcon);

  // A click that also moves the current row reaches lst_recordsClick through both connections.
  // That only loads the same record again, while the click signal alone covers a click on the line
  // that is already current.
  connect(lst_records, &QListWidget::itemClicked, this, [this] { lst_recordsClick(); });
  connect(lst_records, &QListWidget::currentRowChanged, this, [this] { lst_recordsClick(); });
  connect(lst_records, &QListWidget::itemDoubleClicked, this, [this] { lst_recordsDblClick(); });
  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });

  // Virtual dispatch inside a constructor does not reach an override of a derived class; the
  // qualified name makes plain that this version runs.
  Tf_childini::FormCreate();
  ZetMenus();
}

Tf_childini::~Tf_childini() = default;

void Tf_childini::ZetPaneelBreedte(int Breedte) {
  // The cast relies on the constructor having made PageControl1 a TBewerkPaneel, so that pointer
  // must not be replaced by another kind of tab widget.
  static_cast<TBewerkPaneel*>(PageControl1)->MinimaleBreedte = Breedte;
  PageControl1->updateGeometry();
}

// ---- Creation, showing, closing ----

void Tf_childini::FormCreate() {
  // The base's initial values were set by its own constructor.
  Gereed = false;
  TabelNaam.clear();
  ToevoegenToegestaan = true;
  VerwijderenToegestaan = false;
  NieuwAlsNietGevonden = false;
  // -1 stands for "not a copy"; ZetStatus holds a real number here only while the copy is shown
  // for the first time.
  KopieVanNummer = -1;
  VrijgevenBijSluiten = true;
  Getoond = true;
  HuidigRecord = nullptr;
  // PageControl1Change recomputes HelpContext from this base at each page change, so a later
  // change to HelpContext alone is lost there.
  BasisHelpContext = HelpContext;
  AantalInKop = true;
  VanNetwerk = false;
  HerbouwBijSluiten = false;
  if (PageControl1) PageControl1->setCurrentWidget(tab_algemeen);
}

void Tf_childini::FormShow() {
  Tf_child::FormShow();
  ZetStatus(kStatusBladeren);
  // Without a list there is nothing to show yet; ZetLijst then makes this call itself once the
  // list arrives.
  if (VrijgevenBijSluiten && Records) ActieToonWindow();
}

void Tf_childini::FormClose(TSluitActie& Actie) {
  // Until ZetLijst has finished, a close request is answered with a beep and dropped.
  if (!Gereed) {
    QApplication::beep();
    Actie = TSluitActie::Geen;
    return;
  }
  Tf_child::FormClose(Actie);
  // Runs after the inherited FormClose, so its answer decides what happens to the window.
  SluitControle(Actie);
  // A window that is kept is hidden instead of freed. ToonWindow calls SluitControle again, which
  // asks nothing once the state is back to browsing.
  if (!VrijgevenBijSluiten && Actie == TSluitActie::Vrijgeven) {
    Actie = TSluitActie::Geen;
    ToonWindow(false);
  }
  u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi;
  // Geen alone could also mean that the user refused to close; only together with a cleared
  // Getoond does it mean hidden.
  bool verborgen = !Getoond && Actie == TSluitActie::Geen;
  bool vrij = VrijgevenBijSluiten && Actie == TSluitActie::Vrijgeven;
  // The confirmation stands last in the condition, so the user is asked only when every other test
  // has passed. A window that called VerbiedAnnuleren since it was shown skips it, because
  // MagAnnuleren is then false.
  if (mdi && HerbouwBijSluiten && TabelGewijzigd && MagAnnuleren && (verborgen || vrij) &&
      !(mdi->ma_centrale && mdi->ma_centrale->isChecked()) && mdi->BevestigBaanWijziging()) {
    // The hide is processed at once, so the window leaves the screen before the main window is
    // told of the change.
    Kader()->hide();
    QApplication::processEvents();
    mdi->MeldBaanoverzichtGewijzigd(true);
  }
}

void Tf_childini::FormDestroy() {
  // The main window is updated before the inherited destruction runs.
  ActieVerbergWindow();
  Tf_child::FormDestroy();
}

void Tf_childini::SluitControle(TSluitActie& Actie) {
  u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi;
  // Nothing is asked when no edit is open, or while the main window switches database; in the
  // second case an open edit is left as it is.
  if (Status == kStatusBladeren || (mdi && mdi->WisseltDatabase)) {
    Actie = TSluitActie::Vrijgeven;
    return;
  }
  std::string vraag = platform::NaarAnsi(windowTitle()) +
                      "\n\nEr worden nog gegevens onderhouden. Deze zijn niet verwerkt\n"
                      "Moeten deze nu alsnog worden weggeschreven?";
  // Without MagAnnuleren the user has to choose between storing and dropping, so Cancel is not
  // offered.
  unsigned knoppen = MagAnnuleren ? platform::mbYesNoCancel : platform::mbYesNo;
  int antwoord = platform::Bericht(vraag, platform::BerichtSoort::Bevestiging, knoppen);
  if (antwoord == platform::mrYes) {
    ZetStatus(kStatusVerwerken);
    Actie = TSluitActie::Vrijgeven;
  } else if (antwoord == platform::mrNo) {
    ZetStatus(kStatusAnnuleren);
    Actie = TSluitActie::Vrijgeven;
  } else if (MagAnnuleren) {
    // Cancel keeps the window open with the edit untouched.
    Actie = TSluitActie::Geen;
  } else {
    // Only Yes and No were offered here, so any other result counts as No.
    ZetStatus(kStatusAnnuleren);
    Actie = TSluitActie::Vrijgeven;
  }
}

// ---- The record list ----

void Tf_childini::ZetLijst(std::unique_ptr<TRecordLijst> Lijst) {
  // The window owns the wrapper from here on and the previous one is destroyed. The old lines
  // still carry record pointers until VulLijst clears them, so the refill has to follow directly.
  Records = std::move(Lijst);
  ExportPositie = 0;
  VulLijst();
  NaZetLijst();
  // ActieToonWindow fills the list a second time, after NaZetLijst has run.
  if (VrijgevenBijSluiten) ActieToonWindow();
  // Set last, so that closing is refused until the list is in place.
  Gereed = true;
}

// Signals are blocked while lines are removed and added, since each change of the current row
// would otherwise load a record. One explicit call to lst_recordsClick then loads the first line.
void Tf_childini::VulLijst() {
  {
    QSignalBlocker stil(lst_records);
    lst_records->clear();
  }
  if (Records) {
    VoorVullenLijst();
    {
      QSignalBlocker stil(lst_records);
      for (int i = 0; i < Records->Count(); ++i) {
        auto* regel = new QListWidgetItem(platform::NaarQString(Records->Tekst(i)));
        // The pointer travels as an integer inside the QVariant and is cast back wherever a line
        // is read. The line does not own the record.
        regel->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(Records->Record(i))));
        lst_records->addItem(regel);
      }
      if (lst_records->count() > 0) lst_records->setCurrentRow(0);
    }
    if (lst_records->count() > 0) lst_recordsClick();
  }
  // ZetStatus returns early when the state does not change, so the state is cleared first to force
  // a full pass. An edit still open at this point is dropped without a question.
  Status = kStatusGeen;
  ZetStatus(kStatusBladeren);
  VernieuwKop();
  KleurRegels();
}

int Tf_childini::GeselecteerdeRegel() const { return lst_records->currentRow(); }

void Tf_childini::lst_recordsClick() {
  int i = GeselecteerdeRegel();
  // A hidden window has no current record, so Getoond must be set before lines are loaded.
  if (i >= 0 && lst_records->count() > 0 && Getoond)
    HuidigRecord = reinterpret_cast<void*>(lst_records->item(i)->data(Qt::UserRole).value<quintptr>());
  else
    HuidigRecord = nullptr;
  // Called for a missing record as well, so an override has to cope with HuidigRecord being null.
  ToonGegevens();
}

void Tf_childini::lst_recordsDblClick() {
  // This test only looks at the list; ZetStatus still asks MagWijzigen and may fall back to
  // browsing.
  if (IsWijzigenMogelijk()) ZetStatus(kStatusWijzigen);
}

int32_t Tf_childini::RecordNummer(const void* Record) const {
  // The null test matters because TTabelLijst::Nummer dereferences the pointer.
  return (Record && Records) ? Records->Nummer(Record) : 0;
}

// The old count is removed before a new one is added, so repeated calls do not stack. From "(12)
// Omschrijving" p is 3, the rest becomes "Omschrijving", and with 13 lines the result is "(13)
// Omschrijving". A caption must not itself begin with "(", because that part would be taken for a
// count.
void Tf_childini::VernieuwKop() {
  std::string tekst = platform::NaarAnsi(HeaderControl1->text());
  if (!tekst.empty() && tekst[0] == '(') {
    size_t p = tekst.find(')');
    tekst = p == std::string::npos ? std::string() : tekst.substr(p + 1);
    size_t b = tekst.find_first_not_of(' ');
    tekst = b == std::string::npos ? std::string() : tekst.substr(b);
  }
  if (u_varia::RecCount && AantalInKop) tekst = "(" + std::to_string(lst_records->count()) + ") " + tekst;
  HeaderControl1->setText(platform::NaarQString(Trim(tekst)));
}

void Tf_childini::KleurRegels() {
  for (int i = 0; i < lst_records->count(); ++i) {
    QListWidgetItem* regel = lst_records->item(i);
    bool metRecord = regel->data(Qt::UserRole).value<quintptr>() != 0;
    // IsRecordJuist receives the line number, not the record, so an override depends on the lines
    // and its records having the same order.
    bool fout = u_varia::MarkInactief && metRecord && !IsRecordJuist(i);
    // An empty QVariant removes the colour again, which restores the normal look once a record has
    // become valid.
    regel->setData(Qt::ForegroundRole, fout ? QVariant(QColor(Qt::white)) : QVariant());
    regel->setData(Qt::BackgroundRole, fout ? QVariant(QColor(Qt::red)) : QVariant());
  }
}

// Refreshes colours and count without refilling, so the selection and an open edit survive.
void Tf_childini::Vernieuw() {
  KleurRegels();
  lst_records->viewport()->update();
  VernieuwKop();
}

void Tf_childini::KleurCheckListbox(QListWidget* Box) {
  if (!Box) return;
  const bool bewerkt = (Status == kStatusWijzigen || Status == kStatusNieuw) && Box->property("Tag").toInt() == 1;
  QPalette kleuren = Box->palette();
  const QColor tekst = bewerkt ? QApplication::palette().color(QPalette::Active, QPalette::Text)
                               : QApplication::palette().color(QPalette::Disabled, QPalette::Text);
  // Active and Inactive get the same colour, so the text does not change when the window loses the
  // focus.
  kleuren.setColor(QPalette::Active, QPalette::Text, tekst);
  kleuren.setColor(QPalette::Inactive, QPalette::Text, tekst);
  Box->setPalette(kleuren);
  Box->clearSelection();
  Box->setCurrentRow(-1);
}

// ---- Showing and hiding ----

void Tf_childini::ActieToonWindow() {
  // Each showing starts afresh. VerbiedAnnuleren therefore has effect only when called after this
  // point, for instance from InitGegevens.
  TabelGewijzigd = false;
  MagAnnuleren = true;
  IsKopie = false;
  // Starts on the first visible page, since a window may have hidden its leading tabs.
  for (int i = 0; i < PageControl1->count(); ++i)
    if (PageControl1->isTabVisible(i)) {
      PageControl1->setCurrentIndex(i);
      break;
    }
  // Filled before InitGegevens, so that hook finds the lines present and the state at browsing.
  VulLijst();
  InitGegevens();
  if (u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi) {
    mdi->ToonToolbarOnderhouden(true);
    mdi->ZetNormaleCursor();
    mdi->ZetActiefWindow(this);
  }
}

void Tf_childini::ActieVerbergWindow() {
  u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi;
  if (!mdi) return;
  // The maintenance toolbar is shared, so it goes away only when no other window of this kind is
  // still shown.
  bool andereGetoond = false;
  if (mdi->MdiArea)
    for (QMdiSubWindow* sub : mdi->MdiArea->subWindowList()) {
      auto* ander = dynamic_cast<Tf_childini*>(sub->widget());
      if (ander && ander != this && ander->Getoond) andereGetoond = true;
    }
  if (!andereGetoond) mdi->ToonToolbarOnderhouden(false);
  // The active window is cleared before the next one is activated; after that the window that
  // really became active is reported, or null when there is none.
  mdi->ZetActiefWindow(nullptr);
  mdi->ActiveerVolgendWindow();
  QMdiSubWindow* actief = mdi->MdiArea ? mdi->MdiArea->activeSubWindow() : nullptr;
  mdi->ZetActiefWindow(actief ? actief->widget() : nullptr);
}

void Tf_childini::ToonWindow(bool Tonen) {
  QWidget* k = Kader();
  // A window already on view is only brought forward. Its list is not refilled, because that would
  // drop an open edit.
  if (Tonen && Getoond) {
    if (k->isMinimized()) k->showNormal();
    k->show();
    k->raise();
    if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->ZetNormaleCursor();
  } else if (Tonen) {
    // Set before ActieToonWindow, which loads the first line: lst_recordsClick gives no record
    // while Getoond is false.
    Getoond = true;
    me_edit->setEnabled(IsWijzigenMogelijk());
    k->showNormal();
    k->raise();
    ActieToonWindow();
  } else if (Getoond) {
    TSluitActie actie = TSluitActie::Vrijgeven;
    SluitControle(actie);
    // The user chose to go on editing, so the window stays as it is.
    if (actie != TSluitActie::Vrijgeven) return;
    k->hide();
    Getoond = false;
    ActieVerbergWindow();
    me_edit->setEnabled(false);
  }
}

// ---- The state machine ----

void Tf_childini::ZetStatus(uint8_t Nieuw) {
  // Recorded before the early return, so it reflects the last request even when that request
  // changes nothing.
  Geannuleerd = Nieuw == kStatusAnnuleren;
  if (Nieuw == Status || WordtVernietigd()) return;
  const uint8_t oud = Status;
  switch (Nieuw) {
    case kStatusAnnuleren:
      // Cancelling a new record removes it. Status is still kStatusNieuw then, which keeps
      // VerwijderRecord from counting it as a change. Cancelling an edit only shows the record
      // again.
      if (oud == kStatusNieuw)
        VerwijderRecord();
      else
        ToonGegevens();
      Nieuw = kStatusBladeren;
      break;
    case kStatusVerwerken: {
      // Taking the focus away lets the field being typed in finish its input before VerwerkRecord
      // reads the values.
      if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f)) f->clearFocus();
      // A check that fails reports its field and returns without the
      // inherited VerwerkRecord: the commit is aborted, the state stays.
      verwerkt_ = false;
      VerwerkRecord();
      if (!verwerkt_) return;
      Nieuw = kStatusBladeren;
      break;
    }
    case kStatusVerwijderen:
      // MagVerwijderen is asked first, so a refused deletion does not lead to a question. Whatever
      // the outcome, the window returns to browsing.
      if (MagVerwijderen() &&
          platform::Bericht("Record verwijderen", platform::BerichtSoort::Bevestiging, platform::mbYesNo) ==
              platform::mrYes)
        VerwijderRecord();
      Nieuw = kStatusBladeren;
      break;
    default: break;
  }
  if (Nieuw == kStatusWijzigen && !MagWijzigen()) Nieuw = kStatusBladeren;
  Status = Nieuw;
  // Cleared on leaving browsing rather than on returning to it, so IsKopie can still be read after
  // the copy has been committed.
  if (Nieuw != kStatusBladeren) IsKopie = false;
  if (Nieuw == kStatusNieuw || Nieuw == kStatusKopie) {
    // Status already holds the new or copy request when the hook runs. A null result, or a refusal
    // by MagWijzigen, leads back to browsing below.
    void* rec = MagWijzigen() ? InsertRecord(Nieuw) : nullptr;
    if (rec) {
      if (Nieuw == kStatusKopie && HuidigRecord) {
        // The source number must be read before HuidigRecord is replaced by the new record.
        KopieVanNummer = RecordNummer(HuidigRecord);
        IsKopie = true;
      } else {
        KopieVanNummer = -1;
      }
      Status = kStatusNieuw;
      HuidigRecord = rec;
      {
        // The new line goes on top without text; VerwerkRecord later gives it its text and its
        // place. Signals are blocked so that ToonGegevens runs once, with the new record already
        // current.
        QSignalBlocker stil(lst_records);
        auto* regel = new QListWidgetItem(QString());
        regel->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(rec)));
        lst_records->insertItem(0, regel);
        lst_records->setCurrentRow(0);
      }
      ToonGegevens();
      KopieVanNummer = -1;
      PageControl1->setCurrentWidget(tab_algemeen);
    } else {
      Status = kStatusBladeren;
    }
  }
  // Locked outside browsing, so the user cannot move to another record in the middle of an edit.
  lst_records->setEnabled(Status == kStatusBladeren);
  ZetMenus();
  // The first pass after a refill uses the base rule directly; an override of ZetInvoerVelden is
  // called only on later passes.
  if (oud == kStatusGeen)
    ZetInvoerVeldenOpTag();
  else
    ZetInvoerVelden();
  // The focus stays where it is when the request ended in the state it started from.
  if (Status != oud) {
    ZetFocus();
    ZetEersteFocus();
  }
  if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->ZetActiefWindow(this);
}

// Menu item and button of the same action share one branch; an unknown sender is ignored.
void Tf_childini::MenuOHStatusClick(QObject* Sender) {
  uint8_t nieuw;
  if (Sender == me_edit || Sender == tbb_edit)
    nieuw = kStatusWijzigen;
  else if (Sender == me_oke || Sender == tbb_oke)
    nieuw = kStatusVerwerken;
  else if (Sender == me_noke || Sender == tbb_noke)
    nieuw = kStatusAnnuleren;
  else if (Sender == me_new || Sender == tbb_new)
    nieuw = kStatusNieuw;
  else if (Sender == me_kopie || Sender == tbb_kopie)
    nieuw = kStatusKopie;
  else if (Sender == me_del || Sender == tbb_del)
    nieuw = kStatusVerwijderen;
  else
    return;
  ZetStatus(nieuw);
}

// Derives everything from Status, the permissions and the line count. Browsing an empty list with
// adding allowed leaves only me_new enabled, unless an override of IsWijzigenMogelijk says
// otherwise.
void Tf_childini::ZetMenus() {
  const bool bladeren = Status == kStatusBladeren;
  const bool leeg = lst_records->count() == 0;
  me_edit->setEnabled(bladeren && IsWijzigenMogelijk());
  me_oke->setEnabled(!bladeren);
  me_noke->setEnabled(!bladeren);
  me_kopie->setEnabled(bladeren && ToevoegenToegestaan && !leeg);
  me_new->setEnabled(bladeren && ToevoegenToegestaan);
  me_del->setEnabled(bladeren && (ToevoegenToegestaan || VerwijderenToegestaan) && !leeg);
  const std::pair<QToolButton*, QAction*> paren[] = {{tbb_edit, me_edit}, {tbb_oke, me_oke},
                                                     {tbb_noke, me_noke}, {tbb_kopie, me_kopie},
                                                     {tbb_new, me_new},   {tbb_del, me_del}};
  // The buttons copy the state of their menu items, so the two cannot disagree.
  for (const auto& [knop, item] : paren) knop->setEnabled(item->isEnabled());
}

void Tf_childini::ZetInvoerVelden() { ZetInvoerVeldenOpTag(); }

void Tf_childini::ZetInvoerVeldenOpTag() {
  const bool bewerken = Status != kStatusBladeren;
  // The search covers nested children too, so controls on pages added by a derived window are
  // found. Controls with another tag, or none, keep their state.
  for (QWidget* w : findChildren<QWidget*>()) {
    if (qobject_cast<QMenu*>(w)) continue;
    int tag = TagVan(w);
    if (tag == 1 || tag == 2) w->setEnabled(bewerken && tag == 1);
  }
}

void Tf_childini::ZetFocus() {
  // Handles only the states without editing; ZetStatus calls ZetEersteFocus afterwards, which
  // picks the field during an edit and so has the last word over an override.
  if (Status != kStatusWijzigen && Status != kStatusNieuw && lst_records->isVisible() &&
      lst_records->isEnabled())
    lst_records->setFocus();
}

void Tf_childini::ZetEersteFocus() {
  if (Status != kStatusWijzigen && Status != kStatusNieuw) {
    if (lst_records->isVisible() && lst_records->isEnabled()) lst_records->setFocus();
    return;
  }
  QWidget* pagina = PageControl1->currentWidget();
  if (!pagina) return;
  // The tab order of the page: follow the focus chain from the page on.
  QWidget* w = pagina->nextInFocusChain();
  // The focus chain is a ring through the whole window, so the walk ends when it is back at the
  // page; the count is a further bound. Widgets outside the page are passed over.
  for (int n = 0; w && w != pagina && n < 10000; ++n, w = w->nextInFocusChain()) {
    if (!pagina->isAncestorOf(w)) continue;
    // isVisibleTo tests visibility relative to this window, so a field also qualifies while the
    // window itself is not yet on screen.
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->parentWidget() &&
        w->parentWidget()->isEnabled() && w->isVisibleTo(this)) {
      w->setFocus();
      return;
    }
  }
}

// ---- The base operations ----

void Tf_childini::RecordGewijzigd() {
  // FormClose reads this flag to decide whether the changes must be reported.
  TabelGewijzigd = true;
  VernieuwKop();
}

int Tf_childini::GeefAantalRecords() { return lst_records->count(); }

void* Tf_childini::GeefVolgendExportRecord() {
  // ExportPositie is a cursor over the lines that StartExport puts back to 0; null marks the end.
  if (ExportPositie < 0 || ExportPositie >= lst_records->count()) return nullptr;
  void* r = reinterpret_cast<void*>(lst_records->item(ExportPositie)->data(Qt::UserRole).value<quintptr>());
  ++ExportPositie;
  return r;
}

bool Tf_childini::IsWijzigenMogelijk() { return lst_records->count() > 0; }

void Tf_childini::VerwerkRecord() {
  // Tells ZetStatus that the commit went through. An override must have filled RegelTekst before
  // it calls this, because the line text is taken from it.
  verwerkt_ = true;
  int i = GeselecteerdeRegel();
  QSignalBlocker stil(lst_records);
  if (i >= 0) {
    QListWidgetItem* regel = lst_records->item(i);
    if (platform::NaarAnsi(regel->text()) != RegelTekst) regel->setText(platform::NaarQString(RegelTekst));
    int plaats = Records && HuidigRecord ? Records->IndexOf(HuidigRecord) : -1;
    if (plaats >= 0 && plaats < lst_records->count() && plaats != i) {
      QListWidgetItem* weg = lst_records->takeItem(i);
      lst_records->insertItem(plaats, weg);
      lst_records->setCurrentRow(plaats);
    }
  }
  RecordGewijzigd();
  KleurRegels();
}

void Tf_childini::VerwijderRecord() {
  int i = GeselecteerdeRegel();
  if (i >= 0) {
    {
      QSignalBlocker stil(lst_records);
      delete lst_records->takeItem(i);
      if (lst_records->count() > 0) lst_records->setCurrentRow(std::min(i, lst_records->count() - 1));
    }
    // Loads the newly selected record, or sets HuidigRecord to null when the list has become
    // empty.
    lst_recordsClick();
  }
  // A new record that is cancelled was not yet committed, so the table does not count as changed.
  if (Status != kStatusNieuw) RecordGewijzigd();
}

// ---- Further operations ----

void Tf_childini::ZoekRecord(int32_t Nummer) {
  // An open edit is not interrupted; the user only gets a message.
  if (Status == kStatusWijzigen || Status == kStatusNieuw) {
    if (TabelNaam.empty()) {
      std::string naam = KleineLetters(platform::NaarAnsi(windowTitle()));
      // Takes the noun from the window title by cutting leading words until "onderhouden " is
      // gone: "onderhouden wissel" becomes "wissel". The match contains a space, so each pass
      // shortens the text and the loop ends.
      while (naam.find("onderhouden ") != std::string::npos) {
        size_t p = naam.find(' ');
        naam = p == std::string::npos ? std::string() : naam.substr(p + 1);
      }
      TabelNaam = naam;
    }
    if (HuidigRecord && Nummer == RecordNummer(HuidigRecord))
      platform::ToonMelding("Deze gegevens worden al onderhouden!");
    else
      platform::ToonMelding("Er wordt al een andere " + TabelNaam + " onderhouden!");
    return;
  }
  for (int i = 0; i < lst_records->count(); ++i) {
    auto* r = reinterpret_cast<void*>(lst_records->item(i)->data(Qt::UserRole).value<quintptr>());
    if (!r || RecordNummer(r) != Nummer) continue;
    ToonWindow(true);
    lst_records->setUpdatesEnabled(false);
    {
      QSignalBlocker stil(lst_records);
      lst_records->setCurrentRow(i);
    }
    lst_recordsClick();
    // Starts editing the record found, under the same conditions as a double click.
    lst_recordsDblClick();
    lst_records->setUpdatesEnabled(true);
    if (Kader()->isMinimized()) Kader()->showNormal();
    Kader()->raise();
    NaZoekRecord();
    return;
  }
  if (NieuwAlsNietGevonden) {
    ToonWindow(true);
    if (Kader()->isMinimized()) Kader()->showNormal();
    Kader()->raise();
    // Comes after ToonWindow, since the refill of a hidden window sets the state back to browsing.
    ZetStatus(kStatusNieuw);
  }
}

void Tf_childini::ToonFout(const std::string& Melding, QWidget* Control) {
  if (Control) {
    // The page that holds the control comes to the front.
    QWidget* w = Control;
    while (w && PageControl1->indexOf(w) < 0) w = w->parentWidget();
    // The page is switched before the focus is set, because a control on a hidden page cannot take
    // the focus directly.
    if (w) PageControl1->setCurrentWidget(w);
    if (Control->isEnabled()) Control->setFocus();
  }
  // An empty message only brings the control forward.
  if (!Melding.empty()) platform::Bericht(Melding, platform::BerichtSoort::Fout, platform::mbOK);
}

int32_t Tf_childini::GeefIdInBewerking() const {
  return (Status == kStatusWijzigen || Status == kStatusNieuw) ? RecordNummer(HuidigRecord) : 0;
}

void Tf_childini::ZetToevoegenToegestaan(bool Aan) {
  if (Aan == ToevoegenToegestaan) return;
  ToevoegenToegestaan = Aan;
  // The flag has no effect on the menu and buttons until they are computed again.
  ZetMenus();
}

bool Tf_childini::MagVerwijderenNetwerk() {
  u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi;
  // A missing main window counts as not connected. A record still being entered is exempt from the
  // refusal.
  bool verbonden = mdi && mdi->AlleDatabasesVerbonden;
  if (u_varia::NetwerkModus && Status != kStatusNieuw && !verbonden) {
    platform::ToonMelding(std::string(kNietVerbonden) + "Verwijderen van een record is niet toegestaan!");
    return false;
  }
  return true;
}

// Outside network mode, or with all databases connected, everything passes. Otherwise a new record
// is refused outright, and an existing one only where the value differs: "A1" to "A1" passes, "A1"
// to "A2" gives the message naming the field.
bool Tf_childini::MagWijzigenNetwerk(const std::string& Oud, const std::string& Nieuw, const std::string& Veld) {
  u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi;
  if (!u_varia::NetwerkModus || (mdi && mdi->AlleDatabasesVerbonden)) return true;
  if (Status == kStatusNieuw) {
    platform::ToonMelding(std::string(kNietVerbonden) + "Toevoegen van een nieuw record is niet toegestaan!");
    return false;
  }
  if (Oud != Nieuw) {
    platform::ToonMelding(std::string(kNietVerbonden) + "Wijzigen van \"" + Veld + "\" is niet toegestaan!");
    return false;
  }
  return true;
}


void Tf_childini::PageControl1Change() {
  int pagina = PageControl1->currentIndex();
  if (pagina < 0) return;
  // Each page has its own block of 100: page 2 on a base of 4000 gives 4200. The first page keeps
  // the base itself and is not registered with the main window.
  HelpContext = pagina * 100 + BasisHelpContext;
  if (pagina >= 1 && u_f_mdi::f_mdi) u_f_mdi::f_mdi->VoegHelpContextToe(HelpContext);
}

void Tf_childini::pan_child2Resize() {
  const int breedte = pan_child2->width();
  // The order matters, since each button is placed against the new position of the one before. In
  // a strip of 300 with buttons 24 wide they land at 272, 244 and 216.
  tbb_del->move(breedte - 4 - tbb_del->width(), tbb_del->y());
  tbb_new->move(tbb_del->x() - 4 - tbb_new->width(), tbb_new->y());
  tbb_kopie->move(tbb_new->x() - 4 - tbb_kopie->width(), tbb_kopie->y());
}

bool Tf_childini::eventFilter(QObject* o, QEvent* e) {
  // The resize is only observed; the event still goes to the inherited filter, whose answer is
  // returned.
  if (o == pan_child2 && e->type() == QEvent::Resize) pan_child2Resize();
  return Tf_child::eventFilter(o, e);
}

}  // namespace u_f_childini

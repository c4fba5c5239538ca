/*
 * Lets the operator fill a line edit with a path by typing, by a dialog or, for edits set up by
 * MaakBladerbaar, by a drop. The widget and MaakBladerbaar share KiesBestand for choosing a file,
 * and DialoogStart decides where a dialog opens, using one start-folder function kept for the
 * whole program. Text passes through NaarQString and NaarAnsi where std::string meets Qt. An empty
 * result means that nothing was chosen, and the edit then keeps its text.
 */
#include "filenameedit.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QUrl>

#include <memory>

#include "ansi.h"

namespace platform {

TFilenameEdit::TFilenameEdit(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), knop_(new QToolButton(this)) {
  auto* indeling = new QHBoxLayout(this);
  indeling->setContentsMargins(0, 0, 0, 0);
  indeling->setSpacing(2);
  indeling->addWidget(edit_, 1);
  indeling->addWidget(knop_);
  knop_->setText(QStringLiteral("..."));
  // A click on the button leaves the keyboard focus where it was.
  knop_->setFocusPolicy(Qt::NoFocus);
  connect(knop_, &QToolButton::clicked, this, &TFilenameEdit::Bladeren);
  // textChanged also fires for setText, so SetFileName and Bladeren report Gewijzigd too when the
  // text really differs.
  connect(edit_, &QLineEdit::textChanged, this, &TFilenameEdit::Gewijzigd);
  setFocusProxy(edit_);
}

std::string TFilenameEdit::FileName() const { return NaarAnsi(edit_->text()); }

void TFilenameEdit::SetFileName(const std::string& naam) { edit_->setText(NaarQString(naam)); }

// "Geluid|*.wav;*.mp3" becomes "Geluid (*.wav *.mp3)", the form QFileDialog expects. Pairs without
// masks still yield an entry, which keeps the numbering of FilterIndex intact.
QStringList TFilenameEdit::NaamFilters(const std::string& filter) {
  const QStringList delen = NaarQString(filter).split(QLatin1Char('|'));
  QStringList filters;
  // The bound i + 1 drops a last description that has no mask part.
  for (qsizetype i = 0; i + 1 < delen.size(); i += 2) {
    QStringList maskers = delen[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& m : maskers) m = m.trimmed();
    // The two-argument arg fills both places in one pass, so a "%2" inside a description is not
    // replaced.
    filters << QStringLiteral("%1 (%2)").arg(delen[i].trimmed(), maskers.join(QLatin1Char(' ')));
  }
  return filters;
}

namespace {
std::function<QString()>& StartMap() {
  static std::function<QString()> map;
  return map;
}
}  // namespace

void ZetDialoogStartMap(std::function<QString()> Map) { StartMap() = std::move(Map); }

QString DialoogStart(const QString& Huidig) {
  if (!Huidig.isEmpty() && QFileInfo(Huidig).isAbsolute()) return Huidig;
  // The function is called anew for each dialog, so the start folder can change between dialogs.
  // With "/data" as its result, "a.wav" becomes "/data/a.wav".
  const QString map = StartMap() ? StartMap()() : QString();
  if (map.isEmpty()) return Huidig;
  return Huidig.isEmpty() ? map : QDir(map).filePath(Huidig);
}

QString TFilenameEdit::KiesBestand(QWidget* Ouder, const QString& Huidig, const std::string& Filter,
                                   int& FilterIndex, const std::string& Titel) {
  const QStringList filters = NaamFilters(Filter);
  QFileDialog dialoog(Ouder, NaarQString(Titel));
  dialoog.setFileMode(QFileDialog::AnyFile);
  if (!filters.isEmpty()) dialoog.setNameFilters(filters);
  // FilterIndex counts from 1 and the list from 0; 0 or a number out of range leaves the dialog's
  // own choice.
  if (FilterIndex >= 1 && FilterIndex <= filters.size()) dialoog.selectNameFilter(filters[FilterIndex - 1]);
  const QString start = DialoogStart(Huidig);
  if (!Huidig.isEmpty()) {
    QFileInfo info(start);
    dialoog.setDirectory(info.absolutePath());
    dialoog.selectFile(info.fileName());
  } else if (!start.isEmpty()) {
    dialoog.setDirectory(start);
  }
  if (dialoog.exec() != QDialog::Accepted || dialoog.selectedFiles().isEmpty()) return {};
  // A filter that is not found gives -1 and leaves FilterIndex alone; with equal filters the first
  // one counts.
  const qsizetype gekozen = filters.indexOf(dialoog.selectedNameFilter());
  if (gekozen >= 0) FilterIndex = static_cast<int>(gekozen) + 1;
  return dialoog.selectedFiles().first();
}

void TFilenameEdit::Bladeren() {
  // Must come before the arguments are read: a directly connected slot can still change the
  // filter, its index or the title.
  Q_EMIT VoorDialoog();
  const QString gekozen = KiesBestand(this, edit_->text(), filter_, filterIndex_, DialogTitel);
  if (!gekozen.isEmpty()) edit_->setText(gekozen);
}

namespace {

// Takes the drops of a browse field: one local entry of the field's kind.
class TBladerDrop : public QObject {
 public:
  // The edit is the parent of this filter and deletes it, so edit_ needs no separate cleanup.
  TBladerDrop(QLineEdit* Edit, bool Map) : QObject(Edit), edit_(Edit), map_(Map) {}

  // Returns the absolute path, or empty to refuse: no single URL, not local, not existing, or a
  // folder where a file is wanted and the reverse.
  QString Pad(const QMimeData* Data) const {
    if (!Data || !Data->hasUrls() || Data->urls().size() != 1) return {};
    const QUrl url = Data->urls().first();
    if (!url.isLocalFile()) return {};
    const QFileInfo info(url.toLocalFile());
    if (!info.exists() || info.isDir() != map_) return {};
    return info.absoluteFilePath();
  }

  bool eventFilter(QObject* o, QEvent* e) override {
    if (o != edit_) return false;
    switch (e->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // Drag enter and drag move events both derive from QDropEvent, so one cast serves both.
        // Returning true keeps QLineEdit from handling the drag as text.
        auto* d = static_cast<QDropEvent*>(e);
        if (Pad(d->mimeData()).isEmpty() || !edit_->isEnabled() || edit_->isReadOnly()) {
          d->ignore();
        } else {
          d->setDropAction(Qt::CopyAction);
          d->accept();
        }
        return true;
      }
      case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        // Checked again at the drop, since the entry or the state of the edit may have changed
        // during the drag.
        const QString pad = Pad(d->mimeData());
        if (pad.isEmpty() || !edit_->isEnabled() || edit_->isReadOnly()) {
          d->ignore();
          return true;
        }
        d->setDropAction(Qt::CopyAction);
        d->accept();
        edit_->setText(pad);
        // setText does not emit editingFinished, so it is sent by hand after the new text is in
        // place.
        Q_EMIT edit_->editingFinished();
        return true;
      }
      default:
        return false;
    }
  }

 private:
  QLineEdit* edit_;
  bool map_;
};

}  // namespace

QIcon BladerIcoon() {
  QPixmap beeld(16, 16);
  // A new QPixmap has undefined contents, so it is cleared before drawing.
  beeld.fill(Qt::transparent);
  QPainter p(&beeld);
  p.setPen(Qt::black);
  p.drawText(beeld.rect(), Qt::AlignCenter, QStringLiteral("..."));
  return QIcon(beeld);
}

void MaakBladerbaar(QLineEdit* Edit, bool Map, const std::string& Filter, const std::string& Titel) {
  auto* knop = new QAction(BladerIcoon(), QStringLiteral("..."), Edit);
  // Built from the name the edit has now: set the object name before this call, or the button is
  // called just "_bladeren".
  knop->setObjectName(Edit->objectName() + QStringLiteral("_bladeren"));
  knop->setToolTip(NaarQString(Map ? "Kies een map" : "Kies een bestand"));
  Edit->addAction(knop, QLineEdit::TrailingPosition);
  // Shared with the lambda so that the chosen filter outlives this call and is offered again at
  // the next press.
  auto filterIndex = std::make_shared<int>(0);
  QObject::connect(knop, &QAction::triggered, Edit, [Edit, Map, Filter, Titel, filterIndex] {
    if (!Edit->isEnabled() || Edit->isReadOnly()) return;
    QString gekozen;
    if (Map)
      gekozen = QFileDialog::getExistingDirectory(Edit, NaarQString(Titel), DialoogStart(Edit->text()));
    else
      gekozen = TFilenameEdit::KiesBestand(Edit, Edit->text(), Filter, *filterIndex, Titel);
    if (gekozen.isEmpty()) return;
    Edit->setText(gekozen);
    Q_EMIT Edit->editingFinished();
  });
  Edit->setAcceptDrops(true);
  Edit->installEventFilter(new TBladerDrop(Edit, Map));
}

}  // namespace platform

#include "filenameedit.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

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
  knop_->setFocusPolicy(Qt::NoFocus);
  connect(knop_, &QToolButton::clicked, this, &TFilenameEdit::Bladeren);
  connect(edit_, &QLineEdit::textChanged, this, &TFilenameEdit::Gewijzigd);
  setFocusProxy(edit_);
}

std::string TFilenameEdit::FileName() const { return NaarAnsi(edit_->text()); }

void TFilenameEdit::SetFileName(const std::string& naam) { edit_->setText(NaarQString(naam)); }

QStringList TFilenameEdit::NaamFilters(const std::string& filter) {
  const QStringList delen = NaarQString(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < delen.size(); i += 2) {
    QStringList maskers = delen[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& m : maskers) m = m.trimmed();
    filters << QStringLiteral("%1 (%2)").arg(delen[i].trimmed(), maskers.join(QLatin1Char(' ')));
  }
  return filters;
}

void TFilenameEdit::Bladeren() {
  Q_EMIT VoorDialoog();
  const QStringList filters = NaamFilters(filter_);
  QFileDialog dialoog(this, NaarQString(DialogTitel));
  dialoog.setFileMode(QFileDialog::AnyFile);
  if (!filters.isEmpty()) dialoog.setNameFilters(filters);
  if (filterIndex_ >= 1 && filterIndex_ <= filters.size())
    dialoog.selectNameFilter(filters[filterIndex_ - 1]);
  const QString huidig = edit_->text();
  if (!huidig.isEmpty()) {
    QFileInfo info(huidig);
    dialoog.setDirectory(info.absolutePath());
    dialoog.selectFile(info.fileName());
  }
  if (dialoog.exec() != QDialog::Accepted || dialoog.selectedFiles().isEmpty()) return;
  const qsizetype gekozen = filters.indexOf(dialoog.selectedNameFilter());
  if (gekozen >= 0) filterIndex_ = static_cast<int>(gekozen) + 1;
  edit_->setText(dialoog.selectedFiles().first());
}

}  // namespace platform

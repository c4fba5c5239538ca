#pragma once
// A file-name edit: a line edit with a browse button that opens a file
// dialog. The filter text holds "|"-separated pairs of a description and a
// ";"-separated list of masks ("Geluid|*.wav;*.mp3|Alle bestanden|*.*");
// FilterIndex numbers the pairs from 1 (0: none chosen).
#include <functional>
#include <string>

#include <QIcon>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace platform {

class TFilenameEdit : public QWidget {
  Q_OBJECT
 public:
  explicit TFilenameEdit(QWidget* parent = nullptr);

  std::string FileName() const;
  void SetFileName(const std::string& naam);
  const std::string& Filter() const { return filter_; }
  void SetFilter(const std::string& filter) { filter_ = filter; }
  int FilterIndex() const { return filterIndex_; }
  void SetFilterIndex(int index) { filterIndex_ = index; }
  // Caption of the file dialog.
  std::string DialogTitel;

  QLineEdit* Edit() const { return edit_; }
  QToolButton* Knop() const { return knop_; }

  // The filter pairs as name filters of a Qt file dialog, in order.
  static QStringList NaamFilters(const std::string& filter);
  // Runs the file dialog over Huidig; the chosen name, or empty when the
  // operator cancelled. FilterIndex follows the chosen filter.
  static QString KiesBestand(QWidget* Ouder, const QString& Huidig, const std::string& Filter, int& FilterIndex,
                             const std::string& Titel);

 public Q_SLOTS:
  // Opens the file dialog on the current name with the chosen filter; an
  // accepted choice sets the file name and the filter index.
  void Bladeren();

 Q_SIGNALS:
  // Just before the file dialog opens (the filter index may still change).
  void VoorDialoog();
  // The file name changed, typed or chosen.
  void Gewijzigd();

 private:
  QLineEdit* edit_;
  QToolButton* knop_;
  std::string filter_;
  int filterIndex_ = 0;
};

// Where a file or folder dialog starts: the name in its field when that is
// a full path; a name without a folder, or a folder name relative to
// nothing, lies in the start folder, and an empty field starts there. The
// program makes the open database's folder the start folder
// (ZetDialoogStartMap); without one Qt's own choice stands.
QString DialoogStart(const QString& Huidig);
void ZetDialoogStartMap(std::function<QString()> Map);

// Gives a line edit that holds a file or folder name a browse button at its
// end (a file dialog, or a folder dialog when Map) and lets a file or folder
// dragged from the desktop be dropped on it: the text becomes its path and
// the edit reports editingFinished, as after typing. A dropped entry of the
// wrong kind (a folder on a file field, a file on a folder field) or one that
// is no local path is refused.
// The small "..." picture of a browse button at the end of a line edit.
QIcon BladerIcoon();

void MaakBladerbaar(QLineEdit* Edit, bool Map, const std::string& Filter = {}, const std::string& Titel = {});

}  // namespace platform

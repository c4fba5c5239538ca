// The window "Selecteer database".
#include "u_f_datk.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <tuple>
#include <vector>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "mappen.h"
#include "u_varia.h"

namespace u_f_datk {

namespace datk_hulp {
// Lets the user pick a database and the folder the databases are in. The folder field drives the
// window: a new text from the browse button or a dropped folder refills the list through
// edt_direcChange. OK writes the choice to the "Alg" settings and closes the window with accept;
// the running variables are only read here, so the caller has to act on the new settings.
QString Q(const std::string& s) { return platform::NaarQString(s); }
std::string A(const QString& s) { return platform::NaarAnsi(s); }
// A lone "/" is kept, so the root does not turn into an empty path.
std::string ZonderSlash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}
}  // namespace datk_hulp

using namespace datk_hulp;

Tf_datk::Tf_datk(std::function<void()> Herladen, QWidget* Parent) : QDialog(Parent) {
  setObjectName("f_datk");
  setWindowTitle(Q("Selecteer database"));
  setModal(true);
  setAcceptDrops(true);
  auto* hoofd = new QVBoxLayout(this);
  auto* groep = new QGroupBox(Q("Database"), this);
  auto* g = new QGridLayout(groep);
  auto* lblDatabase = new QLabel(Q("&Welke database gebruiken"), this);
  g->addWidget(lblDatabase, 0, 0, 1, 2);
  lst_database = new QListWidget(this);
  lblDatabase->setBuddy(lst_database);
  lst_database->setObjectName("lst_database");
  // The list sorts itself, so the order of adding does not matter and row 0 is the first name in
  // sorted order.
  lst_database->setSortingEnabled(true);
  g->addWidget(lst_database, 1, 0, 1, 2);
  g->addWidget(new QLabel(Q("Basisdirectory database(s)"), this), 2, 0, 1, 2);
  edt_direc = new QLineEdit(this);
  edt_direc->setObjectName("edt_direc");
  edt_direc->setReadOnly(true);
  g->addWidget(edt_direc, 3, 0);
  but_direc = new QPushButton("...", this);
  g->addWidget(but_direc, 3, 1);
  hoofd->addWidget(groep);
  auto* knoppen = new QHBoxLayout;
  knoppen->addStretch(1);
  // The tuples hold the addresses of the button members, so each new button lands in its own
  // member. Code that uses the buttons must come after this loop.
  for (auto [k, naam, t] : {std::tuple{&but_oke, "but_oke", "OK"}, std::tuple{&but_cancel, "but_cancel", "Cancel"},
                            std::tuple{&but_help, "but_help", "&Help"}}) {
    *k = new QPushButton(Q(t), this);
    (*k)->setObjectName(naam);
    knoppen->addWidget(*k);
  }
  hoofd->addLayout(knoppen);
  but_oke->setDefault(true);

  // The demo database: the data folder's copy. Without it an empty one is made.
  demoMap_ = U_basis::GeefDatabaseMap("Demo", true);
  if (!platform::BestaatMap(demoMap_)) {
    // May be empty, and is called only here, while the window is being built; it is not kept.
    if (Herladen) Herladen();
    platform::Bericht("Zorvalen geen demo-database meer vinden. Er wordt een lege database aangemaakt!",
                      platform::BerichtSoort::Waarschuwing);
    U_basis::MaakMap(demoMap_);
  }
  // Connected after demoMap_ is set, because edt_direcChange reads it.
  connect(edt_direc, &QLineEdit::textChanged, this, [this] { edt_direcChange(); });
  connect(but_direc, &QPushButton::clicked, this, [this] {
    QString map = QFileDialog::getExistingDirectory(this, Q("Basisdirectory databases Zorvalen"), edt_direc->text());
    // Cancelling the folder dialog gives an empty text, which leaves the folder as it was.
    if (!map.isEmpty()) edt_direc->setText(map);
  });
  connect(but_oke, &QPushButton::clicked, this, [this] { but_okeClick(); });
  connect(lst_database, &QListWidget::itemDoubleClicked, this, [this] { but_okeClick(); });
  connect(but_cancel, &QPushButton::clicked, this, [this] { reject(); });
  edt_direc->setText(Q(u_varia::BasisDir));
  // An unchanged text sends no textChanged, so with an empty BasisDir the list would stay unfilled
  // without this call. Otherwise the list is built twice, which does no harm as it is cleared
  // first.
  edt_direcChange();
}

void Tf_datk::edt_direcChange() {
  lst_database->clear();
  // The demo database has a folder of its own, so it is offered whatever folder is chosen.
  if (platform::BestaatMap(demoMap_)) lst_database->addItem("Demo");
  std::vector<std::string> namen;
  const std::string map = A(edt_direc->text());
  if (!map.empty()) U_basis::LeesMapInhoud(map, false, namen);
  for (const std::string& n : namen) lst_database->addItem(Q(n));
  // Selects the database in use, then "Demo", then the first row. MatchFixedString ignores case,
  // so "baan" finds "Baan". An empty list leaves nothing selected, and OK then does nothing.
  QString kies = u_varia::DemoDatabase ? QString("Demo") : Q(u_varia::DatabaseNaam);
  QList<QListWidgetItem*> gevonden = lst_database->findItems(kies, Qt::MatchFixedString);
  if (gevonden.isEmpty()) gevonden = lst_database->findItems("Demo", Qt::MatchFixedString);
  if (!gevonden.isEmpty())
    lst_database->setCurrentItem(gevonden.front());
  else if (lst_database->count() > 0)
    lst_database->setCurrentRow(0);
}

void Tf_datk::but_okeClick() {
  QListWidgetItem* item = lst_database->currentItem();
  if (!item) return;
  const std::string map = ZonderSlash(platform::Trim(A(edt_direc->text())));
  // "/db/" and "/db" count as the same folder, as do names that differ only in case, so no
  // question is asked for them.
  if (!platform::GelijkZonderCase(map, ZonderSlash(u_varia::BasisDir))) {
    const int antwoord = platform::Bericht(
        "De basisdirectory voor de databases is gewijzigd. Wilt u echt deze wijziging doorvoeren? \\nHierdoor "
        "kunnen de huidige databases niet meer worden benaderd!",
        platform::BerichtSoort::Bevestiging, platform::mbYesNo);
    // Any answer but yes keeps the window open with nothing stored, the database name included.
    if (antwoord != platform::mrYes) return;
    U_basis::SchrijfInstelling("Alg", u_varia::BasisDirSleutel, map);
  }
  U_basis::SchrijfInstelling("Alg", "dbnaam", A(item->text()));
  accept();
}

void Tf_datk::dragEnterEvent(QDragEnterEvent* e) {
  // Only looks whether something with a URL is dragged; dropEvent decides whether it is one
  // existing local folder.
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void Tf_datk::dropEvent(QDropEvent* e) {
  // A folder dropped on the window becomes the databases folder.
  const QList<QUrl> urls = e->mimeData()->urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return;
  const std::string pad = A(urls.front().toLocalFile());
  if (!platform::BestaatMap(pad)) return;
  // The changed text refills the list by itself; the new folder is stored only after OK.
  edt_direc->setText(Q(pad));
  e->acceptProposedAction();
}

}  // namespace u_f_datk

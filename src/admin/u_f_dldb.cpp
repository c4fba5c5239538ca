// The wizard "Verwijder database".
#include "u_f_dldb.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <tuple>
#include <vector>

#include "U_basis.h"
#include "ansi.h"
#include "mappen.h"
#include "u_varia.h"
#include "u_willekeur.h"
#include "u_wizard.h"

namespace u_f_dldb {

namespace dldb_hulp {
// Turns the program's ANSI byte strings into Qt text. A does the reverse, which is needed when a
// name shown in the list goes back to the folder functions.
QString Q(const std::string& s) { return platform::NaarQString(s); }
std::string A(const QString& s) { return platform::NaarAnsi(s); }
}  // namespace dldb_hulp

using namespace dldb_hulp;

// A draw of 1 and then 3 adds 'A' + 3 = 'D'; a draw of 0 and then 3 adds 'd'. Case counts, because
// edt_controleChange compares the typed text exactly.
std::string MaakCode() {
  std::string code;
  for (int i = 0; i < 6; ++i) {
    const bool hoofdletter = u_willekeur::Random(2) == 1;
    code += static_cast<char>((hoofdletter ? 'A' : 'a') + u_willekeur::Random(26));
  }
  return code;
}

Tf_dldb::Tf_dldb(QWidget* Parent) : QDialog(Parent) {
  setObjectName("f_dldb");
  setWindowTitle(Q("Database wizard"));
  setModal(true);
  // MaakKader comes first: it receives nbk_pagina, which the lambda below hands to NieuwePagina
  // for its pages. The order of the pagina calls fixes the page indexes 0 to 4 that ButNavClick
  // and ZetKnoppen test.
  QVBoxLayout* hoofd = u_wizard::MaakKader(this, lbl_titel, nbk_pagina, Q("Verwijder database"));
  auto pagina = [this](const char* naam, const char* tekst) {
    QGridLayout* g = u_wizard::NieuwePagina(nbk_pagina, naam);
    auto* l = new QLabel(Q(tekst), g->parentWidget());
    l->setWordWrap(true);
    // The explanation fills row 0 over both columns, so the fields of a page start at row 1.
    g->addWidget(l, 0, 0, 1, 2);
    return g;
  };
  QGridLayout* g = pagina("Pag1",
                          "Deze wizard helpt je bij het verwijderen van 1 of meer database(s).\r\n"
                          "Volg gewoon alle stappen en vul de gevraagde gegevens in.");
  g->setRowStretch(1, 1);
  g = pagina("Pag2",
             "Kies hieronder welke database(s) er verwijderd moet worden. De demodatabase en de actieve database "
             "kunnen niet worden verwijderd.");
  g->addWidget(new QLabel(Q("Te verwijderen database(s)"), this), 1, 0, 1, 2);
  lst_dbdel = new QListWidget(this);
  lst_dbdel->setObjectName("lst_dbdel");
  lst_dbdel->setSortingEnabled(true);
  g->addWidget(lst_dbdel, 2, 0, 1, 2);
  g = pagina("Pag3",
             "Om te voorkomen dat abusievelijk een database wordt verwijderd, moet je hieronder de "
             "voorgeprojecteerde code intoetsen in het controle vakje.");
  g->addWidget(new QLabel(Q("Code"), this), 1, 0);
  edt_waarde = new QLineEdit(this);
  edt_waarde->setObjectName("edt_waarde");
  edt_waarde->setReadOnly(true);
  // The code field takes no keyboard focus, so typing stays with edt_controle.
  edt_waarde->setFocusPolicy(Qt::NoFocus);
  g->addWidget(edt_waarde, 1, 1);
  g->addWidget(new QLabel(Q("Controle"), this), 2, 0);
  edt_controle = new QLineEdit(this);
  edt_controle->setObjectName("edt_controle");
  g->addWidget(edt_controle, 2, 1);
  g->setRowStretch(3, 1);
  g = pagina("Pag4",
             "Alles is gereed om de geselecteerde database(s) te verwijderen. Pas op: het verwijderen kan niet "
             "ongedaan worden gemaakt.\r\nDruk op volgende om het verwijderen te starten.");
  g->setRowStretch(1, 1);
  g = pagina("Pag5", "De geselecteerde database is verwijderd.\r\nJe moet deze wizard nu afsluiten.");
  g->setRowStretch(1, 1);

  hoofd->addLayout(u_wizard::MaakKnoppen(this, but_prev, but_next, but_annuleer, but_help));
  u_wizard::KoppelKnoppen(this, but_prev, but_next, but_annuleer, [this](bool v) { ButNavClick(v); },
                          [this] { return Pagina() == 4; });
  connect(lst_dbdel, &QListWidget::itemChanged, this, [this] { lst_dbdelClickCheck(); });
  connect(edt_controle, &QLineEdit::textChanged, this, [this] { edt_controleChange(); });
}

int Tf_dldb::Pagina() const { return nbk_pagina->currentIndex(); }

void Tf_dldb::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Filling happens at the first show only. Hiding and showing the dialog again keeps the page and
  // the ticks, unless FormShow is called directly.
  if (!getoond_) FormShow();
}

void Tf_dldb::FormShow() {
  getoond_ = true;
  std::vector<std::string> namen;
  U_basis::LeesMapInhoud(u_varia::BasisDir, false, namen);
  // Setting flags and check states on an item already in the list emits itemChanged; the blocker
  // keeps lst_dbdelClickCheck from running for a half-filled list.
  QSignalBlocker blok(lst_dbdel);
  lst_dbdel->clear();
  for (const std::string& n : namen) {
    // The open database is left out, compared without regard to case. With the demo database open
    // this test does not apply, and a folder of the same name is listed.
    if (platform::GelijkZonderCase(n, u_varia::DatabaseNaam) && !u_varia::DemoDatabase) continue;
    auto* item = new QListWidgetItem(Q(n), lst_dbdel);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  nbk_pagina->setCurrentIndex(0);
  ZetKnoppen();
}

void Tf_dldb::lst_dbdelClickCheck() {
  // Changes made while another page is showing must not touch but_next. ZetKnoppen calls this
  // again once page 1 is in view.
  if (Pagina() != 1) return;
  bool een = false;
  for (int i = 0; i < lst_dbdel->count(); ++i) een = een || lst_dbdel->item(i)->checkState() == Qt::Checked;
  but_next->setEnabled(een);
}

void Tf_dldb::edt_controleChange() {
  if (Pagina() != 2) return;
  // An empty code never matches, so two empty fields do not open the way to the next page.
  but_next->setEnabled(!edt_waarde->text().isEmpty() && edt_controle->text() == edt_waarde->text());
}

void Tf_dldb::ButNavClick(bool Volgende) {
  const int p = Pagina();
  if (!Volgende) {
    // There is no way back from page 4, since the deletion has then been carried out.
    if (p <= 0 || p >= 4) return;
    nbk_pagina->setCurrentIndex(p - 1);
    ZetKnoppen();
    return;
  }
  switch (p) {
    // Leaving the first page sets every tick anew: names starting with '_' are proposed for
    // deletion, the others cleared. Going back to page 0 and forward again therefore drops the
    // user's own choice.
    case 0: {
      QSignalBlocker blok(lst_dbdel);
      for (int i = 0; i < lst_dbdel->count(); ++i) {
        QListWidgetItem* item = lst_dbdel->item(i);
        item->setCheckState(item->text().startsWith('_') ? Qt::Checked : Qt::Unchecked);
      }
      break;
    }
    // Each pass from the list to the code page makes a new code and empties the check field, so an
    // earlier confirmation does not count for a changed selection.
    case 1:
      edt_waarde->clear();
      edt_waarde->setText(Q(MaakCode()));
      edt_controle->clear();
      break;
    // Deletion runs before the page changes, so page 4 appears after the work. Page 2 needs no
    // case here: but_next stays disabled until edt_controleChange finds the codes equal.
    case 3:
      VerwijderGekozen();
      break;
    default:
      break;
  }
  nbk_pagina->setCurrentIndex(p + 1);
  ZetKnoppen();
}

void Tf_dldb::VerwijderGekozen() {
  for (int i = 0; i < lst_dbdel->count(); ++i) {
    QListWidgetItem* item = lst_dbdel->item(i);
    if (item->checkState() != Qt::Checked) continue;
    const std::string naam = A(item->text());
    // The name came from the folder listing; still, only a single folder name
    // below the databases folder, and never the open database.
    if (!U_basis::IsEnkeleMapNaam(naam)) continue;
    if (!u_varia::DemoDatabase && platform::GelijkZonderCase(naam, u_varia::DatabaseNaam)) continue;
    U_basis::MaakMapLeeg(platform::MetSlash(u_varia::BasisDir) + naam, true);
  }
}

void Tf_dldb::ZetKnoppen() {
  const int p = Pagina();
  const bool laatste = p == 4;
  but_prev->setEnabled(p > 0 && !laatste);
  // Next is first enabled for pages 0 to 3; the checks for pages 1 and 2 below then narrow it.
  // They must come last, and after setCurrentIndex, because they look at the current page.
  but_next->setEnabled(!laatste);
  but_annuleer->setText(Q(laatste ? "&Einde" : "&Annuleer"));
  if (p == 1) lst_dbdelClickCheck();
  if (p == 2) edt_controleChange();
}

}  // namespace u_f_dldb

/*
 * Lets the user set for the listed elements and lines of a route at which point they are released,
 * with an optional distance in centimetres and a choice of occupancy numbers. The caller gives the
 * points with ZetPunten and then the route with ZetStraat, because the rows take their texts from
 * the point list. Edits are held in Regels, which runs parallel to the table rows, and in the
 * ticks of the number list. OK writes them to the route and sets Gewijzigd when something
 * differed; cancelling leaves the route's release values as they were.
 */
#include "u_f_bnvs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "ansi.h"
#include "berichten.h"
#include "u_f_baan.h"
#include "u_prcfil.h"
#include "u_varia.h"

namespace u_f_bnvs {

namespace {

QString VQ(const std::string& s) { return platform::NaarQString(s); }

// The whole text must be a decimal number, apart from spaces around it: "12a" and an empty text
// fail. For "12a" v has already been set to 12, so the caller must look at the result first.
bool LeesNummer(const std::string& t, long& v) {
  const std::string s = platform::Trim(t);
  if (s.empty()) return false;
  char* eind = nullptr;
  v = std::strtol(s.c_str(), &eind, 10);
  return eind != s.c_str() && *eind == '\0';
}

}  // namespace

Tf_bnvs::Tf_bnvs(QWidget* Ouder) : QDialog(Ouder) {
  setObjectName("f_bnvs");
  // The third column exists only with MetCm, so code that touches column 2 has to test this flag.
  MetCm = u_varia::WisExtraCm != 0 && !u_varia::BlokSysteem;
  MetBezetmelders = u_varia::DigitaalSysteem != 3 && u_varia::WisselsVrij;
  auto* hoofd = new QHBoxLayout(this);
  auto* links = new QVBoxLayout;
  links->addWidget(new QLabel(VQ("Vrijgeven na bereiken bezetmeldpunt")));
  sgr_vrijop = new QTableWidget(0, MetCm ? 3 : 2);
  sgr_vrijop->setHorizontalHeaderLabels(MetCm ? QStringList{VQ("Wissel/Lijn"), VQ("Vrij bij"), VQ("Na cm")}
                                              : QStringList{VQ("Wissel/Lijn"), VQ("Vrij bij")});
  sgr_vrijop->verticalHeader()->hide();
  sgr_vrijop->setEditTriggers(QAbstractItemView::NoEditTriggers);
  links->addWidget(sgr_vrijop);
  // One combo box serves all rows: it stays hidden until a cell is clicked and is then laid over
  // that cell.
  cmb_punten = new QComboBox(this);
  cmb_punten->hide();
  spn_vrijobvlengte = new QSpinBox(this);
  spn_vrijobvlengte->setRange(0, 999);
  spn_vrijobvlengte->setSingleStep(10);
  spn_vrijobvlengte->setValue(999);
  spn_vrijobvlengte->hide();
  hoofd->addLayout(links);
  auto* midden = new QVBoxLayout;
  lbl_bezetnummers = new QLabel(VQ("&Vrijgeven na bezetmelding"));
  chk_bezetnummers = new QListWidget;
  edt_bezetnummers = new QLineEdit;
  edt_bezetnummers->setReadOnly(true);
  chk_altijdnabezet = new QCheckBox(VQ("&Gebruik altijd \"Vrijgeven na bezetmelding\""));
  midden->addWidget(lbl_bezetnummers);
  midden->addWidget(chk_bezetnummers);
  midden->addWidget(edt_bezetnummers);
  midden->addWidget(chk_altijdnabezet);
  hoofd->addLayout(midden);
  std::vector<std::string> nummers;
  u_prcfil::BepaalBezetmeldingsNummers(u_varia::DigitaalSysteem, &nummers, 0, false);
  for (const std::string& n : nummers) {
    auto* it = new QListWidgetItem(VQ(n), chk_bezetnummers);
    // The entries are made checkable and unchecked before itemChanged is connected, so building
    // the list does not run the handler.
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    it->setCheckState(Qt::Unchecked);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{lbl_bezetnummers, chk_bezetnummers, edt_bezetnummers,
                                                    chk_altijdnabezet})
    w->setVisible(MetBezetmelders);
  auto* rechts = new QVBoxLayout;
  but_oke = new QPushButton(VQ("OK"));
  but_cancel = new QPushButton(VQ("Annuleren"));
  rechts->addWidget(but_oke);
  rechts->addWidget(but_cancel);
  rechts->addStretch();
  hoofd->addLayout(rechts);
  QObject::connect(but_oke, &QPushButton::clicked, this, [this] { but_okeClick(); });
  QObject::connect(but_cancel, &QPushButton::clicked, this, [this] { reject(); });
  QObject::connect(chk_bezetnummers, &QListWidget::itemChanged, this, [this](QListWidgetItem*) {
    chk_bezetnummersClickCheck();
  });
  QObject::connect(sgr_vrijop, &QTableWidget::cellClicked, this, [this](int r, int k) {
    // Column 1 chooses from the points, column 2 takes the centimetres.
    if (r < 0 || r >= static_cast<int>(Regels.size())) return;
    // A click on the name in column 0 opens the point list as well, placed over column 1. Without
    // points there is nothing to choose and it stays closed.
    if (k <= 1 && cmb_punten->count() > 0) {
      const QRect c = sgr_vrijop->visualRect(sgr_vrijop->model()->index(r, 1));
      // visualRect gives viewport coordinates, so the viewport must be the parent. A change of
      // parent hides a widget, which is why show follows.
      cmb_punten->setParent(sgr_vrijop->viewport());
      cmb_punten->setGeometry(c.adjusted(1, 1, -1, -1));
      cmb_punten->setCurrentIndex(cmb_punten->findText(sgr_vrijop->item(r, 1)->text()));
      // The row is remembered on the combo box itself, because the activated signal carries just
      // the chosen index.
      cmb_punten->setProperty("rij", r);
      cmb_punten->show();
      cmb_punten->setFocus();
    } else if (k == 2 && MetCm) {
      const QRect c = sgr_vrijop->visualRect(sgr_vrijop->model()->index(r, 2));
      spn_vrijobvlengte->setParent(sgr_vrijop->viewport());
      spn_vrijobvlengte->setGeometry(c.adjusted(1, 1, -1, -1));
      spn_vrijobvlengte->setValue(Regels[r].Cm);
      spn_vrijobvlengte->setProperty("rij", r);
      spn_vrijobvlengte->show();
      spn_vrijobvlengte->setFocus();
    }
  });
  QObject::connect(cmb_punten, &QComboBox::activated, this, [this](int i) {
    KiesPunt(cmb_punten->property("rij").toInt(), i);
    cmb_punten->hide();
  });
  QObject::connect(spn_vrijobvlengte, &QSpinBox::valueChanged, this, [this](int v) {
    if (spn_vrijobvlengte->isVisible()) ZetCm(spn_vrijobvlengte->property("rij").toInt(), v);
  });
  setWindowTitle(VQ("Geen wisselstraat"));
}

// Keeps the order of the given text, in which the highest point comes first. PuntTekst and
// KiesPunt depend on that order.
void Tf_bnvs::ZetPunten(const std::string& KommaTekst) {
  cmb_punten->clear();
  if (KommaTekst.empty()) return;
  for (const std::string& t : platform::Splits(KommaTekst, ',')) cmb_punten->addItem(VQ(t));
}

// Translates a point into its text in the reversed list: with three points, point 0 is the last
// entry and point 2 the first. A value outside 0 to 255 is read as 0 and one beyond the list as
// the highest point. This affects the shown text, not the value in Regels.
std::string Tf_bnvs::PuntTekst(int k) const {
  const int n = cmb_punten->count();
  if (n == 0) return {};
  if (k < 0 || k > 255) k = 0;
  if (k >= n) k = n - 1;
  return platform::NaarAnsi(cmb_punten->itemText(n - k - 1));
}

void Tf_bnvs::ZetStraat(u_f_baan::TWisselStr* Route, int VanNr, int NaarNr) {
  // Just the pointer is kept, so the route has to exist until the dialog has been closed.
  Straat = Route;
  if (!Route) {
    setWindowTitle(VQ("Geen wisselstraat"));
  } else {
    setWindowTitle(VQ("Vrijgave van " + std::to_string(VanNr) + " naar  " + std::to_string(NaarNr) +
                      " (volgnr: " + std::to_string(Route->StraatNummer + 1) + ")"));
  }
  // The rows come first, as VulRegels decides whether the number list is enabled.
  VulRegels();
  ToonBezetnummers();
}

// Builds Regels and the table together, so that row i of the table belongs to Regels[i]. The
// values are read from the route again, which discards edits not yet stored.
void Tf_bnvs::VulRegels() {
  Regels.clear();
  sgr_vrijop->setRowCount(0);
  if (Straat) {
    const bool punten = cmb_punten->count() > 0;
    for (u_f_baan::TStraatItem* it : Straat->StraatItems) {
      Wissels::TWisselPre* e = it->Element;
      std::string t;
      if (auto* c = dynamic_cast<Wissels::TSchakelaar*>(e))
        t = "Schakel " + std::to_string(c->SchakelNr);
      else if (auto* p = dynamic_cast<Wissels::TPijl*>(e))
        t = "Pijl " + std::to_string(p->Id);
      else if (auto* w = dynamic_cast<Wissels::TWissel*>(e))
        t = w->IsVasteKruising() ? "Compnr " + std::to_string(w->Id) : "Wissel " + std::to_string(w->WisselNummer);
      else
        continue;
      TRegel r;
      r.ElementId = e->Id;
      // Stored points outside 0 to 255 are taken as 0.
      r.Punt = static_cast<uint16_t>(it->Waarde32 >= 0 && it->Waarde32 <= 255 ? it->Waarde32 : 0);
      r.Cm = it->Waarde16;
      // Remembers whether points were available. Without them the shown point means nothing, and
      // but_okeClick keeps the stored one until KiesPunt sets this flag.
      r.PuntBekend = punten;
      Regels.push_back(r);
      const int rij = sgr_vrijop->rowCount();
      sgr_vrijop->insertRow(rij);
      sgr_vrijop->setItem(rij, 0, new QTableWidgetItem(VQ(t)));
    }
    // This sorts the list in the route itself and not a copy; Gewijzigd is not affected by it.
    std::stable_sort(Straat->StraatLijnen.begin(), Straat->StraatLijnen.end(),
                     [](const u_f_baan::TStraatLijn* a, const u_f_baan::TStraatLijn* b) { return a->LijnNr < b->LijnNr; });
    for (u_f_baan::TStraatLijn* l : Straat->StraatLijnen) {
      TRegel r;
      r.LijnNr = l->LijnNr;
      r.Punt = static_cast<uint16_t>(l->Waarde32 >= 0 && l->Waarde32 <= 255 ? l->Waarde32 : 0);
      r.Cm = l->Waarde16;
      r.PuntBekend = punten;
      Regels.push_back(r);
      const int rij = sgr_vrijop->rowCount();
      sgr_vrijop->insertRow(rij);
      sgr_vrijop->setItem(rij, 0, new QTableWidgetItem(VQ("Lijn " + std::to_string(l->LijnNr))));
    }
    // The texts are set in a second pass, after both kinds of rows exist.
    for (int i = 0; i < static_cast<int>(Regels.size()); ++i) {
      sgr_vrijop->setItem(i, 1, new QTableWidgetItem(VQ(PuntTekst(Regels[i].Punt))));
      if (MetCm) sgr_vrijop->setItem(i, 2, new QTableWidgetItem(QString::number(Regels[i].Cm)));
    }
  }
  but_oke->setEnabled(!Regels.empty());
  chk_bezetnummers->setEnabled(but_oke->isEnabled());
}

void Tf_bnvs::KiesPunt(int Rij, int Index) {
  if (Rij < 0 || Rij >= static_cast<int>(Regels.size()) || Index < 0 || Index >= cmb_punten->count()) return;
  // The reverse of PuntTekst: with three entries, index 0 gives point 2 and index 2 gives point 0.
  Regels[Rij].Punt = static_cast<uint16_t>(cmb_punten->count() - Index - 1);
  Regels[Rij].PuntBekend = true;
  sgr_vrijop->item(Rij, 1)->setText(cmb_punten->itemText(Index));
}

void Tf_bnvs::ZetCm(int Rij, int Cm) {
  // Without MetCm column 2 has no cell, and the item used below would be null.
  if (Rij < 0 || Rij >= static_cast<int>(Regels.size()) || !MetCm) return;
  Regels[Rij].Cm = static_cast<uint16_t>(std::clamp(Cm, 0, 999));
  sgr_vrijop->item(Rij, 2)->setText(QString::number(Regels[Rij].Cm));
}

void Tf_bnvs::ToonBezetnummers() {
  if (!MetBezetmelders) return;
  {
    // With signals on, each tick set below would run chk_bezetnummersClickCheck and rebuild the
    // summary halfway.
    const QSignalBlocker blok(chk_bezetnummers);
    for (int i = 0; i < chk_bezetnummers->count(); ++i) chk_bezetnummers->item(i)->setCheckState(Qt::Unchecked);
    chk_altijdnabezet->setChecked(false);
    std::string t = Straat ? Straat->GeefBezetmelderTekst() : std::string();
    // An empty text, a lone "*" and a lone "ALTIJD" all count as no numbers chosen.
    if (!t.empty() && t != "*" && t != "ALTIJD") {
      std::vector<std::string> d = platform::Splits(t, '|');
      // A leading "ALTIJD" is a switch and not a number: "ALTIJD|12|15" ticks the box and leaves
      // 12 and 15 for the loop.
      if (!d.empty() && d[0] == "ALTIJD") {
        chk_altijdnabezet->setChecked(true);
        d.erase(d.begin());
      }
      for (const std::string& item : d) {
        long n = 0;
        if (!LeesNummer(item, n)) continue;
        // The list shows names, so the stored number is first turned into its name. A number whose
        // name is not in the list ticks nothing.
        const QString naam = VQ(u_prcfil::BezetNaarString(static_cast<int>(n)));
        for (int i = 0; i < chk_bezetnummers->count(); ++i)
          if (chk_bezetnummers->item(i)->text() == naam) chk_bezetnummers->item(i)->setCheckState(Qt::Checked);
      }
    }
  }
  chk_bezetnummers->setCurrentRow(-1);
  // The handler was silenced while ticking, so the summary, the label colour and the state of the
  // box are brought up to date here.
  chk_bezetnummersClickCheck();
}

void Tf_bnvs::chk_bezetnummersClickCheck() {
  std::string t;
  for (int i = 0; i < chk_bezetnummers->count(); ++i)
    if (chk_bezetnummers->item(i)->checkState() == Qt::Checked)
      t += (t.empty() ? "" : ",") + platform::NaarAnsi(chk_bezetnummers->item(i)->text());
  edt_bezetnummers->setText(VQ(t));
  // "Always" has meaning only together with at least one number, so removing the last tick also
  // clears and disables the box.
  chk_altijdnabezet->setEnabled(!t.empty());
  if (t.empty()) chk_altijdnabezet->setChecked(false);
  lbl_bezetnummers->setToolTip(VQ(t));
  QPalette p = lbl_bezetnummers->palette();
  p.setColor(QPalette::WindowText, t.empty() ? palette().color(QPalette::WindowText) : QColor(Qt::blue));
  lbl_bezetnummers->setPalette(p);
}

// Writes the form that ToonBezetnummers reads: the ticked names as numbers joined by bars, with
// "ALTIJD|" in front when the box is on. Without ticks the result is empty, whatever the box says.
std::string Tf_bnvs::BezetTekst() const {
  std::string t;
  for (int i = 0; i < chk_bezetnummers->count(); ++i)
    if (chk_bezetnummers->item(i)->checkState() == Qt::Checked)
      t += (t.empty() ? "" : "|") +
           std::to_string(u_prcfil::BezetNaarNummer(platform::NaarAnsi(chk_bezetnummers->item(i)->text())));
  if (!t.empty() && chk_altijdnabezet->isChecked()) t = "ALTIJD|" + t;
  return t;
}

void Tf_bnvs::FormActivate() {
  if (geactiveerd_) return;
  // Once per showing: the message box below activates the dialog again.
  geactiveerd_ = true;
  VulRegels();
  sgr_vrijop->setFocus();
  if (!Regels.empty()) return;
  std::string melding =
      "Er is niets vrij te geven. Alleen wissels en lijnen in een wisselstraat kunnen worden vrijgegeven!";
  // No rows, yet numbers are stored: OK is switched on again after VulRegels disabled it, and
  // Cancel is switched off. but_okeClick then stores an empty text because Regels is empty.
  if (MetBezetmelders && !edt_bezetnummers->text().isEmpty()) {
    but_oke->setEnabled(true);
    but_cancel->setEnabled(false);
    melding =
        "Er is ten onrechte iets vastgelegd. Wanneer je dit venster met de knop OK afsluit, wordt dit automatisch "
        "gecorrigeerd!";
  }
  platform::ToonMelding(melding);
}

void Tf_bnvs::but_okeClick() {
  Gewijzigd = false;
  if (Straat) {
    for (const TRegel& r : Regels) {
      // An ElementId other than 0 marks a row for an element; the remaining rows are lines and are
      // found by LijnNr. Rows are matched by number, not by position in the route.
      if (r.ElementId != 0) {
        for (u_f_baan::TStraatItem* it : Straat->StraatItems)
          if (it->Element && it->Element->Id == r.ElementId) {
            // Without points nothing was chosen: the stored point stays.
            if (r.PuntBekend && it->Waarde32 != r.Punt) {
              it->Waarde32 = r.Punt;
              Gewijzigd = true;
            }
            // Without the centimetre column the stored distance is left alone.
            if (MetCm && it->Waarde16 != r.Cm) {
              it->Waarde16 = r.Cm;
              Gewijzigd = true;
            }
            break;
          }
      } else if (u_f_baan::TStraatLijn* l = Straat->OphalenLijnLijst(r.LijnNr)) {
        if (r.PuntBekend && l->Waarde32 != r.Punt) {
          l->Waarde32 = r.Punt;
          Gewijzigd = true;
        }
        if (MetCm && l->Waarde16 != r.Cm) {
          l->Waarde16 = r.Cm;
          Gewijzigd = true;
        }
      }
    }
    if (MetBezetmelders) {
      const std::string t = Regels.empty() ? std::string() : BezetTekst();
      // The comparison must come before the text is stored, since afterwards both would be the
      // same.
      if (t != Straat->GeefBezetmelderTekst()) Gewijzigd = true;
      Straat->ZetBezetmelderTekst(t);
    }
  }
  // The dialog is accepted even when nothing differed; the caller has to look at Gewijzigd as
  // well.
  accept();
}

int Tf_bnvs::exec() {
  // Clearing the mark here lets FormActivate do its work once more when the same dialog is shown
  // again.
  geactiveerd_ = false;
  return QDialog::exec();
}

bool Tf_bnvs::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) FormActivate();
  return QDialog::event(e);
}

}  // namespace u_f_bnvs

// The hand routes page of the tools window: the two end points, and per
// side whether it may be used, its direction and the signals it shows with
// the detector that releases each of them.
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <algorithm>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "ansi.h"
#include "berichten.h"
#include "u_bnvar.h"
#include "u_f_baan.h"
#include "u_f_bntl.h"
#include "u_prcfil.h"
#include "u_varia.h"

namespace u_f_bntl {

namespace {

QString HQ(const char* s) { return platform::NaarQString(s); }

// Reads a text as a number and gives 0 for whatever isn't a number from start to end. "12" and "
// 12 " give 12, while "" and "12x" give 0, so a caller can't tell unreadable text from a real 0.
long HandGetal(const std::string& t) {
  const std::string s = platform::Trim(t);
  char* eind = nullptr;
  const long v = std::strtol(s.c_str(), &eind, 10);
  return (s.empty() || *eind != '\0') ? 0 : v;
}

}  // namespace

// Builds the page once. The two release combos and lst_handstraten are used here without being
// created, so they have to exist before this runs. Side 1 is "laag" and side 2 is "hoog" in each
// handler below, the same numbers the route object takes.
void Tf_bntl::MaakHandPagina() {
  QWidget* p = Pagina("HandStraten");
  auto* f = new QFormLayout;
  static_cast<QVBoxLayout*>(p->layout())->addLayout(f);
  but_hccm2 = new QPushButton(HQ("Aanvullende blokkaarten"));
  f->addRow(but_hccm2);
  f->addRow(new QLabel(HQ("Geldig / Seinen rangeer beweging")));
  // The list, check box and direction combo are made here and handed back through references to
  // the member pointers. The release combo comes by value because it already exists and is merely
  // placed in the form.
  auto zijde = [&](const char* kop, QListWidget*& lijst, QComboBox* ophef, QCheckBox*& toe, QComboBox*& richt) {
    f->addRow(new QLabel(HQ(kop)));
    lijst = new QListWidget;
    f->addRow(lijst);
    f->addRow(HQ("Ophef bezetmelder"), ophef);
    toe = new QCheckBox(HQ("Toegestaan"));
    f->addRow(toe);
    richt = new QComboBox;
    // The row index is itself the direction value: HandRichting stores it and ToonHandStraat
    // selects by it. Reordering these texts would change the meaning of values already held by the
    // routes.
    richt->addItems({HQ("N.v.t."), HQ("Vooruit"), HQ("Achteruit")});
    f->addRow(HQ("Rijrichting"), richt);
  };
  zijde("Vanaf knipperend punt", lst_handseinlaag, cmb_handlaagophef, chk_handlaag, cmb_handlaagricht);
  zijde("Vanaf niet knipperend punt", lst_handseinhoog, cmb_handhoogophef, chk_handhoog, cmb_handhoogricht);
  for (int z : {1, 2}) {
    QListWidget* l = z == 1 ? lst_handseinlaag : lst_handseinhoog;
    QComboBox* o = z == 1 ? cmb_handlaagophef : cmb_handhoogophef;
    QCheckBox* c = z == 1 ? chk_handlaag : chk_handhoog;
    QComboBox* r = z == 1 ? cmb_handlaagricht : cmb_handhoogricht;
    QObject::connect(l, &QListWidget::itemClicked, this, [this, z] { HandSeinClick(z); });
    QObject::connect(o, &QComboBox::activated, this, [this, z](int) { HandVrijClick(z); });
    // Unlike itemClicked and activated, toggled also fires when code calls setChecked.
    // HandToegestaan therefore needs KiesWstr to tell loading a route from a click by the user.
    QObject::connect(c, &QCheckBox::toggled, this, [this, z](bool) { HandToegestaan(z); });
    QObject::connect(r, &QComboBox::activated, this, [this, z](int) { HandRichting(z); });
  }
  QObject::connect(but_hccm2, &QPushButton::clicked, this, [this] { HCCMExtraBlokClick(but_hccm2); });
  pop_handwisselstr = new QMenu(this);
  pop_handseinverwijder = pop_handwisselstr->addAction(HQ("Verwijder geselecteerd sein"));
  pop_handseinlaatste = pop_handwisselstr->addAction(HQ("Verplaats naar laatste regel"));
  // One menu serves both lists, so the side is read from PopHandZijde when the action fires.
  QObject::connect(pop_handseinverwijder, &QAction::triggered, this, [this] { VerwijderHandSein(PopHandZijde); });
  QObject::connect(pop_handseinlaatste, &QAction::triggered, this,
                   [this] { VerplaatsHandSeinNaarLaatste(PopHandZijde); });
  for (int z : {1, 2}) {
    QListWidget* l = z == 1 ? lst_handseinlaag : lst_handseinhoog;
    l->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(l, &QWidget::customContextMenuRequested, this, [this, z, l](const QPoint& p) {
      if (!l->currentItem()) return;
      // Stores the side and sets the state of the move action, so it has to come before the menu
      // opens.
      pop_handwisselstrPopup(z);
      pop_handwisselstr->popup(l->mapToGlobal(p));
    });
    l->installEventFilter(this);
  }
  pop_hstraten = new QMenu(this);
  QAction* kopieer = pop_hstraten->addAction(HQ("Kopieer gehele wisselstraat"));
  QAction* plak = pop_hstraten->addAction(HQ("Plak wisselstraat"));
  pop_hstraten->addSeparator();
  QAction* weg = pop_hstraten->addAction(HQ("Verwijder wisselstraat"));
  // The states are worked out at each opening, since the remembered route and the active route can
  // change in between. chk_handlaag doubles as the sign that a hand route is active, because
  // ZetHandStraatActief enables it on that condition alone.
  QObject::connect(pop_hstraten, &QMenu::aboutToShow, this, [this, kopieer, plak, weg] {
    plak->setEnabled(GekopieerdeHandStraat != nullptr);
    kopieer->setEnabled(chk_handlaag->isEnabled());
    weg->setEnabled(chk_handlaag->isEnabled());
  });
  QObject::connect(kopieer, &QAction::triggered, this, [this] { pop_hkopieerClick(); });
  QObject::connect(plak, &QAction::triggered, this, [this] { pop_hplakClick(); });
  QObject::connect(weg, &QAction::triggered, this, [this] { pop_hverwijderClick(); });
  lst_handstraten->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(lst_handstraten, &QWidget::customContextMenuRequested, this,
                   [this](const QPoint& p) { pop_hstraten->popup(lst_handstraten->mapToGlobal(p)); });
  // Comes last because it touches nearly all widgets made above. With false it doesn't look at the
  // list of signals.
  ZetHandStraatActief(false);
}

// Remembers the pointer and not the contents, so a paste takes the source route as it is at that
// later moment.
void Tf_bntl::pop_hkopieerClick() {
  bool nieuw = false;
  GekopieerdeHandStraat = Baan->ActieveStraat(nieuw);
}

void Tf_bntl::pop_hplakClick() {
  // The pointer may belong to a route that is gone by now. Until it is found in WisselStraat it is
  // compared and not followed.
  auto* bron = static_cast<u_f_baan::TWisselStr*>(const_cast<void*>(GekopieerdeHandStraat));
  // The remembered hand route must still be one of the designer's.
  if (!bron || std::find(Baan->WisselStraat.begin(), Baan->WisselStraat.end(), bron) == Baan->WisselStraat.end())
    return;
  bool nieuw = false;
  u_f_baan::TWisselStr* s = Baan->ActieveStraat(nieuw);
  if (!s || s == bron) return;
  s->Kopieer(bron);
  Baan->HandStraatPuntGewijzigd();
  Baan->Gewijzigd();
}

void Tf_bntl::pop_hverwijderClick() {
  bool nieuw = false;
  u_f_baan::TWisselStr* s = Baan->ActieveStraat(nieuw);
  if (!s) return;
  // Forgetting the route here keeps the menu from offering an emptied route for pasting.
  if (GekopieerdeHandStraat == s) GekopieerdeHandStraat = nullptr;
  s->Kopieer(nullptr);
  Baan->HandStraatPuntGewijzigd();
  Baan->Gewijzigd();
}

// Takes both points or neither: if one of them is null, the selection is cleared. The old marks go
// first, because a point can be in both the old and the new pair and would otherwise lose its
// fresh mark.
void Tf_bntl::KiesHandPunten(u_bnvar::THandPunt* A, u_bnvar::THandPunt* B) {
  if (HandPunt1) HandPunt1->ZetGekozen(false);
  if (HandPunt2) HandPunt2->ZetGekozen(false);
  if (A && B) {
    // The lower number is point 1.
    const bool om = B->Nummer < A->Nummer;
    HandPunt1 = om ? B : A;
    HandPunt2 = om ? A : B;
    int nummer = 0;
    // The lowest number from 0 to 9 that yields a route is selected. If none does, the combo stays
    // at 0.
    for (int n = 0; n <= 9; ++n)
      if (Baan->GetWisselStraatObject(n)) {
        nummer = n;
        break;
      }
    cmb_handwisstraatnr->setCurrentIndex(nummer);
    HandPunt1->ZetGekozen(true);
    HandPunt2->ZetGekozen(true);
  } else {
    cmb_handwisstraatnr->setCurrentIndex(0);
    HandPunt1 = nullptr;
    HandPunt2 = nullptr;
  }
}

// Sets what can be edited, in layers: the allowed boxes need a route, the directions also need the
// block system, and the signal lists need a route plus at least one signal on the layout. Fields
// that don't apply are blanked, so nothing of an earlier route stays visible.
void Tf_bntl::ZetHandStraatActief(bool Aan) {
  const bool blok = u_varia::BlokSysteem;
  but_hccm2->setEnabled(Aan && blok);
  cmb_handlaagricht->setEnabled(Aan && blok);
  cmb_handhoogricht->setEnabled(Aan && blok);
  chk_handlaag->setEnabled(Aan);
  chk_handhoog->setEnabled(Aan);
  const bool s = Aan && !Baan->LijstMetSeinen.empty();
  if (!s) {
    cmb_handlaagophef->setCurrentIndex(-1);
    cmb_handhoogophef->setCurrentIndex(-1);
    cmb_handlaagricht->setCurrentIndex(-1);
    cmb_handhoogricht->setCurrentIndex(-1);
    lst_handseinlaag->clear();
    lst_handseinhoog->clear();
  } else if (!blok) {
    cmb_handlaagricht->setCurrentIndex(0);
    cmb_handhoogricht->setCurrentIndex(0);
  }
  lst_handseinlaag->setEnabled(s);
  lst_handseinhoog->setEnabled(s);
  // A detector belongs to one signal, so its combo is of use only with a row selected.
  cmb_handlaagophef->setEnabled(s && lst_handseinlaag->currentRow() >= 0);
  cmb_handhoogophef->setEnabled(s && lst_handseinhoog->currentRow() >= 0);
}

// Loads a route into the page and drops signals that no longer exist from the route's own text.
// Route has to point to a TWisselStr, as the cast can't check that.
void Tf_bntl::ToonHandStraat(const void* Route) {
  auto* s = static_cast<u_f_baan::TWisselStr*>(const_cast<void*>(Route));
  if (!s) return;
  const bool oud = Baan->KiesWstr;
  // Keeps the setChecked calls below from writing back through HandToegestaan. The old value is
  // put back at the end, so a caller that had already raised the flag keeps it.
  Baan->KiesWstr = true;
  for (int z : {1, 2}) {
    QListWidget* l = z == 1 ? lst_handseinlaag : lst_handseinhoog;
    l->clear();
    const std::vector<std::string> d = platform::Splits(s->GeefZijdeSeinen(z), ',');
    std::string bewaard;
    // The text is a row of pairs, signal key then detector number: "s12,5,s14,0" is signal 12 with
    // detector 5 and signal 14 with none. A last part without a partner is skipped.
    for (size_t i = 0; i + 1 < d.size(); i += 2) {
      std::string id = d[i];
      if (!id.empty() && (id[0] == 's' || id[0] == 'S')) id.erase(0, 1);
      auto* sein = dynamic_cast<u_f_baan::TSeinPlus*>(Baan->WisselObject(HandGetal(id)));
      if (!sein) continue;
      if (l->findItems(QString::number(sein->GeefUitgangNummer(1)), Qt::MatchExactly).isEmpty()) {
        auto* it = new QListWidgetItem(QString::number(sein->GeefUitgangNummer(1)), l);
        // The row shows the exit number, but the route text is keyed by Id, so the Id travels
        // along as item data.
        it->setData(Qt::UserRole, sein->Id);
      }
      bewaard += (bewaard.empty() ? "" : ",") + d[i] + "," + d[i + 1];
    }
    l->setCurrentRow(-1);
    // Writes back just the pairs whose signal was found. If signal 14 is gone, "s12,5,s14,0"
    // becomes "s12,5".
    s->ZetZijdeSeinen(z, bewaard);
  }
  chk_handlaag->setChecked(s->GeefZijdeToegestaan(1) != 0);
  chk_handhoog->setChecked(s->GeefZijdeToegestaan(2) != 0);
  // A stored value above 2 is shown as the last row, since the combo has three.
  cmb_handlaagricht->setCurrentIndex(std::min<int>(s->GeefZijdeRichting(1), 2));
  cmb_handhoogricht->setCurrentIndex(std::min<int>(s->GeefZijdeRichting(2), 2));
  for (QComboBox* c : {cmb_handlaagophef, cmb_handhoogophef}) {
    c->setCurrentIndex(-1);
    c->setEnabled(false);
  }
  Baan->KiesWstr = oud;
}

// Adds a signal to a side and returns true only for a new row. One already listed is selected
// instead, and objects that aren't signals directly under Baan are refused.
bool Tf_bntl::HandSeinNeerzetten(int Zijde, QObject* Bron) {
  auto* sein = dynamic_cast<u_f_baan::TSeinPlus*>(Bron);
  if (!sein || sein->parent() != Baan) return false;
  QListWidget* l = Zijde == 1 ? lst_handseinlaag : lst_handseinhoog;
  QComboBox* o = Zijde == 1 ? cmb_handlaagophef : cmb_handhoogophef;
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->data(Qt::UserRole).toInt() == sein->Id) {
      l->setCurrentRow(i);
      HandSeinClick(Zijde);
      return false;
    }
  // HandVrijClick below reads this combo and the current row, so both are set first. Dropping
  // signal 12 on "s8,3" then gives "s8,3,s12,0".
  o->setCurrentIndex(0);
  auto* it = new QListWidgetItem(QString::number(sein->GeefUitgangNummer(1)), l);
  it->setData(Qt::UserRole, sein->Id);
  l->setCurrentItem(it);
  HandVrijClick(Zijde);
  if (!Baan->KiesWstr) Baan->Gewijzigd();
  HandSeinClick(Zijde);
  return true;
}

// Shows the stored detector of the selected signal; HandVrijClick does the reverse.
void Tf_bntl::HandSeinClick(int Zijde) {
  u_f_baan::TWisselStr* s = Baan->GetWisselStraatObject(-1);
  if (Baan->KiesWstr || !s) return;
  QListWidget* l = Zijde == 1 ? lst_handseinlaag : lst_handseinhoog;
  QComboBox* o = Zijde == 1 ? cmb_handlaagophef : cmb_handhoogophef;
  QListWidgetItem* it = l->currentItem();
  if (!it) {
    o->setCurrentIndex(-1);
    o->setEnabled(false);
    return;
  }
  const std::string sleutel = "s" + std::to_string(it->data(Qt::UserRole).toInt());
  const std::vector<std::string> d = platform::Splits(s->GeefZijdeSeinen(Zijde), ',');
  long n = 0;
  for (size_t i = 0; i + 1 < d.size(); i += 2)
    if (d[i] == sleutel) n = HandGetal(d[i + 1]);
  int k = 0;
  if (n != 0) {
    k = o->findText(platform::NaarQString(u_prcfil::BezetNaarString(static_cast<int>(n))));
    // A detector whose text isn't in the combo shows as row 0, while the stored number stays as it
    // is.
    if (k < 0) k = 0;
  }
  o->setCurrentIndex(k);
  o->setEnabled(o->count() > 0);
}

void Tf_bntl::HandVrijClick(int Zijde) {
  u_f_baan::TWisselStr* s = Baan->GetWisselStraatObject(-1);
  QListWidget* l = Zijde == 1 ? lst_handseinlaag : lst_handseinhoog;
  QComboBox* o = Zijde == 1 ? cmb_handlaagophef : cmb_handhoogophef;
  if (Baan->KiesWstr || !s || !l->currentItem()) return;
  // Row 0 and no row both mean no detector, stored as 0.
  const int n = o->currentIndex() <= 0 ? 0 : u_prcfil::BezetNaarNummer(platform::NaarAnsi(o->currentText()));
  const std::string sleutel = "s" + std::to_string(l->currentItem()->data(Qt::UserRole).toInt());
  const std::string oud = s->GeefZijdeSeinen(Zijde);
  std::vector<std::string> d = platform::Splits(oud, ',');
  bool gevonden = false;
  for (size_t i = 0; i + 1 < d.size(); i += 2)
    if (d[i] == sleutel) {
      d[i + 1] = std::to_string(n);
      gevonden = true;
    }
  std::string t;
  for (const std::string& x : d) t += (t.empty() ? "" : ",") + x;
  if (!gevonden) t += (t.empty() ? "" : ",") + sleutel + "," + std::to_string(n);
  // An empty side ends up with exactly one pair, whatever Splits returns for an empty text.
  if (oud.empty() && !gevonden) t = sleutel + "," + std::to_string(n);
  if (t != oud) {
    s->ZetZijdeSeinen(Zijde, t);
    Baan->Gewijzigd();
  }
}

void Tf_bntl::VerwijderHandSein(int Zijde) {
  u_f_baan::TWisselStr* s = Baan->GetWisselStraatObject(-1);
  QListWidget* l = Zijde == 1 ? lst_handseinlaag : lst_handseinhoog;
  const int r = l->currentRow();
  if (!s || r < 0) return;
  const std::string sleutel = "s" + std::to_string(l->item(r)->data(Qt::UserRole).toInt());
  std::vector<std::string> d = platform::Splits(s->GeefZijdeSeinen(Zijde), ',');
  std::string t;
  bool weg = false;
  for (size_t i = 0; i < d.size(); ++i) {
    if (d[i] == sleutel && i + 1 < d.size()) {
      // Steps over the detector number too, so key and value leave together: "s8,3,s12,0" without
      // s8 is "s12,0".
      ++i;
      weg = true;
      continue;
    }
    t += (t.empty() ? "" : ",") + d[i];
  }
  if (weg) {
    s->ZetZijdeSeinen(Zijde, t);
    Baan->Gewijzigd();
  }
  // takeItem hands ownership to the caller, hence the delete.
  delete l->takeItem(r);
  // The row that moved up is selected, or the new last one. An empty list gives -1, on which
  // HandSeinClick blanks the combo.
  l->setCurrentRow(std::min(r, l->count() - 1));
  HandSeinClick(Zijde);
}

// Stores the tick and keeps one side allowed. If side 2 is already off and side 1 is unticked,
// side 2 gets ticked, and that fires this method again for side 2, which stores the 1.
void Tf_bntl::HandToegestaan(int Zijde) {
  u_f_baan::TWisselStr* s = Baan->GetWisselStraatObject(-1);
  if (Baan->KiesWstr || !s) return;
  QCheckBox* c = Zijde == 1 ? chk_handlaag : chk_handhoog;
  QCheckBox* ander = Zijde == 1 ? chk_handhoog : chk_handlaag;
  if (c->isChecked() != (s->GeefZijdeToegestaan(Zijde) != 0)) s->ZetZijdeToegestaan(Zijde, c->isChecked() ? 1 : 0);
  // One side at least stays allowed.
  if (s->GeefZijdeToegestaan(1) == 0 && s->GeefZijdeToegestaan(2) == 0) ander->setChecked(true);
  Baan->Gewijzigd();
}

void Tf_bntl::HandRichting(int Zijde) {
  u_f_baan::TWisselStr* s = Baan->GetWisselStraatObject(-1);
  if (Baan->KiesWstr || !s) return;
  QComboBox* r = Zijde == 1 ? cmb_handlaagricht : cmb_handhoogricht;
  const int i = std::max(0, r->currentIndex());
  if (i != s->GeefZijdeRichting(Zijde)) {
    s->ZetZijdeRichting(Zijde, static_cast<uint8_t>(i));
    Baan->Gewijzigd();
  }
}

void Tf_bntl::pop_handwisselstrPopup(int Zijde) {
  PopHandZijde = Zijde;
  QListWidget* l = Zijde == 1 ? lst_handseinlaag : lst_handseinhoog;
  pop_handseinlaatste->setEnabled(l->currentRow() >= 0 && l->currentRow() < l->count() - 1);
}

void Tf_bntl::VerplaatsHandSeinNaarLaatste(int Zijde) {
  QListWidget* l = Zijde == 1 ? lst_handseinlaag : lst_handseinhoog;
  QComboBox* o = Zijde == 1 ? cmb_handlaagophef : cmb_handhoogophef;
  QListWidgetItem* it = l->currentItem();
  if (!it || !Baan->GetWisselStraatObject(-1)) return;
  auto* sein = dynamic_cast<u_f_baan::TSeinPlus*>(Baan->WisselObject(it->data(Qt::UserRole).toInt()));
  if (!sein) return;
  // Removing and adding again both change the combo, so its row is kept here and written back
  // afterwards. Moving s8 in "s8,3,s12,0" goes through "s12,0,s8,0" to "s12,0,s8,3".
  const int vrij = o->currentIndex();
  VerwijderHandSein(Zijde);
  HandSeinNeerzetten(Zijde, sein);
  o->setCurrentIndex(vrij);
  HandVrijClick(Zijde);
}

void Tf_bntl::HandSeinDelete(int Zijde) {
  QListWidget* l = Zijde == 1 ? lst_handseinlaag : lst_handseinhoog;
  if (!l->currentItem()) return;
  // The window can be destroyed while the question is open. The QPointer is then null and no
  // member is touched.
  QPointer<Tf_bntl> zelf(this);
  int a = platform::mrNo;
  {
    // Lives for the length of the question only; the braces end it before the signal is removed.
    const u_f_baan::TDialoogVlag vlag;
    a = platform::Bericht("Sein verwijderen uit deze lijst?", platform::BerichtSoort::Bevestiging, platform::mbYesNo);
  }
  if (zelf && a == platform::mrYes) VerwijderHandSein(Zijde);
}

}  // namespace u_f_bntl

/*
 * Compares the object number, address and mark stored for a loco with those of an MFX loco in the
 * digital station, and lets the user take over the station's values. The setters must come before
 * FormShow, which fetches the station's locos and lets BepaalVoorstel find the best match. From
 * there gekozen_ is the index in objecten_ that ToonObject shows, after which Vergelijk marks the
 * differences and sets the buttons. OK is enabled only when both columns are equal, so a
 * difference has to be resolved by another choice or by but_updkop.
 */
#include "u_f_loke.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <algorithm>

#include "ToviComm.h"
#include "ansi.h"
#include "u_f_mdi.h"
#include "u_tick.h"

namespace u_f_loke {

namespace {

// The station's MFX locomotives, asked for and waited on for at most 5 s.
std::vector<TEcosObject> EcosLocsVanCentrale(QPointer<QObject> Wachter) {
  // Handling events during the wait can close the dialog, the main window or the connection. That
  // is why the loop and the code after it read the global pointers again each time instead of
  // using mdi.
  std::vector<TEcosObject> uit;
  u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi;
  if (!mdi || !mdi->com_digitaal) return uit;
  mdi->com_digitaal->EcosVraagLocLijst();
  // The limit keeps a silent station from holding the dialog forever; after it, whatever locos the
  // station object has are taken.
  const int64_t tot = u_tick::GeefTickCount() + 5000;
  while (Wachter && u_f_mdi::f_mdi && u_f_mdi::f_mdi->com_digitaal && u_f_mdi::f_mdi->com_digitaal->EcosIsBezig() &&
         u_tick::GeefTickCount() < tot) {
    // The answer can only be processed if events keep running during the wait; the short sleep
    // keeps the loop from loading the processor.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  // The loop may also have ended because one of these disappeared, so they are tested again before
  // use.
  if (!Wachter || !u_f_mdi::f_mdi || !u_f_mdi::f_mdi->com_digitaal) return uit;
  std::vector<ToviComm::PEcosLoc> locs;
  u_f_mdi::f_mdi->com_digitaal->EcosGeefLocs(&locs);
  for (const ToviComm::PEcosLoc l : locs)
    if (l) uit.push_back({l->Id, l->Adres, l->Naam, l->Protocol});
  return uit;
}

void LokeKleur(QWidget* W, bool Fout) {
  W->setStyleSheet(Fout ? "color: white; background-color: red;" : "");
}

}  // namespace

// Runs through the rules from strong to weak and tries the whole list for each rule, so a weak
// match early in the list does not beat a strong one further on. Looking for Id 5, address 3 and
// mark "A" in {5, 9, "B"} and {8, 3, "A"} gives index 1 by address and mark, although index 0 has
// the right number. An equal address alone is not enough. No match gives -1 and an empty text.
int BepaalVoorstel(const std::vector<TEcosObject>& Lijst, int Id, int Adres, const std::string& Kenmerk,
                   std::string& Tekst) {
  struct Regel {
    bool adres, naam, id;
    const char* tekst;
  };
  static const Regel regels[] = {{true, true, true, "Geen verschillen"},
                                 {true, true, false, "Op basis kenmerk / adres"},
                                 {true, false, true, "Op basis adres / objectnummer"},
                                 {false, true, true, "Op basis kenmerk / objectnummer"},
                                 {false, false, true, "Op basis objectnummer"},
                                 {false, true, false, "Op basis kenmerk"}};
  for (const Regel& r : regels)
    for (size_t i = 0; i < Lijst.size(); ++i) {
      const TEcosObject& o = Lijst[i];
      // A field whose flag is false is not compared, so it may differ or be equal.
      if ((r.adres && o.Adres != Adres) || (r.naam && o.Naam != Kenmerk) || (r.id && o.Id != Id)) continue;
      Tekst = r.tekst;
      return static_cast<int>(i);
    }
  Tekst.clear();
  return -1;
}

Tf_loke::Tf_loke(QWidget* Ouder) : QDialog(Ouder) {
  setObjectName("f_loke");
  titel_ = "(koppelen MFX decoder Zorvalen / digitale centrale)";
  setWindowTitle(platform::NaarQString(titel_));
  auto* rooster = new QGridLayout(this);
  // Makes one column of three read-only fields and stores them in the members passed by reference,
  // so both groups get the same layout.
  auto groep = [this](const char* titel, QLineEdit*& id, QLineEdit*& adres, QLineEdit*& naam) {
    auto* g = new QGroupBox(platform::NaarQString(titel), this);
    auto* l = new QGridLayout(g);
    const char* namen[] = {"Objectnummer", "Adres", "Kenmerk"};
    QLineEdit** velden[] = {&id, &adres, &naam};
    for (int i = 0; i < 3; ++i) {
      *velden[i] = new QLineEdit(g);
      (*velden[i])->setReadOnly(true);
      l->addWidget(new QLabel(platform::NaarQString(namen[i]), g), i, 0);
      l->addWidget(*velden[i], i, 1);
    }
    return g;
  };
  rooster->addWidget(groep("Huidige waarden Zorvalen", edt_zorv_ecosid, edt_zorv_adres, edt_zorv_naam), 0, 0);
  rooster->addWidget(groep("Waarden digitale centrale", edt_ecos_ecosid, edt_ecos_adres, edt_ecos_naam), 0, 1);
  rooster->addWidget(new QLabel(platform::NaarQString("MFX locomotieven centrale"), this), 1, 0);
  cmb_sortering = new QComboBox(this);
  cmb_sortering->addItems({"Kenmerk", "Adres", "Objectnummer (EcosID)"});
  rooster->addWidget(cmb_sortering, 1, 1);
  lst_ecosdb = new QListWidget(this);
  lst_ecosdb->setObjectName("lst_ecosdb");
  rooster->addWidget(lst_ecosdb, 2, 0, 1, 2);
  lbl_info = new QLabel(this);
  lbl_info->setObjectName("lbl_info");
  lbl_info->setAutoFillBackground(true);
  rooster->addWidget(lbl_info, 3, 0, 1, 2);
  but_updkop = new QPushButton(platform::NaarQString("Aanpassen vanuit digitale centrale"), this);
  but_oke = new QPushButton(platform::NaarQString("OK"), this);
  but_annuleer = new QPushButton(platform::NaarQString("Annuleren"), this);
  but_help = new QPushButton(platform::NaarQString("&Help"), this);
  but_updkop->setObjectName("but_updkop");
  but_oke->setObjectName("but_oke");
  but_annuleer->setObjectName("but_annuleer");
  but_help->setObjectName("but_help");
  rooster->addWidget(but_updkop, 4, 0, 1, 2);
  auto* knoppen = new QHBoxLayout();
  for (QPushButton* b : {but_oke, but_annuleer, but_help}) knoppen->addWidget(b);
  rooster->addLayout(knoppen, 5, 0, 1, 2);
  connect(but_oke, &QPushButton::clicked, this, &QDialog::accept);
  connect(but_annuleer, &QPushButton::clicked, this, &QDialog::reject);
  connect(but_updkop, &QPushButton::clicked, this, [this] { but_updkopClick(); });
  connect(but_help, &QPushButton::clicked, this, [this] { but_helpClick(); });
  connect(lst_ecosdb, &QListWidget::itemClicked, this, [this] { lst_ecosdbClick(); });
  // This signal comes only from a choice by the user; setting the index in FormShow does not
  // refill the list.
  connect(cmb_sortering, qOverload<int>(&QComboBox::activated), this, [this] { cmb_sorteringClick(); });
}

void Tf_loke::ZetNaam(const std::string& Naam) {
  setWindowTitle(platform::NaarQString("Locomotief: " + Naam + " " + titel_));
  Vergelijk();
}
// Each value is kept twice: BepaalVoorstel works with the member, while Vergelijk compares the
// texts of the fields. Both must therefore change together.
void Tf_loke::ZetKenmerk(const std::string& Kenmerk) {
  kenmerk_ = Kenmerk;
  edt_zorv_naam->setText(platform::NaarQString(Kenmerk));
  Vergelijk();
}
void Tf_loke::ZetEcosId(int Id) {
  id_ = Id;
  edt_zorv_ecosid->setText(QString::number(Id));
  Vergelijk();
}
void Tf_loke::ZetAdres(int Adres) {
  adres_ = Adres;
  edt_zorv_adres->setText(QString::number(Adres));
  Vergelijk();
}

void Tf_loke::FormShow() {
  cmb_sortering->setCurrentIndex(0);
  voorstelTekst_.clear();
  // Both are indexes in objecten_, which is about to be replaced, so they start again without a
  // choice.
  voorstel_ = gekozen_ = -1;
  // The dialog can be destroyed while the list is awaited. The guarded pointer then becomes null,
  // and the return comes before any member is touched.
  const QPointer<Tf_loke> zelf(this);
  std::vector<TEcosObject> alle = HaalLocs ? HaalLocs() : EcosLocsVanCentrale(zelf.data());
  if (!zelf) return;
  objecten_.clear();
  for (TEcosObject& o : alle)
    if (o.Protocol == "MFX") objecten_.push_back(std::move(o));
  for (size_t i = 0; i < objecten_.size(); ++i)
    if (objecten_[i].Id == id_ && objecten_[i].Adres == adres_) gekozen_ = static_cast<int>(i);
  // The proposal takes precedence over the match on number and address above. The choice must be
  // settled before VulLijst, which selects its line.
  voorstel_ = BepaalVoorstel(objecten_, id_, adres_, kenmerk_, voorstelTekst_);
  if (voorstel_ >= 0) gekozen_ = voorstel_;
  VulLijst();
  ToonObject(gekozen_);
  Vergelijk();
}

// Sorts a row of indexes and leaves objecten_ in place, so gekozen_ and voorstel_ stay valid in
// any order. Each line carries its index as item data, because its row number says nothing about
// the object.
void Tf_loke::VulLijst() {
  const int soort = cmb_sortering->currentIndex();
  std::vector<int> volgorde(objecten_.size());
  for (size_t i = 0; i < volgorde.size(); ++i) volgorde[i] = static_cast<int>(i);
  // The sort key comes first in the line: address 24 and mark "A" give "(24) A", while sorting by
  // mark shows only "A".
  auto tekst = [&](int i) {
    const TEcosObject& o = objecten_[static_cast<size_t>(i)];
    if (soort == 1) return "(" + std::to_string(o.Adres) + ") " + o.Naam;
    if (soort == 2) return "(" + std::to_string(o.Id) + ") " + o.Naam;
    return o.Naam;
  };
  // Equal addresses or numbers are ordered by mark, and objects that are equal in that too keep
  // the station's order.
  std::stable_sort(volgorde.begin(), volgorde.end(), [&](int a, int b) {
    const TEcosObject &x = objecten_[static_cast<size_t>(a)], &y = objecten_[static_cast<size_t>(b)];
    if (soort == 1 && x.Adres != y.Adres) return x.Adres < y.Adres;
    if (soort == 2 && x.Id != y.Id) return x.Id < y.Id;
    return x.Naam < y.Naam;
  });
  const QSignalBlocker stil(lst_ecosdb);
  lst_ecosdb->clear();
  for (int i : volgorde) {
    auto* item = new QListWidgetItem(platform::NaarQString(tekst(i)), lst_ecosdb);
    item->setData(Qt::UserRole, i);
    if (i == gekozen_) lst_ecosdb->setCurrentItem(item);
  }
}

// Any index outside the list, such as -1, empties the fields; the empty object only gives the
// reference something to refer to.
void Tf_loke::ToonObject(int Index) {
  gekozen_ = Index;
  const bool er = Index >= 0 && Index < static_cast<int>(objecten_.size());
  const TEcosObject leeg;
  const TEcosObject& o = er ? objecten_[static_cast<size_t>(Index)] : leeg;
  edt_ecos_ecosid->setText(er ? QString::number(o.Id) : QString());
  edt_ecos_adres->setText(er ? QString::number(o.Adres) : QString());
  edt_ecos_naam->setText(platform::NaarQString(o.Naam));
}

bool Tf_loke::Gelijk() const {
  return edt_zorv_ecosid->text() == edt_ecos_ecosid->text() && edt_zorv_adres->text() == edt_ecos_adres->text() &&
         edt_zorv_naam->text() == edt_ecos_naam->text();
}

// Has to run after each change in either column. The two buttons are opposites: OK for equal
// values, taking over for a difference.
void Tf_loke::Vergelijk() {
  LokeKleur(edt_zorv_ecosid, edt_zorv_ecosid->text() != edt_ecos_ecosid->text());
  LokeKleur(edt_zorv_adres, edt_zorv_adres->text() != edt_ecos_adres->text());
  LokeKleur(edt_zorv_naam, edt_zorv_naam->text() != edt_ecos_naam->text());
  if (Gelijk()) {
    but_oke->setEnabled(true);
    but_updkop->setEnabled(false);
    lbl_info->setText(platform::NaarQString("Alles komt overeen"));
    lbl_info->setStyleSheet("color: black; background-color: lime;");
  } else {
    but_updkop->setEnabled(true);
    but_oke->setEnabled(false);
    // The reason for the proposal is shown only while the proposed loco is the chosen one; with
    // another choice it would not apply.
    const bool voorstel = voorstel_ >= 0 && gekozen_ == voorstel_;
    lbl_info->setText(platform::NaarQString(voorstel ? voorstelTekst_ : "Geen voorstel"));
    lbl_info->setStyleSheet("color: white; background-color: red;");
  }
}

void Tf_loke::lst_ecosdbClick() {
  QListWidgetItem* item = lst_ecosdb->currentItem();
  ToonObject(item ? item->data(Qt::UserRole).toInt() : -1);
  Vergelijk();
}

// Changes only the values inside the dialog. The proposal is dropped because it was based on the
// old values. Afterwards both columns are equal, so Vergelijk enables OK.
void Tf_loke::but_updkopClick() {
  if (gekozen_ < 0 || gekozen_ >= static_cast<int>(objecten_.size())) return;
  const TEcosObject o = objecten_[static_cast<size_t>(gekozen_)];
  voorstel_ = -1;
  voorstelTekst_.clear();
  id_ = o.Id;
  adres_ = o.Adres;
  kenmerk_ = o.Naam;
  edt_zorv_ecosid->setText(QString::number(id_));
  edt_zorv_adres->setText(QString::number(adres_));
  edt_zorv_naam->setText(platform::NaarQString(kenmerk_));
  Vergelijk();
}

void Tf_loke::cmb_sorteringClick() { VulLijst(); }

void Tf_loke::but_helpClick() {
  if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->ToonHelp(HelpContext);
}

}  // namespace u_f_loke

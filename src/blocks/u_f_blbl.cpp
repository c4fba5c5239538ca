#include "u_f_blbl.h"
#include "u_f_lory.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "ansi.h"
#include "elementdialoog.h"
#include "u_f_lask.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varfil_tabel.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"

namespace u_f_blbl {

namespace {
QString Q(const std::string& s) { return platform::NaarQString(s); }

const char* const kNvt = "N.v.t.";
constexpr int kObjectRol = Qt::UserRole + 1;

// The record ids of a combo filled by the list fillers (each line carries its
// record); read at once, while the records surely exist.
template <class R>
std::vector<int32_t> LeesIds(const QComboBox* cmb) {
  std::vector<int32_t> ids;
  for (int i = 0; i < cmb->count(); ++i) {
    const auto* r = reinterpret_cast<const R*>(cmb->itemData(i, kObjectRol).value<quintptr>());
    ids.push_back(r ? r->id : -1);
  }
  return ids;
}

// The combo line of a record id: its position in the list + 1, 0 ("N.v.t.")
// when the id is not there.
int Regel(const std::vector<int32_t>& ids, int32_t id) {
  if (id < 0) return 0;
  const auto it = std::find(ids.begin(), ids.end(), id);
  return it == ids.end() ? 0 : static_cast<int>(it - ids.begin()) + 1;
}

// A digit of the stored side/direction text as a line 0..2; anything else "Nvt".
int Cijfer(char c) { return (c >= '0' && c <= '2') ? c - '0' : 0; }
}  // namespace

Tf_blbl::Tf_blbl(u_varrdn::TMdiModel* Model, QWidget* Ouder)
    : QDialog(Ouder), model_(Model ? Model : u_varrdn::f_mdi) {
  setObjectName("f_blbl");
  setWindowTitle(Q("Blokkade(s) voor blok"));
  setModal(true);
  elementdialoog::ZetHelp(this, HelpContext);
  setFixedSize(330, 290);

  chk_handmatig = new QCheckBox(Q("&Handmatig"), this);
  chk_handmatig->setGeometry(12, 10, 300, 20);

  auto* lbl_lengte = new QLabel(Q("&Treinlengte"), this);
  lbl_lengte->setGeometry(12, 40, 90, 20);
  spn_treinlengte = new QSpinBox(this);
  spn_treinlengte->setGeometry(110, 38, 60, 22);
  spn_treinlengte->setRange(0, 999);
  spn_treinlengte->setSingleStep(5);
  lbl_lengte->setBuddy(spn_treinlengte);
  spb_treinlengte = new QToolButton(this);
  spb_treinlengte->setGeometry(174, 38, 22, 22);
  spb_treinlengte->setText("X");
  spb_treinlengte->setToolTip(Q("Treinlengte verwijderen"));
  lbl_zieblok = new QLabel(this);
  lbl_zieblok->setGeometry(200, 40, 125, 20);
  lbl_zieblok->hide();

  auto* lbl_type = new QLabel(Q("Tr&eintype"), this);
  lbl_type->setGeometry(12, 70, 90, 20);
  cmb_type = new QComboBox(this);
  cmb_type->setGeometry(110, 68, 205, 22);
  lbl_type->setBuddy(cmb_type);

  auto* lbl_stuu = new QLabel(Q("&Stuurstand"), this);
  lbl_stuu->setGeometry(12, 100, 90, 20);
  cmb_stuu = new QComboBox(this);
  cmb_stuu->setGeometry(110, 98, 205, 22);
  lbl_stuu->setBuddy(cmb_stuu);

  auto* lbl_kant = new QLabel(Q("Kant / Richting"), this);
  lbl_kant->setGeometry(12, 130, 95, 20);
  cmb_vanuitkant = new QComboBox(this);
  cmb_vanuitkant->setGeometry(110, 128, 100, 22);
  cmb_vanuitkant->addItems({Q("Nvt"), Q("Kant A"), Q("Kant B")});
  cmb_richting = new QComboBox(this);
  cmb_richting->setGeometry(215, 128, 100, 22);
  cmb_richting->addItems({Q("Nvt"), Q("Vooruit"), Q("Achteruit")});

  chk_vrijetijd = new QCheckBox(Q("&Reset vrije tijd"), this);
  chk_vrijetijd->setGeometry(12, 165, 150, 20);
  lbl_vrijetijd = new QLabel(this);
  lbl_vrijetijd->setGeometry(165, 165, 150, 20);
  tim_vrijetijd = new QTimer(this);
  tim_vrijetijd->setInterval(1000);

  chk_wachtrij = new QCheckBox(Q("&Leeg wachtrij dubbeltractie"), this);
  chk_wachtrij->setGeometry(12, 195, 300, 20);

  but_oke = new QPushButton(Q("OK"), this);
  but_oke->setGeometry(12, 250, 95, 27);
  but_oke->setDefault(true);
  elementdialoog::ZetHelp(but_oke, elementdialoog::HelpOk);
  but_cancel = new QPushButton(Q("Annuleren"), this);
  but_cancel->setGeometry(117, 250, 95, 27);
  elementdialoog::ZetHelp(but_cancel, elementdialoog::HelpCancel);
  but_help = new QPushButton(Q("&Help"), this);
  but_help->setGeometry(222, 250, 95, 27);

  connect(spn_treinlengte, &QSpinBox::valueChanged, this, [this](int) { spn_treinlengteChange(); });
  connect(cmb_stuu, &QComboBox::currentIndexChanged, this, [this](int) { spn_treinlengteChange(); });
  connect(cmb_vanuitkant, &QComboBox::currentIndexChanged, this, [this](int) { spn_treinlengteChange(); });
  connect(spb_treinlengte, &QToolButton::clicked, this, [this] { spb_treinlengteClick(); });
  connect(tim_vrijetijd, &QTimer::timeout, this, [this] { tim_vrijetijdTimer(); });
  connect(but_oke, &QPushButton::clicked, this, [this] { but_okeClick(); });
  connect(but_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

Tf_blbl::~Tf_blbl() = default;

void Tf_blbl::ZetBlok(u_varrdn::TBlok* Blok) {
  blok_ = Blok;
  blokId_ = Blok ? Blok->Id : 0;
}

u_varrdn::TBlok* Tf_blbl::GeefBlok() const {
  if (!blok_ || !model_) return nullptr;
  // Only a block the model still holds is touched: the pointer itself may
  // point at freed memory when a reload replaced the blocks.
  const auto& lijst = model_->Blokken;
  if (std::find(lijst.begin(), lijst.end(), blok_) == lijst.end()) return nullptr;
  return blok_->Id == blokId_ ? blok_ : nullptr;
}

void Tf_blbl::showEvent(QShowEvent* e) {
  if (!getoond_) {
    getoond_ = true;
    FormShow();
  }
  QDialog::showEvent(e);
}

void Tf_blbl::FormShow() {
  inKeten_ = true;
  // 1. Train types and cab cars, each with "N.v.t." first.
  u_prcfil::VulTreintypes(cmb_type);
  typeIds_ = LeesIds<u_varfil::TFileType>(cmb_type);
  cmb_type->insertItem(0, Q(kNvt));
  u_prcfil::VulStuurstanden(cmb_stuu);
  stuuIds_ = LeesIds<u_varfil::TFileStuu>(cmb_stuu);
  cmb_stuu->insertItem(0, Q(kNvt));
  cmb_type->setCurrentIndex(0);
  cmb_stuu->setCurrentIndex(0);
  cmb_vanuitkant->setCurrentIndex(0);
  cmb_richting->setCurrentIndex(0);

  u_varrdn::TBlok* b = GeefBlok();
  if (!b) {
    // Nothing to show: the block has gone before the dialog came up.
    chk_vrijetijd->setEnabled(false);
    lbl_vrijetijd->hide();
    chk_wachtrij->setEnabled(false);
    inKeten_ = false;
    spn_treinlengteChange();
    return;
  }
  // 2. Manual blockade and stored length.
  chk_handmatig->setChecked(b->HandBlok);
  spn_treinlengte->setValue(std::clamp(b->GeefBewaardeLengte(), 0, 999));
  // 3. Side and direction from the stored state text.
  const std::string stand = b->GeefBewaardeStandTekst();
  if (stand.size() >= 2) {
    cmb_vanuitkant->setCurrentIndex(Cijfer(stand[0]));
    cmb_richting->setCurrentIndex(Cijfer(stand[1]));
  }
  // 4. The running stop time.
  const bool stoptijd = b->IsVrijeTijdActief();
  chk_vrijetijd->setEnabled(stoptijd);
  lbl_vrijetijd->setEnabled(stoptijd);
  lbl_vrijetijd->setVisible(stoptijd);
  lbl_vrijetijd->setText(Q(stoptijd ? b->GeefVrijeTijdTekst() : std::string()));
  if (stoptijd)
    tim_vrijetijd->start();
  else
    tim_vrijetijd->stop();
  // 5. The expected locomotive.
  chk_wachtrij->setEnabled(b->HeeftVerwachteLok());
  // 6. Train type and cab car.
  cmb_type->setEnabled(spn_treinlengte->value() > 0);
  cmb_stuu->setEnabled(cmb_type->isEnabled() && cmb_stuu->count() > 1);
  cmb_type->setCurrentIndex(cmb_type->isEnabled() ? Regel(typeIds_, b->GeefBewaardTreintype()) : 0);
  cmb_stuu->setCurrentIndex(cmb_stuu->isEnabled() ? Regel(stuuIds_, b->GeefBewaardeStuurstand()) : 0);
  // 7. A block that extends another shows and changes that block's length.
  if (b->IsVerlengBlok()) {
    spn_treinlengte->setEnabled(false);
    spb_treinlengte->setEnabled(false);
    QPalette pal = spn_treinlengte->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    spn_treinlengte->setPalette(pal);
    lbl_zieblok->setText(Q("(wijzig bij blok: " + std::to_string(b->Verlengd->Nummer) + ")"));
    lbl_zieblok->show();
  }
  // 8. The chain once.
  inKeten_ = false;
  spn_treinlengteChange();
}

void Tf_blbl::spn_treinlengteChange() {
  if (inKeten_) return;
  inKeten_ = true;
  cmb_type->setEnabled(spn_treinlengte->value() > 0);
  cmb_stuu->setEnabled(cmb_type->isEnabled() && cmb_stuu->count() > 1);
  cmb_vanuitkant->setEnabled(cmb_stuu->isEnabled() && cmb_stuu->currentIndex() > 0);
  cmb_richting->setEnabled(cmb_vanuitkant->isEnabled() && cmb_vanuitkant->currentIndex() > 0);
  if (!cmb_type->isEnabled()) cmb_type->setCurrentIndex(0);
  if (!cmb_stuu->isEnabled()) {
    cmb_stuu->setCurrentIndex(0);
    cmb_vanuitkant->setCurrentIndex(0);
    cmb_richting->setCurrentIndex(0);
  }
  if (cmb_stuu->currentIndex() > 0 && cmb_vanuitkant->currentIndex() <= 0) cmb_richting->setCurrentIndex(0);
  if (cmb_stuu->currentIndex() <= 0) {
    cmb_vanuitkant->setCurrentIndex(0);
    cmb_richting->setCurrentIndex(0);
  }
  inKeten_ = false;
}

void Tf_blbl::spb_treinlengteClick() { spn_treinlengte->setValue(0); }

void Tf_blbl::tim_vrijetijdTimer() {
  u_varrdn::TBlok* b = GeefBlok();
  const std::string tekst = b ? b->GeefVrijeTijdTekst() : std::string();
  lbl_vrijetijd->setText(Q(tekst));
  if (!tekst.empty()) return;
  lbl_vrijetijd->hide();
  tim_vrijetijd->stop();
  chk_vrijetijd->setChecked(false);
  chk_vrijetijd->setEnabled(false);
}

void Tf_blbl::but_okeClick() {
  tim_vrijetijd->stop();
  u_varrdn::TBlok* b = GeefBlok();
  if (!b) {
    // The block went while the dialog was open: nothing to store into.
    if (model_)
      model_->SchrijfLog(64, "Blokkade(s) voor blok " + std::to_string(blokId_) +
                                 ": het blok bestaat niet meer, niets opgeslagen");
    reject();
    return;
  }
  // 1. The manual blockade (a shared block tells the network itself).
  b->ZetHandBlok(chk_handmatig->isChecked());
  // 2. The length; 0 also clears the stored type and cab car.
  const int lengte = spn_treinlengte->value();
  b->BewaarLengte(lengte);
  // 3. The train type.
  const int type = cmb_type->currentIndex();
  b->BewaarTreintype(lengte > 0 && type > 0 && type <= static_cast<int>(typeIds_.size()) ? typeIds_[type - 1] : -1);
  // 4. The cab car, detached first from every locomotive that has it. It is
  // looked up again: the table may have been reloaded meanwhile.
  const int stuu = cmb_stuu->currentIndex();
  u_varfil::TFileStuu* stuurstand = nullptr;
  if (lengte > 0 && stuu > 0 && stuu <= static_cast<int>(stuuIds_.size()))
    stuurstand = u_varfil::ZoekRecord(stuuIds_[stuu - 1], u_varfil::LijstStuu);
  if (stuurstand) {
    if (model_) model_->OntkoppelStuurstand(stuurstand);
    // Detaching may run model code: the block is checked once more.
    if (!(b = GeefBlok())) {
      reject();
      return;
    }
    b->BewaarStuurstand(stuurstand->id);
    b->BewaarStandTekst(std::to_string(std::max(cmb_vanuitkant->currentIndex(), 0)) +
                        std::to_string(std::max(cmb_richting->currentIndex(), 0)));
  } else {
    b->BewaarStuurstand(-1);
  }
  // 5. The stop time ends now.
  if (chk_vrijetijd->isChecked()) b->WisVrijNa();
  // 6. The expected locomotive.
  if (chk_wachtrij->isChecked()) b->WisVerwachteLok(nullptr);
  Gewijzigd = true;
  accept();
}

bool ToonBlokkade(u_varrdn::TBlok* Blok) {
  Tf_blbl d(nullptr, QApplication::activeWindow());
  d.ZetBlok(Blok);
  d.exec();
  return d.Gewijzigd;
}

void RegistreerBlokDialogen() {
  u_varrdn::TMdiModel::BlokkadeDialoog = &ToonBlokkade;
  u_varrdn::TMdiModel::VerwijderLokDialoog = &u_f_lask::VraagVerwijderLok;
  u_varrdn::TMdiModel::TerugplaatsDialoog = &u_f_lask::VraagTerugplaatsen;
  // The driving window's "Wis blokgegevens" asks the same question.
  u_f_lory::Tf_lory::ZetBlokgegevensVraag(
      [](QWidget*, bool Automatisch) { return u_f_lask::VraagVerwijderLok(Automatisch); });
}

}  // namespace u_f_blbl

// "Info van:": the information texts of a loco, its train type and its
// variable train routes.
#include "u_f_loin.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <vector>

#include "U_basis.h"
#include "ansi.h"
#include "u_lok_beperking.h"
#include "u_lok_rij.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"

namespace u_f_loin {

namespace {
// Puts a line break between the lines and none after the last; an empty list gives an empty text.
std::string Tekst(const std::vector<std::string>& regels) {
  std::string t;
  for (size_t i = 0; i < regels.size(); ++i) t += (i ? "\n" : "") + regels[i];
  return t;
}
}  // namespace

Tf_loin::Tf_loin(QMdiArea* Area) : Tf_child(Area) {
  setObjectName(QStringLiteral("f_loin"));
  setWindowTitle(platform::NaarQString("Info van:"));
  prefix_ = "Info van:";
  auto* lay = new QGridLayout(this);
  lbl_oms = new QLabel(this);
  mem_info = new QPlainTextEdit(this);
  mem_info->setReadOnly(true);
  rbt_loko = new QRadioButton(platform::NaarQString("&Locomotief"), this);
  rbt_type = new QRadioButton(platform::NaarQString("&Treintype"), this);
  rbt_drgl = new QRadioButton(platform::NaarQString("&Variabele treinroute"), this);
  cmb_drgl = new QComboBox(this);
  but_sluit = new QPushButton(platform::NaarQString("&Sluiten"), this);
  but_help = new QPushButton(platform::NaarQString("&Help"), this);
  lay->addWidget(rbt_loko, 0, 0);
  lay->addWidget(rbt_type, 0, 1);
  lay->addWidget(rbt_drgl, 0, 2);
  lay->addWidget(cmb_drgl, 0, 3);
  lay->addWidget(lbl_oms, 1, 0, 1, 4);
  lay->addWidget(mem_info, 2, 0, 1, 4);
  lay->addWidget(but_sluit, 3, 2);
  lay->addWidget(but_help, 3, 3);
  // The clicked signal comes from the user only, not from setChecked, so ToonInfo has to call
  // rbt_lokoClick itself after choosing a button.
  for (QRadioButton* b : {rbt_loko, rbt_type, rbt_drgl})
    QObject::connect(b, &QRadioButton::clicked, this, [this] { rbt_lokoClick(); });
  // Another route changes the text only while the route button is the chosen one.
  QObject::connect(cmb_drgl, &QComboBox::currentIndexChanged, this, [this](int) {
    if (rbt_drgl->isChecked()) rbt_lokoClick();
  });
  QObject::connect(but_sluit, &QPushButton::clicked, this, [this] { ToonVenster(false); });
}

// Clears the main window's pointer only if it still refers to this window, so that it does not
// outlive the object.
Tf_loin::~Tf_loin() {
  if (u_f_mdi::f_mdi && u_f_mdi::f_mdi->LokInfoWindow == this) u_f_mdi::f_mdi->LokInfoWindow = nullptr;
}

// The remembered loco may have been deleted meanwhile. Its address is therefore first looked up in
// LokRijen, and only when found there is it read. Comparing the id also catches a different loco
// that was created at the same address.
u_lok::TLokRij* Tf_loin::Lok() const {
  if (!lok_ || !u_f_mdi::f_mdi) return nullptr;
  const auto& l = u_f_mdi::f_mdi->LokRijen;
  return std::find(l.begin(), l.end(), lok_) != l.end() && lok_->LokId == lokId_ ? lok_ : nullptr;
}

// The wish is remembered even when there is no frame yet. Showing also restores a minimized frame
// and brings it to the front.
void Tf_loin::ToonVenster(bool Tonen) {
  getoond_ = Tonen;
  if (!Tonen) {
    if (QWidget* k = Kader()) k->hide();
    return;
  }
  Toon();
  if (QWidget* k = Kader()) {
    if (k->isMinimized()) k->showNormal();
    k->raise();
  }
}

// Rebuilds the choices only if the window was hidden or another loco is asked for; for the same
// loco in view the user's choice and text stay.
void Tf_loin::ToonInfo(u_lok::TLokRij* L) {
  if (!L) return;
  if (!getoond_ || Lok() != L) {
    lok_ = L;
    lokId_ = L->LokId;
    setWindowTitle(platform::NaarQString(prefix_ + " " + L->KorteNaamR));
    // Called without a list, the read functions serve only to tell whether there is a text.
    rbt_loko->setEnabled(U_basis::LeesLokInfo(L->LokId, nullptr));
    rbt_type->setEnabled(L->Treintype && U_basis::LeesTypeInfo(L->Treintype->id, nullptr));
    // Filling the combo box changes its index; without the block that could start rbt_lokoClick
    // halfway through.
    cmb_drgl->blockSignals(true);
    cmb_drgl->clear();
    const std::string ids = u_lok::BouwBeperkingen(*L, u_lok::kRoutesMetInfo);
    size_t b = 0;
    // Cuts the text at the commas and takes only plain numbers: "12,,x7,305" tries the routes 12
    // and 305.
    while (b <= ids.size()) {
      const size_t p = ids.find(',', b);
      const std::string item = platform::Trim(ids.substr(b, p == std::string::npos ? std::string::npos : p - b));
      // At most nine digits, so 999999999 is the highest value and std::stoi cannot overflow.
      bool ok = !item.empty() && item.size() < 10;
      for (char c : item) ok = ok && c >= '0' && c <= '9';
      if (ok)
        if (u_varfil::TFileDrgl* r = u_varfil::ZoekRecord(std::stoi(item), u_varfil::LijstDrgl))
          cmb_drgl->addItem(platform::NaarQString(r->omschrijving), QVariant(r->id));
      if (p == std::string::npos) break;
      b = p + 1;
    }
    const bool routes = cmb_drgl->count() > 0;
    rbt_drgl->setEnabled(routes);
    cmb_drgl->setEnabled(routes);
    if (routes) cmb_drgl->setCurrentIndex(0);
    cmb_drgl->blockSignals(false);
    for (QRadioButton* r : {rbt_loko, rbt_type, rbt_drgl}) {
      // In an exclusive group the checked button cannot be unchecked, so exclusivity is lifted for
      // a moment.
      r->setAutoExclusive(false);
      r->setChecked(false);
      r->setAutoExclusive(true);
    }
    // The first kind that has a text is chosen, in the order loco, train type, route.
    for (QRadioButton* r : {rbt_loko, rbt_type, rbt_drgl})
      if (r->isEnabled()) {
        r->setChecked(true);
        rbt_lokoClick();
        break;
      }
  }
  ToonVenster(true);
}

void Tf_loin::rbt_lokoClick() {
  u_lok::TLokRij* l = Lok();
  if (!l) return;
  std::vector<std::string> regels;
  if (rbt_loko->isChecked()) {
    lbl_oms->setText(platform::NaarQString("Locomotief: " + l->Naam));
    U_basis::LeesLokInfo(l->LokId, &regels);
  } else if (rbt_type->isChecked()) {
    if (!l->Treintype) return;
    lbl_oms->setText(platform::NaarQString("Treintype: " + l->Treintype->omschrijving));
    U_basis::LeesTypeInfo(l->Treintype->id, &regels);
  } else if (rbt_drgl->isChecked()) {
    if (cmb_drgl->currentIndex() < 0) return;
    lbl_oms->setText(platform::NaarQString("Variabele treinroute: " + platform::NaarAnsi(cmb_drgl->currentText())));
    U_basis::LeesTreinrouteInfo(cmb_drgl->currentData().toInt(), &regels);
  } else {
    return;
  }
  mem_info->setPlainText(platform::NaarQString(Tekst(regels)));
}

// An ordinary close is turned into hiding, because the window is used again. Only after
// SluitDefinitief does the close action pass unchanged.
void Tf_loin::FormClose(u_f_child::TSluitActie& Actie) {
  if (definitief_ || Actie == u_f_child::TSluitActie::Geen) return;
  Actie = u_f_child::TSluitActie::Geen;
  ToonVenster(false);
  if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->ActiveerVolgendWindow();
}

}  // namespace u_f_loin

// "Instellingen per database", group "Communicatie volgens": the choice of
// the command-station kind and what follows from it (ports, baud rate, the
// function-decoder kinds offered), the working copy of the per-system
// settings and the opening of the per-kind sub-dialogs.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_inst.h"
#include "u_f_isub.h"
#include "u_varia.h"

namespace u_f_inst {

namespace v = u_varia;
using platform::NaarQString;

namespace {

// The kinds for which cmb_digsysClick disables the baud rate and offers "Aansturen" in place of
// the serial ports.
bool SysteemZonderPoort(int p) { return p == 5 || p == 10 || p == 11 || p == 12 || p == 16; }

// The decoder kinds of a chosen command-station kind; false for a kind the
// list does not know.
bool SysteemDecoders(int p, std::vector<uint8_t>& soorten) {
  // The order within a list matters: it becomes the order of the choices, and the first is the
  // fallback when an earlier choice no longer fits.
  switch (p) {
    case 0: case 1: soorten = {1}; return true;
    case 2: case 6: case 8: case 9: case 14: soorten = {2}; return true;
    case 3: soorten = {5, 4}; return true;
    case 4: soorten = {3}; return true;
    // Known, but without kinds of its own; true keeps the caller from reporting it as unknown.
    case 5: soorten = {}; return true;
    case 7: soorten = {7, 8}; return true;
    case 10: case 11: case 16: soorten = {11}; return true;
    case 12: soorten = {12, 13}; return true;
    case 13: soorten = {14}; return true;
    case 15: soorten = {15}; return true;
    default: return false;
  }
}

}  // namespace

// No choice (-1) becomes 0, the same as the first system. Code that must tell these apart reads
// the list position itself.
int Tf_inst::GeefDigitaalSysteem() const { return std::max(0, Keuze("cmb_digsys")->currentIndex()); }

void Tf_inst::KopieerSysteemInstellingen() {
// Uses the same field list as SlaKopieOp, so a field added there is both copied here and saved on
// OK. Until then changes stay in Kopie.
#define ZORV_KOPIE_VUL(Naam, Sectie, Sleutel, Vlag) Kopie.Naam = v::Naam;
  ZORV_KOPIE_VELDEN(ZORV_KOPIE_VUL)
#undef ZORV_KOPIE_VUL
}

void Tf_inst::ZetLenzUsb(bool Zet) {
  Kopie.LenzLiUsb = Zet;
  // Controleer refuses any other speed for this combination, so it is set right away. Switching
  // USB off leaves the speed as it is.
  if (Zet && GeefDigitaalSysteem() == 4) {
    QComboBox* c = Keuze("cmb_baudrate1");
    c->setCurrentIndex(c->findText("57600"));
  }
}

uint8_t Tf_inst::GeefFunctieDecoderSoort() const {
  const int i = Keuze("cmb_defaultfunc")->currentIndex();
  if (FunctieDecoderSoorten.empty()) return 0;
  // A position outside the list falls back to the first kind.
  return FunctieDecoderSoorten[i >= 0 && i < static_cast<int>(FunctieDecoderSoorten.size()) ? i : 0];
}

void Tf_inst::ZetFunctieDecoderSoort(uint8_t Soort) {
  QComboBox* c = Keuze("cmb_defaultfunc");
  for (size_t i = 0; i < FunctieDecoderSoorten.size(); ++i)
    if (FunctieDecoderSoorten[i] == Soort) {
      c->setCurrentIndex(static_cast<int>(i));
      return;
    }
  // The kind is not offered: take the first entry, or none when the list is empty.
  c->setCurrentIndex(c->count() ? 0 : -1);
}

void Tf_inst::InvullenFunctieDecoders() {
  QComboBox* c = Keuze("cmb_defaultfunc");
  const bool gekozen = c->currentIndex() >= 0 && !FunctieDecoderSoorten.empty();
  // Must be read before both lists are cleared. 255 marks that there was no choice to restore.
  const uint8_t onthouden = gekozen ? GeefFunctieDecoderSoort() : 255;
  c->clear();
  FunctieDecoderSoorten.clear();
  // The raw position, because -1 must add no kinds of a system, where GeefDigitaalSysteem would
  // give those of the first.
  const int p = Keuze("cmb_digsys")->currentIndex();
  if (p >= 0) {
    std::vector<uint8_t> soorten;
    if (!SysteemDecoders(p, soorten)) platform::ToonMelding("Tf_inst.InvullenFunctieDecoders: aanvullen!");
    FunctieDecoderSoorten = soorten;
  }
  if (Vink("chk_hccmwisprot")->isChecked()) {
    FunctieDecoderSoorten.push_back(5);
    FunctieDecoderSoorten.push_back(4);
  }
  // Added for every system, so the list never ends up empty. System 4 with the extra protocol
  // gives 3, 5, 4, 6.
  FunctieDecoderSoorten.push_back(6);
  // The entries run parallel to FunctieDecoderSoorten; GeefFunctieDecoderSoort relies on equal
  // positions.
  for (uint8_t s : FunctieDecoderSoorten) c->addItem(NaarQString(v::DecoderSoorten[s].Naam));
  if (p != 5 && onthouden != 255) ZetFunctieDecoderSoort(onthouden);
  else c->setCurrentIndex(0);
}

void Tf_inst::cmb_digsysClick() {
  const int p = GeefDigitaalSysteem();
  QComboBox* baud = Keuze("cmb_baudrate1");
  baud->setEnabled(!SysteemZonderPoort(p));
  if (p == 5) baud->setCurrentIndex(0);
  but_digsys1->setEnabled(p != 5);
  QSpinBox* wacht = Getal("spn_wiswachttyd");
  wacht->setEnabled(p != 3);
  if (p == 3) wacht->setValue(0);
  Vink("chk_wisvrijna")->setEnabled(p != 3 && p != 5);
  Vink("chk_wisdetall")->setEnabled(Vink("chk_wisvrijna")->isEnabled());
  QSpinBox* interval = Getal("spn_wisinterval");
  // A zero left by the disabled state becomes a usable 200 again.
  if (interval->isEnabled() && interval->value() == 0) interval->setValue(200);
  if (!interval->isEnabled() && interval->value() != 0) interval->setValue(0);
  if (!wacht->isEnabled() && wacht->value() != 0) wacht->setValue(0);
  // Decoder63 parallel has no speeds, routes or braking.
  for (int tab : {1, 4, 5}) pagecontrol1->widget(tab)->setEnabled(p != 5);
  for (const char* n : {"chk_pictdir", "det_pictdir", "spn_seinextra", "lbl_seinextra"})
    if (QWidget* w = Besturing(n)) w->setEnabled(p != 5);
  if (p == 5) {
    Vink("chk_pictdir")->setChecked(false);
    Tekst("det_pictdir")->clear();
  }
  // The port list, keeping the chosen position.
  QComboBox* poort = Keuze("cmb_commport1");
  // Remembered before clear(), which loses the position.
  const int pos = poort->currentIndex();
  poort->clear();
  if (SysteemZonderPoort(p)) poort->addItem(NaarQString("Aansturen"));
  else
    for (const std::string& naam : SeriePoorten()) poort->addItem(NaarQString(naam));
  // Inserted at the front, since saving and checking take position 0 for "no port".
  poort->insertItem(0, NaarQString("Testen"));
  // Position 4 in a list that shrinks to "Testen" and "Aansturen" no longer exists, so the last
  // entry, "Aansturen", is taken.
  poort->setCurrentIndex(pos >= 0 && pos < poort->count() ? pos : poort->count() - 1);
  QCheckBox* hccm = Vink("chk_hccmwisprot");
  hccm->setEnabled(p != 3 && p != 5);
  if (!hccm->isEnabled()) hccm->setChecked(false);
  // Called directly so that the second port and the decoder list follow even when the tick did not
  // change.
  chk_hccmwisprotClick();
}

void Tf_inst::chk_hccmwisprotClick() {
  const bool aan = Vink("chk_hccmwisprot")->isChecked();
  QComboBox* poort2 = Keuze("cmb_commport2");
  poort2->setEnabled(aan && Keuze("cmb_commport1")->isEnabled());
  Keuze("cmb_baudrate2")->setEnabled(poort2->isEnabled());
  but_digsys2->setEnabled(aan);
  if (!aan) {
    // Both choices are emptied, so switching the protocol on again makes Controleer ask for them
    // anew.
    poort2->setCurrentIndex(-1);
    Keuze("cmb_baudrate2")->setCurrentIndex(-1);
  }
  InvullenFunctieDecoders();
}

void Tf_inst::but_digsys1Click(bool Hccm) {
  const int p = GeefDigitaalSysteem();
  // The extra protocol uses the sub-dialog of system 3, whatever the main system is. A null result
  // means there is none for this kind.
  std::unique_ptr<u_f_isub::Tf_isub> dialoog = u_f_isub::MaakSubdialoog(Hccm ? 3 : p, *this);
  if (!dialoog) {
    platform::ToonMelding("Tf_inst.but_digsys1Click: aanvullen!");
    return;
  }
  ToonSubdialoog(*dialoog);
}

}  // namespace u_f_inst

// Programming on the track: the Massoth's CV read and write, which wait for
// the station's answer while the window messages run, and the menu commands
// that open the programming wizards modally.
#include <QCoreApplication>
#include <QDialog>

#include "u_f_edits.h"
#include "u_f_mdi.h"
#include "u_f_mdi_hulp.h"
#include "u_f_pmas.h"
#include "systeembronnen.h"
#include "u_systemen.h"
#include "u_varia.h"
#include "u_meldingen.h"

namespace u_f_mdi {

using namespace hulp;

namespace {
// How long a read or write waits for the station.
constexpr int64_t kCVAntwoordMs = 5000;
// A CV value the station cannot send: the read still waits.
constexpr uint16_t kCVWachtWaarde = 9999;

bool CVEchtePoort() { return u_varia::CommPort != 0 && !u_varia::NoCommPrt; }

// Holds a flag set for as long as it lives (a CV exchange under way, a
// modal window shown), also when an exception passes; then gives it back the
// value it had, so a window shown from within another modal one leaves the
// outer one's flag standing.
class TCVVlag {
 public:
  explicit TCVVlag(bool& Vlag) : vlag_(Vlag), oud_(Vlag) { vlag_ = true; }
  ~TCVVlag() { vlag_ = oud_; }
  TCVVlag(const TCVVlag&) = delete;
  TCVVlag& operator=(const TCVVlag&) = delete;

 private:
  bool& vlag_;
  bool oud_;
};
}  // namespace

uint8_t Tf_mdi::LeesCV(uint16_t CV) {
  if (!CVEchtePoort()) return 255;
  if (DS() != u_systemen::kMassoth) {
    ToonMelding("Tf_mdi.LeesCV: aanvullen!");
    return 255;
  }
  // The exchange fields are shared: a second request from the messages of
  // this wait would take the answer of the first.
  if (cvBezig_) return 255;
  TCVVlag bezig(cvBezig_);
  meldingen_->CVWaarde = kCVWachtWaarde;
  meldingen_->CVNummer = CV;
  ToviComm::TToviCom& com = *com_digitaal;
  com.MassothLeesCV(CV);
  const int64_t begin = Nu();
  while (meldingen_->CVWaarde == kCVWachtWaarde && Nu() - begin < kCVAntwoordMs) {
    // The station's queue is worked here as well: outside a run no control
    // cycle sends the request or reads the answer.
    com.MassothVerwerkZendrij();
    QCoreApplication::processEvents();
    platform::Slaap(1);
  }
  platform::Slaap(20);
  return meldingen_->CVWaarde == kCVWachtWaarde ? 255 : static_cast<uint8_t>(meldingen_->CVWaarde & 0xFF);
}

bool Tf_mdi::SchrijfCV(uint16_t CV, uint8_t Waarde) {
  if (!CVEchtePoort()) return false;
  if (DS() != u_systemen::kMassoth) {
    ToonMelding("Tf_mdi.SchrijfCV: aanvullen!");
    return false;
  }
  if (cvBezig_) return false;
  TCVVlag bezig(cvBezig_);
  meldingen_->CVSchrijfOk = false;
  meldingen_->CVAntwoord = false;
  meldingen_->CVNummer = CV;
  meldingen_->CVSchrijfWaarde = Waarde;
  ToviComm::TToviCom& com = *com_digitaal;
  com.MassothSchrijfCV(CV, Waarde);
  const int64_t begin = Nu();
  while (!meldingen_->CVAntwoord && Nu() - begin < kCVAntwoordMs) {
    com.MassothVerwerkZendrij();
    QCoreApplication::processEvents();
    platform::Slaap(1);
  }
  return meldingen_->CVAntwoord && meldingen_->CVSchrijfOk;
}

// ---- The programming wizards ----

int Tf_mdi::ToonModaalVenster(QWidget& Venster) {
  auto* dialoog = qobject_cast<QDialog*>(&Venster);
  return dialoog ? dialoog->exec() : QDialog::Rejected;
}


void Tf_mdi::ma_massothClick() {
  u_f_pmas::Tf_pmas venster(this, this);
  ToonModaal(venster);
}

void Tf_mdi::ma_editsClick() {
  // The wizard speaks to the central unit directly: a link that is set but
  // closed is opened first.
  if (CVEchtePoort() && !com_digitaal->IsVerbonden()) InitCommPoorten(true);
  u_f_edits::Tf_edits venster(*com_digitaal, this);
  ToonModaal(venster);
}

}  // namespace u_f_mdi

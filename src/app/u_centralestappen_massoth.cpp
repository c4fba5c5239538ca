// The Massoth loco requests, the feedback count told to the station, and the
// Massoth's CV read and write, which wait for the station's answer while the
// window messages run.
#include <QCoreApplication>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "systeembronnen.h"
#include "u_centralestappen.h"
#include "u_meldingen.h"
#include "u_modelhouder.h"
#include "u_systemen.h"
#include "u_tick.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"

namespace u_centralestappen {

namespace {

int64_t MassothNu() { return u_tick::GeefTickCount(); }

// A Massoth loco request that gets no answer is sent again after this time,
// in turn with the other pending ones.
constexpr int64_t kMassothHerhaalMs = 500;
// How long a CV read or write waits for the station.
constexpr int64_t kCVAntwoordMs = 5000;
// A CV value the station cannot send: the read still waits.
constexpr uint16_t kCVWachtWaarde = 9999;

bool MassothEchtePoort() { return u_varia::CommPort != 0 && !u_varia::NoCommPrt; }

// Holds a flag set for as long as it lives (a CV exchange under way), also
// when an exception passes; then gives it back the value it had.
class TCVBezigVlag {
 public:
  explicit TCVBezigVlag(bool& Vlag) : vlag_(Vlag), oud_(Vlag) { vlag_ = true; }
  ~TCVBezigVlag() { vlag_ = oud_; }
  TCVBezigVlag(const TCVBezigVlag&) = delete;
  TCVBezigVlag& operator=(const TCVBezigVlag&) = delete;

 private:
  bool& vlag_;
  bool oud_;
};

}  // namespace

// ---- Massoth loco requests ----

void TCentraleStappen::MassothLocOpdracht(uint16_t Adres, bool Reserveer) {
  if (!MassothEchtePoort() || u_varia::DigitaalSysteem != u_systemen::kMassoth) return;
  const std::string waarde = std::to_string(Reserveer ? static_cast<int>(Adres) : -static_cast<int>(Adres));
  if (std::find(MassothLocOpdrachten.begin(), MassothLocOpdrachten.end(), waarde) == MassothLocOpdrachten.end())
    MassothLocOpdrachten.push_back(waarde);
}

void TCentraleStappen::MassothVerwerkLocOpdrachten() {
  if (u_varia::DigitaalSysteem != u_systemen::kMassoth || MassothLocOpdrachten.empty() ||
      MassothNu() <= MassothVolgendeOpdracht)
    return;
  const std::string eerste = MassothLocOpdrachten.front();
  const int waarde = std::stoi(eerste);
  MassothLaatsteOpdracht = waarde;
  Digitaal().MassothLocReservering(static_cast<uint16_t>(std::abs(waarde)), waarde >= 0);
  MassothVolgendeOpdracht = MassothNu() + kMassothHerhaalMs;
  // It stays, at the end, until the station answers for its address.
  MassothLocOpdrachten.erase(MassothLocOpdrachten.begin());
  MassothLocOpdrachten.push_back(eerste);
}

void TCentraleStappen::MassothLocBeantwoord(uint16_t Adres, bool Geweigerd) {
  if (MassothLaatsteOpdracht == 0 || std::abs(MassothLaatsteOpdracht) != Adres) return;
  std::erase(MassothLocOpdrachten, std::to_string(MassothLaatsteOpdracht));
  MassothLaatsteOpdracht = 0;
  if (!Geweigerd || !MassothLocOpdrachten.empty()) MassothVolgendeOpdracht = MassothNu() + 50;
}

bool TCentraleStappen::MassothInitLoc(uint16_t Adres, const std::string& Formaat) {
  ToviComm::TToviCom& com = Digitaal();
  const auto bekend = [&] { return (com.GeefMassothLocStatus(Adres) & 0xFF) != 0; };
  // Waits up to Ms for the state, letting the window messages (and with
  // them the station's reports) run.
  const auto wacht = [&](int64_t Ms, bool Zenden) {
    const int64_t tot = MassothNu() + Ms;
    while (!bekend() && MassothNu() < tot) {
      if (Zenden) com.MassothVerwerkZendrij();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      platform::Slaap(5);
    }
  };
  MassothLocOpdracht(Adres, true);
  wacht(500, false);
  if (!bekend()) {
    com.MassothZetLocStappen(Formaat, Adres);
    com.MassothVerwerkZendrij();
    MassothLocOpdracht(Adres, true);
    wacht(750, true);
  }
  if (!bekend()) return false;
  MassothLocOpdracht(Adres, false);
  return true;
}

// ---- The number of feedback modules ----

uint8_t TCentraleStappen::S88Aantal() {
  int hoogste = 0;
  for (u_varrdn::TBezetmelder* m : model_.Bezetmelders) {
    if (!m || m->IsHSI()) continue;
    // An s88 chain (number 0) counts its modules; a numbered module
    // record covers its number and the modules after it.
    hoogste = std::max(hoogste, m->Nummer == 0 ? static_cast<int>(m->Aantal)
                                               : m->Nummer + std::max(1, static_cast<int>(m->Aantal)) - 1);
  }
  return static_cast<uint8_t>(std::min(hoogste, 255));
}

void TCentraleStappen::ZetS88Aantal(uint8_t Aantal) {
  switch (u_varia::DigitaalSysteem) {
    case u_systemen::kIntellibox:
      if (u_varia::IbTc) Digitaal().IBZetS88Aantal(Aantal == 0 ? S88Aantal() : Aantal);
      break;
    case u_systemen::kSrcp:
      Digitaal().SRCPZetS88Aantal(std::max(Aantal, omgeving_.MaxModuleAantal()));
      break;
    default:
      break;
  }
}

// ---- Massoth CV programming ----

uint8_t TCentraleStappen::LeesCV(uint16_t CV) {
  if (!MassothEchtePoort()) return 255;
  if (u_varia::DigitaalSysteem != u_systemen::kMassoth) {
    omgeving_.ToonMelding("Tf_mdi.LeesCV: aanvullen!");
    return 255;
  }
  // The exchange fields are shared: a second request from the messages of
  // this wait would take the answer of the first.
  if (cvBezig_) return 255;
  TCVBezigVlag bezig(cvBezig_);
  meldingen_.CVWaarde = kCVWachtWaarde;
  meldingen_.CVNummer = CV;
  ToviComm::TToviCom& com = Digitaal();
  com.MassothLeesCV(CV);
  const int64_t begin = MassothNu();
  while (meldingen_.CVWaarde == kCVWachtWaarde && MassothNu() - begin < kCVAntwoordMs) {
    // The station's queue is worked here as well: outside a run no control
    // cycle sends the request or reads the answer.
    com.MassothVerwerkZendrij();
    QCoreApplication::processEvents();
    platform::Slaap(1);
  }
  platform::Slaap(20);
  return meldingen_.CVWaarde == kCVWachtWaarde ? 255 : static_cast<uint8_t>(meldingen_.CVWaarde & 0xFF);
}

bool TCentraleStappen::SchrijfCV(uint16_t CV, uint8_t Waarde) {
  if (!MassothEchtePoort()) return false;
  if (u_varia::DigitaalSysteem != u_systemen::kMassoth) {
    omgeving_.ToonMelding("Tf_mdi.SchrijfCV: aanvullen!");
    return false;
  }
  if (cvBezig_) return false;
  TCVBezigVlag bezig(cvBezig_);
  meldingen_.CVSchrijfOk = false;
  meldingen_.CVAntwoord = false;
  meldingen_.CVNummer = CV;
  meldingen_.CVSchrijfWaarde = Waarde;
  ToviComm::TToviCom& com = Digitaal();
  com.MassothSchrijfCV(CV, Waarde);
  const int64_t begin = MassothNu();
  while (!meldingen_.CVAntwoord && MassothNu() - begin < kCVAntwoordMs) {
    com.MassothVerwerkZendrij();
    QCoreApplication::processEvents();
    platform::Slaap(1);
  }
  return meldingen_.CVAntwoord && meldingen_.CVSchrijfOk;
}

}  // namespace u_centralestappen

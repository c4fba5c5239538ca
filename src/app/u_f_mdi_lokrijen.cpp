// The main window's answers to the upkeep of the active-loco list
// (u_lokrijen).
#include "u_f_mdi_lokrijen.h"
#include "u_f_mdi_onderdelen.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_mdi_lokvensters.h"
#include "u_f_mdi_rijwindow.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "u_f_mdi_cyclusvenster.h"
#include "ToviComm.h"
#include "u_lok.h"
#include "u_lok_opdracht.h"
#include "u_rijwindowberichten.h"
#include "u_varia.h"
#include "wm.h"

namespace u_f_mdi {

// Lets the upkeep of the active-loco list act on the main window without knowing it. Requests are
// passed on to the window itself, its cycle window, its model or its list part, while the drive
// windows and the digital station are handled here. The methods keep no list of their own: they
// work on the window's live lists and pointers, so what is absent there is skipped.
void Tf_mdi::TLokRijenOmgeving::SchrijfLog(uint32_t Categorie, const std::string& Tekst) {
  mdi_.SchrijfLog(Categorie, Tekst);
}

bool Tf_mdi::TLokRijenOmgeving::IsVolledigHerladen() { return mdi_.VolledigHerladen; }

// Posted rather than sent, so the caller goes on with its list change before the message is
// handled.
void Tf_mdi::TLokRijenOmgeving::PostVoorrangVolgorde() { platform::PostMessage(&mdi_, WM_VoorrangVolgorde); }

void Tf_mdi::TLokRijenOmgeving::MaakVoorrangMelding() { mdi_.CyclusVenster().MaakVoorrangMelding(); }

void Tf_mdi::TLokRijenOmgeving::VerwijderActieveLok(u_lok::TLokRij* Rij) {
  mdi_.LokRijenDeel().VerwijderActieveLok(Rij);
}

void Tf_mdi::TLokRijenOmgeving::LokOverzichtRegel(u_lok::TLokRij* Rij) {
  // The overview stays null when no factory for the loco windows was registered.
  if (mdi_.f_over && Rij) mdi_.f_over->ZetRegel(Rij, true);
}

void Tf_mdi::TLokRijenOmgeving::VulTreinroutesLok(u_lok::TLokRij* Rij, bool AlleenLijsten) {
  mdi_.VulTreinroutes(Rij, AlleenLijsten);
}

// False means that no drive window shows this loco and that nothing was changed.
bool Tf_mdi::TLokRijenOmgeving::KiesGeenStuurstand(u_lok::TLokRij* Rij) {
  const auto& lijst = mdi_.Rijwindows;
  auto w = std::find_if(lijst.begin(), lijst.end(), [Rij](TRijwindow* v) { return v && v->Lok == Rij; });
  if (w == lijst.end()) return false;
  (*w)->KiesGeenStuurstand();
  return true;
}

void Tf_mdi::TLokRijenOmgeving::VulRijwindowsStuurstands() {
  // A window may close while an earlier one refills: each is looked up again.
  for (TRijwindow* w : std::vector<TRijwindow*>(mdi_.Rijwindows))
    if (w && std::find(mdi_.Rijwindows.begin(), mdi_.Rijwindows.end(), w) != mdi_.Rijwindows.end())
      platform::SendMessage(w, u_rijwindowberichten::WM_VulStuurstanden);
}

void Tf_mdi::TLokRijenOmgeving::LaatRijwindowsLos(u_lok::TLokRij* Rij) {
  // The active window is let go first, while its Lok still identifies it; after ZetLok(nullptr)
  // this comparison would no longer match.
  if (mdi_.ActiefRijwindow && mdi_.ActiefRijwindow->Lok == Rij) mdi_.ActiefRijwindow = nullptr;
  for (TRijwindow* w : mdi_.Rijwindows)
    if (w && w->Lok == Rij) {
      w->ZetLok(nullptr);
      // Only the first window showing the loco is emptied, and the live list is not walked further
      // after that call.
      break;
    }
}

void Tf_mdi::TLokRijenOmgeving::StopEnGeefLokVrij(u_lok::TLokRij* Rij) {
  if (mdi_.WordtVernietigd) return;
  u_lok::StuurRijOpdracht(Rij, 0);
  // The pointer is tested before the connection, and a record without a positive EcosId has
  // nothing to release.
  if (u_varia::DigitaalSysteem == 10 && Rij->EcosId > 0 && mdi_.com_digitaal && mdi_.CentraleHaken().IsVerbonden(TPoort::Digitaal)) {
    mdi_.com_digitaal->EcosGeefLocVrij(static_cast<uint16_t>(Rij->EcosId));
    mdi_.com_digitaal->EcosStopVolgen(std::to_string(Rij->EcosId));
  }
}

void Tf_mdi::TLokRijenOmgeving::LokOverzichtVerwijder(u_lok::TLokRij* Rij) { mdi_.LokOverzichtVerwijder(Rij); }

void Tf_mdi::TLokRijenOmgeving::WisLokUitBezetmelders(u_lok::TLokRij* Rij) { mdi_.Model().WisLokUitBezetmelders(Rij); }

// The caller owns the result, which refers to Mdi and so must not outlive it.
std::unique_ptr<u_lokrijen::TLokRijenOmgeving> Tf_mdi::TOnderdelen::MaakLokRijenOmgeving(Tf_mdi& Mdi) {
  return std::make_unique<TLokRijenOmgeving>(Mdi);
}

}  // namespace u_f_mdi

// The main window's steps on the command-station components
// (u_f_mdi_centralestappen.h), and what the station steps (u_centralestappen,
// a part) ask of the window.
#include "u_f_mdi_centralestappen.h"
#include "u_f_mdi_onderdelen.h"

#include <QAction>
#include <memory>
#include <string>
#include <utility>

#include "u_centralelink.h"
#include "u_centralestappen.h"
#include "u_f_ecos.h"
#include "u_f_mdi_cyclusvenster.h"

namespace u_f_mdi {

// Connects the main window and the station steps in both directions. The steps put their questions
// to TStappenOmgeving, which answers from the window's fields and services, while the window's own
// requests go through TCentraleHaken to the station link for the ports and to the steps for the
// rest. Some questions of the steps take a detour through CentraleHaken() or CyclusVenster(), so
// an object put in place there answers the steps as well. Both adapters hold a plain reference to
// the window and must not outlive it.
class Tf_mdi::TStappenOmgeving final : public u_centralestappen::TCentraleStappenOmgeving {
 public:
  explicit TStappenOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override { mdi_.SchrijfLog(Categorie, Tekst); }
  void ToonMelding(const std::string& Tekst) override { mdi_.ToonMelding(Tekst); }
  void ToonVoortgang(const std::string& Tekst, int Stappen) override { mdi_.ToonVoortgang(Tekst, Stappen); }
  void StopCommunicatieMetFout(const std::string& Tekst) override { mdi_.StopCommunicatieMetFout(Tekst); }
  // This and the next two hand out references to the window's own fields, not copies: what the
  // steps write there is at once the window's state.
  int64_t& CommStartLimiet() override { return mdi_.CommStartLimiet; }
  int& SlotVoortgang() override { return mdi_.SlotVoortgang; }
  bool& LnStroomHerstel() override { return mdi_.LnStroomHerstel; }
  uint8_t MaxModuleAantal() override { return mdi_.MaxModuleAantal; }
  // By default this comes back to the steps: the hook calls CentraleStappen().SysteemAan. The
  // detour lets a derived TCentraleHaken decide the outcome instead.
  bool SysteemAan(TPoort Poort) override { return mdi_.CentraleHaken().SysteemAan(Poort); }
  bool IBLeesEvents() override { return mdi_.CyclusVenster().IBLeesEvents(); }
  std::string DinamoConfigBestand() override { return mdi_.CentraleHaken().DinamoConfigBestand(); }
  int LocoNetModuleAantal() override { return mdi_.CentraleHaken().LocoNetModuleAantal(); }

 private:
  Tf_mdi& mdi_;
};

std::unique_ptr<u_centralestappen::TCentraleStappenOmgeving> Tf_mdi::MaakStappenOmgeving() {
  return std::make_unique<TStappenOmgeving>(*this);
}

std::unique_ptr<Tf_mdi::TCentraleHaken> Tf_mdi::MaakCentraleHaken() { return std::make_unique<TCentraleHaken>(*this); }

// Passing null puts the default hooks back, so the member is not left empty. The assignment
// destroys the previous hooks; no pointer or reference to them may be kept across this call.
void Tf_mdi::ZetCentraleHaken(std::unique_ptr<TCentraleHaken> Haken) {
  onderdelen_->centraleHaken_ = Haken ? std::move(Haken) : MaakCentraleHaken();
}

// ---- The hooks ----

using THaken = Tf_mdi::TCentraleHaken;

bool THaken::IsVerbonden(TPoort Poort) const { return mdi_.Centralelink().IsVerbonden(Poort); }
bool THaken::InitCommPoorten(bool Openen) { return mdi_.Centralelink().InitCommPoorten(Openen); }
void THaken::SluitCommPoorten(bool Forceer) { mdi_.Centralelink().SluitCommPoorten(Forceer); }
void THaken::WisLocFuncties() { mdi_.Centralelink().WisLocFuncties(); }
// Only the pointer is tested, so a window that exists but is hidden counts as open too.
bool THaken::CentraleVensterOpen() { return !mdi_.EcosWindow.isNull(); }
void THaken::CentraleVensterRegel(uint8_t Soort, const std::string& Tekst) {
  // The cast gives null without a window or for one of another type, and the line is then dropped.
  // Soort has to carry the number of a TComLog value, since the cast does not check it.
  if (auto* venster = dynamic_cast<u_f_ecos::Tf_ecos*>(mdi_.EcosWindow.data()))
    venster->VerwerkRegel(static_cast<ToviComm::TComLog>(Soort), Tekst);
}
bool THaken::InitSysteem(TPoort Poort, std::string& Fout) { return mdi_.CentraleStappen().InitSysteem(Poort, Fout); }
bool THaken::GetVerbindingOke(TPoort Poort) { return mdi_.CentraleStappen().GetVerbindingOke(Poort); }
bool THaken::SysteemAan(TPoort Poort) { return mdi_.CentraleStappen().SysteemAan(Poort); }
void THaken::SysteemUit(TPoort Poort) { mdi_.CentraleStappen().SysteemUit(Poort); }
double THaken::LenzVersieCentrale() { return mdi_.CentraleStappen().LenzVersieCentrale(); }
bool THaken::CentraleAfsluitStap() { return mdi_.CentraleStappen().CentraleAfsluitStap(); }
bool THaken::MassothInitLoc(uint16_t Adres, const std::string& Formaat) {
  return mdi_.CentraleStappen().MassothInitLoc(Adres, Formaat);
}
std::string THaken::DinamoConfigBestand() { return mdi_.CentraleStappen().DinamoConfigBestand(); }
int THaken::LocoNetModuleAantal() { return mdi_.CentraleStappen().LocoNetModuleAantal(); }

}  // namespace u_f_mdi

// What the steps on the command-station components (u_centralestappen) ask of
// the window, and the window's hooks that hand their work to those steps.
#include <QAction>
#include <memory>
#include <string>

#include "u_centralestappen.h"
#include "u_f_mdi.h"

namespace u_f_mdi {

class Tf_mdi::TStappenOmgeving final : public u_centralestappen::TCentraleStappenOmgeving {
 public:
  explicit TStappenOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override { mdi_.SchrijfLog(Categorie, Tekst); }
  void ToonMelding(const std::string& Tekst) override { mdi_.ToonMelding(Tekst); }
  void ToonVoortgang(const std::string& Tekst, int Stappen) override { mdi_.ToonVoortgang(Tekst, Stappen); }
  void StopCommunicatieMetFout(const std::string& Tekst) override { mdi_.StopCommunicatieMetFout(Tekst); }
  int64_t& CommStartLimiet() override { return mdi_.CommStartLimiet; }
  int& SlotVoortgang() override { return mdi_.SlotVoortgang; }
  bool& LnStroomHerstel() override { return mdi_.LnStroomHerstel; }
  uint8_t MaxModuleAantal() override { return mdi_.MaxModuleAantal; }
  bool SysteemAan(TPoort Poort) override { return mdi_.SysteemAan(Poort); }
  bool IBLeesEvents() override { return mdi_.IBLeesEvents(); }
  std::string DinamoConfigBestand() override { return mdi_.DinamoConfigBestand(); }
  int LocoNetModuleAantal() override { return mdi_.LocoNetModuleAantal(); }

 private:
  Tf_mdi& mdi_;
};

std::unique_ptr<u_centralestappen::TCentraleStappenOmgeving> Tf_mdi::MaakStappenOmgeving() {
  return std::make_unique<TStappenOmgeving>(*this);
}

// ---- The hooks ----

bool Tf_mdi::InitSysteem(TPoort Poort, std::string& Fout) { return centraleStappen_->InitSysteem(Poort, Fout); }
bool Tf_mdi::GetVerbindingOke(TPoort Poort) { return centraleStappen_->GetVerbindingOke(Poort); }
bool Tf_mdi::SysteemAan(TPoort Poort) { return centraleStappen_->SysteemAan(Poort); }
void Tf_mdi::SysteemUit(TPoort Poort) { centraleStappen_->SysteemUit(Poort); }
double Tf_mdi::LenzVersieCentrale() { return centraleStappen_->LenzVersieCentrale(); }
bool Tf_mdi::CentraleAfsluitStap() { return centraleStappen_->CentraleAfsluitStap(); }
bool Tf_mdi::GetSysteemNoodstop() { return centraleStappen_->GetSysteemNoodstop(); }
bool Tf_mdi::IBLeesEvents() { return centraleStappen_->IBLeesEvents(); }
void Tf_mdi::EPLeesEvents() { centraleStappen_->EPLeesEvents(); }
std::string Tf_mdi::DinamoConfigBestand() { return centraleStappen_->DinamoConfigBestand(); }
int Tf_mdi::LocoNetModuleAantal() { return centraleStappen_->LocoNetModuleAantal(); }
bool Tf_mdi::MassothInitLoc(uint16_t Adres, const std::string& Formaat) {
  return centraleStappen_->MassothInitLoc(Adres, Formaat);
}

// ---- The model's questions and commands ----

void Tf_mdi::VraagBezetmelder(int Nummer, uint8_t Waarde, std::string& Antwoord, uint8_t Richting, uint8_t Aantal) {
  centraleStappen_->VraagBezetmelder(Nummer, Waarde, Antwoord, Richting, Aantal);
}
void Tf_mdi::DinZetBlokLicht(uint16_t Blok, uint8_t Soort) { centraleStappen_->DinZetBlokLicht(Blok, Soort); }
void Tf_mdi::DinZetBlokUit(uint16_t Blok, uint8_t Soort) { centraleStappen_->DinZetBlokUit(Blok, Soort); }
void Tf_mdi::DinStuurBlok(uint16_t Blok, uint16_t Adres, const std::string& Modus, uint8_t Snelheid, bool Vooruit,
                          bool Licht, const std::string& Functies, uint8_t Extra) {
  centraleStappen_->DinStuurBlok(Blok, Adres, Modus, Snelheid, Vooruit, Licht, Functies, Extra);
}
void Tf_mdi::DinBlokPolling(uint16_t Kaart, bool Gelijk) { centraleStappen_->DinBlokPolling(Kaart, Gelijk); }
void Tf_mdi::DinOntkoppelBlokkaart(uint16_t Kaart, uint8_t Soort) {
  centraleStappen_->DinOntkoppelBlokkaart(Kaart, Soort);
}
void Tf_mdi::EPLeesEvents(const std::string& Adressen) { centraleStappen_->EPLeesEvents(Adressen); }
void Tf_mdi::MassothLocOpdracht(uint16_t Adres, bool Reserveer) {
  centraleStappen_->MassothLocOpdracht(Adres, Reserveer);
}

}  // namespace u_f_mdi

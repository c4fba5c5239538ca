// The run's steps on the command-station components of the ports (track
// power, start-up, the connection test, the send queues) and on the model's
// feedback modules, occupancy points and accessory decoders; the decoders'
// and the run records' view of the components; a link that breaks mid-run.
//
// Steps of protocols whose routines the component does not have yet (the
// DINAMO, SRCP, LocoNet and Massoth hand-shakes and queues) do what the
// component offers of them and leave the rest inert.
#include <QAction>
#include <exception>

#include "u_f_mdi.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_dec.h"

namespace u_f_mdi {

namespace {

uint8_t DS() { return u_varia::DigitaalSysteem; }

// What the run records ask of the command station, answered by the
// component of the command-station port.
class TToviCentraleDiensten : public u_lok::TCentraleDiensten {
 public:
  explicit TToviCentraleDiensten(ToviComm::TToviCom& Com) : com_(Com) {}
  int GetStapAant(const std::string& Code) const override { return com_.GetStapAant(Code); }
  int GetMaxLocFuncties(const std::string& Formaat) const override { return com_.GetMaxLocFuncties(Formaat); }
  bool IsStroomAan() const override { return com_.StroomAan; }
  std::string Locomotief(const std::string& Protocol, uint16_t Adres, const std::string& Extra,
                         const std::string& Functies, bool Vooruit, bool Licht, uint8_t Stap) override {
    std::string antwoord;
    com_.Locomotief(Protocol, Adres, Stap, Licht, Vooruit, Functies, Extra, antwoord);
    return antwoord;
  }

 private:
  ToviComm::TToviCom& com_;
};

constexpr std::size_t Index(TPoort Poort) { return static_cast<std::size_t>(Poort); }

}  // namespace

// ---- The views of the components ----

void Tf_mdi::KoppelCentrale() {
  for (TPoort p : {TPoort::Digitaal, TPoort::Hccm, TPoort::Hsi88, TPoort::Som})
    koppelingen_[Index(p)] = std::make_unique<u_centralekoppeling::TToviKoppeling>(Com(p));
  CentraleKoppeling = koppelingen_[Index(TPoort::Digitaal)].get();
  centraleDiensten_ = std::make_unique<TToviCentraleDiensten>(*com_digitaal);
  u_lok::ZetCentraleDiensten(centraleDiensten_.get());
}

void Tf_mdi::OntkoppelCentrale() {
  // The model is normally freed before; a decoder still left must not reach
  // a view that goes with the window.
  for (u_varrdn::TWisselDec* d : WisselDecoders)
    if (d) d->Communicatie = nullptr;
  CentraleKoppeling = nullptr;
  if (&u_lok::CentraleDiensten() == centraleDiensten_.get()) u_lok::ZetCentraleDiensten(nullptr);
}

u_varrdn::TCentraleKoppeling* Tf_mdi::Koppeling(TPoort Poort) const { return koppelingen_[Index(Poort)].get(); }

ToviComm::TToviCom& Tf_mdi::Com(TPoort Poort) const {
  switch (Poort) {
    case TPoort::Hccm: return *com_hccm;
    case TPoort::Hsi88: return *com_hsi88;
    case TPoort::Som: return *com_som;
    case TPoort::Digitaal: break;
  }
  return *com_digitaal;
}

// ---- The model's questions ----

bool Tf_mdi::IsVerbonden() { return IsVerbonden(TPoort::Digitaal); }

bool Tf_mdi::IsCommunicatieAan() { return ma_centrale && ma_centrale->isChecked(); }

void Tf_mdi::VraagBezetmelder(int Nummer, uint8_t Waarde, std::string& Antwoord, uint8_t Richting, uint8_t Aantal) {
  Antwoord.clear();
  // The protocols carry a module number in one byte; cut short, a larger
  // number would read another module.
  if (Nummer < 0 || Nummer > 255) return;
  com_digitaal->VraagBezetmelder(static_cast<uint8_t>(Nummer), Waarde, Richting != 0, Aantal != 0, Antwoord);
}

// ---- Start-up, connection test, power ----

bool Tf_mdi::InitSysteem(TPoort Poort, std::string& Fout) {
  ToviComm::TToviCom& com = Com(Poort);
  const bool gelukt = com.InitSysteem();
  Fout = gelukt ? std::string() : com.InitFout();
  return gelukt;
}

bool Tf_mdi::GetVerbindingOke(TPoort Poort) { return Com(Poort).GetVerbindingOke(); }

bool Tf_mdi::KanZenden() { return com_digitaal->KanZenden(); }

bool Tf_mdi::SysteemAan(TPoort Poort) { return Com(Poort).SysteemAan(); }

void Tf_mdi::SysteemUit(TPoort Poort) { Com(Poort).SysteemUit(); }

void Tf_mdi::SRCPSlaStroomOver() { com_digitaal->SRCPSlaStroomOver(); }

void Tf_mdi::LNStroomUit() { com_digitaal->LNStroomUit(); }

bool Tf_mdi::GetSysteemNoodstop() { return com_digitaal->GetSysteemNoodstop(); }

double Tf_mdi::LenzVersieCentrale() { return com_digitaal->GetLenzVersie(); }

bool Tf_mdi::StartHsi88(std::string& Fout) {
  Fout.clear();
  try {
    if (!com_hsi88->IsVerbonden()) com_hsi88->OpenVerbinding();
  } catch (const platform::EVerbindingsFout& e) {
    Fout = e.what();
    return false;
  }
  if (com_hsi88->InitSysteem()) return true;
  Fout = com_hsi88->InitFout();
  return false;
}

void Tf_mdi::OpenSom() {
  if (!com_som->IsVerbonden()) com_som->OpenVerbinding();
}

// ---- The start-up hand-shake and the send queues ----

void Tf_mdi::CentraleStartPerSoort() {
  // LocoNet starts from a clean status; asking for slot 0, the DINAMO
  // configuration and the Massoth reservations wait for their protocols.
  if (DS() == 13) com_digitaal->LNWisStatus();
}

void Tf_mdi::CentraleAfsluitPerSoort() {
  // Massoth: the status messages off; the release of the reserved locos and
  // the DINAMO acknowledgements wait for their protocols.
  if (DS() == 15) MassothZetModus(*com_digitaal, false);
}

bool Tf_mdi::CentraleGereed() {
  // DINAMO, SRCP, LocoNet and Massoth report ready through routines the
  // component does not have yet: their start-up runs out at its limit.
  if (DS() == 10) return com_digitaal->EcosOptiesAan();
  return false;
}

void Tf_mdi::CentraleGereedStappen() {
  if (DS() == 15) MassothZetModus(*com_digitaal, u_varia::MasStatusMessages);
}

void Tf_mdi::CentraleHandshakeStap() {
  if (DS() == 10) com_digitaal->EcosVerwerkZendrij("");
}

void Tf_mdi::CentraleZendrijStap() {
  switch (DS()) {
    case 4:
      com_digitaal->LenzZend("");
      break;
    case 10:
      com_digitaal->EcosVerwerkZendrij("");
      break;
    default:
      break;
  }
}

bool Tf_mdi::CentraleAfsluitStap() {
  if (DS() == 4) return com_digitaal->LenzZend("");
  return false;
}

bool Tf_mdi::LnCheckCts() { return u_varia::LnCheckCts; }

void Tf_mdi::LNWisSlots() { com_digitaal->LNWisSlots(); }

// ---- Feedback modules and occupancy points ----

bool Tf_mdi::BezetmelderLeesStand(u_varrdn::TBezetmelder* Module) { return Module ? Module->LeesStand() : true; }

void Tf_mdi::BezetpuntenPerCyclus() {
  for (u_varrdn::TBezet* punt : Bezetmeldpunten)
    if (punt) punt->ControleerVasthouden();
}

bool Tf_mdi::BezetIsBezet(u_varrdn::TBezet* Punt) { return Punt && Punt->IsBezet(); }

void Tf_mdi::BezetZet(u_varrdn::TBezet* Punt, bool Bezet) {
  if (Punt) Punt->ZetBezet(Bezet);
}

// ---- Accessory decoders ----

void Tf_mdi::InitSelectrix() {
  for (u_varrdn::TWisselDec* d : WisselDecoders)
    if (d) d->InitSelectrix();
}

bool Tf_mdi::HccmVernieuwen() { return u_varia::HccmRefreshLkk != 0 || u_varia::HccmRefreshIok != 0; }

void Tf_mdi::DecodersParallel63() {
  // Only the cards on the parallel port hold a pulse that the cycle ends.
  for (u_varrdn::TWisselDec* d : ParallelDecoders)
    if (d) d->Parallel63();
}

bool Tf_mdi::DecoderKlaar(u_varrdn::TWisselDec* Decoder) { return !Decoder || Decoder->OM32Einde(); }

// ---- A link that breaks mid-run ----

void Tf_mdi::VerbindingVerbroken(const std::string& Fout) {
  // Every later command would raise again: the run ends, and the ports are
  // closed so that the next start opens them afresh.
  SchrijfLog(0x40, "Verbinding verbroken: " + Fout);
  SluitCommPoorten(false);
  std::string tekst = "De communicatie met de digitale centrale is verbroken!";
  if (!Fout.empty()) tekst += "\n\nDe foutomschrijving is: " + Fout;
  StopCommunicatieMetFout(tekst);
}

}  // namespace u_f_mdi

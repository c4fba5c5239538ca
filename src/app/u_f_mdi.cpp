#include "u_f_mdi.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "u_lok.h"
#include "U_basis.h"
#include "u_besturingsloop.h"
#include "u_centralelink.h"
#include "u_centralestappen.h"
#include "u_cyclusstappen.h"
#include "u_f_log.h"
#include "u_f_mdi_delen.h"
#include "u_f_mdi_hulp.h"
#include "u_f_mdi_wdq.h"
#include "u_geluiden.h"
#include "u_infodienst.h"
#include "u_instellingen.h"
#include "u_joystick.h"
#include "u_kruising.h"
#include "u_kleurenschema.h"
#include "u_loopstand.h"
#include "u_loopstatistiek.h"
#include "u_parallel.h"
#include "u_tableaus.h"
#include "u_logica.h"
#include "u_programmadiensten.h"
#include "Wissels.h"
#include "ansi.h"
#include "berichten.h"
#include "filenameedit.h"
#include "inifile.h"
#include "u_f_child.h"
#include "u_f_info.h"
#include "u_f_klok.h"
#include "u_f_mome.h"
#include "u_vensterfabriek.h"
#include "u_varia.h"
#include "u_varfil.h"
#include "u_varrdn_bezet.h"
#include "u_meldingen.h"
#include "u_rijwindowberichten.h"
#include "u_lok_opdracht.h"
#include "u_lok_stappen.h"
#include "u_f_mdi_noodstop.h"

namespace u_f_mdi {

Tf_mdi* f_mdi = nullptr;

Tf_mdi* VensterVanModel(u_varrdn::TMdiModel* Model) {
  auto* houder = dynamic_cast<u_modelhouder::TModelHouder*>(Model);
  return houder ? dynamic_cast<Tf_mdi*>(houder->Omgeving()) : nullptr;
}

namespace {
// How long closing waits for the control thread before it cuts it off.
constexpr int kSluitWachtTijd = 5000;

u_baanoverzicht::TBaanoverzichtFabriek& Fabriek() {
  static u_baanoverzicht::TBaanoverzichtFabriek fabriek;
  return fabriek;
}
}  // namespace

void Tf_mdi::ZetBaanoverzichtFabriek(u_baanoverzicht::TBaanoverzichtFabriek F) { Fabriek() = std::move(F); }

const u_baanoverzicht::TBaanoverzichtFabriek& Tf_mdi::BaanoverzichtFabriek() { return Fabriek(); }

// ==== Driving window factory (u_f_lory) ====
namespace {
Tf_mdi::TRijwindowFabriek& RijFabriek() {
  static Tf_mdi::TRijwindowFabriek fabriek;
  return fabriek;
}
}  // namespace

void Tf_mdi::ZetRijwindowFabriek(TRijwindowFabriek F) { RijFabriek() = std::move(F); }

const Tf_mdi::TRijwindowFabriek& Tf_mdi::RijwindowFabriek() { return RijFabriek(); }
// ==== end driving window factory ====

// ==== The crossing link and the info service ====

void Tf_mdi::StartKruisingVerbinding() { kruising_->StartKruisingVerbinding(); }
void Tf_mdi::SluitKruisingVerbinding() { kruising_->SluitKruisingVerbinding(); }

void Tf_mdi::SluitInfoDienst() { infodienst_->SluitInfoDienst(); }
// ==== end crossing link and info service ====

// ==== The control run ====

class Tf_mdi::TBesturingsOmgeving final : public u_besturingsloop::TBesturingsOmgeving {
 public:
  explicit TBesturingsOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override { mdi_.SchrijfLog(Categorie, Tekst); }
  void SchrijfTestLog(const std::string& Tekst) override { mdi_.SchrijfTestLog(Tekst); }
  void VoegMeldingToe(const std::string& Tekst) override { mdi_.VoegMeldingToe(Tekst); }
  void StartRun() override { mdi_.StartRun(); }
  void StopRun() override { mdi_.StopRun(); }
  void CyclusWerk() override { mdi_.CyclusWerk(); }
  void CyclusAfronden() override { mdi_.CyclusAfronden(); }
  void VerbindingVerbroken(const std::string& Fout) override { mdi_.VerbindingVerbroken(Fout); }
  void ZetMeldingTimer() override { mdi_.ZetMeldingTimer(); }
  bool IsCentraleAan() override { return mdi_.ma_centrale->isChecked(); }
  bool HeeftVerbindingen() override {
    return IsPoortIngesteld() || u_varia::NetwerkModus || u_varia::WdqComb != 0 || mdi_.IsVerbonden(TPoort::Digitaal) ||
           mdi_.IsVerbonden(TPoort::Hccm) || mdi_.IsVerbonden(TPoort::Hsi88) || mdi_.IsVerbonden(TPoort::Som);
  }
  void StopKlikAfronden() override { mdi_.StopKlikAfronden(); }
  void VrijgevenModel() override { mdi_.VrijgevenModel(); }
  bool IsNoodstopAan() override { return mdi_.ma_noodstop->isChecked(); }
  bool IsNietRijden() override { return mdi_.mr_nietrijden->isChecked(); }
  bool IsAutomatischRijden() override {
    return mdi_.mr_automatisch->isChecked() || mdi_.mr_opstelblokken->isChecked();
  }
  int GeefAantalRijdend() override { return mdi_.loopstatistiek_->AantalRijdend; }
  void VernieuwInfo() override { mdi_.VernieuwInfo(); }
  void BijwerkenStatistiek() override { mdi_.loopstatistiek_->BijwerkenStatistiek(); }
  bool LogVensterOpen() override { return mdi_.LogVensterOpen(); }
  bool IsNT() override { return mdi_.IsNT; }
  bool IsSrcpLokaal() override { return u_centralestappen::TCentraleStappen::IsSrcpLokaal(); }
  void SpeelGeluid(const std::string& Bestand, uint8_t Vlaggen, const std::string& Omschrijving) override {
    mdi_.SpeelGeluid(Bestand, Vlaggen, Omschrijving);
  }
  void VerwerkLogischeActie(u_varfil::TFileAclo* Actie, bool Waarde) override {
    mdi_.VerwerkLogischeActie(Actie, Waarde);
  }
  bool VoerExtraFunctieUit(const std::string& Tekst) override { return mdi_.VoerExtraFunctieUit(Tekst); }
  void KiesSoortRijden(int Nummer) override {
    QAction* soort = nullptr;
    switch (Nummer) {
      case 9: soort = mdi_.mr_opstelblokken; break;
      case 10: soort = mdi_.mr_automatisch; break;
      case 11: soort = mdi_.mr_nietrijden; break;
      case 12: soort = mdi_.mr_bestemming; break;
      default: break;
    }
    if (soort && !soort->isChecked()) mdi_.SoortRijdenClick(soort);
  }
  void ZetWisselsDefect(bool Defect) override { mdi_.ZetWisselsDefect(Defect); }
  void VoerActieLetterUit(char Letter, u_varrdn::TActiObject* Actie) override {
    mdi_.VoerActieLetterUit(Letter, Actie);
  }
  void VoegWisselOpdrachtToe(std::unique_ptr<TWisselOpdracht> Opdracht) override {
    mdi_.WisselOpdrachten.Voeg(std::move(Opdracht), {});
  }
  void NoodstopAan(std::vector<std::string>& Fouten) override { mdi_.noodstop_->NoodstopAan(Fouten); }
  bool NoodstopUit(std::vector<std::string>& Fouten, std::string& Reden) override {
    return mdi_.noodstop_->NoodstopUit(Fouten, Reden);
  }
  void NoodstopPerLok(bool Aan, std::vector<std::string>& Fouten) override {
    mdi_.noodstop_->NoodstopPerLok(Aan, Fouten);
  }
  // Every HSI-88 module has to report again before its inputs count.
  void NaNoodstopWissel() override { mdi_.HsiHoogsteModule = 0; }

 private:
  Tf_mdi& mdi_;
};

bool Tf_mdi::BesturingBezig() const { return besturingsloop_->BesturingBezig(); }
bool Tf_mdi::WachtOpBesturing(int Ms) { return besturingsloop_->WachtOpBesturing(Ms); }
void Tf_mdi::BInitProgramma() { besturingsloop_->BInitProgramma(); }
void Tf_mdi::BVerwerkRun() { besturingsloop_->BVerwerkRun(); }
void Tf_mdi::BStopProgramma() { besturingsloop_->BStopProgramma(); }
void Tf_mdi::BesturingBeeindigd() { besturingsloop_->BesturingBeeindigd(); }
void Tf_mdi::FoutInCyclus(const std::string& Omschrijving) { besturingsloop_->FoutInCyclus(Omschrijving); }
void Tf_mdi::MeldHerhaaldeFout(bool Altijd) { besturingsloop_->MeldHerhaaldeFout(Altijd); }
void Tf_mdi::CyclusTijdStappen() { besturingsloop_->CyclusTijdStappen(); }
void Tf_mdi::CycliLog() { besturingsloop_->CycliLog(); }
int64_t Tf_mdi::GeefGemiddeldeCycli() const { return besturingsloop_->GeefGemiddeldeCycli(); }
int64_t Tf_mdi::GeefCycliPerSeconde() const { return besturingsloop_->GeefCycliPerSeconde(); }
void Tf_mdi::CyclusActieVertraag() { besturingsloop_->CyclusActieVertraag(); }
bool Tf_mdi::HeeftVertraagdeActies() const { return besturingsloop_->HeeftVertraagdeActies(); }
void Tf_mdi::VoegVertraagdeOpdrachtToe(const std::string& Regel, std::unique_ptr<TWisselOpdracht> Opdracht) {
  besturingsloop_->VoegVertraagdeOpdrachtToe(Regel, std::move(Opdracht));
}
void Tf_mdi::WisselNoodstop() { besturingsloop_->WisselNoodstop(); }
void Tf_mdi::ZetNoodstop(bool Aan) { besturingsloop_->ZetNoodstop(Aan); }
void Tf_mdi::VraagNoodstop(bool Aan) { besturingsloop_->VraagNoodstop(Aan); }

void Tf_mdi::ZetWisselsDefect(bool Defect) {
  for (::Wissels::TWissel* w : Wissels)
    if (w->NetwerkRol != 2) w->ZetDefect(Defect);
}
// ==== end control run ====

// ==== The station link ====

class Tf_mdi::TCentraleLinkOmgeving final : public u_centralelink::TCentraleLinkOmgeving {
 public:
  explicit TCentraleLinkOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override { mdi_.SchrijfLog(Categorie, Tekst); }
  bool IsVerbonden(TPoort Poort) override { return mdi_.IsVerbonden(Poort); }
  bool IsNT() override { return mdi_.IsNT; }
  bool IsHsi88InGebruik() override { return mdi_.Hsi88Actief > 0; }
  bool IsOm32InGebruik() override { return mdi_.Om32Actief; }
  void ZetTestKnop(bool Aan) override { mdi_.ZetTestKnop(Aan); }
  bool CentraleVensterOpen() override { return mdi_.CentraleVensterOpen(); }
  void CentraleVensterRegel(uint8_t Soort, const std::string& Tekst) override {
    mdi_.CentraleVensterRegel(Soort, Tekst);
  }

 private:
  Tf_mdi& mdi_;
};

void Tf_mdi::LeesCommInstellingen() { u_centralelink::TCentraleLink::LeesCommInstellingen(); }
void Tf_mdi::CommInstVrijTeWijzigen(ToviComm::TToviCom& Com) { centraleLink_->CommInstVrijTeWijzigen(Com); }
void Tf_mdi::com_digitaalCTSChange(bool OnOff) { centraleLink_->com_digitaalCTSChange(OnOff); }
bool Tf_mdi::IsVerbonden(TPoort Poort) const { return centraleLink_->IsVerbonden(Poort); }
bool Tf_mdi::InitCommPoorten(bool Openen) { return centraleLink_->InitCommPoorten(Openen); }
void Tf_mdi::SluitCommPoorten(bool Forceer) { centraleLink_->SluitCommPoorten(Forceer); }
void Tf_mdi::WisLocFuncties() { centraleLink_->WisLocFuncties(); }
u_varrdn::TCentraleKoppeling* Tf_mdi::Koppeling(TPoort Poort) const { return centraleLink_->Koppeling(Poort); }
ToviComm::TToviCom& Tf_mdi::Com(TPoort Poort) const { return centraleLink_->Com(Poort); }
// ==== end station link ====

// ==== The report handlers ====

class Tf_mdi::TMeldingenOmgeving final : public u_meldingen::TMeldingenOmgeving {
 public:
  explicit TMeldingenOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override { mdi_.SchrijfLog(Categorie, Tekst); }
  void SchrijfTestLog(const std::string& Tekst) override { mdi_.SchrijfTestLog(Tekst); }
  void SchrijfLogKanaal(uint8_t Kanaal, const std::string& Tekst) override { mdi_.SchrijfLogKanaal(Kanaal, Tekst); }
  void VoegMeldingToe(const std::string& Tekst) override { mdi_.VoegMeldingToe(Tekst); }
  void ToonMelding(const std::string& Tekst) override { mdi_.ToonMelding(Tekst); }
  bool IsTestVensterOpen() override { return mdi_.IsTestVensterOpen(); }
  void TestVensterMelding(const std::string& Bron, int Data1, int Data2, int Data3) override {
    mdi_.TestVensterMelding(Bron, Data1, Data2, Data3);
  }
  bool IsCommunicatieAan() override { return mdi_.ma_centrale->isChecked(); }
  void SchakelCommunicatie() override { mdi_.ma_centraleClick(mdi_.ma_centrale); }
  void StopCommunicatieUitMelding() override { mdi_.StopCommunicatieUitMelding(); }
  bool IsBaanonderhoudOpen() override { return mdi_.IsBaanonderhoudOpen(false); }
  bool IsNoodstop() override { return mdi_.IsNoodstop(); }
  void WisselNoodstop() override { mdi_.WisselNoodstop(); }
  void MeldNoodstopCentrale() override { mdi_.MeldNoodstopCentrale(); }
  bool GetSysteemNoodstop() override { return mdi_.GetSysteemNoodstop(); }
  bool PollNu() override { return mdi_.PollNu; }
  bool StartWachtOpWissels() override { return mdi_.StartWachtOpWissels; }
  bool CommGereed() override { return mdi_.CommGereed; }
  std::vector<std::string>& IbMeldingen() override { return mdi_.IbMeldingen; }
  std::vector<std::string>& IbPuntMeldingen() override { return mdi_.IbPuntMeldingen; }
  std::vector<u_varrdn::TBezet*>& GemisteBezetmeldingen() override { return mdi_.GemisteBezetmeldingen; }
  uint8_t& HsiHoogsteModule() override { return mdi_.HsiHoogsteModule; }
  uint8_t& HsiHoogsteModuleOoit() override { return mdi_.HsiHoogsteModuleOoit; }
  void ZetEcosKoppelen() override { mdi_.EcosKoppelen = true; }
  void EcosLocLijstOntvangen() override { mdi_.EcosLocLijstOntvangen(); }
  void MassothLocBeantwoord(uint16_t Adres, bool Geweigerd) override {
    mdi_.centraleStappen_->MassothLocBeantwoord(Adres, Geweigerd);
  }
  u_varfil::TFileHand* ZoekHandregelaar(int Nummer) override { return mdi_.ZoekHandregelaar(Nummer); }
  void HandRegelaarChanged(u_varfil::TFileHand* Regelaar, uint8_t Stap, bool Licht, bool Knop,
                           bool Vooruit) override {
    mdi_.HandRegelaarChanged(Regelaar, Stap, Licht, Knop, Vooruit);
  }
  void HandRegelaarStand(u_varfil::TFileHand* Regelaar, bool& Licht, bool& Knop, bool& Vooruit) override {
    mdi_.HandRegelaarStand(Regelaar, Licht, Knop, Vooruit);
  }
  u_varfil::TFileStuu* ZoekStuurstand(uint16_t Adres) override { return mdi_.Model().ZoekStuurstand(Adres); }
  void SelLokMelding(u_lok::TLokRij* Lok, uint8_t Waarde) override { mdi_.SelLokMelding(Lok, Waarde); }
  void LenzLokMelding(u_lok::TLokRij* Lok, uint16_t Waarde, uint8_t Vlaggen, uint8_t Soort) override {
    mdi_.LenzLokMelding(Lok, Waarde, Vlaggen, Soort);
  }
  void IBLokMelding(u_lok::TLokRij* Lok, uint16_t Snelheid, uint16_t RichtingLicht, uint16_t Functies) override {
    mdi_.IBLokMelding(Lok, Snelheid, RichtingLicht, Functies);
  }
  void IBLokSnelheid(u_lok::TLokRij* Lok, uint16_t Snelheid) override { mdi_.IBLokSnelheid(Lok, Snelheid); }
  void IBLokRichtingLicht(u_lok::TLokRij* Lok, uint16_t Waarde) override { mdi_.IBLokRichtingLicht(Lok, Waarde); }
  void ZetFunctieReeks(u_lok::TLokRij* Lok, uint16_t Bits, int Eerste, int Aantal) override {
    mdi_.ZetFunctieReeks(Lok, Bits, Eerste, Aantal);
  }
  void EcosLokMelding(u_lok::TLokRij* Lok, ToviComm::PEcosLoc Loc) override { mdi_.EcosLokMelding(Lok, Loc); }
  void MassothLokRijden(u_lok::TLokRij* Lok, uint8_t Stap, bool Vooruit) override {
    mdi_.MassothLokRijden(Lok, Stap, Vooruit);
  }
  void MassothLokFunctie(u_lok::TLokRij* Lok, uint8_t Nummer, bool Aan) override {
    mdi_.MassothLokFunctie(Lok, Nummer, Aan);
  }
  void MassothZetLocStappen(const std::string& Formaat, uint16_t Adres) override {
    mdi_.MassothZetLocStappen(Formaat, Adres);
  }
  void ZetLokNietActief(u_lok::TLokRij* Lok) override { mdi_.ZetLokNietActief(Lok); }
  void BijwerkenLokRij(u_varfil::TFileLoko* Record) override { mdi_.BijwerkenLokRij(Record); }
  void VerwijderActieveLok(u_lok::TLokRij* Rij) override { mdi_.VerwijderActieveLok(Rij); }

 private:
  Tf_mdi& mdi_;
};

using u_meldingen::TMeldingen;
void Tf_mdi::com_digitaalAlgTekst(int Soort, const std::string& Tekst) { meldingen_->com_digitaalAlgTekst(Soort, Tekst); }
void Tf_mdi::com_digitaalIBDoeIets(ToviComm::TIBAktie AAktie, uint16_t AData1, uint16_t AData2, uint16_t AData3,
                                   uint16_t AData4) {
  meldingen_->com_digitaalIBDoeIets(AAktie, AData1, AData2, AData3, AData4);
}
void Tf_mdi::SelLokMelding(u_lok::TLokRij* Lok, uint8_t Waarde) { TMeldingen::SelLokMelding(Lok, Waarde); }
void Tf_mdi::LenzLokMelding(u_lok::TLokRij* Lok, uint16_t Waarde, uint8_t Vlaggen, uint8_t Soort) {
  TMeldingen::LenzLokMelding(Lok, Waarde, Vlaggen, Soort);
}
void Tf_mdi::IBLokMelding(u_lok::TLokRij* Lok, uint16_t Snelheid, uint16_t RichtingLicht, uint16_t Functies) {
  TMeldingen::IBLokMelding(Lok, Snelheid, RichtingLicht, Functies);
}
void Tf_mdi::IBLokSnelheid(u_lok::TLokRij* Lok, uint16_t Snelheid) { TMeldingen::IBLokSnelheid(Lok, Snelheid); }
void Tf_mdi::IBLokRichtingLicht(u_lok::TLokRij* Lok, uint16_t Waarde) { TMeldingen::IBLokRichtingLicht(Lok, Waarde); }
void Tf_mdi::ZetFunctieReeks(u_lok::TLokRij* Lok, uint16_t Bits, int Eerste, int Aantal) {
  TMeldingen::ZetFunctieReeks(Lok, Bits, Eerste, Aantal);
}
void Tf_mdi::ZetLokNietActief(u_lok::TLokRij* Lok) { meldingen_->ZetLokNietActief(Lok); }
void Tf_mdi::EcosLokMelding(u_lok::TLokRij* Lok, ToviComm::PEcosLoc Loc) { TMeldingen::EcosLokMelding(Lok, Loc); }
void Tf_mdi::MassothLokRijden(u_lok::TLokRij* Lok, uint8_t Stap, bool Vooruit) {
  TMeldingen::MassothLokRijden(Lok, Stap, Vooruit);
}
void Tf_mdi::MassothLokFunctie(u_lok::TLokRij* Lok, uint8_t Nummer, bool Aan) {
  TMeldingen::MassothLokFunctie(Lok, Nummer, Aan);
}
void Tf_mdi::MassothZetLocStappen(const std::string& Formaat, uint16_t Adres) {
  meldingen_->MassothZetLocStappen(Formaat, Adres);
}
u_lok::TLokRij* Tf_mdi::ZoekLokOpAdres(uint16_t Adres) const { return meldingen_->ZoekLokOpAdres(Adres); }
u_varrdn::TBlok* Tf_mdi::ZoekBlokOpNummer(int Nummer) const { return meldingen_->ZoekBlokOpNummer(Nummer); }
bool Tf_mdi::IsNoodstop() { return ma_noodstop->isChecked(); }
void Tf_mdi::SchrijfTestLog(const std::string& Tekst) { platform::LogRegel(Tekst); }
void Tf_mdi::StopCommunicatieUitMelding() {
  if (ma_centrale->isChecked()) ma_centraleClick(ma_centrale);
}
// ==== end report handlers ====

// ==== The run state ====

class Tf_mdi::TLoopstandOmgeving final : public u_loopstand::TLoopstandOmgeving {
 public:
  explicit TLoopstandOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override { mdi_.SchrijfLog(Categorie, Tekst); }
  void ToonMelding(const std::string& Tekst) override { mdi_.ToonMelding(Tekst); }
  bool VraagJaNee(const std::string& Vraag) override { return mdi_.VraagJaNee(Vraag); }
  u_baanoverzicht::TBaanoverzicht* Baanoverzicht() override { return mdi_.Baanoverzicht.get(); }
  u_loopstand::TDagTellers GeefDagTellers() override {
    return {mdi_.Loopstatistiek().DagTijd, mdi_.Besturingsloop().CycliAutomatisch, mdi_.Besturingsloop().TijdAutomatisch};
  }
  void ZetDagTellers(const u_loopstand::TDagTellers& Tellers) override {
    mdi_.Loopstatistiek().DagTijd = Tellers.DagTijd;
    mdi_.Besturingsloop().CycliAutomatisch = Tellers.CycliAutomatisch;
    mdi_.Besturingsloop().TijdAutomatisch = Tellers.TijdAutomatisch;
  }
  void BewaarActieStanden() override { mdi_.SpecialeActies().BewaarActieStanden(); }
  void BewaarLogischeActies() override { mdi_.LogischeActies().BewaarLogischeActies(); }
  void BewaarTelfuncties() override { mdi_.LogischeActies().BewaarTelfuncties(); }
  void BewaarSequensen() override { mdi_.LogischeActies().BewaarSequensen(); }
  void HerstelActieStand(const u_varfilbaan::TFileASav& Rec) override {
    mdi_.SpecialeActies().HerstelActieStand(Rec);
  }
  void HerstelTelfunctie(const u_varfilbaan::TFileTels& Rec) override { mdi_.LogischeActies().HerstelTelfunctie(Rec); }
  void HerstelSequens(const u_varfilbaan::TFileSseq& Rec) override { mdi_.LogischeActies().HerstelSequens(Rec); }
  bool IsRemgegevensOnvolledig() override { return mdi_.RemgegevensOnvolledig; }
  bool SchrijfRemgegevens(const std::string& Map) override { return mdi_.SchrijfRemgegevens(Map); }
  void StopAlleLokkenBijBegin() override { mdi_.mr_stoplocClick(); }
  void VerwerkDagStatistiek() override { mdi_.VerwerkDagStatistiek(); }
  void WisSimulatieBezig() override { mdi_.Simulatie().SimulatieBezig.clear(); }
  void BaanoverzichtWisStanden() override { mdi_.BaanoverzichtWisStanden(); }

 private:
  Tf_mdi& mdi_;
};
void Tf_mdi::SchrijfCrashBestand() { loopstand_->SchrijfCrashBestand(); }
void Tf_mdi::BewaarStand() { loopstand_->BewaarStand(); }
void Tf_mdi::LeesVorigeStand(bool Vragen) { loopstand_->LeesVorigeStand(Vragen); }
void Tf_mdi::LeesCrashprotectie() { loopstand_->LeesCrashprotectie(); }
void Tf_mdi::ZorgVoorCrashBestand() { loopstand_->ZorgVoorCrashBestand(); }
void Tf_mdi::SchoonAlleStanden() { loopstand_->SchoonAlleStanden(); }
void Tf_mdi::VerwijderClaims(int32_t LokId) { loopstand_->VerwijderClaims(LokId); }
void Tf_mdi::VerwijderLokUitBlokkaarten(u_lok::TLokRij* Rij, bool HccmPauze) {
  loopstand_->VerwijderLokUitBlokkaarten(Rij, HccmPauze);
}
bool Tf_mdi::StandHerstellen() { return loopstand_->StandHerstellen(); }
// ==== end run state ====

// ==== Colour schemes of the layout display ====
uint8_t Tf_mdi::CodeNaarRand(int Code) { return u_kleurenschema::TKleurenschemas::CodeNaarRand(Code); }
int Tf_mdi::RandNaarCode(int Rand) { return u_kleurenschema::TKleurenschemas::RandNaarCode(Rand); }
void Tf_mdi::LeesKleurenschema(platform::TIniFile* Ini, const std::string& Naam,
                               std::string (&TekstKleuren)[u_varia::AantalTekstKleuren],
                               uint32_t (&Kleuren)[u_varia::AantalKleuren], uint8_t& KleurTl, int32_t& KleurIbg,
                               bool& KleurKl) {
  kleurenschemas_->LeesKleurenschema(Ini, Naam, TekstKleuren, Kleuren, KleurTl, KleurIbg, KleurKl);
}
void Tf_mdi::PasKleurenToe() { kleurenschemas_->PasKleurenToe(); }
void Tf_mdi::ConverteerKleuren() { kleurenschemas_->ConverteerKleuren(); }
// ==== end colour schemes ====

// ==== The settings ====

class Tf_mdi::TInstellingenOmgeving final : public u_instellingen::TInstellingenOmgeving {
 public:
  explicit TInstellingenOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}
  void InstBuur(TInstBuur Wat, int Waarde, const std::string& Tekst) override { mdi_.InstBuur(Wat, Waarde, Tekst); }
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override { mdi_.SchrijfLog(Categorie, Tekst); }
  void ToonMelding(const std::string& Tekst) override { mdi_.ToonMelding(Tekst); }
  void ZetMenusAan(bool Aan) override { mdi_.ZetMenusAan(Aan); }
  void StaCommunicatieToe() override { mdi_.CommStartMogelijk = true; }
  void OpenDagStatistiek(const std::string& Pad) override {
    mdi_.loopstatistiek_->StatistiekIni.reset();
    if (!Pad.empty()) mdi_.loopstatistiek_->StatistiekIni = std::make_unique<platform::TIniFile>(Pad);
  }
  void ZetStatusTekst(int Paneel, const std::string& Tekst) override { mdi_.StatusPaneel[Paneel] = Tekst; }
  void ZetTestTijd(int Ms) override {
    if (mdi_.tim_test) mdi_.tim_test->setInterval(Ms);
  }
  bool IsVolledigHerladen() override { return mdi_.VolledigHerladen; }
  void WisVolledigHerladen() override { mdi_.VolledigHerladen = false; }
  void MaakStartWindow() override { mdi_.MaakStartWindow(); }
  void VrijStartWindow() override { mdi_.VrijStartWindow(); }
  void ZetInitNaLaden() override {
    mdi_.InitNaOpbouw = true;
    mdi_.InitNaLaden = true;
  }
  bool InitCommPoorten(bool Openen) override { return mdi_.InitCommPoorten(Openen); }
  void HerlaadGegevens(bool Houden) override { mdi_.HerlaadGegevens(Houden); }
  void NaHerladen() override {
    mdi_.BaanoverzichtOud = false;
    if (u_varia::DigitaalSysteem == 4 && mdi_.com_digitaal) mdi_.com_digitaal->LenzWisZendrij();
  }
  void ZetNormaleCursor() override { mdi_.ZetNormaleCursor(); }
  void ZetWeergaveBaanoverzicht() override { mdi_.ZetWeergaveBaanoverzicht(); }
  void ZetWisselInstellingen() override { mdi_.ZetWisselInstellingen(); }

 private:
  Tf_mdi& mdi_;
};

namespace {
// A panel as wide as its text and a small margin; a longer text later makes
// it grow again (TStatusPaneel::Toon).
void PasPaneelAan(const TStatusPaneel& Paneel) {
  QLabel* label = Paneel.Label();
  if (!label) return;
  label->setFixedWidth(label->fontMetrics().horizontalAdvance(label->text()) + 13);
}
}  // namespace

void Tf_mdi::InstBuur(TInstBuur Wat, int Waarde, const std::string& Tekst) {
  switch (Wat) {
    case TInstBuur::LeesKleurenschema:
      // Tekst: the name of the scheme in use ("": the scheme without a name).
      LeesKleurenschema(u_varia::IniFile.get(), Tekst, u_varia::TekstKleuren, u_varia::Kleuren, u_varia::KleurTl, u_varia::KleurIbg,
                        u_varia::KleurKl);
      return;
    case TInstBuur::ZorgVoorCrashBestand:
      ZorgVoorCrashBestand();
      return;
    case TInstBuur::LokOnderhoudMeting:
      if (auto o = u_vensterfabriek::ZoekOpener("loko_meetinstellingen")) o(*this);
      return;
    case TInstBuur::VerwijderModel:
      VerwijderModel(Waarde != 0);
      return;
    case TInstBuur::ZetLaden:
      ZetLaden(Waarde != 0);
      return;
    case TInstBuur::WisDatabaseHersteld:
      Loopstand().DatabaseHersteld = false;
      return;
    case TInstBuur::WisAllesOpnieuwZetten:
      Loopstand().AllesOpnieuwZetten = false;
      return;
    case TInstBuur::StartWindowStap:
      // The database's settings file is open now: the start-up window takes
      // the number of steps it learned for this database.
      if (StartWindow) StartWindow->LeesAantalStappen();
      ToonOpstartStap("");
      return;
    case TInstBuur::HerstelPosities:
      HerstelPosities();
      return;
    case TInstBuur::BewaarPosities:
      BewaarPosities();
      return;
    case TInstBuur::ZoekWdqDatabases:
      ZoekWdqDatabases();
      return;
    case TInstBuur::ZetSpookBediening:
      ZetSpookBediening();
      return;
    case TInstBuur::StartWdq:
      StartWdq();
      return;
    case TInstBuur::InfoDienst:
      infodienst_->ZetInfoDienst();
      return;
    case TInstBuur::ZetToolbars:
      if (tb_algemeen) tb_algemeen->setVisible(instellingen_->ToolbarAlgemeen);
      if (tb_vensters) tb_vensters->setVisible(instellingen_->ToolbarVensters);
      return;
    // ---- menus and toolbars ----
    case TInstBuur::MenuSpook:
      // The stored level checked and applied, without storing it again.
      (Waarde == 1 ? mr_spookactief : Waarde == 2 ? mr_spookbeperkt : mr_spookniet)->setChecked(true);
      MenuSpookClick(nullptr);
      return;
    case TInstBuur::ZetVerbergKlok:
      ma_noklok->setChecked(Waarde != 0);
      if (tbb_noklok) tbb_noklok->setChecked(Waarde != 0);
      ToonKlok();
      return;
    case TInstBuur::KlokMenu:
      ma_noklok->setEnabled(Waarde != 0);
      if (tbb_noklok) tbb_noklok->setEnabled(Waarde != 0);
      ToonKlok();
      return;
    case TInstBuur::ZetLoryKlein:
      mw_lory_klein->setChecked(Waarde != 0);
      if (tbb_lory_klein) tbb_lory_klein->setChecked(Waarde != 0);
      return;
    case TInstBuur::VernieuwMeldVensters:
      // The system information shows the Massoth group with its status messages.
      if (auto* info = dynamic_cast<u_f_info::Tf_info*>(InfoWindow.data())) info->ZetMassothZichtbaar(Waarde != 0);
      return;
    case TInstBuur::OntwerpKnoppen:
      // The designer's property tools need a command station that drives them.
      for (size_t i = 1; i < BaanTekenKnoppen.size(); ++i)
        if (BaanTekenKnoppen[i]) BaanTekenKnoppen[i]->setVisible(Waarde != 0);
      return;
    // ---- end menus and toolbars ----
    case TInstBuur::KlokTijd:
      if (u_f_klok::f_klok) u_f_klok::f_klok->ZetSeconden(Waarde);
      return;
    case TInstBuur::LokOverzichtZichtbaar:
      if (f_over) f_over->ZetZichtbaar(Waarde != 0);
      return;
    case TInstBuur::LokOverzichtPositie:
      // The place stored for the database now open, and whether it is
      // stored again at the end.
      if (f_over) {
        auto* kind = dynamic_cast<u_f_child::Tf_child*>(f_over->Venster());
        if (kind && u_varia::IniFile) {
          if (kind->PositieNaam.empty()) kind->PositieNaam = kind->objectName().toStdString();
          kind->ZetOpslaanBijAfsluiten(u_varia::IniFile->ReadBool(kind->Sectie(), kind->PositieNaam + "_sav", false));
          kind->HerstelPositie();
        }
      }
      return;
    case TInstBuur::LokOverzichtFocus:
      if (f_over && f_over->Venster()->isVisible()) f_over->Venster()->setFocus();
      return;
    case TInstBuur::WisselWeergave:
      ZetWisselInstellingen();
      return;
    case TInstBuur::WisFoutStop:
      // No part of the program stops on an error flag of its own: nothing
      // sets one, so there is none to clear.
      return;
    case TInstBuur::ToonStatusPaneel:
      if (Waarde >= 0 && Waarde < 8) PasPaneelAan(StatusPaneel[Waarde]);
      return;
    case TInstBuur::ResetPoortControles:
      // The ports of the database now loaded have not answered yet.
      VerbindingGemaakt = false;
      meldingen_->IBStartGelezen = false;
      centraleLink_->CtsUit = false;
      Om32Actief = false;
      Hsi88Actief = 0;
      return;
    case TInstBuur::KlokLeesPositie:
      if (u_f_klok::f_klok) u_f_klok::f_klok->LeesPositie();
      return;
    case TInstBuur::KlokInstellen:
      // Waarde: the model time's speed factor.
      if (u_f_klok::Tf_klok* klok = u_f_klok::f_klok) {
        ToonKlok();
        klok->ToviKlok1->ZetFactor(static_cast<int8_t>(std::clamp(Waarde, -60, 60)));
        klok->AlleenPcTijd(u_varia::DigitaalSysteem == 5);
      }
      return;
  }
}
// ==== end settings ====

// ==== The running statistics ====

class Tf_mdi::TStatistiekOmgeving final : public u_loopstatistiek::TLoopstatistiekOmgeving {
 public:
  explicit TStatistiekOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}
  bool IsNietRijden() override { return mdi_.mr_nietrijden->isChecked(); }
  bool IsNoodstopAan() override { return mdi_.ma_noodstop->isChecked(); }
  int64_t CycliVorigeSeconde() override { return mdi_.besturingsloop_->CycliVorigeSeconde; }
  uint8_t CpuGebruik() override { return mdi_.besturingsloop_->CpuGebruik; }
  int64_t GeefCycliPerSeconde() override { return mdi_.GeefCycliPerSeconde(); }
  void WisAutomatischeTotalen() override {
    mdi_.besturingsloop_->CycliAutomatisch = 0;
    mdi_.besturingsloop_->TijdAutomatisch = 0;
  }
  bool StatistiekVensterVraagt() override { return mdi_.StatistiekVensterVraagt(); }
  void StatistiekVensterGemiddelde(double GemKmPerUur) override { mdi_.StatistiekVensterGemiddelde(GemKmPerUur); }
  void VerwerkDagStatistiek() override { mdi_.VerwerkDagStatistiek(); }
  int SchermBreedte() override { return mdi_.SchermBreedte(); }

 private:
  Tf_mdi& mdi_;
};

void Tf_mdi::StartCyclusTijd(int64_t Start) {
  besturingsloop_->StartCyclusTijd(Start);
  loopstatistiek_->StartCyclusTijd(Start);
}
void Tf_mdi::TelMelding(bool RijMelding) {
  u_loopstatistiek::TLoopstatistiek::TelBij(AantalBezetmeldingen, 1);
  loopstatistiek_->TelMelding(RijMelding);
}
void Tf_mdi::TelWisselOpdracht() {
  u_loopstatistiek::TLoopstatistiek::TelBij(AantalWisselOpdrachten, 1);
  loopstatistiek_->TelWisselOpdracht();
}
void Tf_mdi::TelLocOpdracht() {
  u_loopstatistiek::TLoopstatistiek::TelBij(AantalLocOpdrachten, 1);
  loopstatistiek_->TelLocOpdracht();
}
void Tf_mdi::NieuweStatistiekDag() { loopstatistiek_->NieuweStatistiekDag(); }
void Tf_mdi::DagStatistiek() { loopstatistiek_->DagStatistiek(); }
int Tf_mdi::SchermBreedte() const {
  const QScreen* scherm = QGuiApplication::primaryScreen();
  return scherm ? scherm->geometry().width() : 1024;
}
// ==== end running statistics ====

Tf_mdi::Tf_mdi(QWidget* parent)
    : QMainWindow(parent),
      TModelEigenaar(this),
      centraleOmgeving_(std::make_unique<TCentraleLinkOmgeving>(*this)),
      centraleLink_(std::make_unique<u_centralelink::TCentraleLink>(*centraleOmgeving_)),
      com_digitaal(centraleLink_->com_digitaal),
      com_hccm(centraleLink_->com_hccm),
      com_hsi88(centraleLink_->com_hsi88),
      com_som(centraleLink_->com_som),
      besturingsOmgeving_(std::make_unique<TBesturingsOmgeving>(*this)),
      besturingsloop_(std::make_unique<u_besturingsloop::TBesturingsloop>(*besturingsOmgeving_)),
      verbindingOmgeving_(std::make_unique<TVerbindingVenster>(*this)),
      kruising_(std::make_unique<u_kruising::TKruising>(*verbindingOmgeving_, verbindingNummers_)),
      infodienst_(std::make_unique<u_infodienst::TInfoDienst>(*verbindingOmgeving_, verbindingNummers_)) {
  loopstandOmgeving_ = std::make_unique<TLoopstandOmgeving>(*this);
  loopstand_ = std::make_unique<u_loopstand::TLoopstand>(Model(), *loopstandOmgeving_);
  kleurenschemas_ = std::make_unique<u_kleurenschema::TKleurenschemas>(
      Model(), [this]() -> QWidget* { return Baanoverzicht ? Baanoverzicht->Venster() : nullptr; });
  instellingenOmgeving_ = std::make_unique<TInstellingenOmgeving>(*this);
  instellingen_ = std::make_unique<u_instellingen::TInstellingen>(*instellingenOmgeving_);
  statistiekOmgeving_ = std::make_unique<TStatistiekOmgeving>(*this);
  loopstatistiek_ = std::make_unique<u_loopstatistiek::TLoopstatistiek>(*statistiekOmgeving_);
  MaakGeluiden();
  MaakCyclusstappen();
  logica_ = std::make_unique<u_logica::TLogischeActies>(
      *this, Model(),
      u_logica::TLogicaBronnen{this, &mr_opstelblokken, &besturingsloop_->NoodstopOpgeheven,
                               &besturingsloop_->NoodstopPulsTot, &loopstatistiek_->NieuweDagTot,
                               &loopstand_->DatabaseHersteld});
  noodstop_ =
      std::make_unique<u_noodstop::TNoodstopStappen>(std::make_unique<TNoodstopOmgeving>(*this), *besturingsloop_);
  f_mdi = this;
  u_varrdn::f_mdi = &Model();
  u_varrdn::ZetLokDiensten(&lokDiensten_);
  u_lok::ZetBlokDiensten(&blokDiensten_);
  programmaDiensten_ = std::make_unique<u_programmadiensten::TProgrammaLokDiensten>(*this);
  u_lok::ZetLokDiensten(programmaDiensten_.get());
  handroutes_->Koppel();
  MaakParallelKaarten();
  MaakTableaus();
  MaakJoystick();
  ZetModelDelen();
  wdq_ = std::make_unique<TWdqStart>(*this);
  MaakHandregelaars();
  u_varia::BesturingLoopt = false;
  u_varia::ThreadKlaarEvent.Reset();
  // File and folder dialogs start in the open database's folder.
  platform::ZetDialoogStartMap([] {
    if (u_varia::DatabaseNaam.empty() && !u_varia::DemoDatabase) return QString();
    return platform::NaarQString(U_basis::GeefDatabaseMap(u_varia::DatabaseNaam, u_varia::DemoDatabase));
  });
  MaakMenus();
  MaakStatusBar();
  MaakTimers();
  meldingenOmgeving_ = std::make_unique<TMeldingenOmgeving>(*this);
  meldingen_ = std::make_unique<u_meldingen::TMeldingen>(*meldingenOmgeving_, Model(), *centraleLink_);
  meldingen_->MaakPoorten();
  centraleStappenOmgeving_ = MaakStappenOmgeving();
  centraleStappen_ = std::make_unique<u_centralestappen::TCentraleStappen>(*centraleStappenOmgeving_, *centraleLink_,
                                                                           Model(), *meldingen_);
  centraleStappen_->KoppelCentrale();
}

Tf_mdi::~Tf_mdi() {
  WordtVernietigd = true;
  // No timer may act on a window that is going.
  for (QTimer* t : {tim_melding, tim_test, tim_divers})
    if (t) t->stop();
  // No call of the thread may reach this window any more.
  besturingsloop_->SluitBesturing(kSluitWachtTijd);
  VrijgevenModel();
  centraleStappen_->OntkoppelCentrale();
  if (u_varrdn::LokDiensten == &lokDiensten_) u_varrdn::ZetLokDiensten(nullptr);
  if (&u_lok::BlokDiensten() == &blokDiensten_) u_lok::ZetBlokDiensten(nullptr);
  if (&u_lok::LokDiensten() == programmaDiensten_.get()) u_lok::ZetLokDiensten(nullptr);
  handroutes_->Ontkoppel();
  if (u_varrdn::f_mdi == &Model()) u_varrdn::f_mdi = nullptr;
  if (f_mdi == this) f_mdi = nullptr;
}

void Tf_mdi::MaakMenus() {
  auto maak = [this](const char* tekst, bool aanvinkbaar) {
    auto* a = new QAction(platform::NaarQString(tekst), this);
    a->setCheckable(aanvinkbaar);
    return a;
  };
  ma_centrale = maak("&Centrale eenheid", true);
  ma_centrale->setData(0);
  // The handler inverts the checked state itself; the action's own toggle
  // is taken back first.
  connect(ma_centrale, &QAction::triggered, this, [this](bool aan) {
    ma_centrale->blockSignals(true);
    ma_centrale->setChecked(!aan);
    ma_centrale->blockSignals(false);
    ma_centraleClick(ma_centrale);
  });
  // The screen saver stays off while communication runs; the state is read
  // once the click that changed it has settled.
  connect(ma_centrale, &QAction::toggled, this,
          [this] { U_basis::HoudSchermbeveiligingTegen(ma_centrale->isChecked()); }, Qt::QueuedConnection);
  tbb_centraleAan = maak("Start communicatie", true);
  tbb_centraleUit = maak("Stop communicatie", true);
  tbb_centraleUit->setChecked(true);
  for (QAction* knop : {tbb_centraleAan, tbb_centraleUit})
    connect(knop, &QAction::triggered, this, [this, knop](bool) {
      // A button shows the state; the click decides.
      knop->setChecked(!knop->isChecked());
      tbbCentraleClick(knop);
    });
  ma_noodstop = maak("&Noodstop", true);
  tbb_noodstop = maak("Noodstop", false);
  connect(ma_noodstop, &QAction::triggered, this, [this](bool aan) {
    ma_noodstop->setChecked(!aan);
    ma_noodstopClick();
  });
  // While the stop is on the button only beeps; it never lifts the stop.
  connect(tbb_noodstop, &QAction::triggered, this, [this] {
    if (ma_noodstop->isChecked())
      QApplication::beep();
    else
      WisselNoodstop();
  });
  mr_nostop = maak("Negeer &stop- en wachttijden", true);
  connect(mr_nostop, &QAction::triggered, this, [this] { mr_nostopClick(); });
  mr_soortrijden = maak("Soort rijden", false);
  rijdenGroep_ = new QActionGroup(this);
  rijdenGroep_->setExclusive(true);
  mr_nietrijden = maak("Niet rijden", true);
  mr_opstelblokken = maak("Naar opstelblokken", true);
  mr_bestemming = maak("Volgens bestemming", true);
  mr_automatisch = maak("Geheel automatisch", true);
  for (QAction* item : {mr_nietrijden, mr_opstelblokken, mr_bestemming, mr_automatisch}) {
    rijdenGroep_->addAction(item);
    connect(item, &QAction::triggered, this, [this, item] { SoortRijdenClick(item); });
  }
  mr_nietrijden->setChecked(true);
  tbb_stopknipper = maak("Stop knipperen", false);
  tbb_stopknipper->setEnabled(false);
  m_netwerk = maak("Netwerk", false);
  m_netwerk->setEnabled(u_varia::NetwerkModus);
  // Every other item and button of the menus and toolbars.
  MaakMenusAlgemeen();
  MaakMenusRijden();
  MaakMenusOnderhouden();
  MaakMenusVensters();
  MaakKnoppen();
  ZetNoodstopKnop(false);
}

int Tf_mdi::CentraleTag() const { return centraleTag_; }
void Tf_mdi::ZetCentraleTag(int Tag) {
  centraleTag_ = Tag;
  ma_centrale->setData(Tag);
}

bool Tf_mdi::IsPoortIngesteld() { return u_varia::CommPort != 0 && !u_varia::NoCommPrt; }

void Tf_mdi::ZetDefaultTabTijd() {
  DefTabMoment = u_varia::DefTijd == 0 ? u_tick::kNietGewapend : u_tick::GeefTickCount() + u_varia::DefTijd;
}

// ---- Closing ----

u_baanontwerp::TBaanOntwerp* Tf_mdi::ActiefOntwerp() {
  QMdiSubWindow* sub = MdiArea ? MdiArea->currentSubWindow() : nullptr;
  for (u_baanontwerp::TBaanOntwerp* o : Ontwerpen) {
    QWidget* w = o->OntwerpVenster();
    if (sub ? sub->widget() == w : (w && w->isActiveWindow())) return o;
  }
  return nullptr;
}

void Tf_mdi::FormCloseQuery(QObject*, bool& CanClose) {
  CanClose = true;
  // An open designer is asked first; it may keep the program open.
  const std::vector<u_baanontwerp::TBaanOntwerp*> ontwerpen = Ontwerpen;
  for (u_baanontwerp::TBaanOntwerp* o : ontwerpen)
    if (std::find(Ontwerpen.begin(), Ontwerpen.end(), o) != Ontwerpen.end() && !o->MagSluitenBijAfsluiten()) {
      CanClose = false;
      return;
    }
  if (CentraleTag() == 1) {
    int antwoord = platform::Bericht(
        "Zorvalen is nog bezig met afsluiten communicatie PC && digitaal systeem. Je kan beter even wachten "
        "totdat dit proces is afgesloten.\n\nWil je even wachten?",
        platform::BerichtSoort::Waarschuwing, platform::mbYesNo);
    if (antwoord == platform::mrYes) {
      CanClose = false;
    } else {
      u_varia::ThreadKlaarEvent.Zet();
      besturingsloop_->WachtDeadline = u_tick::GeefTickCount() + kSluitWachtTijd;
    }
  }
  // The drive window's edit of the distance is taken over by its own
  // window when it loses the focus; the bookkeeping of the active window ends.
  if (CanClose) ZetActiefWindow(nullptr);
}

void Tf_mdi::closeEvent(QCloseEvent* e) {
  bool magSluiten = true;
  FormCloseQuery(this, magSluiten);
  if (magSluiten) FormClose(this, magSluiten);
  if (!magSluiten) {
    e->ignore();
    return;
  }
  e->accept();
  SluitAf();
}

void Tf_mdi::SluitAf() {
  StopAlleLokRijen(true);
  if (BesturingBezig()) {
    // The run ends after the cycle under way; the model stays until the
    // thread has made its last call.
    if (ma_centrale->isChecked()) {
      ma_centrale->setChecked(false);
      ZetCentraleTag(1);
    }
    u_besturingsloop::TBesturingsloop& loop = *besturingsloop_;
    loop.VrijgevenNaBesturing = true;
    if (loop.WachtDeadline == u_tick::kNietGewapend) loop.WachtDeadline = u_tick::GeefTickCount() + kSluitWachtTijd;
    if (loop.InBesturingStap() > 0) {
      // Closed from inside a call of the thread: that call must end first.
      // The end of the thread frees the model; should it not come, the
      // timer cuts the thread off.
      QTimer::singleShot(kSluitWachtTijd, this, [this] {
        u_besturingsloop::TBesturingsloop& loop = *besturingsloop_;
        if (!loop.VrijgevenNaBesturing || !loop.BesturingBezig() || loop.InBesturingStap() > 0) return;
        loop.OntkoppelBesturing();
        SchrijfLog(0x40, "Besturing afgekapt bij afsluiten");
        loop.VrijgevenNaBesturing = false;
        VrijgevenModel();
      });
      return;
    }
    if (!loop.WachtOpBesturing(kSluitWachtTijd)) {
      loop.OntkoppelBesturing();
      SchrijfLog(0x40, "Besturing afgekapt bij afsluiten");
    }
    loop.VrijgevenNaBesturing = false;
  }
  VrijgevenModel();
}

void Tf_mdi::VrijgevenModel() {
  if (modelVrijgegeven_) {
    // Run records kept over a teardown for a rebuild that did not come.
    if (!LokRijen.empty()) {
      if (f_over) f_over->WisRegels();
      u_lok::VrijgevenLokRijen(Model());
    }
    return;
  }
  modelVrijgegeven_ = true;
  // The hand routes are released while the blocks and run records they name
  // still exist (the state writer leaves them set: it also serves back-ups).
  if (Baanoverzicht) Baanoverzicht->VrijgevenAlleHandStraten();
  Wissels.clear();
  Ontkoppelrails.clear();
  for (TRijwindow* w : Rijwindows) delete w;
  Rijwindows.clear();
  ActiefRijwindow = nullptr;
  // The jobs name actions and logical actions of the model.
  besturingsloop_->VertraagdeActies.Clear();
  // The main window's own lists name blocks, groups and run records.
  cyclusstappen_->VertraagdeBlokvrijgaven.clear();
  cyclusstappen_->GenummerdeBlokken.clear();
  BlokParen.clear();
  BlokParenV.clear();
  GedeeldeWissels.clear();
  BouwNamenLijsten(false);
  cyclusstappen_->Controleblokken.clear();
  VerhoogdeVoorrang.clear();
  StilstaandeLok = nullptr;
  // The run records first: they refer to blocks and points.
  if (f_over) f_over->WisRegels();
  u_lok::VrijgevenLokRijen(Model());
  VrijgevenModelLijsten();
  // Last the diagram, which owns the track elements the model pointed at.
  Baanoverzicht.reset();
}

// ==== The train routes ====

void Tf_mdi::VulTreinroutes(TRijwindow* Venster) {
  if (Venster) Venster->ZetTreinroutes(treinroutes_->RijwindowTreinroutes);
}
// ==== end train routes ====


// ==== The upkeep of the active-loco list ====

class Tf_mdi::TLokRijenOmgeving final : public u_lokrijen::TLokRijenOmgeving {
 public:
  explicit TLokRijenOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override { mdi_.SchrijfLog(Categorie, Tekst); }
  bool IsVolledigHerladen() override { return mdi_.VolledigHerladen; }
  void PostVoorrangVolgorde() override { mdi_.PostVoorrangVolgorde(); }
  void MaakVoorrangMelding() override { mdi_.MaakVoorrangMelding(); }
  void VerwijderActieveLok(u_lok::TLokRij* Rij) override { mdi_.VerwijderActieveLok(Rij); }
  void LokOverzichtRegel(u_lok::TLokRij* Rij) override { mdi_.LokOverzichtRegel(Rij); }
  void VulTreinroutesLok(u_lok::TLokRij* Rij, bool AlleenLijsten) override { mdi_.VulTreinroutes(Rij, AlleenLijsten); }
  bool KiesGeenStuurstand(u_lok::TLokRij* Rij) override {
    const auto& lijst = mdi_.Rijwindows;
    auto w = std::find_if(lijst.begin(), lijst.end(), [Rij](TRijwindow* v) { return v && v->Lok == Rij; });
    if (w == lijst.end()) return false;
    (*w)->KiesGeenStuurstand();
    return true;
  }
  void VulRijwindowsStuurstands() override {
    // A window may close while an earlier one refills: each is looked up again.
    for (TRijwindow* w : std::vector<TRijwindow*>(mdi_.Rijwindows))
      if (w && std::find(mdi_.Rijwindows.begin(), mdi_.Rijwindows.end(), w) != mdi_.Rijwindows.end())
        mdi_.VulStuurstands(w);
  }
  void LaatRijwindowsLos(u_lok::TLokRij* Rij) override {
    if (mdi_.ActiefRijwindow && mdi_.ActiefRijwindow->Lok == Rij) mdi_.ActiefRijwindow = nullptr;
    for (TRijwindow* w : mdi_.Rijwindows)
      if (w && w->Lok == Rij) {
        w->ZetLok(nullptr);
        break;
      }
  }
  void StopEnGeefLokVrij(u_lok::TLokRij* Rij) override {
    if (mdi_.WordtVernietigd) return;
    u_lok::StuurRijOpdracht(Rij, 0);
    if (u_varia::DigitaalSysteem == 10 && Rij->EcosId > 0 && mdi_.com_digitaal && mdi_.IsVerbonden(TPoort::Digitaal)) {
      mdi_.com_digitaal->EcosGeefLocVrij(static_cast<uint16_t>(Rij->EcosId));
      mdi_.com_digitaal->EcosStopVolgen(std::to_string(Rij->EcosId));
    }
  }
  void LokOverzichtVerwijder(u_lok::TLokRij* Rij) override { mdi_.LokOverzichtVerwijder(Rij); }
  void WisLokUitBezetmelders(u_lok::TLokRij* Rij) override { mdi_.WisLokUitBezetmelders(Rij); }

 private:
  Tf_mdi& mdi_;
};

std::unique_ptr<u_lokrijen::TLokRijenOmgeving> Tf_mdi::MaakLokRijenOmgeving(Tf_mdi& Mdi) {
  return std::make_unique<TLokRijenOmgeving>(Mdi);
}

// The priority window and the drive windows of the window's own.
void Tf_mdi::MaakVoorrangMelding() {
  if (auto* venster = dynamic_cast<TVoorrangVenster*>(ZoekKindWindow("f_volg"))) venster->VulVoorrangLijst();
}

void Tf_mdi::MaakVoorrangMelding(u_lok::TLokRij* Rij, const std::string& Tekst) {
  Model().u_varrdn::TMdiModel::MaakVoorrangMelding(Rij, Tekst);
  if (Rij) MaakVoorrangMelding();
}

void Tf_mdi::VulHandregelaarsRijwindows() {
  // A window may close while an earlier one refills: each is looked up again.
  for (TRijwindow* w : std::vector<TRijwindow*>(Rijwindows))
    if (w && std::find(Rijwindows.begin(), Rijwindows.end(), w) != Rijwindows.end())
      platform::SendMessage(w, u_rijwindowberichten::WM_VulHandregelaars);
}

void Tf_mdi::ControleerAantalStappen(u_lok::TLokRij* Rij) {
  if (Rij) u_lok::ControleerAantalStappen(*Rij, false);
}
// ==== end upkeep of the active-loco list ====


// ==== Hand routes of hand-driven locomotives ====

// ==== end hand routes ====

// ==== The cycle's work steps (u_cyclusstappen): what they ask of the window ====

void Tf_mdi::MaakCyclusstappen() {
  cyclusstappen_ = std::make_unique<u_cyclusstappen::TCyclusStappen>(
      *this, Model(),
      u_cyclusstappen::TLoopVelden{besturingsloop_->CyclusNummer, besturingsloop_->SysteemNoodstopControle,
                                   PollInterval, PollMoment, PollNu, IbResetControle, IbMeldingen, IbMeldingBezig,
                                   HeeftBezetmelders, LeesStart, LeesDuur, LeesAantal, LeesDuurTotaal, LeesTeLang,
                                   SpookRustTot, VolgendeHandCheck});
}

void Tf_mdi::ToonHccmMonitor() {
  if (LogWindow) LogWindow->ToonBlokkaarten();
}

void Tf_mdi::ToonKaartMonitor(u_varrdn::TBezetmelder* Module, uint8_t Stap, uint8_t Richting, uint8_t /*Licht*/) {
  if (LogWindow && Module) LogWindow->ToonBlokkaart(Module->Nummer, Stap, Richting != 0);
}

void Tf_mdi::SysteemNoodstopGelezen() {
  if (ma_noodstop->isChecked()) return;
  ZetNoodstop(true);
  MeldLogischeGebeurtenis(51);
}

void Tf_mdi::CentraleGereset() {
  ZetNoodstop(true);
  noodstop_->Omgeving().IbStatusWissen();
  VoegMeldingToe("De digitale centrale is zeer waarschijnlijk gereset!");
}

bool Tf_mdi::BlokControleActief() {
  return !ma_noodstop->isChecked() && (mr_bestemming->isChecked() || mr_automatisch->isChecked());
}

void Tf_mdi::LocsGeteld(int Rijdend, double Afstand, bool NietsWachtend) {
  LokOverzichtZichtbaar();
  ZetAantalRijdend(Rijdend);
  loopstatistiek_->DagAfstand = Afstand;
  ZetDagKilometers(Afstand);
  if (loopstatistiek_->AfstandStart == 2147483647.0) {
    loopstatistiek_->AfstandStart = Afstand;
    loopstatistiek_->AfstandMoment = hulp::Nu();
  }
  const bool centraleVrij = CentraleTag() == 0 && !BedieningGeblokkeerd && Rijdend == 0 && NietsWachtend;
  ma_centrale->setEnabled(centraleVrij);
  tbb_centraleAan->setEnabled(centraleVrij);
  tbb_centraleUit->setEnabled(centraleVrij);
  m_netwerk->setEnabled(centraleVrij);
  ZetNoodstopKnop(ma_centrale->isChecked());
  if (centraleVrij && u_varia::AutoUit >= 1) {
    if (AutomatischStopMoment == u_tick::kNietGewapend)
      AutomatischStopMoment = u_varia::TickNu + u_varia::AutoUit;
    else if (u_varia::TickNu >= AutomatischStopMoment)
      MeldingTimerNodig = true;
  } else {
    AutomatischStopMoment = u_tick::kNietGewapend;
  }
}

void Tf_mdi::VergeetLokRij(u_lok::TLokRij* Lok) {
  Model().u_varrdn::TMdiModel::VergeetLokRij(Lok);
  if (StilstaandeLok == Lok) StilstaandeLok = nullptr;
  if (cyclusstappen_) cyclusstappen_->VergeetLok(Lok);
  // A simulated report in force is freed by the next simulation step.
  if (simulatie_) simulatie_->VergeetLok(Lok);
  if (u_varfil::LijstType)
    for (int i = 0; i < u_varfil::LijstType->Count(); ++i) std::erase(u_varfil::LijstType->Records(i)->ActieveLokken, Lok);
  // The priority window lists the active and the raised-priority
  // locomotives: it shows its lists anew without the one that went.
  if (!WordtVernietigd) PostVoorrangVolgorde();
}
// ==== end the cycle's work steps ====

// ==== The logical actions (u_logica): what the window answers them, and
// the routines other units and tests call through the window ====
bool Tf_mdi::HeeftRijOpdracht(u_lok::TLokRij* Rij) {
  return Rij && u_lok::LokDiensten().GeefGewensteStap(*Rij) != 0;
}
const std::vector<u_lok::TLokRij*>& Tf_mdi::GeefLogischeLokken(u_varfil::TFileAclo* Actie) {
  static const std::vector<u_lok::TLokRij*> geen;
  return Actie ? u_lok::GeefBewaakteLokken(Actie->id) : geen;
}
void Tf_mdi::KiesNietRijden() { SoortRijdenClick(RijdenItem(0)); }
void Tf_mdi::CyclusActies() { logica_->CyclusActies(); }
void Tf_mdi::VerwerkLogischeActie(u_varfil::TFileAclo* Actie, bool Waarde) {
  logica_->VerwerkLogischeActie(Actie, Waarde);
}
void Tf_mdi::MeldLogischeGebeurtenis(int Soort) { logica_->MeldLogischeGebeurtenis(Soort); }
void Tf_mdi::ResetLogischeActies() { logica_->ResetLogischeActies(); }
void Tf_mdi::KoppelLogischeTabellen() { logica_->KoppelLogischeTabellen(); }
// ==== end the logical actions ====

// ==== The special actions (u_bijzondereacties): what the window answers them ====
class Tf_mdi::TSpecialeActiesOmgeving final : public u_bijzondereacties::TSpecialeActiesOmgeving {
 public:
  explicit TSpecialeActiesOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}
  u_besturingsloop::TVertraagdeActies& VertraagdeActies() override { return mdi_.Besturingsloop().VertraagdeActies; }
  bool NoodstopVerzocht() override {
    return mdi_.Besturingsloop().NoodstopVerzoek != u_besturingsloop::TBesturingsloop::TNoodstopVerzoek::Geen;
  }
  void ToonMelding(const std::string& Tekst) override { mdi_.ToonMelding(Tekst); }
  void ModelklokPauze(bool Pauze) override { mdi_.ModelklokPauze(Pauze); }
  void WisMeldingControle() override {
    mdi_.MeldingControleMoment = u_tick::kNietGewapend;
    mdi_.MeldingControleTijd = 0;
  }
  void ZetMeldingControleTijd(int Ms) override { mdi_.MeldingControleTijd = Ms; }
  void VerlengMeldingControle(int Ms) override { mdi_.VerlengBezetmeldingControle(Ms); }
  void KoppelLogischeTabellen() override { mdi_.KoppelLogischeTabellen(); }
  bool IsHsi88Bijgewerkt() override { return mdi_.IsHsi88Bijgewerkt(); }
  void ZetGeenGeluid(bool Aan) override {
    if (mdi_.ma_mute && mdi_.ma_mute->isChecked() != Aan) mdi_.ma_mute->trigger();
  }
  bool WisselGeenGeluid() override {
    if (!mdi_.ma_mute) return false;
    mdi_.ma_mute->trigger();
    return mdi_.ma_mute->isChecked();
  }
  void ZetGeenRook(bool Aan) override {
    if (mdi_.ma_nosmoke && mdi_.ma_nosmoke->isChecked() != Aan) mdi_.ma_nosmoke->trigger();
  }
  bool WisselGeenRook() override {
    if (!mdi_.ma_nosmoke) return false;
    mdi_.ma_nosmoke->trigger();
    return mdi_.ma_nosmoke->isChecked();
  }
  void StartLokHandregelaar(u_varfil::TFileHand* Hand, u_varrdn::TBlok* StartBlok, bool Keren,
                            const std::string& NietNaar) override {
    mdi_.StartLokHandregelaar(Hand, nullptr, StartBlok, nullptr, true, Keren, true, NietNaar);
  }
  void ToonRijwindow(u_lok::TLokRij* Rij) override { mdi_.ToonRijwindow(Rij, 0); }
  void SluitRijwindow(u_lok::TLokRij* Rij) override {
    if (!Rij) return;
    for (TRijwindow* w : mdi_.Rijwindows)
      if (w && w->Lok == Rij && w->isVisible() && !w->Vergrendeld) w->close();
  }
  void VerwerkLogischeActie(u_varfil::TFileAclo* Actie, bool Waarde) override {
    mdi_.VerwerkLogischeActie(Actie, Waarde);
  }
  void ZetVerhoogdeVoorrang(u_lok::TLokRij* Rij) override { mdi_.ZetVerhoogdeVoorrang(Rij, false); }

 private:
  Tf_mdi& mdi_;
};

std::unique_ptr<u_bijzondereacties::TSpecialeActiesOmgeving> Tf_mdi::MaakSpecialeActiesOmgeving(Tf_mdi& Mdi) {
  return std::make_unique<TSpecialeActiesOmgeving>(Mdi);
}
// ==== end the special actions ====

}  // namespace u_f_mdi

// The main window's side of the multi-PC network client (u_netwerkclient):
// the "&Netwerk" menu, what the client asks of the window, and the calls the
// rest of the program makes through the window.
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QWidget>
#include <optional>

#include "ansi.h"
#include "u_f_childini.h"
#include "u_f_mdi.h"
#include "u_f_netw.h"
#include "u_lok.h"
#include "u_lok_tractie.h"
#include "u_loopstatistiek.h"
#include "u_netwerkclient.h"
#include "u_varia.h"

namespace u_f_mdi {

class Tf_mdi::TNetwerkVensterOmgeving final : public u_netwerkclient::TNetwerkOmgeving {
 public:
  explicit TNetwerkVensterOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override { mdi_.SchrijfLog(Categorie, Tekst); }
  void ToonMelding(const std::string& Tekst) override { mdi_.ToonMelding(Tekst); }
  void ToonNetwerkBox(const std::string& Tekst) override { mdi_.ToonNetwerkBox(Tekst); }
  bool IsNetwerkActief() override { return mdi_.NetwerkActief(); }
  void ZetNetwerkActief(bool Aan) override {
    mdi_.MaakNetwerkMenu();
    mdi_.mn_actief->setChecked(Aan);
  }
  void VernieuwNetwerkPaneel() override {
    if (mdi_.NetwerkPaneel) mdi_.NetwerkPaneel->update();
  }
  bool& NetwerkAfgebroken() override { return mdi_.hoofdtimers_->NetwerkAfgebroken; }
  uint8_t& NetwerkHerstelAftelling() override { return mdi_.hoofdtimers_->NetwerkHerstelAftelling; }
  void ZetAlleDatabasesVerbonden(bool Aan) override { mdi_.AlleDatabasesVerbonden = Aan; }
  void ZetOnderhoudZichtbaar(bool Zichtbaar) override {
    if (QAction* onderhouden = mdi_.OnderhoudenMenu()) onderhouden->setVisible(Zichtbaar);
  }
  void OpenOnderhoud(const std::string& Tabel, std::optional<int32_t> Record) override {
    if (Record) mdi_.TeTonenRecord = *Record;
    if (Tabel == "loko") mdi_.mo_lokoClick(false);
    if (Tabel == "type") mdi_.mo_typeClick(false);
    if (Tabel == "stuu") mdi_.mo_stuuClick(false);
    if (Tabel == "lofu") mdi_.mo_lofuClick(false);
  }
  void VoerNetwerkOpdrachtUit(uint8_t Opdracht) override { mdi_.VoerNetwerkOpdrachtUit(Opdracht); }
  bool IsNietRijden() override { return mdi_.IsNietRijden(); }
  u_netwerkclient::TNetwerkStatistiek GeefStatistiek() override {
    const u_loopstatistiek::TLoopstatistiek& stat = mdi_.Loopstatistiek();
    return {mdi_.DagKilometers, stat.AantalLocOpdrachten, stat.AantalWisselOpdrachten, stat.AantalBezetmeldingen,
            stat.AantalRijdend};
  }
  u_netrec::TNetwerkTabel* NetwerkTabel(char Soort) override { return mdi_.NetwerkTabel(Soort); }
  bool StuurInfoTekstenVan(int Soort) override { return mdi_.StuurInfoTekstenVan(Soort); }
  u_netwerkclient::TNetwerkRouteLijsten* NetwerkRouteEditor() override { return mdi_.NetwerkRouteEditor(); }
  void StuurVasteTreinroutes() override { mdi_.Treinroutes().StuurVasteTreinroutes(); }
  void VerwerkVasteRouteStap(uint16_t NetwerkId, uint16_t Adres, bool Aan) override {
    mdi_.Treinroutes().VerwerkVasteRouteStap(NetwerkId, Adres, Aan);
  }
  void ToonInBaanoverzicht(u_lok::TLokRij* Rij, const std::string& Tekst) override {
    mdi_.ToonInBaanoverzicht(Rij, Tekst);
  }
  void ToonLokInBaanoverzicht(u_lok::TLokRij* Rij) override { mdi_.ToonLokInBaanoverzicht(Rij); }
  const std::vector<u_varrdn::TBlok*>& GeefBlokken() override { return mdi_.Blokken; }
  const std::vector<u_varrdn::TSeinBesturing*>& GeefSeinBesturingen() override { return mdi_.SeinBesturingen; }
  const std::vector<::Wissels::TWissel*>& GeefWissels() override { return mdi_.Wissels; }
  const std::vector<u_lok::TLokRij*>& GeefLokRijen() override { return mdi_.LokRijen; }
  const std::multimap<std::string, ::Wissels::TWissel*>& GeefGedeeldeWissels() override {
    return mdi_.GedeeldeWissels;
  }
  u_varrdn::TBlok* ZoekBlok(int32_t Id) override { return mdi_.ZoekBlok(Id); }
  u_lok::TLokRij* ZoekLokOpAdres(uint16_t Adres) override { return mdi_.ZoekLokOpAdres(Adres); }
  u_varfil::TFileStuu* ZoekStuurstand(uint16_t Adres) override { return mdi_.Model().ZoekStuurstand(Adres); }
  bool IsOpstartFase() override { return mdi_.IsOpstartFase(); }
  bool IsVerbonden() override { return mdi_.IsVerbonden(); }
  bool HeeftSimulatieMelding(u_lok::TLokRij* Rij) override { return mdi_.Simulatie().HeeftSimulatieMelding(Rij); }
  bool IsAutomatisch(u_lok::TLokRij* Rij) override { return mdi_.IsAutomatisch(Rij); }
  bool VerwerkLok(u_lok::TLokRij* Rij) override { return mdi_.VerwerkLok(Rij); }
  void StopLok(u_lok::TLokRij* Rij, int Vlaggen) override { mdi_.StopLok(Rij, Vlaggen); }
  void OpheffenStop(u_lok::TLokRij* Rij) override { mdi_.OpheffenStop(Rij); }
  void VrijgevenObjecten(u_lok::TLokRij* Rij) override { mdi_.VrijgevenObjecten(Rij); }
  void ZetNieuwRijcommando(u_lok::TLokRij* Rij) override { mdi_.ZetNieuwRijcommando(Rij); }
  void OntkoppelStuurstand(u_varfil::TFileStuu* Stuurstand) override {
    mdi_.LokRijenDeel().OntkoppelStuurstand(Stuurstand);
  }
  void BijwerkenLokRij(u_varfil::TFileLoko* Record) override { mdi_.LokRijenDeel().BijwerkenLokRij(Record); }
  bool NetwerkTractie(u_lok::TLokRij* Rij, const std::string& Tekst, bool Toepassen) override {
    return mdi_.NetwerkTractie(Rij, Tekst, Toepassen);
  }
  void DinBlokPolling(uint16_t Kaart, bool Gelijk) override { mdi_.Model().DinBlokPolling(Kaart, Gelijk); }

 private:
  Tf_mdi& mdi_;
};

std::unique_ptr<u_netwerkclient::TNetwerkClient> Tf_mdi::MaakNetwerkClient() {
  netwerkOmgeving_ = std::make_unique<TNetwerkVensterOmgeving>(*this);
  return std::make_unique<u_netwerkclient::TNetwerkClient>(*netwerkOmgeving_);
}

void Tf_mdi::NetwerkHersynchroniseren() { netwerkclient_->NetwerkHersynchroniseren(); }
void Tf_mdi::StuurNaarServerTekst(uint8_t Code, const std::string& Tekst) {
  netwerkclient_->StuurNaarServer(Code, Tekst);
}

// The traction the other PC handed over with the locomotive: checked, and
// with Toepassen formed behind it.
bool Tf_mdi::NetwerkTractie(u_lok::TLokRij* Rij, const std::string& Tekst, bool Toepassen) {
  return Rij && u_lok::ZetTractieUitTekst(Rij, Tekst, Toepassen);
}

// ---- Menu ----

void Tf_mdi::MaakNetwerkMenu() {
  if (mn_actief) return;
  mn_actief = new QAction(platform::NaarQString("&Actief"), this);
  mn_actief->setCheckable(true);
  mn_instel = new QAction(platform::NaarQString("&Instellingen"), this);
  if (m_netwerkMenu) {
    m_netwerkMenu->addAction(mn_actief);
    m_netwerkMenu->addAction(mn_instel);
  }
  // The click handler reads the state before the click, as the item shows it.
  connect(mn_actief, &QAction::triggered, this, [this](bool Nu) {
    mn_actief->setChecked(!Nu);
    mn_actiefClick();
  });
  connect(mn_instel, &QAction::triggered, this, [this] { mn_instelClick(); });
}

bool Tf_mdi::NetwerkActief() { return mn_actief && mn_actief->isChecked(); }

void Tf_mdi::mn_actiefClick() {
  MaakNetwerkMenu();
  if (!mn_actief->isChecked()) hoofdtimers_->NetwerkAfgebroken = true;
  VerbindNetwerk();
  if (NetwerkPaneel) NetwerkPaneel->update();
}

void Tf_mdi::mn_instelClick() {
  bool oke = false;
  {
    u_f_netw::Tf_netw dialoog(this, IsGeenDemoDatabase());
    oke = ToonModaal(dialoog) == QDialog::Accepted;
  }
  if (oke) instellingen_->LeesInifile();
}

// ---- A network command that came while the window was busy ----

void Tf_mdi::OnthoudNetwerkRijden(QAction* Item) { NetwerkRijdenKeuze = Item; }

void Tf_mdi::NetwerkRijdenNaStart() {
  QAction* item = NetwerkRijdenKeuze;
  NetwerkRijdenKeuze = nullptr;
  // Only a start that succeeded: a failed one has stopped communication.
  if (item && u_varia::BesturingLoopt && ma_centrale && ma_centrale->isChecked()) SoortRijdenClick(item);
}

Tf_mdi::TNetwerkRouteLijsten* Tf_mdi::NetwerkRouteEditor() {
  if (!f_dvhe || !f_dvhe->Getoond) return nullptr;
  return dynamic_cast<TNetwerkRouteLijsten*>(f_dvhe.data());
}

}  // namespace u_f_mdi

#pragma once
// The main window's side of the multi-PC network client: what the client
// asks of the window. The window makes it with the client; a test puts a
// derived one in place (Tf_mdi::ZetNetwerkVenster) to read the boxes or to
// hand its own windows.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "u_f_mdi.h"
#include "u_f_mdi_cyclusvenster.h"
#include "u_f_mdi_lokhaken.h"
#include "u_loopstatistiek.h"
#include "u_netwerkclient.h"
#include "u_hoofdtimers.h"
#include "u_rijmodus.h"

namespace u_f_mdi {

class Tf_mdi::TNetwerkVenster : public u_netwerkclient::TNetwerkOmgeving {
 public:
  explicit TNetwerkVenster(Tf_mdi& Mdi) : mdi_(Mdi) {}
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override { mdi_.SchrijfLog(Categorie, Tekst); }
  void ToonMelding(const std::string& Tekst) override { mdi_.ToonMelding(Tekst); }
  // A box shown after the receive handler returned.
  void ToonNetwerkBox(const std::string& Tekst) override;
  bool IsNetwerkActief() override { return mdi_.NetwerkActief(); }
  void ZetNetwerkActief(bool Aan) override;
  void VernieuwNetwerkPaneel() override;
  bool& NetwerkAfgebroken() override { return mdi_.Hoofdtimers().NetwerkAfgebroken; }
  uint8_t& NetwerkHerstelAftelling() override { return mdi_.Hoofdtimers().NetwerkHerstelAftelling; }
  void ZetAlleDatabasesVerbonden(bool Aan) override { mdi_.AlleDatabasesVerbonden = Aan; }
  void ZetOnderhoudZichtbaar(bool Zichtbaar) override;
  void OpenOnderhoud(const std::string& Tabel, std::optional<int32_t> Record) override {
    if (Record) mdi_.TeTonenRecord = *Record;
    if (Tabel == "loko") mdi_.mo_lokoClick(false);
    if (Tabel == "type") mdi_.mo_typeClick(false);
    if (Tabel == "stuu") mdi_.mo_stuuClick(false);
    if (Tabel == "lofu") mdi_.mo_lofuClick(false);
  }
  void VoerNetwerkOpdrachtUit(uint8_t Opdracht) override { mdi_.VoerNetwerkOpdrachtUit(Opdracht); }
  bool IsNietRijden() override { return mdi_.Rijmodus().IsNietRijden(); }
  u_netwerkclient::TNetwerkStatistiek GeefStatistiek() override {
    const u_loopstatistiek::TLoopstatistiek& stat = mdi_.Loopstatistiek();
    return {stat.DagKilometers, stat.AantalLocOpdrachten, stat.AantalWisselOpdrachten, stat.AantalBezetmeldingen,
            stat.AantalRijdend};
  }
  // The table window that takes the records of a kind: the open editor when
  // it takes network records, else none.
  u_netrec::TNetwerkTabel* NetwerkTabel(char Soort) override;
  // Code 232: the log book (2) and the block properties (3); false when that
  // window is shown or missing.
  bool StuurInfoTekstenVan(int Soort) override;
  // The fixed-route editor while it is shown; nullptr otherwise.
  u_netwerkclient::TNetwerkRouteLijsten* NetwerkRouteEditor() override;
  void StuurVasteTreinroutes() override { mdi_.Treinroutes().StuurVasteTreinroutes(); }
  void VerwerkVasteRouteStap(uint16_t NetwerkId, uint16_t Adres, bool Aan) override {
    mdi_.Treinroutes().VerwerkVasteRouteStap(NetwerkId, Adres, Aan);
  }
  void ToonInBaanoverzicht(u_lok::TLokRij* Rij, const std::string& Tekst) override {
    mdi_.Model().ToonInBaanoverzicht(Rij, Tekst);
  }
  void ToonLokInBaanoverzicht(u_lok::TLokRij* Rij) override;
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
  bool IsAutomatisch(u_lok::TLokRij* Rij) override { return mdi_.LokHaken().IsAutomatisch(Rij); }
  bool VerwerkLok(u_lok::TLokRij* Rij) override { return mdi_.CyclusVenster().VerwerkLok(Rij); }
  void StopLok(u_lok::TLokRij* Rij, int Vlaggen) override { mdi_.LokHaken().StopLok(Rij, Vlaggen); }
  void OpheffenStop(u_lok::TLokRij* Rij) override { mdi_.LokHaken().OpheffenStop(Rij); }
  void VrijgevenObjecten(u_lok::TLokRij* Rij) override { mdi_.LokHaken().VrijgevenObjecten(Rij); }
  void ZetNieuwRijcommando(u_lok::TLokRij* Rij) override { mdi_.LokHaken().ZetNieuwRijcommando(Rij); }
  void OntkoppelStuurstand(u_varfil::TFileStuu* Stuurstand) override {
    mdi_.LokRijenDeel().OntkoppelStuurstand(Stuurstand);
  }
  void BijwerkenLokRij(u_varfil::TFileLoko* Record) override { mdi_.LokRijenDeel().BijwerkenLokRij(Record); }
  // The traction handed over with a locomotive: checked, and with Toepassen
  // formed behind it.
  bool NetwerkTractie(u_lok::TLokRij* Rij, const std::string& Tekst, bool Toepassen) override;
  void DinBlokPolling(uint16_t Kaart, bool Gelijk) override { mdi_.Model().DinBlokPolling(Kaart, Gelijk); }

 protected:
  Tf_mdi& mdi_;
};

}  // namespace u_f_mdi

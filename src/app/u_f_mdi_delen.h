#pragma once
// The main window's side of three of its parts: what the hand routes, the
// crossing link with the info service, and the external panels ask of the
// window. The window makes them with the parts; a test puts a derived one in
// place (Tf_mdi::ZetHandroutesVenster, ZetVerbindingVenster,
// ZetTableauVenster) to watch a hook.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "u_f_mdi.h"
#include "u_handregelaars.h"
#include "u_handroutes.h"
#include "u_infodienst.h"
#include "u_kruising.h"
#include "u_tableaus.h"

namespace u_f_mdi {

class Tf_mdi::THandroutesVenster : public u_handroutes::THandroutesOmgeving {
 public:
  explicit THandroutesVenster(Tf_mdi& Mdi) : mdi_(Mdi) {}
  u_baanoverzicht::TBaanoverzicht* Baanoverzicht() override { return mdi_.Baanoverzicht.get(); }
  u_bnvar::THandPunt* GeefHandpunt(const std::string& Nummer) override { return mdi_.GeefHandpunt(Nummer); }
  // The information beep of a hand route whose next point is still taken.
  void Piep() override;
  void StartLokHandregelaar(u_varfil::TFileHand* Hand, u_lok::TLokRij* Lok, u_varrdn::TBlok* Start,
                            u_varrdn::TBlok* Doel, bool VerwijderHandregelaar) override {
    mdi_.Handregelaars().StartLokHandregelaar(Hand, Lok, Start, Doel, false, false, VerwijderHandregelaar, {});
  }
  // "Stop knipperen" is enabled and the layout overview comes to the front.
  void ToonKnipperendBlok() override;
  void StuurNaarServer(int Code, const std::string& Data) override { mdi_.StuurNaarServer(Code, Data); }

 protected:
  Tf_mdi& mdi_;
};

class Tf_mdi::TVerbindingVenster : public u_kruising::TKruisingOmgeving, public u_infodienst::TInfoOmgeving {
 public:
  explicit TVerbindingVenster(Tf_mdi& Mdi) : mdi_(Mdi) {}
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override { mdi_.SchrijfLog(Categorie, Tekst); }
  void SchrijfTestLog(const std::string& Tekst) override { mdi_.SchrijfTestLog(Tekst); }
  const std::multimap<std::string, ::Wissels::TWissel*>& GeefGedeeldeWissels() override {
    return mdi_.GedeeldeWissels;
  }
  // KruisingStartMoment is the cycle time at which the client connects next.
  void ZetKruisingStartMoment(int64_t Moment) override { mdi_.KruisingStartMoment = Moment; }
  // The box of a fault of the link.
  void ToonKruisingBox(const std::string& Tekst) override;
  bool IsBezigMetLaden() override { return mdi_.IsBezigMetLaden(); }
  const std::vector<u_lok::TLokRij*>& GeefLokRijen() override { return mdi_.LokRijen; }

 protected:
  Tf_mdi& mdi_;
};

class Tf_mdi::TTableauVenster : public u_tableaus::TTableauOmgeving {
 public:
  explicit TTableauVenster(Tf_mdi& Mdi) : mdi_(Mdi) {}
  void VoegMeldingToe(const std::string& Tekst) override { mdi_.VoegMeldingToe(Tekst); }
  // Step 3 of a panel's build: the logical actions that watch it.
  void KoppelTableauActies(u_varrdn::TExternTableau* Tableau) override;
  u_lok::TLokRij* ZoekLokOpAdres(uint16_t Adres) override { return mdi_.ZoekLokOpAdres(Adres); }

 protected:
  Tf_mdi& mdi_;
};

}  // namespace u_f_mdi

#pragma once
// The engine's hand-route services (u_lok::THandrouteDiensten) while the
// program runs: the hand points and manual routes of the live diagram, the
// information beep, starting the locomotive at the end of its route, a
// blinking block shown and the network messages. Installed by Koppel while
// its owner lives; owns no lists.
#include <cstdint>
#include <string>

#include "u_lok_handrijden.h"

namespace u_baanoverzicht { class TBaanoverzicht; }
namespace u_bnvar { class THandPunt; }
namespace u_varfil { struct TFileHand; }

namespace u_handroutes {

// What the hand routes need of the rest of the program.
class THandroutesOmgeving {
 public:
  virtual ~THandroutesOmgeving() = default;
  // The live diagram; null while there is none.
  virtual u_baanoverzicht::TBaanoverzicht* Baanoverzicht() = 0;
  // The hand point with that number in the model; null none.
  virtual u_bnvar::THandPunt* GeefHandpunt(const std::string& Nummer) = 0;
  virtual void Piep() = 0;
  // A hand controller's start of Lok from Start towards Doel.
  virtual void StartLokHandregelaar(u_varfil::TFileHand* Hand, u_lok::TLokRij* Lok, u_varrdn::TBlok* Start,
                                    u_varrdn::TBlok* Doel, bool VerwijderHandregelaar) = 0;
  virtual void ToonKnipperendBlok() = 0;
  virtual void StuurNaarServer(int Code, const std::string& Data) = 0;
};

class THandroutes final : public u_lok::THandrouteDiensten {
 public:
  explicit THandroutes(THandroutesOmgeving& Omgeving) : omgeving_(&Omgeving) {}
  // What the hand routes ask goes to Omgeving from now on.
  void ZetOmgeving(THandroutesOmgeving& Omgeving) { omgeving_ = &Omgeving; }
  ~THandroutes() override { Ontkoppel(); }
  THandroutes(const THandroutes&) = delete;
  THandroutes& operator=(const THandroutes&) = delete;

  // The engine asks these services from now on; Ontkoppel restores its
  // defaults when they are still these.
  void Koppel();
  void Ontkoppel();

  u_f_baov::THandPuntExtra* GeefHandpunt(const std::string& Nummer) override;
  bool IsHandpuntBezet(u_f_baov::THandPuntExtra* Punt) override;
  void ZetHandpuntRoute(u_f_baov::THandPuntExtra* Punt, u_varfil::TFileHatr* Route) override;
  void KiesHandmatigeRoute(u_f_baov::THandPuntExtra* Van, u_f_baov::THandPuntExtra* Naar) override;
  void Piep() override { omgeving_->Piep(); }
  void StartLok(u_lok::TLokRij& Lok, u_varrdn::TBlok* Start, u_varrdn::TBlok* Doel,
                bool VerwijderHandregelaar) override;
  void ToonKnipperendBlok() override { omgeving_->ToonKnipperendBlok(); }
  void StuurNaarServer(int Code, const std::string& Data) override { omgeving_->StuurNaarServer(Code, Data); }

 private:
  THandroutesOmgeving* omgeving_;
};

}  // namespace u_handroutes

#pragma once
// The upkeep of the active-loco list (the model's LokRijen): its priority
// order by train type, the raised-priority list, run records that follow
// their locomotive records or leave running, the active locomotives of train
// types with a fixed loco set, and letting go of cab cars and hand
// controllers that are changed or deleted. The lists are the model's; the
// list keeps the "Stop loc" and "Eind loop" marks of its active locomotives.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "u_lok_rij.h"
namespace u_varfil {
struct TFileHand;
struct TFileLoko;
struct TFileStuu;
struct TFileType;
}  // namespace u_varfil
namespace u_varrdn { class TMdiModel; }

namespace u_lokrijen {

// What the loco list needs of the rest of the program.
class TLokRijenOmgeving {
 public:
  virtual ~TLokRijenOmgeving() = default;
  virtual void SchrijfLog(uint32_t Categorie, const std::string& Tekst) = 0;
  // A full reload of the model is pending: the order is left alone.
  virtual bool IsVolledigHerladen() = 0;
  // The priority window rebuilds its order (a posted message) or refills
  // its raised-priority list.
  virtual void PostVoorrangVolgorde() = 0;
  virtual void MaakVoorrangMelding() = 0;
  // A locomotive leaves running (the program's own step, which ends in
  // TLokRijen::VerwijderActieveLok).
  virtual void VerwijderActieveLok(u_lok::TLokRij* Rij) = 0;
  // A new run record: its row in the loco overview and its variable-route
  // choices.
  virtual void LokOverzichtRegel(u_lok::TLokRij* Rij) = 0;
  virtual void VulTreinroutesLok(u_lok::TLokRij* Rij, bool AlleenLijsten) = 0;
  // The drive window of the locomotive chooses no cab car; false when no
  // drive window shows it.
  virtual bool KiesGeenStuurstand(u_lok::TLokRij* Rij) = 0;
  // Every drive window refills its cab-car choice.
  virtual void VulRijwindowsStuurstands() = 0;
  // Leaving running: no drive window shows it any more; it is told to stop
  // and the station lets go of it (not while the program closes); its row
  // in the loco overview and the detectors' hold on it go.
  virtual void LaatRijwindowsLos(u_lok::TLokRij* Rij) = 0;
  virtual void StopEnGeefLokVrij(u_lok::TLokRij* Rij) = 0;
  virtual void LokOverzichtVerwijder(u_lok::TLokRij* Rij) = 0;
  virtual void WisLokUitBezetmelders(u_lok::TLokRij* Rij) = 0;
};

class TLokRijen {
 public:
  TLokRijen(u_varrdn::TMdiModel& Model, TLokRijenOmgeving& Omgeving) : model_(Model), omgeving_(&Omgeving) {}
  // From now on Omgeving answers (a test that watches what is asked).
  void ZetOmgeving(std::unique_ptr<TLokRijenOmgeving> Omgeving) {
    eigenOmgeving_ = std::move(Omgeving);
    omgeving_ = eigenOmgeving_.get();
  }

  // Orders LokRijen by the train-type order of u_varia::VoorrangTreintype;
  // a given Rij ends behind the others of its type.
  void SorteerLokken(u_lok::TLokRij* Rij);
  // Creates, refreshes or removes the run record of a locomotive record.
  void BijwerkenLokRij(u_varfil::TFileLoko* Record);
  // Rebuilds the active run records of a train type with a fixed loco set.
  void BijwerkenTreintypeLokken(u_varfil::TFileType* Type);
  void ZetVerhoogdeVoorrang(u_lok::TLokRij* Rij, bool Vooraan);
  // The priority window rebuilds its order (a train type or the active
  // locomotives changed).
  void PostVoorrangVolgorde() { omgeving_->PostVoorrangVolgorde(); }
  // Detaches a cab car from every locomotive and every block.
  void OntkoppelStuurstand(u_varfil::TFileStuu* Stuurstand);
  // Detaches a hand controller from every locomotive.
  void OntkoppelHandregelaarOveral(u_varfil::TFileHand* Hand);
  // The cab-car table changed: the locomotives resend their cab-car
  // functions; a cab car no longer in the table is let go.
  void VulStuurstandsRijwindows();
  // Takes a locomotive out of running and frees its run record: its drive
  // windows let go of it, it leaves the layout and every list, and is freed.
  void VerwijderActieveLok(u_lok::TLokRij* Rij);

  // "Stop loc" and "Eind loop" (stop after the last item of a repeating
  // fixed route) of an active loco, by loco id; a loco leaving running loses
  // both. The cycle asks "Stop loc" of every loco.
  bool IsHandmatigeStop(const u_lok::TLokRij* Rij) const { return HeeftMarkering(Rij, kStopLoc); }
  void ZetHandmatigeStop(u_lok::TLokRij* Rij, bool Aan) { ZetMarkering(Rij, kStopLoc, Aan); }
  bool IsStopNaLaatste(const u_lok::TLokRij* Rij) const { return HeeftMarkering(Rij, kEindLoop); }
  void ZetStopNaLaatste(u_lok::TLokRij* Rij, bool Aan) { ZetMarkering(Rij, kEindLoop, Aan); }
  void VergeetLokMarkeringen(u_lok::TLokRij* Rij) {
    if (Rij) lokMarkeringen_.erase(Rij->LokId);
  }

 private:
  static constexpr uint8_t kStopLoc = 1;
  static constexpr uint8_t kEindLoop = 2;
  bool HeeftMarkering(const u_lok::TLokRij* Rij, uint8_t Markering) const {
    if (!Rij) return false;
    const auto it = lokMarkeringen_.find(Rij->LokId);
    return it != lokMarkeringen_.end() && (it->second & Markering);
  }
  void ZetMarkering(const u_lok::TLokRij* Rij, uint8_t Markering, bool Aan);

  u_varrdn::TMdiModel& model_;
  TLokRijenOmgeving* omgeving_;
  std::unique_ptr<TLokRijenOmgeving> eigenOmgeving_;
  std::unordered_map<int32_t, uint8_t> lokMarkeringen_;  // bit 0 "Stop loc", bit 1 "Eind loop"
};

}  // namespace u_lokrijen

#pragma once
// The external panels and start keypads of the layout: they are built with
// the model from the TABL and STRT tables, take the block buttons, keep the
// routes the active panels switch off, and answer what the panels ask of a
// run record through the engine (the part owns those services).
#include <cstdint>
#include <memory>
#include <string>

namespace u_lok { class TLokRij; }
namespace u_varrdn { class TBlok; class TExternTableau; class TMdiModel; class TTableauDiensten; }

namespace u_tableaus {

// What the panels need of the rest of the program.
class TTableauOmgeving {
 public:
  virtual ~TTableauOmgeving() = default;
  virtual void VoegMeldingToe(const std::string& Tekst) = 0;
  // Step 3 of a panel's build: the logical actions that watch it.
  virtual void KoppelTableauActies(u_varrdn::TExternTableau* Tableau) = 0;
  // The active locomotive with that decoder address; null when none.
  virtual u_lok::TLokRij* ZoekLokOpAdres(uint16_t Adres) = 0;
};

class TExterneTableaus {
 public:
  TExterneTableaus(u_varrdn::TMdiModel& Model, TTableauOmgeving& Omgeving);
  // What the panels ask goes to Omgeving from now on.
  void ZetOmgeving(TTableauOmgeving& Omgeving) { omgeving_ = &Omgeving; }
  ~TExterneTableaus();
  TExterneTableaus(const TExterneTableaus&) = delete;
  TExterneTableaus& operator=(const TExterneTableaus&) = delete;

  // The panels of the TABL table into the model's list; a panel that cannot
  // be built is reported and left out. The engine's services go in place first.
  void MaakExterneTableaus();
  void AanmakenExterneTableaus();
  // The start keypads of the STRT table (with the extended functions only):
  // either every record has a sequence number or none has.
  void MaakStartLokken();
  // A block button pressed or released: a panel that holds the block takes
  // it, otherwise the block's own switch follows it.
  void VerwerkTableauKnop(u_varrdn::TBlok* Blok, bool Aan);
  // The routes the active panels switch off, rebuilt when they changed.
  void BijwerkenTableauLokken();
  // The panels' turn in the cycle.
  void ExterneTableausPerCyclus();
  // The blocks' holding questions.
  static bool IsTableauBlokVast(u_varrdn::TExternTableau* Tableau, u_varrdn::TBlok* Blok, u_lok::TLokRij* Lok,
                                int Modus);
  static bool IsTableauActiefBuitenEersteModus(u_varrdn::TExternTableau* Tableau);
  static bool IsTableauAan(u_varrdn::TExternTableau* Tableau);

 private:
  class TDiensten;
  u_varrdn::TMdiModel& model_;
  TTableauOmgeving* omgeving_;
  std::unique_ptr<TDiensten> diensten_;
};

}  // namespace u_tableaus

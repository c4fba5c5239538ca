#pragma once
// What the settings (u_instellingen) ask of the main window: the routines of
// the rest of the program they call (InstBuur), its messages and menus, the
// day statistics' file, the status panels and test timer, and the reload of
// another database. A test derives from it to watch a hook.
#include <cstdint>
#include <string>

#include "u_f_mdi.h"
#include "u_instellingen.h"

namespace u_f_mdi {

class Tf_mdi::TInstellingenOmgeving : public u_instellingen::TInstellingenOmgeving {
 public:
  explicit TInstellingenOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}

  // Each of TInstBuur's routines on the window, its menus and windows, the
  // run state and the station's checks.
  void InstBuur(TInstBuur Wat, int Waarde, const std::string& Tekst) override;
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override;
  void ToonMelding(const std::string& Tekst) override;
  void ZetMenusAan(bool Aan) override;
  void StaCommunicatieToe() override;
  void OpenDagStatistiek(const std::string& Pad) override;
  void ZetStatusTekst(int Paneel, const std::string& Tekst) override;
  void ZetTestTijd(int Ms) override;
  bool IsVolledigHerladen() override;
  void WisVolledigHerladen() override;
  void MaakStartWindow() override;
  void VrijStartWindow() override;
  void ZetInitNaLaden() override;
  bool InitCommPoorten(bool Openen) override;
  void HerlaadGegevens(bool Houden) override;
  void NaHerladen() override;
  void ZetNormaleCursor() override;
  void ZetWeergaveBaanoverzicht() override;
  void ZetWisselInstellingen() override;

 protected:
  Tf_mdi& mdi_;
};

}  // namespace u_f_mdi

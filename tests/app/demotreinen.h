#pragma once
// The demo's trains put on the layout as its shipped run state says.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "berichten.h"
#include "demomaker.h"
#include "u_f_baov.h"
#include "u_f_mdi_centralestappen.h"
#include "u_lok.h"
#include "u_varfilbaan.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"

namespace demo {

// Every train in its block and with its previous block as the demo's run
// state says, in the file's order, its block's detector points occupied.
// Geplaatst gets each run record with its block.
template <class Mdi>
void PlaatsTreinen(Mdi& M, std::vector<std::pair<u_lok::TLokRij*, u_varrdn::TBlok*>>& Geplaatst) {
  u_varfilbaan::OpenSave(2);
  while (u_varfilbaan::LeesLsav()) {
    const u_varfilbaan::TFileLsav r = *u_varfilbaan::RecLsav;
    u_lok::TLokRij* rij = M.ZoekLok(r.LokId);
    ASSERT_NE(rij, nullptr) << r.LokId;
    u_varrdn::TBlok* b = M.ZoekBlok(r.HuidigBlok);
    ASSERT_NE(b, nullptr) << r.HuidigBlok;
    for (int p : Punten(b->Nummer)) M.GeefBezet(p)->ZetBezet(true);
    u_lok::ZetVorigBlok(rij, M.ZoekBlok(r.VorigBlok));
    u_lok::ZetInBlok(rij, b);
    Geplaatst.emplace_back(rij, b);
  }
}

// The opened demo loaded as the program does into a new main window of kind
// Mdi (which makes InitCommPoorten public), every train placed as above, and
// the run switched on without a port: no handshake, a cycle that does not
// sleep, the reports read at once. No train runs yet.
template <class Mdi>
void LaadEnZetAan(std::unique_ptr<Mdi>& M, const platform::BerichtVanger& Vanger,
                  std::vector<std::pair<u_lok::TLokRij*, u_varrdn::TBlok*>>& Geplaatst) {
  u_f_baov::RegistreerBaanoverzicht();
  M = std::make_unique<Mdi>();
  ASSERT_TRUE(M->CentraleHaken().InitCommPoorten(false));
  M->BaanGeladen = true;
  M->Aanmaken_Blokgegevens();
  M->Aanmaken_Locomotieven();
  ASSERT_TRUE(Vanger.berichten.empty()) << Vanger.Teksten();
  ASSERT_NO_FATAL_FAILURE(PlaatsTreinen(*M, Geplaatst));
  M->CommGereed = true;
  M->IsNT = false;
  M->EventsVanaf = 0;
}

}  // namespace demo

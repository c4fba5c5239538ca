#pragma once
// The demo's trains put on the layout as its shipped run state says.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "demomaker.h"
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

}  // namespace demo

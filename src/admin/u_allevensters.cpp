/*
 * Gathers the registration of the program's windows in one routine that only calls the registrar
 * of one window unit after another. Units such as u_beheervensters then hand named openers to the
 * window factory, so a new window unit joins the program by having its call added here.
 */
#include "u_allevensters.h"

#include "u_actievensters.h"
#include "u_beheervensters.h"
#include "u_f_baan.h"
#include "u_f_baov.h"
#include "u_f_blbl.h"
#include "u_f_blok.h"
#include "u_f_inst.h"
#include "u_f_lory.h"
#include "u_f_over.h"
#include "u_f_test.h"
#include "u_lokvensters.h"
#include "u_seinvensters.h"
#include "u_statvensters.h"
#include "u_tabelvensters.h"
#include "u_varfillees.h"

namespace u_allevensters {

void RegistreerAlleVensters() {
  u_f_baov::RegistreerBaanoverzicht();
  u_f_baan::RegistreerBaanontwerp();
  u_f_lory::RegistreerRijwindow();
  u_f_over::RegistreerOverzicht();
  u_f_blbl::RegistreerBlokDialogen();
  u_f_inst::RegistreerInstellingen();
  u_lokvensters::RegistreerLokVensters();
  u_tabelvensters::RegistreerTabelVensters();
  u_f_blok::RegistreerBlokEditor();
  u_seinvensters::RegistreerSeinVensters();
  u_beheervensters::RegistreerBeheerVensters();
  u_varfillees::Registreer();
  u_f_test::RegistreerTestVenster();
  u_statvensters::RegistreerStatistiekVensters();
  u_actievensters::RegistreerActieVensters();
}

}  // namespace u_allevensters

// The main window's answers to the logical actions (u_logica).
#include "u_f_mdi_logica.h"
#include "u_f_mdi_onderdelen.h"

#include <memory>

#include "u_f_mdi_cyclusvenster.h"
#include "u_f_mdi_runwerk.h"
#include "u_lok_diensten.h"
#include "u_lok_rij.h"
#include "u_rijmodus.h"
#include "u_tableaus.h"
#include "u_varfil.h"

namespace u_f_mdi {

const std::vector<u_lok::TLokRij*>& Tf_mdi::TLogicaVenster::GeefLogischeLokken(u_varfil::TFileAclo* Actie) {
  static const std::vector<u_lok::TLokRij*> geen;
  return Actie ? u_lok::GeefBewaakteLokken(Actie->id) : geen;
}

bool Tf_mdi::TLogicaVenster::HeeftRijOpdracht(u_lok::TLokRij* Rij) {
  return Rij && u_lok::LokDiensten().GeefGewensteStap(*Rij) != 0;
}

bool Tf_mdi::TLogicaVenster::IsTableauAan(u_varrdn::TExternTableau* Tableau) {
  return u_tableaus::TExterneTableaus::IsTableauAan(Tableau);
}

bool Tf_mdi::TLogicaVenster::IsRijdend(u_lok::TLokRij* Rij, int Modus) { return mdi_.CyclusVenster().IsRijdend(Rij, Modus); }
// "Stop loc": the active-loco list keeps the marks.
bool Tf_mdi::TLogicaVenster::IsHandmatigeStop(u_lok::TLokRij* Rij) {
  return mdi_.LokRijenDeel().IsHandmatigeStop(Rij);
}
bool Tf_mdi::TLogicaVenster::IsNietRijden() { return mdi_.Rijmodus().IsNietRijden(); }
bool Tf_mdi::TLogicaVenster::IsGeheelAutomatisch() { return mdi_.Rijmodus().IsGeheelAutomatisch(); }
bool Tf_mdi::TLogicaVenster::IsVolgensBestemming() { return mdi_.Rijmodus().IsVolgensBestemming(); }
bool Tf_mdi::TLogicaVenster::IsNoodstop() { return mdi_.IsNoodstop(); }
void Tf_mdi::TLogicaVenster::KiesNietRijden() { mdi_.SoortRijdenClick(mdi_.Rijmodus().RijdenItem(0)); }

const std::vector<::Wissels::TWisselPre*>* Tf_mdi::TLogicaVenster::BaanoverzichtElementen() {
  return mdi_.RunWerk().BaanoverzichtElementen();
}

void Tf_mdi::TLogicaVenster::SchrijfLog(uint32_t Categorie, const std::string& Tekst) {
  mdi_.SchrijfLog(Categorie, Tekst);
}

void Tf_mdi::TLogicaVenster::SchrijfTestLog(const std::string& Tekst) { mdi_.SchrijfTestLog(Tekst); }
void Tf_mdi::TLogicaVenster::ToonMelding(const std::string& Tekst) { mdi_.ToonMelding(Tekst); }

std::unique_ptr<u_logica::TLogicaOmgeving> Tf_mdi::TOnderdelen::MaakLogicaVenster(Tf_mdi& Mdi) {
  return std::make_unique<TLogicaVenster>(Mdi);
}

}  // namespace u_f_mdi

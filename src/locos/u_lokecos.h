#pragma once
// ECoS object ids of hand controllers and cab-control cars. A controller or
// car stored without an object in the station is matched by its address the
// next time the main window's cycle asks for it (Tf_mdi::EcosKoppelen).
#include <cstdint>
#include <string>

namespace u_f_mdi {
class Tf_mdi;
}

namespace u_lokecos {

// Every hand controller of kind 0 and every cab car without an ECoS object
// takes the id of the station's locomotive object on its address (when the
// station knows one) and is written; every controller that drives a
// locomotive is coupled to it again. Nothing without a station.
void KoppelEcosIds(u_f_mdi::Tf_mdi& Mdi);

// The station kind is an ECoS (or a Marklin CS).
bool IsEcos();

// What the station holds of a controller or car before a store: its
// address, 16-character name and format. A new record has address -1 and
// nothing else; an edited one its own values, or those of its object in the
// station when the station knows it.
struct TEcosStand {
  int Adres = -1;
  std::string Naam;
  std::string Formaat;
};
TEcosStand EcosStandVoor(bool Nieuw, int32_t EcosId, uint16_t Adres, const std::string& Omschrijving,
                         const std::string& Formaat);

// After a store: unless the object exists and address, name and format are
// unchanged, the station's object is made or updated. A record without
// object has the main window match ids in a cycle 200 ms on (the station
// needs that long to make it). Formaat "" makes a "DCC28" object;
// FormaatNodig: an object whose format was not known is updated as well.
void EcosNaOpslaan(const TEcosStand& Oud, int32_t EcosId, uint16_t Adres, const std::string& Omschrijving,
                   const std::string& Formaat, bool FormaatNodig);

// A deleted controller or car leaves the connected station.
void EcosVerwijder(int32_t EcosId);

}  // namespace u_lokecos

/*
 * Passes the switching commands of the accessory decoders on to one command-station component, so
 * that the decoders need to know only the abstract interface. The methods hand their arguments to
 * the method of the same name on com_ and return its answer unchanged; IsLoconetModusGereed alone
 * combines two of the component's values. The adapter keeps no state beyond the reference com_, so
 * the component must outlive it.
 */
#include "u_centralekoppeling.h"

namespace u_centralekoppeling {

// ---- Selectrix ----

void TToviKoppeling::SelectrixFunctieDecoder(uint16_t Adres, uint8_t Waarde) {
  com_.SelectrixFunctieDecoder(Adres, Waarde);
}

// The answer comes back through Waarde, which is the caller's own string; there is no result that
// tells success from failure.
void TToviKoppeling::SelFunLees(uint16_t Adres, std::string& Waarde) { com_.SelFunLees(Adres, Waarde); }

// ---- Maerklin / EDiTS ----

bool TToviKoppeling::MarklinWissel(uint16_t Adres, bool Recht) { return com_.MarklinWissel(Adres, Recht); }

// ---- P50X family, LocoNet, Massoth ----

bool TToviKoppeling::IBWissel(uint16_t Adres, bool Stand, bool Aan) { return com_.IBWissel(Adres, Stand, Aan); }

bool TToviKoppeling::GeefWisselVrij() { return com_.GeefWisselVrij(); }

bool TToviKoppeling::LNWissel(uint16_t Adres, bool Richting, bool Aan) { return com_.LNWissel(Adres, Richting, Aan); }

bool TToviKoppeling::MassothWissel(uint16_t Adres, bool Recht, bool Aan) {
  return com_.MassothWissel(Adres, Recht, Aan);
}

// The order matters: outside LocoNet mode the && stops at LNModus and the line is not queried at
// all.
bool TToviKoppeling::IsLoconetModusGereed() {
  // LocoNet mode, and the line lets the transmitter send.
  return com_.LNModus && com_.CheckCTS();
}

// ---- XpressNet ----

void TToviKoppeling::LenzFunctieDecoder(uint16_t Groep, uint8_t Uitgang, bool Recht) {
  com_.LenzFunctieDecoder(Groep, Uitgang, Recht);
}

void TToviKoppeling::LenzGeefWisselVrij() { com_.LenzGeefWisselVrij(); }

// ---- HCCM ----

uint8_t TToviKoppeling::HCCMIOKaart(uint8_t Kaart, uint16_t Serie, int16_t Uitgang, bool Recht,
                                    std::array<uint8_t, 4>& Stand) {
  // Stand goes on by reference, so a change the component makes to the four bytes lands in the
  // caller's array.
  return com_.HCCMIOKaart(Kaart, Serie, Uitgang, Recht, Stand);
}

// As with HCCMIOKaart, the sixteen values of Stand belong to the caller and are passed by
// reference; the adapter keeps no copy between calls.
void TToviKoppeling::HCCMLatchKeuzeKaart(uint8_t Kaart, uint16_t Groep, uint16_t Nummer, bool Recht, bool NuZenden,
                                         std::array<int32_t, 16>& Stand) {
  com_.HCCMLatchKeuzeKaart(Kaart, Groep, Nummer, Recht, NuZenden, Stand);
}

// ---- DINAMO and OM32 ----

void TToviKoppeling::DinMagneet(uint16_t Nummer, bool Recht, uint16_t Duur) { com_.DinMagneet(Nummer, Recht, Duur); }
void TToviKoppeling::DinDigitaleUitgang(uint16_t Uitgang, uint8_t Soort, uint8_t Waarde) {
  com_.DinDigitaleUitgang(Uitgang, Soort, Waarde);
}
void TToviKoppeling::DinSchakelAdres(uint16_t Adres, bool Aan) { com_.DinSchakelAdres(Adres, Aan); }
void TToviKoppeling::DinZetUitgangGroep(uint8_t A, uint8_t B, uint16_t Uitgang) {
  com_.DinZetUitgangGroep(A, B, Uitgang);
}
void TToviKoppeling::ZendOM32(const std::string& Data) { com_.ZendOM32(Data); }
void TToviKoppeling::OM32Opdracht(uint8_t Waarde, uint16_t Module, uint8_t Groep, uint8_t P4, uint16_t P5) {
  com_.OM32Opdracht(Waarde, Module, Groep, P4, P5);
}

// ---- ECoS and SRCP ----

void TToviKoppeling::EcosWissel(uint16_t Adres, bool Groen, uint8_t Stand, uint8_t Soort,
                                const std::string& Achtervoegsel) {
  com_.EcosWissel(Adres, Groen, Stand, Soort, Achtervoegsel);
}
void TToviKoppeling::SRCPWissel(uint16_t Adres, bool Recht, bool Dcc, uint16_t Duur) {
  com_.SRCPWissel(Adres, Recht, Dcc, Duur);
}

}  // namespace u_centralekoppeling

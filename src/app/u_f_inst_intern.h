#pragma once
// What the units of the dialog "Instellingen per database" share among
// themselves: finding a key of the settings reader and reading its variable.
#include <cstdint>
#include <string>

#include "u_instellingen.h"

namespace u_f_inst {

// The key of the settings reader (section and key without regard to case);
// nullptr when the reader does not know it.
const u_instellingen::TInstSleutel* ZoekInstSleutel(const std::string& Sectie, const std::string& Sleutel);
// The variable's value (numbers and Booleans; a text gives 0).
int64_t InstGetal(const u_instellingen::TInstSleutel& Sleutel);
std::string InstTekst(const u_instellingen::TInstSleutel& Sleutel);
void ZetInstGetal(const u_instellingen::TInstSleutel& Sleutel, int64_t Waarde);
// The value a file number gives in the variable (the reader's conversion and width).
int64_t InstNaarVariabele(const u_instellingen::TInstSleutel& Sleutel, int64_t Bestand);

}  // namespace u_f_inst

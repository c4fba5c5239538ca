#pragma once
// Numbering of detectors and decoders per command-station kind, the number
// lists of the digital parts, and the lookups and list fillers over the
// database tables.
#include <cstdint>
#include <string>
#include <vector>

namespace u_prcfil {

// ---- Numbering per command-station kind ----

// A detector number has three forms: the display text that windows show, the
// stored number that records hold and the module number (U_basis::GetBezetNr).
// HSI-88 contacts are stored negative and shown as "H<module>.<contact>".

// Display text to stored number for command-station kind `digsys`. A text that
// is not empty, not "H" with a number and not a number once its dots are
// removed raises std::invalid_argument.
int BezetNaarNummerDigsys(const std::string& tekst, uint8_t digsys);
// The same for the effective kind.
int BezetNaarNummer(const std::string& tekst);

// Stored number to display text for command-station kind `digsys`.
std::string BezetNaarStringDigsys(int nummer, uint8_t digsys);
// The same for the effective kind.
std::string BezetNaarString(int nummer);

// (end of numbering per command-station kind)

// ---- Number lists of the digital parts ----

}  // namespace u_prcfil
#include <array>
class QWidget;
namespace u_prcfil {

// The lists that windows offer instead of free detector and output numbers,
// built from the digital parts (u_varfil::LijstBztm) in list order. None of
// them clears the list it adds to. A missing list shows "<routine> is
// aangeroepen met ongeldige argumenten!" and ends the operation with the
// silent abort (platform::EAbort).

// The display texts of all detector numbers for command-station kind `soort`.
// aantalPerModule 0 takes the kind's default; zonderBusModules leaves out the
// modules on the command station's own bus (s88-style and HSI-88 stay).
void BepaalBezetmeldingsNummers(uint8_t soort, std::vector<std::string>* lijst, uint16_t aantalPerModule,
                                bool zonderBusModules);
// The numbers of the blocks driven by block cards (HCCM 2BK, DINAMO DBA).
void BepaalBlokAansturing(uint8_t soort, std::vector<std::string>* lijst);
// The addresses of the DINAMO switch-input modules, comma-joined; empty on other kinds.
std::string GeefDblNummers();
// The decoder kinds present and allowed: captions, and their indices as
// decimal texts. Moves u_varia::DefFuncType to the first of them when it is
// not among them.
void BepaalFunctieDecTypes(std::vector<std::string>* bijschriften, std::vector<std::string>* indices);

// The output-number lists, one per decoder code, in this order.
enum TUitgangLijst { ulF, ulW, ulWP, ulWM, ulIOK, ulLKK, ulWL, ulDRM, ulDOM, ulDBS, ulSOM, ulWE, ulWO, ulWD, ulWLC, ulWMS };
using TUitgangLijsten = std::array<std::vector<std::string>, 16>;
// Adds the output numbers of every decoder to the list of its code.
void BepaalFunctieUitgangen(TUitgangLijsten& lijsten);
// Refills a combo box with the outputs of a decoder kind (index into
// u_varia::DecoderSoorten; 255 none) and selects the current output; does
// nothing unless the control is a combo box and the kind differs from the
// remembered one, which it then remembers.
void BijwerkenFuncList(QWidget* control, uint8_t soort, int huidig, uint8_t& onthouden,
                       const TUitgangLijsten& lijsten);

// (end of number lists of the digital parts)

// ---- Lookups and list fillers ----

// (end of lookups and list fillers)

}  // namespace u_prcfil

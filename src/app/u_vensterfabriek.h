// The windows of the higher folders (loco data, block and signal editors,
// administration, the designer) are made through this register: each folder
// registers its makers at start-up (src/main.cpp), and the main window asks
// the register when it opens a window by name or a table window by code, or
// when a menu item opens a dialog. Without a maker the main window logs
// "<naam>: aanvullen!" and opens nothing, as it did before.
#pragma once

#include <functional>
#include <string>

#include "wm.h"

namespace u_f_child {
class Tf_child;
}
namespace u_f_childini {
class Tf_childini;
}
namespace u_f_mdi {
class Tf_mdi;
}

namespace u_vensterfabriek {

// Sent to the table window "bttt": show the pair of train type (WParam) and
// block type (LParam).
constexpr int WM_ToonCombinatie = platform::WM_USER + 0x7A;

// Makes the child window of a name part ("loac", "stat", ...) in the main
// window's area; nullptr when it cannot be made.
using TVensterFabriek = std::function<u_f_child::Tf_child*(u_f_mdi::Tf_mdi& Mdi)>;
// Makes the table window of a table code ("loko", "btyp", ...).
using TTabelFabriek = std::function<u_f_childini::Tf_childini*(u_f_mdi::Tf_mdi& Mdi)>;
// Opens a window or dialog that is no table window (the designer, the block
// editor, a wizard, the settings); it runs modal dialogs itself.
using TOpener = std::function<void(u_f_mdi::Tf_mdi& Mdi)>;

void RegistreerWindow(const std::string& Deel, TVensterFabriek Fabriek);
void RegistreerTabelWindow(const std::string& Code, TTabelFabriek Fabriek);
void RegistreerOpener(const std::string& Naam, TOpener Opener);

// The registered maker, or an empty function.
TVensterFabriek ZoekWindow(const std::string& Deel);
TTabelFabriek ZoekTabelWindow(const std::string& Code);
TOpener ZoekOpener(const std::string& Naam);

// Forgets every maker (tests that register their own).
void WisAlles();

// The export the next "prke" opener makes: 0 a spreadsheet, 1 a web page.
// The export buttons set it before they open the dialog.
void ZetExportSoort(int Soort);
int GeefExportSoort();

}  // namespace u_vensterfabriek

// The windows of the higher folders (loco data, block and signal editors,
// administration, the designer) are made through this register: each folder
// registers its makers at start-up (src/main.cpp), and the main window asks
// the register when it opens a window by name or a table window by code, or
// when a menu item opens a dialog. Without a maker the main window logs
// "<naam>: aanvullen!" and opens nothing, as it did before.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "wm.h"

class QWidget;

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
// Sent to every open "f_loac": the logical action with id WParam changed.
constexpr int WM_ToonLogischeActie = platform::WM_USER + 0x7C;
// Sent to every open "f_telu": the counter function with id WParam changed.
constexpr int WM_VerversTeller = platform::WM_USER + 0x7D;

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

// Lets the operator choose block cards of a command-station kind in a modal
// dialog over Ouder, starting from Kaarten ("<same polarity>|<reversed>",
// each comma-separated); true with the choice in Kaarten when the dialog
// ends with OK. The designer registers it; the DINAMO settings use it for
// the speed-measurement cards.
using TBlokkaartKiezer = std::function<bool(QWidget* Ouder, uint8_t Systeem, std::string& Kaarten)>;
void RegistreerBlokkaartKiezer(TBlokkaartKiezer Kiezer);
TBlokkaartKiezer ZoekBlokkaartKiezer();

// Forgets every maker (tests that register their own).
void WisAlles();

// The export the next "prke" opener makes: 0 a spreadsheet, 1 a web page.
// The export buttons set it before they open the dialog.
void ZetExportSoort(int Soort);
int GeefExportSoort();

// Sends Msg with WParam Id at once to every child window of Hoofd whose
// object name is Naam (the result windows may be open more than once).
void MeldKindWindows(QObject* Hoofd, const std::string& Naam, int Msg, intptr_t Id);

// The counter function whose label was clicked in the track overview; the
// counter results window takes it when it becomes active (-1: none).
void ZetGekozenTeller(int32_t Id);
int32_t NeemGekozenTeller();

}  // namespace u_vensterfabriek

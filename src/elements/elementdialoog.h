#pragma once
// Shared pieces of the element property dialogs: the OK / Cancel / Help
// button row, help context numbers on controls, and the decoder-kind combo
// with its parallel list of codes.
#include <QDialog>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;
class QWidget;

namespace Wissels { class TWisselBasis; }

namespace elementdialoog {

// Help context of the standard OK and Cancel buttons.
constexpr int HelpOk = 95010;
constexpr int HelpCancel = 95020;

// Keeps a help context number on a control (the help file is not shown yet).
void ZetHelp(QWidget* w, int context);
int GeefHelp(const QWidget* w);

// Fills the combo with the decoder kinds the element offers (names and
// codes, each CR-separated in the element) and the code list alongside it.
void VulDecoderSoorten(QComboBox* cmb, std::vector<std::string>& codes, const Wissels::TWisselBasis* e);
// Selects the element's decoder kind by its code (no selection when absent).
void KiesDecoderSoort(QComboBox* cmb, const std::vector<std::string>& codes, uint8_t soort);
// The code of the selected kind as a number, 0 without selection.
uint8_t GekozenCode(const QComboBox* cmb, const std::vector<std::string>& codes);

// Splits a CR-separated text.
std::vector<std::string> SplitsCr(const std::string& s);

}  // namespace elementdialoog

#pragma once
// Shared helper routines: item lists inside one text, formatters, the busy
// wait, numbering per command-station kind, folders and the program-wide
// settings file, and the database folder utilities.
//
// An item list is a text whose items are separated by one separator
// character ("," when the separator argument is empty). There is no quoting;
// items may be empty and are numbered from 1.
#include <cstdint>
#include <string>
#include <vector>

class QListWidget;
class QLabel;
class QSpinBox;

namespace U_basis {

// ---- Text lists, fields, wait and formatters ----

}  // namespace U_basis
// (declarations this section needs, kept inside it)
#include <memory>
namespace platform { class TFilenameEdit; }
namespace U_basis {

// Item numbers are bytes: GeefItem and ZetItem reach items 0 to 255 and
// VerwijderItem 0 to 65535; a number outside that range throws
// std::out_of_range (as the range check of a byte argument would). Lists
// longer than 255 items are never cut short: the routines that rebuild a
// list (ZetItem, VerwijderItem, VerwijderItemWaarde) carry every item over.
// A text kept behind a separator is at most 999,999 characters long, the
// last item cut by KnipLaatsteItem at most 9,999.

// Number of items: separators plus one; 0 for the empty text.
int TelItems(const std::string& lijst, const std::string& sep = ",");
// Item n; empty for 0 or past the end.
std::string GeefItem(int n, const std::string& lijst, const std::string& sep = ",");
// Number of the first item equal to waarde (letters A-Z in any case), 0 when
// absent. A separator beginning with "case" compares with regard to letter
// case; the rest of it is the separator. A trailing empty item is never found.
int ZoekItem(const std::string& lijst, const std::string& waarde, const std::string& sep = ",");
// Cuts the first item and its separator off the list and returns it.
std::string KnipEersteItem(std::string& lijst, const std::string& sep = ",");
// The part after the last separator; with knip the list keeps the part before.
std::string KnipLaatsteItem(std::string& lijst, const std::string& sep, bool knip);
// Sets item n, adding empty items when the list is shorter.
void ZetItem(int n, std::string& lijst, const std::string& sep, const std::string& waarde);
// Removes item n; 0 or past the end leaves the items as they are.
void VerwijderItem(std::string& lijst, int n, const std::string& sep = ",");
// Removes every item equal to waarde (letter case ignored); true when changed.
bool VerwijderItemWaarde(std::string& lijst, const std::string& waarde, const std::string& sep = ",");
// Appends waarde unless ZoekItem finds it.
void VoegItemToe(std::string& lijst, const std::string& waarde, const std::string& sep = ",");
// How many items ZoekItem finds equal to waarde; the caller's list is not changed.
int VerwijderItemOveral(std::string lijst, const std::string& waarde, const std::string& sep = ",");
// Whether a log line passes a filter: "*" passes all; otherwise "|"-separated
// terms, "!text" excluding, compared as substrings without regard to case.
bool VoldoetAanFilter(const std::string& filter, const std::string& regel);

// Busy wait: returns as soon as the tick total has passed now + milliseconds,
// processing pending Qt events in each pass when asked. A deadline beyond
// the range of the total throws std::overflow_error.
void Wacht(int milliseconden, bool verwerkBerichten);

// Object lists: frees the first object and drops the first entry until the
// list is empty (an object's destructor may look at the rest of the list).
template <typename T>
void LeegObjectLijst(std::vector<T*>& lijst) {
  while (!lijst.empty()) {
    T* object = lijst.front();
    lijst.erase(lijst.begin());
    delete object;
  }
}
template <typename T>
void LeegObjectLijst(std::vector<std::unique_ptr<T>>& lijst) {
  while (!lijst.empty()) {
    std::unique_ptr<T> object = std::move(lijst.front());
    lijst.erase(lijst.begin());
    object.reset();
  }
}

// Formatters. Argument ranges are those of the stored fields: exponent and
// width 0..255, values of GeefNullenTekst/GeefDatumDeel/GeefTijdDeel and n of
// KortTekstIn 0..65535; outside them std::out_of_range is thrown.

// grondtal to the power exponent; 1 for exponent 0; overflow throws
// std::overflow_error.
int BerekenMacht(int grondtal, int exponent);
// "0000" before the decimal text, the last 'breedte' characters kept: 7/3 is
// "007", 5/6 is "00005".
std::string GeefNullenTekst(int waarde, int breedte);
// The same; with width 4 a value below 100 is a two-digit year (80-99 ->
// 19xx, 0-79 -> 20xx).
std::string GeefDatumDeel(int waarde, int breedte);
std::string GeefTijdDeel(int waarde, int breedte);
// Today as YYYYMMDD; the time of day as HHMM.
std::string GeefDatumTekst();
std::string GeefTijdTekst();
// "H:MM:SS"; a value below 0 or above 2147483647 counts as 0. Hours are
// shown in full (no 16-bit wrap).
std::string GeefUurMinSec(double seconden);
// Duration text: prefix + "1:02:05 min" / "1:15 min" / "45 sec" (with
// u_varia::ToonSec 1). Empty below 1 second, except 0 seconds with flag bit 0
// (1). Flag bit 1 (2) leaves the unit word out. Hours are shown in full (no
// 8-bit wrap).
std::string GeefDuurTekst(const std::string& prefix, int seconden, int vlaggen);
// "%*.*f", trimmed, zeros in front up to breedte + decimalen + 1 characters
// (at most 16). The decimal separator is that of the default QLocale.
std::string FormatteerGetal(int breedte, int decimalen, double waarde);
// The first n characters when the text is longer, else the text.
std::string KortTekstIn(const std::string& tekst, int n);
// "Ja" / "Nee".
std::string GeefJaNee(bool ja);
// Name of u_varia::VoorrangType: "Willekeurig", "Volgens lijst",
// "Minste afstand", "Minste tijd", else "Onbekend".
std::string GeefRouteKeuzeTekst();

// Control routines.

// Summary of the ticked items of a check list (items with a check state):
// the label's tooltip gets their captions, one a line, the 16th replaced by
// "..."; its text colour is the window-text colour when normaleKleur is set
// or nothing is ticked, else blue. True when nothing is ticked; without a
// list the result is normaleKleur and the label is left alone.
bool ZetLabelAangevinkt(QListWidget* lijst, bool normaleKleur, QLabel* label);
// The spin box's input length: the number of digits of its maximum.
void ZetMaxLengte(QSpinBox* spin);
// Selects the filter pair whose masks hold "*" + the lowered extension of the
// edit's file name (case ignored); 0 when none does.
void ZetFilterIndex(platform::TFilenameEdit* edit);

// (end of text lists, fields, wait and formatters)

// ---- Numbering per command-station kind ----

// (end of numbering per command-station kind)

// ---- Folders, program-wide settings and versions ----

// (end of folders, program-wide settings and versions)

// ---- Database folder utilities, info texts and system queries ----

// (end of database folder utilities, info texts and system queries)

}  // namespace U_basis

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

void Wacht(int milliseconden, bool verwerkBerichten);

int BerekenMacht(int grondtal, int exponent);
std::string GeefNullenTekst(int waarde, int breedte);
std::string GeefDatumDeel(int waarde, int breedte);
std::string GeefTijdDeel(int waarde, int breedte);
std::string GeefDatumTekst();
std::string GeefTijdTekst();
std::string GeefUurMinSec(double seconden);
std::string GeefDuurTekst(const std::string& prefix, int seconden, int vlaggen);
std::string FormatteerGetal(int breedte, int decimalen, double waarde);
std::string KortTekstIn(const std::string& tekst, int n);
std::string GeefJaNee(bool ja);
std::string GeefRouteKeuzeTekst();

// (end of text lists, fields, wait and formatters)

// ---- Numbering per command-station kind ----

// (end of numbering per command-station kind)

// ---- Folders, program-wide settings and versions ----

// (end of folders, program-wide settings and versions)

// ---- Database folder utilities, info texts and system queries ----

// (end of database folder utilities, info texts and system queries)

}  // namespace U_basis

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

int TelItems(const std::string& lijst, const std::string& sep = ",");
std::string GeefItem(int n, const std::string& lijst, const std::string& sep = ",");
// A separator beginning with "case" compares with regard to letter case.
int ZoekItem(const std::string& lijst, const std::string& waarde, const std::string& sep = ",");
std::string KnipEersteItem(std::string& lijst, const std::string& sep = ",");
std::string KnipLaatsteItem(std::string& lijst, const std::string& sep, bool knip);
void ZetItem(int n, std::string& lijst, const std::string& sep, const std::string& waarde);
void VerwijderItem(std::string& lijst, int n, const std::string& sep = ",");
bool VerwijderItemWaarde(std::string& lijst, const std::string& waarde, const std::string& sep = ",");
void VoegItemToe(std::string& lijst, const std::string& waarde, const std::string& sep = ",");
int VerwijderItemOveral(std::string lijst, const std::string& waarde, const std::string& sep = ",");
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

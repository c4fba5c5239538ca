#pragma once
// Folders of the program, and finding files in a database folder without
// regard to letter case (databases are copied in from other PCs, where
// "Baan.dba" and "baan.dba" are one file). Folder texts end in '/'.
#include <string>

namespace platform {

// The folder of the program file, ending in '/'. Tests may set it.
std::string ProgrammaMap();
void ZetProgrammaMap(const std::string& map);

// The name of the program file, without folder ("zorvalen").
std::string ProgrammaNaam();

// The per-user application data folder of this platform, ending in '/'.
// Tests may set it; an empty text returns to the platform's folder.
std::string GebruikersDataMap();
void ZetGebruikersDataMap(const std::string& map);

// Adds a '/' when the text does not end in one (an empty text stays empty).
std::string MetSlash(const std::string& map);

// The path of an existing entry of the folder whose name equals naam without
// regard to letter case; when there is none, map + naam as given, so that a
// new file gets the name as the program spells it. An exact match wins.
std::string ZoekInMap(const std::string& map, const std::string& naam);

// The same, for a relative path of several components ("locdb/lf12.dba").
std::string ZoekPad(const std::string& map, const std::string& relatief);

bool BestaatBestand(const std::string& pad);
bool BestaatMap(const std::string& pad);

}  // namespace platform

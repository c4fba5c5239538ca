#pragma once
// Export of tables as a web page: one HTML file with one or more tables under
// a fixed style sheet. Pages go into the per-user folder of the program
// (HtmlMap) and are remembered, so that they can be deleted when the program
// ends. Texts are escaped and written as UTF-8.
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace U_exporthtml {

// The styles a cell may carry. Only these fixed texts ever reach the page.
// Breed: a wide cell that wraps, at most 400 pixels.
enum class TCelStijl { Geen, Vet, Cursief, Rechts, Rood, Groen, Grijs, Breed };
const char* GeefStijlTekst(TCelStijl stijl);

// The last Lengte characters of the number (0..65535) with "000" in front.
void GeefVolgnummer(int Nummer, unsigned char Lengte, std::string& Tekst);

// The folder the pages are written to: "html/" in the per-user data folder,
// created (readable by the user only) when missing.
std::string HtmlMap();

// Creates the next page file and writes the page head. Basis empty gives
// "zorvalen.html"; otherwise Basis + "_" + four digits + ".html", the first
// number that does not exist (after 999 that name is overwritten).
// Kop: heading of the first table (Windows-1252), none when empty.
// Throws std::runtime_error when the file cannot be made.
void OpenHtmlBestand(const std::string& Basis, const std::string& Kop);
// The same in the folder Map (empty: HtmlMap()).
void OpenHtmlBestand(const std::string& Map, const std::string& Basis, const std::string& Kop);
void SchrijfCel(bool IsData, const std::string& Tekst, TCelStijl Stijl = TCelStijl::Geen);
// A cell spanning Kolommen columns (1 or less: an ordinary cell).
void SchrijfCel(bool IsData, const std::string& Tekst, TCelStijl Stijl, int Kolommen);
void StartRij();
void StartTabel(const std::string& Kop);
// Ends the page and puts the file in place. Throws std::runtime_error when the
// file could not be written.
void SluitHtmlBestand();

// Full path of the last page opened, and of every page written in this run.
const std::string& LaatsteBestand();
const std::vector<std::string>& GeschrevenBestanden();

// Opens the last page in the system's browser.
void ToonHtmlBestand(QWidget* Venster);
// Test seam: replaces the browser call (empty: the system's browser).
void ZetToonFunctie(std::function<void(const std::string&)> toon);

// Deletes every page of the list and empties it; ViaShell moves them to the
// trash instead.
void VerwijderHtmlBestanden(bool ViaShell);

}  // namespace U_exporthtml

/*
 * Writes an HTML page line by line into the one file held in g_bestand, so only one page can be
 * under construction at a time. OpenHtmlBestand picks a name, writes the head and leaves a table
 * row open; SchrijfCel then adds cells to that row, while StartRij and StartTabel first close what
 * is open. SluitHtmlBestand ends the markup and confirms the file. All output passes through
 * Regel, which throws when no page is open, so a call out of order fails at once.
 */
#include "U_exporthtml.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <memory>
#include <stdexcept>

#include "ansi.h"
#include "mappen.h"
#include "veilig.h"

namespace U_exporthtml {
namespace {

// Set from a successful open until SluitHtmlBestand or a failed write; null means that Regel
// refuses to write.
std::unique_ptr<platform::VeiligBestand> g_bestand;
std::string g_laatste;
// The same path can be listed twice, because a page without a Basis has a fixed name.
std::vector<std::string> g_bestanden;
std::function<void(const std::string&)> g_toon;

void Regel(const std::string& tekst) {
  if (!g_bestand) throw std::runtime_error("Er is geen HTML-bestand geopend");
  if (!g_bestand->Schrijf(tekst + "\r\n")) {
    // The error text is copied first, because the reset destroys the object that reports it.
    std::string fout = g_bestand->Fout();
    g_bestand.reset();
    throw std::runtime_error(fout);
  }
}

// Windows-1252 text to UTF-8 with the characters that mean something in HTML
// escaped.
std::string Escape(const std::string& ansi) {
  QString t = platform::NaarQString(ansi).toHtmlEscaped();
  // toHtmlEscaped leaves the single quote alone. It is replaced after the escaping, since
  // otherwise the ampersand of the entity would itself be escaped.
  t.replace(QLatin1Char('\''), QLatin1String("&#39;"));
  return t.toUtf8().toStdString();
}

void Kop(const std::string& kop) {
  if (!kop.empty()) Regel("<h1>" + Escape(kop) + "</h1>");
}

}  // namespace

const char* GeefStijlTekst(TCelStijl stijl) {
  switch (stijl) {
    case TCelStijl::Geen: return "";
    case TCelStijl::Vet: return "font-weight:bold";
    case TCelStijl::Cursief: return "font-style:italic";
    case TCelStijl::Rechts: return "text-align:right";
    case TCelStijl::Rood: return "color:red";
    case TCelStijl::Groen: return "color:green";
    case TCelStijl::Grijs: return "color:gray";
    case TCelStijl::Breed: return "max-width:400px;white-space:normal";
  }
  return "";
}

void GeefVolgnummer(int Nummer, unsigned char Lengte, std::string& Tekst) {
  // With Lengte 4, number 12 becomes "00012" and then "0012". Lengte 6 returns "00012" as it is:
  // there are never more than three extra zeros.
  std::string s = "000" + std::to_string(static_cast<uint16_t>(Nummer));
  Tekst = Lengte >= s.size() ? s : s.substr(s.size() - Lengte);
}

std::string HtmlMap() {
  std::string map = platform::GebruikersDataMap() + "html/";
  if (!platform::BestaatMap(map)) QDir().mkpath(QString::fromStdString(map));
  // Applied on every call, so a folder that already existed gets the same rights. The execute
  // right is what lets the owner enter a folder on Unix systems.
  QFile::setPermissions(QString::fromStdString(map),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return map;
}

void OpenHtmlBestand(const std::string& Basis, const std::string& Kop_) { OpenHtmlBestand("", Basis, Kop_); }

void OpenHtmlBestand(const std::string& Map, const std::string& Basis, const std::string& Kop_) {
  // A page still open is dropped here without being confirmed.
  g_bestand.reset();
  std::string map = Map.empty() ? HtmlMap() : platform::MetSlash(Map);
  std::string naam;
  if (Basis.empty()) {
    naam = map + "zorvalen.html";
  } else {
    std::string nr;
    // If Basis_0001.html and Basis_0002.html exist, the loop stops at Basis_0003.html. When all
    // are taken it runs out with naam still holding number 0999.
    for (int n = 1; n <= 999; ++n) {
      GeefVolgnummer(n, 4, nr);
      naam = map + Basis + "_" + nr + ".html";
      if (!platform::BestaatBestand(naam)) break;
    }
  }
  g_laatste = naam;
  // Listed before the file is opened, so the list may name a page that never came to exist; the
  // deletion skips those.
  g_bestanden.push_back(naam);
  g_bestand = std::make_unique<platform::VeiligBestand>(naam, naam + ".new");
  if (!g_bestand->Open()) {
    std::string fout = g_bestand->Fout();
    g_bestand.reset();
    throw std::runtime_error(fout);
  }
  static const char* const kop[] = {
      "<!DOCTYPE html>",
      "<html>",
      "<head>",
      "<meta charset=\"utf-8\">",
      "<style>",
      "#t01 {",
      "    font-family: \"Trebuchet MS\", Arial, Helvetica, sans-serif;",
      "    border-collapse: collapse;",
      "}",
      "",
      "#t01 td, #t01 th, #t01 tr {",
      "    border: 1px solid #ddd;",
      "    text-align: left;",
      "    padding: 8px;",
      "    vertical-align: text-top;",
      "    white-space: nowrap;",
      "}",
      "",
      "#t01 tr:nth-child(even){background-color: #f2f2f2}",
      "",
      "#t01 tr:hover {background-color: #ddd;}",
      "",
      "#t01 th {",
      "    padding-top: 12px;",
      "    padding-bottom: 12px;",
      "    background-color: #4CAF50;",
      "    color: white;",
      "    white-space: normal;",
      "}",
      "</style>",
      "</head>",
      "<body style=\"background-color:lightyellow;\">"};
  for (const char* r : kop) Regel(r);
  Kop(Kop_);
  Regel("<table id=\"t01\">");
  // The first row is already open here, so cells can follow without StartRij.
  Regel("<tr>");
}

void SchrijfCel(bool IsData, const std::string& Tekst, TCelStijl Stijl) {
  std::string tekst;
  size_t begin = 0;
  while (true) {
    size_t lf = Tekst.find('\n', begin);
    // Each line is escaped before the break tag is added, so the tag stays markup: "a", a line
    // feed and "b<c" become "a<br>b&lt;c".
    tekst += Escape(Tekst.substr(begin, lf == std::string::npos ? std::string::npos : lf - begin));
    if (lf == std::string::npos) break;
    tekst += "<br>";
    begin = lf + 1;
  }
  std::string stijl = GeefStijlTekst(Stijl);
  if (!stijl.empty()) stijl = " style=\"" + stijl + "\"";
  const char* cel = IsData ? "td" : "th";
  Regel(std::string("  <") + cel + stijl + ">" + tekst + "</" + cel + ">");
}

void SchrijfCel(bool IsData, const std::string& Tekst, TCelStijl Stijl, int Kolommen) {
  if (Kolommen <= 1) {
    SchrijfCel(IsData, Tekst, Stijl);
    return;
  }
  std::string tekst;
  size_t begin = 0;
  while (true) {
    size_t lf = Tekst.find('\n', begin);
    tekst += Escape(Tekst.substr(begin, lf == std::string::npos ? std::string::npos : lf - begin));
    if (lf == std::string::npos) break;
    tekst += "<br>";
    begin = lf + 1;
  }
  std::string stijl = GeefStijlTekst(Stijl);
  if (!stijl.empty()) stijl = " style=\"" + stijl + "\"";
  const char* cel = IsData ? "td" : "th";
  Regel(std::string("  <") + cel + " colspan=\"" + std::to_string(Kolommen) + "\"" + stijl + ">" + tekst + "</" +
        cel + ">");
}

void StartRij() {
  // Called straight after OpenHtmlBestand or StartTabel, this leaves an empty row above the new
  // one.
  Regel("</tr>");
  Regel("<tr>");
}

void StartTabel(const std::string& Kop_) {
  Regel("</tr>");
  Regel("</table>");
  Regel("<br>");
  Kop(Kop_);
  Regel("<table id=\"t01\">");
  Regel("<tr>");
}

void SluitHtmlBestand() {
  Regel("</tr>");
  Regel("</table>");
  Regel("</body>");
  Regel("</html>");
  // The file leaves g_bestand before it is confirmed, so the page counts as closed even on
  // failure, while b keeps the object alive for its error text. It cannot be null: the Regel calls
  // above would have thrown.
  std::unique_ptr<platform::VeiligBestand> b = std::move(g_bestand);
  if (!b->Bevestig()) throw std::runtime_error(b->Fout());
}

const std::string& LaatsteBestand() { return g_laatste; }
const std::vector<std::string>& GeschrevenBestanden() { return g_bestanden; }

void ZetToonFunctie(std::function<void(const std::string&)> toon) { g_toon = std::move(toon); }

void ToonHtmlBestand(QWidget*) {
  if (g_laatste.empty()) return;
  if (g_toon) {
    g_toon(g_laatste);
    return;
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(g_laatste)));
}

void VerwijderHtmlBestanden(bool ViaShell) {
  for (const std::string& pad : g_bestanden) {
    QString p = QString::fromStdString(pad);
    if (!QFile::exists(p)) continue;
    // A page that cannot be moved to the trash is deleted outright.
    if (!ViaShell || !QFile::moveToTrash(p)) QFile::remove(p);
  }
  g_bestanden.clear();
}

}  // namespace U_exporthtml

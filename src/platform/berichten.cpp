/*
 * Routes a message to a BerichtVanger, to stderr or to a dialog, and turns the outcome into an mr
 * answer. Bericht tries them in that order: a catcher wins, stderr serves when no window can be
 * shown, and a QMessageBox comes last. LogRegel shares the catcher but has no dialog. The catcher
 * is one global pointer without a lock.
 */
#include "berichten.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

#include "ansi.h"
#include "knopteksten.h"

namespace platform {
namespace {
BerichtVanger* g_vanger = nullptr;

// The order of the tests decides: mbYesNoCancel gives mrYes, mbOKCancel gives mrOk, and a set with
// none of the tested buttons gives mrCancel.
int StandaardAntwoord(unsigned knoppen) {
  if (knoppen & mbYes) return mrYes;
  if (knoppen & mbOK) return mrOk;
  if (knoppen & mbAll) return mrAll;
  if (knoppen & mbRetry) return mrRetry;
  if (knoppen & mbNo) return mrNo;
  return mrCancel;
}

bool HeeftVensters() {
  // The cast is null without an application object or with a plain QCoreApplication, and then the
  // platform name is not asked for.
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr &&
         QGuiApplication::platformName() != "offscreen" &&
         QGuiApplication::platformName() != "minimal";
}
}  // namespace

// Catchers nest as a stack: the destructor brings back the one remembered here, so destroy them in
// reverse order of construction.
BerichtVanger::BerichtVanger() : vorige_(g_vanger) { g_vanger = this; }
BerichtVanger::~BerichtVanger() { g_vanger = vorige_; }

std::string BerichtVanger::Teksten() const {
  std::string uit;
  for (const auto& b : berichten) {
    if (!uit.empty()) uit += '\n';
    uit += b.tekst;
  }
  return uit;
}

bool BerichtVanger::Bevat(const std::string& deel) const {
  for (const auto& b : berichten)
    if (b.tekst.find(deel) != std::string::npos) return true;
  return false;
}

std::string KnopTekst(unsigned Knop) {
  switch (Knop) {
    case mbYes: return "&Ja";
    case mbNo: return "&Nee";
    case mbOK: return "OK";
    case mbCancel: return "Annuleren";
    case mbAbort: return "&Afbreken";
    case mbRetry: return "&Opnieuw";
    case mbIgnore: return "&Negeer";
    case mbAll: return "&Alles";
    default: return {};
  }
}

int Bericht(const std::string& tekst, BerichtSoort soort, unsigned knoppen, int helpContext) {
  if (g_vanger) {
    g_vanger->berichten.push_back({tekst, soort, knoppen});
    if (!g_vanger->antwoorden.empty()) {
      // Scripted answers are used up from the front and returned as they are, not compared with
      // knoppen.
      int a = g_vanger->antwoorden.front();
      g_vanger->antwoorden.pop_front();
      return a;
    }
    return StandaardAntwoord(knoppen);
  }
  if (!HeeftVensters()) {
    std::fprintf(stderr, "%s\n", NaarQString(tekst).toLocal8Bit().constData());
    return StandaardAntwoord(knoppen);
  }
  QMessageBox box;
  box.setWindowTitle(QStringLiteral("Zorvalen"));
  box.setText(NaarQString(tekst));
  switch (soort) {
    case BerichtSoort::Informatie: box.setIcon(QMessageBox::Information); break;
    case BerichtSoort::Waarschuwing: box.setIcon(QMessageBox::Warning); break;
    case BerichtSoort::Fout: box.setIcon(QMessageBox::Critical); break;
    case BerichtSoort::Bevestiging: box.setIcon(QMessageBox::Question); break;
  }
  struct Paar { unsigned knop; QMessageBox::StandardButton qt; int antwoord; };
  const Paar paren[] = {
      {mbYes, QMessageBox::Yes, mrYes},          {mbNo, QMessageBox::No, mrNo},
      {mbOK, QMessageBox::Ok, mrOk},             {mbCancel, QMessageBox::Cancel, mrCancel},
      {mbAbort, QMessageBox::Abort, mrAbort},    {mbRetry, QMessageBox::Retry, mrRetry},
      {mbIgnore, QMessageBox::Ignore, mrIgnore}, {mbAll, QMessageBox::YesToAll, mrAll}};
  for (const Paar& p : paren)
    if (knoppen & p.knop) box.addButton(p.qt)->setText(NaarQString(KnopTekst(p.knop)));
  int gekozen = box.exec();
  // exec returns the standard button pressed, which the table maps back; a value outside the table
  // counts as mrCancel.
  for (const Paar& p : paren)
    if (gekozen == p.qt) return p.antwoord;
  return mrCancel;
}

void ToonMelding(const std::string& tekst) { Bericht(tekst, BerichtSoort::Informatie, mbOK); }

void LogRegel(const std::string& tekst) {
  if (g_vanger) {
    g_vanger->logregels.push_back(tekst);
    return;
  }
  std::fprintf(stderr, "%s\n", NaarQString(tekst).toLocal8Bit().constData());
}

}  // namespace platform

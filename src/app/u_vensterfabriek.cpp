/*
 * Holds the callables that make windows and open dialogs, keyed by name, and finds them again by
 * that name. Registering writes into one shared register and a lookup hands out a copy, so a maker
 * must be registered before the lookup that needs it. Beside the register stand two plain integers
 * that one part of the program leaves for another, and a function that sends a message to the open
 * child windows with a given object name.
 */
#include "u_vensterfabriek.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <map>

#include "u_f_child.h"

namespace u_vensterfabriek {

namespace {

struct TRegister {
  std::map<std::string, TVensterFabriek> vensters;
  std::map<std::string, TTabelFabriek> tabellen;
  std::map<std::string, TOpener> openers;
  TBlokkaartKiezer blokkaartKiezer;
};

// A local static is built at the first call, so registering works even from another file's static
// initialiser.
TRegister& Register() {
  static TRegister r;
  return r;
}

// Uses find, not operator[], so asking for an unknown name adds no empty entry; the caller gets an
// empty function and must test it before calling.
template <class Kaart>
typename Kaart::mapped_type Zoek(const Kaart& kaart, const std::string& naam) {
  auto it = kaart.find(naam);
  return it == kaart.end() ? typename Kaart::mapped_type{} : it->second;
}

}  // namespace

// A second registration under the same name replaces the first.
void RegistreerWindow(const std::string& Deel, TVensterFabriek Fabriek) { Register().vensters[Deel] = std::move(Fabriek); }
void RegistreerTabelWindow(const std::string& Code, TTabelFabriek Fabriek) {
  Register().tabellen[Code] = std::move(Fabriek);
}
void RegistreerOpener(const std::string& Naam, TOpener Opener) { Register().openers[Naam] = std::move(Opener); }

TVensterFabriek ZoekWindow(const std::string& Deel) { return Zoek(Register().vensters, Deel); }
TTabelFabriek ZoekTabelWindow(const std::string& Code) { return Zoek(Register().tabellen, Code); }
TOpener ZoekOpener(const std::string& Naam) { return Zoek(Register().openers, Naam); }

void RegistreerBlokkaartKiezer(TBlokkaartKiezer Kiezer) { Register().blokkaartKiezer = std::move(Kiezer); }
TBlokkaartKiezer ZoekBlokkaartKiezer() { return Register().blokkaartKiezer; }

// The block card chooser goes too; the export kind and the chosen counter lie outside the register
// and keep their values.
void WisAlles() { Register() = TRegister{}; }

namespace {
int& ExportSoortWaarde() {
  static int soort = 0;
  return soort;
}
}  // namespace

void ZetExportSoort(int Soort) { ExportSoortWaarde() = Soort; }
int GeefExportSoort() { return ExportSoortWaarde(); }

void MeldKindWindows(QObject* Hoofd, const std::string& Naam, int Msg, intptr_t Id) {
  const QString naam = QString::fromStdString(Naam);
  // Only the area's windows and the floating ones are looked at: the main
  // window's whole tree (the layout view's elements) is far larger. A window
  // may close itself while told: collect first, then send to those still there.
  QList<QPointer<u_f_child::Tf_child>> vensters;
  // The cast gives null for a null widget or another type. The contains test keeps a window that
  // both searches find from getting the message twice.
  auto neem = [&](QWidget* w) {
    auto* kind = qobject_cast<u_f_child::Tf_child*>(w);
    if (kind && kind->objectName() == naam && !vensters.contains(kind)) vensters.push_back(kind);
  };
  if (auto* hoofd = qobject_cast<QMainWindow*>(Hoofd))
    if (auto* area = qobject_cast<QMdiArea*>(hoofd->centralWidget()))
      for (QMdiSubWindow* sub : area->subWindowList()) neem(sub->widget());
  for (QWidget* w : QApplication::topLevelWidgets()) neem(w);
  for (const auto& v : vensters)
    if (v) platform::SendMessage(v.data(), Msg, Id);
}

namespace {
int32_t gekozenTeller = -1;
}

void ZetGekozenTeller(int32_t Id) { gekozenTeller = Id; }
// Taking empties the slot: a second call gives -1 until ZetGekozenTeller is called again.
int32_t NeemGekozenTeller() {
  const int32_t id = gekozenTeller;
  gekozenTeller = -1;
  return id;
}

}  // namespace u_vensterfabriek

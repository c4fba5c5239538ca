#include "u_vensterfabriek.h"

#include <map>

namespace u_vensterfabriek {

namespace {

struct TRegister {
  std::map<std::string, TVensterFabriek> vensters;
  std::map<std::string, TTabelFabriek> tabellen;
  std::map<std::string, TOpener> openers;
};

TRegister& Register() {
  static TRegister r;
  return r;
}

template <class Kaart>
typename Kaart::mapped_type Zoek(const Kaart& kaart, const std::string& naam) {
  auto it = kaart.find(naam);
  return it == kaart.end() ? typename Kaart::mapped_type{} : it->second;
}

}  // namespace

void RegistreerWindow(const std::string& Deel, TVensterFabriek Fabriek) { Register().vensters[Deel] = std::move(Fabriek); }
void RegistreerTabelWindow(const std::string& Code, TTabelFabriek Fabriek) {
  Register().tabellen[Code] = std::move(Fabriek);
}
void RegistreerOpener(const std::string& Naam, TOpener Opener) { Register().openers[Naam] = std::move(Opener); }

TVensterFabriek ZoekWindow(const std::string& Deel) { return Zoek(Register().vensters, Deel); }
TTabelFabriek ZoekTabelWindow(const std::string& Code) { return Zoek(Register().tabellen, Code); }
TOpener ZoekOpener(const std::string& Naam) { return Zoek(Register().openers, Naam); }

void WisAlles() { Register() = TRegister{}; }

namespace {
int& ExportSoortWaarde() {
  static int soort = 0;
  return soort;
}
}  // namespace

void ZetExportSoort(int Soort) { ExportSoortWaarde() = Soort; }
int GeefExportSoort() { return ExportSoortWaarde(); }

}  // namespace u_vensterfabriek

// The checks of the text properties dialog, in their order.
#include <gtest/gtest.h>

#include "u_f_baan.h"

namespace {

using u_f_baan::ControleerTekstInvoer;
using u_f_baan::TTekstInvoer;

TEST(OntwerpTekst, ControlesVanHetEigenschappenVenster) {
  auto invoer = [](std::string t, uint8_t code, auto&& aanpassen) {
    TTekstInvoer i;
    i.Tekst = std::move(t);
    i.Code = code;
    i.BlokGekozen = i.TelfGekozen = i.OpstGekozen = i.AcloGekozen = true;
    aanpassen(i);
    return i;
  };
  auto niets = [](TTekstInvoer&) {};
  struct Geval {
    const char* naam;
    TTekstInvoer invoer;
    const char* begin;  // "" when accepted
  };
  const Geval gevallen[] = {
      {"achtergrond en 45 graden", invoer("Tekst", 0, [](TTekstInvoer& i) { i.Achtergrond = true; i.Hoek = 45; }),
       "Ongeldige waarde als hoek"},
      {"45 graden zonder achtergrond", invoer("Tekst", 0, [](TTekstInvoer& i) { i.Hoek = 45; }), ""},
      {"lege tekst", invoer("  ", 0, niets), "Er is geen tekst ingevuld!"},
      {"blok zonder keuze", invoer("Blok", 1, [](TTekstInvoer& i) { i.BlokGekozen = false; }),
       "Er is nog geen blok geselecteerd!"},
      {"telfunctie zonder @", invoer("Teller", 2, niets), "Er moet 1 @"},
      {"telfunctie met twee @", invoer("@ en @", 2, niets), "Er moet 1 @"},
      {"telfunctie met een @", invoer("Teller @", 2, niets), ""},
      {"logische actie eindigt op |", invoer("@|Ja|", 12, niets), "Er is geen tekst opgegeven achter |."},
      {"logische actie met een alternatief", invoer("@|Ja", 12, niets), ""},
      {"blokgroep zonder tweede deel", invoer("Wacht @|", 3, niets), "Er is geen tekst opgegeven achter |."},
      {"locomotiefkenmerk zonder @", invoer("Blok 3", 1, [](TTekstInvoer& i) { i.BlokText = 1; }), ""},
      {"wachttijd zonder @", invoer("Blok 3", 1, [](TTekstInvoer& i) { i.BlokText = 4; }), "Er moet 1 @"},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const std::string m = ControleerTekstInvoer(g.invoer);
    if (*g.begin == '\0')
      EXPECT_EQ(m, "");
    else
      EXPECT_EQ(m.rfind(g.begin, 0), 0u) << m;
  }
}

}  // namespace

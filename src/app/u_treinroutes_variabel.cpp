// Variable train routes: the rules sorted into the route choices of the
// windows and the id lists the engine applies, the expansion of block lists
// with alternatives, and the occupancy-point information of a block.
#include "u_treinroutes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "U_basis.h"
#include "ansi.h"
#include "u_lok.h"
#include "u_lok_diensten.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"

namespace u_treinroutes {

using u_varrdn::TBezet;
using u_varrdn::TBlok;

namespace {

void TrouteVoegIdToe(std::string& Lijst, int32_t Id) {
  if (!Lijst.empty()) Lijst += ',';
  Lijst += std::to_string(Id);
}

// A whole number that fills the text, or 0.
int TrouteGetal(const std::string& Tekst) {
  try {
    return platform::StriktGetal(Tekst);
  } catch (const std::exception&) {
    return 0;
  }
}

// A point by user number without reporting an unknown one.
TBezet* TrouteStillePunt(const u_varrdn::TMdiModel& Model, int Nummer) {
  // 0 is also what TrouteGetal returns for unreadable text, so such an entry ends here without a
  // lookup.
  if (Nummer == 0 || Nummer == -1) return nullptr;
  TBezet* p = Model.BezetVanNummer(Nummer);
  return p && p->Module ? p : nullptr;
}

}  // namespace

// ---- Variable train routes ----

void TTreinroutes::VulTreinroutes(u_lok::TLokRij* Rij, bool AlleenLijsten) {
  // Starts again at the minimum of 5 and is raised below to the longest group found, also when
  // only the lists are asked for. Groups of 3 and 7 items give 7; a group of 300 gives 255, the
  // most the uint8_t holds.
  u_varia::MaxAfgelegdeRoute = 5;
  // With AlleenLijsten the engine's id lists, the drive windows' choices and the restrictions stay
  // as they are; only the train-type and panel lists are replaced.
  if (!AlleenLijsten) {
    model_.AlgemeneVarRoutes.clear();
    model_.OmgekeerdeVarRoutes.clear();
    model_.OpstelVarRoutes.clear();
  }
  // Filled apart and moved into the members after the loop, so the old lists stay whole until the
  // new ones are complete.
  std::vector<TTreinrouteKeuze> rijwindow, treintype, tableau;
  if (u_varfil::LijstDrgl)
    for (int i = 0; i < u_varfil::LijstDrgl->Count(); ++i) {
      const u_varfil::TFileDrgl* r = u_varfil::LijstDrgl->Records(i);
      if (!r) continue;
      for (const std::string& groep : platform::Splits(r->gecomb, ';')) {
        const int aantal = U_basis::TelItems(groep);
        if (aantal > u_varia::MaxAfgelegdeRoute) u_varia::MaxAfgelegdeRoute = static_cast<uint8_t>(std::min(aantal, 255));
      }
      // Only the first letter counts, in either case. An empty kind becomes a blank, which matches
      // no case below, yet the rule still gets its place in the panel list.
      const char soort = r->soort.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(r->soort[0])));
      const bool rijwindowSoort = soort == 'L' || soort == 'T' || soort == 'R';
      // This comes on top of the sorting by kind: an inverse rule of kind L, T or R is entered
      // here and in its window lists as well.
      if (!AlleenLijsten && r->invers && u_varia::Uitgebreid && rijwindowSoort) TrouteVoegIdToe(model_.OmgekeerdeVarRoutes, r->id);
      switch (soort) {
        case 'L':
          if (!AlleenLijsten) {
            // The destination must exist, not just be filled in: with bestblok 12 the entry gets
            // "(*) " and flag '1' if block 12 is found, otherwise the plain text and '0'.
            const bool metDoel = r->bestblok >= 1 && model_.ZoekBlok(r->bestblok);
            rijwindow.push_back({(metDoel ? "(*) " : "") + r->omschrijving, r->id, metDoel ? '1' : '0'});
          }
          break;
        case 'T':
          treintype.push_back({r->omschrijving, r->id, '0'});
          break;
        case 'R':
          // Kind R appears in two windows, marked in each with the letter of the other use: "(R) "
          // among the train types and "(T) " in the drive windows.
          treintype.push_back({"(R) " + r->omschrijving, r->id, '0'});
          if (!AlleenLijsten) rijwindow.push_back({"(T) " + r->omschrijving, r->id, '0'});
          break;
        case 'A':
        case 'D':
        case 'N':
        case 'G':
        case 'S':
        case 'C':
          if (!AlleenLijsten) TrouteVoegIdToe(model_.AlgemeneVarRoutes, r->id);
          break;
        case 'O':
          if (!AlleenLijsten) TrouteVoegIdToe(model_.OpstelVarRoutes, r->id);
          break;
        default:
          break;
      }
      tableau.push_back({r->omschrijving, r->id, '0'});
    }
  TreintypeTreinroutes = std::move(treintype);
  TableauTreinroutes = std::move(tableau);
  if (!AlleenLijsten) {
    RijwindowTreinroutes = std::move(rijwindow);
    omgeving_.VulRijwindowsTreinroutes();
    // Comes after the loop because the restrictions must be built from complete id lists. With a
    // given Rij only that locomotive is rebuilt and the others keep what they had.
    if (Rij) {
      u_lok::LokDiensten().BouwBeperkingen(*Rij);
    } else {
      for (u_lok::TLokRij* r : std::vector<u_lok::TLokRij*>(model_.LokRijen))
        if (r) u_lok::LokDiensten().BouwBeperkingen(*r);
    }
  }
  // An open train-type window and an open panel window take their lists
  // (the train-type window may ask about an unsaved edit first).
  omgeving_.VulTreinrouteVensters();
}

void TTreinroutes::WerkAlternatievenUit(const std::string& Tekst, std::string& Resultaat) {
  Resultaat.clear();
  if (Tekst.find('|') == std::string::npos) {
    Resultaat = Tekst;
    return;
  }
  // One pass over the items: each new item multiplies the lines so far, so
  // the lines come in the order of repeated expansion of the first line.
  const std::vector<std::string> regels = model_.WerkAlternatievenUit(Tekst);
  // The newline goes between the lines and not after the last, so the result can be split without
  // an empty entry at its end.
  for (size_t i = 0; i < regels.size(); ++i) {
    if (i) Resultaat += '\n';
    Resultaat += regels[i];
  }
}

// ---- Occupancy-point information of a block ----

std::string TTreinroutes::GeefInfoBezetmeldpunten(TBlok* Blok, uint8_t Soort) {
  // The entries from neighbouring blocks are gathered first, in order of block number, each
  // written in the form Soort asks for. Kinds 0 and 1 then get the points that hold the block and
  // its panel point.
  if (!Blok) return {};
  std::string tekst = Soort == 0 ? "Info bezetmeldpunten van blok " + std::to_string(Blok->Nummer) + "\n" : "";
  // Entries refer to a block by its Id, whereas the texts shown use its Nummer.
  const std::string sleutel = "K" + std::to_string(Blok->Id);

  // The blocks that name this block as an entry, by ascending number.
  struct TBuur {
    TBlok* Blok;
    size_t Groep;
  };
  std::vector<TBuur> buren;
  for (TBlok* b : model_.Blokken) {
    if (!b) continue;
    const auto& lijst = b->Binnenkomsten;
    // Binnenkomsten is a flat list in groups of five: the key, the comma list of points, one line
    // not used here, the alternatives and the marks. Only the first matching group with points
    // counts for each neighbour.
    for (size_t g = 0; g + 1 < lijst.size(); g += 5)
      if (lijst[g] == sleutel && !lijst[g + 1].empty()) {
        buren.push_back({b, g});
        break;
      }
  }
  // The numbers are compared as text padded to six places, which puts 9 before 10 because a blank
  // sorts below a digit. Blocks with equal numbers keep the model's order.
  std::stable_sort(buren.begin(), buren.end(), [](const TBuur& a, const TBuur& b) {
    char ka[16], kb[16];
    std::snprintf(ka, sizeof ka, "%6d", static_cast<int>(a.Blok->Nummer));
    std::snprintf(kb, sizeof kb, "%6d", static_cast<int>(b.Blok->Nummer));
    return std::string(ka) < std::string(kb);
  });

  for (const TBuur& buur : buren) {
    const auto& lijst = buur.Blok->Binnenkomsten;
    // The last group may be cut short; a line it lacks reads as empty text.
    const auto regelVan = [&](size_t n) { return buur.Groep + n < lijst.size() ? lijst[buur.Groep + n] : std::string(); };
    const std::string buurNr = std::to_string(buur.Blok->Nummer);
    std::vector<std::string> items = platform::Splits(regelVan(1), ',');
    const std::string alternatieven = regelVan(3);
    const std::string merktekens = regelVan(4);
    // The positions that carry "Blok", "Gem", "Min" and "Wis"; 0 none.
    int teller[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
      if (static_cast<size_t>(k) >= merktekens.size()) continue;
      const int code = static_cast<unsigned char>(merktekens[static_cast<size_t>(k)]);
      // Each byte is a position counted from 1. For the first two marks a code below 2 means none,
      // so they cannot stand at the first item; for the last two 0 and 255 mean none.
      teller[k] = k < 2 ? (code < 2 ? 0 : code) : (code == 255 ? 0 : code);
    }
    // Kind 2 wants just the last detector. If that item is empty or "0" nothing is written for
    // this neighbour, and no earlier item takes its place.
    if (Soort == 2 && !items.empty()) items = {items.back()};

    std::string regel;
    bool eerste = true;
    for (const std::string& item : items) {
      if (item.empty() || item == "0") continue;
      if (Soort != 2) {
        if (!eerste)
          regel += ", ";
        else if (Soort == 0)
          regel += "\n- uit blok " + buurNr + ": ";
        else
          regel += "Uit blok\t" + buurNr + "\tBezetmeldpunten\t";
      }
      eerste = false;
      if (Soort == 2) {
        regel = item;
        continue;
      }
      // A leading B means the point counts when it is freed: "B12" looks up point 12 and adds
      // "(vrijkomen)".
      const bool vrijkomen = item[0] == 'B';
      const int nummer = TrouteGetal(vrijkomen ? item.substr(1) : item);
      if (TBezet* punt = model_.GeefBezet(nummer, "(zie blok: " + buurNr + " uit " + std::to_string(Blok->Nummer) + ")")) {
        regel += punt->GetUserNummer();
        // An entry without a known point falls through to here: "Rijden30#5" becomes "R30", cut at
        // the '#', and other text is shown whole between question marks.
        if (vrijkomen) regel += "(vrijkomen)";
      } else if (item.rfind("Rijden", 0) == 0) {
        const std::string rest = item.substr(6);
        regel += "R" + rest.substr(0, rest.find('#'));
      } else {
        regel += "?" + item + "?";
      }
      std::string merk;
      static const int kVolgorde[4] = {1, 0, 2, 3};
      static const char* const kNamen[4] = {"Blok", "Gem", "Min", "Wis"};
      for (int k : kVolgorde)
        if (teller[k] == 1) merk += (merk.empty() ? "" : ",") + std::string(kNamen[k]);
      if (!merk.empty()) regel += "(=" + merk + ")";
      // The positions count down with each item written, and a mark is due when its counter stands
      // at 1: a code of 3 marks the third item. Skipped items do not count, as they never reach
      // this step.
      for (int& t : teller)
        if (t != 0) --t;
    }

    if (Soort != 2 && !regel.empty() && !alternatieven.empty()) {
      bool eersteAlt = true;
      for (const std::string& alt : platform::Splits(alternatieven, '|')) {
        // An alternative is point, length and an optional release flag: "14,120,1" gives the user
        // number of point 14, then " (vrijkomen) <= 120 cm". An unknown point is passed over
        // without a report.
        const std::vector<std::string> velden = platform::Splits(alt, ',');
        TBezet* punt = TrouteStillePunt(model_, TrouteGetal(velden[0]));
        if (!punt) continue;
        if (!eersteAlt)
          regel += ", ";
        else if (Soort == 0)
          regel += "\n   - Alternatieve stopplaats(en):\n     ";
        else
          regel += "\x1C" "Uit blok\t" + buurNr + "\tBezetmelder/Lengte\t";
        eersteAlt = false;
        regel += punt->GetUserNummer();
        if (velden.size() > 2 && velden[2] == "1") regel += " (vrijkomen)";
        regel += " <= " + (velden.size() > 1 ? velden[1] : std::string()) + " cm";
      }
    }

    if (regel.empty()) continue;
    if (Soort == 0) {
      tekst += regel;
    } else if (Soort == 1) {
      if (!tekst.empty()) tekst += '\n';
      tekst += regel;
    } else {
      bool al = false;
      // The list is kept free of doubles, ignoring case: adding "b14" to "12|B14" changes nothing.
      // An empty text is never taken as a match, so the first detector gets in.
      for (const std::string& deel : platform::Splits(tekst, '|')) al |= !tekst.empty() && platform::GelijkZonderCase(deel, regel);
      if (!al) tekst += (tekst.empty() ? "" : "|") + regel;
    }
  }
  if (Soort == 2) return tekst;

  std::string bezetBij, nuBezet;
  for (TBezet* p : model_.Bezetmeldpunten) {
    if (!p || !p->Items) continue;
    // A point's items can be of several types; get_if passes over those that are no block.
    const bool houdt = std::any_of(p->Items->begin(), p->Items->end(), [Blok](const u_varrdn::TBezetDoel& d) {
      const auto* b = std::get_if<TBlok*>(&d);
      return b && *b == Blok;
    });
    if (!houdt) continue;
    bezetBij += (bezetBij.empty() ? "" : ", ") + p->GetUserNummer();
    if (p->IsBezet()) nuBezet += (nuBezet.empty() ? "" : ", ") + p->GetUserNummer();
  }
  if (Soort == 1) {
    // The literal is split on purpose: B is a hex digit, so in one piece it would be read as part
    // of the escape. The same holds for the E of "Extern tableau" below.
    tekst += "\x1B" "Bezet bij\t" + (bezetBij.empty() ? std::string("Niets vastgelegd") : bezetBij);
  } else {
    tekst += "\n\n- bezet bij: " + (bezetBij.empty() ? std::string("niets vastgelegd") : bezetBij);
    tekst += "\n- Welke zijn nu bezet: " + (nuBezet.empty() ? std::string("geen") : nuBezet);
  }
  if (!Blok->Bezetmeldpunt.empty())
    if (TBezet* p = TrouteStillePunt(model_, TrouteGetal(Blok->Bezetmeldpunt))) {
      if (Soort == 1)
        tekst += "\x1B" "Extern tableau:\t" + p->GetUserNummer();
      else
        tekst += "\n\n- extern tableau: " + p->GetUserNummer();
    }
  return tekst;
}

}  // namespace u_treinroutes

// The where-used lists of the decoder outputs, the occupancy points and the
// variable train routes.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Draaischijf.h"
#include "Sein.h"
#include "Wissels.h"
#include "ansi.h"
#include "inifile.h"
#include "u_f_prke.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varfillees.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_acti.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"
#include "u_varrdn_opstel.h"
#include "u_varrdn_tableau.h"

namespace u_f_prke {

namespace {

// Separates the fields in the lines built here and in several of the texts read from the model.
// The last pass of a list splits on it again, so a description that held this character would
// shift the columns behind it.
constexpr char ww_Esc = '\x1b';

// An empty text gives no items at all, so the loops of the callers run zero times.
std::vector<std::string> ww_Delen(const std::string& Tekst, char Scheiding) {
  if (Tekst.empty()) return {};
  return platform::Splits(Tekst, Scheiding);
}

// A whole number; false for anything else (an empty text, "Rijden...").
bool ww_Getal(const std::string& Tekst, int& Waarde) {
  // The whole trimmed text must be used up by strtol: " 12 " gives 12, while "12a" fails. On
  // failure Waarde is left untouched, and callers rely on that by setting a default first.
  const std::string t = platform::Trim(Tekst);
  if (t.empty()) return false;
  char* eind = nullptr;
  const long v = std::strtol(t.c_str(), &eind, 10);
  if (!eind || *eind != 0) return false;
  Waarde = static_cast<int>(v);
  return true;
}

// Kinds 0 to 15 have a name. Anything else gives "-", including the -1 that is preset for a line
// whose kind cannot be read.
std::string ww_DecoderNaam(int Soort) {
  return Soort >= 0 && Soort < 16 ? std::string(u_varia::DecoderSoorten[Soort].Naam) : std::string("-");
}

// Runs Doe over all records of a global list. A list that does not exist counts as empty, so
// callers need no check of their own.
template <class R, class F>
void ww_Elk(const std::unique_ptr<u_varfil::TLijst<R>>& Lijst, const F& Doe) {
  if (Lijst)
    for (int i = 0; i < Lijst->Count(); ++i) Doe(*Lijst->Records(i));
}

}  // namespace

// ---- "Uitgangen functiedecoder(s)" ----

TWatWaarLijst LijstUitgangen(const TWatWaarBron& Bron, bool Html) {
  // Works in three passes. Every use becomes one raw text line that starts with its sort fields,
  // the lines are sorted and for HTML merged, and each line is then split again into the four
  // columns. The raw line therefore has to carry everything the columns need.
  TWatWaarLijst l;
  l.Titel = "Uitgangen functiedecoder(s)";
  l.Kopjes = {"Functiedecoder", "Nummer + Richting", "Wat wordt er geschakeld", "In welke blok(ken)"};
  std::vector<std::string> regels;
  // Kind, ESC, the number in six places and the direction in at least two,
  // ESC, what is switched, ESC, the blocks.
  auto voeg = [&regels](int Soort, int Nummer, const std::string& Richting, const std::string& Wat,
                        const std::string& Blokken) {
    char nr[16];
    // Right-aligning makes text order equal to number order: "    12" comes before "   100", where
    // plain "100" would come before "12". The fixed width also lets the last pass cut number and
    // direction apart after six characters.
    std::snprintf(nr, sizeof nr, "%6d", Nummer);
    std::string richting = Richting;
    while (richting.size() < 2) richting += ' ';
    regels.push_back(std::to_string(Soort) + ww_Esc + nr + richting + ww_Esc + Wat + ww_Esc + Blokken);
  };
  // Pairs of number and direction, ESC-separated (signals, turntables).
  auto paren = [&voeg](int Soort, const std::string& Tekst, const std::string& Wat, const std::string& Blokken) {
    // The items alternate between number and direction. A number at the end without a direction is
    // dropped, and so is a pair whose number is not a whole number.
    const std::vector<std::string> d = ww_Delen(Tekst, ww_Esc);
    for (size_t i = 0; i + 1 < d.size(); i += 2) {
      int n = 0;
      if (ww_Getal(d[i], n)) voeg(Soort, n, d[i + 1], Wat, Blokken);
    }
  };
  // The element list is optional. Each element is handled by the first type it matches, and types
  // not named here add no lines.
  if (Bron.Elementen)
    for (Wissels::TWisselPre* e : *Bron.Elementen) {
      if (auto* w = dynamic_cast<Wissels::TWissel*>(e)) {
        // Number 0 means there is no output to list. The second number of a three-way turnout is
        // then skipped as well, because its text refers to the first.
        if (w->WisselNummer == 0) continue;
        const int soort = w->FunctieDecoderSoort;
        const bool overloop = w->HeeftBezetUitzonderingen();
        // "RA" stands for both directions. With both letters present the last pass adds neither
        // "(rechtdoor)" nor "(afbuigend)".
        voeg(soort, w->WisselNummer, "RA", overloop ? "Wissel (overloop)" : "Wissel", {});
        if (w->NummerDrieweg != 0)
          voeg(soort, w->NummerDrieweg, "RA",
               std::string("Wissel") + (overloop ? " (overloop) " : "") + "(hoort bij=" +
                   std::to_string(w->WisselNummer) + ")",
               {});
      } else if (auto* s = dynamic_cast<Wissels::TSein*>(e)) {
        // The signal's own output, against which each of its outputs is compared. With own output
        // 20 and outputs 20 and 21, the first line reads "Sein" and the second "Sein (hoort bij:
        // 20)".
        const std::string eigen = std::to_string(s->Uitgang[1]);
        // The blocks come from a callback that the caller may leave out; the column then stays
        // empty.
        const std::string blokken = Bron.SeinBlokken ? Bron.SeinBlokken(s) : std::string();
        const std::vector<std::string> d = ww_Delen(s->SeinNummersPlusRichting(), ww_Esc);
        for (size_t i = 0; i + 1 < d.size(); i += 2) {
          int n = 0;
          if (!ww_Getal(d[i], n)) continue;
          voeg(s->FunctieDecoderSoort, n, d[i + 1],
               "Sein" + (std::to_string(n) != eigen ? " (hoort bij: " + eigen + ")" : std::string()), blokken);
        }
      } else if (auto* k = dynamic_cast<Wissels::TSchakelaar*>(e)) {
        if (k->SchakelNr != 0) voeg(k->FunctieDecoderSoort, k->SchakelNr, "RA", "Schakelaar", {});
      } else if (auto* o = dynamic_cast<Wissels::TOntkoppel*>(e)) {
        if (o->OntkoppelNummer != 0)
          voeg(o->FunctieDecoderSoort, o->OntkoppelNummer, o->RechtOfAfbuigend == 1 ? "A" : "R", "Ontkoppel", {});
      } else if (auto* d = dynamic_cast<Wissels::TDraaischijf*>(e)) {
        // The numbers arrive as one ESC-separated text of number and direction, the form that
        // paren takes apart.
        std::string t;
        d->GetDraaiNummersPlusRichting(t);
        paren(d->FunctieDecoderSoort, t, "Draaischijf", {});
      }
    }
  u_varrdn::TMdiModel* m = Bron.Model;
  if (m) {
    // A length of 0 means the block has no short/long switching. Without a decoder the output is
    // listed under kind 0.
    for (const u_varrdn::TBlok* b : m->Blokken)
      if (b && b->KortLangLengte != 0)
        voeg(b->KortLangDecoder ? b->KortLangDecoder->Soort : 0, b->KortLangUitgang, "RA",
             "Blok " + std::to_string(b->Nummer) + " (kort/lang schakeling)", {});
    for (const std::vector<u_varrdn::TActiObject*>* lijst : {&m->Acties, &m->TijdActies})
      for (const u_varrdn::TActiObject* a : *lijst) {
        // Only these four kinds of action lead to an output line. Kind 0 is listed as "R", kind 1
        // as "A", and kinds 3 and 4 as both directions.
        if (!a || (a->Soort != 0 && a->Soort != 1 && a->Soort != 3 && a->Soort != 4)) continue;
        voeg(a->DecoderSoort, a->AdresNummer, a->Soort == 0 ? "R" : a->Soort == 1 ? "A" : "RA", "Actie: " + a->Naam,
             {});
      }
    for (const u_varrdn::TOpstelSpoor* g : m->Blokgroepen) {
      if (!g) continue;
      // Each item must be exactly "kind,number" with a number above 0; other items are skipped.
      // "1,40" gives output 40 of kind 1.
      for (const std::string& item : ww_Delen(g->GeefUitgangen(), ww_Esc)) {
        const std::vector<std::string> d = ww_Delen(item, ',');
        int soort = 0, n = 0;
        if (d.size() == 2 && ww_Getal(d[0], soort) && ww_Getal(d[1], n) && n > 0)
          voeg(soort, n, "RA", "HCCM-schaduw station", {});
      }
    }
  }
  // The loco function rules: outputs switched by an event, a block or a time.
  ww_Elk(u_varfil::LijstLoko, [&](const u_varfil::TFileLoko& lok) {
    // The rules are read per locomotive by its id. This part also runs without a model, but then
    // no block can be looked up and each line says "Alle".
    u_varfil::TLokfLijst regelsLok;
    u_varfil::LeesLokf(lok.id, &regelsLok);
    for (const u_varfil::TFileLokf& r : regelsLok) {
      // Stays "Alle" when the entry block is not found. Otherwise it is the block number, with the
      // block of origin added if that is known too, as in "5 komend uit 3".
      std::string blokken = "Alle";
      if (const u_varrdn::TBlok* b = m ? m->ZoekBlok(r.BlokIdIn) : nullptr) {
        blokken = std::to_string(b->Nummer);
        if (const u_varrdn::TBlok* van = m->ZoekBlok(r.BlokIdUit)) blokken += " komend uit " + std::to_string(van->Nummer);
      }
      for (const std::string& item : ww_Delen(r.Schakel, ',')) {
        // After two leading characters comes number, direction and kind, separated by colons.
        // "xx12:1:3" gives output 12, direction "R", kind 3. A direction other than "1" gives "A",
        // and a kind that is not a number becomes 1.
        if (item.size() < 6) continue;
        const std::vector<std::string> d = ww_Delen(item.substr(2), ':');
        int n = 0, soort = 1;
        if (d.size() < 3 || !ww_Getal(d[0], n)) continue;
        if (!ww_Getal(d[2], soort)) soort = 1;
        voeg(soort, n, d[1] == "1" ? "R" : "A", "Locomotief: " + lok.naam, blokken);
      }
    }
  });
  // OM32 couplings of a Decoder63 module: eight outputs of its series.
  ww_Elk(u_varfil::LijstBztm, [&](const u_varfil::TFileBztm& r) {
    // Only these records take up outputs. Number 2 with series 3 starts at (2 - 1) * 32 + 1 + (3 -
    // 1) * 8 = 49 and so lists outputs 49 to 56. They are listed under kind 10, while the
    // description uses the name of kind 6.
    if (r.Soort != "WP" || r.par63via != "O") return;
    for (int k = 0; k < 8; ++k)
      voeg(10, (r.Nummer - 1) * 32 + 1 + (r.DecSerie - 1) * 8 + k, "RA", "Koppeling: " + ww_DecoderNaam(6), {});
  });

  // Each raw line serves as both sort key and value. l.Regels is borrowed for the sorting, after
  // which the lines go back to regels so that the merge can work on plain texts.
  std::vector<std::pair<std::string, std::string>> gesorteerd;
  for (std::string& r : regels) gesorteerd.emplace_back(r, r);
  l.Regels = std::move(gesorteerd);
  l.Sorteer();
  regels.clear();
  for (auto& r : l.Regels) regels.push_back(std::move(r.second));
  // Has to come after the sorting and before the splitting, since it works on the raw
  // ESC-separated lines.
  if (Html) VoegRegelsSamen(regels, 0, 2, false, ww_Esc);
  l.Regels.clear();
  for (const std::string& r : regels) {
    std::vector<std::string> v = platform::Splits(r, ww_Esc);
    // Guarantees four fields, so the indexes below are valid for a line with fewer parts too.
    v.resize(4);
    int soort = -1;
    ww_Getal(v[0], soort);
    const std::string nummer = platform::Trim(v[1].substr(0, 6));
    const std::string richting = v[1].size() > 6 ? v[1].substr(6) : std::string();
    // One letter alone gets a suffix: "    12R " is shown as "12 (rechtdoor)", while "    12RA" is
    // shown as just "12".
    const bool recht = richting.find('R') != std::string::npos, af = richting.find('A') != std::string::npos;
    const std::string nr = nummer + (recht && !af ? " (rechtdoor)" : af && !recht ? " (afbuigend)" : "");
    // The raw line stays as the key of the row. The shown text is tab-separated and alternates
    // between a heading and its value, with the headings in the order of l.Kopjes.
    l.Regels.emplace_back(r, " 0Functiedecoder\t" + ww_DecoderNaam(soort) + "\t 0Nummer + Richting\t" + nr +
                                 "\t 0Wat wordt er geschakeld\t" + v[2] + "\t 0In welke blok(ken)\t" + v[3]);
  }
  return l;
}

// ---- "Bezetmeldpunten" ----

TWatWaarLijst LijstBezetmeldpunten(const TWatWaarBron& Bron, bool Html) {
  TWatWaarLijst l;
  l.Titel = "Bezetmeldpunten";
  l.Kopjes = {"Bezetmeldnummer", "Waar gebruikt"};
  u_varrdn::TMdiModel* m = Bron.Model;
  // Points and blocks are looked up in the model, so without one the list has its title and
  // headings but no rows.
  if (!m) return l;
  std::vector<std::string> regels;
  // Holds the complete raw lines. A use that is found twice with the same point, code, numbers and
  // text is listed once.
  std::set<std::string> gezien;
  // The point's text padded with "0" to seven places, the kind of use, two
  // numbers, then the point's text and the use.
  auto voegPunt = [&](const u_varrdn::TBezet* Punt, char Code, const std::string& Tekst, int Getal1, int Getal2) {
    if (!Punt) return;
    const std::string punt = Punt->GetUserNummer();
    // Seven zeros are put in front and the last seven characters kept, so "12" becomes "0000012"
    // and sorts by value. Only the key is cut to this length; the full point text follows after
    // the ESC.
    std::string sleutel = std::string(7, '0') + punt;
    sleutel = sleutel.substr(sleutel.size() - 7);
    char getallen[32];
    // The two numbers, mostly block numbers, order the uses of one point that share a code. They
    // are part of the key and do not appear in the columns.
    std::snprintf(getallen, sizeof getallen, "%4d%4d", Getal1, Getal2);
    std::string regel = sleutel + Code + getallen + ww_Esc + punt + ww_Esc + Tekst;
    if (gezien.insert(regel).second) regels.push_back(std::move(regel));
  };
  // Looks the point up by number. When the model returns no point, voegPunt adds nothing, so
  // callers may pass a number that is not in use.
  auto voeg = [&](int Nummer, char Code, const std::string& Tekst, int Getal1 = 0, int Getal2 = 0) {
    voegPunt(m->GeefBezet(Nummer), Code, Tekst, Getal1, Getal2);
  };
  // Items of a list; a leading "B" (the point where a block is released) is
  // not part of the number, nor is anything that is no number.
  auto voegLijst = [&](const std::vector<std::string>& Items, char Code, const std::string& Tekst, int Getal1 = 0,
                       int Getal2 = 0) {
    for (std::string item : Items) {
      item = platform::Trim(item);
      while (!item.empty() && item[0] == 'B') item.erase(0, 1);
      int n = 0;
      if (ww_Getal(item, n)) voeg(n, Code, Tekst, Getal1, Getal2);
    }
  };

  for (u_varrdn::TBlok* b : m->Blokken) {
    if (!b) continue;
    const std::string nr = std::to_string(b->Nummer);
    // Each exit is a block id followed by its points. For block 2, "7,B12,14" lists points 12 and
    // 14 under "Van 2 naar 3" if the block with id 7 has number 3. An exit to a block that is not
    // found is dropped.
    for (const std::string& uitgang : ww_Delen(b->GeefBinnenkomstTekst(), ww_Esc)) {
      std::vector<std::string> d = ww_Delen(uitgang, ',');
      int id = 0;
      if (d.empty() || !ww_Getal(d[0], id)) continue;
      const u_varrdn::TBlok* naar = m->ZoekBlok(id);
      if (!naar) continue;
      d.erase(d.begin());
      voegLijst(d, '1', "Van " + nr + " naar " + std::to_string(naar->Nummer), b->Nummer, naar->Nummer);
    }
    int tableau = 0;
    // The field is a text, so it is used only if it is a whole number.
    if (ww_Getal(b->Bezetmeldpunt, tableau)) voeg(tableau, '8', "Extern tableau blok: " + nr, b->Nummer);
    for (const std::string& route : ww_Delen(b->GeefRouteTekst(), '#')) {
      // A route has the form from*to*name*points, with the points separated by "|". With fewer
      // than four parts there are no points to list.
      const std::vector<std::string> d = ww_Delen(route, '*');
      if (d.size() < 4) continue;
      // Stays 0 if the destination is not a number. That affects the sort order alone, since the
      // text shows d[1] as it stands.
      int naar = 0;
      ww_Getal(d[1], naar);
      // The detector texts may hold "*" themselves: the rest of the item.
      const std::string punten = route.substr(d[0].size() + d[1].size() + d[2].size() + 3);
      voegLijst(ww_Delen(punten, '|'), '9', "Wisselstraat van " + d[0] + " naar " + d[1] + " (" + d[2] + ")",
                b->Nummer, naar);
    }
  }
  for (const u_varrdn::TBezet* p : m->Bezetmeldpunten) {
    if (!p) continue;
    // The point listed is p itself; the number in the item only orders the lines.
    for (const std::string& item : ww_Delen(p->GetItemsOokBezet(), ww_Esc)) {
      // Cuts at the first two commas, so the text behind them may contain commas. "a,12,Blok 3,
      // spoor 1" gives number 12 and text "Blok 3, spoor 1".
      const size_t k1 = item.find(','), k2 = k1 == std::string::npos ? k1 : item.find(',', k1 + 1);
      if (k2 == std::string::npos) continue;
      int n = 0;
      ww_Getal(item.substr(k1 + 1, k2 - k1 - 1), n);
      voegPunt(p, '2', item.substr(k2 + 1), n, 0);
    }
  }
  ww_Elk(u_varfil::LijstHand, [&](const u_varfil::TFileHand& r) {
    // Only for type 3 are the inputs treated as occupancy points.
    if (r.handtype == 3) voegLijst(ww_Delen(r.ingangen, ','), '3', "Handregelaar: " + r.omschrijving);
  });
  ww_Elk(u_varfil::LijstActi, [&](const u_varfil::TFileActi& r) {
    std::vector<std::string> items;
    // Items that start with "L" are kept out of the point list before it goes to voegLijst, which
    // strips a leading "B" only.
    for (const std::string& item : ww_Delen(r.bezetmelders, ','))
      if (!item.empty() && item[0] != 'L') items.push_back(item);
    voegLijst(items, '4', "Speciale actie: " + r.omschrijving);
  });
  ww_Elk(u_varfil::LijstAclo, [&](const u_varfil::TFileAclo& r) {
    if (r.actie == 50) voegLijst(ww_Delen(r.bztpunt, ','), 'G', "Logische actie: " + r.omschrijving);
  });
  {
    // One setting applies to all the points in the text. Value 1 gives "Wel spookmelding"; any
    // other value, including the preset 0, gives "Geen spookmelding".
    uint8_t manier = 0;
    std::string punten;
    u_varfil::LeesSpkm(manier, punten);
    voegLijst(ww_Delen(punten, ','), '5', manier == 1 ? "Wel spookmelding" : "Geen spookmelding");
  }
  // The tableau holds the point itself, not a number, so it goes straight to voegPunt without a
  // lookup.
  for (const u_varrdn::TExternTableau* t : m->ExterneTableaus)
    if (t && t->Meldpunt) voegPunt(t->Meldpunt, '6', "Extern tableau (aan/uit): " + t->Omschrijving, 0, 0);
  ww_Elk(u_varfil::LijstLmet, [&](const u_varfil::TFileLmet& r) {
    voegLijst({r.bztpunt, r.snelmeet}, 'A', "Lengtemeting: " + r.omschrijving);
  });
  if (u_varia::Uitgebreid) voegLijst(ww_Delen(u_varfil::LeesBzom(), ','), '7', "Werking is omgedraaid");
  ww_Elk(u_varfil::LijstStrt, [&](const u_varfil::TFileStrt& r) {
    // Starts with the closing bracket that each text below leaves open, which gives for instance
    // "Start locomotief (cijfer 4): " and the description.
    const std::string naam = "): " + r.omschrijving;
    for (int c = 0; c < 10; ++c) voeg(r.cijf[static_cast<size_t>(c)], 'B', "Start locomotief (cijfer " + std::to_string(c) + naam);
    voeg(r.reset, 'B', "Start locomotief (reset" + naam);
    voeg(r.akkoord, 'B', "Start locomotief (akkoord" + naam);
    voeg(r.test, 'B', "Start locomotief (test" + naam);
    voeg(r.keren, 'B', "Start locomotief (keren" + naam);
  });
  if (u_varia::IniFile)
    for (const char* sleutel : {"snel-bztm1", "snel-bztm2"})
      voeg(u_varia::IniFile->ReadInteger("Instellingen", sleutel, 0), 'C',
           "Snelheidmeting locomotief (instellingen per database)");
  ww_Elk(u_varfil::LijstDvhe, [&](const u_varfil::TFileDvhe& r) {
    u_varfil::TDvreLijst stappen;
    // The steps are stored apart from the route and read by its id. Their position in this list,
    // counted from 1, is the "regel" shown for a deviating point.
    u_varfil::LeesDvre(r.id, &stappen);
    const std::string naam = "\"" + r.omschrijving + "\"";
    for (size_t i = 0; i < stappen.size(); ++i) {
      const u_varfil::TFileDvre& s = stappen[i];
      const u_varrdn::TBlok* b = m->ZoekBlok(s.BlokID);
      const std::string blok = b ? " / blok: " + std::to_string(b->Nummer) : std::string();
      // Behind the "@" stand items separated by "|", each with its point before a "#".
      // "1@12#5|Rijden#0|14" gives points 12 and 14; items that start with "Rijden" name no point.
      if (s.AlternatieveStopplaats == 11 && !s.AlternatieveBezetmelders.empty()) {
        const std::vector<std::string> d = ww_Delen(s.AlternatieveBezetmelders, '@');
        std::vector<std::string> items;
        if (d.size() >= 2)
          for (const std::string& e : ww_Delen(d[1], '|')) {
            const std::string punt = e.substr(0, e.find('#'));
            if (punt.rfind("Rijden", 0) != 0) items.push_back(punt);
          }
        voegLijst(items, 'H',
                  "Vaste treinroute (afwijkende bezetmelder) " + naam + "(regel: " + std::to_string(i + 1) + ")" + blok);
      }
      const std::string& par = s.VerderAls;
      if (s.Rijgedrag == 4) {
        // A leading "*" marks a prefix of three characters that is not part of the list:
        // "*1,12,13" leaves "12,13". A text of only two or three characters then leaves nothing.
        const std::string lijst = par.size() >= 2 && par[0] == '*' ? (par.size() > 3 ? par.substr(3) : std::string()) : par;
        voegLijst(ww_Delen(lijst, ','), 'D', "Vaste treinroute (wacht op) " + naam + blok);
      } else if (s.Rijgedrag == 10) {
        const std::vector<std::string> d = ww_Delen(par, '|');
        // The first part is the point, and it is used only when all five parts are present.
        if (d.size() >= 5) voegLijst({d[0]}, 'E', "Vaste treinroute (wagenlading) " + naam + blok);
      }
    }
  });
  ww_Elk(u_varfil::LijstSpkb, [&](const u_varfil::TFileSpkb& r) { voeg(r.bztpunt, 'F', "Spookmelding beschrijving"); });

  // The key begins with the padded point, then the code and the two numbers. Sorting on it brings
  // the uses of one point together, grouped by kind of use.
  std::vector<std::pair<std::string, std::string>> gesorteerd;
  for (std::string& r : regels) gesorteerd.emplace_back(r, r);
  l.Regels = std::move(gesorteerd);
  l.Sorteer();
  regels.clear();
  for (auto& r : l.Regels) regels.push_back(std::move(r.second));
  if (Html) VoegRegelsSamen(regels, 7, 2, false, ww_Esc);
  l.Regels.clear();
  // The point number is shown only on the first of its rows; later rows leave the cell blank. This
  // compares with the row just before, so it depends on the sorting above.
  std::string vorige;
  for (const std::string& r : regels) {
    std::vector<std::string> v = platform::Splits(r, ww_Esc);
    v.resize(3);
    l.Regels.emplace_back(r, " 0Bezetmeldnummer\t" + (v[1] == vorige ? std::string() : v[1]) + "\t 0Waar gebruikt\t" +
                                 v[2]);
    vorige = v[1];
  }
  return l;
}

// ---- "Variabele treinroutes" ----

TWatWaarLijst LijstTreinroutes() {
  // Needs no model, since it reads the global lists only. The rows have an empty key and are not
  // sorted here: they keep the order of the stored routes, with the extra rows of a route directly
  // below it.
  TWatWaarLijst l;
  l.Titel = "Variabele treinroutes";
  l.Kopjes = {"Variabele treinroute", "Geldt voor", "Treintype/Rijwindow", "Waar in gebruik"};
  // Compares whole numbers instead of searching the text, so id 1 is not found in "12,31".
  auto heeft = [](const std::string& Lijst, int32_t Id) {
    for (const std::string& item : ww_Delen(Lijst, ',')) {
      int n = 0;
      if (ww_Getal(item, n) && n == Id) return true;
    }
    return false;
  };
  ww_Elk(u_varfil::LijstDrgl, [&](const u_varfil::TFileDrgl& r) {
    // The uses: 'T' a train type, 'R' a loco (its driving window).
    std::vector<std::pair<char, std::string>> gebruik;
    // The kind decides where to look: "T" in the train types, "L" in the locos, "R" in both. Those
    // records hold the route ids, whereas for "C" the route itself holds the loco ids.
    if (r.soort == "R" || r.soort == "T")
      ww_Elk(u_varfil::LijstType, [&](const u_varfil::TFileType& t) {
        if (heeft(t.drgl, r.id)) gebruik.emplace_back('T', t.omschrijving);
      });
    if (r.soort == "L" || r.soort == "R")
      ww_Elk(u_varfil::LijstLoko, [&](const u_varfil::TFileLoko& lok) {
        if (heeft(lok.Dienstregeling, r.id)) gebruik.emplace_back('R', lok.naam);
      });
    if (r.soort == "C")
      for (const std::string& item : ww_Delen(r.lokos, ',')) {
        int id = 0;
        if (!ww_Getal(item, id)) continue;
        // An id without a loco record is left out.
        if (const u_varfil::TFileLoko* lok = u_varfil::ZoekRecord(id, u_varfil::LijstLoko))
          gebruik.emplace_back('R', lok->naam);
      }
    // Only a route of kind "R" can have uses of both sorts, so only there the column tells them
    // apart.
    auto soortTekst = [&r](char Soort) {
      return r.soort == "R" ? std::string(Soort == 'T' ? "Treintype" : "Rijwindow") : std::string();
    };
    std::string geldt;
    // Fetches the display text for the kind, so the column does not show the stored letter.
    u_varfillees::GeefVeld(&r, "drgl", "soort", geldt);
    std::string rij = " 0Variabele treinroute\t" + r.omschrijving + "\t 0Geldt voor\t" + geldt;
    // The first use shares the row of the route. A route that is used nowhere still gets its row,
    // with the last two cells empty.
    rij += "\t 0Treintype/Rijwindow\t" + (gebruik.empty() ? std::string() : soortTekst(gebruik[0].first));
    rij += "\t 0Waar in gebruik\t" + (gebruik.empty() ? std::string() : gebruik[0].second);
    l.Regels.emplace_back(std::string(), rij);
    for (size_t i = 1; i < gebruik.size(); ++i)
      l.Regels.emplace_back(std::string(), " 0Variabele treinroute\t\t 0Geldt voor\t\t 0Treintype/Rijwindow\t" +
                                               soortTekst(gebruik[i].first) + "\t 0Waar in gebruik\t" +
                                               gebruik[i].second);
  });
  return l;
}

}  // namespace u_f_prke

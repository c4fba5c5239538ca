/*
 * Exports block definitions or where-used lists to a worksheet or an HTML page. OpenExport shows
 * the dialog modally and, once it is accepted, lets VoerUit run the chosen export. Everything
 * travels as tab-separated text of labels and values: BlokRegel and the list functions build it,
 * and TParenSchrijver turns each label into a column and each line into one or more rows. The
 * writer knows its target through the callbacks VoerUit sets, so the exports share one path.
 * Labels start with two characters that keep equal names in different sections apart; Kopje
 * removes them for display.
 */
#include "u_f_prke.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>

#include "U_basis.h"
#include "U_exporthtml.h"
#include "u_baanoverzicht.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_acnn.h"
#include "u_f_mdi.h"
#include "u_f_perc.h"
#include "u_prcfil.h"
#include "u_treinroutes.h"
#include "u_varfil.h"
#include "u_varfilbaan.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "Wissels.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"
#include "u_vensterfabriek.h"
#include "u_xlsx.h"

namespace u_f_prke {

namespace {

// The sizes are compared first because std::equal is given no end for b. The casts are needed as
// tolower is undefined for a negative char, which an accented letter can be.
bool prke_GelijkZonderCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Cuts at the tabs and joins the parts two by two: "A\t1\tB" gives (A, 1) and (B, empty). An empty
// text gives no pairs at all, which lets SchrijfParen skip it without writing a row.
std::vector<std::pair<std::string, std::string>> prke_Paren(const std::string& Tekst) {
  std::vector<std::string> delen;
  size_t begin = 0;
  while (true) {
    const size_t tab = Tekst.find('\t', begin);
    delen.push_back(Tekst.substr(begin, tab == std::string::npos ? std::string::npos : tab - begin));
    if (tab == std::string::npos) break;
    begin = tab + 1;
  }
  std::vector<std::pair<std::string, std::string>> paren;
  for (size_t i = 0; i + 1 < delen.size(); i += 2) paren.emplace_back(delen[i], delen[i + 1]);
  // A label left over at the end still gets its column, with an empty value. An empty remainder,
  // as after a closing tab, is dropped.
  if (delen.size() % 2 == 1 && !delen.back().empty()) paren.emplace_back(delen.back(), std::string());
  return paren;
}

std::string prke_Getal(int Waarde) { return std::to_string(Waarde); }

}  // namespace

// " 0Blok" becomes "Blok". A label of two characters or fewer has no text left and gives an empty
// heading.
std::string Kopje(const std::string& Label) { return Label.size() > 2 ? Label.substr(2) : std::string(); }

// ---- The pair writer ----

int TParenSchrijver::ZoekKolom(const std::string& Label) {
  // Returns a column number counting from 1. Columns are kept in order of first use and live as
  // long as the writer, so a label seen again in a later line lands under the same heading.
  for (size_t i = 0; i < Kolommen.size(); ++i)
    if (prke_GelijkZonderCase(Kolommen[i], Label)) return static_cast<int>(i) + 1;
  // Both vectors grow together; SchrijfParen uses one index for the two.
  Kolommen.push_back(Label);
  kopGeschreven_.push_back(false);
  return static_cast<int>(Kolommen.size());
}

// A label that comes back within one line starts a new row: "A\t1\tB\t2\tA\t3" writes A=1 and B=2
// on the first row and A=3 on the second. Each round of the loop takes one occurrence of every
// label and leaves the others for the next round. Kop makes a difference for HTML alone; a
// worksheet gets its headings while the data is written.
void TParenSchrijver::SchrijfParen(bool Kop, const std::string& Tekst) {
  auto paren = prke_Paren(Tekst);
  while (!paren.empty()) {
    std::vector<std::pair<std::string, std::string>> later;
    std::vector<std::string> labels;
    std::vector<std::pair<int, std::string>> cellen;
    for (auto& p : paren) {
      // The labels vector is new in each round, so the comparison is with the current row and not
      // with the whole line.
      const bool dubbel = std::any_of(labels.begin(), labels.end(),
                                      [&](const std::string& l) { return prke_GelijkZonderCase(l, p.first); });
      if (dubbel) {
        later.push_back(std::move(p));
        continue;
      }
      labels.push_back(p.first);
      cellen.emplace_back(ZoekKolom(p.first), std::move(p.second));
    }
    // The limit is tested before the first cell of the row, so a full sheet stops at a complete
    // row and the error reaches VoerUit.
    if (!uitvoer_.Html) {
      if (Rij > kMaxRijen)
        throw std::runtime_error("Het werkblad is vol: er passen niet meer dan " + std::to_string(kMaxRijen) +
                                 " rijen op.");
      for (const auto& [kolom, waarde] : cellen) {
        const size_t k = static_cast<size_t>(kolom - 1);
        // A heading goes into row 1 the first time its column receives a value. Sections that turn
        // up late therefore still get one, without a separate heading pass.
        if (!kopGeschreven_[k]) {
          uitvoer_.ExcelCel(1, kolom, Kopje(Kolommen[k]), true);
          kopGeschreven_[k] = true;
        }
        uitvoer_.ExcelCel(Rij, kolom, waarde, false);
      }
    } else if (Kop) {
      for (const auto& c : cellen) uitvoer_.HtmlCel(false, Kopje(Kolommen[static_cast<size_t>(c.first - 1)]), 1);
    } else if (ZonderGaten) {
      // The cells are placed side by side without looking at their column numbers, for tables
      // whose rows fill all their own columns.
      for (const auto& c : cellen) uitvoer_.HtmlCel(true, c.second, 1);
    } else {
      // Empty columns become one wide cell. With five columns and values in 1 and 4, this writes
      // the first value, a blank of width 2, the second value and a blank of width 1. The values
      // have to arrive in rising column order, since a lower column after a higher one gets no
      // gap.
      int gevuld = 0;
      for (const auto& [kolom, waarde] : cellen) {
        if (kolom - 1 > gevuld) {
          uitvoer_.HtmlCel(true, std::string(), kolom - 1 - gevuld);
          gevuld = kolom - 1;
        }
        uitvoer_.HtmlCel(true, waarde, 1);
        ++gevuld;
      }
      const int totaal = static_cast<int>(Kolommen.size());
      if (gevuld < totaal) uitvoer_.HtmlCel(true, std::string(), totaal - gevuld);
    }
    ++Rij;
    paren = std::move(later);
    // The caller has opened the first HTML row already; just the extra rows for repeated labels
    // are opened here.
    if (!paren.empty() && uitvoer_.Html) uitvoer_.HtmlRij();
  }
}

// ---- Where-used lists ----

void TWatWaarLijst::Sorteer() {
  // Sorts on the key without regard to case. Being stable, it leaves entries with equal keys in
  // the order in which they were added.
  std::stable_sort(Regels.begin(), Regels.end(), [](const auto& a, const auto& b) {
    return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end(),
                                        [](char x, char y) {
                                          return std::tolower(static_cast<unsigned char>(x)) <
                                                 std::tolower(static_cast<unsigned char>(y));
                                        });
  });
}

// Collects the addresses in use from locomotives, control stands and hand controllers, one entry
// for each use, so an address used twice gives two lines next to each other after sorting. A list
// that is not loaded is skipped.
TWatWaarLijst LijstLocAdressen() {
  TWatWaarLijst l;
  l.Titel = "Locomotief adressen";
  l.Kopjes = {"Decoderadres", "Waarbij gebruikt", "Omschrijving"};
  auto voeg = [&l](int Adres, char Letter, const std::string& Waarbij, const std::string& Oms) {
    char sleutel[16];
    // Padding to five positions makes the text order equal to the number order: "    3L" sorts
    // before "   12L". Within one address the letter decides, so E comes before H, L, M and S. The
    // buffer has room for the longest int plus the letter.
    std::snprintf(sleutel, sizeof sleutel, "%5d%c", Adres, Letter);
    l.Regels.emplace_back(sleutel, " 0Decoderadres\t" + std::to_string(Adres) + "\t 0Waarbij gebruikt\t" + Waarbij +
                                       "\t 0Omschrijving\t" + Oms);
  };
  if (u_varfil::LijstLoko)
    for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i) {
      const u_varfil::TFileLoko* r = u_varfil::LijstLoko->Records(i);
      voeg(r->decodernr, 'L', "Locomotief", r->naam);
      // An extra address of 0 counts as none. Otherwise the locomotive is listed a second time
      // under that address, with its main address in the text.
      if (r->DecoderNrExtra != 0)
        voeg(r->DecoderNrExtra, 'E', "Extra bij adres: " + std::to_string(r->decodernr), r->naam);
    }
  if (u_varfil::LijstStuu)
    for (int i = 0; i < u_varfil::LijstStuu->Count(); ++i) {
      const u_varfil::TFileStuu* r = u_varfil::LijstStuu->Records(i);
      voeg(r->adres, 'S', "Stuurstand", r->omschrijving);
    }
  if (u_varfil::LijstHand)
    for (int i = 0; i < u_varfil::LijstHand->Count(); ++i) {
      const u_varfil::TFileHand* r = u_varfil::LijstHand->Records(i);
      if (r->handtype == 0) voeg(r->adres, 'H', "Handregelaar", r->omschrijving);
    }
  // Applies to digital system 2, and just when the setting holds an address above 0.
  if (u_varia::DigitaalSysteem == 2 && u_varia::MarklinLocVrij > 0)
    voeg(u_varia::MarklinLocVrij, 'M', "Vrij locadres", "Zie instellingen per database");
  l.Sorteer();
  return l;
}

namespace {

// The result has at least one field, even for an empty text. Callers use v[0] and front() without
// a test because of that, so this must stay so.
std::vector<std::string> prke_Velden(const std::string& Tekst, char Scheiding) {
  std::vector<std::string> v;
  size_t b = 0;
  while (true) {
    const size_t p = Tekst.find(Scheiding, b);
    v.push_back(Tekst.substr(b, p == std::string::npos ? std::string::npos : p - b));
    if (p == std::string::npos) return v;
    b = p + 1;
  }
}

// The reverse of prke_Velden: splitting and joining with the same character gives the text back
// unchanged.
std::string prke_Voeg(const std::vector<std::string>& Velden, char Scheiding) {
  std::string t;
  for (size_t i = 0; i < Velden.size(); ++i) t += (i ? std::string(1, Scheiding) : std::string()) + Velden[i];
  return t;
}

std::string prke_Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// The whole text has to be a number. "12a" stops after two of its three characters and is refused,
// just like an empty text or a number too large for int. The error ends the export instead of
// listing a wrong card.
int prke_LeesKaart(const std::string& Tekst) {
  const std::string t = prke_Trim(Tekst);
  size_t n = 0;
  int waarde = 0;
  try {
    waarde = std::stoi(t, &n);
  } catch (const std::exception&) {
    n = 0;
  }
  if (t.empty() || n != t.size()) throw std::runtime_error("Blokkaart \"" + t + "\" in een wisselstraat is geen getal.");
  return waarde;
}

}  // namespace

// Joins neighbouring lines with the same key into one, so the list has to be sorted on that key
// beforehand. With tabs, fields are labels and values in turn: "L\tA\tW\tx" followed by
// "L\tA\tW\ty" becomes one line whose last value is "x\ny" when Sleutelvelden is 2. The first line
// of a group supplies the key fields and the labels.
void VoegRegelsSamen(std::vector<std::string>& Lijst, int Sleutellengte, int Sleutelvelden, bool AlleenNaGevuld,
                     char Scheiding) {
  auto sleutel = [&](const std::vector<std::string>& v) {
    // A length other than 0 takes the first characters of the first field as key. Otherwise two or
    // more key fields give the first two joined, which for tabbed lines is the first label with
    // its value.
    if (Sleutellengte != 0) return v[0].substr(0, static_cast<size_t>(Sleutellengte));
    if (Sleutelvelden >= 2 && v.size() >= 2) return v[0] + Scheiding + v[1];
    return v[0];
  };
  std::vector<std::string> uit;
  std::vector<std::string> bewaard;
  std::string bewaardSleutel;
  for (const std::string& regel : Lijst) {
    std::vector<std::string> v = prke_Velden(regel, Scheiding);
    const std::string k = sleutel(v);
    if (!uit.empty() && k == bewaardSleutel) {
      for (size_t i = static_cast<size_t>(std::max(Sleutelvelden, 0)); i < v.size(); ++i) {
        // With tabs the even positions hold labels. They are the same in each line and would
        // otherwise be repeated inside the merged cell.
        if (Scheiding == '\t' && i % 2 == 0) continue;
        // A later line may have more fields than the first one of its group.
        if (i >= bewaard.size()) bewaard.resize(i + 1);
        // With AlleenNaGevuld a value placed in an empty field gets no line break before it.
        // Without it the break is added regardless, so that the n-th line of one cell stays level
        // with the n-th line of the next.
        if (!(AlleenNaGevuld && bewaard[i].empty())) bewaard[i] += '\n';
        bewaard[i] += v[i];
      }
      uit.back() = prke_Voeg(bewaard, Scheiding);
      continue;
    }
    bewaard = std::move(v);
    bewaardSleutel = k;
    uit.push_back(regel);
  }
  Lijst = std::move(uit);
}

// Gathers card numbers from blocks, routes and block groups, then sorts them together on number
// and kind. The sort key holds the number in five positions and a letter: B for a block, H for a
// manual route, O for a group and W for a route between two blocks. HTML gets one row for each
// card, a worksheet one for each use.
TWatWaarLijst LijstBlokkaarten(const std::vector<u_varrdn::TBlok*>& Blokken,
                               const std::function<u_varrdn::TBlok*(int32_t)>& ZoekBlok, bool Html,
                               const std::string& Map) {
  TWatWaarLijst l;
  l.Titel = "Blokkaarten";
  l.Kopjes = {"Blokkaart", "Blok", "Wisselstraat", "Blokgroep"};
  struct TKaart {
    std::string sleutel;
    std::string rij;
  };
  std::vector<TKaart> kaarten;
  // The fixed width serves twice: it makes the keys sort by number, and the number is cut from the
  // first five characters of the key again when the lines are built.
  auto kaartTekst = [](int Kaart) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%5d", Kaart);
    return std::string(buf);
  };
  for (const u_varrdn::TBlok* b : Blokken)
    if (b && b->BlokkaartNummer >= 0)
      kaarten.push_back({kaartTekst(b->BlokkaartNummer) + "B", "\t 0Blok\t" + std::to_string(b->Nummer) +
                                                                 "\t 0Wisselstraat\t"});
  // The routes of the layout file.
  std::vector<std::string> gezien;
  // Routes are read one record at a time from the layout file in Map; each successful LeesWstr
  // makes the next one available through RecWstr.
  u_varfilbaan::OpenBaanVanAf(Map);
  const int16_t versie = static_cast<int16_t>(u_varfilbaan::GeefConv("wstr"));
  try {
  while (u_varfilbaan::LeesWstr(versie)) {
    const u_varfilbaan::TFileWstr& r = *u_varfilbaan::RecWstr;
    const std::string tekst = prke_Trim(r.Blokkaarten);
    // A bar alone means that the groups on both sides are empty, so there is no card to list.
    if (tekst.empty() || tekst == "|") continue;
    for (const std::string& groep : prke_Velden(tekst, '|'))
      for (const std::string& item : prke_Velden(groep, ',')) {
        if (prke_Trim(item).empty()) continue;
        const int kaart = prke_LeesKaart(item);
        TKaart k;
        // A route that lacks a block at either end cannot be named by two block numbers and is
        // listed as "Handmatig".
        if (r.VanBlokID < 0 || r.NaarBlokID < 0) {
          k = {kaartTekst(kaart) + "H", "\t 0Blok\t\t 0Wisselstraat\tHandmatig"};
        } else {
          u_varrdn::TBlok* van = ZoekBlok ? ZoekBlok(r.VanBlokID) : nullptr;
          u_varrdn::TBlok* naar = ZoekBlok ? ZoekBlok(r.NaarBlokID) : nullptr;
          // A route naming a block that ZoekBlok does not find is left out without a message.
          if (!van || !naar) continue;
          // Card 12 on the route from block 3 to block 7 gets the key "   12W    3*    7". The
          // padded block numbers put the routes of one card in numeric order as well.
          k = {kaartTekst(kaart) + "W" + kaartTekst(van->Nummer) + "*" + kaartTekst(naar->Nummer),
               "\t 0Blok\t\t 0Wisselstraat\t" + std::to_string(van->Nummer) + " -> " + std::to_string(naar->Nummer)};
        }
        // One card can occur in several groups of a route, or in several routes between the same
        // two blocks. The key then comes out the same and one line is enough.
        if (std::find(gezien.begin(), gezien.end(), k.sleutel) != gezien.end()) continue;
        gezien.push_back(k.sleutel);
        kaarten.push_back(std::move(k));
      }
  }
  } catch (...) {
    // An unreadable card number or a read error would otherwise leave the layout file open; the
    // error itself goes on to the caller.
    u_varfilbaan::SluitBaan();
    throw;
  }
  if (u_varfil::LijstOpst)
    for (int i = 0; i < u_varfil::LijstOpst->Count(); ++i) {
      const u_varfil::TFileOpst* g = u_varfil::LijstOpst->Records(i);
      if (g->hccmblokkaart >= 0)
        kaarten.push_back({kaartTekst(g->hccmblokkaart) + "O",
                           "\t 0Blok\t\t 0Wisselstraat\t\t 0Blokgroep\t" + g->omschrijving});
    }
  // Each line gets its first column here, so the three sources above just had to supply what
  // follows it.
  for (TKaart& k : kaarten) l.Regels.emplace_back(k.sleutel, " 0Blokkaart\t" + k.sleutel.substr(0, 5) + k.rij);
  l.Sorteer();
  if (Html) {
    std::vector<std::string> rijen;
    for (auto& [sleutel, rij] : l.Regels) {
      // Block and route lines have no group column. Without this one, a group merged into such a
      // line would arrive without its label, because VoegRegelsSamen does not copy labels from
      // later lines.
      if (rij.find(" 0Blokgroep\t") == std::string::npos) rij += "\t 0Blokgroep\t";
      rijen.push_back(rij);
    }
    // The key is the first label with its value, so the card number. Merging starts at position 3,
    // the block column, and the card is not repeated.
    VoegRegelsSamen(rijen, 0, 3, true, '\t');
    l.Regels.clear();
    for (std::string& r : rijen) l.Regels.emplace_back(std::string(), std::move(r));
  }
  return l;
}

namespace {

// The ids of a comma list; an item that is no number reads 0 (no action has it).
std::vector<int32_t> prke_Ids(const std::string& Lijst) {
  std::vector<int32_t> ids;
  for (const std::string& item : prke_Velden(Lijst, ',')) {
    const std::string t = prke_Trim(item);
    if (t.empty()) continue;
    char* eind = nullptr;
    const long v = std::strtol(t.c_str(), &eind, 10);
    ids.push_back(eind && *eind == 0 ? static_cast<int32_t>(v) : 0);
  }
  return ids;
}

// The first id of a text; 0 when there is none.
int32_t prke_Id(const std::string& Tekst) {
  const std::vector<int32_t> ids = prke_Ids(Tekst);
  return ids.empty() ? 0 : ids.front();
}

}  // namespace

// Goes through the records that can refer to a logical action and adds a line for each reference
// found. Every line starts with the description of the action, so sorting on the whole line brings
// the uses of one action together. HTML then merges those into a single row.
TWatWaarLijst LijstLogischeActies(bool Html, const TWatWaarBron& Bron) {
  TWatWaarLijst l;
  l.Titel = "Logische acties";
  l.Kopjes = {"Logische actie", "Waarin gebruikt", "Omschrijving"};
  // The codes passed to voeg are looked up with at(), which throws for an unknown one; a new kind
  // of use needs an entry here first.
  static const std::map<std::string, std::string> gebruik = {
      {"SZ", "Schakelaar (zet)"},
      {"ST", "Schakelaar (toon)"},
      {"AI", "Conditie speciale actie"},
      {"AO", "Output speciale actie"},
      {"VR", "Variabele treinroute"},
      {"TE", "Telfunctie"},
      {"OP", "Blokgroep (altijd vertrekken)"},
      {"OQ", "Blokgroep (\xe9\xe9n trein vertrekken)"},
      {"OR", "Blokgroep (blokkeer vertrek)"},
      {"OS", "Blokgroep (blokkeer plaatsmaken)"},
      {"LO", "Input logische actie (and/or)"},
      {"L1", "Locomotieffuncie (aan/uit)"},
      {"L2", "Locomotieffuncie (aan)"},
      {"L3", "Locomotieffuncie (uit)"},
      {"L4", "Locomotieffuncie (toggle)"},
      {"VH", "Vaste treinroute (starten)"},
      {"VA", "Vaste treinroute (regels)"},
      {"BL", "Blok (dynamische snelheid)"},
      {"BO", "Blok (uitschakelen opties)"},
      {"BT", "Bloktype (dynamische snelheid)"},
      {"S1", "Sequens: inschakelen"},
      {"S2", "Sequens: afbreken"},
      {"S3", "Sequens: regel"},
  };
  // The entries carry their texts: nothing refers back to a record.
  std::vector<std::string> rijen;
  // Looks up the action and drops the reference when it is not found. Many callers below can
  // therefore pass an id without testing whether it is filled in.
  auto voeg = [&rijen](int32_t Id, const char* Code, const std::string& Oms) {
    const u_varfil::TFileAclo* a = u_varfil::ZoekRecord(Id, u_varfil::LijstAclo);
    if (!a) return;
    rijen.push_back(" 0Logische actie\t" + a->omschrijving + "\t 0Waarin gebruikt\t" + gebruik.at(Code) +
                    "\t 0Omschrijving\t" + Oms);
  };
  // A list that is not loaded is passed over, which saves that test at each call.
  auto elk = [](const auto& Lijst, const auto& Doe) {
    if (Lijst)
      for (int i = 0; i < Lijst->Count(); ++i) Doe(*Lijst->Records(i));
  };
  if (Bron.Elementen)
    for (Wissels::TWisselPre* e : *Bron.Elementen)
      if (const auto* k = dynamic_cast<const Wissels::TSchakelaar*>(e)) {
        if (k->LogActie > 0) voeg(k->LogActie, "SZ", k->HintTekst);
        if (k->LogActieToon > 0) voeg(k->LogActieToon, "ST", k->HintTekst);
      }
  elk(u_varfil::LijstActi, [&](const u_varfil::TFileActi& r) {
    // Items that start with L refer to a logical action and have its id after the letter: "L12"
    // gives 12. Other items, and an L with nothing behind it, are skipped.
    for (const std::string& item : prke_Velden(r.bezetmelders, ','))
      if (item.size() > 1 && item[0] == 'L') voeg(prke_Id(item.substr(1)), "AI", r.omschrijving);
    if (r.actiesoort == 13) voeg(r.acloid, "AO", r.omschrijving);
  });
  elk(u_varfil::LijstDrgl, [&](const u_varfil::TFileDrgl& r) {
    if (r.geldtwanneer == 3) voeg(r.logacti, "VR", r.omschrijving);
  });
  elk(u_varfil::LijstTelf, [&](const u_varfil::TFileTelf& r) {
    for (const std::string* lijst : {&r.acloidplus, &r.acloidmin, &r.acloidtogplus, &r.acloidtogmin})
      for (int32_t id : prke_Ids(*lijst)) voeg(id, "TE", r.omschrijving);
    voeg(r.acloidreset, "TE", r.omschrijving);
    for (int32_t id : r.resultacloid) voeg(id, "TE", r.omschrijving);
  });
  elk(u_varfil::LijstOpst, [&](const u_varfil::TFileOpst& r) {
    const std::pair<int32_t, const char*> acties[] = {
        {r.acloid, "OP"}, {r.aclovertid, "OQ"}, {r.acloblok, "OR"}, {r.acloplaats, "OS"}};
    for (const auto& [id, code] : acties)
      if (id > 0) voeg(id, code, r.omschrijving);
  });
  elk(u_varfil::LijstAclo, [&](const u_varfil::TFileAclo& r) {
    const std::vector<std::string> items = prke_Velden(r.andor, ',');
    // Just the items at even positions hold ids, so the step is two: in "12,x,15" the ids are 12
    // and 15.
    for (size_t i = 0; i < items.size(); i += 2)
      if (!prke_Trim(items[i]).empty()) voeg(prke_Id(items[i]), "LO", r.omschrijving);
  });
  elk(u_varfil::LijstLofu, [&](const u_varfil::TFileLofu& r) {
    // When one action is set for the function, the three lists of ids are not looked at.
    if (r.aclo > 0) {
      voeg(r.aclo, "L1", r.omschrijving);
      return;
    }
    for (int32_t id : prke_Ids(r.zetaan)) voeg(id, "L2", r.omschrijving);
    for (int32_t id : prke_Ids(r.zetuit)) voeg(id, "L3", r.omschrijving);
    for (int32_t id : prke_Ids(r.toggle)) voeg(id, "L4", r.omschrijving);
  });
  // The fixed train routes: the action that starts them, and the actions
  // their steps wait for (stop behaviour 8, 9 and 10).
  elk(u_varfil::LijstDvhe, [&](const u_varfil::TFileDvhe& r) {
    if (r.aclo != -1) voeg(r.aclo, "VH", r.omschrijving);
    u_varfil::TDvreLijst stappen;
    u_varfil::LeesDvre(r.id, &stappen);
    // Remembers what this route has listed already. Several steps in the same block can wait for
    // the same action, and that gives one line.
    std::vector<std::pair<int32_t, std::string>> gehad;
    for (const u_varfil::TFileDvre& stap : stappen) {
      std::vector<int32_t> ids;
      if (stap.Rijgedrag == 8 || stap.Rijgedrag == 9) {
        ids.push_back(prke_Id(prke_Velden(stap.VerderAls, ',').front()));
      } else if (stap.Rijgedrag == 10) {
        const std::vector<std::string> d = prke_Velden(stap.VerderAls, '|');
        // The ids are in the seventh, eighth and ninth field; a shorter text gives as many as it
        // has.
        for (size_t i = 6; i < 9 && i < d.size(); ++i) ids.push_back(prke_Id(d[i]));
      }
      std::string oms = r.omschrijving;
      // The block number sets the steps of one route apart. Without a model, or for an unknown
      // block, the text is the route description alone, and equal ids then fall together.
      const u_varrdn::TBlok* b = Bron.Model ? Bron.Model->ZoekBlok(stap.BlokID) : nullptr;
      if (b) oms += " / blok: " + std::to_string(b->Nummer);
      for (int32_t id : ids) {
        if (std::find(gehad.begin(), gehad.end(), std::pair {id, oms}) != gehad.end()) continue;
        gehad.emplace_back(id, oms);
        voeg(id, "VA", oms);
      }
    }
  });
  elk(u_varfil::LijstBlav, [&](const u_varfil::TFileBlav& r) {
    std::string oms = "Blok " + std::to_string(r.bloknr);
    if (!r.omschrijving.empty()) oms += " (" + r.omschrijving + ")";
    for (int32_t id : r.acloid) voeg(id, "BL", oms);
    for (int32_t id : {r.acloidoptvoorrangnasec, r.acloidoptminwtijdkeren, r.acloidoptvrijetijd,
                       r.acloidoptgeenwachttijd})
      voeg(id, "BO", oms);
  });
  elk(u_varfil::LijstBtyp, [&](const u_varfil::TFileBtyp& r) {
    for (int32_t id : r.acloid) voeg(id, "BT", "Bloktype (" + r.omschrijving + ")");
  });
  elk(u_varfil::LijstLseq, [&](const u_varfil::TFileLseq& r) {
    voeg(r.acloid_in1, "S1", r.omschrijving);
    voeg(r.acloid_in2, "S1", r.omschrijving);
    voeg(r.acloid_af, "S2", r.omschrijving);
    // A bar separates the steps, and the id is the part of a step before the first escape
    // character. Empty steps are skipped.
    for (const std::string& stap : prke_Velden(r.sequens, '|'))
      if (!stap.empty()) voeg(prke_Id(prke_Velden(stap, '\x1b').front()), "S3", r.omschrijving);
  });
  // The line is its own key: the leading label is the same everywhere, so the order is by action,
  // then by use and then by description.
  for (std::string& r : rijen) l.Regels.emplace_back(r, r);
  l.Sorteer();
  if (Html) {
    std::vector<std::string> samen;
    for (auto& r : l.Regels) samen.push_back(r.second);
    // The action's name is the key. An empty description still adds a line break, which keeps each
    // use on the same height as its own description.
    VoegRegelsSamen(samen, 0, 2, false, '\t');
    l.Regels.clear();
    for (std::string& r : samen) l.Regels.emplace_back(std::string(), std::move(r));
  }
  return l;
}

// Handles the ticked lists in the order of the vector below. NieuweTabel is called just for HTML,
// where each list gets a table of its own; in a worksheet the lists follow one another on the same
// sheet and share columns with equal labels.
void Tf_prke::ExporteerWatWaar(TParenSchrijver& Schrijver,
                               const std::function<void(const std::string&)>& NieuweTabel) {
  // The writer keeps its columns over all lists. Without this setting, the rows of a later HTML
  // table would be padded for the columns of earlier ones.
  Schrijver.ZonderGaten = true;
  const std::vector<QCheckBox*> vakken = {chk_watwaar_fun, chk_watwaar_bzt,  chk_watwaar_loc,
                                          chk_watwaar_log, chk_watwaar_drgl, chk_watwaar_bka};
  int aantal = 0;
  for (QCheckBox* c : vakken) aantal += c->isChecked() ? 1 : 0;
  TWatWaarBron bron;
  // A source given through Bron replaces the main window. With neither, the lists that need a
  // model or track elements have to do with an empty source.
  if (Bron) {
    bron = Bron();
  } else if (mdi_) {
    bron.Model = &mdi_->Model();
    if (mdi_->Baanoverzicht) bron.Elementen = &mdi_->Baanoverzicht->Elementen();
    u_f_mdi::Tf_mdi* mdi = mdi_;
    bron.SeinBlokken = [mdi](const Wissels::TWisselBasis* Sein) {
      std::string t;
      mdi->Model().GeefSeinBlokken(Sein, t);
      return t;
    };
  }
  if (u_f_perc::f_perc) u_f_perc::f_perc->ZetAantalStappen(static_cast<uint8_t>(aantal));
  for (QCheckBox* c : vakken) {
    if (!c->isChecked()) continue;
    // The tick alone does not decide: cards are listed just when the block system is in use.
    if (c == chk_watwaar_bka && !u_varia::BlokSysteem) continue;
    TWatWaarLijst lijst;
    if (c == chk_watwaar_loc) {
      lijst = LijstLocAdressen();
    } else if (c == chk_watwaar_log) {
      lijst = LijstLogischeActies(ExportSoort == 1, bron);
    } else if (c == chk_watwaar_bka) {
      const std::vector<u_varrdn::TBlok*> blokken =
          Blokken ? Blokken() : mdi_ ? mdi_->Blokken : std::vector<u_varrdn::TBlok*> {};
      lijst = LijstBlokkaarten(
          blokken,
          [this, &blokken](int32_t Id) -> u_varrdn::TBlok* {
            // The ids are looked up in the same set the blocks came from: the main window's own
            // search when it supplied them, otherwise the supplied list.
            if (mdi_ && !Blokken) return mdi_->ZoekBlok(Id);
            for (u_varrdn::TBlok* b : blokken)
              if (b->Id == Id) return b;
            return nullptr;
          },
          ExportSoort == 1);
    } else if (c == chk_watwaar_fun) {
      lijst = LijstUitgangen(bron, ExportSoort == 1);
    } else if (c == chk_watwaar_bzt) {
      lijst = LijstBezetmeldpunten(bron, ExportSoort == 1);
    } else {
      lijst = LijstTreinroutes();
    }
    // An empty list gets no table and no headings. When this holds for all the ticked lists,
    // NieuweTabel is not called, and for HTML no page is opened.
    if (lijst.Regels.empty()) continue;
    if (ExportSoort == 1) {
      NieuweTabel(lijst.Titel);
      std::string kop;
      // Builds the headings in the form SchrijfParen reads: " 0Blokkaart\t-\t 0Blok\t-" and so on.
      // The dashes fill the places of the values, which a heading row does not show.
      for (const std::string& k : lijst.Kopjes) kop += (kop.empty() ? " 0" : "\t 0") + k + "\t-";
      Schrijver.SchrijfParen(true, kop);
      // Opens the row for the first line. The loop opens the next one just when another line
      // follows, which avoids an empty row at the end of the table.
      U_exporthtml::StartRij();
    }
    if (u_f_perc::f_perc) u_f_perc::f_perc->VolgendeStap(static_cast<int>(lijst.Regels.size()));
    for (size_t i = 0; i < lijst.Regels.size(); ++i) {
      if (u_f_perc::f_perc) u_f_perc::f_perc->DoeStap();
      Schrijver.SchrijfParen(false, lijst.Regels[i].second);
      if (ExportSoort == 1 && i + 1 < lijst.Regels.size()) U_exporthtml::StartRij();
    }
  }
}

// ---- The dialog ----

QCheckBox* Tf_prke::Vink(const char* Tekst) {
  // Boxes start disabled, because neither kind of export is chosen yet; RbtClick enables the ones
  // that belong to the choice. The layout of the group box becomes responsible for giving them a
  // parent.
  auto* c = new QCheckBox(platform::NaarQString(Tekst));
  c->setEnabled(false);
  return c;
}

// Mdi may be null: the export then depends on the callbacks Bron and Blokken, and parts that need
// the main window are left empty.
Tf_prke::Tf_prke(QWidget* Ouder, u_f_mdi::Tf_mdi* Mdi) : QDialog(Ouder), mdi_(Mdi) {
  setObjectName("f_prke");
  setWindowTitle(platform::NaarQString("Exporteer gegevens"));
  setModal(true);
  auto* groep = new QGroupBox(this);
  auto* g = new QVBoxLayout(groep);
  rbt_blokken = new QRadioButton(platform::NaarQString("&Definitie blokken"));
  g->addWidget(rbt_blokken);
  chk_blok_basis = Vink("Basisgegevens");
  chk_blok_kl = Vink("Kort/lang schakeling");
  chk_blok_richt = Vink("Richting(en)");
  chk_blok_dead = Vink("Deadlock(s)");
  chk_blok_bezet = Vink("Bezetmeldpunten");
  chk_blok_defricht = Vink("Default rijrichting");
  for (QCheckBox* c : {chk_blok_basis, chk_blok_kl, chk_blok_richt, chk_blok_dead, chk_blok_bezet, chk_blok_defricht})
    g->addWidget(c);
  rbt_watwaar = new QRadioButton(platform::NaarQString("&Wat waar gebruikt"));
  g->addWidget(rbt_watwaar);
  chk_watwaar_fun = Vink("Uitgangen functiedecoder(s)");
  chk_watwaar_bzt = Vink("Bezetmeldpunten");
  chk_watwaar_loc = Vink("Locomotief adressen");
  chk_watwaar_log = Vink("Logische acties");
  chk_watwaar_drgl = Vink("Variabele treinroutes");
  chk_watwaar_bka = Vink("Blokkaarten");
  for (QCheckBox* c : {chk_watwaar_fun, chk_watwaar_bzt, chk_watwaar_loc, chk_watwaar_log, chk_watwaar_drgl,
                       chk_watwaar_bka})
    g->addWidget(c);
  but_oke = new QPushButton("OK");
  but_oke->setEnabled(false);
  but_cancel = new QPushButton(platform::NaarQString("Annuleren"));
  but_help = new QPushButton("Help");
  auto* knoppen = new QHBoxLayout;
  knoppen->addWidget(but_oke);
  knoppen->addWidget(but_cancel);
  knoppen->addWidget(but_help);
  auto* laag = new QVBoxLayout(this);
  laag->addWidget(groep);
  laag->addLayout(knoppen);
  // The clicked signal comes from the user and not from setChecked. Code that selects a radio
  // button itself has to call RbtClick afterwards to enable the boxes.
  QObject::connect(rbt_blokken, &QRadioButton::clicked, this, [this] { RbtClick(); });
  QObject::connect(rbt_watwaar, &QRadioButton::clicked, this, [this] { RbtClick(); });
  QObject::connect(but_oke, &QPushButton::clicked, this, [this] { but_okeClick(); });
  QObject::connect(but_cancel, &QPushButton::clicked, this, &QDialog::reject);
  FormShow();
}

// The rest of the class tests for 1 to choose HTML, and 0 stands for a worksheet. Call this before
// VoerUit, which picks its target by it.
void Tf_prke::ZetExportSoort(uint8_t Soort) {
  ExportSoort = Soort;
  setWindowTitle(platform::NaarQString(Soort == 0 ? "Exporteer naar Excel" : "Exporteer naar Html"));
}

// Digital system 5 has no block export; the where-used lists stay available.
void Tf_prke::FormShow() { rbt_blokken->setEnabled(u_varia::DigitaalSysteem != 5); }

// Brings the boxes in line with the chosen kind of export. For digital system 5 just the list of
// outputs is left, and the two boxes on block directions and cards also need the block system.
void Tf_prke::RbtClick() {
  const bool blokken = rbt_blokken->isChecked();
  const bool watwaar = rbt_watwaar->isChecked();
  const bool d63 = u_varia::DigitaalSysteem == 5;
  but_oke->setEnabled(true);
  for (QCheckBox* c : {chk_blok_basis, chk_blok_kl, chk_blok_richt, chk_blok_dead, chk_blok_bezet})
    c->setEnabled(blokken);
  chk_blok_defricht->setEnabled(blokken && u_varia::BlokSysteem);
  chk_watwaar_fun->setEnabled(watwaar);
  for (QCheckBox* c : {chk_watwaar_bzt, chk_watwaar_loc, chk_watwaar_log, chk_watwaar_drgl})
    c->setEnabled(watwaar && !d63);
  chk_watwaar_bka->setEnabled(watwaar && !d63 && u_varia::BlokSysteem);
  // Has to come after all the enabling above. It clears ticks left from the other choice, so the
  // export does not find a box ticked that the user can no longer reach.
  for (QCheckBox* c : findChildren<QCheckBox*>())
    if (!c->isEnabled()) c->setChecked(false);
  // When one box is all there is to choose, it is ticked at once.
  if (d63 && chk_watwaar_fun->isEnabled() && !chk_watwaar_fun->isChecked()) chk_watwaar_fun->setChecked(true);
}

// Accepting is refused as long as the chosen kind has no box ticked; the dialog then stays open
// with the focus on the first box of that group.
void Tf_prke::but_okeClick() {
  auto geen = [](std::initializer_list<QCheckBox*> Lijst) {
    return std::none_of(Lijst.begin(), Lijst.end(), [](QCheckBox* c) { return c->isChecked(); });
  };
  if (rbt_blokken->isChecked() &&
      geen({chk_blok_basis, chk_blok_kl, chk_blok_richt, chk_blok_dead, chk_blok_bezet, chk_blok_defricht})) {
    platform::Bericht("Er is niets geselecteerd om te printen van het blok!", platform::BerichtSoort::Fout,
                      platform::mbOK);
    chk_blok_basis->setFocus();
    return;
  }
  if (rbt_watwaar->isChecked() && geen({chk_watwaar_fun, chk_watwaar_bzt, chk_watwaar_loc, chk_watwaar_log,
                                        chk_watwaar_drgl, chk_watwaar_bka})) {
    platform::Bericht("Er is niets geselecteerd om te printen van \"wat / waar gebruikt\".",
                      platform::BerichtSoort::Fout, platform::mbOK);
    chk_watwaar_fun->setFocus();
    return;
  }
  // The export itself runs after the dialog closed, before it is freed.
  accept();
}

// In HTML, "12, 13" becomes two lines in one cell. A comma without a space after it stays, and for
// a worksheet the text is left as it is.
std::string Tf_prke::KommaNaarRegel(const std::string& Tekst) const {
  if (ExportSoort != 1) return Tekst;
  std::string t;
  for (size_t i = 0; i < Tekst.size(); ++i) {
    if (Tekst[i] == ',' && i + 1 < Tekst.size() && Tekst[i + 1] == ' ') {
      t += '\n';
      ++i;
    } else {
      t += Tekst[i];
    }
  }
  return t;
}

// Puts the section number before each label, in section 3 for example " 3Lengte". "Uit blok"
// occurs in several sections and gets a separate column in each that way. The width of two is what
// Kopje strips, and the remainder keeps the number within it.
void Tf_prke::VoegParenToe(std::string& Regel, const std::string& Tekst) {
  char prefix[8];
  std::snprintf(prefix, sizeof prefix, "%2d", sectie_ % 100);
  for (const auto& [label, waarde] : prke_Paren(Tekst)) {
    if (!Regel.empty()) Regel += '\t';
    Regel += prefix + label + '\t' + waarde;
  }
}

// Builds one line with a section for each ticked part. Every part calls sectie, even when the
// block has nothing to show there: the section number is in the labels, and skipping one would
// move the later values of this block under other columns. A non-null Kop receives the labels of
// the same sections.
std::string Tf_prke::BlokRegel(u_varrdn::TBlok& B, std::string* Kop) {
  std::string regel = " 0Bloknummer\t" + prke_Getal(B.Nummer);
  sectie_ = 0;
  if (Kop) *Kop = " 0Bloknummer\t-";
  // The template lists the labels a section can have and is used for the headings when the first
  // block has few or no values of its own. An empty template means that the pairs themselves
  // already name each column.
  auto sectie = [&](const std::string& Paren, const std::string& Sjabloon) {
    ++sectie_;
    VoegParenToe(regel, Paren);
    if (Kop) VoegParenToe(*Kop, Sjabloon.empty() ? Paren : Sjabloon);
  };
  if (chk_blok_basis->isChecked()) {
    std::string p = "Omschrijving\t" + B.GeefOmschrijving();
    // Text that is no number reads as 0 and is shown as a dash, just like an empty one.
    const int punt = std::atoi(B.Bezetmeldpunt.c_str());
    p += "\tBezetmeldpunt\t" + (punt >= 1 ? u_prcfil::BezetNaarString(punt) : std::string("-"));
    p += "\tBovenleiding\t" + U_basis::GeefJaNee(B.Bovenleiding);
    // The two spellings of the label differ in case alone, and columns are matched without case,
    // so both end up in the same one.
    p += B.BlokType ? "\tBloktype\t" + B.BlokType->omschrijving : std::string("\tBlokType\tOnbekend!");
    p += "\tTweerichtingsgroep\t" + (B.GroepNummer == 0 ? std::string("-") : prke_Getal(B.GroepNummer));
    p += "\tNetwerkovergang\t" + U_basis::GeefJaNee(B.Netwerk);
    if (u_varia::BlokSysteem)
      p += "\tBlokkaart\t" + (B.BlokkaartNummer != 0                                 ? prke_Getal(B.BlokkaartNummer)
                              : u_varia::DigitaalSysteem == 7 && B.DinamoBlokkaart ? std::string("Geen kaart is oke")
                                                                                     : std::string("-"));
    sectie(p, std::string());
  }
  if (chk_blok_kl->isChecked()) {
    std::string p;
    // A length of 0 leaves the section without values; the labels in the template still reserve
    // its columns.
    if (B.KortLangLengte != 0) {
      const int soort = B.KortLangDecoder ? B.KortLangDecoder->Soort : 0;
      // The kind is kept within 0 to 15 before it is used as an index in DecoderSoorten.
      p = "Lengte\t" + prke_Getal(B.KortLangLengte) + "\tType functiedecoder\t" +
          (soort >= 0 && soort < 16 ? u_varia::DecoderSoorten[soort].Naam : std::string("-")) + "\tAdres\t" +
          prke_Getal(B.KortLangUitgang) + "\tFout aangesloten\t" + U_basis::GeefJaNee(B.KortLangOmgekeerd);
    }
    sectie(p, "Lengte\t0\tType functiedecoder\t-\tAdres\t-\tFout aangesloten\t-");
  }
  if (chk_blok_richt->isChecked()) {
    std::string p;
    static const char* const regels[] = {"Volgorde", "Kans", "Lengte"};
    for (const auto& h : B.Herkomsten) {
      // The origin block and the ordering rule are shown on the first exit of each origin. Later
      // exits repeat those labels with empty values, and the repetition makes SchrijfParen start a
      // new row: an origin with two exits gives two rows, the second with both cells blank.
      bool eerste = true;
      for (const auto& u : h->Uitgangen) {
        if (!u->Naar) continue;
        if (!p.empty()) p += '\t';
        p += "Uit blok\t" + (eerste && h->Van ? prke_Getal(h->Van->Nummer) : std::string());
        p += "\tNaar blok\t" + prke_Getal(u->Naar->Nummer);
        p += "\tKeer loc\t" + std::string(u->Keren ? "Ja" : "-");
        p += "\tVolgorde/Kans\t" + (eerste ? std::string(h->Basis < 3 ? regels[h->Basis] : "???") : std::string());
        p += "\tWaarde\t" + prke_Getal(u->Kans);
        eerste = false;
      }
    }
    sectie(p, "Uit blok\t-\tNaar blok\t-\tKeer loc\t-\tVolgorde/Kans\t-\tWaarde\t-");
  }
  if (chk_blok_dead->isChecked()) {
    std::string p;
    // Each call of GeefUitrijVoorwaardeTekst gives the next condition and an empty text ends the
    // series. The position is kept in the block itself, so it is set back first; otherwise an
    // earlier reading could make this one start halfway.
    B.UitrijIndex = 0;
    for (std::string t = B.GeefUitrijVoorwaardeTekst(); !t.empty(); t = B.GeefUitrijVoorwaardeTekst()) {
      if (!p.empty()) p += '\t';
      p += "Naar blok\t" + t;
    }
    sectie(p, "Naar blok\t-\tAlle blokken moeten vrij zijn\t-\tMinimaal .. blok(ken) vrij\t-");
  }
  if (chk_blok_bezet->isChecked()) {
    // The answer is one text that is taken apart here. Up to the first escape character come
    // lines, each with an optional second half after '\x1c'. Next comes a part that starts after a
    // tab, and after another escape character the external panel. Without a main window the text
    // is empty and each section reports that nothing is recorded.
    const std::string info = mdi_ ? mdi_->Treinroutes().GeefInfoBezetmeldpunten(&B, 1) : std::string();
    const size_t esc = info.find('\x1b');
    const std::string deel1 = info.substr(0, esc);
    std::string p1, p2;
    std::vector<std::string> rest;
    if (deel1.empty()) {
      p1 = "Uit blok\t-\tBezetmeldpunten\tNiets vastgelegd";
    } else {
      size_t b = 0;
      // Leaves through the break after the last line, which has no line feed behind it.
      while (b <= deel1.size()) {
        const size_t lf = deel1.find('\n', b);
        const std::string lijn = deel1.substr(b, lf == std::string::npos ? std::string::npos : lf - b);
        const size_t fs = lijn.find('\x1c');
        if (!lijn.substr(0, fs).empty()) p1 += (p1.empty() ? "" : "\t") + KommaNaarRegel(lijn.substr(0, fs));
        // The second halves are set aside because they form a section of their own, with different
        // columns, after this one is complete.
        if (fs != std::string::npos && fs + 1 < lijn.size()) rest.push_back(lijn.substr(fs + 1));
        if (lf == std::string::npos) break;
        b = lf + 1;
      }
    }
    sectie(p1, "Uit blok\t-\tBezetmeldpunten\t-");
    for (const std::string& r : rest) p2 += (p2.empty() ? "" : "\t") + KommaNaarRegel(r);
    sectie(p2, "Uit blok\t-\tBezetmelder/Lengte\t-");
    // What stands before the tab is skipped. When there is no tab, the remainder counts as empty,
    // and so does the panel part behind it.
    std::string na = esc == std::string::npos ? std::string() : info.substr(esc + 1);
    const size_t tab = na.find('\t');
    na = tab == std::string::npos ? std::string() : na.substr(tab + 1);
    const size_t esc2 = na.find('\x1b');
    const std::string bezetBij = na.substr(0, esc2);
    sectie("Bezet bij:\t" + (bezetBij.empty() ? std::string("Niets vastgelegd") : KommaNaarRegel(bezetBij)),
           "Bezet bij:\t-");
    // The flag is the same for all blocks of a run, so this section is present for each of them or
    // for none and the numbering of the next section holds.
    if (metTableau_) {
      const std::string tableau = esc2 == std::string::npos ? std::string() : na.substr(esc2 + 1);
      sectie(tableau.empty() ? std::string("Extern tableau:\tNiets vastgelegd") : tableau, "Extern tableau:\t-");
    }
  }
  if (chk_blok_defricht->isChecked() && u_varia::BlokSysteem) {
    // The blocks this block leads to, with the direction set for each pair.
    std::vector<std::string> nummers, richtingen;
    for (int32_t id : u_f_acnn::GeefBestemmingen(&B)) {
      u_varrdn::TBlok* naar = nullptr;
      if (mdi_) {
        naar = mdi_->ZoekBlok(id);
      } else if (Blokken) {
        for (u_varrdn::TBlok* b : Blokken())
          if (b && b->Id == id) naar = b;
      }
      if (!naar) continue;
      // 1 is shown as forward and 2 as backward; any other value, and the 0 used without a main
      // window, reads as nothing recorded.
      const int soort = mdi_ ? mdi_->Model().GeefBlokPaarSoort(&B, naar) : 0;
      nummers.push_back(prke_Getal(naar->Nummer));
      richtingen.push_back(soort == 1 ? "Vooruit" : soort == 2 ? "Achteruit" : "Niets vastgelegd");
    }
    std::string p;
    // HTML puts all destinations in one row, with the numbers and directions as parallel lines in
    // two cells. A worksheet gets the labels repeated, so each destination has a row to itself.
    if (ExportSoort == 1) {
      auto samen = [](const std::vector<std::string>& v) {
        std::string t;
        // The separator has to be a comma with a space, since that is what KommaNaarRegel turns
        // into a line break.
        for (const std::string& s : v) t += (t.empty() ? "" : ", ") + s;
        return t;
      };
      if (!nummers.empty())
        p = "Blok\t" + KommaNaarRegel(samen(nummers)) + "\tRijrichting\t" + KommaNaarRegel(samen(richtingen));
    } else {
      for (size_t i = 0; i < nummers.size(); ++i)
        p += (p.empty() ? "" : "\t") + ("Blok\t" + nummers[i] + "\tRijrichting\t" + richtingen[i]);
    }
    sectie(p, "Blok\t-\tRijrichting\t-");
  }
  return regel;
}

void Tf_prke::ExporteerBlokken(TParenSchrijver& Schrijver) {
  // The progress window lets pending messages through when a stage starts:
  // the blocks are taken after that, and no message runs until the end.
  if (u_f_perc::f_perc) {
    u_f_perc::f_perc->ZetAantalStappen(1);
    u_f_perc::f_perc->StartStap(mdi_ ? static_cast<int>(mdi_->Blokken.size()) : 0);
  }
  std::vector<u_varrdn::TBlok*> blokken =
      Blokken ? Blokken() : mdi_ ? mdi_->Blokken : std::vector<u_varrdn::TBlok*> {};
  // Set before the first BlokRegel call, which reads it to decide on the external panel section.
  metTableau_ = std::any_of(blokken.begin(), blokken.end(),
                            [](const u_varrdn::TBlok* b) { return !b->Bezetmeldpunt.empty(); });
  // Sorts a copy; the main window's own list keeps its order.
  std::stable_sort(blokken.begin(), blokken.end(),
                   [](const u_varrdn::TBlok* a, const u_varrdn::TBlok* b) { return a->Nummer < b->Nummer; });
  bool eerste = true;
  for (u_varrdn::TBlok* b : blokken) {
    if (u_f_perc::f_perc) u_f_perc::f_perc->DoeStap();
    std::string kop;
    // The headings are asked for once. They can stand for all blocks because BlokRegel gives each
    // block the same sections in the same order.
    const std::string regel = BlokRegel(*b, eerste ? &kop : nullptr);
    if (ExportSoort == 1) {
      // Written before the first data line, this registers all columns in their final order, and
      // the gap filling in SchrijfParen depends on that order.
      if (eerste) Schrijver.SchrijfParen(true, kop);
      U_exporthtml::StartRij();
    }
    eerste = false;
    Schrijver.SchrijfParen(false, regel);
  }
}

// One function shared by all dialogs, returned by reference so that a caller can replace it. As
// long as it is empty, VoerUit opens the file with the desktop's own program.
std::function<void(const std::string&)>& Tf_prke::ToonBestand() {
  static std::function<void(const std::string&)> toon;
  return toon;
}

// Sets up the target, runs the chosen export, closes the file and shows it. The workbook and
// htmlOpen are declared outside the try block, so the handler can still finish whatever was
// started. Standard exceptions end here in a log line and a message.
void Tf_prke::VoerUit(const std::string& Map) {
  std::unique_ptr<u_xlsx::TWerkmap> blad;
  bool htmlOpen = false;
  std::string bestand;
  try {
    TUitvoer uitvoer;
    uitvoer.Html = ExportSoort == 1;
    std::string basis;
    // With HtmlUniek the name contains date and time, for a worksheet as well; otherwise the base
    // name stays empty and the defaults further down apply.
    if (u_varia::HtmlUniek) basis = "BaanOverzicht_" + U_basis::GeefDatumTekst() + "_" + U_basis::GeefTijdTekst();
    const bool blokken = rbt_blokken->isChecked();
    if (uitvoer.Html) {
      // The block export opens the page at once; the where-used export with
      // its first list that has entries.
      if (blokken) {
        U_exporthtml::OpenHtmlBestand(Map, basis, "Baanoverzicht");
        htmlOpen = true;
      }
      uitvoer.HtmlCel = [](bool IsData, const std::string& Tekst, int Kolommen) {
        U_exporthtml::SchrijfCel(IsData, Tekst, U_exporthtml::TCelStijl::Geen, Kolommen);
      };
      uitvoer.HtmlRij = [] { U_exporthtml::StartRij(); };
    } else {
      blad = std::make_unique<u_xlsx::TWerkmap>(
          u_xlsx::VrijeNaam(Map.empty() ? U_exporthtml::HtmlMap() : Map, basis.empty() ? "BaanOverzicht" : basis));
      u_xlsx::TWerkmap* w = blad.get();
      uitvoer.ExcelCel = [w](int Rij, int Kolom, const std::string& Tekst, bool IsKop) {
        // The writer counts rows and columns from 1 and the workbook from 0, so the heading row 1
        // goes to row 0.
        w->SchrijfCel(Rij - 1, Kolom - 1, Tekst, IsKop ? u_xlsx::TCel::Kop : u_xlsx::TCel::Gewoon);
      };
    }
    TParenSchrijver schrijver(uitvoer);
    if (blokken)
      ExporteerBlokken(schrijver);
    else
      ExporteerWatWaar(schrijver, [&](const std::string& Titel) {
        // The first list with entries opens the page under its own title, and later ones add a
        // table to it.
        if (htmlOpen) {
          U_exporthtml::StartTabel(Titel);
        } else {
          U_exporthtml::OpenHtmlBestand(Map, basis, Titel);
          htmlOpen = true;
        }
      });
    if (htmlOpen) {
      // Cleared before closing: should the closing itself fail, the handler does not try to close
      // the page a second time.
      htmlOpen = false;
      U_exporthtml::SluitHtmlBestand();
      bestand = U_exporthtml::LaatsteBestand();
    } else if (blad) {
      blad->Sluit();
      bestand = blad->Bestand();
    }
  } catch (const std::exception& e) {
    // What was written stays: the page is closed, the sheet saved.
    if (u_f_perc::f_perc) u_f_perc::f_perc->hide();
    try {
      if (htmlOpen) U_exporthtml::SluitHtmlBestand();
      if (blad) blad->Sluit();
    } catch (const std::exception&) {
    }
    if (mdi_) mdi_->SchrijfLog(64, std::string("Tf_prke: export mislukt: ") + e.what());
    platform::Bericht(std::string("Het exporteren is mislukt: ") + e.what(), platform::BerichtSoort::Fout,
                      platform::mbOK);
    return;
  }
  if (u_f_perc::f_perc) u_f_perc::f_perc->hide();
  // There is no file when an HTML where-used export found no entries, and then nothing is shown.
  if (bestand.empty()) return;
  if (ToonBestand())
    ToonBestand()(bestand);
  else
    QDesktopServices::openUrl(QUrl::fromLocalFile(platform::NaarQString(bestand)));
}

// Runs the dialog from start to end. Events are handled while it is open, and the main window can
// disappear in that time, taking the dialog along. Both are therefore held by guarded pointers and
// tested after exec.
void OpenExport(u_f_mdi::Tf_mdi& Mdi) {
  QPointer<u_f_mdi::Tf_mdi> mdi = &Mdi;
  // Owned by the main window: it goes with it, so it is held by a guard.
  QPointer<Tf_prke> dlg = new Tf_prke(&Mdi, &Mdi);
  dlg->ZetExportSoort(static_cast<uint8_t>(u_vensterfabriek::GeefExportSoort()));
  const int resultaat = dlg->exec();
  if (!dlg || !mdi) return;
  if (resultaat == QDialog::Accepted) {
    mdi->LaatsteModaalResultaat = QDialog::Accepted;
    // The progress window keeps every other window away while the run works.
    QPointer<u_f_perc::Tf_perc> perc = u_f_perc::f_perc;
    // The earlier modality is kept and put back after the run, because the progress window is
    // shared and outlives this export.
    const Qt::WindowModality vorige = perc ? perc->windowModality() : Qt::NonModal;
    if (perc) perc->setWindowModality(Qt::ApplicationModal);
    dlg->VoerUit(u_varia::HtmlExport);
    if (perc) perc->setWindowModality(vorige);
  }
  // The guard gives null when the dialog has already gone, and deleting null does nothing.
  delete dlg.data();
}

}  // namespace u_f_prke

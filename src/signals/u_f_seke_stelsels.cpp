// The grids of the seven picture choosers.
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "Sein.h"
#include "ansi.h"
#include "u_f_seke.h"

namespace u_f_seke {

using platform::NaarQString;

namespace {

// One picture of a grid row: its code, the code of its reference picture
// (built before it), the replacement of its lookup code and its fallback text.
struct TKiezerPlaatje {
  // Doubles as the key under which Zoek finds the picture again, so a later row can name it in its
  // Ref.
  std::string Code;
  // Empty when the picture has no reference; BouwKiezerRijen then passes nullptr to ZetPlaatje.
  std::string Ref = {};
  std::string Vervanging = {};
  std::string Tekst = {};
};

// One row of a grid: the label goes in column 0 and the pictures fill the columns from 1 on, in
// list order. Leaving out a picture shifts those after it one column to the left.
struct TKiezerRij {
  const char* Label;
  std::vector<TKiezerPlaatje> Plaatjes;
};

// Lays the rows under each other and builds each picture through ZetPlaatje. The default first row
// of 1 keeps row 0 free for the column captions that Sectie puts there. A caller that adds rows to
// a grid already in use must pass the first free row itself.
void BouwKiezerRijen(Tf_seke& k, QGridLayout* grid, const std::vector<TKiezerRij>& rijen, int eersteRij = 1) {
  int rij = eersteRij;
  for (const TKiezerRij& r : rijen) {
    auto* label = new QLabel(NaarQString(r.Label), grid->parentWidget());
    grid->addWidget(label, rij, 0);
    int kolom = 1;
    // The reference is looked up at the moment the picture is built, so it must stand earlier in
    // the row, in an earlier row or in an earlier section. Zoek gives nullptr for a code not built
    // yet, and the picture is then built without a reference, with no message.
    for (const TKiezerPlaatje& p : r.Plaatjes)
      k.ZetPlaatje(grid, rij, kolom++, p.Ref.empty() ? nullptr : k.Zoek(p.Ref), p.Tekst, p.Vervanging, p.Code);
    ++rij;
  }
}

// Pictures that refer to the picture of another type of the same aspect and
// look up with that type.
TKiezerPlaatje KiezerNaarType(const char* code, char type, const char* ref) { return {code, ref, std::string(1, type), ""}; }

}  // namespace

// The type 8 row is built first because the three rows below it refer to its pictures. For
// example, N2BGR0K takes N8BGR0K as its reference and looks up with type 8 in place of its own
// type 2.
Tf_seke1::Tf_seke1(QWidget* Ouder) : Tf_seke(Ouder) {
  setObjectName("f_seke1");
  setWindowTitle(NaarQString("Kies Nederlands seinbeeld"));
  QGridLayout* g = Sectie("", {"Rood", "Geel", "Groen"});
  BouwKiezerRijen(*this, g,
                  {{"Driestanden + knipper + cijferbak",
                    {{"N8BRO", "", "", "Rood"},
                     {"N8BGE", "", "", "Geel"},
                     {"N8BGE6", "", "", "Geel + cijfer"},
                     {"N8BGE0K", "", "", "Geel knipper"},
                     {"N8BGE6K", "", "", "Geel + cijfer (knipper)"},
                     {"N8BGR", "", "", "Groen"},
                     {"N8BGR6", "", "", "Groen + cijfer"},
                     {"N8BGR0K", "", "", "Groen knipper"},
                     {"N8BGR6K", "", "", "Groen (knipper) + cijfer"}}},
                   {"Twee standen + knipper",
                    {KiezerNaarType("N2BRO", '8', "N8BRO"), KiezerNaarType("N2BGR", '8', "N8BGR"),
                     KiezerNaarType("N2BGR0K", '8', "N8BGR0K")}},
                   {"Drie standen + knipper",
                    {KiezerNaarType("N3BRO", '8', "N8BRO"), KiezerNaarType("N3BGE", '8', "N8BGE"),
                     KiezerNaarType("N3BGE0K", '8', "N8BGE0K"), KiezerNaarType("N3BGR", '8', "N8BGR"),
                     KiezerNaarType("N3BGR0K", '8', "N8BGR0K")}},
                   {"Rangeersein + knipper",
                    {KiezerNaarType("N4BRO", '8', "N8BRO"), KiezerNaarType("N4BGE", '8', "N8BGE"),
                     KiezerNaarType("N4BGE0K", '8', "N8BGE0K"), KiezerNaarType("N4BGR", '8', "N8BGR")}}});
  QGridLayout* k = Sectie("Richtingaanwijzer (koeienkop)", {"Linksaf", "Uit", "Rechtsaf"});
  // Only the code is given here; the other members of the entry fall back to their empty defaults,
  // so these pictures have no reference, no replacement and no fallback text.
  BouwKiezerRijen(*this, k, {{"", {{"N9BLI"}, {"N9BRO"}, {"N9BRE"}}}});
}

// The order of the sections matters: the combined signals come first, then the separate main and
// distant signals, then the arm signals and the shunting signals. Each section refers to pictures
// of those before it, and a section moved up would not find its references.
Tf_seke2::Tf_seke2(QWidget* Ouder) : Tf_seke(Ouder) {
  setObjectName("f_seke2");
  setWindowTitle(NaarQString("Kies Duits seinbeeld"));
  // No column captions are given, as the pictures differ in meaning from row to row. The rows
  // still start at grid row 1.
  QGridLayout* g = Sectie("Gecombineerde seinen", {});
  BouwKiezerRijen(*this, g,
                  {{"Inrijsein",
                    {{"D8B00", "", "", "Hp0"},
                     {"D8B10", "", "", "Hp1/Vr0"},
                     {"D8B11", "", "", "Hp1/Vr1"},
                     {"D8B12", "", "", "Hp1/Vr2"},
                     {"D8B20", "", "", "Hp2/Vr0"},
                     {"D8B21", "", "", "Hp2/Vr1"},
                     {"D8B22", "", "", "Hp2/Vr2"}}},
                   {"Bloksein",
                    {KiezerNaarType("D6B00", '8', "D8B00"), KiezerNaarType("D6B10", '8', "D8B10"), KiezerNaarType("D6B11", '8', "D8B11"),
                     KiezerNaarType("D6B12", '8', "D8B12")}},
                   {"Vertreksein",
                    {KiezerNaarType("D7B00", '8', "D8B00"), KiezerNaarType("D7B10", '8', "D8B10"), KiezerNaarType("D7B11", '8', "D8B11"),
                     KiezerNaarType("D7B12", '8', "D8B12"), KiezerNaarType("D7B20", '8', "D8B20"), KiezerNaarType("D7B21", '8', "D8B21"),
                     KiezerNaarType("D7B22", '8', "D8B22"), {"D7B99", "", "", "Sh1"}}}});
  // The row with the D3 pictures comes first because D1B10 and D4B10 both refer to D3B10. D1B10
  // also looks up as type 3, while D4B10 has the reference only.
  QGridLayout* h = Sectie("Losse hoofdseinen", {});
  BouwKiezerRijen(*this, h,
                  {{"Vertreksein",
                    {{"D3B00", "D8B00", "8"}, {"D3B10", "", "", "Hp1"}, {"D3B20", "", "", "Hp2"}, {"D3B99", "D7B99", "7"}}},
                   {"Bloksein", {{"D1B00", "D8B00", "8"}, {"D1B10", "D3B10", "3"}}},
                   {"Inrijsein", {{"D4B00", "D8B00", "8"}, {"D4B10", "D3B10"}, {"D4B20", "D3B20"}}}});
  // These pictures carry their own texts and refer to nothing, but they must exist before the arm
  // signals, which refer to D5B00, D5B01 and D5B02.
  QGridLayout* v = Sectie("Losse voorseinen", {});
  BouwKiezerRijen(*this, v,
                  {{"Voorseinen",
                    {{"D5B00", "", "", "Vr0"}, {"D5B01", "", "", "Vr1"}, {"D5B02", "", "", "Vr2"},
                     {"D5B99", "", "", "Vr gedoofd"}}}});
  // References can form a chain: D0B10 refers to D4B10, which itself refers to D3B10. For the
  // distant signals the digits differ between the types, DCB10 belonging to D5B01 and DCB20 to
  // D5B02, so the references are written out instead of derived from the code.
  QGridLayout* a = Sectie("Armseinen", {});
  BouwKiezerRijen(*this, a,
                  {{"Hoofdseinen",
                    {{"D0B00", "D8B00", "8"}, {"D0B10", "D4B10"}, {"D0B20", "D4B20"}, {"DAB00", "D8B00", "8"},
                     {"DAB10", "D3B10"}}},
                   {"Voorseinen",
                    {{"DCB00", "D5B00"}, {"DCB10", "D5B01"}, {"DCB20", "D5B02"}, {"DBB00", "D5B00"}, {"DBB10", "D5B01"}}}});
  // D2B11 replaces its whole lookup code by D7B99, as its own digits differ from that code. D9B99
  // needs only the single character 7, because changing its type already gives D7B99.
  QGridLayout* r = Sectie("Rangeer", {});
  BouwKiezerRijen(*this, r,
                  {{"",
                    {{"D2B00", "", "", "Sh0"},
                     {"D2B11", "D7B99", "D7B99"},
                     {"D9B00", "D2B00", "2"},
                     {"D9B99", "D2B11", "7"},
                     {"DDB00", "D2B00"},
                     {"DDB10", "D2B11", "D7B99"}}}});
}

namespace {

// The French pictures of the smaller types: their reference and lookup.
TKiezerPlaatje KiezerFrans(const char* code) {
  // The result follows from the aspect, the fourth and fifth characters of the code. The code must
  // have at least three characters, or substr throws.
  const std::string c = code;
  // Both F6BRS and F6BRS0K give RS here; the length test further on tells them apart.
  const std::string aspect = c.substr(3, 2);
  std::string ref, zoek;
  if (aspect == "WI") {
    // Reference and lookup are both the full code F8BRS0K, so F6BWI and F2BWI end up with the same
    // source as F8BWI in the type 8 row.
    ref = "F8BRS0K";
    zoek = "F8BRS0K";
  } else if (aspect == "VI") {
    // F2BVI refers to F8BRC directly, the other codes with this aspect to F8BVI. The lookup code
    // is F8BRC in both cases.
    ref = c == "F2BVI" ? "F8BRC" : "F8BVI";
    zoek = "F8BRC";
  } else if (aspect == "RS" && c.size() == 5) {
    // Only the five-character form comes here. F3BRS refers to F8BRC, while F4BRS and F6BRS refer
    // to F8BRS; a longer code such as F4BRS0K goes to the last branch.
    ref = c == "F3BRS" ? "F8BRC" : "F8BRS";
    zoek = "F8BRC";
  } else {
    // F6BG40K keeps BG40K and becomes F8BG40K. That code must be present in the type 8 row,
    // otherwise Zoek finds no reference.
    ref = "F8" + c.substr(2);  // the type-8 picture of the same aspect
    zoek = "8";
  }
  // No fallback text is given, so the hint has to come from the reference or the lookup.
  return {code, ref, zoek, ""};
}

}  // namespace

// The type 8 row is built by the first call and the smaller types by the second, since KiezerFrans
// gives references into that first row only.
Tf_seke3::Tf_seke3(QWidget* Ouder) : Tf_seke(Ouder) {
  setObjectName("f_seke3");
  setWindowTitle(NaarQString("Kies Frans seinbeeld"));
  QGridLayout* g = Sectie("", {"Rood", "Rijden\nop zicht", "Geel", "Groen", "30 km/u", "60 km/u"});
  BouwKiezerRijen(*this, g,
                  {{"Meerstanden",
                    {{"F8BRC", "", "", "Stoppen"},
                     {"F8BRS", "", "F8BRC", "Stoppen"},
                     {"F8BVI", "", "F8BRC", "Violet"},
                     {"F8BRS0K", "", "", "Rijden op zicht"},
                     {"F8BWI", "F8BRS0K", "F8BRS0K"},
                     {"F8BGE", "", "", "Rekenen op stop"},
                     {"F8BGR", "", "", "Voorbijrijden toegestaan"},
                     {"F8BG4", "", "", "Afremmen tot 30 km/u"},
                     {"F8BG3", "", "", "Voorbijrijden met 30 km/u"},
                     {"F8BG2", "", "", "Voorbijrijden met 30 km/u"},
                     {"F8BG40K", "", "", "Afremmen tot 60 km/u"},
                     {"F8BG30K", "", "", "Voorbijrijden met 60 km/u"},
                     {"F8BG20K", "", "", "Voorbijrijden met 60 km/u"}}}});
  // The labels and the code lists below are paired by position: the first label belongs to the F6
  // codes, the last to the F2 codes. Add or move an entry in both lists together.
  std::vector<TKiezerRij> rijen = {
      {"Aankondiging", {}}, {"Normaal", {}}, {"Blok", {}}, {"Rangeer", {}}};
  const std::vector<std::vector<const char*>> codes = {
      {"F6BRC", "F6BRS", "F6BVI", "F6BRS0K", "F6BWI", "F6BGE", "F6BGR", "F6BG4", "F6BG40K"},
      {"F4BRC", "F4BRS", "F4BVI", "F4BRS0K", "F4BWI", "F4BGE", "F4BGR"},
      {"F3BRS", "F3BGE", "F3BGR"},
      {"F2BVI", "F2BWI"}};
  // The loop runs over the labels, so there must be a code list for each label; an extra code list
  // would not be read.
  for (size_t i = 0; i < rijen.size(); ++i)
    for (const char* c : codes[i]) rijen[i].Plaatjes.push_back(KiezerFrans(c));
  // Row 1 of this same grid already holds the type 8 pictures, so these rows start at 2.
  BouwKiezerRijen(*this, g, rijen, 2);
}

// The B9 row comes first because the B3 and B8 rows refer to it and look up with type 9. The B5
// and B6 pictures have no counterpart there and bring their own texts.
Tf_seke4::Tf_seke4(QWidget* Ouder) : Tf_seke(Ouder) {
  setObjectName("f_seke4");
  setWindowTitle(NaarQString("Kies Belgisch seinbeeld"));
  QGridLayout* g = Sectie("", {"Rood", "Rijden\nop zicht", "Dubbel geel", "Geel /\nGroen", "Groen"});
  BouwKiezerRijen(
      *this, g,
      {{"Extra",
        {{"B9BRD", "", "", "Stoppen"},
         {"B9BRW", "", "", "Rijden op zicht"},
         {"B9BGG", "", "", "Rekenen op stop"},
         {"B9BGG4", "", "", "Rekenen op stop + snelheidsbeperking"},
         {"B9BGG0V", "", "", "Rekenen op stop + keper"},
         {"B9BGG4V", "", "", "Rekenen op stop + snelheidsbeperking + keper"},
         {"B9BGG0U", "", "", "Rekenen op stop + inrijden kopspoor"},
         {"B9BGG4U", "", "", "Rekenen op stop + snelheidsbeperking + inrijden kopspoor"},
         {"B9BRE", "", "", "Volgend sein heeft snelheidsbeperking"},
         {"B9BRE4", "", "", "Volgend sein heeft lagere snelheidsbeperking + snelheidsbeperking"},
         {"B9BGR", "", "", "Voorbijrijden toegestaan"},
         {"B9BGR4", "", "", "Voorbijrijden met snelheidsbeperking toegestaan"},
         {"B9BGR0V", "", "", "Voorbijrijden toegestaan + keper"},
         {"B9BGR4V", "", "", "Voorbijrijden met snelheidsbeperking toegestaan + keper"}}},
       {"Normaal",
        {KiezerNaarType("B3BRD", '9', "B9BRD"), KiezerNaarType("B3BRW", '9', "B9BRW"), KiezerNaarType("B3BGG", '9', "B9BGG"),
         KiezerNaarType("B3BRE", '9', "B9BRE"), KiezerNaarType("B3BGR", '9', "B9BGR")}},
       {"Uitgebreid",
        {KiezerNaarType("B8BRD", '9', "B9BRD"), KiezerNaarType("B8BRW", '9', "B9BRW"), KiezerNaarType("B8BGG", '9', "B9BGG"),
         KiezerNaarType("B8BGG4", '9', "B9BGG4"), KiezerNaarType("B8BRE", '9', "B9BRE"), KiezerNaarType("B8BRE4", '9', "B9BRE4"),
         KiezerNaarType("B8BGR", '9', "B9BGR"), KiezerNaarType("B8BGR4", '9', "B9BGR4")}},
       {"Klein",
        {{"B5BVI", "", "", "Niet verder rijden op onbeveiligde baan"},
         {"B5BGE", "", "", "Verder rijden op onbeveiligde baan"}}},
       {"Maanlicht",
        {{"B6BHO", "", "", "Rangeerbeweging tot hier en terug"}, {"B6BSC", "", "", "Mag verder rangeren"}}}});
}

// The Z6 row is the source of the references and must stay first. Z0BHD, ZABFR and ZABVO have no
// counterpart in it and therefore no reference.
Tf_seke5::Tf_seke5(QWidget* Ouder) : Tf_seke(Ouder) {
  setObjectName("f_seke5");
  setWindowTitle(NaarQString("Kies Zwitsers seinbeeld"));
  QGridLayout* g = Sectie("", {"Halt/Divers", "Fahrbegriff\n1", "2", "3", "5", "6"});
  BouwKiezerRijen(*this, g,
                  {{"6 lichtsein", {{"Z6BHA"}, {"Z6BF1"}, {"Z6BF2"}, {"Z6BF3"}, {"Z6BF5"}, {"Z6BF6"}}},
                   {"5 lichtsein",
                    {{"Z5BHA", "Z6BHA"}, {"Z5BF1", "Z6BF1"}, {"Z5BF2", "Z6BF2"}, {"Z5BF3", "Z6BF3"}, {"Z5BF6", "Z6BF6"}}},
                   {"4 lichtsein", {{"Z4BHA", "Z6BHA"}, {"Z4BF1", "Z6BF1"}, {"Z4BF2", "Z6BF2"}, {"Z4BF3", "Z6BF3"}}},
                   {"3 lichtsein", {{"Z3BHA", "Z6BHA"}, {"Z3BF1", "Z6BF1"}, {"Z3BF2", "Z6BF2"}}},
                   {"Voorsein",
                    {{"Z0BHA", "Z6BHA"},
                     {"Z0BHD"},
                     {"Z0BF1", "Z6BF1"},
                     {"Z0BF2", "Z6BF2"},
                     {"Z0BF3", "Z6BF3"},
                     {"Z0BF5", "Z6BF5"},
                     {"Z0BF6", "Z6BF6"}}},
                   {"Dwergsein", {{"ZABHA", "Z6BHA"}, {"ZABFR"}, {"ZABVO"}}}});
}

namespace {

// The board pictures by their meaning: stop, left/middle/right with stop or
// clear after it (type H), or plain (type A).
struct TKiezerBordes {
  // The fourth character of the picture codes on this panel, and the key to the panel's place. It
  // must occur in kBordesLetters.
  char Letter;
  // The position in this list becomes the row and the final digit of the code. For letter C, entry
  // 2 is A0BH3, so A0BC2 takes A0BH3 as its reference. Reordering the list changes what the codes
  // mean.
  std::vector<const char*> Refs;
};

// Holds the ten board types whose pictures only refer to others. Letters A and H are missing on
// purpose: the constructor builds them beforehand, as the references point to their pictures. The
// table is made at the first call and then shared.
const std::vector<TKiezerBordes>& KiezerBordesTypes() {
  static const std::vector<TKiezerBordes> t = {
      {'B', {"A0BH0", "A0BH1", "A0BH2", "A0BA2", "A0BA3"}},
      {'C', {"A0BH0", "A0BA1", "A0BH3", "A0BH4", "A0BA3"}},
      {'D', {"A0BH0", "A0BA1", "A0BA2", "A0BH5", "A0BH6"}},
      {'E', {"A0BH0", "A0BH1", "A0BH2", "A0BH3", "A0BH4", "A0BA3"}},
      {'F', {"A0BH0", "A0BH1", "A0BH2", "A0BA2", "A0BH5", "A0BH6"}},
      {'G', {"A0BH0", "A0BA1", "A0BH3", "A0BH4", "A0BH5", "A0BH6"}},
      {'I', {"A0BH0", "A0BA1", "A0BA3"}},
      {'J', {"A0BH0", "A0BH1", "A0BH2", "A0BA3"}},
      {'K', {"A0BH0", "A0BA1", "A0BH5", "A0BH6"}},
      {'L', {"A0BH0", "A0BH1", "A0BH2", "A0BH5", "A0BH6"}},
  };
  return t;
}

}  // namespace

// Builds the board panels first, as the other signals refer to A0BH0. The handler of the board
// list is connected last, so that filling the list does not call it while panels are still
// missing.
Tf_seke6::Tf_seke6(QWidget* Ouder) : Tf_seke(Ouder) {
  setObjectName("f_seke6");
  setWindowTitle(NaarQString("Kies Nederlands seinbeeld"));
  auto* bordes = new QGroupBox(NaarQString("Bordesseinen"), this);
  auto* bl = new QVBoxLayout(bordes);
  bl->addWidget(new QLabel(NaarQString("Bordessein soort"), bordes));
  cmb_bordestype = new QComboBox(bordes);
  cmb_bordestype->setObjectName("cmb_bordestype");
  // The order must match kBordesLetters, because the list index is used directly in pan_bordes.
  // Item 0 belongs to letter I, item 4 to A and item 11 to H.
  for (const char* t : {"2 palen: zonder voorseinen", "2 palen: links voorsein", "2 palen: rechts voorsein",
                        "2 palen: allen met voorsein", "3 palen: zonder voorseinen", "3 palen: links voorsein",
                        "3 palen: midden voorsein", "3 palen: rechts voorsein", "3 palen: links en midden voorsein",
                        "3 palen: links en rechts voorsein", "3 palen: midden en rechts voorsein",
                        "3 palen: allen met voorsein"})
    cmb_bordestype->addItem(NaarQString(t));
  // A combo box selects its first item by itself when filled; this returns it to no choice, on
  // which ZetBordesLetter depends.
  cmb_bordestype->setCurrentIndex(-1);
  bl->addWidget(cmb_bordestype);
  // All board panels take the same place; one is shown at a time.
  auto* plek = new QWidget(bordes);
  auto* plekGrid = new QGridLayout(plek);
  bl->addWidget(plek);
  const char* regels[] = {"Stoppen", "Veilig + linkerspoor + stop", "Veilig + linkerspoor (+ veilig)",
                          "Veilig + middenspoor + stop", "Veilig + middenspoor (+ veilig)",
                          "Veilig + rechterspoor + stop", "Veilig + rechterspoor (+ veilig)"};
  // Makes the hidden panel of a letter, stores it at the index of that letter and returns its
  // grid. Call it once per letter, with a letter from kBordesLetters, since the index is used
  // unchecked.
  auto paneel = [&](char letter) {
    const size_t i = std::string(kBordesLetters).find(letter);
    auto* p = new QWidget(plek);
    auto* g = new QGridLayout(p);
    plekGrid->addWidget(p, 0, 0);
    p->hide();
    pan_bordes[i] = p;
    return g;
  };
  // H comes first, and A second, because the panels after them take their references from these
  // two.
  QGridLayout* h = paneel('H');
  const char* hTeksten[] = {"Stoppen",
                            "Veilig + linkerspoor + stop",
                            "Veilig + linkerspoor + veilig",
                            "Veilig + middenspoor + stop",
                            "Veilig + middenspoor + veilig",
                            "Veilig + rechterspoor + stop",
                            "Veilig + rechterspoor + veilig"};
  // Row i holds A0BH0 up to A0BH6 in turn, with the label in column 0 and the picture in column 1.
  // The fallback hint comes from hTeksten, whose wording is more exact than that of the visible
  // label.
  for (int i = 0; i < 7; ++i) {
    RijLabel(h, i, regels[i]);
    ZetPlaatje(h, i, 1, nullptr, hTeksten[i], "", "A0BH" + std::to_string(i));
  }
  QGridLayout* a = paneel('A');
  ZetPlaatje(a, 0, 1, Zoek("A0BH0"), "", "", "A0BA0");
  const char* aTeksten[] = {"Veilig + linkerspoor", "Veilig + middenspoor", "Veilig + rechterspoor"};
  // The texts start at index 0 but the codes at 1, as A0BA0 has already been made with the stop
  // picture of panel H as its reference.
  for (int i = 1; i < 4; ++i) ZetPlaatje(a, i, 1, nullptr, aTeksten[i - 1], "", "A0BA" + std::to_string(i));
  for (const TKiezerBordes& b : KiezerBordesTypes()) {
    QGridLayout* g = paneel(b.Letter);
    for (size_t i = 0; i < b.Refs.size(); ++i)
      ZetPlaatje(g, static_cast<int>(i), 1, Zoek(b.Refs[i]), "", "",
                 std::string("A0B") + b.Letter + std::to_string(i));
  }
  Inhoud->addWidget(bordes);
  bordesGrid_ = plekGrid;

  // Within this section A2, A3 and A4 must stay above the rows that refer to them: A1 uses A3, A5
  // uses A2 and A4, and A6 uses A2.
  QGridLayout* o = Sectie("Overige seinen", {"Stoppen", "Voorbijrijden"});
  BouwKiezerRijen(*this, o,
                  {{"Hoofdsein", {{"A2BST", "A0BH0"}, {"A2BVE", "", "", "Voorbijrijden toegestaan"}}},
                   {"Voorsein 2 standen", {{"A3BST", "", "", "Verwacht: stop"}, {"A3BVE", "", "", "Verwacht: voorbijrijden"}}},
                   {"Voorsein 3 standen",
                    {{"A1BST", "A3BST"}, {"A1BBE", "", "", "Verwacht: beperkte snelheid"}, {"A1BVE", "A3BVE"}}},
                   {"Hoofd- & voorsein",
                    {{"A4BST", "A0BH0"},
                     {"A4BBE", "", "", "Voorbijrijden toegestaan + stop verwachten"},
                     {"A4BVE", "", "", "Voorbijrijden toegestaan + veilig"}}},
                   {"Vertrakking- & voorsein", {{"A5BST", "A2BST"}, {"A5BBE", "A4BBE"}, {"A5BVE", "A4BVE"}}},
                   {"Vertakkingssein", {{"A6BST", "A2BST"}, {"A6BVE", "A2BVE"}}},
                   {"Rangeersein (rouwbrief)", {{"A7BST", "", "", "Niet Rangeren"}, {"A7BBE", "", "", "Rangeren"}}}});
  connect(cmb_bordestype, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cmb_bordestypeClick(); });
}

// Shows the panel of the chosen board type and hides the previous one. With no choice it returns
// at once, so the panel shown last stays visible.
void Tf_seke6::cmb_bordestypeClick() {
  const int i = cmb_bordestype->currentIndex();
  if (i < 0 || i >= 12) return;
  QWidget* nieuw = pan_bordes[static_cast<size_t>(i)];
  if (getoond_ && getoond_ != nieuw) getoond_->hide();
  nieuw->show();
  getoond_ = nieuw;
}

// Turns a board letter into a list index and shows its panel. An unknown letter clears the choice
// in the list but leaves the visible panel as it is.
void Tf_seke6::KiesBordesSoort(char Letter) {
  const size_t i = std::string(kBordesLetters).find(Letter);
  if (i == std::string::npos) {
    QSignalBlocker stil(cmb_bordestype);
    cmb_bordestype->setCurrentIndex(-1);
    return;
  }
  // The list signals only a real change of index. The direct call after it makes sure that the
  // panel is also shown when this index was already chosen; otherwise the handler runs twice with
  // the same result.
  cmb_bordestype->setCurrentIndex(static_cast<int>(i));
  cmb_bordestypeClick();
}

void Tf_seke6::ZetGekozenPlaatje(const std::string& Code) {
  Tf_seke::ZetGekozenPlaatje(Code);
  // The length test protects the read of the fourth character. A0BC2 gives C, index 6, and so the
  // panel of three posts with a distant signal in the middle; A2BST gives S, which is no board
  // letter and clears the choice.
  if (Code.size() > 3 && Code[0] == 'A') KiesBordesSoort(Code[3]);
}

void Tf_seke6::ZetBordesLetter(char Letter) {
  // A choice made earlier, by the operator or through a picture code, takes precedence over this
  // letter.
  if (cmb_bordestype->currentIndex() >= 0) return;
  if (std::string(kBordesLetters).find(Letter) == std::string::npos) return;
  KiesBordesSoort(Letter);
}

// The two-aspect row comes first, because C3BRO and C3BGR refer to its red and green pictures.
Tf_seke7::Tf_seke7(QWidget* Ouder) : Tf_seke(Ouder) {
  setObjectName("f_seke7");
  setWindowTitle(NaarQString("Kies verkeerslicht"));
  QGridLayout* g = Sectie("", {"Rood", "Oranje", "Groen"});
  BouwKiezerRijen(*this, g,
                  {{"Twee standen", {{"C2BRO", "", "", "Rood"}, {"C2BGR", "", "", "Groen"}}},
                   {"Drie standen + knipper",
                    {{"C3BRO", "C2BRO"},
                     {"C3BRG", "", "", "Rood/Oranje"},
                     {"C3BGE", "", "", "Oranje"},
                     {"C3BGE0K", "", "", "Oranje knipper"},
                     {"C3BGR", "C2BGR"}}}});
}

}  // namespace u_f_seke

// Field texts of the locomotives with their functions and function-control
// entries, the function rules, train types, hand controllers, cab-control
// cars and the log-book entries.
#include <algorithm>

#include "U_basis.h"
#include "Wissels.h"
#include "u_varfillees_intern.h"
#include "u_varia.h"

namespace u_varfillees::intern {

namespace {

// Lees fills the list through its pointer; a false return and a successful read without lines both
// show as "-", so the display can't tell them apart.
std::string InfoRegels(bool (*Lees)(int, std::vector<std::string>*), int32_t Id) {
  std::vector<std::string> regels;
  if (!Lees(Id, &regels) || regels.empty()) return "-";
  return Regels(regels);
}

// The description hook is optional. Without it, or when it returns an empty text, the stored code
// itself is shown, so an unknown code stays visible.
std::string StapCodeTekst(const std::string& Code) {
  const std::string t = Omgeving().StapOmschrijving ? Omgeving().StapOmschrijving(Code) : std::string();
  return t.empty() ? Code : t;
}

// Picks the caption at run time, because it depends on a setting. That is why "stapid" is missing
// from the static caption tables, and why each reader that uses this tests for that key before it
// calls Kop.
std::string StapKop(const char* Soort, const char* Aantal) {
  return u_varia::StapIdIsDecoderSoort ? Soort : Aantal;
}

// One function item of a locomotive: its fields, ESC-separated.
struct TFunctie {
  // Positions read here: 0 slot character, 1 behaviour, 2 time, 3 slot of the follow-up function,
  // 4 flags, 5 description, 6 id of the function rule, 7 further flags. An item may hold fewer
  // fields.
  std::vector<std::string> Velden;
  // A missing or empty first field gives the null character, which SlotSoort reports as no slot.
  char Slot() const { return Velden.empty() || Velden[0].empty() ? '\0' : Velden[0][0]; }
  // Reading past the last field gives an empty text, so short items need no check by the caller.
  // NaarGetal turns that into 0, which matters where 0 could be taken for a real id.
  std::string Veld(size_t n) const { return n < Velden.size() ? Velden[n] : std::string(); }
  // Bits as used by FunctieRegel: 1 switched on, 2 toggle, 4 and 8 together the uncoupling side,
  // 16 shunting, 32 sound, 64 smoke, 128 motor.
  int64_t Vlaggen() const { return NaarGetal(Veld(4)); }
};

// Two levels of splitting: byte FF between functions, ESC between the fields of one function.
// Empty items are dropped, so an index in the result is not a slot number; the slot comes from
// field 0.
std::vector<TFunctie> Functies(const u_varfil::TFileLoko& Lok) {
  std::vector<TFunctie> f;
  for (const std::string& item : Splits(Lok.func, '\xFF'))
    if (!item.empty()) f.push_back({Splits(item, '\x1B')});
  // Slots are not checked here. A caller that wants only usable functions has to filter with
  // GeldigSlot.
  return f;
}

// Without the hook the maximum is 0, and then GeldigSlot accepts no slots but the extra functions.
int MaxFuncties() { return Omgeving().MaxLocFuncties ? Omgeving().MaxLocFuncties() : 0; }

// Slot kinds: 'L' locomotive function, 'S' cab-car function, 'E' extra
// function; 0 for no slot. n is the function's number.
char SlotSoort(char Slot, int& n) {
  // The cast keeps bytes from 128 up positive where char is signed, so the range tests below work
  // on 0 to 255.
  const auto c = static_cast<unsigned char>(Slot);
  // The range runs past 'Z' to the backslash, which gives 28 functions: 'A' is 1, 'Z' is 26, the
  // backslash is 28.
  if (c >= 'A' && c <= '\\') {
    n = c - 'A' + 1;
    return 'L';
  }
  // The same 28 numbers for the cab car, from 'a' as 1 to '|' as 28.
  if (c >= 'a' && c <= '|') {
    n = c - 'a' + 1;
    return 'S';
  }
  // Four extra functions: '4' is E1 and '7' is E4. The character '0' falls outside all three
  // ranges.
  if (c >= '4' && c <= '7') {
    n = c - '3';
    return 'E';
  }
  // n is set on this path too, so callers may print it without checking the kind first.
  n = 0;
  return 0;
}

// The maximum limits the locomotive and cab-car numbers only; the four extra functions are valid
// whatever it is.
bool GeldigSlot(char Slot) {
  int n = 0;
  const char s = SlotSoort(Slot, n);
  return s == 'E' || ((s == 'L' || s == 'S') && n <= MaxFuncties());
}

// The train event of the first character of an item; "?" outside the table.
std::string Gebeurtenis(char Teken) {
  // Two encodings lead to one event number. Digits '1' to '8' stand for themselves and '9' means
  // 10; a byte from 130 up means its value less 130, so event 9 is byte 139 and event 11 is byte
  // 141.
  const auto c = static_cast<unsigned char>(Teken);
  int e = -1;
  if (c >= '0' && c <= '9')
    e = c == '9' ? 10 : c - '0';
  else if (c >= 130)
    e = c - 130;
  // Event numbers start at 1 and the table at 0. Number 0, from '0' or byte 130, and numbers above
  // 11 give "?" instead of reading outside the table.
  return e >= 1 && e <= 11 ? u_varia::TreinGebeurtenisTeksten[e - 1] : "?";
}

// Letters are immediate actions. From 100 up the code packs action and time: blocks of 40 codes in
// steps of 2 seconds, so 100 is "aan na 2 sec" and 139 is "aan na 80 sec". The order of the tests
// is free, since the three letters lie below 100.
std::string ActieTekst(unsigned char Code) {
  if (Code == 'A') return "aan";
  if (Code == 'U') return "uit";
  if (Code == 'T') return "toggle";
  if (Code >= 100 && Code <= 139) return "aan na " + std::to_string(2 * (Code - 99)) + " sec";
  if (Code >= 140 && Code <= 179) return "uit na " + std::to_string(2 * (Code - 139)) + " sec";
  if (Code >= 180 && Code <= 219) return std::to_string(2 * (Code - 179)) + " sec aan";
  // The last block ends with the byte range, at 255, so its longest time is 2 * 36 = 72 seconds.
  if (Code >= 220) return "toggle na " + std::to_string(2 * (Code - 219)) + " sec";
  return "Niets....";
}

// The lines of one function-control entry.
std::vector<std::string> LokfRegels(const u_varfil::TFileLoko& Lok, const u_varfil::TFileLokf& Regel) {
  // Collects the lines in a fixed order: functions, then sounds, then switched objects. LeesLoko
  // also uses the number of lines to pad the block column, so a change in what is skipped here
  // shifts both columns alike.
  std::vector<std::string> regels;
  for (const std::string& item : Splits(Regel.LocFunc, ',')) {
    // Character 0 is the event and the slot and action pairs start at 2, so a shorter item can
    // hold no pair.
    if (item.size() < 2) continue;
    // Each pair is a slot and an action code: with event '1' and the pair "BU", function 2 goes
    // off at event 1. The bound p + 1 drops a single character left at the end.
    for (size_t p = 2; p + 1 < item.size(); p += 2) {
      const char slot = item[p];
      // Slot '0' is let through although SlotSoort knows no such slot; its text is left to
      // GeefFunctieNaam. Other slots that are not valid for this installation give no line.
      if (slot != '0' && !GeldigSlot(slot)) continue;
      regels.push_back(Gebeurtenis(item[0]) + ": " + GeefFunctieNaam(Lok, slot) + " " +
                       ActieTekst(static_cast<unsigned char>(item[p + 1])));
    }
  }
  for (const std::string& item : Splits(Regel.Geluid, ',')) {
    if (item.empty()) continue;
    const size_t dp = item.find(':');
    const std::string rest = dp == std::string::npos ? std::string() : item.substr(dp + 1);
    const size_t dollar = rest.find('$');
    // Without '$' the position is npos and substr takes the whole rest. "3:bel$50" splits into
    // "bel" and "50" and reads "kans 50% bel".
    const std::string a = rest.substr(0, dollar);
    const std::string b = dollar == std::string::npos ? std::string() : rest.substr(dollar + 1);
    regels.push_back(Gebeurtenis(item[0]) + ": kans " + b + "% " + a);
  }
  for (const std::string& item : Splits(Regel.Schakel, ',')) {
    // Two leading characters plus the shortest body, such as "1:1:", make 6. The substr(2) below
    // relies on this length.
    if (item.size() < 6) continue;
    const std::vector<std::string> d = Splits(std::string_view(item).substr(2), ':');
    if (d.size() < 3) continue;
    // The body is number, position and decoder kind, separated by colons. An empty kind counts as
    // 1, while a kind outside 0 to 15 is shown as "-" below so that the table is not read past its
    // end.
    const int64_t soort = d[2].empty() ? 1 : NaarGetal(d[2]);
    regels.push_back(Gebeurtenis(item[0]) + ": nummer " + Getal(NaarGetal(d[0])) + " " +
                     (NaarGetal(d[1]) == 1 ? "rechtdoor" : "afbuigend") + " van " +
                     (soort >= 0 && soort < 16 ? u_varia::DecoderSoorten[soort].Naam : std::string("-")));
  }
  return regels;
}

// Gives the text of one function for one column. LeesLoko calls it once per valid function for
// each key, so it must return exactly one line, if need be an empty one, or the columns no longer
// line up.
std::string FunctieRegel(const u_varfil::TFileLoko& Lok, const TFunctie& f, const std::string& k) {
  const int64_t vlag = f.Vlaggen();
  const int64_t gedrag = NaarGetal(f.Veld(1));
  if (k == "funcoms") {
    int n = 0;
    // Slot 'C' with description "Bel" gives "Loc: 3 Bel", and slot '5' gives "Loc: E2 Bel".
    // LeesLoko has already dropped invalid slots, so what remains for "Stuur: " is the cab car.
    const char s = SlotSoort(f.Slot(), n);
    const std::string wie = s == 'L' ? "Loc: " : s == 'E' ? "Loc: E" : "Stuur: ";
    return wie + std::to_string(n) + " " + f.Veld(5);
  }
  if (k == "funcgedrag") {
    static const char* const t[] = {"Rijwindow (aan/uit)", "Rijwindow (knop)", "Aan", "Uit",
                                    "Rijdend", "Stilstand", "Uitgebreid"};
    // A behaviour outside the table gives an empty text here, not the usual "-".
    return Uit(t, gedrag, "");
  }
  if (k == "funcaan") return JaNee(vlag & 1);
  if (k == "functoggle") return JaNee(vlag & 2);
  if (k == "funcgeluid") return JaNee(vlag & 32);
  if (k == "funcrook") return JaNee(vlag & 64);
  if (k == "funcmotor") return JaNee(vlag & 128);
  // Flag 16 wins over bit 0 of field 7; "-" means that neither is set.
  if (k == "funcrang") return (vlag & 16) ? "Aan" : (NaarGetal(f.Veld(7)) & 1) ? "Uit" : "-";
  if (k == "funcvlg") {
    const std::string v = f.Veld(3);
    int n = 0;
    // The follow-up slot goes through SlotSoort alone, not GeldigSlot, so a number above the
    // configured maximum is still shown.
    const char s = v.empty() ? 0 : SlotSoort(v[0], n);
    return s == 'L' ? "L: " + std::to_string(n) : s == 'E' ? "L: E" + std::to_string(n)
                                          : s == 'S' ? "S: " + std::to_string(n) : std::string("-");
  }
  if (k == "funcsoort")
    return f.Velden.size() >= 7 ? NaamVan(NaarGetal(f.Veld(6)), u_varfil::LijstLofu, "-") : "-";
  if (k == "functijd") {
    const std::string tijd = f.Veld(2);
    // Indexed by behaviour. Only 1, 4, 5 and 6 have a time; the condition below admits just those,
    // and so also guards the index. Behaviour 1 with "3" gives "3 bekrachting".
    static const char* const t[] = {"", " bekrachting", "", "", " vertraag uit", " vertraag aan", " vervolg func"};
    return (gedrag == 1 || gedrag == 4 || gedrag == 5 || gedrag == 6) && !tijd.empty() && tijd != "0"
               ? tijd + t[gedrag]
               : "-";
  }
  if (k == "funcontkop") {
    static const char* const t[] = {"N.v.t.", "Beide kanten", "Voorkant", "Achterkant"};
    // Uncoupling applies only to a button function that is no toggle and has a time above 0. The
    // side sits in flag bits 2 and 3: flags 8 give (8 >> 2) & 3 = 2, "Voorkant".
    return gedrag == 1 && !(vlag & 2) && NaarGetal(f.Veld(2)) > 0 ? Uit(t, (vlag >> 2) & 3) : "-";
  }
  (void)Lok;
  return {};
}

}  // namespace

// ---- Locomotives ----

void LeesLoko(const void* Record, const std::string& k, const TExtra& Extra, TWaarde& w) {
  static const TKop koppen[] = {
      {"naam", "Omschrijving"}, {"kortoms", "Kenmerk"}, {"typeid", "Treintype"}, {"ijksnelheid", "Rijden met"},
      {"picture", "Naam afbeelding"}, {"loclengte", "Lengte locomotief"},
      {"lengteopschijf", "Lengte locomotief op draaischijf"}, {"maxsnelvo", "Maximum snelheid vooruit"},
      {"maxsnelac", "Maximum snelheid achteruit"}, {"startsnlhd", "Minimale snelheid"},
      {"treinstel", "Treinstel"}, {"elektrisch", "Elektrisch"}, {"actief", "Actief"},
      {"lichtaansturen", "Licht aansturen"}, {"telex", "F0 = Telex"}, {"leerremmen", "Leer remmen"},
      {"richtdraai", "Richting draaischijf"}, {"andersom", "Andersom"}, {"vlengte", "Vaste lengte"},
      {"decnrextra", "Decodernr + 4 functies"}, {"vertragingdec", "Vertragingstijd decoder"},
      {"snelheid", "Snelheid"}, {"snelkol1", "Snelheid"}, {"minsnlhdvo", "Minimum snelheid (vooruit)"},
      {"gemsnlhdvo", "Gemiddelde snelheid (vooruit)"}, {"maxsnlhdvo", "Maximum snelheid (vooruit)"},
      {"minsnlhdac", "Minimum snelheid (achteruit)"}, {"gemsnlhdac", "Gemiddelde snelheid (achteruit)"},
      {"maxsnlhdac", "Maximum snelheid (achteruit)"}, {"masoptrek", "Massa simulatie (optrekken)"},
      {"masstop", "Massa simulatie (stoppen)"}, {"decodernr", "Decodernummer"}, {"decinst", "Instelling decoder"},
      {"info", "Info"}, {"funcexcel", "Functies locomotief/stuurstand"},
      {"lokfexcel", "Uitgebreide functie aansturing"}, {"funcoms", "Functie omschrijving"},
      {"funcgedrag", "Gedrag"}, {"funcaan", "Aansturen"}, {"funcvlg", "Vervolg"}, {"funcrang", "Rangeer"},
      {"funcgeluid", "Geluid"}, {"funcmotor", "Motor"}, {"funcrook", "Rook"}, {"funcsoort", "Soort"},
      {"functoggle", "Toggle"}, {"functijd", "Tijdsduur (sec)"}, {"funcontkop", "Ontkoppel"},
      {"lokfblok", "Wanneer"}, {"lokfactie", "Wanneer wat uit te voeren"},
  };
  // A null record asks for the caption of the key instead of a value; the other readers here
  // follow the same convention. The two captions that depend on settings are made here, the rest
  // come from the table.
  if (!Record) {
    if (k == "stapid")
      w = StapKop("Soort decoder", "Aantal stappen decoder");
    else if (k == "ecosid")
      w = u_varia::IngesteldDigitaalSysteem == 16 ? "PikoID" : "EcosID";
    else
      w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileLoko*>(Record);
  // A locomotive runs either on calibrated speeds or on decoder steps. This flag decides which of
  // the two groups of fields shows values; the other group reads "-".
  const bool geijkt = r.ijksnelheid;
  auto decoder = [&](int v) { return geijkt ? std::string("-") : Getal(v); };
  if (k == "naam") {
    w = r.naam;
  } else if (k == "kortoms") {
    w = r.kortoms;
  } else if (k == "typeid") {
    // When the type id has no record, w stays unset, which is not the same as an empty text.
    if (const auto* t = u_varfil::ZoekRecord(r.TypeID, u_varfil::LijstType)) w = t->omschrijving;
  } else if (k == "ijksnelheid") {
    w = geijkt ? "Geijkte snelheid" : "Decoderstappen";
  } else if (k == "picture") {
    w = r.picture;
  } else if (k == "loclengte") {
    // The length is stored in tenths of the displayed unit: 25 reads "2.5".
    w = Reeel(r.loclengte * 0.1);
  } else if (k == "lengteopschijf") {
    w = Reeel(r.lengteopschijf * 0.1);
  } else if (k == "maxsnelvo") {
    w = geijkt ? Getal(r.maxsnelvo) : "-";
  } else if (k == "maxsnelac") {
    w = geijkt ? Getal(r.maxsnelac) : "-";
  } else if (k == "startsnlhd") {
    w = Getal(r.startsnlhd);
  } else if (k == "stapid") {
    w = StapCodeTekst(r.stapid);
  } else if (k == "treinstel") {
    w = JaNee(r.treinstel);
  } else if (k == "elektrisch") {
    w = JaNee(r.elektrisch);
  } else if (k == "actief") {
    w = JaNee(r.actief);
  } else if (k == "lichtaansturen") {
    w = JaNee(r.lichtaansturen);
  } else if (k == "telex") {
    w = JaNee(r.telex);
  } else if (k == "leerremmen") {
    w = JaNee(r.leerremmen);
  } else if (k == "richtdraai") {
    w = JaNee(r.richtdraai);
  } else if (k == "andersom") {
    w = JaNee(r.andersom);
  } else if (k == "vlengte") {
    w = JaNee(r.vlengte);
  } else if (k == "decnrextra") {
    w = r.decnrextra ? Getal(r.DecoderNrExtra) : "-";
  } else if (k == "vertragingdec") {
    // Stored in thousandths of a second and shown with one decimal: 1500 reads "1.5".
    w = r.vertragingdec > 0 ? Vast(r.vertragingdec * 0.001, 1) : "-";
  } else if (k == "snelheid" || (k.size() > 7 && k.rfind("snelkol", 0) == 0)) {
    // The table holds steps 1 to 31: a format of more steps shows those.
    const int stappen = std::clamp(Omgeving().StapAantal ? Omgeving().StapAantal(r.stapid) : 14, 0, 31);
    if (k == "snelheid") {
      if (!geijkt) {
        w = "-";
      } else {
        std::string t;
        int geteld = 0;
        for (int s = 1; s <= stappen; ++s) {
          // Steps without a speed are left out, so the line breaks count the printed items and not
          // the step numbers.
          if (r.snelheid[s - 1] == 0) continue;
          // The separator goes before an item, so none is left at the end. At the fifth item
          // geteld is 4 and a new line starts, giving four items a line.
          if (geteld > 0) t += geteld % 4 == 0 ? '\n' : ' ';
          t += std::to_string(s) + " = " + std::to_string(r.snelheid[s - 1]) + "km";
          ++geteld;
        }
        w = t;
      }
    } else {
      // Index 7 exists, because the outer condition requires more than 7 characters for these
      // keys.
      const char d = k[7];
      if (d >= '1' && d <= '9') {
        const int kolom = d - '0';
        if (!geijkt) {
          // For an uncalibrated locomotive only the first column carries the dash; the other
          // columns stay empty.
          w = kolom == 1 ? "-" : "";
        } else {
          std::vector<std::string> regels;
          // Five steps a column: column 3 covers 11 to 15, and with 14 steps it stops at 14. Steps
          // with speed 0 are kept here, unlike in "snelheid", so each step has a fixed place.
          for (int s = 5 * kolom - 4; s <= 5 * kolom && s <= stappen; ++s)
            regels.push_back(std::to_string(s) + " = " + std::to_string(r.snelheid[s - 1]) + " km");
          w = Regels(regels);
        }
      }
    }
  } else if (k == "minsnlhdvo") {
    w = decoder(r.minsnlhdvo);
  } else if (k == "gemsnlhdvo") {
    w = decoder(r.gemsnlhdvo);
  } else if (k == "maxsnlhdvo") {
    w = decoder(r.maxsnlhdvo);
  } else if (k == "minsnlhdac") {
    w = decoder(r.minsnlhdac);
  } else if (k == "gemsnlhdac") {
    w = decoder(r.gemsnlhdac);
  } else if (k == "maxsnlhdac") {
    w = decoder(r.maxsnlhdac);
  } else if (k == "masoptrek") {
    w = decoder(r.masoptrek);
  } else if (k == "masstop") {
    w = decoder(r.masstop);
  } else if (k == "decodernr") {
    w = Getal(r.decodernr);
  } else if (k == "decinst") {
    w = r.decinst;
  } else if (k == "info") {
    w = InfoRegels(U_basis::LeesLokInfo, r.id);
  } else if (k == "funcexcel" || k == "lokfexcel") {
    // Must come before the "func" prefix test below; otherwise "funcexcel" would get one empty
    // line per function.
    w = std::string();
  } else if (k == "ecosid") {
    // The second id is added only when there is an extra decoder number, as in "1000/1001".
    w = Getal(r.ecosid) + (r.DecoderNrExtra > 0 ? "/" + Getal(r.EcosIdExtra) : std::string());
  } else if (k.size() >= 5 && k.rfind("func", 0) == 0) {
    // Every "func" column passes through this loop with the same filter and order, so line n is
    // the same function in each column.
    std::vector<std::string> regels;
    for (const TFunctie& f : Functies(r))
      if (GeldigSlot(f.Slot())) regels.push_back(FunctieRegel(r, f, k));
    w = Regels(regels);
  } else if (k == "lokfblok" || k == "lokfactie") {
    // Two columns built from the same entries, which the caller supplies through Extra; without
    // them both are empty.
    std::vector<std::string> regels;
    if (Extra.Functies)
      for (const u_varfil::TFileLokf& e : *Extra.Functies) {
        // The action lines are also needed for the block column, as their number decides how many
        // lines the entry takes there.
        std::vector<std::string> eigen = LokfRegels(r, e);
        // An entry without lines keeps one empty line, beside its block line.
        if (eigen.empty()) eigen.emplace_back();
        if (k == "lokfactie") {
          regels.insert(regels.end(), eigen.begin(), eigen.end());
          continue;
        }
        // When the entry's own block is unknown or not set, the text is "In ieder blok", even if
        // the block it comes from does exist.
        const std::string blok = BlokNr(e.BlokIdIn);
        const std::string van = BlokNr(e.BlokIdUit);
        regels.push_back(blok.empty() ? "In ieder blok"
                         : van.empty() ? "Blok " + blok
                                       : "Blok " + blok + " komend uit blok " + van);
        // Empty lines down to the entry's last line in the action column.
        for (size_t i = 1; i < eigen.size(); ++i) regels.emplace_back();
      }
    w = Regels(regels);
  }
}

// ---- Locomotive function rules ----

void LeesLofu(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  static const TKop koppen[] = {
      {"omschrijving", "Omschrijving"}, {"aclo", "Aan/Uit"}, {"geldig", "Geldig in"}, {"blokken", "Blokken"},
      {"zetaan", "Zet aan"}, {"zetuit", "Zet uit"}, {"toggle", "Toggle"}, {"waar", "Waar"},
  };
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileLofu*>(Record);
  if (k == "omschrijving") {
    w = r.omschrijving;
  } else if (k == "aclo") {
    w = NaamVan(r.aclo, u_varfil::LijstAclo, "-");
  } else if (k == "geldig") {
    // Validity is not stored as such: an empty block list means that the rule holds in all blocks.
    w = r.blokken.empty() ? "Alle blokken" : "Gespecifceerde blokken";
  } else if (k == "blokken") {
    w = BlokNrs(r.blokken);
  } else if (k == "zetaan") {
    // No replacement text is passed to Namen, so ids without a record are left out of this list
    // and the two below.
    w = Namen(r.zetaan, u_varfil::LijstAclo);
  } else if (k == "zetuit") {
    w = Namen(r.zetuit, u_varfil::LijstAclo);
  } else if (k == "toggle") {
    w = Namen(r.toggle, u_varfil::LijstAclo);
  } else if (k == "waar") {
    // Searches all locomotives for functions that refer to this rule, since the rule itself holds
    // no list of its users.
    std::vector<std::string> regels;
    if (u_varfil::LijstLoko)
      for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i) {
        const u_varfil::TFileLoko& lok = *u_varfil::LijstLoko->Records(i);
        for (const TFunctie& f : Functies(lok)) {
          // The size test comes first because a missing field 6 would read as 0 and could match a
          // rule with id 0.
          if (f.Velden.size() < 7 || NaarGetal(f.Veld(6)) != r.id) continue;
          int n = 0;
          const char s = SlotSoort(f.Slot(), n);
          // Slots are not filtered with GeldigSlot here, so use by a function above the configured
          // maximum is reported as well. A line reads like: name (functie: 3: "Bel").
          const std::string wie = s == 'E' ? "(functie: E" : s == 'S' ? "(Stuurstand: " : "(functie: ";
          regels.push_back(lok.naam + " " + wie + std::to_string(n) + ": \"" + f.Veld(5) + "\")");
        }
      }
    w = Regels(regels);
  }
}

// ---- Train types ----

void LeesType(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  static const TKop koppen[] = {
      {"omschrijving", "Omschrijving"}, {"maxsnlhd", "Maximum snelheid"}, {"gemsnlhd", "Gemiddelde snelheid"},
      {"minsnlhd", "Minimum snelheid"}, {"optrekken", "Massasimulatie 0 naar 50"},
      {"stoppen", "Massasimulatie 50 naar 0"}, {"optrekvertrag", "Vertrekvertraging na veilig sein"},
      {"wtijdkeren", "Minimale wachttijd bij keren"}, {"netwerkid", "Netwerk identificatie"},
      {"netmin", "Minimum aantal treinen"}, {"netmax", "Maximum aantal treinen"},
      {"kortlangvt", "Kort/lang bij stoppen toestaan"}, {"snelheidismax", "Snelheid is maximum"},
      {"totaliseren", "Gereden afstand en tijd totaliseren"}, {"drgl", "Lijst met variabele teinroutes"},
      {"info", "Info"}, {"lokos", "Waar (welke locomotieven)"},
  };
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileType*>(Record);
  if (k == "omschrijving") w = r.omschrijving;
  else if (k == "maxsnlhd") w = Getal(r.maxsnlhd);
  else if (k == "gemsnlhd") w = Getal(r.gemsnlhd);
  else if (k == "minsnlhd") w = Getal(r.minsnlhd);
  else if (k == "optrekken") w = Getal(r.optrekken);
  else if (k == "stoppen") w = Getal(r.stoppen);
  else if (k == "optrekvertrag") w = Getal(r.optrekvertrag);
  else if (k == "wtijdkeren") w = Getal(r.wtijdkeren);
  else if (k == "netwerkid") w = Getal(r.netwerkid);
  else if (k == "netmin") w = Getal(r.netmin);
  else if (k == "netmax") w = Getal(r.netmax);
  else if (k == "kortlangvt") w = JaNee(r.kortlangvt);
  else if (k == "snelheidismax") w = JaNee(r.snelheidismax);
  else if (k == "totaliseren") w = JaNee(r.totaliseren);
  else if (k == "info") w = InfoRegels(U_basis::LeesTypeInfo, r.id);
  else if (k == "drgl") {
    std::vector<std::string> namen;
    // Not done with Namen, because besides the missing records the records of another kind than
    // "T" must be left out too.
    for (const std::string& id : Splits(r.drgl, ',')) {
      const auto* d = u_varfil::ZoekRecord(static_cast<int32_t>(NaarGetal(id)), u_varfil::LijstDrgl);
      if (d && d->soort == "T") namen.push_back(d->omschrijving);
    }
    w = Regels(namen);
  } else if (k == "lokos") {
    std::vector<std::string> namen;
    // The list may not be there; the result is then an empty text, as when no locomotive has this
    // type.
    if (u_varfil::LijstLoko)
      for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i)
        if (u_varfil::LijstLoko->Records(i)->TypeID == r.id) namen.push_back(u_varfil::LijstLoko->Records(i)->naam);
    w = Regels(namen);
  }
}

// ---- Hand controllers ----

void LeesHand(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  static const TKop koppen[] = {
      {"omschrijving", "Omschrijving"}, {"handtype", "Type regelaar"}, {"f1actie", "F1 actie / knop"},
      {"adres", "Adres"}, {"vannaar", "Start van / naar"}, {"hccmuitgang", "HCCM Ingang"},
      {"begrensmaxsnel", "Begrens snelheid"}, {"kbwgroep", "Groep (KbW)"},
      {"kbwdrukricht", "Richtingsknop is drukknop"}, {"rijden", "Rijden"}, {"remmen", "Remmen"},
      {"shift", "Shift"}, {"stoppen", "Stoppen"}, {"actie", "Actieknop"},
  };
  if (!Record) {
    w = k == "stapid" ? TWaarde(StapKop("Decoder soort", "Aantal stappen")) : Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileHand*>(Record);
  // The controller type decides which fields have meaning: 0 and 1 have an address, 0 a decoder
  // format, 2 the group and direction button, 3 the detector inputs. Elsewhere those fields read
  // "-".
  const int t = r.handtype;
  static const char* const ingangen[] = {"rijden", "remmen", "shift", "stoppen", "actie"};
  // The order of the names is the order of the stored inputs: "remmen" is at index 1 and so reads
  // the second item of r.ingangen. Reordering the table would swap the inputs on display.
  const auto ingang = std::find(std::begin(ingangen), std::end(ingangen), k);
  if (k == "omschrijving") {
    w = r.omschrijving;
  } else if (k == "handtype") {
    static const char* const s[] = {"Digitaal systeem", "HCCM IO-kaart", "Gamepoort (KbW)", "4/5 Bezetmeldingangen"};
    // A type of 4 or more leaves w unset instead of reading past the table.
    if (t < 4) w = s[t];
  } else if (k == "f1actie") {
    static const char* const s[] = {"N.v.t.",
                                    "Licht aan/uit",
                                    "Noodstop locomotief",
                                    "Ontkoppelrail",
                                    "Stopophef",
                                    "Start automatisch rijden",
                                    "Volgende actie handmatige route",
                                    "Ontkoppelfuncties locomotief",
                                    "Einde aankoppelen dubbeltractie"};
    w = Uit(s, r.f1actie, "N.v.t.");
  } else if (k == "adres") {
    w = t == 0 || t == 1 ? Getal(r.adres) : "-";
  } else if (k == "vannaar") {
    // The block pair belongs to action 5, "Start automatisch rijden"; with another action a stored
    // pair is not shown.
    w = r.f1actie == 5 ? VanNaar(r.vannaar, " -> ") : "-";
  } else if (k == "hccmuitgang") {
    static const char* const s[] = {"N.v.t.", "Nr. 1 op pennen: 1,3,5,7", "Nr. 2 op pennen: 2,4,6,8",
                                    "Nr. 3 op pennen: 9,11,13,15", "Nr. 4 op pennen: 10,12,14,16"};
    w = Uit(s, r.hccmuitgang, "N.v.t.");
  } else if (k == "stapid") {
    w = t == 0 ? StapCodeTekst(r.stapid) : "-";
  } else if (k == "begrensmaxsnel") {
    w = JaNee(r.begrensmaxsnel);
  } else if (k == "kbwgroep") {
    w = t == 2 ? Getal(r.kbwgroep) : "-";
  } else if (k == "kbwdrukricht") {
    w = t == 2 ? JaNee(r.kbwdrukricht) : "-";
  } else if (ingang != std::end(ingangen)) {
    const size_t n = static_cast<size_t>(ingang - std::begin(ingangen));
    const std::vector<std::string> d = Splits(r.ingangen, ',');
    // The list may be shorter than the five names, so the index is checked before d[n] is read.
    if (t != 3 || n >= d.size()) {
      w = "-";
    } else {
      const int64_t nr = NaarGetal(d[n]);
      // Detector number 0 means that no input has been assigned, which differs from the "-" for a
      // type without inputs.
      w = nr == 0 ? std::string("N.v.t.") : Bezet(nr);
    }
  }
}

// ---- Cab-control cars ----

void LeesStuu(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  static const TKop koppen[] = {
      {"omschrijving", "Omschrijving"}, {"adres", "Adres"}, {"lichtaansturen", "Licht aansturen"},
      {"snelheid", "Snelheid"}, {"editsrijtuig", "EDiTS-rijtuigdecoder"},
      {"editsa5", "A5 van IC1 verbonden met V+"}, {"marfunc", "Decoder functie(s)"},
      {"alleenrijdend", "Alleen rijdend"}, {"richtwanneer", "Rijrichting"}, {"info", "Info"},
  };
  if (!Record) {
    w = k == "stapid" ? TWaarde(StapKop("Decoder soort", "Aantal stappen")) : Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileStuu*>(Record);
  if (k == "omschrijving") {
    w = r.omschrijving;
  } else if (k == "adres") {
    w = Getal(r.adres);
  } else if (k == "lichtaansturen") {
    w = JaNee(r.lichtaansturen);
  } else if (k == "snelheid") {
    w = Getal(r.snelheid);
  } else if (k == "editsrijtuig") {
    w = JaNee(r.editsrijtuig);
  } else if (k == "editsa5") {
    w = JaNee(r.editsa5);
  } else if (k == "stapid") {
    w = StapCodeTekst(r.stapid);
  } else if (k == "marfunc") {
    // Lists only the functions that are switched on, numbered from 1: index 2 reads "3 = " and its
    // description. functieoms must have at least as many items as functie.
    std::vector<std::string> regels;
    for (size_t i = 0; i < r.functie.size(); ++i)
      if (r.functie[i]) regels.push_back(std::to_string(i + 1) + " = " + r.functieoms[i]);
    w = Regels(regels);
  } else if (k == "alleenrijdend") {
    // This field and "richtwanneer" only have meaning with a speed above 0; otherwise both read
    // "-".
    w = r.snelheid > 0 ? JaNee(r.alleenrijdend) : "-";
  } else if (k == "richtwanneer") {
    static const char* const s[] = {"Locomotief", "Vooruit", "Achteruit", "Lux reiniger: alleen zuigen",
                                    "Lux reiniger: zuigen en slijpen"};
    w = r.snelheid > 0 ? Uit(s, r.richtwanneer, "Locomotief") : "-";
  } else if (k == "info") {
    w = InfoRegels(U_basis::LeesStuurstandInfo, r.id);
  }
}

// ---- Log-book entries ----

void LeesWlbk(const void* Record, const std::string& k, const TExtra&, TWaarde& w) {
  static const TKop koppen[] = {
      {"sortoms", "Omschrijving"}, {"info", "Informatie tekst"}, {"objnr", "Nummer object"},
      {"functiedec", "Functiedecoder"},
  };
  if (!Record) {
    w = Kop(koppen, k);
    return;
  }
  const auto& r = *static_cast<const u_varfil::TFileWlbk*>(Record);
  if (k == "sortoms") {
    w = r.sortoms;
  } else if (k == "info") {
    w = InfoRegels(U_basis::LeesLogboekInfo, r.id);
  } else if (k == "objnr" || k == "functiedec") {
    // The lookup hook is optional; no hook and no object found both end as "-".
    const Wissels::TWisselBasis* o = Omgeving().ZoekObject ? Omgeving().ZoekObject(r.id) : nullptr;
    if (!o) {
      w = "-";
    } else {
      const std::vector<std::string> regels = Splits(o->LogTekst, '\n');
      const size_t n = k == "objnr" ? 0 : 1;
      w = n < regels.size() ? regels[n] : std::string();
    }
  }
}

}  // namespace u_varfillees::intern

// The table of every key of "zorv.ini" that the settings read, and the
// reading of one key: the value is brought within the width of the setting
// (a byte 300 reads as 255, the nearest bound), converted where the file keeps another unit,
// and stored in its variable.
#include <algorithm>
#include <limits>

#include "U_basis.h"
#include "inifile.h"
#include "u_instellingen.h"
#include "u_varia.h"

namespace u_instellingen {

namespace {

namespace v = u_varia;
using S = TInstSoort;
using TVariabele = decltype(TInstSleutel::Variabele);

// A string literal lives as long as the program, so the rows may keep bare pointers to section and
// key names. The rows of this section lie scattered between other sections, because the reading
// order counts and not the grouping.
constexpr const char* I = "Instellingen";

// Builds a plain row. The variant accepts only a pointer to one of its six types, so a variable of
// another type does not compile. The width in soort is stated apart from that type, and
// LeesSleutel limits a number by both when it reads it from the file.
TInstSleutel K(const char* sectie, const char* sleutel, S soort, int standaard, TVariabele var) {
  // The values are matched to the members by position, so a member added to TInstSleutel before
  // Variabele shifts them. The members after it keep their own initialisers: no default function,
  // no condition, no conversion. The text default is "" and not null, since LeesSleutel may build
  // a std::string from it.
  TInstSleutel k{sectie, sleutel, soort, standaard, "", var};
  return k;
}
// A Boolean is kept and read as a number: its default becomes 1 or 0, and a file value such as 5
// or -1 counts as true in BinnenSoort.
TInstSleutel B(const char* sectie, const char* sleutel, bool standaard, TVariabele var) {
  return K(sectie, sleutel, S::Boolean, standaard ? 1 : 0, var);
}
// Takes a std::string* instead of the variant, so that a text row cannot be tied to a number.
// LeesSleutel recognises a text by this pointer type, not by S::Tekst, and the numeric default 0
// plays no part in it.
TInstSleutel T(const char* sectie, const char* sleutel, const char* standaard, std::string* var) {
  TInstSleutel k{sectie, sleutel, S::Tekst, 0, standaard, var};
  return k;
}
// Like the wrappers below, it takes the row by value and returns the changed copy, so the calls
// can be nested in the table. From then on the fixed default is ignored: "wissellater" says true,
// yet NietHccm decides. Only the address of fn is stored; it runs when the key is read and so sees
// the values of the rows before it.
TInstSleutel MetStandaard(TInstSleutel k, int (*fn)()) {
  k.StandaardFn = fn;
  return k;
}
// When voorwaarde fails, the file is not consulted for this key. A number then gets anders, or its
// default if anders is left out. A text gets its default text, as anders holds only a number.
TInstSleutel Als(TInstSleutel k, bool (*voorwaarde)(), std::optional<int> anders = std::nullopt) {
  k.Voorwaarde = voorwaarde;
  k.Anders = anders;
  return k;
}
// The function receives the value after it was brought within the width, and its result is limited
// once more. A default used for a missing key passes through it too, so the default must be given
// in the unit of the file: "bztvertraag" has 1 (second), which ends up as 1000 ms.
TInstSleutel Om(TInstSleutel k, int (*omzetten)(int)) {
  k.Omzetten = omzetten;
  return k;
}
// The text counterpart of Om. It works on what ReadString returns, the default text included, and
// is skipped when the condition of the row fails.
TInstSleutel OmTekst(TInstSleutel k, std::string (*omzetten)(const std::string&)) {
  k.OmzettenTekst = omzetten;
  return k;
}

// ---- Dependencies between keys ----

// "digsys": the effective kind follows the chosen one at once, because the
// defaults further on depend on it.
int ZetDigsys(int gekozen) {
  // A side effect of reading one key: it runs as the Omzetten of "digsys", before that row's own
  // variable is stored. Rows whose default or conversion looks at DigitaalSysteem must therefore
  // stand below "digsys", or they judge by the previous value.
  v::DigitaalSysteem = U_basis::GeefBasisDigsys(gekozen);
  // The choice goes back unchanged into IngesteldDigitaalSysteem. The two variables may thus
  // differ: IbMetLoconet tests the chosen kind, the other functions here that look at the kind
  // test the effective one.
  return gekozen;
}
// "autoappl" counts only with DINAMO.
int AlleenDinamo(int waarde) { return waarde != 0 && v::DigitaalSysteem == 7 ? 1 : 0; }
// Default of "wissellater": 0 for kind 3, 1 for the others. A value in the file goes before it.
int NietHccm() { return v::DigitaalSysteem == 3 ? 0 : 1; }
// Default of "wisselsvrij", and the start of a chain. With kind 3 and neither key in the file,
// this gives 1, WisselsVrij becomes true, and AlsWisselsVrij then makes the default of "wisdetall"
// 1 as well.
int AlleenHccm() { return v::DigitaalSysteem == 3 ? 1 : 0; }
// Looks at the value as read, not at its default, so "wisselsvrij" must stay above "wisdetall" in
// the table.
int AlsWisselsVrij() { return v::WisselsVrij ? 1 : 0; }
// Default of "ohblkvirtueel". IsWdqDatabase was stored by the "autoappl" row, where AlleenDinamo
// lets it be true only with effective kind 7.
int AlsWdq() { return v::IsWdqDatabase ? 1 : 0; }
// Default of "seinmar", by the effective kind: 6 gives 1, 7 gives 0. It matters only when the key
// is missing; a 0 in the file stays 0 for kind 6 too.
int SeinMarStandaard() {
  switch (v::DigitaalSysteem) {
    case 2: case 6: case 8: case 10: case 12: return 1;
    default: return 0;
  }
}
// No row of the table fills CrashOptie, so it must have its value before the loop starts. While it
// is false, "crashprotio" becomes false whatever the file holds.
bool MetCrashOptie() { return v::CrashOptie; }
// A condition and not a default: without it, "Vexly" values left in the file would still take
// effect after "autoappl" is switched off or another kind is chosen.
bool IsWdq() { return v::IsWdqDatabase; }
// Holds for any non-zero VexlySnelh, so 2 passes as well as 1. The row "snelh" must come before
// "massasim".
bool VexlySnelhEen() { return v::IsWdqDatabase && v::VexlySnelh; }
// The default of "drgl" is -1, so a file without that key fails this test, and so does 0.
// "toonrest", "blokken" and "blokken_act" then get their defaults. "drgl" has to be read before
// these three.
bool VexlyMetDrgl() { return v::IsWdqDatabase && v::VexlyDrgl >= 1; }
// Tests the chosen kind, not the effective one. IbInLoco is not filled by this table either and
// must be set beforehand.
bool IbMetLoconet() { return v::IngesteldDigitaalSysteem == 6 && v::IbInLoco; }

// ---- Units ----

// The file holds seconds, the variable milliseconds.
int SecNaarMs(int s) {
  // Widened before the multiplication, since an int would overflow: 3000000 s is 3000000000 ms,
  // above the int maximum of 2147483647.
  const int64_t ms = static_cast<int64_t>(s) * 1000;
  // An outcome too large for an int stops at the bound, so the 3000000 s above gives 2147483647 ms
  // and not a negative time.
  return static_cast<int>(std::clamp<int64_t>(ms, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
// Older files held "stiltijd" in milliseconds.
int StilTijdOud(int w) { return w > 999 ? w / 1000 : w; }
// Older files held "leerremmen" in seconds.
int LeerRemmenOud(int w) { return w >= 1 && w <= 999 ? w * 1000 : w; }
// Older files held the Lenz version without its tenth.
int LenzVersieOud(int w) { return w < 20 ? w * 10 : w; }
// "optrekactie" holds the list position plus 1; other values start at the minimum.
int OptrekActieNaarPositie(int w) { return w >= 1 && w <= 4 ? w - 1 : 1; }
// A route alternative needs at least three items.
std::string DrglAlternatief(const std::string& w) { return U_basis::TelItems(w) < 3 ? std::string() : w; }

}  // namespace

// The rows depend on each other through u_varia: "digsys" steers "autoappl" and several defaults,
// "autoappl" opens the "Vexly" rows, and "drgl" and "snelh" open some of those in turn. Put a new
// row below the rows that its default, condition or conversion looks at; nothing checks this
// order.
const std::vector<TInstSleutel>& InstellingSleutels() {
  // Built once, on the first call. It holds addresses of variables and functions and no values
  // that were read, so the same table serves when the settings are read again for another
  // database, and its default functions then answer anew.
  static const std::vector<TInstSleutel> sleutels = {
      // ---- Section "Instellingen", in reading order ----
      B(I, "testautom", true, &v::TestAutom),
      B(I, "dragdropwacht", false, &v::DragDropWacht),
      K(I, "spooktrein", S::Byte, 0, &v::SpookTrein),
      Om(K(I, "digsys", S::Byte, 0, &v::IngesteldDigitaalSysteem), ZetDigsys),
      K(I, "commport", S::Byte, 0, &v::CommPort),
      K(I, "baudrate", S::Integer, 9600, &v::BaudRate),
      K(I, "staarttijd", S::Integer, 1000, &v::StaartTijd),
      K(I, "vertraagbzt", S::Word, 500, &v::VertraagBzt),
      Om(K(I, "bztvertraag", S::Integer, 1, &v::BztVertraag), SecNaarMs),
      K(I, "maxtrein", S::Word, 999, &v::MaxTrein),
      K(I, "maxleesbzt", S::Word, 200, &v::MaxLeesBzt),
      K(I, "rangeer", S::Integer, 0, &v::Rangeer),
      Om(K(I, "stiltijd", S::Integer, 90, &v::StilTijd), StilTijdOud),
      B(I, "stilnood", false, &v::StilNood),
      Om(B(I, "autoappl", false, &v::IsWdqDatabase), AlleenDinamo),
      B(I, "ontkoppel", false, &v::Ontkoppel),
      B(I, "toonloknr", true, &v::ToonLokNr),
      B(I, "initwisopn", false, &v::InitWisOpn),
      B(I, "initseinopn", false, &v::InitSeinOpn),
      B(I, "initlocopn", false, &v::InitLocOpn),
      B(I, "initlocopnfunc", false, &v::InitLocOpnFunc),
      B(I, "beginstop", false, &v::BeginStop),
      B(I, "stopmeteen", false, &v::StopMeteen),
      B(I, "blok1lok", true, &v::Blok1Lok),
      B(I, "nulnood", false, &v::NulNood),
      K(I, "baanoh", S::Byte, 1, &v::BaanOh),
      MetStandaard(B(I, "wissellater", true, &v::WisselLater), NietHccm),
      B(I, "seinlater", false, &v::SeinLater),
      K(I, "strvertraag", S::Word, 2000, &v::StrVertraag),
      K(I, "seinextra", S::Byte, 0, &v::SeinExtra),
      K(I, "maxrijwin", S::Word, 3, &v::MaxRijWin),
      K(I, "defaultfunc", S::Byte, 255, &v::DefFuncType),
      Om(K(I, "leerremmen", S::Word, 7000, &v::LeerRemmen), LeerRemmenOud),
      K(I, "leerremmin", S::Word, 3000, &v::LeerRemMin),
      K(I, "leerreminit", S::Word, 60000, &v::LeerRemInit),
      B(I, "leercomp", true, &v::LeerComp),
      B(I, "leerremricht", false, &v::LeerRemRicht),
      B(I, "leerlengte", false, &v::LeerLengte),
      K(I, "spooktijd", S::Word, 3000, &v::SpookTijd),
      K(I, "spookrust", S::Word, 1000, &v::SpookRust),
      B(I, "spookvt", false, &v::SpookVt),
      B(I, "spookminder", false, &v::SpookMinder),
      B(I, "spooklosbzt", false, &v::SpookLosBzt),
      B(I, "spookuitg", false, &v::SpookUitg),
      B(I, "spooknood", true, &v::SpookNood),
      B(I, "toonnrs", false, &v::ToonNrs),
      B(I, "toononzicht", false, &v::ToonOnzicht),
      B(I, "tooninfo", true, &v::ToonInfo),
      B(I, "toontabnrs", false, &v::ToonTabNrs),
      B(I, "toonvolgorde", false, &v::ToonVolgorde),
      B(I, "bztnaamold", true, &v::BztNaamOld),
      B(I, "crashprot", true, &v::CrashProt),
      Als(B(I, "crashprotio", false, &v::CrashProtIo), MetCrashOptie),
      K(I, "modelsnel", S::SignedByte, 1, &v::ModelSnel),
      K(I, "bztpntzicht", S::Byte, 0, &v::BztPntZicht),
      K(I, "snel-schaal", S::Byte, 87, &v::SnelSchaal),
      K(I, "blokbreed", S::Byte, 1, &v::BlokBreed),
      B(I, "blklngoke", false, &v::BlkLngOke),
      K(I, "telextime", S::Byte, 5, &v::TelExTime),
      K(I, "autouit", S::Integer, 0, &v::AutoUit),
      B(I, "doorcmloc", false, &v::DoorCmLoc),
      K(I, "deftijd", S::Integer, 0, &v::DefTijd),
      B(I, "tractiehide", false, &v::TractieHide),
      B(I, "wisheenweer", false, &v::WisHeenWeer),
      B(I, "wis2stap", false, &v::Wis2Stap),
      B(I, "seinrdverkrd", true, &v::SeinRdVerkrd),
      B(I, "seinvertrekbij0", false, &v::SeinVertrekBij0),
      K("Voorrang", "type", S::Byte, 1, &v::VoorrangType),
      T(I, "pictdir", "", &v::PlaatjesDir),
      K(I, "masoptijk", S::Integer, -1, &v::MasOptijk),
      K(I, "masafrijk", S::Integer, -1, &v::MasAfRijk),
      K(I, "masoptstap", S::Integer, -1, &v::MasOptStap),
      K(I, "masafrstap", S::Integer, -1, &v::MasAfrStap),
      // ---- Section "Wissels" ----
      K("Wissels", "terugdef", S::Word, 0, &v::WisselsTerugDef),
      K("Wissels", "rusttijd", S::Word, 0, &v::WisselsRustTijd),
      B("Wissels", "wisrusthand", false, &v::WisselsWisRustHand),
      // ---- "Instellingen" up to "wanneerlichtuit" ----
      B(I, "lengteincloc", true, &v::LengteIncLoc),
      B(I, "authndblkknp", false, &v::AuthndBlkKnp),
      MetStandaard(B(I, "wisselsvrij", false, &v::WisselsVrij), AlleenHccm),
      MetStandaard(B(I, "wisdetall", false, &v::WisDetAll), AlsWisselsVrij),
      B(I, "optlngmrblk", true, &v::OptLngMrBlk),
      K(I, "toonsec", S::Byte, 0, &v::ToonSec),
      B(I, "zetwis", false, &v::ZetWis),
      B(I, "savewis", true, &v::SaveWis),
      K(I, "initsw", S::Byte, 1, &v::InitSw),
      B(I, "uitgebreid", false, &v::Uitgebreid),
      K(I, "functijd", S::Byte, 1, &v::FuncTijd),
      K(I, "dagteller", S::Byte, 0, &v::DagTeller),
      B(I, "toonklok", false, &v::ToonKlok),
      B(I, "statistiek", true, &v::Statistiek),
      B(I, "statnietnul", true, &v::StatNietNul),
      B(I, "statnietnood", false, &v::StatNietNood),
      K(I, "statminkm", S::Integer, 0, &v::StatMinKm),
      K(I, "statperi", S::Byte, 3, &v::StatPeri),
      B(I, "welgeenlengte", true, &v::WelGeenLengte),
      K(I, "stuuropslaan", S::Byte, 0, &v::StuurOpslaan),
      B(I, "naasteerste", false, &v::NaastEerste),
      B(I, "compact", false, &v::Compact),
      B(I, "naardeftab", false, &v::NaarDefTab),
      K(I, "tcppoortinfo", S::Word, 0, &v::TcpPoortInfo),
      K(I, "statusbalk", S::Byte, 0, &v::StatusBalk),
      K(I, "wisextracm", S::Byte, 0, &v::WisExtraCm),
      B(I, "blokextracm", false, &v::BlokExtraCm),
      K(I, "dynkeertijd", S::Word, 2000, &v::DynKeerTijd),
      K(I, "dynsnelheid", S::Byte, 0, &v::DynSnelheid),
      K(I, "dynextra", S::Integer, 0, &v::DynExtra),
      K(I, "dynstiltijd", S::Integer, 0, &v::DynStilTijd),
      K(I, "varminsnel", S::Integer, 0, &v::VarMinSnel),
      K(I, "pijlvrijgeven", S::Byte, 0, &v::PijlVrijgeven),
      B(I, "oplosclaim", false, &v::OplosClaim),
      B(I, "adresuniek", false, &v::AdresUniek),
      B(I, "adrescontrole", true, &v::AdresControle),
      K(I, "wanneerlichtuit", S::Integer, 0, &v::WanneerLichtUit),
      // ---- Section "hwstr" ----
      K("hwstr", "maxtijd", S::Integer, 5000, &v::HwstrMaxTijd),
      T("hwstr", "gesel", "", &v::HwstrGesel),
      T("hwstr", "bezet", "", &v::HwstrBezet),
      T("hwstr", "vrij", "", &v::HwstrVrij),
      MetStandaard(B(I, "ohblkvirtueel", false, &v::OhBlkVirtueel), AlsWdq),
      B(I, "virtkeren", false, &v::VirtKeren),
      T("voorrang", "treintype", "", &v::VoorrangTreintype),
      // ---- Section "wdq" ----
      K("wdq", "comb", S::Byte, 0, &v::WdqComb),
      T("wdq", "database", "", &v::WdqDatabaseNaam),
      T("wdq", "ip", "", &v::WdqIp),
      K("wdq", "poortnr", S::Word, 5500, &v::WdqPoortNr),
      // ---- Section "AutoZoek" ----
      K("AutoZoek", "auto", S::Byte, 0, &v::AutoZoekAuto),
      K("AutoZoek", "gedrag", S::Byte, 6, &v::AutoZoekGedrag),
      K("AutoZoek", "maxdiep", S::Byte, 30, &v::AutoZoekMaxDiep),
      K("AutoZoek", "maxtijd", S::Integer, 2000, &v::AutoZoekMaxTijd),
      K("AutoZoek", "message", S::Byte, 30, &v::AutoZoekMessage),
      B("AutoZoek", "blkhand", false, &v::AutoZoekBlkHand),
      B("AutoZoek", "uitsluit", false, &v::AutoZoekUitsluit),
      // ---- Section "Vexly": a model-car database only; any other database
      // gets the defaults, whatever the file holds ----
      Als(K("Vexly", "drgl", S::Integer, -1, &v::VexlyDrgl), IsWdq),
      Als(K("Vexly", "mtijd", S::Integer, 0, &v::VexlyMTijd), IsWdq),
      Als(K("Vexly", "mafst", S::Integer, 0, &v::VexlyMAfst), IsWdq),
      Als(B("Vexly", "aunood", false, &v::VexlyAunood), IsWdq),
      Als(K("Vexly", "snelh", S::Byte, 0, &v::VexlySnelh), IsWdq),
      Als(K("Vexly", "lmin", S::Integer, 15, &v::VexlyLMin), IsWdq),
      Als(K("Vexly", "lgem", S::Integer, 30, &v::VexlyLGem), IsWdq),
      Als(K("Vexly", "mopt", S::SignedByte, 7, &v::VexlyMOpt), IsWdq),
      Als(K("Vexly", "mstop", S::SignedByte, 1, &v::VexlyMStop), IsWdq),
      Als(K("Vexly", "m1bl", S::SignedByte, 2, &v::VexlyM1Bl), IsWdq),
      Als(K("Vexly", "m2bl", S::SignedByte, 3, &v::VexlyM2Bl), IsWdq),
      Als(K("Vexly", "m3bl", S::SignedByte, 4, &v::VexlyM3Bl), IsWdq),
      Als(B("Vexly", "tooncorr", true, &v::VexlyToonCorr), IsWdq),
      Als(B("Vexly", "massasim", false, &v::VexlyMassaSim), VexlySnelhEen),
      Als(B("Vexly", "toonrest", false, &v::VexlyToonRest), VexlyMetDrgl),
      Als(T("Vexly", "blokken", "", &v::VexlyBlokken), VexlyMetDrgl),
      Als(T("Vexly", "blokken_act", "", &v::VexlyBlokkenAct), VexlyMetDrgl),
      OmTekst(Als(T("Vexly", "drglalt1", "", &v::VexlyDrglAlt[0]), IsWdq), DrglAlternatief),
      OmTekst(Als(T("Vexly", "drglalt2", "", &v::VexlyDrglAlt[1]), IsWdq), DrglAlternatief),
      OmTekst(Als(T("Vexly", "drglalt3", "", &v::VexlyDrglAlt[2]), IsWdq), DrglAlternatief),
      OmTekst(Als(T("Vexly", "drglalt4", "", &v::VexlyDrglAlt[3]), IsWdq), DrglAlternatief),
      OmTekst(Als(T("Vexly", "drglalt5", "", &v::VexlyDrglAlt[4]), IsWdq), DrglAlternatief),
      OmTekst(Als(T("Vexly", "drglalt6", "", &v::VexlyDrglAlt[5]), IsWdq), DrglAlternatief),
      OmTekst(Als(T("Vexly", "drglalt7", "", &v::VexlyDrglAlt[6]), IsWdq), DrglAlternatief),
      OmTekst(Als(T("Vexly", "drglalt8", "", &v::VexlyDrglAlt[7]), IsWdq), DrglAlternatief),
      OmTekst(Als(T("Vexly", "drglalt9", "", &v::VexlyDrglAlt[8]), IsWdq), DrglAlternatief),
      OmTekst(Als(T("Vexly", "drglalt10", "", &v::VexlyDrglAlt[9]), IsWdq), DrglAlternatief),
      // ---- The HCCM turnout port and the feedback kind ----
      B(I, "hccmwisprot", false, &v::HccmWisProt),
      K(I, "baudrate2", S::Integer, 19200, &v::BaudRate2),
      K(I, "commport2", S::Byte, 0, &v::CommPort2),
      B(I, "S88IsEdits", false, &v::S88IsEdits),
      K(I, "testtijd", S::Word, 750, &v::TestTijd),
      // ---- Section "FormOver" ----
      K("FormOver", "autohide", S::Byte, 0, &v::FormOverAutoHide),
      B("FormOver", "autohidenib", false, &v::FormOverAutoHideNib),
      B("FormOver", "autohidehstp", false, &v::FormOverAutoHideHstp),
      // ---- Turnout and signal timing ----
      K(I, "wisinterval", S::Integer, -1, &v::WisInterval),
      K(I, "wiswachttyd", S::Integer, -1, &v::WisWachtTijd),
      K(I, "seininterval", S::Integer, 250, &v::SeinInterval),
      MetStandaard(K(I, "seinmar", S::Byte, 0, &v::SeinMar), SeinMarStandaard),
      // ---- Selectrix ----
      K(I, "vertraag", S::Integer, 1, &v::Vertraag),
      K(I, "checkhand", S::Integer, 0, &v::CheckHand),
      B(I, "selmeerbussen", false, &v::SelMeerBussen),
      K(I, "sellocbus", S::Byte, 0, &v::SelLocBus),
      K(I, "selfunbus", S::Byte, 0, &v::SelFunBus),
      K(I, "selbztbus", S::Byte, 0, &v::SelBztBus),
      B(I, "selrhaus", false, &v::SelRhaus),
      B(I, "selrhausauto", true, &v::SelRhausAuto),
      K(I, "selrhausuhr", S::Byte, 0, &v::SelRhausUhr),
      B(I, "selrhausfeedback", false, &v::SelRhausFeedback),
      // ---- Section "Marklin" ----
      K("Marklin", "mintloc", S::Word, 60, &v::MarklinMintLoc),
      K("Marklin", "mintwis", S::Word, 90, &v::MarklinMintWis),
      K("Marklin", "mintall", S::Word, 10, &v::MarklinMintAll),
      K("Marklin", "mintkeer", S::Word, 0, &v::MarklinMintKeer),
      K("Marklin", "s88aant", S::Byte, 0, &v::MarklinS88Aant),
      K("Marklin", "s88uitl", S::Word, 333, &v::MarklinS88Uitl),
      K("Marklin", "wisdec", S::Byte, 0, &v::MarklinWisDec),
      K("Marklin", "locvrij", S::Byte, 0, &v::MarklinLocVrij),
      B("Marklin", "nofunc", false, &v::MarklinNoFunc),
      // ---- Section "HCCM" ----
      K("HCCM", "BlokUitl", S::Word, 250, &v::HccmBlokUitl),
      B("HCCM", "iokanders", false, &v::HccmIokAnders),
      B("HCCM", "KortSluit", true, &v::HccmKortSluit),
      B("HCCM", "TimeOut", true, &v::HccmTimeout),
      B("HCCM", "StopSluit", true, &v::HccmStopSluit),
      B("HCCM", "VanafV10", false, &v::HccmVanafV10),
      K("HCCM", "refreshlkk", S::Integer, 60000, &v::HccmRefreshLkk),
      K("HCCM", "refreshiok", S::Integer, 60000, &v::HccmRefreshIok),
      K("HCCM", "KortVertraag", S::Word, 1250, &v::HccmKortVertraag),
      // ---- Section "Lenz" ----
      K("Lenz", "checkhand", S::Integer, 0, &v::LenzCheckHand),
      K("Lenz", "MaxTime", S::Word, 300, &v::LenzMaxTime),
      K("Lenz", "BugOpl", S::Byte, 0, &v::LenzBugOpl),
      K("Lenz", "IOMin", S::Byte, 5, &v::LenzIoMin),
      B("Lenz", "78to76", false, &v::Lenz78to76),
      Om(K("Lenz", "Versie", S::Byte, 20, &v::LenzVersie), LenzVersieOud),
      B("Lenz", "LIUSB", false, &v::LenzLiUsb),
      B("Lenz", "MM", false, &v::LenzMm),
      B("Lenz", "MMLocFunc", false, &v::LenzMmLocFunc),
      // ---- Section "Dec63" ----
      K("Dec63", "Aantal", S::Byte, 2, &v::Dec63Aantal),
      K("Dec63", "Wacht", S::Integer, 700, &v::Dec63Wacht),
      K("Dec63", "Stop", S::Integer, 0, &v::Dec63Stop),
      B("Dec63", "Extra", false, &v::Dec63Extra),
      B("Dec63", "Recht", true, &v::Dec63Recht),
      B("Dec63", "Serie", false, &v::Dec63Serie),
      // ---- Section "IB" ----
      K("IB", "events", S::Word, 200, &v::IbEvents),
      K("IB", "minkeer", S::Word, 300, &v::IbMinKeer),
      B("IB", "P50XOnly", true, &v::IbP50xOnly),
      B("IB", "Vooruit", true, &v::IbVooruit),
      B("IB", "BaudVast", false, &v::IbBaudVast),
      B("IB", "reed", false, &v::IbReed),
      Als(B("IB", "loconet", true, &v::IbLoconet), IbMetLoconet, 0),
      // ---- Section "DIN" ----
      K("DIN", "Licht", S::Byte, 0, &v::DinLicht),
      K("DIN", "PulsOntk", S::Byte, 120, &v::DinPulsOntk),
      K("DIN", "SeinKnip", S::Byte, 45, &v::DinSeinKnip),
      K("DIN", "Versie", S::Byte, 21, &v::DinVersie),
      T("DIN", "Config", "", &v::DinamoConfig),
      T("DIN", "Blokkaarten", "", &v::DinBlokkaarten),
      K("DIN", "BlokUit", S::Word, 1000, &v::DinBlokUit),
      K("DIN", "MldWis", S::Word, 0, &v::DinMldWis),
      K("DIN", "MldKort", S::Byte, 0, &v::DinMldKort),
      B("DIN", "TMHContr", true, &v::DinTmhContr),
      // ---- Section "EP" ----
      K("EP", "events", S::Word, 250, &v::EpEvents),
      K("EP", "minkeer", S::Word, 300, &v::EpMinKeer),
      K("EP", "protocolwacht", S::Byte, 50, &v::EpProtocolWacht),
      // ---- Section "SOM" ----
      K("SOM", "commport1", S::Byte, 0, &v::SomCommport1),
      T("SOM", "config1", "", &v::SomConfig1),
      // ---- Section "ecos" ----
      T("ecos", "ip", "192.168.1.2", &v::EcosIp),
      K("ecos", "poort", S::Integer, 15471, &v::EcosPoort),
      B("ecos", "overnemen", false, &v::EcosOvernemen),
      B("ecos", "actievelocs", false, &v::EcosActieveLocs),
      T("ecos", "deffunc", "", &v::EcosDefFunc),
      K("ecos", "ontkoppel", S::Integer, 2500, &v::EcosOntkoppel),
      K("ecos", "vrijgave", S::Integer, 0, &v::EcosVrijgave),
      K("ecos", "typeid", S::Integer, -1, &v::EcosTypeId),
      // ---- Section "DDW" ----
      T("DDW", "ip", "localhost", &v::DdwIp),
      K("DDW", "poort", S::Integer, 4303, &v::DdwPoort),
      // ---- Section "LN" ----
      B("LN", "checkcts", true, &v::LnCheckCts),
      B("LN", "onlydcc28", false, &v::LnOnlyDcc28),
      B("LN", "controlestap", true, &v::LnControleStap),
      B("LN", "keren", false, &v::LnKeren),
      K("LN", "slotvrijna", S::Integer, 0, &v::LnSlotVrijNa),
      K("LN", "funcformaat", S::Byte, 0, &v::LnFuncFormaat),
      B("LN", "funcbeperkt", false, &v::LnFuncBeperkt),
      // ---- Section "MAS" ----
      B("MAS", "statusmessages", true, &v::MasStatusMessages),
      // ---- The mass-simulation start and the colour scheme ----
      Om(K(I, "optrekactie", S::Integer, 2, &v::OptrekActie), OptrekActieNaarPositie),
      T(I, "KleurProfiel", "", &v::KleurProfielNaam),
  };
  // The table lives until the program ends and is const, so callers may keep references to its
  // rows.
  return sleutels;
}

// The answer depends on the moment of the call, because a default function looks at the current
// values in u_varia: "wissellater" gives 0 while the effective kind is 3 and 1 otherwise. The
// result is in the unit of the file and not yet limited to the width. For a text row it is 0, as
// StandaardTekst is not considered.
int StandaardVan(const TInstSleutel& Sleutel) {
  return Sleutel.StandaardFn ? Sleutel.StandaardFn() : Sleutel.Standaard;
}

namespace {

// Limits instead of cutting off bits. A plain cast would turn -1 into 255 for a byte and 70000
// into 4464 for a word; here they become 0 and 65535. LeesSleutel calls it before a conversion and
// again after it.
int64_t BinnenSoort(int64_t w, TInstSoort soort) {
  switch (soort) {
    // Tested against 0 and not clamped, so that a negative number also counts as true.
    case S::Boolean: return w != 0 ? 1 : 0;
    case S::Byte: return std::clamp<int64_t>(w, 0, 255);
    // The one width here with a negative lower bound: 200 becomes 127 and -200 becomes -128.
    case S::SignedByte: return std::clamp<int64_t>(w, -128, 127);
    case S::Word: return std::clamp<int64_t>(w, 0, 65535);
    // Integer passes unchanged; ZetGetal still limits it to the type of the variable.
    default: return w;
  }
}

// The last limit, by the type of the variable itself. It matters when that type is narrower than
// the Soort of the row, and for a value given by Anders or by a default after a failed condition,
// which skips BinnenSoort.
template <typename T>
void ZetGetal(T* var, int64_t w) {
  // bool needs its own branch: its numeric limits are 0 and 1, so clamping would turn -1 into 0
  // and thus into false.
  if constexpr (std::is_same_v<T, bool>) {
    *var = w != 0;
  } else {
    *var = static_cast<T>(std::clamp<int64_t>(w, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
  }
}

}  // namespace

// Writes the variable on both the text and the number path, also when the condition fails, so no
// value of an earlier database stays behind. It trusts that the rows above this one were read
// already, since the condition, default and conversion look at their variables.
void LeesSleutel(const platform::TIniFile& Ini, const TInstSleutel& Sleutel) {
  // Evaluated once, before the file is touched. A row without a condition is read from the file.
  const bool lezen = !Sleutel.Voorwaarde || Sleutel.Voorwaarde();
  // The type of the pointer held by the variant decides between text and number; Soort is not
  // looked at here.
  if (auto* tekst = std::get_if<std::string*>(&Sleutel.Variabele)) {
    // Both branches fall back on the same text. The second is made a std::string explicitly to
    // give the two one type.
    std::string w = lezen ? Ini.ReadString(Sleutel.Sectie, Sleutel.Sleutel, Sleutel.StandaardTekst)
                          : std::string(Sleutel.StandaardTekst);
    // Only a text that was read is converted. With DrglAlternatief, a "drglalt1" of two items is
    // stored as an empty text, one of three items as it stands.
    if (lezen && Sleutel.OmzettenTekst) w = Sleutel.OmzettenTekst(w);
    **tekst = w;
    // Leaves before the number part, so a text row does not reach the visit at the end.
    return;
  }
  // Wider than any of the number variables, so a value can be compared with their bounds before it
  // is narrowed.
  int64_t w;
  if (!lezen) {
    // Tests whether Anders was given, not its value: the 0 of "loconet" counts and replaces its
    // default of true. Neither outcome goes through Omzetten, so a row with both a condition and a
    // conversion would need these values in the unit of the variable, not of the file.
    w = Sleutel.Anders ? *Sleutel.Anders : StandaardVan(Sleutel);
  } else {
    // The default goes in as the fallback and takes the same route as a file value: width,
    // conversion, width again. "stiltijd" 120000 passes as an Integer and StilTijdOud makes it
    // 120; the Lenz "Versie" 3 becomes 30, while its default 20 stays 20. "optrekactie" 1 becomes
    // position 0, and 9 becomes 1.
    w = BinnenSoort(Ini.ReadInteger(Sleutel.Sectie, Sleutel.Sleutel, StandaardVan(Sleutel)), Sleutel.Soort);
    // A converted value must still fit: an old "leerremmen" of 500 s is
    // more than a word holds in ms and reads as 65535.
    if (Sleutel.Omzetten) w = BinnenSoort(Sleutel.Omzetten(static_cast<int>(w)), Sleutel.Soort);
  }
  // Calls the lambda with the pointer the variant holds, so ZetGetal gets the real type of the
  // variable and can apply its bounds.
  std::visit(
      [w](auto* var) {
        using T = std::remove_pointer_t<decltype(var)>;
        // The lambda is compiled for the six pointer types, std::string* included, and ZetGetal
        // cannot be built for a text. The constexpr test removes that call at compile time; an
        // ordinary if would not compile.
        if constexpr (!std::is_same_v<T, std::string>) ZetGetal(var, w);
      },
      Sleutel.Variabele);
}

}  // namespace u_instellingen

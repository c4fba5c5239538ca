// The block-group, track-stretch, block-type-by-train-type, log-book and
// ghost-report tables of "zord.dba", and the setting lines SPKM and BZOM.
#include "ansi.h"
#include "mappen.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varfil_los.h"

namespace u_varfil {

// Sets up the tables for five more kinds of line and reads and writes two settings, SPKM and BZOM,
// that have no table. The tables work like the others: a static description per kind, tied to a
// global list, with hooks for older or derived values. The settings go straight to the main file:
// saving replaces the lines of a tag in one pass, and reading scans the whole file again. LeesBttt
// also hands out records outside its list, and OverigeTabellen joins the tables of the four
// groups.
std::unique_ptr<TLijst<TFileOpst>> LijstOpst;
std::unique_ptr<TLijst<TFileSpst>> LijstSpst;
std::unique_ptr<TLijst<TFileBttt>> LijstBttt;
std::unique_ptr<TLijst<TFileWlbk>> LijstWlbk;
std::unique_ptr<TLijst<TFileSpkb>> LijstSpkb;

// WlbkTekst calls this to get the description for an identifier. While it is empty, an identifier
// other than 0 gets the text for a removed object.
std::function<bool(int32_t, std::string&)> GeefLogboekObject;

namespace {


// Counts commas and adds one, so "3,7,12" gives 3. An empty item counts too: "3," gives 2.
int AantalItems(const std::string& lijst) {
  if (lijst.empty()) return 0;
  int n = 1;
  for (char c : lijst)
    if (c == ',') ++n;
  return n;
}

// --- OPST

TTabel<TFileOpst>& TabelOpst() {
  using R = TFileOpst;
  // Position 14 has no member behind it. Its entry must stay, because it holds the place between
  // maxbzt on 13 and combstop on 15.
  static TTabel<R> t(
      {"OPST",
       "opst",
       {Tekst<R>(2, &R::omschrijving),
        Tekst<R>(3, &R::blokken),
        Vlag<R>(4, &R::enkeletrein, false),
        Vlag<R>(5, &R::fifo, false),
        Geheel<R>(6, &R::minbzt, 0),
        Tekst<R>(7, &R::hccmblok),
        Vlag<R>(8, &R::volvertrek, false),
        Geheel<R>(9, &R::hccmblokkaart, -1),
        Geheel<R>(10, &R::vertraag, 0),
        Tekst<R>(11, &R::geenvertrekvan),
        Vlag<R>(12, &R::vrijervertrek, false),
        Geheel<R>(13, &R::maxbzt, 0),
        Genegeerd<R>(14, "0"),
        Vlag<R>(15, &R::combstop, false),
        Geheel<R>(16, &R::locminperc, 0),
        Tekst<R>(17, &R::inrijden),
        Tekst<R>(18, &R::welvertrekuit),
        Geheel<R>(19, &R::maakplaats, 0),
        Geheel<R>(20, &R::keuzevert, 0),
        Geheel<R>(21, &R::acloid, -1),
        Geheel<R>(22, &R::aclovertid, -1),
        Tekst<R>(23, &R::blokkenmee),
        Geheel<R>(24, &R::vertrekaantal, 9999),
        Geheel<R>(25, &R::wanneermee, 0),
        Geheel<R>(26, &R::vertrekobv, 0),
        Geheel<R>(27, &R::vertrekmin, 0),
        Vlag<R>(28, &R::blokinrij, false),
        Geheel<R>(29, &R::acloblok, -1),
        Geheel<R>(30, &R::vertrektelf, 0),
        Geheel<R>(31, &R::acloplaats, -1)},
       [](const R& r) { return r.omschrijving; },
       [](R& r) {
         // "-1" in this text field means no blocks, which is an empty text from here on. In the
         // step after it, volvertrek with blokken "3,7,12" gives a vertrekaantal of 3, and without
         // volvertrek it becomes 0.
         if (r.inrijden == "-1") r.inrijden.clear();
         // Lines from before field 24: a full group departs at full occupancy.
         if (r.vertrekaantal == 9999) r.vertrekaantal = static_cast<uint16_t>(r.volvertrek ? AantalItems(r.blokken) : 0);
         return true;
       },
       nullptr,
       nullptr},
      LijstOpst);
  return t;
}

// --- SPST

std::string VierTekens(const std::string& bloknr) {
  // "7" becomes "0007", while "12345" keeps its last four characters, "2345".
  std::string s = bloknr;
  // The size test also guards the subtraction, which is unsigned and would wrap to a huge count
  // for longer text.
  if (s.size() < 4) s.insert(0, 4 - s.size(), '0');
  return s.substr(s.size() - 4);
}

TTabel<TFileSpst>& TabelSpst() {
  using R = TFileSpst;
  // The list text is made from the two block numbers by GeefTekstSpst and is not a field of the
  // line.
  static TTabel<R> t(
      {"SPST",
       "spst",
       {Geheel<R>(2, &R::blok1, 0), Geheel<R>(3, &R::blok2, 0), Geheel<R>(4, &R::getrokken1, 0),
        Geheel<R>(5, &R::lengte, 0), Vlag<R>(6, &R::stopverbod, true), Vlag<R>(7, &R::geendubbelestop, true),
        Geheel<R>(8, &R::getrokken2, 0), Tekst<R>(9, &R::stopverboden), Tekst<R>(10, &R::treintypesaltijd),
        Tekst<R>(11, &R::treintypesstil), Geheel<R>(12, &R::snelheidbep, 0), Geheel<R>(13, &R::snelheidkm, 0),
        Geheel<R>(14, &R::snelheidwan, -1)},
       [](const R& r) { return GeefTekstSpst(r); },
       nullptr,
       nullptr,
       nullptr},
      LijstSpst);
  return t;
}

// --- BTTT

TTabel<TFileBttt>& TabelBttt() {
  using R = TFileBttt;
  // Records here are found by a text key instead of a number, and that key is also the text shown
  // in the list. btypid and TypeID repeat what the key says, and TypesUitSleutel fills them for
  // records made from a bare key.
  static TTabel<R> t({"BTTT",
                      "",
                      {Geheel<R>(2, &R::btypid, 0), Geheel<R>(3, &R::TypeID, 0), Geheel<R>(4, &R::wtmin, 15),
                       Geheel<R>(5, &R::wtmax, 60), Geheel<R>(6, &R::stopkans, 80), Geheel<R>(7, &R::extravert, 5),
                       Geheel<R>(8, &R::maxsnelheid, 0), Geheel<R>(9, &R::minsnelheid, 0),
                       Geheel<R>(10, &R::maxstap, 2), Geheel<R>(11, &R::minstap, 0),
                       Geheel<R>(12, &R::gemsnelheid, 0)},
                      [](const R& r) { return r.sleutel; },
                      nullptr,
                      nullptr,
                      nullptr},
                     LijstBttt);
  return t;
}

// A key "3|5" names block type 3 and train type 5; a part that is no number gives 0.
void TypesUitSleutel(TFileBttt& r) {
  size_t bar = r.sleutel.find('|');
  // Without a bar the key names no pair, and both types keep the values they had.
  if (bar == std::string::npos) return;
  std::string_view k(r.sleutel);
  std::string_view tweede = k.substr(bar + 1);
  // A further bar ends the second part, so "3|5|9" still gives train type 5.
  tweede = tweede.substr(0, tweede.find('|'));
  int32_t n = 0;
  r.btypid = TekstNaarGeheel(k.substr(0, bar), n) ? n : 0;
  // Set back so that the second part starts from 0 and not from the number of the first.
  n = 0;
  r.TypeID = TekstNaarGeheel(tweede, n) ? n : 0;
}

// --- WLBK

std::string WlbkTekst(int32_t id) {
  // Identifier 0 is the general log book and belongs to no object, so it is not looked up.
  if (id == 0) return "Algemeen";
  std::string oms;
  // Just the first line of the description is used, since the text serves as a single list entry.
  // Without a line break find_first_of gives npos and the whole text is kept.
  if (GeefLogboekObject && GeefLogboekObject(id, oms)) return oms.substr(0, oms.find_first_of("\r\n"));
  return "!! Object verwijderd";
}

TTabel<TFileWlbk>& TabelWlbk() {
  using R = TFileWlbk;
  // sortoms is derived from the identifier and is no field of the line. The same hook runs after
  // reading and after copying a template, because a copy brings along the text of the template's
  // own identifier.
  auto tekst = [](R& r) {
    r.sortoms = WlbkTekst(r.id);
    return true;
  };
  static TTabel<R> t({"WLBK", "", {Tekst<R>(2, &R::soort, "w")}, [](const R& r) { return r.sortoms; }, tekst, tekst,
                      [](R& r) { r.sortoms = WlbkTekst(r.id); }},
                     LijstWlbk);
  return t;
}

// --- SPKB

TTabel<TFileSpkb>& TabelSpkb() {
  using R = TFileSpkb;
  // The list text comes from GeefSpookmeldingBezetTekst, which SchrijfSpkb also uses when its
  // caller gives no text.
  static TTabel<R> t({"SPKB",
                      "spkb",
                      {Tekst<R>(2, &R::oms1), Geheel<R>(3, &R::bztpunt, 0), Tekst<R>(4, &R::oms2)},
                      [](const R& r) { return u_prcfil::GeefSpookmeldingBezetTekst(&r); },
                      nullptr,
                      nullptr,
                      nullptr},
                     LijstSpkb);
  return t;
}

// --- SPKM, BZOM

// The text after the first TAB of each line of the tag, in file order.
std::vector<std::string> TekstenVanTag(std::string_view tag, std::vector<char>* vijfde) {
  std::vector<std::string> uit;
  std::string pad = HoofdbestandPad();
  std::string inhoud;
  // No path, no file and a failed read all give an empty result, so callers see the same as for a
  // tag without lines.
  if (pad.empty() || !platform::BestaatBestand(pad) || !LeesHeelBestand(pad, inhoud)) return uit;
  size_t pos = 0;
  while (pos < inhoud.size()) {
    size_t eind = inhoud.find('\n', pos);
    // The last line counts even when no line break closes it.
    size_t tot = eind == std::string::npos ? inhoud.size() : eind;
    std::string_view regel(inhoud.data() + pos, tot - pos);
    // Takes off the carriage return of a line with a Windows ending, which would otherwise end up
    // in the text.
    if (!regel.empty() && regel.back() == '\r') regel.remove_suffix(1);
    // The position moves on before the test below, since its continue would otherwise keep the
    // loop on the same line.
    pos = eind == std::string::npos ? inhoud.size() : eind + 1;
    // Five characters are the least a line may have, because the one after the tag is read as
    // regel[4]. Upper and lower case in the tag are equal.
    if (regel.size() < 5 || !platform::GelijkZonderCase(regel.substr(0, 4), tag)) continue;
    size_t tab = regel.find('\t');
    // A line without a TAB still adds an empty text, so that vijfde keeps one character per entry
    // of the result.
    uit.emplace_back(tab == std::string_view::npos ? std::string_view() : regel.substr(tab + 1));
    if (vijfde) vijfde->push_back(regel[4]);
  }
  return uit;
}

void VoegItemsToe(std::string& lijst, const std::string& items) {
  // Empty items are skipped, so joining "12", "" and "15" gives "12,15" without a double comma.
  if (items.empty()) return;
  if (!lijst.empty()) lijst += ',';
  lijst += items;
}

// Replaces every line of the tag by the given lines in one safe pass.
bool VervangRegelsVanTag(const std::string& tag, const std::vector<std::string>& regels) {
  std::string fout;
  // Existing lines of the tag are left out and the others stay; the new lines are handed over in
  // the same call, so removing and adding are not two separate writes.
  auto keus = [&](std::string_view l) { return RegelVanTag(l, tag) ? TRegelKeus::Weglaten : TRegelKeus::Houden; };
  if (!HerschrijfBestand(HoofdbestandPad(), keus, regels, fout)) {
    // The failure is reported here, so callers need just the result.
    MeldSchrijfFout(tag, fout);
    return false;
  }
  return true;
}

}  // namespace

std::vector<TTabelBasis*> TabellenOpstel() {
  return {&TabelOpst(), &TabelSpst(), &TabelBttt(), &TabelWlbk(), &TabelSpkb()};
}

std::vector<TTabelBasis*> OverigeTabellen() {
  std::vector<TTabelBasis*> uit;
  // The loop runs over four functions, not over tables. Calling each one builds its tables if
  // needed, and the order named here is the order of the result.
  for (auto* deel : {TabellenSein, TabellenLogica, TabellenHand, TabellenOpstel})
    for (TTabelBasis* t : deel()) uit.push_back(t);
  return uit;
}

TFileOpst* LeesOpst(const std::string& regel, const TFileOpst* sjabloon) { return TabelOpst().Lees(regel, sjabloon); }
bool SchrijfOpst(TFileOpst* r) { return TabelOpst().Schrijf(r); }
bool VerwijderOpst(TFileOpst* r) { return TabelOpst().Verwijder(r); }
void LeegOpst() { TabelOpst().Leeg(); }

TFileSpst* LeesSpst(const std::string& regel, const TFileSpst* sjabloon) { return TabelSpst().Lees(regel, sjabloon); }
bool SchrijfSpst(TFileSpst* r) { return TabelSpst().Schrijf(r); }
bool VerwijderSpst(TFileSpst* r) { return TabelSpst().Verwijder(r); }
void LeegSpst() { TabelSpst().Leeg(); }
std::string GeefTekstSpst(const TFileSpst& r) {
  // Block numbers "7" and "12" give "0007 <-> 0012". The stored values are identifiers, so they go
  // through GeefBlokNummer first.
  return VierTekens(u_prcfil::GeefBlokNummer(std::to_string(r.blok1))) + " <-> " +
         VierTekens(u_prcfil::GeefBlokNummer(std::to_string(r.blok2)));
}

TFileBttt* LeesBttt(const std::string& tekst, const TFileBttt* sjabloon) {
  // Two escape characters before a key ask for a record outside the list. The caller owns that
  // one, unlike a record from the list.
  if (tekst.size() >= 2 && tekst[0] == '\x1b' && tekst[1] == '\x1b') {
    std::string sleutel = tekst.substr(2);
    if (sleutel.empty()) return nullptr;
    // The line is empty, so the fields get their defaults and the text after the escapes serves as
    // the key.
    auto r = LeesLos(TabelBttt(), std::string_view(), sjabloon, false, sleutel);
    // With a template the types stay those of the template, as only the key is kept from the new
    // record.
    if (r && !sjabloon) TypesUitSleutel(*r);
    return r.release();
  }
  // A full line goes through the table's reader and takes both types from its own fields, not from
  // the key.
  if (RegelVanTag(tekst, "BTTT")) return TabelBttt().Lees(tekst, sjabloon);
  // Bare text is first taken as the key of an existing record; the template plays no part when one
  // is found.
  if (TFileBttt* r = ZoekSleutel(tekst, LijstBttt)) return r;
  // Text without a bar can be searched for but does not lead to a new record.
  if (tekst.find('|') == std::string::npos) return nullptr;
  // Putting the tag in front makes a line out of the key: "3|5" is read as "BTTT3|5", with the
  // remaining fields at their defaults.
  TFileBttt* r = TabelBttt().Lees("BTTT" + tekst, sjabloon);
  if (r && !sjabloon) TypesUitSleutel(*r);
  return r;
}
bool SchrijfBttt(TFileBttt* r) { return TabelBttt().Schrijf(r); }
bool VerwijderBttt(TFileBttt* r) { return TabelBttt().Verwijder(r); }
void LeegBttt() { TabelBttt().Leeg(); }

TFileWlbk* LeesWlbk(const std::string& regel, const TFileWlbk* sjabloon) { return TabelWlbk().Lees(regel, sjabloon); }
bool SchrijfWlbk(TFileWlbk* r) { return TabelWlbk().Schrijf(r); }
bool VerwijderWlbk(TFileWlbk* r) {
  // Tested here because the file name below already needs the identifier.
  if (!r) return false;
  // Identifier 12 names "locdb/w12.dba", which is passed along with the removal of the record.
  return TabelWlbk().Verwijder(r, {"locdb/w" + std::to_string(r->id) + ".dba"});
}
void LeegWlbk() { TabelWlbk().Leeg(); }

TFileSpkb* LeesSpkb(const std::string& regel, const TFileSpkb* sjabloon) { return TabelSpkb().Lees(regel, sjabloon); }
bool SchrijfSpkb(TFileSpkb* r, const std::string& lijstTekst, bool toevoegen) {
  // Must come first, since the text may be made from the record on the next line.
  if (!r) return false;
  std::string tekst = lijstTekst.empty() ? u_prcfil::GeefSpookmeldingBezetTekst(r) : lijstTekst;
  if (!TabelSpkb().Schrijf(r, {}, toevoegen, &tekst)) return false;
  // Sorted after adding alone, and not when writing failed, as that has already returned.
  if (toevoegen && LijstSpkb) LijstSpkb->Sort();
  return true;
}
bool VerwijderSpkb(TFileSpkb* r) { return TabelSpkb().Verwijder(r); }
void LeegSpkb() { TabelSpkb().Leeg(); }

bool SchrijfSpkm(const std::string& punten, uint8_t manier) {
  std::string regel0 = "SPKM0\t";
  // A line break within the points would split the setting over two lines of the file, so it
  // becomes a space, as does a TAB.
  for (char c : punten) regel0 += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
  // Without points the manner is stored as 0, whatever the caller gave. Both operands become int,
  // so manner 2 is written as the digit "2" and not as a character code.
  std::string regel1 = "SPKM1\t" + std::to_string(punten.empty() ? 0 : manier);
  // Both lines go in one pass, so the points and the manner cannot end up from different saves.
  return VervangRegelsVanTag("SPKM", {regel0, regel1});
}

void LeesSpkm(uint8_t& manier, std::string& punten) {
  // Both results are cleared first, so a file without these lines gives manner 0 and no points.
  manier = 0;
  punten.clear();
  std::vector<char> vijfde;
  auto teksten = TekstenVanTag("SPKM", &vijfde);
  for (size_t i = 0; i < teksten.size(); ++i) {
    // The character after the tag tells the lines apart: "0" carries points, which are joined over
    // several lines, and another character carries the manner, of which the last one counts.
    if (vijfde[i] == '0') {
      VoegItemsToe(punten, teksten[i]);
    } else {
      int32_t n = 0;
      if (!TekstNaarGeheel(teksten[i], n)) n = 0;
      // Keeps the lowest eight bits, so 257 gives 1 and -1 gives 255.
      manier = static_cast<uint8_t>(static_cast<uint32_t>(n));
    }
  }
}

bool SchrijfBzom(const std::string& punten) {
  // Empty points still write a line, with nothing after the TAB, which LeesBzom reads back as
  // empty.
  std::string regel = "BZOM0\t";
  for (char c : punten) regel += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
  // Every BZOM line goes: reading joins them all, so a stray second line would
  // come back with the new setting.
  return VervangRegelsVanTag("BZOM", {regel});
}

std::string LeesBzom() {
  std::string punten;
  // The character after the tag is not asked for, since every line of this tag holds points.
  for (const auto& t : TekstenVanTag("BZOM", nullptr)) VoegItemsToe(punten, t);
  return punten;
}

}  // namespace u_varfil

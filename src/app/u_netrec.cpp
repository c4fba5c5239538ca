// The master-data records of the network: encoders, decoders and the
// receive rules over the table lists.
#include <algorithm>

#include "u_netrec.h"

#include "U_basis.h"
#include "ansi.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varnet.h"

namespace u_netrec {

namespace {

using u_varnet::CodeerWoord;
using u_varnet::VulAan;

// Keeps the low eight bits: 255 stays 255, while 256 would travel as 0. So a value above 255 needs
// a word, not a byte, in a payload.
char NetrecByte(int waarde) { return static_cast<char>(static_cast<uint8_t>(waarde)); }
// The step through uint8_t matters because char may be signed: a byte of 200 would otherwise come
// out as -56. There is no length check here; the caller has to compare the payload with its
// minimum size first.
uint8_t NetrecB(const std::string& d, std::size_t i) { return static_cast<uint8_t>(d[i]); }
int NetrecW(const std::string& d, std::size_t i) { return u_varnet::DecodeerWoord(d.substr(i, 2)); }
// Reads a fixed-width text field and trims the padding that VulAan put behind it on the sending
// side.
std::string NetrecTekst(const std::string& d, std::size_t i, std::size_t n) { return platform::Trim(d.substr(i, n)); }

// Information texts travel as one text with CR LF between the lines.
std::string NetrecRegelsNaarTekst(const std::vector<std::string>& regels) {
  std::string uit;
  for (std::size_t i = 0; i < regels.size(); ++i) {
    if (i) uit += "\r\n";
    uit += regels[i];
  }
  return uit;
}
// The reverse of NetrecRegelsNaarTekst. A CR is dropped wherever it stands and an LF ends a line,
// so texts with bare LF split as well.
std::vector<std::string> NetrecTekstNaarRegels(const std::string& tekst) {
  std::vector<std::string> regels;
  std::string regel;
  for (std::size_t i = 0; i < tekst.size(); ++i) {
    if (tekst[i] == '\r') continue;
    if (tekst[i] == '\n') {
      regels.push_back(regel);
      regel.clear();
    } else {
      regel += tekst[i];
    }
  }
  // The last line has no LF behind it and is added here. "a" CR LF gives "a" and an empty line, so
  // a closing line end survives the round trip; an empty text gives no lines at all.
  if (!regel.empty() || !tekst.empty()) regels.push_back(regel);
  return regels;
}

// The single place where the environment pointer lives. It is not owned: whoever sets it must take
// it out before it is destroyed, and while it is null the log calls do nothing.
TRegelsOmgeving*& NetrecOmgeving() {
  static TRegelsOmgeving* omgeving = nullptr;
  return omgeving;
}

void NetrecLog(const std::string& t) {
  if (NetrecOmgeving()) NetrecOmgeving()->SchrijfLog(256, t);
}

// The heading, the length word and the text of an information text. The
// whole payload must fit one frame and the length is one word: a longer text
// is cut to what fits (and the log says so), so that the length word always
// tells the text that follows.
std::string NetrecInfo(const std::string& Kop, const std::string& Tekst, const std::string& Wat) {
  // The 2 is the length word itself. The subtraction is unsigned, so a heading must stay shorter
  // than kMaxData - 2; the headings built in this unit are short and of fixed width.
  const std::size_t ruimte = u_varnet::kMaxData - Kop.size() - 2;
  if (Tekst.size() <= ruimte) return Kop + CodeerWoord(static_cast<int>(Tekst.size())) + Tekst;
  NetrecLog("Netwerk: informatietekst van " + Wat + " te lang (" + std::to_string(Tekst.size()) +
            " bytes), ingekort tot " + std::to_string(ruimte) + " bytes");
  // The length word holds the cut length, not the original one, so it agrees with the bytes behind
  // it. The cut counts bytes and takes no notice of line ends.
  return Kop + CodeerWoord(static_cast<int>(ruimte)) + Tekst.substr(0, ruimte);
}

// Turns the local record id of a train type into its network id, the number the PCs have in
// common. 0 stands for no type, an unknown type or a table that is not loaded.
uint8_t TypeNetIdVan(int32_t typeId) {
  if (!u_varfil::LijstType || typeId <= 0) return 0;
  const u_varfil::TFileType* t = u_varfil::ZoekRecord(typeId, u_varfil::LijstType.get());
  return t ? t->netwerkid : 0;
}

}  // namespace

void ZetRegelsOmgeving(TRegelsOmgeving* Omgeving) { NetrecOmgeving() = Omgeving; }

TRegelsOmgeving* RegelsOmgeving() { return NetrecOmgeving(); }

// ---- Records ----

std::string CodeerLoko(const u_varfil::TFileLoko& r, int Sleutel, uint8_t TypeNetId) {
  // VulLoko reads this layout by fixed position: four words at 0 to 7, the start speed at 8, flags
  // at 9, eight bytes from 10, the type at 18, name at 19, short name at 49, speeds at 65, length
  // at 127, flags at 129, picture at 130, step id at 180 and func from 190. A change here needs
  // the same change there and in kLokoMin.
  std::string d = CodeerWoord(Sleutel) + CodeerWoord(r.decodernr) + CodeerWoord(r.maxsnelvo) + CodeerWoord(r.maxsnelac);
  d += NetrecByte(r.startsnlhd);
  // Bit 0 is inverted: it is set when ijksnelheid is false. A loco with ijksnelheid, elektrisch
  // and actief on gives 0 + 4 + 8 = 12, and VulLoko turns the clear bit 0 back into true.
  d += NetrecByte((r.ijksnelheid ? 0 : 1) | (r.treinstel ? 2 : 0) | (r.elektrisch ? 4 : 0) | (r.actief ? 8 : 0) |
                  (r.lichtaansturen ? 16 : 0) | (r.leerremmen ? 32 : 0) | (r.telex ? 64 : 0) |
                  (r.richtdraai ? 128 : 0));
  // The order must equal that of the pointer array in VulLoko, as the bytes carry no mark of their
  // own.
  for (uint8_t b : {r.minsnlhdvo, r.gemsnlhdvo, r.maxsnlhdvo, r.minsnlhdac, r.gemsnlhdac, r.maxsnlhdac, r.masoptrek,
                    r.masstop})
    d += NetrecByte(b);
  d += NetrecByte(TypeNetId);
  d += VulAan(r.naam, 30) + VulAan(r.kortoms, 16);
  // The reader counts on 31 speeds of two bytes, positions 65 to 126. Another number of entries
  // would shift the fields behind them.
  for (uint16_t s : r.snelheid) d += CodeerWoord(s);
  d += CodeerWoord(r.loclengte);
  // As with the first flag byte, bit 0 is inverted: it is set when vlengte is false.
  d += NetrecByte((r.vlengte ? 0 : 1) | (r.andersom ? 2 : 0));
  // func goes last because it has no fixed width; the reader takes whatever follows position 190.
  d += VulAan(r.picture, 50) + VulAan(r.stapid, 10) + r.func;
  return d;
}

std::string CodeerType(const u_varfil::TFileType& r, int Sleutel) {
  // Key 0 is the mark of a type without a network id and could not be looked up, since
  // TTypeRegels::Zoek refuses 0. As 65000 it makes the receiver search by the id in the next word.
  std::string d = CodeerWoord(Sleutel == 0 ? kNieuweSleutel : Sleutel) + CodeerWoord(r.netwerkid);
  d += NetrecByte((r.snelheidismax ? 1 : 0) | (r.kortlangvt ? 2 : 0) | (r.totaliseren ? 4 : 0));
  d += CodeerWoord(r.maxsnlhd) + CodeerWoord(r.gemsnlhd) + CodeerWoord(r.minsnlhd);
  for (uint8_t b : {r.optrekken, r.stoppen, r.wtijdkeren, r.optrekvertrag, r.netmin, r.netmax}) d += NetrecByte(b);
  // The description goes without padding from position 17, so it has to stay the last field.
  return d + r.omschrijving;
}

std::string CodeerStuu(const u_varfil::TFileStuu& r, int Sleutel) {
  std::string d = CodeerWoord(Sleutel) + CodeerWoord(r.adres);
  // The low three bits hold a number from 0 to 7 and the flags start at bit 3: richtwanneer 5 with
  // lichtaansturen on gives 5 + 8 = 13.
  d += NetrecByte((r.richtwanneer & 7) | (r.lichtaansturen ? 8 : 0) | (r.alleenrijdend ? 16 : 0) |
                  (r.editsrijtuig ? 32 : 0) | (r.editsa5 ? 64 : 0));
  d += NetrecByte(r.snelheid);
  int laag = 0, hoog = 0;
  // Functions 0 to 7 go into the first byte and 8 to 15 into the second, lowest number in the
  // lowest bit. With functions 0 and 9 on, laag is 1 and hoog is 2.
  for (int i = 0; i < 8; ++i) {
    if (r.functie[static_cast<std::size_t>(i)]) laag |= 1 << i;
    if (r.functie[static_cast<std::size_t>(i + 8)]) hoog |= 1 << i;
  }
  d += NetrecByte(laag);
  d += NetrecByte(hoog);
  // Sixteen texts of 15 bytes take positions 8 to 247. The description then starts at 248 and the
  // step id at 278, which makes the 288 bytes of kStuuMin.
  for (const std::string& f : r.functieoms) d += VulAan(f, 15);
  return d + VulAan(r.omschrijving, 30) + VulAan(r.stapid, 10);
}

bool LeesSleutel(const std::string& Data, int& Sleutel, int& Waarde) {
  if (Data.size() < 4) return false;
  Sleutel = NetrecW(Data, 0);
  Waarde = NetrecW(Data, 2);
  return true;
}

// The length is tested before the first assignment, so a short payload leaves the record as it
// was. The train type comes out as a network id: the caller must translate it, because TypeID is a
// local record number.
bool VulLoko(const std::string& d, u_varfil::TFileLoko& r, int& TypeNetId) {
  if (d.size() < kLokoMin) return false;
  r.decodernr = static_cast<uint16_t>(NetrecW(d, 2));
  r.maxsnelvo = static_cast<uint16_t>(NetrecW(d, 4));
  r.maxsnelac = static_cast<uint16_t>(NetrecW(d, 6));
  r.startsnlhd = NetrecB(d, 8);
  const uint8_t v = NetrecB(d, 9);
  r.ijksnelheid = !(v & 1);
  r.treinstel = v & 2;
  r.elektrisch = v & 4;
  r.actief = v & 8;
  r.lichtaansturen = v & 16;
  r.leerremmen = v & 32;
  r.telex = v & 64;
  r.richtdraai = v & 128;
  uint8_t* bytes[] = {&r.minsnlhdvo, &r.gemsnlhdvo, &r.maxsnlhdvo, &r.minsnlhdac,
                      &r.gemsnlhdac, &r.maxsnlhdac, &r.masoptrek,  &r.masstop};
  for (std::size_t i = 0; i < 8; ++i) *bytes[i] = NetrecB(d, 10 + i);
  TypeNetId = NetrecB(d, 18);
  r.naam = NetrecTekst(d, 19, 30);
  r.kortoms = NetrecTekst(d, 49, 16);
  // The last word lies at 65 + 2 * 30 = 125, so loclengte follows at 127.
  for (std::size_t i = 0; i < 31; ++i) r.snelheid[i] = static_cast<uint16_t>(NetrecW(d, 65 + 2 * i));
  r.loclengte = static_cast<uint16_t>(NetrecW(d, 127));
  const uint8_t v2 = NetrecB(d, 129);
  r.vlengte = !(v2 & 1);
  r.andersom = v2 & 2;
  r.picture = NetrecTekst(d, 130, 50);
  r.stapid = NetrecTekst(d, 180, 10);
  // With a payload of exactly 190 bytes this gives an empty text and does not throw, as substr
  // accepts a start equal to the size.
  r.func = d.substr(190);
  return true;
}

bool VulType(const std::string& d, u_varfil::TFileType& r) {
  if (d.size() < kTypeMin) return false;
  // The id travels as a word, but the record keeps one byte of it.
  r.netwerkid = static_cast<uint8_t>(NetrecW(d, 2));
  const uint8_t v = NetrecB(d, 4);
  r.snelheidismax = v & 1;
  r.kortlangvt = v & 2;
  r.totaliseren = v & 4;
  r.maxsnlhd = static_cast<uint16_t>(NetrecW(d, 5));
  r.gemsnlhd = static_cast<uint16_t>(NetrecW(d, 7));
  r.minsnlhd = static_cast<uint16_t>(NetrecW(d, 9));
  r.optrekken = NetrecB(d, 11);
  r.stoppen = NetrecB(d, 12);
  r.wtijdkeren = NetrecB(d, 13);
  r.optrekvertrag = NetrecB(d, 14);
  r.netmin = NetrecB(d, 15);
  r.netmax = NetrecB(d, 16);
  // The description is optional in length: a payload of 17 bytes gives an empty one, and of a
  // longer text at most 99 bytes are taken.
  r.omschrijving = platform::Trim(d.substr(17, 99));
  return true;
}

bool VulStuu(const std::string& d, u_varfil::TFileStuu& r) {
  if (d.size() < kStuuMin) return false;
  r.adres = static_cast<uint16_t>(NetrecW(d, 2));
  const uint8_t v = NetrecB(d, 4);
  r.richtwanneer = v & 7;
  r.lichtaansturen = v & 8;
  r.alleenrijdend = v & 16;
  r.editsrijtuig = v & 32;
  r.editsa5 = v & 64;
  r.snelheid = NetrecB(d, 5);
  for (std::size_t i = 0; i < 8; ++i) {
    // Mirrors the packing in CodeerStuu: bit i of byte 6 is function i, bit i of byte 7 is
    // function i + 8.
    r.functie[i] = (NetrecB(d, 6) >> i) & 1;
    r.functie[i + 8] = (NetrecB(d, 7) >> i) & 1;
  }
  for (std::size_t i = 0; i < 16; ++i) r.functieoms[i] = NetrecTekst(d, 8 + 15 * i, 15);
  r.omschrijving = NetrecTekst(d, 248, 30);
  r.stapid = NetrecTekst(d, 278, 10);
  return true;
}

// ---- Information texts ----

std::string CodeerLokInfo(const u_varfil::TFileLoko& r, int Sleutel, uint8_t TypeNetId, const std::string& Tekst) {
  // The heading counts 1 + 2 + 2 + 30 + 16 + 1 = 52 bytes, and with the length word 54, which is
  // kInfoKop. The decoder number stands at position 1, where LeesInfo looks for the number; the
  // key word behind it is not read there.
  return NetrecInfo(std::string("L") + CodeerWoord(r.decodernr) + CodeerWoord(Sleutel) + VulAan(r.naam, 30) +
                        VulAan(r.kortoms, 16) + NetrecByte(TypeNetId),
                    Tekst, "locomotief " + std::to_string(r.decodernr));
}

std::string CodeerInfo(char Soort, int Nummer, const std::string& Tekst) {
  // The spaces fill the places of the key word (2), the two names (46) and the type byte (1), so
  // the text starts at position 54 just as for a locomotive and LeesInfo can read both forms.
  return NetrecInfo(std::string(1, Soort) + CodeerWoord(Nummer) + std::string(2 + 46 + 1, ' '), Tekst,
                    std::string(1, Soort) + " " + std::to_string(Nummer));
}

std::string CodeerBlokInfo(char Soort, int Id, const std::string& Omschrijving, const std::string& Tekst) {
  // This heading is longer than the 52 bytes of the code 65 forms, so LeesInfo does not fit it.
  return NetrecInfo(std::string(1, Soort) + u_varnet::CodeerGetal(Id) + VulAan(Omschrijving, 60), Tekst,
                    std::string(1, Soort) + " " + std::to_string(Id));
}

// Takes the rest of the payload from position 54 as text and passes over the length word just
// before it. A heading with nothing behind it is valid and gives an empty text.
bool LeesInfo(const std::string& Data, char& Soort, int& Nummer, std::string& Tekst) {
  if (Data.size() < kInfoKop) return false;
  Soort = Data[0];
  Nummer = NetrecW(Data, 1);
  Tekst = Data.substr(kInfoKop);
  return true;
}

std::string WeigeringsAntwoord(int Nummer, const std::string& Data) {
  return CodeerWoord(Nummer) + VulAan(u_varia::DatabaseNaam, 20) + (Data.size() > 2 ? Data.substr(2) : std::string());
}

// Null pointers are skipped. A name shorter than the mark simply compares as different and gets
// it, and a name that has it already stays as it is, so a repeated bulk does not stack marks.
bool MarkeerNamen(const std::vector<std::string*>& Namen) {
  bool gewijzigd = false;
  for (std::string* n : Namen)
    if (n && n->compare(0, kBulkMerk.size(), kBulkMerk) != 0) {
      *n = kBulkMerk + *n;
      gewijzigd = true;
    }
  return gewijzigd;
}

// ---- Receive rules ----

std::string TTabelRegels::InfoTekst(int Nummer) const {
  // The text is looked up under the local record id with the lower-case letter of the subclass;
  // the upper-case letters belong to the network payloads.
  std::vector<std::string> regels;
  U_basis::LeesInfo(Nummer, InfoLetter(), &regels);
  return NetrecRegelsNaarTekst(regels);
}

namespace {
// Finds the record by the key word, or by the value at 3-4 for key 65000.
template <class R, class F>
R* NetrecZoekOpSleutel(const std::unique_ptr<u_varfil::TLijst<R>>& lijst, int sleutel, int waarde, F nummer) {
  if (!lijst) return nullptr;
  // An edit sends the old number as key and the new one as value. Key 3 with value 5 finds record
  // 3, which the fill then renumbers to 5; key 65000 with value 5 looks for record 5. The first
  // match in list order counts.
  const int zoek = sleutel == kNieuweSleutel ? waarde : sleutel;
  for (int i = 0; i < lijst->Count(); ++i)
    if (nummer(*lijst->Records(i)) == zoek) return lijst->Records(i);
  return nullptr;
}

void NetrecBewaarInfo(int nummer, char letter, const std::string& tekst) {
  const std::vector<std::string> regels = NetrecTekstNaarRegels(tekst);
  U_basis::SchrijfInfo(nummer, letter, &regels);
}
}  // namespace

u_varfil::TFileLoko* TLokoRegels::Zoek(int Adres) {
  // The 0 is a filler for the value, which is looked at only when the key is 65000.
  return NetrecZoekOpSleutel(u_varfil::LijstLoko, Adres, 0, [](const u_varfil::TFileLoko& r) { return r.decodernr; });
}

std::vector<std::pair<int, std::string>> TLokoRegels::BulkBerichten() {
  std::vector<std::pair<int, std::string>> uit;
  if (!u_varfil::LijstLoko) return uit;
  for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i) {
    const u_varfil::TFileLoko& r = *u_varfil::LijstLoko->Records(i);
    const uint8_t type = TypeNetIdVan(r.TypeID);
    // A bulk carries no old number: key 65000 lets the receiver match on the decoder number or
    // make a new record.
    uit.emplace_back(41, CodeerLoko(r, kNieuweSleutel, type));
    // The window is not shown during a bulk: a text that is there goes along.
    const std::string tekst = InfoTekst(r.id);
    // The text has to follow its record, because OntvangInfo drops a text whose locomotive it
    // cannot find.
    if (!tekst.empty()) uit.emplace_back(65, CodeerLokInfo(r, kNieuweSleutel, type, tekst));
  }
  return uit;
}

// Sends the texts without their records. The result false, also given without a table or an
// environment, lets the caller report that nothing was sent.
bool TLokoRegels::StuurInfoTeksten() {
  TRegelsOmgeving* omgeving = NetrecOmgeving();
  if (!u_varfil::LijstLoko || !omgeving) return false;
  bool gestuurd = false;
  for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i) {
    const u_varfil::TFileLoko& r = *u_varfil::LijstLoko->Records(i);
    const std::string tekst = InfoTekst(r.id);
    if (tekst.empty()) continue;
    // The key here is the decoder number itself and not 65000, as this is no bulk.
    omgeving->StuurNaarServer(65, CodeerLokInfo(r, r.decodernr, TypeNetIdVan(r.TypeID), tekst));
    gestuurd = true;
  }
  return gestuurd;
}

bool TLokoRegels::BewaarAlle() { return u_varfil::SchrijfAlleLoko(); }

bool TLokoRegels::Bewaar(u_varfil::TFileLoko* r, bool /*Nieuw*/) {
  // The run record is brought up to date after a successful write only, so a failed store does not
  // reach it.
  if (!u_varfil::SchrijfLoko(r)) return false;
  if (TRegelsOmgeving* omgeving = NetrecOmgeving()) omgeving->BijwerkenLokRij(r);
  return true;
}

void TLokoRegels::OntvangRecord(const std::string& Data) {
  int sleutel = 0, waarde = 0, typeNet = 0;
  u_varfil::TFileLoko gelezen;
  // The first read goes into a scratch record. A payload that is too short is thus refused before
  // a record is looked up or made.
  if (!LeesSleutel(Data, sleutel, waarde) || !VulLoko(Data, gelezen, typeNet)) {
    NetrecLog("Netwerk: locomotiefrecord te kort (" + std::to_string(Data.size()) + " bytes)");
    return;
  }
  // The search must come before the fill, as the fill overwrites the decoder number that the key
  // refers to.
  u_varfil::TFileLoko* r =
      NetrecZoekOpSleutel(u_varfil::LijstLoko, sleutel, waarde, [](const u_varfil::TFileLoko& l) { return l.decodernr; });
  const bool nieuw = r == nullptr;
  // An unknown locomotive gets a new record, but not when the table is not loaded; then r stays
  // null and the message is dropped.
  if (nieuw && u_varfil::LijstLoko) r = u_varfil::LeesLoko("");
  if (!r) return;
  int typeNetId = 0;
  VulLoko(Data, *r, typeNetId);
  // Translates the network id back to the local type id. With 0 or an unknown id, TypeID keeps its
  // value; if several types share the id, the last one in the list counts.
  if (typeNetId != 0 && u_varfil::LijstType)
    for (int i = 0; i < u_varfil::LijstType->Count(); ++i)
      if (u_varfil::LijstType->Records(i)->netwerkid == typeNetId) r->TypeID = u_varfil::LijstType->Records(i)->id;
  Bewaar(r, nieuw);
}

void TLokoRegels::OntvangInfo(const std::string& Data) {
  char soort = 0;
  int nummer = 0;
  std::string tekst;
  if (!LeesInfo(Data, soort, nummer, tekst)) return;
  // The number in the message is a decoder number, but the text is stored under the local record
  // id. A text for an unknown locomotive is dropped.
  if (u_varfil::TFileLoko* r = Zoek(nummer)) NetrecBewaarInfo(r->id, 'l', tekst);
}

// The two results tell three cases apart: not found (Gevonden false), found but refused or not
// erased (Gevonden true, result false), and erased (both true).
bool TLokoRegels::Verwijder(int Sleutel, bool& Gevonden) {
  u_varfil::TFileLoko* r = Zoek(Sleutel);
  Gevonden = r != nullptr;
  if (!r || !MagVerwijderen(Sleutel)) return false;
  return Wis(r);
}

// The mark goes on before the bulk arrives. A record that is then received gets its name from the
// sender, which overwrites the mark, so the names still marked afterwards are those the bulk did
// not bring.
void TLokoRegels::MarkeerBulk() {
  if (!u_varfil::LijstLoko) return;
  std::vector<std::string*> namen;
  for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i) namen.push_back(&u_varfil::LijstLoko->Records(i)->naam);
  // The pointers refer to the names inside the records, so the table is changed in place and needs
  // writing only when a mark was added.
  if (MarkeerNamen(namen)) BewaarAlle();
}

u_varfil::TFileType* TTypeRegels::Zoek(int NetId) {
  // Types without a network id carry 0; without this test a search for 0 would hit the first of
  // them.
  if (NetId <= 0) return nullptr;
  return NetrecZoekOpSleutel(u_varfil::LijstType, NetId, 0, [](const u_varfil::TFileType& t) { return t.netwerkid; });
}

std::vector<std::pair<int, std::string>> TTypeRegels::BulkBerichten() {
  std::vector<std::pair<int, std::string>> uit;
  if (!u_varfil::LijstType) return uit;
  for (int i = 0; i < u_varfil::LijstType->Count(); ++i) {
    const u_varfil::TFileType& r = *u_varfil::LijstType->Records(i);
    // A type without a network id has no number by which the other PC could find it, so it stays
    // out of the bulk.
    if (r.netwerkid == 0) continue;
    uit.emplace_back(46, CodeerType(r, kNieuweSleutel));
    const std::string tekst = InfoTekst(r.id);
    if (!tekst.empty()) uit.emplace_back(65, CodeerInfo('T', r.netwerkid, tekst));
  }
  return uit;
}

bool TTypeRegels::BewaarAlle() { return u_varfil::SchrijfAlleType(); }

bool TTypeRegels::Bewaar(u_varfil::TFileType* r, bool /*Nieuw*/) { return u_varfil::SchrijfType(r); }

void TTypeRegels::OntvangRecord(const std::string& Data) {
  int sleutel = 0, waarde = 0;
  u_varfil::TFileType gelezen;
  if (!LeesSleutel(Data, sleutel, waarde) || !VulType(Data, gelezen)) {
    NetrecLog("Netwerk: treintyperecord te kort (" + std::to_string(Data.size()) + " bytes)");
    return;
  }
  // Goes through Zoek and not straight to the list search, so that an id of 0 never matches an
  // existing type.
  u_varfil::TFileType* r = Zoek(sleutel == kNieuweSleutel ? waarde : sleutel);
  const bool nieuw = r == nullptr;
  if (nieuw && u_varfil::LijstType) r = u_varfil::LeesType("");
  if (!r) return;
  VulType(Data, *r);
  Bewaar(r, nieuw);
}

void TTypeRegels::OntvangInfo(const std::string& Data) {
  char soort = 0;
  int nummer = 0;
  std::string tekst;
  if (!LeesInfo(Data, soort, nummer, tekst)) return;
  if (u_varfil::TFileType* r = Zoek(nummer)) NetrecBewaarInfo(r->id, 't', tekst);
}

bool TTypeRegels::Verwijder(int Sleutel, bool& Gevonden) {
  u_varfil::TFileType* r = Zoek(Sleutel);
  Gevonden = r != nullptr;
  if (!r || !MagVerwijderen(Sleutel)) return false;
  return Wis(r);
}

void TTypeRegels::MarkeerBulk() {
  if (!u_varfil::LijstType) return;
  std::vector<std::string*> namen;
  // Types have no name field; their description carries the bulk mark.
  for (int i = 0; i < u_varfil::LijstType->Count(); ++i) namen.push_back(&u_varfil::LijstType->Records(i)->omschrijving);
  if (MarkeerNamen(namen)) BewaarAlle();
}

u_varfil::TFileStuu* TStuuRegels::Zoek(int Adres) {
  return NetrecZoekOpSleutel(u_varfil::LijstStuu, Adres, 0, [](const u_varfil::TFileStuu& s) { return s.adres; });
}

std::vector<std::pair<int, std::string>> TStuuRegels::BulkBerichten() {
  std::vector<std::pair<int, std::string>> uit;
  if (!u_varfil::LijstStuu) return uit;
  for (int i = 0; i < u_varfil::LijstStuu->Count(); ++i) {
    const u_varfil::TFileStuu& r = *u_varfil::LijstStuu->Records(i);
    // Cab-control cars are matched on their address, which follows the key word in the payload.
    uit.emplace_back(56, CodeerStuu(r, kNieuweSleutel));
    const std::string tekst = InfoTekst(r.id);
    if (!tekst.empty()) uit.emplace_back(65, CodeerInfo('S', r.adres, tekst));
  }
  return uit;
}

bool TStuuRegels::BewaarAlle() { return u_varfil::SchrijfAlleStuu(); }

bool TStuuRegels::Bewaar(u_varfil::TFileStuu* r, bool /*Nieuw*/) { return u_varfil::SchrijfStuu(r); }

void TStuuRegels::OntvangRecord(const std::string& Data) {
  int sleutel = 0, waarde = 0;
  u_varfil::TFileStuu gelezen;
  if (!LeesSleutel(Data, sleutel, waarde) || !VulStuu(Data, gelezen)) {
    NetrecLog("Netwerk: stuurstandrecord te kort (" + std::to_string(Data.size()) + " bytes)");
    return;
  }
  // Finds the car by its old address before VulStuu below puts the new one in the record.
  u_varfil::TFileStuu* r =
      NetrecZoekOpSleutel(u_varfil::LijstStuu, sleutel, waarde, [](const u_varfil::TFileStuu& s) { return s.adres; });
  const bool nieuw = r == nullptr;
  if (nieuw && u_varfil::LijstStuu) r = u_varfil::LeesStuu("");
  if (!r) return;
  VulStuu(Data, *r);
  Bewaar(r, nieuw);
}

void TStuuRegels::OntvangInfo(const std::string& Data) {
  char soort = 0;
  int nummer = 0;
  std::string tekst;
  if (!LeesInfo(Data, soort, nummer, tekst)) return;
  // The address leads to the record and the text is stored under its local id with letter 's'.
  if (u_varfil::TFileStuu* r = Zoek(nummer)) NetrecBewaarInfo(r->id, 's', tekst);
}

bool TStuuRegels::Verwijder(int Sleutel, bool& Gevonden) {
  u_varfil::TFileStuu* r = Zoek(Sleutel);
  Gevonden = r != nullptr;
  if (!r || !MagVerwijderen(Sleutel)) return false;
  return Wis(r);
}

void TStuuRegels::MarkeerBulk() {
  if (!u_varfil::LijstStuu) return;
  std::vector<std::string*> namen;
  for (int i = 0; i < u_varfil::LijstStuu->Count(); ++i) namen.push_back(&u_varfil::LijstStuu->Records(i)->omschrijving);
  if (MarkeerNamen(namen)) BewaarAlle();
}

}  // namespace u_netrec

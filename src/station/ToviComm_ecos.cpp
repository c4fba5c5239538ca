// The ECoS / Marklin CS text protocol over TCP (systems 11, 12 and 17): the
// send queue with one open command, the cutting of received text into lines
// and blocks, the key[value] parser, the station's locos, accessories and
// feedback modules as records, and the start and end of a connection.
//
// Records are owned by the component and looked up again by id after every
// wait that lets messages run (a loco list or a "deleted" event may free
// them meanwhile). Received text and lines are capped; what overflows is
// dropped with a log line and reading starts again at the next block header.
#include <QCoreApplication>
#include <algorithm>
#include <cctype>
#include <exception>

#include "ToviComm.h"
#include "U_basis.h"
#include "u_tick.h"

namespace ToviComm {

namespace {

// How long closing works off the send list, and how long a protocol change
// waits for its commands to go, at most.
constexpr int64_t kEcosSluitMs = 3000;
// With kEcosZendPauze between commands that get no answer, 5000 ms leaves room for about ten of
// them; a matching reply lifts the gap and lets more through.
constexpr int64_t kEcosProtocolMs = 5000;
// The gap after a command whose reply has not come.
constexpr int64_t kEcosZendPauze = 500;
// A loco event does not re-read the list for this long after EcosStelLocLijstUit.
constexpr int64_t kEcosLijstUitMs = 60000;
// A function number above this in "func[n, s]" is not stored.
constexpr long kEcosMaxFunctie = 255;

// Text of nothing but white space gives an empty string: b runs up to e and the second loop stops
// at once. The casts are needed because isspace is undefined for negative char values.
std::string EcosTrim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// A whole decimal number (optionally signed); false for anything else.
bool EcosGetal(const std::string& tekst, long& getal) {
  const std::string t = EcosTrim(tekst);
  // The sign counts among the 18 characters. Longer text is refused here, before std::stol gets to
  // see it.
  if (t.empty() || t.size() > 18) return false;
  std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  // A lone "+" or "-" is refused; std::stol would throw on it.
  if (i == t.size()) return false;
  for (std::size_t j = i; j < t.size(); ++j)
    if (!std::isdigit(static_cast<unsigned char>(t[j]))) return false;
  // getal is written only on success, so a caller may preset it and keep its own value when the
  // text is refused.
  getal = std::stol(t);
  return true;
}

long EcosGetalOf(const std::string& tekst, long standaard) {
  long g = 0;
  return EcosGetal(tekst, g) ? g : standaard;
}

std::string EcosKlein(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// An s shorter than begin is compared as it is and gives false; there is no length to check first.
bool EcosBegintMet(const std::string& s, const std::string& begin) { return s.compare(0, begin.size(), begin) == 0; }

// The id between the first "(" and the next "," of a command; 0 when none.
long EcosIdUitOpdracht(const std::string& opdracht) {
  // "set(1005,speed[3])" gives 1005. "get(1005)" has no comma and gives 0, the same as text that
  // is not a number.
  const std::size_t open = opdracht.find('(');
  if (open == std::string::npos) return 0;
  const std::size_t komma = opdracht.find(',', open + 1);
  if (komma == std::string::npos) return 0;
  return EcosGetalOf(opdracht.substr(open + 1, komma - open - 1), 0);
}

// A block header line: "<REPLY ...>" or "<EVENT ...>".
bool EcosIsKop(const std::string& regel) { return EcosBegintMet(regel, "<REPLY ") || EcosBegintMet(regel, "<EVENT "); }

}  // namespace

// ---- The key[value] parser ----

std::vector<std::pair<std::string, std::string>> EcosLeesParen(const std::string& tekst) {
  // Example: control addr[3] name["BR ""01"""] gives the pairs (control, empty), (addr, 3) and
  // (name, BR "01"). Each round moves pos past the bracket it found, so the loop ends on malformed
  // text too.
  std::vector<std::pair<std::string, std::string>> paren;
  const std::size_t n = tekst.size();
  std::size_t pos = 0;
  while (pos < n) {
    const std::size_t haak = tekst.find('[', pos);
    if (haak == std::string::npos) {
      // Text after the last value becomes one key, even with spaces in it; splitting into words is
      // done only in front of a "[".
      const std::string sleutel = EcosTrim(tekst.substr(pos));
      if (!sleutel.empty()) paren.emplace_back(sleutel, std::string());
      break;
    }
    // The key is the last word before "["; words before it are groups
    // without a value.
    std::string sleutel = EcosTrim(tekst.substr(pos, haak - pos));
    // For "switch control addr[" this peels off "switch" and "control" as pairs with an empty
    // value and leaves "addr" as the key. Trimming the remainder each time keeps double spaces
    // from yielding empty keys.
    for (std::size_t sp = sleutel.find_first_of(" \t"); sp != std::string::npos;
         sp = sleutel.find_first_of(" \t")) {
      paren.emplace_back(sleutel.substr(0, sp), std::string());
      sleutel = EcosTrim(sleutel.substr(sp));
    }
    std::string waarde;
    std::size_t v = haak + 1;
    if (v < n && tekst[v] == '"') {
      std::size_t i = v + 1;
      pos = n;  // a value without its closing quote runs to the end
      while (i < n) {
        const std::size_t q = tekst.find('"', i);
        if (q == std::string::npos) {
          waarde += tekst.substr(i);
          break;
        }
        waarde += tekst.substr(i, q - i);
        // Only a quote directly followed by "]" ends the value, so a "]" inside quoted text is
        // kept. This test has to come before the one for doubled quotes, which would otherwise not
        // see the end.
        if (q + 1 < n && tekst[q + 1] == ']') {
          pos = q + 2;
          break;
        }
        waarde += '"';
        // A doubled quote stands for one; a single one inside is kept.
        i = (q + 1 < n && tekst[q + 1] == '"') ? q + 2 : q + 1;
      }
    } else {
      const std::size_t sluit = tekst.find(']', v);
      // Without quotes the first "]" ends the value; when there is none, the rest of the text is
      // the value.
      if (sluit == std::string::npos) {
        waarde = tekst.substr(v);
        pos = n;
      } else {
        waarde = tekst.substr(v, sluit - v);
        pos = sluit + 1;
      }
    }
    // The key may be empty, as for "[3]"; EcosVerwerkRegel skips such pairs.
    paren.emplace_back(std::move(sleutel), std::move(waarde));
  }
  return paren;
}

// ---- Commands ----

std::string TToviCom::EcosOpdracht(uint8_t soort, uint16_t id, const std::string& args) {
  if (!EcosClient) return {};
  // soort is the index into this table, and callers pass bare numbers (2 set, 3 get, 4 request, 5
  // release, 6 queryObjects), so the order must not change. EcosOpdracht(4, 1005, "view") becomes
  // "request(1005,view)".
  static const char* const kWerkwoorden[] = {"create", "delete", "set", "get", "request", "release", "queryObjects"};
  std::string regel;
  // Number 7 takes args as a complete command and ignores id; EcosVerwerkBlok uses it to repeat a
  // refused command word for word.
  if (soort == 7) {
    regel = args;
  } else if (soort < 7) {
    regel = std::string(kWerkwoorden[soort]) + "(" + std::to_string(id);
    if (!args.empty()) regel += "," + args;
    regel += ")";
  } else {
    return {};
  }
  // The command joins the back of the queue and may go out now or at a later call. Its reply
  // arrives through EcosVerwerkBlok, so the returned string is empty in each path.
  EcosVerwerkZendrij(regel);
  return {};
}

// Takes in one command and sends at most one, the oldest. With an empty regel it merely drives the
// queue, which is how the wait loops in EcosZetLocProtocol and EcosSluiten use it. It throws
// EVerbindingsFout once the link is known to be broken, so callers must expect that from a plain
// command as well.
void TToviCom::EcosVerwerkZendrij(const std::string& regel) {
  const uint8_t s = digitaalSysteem_;
  if (s != 11 && s != 12 && s != 17) return;
  if (!regel.empty()) EcosZendrij.push_back(regel);
  // A peer that went away is only seen by an operation on the link: look
  // at it every time. The run learns of a broken link here, once, and
  // closes it.
  if (EcosVerbroken.empty() && EcosClient && EcosClient->IsOpen()) {
    // The exception is turned into the text in EcosVerbroken, so a break found here and one
    // reported earlier by the client leave through the same throw below.
    try {
      EcosClient->Wachtend();
    } catch (const platform::EVerbindingsFout& e) {
      EcosClientFout(e.what());
    }
  }
  if (!EcosVerbroken.empty() && EcosClient && EcosClient->IsOpen()) throw platform::EVerbindingsFout(EcosVerbroken);
  const int64_t nu = u_tick::GeefTickCount();
  // An empty queue leaves the gap untouched, so a command queued later still waits for it.
  if (nu < EcosVolgendeZend || EcosZendrij.empty()) return;
  // The line is copied and taken off the queue before it is written. If writing throws, the
  // command is not sent again.
  const std::string lijn = EcosZendrij.front();
  EcosZendrij.erase(EcosZendrij.begin());
  // EcosVerwerkBlok compares replies with this text. If the gap runs out first, the next command
  // overwrites it, and a late reply to the old one no longer lifts the gap.
  EcosOpenOpdracht = lijn;
  EcosVolgendeZend = nu + kEcosZendPauze;
  CommLogging(clZenden, lijn);
  if (IsVerbonden()) {
    EcosClient->Schrijf(lijn, 1000);
  } else {
    // Without a connection the command is dropped. No reply can come, so the gap is lifted and the
    // queue empties by one command per call.
    EcosOpenOpdracht.clear();
    EcosVolgendeZend = 0;
  }
}

void TToviCom::EcosZendAttributen(uint8_t soort, PEcosLoc loc, const std::string& attributen,
                                  const std::string& scheiding) {
  // Only a delete (1) makes sense without attributes; for the other kinds there would be nothing
  // to send.
  if (!loc || (attributen.empty() && soort != 1)) return;
  const uint16_t id = loc->Id;
  // Control is asked for before the first change, and again each time when EcosOvernemen is set. A
  // loco still to be created has id 0 and is skipped, since there is no object to control yet.
  if ((!loc->Controle || EcosOvernemen) && id > 0) {
    EcosOpdracht(4, id, "control, force");
    loc->Controle = true;
  }
  if (soort == 1) EcosOpdracht(1, id, "");
  // The attributes are joined with \x01 and not with a comma, because a name or a value such as
  // "3, 1" may itself contain commas.
  const std::string sch = scheiding.empty() ? std::string("\x01") : scheiding;
  std::string rest = attributen;
  while (!rest.empty()) {
    std::string groep;
    // At most ten attributes go into one command: 23 attributes become three commands of 10, 10
    // and 3. The create built by EcosMaakLoc has four parts and so stays in one command.
    for (int i = 0; i < 10 && !rest.empty(); ++i) {
      std::string deel;
      SplitsTekst(sch, rest, deel);
      VoegToeMetScheiding(groep, ",", deel);
    }
    // A create is addressed to object 10, the one the loco list is asked from, because the new
    // loco has no id of its own yet.
    if (soort == 0)
      EcosOpdracht(0, 10, groep);
    else
      EcosOpdracht(soort, id, groep);
  }
}

void TToviCom::EcosVolgObject(const std::string& id) {
  if (!EcosClient) return;
  // Ids are compared as text, and a second request for a followed object is not sent.
  if (std::find(EcosGevolgd.begin(), EcosGevolgd.end(), id) != EcosGevolgd.end()) return;
  long n = 0;
  if (!EcosGetal(id, n) || n < 0 || n > 65535) return;
  // Noted before the station has answered. A reply with code 15 takes the id out again in
  // EcosVerwerkBlok.
  EcosGevolgd.push_back(id);
  EcosOpdracht(4, static_cast<uint16_t>(n), "view");
}

void TToviCom::EcosStopVolgen(const std::string& id) {
  long n = 0;
  // The release is sent whether or not the id is in EcosGevolgd; text that is not a valid id is
  // merely removed from the list.
  if (EcosGetal(id, n) && n >= 0 && n <= 65535) EcosOpdracht(5, static_cast<uint16_t>(n), "view");
  EcosGevolgd.erase(std::remove(EcosGevolgd.begin(), EcosGevolgd.end(), id), EcosGevolgd.end());
}

void TToviCom::EcosStopAlleVolgen() {
  // A copy is walked because EcosStopVolgen erases from EcosGevolgd, which would invalidate the
  // iterators of this loop.
  const std::vector<std::string> ids = EcosGevolgd;
  for (const std::string& id : ids) EcosStopVolgen(id);
}

// ---- Accessories ----

PEcosWis TToviCom::EcosZoekWissel(const std::string& sleutel) const {
  // One map holds two sorts of keys: "I" with the station's id, and "A" with the address or the
  // extended address, such as "I20003", "A12" or "A12g".
  const auto it = EcosWissels.find(sleutel);
  return it == EcosWissels.end() ? nullptr : it->second;
}

void TToviCom::EcosWissel(uint16_t adres, bool groen, uint8_t stand, uint8_t soort, const std::string& achtervoegsel) {
  const uint8_t s = digitaalSysteem_;
  if (s != 11 && s != 12 && s != 17) return;
  // A stand of 255 means that no state is given, and the command goes by address. An accessory not
  // found under its address and suffix also ends up there; then groen decides and stand is not
  // used.
  if (stand != 255) {
    if (PEcosWis w = EcosZoekWissel("A" + std::to_string(adres) + achtervoegsel)) {
      const uint16_t id = w->Id;
      // The three commands go out in this order because the queue is first in, first out: control
      // is taken, the state is set, and control is given back for others.
      EcosOpdracht(4, id, "control,force");
      EcosOpdracht(2, id, "state[" + std::to_string(stand) + "]");
      EcosOpdracht(5, id, "control");
      return;
    }
  }
  // Address 12 with groen and soort 2 gives "set(11,switch[DCC12g])"; with soort 0 it is
  // "set(11,switch[12g])".
  const std::string p = soort == 1 ? "MOT" : soort == 2 ? "DCC" : "";
  EcosOpdracht(2, 11, "switch[" + p + std::to_string(adres) + (groen ? "g" : "r") + "]");
}

bool TToviCom::EcosMarkeerWissel(int adres, uint8_t kant) {
  const uint8_t s = digitaalSysteem_;
  if (s != 11 && s != 12 && s != 17) return false;
  // For address 12, kant 0 looks up "A12g", kant 1 "A12r" and other values plain "A12".
  PEcosWis w = EcosZoekWissel("A" + std::to_string(adres) + (kant == 1 ? "r" : kant == 0 ? "g" : ""));
  if (!w) return false;
  // The mark keeps the record from being freed by EcosOpruimenWissels.
  w->InGebruik = true;
  EcosVolgObject(std::to_string(w->Id));
  return true;
}

void TToviCom::EcosVrijWissel(PEcosWis wis) {
  // All keys that point to the record must go before the record itself: EcosWissels holds bare
  // pointers, while ecosWisRecords_ owns the object and frees it on erase.
  for (auto it = EcosWissels.begin(); it != EcosWissels.end();)
    it = it->second == wis ? EcosWissels.erase(it) : std::next(it);
  ecosWisRecords_.erase(wis);
}

void TToviCom::EcosOpruimenWissels() {
  const uint8_t s = digitaalSysteem_;
  if (s != 11 && s != 12 && s != 17) return;
  // Collected first and freed afterwards, because EcosVrijWissel erases from the map that this
  // loop walks.
  std::vector<PEcosWis> weg;
  for (const auto& [p, rec] : ecosWisRecords_)
    if (!rec->InGebruik) weg.push_back(rec.get());
  for (PEcosWis w : weg) EcosVrijWissel(w);
}

// ---- Locomotives ----

PEcosLoc TToviCom::EcosZoekLocOpId(uint16_t id, bool maak) {
  const std::string sleutel = "I" + std::to_string(id);
  if (const auto it = EcosLocs.find(sleutel); it != EcosLocs.end()) return it->second;
  if (!maak) return nullptr;
  auto loc = std::make_unique<TEcosLoc>();
  loc->Id = id;
  loc->Adres = 0;
  loc->AdresSleutel = "A" + std::to_string(65000 + id);
  PEcosLoc p = loc.get();
  // The owning map is keyed by the pointer itself, so p has to be taken before the unique_ptr is
  // moved.
  ecosLocRecords_[p] = std::move(loc);
  EcosLocs[sleutel] = p;
  return p;
}

PEcosLoc TToviCom::EcosZoekLocOpAdres(uint16_t adres) const {
  // An address key holds one loco; when two share an address, the one indexed last is found.
  const auto it = EcosLocs.find("A" + std::to_string(adres));
  return it == EcosLocs.end() ? nullptr : it->second;
}

PEcosLoc TToviCom::EcosZoekLoc(uint16_t id, uint16_t adres) const {
  // The id takes precedence and the address is the fallback; 0 means "not given" for both.
  if (id != 0) {
    const auto it = EcosLocs.find("I" + std::to_string(id));
    if (it != EcosLocs.end()) return it->second;
  }
  return adres != 0 ? EcosZoekLocOpAdres(adres) : nullptr;
}

void TToviCom::EcosVergeetLoc(PEcosLoc loc) {
  // Removes the keys but leaves the record alive. The create reply uses this to index a loco anew,
  // and the "deleted" handling to hide it before it is freed.
  for (auto it = EcosLocs.begin(); it != EcosLocs.end();) it = it->second == loc ? EcosLocs.erase(it) : std::next(it);
}

void TToviCom::EcosVrijLoc(PEcosLoc loc) {
  EcosVergeetLoc(loc);
  ecosLocRecords_.erase(loc);
}

void TToviCom::EcosMaakLoc(uint16_t id, uint16_t adres, const std::string& naam, const std::string& protocol,
                           bool ookOpAdres) {
  if (protocol == "MFX") return;  // the station registers these itself
  // With ookOpAdres an existing loco on this address is changed instead of a second one being
  // created.
  PEcosLoc loc = ookOpAdres ? EcosZoekLoc(id, adres) : EcosZoekLoc(id, 0);
  const bool nieuw = loc == nullptr;
  if (nieuw) {
    auto rec = std::make_unique<TEcosLoc>();
    loc = rec.get();
    ecosLocRecords_[loc] = std::move(rec);
  }
  std::string attributen;
  // An empty name leaves the name of an existing loco alone; EcosZetLocProtocol relies on this.
  if ((!naam.empty() && naam != loc->Naam) || nieuw) {
    loc->Naam = naam;
    std::string tekst;
    // Quotes are doubled, the form EcosLeesParen turns back: BR "01" is sent as name["BR ""01"""].
    for (char c : naam) {
      tekst += c;
      if (c == '"') tekst += '"';
    }
    VoegToeMetScheiding(attributen, "\x01", "name[\"" + tekst + "\"]");
  }
  if (protocol != loc->Protocol || nieuw) {
    loc->Protocol = protocol;
    VoegToeMetScheiding(attributen, "\x01", "protocol[" + protocol + "]");
  }
  if (nieuw || loc->AdresSleutel.empty() || loc->Adres != adres) {
    // The old key is erased only if it still points to this loco, since another loco may have
    // taken over the address.
    if (const auto it = EcosLocs.find(loc->AdresSleutel); it != EcosLocs.end() && it->second == loc)
      EcosLocs.erase(it);
    loc->Adres = adres;
    loc->AdresSleutel = "A" + std::to_string(adres);
    // For a new loco this is the only key. The create reply finds the record through it and adds
    // the "I" key.
    EcosLocs[loc->AdresSleutel] = loc;
    VoegToeMetScheiding(attributen, "\x01", "addr[" + std::to_string(adres) + "]");
  }
  if (attributen.empty()) return;
  if (nieuw) {
    // The literal is split in two because "\x01append" would read the "a" as a further hex digit
    // of the escape.
    attributen += "\x01" "append";
    EcosZendAttributen(0, loc, attributen, "\x01");
  } else {
    EcosZendAttributen(2, loc, attributen, "\x01");
  }
}

void TToviCom::EcosVerwijderLoc(uint16_t id) {
  PEcosLoc loc = EcosZoekLocOpId(id, false);
  if (!loc) return;
  EcosStopVolgen(std::to_string(id));
  // The commands are built from the record here and queued as text, so the record can be freed
  // right after, even if they have not gone out yet.
  EcosZendAttributen(1, loc, "", "\x01");
  EcosVrijLoc(loc);
}

void TToviCom::EcosGeefLocs(std::vector<PEcosLoc>* lijst) const {
  if (!lijst) return;
  lijst->clear();
  // The map is sorted, so the "I" keys lie together and follow the "A" keys. The result is in text
  // order ("I10000" before "I1001"). A loco still waiting for its create reply has no "I" key and
  // is left out.
  for (auto it = EcosLocs.lower_bound("I"); it != EcosLocs.end() && EcosBegintMet(it->first, "I"); ++it)
    if (std::find(lijst->begin(), lijst->end(), it->second) == lijst->end()) lijst->push_back(it->second);
}

void TToviCom::EcosVraagLocLijst() {
  // An explicit request also ends the hold-off set by EcosStelLocLijstUit.
  EcosLocLijstNietVoor = 0;
  EcosOpdracht(6, 10, "addr,name,protocol");
}

void TToviCom::EcosStelLocLijstUit() { EcosLocLijstNietVoor = u_tick::GeefTickCount() + kEcosLijstUitMs; }

void TToviCom::EcosGeefLocVrij(uint16_t id) {
  if (id < 1) return;
  EcosOpdracht(5, id, "control");
  // The flag matters beyond sending: EcosVerwerkRegel reports changes of a loco only while
  // Controle is false, so after this its events reach the caller again.
  if (PEcosLoc loc = EcosZoekLocOpId(id, false)) loc->Controle = false;
}

void TToviCom::EcosZetLocProtocol(uint16_t id, uint16_t adres, const std::string& protocol) {
  PEcosLoc loc = EcosZoekLoc(id, adres);
  if (!loc) return;
  // Only the id is kept: the wait below lets messages run, and a loco list
  // or a "deleted" event may free the record meanwhile.
  const uint16_t locId = loc->Id;
  // DCC128 is passed on as DCC28. The empty name keeps the present one, but an adres that differs
  // from the record's is sent along as a change.
  EcosMaakLoc(locId, adres, "", protocol == "DCC128" ? std::string("DCC28") : protocol, true);
  if (locId > 0) EcosVolgObject(std::to_string(locId));
  const int64_t tot = u_tick::GeefTickCount() + kEcosProtocolMs;
  // The loop sends the queue itself, and processEvents lets the replies in that lift the gap
  // between commands. When the time is up, what is left stays queued.
  while (EcosIsBezig() && u_tick::GeefTickCount() < tot) {
    EcosVerwerkZendrij("");
    QCoreApplication::processEvents();
  }
  // Looks the loco up again by id, so it does no harm if the record was freed during the wait.
  EcosGeefLocVrij(locId);
}

// ---- Receiving ----

void TToviCom::EcosOntvang() {
  if (!EcosClient) return;
  // Everything the client holds; a broken link raises here and is reported
  // by the client through EcosClientFout.
  const std::size_t wachtend = EcosClient->Wachtend();
  // The text is added before the test for a running call, so a nested call leaves its text behind
  // for the outer one.
  if (wachtend > 0) EcosOntvangst += EcosClient->Lees(wachtend, 0);
  if (EcosBezigMetOntvangst) return;  // the running call sees the text
  // A guard object, so that the flag is also reset when a handler throws; a flag left set would
  // stop all further processing.
  struct Bezig {
    bool& vlag;
    explicit Bezig(bool& v) : vlag(v) { vlag = true; }
    ~Bezig() { vlag = false; }
  } bezig(EcosBezigMetOntvangst);
  EcosKnipRegels();
}

void TToviCom::EcosKnipRegels() {
  // The text is taken out while its lines are applied: text that arrives
  // meanwhile (a wait inside a handler) is appended to EcosOntvangst and
  // handled in the next round. A close or restart meanwhile ends the round.
  for (;;) {
    std::string tekst;
    // After the swap EcosOntvangst is empty and collects what arrives while the lines are being
    // handled.
    tekst.swap(EcosOntvangst);
    const uint32_t sessie = ecosSessie_;
    std::size_t pos = 0;
    for (;;) {
      const std::size_t eind = tekst.find("\r\n", pos);
      if (eind == std::string::npos) break;
      std::string regel = tekst.substr(pos, eind - pos);
      pos = eind + 2;
      EcosNeemRegel(std::move(regel));
      // EcosWisOntvangst raised the counter, so the remaining lines belong to a closed connection
      // and are dropped with tekst.
      if (sessie != ecosSessie_) return;
    }
    // The unfinished tail goes in front of the newer text to keep the order: tail "cd" and new
    // text "e\r\n" become "cde\r\n", which is then cut in another round.
    tekst.erase(0, pos);
    tekst += EcosOntvangst;
    EcosOntvangst.swap(tekst);
    if (EcosOntvangst.find("\r\n") != std::string::npos) continue;
    // At this point there is no line end in the buffer, so the size is that of one unfinished
    // line. Its block can no longer be completed and is dropped as well.
    if (EcosOntvangst.size() > EcosMaxOntvangst) {
      CommLogging(clFout, "Ecos: regel te lang, " + std::to_string(EcosOntvangst.size()) + " tekens verworpen");
      EcosOntvangst.clear();
      EcosRegels.clear();
      EcosHersynchroniseer = true;
    }
    return;
  }
}

void TToviCom::EcosNeemRegel(std::string regel) {
  if (OnCommLogging) CommLogging(clOntvangen, regel);
  // Complete lines are measured too: one that arrives whole passes the size test in
  // EcosKnipRegels, which looks only at unfinished text.
  if (regel.size() > EcosMaxOntvangst) {
    CommLogging(clFout, "Ecos: regel te lang, " + std::to_string(regel.size()) + " tekens verworpen");
    EcosRegels.clear();
    EcosHersynchroniseer = true;
    return;
  }
  if (EcosIsKop(regel)) {
    // A header in the middle of a block: the lines before it lost their end.
    if (!EcosRegels.empty()) {
      CommLogging(clFout, "Ecos: onvolledig blok van " + std::to_string(EcosRegels.size()) + " regels verworpen");
      EcosRegels.clear();
    }
    // A header is the one place where reading can start again after a drop.
    EcosHersynchroniseer = false;
  } else if (EcosHersynchroniseer || EcosRegels.empty()) {
    // Nothing belongs before a header: dropped.
    if (!EcosHersynchroniseer) CommLogging(clFout, "Ecos: regel buiten een blok verworpen");
    return;
  }
  EcosRegels.push_back(std::move(regel));
  if (EcosBegintMet(EcosRegels.back(), "<END ")) {
    // The block is moved to a local vector first: a handler may close the connection and clear
    // EcosRegels, and the lines in use here must outlive that.
    std::vector<std::string> blok;
    blok.swap(EcosRegels);
    EcosVerwerkBlok(blok);
  } else if (EcosRegels.size() > EcosMaxRegels) {
    CommLogging(clFout, "Ecos: blok zonder einde, " + std::to_string(EcosRegels.size()) + " regels verworpen");
    EcosRegels.clear();
    EcosHersynchroniseer = true;
  }
}

void TToviCom::EcosVerwerkBlok(const std::vector<std::string>& regels) {
  // The header and the end line are both needed below; front and back must be different lines.
  if (regels.size() < 2) return;
  const std::string& kop = regels.front();
  const std::size_t spatie = kop.find(' ');
  // "<REPLY get(1,info)>" splits into soort "REPLY" and opdracht "get(1,info)". The station
  // repeats the command in its reply, and all matching below rests on that text.
  const std::string soort = kop.substr(1, spatie == std::string::npos ? std::string::npos : spatie - 1);
  std::string opdracht = spatie == std::string::npos ? std::string() : kop.substr(spatie + 1);
  if (!opdracht.empty() && opdracht.back() == '>') opdracht.pop_back();
  const std::string& eind = regels.back();
  long code = 255;
  {
    // Skips "<END " (5 characters): "<END 0 (OK)>" becomes "0 (OK)>" and then "0". A code that
    // cannot be read becomes 255 and ends in the error branch.
    std::string rest = eind.substr(5);
    const std::size_t sp = rest.find(' ');
    if (sp != std::string::npos) rest.erase(sp);
    if (!rest.empty() && rest.back() == '>') rest.pop_back();
    code = EcosGetalOf(rest, 255);
  }
  const std::vector<std::string> romp(regels.begin() + 1, regels.end() - 1);
  if (soort == "REPLY") ++EcosAantalAntwoorden;

  if (code == 0) {
    if (soort == "REPLY") {
      // Only a successful reply to the open command lifts the gap, so that the next one may go at
      // once. After an error code the queue waits out the rest of the gap.
      if (!EcosOpenOpdracht.empty() && opdracht.find(EcosOpenOpdracht) != std::string::npos) {
        EcosOpenOpdracht.clear();
        EcosVolgendeZend = 0;
      }
      // The command got through, so a later refusal of the same text may again lead to a forced
      // take-over.
      EcosOvergenomen.erase(opdracht);
      if (EcosBegintMet(opdracht, "queryObjects(26)")) {
        // Each row starts with a module id. The module is followed, its present state is asked
        // for, and its place in EcosTerugmelders fixes the module number that
        // EcosVerwerkMelderWaarde reports.
        for (const std::string& r : romp) {
          std::string id = EcosTrim(r);
          id = id.substr(0, id.find(' '));
          EcosVolgObject(id);
          long n = 0;
          if (EcosGetal(id, n) && n >= 0 && n <= 65535) EcosOpdracht(3, static_cast<uint16_t>(n), "state");
          if (EcosTerugmelders) EcosTerugmelders->push_back(id);
        }
        EcosAntwoorden[0] = 'J';
      } else if (EcosBegintMet(opdracht, "queryObjects(11,")) {
        for (const std::string& r : romp) EcosVerwerkRegel(11, r);
        EcosAntwoorden[3] = 'J';
      } else if (EcosBegintMet(opdracht, "queryObjects(10,")) {
        // Mark and sweep: the marks are cleared, EcosVerwerkLocWaarde sets them again for the
        // locos in the list, and records without a mark are freed. Pointers to locos kept from
        // before a list may therefore be invalid after it.
        for (auto& [p, rec] : ecosLocRecords_) rec->Gezien = false;
        for (const std::string& r : romp) EcosVerwerkRegel(10, r);
        // Collected first, because EcosVrijLoc erases from ecosLocRecords_ while it would be
        // walked.
        std::vector<PEcosLoc> weg;
        for (auto& [p, rec] : ecosLocRecords_) {
          if (!rec->Gezien) {
            weg.push_back(rec.get());
          } else if (rec->Protocol == "MFX" && rec->Adres == 0) {
            EcosMfxZonderAdres = true;
          }
        }
        for (PEcosLoc loc : weg) {
          if (OnAlgTekst) AlgTekst(aaDivers, "Ecos: locomotief " + loc->Naam + " verwijderd uit database");
          EcosVrijLoc(loc);
        }
        EcosAntwoorden[1] = 'J';
        ++EcosAantalLocLijsten;
      } else if (EcosBegintMet(opdracht, "get(1,info)")) {
        for (const std::string& r : romp) EcosVerwerkRegel(1, r);
        EcosAntwoorden[2] = 'J';
      } else if (EcosBegintMet(opdracht, "get(") && opdracht.find(",state)") != std::string::npos) {
        // The rows of a state reply look like event lines and take the same path, so the first
        // state is reported just like a later change.
        for (const std::string& r : romp) EcosVerwerkRegel(0, r);
      } else if (EcosBegintMet(opdracht, "create(10,") && opdracht.find("addr[") != std::string::npos) {
        std::string nieuwId;
        for (const std::string& r : romp) {
          if (!EcosBegintMet(r, "10 id[")) continue;
          // "10 id[" is 6 characters long, so "10 id[1005]" gives "1005".
          const std::size_t sluit = r.find(']', 6);
          nieuwId = r.substr(6, sluit == std::string::npos ? std::string::npos : sluit - 6);
        }
        // The reply carries the new id, but the record is known only by address. That address is
        // read back from the repeated command: "addr[3]" leads to the key "A3".
        const std::size_t a = opdracht.find("addr[") + 5;
        const std::size_t b = opdracht.find(']', a);
        const std::string adres = opdracht.substr(a, b == std::string::npos ? std::string::npos : b - a);
        long id = 0;
        if (EcosGetal(nieuwId, id) && id > 0 && id <= 65535) {
          const auto it = EcosLocs.find("A" + adres);
          if (it != EcosLocs.end()) {
            PEcosLoc loc = it->second;
            // All old keys are dropped before the id is set, so no "I" key of an earlier id
            // remains; then both keys are entered.
            EcosVergeetLoc(loc);
            loc->Id = static_cast<uint16_t>(id);
            EcosLocs["I" + std::to_string(id)] = loc;
            EcosLocs[loc->AdresSleutel] = loc;
            EcosVolgObject(std::to_string(id));
          }
        }
      }
    } else if (soort == "EVENT") {
      for (const std::string& r : romp) EcosVerwerkRegel(0, r);
    }
  } else if (code == 15) {
    if (soort == "REPLY" && EcosBegintMet(opdracht, "request(") && opdracht.find(",view)") != std::string::npos) {
      const std::size_t open = opdracht.find('(');
      const std::size_t komma = opdracht.find(',');
      const std::string id = opdracht.substr(open + 1, komma - open - 1);
      const auto it = std::find(EcosGevolgd.begin(), EcosGevolgd.end(), id);
      // The id leaves the list, so a later EcosVolgObject can ask again. It is reported only if it
      // was being followed.
      if (it != EcosGevolgd.end()) {
        EcosGevolgd.erase(it);
        VuurEcosDoeIets(ecLocVerwijderd, static_cast<uint16_t>(EcosGetalOf(id, 0)), 0, 0, nullptr);
      }
    }
  } else if (code == 25) {
    const long id = EcosIdUitOpdracht(opdracht);
    if (id >= 1000 && id <= 65535) {
      // A forced take-over is tried once per command. The exact text is remembered, so a second
      // refusal ends here; a refused "request(" is not repeated at all, since the take-over is
      // itself a request and would loop.
      if (EcosOvergenomen.count(opdracht) != 0 || EcosBegintMet(opdracht, "request(")) {
        // Refused again after a forced take-over: the station keeps the loco.
        EcosOvergenomen.erase(opdracht);
        if (OnAlgTekst) AlgTekst(aaDivers, "Geen controle over id: " + std::to_string(id) + "; opdracht vervalt: " + opdracht);
      } else {
        if (OnAlgTekst) AlgTekst(aaDivers, "Geen controle; forceer overname id: " + std::to_string(id));
        EcosOvergenomen.insert(opdracht);
        // The queue keeps the order, so the take-over goes out before the repeated command.
        EcosOpdracht(4, static_cast<uint16_t>(id), "control, force");
        EcosOpdracht(7, 0, opdracht);
      }
    }
  } else {
    if (OnAlgTekst) AlgTekst(aaDivers, "FOUT: " + eind);
  }
}

void TToviCom::EcosVerwerkRegel(uint8_t soort, const std::string& regel) {
  const std::size_t spatie = regel.find(' ');
  const std::string eerste = regel.substr(0, spatie);
  const long lid = EcosGetalOf(eerste, 0);
  // Lines that do not start with an id from 1 to 65535 are skipped.
  if (lid <= 0 || lid > 65535) return;
  const uint16_t id = static_cast<uint16_t>(lid);
  const auto paren = EcosLeesParen(spatie == std::string::npos ? std::string() : regel.substr(spatie + 1));
  if (soort == 10) {
    // Checked over the whole line first, because the loop below would already create a record at
    // the first pair.
    for (const auto& [k, w] : paren)
      if (k == "protocol" && EcosBegintMet(w, "MULTI")) return;  // multiple traction
  }
  PEcosLoc loc = nullptr;  // the record the loco pairs of this line work on
  bool gewist = false;
  for (const auto& [sleutel, waarde] : paren) {
    if (sleutel.empty()) continue;
    switch (soort) {
      case 0:
        // For object 1 only "status" has a meaning here; its other keys fall through the id ranges
        // below and are merely logged.
        if (id == 1 && sleutel == "status") {
          VuurEcosDoeIets(EcosKlein(waarde) == "go" ? ecGo : ecStop, 0, 0, 0, nullptr);
        } else if (id == 10) {
          if (u_tick::GeefTickCount() > EcosLocLijstNietVoor) EcosOpdracht(6, 10, "addr,name,protocol");
        } else if (id >= 100 && id <= 999) {
          EcosVerwerkMelderWaarde(id, sleutel, waarde);
        } else if (id >= 1000 && id <= 19999) {
          EcosVerwerkLocWaarde(id, sleutel, waarde, loc, gewist);
        } else if (id >= 20000 && id <= 29999) {
          EcosVerwerkWisselWaarde(id, sleutel, waarde);
        } else if (OnAlgTekst) {
          AlgTekst(aaDivers, "Event: " + std::to_string(id) + ": " + sleutel + " = " + waarde);
        }
        break;
      case 1:
        VoegToeMetScheiding(EcosInfo, "\n", "- " + sleutel + (waarde.empty() ? "" : " " + waarde));
        if (sleutel == "ApplicationVersion") {
          // Parts that are not numbers leave the version as it was.
          std::string rest = waarde, hoofd, sub;
          SplitsTekst(".", rest, hoofd);
          SplitsTekst(".", rest, sub);
          long h = 0, m = 0;
          // "4.2.1" gives 4 * 1000 + 2 = 4002; the third part is not used.
          if (EcosGetal(hoofd, h) && EcosGetal(sub, m)) EcosVersie = static_cast<int>(h * 1000 + m);
        }
        break;
      case 10:
        EcosVerwerkLocWaarde(id, sleutel, waarde, loc, gewist);
        break;
      case 11:
        EcosVerwerkWisselWaarde(id, sleutel, waarde);
        break;
      default:
        break;
    }
    if (gewist) break;  // the loco is gone: the rest of its line is not applied
  }
  // The changes of a whole line lead to one report. The mark is cleared first, also when nothing
  // is reported because this side has control. loc is not touched after the call.
  if (loc && !gewist && loc->Gewijzigd) {
    loc->Gewijzigd = false;
    if (!loc->Controle) VuurEcosDoeIets(ecLoc, 0, 0, 0, loc);
  }
}

void TToviCom::EcosVerwerkLocWaarde(uint16_t id, const std::string& sleutel, const std::string& waarde, PEcosLoc& loc,
                                    bool& gewist) {
  // The first pair of a line looks up the record or creates it, so an event for an unknown id also
  // adds a loco. Later pairs reuse loc.
  if (!loc || loc->Id != id) loc = EcosZoekLocOpId(id, true);
  loc->Gezien = true;
  if (OnAlgTekst) AlgTekst(aaDivers, "LokID: " + std::to_string(id) + ": " + sleutel + " = " + waarde);
  if (sleutel == "name") {
    loc->Naam = waarde;
  } else if (sleutel == "addr") {
    // An address that cannot be read becomes 65000.
    const long a = EcosGetalOf(waarde, 65000);
    loc->Adres = static_cast<int>(a);
    const std::string nieuw = "A" + std::to_string(loc->Adres);
    if (nieuw != loc->AdresSleutel) {
      if (const auto it = EcosLocs.find(loc->AdresSleutel); it != EcosLocs.end() && it->second == loc)
        EcosLocs.erase(it);
      loc->AdresSleutel = nieuw;
      EcosLocs[nieuw] = loc;
    }
  } else if (sleutel == "protocol") {
    loc->Protocol = waarde;
  } else if (sleutel == "speedstep") {
    const long g = EcosGetalOf(waarde, 0);
    // Limited before narrowing to 8 bits: 300 becomes 255, where a bare cast would give 44.
    const uint8_t stap = static_cast<uint8_t>(std::clamp(g, 0L, 255L));
    if (stap != loc->Stap) loc->Gewijzigd = true;
    loc->Stap = stap;
  } else if (sleutel == "dir") {
    const bool vooruit = waarde == "0";
    if (vooruit != loc->Vooruit) loc->Gewijzigd = true;
    loc->Vooruit = vooruit;
  } else if (sleutel == "func") {
    std::string rest = waarde, nummer;
    // "func[3, 1]" splits into number "3" and rest " 1", which is trimmed to "1".
    SplitsTekst(",", rest, nummer);
    long n = 0;
    if (!EcosGetal(nummer, n) || n < 0) return;
    const std::string s = EcosTrim(rest);
    // Function 0 is kept apart in Licht, so the Functies string starts with function 1 at index 0.
    if (n == 0) {
      const bool licht = s == "1";
      if (licht != loc->Licht) loc->Gewijzigd = true;
      loc->Licht = licht;
    } else if (n > kEcosMaxFunctie) {
      CommLogging(clFout, "Ecos: functie " + std::to_string(n) + " van id " + std::to_string(id) + " genegeerd");
    } else {
      // Grows to the highest number seen, with '0' for those in between: function 5 on an empty
      // string gives "00001". The limit above keeps a wild number from making it huge.
      if (loc->Functies.size() < static_cast<std::size_t>(n)) loc->Functies.resize(static_cast<std::size_t>(n), '0');
      const char c = s.empty() ? '0' : s[0];
      if (loc->Functies[static_cast<std::size_t>(n - 1)] != c) loc->Gewijzigd = true;
      loc->Functies[static_cast<std::size_t>(n - 1)] = c;
    }
  } else if (sleutel == "id") {
    EcosVolgObject(EcosTrim(waarde));
  } else if (sleutel == "msg") {
    if (waarde == "CONTROL_LOST") loc->Controle = false;
  } else if (sleutel == "deleted") {
    EcosStopVolgen(std::to_string(id));
    EcosVergeetLoc(loc);
    // Freed after the report; the rest of the line no longer reaches it.
    PEcosLoc weg = loc;
    // The caller's pointer is cleared and gewist set, so that EcosVerwerkRegel stops with this
    // line and does not touch the record.
    loc = nullptr;
    gewist = true;
    VuurEcosDoeIets(ecLocGewist, id, 0, 0, nullptr);
    // weg serves only as a map key here; if the record has already gone during the report, erase
    // finds nothing.
    ecosLocRecords_.erase(weg);
  }
}

void TToviCom::EcosVerwerkWisselWaarde(uint16_t id, const std::string& sleutel, const std::string& waarde) {
  PEcosWis w = EcosZoekWissel("I" + std::to_string(id));
  if (!w) {
    if (sleutel == "state") return;  // an accessory the list did not name
    auto rec = std::make_unique<TEcosWis>();
    rec->Id = id;
    w = rec.get();
    ecosWisRecords_[w] = std::move(rec);
    EcosWissels["I" + std::to_string(id)] = w;
  }
  // Erases a key only if it still belongs to this record; another accessory may have been entered
  // under it since.
  auto verwijder = [this, w](const std::string& sleutel) {
    if (const auto it = EcosWissels.find(sleutel); it != EcosWissels.end() && it->second == w) EcosWissels.erase(it);
  };
  if (sleutel == "addr") {
    const int a = static_cast<int>(EcosGetalOf(waarde, 0));
    if (a != w->Adres) {
      // A new address replaces the old "A" key and also the one made from the extended address.
      verwijder("A" + std::to_string(w->Adres));
      if (!w->AdresExt.empty()) verwijder("A" + w->AdresExt);
      w->Adres = a;
      EcosWissels["A" + std::to_string(a)] = w;
    }
  } else if (sleutel == "addrext") {
    // The extended address is used as a key only while the plain address is 0. An extended address
    // "12g" is then found by EcosMarkeerWissel(12, 0) as "A12g".
    if (w->Adres == 0 && waarde != w->AdresExt) {
      verwijder("A" + w->AdresExt);
      EcosWissels["A" + waarde] = w;
    }
    w->AdresExt = waarde;
  } else if (sleutel == "state") {
    const long st = EcosGetalOf(waarde, 255);
    // A state that is not a number, or lies outside 0 to 255, is reported as 255.
    VuurEcosDoeIets(ecWissel, static_cast<uint16_t>(w->Adres), static_cast<uint16_t>(st < 0 || st > 255 ? 255 : st),
                    0, nullptr);
  }
}

void TToviCom::EcosVerwerkMelderWaarde(uint16_t id, const std::string& sleutel, const std::string& waarde) {
  if (sleutel != "state") {
    if (OnAlgTekst) AlgTekst(aaDivers, std::to_string(id) + " = " + sleutel + "," + waarde);
    return;
  }
  if (!EcosBegintMet(EcosKlein(waarde), "0x")) return;
  // Padding with zeros and taking the last four characters gives exactly four digits: "0x3"
  // becomes "0003" and "0x1a2b" becomes "1a2b".
  std::string cijfers = "0000" + waarde.substr(2, 8);
  cijfers = cijfers.substr(cijfers.size() - 4);
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
  };
  // Numbering starts at 1, so id 100 is module 1. On systems 11 and 17 the place in the module
  // list is used instead, if the id is in it.
  int module = id - 99;
  if ((digitaalSysteem_ == 11 || digitaalSysteem_ == 17) && EcosTerugmelders) {
    const std::string sid = std::to_string(id);
    const auto it = std::find(EcosTerugmelders->begin(), EcosTerugmelders->end(), sid);
    if (it != EcosTerugmelders->end()) module = static_cast<int>(it - EcosTerugmelders->begin()) + 1;
  }
  // For "1a2b" laag is 0x2b (43) and hoog is 0x1a (26).
  const uint16_t laag = static_cast<uint16_t>(hex(cijfers[2]) * 16 + hex(cijfers[3]));
  const uint16_t hoog = static_cast<uint16_t>(hex(cijfers[0]) * 16 + hex(cijfers[1]));
  VuurEcosDoeIets(ecBezetmelding, static_cast<uint16_t>(module), laag, hoog, nullptr);
}

void TToviCom::EcosClientFout(const std::string& fout) {
  if (OnAlgTekst) AlgTekst(aaDivers, "Fout: " + fout);
  // Only the first error on an open link is kept, and EcosVerwerkZendrij throws it later. An empty
  // EcosVerbroken means there is no break, hence the fallback text.
  if (EcosClient && EcosClient->IsOpen() && EcosVerbroken.empty()) EcosVerbroken = fout.empty() ? "Fout" : fout;
}

// ---- Start and end of a connection ----

void TToviCom::EcosWisOntvangst() {
  // Tells a running EcosKnipRegels to stop. The send queue and the followed ids are not cleared
  // here; callers do that themselves.
  ++ecosSessie_;
  EcosOntvangst.clear();
  EcosRegels.clear();
  EcosOpenOpdracht.clear();
  EcosVolgendeZend = 0;
  EcosHersynchroniseer = false;
  EcosVerbroken.clear();
  EcosOvergenomen.clear();
}

void TToviCom::EcosOpenen() {
  if (!EcosClient) return;
  // A new session starts clean: nothing of an earlier connection (a half
  // block, a command without reply, subscriptions, queued commands) is
  // carried into it.
  EcosWisOntvangst();
  EcosZendrij.clear();
  EcosGevolgd.clear();
  EcosClient->Open();
  U_basis::Wacht(20, false);
}

bool TToviCom::EcosStart() {
  initFout_.clear();
  EcosInfo.clear();
  EcosVersie = 0;
  EcosMfxZonderAdres = false;
  if (EcosTerugmelders) EcosTerugmelders->clear();
  // Nothing waits for an answer here: the commands are queued and go out one by one as
  // EcosVerwerkZendrij is called.
  EcosVolgObject("1");
  EcosVolgObject("10");
  EcosOpdracht(6, 26, "");
  EcosOpdracht(6, 11, "addr,addrext");
  EcosVraagLocLijst();
  EcosOpdracht(3, 1, "info");
  // Each letter turns to "J" when its answer has been handled: modules, loco list, station info
  // and accessories, in that order.
  EcosAntwoorden = "NNNN";
  return true;
}

void TToviCom::EcosSluiten() {
  if (!EcosClient) return;
  try {
    if (EcosVerbroken.empty() && EcosClient->IsOpen()) {
      if (EcosOptiesAan()) EcosStopAlleVolgen();
      const int64_t tot = u_tick::GeefTickCount() + kEcosSluitMs;
      // EcosClient is tested in each round because a handler run by processEvents may release it
      // through EcosVrijgeven.
      while (EcosClient && EcosIsBezig() && u_tick::GeefTickCount() < tot) {
        EcosVerwerkZendrij("");
        QCoreApplication::processEvents();
      }
    }
  } catch (const platform::EVerbindingsFout&) {
    // The link broke while closing: it is closed all the same.
  }
  if (EcosClient) EcosClient->Sluit();
  // The loco and accessory records survive a close; EcosVrijgeven is what frees them.
  EcosWisOntvangst();
  EcosZendrij.clear();
  EcosGevolgd.clear();
}

void TToviCom::EcosZetHost(const std::string& host) {
  if (EcosClient) EcosClient->Instellingen.Host = host;
}

void TToviCom::EcosZetPoort(int poort) {
  if (EcosClient) EcosClient->Instellingen.TcpPoort = std::to_string(poort);
}

void TToviCom::EcosVrijgeven() {
  if (EcosClient) {
    // The client may be the one whose notice is running now: it is let go
    // after the running handler has returned.
    EcosClient->OnOntvangen = {};
    // Both handlers are detached before closing, so that Sluit cannot call back into this
    // component.
    EcosClient->OnFout = {};
    EcosClient->Sluit();
    // From here EcosClient is empty, and the methods that test it do nothing.
    platform::TVerbinding* oud = EcosClient.release();
    if (QCoreApplication* app = QCoreApplication::instance()) {
      // Deleted with a holder: by the event loop, or with the application.
      auto* houder = new QObject(app);
      QObject::connect(houder, &QObject::destroyed, [oud] { delete oud; });
      houder->deleteLater();
    } else {
      // Without an application there is no event loop to delete it later.
      delete oud;
    }
  }
  // The indexes with bare pointers are emptied before the maps that own the records.
  EcosLocs.clear();
  EcosWissels.clear();
  ecosLocRecords_.clear();
  ecosWisRecords_.clear();
  EcosZendrij.clear();
  EcosGevolgd.clear();
  EcosTerugmelders.reset();
  EcosWisOntvangst();
  EcosAntwoorden = "NNNN";
  EcosLocLijstNietVoor = 0;
}

}  // namespace ToviComm

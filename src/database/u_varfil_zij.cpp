// The side files of a database: fixed-route steps "dvre.dba", locomotive
// function rules "locdb/lf<id>.dba", crane macros "kkma.dba" and locomotive
// function states "LoSt.dba". Every rewrite builds the whole new file and
// swaps it in with one rename, so a failure leaves the previous file.
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "ansi.h"
#include "berichten.h"
#include "bestandsfouten.h"
#include "inifile.h"
#include "mappen.h"
#include "u_varfil.h"
#include "U_basis.h"
#include "u_varia.h"
#include "veilig.h"
#include "veldlezer.h"

using veldlezer::AlsGetal;
using veldlezer::LeesBool;
using veldlezer::LeesByte;
using veldlezer::LeesInt;
using veldlezer::LeesShortInt;
using veldlezer::LeesTekst;
using veldlezer::LeesWord;
using veldlezer::VolgendVeld;

namespace u_varfil {

// These three lists are the default targets for the read functions: a null list pointer means the
// shared list, and a passed list leaves the shared one alone. The write functions don't use them;
// the caller hands over what must be stored.
TDvreLijst LijstDvre;
TLokfLijst LijstLokf;
TKkmaLijst LijstKkma;
// Hook that fills in the known decoder codes, separated by commas. While it is null or returns
// false, LeesLokf keeps the switch items as they were read.
bool (*GeefFunctieDecoderCodes)(std::string& codes) = nullptr;

namespace {

// Marks switching actions already stored as four values each. DvreRegel puts it in front and
// LeesStap takes it off again, so it belongs to the file only and does not appear in Schakelacties
// in memory.
constexpr char kSchakelMerk = static_cast<char>(131);
// Opened by LoSt() at first use and then kept open. Its path is settled at that moment, so another
// database folder takes effect only after SluitLoSt.
std::unique_ptr<platform::TIniFile> g_lost;

bool IsSectieKop(const std::string& regel) { return regel.size() >= 2 && regel[0] == '<' && regel[1] == '@'; }

// An empty stem selects the standard file. The conversion uses the stem to let SchrijfDvre build
// "dvre1.dba" beside the file still being read.
std::string BestandInMap(const std::string& stam, const char* standaard) {
  return platform::ZoekInMap(ZijDatabaseMap(), (stam.empty() ? std::string(standaard) : stam) + ".dba");
}

// Turns a failed write into an exception, so callers need no result check and the steps after a
// failed write are not carried out.
void SchrijfOfFaal(const std::string& pad, const std::string& inhoud) {
  std::string fout;
  if (!platform::SchrijfBestandVeilig(pad, inhoud, &fout))
    throw platform::EInOutError("Het bestand " + pad + " kon niet worden geschreven: " + fout);
}

// What a section header means to a rewrite.
enum class Sectie { Houden, Weglaten };

// Copies every line of the file, leaving out the sections the judge marks
// Weglaten (from their "<@" line up to the next "<@" line).
template <typename Rechter>
std::string ZonderSecties(const std::vector<std::string>& regels, Rechter rechter) {
  // Lines before the first header are kept, because weglaten starts as false. The judge decides
  // once per header and its verdict holds until the next one, so duplicate sections of the same
  // route or macro all disappear. Kept lines get a CR LF ending whatever they had before.
  std::string uit;
  bool weglaten = false;
  for (const std::string& r : regels) {
    if (IsSectieKop(r)) weglaten = rechter(r.substr(2)) == Sectie::Weglaten;
    if (!weglaten) uit += r + "\r\n";
  }
  return uit;
}

// The judge for route sections. A header whose rest is no number belongs to
// no route: it is kept as it stands and reported.
auto RouteRechter(int32_t routeId, const std::string& pad) {
  // The judge outlives this call, so it holds its own copies of routeId and pad; capturing pad by
  // reference would tie it to the lifetime of the caller's string.
  return [routeId, pad](const std::string& rest) {
    auto id = AlsGetal(rest);
    if (!id) {
      platform::ToonMelding("In " + pad + " staat een sectiekop \"<@" + rest +
                            "\" zonder geldig routenummer. Deze sectie is ongewijzigd bewaard.");
      return Sectie::Houden;
    }
    return *id == routeId ? Sectie::Weglaten : Sectie::Houden;
  };
}

std::string DvreRegel(const TFileDvre& s) {
  veldlezer::RegelSchrijver w;
  // The fields have no names in the file, only positions, so this order must stay equal to the
  // order in LeesStap. A new field can only go at the end: put in the middle, it would shift every
  // later value of the lines already stored.
  w.Int(s.BlokID);
  w.Int(s.Rijgedrag);
  w.Int(s.StopTijdMin);
  w.Int(s.StopTijdMax);
  w.Int(s.Inrijden);  // the entering rule stands here too, as a number
  w.Bool(s.MagKeren);
  w.Tekst(s.VerderAls);
  w.Int(s.VertraagMin);
  w.Int(s.VertraagMax);
  // Three places without a meaning here; they keep Rangeer at position 13, and LeesStap skips the
  // same three.
  w.Int(0);
  w.Int(0);
  w.Int(0);
  w.Bool(s.Rangeer);
  w.Tekst(s.AlternatieveBlokken);
  w.Bool(s.EigenMassasimulatie);
  // Without actions the field stays empty, with no marker, so reading it back gives an empty text
  // again.
  w.Tekst(s.Schakelacties.empty() ? std::string() : kSchakelMerk + s.Schakelacties);
  w.Int(s.WijzigTreintype);
  w.Int(s.KadeeTijd);
  w.Int(s.KadeeStap);
  w.Int(s.Ontkoppelen);
  w.Int(s.TreinlengteActie);
  w.Int(s.MaxSnelheid);
  w.Int(s.MaxSnelheidStap);
  w.Int(s.StopGeijkt);
  w.Int(s.StopDecoder);
  w.Int(s.StartGeijkt);
  w.Int(s.StartDecoder);
  w.Bool(s.ExtraVoorrang);
  w.Int(s.AlternatieveStopplaats);
  w.Int(s.DoorrijdenSec);
  w.Int(s.DoorrijdenMm);
  w.Bool(s.StopverbodAlternatief);
  w.Int(s.MaxGeldigheid);
  w.Int(s.MaxGeldigCm);
  w.Int(s.MaxGeldigSec);
  w.Bool(s.ReserveerLaat);
  w.Int(s.VanuitKant);
  w.Bool(s.NegeerDoorrijden);
  w.Int(s.MinSnelheid);
  w.Tekst(s.AlternatieveBezetmelders);
  w.Int(s.NietInrijdenActie);
  w.Int(s.NietInrijdenStand);
  w.Int(0);
  w.Bool(s.LeerRemmenVanafNul);
  // The same value as in the fifth field, now as the last one. LeesStap takes Inrijden from here
  // and uses the presence of this field to tell a current line from an older one.
  w.Int(s.Inrijden);
  return w.Regel();
}

// Older forms of the switching actions: pairs (no marker) or triples (marker
// 130) become the flat list of four values per action that the route editor
// and the engine read: a,b gives a,b,0,"" and a,b,c gives a,b,c,"".
std::string GroepenVan(std::string_view tekst, size_t grootte) {
  std::vector<std::string> items = veldlezer::SplitsItems(tekst, ',');
  // A closing comma leaves an empty last item that is no value. With pairs, "1,2,3," would
  // otherwise give a second action made of 3 and nothing.
  if (!items.empty() && items.back().empty() && !tekst.empty() && tekst.back() == ',') items.pop_back();
  std::string uit;
  // Only complete groups are taken over; a remainder shorter than grootte is dropped. With pairs,
  // "1,2,3,4" becomes "1,2,0,,3,4,0,": the fourth value of each action is the empty text after its
  // last comma.
  for (size_t i = 0; i + grootte <= items.size(); i += grootte) {
    if (!uit.empty()) uit += ',';
    uit += items[i] + "," + items[i + 1] + ",";
    uit += (grootte == 3 ? items[i + 2] : std::string("0")) + ",";
  }
  return uit;
}

// Reads one line in the order of DvreRegel and then lifts older forms to the current one, so the
// rest of the program sees a single form. Each v() takes one field off the front of r; a call left
// out or added shifts everything after it. The second argument of each read gives the fallback,
// which is not zero everywhere: KadeeStap has 1, MaxSnelheid 999 and several others -1.
TFileDvre LeesStap(const std::string& regel) {
  std::string_view r = regel;
  auto v = [&r] { return veldlezer::VolgendVeld(r); };
  TFileDvre s;
  s.BlokID = LeesInt(v(), 0);
  s.Rijgedrag = LeesByte(v(), 0);
  s.StopTijdMin = LeesWord(v(), 0);
  s.StopTijdMax = LeesWord(v(), 0);
  // A number (the entering rule) or a Boolean, as the route search writes it.
  s.InrijBezet = LeesBool(v(), false);
  s.MagKeren = LeesBool(v(), false);
  s.VerderAls = LeesTekst(v());
  s.VertraagMin = LeesWord(v(), 0);
  s.VertraagMax = LeesWord(v(), 0);
  // Passes over the three unused places that DvreRegel fills with 0.
  for (int i = 0; i < 3; ++i) v();
  s.Rangeer = LeesBool(v(), false);
  s.AlternatieveBlokken = LeesTekst(v());
  s.EigenMassasimulatie = LeesBool(v(), false);
  s.Schakelacties = LeesTekst(v());
  s.WijzigTreintype = LeesInt(v(), 0);
  s.KadeeTijd = LeesWord(v(), 0);
  s.KadeeStap = LeesByte(v(), 1);
  s.Ontkoppelen = LeesByte(v(), 0);
  s.TreinlengteActie = LeesByte(v(), 0);
  s.MaxSnelheid = LeesWord(v(), 999);
  s.MaxSnelheidStap = LeesByte(v(), 0);
  // The fallback for StopGeijkt depends on EigenMassasimulatie, which therefore has to be read
  // earlier: 0 when it is set, otherwise -1. StopDecoder in turn falls back on the StopGeijkt just
  // read.
  int8_t massa = s.EigenMassasimulatie ? 0 : -1;
  s.StopGeijkt = LeesShortInt(v(), massa);
  s.StopDecoder = LeesShortInt(v(), s.StopGeijkt);
  s.StartGeijkt = LeesShortInt(v(), -1);
  s.StartDecoder = LeesShortInt(v(), -1);
  s.ExtraVoorrang = LeesBool(v(), false);
  s.AlternatieveStopplaats = LeesByte(v(), 0);
  s.DoorrijdenSec = LeesWord(v(), 0);
  s.DoorrijdenMm = LeesInt(v(), 0);
  s.StopverbodAlternatief = LeesBool(v(), false);
  s.MaxGeldigheid = LeesByte(v(), 0);
  s.MaxGeldigCm = LeesByte(v(), 0);
  s.MaxGeldigSec = LeesByte(v(), 0);
  s.ReserveerLaat = LeesBool(v(), false);
  s.VanuitKant = LeesByte(v(), 0);
  s.NegeerDoorrijden = LeesBool(v(), false);
  s.MinSnelheid = LeesWord(v(), 0);
  s.AlternatieveBezetmelders = LeesTekst(v());
  s.NietInrijdenActie = LeesInt(v(), 0);
  s.NietInrijdenStand = LeesShortInt(v(), -1);
  v();
  s.LeerRemmenVanafNul = LeesBool(v(), false);
  // Kept as a raw field, because further down the difference between an absent field and a stored
  // 0 matters.
  auto inrijden = v();
  s.Inrijden = LeesByte(inrijden, 0);

  // Older forms.
  if (s.Rijgedrag == 2 && !s.VerderAls.empty()) s.Rijgedrag = 4;
  // Comes after the step from 2 to 4, so that a line just lifted gets the prefix too: Rijgedrag 2
  // with VerderAls "7" ends as 4 with "*1,7". A text that already starts with '*' stays as it is,
  // so reading and writing repeatedly adds nothing.
  if (s.Rijgedrag == 4 && !s.VerderAls.empty() && s.VerderAls[0] != '*') s.VerderAls = "*1," + s.VerderAls;
  if (!s.Schakelacties.empty()) {
    // The cast is needed because char may be signed: marker 131 would then be negative, fall below
    // 130 and be taken for a list of pairs.
    auto eerste = static_cast<unsigned char>(s.Schakelacties[0]);
    if (eerste < 130)
      s.Schakelacties = GroepenVan(s.Schakelacties, 2);
    else if (eerste == 130)
      s.Schakelacties = GroepenVan(std::string_view(s.Schakelacties).substr(1), 3);
    else
      s.Schakelacties.erase(0, 1);
  }
  // An older line ends before this field; its entering rule is then derived from the Boolean in
  // the fifth place, as 1 or 0.
  if (!inrijden) s.Inrijden = s.InrijBezet ? 1 : 0;
  return s;
}

// The whole new section file: the old one without the route, then its steps.
std::string NieuweDvre(const std::string& pad, int32_t routeId, const TDvreLijst* stappen) {
  // A missing file counts as empty. The route's section moves to the end of the file, and with
  // stappen null or empty it is only removed. The order of sections carries no meaning, since
  // LeesDvre searches by number.
  std::string inhoud;
  if (auto oud = platform::LeesBestand(pad))
    inhoud = ZonderSecties(veldlezer::SplitsRegels(*oud), RouteRechter(routeId, pad));
  if (stappen && !stappen->empty()) {
    inhoud += "<@" + std::to_string(routeId) + "\r\n";
    for (const TFileDvre& s : *stappen) inhoud += DvreRegel(s);
  }
  return inhoud;
}

}  // namespace

// Worked out again at each call from the current database name and demo setting, so the path
// follows a change of database without further action.
std::string ZijDatabaseMap() { return U_basis::GeefDatabaseMap(u_varia::DatabaseNaam, u_varia::DemoDatabase); }

// ---- Fixed-route steps ----

void LeegDvre(TDvreLijst* Lijst) { (Lijst ? *Lijst : LijstDvre).clear(); }

// The target is emptied before anything is read, so a missing file or an unknown route gives an
// empty list and not the steps of the previous route. Only the first section with this number is
// read.
void LeesDvre(int32_t RouteId, TDvreLijst* Lijst, const std::string& Pad) {
  TDvreLijst& doel = Lijst ? *Lijst : LijstDvre;
  doel.clear();
  std::string pad = Pad.empty() ? platform::ZoekInMap(ZijDatabaseMap(), "dvre.dba") : Pad;
  auto bytes = platform::LeesBestand(pad);
  if (!bytes) return;
  bool inSectie = false;
  for (const std::string& regel : veldlezer::SplitsRegels(*bytes)) {
    if (IsSectieKop(regel)) {
      // The next header ends the wanted section, whatever it says; the rest of the file need not
      // be looked at.
      if (inSectie) break;
      auto id = AlsGetal(regel.substr(2));
      if (!id) {
        // inSectie is still false here, so the lines below this header are passed over as well.
        // Reading only logs it, while a rewrite shows the user a message.
        platform::LogRegel("u_varfil.LeesDvre: sectiekop \"" + regel + "\" zonder routenummer overgeslagen");
        continue;
      }
      inSectie = *id == RouteId;
      continue;
    }
    if (inSectie) doel.push_back(LeesStap(regel));
  }
}

void SchrijfDvre(int32_t RouteId, const TDvreLijst& Stappen, const std::string& Stam) {
  std::string pad = BestandInMap(Stam, "dvre");
  // Nothing to store and nothing to remove: without this return an empty file would appear.
  // ConverteerDvreBestand relies on it to see that no route had steps.
  if (Stappen.empty() && !platform::BestaatBestand(pad)) return;
  SchrijfOfFaal(pad, NieuweDvre(pad, RouteId, &Stappen));
}

void VerwijderDvre(int32_t RouteId, const std::string& Stam) {
  std::string pad = BestandInMap(Stam, "dvre");
  if (!platform::BestaatBestand(pad)) return;
  SchrijfOfFaal(pad, NieuweDvre(pad, RouteId, nullptr));
}

// Reads one route from the older INI form, where the step number is part of the key: BlokID0,
// BlokID1 and so on up to Aantal - 1. Steps are added to the list without emptying it first.
// Fields the older form does not have keep the initial values of TFileDvre.
void ConverteerDvre(const platform::TIniFile& Ini, int32_t RouteId, TDvreLijst* Lijst) {
  TDvreLijst& doel = Lijst ? *Lijst : LijstDvre;
  std::string sectie = std::to_string(RouteId);
  int aantal = Ini.ReadInteger(sectie, "Aantal", 0);
  for (int n = 0; n < aantal; ++n) {
    std::string nr = std::to_string(n);
    TFileDvre s;
    s.BlokID = Ini.ReadInteger(sectie, "BlokID" + nr, 0);
    s.Rijgedrag = static_cast<uint8_t>(Ini.ReadInteger(sectie, "Rijgedrag" + nr, 0));
    s.StopTijdMin = static_cast<uint16_t>(Ini.ReadInteger(sectie, "StopTijdMin" + nr, 0));
    s.StopTijdMax = static_cast<uint16_t>(Ini.ReadInteger(sectie, "StopTijdMax" + nr, 0));
    s.InrijBezet = Ini.ReadBool(sectie, "InrijBezet" + nr, false);
    s.MagKeren = Ini.ReadBool(sectie, "MagKeren" + nr, false);
    s.VerderAls = Ini.ReadString(sectie, "VerderAls" + nr, "");
    s.VertraagMin = static_cast<uint16_t>(Ini.ReadInteger(sectie, "VertraagMin" + nr, 0));
    s.VertraagMax = static_cast<uint16_t>(Ini.ReadInteger(sectie, "VertraagMax" + nr, 0));
    s.Inrijden = s.InrijBezet ? 1 : 0;
    // Only the first half of the lifting done in LeesStap. The "*1," prefix follows by itself when
    // the written line is read back, because it then has Rijgedrag 4 and a VerderAls without '*'.
    if (s.Rijgedrag == 2 && !s.VerderAls.empty()) s.Rijgedrag = 4;
    doel.push_back(std::move(s));
  }
}

// Converts the INI form of "dvre.dba" into the form with "<@" headers. The new file grows route by
// route under another name, and the original stays in place until its copy has been written, so an
// exception before the swap leaves the old data usable.
void ConverteerDvreBestand() {
  std::string map = ZijDatabaseMap();
  std::string pad = platform::ZoekInMap(map, "dvre.dba");
  if (!platform::BestaatBestand(pad)) return;
  platform::TIniFile ini(pad);
  std::vector<std::string> secties = ini.ReadSections();
  // No INI sections means there is nothing to convert, which also leaves an empty file alone.
  if (secties.empty()) return;
  std::string nieuw = platform::ZoekInMap(map, "dvre1.dba");
  // A "dvre1.dba" left by an interrupted run has to go first: SchrijfDvre keeps the sections it
  // finds, so old routes would end up among the new ones.
  std::remove(nieuw.c_str());
  for (const std::string& sectie : secties) {
    auto id = AlsGetal(sectie);
    if (!id) {
      platform::ToonMelding("In " + pad + " staat een sectie [" + sectie +
                            "] zonder geldig routenummer. Deze sectie is niet omgezet.");
      continue;
    }
    TDvreLijst stappen;
    ConverteerDvre(ini, *id, &stappen);
    SchrijfDvre(*id, stappen, "dvre1");
  }
  // Keep the old form as "dvre.bck1", then swap the new file in with one rename.
  auto oud = platform::LeesBestand(pad);
  // Without the old contents there would be no backup, so the conversion stops before it replaces
  // anything.
  if (!oud) throw platform::EInOutError("Het bestand " + pad + " kon niet worden gelezen");
  SchrijfOfFaal(platform::ZoekInMap(map, "dvre.bck1"), *oud);
  if (!platform::BestaatBestand(nieuw)) {
    SchrijfOfFaal(pad, "");  // no route had steps
  } else if (std::rename(nieuw.c_str(), pad.c_str()) != 0) {
    throw platform::EInOutError("Kan " + nieuw + " niet hernoemen naar " + pad);
  }
}

// ---- Locomotive function rules ----

namespace {

std::string LokfPad(int32_t lokId) {
  return platform::ZoekPad(ZijDatabaseMap(), "locdb/lf" + std::to_string(lokId) + ".dba");
}

// The fourth ":"-part of every switch item names a function-decoder kind; one
// the main window does not know becomes the default kind.
std::string HerstelSchakel(const std::string& schakel, const std::string& codes) {
  // Missing parts are filled up to four so that the comparison can be made: with default kind 3,
  // and no empty code among the known ones, "5:1" becomes "5:1::3". Items with a known kind are
  // not rebuilt and keep their exact text; the number of items does not change.
  std::vector<std::string> bekend = veldlezer::SplitsItems(codes, ',');
  std::vector<std::string> items = veldlezer::SplitsItems(schakel, ',');
  for (std::string& item : items) {
    std::vector<std::string> delen = veldlezer::SplitsItems(item, ':');
    while (delen.size() < 4) delen.emplace_back();
    if (std::find(bekend.begin(), bekend.end(), delen[3]) == bekend.end()) {
      delen[3] = std::to_string(u_varia::DefFuncType);
      item = veldlezer::VoegSamen(delen, ':');
    }
  }
  return veldlezer::VoegSamen(items, ',');
}

}  // namespace

// Sounds and switch items count one each. A LocFunc item counts by its length, (length - 2) / 2,
// so six characters give 2. In the default rounding mode halves go to the even number: five
// characters (1.5) and seven characters (2.5) both give 2.
int TelLokfItems(const TFileLokf& Regel) {
  int n = 0;
  for (const std::string& item : veldlezer::SplitsItems(Regel.LocFunc, ','))
    n += static_cast<int>(std::nearbyint((static_cast<double>(item.size()) - 2.0) / 2.0));
  n += static_cast<int>(veldlezer::SplitsItems(Regel.Geluid, ',').size());
  n += static_cast<int>(veldlezer::SplitsItems(Regel.Schakel, ',').size());
  return n;
}

void LeegLokf() { LijstLokf.clear(); }

void LeesLokf(int32_t LokId, TLokfLijst* Lijst) {
  // Only the shared list is emptied; rules are added to a list passed by the caller, unlike
  // LeesDvre, which clears both.
  if (!Lijst) LeegLokf();
  TLokfLijst& doel = Lijst ? *Lijst : LijstLokf;
  auto bytes = platform::LeesBestand(LokfPad(LokId));
  if (!bytes) return;
  std::string codes;
  bool metCodes = GeefFunctieDecoderCodes && GeefFunctieDecoderCodes(codes);
  for (const std::string& regel : veldlezer::SplitsRegels(*bytes)) {
    // The try block stands inside the loop, so one bad line costs only that line and the other
    // rules of the locomotive still load.
    try {
      std::string_view r = regel;
      TFileLokf f;
      f.BlokIdIn = LeesInt(veldlezer::VolgendVeld(r), 0);
      f.BlokIdUit = LeesInt(veldlezer::VolgendVeld(r), 0);
      f.LocFunc = LeesTekst(veldlezer::VolgendVeld(r));
      f.Geluid = LeesTekst(veldlezer::VolgendVeld(r));
      f.Schakel = LeesTekst(veldlezer::VolgendVeld(r));
      f.Aantal = LeesWord(veldlezer::VolgendVeld(r), 0);
      f.RunGetal1 = f.RunGetal2 = -1;
      // A count of 0 is worked out again from the items. This may come before HerstelSchakel,
      // since that repair leaves the number of switch items unchanged.
      if (f.Aantal == 0) f.Aantal = static_cast<uint16_t>(TelLokfItems(f));
      if (!f.Schakel.empty() && metCodes) f.Schakel = HerstelSchakel(f.Schakel, codes);
      doel.push_back(std::move(f));
    } catch (const std::exception& e) {
      platform::LogRegel("u_varfil.LeesLokf: regel van loc " + std::to_string(LokId) +
                         " overgeslagen: " + e.what());
    }
  }
}

// The list is not const because Aantal is recalculated in the caller's own rules. Rules without
// function, sound or switch items are left out of the file but stay in the list. The file belongs
// to one locomotive, so nothing of its old contents has to be merged.
void SchrijfLokf(int32_t LokId, TLokfLijst& Regels) {
  std::string inhoud;
  for (TFileLokf& f : Regels) {
    if (f.LocFunc.empty() && f.Geluid.empty() && f.Schakel.empty()) continue;
    f.Aantal = static_cast<uint16_t>(TelLokfItems(f));
    veldlezer::RegelSchrijver w;
    w.Int(f.BlokIdIn);
    w.Int(f.BlokIdUit);
    w.Tekst(f.LocFunc);
    w.Tekst(f.Geluid);
    w.Tekst(f.Schakel);
    w.Int(f.Aantal);
    inhoud += w.Regel();
  }
  std::string pad = LokfPad(LokId);
  // With no rules left the file itself is removed; LeesLokf treats a missing file as no rules.
  if (inhoud.empty()) {
    if (platform::BestaatBestand(pad) && std::remove(pad.c_str()) != 0)
      throw platform::EInOutError("Het bestand " + pad + " kon niet worden verwijderd");
    return;
  }
  SchrijfOfFaal(pad, inhoud);
}

// ---- Crane macros ----

namespace {

// Compares without regard to case, just as LeesKkma does, so storing "Laden" replaces a section
// "laden" and does not put a second one beside it.
auto MacroRechter(const std::string& naam) {
  return [naam](const std::string& rest) {
    return platform::GelijkZonderCase(rest, naam) ? Sectie::Weglaten : Sectie::Houden;
  };
}

std::string NieuweKkma(const std::string& pad, const std::string& naam, const TKkmaLijst* stappen) {
  std::string inhoud;
  if (auto oud = platform::LeesBestand(pad))
    inhoud = ZonderSecties(veldlezer::SplitsRegels(*oud), MacroRechter(naam));
  if (stappen && !stappen->empty()) {
    // Names are stored in lower case, so GeefKkmaNamen returns a macro in lower case once it has
    // been written here, whatever the user typed.
    inhoud += "<@" + platform::KleineLetters(naam) + "\r\n";
    for (const TKraanMacroStap& s : *stappen) {
      veldlezer::RegelSchrijver w;
      w.Int(s.Tijdsduur);
      w.Int(s.Toets);
      w.Int(s.Stapgrootte);
      inhoud += w.Regel();
    }
  }
  return inhoud;
}

}  // namespace

void LeegKkma() { LijstKkma.clear(); }

// Takes the first section with this name and stops at the next header. As in LeesLokf, a list from
// the caller is added to and only the shared one is emptied.
void LeesKkma(const std::string& Naam, TKkmaLijst* Lijst) {
  if (!Lijst) LeegKkma();
  TKkmaLijst& doel = Lijst ? *Lijst : LijstKkma;
  auto bytes = platform::LeesBestand(platform::ZoekInMap(ZijDatabaseMap(), "kkma.dba"));
  if (!bytes) return;
  bool inSectie = false;
  for (const std::string& regel : veldlezer::SplitsRegels(*bytes)) {
    if (IsSectieKop(regel)) {
      if (inSectie) break;
      inSectie = platform::GelijkZonderCase(regel.substr(2), Naam);
      continue;
    }
    if (!inSectie) continue;
    std::string_view r = regel;
    TKraanMacroStap s;
    // A step without a duration gets 2000, and one without a step size gets 1.
    s.Tijdsduur = LeesInt(veldlezer::VolgendVeld(r), 2000);
    s.Toets = LeesWord(veldlezer::VolgendVeld(r), 0);
    s.Stapgrootte = LeesByte(veldlezer::VolgendVeld(r), 1);
    doel.push_back(s);
  }
}

// Gives the names in file order and as spelled there; a name that occurs twice is listed twice.
void GeefKkmaNamen(std::vector<std::string>& Namen) {
  Namen.clear();
  auto bytes = platform::LeesBestand(platform::ZoekInMap(ZijDatabaseMap(), "kkma.dba"));
  if (!bytes) return;
  for (const std::string& regel : veldlezer::SplitsRegels(*bytes))
    if (IsSectieKop(regel)) Namen.push_back(regel.substr(2));
}

void SchrijfKkma(const std::string& Naam, const TKkmaLijst& Stappen, const std::string& Stam) {
  std::string pad = BestandInMap(Stam, "kkma");
  // An empty macro removes its section, but must not create a file that did not exist.
  if (Stappen.empty() && !platform::BestaatBestand(pad)) return;
  SchrijfOfFaal(pad, NieuweKkma(pad, Naam, &Stappen));
}

void VerwijderKkma(const std::string& Naam, const std::string& Stam) {
  std::string pad = BestandInMap(Stam, "kkma");
  if (!platform::BestaatBestand(pad)) return;
  SchrijfOfFaal(pad, NieuweKkma(pad, Naam, nullptr));
}

// The order matters: KraanTypeMogelijk works with fixed positions, so a new type belongs at the
// end and existing ones must not move.
void GeefKraanTypes(std::vector<std::string>* Lijst) {
  if (!Lijst) return;
  *Lijst = {"Marklin", "Goliath", "Roco (DCC)", "Roco (Motorola)", "Marklin 46715", "Roco 40115"};
}

bool KraanTypeMogelijk(int Index) {
  if (u_varia::IngesteldDigitaalSysteem != 16) return true;
  // Counted from 0, this leaves the third and the sixth name of GeefKraanTypes. The upper end is
  // open, so an index past the list also gives true.
  return Index == 2 || Index >= 5;
}

// ---- Locomotive function states ----

namespace {

platform::TIniFile& LoSt() {
  if (!g_lost)
    g_lost = std::make_unique<platform::TIniFile>(platform::ZoekInMap(ZijDatabaseMap(), "LoSt.dba"));
  return *g_lost;
}

}  // namespace

// A stored value is the letter 'a' followed by one character per function, counted from '@' (64):
// '@' is 0 and 'A' is 1. The locomotive is the section and StuurstandId the key. An absent or
// empty value gives 28 times '@'.
void LeesLoSt(int32_t LokId, int32_t StuurstandId, std::string& Standen) {
  std::string waarde = LoSt().ReadString(std::to_string(LokId), std::to_string(StuurstandId), "a");
  if (waarde.empty()) waarde = "a";
  // The 'a' (97) tells the forms apart, as digits lie below it. "0120" becomes "a@AB@"; a
  // character that is no digit counts as 0.
  if (static_cast<unsigned char>(waarde[0]) <= 96) {
    // Older form: one digit per function.
    std::string nieuw = "a";
    for (char c : waarde) nieuw += static_cast<char>(64 + (c >= '0' && c <= '9' ? c - '0' : 0));
    waarde = nieuw;
  }
  Standen = waarde.substr(1);
  // Callers can count on at least 28 characters; a longer value is not cut off.
  if (Standen.size() < 28) Standen.append(28 - Standen.size(), '@');
}

// The leading 'a' makes LeesLoSt recognise the current form. A failure is only logged here,
// whereas the other side files throw an exception.
void SchrijfLoSt(int32_t LokId, int32_t StuurstandId, const std::string& Standen) {
  if (!LoSt().WriteString(std::to_string(LokId), std::to_string(StuurstandId), "a" + Standen))
    platform::LogRegel("u_varfil.SchrijfLoSt: " + LoSt().Fout());
}

// The whole section goes, and with it the states of this locomotive for every StuurstandId.
void VerwijderLoSt(int32_t LokId) {
  if (!LoSt().EraseSection(std::to_string(LokId)))
    platform::LogRegel("u_varfil.VerwijderLoSt: " + LoSt().Fout());
}

// The next read or write opens the file again, in the database folder that applies at that moment.
void SluitLoSt() { g_lost.reset(); }

}  // namespace u_varfil

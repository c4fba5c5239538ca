// Time codes, planned function switches and the function rules of train
// events.
#include "u_lok_gebeurtenis.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

#include "u_lok_diensten.h"
#include "u_tick.h"
#include "u_systemen.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_willekeur.h"
#include "wisselopdracht.h"
#include "u_lok_hulp.h"

namespace u_lok {

namespace {

using namespace u_systemen;

// One slot for each train event code 131..141; a slot index is the code minus 131, so code 141
// lands in slot 10.
constexpr int kAantalGebeurtenissen = 11;
// The log line of a rule code that has no meaning.
const char* const kOnbekendeCode = "CheckFunctieUitgebreid: aanvullen!";

// A rule code with a delay: its kind and the delay number 1..10. Codes of
// a kind whose delay number would lie above 10 have no meaning.
enum class TSoort { Geen, Aan, Uit, Wissel, AanDanUit, Onbekend };
struct TActie {
  TSoort Soort = TSoort::Geen;
  int Vertraging = 0;   // 0 now, else the delay number
};

// Every range holds ten codes and its base stands for delay number 1, so 0 is left to mean "now".
// Code 143 lies in 140..149 and gives Uit with delay number 143 - 140 + 1 = 4; code 110 lies
// between two ranges and gives Onbekend.
TActie LeesVertraagdeCode(uint8_t Code) {
  struct Bereik {
    int Basis;
    TSoort Soort;
  };
  static constexpr Bereik bereiken[] = {
      {100, TSoort::Aan}, {140, TSoort::Uit}, {180, TSoort::AanDanUit}, {220, TSoort::Wissel}};
  for (const Bereik& b : bereiken)
    if (Code >= b.Basis && Code < b.Basis + 10) return {b.Soort, Code - b.Basis + 1};
  return {TSoort::Onbekend, 0};
}

// Delay number 1 reads FuncTijdStappen[0]. Number 0 and numbers outside the table give 0, so the
// switch is due at once. The step is widened to 64 bits before it is multiplied by 1000.
int64_t VertragingMs(int Nummer) {
  if (Nummer < 1 || Nummer > 10) return 0;
  return int64_t{u_varia::FuncTijdStappen[Nummer - 1]} * 1000;
}

// Changes only the ASCII letters A to Z, whatever the locale; bytes of accented letters stay as
// they are.
std::string Kleine(std::string Tekst) {
  for (char& c : Tekst)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return Tekst;
}

// A key with an empty pointer counts as not found. The result points into Rij.UitFuncties and must
// not be used after that entry is removed.
const TUitFunctie* ZoekRegels(const TLokRij& Rij, const std::string& Sleutel) {
  for (const auto& [sleutel, regels] : Rij.UitFuncties)
    if (sleutel == Sleutel && regels) return regels.get();
  return nullptr;
}

using hulp::Plan;

void SchrijfTestLog(const std::string& Tekst) {
  if (u_varrdn::f_mdi) u_varrdn::f_mdi->SchrijfTestLog(Tekst);
}

// The rules of one locomotive (not its coupled ones); Blok and VanBlok are
// already resolved.
void VoerUitVoorLok(TLokRij& Rij, int Gebeurtenis, u_varrdn::TBlok* Blok, u_varrdn::TBlok* VanBlok) {
  TPlaatsTeksten plaatsen;
  const TUitFunctie regels = VoegFunctieRegelsSamen(Rij, Blok, VanBlok, &plaatsen);

  // The index stays within 0..10 because VoerTreinGebeurtenisUit refuses codes outside 131..141
  // before it calls this function.
  const int e = Gebeurtenis - kEersteGebeurtenis;
  const TUitFunctieGebeurtenis& g = regels.Gebeurtenissen[static_cast<size_t>(e)];

  // Sound by its chance.
  if (!g.Geluid.empty() && u_willekeur::Random(100) < g.GeluidKans && u_varrdn::f_mdi) {
    const std::string tekst = Kleine(u_varia::TreinGebeurtenisTeksten[e]);
    const std::string& plaats = plaatsen[static_cast<size_t>(e)];
    const std::string melding =
        plaats.empty() ? Rij.KorteNaam + " " + tekst : Rij.KorteNaam + " (" + plaats + ") " + tekst;
    u_varrdn::f_mdi->SpeelGeluid(g.Geluid, 0, melding);
  }

  // Light.
  if (g.Licht == 'A') {
    Plan(Rij, '0', 'a', 0, false);
  } else if (g.Licht == 'U') {
    Plan(Rij, '0', 'u', 0, false);
  } else if (g.Licht != ' ') {
    // For the light only the Aan and Uit ranges lead to a switch; other codes pass without a log
    // line. Code 102 is Aan with delay number 3, so it waits FuncTijdStappen[2] times 1000.
    const TActie a = LeesVertraagdeCode(g.Licht);
    if (a.Soort == TSoort::Aan) Plan(Rij, '0', 'a', VertragingMs(a.Vertraging), false);
    if (a.Soort == TSoort::Uit) Plan(Rij, '0', 'u', VertragingMs(a.Vertraging), false);
  }

  // DINAMO kickstart to the first module, else to the block's card.
  if (u_varia::DigitaalSysteem == kDinamo && g.Kickstart >= 1 && g.Kickstart != 255) {
    // With neither a first module nor a block the address stays 0 and no kickstart is sent.
    int adres = Rij.EersteModule ? Rij.EersteModule->Nummer : Blok ? Blok->BlokkaartNummer : 0;
    if (adres >= 1) LokDiensten().DinKickstart(static_cast<uint16_t>(adres), g.Kickstart);
  }

  // Functions.
  for (size_t i = 0; i < g.Letters.size(); ++i) {
    // Letters and Codes run in parallel, and a missing code reads as a space, meaning no rule. The
    // cast to unsigned is needed: where char is signed, codes from 128 up would be negative and
    // miss their ranges.
    const auto code = static_cast<uint8_t>(i < g.Codes.size() ? g.Codes[i] : ' ');
    if (code == ' ') continue;
    const char letter = g.Letters[i];
    TLokFunc* f = ZoekFunctie(&Rij, std::string(1, letter));
    if (!f) continue;
    const bool houden = f->Toggle();
    TActie a;
    switch (code) {
      case 'A': a = {TSoort::Aan, 0}; break;
      case 'U': a = {TSoort::Uit, 0}; break;
      case 'T': a = {TSoort::Wissel, 0}; break;
      default: a = LeesVertraagdeCode(code); break;
    }
    // The plain codes A, U and T leave the delay number at 0, which gives 0 ms here.
    const int64_t ms = VertragingMs(a.Vertraging);
    switch (a.Soort) {
      case TSoort::Aan: Plan(Rij, letter, 'a', ms, houden); break;
      case TSoort::Uit: Plan(Rij, letter, 'u', ms, houden); break;
      // The direction of a toggle is fixed now, from the wanted state at the event, and not when
      // the delayed switch falls due.
      case TSoort::Wissel: Plan(Rij, letter, f->Gewenst() ? 'u' : 'a', ms, houden); break;
      case TSoort::AanDanUit:
        // The on half takes effect immediately through the wanted state; only the off half is
        // planned. Code 182 therefore means on now and off after delay number 3.
        f->Gewenst() = true;
        Plan(Rij, letter, 'u', ms, houden);
        break;
      default: SchrijfTestLog(kOnbekendeCode); break;
    }
  }

  // Accessory command on the switching queue.
  if (g.Decoder && u_varrdn::f_mdi) {
    auto opdracht = std::make_unique<TWisselOpdracht>();
    opdracht->Decoder = g.Decoder;
    opdracht->Nummer = g.Uitgang;
    opdracht->Stand = g.Waarde;
    opdracht->Prioriteit = 3;
    opdracht->Code = 255;
    opdracht->EcosStand = 255;
    u_varrdn::f_mdi->WisselOpdrachten.Voeg(std::move(opdracht));
  }
}

}  // namespace

// Tick 258 (0x0102) becomes the bytes 02 01 followed by six zero bytes. The result can contain
// zero characters, so it must be handled by its length and never as a C string.
std::string CodeerTijd(int64_t Tick) {
  auto c = static_cast<uint64_t>(std::max<int64_t>(Tick, 0));
  std::string code(kTijdCodeLengte, '\0');
  for (size_t i = 0; i < kTijdCodeLengte; ++i) {
    code[i] = static_cast<char>(c & 0xFF);
    c >>= 8;
  }
  return code;
}

std::string MaakTijdCode(int64_t Ms) {
  const int64_t nu = u_tick::GeefTickCount();
  int64_t tick;
  // A sum that does not fit is pinned instead of wrapping: to the largest tick for a positive Ms,
  // to 0 for a negative one. A wrapped tick would make a far-off switch due at once.
  if (__builtin_add_overflow(nu, Ms, &tick)) tick = Ms > 0 ? std::numeric_limits<int64_t>::max() : 0;
  return CodeerTijd(tick);
}

int64_t LeesTijdCode(const std::string& Code) {
  uint64_t c = 0;
  const size_t n = std::min(Code.size(), kTijdCodeLengte);
  // Runs from the last byte to the first, so the first byte ends up lowest: 02 01 gives 0x01, then
  // 0x0102 = 258. Missing high bytes of a short code count as zero, and an empty code gives 0.
  for (size_t i = n; i-- > 0;) c = (c << 8) | static_cast<uint8_t>(Code[i]);
  // A code with the top bit set is limited to the largest tick, as a plain cast would turn it into
  // a negative one.
  return c > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                         : static_cast<int64_t>(c);
}

void PlanFunctieSchakeling(TLokRij& Rij, const std::string& Opdracht, bool Houden) {
  if (Opdracht.size() != kSchakelingLengte) return;
  std::string& rij = Rij.FunctieSchakelingen();
  // Entries are 10 characters long, so their letters stand at 0, 10, 20 and so on. The scan must
  // step by whole entries, because a time code byte can have the same value as a function letter.
  if (!Houden)
    for (size_t p = 0; p + kSchakelingLengte <= rij.size(); p += kSchakelingLengte)
      if (rij[p] == Opdracht[0]) {
        rij.replace(p, kSchakelingLengte, Opdracht);
        return;
      }
  rij += Opdracht;
}

// Each source is folded in by neem, the most specific first. A letter named by an earlier source
// is closed to later ones for all events: if the transition uses a letter at one event only, the
// block's rules for that letter at the other events are dropped too. Sound and accessory are
// decided per event instead.
TUitFunctie VoegFunctieRegelsSamen(const TLokRij& Rij, u_varrdn::TBlok* Blok, u_varrdn::TBlok* VanBlok,
                                   TPlaatsTeksten* Plaatsen) {
  TUitFunctie m;
  auto neem = [&](const std::string& Sleutel, const std::string& Plaats) {
    const TUitFunctie* bron = ZoekRegels(Rij, Sleutel);
    if (!bron) return;
    // The letters of this source are gathered apart and added to m.Letters after its last event.
    // Adding them at once would block the source's own rules for the same letter at its later
    // events.
    std::string nieuw;
    for (int e = 0; e < kAantalGebeurtenissen; ++e) {
      const TUitFunctieGebeurtenis& b = bron->Gebeurtenissen[static_cast<size_t>(e)];
      TUitFunctieGebeurtenis& d = m.Gebeurtenissen[static_cast<size_t>(e)];
      for (size_t i = 0; i < b.Letters.size(); ++i) {
        const char letter = b.Letters[i];
        if (m.Letters.find(letter) != std::string::npos) continue;
        d.Letters += letter;
        d.Codes += i < b.Codes.size() ? b.Codes[i] : ' ';
        if (nieuw.find(letter) == std::string::npos) nieuw += letter;
      }
      if (!d.Decoder && b.Decoder) {
        d.Decoder = b.Decoder;
        d.Uitgang = b.Uitgang;
        d.Waarde = b.Waarde;
        m.AccessoireGenomen = true;
      }
      if (d.Geluid.empty() && !b.Geluid.empty()) {
        d.Geluid = b.Geluid;
        d.GeluidKans = b.GeluidKans;
        m.GeluidGenomen = true;
        if (Plaatsen) (*Plaatsen)[static_cast<size_t>(e)] = Plaats;
      }
    }
    // Light and kickstart come as the whole set of one source.
    if (!m.LichtGenomen && bron->LichtGenomen) {
      // Copies the slots without a light rule as well, so events of two sources are never mixed.
      for (size_t e = 0; e < m.Gebeurtenissen.size(); ++e) m.Gebeurtenissen[e].Licht = bron->Gebeurtenissen[e].Licht;
      m.LichtGenomen = true;
    }
    if (!m.KickstartGenomen && bron->KickstartGenomen) {
      for (size_t e = 0; e < m.Gebeurtenissen.size(); ++e)
        m.Gebeurtenissen[e].Kickstart = bron->Gebeurtenissen[e].Kickstart;
      m.KickstartGenomen = true;
    }
    m.Letters += nieuw;
  };
  // The caller's array may still hold texts of an earlier merge, and neem writes only the events
  // whose sound it takes.
  if (Plaatsen) Plaatsen->fill({});
  // The key is built from the block Ids, for example "3>7" for coming from Id 3 into Id 7, while
  // the text shows the block numbers.
  if (Blok && VanBlok)
    neem(std::to_string(VanBlok->Id) + ">" + std::to_string(Blok->Id),
         "in blok " + std::to_string(Blok->Nummer) + " komend uit blok " + std::to_string(VanBlok->Nummer));
  if (Blok) neem("B" + std::to_string(Blok->Id), "in blok " + std::to_string(Blok->Nummer));
  neem("*", "in iedere blok ");
  return m;
}

void VoerTreinGebeurtenisUit(TLokRij& Rij, int Code, u_varrdn::TBlok* Blok, u_varrdn::TBlok* VanBlok) {
  if (Code < kEersteGebeurtenis || Code > kLaatsteGebeurtenis) return;
  // The blocks are resolved once, from the locomotive that was passed in, so its coupled
  // locomotives follow their rules for the same transition even when their own blocks differ.
  if (!Blok) Blok = Rij.HuidigBlok;
  if (!VanBlok) VanBlok = Rij.VorigBlok;
  VoerUitVoorLok(Rij, Code, Blok, VanBlok);
  // Coupled locomotives go straight to VoerUitVoorLok, so their own Tractie lists are not
  // followed. The leader is skipped in its list, or its rules would run twice.
  if (Rij.TractieRol == 1)
    for (TLokRij* gekoppeld : Rij.Tractie)
      if (gekoppeld && gekoppeld != &Rij) VoerUitVoorLok(*gekoppeld, Code, Blok, VanBlok);
}

}  // namespace u_lok

// The live track diagram against the digital components: every number of an
// element is linked to the accessory decoder that holds it, and whatever does
// not match is reported (at most five reports, then one closing note).
// Also the hand routes, which are read after the diagram is built.
#include <algorithm>
#include <set>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_baov.h"
#include "u_prcfil.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_acti.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_dec.h"

namespace u_f_baov {

namespace {
// Limit for MeldOntbrekendeDecoder alone. The sixth call shows the closing note and later calls
// stay silent, so 40 unmatched numbers give six message boxes. The turntable and network id
// messages are not counted.
constexpr int kMaxMeldingen = 5;
constexpr int kHelpDecoder = 96030;
constexpr int kHelpNetwerk = 96270;

std::string Getal(int n) { return std::to_string(n); }

// The decoder kind's caption, or its number when unknown.
std::string SoortNaam(uint8_t Soort) {
  // The bound guards the table index: 0 to 15 are looked up, and a kind such as 20 comes back as
  // the text "20".
  return Soort < 16 ? u_varia::DecoderSoorten[Soort].Naam : Getal(Soort);
}

// A number to link and the output it drives.
struct TNummer {
  // BijwerkenObjectFunctieDec passes over numbers below 1, so 0 stands for "nothing to link".
  int Nummer = 0;
  int Uitgang = 1;
};
}  // namespace

// The block is not looked at: whichever block is asked about, the answer is the default kind.
// BijwerkenObjectFunctieDec uses it both for the search and for the report, so the two agree.
uint8_t Tf_baov::BlokDecoderSoort(const u_varrdn::TBlok*) const { return u_varia::DefFuncType; }

u_varrdn::TBezetmelder* Tf_baov::ZoekBlokkaart(int Nummer) const {
  return model_ ? model_->ZoekBezetmelder(Nummer, 1) : nullptr;
}

// Returns the first decoder in list order whose kind fits and whose range holds the number, so
// with overlapping ranges the earlier one wins. The kind is put through CorrigeerDecoderSoort
// first, because that is the value compared with the decoder's own kind.
u_varrdn::TWisselDec* Tf_baov::ZoekDecoder(int Nummer, uint8_t Soort, bool Breed) const {
  if (!model_) return nullptr;
  const uint8_t soort = U_basis::CorrigeerDecoderSoort(Soort);
  for (u_varrdn::TWisselDec* d : model_->WisselDecoders) {
    // Breed stretches only the upper bound. With NummerVan 10, NummerTot 12 and NummerMax 20,
    // number 15 is found when Breed is true and not found otherwise.
    const int tot = Breed ? std::max<int>(d->NummerTot, d->NummerMax) : d->NummerTot;
    if (d->Soort == soort && Nummer >= d->NummerVan && Nummer <= tot) return d;
  }
  return nullptr;
}

void Tf_baov::MeldOntbrekendeDecoder(uint8_t Soort, bool IsBlok, const std::string& Element) {
  // Counted before the limits are tested, so the closing note appears at exactly one value of the
  // counter. BijwerkenObjectFunctieDec sets the counter back to 0 at the start of a run.
  ++aantalMeldingen_;
  if (aantalMeldingen_ > kMaxMeldingen + 1) return;
  if (aantalMeldingen_ == kMaxMeldingen + 1) {
    platform::Bericht("Niet alle fouten zijn getoond! Los eerst de genoemde fouten op en kijk dan verder.",
                      platform::BerichtSoort::Fout, platform::mbOK);
    return;
  }
  const std::string naam = SoortNaam(Soort);
  const std::string code = Soort < 16 ? u_varia::DecoderSoorten[Soort].Code : std::string();
  // Splits the two causes: an offered kind means that no decoder covers the number, a kind that is
  // not offered means that the element or block itself has the wrong kind.
  const bool aangeboden =
      std::find(aangebodenSoorten_.begin(), aangebodenSoorten_.end(), code) != aangebodenSoorten_.end();
  std::string tekst;
  if (aangeboden) {
    switch (Soort) {
      // Each text ends just before the number, because Element is pasted on directly and brings
      // its own tail, for example "12/13 (=wissel)!".
      case 0: case 1: case 3: case 6: case 15:
        tekst = "Er is geen digitaal onderdeel (" + naam + ") gedefinieerd voor nummer: ";
        break;
      case 2: case 11: case 12: case 13: case 14:
        tekst = "In onderhouden digitale onderdelen zijn onvoldoende wisseldecoders (" + naam + ") aangegeven.\n"
                "Het gaat om nummer: ";
        break;
      case 4:
        tekst = "Er is geen IO-kaart (=HCCM) gedefinieerd voor nummer: ";
        break;
      case 5:
        tekst = "Er is geen Latch-kaart (=HCCM) gedefinieerd voor nummer: ";
        break;
      case 7: case 9:
        tekst = "Er is geen schakelaar (RM) (=DINAMO) gedefinieerd voor nummer: ";
        break;
      case 8:
        tekst = "Er is geen digitale output (OM)(=DINAMO) gedefinieerd voor nummer: ";
        break;
      case 10:
        tekst = "Er is geen OM32 Serial gedefinieerd voor nummer: ";
        break;
      default:
        tekst = "Tf_baov.BijwerkenObjectFunctieDec: aanvullen! nummer: ";
        break;
    }
  } else {
    tekst = std::string("In onderhouden ") + (IsBlok ? "blokken" : "onderhouden baanontwerp") +
            " is een ongeldig digitaal onderdeel (" + naam + ") gedefnieerd bij nummer: ";
  }
  platform::Bericht(tekst + Element, platform::BerichtSoort::Fout, platform::mbOK, kHelpDecoder);
}

// The order of the steps matters. The offered kinds must be known before the first report, and the
// blocks must have their decoder before step 5 looks for the switch on it.
void Tf_baov::BijwerkenObjectFunctieDec() {
  // 1. The kinds the command station offers.
  aangebodenSoorten_.clear();
  U_basis::AlleFunctieDecPerDigsys(false, nullptr, &aangebodenSoorten_, false);
  aantalMeldingen_ = 0;
  // netwerkIds holds every id met so far, dubbeleIds each repeated id once. Ids 7, 9, 7, 7 leave
  // just 7 in dubbeleIds.
  std::set<int> netwerkIds;
  std::vector<int> dubbeleIds;

  // 2. and 3. Every element's numbers.
  for (Wissels::TWisselPre* e : elementen_) {
    // A null entry gives a null cast, so elements that were blanked in the list are passed over
    // along with those that have no decoder kind.
    auto* b = dynamic_cast<Wissels::TWisselBasis*>(e);
    if (!b) continue;
    std::vector<TNummer> nummers;
    // Stays as it is for an element of none of the types below. Its number list is then empty too,
    // so this text reaches no report.
    std::string element = "????";
    bool breed = false;
    if (auto* w = dynamic_cast<Wissels::TWissel*>(e)) {
      nummers.push_back({w->WisselNummer, 1});
      element = Getal(w->WisselNummer);
      // A three-way turnout has a second drive: its number is linked as output 2 and shown behind
      // the first, as in "12/13".
      if (w->NummerDrieweg != 0) {
        nummers.push_back({w->NummerDrieweg, 2});
        element += "/" + Getal(w->NummerDrieweg);
      }
      element += " (=wissel)!";
      // insert tells through its second value whether the id was new. The search after it keeps a
      // third turnout with the same id from listing that id again.
      if (w->NetwerkId != 0 && !netwerkIds.insert(w->NetwerkId).second &&
          std::find(dubbeleIds.begin(), dubbeleIds.end(), w->NetwerkId) == dubbeleIds.end())
        dubbeleIds.push_back(w->NetwerkId);
    } else if (auto* d = dynamic_cast<Wissels::TDraaischijf*>(e)) {
      // Only this turntable type is searched up to NummerMax as well; the other elements must lie
      // within NummerTot.
      breed = d->DraaischijfType == Wissels::dtMarklin;
      const int nr = d->GetWisselNummer();
      nummers.push_back({nr, 1});
      // An explicit second number replaces the text list; the list is read only when that number
      // is 0.
      if (d->Nummer2 != 0) {
        nummers.push_back({d->Nummer2, 2});
      } else {
        int uitgang = 2;
        for (std::string deel : platform::Splits(d->NummersTekst, '|')) {
          // The last character of a part is not a part of the number and is cut off before
          // parsing: "21a|22b" links 21 as output 2 and 22 as output 3.
          if (!deel.empty()) deel.pop_back();
          try {
            // Outputs stop at 5, so a fifth and later number share that output. Braces evaluate
            // from left to right: when stoi throws, uitgang has not been raised and the next part
            // takes the same output.
            if (!deel.empty()) nummers.push_back({std::stoi(deel), std::min(uitgang++, 5)});
          } catch (const std::exception&) {
            // Not a number: nothing to link.
          }
        }
      }
      element = Getal(nr) + " (=draaischijf)!";
    } else if (auto* s = dynamic_cast<Wissels::TSchakelaar*>(e)) {
      nummers.push_back({s->SchakelNr, 1});
      element = Getal(s->SchakelNr) + " (=schakelaar)!";
    } else if (auto* s = dynamic_cast<Wissels::TSein*>(e)) {
      // Output 1 opens the text even when it is 0, whereas the loop links only outputs that have a
      // number. A signal with just output 2 on 14 is reported as "0/14 (=sein)!".
      element = Getal(s->GeefUitgangNummer(1));
      for (uint8_t u = 1; u <= 5; ++u) {
        const int n = s->GeefUitgangNummer(u);
        if (n == 0) continue;
        nummers.push_back({n, u});
        if (u > 1) element += "/" + Getal(n);
      }
      element += " (=sein)!";
    } else if (auto* o = dynamic_cast<Wissels::TOntkoppel*>(e)) {
      nummers.push_back({o->OntkoppelNummer, 1});
      element = Getal(o->OntkoppelNummer) + " (=ontkoppelrail)!";
    }
    // Each number is judged by itself: a signal with three unmatched numbers uses up three reports
    // with the same text.
    for (const TNummer& n : nummers) {
      if (n.Nummer < 1) continue;
      if (u_varrdn::TWisselDec* dec = ZoekDecoder(n.Nummer, b->FunctieDecoderSoort, breed))
        b->ZetDecoder(n.Uitgang, dec);
      else
        MeldOntbrekendeDecoder(b->FunctieDecoderSoort, false, element);
    }
  }
  if (model_)
    for (u_varrdn::TBlok* blok : model_->Blokken) {
      if (blok->KortLangUitgang < 1) continue;
      const uint8_t soort = BlokDecoderSoort(blok);
      // A miss stores null, and step 5 relies on that to pass the block over.
      blok->KortLangDecoder = ZoekDecoder(blok->KortLangUitgang, soort, false);
      if (!blok->KortLangDecoder)
        MeldOntbrekendeDecoder(soort, true, Getal(blok->KortLangUitgang) + " (=bloknummer " + Getal(blok->Nummer) + ")!");
    }

  // 4. The occupancy points of the turntables.
  for (Wissels::TWisselPre* e : elementen_) {
    auto* d = dynamic_cast<Wissels::TDraaischijf*>(e);
    if (!d || !model_) continue;
    if (!d->ActiefBezetmeldpunt.empty()) {
      // 0 means there is nothing to look up. Text that can't be converted becomes -1, which still
      // goes through the lookup and so ends in the report unless a point has that number.
      int nr = 0;
      try {
        nr = u_prcfil::BezetNaarNummer(d->ActiefBezetmeldpunt);
      } catch (const std::exception&) {
        nr = -1;
      }
      if (nr != 0) {
        if (u_varrdn::TBezet* punt = model_->BezetVanNummer(nr))
          punt->VoegItemToe(d, false);
        else
          platform::Bericht("Draaischijf " + Getal(d->GetWisselNummer()) + " is gekoppeld aan een bezetmeldpunt " +
                                d->ActiefBezetmeldpunt + ". Deze bezetmelder komt niet voor in onderhouden " +
                                "digitale onderdelen!",
                            platform::BerichtSoort::Fout, platform::mbOK);
      }
    }
    // For this type each track needs an occupancy point of its own, besides the one of the
    // turntable handled above.
    if (d->DraaischijfType == Wissels::dtRoco && d->GetWisselNummer() != 0) {
      int spoor = 0;
      for (Wissels::TItem* item : d->GeefSporen()) {
        // Raised before the lookup, so linked tracks count too and the message names the track's
        // place in the list, starting at 1.
        ++spoor;
        int nr = 0;
        try {
          nr = item->Bezetmeldpunt.empty() ? 0 : u_prcfil::BezetNaarNummer(item->Bezetmeldpunt);
        } catch (const std::exception&) {
          nr = -1;
        }
        u_varrdn::TBezet* punt = nr != 0 ? model_->BezetVanNummer(nr) : nullptr;
        if (punt) {
          // The track keeps its own point, while the turntable as a whole is added to that point,
          // once for each linked track.
          item->BezetObject = punt;
          punt->VoegItemToe(d, false);
          continue;
        }
        const std::string reden =
            nr != 0 ? "gekoppeld aan bezetmeldpunt " + item->Bezetmeldpunt + ". " +
                          "Deze bezetmelder is niet gedefinieerd in onderhouden digitale onderdelen."
                    : std::string("niet gekoppeld aan een bezetmeldpunt.");
        platform::Bericht("Van draaischijf " + Getal(d->GetWisselNummer()) + " is pootnummer " + Getal(spoor) + " " +
                              reden + "\n\nHierdoor zal deze draaischijf niet goed functioneren!",
                          platform::BerichtSoort::Fout, platform::mbOK);
      }
    }
  }

  // 5. Blocks with a block-card decoder and their switch.
  if (model_)
    for (u_varrdn::TBlok* blok : model_->Blokken)
      if (blok->KortLangDecoder)
        if (Wissels::TSchakelaar* s = ZoekSchakelaarOpDecoder(blok->KortLangUitgang, blok->KortLangDecoder))
          blok->ZetKortLangSchakelaar(s);

  // 6. Switches driven by special actions.
  KoppelActieSchakelaars();

  // 7. Network ids given to more than one turnout.
  if (!dubbeleIds.empty()) {
    std::string lijst;
    // Joins with commas and no leading one: ids 7 and 12 give "7,12".
    for (int id : dubbeleIds) lijst += (lijst.empty() ? "" : ",") + Getal(id);
    platform::Bericht("Er is een fout in het toekennen van netwerkid's aan wissel.Hieronder een lijst van "
                      "netwerkid's die dubbel voorkomen:\n" + lijst,
                      platform::BerichtSoort::Fout, platform::mbOK, kHelpNetwerk);
  }
}

// Gives an action from either list the first switch in element order that fits. An action with a
// negative kind is skipped, and one without a fitting switch keeps the value it had.
void Tf_baov::KoppelActieSchakelaars() {
  if (!model_) return;
  for (const std::vector<u_varrdn::TActiObject*>* lijst : {&model_->Acties, &model_->TijdActies})
    for (u_varrdn::TActiObject* actie : *lijst) {
      if (!actie || actie->DecoderSoort < 0) continue;
      for (Wissels::TWisselPre* e : elementen_) {
        auto* s = dynamic_cast<Wissels::TSchakelaar*>(e);
        // Number and kind must both fit, since the same number can occur under different decoder
        // kinds.
        if (s && s->SchakelNr == actie->AdresNummer && s->FunctieDecoderSoort == actie->DecoderSoort) {
          actie->Schakelaar = s;
          break;
        }
      }
    }
}

// ---------------------------------------------------------------------------
// Hand routes

namespace {
// The signal of a signal control by its number (its first output), as the
// main window's signal lookup in its signal mode; none in a model-car database.
Wissels::TSein* ZoekSeinOpNummer(u_varrdn::TMdiModel& model, int Nummer) {
  if (u_varia::IsWdqDatabase) return nullptr;
  // The model's own lookup goes first; the controls are searched by the signal's first output only
  // when it finds nothing.
  if (Wissels::TSein* s = model.ZoekSeinBesturing(Nummer, 0)) return s;
  for (u_varrdn::TSeinBesturing* b : model.SeinBesturingen)
    if (b->Sein && b->Sein->GeefUitgangNummer(1) == Nummer) return b->Sein;
  return nullptr;
}

// "S<signal>,<point>,S<signal>,<point>..." into the signal list of a side.
std::unique_ptr<std::vector<THandWisselStr::TSeinRegel>> LeesSeinLijst(u_varrdn::TMdiModel* model,
                                                                      const std::string& Tekst) {
  // Null means that the side has no list. Text without a usable pair gives an empty list instead.
  if (Tekst.empty() || !model) return nullptr;
  auto lijst = std::make_unique<std::vector<THandWisselStr::TSeinRegel>>();
  const std::vector<std::string> d = platform::Splits(Tekst, ',');
  // Steps by pairs and ignores a loose last part. "S12,5,S14,8" gives signal 12 with point "5" and
  // signal 14 with point "8"; an unusable signal drops its own pair and the rest is still read.
  for (size_t i = 0; i + 1 < d.size(); i += 2) {
    const std::string sein = platform::Trim(d[i]);
    if (sein.size() < 2 || (sein[0] != 'S' && sein[0] != 's')) continue;
    try {
      if (Wissels::TSein* s = ZoekSeinOpNummer(*model, std::stoi(sein.substr(1))))
        lijst->push_back({platform::Trim(d[i + 1]), s});
    } catch (const std::exception&) {
      // Not a number: no signal.
    }
  }
  return lijst;
}
}  // namespace

// One record carries one element of a route. The first record of a route also creates it with its
// signals, directions and block cards; from later records of that route only the element is taken.
void Tf_baov::LeesHandStraatRegel(const u_varfilbaan::TFileWstr& r) {
  // The sign is dropped and the numbers sorted: -7 and -3 give laag 3 and hoog 7. PuntA therefore
  // has the lower number, on which the AB and BA fields and ZoekVrijeHandStraat depend.
  const int p1 = std::abs(r.VanBlokID), p2 = std::abs(r.NaarBlokID);
  const int laag = std::min(p1, p2), hoog = std::max(p1, p2);
  // Only the low byte is the variant: StraatNr 258 gives variant 2.
  const int variant = r.StraatNr & 0xFF;
  THandWisselStr* straat = ZoekHandStraat(laag, hoog, variant);
  if (!straat) {
    auto* a = static_cast<THandPuntExtra*>(ZoekHandPunt(laag));
    auto* b = static_cast<THandPuntExtra*>(ZoekHandPunt(hoog));
    // A route whose end points do not both exist is dropped with its elements.
    if (!a || !b) return;
    auto nieuw = std::make_unique<THandWisselStr>();
    nieuw->PuntA = a;
    nieuw->PuntB = b;
    nieuw->Variant = static_cast<uint8_t>(variant);
    nieuw->SeinenAB = LeesSeinLijst(model_, r.VanafKnipper);
    nieuw->SeinenBA = LeesSeinLijst(model_, r.VanafNietKnipper);
    nieuw->RichtingAB = r.KnipperToegestaan;
    nieuw->RichtingBA = r.NietKnipperToegestaan;
    nieuw->LokRichtingAB = r.RichtingKnipper;
    nieuw->LokRichtingBA = r.RichtingNietKnipper;
    if (u_varia::BlokSysteem && !r.Blokkaarten.empty()) {
      nieuw->Blokkaarten = std::make_unique<std::vector<THandWisselStr::TBlokkaart>>();
      // The bar parts the two groups: "12,13|14" puts cards 12 and 13 in the first group and 14 in
      // the second. Further groups are ignored.
      const std::vector<std::string> groepen = platform::Splits(r.Blokkaarten, '|');
      for (size_t g = 0; g < groepen.size() && g < 2; ++g)
        for (const std::string& deel : platform::Splits(groepen[g], ',')) {
          try {
            const std::string t = platform::Trim(deel);
            if (t.empty()) continue;
            if (u_varrdn::TBezetmelder* m = ZoekBlokkaart(std::stoi(t))) nieuw->Blokkaarten->push_back({m, g == 1});
          } catch (const std::exception&) {
            // Not a number: no card.
          }
        }
    }
    // Taken before the move below empties nieuw. The route itself stays at the same address, so
    // the pointer remains good for adding the element.
    straat = nieuw.get();
    // Keeps HandStraten rising by variant over all point pairs. ZoekVrijeHandStraat takes the
    // first route that fits, so a lower variant is preferred.
    auto plek = std::find_if(HandStraten.begin(), HandStraten.end(),
                             [variant](const auto& s) { return s->Variant >= variant; });
    HandStraten.insert(plek, std::move(nieuw));
  }
  // Without an element id the record stands for a line of the route.
  if (r.WisselID < 1) {
    if (u_bnvar::TLijnen* l = ZoekLijnen(r.LijnNr)) straat->Lijnen.push_back(l);
    return;
  }
  auto item = std::make_unique<THandWissel>();
  item->Stand = r.Stand;
  item->KruisingSpoor = static_cast<uint8_t>(r.BezetSpoor);
  // The id is tried as turnout, then switch, then turntable, and the first hit fills one pointer;
  // hence the empty bodies. If nothing is found the item is discarded.
  if ((item->Wissel = ZoekWisselOpId(r.WisselID))) {
  } else if ((item->Schakelaar = ZoekSchakelaar(r.WisselID))) {
  } else if ((item->Draaischijf = ZoekDraaischijf(r.WisselID))) {
    // The track is the remainder by 50: Stand 53 becomes track 3, which ZetHandStraat later hands
    // to KiesSpoor.
    item->Stand = static_cast<uint16_t>(r.Stand % 50);
  } else {
    return;
  }
  straat->Wissels.push_back(std::move(item));
}

// Must run after the routes have been read: a record whose route or block can't be found is passed
// over.
void Tf_baov::LeesHandStraatBlokken() {
  OpenBaanVanAf();
  while (u_varfilbaan::LeesHwis()) {
    const u_varfilbaan::TFileHwis& r = *u_varfilbaan::RecHwis;
    const int laag = std::min(r.VanHblk, r.NaarHblk), hoog = std::max(r.VanHblk, r.NaarHblk);
    THandWisselStr* straat = ZoekHandStraat(laag, hoog, r.StraatNr & 0xFF);
    u_varrdn::TBlok* blok = model_ ? model_->ZoekBlok(r.BlokID) : nullptr;
    if (straat && blok) straat->Blokken.push_back(blok);
  }
}

}  // namespace u_f_baov

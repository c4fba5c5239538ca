// Making, filling and freeing the run record of a locomotive.
#include "u_lok_rij.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "mappen.h"
#include "u_lok_blok.h"
#include "u_lok_centrale.h"
#include "u_lok_diensten.h"
#include "u_lok_functies.h"
#include "u_lok_zoekroute.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "veldlezer.h"

namespace u_lok {

namespace {

// Effective command-station kinds (u_varia::DigitaalSysteem).
constexpr uint8_t kHccm = 3, kLenz = 4, kIntellibox = 6, kDinamo = 7, kEcos = 10, kLocoNet = 13,
                  kMassoth = 15;

constexpr char kFunctieScheiding = '\xFF';
constexpr char kItemScheiding = '\x1B';

// ---- The run records that logical actions watch, by ACLO id ----

std::map<int32_t, std::vector<TLokRij*>>& Bewaking() {
  // The lists do not own the records. A record must be taken out before it is freed, which
  // VernietigLokRij does.
  static std::map<int32_t, std::vector<TLokRij*>> lijsten;
  return lijsten;
}

// Condition kinds of a logical action that watch locomotives.
bool BewaaktLokken(uint8_t soort) {
  return (soort >= 1 && soort <= 9) || soort == 16 || soort == 33 || soort == 34 || soort == 42 ||
         soort == 43;
}

// Called at the end of each successful fill, so the same record comes by repeatedly. The search
// before push_back keeps it from being listed twice.
void VoegToeAanBewaking(TLokRij* Rij) {
  if (!u_varfil::LijstAclo) return;
  const std::string id = std::to_string(Rij->LokId);
  for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i) {
    const u_varfil::TFileAclo* aclo = u_varfil::LijstAclo->Records(i);
    if (!BewaaktLokken(aclo->actie) || U_basis::ZoekItem(aclo->locomotief, id) == 0) continue;
    auto& lijst = Bewaking()[aclo->id];
    if (std::find(lijst.begin(), lijst.end(), Rij) == lijst.end()) lijst.push_back(Rij);
  }
}

void VerwijderUitBewaking(const TLokRij* Rij) {
  auto& lijsten = Bewaking();
  for (auto it = lijsten.begin(); it != lijsten.end();) {
    std::erase(it->second, Rij);
    // erase hands back the next valid iterator, and a list that has become empty disappears with
    // its key.
    it = it->second.empty() ? lijsten.erase(it) : std::next(it);
  }
}

// ---- Small text helpers ----

std::string TrimRechts(const std::string& s) {
  // Strips spaces and control codes, 32 and below, from the end only. The cast to unsigned keeps
  // bytes from 128 up from counting as negative and being stripped too.
  size_t eind = s.size();
  while (eind > 0 && static_cast<unsigned char>(s[eind - 1]) <= 32) --eind;
  return s.substr(0, eind);
}

bool LigtTussen(unsigned char c, unsigned char van, unsigned char tot) { return c >= van && c <= tot; }

// Function keys "A" to the backslash and "a" to "|" are the numbered
// functions 1 to 28 of their decoder; 0 for any other key.
int FunctieNummer(unsigned char c) {
  // "A" gives 1 and the backslash 28, and likewise "a" gives 1 and "|" 28. Digits give 0, so
  // LeesFunctieString does not hold them against the maximum number of functions.
  if (LigtTussen(c, 'A', '\\')) return c - 'A' + 1;
  if (LigtTussen(c, 'a', '|')) return c - 'a' + 1;
  return 0;
}

// ---- The decoder-address check ----

std::string AdresAlinea(const std::string& naam, uint16_t adres1, uint16_t adres2) {
  std::string t = "Locomotief \"" + naam + "\" gebruikt adres" + (adres2 != 0 ? "sen" : "") + ": " +
                  std::to_string(adres1);
  if (adres2 != 0) t += " en " + std::to_string(adres2);
  return t;
}

// Zero means that there is no second address. The number in the record counts only while
// decnrextra is on.
uint16_t TweedeAdres(const u_varfil::TFileLoko& Loko) { return Loko.decnrextra ? Loko.DecoderNrExtra : 0; }

// Switches the locomotive off in its record and writes the record back (the
// writer reports its own failure).
void ZetNietActief(u_varfil::TFileLoko* Loko) {
  // The record in memory changes first, so the locomotive counts as inactive even when writing
  // fails.
  Loko->actief = false;
  u_varfil::SchrijfLoko(Loko);
}

// ---- Filling, step by step ----

void KopieerTellers(TLokRij& Rij, const u_varfil::TFileLoko& Loko) {
  // Taken only while the run record holds no value yet, so a refill keeps
  // the values counted during the run.
  auto neem = [](double& rij, double lok) {
    // Exactly -1.0 marks a counter without a value, so the comparison needs no tolerance. A record
    // value of 12.5 replaces -1.0 once, and at the next refill the counter is no longer -1.0 and
    // is kept.
    if (rij == -1.0 && lok > rij) {
      rij = lok;
      return true;
    }
    return false;
  };
  // The starting point moves only together with a newly taken value, so a refill does not reset
  // the distance covered since the start.
  if (neem(Rij.Kilometers, Loko.Kilometers)) Rij.KilometersStart = Rij.Kilometers;
  neem(Rij.Teller2, Loko.GeredenTijd);
  neem(Rij.Teller3, Loko.ServiceAfstand);
  neem(Rij.Teller4, Loko.ServiceTijd);
  // A count already running is kept. A larger number is held at 32767, the most an int16_t can
  // store.
  if (Rij.LokTeller == 0 && Loko.ExtraGetal > 0)
    Rij.LokTeller = static_cast<int16_t>(std::min<int>(Loko.ExtraGetal, INT16_MAX));
  for (double* t : {&Rij.Kilometers, &Rij.Teller0, &Rij.Teller3, &Rij.Teller4})
    if (*t < 0) *t = 0;
}

void LaadPlaatje(TLokRij& Rij, const u_varfil::TFileLoko& Loko) {
  // Only the file shown is looked up: the record keeps the name as stored,
  // so a relative name goes on following the database folder.
  const std::string pad = U_basis::ZoekPlaatjeBestand(Loko.picture);
  // The same path keeps the image already loaded, so a file replaced under the same name is not
  // read again. An empty path goes on to the branch that clears the image.
  if (!pad.empty() && pad == Rij.PlaatjePad) return;
  QImage beeld;
  // When loading fails the path is cleared as well, so the next refill tries the file again
  // instead of leaving at the test above.
  if (!pad.empty() && beeld.load(QFile::decodeName(QByteArray::fromStdString(pad)))) {
    Rij.Plaatje = std::move(beeld);
    Rij.PlaatjePad = pad;
  } else {
    Rij.Plaatje = QImage();
    Rij.PlaatjePad.clear();
  }
}

void ZetNamen(TLokRij& Rij, const u_varfil::TFileLoko& Loko) {
  Rij.KorteNaam = platform::Trim(Loko.kortoms);
  Rij.KorteNaamR = TrimRechts(Loko.kortoms);
  // A record without a short description is shown by its name, so that log
  // lines and messages do not read "(20) ".
  const std::string naam = Rij.KorteNaam.empty() ? platform::Trim(Loko.naam) : Rij.KorteNaam;
  // In a block system without an address the name stands alone. Otherwise address 20 with name
  // "Goods" gives "(20) Goods", and without any name just "(20)".
  if (u_varia::BlokSysteem && Rij.DecoderAdres == 0)
    Rij.NaamAdres = naam;
  else
    Rij.NaamAdres = "(" + std::to_string(Rij.DecoderAdres) + ")" + (naam.empty() ? "" : " " + naam);
  Rij.Naam = Loko.naam;
}

void ZetLichtEnTrein(TLokRij& Rij, const u_varfil::TFileLoko& Loko) {
  Rij.Elektrisch = Loko.elektrisch;
  Rij.TreinStel = Loko.treinstel;
  Rij.LichtAansturen = Loko.lichtaansturen;
  Rij.LichtFunctie = Loko.telex;
  bool geenLicht = !Rij.LichtAansturen && !Rij.LichtFunctie;
  // Mode 3 matches neither direction in ZetLicht, so the output cannot come on under it.
  if (geenLicht) Rij.LichtModus = 3;
  // Only the first fill takes the length from the record, limited to 999. A refill leaves the
  // length the run record has by then.
  if (Rij.EersteInit) Rij.TreinLengte = std::min<uint16_t>(Loko.TreinLengte, 999);
  // Assigned anew rather than extended, because LeesFunctieString later appends its letters to
  // these strings. Running this after the functions are read would throw those letters away, and
  // without it each refill would add them again.
  for (auto& letters : Rij.LichtLetters) letters = Rij.LichtFunctie ? "0" : "";
  if (Rij.TreinStel) Rij.TrekDuw = false;
  if (geenLicht) LokDiensten().ZetLicht(Rij, false);
  LokDiensten().BepaalLichtModus(Rij);
}

void ZetCentraleSoort(TLokRij& Rij, const u_varfil::TFileLoko& Loko) {
  // Everything that depends on the command station is reset first, so a refill under another kind
  // of station keeps nothing of the previous one.
  Rij.Protocol.clear();
  Rij.LenzVlag = false;
  Rij.ControleerStap = false;
  Rij.EcosId = 0;
  Rij.EcosId2 = 0;
  Rij.CentraleMoment = u_tick::kNietGewapend;
  Rij.CentraleGetal = 0;
  Rij.CentraleVlag = false;
  Rij.Protocol = Loko.stapid;
  const uint8_t soort = u_varia::DigitaalSysteem;
  if (soort == kDinamo && u_varia::DinVersie >= 30 && !Rij.Protocol.empty()) Rij.ProtocolGewijzigd = true;
  switch (soort) {
    case kLenz:
      Rij.LenzVlag = true;
      Rij.Zenden = true;
      break;
    case kIntellibox:
    case kMassoth:
      Rij.ControleerStap = true;
      break;
    case kEcos:
      Rij.EcosId = Loko.ecosid;
      Rij.EcosId2 = Loko.EcosIdExtra;
      break;
    case kLocoNet:
      Rij.ControleerStap = u_varia::LnControleStap;
      break;
    default:
      break;
  }
}

void ZetSnelheden(TLokRij& Rij, const u_varfil::TFileLoko& Loko) {
  Rij.SnelheidsModus = Loko.ijksnelheid ? 1 : 2;
  // A step table is used in mode 1, or for a DINAMO locomotive with protocol "DA" whatever the
  // mode.
  bool tabel = Rij.SnelheidsModus == 1 || (u_varia::DigitaalSysteem == kDinamo && Rij.Protocol == "DA");
  // Steps count from 1 and the record's table from 0, so Snelheid[1] takes snelheid[0].
  // Snelheid[0] is not touched here. Without a table the steps become 0, and larger speeds are
  // held at 32767.
  for (size_t stap = 1; stap < Rij.Snelheid.size(); ++stap)
    Rij.Snelheid[stap] =
        tabel ? static_cast<int16_t>(std::min<int>(Loko.snelheid[stap - 1], INT16_MAX)) : int16_t{0};
}

}  // namespace

void LeesFuncties(TLokRij& Rij, const u_varfil::TFileLoko& Loko) {
  TLokFuncties oud;
  // The old functions move to a local map, so their states are at hand after the new text has been
  // read. Functions that do not return are freed with that map at the end.
  WisFuncties(Rij, &oud);
  // In a block system the text is read only for DINAMO with protocol "DD". For the rest the
  // function list stays empty.
  if (!u_varia::BlokSysteem || (u_varia::DigitaalSysteem == kDinamo && Rij.Protocol == "DD"))
    LeesFunctieString(Rij, Loko.func);
  // A function that stays keeps its state over the refill.
  for (auto& [sleutel, functie] : Rij.Functies) {
    auto it = oud.find(sleutel);
    if (it == oud.end()) continue;
    functie->Aan = it->second->Aan;
    // Takes the old Aan rather than the old AanGemeld, so the two are equal after a refill.
    functie->AanGemeld = it->second->Aan;
    functie->RichtingKeuze = it->second->RichtingKeuze;
  }
  LokDiensten().BepaalFunctieStanden(Rij);
}

namespace {

void ZetStappen(TLokRij& Rij, const u_varfil::TFileLoko& Loko) {
  // Outside mode 1 the top steps come straight from the record. In mode 1 they are looked up from
  // the maximum speeds, which is why the speed table must have been filled by ZetSnelheden first.
  if (Rij.SnelheidsModus != 1) {
    BerekenStapTijden(Rij, &Loko);
    Rij.MaxStap = Rij.StapMax;
    Rij.MaxStapAc = Rij.StapMaxAc;
  } else {
    LokDiensten().ControleerSnelheden(Rij);
    Rij.MaxStap = LokDiensten().BepaalStapBijSnelheid(Rij, Loko.maxsnelvo, true);
    Rij.MaxStapAc = LokDiensten().BepaalStapBijSnelheid(Rij, Loko.maxsnelac, true);
  }
}

void NeemTreintypeOver(TLokRij& Rij, const u_varfil::TFileLoko& Loko) {
  // Judged before TreintypeLok is overwritten. Going from type 3 to 5 sorts the locomotives again,
  // while a first fill from a value below 1 does not.
  bool gewijzigd = Rij.TreintypeLok >= 1 && Rij.TreintypeLok != Loko.TypeID;
  LokDiensten().ZetTreintype(Rij, Loko.TypeID);
  Rij.TreintypeLok = Loko.TypeID;
  if (gewijzigd && u_varrdn::f_mdi) u_varrdn::f_mdi->SorteerLokken(&Rij);
  // Compares the top steps of the traction, so ZetStappen must have set MaxStap and MaxStapAc
  // before this.
  if (Rij.TractieRol != 0) HarmoniseerTractieStappen(Rij);
}

void ZetRoutes(TLokRij& Rij, const u_varfil::TFileLoko& Loko) {
  Rij.Dienstregelingen.clear();
  for (const std::string& item : veldlezer::SplitsItems(Loko.Dienstregeling, ','))
    if (std::string id = platform::Trim(item); !id.empty()) Rij.Dienstregelingen.push_back(id);

  // Rebuilt from nothing at each fill. Items that are not a number, routes not found in LijstDvhe
  // and routes reserved for other locomotives are passed over without a message.
  Rij.VasteRoutes.clear();
  const std::string lokId = std::to_string(Rij.LokId);
  for (const std::string& item : veldlezer::SplitsItems(Loko.TreinRouteVst, ',')) {
    auto id = veldlezer::AlsGetal(item);
    if (!id) continue;
    u_varfil::TFileDvhe* route = u_varfil::ZoekRecord(*id, u_varfil::LijstDvhe);
    if (!route) continue;
    if (!route->vooralle && U_basis::ZoekItem(route->alleenvoor, lokId) == 0) continue;
    Rij.VasteRoutes.push_back({std::to_string(*id), route});
  }
}

void VulLichtLetters(TLokRij& Rij) {
  auto& [ac, normaal] = Rij.LichtLetters;
  // Both tests are made before either string changes. Afterwards both hold a '0' or neither does:
  // "0F" and "F" become "0F" and "F0".
  bool inAc = ac.find('0') != std::string::npos;
  bool inNormaal = normaal.find('0') != std::string::npos;
  if (inAc && !inNormaal) normaal += '0';
  if (inNormaal && !inAc) ac += '0';
}

std::string FoutBijActiveren(const u_varfil::TFileLoko& Loko, const std::string& reden) {
  return "Locomotief \"" + Loko.naam + "\" (tabel LOKO, id " + std::to_string(Loko.id) +
         ") is niet geactiveerd: " + reden;
}

}  // namespace

// ---------------------------------------------------------------------------

TLokRij::TLokRij()
    : WisDetectie(u_varia::DigitaalSysteem == kHccm || u_varia::WisDetAll) {
  StopParameters = std::make_unique<TTreinBlokType>();
}

TLokRij::~TLokRij() = default;

// The caller becomes the owner and ends the record with VernietigLokRij. When construction or
// ZetAutomatisch throws, the half-made record is freed and null comes back.
TLokRij* MaakLokRij() {
  try {
    auto rij = std::make_unique<TLokRij>();
    LokDiensten().ZetAutomatisch(*rij, false, 0, true);
    return rij.release();
  } catch (...) {
    return nullptr;
  }
}

// Serves both the first fill and a refill. The address checks come before the first assignment, so
// a refusal leaves the run record as it was.
bool LokRijInitData(TLokRij* Rij, u_varfil::TFileLoko* Loko, const std::vector<TLokRij*>* Lijst) {
  if (!Rij || !Loko || !Loko->actief) return false;
  if (!ControleerDecoderAdres(Rij, Loko, Loko->decodernr, Lijst)) return false;
  if (uint16_t tweede = TweedeAdres(*Loko); tweede != 0 && !ControleerDecoderAdres(Rij, Loko, tweede, Lijst))
    return false;

  // Must be determined before LengteLoc is overwritten below. The leader is marked only once the
  // fill is complete.
  bool leiderWijzigen = Rij->TractieRol == 2 && Rij->Leider && Rij->LengteLoc != Loko->loclengte;

  Rij->DecoderAdres = Loko->decodernr;
  Rij->DecoderAdres2 = TweedeAdres(*Loko);
  Rij->LokId = Loko->id;
  Rij->StartStap = Loko->startsnlhd;
  Rij->LeerRemmen = Loko->leerremmen;
  Rij->LengteLoc = Loko->loclengte;
  // The values the run record carries unchanged for the control step.
  Rij->LokWaarde2 = Loko->lengteopschijf;
  Rij->LokData1 = Loko->richtdraai;
  Rij->LokData2 = Loko->vlengte;
  Rij->LokData3 = Loko->andersom;
  Rij->LokWaarde = Loko->vertragingdec;

  KopieerTellers(*Rij, *Loko);
  LaadPlaatje(*Rij, *Loko);
  ZetNamen(*Rij, *Loko);
  ZetLichtEnTrein(*Rij, *Loko);

  Rij->StapMin = Loko->minsnlhdvo;
  Rij->StapGem = Loko->gemsnlhdvo;
  Rij->StapMax = Loko->maxsnlhdvo;
  Rij->StapMinAc = Loko->minsnlhdac;
  Rij->StapGemAc = Loko->gemsnlhdac;
  Rij->StapMaxAc = Loko->maxsnlhdac;

  // The order matters from here on. Protocol is needed by the speeds and the functions,
  // SnelheidsModus and the speed table by the steps, and the top steps by the traction update in
  // NeemTreintypeOver.
  ZetCentraleSoort(*Rij, *Loko);
  ZetSnelheden(*Rij, *Loko);
  LeesFuncties(*Rij, *Loko);
  LeesFunctieRegels(*Rij);
  ZetStappen(*Rij, *Loko);
  NeemTreintypeOver(*Rij, *Loko);
  ZetRoutes(*Rij, *Loko);
  // Comes after LeesFuncties, because reading the functions can still add letters to both strings.
  VulLichtLetters(*Rij);

  // The time is widened to 64 bits before it is multiplied by 1000, so the product cannot overflow
  // an int.
  if (Rij->LichtGemeld && Rij->LichtFunctie)
    LokDiensten().PlanFunctieSchakeling(
        *Rij, "0u" + LokDiensten().MaakTijdCode(int64_t{u_varia::TelExTime} * 1000), false);

  Rij->Wijzig = true;
  Rij->Wijzig2 = true;
  LokDiensten().BouwBeperkingen(*Rij);
  LokDiensten().VolgRichtingFuncties(*Rij);
  if (u_varrdn::f_mdi) u_varrdn::f_mdi->VerversLokOverzicht(Rij);
  if (leiderWijzigen) Rij->Leider->Wijzig = true;

  VoegToeAanBewaking(Rij);
  // Cleared only after all steps have succeeded. Until then ZetLichtEnTrein has to see a first
  // fill, or the train length would not be taken over.
  Rij->EersteInit = false;
  return true;
}

bool ControleerDecoderAdres(TLokRij* Rij, u_varfil::TFileLoko* Loko, uint16_t Adres,
                            const std::vector<TLokRij*>* Lijst) {
  if (!Loko) return false;
  // Without a list the running locomotives of the model are used. MaakLokRijen passes its own
  // list, because it adds the new records to the model only after the last one is built.
  if (!Lijst && u_varrdn::f_mdi) Lijst = &u_varrdn::f_mdi->LokRijen;
  if (Lijst) {
    for (const TLokRij* ander : *Lijst) {
      // A running record with the same LokId is the same locomotive, so a refill does not clash
      // with itself.
      if (!ander || ander == Rij || ander->LokId == Loko->id) continue;
      // Another locomotive with addresses 5 and 12 clashes on either of them. A second address of
      // 0 means none and is not compared.
      if (ander->DecoderAdres != Adres && (ander->DecoderAdres2 == 0 || ander->DecoderAdres2 != Adres))
        continue;
      platform::Bericht(
          "Een decoderadres wordt gebruikt bij meerdere locomotieven. Deze mogen niet tegelijkertijd "
          "actief zijn. Hieronder staan de twee locomotieven die van hetzelfde adres gebruik maken:"
          "\n\n" + AdresAlinea(ander->Naam, ander->DecoderAdres, ander->DecoderAdres2) + "\n\n" +
              AdresAlinea(Loko->naam, Loko->decodernr, TweedeAdres(*Loko)) +
              "\n\n\nDe onderste locomotief is niet geactiveerd. Tevens is de indicatie \"actief\" "
              "uitgezet!",
          platform::BerichtSoort::Fout, platform::mbOK);
      ZetNietActief(Loko);
      return false;
    }
  }
  // Only under the uniqueness rule are the addresses in LijstStuu compared as well.
  if (u_varia::AdresUniek && u_varfil::LijstStuu) {
    for (int i = 0; i < u_varfil::LijstStuu->Count(); ++i) {
      const u_varfil::TFileStuu* stuur = u_varfil::LijstStuu->Records(i);
      if (stuur->adres != Adres) continue;
      if (u_varia::AdresControle) {
        // The first build after the check was asked for: a shared address
        // switches the uniqueness rule off instead of refusing locomotives.
        u_varia::AdresUniek = false;
        return false;
      }
      platform::Bericht("Locomotief '" + Loko->naam + "' gebruikt decoderadres " + std::to_string(Adres) +
                            ". Dit adres wordt ook bij stuurstand '" + stuur->omschrijving +
                            "' gebruikt.\nHet is niet toegestaan om een locomotief en stuurstandrijtuig "
                            "op hetzelfde adres aan te spreken. De locomotief zal niet worden "
                            "geactiveerd. Tevens is de indicatie \"actief\" uitgezet!",
                        platform::BerichtSoort::Fout, platform::mbOK);
      ZetNietActief(Loko);
      return false;
    }
  }
  return true;
}

// With Bewaar the functions change owner by a swap and are not copied, and what Bewaar held before
// is freed. The lengths and letter strings must go back to zero here, since LeesFunctieString only
// adds to them.
void WisFuncties(TLokRij& Rij, TLokFuncties* Bewaar) {
  if (Bewaar) {
    Bewaar->clear();
    Bewaar->swap(Rij.Functies);
  }
  Rij.Functies.clear();
  Rij.FunctieTekstLengte = 0;
  Rij.FunctieTekstLengte2 = 0;
  Rij.FunctiesBit4.clear();
  Rij.FunctiesBit7.clear();
}

// Each entry holds up to eight fields: key, Soort, Tijd, Symbool, flags, Omschrijving, Blok and a
// second set of flags. DecoderAdres2 must already be set, as the text lengths depend on it.
void LeesFunctieString(TLokRij& Rij, const std::string& Func) {
  const int aantal = CentraleDiensten().GetMaxLocFuncties("");
  for (const std::string& regel : veldlezer::SplitsItems(Func, kFunctieScheiding)) {
    std::vector<std::string> items = platform::Splits(regel, kItemScheiding);
    // Fields count from 1, and one beyond the end reads as empty. A short entry is therefore
    // accepted, and getal fills in its default for what is absent.
    auto item = [&items](size_t n) { return n <= items.size() ? items[n - 1] : std::string(); };
    auto getal = [&item](size_t n, int32_t standaard) { return veldlezer::AlsGetal(item(n)).value_or(standaard); };

    const std::string sleutel = item(1);
    if (sleutel.empty()) continue;
    const auto letter = static_cast<unsigned char>(sleutel[0]);
    // With a maximum of 4, "E" is number 5 and is dropped. Keys outside the two letter ranges are
    // number 0 and pass.
    if (FunctieNummer(letter) > aantal) continue;
    // A key that is already there keeps its first entry.
    if (Rij.Functies.count(sleutel)) continue;

    auto f = std::make_unique<TLokFunc>();
    // Only the first character is kept as the letter, while the map uses the whole key.
    f->Letter = static_cast<char>(letter);
    f->Omschrijving = item(6);
    f->Tijd = getal(3, 0);
    f->Soort = static_cast<uint8_t>(getal(2, 0));
    f->Blok = getal(7, -1);
    f->Symbool = item(4).empty() ? ' ' : item(4)[0];
    switch (f->Soort) {
      case 4: f->Omschrijving += " (aan tijdens rijden)"; break;
      case 5: f->Omschrijving += " (aan tijdens stilstand)"; break;
      case 6: f->Omschrijving += " (uitgebreide aansturing)"; break;
      default: break;
    }
    const int32_t vlaggen = getal(5, 0);
    f->Bit1 = vlaggen & 0x02;
    f->Bit5 = vlaggen & 0x20;
    f->Bit7 = vlaggen & 0x80;
    f->Bit6 = vlaggen & 0x40;
    f->Bit0 = vlaggen & 0x01;
    // Bits 2 and 3 together choose the strings: flags 4 give 1 and add the letter to both, 8 gives
    // 2 and adds it to the normal one, 12 gives 3 and adds it to the Ac one.
    switch ((vlaggen >> 2) & 3) {
      case 1: Rij.LichtLetters[0] += f->Letter; Rij.LichtLetters[1] += f->Letter; break;
      case 2: Rij.LichtLetters[1] += f->Letter; break;
      case 3: Rij.LichtLetters[0] += f->Letter; break;
      default: break;
    }
    if (vlaggen & 0x10) Rij.FunctiesBit4 += f->Letter;
    // The minus sign sets this letter apart from one added by flag 0x10. A function F with both
    // flags leaves "F-F" in the string.
    if (getal(8, 0) & 0x01) {
      Rij.FunctiesBit4 += '-';
      Rij.FunctiesBit4 += f->Letter;
    }
    if (vlaggen & 0x80) Rij.FunctiesBit7 += f->Letter;

    const bool eersteDecoder = LigtTussen(letter, 'A', '\\');
    // Keys "A" and "4" without a second address bring both lengths to 4. With a second address "4"
    // counts only in FunctieTekstLengte2, which gives 2 and 4.
    if (eersteDecoder || LigtTussen(letter, '4', '7')) {
      Rij.FunctieTekstLengte2 = static_cast<uint8_t>(Rij.FunctieTekstLengte2 + 2);
      if (Rij.DecoderAdres2 == 0 || eersteDecoder)
        Rij.FunctieTekstLengte = static_cast<uint8_t>(Rij.FunctieTekstLengte + 2);
    }
    Rij.Functies.emplace(sleutel, std::move(f));
  }
}

void BerekenStapTijden(TLokRij& Rij, const u_varfil::TFileLoko* Loko) {
  // With null the times already in the run record are used, so the step times can be recalculated
  // without the locomotive's own record.
  if (Loko) {
    Rij.Optrektijd = Loko->masoptrek;
    Rij.Stoptijd = Loko->masstop;
  }
  // Seconds for the whole range become milliseconds per step: 5 seconds over 28 steps is 178.57,
  // rounded to 179.
  auto perStap = [](double seconden, int n) { return static_cast<int32_t>(std::nearbyint(seconden / n * 1000)); };
  // d: 0 the direction Ac, 1 the normal direction.
  for (int d = 0; d < 2; ++d) {
    // The lowest moving step counts as a step too: from 3 to 28 there are 28 - 3 + 1 = 26. With
    // StartStap 0 it is simply 28. Zero or fewer is caught below, before perStap would divide by
    // it.
    int n = (d == 0 ? Rij.StapMaxAc : Rij.StapMax) - Rij.StartStap + (Rij.StartStap != 0 ? 1 : 0);
    auto& t = Rij.StapTijden;
    const size_t r = static_cast<size_t>(d);
    // No steps to travel (or a lowest moving step above the top step): no times.
    if (n <= 0) {
      for (auto& soort : t) soort[r] = 0;
      continue;
    }
    // Rows 0 and 3 follow the locomotive's own times. Rows 1 and 2 take the general settings, and
    // a negative setting falls back to row 0 or row 3, which is why those two are filled first.
    t[0][r] = perStap(Rij.Optrektijd, n);
    t[3][r] = perStap(Rij.Stoptijd, n);
    t[1][r] = u_varia::MasOptStap < 0 ? t[0][r] : perStap(u_varia::MasOptStap, n);
    t[2][r] = u_varia::MasAfrStap < 0 ? t[3][r] : perStap(u_varia::MasAfrStap, n);
  }
}

void HarmoniseerTractieStappen(TLokRij& Rij) {
  if (Rij.TractieRol == 0) return;
  TLokRij* leider = &Rij;
  // The result is stored in the leader, also when the call is made for a coupled locomotive.
  // Without a leader, or with itself as leader, nothing is changed.
  if (Rij.TractieRol == 2) {
    leider = Rij.Leider;
    if (!leider || leider == &Rij) return;
  }
  auto eigenMax = [](const TLokRij& r, int d) { return d == 0 ? r.MaxStapAc : r.MaxStap; };
  auto snelheid = [](const TLokRij& r, int stap) { return GeefStapSnelheid(&r, stap); };
  for (int d = 0; d < 2; ++d) {
    uint8_t max = eigenMax(*leider, d);
    for (const TLokRij* lok : leider->Tractie) {
      if (!lok || lok == leider) continue;
      // A locomotive facing the other way travels in its opposite direction, so its other top step
      // is the one that limits the leader.
      int stap = lok->Vooruit == leider->Vooruit ? eigenMax(*lok, d) : eigenMax(*lok, 1 - d);
      int top = snelheid(*lok, stap);
      // If the leader's top step gives 120 and a coupled locomotive reaches 90, the leader's step
      // for 90 becomes the maximum. Later ones are compared with that lowered step, so the slowest
      // decides, whatever the order.
      if (top < snelheid(*leider, max)) max = LokDiensten().BepaalStapBijSnelheid(*leider, top, true);
    }
    (d == 0 ? leider->TractieMaxStapAc : leider->TractieMaxStap) = max;
  }
}

void VernietigLokRij(TLokRij* Rij) {
  if (!Rij) return;
  // Freed whatever the services below do.
  std::unique_ptr<TLokRij> weg(Rij);
  // The watch lists hold bare pointers, so the record leaves them while it still exists.
  VerwijderUitBewaking(Rij);
  Rij->UitFuncties.clear();
  Rij->Functies.clear();
  LokDiensten().OntkoppelHandregelaar(*Rij);
  BlokDiensten().BezetmeldersVergeetLok(*Rij);
  BlokDiensten().BlokkenVergeetLok(*Rij);
  // A route search for it still on the stack frees it when it returns.
  if (HoudLokRijVastVoorZoeken(Rij)) weg.release();
}

const std::vector<TLokRij*>& GeefBewaakteLokken(int32_t AcloId) {
  // An action without a list gets this shared empty one, so callers can loop over the result
  // without a test. A returned list can be erased or replaced by the functions above and below, so
  // the reference should not be kept across such a call.
  static const std::vector<TLokRij*> geen;
  auto& lijsten = Bewaking();
  auto it = lijsten.find(AcloId);
  return it == lijsten.end() ? geen : it->second;
}

void ZetBewaakteLokken(const u_varfil::TFileAclo& Actie, const std::vector<TLokRij*>& Lokken) {
  auto& lijsten = Bewaking();
  // The old list goes first, so an action whose kind no longer watches locomotives ends up without
  // one. Null pointers and duplicates in Lokken are dropped, and an empty result makes no entry.
  lijsten.erase(Actie.id);
  if (!BewaaktLokken(Actie.actie)) return;
  std::vector<TLokRij*> lijst;
  for (TLokRij* r : Lokken)
    if (r && std::find(lijst.begin(), lijst.end(), r) == lijst.end()) lijst.push_back(r);
  if (!lijst.empty()) lijsten.emplace(Actie.id, std::move(lijst));
}

// Builds a run record for each active locomotive, adds the successful ones to the model in order
// of Voorrang and returns their number. A locomotive that fails is reported or refused on its own,
// and the loop goes on with the next.
int MaakLokRijen(u_varrdn::TMdiModel& Mdi) {
  // Remembered in a local, because the flag itself is cleared before the results are saved.
  // AdresUniek starts as true, and the value the address checks leave in it is what is written to
  // the settings.
  const bool controle = u_varia::AdresControle;
  if (controle) u_varia::AdresUniek = true;

  // The records are taken first: a refusal writes its record back.
  std::vector<u_varfil::TFileLoko*> lokken;
  if (u_varfil::LijstLoko)
    for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i) lokken.push_back(u_varfil::LijstLoko->Records(i));

  std::vector<TLokRij*> gebouwd;
  std::vector<std::pair<uint16_t, TLokRij*>> opVoorrang;
  for (u_varfil::TFileLoko* loko : lokken) {
    if (!loko->actief) continue;
    TLokRij* rij = MaakLokRij();
    if (!rij) {
      Mdi.ToonMelding(FoutBijActiveren(*loko, "de gegevens konden niet worden aangemaakt"));
      continue;
    }
    bool gelukt = false;
    try {
      // Compared only with the records built so far in this call, so of two locomotives sharing an
      // address the earlier one in the list stays active.
      gelukt = LokRijInitData(rij, loko, &gebouwd);
    } catch (const std::exception& e) {
      Mdi.ToonMelding(FoutBijActiveren(*loko, e.what()));
    } catch (...) {
      Mdi.ToonMelding(FoutBijActiveren(*loko, "onbekende fout"));
    }
    if (!gelukt) {
      // Also frees a record that was only partly filled when an exception broke off the fill.
      VernietigLokRij(rij);
      continue;
    }
    // The limit is written into the record itself, so 1000 and above sort as 999 below.
    if (loko->Voorrang >= 1000) loko->Voorrang = 999;
    gebouwd.push_back(rij);
    opVoorrang.emplace_back(loko->Voorrang, rij);
  }

  // The lowest value comes first, and the stable sort keeps the record order among equals: 5, 1, 5
  // becomes 1, first 5, second 5.
  std::stable_sort(opVoorrang.begin(), opVoorrang.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [voorrang, rij] : opVoorrang) Mdi.LokRijen.push_back(rij);

  if (controle) {
    // Switched off before the settings are written, so a failed write does not repeat the check
    // within this run.
    u_varia::AdresControle = false;
    if (u_varia::IniFile) {
      platform::TIniFile& ini = *u_varia::IniFile;
      if (!ini.WriteBool("Instellingen", "adresuniek", u_varia::AdresUniek) ||
          !ini.WriteBool("Instellingen", "adrescontrole", false))
        Mdi.ToonMelding("De instellingen van de adrescontrole konden niet worden opgeslagen in " +
                        ini.FileName() + ":\n" + ini.Fout());
    }
  }
  return static_cast<int>(opVoorrang.size());
}

void VrijgevenLokRijen(u_varrdn::TMdiModel& Mdi) {
  // The model goes after the records: a running route search stops touching it.
  BreekRouteZoekenAf();
  std::vector<TLokRij*> lijst;
  // The model's list is emptied before the first record is freed, so nothing called during the
  // freeing can reach a deleted record through Mdi.LokRijen.
  lijst.swap(Mdi.LokRijen);
  for (TLokRij* rij : lijst) VernietigLokRij(rij);
}

}  // namespace u_lok

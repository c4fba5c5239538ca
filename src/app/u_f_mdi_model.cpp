// Services around the model: the window's drive windows and start phase and
// the default records of a new database; the run work's checks at the start
// of communication, sending the stored states of the track elements and the
// start of blinking; the loco hooks' decoder check and stop of every loco.
#include <QAction>
#include <algorithm>

#include "Draaischijf.h"
#include "Sein.h"
#include "U_basis.h"
#include "Wissels.h"
#include "inifile.h"
#include "u_centralelink.h"
#include "u_f_mdi.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_mdi_lokhaken.h"
#include "u_f_mdi_runwerk.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_f_mdi_hulp.h"
#include "u_f_mdi_rijwindow.h"
#include "u_lok_positie.h"
#include "u_lok_rij.h"
#include "u_lok_stappen.h"

namespace u_f_mdi {

namespace {
using hulp::Nu;
}  // namespace

// ---- Drive windows ----

void Tf_mdi::SluitAndereRijwindows(u_lok::TLokRij* Lok) {
  int metLok = 0;
  for (TRijwindow* r : Rijwindows)
    if (r->Lok && ++metLok >= 2) break;
  if (metLok < 2) return;
  for (size_t i = Rijwindows.size(); i-- > 0;) {
    TRijwindow* r = Rijwindows[i];
    if (!r->Lok || r->Lok == Lok || r->IsGeminimaliseerd()) continue;
    Rijwindows.erase(Rijwindows.begin() + static_cast<std::ptrdiff_t>(i));
    if (ActiefRijwindow == r) ActiefRijwindow = nullptr;
    r->close();
    r->deleteLater();
  }
}

// ---- Start phase ----

bool Tf_mdi::IsOpstartFase() const {
  // The clock never runs back: once the cycle's own time has passed the
  // moment, so has the clock, and the engine's many questions per cycle need
  // not read it.
  if (u_varia::TickNu >= WisselsVrijMoment) return WisselsVrijMaken;
  return Nu() < WisselsVrijMoment ? true : WisselsVrijMaken;
}

// ---- Checks at the start of communication ----

void Tf_mdi::TLokHaken::ControleerLokDecoders() {
  const bool intellibox = u_varia::DigitaalSysteem == 6;
  if (intellibox) mdi_.ToonVoortgang("Check locomotiefdecoders", static_cast<int>(mdi_.LokRijen.size()));
  for (u_lok::TLokRij* rij : mdi_.LokRijen) {
    ControleerAantalStappen(rij);
    if (!u_centralelink::TCentraleLink::IsPoortIngesteld()) U_basis::Wacht(25, true);
  }
  if (intellibox) mdi_.VerbergVoortgang();
}

void Tf_mdi::TRunWerk::ControleerCentraleWissels() {
  TCentraleHaken& haken = mdi_.CentraleHaken();
  std::string lijst;
  auto voegToe = [&lijst](const std::string& tekst) {
    if (!lijst.empty()) lijst += ", ";
    lijst += tekst;
  };
  for (::Wissels::TWissel* w : mdi_.Wissels) {
    if (w->FunctieDecoderSoort != 11 || w->WisselNummer == 0) continue;
    w->InCentraleGedefinieerd = haken.EcosMarkeerWissel(w->WisselNummer, 0);
    const bool meer = w->HeeftMeerDanTweeStanden();
    if (w->InCentraleGedefinieerd && (w->FoutAangesloten || (meer && w->FoutAangesloten2)))
      voegToe(std::to_string(w->WisselNummer) + (meer ? "/" + std::to_string(w->NummerDrieweg) : std::string()));
  }
  for (::Wissels::TOntkoppel* o : mdi_.Ontkoppelrails)
    if (o->FunctieDecoderSoort == 11 && o->OntkoppelNummer != 0)
      o->InCentraleGedefinieerd = haken.EcosMarkeerWissel(o->OntkoppelNummer, o->RechtOfAfbuigend);
  if (const auto* elementen = BaanoverzichtElementen())
    for (::Wissels::TWisselPre* p : *elementen) {
      auto* s = dynamic_cast<::Wissels::TSchakelaar*>(p);
      if (!s || s->FunctieDecoderSoort != 11 || s->SchakelNr == 0) continue;
      s->InCentraleGedefinieerd = haken.EcosMarkeerWissel(s->SchakelNr, 1);
      if (s->InCentraleGedefinieerd && s->FoutAangesloten) voegToe(std::to_string(s->SchakelNr));
    }
  haken.EcosOpruimenWissels();
  if (!lijst.empty())
    mdi_.VoegMeldingToe(
        "Bij dit digitaal systeem kunnen wissels ook in de centrale worden gedefinieerd. In dit geval worden de "
        "wissels vanuit de centrale worden aangestuurd en zullen daar dus juist werken. Dit houdt in dat de optie "
        "\"fout aangesloten\" in Zorvalen bij onderstaande wissels niet zal werken:\n" +
        lijst);
}

// ---- Default data of a new database ----

void Tf_mdi::MaakStandaardSeinen() {
  using u_varfil::TFileSeBe;
  using u_varfil::TFileSein;
  if (!u_varfil::LijstSebe || !u_varfil::LijstSein) return;
  // Only a database without signals gets them: a second call must not add
  // a second set.
  if (u_varfil::LijstSein->Count() != 0) return;
  const bool wdq = u_varia::IsWdqDatabase;
  // Kind 6 is the traffic-light system; outside model-car databases the
  // aspects are Dutch ones without picture or text.
  const uint8_t stelsel = wdq ? 6 : 0;
  auto seinbeeld = [&](const char* Oms, uint8_t Betekenis, const char* Plaatje, const char* Verklaring) -> int32_t {
    TFileSeBe* r = u_varfil::LeesSebe("");
    if (!r) return -1;
    r->oms = Oms;
    r->betekenis = Betekenis;
    r->typestelsel = stelsel;
    if (wdq) {
      r->defpict = Plaatje;
      r->verklaring = Verklaring;
    }
    u_varfil::SchrijfSebe(r, u_prcfil::GeefSeinStandNaam(r));
    return r->id;
  };
  const int32_t rood = seinbeeld("Rood", 0, "C2BRO", "Passeren niet toegestaan");
  const int32_t groen = seinbeeld("Groen", 2, "C2BGR", "Passeren toegestaan");
  const int32_t geel = seinbeeld(wdq ? "Oranje" : "Geel", 1, "C3BGE", "Indien mogelijk: remmen!");
  int32_t knipper = -1, roodOranje = -1;
  if (wdq) {
    knipper = seinbeeld("Oranje knipper", 4, "C3BGE0K", "Passeren toegestaan; lichten buiten werking");
    roodOranje = seinbeeld("Rood/Oranje", 3, "C3BRG", "Let op: bijna groen");
  }

  // A signal whose positions 0, 1, ... show the given aspects with their
  // pictures; the unused positions keep the record's default picture.
  // Beperkt: the aspect the preceding signal shows while this one stands at
  // position 0 (-1 none).
  struct TStand {
    int32_t Seinbeeld;
    const char* Plaatje;
  };
  auto sein = [&](const char* Oms, std::initializer_list<TStand> Standen, int32_t Beperkt) {
    TFileSein* r = u_varfil::LeesSein("");
    if (!r) return;
    r->oms = Oms;
    r->seinstelsel = stelsel;
    size_t i = 0;
    for (const TStand& s : Standen) {
      r->seinbeeld[i] = s.Seinbeeld;
      r->plaatje[i] = s.Plaatje;
      ++i;
    }
    r->vorig[0] = Beperkt;
    u_varfil::SchrijfSein(r);
  };
  if (wdq) {
    sein("Verkeerslicht (2 lichten)", {{rood, "C2BRO0"}, {groen, "C2BGR0"}}, -1);
    sein("Verkeerslicht (3 lichten)",
         {{rood, "C3BRO0"}, {groen, "C3BGR0"}, {geel, "C3BGE0"}, {knipper, "C3BGE0K"}, {roodOranje, "C3BRG0"}}, -1);
  } else {
    sein("Standaard 2 standen sein", {{rood, "N2BRO0"}, {groen, "N2BGR0"}}, geel);
    sein("Standaard 3 standen sein", {{rood, "N3BRO0"}, {groen, "N3BGR0"}, {geel, "N3BGE0"}}, -1);
  }

  if (platform::TIniFile* ini = u_varia::IniFile.get()) {
    ini->WriteInteger("Seinen", "rood", rood);
    ini->WriteInteger("Seinen", "groen", groen);
    ini->WriteInteger("Seinen", "geel", geel);
    if (wdq) ini->WriteInteger("Seinen", "geelknipper", knipper);
  }
}

void Tf_mdi::AanvullenBttt() {
  using u_varfil::LijstBttt;
  using u_varfil::LijstBtyp;
  using u_varfil::LijstType;
  if (!LijstBtyp || !LijstType || !LijstBttt) return;
  StatusPaneel[6] = "Moment geduld a.u.b. Het programma wordt gestart!";
  // Every block type counts as in use: the block-type record keeps no mark
  // of its own for it.
  for (int b = 0; b < LijstBtyp->Count(); ++b) {
    const int32_t bloktype = LijstBtyp->Records(b)->id;
    for (int t = 0; t < LijstType->Count(); ++t) {
      const std::string sleutel = std::to_string(bloktype) + "|" + std::to_string(LijstType->Records(t)->id);
      if (u_varfil::ZoekSleutel(sleutel, LijstBttt)) continue;
      u_varfil::TFileBttt* r = u_varfil::LeesBttt(sleutel);
      if (!r) continue;
      // The speeds of a new pair are not set: the block type's and train
      // type's own speeds apply.
      r->maxsnelheid = 0;
      r->gemsnelheid = 0;
      r->minsnelheid = 0;
      u_varfil::SchrijfBttt(r);
    }
  }
  StatusPaneel[6].clear();
}

// ---- Sending the stored states of the track elements ----

void Tf_mdi::InitWisselsEnSeinen(uint8_t Modus) { RunWerk().InitWisselsEnSeinen(Modus); }

void Tf_mdi::TRunWerk::InitWisselsEnSeinen(uint8_t Modus) {
  const auto* elementen = BaanoverzichtElementen();
  if (!elementen) return;
  Tf_mdi& m = mdi_;
  const bool naNoodstop = (Modus & 2) != 0;
  const bool volledig = Modus == 1 || m.StandHersteld ||
                        (Modus == 0 && ((u_varia::InitSw == 0 && m.InitNaOpbouw) ||
                                        (u_varia::InitSw == 1 && m.InitNaLaden) || u_varia::InitSw == 3));
  for (::Wissels::TWisselPre* p : *elementen) {
    auto* e = dynamic_cast<::Wissels::TWisselBasis*>(p);
    if (!e || dynamic_cast<::Wissels::TDraaischijf*>(e) || dynamic_cast<::Wissels::TOntkoppel*>(e)) continue;
    auto* schakelaar = dynamic_cast<::Wissels::TSchakelaar*>(e);
    auto* wissel = dynamic_cast<::Wissels::TWissel*>(e);
    auto* sein = dynamic_cast<::Wissels::TSein*>(e);
    if (schakelaar && schakelaar->LogActie > 0) schakelaar->MeldLogischeActie();
    const bool zenden =
        (!naNoodstop && (e->FunctieDecoderSoort == 10 || e->AltijdInitialiseren)) ||
        ((wissel || schakelaar) && (volledig || (naNoodstop && (u_varia::InitWisOpn || m.StandenGewijzigd)))) ||
        (sein && (volledig || (naNoodstop && (u_varia::InitSeinOpn || m.StandenGewijzigd))));
    if (!zenden) continue;
    if (wissel && wissel->HeeftBezetUitzonderingen() &&
        std::none_of(wissel->BezetParen->begin(), wissel->BezetParen->end(), [wissel](const ::Wissels::TBezetPaar& paar) {
          return paar.Eerste == wissel && paar.DecoderSoort == wissel->FunctieDecoderSoort;
        }))
      continue;
    if (!naNoodstop && (wissel || schakelaar) && (u_varia::WisHeenWeer || e->HeenEnWeer))
      e->InitStand();
    else if (e->Getbezet() || (Modus & 1))
      e->StuurStandOpnieuw();
    else if (sein && naNoodstop && u_varia::SeinLater)
      sein->ZetAlleUitgangenTeZenden();
    else if (wissel && u_varia::WisselLater)
      wissel->InitZenden = true;
    else
      e->StuurStandOpnieuw();
  }
  m.StandHersteld = false;
}

void Tf_mdi::TRunWerk::StartKnipperenIndienNodig() {
  if (u_varia::KnipperenActief) return;
  for (u_varrdn::TBlok* b : mdi_.Blokken)
    if (BlokKnippert(b)) {
      u_varia::KnipperenActief = true;
      if (u_varia::DefTijd > 0) mdi_.ZetDefaultTabTijd();
      return;
    }
}

void Tf_mdi::StopAlleLokRijen(bool Afsluiten) { LokHaken().StopAlleLokRijen(Afsluiten); }

void Tf_mdi::TLokHaken::StopAlleLokRijen(bool Afsluiten) {
  for (u_lok::TLokRij* rij : mdi_.LokRijen) {
    if (IsAutomatisch(rij)) {
      StopLok(rij, Afsluiten ? 13 : 7);
      VrijgevenObjecten(rij);
      if (!u_varia::NulNood && !u_varia::InitLocOpn) ZetNieuwRijcommando(rij);
      WisHandEnTestRijden(rij);
    } else if (!Afsluiten && !StaatStil(rij)) {
      WisHandEnTestRijden(rij);
      ZetNieuwRijcommando(rij);
      ZetHandStap(rij, 0);
    }
  }
  if (!Afsluiten) ZetAantalRijdend(0);
}

}  // namespace u_f_mdi

// Locking the run controls, the driving modes, and what the emergency stop's
// steps (u_noodstop) reach of the window.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "Draaischijf.h"
#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_centralelink.h"
#include "u_f_childini.h"
#include "u_f_mdi.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_mdi_lokhaken.h"
#include "u_f_mdi_noodstop.h"
#include "u_f_mdi_runwerk.h"
#include "u_parallel.h"
#include "u_f_nstp.h"
#include "u_parallel.h"
#include "u_rijmodus.h"
#include "u_lok.h"
#include "u_lok_rij.h"
#include "u_meldingen.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varnet.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_blok.h"
#include "u_f_mdi_hulp.h"
#include "u_f_mdi_cyclusvenster.h"
#include "u_vensterfabriek.h"

namespace u_f_mdi {

namespace {

using hulp::Nu;
using hulp::DS;

}  // namespace

// The opener is looked up by name; when none is registered the call does nothing.
void Tf_mdi::ExtraVenstersBeginstand() {
  // The crane windows live above this unit; their opener puts every open one back.
  if (auto o = u_vensterfabriek::ZoekOpener("extr_beginstand")) o(*this);
}

// ---- Run controls and driving modes ----

void Tf_mdi::ZetBedieningGeblokkeerd(bool Geblokkeerd) {
  // A repeated call with the same value must stop here, because the last step below puts the
  // driving mode back to mr_nietrijden and would otherwise end a run without any change in the
  // lock.
  if (Geblokkeerd == BedieningGeblokkeerd) return;
  BedieningGeblokkeerd = Geblokkeerd;
  const bool vrij = !Geblokkeerd;
  ma_centrale->setEnabled(vrij);
  m_netwerk->setEnabled(vrij);
  mr_soortrijden->setEnabled(vrij);
  for (QAction* item : {mr_nietrijden, mr_opstelblokken, mr_automatisch}) item->setEnabled(vrij);
  // Releasing the lock is not enough for this item: with DS() at 5, or while CommGereed is false,
  // it stays disabled.
  mr_bestemming->setEnabled(vrij && DS() != 5 && CommGereed);
  tbb_centraleAan->setEnabled(vrij);
  tbb_centraleUit->setEnabled(vrij);
  // The emergency stop follows the checked state of ma_centrale and not the lock, so it can still
  // be used while the other controls are blocked.
  ZetNoodstopKnop(ma_centrale->isChecked());
  if (tim_test) tim_test->setInterval(Geblokkeerd ? 25 : u_varia::TestTijd);
  // Locking and unlocking both end in mr_nietrijden. Going through SoortRijdenClick also informs
  // the server and the model clock when this changes the mode.
  SoortRijdenClick(mr_nietrijden);
}

// Sets the driving items from the link state alone. With CommGereed true and DS() at 5, for
// example, mr_soortrijden is enabled while the modes under it and the emergency stop are not.
void Tf_mdi::ZetRijdenMenu() {
  const bool aan = DS() != 5 && CommGereed;
  mr_bestemming->setEnabled(aan);
  // A destination mode that was chosen earlier may not stay selected, so the choice falls back to
  // mr_nietrijden.
  if (mr_bestemming->isChecked()) mr_nietrijden->setChecked(true);
  mr_soortrijden->setEnabled(CommGereed);
  for (QAction* item : {mr_nietrijden, mr_opstelblokken, mr_automatisch}) item->setEnabled(aan);
  ZetNoodstopKnop(aan);
}

bool Tf_mdi::IsNietRijden() { return Rijmodus().IsNietRijden(); }

// Selects a driving mode and carries out what belongs to the change. Changes are found by
// comparing the items before and after the selection, so on entry they must still show the old
// mode. A null Item leaves everything as it was.
void Tf_mdi::SoortRijdenClick(QAction* Item) {
  if (!Item) return;
  const bool wasNietRijden = mr_nietrijden->isChecked();
  const bool wasOpstel = mr_opstelblokken->isChecked();
  // The comparisons below rely on this unchecking the item of the previous mode.
  Item->setChecked(true);
  if (Item != mr_nietrijden && wasNietRijden) {
    // Leaving mr_nietrijden with DS() at 10 and a connected digital port requires that the
    // locomotives match those in the command station. On a difference the old mode is put back and
    // the method returns before the server, the clock or the routes hear of a change.
    if (DS() == 10 && CentraleHaken().IsVerbonden(TPoort::Digitaal)) {
      std::string lokTekst;
      if (!LokHaken().EcosLokkenKloppen(lokTekst)) {
        mr_nietrijden->setChecked(true);
        std::string tekst =
            "Er zijn verschillen geconstateerd voor locomotieven tussen Zorvalen en de digitale centrale!\n"
            "Synchroniseer eerst de verschillen vanuit menu algemeen / \"Synchronisatie digitale systeem\".";
        if (!lokTekst.empty()) tekst += "\n\n" + lokTekst;
        VoegMeldingToe(tekst);
        return;
      }
    }
    // With no train running the turnouts are set free a second later.
    if (std::none_of(LokRijen.begin(), LokRijen.end(), [this](u_lok::TLokRij* r) { return CyclusVenster().IsRijdend(r, 2); })) {
      // Only the request and its moment are noted here: with Nu() at 50000 the moment becomes
      // 51000. An empty LokRijen also counts as no train running, since none_of is true for an
      // empty range.
      WisselsVrijMaken = true;
      WisselsVrijMoment = Nu() + 1000;
    }
    ToonBlokStatussen();
  }
  const bool nietRijden = mr_nietrijden->isChecked();
  // Choosing the mode that is already active sends nothing and leaves the clock alone.
  if (nietRijden != wasNietRijden) {
    // The message is one byte, 1 for not driving and 0 for driving. The count constructor is
    // needed because a zero byte in a plain C string would give an empty text.
    if (u_varia::NetwerkModus) u_varnet::StuurNaarServer(15, std::string(1, nietRijden ? '\x01' : '\x00'));
    ModelklokPauze(nietRijden);
  }
  const bool opstel = mr_opstelblokken->isChecked();
  // The train routes are filled again on entering and on leaving this mode, but stops are lifted
  // only on entering.
  if (opstel != wasOpstel) {
    VulTreinroutes(nullptr, false);
    if (opstel)
      for (u_lok::TLokRij* rij : LokHaken().LokkenInOpstelRegels()) LokHaken().OpheffenStop(rij);
    // The item is triggered and not just checked, so that its click handling runs too. The
    // comparison prevents a trigger from switching it the wrong way when it already equals opstel.
    if (u_varia::OpstelNegeer && mr_nostop->isChecked() != opstel) mr_nostop->trigger();
  }
}

// DS() at 5 overrules the caller: Aan true still leaves both the menu item and the toolbar button
// disabled.
void Tf_mdi::ZetNoodstopKnop(bool Aan) {
  const bool aan = Aan && DS() != 5;
  ma_noodstop->setEnabled(aan);
  tbb_noodstop->setEnabled(aan);
}

// ==== What the emergency stop's steps reach (u_noodstop) ====

using TNoodstopVanMdi = Tf_mdi::TNoodstopOmgeving;

void TNoodstopVanMdi::SchrijfLog(uint32_t Categorie, const std::string& Tekst) { mdi_.SchrijfLog(Categorie, Tekst); }
void TNoodstopVanMdi::ToonMelding(const std::string& Tekst) { mdi_.ToonMelding(Tekst); }
// In Qt setChecked does not emit triggered, so showing the state here does not count as a click on
// the item.
void TNoodstopVanMdi::ZetNoodstopItem(bool Aan) { mdi_.ma_noodstop->setChecked(Aan); }

uint8_t TNoodstopVanMdi::GeefSoortRijden() { return mdi_.Rijmodus().GeefSoortRijden(); }

// The request can be refused: from mr_nietrijden the locomotive check in SoortRijdenClick may put
// the old mode back. Read GeefSoortRijden afterwards to know the result.
void TNoodstopVanMdi::KiesSoortRijden(uint8_t Soort) { mdi_.SoortRijdenClick(mdi_.Rijmodus().RijdenItem(Soort)); }
bool TNoodstopVanMdi::IsBedieningGeblokkeerd() { return mdi_.BedieningGeblokkeerd; }
// A change of the lock also resets the driving mode, so a step that wants to restore the mode must
// read GeefSoortRijden before this call.
void TNoodstopVanMdi::ZetBedieningGeblokkeerd(bool Geblokkeerd) { mdi_.ZetBedieningGeblokkeerd(Geblokkeerd); }

void TNoodstopVanMdi::ZetStatusTekst(const std::string& Tekst) {
  if (Tekst.empty())
    mdi_.StatusPaneel[6].clear();
  else
    mdi_.StatusPaneel[6] = Tekst;
}

void TNoodstopVanMdi::ZetDefaultTabTijd() { mdi_.ZetDefaultTabTijd(); }
void TNoodstopVanMdi::ZetEventsVanaf(int64_t Tick) { mdi_.EventsVanaf = Tick; }
void TNoodstopVanMdi::ZetMeldingControleMoment(int64_t Tick) { mdi_.MeldingControleMoment = Tick; }
int TNoodstopVanMdi::GeefMeldingControleTijd() { return mdi_.MeldingControleTijd; }
void TNoodstopVanMdi::ZetPollNu() { mdi_.PollNu = true; }
void TNoodstopVanMdi::ZetPollMoment(int64_t Tick) { mdi_.PollMoment = Tick; }
void TNoodstopVanMdi::LeesEvents() { mdi_.Cyclusstappen().LeesEvents(); }
int TNoodstopVanMdi::GeefAantalTeVerwerken() { return mdi_.GeefAantalTeVerwerken(); }
void TNoodstopVanMdi::VerwerkWisselOpdrachten() { mdi_.VerwerkWisselOpdrachten(); }
// This returns a reference to the window's own flag, so a step that writes it changes what the
// rest of the window sees.
bool& TNoodstopVanMdi::WachtOpWissels() { return mdi_.WachtOpWissels; }
bool& TNoodstopVanMdi::StandenGewijzigd() { return mdi_.StandenGewijzigd; }
bool TNoodstopVanMdi::MaakWisselsVrij(bool Vlag) { return mdi_.Model().MaakWisselsVrij(Vlag); }
void TNoodstopVanMdi::InitWisselsEnSeinen(uint8_t Modus) { mdi_.InitWisselsEnSeinen(Modus); }
bool TNoodstopVanMdi::HeeftBlokgroepen() { return !mdi_.Blokgroepen.empty(); }
void TNoodstopVanMdi::BijwerkenBlokgroepen() { mdi_.Model().BijwerkenBlokgroepen(); }
void TNoodstopVanMdi::ZetSpookRustTot(int64_t Tick) { mdi_.SpookRustTot = Tick; }
const std::vector<u_lok::TLokRij*>& TNoodstopVanMdi::LokRijen() { return mdi_.LokRijen; }
bool TNoodstopVanMdi::IsPoortIngesteld() { return u_centralelink::TCentraleLink::IsPoortIngesteld(); }
bool TNoodstopVanMdi::IsVerbonden(TPoort Poort) { return mdi_.CentraleHaken().IsVerbonden(Poort); }
bool TNoodstopVanMdi::GetVerbindingOke(TPoort Poort) { return mdi_.CentraleHaken().GetVerbindingOke(Poort); }
bool TNoodstopVanMdi::SysteemAan(TPoort Poort) { return mdi_.CentraleHaken().SysteemAan(Poort); }
void TNoodstopVanMdi::SysteemUit(TPoort Poort) { mdi_.CentraleHaken().SysteemUit(Poort); }
bool TNoodstopVanMdi::GetSysteemNoodstop() { return mdi_.CyclusVenster().GetSysteemNoodstop(); }
void TNoodstopVanMdi::WisLocFuncties() { mdi_.CentraleHaken().WisLocFuncties(); }
std::vector<std::string>& TNoodstopVanMdi::IbPuntMeldingen() { return mdi_.IbPuntMeldingen; }

// Enters the point report through the message part's event handler as an iaLNMelder event, with
// zero for the two remaining arguments.
void TNoodstopVanMdi::IbPuntMelding(uint16_t Punt, uint16_t Stand) {
  mdi_.CentraleMeldingen().com_digitaalIBDoeIets(ToviComm::iaLNMelder, Punt, Stand, 0, 0);
}

bool& TNoodstopVanMdi::ParallelHerstel() { return mdi_.ParallelKaarten().ParallelHerstel; }
bool TNoodstopVanMdi::IsSnelheidsmeting() { return mdi_.Snelheidsmeting; }

// Counts the turntables that are still moving. Other elements fail the cast and are skipped, and
// without an element list the answer is 0.
int TNoodstopVanMdi::AantalDraaiendeDraaischijven() {
  const auto* elementen = mdi_.RunWerk().BaanoverzichtElementen();
  if (!elementen) return 0;
  int aantal = 0;
  for (::Wissels::TWisselPre* e : *elementen)
    if (auto* schijf = dynamic_cast<::Wissels::TDraaischijf*>(e); schijf && schijf->IsDraaiend()) ++aantal;
  return aantal;
}

void TNoodstopVanMdi::MarklinWissel(uint16_t Adres, bool Recht) { mdi_.com_digitaal->MarklinWissel(Adres, Recht); }
void TNoodstopVanMdi::LenzGeefWisselVrij() { mdi_.com_digitaal->LenzGeefWisselVrij(); }
void TNoodstopVanMdi::ParallelUitgangenUit() { mdi_.ZetParallelleUitgangenUit(); }
void TNoodstopVanMdi::VoorkomDoorbranden() { mdi_.ParallelKaarten().VoorkomDoorbranden(); }

// The window is made the first time it must be shown and reused after that. Hiding it before then
// must not create it.
void TNoodstopVanMdi::ToonNoodstopVenster(bool Aan) {
  if (!mdi_.NoodstopWindow) {
    if (!Aan) return;
    mdi_.NoodstopWindow = new u_f_nstp::Tf_nstp(&mdi_);
  }
  mdi_.NoodstopWindow->ZetZichtbaar(Aan);
}

void TNoodstopVanMdi::WisLokTimers(u_lok::TLokRij* Rij) { u_lok::WisWachtTimers(Rij); }
void TNoodstopVanMdi::ExtraVenstersBeginstand() { mdi_.ExtraVenstersBeginstand(); }

void TNoodstopVanMdi::StopLengteMetingen() {
  for (u_varrdn::TBezet* punt : mdi_.Bezetmeldpunten)
    if (punt) punt->StopLengteMeting(nullptr);
}

void TNoodstopVanMdi::VerwerkNoodstop(u_lok::TLokRij* Rij, bool Aan) { u_lok::VerwerkNoodstop(Rij, Aan); }
// Existence is enough here: a window that was made but is hidden counts as open too.
bool TNoodstopVanMdi::RijwindowOpen() { return mdi_.f_loko != nullptr; }

void TNoodstopVanMdi::KlikMeetknop() {
  if (auto o = u_vensterfabriek::ZoekOpener("loko_meetknop")) o(mdi_);
}

// Resuming is a complete new initialisation of the cards, and its result is passed on to the step.
bool TNoodstopVanMdi::HervatParallel() { return mdi_.ParallelKaarten().InitParallelleKaarten(); }

void TNoodstopVanMdi::IbStatusWissen() {
  // Without a com_digitaal object there is no status to clear, and the step passes silently.
  if (mdi_.com_digitaal) mdi_.com_digitaal->IBWisStatus();
}

void TNoodstopVanMdi::IbEigenModus() {
  if (mdi_.com_digitaal) mdi_.com_digitaal->IBZetModusTerug();
}

void TNoodstopVanMdi::VernieuwBezetmelders() { mdi_.HerstartBezetmelders(); }

void TNoodstopVanMdi::HsiMeldStand() {
  if (mdi_.com_hsi88) mdi_.com_hsi88->HSIMeldStand();
}

// ==== end what the emergency stop's steps reach ====

}  // namespace u_f_mdi

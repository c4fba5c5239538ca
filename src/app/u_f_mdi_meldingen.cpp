// What the report handlers ask of the main window (u_f_mdi_meldingen.h).
#include "u_f_mdi_meldingen.h"

#include <QAction>

#include "u_f_mdi_centralestappen.h"
#include "u_f_mdi_cyclusvenster.h"
#include "u_centralestappen.h"
#include "u_f_log.h"
#include "u_handregelaars.h"
#include "u_lokrijen.h"

namespace u_f_mdi {

using TMeldVanMdi = Tf_mdi::TMeldingenOmgeving;
using u_meldingen::TMeldingen;

// ---- Messages and logs

void TMeldVanMdi::SchrijfLog(uint32_t Categorie, const std::string& Tekst) { mdi_.SchrijfLog(Categorie, Tekst); }
void TMeldVanMdi::SchrijfTestLog(const std::string& Tekst) { mdi_.SchrijfTestLog(Tekst); }
void TMeldVanMdi::SchrijfLogKanaal(uint8_t Kanaal, const std::string& Tekst) {
  if (mdi_.LogWindow) mdi_.LogWindow->SchrijfKanaal(Kanaal, Tekst);
}
void TMeldVanMdi::VoegMeldingToe(const std::string& Tekst) { mdi_.VoegMeldingToe(Tekst); }
void TMeldVanMdi::ToonMelding(const std::string& Tekst) { mdi_.ToonMelding(Tekst); }
bool TMeldVanMdi::IsTestVensterOpen() { return mdi_.IsTestVensterOpen(); }
void TMeldVanMdi::TestVensterMelding(const std::string& Bron, int Data1, int Data2, int Data3) {
  mdi_.TestVensterMelding(Bron, Data1, Data2, Data3);
}

// ---- Communication and the emergency stop

bool TMeldVanMdi::IsCommunicatieAan() { return mdi_.ma_centrale->isChecked(); }
// Runs the menu item's own handler whatever the state of the switch, so a caller that only wants
// communication off uses StopCommunicatieUitMelding instead.
void TMeldVanMdi::SchakelCommunicatie() { mdi_.ma_centraleClick(mdi_.ma_centrale); }
// The handler has returned by the time this runs (the handlers queue it).
void TMeldVanMdi::StopCommunicatieUitMelding() {
  // The switch is tested again here because the call was queued: communication may have been
  // turned off in the meantime, and the click handler would then run for a switch that is already
  // off.
  if (mdi_.ma_centrale->isChecked()) mdi_.ma_centraleClick(mdi_.ma_centrale);
}
// Passes the same false as the guards of the menu handlers, so a report handler and the menu get
// the same answer.
bool TMeldVanMdi::IsBaanonderhoudOpen() { return mdi_.IsBaanonderhoudOpen(false); }
bool TMeldVanMdi::IsNoodstop() { return mdi_.IsNoodstop(); }
void TMeldVanMdi::WisselNoodstop() { mdi_.WisselNoodstop(); }
// The logical-action event "Noodstop vanuit digitale centrale".
void TMeldVanMdi::MeldNoodstopCentrale() { mdi_.MeldLogischeGebeurtenis(51); }
// This answer comes from the cycle window, not from the main window's own IsNoodstop, so the two
// must not be swapped for one another.
bool TMeldVanMdi::GetSysteemNoodstop() { return mdi_.CyclusVenster().GetSysteemNoodstop(); }

// ---- The run's state

bool TMeldVanMdi::PollNu() { return mdi_.PollNu; }
bool TMeldVanMdi::StartWachtOpWissels() { return mdi_.StartWachtOpWissels; }
bool TMeldVanMdi::CommGereed() { return mdi_.CommGereed; }
// Hands out the main window's own list, not a copy: what a handler adds or clears is changed for
// the main window at once. The same holds for the two lists below.
std::vector<std::string>& TMeldVanMdi::IbMeldingen() { return mdi_.IbMeldingen; }
std::vector<std::string>& TMeldVanMdi::IbPuntMeldingen() { return mdi_.IbPuntMeldingen; }
// The list holds plain pointers, so an entry has to leave it before the TBezet it points to is
// deleted.
std::vector<u_varrdn::TBezet*>& TMeldVanMdi::GemisteBezetmeldingen() { return mdi_.GemisteBezetmeldingen; }
// A reference to the byte itself, so a handler can raise the value in place; no setter exists for
// it here. HsiHoogsteModuleOoit works the same way.
uint8_t& TMeldVanMdi::HsiHoogsteModule() { return mdi_.HsiHoogsteModule; }
uint8_t& TMeldVanMdi::HsiHoogsteModuleOoit() { return mdi_.HsiHoogsteModuleOoit; }
// Can only set the flag; a handler has no way to clear it through this interface.
void TMeldVanMdi::ZetEcosKoppelen() { mdi_.EcosKoppelen = true; }
// The station's loco list came: its MFX locos are matched with the database.
void TMeldVanMdi::EcosLocLijstOntvangen() { mdi_.CentraleHaken().ImporteerEcosMfxLokken(); }
void TMeldVanMdi::MassothLocBeantwoord(uint16_t Adres, bool Geweigerd) {
  // The answer goes to the step object of the command station, while MassothZetLocStappen below
  // goes to the object that handles its reports.
  mdi_.CentraleStappen().MassothLocBeantwoord(Adres, Geweigerd);
}

// ---- Hand controllers and cab cars

u_varfil::TFileHand* TMeldVanMdi::ZoekHandregelaar(int Nummer) { return TMeldingen::ZoekHandregelaar(Nummer); }
void TMeldVanMdi::HandRegelaarChanged(u_varfil::TFileHand* Regelaar, uint8_t Stap, bool Licht, bool Knop,
                                      bool Vooruit) {
  mdi_.Handregelaars().HandRegelaarChanged(Regelaar, Stap, Licht, Knop, Vooruit);
}
// Licht, Knop and Vooruit are passed on by reference, so the caller's own variables can be filled
// by the hand controllers' part.
void TMeldVanMdi::HandRegelaarStand(u_varfil::TFileHand* Regelaar, bool& Licht, bool& Knop, bool& Vooruit) {
  mdi_.Handregelaars().HandRegelaarStand(Regelaar, Licht, Knop, Vooruit);
}
u_varfil::TFileStuu* TMeldVanMdi::ZoekStuurstand(uint16_t Adres) { return mdi_.Model().ZoekStuurstand(Adres); }

// ---- Locomotives

void TMeldVanMdi::SelLokMelding(u_lok::TLokRij* Lok, uint8_t Waarde) { TMeldingen::SelLokMelding(Lok, Waarde); }
void TMeldVanMdi::LenzLokMelding(u_lok::TLokRij* Lok, uint16_t Waarde, uint8_t Vlaggen, uint8_t Soort) {
  TMeldingen::LenzLokMelding(Lok, Waarde, Vlaggen, Soort);
}
void TMeldVanMdi::IBLokMelding(u_lok::TLokRij* Lok, uint16_t Snelheid, uint16_t RichtingLicht, uint16_t Functies) {
  TMeldingen::IBLokMelding(Lok, Snelheid, RichtingLicht, Functies);
}
void TMeldVanMdi::IBLokSnelheid(u_lok::TLokRij* Lok, uint16_t Snelheid) { TMeldingen::IBLokSnelheid(Lok, Snelheid); }
void TMeldVanMdi::IBLokRichtingLicht(u_lok::TLokRij* Lok, uint16_t Waarde) {
  TMeldingen::IBLokRichtingLicht(Lok, Waarde);
}
void TMeldVanMdi::ZetFunctieReeks(u_lok::TLokRij* Lok, uint16_t Bits, int Eerste, int Aantal) {
  TMeldingen::ZetFunctieReeks(Lok, Bits, Eerste, Aantal);
}
void TMeldVanMdi::EcosLokMelding(u_lok::TLokRij* Lok, ToviComm::PEcosLoc Loc) { TMeldingen::EcosLokMelding(Lok, Loc); }
void TMeldVanMdi::MassothLokRijden(u_lok::TLokRij* Lok, uint8_t Stap, bool Vooruit) {
  TMeldingen::MassothLokRijden(Lok, Stap, Vooruit);
}
void TMeldVanMdi::MassothLokFunctie(u_lok::TLokRij* Lok, uint8_t Nummer, bool Aan) {
  TMeldingen::MassothLokFunctie(Lok, Nummer, Aan);
}
void TMeldVanMdi::MassothZetLocStappen(const std::string& Formaat, uint16_t Adres) {
  // From here on the work is done by parts of the main window and no longer by TMeldingen: this
  // one and ZetLokNietActief by the report part, the last two by the part that keeps the loco
  // rows.
  mdi_.CentraleMeldingen().MassothZetLocStappen(Formaat, Adres);
}
void TMeldVanMdi::ZetLokNietActief(u_lok::TLokRij* Lok) { mdi_.CentraleMeldingen().ZetLokNietActief(Lok); }
void TMeldVanMdi::BijwerkenLokRij(u_varfil::TFileLoko* Record) { mdi_.LokRijenDeel().BijwerkenLokRij(Record); }
void TMeldVanMdi::VerwijderActieveLok(u_lok::TLokRij* Rij) { mdi_.LokRijenDeel().VerwijderActieveLok(Rij); }

}  // namespace u_f_mdi

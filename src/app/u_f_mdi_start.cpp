// The start of a run: the first of the control thread's three steps.
#include <QAction>
#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "U_basis.h"
#include "ansi.h"
#include "u_besturingsloop.h"
#include "u_f_child.h"
#include "u_f_log.h"
#include "u_centralelink.h"
#include "u_centralestappen.h"
#include "u_f_mdi.h"
#include "u_f_mdi_centralestappen.h"
#include "u_lok_rij.h"
#include "u_loopstatistiek.h"
#include "u_varia.h"
#include "u_f_mdi_hulp.h"

namespace u_f_mdi {

namespace {

using hulp::DS;
using hulp::Nu;

// The text of a check that refuses the start.
struct TStartFout : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The %g format drops trailing zeros, so 3.0 becomes "3" and 3.1 becomes "3.1". At most six
// significant digits are written, which always fits the buffer.
std::string VersieTekst(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

// Runs the start as one long sequence in which a failed check throws TStartFout. Both handlers at
// the end hand over to StopCommunicatieMetFout, so no exception from the sequence reaches the
// caller. The order matters: state is reset first, then the ports open, then the station is
// questioned and switched on, and only then are the reading moments armed.
void Tf_mdi::StartRun() {
  const uint8_t ds = u_varia::DigitaalSysteem;
  const uint8_t si = u_varia::IngesteldDigitaalSysteem;
  const bool poort = IsPoortIngesteld();

  // Stays false during the whole start and becomes true only near the end of the try block, so a
  // start that throws before that point leaves it false.
  u_varia::BesturingLoopt = false;
  u_varia::TickNu = Nu();
  StartWachtOpWissels = true;
  PollNu = u_varia::RautenhausAuto;
  GemisteBezetmeldingen.clear();
  IbMeldingen.clear();
  IbPuntMeldingen.clear();
  WachtendeDecoders.clear();
  IbMeldingBezig = false;
  try {
    AutomatischStopMoment = u_tick::kNietGewapend;
    WisselTijdControle = 0;
    WachtOpWissels = false;
    besturingsloop_->NoodstopVerzoek = u_besturingsloop::TBesturingsloop::TNoodstopVerzoek::Geen;
    SlotVoortgang = 0;
    IbResetControle = u_tick::kNietGewapend;
    EcosKoppelen = false;
    centraleLink_->CtsControleMoment = u_tick::kNietGewapend;
    centraleLink_->CtsUit = false;
    loopstatistiek_->AfstandStart = 2147483647.0;
    loopstatistiek_->AfstandMoment = Nu();
    StartJoystick();
    if (u_varia::IsWdqDatabase) seinstanden_->ResetOverwegen();
    BezetStatusBijStart();
    SpecialeActies().ActiesBezetStand();
    // With a WDQ database, or with WdqComb 3, only a moment is set here and nothing is connected
    // yet. The other nonzero values open the crossing connection at once.
    if (u_varia::WdqComb != 0) {
      if (u_varia::IsWdqDatabase || u_varia::WdqComb == 3)
        KruisingStartMoment = u_tick::kMeteen;
      else
        StartKruisingVerbinding();
    }
    RunStartVensters();
    ExtraVenstersBeginstand();
    WisLocFuncties();
    // Without a configured port the start is not refused: it goes on, and the IsVerbonden tests
    // below skip the steps that need a station.
    if (!poort) SluitCommPoorten(false);
    // The empty text reaches StopCommunicatieMetFout as it is, so this refusal brings no message
    // of its own from here.
    if (poort && !InitParallel()) throw TStartFout("");
    if (poort && !IsVerbonden(TPoort::Digitaal) && !InitCommPoorten(true))
      throw TStartFout("Communicatie kan niet worden gestart!");
    // System 5 skips this whole block: no station checks and no SysteemAan. The calls after the
    // inner connection test run for the other systems even when the Digitaal port is not
    // connected.
    if (ds != 5) {
      if (IsVerbonden(TPoort::Digitaal)) {
        std::string fout;
        if (!centraleHaken_->InitSysteem(TPoort::Digitaal, fout)) throw TStartFout(fout);
        if (IsVerbonden(TPoort::Hccm) && !centraleHaken_->InitSysteem(TPoort::Hccm, fout))
          throw TStartFout("HCCM: " + fout);
        // Does not return: it always ends in a throw, so the code after a call to it may rely on
        // the connection being good. For systems 3 and 6, VerbindingGemaakt tells that an earlier
        // start got through. Then the port is closed and the flag cleared before the throw, so a
        // next failure gives the plain text again unless a start has succeeded in between.
        auto geenRespons = [&](const std::string& basis) {
          std::string tekst = basis;
          if ((ds == 3 || ds == 6) && VerbindingGemaakt) {
            tekst += "\nEr was wel communicatie tussen de PC en de centrale eenheid. De communicatiepoort wordt "
                     "nu gesloten. Je kan het nogmaals proberen of er nu wel een verbinding tot stand wil komen!";
            SluitCommPoorten(true);
            VerbindingGemaakt = false;
          }
          throw TStartFout(tekst);
        };
        if (!GetVerbindingOke(TPoort::Digitaal))
          geenRespons(ds == 2 && !centraleStappen_->KanZenden()
                          ? "De centrale eenheid is buiten Zorvalen om in de stopstand komen te staan. Je moet de "
                            "centrale eenheid ook weer handmatig aan zetten (=op \"GO\" drukken) of resetten."
                          : "Er is geen respons van de centrale eenheid van de treinbaan!");
        if (IsVerbonden(TPoort::Hccm) && !GetVerbindingOke(TPoort::Hccm))
          geenRespons("Er is geen respons van het HCCM-rek!");
        if (Hsi88Actief != 0 && !centraleStappen_->StartHsi88(fout)) throw TStartFout("HSI-88: " + fout);
        if (Om32Actief) centraleStappen_->OpenSom();
        if (ds == 6 && centraleStappen_->IbAlleenMarklin())
          throw TStartFout(
              "De communicatie tussen de PC en de Intellibox of TWIN-Center staat ingesteld op alleen het "
              "M\xE4rklin protocol. Hierdoor kan Zorvalen niet juist functioneren.\n\nHet betreft hier 'special "
              "option' nr. 2. Deze moet worden ingesteld op '2' (=zowel M\xE4rklin als P50X)!");
        if (ds == 4) {
          // The version is read once and all comparisons are made in whole tenths, the unit of
          // LenzVersie. A station reporting 1.9 gives 19 and is refused by the minimum of 20. With
          // 2.3 reported and 30 configured, 30 > 23 refuses the start and the message shows "3.0"
          // against "2.3". A station newer than the configured version is accepted.
          const double v = centraleHaken_->LenzVersieCentrale();
          // In tenths, rounded: 2.3 is 23 tenths, not 22.99...
          const long tienden = std::lround(v * 10);
          if (tienden < 20) throw TStartFout("Zorvalen heeft minimaal een Lenzversie 2.0 nodig!");
          if (u_varia::LenzVersie > tienden)
            throw TStartFout(
                "In Zorvalen is opgegeven dat Lenz met versienummer " + std::to_string(u_varia::LenzVersie / 10) +
                "." + std::to_string(u_varia::LenzVersie % 10) +
                " wordt gebruikt. Het gebruikte systeem heeft echter versienummer " +
                std::to_string(tienden / 10) + "." + std::to_string(tienden % 10) +
                "!\n\nGeef eerst in Zorvalen bij instellingen per database (knop: \"speciaal digitaal systeem\") "
                "de juiste versie van het Lenzsysteem op.");
        }
        if (ds == 7) {
          const double v = centraleStappen_->DinamoVersieCentrale();
          // DinVersie is in tenths too: 3.1 from the station gives 31, which is refused when 32 is
          // configured and accepted when 31 or less is. The version is already held in v, so the
          // message can still show it after the ports are closed.
          if (std::lround(v * 10) < u_varia::DinVersie) {
            SluitCommPoorten(true);
            throw TStartFout(
                "De configuratie in Zorvalen van DINAMO heeft een te hoog versienummer.\nJouw DINAMO systeem is "
                "versie " + VersieTekst(v) +
                ". Pas eerst in Zorvalen in instellingen per database / systeem specifiek het versienummer aan.");
          }
        }
        centraleStappen_->CentraleStartPerSoort();
      }
      centraleStappen_->SRCPSlaStroomOver();
      if (ds == 13 && LnStroomHerstel)
        centraleStappen_->LNStroomUit();
      else
        SysteemAan(TPoort::Digitaal);
      SysteemAan(TPoort::Hccm);
      SysteemAan(TPoort::Hsi88);
      if (ds == 6) {
        centraleStappen_->IntelliboxStart();
        ControleerLokDecoders();
      }
      if (ds == 8) centraleStappen_->EditsProStart();
      if (ds == 13 || centraleStappen_->LocoNetViaIntellibox()) centraleStappen_->LocoNetSlots();
    }
    LaadOm32Configuratie();
    const int64_t nu = Nu();
    WisselsVrijMaken = true;
    // All three moments come from the same reading of the clock, so their mutual distances are
    // fixed. With ActueelCheckHand at 200 they fall at nu + 500 for events, nu + 700 for the hand
    // check and nu + 1000 for the turnouts.
    WisselsVrijMoment = nu + 1000;
    VolgendeHandCheck = nu + 500 + u_varia::ActueelCheckHand;
    EventsVanaf = nu + 500;
    StandenGewijzigd = false;
    // False for the systems listed, whose communication is not yet complete at this point. It then
    // holds back two things below: the automatic driving mode and InitWisselsEnSeinen.
    CommGereed = !(ds == 7 || ds == 10 || ds == 12 || ds == 13 || ds == 15 ||
                   (ds == 6 && si == 6 && centraleStappen_->LocoNetViaIntellibox()));
    ZetRijdenMenu();
    if ((ds == 0 || ds == 1) && IsVerbonden(TPoort::Digitaal)) centraleStappen_->InitSelectrix();
    // AutoStart is cleared only when it is used. If CommGereed is still false, the run begins in
    // the not-driving mode and the request stays set.
    if (u_varia::AutoStart && CommGereed) {
      SoortRijdenClick(mr_automatisch);
      u_varia::AutoStart = false;
    } else {
      SoortRijdenClick(mr_nietrijden);
    }
    // The HCCM cards of both kinds are refreshed from here on.
    VernieuwIoKaarten = true;
    VernieuwLatchKaarten = true;
    AanvullenBttt();
    if (u_varia::BlokSysteem) BlokkenInitBlokkaart();
    // The hand routes still set give their block cards the locomotive again.
    if (Baanoverzicht) Baanoverzicht->HerhaalHandStraten();
    if (ds == 3 || u_varia::HccmWisProt)
      for (int i = 0; i < 4; ++i) VernieuwWisseldecoders(true);
    if (u_varia::BlokSysteem) BijwerkenBlokgroepen();
    if (ds == 4) LenzPolBezetmeldersNu();
    if (ds == 2 || ds == 6 || ds == 8)
      StuurAlleLocs(true);
    else
      LocsGestuurd = false;

    // By now the ports may be open and the station switched on, so this refusal also has to pass
    // through the handler below. The window is opened before the throw, to let the operator see
    // the records concerned.
    if (!ControleerDigitaleOnderdelen()) {
      OpenDigitaleOnderdelen();
      throw TStartFout("Digitale onderdelen bevat \xE9\xE9n of meer ongeldige records!");
    }
    // Can end the start as well: it throws TStartFout on the first locomotive with an invalid
    // format.
    ControleerLokFormaten();
    StartCyclusTijd(Nu());
    LeesAantal = 0;
    LeesDuur = 0;
    LeesDuurTotaal = 0;
    LeesTeLang = 0;
    // Disarmed for every system first. Only the cases for 7, 10, 12 and 13 in the switch below set
    // a limit.
    CommStartLimiet = u_tick::kNietGewapend;
    ServerControleMoment = u_tick::kNietGewapend;
    // Arming the feedback reading.
    PollInterval = u_varia::BezetLeesInterval;
    const int64_t start = Nu();
    switch (ds) {
      case 0:
      case 1:
      case 2:
        // An interval of 100 gives a first reading at start + 200. An interval of 0 means reading
        // at once, except with RautenhausAuto, where the next test moves it to start + 250 and
        // sets PollNu.
        PollMoment = PollInterval != 0 ? start + 2 * PollInterval : u_tick::kMeteen;
        if (PollMoment == u_tick::kMeteen && u_varia::RautenhausAuto) {
          PollMoment = start + 250;
          PollNu = true;
        }
        break;
      case 3:
      case 4:
      case 6:
      case 8:
        // With an interval of 0, system 4 gets no timed reading at all, while 3, 6 and 8 read at
        // once.
        PollMoment = PollInterval != 0 ? start + PollInterval : ds == 4 ? u_tick::kNietGewapend : u_tick::kMeteen;
        break;
      case 7:
      case 10:
      case 12:
        PollMoment = u_tick::kNietGewapend;
        // These systems are not read on a timer. They get a time limit for the start of the
        // communication instead, longer here than for system 13.
        CommStartLimiet = start + 5000;
        break;
      case 13:
        PollMoment = u_tick::kNietGewapend;
        CommStartLimiet = start + 2000;
        break;
      case 15:
        PollMoment = u_tick::kNietGewapend;
        break;
      default:
        PollMoment = u_tick::kMeteen;
        break;
    }
    NieuweStatistiekDag();
    u_varia::SpookActief = false;
    // The rest lasts at least 500: a SpookRust of 300 gives start + 500, one of 1200 gives start +
    // 1200.
    SpookRustTot = start + (u_varia::SpookRust >= 500 ? u_varia::SpookRust : 500);
    if (IsVerbonden(TPoort::Digitaal) && (ds == 3 || ds == 6)) VerbindingGemaakt = true;
    if (CommGereed) InitWisselsEnSeinen(0);
    SchrijfCrashBestand();
    cyclusstappen_->ResetControleblokken(true);
    ResetLogischeActies();
    CyclusActies();
    // The first check gets twice the normal time, so 3000 gives 6000 from now. The cast makes the
    // multiplication 64-bit, so a large setting cannot overflow an int.
    MeldingControleMoment = MeldingControleTijd > 0 && IsVerbonden(TPoort::Digitaal)
                                ? Nu() + 2 * static_cast<int64_t>(MeldingControleTijd)
                                : u_tick::kNietGewapend;
    EersteRun = false;
    VoorEersteStart = false;
    u_varia::BesturingLoopt = true;
    ZetDefaultTabTijd();
    hoofdtimers_->ZetTestKnop(true);
  } catch (const std::exception& e) {
    // Takes the refusals above as well as standard exceptions from the called methods. Anything
    // else thrown lands in the next handler with an empty text.
    StopCommunicatieMetFout(e.what());
  } catch (...) {
    StopCommunicatieMetFout("");
  }
  // From here on the code runs after a failed start too, so it must not assume that the control is
  // running.
  NetwerkRijdenNaStart();
  if (!poort && !u_varia::TestModus && !u_varia::DemoDatabase && !u_varia::NetwerkModus)
    VoegMeldingToe("helpid=96285Deze sessie draait in demo mode. Er is geen communicatie met je digitale systeem!");
  // The notice clears its own flag, so a later start does not repeat it unless the flag is set
  // again elsewhere.
  if ((ds == 3 || ds == 8 || ds == 9 || ds == 14) && NietMeerOndersteund) {
    VoegMeldingToe("Vanwege de geringe aantal gebruikers wordt digitaal systeem \"" +
                   U_basis::GeefItem(si + 1, u_varia::DigitaalSystemen) +
                   "\" niet meer ondersteund. Eventuele bugs met betrekking tot dit digitale systeem worden niet "
                   "meer in behandeling!\n\nAdvies: ga uitkijken naar andere software!");
    NietMeerOndersteund = false;
  }
  ZetCentraleTag(0);
}

// The light level is sent only to a connected system 7, after the block cards have been set up.
void Tf_mdi::BlokkenInitBlokkaart() {
  InitBlokkaarten();
  if (DS() == 7 && IsVerbonden(TPoort::Digitaal)) com_digitaal->DinZetLichtNiveau(u_varia::DinLicht);
}

// Compares each locomotive's protocol, in upper case, with the codes from com_digitaal; "mm2" is
// looked up as "MM2", so the codes must be in upper case to match. An empty code list accepts
// every locomotive. The first mismatch throws, so the locomotives after it are neither checked
// nor, on system 10, followed.
void Tf_mdi::ControleerLokFormaten() {
  std::vector<std::string> codes;
  com_digitaal->KopieerStapCodes(&codes);
  const bool ecos = DS() == 10 && IsVerbonden(TPoort::Digitaal);
  for (u_lok::TLokRij* rij : LokRijen) {
    if (!rij) continue;
    if (ecos && rij->EcosId > 0) com_digitaal->EcosVolgObject(std::to_string(rij->EcosId));
    // A loco without a format of its own runs on the station's default.
    if (codes.empty() || rij->Protocol.empty() ||
        std::find(codes.begin(), codes.end(), platform::HoofdLettersAscii(rij->Protocol)) != codes.end())
      continue;
    // The record is shown before the throw because the message tells the operator that the
    // locomotive is already selected.
    ToonLokRecord(rij->LokId);
    const uint8_t ds = DS();
    throw TStartFout("Bij locomotief \"" + rij->Naam + "\" heeft het veld \"" +
                     (ds == 4 || ds == 6 ? "aantal stappen decoder" : "Soort decoder") +
                     "\" een ongeldige waarde!\nVoordat het rijden gestart kan worden, moet dit eerst worden "
                     "aangepast. De locomotief is al geselecteerd.");
  }
}

// Either window may be absent, and is then skipped. The update() call only queues a repaint, so
// the drawing itself happens later in the event loop.
void Tf_mdi::RunStartVensters() {
  // The variable-route window made in advance at start is drawn anew.
  if (u_varia::StartDrgl)
    if (u_f_child::Tf_child* drgl = ZoekKindWindow("f_drgl")) drgl->update();
  // The log window offers its occupancy simulation only to a run without a
  // port: the port may have been set since the window opened.
  if (LogWindow) LogWindow->ZetBezetPagina();
}

}  // namespace u_f_mdi

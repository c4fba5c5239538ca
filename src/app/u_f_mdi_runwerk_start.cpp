// The start of a run: the first of the control thread's three steps, as the
// window does it.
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
#include "u_f_mdi_runwerk.h"
#include "u_joystick.h"
#include "u_hoofdtimers.h"
#include "u_kruising.h"
#include "u_logica.h"
#include "u_loopstand.h"
#include "u_bijzondereacties.h"
#include "u_netwerkclient.h"
#include "u_seinstanden.h"
#include "u_cyclusstappen.h"
#include "u_baanoverzicht.h"
#include "u_lok_richting.h"
#include "u_lok_rij.h"
#include "u_loopstatistiek.h"
#include "u_parallel.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_mdi_hulp.h"
#include "u_f_mdi_lokhaken.h"

namespace u_f_mdi {

namespace {

using hulp::DS;
using hulp::Nu;

// The text of a check that refuses the start.
struct TStartFout : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The %g form drops trailing zeros: 3.1 becomes "3.1" and 3.0 becomes "3".
std::string VersieTekst(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

// Resets the run state, opens and checks the link, switches the station on and arms the moments
// that the cycle tests. A check refuses by throwing, and both catches then stop the communication.
// What follows the try block also runs after a refused start, so it must not assume a running
// control.
void Tf_mdi::TRunWerk::StartRun() {
  Tf_mdi& m = mdi_;
  // Read once for the whole start. The first chooses the protocol steps, the second is the station
  // as configured; they are tested separately because they can differ.
  const uint8_t ds = u_varia::DigitaalSysteem;
  const uint8_t si = u_varia::IngesteldDigitaalSysteem;
  const bool poort = u_centralelink::TCentraleLink::IsPoortIngesteld();

  // Stays false until the last steps of the try block, so after a refused start it still says that
  // no control runs.
  u_varia::BesturingLoopt = false;
  u_varia::TickNu = Nu();
  m.StartWachtOpWissels = true;
  m.PollNu = u_varia::RautenhausAuto;
  // Reports left over from an earlier run would otherwise be handled by the first cycles as if
  // they were new.
  m.GemisteBezetmeldingen.clear();
  m.IbMeldingen.clear();
  m.IbPuntMeldingen.clear();
  m.WachtendeDecoders.clear();
  m.IbMeldingBezig = false;
  try {
    m.AutomatischStopMoment = u_tick::kNietGewapend;
    m.Model().WisselTijdControle = 0;
    m.WachtOpWissels = false;
    m.Besturingsloop().NoodstopVerzoek = u_besturingsloop::TBesturingsloop::TNoodstopVerzoek::Geen;
    m.SlotVoortgang = 0;
    m.IbResetControle = u_tick::kNietGewapend;
    m.EcosKoppelen = false;
    m.Centralelink().CtsControleMoment = u_tick::kNietGewapend;
    m.Centralelink().CtsUit = false;
    m.Loopstatistiek().AfstandStart = 2147483647.0;
    m.Loopstatistiek().AfstandMoment = Nu();
    m.Joystick().StartJoystick();
    if (u_varia::IsWdqDatabase) m.Seinstanden().ResetOverwegen();
    // The occupancy points of MeldBezetStatus are set at the start.
    m.ZetBezetStatusBijStart(m.MeldBezetStatus, u_centralelink::TCentraleLink::IsPoortIngesteld());
    m.SpecialeActies().ActiesBezetStand();
    if (u_varia::WdqComb != 0) {
      // The same condition as in CyclusWerk, which makes this connection in its first turn; in the
      // other case it is made right here.
      if (u_varia::IsWdqDatabase || u_varia::WdqComb == 3)
        m.KruisingStartMoment = u_tick::kMeteen;
      else
        m.Kruising().StartKruisingVerbinding();
    }
    RunStartVensters();
    m.ExtraVenstersBeginstand();
    m.CentraleHaken().WisLocFuncties();
    // A run without a port must not keep a link that an earlier run left open.
    if (!poort) m.CentraleHaken().SluitCommPoorten(false);
    if (poort && !m.ParallelKaarten().InitParallelleKaarten()) throw TStartFout("");
    // A link that is still open from the previous run is used again; the ports are opened only
    // when there is none.
    if (poort && !m.CentraleHaken().IsVerbonden(TPoort::Digitaal) && !m.CentraleHaken().InitCommPoorten(true))
      throw TStartFout("Communicatie kan niet worden gestart!");
    // System 5 skips all link checks and the switching on. The steps after this block apply to it
    // as well.
    if (ds != 5) {
      if (m.CentraleHaken().IsVerbonden(TPoort::Digitaal)) {
        std::string fout;
        // On refusal InitSysteem leaves its reason in fout, which becomes the text of the error.
        if (!m.CentraleHaken().InitSysteem(TPoort::Digitaal, fout)) throw TStartFout(fout);
        if (m.CentraleHaken().IsVerbonden(TPoort::Hccm) && !m.CentraleHaken().InitSysteem(TPoort::Hccm, fout))
          throw TStartFout("HCCM: " + fout);
        // Does not return: it ends in a throw. For systems 3 and 6, when an earlier start did get
        // an answer, it first closes the ports, since a port left open would be used again by the
        // next start. Clearing VerbindingGemaakt gives a second failure in a row the short text
        // only.
        auto geenRespons = [&](const std::string& basis) {
          std::string tekst = basis;
          if ((ds == 3 || ds == 6) && m.VerbindingGemaakt) {
            tekst += "\nEr was wel communicatie tussen de PC en de centrale eenheid. De communicatiepoort wordt "
                     "nu gesloten. Je kan het nogmaals proberen of er nu wel een verbinding tot stand wil komen!";
            m.CentraleHaken().SluitCommPoorten(true);
            m.VerbindingGemaakt = false;
          }
          throw TStartFout(tekst);
        };
        if (!m.CentraleHaken().GetVerbindingOke(TPoort::Digitaal))
          geenRespons(ds == 2 && !m.CentraleStappen().KanZenden()
                          ? "De centrale eenheid is buiten Zorvalen om in de stopstand komen te staan. Je moet de "
                            "centrale eenheid ook weer handmatig aan zetten (=op \"GO\" drukken) of resetten."
                          : "Er is geen respons van de centrale eenheid van de treinbaan!");
        if (m.CentraleHaken().IsVerbonden(TPoort::Hccm) && !m.CentraleHaken().GetVerbindingOke(TPoort::Hccm))
          geenRespons("Er is geen respons van het HCCM-rek!");
        if (m.Hsi88Actief != 0 && !m.CentraleStappen().StartHsi88(fout)) throw TStartFout("HSI-88: " + fout);
        if (m.Om32Actief) m.CentraleStappen().OpenSom();
        if (ds == 6 && m.CentraleStappen().IbAlleenMarklin())
          throw TStartFout(
              "De communicatie tussen de PC en de Intellibox of TWIN-Center staat ingesteld op alleen het "
              "M\xE4rklin protocol. Hierdoor kan Zorvalen niet juist functioneren.\n\nHet betreft hier 'special "
              "option' nr. 2. Deze moet worden ingesteld op '2' (=zowel M\xE4rklin als P50X)!");
        if (ds == 4) {
          const double v = m.CentraleHaken().LenzVersieCentrale();
          // In tenths, rounded: 2.3 is 23 tenths, not 22.99...
          const long tienden = std::lround(v * 10);
          if (tienden < 20) throw TStartFout("Zorvalen heeft minimaal een Lenzversie 2.0 nodig!");
          // LenzVersie is in tenths as well. A setting of 36 against a measured 3.5 (35) is
          // refused and shown as 3.6 and 3.5; a setting of 30 passes, because a newer station is
          // accepted.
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
          const double v = m.CentraleStappen().DinamoVersieCentrale();
          // DinVersie counts in tenths, so a measured 3.0 becomes 30 and is refused for a setting
          // of 31. The ports are closed before the throw, which makes the next attempt open them
          // afresh.
          if (std::lround(v * 10) < u_varia::DinVersie) {
            m.CentraleHaken().SluitCommPoorten(true);
            throw TStartFout(
                "De configuratie in Zorvalen van DINAMO heeft een te hoog versienummer.\nJouw DINAMO systeem is "
                "versie " + VersieTekst(v) +
                ". Pas eerst in Zorvalen in instellingen per database / systeem specifiek het versienummer aan.");
          }
        }
        // Reached only when all checks above have passed, so the steps for this kind of station
        // can count on a link that answers.
        m.CentraleStappen().CentraleStartPerSoort();
      }
      m.CentraleStappen().SRCPSlaStroomOver();
      // After a broken LocoNet link HoofdWerk has set LnStroomHerstel, and the run then begins
      // with the power off instead of on.
      if (ds == 13 && m.LnStroomHerstel)
        m.CentraleStappen().LNStroomUit();
      else
        m.CentraleHaken().SysteemAan(TPoort::Digitaal);
      m.CentraleHaken().SysteemAan(TPoort::Hccm);
      m.CentraleHaken().SysteemAan(TPoort::Hsi88);
      if (ds == 6) {
        m.CentraleStappen().IntelliboxStart();
        m.LokHaken().ControleerLokDecoders();
      }
      if (ds == 8) m.CentraleStappen().EditsProStart();
      if (ds == 13 || m.CentraleStappen().LocoNetViaIntellibox()) m.CentraleStappen().LocoNetSlots();
    }
    LaadOm32Configuratie();
    // One clock reading for all these moments keeps their distances exact. At 10000 with an
    // ActueelCheckHand of 2000, events are read from 10500, turnouts released from 11000 and
    // hand-set turnouts checked from 12500.
    const int64_t nu = Nu();
    m.WisselsVrijMaken = true;
    m.WisselsVrijMoment = nu + 1000;
    m.VolgendeHandCheck = nu + 500 + u_varia::ActueelCheckHand;
    m.EventsVanaf = nu + 500;
    m.StandenGewijzigd = false;
    // False for stations that must first report themselves; HandshakeStap then sets it during the
    // cycles. The others are ready at once, and so do the steps below that test the flag.
    m.CommGereed = !(ds == 7 || ds == 10 || ds == 12 || ds == 13 || ds == 15 ||
                   (ds == 6 && si == 6 && m.CentraleStappen().LocoNetViaIntellibox()));
    m.ZetRijdenMenu();
    if ((ds == 0 || ds == 1) && m.CentraleHaken().IsVerbonden(TPoort::Digitaal)) m.CentraleStappen().InitSelectrix();
    // If the station is not ready yet, AutoStart stays set and HandshakeStap chooses automatic
    // driving later. Until then the mode is not driving.
    if (u_varia::AutoStart && m.CommGereed) {
      m.SoortRijdenClick(m.mr_automatisch);
      u_varia::AutoStart = false;
    } else {
      m.SoortRijdenClick(m.mr_nietrijden);
    }
    // The HCCM cards of both kinds are refreshed from here on.
    m.VernieuwIoKaarten = true;
    m.VernieuwLatchKaarten = true;
    m.AanvullenBttt();
    // The block cards must be set up before the hand routes below put their locomotives on them.
    if (u_varia::BlokSysteem) BlokkenInitBlokkaart();
    // The hand routes still set give their block cards the locomotive again.
    if (m.Baanoverzicht) m.Baanoverzicht->HerhaalHandStraten();
    if (ds == 3 || u_varia::HccmWisProt)
      for (int i = 0; i < 4; ++i) m.VernieuwWisseldecoders(true);
    if (u_varia::BlokSysteem) m.Model().BijwerkenBlokgroepen();
    if (ds == 4) m.Cyclusstappen().LenzPolBezetmeldersNu();
    // StuurAlleLocs(true) sets LocsGestuurd, the else branch clears it, and StopRun sends
    // directions only when it is set. The ECoS follows later, from HandshakeStap.
    if (ds == 2 || ds == 6 || ds == 8)
      StuurAlleLocs(true);
    else
      m.LocsGestuurd = false;

    // The station may already be switched on at this point, so a refusal has to go through the
    // catch, which stops the communication again. The window with the parts is opened first, so
    // the user can correct the record.
    if (!ControleerDigitaleOnderdelen()) {
      m.OpenDigitaleOnderdelen();
      throw TStartFout("Digitale onderdelen bevat \xE9\xE9n of meer ongeldige records!");
    }
    ControleerLokFormaten();
    // Only now, so the time spent on opening ports and on the checks does not count in the cycle
    // times.
    StartCyclusTijd(Nu());
    m.LeesAantal = 0;
    m.LeesDuur = 0;
    m.LeesDuurTotaal = 0;
    m.LeesTeLang = 0;
    // Unarmed by default; the switch below sets a limit for stations whose handshake may not take
    // too long.
    m.CommStartLimiet = u_tick::kNietGewapend;
    m.ServerControleMoment = u_tick::kNietGewapend;
    // Arming the feedback reading.
    m.PollInterval = u_varia::BezetLeesInterval;
    // A fresh reading, because the steps since the previous one may have taken time that would
    // shorten the intervals.
    const int64_t start = Nu();
    switch (ds) {
      case 0:
      case 1:
      case 2:
        // The first poll waits two intervals: an interval of 250 at 10000 gives 10500. With
        // interval 0 it comes at once, unless RautenhausAuto is on; then it comes after 250 ms and
        // PollNu asks for it.
        m.PollMoment = m.PollInterval != 0 ? start + 2 * m.PollInterval : u_tick::kMeteen;
        if (m.PollMoment == u_tick::kMeteen && u_varia::RautenhausAuto) {
          m.PollMoment = start + 250;
          m.PollNu = true;
        }
        break;
      case 3:
      case 4:
      case 6:
      case 8:
        // One interval ahead when there is one. With interval 0 system 4 is not polled at all,
        // while 3, 6 and 8 are polled at once.
        m.PollMoment = m.PollInterval != 0 ? start + m.PollInterval : ds == 4 ? u_tick::kNietGewapend : u_tick::kMeteen;
        break;
      case 7:
      case 10:
      case 12:
        m.PollMoment = u_tick::kNietGewapend;
        // HandshakeStap stops the communication with an error when the station has not reported by
        // this moment.
        m.CommStartLimiet = start + 5000;
        break;
      case 13:
        m.PollMoment = u_tick::kNietGewapend;
        m.CommStartLimiet = start + 2000;
        break;
      case 15:
        // This system also waits for its handshake, but no limit is armed for it here.
        m.PollMoment = u_tick::kNietGewapend;
        break;
      default:
        m.PollMoment = u_tick::kMeteen;
        break;
    }
    m.Loopstatistiek().NieuweStatistiekDag();
    u_varia::SpookActief = false;
    // The rest lasts at least 500 ms: a SpookRust of 200 gives 500, one of 800 gives 800.
    m.SpookRustTot = start + (u_varia::SpookRust >= 500 ? u_varia::SpookRust : 500);
    // Remembered for a later start: geenRespons uses it to tell a link that was lost from one that
    // never worked.
    if (m.CentraleHaken().IsVerbonden(TPoort::Digitaal) && (ds == 3 || ds == 6)) m.VerbindingGemaakt = true;
    // For a station that is not ready, HandshakeStap does this once it has reported.
    if (m.CommGereed) m.InitWisselsEnSeinen(0);
    m.Loopstand().SchrijfCrashBestand();
    m.Cyclusstappen().ResetControleblokken(true);
    // The reset must come before the pass, which then works out the actions from a clean state
    // before the first cycle.
    m.LogischeActies().ResetLogischeActies();
    m.LogischeActies().CyclusActies();
    // Allows twice the set time for the first report: 4000 at 10000 gives 18000. The product is
    // taken in 64 bits, so a large setting does not overflow. Without a link there are no reports
    // to wait for, and the watch stays unarmed.
    m.MeldingControleMoment = m.MeldingControleTijd > 0 && m.CentraleHaken().IsVerbonden(TPoort::Digitaal)
                                ? Nu() + 2 * static_cast<int64_t>(m.MeldingControleTijd)
                                : u_tick::kNietGewapend;
    m.EersteRun = false;
    m.LogischeActies().VoorEersteStart = false;
    // Set after every step that can refuse the start; the choice made by the network below relies
    // on it.
    u_varia::BesturingLoopt = true;
    m.ZetDefaultTabTijd();
    m.Hoofdtimers().ZetTestKnop(true);
  } catch (const std::exception& e) {
    m.StopCommunicatieMetFout(e.what());
  } catch (...) {
    m.StopCommunicatieMetFout("");
  }
  // A driving mode the network chose while the start ran is set now, and
  // forgotten either way; only after a start that succeeded: a failed one
  // has stopped communication.
  QAction* keuze = m.NetwerkClient().RijdenNaStart;
  // Cleared before the test, so a choice that cannot be used now does not turn up at a later
  // start.
  m.NetwerkClient().RijdenNaStart = nullptr;
  if (keuze && u_varia::BesturingLoopt && m.ma_centrale && m.ma_centrale->isChecked()) m.SoortRijdenClick(keuze);
  if (!poort && !u_varia::TestModus && !u_varia::DemoDatabase && !u_varia::NetwerkModus)
    m.VoegMeldingToe("helpid=96285Deze sessie draait in demo mode. Er is geen communicatie met je digitale systeem!");
  // Shown once, as the flag is cleared afterwards. The name comes from the configured system and
  // not from ds; si counts from 0, so system 3 asks for item 4.
  if ((ds == 3 || ds == 8 || ds == 9 || ds == 14) && m.NietMeerOndersteund) {
    m.VoegMeldingToe("Vanwege de geringe aantal gebruikers wordt digitaal systeem \"" +
                   U_basis::GeefItem(si + 1, u_varia::DigitaalSystemen) +
                   "\" niet meer ondersteund. Eventuele bugs met betrekking tot dit digitale systeem worden niet "
                   "meer in behandeling!\n\nAdvies: ga uitkijken naar andere software!");
    m.NietMeerOndersteund = false;
  }
  m.ZetCentraleTag(0);
}

// Both counters get the same start, so the control run and the statistics measure over the same
// period.
void Tf_mdi::TRunWerk::StartCyclusTijd(int64_t Start) {
  mdi_.Besturingsloop().StartCyclusTijd(Start);
  mdi_.Loopstatistiek().StartCyclusTijd(Start);
}

// The flag records the call and the result records the sending: after a start in which no loco
// needed a command, LocsGestuurd is true and the answer false. The loop does not stop at the first
// one sent, because every loco must have its turn.
bool Tf_mdi::TRunWerk::StuurAlleLocs(bool Start) {
  mdi_.LocsGestuurd = Start;
  bool gestuurd = false;
  for (u_lok::TLokRij* rij : mdi_.LokRijen)
    if (rij && u_lok::ZetRichtingBijStartStop(*rij, Start)) gestuurd = true;
  return gestuurd;
}

void Tf_mdi::TRunWerk::BlokkenInitBlokkaart() {
  mdi_.InitBlokkaarten();
  // The light level is a DINAMO setting and needs an open link; the block cards above are set up
  // without one too.
  if (DS() == 7 && mdi_.CentraleHaken().IsVerbonden(TPoort::Digitaal)) mdi_.com_digitaal->DinZetLichtNiveau(u_varia::DinLicht);
}

// Collects the kinds that fit the station and looks up each record's Soort among them. One unknown
// kind is enough for false; a missing or empty list and null records raise no objection.
bool Tf_mdi::TRunWerk::ControleerDigitaleOnderdelen() {
  if (!u_varfil::LijstBztm) return true;
  std::vector<std::string> aangeboden;
  U_basis::AlleFunctieDecPerDigsys(true, nullptr, &aangeboden, false);
  const auto& lijst = *u_varfil::LijstBztm;
  for (int i = 0; i < lijst.Count(); ++i) {
    const u_varfil::TFileBztm* r = lijst.Records(i);
    if (r && std::find(aangeboden.begin(), aangeboden.end(), r->Soort) == aangeboden.end()) return false;
  }
  return true;
}

// Stops at the first bad record, so the user corrects one locomotive per attempt. When the station
// gives no codes, every format passes.
void Tf_mdi::TRunWerk::ControleerLokFormaten() {
  Tf_mdi& m = mdi_;
  std::vector<std::string> codes;
  m.com_digitaal->KopieerStapCodes(&codes);
  const bool ecos = DS() == 10 && m.CentraleHaken().IsVerbonden(TPoort::Digitaal);
  for (u_lok::TLokRij* rij : m.LokRijen) {
    if (!rij) continue;
    // Comes before the format check in the same loop, so the ECoS follows each loco up to and
    // including the one that is refused.
    if (ecos && rij->EcosId > 0) m.com_digitaal->EcosVolgObject(std::to_string(rij->EcosId));
    // A loco without a format of its own runs on the station's default.
    if (codes.empty() || rij->Protocol.empty() ||
        std::find(codes.begin(), codes.end(), platform::HoofdLettersAscii(rij->Protocol)) != codes.end())
      continue;
    // Must happen before the throw, because the text tells the user that the locomotive is already
    // selected.
    m.ToonLokRecord(rij->LokId);
    const uint8_t ds = DS();
    throw TStartFout("Bij locomotief \"" + rij->Naam + "\" heeft het veld \"" +
                     (ds == 4 || ds == 6 ? "aantal stappen decoder" : "Soort decoder") +
                     "\" een ongeldige waarde!\nVoordat het rijden gestart kan worden, moet dit eerst worden "
                     "aangepast. De locomotief is al geselecteerd.");
  }
}

// Both windows may be absent and are then passed over. The update call only queues a repaint,
// which Qt carries out once its messages are handled.
void Tf_mdi::TRunWerk::RunStartVensters() {
  Tf_mdi& m = mdi_;
  // The variable-route window made in advance at start is drawn anew.
  if (u_varia::StartDrgl)
    if (u_f_child::Tf_child* drgl = m.ZoekKindWindow("f_drgl")) drgl->update();
  // The log window offers its occupancy simulation only to a run without a
  // port: the port may have been set since the window opened.
  if (m.LogWindow) m.LogWindow->ZetBezetPagina();
}

}  // namespace u_f_mdi

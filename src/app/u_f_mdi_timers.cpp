// The three timers of the main window beside the control cycle (queued
// messages, the autostart and the test simulation, the blink phase and the
// window refreshes) and a few small services other parts call.
#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cctype>

#include "berichten.h"
#include "u_centralelink.h"
#include "u_f_mdi.h"
#include "u_lok.h"
#include "u_lok_zoekroute.h"
#include "u_varfil_tabel.h"
#include "u_varia.h"
#include "u_varrdn_blok.h"
#include "u_varrdn_blokbeeld.h"
#include "u_f_mdi_hulp.h"
#include "u_f_child.h"

namespace u_f_mdi {

namespace {
using hulp::DS;
constexpr int kHelpStilstaandeLok = 96020;
}  // namespace

void Tf_mdi::MaakTimers() {
  auto maak = [this](int ms, void (Tf_mdi::*handler)()) {
    auto* t = new QTimer(this);
    t->setInterval(ms);
    connect(t, &QTimer::timeout, this, [this, handler] { (this->*handler)(); });
    return t;
  };
  tim_melding = maak(50, &Tf_mdi::tim_meldingTimer);
  tim_test = maak(750, &Tf_mdi::tim_testTimer);
  tim_divers = maak(250, &Tf_mdi::tim_diversTimer);
  // The blink phase and the refreshes run as long as the window lives.
  tim_divers->start();
}

void Tf_mdi::VoegMeldingToe(const std::string& Tekst) {
  Model().u_varrdn::TMdiModel::VoegMeldingToe(Tekst);
  Meldingen.push_back(Tekst);
  if (!ma_centrale->isChecked() && tim_melding) tim_melding->start();
  // A reload command: the loco overview waits for the reload to switch it on.
  if (Tekst.rfind("$$", 0) == 0) ZetOverzichtBijwerken(false);
}

void Tf_mdi::MeldStilstaandeLok(u_lok::TLokRij* Lok) {
  StilstaandeLok = Lok;
  if (!ma_centrale->isChecked() && tim_melding) tim_melding->start();
}

void Tf_mdi::ZetMeldingTimer() {
  if ((!Meldingen.empty() || StilstaandeLok || MeldingTimerNodig) && tim_melding && !tim_melding->isActive())
    tim_melding->start();
}

void Tf_mdi::ZetTestKnop(bool Aan) {
  if (!tim_test) return;
  tim_test->setInterval(BedieningGeblokkeerd ? 25 : u_varia::TestTijd);
  if (Aan)
    tim_test->start();
  else
    tim_test->stop();
}

void Tf_mdi::tim_meldingTimer() {
  tim_melding->stop();
  if (u_lok::TLokRij* lok = StilstaandeLok) {
    StilstaandeLok = nullptr;
    SpeelGeluid("", 0, "");
    std::string tekst = "Locomotief " + lok->Naam + " staat ten onrechte stil";
    if (u_varrdn::TBlok* blok = u_lok::GeefHuidigBlok(lok)) {
      std::string naam = blok->Omschrijving;
      std::transform(naam.begin(), naam.end(), naam.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      tekst += " in " + naam;
      blok->StartKnipperen();
    }
    tekst += ".";
    if (u_varia::MeldWin) {
      ToonMelding(tekst);
    } else if (platform::Bericht(tekst + "\nWil je de locomotief oproepen?", platform::BerichtSoort::Fout,
                                 platform::mbYesNo, kHelpStilstaandeLok) == platform::mrYes &&
               std::find(LokRijen.begin(), LokRijen.end(), lok) != LokRijen.end()) {
      ToonRijwindow(lok, 0);
    }
  }
  if (MeldingTimerNodig) {
    MeldingTimerNodig = false;
    ma_centraleClick(ma_centrale);
  }
  // A reload waits while a route search holds the model: it comes again
  // at the next tick of this timer.
  // It waits as well while a dialog of the menus shows: the dialog may hold
  // records the reload frees.
  const bool herladenWacht = !Meldingen.empty() && Meldingen.front().rfind("$$", 0) == 0 &&
                             (u_lok::IsRouteZoekenBezig() || DialoogActief);
  if (herladenWacht) {
    tim_melding->start();
  } else if (!Meldingen.empty()) {
    const std::string melding = Meldingen.front();
    Meldingen.erase(Meldingen.begin());
    if (melding.rfind("$$", 0) == 0) {
      if (!WordtVernietigd) HerlaadGegevens(melding.size() > 2 && melding[2] == '1');
    } else if (!melding.empty()) {
      std::string tekst = melding;
      int context = 0;
      if (melding.rfind("helpid=", 0) == 0) {
        const std::string nummer = melding.substr(7, 5);
        context = std::all_of(nummer.begin(), nummer.end(), [](unsigned char c) { return std::isdigit(c); }) &&
                          !nummer.empty()
                      ? std::stoi(nummer)
                      : 0;
        tekst = melding.size() > 12 ? melding.substr(12) : std::string();
      }
      if (!u_varia::MeldWin || context != 0)
        ToonInformatie(tekst, context);
      else
        MeldingNaarVenster(tekst);
    }
  }
  if (!ma_centrale->isChecked() && !Meldingen.empty()) tim_melding->start();
}

void Tf_mdi::tim_testTimer() {
  if (centraleLink_->AutostartBezig) {
    // The start waits (the timer stays on) while a dialog of the menus shows.
    if (DialoogActief) return;
    tim_test->stop();
    if (IsPoortIngesteld() && DS() == 3 && !GetVerbindingOke(TPoort::Digitaal)) InitCommPoorten(true);
    if (IsPoortIngesteld() && !GetVerbindingOke(TPoort::Digitaal)) {
      tim_test->start();
      return;
    }
    centraleLink_->AutostartBezig = false;
    if (!IsPoortIngesteld()) tim_test->start();
    ma_centraleClick(ma_centrale);
    return;
  }
  if (EventsVanaf != u_tick::kNietGewapend && EventsVanaf <= u_tick::GeefTickCount()) TestSimulatieStap();
}

void Tf_mdi::tim_diversTimer() {
  if (KnipperAftelling != 0) {
    --KnipperAftelling;
  } else {
    KnipperFase = KnipperFase == 1 ? 2 : 1;
    for (QWidget* w : QApplication::topLevelWidgets()) platform::SendMessage(w, WM_Knipper, KnipperFase);
    u_varrdn::KnipperBlokken(Model(), KnipperFase);
    for (QObject* baan : BaanEditors()) platform::SendMessage(baan, WM_KnipperZichtbaar, KnipperFase);
    KnipperAftelling = 1;
  }
  LokOverzichtVerversen();
  for (TRijwindow* w : std::vector<TRijwindow*>(Rijwindows))
    if (w && w->Lok && std::find(Rijwindows.begin(), Rijwindows.end(), w) != Rijwindows.end())
      RijwindowVerversen(w);
  if (u_varia::NetwerkModus && !NetwerkActief() && NetwerkAfgebroken) {
    if (NetwerkHerstelAftelling != 0) {
      --NetwerkHerstelAftelling;
    } else {
      VerbindNetwerk();
      NetwerkHerstelAftelling = 8;
    }
  }
}

int Tf_mdi::GeefUniekNr(int Kandidaat, const std::string& Sleutel) { return u_varfil::GeefUniekNr(Kandidaat, Sleutel); }

bool Tf_mdi::VoerExtraFunctieUit(const std::string& Tekst) {
  TExtraFunctiesVenster* venster = ZoekExtraFunctiesVenster();
  // The registered crane window is found by its name.
  auto kraanVenster = [this] { return dynamic_cast<TExtraFunctiesVenster*>(ZoekKindWindow("f_extr")); };
  if (!venster) venster = kraanVenster();
  if (!venster) {
    OpenWindowOpNaam("ma_extr");
    venster = ZoekExtraFunctiesVenster();
    if (!venster) venster = kraanVenster();
  }
  return venster ? venster->VoerUit(Tekst) : true;
}

void Tf_mdi::ToonBlokkaartWaarde(u_varrdn::TBezetmelder* Module, uint8_t Stap, uint8_t Richting, uint8_t Licht) {
  if (LogVensterOpen()) ToonKaartMonitor(Module, Stap, Richting, Licht);
}

void Tf_mdi::tbt_bloksaveClick() {
  if (BlokOnderhoudActief()) SchrijfBlokken();
}

}  // namespace u_f_mdi

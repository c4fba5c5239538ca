#include "u_f_mdi.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

#include "u_lok.h"
#include "U_basis.h"
#include "u_besturingsloop.h"
#include "u_centralelink.h"
#include "u_centralestappen.h"
#include "u_cyclusstappen.h"
#include "u_f_log.h"
#include "u_f_mdi_cyclusvenster.h"
#include "u_f_mdi_delen.h"
#include "u_f_mdi_geluiden.h"
#include "u_f_mdi_hulp.h"
#include "u_f_mdi_instellingen.h"
#include "u_f_mdi_lokhaken.h"
#include "u_f_mdi_loopstand.h"
#include "u_f_mdi_wdq.h"
#include "u_geluiden.h"
#include "u_infodienst.h"
#include "u_instellingen.h"
#include "u_joystick.h"
#include "u_kruising.h"
#include "u_kleurenschema.h"
#include "u_loopstand.h"
#include "u_loopstatistiek.h"
#include "u_parallel.h"
#include "u_tableaus.h"
#include "u_logica.h"
#include "u_programmadiensten.h"
#include "Wissels.h"
#include "ansi.h"
#include "berichten.h"
#include "filenameedit.h"
#include "inifile.h"
#include "u_f_child.h"
#include "u_f_info.h"
#include "u_f_klok.h"
#include "u_f_mome.h"
#include "u_vensterfabriek.h"
#include "u_varia.h"
#include "u_varfil.h"
#include "u_varrdn_bezet.h"
#include "u_meldingen.h"
#include "u_rijwindowberichten.h"
#include "u_lok_opdracht.h"
#include "u_lok_stappen.h"
#include "u_f_mdi_centralestappen.h"
#include "u_f_mdi_lokvensters.h"
#include "u_f_mdi_meldingen.h"
#include "u_f_mdi_modelvenster.h"
#include "u_f_mdi_noodstop.h"
#include "u_f_mdi_onderdelen.h"
#include "u_f_mdi_rijwindow.h"
#include "u_f_mdi_runwerk.h"
#include "u_f_mdi_statistiek.h"
#include "u_rijmodus.h"
#include "u_hoofdtimers.h"

namespace u_f_mdi {

Tf_mdi* f_mdi = nullptr;

Tf_mdi* VensterVanModel(u_varrdn::TMdiModel* Model) {
  auto* houder = dynamic_cast<u_modelhouder::TModelHouder*>(Model);
  auto* venster = houder ? dynamic_cast<Tf_mdi::TModelVenster*>(houder->Omgeving()) : nullptr;
  return venster ? &venster->Mdi() : nullptr;
}

namespace {
// How long closing waits for the control thread before it cuts it off.
constexpr int kSluitWachtTijd = 5000;

u_baanoverzicht::TBaanoverzichtFabriek& Fabriek() {
  static u_baanoverzicht::TBaanoverzichtFabriek fabriek;
  return fabriek;
}
}  // namespace

void Tf_mdi::ZetBaanoverzichtFabriek(u_baanoverzicht::TBaanoverzichtFabriek F) { Fabriek() = std::move(F); }

const u_baanoverzicht::TBaanoverzichtFabriek& Tf_mdi::BaanoverzichtFabriek() { return Fabriek(); }

// ==== Driving window factory (u_f_lory) ====
namespace {
Tf_mdi::TRijwindowFabriek& RijFabriek() {
  static Tf_mdi::TRijwindowFabriek fabriek;
  return fabriek;
}
}  // namespace

void Tf_mdi::ZetRijwindowFabriek(TRijwindowFabriek F) { RijFabriek() = std::move(F); }

const Tf_mdi::TRijwindowFabriek& Tf_mdi::RijwindowFabriek() { return RijFabriek(); }

TRijwindow* Tf_mdi::MaakRijwindow() { return RijwindowFabriek() ? RijwindowFabriek()(this) : new TRijwindow(this); }
// ==== end driving window factory ====

// ==== The crossing link and the info service ====


void Tf_mdi::SluitInfoDienst() { Infodienst().SluitInfoDienst(); }
// ==== end crossing link and info service ====

// ==== The control run ====

class Tf_mdi::TBesturingsOmgeving final : public u_besturingsloop::TBesturingsOmgeving {
 public:
  explicit TBesturingsOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override { mdi_.SchrijfLog(Categorie, Tekst); }
  void SchrijfTestLog(const std::string& Tekst) override { mdi_.SchrijfTestLog(Tekst); }
  void VoegMeldingToe(const std::string& Tekst) override { mdi_.VoegMeldingToe(Tekst); }
  void StartRun() override { mdi_.RunWerk().StartRun(); }
  void StopRun() override { mdi_.RunWerk().StopRun(); }
  void CyclusWerk() override { mdi_.RunWerk().CyclusWerk(); }
  void CyclusAfronden() override { mdi_.RunWerk().CyclusAfronden(); }
  void VerbindingVerbroken(const std::string& Fout) override { mdi_.VerbindingVerbroken(Fout); }
  void ZetMeldingTimer() override { mdi_.Hoofdtimers().ZetMeldingTimer(); }
  bool IsCentraleAan() override { return mdi_.ma_centrale->isChecked(); }
  bool HeeftVerbindingen() override {
    return u_centralelink::TCentraleLink::IsPoortIngesteld() || u_varia::NetwerkModus || u_varia::WdqComb != 0 ||
           mdi_.CentraleHaken().IsVerbonden(TPoort::Digitaal) || mdi_.CentraleHaken().IsVerbonden(TPoort::Hccm) ||
           mdi_.CentraleHaken().IsVerbonden(TPoort::Hsi88) || mdi_.CentraleHaken().IsVerbonden(TPoort::Som);
  }
  void StopKlikAfronden() override { mdi_.StopKlikAfronden(); }
  void VrijgevenModel() override { mdi_.VrijgevenModel(); }
  bool IsNoodstopAan() override { return mdi_.ma_noodstop->isChecked(); }
  bool IsNietRijden() override { return mdi_.mr_nietrijden->isChecked(); }
  bool IsAutomatischRijden() override {
    return mdi_.mr_automatisch->isChecked() || mdi_.mr_opstelblokken->isChecked();
  }
  int GeefAantalRijdend() override { return mdi_.Loopstatistiek().AantalRijdend; }
  void VernieuwInfo() override { mdi_.ModelVenster().VernieuwInfo(); }
  void BijwerkenStatistiek() override { mdi_.Loopstatistiek().BijwerkenStatistiek(); }
  bool LogVensterOpen() override { return mdi_.CyclusVenster().LogVensterOpen(); }
  bool IsNT() override { return mdi_.IsNT; }
  bool IsSrcpLokaal() override { return u_centralestappen::TCentraleStappen::IsSrcpLokaal(); }
  void SpeelGeluid(const std::string& Bestand, uint8_t Vlaggen, const std::string& Omschrijving) override {
    mdi_.GeluidOmgeving().SpeelGeluid(Bestand, Vlaggen, Omschrijving);
  }
  void VerwerkLogischeActie(u_varfil::TFileAclo* Actie, bool Waarde) override {
    mdi_.RunWerk().VerwerkLogischeActie(Actie, Waarde);
  }
  bool VoerExtraFunctieUit(const std::string& Tekst) override { return mdi_.RunWerk().VoerExtraFunctieUit(Tekst); }
  void KiesSoortRijden(int Nummer) override {
    QAction* soort = nullptr;
    switch (Nummer) {
      case 9: soort = mdi_.mr_opstelblokken; break;
      case 10: soort = mdi_.mr_automatisch; break;
      case 11: soort = mdi_.mr_nietrijden; break;
      case 12: soort = mdi_.mr_bestemming; break;
      default: break;
    }
    if (soort && !soort->isChecked()) mdi_.SoortRijdenClick(soort);
  }
  // Every turnout (but those claimed over the crossing link) marked defect, or cleared.
  void ZetWisselsDefect(bool Defect) override {
    for (::Wissels::TWissel* w : mdi_.Wissels)
      if (w->NetwerkRol != 2) w->ZetDefect(Defect);
  }
  void VoerActieLetterUit(char Letter, u_varrdn::TActiObject* Actie) override {
    mdi_.RunWerk().VoerActieLetterUit(Letter, Actie);
  }
  void VoegWisselOpdrachtToe(std::unique_ptr<TWisselOpdracht> Opdracht) override {
    mdi_.WisselOpdrachten.Voeg(std::move(Opdracht), {});
  }
  void NoodstopAan(std::vector<std::string>& Fouten) override { mdi_.Noodstop().NoodstopAan(Fouten); }
  bool NoodstopUit(std::vector<std::string>& Fouten, std::string& Reden) override {
    return mdi_.Noodstop().NoodstopUit(Fouten, Reden);
  }
  void NoodstopPerLok(bool Aan, std::vector<std::string>& Fouten) override {
    mdi_.Noodstop().NoodstopPerLok(Aan, Fouten);
  }
  // Every HSI-88 module has to report again before its inputs count.
  void NaNoodstopWissel() override { mdi_.HsiHoogsteModule = 0; }

 private:
  Tf_mdi& mdi_;
};

std::unique_ptr<u_besturingsloop::TBesturingsOmgeving> Tf_mdi::TOnderdelen::MaakBesturingsOmgeving(Tf_mdi& Mdi) {
  return std::make_unique<TBesturingsOmgeving>(Mdi);
}

bool Tf_mdi::BesturingBezig() const { return onderdelen_->besturingsloop_->BesturingBezig(); }
bool Tf_mdi::WachtOpBesturing(int Ms) { return Besturingsloop().WachtOpBesturing(Ms); }
void Tf_mdi::WisselNoodstop() { Besturingsloop().WisselNoodstop(); }
// ==== end control run ====

// ==== The station link ====

class Tf_mdi::TCentraleLinkOmgeving final : public u_centralelink::TCentraleLinkOmgeving {
 public:
  explicit TCentraleLinkOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override { mdi_.SchrijfLog(Categorie, Tekst); }
  bool IsVerbonden(TPoort Poort) override { return mdi_.CentraleHaken().IsVerbonden(Poort); }
  bool IsNT() override { return mdi_.IsNT; }
  bool IsHsi88InGebruik() override { return mdi_.Hsi88Actief > 0; }
  bool IsOm32InGebruik() override { return mdi_.Om32Actief; }
  void ZetTestKnop(bool Aan) override { mdi_.Hoofdtimers().ZetTestKnop(Aan); }
  bool CentraleVensterOpen() override { return mdi_.CentraleHaken().CentraleVensterOpen(); }
  void CentraleVensterRegel(uint8_t Soort, const std::string& Tekst) override {
    mdi_.CentraleHaken().CentraleVensterRegel(Soort, Tekst);
  }

 private:
  Tf_mdi& mdi_;
};

std::unique_ptr<u_centralelink::TCentraleLinkOmgeving> Tf_mdi::TOnderdelen::MaakCentraleOmgeving(Tf_mdi& Mdi) {
  return std::make_unique<TCentraleLinkOmgeving>(Mdi);
}

// ==== end station link ====

// ==== The report handlers ====

u_lok::TLokRij* Tf_mdi::ZoekLokOpAdres(uint16_t Adres) const { return onderdelen_->meldingen_->ZoekLokOpAdres(Adres); }
u_varrdn::TBlok* Tf_mdi::ZoekBlokOpNummer(int Nummer) const { return onderdelen_->meldingen_->ZoekBlokOpNummer(Nummer); }
bool Tf_mdi::IsNoodstop() { return ma_noodstop->isChecked(); }
void Tf_mdi::SchrijfTestLog(const std::string& Tekst) { platform::LogRegel(Tekst); }
// ==== end report handlers ====

// ==== The run state ====

// ==== end run state ====

Tf_mdi::Tf_mdi(QWidget* parent)
    : QMainWindow(parent),
      TModelEigenaar(nullptr),
      onderdelen_(std::make_unique<TOnderdelen>(*this)),
      com_digitaal(Centralelink().com_digitaal),
      com_hccm(Centralelink().com_hccm),
      com_hsi88(Centralelink().com_hsi88),
      com_som(Centralelink().com_som) {
  onderdelen_->centraleHaken_ = MaakCentraleHaken();
  onderdelen_->lokHaken_ = std::make_unique<TLokHaken>(*this);
  onderdelen_->loopstandOmgeving_ = std::make_unique<TLoopstandOmgeving>(*this);
  onderdelen_->loopstand_ = std::make_unique<u_loopstand::TLoopstand>(Model(), *onderdelen_->loopstandOmgeving_);
  {
    u_modelhouder::TModelHouder::TDelen& delen = Model().Delen;
    delen.Simulatie = onderdelen_->simulatie_.get();
    delen.Loopstand = onderdelen_->loopstand_.get();
    delen.LokRijen = onderdelen_->lokRijen_.get();
    delen.NetwerkClient = onderdelen_->netwerkclient_.get();
  }
  onderdelen_->kleurenschemas_ = std::make_unique<u_kleurenschema::TKleurenschemas>(
      Model(), [this]() -> QWidget* { return Baanoverzicht ? Baanoverzicht->Venster() : nullptr; });
  onderdelen_->instellingenOmgeving_ = std::make_unique<TInstellingenOmgeving>(*this);
  onderdelen_->instellingen_ = std::make_unique<u_instellingen::TInstellingen>(*onderdelen_->instellingenOmgeving_);
  onderdelen_->loopstatistiek_ =
      std::make_unique<u_loopstatistiek::TLoopstatistiek>(std::make_unique<TStatistiekOmgeving>(*this));
  MaakGeluiden();
  MaakCyclusstappen();
  onderdelen_->runWerk_ = std::make_unique<TRunWerk>(*this);
  onderdelen_->logica_ = std::make_unique<u_logica::TLogischeActies>(
      *onderdelen_->logicaVenster_, Model(),
      u_logica::TLogicaBronnen{this, &mr_opstelblokken, &Besturingsloop().NoodstopOpgeheven,
                               &Besturingsloop().NoodstopPulsTot, &Loopstatistiek().NieuweDagTot,
                               &Loopstand().DatabaseHersteld});
  onderdelen_->noodstop_ =
      std::make_unique<u_noodstop::TNoodstopStappen>(std::make_unique<TNoodstopOmgeving>(*this), Besturingsloop());
  onderdelen_->rijmodus_ = std::make_unique<u_rijmodus::TRijmodus>(u_rijmodus::TRijmodusItems{
      &ma_centrale, &mr_nostop, &mr_nietrijden, &mr_automatisch, &mr_bestemming, &mr_opstelblokken});
  Model().Delen.Besturingsloop = onderdelen_->besturingsloop_.get();
  Model().Delen.Statistiek = onderdelen_->loopstatistiek_.get();
  Model().Delen.Rijmodus = onderdelen_->rijmodus_.get();
  f_mdi = this;
  u_varrdn::f_mdi = &Model();
  u_varrdn::ZetLokDiensten(&onderdelen_->lokDiensten_);
  u_lok::ZetBlokDiensten(&onderdelen_->blokDiensten_);
  onderdelen_->programmaDiensten_ = std::make_unique<u_programmadiensten::TProgrammaLokDiensten>(*this);
  u_lok::ZetLokDiensten(onderdelen_->programmaDiensten_.get());
  onderdelen_->handroutes_->Koppel();
  MaakParallelKaarten();
  MaakTableaus();
  MaakJoystick();
  ZetModelDelen();
  onderdelen_->wdq_ = std::make_unique<TWdqStart>(*this);
  MaakHandregelaars();
  u_varia::BesturingLoopt = false;
  u_varia::ThreadKlaarEvent.Reset();
  // File and folder dialogs start in the open database's folder.
  platform::ZetDialoogStartMap([] {
    if (u_varia::DatabaseNaam.empty() && !u_varia::DemoDatabase) return QString();
    return platform::NaarQString(U_basis::GeefDatabaseMap(u_varia::DatabaseNaam, u_varia::DemoDatabase));
  });
  MaakMenus();
  MaakStatusBar();
  MaakTimers();
  onderdelen_->meldingenOmgeving_ = std::make_unique<TMeldingenOmgeving>(*this);
  onderdelen_->meldingen_ = std::make_unique<u_meldingen::TMeldingen>(*onderdelen_->meldingenOmgeving_, Model(), Centralelink());
  CentraleMeldingen().MaakPoorten();
  onderdelen_->centraleStappenOmgeving_ = MaakStappenOmgeving();
  onderdelen_->centraleStappen_ = std::make_unique<u_centralestappen::TCentraleStappen>(*onderdelen_->centraleStappenOmgeving_, Centralelink(),
                                                                           Model(), CentraleMeldingen());
  CentraleStappen().KoppelCentrale();
  Model().Delen.Meldingen = onderdelen_->meldingen_.get();
  Model().Delen.CentraleOpdrachten = onderdelen_->centraleStappen_.get();
  Model().Delen.Handregelaars = onderdelen_->handregelaars_.get();
}

Tf_mdi::~Tf_mdi() {
  WordtVernietigd = true;
  // No timer may act on a window that is going.
  for (QTimer* t : {tim_melding, tim_test, tim_divers})
    if (t) t->stop();
  // The model host outlives the timers' part: from here its messages go to
  // the log only.
  Model().Delen.Hoofdtimers = nullptr;
  // No call of the thread may reach this window any more.
  Besturingsloop().SluitBesturing(kSluitWachtTijd);
  VrijgevenModel();
  CentraleStappen().OntkoppelCentrale();
  // From here a call of the model reaches none of the window's parts.
  Model().Delen = {};
  if (u_varrdn::LokDiensten == &onderdelen_->lokDiensten_) u_varrdn::ZetLokDiensten(nullptr);
  if (&u_lok::BlokDiensten() == &onderdelen_->blokDiensten_) u_lok::ZetBlokDiensten(nullptr);
  if (&u_lok::LokDiensten() == onderdelen_->programmaDiensten_.get()) u_lok::ZetLokDiensten(nullptr);
  onderdelen_->handroutes_->Ontkoppel();
  if (u_varrdn::f_mdi == &Model()) u_varrdn::f_mdi = nullptr;
  if (f_mdi == this) f_mdi = nullptr;
}

void Tf_mdi::MaakMenus() {
  auto maak = [this](const char* tekst, bool aanvinkbaar) {
    auto* a = new QAction(platform::NaarQString(tekst), this);
    a->setCheckable(aanvinkbaar);
    return a;
  };
  ma_centrale = maak("&Centrale eenheid", true);
  ma_centrale->setData(0);
  // The handler inverts the checked state itself; the action's own toggle
  // is taken back first.
  connect(ma_centrale, &QAction::triggered, this, [this](bool aan) {
    ma_centrale->blockSignals(true);
    ma_centrale->setChecked(!aan);
    ma_centrale->blockSignals(false);
    ma_centraleClick(ma_centrale);
  });
  // The screen saver stays off while communication runs; the state is read
  // once the click that changed it has settled.
  connect(ma_centrale, &QAction::toggled, this,
          [this] { U_basis::HoudSchermbeveiligingTegen(ma_centrale->isChecked()); }, Qt::QueuedConnection);
  tbb_centraleAan = maak("Start communicatie", true);
  tbb_centraleUit = maak("Stop communicatie", true);
  tbb_centraleUit->setChecked(true);
  for (QAction* knop : {tbb_centraleAan, tbb_centraleUit})
    connect(knop, &QAction::triggered, this, [this, knop](bool) {
      // A button shows the state; the click decides.
      knop->setChecked(!knop->isChecked());
      tbbCentraleClick(knop);
    });
  ma_noodstop = maak("&Noodstop", true);
  tbb_noodstop = maak("Noodstop", false);
  connect(ma_noodstop, &QAction::triggered, this, [this](bool aan) {
    ma_noodstop->setChecked(!aan);
    ma_noodstopClick();
  });
  // While the stop is on the button only beeps; it never lifts the stop.
  connect(tbb_noodstop, &QAction::triggered, this, [this] {
    if (ma_noodstop->isChecked())
      QApplication::beep();
    else
      WisselNoodstop();
  });
  mr_nostop = maak("Negeer &stop- en wachttijden", true);
  connect(mr_nostop, &QAction::triggered, this, [this] { mr_nostopClick(); });
  mr_soortrijden = maak("Soort rijden", false);
  rijdenGroep_ = new QActionGroup(this);
  rijdenGroep_->setExclusive(true);
  mr_nietrijden = maak("Niet rijden", true);
  mr_opstelblokken = maak("Naar opstelblokken", true);
  mr_bestemming = maak("Volgens bestemming", true);
  mr_automatisch = maak("Geheel automatisch", true);
  for (QAction* item : {mr_nietrijden, mr_opstelblokken, mr_bestemming, mr_automatisch}) {
    rijdenGroep_->addAction(item);
    connect(item, &QAction::triggered, this, [this, item] { SoortRijdenClick(item); });
  }
  mr_nietrijden->setChecked(true);
  tbb_stopknipper = maak("Stop knipperen", false);
  tbb_stopknipper->setEnabled(false);
  m_netwerk = maak("Netwerk", false);
  m_netwerk->setEnabled(u_varia::NetwerkModus);
  // Every other item and button of the menus and toolbars.
  MaakMenusAlgemeen();
  MaakMenusRijden();
  MaakMenusOnderhouden();
  MaakMenusVensters();
  MaakKnoppen();
  ZetNoodstopKnop(false);
}

int Tf_mdi::CentraleTag() const { return centraleTag_; }
void Tf_mdi::ZetCentraleTag(int Tag) {
  centraleTag_ = Tag;
  ma_centrale->setData(Tag);
}

void Tf_mdi::ZetDefaultTabTijd() {
  DefTabMoment = u_varia::DefTijd == 0 ? u_tick::kNietGewapend : u_tick::GeefTickCount() + u_varia::DefTijd;
}

// ---- Closing ----

u_baanontwerp::TBaanOntwerp* Tf_mdi::ActiefOntwerp() {
  QMdiSubWindow* sub = MdiArea ? MdiArea->currentSubWindow() : nullptr;
  for (u_baanontwerp::TBaanOntwerp* o : Ontwerpen) {
    QWidget* w = o->OntwerpVenster();
    if (sub ? sub->widget() == w : (w && w->isActiveWindow())) return o;
  }
  return nullptr;
}

void Tf_mdi::FormCloseQuery(QObject*, bool& CanClose) {
  CanClose = true;
  // An open designer is asked first; it may keep the program open.
  const std::vector<u_baanontwerp::TBaanOntwerp*> ontwerpen = Ontwerpen;
  for (u_baanontwerp::TBaanOntwerp* o : ontwerpen)
    if (std::find(Ontwerpen.begin(), Ontwerpen.end(), o) != Ontwerpen.end() && !o->MagSluitenBijAfsluiten()) {
      CanClose = false;
      return;
    }
  if (CentraleTag() == 1) {
    int antwoord = platform::Bericht(
        "Zorvalen is nog bezig met afsluiten communicatie PC && digitaal systeem. Je kan beter even wachten "
        "totdat dit proces is afgesloten.\n\nWil je even wachten?",
        platform::BerichtSoort::Waarschuwing, platform::mbYesNo);
    if (antwoord == platform::mrYes) {
      CanClose = false;
    } else {
      u_varia::ThreadKlaarEvent.Zet();
      Besturingsloop().WachtDeadline = u_tick::GeefTickCount() + kSluitWachtTijd;
    }
  }
  // The drive window's edit of the distance is taken over by its own
  // window when it loses the focus; the bookkeeping of the active window ends.
  if (CanClose) ZetActiefWindow(nullptr);
}

void Tf_mdi::closeEvent(QCloseEvent* e) {
  bool magSluiten = true;
  FormCloseQuery(this, magSluiten);
  if (magSluiten) FormClose(this, magSluiten);
  if (!magSluiten) {
    e->ignore();
    return;
  }
  e->accept();
  SluitAf();
}

void Tf_mdi::SluitAf() {
  StopAlleLokRijen(true);
  if (BesturingBezig()) {
    // The run ends after the cycle under way; the model stays until the
    // thread has made its last call.
    if (ma_centrale->isChecked()) {
      ma_centrale->setChecked(false);
      ZetCentraleTag(1);
    }
    u_besturingsloop::TBesturingsloop& loop = Besturingsloop();
    loop.VrijgevenNaBesturing = true;
    if (loop.WachtDeadline == u_tick::kNietGewapend) loop.WachtDeadline = u_tick::GeefTickCount() + kSluitWachtTijd;
    if (loop.InBesturingStap() > 0) {
      // Closed from inside a call of the thread: that call must end first.
      // The end of the thread frees the model; should it not come, the
      // timer cuts the thread off.
      QTimer::singleShot(kSluitWachtTijd, this, [this] {
        u_besturingsloop::TBesturingsloop& loop = Besturingsloop();
        if (!loop.VrijgevenNaBesturing || !loop.BesturingBezig() || loop.InBesturingStap() > 0) return;
        loop.OntkoppelBesturing();
        SchrijfLog(0x40, "Besturing afgekapt bij afsluiten");
        loop.VrijgevenNaBesturing = false;
        VrijgevenModel();
      });
      return;
    }
    if (!loop.WachtOpBesturing(kSluitWachtTijd)) {
      loop.OntkoppelBesturing();
      SchrijfLog(0x40, "Besturing afgekapt bij afsluiten");
    }
    loop.VrijgevenNaBesturing = false;
  }
  VrijgevenModel();
}

void Tf_mdi::VrijgevenModel() {
  if (modelVrijgegeven_) {
    // Run records kept over a teardown for a rebuild that did not come.
    if (!LokRijen.empty()) {
      if (f_over) f_over->WisRegels();
      u_lok::VrijgevenLokRijen(Model());
    }
    return;
  }
  modelVrijgegeven_ = true;
  // The hand routes are released while the blocks and run records they name
  // still exist (the state writer leaves them set: it also serves back-ups).
  if (Baanoverzicht) Baanoverzicht->VrijgevenAlleHandStraten();
  Wissels.clear();
  Ontkoppelrails.clear();
  for (TRijwindow* w : Rijwindows) delete w;
  Rijwindows.clear();
  ActiefRijwindow = nullptr;
  // The jobs name actions and logical actions of the model.
  Besturingsloop().VertraagdeActies.Clear();
  // The main window's own lists name blocks, groups and run records.
  Cyclusstappen().VertraagdeBlokvrijgaven.clear();
  Cyclusstappen().GenummerdeBlokken.clear();
  BlokParen.clear();
  BlokParenV.clear();
  GedeeldeWissels.clear();
  BouwNamenLijsten(false);
  Cyclusstappen().Controleblokken.clear();
  VerhoogdeVoorrang.clear();
  Hoofdtimers().StilstaandeLok = nullptr;
  // The run records first: they refer to blocks and points.
  if (f_over) f_over->WisRegels();
  u_lok::VrijgevenLokRijen(Model());
  VrijgevenModelLijsten();
  // Last the diagram, which owns the track elements the model pointed at.
  Baanoverzicht.reset();
}

// ==== The train routes ====

void Tf_mdi::VulTreinroutes(TRijwindow* Venster) {
  if (Venster) Venster->ZetTreinroutes(Treinroutes().RijwindowTreinroutes);
}
// ==== end train routes ====


// ==== The upkeep of the active-loco list ====

void Tf_mdi::VulHandregelaarsRijwindows() {
  // A window may close while an earlier one refills: each is looked up again.
  for (TRijwindow* w : std::vector<TRijwindow*>(Rijwindows))
    if (w && std::find(Rijwindows.begin(), Rijwindows.end(), w) != Rijwindows.end())
      platform::SendMessage(w, u_rijwindowberichten::WM_VulHandregelaars);
}

// ==== end upkeep of the active-loco list ====


// ==== Hand routes of hand-driven locomotives ====

// ==== end hand routes ====

// ==== The cycle's work steps (u_cyclusstappen); what they ask of the window
// is answered by TCyclusVenster (u_f_mdi_cyclusvenster.cpp) ====

void Tf_mdi::MaakCyclusstappen() {
  onderdelen_->cyclusVenster_ = std::make_unique<TCyclusVenster>(*this);
  onderdelen_->cyclusstappen_ = std::make_unique<u_cyclusstappen::TCyclusStappen>(
      CyclusVenster(), Model(),
      u_cyclusstappen::TLoopVelden{Besturingsloop().CyclusNummer, Besturingsloop().SysteemNoodstopControle,
                                   PollInterval, PollMoment, PollNu, IbResetControle, IbMeldingen, IbMeldingBezig,
                                   HeeftBezetmelders, LeesStart, LeesDuur, LeesAantal, LeesDuurTotaal, LeesTeLang,
                                   SpookRustTot, VolgendeHandCheck});
  Model().Delen.Cyclusstappen = onderdelen_->cyclusstappen_.get();
}

// ==== end the cycle's work steps ====

// ==== The logical actions (u_logica): the routines other units and tests
// call through the window ====
void Tf_mdi::MeldLogischeGebeurtenis(int Soort) { LogischeActies().MeldLogischeGebeurtenis(Soort); }
// ==== end the logical actions ====

}  // namespace u_f_mdi

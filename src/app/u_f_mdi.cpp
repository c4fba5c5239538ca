#include "u_f_mdi.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <algorithm>

#include "u_lok.h"
#include "U_basis.h"
#include "u_infodienst.h"
#include "u_kruising.h"
#include "u_programmadiensten.h"
#include "Wissels.h"
#include "ansi.h"
#include "berichten.h"
#include "filenameedit.h"
#include "u_varia.h"

namespace u_f_mdi {

Tf_mdi* f_mdi = nullptr;

Tf_mdi* VensterVanModel(u_varrdn::TMdiModel* Model) {
  auto* houder = dynamic_cast<u_modelhouder::TModelHouder*>(Model);
  return houder ? dynamic_cast<Tf_mdi*>(houder->Omgeving()) : nullptr;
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
// ==== end driving window factory ====

// ==== The crossing link and the info service ====

class Tf_mdi::TVerbindingOmgeving final : public u_kruising::TKruisingOmgeving,
                                           public u_infodienst::TInfoOmgeving {
 public:
  explicit TVerbindingOmgeving(Tf_mdi& Mdi) : mdi_(Mdi) {}
  void SchrijfLog(uint32_t Categorie, const std::string& Tekst) override { mdi_.SchrijfLog(Categorie, Tekst); }
  void SchrijfTestLog(const std::string& Tekst) override { mdi_.SchrijfTestLog(Tekst); }
  const std::multimap<std::string, ::Wissels::TWissel*>& GeefGedeeldeWissels() override {
    return mdi_.GedeeldeWissels;
  }
  void ZetKruisingStartMoment(int64_t Moment) override { mdi_.KruisingStartMoment = Moment; }
  void ToonKruisingBox(const std::string& Tekst) override { mdi_.ToonKruisingBox(Tekst); }
  bool IsBezigMetLaden() override { return mdi_.IsBezigMetLaden(); }
  const std::vector<u_lok::TLokRij*>& GeefLokRijen() override { return mdi_.LokRijen; }

 private:
  Tf_mdi& mdi_;
};

bool Tf_mdi::IsKruisingWissel(::Wissels::TWissel* Wissel) { return u_kruising::TKruising::IsKruisingWissel(Wissel); }
bool Tf_mdi::IsKruisingVerbonden() { return kruising_->IsKruisingVerbonden(); }
void Tf_mdi::StuurNaarKruising(int Code, int Nummer) { kruising_->StuurNaarKruising(Code, Nummer); }
void Tf_mdi::StartKruisingVerbinding() { kruising_->StartKruisingVerbinding(); }
void Tf_mdi::SluitKruisingVerbinding() { kruising_->SluitKruisingVerbinding(); }

void Tf_mdi::ZetInfoDienst() { infodienst_->ZetInfoDienst(); }
void Tf_mdi::SluitInfoDienst() { infodienst_->SluitInfoDienst(); }
bool Tf_mdi::HeeftInfoPoort() { return u_infodienst::TInfoDienst::HeeftInfoPoort(); }
void Tf_mdi::StuurLokStand(int Client, u_lok::TLokRij* Rij, u_varrdn::TBlok* Blok) {
  infodienst_->StuurLokStand(Client, Rij, Blok);
}
// ==== end crossing link and info service ====

Tf_mdi::Tf_mdi(QWidget* parent)
    : QMainWindow(parent),
      TModelEigenaar(this),
      verbindingOmgeving_(std::make_unique<TVerbindingOmgeving>(*this)),
      kruising_(std::make_unique<u_kruising::TKruising>(*verbindingOmgeving_, verbindingNummers_)),
      infodienst_(std::make_unique<u_infodienst::TInfoDienst>(*verbindingOmgeving_, verbindingNummers_)) {
  kleurenschemas_ = std::make_unique<u_kleurenschema::TKleurenschemas>(
      Model(), [this]() -> QWidget* { return Baanoverzicht ? Baanoverzicht->Venster() : nullptr; });
  f_mdi = this;
  u_varrdn::f_mdi = &Model();
  u_varrdn::ZetLokDiensten(&lokDiensten_);
  u_lok::ZetBlokDiensten(&blokDiensten_);
  programmaDiensten_ = std::make_unique<u_programmadiensten::TProgrammaLokDiensten>(*this);
  u_lok::ZetLokDiensten(programmaDiensten_.get());
  KoppelHandrouteDiensten();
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
  MaakPoorten();
  KoppelCentrale();
}

Tf_mdi::~Tf_mdi() {
  WordtVernietigd = true;
  // No timer may act on a window that is going.
  for (QTimer* t : {tim_melding, tim_test, tim_divers})
    if (t) t->stop();
  if (besturing_) {
    // No call of the thread may reach this window any more.
    besturing_->Ontkoppel();
    WachtDeadline = u_tick::kNietGewapend;
    if (WachtOpBesturing(kSluitWachtTijd)) {
      besturing_.reset();
    } else {
      SchrijfLog(0x40, "Besturing niet beeindigd bij afsluiten");
      // A running thread object cannot be destroyed; it makes no more calls.
      (void)besturing_.release();
    }
  }
  Besturing = nullptr;
  VrijgevenModel();
  OntkoppelCentrale();
  if (u_varrdn::LokDiensten == &lokDiensten_) u_varrdn::ZetLokDiensten(nullptr);
  if (&u_lok::BlokDiensten() == &blokDiensten_) u_lok::ZetBlokDiensten(nullptr);
  if (&u_lok::LokDiensten() == programmaDiensten_.get()) u_lok::ZetLokDiensten(nullptr);
  OntkoppelHandrouteDiensten();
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

bool Tf_mdi::BesturingBezig() const { return besturing_ && !besturing_->IsKlaar(); }

bool Tf_mdi::IsPoortIngesteld() { return u_varia::CommPort != 0 && !u_varia::NoCommPrt; }

void Tf_mdi::ZetDefaultTabTijd() {
  DefTabMoment = u_varia::DefTijd == 0 ? u_tick::kNietGewapend : u_tick::GeefTickCount() + u_varia::DefTijd;
}

bool Tf_mdi::WachtOpBesturing(int Ms) {
  if (!besturing_) return true;
  const int64_t deadline = u_tick::GeefTickCount() + Ms;
  // Also bounded in real time, should the tick clock stand still.
  QElapsedTimer echt;
  echt.start();
  while (!besturing_->IsKlaar()) {
    int64_t nu = u_tick::GeefTickCount();
    if (nu > deadline || nu > WachtDeadline || echt.elapsed() > Ms) break;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // At most 10 ms, then the thread's next call is taken in again.
    if (!besturing_->IsKlaar()) besturing_->wait(QDeadlineTimer(10));
  }
  if (!besturing_->IsKlaar()) return false;
  // The body has made its last call: what is left of it ends at once.
  besturing_->wait();
  return true;
}

void Tf_mdi::RuimBesturingOp() {
  if (besturing_ && besturing_->IsKlaar()) {
    besturing_->wait();
    besturing_.reset();
  }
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
      WachtDeadline = u_tick::GeefTickCount() + kSluitWachtTijd;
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
    vrijgevenNaBesturing_ = true;
    if (WachtDeadline == u_tick::kNietGewapend) WachtDeadline = u_tick::GeefTickCount() + kSluitWachtTijd;
    if (inBesturingStap_ > 0) {
      // Closed from inside a call of the thread: that call must end first.
      // The end of the thread frees the model; should it not come, the
      // timer cuts the thread off.
      QTimer::singleShot(kSluitWachtTijd, this, [this] {
        if (!vrijgevenNaBesturing_ || !BesturingBezig() || inBesturingStap_ > 0) return;
        besturing_->Ontkoppel();
        SchrijfLog(0x40, "Besturing afgekapt bij afsluiten");
        vrijgevenNaBesturing_ = false;
        VrijgevenModel();
      });
      return;
    }
    if (!WachtOpBesturing(kSluitWachtTijd)) {
      besturing_->Ontkoppel();
      SchrijfLog(0x40, "Besturing afgekapt bij afsluiten");
    }
    vrijgevenNaBesturing_ = false;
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
  VertraagdeActies.Clear();
  // The main window's own lists name blocks, groups and run records.
  VertraagdeBlokvrijgaven.clear();
  GenummerdeBlokken.clear();
  BlokParen.clear();
  BlokParenV.clear();
  GedeeldeWissels.clear();
  BouwNamenLijsten(false);
  Controleblokken.clear();
  VerhoogdeVoorrang.clear();
  StilstaandeLok = nullptr;
  // The run records first: they refer to blocks and points.
  if (f_over) f_over->WisRegels();
  u_lok::VrijgevenLokRijen(Model());
  VrijgevenModelLijsten();
  // Last the diagram, which owns the track elements the model pointed at.
  Baanoverzicht.reset();
}

}  // namespace u_f_mdi

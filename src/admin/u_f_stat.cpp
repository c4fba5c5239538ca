/*
 * Shows running statistics as a stack of up to eight graphs in a child window and lets the user
 * choose the graphs and how they are drawn. The records come through the Metingen callback;
 * VerwerkMeting condenses them to one point per graph, and both Herbouw and a change of frequency
 * replay the stored records through it. The tables of graphs, menu items and kSoorten share one
 * index, so their order must agree. The check marks in the menus are the working state, from which
 * layout and scaling are derived and which is saved in the ini file. FormShow has to restore the
 * settings before it replays the records, because the frequency decides which points arise.
 */
#include "u_f_stat.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <algorithm>

#include "ansi.h"
#include "inifile.h"
#include "u_loopstatistiek.h"
#include "u_varia.h"

namespace u_f_stat {

namespace {

using ToviGraph::TToonGemiddelde;
using ToviGraph::TToviGraph;

// The least height per visible graph. Three graphs need 3 * 90 + 13 = 283 pixels plus the menu
// bar.
constexpr int kGrafiekHoogte = 90;
const char* const kSectie = "FStat";

// The fixed properties of one graph. Bit is independent of the position in the table, so rows can
// be moved without changing what a saved selection means; the bits themselves must stay unique and
// unchanged.
struct TGrafiekSoort {
  const char* Titel;
  const char* MenuTekst;
  const char* TekstActueel;
  double Max;
  uint8_t Decimals;
  int Bit;  // bit of "items"
};

// In the order of the layout.
const TGrafiekSoort kSoorten[Tf_stat::kAantalGrafieken] = {
    {"Rijdende treinen", "Rijdende treinen", "loc(s)", 5, 0, 1},
    {"Te verwachten kilometers per uur", "Te verwachten kilometers per uur", "km", 5, 1, 2},
    {"Aantal cycli", "Aantal cycli", "cycli", 50, 0, 16},
    {"CPU gebruik", "CPU gebruik", "%", 100, 0, 8},
    {"Geheugen gebruik", "Geheugen gebruik", "kb", 5, 0, 4},
    {"Wijzigingen bezetmeldpunten", "Wijziging bezetmeldpunten", "bezet", 5, 0, 32},
    {"Locomotief opdrachten", "Locomotief opdrachten", "opdr", 5, 0, 64},
    {"Wissel/sein opdrachten", "Wissel/sein opdrachten", " opdr", 5, 0, 128},
};

bool stat_TestModus() { return u_varia::TestModus || u_varia::TesterModus; }

// A stored index, or its default when it lies outside 0..Aantal-1.
int stat_LeesIndex(const char* Sleutel, int Standaard, int Aantal) {
  // The caller must have checked that IniFile exists. The result is used as an array index, hence
  // the range check: a stored 7 with Aantal 3 gives the default.
  const int i = u_varia::IniFile->ReadInteger(kSectie, Sleutel, Standaard);
  return i >= 0 && i < Aantal ? i : Standaard;
}

}  // namespace

Tf_stat::Tf_stat(QMdiArea* Area, u_f_mdi::Tf_mdi* Mdi) : Tf_child(Area), mdi_(Mdi) {
  setObjectName("f_stat");
  setWindowTitle(platform::NaarQString("Statistieken"));
  HeeftToonNaLaden = true;
  BewaarGrootte = true;
  // The main window is tested at each call and not just here, so the callback returns null once
  // mdi_ is empty.
  if (Mdi) Metingen = [this]() -> const std::vector<TMeting>* { return mdi_ ? &mdi_->Loopstatistiek().StatSeconden : nullptr; };

  MenuBalk = new QMenuBar(this);
  // Keeps the bar inside this window on platforms with a shared menu bar, because PlaatsGrafieken
  // places it and reserves its height.
  MenuBalk->setNativeMenuBar(false);
  ma_bewerken = MenuBalk->addMenu(platform::NaarQString("Bewerken"));
  ma_bewerken->setObjectName("ma_bewerken");
  QObject::connect(ma_bewerken, &QMenu::aboutToShow, this, [this] { ma_bewerkenClick(); });

  pop_stat = new QMenu(this);
  pop_stat->setObjectName("pop_stat");
  // Builds a submenu of which one item at a time is checked. The actions land in Doel in the order
  // of the texts, and that position is the value later stored in the ini file, so reordering the
  // texts changes the meaning of saved settings. Doel needs room for all of them.
  auto groep = [this](const char* Titel, std::initializer_list<const char*> Items, QAction** Doel) {
    QMenu* sub = pop_stat->addMenu(platform::NaarQString(Titel));
    auto* g = new QActionGroup(sub);
    g->setExclusive(true);
    int i = 0;
    for (const char* tekst : Items) {
      QAction* a = sub->addAction(platform::NaarQString(tekst));
      a->setCheckable(true);
      a->setData(i);
      g->addAction(a);
      Doel[i++] = a;
      QObject::connect(a, &QAction::triggered, this, [this, a] { pop_statClick(a); });
    }
    return sub;
  };
  pop_stat_punt = groep("Punten", {"Zeer veel", "Veel", "Normaal", "Weinig"}, pop_punten.data());
  pop_stat_gem =
      groep("Gemiddelde", {"Alleen zichtbare punten", "Alle waarden", "Geen gemiddelde"}, pop_gemiddelde.data());
  pop_stat_freq = groep("Frequentie", {"Snel", "Normaal", "Langzaam"}, pop_frequentie.data());
  pop_stat->addSeparator();
  pop_stat_dyna = pop_stat->addAction(platform::NaarQString("Dynamisch maximum"));
  pop_stat_dyna->setCheckable(true);
  // Qt has toggled the item before this runs. It therefore calls DynamischGekozen directly, as
  // pop_statClick would toggle it back.
  QObject::connect(pop_stat_dyna, &QAction::triggered, this, [this] { DynamischGekozen(); });
  // Start values until FormShow reads the ini file. setChecked does not emit triggered, so nothing
  // is saved or redrawn here.
  pop_punten[2]->setChecked(true);
  pop_gemiddelde[1]->setChecked(true);
  pop_frequentie[0]->setChecked(true);

  // Both tables must follow the order of kSoorten, otherwise a member would point to a graph with
  // another title and another bit.
  TToviGraph** velden[kAantalGrafieken] = {&gra_rijdend, &gra_km,        &gra_cycli,   &gra_cpu,
                                           &gra_mem,     &gra_bezetmeld, &gra_locopdr, &gra_wisopdr};
  QAction** menuVelden[kAantalGrafieken] = {&mb_rijdend, &mb_km,        &mb_cycli,   &mb_cpu,
                                            &mb_mem,     &mb_bezetmeld, &mb_locopdr, &mb_wisopdr};
  for (int i = 0; i < kAantalGrafieken; ++i) {
    const TGrafiekSoort& s = kSoorten[i];
    auto* g = new TToviGraph(this);
    g->setTitle(platform::NaarQString(s.Titel));
    g->SetTekstActueel(s.TekstActueel);
    g->SetDecimals(s.Decimals);
    g->Max = s.Max;
    g->Raster = 15;
    g->SetToonGemiddelde(TToonGemiddelde::tgGeheel);
    g->resize(g->width(), kGrafiekHoogte);
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    // pop_statPopup goes first, so that the menu opens with the right items enabled.
    QObject::connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& p) {
      pop_statPopup();
      pop_stat->popup(g->mapToGlobal(p));
    });
    *velden[i] = g;
    grafieken_[static_cast<size_t>(i)] = g;
    QAction* item = ma_bewerken->addAction(platform::NaarQString(s.MenuTekst));
    item->setCheckable(true);
    // The menu has toggled the item already.
    QObject::connect(item, &QAction::triggered, this, [this] { GrafiekGekozen(); });
    *menuVelden[i] = item;
    items_[static_cast<size_t>(i)] = item;
  }

  ZetMinimaleHoogte(0);
  ZetMinimaleBreedte(450);
  OverslaanTeller = 0;
  LaatsteMetingLeeg = true;
  // The default 3 is bits 1 and 2: the running trains and the kilometers per hour.
  const int bits = u_varia::IniFile ? u_varia::IniFile->ReadInteger(kSectie, "items", 3) : 3;
  for (int i = 0; i < kAantalGrafieken; ++i) items_[static_cast<size_t>(i)]->setChecked((bits & kSoorten[i].Bit) != 0);
  // Graphs that are not available are switched off after reading, and then at least one is kept
  // on. A stored 12 (CPU 8 and memory 4) can thus end up empty, in which case the running trains
  // are shown.
  if (!stat_TestModus()) mb_mem->setChecked(false);
  if (!u_varia::CpuMonitorActief) mb_cpu->setChecked(false);
  if (std::none_of(items_.begin(), items_.end(), [](QAction* a) { return a->isChecked(); })) mb_rijdend->setChecked(true);
  resize(500, 2 * kGrafiekHoogte + 13 + MenuBalk->sizeHint().height());
  PlaatsGrafieken();
}

// Called here because a virtual call made from the base destructor would no longer reach the
// overrides of this class.
Tf_stat::~Tf_stat() { VoorVrijgeven(); }

// ---- The records into points ----

void Tf_stat::VerwerkMeting(int Index, double GemKmPerUur) {
  // Makes one point per Frequentie + 1 calls. At 2, two calls only count and the third goes on; at
  // 0 each call does. The counter lives on between calls, so a replay and later live records form
  // one series.
  if (OverslaanTeller < Frequentie) {
    ++OverslaanTeller;
    return;
  }
  OverslaanTeller = 0;
  const std::vector<TMeting>* lijst = Metingen ? Metingen() : nullptr;
  if (!lijst || lijst->empty()) return;
  // An index outside the list, such as -1, means the newest record.
  const int laatste = Index < 0 || Index >= static_cast<int>(lijst->size()) ? static_cast<int>(lijst->size()) - 1 : Index;
  // The window reaches back over the calls that were only counted, so their records still weigh
  // in. At the start of the list it is cut off at record 0.
  const int eerste = std::max(0, laatste - Frequentie);
  int64_t rijdend = 0, cycli = 0, perSeconde = 0, cpu = 0, geheugen = 0, bezet = 0, loc = 0, wissel = 0;
  double km = 0;
  bool iets = false;
  for (int i = eerste; i <= laatste; ++i) {
    const TMeting& m = (*lijst)[static_cast<size_t>(i)];
    // A RijdendSom of -1 marks a record without a measurement. If the window holds nothing else,
    // no point is added.
    if (m.RijdendSom == -1) continue;
    iets = true;
    rijdend += m.RijdendSom;
    km += m.Snelheid;
    cycli += m.Cycli;
    perSeconde += m.CycliPerSeconde;
    cpu += m.Processor;
    geheugen += m.Geheugen;
    bezet += m.Bezetmeldingen;
    loc += m.LocOpdrachten;
    wissel += m.WisselOpdrachten;
  }
  if (!iets) return;
  // The divisor is the full window, also when records were skipped, so an empty record weighs as
  // zero.
  const int64_t n = Frequentie + 1;
  // RijdendSom is a sum over cycles and is therefore divided by the number of cycles, not of
  // records: 30 over 10 cycles gives 3 trains. Without cycles it is 0, which also avoids dividing
  // by zero.
  const int64_t gemRijdend = cycli < 1 ? 0 : rijdend / cycli;
  const double gemKm = km / static_cast<double>(n);
  gra_rijdend->VoegWaardeToe(static_cast<double>(gemRijdend));
  gra_km->VoegWaardeToe(gemKm);
  gra_mem->VoegWaardeToe(static_cast<double>(geheugen / n));
  gra_cpu->VoegWaardeToe(static_cast<double>(cpu / n));
  gra_cycli->VoegWaardeToe(static_cast<double>(perSeconde / n));
  // Occupancy changes and orders are added as totals over the window, not averages, so a slower
  // frequency gives higher points.
  gra_bezetmeld->VoegWaardeToe(static_cast<double>(bezet));
  gra_locopdr->VoegWaardeToe(static_cast<double>(loc));
  gra_wisopdr->VoegWaardeToe(static_cast<double>(wissel));
  // Cycles, processor and memory do not count here, since they can have values while nothing runs
  // on the layout.
  LaatsteMetingLeeg = gemRijdend == 0 && gemKm == 0 && bezet == 0 && loc == 0 && wissel == 0;
  // The replays pass -1 because they have no average at hand; that is stored as 0.
  gra_km->ZetGemiddelde(GemKmPerUur > 0 ? GemKmPerUur : 0);
}

void Tf_stat::Herbouw(bool AlleenMetingen) {
  // Begin and end enclose the whole replay for each graph and must stay paired. Nothing is cleared
  // here: the points are added to what the graphs already hold.
  for (TToviGraph* g : grafieken_) g->BeginBijwerken();
  if (const std::vector<TMeting>* lijst = Metingen ? Metingen() : nullptr) {
    // With AlleenMetingen empty records are dropped before VerwerkMeting sees them, so they do not
    // advance its skip counter.
    for (size_t i = 0; i < lijst->size(); ++i)
      if (!AlleenMetingen || (*lijst)[i].RijdendSom != -1) VerwerkMeting(static_cast<int>(i), -1);
  }
  for (TToviGraph* g : grafieken_) g->EindeBijwerken();
}

// ---- Showing ----

void Tf_stat::FormShow() {
  Tf_child::FormShow();
  // For these systems the speed graph is both switched off and hidden from the menu, so that it
  // cannot be chosen again.
  const bool zonderKm =
      u_varia::DigitaalSysteem == 3 || (u_varia::DigitaalSysteem == 7 && u_varia::DinVersie < 30);
  if (zonderKm) mb_km->setChecked(false);
  mb_km->setVisible(!zonderKm);
  mb_mem->setVisible(stat_TestModus());
  if (u_varia::IniFile) {
    // Must be set before Herbouw below, which uses it to decide how many records make one point.
    Frequentie = static_cast<uint8_t>(stat_LeesIndex("updsnl", 1, 3));
    pop_frequentie[Frequentie]->setChecked(true);
    const int punten = stat_LeesIndex("punten", 2, 4);
    pop_punten[static_cast<size_t>(punten)]->setChecked(true);
    const int gem = stat_LeesIndex("toongem", 1, 3);
    pop_gemiddelde[static_cast<size_t>(gem)]->setChecked(true);
    for (TToviGraph* g : grafieken_) {
      // Menu positions 0 to 3 become steps 2 to 5, the same mapping as in pop_statClick.
      g->SetStap(static_cast<uint8_t>(punten + 2));
      // The menu position is cast straight to the enum, so the order of the submenu has to match
      // that of TToonGemiddelde.
      g->SetToonGemiddelde(static_cast<TToonGemiddelde>(gem));
    }
    pop_stat_dyna->setChecked(u_varia::IniFile->ReadBool(kSectie, "dynamisch", false));
  }
  // Reads the check marks for average and dynamic maximum, so it comes after both have been
  // restored.
  ZetSoortMax();
  PlaatsGrafieken();
  if (Metingen && Metingen()) Herbouw(true);
}

void Tf_stat::FormActivate() { Tf_child::FormActivate(); }

void Tf_stat::FormDestroy() {
  // A main window that is being destroyed has already left f_mdi and is no
  // longer a Tf_mdi; its own pointer to this window clears itself.
  if (u_f_mdi::f_mdi && mdi_ == u_f_mdi::f_mdi) mdi_->VergeetStatWindow();
  Tf_child::FormDestroy();
}

void Tf_stat::FormResize() {
  Tf_child::FormResize();
  PlaatsGrafieken();
}

void Tf_stat::resizeEvent(QResizeEvent* e) {
  Tf_child::resizeEvent(e);
  PlaatsGrafieken();
}

QSize Tf_stat::minimumSizeHint() const {
  // The null checks here and below let this answer while the menu bar or the items do not exist
  // yet. At least one graph is counted, so the height never shrinks to the bar alone.
  const int boven = MenuBalk ? MenuBalk->sizeHint().height() : 0;
  int zichtbaar = 0;
  for (QAction* a : items_) zichtbaar += a && a->isChecked() ? 1 : 0;
  return {450, std::max(1, zichtbaar) * kGrafiekHoogte + 13 + boven};
}

QSize Tf_stat::sizeHint() const {
  const int boven = MenuBalk ? MenuBalk->sizeHint().height() : 0;
  // Room for two graphs, or more when more are visible, so the preferred size is not below the
  // minimum.
  return QSize(500, 2 * kGrafiekHoogte + 13 + boven).expandedTo(minimumSizeHint());
}

void Tf_stat::PlaatsGrafieken() {
  // A resize can arrive before the menu bar has been made; there is nothing to place then.
  if (!MenuBalk) return;
  const int boven = MenuBalk->sizeHint().height();
  MenuBalk->setGeometry(0, 0, width(), boven);
  const int clientHoogte = std::max(0, height() - boven);
  int zichtbaar = 0;
  for (int i = 0; i < kAantalGrafieken; ++i) zichtbaar += items_[static_cast<size_t>(i)]->isChecked() ? 1 : 0;
  // The height is divided in whole pixels, which leaves a remainder. 400 pixels over three graphs
  // gives 133 and 133, and the last visible one gets 134.
  int laatste = -1;
  for (int i = 0; i < kAantalGrafieken; ++i)
    if (items_[static_cast<size_t>(i)]->isChecked()) laatste = i;
  int y = boven;
  for (int i = 0; i < kAantalGrafieken; ++i) {
    TToviGraph* g = grafieken_[static_cast<size_t>(i)];
    const bool aan = items_[static_cast<size_t>(i)]->isChecked();
    g->setVisible(aan);
    if (!aan) continue;
    // The last visible graph takes the rest of the window.
    const int hoogte = i == laatste ? std::max(0, height() - y) : clientHoogte / zichtbaar;
    g->setGeometry(0, y, width(), hoogte);
    y += hoogte;
  }
  const int minimum = zichtbaar * kGrafiekHoogte + 13 + boven;
  // Set only when it changes. If a new minimum resizes the window and leads back here, the second
  // pass finds it equal and stops.
  if (MinHoogte != minimum) ZetMinimaleHoogte(minimum);
}

// ---- Menus ----

void Tf_stat::SchrijfItems() {
  if (!u_varia::IniFile) return;
  // The counterpart of the reading in the constructor: speed and CPU together are stored as 2 + 8
  // = 10.
  int bits = 0;
  for (int i = 0; i < kAantalGrafieken; ++i)
    if (items_[static_cast<size_t>(i)]->isChecked()) bits |= kSoorten[i].Bit;
  u_varia::IniFile->WriteInteger(kSectie, "items", bits);
}

void Tf_stat::mb_bewerkenClick(QAction* Item) {
  // Toggles the item itself, unlike the menu route, where Qt has done so already. Connecting this
  // to triggered would undo the user's choice.
  Item->setChecked(!Item->isChecked());
  GrafiekGekozen();
}

void Tf_stat::GrafiekGekozen() {
  PlaatsGrafieken();
  SchrijfItems();
}

void Tf_stat::ma_bewerkenClick() {
  // Runs just before the menu opens. When one graph is left its item is disabled, so the user
  // cannot switch off the last one. The CPU item stays disabled as long as the monitor is not
  // active.
  int zichtbaar = 0;
  for (QAction* a : items_) zichtbaar += a->isChecked() ? 1 : 0;
  for (QAction* a : items_) a->setEnabled(!(a->isChecked() && zichtbaar < 2));
  if (!u_varia::CpuMonitorActief) mb_cpu->setEnabled(false);
}

void Tf_stat::pop_statClick(QAction* Item) {
  if (!Item) return;
  // Finds the position of the item in a group, or -1. The groups are tried in turn, and the
  // position found is also the value that is saved.
  auto index = [&](const auto& Lijst) {
    for (size_t i = 0; i < Lijst.size(); ++i)
      if (Lijst[i] == Item) return static_cast<int>(i);
    return -1;
  };
  auto schrijfInt = [](const char* Sleutel, int Waarde) {
    if (u_varia::IniFile) u_varia::IniFile->WriteInteger(kSectie, Sleutel, Waarde);
  };
  auto schrijfBool = [](const char* Sleutel, bool Waarde) {
    if (u_varia::IniFile) u_varia::IniFile->WriteBool(kSectie, Sleutel, Waarde);
  };
  if (const int i = index(pop_punten); i >= 0) {
    Item->setChecked(true);
    for (TToviGraph* g : grafieken_) g->SetStap(static_cast<uint8_t>(i + 2));
    schrijfInt("punten", i);
  } else if (const int f = index(pop_frequentie); f >= 0) {
    Item->setChecked(true);
    // The new frequency must be in place before the replay, since old points cover another number
    // of records. The graphs are therefore emptied and filled again from the whole list.
    Frequentie = static_cast<uint8_t>(f);
    schrijfInt("updsnl", f);
    for (TToviGraph* g : grafieken_) g->BeginBijwerken();
    for (TToviGraph* g : grafieken_) g->Wis();
    gra_km->HerstelMaximum();
    // Empty records go along here, unlike in Herbouw(true), so they do advance the skip counter.
    if (const std::vector<TMeting>* lijst = Metingen ? Metingen() : nullptr)
      for (size_t r = 0; r < lijst->size(); ++r) VerwerkMeting(static_cast<int>(r), -1);
    for (TToviGraph* g : grafieken_) g->EindeBijwerken();
  } else if (const int a = index(pop_gemiddelde); a >= 0) {
    Item->setChecked(true);
    for (TToviGraph* g : grafieken_) g->SetToonGemiddelde(static_cast<TToonGemiddelde>(a));
    // An average over all values and a dynamic maximum exclude each other. Choosing the first
    // switches the second off, saves that and resets the scaling.
    if (a == static_cast<int>(TToonGemiddelde::tgGeheel) && pop_stat_dyna->isChecked()) {
      pop_stat_dyna->setChecked(false);
      schrijfBool("dynamisch", false);
      ZetSoortMax();
    }
    schrijfInt("toongem", a);
  } else if (Item == pop_stat_dyna) {
    // Does the toggling that Qt does itself for a click in the menu, and then follows the same
    // path.
    pop_stat_dyna->setChecked(!pop_stat_dyna->isChecked());
    DynamischGekozen();
  }
}

void Tf_stat::DynamischGekozen() {
  if (u_varia::IniFile) u_varia::IniFile->WriteBool(kSectie, "dynamisch", pop_stat_dyna->isChecked());
  ZetSoortMax();
}

void Tf_stat::pop_statPopup() {
  // Disables the dynamic maximum while the average over all values is chosen, the same rule that
  // pop_statClick applies.
  pop_stat_dyna->setEnabled(!pop_gemiddelde[static_cast<size_t>(TToonGemiddelde::tgGeheel)]->isChecked());
}

void Tf_stat::ZetSoortMax() {
  // The average over all values wins over the dynamic check mark, so a saved combination of both
  // still scales on smAlles. All graphs get the same kind of maximum.
  const bool geheel = pop_gemiddelde[static_cast<size_t>(TToonGemiddelde::tgGeheel)]->isChecked();
  const auto soort =
      !geheel && pop_stat_dyna->isChecked() ? ToviGraph::TSoortMax::smToon : ToviGraph::TSoortMax::smAlles;
  for (TToviGraph* g : grafieken_) g->SetSoortMax(soort);
}

}  // namespace u_f_stat

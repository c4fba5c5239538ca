/*
 * Builds the track diagram window from the layout file and holds its elements while the program
 * runs. LeesPaginas makes the page tabs; BouwBaanoverzicht reads the records kind by kind, makes
 * child widgets and line sets from them and lets Groei track the extent that becomes the window
 * size. The window owns what it makes, while the model, its points and its blocks get plain
 * pointers to part of it. Turnouts, turntables and switches are built without an order queue;
 * ZetInBedrijf supplies it afterwards, and HerstelStanden puts saved positions back.
 */
#include "u_f_baov.h"
#include "geometrie.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QPointer>
#include <QTabBar>
#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <string>

#include "Draaischijf.h"
#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_prcfil.h"
#include "u_varfil_overig.h"
#include "u_varfil_tabel.h"
#include "u_varia.h"
#include "u_varrdn.h"
#include "u_varrdn_blok.h"

namespace u_f_baov {

bool SeinMar = false;
uint16_t EcosOntkoppel = 0;
uint16_t Wis2Stap = 0;
// Takes the place of a turntable's own protocol on an ECoS station when that one lacks "DM"; see
// MaakDraaischijf.
std::string EcosProtocol;
bool OptieZet2x = false;

void OpenBaanVanAf() { u_varfilbaan::OpenBaanVanAf(); }

// Looks the key up in two parallel tables. A key that is not there gives black and no error, so a
// mistyped key shows up only on the screen.
platform::TColor Kleur(const char* Sleutel) {
  for (int i = 0; i < u_varia::AantalKleuren; ++i)
    if (std::strcmp(u_varia::KleurSleutels[i], Sleutel) == 0) return u_varia::Kleuren[i];
  return platform::clBlack;
}

namespace {
// The effective command-station kinds that building asks about.
constexpr uint8_t kLenz = 4;
constexpr uint8_t kEcos = 10;
// A block has no panel of its own in the model; its panel on the diagram
// takes about this much room beside its placement.
constexpr int kBlokBreedte = 45;
constexpr int kBlokHoogte = 17;

int DikteTl() { return u_varia::KleurTl; }

// The largest "P"-placement of a block: right and bottom edge. Summed wide:
// a placement near the end of the int range must not wrap.
void BlokRand(const u_varrdn::TBlok* b, int64_t& rechts, int64_t& onder) {
  rechts = onder = 0;
  const auto& p = b->Plaatsingen;
  // A placement is three entries: page, left, top. For "P0", "100", "40" the right edge is 145 and
  // the bottom 57. An incomplete group at the end is skipped, and without placements both stay 0.
  for (size_t i = 0; i + 2 < p.size(); i += 3) {
    try {
      rechts = std::max<int64_t>(rechts, int64_t{std::stoi(p[i + 1])} + kBlokBreedte);
      onder = std::max<int64_t>(onder, int64_t{std::stoi(p[i + 2])} + kBlokHoogte);
    } catch (const std::exception&) {
      // A placement that is no number places nothing.
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// TInBlok

TInBlok::TInBlok(QWidget* Ouder) : QFrame(Ouder) {
  setFrameStyle(QFrame::NoFrame);
  BepaalGrootte();
  Bereken();
}

// Sizes the marker around its middle: side 6 at MidLeft 50 starts at 47. With an unchanged side it
// returns early and does not look at MidLeft or MidTop, so a moved marker needs its geometry set
// by the caller.
void TInBlok::BepaalGrootte() {
  // The colour scheme's "i-ibg" enlarges the marker.
  const int zijde = ((u_varia::KleurTl != 0) ? 7 : 6) + std::clamp(u_varia::KleurIbg, 0, 100);
  if (zijde == zijde_) return;
  zijde_ = zijde;
  setGeometry(MidLeft - zijde / 2, MidTop - zijde / 2, zijde, zijde);
}

// Derives colour and visibility from the state; the state and colour setters call it after a real
// change. An occupied marker takes the active colour only with BztPntZicht 2 or 3, but is visible
// on its page regardless.
void TInBlok::Bereken() {
  brush_ = (actief_ || (bezet_ && (u_varia::BztPntZicht == 2 || u_varia::BztPntZicht == 3))) ? colorAkt_ : colorUit_;
  setVisible((actief_ || bezet_ || zichtbaar_) && Pagina == pagTab_);
  update();
}

void TInBlok::SetActief(bool Waarde) {
  if (Waarde == actief_) return;
  actief_ = Waarde;
  Bereken();
}

void TInBlok::SetBezet(bool Waarde) {
  if (Waarde == bezet_) return;
  bezet_ = Waarde;
  Bereken();
}

void TInBlok::SetZichtbaar(bool Waarde) {
  if (Waarde == zichtbaar_) return;
  zichtbaar_ = Waarde;
  Bereken();
}

void TInBlok::SetColorAkt(platform::TColor Waarde) {
  if (Waarde == colorAkt_) return;
  colorAkt_ = Waarde;
  Bereken();
}

void TInBlok::SetColorUit(platform::TColor Waarde) {
  if (Waarde == colorUit_) return;
  colorUit_ = Waarde;
  Bereken();
}

void TInBlok::SetPagTab(int Waarde) {
  pagTab_ = Waarde;
  setVisible((actief_ || bezet_ || zichtbaar_) && Pagina == pagTab_);
}

void TInBlok::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(platform::NaarQColor(brush_));
  p.drawEllipse(rect().adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------------------
// Tf_baov: window and finders

Tf_baov::Tf_baov(u_varrdn::TMdiModel* Model, QMdiArea* Area)
    : u_f_child::Tf_child(Area), model_(Model ? Model : u_varrdn::f_mdi) {
  setObjectName("f_baov");
  setWindowTitle("Baanoverzicht");
  tab_pagina = new QTabBar(this);
  // The pages' tabs hang from the bottom edge, under the drawing.
  tab_pagina->setShape(QTabBar::RoundedSouth);
  tab_pagina->setDrawBase(true);
  tab_pagina->setExpanding(false);
  PlaatsTabs();
  TekenenAan = true;
  MaakVerversing();
}

Tf_baov::~Tf_baov() {
  TekenenAan = false;
  // Windows the diagram owns (the hardware test window) go first, while the
  // elements they work on still stand.
  const QObjectList kinderen = children();
  // Loops over a copy, because a deleted window also leaves children().
  for (QObject* kind : kinderen)
    if (auto* venster = qobject_cast<u_f_child::Tf_child*>(kind); venster && venster->isWindow()) delete venster;
  // The subwindow that framed the diagram in the area goes with it: the main
  // window frees the diagram itself, and an empty frame would stay behind.
  // Asked of the parent, not of the kept pointer: when the frame itself is
  // being deleted it is no longer a subwindow, and nothing is left to do.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
    // Released first, so that the frame no longer refers to a window that is being destroyed.
    sub->setWidget(nullptr);
    sub->deleteLater();
  }
  // The controls first, while the lists they may point at still exist.
  for (Wissels::TWisselPre* e : elementen_) delete e;
  // Left to Qt, the child widgets would go in the base destructor, when these lists no longer
  // exist.
  elementen_.clear();
  for (TTekst* t : Teksten) delete t;
  Teksten.clear();
  // A point that outlives the diagram must not report to a freed marker.
  for (TInBlok* m : BezetMarkeringen) {
    // HoudtPunt comes first: the point may have gone before the marker, and must then not be
    // called.
    if (m->Punt && HoudtPunt(m->Punt)) m->Punt->VerwijderItem(static_cast<u_varrdn::TBezetVolger*>(m));
    delete m;
  }
  BezetMarkeringen.clear();
  // Routes refer to hand points through PuntA and PuntB, so they go first.
  HandStraten.clear();
  for (THandPuntExtra* h : HandPunten) delete h;
  HandPunten.clear();
  // Holds pointers only: the arrows were deleted along with elementen_.
  Pijlen.clear();
  GekoppeldeTeksten.clear();
  LijnGroepen.clear();
  Overlopen.clear();
}

QSize Tf_baov::sizeHint() const {
  if (ClientBreedte > 0 && ClientHoogte > 0) return {ClientBreedte, ClientHoogte};
  return Tf_child::sizeHint();
}

void Tf_baov::PlaatsTabs() {
  if (!tab_pagina) return;
  const int h = tab_pagina->sizeHint().height();
  tab_pagina->setGeometry(0, std::max(0, height() - h), width(), h);
  tab_pagina->raise();
}

void Tf_baov::resizeEvent(QResizeEvent* e) {
  Tf_child::resizeEvent(e);
  PlaatsTabs();
}

// Track lines are painted on the window itself, so the child widgets of the elements appear on top
// of them.
void Tf_baov::paintEvent(QPaintEvent*) {
  if (!TekenenAan) return;
  QPainter p(this);
  for (auto& l : LijnGroepen) l->TekenLijnen(p);
}

QRect LijnGebied(const u_bnvar::TLijnen& Lijn) {
  // Fewer than two points make no line and give an empty area. Points (10,20) and (50,20) give x 7
  // to 53 and y 17 to 23.
  if (Lijn.Punten.size() < 2) return {};
  int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
  for (const QPoint& q : Lijn.Punten) {
    l = std::min(l, q.x());
    t = std::min(t, q.y());
    r = std::max(r, q.x());
    b = std::max(b, q.y());
  }
  // A pen of 3 pixels reaches 2 beyond the points; one more for smoothing.
  return QRect(QPoint(l, t), QPoint(r, b)).adjusted(-3, -3, 3, 3);
}

u_bnvar::TLijnen* Tf_baov::ZoekLijnen(int Nummer) {
  for (auto& l : LijnGroepen)
    if (l->Nummer == Nummer) return l.get();
  return nullptr;
}

u_bnvar::THandPunt* Tf_baov::ZoekHandPunt(int Nummer) {
  // Numbers are searched without their sign: -12 finds hand point 12.
  const int n = Nummer < 0 ? -Nummer : Nummer;
  for (THandPuntExtra* h : HandPunten)
    if (h->Nummer == n) return h;
  return nullptr;
}

TInBlok* Tf_baov::ZoekInBlok(int Nummer) {
  for (TInBlok* m : BezetMarkeringen)
    if (m->InblID == Nummer) return m;
  return nullptr;
}

// Id and type must both match; an equal id on another kind of element does not end the search.
template <class T>
T* Tf_baov::ZoekOpId(int Id) const {
  for (Wissels::TWisselPre* e : elementen_)
    if (e->Id == Id)
      if (auto* t = dynamic_cast<T*>(e)) return t;
  return nullptr;
}

Wissels::TDraaischijf* Tf_baov::ZoekDraaischijf(int Nummer) { return ZoekOpId<Wissels::TDraaischijf>(Nummer); }
Wissels::TSchakelaar* Tf_baov::ZoekSchakelaar(int Nummer) { return ZoekOpId<Wissels::TSchakelaar>(Nummer); }
Wissels::TPijl* Tf_baov::ZoekPijl(int Nummer) { return ZoekOpId<Wissels::TPijl>(Nummer); }
Wissels::TWissel* Tf_baov::ZoekWisselOpId(int Id) const { return ZoekOpId<Wissels::TWissel>(Id); }

Wissels::TSchakelaar* Tf_baov::ZoekSchakelaarOpDecoder(int SchakelNr, const u_varrdn::TWisselDec* Decoder) const {
  for (Wissels::TWisselPre* e : elementen_)
    if (auto* s = dynamic_cast<Wissels::TSchakelaar*>(e))
      if (s->SchakelNr == SchakelNr && s->GeefDecoder(1) == Decoder) return s;
  return nullptr;
}

// Couples a marker to the occupancy point with this number, or leaves it uncoupled when the model
// has none. The number itself is kept in either case.
void Tf_baov::KoppelInBlok(TInBlok* Marker, int Bezetmeldpunt) {
  if (!Marker) return;
  Marker->Bezetmeldpunt = Bezetmeldpunt;
  // Both ways: the marker knows its point, the point reports to the marker.
  u_varrdn::TBezet* punt = model_ ? model_->BezetVanNummer(Bezetmeldpunt) : nullptr;
  // The old point is told only while the model still lists it.
  if (Marker->Punt && Marker->Punt != punt && HoudtPunt(Marker->Punt))
    Marker->Punt->VerwijderItem(static_cast<u_varrdn::TBezetVolger*>(Marker));
  Marker->Punt = punt;
  if (punt) {
    // Removed before it is added, so coupling twice does not leave the marker in the list twice.
    punt->VerwijderItem(static_cast<u_varrdn::TBezetVolger*>(Marker));
    punt->VoegItemToe(static_cast<u_varrdn::TBezetVolger*>(Marker), false);
  }
  Marker->setToolTip(platform::NaarQString("Bezetmeldpunt: " + u_prcfil::BezetNaarString(Bezetmeldpunt)));
}

// Compares addresses without using the object, so it can be asked about a point that may have been
// deleted.
bool Tf_baov::HoudtPunt(const u_varrdn::TBezet* Punt) const {
  if (!model_ || !Punt) return false;
  const auto& lijst = model_->Bezetmeldpunten;
  return std::find(lijst.begin(), lijst.end(), Punt) != lijst.end();
}

// Lists the markers of one detector, such as "3,7"; detector 0 gives an empty text.
std::string Tf_baov::GeefInBlokNummers(int Detector) const {
  std::string s;
  if (Detector == 0) return s;
  for (const TInBlok* m : BezetMarkeringen)
    if (m->Bezetmeldpunt == Detector) s += (s.empty() ? "" : ",") + std::to_string(m->InblID);
  return s;
}

bool Tf_baov::HeeftOverloop(const Wissels::TWissel* Wissel) const {
  if (!Wissel) return false;
  // Only the first turnout of a pair counts, and the decoder kind has to be the same.
  for (const auto& o : Overlopen)
    if (o.Eerste == Wissel && o.DecoderSoort == Wissel->FunctieDecoderSoort) return true;
  return false;
}

// Hands over the order queue that turnouts, turntables and switches were built without. Uncouplers
// are passed over, as MaakOntkoppel already gave them the model's queue.
void Tf_baov::ZetInBedrijf(::TWisselOpdrachtRij* Rij) {
  for (Wissels::TWisselPre* e : elementen_) {
    auto* b = dynamic_cast<Wissels::TWisselBasis*>(e);
    if (!b || dynamic_cast<Wissels::TOntkoppel*>(e)) continue;
    b->ZetInBedrijf(Rij);
    b->BepaalHint();
    if (auto* d = dynamic_cast<Wissels::TDraaischijf*>(e)) d->ZetVerbinding(model_ && model_->IsVerbonden());
  }
}

// Direction counts: a route from A to B is not found when asked from B to A. Routes missing one of
// their points are passed over.
THandWisselStr* Tf_baov::ZoekHandStraat(int PuntA, int PuntB, int Variant) const {
  for (const auto& s : HandStraten)
    if (s->PuntA && s->PuntB && s->PuntA->Nummer == PuntA && s->PuntB->Nummer == PuntB && s->Variant == Variant)
      return s.get();
  return nullptr;
}

// ---------------------------------------------------------------------------
// Pages

void Tf_baov::LeesPaginas() {
  while (tab_pagina->count() > 0) tab_pagina->removeTab(0);
  PaginaNamen.clear();
  OpenBaanVanAf();
  while (u_varfilbaan::LeesBaan()) {
    const u_varfilbaan::TFileBaan& r = *u_varfilbaan::RecBaan;
    if (r.Soort != "T") continue;
    const std::string naam = platform::Trim(r.Tekst);
    const int index = tab_pagina->addTab(platform::NaarQString(naam));
    PaginaNamen.push_back(naam);
    // With several active pages the last one counts. It is only remembered here; tab 0 is selected
    // below.
    if (r.Actief) StartPagina = index;
  }
  if (PaginaNamen.empty()) {
    tab_pagina->addTab(platform::NaarQString("Pagina 1"));
    PaginaNamen.push_back("Pagina 1");
  }
  tab_pagina->setCurrentIndex(0);
}

// ToonStartPagina and KoppelTeksten: u_f_baov_ververs.cpp.

// ---------------------------------------------------------------------------
// Building

void Tf_baov::Groei(int64_t Rechts, int64_t Onder) {
  // The extent never passes the largest widget size: the window's client
  // size is the extent plus a margin and must stay a valid widget size.
  Breedte = static_cast<int>(std::clamp<int64_t>(std::max<int64_t>(Breedte, Rechts), 0, QWIDGETSIZE_MAX));
  Hoogte = static_cast<int>(std::clamp<int64_t>(std::max<int64_t>(Hoogte, Onder), 0, QWIDGETSIZE_MAX));
}

// Order matters: signals are linked and crossovers looked up by id once the elements exist, and
// the size comes last, when the other steps have reported their extent to Groei. The lists are
// added to, not emptied, so the method expects a newly made window.
void Tf_baov::BouwBaanoverzicht() {
  Breedte = Hoogte = 0;
  DubbelSeinAdresWaarde = 0;
  DubbelVerkeerslichtBlokWaarde = 0;
  // 1. The blocks already placed.
  if (model_)
    for (const u_varrdn::TBlok* b : model_->Blokken) {
      int64_t r = 0, o = 0;
      BlokRand(b, r, o);
      Groei(r, o);
    }

  // 2. The elements.
  OpenBaanVanAf();
  while (u_varfilbaan::LeesWiss()) MaakElement(*u_varfilbaan::RecWiss);

  // 3. Signal links.
  KoppelSeinen();

  // 4. Track lines.
  OpenBaanVanAf();
  while (u_varfilbaan::LeesLijn()) {
    const u_varfilbaan::TFileLijn& r = *u_varfilbaan::RecLijn;
    // Records with the same line number add their points to one set, in file order; the first of
    // them also gives the page.
    u_bnvar::TLijnen* l = ZoekLijnen(r.LijnNr);
    if (!l) {
      auto nieuw = std::make_unique<u_bnvar::TLijnen>(this, tab_pagina);
      nieuw->Nummer = r.LijnNr;
      nieuw->Pagina = r.Pagina;
      nieuw->ZetToestand(0);
      // A set draws on this window: only its own area is painted again.
      nieuw->OnHertekenen = [this, l = nieuw.get()] {
        if (l->OpHuidigePagina()) update(LijnGebied(*l));
      };
      // The set stays where it is when its unique_ptr moves into the list, so this pointer and the
      // one in the lambda remain valid.
      l = nieuw.get();
      LijnGroepen.push_back(std::move(nieuw));
    }
    // Points lie 2 further than recorded: x 100 becomes 102, and the extent counts 103. The sum is
    // made in 64 bits, so it cannot overflow before BegrensPositie gets it.
    l->AddPunt(platform::BegrensPositie(int64_t{r.X} + 2), platform::BegrensPositie(int64_t{r.Y} + 2));
    Groei(int64_t{r.X} + 3, int64_t{r.Y} + 3);
  }

  // 5. Occupancy-point markers.
  OpenBaanVanAf();
  while (u_varfilbaan::LeesInbl()) {
    const u_varfilbaan::TFileInbl& r = *u_varfilbaan::RecInbl;
    auto* m = new TInBlok(this);
    m->InblID = r.InblID;
    m->MidLeft = platform::BegrensPositie(r.MidLeft);
    m->MidTop = platform::BegrensPositie(r.MidTop);
    m->Pagina = r.Pagina;
    // Needed here, because BepaalGrootte skips a marker whose size does not change.
    m->setGeometry(m->MidLeft - m->Zijde() / 2, m->MidTop - m->Zijde() / 2, m->Zijde(), m->Zijde());
    m->SetColorAkt(Kleur("sib"));
    m->SetColorUit(Kleur("ba"));
    // With 1 or 2 a free marker is visible as well; otherwise it appears only when active or
    // occupied.
    m->SetZichtbaar(u_varia::BztPntZicht == 1 || u_varia::BztPntZicht == 2);
    m->SetActief(false);
    BezetMarkeringen.push_back(m);
    Groei(int64_t{m->x()} + m->width(), int64_t{m->y()} + m->height());
  }

  // 6. Hand points.
  OpenBaanVanAf();
  while (u_varfilbaan::LeesHblk()) {
    const u_varfilbaan::TFileHBlk& r = *u_varfilbaan::RecHblk;
    auto* h = new THandPuntExtra(this);
    h->ZetNummer(r.HblkNr);
    h->move(platform::BegrensPositie(r.Left), platform::BegrensPositie(r.Top));
    // Without a placement text, the page, left and top of the record give the one placement.
    if (!r.Plaatsing.empty())
      h->ZetPlaatsingTekst(r.Plaatsing);
    else
      h->ZetPlaatsing(r.Pagina, r.Left, false, r.Top);
    h->ToonOpPagina(0);
    h->ZetGekozen(false);
    if (u_varia::KleurTl != 0) h->ZetGroot(true);
    HandPunten.push_back(h);
    // Uses GeefMaxLinks and GeefMaxBoven, not x() and y(), because a hand point can have more
    // placements than the one shown now.
    Groei(int64_t{h->GeefMaxLinks()} + h->width(), int64_t{h->GeefMaxBoven()} + h->height());
  }

  // 7. Crossovers.
  OpenBaanVanAf();
  while (u_varfilbaan::LeesWove()) {
    const u_varfilbaan::TFileWove& r = *u_varfilbaan::RecWove;
    Wissels::TWissel* a = ZoekWisselOpId(r.WisselID1);
    Wissels::TWissel* b = ZoekWisselOpId(r.WisselID2);
    // A crossover that misses one of its turnouts is skipped.
    if (!a || !b) continue;
    Wissels::TBezetPaar p;
    p.Stand = (r.Stand == 1 || r.Stand == 2) ? r.Stand : 0;
    p.DecoderSoort = r.DecoderSoort;
    p.Eerste = a;
    p.Tweede = b;
    Overlopen.push_back(p);
    // Both turnouts see the whole list. The pointer is to the vector, not to its contents, so it
    // stays valid when pairs are added; the list must outlive the turnouts.
    a->BezetParen = &Overlopen;
    b->BezetParen = &Overlopen;
  }

  // 8. Texts.
  OpenBaanVanAf();
  while (u_varfilbaan::LeesBaan())
    if (u_varfilbaan::RecBaan->Soort == "L") MaakTekst(*u_varfilbaan::RecBaan);

  // 9. The window's size.
  int64_t w = Breedte, h = Hoogte;
  // An extent of 40 by 30 is raised to 100 by 70 and gives a client of 105 by 75 plus the tabs; an
  // empty diagram is not raised.
  if (w != 0 && h != 0) {
    w = std::max<int64_t>(w, 100);
    h = std::max<int64_t>(h, 70);
  }
  ClientBreedte = static_cast<int>(std::min<int64_t>(w + 5, QWIDGETSIZE_MAX));
  ClientHoogte = static_cast<int>(std::min<int64_t>(h + 5 + tab_pagina->sizeHint().height(), QWIDGETSIZE_MAX));
  resize(ClientBreedte, ClientHoogte);
  // In the area the child window's frame is fitted around that client size.
  // A shown frame that would now reach past the edge of the visible part of
  // the area moves as far left and up as it needs to stand whole, its close
  // button within reach (an area still without its size moves nothing).
  if (QMdiSubWindow* sub = SubWindow()) {
    sub->resize(sub->sizeHint());
    const QRect gebied = Area() && sub->isVisible() ? Area()->viewport()->rect() : QRect();
    if (gebied.width() >= sub->width() && gebied.height() >= sub->height() && !gebied.contains(sub->geometry())) {
      // In an area 800 wide that starts at 0, a frame of 300 gets an x of 500 at most and 0 at
      // least.
      const QPoint plaats(std::max(gebied.left(), std::min(sub->x(), gebied.right() + 1 - sub->width())),
                          std::max(gebied.top(), std::min(sub->y(), gebied.bottom() + 1 - sub->height())));
      sub->move(plaats);
    }
  }
  // A hidden window gets its resize event only when it is shown, so the tabs are placed here as
  // well.
  PlaatsTabs();
}

// The type text picks the maker: a leading S or O, a B with one more character, one of the single
// signs, and otherwise a turnout. A record whose maker throws is logged and skipped, so one bad
// record does not stop the building.
void Tf_baov::MaakElement(const u_varfilbaan::TFileWiss& r) {
  const std::string soort = platform::HoofdLetters(r.TypeString);
  Wissels::TWisselPre* e = nullptr;
  try {
    if (!soort.empty() && soort[0] == 'S') {
      // Of the types starting with S only those with "S**" are made; others add nothing.
      if (soort.rfind("S**", 0) != 0) return;
      e = MaakSein(r);
    } else if (!soort.empty() && soort[0] == 'O') {
      e = MaakOntkoppel(r);
    } else if (!soort.empty() && soort[0] == 'B' && soort.size() == 2) {
      e = MaakStootBlok(r, soort);
    } else if (soort == "*") {
      e = MaakDraaischijf(r);
    } else if (soort == "@") {
      e = MaakSchakelaar(r);
    } else if (soort == "#") {
      e = MaakPerron(r);
    } else if (soort == "P") {
      e = MaakPijl(r);
    } else {
      e = MaakWissel(r);
    }
  } catch (const std::exception& ex) {
    // The maker freed its control; the next record goes on.
    platform::LogRegel("Baanoverzicht: element " + std::to_string(r.WisselID) + " overgeslagen: " + ex.what());
    return;
  }
  if (!e) return;
  e->OnBeginSlepen = [this](Wissels::TWisselPre* Element) { ElementSlepen(Element); };
  elementen_.push_back(e);
  Groei(int64_t{e->GeefMaxLinks()} + e->width(), int64_t{e->GeefMaxBoven()} + e->height());
}

namespace {
// Every control of a record: its id, its placement and page 0.
void Plaats(Wissels::TWisselPre* e, const u_varfilbaan::TFileWiss& r) {
  e->Id = r.WisselID;
  e->ZetPlaatsingTekst(r.Plaatsing);
  e->ToonOpPagina(0);
}

// Frees a half-made control when its making fails.
template <class T>
struct Maker {
  T* e;
  explicit Maker(QWidget* ouder) : e(new T(ouder)) {}
  ~Maker() { delete e; }
  // Ends the guard's ownership: the destructor then deletes a null pointer, which does nothing.
  // Call it last, after the steps that may throw.
  T* Geef() {
    T* t = e;
    e = nullptr;
    return t;
  }
};
}  // namespace

// The search for turnouts with the same number runs before this one joins the model's list, so it
// does not find itself.
Wissels::TWissel* Tf_baov::MaakWissel(const u_varfilbaan::TFileWiss& r) {
  Maker<Wissels::TWissel> m(this);
  Wissels::TWissel* w = m.e;
  w->ZetWisselNummer(r.Nummer);
  w->ZetNummerDrieweg(static_cast<uint16_t>(r.Nummer2));
  w->ZetBekrachtigingsTijd(r.Bekrachtiging);
  w->SetWisselTypeString(platform::Trim(r.TypeString));
  w->ZetAltijdZenden(false);
  // Without a queue until ZetInBedrijf, so the position set while building has none to put an
  // order in.
  w->Opdrachtenrij = nullptr;
  w->ZetStand(Wissels::wsRechtdoor);
  w->ZetNegeerPaarTerugmelding(u_varia::DigitaalSysteem == kLenz);
  w->TweemaalZenden = OptieZet2x || u_varia::Dec63Stop > 0;
  w->ZetKleur(w->Color, Kleur("lv"));
  w->ZetKleur(w->ColorStand, Kleur("lr"));
  w->ZetKleur(w->ColorBezet, Kleur("lg"));
  w->ZetKleur(w->ColorBezetBezet, Kleur("lbb"));
  w->ZetKleur(w->ColorBlokBezet, Kleur("lb"));
  w->ZetKleur(w->ColorClaim, Kleur("lc"));
  w->ZetKleur(w->ColorDefect, Kleur("ld"));
  w->ZetDefect(false);
  w->ZetFunctieDecoderSoort(r.FuncType);
  w->FoutAangesloten2 = r.Aandrijving2Fout;
  w->FoutAangesloten = r.FoutAangesloten;
  Plaats(w, r);
  w->AltijdInitialiseren = r.AltijdInit;
  // HeenEnWeer holds only together with AltijdInit here; MaakSchakelaar takes the field as it is.
  w->HeenEnWeer = r.AltijdInit && r.HeenEnWeer;
  w->ZetDubbelEnkel(r.DubbelEenUitgang);
  w->ZetDubbeleKruisingVariant(r.EngelsSoort);
  // Field 31: the position the turnout returns to after its own rest time
  // (255: none).
  w->StandaardStand = r.DefaultStand;
  w->NetwerkId = r.NetwerkID;
  w->NetwerkRol = r.NetwerkRol;
  // KleurTl 0 gives thickness 2, and 1 gives 3.
  w->SetLijnDikte(static_cast<Wissels::TWisselLijnDikte>(DikteTl() + 2));
  const char letter = w->Letter();
  const bool vasteKruising = letter >= 'E' && letter <= 'H';
  if (w->WisselNummer != 0 && !vasteKruising && model_)
    for (Wissels::TWissel* ander : model_->Wissels)
      if (ander->WisselNummer == w->WisselNummer && ander->FunctieDecoderSoort == w->FunctieDecoderSoort) {
        // Turnouts with the same number and decoder kind form a set, linked both ways, so either
        // one knows the other.
        ander->VoegSetLidToe(w);
        w->VoegSetLidToe(ander);
      }
  if (model_) {
    model_->Wissels.push_back(w);
    // A turnout joins this list only when it has a position to return to and no common
    // WisselsRustTijd is set.
    if (static_cast<uint8_t>(r.DefaultStand) != 255 && u_varia::WisselsRustTijd == 0) model_->WisselsEigenRusttijd.push_back(w);
  }
  return m.Geef();
}

// What a record field means depends on the element: for a turntable Top holds the type, Koppeling
// the simulation interval and Tekst9 the tracks.
Wissels::TDraaischijf* Tf_baov::MaakDraaischijf(const u_varfilbaan::TFileWiss& r) {
  Maker<Wissels::TDraaischijf> m(this);
  Wissels::TDraaischijf* d = m.e;
  d->ZetNummer1(r.Nummer);
  d->ZetNummer2(static_cast<uint16_t>(r.Nummer2));
  d->Id = r.WisselID;
  d->ZetAltijdZenden(false);
  d->Opdrachtenrij = nullptr;
  d->DraaischijfType = static_cast<Wissels::TDraaischijfType>(r.Top);
  d->MarklinAdres15 = r.Basis != 14;
  d->Puls180 = static_cast<uint16_t>(r.Waarde10);
  d->SimulatieInterval = static_cast<uint16_t>(r.Koppeling);
  d->SetColor(Kleur("lv"));
  d->SetBackColor(Kleur("lr"));
  d->ZetFunctieDecoderSoort(r.FuncType);
  d->FoutAangesloten2 = r.Aandrijving2Fout;
  d->FoutAangesloten = r.FoutAangesloten;
  Plaats(d, r);
  d->ZetSporenTekst(r.Tekst9);
  d->NummersTekst = r.DrieStands;
  d->FleischmannAdres = r.DuitsHoofd;
  d->MarklinEDiTS = r.Veld28;
  d->LeesInstellingen(r.Instellingen);
  d->ZetBekrachtigingsTijd(r.Bekrachtiging);
  std::string protocol = r.Protocol;
  // A turntable that names a DM protocol keeps it; another one takes EcosProtocol. When one of
  // these conditions fails, the record's protocol stands.
  if (u_varia::DigitaalSysteem == kEcos && r.FuncType == 11 && EcosProtocol.find("DM") != std::string::npos)
    protocol = r.Protocol.find("DM") != std::string::npos ? r.Protocol : EcosProtocol;
  d->ZetProtocol(protocol);
  // Every turntable but the simple one turns through its control window.
  if (d->DraaischijfType != Wissels::dtSimpel) MaakDraaischijfVenster(d);
  return m.Geef();
}

// The hidden control window of a turntable, with its numbers read and its
// position kept in the database's settings file.
void Tf_baov::MaakDraaischijfVenster(Wissels::TDraaischijf* Draaischijf) {
  if (!Draaischijf || Draaischijf->Besturing || Draaischijf->DraaischijfType == Wissels::dtSimpel) return;
  try {
    Draaischijf->LeesNummers();
  } catch (const std::exception& e) {
    // Numbers that cannot be read leave the turntable on the diagram, but without its settings
    // file.
    if (model_) model_->SchrijfLog(64, "Draaischijf " + std::to_string(Draaischijf->Id) + ": " + e.what());
    return;
  }
  Draaischijf->ZetIniFile(u_varia::IniFile.get());
}

Wissels::TOntkoppel* Tf_baov::MaakOntkoppel(const u_varfilbaan::TFileWiss& r) {
  Maker<Wissels::TOntkoppel> m(this);
  Wissels::TOntkoppel* o = m.e;
  o->SetOntkoppelNummer(r.Nummer);
  o->Id = r.WisselID;
  o->ZetBekrachtigingsTijd(r.Bekrachtiging);
  o->Ontkoppeltijd = r.DuitsHoofd;
  // Uncouplers get the model's queue at once; without a model they have none.
  o->Opdrachtenrij = model_ ? &model_->WisselOpdrachten : nullptr;
  o->SetOntkoppelTypeString(platform::Trim(r.TypeString));
  o->KleurLijn = Kleur("lv");
  o->KleurVrij = Kleur("lg");
  o->KleurBezet = Kleur("lb");
  o->ToonOpPagina(0);
  o->ZetFunctieDecoderSoort(r.FuncType);
  Plaats(o, r);
  // Decoder kind 8 gets a pulse. For the others Nummer2 picks the output: 1 is straight, anything
  // else diverging.
  if (r.FuncType == 8)
    o->RechtOfAfbuigend = Wissels::wsPuls;
  else
    o->RechtOfAfbuigend = r.Nummer2 == 1 ? Wissels::wsRechtdoor : Wissels::wsAfbuigend;
  if (model_) model_->Ontkoppelrails.push_back(o);
  return m.Geef();
}

Wissels::TSchakelaar* Tf_baov::MaakSchakelaar(const u_varfilbaan::TFileWiss& r) {
  Maker<Wissels::TSchakelaar> m(this);
  Wissels::TSchakelaar* s = m.e;
  s->Opdrachtenrij = nullptr;
  s->SchakelNr = r.Nummer;
  s->ZetBekrachtigingsTijd(r.Bekrachtiging);
  s->Id = r.WisselID;
  s->ToonOpPagina(0);
  // For a switch Nummer2 is not a second number but fills DinPuls, cut to 8 bits.
  s->DinPuls = static_cast<uint8_t>(r.Nummer2);
  s->ZetAltijdZenden(false);
  s->AltijdInitialiseren = r.AltijdInit;
  s->HeenEnWeer = r.HeenEnWeer;
  s->ZetFunctieDecoderSoort(r.FuncType);
  s->FoutAangesloten = r.FoutAangesloten;
  s->SetHintTekst(r.Tekst9);
  s->LogActie = r.Basis;
  s->LogActieToon = r.SeinID;
  s->ZetSamenGesteld(r.Cijferbak);
  Plaats(s, r);
  if (s->OnZichtbaar) HeeftOnzichtbaar = true;
  return m.Geef();
}

Wissels::TStootBlok* Tf_baov::MaakStootBlok(const u_varfilbaan::TFileWiss& r, const std::string& Soort) {
  Maker<Wissels::TStootBlok> m(this);
  Wissels::TStootBlok* s = m.e;
  s->Id = r.WisselID;
  s->ZetKleur(Kleur("lv"));
  s->ToonOpPagina(0);
  Plaats(s, r);
  // The start value also serves the two-character types not named below.
  Wissels::TStootBlokRichting richting = Wissels::sbrRBLO;
  if (Soort == "BH")
    richting = Wissels::sbrHorizontaal;
  else if (Soort == "BV")
    richting = Wissels::sbrVerticaal;
  else if (Soort == "BL")
    richting = Wissels::sbrLBRO;
  s->SetRichting(richting);
  s->SetLijnDikte(static_cast<Wissels::TWisselLijnDikte>(DikteTl() + 2));
  return m.Geef();
}

Wissels::TPerron* Tf_baov::MaakPerron(const u_varfilbaan::TFileWiss& r) {
  Maker<Wissels::TPerron> m(this);
  Wissels::TPerron* p = m.e;
  Plaats(p, r);
  p->SetPunten(r.Tekst9);
  // Colours come from number fields here: Waarde10 is the fill and Koppeling the edge.
  p->SetKleurOpvul(static_cast<platform::TColor>(r.Waarde10));
  p->SetKleurRand(static_cast<platform::TColor>(r.Koppeling));
  p->SetLijnDikte(r.Cijferbak);
  p->AltijdOpnieuwTekenen = r.Veld28;
  return m.Geef();
}

Wissels::TPijl* Tf_baov::MaakPijl(const u_varfilbaan::TFileWiss& r) {
  Maker<Wissels::TPijl> m(this);
  Wissels::TPijl* p = m.e;
  Plaats(p, r);
  p->SetGraden(r.Nummer);
  p->SetGrootte(r.Cijferbak);
  p->SetToonAlleenBezet(r.AltijdInit);
  p->VrijMetBlok = r.HeenEnWeer;
  p->SetPijlkleurBzt(Kleur("lpb"));
  p->SetPijlkleurVrij(Kleur("lpv"));
  Pijlen.push_back(p);
  return m.Geef();
}

// Makes one text with its caption and layout. Links to a counter, logical action or block are kept
// twice: as the id from the file and as the pointer looked up here.
void Tf_baov::MaakTekst(const u_varfilbaan::TFileBaan& r) {
  auto* t = new TTekst(this);
  try {
    t->move(platform::BegrensPositie(r.Left), platform::BegrensPositie(r.Top));
    t->Transparent = true;
    t->Pagina = r.Pagina;
    t->SetCaption(r.Tekst);
    t->setVisible(r.Pagina == 0);
    t->TabNaar = r.TabNaar;
    t->SetBack(r.Back);
    t->SetBackColor(static_cast<platform::TColor>(r.BackColor));
    t->BlokText = r.BlokText;
    t->BlokColor = r.BlokColor;
    t->SetBreedte(r.Breedte);
    t->SetHideNoText(r.HideNoText);
    t->OpnTekenen = r.OpnTekenen;
    t->BlokHuidig = r.BlokHuidig;
    t->LocStaatStil = r.LocStaatStil;
    t->SetRandKleur(static_cast<platform::TColor>(r.RandKleur));
    t->SpecInfo = r.SpecInfo;
    t->Setrand(r.Rand);
    t->OpstIDWaarde = r.OpstID;
    t->TelfIDWaarde = r.TelfID;
    t->TelfID = r.TelfID >= 0 ? u_varfil::ZoekRecord(r.TelfID, u_varfil::LijstTelf) : nullptr;
    t->AcloIDWaarde = r.AcloID;
    t->AcloID = r.AcloID >= 0 ? u_varfil::ZoekRecord(r.AcloID, u_varfil::LijstAclo) : nullptr;
    t->ToonTekstVan = r.ToonTekstVan;
    t->LaatsteWaarde = 2147483646;
    t->LaatsteTekst.clear();
    t->lower();
    t->SetAngle(r.Angle);
    QFont f = t->font();
    f.setFamily(platform::NaarQString(r.FontNaam));
    // Qt wants a point size above 0, so a record with 0 gets 1.
    f.setPointSize(std::max<int>(1, r.FontGrootte));
    f.setItalic(r.Italic);
    f.setBold(r.Bold);
    f.setStrikeOut(r.StrikeOut);
    f.setUnderline(r.Underline);
    t->setFont(f);
    QPalette pal = t->palette();
    pal.setColor(QPalette::WindowText, platform::NaarQColor(static_cast<platform::TColor>(r.FontKleur)));
    t->setPalette(pal);
    int64_t rechts = int64_t{t->x()} + t->width(), onder = int64_t{t->y()} + t->height();
    if (r.ToonTekstVan == 12) {
      // A symbol text: the larger of its two symbols.
      const std::string esc(1, '\x1B');
      QSize a, b;
      // Both outcomes are tried, and the largest width and height are kept separately: 20 by 12
      // and 16 by 18 give 20 by 18. The reserved room then fits whichever is shown.
      t->ZetTekstOpties(esc + "0", r.Tekst, 0);
      a = t->size();
      t->ZetTekstOpties(esc + "1", r.Tekst, 0);
      b = t->size();
      t->SymboolBreedte = std::max(a.width(), b.width());
      t->SymboolHoogte = std::max(a.height(), b.height());
      rechts = int64_t{t->x()} + t->SymboolBreedte;
      onder = int64_t{t->y()} + t->SymboolHoogte;
    }
    if (r.SpecInfo) HeeftInfoTekst = true;
    t->BlokIDWaarde = r.BlokID;
    if (r.BlokID != -1 && model_)
      if (u_varrdn::TBlok* b = model_->ZoekBlok(r.BlokID)) {
        b->VoegTekstToe(t);
        t->BlokID = b;
      }
    Teksten.push_back(t);
    Groei(rechts, onder);
  } catch (const std::exception& ex) {
    delete t;
    platform::LogRegel(std::string("Baanoverzicht: tekst overgeslagen: ") + ex.what());
  }
}

// ---------------------------------------------------------------------------
// Window events, restore, colours and energize times

void Tf_baov::FormShow() {
  StandaardPositie = "8,437";
  Tf_child::FormShow();
}

void Tf_baov::FormClose(u_f_child::TSluitActie& Actie) {
  // Called before the answer is set, or its own choice could replace Geen.
  Tf_child::FormClose(Actie);
  // The diagram holds the live elements: it is never closed, only minimised.
  Actie = u_f_child::TSluitActie::Geen;
  Kader()->showMinimized();
}

void Tf_baov::FormResize() {
  Tf_child::FormResize();
  QWidget* kader = Kader();
  if (IsGeminimaliseerd()) return;
  // Pulls back a frame that lies off the left or top edge: x -12 becomes 0, while a y of 30 stays.
  if (kader->x() < 0 || kader->y() < 0) kader->move(std::max(kader->x(), 0), std::max(kader->y(), 0));
}

// Puts back one saved position, for the turntable ("D") or switch ("C") with that id; another kind
// of record or an unknown id changes nothing.
void Tf_baov::HerstelStanden(const u_varfilbaan::TFileWsav& Record) {
  if (Record.Soort == "D") {
    for (Wissels::TWisselPre* e : elementen_)
      if (auto* d = dynamic_cast<Wissels::TDraaischijf*>(e); d && d->Id == Record.Nummer) {
        d->ZetPositie(Record.Stand);
        // Limited before the cast: 300 becomes 255, where the bare cast would give 44.
        d->ZetLaatsteKeuze(static_cast<uint8_t>(std::clamp<int32_t>(Record.Waarde2, 0, 255)));
        return;
      }
  } else if (Record.Soort == "C") {
    for (Wissels::TWisselPre* e : elementen_)
      if (auto* s = dynamic_cast<Wissels::TSchakelaar*>(e); s && s->Id == Record.Nummer) {
        // For a switch the record itself means on; Stand is not read.
        s->SetAan(true);
        return;
      }
  }
}

// Applies the current colour scheme to the elements in Form, or in this window when Form is null.
void Tf_baov::ZetKleuren(QWidget* Form) {
  QWidget* form = Form ? Form : this;
  const bool dik = u_varia::KleurTl != 0;
  // The element classes carry no meta-object of their own, so they are told
  // apart by their C++ type, not by Qt's.
  for (QWidget* w : form->findChildren<QWidget*>()) {
    if (auto* s = dynamic_cast<Wissels::TStootBlok*>(w)) {
      s->ZetKleur(Kleur("lv"));
      s->SetLijnDikte(static_cast<Wissels::TWisselLijnDikte>(DikteTl() + 2));
    } else if (auto* h = dynamic_cast<u_bnvar::THandPunt*>(w)) {
      h->ZetGroot(dik);
      // A blinking point takes its colours from the blink phase.
      if (h->Gekozen || !h->Knippert) h->ZetGekozen(h->Gekozen);
    } else if (auto* m = dynamic_cast<TInBlok*>(w)) {
      m->SetColorAkt(Kleur("sib"));
      m->SetColorUit(Kleur("ba"));
      m->SetZichtbaar(u_varia::BztPntZicht == 1 || u_varia::BztPntZicht == 2);
      // The scheme also sets the marker's size, through KleurTl and KleurIbg.
      m->BepaalGrootte();
    } else if (auto* d = dynamic_cast<Wissels::TDraaischijf*>(w)) {
      d->SetColor(Kleur("lv"));
      d->SetBackColor(Kleur("lr"));
    } else if (auto* p = dynamic_cast<Wissels::TPijl*>(w)) {
      p->SetPijlkleurBzt(Kleur("lpb"));
      p->SetPijlkleurVrij(Kleur("lpv"));
    }
  }
  form->update();
}

void Tf_baov::ZetBekrachtiging() {
  const int ontkoppel = u_varia::DigitaalSysteem == kEcos ? u_varia::EcosOntkoppel : 0;
  for (Wissels::TWisselPre* e : elementen_) {
    // Uncouplers derive from TWisselBasis too, so they must be tested first.
    if (auto* o = dynamic_cast<Wissels::TOntkoppel*>(e))
      o->StandaardTijd = ontkoppel;
    else if (auto* b = dynamic_cast<Wissels::TWisselBasis*>(e))
      b->OverslaanEersteStand = u_varia::Wis2Stap;
  }
}

void Tf_baov::ZetSeinTest(bool Onthouden) {
  for (Wissels::TWisselPre* e : elementen_)
    if (auto* s = dynamic_cast<Wissels::TSein*>(e)) s->BewaarHerstelStand(Onthouden);
}

// Returns what the dialog reports, or false without a block or a dialog. The diagram may be
// deleted while the dialog is open, so the flag is cleared only through a QPointer that still
// holds.
bool Tf_baov::ToonBlokkadeVenster(u_varrdn::TBlok* Blok) {
  if (!Blok || !u_varrdn::TMdiModel::BlokkadeDialoog) return false;
  QPointer<Tf_baov> zelf(this);
  BlokkadeVensterOpen = true;
  const bool opgeslagen = u_varrdn::TMdiModel::BlokkadeDialoog(Blok);
  if (zelf) zelf->BlokkadeVensterOpen = false;
  return opgeslagen;
}

// ---------------------------------------------------------------------------
// Registration

void RegistreerBaanoverzicht() {
  u_f_mdi::Tf_mdi::ZetBaanoverzichtFabriek([](QWidget* Ouder) -> std::unique_ptr<u_baanoverzicht::TBaanoverzicht> {
    // The parent is asked for both roles. When it is no model the cast gives null, and the
    // constructor falls back on u_varrdn::f_mdi.
    auto* model = dynamic_cast<u_varrdn::TMdiModel*>(Ouder);
    // A child window in the main window's MDI area. The main window keeps it
    // by its pointer and frees it (its subwindow then goes too); without an
    // area it stands alone.
    auto* mdi = dynamic_cast<u_f_mdi::Tf_mdi*>(Ouder);
    if (mdi) mdi->MaakMdiArea();
    return std::make_unique<Tf_baov>(model, mdi ? mdi->MdiArea : nullptr);
  });
}

}  // namespace u_f_baov

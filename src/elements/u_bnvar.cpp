#include "u_bnvar.h"
#include "geometrie.h"

#include <QPainter>
#include <QTabBar>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "ansi.h"
#include "Wissels.h"
#include "u_varia.h"
#include "wm.h"

namespace u_bnvar {

namespace {

enum Kleur { lv = 0, lb = 1, lg = 2, lgs = 3, lbb = 4, lhb = 5, lbf = 6, ls = 7, hpv = 10, hpb = 11, lc = 12 };

TColor K(int i) { return u_varia::Kleuren[i]; }

int Strikt(const std::string& s) { return platform::StriktGetal(s); }

int AlsGetal(const std::string& s) {
  try {
    return std::stoi(s);
  } catch (...) {
    return 0;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// TLijnen
// ---------------------------------------------------------------------------

TLijnen::TLijnen(QWidget* Owner, QTabBar* Paginas) : PaginaBron(Paginas), Eigenaar(Owner) {}

void TLijnen::Herteken() {
  if (OnHertekenen)
    OnHertekenen();
  else if (Eigenaar)
    Eigenaar->update();
}

int TLijnen::AddPunt(int x, int y) {
  if (InEditor) {
    if (ActiefPunt >= 0 && ActiefPunt < static_cast<int>(Punten.size()) - 1) {
      Punten.insert(Punten.begin() + ActiefPunt, QPoint(x, y));
      return ActiefPunt;
    }
    Punten.emplace_back(x, y);
    return static_cast<int>(Punten.size());
  }
  Punten.emplace_back(x, y);
  return -2;
}

void TLijnen::ZetAan() {
  Aan = true;
  if (!Punten.empty()) Herteken();
}

void TLijnen::ZetUit() {
  Aan = false;
  if (!Punten.empty()) Herteken();
}

bool TLijnen::OpHuidigePagina() const { return !PaginaBron || PaginaBron->currentIndex() == Pagina; }

void TLijnen::ZetToestand(uint8_t s) {
  if (s == Toestand) return;
  Toestand = s;
  Herteken();
}

void TLijnen::ZetBezet(bool b) {
  if (b == Bezet) return;
  Bezet = b;
  Herteken();
}

void TLijnen::ZetMetPunten(bool b) {
  if (b == MetPunten) return;
  MetPunten = b;
  if (!Punten.empty()) Herteken();
}

TColor TLijnen::Kleur() const {
  if (InEditor) return K(Aan ? lgs : lv);
  if (u_varia::KleurTl != 0 && u_varia::KleurTl != 2) return K(lv);
  TColor c;
  switch (Toestand) {
    case 1: c = Bezet ? K(lbb) : K(lg); break;
    case 2: c = K(lb); break;
    case 4: c = K(lbf); break;
    case 5: c = K(lc); break;
    case 7: c = K(lbb); break;
    case 8: c = K(lhb); break;
    case 9: c = K(ls); break;
    default: c = Bezet ? K(lbb) : K(lv); break;
  }
  if (Aan) c = K(lg);
  return c;
}

void TLijnen::TekenLijnen(QPainter& p) {
  if (Punten.size() < 2 || !OpHuidigePagina()) {
    if (InEditor && Aan) ZetUit();
    return;
  }
  p.save();
  p.setPen(QPen(platform::NaarQColor(Kleur()), u_varia::KleurTl == 0 ? 2 : 3));
  for (size_t i = 0; i + 1 < Punten.size(); ++i) {
    p.drawLine(Punten[i], Punten[i + 1]);
    if (InEditor && ToonLijnNummers) {
      const QString t = QString::number(Nummer);
      const QFontMetrics fm(p.font());
      const int mx = static_cast<int>(std::lround((Punten[i].x() + Punten[i + 1].x()) / 2.0));
      const int my = static_cast<int>(std::lround((Punten[i].y() + Punten[i + 1].y()) / 2.0));
      p.drawText(mx - static_cast<int>(std::lround(fm.horizontalAdvance(t) / 2.0)),
                 my + static_cast<int>(std::lround(fm.height() / 2.0)), t);
    }
  }
  if (!InEditor && u_varia::KleurTl != 0 && u_varia::KleurTl != 2 && (Toestand != 0 || Aan || Bezet)) {
    TColor c = Kleur();
    switch (Toestand) {
      case 1: c = K(lg); break;
      case 2: c = K(lb); break;
      case 4: c = K(lbf); break;
      case 7: c = K(lbb); break;
      case 8: c = K(lhb); break;
      case 9: c = K(ls); break;
      default: break;
    }
    if (Aan)
      c = K(lg);
    else if (Bezet)
      c = K(lbb);
    p.setPen(QPen(platform::NaarQColor(c), 1, Qt::DotLine));
    p.setBrush(platform::NaarQColor(K(lv)));
    for (size_t i = 0; i + 1 < Punten.size(); ++i) p.drawLine(Punten[i], Punten[i + 1]);
  }
  p.restore();
}

int TLijnen::GetMost(bool Y) const {
  if (Punten.size() < 2 || !OpHuidigePagina()) return INT_MAX;
  int m = INT_MAX;
  for (const QPoint& q : Punten) m = std::min(m, Y ? q.y() : q.x());
  return m;
}

TLijnen* TLijnen::LigtOpLijn(int x, int y) {
  if (Punten.size() < 2 || !OpHuidigePagina()) return nullptr;
  auto opPunt = [&](const QPoint& q) { return std::abs(q.x() - x) <= 1 && std::abs(q.y() - y) <= 1; };
  auto tussen = [](int v, int a, int b) { return v >= std::min(a, b) && v <= std::max(a, b); };
  auto strikt = [](int v, int a, int b) { return v > std::min(a, b) && v < std::max(a, b); };
  for (size_t i = 0; i + 1 < Punten.size(); ++i) {
    const QPoint q = Punten[i], r = Punten[i + 1];
    if (opPunt(q)) return this;
    if (std::abs(q.x() - r.x()) <= 2) {
      if (q.y() != r.y() && std::abs(q.x() - x) < 3 && tussen(y, q.y(), r.y())) return this;
    } else if (std::abs(q.y() - r.y()) <= 2) {
      if (std::abs(q.y() - y) < 3 && tussen(x, q.x(), r.x())) return this;
    } else if (strikt(x, q.x(), r.x()) && strikt(y, q.y(), r.y())) {
      const double verwacht = std::abs(q.y() - r.y()) * double(std::abs(q.x() - x)) / std::abs(q.x() - r.x());
      if (std::abs(std::abs(q.y() - y) - verwacht) < 2) return this;
    }
  }
  if (opPunt(Punten.back())) return this;
  return nullptr;
}

void TLijnen::CheckPuntenOpElkaar() {
  QPoint vorig(-1000, -1000);
  for (QPoint& q : Punten) {
    if (std::abs(q.x() - vorig.x()) < 5 && std::abs(q.y() - vorig.y()) < 5) q += QPoint(20, 20);
    vorig = q;
  }
}

void TLijnen::VerwijderActiefPunt(int Index) {
  if (Index >= 0 && Index < static_cast<int>(Punten.size())) Punten.erase(Punten.begin() + Index);
}

bool TLijnen::SchuifOp(int dx, int dy) {
  if (dx < 0 || dy < 0)
    for (const QPoint& q : Punten)
      if (q.x() + dx < 2 || q.y() + dy < 2) return false;
  for (QPoint& q : Punten) {
    if (q.x() + dx >= 2) q.rx() += dx;
    if (q.y() + dy >= 2) q.ry() += dy;
  }
  return true;
}

std::vector<std::vector<std::string>> TLijnen::WegSchrijven() const {
  std::vector<std::vector<std::string>> regels;
  for (size_t i = 0; i < Punten.size(); ++i)
    regels.push_back({std::to_string(SchrijfNummer), std::to_string(i), std::to_string(Punten[i].x() - 2),
                      std::to_string(Punten[i].y() - 2), std::to_string(Pagina)});
  return regels;
}

// ---------------------------------------------------------------------------
// Placements
// ---------------------------------------------------------------------------

int TPlaatsingen::Zoek(int Pagina) const {
  const std::string s = "P" + std::to_string(Pagina);
  for (size_t i = 0; i + 2 < Lijst.size(); i += 3)
    if (Lijst[i] == s) return static_cast<int>(i);
  return -1;
}

bool TPlaatsingen::Geef(int Pagina, int& Links, int& Boven) const {
  const int i = Zoek(Pagina);
  if (i < 0) return false;
  Links = AlsGetal(Lijst[i + 1]);
  Boven = AlsGetal(Lijst[i + 2]);
  return true;
}

void TPlaatsingen::Zet(int Pagina, int Links, int Boven) {
  const int i = Zoek(Pagina);
  if (i >= 0) {
    Lijst[i + 1] = std::to_string(Links);
    Lijst[i + 2] = std::to_string(Boven);
  } else {
    Lijst.push_back("P" + std::to_string(Pagina));
    Lijst.push_back(std::to_string(Links));
    Lijst.push_back(std::to_string(Boven));
  }
}

void TPlaatsingen::Verwijder(int Pagina) {
  const int i = Zoek(Pagina);
  if (i >= 0) Lijst.erase(Lijst.begin() + i, Lijst.begin() + i + 3);
}

void TPlaatsingen::Hernummer(int Van, int Naar, int Verschuiving) {
  for (size_t i = 0; i + 2 < Lijst.size(); i += 3) {
    const int p = AlsGetal(Lijst[i].substr(1));
    if (Verschuiving != 0 && p >= Van)
      Lijst[i] = "P" + std::to_string(p + Verschuiving);
    else if (Verschuiving == 0 && p == Van)
      Lijst[i] = "P" + std::to_string(Naar);
  }
}

int TPlaatsingen::Max(int Plek) const {
  int m = 0;
  for (size_t i = Plek; i < Lijst.size(); i += 3) m = std::max(m, AlsGetal(Lijst[i]));
  return m;
}

// ---------------------------------------------------------------------------
// TBlokBaan
// ---------------------------------------------------------------------------

TBlokBaan::TBlokBaan(QWidget* Owner) : QFrame(Owner) {
  resize(15, 15);
  setAutoFillBackground(true);
}

void TBlokBaan::ZetToestand(bool b) {
  Aan = b;
  if (!b) ZonderLijnen = false;
  const std::string& stijl = u_varia::TekstKleuren[b ? 2 : 0];
  int v[5] = {static_cast<int>(platform::clSilver), 0, 1, 0, 0};
  size_t s = 0;
  for (int i = 0; i < 5 && s <= stijl.size() && !stijl.empty(); ++i) {
    const size_t e = stijl.find(',', s);
    v[i] = AlsGetal(stijl.substr(s, e == std::string::npos ? std::string::npos : e - s));
    if (e == std::string::npos) break;
    s = e + 1;
  }
  PanelKleur = static_cast<TColor>(v[0]);
  FontKleur = static_cast<TColor>(v[1]);
  BevelBreedte = v[2];
  BevelBinnen = v[3];
  BevelBuiten = v[4];
  QPalette pal = palette();
  pal.setColor(QPalette::Window, platform::NaarQColor(PanelKleur));
  pal.setColor(QPalette::WindowText, platform::NaarQColor(FontKleur));
  setPalette(pal);
  setLineWidth(BevelBreedte);
  setFrameStyle(QFrame::Panel | (BevelBuiten == 1 ? QFrame::Sunken : QFrame::Raised));
  if (!ZonderLijnen)
    for (TLijnen* l : Lijnen) {
      if (b)
        l->ZetAan();
      else
        l->ZetUit();
    }
  update();
}

void TBlokBaan::ZetAanZonderLijnen() {
  ZonderLijnen = true;
  ZetToestand(true);
}

void TBlokBaan::RepaintPijlen() {
  for (QWidget* w : Elementen)
    if (auto* p = dynamic_cast<Wissels::TPijl*>(w))
      if (p->IsZichtbaar()) p->repaint();
}

void TBlokBaan::VoegLijnenToe(TLijnen* L) {
  if (!HeeftLijnen(L)) Lijnen.push_back(L);
  RepaintPijlen();
}

void TBlokBaan::VerwijderLijnen(TLijnen* L) {
  auto it = std::find(Lijnen.begin(), Lijnen.end(), L);
  if (it != Lijnen.end()) Lijnen.erase(it);
  RepaintPijlen();
}

bool TBlokBaan::HeeftLijnen(const TLijnen* L) const {
  return std::find(Lijnen.begin(), Lijnen.end(), L) != Lijnen.end();
}

void TBlokBaan::KoppelElement(bool b, QWidget* Control) {
  if (!Control) return;
  auto it = std::find(Elementen.begin(), Elementen.end(), Control);
  if (b && it == Elementen.end()) Elementen.push_back(Control);
  if (!b && it != Elementen.end()) Elementen.erase(it);
}

bool TBlokBaan::HeeftElement(const QWidget* Control) const {
  return std::find(Elementen.begin(), Elementen.end(), Control) != Elementen.end();
}

bool TBlokBaan::BevatGeenDraaischijf() const {
  for (QWidget* w : Elementen)
    if (dynamic_cast<Wissels::TDraaischijf*>(w)) return false;
  return true;
}

void TBlokBaan::ToonOpPagina(int n) {
  if (n == Pagina) return;
  Pagina = static_cast<uint8_t>(n);
  int l = 0, t = 0;
  if (!Plaatsingen.Geef(n, l, t)) {
    hide();
    return;
  }
  move(platform::BegrensPositie(l), platform::BegrensPositie(t));
  show();
}

void TBlokBaan::ZetPlaatsing(int P, int Links, bool Verwijder, int Boven) {
  if (Verwijder) {
    Plaatsingen.Verwijder(P);
    if (P == Pagina) hide();
  } else {
    Plaatsingen.Zet(P, Links, Boven);
  }
}

void TBlokBaan::ZetEnigePlaatsing(int P, int Links, int Boven) {
  GeenPlaatsingen();
  setVisible(P == Pagina);
  ZetPlaatsing(P, Links, false, Boven);
}

void TBlokBaan::Verplaats(int x, int y) {
  if (Pagina == 255 || !isVisibleTo(parentWidget())) return;
  Plaatsingen.Zet(Pagina, x, y);
  move(platform::BegrensPositie(x), platform::BegrensPositie(y));
}

void TBlokBaan::HernummerPaginas(int Van, int Naar, int Verschuiving) {
  Plaatsingen.Hernummer(Van, Naar, Verschuiving);
  Pagina = 255;
  ToonOpPagina(Verschuiving != 0 ? Van : Naar);
}

bool TBlokBaan::GeefPlaatsing(int i, TPlaatsingRecord& Rec) const {
  if (static_cast<int>(Plaatsingen.Lijst.size()) < 3 * i + 3) return false;
  Rec.BlokNummer = BlokNummer;
  Rec.Pagina = AlsGetal(Plaatsingen.Lijst[3 * i].substr(1));
  Rec.Links = AlsGetal(Plaatsingen.Lijst[3 * i + 1]);
  Rec.Boven = AlsGetal(Plaatsingen.Lijst[3 * i + 2]);
  return true;
}

// ---------------------------------------------------------------------------
// THandPunt
// ---------------------------------------------------------------------------

THandPunt::THandPunt(QWidget* Owner) : QLabel(Owner) {
  QFont f("Wingdings");
  f.setPointSize(8);
  setFont(f);
  setText(QString(QChar(0xA5)));
  setAttribute(Qt::WA_TranslucentBackground);
  ZetKleur(K(lv));
  ZetGekozen(false);
  adjustSize();
}

void THandPunt::ZetKleur(TColor c) {
  Kleur = c;
  QPalette pal = palette();
  pal.setColor(QPalette::WindowText, platform::NaarQColor(c));
  setPalette(pal);
}

void THandPunt::ZetGekozen(bool b) {
  Gekozen = b;
  if (b) {
    ZetKleur(K(hpb));
  } else {
    ZetKleur(K(hpv));
    ZetKnipperen(false);
  }
}

void THandPunt::ZetKnipperen(bool b) {
  if (b == Knippert) return;
  Knippert = b;
  if (!b && KnipperFase) {
    ZetGekozen(Gekozen);
    ZetKnipperFase(false);
  }
}

void THandPunt::ZetKnipperFase(bool b) {
  if (b == KnipperFase) return;
  KnipperFase = b;
  ForceerPlaatsing = true;
  ToonOpPagina(Pagina);
}

void THandPunt::Knipper(int Fase) {
  if (!Knippert && !KnipperFase) return;
  if (Knippert) {
    if (Fase == 1 || Fase == 2)
      KnipperFase = Fase == 1;
    else
      KnipperFase = !KnipperFase;
  } else {
    KnipperFase = false;
  }
  ForceerPlaatsing = true;
  ToonOpPagina(Pagina);
}

bool THandPunt::event(QEvent* e) {
  if (static_cast<int>(e->type()) == Wissels::WM_Knipper) {
    Knipper(static_cast<int>(static_cast<platform::TBericht*>(e)->WParam));
    return true;
  }
  return QLabel::event(e);
}

void THandPunt::ZetGroot(bool b) {
  QFont f = font();
  f.setPointSize(b ? 9 : 8);
  setFont(f);
  adjustSize();
}

void THandPunt::ZetNummer(int n) {
  if (n == Nummer) return;
  Nummer = n;
  setToolTip(QString("Nummer: %1").arg(n));
}

void THandPunt::ToonOpPagina(int n) {
  if (n == Pagina && !ForceerPlaatsing) return;
  ForceerPlaatsing = false;
  Pagina = static_cast<int16_t>(n);
  int l = 0, t = 0;
  if (!Plaatsingen.Geef(n, l, t)) {
    hide();
  } else {
    move(platform::BegrensPositie(l), platform::BegrensPositie(t));
    show();
    if (Knippert) ZetKleur(K(KnipperFase ? hpv : hpb));
  }
  update();
}

bool THandPunt::ZetPlaatsing(int P, int Links, bool Verwijder, int Boven) {
  if (Verwijder) {
    Plaatsingen.Verwijder(P);
    if (P == Pagina) hide();
  } else {
    Plaatsingen.Zet(P, Links, Boven);
    if (P == Pagina) move(platform::BegrensPositie(Links), platform::BegrensPositie(Boven));
  }
  return !Plaatsingen.Lijst.empty();
}

void THandPunt::ZetEnigePlaatsing(int P, int Links, int Boven) {
  Plaatsingen.Lijst.clear();
  setVisible(P == Pagina);
  ZetPlaatsing(P, Links, false, Boven);
}

void THandPunt::HernummerPaginas(int Van, int Naar, int Verschuiving) {
  Plaatsingen.Hernummer(Van, Naar, Verschuiving);
  ForceerPlaatsing = true;
}

int THandPunt::GemeenschappelijkePagina(const THandPunt* Ander) const {
  if (!Ander) return GeenPagina;
  const auto& a = Plaatsingen.Lijst;
  const auto& b = Ander->Plaatsingen.Lijst;
  size_t i = 0, j = 0;
  while (i + 2 < a.size() && j + 2 < b.size()) {
    const int pa = AlsGetal(a[i].substr(1)), pb = AlsGetal(b[j].substr(1));
    if (pa == pb) return pa;
    if (pa < pb)
      i += 3;
    else
      j += 3;
  }
  return GeenPagina;
}

std::string THandPunt::GeefPlaatsingTekst() const {
  std::string s;
  for (size_t i = 0; i + 2 < Plaatsingen.Lijst.size(); i += 3) {
    if (!s.empty()) s += ",";
    s += Plaatsingen.Lijst[i].substr(1) + "," + Plaatsingen.Lijst[i + 1] + "," + Plaatsingen.Lijst[i + 2];
  }
  return s;
}

void THandPunt::ZetPlaatsingTekst(const std::string& Tekst) {
  std::vector<std::string> d;
  size_t b = 0;
  while (b <= Tekst.size() && !Tekst.empty()) {
    const size_t e = Tekst.find(',', b);
    d.push_back(Tekst.substr(b, e == std::string::npos ? std::string::npos : e - b));
    if (e == std::string::npos) break;
    b = e + 1;
  }
  for (size_t i = 0; i + 2 < d.size(); i += 3) ZetPlaatsing(Strikt(d[i]), Strikt(d[i + 1]), false, Strikt(d[i + 2]));
  ForceerPlaatsing = true;
  ToonOpPagina(Pagina);
}

void THandPunt::LijnUitOpRaster() {
  const int g = GridSize;
  if (g <= 0) return;
  auto rnd = [](double v) { return static_cast<int>(std::nearbyint(v)); };
  int top;
  if (font().pointSize() == 9)
    top = g * rnd((height() / 2 + y()) / double(g)) - (height() - 1) / 2;
  else
    top = g * rnd((height() / 2 + y()) / double(g)) - height() / 2;
  const int left = g * rnd((width() / 2 + x()) / double(g)) - width() / 2;
  Plaatsingen.Zet(Pagina, left, top);
  move(left, top);
  if (OnGewijzigd) OnGewijzigd();
}

}  // namespace u_bnvar

#include "u_f_child.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFormLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <vector>

#include "ansi.h"
#include "inifile.h"
#include "u_f_mdi.h"
#include "u_varia.h"

namespace u_f_child {

namespace {

platform::TIniFile* Ini() { return u_varia::IniFile.get(); }

// The field itself, or in a row of controls the first that takes the focus.
QWidget* EersteInvoer(QLayoutItem* Item) {
  if (QWidget* w = Item->widget()) return w;
  if (QLayout* l = Item->layout())
    for (int i = 0; i < l->count(); ++i) {
      QLayoutItem* deel = l->itemAt(i);
      if (QWidget* w = deel->widget(); w && w->focusPolicy() != Qt::NoFocus) return w;
      if (deel->layout())
        if (QWidget* w = EersteInvoer(deel)) return w;
    }
  return nullptr;
}

std::string KleineLetters(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> Splits(const std::string& s, char teken) {
  std::vector<std::string> delen;
  size_t begin = 0;
  for (;;) {
    size_t p = s.find(teken, begin);
    delen.push_back(s.substr(begin, p == std::string::npos ? std::string::npos : p - begin));
    if (p == std::string::npos) return delen;
    begin = p + 1;
  }
}

// A decimal integer (spaces around it allowed); otherwise Standaard.
int NaarGetal(const std::string& tekst, int Standaard) {
  size_t b = tekst.find_first_not_of(" \t");
  size_t e = tekst.find_last_not_of(" \t");
  if (b == std::string::npos) return Standaard;
  std::string t = tekst.substr(b, e - b + 1);
  size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i == t.size() || t.size() - i > 9) return Standaard;
  for (size_t j = i; j < t.size(); ++j)
    if (!std::isdigit(static_cast<unsigned char>(t[j]))) return Standaard;
  return std::stoi(t);
}

struct TMenuItemTekst {
  uint8_t Commando;
  const char* Tekst;
};

}  // namespace

Tf_child::Tf_child(QMdiArea* Area) : QWidget(nullptr), area_(Area) {
  Tf_child::FormCreate();
  if (Area) ZetInSubWindow(Area->addSubWindow(this));
}

Tf_child::~Tf_child() {
  vernietigd_ = true;
  // A derived window that was deleted without VoorVrijgeven gets the base
  // behaviour: its own FormDestroy can no longer run.
  if (!destroyGedaan_) {
    destroyGedaan_ = true;
    Tf_child::FormDestroy();
  }
}

// ---- Creation, showing, activation, closing ----

void Tf_child::FormCreate() {
  VerwijderPositieMenu();
  LosGekoppeld = false;
  HeeftToonNaLaden = false;
  BewaarGrootte = false;
  StandaardPositie.clear();
  AlternatievePositieNaam.clear();
  MinHoogte = 0;
  MinBreedte = 0;
}

void Tf_child::Toon() {
  Kader()->show();
  if (sub_) sub_->raise();
}

void Tf_child::FormShow() {
  KoppelFormulierLabels();
  BouwPositieMenu();
  HerstelPositie();
  PasKaderAan();
  if (u_f_mdi::f_mdi && !u_f_mdi::f_mdi->IsDatabaseLaden()) u_f_mdi::f_mdi->ZetNormaleCursor();
}

void Tf_child::KoppelFormulierLabels() {
  // A form row's caption names the control beside it: its mnemonic moves
  // the focus there (a label without a buddy would show the "&").
  for (QFormLayout* vorm : findChildren<QFormLayout*>()) {
    for (int rij = 0; rij < vorm->rowCount(); ++rij) {
      QLayoutItem* kop = vorm->itemAt(rij, QFormLayout::LabelRole);
      QLayoutItem* veld = vorm->itemAt(rij, QFormLayout::FieldRole);
      auto* label = kop ? qobject_cast<QLabel*>(kop->widget()) : nullptr;
      if (!label || label->buddy() || !veld) continue;
      if (QWidget* doel = EersteInvoer(veld)) label->setBuddy(doel);
    }
  }
}

void Tf_child::FormActivate() {
  if (vernietigd_) return;
  if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->ZetActiefWindow(this);
}

void Tf_child::FormClose(TSluitActie& Actie) { Actie = TSluitActie::Vrijgeven; }

void Tf_child::FormDestroy() {
  if (OpslaanBijAfsluiten) BewaarPositie();
  VerwijderPositieMenu();
}

void Tf_child::VoorVrijgeven() {
  if (destroyGedaan_) return;
  destroyGedaan_ = true;
  FormDestroy();
}

void Tf_child::FormResize() {
  if (PositieMenu) PositieMenu->menuAction()->setEnabled(!IsGeminimaliseerd());
  PasMinimumToe();
}

void Tf_child::PasMinimumToe() {
  if (MinHoogte <= 0 || MinBreedte <= 0 || inResize_ || IsGeminimaliseerd()) return;
  QWidget* k = Kader();
  int b = std::max(k->width(), MinBreedte);
  int h = std::max(k->height(), MinHoogte);
  if (b == k->width() && h == k->height()) return;
  inResize_ = true;
  k->resize(b, h);
  inResize_ = false;
}

// ---- Where the window stands ----

QRect Tf_child::Gebied() const {
  if (sub_) {
    // The visible part of the area, in the subwindow's own coordinates.
    if (!area_ || !area_->viewport()->isVisible()) return {};
    return area_->viewport()->rect();
  }
  if (!isWindow()) return {};
  QScreen* scherm = screen();
  return scherm ? scherm->availableGeometry() : QRect();
}

void Tf_child::PasKaderAan() {
  QWidget* k = Kader();
  if (k->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  // The subwindow took this window's size hints while only its base was
  // made, before a derived window's own hints counted: it asks again.
  updateGeometry();
  // The subwindow is made before the window builds its controls, and a
  // stored size may stem from another screen or an older layout: a frame
  // smaller than its controls need takes the size they ask for, or it would
  // open as a bare title bar with cut captions. A stored size that gives
  // them room stays.
  const QSize minimum = k->minimumSizeHint().expandedTo(k->minimumSize());
  QSize maat = k->size();
  if (maat.width() < minimum.width() || maat.height() < minimum.height()) {
    const QSize wens = k->sizeHint();
    maat = maat.expandedTo(wens.isValid() ? wens : minimum);
  }
  const QRect gebied = Gebied();
  if (gebied.isValid()) maat = maat.boundedTo(gebied.size());
  maat = maat.expandedTo(minimum);
  if (maat != k->size()) k->resize(maat);
  // The whole frame inside the visible area: its title bar never under the
  // main window's menu bar, its close button never past the edge.
  QPoint plaats = k->pos();
  if (gebied.isValid()) {
    const QSize buiten = k->frameGeometry().size();
    plaats.setX(std::max(gebied.left(), std::min(plaats.x(), gebied.right() + 1 - buiten.width())));
    plaats.setY(std::max(gebied.top(), std::min(plaats.y(), gebied.bottom() + 1 - buiten.height())));
  } else if (plaats.y() < 0) {
    plaats.setY(0);
  }
  if (plaats != k->pos()) k->move(plaats);
}

QMdiSubWindow* Tf_child::SubWindow() const { return sub_.data(); }

QWidget* Tf_child::Kader() const {
  QWidget* p = parentWidget();
  return (p && !isWindow()) ? p : const_cast<Tf_child*>(this);
}

bool Tf_child::IsGeminimaliseerd() const { return Kader()->isMinimized(); }

std::string Tf_child::Sectie() const {
  return KleineLetters(PositieNaam).rfind("f_lory", 0) == 0 ? "FormsLoc" : "Forms";
}

std::string Tf_child::SectieMetSuffix() const { return Sectie() + PositieSectieSuffix; }

QAction* Tf_child::MenuItem(uint8_t Commando) const {
  if (!PositieMenu) return nullptr;
  for (QAction* a : PositieMenu->actions())
    if (!a->isSeparator() && a->data().toInt() == Commando) return a;
  return nullptr;
}

QAction* Tf_child::PositieMenuItem() const { return PositieMenu ? PositieMenu->menuAction() : nullptr; }

// ---- The popup ----

void Tf_child::VerwijderPositieMenu() {
  // Deleting the popup takes its entry out of the system menu too.
  delete PositieMenu;
  PositieMenu = nullptr;
  delete scheiding_.data();
  scheiding_ = nullptr;
}

void Tf_child::BouwPositieMenu() {
  VerwijderPositieMenu();
  PositieMenu = new QMenu(platform::NaarQString("Positie venster"), this);
  static const TMenuItemTekst items[] = {
      {kCmdOpslaanBijAfsluiten, "Opslaan bij afsluiten"},
      {kCmdBewaarPositie, "Bewaar huidige positie"},
      {kCmdToonNaLaden, "Toon na laden database"},
      {kCmdLosGekoppeld, "Los gekoppeld"},
  };
  for (const auto& item : items) {
    if (item.Commando == kCmdToonNaLaden && !HeeftToonNaLaden) continue;
    if (item.Commando == kCmdLosGekoppeld) {
      if (!MagLosKoppelen) continue;
      PositieMenu->addSeparator();
    }
    QAction* a = PositieMenu->addAction(platform::NaarQString(item.Tekst));
    a->setData(item.Commando);
    a->setCheckable(item.Commando != kCmdBewaarPositie);
    uint8_t cmd = item.Commando;
    connect(a, &QAction::triggered, this, [this, cmd] { VerwerkSysteemCommando(cmd); });
  }
  PlaatsPositieMenu();
  if (PositieNaam.empty()) PositieNaam = objectName().toStdString();
  if (platform::TIniFile* ini = Ini()) {
    ZetOpslaanBijAfsluiten(ini->ReadInteger(Sectie(), PositieNaam + "_sav", 0) != 0);
    if (HeeftToonNaLaden) ZetToonNaLaden(ini->ReadInteger(Sectie(), PositieNaam + "_toon", 0) != 0);
  } else {
    ZetOpslaanBijAfsluiten(false);
    ZetToonNaLaden(false);
    ZetLosGekoppeld(false);
  }
  // The marks follow the flags also where a setter left them alone.
  if (QAction* a = MenuItem(kCmdToonNaLaden)) a->setChecked(ToonNaLaden);
  if (QAction* a = MenuItem(kCmdLosGekoppeld)) a->setChecked(LosGekoppeld);
  PositieMenu->menuAction()->setEnabled(!IsGeminimaliseerd());
}

void Tf_child::PlaatsPositieMenu() {
  if (!PositieMenu || !sub_) return;
  QMenu* systeem = sub_->systemMenu();
  if (!systeem) return;
  delete scheiding_.data();
  auto opPlaats = [systeem](int i) -> QAction* {
    QList<QAction*> acties = systeem->actions();
    return i < acties.size() ? acties[i] : nullptr;
  };
  scheiding_ = systeem->insertSeparator(opPlaats(5));
  systeem->insertMenu(opPlaats(6), PositieMenu);
}

void Tf_child::VerwerkSysteemCommando(uint8_t Commando) {
  switch (Commando) {
    case kCmdOpslaanBijAfsluiten: ZetOpslaanBijAfsluiten(!OpslaanBijAfsluiten); break;
    case kCmdBewaarPositie: BewaarPositie(); break;
    case kCmdLosGekoppeld: ZetLosGekoppeld(!LosGekoppeld); break;
    case kCmdToonNaLaden: ZetToonNaLaden(!ToonNaLaden); break;
    default: break;
  }
}

// ---- The options ----

void Tf_child::ZetOpslaanBijAfsluiten(bool Aan) {
  OpslaanBijAfsluiten = Aan;
  if (QAction* a = MenuItem(kCmdBewaarPositie)) a->setEnabled(!Aan);
  if (QAction* a = MenuItem(kCmdOpslaanBijAfsluiten)) a->setChecked(Aan);
  if (platform::TIniFile* ini = Ini()) ini->WriteBool(Sectie(), PositieNaam + "_sav", Aan);
}

void Tf_child::ZetToonNaLaden(bool Aan) {
  if (Aan == ToonNaLaden) return;
  ToonNaLaden = Aan;
  if (QAction* a = MenuItem(kCmdToonNaLaden)) a->setChecked(Aan);
  if (platform::TIniFile* ini = Ini()) ini->WriteBool(Sectie(), PositieNaam + "_toon", Aan);
}

void Tf_child::ZetLosGekoppeld(bool Aan) {
  if (Aan != LosGekoppeld) {
    LosGekoppeld = Aan;
    if (platform::TIniFile* ini = Ini()) ini->WriteBool(Sectie(), PositieNaam + "_los", Aan);
    if (Aan)
      MaakZwevend();
    else
      TerugInArea();
  }
  if (QAction* a = MenuItem(kCmdLosGekoppeld)) a->setChecked(LosGekoppeld);
}

void Tf_child::HerstelLosGekoppeld() {
  platform::TIniFile* ini = Ini();
  if (!MagLosKoppelen || !ini) return;
  ZetLosGekoppeld(ini->ReadInteger(Sectie(), PositieNaam + "_los", 0) != 0);
}

void Tf_child::ZetMinimaleHoogte(int Hoogte) { MinHoogte = Hoogte + Kader()->height() - height(); }

void Tf_child::ZetMinimaleBreedte(int Breedte) { MinBreedte = Breedte + Kader()->width() - width(); }

void Tf_child::ZetPositieSleutel(const std::string& Suffix) {
  if (u_varia::Compact)
    PositieSectieSuffix = Suffix;
  else
    PositieSectieSuffix.clear();
}

// ---- Floating and back ----

void Tf_child::ZetInSubWindow(QMdiSubWindow* Sub) {
  sub_ = Sub;
  subObject_ = Sub;
  if (!Sub) return;
  Sub->installEventFilter(this);
  connect(Sub, &QMdiSubWindow::windowStateChanged, this,
          [this](Qt::WindowStates oud, Qt::WindowStates nieuw) {
            if ((nieuw & Qt::WindowActive) && !(oud & Qt::WindowActive)) FormActivate();
          });
}

void Tf_child::MaakZwevend() {
  QWidget* k = Kader();
  QPoint plaats = k->mapToGlobal(QPoint(0, 0));
  QSize grootte = size();
  bool zichtbaar = k->isVisible();
  QMdiSubWindow* oud = sub_.data();
  if (oud) {
    oud->removeEventFilter(this);
    disconnect(oud, nullptr, this, nullptr);
    oud->setWidget(nullptr);
    if (area_) area_->removeSubWindow(oud);
    oud->deleteLater();
    sub_ = nullptr;
    subObject_ = nullptr;
    scheiding_ = nullptr;  // went with the old system menu
  }
  // Owned by the main window while it floats, so that it goes with it.
  // A change of style is no new showing: the place stays as it is.
  QWidget* eigenaar = area_ ? area_->window() : nullptr;
  stijlWissel_ = true;
  setParent(eigenaar, Qt::Window | Qt::WindowStaysOnTopHint);
  resize(grootte);
  move(plaats);
  if (zichtbaar) show();
  stijlWissel_ = false;
}

void Tf_child::TerugInArea() {
  bool zichtbaar = isVisible();
  stijlWissel_ = true;
  if (!area_) {
    // Nowhere to return to: a plain top-level window.
    setWindowFlags(Qt::Window);
    if (zichtbaar) show();
    stijlWissel_ = false;
    return;
  }
  QPoint plaats = area_->viewport()->mapFromGlobal(mapToGlobal(QPoint(0, 0)));
  hide();
  setParent(nullptr);
  setWindowFlags(Qt::Widget);
  ZetInSubWindow(area_->addSubWindow(this));
  PlaatsPositieMenu();
  if (zichtbaar) {
    sub_->show();
    sub_->move(plaats);
  }
  subGetoond_ = zichtbaar;
  stijlWissel_ = false;
}

// ---- Restoring and storing the place ----

void Tf_child::HerstelPositie() {
  platform::TIniFile* ini = Ini();
  if (!ini) return;
  const std::string S = Sectie();
  const std::string SPlus = SectieMetSuffix();
  const bool metSuffix = !PositieSectieSuffix.empty();
  std::string waarde = metSuffix ? ini->ReadString(SPlus, PositieNaam, "") : "";
  if (waarde.empty())
    waarde = ini->ReadString(S, PositieNaam, AlternatievePositieNaam.empty() ? StandaardPositie : "");
  if (waarde.empty() && !AlternatievePositieNaam.empty()) {
    if (metSuffix) waarde = ini->ReadString(SPlus, AlternatievePositieNaam, "");
    if (waarde.empty()) waarde = ini->ReadString(S, AlternatievePositieNaam, StandaardPositie);
  }
  PositieSectieSuffix.clear();

  std::vector<std::string> items = Splits(waarde, ',');
  bool geldig = !waarde.empty() && (items.size() == 2 || items.size() == 4) && waarde[0] != '*';
  QWidget* k = Kader();
  if (geldig) {
    int top = NaarGetal(items[0], k->y());
    int links = NaarGetal(items[1], k->x());
    k->move(links, top);
    if (items.size() == 4) {
      // A size item that is no number keeps the current one.
      int hoogte = NaarGetal(items[2], k->height());
      int breedte = NaarGetal(items[3], k->width());
      k->resize(std::max(breedte, 1), std::max(hoogte, 1));
      return;
    }
  }
  if (MinHoogte > 0 && MinBreedte > 0 && BewaarGrootte) k->resize(MinBreedte, MinHoogte);
}

void Tf_child::BewaarPositie() {
  platform::TIniFile* ini = Ini();
  if (ini && !IsGeminimaliseerd()) {
    QWidget* k = Kader();
    std::string waarde = std::to_string(k->y()) + "," + std::to_string(k->x());
    if (BewaarGrootte) waarde += "," + std::to_string(k->height()) + "," + std::to_string(k->width());
    ini->WriteString(SectieMetSuffix(), PositieNaam, waarde);
  }
  ZetPositieSleutel("");
}

// ---- Qt events ----

bool Tf_child::event(QEvent* e) {
  if (e->type() == static_cast<QEvent::Type>(WM_HerstelLosGekoppeld)) {
    HerstelLosGekoppeld();
    return true;
  }
  return QWidget::event(e);
}

void Tf_child::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // In the area the subwindow's own showing counts (see eventFilter): the
  // widget is also shown again when its subwindow is restored.
  if (isWindow() && !e->spontaneous() && !stijlWissel_) FormShow();
}

void Tf_child::closeEvent(QCloseEvent* e) {
  TSluitActie actie = TSluitActie::Vrijgeven;
  FormClose(actie);
  if (actie == TSluitActie::Geen) {
    e->ignore();
    return;
  }
  if (actie == TSluitActie::Verbergen) {
    e->ignore();
    Kader()->hide();
    return;
  }
  e->accept();
  VoorVrijgeven();
  // The subwindow goes with its widget; a floating window goes itself.
  if (sub_)
    sub_->deleteLater();
  else
    deleteLater();
}

void Tf_child::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (!isWindow()) return;  // in the area the subwindow reports these
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
  if (e->type() == QEvent::WindowStateChange) FormResize();
}

void Tf_child::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (isWindow()) FormResize();
}

void Tf_child::contextMenuEvent(QContextMenuEvent* e) {
  // A floating window has no subwindow system menu: the popup comes here.
  if (LosGekoppeld && PositieMenu) {
    PositieMenu->popup(e->globalPos());
    e->accept();
    return;
  }
  QWidget::contextMenuEvent(e);
}

bool Tf_child::eventFilter(QObject* o, QEvent* e) {
  if (o == subObject_.data() && !vernietigd_) {
    if (e->type() == QEvent::WindowStateChange || e->type() == QEvent::Resize) FormResize();
    // The subwindow hides and shows itself while it is minimised and
    // restored; only a showing after it stayed hidden is a new showing.
    if (e->type() == QEvent::Hide && !e->spontaneous())
      QTimer::singleShot(0, this, [this] {
        if (!sub_ || !sub_->isVisible()) subGetoond_ = false;
      });
    if (e->type() == QEvent::Show && !e->spontaneous() && !stijlWissel_ && !subGetoond_) {
      subGetoond_ = true;
      FormShow();
    }
  }
  return QWidget::eventFilter(o, e);
}

}  // namespace u_f_child

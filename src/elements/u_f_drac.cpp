/*
 * Builds a tool window around its own TDraaischijf copy, which the constructor fills once from the
 * element. Clicks go two ways: turning on acts on the copy, while reset and occupied act on the
 * original element. The window position is kept in the ini section "Forms_drac"; until ZetIniFile
 * has supplied a file, saving and loading do nothing. A running blink timer doubles as the sign
 * that a reset is pending, and closing the window only hides it, with Getoond following along.
 */
#include "u_f_drac.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QResizeEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "Draaischijf.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"

namespace u_f_drac {

using Wissels::TDraaischijf;

namespace {
QString Q(const char* s) { return platform::NaarQString(s); }
}  // namespace

// The window has no parent, so Qt will not delete it along with another window; the child widgets
// do go with it.
Tf_drac::Tf_drac(TDraaischijf* element) : QWidget(nullptr, Qt::Tool), element_(element) {
  setWindowTitle(Q("Besturing draaischijf"));
  resize(300, 220);
  // The design size is recorded before anything can change it. The height later acts as the
  // minimum, and both values are the fallback when no size is stored.
  InitBreedte = width();
  InitHoogte = height();
  Draaischijf1 = new TDraaischijf(this);
  Draaischijf1->IsBesturingKopie = true;
  Draaischijf1->TekenUitgebreid = true;
  Draaischijf1->setGeometry(0, 0, 200, 200);
  but_sluit = new QPushButton(Q("Sluiten"), this);
  but_sluit->setGeometry(204, 8, 90, 25);
  but_help = new QPushButton(Q("&Help"), this);
  but_help->setGeometry(204, 40, 90, 25);
  chk_bezet = new QCheckBox(Q("Bezet"), this);
  chk_bezet->setGeometry(204, 110, 90, 20);
  but_reset = new QPushButton(Q("Stand is ok\xE9"), this);
  but_reset->setGeometry(204, 140, 90, 25);
  but_reset->setEnabled(false);
  but_draai = new QPushButton(Q("Draai verder"), this);
  but_draai->setGeometry(204, 170, 90, 25);
  but_draai->setEnabled(false);
  tim_knipper = new QTimer(this);
  tim_knipper->setInterval(200);
  // Each tick swaps the title between the text and an empty string, so it blinks at 200 ms per
  // state.
  connect(tim_knipper, &QTimer::timeout, this, [this] {
    setWindowTitle(windowTitle().isEmpty() ? Q("Besturing draaischijf") : QString());
  });
  // With the design values this is 220 - 110 = 110 pixels.
  BezetAfstand = height() - chk_bezet->y();
  mnu_positie = new QMenu(Q("Positie window"), this);
  QAction* opslaan = mnu_positie->addAction(Q("Opslaan bij afsluiten"));
  opslaan->setCheckable(true);
  opslaan->setData(100);
  mnu_positie->addAction(Q("Bewaar huidige positie"))->setData(101);
  mnu_positie->addAction(Q("Alle draaischijfwindows naar deze positie"))->setData(102);
  connect(mnu_positie, &QMenu::triggered, this, [this](QAction* a) { MenuKeuze(a->data().toInt()); });
  connect(but_sluit, &QPushButton::clicked, this, [this] { close(); });
  connect(but_draai, &QPushButton::clicked, this, [this] { but_draaiClick(); });
  connect(but_reset, &QPushButton::clicked, this, [this] { but_resetClick(); });
  // The clicked signal fires for the user only, so ZetBezetVinkje can set the tick without turning
  // the element's state over again.
  connect(chk_bezet, &QCheckBox::clicked, this, [this] { chk_bezetClick(); });

  if (element_) {
    TDraaischijf* k = Draaischijf1;
    k->DraaischijfType = element_->DraaischijfType;
    k->MarklinAdres15 = element_->MarklinAdres15;
    k->MarklinEDiTS = element_->MarklinEDiTS;
    k->FleischmannAdres = element_->FleischmannAdres;
    k->Puls180 = element_->Puls180;
    k->SimulatieInterval = element_->SimulatieInterval;
    k->ActiefBezetmeldpunt = element_->ActiefBezetmeldpunt;
    k->Protocol = element_->Protocol;
    k->FunctieDecoderSoort = element_->FunctieDecoderSoort;
    k->BekrachtigingsTijd = element_->BekrachtigingsTijd;
    k->ZetSporenTekst(element_->SporenTekst);
    k->NummersTekst = element_->NummersTekst;
    // Has to follow the assignment of NummersTekst, which is a plain field.
    k->LeesNummers();
    k->ZetDecoder(1, element_->GeefDecoder(1));
    k->ZetDecoder(2, element_->GeefDecoder(2));
    k->ZetPositie(element_->DoelPositie);
    k->Origineel = element_;
    k->setCursor(Qt::ArrowCursor);
    // Gives each element its own ini key: Id 7 makes "f_drac7".
    Sleutel = "f_drac" + std::to_string(element_->Id);
  }
  // IniFile is still null here, so this only sets the flag and the menu items and writes nothing.
  ZetOpslaan(false);
}

// Saving works here because the QWidget part, and with it the geometry, still exists while this
// body runs.
Tf_drac::~Tf_drac() {
  if (OpslaanBijSluiten) BewaarPositie();
}

// LeesPositie comes after showNormal because a stored "*,*" minimises the window, which a later
// showNormal would undo.
void Tf_drac::Toon(bool b) {
  Getoond = b;
  if (b) {
    showNormal();
    raise();
    LeesPositie();
  } else {
    if (OpslaanBijSluiten) BewaarPositie();
    hide();
  }
}

void Tf_drac::ZetResetNodig(bool b) {
  Draaischijf1->ResetNodig = b;
  but_draai->setEnabled(b);
  but_reset->setEnabled(b);
}

void Tf_drac::ZetBezetVinkje(bool b) { chk_bezet->setChecked(b); }

// Starting the timer also makes FormCloseQuery ask about the reset, until but_resetClick stops it.
void Tf_drac::ToonKnipperend() {
  if (!Getoond) Toon(true);
  tim_knipper->start();
}

void Tf_drac::ZetBezig(bool b) { Draaischijf1->ZetBezig(b); }

void Tf_drac::ZetIniFile(platform::TIniFile* Ini) {
  IniFile = Ini;
  LeesPositie();
}

// Relies on the order in which the constructor added the menu actions: 0 is the automatic save, 1
// the manual save. The manual one is disabled while the automatic one is on.
void Tf_drac::ZetOpslaan(bool b) {
  OpslaanBijSluiten = b;
  const QList<QAction*> acties = mnu_positie->actions();
  acties[0]->setChecked(b);
  acties[1]->setEnabled(!b);
  if (IniFile) IniFile->WriteBool("Forms_drac", Sleutel + "_sav", b);
}

// The order is top, left, height, width: a window at x 100, y 40 of 300 by 220 becomes
// "40,100,220,300". A minimised window is stored as "*,*" instead of its geometry.
void Tf_drac::BewaarPositie() {
  if (!IniFile) return;
  const std::string w = isMinimized() ? "*,*"
                                      : std::to_string(y()) + "," + std::to_string(x()) + "," +
                                            std::to_string(height()) + "," + std::to_string(width());
  IniFile->WriteString("Forms_drac", Sleutel, w);
}

// Looks for the window's own key first and then for the shared key "f_drac" that menu command 102
// writes. If neither exists the geometry stays as it is.
void Tf_drac::LeesPositie() {
  if (!IniFile) return;
  std::string w = IniFile->ReadString("Forms_drac", Sleutel, "");
  ZetOpslaan(IniFile->ReadBool("Forms_drac", Sleutel + "_sav", false));
  if (w.empty()) {
    w = IniFile->ReadString("Forms_drac", "f_drac", "");
    OpslaanBijSluiten = false;
  }
  if (w.empty()) return;
  if (w == "*,*") {
    showMinimized();
    return;
  }
  const QRect scherm = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
  // Defaults for top, left, height and width; a field that is missing or is not a whole number
  // keeps its default. "40,,300" gives top 40, left at half the screen width, height 300 and the
  // design width.
  int v[4] = {scherm.height() / 2, scherm.width() / 2, InitHoogte, InitBreedte};
  size_t b = 0;
  for (int i = 0; i < 4 && b <= w.size(); ++i) {
    const size_t e = w.find(',', b);
    const std::string stuk = w.substr(b, e == std::string::npos ? std::string::npos : e - b);
    try {
      size_t pos = 0;
      const int n = std::stoi(stuk, &pos);
      // stoi stops at the first odd character, so the length check is what rejects text such as
      // "12px".
      if (pos == stuk.size()) v[i] = n;
    } catch (...) {
    }
    if (e == std::string::npos) break;
    b = e + 1;
  }
  // The stored order is y, x, height, width, while setGeometry wants x, y, width, height.
  setGeometry(v[1], v[0], v[3], v[2]);
}

void Tf_drac::MenuKeuze(int Commando) {
  if (Commando == 100) {
    ZetOpslaan(!OpslaanBijSluiten);
  } else if (Commando == 101) {
    BewaarPositie();
  } else if (Commando == 102 && IniFile && !isMinimized()) {
    // Erasing comes first, or the new shared position would vanish too. It removes the separate
    // keys of all windows, so each falls back on "f_drac" at its next LeesPositie.
    IniFile->EraseSection("Forms_drac");
    IniFile->WriteString("Forms_drac", "f_drac",
                         std::to_string(y()) + "," + std::to_string(x()) + "," + std::to_string(height()) + "," +
                             std::to_string(width()));
  }
}

void Tf_drac::but_draaiClick() {
  Draaischijf1->DraaiVerder();
  Draaischijf1->update();
}

void Tf_drac::but_resetClick() {
  if (element_) element_->ZetResetNodig(false);
  tim_knipper->stop();
}

void Tf_drac::chk_bezetClick() {
  // KeerBezetOm is a toggle, so it may run only when the element differs from the tick.
  if (element_ && element_->Bezet != chk_bezet->isChecked()) element_->KeerBezetOm();
}

// Cancel keeps the window open. No lets it close with the timer still running, so the question
// returns at the next close; Yes resets first.
bool Tf_drac::FormCloseQuery() {
  if (!tim_knipper->isActive()) return true;
  if (!Getoond) Toon(true);
  const int a = platform::Bericht(
      "De aansturing van de draaischijf moet nog gereset worden. Wil je deze reset nu uitvoeren?",
      platform::BerichtSoort::Bevestiging, platform::mbYesNoCancel);
  if (a == platform::mrCancel) return false;
  if (a == platform::mrYes) but_resetClick();
  return true;
}

void Tf_drac::contextMenuEvent(QContextMenuEvent* e) { mnu_positie->popup(e->globalPos()); }

// The height decides everything: the copy is a square of that height and the width follows from
// it. Height 300 puts the buttons at x 304 and makes the width 304 + 90 + 4 = 398.
void Tf_drac::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (height() < InitHoogte) {
    // This resize brings a new resizeEvent that does the layout, hence the return.
    resize(width(), InitHoogte);
    return;
  }
  const int h = height();
  Draaischijf1->setGeometry(0, 0, h, h);
  const int knopX = Draaischijf1->width() + 4;
  but_sluit->move(knopX, but_sluit->y());
  but_help->move(knopX, but_help->y());
  chk_bezet->move(knopX, h - BezetAfstand);
  but_reset->move(knopX, h - BezetAfstand + 20);
  but_draai->move(knopX, h - BezetAfstand + 50);
  const int breed = but_sluit->x() + but_sluit->width() + 4;
  // The comparison ends the recursion: the nested event finds the width already right.
  if (width() != breed) resize(breed, h);
}

// The event is ignored even when closing is allowed, because Toon(false) does the hiding and keeps
// Getoond correct.
void Tf_drac::closeEvent(QCloseEvent* e) {
  if (!FormCloseQuery()) {
    e->ignore();
    return;
  }
  if (OpslaanBijSluiten) BewaarPositie();
  Toon(false);
  e->ignore();
}

}  // namespace u_f_drac

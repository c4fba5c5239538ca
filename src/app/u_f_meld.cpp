/*
 * Keeps a message window that collects texts in a read-only memo and comes back into view when a
 * new text arrives. ToonTekst makes a hidden window visible through ZetZichtbaar, which also
 * rereads the settings, and then appends the text between two marker lines. The popup menu's
 * choices go through the Kies methods, which write them to the ini file at once. NaOphef clears
 * the memo, hides the window, or both, as NaOphefActie says. Getoond records whether the window
 * should be showing and has to stay in step with the frame, because ZetZichtbaar ignores a request
 * that matches it.
 */
#include "u_f_meld.h"

#include "u_f_mdi.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ToviKlok.h"
#include "ansi.h"
#include "inifile.h"
#include "u_varia.h"

namespace u_f_meld {

namespace {
const char* const kSectie = "FMld";
}

Tf_meld::Tf_meld(QMdiArea* Area) : Tf_child(Area) {
  setObjectName("f_meld");
  setWindowTitle("Meldingen");
  // While this is false, FormClose turns a close that would free the window into hiding it, so the
  // collected text survives.
  MagSluiten = false;
  Getoond = true;
  BewaarGrootte = true;
  InstellingenLaden = false;

  auto* hoofd = new QHBoxLayout(this);
  hoofd->setContentsMargins(5, 5, 5, 5);
  auto* links = new QVBoxLayout;
  mem_melding = new QPlainTextEdit;
  mem_melding->setReadOnly(true);
  mem_melding->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  links->addWidget(mem_melding, 1);
  auto* bevel = new QHBoxLayout;
  bevel->setContentsMargins(0, KnopAfstand, 0, 0);
  but_instel = new QPushButton("Instellingen");
  but_clear = new QPushButton("&Schoon tekst");
  bevel->addStretch();
  bevel->addWidget(but_instel);
  bevel->addWidget(but_clear);
  links->addLayout(bevel);
  hoofd->addLayout(links, 1);
  auto* rechts = new QVBoxLayout;
  auto* sluit = new QPushButton("Sluiten");
  rechts->addWidget(sluit);
  rechts->addStretch();
  hoofd->addLayout(rechts);

  pop_instellen = new QMenu(this);
  pop_tijd = pop_instellen->addAction("Inclusief tijd");
  pop_tijd->setCheckable(true);
  pop_voorgrond = pop_instellen->addAction("Altijd naar voorgrond");
  pop_voorgrond->setCheckable(true);
  QMenu* na = pop_instellen->addMenu("Na ophef probleem doe:");
  // An action group is exclusive by default, so checking one of the four choices unchecks the
  // others. The setChecked calls elsewhere rely on that.
  auto* groep = new QActionGroup(this);
  const char* teksten[4] = {"Niets", "Schoon tekst", "Verberg venster", "Schoon tekst en verberg venster"};
  for (int i = 0; i < 4; ++i) {
    pop_hideclear[i] = na->addAction(teksten[i]);
    pop_hideclear[i]->setObjectName(QString("pop_hideclear%1").arg(i));
    pop_hideclear[i]->setCheckable(true);
    groep->addAction(pop_hideclear[i]);
    connect(pop_hideclear[i], &QAction::triggered, this, [this, i] { KiesNaOphef(static_cast<uint8_t>(i)); });
  }
  pop_hideclear[0]->setChecked(true);
  connect(pop_tijd, &QAction::triggered, this, [this](bool aan) { KiesTijd(aan); });
  connect(pop_voorgrond, &QAction::triggered, this, [this](bool aan) { KiesVoorgrond(aan); });
  connect(but_instel, &QPushButton::clicked, this, [this] { pop_instellen->popup(QCursor::pos()); });
  connect(but_clear, &QPushButton::clicked, this, [this] { but_clearClick(); });
  connect(sluit, &QPushButton::clicked, this, [this] { close(); });

  // The client area never shrinks below 400 x 200.
  ZetMinimaleHoogte(200);
  ZetMinimaleBreedte(400);
}

Tf_meld::~Tf_meld() {
  VoorVrijgeven();
  // The main window forgets a message window that goes.
  if (u_f_mdi::f_mdi && u_f_mdi::f_mdi->MeldWindow == this) u_f_mdi::f_mdi->MeldWindow = nullptr;
}

// Qt still calls a minimized window visible, so that state is handled apart, with showNormal.
bool Tf_meld::IsVerborgen() const { return !Kader()->isVisible(); }

std::string Tf_meld::Tekst() const { return platform::NaarAnsi(mem_melding->toPlainText()); }

// Showing comes first because it rereads the settings, and both the time stamp and the choice
// between raising and beeping depend on them.
void Tf_meld::ToonTekst(const std::string& Tekst) {
  if (IsVerborgen()) {
    // A window made hidden counts as not shown, whatever Getoond says.
    Getoond = false;
    ZetZichtbaar(true);
  }
  std::string scheiding;
  if (pop_tijd->isChecked())
    scheiding = " " + platform::NaarAnsi(ToviKlok::PcNu().time().toString("HH:mm:ss")) + ": ";
  // With the time on, the opening line reads ">>> 14:05:09: " followed by 51 dashes; without it
  // the dashes follow ">>>" directly. The closing line reuses the same string, so both carry the
  // same time.
  scheiding += std::string(51, '-');
  // A blank line separates this message from the previous one; an empty memo gets none.
  if (!mem_melding->document()->isEmpty()) mem_melding->appendPlainText("");
  mem_melding->appendPlainText(platform::NaarQString(">>>" + scheiding));
  // Each line feed of the text starts a new line of the memo.
  for (const std::string& regel : platform::Splits(Tekst, '\n')) {
    std::string r = regel;
    // Splitting "a\r\nb" at the line feed leaves "a\r", so the carriage return is dropped here.
    if (!r.empty() && r.back() == '\r') r.pop_back();
    mem_melding->appendPlainText(platform::NaarQString(r));
  }
  mem_melding->appendPlainText(platform::NaarQString("<<<" + scheiding));
  if (pop_voorgrond->isChecked()) {
    QWidget* kader = Kader();
    if (kader->isMinimized()) kader->showNormal();
    kader->raise();
  } else {
    ++piepjes_;
    QApplication::beep();
  }
}

void Tf_meld::ZetZichtbaar(bool Tonen) {
  if (Tonen == Getoond) return;
  Getoond = Tonen;
  if (Tonen) {
    Toon();
    if (Kader()->isMinimized()) Kader()->showNormal();
    LeesInstellingen();
  } else {
    Kader()->hide();
  }
}

void Tf_meld::LeesInstellingen() {
  platform::TIniFile* ini = u_varia::IniFile.get();
  if (!ini) return;
  // SchrijfInstellingen writes nothing while this is set, so half-loaded settings can't overwrite
  // the stored ones.
  InstellingenLaden = true;
  pop_tijd->setChecked(ini->ReadBool(kSectie, "tijd", true));
  pop_voorgrond->setChecked(ini->ReadBool(kSectie, "voorgrond", true));
  const int actie = ini->ReadInteger(kSectie, "hideclear", 0);
  // A stored value outside 0 to 3, such as 7, becomes 0, which also keeps the index into
  // pop_hideclear within its four entries.
  NaOphefActie = static_cast<uint8_t>(actie >= 0 && actie <= 3 ? actie : 0);
  pop_hideclear[NaOphefActie]->setChecked(true);
  InstellingenLaden = false;
}

void Tf_meld::SchrijfInstellingen() {
  platform::TIniFile* ini = u_varia::IniFile.get();
  if (InstellingenLaden || !ini) return;
  ini->WriteBool(kSectie, "tijd", pop_tijd->isChecked());
  ini->WriteBool(kSectie, "voorgrond", pop_voorgrond->isChecked());
  ini->WriteInteger(kSectie, "hideclear", NaOphefActie);
}

// setChecked doesn't emit triggered, so this call doesn't come back here through the menu's
// connection.
void Tf_meld::KiesTijd(bool Aan) {
  pop_tijd->setChecked(Aan);
  SchrijfInstellingen();
}

void Tf_meld::KiesVoorgrond(bool Aan) {
  pop_voorgrond->setChecked(Aan);
  SchrijfInstellingen();
}

void Tf_meld::KiesNaOphef(uint8_t Actie) {
  if (Actie > 3) return;
  pop_hideclear[Actie]->setChecked(true);
  NaOphefActie = Actie;
  SchrijfInstellingen();
}

// Action 3 combines 1 and 2: it passes both tests, so the memo is cleared before the window hides.
void Tf_meld::NaOphef() {
  if (NaOphefActie == 1 || NaOphefActie == 3) mem_melding->clear();
  if (NaOphefActie == 2 || NaOphefActie == 3) ZetZichtbaar(false);
}

void Tf_meld::but_clearClick() { mem_melding->clear(); }

// The base class decides first; only its decision to free the window is overruled, any other stays
// as it is.
void Tf_meld::FormClose(u_f_child::TSluitActie& Actie) {
  Tf_child::FormClose(Actie);
  if (!MagSluiten && Actie == u_f_child::TSluitActie::Vrijgeven) {
    Actie = u_f_child::TSluitActie::Geen;
    ZetZichtbaar(false);
  }
}

}  // namespace u_f_meld

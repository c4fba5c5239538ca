/*
 * Lets the user pick a signal picture from sections of small pictures. ZetPlaatje places a
 * picture, stores its code and hint as properties and adds it to Plaatjes, the list that
 * searching, blinking and mouse handling work from. A mouse press reaches SeinMouseDown through
 * the event filter; it moves the frame, fills GekozenCode and updates the preview. MaakKiezer
 * creates the chooser for a system number, after which the caller preselects a code with
 * ZetGekozenPlaatje, runs the dialog and reads GekozenCode.
 */
#include "u_f_seke.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "Sein.h"
#include "ansi.h"
#include "berichten.h"
#include "u_varfil.h"

namespace u_f_seke {

using platform::NaarQString;

// LeesSeinCode throws on a code it cannot read. The picture then gets the neutral code, and false
// tells the caller that something other than the requested code is shown.
bool ToonCode(Wissels::TSein* Plaatje, const std::string& Code) {
  if (!Plaatje) return false;
  try {
    Plaatje->LeesSeinCode(Code);
    return true;
  } catch (const std::exception&) {
    Plaatje->LeesSeinCode("N2BRO");
    return false;
  }
}

namespace {

// The signal system of a picture code's first letter, for the hint lookup.
uint8_t KiezerStelsel(const std::string& code) {
  // The space stands in for an empty code, which has no first letter to test, and ends in the
  // default.
  switch (code.empty() ? ' ' : code[0]) {
    case 'B': return 3;
    case 'C': return 6;
    case 'D': return 1;
    case 'F': return 2;
    case 'Z': return 4;
    default: return 0;
  }
}

}  // namespace

Tf_seke::Tf_seke(QWidget* Ouder) : QDialog(Ouder) {
  setObjectName("f_seke");
  setWindowTitle(NaarQString("Kies ... seinbeeld"));
  setProperty("HelpContext", 18500);
  auto* hoofd = new QVBoxLayout(this);
  Inhoud = new QVBoxLayout;
  hoofd->addLayout(Inhoud, 1);

  auto* onder = new QHBoxLayout;
  hoofd->addLayout(onder);
  onder->addWidget(new QLabel(NaarQString("Geselecteerd"), this));
  bev_voorbeeld = new QFrame(this);
  bev_voorbeeld->setObjectName("bev_voorbeeld");
  bev_voorbeeld->setFrameShape(QFrame::Box);
  bev_voorbeeld->setFixedSize(60, 60);
  Sein00 = new Wissels::TSein(bev_voorbeeld);
  Sein00->setObjectName("Sein00");
  Sein00->setAttribute(Qt::WA_TransparentForMouseEvents);
  ToonCode(Sein00, "N2BRO");
  onder->addWidget(bev_voorbeeld);
  onder->addStretch(1);
  BitBtn1 = new QPushButton(NaarQString("OK"), this);
  BitBtn1->setObjectName("BitBtn1");
  // Stays disabled until SeinMouseDown has made a selection, so the dialog cannot be accepted
  // through this button without a code.
  BitBtn1->setEnabled(false);
  BitBtn2 = new QPushButton(NaarQString("Annuleren"), this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn3 = new QPushButton(NaarQString("Help"), this);
  BitBtn3->setObjectName("BitBtn3");
  onder->addWidget(BitBtn1);
  onder->addWidget(BitBtn2);
  onder->addWidget(BitBtn3);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFrameShape(QFrame::Box);
  Bevel1->setLineWidth(2);
  // The frame lies on top of the selected picture; without this it would catch the presses meant
  // for that picture.
  Bevel1->setAttribute(Qt::WA_TransparentForMouseEvents);
  Bevel1->hide();
}

Tf_seke::~Tf_seke() = default;

// Headings go in row 0 from column 1 on, because column 0 is for the texts of RijLabel. Pictures
// therefore belong in row 1 and column 1 or beyond.
QGridLayout* Tf_seke::Sectie(const std::string& Titel, const std::vector<std::string>& Kolommen) {
  auto* box = new QGroupBox(NaarQString(Titel), this);
  auto* grid = new QGridLayout(box);
  for (size_t k = 0; k < Kolommen.size(); ++k)
    grid->addWidget(new QLabel(NaarQString(Kolommen[k]), box), 0, static_cast<int>(k) + 1, Qt::AlignCenter);
  Inhoud->addWidget(box);
  return grid;
}

void Tf_seke::RijLabel(QGridLayout* Grid, int Rij, const std::string& Tekst) {
  Grid->addWidget(new QLabel(NaarQString(Tekst), Grid->parentWidget()), Rij, 0);
}

Wissels::TSein* Tf_seke::ZetPlaatje(QGridLayout* Grid, int Rij, int Kolom, Wissels::TSein* Referentie,
                                    const std::string& Tekst, const std::string& Vervanging,
                                    const std::string& Code) {
  // Each picture sits on a small panel of its own, which the selection frame
  // surrounds.
  auto* paneel = new QWidget(Grid->parentWidget());
  paneel->setFixedSize(44, 44);
  auto* plaatje = new Wissels::TSein(paneel);
  plaatje->setProperty("Code", NaarQString(Code));
  ToonCode(plaatje, Code);
  // Centres the picture in its panel: one of 30 pixels wide in 44 starts at 7. This comes after
  // ToonCode, so the size used is the one with the code loaded.
  plaatje->move((paneel->width() - plaatje->width()) / 2, (paneel->height() - plaatje->height()) / 2);
  plaatje->ZetZichtbaar(true);
  plaatje->installEventFilter(this);
  Grid->addWidget(paneel, Rij, Kolom, Qt::AlignCenter);

  std::string zoek = Code;
  // The aspect may be looked up under another code than the one shown. One character replaces the
  // second position, so "N2BRO" with "1" searches for "N1BRO"; a longer text replaces the whole
  // code. GekozenCode still gets the original Code.
  if (Vervanging.size() == 1 && zoek.size() > 1)
    zoek[1] = Vervanging[0];
  else if (Vervanging.size() > 1)
    zoek = Vervanging;
  const uint8_t stelsel = KiezerStelsel(Code);
  // Used when the table has no match: the hint of the reference picture, or else the given text.
  // The first aspect with the same system and default picture overrides it.
  std::string hint = Referentie ? Hint(Referentie) : Tekst;
  if (u_varfil::LijstSebe)
    for (int i = 0; i < u_varfil::LijstSebe->Count(); ++i) {
      const u_varfil::TFileSeBe* b = u_varfil::LijstSebe->Records(i);
      if (b->typestelsel != stelsel || b->defpict != zoek) continue;
      hint = b->oms;
      if (!b->verklaring.empty()) {
        if (!hint.empty()) hint += "\n\n";
        hint += b->verklaring;
      }
      break;
    }
  plaatje->setProperty("Hint", NaarQString(hint));
  plaatje->setToolTip(NaarQString(hint));
  Plaatjes.push_back(plaatje);
  return plaatje;
}

std::string Tf_seke::Hint(const Wissels::TSein* Plaatje) {
  return Plaatje ? platform::NaarAnsi(Plaatje->property("Hint").toString()) : std::string();
}

Wissels::TSein* Tf_seke::Zoek(const std::string& Code) const {
  for (Wissels::TSein* p : Plaatjes)
    if (platform::NaarAnsi(p->property("Code").toString()) == Code) return p;
  return nullptr;
}

void Tf_seke::ZetGekozenPlaatje(const std::string& Code) {
  // Clears the old selection before searching. When no picture has this code the preview still
  // shows it, but OK stays disabled until the user picks one.
  BitBtn1->setEnabled(false);
  gekozen_ = false;
  Bevel1->hide();
  for (Wissels::TSein* p : Plaatjes)
    if (platform::NaarAnsi(p->property("Code").toString()) == Code) SeinMouseDown(p);
  ToonCode(Sein00, Code);
  Sein00->move((bev_voorbeeld->width() - Sein00->width()) / 2, (bev_voorbeeld->height() - Sein00->height()) / 2);
}

void Tf_seke::SeinMouseDown(Wissels::TSein* Plaatje) {
  if (!Plaatje) return;
  QWidget* paneel = Plaatje->parentWidget();
  // Qt hides a widget when it gets another parent, which is why show() follows below. One frame
  // moves between the panels, so only one picture can appear selected.
  Bevel1->setParent(paneel);
  // Three pixels wider on each side: a picture of 30 by 30 at 7,7 gets a frame of 36 by 36 at 4,4.
  Bevel1->setGeometry(Plaatje->geometry().adjusted(-3, -3, 3, 3));
  Bevel1->setToolTip(Plaatje->toolTip());
  Bevel1->raise();
  if (!gekozen_) {
    gekozen_ = true;
    BitBtn1->setEnabled(true);
  }
  Bevel1->show();
  GekozenCode = platform::NaarAnsi(Plaatje->property("Code").toString());
  ToonCode(Sein00, GekozenCode);
  Sein00->move((bev_voorbeeld->width() - Sein00->width()) / 2, (bev_voorbeeld->height() - Sein00->height()) / 2);
}

bool Tf_seke::event(QEvent* e) {
  // The tick is passed to the placed pictures and the preview, and ends here without reaching
  // QDialog.
  if (static_cast<int>(e->type()) == Wissels::WM_SeinKnipper) {
    const auto fase = static_cast<uint8_t>(static_cast<platform::TBericht*>(e)->WParam);
    for (Wissels::TSein* p : Plaatjes) p->ZetKnipperFase(fase);
    Sein00->ZetKnipperFase(fase);
    return true;
  }
  return QDialog::event(e);
}

bool Tf_seke::eventFilter(QObject* o, QEvent* e) {
  // Qt reports the second press of a quick pair as a double click, so both types have to select.
  if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) {
    // Only pictures placed by ZetPlaatje can be selected; events of other objects go on to the
    // base.
    if (auto* s = dynamic_cast<Wissels::TSein*>(o); s && std::find(Plaatjes.begin(), Plaatjes.end(), s) != Plaatjes.end()) {
      SeinMouseDown(s);
      return true;
    }
  }
  return QDialog::eventFilter(o, e);
}

// The numbers follow the order of the system list in the signal window. A number outside 0 to 6,
// such as -1 for no choice, gives null, which the caller must test. The caller owns the dialog.
std::unique_ptr<Tf_seke> MaakKiezer(int Stelsel, QWidget* Ouder) {
  switch (Stelsel) {
    case 0: return std::make_unique<Tf_seke1>(Ouder);
    case 1: return std::make_unique<Tf_seke2>(Ouder);
    case 2: return std::make_unique<Tf_seke3>(Ouder);
    case 3: return std::make_unique<Tf_seke4>(Ouder);
    case 4: return std::make_unique<Tf_seke5>(Ouder);
    case 5: return std::make_unique<Tf_seke6>(Ouder);
    case 6: return std::make_unique<Tf_seke7>(Ouder);
    default: return nullptr;
  }
}

}  // namespace u_f_seke

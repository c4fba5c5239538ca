/*
 * Builds a modal-style info dialog whose second button reports version data of the digital train
 * system in use. The constructor lays out fixed texts and the program version once, and keeps the
 * Com pointer for later. A click on that button runs but_digsysClick, which passes the pointer to
 * DigitaalSysteemInfo and shows the returned text. That function chooses its questions by the
 * global system number in u_varia, so the text reflects the settings and connection at the moment
 * of the click.
 */
#include "u_f_abox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>

#include "ToviComm.h"
#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "u_varia.h"

namespace u_f_abox {

namespace {

namespace vb = u_varia;

// The program's own picture: a small locomotive on a track, drawn here.
QPixmap MaakPlaatje() {
  QPixmap p(64, 64);
  p.fill(Qt::transparent);
  QPainter t(&p);
  t.setRenderHint(QPainter::Antialiasing);
  // Without a pen the shapes are filled only; the rail needs the pen set again further down,
  // because a line has no area to fill.
  t.setPen(Qt::NoPen);
  t.setBrush(QColor(0, 128, 0));
  t.drawRoundedRect(8, 22, 40, 20, 3, 3);   // body
  t.drawRect(36, 12, 12, 12);               // cab
  t.drawRect(14, 12, 6, 10);                // chimney
  t.setBrush(Qt::black);
  // Centre 46 plus radius 5 puts the bottom of the wheels at 51, the upper edge of the 2-pixel
  // rail drawn around y 52.
  for (int x : {16, 30, 44}) t.drawEllipse(QPoint(x, 46), 5, 5);
  t.setPen(QPen(Qt::darkGray, 2));
  t.drawLine(2, 52, 62, 52);                // rail
  return p;
}

}  // namespace

// Com may be null: every use below is guarded, and a system number without a case yields the
// heading alone.
std::string DigitaalSysteemInfo(ToviComm::TToviCom* Com) {
  std::string tekst = "Informatie versienummer(s) \n\n";
  const bool verbonden = Com && Com->IsVerbonden();
  char buf[32];
  switch (vb::DigitaalSysteem) {
    case 4: {
      tekst += "Lenz software versie: ";
      // A version of 0 means no live answer, and the stored setting is used instead. That setting
      // counts in tenths, so 36 is shown as 3.6.
      const double versie = verbonden ? Com->GetLenzVersie() : 0;
      if (versie > 0) {
        std::snprintf(buf, sizeof buf, "%g", versie);
      } else {
        std::snprintf(buf, sizeof buf, "%1.1f", vb::LenzVersie / 10.0);
      }
      tekst += buf;
      std::string interfaceTekst;
      // This asks for the interface even without a connection; a text left empty becomes
      // "onbekend!".
      if (Com) Com->GetLenzIFVersie(interfaceTekst);
      tekst += "\nInterface: " + (interfaceTekst.empty() ? std::string("onbekend!") : interfaceTekst);
      break;
    }
    case 6: {
      // Several configured systems share case 6; the configured number picks the heading, the
      // query and the form of the baud line.
      const int ingesteld = vb::IngesteldDigitaalSysteem;
      tekst += ingesteld == 9 ? "Easy Control gegevens:" : ingesteld == 14 ? "MrDirect gegevens:" : "Intellibox gegevens:";
      tekst += "\n";
      // Leaving here also skips the baud rate query below, which needs a connection.
      if (!verbonden) {
        tekst += "Geen connectie met digitaal systeem";
        break;
      }
      Com->GetVerbindingOke();
      if (ingesteld == 9) {
        std::string antwoord;
        Com->IBOpdracht("V", "", antwoord);
        tekst += antwoord;
      } else {
        ToviComm::TIBSerialParam p;
        Com->IBSerialNumbers(p);
        if (p.Geldig) {
          static const char* const namen[] = {"- IB-hart (SPU):", "- Gebruikers interface (KPU): ",
                                              "- Signaal generator (PPU): ", "- Lokmaus/I2C (LIPU): ",
                                              "- Dispositivo di Nostra Gestione (DNG): ",
                                              "- Serienummer Intellibox: "};
          // The captions pair with Teksten by index, so both must keep the same order and length.
          // The last line gets no line break, since the baud part brings its own.
          for (size_t i = 0; i < 6; ++i) tekst += namen[i] + p.Teksten[i] + (i < 5 ? "\n" : "");
        } else {
          tekst += "- Gegevens konden niet worden bepaald!";
        }
      }
      std::string baud;
      Com->IBOpdracht("b", "", baud);
      // An empty answer leaves the baud line out and keeps size() - 1 from wrapping. For system 9
      // the last character of the answer is dropped: "19200x" would give "Baud rate = 19200 bps".
      if (!baud.empty())
        tekst += "\n\n" + (ingesteld == 9 ? "Baud rate = " + baud.substr(0, baud.size() - 1) + " bps" : baud);
      break;
    }
    case 7: {
      tekst += "DINAMO software versie: ";
      const double versie = verbonden ? Com->GeefDinamoVersie() : 0;
      // Unlike the Lenz setting, DinVersie is printed undivided.
      std::snprintf(buf, sizeof buf, "%g", versie > 0 ? versie : static_cast<double>(vb::DinVersie));
      tekst += buf;
      break;
    }
    case 10:
      // Here the text already held in Com decides, not the connection state.
      tekst += Com && !Com->EcosInfo.empty() ? Com->EcosInfo : std::string("Geen connectie met digitaal systeem");
      break;
    case 15:
      tekst += Com && !Com->MassothVersie.empty() ? "Softwareversie Massoth: " + Com->MassothVersie
                                                   : std::string("Geen connectie met digitaal systeem");
      break;
    default:
      break;
  }
  return tekst;
}

// The widgets have Qt parents and go with the dialog. Com is only borrowed and must stay valid as
// long as the button can be clicked.
Tf_abox::Tf_abox(QWidget* Ouder, ToviComm::TToviCom* Com) : QDialog(Ouder), com_(Com) {
  setObjectName("f_abox");
  setWindowTitle(platform::NaarQString("Info"));
  auto* laag = new QVBoxLayout(this);
  auto* paneel = new QFrame(this);
  paneel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* rooster = new QGridLayout(paneel);
  ProgramIcon = new QLabel(paneel);
  ProgramIcon->setPixmap(MaakPlaatje());
  ProductName = new QLabel(platform::NaarQString("Zorvalen " + U_basis::GeefVersie()), paneel);
  ProductName->setStyleSheet("color: green; font-weight: bold; font-size: 16pt;");
  Version = new QLabel(platform::NaarQString("Digitale treinbesturing"), paneel);
  Version->setStyleSheet("color: green; font-weight: bold;");
  auto* credits = new QLabel(platform::NaarQString("Met dank aan iedereen die meetestte en meedacht."), paneel);
  auto* bouw = new QLabel(platform::NaarQString("Buildnummer"), paneel);
  edt_buildnr = new QLineEdit(platform::NaarQString(U_basis::GeefVersie("4")), paneel);
  edt_buildnr->setReadOnly(true);
  lbl_morvakin = new QLabel(platform::NaarQString("Morvakin modelspoor 2026"), paneel);
  URLLabel1 = new QLabel("<a href=\"https://morvakin.example\">morvakin.example</a>", paneel);
  URLLabel1->setOpenExternalLinks(true);
  rooster->addWidget(ProgramIcon, 0, 0, 3, 1);
  rooster->addWidget(ProductName, 0, 1, 1, 2);
  rooster->addWidget(Version, 1, 1, 1, 2);
  rooster->addWidget(credits, 2, 1, 1, 2);
  rooster->addWidget(bouw, 3, 1);
  rooster->addWidget(edt_buildnr, 3, 2);
  rooster->addWidget(lbl_morvakin, 4, 1, 1, 2);
  rooster->addWidget(URLLabel1, 5, 1, 1, 2);
  laag->addWidget(paneel);
  auto* knoppen = new QHBoxLayout;
  but_digsys = new QPushButton(platform::NaarQString("Info digitaalsysteem"), this);
  OKButton = new QPushButton(platform::NaarQString("OK"), this);
  OKButton->setDefault(true);
  knoppen->addWidget(but_digsys);
  knoppen->addStretch();
  knoppen->addWidget(OKButton);
  laag->addLayout(knoppen);
  const int ds = vb::DigitaalSysteem;
  // These numbers mirror the cases in DigitaalSysteemInfo; a new case there stays unreachable from
  // this dialog until it is added here too.
  but_digsys->setEnabled(ds == 4 || ds == 6 || ds == 7 || ds == 10 || ds == 15);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(but_digsys, &QPushButton::clicked, this, [this] { but_digsysClick(); });
}

void Tf_abox::but_digsysClick() {
  platform::ToonMelding(DigitaalSysteemInfo(com_));
  // The clicked button holds the focus, so Enter would ask for the information again; with the
  // focus on OK it closes the dialog.
  OKButton->setFocus();
}

}  // namespace u_f_abox

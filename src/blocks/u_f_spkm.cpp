/*
 * Shows all occupancy points as a tick list and stores the ticked ones as a line of numbers. One
 * class serves two windows: Omkeren selects the inverted points, otherwise the list tells which
 * points the ghost report check excludes or is limited to. FormShow loads the stored line into
 * punten_ and manier_ and ticks the matching entries. IsGewijzigd compares the inputs with those
 * two members, and both OK and closing rely on that comparison.
 */
#include "u_f_spkm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ToviCheckListbox.h"
#include "U_basis.h"
#include "afbreken.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_vensterfabriek.h"

namespace u_f_spkm {

namespace {

using platform::NaarAnsi;
using platform::NaarQString;

}  // namespace

// The order counts: the widgets and the list of points must exist before FormShow runs at the end,
// since it ticks entries by their text. The radio buttons are made only for the ghost report
// window and stay null in the other one.
Tf_spkm::Tf_spkm(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area, bool Omkeren) : Tf_child(Area), Omkeren(Omkeren), mdi_(Mdi) {
  setObjectName(Omkeren ? "f_bzom" : "f_spkm");
  PositieNaam = Omkeren ? "f_bzom" : "f_spkm";
  setWindowTitle(NaarQString(Omkeren ? "Status bezetmeldpunten" : "Spookmelding aansturen"));
  auto* laag = new QVBoxLayout(this);
  lbl_bezetuitg = new QLabel(NaarQString("&Bezetmelders:"), this);
  chk_bezetuitg = new TToviCheckListbox(this);
  chk_bezetuitg->setObjectName("chk_bezetuitg");
  chk_bezetuitg->setFlow(QListView::TopToBottom);
  chk_bezetuitg->setWrapping(true);
  chk_bezetuitg->setGridSize(QSize(60, 18));
  lbl_bezetuitg->setBuddy(chk_bezetuitg);
  laag->addWidget(lbl_bezetuitg);
  laag->addWidget(chk_bezetuitg, 1);
  lbl_uitsluiten = new QLabel(NaarQString(
      Omkeren ? "De bezetmelders die hier zijn aangevinkt worden in Zorvalen andersom behandeld. Dat wil zeggen: status "
                "bezet wordt in Zorvalen niet bezet en andersom."
              : "De bezetmelders die hier zijn aangevinkt worden uitgesloten van de spookmeldingscheck. Om spookmeldingen "
                "zo efficient mogelijk te gebruiken, dient hier zo min mogelijk ingevuld te worden."),
                              this);
  lbl_opgeven = new QLabel(NaarQString("Alleen bij de bezetmelders die hier zijn aangevinkt zal spookmelding van toepassing "
                                       "zijn. Spookmelding werkt nu niet zo effectief. Het werkt alleen bij "
                                       "bezetmeldpunten die zijn opgegeven."),
                           this);
  for (QLabel* l : {lbl_uitsluiten, lbl_opgeven}) {
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
  }
  if (!Omkeren) {
    auto* manier = new QHBoxLayout;
    manier->addWidget(new QLabel(NaarQString("Op welke manier selecteren"), this));
    rbt_uitsluiten = new QRadioButton(NaarQString("Uitsluiten bezetmelders"), this);
    rbt_opgeven = new QRadioButton(NaarQString("Opgeven bezetmelders"), this);
    manier->addWidget(rbt_uitsluiten);
    manier->addWidget(rbt_opgeven);
    laag->addLayout(manier);
    // Following one button is enough: the two exclude each other, so any switch also toggles this
    // one.
    connect(rbt_uitsluiten, &QRadioButton::toggled, this, [this] { rgr_manierClick(); });
  }
  laag->addWidget(lbl_uitsluiten);
  laag->addWidget(lbl_opgeven);
  lbl_opgeven->setVisible(false);
  auto* knoppen = new QHBoxLayout;
  but_oke = new QPushButton(NaarQString("&OK"), this);
  but_cancel = new QPushButton(NaarQString("&Annuleren"), this);
  knoppen->addStretch(1);
  knoppen->addWidget(but_oke);
  knoppen->addWidget(but_cancel);
  laag->addLayout(knoppen);
  // The window closes only when but_okeClick reports success; after a failed write it stays open
  // with the choices.
  connect(but_oke, &QPushButton::clicked, this, [this] {
    if (but_okeClick()) close();
  });
  connect(but_cancel, &QPushButton::clicked, this, [this] { close(); });
  connect(chk_bezetuitg, &QListWidget::itemChanged, this, [this] { chk_bezetuitgClickCheck(); });

  std::vector<std::string> punten;
  // On an abort the window still opens, with the points gathered up to then.
  try {
    u_prcfil::BepaalBezetmeldingsNummers(u_varia::DigitaalSysteem, &punten, 0, false);
  } catch (const platform::EAbort&) {
  }
  for (const std::string& p : punten) chk_bezetuitg->VoegToe(p);
  FormShow();
}

// Reads the stored settings again and puts them in the inputs, so punten_ and manier_ are the
// state that later changes are measured against.
void Tf_spkm::FormShow() {
  Tf_child::FormShow();
  if (Omkeren) {
    punten_ = u_varfil::LeesBzom();
  } else {
    u_varfil::LeesSpkm(manier_, punten_);
    (manier_ == 1 ? rbt_opgeven : rbt_uitsluiten)->setChecked(true);
    // Called directly because toggled is sent only when a button changes state. Choosing
    // rbt_opgeven while rbt_uitsluiten was not checked sends nothing from the button that is
    // followed, and the wrong explanation would stay visible.
    rgr_manierClick();
  }
  // Without the blocker each tick would refresh the label; now that happens once, at the end.
  QSignalBlocker stil(chk_bezetuitg);
  chk_bezetuitg->VinkAllesUit();
  // The line holds numbers while the list shows texts, so each number is converted first. From
  // "12,,x,15" the empty item is skipped, "x" makes stoi throw and is passed over, and 12 and 15
  // are ticked.
  for (const std::string& s : platform::Splits(punten_, ',')) {
    const std::string t = platform::Trim(s);
    if (t.empty()) continue;
    try {
      ToviCheckListbox::VinkTekstAan(chk_bezetuitg, u_prcfil::BezetNaarString(std::stoi(t)));
    } catch (...) {
    }
  }
  chk_bezetuitgClickCheck();
}

// The window of the inverted points has no radio buttons, so it must return before they are used;
// it keeps showing lbl_uitsluiten.
void Tf_spkm::rgr_manierClick() {
  if (Omkeren) return;
  lbl_uitsluiten->setVisible(rbt_uitsluiten->isChecked());
  lbl_opgeven->setVisible(!rbt_uitsluiten->isChecked());
}

void Tf_spkm::chk_bezetuitgClickCheck() { U_basis::ZetLabelAangevinkt(chk_bezetuitg, false, lbl_bezetuitg); }

// Joins the numbers with commas and no spaces, in list order; with nothing ticked the result is
// empty. but_okeClick stores this same form, which is what lets IsGewijzigd compare plain texts.
std::string Tf_spkm::GeefPunten() const {
  std::string uit;
  for (int i = 0; i < chk_bezetuitg->count(); ++i)
    if (chk_bezetuitg->IsAangevinkt(i))
      uit += (uit.empty() ? "" : ",") + std::to_string(u_prcfil::BezetNaarNummer(NaarAnsi(chk_bezetuitg->item(i)->text())));
  return uit;
}

// 1 means that only the given points take part, 0 that the ticked points are excluded. The
// inverted window has no such choice and gives 0.
uint8_t Tf_spkm::GeefManier() const { return !Omkeren && rbt_opgeven && rbt_opgeven->isChecked() ? 1 : 0; }

bool Tf_spkm::IsGewijzigd() const { return GeefPunten() != punten_ || (!Omkeren && GeefManier() != manier_); }

// Without changes nothing is written and the result is true, so the window simply closes.
bool Tf_spkm::but_okeClick() {
  if (IsGewijzigd()) {
    const std::string punten = GeefPunten();
    const uint8_t manier = GeefManier();
    // Not written (the file is read-only, say): the message was shown; the
    // window stays open with the choices, nothing counts as changed.
    if (!(Omkeren ? u_varfil::SchrijfBzom(punten) : u_varfil::SchrijfSpkm(punten, manier))) return false;
    // Taken over only after a successful write. From here IsGewijzigd is false, so the close that
    // follows does not ask whether changes may be lost.
    punten_ = punten;
    manier_ = manier;
    if (!u_varia::AutoOpb)
      platform::Bericht(std::string("Jij hebt wijzigingen aangebracht. De wijzigingen worden pas actief als het "
                                    "baanoverzicht opnieuw wordt opgebouwd.") +
                        (Omkeren ? "" : "\n\n"));
    Kader()->hide();
    if (mdi_) mdi_->MeldBaanoverzichtGewijzigd(true);
  }
  return true;
}

// The question is asked only for unsaved changes and only when the user closes the window. The
// program can close without a question by setting the member or the property of the same name. Any
// answer but yes keeps the window open.
void Tf_spkm::FormClose(u_f_child::TSluitActie& Actie) {
  if (property("SluitDoorProgramma").toBool()) SluitDoorProgramma = true;
  if (!SluitDoorProgramma && IsGewijzigd() &&
      platform::Bericht("Jij hebt wijzigingen aangebracht. Wil je dat deze wijzigingen verloren gaan en de "
                        "oorspronkelijke gegevens niet worden gewijzigd?",
                        platform::BerichtSoort::Bevestiging, platform::mbYesNo) != platform::mrYes) {
    Actie = u_f_child::TSluitActie::Geen;
    return;
  }
  Actie = u_f_child::TSluitActie::Vrijgeven;
}

void RegistreerSpookmeldingen() {
  // The lambda captures omkeren by value because it runs long after this loop has ended.
  for (bool omkeren : {false, true})
    u_vensterfabriek::RegistreerOpener(omkeren ? "bzom" : "spkm", [omkeren](u_f_mdi::Tf_mdi& Mdi) {
      // The name must match the object name set by the constructor. An open window is shown again
      // instead of making a second one, so choices not yet saved in it are kept.
      if (u_f_child::Tf_child* open = Mdi.ZoekKindWindow(omkeren ? "f_bzom" : "f_spkm")) {
        open->Toon();
        return;
      }
      auto* w = new Tf_spkm(&Mdi, Mdi.MdiArea, omkeren);
      w->Toon();
    });
}

}  // namespace u_f_spkm

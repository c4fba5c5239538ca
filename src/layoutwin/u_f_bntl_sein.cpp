// The signal page of the tools window: decoder settings of the selected
// signal, the block it stands in, the blocks it leads to, the next main
// signal, and for distant and branch signals the main signal they belong to.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

#include "ansi.h"
#include "berichten.h"
#include "u_f_baan.h"
#include "u_f_bntl.h"
#include "u_f_suit.h"
#include <QPointer>
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"

namespace u_f_bntl {

namespace {

QString SQ(const char* s) { return platform::NaarQString(s); }

// Raises the filling flag for as long as the guard lives, so that handlers do not take values set
// by the program for input by the user. It puts back the old value rather than false:
// SeinBlokGewijzigd makes its own guard inside that of ToonSein, and the outer one must remain in
// force.
class TSeinVul {
 public:
  explicit TSeinVul(bool& Vlag) : vlag_(Vlag), oud_(Vlag) { vlag_ = true; }
  ~TSeinVul() { vlag_ = oud_; }
  TSeinVul(const TSeinVul&) = delete;
  TSeinVul& operator=(const TSeinVul&) = delete;

 private:
  bool& vlag_;
  bool oud_;
};

// Logs a standard exception under the given name instead of letting it leave a Qt slot. Work that
// f had done before the exception is not undone.
template <typename F>
void SeinVeilig(const char* Naam, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    platform::LogRegel(std::string(Naam) + ": " + e.what());
  }
}

// The number of addresses of a signal's type (1 when unknown).
int AantalAdressen(const u_f_baan::TSeinPlus* s) {
  if (u_varfil::LijstSein)
    if (const u_varfil::TFileSein* d = u_varfil::ZoekRecord(s->SeinID, u_varfil::LijstSein))
      return std::max<int>(1, d->aansturing);
  return 1;
}

bool ProtocolTelt() {
  const std::string& p = u_varia::EcosDefFunc;
  return p == "D" || p == "M" || p == "DM";
}

// Signals as combo entries: the output-1 address right-aligned in six,
// sorted, then trimmed; the entry keeps the element id.
void VulSeinCombo(QComboBox* c, const std::vector<u_f_baan::TSeinPlus*>& Seinen) {
  std::vector<std::pair<std::string, int32_t>> items;
  for (u_f_baan::TSeinPlus* s : Seinen) {
    std::string t = std::to_string(s->GeefUitgangNummer(1));
    // Padding makes the text order equal to the numeric order: "    12" comes before "   105",
    // while the bare texts would put "105" first.
    if (t.size() < 6) t.insert(0, 6 - t.size(), ' ');
    items.emplace_back(t, s->Id);
  }
  // Stable, so signals with the same address keep the order in which they were passed.
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [t, id] : items) c->addItem(platform::NaarQString(platform::Trim(t)), id);
}

}  // namespace

// Builds the page and connects it. cmb_funcsrtsein, cmb_seininblokid and cmb_seinkoppelwstr are
// only used here, so they have to be created earlier.
void Tf_bntl::MaakSeinPagina() {
  QWidget* p = Pagina("SeinenProp");
  auto* f = new QFormLayout;
  static_cast<QVBoxLayout*>(p->layout())->addLayout(f);
  spn_seinnr = new QSpinBox;
  spn_seinnr->setRange(0, 9999);
  // Reports a typed number only when the entry is complete; otherwise typing 125 would also store
  // 1 and 12 in the signal.
  spn_seinnr->setKeyboardTracking(false);
  f->addRow(SQ("Seinnummer"), spn_seinnr);
  f->addRow(SQ("Soort functiedecoder"), cmb_funcsrtsein);
  chk_seinfoutaangesloten = new QCheckBox(SQ("Fout aangesloten"));
  f->addRow(chk_seinfoutaangesloten);
  spn_seinkrachttijd = new QDoubleSpinBox;
  spn_seinkrachttijd->setRange(0, 5);
  spn_seinkrachttijd->setSingleStep(0.05);
  spn_seinkrachttijd->setKeyboardTracking(false);
  f->addRow(SQ("Bekrachtigingstijd (sec)"), spn_seinkrachttijd);
  cmb_seinprot = new QComboBox;
  cmb_seinprot->addItems({SQ("Default"), SQ("DCC"), SQ("Motorola")});
  f->addRow(SQ("Protocol"), cmb_seinprot);
  f->addRow(SQ("Staat in blok"), cmb_seininblokid);
  cli_naarblok = new QListWidget;
  f->addRow(SQ("Naar welke blokken:"), cli_naarblok);
  cmb_seinkoppel = new QComboBox;
  f->addRow(SQ("Volgend (hoofd)sein"), cmb_seinkoppel);
  cmb_seinduitshoofd = new QComboBox;
  f->addRow(SQ("Staat bij hoofdsein"), cmb_seinduitshoofd);
  cmb_seinkoppelstandvoor = new QComboBox;
  cmb_seinkoppelstandvoor->addItems({SQ("Volgend"), SQ("Huidig")});
  f->addRow(SQ("Stand van welk sein"), cmb_seinkoppelstandvoor);
  // Makes a captioned group of radio buttons with ids 0, 1, 2 and so on in the order of the texts.
  // ToonSein and VerwerkSeinProperties calculate with these ids, so changing the order of the
  // texts changes what is stored.
  auto groep = [&](const char* kop, std::initializer_list<const char*> teksten, QButtonGroup*& g, QWidget*& w) {
    w = new QWidget;
    w->setLayout(new QVBoxLayout);
    w->layout()->addWidget(new QLabel(SQ(kop)));
    g = new QButtonGroup(w);
    int id = 0;
    for (const char* t : teksten) {
      auto* r = new QRadioButton(SQ(t));
      g->addButton(r, id++);
      w->layout()->addWidget(r);
    }
    f->addRow(w);
  };
  groep("Default seinstand", {"Onveilig", "Veilig"}, rgr_defstand, grp_defstand);
  groep("Cijfer in bak", {"0", "4", "6", "8"}, rgr_cijferbak, grp_cijferbak);
  chk_belgtegenspoor = new QCheckBox(SQ("Belgisch seinstelsel: tegenspoor"));
  chk_seinnetwerk = new QCheckBox(SQ("Netwerk: geef stand door"));
  f->addRow(chk_belgtegenspoor);
  f->addRow(chk_seinnetwerk);
  lbl_seinsoort = new QLabel(SQ("...."));
  f->addRow(lbl_seinsoort);
  but_suit = new QPushButton(SQ("Uitgebreid"));
  f->addRow(but_suit);

  // Spin boxes and check boxes also signal when the program sets them, which is why their handlers
  // test Vullen. The combos use activated, which follows only a choice by the user.
  QObject::connect(spn_seinnr, &QSpinBox::valueChanged, this, [this](int) { SeinChange(spn_seinnr); });
  QObject::connect(spn_seinkrachttijd, &QDoubleSpinBox::valueChanged, this,
                   [this](double) { SeinChange(spn_seinkrachttijd); });
  QObject::connect(chk_seinfoutaangesloten, &QCheckBox::toggled, this,
                   [this](bool) { SeinChange(chk_seinfoutaangesloten); });
  QObject::connect(cmb_funcsrtsein, &QComboBox::activated, this, [this](int) { SeinChange(cmb_funcsrtsein); });
  for (QComboBox* c : {cmb_seininblokid, cmb_seinprot})
    QObject::connect(c, &QComboBox::activated, this, [this](int) { CmbSeinChange(); });
  QObject::connect(cli_naarblok, &QListWidget::itemChanged, this, [this](QListWidgetItem*) { cli_naarblokClickCheck(); });
  for (QComboBox* c : {cmb_seinkoppel, cmb_seinduitshoofd, cmb_seinkoppelstandvoor})
    QObject::connect(c, &QComboBox::activated, this, [this](int) { SeinPropWijzig(); });
  for (QButtonGroup* g : {rgr_defstand, rgr_cijferbak})
    QObject::connect(g, &QButtonGroup::idToggled, this, [this](int, bool aan) {
      // A change of choice signals twice, once for the button going off and once for the one going
      // on. Only the second is handled, so the signal is stored once with the new choice in place.
      if (aan) SeinPropWijzig();
    });
  for (QCheckBox* c : {chk_belgtegenspoor, chk_seinnetwerk})
    QObject::connect(c, &QCheckBox::toggled, this, [this](bool) { SeinPropWijzig(); });
  QObject::connect(but_suit, &QPushButton::clicked, this, [this] { but_suitClick(); });
  // Signals and block panels of the drawing are dropped on these.
  for (QComboBox* c : {cmb_seinkoppel, cmb_seinduitshoofd, cmb_seinkoppelwstr, cmb_seininblokid}) {
    c->setAcceptDrops(true);
    c->installEventFilter(this);
  }
  // Starts with the empty page, in which the fields are cleared and disabled.
  ToonSein(nullptr);
}

// Edits the extended decoder settings in a dialog. The text goes in from SeinDrieStands and comes
// back there, together with the first address, and is then stored in the signal through
// VerwerkSeinProperties.
void Tf_bntl::but_suitClick() {
  auto* s = dynamic_cast<u_f_baan::TSeinPlus*>(Baan->ActSeinWisselBlok);
  if (!s) return;
  // Kept by id, since the selection may change or the signal may be deleted while the dialog is
  // open.
  const int32_t id = s->Id;
  const uint8_t soort = GeefFunctieSoortSein();
  QPointer<Tf_bntl> zelf(this);
  QPointer<u_f_suit::Tf_suit> d = new u_f_suit::Tf_suit(this);
  d->ZetUitgangSoort(soort == 8);
  d->ZetSeinType(s->SeinID);
  d->LeesGegevens(SeinDrieStands);
  u_f_baan::Tf_baan* baan = Baan;
  const int r = baan->ToonDialoog(*d);
  // Either the window or the dialog may have been destroyed while the dialog ran its own event
  // loop; after that no member may be touched.
  if (!zelf || !d) return;
  // Both results are read before the dialog is deleted, also when it was cancelled.
  const std::string tekst = d->GeefGegevens();
  const int adres1 = d->spn_adres[1]->value();
  delete d.data();
  // Only for the signal still being edited.
  if (r != QDialog::Accepted || !Baan->ActSeinWisselBlok || Baan->WisselObject(id) != Baan->ActSeinWisselBlok) return;
  // Has to come before setValue: a changed number calls SeinChange at once, which stores this text
  // along with it.
  SeinDrieStands = tekst;
  // For kind 10 an address of 0 leaves the present number alone; for other kinds the field follows
  // the dialog, including 0.
  if (adres1 > 0 || soort != 10) spn_seinnr->setValue(adres1);
  if (soort == 10) spn_seinnr->setEnabled(SeinDrieStands.empty());
  // Needed as well, because setValue gives no signal when the number stays the same, and then only
  // the text has changed.
  Baan->VerwerkSeinProperties();
  Baan->Gewijzigd();
}

// The combo shows block numbers but carries block ids as data; no selection gives 0, meaning no
// block.
int32_t Tf_bntl::GeefSeinBlokId() const {
  return cmb_seininblokid->currentIndex() < 0 ? 0 : cmb_seininblokid->currentData().toInt();
}

// An id of 0, or one that is not in the list, selects the entry with the text "0".
void Tf_bntl::KiesSeinBlok(int32_t Id) {
  const int i = Id != 0 ? cmb_seininblokid->findData(Id) : -1;
  cmb_seininblokid->setCurrentIndex(i >= 0 ? i : cmb_seininblokid->findText(QStringLiteral("0")));
}

// Gives "D" or "M" only for system 10 with decoder kind 11 and a default that ProtocolTelt
// accepts. In other cases, and for the choice Default, it is a single blank, which ToonSein trims
// away when reading.
std::string Tf_bntl::GeefSeinProtocol() const {
  if (u_varia::DigitaalSysteem == 10 && GeefFunctieSoortSein() == 11 && ProtocolTelt()) {
    if (cmb_seinprot->currentIndex() == 1) return "D";
    if (cmb_seinprot->currentIndex() == 2) return "M";
  }
  return " ";
}

// Lists the signals of one block that can serve as main signal: not distant, not branch, and with
// at least one of the four tested kinds of aspect. Row 0 is "Nvt", so real signals start at row 1.
// The selection is reset, so a caller that wants to keep one has to choose it again.
void Tf_bntl::VulHoofdseinen(int32_t BlokId) {
  cmb_seinduitshoofd->clear();
  std::vector<u_f_baan::TSeinPlus*> hoofd;
  for (u_f_baan::TSeinPlus* s : Baan->LijstMetSeinen)
    if (s->InBlokId == BlokId && !s->IsLosVoorSein && !s->IsVertakking &&
        (s->HeeftStandSoort0() || s->HeeftStandSoort1() || s->HeeftStandSoort4() || s->HeeftStandSoort5()))
      hoofd.push_back(s);
  cmb_seinduitshoofd->addItem(SQ("Nvt"), 0);
  VulSeinCombo(cmb_seinduitshoofd, hoofd);
  cmb_seinduitshoofd->setCurrentIndex(0);
}

// Fills the page from a signal, or clears it when Element is not one, and then sets which fields
// can be used. The order matters: the block determines the destination list, the ticks in that
// list determine the next signals, and only then can the linked signal be selected.
void Tf_bntl::ToonSein(QObject* Element) {
  auto* s = dynamic_cast<u_f_baan::TSeinPlus*>(Element);
  // Covers the whole method, so that no half-filled page is written back to the signal.
  const TSeinVul vul(Vullen);
  if (s) {
    VulHoofdseinen(s->InBlokId);
    // A value that stands for no block number, so SeinBlokGewijzigd below rebuilds the lists even
    // if this signal is in the same block as the previous one.
    SeinBlokOnthouden = -2;
    spn_seinnr->setValue(s->GeefUitgangNummer(1));
    chk_seinfoutaangesloten->setChecked(s->FoutAangesloten);
    // The signal keeps milliseconds and the field shows seconds: 250 becomes 0.25.
    spn_seinkrachttijd->setValue(s->GeefBekrachtigingsTijd() / 1000.0);
    int k = -1;
    // Finds the row of the decoder kind by its code; an unknown kind leaves the combo without a
    // selection.
    for (size_t i = 0; i < DecoderCodes.size(); ++i)
      if (DecoderCodes[i] == std::to_string(s->FunctieDecoderSoort)) k = static_cast<int>(i);
    cmb_funcsrtsein->setCurrentIndex(k);
    SeinDrieStands = s->DrieStands;
    lbl_seinsoort->setText(platform::NaarQString(s->SeinOms));
    KiesSeinBlok(s->InBlokId);
    if (QAbstractButton* r = rgr_defstand->button(s->SeinDefSTand <= 1 ? s->SeinDefSTand : 0)) r->setChecked(true);
    // Creates the destination rows that are ticked further down and refills the main signals,
    // which resets their selection.
    SeinBlokGewijzigd();
    if (u_varia::DigitaalSysteem == 10 && s->FunctieDecoderSoort == 11) {
      const std::string p = platform::Trim(s->Protocol);
      cmb_seinprot->setCurrentIndex(!ProtocolTelt() ? 0 : p == "D" ? 1 : p == "M" ? 2 : 0);
    } else {
      cmb_seinprot->setCurrentIndex(-1);
    }
    // The figures 4, 6 and 8 belong to buttons 1, 2 and 3: 6 / 2 - 1 = 2. No figure gives button
    // 0, and so does a result outside 0 to 3.
    const int bak = s->HeeftCijferBak && s->Cijferbak ? s->Cijferbak / 2 - 1 : 0;
    if (QAbstractButton* r = rgr_cijferbak->button(bak >= 0 && bak <= 3 ? bak : 0)) r->setChecked(true);
    chk_belgtegenspoor->setChecked(s->Tegenspoor);
    chk_seinnetwerk->setChecked(s->Netwerk);
    for (int i = 0; i < cli_naarblok->count(); ++i) {
      QListWidgetItem* it = cli_naarblok->item(i);
      const std::string nr = platform::NaarAnsi(it->text());
      it->setCheckState(std::find(s->BlokNaar.begin(), s->BlokNaar.end(), nr) != s->BlokNaar.end() ? Qt::Checked
                                                                                                  : Qt::Unchecked);
    }
    // Called directly once all ticks are in place, so that the list of next signals matches them
    // before Koppeling is looked up.
    cli_naarblokClickCheck();
    const int kp = s->Koppeling ? cmb_seinkoppel->findData(s->Koppeling->Id) : -1;
    // Row 0 is "Nvt" or "Geen", so a linked signal counts as found only from row 1. If it is not
    // listed, row 0 is selected, or nothing in an empty combo.
    cmb_seinkoppel->setCurrentIndex(kp >= 1 ? kp : (cmb_seinkoppel->count() ? 0 : -1));
    if (s->IsLosVoorSein || s->IsVertakking) {
      cmb_seinkoppelstandvoor->setCurrentIndex(s->KoppelStandVoor <= 1 ? s->KoppelStandVoor : 0);
      // Works on the list that SeinBlokGewijzigd has just refilled; a main signal outside the
      // block falls back to "Nvt".
      const int dh = s->DuitsHoofd ? cmb_seinduitshoofd->findData(s->DuitsHoofd->Id) : -1;
      cmb_seinduitshoofd->setCurrentIndex(dh >= 1 ? dh : 0);
    } else {
      cmb_seinkoppelstandvoor->setCurrentIndex(-1);
      cmb_seinduitshoofd->setCurrentIndex(-1);
    }
  } else {
    spn_seinnr->setValue(0);
    spn_seinkrachttijd->setValue(0);
    KiesSeinBlok(0);
    chk_seinfoutaangesloten->setChecked(false);
    lbl_seinsoort->setText(SQ("...."));
    if (QAbstractButton* r = rgr_defstand->button(0)) r->setChecked(true);
    if (QAbstractButton* r = rgr_cijferbak->button(0)) r->setChecked(true);
    chk_belgtegenspoor->setChecked(false);
    cli_naarblok->clear();
    cmb_seinkoppel->clear();
    SeinBlokOnthouden = -2;
    cmb_funcsrtsein->setCurrentIndex(-1);
    cmb_seinprot->setCurrentIndex(-1);
    SeinDrieStands.clear();
    chk_seinnetwerk->setChecked(false);
    cmb_seinduitshoofd->clear();
    cmb_seinkoppelstandvoor->setCurrentIndex(-1);
  }
  // Enabling.
  const bool los = s && s->IsLosVoorSein, tak = s && s->IsVertakking;
  // Without a signal this is 0, not 1.
  const int adressen = s ? AantalAdressen(s) : 0;
  const int soort = s ? s->FunctieDecoderSoort : -1;
  grp_defstand->setEnabled(s && !los && !tak);
  for (QWidget* c : std::initializer_list<QWidget*>{cli_naarblok, cmb_seininblokid, cmb_funcsrtsein, spn_seinkrachttijd})
    c->setEnabled(s != nullptr);
  // Only for a signal with one address and a decoder kind other than 10. If it does not apply the
  // tick is removed too, so that a later store does not keep it.
  chk_seinfoutaangesloten->setEnabled(s && adressen == 1 && soort != 10);
  if (!chk_seinfoutaangesloten->isEnabled()) chk_seinfoutaangesloten->setChecked(false);
  // The number can be typed for a type with one address. With more addresses that is possible only
  // for kind 10, and only while there are no extended settings.
  spn_seinnr->setEnabled(s && (adressen < 2 || (soort == 10 && SeinDrieStands.empty())));
  const bool prot = s && u_varia::DigitaalSysteem == 10 && ProtocolTelt() && soort == 11;
  cmb_seinprot->setEnabled(prot);
  // An enabled combo always shows a choice, at least Default; a disabled one is emptied.
  if (prot && cmb_seinprot->currentIndex() < 0) cmb_seinprot->setCurrentIndex(0);
  if (!prot) cmb_seinprot->setCurrentIndex(-1);
  chk_seinnetwerk->setEnabled(s && u_varia::NetwerkModus);
  cmb_seinduitshoofd->setEnabled(s && (los || tak));
  cmb_seinkoppelstandvoor->setEnabled(s && los);
  // The dialog is offered for types with two to five addresses.
  but_suit->setEnabled(s && adressen >= 2 && adressen <= 5);
  grp_cijferbak->setEnabled(s && s->HeeftCijferBak);
  chk_belgtegenspoor->setEnabled(s && s->HeeftStandSoort3());
}

// Rebuilds what depends on the block: the destinations, the main signals and the next signals. A
// text that is not a number counts as -1, for which no block is looked up.
void Tf_bntl::SeinBlokGewijzigd() {
  const std::string t = platform::NaarAnsi(cmb_seininblokid->currentText());
  int nr = -1;
  try {
    nr = t.empty() ? -1 : std::stoi(t);
  } catch (const std::exception&) {
    nr = -1;
  }
  // Choosing the same block again must not rebuild the list, as that would wipe the ticks of the
  // destinations.
  if (nr == SeinBlokOnthouden) return;
  SeinBlokOnthouden = nr;
  {
    const TSeinVul vul(Vullen);
    cli_naarblok->clear();
  }
  cmb_seinkoppel->clear();
  u_f_baan::TBlokBaanOH* blok = nr > 0 ? Baan->BepaalBlokObvNr(nr) : nullptr;
  // Block id 0 when the number matches no block.
  VulHoofdseinen(blok ? blok->BlokId : 0);
  auto* s = dynamic_cast<u_f_baan::TSeinPlus*>(Baan->ActSeinWisselBlok);
  if (s && !s->IsLosVoorSein && !s->IsVertakking) {
    std::vector<int> naar;
    // Several pairs can lead to the same block, so each destination number is taken once.
    for (const auto& p : BlokParen)
      if (p->VanNr == nr && std::find(naar.begin(), naar.end(), p->NaarNr) == naar.end()) naar.push_back(p->NaarNr);
    std::sort(naar.begin(), naar.end());
    // Setting the flags and the tick makes the list report a changed item; under the guard this
    // does not mark the drawing as changed.
    const TSeinVul vul(Vullen);
    for (int n : naar) {
      auto* it = new QListWidgetItem(QString::number(n), cli_naarblok);
      it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
      it->setCheckState(Qt::Unchecked);
    }
  }
  // Without destinations the combo stays empty, as it was cleared above.
  if (cli_naarblok->count() > 0) VulVolgendHoofdsein();
}

// A next signal can be chosen only when exactly one destination is ticked; the combo then lists
// the signals in that block after "Nvt". With none or several ticked it holds just "Geen". For
// distant and branch signals, and signals with no more than two aspects, it stays empty.
void Tf_bntl::VulVolgendHoofdsein() {
  cmb_seinkoppel->clear();
  auto* s = dynamic_cast<u_f_baan::TSeinPlus*>(Baan->ActSeinWisselBlok);
  if (s && s->HeeftMeerDanTweeStanden() && !s->IsLosVoorSein && !s->IsVertakking) {
    std::vector<int> aangevinkt;
    for (int i = 0; i < cli_naarblok->count(); ++i)
      if (cli_naarblok->item(i)->checkState() == Qt::Checked) aangevinkt.push_back(cli_naarblok->item(i)->text().toInt());
    if (aangevinkt.size() == 1) {
      cmb_seinkoppel->addItem(SQ("Nvt"), 0);
      u_f_baan::TBlokBaanOH* b = Baan->BepaalBlokObvNr(aangevinkt[0]);
      std::vector<u_f_baan::TSeinPlus*> daar;
      for (u_f_baan::TSeinPlus* x : Baan->LijstMetSeinen)
        if (b && x->InBlokId == b->BlokId) daar.push_back(x);
      VulSeinCombo(cmb_seinkoppel, daar);
    } else {
      cmb_seinkoppel->addItem(SQ("Geen"), 0);
    }
  }
  if (cmb_seinkoppel->count()) cmb_seinkoppel->setCurrentIndex(0);
  // A single row is only the "Nvt" or "Geen" entry, so there is nothing to choose.
  cmb_seinkoppel->setEnabled(cmb_seinkoppel->count() > 1);
}

// Stores the page in the selected signal, unless the page is being filled or no signal is
// selected. After a change of decoder kind the page is shown again, because the kind decides which
// fields can be used.
void Tf_bntl::SeinChange(QObject* Sender) {
  if (Vullen || !dynamic_cast<u_f_baan::TSeinPlus*>(Baan->ActSeinWisselBlok)) return;
  SeinVeilig("Tf_bntl.SeinChange", [&] {
    Baan->VerwerkSeinProperties();
    Baan->Gewijzigd();
    if (Sender == cmb_funcsrtsein) {
      // Noted before ToonSein, which may lock the field.
      const bool hadNummer = spn_seinnr->isEnabled() && spn_seinnr->value() != 0;
      ToonSein(Baan->ActSeinWisselBlok);
      // The new kind has locked a number field that was in use, so the number and the extended
      // settings are cleared. The text goes first: setValue(0) comes back into this method through
      // the spin box and stores both.
      if (!spn_seinnr->isEnabled() && hadNummer) {
        SeinDrieStands.clear();
        spn_seinnr->setValue(0);
      }
    }
  });
}

void Tf_bntl::CmbSeinChange() {
  // Goes first, so that VerwerkSeinProperties reads the destinations and main signals of the new
  // block. After a change of protocol the block is still the same and this returns at once.
  SeinBlokGewijzigd();
  if (Vullen) return;
  SeinVeilig("Tf_bntl.CmbSeinChange", [&] {
    Baan->VerwerkSeinProperties();
    Baan->Gewijzigd();
  });
}

// Also runs while the page is being filled, since the next signals have to follow the ticks then
// too; only the mark on the drawing is left out.
void Tf_bntl::cli_naarblokClickCheck() {
  if (!Vullen) Baan->Gewijzigd();
  auto* s = dynamic_cast<u_f_baan::TSeinPlus*>(Baan->ActSeinWisselBlok);
  if (s && s->HeeftMeerDanTweeStanden()) VulVolgendHoofdsein();
  cmb_seinkoppel->setEnabled(cmb_seinkoppel->count() > 1);
}

void Tf_bntl::SeinPropWijzig() {
  if (Vullen) return;
  SeinVeilig("Tf_bntl.SeinPropWijzig", [&] {
    Baan->VerwerkSeinProperties();
    Baan->Gewijzigd();
  });
}

// Accepts a signal only if the combo already lists it, so a drop can choose nothing that the list
// does not offer. Row 0 is no signal and is refused.
bool Tf_bntl::DragDropAcceptSein(QComboBox* Doel, QObject* Bron) {
  auto* s = dynamic_cast<u_f_baan::TSeinPlus*>(Bron);
  if (!Doel || !s) return false;
  const int i = Doel->findData(s->Id);
  if (i < 1) return false;
  Doel->setCurrentIndex(i);
  // setCurrentIndex does not raise activated, so the handler that a choice by hand would reach is
  // called here.
  if (Doel == cmb_seinkoppelwstr)
    cmb_seinkoppelwstrClick();
  else
    SeinPropWijzig();
  return true;
}

// Only signals that belong directly to the drawing of this window are accepted.
bool Tf_bntl::DragOverAcceptSein(QObject* Bron) const {
  auto* s = dynamic_cast<u_f_baan::TSeinPlus*>(Bron);
  return s && Baan && s->parent() == Baan;
}

// Handles drags over the four combos. False passes the event on to the normal handling; true means
// it has been dealt with, also when the drop was refused.
bool Tf_bntl::SeinSleepFilter(QObject* o, QEvent* e) {
  const QEvent::Type t = e->type();
  if (t != QEvent::DragEnter && t != QEvent::DragMove && t != QEvent::Drop) return false;
  auto* c = qobject_cast<QComboBox*>(o);
  const bool seinDoel = c && (c == cmb_seinkoppel || c == cmb_seinduitshoofd || c == cmb_seinkoppelwstr);
  if (!seinDoel && (!c || c != cmb_seininblokid)) return false;
  // Enter and move events derive from the drop event in Qt, so one cast serves all three types.
  auto* d = static_cast<QDropEvent*>(e);
  // The object is looked up again by its id: one freed during the drag is
  // not found.
  QObject* bron = Baan ? Baan->SleepBron(d->mimeData()) : nullptr;
  // The block combo takes a block panel, the other three take a signal.
  const bool past = seinDoel ? DragOverAcceptSein(bron) : dynamic_cast<u_f_baan::TBlokBaanOH*>(bron) != nullptr;
  // A disabled combo refuses as well, so a drop cannot change a field that does not apply to this
  // signal.
  if (!past || !c->isEnabled()) {
    d->ignore();
    return true;
  }
  d->acceptProposedAction();
  if (t == QEvent::Drop) {
    if (seinDoel)
      DragDropAcceptSein(c, bron);
    else
      CmbSeinInBlokDragDrop(bron);
  }
  return true;
}

// Selects the block and rebuilds the dependent lists before storing, the same order as in
// CmbSeinChange. A block that is not in the combo ends up as "0".
bool Tf_bntl::CmbSeinInBlokDragDrop(QObject* Bron) {
  auto* b = dynamic_cast<u_f_baan::TBlokBaanOH*>(Bron);
  if (!b) return false;
  KiesSeinBlok(b->BlokId);
  SeinBlokGewijzigd();
  SeinPropWijzig();
  return true;
}

}  // namespace u_f_bntl

namespace u_f_baan {

// The counterpart of ToonSein: copies the whole page into the selected signal, whichever field was
// changed. The page must therefore be completely filled for this signal before it is called.
// Nothing is written outside the signal mode or without the tools window.
void Tf_baan::VerwerkSeinProperties() {
  auto* s = dynamic_cast<TSeinPlus*>(ActSeinWisselBlok);
  if (!s || SoortActie != oaSeinen || !FormTool) return;
  u_f_bntl::Tf_bntl& t = *FormTool;
  s->ZetUitgangNummer(1, static_cast<uint16_t>(t.spn_seinnr->value()));
  s->ZetFunctieDecoderSoort(t.GeefFunctieSoortSein());
  {
    // Rounded first, because a decimal fraction in a double can end just below the whole
    // millisecond and the cast would cut it off.
    const double ms = std::nearbyint(t.spn_seinkrachttijd->value() * 1000.0);
    s->ZetBekrachtigingsTijd(static_cast<uint16_t>(std::clamp(ms, 0.0, 65535.0)));
  }
  // checkedId is -1 when no button is chosen; that is stored as 0.
  s->SeinDefSTand = static_cast<uint8_t>(std::max(0, t.rgr_defstand->checkedId()));
  s->Netwerk = t.chk_seinnetwerk->isChecked();
  s->ZetKoppelStandVoor(static_cast<int8_t>(t.cmb_seinkoppelstandvoor->currentIndex()));
  s->ZetKnipperend(t.chk_belgtegenspoor->isChecked());
  s->ZetProtocol(t.GeefSeinProtocol());
  const int k = t.rgr_cijferbak->checkedId();
  // The reverse of the sum in ToonSein: button 2 gives (2 + 1) * 2 = 6. Button 0 and no choice
  // both give 0.
  s->Cijferbak = static_cast<uint8_t>(k >= 1 ? (k + 1) * 2 : 0);
  s->DrieStands = t.SeinDrieStands;
  s->FoutAangesloten = t.chk_seinfoutaangesloten->isChecked();
  s->BepaalHint();
  s->InBlokId = t.GeefSeinBlokId();
  // Rebuilt from the ticks on every call, so the list on the page has to belong to this signal's
  // block.
  s->BlokNaar.clear();
  for (int i = 0; i < t.cli_naarblok->count(); ++i)
    if (t.cli_naarblok->item(i)->checkState() == Qt::Checked)
      s->BlokNaar.push_back(platform::NaarAnsi(t.cli_naarblok->item(i)->text()));
  // No selection and row 0 both mean no signal. Otherwise the id is looked up again in the
  // drawing, and an object that is not a signal gives null.
  auto seinVan = [this](QComboBox* c) -> TSeinPlus* {
    if (c->currentIndex() < 1) return nullptr;
    return dynamic_cast<TSeinPlus*>(WisselObject(c->currentData().toInt()));
  };
  s->Koppeling = seinVan(t.cmb_seinkoppel);
  s->DuitsHoofd = seinVan(t.cmb_seinduitshoofd);
}

}  // namespace u_f_baan

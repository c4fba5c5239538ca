// "Instellingen per database", tab "Kleuren": the colour schemes of the
// layout display (choosing, naming, importing, removing), the colours of the
// items and the block panels, the preview, and saving a scheme.
#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "ansi.h"
#include "inifile.h"
#include "kleur.h"
#include "u_f_inst.h"
#include "u_f_mdi.h"
#include "u_f_nakl.h"
#include "u_kleurenschema.h"
#include "u_varia.h"
#include "u_varrdn_blokbeeld.h"

namespace u_f_inst {

namespace v = u_varia;
using platform::NaarAnsi;
using platform::NaarQString;

namespace {

struct TKleurItem {
  const char* Naam;
  const char* Tekst;
  int Index;  // into the colour table
};
// The seventeen items in the order of the list "&Welk item wijzigen".
const TKleurItem kKleurItems[17] = {
    {"lbl_lijnvrij", "Vrije lijn", 0},
    {"lbl_lijnbezet", "Blok bezet", 1},
    {"lbl_lijnstaart", "Staartindicatie", 7},
    {"lbl_wisselrichting", "Wisselpoot", 14},
    {"lbl_lijngeres", "Gereserveerd", 2},
    {"lbl_achtergrond", "Achtergrond", 8},
    {"lbl_lijnbezetbezet", "Bezetmelding", 4},
    {"lbl_stipinblok", "Punt in blok", 9},
    {"lbl_handpuntvrij", "Vrij punt wisselstr.", 10},
    {"lbl_handpuntbezet", "Bezet punt wisselstr.", 11},
    {"lbl_lijnhandbezet", "Handmatig bezet", 5},
    {"lbl_wisselclaim", "Claim (wissels/lijnen)", 12},
    {"lbl_lijnblokfout", "Blok met foutmelding", 6},
    {"lbl_lijngesel", "Geselecteerd", 3},
    {"lbl_lijnpijl_vrij", "Pijl kleur vrij", 15},
    {"lbl_lijnpijl_bzt", "Pijl kleur bezet", 16},
    {"lbl_wisseldefect", "Defect indicatie wissel", 13},
};
constexpr int kItemBlokFout = 12;

// The ten panels: name, caption, label, and the look they show.
struct TPaneel {
  const char* Naam;
  const char* Label;
  int Look;
};
const TPaneel kPanelen[10] = {
    {"pan_vrij", "Vrij", 0},         {"pan_gereserveerd", "Gereserveerd", 1},
    {"pan_bezet", "Bezet", 2},       {"pan_staart", "Staartindicatie", 9},
    {"pan_bezetbezet", "Volgens bezetmelding", 7}, {"pan_handbezet", "Handmatig bezetgemeld", 8},
    {"pan_locbest", "Loc heeft bestemming", 3},    {"pan_fout", "Blok met foutmelding", 4},
    {"pan_claim", "Geclaimd", 5},    {"pan_drukknop", "Drukknop", 6},
};

std::vector<std::string> KleurLookDelen(const std::string& look) { return platform::Splits(look, ','); }

int64_t KleurDeel(const std::string& look, int i) {
  const auto d = KleurLookDelen(look);
  if (i >= static_cast<int>(d.size())) return 0;
  try {
    return std::stoll(d[i]);
  } catch (...) {
    return 0;
  }
}

// A look as kept, stored: the bevels coded.
std::string KleurLookOpslag(const std::string& look) {
  return std::to_string(KleurDeel(look, 0)) + "," + std::to_string(KleurDeel(look, 1)) + "," +
         std::to_string(KleurDeel(look, 2)) + "," +
         std::to_string(u_kleurenschema::TKleurenschemas::RandNaarCode(static_cast<int>(KleurDeel(look, 3)))) + "," +
         std::to_string(u_kleurenschema::TKleurenschemas::RandNaarCode(static_cast<int>(KleurDeel(look, 4))));
}

std::string KleurLookMet(const std::string& look, int i, int64_t w) {
  int64_t d[5];
  for (int k = 0; k < 5; ++k) d[k] = KleurDeel(look, k);
  d[i] = w;
  return std::to_string(d[0]) + "," + std::to_string(d[1]) + "," + std::to_string(d[2]) + "," +
         std::to_string(d[3]) + "," + std::to_string(d[4]);
}

// The items of the preview's rows, top to bottom: each row's line is drawn
// at the height of its label, which the tab lays out in this order.
constexpr int kVoorbeeldRijen = 14;
const int kRijItem[kVoorbeeldRijen] = {0, 4, 13, 1, 2, 3, 11, 6, 10, 12, 7, 8, 9, 14};
// The other three labels follow below: the occupied arrow, the background
// and the defect turnout.
const int kOverigeItems[3] = {15, 5, 16};
// Rows of the point in a block, the two hand points and the arrows.
constexpr int kRijPunt = 10, kRijHandVrij = 11, kRijHandBezet = 12, kRijPijl = 13, kRijWisselpoot = 5;

// The preview of the lines as drawn on the layout, over the background
// colour: one line per row, at the height of the middle of the row's label,
// with the samples of the point in a block, the hand points and the arrows.
class TKleurVoorbeeld : public QWidget {
 public:
  TKleurVoorbeeld(Tf_inst& Inst, QWidget* Ouder) : QWidget(Ouder), inst_(Inst) { setMinimumSize(160, 14 * 16); }

  QLabel* Labels[kVoorbeeldRijen] = {};

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const auto& s = inst_.Bewerkt;
    auto kleur = [&](int Index) { return platform::NaarQColor(s.Kleuren[Index]); };
    p.fillRect(rect(), kleur(8));
    const int stijl = inst_.cmb_tekenlijn ? inst_.cmb_tekenlijn->currentIndex() : 0;
    const int pen = stijl == 0 ? 2 : 3;
    // The colour of each row in the solid styles: the point row in the
    // colour of an occupied block, the hand points and the arrow row in
    // that of a free line.
    auto rijKleur = [&](int r) {
      if (r == kRijPunt) return kleur(kKleurItems[1].Index);
      if (r > kRijPunt) return kleur(kKleurItems[0].Index);
      return kleur(kKleurItems[kRijItem[r]].Index);
    };
    int y[kVoorbeeldRijen];
    for (int r = 0; r < kVoorbeeldRijen; ++r) {
      const QLabel* l = Labels[r];
      y[r] = l ? l->geometry().center().y() - this->y() : (2 * r + 1) * height() / 28;
    }
    for (int r = 0; r < kVoorbeeldRijen; ++r) {
      const bool gestippeld = stijl == 1;
      p.setPen(QPen(gestippeld && r != kRijWisselpoot ? kleur(kKleurItems[0].Index) : rijKleur(r), pen));
      p.drawLine(1, y[r], width(), y[r]);
      if (gestippeld && r != kRijWisselpoot && r != kRijHandVrij && r != kRijHandBezet) {
        p.setPen(QPen(rijKleur(r), 1, Qt::DotLine));
        p.drawLine(1, y[r], width(), y[r]);
      }
    }
    // The samples stand in the middle of the width, their middle on their row.
    const int x = width() / 3;
    p.setPen(Qt::NoPen);
    const int punt = s.Ibg + 4 + pen;
    p.setBrush(kleur(kKleurItems[7].Index));
    p.drawRect(x - punt / 2, y[kRijPunt] - punt / 2, punt, punt);
    const int hand = pen + 6;
    p.setRenderHint(QPainter::Antialiasing);
    for (auto [rij, item] : {std::pair{kRijHandVrij, 8}, std::pair{kRijHandBezet, 9}}) {
      p.setBrush(kleur(kKleurItems[item].Index));
      p.drawEllipse(QPoint(x, y[rij]), hand / 2, hand / 2);
    }
    // The free and the occupied arrow side by side on the arrow row.
    for (auto [links, item] : {std::pair{x - 12, 14}, std::pair{x + 12, 15}}) {
      p.setBrush(kleur(kKleurItems[item].Index));
      const QPoint punten[3] = {{links - 5, y[kRijPijl] - 5}, {links + 5, y[kRijPijl]}, {links - 5, y[kRijPijl] + 5}};
      p.drawPolygon(punten, 3);
    }
  }

 private:
  Tf_inst& inst_;
};

// Clicking an item's label chooses the item; a double click opens the colour
// dialog (not for the defect block while lines do not blink).
class TKleurLabelKlik : public QObject {
 public:
  TKleurLabelKlik(Tf_inst& Inst, int Item) : QObject(&Inst), inst_(Inst), item_(Item) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress) {
      inst_.cmb_kieskleur->setCurrentIndex(item_);
    } else if (e->type() == QEvent::MouseButtonDblClick) {
      inst_.cmb_kieskleur->setCurrentIndex(item_);
      if (!(item_ == kItemBlokFout && !inst_.chk_lijnknipper->isChecked()) && inst_.cco_kleur->isEnabled() &&
          inst_.KiesKleur) {
        uint32_t k = inst_.Bewerkt.Kleuren[kKleurItems[item_].Index];
        if (inst_.KiesKleur(k)) inst_.ZetKleur(k);
      }
    }
    return false;
  }

 private:
  Tf_inst& inst_;
  int item_;
};

}  // namespace

void Tf_inst::BouwKleuren(QWidget* Tab) {
  auto* lay = static_cast<QVBoxLayout*>(Tab->layout());
  auto* groep = new QGroupBox(NaarQString("Lijnuiterlijk en kleuren"), Tab);
  groep->setObjectName("grb_lijnkleur");
  auto* grid = new QGridLayout(groep);
  // The labels in the order of the preview's rows, the three without a row
  // below them; a label's caption keeps the text colour of the dialog (its
  // item's colour shows in the preview beside it).
  auto* voorbeeld = new TKleurVoorbeeld(*this, groep);
  int rij = 0;
  auto label = [&](int i) {
    auto* l = new QLabel(NaarQString(kKleurItems[i].Tekst), groep);
    l->setObjectName(kKleurItems[i].Naam);
    l->installEventFilter(new TKleurLabelKlik(*this, i));
    grid->addWidget(l, rij++, 0);
    return l;
  };
  for (int r = 0; r < kVoorbeeldRijen; ++r) voorbeeld->Labels[r] = label(kRijItem[r]);
  for (int i : kOverigeItems) label(i);
  PaintBox1 = voorbeeld;
  PaintBox1->setObjectName("PaintBox1");
  grid->addWidget(PaintBox1, 0, 1, kVoorbeeldRijen, 1);
  auto* form = new QFormLayout;
  cmb_kleurprofiel = new QComboBox(groep);
  cmb_kleurprofiel->setObjectName("cmb_kleurprofiel");
  cmb_kleurprofiel->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* wijzig = new QAction(NaarQString("Wijzig huidig schema"), cmb_kleurprofiel);
  wijzig->setObjectName("pop_wijzig");
  auto* verwijder = new QAction(NaarQString("Verwijder huidig schema"), cmb_kleurprofiel);
  verwijder->setObjectName("pop_verwijder");
  auto* toevoegen = new QAction(NaarQString("Toevoegen nieuw schema"), cmb_kleurprofiel);
  toevoegen->setObjectName("pop_toevoegen");
  cmb_kleurprofiel->addActions({wijzig, verwijder, toevoegen});
  QObject::connect(wijzig, &QAction::triggered, this, [this] { WijzigSchema(false); });
  QObject::connect(verwijder, &QAction::triggered, this, [this] { VerwijderHuidigSchema(); });
  QObject::connect(toevoegen, &QAction::triggered, this, [this] { WijzigSchema(true); });
  // Only the operator's choice loads a scheme: "activated" is not sent when
  // the program sets the index.
  QObject::connect(cmb_kleurprofiel, &QComboBox::activated, this, [this] { cmb_kleurprofielChange(); });
  form->addRow(NaarQString("&Kleurschema"), cmb_kleurprofiel);
  cmb_kieskleur = new QComboBox(groep);
  cmb_kieskleur->setObjectName("cmb_kieskleur");
  for (const auto& item : kKleurItems) cmb_kieskleur->addItem(NaarQString(item.Tekst));
  QObject::connect(cmb_kieskleur, &QComboBox::currentIndexChanged, this, [this] { cmb_kieskleurChange(); });
  form->addRow(NaarQString("&Welk item wijzigen"), cmb_kieskleur);
  cco_kleur = new QPushButton(groep);
  cco_kleur->setObjectName("cco_kleur");
  QObject::connect(cco_kleur, &QPushButton::clicked, this, [this] {
    if (GekozenKleurItem < 0 || !KiesKleur) return;
    uint32_t k = Bewerkt.Kleuren[kKleurItems[GekozenKleurItem].Index];
    if (KiesKleur(k)) ZetKleur(k);
  });
  form->addRow(NaarQString("Kleur"), cco_kleur);
  cmb_tekenlijn = new QComboBox(groep);
  cmb_tekenlijn->setObjectName("cmb_tekenlijn");
  cmb_tekenlijn->addItems({"Lijn", "Gestippeld", "Dikke lijn"});
  QObject::connect(cmb_tekenlijn, &QComboBox::currentIndexChanged, this, [this](int i) {
    Bewerkt.Tl = static_cast<uint8_t>(std::max(0, i));
    PaintBox1->update();
  });
  form->addRow(NaarQString("&Lijnen tekenen als"), cmb_tekenlijn);
  spn_inblokgroot = new QSpinBox(groep);
  spn_inblokgroot->setObjectName("spn_inblokgroot");
  spn_inblokgroot->setRange(0, 9);
  QObject::connect(spn_inblokgroot, &QSpinBox::valueChanged, this, [this](int w) {
    Bewerkt.Ibg = w;
    PaintBox1->update();
  });
  form->addRow(NaarQString("&Grootte 'punt in blok'"), spn_inblokgroot);
  chk_lijnknipper = new QCheckBox(NaarQString("Lijn knippert &ook mee"), groep);
  chk_lijnknipper->setObjectName("chk_lijnknipper");
  QObject::connect(chk_lijnknipper, &QCheckBox::toggled, this, [this](bool aan) {
    Bewerkt.Kl = aan;
    cmb_kieskleurChange();
  });
  form->addRow(chk_lijnknipper);
  grid->addLayout(form, 0, 2, 14, 1);
  lay->addWidget(groep);

  auto* blokken = new QGroupBox(NaarQString("Blokkleur"), Tab);
  blokken->setObjectName("grb_blokkleur");
  auto* bgrid = new QGridLayout(blokken);
  for (int i = 0; i < 10; ++i) {
    auto* pan = new QLabel(blokken);
    pan->setObjectName(kPanelen[i].Naam);
    pan->setAlignment(Qt::AlignCenter);
    pan->setAutoFillBackground(true);
    // The small font and the height of a block panel of the layout.
    QFont klein = pan->font();
    klein.setPointSize(7);
    pan->setFont(klein);
    pan->setFixedHeight(17);
    pan->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(pan, &QWidget::customContextMenuRequested, this, [this, i](const QPoint& p) {
      if (!cco_kleur->isEnabled()) return;
      QMenu menu;
      const int look = kPanelen[i].Look;
      menu.addAction(NaarQString("Voorgrond kleur"), [this, look] {
        uint32_t k = static_cast<uint32_t>(KleurDeel(Bewerkt.Looks[look], 1));
        if (KiesKleur && KiesKleur(k)) ZetPaneel(look, KleurLookMet(Bewerkt.Looks[look], 1, k));
      });
      menu.addAction(NaarQString("Achtergrond kleur"), [this, look] {
        uint32_t k = static_cast<uint32_t>(KleurDeel(Bewerkt.Looks[look], 0));
        if (KiesKleur && KiesKleur(k)) ZetPaneel(look, KleurLookMet(Bewerkt.Looks[look], 0, k));
      });
      for (int deel : {3, 4}) {
        QMenu* sub = menu.addMenu(NaarQString(deel == 3 ? "Binnenrand" : "Buitenrand"));
        for (auto [tekst, rand] : {std::pair{"Hoog", 2}, std::pair{"Geen", 0}, std::pair{"Laag", 1}}) {
          QAction* a = sub->addAction(NaarQString(tekst), [this, look, deel, rand = rand] {
            ZetPaneel(look, KleurLookMet(Bewerkt.Looks[look], deel, rand));
          });
          a->setCheckable(true);
          a->setChecked(KleurDeel(Bewerkt.Looks[look], deel) == rand);
        }
      }
      QMenu* dikte = menu.addMenu(NaarQString("Randdikte"));
      for (int d = 1; d <= 3; ++d) {
        QAction* a = dikte->addAction(QString::number(d),
                                      [this, look, d] { ZetPaneel(look, KleurLookMet(Bewerkt.Looks[look], 2, d)); });
        a->setCheckable(true);
        a->setChecked(KleurDeel(Bewerkt.Looks[look], 2) == d);
      }
      menu.exec(pan_blok[i]->mapToGlobal(p));
    });
    pan_blok[i] = pan;
    bgrid->addWidget(pan, i, 0, Qt::AlignCenter);
    bgrid->addWidget(new QLabel(NaarQString(kPanelen[i].Label), blokken), i, 1);
  }
  // The panels centred in a column as wide as the widest block, their
  // captions beside them.
  bgrid->setColumnMinimumWidth(0, 60);
  bgrid->setColumnStretch(1, 1);
  lay->addWidget(blokken);
  KiesKleur = [this](uint32_t& k) {
    const QColor c = QColorDialog::getColor(platform::NaarQColor(k), this);
    if (!c.isValid()) return false;
    k = platform::VanQColor(c);
    return true;
  };
  VraagSchemaNaam = [this](const std::vector<std::string>& bestaand, std::string& naam, std::string& import) {
    u_f_nakl::Tf_nakl d(this);
    d.ZetBestaandeNamen(bestaand);
    d.ZetNaam(naam);
    if (d.exec() != QDialog::Accepted) return false;
    naam = d.GeefNaam();
    import = d.GeefImport();
    return true;
  };
}

// ---------------------------------------------------------------------------
// Schemes

void Tf_inst::VulKleurenschemas() {
  QSignalBlocker stil(cmb_kleurprofiel);
  KleurenSchemaNamen = {"default"};
  if (platform::TIniFile* ini = v::IniFile.get())
    for (const std::string& s : ini->ReadSections())
      if (platform::KleineLetters(s).rfind("kleuren-", 0) == 0 && s.size() > 8) {
        const std::string naam = s.substr(8);
        // A name twice (in two spellings) is one scheme.
        if (std::none_of(KleurenSchemaNamen.begin(), KleurenSchemaNamen.end(),
                         [&](const std::string& n) { return platform::GelijkZonderCase(n, naam); }))
          KleurenSchemaNamen.push_back(naam);
      }
  cmb_kleurprofiel->clear();
  // Each entry carries the name it was read under: a renamed scheme moves its keys.
  for (const std::string& n : KleurenSchemaNamen) cmb_kleurprofiel->addItem(NaarQString(n), NaarQString(n));
  int gekozen = 0;
  for (size_t i = 0; i < KleurenSchemaNamen.size(); ++i)
    if (platform::GelijkZonderCase(KleurenSchemaNamen[i], v::KleurProfielNaam)) gekozen = static_cast<int>(i);
  cmb_kleurprofiel->setCurrentIndex(gekozen);
  const std::string naam = gekozen == 0 ? std::string() : KleurenSchemaNamen[gekozen];
  LaadKleurenschema(v::IniFile.get(), naam);
}

void Tf_inst::LaadKleurenschema(platform::TIniFile* Ini, const std::string& Naam) {
  // Start from the tables in use: a broken look keeps that value.
  std::copy(std::begin(v::TekstKleuren), std::end(v::TekstKleuren), Geladen.Looks);
  std::copy(std::begin(v::Kleuren), std::end(v::Kleuren), Geladen.Kleuren);
  Mdi.Kleurenschemas().LeesKleurenschema(Ini, platform::GelijkZonderCase(Naam, "default") ? std::string() : Naam,
                                         Geladen.Looks, Geladen.Kleuren, Geladen.Tl, Geladen.Ibg, Geladen.Kl);
  SchemaGekopieerd = false;
  Bewerkt = Geladen;
  {
    QSignalBlocker a(cmb_tekenlijn), b(spn_inblokgroot), c(chk_lijnknipper);
    cmb_tekenlijn->setCurrentIndex(std::min<int>(Bewerkt.Tl, 2));
    spn_inblokgroot->setValue(Bewerkt.Ibg);
    chk_lijnknipper->setChecked(Bewerkt.Kl);
  }
  for (int i = 0; i < 10; ++i) ZetPaneel(kPanelen[i].Look, Bewerkt.Looks[kPanelen[i].Look]);
  ZetKleurBewerkbaar(Naam.empty() || platform::GelijkZonderCase(Naam, "default"));
  cmb_kieskleur->setCurrentIndex(0);
  cmb_kieskleurChange();
  PaintBox1->update();
}

void Tf_inst::ZetKleurBewerkbaar(bool Vergrendeld) {
  for (QWidget* w : std::initializer_list<QWidget*>{cmb_tekenlijn, spn_inblokgroot, cco_kleur, chk_lijnknipper})
    w->setEnabled(!Vergrendeld);
  const bool standaard = cmb_kleurprofiel->currentIndex() <= 0 || cmb_kleurprofiel->currentText() == "default";
  for (QAction* a : cmb_kleurprofiel->actions())
    if (a->objectName() != "pop_toevoegen") a->setEnabled(!standaard);
}

void Tf_inst::cmb_kleurprofielChange() {
  const QString naam = cmb_kleurprofiel->currentText();
  // An entry renamed in this dialog still lives under the name it was read with.
  const std::string herkomst = NaarAnsi(cmb_kleurprofiel->currentData().toString());
  LaadKleurenschema(v::IniFile.get(), cmb_kleurprofiel->currentIndex() <= 0 ? std::string() : herkomst);
  ZetKleurBewerkbaar(cmb_kleurprofiel->currentIndex() <= 0);
  (void)naam;
}

void Tf_inst::cmb_kieskleurChange() {
  if (GekozenKleurItem >= 0)
    if (auto* l = findChild<QLabel*>(kKleurItems[GekozenKleurItem].Naam)) {
      QFont f = l->font();
      f.setBold(false);
      l->setFont(f);
    }
  GekozenKleurItem = cmb_kieskleur->currentIndex();
  if (GekozenKleurItem < 0) return;
  const bool bewerkbaar = cmb_tekenlijn->isEnabled();
  if (bewerkbaar) cco_kleur->setEnabled(!(GekozenKleurItem == kItemBlokFout && !chk_lijnknipper->isChecked()));
  if (cco_kleur->isEnabled())
    if (auto* l = findChild<QLabel*>(kKleurItems[GekozenKleurItem].Naam)) {
      QFont f = l->font();
      f.setBold(true);
      l->setFont(f);
    }
  QPalette p = cco_kleur->palette();
  p.setColor(QPalette::Button, platform::NaarQColor(Bewerkt.Kleuren[kKleurItems[GekozenKleurItem].Index]));
  cco_kleur->setPalette(p);
}

void Tf_inst::ZetKleur(uint32_t Kleur) {
  if (GekozenKleurItem < 0) return;
  Bewerkt.Kleuren[kKleurItems[GekozenKleurItem].Index] = Kleur;
  cmb_kieskleurChange();
  PaintBox1->update();
}

void Tf_inst::ZetPaneel(int Look, const std::string& Tekst) {
  Bewerkt.Looks[Look] = Tekst;
  for (int i = 0; i < 10; ++i)
    if (kPanelen[i].Look == Look && pan_blok[i]) {
      QPalette p = pan_blok[i]->palette();
      p.setColor(QPalette::Window, platform::NaarQColor(static_cast<uint32_t>(KleurDeel(Tekst, 0))));
      p.setColor(QPalette::WindowText, platform::NaarQColor(static_cast<uint32_t>(KleurDeel(Tekst, 1))));
      pan_blok[i]->setPalette(p);
      const int buiten = static_cast<int>(KleurDeel(Tekst, 4));
      pan_blok[i]->setFrameStyle(QFrame::Panel | (buiten == 1 ? QFrame::Sunken : buiten == 2 ? QFrame::Raised : QFrame::Plain));
      pan_blok[i]->setLineWidth(buiten == 0 ? 0 : std::max<int>(1, static_cast<int>(KleurDeel(Tekst, 2))));
    }
}

void Tf_inst::cmb_blokbreedChange() {
  QComboBox* c = Keuze("cmb_blokbreed");
  const int pos = std::max(0, c->currentIndex());
  const char* tekst = u_varrdn::BlokBreedteVoorbeeld(pos);
  for (QFrame* p : pan_blok) {
    if (!p) continue;
    static_cast<QLabel*>(p)->setText(tekst);
    // As wide as the layout draws a block of this width: 15 + 5 px a step,
    // never narrower than the caption in the block's font.
    p->setFixedWidth(std::max(u_varrdn::BlokPaneelBreedte(pos, p->font()),
                              QFontMetrics(p->font()).horizontalAdvance(tekst) + 2 + 2 * p->frameWidth()));
  }
}

void Tf_inst::VerwijderHuidigSchema() {
  const int i = cmb_kleurprofiel->currentIndex();
  if (i <= 0) return;
  {
    QSignalBlocker stil(cmb_kleurprofiel);
    cmb_kleurprofiel->removeItem(i);
    cmb_kleurprofiel->setCurrentIndex(std::max(0, i - 1));
  }
  cmb_kleurprofielChange();
}

void Tf_inst::WijzigSchema(bool Nieuw) {
  if (!VraagSchemaNaam) return;
  std::vector<std::string> namen;
  for (int i = 0; i < cmb_kleurprofiel->count(); ++i) {
    // Renaming an entry may keep its own name in another spelling.
    if (!Nieuw && i == cmb_kleurprofiel->currentIndex()) continue;
    namen.push_back(NaarAnsi(cmb_kleurprofiel->itemText(i)));
  }
  std::string naam = Nieuw ? std::string() : NaarAnsi(cmb_kleurprofiel->currentText());
  std::string import;
  if (!VraagSchemaNaam(namen, naam, import)) return;
  // The dialog's rules, again: the name becomes a section name.
  if (!u_f_nakl::SchemaNaamFout(naam, namen, !import.empty()).empty()) return;
  QSignalBlocker stil(cmb_kleurprofiel);
  int bestaand = -1;
  for (int i = 0; i < cmb_kleurprofiel->count(); ++i)
    if ((Nieuw || i != cmb_kleurprofiel->currentIndex()) &&
        platform::GelijkZonderCase(NaarAnsi(cmb_kleurprofiel->itemText(i)), naam))
      bestaand = i;
  if (bestaand >= 0) {
    cmb_kleurprofiel->setCurrentIndex(bestaand);
  } else if (Nieuw) {
    cmb_kleurprofiel->addItem(NaarQString(naam), QString());
    cmb_kleurprofiel->setCurrentIndex(cmb_kleurprofiel->count() - 1);
  } else {
    cmb_kleurprofiel->setItemText(cmb_kleurprofiel->currentIndex(), NaarQString(naam));
  }
  ZetKleurBewerkbaar(false);
  if (!import.empty()) {
    const size_t esc = import.find('\x1b');
    platform::TIniFile bron(import.substr(0, esc));
    LaadKleurenschema(&bron, esc == std::string::npos ? std::string() : import.substr(esc + 1));
    ZetKleurBewerkbaar(false);
    SchemaGekopieerd = true;
  }
  PaintBox1->update();
}

// ---------------------------------------------------------------------------
// Saving

void Tf_inst::SlaKleurenOp(platform::TIniFile& Ini) {
  const int gekozen = cmb_kleurprofiel->currentIndex();
  // Schemes renamed in this dialog that are not the chosen one: their keys
  // move to the new name (the chosen one is written whole below).
  for (int i = 1; i < cmb_kleurprofiel->count(); ++i) {
    const std::string herkomst = NaarAnsi(cmb_kleurprofiel->itemData(i).toString());
    const std::string naam = NaarAnsi(cmb_kleurprofiel->itemText(i));
    if (i == gekozen || herkomst.empty() || platform::GelijkZonderCase(herkomst, naam)) continue;
    const std::vector<std::string> regels = Ini.ReadSectionValues("Kleuren-" + herkomst);
    Ini.EraseSection("Kleuren-" + naam);
    for (const std::string& r : regels) {
      const size_t is = r.find('=');
      if (is != std::string::npos && !Ini.WriteString("Kleuren-" + naam, r.substr(0, is), r.substr(is + 1)))
        NoteerFout(Ini);
    }
  }

  std::string naam = platform::KleineLetters(NaarAnsi(cmb_kleurprofiel->currentText()));
  if (naam == "default" || gekozen <= 0) naam.clear();
  const std::string herkomst = gekozen > 0 ? NaarAnsi(cmb_kleurprofiel->currentData().toString()) : std::string();
  bool alles = SchemaGekopieerd || (!naam.empty() && !platform::GelijkZonderCase(herkomst, naam));
  if (!platform::GelijkZonderCase(naam, v::KleurProfielNaam)) {
    if (Ini.WriteString("Instellingen", "KleurProfiel", naam)) {
      v::KleurProfielNaam = naam;
      alles = true;
      KleurenGewijzigd = true;
    } else {
      NoteerFout(Ini);
    }
  }
  if (SchemaGekopieerd) KleurenGewijzigd = true;
  if (naam.empty()) return;
  const std::string sectie = "Kleuren-" + naam;
  auto schrijf = [&](const std::string& sleutel, const std::string& waarde) {
    if (Ini.WriteString(sectie, sleutel, waarde)) KleurenGewijzigd = true;
    else NoteerFout(Ini);
  };
  if (alles || Bewerkt.Ibg != Geladen.Ibg) schrijf("i-ibg", std::to_string(Bewerkt.Ibg));
  if (alles || Bewerkt.Tl != Geladen.Tl) schrijf("i-tl", std::to_string(Bewerkt.Tl));
  if (alles || Bewerkt.Kl != Geladen.Kl) schrijf("i-kl", Bewerkt.Kl ? "1" : "0");
  for (int i = 0; i < v::AantalTekstKleuren; ++i)
    if (alles || KleurLookOpslag(Bewerkt.Looks[i]) != KleurLookOpslag(Geladen.Looks[i]))
      schrijf(v::TekstKleurSleutels[i], KleurLookOpslag(Bewerkt.Looks[i]));
  for (int i = 0; i < v::AantalKleuren; ++i)
    if (alles || Bewerkt.Kleuren[i] != Geladen.Kleuren[i])
      schrijf(v::KleurSleutels[i], std::to_string(static_cast<int32_t>(Bewerkt.Kleuren[i])));
}

void Tf_inst::VerwijderKleurenschemas(platform::TIniFile& Ini) {
  std::vector<std::string> weg = KleurenSchemaNamen;
  for (int i = 0; i < cmb_kleurprofiel->count(); ++i) {
    const std::string naam = NaarAnsi(cmb_kleurprofiel->itemText(i));
    weg.erase(std::remove_if(weg.begin(), weg.end(),
                             [&](const std::string& n) { return platform::GelijkZonderCase(n, naam); }),
              weg.end());
  }
  for (const std::string& n : weg)
    if (!platform::GelijkZonderCase(n, "default") && !Ini.EraseSection("kleuren-" + n)) NoteerFout(Ini);
}

}  // namespace u_f_inst

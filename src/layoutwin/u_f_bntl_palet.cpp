// The tools window's page "Algemeen": the palette of samples that are
// dragged onto the designer, the signal templates, the shift and turn
// buttons and the line list of the designer.
#include <QApplication>
#include <QComboBox>
#include <QDrag>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Draaischijf.h"
#include "Sein.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_bnvar.h"
#include "u_f_baan.h"
#include "u_f_bntl.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "wm.h"

namespace u_f_bntl {

namespace {

// The conversion for text shown to the user; object names are set straight from the literals.
QString PaletQ(const std::string& s) { return platform::NaarQString(s); }

// The drag of a palette sample carries its index among PaletBronnen().
const char* const kPaletType = "application/x-zorvalen-palet";

// The order is the layout order: MaakPalet fills the box row by row from this table, and its loop
// counts to a fixed 16, so a new entry needs that count changed too. The position also fixes the
// sample's index in PaletBronnen().
const char* const kNormaleWissels[] = {"13", "14", "23", "24", "31", "32", "35", "36",
                                       "41", "42", "45", "46", "53", "54", "63", "64"};
// These 22 entries follow the normal turnouts in the same vector pal_wissels. ZetPaletHints tells
// crossings apart by the first character of these strings, so the letters matter beyond the
// drawing.
const char* const kSpecialeWissels[] = {"1", "2", "3", "4", "5", "6", "7", "8", "A", "B", "C", "D",
                                        "E", "F", "G", "H", "I", "J", "W", "X", "Y", "Z"};

// A group of samples placed by hand: the elements size themselves, so no
// layout may stretch them.
QWidget* PaletVak(QWidget* Pagina, const char* Titel, int Breedte, int Hoogte) {
  // The title doubles as the object name, so changing the wording changes the name by which the
  // box can be found. Pagina must already have a layout, because the box is added to it without a
  // check.
  auto* groep = new QGroupBox(PaletQ(Titel));
  groep->setObjectName(QString::fromLatin1(Titel));
  groep->setMinimumSize(Breedte, Hoogte);
  groep->setMaximumHeight(Hoogte);
  Pagina->layout()->addWidget(groep);
  return groep;
}

}  // namespace

// The line sample gets a 20 by 20 square to draw its diagonal in, the dot 6 by 6. ZetKleuren later
// resizes only the dot.
TPaletTekening::TPaletTekening(TVorm Vorm_, QWidget* Ouder) : QWidget(Ouder), Vorm(Vorm_) {
  resize(Vorm == Lijn ? 20 : 6, Vorm == Lijn ? 20 : 6);
}

void TPaletTekening::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, Vorm == Cirkel);
  if (Vorm == Lijn) {
    p.setPen(QPen(platform::NaarQColor(Kleur), Dikte));
    p.drawLine(0, 0, width() - 1, height() - 1);
  } else {
    p.setPen(Qt::NoPen);
    p.setBrush(platform::NaarQColor(Kleur));
    // The rectangle is one pixel smaller on the right and bottom so that the round edge stays
    // inside the widget.
    p.drawEllipse(rect().adjusted(0, 0, -1, -1));
  }
}

// Expects cmb_seinen, cmb_seinricht and but_all to exist already, since they are moved into the
// palette rather than created. The samples must all be made before the last loop, which walks
// PaletBronnen() to attach the drag handling.
void Tf_bntl::MaakPalet() {
  QWidget* alg = Pagina("Algemeen");
  // The cast is unchecked: the page's layout has to be a QVBoxLayout, as insertWidget is needed to
  // put the palette above whatever the page already holds.
  auto* lay = static_cast<QVBoxLayout*>(alg->layout());
  auto* palet = new QWidget;
  palet->setObjectName("palet");
  palet->setLayout(new QVBoxLayout);
  palet->layout()->setContentsMargins(0, 0, 0, 0);
  lay->insertWidget(0, palet);

  // Coordinates are relative to the group box, which has no layout, so what is set here stays put.
  auto plaats = [](Wissels::TWisselPre* e, int x, int y) {
    e->ZetOntwerpModus(false);
    e->move(x, y);
  };
  // Normal turnouts: four rows of four.
  QWidget* normaal = PaletVak(palet, "Normale wissels", 150, 150);
  for (int i = 0; i < 16; ++i) {
    auto* w = new Wissels::TWissel(normaal);
    w->SetWisselTypeString(kNormaleWissels[i]);
    // Sample 6, "35", lands in column 2 of row 1: x = 12 + 2 * 32 = 76, y = 24 + 1 * 30 = 54.
    plaats(w, 12 + (i % 4) * 32, 24 + (i / 4) * 30);
    pal_wissels.push_back(w);
  }
  // Three-way turnouts, crossings, buffer stops and the turntable.
  QWidget* speciaal = PaletVak(palet, "Speciale wissels / stootblokken", 230, 190);
  for (int i = 0; i < 22; ++i) {
    auto* w = new Wissels::TWissel(speciaal);
    w->SetWisselTypeString(kSpecialeWissels[i]);
    // Eight to a row, so 22 samples take three rows at y = 24, 54 and 84. The buffer stops at 120
    // and the turntable at 150 are placed below that; a fourth row would start at 114 and run into
    // them.
    plaats(w, 10 + (i % 8) * 27, 24 + (i / 8) * 30);
    pal_wissels.push_back(w);
  }
  const Wissels::TStootBlokRichting richtingen[] = {Wissels::sbrHorizontaal, Wissels::sbrLBRO, Wissels::sbrRBLO,
                                                    Wissels::sbrVerticaal};
  for (int i = 0; i < 4; ++i) {
    auto* s = new Wissels::TStootBlok(speciaal);
    s->SetRichting(richtingen[i]);
    plaats(s, 10 + i * 27, 120);
    pal_stootblokken.push_back(s);
  }
  pal_draaischijf = new Wissels::TDraaischijf(speciaal);
  plaats(pal_draaischijf, 10, 150);
  // Uncouplers.
  QWidget* ontk = PaletVak(palet, "Ontkoppelrails", 150, 56);
  for (int i = 0; i < 4; ++i) {
    auto* o = new Wissels::TOntkoppel(ontk);
    // Gives the type strings O1 to O4.
    o->SetOntkoppelTypeString("O" + std::to_string(i + 1));
    plaats(o, 12 + i * 32, 24);
    pal_ontkoppel.push_back(o);
  }
  // The other components.
  QWidget* divers = PaletVak(palet, "Diverse componenten", 230, 56);
  pal_perron = new Wissels::TPerron(divers);
  pal_perron->SetPunten("0,0,18,0,18,16,0,16");
  pal_perron->ZetHint("Perron");
  plaats(pal_perron, 10, 26);
  lbl_punthandstraat = new u_bnvar::THandPunt(divers);
  lbl_punthandstraat->setObjectName("lbl_punthandstraat");
  lbl_punthandstraat->setToolTip(PaletQ("Punt handmatige wisselstraat"));
  lbl_punthandstraat->move(38, 26);
  shp_waarinblok = new TPaletTekening(TPaletTekening::Cirkel, divers);
  shp_waarinblok->setObjectName("shp_waarinblok");
  shp_waarinblok->setToolTip(PaletQ("Punt: waar in blok"));
  shp_waarinblok->move(64, 32);
  pbo_lijn = new TPaletTekening(TPaletTekening::Lijn, divers);
  pbo_lijn->setObjectName("pbo_lijn");
  pbo_lijn->setToolTip(PaletQ("Lijn"));
  pbo_lijn->move(84, 26);
  lbl_tekst = new QLabel(PaletQ("Tekst"), divers);
  lbl_tekst->setObjectName("lbl_tekst");
  lbl_tekst->setToolTip(PaletQ("Vrije tekst"));
  lbl_tekst->move(112, 28);
  sch_schakel = new Wissels::TSchakelaar(divers);
  sch_schakel->SetAan(true);
  sch_schakel->SchakelNr = 0;
  sch_schakel->ZetHint("Schakelaar");
  plaats(sch_schakel, 150, 26);
  pal_pijl = new Wissels::TPijl(divers);
  pal_pijl->SetGrootte(2);
  pal_pijl->SetPijlkleurBzt(0);
  pal_pijl->SetPijlkleurVrij(0);
  pal_pijl->ZetHint("Pijl");
  plaats(pal_pijl, 180, 26);
  // The palette signal with its template and orientation.
  QWidget* seinen = PaletVak(palet, "Seinen", 230, 64);
  sei_drag = new Wissels::TSein(seinen);
  sei_drag->setObjectName("sei_drag");
  plaats(sei_drag, 10, 24);
  cmb_seinen->setParent(seinen);
  cmb_seinen->setGeometry(50, 20, 170, 22);
  cmb_seinricht->setParent(seinen);
  cmb_seinricht->setGeometry(50, 42, 90, 20);
  // The order must match kLetters in GeefNieuwSeinLetter, which translates by index: boven gives
  // B, rechts R, onder O and links L.
  cmb_seinricht->addItems({"boven", "rechts", "onder", "links"});
  // The activated signal comes only from a choice by the user, so setting the index in code, as
  // VulSeinSjablonen does, does not run WijzigDragSein.
  QObject::connect(cmb_seinen, &QComboBox::activated, this, [this](int) { WijzigDragSein(); });
  QObject::connect(cmb_seinricht, &QComboBox::activated, this, [this](int) { WijzigDragSein(); });

  // Shift buttons around "all", the two turn buttons.
  auto* schuif = new QGroupBox(PaletQ("Verschuiven"));
  auto* rooster = new QGridLayout(schuif);
  // One row per shift button: the member that receives the pointer, its name and caption, its grid
  // cell and the step passed to Opschuiven.
  struct Knop {
    QPushButton** Veld;
    const char* Naam;
    const char* Tekst;
    int Rij, Kolom, dx, dy;
  };
  // The cell mirrors the direction, with Kolom = dx + 1 and Rij = dy + 1; negative dy is up. Cell
  // 1,1 would be the step 0,0 and is left free for but_all.
  const Knop knoppen[] = {{&spb_linkshoger, "spb_linkshoger", "\\", 0, 0, -1, -1},
                          {&spb_hoger, "spb_hoger", "^", 0, 1, 0, -1},
                          {&spb_rechtshoger, "spb_rechtshoger", "/", 0, 2, 1, -1},
                          {&spb_links, "spb_links", "<", 1, 0, -1, 0},
                          {&spb_rechts, "spb_rechts", ">", 1, 2, 1, 0},
                          {&spb_linkslager, "spb_linkslager", "/", 2, 0, -1, 1},
                          {&spb_lager, "spb_lager", "v", 2, 1, 0, 1},
                          {&spb_rechtslager, "spb_rechtslager", "\\", 2, 2, 1, 1}};
  for (const Knop& k : knoppen) {
    auto* b = new QPushButton(PaletQ(k.Tekst));
    b->setObjectName(k.Naam);
    b->setFixedSize(24, 24);
    rooster->addWidget(b, k.Rij, k.Kolom);
    // Copied by value into the handler, because the table is local and gone by the time a button
    // is clicked.
    const int dx = k.dx, dy = k.dy;
    QObject::connect(b, &QPushButton::clicked, this, [this, dx, dy] { Opschuiven(dx, dy); });
    *k.Veld = b;
  }
  // The button leaves the page's own layout first, so that only the grid manages it.
  lay->removeWidget(but_all);
  but_all->setFixedSize(24, 24);
  rooster->addWidget(but_all, 1, 1);
  spb_seinlinks = new QPushButton(PaletQ("<S"));
  spb_seinlinks->setObjectName("spb_seinlinks");
  spb_seinrechts = new QPushButton(PaletQ("S>"));
  spb_seinrechts->setObjectName("spb_seinrechts");
  for (QPushButton* b : {spb_seinlinks, spb_seinrechts}) {
    b->setToolTip(PaletQ("Draai sein"));
    b->setFixedSize(30, 24);
  }
  // Column 3 stays empty to set the turn buttons apart from the shift buttons.
  rooster->addWidget(spb_seinlinks, 0, 4);
  rooster->addWidget(spb_seinrechts, 1, 4);
  QObject::connect(spb_seinlinks, &QPushButton::clicked, this, [this] { spb_seinClick(false); });
  QObject::connect(spb_seinrechts, &QPushButton::clicked, this, [this] { spb_seinClick(true); });
  // The shift and turn buttons follow "all"'s enabling.
  but_all->installEventFilter(this);
  palet->layout()->addWidget(schuif);

  // Presses on the samples start their drag.
  for (QObject* b : PaletBronnen()) {
    // Track elements report presses through their OnMouseDown callback; the plain widgets have
    // none and go through the event filter, handled in PaletFilter. Each sample gets one of the
    // two routes, so a press starts one drag.
    if (auto* e = dynamic_cast<Wissels::TWisselPre*>(b)) {
      e->OnMouseDown = [this](Wissels::TWisselPre* el, platform::TMouseButton Knop, platform::TShiftState,
                              int, int) {
        if (Knop != platform::TMouseButton::mbLeft) return;
        if (auto* s = dynamic_cast<Wissels::TStootBlok*>(el)) {
          // A press on a buffer stop may turn the selected one on the designer instead; only a
          // true result lets the drag begin.
          if (!StootBlokMouseDown(s, Qt::LeftButton, QApplication::keyboardModifiers())) return;
        }
        BeginPaletSleep(el);
      };
    } else {
      b->installEventFilter(this);
    }
  }
}

// Fills the combo box, SeinTypeStrings and SeinSjabloonIds side by side. They share one index, so
// an entry must be added to all three or to none, which is why an empty record is skipped before
// the first addition.
void Tf_bntl::VulSeinSjablonen() {
  cmb_seinen->clear();
  SeinTypeStrings.clear();
  SeinSjabloonIds.clear();
  if (u_varfil::LijstSein) {
    for (int i = 0; i < u_varfil::LijstSein->Count(); ++i) {
      const u_varfil::TFileSein* r = u_varfil::LijstSein->Records(i);
      if (!r) continue;
      cmb_seinen->addItem(PaletQ(r->oms));
      // baanont picks the picture, limited to the last entry: with 3 entries, a baanont of 5 uses
      // entry 2.
      SeinTypeStrings.push_back(r->plaatje[std::min<size_t>(r->baanont, r->plaatje.size() - 1)]);
      SeinSjabloonIds.push_back(r->id);
    }
  }
  int keuze = 0;
  if (u_varia::IniFile) {
    try {
      // std::stoi throws on text that does not start with a number and on values too large for an
      // int; both fall back to the first template.
      keuze = std::stoi(u_varia::IniFile->ReadString("Toolbars", "defsein", "0"));
    } catch (const std::exception&) {
      keuze = 0;
    }
  }
  // A stored index outside the list, or an empty list, leaves nothing selected. GeefNieuwSeinType
  // then returns an empty string and GeefNieuwSeinId returns -1.
  cmb_seinen->setCurrentIndex(keuze >= 0 && keuze < cmb_seinen->count() ? keuze : -1);
  cmb_seinen->setEnabled(cmb_seinen->count() > 0);
  cmb_seinricht->setCurrentIndex(0);
}

// The position in this list is what a drag carries, so source and drop must see the same order.
// With the present tables the normal turnouts are 0 to 15, the special ones 16 to 37, the buffer
// stops 38 to 41, the turntable 42, the uncouplers 43 to 46 and the rest 47 to 54, ending with the
// signal.
std::vector<QObject*> Tf_bntl::PaletBronnen() const {
  std::vector<QObject*> v(pal_wissels.begin(), pal_wissels.end());
  v.insert(v.end(), pal_stootblokken.begin(), pal_stootblokken.end());
  v.push_back(pal_draaischijf);
  v.insert(v.end(), pal_ontkoppel.begin(), pal_ontkoppel.end());
  for (QObject* o : std::initializer_list<QObject*>{pal_perron, lbl_punthandstraat, shp_waarinblok, pbo_lijn,
                                                    lbl_tekst, sch_schakel, pal_pijl, sei_drag})
    v.push_back(o);
  return v;
}

bool Tf_bntl::IsPaletBron(const QObject* Bron) const {
  if (!Bron) return false;
  const std::vector<QObject*> v = PaletBronnen();
  return std::find(v.begin(), v.end(), Bron) != v.end();
}

// An index out of range gives nullptr, so a caller must test the result.
QObject* Tf_bntl::PaletBron(int Index) const {
  const std::vector<QObject*> v = PaletBronnen();
  return Index >= 0 && Index < static_cast<int>(v.size()) ? v[static_cast<size_t>(Index)] : nullptr;
}

// Yields nullptr for data of another kind and for a payload that is not a number, so a drop
// handler can use it both to recognise and to resolve a palette drag.
QObject* Tf_bntl::PaletBron(const QMimeData* Data) const {
  if (!Data || !Data->hasFormat(kPaletType)) return nullptr;
  bool goed = false;
  const int i = Data->data(kPaletType).toInt(&goed);
  return goed ? PaletBron(i) : nullptr;
}

// Sends the sample's list position as decimal text, for instance "42" for the turntable, with a
// picture of the widget under the cursor. An object that is not in the list, or is no widget,
// starts nothing.
void Tf_bntl::BeginPaletSleep(QObject* Bron) {
  const std::vector<QObject*> v = PaletBronnen();
  const auto it = std::find(v.begin(), v.end(), Bron);
  auto* w = qobject_cast<QWidget*>(Bron);
  if (it == v.end() || !w) return;
  auto* drag = new QDrag(w);
  auto* mime = new QMimeData;
  mime->setData(kPaletType, QByteArray::number(static_cast<int>(it - v.begin())));
  // The drag takes ownership of the mime data.
  drag->setMimeData(mime);
  drag->setPixmap(w->grab());
  // Does not return until the drag has ended. Only copying is offered, as the sample itself stays
  // in the palette.
  drag->exec(Qt::CopyAction);
}

// Returns true when the event is consumed. The enabling change is passed on, because but_all still
// has to handle it itself.
bool Tf_bntl::PaletFilter(QObject* o, QEvent* e) {
  if (o == but_all && e->type() == QEvent::EnabledChange) {
    for (QPushButton* b : {spb_links, spb_rechts, spb_hoger, spb_lager, spb_linkshoger, spb_rechtshoger,
                           spb_linkslager, spb_rechtslager, spb_seinrechts, spb_seinlinks})
      if (b) b->setEnabled(but_all->isEnabled());
    return false;
  }
  // Track elements are left out here since their OnMouseDown already starts the drag.
  if (e->type() != QEvent::MouseButtonPress || dynamic_cast<Wissels::TWisselPre*>(o) || !IsPaletBron(o))
    return false;
  // Only the left button drags, but a press of another button on a sample is swallowed as well.
  if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) BeginPaletSleep(o);
  return true;
}

bool Tf_bntl::event(QEvent* e) {
  // The blink message is handed to the palette signal so that it follows the phase in WParam. The
  // event still goes on to QWidget afterwards.
  if (e->type() == static_cast<QEvent::Type>(Wissels::WM_Knipper) && sei_drag)
    sei_drag->ZetKnipperFase(static_cast<uint8_t>(static_cast<platform::TBericht*>(e)->WParam));
  return QWidget::event(e);
}

// The track samples are coloured by the designer's own methods, so palette and drawing agree; the
// plain samples take their colours from u_varia::Kleuren here. Baan must be set and the palette
// built before this is called.
void Tf_bntl::ZetKleuren() {
  auto kleur = [](int i) { return static_cast<platform::TColor>(u_varia::Kleuren[i]); };
  for (Wissels::TWissel* w : pal_wissels) Baan->KleurWissel(w);
  Baan->KleurDraaischijf(pal_draaischijf);
  for (Wissels::TOntkoppel* o : pal_ontkoppel) Baan->KleurOntkoppel(o);
  for (Wissels::TStootBlok* s : pal_stootblokken) Baan->KleurStootblok(s);
  const bool groot = u_varia::KleurTl != 0;
  QPalette pal = lbl_punthandstraat->palette();
  pal.setColor(QPalette::WindowText, platform::NaarQColor(kleur(10)));
  lbl_punthandstraat->setPalette(pal);
  QFont f = lbl_punthandstraat->font();
  f.setPointSize(groot ? 10 : 8);
  lbl_punthandstraat->setFont(f);
  // The label has no layout to resize it, so it must be fitted again after the font change.
  lbl_punthandstraat->adjustSize();
  shp_waarinblok->Kleur = kleur(8);
  shp_waarinblok->resize(groot ? 7 : 6, groot ? 7 : 6);
  shp_waarinblok->update();
  pbo_lijn->Kleur = kleur(0);
  pbo_lijn->Dikte = groot ? 3 : 2;
  pbo_lijn->update();
}

void Tf_bntl::ZetPaletHints() {
  for (Wissels::TWissel* w : pal_wissels) {
    const std::string& t = w->WisselTypeString();
    std::string hint;
    if (w->WisselType == Wissels::wtDrieweg) {
      hint = "Driewegwissel";
    } else if (w->WisselType == Wissels::wtKruising) {
      // An empty type string becomes a blank, which falls through to the last hint. Type "C" gives
      // one drive, "F" a fixed crossing.
      const char c = t.empty() ? ' ' : t[0];
      if (c >= 'A' && c <= 'D')
        hint = "Engelse wissel (1 aandrijving)";
      else if (c >= 'E' && c <= 'H')
        hint = "Vaste engelse wissel";
      else if (c == 'I' || c == 'J')
        hint = "Hulpstuk dubbele overloop";
      else
        hint = "Engelse wissel (2 aandrijvingen)";
    } else {
      // The type string decides the direction of the straight track: "13" is horizontal, "24"
      // vertical, and those not listed, such as "35", diagonal.
      hint = "Normale wissel ";
      if (t == "13" || t == "14" || t == "63" || t == "64")
        hint += "(rechtdoor: horizontaal)";
      else if (t == "23" || t == "24" || t == "53" || t == "54")
        hint += "(rechtdoor: verticaal)";
      else
        hint += "(rechtdoor: diagonaal)";
    }
    w->ZetHint(hint);
  }
  for (Wissels::TOntkoppel* o : pal_ontkoppel) o->ZetHint("Ontkoppelrail");
  pal_draaischijf->ZetHint("Draaischijf");
}

// Returns the chosen template's code with its third character replaced by the orientation letter:
// "abcde" with rechts becomes "abRde". A code shorter than three characters is returned unchanged,
// and no selection gives an empty string.
std::string Tf_bntl::GeefNieuwSeinType() const {
  const int i = cmb_seinen->currentIndex();
  if (i < 0 || i >= static_cast<int>(SeinTypeStrings.size())) return {};
  std::string code = SeinTypeStrings[static_cast<size_t>(i)];
  if (code.size() >= 3) code[2] = GeefNieuwSeinLetter()[0];
  return code;
}

int Tf_bntl::GeefNieuwSeinId() const {
  const int i = cmb_seinen->currentIndex();
  return i >= 0 && i < static_cast<int>(SeinSjabloonIds.size()) ? SeinSjabloonIds[static_cast<size_t>(i)] : -1;
}

// Without a selection the letter is B, so the result is never empty and its first character can be
// read directly.
std::string Tf_bntl::GeefNieuwSeinLetter() const {
  static const char* const kLetters[] = {"B", "R", "O", "L"};
  const int i = cmb_seinricht->currentIndex();
  return (i >= 0 && i < 4) ? kLetters[i] : "B";
}

// Brings the palette signal in line with both combo boxes. Centring comes last because it uses the
// size after the new code is read. The 50 is where the combo boxes begin: a signal 20 wide goes to
// x = 15, and y is kept at 18 or more to clear the box's title.
void Tf_bntl::WijzigDragSein() {
  const int i = cmb_seinen->currentIndex();
  if (i < 0 || i >= static_cast<int>(SeinSjabloonIds.size())) return;
  const std::string code = GeefNieuwSeinType();
  // A code that does not read leaves the palette signal as it was.
  try {
    // The code is tried on a temporary signal first, so an exception leaves sei_drag with its old
    // id, code and hint.
    Wissels::TSein proef;
    proef.LeesSeinCode(code);
  } catch (const std::exception& e) {
    platform::Bericht("Het seinsjabloon '" + platform::NaarAnsi(cmb_seinen->itemText(i)) + "' heeft een ongeldige code '" +
                          code + "' (" + e.what() + ").",
                      platform::BerichtSoort::Fout, platform::mbOK);
    return;
  }
  sei_drag->SeinID = SeinSjabloonIds[static_cast<size_t>(i)];
  sei_drag->LeesSeinCode(code);
  sei_drag->setToolTip(cmb_seinen->itemText(i));
  sei_drag->Hint = platform::NaarAnsi(cmb_seinen->itemText(i));
  // Centred in its frame.
  if (QWidget* vak = sei_drag->parentWidget())
    sei_drag->move(std::max(2, (50 - sei_drag->width()) / 2), std::max(18, (vak->height() - sei_drag->height()) / 2));
}

void Tf_bntl::Opschuiven(int dx, int dy) {
  const bool alles = but_all->isChecked();
  // When everything is to move, the designer's items are cleared before the shift.
  if (alles) Baan->ClearItems();
  Baan->SchuifOp(dx, dy, alles);
}

// Turns the selected signal a quarter for the current page and keeps its position there. If the
// selection is not a signal it only beeps.
void Tf_bntl::spb_seinClick(bool Rechts) {
  auto* s = dynamic_cast<Wissels::TSein*>(Baan->ActSeinWisselBlok);
  if (!s) {
    QApplication::beep();
    return;
  }
  const char letter = s->Richting;
  // Each sequence repeats its first letter at the end, so the letter after a match always exists:
  // to the right L is followed by B, to the left R is followed by B.
  const std::string reeks = Rechts ? "BROLB" : "BLORB";
  const size_t i = reeks.find(letter);
  if (letter == '\0' || i == std::string::npos) return;
  const std::string nieuw(1, reeks[i + 1]);
  const int16_t p = static_cast<int16_t>(Baan->HuidigePagina());
  // k is the index in Plaatsingen where this page's entry starts; left and top are the two strings
  // after it. A signal without a placement on this page is left alone.
  const int k = s->ZoekPagina(p);
  if (k < 0) return;
  const int links = std::atoi(s->Plaatsingen[static_cast<size_t>(k) + 1].c_str());
  const int boven = std::atoi(s->Plaatsingen[static_cast<size_t>(k) + 2].c_str());
  s->WijzigPlaatsing(p, links, boven, nieuw, false, true);
  s->SetSeinTypeString(nieuw);
  Baan->Gewijzigd();
}

// Tells whether the press may start a drag, which requires the left button and the designer's
// drawing mode. With Ctrl held and a buffer stop selected on the designer, the press gives that
// one the sample's direction instead.
bool Tf_bntl::StootBlokMouseDown(Wissels::TStootBlok* Sjabloon, Qt::MouseButton Knop, Qt::KeyboardModifiers Mods) {
  if (Knop != Qt::LeftButton || Baan->SoortActie != u_f_baan::oaTekenen) return false;
  auto* bewerkt = dynamic_cast<Wissels::TStootBlok*>(Baan->ActSeinWisselBlok);
  if (bewerkt && (Mods & Qt::ControlModifier)) {
    // The change is reported only if the direction differs, but the drag is suppressed either way.
    if (bewerkt->Richting != Sjabloon->Richting) {
      bewerkt->SetRichting(Sjabloon->Richting);
      Baan->Gewijzigd();
    }
    return false;
  }
  return true;
}

}  // namespace u_f_bntl

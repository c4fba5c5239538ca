/*
 * Drives the window in which locomotives are made, changed, copied and deleted. ToonGegevens
 * brings a record into the controls and into working members such as functies_, snelheden_,
 * plaatje_ and ecosId_; VerwerkRecord checks these, copies them back, writes the record and then
 * informs the run rows, the command station, other windows and the server. The flag vullen_ is up
 * while code fills controls, so that the change handlers leave the data alone. Waiting for the
 * command station or a dialog runs an event loop, so the current record is verified again
 * afterwards. Changes from the network use the same delete and row routines as the window itself.
 */
#include "u_f_loko.h"

#include <QAction>
#include <QByteArray>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

#include "filenameedit.h"
#include "ToviComm.h"
#include "U_basis.h"
#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_lory.h"
#include "u_centralelink.h"
#include "u_f_mdi.h"
#include "u_lok_centrale.h"
#include "u_lok_rij.h"
#include "u_lokhulp.h"
#include "u_lokregels.h"
#include "u_systemen.h"
#include "u_tick.h"
#include "u_varfil.h"
#include "u_varfil_overig.h"
#include "u_varia.h"
#include "u_varnet.h"

namespace u_f_loko {

using u_f_childini::kStatusBladeren;
using u_f_childini::kStatusKopie;
using u_f_childini::kStatusNieuw;
using u_lokfunctie::TFuncRec;
using u_lokhulp::Trim;
using u_varfil::TFileLoko;
namespace sys = u_systemen;

namespace {

// The property "Tag" starts at 1. ZetInvoerVelden sets it to 2 on fields that do not apply to the
// digital system or to the options chosen, just before it hands over to the base class.
QSpinBox* LokSpin(QWidget* ouder, const char* naam, int min, int max, int stap = 1) {
  auto* s = new QSpinBox(ouder);
  s->setObjectName(naam);
  s->setRange(min, max);
  s->setSingleStep(stap);
  s->setProperty("Tag", 1);
  return s;
}

QDoubleSpinBox* LokKomma(QWidget* ouder, const char* naam, double max, double stap, int decimalen) {
  auto* s = new QDoubleSpinBox(ouder);
  s->setObjectName(naam);
  s->setRange(0, max);
  s->setSingleStep(stap);
  s->setDecimals(decimalen);
  s->setProperty("Tag", 1);
  return s;
}

QCheckBox* LokCheck(QWidget* ouder, const char* naam, const char* tekst) {
  auto* c = new QCheckBox(platform::NaarQString(tekst), ouder);
  c->setObjectName(naam);
  c->setProperty("Tag", 1);
  return c;
}

// Without a main window the line still reaches the platform's log, so callers need no check of
// their own.
void LokLog(const std::string& tekst) {
  if (u_f_mdi::f_mdi)
    u_f_mdi::f_mdi->SchrijfLog(256, tekst);
  else
    platform::LogRegel(tekst);
}

// The number of function lines per locomotive, at most 28. A main window that is absent or a count
// of 0 also gives 28; a count of 16 gives 16 and a count of 32 is cut to 28.
int MaxLok() {
  const int n = u_f_mdi::f_mdi ? u_f_mdi::f_mdi->Centralelink().MaxLocFuncties : 0;
  return n > 0 ? std::min(n, 28) : 28;
}

// Both systems are served through the same Ecos calls of the station object, so the object ids are
// kept for either of them.
bool IsEcos() { return u_varia::DigitaalSysteem == sys::kEcos || u_varia::DigitaalSysteem == sys::kMarklinCs; }

// Loconet, or an Intellibox whose interface runs as Loconet.
bool IsLoconet() {
  return u_varia::DigitaalSysteem == sys::kLoconet ||
         (u_varia::DigitaalSysteem == sys::kIntellibox && u_varia::IbLoconet);
}

bool IsSelectrix() {
  return u_varia::DigitaalSysteem == sys::kSelectrix || u_varia::DigitaalSysteem == sys::kSelectrix2000;
}

bool IsDinamo() { return u_varia::DigitaalSysteem == sys::kDinamo; }

// A combo that refills its items just before it drops down.
class TUitklapCombo : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> VoorUitklappen;
  void showPopup() override {
    if (VoorUitklappen) VoorUitklappen();
    QComboBox::showPopup();
  }
};

// Hands the key presses of a widget to Bij; a key it takes goes no further.
class TToetsWachter : public QObject {
 public:
  // The widget is handed over as Qt parent, so the filter is deleted along with the widget it
  // watches and needs no owner of its own.
  TToetsWachter(QObject* Ouder, std::function<bool(int, Qt::KeyboardModifiers)> Bij)
      : QObject(Ouder), bij_(std::move(Bij)) {}
  bool eventFilter(QObject* Object, QEvent* Gebeurtenis) override {
    if (Gebeurtenis->type() == QEvent::KeyPress) {
      auto* toets = static_cast<QKeyEvent*>(Gebeurtenis);
      if (bij_ && bij_(toets->key(), toets->modifiers())) return true;
    }
    return QObject::eventFilter(Object, Gebeurtenis);
  }

 private:
  std::function<bool(int, Qt::KeyboardModifiers)> bij_;
};

// The network id of a train type (0 none).
uint8_t TypeNetId(int32_t TypeId) {
  // The id is looked up at the moment of sending, because the network messages carry the type's
  // network id and not the local record id.
  const u_varfil::TFileType* t = u_varfil::ZoekRecord(TypeId, u_varfil::LijstType);
  return t ? t->netwerkid : 0;
}

}  // namespace

// Derives three rising default steps from the step count S: half of it, and a quarter below and
// above. S = 28 gives 14 and 7, thus 7, 14 and 21. S = 14 gives 7 and, from 3.5, 4, thus 3, 7 and
// 11. The minimum is held at 1 or more, since VerwerkRecord refuses a start step of 0 and a
// minimum below the start step.
void StandaardStappen(int S, uint8_t& Min, uint8_t& Gem, uint8_t& Max) {
  // Rounded to the nearest, halves to even.
  const int gem = static_cast<int>(std::nearbyint(S * 0.5));
  const int kwart = static_cast<int>(std::nearbyint(S * 0.25));
  Gem = static_cast<uint8_t>(gem);
  Max = static_cast<uint8_t>(gem + kwart);
  Min = static_cast<uint8_t>(std::max(1, gem - kwart));
}

// Builds the controls once. What depends on the settings or the command station is filled again by
// ActieToonWindow each time the window is shown. The signals are connected after the controls of
// these pages exist, so filling the fixed combos here does not call a handler that needs a control
// still to be made.
Tf_loko::Tf_loko(QMdiArea* Area) : Tf_childini(Area) {
  setObjectName("f_loko");
  setWindowTitle(platform::NaarQString("Onderhouden locomotieven"));
  TabelNaam = "locomotief";
  ZetPaneelBreedte(420);

  // ---- Stamgegevens ----
  auto* vorm = new QFormLayout(tab_algemeen);
  edi_naam = new QLineEdit(tab_algemeen);
  edi_naam->setObjectName("edi_naam");
  edi_naam->setProperty("Tag", 1);
  u_lokhulp::ZetTypLimiet(edi_naam, 30);
  edi_kortoms = new QLineEdit(tab_algemeen);
  edi_kortoms->setObjectName("edi_kortoms");
  edi_kortoms->setProperty("Tag", 1);
  u_lokhulp::ZetTypLimiet(edi_kortoms, 16);
  auto* typeCombo = new TUitklapCombo(tab_algemeen);
  typeCombo->VoorUitklappen = [this] { cmb_typeidDropDown(); };
  cmb_typeid = typeCombo;
  cmb_typeid->setObjectName("cmb_typeid");
  cmb_typeid->setProperty("Tag", 1);
  vorm->addRow(platform::NaarQString("&Naam"), edi_naam);
  vorm->addRow(platform::NaarQString("&Kenmerk"), edi_kortoms);
  vorm->addRow(platform::NaarQString("&Treintype"), cmb_typeid);
  rbt_sneltreintype = new QRadioButton(platform::NaarQString("&Geijkte snelheid (snelheden treintype)"), tab_algemeen);
  rbt_sneltreintype->setObjectName("rbt_sneltreintype");
  rbt_sneltreintype->setProperty("Tag", 1);
  rbt_snelloco = new QRadioButton(platform::NaarQString("Decoderstappen (geen cr&uisecontrole)"), tab_algemeen);
  rbt_snelloco->setObjectName("rbt_snelloco");
  rbt_snelloco->setProperty("Tag", 1);
  vorm->addRow(rbt_sneltreintype);
  vorm->addRow(rbt_snelloco);
  ima_picture = new QLabel(tab_algemeen);
  ima_picture->setObjectName("ima_picture");
  ima_picture->setFixedSize(160, 60);
  ima_picture->setScaledContents(true);
  but_zkimage = new QPushButton(platform::NaarQString("&Zoek plaatje"), tab_algemeen);
  but_zkimage->setObjectName("but_zkimage");
  but_zkimage->setProperty("Tag", 1);
  but_delimage = new QPushButton(platform::NaarQString("&Verwijder plaatje"), tab_algemeen);
  but_delimage->setObjectName("but_delimage");
  auto* plaatje = new QHBoxLayout();
  plaatje->addWidget(ima_picture);
  plaatje->addWidget(but_zkimage);
  plaatje->addWidget(but_delimage);
  vorm->addRow(plaatje);
  lbl_decoder = new QLabel(platform::NaarQString("&Decodernummer"), tab_algemeen);
  spn_decoder = LokSpin(tab_algemeen, "spn_decoder", 1, 9999);
  lbl_decoder->setBuddy(spn_decoder);
  vorm->addRow(lbl_decoder, spn_decoder);
  edt_decinst = new QLineEdit(tab_algemeen);
  edt_decinst->setObjectName("edt_decinst");
  edt_decinst->setProperty("Tag", 1);
  // The pattern also lets through one or two digits, as it must while the user is typing.
  // VerwerkRecord accepts an empty field or three digits and checks the range of each digit.
  edt_decinst->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), edt_decinst));
  vorm->addRow(platform::NaarQString("Instelling"), edt_decinst);
  spn_loclengte = LokKomma(tab_algemeen, "spn_loclengte", 999.9, 0.5, 1);
  spn_lengteopschijf = LokKomma(tab_algemeen, "spn_lengteopschijf", 999.9, 0.5, 1);
  vorm->addRow(platform::NaarQString("&Lengte (cm)"), spn_loclengte);
  vorm->addRow(platform::NaarQString("draaischijf"), spn_lengteopschijf);
  spn_maxsnelvo = LokSpin(tab_algemeen, "spn_maxsnelvo", 10, 999, 5);
  spn_maxsnelac = LokSpin(tab_algemeen, "spn_maxsnelac", 10, 999, 5);
  vorm->addRow(platform::NaarQString("Ma&x snelheid: vooruit"), spn_maxsnelvo);
  vorm->addRow(platform::NaarQString("a&chteruit"), spn_maxsnelac);
  spn_startsnlhd = LokSpin(tab_algemeen, "spn_startsnlhd", 0, 255);
  vorm->addRow(platform::NaarQString("Minimale &snelheid"), spn_startsnlhd);
  spn_vertragingdec = LokKomma(tab_algemeen, "spn_vertragingdec", 999.9, 0.1, 1);
  vorm->addRow(platform::NaarQString("Vertragingstijd decoder"), spn_vertragingdec);
  lbl_stap = new QLabel(platform::NaarQString("Aantal stappen dec&oder"), tab_algemeen);
  cmb_stap = new QComboBox(tab_algemeen);
  cmb_stap->setObjectName("cmb_stap");
  lbl_stap->setBuddy(cmb_stap);
  vorm->addRow(lbl_stap, cmb_stap);
  auto* vlaggen = new QGridLayout();
  chk_treinstel = LokCheck(tab_algemeen, "chk_treinstel", "T&reinstel");
  chk_elektrisch = LokCheck(tab_algemeen, "chk_elektrisch", "Elektris&ch");
  chk_actief = LokCheck(tab_algemeen, "chk_actief", "&Actief");
  chk_lichtaansturen = LokCheck(tab_algemeen, "chk_lichtaansturen", "Lic&ht aansturen");
  chk_telex = LokCheck(tab_algemeen, "chk_telex", "F&0 = Telex");
  chk_leerremmen = LokCheck(tab_algemeen, "chk_leerremmen", "Leer re&mmen");
  chk_richtdraai = LokCheck(tab_algemeen, "chk_richtdraai", "R&ichting draaischijf");
  chk_andersom = LokCheck(tab_algemeen, "chk_andersom", "Ander&som");
  chk_vlengte = LokCheck(tab_algemeen, "chk_vlengte", "Vast&e lengte");
  chk_extra4func = LokCheck(tab_algemeen, "chk_extra4func", "+ 4 extra &functies");
  int n = 0;
  for (QCheckBox* c : {chk_treinstel, chk_elektrisch, chk_actief, chk_lichtaansturen, chk_telex, chk_leerremmen,
                       chk_richtdraai, chk_andersom, chk_vlengte, chk_extra4func}) {
    vlaggen->addWidget(c, n / 2, n % 2);
    ++n;
  }
  vorm->addRow(vlaggen);
  // Zero stands for "no extra address", so the range starts there. ZetInvoerVelden moves the
  // minimum to 1 while the option for the four extra functions is ticked.
  spn_decnrextra = LokSpin(tab_algemeen, "spn_decnrextra", 0, 9999);
  vorm->addRow(platform::NaarQString("Decodernr + &4 functies"), spn_decnrextra);
  spn_masoptrek = LokSpin(tab_algemeen, "spn_masoptrek", 0, 90);
  spn_masstop = LokSpin(tab_algemeen, "spn_masstop", 0, 90);
  vorm->addRow(platform::NaarQString("&Optrekken"), spn_masoptrek);
  vorm->addRow(platform::NaarQString("A&fremmen"), spn_masstop);
  but_ecosid = new QPushButton(platform::NaarQString("Koppel centrale"), tab_algemeen);
  but_ecosid->setObjectName("but_ecosid");
  vorm->addRow(QString(), but_ecosid);
  connect(but_ecosid, &QPushButton::clicked, this, [this] { but_ecosidClick(); });

  // ---- Decoderstappen ----
  tab_eigenschap = new QWidget(PageControl1);
  tab_eigenschap->setObjectName("tab_eigenschap");
  auto* stappen = new QFormLayout(tab_eigenschap);
  spn_minsnlhdvo = LokSpin(tab_eigenschap, "spn_minsnlhdvo", 0, 255);
  spn_gemsnlhdvo = LokSpin(tab_eigenschap, "spn_gemsnlhdvo", 0, 255);
  spn_maxsnlhdvo = LokSpin(tab_eigenschap, "spn_maxsnlhdvo", 0, 255);
  spn_minsnlhdac = LokSpin(tab_eigenschap, "spn_minsnlhdac", 0, 255);
  spn_gemsnlhdac = LokSpin(tab_eigenschap, "spn_gemsnlhdac", 0, 255);
  spn_maxsnlhdac = LokSpin(tab_eigenschap, "spn_maxsnlhdac", 0, 255);
  chk_achteruit = LokCheck(tab_eigenschap, "chk_achteruit", "&Achteruit");
  lbl_stappenniet = new QLabel(
      platform::NaarQString("Bij 'rijden met geijkte snelheid' is deze pagina niet van toepassing."), tab_eigenschap);
  lbl_stappenniet->setObjectName("lbl_stappenniet");
  stappen->addRow(lbl_stappenniet);
  stappen->addRow(platform::NaarQString("Minimum vooruit"), spn_minsnlhdvo);
  stappen->addRow(platform::NaarQString("Gemiddeld vooruit"), spn_gemsnlhdvo);
  stappen->addRow(platform::NaarQString("Maximum vooruit"), spn_maxsnlhdvo);
  stappen->addRow(chk_achteruit);
  stappen->addRow(platform::NaarQString("Minimum achteruit"), spn_minsnlhdac);
  stappen->addRow(platform::NaarQString("Gemiddeld achteruit"), spn_gemsnlhdac);
  stappen->addRow(platform::NaarQString("Maximum achteruit"), spn_maxsnlhdac);
  MaakTestGroep(tab_eigenschap, stappen);
  PageControl1->addTab(tab_eigenschap, platform::NaarQString("Decoderstappen"));

  // ---- Functies ----
  tab_functies = new QWidget(PageControl1);
  tab_functies->setObjectName("tab_functies");
  auto* fv = new QGridLayout(tab_functies);
  lst_funcloc = new QListWidget(tab_functies);
  lst_funcloc->setObjectName("lst_funcloc");
  lst_funcstuur = new QListWidget(tab_functies);
  lst_funcstuur->setObjectName("lst_funcstuur");
  auto* lblFuncloc = new QLabel(platform::NaarQString("&Locomotief"), tab_functies);
  lblFuncloc->setBuddy(lst_funcloc);
  auto* lblFuncstuur = new QLabel(platform::NaarQString("&Stuurstandrijtuig"), tab_functies);
  lblFuncstuur->setBuddy(lst_funcstuur);
  fv->addWidget(lblFuncloc, 0, 0);
  fv->addWidget(lblFuncstuur, 0, 1);
  fv->addWidget(lst_funcloc, 1, 0);
  fv->addWidget(lst_funcstuur, 1, 1);
  auto* fd = new QFormLayout();
  edt_funcoms = new QLineEdit(tab_functies);
  edt_funcoms->setObjectName("edt_funcoms");
  // The separators of the stored text cannot be typed or pasted.
  u_lokhulp::ZetTypLimiet(edt_funcoms, u_lokfunctie::kMaxOmschrijving, u_lokfunctie::kVerbodenTekens);
  but_funcclear = new QPushButton(platform::NaarQString("Wis"), tab_functies);
  but_funcclear->setObjectName("but_funcclear");
  chk_funcaansturen = new QCheckBox(platform::NaarQString("&Functie aansturen"), tab_functies);
  chk_funcgeluid = new QCheckBox(platform::NaarQString("G&eluidsfunctie"), tab_functies);
  chk_funcmotor = new QCheckBox(platform::NaarQString("&Motorgeluid"), tab_functies);
  chk_funcrook = new QCheckBox(platform::NaarQString("&Rook generator"), tab_functies);
  chk_functoggle = new QCheckBox(platform::NaarQString("&Is 'toggle' functie"), tab_functies);
  chk_funcrangeeraan = new QCheckBox(platform::NaarQString("&Aan bij rangeerbeweging"), tab_functies);
  chk_funcrangeeruit = new QCheckBox(platform::NaarQString("&Uit bij rangeerbeweging"), tab_functies);
  cmb_functype = new QComboBox(tab_functies);
  // The position in this combo is the behaviour code stored in Gedrag, and VernieuwFunctieRegel
  // uses the code as index in the same table. Reordering the texts would change the meaning of
  // stored functions.
  for (const char* t : u_lokfunctie::kGedragTeksten) cmb_functype->addItem(platform::NaarQString(t));
  lbl_functijd = new QLabel(tab_functies);
  spn_functijd = new QSpinBox(tab_functies);
  spn_functijd->setRange(0, 99);
  spn_funcvlg = new QSpinBox(tab_functies);
  chk_funcstuur = new QCheckBox(platform::NaarQString("&Stuurstand"), tab_functies);
  cmb_funcontkop = new QComboBox(tab_functies);
  // Here too the position is the stored value: chk_funcaansturenChange writes the index to
  // Ontkoppel and ToonFunctie selects by it.
  for (const char* t : u_lokfunctie::kOntkoppelTeksten) cmb_funcontkop->addItem(platform::NaarQString(t));
  auto* soortCombo = new TUitklapCombo(tab_functies);
  soortCombo->VoorUitklappen = [this] { cmb_funcsoortDropDown(); };
  cmb_funcsoort = soortCombo;
  const std::pair<QWidget*, const char*> namen[] = {
      {chk_funcaansturen, "chk_funcaansturen"}, {chk_funcgeluid, "chk_funcgeluid"},
      {chk_funcmotor, "chk_funcmotor"},         {chk_funcrook, "chk_funcrook"},
      {chk_functoggle, "chk_functoggle"},       {chk_funcrangeeraan, "chk_funcrangeeraan"},
      {chk_funcrangeeruit, "chk_funcrangeeruit"}, {cmb_functype, "cmb_functype"},
      {spn_functijd, "spn_functijd"},           {spn_funcvlg, "spn_funcvlg"},
      {chk_funcstuur, "chk_funcstuur"},         {cmb_funcontkop, "cmb_funcontkop"},
      {cmb_funcsoort, "cmb_funcsoort"},         {lbl_functijd, "lbl_functijd"}};
  for (const auto& [w, naam] : namen) w->setObjectName(naam);
  fd->addRow(platform::NaarQString("Omschrijving"), edt_funcoms);
  fd->addRow(but_funcclear);
  for (QCheckBox* c : {chk_funcaansturen, chk_funcgeluid, chk_funcmotor, chk_funcrook, chk_functoggle,
                       chk_funcrangeeraan, chk_funcrangeeruit})
    fd->addRow(c);
  fd->addRow(platform::NaarQString("&Gedrag"), cmb_functype);
  fd->addRow(lbl_functijd, spn_functijd);
  fd->addRow(platform::NaarQString("Vervolg"), spn_funcvlg);
  fd->addRow(chk_funcstuur);
  fd->addRow(platform::NaarQString("Ontkoppelen"), cmb_funcontkop);
  fd->addRow(platform::NaarQString("Soort"), cmb_funcsoort);
  fv->addLayout(fd, 2, 0, 1, 2);
  PageControl1->addTab(tab_functies, platform::NaarQString("Functies"));

  // ---- Info ----
  tab_tekst = new QWidget(PageControl1);
  tab_tekst->setObjectName("tab_tekst");
  auto* info = new QVBoxLayout(tab_tekst);
  mem_info = new QPlainTextEdit(tab_tekst);
  mem_info->setObjectName("mem_info");
  mem_info->setReadOnly(true);
  info->addWidget(mem_info);
  PageControl1->addTab(tab_tekst, platform::NaarQString("Info"));

  connect(but_zkimage, &QPushButton::clicked, this, [this] { but_zkimageClick(); });
  connect(but_delimage, &QPushButton::clicked, this, [this] { but_delimageClick(); });
  // Radio buttons and check boxes are connected by clicked, which Qt sends for a user's action and
  // not for setChecked. Text, combo and spin box signals do come with changes made by code; their
  // handlers look at vullen_ for that reason.
  connect(rbt_sneltreintype, &QRadioButton::clicked, this, [this] { rbtSnelheidVanClick(); });
  connect(rbt_snelloco, &QRadioButton::clicked, this, [this] { rbtSnelheidVanClick(); });
  connect(chk_extra4func, &QCheckBox::clicked, this, [this] { chk_extra4funcClick(); });
  connect(chk_lichtaansturen, &QCheckBox::clicked, this, [this] { chk_lichtaansturenClick(); });
  connect(chk_richtdraai, &QCheckBox::clicked, this, [this] { chk_richtdraaiClick(); });
  connect(cmb_stap, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cmb_stapChange(); });
  connect(lst_funcloc, &QListWidget::currentRowChanged, this, [this] { lst_funclocClick(); });
  connect(lst_funcstuur, &QListWidget::currentRowChanged, this, [this] { lst_funcstuurClick(); });
  connect(but_funcclear, &QPushButton::clicked, this, [this] { but_funcclearClick(); });
  connect(lst_funcloc, &QListWidget::itemDoubleClicked, this, [this] { lst_funclocDblClick(); });
  connect(lst_funcstuur, &QListWidget::itemDoubleClicked, this, [this] { lst_funcstuurDblClick(); });
  // The filter calls back into this window. It belongs to the line edit, which is a child of the
  // window, so the captured pointer is not used after the window has gone.
  edt_funcoms->installEventFilter(
      new TToetsWachter(edt_funcoms, [this](int t, Qt::KeyboardModifiers m) { return edt_funcomsKeyDown(t, m); }));
  connect(edt_funcoms, &QLineEdit::textChanged, this, [this] { chk_funcaansturenChange(); });
  for (QCheckBox* c : {chk_funcaansturen, chk_funcgeluid, chk_funcmotor, chk_funcrook, chk_functoggle,
                       chk_funcrangeeraan, chk_funcrangeeruit, chk_funcstuur})
    connect(c, &QCheckBox::clicked, this, [this] { chk_funcaansturenChange(); });
  for (QComboBox* c : {cmb_functype, cmb_funcontkop, cmb_funcsoort})
    connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { chk_funcaansturenChange(); });
  for (QSpinBox* s : {spn_functijd, spn_funcvlg})
    connect(s, qOverload<int>(&QSpinBox::valueChanged), this, [this] { chk_funcaansturenChange(); });
  MaakFunctieLijsten();
  MaakUitgebreidPagina();
  MaakSnelheidPagina();
  KoppelCentrale();
}

Tf_loko::~Tf_loko() {
  // The run controls are not left locked, nor a locomotive driving at a test
  // step, by a window that goes.
  StopMeting();
  ResetTest(true);
  // The pointer is cleared just when it refers to this window; a measurement venue claimed by
  // another window keeps its owner.
  if (SnelheidsMetingVenster == this) SnelheidsMetingVenster = nullptr;
}

// ---- Showing the window ----

void Tf_loko::InitGegevens() {
  TabelCode = "loko";
  // The text is a row of pairs: a field name and a code that may be empty, both closed by a comma.
  // A field without a code therefore shows two commas in a row, and an addition needs its own
  // closing comma, as "ecosid,r," below has. The list is completed before the base class method is
  // called.
  VeldLijst =
      "naam,,kortoms,,typeid,,ijksnelheid,,picture,,decodernr,r,decinst,,loclengte,r,lengteopschijf,r,maxsnelvo,r,"
      "maxsnelac,r,startsnlhd,r,vertragingdec,r,stapid,,treinstel,,elektrisch,,actief,,lichtaansturen,,telex,,"
      "leerremmen,,richtdraai,,andersom,,vlengte,,decnrextra,,snelheid,,minsnlhdvo,r,gemsnlhdvo,r,maxsnlhdvo,r,"
      "minsnlhdac,r,gemsnlhdac,r,maxsnlhdac,r,masoptrek,r,masstop,r,funcexcel,,funcoms,,funcgedrag,,funcvlg,,"
      "funcaan,,funcgeluid,,funcmotor,,funcrook,,functoggle,,functijd,,funcontkop,,funcsoort,,lokfexcel,,lokfblok,,"
      "lokfactie,,info,e,";
  if (u_varia::DigitaalSysteem == sys::kEcos) VeldLijst += "ecosid,r,";
  Tf_childini::InitGegevens();
}

// Brings everything that hangs on the settings, the tables or the command station up to date. The
// formats are filled before ZetStapBereik, because the step range follows the format chosen. The
// base class comes last, so that it finds the combos, function lists and page visibility already
// in order.
void Tf_loko::ActieToonWindow() {
  VulTypes();
  LeesMeetInstellingen();
  VulFormaten();
  ZetStapBereik();
  ToonBlokkaartPagina();
  lbl_bztm1->setText(platform::NaarQString("1 vrij"));
  lbl_bztm2->setText(platform::NaarQString("2 vrij"));
  const bool blok = u_varia::BlokSysteem;
  lbl_decoder->setText(platform::NaarQString(blok ? "L&ocomotiefnummer" : "&Decodernummer"));
  U_basis::MaxDecoderAdres(spn_decoder, 0);
  U_basis::MaxDecoderAdres(spn_decnrextra, 0);
  // The extra address must be able to show 0 for a locomotive without one, whatever limits the
  // call above has set.
  spn_decnrextra->setMinimum(0);
  // With a block system the page with functions is left out, except for DINAMO from version 30 on.
  // Without a block system it is shown.
  const bool functies = !blok || (IsDinamo() && u_varia::DinVersie >= 30);
  PageControl1->setTabVisible(PageControl1->indexOf(tab_functies), functies);
  if (u_varia::NetwerkModus && u_f_mdi::f_mdi) {
    const bool ok = u_f_mdi::f_mdi->IsNetwerkLokOk();
    for (int i = 0; i < PageControl1->count(); ++i)
      if (PageControl1->widget(i) != tab_tekst) PageControl1->setTabVisible(i, ok);
    ZetToevoegenToegestaan(ok);
  }
  MaakFunctieLijsten();
  VulActieCombos();
  VulSchakelSoorten();
  // HCCM: the extended functions start on the sounds.
  if (blok && !IsDinamo()) {
    const QSignalBlocker stil(tab_funcuit);
    tab_funcuit->setCurrentIndex(1);
  }
  Tf_childini::ActieToonWindow();
}

void Tf_loko::ActieVerbergWindow() {
  if (u_varia::NetwerkModus && u_f_mdi::f_mdi) u_f_mdi::f_mdi->StuurNaarServer(2, "loko");
  Tf_childini::ActieVerbergWindow();
}

// Refills the train types and keeps the choice by id, not by position, because types can be added
// or removed while the window is open. A type that has gone gives position -1, thus no selection,
// and VerwerkRecord then asks for a type. Blocked signals keep the refill from looking like a
// change by the user.
void Tf_loko::VulTypes() {
  QSignalBlocker stil(cmb_typeid);
  const int32_t gekozen = cmb_typeid->currentData().isValid() ? cmb_typeid->currentData().toInt() : 0;
  cmb_typeid->clear();
  if (u_varfil::LijstType)
    for (int i = 0; i < u_varfil::LijstType->Count(); ++i) {
      const u_varfil::TFileType& t = *u_varfil::LijstType->Records(i);
      cmb_typeid->addItem(platform::NaarQString(t.omschrijving), t.id);
    }
  cmb_typeid->setCurrentIndex(cmb_typeid->findData(gekozen));
}

void Tf_loko::VulFormaten() {
  // The items carry the format code: the format list of the command station
  // can be rebuilt while the window is open.
  QSignalBlocker stil(cmb_stap);
  // Clearing also drops the selection. ToonGegevens selects by the stapid of the record, so a
  // format has to be in this list before a record is shown.
  cmb_stap->clear();
  if (const ToviComm::TToviCom* c = DigitaleCentrale())
    for (const auto& f : c->StappenLijst())
      cmb_stap->addItem(platform::NaarQString(f->Omschrijving), QString::fromStdString(f->Code));
  // A station that offers no formats leaves the combo empty. The field is then marked as not
  // applicable, and VerwerkRecord does not insist on a choice.
  cmb_stap->setProperty("Tag", cmb_stap->count() > 0 ? 1 : 2);
  lbl_stap->setEnabled(cmb_stap->count() > 0);
  lbl_stap->setText(platform::NaarQString(u_varia::StapIdIsDecoderSoort ? "S&oort decoder" : "Aantal stappen dec&oder"));
}

// Gives the format code in the item's data, and an empty text when nothing is selected. Callers
// treat the empty text as "no format".
std::string Tf_loko::GekozenFormaat() const {
  return cmb_stap->currentIndex() >= 0 ? cmb_stap->currentData().toString().toStdString() : std::string();
}

// Looks in the list of the command station first. A code that is not in it, or an absent station,
// falls back on the count of the general station services; InsertRecord and VerwerkRecord use this
// for records without a format.
int Tf_loko::FormaatStappen(const std::string& Code) const {
  if (const ToviComm::TToviCom* c = DigitaleCentrale())
    for (const auto& f : c->StappenLijst())
      if (f->Code == Code) return f->Stappen;
  return u_lok::CentraleDiensten().GetStapAant(Code);
}

// Works like FormaatStappen, with the general maximum of MaxLok as fallback when the code is not
// found.
int Tf_loko::FormaatFuncties(const std::string& Code) const {
  if (const ToviComm::TToviCom* c = DigitaleCentrale())
    for (const auto& f : c->StappenLijst())
      if (f->Code == Code) return f->Functies;
  return MaxLok();
}

// ---- The functions ----

void Tf_loko::MaakFunctieLijsten() {
  const int max = MaxLok();
  // Selectrix has one locomotive function; its cab car shows four lines,
  // and what is shown is read back.
  const int stuur = IsSelectrix() ? std::max(max, 4) : max;
  // The functions go through their stored text and back, so that what is filled in carries over
  // into lists of another length.
  const std::string tekst = u_lokfunctie::SchrijfFuncties(functies_);
  functies_ = u_lokfunctie::MaakLijsten(max, stuur);
  u_lokfunctie::LeesFuncties(tekst, functies_);
  // Clearing and adding rows would otherwise send currentRowChanged and start the click handlers
  // halfway through the rebuild.
  QSignalBlocker a(lst_funcloc), b(lst_funcstuur);
  lst_funcloc->clear();
  lst_funcstuur->clear();
  for (size_t i = 0; i < functies_.Lok.size(); ++i) lst_funcloc->addItem(QString());
  for (size_t i = 0; i < functies_.Stuur.size(); ++i) lst_funcstuur->addItem(QString());
  for (int i = 0; i < lst_funcloc->count(); ++i) VernieuwFunctieRegel(false, i);
  for (int i = 0; i < lst_funcstuur->count(); ++i) VernieuwFunctieRegel(true, i);
  // Zero means no follow-up function; the highest number is the length of the locomotive's list,
  // the extra functions at its end included.
  spn_funcvlg->setRange(0, static_cast<int>(functies_.Lok.size()));
  // The rows have been replaced, so an index kept from before would point at a function the user
  // did not select.
  functieIndex_ = -1;
}

// Makes the text of one row from its function. With 16 normal functions, index 16 starts with "17:
// (E1)", as the extra ones are counted anew from E1. In a WDQ database the first three locomotive
// functions are B, L and R and index 3 becomes number 1. Cab car rows keep the plain number. The
// behaviour code is capped at 6 before it is used as index. An index outside the rows or the
// records is ignored.
void Tf_loko::VernieuwFunctieRegel(bool Stuur, int Index) {
  QListWidget* lijst = Stuur ? lst_funcstuur : lst_funcloc;
  const auto& recs = Stuur ? functies_.Stuur : functies_.Lok;
  if (Index < 0 || Index >= lijst->count() || Index >= static_cast<int>(recs.size())) return;
  const TFuncRec& f = recs[static_cast<size_t>(Index)];
  std::string n = std::to_string(Index + 1);
  if (!Stuur && u_varia::IsWdqDatabase) n = Index < 3 ? std::string(1, "BLR"[Index]) : std::to_string(Index - 2);
  if (!Stuur && Index >= functies_.MaxLok) n += ": (E" + std::to_string(Index + 1 - functies_.MaxLok) + ")";
  std::string tekst;
  if (!f.Bestaat())
    tekst = n + " - N.v.t.";
  else
    tekst = n + ": " + f.Omschrijving + " / " + u_lokfunctie::kGedragTeksten[std::min<int>(f.Gedrag, 6)];
  lijst->item(Index)->setText(platform::NaarQString(tekst));
}

// Replaces the functions by those in the text, which may be empty. LeesFuncties returns how many
// entries it did not recognise, and each of these gives one message. The selection is dropped
// afterwards, so ToonFunctie shows the fields of an empty function.
void Tf_loko::ToonFuncties(const std::string& Tekst) {
  const int onbekend = u_lokfunctie::LeesFuncties(Tekst, functies_);
  for (int i = 0; i < onbekend; ++i) platform::Bericht("ToonFuncties!", platform::BerichtSoort::Fout);
  for (int i = 0; i < lst_funcloc->count(); ++i) VernieuwFunctieRegel(false, i);
  for (int i = 0; i < lst_funcstuur->count(); ++i) VernieuwFunctieRegel(true, i);
  functieIndex_ = -1;
  ToonFunctie();
}

// With DINAMO a decoder of another format than "DD" stores no functions: the text is empty
// although the lists on the screen may still be filled. VerwerkRecord then also skips the check
// against the number of functions of the format.
std::string Tf_loko::GeefFunctieTekst() const {
  if (IsDinamo() && GekozenFormaat() != "DD") return {};
  return u_lokfunctie::SchrijfFuncties(functies_);
}

// The pointer refers to an element inside functies_. It is valid until MaakFunctieLijsten replaces
// the lists, so it should be fetched anew and not kept. Null means that no function is selected.
TFuncRec* Tf_loko::GekozenFunctie() {
  auto& lijst = functieStuur_ ? functies_.Stuur : functies_.Lok;
  if (functieIndex_ < 0 || functieIndex_ >= static_cast<int>(lijst.size())) return nullptr;
  return &lijst[static_cast<size_t>(functieIndex_)];
}

// The two lists act as one selection: functieStuur_ tells which list and functieIndex_ which row.
// The signal also comes with row -1 when a list loses its selection; that is ignored, or it would
// wipe the choice just made in the other list.
void Tf_loko::lst_funclocClick() {
  if (lst_funcloc->currentRow() < 0) return;
  functieStuur_ = false;
  functieIndex_ = lst_funcloc->currentRow();
  {
    QSignalBlocker stil(lst_funcstuur);
    lst_funcstuur->setCurrentRow(-1);
  }
  ToonFunctie();
}

// Mirror image of lst_funclocClick for the cab car; the other list is cleared with its signals
// blocked so that its handler does not run.
void Tf_loko::lst_funcstuurClick() {
  if (lst_funcstuur->currentRow() < 0) return;
  functieStuur_ = true;
  functieIndex_ = lst_funcstuur->currentRow();
  {
    QSignalBlocker stil(lst_funcloc);
    lst_funcloc->setCurrentRow(-1);
  }
  ToonFunctie();
}

// Shows the selected function, or an empty one when there is none. The former value of vullen_ is
// put back instead of false, because ToonGegevens gets here while it is itself still filling.
void Tf_loko::ToonFunctie() {
  const bool oud = vullen_;
  vullen_ = true;
  const TFuncRec leeg;
  const TFuncRec* f = GekozenFunctie();
  if (!f) f = &leeg;
  edt_funcoms->setText(platform::NaarQString(f->Omschrijving));
  chk_funcaansturen->setChecked(f->Aansturen);
  chk_funcgeluid->setChecked(f->Geluid);
  chk_funcmotor->setChecked(f->Motor);
  chk_funcrook->setChecked(f->Rook);
  chk_functoggle->setChecked(f->Toggle);
  chk_funcrangeeraan->setChecked(f->RangeerAan);
  chk_funcrangeeruit->setChecked(f->RangeerUit);
  cmb_functype->setCurrentIndex(std::min<int>(f->Gedrag, 6));
  spn_functijd->setValue(f->Tijdsduur);
  bool stuur = false;
  // The record keeps the follow-up as a key; this turns it into a line number and a mark for the
  // cab car's list. VervolgSleutel makes the reverse step when the fields are read.
  const int vlg = u_lokfunctie::VervolgNummer(functies_, f->Vervolg, stuur);
  spn_funcvlg->setValue(vlg);
  chk_funcstuur->setChecked(stuur);
  // Masking with 3 keeps the index between 0 and 3, whatever the stored byte holds.
  cmb_funcontkop->setCurrentIndex(f->Ontkoppel & 3);
  VulFunctieSoorten(f->Soort);
  // Comes last, since it judges the values filled in above. What it clears disappears from the
  // screen only: vullen_ is still set, so nothing is written back to the function.
  ZetFunctieVelden();
  vullen_ = oud;
}

void Tf_loko::VulFunctieSoorten(int32_t Gekozen) {
  // "N.v.t." first, then the function kinds of the table.
  QSignalBlocker stil(cmb_funcsoort);
  cmb_funcsoort->clear();
  cmb_funcsoort->addItem(platform::NaarQString("N.v.t."), -1);
  if (u_varfil::LijstLofu)
    for (int i = 0; i < u_varfil::LijstLofu->Count(); ++i)
      cmb_funcsoort->addItem(platform::NaarQString(u_varfil::LijstLofu->Strings(i)),
                             u_varfil::LijstLofu->Records(i)->id);
  // A kind that has been removed from the table is not found and shows as "N.v.t.", the first
  // item.
  const int plaats = cmb_funcsoort->findData(Gekozen);
  cmb_funcsoort->setCurrentIndex(plaats < 0 ? 0 : plaats);
}

// The present choice is passed along so that it survives the refill, and -1 stands for no choice.
// The refill blocks the signals, so opening the combo does not count as a change.
void Tf_loko::cmb_funcsoortDropDown() {
  VulFunctieSoorten(cmb_funcsoort->currentIndex() >= 0 ? cmb_funcsoort->currentData().toInt() : -1);
}

void Tf_loko::cmb_typeidDropDown() { VulTypes(); }

void Tf_loko::lst_funclocDblClick() {
  if (edt_funcoms->isEnabled()) edt_funcoms->setFocus();
}
void Tf_loko::lst_funcstuurDblClick() {
  if (edt_funcoms->isEnabled()) edt_funcoms->setFocus();
}

// Ctrl+D clears the description. True tells the event filter that the key has been used; in a
// disabled field, or for another key, false lets it pass on.
bool Tf_loko::edt_funcomsKeyDown(int Toets, Qt::KeyboardModifiers Toetsen) {
  if (Toets != Qt::Key_D || !(Toetsen & Qt::ControlModifier) || !edt_funcoms->isEnabled()) return false;
  but_funcclearClick();
  return true;
}

// Decides which function fields may be used, from what is on the screen, in order of dependence: a
// description allows driving the function, that allows a behaviour, the behaviour allows a time,
// and the time allows uncoupling and a follow-up. The steps must stay in this order because each
// looks at the result of the one before. Time, uncoupling, follow-up and kind are also emptied
// when they do not apply, so that chk_funcaansturenChange does not store leftovers.
void Tf_loko::ZetFunctieVelden() {
  namespace lf = u_lokfunctie;
  const int gedrag = std::max(0, cmb_functype->currentIndex());
  const bool bewerk = Bewerkt() && GekozenFunctie() != nullptr;
  const bool oms = !Trim(platform::NaarAnsi(edt_funcoms->text())).empty();
  edt_funcoms->setEnabled(bewerk);
  chk_funcaansturen->setEnabled(bewerk && oms);
  const bool aan = chk_funcaansturen->isEnabled();
  const bool wdqDinamo = u_varia::IsWdqDatabase && IsDinamo();
  const bool soorten = u_varia::Uitgebreid && u_varfil::LijstLofu && u_varfil::LijstLofu->Count() > 0;
  // Disabling also unticks. The term "|| !bewerk" in the calls below is there for browsing: aan is
  // then false, and without that term every flag of a function that is merely being looked at
  // would vanish from the screen.
  auto zet = [](QCheckBox* c, bool toegestaan) {
    c->setEnabled(toegestaan);
    if (!toegestaan) c->setChecked(false);
  };
  // A flag the behaviour does not allow is cleared.
  zet(chk_functoggle, lf::ToggleToegestaan(static_cast<uint8_t>(gedrag)) && (aan || !bewerk));
  zet(chk_funcgeluid, lf::GeluidToegestaan(static_cast<uint8_t>(gedrag)) && (aan || !bewerk));
  // Motor sound is a refinement of sound, so this must follow the line that may just have unticked
  // chk_funcgeluid.
  zet(chk_funcmotor, lf::GeluidToegestaan(static_cast<uint8_t>(gedrag)) && chk_funcgeluid->isChecked() && (aan || !bewerk));
  zet(chk_funcrook, lf::GeluidToegestaan(static_cast<uint8_t>(gedrag)) && (aan || !bewerk));
  zet(chk_funcrangeeraan, lf::RangeerToegestaan(static_cast<uint8_t>(gedrag)) && (aan || !bewerk));
  zet(chk_funcrangeeruit, lf::RangeerToegestaan(static_cast<uint8_t>(gedrag)) && !wdqDinamo && (aan || !bewerk));
  const bool soort = lf::SoortToegestaan(static_cast<uint8_t>(gedrag)) && soorten && aan;
  cmb_funcsoort->setEnabled(soort);
  if (!soort) cmb_funcsoort->setCurrentIndex(0);
  cmb_functype->setEnabled(aan);
  but_funcclear->setEnabled(aan);
  const bool vervolgGezet = spn_funcvlg->value() > 0;
  // Behaviours 1, 4 and 5 have a time of their own. Behaviour 6 has one only when a follow-up
  // function is set, since the time is then the delay before that function.
  const bool tijd = aan && (gedrag == 1 || gedrag == 4 || gedrag == 5 || (gedrag == 6 && vervolgGezet));
  spn_functijd->setEnabled(tijd);
  if (!tijd) spn_functijd->setValue(0);
  // Uncoupling needs behaviour 1 with a time above 0 and no toggle. The time is read after it may
  // have been reset to 0 above.
  const bool ontkoppel = aan && gedrag == 1 && spn_functijd->value() > 0 && !chk_functoggle->isChecked();
  cmb_funcontkop->setEnabled(ontkoppel);
  if (!ontkoppel) cmb_funcontkop->setCurrentIndex(0);
  // A follow-up is possible for behaviour 1 once a time is set, and for behaviour 6 without one.
  // Behaviour 6 cannot ask for the time first, as its time field opens only after a follow-up has
  // been chosen.
  const bool vervolg = aan && ((gedrag == 1 && spn_functijd->value() > 0) || gedrag == 6);
  spn_funcvlg->setEnabled(vervolg);
  if (!vervolg) spn_funcvlg->setValue(0);
  chk_funcstuur->setEnabled(vervolg && spn_funcvlg->value() > 0);
  const char* tijdTekst = "";
  switch (gedrag) {
    case 1: tijdTekst = "Bekrachtigingstijd"; break;
    case 4: tijdTekst = "Vertraging bij uitzetten"; break;
    case 5: tijdTekst = "Vertraging bij aanzetten"; break;
    case 6: tijdTekst = vervolgGezet ? "Vertraging vervolg functie" : ""; break;
    default: break;
  }
  lbl_functijd->setText(platform::NaarQString(tijdTekst));
  lbl_functijd->setVisible(gedrag == 1 || gedrag == 4 || gedrag == 5 || gedrag == 6);
}

// One handler for all fields of a function. It corrects the fields in relation to each other, then
// copies them to the selected function and renews its row. Nothing happens while code fills the
// fields, while browsing or without a selected function. The result stays in functies_ until
// VerwerkRecord stores it.
void Tf_loko::chk_funcaansturenChange() {
  if (vullen_) return;
  TFuncRec* f = GekozenFunctie();
  if (!f || !Bewerkt()) return;
  // The corrections below change controls that are connected to this same handler; the flag stops
  // it from calling itself.
  vullen_ = true;
  // The sender is the control that was changed, which decides which of the two shunting boxes
  // gives way: the one ticked last stays.
  QObject* bron = sender();
  // On and off while shunting exclude each other.
  if (bron == chk_funcrangeeraan && chk_funcrangeeraan->isChecked()) chk_funcrangeeruit->setChecked(false);
  if (bron == chk_funcrangeeruit && chk_funcrangeeruit->isChecked()) chk_funcrangeeraan->setChecked(false);
  const std::string oms = platform::NaarAnsi(edt_funcoms->text());
  // The function still holds the former text here, so comparing it with the field tells whether a
  // description has just appeared or gone. The first letter typed switches driving on; removing
  // the last one unticks the flags. This must stay before Omschrijving is overwritten.
  const bool hadOms = f->Bestaat();
  const bool heeftOms = !Trim(oms).empty();
  if (!hadOms && heeftOms) chk_funcaansturen->setChecked(true);
  if (hadOms && !heeftOms)
    for (QCheckBox* c : {chk_funcaansturen, chk_funcgeluid, chk_funcmotor, chk_funcrook, chk_functoggle,
                         chk_funcrangeeraan, chk_funcrangeeruit})
      c->setChecked(false);
  // Has to come before the fields are read, because it empties those that the behaviour does not
  // allow.
  ZetFunctieVelden();
  f->Omschrijving = oms;
  f->Aansturen = chk_funcaansturen->isChecked();
  f->Geluid = chk_funcgeluid->isChecked();
  f->Motor = chk_funcmotor->isChecked();
  f->Rook = chk_funcrook->isChecked();
  f->Toggle = chk_functoggle->isChecked();
  f->RangeerAan = chk_funcrangeeraan->isChecked();
  f->RangeerUit = chk_funcrangeeruit->isChecked();
  f->Gedrag = static_cast<uint8_t>(std::max(0, cmb_functype->currentIndex()));
  f->Tijdsduur = static_cast<uint8_t>(spn_functijd->value());
  f->Ontkoppel = static_cast<uint8_t>(std::max(0, cmb_funcontkop->currentIndex()));
  // The kind is -1 for "N.v.t." at position 0 and for a function without a description.
  f->Soort = heeftOms && cmb_funcsoort->currentIndex() > 0 ? cmb_funcsoort->currentData().toInt() : -1;
  // A field that is disabled gives key 0, no follow-up.
  f->Vervolg = spn_funcvlg->isEnabled()
                   ? u_lokfunctie::VervolgSleutel(functies_, spn_funcvlg->value(), chk_funcstuur->isChecked())
                   : 0;
  VernieuwFunctieRegel(functieStuur_, functieIndex_);
  vullen_ = false;
}

void Tf_loko::but_funcclearClick() {
  edt_funcoms->clear();
  // Clearing a field that is already empty sends no signal. The direct call makes the function
  // follow in that case too.
  chk_funcaansturenChange();
}

// ---- Options of the page "Stamgegevens" ----

void Tf_loko::rbtSnelheidVanClick() {
  if (vullen_) return;
  ZetInvoerVelden();
  VulSnelheidLijst();
}
void Tf_loko::chk_extra4funcClick() {
  if (vullen_) return;
  // Proposes the address after the locomotive's own, so 24 gives 25, and only when none has been
  // entered.
  if (chk_extra4func->isChecked() && spn_decnrextra->value() == 0) spn_decnrextra->setValue(spn_decoder->value() + 1);
  ZetInvoerVelden();
}
void Tf_loko::chk_lichtaansturenClick() {
  if (!vullen_) ZetInvoerVelden();
}
void Tf_loko::chk_richtdraaiClick() {
  if (!vullen_) ZetInvoerVelden();
}
void Tf_loko::cmb_stapChange() {
  if (vullen_) return;
  ZetStapBereik();
  ZetInvoerVelden();
  VulSnelheidLijst();
}

// Works in two parts. First each optional field gets its mark, 1 for applicable and 2 for not, and
// the base class is called to use the marks. Then, only when a record is being edited, the values
// of options that do not apply are cleared. While browsing the controls go on showing what the
// record holds.
void Tf_loko::ZetInvoerVelden() {
  const uint8_t s = u_varia::DigitaalSysteem;
  const bool bewerk = Status != kStatusBladeren;
  cmb_stap->setProperty("Tag", cmb_stap->count() > 0 ? 1 : 2);
  chk_vlengte->setProperty("Tag", u_varia::Uitgebreid ? 1 : 2);
  edt_decinst->setProperty("Tag", IsSelectrix() ? 1 : 2);
  rbt_sneltreintype->setProperty("Tag", u_varia::BlokSysteem ? 2 : 1);
  spn_maxsnelvo->setProperty("Tag", rbt_sneltreintype->isChecked() ? 1 : 2);
  spn_maxsnelac->setProperty("Tag", rbt_sneltreintype->isChecked() ? 1 : 2);
  chk_andersom->setProperty("Tag", chk_richtdraai->isChecked() ? 1 : 2);
  // Massoth has no extra address for four functions, and with DINAMO only the format "DD" has.
  const bool extraMag = s != sys::kMassoth && (!IsDinamo() || GekozenFormaat() == "DD");
  chk_extra4func->setProperty("Tag", extraMag ? 1 : 2);
  spn_decnrextra->setProperty("Tag", chk_extra4func->isChecked() && extraMag ? 1 : 2);
  const bool telexSysteem = s == sys::kMarklin || s == sys::kIntellibox || s == sys::kEditsPro || s == sys::kEcos ||
                            s == sys::kMarklinCs || s == sys::kSrcp || s == sys::kLoconet;
  // Telex takes over F0, so it can be chosen only while the light is not driven.
  const bool telex = telexSysteem && !chk_lichtaansturen->isChecked();
  chk_telex->setProperty("Tag", telex ? 1 : 2);
  // HCCM drives no light.
  chk_lichtaansturen->setProperty("Tag", u_varia::BlokSysteem && !IsDinamo() ? 2 : 1);
  const bool ecos = s == sys::kEcos || s == sys::kMarklinCs;
  but_ecosid->setVisible(ecos);
  // The object of the station has to be linked by hand for MFX decoders alone; for other formats
  // the button is visible but marked as not applicable.
  but_ecosid->setProperty("Tag", ecos && GekozenFormaat() == "MFX" ? 1 : 2);
  Tf_childini::ZetInvoerVelden();
  if (!bewerk) return;
  // Clearing the options below sends signals from spin boxes and combos; with the flag up they do
  // not run the handlers. The former value is restored because a caller may be filling as well.
  const bool oud = vullen_;
  vullen_ = true;
  if (!chk_richtdraai->isChecked()) chk_andersom->setChecked(false);
  if (!extraMag) chk_extra4func->setChecked(false);
  if (chk_extra4func->isChecked()) {
    spn_decnrextra->setMinimum(1);
    if (spn_decnrextra->value() == 0) spn_decnrextra->setValue(spn_decoder->value() + 1);
  } else {
    spn_decnrextra->setMinimum(0);
    spn_decnrextra->setValue(0);
  }
  if (!telex) chk_telex->setChecked(false);
  but_delimage->setEnabled(!plaatje_.empty());
  vullen_ = oud;
  ZetFunctieVelden();
}

// Follows each change between browsing and editing. A running measurement stops when the edit
// ends, the info text can be typed only during an edit, and the picture can be removed only when
// there is one.
void Tf_loko::ZetFocus() {
  Tf_childini::ZetFocus();
  if (!Bewerkt()) StopMeting();
  // Every change of state ends a test drive; leaving the edit also the
  // DINAMO test track.
  ResetTest(!Bewerkt());
  if (Bewerkt()) {
    // The info text as it was at the start of the edit. VerwerkRecord compares with it to decide
    // whether the server must receive the info too.
    infoBijBegin_ = InfoRegels();
    typeBijBegin_ = cmb_typeid->currentData().isValid() ? cmb_typeid->currentData().toInt() : 0;
  }
  mem_info->setReadOnly(!Bewerkt());
  VulSnelheidLijst();
  but_delimage->setEnabled(Bewerkt() && !plaatje_.empty());
  ZetFunctieVelden();
  // lijstVerouderd_ tells that a refresh of the list is still due. It waits until the user is
  // browsing again, so that the rows do not change under an edit.
  if (Status == kStatusBladeren && lijstVerouderd_) VernieuwLijst();
}

// A row carries the address of its record as a number. The answer is whether the locomotive is
// active; a row without a record counts as right. The address is followed here, so a row must
// disappear together with its record, which VerwijderRegel takes care of.
bool Tf_loko::IsRecordJuist(int Index) {
  QListWidgetItem* regel = lst_records->item(Index);
  auto* r = regel ? reinterpret_cast<TFileLoko*>(regel->data(Qt::UserRole).value<quintptr>()) : nullptr;
  return !r || r->actief;
}

// ---- Records ----

void* Tf_loko::InsertRecord(uint8_t Soort) {
  // A locomotive cannot be stored without a train type, so a new one is refused at once when the
  // table is empty.
  if (!u_varfil::LijstType || u_varfil::LijstType->Count() == 0) {
    platform::Bericht("Eerst treintypes vastleggen!", platform::BerichtSoort::Fout);
    return nullptr;
  }
  const TFileLoko* bron = Soort == kStatusKopie ? Huidig() : nullptr;
  // nieuw_ owns the record until VerwerkRecord moves it into the list of locomotives; the caller
  // gets a bare pointer to it. The id of the original is kept apart, so that ToonGegevens can
  // fetch the extended functions, which lie outside the record.
  nieuw_.reset(u_varfil::LeesLoko("\x1b\x1b", bron));
  kopieVan_ = bron ? bron->id : 0;
  if (!nieuw_) return nullptr;
  TFileLoko& r = *nieuw_;
  if (bron) {
    // What must stay unique or belongs to the running of the original.
    r.ecosid = 0;
    r.EcosIdExtra = 0;
    r.Dienstregeling.clear();
    r.TreinRouteVst.clear();
    r.Voorrang = 0;
    r.TreinLengte = 999;
    r.Kilometers = 0;
    return nieuw_.get();
  }
  // From here on it is about an empty record. A copy has returned above and keeps the steps,
  // format and functions of its original.
  const uint8_t s = u_varia::DigitaalSysteem;
  if (s == sys::kIntellibox || s == sys::kEditsPro || s == sys::kEcos || s == sys::kSrcp) r.StapMode = 255;
  if (u_varia::IsWdqDatabase) {
    r.stapid = "DD";
    u_lokfunctie::TFunctieLijsten wdq = u_lokfunctie::MaakLijsten(MaxLok(), MaxLok());
    const std::pair<const char*, uint8_t> drie[] = {{"Remlicht", 3}, {"Knipper links", 0}, {"Knipper rechts", 0}};
    // The list can be shorter than three when the command station allows fewer functions, hence
    // the second bound.
    for (size_t i = 0; i < 3 && i < wdq.Lok.size(); ++i) {
      wdq.Lok[i].Omschrijving = drie[i].first;
      wdq.Lok[i].Gedrag = drie[i].second;
      wdq.Lok[i].Aansturen = true;
    }
    r.func = u_lokfunctie::SchrijfFuncties(wdq);
  }
  // The steps follow the step count of the record's format (the system's
  // own count when it has none).
  StandaardStappen(FormaatStappen(r.stapid), r.minsnlhdvo, r.gemsnlhdvo, r.maxsnlhdvo);
  // Equal steps in both directions make ToonGegevens leave "Achteruit" unticked.
  r.minsnlhdac = r.minsnlhdvo;
  r.gemsnlhdac = r.gemsnlhdvo;
  r.maxsnlhdac = r.maxsnlhdvo;
  if (u_varia::BlokSysteem) r.lichtaansturen = false;
  return nieuw_.get();
}

// Id 0 empties the field. The lines are joined without a newline at the end, so InfoRegels gets
// the same lines back when it splits the text.
void Tf_loko::ToonInfo(int32_t Id) {
  std::vector<std::string> regels;
  if (Id > 0) U_basis::LeesLokInfo(Id, &regels);
  std::string tekst;
  for (size_t i = 0; i < regels.size(); ++i) tekst += (i ? "\n" : "") + regels[i];
  mem_info->setPlainText(platform::NaarQString(tekst));
}

// An empty field gives no lines at all, instead of the single empty line that splitting could
// yield. A carriage return left at the end of a line is taken off.
std::vector<std::string> Tf_loko::InfoRegels() const {
  std::vector<std::string> regels;
  const std::string tekst = platform::NaarAnsi(mem_info->toPlainText());
  if (tekst.empty()) return regels;
  for (std::string r : platform::Splits(tekst, '\n')) {
    if (!r.empty() && r.back() == '\r') r.pop_back();
    regels.push_back(r);
  }
  return regels;
}

void Tf_loko::ToonPlaatje() {
  // The file is found as the overview finds it; without one the stand-in
  // of the driving window shows.
  QPixmap beeld;
  const std::string pad = U_basis::ZoekPlaatjeBestand(plaatje_);
  if (!pad.empty()) beeld.load(QFile::decodeName(QByteArray::fromStdString(pad)));
  ima_picture->setPixmap(beeld.isNull() ? u_f_lory::Tf_lory::Plaatje("tehuur") : beeld);
}

// Fills all pages from the current record, or with the defaults below when there is none. The
// format is selected first, because ZetStapBereik sets the range of the step fields by it and a
// spin box cuts off a value outside its range. A format that is unknown to the station leaves the
// combo without a selection.
void Tf_loko::ToonGegevens() {
  vullen_ = true;
  const TFileLoko leeg = [] {
    TFileLoko l;
    l.decodernr = 1;
    l.maxsnelvo = l.maxsnelac = 999;
    l.masoptrek = 15;
    l.masstop = 10;
    l.minsnlhdvo = l.minsnlhdac = 3;
    l.gemsnlhdvo = l.gemsnlhdac = 5;
    l.maxsnlhdvo = l.maxsnlhdac = 7;
    return l;
  }();
  const TFileLoko* r = Huidig();
  const TFileLoko& d = r ? *r : leeg;
  {
    QSignalBlocker stil(cmb_stap);
    const int plaats = cmb_stap->findData(QString::fromStdString(d.stapid));
    cmb_stap->setCurrentIndex(plaats);
  }
  ZetStapBereik();
  edi_naam->setText(platform::NaarQString(d.naam));
  edi_kortoms->setText(platform::NaarQString(d.kortoms));
  rbt_sneltreintype->setChecked(d.ijksnelheid);
  rbt_snelloco->setChecked(!d.ijksnelheid);
  spn_decoder->setValue(d.decodernr);
  edt_decinst->setText(QString::fromStdString(d.decinst));
  // Lengths are stored in tenths of a centimetre: 125 shows as 12.5.
  spn_loclengte->setValue(d.loclengte / 10.0);
  spn_lengteopschijf->setValue(d.lengteopschijf / 10.0);
  spn_maxsnelvo->setValue(d.maxsnelvo);
  spn_maxsnelac->setValue(std::min<int>(d.maxsnelac, 999));
  spn_startsnlhd->setValue(d.startsnlhd);
  // The delay is stored in thousandths: 1500 shows as 1.5.
  spn_vertragingdec->setValue(d.vertragingdec / 1000.0);
  chk_treinstel->setChecked(d.treinstel);
  chk_elektrisch->setChecked(d.elektrisch);
  chk_actief->setChecked(r ? d.actief : false);
  chk_lichtaansturen->setChecked(d.lichtaansturen);
  chk_telex->setChecked(d.telex);
  chk_leerremmen->setChecked(d.leerremmen);
  chk_richtdraai->setChecked(d.richtdraai);
  chk_andersom->setChecked(d.andersom);
  chk_vlengte->setChecked(d.vlengte);
  chk_extra4func->setChecked(d.decnrextra);
  // An earlier edit may have left the minimum at 1. Without this reset the value 0 of a locomotive
  // without an extra address would show as 1.
  spn_decnrextra->setMinimum(0);
  spn_decnrextra->setValue(d.decnrextra ? d.DecoderNrExtra : 0);
  spn_masoptrek->setValue(d.masoptrek);
  spn_masstop->setValue(d.masstop);
  // Reverse steps of 255 follow the forward ones.
  auto ac = [](uint8_t ac, uint8_t vo) { return ac == 255 ? vo : ac; };
  spn_minsnlhdvo->setValue(d.minsnlhdvo);
  spn_gemsnlhdvo->setValue(d.gemsnlhdvo);
  spn_maxsnlhdvo->setValue(d.maxsnlhdvo);
  spn_minsnlhdac->setValue(ac(d.minsnlhdac, d.minsnlhdvo));
  spn_gemsnlhdac->setValue(ac(d.gemsnlhdac, d.gemsnlhdvo));
  spn_maxsnlhdac->setValue(ac(d.maxsnlhdac, d.maxsnlhdvo));
  // The box is ticked when at least one reverse step differs from its forward step: 3, 5, 7
  // against 3, 5, 7 leaves it off, 3, 5, 8 against 3, 5, 7 ticks it. VerwerkRecord copies the
  // forward steps when it is off.
  chk_achteruit->setChecked(spn_minsnlhdac->value() != d.minsnlhdvo || spn_gemsnlhdac->value() != d.gemsnlhdvo ||
                            spn_maxsnlhdac->value() != d.maxsnlhdvo);
  for (QSpinBox* s : {spn_minsnlhdac, spn_gemsnlhdac, spn_maxsnlhdac}) s->setReadOnly(!chk_achteruit->isChecked());
  cmb_typeid->setCurrentIndex(r ? cmb_typeid->findData(d.TypeID) : -1);
  // A working copy: the button for linking changes it, and the record follows only when it is
  // stored.
  ecosId_ = u_varia::DigitaalSysteem == sys::kEcos || u_varia::DigitaalSysteem == sys::kMarklinCs ? d.ecosid : 0;
  snelheden_.fill(0);
  // At most 31 speeds are kept, and a maximum of 0 counts as 31. The places above the maximum stay
  // 0 from the fill.
  for (int i = 0; i < std::min(u_varia::MaxSnelheidsStap > 0 ? u_varia::MaxSnelheidsStap : 31, 31); ++i)
    snelheden_[static_cast<size_t>(i)] = d.snelheid[static_cast<size_t>(i)];
  VulSnelheidLijst();
  plaatje_ = r ? d.picture : std::string();
  ToonPlaatje();
  ToonFuncties(r ? d.func : std::string());
  // For a copy the info of the original is shown, under the number in KopieVanNummer. Storing then
  // writes the text on the screen under the id of the new record.
  ToonInfo(r ? (KopieVanNummer >= 0 ? KopieVanNummer : d.id) : 0);
  {
    // The extended functions of the record, or of the one being copied.
    const int32_t bron = r ? (KopieVanNummer >= 0 ? KopieVanNummer : (nieuw_.get() == r ? kopieVan_ : d.id)) : 0;
    u_varfil::TLokfLijst lijst;
    if (bron > 0) u_varfil::LeesLokf(bron, &lijst);
    VulBlokFuncties(lijst);
    BouwFunctieGrid();
  }
  vullen_ = false;
  if (Status != kStatusBladeren) ZetInvoerVelden();
}

// ---- The picture ----

void Tf_loko::but_zkimageClick() {
  std::string map = u_varia::PlaatjesDir;
  if (map.empty() && u_varia::IniFile) map = u_varia::IniFile->ReadString("Instellingen", "bitmapdir", "");
  std::string gekozen;
  // When KiesPlaatje is set it takes the place of the file dialog and gets the folder to start in.
  if (KiesPlaatje) {
    gekozen = KiesPlaatje(map);
  } else {
    gekozen = platform::NaarAnsi(QFileDialog::getOpenFileName(
        this, platform::NaarQString("Open een plaatje"), platform::DialoogStart(QString::fromStdString(map)),
        "All (*.bmp *.jpg *.jpeg);;Bitmaps (*.bmp);;jpg/jpeg image file (*.jpg *.jpeg)"));
  }
  // The dialog runs an event loop, so the edit may have ended while it was open. An empty name
  // means that the user cancelled.
  if (gekozen.empty() || !Bewerkt()) return;
  const QFileInfo bron(QString::fromStdString(gekozen));
  // plaatje_ has two forms. Without a picture folder it is the full path, and the folder is
  // remembered in the ini file as the next starting point. With a picture folder it is the bare
  // file name, looked up in that folder later.
  if (u_varia::PlaatjesDir.empty()) {
    plaatje_ = gekozen;
    if (u_varia::IniFile)
      u_varia::IniFile->WriteString("Instellingen", "bitmapdir", bron.absolutePath().toStdString());
  } else {
    // The picture goes into the picture folder, which is made when missing;
    // when it cannot be put there the former picture stays.
    const QString doelMap = QString::fromStdString(U_basis::GeefPlaatjesPad(""));
    const QString doel = QDir(doelMap).filePath(bron.fileName());
    bool gelukt = QDir().mkpath(doelMap);
    // QFile::copy does not overwrite, so an existing target is removed first. When the user picks
    // a picture that is already in the folder, source and target are one file and the removal
    // would destroy it; comparing the canonical paths avoids that. A target that does not exist
    // has an empty canonical path and is thus copied.
    if (gelukt && QFileInfo(doel).canonicalFilePath() != bron.canonicalFilePath()) {
      if (QFile::exists(doel)) QFile::remove(doel);
      gelukt = QFile::copy(bron.absoluteFilePath(), doel);
    }
    if (!gelukt) {
      platform::Bericht("Het plaatje kon niet worden gekopieerd naar " + platform::NaarAnsi(doelMap) +
                            ". Het vorige plaatje blijft behouden.",
                        platform::BerichtSoort::Fout);
      return;
    }
    plaatje_ = platform::NaarAnsi(bron.fileName());
  }
  ToonPlaatje();
  but_delimage->setEnabled(true);
}

void Tf_loko::but_ecosidClick() {
  if (!Bewerkt()) return;
  u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi;
  const bool verbonden = DigitaleCentrale() && DigitaleCentrale()->IsVerbonden();
  // In test mode the dialog opens without a connection, provided that the command station is
  // switched on in the menu.
  const bool test = u_varia::TestModus && mdi && mdi->ma_centrale && mdi->ma_centrale->isChecked();
  if (!verbonden && !test) {
    platform::Bericht("Er is geen verbinding met de centrale eenheid. De koppeling kan niet worden gecontroleerd!",
                      platform::BerichtSoort::Fout);
    return;
  }
  // The dialog waits and runs an event loop: the record may go meanwhile.
  const QPointer<Tf_loko> zelf(this);
  const void* record = HuidigRecord;
  const int status = Status;
  // The dialog lives on the stack and has no parent. As a child it would be deleted by a window
  // that closes while it runs, and then once more at the end of this method.
  u_f_loke::Tf_loke dialoog;
  dialoog.HelpContext = HelpContext;
  if (HaalEcosLocs) dialoog.HaalLocs = HaalEcosLocs;
  dialoog.ZetNaam(platform::NaarAnsi(edi_naam->text()));
  dialoog.ZetKenmerk(platform::NaarAnsi(edi_kortoms->text()));
  dialoog.ZetEcosId(ecosId_);
  dialoog.ZetAdres(spn_decoder->value());
  bool oke = false;
  // When ToonEcosKoppeling is set it handles the dialog and gives the answer; FormShow is then not
  // called here.
  if (ToonEcosKoppeling) {
    oke = ToonEcosKoppeling(dialoog);
  } else {
    dialoog.FormShow();
    oke = dialoog.exec() == QDialog::Accepted;
  }
  // The window itself is tested first, because Status and HuidigRecord may be read only while it
  // exists. Another record or another state means that the answer belongs to an edit that is over.
  if (!zelf || Status != status || HuidigRecord != record || !oke) return;
  // The values go to the controls and the working copy of the id; the record changes when the user
  // stores it.
  spn_decoder->setValue(dialoog.Adres());
  edi_kortoms->setText(platform::NaarQString(dialoog.Kenmerk()));
  ecosId_ = dialoog.EcosId();
}

// Removes the reference only: the picture file stays on disk, and the record keeps its picture
// until it is stored.
void Tf_loko::but_delimageClick() {
  plaatje_.clear();
  ToonPlaatje();
  but_delimage->setEnabled(false);
}

// ---- Storing ----

std::string Tf_loko::AdresGebruiker(uint16_t Adres, int32_t EigenId) const {
  // Returns a description of who uses the address, or an empty text when it is free. A locomotive
  // with address 24 and extra address 25 claims both.
  if (u_varfil::LijstLoko)
    for (int i = 0; i < u_varfil::LijstLoko->Count(); ++i) {
      const TFileLoko& l = *u_varfil::LijstLoko->Records(i);
      // The locomotive being stored does not stand in its own way. Inactive ones may share an
      // address, except in network mode, where the decoder number is the key by which a record is
      // found.
      if (l.id == EigenId || (!u_varia::NetwerkModus && !l.actief)) continue;
      if (l.decodernr == Adres || (l.decnrextra && l.DecoderNrExtra == Adres))
        return "actieve locomotief '" + l.naam + "'";
    }
  // Cab cars take part only when the setting demands addresses that are unique over both tables.
  if (u_varia::AdresUniek && u_varfil::LijstStuu)
    for (int i = 0; i < u_varfil::LijstStuu->Count(); ++i) {
      const u_varfil::TFileStuu& s = *u_varfil::LijstStuu->Records(i);
      if (s.adres == Adres) return "stuurstandrijtuig '" + s.omschrijving + "'";
    }
  return {};
}

// Stores the edited locomotive in fixed stages: ask the station, check all fields, copy them to
// the record, write the extended functions, write the record, and then inform the others. A check
// that fails shows its message and returns before the record is touched, so the edit stays open;
// the base class method that completes the store is reached only after the record has been
// written.
void Tf_loko::VerwerkRecord() {
  // A second store while the first waits for the station does nothing.
  if (opslaanBezig_) return;
  // The guard resets the flag at each of the many returns below.
  const QScopedValueRollback<bool> bezig(opslaanBezig_, true);
  const bool nieuw = Status == kStatusNieuw;
  TFileLoko* r = nieuw ? nieuw_.get() : Huidig();
  if (!r) return;
  // The id is taken now, since it is needed for the address checks and for the side files.
  const int32_t id = r->id;
  const uint8_t s = u_varia::DigitaalSysteem;
  const int decoder = spn_decoder->value();
  if (!MagWijzigenNetwerk(nieuw ? "" : std::to_string(r->decodernr), std::to_string(decoder),
                          Trim(platform::NaarAnsi(lbl_decoder->text()))))
    return;
  const std::string naam = platform::NaarAnsi(edi_naam->text());
  if (Trim(naam).empty()) return ToonFout("Ingave naam verplicht!", edi_naam);
  const std::string kort = platform::NaarAnsi(edi_kortoms->text());
  if (Trim(kort).empty()) return ToonFout("Ingave kenmerk verplicht!", edi_kortoms);
  if (cmb_typeid->currentIndex() < 0) return ToonFout("Selectie treintype verplicht!", cmb_typeid);
  if (Meting.Rijdt()) {
    platform::Bericht("Bezig met snelheidsmeting!", platform::BerichtSoort::Fout);
    return;
  }
  // The station's own view of the addresses and the step count; the record
  // may go while it is asked.
  if (!ControleerSlots(r, decoder, chk_extra4func->isChecked(), spn_decnrextra->value())) return;
  if (!ControleerStappen(r, decoder, true)) return;
  // Read only now, because ControleerSlots may have selected the format that matches the decoder's
  // own setting.
  const std::string formaat = GekozenFormaat();
  // A choice is demanded only when the station offers formats; otherwise the empty code is stored.
  if (cmb_stap->count() > 0 && formaat.empty())
    return ToonFout(Trim(platform::NaarAnsi(lbl_stap->text())) + " bevat ongeldige waarde!", cmb_stap);
  if (IsDinamo() && !rbt_sneltreintype->isEnabled() && !rbt_snelloco->isChecked())
    return ToonFout("De optie \"Rijden met decoderstappen\" moet geactiveerd zijn!", rbt_snelloco);
  const bool actief = chk_actief->isChecked();
  // In network mode the address of an inactive locomotive is checked as well.
  const bool adresControle = actief || u_varia::NetwerkModus;
  if (adresControle) {
    const std::string gebruiker = AdresGebruiker(static_cast<uint16_t>(decoder), id);
    if (!gebruiker.empty()) {
      if (u_varia::NetwerkModus)
        return ToonFout("In de netwerkversie moet het ingevulde adres uniek zijn. Dit adres is reeds bij een " +
                            gebruiker + " in gebruik!",
                        spn_decoder);
      return ToonFout("Het ingevulde adres is reeds bij " + gebruiker + " in gebruik!", spn_decoder);
    }
  }
  const int stappen = formaat.empty() ? 0 : FormaatStappen(formaat);
  // With Lenz, addresses from 100 on need a format of 28 steps or more: address 120 with 14 steps
  // is refused, address 99 with 14 steps is not.
  if (s == sys::kLenz && decoder >= 100 && !formaat.empty() && stappen < 28)
    return ToonFout("Bij adres >= 100 moet het aantal stappen minimaal 28 zijn!", cmb_stap);
  const bool extra = chk_extra4func->isChecked();
  if (extra && spn_decnrextra->value() == decoder)
    return ToonFout("Het adres voor de extra 4 functies mag niet gelijk zijn aan het decodernummer!", spn_decnrextra);
  if (rbt_snelloco->isChecked()) {
    // Without a format, or with one that reports 0 steps, the system's own step count is the upper
    // limit.
    const int S = stappen > 0 ? stappen : FormaatStappen("");
    const int start = spn_startsnlhd->value();
    if (start < 1 || start > S) return ToonFout("Waarde van startsnelheid is ongeldig!", spn_startsnlhd);
    struct Niveau {
      const char* naam;
      QSpinBox* vo;
      QSpinBox* ac;
    };
    const Niveau niveaus[] = {{"minimum", spn_minsnlhdvo, spn_minsnlhdac},
                              {"gemiddelde", spn_gemsnlhdvo, spn_gemsnlhdac},
                              {"maximum", spn_maxsnlhdvo, spn_maxsnlhdac}};
    // The lower limit climbs along, so that start <= minimum <= average <= maximum <= S holds per
    // direction. With S = 28 and start 2 the steps 7, 14, 21 pass; 7, 5, 21 stops at the average,
    // because 5 is below 7. Equal values are allowed. Without "Achteruit" the forward value stands
    // in for the reverse one.
    int ondergrensVo = start, ondergrensAc = start;
    for (const Niveau& n : niveaus) {
      if (n.vo->value() < ondergrensVo || n.vo->value() > S)
        return ToonFout(std::string("Waarde van ") + n.naam + " snelheid (vooruit) is ongeldig!", n.vo);
      const int ac = chk_achteruit->isChecked() ? n.ac->value() : n.vo->value();
      if (ac < ondergrensAc || ac > S)
        return ToonFout(std::string("Waarde van ") + n.naam + " snelheid (achteruit) is ongeldig!", n.ac);
      ondergrensVo = n.vo->value();
      ondergrensAc = ac;
    }
  }
  // The calibrated speeds must leave room for the missing ones.
  if (rbt_sneltreintype->isChecked()) {
    // The result is the number of the first wrong line counted from 1, so row fout - 1 is
    // selected. The list is renewed first, so that the row shows the speed that was judged.
    const int fout = ControleerSnelheden(snelheden_, SnelheidStappen());
    if (fout > 0) {
      VulSnelheidLijst();
      PageControl1->setCurrentWidget(tab_snelheid);
      lst_snelheden->setCurrentRow(fout - 1);
      platform::Bericht("De snelheden zijn niet opvolgend gedefinieerd of er is onvoldoende ruimte om de ontbrekende "
                        "snelheden tussen te kunnen voegen!\nHet gegeven op regel " +
                            std::to_string(fout) + " is onjuist!",
                        platform::BerichtSoort::Fout);
      spn_snelkmpu->setFocus();
      return;
    }
  }
  // The functions.
  const std::string lus = u_lokfunctie::ControleerVervolg(functies_);
  if (!lus.empty()) {
    PageControl1->setCurrentWidget(tab_functies);
    platform::Bericht(lus, platform::BerichtSoort::Fout);
    return;
  }
  const std::string functieTekst = GeefFunctieTekst();
  if (!functieTekst.empty() && !formaat.empty()) {
    const int F = FormaatFuncties(formaat);
    // The result is the index of the first function the format has no room for, or negative when
    // all fit. It is at the same time the row in the list.
    const int boven = u_lokfunctie::EersteBovenFormaat(functies_, F);
    if (boven >= 0) {
      lst_funcloc->setCurrentRow(boven);
      return ToonFout(u_lokfunctie::BovenFormaatMelding(F), lst_funcloc);
    }
  }
  // Motor sound and the decoder's delay belong together: a function with motor sound requires a
  // delay above 0, and without such a function the delay must be 0.
  const bool motor = u_lokfunctie::HeeftMotorgeluid(functies_);
  if (motor && spn_vertragingdec->value() == 0)
    return ToonFout(
        "Er is minimaal \xe9\xe9n functie gedefinieerd als motorgeluid. De \"vertragingstijd decoder\" moet nu ook "
        "worden opgegeven!",
        spn_vertragingdec);
  if (!motor && spn_vertragingdec->value() != 0)
    return ToonFout(
        "Er is geen enkele functie gedefinieerd als motorgeluid. De \"vertragingstijd decoder\" moet in dit geval 0 "
        "zijn.!",
        spn_vertragingdec);
  if ((s == sys::kEcos || s == sys::kMarklinCs) && extra && formaat == "MFX")
    return ToonFout("Bij een MFX decoder mag niet gebruik gemaakt worden van de \"4 extra functies\"!", chk_extra4func);
  if (!IsDinamo() || formaat == "DD") {
    bool extraBeschreven = false;
    // The functions from index MaxLok on are the extra ones, E1 and further. A description there
    // without the option is refused, and so is the option without any description.
    for (int i = functies_.MaxLok; i < static_cast<int>(functies_.Lok.size()); ++i)
      if (functies_.Lok[static_cast<size_t>(i)].Bestaat()) {
        extraBeschreven = true;
        if (!extra) {
          lst_funcloc->setCurrentRow(i);
          return ToonFout(
              "Er is niet voor gekozen om vier extra locomotief functies aan te sturen. De extra functies \"E1\" t/m "
              "\"E4\" zijn niet beschikbaar.",
              lst_funcloc);
        }
      }
    if (extra && !extraBeschreven)
      return ToonFout(
          "Geen van de vier extra locomotief functies is ingevuld. De optie \"+ 4 extra functies\" mag niet "
          "geselecteerd zijn!",
          chk_extra4func);
  }
  if (extra) {
    const std::string gebruiker = AdresGebruiker(static_cast<uint16_t>(spn_decnrextra->value()), id);
    if (adresControle && !gebruiker.empty())
      return ToonFout("Het ingevulde adres is al bij " + gebruiker + " in gebruik!", spn_decnrextra);
  }
  const std::string inst = edt_decinst->text().toStdString();
  if (!inst.empty()) {
    if (inst.size() < 3) return ToonFout("Vul of niets in of vul alle 3 de waarde in voor dit veld!", edt_decinst);
    const char* meldingen[] = {"De eerste waarde (maximum snelheid) moet liggen in de range van 1 t/m 7!",
                               "De tweede waarde (massasimulatie) moet liggen in de range van 1 t/m 6!",
                               "De derde waarde (impulsbreedte) moet liggen in de range van 1 t/m 4!"};
    // Each position has its own highest digit, and 1 is the lowest for all three. "734" passes;
    // "774" fails on the second digit, as 7 is above 6. Comparing characters works because digits
    // follow each other in the character set.
    const char grens[] = {'7', '6', '4'};
    for (int i = 0; i < 3; ++i)
      if (inst[static_cast<size_t>(i)] < '1' || inst[static_cast<size_t>(i)] > grens[i])
        return ToonFout(meldingen[i], edt_decinst);
  }
  {
    // An active MFX locomotive must match its object in the station.
    const ToviComm::TToviCom* com = DigitaleCentrale();
    const bool comm = u_f_mdi::f_mdi && u_f_mdi::f_mdi->ma_centrale && u_f_mdi::f_mdi->ma_centrale->isChecked();
    if ((s == sys::kEcos || s == sys::kMarklinCs) && actief && comm && formaat == "MFX" && com && com->IsVerbonden()) {
      // Finding an object is not enough: id, address, name and protocol must all agree. The name
      // in the station is compared with the field "Kenmerk", not with the name of the locomotive.
      const ToviComm::PEcosLoc l = com->EcosZoekLoc(static_cast<uint16_t>(ecosId_), static_cast<uint16_t>(decoder));
      if (!l || l->Id != ecosId_ || l->Adres != decoder || l->Naam != kort || l->Protocol != "MFX")
        return ToonFout("De gegevens van deze locomotief met MFX decoder kloppen niet. Pas deze eerst aan met behulp "
                        "van de knop \"Koppel centrale\"!",
                        but_ecosid);
    }
  }
  if (u_varia::NetwerkModus && plaatje_.size() >= 51)
    return ToonFout("De bestandsnaam (plus het pad) van het plaatje is langer dan 50 posities. In de netwerkversie "
                    "is dit niet toegestaan!\nDe naam is: " +
                        plaatje_,
                    but_zkimage);

  // ---- Store ----
  StopMeting();
  // This copy serves twice: it restores the record when writing fails, and it shows afterwards
  // what has changed.
  const TFileLoko oud = *r;
  // Must be taken before the fields are overwritten, since it starts from the old values in the
  // record.
  const TEcosStand ecosOud = EcosStandVan(nieuw ? nullptr : r);
  const bool oudActief = !nieuw && r->actief;
  r->naam = naam;
  r->kortoms = kort;
  r->TypeID = cmb_typeid->currentData().toInt();
  r->ijksnelheid = rbt_sneltreintype->isChecked();
  r->picture = plaatje_;
  r->decodernr = static_cast<uint16_t>(decoder);
  r->decinst = inst;
  // Rounded instead of cut off: a decimal value times ten can come out just below the whole number
  // in binary, and cutting would then lose a tenth.
  r->loclengte = static_cast<uint16_t>(std::lround(spn_loclengte->value() * 10));
  r->lengteopschijf = static_cast<uint16_t>(std::lround(spn_lengteopschijf->value() * 10));
  // The maximum speeds apply to calibrated driving only; with decoder steps 999 is stored,
  // whatever the fields show.
  r->maxsnelvo = static_cast<uint16_t>(r->ijksnelheid ? spn_maxsnelvo->value() : 999);
  r->maxsnelac = static_cast<uint16_t>(r->ijksnelheid ? spn_maxsnelac->value() : 999);
  r->startsnlhd = static_cast<uint8_t>(spn_startsnlhd->value());
  r->vertragingdec = static_cast<int32_t>(std::lround(spn_vertragingdec->value() * 1000));
  r->stapid = formaat;
  r->StapMode = 255;
  r->treinstel = chk_treinstel->isChecked();
  r->elektrisch = chk_elektrisch->isChecked();
  r->actief = actief;
  const bool hccm = u_varia::BlokSysteem && !IsDinamo();
  r->lichtaansturen = !hccm && chk_lichtaansturen->isChecked();
  r->telex = !hccm && chk_telex->isChecked();
  r->leerremmen = chk_leerremmen->isChecked();
  r->richtdraai = chk_richtdraai->isChecked();
  r->andersom = chk_andersom->isChecked();
  r->vlengte = chk_vlengte->isChecked();
  r->decnrextra = extra;
  r->DecoderNrExtra = static_cast<uint16_t>(extra ? spn_decnrextra->value() : 0);
  r->minsnlhdvo = static_cast<uint8_t>(spn_minsnlhdvo->value());
  r->gemsnlhdvo = static_cast<uint8_t>(spn_gemsnlhdvo->value());
  r->maxsnlhdvo = static_cast<uint8_t>(spn_maxsnlhdvo->value());
  const bool eigenAc = chk_achteruit->isChecked();
  // Without steps of its own the reverse direction gets the forward values that were set just
  // above, so the order of these lines matters.
  r->minsnlhdac = static_cast<uint8_t>(eigenAc ? spn_minsnlhdac->value() : r->minsnlhdvo);
  r->gemsnlhdac = static_cast<uint8_t>(eigenAc ? spn_gemsnlhdac->value() : r->gemsnlhdvo);
  r->maxsnlhdac = static_cast<uint8_t>(eigenAc ? spn_maxsnlhdac->value() : r->maxsnlhdvo);
  r->masoptrek = static_cast<uint8_t>(spn_masoptrek->value());
  r->masstop = static_cast<uint8_t>(spn_masstop->value());
  r->func = functieTekst;
  // For other formats the id in the record stays as it is; EcosBijwerken deals with those.
  if ((s == sys::kEcos || s == sys::kMarklinCs) && formaat == "MFX") r->ecosid = ecosId_;
  {
    const int n = std::min(u_varia::MaxSnelheidsStap > 0 ? u_varia::MaxSnelheidsStap : 31, 31);
    // All 31 places are written, and those above the system's maximum become 0.
    for (int i = 0; i < 31; ++i) r->snelheid[static_cast<size_t>(i)] = i < n ? snelheden_[static_cast<size_t>(i)] : 0;
  }

  // The extended functions keep only the actions of columns that still
  // exist; side files before the record, so that a failure leaves nothing
  // half written.
  std::vector<u_lokf::TRegel> uitgebreid = blokRegels_;
  {
    // Brings what was typed in the grid into blokRegels_ first; the copy is taken again after
    // that, so that it includes the last cell edited.
    BewaarCellen();
    uitgebreid = blokRegels_;
    const std::string sleutels = u_lokf::Sleutels(u_lokf::BepaalFunctieKolommen(
        functies_, Uitgebreid(), chk_lichtaansturen->isChecked(), chk_telex->isChecked(), IsDinamo() && formaat != "DD"));
    for (u_lokf::TRegel& regel : uitgebreid) regel.Acties = u_lokf::SchoonActies(regel.Acties, sleutels);
    try {
      u_varfil::TLokfLijst regels = u_lokf::NaarBestand(uitgebreid);
      u_varfil::SchrijfLokf(id, regels);
    } catch (const std::exception& e) {
      *r = oud;
      platform::Bericht("De uitgebreide functies konden niet worden weggeschreven (" + std::string(e.what()) +
                            "). De locomotief is niet opgeslagen.",
                        platform::BerichtSoort::Fout);
      return;
    }
  }
  if (nieuw) {
    if (!u_varfil::LijstLoko) return;
    // The list takes over ownership. The pointer r goes on referring to the same record and is
    // used from here on.
    u_varfil::LijstLoko->Add(r->naam, std::move(nieuw_));
    if (!u_varfil::SchrijfLoko(r)) {
      // Writing failed: the record leaves the list again and is destroyed by that. A fresh copy
      // with the old values takes its place as the new record, and both HuidigRecord and the row
      // in the list must be pointed at it, as they still hold the old address.
      nieuw_ = std::make_unique<TFileLoko>(oud);
      u_varfil::LijstLoko->Delete(u_varfil::LijstLoko->IndexOf(r));
      HuidigRecord = nieuw_.get();
      if (QListWidgetItem* regel = lst_records->currentItem())
        regel->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(nieuw_.get())));
      return;
    }
  } else if (!u_varfil::SchrijfLoko(r)) {
    *r = oud;
    return;
  }
  // The cleaned rules replace those on the screen only now that both files have been written; a
  // failure above leaves the user's own rows as they were.
  blokRegels_ = std::move(uitgebreid);
  KiesRegel(static_cast<size_t>(std::max(cmb_blokfunc->currentIndex(), 0)));
  BouwFunctieGrid();
  const std::vector<std::string> info = InfoRegels();
  // A failure here gives a message but does not undo the store, as the record itself has been
  // written.
  if (!U_basis::SchrijfLokInfo(id, &info))
    platform::ToonMelding("De info van locomotief \"" + r->naam + "\" kon niet worden weggeschreven!");
  if (IsEcos()) EcosBijwerken(r, ecosOud, oudActief);
  // A locomotive that is stored as inactive gives its Loconet slot back, so that the station can
  // use it for another.
  if (IsLoconet() && !nieuw && !r->actief && u_f_mdi::f_mdi && u_f_mdi::f_mdi->com_digitaal)
    u_f_mdi::f_mdi->com_digitaal->LNGeefSlotVrij(r->decodernr);
  // Comes before the message to the server, because it can switch the record back to inactive, and
  // the server should receive the state that remained.
  BijwerkenRij(r);
  RegelTekst = r->naam;
  Tf_childini::VerwerkRecord();
  if (u_varia::NetwerkModus && u_f_mdi::f_mdi) {
    // The receiver finds the record by its former decoder number. When 24 is changed to 30 the key
    // is 24 and the record in the message carries 30. A new locomotive has a key of its own for
    // this.
    const int sleutel = nieuw ? u_netrec::kNieuweSleutel : oud.decodernr;
    u_f_mdi::f_mdi->StuurNaarServer(41, u_netrec::CodeerLoko(*r, sleutel, TypeNetId(r->TypeID)));
    if (!(Tf_childini::Getoond && InfoRegels() == infoBijBegin_))
      u_f_mdi::f_mdi->StuurNaarServer(
          65, u_netrec::CodeerLokInfo(*r, r->decodernr, TypeNetId(r->TypeID), InfoTekst(r->id)));
  }
  u_lokhulp::PostNaar("f_drgl", u_lokhulp::kBerichtDrgl);
  // The windows for types and functions hear of it only when something they depend on has changed,
  // or when the locomotive is new.
  if (nieuw || oud.TypeID != r->TypeID) u_lokhulp::PostNaar("f_type", u_lokhulp::kBerichtType);
  if (nieuw || oud.func != r->func) u_lokhulp::PostNaar("f_lofu", u_lokhulp::kBerichtLofu);
  if (nieuw || (oudActief && !r->actief) || (oudActief != r->actief && u_varia::VoorrangTreintype.empty()))
    u_lokhulp::PostNaar("", u_lokhulp::kBerichtVoorrang);
}

// Records how the station knows the locomotive before the store, so that EcosBijwerken can see
// whether anything differs. It starts from the values in the record and replaces them by those of
// the station's objects where these are found. A null pointer, for a new locomotive, gives an
// empty state. Names are cut to 16 characters, as they are when sent.
Tf_loko::TEcosStand Tf_loko::EcosStandVan(const TFileLoko* r) const {
  TEcosStand e;
  if (!r) return e;
  e.Adres = r->decodernr;
  e.Extra = r->decnrextra ? r->DecoderNrExtra : 0;
  e.Naam = r->kortoms.substr(0, 16);
  e.Formaat = r->stapid;
  // The station's own objects say what it holds now.
  if (const ToviComm::TToviCom* c = DigitaleCentrale(); c && IsEcos()) {
    if (r->ecosid != 0)
      if (const ToviComm::PEcosLoc l = c->EcosZoekLoc(static_cast<uint16_t>(r->ecosid), 0)) {
        e.Adres = l->Adres;
        e.Naam = l->Naam;
        e.Formaat = l->Protocol;
      }
    if (r->EcosIdExtra != 0)
      if (const ToviComm::PEcosLoc l = c->EcosZoekLoc(static_cast<uint16_t>(r->EcosIdExtra), 0)) e.Extra = l->Adres;
  }
  return e;
}

// Brings the objects in the station in line with the stored record: makes or changes them, removes
// them when the locomotive has become inactive, and starts following the object of one that has
// become active. Without a station object nothing happens.
void Tf_loko::EcosBijwerken(TFileLoko* r, const TEcosStand& Oud, bool OudActief) {
  ToviComm::TToviCom* c = u_f_mdi::f_mdi ? u_f_mdi::f_mdi->com_digitaal.get() : nullptr;
  if (!c) return;
  const uint16_t extra = r->decnrextra ? r->DecoderNrExtra : 0;
  // With the setting EcosActieveLocs only active locomotives are put in the station; without it
  // all are.
  if (!u_varia::EcosActieveLocs || r->actief) {
    // Nothing is sent when the station already holds the same address, extra address, name and
    // format. An id of 0 means that there is no known object yet, so that never counts as equal.
    const bool gelijk = r->ecosid != 0 && (!r->decnrextra || r->EcosIdExtra != 0) && Oud.Adres == r->decodernr &&
                        Oud.Extra == extra && Oud.Naam == r->kortoms.substr(0, 16) && Oud.Formaat == r->stapid;
    if (!gelijk) {
      c->EcosMaakLoc(static_cast<uint16_t>(r->ecosid), r->decodernr, r->kortoms.substr(0, 16), r->stapid,
                     r->ecosid != 0);
      // The four extra functions have an object of their own with the extra address. Its name
      // refers to the main address, such as "4 functies/24".
      if (r->decnrextra)
        c->EcosMaakLoc(static_cast<uint16_t>(r->EcosIdExtra), extra, "4 functies/" + std::to_string(r->decodernr),
                       r->stapid, r->EcosIdExtra != 0);
    }
  }
  if (OudActief && !r->actief && r->ecosid != 0 && r->stapid != "MFX" && u_varia::EcosActieveLocs) {
    // An inactive locomotive leaves the station.
    if (c->IsVerbonden()) {
      c->EcosVerwijderLoc(static_cast<uint16_t>(r->ecosid));
      if (r->EcosIdExtra != 0) c->EcosVerwijderLoc(static_cast<uint16_t>(r->EcosIdExtra));
    }
    // The ids are cleared and the record is written a second time, because VerwerkRecord has
    // already stored it with the old ids. A later activation then starts without an object.
    r->ecosid = 0;
    r->EcosIdExtra = 0;
    u_varfil::SchrijfLoko(r);
  }
  if (!OudActief && r->actief && r->ecosid != 0) c->EcosVolgObject(std::to_string(r->ecosid));
}

void Tf_loko::BijwerkenRij(TFileLoko* r) {
  u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi;
  if (!mdi) return;
  // A locomotive that takes another address: its old decoder stops first,
  // or it would drive on at the last step it was given.
  for (u_lok::TLokRij* rij : mdi->LokRijen)
    if (rij && rij->LokId == r->id && rij->DecoderAdres != 0 && rij->DecoderAdres != r->decodernr)
      u_lok::CentraleDiensten().Locomotief(rij->Protocol, rij->DecoderAdres, "", "", rij->Vooruit, false, 0);
  // Remembered because an active locomotive that has no run row after the update could not be
  // given one.
  const bool wasActief = r->actief;
  mdi->LokRijenDeel().BijwerkenLokRij(r);
  // The run record could not be made: the record follows.
  if (wasActief && !mdi->ZoekLok(r->id)) {
    r->actief = false;
    chk_actief->setChecked(false);
    u_varfil::SchrijfLoko(r);
  }
}

// ---- Deleting ----

bool Tf_loko::MagVerwijderen() {
  // Looks for a reason against deleting and stops at the first one: special actions, logical
  // actions, and an active state with an ECoS or Märklin CS. A record that is still new has not
  // been stored, so nothing can refer to it.
  const TFileLoko* r = Huidig();
  if (Status == kStatusNieuw || !r) return true;
  std::string bezwaar;
  if (u_varfil::LijstActi)
    for (int i = 0; i < u_varfil::LijstActi->Count() && bezwaar.empty(); ++i) {
      const u_varfil::TFileActi& a = *u_varfil::LijstActi->Records(i);
      if ((a.actiesoort == 6 || a.actiesoort == 7) && a.lokoid == r->id)
        bezwaar = "Verwijderen niet toegestaan. Komt nog voor bij speciale actie: " + Trim(a.omschrijving) + "!";
    }
  if (bezwaar.empty() && u_varfil::LijstAclo)
    for (int i = 0; i < u_varfil::LijstAclo->Count() && bezwaar.empty(); ++i) {
      const u_varfil::TFileAclo& a = *u_varfil::LijstAclo->Records(i);
      // A logical action can name a locomotive in two ways: as its single lokoid or in a text with
      // several ids. Both have to be searched.
      const std::vector<int32_t> ids = u_lokhulp::LeesIds(a.locomotief);
      if (a.lokoid == r->id || std::find(ids.begin(), ids.end(), r->id) != ids.end())
        bezwaar = "Verwijderen niet toegestaan. Komt nog voor bij logische actie: " + a.omschrijving + "!";
    }
  if (bezwaar.empty() && (u_varia::DigitaalSysteem == sys::kEcos || u_varia::DigitaalSysteem == sys::kMarklinCs) &&
      r->actief)
    bezwaar =
        "Verwijderen niet toegestaan. De locomotief is nog zichtbaar in het locomotiefoverzicht. Zet eerst de "
        "indicatie \"actief\" uit!";
  if (bezwaar.empty()) return true;
  // A request from the network gets the answer without a message on this screen.
  if (!vanNetwerk_) platform::Bericht(bezwaar, platform::BerichtSoort::Fout);
  return false;
}

void Tf_loko::VerwijderRecord() {
  if (Status == kStatusNieuw) {
    // A new record exists in nieuw_ alone. Resetting it frees the memory, so HuidigRecord is
    // cleared before the base class goes on.
    nieuw_.reset();
    HuidigRecord = nullptr;
    Tf_childini::VerwijderRecord();
    return;
  }
  TFileLoko* r = Huidig();
  if (!r || !MagVerwijderenNetwerk()) return;
  if (!VerwijderLok(r, false)) return;
  // VerwijderLok has removed the record, so the pointer must not be seen by the base class any
  // more.
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
}

// Deletes a stored locomotive with all that hangs on it; both the window and the network come
// here. The return value is false when the record could not be removed, and the locomotive then
// goes on as before.
bool Tf_loko::VerwijderLok(TFileLoko* r, bool VanNetwerk) {
  // The record is gone after VerwijderLoko, so everything below that call works from this copy.
  const TFileLoko oud = *r;
  u_f_mdi::Tf_mdi* mdi = u_f_mdi::f_mdi;
  // The run record goes first: it points at the record.
  r->actief = false;
  if (mdi) mdi->LokRijenDeel().BijwerkenLokRij(r);
  if (!u_varfil::VerwijderLoko(r)) {
    // The former state returns and the run row is made again from it.
    r->actief = oud.actief;
    if (mdi) mdi->LokRijenDeel().BijwerkenLokRij(r);
    return false;
  }
  u_varfil::VerwijderLoSt(oud.id);
  if (mdi) mdi->WisRemgegevens('L', oud.id, 0);
  if (IsEcos() && mdi && mdi->com_digitaal && mdi->com_digitaal->IsVerbonden()) {
    if (oud.ecosid != 0) mdi->com_digitaal->EcosVerwijderLoc(static_cast<uint16_t>(oud.ecosid));
    if (oud.EcosIdExtra != 0) mdi->com_digitaal->EcosVerwijderLoc(static_cast<uint16_t>(oud.EcosIdExtra));
  }
  // A delete that came from the network is not sent back to it.
  if (u_varia::NetwerkModus && !VanNetwerk && mdi)
    mdi->StuurNaarServer(42, u_varnet::CodeerWoord(oud.decodernr));
  u_lokhulp::PostNaar("f_drgl", u_lokhulp::kBerichtDrgl);
  u_lokhulp::PostNaar("f_type", u_lokhulp::kBerichtType);
  u_lokhulp::PostNaar("f_lofu", u_lokhulp::kBerichtLofu);
  u_lokhulp::PostNaar("", u_lokhulp::kBerichtVoorrang);
  return true;
}

// ---- The network ----

bool Tf_loko::Getoond() const { return Tf_childini::Getoond; }

// Answers for any address whether the locomotive may go, by lending HuidigRecord and Status to the
// check of the window for a moment. Browsing is set because the check approves everything for a
// new record. Both are put back before returning. An unknown address gives no objection, and the
// record that is being edited here may not be deleted.
bool Tf_loko::MagVerwijderen(int Adres) {
  TFileLoko* r = Zoek(Adres);
  if (!r) return true;
  if (Bewerkt() && r == Huidig()) return false;
  // The window's checks, silently, on that record.
  void* eigen = HuidigRecord;
  const uint8_t status = Status;
  HuidigRecord = r;
  Status = kStatusBladeren;
  vanNetwerk_ = true;
  const bool mag = MagVerwijderen();
  vanNetwerk_ = false;
  HuidigRecord = eigen;
  Status = status;
  return mag;
}

// The record may already have been freed: its address is only compared with the numbers in the
// rows and not followed.
void Tf_loko::VerwijderRegel(const void* Record) {
  const auto weg = reinterpret_cast<quintptr>(Record);
  for (int i = 0; i < lst_records->count(); ++i) {
    if (lst_records->item(i)->data(Qt::UserRole).value<quintptr>() != weg) continue;
    const bool huidig = lst_records->currentRow() == i;
    {
      // Taking a row out moves the selection by itself. The signals are blocked until the right
      // row is selected, and the click handler is then called once.
      QSignalBlocker stil(lst_records);
      delete lst_records->takeItem(i);
      // The next row moves up and is selected; after the last one it is the row before. With five
      // rows and row 4 removed, min(4, 3) gives row 3.
      if (huidig && lst_records->count() > 0) lst_records->setCurrentRow(std::min(i, lst_records->count() - 1));
    }
    if (huidig) lst_recordsClick();
    break;
  }
}

// The address is kept as a plain pointer before the record goes, because the row can be found by
// it alone.
bool Tf_loko::Wis(TFileLoko* r) {
  const void* weg = r;
  if (!VerwijderLok(r, true)) return false;
  VerwijderRegel(weg);
  RecordGewijzigd();
  return true;
}

// Stops two cases before the common handling: a record that is being edited here would lose the
// user's changes, and a locomotive not yet known needs at least one train type. Data without a
// readable key goes straight on to the common handling.
void Tf_loko::OntvangRecord(const std::string& Data) {
  int sleutel = 0, waarde = 0;
  if (u_netrec::LeesSleutel(Data, sleutel, waarde)) {
    // For a new locomotive the key says nothing about an address, so the decoder number in the
    // message is searched for.
    TFileLoko* r = Zoek(sleutel == u_netrec::kNieuweSleutel ? waarde : sleutel);
    if (r && Bewerkt() && r == Huidig()) {
      LokLog("Locomotief \"" + r->naam + "\" wordt hier onderhouden: ontvangen gegevens niet verwerkt.");
      return;
    }
    if (!r && (!u_varfil::LijstType || u_varfil::LijstType->Count() == 0)) {
      LokLog("Locomotief ontvangen maar er is nog geen treintype: niet verwerkt.");
      return;
    }
  }
  TLokoRegels::OntvangRecord(Data);
}

// Stores a record that came over the network. The run row, the list and the type window follow
// only after it has been written; on failure false is returned and they are left alone.
bool Tf_loko::Bewaar(TFileLoko* r, bool Nieuw) {
  // A type the other PC knows by a network id this PC lacks: the first one.
  if (!u_varfil::ZoekRecord(r->TypeID, u_varfil::LijstType) && u_varfil::LijstType &&
      u_varfil::LijstType->Count() > 0)
    r->TypeID = u_varfil::LijstType->Records(0)->id;
  if (!u_varfil::SchrijfLoko(r)) return false;
  BijwerkenRij(r);
  VernieuwLijst();
  u_lokhulp::PostNaar("f_type", u_lokhulp::kBerichtType);
  return true;
}

void Tf_loko::OntvangInfo(const std::string& Data) {
  TLokoRegels::OntvangInfo(Data);
  // The info is shown again only when it belongs to the locomotive on the screen; the id is 0
  // otherwise.
  if (const int32_t id = u_lokregels::InfoVoorGetoond(*this, Data, &Zoek, Huidig())) ToonInfo(id);
}

void Tf_loko::MarkeerBulk() {
  TLokoRegels::MarkeerBulk();
  VernieuwLijst();
}

void Tf_loko::VernieuwLijst() { u_lokregels::VernieuwRecordLijst(*this, Huidig(), lijstVerouderd_); }

// ---- The station while storing ----
// Storing a locomotive asks the command station first: on Loconet (and an
// Intellibox used as Loconet interface) whether its addresses get a slot,
// on the Intellibox (and Loconet with the step check) which step count its
// decoder is set to. The asks wait with the input blocked; a record that
// goes in the meantime (a network delete, a reload) stops the store.
namespace {
// The longest wait for one question, after which the last answer is taken as it is.
constexpr int kSlotWachtMs = 1500;
}  // namespace

ToviComm::TToviCom* DigitaleCentrale() { return u_f_mdi::f_mdi ? u_f_mdi::f_mdi->com_digitaal.get() : nullptr; }

// Tells whether the command station is switched on in the menu. With MoetBruikbaar the menu item
// must be enabled as well.
bool CentraleAan(bool MoetBruikbaar) {
  auto* mdi = u_f_mdi::f_mdi;
  return mdi && mdi->ma_centrale && mdi->ma_centrale->isChecked() && (!MoetBruikbaar || mdi->ma_centrale->isEnabled());
}

// Sets the functions through which the window speaks to the station. Each of them fetches the
// station object at the moment of the call, so no pointer is held that could outlive it. The
// checks below call these members and not the station itself, so another function can be put in
// their place.
void Tf_loko::KoppelCentrale() {
  Verbonden = [](bool Controleer) {
    ToviComm::TToviCom* c = DigitaleCentrale();
    return c && (Controleer ? c->GetVerbindingOke() : c->IsVerbonden());
  };
  // The answer is 0 for a slot, 1 for still waiting and anything else for a refusal; without a
  // station it is a refusal.
  VraagSlot = [](uint16_t Adres) -> uint8_t {
    ToviComm::TToviCom* c = DigitaleCentrale();
    return c ? c->LNVraagLocSlot(Adres) : 2;
  };
  LokBekend = [](uint16_t Adres) {
    const ToviComm::TToviCom* c = DigitaleCentrale();
    return c && c->IBLocBekend(Adres);
  };
  // Gives the step count the decoder is set to in the station, and 0 when it is not known.
  // ControleerStappen does nothing with a 0.
  LeesStappen = [](uint16_t Adres) {
    ToviComm::TToviCom* c = DigitaleCentrale();
    if (!c) return 0;
    if (u_varia::DigitaalSysteem == sys::kMassoth) {
      // Byte 0 the claim state (0: unknown to the station), byte 1 the steps.
      const uint32_t stand = c->GeefMassothLocStatus(Adres);
      // The low byte is the state and the next one the steps: 0x1C01 has state 1 and 0x1C, thus 28
      // steps.
      return (stand & 0xFF) == 0 ? 0 : static_cast<int>((stand >> 8) & 0xFF);
    }
    std::array<uint8_t, 5> status{};
    c->IBVraagLocStatus(Adres, status);
    if (status[0] == 0) return 0;
    // The value 0x80 is a code for 28 steps; other values are the number itself.
    return status[4] == 0x80 ? 28 : static_cast<int>(status[4]);
  };
  // Events are handled during the wait, because the station's answer may arrive through them. User
  // input is held back, so that the user cannot change or close the record in the meantime. The
  // short sleep keeps the loop from taking a whole processor core.
  Wacht = [](int Ms) {
    const int64_t tot = u_tick::GeefTickCount() + Ms;
    while (u_tick::GeefTickCount() < tot) {
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
      QThread::msleep(1);
    }
  };
}

// Waits and then tells whether the store may go on. The edit must still be open, for the same
// record and in the same state.
bool Tf_loko::WachtBijOpslaan(const TFileLoko* r, int Ms) {
  const void* record = HuidigRecord;
  const bool nieuw = Status == u_f_childini::kStatusNieuw;
  const int32_t id = r ? r->id : 0;
  if (Wacht) Wacht(Ms);
  if (!Bewerkt() || HuidigRecord != record || (Status == u_f_childini::kStatusNieuw) != nieuw) return false;
  // A stored record is looked up again by id and must have the same address as before; after a
  // reload the id may still exist while r points at memory that has been freed. The id was read
  // before the wait for that reason. A new record is not in the list, so the comparison above is
  // enough for it.
  return nieuw || (u_varfil::LijstLoko && u_varfil::ZoekRecord(id, u_varfil::LijstLoko) == r);
}

// True means that the store may continue, also when there is nothing to ask: another system, an
// inactive locomotive, or no connection. False means that a message has been shown or that the
// record has gone.
bool Tf_loko::ControleerSlots(const TFileLoko* r, int Decoder, bool Extra, int ExtraAdres) {
  const uint8_t s = u_varia::DigitaalSysteem;
  const bool loconet = s == sys::kLoconet || (s == sys::kIntellibox && u_varia::IbLoconet);
  if (!loconet || !chk_actief->isChecked() || !CentraleAan() || !Verbonden || !Verbonden(false)) return true;
  // Asked every 5 ms while pending, for at most 1500 ms.
  auto vraag = [&](uint16_t adres, uint8_t& antwoord) {
    int gewacht = 0;
    // False is returned only when the store must end. The station's answer itself comes back in
    // antwoord, and may still be 1 when the time is up.
    antwoord = VraagSlot ? VraagSlot(adres) : 2;
    while (antwoord == 1 && gewacht < kSlotWachtMs) {
      if (!WachtBijOpslaan(r, 5)) return false;
      gewacht += 5;
      antwoord = VraagSlot(adres);
    }
    return true;
  };
  uint8_t antwoord = 0;
  if (!vraag(static_cast<uint16_t>(Decoder), antwoord)) return false;
  // A question that is still open after the wait is refused in the same way as an invalid address.
  if (antwoord != 0) {
    platform::Bericht("Het decodernummer is niet geldig of het systeem heeft geen \"vrije sloten\" meer!",
                      platform::BerichtSoort::Fout);
    return false;
  }
  if (s == sys::kIntellibox || u_varia::LnControleStap) {
    // Until the station knows the locomotive, its step setting is read again.
    int gewacht = 0;
    // Asks again every 25 ms, up to 60 times, and ends sooner when the locomotive is known.
    // Running out of time is no error: the store goes on.
    while (!(LokBekend && LokBekend(static_cast<uint16_t>(Decoder))) && gewacht < kSlotWachtMs) {
      // One message is enough: a reading that said something is not repeated.
      if (!ControleerStappen(r, Decoder, false)) break;
      if (!WachtBijOpslaan(r, 25)) return false;
      gewacht += 25;
    }
  }
  // The extra address needs a slot of its own. An address equal to the main one is left to
  // VerwerkRecord, which refuses it with a message.
  if (Extra && ExtraAdres >= 1 && ExtraAdres != Decoder) {
    if (!vraag(static_cast<uint16_t>(ExtraAdres), antwoord)) return false;
    if (antwoord != 0) {
      platform::Bericht(
          "Het \"decodernummer + 4 functies\" is niet geldig of het systeem heeft geen \"vrije sloten\" meer!",
          platform::BerichtSoort::Fout);
      return false;
    }
  }
  return true;
}

// Compares the decoder's step count in the station with the chosen format. True means there was
// nothing to say. After a message the result is false in both modes: VerwerkRecord, with Stoppen,
// ends the store, while ControleerSlots only stops repeating the question.
bool Tf_loko::ControleerStappen(const TFileLoko* r, int Decoder, bool Stoppen) {
  const uint8_t s = u_varia::DigitaalSysteem;
  if (!(s == sys::kIntellibox || (s == sys::kLoconet && u_varia::LnControleStap)) || !chk_actief->isChecked() ||
      !Verbonden || !Verbonden(true))
    return true;
  const int n = LeesStappen ? LeesStappen(static_cast<uint16_t>(Decoder)) : 0;
  if (n <= 0) return true;
  int gevonden = -1;
  for (int i = 0; i < cmb_stap->count() && gevonden < 0; ++i)
    if (FormaatStappen(cmb_stap->itemData(i).toString().toStdString()) == n) gevonden = i;
  std::string tekst;
  if (gevonden < 0) {
    tekst = "De decoder staat ingesteld op " + std::to_string(n) + " stappen.\nDit aantal wordt door Zorvalen niet "
            "ondersteund.";
  } else if (gevonden != cmb_stap->currentIndex()) {
    tekst = "In het digitale systeem staat het aantal stappen ingesteld op: " + std::to_string(n) +
            ".\nDe wijziging wordt ook in Zorvalen doorgevoerd.";
    // Selecting the format runs cmb_stapChange, so the step ranges and the fields that depend on
    // the format follow at once.
    cmb_stap->setCurrentIndex(gevonden);
  }
  if (tekst.empty()) return true;
  platform::Bericht(tekst, platform::BerichtSoort::Fout);
  // With Stoppen the user is taken to the format on the first page to look at the change before
  // storing again.
  if (!Stoppen) return false;
  PageControl1->setCurrentIndex(0);
  cmb_stap->setFocus();
  return false;
}

}  // namespace u_f_loko

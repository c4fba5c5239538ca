/*
 * Runs the window in which logical actions are shown, edited, checked, stored and deleted. The
 * kind chosen in cmb_actie steers it: GeefAcloVelden turns that index into flags, and showing,
 * enabling, checking and storing all ask those flags which fields apply. ToonGegevens fills the
 * controls from the current record, ZetInvoerVelden tags them and during an edit clears what does
 * not apply, and VerwerkRecord checks the input and writes it back. These steps share tonen_,
 * which keeps the change handlers quiet while code, not the user, alters controls. Deleting takes
 * two calls in order, MagVerwijderen and then VerwijderRecord, linked by teVerwijderen_.
 */
#include "u_f_aclo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ToviCheckListbox.h"
#include "U_basis.h"
#include "afbreken.h"
#include "ansi.h"
#include "berichten.h"
#include "u_actieopslag.h"
#include "u_actievensters.h"
#include "u_f_mdi.h"
#include "u_prcfil.h"
#include "u_sleep.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_acti.h"

namespace u_f_aclo {

namespace {

using platform::NaarAnsi;
using platform::NaarQString;
using u_actievensters::AangevinkteIdLijst;
using u_actievensters::AangevinkteIds;
using u_actievensters::BevatId;
using u_actievensters::GekozenId;
using u_actievensters::KiesId;
using u_actievensters::kIdRol;
using u_actievensters::VinkIds;
using u_actievensters::VulMetIds;
using u_varfil::TFileAclo;

// Limits typing in both description fields and also the text that StelOmschrijvingSamen builds,
// which can grow past what was typed.
constexpr int kMaxOmschrijving = 40;

bool In(int s, std::initializer_list<int> lijst) { return std::find(lijst.begin(), lijst.end(), s) != lijst.end(); }
// Both bounds belong to the range, so Tussen(s, 1, 9) accepts 1 as well as 9.
bool Tussen(int s, int a, int b) { return s >= a && s <= b; }

// The block list takes blocks dragged from the track overview.
class TAcloBlokLijst : public TToviCheckListbox {
 public:
  TAcloBlokLijst(QWidget* ouder, Tf_aclo* venster) : TToviCheckListbox(ouder), venster_(venster) {
    // Without this Qt delivers no drag events to the widget and the three overrides below would
    // not run.
    setAcceptDrops(true);
  }

 protected:
  // Qt asks for a verdict on entering and again on moving, so both events share this test. One
  // parameter type is enough because QDragEnterEvent derives from QDragMoveEvent. Ignoring the
  // event shows the user that anything but a block cannot be dropped here.
  static void Neem(QDragMoveEvent* e) {
    if (u_sleep::LeesMime(e->mimeData()).Bron == u_sleep::TSleepBron::Blok)
      e->acceptProposedAction();
    else
      e->ignore();
  }
  void dragEnterEvent(QDragEnterEvent* e) override { Neem(e); }
  void dragMoveEvent(QDragMoveEvent* e) override { Neem(e); }
  void dropEvent(QDropEvent* e) override {
    // The source is tested once more at the drop itself, because s.Id can be taken as a block id
    // only when the drag came from a block.
    const u_sleep::TSleep s = u_sleep::LeesMime(e->mimeData());
    if (s.Bron != u_sleep::TSleepBron::Blok) return e->ignore();
    venster_->chk_blokDragDrop(s.Id);
    e->acceptProposedAction();
  }

 private:
  // Not owned: the window passes itself in when it creates the list.
  Tf_aclo* venster_;
};

// Tag 1 means that the field applies to the chosen kind, 2 that it does not. Only the property
// changes here, so the tags must be set before Tf_childini::ZetInvoerVelden is called. A null
// widget is skipped.
void ZetAcloTag(QWidget* w, bool Toepassen) {
  if (w) w->setProperty("Tag", Toepassen ? 1 : 2);
}

}  // namespace

// Maps a kind, which is the index in cmb_actie, to the fields it uses. Kind 3 gives Lokken,
// Blokken, Inverteer and BasisOmschrijving; kind 59 gives Telfunctie, Telfunctie2 and Inverteer;
// kind 0 gives only Startwaarde. With -1, no kind chosen, every flag is false. A change here
// reaches display, enabling, checks and storage alike.
TAcloVelden GeefAcloVelden(int s) {
  TAcloVelden v;
  v.Lokken = Tussen(s, 1, 9) || In(s, {16, 33, 34, 42, 43});
  v.Blokken = In(s, {3, 4, 7}) || Tussen(s, 11, 13) || s == 15 || Tussen(s, 17, 22) || Tussen(s, 24, 41);
  // No kind stands in both this set and the one for Blokken. StelOmschrijvingSamen relies on that,
  // since it takes its text from one source.
  v.BlokPaar = In(s, {5, 10, 14, 16, 23});
  v.Treintypes = In(s, {10, 29, 30, 40, 41});
  v.Routes = s == 28;
  v.Poort = s == 48 || s == 49;
  v.Bezetpunten = s == 50;
  v.Telfunctie = Tussen(s, 38, 41) || s == 59;
  v.Telfunctie2 = s == 59;
  v.Tableau = s == 58;
  v.Inverteer = Tussen(s, 1, 60);
  v.Startwaarde = s == 0;
  // Derived from three flags set above, so it has to come after them. These are the kinds with a
  // block pair, blocks or detectors to put in the place of the "@".
  v.BasisOmschrijving = v.BlokPaar || v.Blokken || v.Bezetpunten;
  return v;
}

Tf_aclo::Tf_aclo(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area) : Tf_childini(Area), mdi_(Mdi) {
  setObjectName("f_aclo");
  setWindowTitle(NaarQString("Onderhouden logische acties"));
  TabelNaam = "logische actie";
  HelpContext = BasisHelpContext = 27000;
  PageControl1->setTabText(PageControl1->indexOf(tab_algemeen), NaarQString("Algemeen"));
  // Returns the widget with its own type, so that creating, tagging and assigning fit in one
  // expression.
  auto veld = [](auto* w) {
    w->setProperty("Tag", 1);
    return w;
  };
  // The buddy link makes the "&" letter in the label text move the focus to the list.
  auto lijstMetLabel = [](QWidget* ouder, const char* tekst, TToviCheckListbox* l) {
    auto* lbl = new QLabel(NaarQString(tekst), ouder);
    lbl->setBuddy(l);
    return lbl;
  };

  auto* form = new QFormLayout;
  edi_omschrijving = veld(new QLineEdit(tab_algemeen));
  edi_omschrijving->setMaxLength(kMaxOmschrijving);
  edi_basisoms = veld(new QLineEdit(tab_algemeen));
  edi_basisoms->setMaxLength(kMaxOmschrijving);
  lbl_basisoms = new QLabel(NaarQString("Basis omschrijving"), tab_algemeen);
  cmb_groep = veld(new QComboBox(tab_algemeen));
  // "Geen" takes index 0, so group g sits at index g + 1. ToonGegevens adds that one and
  // VerwerkRecord takes it off again: group 3 is index 4, and no group is stored as -1.
  cmb_groep->addItem(NaarQString("Geen"));
  for (int g = 0; g <= 9; ++g) cmb_groep->addItem(QString::number(g));
  cmb_actie = veld(new QComboBox(tab_algemeen));
  cmb_startwaarde = veld(new QComboBox(tab_algemeen));
  // The position in this list is the stored startwaarde, so the order must not change and new
  // texts belong at the end. ToonGegevens also has 5 as the highest index it accepts.
  for (const char* t : {"Niet van toepassing", "Opgeslagen (vorige) waarde", "Waar (laden database)",
                        "Waar (start communicatie)", "Niet waar (laden database)", "Niet waar (start communicatie)"})
    cmb_startwaarde->addItem(NaarQString(t));
  chk_inverteer = veld(new QCheckBox(NaarQString("&Inverteer uitkomst"), tab_algemeen));
  cmb_blokvannaar = veld(new QComboBox(tab_algemeen));
  chk_blok = veld(new TAcloBlokLijst(tab_algemeen, this));
  chk_blok->setObjectName("chk_blok");
  lbl_blok = lijstMetLabel(tab_algemeen, "&Blokken", chk_blok);
  chk_bzt = veld(new TToviCheckListbox(tab_algemeen));
  lbl_bzt = lijstMetLabel(tab_algemeen, "Be&zetmeldpunten", chk_bzt);
  cmb_telf = veld(new QComboBox(tab_algemeen));
  cmb_wanneer = veld(new QComboBox(tab_algemeen));
  // Stored as text and found again with findText, so changing one of these strings would leave
  // existing records without a comparison.
  cmb_wanneer->addItems({"=", ">", ">=", "<", "<="});
  cmb_telf2 = veld(new QComboBox(tab_algemeen));
  cmb_soortcorr = veld(new QComboBox(tab_algemeen));
  // The index is stored as soortcorr. Index 0 works with the fixed number in spn_telf_corr, 1 and
  // 2 with the counter function in cmb_telf3.
  cmb_soortcorr->addItems({"Handmatig", "Positief", "Negatief"});
  spn_telf_corr = veld(new QSpinBox(tab_algemeen));
  spn_telf_corr->setRange(-999, 999);
  cmb_telf3 = veld(new QComboBox(tab_algemeen));
  cmb_tabl = veld(new QComboBox(tab_algemeen));

  form->addRow(NaarQString("&Omschrijving"), edi_omschrijving);
  form->addRow(lbl_basisoms, edi_basisoms);
  form->addRow(NaarQString("Too&n in groep"), cmb_groep);
  form->addRow(NaarQString("&Wanneer waar"), cmb_actie);
  form->addRow(NaarQString("&Startwaarde"), cmb_startwaarde);
  form->addRow(chk_inverteer);
  form->addRow(NaarQString("&Van/naar blok"), cmb_blokvannaar);
  form->addRow(lbl_blok, chk_blok);
  form->addRow(lbl_bzt, chk_bzt);
  form->addRow(NaarQString("&Telfunctie"), cmb_telf);
  form->addRow(QString(), cmb_wanneer);
  form->addRow(NaarQString("&2de telfunctie"), cmb_telf2);
  form->addRow(QString(), cmb_soortcorr);
  form->addRow(NaarQString("Correctie 2de"), spn_telf_corr);
  form->addRow(QString(), cmb_telf3);
  form->addRow(NaarQString("E&xtern tableau"), cmb_tabl);
  auto* laag = new QGridLayout(tab_algemeen);
  laag->addLayout(form, 0, 0);

  tab_andor = new QWidget;
  auto* al = new QVBoxLayout(tab_andor);
  chk_inp_select = veld(new TToviCheckListbox(tab_andor));
  lbl_inp_select = lijstMetLabel(tab_andor, "&Welke logische acties gebruiken als input", chk_inp_select);
  chk_inp_invert = veld(new TToviCheckListbox(tab_andor));
  lbl_inp_invert =
      lijstMetLabel(tab_andor, "&Geselecteerde logische acties: inverteer inputwaarde", chk_inp_invert);
  for (QWidget* w : {static_cast<QWidget*>(lbl_inp_select), static_cast<QWidget*>(chk_inp_select),
                     static_cast<QWidget*>(lbl_inp_invert), static_cast<QWidget*>(chk_inp_invert)})
    al->addWidget(w);
  PageControl1->addTab(tab_andor, NaarQString("AND/OR"));

  // The tab, list and label come in as references to pointers, so the call fills the members of
  // the window. The tab is created without a parent because addTab hands it to the page control.
  auto pagina = [&](QWidget*& tab, TToviCheckListbox*& lijst, QLabel*& lbl, const char* titel, const char* kop) {
    tab = new QWidget;
    auto* l = new QVBoxLayout(tab);
    lijst = veld(new TToviCheckListbox(tab));
    lbl = lijstMetLabel(tab, kop, lijst);
    l->addWidget(lbl);
    l->addWidget(lijst);
    PageControl1->addTab(tab, NaarQString(titel));
  };
  pagina(tab_loco, chk_loko, lbl_loko, "Locomotieven", "&Welke locomotieven controleren");
  pagina(tab_type, chk_type, lbl_type, "Treintypes", "&Welke treintypes controleren");
  pagina(tab_drgl, chk_drgl, lbl_drgl, "Variabele treinroutes", "&Welke variabele treinroutes controleren");

  // Needs all widgets to exist, and runs before the signals are connected so that filling the
  // lists starts no handlers.
  VulVasteLijsten();
  ZetHerbouwBijSluiten();

  // The guard prevents a loop: cmb_actieChange calls ZetInvoerVelden, which itself changes several
  // of the combo boxes connected below.
  auto regels = [this] {
    if (!tonen_) cmb_actieChange();
  };
  for (QComboBox* c : {cmb_actie, cmb_telf, cmb_tabl, cmb_telf2, cmb_telf3, cmb_soortcorr})
    connect(c, &QComboBox::currentIndexChanged, this, regels);
  connect(edi_basisoms, &QLineEdit::textChanged, this, [this] { lbl_basisoms->setEnabled(edi_basisoms->isEnabled()); });
  connect(chk_inp_select, &QListWidget::itemChanged, this, [this] {
    if (!tonen_) chk_inp_selectClickCheck();
  });
  for (TToviCheckListbox* l : {chk_inp_invert, chk_blok, chk_bzt, chk_loko, chk_type, chk_drgl})
    connect(l, &QListWidget::itemChanged, this, [this] {
      if (!tonen_) ZetHints();
    });
  InitGegevens();
}

Tf_aclo::~Tf_aclo() = default;

// Null when there is no current record; callers have to test for that.
TFileAclo* Tf_aclo::Huidig() const { return static_cast<TFileAclo*>(HuidigRecord); }

void Tf_aclo::InitGegevens() {
  TabelCode = "aclo";
  // Names alternate with a second part, which is empty except for blok and blokvannaar. A new name
  // needs both its commas to keep that alternation.
  VeldLijst =
      "omschrijving,,basisoms,,groep,,actie,,startwaarde,,inverteer,,locomotief,,treintype,,blok,cb,blokvannaar,cb,"
      "telf,,telf2,,soortcorr,,telfcorr,,telf3,,tabl,,bztpunt,,andor,,";
}

// ---- Lookup lists ----

void Tf_aclo::VulVasteLijsten() {
  // The items are added in the order of LogischeActieTeksten, so an index in cmb_actie equals the
  // stored kind. The blocker keeps clear and addItem from reporting index changes.
  QSignalBlocker stil(cmb_actie);
  cmb_actie->clear();
  for (size_t i = 0; i < u_varrdn::LogischeActieTeksten.size(); ++i)
    cmb_actie->addItem(NaarQString(u_varrdn::LogischeActieTeksten[i]));
  // Blocks by number, with their ids.
  std::vector<std::string> nrs, ids;
  // A failure to read the blocks leaves the list short or empty, but the window still opens. The
  // loop below stops at the shorter of the two vectors, so a number without an id is not used.
  try {
    u_prcfil::BepaalBlokNummers(&nrs, &ids);
  } catch (const std::exception&) {
  }
  std::vector<std::pair<std::string, int32_t>> blokken;
  for (size_t i = 0; i < nrs.size() && i < ids.size(); ++i) blokken.emplace_back(nrs[i], std::atoi(ids[i].c_str()));
  VulMetIds(chk_blok, blokken);
  // Block pairs: the main window's list, else the block file's.
  QSignalBlocker stil2(cmb_blokvannaar);
  cmb_blokvannaar->clear();
  cmb_blokvannaar->addItem(NaarQString("(N.v.t.)"));
  // Declared outside the if because paren may point to it until the loop below has finished.
  u_prcfil::TVanNaarLijst eigen;
  const u_prcfil::TVanNaarLijst* paren = mdi_ ? &mdi_->VanNaarLijst : nullptr;
  if (!paren || paren->empty()) {
    try {
      u_prcfil::BepaalBlokVanNaar(eigen, false);
    } catch (const std::exception&) {
    }
    paren = &eigen;
  }
  // The key travels as item data in the form "from|to". ToonGegevens looks a stored pair up by it
  // and VerwerkRecord splits it again. An entry without a record has no key and is left out.
  for (const auto& p : *paren)
    if (p.rec) cmb_blokvannaar->addItem(NaarQString(p.tekst), NaarQString(p.rec->sleutel));
  // Detectors of the effective system.
  std::vector<std::string> bzt;
  try {
    u_prcfil::BepaalBezetmeldingsNummers(u_varia::DigitaalSysteem, &bzt, 0, false);
  } catch (const std::exception&) {
  }
  QSignalBlocker stil3(chk_bzt);
  // These items carry no id; a detector is known here by its display text. ToonGegevens converts
  // the stored numbers to that text and VerwerkRecord converts the text back.
  chk_bzt->clear();
  for (const std::string& t : bzt) chk_bzt->VoegToe(t);
}

// Each combo box starts with "N.v.t." under id 0, which is why a GekozenId of 0 means "nothing
// chosen" in VerwerkRecord. Refilling puts all four back on that entry, so the choices of a record
// must be set afterwards.
void Tf_aclo::VulTabelLijsten() {
  auto vulTelf = [](QComboBox* c) {
    QSignalBlocker stil(c);
    c->clear();
    c->addItem(NaarQString("N.v.t."), QVariant());
    c->setItemData(0, 0, kIdRol);
    for (const auto& [naam, id] : u_actievensters::Telfuncties()) {
      c->addItem(NaarQString(naam));
      c->setItemData(c->count() - 1, id, kIdRol);
    }
  };
  vulTelf(cmb_telf);
  vulTelf(cmb_telf2);
  vulTelf(cmb_telf3);
  QSignalBlocker stil(cmb_tabl);
  cmb_tabl->clear();
  cmb_tabl->addItem(NaarQString("N.v.t."));
  cmb_tabl->setItemData(0, 0, kIdRol);
  if (u_varfil::LijstTabl)
    for (int i = 0; i < u_varfil::LijstTabl->Count(); ++i) {
      cmb_tabl->addItem(NaarQString(u_varfil::LijstTabl->Records(i)->omschrijving));
      cmb_tabl->setItemData(cmb_tabl->count() - 1, u_varfil::LijstTabl->Records(i)->id, kIdRol);
    }
}

void Tf_aclo::ActieToonWindow() {
  if (Records) {
    tonen_ = true;
    VulTabelLijsten();
    tonen_ = false;
  }
  Tf_childini::ActieToonWindow();
}

// Tells whether a counter function has this action among its results. ZetInvoerVelden then tags
// the kind as not applicable, so that it stays as it is. Without a list of counter functions the
// answer is no.
bool Tf_aclo::IsUitgangVanTeller(int32_t Id) const {
  if (!u_varfil::LijstTelf) return false;
  for (int i = 0; i < u_varfil::LijstTelf->Count(); ++i)
    for (int32_t uit : u_varfil::LijstTelf->Records(i)->resultacloid)
      if (uit == Id) return true;
  return false;
}

// ---- Showing ----

void Tf_aclo::ToonGegevens() {
  // Stays on until all controls are filled; otherwise the first change would start ZetInvoerVelden
  // on a half-shown record and, during an edit, clear fields.
  tonen_ = true;
  const TFileAclo* r = Huidig();
  VulMetIds(chk_inp_select, u_actievensters::LogischeActies(false, r ? r->id : -1));
  // Emptied first because chk_inp_selectClickCheck carries over ticks by id. Without this, an
  // inversion from the previously shown record could reappear for an input that both records
  // share.
  VulMetIds(chk_inp_invert, {});
  // The caller passes the function that picks the text, because the name field differs per table.
  // A list that is not loaded gives an empty result.
  auto naamLijst = [](const auto& lijst, auto naam) {
    std::vector<std::pair<std::string, int32_t>> uit;
    if (lijst)
      for (int i = 0; i < lijst->Count(); ++i) uit.emplace_back(naam(*lijst->Records(i)), lijst->Records(i)->id);
    return uit;
  };
  VulMetIds(chk_loko, naamLijst(u_varfil::LijstLoko, [](const auto& x) { return x.naam; }));
  VulMetIds(chk_type, naamLijst(u_varfil::LijstType, [](const auto& x) { return x.omschrijving; }));
  VulMetIds(chk_drgl, naamLijst(u_varfil::LijstDrgl, [](const auto& x) { return x.omschrijving; }));
  {
    // These two lists are filled by VulVasteLijsten and not refilled per record, so the ticks of
    // the previous record have to be removed here.
    QSignalBlocker a(chk_blok), b(chk_bzt);
    chk_blok->VinkAllesUit();
    chk_bzt->VinkAllesUit();
  }
  // An empty record stands in when there is none, so the code below needs one path for both cases.
  // Together with kind -1, which sets no flags, this leaves the kind-dependent fields blank.
  const TFileAclo leeg;
  const TFileAclo& x = r ? *r : leeg;
  const int soort = r ? x.actie : -1;
  const TAcloVelden v = GeefAcloVelden(soort);
  edi_omschrijving->setText(NaarQString(x.omschrijving));
  edi_basisoms->setText(NaarQString(x.basisoms));
  // A stored kind past the 61 names shows no kind.
  cmb_actie->setCurrentIndex(r && x.actie < cmb_actie->count() ? x.actie : -1);
  chk_inverteer->setChecked(x.inverteer);
  cmb_groep->setCurrentIndex(r && x.groep >= 0 && x.groep <= 9 ? x.groep + 1 : 0);
  cmb_startwaarde->setCurrentIndex(r && x.startwaarde <= 5 ? x.startwaarde : -1);
  // The block pair, from the second entry on.
  cmb_blokvannaar->setCurrentIndex(0);
  // The stored pair 12 and 15 becomes "12|15" and is compared with the item data. If the pair is
  // no longer in the list, index 0 remains, and VerwerkRecord will refuse that for a kind with a
  // block pair.
  if (v.BlokPaar) {
    const QString sleutel = NaarQString(std::to_string(x.blokvan) + "|" + std::to_string(x.bloknaar));
    for (int i = 1; i < cmb_blokvannaar->count(); ++i)
      if (cmb_blokvannaar->itemData(i).toString() == sleutel) {
        cmb_blokvannaar->setCurrentIndex(i);
        break;
      }
  }
  // Back to "N.v.t." first, since the branches below set only what the kind uses and would
  // otherwise leave choices of the previous record standing.
  for (QComboBox* c : {cmb_telf, cmb_telf2, cmb_telf3, cmb_tabl}) c->setCurrentIndex(0);
  cmb_wanneer->setCurrentIndex(-1);
  cmb_soortcorr->setCurrentIndex(-1);
  spn_telf_corr->setValue(0);
  if (v.Telfunctie) {
    KiesId(cmb_telf, x.telf);
    // The comparison has a meaning only with a counter function, so it stays empty when that was
    // not found. An unknown text gives -1, also empty.
    if (cmb_telf->currentIndex() > 0) cmb_wanneer->setCurrentIndex(cmb_wanneer->findText(NaarQString(x.wanneer)));
  }
  if (v.Telfunctie2) {
    KiesId(cmb_telf2, x.telf2);
    cmb_soortcorr->setCurrentIndex(x.soortcorr >= 0 && x.soortcorr <= 2 ? x.soortcorr : -1);
    spn_telf_corr->setValue(std::clamp(x.telfcorr, -999, 999));
    KiesId(cmb_telf3, x.telf3);
  }
  if (v.Tableau) KiesId(cmb_tabl, x.tabl);
  VinkIds(chk_loko, x.locomotief);
  VinkIds(chk_type, x.treintype);
  VinkIds(chk_drgl, x.treinroutes);
  // Gate inputs: "id,I" or "id,N" pairs.
  const std::vector<std::string> delen = platform::Splits(x.andor, ',');
  std::vector<int32_t> omgekeerd;
  {
    QSignalBlocker stil(chk_inp_select);
    // The text "5,I,8,N" splits into four parts, and the step of two reads id 5 as inverted and id
    // 8 as not. A last id without a letter counts as not inverted.
    for (size_t i = 0; i < delen.size(); i += 2) {
      const int32_t id = std::atoi(delen[i].c_str());
      VinkIds(chk_inp_select, std::to_string(id));
      if (i + 1 < delen.size() && platform::Trim(delen[i + 1]) == "I") omgekeerd.push_back(id);
    }
  }
  // Called by hand because the signals were blocked. It builds the inversion list from the ticked
  // inputs, so the stored inversions can be ticked only after it.
  chk_inp_selectClickCheck();
  {
    QSignalBlocker stil(chk_inp_invert);
    for (int i = 0; i < chk_inp_invert->count(); ++i)
      if (std::find(omgekeerd.begin(), omgekeerd.end(), chk_inp_invert->item(i)->data(kIdRol).toInt()) !=
          omgekeerd.end())
        chk_inp_invert->ZetAangevinkt(i, true);
  }
  VinkIds(chk_blok, x.blok);
  {
    QSignalBlocker stil(chk_bzt);
    for (int32_t n : u_actievensters::LeesIds(x.bztpunt)) {
      std::string t;
      try {
        // A stored number that cannot be turned into a detector text is passed over, so that the
        // other detectors still appear.
        t = u_prcfil::BezetNaarString(n);
      } catch (const std::exception&) {
        continue;
      }
      ToviCheckListbox::VinkTekstAan(chk_bzt, t);
    }
  }
  // Must be off before the call to ZetInvoerVelden. When the record is shown during an edit or as
  // a new one, that call then also clears what does not apply and fills in the defaults.
  tonen_ = false;
  ZetHints();
  ZetInvoerVelden();
}

// More than display: StelOmschrijvingSamen reads the tooltips of lbl_blok and lbl_bzt.
// VerwerkRecord therefore calls this before it composes a description.
void Tf_aclo::ZetHints() {
  U_basis::ZetLabelAangevinkt(chk_loko, false, lbl_loko);
  U_basis::ZetLabelAangevinkt(chk_type, false, lbl_type);
  U_basis::ZetLabelAangevinkt(chk_drgl, false, lbl_drgl);
  U_basis::ZetLabelAangevinkt(chk_blok, false, lbl_blok);
  U_basis::ZetLabelAangevinkt(chk_bzt, false, lbl_bzt);
  U_basis::ZetLabelAangevinkt(chk_inp_select, false, lbl_inp_select);
  U_basis::ZetLabelAangevinkt(chk_inp_invert, false, lbl_inp_invert);
}

// Rebuilds the inversion list and puts its ticks back by id. With inputs 5 and 8 ticked and 5
// inverted, ticking 9 gives 5, 8 and 9 with 5 still inverted. Unticking 5 removes its inversion
// too, so ticking it again starts without one.
void Tf_aclo::chk_inp_selectClickCheck() {
  // The inversion list follows the ticked inputs, keeping their ticks.
  std::vector<int32_t> omgekeerd = AangevinkteIdLijst(chk_inp_invert);
  std::vector<std::pair<std::string, int32_t>> items;
  for (int i = 0; i < chk_inp_select->count(); ++i)
    if (chk_inp_select->IsAangevinkt(i))
      items.emplace_back(NaarAnsi(chk_inp_select->item(i)->text()), chk_inp_select->item(i)->data(kIdRol).toInt());
  VulMetIds(chk_inp_invert, items);
  {
    QSignalBlocker stil(chk_inp_invert);
    for (int i = 0; i < chk_inp_invert->count(); ++i)
      if (std::find(omgekeerd.begin(), omgekeerd.end(), chk_inp_invert->item(i)->data(kIdRol).toInt()) !=
          omgekeerd.end())
        chk_inp_invert->ZetAangevinkt(i, true);
  }
  U_basis::ZetLabelAangevinkt(chk_inp_select, false, lbl_inp_select);
  U_basis::ZetLabelAangevinkt(chk_inp_invert, false, lbl_inp_invert);
}

// A drop only adds a tick; dropping a block that is already ticked does not remove it. An id that
// is not in the list has no effect.
void Tf_aclo::chk_blokDragDrop(int32_t BlokId) {
  for (int i = 0; i < chk_blok->count(); ++i)
    if (chk_blok->item(i)->data(kIdRol).toInt() == BlokId) {
      if (!chk_blok->IsAangevinkt(i)) {
        // With the signals blocked the usual handler does not run, so the label is updated by hand
        // below.
        QSignalBlocker stil(chk_blok);
        chk_blok->ZetAangevinkt(i, true);
      }
      U_basis::ZetLabelAangevinkt(chk_blok, false, lbl_blok);
      return;
    }
}

// ---- Enabling ----

void Tf_aclo::cmb_actieChange() {
  ZetInvoerVelden();
  ZetFocus();
}

void Tf_aclo::ZetInvoerVelden() {
  const bool bewerken = Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw;
  // Has to be read before tonen_ is set below. Outside an edit, or while a record is being shown,
  // it is false and the values in the controls stay as they were.
  const bool reset = bewerken && !tonen_;
  const int soort = cmb_actie->currentIndex();
  const TAcloVelden v = GeefAcloVelden(soort);
  const TFileAclo* r = Huidig();
  // The setCurrentIndex calls below would otherwise come back into this method through
  // cmb_actieChange.
  tonen_ = true;
  // 1. The kind of an output of a counter function stays.
  ZetAcloTag(cmb_actie, !(r && Status != u_f_childini::kStatusNieuw && IsUitgangVanTeller(r->id)));
  // 2.
  ZetAcloTag(chk_loko, v.Lokken);
  ZetAcloTag(chk_type, v.Treintypes);
  ZetAcloTag(chk_drgl, v.Routes);
  ZetAcloTag(chk_blok, v.Blokken);
  ZetAcloTag(chk_bzt, v.Bezetpunten);
  ZetAcloTag(cmb_blokvannaar, v.BlokPaar);
  ZetAcloTag(chk_inp_select, v.Poort);
  ZetAcloTag(chk_inp_invert, v.Poort);
  ZetAcloTag(cmb_telf, v.Telfunctie);
  ZetAcloTag(cmb_wanneer, v.Telfunctie);
  ZetAcloTag(cmb_telf2, v.Telfunctie2);
  ZetAcloTag(cmb_soortcorr, v.Telfunctie2);
  ZetAcloTag(cmb_tabl, v.Tableau);
  ZetAcloTag(chk_inverteer, v.Inverteer);
  // Applies to kind 0 alone. VerwerkRecord refuses "Niet van toepassing" for that kind, so during
  // an edit the reset below moves index 0 or lower to 1. For the other kinds it goes back to 0.
  ZetAcloTag(cmb_startwaarde, v.Startwaarde);
  ZetAcloTag(edi_basisoms, v.BasisOmschrijving);
  ZetAcloTag(edi_omschrijving, true);
  ZetAcloTag(cmb_groep, true);
  // Chooses "Handmatig" when the user switches to a kind with a second counter function. It must
  // come before the two flags below, which are derived from this index.
  if (v.Telfunctie2 && reset && cmb_soortcorr->currentIndex() < 0) cmb_soortcorr->setCurrentIndex(0);
  const bool handmatig = v.Telfunctie2 && cmb_soortcorr->currentIndex() == 0;
  const bool correctieTeller = v.Telfunctie2 && cmb_soortcorr->currentIndex() > 0;
  ZetAcloTag(spn_telf_corr, handmatig);
  ZetAcloTag(cmb_telf3, correctieTeller);
  // The fixed correction and the correction counter exclude each other, so choosing one wipes the
  // other. Going from "Handmatig" with 25 to "Positief" sets the number back to 0.
  if (reset) {
    if (handmatig) cmb_telf3->setCurrentIndex(0);
    if (correctieTeller) spn_telf_corr->setValue(0);
    // 3. What does not apply goes back.
    auto uit = [](TToviCheckListbox* l, bool geldt) {
      if (geldt) return;
      QSignalBlocker stil(l);
      l->VinkAllesUit();
    };
    uit(chk_loko, v.Lokken);
    uit(chk_type, v.Treintypes);
    uit(chk_drgl, v.Routes);
    uit(chk_bzt, v.Bezetpunten);
    uit(chk_blok, v.Blokken);
    if (!v.BlokPaar) cmb_blokvannaar->setCurrentIndex(0);
    if (!v.Tableau) cmb_tabl->setCurrentIndex(0);
    if (!v.Telfunctie) {
      cmb_telf->setCurrentIndex(0);
      cmb_wanneer->setCurrentIndex(-1);
    }
    if (!v.Telfunctie2) {
      cmb_telf2->setCurrentIndex(0);
      cmb_telf3->setCurrentIndex(0);
      cmb_soortcorr->setCurrentIndex(-1);
      spn_telf_corr->setValue(0);
    }
    if (!v.Inverteer) chk_inverteer->setChecked(false);
    if (!v.BasisOmschrijving) edi_basisoms->clear();
    if (!v.Poort) {
      QSignalBlocker stil(chk_inp_select);
      chk_inp_select->VinkAllesUit();
      // Unticking the inputs was done with blocked signals, so the inversion list does not follow
      // by itself and is emptied here.
      VulMetIds(chk_inp_invert, {});
    }
    // 4.
    if (!v.Startwaarde)
      cmb_startwaarde->setCurrentIndex(0);
    else if (cmb_startwaarde->currentIndex() <= 0)
      cmb_startwaarde->setCurrentIndex(1);
  }
  // Set to false rather than back to an earlier value, so this method should not be called halfway
  // through showing a record.
  tonen_ = false;
  if (reset) ZetHints();
  // Comes after all the tags are set, and before the line that copies the enabled state of
  // edi_basisoms to its label.
  Tf_childini::ZetInvoerVelden();
  // 5.
  lbl_basisoms->setEnabled(edi_basisoms->isEnabled());
}

void Tf_aclo::ZetFocus() {
  Tf_childini::ZetFocus();
  for (TToviCheckListbox* l : {chk_loko, chk_type, chk_drgl, chk_blok, chk_bzt, chk_inp_select, chk_inp_invert})
    KleurCheckListbox(l);
}

// ---- New, commit, delete ----

void* Tf_aclo::InsertRecord(uint8_t Soort) {
  // Only a copy passes the current record on as source; a plain new record starts without one.
  const TFileAclo* bron = Soort == u_f_childini::kStatusKopie ? Huidig() : nullptr;
  // nieuw_ owns the record while it is being entered, and the caller gets a bare pointer to it.
  // LeesAclo finishes before reset releases an earlier record, so the source can still be read
  // during the call.
  nieuw_.reset(u_varfil::LeesAclo("\x1b\x1b", bron));
  return nieuw_.get();
}

// Puts the chosen block pair, blocks or detectors in the place of the first "@". With the base
// "Blok @ vrij" and the tooltip lines "12" and "15" the result is "Blok 12 15 vrij". Meant for
// kinds with BasisOmschrijving; the tooltips must be up to date.
std::string Tf_aclo::StelOmschrijvingSamen(const std::string& Basis, const TAcloVelden& v) const {
  std::string bron;
  if (v.BlokPaar)
    bron = NaarAnsi(cmb_blokvannaar->currentText());
  else if (v.Blokken)
    bron = NaarAnsi(lbl_blok->toolTip());
  else
    bron = NaarAnsi(lbl_bzt->toolTip());
  std::string regels;
  for (const std::string& regel : platform::Splits(bron, '\n')) {
    const std::string s = platform::Trim(regel);
    if (s.empty()) continue;
    if (!regels.empty()) regels += ' ';
    regels += s;
  }
  const size_t at = Basis.find('@');
  // Only the first "@" is replaced, and later ones stay in the text. A base without "@" is
  // returned unchanged apart from the length limit.
  std::string uit = at == std::string::npos ? Basis : Basis.substr(0, at) + regels + Basis.substr(at + 1);
  if (uit.size() > kMaxOmschrijving) uit.resize(kMaxOmschrijving);
  return uit;
}

// Runs in three stages: read the controls, check them, store them. The first failed check shows
// its message with the control concerned and returns, so nothing in the record has changed by
// then.
void Tf_aclo::VerwerkRecord() {
  const bool nieuw = Status == u_f_childini::kStatusNieuw;
  // A new record is still held by nieuw_, while an existing one is changed in place.
  TFileAclo* r = nieuw ? nieuw_.get() : Huidig();
  if (!r || !u_varfil::LijstAclo) return;
  ZetHints();
  const int soort = cmb_actie->currentIndex();
  const TAcloVelden v = GeefAcloVelden(soort);
  const std::string oms = platform::Trim(NaarAnsi(edi_omschrijving->text()));
  const std::string basis = platform::Trim(NaarAnsi(edi_basisoms->text()));
  const auto lokken = AangevinkteIdLijst(chk_loko);
  const auto types = AangevinkteIdLijst(chk_type);
  const auto routes = AangevinkteIdLijst(chk_drgl);
  const auto blokken = AangevinkteIdLijst(chk_blok);
  const int bzt = chk_bzt->TelAangevinkt();
  const int inputs = chk_inp_select->TelAangevinkt();
  const int32_t telf = GekozenId(cmb_telf), telf2 = GekozenId(cmb_telf2), telf3 = GekozenId(cmb_telf3);
  const std::string opt = "De optie \"Wanneer waar\" mag niet worden gebruikt. Deze logische actie ";

  // 1 .. 16, in this order.
  if (oms.empty() && (!v.BasisOmschrijving || basis.empty()))
    return ToonFout("Ingave omschrijving verplicht!", edi_omschrijving);
  // Stops the index -1 here, which would otherwise become 255 in the conversion to uint8_t further
  // down.
  if (soort < 0) return ToonFout("Het veld \"Waar wanneer\" heeft een ongeldige waarde!", cmb_actie);
  if (soort == 0 && cmb_startwaarde->currentIndex() <= 0)
    return ToonFout("De waarde van \"Startwaarde\" is niet toegestaan!", cmb_startwaarde);
  // An existing action may not take a kind other than 0 while a special action with aansturing 13
  // has it as its result, or while a switch in the track overview refers to it. A new record is
  // not tested, since nothing can refer to it yet.
  if (soort != 0 && !nieuw) {
    if (u_varfil::LijstActi)
      for (int i = 0; i < u_varfil::LijstActi->Count(); ++i) {
        const u_varfil::TFileActi* a = u_varfil::LijstActi->Records(i);
        if (a->aansturing == 13 && a->acloid == r->id)
          return ToonFout(opt + "is het resultaat van speciale\nactie: " + a->omschrijving, cmb_actie);
      }
    const std::string schakelaar = u_actievensters::GeefSchakelaarVanActie(mdi_, r->id, false);
    // Without a track overview nothing can be said of the switches.
    if (!schakelaar.empty() && u_actievensters::HeeftBaanoverzicht(mdi_))
      return ToonFout(opt + schakelaar, cmb_actie);
  }
  if (v.Blokken && blokken.empty()) return ToonFout("Er is geen blok geselecteerd!", chk_blok);
  // Kinds 33 and 34 show the locomotive list but accept an empty selection.
  if (v.Lokken && soort != 33 && soort != 34 && lokken.empty())
    return ToonFout("Er is geen locomotief geselecteerd!", chk_loko);
  if (v.BlokPaar && cmb_blokvannaar->currentIndex() <= 0)
    return ToonFout("Er is geen \"van/naar\" blok geselecteerd!", cmb_blokvannaar);
  if (v.Treintypes && types.empty()) return ToonFout("Er is geen \"treintype\" geselecteerd!", chk_type);
  if (v.Routes && routes.empty()) return ToonFout("Er is geen \"variabele treinroutere\" geselecteerd!", chk_drgl);
  if (v.Poort && inputs < 2)
    return ToonFout("Er moeten minimaal 2 logische acties als input worden geselecteerd!", chk_inp_select);
  if (v.Bezetpunten && bzt == 0) return ToonFout("Er is geen bezetmeldpunt geselecteerd!", chk_bzt);
  // Several of one are allowed against one of the other: three locomotives with one block pass,
  // two with two blocks do not. Kinds 29 and 30 get the same rule for train types below.
  if (In(soort, {3, 4, 7}) && lokken.size() >= 2 && blokken.size() >= 2)
    return ToonFout(
        "Er zijn zowel meerdere locomotieven als meerdere blokken gekozen. Dit is niet toegestaan. Bij \xE9\xE9n van "
        "beide moet er slechts 1 zijn geselecteerd.",
        chk_blok);
  if ((soort == 29 || soort == 30) && types.size() >= 2 && blokken.size() >= 2)
    return ToonFout(
        "Er zijn zowel meerdere treintypes als meerdere blokken gekozen. Dit is niet toegestaan. Bij \xE9\xE9n van "
        "beide moet er slechts 1 zijn geselecteerd.",
        chk_blok);
  if (v.Telfunctie) {
    if (telf == 0) return ToonFout("Er is nog geen telfunctie geselecteerd!", cmb_telf);
    if (cmb_wanneer->currentIndex() < 0) return ToonFout("De vergelijking nog opgeven!", cmb_wanneer);
    // Nested because the one kind with a second counter function also uses the first. The
    // functions chosen must all differ, and a third is required only when the correction is not
    // "Handmatig".
    if (v.Telfunctie2) {
      if (telf2 == 0) return ToonFout("Er is nog geen 2de telfunctie geselecteerd!", cmb_telf2);
      if (telf2 == telf)
        return ToonFout("De 2de telfunctie mag niet gelijk zijn aan de eerste telfunctie!", cmb_telf2);
      const int sc = cmb_soortcorr->currentIndex();
      if (sc > 0 && telf3 == 0) return ToonFout("De telfunctie voor de correctie nog opgeven!", cmb_telf3);
      if (sc > 0 && (telf3 == telf || telf3 == telf2))
        return ToonFout("De correctie telfunctie mag niet gelijk zijn aan de eerste of 2de telfunctie!", cmb_telf3);
    }
  }
  if (v.Tableau && GekozenId(cmb_tabl) == 0) return ToonFout("Er is nog geen extern tableau geselecteerd!", cmb_tabl);
  // The "@" marks where the names go, so a base text without it would never show what was
  // selected.
  if (!basis.empty() && basis.find('@') == std::string::npos)
    return ToonFout("In de basis omschrijving moet een @ zijn opgenomen!", edi_basisoms);

  // Everything is checked: the new values go into a copy, which is written
  // first; only a written record takes them over.
  TFileAclo n = *r;
  n.actie = static_cast<uint8_t>(soort);
  // From here on, a field that the kind does not use gets its neutral value, so nothing of an
  // earlier kind stays behind in the record.
  n.inverteer = v.Inverteer && chk_inverteer->isChecked();
  n.groep = static_cast<int8_t>(std::max(0, cmb_groep->currentIndex()) - 1);
  n.startwaarde = static_cast<uint8_t>(v.Startwaarde ? std::max(0, cmb_startwaarde->currentIndex()) : 0);
  n.locomotief = v.Lokken ? AangevinkteIds(chk_loko) : std::string();
  n.treintype = v.Treintypes ? AangevinkteIds(chk_type) : std::string();
  n.treinroutes = v.Routes ? AangevinkteIds(chk_drgl) : std::string();
  n.blok = v.Blokken ? AangevinkteIds(chk_blok) : std::string();
  n.bztpunt.clear();
  if (v.Bezetpunten)
    for (int i = 0; i < chk_bzt->count(); ++i) {
      if (!chk_bzt->IsAangevinkt(i)) continue;
      int nr = 0;
      try {
        // The text of the item is converted back to the number that is stored. An item that cannot
        // be converted is left out of the list.
        nr = u_prcfil::BezetNaarNummer(NaarAnsi(chk_bzt->item(i)->text()));
      } catch (const std::exception&) {
        continue;
      }
      if (!n.bztpunt.empty()) n.bztpunt += ',';
      n.bztpunt += std::to_string(nr);
    }
  n.andor.clear();
  if (v.Poort) {
    const auto omgekeerd = AangevinkteIdLijst(chk_inp_invert);
    // Writes the pairs that ToonGegevens reads: inputs 5 and 8, with 5 inverted, become "5,I,8,N".
    // The number of parts must stay even.
    for (int32_t id : AangevinkteIdLijst(chk_inp_select)) {
      if (!n.andor.empty()) n.andor += ',';
      n.andor += std::to_string(id) + "," +
                 (std::find(omgekeerd.begin(), omgekeerd.end(), id) != omgekeerd.end() ? "I" : "N");
    }
  }
  // -1 in both means no block pair.
  n.blokvan = n.bloknaar = -1;
  if (v.BlokPaar) {
    const auto delen = platform::Splits(NaarAnsi(cmb_blokvannaar->currentData().toString()), '|');
    if (delen.size() == 2) {
      n.blokvan = std::atoi(delen[0].c_str());
      n.bloknaar = std::atoi(delen[1].c_str());
    }
  }
  n.telf = n.telf2 = n.telf3 = n.telfcorr = 0;
  n.soortcorr = -1;
  n.wanneer.clear();
  if (v.Telfunctie) {
    n.telf = telf;
    n.wanneer = NaarAnsi(cmb_wanneer->currentText());
    if (v.Telfunctie2) {
      n.telf2 = telf2;
      // Exactly one form of correction is kept: kind 0 stores the number and clears telf3, kinds 1
      // and 2 store telf3 and set the number to 0. Without a second counter function soortcorr
      // stays -1.
      n.soortcorr = std::max(0, cmb_soortcorr->currentIndex());
      n.telfcorr = n.soortcorr == 0 ? spn_telf_corr->value() : 0;
      n.telf3 = n.soortcorr == 0 ? 0 : telf3;
    }
  }
  n.tabl = v.Tableau ? GekozenId(cmb_tabl) : 0;
  n.basisoms = v.BasisOmschrijving ? basis : std::string();
  // A base description takes precedence: the composed text then replaces what was typed as
  // description.
  n.omschrijving = n.basisoms.empty() ? oms : StelOmschrijvingSamen(n.basisoms, v);

  // The record is overwritten in place before Bewaar writes it, so this copy holds the values to
  // return to when writing fails.
  const TFileAclo oud = *r;
  // The run-time values stay the engine's.
  n.waarde = r->waarde;
  *r = n;
  // Not stored: memory keeps what the file keeps, the value and loop state
  // stay the engine's, and the edit stays open.
  if (!u_actieopslag::Bewaar<TFileAclo>(*this, *u_varfil::LijstAclo, nieuw_, r, oud,
                                        [](TFileAclo* x) { return u_varfil::SchrijfAclo(x); },
                                        [](TFileAclo& terug, const TFileAclo& nu) {
                                          terug.waarde = nu.waarde;
                                          terug.loop = nu.loop;
                                        }))
    return;
  // Shows the stored description, which may have been composed or cut and so can differ from what
  // was typed.
  edi_omschrijving->setText(NaarQString(r->omschrijving));
  RegelTekst = r->omschrijving;
  Tf_childini::VerwerkRecord();
  // Reached only after a successful write, so other windows do not pick up values that were not
  // stored.
  if (mdi_) mdi_->BijwerkenAfhankelijkeWindows(this);
}

// A step names a logical action in its own field, and in its stop parameter:
// "id,state" when it waits for the action (behaviour 8 or 9), the 7th to 9th
// "|" item of the wagon-load handling (behaviour 10).
namespace {
bool StapGebruiktActie(const u_varfil::TFileDvre& Stap, const std::string& Id) {
  // 0 stands for no action and is not compared.
  if (Stap.NietInrijdenActie != 0 && std::to_string(Stap.NietInrijdenActie) == Id) return true;
  auto is = [&Id](const std::string& Item) { return platform::Trim(Item) == Id; };
  // Compares whole trimmed items as text: with behaviour 8, "12,1" refers to action 12 and not to
  // action 1.
  if (Stap.Rijgedrag == 8 || Stap.Rijgedrag == 9) {
    const std::vector<std::string> items = platform::Splits(Stap.VerderAls, ',');
    return !items.empty() && is(items.front());
  }
  if (Stap.Rijgedrag == 10) {
    const std::vector<std::string> items = platform::Splits(Stap.VerderAls, '|');
    // Counted from zero these are items 6, 7 and 8; the second condition covers texts with fewer
    // items.
    for (size_t i = 6; i < 9 && i < items.size(); ++i)
      if (is(items[i])) return true;
  }
  return false;
}
}  // namespace

// Looks for the first use of this action elsewhere and returns it as the end of the sentence that
// MagVerwijderen begins. An empty text means that no use was found. Tables tested for null are
// skipped when not loaded. A new field that refers to a logical action needs a test here, or its
// action could be deleted while in use.
std::string Tf_aclo::VerwijderBezwaar(const TFileAclo& r) const {
  const int32_t id = r.id;
  const std::string sid = std::to_string(id);
  auto q = [](const std::string& s) { return "\"" + s + "\""; };
  if (u_varfil::LijstActi)
    for (int i = 0; i < u_varfil::LijstActi->Count(); ++i) {
      const u_varfil::TFileActi* a = u_varfil::LijstActi->Records(i);
      if (a->acloid == id) return "is de uitkomst van actie: " + a->omschrijving;
      // A condition on a logical action is written as "l" plus its id, in either case. Whole items
      // are compared, so "L12" matches action 12 but "l120" does not.
      for (const std::string& item : platform::Splits(a->bezetmelders, ','))
        if (platform::KleineLetters(platform::Trim(item)) == "l" + sid)
          return "is een conditie van actie " + q(a->omschrijving) + "!";
    }
  if (u_varfil::LijstDrgl)
    for (int i = 0; i < u_varfil::LijstDrgl->Count(); ++i)
      if (u_varfil::LijstDrgl->Records(i)->logacti == id)
        return "wordt gebruikt in variabele treinroute " + q(u_varfil::LijstDrgl->Records(i)->omschrijving) + "!";
  if (u_actievensters::HeeftBaanoverzicht(mdi_)) {
    const std::string s = u_actievensters::GeefSchakelaarVanActie(mdi_, id, true);
    if (!s.empty()) return s;
  }
  for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i) {
    const TFileAclo* a = u_varfil::LijstAclo->Records(i);
    if (a->id == id) continue;
    // The ids stand at the even positions with "I" or "N" between them, hence the step of two.
    const auto delen = platform::Splits(a->andor, ',');
    for (size_t j = 0; j < delen.size(); j += 2)
      if (platform::Trim(delen[j]) == sid) return "is inputconditie (AND/OR) van logische actie " + q(a->omschrijving) + "!";
  }
  if (u_varfil::LijstDvhe)
    for (int i = 0; i < u_varfil::LijstDvhe->Count(); ++i) {
      const u_varfil::TFileDvhe* d = u_varfil::LijstDvhe->Records(i);
      if (d->aclo == id)
        return "komt voor bij vaste treinroute " + q(d->omschrijving) + " als controle bij starten vaste treinroute!";
      u_varfil::TDvreLijst stappen;
      try {
        u_varfil::LeesDvre(d->id, &stappen);
      } catch (const std::exception&) {
        continue;
      }
      // The message counts the steps from 1, so index 0 is reported as "regel 1".
      for (size_t s = 0; s < stappen.size(); ++s)
        if (StapGebruiktActie(stappen[s], sid))
          return "komt voor bij vaste treinroute " + q(d->omschrijving) + " in regel " + std::to_string(s + 1) + "!";
    }
  if (u_varfil::LijstTelf)
    for (int i = 0; i < u_varfil::LijstTelf->Count(); ++i) {
      const u_varfil::TFileTelf* t = u_varfil::LijstTelf->Records(i);
      // An action can be input, reset or output of a counter function. The inputs are lists of
      // ids, the reset is a single id, and the outputs are gone through one by one below.
      bool gebruikt = BevatId(t->acloidplus, id) || BevatId(t->acloidmin, id) || BevatId(t->acloidtogplus, id) ||
                      BevatId(t->acloidtogmin, id) || t->acloidreset == id;
      for (int32_t u : t->resultacloid) gebruikt = gebruikt || u == id;
      if (gebruikt) return "komt voor in telfunctie " + q(t->omschrijving) + "!";
    }
  if (u_varfil::LijstLofu)
    for (int i = 0; i < u_varfil::LijstLofu->Count(); ++i) {
      const u_varfil::TFileLofu* l = u_varfil::LijstLofu->Records(i);
      if (l->aclo == id || BevatId(l->zetaan, id) || BevatId(l->zetuit, id) || BevatId(l->toggle, id))
        return "komt voor in locomotieffunctie " + q(l->omschrijving) + "!";
    }
  if (u_varfil::LijstOpst)
    for (int i = 0; i < u_varfil::LijstOpst->Count(); ++i) {
      const u_varfil::TFileOpst* o = u_varfil::LijstOpst->Records(i);
      if (o->acloid == id || o->aclovertid == id || o->acloblok == id || o->acloplaats == id)
        return "komt voor bij blokgroep " + q(o->omschrijving) + "!";
    }
  if (u_varfil::LijstBlav)
    for (int i = 0; i < u_varfil::LijstBlav->Count(); ++i) {
      const u_varfil::TFileBlav* b = u_varfil::LijstBlav->Records(i);
      if (std::find(b->acloid.begin(), b->acloid.end(), id) != b->acloid.end())
        return "komt voor bij blok " + std::to_string(b->bloknr) + " (dynamische snelheid)!";
      if (b->acloidoptvoorrangnasec == id || b->acloidoptminwtijdkeren == id || b->acloidoptvrijetijd == id ||
          b->acloidoptgeenwachttijd == id)
        return "komt voor bij blok " + std::to_string(b->bloknr) + " (uitzetten opties)!";
    }
  if (u_varfil::LijstBtyp)
    for (int i = 0; i < u_varfil::LijstBtyp->Count(); ++i) {
      const u_varfil::TFileBtyp* b = u_varfil::LijstBtyp->Records(i);
      if (std::find(b->acloid.begin(), b->acloid.end(), id) != b->acloid.end())
        return "komt voor bij bloktype " + q(b->omschrijving) + " (dynamische snelheid)!";
    }
  if (u_varfil::LijstLseq)
    for (int i = 0; i < u_varfil::LijstLseq->Count(); ++i) {
      const u_varfil::TFileLseq* s = u_varfil::LijstLseq->Records(i);
      const std::string kop = "komt voor sequens " + q(s->omschrijving);
      if (s->acloid_in1 == id || s->acloid_in2 == id) return kop + " bij inschakelen!";
      if (s->acloid_af == id) return kop + " bij afbreken!";
      // Steps are separated by "|" and the fields within a step by the escape character. Only the
      // first field is compared, as that one holds the action id.
      for (const std::string& stap : platform::Splits(s->sequens, '|')) {
        const auto velden = platform::Splits(stap, '\x1b');
        if (!velden.empty() && std::atoi(velden[0].c_str()) == id) return kop + " bij een sequensregel!";
      }
    }
  return {};
}

// Clears teVerwijderen_ first, so that permission for an earlier record cannot carry over to this
// one. A new record, or no record at all, needs no search for uses.
bool Tf_aclo::MagVerwijderen() {
  teVerwijderen_ = -1;
  if (Status == u_f_childini::kStatusNieuw || !Huidig()) return true;
  return u_actieopslag::MagWeg("Deze logische actie ", VerwijderBezwaar(*Huidig()), Huidig()->id, teVerwijderen_);
}

void Tf_aclo::VerwijderRecord() {
  if (Status == u_f_childini::kStatusNieuw) {
    // A new record is held only by nieuw_, so dropping it is enough. HuidigRecord is cleared
    // before the base class continues, because it could still point to the released record.
    nieuw_.reset();
    HuidigRecord = nullptr;
    Tf_childini::VerwijderRecord();
    return;
  }
  // Works out again which record is meant, from the id that MagVerwijderen dealt with. Null means
  // there is nothing left to delete, and the method stops.
  TFileAclo* r = u_actieopslag::NogTeVerwijderen(HuidigRecord, teVerwijderen_, u_varfil::LijstAclo);
  if (!r) return;
  // Copied beforehand because the id is still needed after the record has been deleted.
  const int32_t id = r->id;
  // If deleting fails, the links and the current record stay as they are.
  if (!u_varfil::VerwijderAclo(r)) return;
  u_actievensters::OntkoppelAclo(mdi_, r, id);
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
  if (mdi_) mdi_->BijwerkenAfhankelijkeWindows(this);
}

}  // namespace u_f_aclo

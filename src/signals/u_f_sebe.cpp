/*
 * Shows signal aspects one record at a time and lets the user add, copy, change and delete them,
 * with a tab of extra properties for each signal system. ToonGegevens brings the current record
 * into the controls; VerwerkRecord checks them, copies them back and writes the file. The system
 * number links everything: it is at once the stored typestelsel, the index in the choice list, the
 * tab index and the row in perStelsel. The "Tag" property of a control holds whether it takes part
 * in editing (1) or not (2), and ZetInvoerVelden sets it anew for the chosen system.
 */
#include "u_f_sebe.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "ansi.h"
#include "berichten.h"
#include "u_prcfil.h"
#include "u_varia.h"

namespace u_f_sebe {

using platform::NaarAnsi;
using platform::NaarQString;
using u_f_childini::kStatusKopie;
using u_f_childini::kStatusNieuw;
using u_f_childini::kStatusWijzigen;
using u_varfil::TFileSeBe;

namespace {

// The index is stored as typestelsel, so the order is part of the file data: 1 is German, 3
// Belgian, 5 the Dutch semaphores, and the code tests for these numbers. A new system can only go
// at the end, and the loops and checks that use 7 must grow with it. The texts are single-byte
// ANSI, hence \xEB, and pass through NaarQString.
constexpr const char* kStandStelsels[] = {"Nederland",  "Duitsland", "Frankrijk", "Belgi\xEB",
                                          "Zwitserland", "Nederlands armseinstelsel", "Verkeerslichten"};
// The index is stored as betekenis, 0 to 4. ToonGegevens compares with 5 before selecting, so a
// sixth meaning needs that limit raised too.
constexpr const char* kStandBetekenissen[] = {"Stoppen", "Beperkte snelheid", "Maximum snelheid", "Wisselstraat",
                                         "Bijzonder"};
// Tab titles in the order of kStandStelsels, because ZetInvoerVelden selects the tab by the system
// number.
constexpr const char* kStandPaginas[] = {"Nederlands", "Duits", "Frans", "Belgisch", "Zwitsers",
                                         "Nederlands (armseinen)", "Verkeerslichten"};

// Starts with Tag 2, not editable, until ZetInvoerVelden finds that its system is the chosen one.
// The box carries its own text, so the form row gets no separate label.
QCheckBox* StandVink(QWidget* ouder, QFormLayout* vorm, const char* naam, const char* tekst) {
  auto* c = new QCheckBox(NaarQString(tekst), ouder);
  c->setObjectName(naam);
  c->setProperty("Tag", 2);
  vorm->addRow(c);
  return c;
}

QComboBox* StandKeuze(QWidget* ouder, QFormLayout* vorm, const char* naam, const char* label) {
  auto* c = new QComboBox(ouder);
  c->setObjectName(naam);
  c->setProperty("Tag", 2);
  vorm->addRow(NaarQString(label), c);
  return c;
}

// Builds three radio buttons whose ids equal their number: with prefix "Hp" they are Hp0, Hp1 and
// Hp2 with ids 0, 1 and 2. That id is what the record stores, so no translation is needed. The
// button group comes back through groep and is owned by the box.
QGroupBox* StandGroep(QWidget* ouder, QFormLayout* vorm, const char* naam, const char* titel, const char* prefix,
                      QButtonGroup*& groep) {
  auto* g = new QGroupBox(NaarQString(titel), ouder);
  g->setObjectName(naam);
  g->setProperty("Tag", 2);
  auto* l = new QVBoxLayout(g);
  groep = new QButtonGroup(g);
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(NaarQString(prefix + std::to_string(i)), g);
    l->addWidget(b);
    groep->addButton(b, i);
  }
  vorm->addRow(g);
  return g;
}

// Fills a choice list with "N.v.t." and the aspects of one system, and
// chooses the aspects chosen before again.
void VulStandKeuzes(QComboBox* box, uint8_t stelsel) {
  // The chosen id has to be read before clear() drops the items. Ids are compared rather than
  // positions, since aspects may have been added or removed since the last fill.
  const int32_t was = Tf_sebe::KeuzeId(box);
  QSignalBlocker stil(box);
  box->clear();
  box->addItem(NaarQString("N.v.t."), -1);
  // Position 0 is "N.v.t.", so an aspect that no longer exists, or now belongs to another system,
  // falls back to that.
  int kies = 0;
  if (u_varfil::LijstSebe)
    for (int i = 0; i < u_varfil::LijstSebe->Count(); ++i) {
      const TFileSeBe* b = u_varfil::LijstSebe->Records(i);
      if (b->typestelsel != stelsel) continue;
      box->addItem(NaarQString(b->oms), b->id);
      if (b->id == was) kies = box->count() - 1;
    }
  box->setCurrentIndex(kies);
}

// Searches from the end down to 1; position 0 is "N.v.t." and is what remains when the id is not
// in the list, as with -1. On an empty box the index simply stays -1.
void KiesStandId(QComboBox* box, int32_t id) {
  int kies = 0;
  for (int i = box->count() - 1; i >= 1; --i)
    if (box->itemData(i).toInt() == id) {
      kies = i;
      break;
    }
  QSignalBlocker stil(box);
  box->setCurrentIndex(kies);
}

// An empty box has index -1, which KeuzeId reads as -1, the same value as "N.v.t.".
void LeegStandKeuze(QComboBox* box) {
  QSignalBlocker stil(box);
  box->clear();
}

}  // namespace

Tf_sebe::Tf_sebe(QMdiArea* Area, u_f_mdi::Tf_mdi* Mdi) : Tf_childini(Area), mdi_(Mdi) {
  setObjectName("f_sebe");
  setWindowTitle(NaarQString("Onderhouden seinstanden"));
  TabelNaam = "seinstand";
  HelpContext = BasisHelpContext = 17500;
  ZetPaneelBreedte(420);

  auto* pagina = new QVBoxLayout(tab_algemeen);
  auto* vorm = new QFormLayout;
  pagina->addLayout(vorm);
  edi_oms = new QLineEdit(tab_algemeen);
  edi_oms->setObjectName("edi_oms");
  edi_oms->setMaxLength(35);
  edi_oms->setProperty("Tag", 1);
  vorm->addRow(NaarQString("&Omschrijving"), edi_oms);
  cmb_typestelsel = new QComboBox(tab_algemeen);
  cmb_typestelsel->setObjectName("cmb_typestelsel");
  cmb_typestelsel->setProperty("Tag", 1);
  vorm->addRow(NaarQString("&Type stelsel"), cmb_typestelsel);
  cmb_betekenis = new QComboBox(tab_algemeen);
  cmb_betekenis->setObjectName("cmb_betekenis");
  cmb_betekenis->setProperty("Tag", 1);
  for (const char* b : kStandBetekenissen) cmb_betekenis->addItem(NaarQString(b));
  vorm->addRow(NaarQString("&Betekenis"), cmb_betekenis);
  edt_verklaring = new QLineEdit(tab_algemeen);
  edt_verklaring->setObjectName("edt_verklaring");
  edt_verklaring->setMaxLength(75);
  edt_verklaring->setProperty("Tag", 1);
  vorm->addRow(NaarQString("&Verklaring"), edt_verklaring);
  edt_defpict = new QLineEdit(tab_algemeen);
  edt_defpict->setObjectName("edt_defpict");
  edt_defpict->setMaxLength(75);
  edt_defpict->setProperty("Tag", 1);
  vorm->addRow(NaarQString("&Default plaatje"), edt_defpict);

  pag_seinstelsel = new QTabWidget(tab_algemeen);
  pag_seinstelsel->setObjectName("pag_seinstelsel");
  // The seven systems' tabs side by side in view: the edit pane is as wide
  // as they need.
  pag_seinstelsel->setUsesScrollButtons(false);
  pag_seinstelsel->setElideMode(Qt::ElideNone);
  pagina->addWidget(pag_seinstelsel, 1);
  // Both arrays are indexed by system number, so p[3] is the form on the Belgian tab.
  std::array<QFormLayout*, 7> p {};
  std::array<QWidget*, 7> w {};
  for (size_t i = 0; i < 7; ++i) {
    w[i] = new QWidget(pag_seinstelsel);
    p[i] = new QFormLayout(w[i]);
    pag_seinstelsel->addTab(w[i], NaarQString(kStandPaginas[i]));
  }
  chk_nietbeveiligd = StandVink(w[0], p[0], "chk_nietbeveiligd", "&Inrijden niet beveiligd gebied");
  chk_nedvertakking = StandVink(w[0], p[0], "chk_nedvertakking", "&Stand richitngaanwijzer");
  chk_duitssh1 = StandVink(w[1], p[1], "chk_duitssh1", "&Rangeerstand : Sh1");
  rgr_duitshp = StandGroep(w[1], p[1], "rgr_duitshp", "&Hoofdsein (=Hp)", "Hp", grp_duitshp);
  rgr_duitsvr = StandGroep(w[1], p[1], "rgr_duitsvr", "Voor&sein (=Vr)", "Vr", grp_duitsvr);
  chk_frnietbeveiligd = StandVink(w[2], p[2], "chk_frnietbeveiligd", "&Inrijden niet beveiligd gebied");
  chk_frextrageel = StandVink(w[2], p[2], "chk_frextrageel", "Toon e&xtra geel op voorafgaand sein");
  cmb_belgsebeid = StandKeuze(w[3], p[3], "cmb_belgsebeid", "Bij &snelheidbeperking");
  cmb_belgsebeidkeper = StandKeuze(w[3], p[3], "cmb_belgsebeidkeper", "&Met keper toon");
  cmb_belgsebeidkopsp = StandKeuze(w[3], p[3], "cmb_belgsebeidkopsp", "&Naar kopspoor toon");
  chk_belgnietbeveiligd = StandVink(w[3], p[3], "chk_belgnietbeveiligd", "&Inrijden niet beveiligd gebied");
  chk_chfahrbegriff6 = StandVink(w[4], p[4], "chk_chfahrbegriff6", "Fahrbegriff 6 (40km en na volgend sein stoppen)");
  chk_chdwergje = StandVink(w[4], p[4], "chk_chdwergje", "Stand van een dwergsein (behalve stoppen)");
  cmb_nedarmsebeidbep = StandKeuze(w[5], p[5], "cmb_nedarmsebeidbep", "Volgend sein beperkt");
  cmb_nedarmsebeidmax = StandKeuze(w[5], p[5], "cmb_nedarmsebeidmax", "Volgend sein veilig");
  p[6]->addRow(new QLabel(NaarQString("Geen aanvllende eigenschappen van toepassing"), w[6]));

  {
    QSignalBlocker stil(cmb_typestelsel);
    for (const char* s : kStandStelsels) cmb_typestelsel->addItem(NaarQString(s));
    // A combo box selects its first item as soon as one is added; this puts it back to no choice
    // until a record is shown.
    cmb_typestelsel->setCurrentIndex(-1);
  }
  connect(cmb_typestelsel, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { cmb_typestelselClick(); });
  // Uses clicked, which only a user action sends. The setChecked calls in ToonGegevens and
  // ZetInvoerVelden therefore do not run this handler and cannot wipe the Hp and Vr choices.
  connect(chk_duitssh1, &QCheckBox::clicked, this, [this] { chk_duitssh1Click(); });
  ZetHerbouwBijSluiten();
}

bool Tf_sebe::Bewerkt() const { return Status == kStatusWijzigen || Status == kStatusNieuw; }

// Gives 0 to 2, or -1 when no button is checked.
int Tf_sebe::GroepKeuze(const QButtonGroup* Groep) { return Groep->checkedId(); }

// An index outside 0 to 2 clears the group. An exclusive group does not let its checked button be
// unchecked, so exclusivity is switched off for a moment.
void Tf_sebe::ZetGroepKeuze(QButtonGroup* Groep, int Index) {
  if (Index >= 0 && Index < 3) {
    Groep->button(Index)->setChecked(true);
    return;
  }
  Groep->setExclusive(false);
  for (QAbstractButton* b : Groep->buttons()) b->setChecked(false);
  Groep->setExclusive(true);
}

// Position 0 ("N.v.t.") and no choice (-1) both give -1; from position 1 on the item data holds
// the id of an aspect.
int32_t Tf_sebe::KeuzeId(const QComboBox* Box) {
  if (Box->currentIndex() <= 0) return -1;
  return Box->currentData().toInt();
}

void Tf_sebe::InitGegevens() {
  TabelCode = "sebe";
  VeldLijst =
      "oms,,verklaring,,typestelsel,,betekenis,,defpict,,nietbeveiligd,,nedvertakking,,duitssh1,,duitshp,,duitsvr,,"
      "frnietbeveiligd,,frextrageel,,belgsebeid,,belgsebeidkeper,,belgsebeidkopsp,,belgnietbeveiligd,,"
      "chfahrbegriff6,,chdwergje,,nedarmbeperkt,,nedarmmax,,";
  Tf_childini::InitGegevens();
}

// Rebuilds the row texts with the same naming function that VerwerkRecord uses, and sorts once
// after all rows have their text.
void Tf_sebe::VoorVullenLijst() {
  auto& lijst = u_varfil::LijstSebe;
  if (!lijst) return;
  for (int i = 0; i < lijst->Count(); ++i) lijst->ZetTekst(i, u_prcfil::GeefSeinStandNaam(lijst->Records(i)), false);
  lijst->Sort();
}

void* Tf_sebe::InsertRecord(uint8_t Soort) {
  // Only a copy hands over the current record; a new aspect starts with nullptr.
  return u_varfil::LeesSebe("", Soort == kStatusKopie ? Stand() : nullptr);
}

void Tf_sebe::VulBelgischeKeuzes() {
  for (QComboBox* b : {cmb_belgsebeid, cmb_belgsebeidkeper, cmb_belgsebeidkopsp}) VulStandKeuzes(b, 3);
}

void Tf_sebe::VulArmseinKeuzes() {
  for (QComboBox* b : {cmb_nedarmsebeidbep, cmb_nedarmsebeidmax}) VulStandKeuzes(b, 5);
}

void Tf_sebe::cmb_typestelselClick() { EnableItems(); }

// Without a record all controls are emptied. With one, the system is set first, then the enabling,
// then the values, as the enabling step may preset or clear fields.
void Tf_sebe::ToonGegevens() {
  tonen_ = true;
  const TFileSeBe* r = Stand();
  QCheckBox* vinken[] = {chk_nietbeveiligd,   chk_nedvertakking, chk_duitssh1,          chk_frnietbeveiligd,
                         chk_frextrageel,     chk_belgnietbeveiligd, chk_chfahrbegriff6, chk_chdwergje};
  if (!r) {
    edi_oms->clear();
    edt_verklaring->clear();
    edt_defpict->clear();
    {
      QSignalBlocker a(cmb_typestelsel);
      cmb_typestelsel->setCurrentIndex(-1);
    }
    cmb_betekenis->setCurrentIndex(-1);
    for (QCheckBox* c : vinken) c->setChecked(false);
    ZetGroepKeuze(grp_duitshp, -1);
    ZetGroepKeuze(grp_duitsvr, -1);
    for (QComboBox* b : {cmb_belgsebeid, cmb_belgsebeidkeper, cmb_belgsebeidkopsp, cmb_nedarmsebeidbep,
                         cmb_nedarmsebeidmax})
      LeegStandKeuze(b);
    tonen_ = false;
    return;
  }
  edi_oms->setText(NaarQString(r->oms));
  {
    QSignalBlocker a(cmb_typestelsel);
    // The signal is blocked, so cmb_typestelselClick does not run and EnableItems is called just
    // once, below. A system number above 6 shows as no choice.
    cmb_typestelsel->setCurrentIndex(r->typestelsel < 7 ? r->typestelsel : -1);
  }
  EnableItems();
  cmb_betekenis->setCurrentIndex(r->betekenis < 5 ? r->betekenis : -1);
  chk_nietbeveiligd->setChecked(r->nietbeveiligd);
  chk_nedvertakking->setChecked(r->nedvertakking);
  ZetGroepKeuze(grp_duitshp, r->duitshp);
  ZetGroepKeuze(grp_duitsvr, r->duitsvr);
  chk_duitssh1->setChecked(r->duitssh1);
  edt_verklaring->setText(NaarQString(r->verklaring));
  chk_frextrageel->setChecked(r->frextrageel);
  chk_frnietbeveiligd->setChecked(r->frnietbeveiligd);
  edt_defpict->setText(NaarQString(r->defpict));
  chk_belgnietbeveiligd->setChecked(r->belgnietbeveiligd);
  chk_chfahrbegriff6->setChecked(r->chfahrbegriff6);
  chk_chdwergje->setChecked(r->chdwergje);
  // The lists must be filled before KiesStandId can find the ids in them. For other systems they
  // are emptied.
  if (r->typestelsel == 3) {
    VulBelgischeKeuzes();
    KiesStandId(cmb_belgsebeid, r->belgsebeid);
    KiesStandId(cmb_belgsebeidkeper, r->belgsebeidkeper);
    KiesStandId(cmb_belgsebeidkopsp, r->belgsebeidkopsp);
  } else {
    for (QComboBox* b : {cmb_belgsebeid, cmb_belgsebeidkeper, cmb_belgsebeidkopsp}) LeegStandKeuze(b);
  }
  if (r->typestelsel == 5) {
    VulArmseinKeuzes();
    KiesStandId(cmb_nedarmsebeidbep, r->nedarmbeperkt);
    KiesStandId(cmb_nedarmsebeidmax, r->nedarmmax);
  } else {
    for (QComboBox* b : {cmb_nedarmsebeidbep, cmb_nedarmsebeidmax}) LeegStandKeuze(b);
  }
  tonen_ = false;
}

// First sets all system fields to Tag 2, then gives those of the chosen system Tag 1, clears what
// belongs to the other systems, and calls the base last, when the tags are final. Rows of
// perStelsel with fewer than five controls are padded with nullptr.
void Tf_sebe::ZetInvoerVelden() {
  const int stelsel = cmb_typestelsel->currentIndex();
  const bool test = u_varia::TestModus;
  QWidget* perStelsel[7][5] = {
      {chk_nietbeveiligd, chk_nedvertakking},
      {chk_duitssh1, rgr_duitshp, rgr_duitsvr},
      {chk_frnietbeveiligd, chk_frextrageel},
      {cmb_belgsebeid, cmb_belgsebeidkeper, cmb_belgsebeidkopsp, chk_belgnietbeveiligd},
      {chk_chfahrbegriff6, chk_chdwergje},
      {cmb_nedarmsebeidbep, cmb_nedarmsebeidmax},
      {},
  };
  for (auto& rij : perStelsel)
    for (QWidget* w : rij)
      if (w) w->setProperty("Tag", 2);
  // System fields become editable only in TestModus; otherwise they keep Tag 2 and the lists are
  // not refilled here.
  if (test && stelsel >= 0 && stelsel < 7) {
    for (QWidget* w : perStelsel[stelsel])
      if (w) w->setProperty("Tag", 1);
    if (stelsel == 1) ZetHpVrBeschikbaar();
    if (stelsel == 3) VulBelgischeKeuzes();
    if (stelsel == 5) VulArmseinKeuzes();
  } else if (test && Stand()) {
    platform::ToonMelding("tf_sebe.enableitems: aanvullen!");
  }
  if (stelsel >= 0 && stelsel < 7) pag_seinstelsel->setCurrentIndex(stelsel);
  // Clears the fields of the other systems, so that VerwerkRecord stores false or -1 for them.
  // After a change from German to French, for example, Hp and Vr are back at -1. With no system
  // chosen (-1) no row is skipped. qobject_cast returns null for the padding, so that needs no
  // test.
  for (int s = 0; s < 7; ++s) {
    if (s == stelsel) continue;
    for (QWidget* w : perStelsel[s]) {
      if (auto* c = qobject_cast<QCheckBox*>(w)) c->setChecked(false);
      if (auto* b = qobject_cast<QComboBox*>(w)) {
        QSignalBlocker stil(b);
        b->setCurrentIndex(-1);
      }
    }
    if (s == 1) {
      ZetGroepKeuze(grp_duitshp, -1);
      ZetGroepKeuze(grp_duitsvr, -1);
    }
  }
  // An editable list with items but no choice gets "N.v.t.", because VerwerkRecord refuses an
  // enabled Belgian list whose index is below 0.
  if (stelsel >= 0 && stelsel < 7)
    for (QWidget* w : perStelsel[stelsel])
      if (auto* b = qobject_cast<QComboBox*>(w); b && w->property("Tag").toInt() == 1 && b->currentIndex() < 0 &&
                                                 b->count() > 0)
        b->setCurrentIndex(0);
  Tf_childini::ZetInvoerVelden();
}

// Hp and Vr can be chosen only for a German aspect without Sh1. When they become available with
// nothing checked, both start at 0, giving Hp0 and Vr0; an existing choice stays.
void Tf_sebe::ZetHpVrBeschikbaar() {
  const bool beschikbaar = u_varia::TestModus && cmb_typestelsel->currentIndex() == 1 && !chk_duitssh1->isChecked();
  for (auto [groep, box] : {std::pair{grp_duitshp, rgr_duitshp}, std::pair{grp_duitsvr, rgr_duitsvr}}) {
    box->setProperty("Tag", beschikbaar ? 1 : 2);
    if (beschikbaar && GroepKeuze(groep) < 0) ZetGroepKeuze(groep, 0);
  }
}

// Sh1 excludes Hp and Vr. Ticking it with Hp1 and Vr2 chosen sets both to -1 and disables the
// groups; unticking it makes them available again, starting at Hp0 and Vr0.
void Tf_sebe::chk_duitssh1Click() {
  if (chk_duitssh1->isChecked()) {
    ZetGroepKeuze(grp_duitshp, -1);
    ZetGroepKeuze(grp_duitsvr, -1);
  }
  ZetHpVrBeschikbaar();
  // The tags alone change nothing on screen, so the groups are enabled or disabled here directly,
  // and only while a record is being edited.
  for (QGroupBox* g : {rgr_duitshp, rgr_duitsvr}) g->setEnabled(Bewerkt() && g->property("Tag").toInt() == 1);
}

// Checks first and changes the record only after that, so a refused entry leaves it untouched. The
// description may not consist of blanks alone, though it is stored as typed.
void Tf_sebe::VerwerkRecord() {
  TFileSeBe* r = Stand();
  if (!r) return;
  if (platform::Trim(NaarAnsi(edi_oms->text())).empty()) return ToonFout("Ingave omschrijving verplicht!", edi_oms);
  if (cmb_typestelsel->currentIndex() == 3) {
    const std::pair<QComboBox*, const char*> lijsten[] = {{cmb_belgsebeid, "Bij snelheidsbeperking"},
                                                          {cmb_belgsebeidkeper, "Met keper toon"},
                                                          {cmb_belgsebeidkopsp, "Naar kopspoor toon"}};
    for (const auto& [box, naam] : lijsten)
      if (box->isEnabled() && box->currentIndex() < 0)
        return ToonFout(std::string("Niets gekozen bij \"") + naam + "\"!", box);
  }
  // The record takes the values only when the file took them.
  const TFileSeBe oud = *r;
  r->oms = NaarAnsi(edi_oms->text());
  // No choice is index -1, which the cast would turn into 255; max makes it 0, the first entry.
  r->typestelsel = static_cast<uint8_t>(std::max(0, cmb_typestelsel->currentIndex()));
  r->betekenis = static_cast<uint8_t>(std::max(0, cmb_betekenis->currentIndex()));
  r->verklaring = NaarAnsi(edt_verklaring->text());
  r->defpict = NaarAnsi(edt_defpict->text());
  r->nietbeveiligd = chk_nietbeveiligd->isChecked();
  r->nedvertakking = chk_nedvertakking->isChecked();
  r->duitssh1 = chk_duitssh1->isChecked();
  // Stored signed, since -1 means that no Hp or Vr is chosen.
  r->duitshp = static_cast<int8_t>(GroepKeuze(grp_duitshp));
  r->duitsvr = static_cast<int8_t>(GroepKeuze(grp_duitsvr));
  r->frnietbeveiligd = chk_frnietbeveiligd->isChecked();
  r->frextrageel = chk_frextrageel->isChecked();
  r->belgsebeid = KeuzeId(cmb_belgsebeid);
  r->belgsebeidkeper = KeuzeId(cmb_belgsebeidkeper);
  r->belgsebeidkopsp = KeuzeId(cmb_belgsebeidkopsp);
  r->belgnietbeveiligd = chk_belgnietbeveiligd->isChecked();
  r->chfahrbegriff6 = chk_chfahrbegriff6->isChecked();
  r->chdwergje = chk_chdwergje->isChecked();
  r->nedarmbeperkt = KeuzeId(cmb_nedarmsebeidbep);
  r->nedarmmax = KeuzeId(cmb_nedarmsebeidmax);
  // The name is made from the new values, so the record must be filled before the write. If the
  // write fails, the old copy is put back, and neither the list text nor the base step follows.
  const std::string naam = u_prcfil::GeefSeinStandNaam(r);
  if (!u_varfil::SchrijfSebe(r, naam)) {
    *r = oud;
    return;
  }
  RegelTekst = naam;
  Tf_childini::VerwerkRecord();
}

// Refuses when a signal uses the aspect in one of its twelve places, either as its own aspect
// (seinbeeld) or as the one for the preceding signal (vorig). The search stops at the first such
// signal and names it. Without a current record the answer is also no.
bool Tf_sebe::MagVerwijderen() {
  const TFileSeBe* r = Stand();
  if (!r) return false;
  if (u_varfil::LijstSein)
    for (int i = 0; i < u_varfil::LijstSein->Count(); ++i) {
      const u_varfil::TFileSein* s = u_varfil::LijstSein->Records(i);
      for (size_t k = 0; k < 12; ++k)
        if (s->seinbeeld[k] == r->id || s->vorig[k] == r->id) {
          platform::Bericht("Verwijderen niet toegestaan. Seinstand komt nog voor \nbij sein:'" + s->oms + "'!",
                            platform::BerichtSoort::Fout, platform::mbOK);
          return false;
        }
    }
  return true;
}

// A record with status new is only taken out of the list; an existing one goes through
// VerwijderSebe. If that fails, everything stays as it was, including HuidigRecord.
void Tf_sebe::VerwijderRecord() {
  TFileSeBe* r = Stand();
  if (r && Status != kStatusNieuw) {
    if (!u_varfil::VerwijderSebe(r)) return;
  } else if (r && u_varfil::LijstSebe) {
    u_varfil::LijstSebe->Delete(u_varfil::LijstSebe->IndexOf(r));
  }
  // Cleared before the base step, so that it does not work on the removed record.
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
}

}  // namespace u_f_sebe

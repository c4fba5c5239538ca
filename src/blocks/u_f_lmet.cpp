/*
 * Edits the records for length measurements: an occupancy point, an optional second point for
 * speed, limits, and the way the locomotive is found. That way is one text, findloc, holding
 * either a single block id or a series of block pairs; the two radio buttons and their lists show
 * and edit these forms. VulLijsten must run before ToonGegevens, which looks up stored values in
 * the lists and in paren_. VerwerkRecord checks the controls, writes the record and shows it anew.
 * While tonen_ is set, control changes do not start a pass over the input fields.
 */
#include "u_f_lmet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>

#include "ToviCheckListbox.h"
#include "U_basis.h"
#include "afbreken.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_varrdn_bezet.h"
#include "u_vensterfabriek.h"

namespace u_f_lmet {

namespace {

using platform::NaarAnsi;
using platform::NaarQString;
using u_varfil::TFileLmet;

// The @ is replaced by the chosen point in ZetHuidigBlokTekst, which relies on its being present;
// the & marks the shortcut key.
const char* const kHuidigBlok = "&Punt @ ligt na 1e bezetmeldpunt \"naar blok\"";

// The display text of a stored point ("0" and empty: none).
std::string LmetPuntTekst(const std::string& Nummer) {
  const std::string t = platform::Trim(Nummer);
  if (t.empty() || t == "0") return {};
  try {
    // std::stoi throws on text without a number and on one that is too large. Such a point is
    // treated as none, so a damaged value does not stop the record from being shown.
    return u_prcfil::BezetNaarString(std::stoi(t));
  } catch (...) {
    return {};
  }
}

// Falls back to index 0, so it suits a list whose first entry means no choice. cmb_bztpunt has no
// such entry, which is why ToonGegevens does not use this for it.
void KiesTekst(QComboBox* c, const std::string& Tekst) {
  const int i = Tekst.empty() ? -1 : c->findText(NaarQString(Tekst));
  c->setCurrentIndex(i < 0 ? 0 : i);
}

}  // namespace

// Creates the controls on one tab and connects them after their ranges are set. The length fields
// run to 9999 and the deviation to 99, which fit the 16-bit fields they are stored in.
Tf_lmet::Tf_lmet(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area) : Tf_childini(Area), mdi_(Mdi) {
  setObjectName("f_lmet");
  setWindowTitle(NaarQString("Onderhouden lengtemetingen"));
  TabelNaam = "lengtemeting";
  ZetHerbouwBijSluiten();
  auto* form = new QFormLayout(tab_algemeen);
  edi_oms = new QLineEdit(tab_algemeen);
  edi_oms->setMaxLength(30);
  cmb_bztpunt = new QComboBox(tab_algemeen);
  cmb_snelmeet = new QComboBox(tab_algemeen);
  spn_lengteSnel = new QSpinBox(tab_algemeen);
  spn_lengterail = new QSpinBox(tab_algemeen);
  spn_maxtreinlengte = new QSpinBox(tab_algemeen);
  for (QSpinBox* s : {spn_lengteSnel, spn_lengterail, spn_maxtreinlengte}) {
    s->setRange(0, 9999);
    s->setSingleStep(10);
  }
  spn_afwijking = new QSpinBox(tab_algemeen);
  spn_afwijking->setRange(0, 99);
  chk_wijzigbijloc = new QCheckBox(NaarQString("Lengte bij&werken in rijwindow"), tab_algemeen);
  rbt_eenblok = new QRadioButton(NaarQString("E\xE9&n blok"), tab_algemeen);
  cmb_blokfindloc = new QComboBox(tab_algemeen);
  rbt_tweeblokken = new QRadioButton(NaarQString("Co&mbinatie 2 blokken"), tab_algemeen);
  chk_blokkenfindloc = new TToviCheckListbox(tab_algemeen);
  chk_huidigblok = new QCheckBox(NaarQString(kHuidigBlok), tab_algemeen);
  chk_volgendblok = new QCheckBox(NaarQString("Alleen als volgend blok is gereserveerd"), tab_algemeen);
  chk_actief = new QCheckBox(NaarQString("Actief"), tab_algemeen);
  chk_meldlanger = new QCheckBox(NaarQString("Melding als langer"), tab_algemeen);
  form->addRow(NaarQString("&Omschrijving"), edi_oms);
  form->addRow(NaarQString("&Bezetmeldpunt"), cmb_bztpunt);
  form->addRow(NaarQString("&Lengte rail (in mm)"), spn_lengterail);
  form->addRow(NaarQString("&Tweede bezetmeldpunt"), cmb_snelmeet);
  form->addRow(NaarQString("&Afstand snelheidmeting (in mm)"), spn_lengteSnel);
  form->addRow(chk_wijzigbijloc);
  form->addRow(rbt_eenblok, cmb_blokfindloc);
  form->addRow(rbt_tweeblokken, chk_blokkenfindloc);
  form->addRow(chk_huidigblok);
  form->addRow(NaarQString("Ma&ximale treinlengte (in cm)"), spn_maxtreinlengte);
  form->addRow(NaarQString("Afwijking toegestaan (in cm)"), spn_afwijking);
  form->addRow(chk_volgendblok);
  form->addRow(chk_actief);
  form->addRow(chk_meldlanger);
  // Comes after the rows are added, so the labels made by the form layout are included. Only
  // direct children are taken; the inner widgets of the check list box are left out.
  for (QWidget* w : tab_algemeen->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->setProperty("Tag", 1);
  connect(cmb_snelmeet, &QComboBox::currentIndexChanged, this, [this] {
    if (!tonen_) ZetInvoerVelden();
  });
  connect(spn_maxtreinlengte, &QSpinBox::valueChanged, this, [this] {
    if (!tonen_) ZetInvoerVelden();
  });
  // One connection serves both radio buttons: they exclude each other, so choosing either one
  // toggles this one. The text is renewed even while a record is shown, the input fields are not.
  connect(rbt_tweeblokken, &QRadioButton::toggled, this, [this] {
    ZetHuidigBlokTekst();
    if (!tonen_) ZetInvoerVelden();
  });
  connect(cmb_bztpunt, &QComboBox::currentIndexChanged, this, [this] { ZetHuidigBlokTekst(); });
  // The virtual call from the constructor reaches the version of this class.
  InitGegevens();
}

Tf_lmet::~Tf_lmet() = default;

// Relies on HuidigRecord being a length measurement, from LijstLmet or from InsertRecord; null
// without a current record.
TFileLmet* Tf_lmet::Huidig() const { return static_cast<TFileLmet*>(HuidigRecord); }

bool Tf_lmet::CommunicatieAan() const { return mdi_ && mdi_->ma_centrale && mdi_->ma_centrale->isChecked(); }

void Tf_lmet::InitGegevens() {
  TabelCode = "lmet";
  VeldLijst = "omschrijving,,bztpunt,,lengterail,r,maxtreinlengte,r,meldlanger,,Afwijking,r,actief,,wijzigbijloc,,"
              "volgendblok,,snelmeet,,lengtesnel,r,findlocblok,,findlocvannaar,cb,huidigblok,,";
}

// True for an existing record that is marked active. Without a list, or with an index outside it,
// the answer is false instead of an access out of range.
bool Tf_lmet::IsRecordJuist(int Index) {
  const auto* r = Records && Index >= 0 && Index < Records->Count() ? static_cast<const TFileLmet*>(Records->Record(Index)) : nullptr;
  return r && r->actief;
}

// Fills the lists with signals blocked, so that no handler sees them half-built. An aborted or
// failed query leaves the list concerned with what was obtained.
void Tf_lmet::VulLijsten() {
  std::vector<std::string> punten;
  try {
    u_prcfil::BepaalBezetmeldingsNummers(u_varia::DigitaalSysteem, &punten, 0, false);
  } catch (const platform::EAbort&) {
  }
  for (QComboBox* c : {cmb_bztpunt, cmb_snelmeet}) {
    QSignalBlocker stil(c);
    c->clear();
    // Only the second point is optional. In cmb_bztpunt index 0 is therefore a real point and -1
    // means none, whereas in cmb_snelmeet a choice starts at index 1.
    if (c == cmb_snelmeet) c->addItem(NaarQString("N.v.t."));
    for (const std::string& p : punten) c->addItem(NaarQString(p));
  }
  std::vector<std::string> nummers, ids;
  try {
    u_prcfil::BepaalBlokNummers(&nummers, &ids);
  } catch (const std::exception&) {
  }
  {
    QSignalBlocker stil(cmb_blokfindloc);
    cmb_blokfindloc->clear();
    cmb_blokfindloc->addItem(NaarQString("N.v.t."), 0);
    // Shows the block number and attaches its id; the shorter of the two parallel lists sets the
    // end.
    for (size_t i = 0; i < nummers.size() && i < ids.size(); ++i) cmb_blokfindloc->addItem(NaarQString(nummers[i]), std::atoi(ids[i].c_str()));
  }
  u_prcfil::TVanNaarLijst paren;
  try {
    u_prcfil::BepaalBlokVanNaar(paren, false);
  } catch (const std::exception&) {
  }
  QSignalBlocker stil(chk_blokkenfindloc);
  chk_blokkenfindloc->clear();
  // paren_ holds the stored form of each row in chk_blokkenfindloc, at the same index. A pair
  // without a record is skipped for both, or the rows would no longer match.
  paren_.clear();
  for (const auto& p : paren) {
    if (!p.rec) continue;
    chk_blokkenfindloc->VoegToe(p.tekst);
    // A pair from block id 12 to block id 15 becomes "12|15", the form in which findloc stores it.
    paren_.push_back(std::to_string(p.rec->BlokIdVan) + "|" + std::to_string(p.rec->BlokIdNaar));
  }
}

// Fills the lists before the base class shows the window. With communication on, records can be
// neither added nor deleted.
void Tf_lmet::ActieToonWindow() {
  tonen_ = true;
  VulLijsten();
  tonen_ = false;
  ZetToevoegenToegestaan(!CommunicatieAan());
  VerwijderenToegestaan = !CommunicatieAan();
  Tf_childini::ActieToonWindow();
}

// Starts from the constant each time, so the @ is there to be replaced again. The point is named
// only for the combination of two blocks; otherwise "n.v.t." takes its place.
void Tf_lmet::ZetHuidigBlokTekst() {
  std::string t = kHuidigBlok;
  const size_t at = t.find('@');
  t.replace(at, 1, rbt_tweeblokken->isChecked() ? NaarAnsi(cmb_bztpunt->currentText()) : std::string("n.v.t."));
  chk_huidigblok->setText(NaarQString(t));
}

// Shows the current record, or default values without one. Values that are not in a list are shown
// as no choice.
void Tf_lmet::ToonGegevens() {
  tonen_ = true;
  const TFileLmet leeg;
  const TFileLmet& r = Huidig() ? *Huidig() : leeg;
  edi_oms->setText(NaarQString(r.omschrijving));
  {
    const std::string punt = LmetPuntTekst(r.bztpunt);
    const int i = punt.empty() ? -1 : cmb_bztpunt->findText(NaarQString(punt));
    // Set to -1 when the point is empty or unknown, so that VerwerkRecord asks for one instead of
    // silently taking the first point.
    cmb_bztpunt->setCurrentIndex(i);
  }
  KiesTekst(cmb_snelmeet, LmetPuntTekst(r.snelmeet));
  spn_lengteSnel->setValue(r.lengtesnel);
  spn_lengterail->setValue(r.lengterail);
  chk_wijzigbijloc->setChecked(r.wijzigbijloc);
  // The bar occurs only in pairs: "12" is a single block, "12|15,15|18" are two pairs. This
  // decides the radio button and which of the two lists is filled.
  const bool paar = r.findloc.find('|') != std::string::npos;
  (paar ? rbt_tweeblokken : rbt_eenblok)->setChecked(true);
  {
    // An empty findloc becomes 0 and so finds the "N.v.t." entry.
    const int i = paar ? -1 : cmb_blokfindloc->findData(std::atoi(r.findloc.c_str()));
    cmb_blokfindloc->setCurrentIndex(i < 0 ? 0 : i);
  }
  {
    QSignalBlocker stil(chk_blokkenfindloc);
    // The text is split at the commas and whole pairs are compared, so "2|15" does not match
    // "12|15".
    const auto gekozen = platform::Splits(r.findloc, ',');
    for (size_t i = 0; i < paren_.size(); ++i)
      chk_blokkenfindloc->ZetAangevinkt(static_cast<int>(i),
                                        paar && std::find(gekozen.begin(), gekozen.end(), paren_[i]) != gekozen.end());
  }
  // Of the values VerwerkRecord stores, 2 means checked; 0 and 1 are both shown unchecked.
  chk_huidigblok->setChecked(r.huidigblok == 2);
  spn_maxtreinlengte->setValue(r.maxtreinlengte);
  spn_afwijking->setValue(r.afwijking);
  chk_volgendblok->setChecked(r.volgendblok);
  chk_actief->setChecked(r.actief);
  chk_meldlanger->setChecked(r.meldlanger);
  // Called explicitly because VulLijsten changes the points with signals blocked; the text could
  // otherwise still name an earlier point.
  ZetHuidigBlokTekst();
  tonen_ = false;
}

// Tags each dependent field 1 for usable or 2 for locked and then hands over to the base class.
// Clearing takes place only while editing or adding, so showing a record leaves its values intact.
void Tf_lmet::ZetInvoerVelden() {
  const bool reset = (Status == u_f_childini::kStatusWijzigen || Status == u_f_childini::kStatusNieuw) && !tonen_;
  const bool tweede = cmb_snelmeet->currentIndex() > 0;
  spn_lengteSnel->setProperty("Tag", tweede ? 1 : 2);
  if (!tweede && reset) spn_lengteSnel->setValue(0);
  // A warning for a longer train needs a maximum length to compare with.
  chk_meldlanger->setProperty("Tag", spn_maxtreinlengte->value() > 0 ? 1 : 2);
  const bool paar = rbt_tweeblokken->isChecked();
  cmb_blokfindloc->setProperty("Tag", paar ? 2 : 1);
  chk_blokkenfindloc->setProperty("Tag", paar ? 1 : 2);
  chk_huidigblok->setProperty("Tag", paar ? 1 : 2);
  if (reset) {
    // The list of the way not chosen is emptied. This matters for VerwerkRecord, which looks at
    // the single block first and not at the radio buttons: a block left there would win over the
    // checked pairs.
    if (paar)
      cmb_blokfindloc->setCurrentIndex(0);
    else {
      QSignalBlocker stil(chk_blokkenfindloc);
      chk_blokkenfindloc->VinkAllesUit();
    }
  }
  // With communication on, both occupancy points are tagged as locked.
  const bool vrij = !CommunicatieAan();
  cmb_bztpunt->setProperty("Tag", vrij ? 1 : 2);
  cmb_snelmeet->setProperty("Tag", vrij ? 1 : 2);
  Tf_childini::ZetInvoerVelden();
  KleurCheckListbox(chk_blokkenfindloc);
}

// The record stays owned by nieuw_ until it is stored. A copy takes over the whole record, after
// which its id must be replaced, as is done below.
void* Tf_lmet::InsertRecord(uint8_t Soort) {
  nieuw_ = std::make_unique<TFileLmet>();
  if (Soort == u_f_childini::kStatusKopie && Huidig()) *nieuw_ = *Huidig();
  int hoogste = 0;
  if (u_varfil::LijstLmet)
    for (int i = 0; i < u_varfil::LijstLmet->Count(); ++i) hoogste = std::max(hoogste, u_varfil::LijstLmet->Records(i)->id);
  // Passes the highest id plus one: with ids 2 and 9 in the list that is 10, with an empty list 1.
  nieuw_->id = u_varfil::GeefUniekNr(hoogste + 1, "lmet");
  return nieuw_.get();
}

// Validates first and writes afterwards, so a rejected input does not touch the record.
void Tf_lmet::VerwerkRecord() {
  TFileLmet* r = Huidig();
  if (!r || !u_varfil::LijstLmet) return;
  const std::string oms = platform::Trim(NaarAnsi(edi_oms->text()));
  if (oms.empty()) return ToonFout("Ingave omschrijving verplicht!", edi_oms);
  if (cmb_bztpunt->currentIndex() < 0) return ToonFout("Er is nog geen bezetmeldpunt geselecteerd!", cmb_bztpunt);
  // Builds the text for findloc: one block id, or the checked pairs joined by commas, such as
  // "12|15,15|18". It stays empty if neither was chosen, which is refused.
  std::string vind;
  if (cmb_blokfindloc->currentIndex() > 0) {
    vind = std::to_string(cmb_blokfindloc->currentData().toInt());
  } else {
    for (size_t i = 0; i < paren_.size(); ++i)
      if (chk_blokkenfindloc->IsAangevinkt(static_cast<int>(i))) vind += (vind.empty() ? "" : ",") + paren_[i];
  }
  if (vind.empty())
    return ToonFout("Er is nog geen manier opgegeven hoe de locomotief gevonden kan worden!",
                    rbt_tweeblokken->isChecked() ? static_cast<QWidget*>(chk_blokkenfindloc) : cmb_blokfindloc);
  const bool tweede = cmb_snelmeet->currentIndex() > 0;
  // Both lists show points in the same notation, so comparing the texts is enough to detect the
  // same point.
  if (tweede && cmb_snelmeet->currentText() == cmb_bztpunt->currentText())
    return ToonFout("Het punt voor de snelheidsmeting mag niet gelijk zijn aan het punt van de lengtemeting!", cmb_snelmeet);
  if (tweede && spn_lengteSnel->value() == 0)
    return ToonFout("Wanneer je ook de snelheid wilt meten, moet de afstand van de lengtemeting worden ingevuld!",
                    spn_lengteSnel);

  const TFileLmet oud = *r;
  r->omschrijving = oms;
  // Points are stored as numbers in text form; LmetPuntTekst turns them back into what the lists
  // show.
  r->bztpunt = std::to_string(u_prcfil::BezetNaarNummer(NaarAnsi(cmb_bztpunt->currentText())));
  // Without a second point both its number and its distance are cleared, so no distance remains
  // that belongs to nothing.
  r->snelmeet = tweede ? std::to_string(u_prcfil::BezetNaarNummer(NaarAnsi(cmb_snelmeet->currentText()))) : std::string();
  r->lengtesnel = tweede ? spn_lengteSnel->value() : 0;
  r->wijzigbijloc = chk_wijzigbijloc->isChecked();
  r->lengterail = spn_lengterail->value();
  r->findloc = vind;
  // 0 for a single block, 1 for pairs with the box unchecked and 2 for pairs with it checked. The
  // checkbox is thus ignored for a single block.
  r->huidigblok = static_cast<uint8_t>(vind.find('|') == std::string::npos ? 0 : (chk_huidigblok->isChecked() ? 2 : 1));
  r->maxtreinlengte = static_cast<uint16_t>(spn_maxtreinlengte->value());
  r->afwijking = static_cast<uint16_t>(spn_afwijking->value());
  r->volgendblok = chk_volgendblok->isChecked();
  r->actief = chk_actief->isChecked();
  // Stored as set only together with a maximum length, in line with the field being locked at
  // zero.
  r->meldlanger = r->maxtreinlengte > 0 && chk_meldlanger->isChecked();
  // Must be known before nieuw_ is moved into the list, which happens only once storing has
  // succeeded.
  const bool nieuw = nieuw_ && nieuw_.get() == r;
  if (!u_varfil::SchrijfLmet(r)) {
    *r = oud;  // not stored: the record keeps what the file holds
    return;
  }
  if (nieuw) u_varfil::LijstLmet->Add(r->omschrijving, std::move(nieuw_));
  RegelTekst = r->omschrijving;
  Tf_childini::VerwerkRecord();
  // Shows the stored values, so fields adjusted above, such as a dropped warning, also appear that
  // way on screen.
  ToonGegevens();
}

// A new record is only released from nieuw_. For an existing one the points referring to it are
// gathered first and detached after a successful deletion; if that fails, the window and the
// points keep the record.
void Tf_lmet::VerwijderRecord() {
  TFileLmet* r = Huidig();
  if (Status == u_f_childini::kStatusNieuw) {
    nieuw_.reset();
  } else if (r) {
    // The occupancy points of the running model keep the record: they let go
    // of it once it is deleted.
    std::vector<u_varrdn::TBezet*> los;
    if (mdi_)
      for (u_varrdn::TBezet* b : mdi_->Bezetmeldpunten)
        if (b && b->Lengtemeting == r) los.push_back(b);
    if (!u_varfil::VerwijderLmet(r)) return;
    for (u_varrdn::TBezet* b : los) b->Lengtemeting = nullptr;
  }
  // Keeps the base class from continuing with a pointer to the removed record.
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
}

void RegistreerLengtemetingen() {
  // LijstLmet is read when the window is created, not at registration. It also gives the window
  // the record type on which the casts in Huidig and IsRecordJuist rely.
  u_vensterfabriek::RegistreerTabelWindow("lmet", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    auto* w = new Tf_lmet(&Mdi, Mdi.MdiArea);
    w->ZetLijst(u_varfil::LijstLmet.get());
    return w;
  });
}

}  // namespace u_f_lmet

/*
 * Shows the logical actions as a ticked list, narrowed by a group and text filter, and keeps its
 * lines up to date while values change. TUitkomstVenster ties the parts together: a filter change
 * refills the list through VulLijst, a posted message refreshes or removes one line, and the
 * filter settings are read on show and written on close. regels_ maps a record id to its line and
 * has to match the list after every change. vullen_ is set while code changes the widgets, so that
 * their signals are not taken for input by the operator.
 */
#include "u_f_loac.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ToviCheckListbox.h"
#include "ansi.h"
#include "inifile.h"
#include "u_actievensters.h"
#include "u_f_mdi.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_vensterfabriek.h"
#include "u_logica.h"

namespace u_f_loac {

using platform::NaarAnsi;
using platform::NaarQString;
using u_actievensters::kIdRol;
using u_varfil::TFileAclo;

// ---- The filter ----

void TGroepFilter::Maak(QWidget* Ouder) {
  grb_groep = new QGroupBox(NaarQString("Toon groep"), Ouder);
  auto* gl = new QVBoxLayout(grb_groep);
  gl->setSpacing(0);
  for (int g = 0; g <= 9; ++g) {
    chk_groep[static_cast<size_t>(g)] = new QCheckBox(QString::number(g), grb_groep);
    chk_groep[static_cast<size_t>(g)]->setObjectName(QStringLiteral("chk_groep%1").arg(g));
    gl->addWidget(chk_groep[static_cast<size_t>(g)]);
  }
  grb_tekst = new QGroupBox(NaarQString("Begint met"), Ouder);
  auto* tl = new QVBoxLayout(grb_tekst);
  edt_tekst = new QLineEdit(grb_tekst);
  tl->addWidget(edt_tekst);
}

// Numbers outside 0..9 are ignored and duplicates do no harm. A group no longer in use also loses
// its tick, so a hidden box cannot keep filtering.
void TGroepFilter::ZetGroepenInGebruik(const std::vector<int>& Groepen) {
  inGebruik_.fill(false);
  for (int g : Groepen)
    if (g >= 0 && g <= 9) inGebruik_[static_cast<size_t>(g)] = true;
  bool iets = false;
  for (size_t g = 0; g < 10; ++g) {
    chk_groep[g]->setVisible(inGebruik_[g]);
    if (!inGebruik_[g]) chk_groep[g]->setChecked(false);
    iets = iets || inGebruik_[g];
  }
  grb_groep->setVisible(iets);
}

// Without a ticked group every group passes; with one ticked, a record without a group in use is
// left out. The text test ignores case: "sein" wants names that start with it, "*sein" names that
// contain it, and "*" alone lets all names through.
bool TGroepFilter::Toont(const std::string& Naam, int Groep) const {
  bool filter = false;
  for (size_t g = 0; g < 10; ++g) filter = filter || (inGebruik_[g] && chk_groep[g]->isChecked());
  // GroepInGebruik comes first because it also rejects a group outside 0..9, which would index
  // past the boxes.
  if (filter && !(GroepInGebruik(Groep) && chk_groep[static_cast<size_t>(Groep)]->isChecked())) return false;
  const std::string tekst = platform::KleineLetters(NaarAnsi(edt_tekst->text()));
  if (tekst.empty() || tekst == "*") return true;
  const std::string naam = platform::KleineLetters(Naam);
  if (tekst[0] == '*') return naam.find(tekst.substr(1)) != std::string::npos;
  return naam.rfind(tekst, 0) == 0;
}

void TGroepFilter::ZetTekstKop() {
  grb_tekst->setTitle(NaarQString(edt_tekst->text().startsWith('*') ? "Zoek tekst" : "Begint met"));
}

// Needs the groups in use to be set already, since a tick is only taken over for those.
void TGroepFilter::LeesInstellingen(const std::string& Sleutel) {
  platform::TIniFile* ini = u_varia::IniFile.get();
  if (!ini) return;
  edt_tekst->setText(NaarQString(ini->ReadString("Forms", Sleutel + "_extra_txt", "")));
  const std::string chk = ini->ReadString("Forms", Sleutel + "_extra_chk", "0000000000");
  if (chk.empty()) return;
  for (size_t g = 0; g < 10; ++g) {
    // A missing position counts as ticked; only groups in use can be.
    const bool aan = g >= chk.size() || chk[g] != '0';
    chk_groep[g]->setChecked(aan && inGebruik_[g]);
  }
}

// Writes one character per group, so ticks on groups 2 and 5 alone give "0010010000". With no
// group in use the text stays empty.
void TGroepFilter::SchrijfInstellingen(const std::string& Sleutel) const {
  platform::TIniFile* ini = u_varia::IniFile.get();
  if (!ini) return;
  std::string chk;
  if (std::find(inGebruik_.begin(), inGebruik_.end(), true) != inGebruik_.end())
    for (size_t g = 0; g < 10; ++g) chk += inGebruik_[g] && chk_groep[g]->isChecked() ? '1' : '0';
  ini->WriteString("Forms", Sleutel + "_extra_chk", chk);
  ini->WriteString("Forms", Sleutel + "_extra_txt", NaarAnsi(edt_tekst->text()));
}

// ---- What the results windows share ----

TUitkomstVenster::TUitkomstVenster(QMdiArea* Area, const char* Naam, int Bericht) : Tf_child(Area), bericht_(Bericht) {
  setObjectName(Naam);
  HeeftToonNaLaden = true;
  BewaarGrootte = true;
}

// Must run before the first VulLijst, which reads the boxes and the text made here. The caption
// follows the text even while vullen_ holds back the refill.
void TUitkomstVenster::MaakFilter(QVBoxLayout* Rechts) {
  Filter.Maak(this);
  Rechts->addWidget(Filter.grb_groep);
  Rechts->addWidget(Filter.grb_tekst);
  Rechts->addStretch();
  for (QCheckBox* c : Filter.chk_groep)
    connect(c, &QCheckBox::toggled, this, [this] {
      if (!vullen_) VulLijst(false);
    });
  connect(Filter.edt_tekst, &QLineEdit::textChanged, this, [this] {
    Filter.ZetTekstKop();
    if (!vullen_) VulLijst(false);
  });
}

std::string TUitkomstVenster::Sleutel() const {
  return PositieNaam.empty() ? objectName().toStdString() : PositieNaam;
}

// An id that is filtered out has no line and is skipped. The lines below the removed one move up,
// so the whole map is rebuilt from the ids the items carry.
void TUitkomstVenster::VerwijderRegel(int32_t Id) {
  auto it = regels_.find(Id);
  if (it == regels_.end() || !regelLijst_) return;
  vullen_ = true;
  // takeItem hands the item over to the caller, who has to delete it.
  delete regelLijst_->takeItem(it->second);
  regels_.clear();
  for (int i = 0; i < regelLijst_->count(); ++i) regels_[regelLijst_->item(i)->data(kIdRol).toInt()] = i;
  vullen_ = false;
  NaVerwijderRegel();
}

// vullen_ holds back the refill that each restored box and the text would set off, so the list is
// filled once, at the end. The caption is set by hand because an unchanged text sends no signal.
void TUitkomstVenster::FormShow() {
  Tf_child::FormShow();
  vullen_ = true;
  Filter.LeesInstellingen(Sleutel());
  Filter.ZetTekstKop();
  vullen_ = false;
  VulLijst(false);
}

void TUitkomstVenster::FormClose(u_f_child::TSluitActie& Actie) {
  Filter.SchrijfInstellingen(Sleutel());
  Tf_child::FormClose(Actie);
}

// Both messages carry the record id in WParam. Anything else, including other TBericht numbers,
// goes on to the base class.
bool TUitkomstVenster::event(QEvent* e) {
  if (auto* b = dynamic_cast<platform::TBericht*>(e)) {
    if (b->Msg == bericht_) {
      Ververs(static_cast<int32_t>(b->WParam));
      return true;
    }
    if (b->Msg == u_actievensters::kWM_RecordWeg) {
      VerwijderRegel(static_cast<int32_t>(b->WParam));
      return true;
    }
  }
  return Tf_child::event(e);
}

// ---- The window ----

Tf_loac::Tf_loac(u_f_mdi::Tf_mdi* Mdi, QMdiArea* Area)
    : TUitkomstVenster(Area, "f_loac", u_vensterfabriek::WM_ToonLogischeActie), mdi_(Mdi) {
  setWindowTitle(NaarQString("Uitkomst logische acties"));
  auto* laag = new QHBoxLayout(this);
  auto* links = new QVBoxLayout;
  links->addWidget(new QLabel(NaarQString("Waarde van logische actie(s)"), this));
  chk_actieslogisch = new TToviCheckListbox(this);
  chk_actieslogisch->setObjectName("chk_actieslogisch");
  // The base class removes lines through this pointer and does nothing while it is null.
  regelLijst_ = chk_actieslogisch;
  links->addWidget(chk_actieslogisch);
  laag->addLayout(links, 1);
  auto* rechts = new QVBoxLayout;
  but_oke = new QPushButton(NaarQString("Sluiten"), this);
  rechts->addWidget(but_oke);
  MaakFilter(rechts);
  laag->addLayout(rechts);
  ZetMinimaleBreedte(315);

  // The filter boxes and the list must exist by now. This call also settles which groups are in
  // use, which FormShow relies on when it restores the ticks.
  VulLijst(true);

  connect(but_oke, &QPushButton::clicked, this, [this] { Kader()->close(); });
  // itemChanged also fires for text and ticks set by code, hence the test on vullen_.
  connect(chk_actieslogisch, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!vullen_) chk_actieslogischClickCheck(chk_actieslogisch->row(item));
  });
}

Tf_loac::~Tf_loac() = default;

// A leading "(*)" marks a computed value. The counting kinds, 38 to 41 and 59, add the numbers
// last compared, but not before the first evaluation, when there are none to show yet.
std::string Tf_loac::RegelTekst(const TFileAclo& r) const {
  if (r.actie == 0) return r.omschrijving;
  std::string tekst = "(*) " + r.omschrijving;
  const bool tel = (r.actie >= 38 && r.actie <= 41) || r.actie == 59;
  if (!tel || !mdi_) return tekst;
  auto it = mdi_->LogischeActies().LogicaStanden.find(&r);
  if (it == mdi_->LogischeActies().LogicaStanden.end() || it->second.EersteEvaluatie) return tekst;
  const auto& k = it->second;
  // Kind 59 compares LaatsteA with LaatsteB plus or minus a correction, the other kinds
  // LaatsteAantal with LaatsteA. For kind 59 with 5, 3 and a fixed telfcorr of -2 the text ends in
  // 5, then wanneer, then "3 -2".
  const int32_t links = r.actie == 59 ? k.LaatsteA : k.LaatsteAantal;
  const int32_t rechts = r.actie == 59 ? k.LaatsteB : k.LaatsteA;
  std::string correctie;
  if (r.actie == 59) {
    if (r.soortcorr == 1) correctie = " +" + std::to_string(k.LaatsteC);
    else if (r.soortcorr == 2) correctie = " -" + std::to_string(k.LaatsteC);
    else if (r.telfcorr != 0) correctie = std::string(" ") + (r.telfcorr > 0 ? "+" : "") + std::to_string(r.telfcorr);
  }
  return tekst + " (" + (r.inverteer ? "not " : "") + std::to_string(links) + " " + r.wanneer + " " +
         std::to_string(rechts) + correctie + ")";
}

// Runs over the records twice: the groups in use must be known before Filter.Toont can judge the
// first record. The first pass marks every record as changed, also those the filter then hides.
void Tf_loac::VulLijst(bool Verzamel) {
  vullen_ = true;
  chk_actieslogisch->clear();
  regels_.clear();
  std::vector<int> groepen;
  if (u_varfil::LijstAclo) {
    for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i) {
      TFileAclo* r = u_varfil::LijstAclo->Records(i);
      if (mdi_) {
        // The engine refreshes value and text in its next cycle.
        auto& k = mdi_->LogischeActies().Logica(r);
        k.WaardeGewijzigd = true;
        mdi_->LogischeActies().LogischeActiesGewijzigd = true;
      }
      if (Verzamel && r->groep >= 0 && r->groep <= 9) groepen.push_back(r->groep);
    }
    if (Verzamel) Filter.ZetGroepenInGebruik(groepen);
    for (int i = 0; i < u_varfil::LijstAclo->Count(); ++i) {
      const TFileAclo* r = u_varfil::LijstAclo->Records(i);
      if (!Filter.Toont(r->omschrijving, r->groep)) continue;
      const int n = chk_actieslogisch->VoegToe(RegelTekst(*r));
      chk_actieslogisch->item(n)->setData(kIdRol, r->id);
      chk_actieslogisch->ZetAangevinkt(n, r->waarde);
      regels_[r->id] = n;
    }
  } else if (Verzamel) {
    Filter.ZetGroepenInGebruik({});
  }
  vullen_ = false;
}

// The tick is refreshed on each call, but the text only for a counting kind whose WaardeGewijzigd
// is set. That flag is cleared here, so the text is not rebuilt until it is set again.
void Tf_loac::ToonActie(int32_t Id) {
  auto it = regels_.find(Id);
  if (it == regels_.end()) return;
  const TFileAclo* r = u_varfil::ZoekRecord(Id, u_varfil::LijstAclo);
  QListWidgetItem* item = chk_actieslogisch->item(it->second);
  if (!r || !item) return;
  vullen_ = true;
  const bool tel = (r->actie >= 38 && r->actie <= 41) || r->actie == 59;
  if (tel && mdi_) {
    auto k = mdi_->LogischeActies().LogicaStanden.find(r);
    if (k != mdi_->LogischeActies().LogicaStanden.end() && k->second.WaardeGewijzigd && !k->second.EersteEvaluatie) {
      item->setText(NaarQString(RegelTekst(*r)));
      k->second.WaardeGewijzigd = false;
    }
  }
  chk_actieslogisch->ZetAangevinkt(it->second, r->waarde);
  vullen_ = false;
}

// Only kind 0 takes the operator's tick. The closing ToonActie sets the tick from r->waarde, so
// the line shows what the record holds and not what was clicked.
void Tf_loac::chk_actieslogischClickCheck(int Regel) {
  QListWidgetItem* item = chk_actieslogisch->item(Regel);
  if (!item) return;
  const int32_t id = item->data(kIdRol).toInt();
  TFileAclo* r = u_varfil::ZoekRecord(id, u_varfil::LijstAclo);
  if (!r) return;
  const bool nieuw = chk_actieslogisch->IsAangevinkt(Regel);
  if (r->actie != 0) {
    // A computed value is the engine's: the tick goes back.
    vullen_ = true;
    chk_actieslogisch->ZetAangevinkt(Regel, r->waarde);
    vullen_ = false;
    return;
  }
  if (mdi_)
    mdi_->BaovLogischeActie(r, nieuw);
  else
    r->waarde = nieuw;
  ToonActie(id);
}

}  // namespace u_f_loac

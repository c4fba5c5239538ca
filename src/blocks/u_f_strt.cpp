/*
 * Edit window for the records of table "strt", which tie occupancy points to a set of operating
 * keys and ten digits, next to a from/to block pair and a sequence number. ActieToonWindow fills
 * the choice lists and ToonGegevens then selects the record's values in them, so the lists must be
 * filled first. VerwerkRecord reads the choices back, checks them and only then changes and stores
 * the record. A new record belongs to nieuw_ until it has been stored and handed to LijstStrt.
 */
#include "u_f_strt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <algorithm>
#include <set>

#include "afbreken.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_prcfil.h"
#include "u_varfil.h"
#include "u_varia.h"
#include "u_vensterfabriek.h"

namespace u_f_strt {

namespace {

using platform::NaarAnsi;
using platform::NaarQString;
using u_varfil::TFileStrt;

// The occupancy point chosen in a key list: its number, 0 for "N.v.t", -1 for none.
int32_t StrtPunt(const QComboBox* c) {
  if (c->currentIndex() < 0) return -1;
  // Real points are added without item data, so their toInt() gives 0 and they go on to the text
  // conversion; only "N.v.t" carries -2.
  if (c->currentData().toInt() == -2) return 0;
  return u_prcfil::BezetNaarNummer(NaarAnsi(c->currentText()));
}

// Reverse of StrtPunt. Point 0 selects "N.v.t" at index 0 when Nvt is set, otherwise nothing; a
// point missing from the list also leaves nothing selected, because findText then returns -1.
void KiesStrtPunt(QComboBox* c, int32_t Punt, bool Nvt) {
  if (Nvt && Punt == 0) {
    c->setCurrentIndex(0);
    return;
  }
  c->setCurrentIndex(Punt == 0 ? -1 : c->findText(NaarQString(u_prcfil::BezetNaarString(Punt))));
}

}  // namespace

Tf_strt::Tf_strt(QMdiArea* Area) : Tf_childini(Area) {
  setObjectName("f_strt");
  setWindowTitle(NaarQString("Onderhouden extern starten locomotieven"));
  TabelNaam = "starter";
  ZetHerbouwBijSluiten();
  auto* form = new QFormLayout(tab_algemeen);
  edi_oms = new QLineEdit(tab_algemeen);
  edi_oms->setMaxLength(30);
  form->addRow(NaarQString("&Omschrijving"), edi_oms);
  auto lijst = [&](const std::string& tekst) {
    auto* c = new QComboBox(tab_algemeen);
    form->addRow(NaarQString(tekst), c);
    return c;
  };
  cmb_reset = lijst("&Reset");
  cmb_akkoord = lijst("&Akkoord");
  cmb_test = lijst("&Test");
  cmb_keren = lijst("&Keren");
  for (size_t i = 0; i < 10; ++i) cmb_cijf[i] = lijst("Cijfer &" + std::to_string(i));
  cmb_vannaar = lijst("&Start van/naar");
  cmb_vlgnr = lijst("&Volgnummer");
  cmb_vlgnr->addItem(NaarQString("N.v.t."), 0);
  for (int n = 1; n <= 25; ++n) cmb_vlgnr->addItem(QString::number(n), n);
  // Has to follow the creation of the fields, since findChildren only finds widgets that already
  // exist.
  for (QWidget* w : tab_algemeen->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->setProperty("Tag", 1);
  InitGegevens();
}

Tf_strt::~Tf_strt() = default;

TFileStrt* Tf_strt::Huidig() const { return static_cast<TFileStrt*>(HuidigRecord); }

void Tf_strt::InitGegevens() {
  TabelCode = "strt";
  VeldLijst = "omschrijving,,vannaar,,vlgnr,r,reset,,akkoord,,test,,keren,,cijf0,,cijf1,,cijf2,,cijf3,,cijf4,,cijf5,,"
              "cijf6,,cijf7,,cijf8,,cijf9,,";
}

void Tf_strt::ActieToonWindow() {
  std::vector<std::string> punten;
  try {
    // An abort here is swallowed: the window still opens, with whatever points were collected.
    u_prcfil::BepaalBezetmeldingsNummers(u_varia::DigitaalSysteem, &punten, 0, false);
  } catch (const platform::EAbort&) {
  }
  std::vector<QComboBox*> lijsten {cmb_reset, cmb_akkoord, cmb_test, cmb_keren};
  lijsten.insert(lijsten.end(), cmb_cijf.begin(), cmb_cijf.end());
  for (QComboBox* c : lijsten) {
    // Keeps the list from emitting change signals while it is emptied and refilled.
    QSignalBlocker stil(c);
    c->clear();
    // Must be the first item, because KiesStrtPunt selects "N.v.t" by index 0.
    if (c == cmb_test || c == cmb_keren) c->addItem(NaarQString("N.v.t"), -2);
    for (const std::string& p : punten) c->addItem(NaarQString(p));
  }
  u_prcfil::TVanNaarLijst paren;
  try {
    u_prcfil::BepaalBlokVanNaar(paren, false);
  } catch (const std::exception&) {
  }
  QSignalBlocker stil(cmb_vannaar);
  cmb_vannaar->clear();
  // The text is what the user sees; the key in the item data is what the record stores and what
  // ToonGegevens searches for.
  for (const auto& p : paren)
    if (p.rec) cmb_vannaar->addItem(NaarQString(p.tekst), NaarQString(p.rec->sleutel));
  Tf_childini::ActieToonWindow();
}

void Tf_strt::ToonGegevens() {
  const TFileStrt* r = Huidig();
  edi_oms->setText(r ? NaarQString(r->omschrijving) : QString());
  if (!r) {
    for (QComboBox* c : tab_algemeen->findChildren<QComboBox*>()) c->setCurrentIndex(-1);
    return;
  }
  KiesStrtPunt(cmb_reset, r->reset, false);
  KiesStrtPunt(cmb_akkoord, r->akkoord, false);
  KiesStrtPunt(cmb_test, r->test, true);
  KiesStrtPunt(cmb_keren, r->keren, true);
  for (size_t i = 0; i < 10; ++i) KiesStrtPunt(cmb_cijf[i], r->cijf[i], false);
  cmb_vannaar->setCurrentIndex(cmb_vannaar->findData(NaarQString(r->vannaar)));
  // A number that is not in the list falls back to "N.v.t.": 30 gives findData -1, so index 0,
  // while 7 gives index 7.
  cmb_vlgnr->setCurrentIndex(std::max(0, cmb_vlgnr->findData(static_cast<int>(r->vlgnr))));
}

// Makes a blank record or a copy of the current one. The returned pointer stays owned by nieuw_.
void* Tf_strt::InsertRecord(uint8_t Soort) {
  nieuw_ = std::make_unique<TFileStrt>();
  if (Soort == u_f_childini::kStatusKopie && Huidig()) *nieuw_ = *Huidig();
  int hoogste = 0;
  if (u_varfil::LijstStrt)
    for (int i = 0; i < u_varfil::LijstStrt->Count(); ++i) hoogste = std::max(hoogste, u_varfil::LijstStrt->Records(i)->id);
  // Set after the copy, so that a copy does not keep the id of its source. With highest id 7 the
  // proposal is 8, with an empty list 1.
  nieuw_->id = u_varfil::GeefUniekNr(hoogste + 1, "strt");
  return nieuw_.get();
}

// The checks come before the first assignment, so a refused entry leaves the record untouched.
void Tf_strt::VerwerkRecord() {
  TFileStrt* r = Huidig();
  if (!r || !u_varfil::LijstStrt) return;
  const std::string oms = platform::Trim(NaarAnsi(edi_oms->text()));
  if (oms.empty()) return ToonFout("Ingave omschrijving verplicht!", edi_oms);
  if (StrtPunt(cmb_reset) < 0) return ToonFout("Geen bezetmeldpunt voor reset geselecteerd!", cmb_reset);
  if (StrtPunt(cmb_akkoord) < 0) return ToonFout("Geen bezetmeldpunt voor akkoord geselecteerd!", cmb_akkoord);
  if (StrtPunt(cmb_test) < 0) return ToonFout("Geen bezetmeldpunt voor test geselecteerd!", cmb_test);
  if (StrtPunt(cmb_keren) < 0) return ToonFout("Geen bezetmeldpunt voor keren geselecteerd!", cmb_keren);
  for (size_t i = 0; i < 10; ++i)
    if (StrtPunt(cmb_cijf[i]) < 0)
      return ToonFout("Geen bezetmeldpunt voor cijfer " + std::to_string(i) + " geselecteerd!", cmb_cijf[i]);
  if (cmb_vannaar->currentIndex() < 0) return ToonFout("Nog geen van/naar blok opgegeven als startpunt!", cmb_vannaar);
  // No input serves two keys; "N.v.t" is no input.
  std::vector<QComboBox*> volgorde {cmb_reset, cmb_test, cmb_akkoord, cmb_keren};
  volgorde.insert(volgorde.end(), cmb_cijf.begin(), cmb_cijf.end());
  std::set<int32_t> gebruikt;
  for (QComboBox* c : volgorde) {
    const int32_t p = StrtPunt(c);
    if (p == 0) continue;
    // insert reports false for a point already seen. If reset and digit 3 both use point 12, the
    // error lands on the digit 3 list, the later of the two.
    if (!gebruikt.insert(p).second)
      return ToonFout("E\xE9n of meerdere bezetmeldpunten komen meerdere keren voor!", c);
  }
  const int vlgnr = cmb_vlgnr->currentData().toInt();
  // Number 0 ("N.v.t.") may occur in several records; 1 to 25 may be used by one record only.
  if (vlgnr >= 1)
    for (int i = 0; i < u_varfil::LijstStrt->Count(); ++i) {
      const TFileStrt* ander = u_varfil::LijstStrt->Records(i);
      if (ander != r && ander->id != r->id && ander->vlgnr == vlgnr)
        return ToonFout("Dit volgnummer komt reeds voor bij \"" + ander->omschrijving + "\"!", cmb_vlgnr);
    }

  const TFileStrt oud = *r;
  r->omschrijving = oms;
  r->vannaar = NaarAnsi(cmb_vannaar->currentData().toString());
  r->reset = StrtPunt(cmb_reset);
  r->akkoord = StrtPunt(cmb_akkoord);
  r->test = StrtPunt(cmb_test);
  r->keren = StrtPunt(cmb_keren);
  for (size_t i = 0; i < 10; ++i) r->cijf[i] = StrtPunt(cmb_cijf[i]);
  r->vlgnr = static_cast<uint8_t>(vlgnr);
  // Determined before the move below, which empties nieuw_.
  const bool nieuw = nieuw_ && nieuw_.get() == r;
  if (!u_varfil::SchrijfStrt(r)) {
    *r = oud;  // not stored: the record keeps what the file holds
    return;
  }
  // Only after a successful write; until then nieuw_ keeps the record, so a failed store can be
  // tried again.
  if (nieuw) u_varfil::LijstStrt->Add(r->omschrijving, std::move(nieuw_));
  RegelTekst = r->omschrijving;
  Tf_childini::VerwerkRecord();
}

void Tf_strt::VerwijderRecord() {
  TFileStrt* r = Huidig();
  if (Status == u_f_childini::kStatusNieuw)
    nieuw_.reset();
  else if (r && !u_varfil::VerwijderStrt(r))
    return;  // not deleted: the message was shown
  // Cleared before the base class runs, as the record it pointed to has been removed.
  HuidigRecord = nullptr;
  Tf_childini::VerwijderRecord();
}

void RegistreerStarters() {
  u_vensterfabriek::RegistreerTabelWindow("strt", [](u_f_mdi::Tf_mdi& Mdi) -> u_f_childini::Tf_childini* {
    auto* w = new Tf_strt(Mdi.MdiArea);
    // The list is looked up when a window is made, not at registration.
    w->ZetLijst(u_varfil::LijstStrt.get());
    return w;
  });
}

}  // namespace u_f_strt

// The main window's side of the block editor and the layout-maintenance
// windows: which of them is open or active, and the commands the toolbar and
// the menus hand to them. The windows themselves live in a higher folder and
// are reached through the window register.
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <string>
#include <vector>

#include "Wissels.h"
#include "u_baanoverzicht.h"
#include "u_f_childini.h"
#include "u_f_mdi.h"
#include "u_f_mdi_opbouw.h"
#include "u_varfil_overig.h"
#include "u_varrdn_bezet.h"
#include "u_varrdn_typen.h"
#include "u_vensterfabriek.h"

namespace u_f_mdi {

bool Tf_mdi::BlokOnderhoudActief() {
  QMdiSubWindow* sub = MdiArea ? MdiArea->activeSubWindow() : nullptr;
  QWidget* kind = sub ? sub->widget() : nullptr;
  return kind && kind->objectName() == "f_blok";
}

void Tf_mdi::SchrijfBlokken() {
  if (auto o = u_vensterfabriek::ZoekOpener("blok_schrijven")) o(*this);
}

void Tf_mdi::OpenDigitaleOnderdelen() {
  if (auto o = u_vensterfabriek::ZoekOpener("bztm"))
    o(*this);
  else
    mo_bztmClick();  // the table window "bztm" through the register
}

bool Tf_mdi::IsOnderhoudVensterOpen(bool Alleen) {
  // These windows change what a running layout is built from.
  static const char* const kAltijd[] = {"f_bztm", "f_blok", "f_blar", "f_bdyn", "f_baan", "f_acti", "f_aclo",
                                        "f_sein", "f_sebe", "f_spkm", "f_tabl", "f_strt", "f_bzom"};
  // These count only when everything is asked for (the start of communication).
  static const char* const kOok[] = {"f_btyp", "f_opst", "f_spkb", "f_spst", "f_lmet",
                                     "f_lseq", "f_telf", "f_cont", "f_wlbk"};
  const auto in = [](const auto& Lijst, const std::string& Naam) {
    return std::any_of(std::begin(Lijst), std::end(Lijst), [&](const char* n) { return Naam == n; });
  };
  // One pass over the child windows (the main window holds thousands of
  // controls); per name only the window ZoekKindWindow would find counts.
  std::vector<QString> gezien;
  bool kpntBewerkt = false;
  for (u_f_child::Tf_child* kind : findChildren<u_f_child::Tf_child*>()) {
    if (kind->WordtVernietigd()) continue;
    const QString qnaam = kind->objectName();
    if (std::find(gezien.begin(), gezien.end(), qnaam) != gezien.end()) continue;
    gezien.push_back(qnaam);
    const std::string naam = qnaam.toStdString();
    if (in(kAltijd, naam) || (!Alleen && in(kOok, naam))) {
      // A table window made in advance and kept hidden (network mode,
      // "createall") is no maintenance going on.
      auto* tabel = dynamic_cast<u_f_childini::Tf_childini*>(kind);
      if (!tabel || tabel->Getoond) return true;
    } else if (!Alleen && naam == "f_kpnt") {
      // The road crossings only while one of them is edited.
      auto* kpnt = dynamic_cast<u_f_childini::Tf_childini*>(kind);
      kpntBewerkt =
          kpnt && (kpnt->Status == u_f_childini::kStatusWijzigen || kpnt->Status == u_f_childini::kStatusNieuw);
    }
  }
  return kpntBewerkt;
}

// ---- After the model was built: the build's window side ----

void Tf_mdi::TOpbouwVenster::VernieuwWindowLijsten() {
  for (u_f_child::Tf_child* kind : mdi_.findChildren<u_f_child::Tf_child*>()) {
    auto* tabel = dynamic_cast<u_f_childini::Tf_childini*>(kind);
    // A window that edits a record keeps its list until the edit ends.
    if (!tabel || tabel->WordtVernietigd() || !tabel->Records || tabel->Status != u_f_childini::kStatusBladeren)
      continue;
    const void* huidig = tabel->HuidigRecord;
    tabel->VulLijst();
    QListWidget* lijst = tabel->lst_records;
    for (int i = 0; huidig && i < lijst->count(); ++i)
      if (reinterpret_cast<const void*>(lijst->item(i)->data(Qt::UserRole).value<quintptr>()) == huidig) {
        lijst->setCurrentRow(i);
        tabel->lst_recordsClick();
        break;
      }
  }
}

void Tf_mdi::TOpbouwVenster::WerkInfoTekstenBij() {
  auto& lijst = u_varfil::LijstWlbk;
  if (!lijst) return;
  for (int i = 0; i < lijst->Count(); ++i) {
    u_varfil::TFileWlbk* r = lijst->Records(i);
    std::string oms;
    if (r->id == 0)
      r->sortoms = "Algemeen";
    else if (u_varfil::GeefLogboekObject && u_varfil::GeefLogboekObject(r->id, oms))
      r->sortoms = oms.substr(0, oms.find_first_of("\r\n"));
    else
      r->sortoms = "!! Object verwijderd";
    lijst->ZetTekst(i, r->sortoms, false);
  }
  lijst->Sort();
}

}  // namespace u_f_mdi

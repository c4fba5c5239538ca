// The main window's side of the loco overview and the loco information
// window: the factory that makes them, and the hooks through which the run
// and the model reach them. Every hook does nothing while a window is absent.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

#include "u_f_child.h"
#include "u_f_mdi.h"
#include "u_f_mdi_lokvensters.h"
#include "u_f_mdi_cyclusvenster.h"
#include "u_lok.h"
#include "wm.h"

namespace u_f_mdi {

namespace {
Tf_mdi::TLokVenstersFabriek& LokFabriek() {
  static Tf_mdi::TLokVenstersFabriek fabriek;
  return fabriek;
}
}  // namespace

void Tf_mdi::ZetLokVenstersFabriek(TLokVenstersFabriek Fabriek) { LokFabriek() = std::move(Fabriek); }

const Tf_mdi::TLokVenstersFabriek& Tf_mdi::LokVenstersFabriek() { return LokFabriek(); }

void Tf_mdi::MaakLokVensters() {
  // The loco windows register their maker at the program's start; a test
  // that does not need them leaves it out.
  if (!LokVenstersFabriek()) return;
  if (f_over || LokInfoWindow) return;
  MaakMdiArea();
  const TLokVensters v = LokVenstersFabriek()(*this);
  f_over = v.Overzicht;
  LokInfoWindow = v.Info;
}

void Tf_mdi::ToonLokInfo(u_lok::TLokRij* Lok) {
  if (LokInfoWindow && Lok) LokInfoWindow->ToonInfo(Lok);
}

void Tf_mdi::LokOverzichtStatus(int Paneel, const std::string& Tekst) {
  if (f_over) f_over->ZetStatusTekst(Paneel, Tekst);
}

void Tf_mdi::ZetOverzichtBijwerken(bool Aan) {
  OverzichtBijwerken = Aan;
  if (Aan && f_over) f_over->ToonRegels();
}

void Tf_mdi::LokOverzichtVerwijder(u_lok::TLokRij* Rij) {
  if (f_over && Rij) f_over->VerwijderRegel(Rij);
}

void Tf_mdi::PostLokOverzicht(int Bericht) {
  if (f_over)
    if (QWidget* w = f_over->Venster()) platform::PostMessage(w, Bericht);
}

// The day's distance as the cycle counts it.
double Tf_mdi::LokDagAfstand(u_lok::TLokRij* Rij) { return CyclusVenster().GeefDagAfstand(Rij); }

// ---- Drive windows ----

void Tf_mdi::MeldHerladen(u_lok::TLokRij* Rij) {
  if (Rij) Rij->Wijzig = true;
}

void Tf_mdi::ArrangeerIconen() {
  if (!MdiArea) return;
  int x = 0;
  for (QMdiSubWindow* sub : MdiArea->subWindowList(QMdiArea::CreationOrder)) {
    if (!sub->isVisible() || !sub->isMinimized()) continue;
    sub->move(x, MdiArea->viewport()->height() - sub->height());
    x += sub->width();
  }
}

}  // namespace u_f_mdi

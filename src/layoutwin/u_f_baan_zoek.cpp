// Finding the elements of the drawing that use a decoder address.
#include <QPointer>
#include <cstdlib>

#include "Draaischijf.h"
#include "ansi.h"
#include "berichten.h"
#include "u_f_baan.h"
#include "u_f_mdi.h"
#include "u_f_zoek.h"

namespace u_f_baan {

namespace {

// A stored number; what does not read is no address.
bool LeesAdres(const std::string& t, long& Waarde) {
  const std::string s = platform::Trim(t);
  if (s.empty()) return false;
  char* eind = nullptr;
  Waarde = std::strtol(s.c_str(), &eind, 10);
  // Both tests are needed: something must have been read, and nothing may follow it. "12" passes,
  // "12a" and "x" do not.
  return eind != s.c_str() && *eind == '\0';
}

bool SoortPast(int Soort, const Wissels::TWisselBasis* e) { return Soort < 0 || e->FunctieDecoderSoort == Soort; }

// Tells whether an element uses address a under decoder kind k, where a negative k fits any kind.
// The classes keep their addresses in different places, so the type is found first; a type not
// tried here gives false.
bool GebruiktAdres(const Wissels::TWisselPre* e, int a, int k) {
  if (auto* w = dynamic_cast<const Wissels::TWissel*>(e))
    return SoortPast(k, w) && (a == w->WisselNummer || a == w->NummerDrieweg);
  if (auto* s = dynamic_cast<const TSeinPlus*>(e)) {
    if (!SoortPast(k, s)) return false;
    if (a == s->GeefUitgangNummer(1)) return true;
    if (!s->HeeftMeerDanTweeStanden() || s->DrieStands.empty() || s->DrieStands[0] != 'B') return false;
    // Cuts out the part between the leading 'B' and the first comma: "B12|13,x" gives "12|13".
    // Without a comma the rest of the text is taken.
    const std::string adressen = s->DrieStands.substr(1, s->DrieStands.find(',') - 1);
    const std::vector<std::string> d = platform::Splits(adressen, '|');
    for (size_t i = 0; i < d.size() && i < 5; ++i) {
      long v = 0;
      if (LeesAdres(d[i], v) && v == a) return true;
    }
    return false;
  }
  if (auto* o = dynamic_cast<const Wissels::TOntkoppel*>(e)) return SoortPast(k, o) && a == o->OntkoppelNummer;
  if (auto* c = dynamic_cast<const Wissels::TSchakelaar*>(e)) return SoortPast(k, c) && a == c->SchakelNr;
  if (auto* d = dynamic_cast<const Wissels::TDraaischijf*>(e)) {
    if (!SoortPast(k, d)) return false;
    std::string t;
    d->GetDraaiNummersPlusRichting(t);
    const std::vector<std::string> delen = platform::Splits(t, '\x1B');
    // Numbers are at the even places of the list; the step of 2 skips what stands between them.
    for (size_t i = 0; i < delen.size(); i += 2) {
      long v = 0;
      if (LeesAdres(delen[i], v) && v == a) return true;
    }
  }
  return false;
}

}  // namespace

// Sets every matching element blinking, but turns to the page of the first one only, and only when
// that element is not on the current page. True means found, even when the page could not be read.
bool Tf_baan::ZoekAdresOp(int Adres, int Soort) {
  Wissels::TWisselPre* eerste = nullptr;
  for (Wissels::TWisselPre* e : AlleElementen()) {
    if (!GebruiktAdres(e, Adres, Soort)) continue;
    e->Knippert = true;
    e->update();
    if (!eerste) eerste = e;
  }
  if (!eerste) return false;
  if (!eerste->IsOpPagina(static_cast<int16_t>(HuidigePagina()))) {
    const std::vector<std::string> d = platform::Splits(eerste->GeefPlaatsingTekst(), ',');
    std::string p = d.empty() ? std::string() : d[0];
    // A placement such as "P2,100,50" yields page 2.
    if (!p.empty() && (p[0] == 'P' || p[0] == 'p')) p.erase(0, 1);
    long n = -1;
    // The page click shows the page; the element keeps blinking there.
    if (LeesAdres(p, n) && n >= 0 && n < tab_pagina->count()) tab_pagina->setCurrentIndex(static_cast<int>(n));
  }
  return true;
}

void Tf_baan::ZoekAdres() {
  if (SoortActie != oaTekenen) return;
  ClearItems();
  QPointer<Tf_baan> zelf(this);
  bool gevonden = false;
  // Asks again until an address is found or the dialog is cancelled. The inner block destroys the
  // dialog before the elements are searched.
  while (!gevonden) {
    int adres = 0, soort = -1;
    {
      u_f_zoek::Tf_zoek dialoog(u_f_mdi::f_mdi ? static_cast<QWidget*>(u_f_mdi::f_mdi) : this);
      if (ToonDialoog(dialoog) != QDialog::Accepted) return;
      adres = dialoog.GeefAdres();
      soort = dialoog.GeefFunctieSoort();
    }
    // The designer may have gone while the dialog ran its event loop; no member may be used before
    // this test.
    if (!zelf) return;
    gevonden = ZoekAdresOp(adres, soort);
    if (!gevonden) {
      const TDialoogVlag vlag;
      platform::Bericht("Dit adres wordt niet gebruikt in het baanoverzicht", platform::BerichtSoort::Fout,
                        platform::mbOK);
      if (!zelf) return;
    }
  }
}

// ToonDialoogHaak takes over entirely when set; otherwise the main window shows the dialog, and
// without a main window it runs here under its own TDialoogVlag.
int Tf_baan::ToonDialoog(QDialog& Dialoog) {
  if (ToonDialoogHaak) return ToonDialoogHaak(Dialoog);
  if (u_f_mdi::f_mdi) return u_f_mdi::f_mdi->ToonModaal(Dialoog);
  const TDialoogVlag vlag;
  return Dialoog.exec();
}

}  // namespace u_f_baan

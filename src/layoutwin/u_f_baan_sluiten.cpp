// Closing the designer (the save question), re-applying the colours, the
// designer's own signal hint, and the smaller popup items of the drawing.
#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <cstdlib>

#include "ansi.h"
#include "berichten.h"
#include "inifile.h"
#include "u_f_baan.h"
#include "u_f_bntl.h"
#include "u_f_mdi.h"
#include "u_varia.h"

namespace u_f_baan {

namespace {

// An item of a stored list read as a number; what does not read counts as 0.
int32_t SluitGetal(const std::string& t) {
  const std::string s = platform::Trim(t);
  if (s.empty()) return 0;
  char* eind = nullptr;
  const long v = std::strtol(s.c_str(), &eind, 10);
  if (eind == s.c_str()) return 0;
  if (v > INT32_MAX || v < INT32_MIN) return 0;
  return static_cast<int32_t>(v);
}

}  // namespace

// ---------------------------------------------------------------------------
// The designer's signal

void TSeinPlus::BepaalHint() {
  if (IsRunTime()) {
    ZetHint("");
    return;
  }
  std::string t = "Nummer " + std::to_string(GeefUitgangNummer(1));
  if (HeeftMeerDanTweeStanden()) {
    const std::vector<std::string> d = platform::Splits(DrieStands, '|');
    for (size_t i = 1; i < 5 && i < d.size(); ++i) {
      const int32_t n = SluitGetal(d[i]);
      if (n > 0) t += "/" + std::to_string(n);
    }
  } else if (FoutAangesloten) {
    t += "(fout)";
  }
  MakeHintFunctieSoort(t, "\r");
  ZetHint(t);
}

void TSeinPlus::NeemSeinOver(Wissels::TSein* Bron) {
  Wissels::TSein::NeemSeinOver(Bron);
  DrieStands.clear();
  ZetUitgangNummer(1, 0);
  if (Bron) SeinID = Bron->SeinID;
  update();
}

// ---------------------------------------------------------------------------
// Closing

void Tf_baan::ToonVoorSchrijven(bool Zichtbaar) {
  QWidget* k = Kader() ? Kader() : this;
  k->setVisible(Zichtbaar);
  if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->ToonToolbarBaan(Zichtbaar);
  if (FormTool) FormTool->setVisible(Zichtbaar);
}

bool Tf_baan::IsDemoDatabase() const {
  if (u_f_mdi::f_mdi) return !u_f_mdi::f_mdi->IsGeenDemoDatabase();
  return u_varia::DemoDatabase;
}

bool Tf_baan::FormCloseQuery() {
  // 1. A pending inline text edit first.
  BewaarTekstEdit();
  // 2. Changes since the last save.
  if (!tbb_saveba || !tbb_saveba->isEnabled()) return true;
  QPointer<Tf_baan> zelf(this);
  int a = platform::mrNo;
  {
    const TDialoogVlag vlag;
    a = platform::Bericht("Wijzigingen in baanontwerp wegschrijven ?", platform::BerichtSoort::Informatie,
                          Sluitend ? platform::mbYesNo : platform::mbYesNoCancel);
  }
  if (!zelf) return true;
  if (a == platform::mrCancel) return false;
  if (a != platform::mrYes) return true;
  if (IsDemoDatabase()) {
    const TDialoogVlag vlag;
    platform::ToonMelding(
        "In demo database mogen geen wijzigingen worden aangebracht!\nJe wijzigingen worden niet weggeschreven.");
    return true;
  }
  ToonVoorSchrijven(false);
  SetSoortActie(oaTekenen);
  QCoreApplication::processEvents();
  if (!zelf) return true;
  if (WegSchrijven()) return true;
  // The file was not written (WegSchrijven told why): the drawing stays.
  ToonVoorSchrijven(true);
  return false;
}

void Tf_baan::FormClose(u_f_child::TSluitActie& Actie) {
  if (!FormCloseQuery()) {
    Actie = u_f_child::TSluitActie::Geen;
    return;
  }
  Actie = u_f_child::TSluitActie::Vrijgeven;
  // 4. A written layout has the live diagram rebuilt.
  if (!Sluitend && BaanGeschreven && BaanOhBijOpenen == 2) {
    ToonVoorSchrijven(false);
    SetSoortActie(oaTekenen);
    BaanGeschreven = false;
    if (u_f_mdi::f_mdi) u_f_mdi::f_mdi->MeldBaanoverzichtGewijzigd(true);
  }
}

}  // namespace u_f_baan

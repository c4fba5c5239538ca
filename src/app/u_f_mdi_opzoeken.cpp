// The main window's lookup services for the rest of the program (switchable
// objects, hand points) and its state queries for the engine and the editors.
#include <memory>

#include "Draaischijf.h"
#include "Sein.h"
#include "Wissels.h"
#include "berichten.h"
#include "u_f_mdi.h"
#include "u_f_mdi_modelvenster.h"
#include "u_f_mdi_runwerk.h"
#include "u_f_mdi_hulp.h"
#include "u_varfil.h"
#include "u_varia.h"

namespace u_f_mdi {

// ---- Lookups ----

::Wissels::TWisselBasis* Tf_mdi::ZoekSchakelObject(int Nummer) {
  // A negative number ends the search at once; zero still goes through all three lookups.
  if (Nummer < 0) return nullptr;
  // The first hit wins: switch, then decoupler, then turnout. If a switch and a turnout both carry
  // number 12, this returns the switch, while ZoekObject returns the turnout.
  if (::Wissels::TWisselBasis* s = ModelVenster().ZoekSchakelaar(Nummer)) return s;
  if (::Wissels::TWisselBasis* o = ModelVenster().ZoekOntkoppel(Nummer)) return o;
  return ModelVenster().ZoekWissel(Nummer);
}

::Wissels::TWisselBasis* Tf_mdi::ZoekObject(int Nummer) {
  // Turnouts go first here and the order decides which object a shared number yields, so moving a
  // line changes the result for such numbers. Unlike ZoekSchakelObject, negative numbers are not
  // stopped beforehand.
  if (::Wissels::TWisselBasis* w = ModelVenster().ZoekWissel(Nummer)) return w;
  if (::Wissels::TWisselBasis* s = ModelVenster().ZoekSeinBesturing(Nummer, 0)) return s;
  if (::Wissels::TWisselBasis* s = ModelVenster().ZoekSchakelaar(Nummer)) return s;
  if (::Wissels::TWisselBasis* o = ModelVenster().ZoekOntkoppel(Nummer)) return o;
  if (::Wissels::TWisselBasis* d = ModelVenster().ZoekDraaischijf(Nummer)) return d;
  // A model-car database has traffic lights on the overview, no signal controls.
  if (u_varia::IsWdqDatabase)
    if (const auto* elementen = RunWerk().BaanoverzichtElementen())
      for (::Wissels::TWisselPre* e : *elementen)
        if (auto* sein = dynamic_cast<::Wissels::TSein*>(e); sein && sein->GeefUitgangNummer(1) == Nummer)
          return sein;
  return nullptr;
}

u_bnvar::THandPunt* Tf_mdi::GeefHandpunt(const std::string& Tekst) {
  // Without a track overview there is nothing to search, so callers must be ready for a null
  // result.
  if (!Baanoverzicht) return nullptr;
  return Baanoverzicht->ZoekHandPunt(hulp::GeheelGetal(Tekst, 0));
}

// ---- State queries ----

bool Tf_mdi::IsGeenDemoDatabase() const { return !u_varia::DemoDatabase; }

bool Tf_mdi::BevestigBaanWijziging() {
  // With AutoOpb set the answer is yes without showing the question.
  if (u_varia::AutoOpb) return true;
  // Only an explicit Yes gives true; every other outcome of the message box counts as no changes
  // made.
  return platform::Bericht(
             "Jij hebt waarschijnlijk wijzigingen aangebracht in een onderdeel van het menu \"baan definties\".\n"
             "Om deze wijzingen te activeren dient het baanoverzicht dient opnieuw opgebouwd te worden.\n\n"
             "Heb je echt wijzigingen aangebracht?",
             platform::BerichtSoort::Informatie, platform::mbYesNo) == platform::mrYes;
}

}  // namespace u_f_mdi

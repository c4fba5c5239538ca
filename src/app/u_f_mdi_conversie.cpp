// The main window's part of the conversion of older databases, the first
// step of the model's build: the steps themselves are in u_conversie; here
// they get the window's services.
#include <functional>
#include <memory>

#include "U_basis.h"
#include "inifile.h"
#include "mappen.h"
#include "u_conversie.h"
#include "u_f_mdi.h"
#include "u_kleurenschema.h"
#include "u_f_mdi_opbouw.h"
#include "u_lok_rij.h"
#include "u_loopstatistiek.h"
#include "u_varia.h"
#include "u_vensterfabriek.h"

namespace u_f_mdi {

void Tf_mdi::TOpbouwVenster::ConverteerGegevens() {
  Tf_mdi* mdi = &mdi_;
  u_conversie::TOmgeving o;
  o.ConverteerKleuren = [mdi] { mdi->Kleurenschemas().ConverteerKleuren(); };
  o.SluitStatistiek = [mdi] { mdi->Loopstatistiek().StatistiekIni.reset(); };
  o.OpenStatistiek = [mdi] {
    const std::string map = U_basis::GeefDatabaseMap(u_varia::DatabaseNaam, u_varia::DemoDatabase);
    mdi->Loopstatistiek().StatistiekIni = std::make_unique<platform::TIniFile>(platform::ZoekInMap(map, "zorvg.dba"));
  };
  o.ZetLokTellers = [mdi](int32_t LokId, double Afstand, double Tijd) {
    for (u_lok::TLokRij* rij : mdi->LokRijen)
      if (rij && rij->LokId == LokId) {
        rij->AfstandTeller() = Afstand;
        rij->TijdTeller() = Tijd;
      }
  };
  o.VerbiedCommunicatie = [mdi] { mdi->CommStartMogelijk = false; };
  o.SchrijfLog = [mdi](uint32_t Categorie, const std::string& Tekst) { mdi->SchrijfLog(Categorie, Tekst); };
  // The signal-set window makes the two upgrades without showing itself,
  // for this conversion only (the main window may not outlive the hooks).
  struct THaken {
    std::function<void()> Duits = u_conversie::VulDuitsStelselAan, Nl = u_conversie::MeldSeinstelselUitbreiding;
    ~THaken() {
      u_conversie::VulDuitsStelselAan = Duits;
      u_conversie::MeldSeinstelselUitbreiding = Nl;
    }
  } vorige;
  if (!vorige.Duits)
    if (auto opener = u_vensterfabriek::ZoekOpener("seaa_duits"))
      u_conversie::VulDuitsStelselAan = [mdi, opener] { opener(*mdi); };
  if (!vorige.Nl)
    if (auto opener = u_vensterfabriek::ZoekOpener("seaa_nl"))
      u_conversie::MeldSeinstelselUitbreiding = [mdi, opener] { opener(*mdi); };
  u_conversie::ConverteerOudeGegevens(o);
}

}  // namespace u_f_mdi

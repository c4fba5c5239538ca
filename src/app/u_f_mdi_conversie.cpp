// The main window's part of the conversion of older databases: the steps
// themselves are in u_conversie; here they get the window's services.
#include <memory>

#include "U_basis.h"
#include "inifile.h"
#include "mappen.h"
#include "u_conversie.h"
#include "u_f_mdi.h"
#include "u_lok_rij.h"
#include "u_varia.h"

namespace u_f_mdi {

void Tf_mdi::ConverteerGegevens() {
  u_conversie::TOmgeving o;
  o.ConverteerKleuren = [this] { ConverteerKleuren(); };
  o.SluitStatistiek = [this] { StatistiekIni.reset(); };
  o.OpenStatistiek = [this] {
    const std::string map = U_basis::GeefDatabaseMap(u_varia::DatabaseNaam, u_varia::DemoDatabase);
    StatistiekIni = std::make_unique<platform::TIniFile>(platform::ZoekInMap(map, "zorvg.dba"));
  };
  o.ZetLokTellers = [this](int32_t LokId, double Afstand, double Tijd) {
    for (u_lok::TLokRij* rij : LokRijen)
      if (rij && rij->LokId == LokId) {
        rij->AfstandTeller() = Afstand;
        rij->TijdTeller() = Tijd;
      }
  };
  o.VerbiedCommunicatie = [this] { CommStartMogelijk = false; };
  o.SchrijfLog = [this](uint32_t Categorie, const std::string& Tekst) { SchrijfLog(Categorie, Tekst); };
  u_conversie::ConverteerOudeGegevens(o);
}

}  // namespace u_f_mdi

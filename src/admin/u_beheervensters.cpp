/*
 * Gives the window factory a named opener for each database administration window. An opener
 * builds its window on the stack with the main window as parent, hands it the callbacks it needs
 * to act on the main window's data, and shows it through ToonModaal; "bare_auto" leaves out that
 * last step. The window is gone once the opener returns, so what it needs must be set before
 * ToonModaal.
 */
#include "u_beheervensters.h"

#include "u_f_bare.h"
#include "u_f_datk.h"
#include "u_f_dldb.h"
#include "u_f_hs88.h"
#include "u_f_inex.h"
#include "u_f_nwdb.h"
#include "u_f_mdi.h"
#include "u_instellingen.h"
#include "u_loopstand.h"
#include "u_vensterfabriek.h"
#include "u_varfilsnel.h"
#include "berichten.h"

#include <string>
#include <vector>

namespace u_beheervensters {

namespace {

// The wizard with the main window's state writer and hint switch.
void ZetBareOp(u_f_bare::Tf_bare& Venster, u_f_mdi::Tf_mdi& Mdi) {
  // The callbacks hold the main window by reference, so Mdi has to outlive the wizard.
  Venster.SchrijfStand = [&Mdi] { Mdi.Loopstand().BewaarStand(); };
  // The hint switch is copied once, when the wizard is built; a change travels back through
  // ZetHints.
  Venster.ToonHints = Mdi.Instellingen().ToonHints;
  Venster.ZetHints = [&Mdi](bool Aan) { Mdi.Instellingen().ToonHints = Aan; };
}

}  // namespace

void RegistreerBeheerVensters() {
  using u_vensterfabriek::RegistreerOpener;
  RegistreerOpener("bare", [](u_f_mdi::Tf_mdi& Mdi) {
    u_f_bare::Tf_bare venster(&Mdi);
    ZetBareOp(venster, Mdi);
    // A dropped file or one named at start waits in TeHerstellenBestand.
    if (!Mdi.TeHerstellenBestand.empty()) venster.ZetBackupBestand(Mdi.TeHerstellenBestand);
    Mdi.ToonModaal(venster);
  });
  // The automatic back-up when the program closes: the window is not shown.
  RegistreerOpener("bare_auto", [](u_f_mdi::Tf_mdi& Mdi) {
    u_f_bare::Tf_bare venster(&Mdi);
    ZetBareOp(venster, Mdi);
    venster.AutomatischeBackup();
  });
  RegistreerOpener("nwdb", [](u_f_mdi::Tf_mdi& Mdi) {
    std::vector<std::string> poorten;
    Mdi.VulCommPoorten(poorten);
    u_f_nwdb::Tf_nwdb venster(poorten, &Mdi);
    Mdi.ToonModaal(venster);
  });
  RegistreerOpener("datk", [](u_f_mdi::Tf_mdi& Mdi) {
    u_f_datk::Tf_datk venster([&Mdi] { Mdi.VolledigHerladen = true; }, &Mdi);
    Mdi.ToonModaal(venster);
  });
  RegistreerOpener("dldb", [](u_f_mdi::Tf_mdi& Mdi) {
    u_f_dldb::Tf_dldb venster(&Mdi);
    Mdi.ToonModaal(venster);
  });
  RegistreerOpener("inex", [](u_f_mdi::Tf_mdi& Mdi) {
    u_f_inex::Tf_inex venster(&Mdi);
    venster.BijwerkenLokRij = [&Mdi](u_varfil::TFileLoko* Record) { Mdi.LokRijenDeel().BijwerkenLokRij(Record); };
    Mdi.ToonModaal(venster);
  });
  RegistreerOpener("hs88", [](u_f_mdi::Tf_mdi& Mdi) {
    u_f_hs88::THernummerOmgeving omgeving;
    omgeving.HernummerRemgegevens = [&Mdi](const u_f_hs88::THernummering& H) {
      // Renumbers the records held in memory and skips empty entries; writing them out is the
      // separate callback below.
      for (auto& r : Mdi.Remgegevens)
        if (r) r->Sleutel = u_f_hs88::HernummerRemSleutel(r->Sleutel, H);
    };
    omgeving.SchrijfRemgegevens = [&Mdi] { return Mdi.SchrijfRemgegevens(); };
    omgeving.SchrijfTestLog = [](const std::string& Regel) { platform::LogRegel(Regel); };
    u_f_hs88::Tf_hs88 venster(omgeving, &Mdi);
    Mdi.ToonModaal(venster);
  });
}

}  // namespace u_beheervensters

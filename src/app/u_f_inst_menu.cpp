// "Instellingen per database" from the main menu: the dialog shown modally
// through the main window, and what its OK reports handed to the settings,
// from which the main window applies it (a reload, the ports, the colours,
// ...). Also the registration of the settings dialogs with the window
// register.
#include <QDialog>

#include "berichten.h"
#include "inifile.h"
#include "u_f_inst.h"
#include "u_f_insg.h"
#include "u_f_insr.h"
#include "u_f_mdi.h"
#include "u_varia.h"
#include "u_vensterfabriek.h"

namespace u_f_inst {

namespace v = u_varia;

namespace {

template <class T>
void InstKopieerVlaggen(const Tf_inst& d, T& w) {
  w.DatabaseHerladen = d.DatabaseHerladen;
  w.CommunicatieGewijzigd = d.CommunicatieGewijzigd;
  w.ProtocolGewijzigd = d.ProtocolGewijzigd;
  w.RijwindowsGewijzigd = d.RijwindowsGewijzigd;
  w.SpookGewijzigd = d.SpookGewijzigd;
  w.RefreshGewijzigd = d.RefreshGewijzigd;
  w.KleurenGewijzigd = d.KleurenGewijzigd;
  w.WisselsGewijzigd = d.WisselsGewijzigd;
  w.WeergaveGewijzigd = d.WeergaveGewijzigd;
  w.MassaGewijzigd = d.MassaGewijzigd;
  w.WisselstraatVrijGewijzigd = d.WisselstraatVrijGewijzigd;
  w.StatistiekGewijzigd = d.StatistiekGewijzigd;
}

}  // namespace

void ma_instelClick(u_f_mdi::Tf_mdi& Mdi) {
  Tf_inst dialoog(Mdi);
  dialoog.FormShow();
  Mdi.ToonModaal(dialoog);
  // The main window applies what changed once the dialog has closed.
  if (dialoog.ModalResult == platform::mrOk) InstKopieerVlaggen(dialoog, Mdi.Instellingen().InstGewijzigd);
}

void RegistreerInstellingen() {
  u_vensterfabriek::RegistreerOpener("inst", [](u_f_mdi::Tf_mdi& Mdi) { ma_instelClick(Mdi); });
  u_vensterfabriek::RegistreerOpener("insg", [](u_f_mdi::Tf_mdi& Mdi) { u_f_insg::ToonGlobaleInstellingen(Mdi); });
  u_vensterfabriek::RegistreerOpener("insr", [](u_f_mdi::Tf_mdi& Mdi) { u_f_insr::ToonWdqInstellingen(Mdi); });
}

}  // namespace u_f_inst

#pragma once
// The signal windows of this folder, made through the window register: the
// signal types ("sein"), the aspects ("sebe") and the generation of the
// national signal systems (opener "seaa"), and the two upgrades the
// conversion of older databases runs without showing it (openers
// "seaa_duits": the German separate signals, "seaa_nl": the Dutch direction
// indicator).
namespace u_seinvensters {

void RegistreerSeinVensters();

}  // namespace u_seinvensters

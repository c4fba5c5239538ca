#pragma once
// The signal windows of this folder, made through the window register: the
// signal types ("sein"), the aspects ("sebe") and the generation of the
// national signal systems (opener "seaa").
namespace u_seinvensters {

void RegistreerSeinVensters();

}  // namespace u_seinvensters

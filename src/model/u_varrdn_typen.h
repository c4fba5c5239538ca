#pragma once
// Upkeep of the train types' own records after the model was built.

namespace u_varrdn {

// Every train type that keeps a fixed list of locomotives drops from that
// list the ids that name no locomotive; a type whose list changed is stored.
void OpschonenTreintypeLokken();

}  // namespace u_varrdn

#pragma once
// Run records an operator's question is open for (the driving window's "Wis
// blokgegevens"): while a record is marked the engine does not let its
// locomotive depart (IsStartKlaar answers false). The marks are kept by
// address only and never read through it, so a record freed while its
// question is open leaves nothing dangling behind.
namespace u_lok {

class TLokRij;

void ZetInBehandeling(const TLokRij* Rij, bool Aan);
bool IsInBehandeling(const TLokRij* Rij);

// Marks the record for its own lifetime (the question's).
class TInBehandeling {
 public:
  explicit TInBehandeling(const TLokRij* Rij) : rij_(Rij) { ZetInBehandeling(rij_, true); }
  ~TInBehandeling() { ZetInBehandeling(rij_, false); }
  TInBehandeling(const TInBehandeling&) = delete;
  TInBehandeling& operator=(const TInBehandeling&) = delete;

 private:
  const TLokRij* rij_;
};

}  // namespace u_lok

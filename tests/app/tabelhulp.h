#pragma once
// A table of the database (u_varfil::Lijst...) that a test fills itself: the
// table in place is set aside and put back when the test ends.
#include <memory>
#include <string>

#include "u_varfil.h"

template <typename R>
class TabelVervanger {
 public:
  explicit TabelVervanger(std::unique_ptr<u_varfil::TLijst<R>>& lijst) : lijst_(lijst), oud_(std::move(lijst)) {
    lijst_ = std::make_unique<u_varfil::TLijst<R>>();
  }
  ~TabelVervanger() { lijst_ = std::move(oud_); }
  TabelVervanger(const TabelVervanger&) = delete;
  TabelVervanger& operator=(const TabelVervanger&) = delete;
  // Appends a record with that id; the table owns it.
  R* Voeg(int32_t id) {
    auto r = std::make_unique<R>();
    r->id = id;
    R* p = r.get();
    lijst_->Append(std::to_string(id), std::move(r));
    return p;
  }
  void Verwijder(R* r) { lijst_->Delete(lijst_->IndexOf(r)); }

 private:
  std::unique_ptr<u_varfil::TLijst<R>>& lijst_;
  std::unique_ptr<u_varfil::TLijst<R>> oud_;
};

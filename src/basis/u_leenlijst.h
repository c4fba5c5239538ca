#pragma once
// A working list that a step of every control cycle fills anew: the list's
// room is kept from one call to the next, so the step allocates nothing once
// it has run before.
#include <vector>

namespace u_leenlijst {

// Lends the kept list Bewaard to one caller for as long as it lives and
// gives it back after; what the list held before is gone (it starts empty).
// A call made while the list is lent (a step that runs inside the same step)
// gets a list of its own, so neither sees the other's items.
template <class T>
class TLeenLijst {
 public:
  explicit TLeenLijst(std::vector<T>& Bewaard) : bewaard_(Bewaard) {
    lijst_.swap(bewaard_);
    lijst_.clear();
  }
  ~TLeenLijst() { bewaard_.swap(lijst_); }
  TLeenLijst(const TLeenLijst&) = delete;
  TLeenLijst& operator=(const TLeenLijst&) = delete;

  std::vector<T>& operator*() { return lijst_; }
  std::vector<T>* operator->() { return &lijst_; }

 private:
  std::vector<T>& bewaard_;
  std::vector<T> lijst_;
};

}  // namespace u_leenlijst

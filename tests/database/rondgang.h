#pragma once
// Reads a tagged file tag by tag, one pass per tag as the loaders do, and
// writes every record back in the order of the original lines.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tijdelijkemap.h"
#include "veilig.h"

namespace testhulp {

struct TagKanaal {
  std::function<void()> LeesAlle;
  std::function<void()> SchrijfVolgende;
};

template <class R>
TagKanaal Kanaal(std::function<void()> open, std::function<bool()> lees, std::unique_ptr<R>& rec,
                 void (*schrijf)(const R&)) {
  auto rij = std::make_shared<std::deque<R>>();
  std::unique_ptr<R>* recp = &rec;
  return {[=] {
            open();
            while (lees()) rij->push_back(**recp);
          },
          [=] {
            schrijf(rij->front());
            rij->pop_front();
          }};
}

// The file's own bytes from the test data folder.
inline std::string Fixture(const std::string& naam) {
  return platform::LeesBestand(std::string(ZORV_TEST_DATA) + "/" + naam).value_or("");
}

}  // namespace testhulp

#pragma once
// The silent abort: ends the current operation without a message of its own.
// Whoever runs an operation (an event handler, a menu action) catches it and
// carries on as if the operation had finished.
#include <exception>

namespace platform {

struct EAbort : std::exception {
  const char* what() const noexcept override { return "afgebroken"; }
};

}  // namespace platform

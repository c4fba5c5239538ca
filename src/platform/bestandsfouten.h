#pragma once
// The two errors that the file readers and writers raise: a failing file
// operation (a missing file, a full disk, a file that is not open) and a
// field text that does not convert to its number or Boolean.
#include <stdexcept>
#include <string>

namespace platform {

struct EInOutError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct EConvertError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace platform

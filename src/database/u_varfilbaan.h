#pragma once
// Tagged text files: the layout file, the block file and the run-state file,
// read tag by tag into buffer records and written line by line.
#include <cstdint>
#include <string>
#include <vector>

namespace u_varfilbaan {

// ---- Tagged file access, layout and block files ----

// (end of tagged file access, layout and block files)

// ---- Run-state file ----

// (end of run-state file)

}  // namespace u_varfilbaan

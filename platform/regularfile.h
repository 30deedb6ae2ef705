// The check that keeps folders, pipes and devices away from readers of
// user-named files: opening a FIFO for reading would block.
#pragma once

#include <string>

namespace vorplex {

// True for an existing entry that is no regular file; it is named on
// stderr ("vorplex: not a regular file, skipped: PATH").  A missing path
// gives false.
bool IsNonRegularEntry(const std::string& path);
// True for an existing regular file; false (silently) when missing, false
// with the stderr line above for any other entry.
bool IsRegularInput(const std::string& path);

}  // namespace vorplex

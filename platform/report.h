// A report the program writes and shows: an import's complaints, the
// apertures a template could not place.
#pragma once

#include <string>
#include <string_view>

namespace vorplex {

// Writes text to path with CR LF line ends, atomically (WriteFileAtomic),
// and shows it with ui::Host().ShowTextFile.  When the file cannot be
// written, a message names the path and the reason, nothing is shown, and
// the answer is false.
bool WriteReport(const std::string& path, std::string_view text);

}  // namespace vorplex

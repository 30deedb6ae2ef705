// The lines of an INI-style text: "[section]" heads and "key=value"
// entries, as the profile and the aperture wizard's templates hold them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace vorplex {

// Walks text line by line (lines end at '\n'; each is trimmed of white
// space).  Empty lines and lines starting with ';' are skipped.  A
// line starting with '[' calls onSection with the name up to ']' (or to the
// end), trimmed; a line holding '=' calls onEntry with the key before the
// first '=' (trailing space trimmed) and the value after it (leading space
// trimmed); any other line is skipped.
void ParseIniText(std::string_view text, const std::function<void(const std::string& name)>& onSection,
                  const std::function<void(const std::string& key, const std::string& value)>& onEntry);

}  // namespace vorplex

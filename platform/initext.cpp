// The lines of an INI-style text.
#include "platform/initext.h"

#include "platform/strings.h"

namespace vorplex {

void ParseIniText(std::string_view text, const std::function<void(const std::string& name)>& onSection,
                  const std::function<void(const std::string& key, const std::string& value)>& onEntry) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string_view::npos) eol = text.size();
    const std::string line = Trim(text.substr(pos, eol - pos));
    // For a last line without '\n', eol is text.size(), so pos passes the end and the loop stops.
    pos = eol + 1;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const size_t close = line.find(']');
      onSection(Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1)));
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Only the first '=' splits: "a=b=c" gives key "a" and value "b=c". The line's outer ends are
    // already trimmed, so only the sides facing the '=' are left.
    onEntry(TrimRight(line.substr(0, eq)), TrimLeft(line.substr(eq + 1)));
  }
}

}  // namespace vorplex

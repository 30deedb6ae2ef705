// Splitting a file filter text, case-free patterns and the default
// extension of a saved file.
#include "platform/ui/filefilter.h"

#include "platform/strings.h"

namespace vorplex::ui {
namespace {

// Breaks a filter text into descriptions and pattern lists, rewrites patterns to match both letter
// cases, and completes file names with an extension. ParseFileFilter uses Split twice, on bars and
// then on semicolons. Split yields an empty part between adjacent separators and after a closing
// one, and the parser relies on that to see where the list ends.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : text) {
    if (c == separator) {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(current);
  return parts;
}

}  // namespace

std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter) {
  std::vector<FileFilterEntry> entries;
  std::vector<std::string> parts = Split(filter, '|');
  // Parts go in pairs and an odd last one is ignored. "A|*.a||" splits into "A", "*.a", "", "", so
  // the second pair stops the loop.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    // Two bars in a row end the list, as the closing "||" does.
    if (parts[i].empty() || parts[i + 1].empty()) break;
    FileFilterEntry entry;
    entry.description = Trim(parts[i]);
    for (const std::string& pattern : Split(parts[i + 1], ';')) {
      std::string trimmed = Trim(pattern);
      if (!trimmed.empty()) entry.patterns.push_back(trimmed);
    }
    if (entry.patterns.empty()) continue;
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string CaseFreePattern(const std::string& pattern) {
  std::string out;
  for (char c : pattern) {
    char lower = AsciiLower(c);
    char upper = AsciiUpper(c);
    if (lower != upper) {
      out += '[';
      out += lower;
      out += upper;
      out += ']';
    } else {
      out += c;
    }
  }
  return out;
}

std::string ApplyDefaultExtension(const std::string& path, const std::string& defaultExt) {
  std::string ext = defaultExt;
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  if (ext.empty() || path.empty()) return path;
  size_t slash = path.find_last_of("/\\");
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  // A dot in a folder name does not count, so "v1.2/board" with "gbr" becomes "v1.2/board.gbr"; a
  // path ending in a slash stays as it is.
  if (last.empty() || last.find('.') != std::string::npos) return path;
  return path + "." + ext;
}

}  // namespace vorplex::ui

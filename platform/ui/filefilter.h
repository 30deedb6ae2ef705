// File dialog helpers that do not depend on the toolkit: the filter text of
// the form "Gerber Files (*.gbr;*.ger) |*.gbr;*.ger|All Files (*.*)|*.*||"
// split into its entries, patterns that match names regardless of case,
// and the default extension of a save dialog.
#pragma once

#include <string>
#include <vector>

namespace vorplex::ui {

struct FileFilterEntry {
  std::string description;
  std::vector<std::string> patterns;  // "*.gbr", "*.*"
};

// The entries of `filter` up to the first empty field ("||"); an entry of
// blank patterns is dropped; blanks around descriptions and patterns are
// trimmed.
std::vector<FileFilterEntry> ParseFileFilter(const std::string& filter);

// "*.gbr" -> "*.[gG][bB][rR]", for pattern matchers that respect case.
std::string CaseFreePattern(const std::string& pattern);

// `path` with ".ext" appended when its last component has no extension
// (the extension given without its dot; an empty one adds nothing).
std::string ApplyDefaultExtension(const std::string& path, const std::string& defaultExt);

}  // namespace vorplex::ui

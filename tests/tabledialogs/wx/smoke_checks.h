// What the toolkit smoke programs of the dialogs share: failed checks
// counted and printed one a line.
#pragma once

#include <cstdio>
#include <string>

namespace smoke {

inline int g_failures = 0;

inline void Check(bool ok, const std::string& what) {
  if (ok) return;
  ++g_failures;
  std::fprintf(stderr, "FAILED: %s\n", what.c_str());
}

inline void CheckText(const std::string& got, const std::string& want, const std::string& what) {
  Check(got == want, what + ": got \"" + got + "\", want \"" + want + "\"");
}

}  // namespace smoke

// Shared steps of the programs that check the real frame from inside
// (frame_check, workspace_check): a checked line printed per step, the
// count of failures, and letting the event loop run for a while.
#pragma once

#include <wx/app.h>
#include <wx/utils.h>

#include <cstdio>
#include <string>

namespace checksteps {

inline int g_failures = 0;

inline void Check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
  std::fflush(stdout);
  if (!ok) ++g_failures;
}

inline void Settle(int ms = 300) {
  for (int i = 0; i < ms / 20; ++i) {
    wxYield();
    wxMilliSleep(20);
  }
  wxYield();
}

}  // namespace checksteps

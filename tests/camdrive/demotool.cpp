// A small tool on the headless runner, built only into the tests' copy of
// camdrive (camdrive_demo): it reads IN.cam, reports the selection,
// prints profile values as the run sees them, can write one, can copy the
// selection in one undo step, and can wait for a file so that a test runs
// two side by side or kills one mid-run.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "camdrive/toolrun.h"
#include "document/orvanedoc.h"
#include "document/toolhost.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"

namespace camdrive {
namespace {

// "Section/Key" split at its slash; false without one.
bool SplitKey(const std::string& text, std::string& section, std::string& key) {
  const size_t slash = text.find('/');
  if (slash == std::string::npos || slash == 0 || slash + 1 == text.size()) return false;
  section = text.substr(0, slash);
  key = text.substr(slash + 1);
  return true;
}

int RunDemo(ToolSession& s) {
  using namespace vorplex;
  std::string readSection, readKey, writeSection, writeKey, writeValue;
  if (s.Has("--read") && !SplitKey(s.Value("--read"), readSection, readKey))
    return s.UsageError("--read Section/Key");
  if (s.Has("--write")) {
    const std::string w = s.Value("--write");
    const size_t eq = w.find('=');
    if (eq == std::string::npos || !SplitKey(w.substr(0, eq), writeSection, writeKey))
      return s.UsageError("--write Section/Key=Value");
    writeValue = w.substr(eq + 1);
  }
  double dx = 0.0;
  if (s.Has("--copy")) {
    char end = 0;
    if (StrScan(s.Value("--copy").c_str(), "%lf%c", &dx, &end) != 1) return s.UsageError("--copy MILS");
  }
  if (const int rc = s.Load()) return rc;

  std::printf("selected %d\n", s.Record().m_SelectList.GetCount());
  std::fflush(stdout);
  if (!writeKey.empty()) WriteProfileString(writeSection, writeKey, writeValue);
  if (s.Has("--wait")) {
    std::printf("waiting\n");
    std::fflush(stdout);
    while (!FileExists(s.Value("--wait"))) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!readKey.empty())
    std::printf("%s/%s=%s\n", readSection.c_str(), readKey.c_str(),
                GetProfileString(readSection, readKey, "(none)").c_str());
  if (s.Has("--copy")) {
    BeamList selection;
    for (COrvaneBeam* p : s.Record().m_SelectList) selection.AddTail(p);
    UndoStep step(s.Record(), s.Fab());
    for (COrvaneBeam* p : selection) step.Copy(p, dx * 1000.0, 0.0);
    std::printf("copied %d\n", s.Record().m_CreatedList.GetCount());
  }
  return 0;
}

ToolRegistrar demoTool({"demo-tool", "IN.cam [--select LAYERS] [--set S/K=V] [--read S/K] [--write S/K=V] "
                        "[--copy MILS] [--wait FILE] [--save OUT.cam]",
                        "a demonstration of the tool runner", RunDemo,
                        {{"--read", true, "Section/Key: printed as the run reads it"},
                         {"--write", true, "Section/Key=Value: written to the profile during the run"},
                         {"--copy", true, "MILS: the selection copied that far to the right in one undo step"},
                         {"--wait", true, "FILE: the run waits until the file exists"}},
                        kInputDatabase});

}  // namespace
}  // namespace camdrive

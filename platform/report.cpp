// Writing and showing a report.
#include "platform/report.h"

#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/ui/uihost.h"

namespace vorplex {

bool WriteReport(const std::string& path, std::string_view text) {
  std::string error;
  // Returns only after the rename, so the viewer gets a complete file; on failure an earlier
  // report at this path is still intact.
  if (!WriteFileAtomic(path, ToCrLf(text), &error)) {
    ui::AfxMessageBox("Unable to write the import report " + path + ":\n" + error, ui::MB_ICONEXCLAMATION);
    return false;
  }
  ui::Host().ShowTextFile(path);
  return true;
}

}  // namespace vorplex

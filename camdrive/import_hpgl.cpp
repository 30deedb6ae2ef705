// camdrive import of HPGL plots.
#include <optional>
#include <string>

#include "cadexchange/hpglimport.h"
#include "camdrive/camdrive_hpgl.h"
#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/profile.h"

namespace camdrive {

// Any option other than "--pen" is read as the pen width, so the caller passes only these two. On
// an error o keeps its earlier value.
bool ParseHpglOption(const std::string& option, const std::string& value, HpglImportOptions& o, std::string& error) {
  if (option == "--pen") {
    if (value == "layer") o.pen = vorplex::kHpglPenLayers;
    else if (value == "aperture") o.pen = vorplex::kHpglPenApertures;
    else if (value == "none") o.pen = vorplex::kHpglPenNone;
    else {
      error = "import: --pen layer|aperture|none";
      return false;
    }
    return true;
  }
  double width = 0;
  char end = 0;
  // The %c catches trailing text: "0.01" yields one item and passes, "0.01in" yields two and is
  // refused. The negated comparison refuses a NaN as well.
  if (vorplex::StrScan(value.c_str(), "%lf%c", &width, &end) != 1 || !(width > 0.001)) {
    error = "import: --pen-width above 0.001 (inches)";
    return false;
  }
  o.width = value;
  return true;
}

void ImportHpglFiles(vorplex::COrvaneDoc& doc, const std::vector<std::string>& files, const HpglImportOptions& o,
                     HpglImportTotals& totals) {
  using namespace vorplex;
  if (files.empty()) return;
  // The options lie over HPGLLOAD for the run only, in memory.
  std::optional<ProfileValueForRun> pen, width;
  if (o.pen >= 0) pen.emplace("HPGLLOAD", "PEN", std::to_string(o.pen));
  if (!o.width.empty()) width.emplace("HPGLLOAD", "SIZE", o.width);
  int imported = 0;
  for (size_t i = 0; i < files.size() && i < kMaxHpglImportFiles; ++i) {
    ++totals.files;
    if (ImportHpglThroughDriver(doc, files[i]) == 1) ++imported;
    else ++totals.refused;
  }
  // Files past the limit are not opened; they add to refused but not to files. Three files too
  // many add 3.
  totals.refused += static_cast<int>(files.size() > kMaxHpglImportFiles ? files.size() - kMaxHpglImportFiles : 0);
  if (imported > 0) {
    doc.CheckImportExtents();
    doc.m_bZoomAllPending = 1;
  }
}

}  // namespace camdrive

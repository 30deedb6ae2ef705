// camdrive import of HPGL plots: the options of the plot kind and the
// import of each plot through the program's own road.
#pragma once

#include <string>
#include <vector>

namespace vorplex {
class COrvaneDoc;
}

namespace camdrive {

// --pen layer|aperture|none and --pen-width W; -1 and "" keep the
// profile's HPGLLOAD values.
struct HpglImportOptions {
  int pen = -1;
  std::string width;
};

// False, with the usage text in `error`, for a value the option does not
// take.
bool ParseHpglOption(const std::string& option, const std::string& value, HpglImportOptions& o, std::string& error);

struct HpglImportTotals {
  int files = 0;
  int refused = 0;
};

// Imports the plots one by one as File > Import > HPGL/HPGL2... does (with
// the options laid over HPGLLOAD in memory for the time of the run), then
// checks the extents of the import.
void ImportHpglFiles(vorplex::COrvaneDoc& doc, const std::vector<std::string>& files, const HpglImportOptions& o,
                     HpglImportTotals& totals);

}  // namespace camdrive

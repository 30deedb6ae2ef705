// camdrive import of HPGL plots.
#include <optional>

#include "cadexchange/hpglimport.h"
#include "camdrive/camdrive_hpgl.h"
#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/profile.h"

namespace camdrive {

namespace {

// A profile key set for the time of a run and put back (or removed) after.
class ProfileValueForRun {
 public:
  ProfileValueForRun(const char* section, const char* key, const std::string& value) : section_(section), key_(key) {
    if (value.empty()) return;
    vorplex::Profile& p = vorplex::AppProfile();
    if (p.HasKey(section, key)) old_ = p.GetString(section, key, "");
    p.WriteString(section, key, value);
    set_ = true;
  }
  ~ProfileValueForRun() {
    if (!set_) return;
    vorplex::Profile& p = vorplex::AppProfile();
    if (old_) p.WriteString(section_, key_, *old_);
    else p.Remove(section_, key_);
  }
  ProfileValueForRun(const ProfileValueForRun&) = delete;
  ProfileValueForRun& operator=(const ProfileValueForRun&) = delete;

 private:
  const char* section_;
  const char* key_;
  std::optional<std::string> old_;
  bool set_ = false;
};

}  // namespace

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
  const ProfileValueForRun pen("HPGLLOAD", "PEN", o.pen >= 0 ? std::to_string(o.pen) : "");
  const ProfileValueForRun width("HPGLLOAD", "SIZE", o.width);
  int imported = 0;
  for (size_t i = 0; i < files.size() && i < kMaxHpglImportFiles; ++i) {
    ++totals.files;
    if (ImportHpglThroughDriver(doc, files[i]) == 1) ++imported;
    else ++totals.refused;
  }
  totals.refused += static_cast<int>(files.size() > kMaxHpglImportFiles ? files.size() - kMaxHpglImportFiles : 0);
  if (imported > 0) {
    doc.CheckImportExtents();
    doc.m_bZoomAllPending = 1;
  }
}

}  // namespace camdrive

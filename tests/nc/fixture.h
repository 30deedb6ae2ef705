// A reset document, made active, on a profile file of its own, with a
// headless UI host that answers and records the messages and dialogs.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "document/orvanedoc.h"
#include "platform/profile.h"
#include "platform/ui/headless_dialog.h"
#include "platform/ui/uihost.h"
#include "tests/support/tempprofile.h"

namespace nctest {

// Our romans.shx in the SHXFONT folder of `dir`, the program folder of the
// test's profile, where the SHX text builder looks for fonts.
inline void InstallRomans(const std::string& dir) {
  ASSERT_EQ(mkdir((dir + "/SHXFONT").c_str(), 0755), 0);
  std::ifstream in(std::string(VORPLEX_BIN_DIR) + "/SHXFONT/romans.shx", std::ios::binary);
  ASSERT_TRUE(in.good());
  std::ofstream(dir + "/SHXFONT/romans.shx", std::ios::binary) << in.rdbuf();
}

class NcDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    profile_ = std::make_unique<testsupport::TempProfile>(
        "nc", testsupport::TempProfile::Options{.host = &host_});
    dir_ = profile_->Dir();
    ASSERT_FALSE(dir_.empty());
    doc_ = std::make_unique<vorplex::COrvaneDoc>();
    doc_->OnNewDocument();
    vorplex::SetActiveOrvaneDoc(doc_.get());
  }
  void TearDown() override {
    vorplex::SetActiveOrvaneDoc(nullptr);
    doc_.reset();
    profile_.reset();
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  vorplex::DrillTool& Tool(int n) { return doc_->m_pDrillTools[n]; }
  // Defines aperture D-code `dcode` (shape, sizes in ten-thousandths).
  void Aperture(int dcode, const std::string& shape, int x, int y) { doc_->SetAperture(dcode - 10, shape, x, y, ""); }
  // Binds tool n to a D-code with a size (ten-thousandths).
  void BindTool(int n, int dcode, double size) {
    Tool(n).m_nDcode = dcode;
    Tool(n).m_dSize = size;
  }
  void NameLayer(int n, const std::string& name, const std::string& type) {
    doc_->m_astrLayerName[static_cast<size_t>(n)] = name;
    doc_->m_astrLayerFile[static_cast<size_t>(n)] = name;
    doc_->m_astrLayerType[static_cast<size_t>(n)] = type;
  }
  // A flash at (x, y) mils.
  vorplex::COrvaneBeam* Flash(int dcode, int layer, int x = 0, int y = 0) {
    return doc_->AddFlashObject(x * 1000, y * 1000, dcode, layer);
  }
  // The number format an import or export dialog would set: integer and
  // decimal digits, zero suppression (0 leading, 1 trailing, 2 none) and
  // units, absolute.
  void SetFormat(int lead, int trail, int zero, int units = 0) {
    doc_->m_nIntDigits = lead;
    doc_->m_nZeroSuppression = zero;
    doc_->m_nUnits = units;
    doc_->m_nCoordMode = 0;
    doc_->SetNumberFormat(trail);
  }
  std::vector<vorplex::COrvaneBeam*> Objects() const {
    std::vector<vorplex::COrvaneBeam*> out;
    for (vorplex::POSITION pos = doc_->GetFirstBeamPosition(); pos;) out.push_back(doc_->GetNextBeam(pos));
    return out;
  }
  std::vector<vorplex::COrvaneBeam*> WithCode(int code) const {
    std::vector<vorplex::COrvaneBeam*> out;
    for (vorplex::COrvaneBeam* b : Objects())
      if (b->m_nNcCode == code) out.push_back(b);
    return out;
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& s : host_.shown)
      if (s.kind == "message") out.push_back(s.text);
    return out;
  }
  void Script(unsigned id, std::function<void(vorplex::ui::HeadlessDialog&)> act) {
    host_.dialogScripts.push_back({id, std::move(act)});
  }

  std::string dir_;
  std::unique_ptr<testsupport::TempProfile> profile_;
  vorplex::ui::HeadlessHost host_;
  std::unique_ptr<vorplex::COrvaneDoc> doc_;
};

}  // namespace nctest

// A reset document on a profile file of its own, a headless UI host that
// records the messages shown, and small object makers for the query tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "document/orvanedoc.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "tests/support/tempprofile.h"

namespace vorplex {

class QueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    profile_ = std::make_unique<testsupport::TempProfile>(
        "queries", testsupport::TempProfile::Options{.host = &host_});
    dir_ = profile_->Dir();
    ASSERT_FALSE(dir_.empty());
    doc = std::make_unique<COrvaneDoc>();
    doc->OnNewDocument();
  }
  void TearDown() override {
    doc.reset();
    profile_.reset();
  }

  // A flash of D-code nDcode at (x, y) micro-inch on layer 1.
  COrvaneBeam* Flash(int nDcode, int x, int y, int nLayer = 1) { return doc->AddFlashObject(x, y, nDcode, nLayer); }
  // A straight path through the points (micro-inch) on layer 1.
  COrvaneBeam* Path(int nDcode, std::initializer_list<std::pair<int, int>> pts, int nLayer = 1) {
    int mode = 0;
    for (auto [x, y] : pts) {
      doc->PushVertex(x, y, mode, 0.0, 0);
      mode = 1;
    }
    return doc->CommitEditBuffer(nDcode, nLayer);
  }
  // A path with the given vertices (arcs included), built through the
  // object's own vertex setter and the document's rectangle rule.
  COrvaneBeam* RawPath(int nDcode, const std::vector<ImportVertex>& v, int nLayer = 1) {
    COrvaneBeam* b = doc->NewBeam();
    b->m_nDcode = nDcode;
    b->m_nLayer = nLayer;
    b->m_nKind = kBeamRoundPath;
    b->m_nWidth = 1;
    b->SetVertices(v.data(), static_cast<int>(v.size()));
    doc->ApplyPathRect(b);
    return b;
  }

  std::unique_ptr<COrvaneDoc> doc;
  std::string dir_;
  std::unique_ptr<testsupport::TempProfile> profile_;
  ui::HeadlessHost host_;
};

}  // namespace vorplex

// A fresh document on a profile file and a folder of its own for the DXF
// export tests: no apertures, origin 0, a headless host; helpers make
// apertures, layers, flashes and paths (inches) and count in texts.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "document/beam.h"
#include "document/orvanedoc.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "tests/support/tempprofile.h"

namespace vorplex::dxfexporttest {

// Gives each test a new document under a temporary profile and fills it through small helpers.
// SetUp empties the aperture slots, so a test sees just the ones it makes with Slot. Flash and
// Path take inches, store millionths of an inch, then set the bounding rectangle before the layer
// extents are updated from it. Count steps on by one character, so overlapping matches count too.
inline size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class DxfDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    profile_ = std::make_unique<testsupport::TempProfile>(
        "dxfexport", testsupport::TempProfile::Options{.host = &host_});
    dir_ = profile_->Dir();
    ASSERT_FALSE(dir_.empty());
    doc_ = std::make_unique<COrvaneDoc>();
    doc_->OnNewDocument();
    doc_->m_dOriginX = 0.0;
    doc_->m_dOriginY = 0.0;
    for (size_t i = 0; i < doc_->m_astrApertureShape.size(); ++i) {
      doc_->m_astrApertureShape[i].clear();
      doc_->m_astrApertureDefinition[i].clear();
    }
    green_ = doc_->NearestDisplayColor(0, 255, 0);
  }
  // The document goes first, while its profile still exists.
  void TearDown() override {
    doc_.reset();
    profile_.reset();
  }
  void Slot(int dcode, const char* shape, double x, double y, const char* def = "") {
    // D10 is slot 0 and D999 slot 989; a code below 10 would wrap to a huge index.
    const size_t s = static_cast<size_t>(dcode - 10);
    doc_->m_astrApertureShape[s] = shape;
    doc_->m_pApertureSize[s].x = x;
    doc_->m_pApertureSize[s].y = y;
    doc_->m_astrApertureDefinition[s] = def;
  }
  void Layer(int n, const std::string& name) {
    doc_->m_astrLayerName[static_cast<size_t>(n)] = name;
    doc_->m_astrLayerFile[static_cast<size_t>(n)] = name;
    doc_->m_aclrLayerDraw[static_cast<size_t>(n)] = green_;
  }
  // Coordinates in inches; the layer extents follow.
  COrvaneBeam* Flash(int layer, double x, double y, int dcode, int sr = 0) {
    COrvaneBeam* b = doc_->NewBeam();
    b->m_nKind = kBeamRoundFlash;
    b->m_nLayer = layer;
    b->m_nDcode = dcode;
    b->m_nStepRepeat = sr;
    // 1.0 inch is stored as 1,000,000, while the rectangle below is in mils, so the same inch is
    // 1000 there.
    b->m_dX = x * 1e6;
    b->m_dY = y * 1e6;
    b->m_rect = COrvaneBeam::RectFromCenter(static_cast<int>(x * 1000), static_cast<int>(y * 1000), 10, 10);
    doc_->UpdateLayerExtents(b);
    return b;
  }
  // Vertices (x, y in inches, bulge, arc flag).
  COrvaneBeam* Path(int layer, const std::vector<ImportVertex>& inches, int dcode, int kind, int width,
                    int group = 0, const std::string& attr = "", int sr = 0) {
    // Scaled in a copy, because tests pass the same vertices to several calls.
    std::vector<ImportVertex> v = inches;
    for (ImportVertex& p : v) {
      p.m_dX *= 1e6;
      p.m_dY *= 1e6;
    }
    COrvaneBeam* b = doc_->NewBeam();
    b->m_nKind = kind;
    b->m_nLayer = layer;
    b->m_nDcode = dcode;
    b->m_nWidth = width;
    b->m_nGroup = group;
    b->m_nStepRepeat = sr;
    b->m_strAttr = attr;
    b->SetVertices(v.data(), static_cast<int>(v.size()));
    b->RebuildPathRect(width / 2, width / 2);
    doc_->UpdateLayerExtents(b);
    return b;
  }
  std::string P(const std::string& name) const { return dir_ + "/" + name; }
  std::string Read(const std::string& path) {
    std::string s;
    EXPECT_TRUE(ReadFileBytes(path, s)) << path;
    return s;
  }

  std::string dir_;
  std::unique_ptr<testsupport::TempProfile> profile_;
  // Built before SetUp hands its address to profile_. Members are destroyed in reverse order,
  // host_ before profile_, so TearDown has to reset profile_ while the host still lives.
  ui::HeadlessHost host_;
  std::unique_ptr<COrvaneDoc> doc_;
  COLORREF green_ = 0;
};

}  // namespace vorplex::dxfexporttest

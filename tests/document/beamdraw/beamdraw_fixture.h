// A document on a profile of its own with a headless UI host, and helpers
// that make objects and draw them under the calling contract: the caller's
// 1-unit pen and its brush selected, the caller's raster operation set, and
// a check that everything is put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "document/orvanedoc.h"
#include "platform/draw/recordingdc.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "tests/support/tempprofile.h"

namespace vorplex {

class BeamDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    profile_ = std::make_unique<testsupport::TempProfile>(
        "beamdraw", testsupport::TempProfile::Options{.host = &host_});
    dir_ = profile_->Dir();
    ASSERT_FALSE(dir_.empty());
    doc_ = std::make_unique<COrvaneDoc>();
    doc_->OnNewDocument();
  }
  void TearDown() override {
    doc_.reset();
    profile_.reset();
  }

  // Slot sizes in ten-thousandths of an inch.
  void Aperture(int slot, const std::string& shape, double x, double y) {
    doc_->m_astrApertureShape[static_cast<size_t>(slot)] = shape;
    doc_->m_pApertureSize[slot].x = x;
    doc_->m_pApertureSize[slot].y = y;
  }

  // A flash at (x, y) micro-inches with the rectangle the document gives it.
  COrvaneBeam* Flash(int kind, int slot, double x, double y) {
    COrvaneBeam* b = doc_->NewBeam();
    b->m_nKind = kind;
    b->m_nDcode = slot + 10;
    b->m_nLayer = 1;
    b->m_dX = x;
    b->m_dY = y;
    doc_->ApplyFlashRect(b);
    return b;
  }

  // A path through the vertices (micro-inches), width in mils.
  COrvaneBeam* Path(int kind, int slot, const std::vector<DPoint>& pts, int width) {
    COrvaneBeam* b = doc_->NewBeam();
    std::vector<ImportVertex> v(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
      v[i].m_dX = pts[i].x;
      v[i].m_dY = pts[i].y;
    }
    b->SetVertices(v.data(), static_cast<int>(v.size()));
    b->m_nKind = kind;
    b->m_nDcode = slot + 10;
    b->m_nLayer = 1;
    b->m_nWidth = width;
    doc_->ApplyPathRect(b);
    return b;
  }

  // Draws under the calling contract and checks that the caller's pen,
  // brush, raster operation, background mode and position come back.
  int Draw(CDC& dc, const COrvaneBeam* b, COLORREF color, int bScaled, int orgX, int orgY, int minSize,
           int rop = R2_COPYPEN) {
    CPen pen(PS_SOLID, 1, color);
    CBrush solid(color);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(doc_->m_bFill == 1 ? &solid : static_cast<CBrush*>(GetStockObject(NULL_BRUSH)));
    const int oldRop = dc.SetROP2(rop);
    CBrush* callerBrush = dc.GetCurrentBrush();
    const int bk = dc.GetBkMode();
    const CPoint pos = dc.GetCurrentPosition();
    const int r = b->Draw(&dc, color, bScaled, orgX, orgY, doc_.get(), minSize);
    EXPECT_EQ(dc.GetCurrentPen(), &pen);
    EXPECT_EQ(dc.GetCurrentBrush(), callerBrush);
    EXPECT_EQ(dc.GetROP2(), rop);
    EXPECT_EQ(dc.GetBkMode(), bk);
    EXPECT_EQ(dc.GetCurrentPosition(), pos);
    dc.SetROP2(oldRop);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    return r;
  }

  std::string dir_;
  std::unique_ptr<testsupport::TempProfile> profile_;
  ui::HeadlessHost host_;
  std::unique_ptr<COrvaneDoc> doc_;
};

}  // namespace vorplex

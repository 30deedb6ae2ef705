// A document on a profile of its own with a headless UI host, a headless
// window and helpers that put big round flashes and tracks on layers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "document/orvanedoc.h"
#include "gerber/gerbexport.h"
#include "platform/paths.h"
#include "platform/draw/cairodc.h"
#include "platform/draw/recordingdc.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "tests/support/tempprofile.h"
#include "tests/peer/peer_samples.h"
#include "view/orvaneview.h"
#include "view/viewwindow.h"

namespace vorplex {

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    profile_ = std::make_unique<testsupport::TempProfile>(
        "view", testsupport::TempProfile::Options{.host = &host_});
    dir_ = profile_->Dir();
    ASSERT_FALSE(dir_.empty());
    doc_ = std::make_unique<COrvaneDoc>();
    doc_->OnNewDocument();
    // Slot 0: a round aperture of 0.1 inch (100 mils).
    doc_->m_astrApertureShape[0] = "Round";
    doc_->m_pApertureSize[0].x = 1000;
    doc_->m_pApertureSize[0].y = 1000;
    doc_->m_bTranslucent = 0;
    // No grid: its points would mix with the objects' drawing calls.
    doc_->m_bGridOn = 0;
  }
  void TearDown() override {
    view_.reset();
    doc_.reset();
    profile_.reset();
  }

  COrvaneView& View(CSize size = CSize(1000, 700)) {
    window_ = std::make_unique<HeadlessViewWindow>(size);
    view_ = std::make_unique<COrvaneView>(doc_.get(), window_.get());
    view_->SetPollClock(nullptr, 0);
    return *view_;
  }

  // A named, shown layer with one colour for paths and flashes.
  void Layer(int l, COLORREF c) {
    doc_->m_astrLayerName[static_cast<size_t>(l)] = "L" + std::to_string(l);
    doc_->m_anLayerHidden[static_cast<size_t>(l)] = 0;
    doc_->m_aclrLayerDraw[static_cast<size_t>(l)] = c;
    doc_->m_aclrLayerFlash[static_cast<size_t>(l)] = c;
  }

  // A 100-mil round flash centred at (x, y) mils.
  COrvaneBeam* Flash(int layer, int x, int y, int pass = 0) {
    COrvaneBeam* b = doc_->NewBeam();
    b->m_nKind = kBeamRoundFlash;
    b->m_nDcode = 10;
    b->m_nLayer = layer;
    b->m_nPass = pass;
    b->m_dX = x * 1000.0;
    b->m_dY = y * 1000.0;
    doc_->ApplyFlashRect(b);
    doc_->UpdateLayerExtents(b);
    return b;
  }

  // A 100-mil round track between two points (mils).
  COrvaneBeam* Track(int layer, int x1, int y1, int x2, int y2) {
    COrvaneBeam* b = doc_->NewBeam();
    ImportVertex v[2];
    v[0].m_dX = x1 * 1000.0;
    v[0].m_dY = y1 * 1000.0;
    v[1].m_dX = x2 * 1000.0;
    v[1].m_dY = y2 * 1000.0;
    b->SetVertices(v, 2);
    b->m_nKind = kBeamRoundPath;
    b->m_nDcode = 10;
    b->m_nLayer = layer;
    b->m_nWidth = 100;
    doc_->ApplyPathRect(b);
    doc_->UpdateLayerExtents(b);
    return b;
  }

  // Pen colours of the shape calls a recording context received, in order.
  static std::vector<COLORREF> ShapeColours(const CRecordingDC& dc) {
    std::vector<COLORREF> out;
    for (const DcCall& c : dc.Calls())
      if (c.name == "Ellipse" || c.name == "Polyline" || c.name == "Polygon" || c.name == "PaintRgn" ||
          c.name == "LineTo" || c.name == "SetPixelV" || c.name == "RoundRect" || c.name == "Rectangle")
        out.push_back(c.penColor);
    return out;
  }

  // gerbv's window over layer 1 of doc in the files' coordinates: the
  // document's extents lie the import origin (mils) away from them.
  static std::string LayerOneWindow(const COrvaneDoc& doc) {
    const CRect r = doc.m_aLayerExtents.size() > 1 ? doc.m_aLayerExtents[1] : CRect();
    const int ox = static_cast<int>(doc.m_dOriginX), oy = static_cast<int>(doc.m_dOriginY);
    return peer::ExtentsWindow(r.left + ox, r.top + oy, r.right + ox, r.bottom + oy);
  }

  // Writes layer 1 of doc alone as RS-274-X (0.0001 inch, arcs and
  // step-and-repeat kept) to file, answering the export's questions; false
  // when the export refuses.
  bool ExportLayerOne(COrvaneDoc& doc, const std::string& file) {
    GerberExportOptions o;
    if (!doc.PrepareGerberExport(o)) return false;
    o.m_nFormat = kGerberRs274x;
    o.m_format = NumberFormat{};
    o.m_bArcs = 1;
    o.m_bStepRepeat = 1;
    o.m_bSeparate = 0;
    o.m_astrFiles[1] = file;
    for (size_t l = 2; l < o.m_abWrite.size(); ++l) o.m_abWrite[l] = 0;
    o.m_abWrite[1] = 1;
    doc.ExportGerber(o);
    host_.messageAnswers.clear();
    return FileExists(file);
  }

  std::string dir_;
  std::unique_ptr<testsupport::TempProfile> profile_;
  ui::HeadlessHost host_;
  std::unique_ptr<COrvaneDoc> doc_;
  std::unique_ptr<HeadlessViewWindow> window_;
  std::unique_ptr<COrvaneView> view_;
};

}  // namespace vorplex

// A reset document on a profile of its own, with a headless UI host, and
// small helpers to define apertures and make objects.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "document/orvanedoc.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "tests/support/tempprofile.h"

namespace macrotest {

// Googletest builds a new fixture for each test, so no aperture, object or layer flag carries
// over. SetUp must make the profile before the document that runs on it.
class MacroDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    profile_ = std::make_unique<testsupport::TempProfile>(
        "macros", testsupport::TempProfile::Options{.host = &host_});
    dir_ = profile_->Dir();
    ASSERT_FALSE(dir_.empty());
    doc_ = std::make_unique<vorplex::COrvaneDoc>();
    doc_->OnNewDocument();
  }
  // The document goes before its profile. The profile was given a pointer to host_, which is
  // declared after it and so would be destroyed first; releasing the profile here keeps that
  // pointer valid for as long as it is used.
  void TearDown() override {
    doc_.reset();
    profile_.reset();
  }

  // Defines slot and returns its D-code; sizes in ten-thousandths.
  int Aperture(int slot, const std::string& shape, int x, int y, const std::string& def = "") {
    doc_->SetAperture(slot, shape, x, y, def);
    // Slot 0 is D10, the first D-code for apertures.
    return slot + 10;
  }
  vorplex::COrvaneBeam* Flash(int dcode, double x, double y, int layer = 1) {
    return doc_->AddFlashObject(static_cast<int>(x), static_cast<int>(y), dcode, layer);
  }
  vorplex::COrvaneBeam* Path(int dcode, const std::vector<vorplex::DPoint>& pts, int layer = 1) {
    // The first vertex is pushed with 0 and the later ones with 1; CommitEditBuffer then turns the
    // collected vertices into one object.
    for (size_t i = 0; i < pts.size(); ++i)
      doc_->PushVertex(static_cast<int>(pts[i].x), static_cast<int>(pts[i].y), i == 0 ? 0 : 1, 0.0, 0);
    return doc_->CommitEditBuffer(dcode, layer);
  }
  std::vector<vorplex::COrvaneBeam*> Objects() const {
    std::vector<vorplex::COrvaneBeam*> out;
    for (vorplex::POSITION p = doc_->GetFirstBeamPosition(); p;) out.push_back(doc_->GetNextBeam(p));
    return out;
  }
  std::vector<vorplex::COrvaneBeam*> ObjectsOnLayer(int layer) const {
    std::vector<vorplex::COrvaneBeam*> out;
    for (vorplex::COrvaneBeam* b : Objects())
      if (b->m_nLayer == layer) out.push_back(b);
    return out;
  }

  std::string dir_;
  std::unique_ptr<testsupport::TempProfile> profile_;
  vorplex::ui::HeadlessHost host_;
  std::unique_ptr<vorplex::COrvaneDoc> doc_;
};

}  // namespace macrotest

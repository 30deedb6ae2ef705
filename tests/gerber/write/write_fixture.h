// A reset document on a profile file of its own, ready to write Gerber
// blocks into its output text.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "document/beam.h"
#include "document/orvanedoc.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "tests/support/tempprofile.h"

namespace gerberwritetest {

// Gives each test a temporary profile, a headless host and a new document with its origin at zero.
// A test calls Format to set digits, units and scale and to empty the output, builds objects with
// Flash and Path, passes them to the document's writers and reads the text through Out. The
// objects belong to the fixture and not to the document, so the document's own object list does
// not show them.
class WriteDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    profile_ = std::make_unique<testsupport::TempProfile>(
        "gerbwrite", testsupport::TempProfile::Options{.host = &host_});
    dir_ = profile_->Dir();
    ASSERT_FALSE(dir_.empty());
    vorplex::WriteProfileString("PrefGeneral", "XVal", "32.5");
    vorplex::WriteProfileString("PrefGeneral", "YVal", "32.5");
    doc_ = std::make_unique<vorplex::COrvaneDoc>();
    doc_->OnNewDocument();
    doc_->m_dOriginX = 0.0;
    doc_->m_dOriginY = 0.0;
  }
  void TearDown() override {
    // The order matters: host_ is declared after profile_ and would be destroyed before it, so the
    // profile that was given its address is released here while the host still exists.
    beams_.clear();
    doc_.reset();
    profile_.reset();
  }
  // Number format, then the scale; the writer starts a file.
  void Format(int lead, int trail, int zero, int type, int units, int optimize = 1) {
    doc_->m_nIntDigits = lead;
    doc_->m_nDecimals = trail;
    doc_->m_nZeroSuppression = zero;
    doc_->m_nCoordMode = type;
    doc_->m_nUnits = units;
    vorplex::WriteProfileInt("GerberExportSettings", "Optimize", optimize);
    doc_->PrepareExportScale();
    doc_->ResetGerberWriter();
    doc_->m_nExportDcode = -1;
    // Lets one test call Format repeatedly and see just the text written since.
    doc_->m_strGerberOut.clear();
  }
  vorplex::COrvaneBeam* Flash(double x, double y, int dcode) {
    auto b = std::make_unique<vorplex::COrvaneBeam>();
    b->m_nKind = vorplex::kBeamRoundFlash;
    b->m_nDcode = dcode;
    b->m_dX = x;
    b->m_dY = y;
    beams_.push_back(std::move(b));
    // Stays valid when beams_ grows, since the vector moves the owning pointers and not the
    // objects.
    return beams_.back().get();
  }
  vorplex::COrvaneBeam* Path(const std::vector<vorplex::ImportVertex>& v, int dcode, int kind) {
    auto b = std::make_unique<vorplex::COrvaneBeam>();
    b->m_nKind = kind;
    b->m_nDcode = dcode;
    b->SetVertices(v.data(), static_cast<int>(v.size()));
    beams_.push_back(std::move(b));
    return beams_.back().get();
  }
  // The output with CR LF turned into "\n" (after checking that every
  // line end is CR LF).
  std::string Out() const {
    std::string s;
    const std::string& o = doc_->m_strGerberOut;
    for (size_t i = 0; i < o.size(); ++i) {
      if (o[i] == '\n') {
        EXPECT_TRUE(i > 0 && o[i - 1] == '\r') << "bare LF at " << i;
        // The line end was already added at the CR.
        continue;
      }
      if (o[i] == '\r') {
        EXPECT_TRUE(i + 1 < o.size() && o[i + 1] == '\n') << "bare CR at " << i;
        s += '\n';
        continue;
      }
      s += o[i];
    }
    return s;
  }

  std::string dir_;
  std::unique_ptr<testsupport::TempProfile> profile_;
  vorplex::ui::HeadlessHost host_;
  std::unique_ptr<vorplex::COrvaneDoc> doc_;
  std::vector<std::unique_ptr<vorplex::COrvaneBeam>> beams_;
};

}  // namespace gerberwritetest

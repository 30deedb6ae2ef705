// A reset document on a profile file of its own, with a headless UI host
// that records what was shown.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "document/orvanedoc.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "tests/support/tempprofile.h"

namespace gerbertest {

class GerberDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    profile_ = std::make_unique<testsupport::TempProfile>(
        "gerber", testsupport::TempProfile::Options{.host = &host_});
    dir_ = profile_->Dir();
    ASSERT_FALSE(dir_.empty());
    vorplex::WriteProfileString("PrefGeneral", "XVal", "32.5");
    vorplex::WriteProfileString("PrefGeneral", "YVal", "32.5");
    doc_ = std::make_unique<vorplex::COrvaneDoc>();
    doc_->OnNewDocument();
  }
  void TearDown() override {
    doc_.reset();
    profile_.reset();
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_;
  std::unique_ptr<testsupport::TempProfile> profile_;
  vorplex::ui::HeadlessHost host_;
  std::unique_ptr<vorplex::COrvaneDoc> doc_;
};

}  // namespace gerbertest

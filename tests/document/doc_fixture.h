// A document on a profile file of its own, with a headless UI host that
// records what was shown.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "document/orvanedoc.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "tests/support/tempprofile.h"

namespace vorplex {

class DocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    profile_ = std::make_unique<testsupport::TempProfile>(
        "doc", testsupport::TempProfile::Options{.host = &host_});
    dir_ = profile_->Dir();
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    profile_.reset();
  }
  // A reset document.
  std::unique_ptr<COrvaneDoc> NewDoc() {
    auto doc = std::make_unique<COrvaneDoc>();
    doc->OnNewDocument();
    return doc;
  }

  std::string dir_;
  std::unique_ptr<testsupport::TempProfile> profile_;
  ui::HeadlessHost host_;
};

}  // namespace vorplex

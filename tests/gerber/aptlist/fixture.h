// A reset document on a profile and program folder of its own, with a
// headless UI host that records what was shown.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "document/orvanedoc.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "tests/support/tempprofile.h"

namespace apttest {

class AptDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    profile_ = std::make_unique<testsupport::TempProfile>(
        "aptlist", testsupport::TempProfile::Options{.host = &host_});
    dir_ = profile_->Dir();
    ASSERT_FALSE(dir_.empty());
    doc_ = NewDoc();
  }
  void TearDown() override {
    doc_.reset();
    profile_.reset();
  }
  std::unique_ptr<vorplex::COrvaneDoc> NewDoc() {
    auto d = std::make_unique<vorplex::COrvaneDoc>();
    d->OnNewDocument();
    return d;
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Write(const std::string& name, const std::string& text) {
    ASSERT_TRUE(vorplex::WriteFileAtomic(Path(name), text)) << name;
  }
  std::string Read(const std::string& name) {
    std::string s;
    EXPECT_TRUE(vorplex::ReadFileBytes(Path(name), s)) << name;
    return s;
  }
  // A template file in the program folder's APTWIZ.
  void WriteTemplate(const std::string& name, const std::string& body) {
    mkdir(Path("APTWIZ").c_str(), 0755);
    Write("APTWIZ/" + name + ".awr", "[APTWIZ]\n" + body);
  }

  std::string dir_;
  std::unique_ptr<testsupport::TempProfile> profile_;
  vorplex::ui::HeadlessHost host_;
  std::unique_ptr<vorplex::COrvaneDoc> doc_;
};

}  // namespace apttest

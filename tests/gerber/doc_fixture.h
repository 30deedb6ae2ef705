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

namespace gerbertest {

class GerberDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vorplex-gerber-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    vorplex::SetAppProfilePath(dir_ + "/Vorplex.ini");
    vorplex::WriteProfileString("PrefGeneral", "Path", dir_ + "/");
    vorplex::WriteProfileString("PrefGeneral", "XVal", "32.5");
    vorplex::WriteProfileString("PrefGeneral", "YVal", "32.5");
    vorplex::ui::SetHost(&host_);
    doc_ = std::make_unique<vorplex::COrvaneDoc>();
    doc_->OnNewDocument();
  }
  void TearDown() override {
    doc_.reset();
    vorplex::ui::SetHost(nullptr);
    std::string cmd = "rm -rf '" + dir_ + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir_;
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_;
  vorplex::ui::HeadlessHost host_;
  std::unique_ptr<vorplex::COrvaneDoc> doc_;
};

}  // namespace gerbertest

// A document on a profile file of its own, with a headless UI host that
// records what was shown.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "document/orvanedoc.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"

namespace vorplex {

class DocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vorplex-doc-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    SetAppProfilePath(dir_ + "/Vorplex.ini");
    WriteProfileString("PrefGeneral", "Path", dir_ + "/");
    ui::SetHost(&host_);
  }
  void TearDown() override {
    ui::SetHost(nullptr);
    std::string cmd = "rm -rf '" + dir_ + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir_;
  }
  // A reset document.
  std::unique_ptr<COrvaneDoc> NewDoc() {
    auto doc = std::make_unique<COrvaneDoc>();
    doc->OnNewDocument();
    return doc;
  }

  std::string dir_;
  ui::HeadlessHost host_;
};

}  // namespace vorplex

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

namespace apttest {

class AptDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vorplex-aptlist-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    vorplex::SetAppProfilePath(dir_ + "/Vorplex.ini");
    vorplex::WriteProfileString("PrefGeneral", "Path", dir_ + "/");
    vorplex::ui::SetHost(&host_);
    doc_ = NewDoc();
  }
  void TearDown() override {
    doc_.reset();
    vorplex::ui::SetHost(nullptr);
    std::string cmd = "rm -rf '" + dir_ + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir_;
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
  vorplex::ui::HeadlessHost host_;
  std::unique_ptr<vorplex::COrvaneDoc> doc_;
};

}  // namespace apttest

// A document made active with an importer over it, on the headless host:
// what the tests of the drawing import's dialogs start from.
#pragma once

#include <fstream>
#include <memory>
#include <string>

#include "cadexchange/dxfimport.h"
#include "document/orvanedoc.h"
#include "platform/ui/uihost.h"
#include "tests/document/doc_fixture.h"

namespace vorplex {

class DxfDialogFixture : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    doc_ = NewDoc();
    SetActiveOrvaneDoc(doc_.get());
    importer_ = std::make_unique<DxfImporter>(*doc_);
    importer_->m_strReportPath = dir_ + "/DXFREAD.ERR";
  }
  void TearDown() override {
    importer_.reset();
    SetActiveOrvaneDoc(nullptr);
    doc_.reset();
    DocTest::TearDown();
  }
  // The bytes as a file of the test's folder.
  std::string WriteBytes(const std::string& name, const std::string& bytes) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // The next file dialog answers OK with `path`.
  void AnswerFile(const std::string& path, int filterIndex = 1) {
    ui::FileDialogResult r;
    r.ok = true;
    r.paths = {path};
    r.filterIndex = filterIndex;
    host_.fileAnswers.push_back(r);
  }
  bool Shown(const std::string& text) const {
    for (const auto& s : host_.shown)
      if (s.text == text) return true;
    return false;
  }

  std::unique_ptr<COrvaneDoc> doc_;
  std::unique_ptr<DxfImporter> importer_;
};

}  // namespace vorplex

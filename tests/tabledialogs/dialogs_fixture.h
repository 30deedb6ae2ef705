// A reset document, made active, on a profile file of its own, with a
// headless UI host that runs the scripted dialogs and records the rest.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

#include "tabledialogs/tabledialogs.h"
#include "document/orvanedoc.h"
#include "document/tablecommands.h"
#include "platform/profile.h"
#include "platform/ui/headless_dialog.h"
#include "platform/ui/uihost.h"
#include "tests/support/tempprofile.h"

namespace dialogstest {

class DialogDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first because it provides the folder and is given the host; the document is then
    // created and reset before it is made active.
    profile_ = std::make_unique<testsupport::TempProfile>(
        "dialogs", testsupport::TempProfile::Options{.host = &host_});
    dir_ = profile_->Dir();
    ASSERT_FALSE(dir_.empty());
    vorplex::InstallTableDialogs();
    doc_ = std::make_unique<vorplex::COrvaneDoc>();
    doc_->OnNewDocument();
    vorplex::SetActiveOrvaneDoc(doc_.get());
  }
  void TearDown() override {
    // The document is made inactive before it is destroyed, so that no pointer to a dead document
    // stays behind. The profile goes last, and explicitly here, while host_ still exists: as a
    // member, host_ would be destroyed before profile_.
    vorplex::SetActiveOrvaneDoc(nullptr);
    doc_.reset();
    vorplex::SetTableCommandDialogs(nullptr);
    profile_.reset();
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // Names layer n (name and file name).
  void NameLayer(int n, const std::string& name, const std::string& type = "") {
    doc_->m_astrLayerName[static_cast<size_t>(n)] = name;
    doc_->m_astrLayerFile[static_cast<size_t>(n)] = name;
    doc_->m_astrLayerType[static_cast<size_t>(n)] = type;
  }
  vorplex::COrvaneBeam* Flash(int dcode, int layer, int x = 0, int y = 0) {
    return doc_->AddFlashObject(x, y, dcode, layer);
  }
  int ObjectsOnLayer(int layer) const {
    int n = 0;
    // GetNextBeam returns the object at p and moves p on; a null position ends the loop. The
    // comparison adds 1 or 0.
    for (vorplex::POSITION p = doc_->GetFirstBeamPosition(); p;) n += doc_->GetNextBeam(p)->m_nLayer == layer;
    return n;
  }
  // Scripts are queued by dialog id and must be in place before the dialog opens.
  void Script(unsigned id, std::function<void(vorplex::ui::HeadlessDialog&)> act) {
    host_.dialogScripts.push_back({id, std::move(act)});
  }

  std::string dir_;
  std::unique_ptr<testsupport::TempProfile> profile_;
  vorplex::ui::HeadlessHost host_;
  std::unique_ptr<vorplex::COrvaneDoc> doc_;
};

}  // namespace dialogstest

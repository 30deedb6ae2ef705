// Test stand-ins for the view, the application's windows and a profile
// folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/core/framecommands.h"
#include "app/core/orvaneapp.h"
#include "document/orvanedoc.h"
#include "platform/profile.h"
#include "shell/viewservices.h"
#include "tests/support/tempprofile.h"

namespace shelltest {

// Gives the tests recording substitutes for the interfaces that the application core talks to.
// Overrides append a short text to a public vector or fill a public field, and the tests compare
// these with exact expected values, so the wording and the order of the entries matter. Other
// fields, such as frameFails and workspaceShown, go the opposite way and set what a fake answers.
// The last class supplies a temporary directory and profile for input files.
class FakeView : public vorplex::OrvaneViewServices {
 public:
  std::vector<std::string> calls;
  vorplex::COrvaneDoc* doc = nullptr;
  vorplex::COrvaneDoc* GetDocument() const override { return doc; }
  void ZoomAll() override { calls.push_back("ZoomAll"); }
  void ZoomFilmBox() override { calls.push_back("ZoomFilmBox"); }
  void ToggleDcodeHighlight() override {
    // The index counts from D10, so 0 is logged as D10 and 5 as D15. Without a document the entry
    // is D0.
    calls.push_back("ToggleDcodeHighlight D" + std::to_string(doc ? doc->m_nCurrentAperture + 10 : 0));
  }
  void BeginPlungePointPick() override { calls.push_back("Plunge"); }
  void BeginRetractPointPick() override { calls.push_back("Retract"); }
  void LoadDrawSettings() override { calls.push_back("LoadDrawSettings"); }
  void TurnLayerOff(int n) override { calls.push_back("Off " + std::to_string(n)); }
  void TurnLayerOn(int n) override { calls.push_back("On " + std::to_string(n)); }
  void ShowOnlyLayer(int n) override { calls.push_back("Only " + std::to_string(n)); }
  void HighlightNet(int n) override { calls.push_back("Net " + std::to_string(n)); }
  void ShowDrcErrorAt(const double*) override { calls.push_back("Drc"); }
  void RunPcbSalesQuote() override { calls.push_back("Quote"); }
  void RunStatusReport() override { calls.push_back("Status"); }
  void RunXYReport() override { calls.push_back("XY"); }
  void UpdateStatusBar() override { calls.push_back("Status bar"); }
  void ApplyRoutPathSettings() override { calls.push_back("ApplyRout"); }
  void ToggleRoutDirection() override { calls.push_back("ReverseRout"); }
  void CancelRoutPathEdit() override { calls.push_back("CancelRout"); }
};

// Windows that keep the documents and record what was shown.
class FakeWindows : public vorplex::AppWindows {
 public:
  // Owns the documents for the life of the fake. The active document set in AddDocumentWindow
  // points into this list and dangles once the fake is gone.
  std::vector<std::unique_ptr<vorplex::COrvaneDoc>> docs;
  std::vector<std::string> shown;
  bool frameFails = false;
  // A negative value leaves the caller's tip index alone; 0 or more replaces it.
  int tipAnswerCurrent = -1;
  bool tipAnswerBox = true;
  std::vector<vorplex::res::Accelerator> installed;

  void ShowSplash() override { shown.push_back("splash"); }
  bool CreateMainFrame() override {
    shown.push_back("frame");
    return !frameFails;
  }
  void ShowMainWindowMaximized() override { shown.push_back("maximised"); }
  void AddDocumentWindow(std::unique_ptr<vorplex::COrvaneDoc> doc) override {
    // The raw pointer must be taken before the move below empties doc. With several documents the
    // one added last is the active one.
    vorplex::SetActiveOrvaneDoc(doc.get());
    docs.push_back(std::move(doc));
  }
  void ResetWorkspace() override { shown.push_back("reset"); }
  void UpdateAllViews(vorplex::COrvaneDoc&) override { shown.push_back("update"); }
  void RunTipDialog(const std::string&, int& current, bool& box) override {
    // Logs the index as it came in, one higher: 0 gives "tip 1". This has to precede the answer,
    // which may overwrite it.
    shown.push_back("tip " + std::to_string(current + 1));
    if (tipAnswerCurrent >= 0) current = tipAnswerCurrent;
    box = tipAnswerBox;
  }
  void ShowAboutBox() override { shown.push_back("about"); }
  void RunPrintSetup() override { shown.push_back("print setup"); }
  void InstallAccelerators(const std::vector<vorplex::res::Accelerator>& table) override { installed = table; }
  void RecentFilesChanged() override {}
};

// Frame windows that record what the commands and forwarders did.
class FakeFrameWindows : public vorplex::FrameWindows {
 public:
  std::vector<std::string> calls;
  // A key with an empty list means the box was emptied, a missing key that it was not touched.
  // Reading with [] adds the key, so use count to tell them apart.
  std::map<int, std::vector<std::string>> combos;
  std::map<int, std::string> panes;
  std::string coords;
  bool workspaceShown = true;
  void RunToolbarsDialog() override { calls.push_back("toolbars"); }
  void RunKeyMapDialog() override { calls.push_back("keymap"); }
  void ShowWorkspaceBar() override { workspaceShown = true; }
  bool IsWorkspaceBarVisible() const override { return workspaceShown; }
  void ToggleBar(int id) override { calls.push_back("toggle " + std::to_string(id)); }
  bool IsBarVisible(int) const override { return true; }
  void CloseMainWindow() override { calls.push_back("close"); }
  void OpenHelp(const std::string& path) override { calls.push_back("help " + path); }
  void SetPaneText(int pane, const std::string& text) override { panes[pane] = text; }
  void SetCoordsText(const std::string& text) override { coords = text; }
  void SetComboEntries(int id, const std::vector<std::string>& entries) override { combos[id] = entries; }
  bool RunCommand(int id) override {
    calls.push_back("run " + std::to_string(id));
    return true;
  }
};

// A folder with its own profile, removed afterwards.
class ProfileFolder {
 public:
  ProfileFolder()
      : profile("shell", testsupport::TempProfile::Options{.programFolder = false, .setHost = false}),
        dir(profile.Dir()) {}
  std::string Path(const std::string& name) const { return dir + "/" + name; }
  void Write(const std::string& name, const std::string& text) const {
    // Binary mode keeps the bytes as given. The temporary stream closes at the end of the
    // statement, so the file is complete on return. A subfolder in name must exist already, since
    // a failed open goes unreported.
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  // Must stay declared before dir: members are initialised in declaration order, and dir is read
  // from the profile.
  testsupport::TempProfile profile;
  std::string dir;
};

}  // namespace shelltest

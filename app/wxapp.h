// The wx application: installs the wx host and the resources, runs the
// application object's start-up and gives it its windows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>

#include "app/core/orvaneapp.h"
#include "app/wx/wxhost.h"

namespace vorplex {

class CMainFrame;

class VorplexWxApp : public wxApp, public AppWindows {
 public:
  bool OnInit() override;
  int OnRun() override;
  int OnExit() override;

  // AppWindows.
  void ShowSplash() override;
  bool CreateMainFrame() override;
  void ShowMainWindowMaximized() override;
  void AddDocumentWindow(std::unique_ptr<COrvaneDoc> doc) override;
  void ResetWorkspace() override;
  void UpdateAllViews(COrvaneDoc& doc) override;
  void RunTipDialog(const std::string& file, int& currentTip, bool& showAtStartup) override;
  void ShowAboutBox() override;
  void RunPrintSetup() override;
  void InstallAccelerators(const std::vector<res::Accelerator>& table) override;
  void RecentFilesChanged() override;

  COrvaneApp& App() { return m_app; }
  CMainFrame* Frame() const { return m_pFrame; }

 protected:
  // The files named on the command line.
  virtual std::vector<std::string> CommandLineFiles() const;

 private:
  std::unique_ptr<wx::WxHost> m_pHost;
  COrvaneApp m_app;
  CMainFrame* m_pFrame = nullptr;
  bool m_bStartFailed = false;
};

}  // namespace vorplex

/*
 * Starts the program under wxWidgets, runs it and shuts it down, and serves as the window side of
 * the application object m_app. OnInit installs the services, then hands control to
 * m_app.InitInstance, which calls back through the AppWindows methods to get its main frame.
 * m_pFrame is the state these callbacks share: it is null until CreateMainFrame succeeds, and
 * those that forward to the frame mostly do nothing while it is null.
 */
#include "app/wxapp.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/printdlg.h>
#include <wx/sizer.h>
#include <wx/splash.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/tipdlg.h>

#include "app/childframe.h"
#include "app/core/dialogwiring.h"
#include "app/mainframe.h"
#include "app/pictures.h"
#include "tabledialogs/tabledialogs.h"
#include "app/viewprint_wx.h"
#include "resources/menus.h"
#include "resources/resource.h"

namespace vorplex {

bool VorplexWxApp::OnInit() {
  // Message boxes, file dialogs and the program's dialogs go through the
  // wx host from here on.
  m_pHost = std::make_unique<wx::WxHost>();
  ui::SetHost(m_pHost.get());
  res::InstallResources();
  InstallTableDialogs();
  InstallViewDialogs();
  InstallWxPrintFramework(nullptr);
  // Must come before InitInstance, which reaches the windows through this pointer.
  m_app.SetWindows(this);
  if (!m_app.InitInstance(CommandLineFiles())) {
    // OnInit still returns true after a failure, since wx skips OnExit when it returns false;
    // OnRun turns the flag into exit code 1.
    m_bStartFailed = true;
    if (m_pFrame) {
      // The document frame is cleared before the frame it may point to goes away.
      SetDocumentFrame(nullptr);
      m_pFrame->Destroy();
      m_pFrame = nullptr;
    }
  } else if (m_pFrame) {
    m_pFrame->StartupDone();
  }
  return true;
}

int VorplexWxApp::OnRun() {
  if (m_bStartFailed) return 1;
  return wxApp::OnRun();
}

int VorplexWxApp::OnExit() {
  // Users are unhooked before the host is destroyed, so neither pointer is left dangling.
  m_app.SetWindows(nullptr);
  ui::SetHost(nullptr);
  m_pHost.reset();
  return wxApp::OnExit();
}

std::vector<std::string> VorplexWxApp::CommandLineFiles() const {
  std::vector<std::string> files;
  // Starts at 1 because argv[0] is the program itself.
  for (int i = 1; i < argc; ++i) files.push_back(wx::FromWx(argv[i]));
  return files;
}

void VorplexWxApp::ShowSplash() {
  // The splash window deletes itself when its 3500 ms run out, so no pointer is kept.
  new wxSplashScreen(app::SplashPicture(), wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, 3500, nullptr, wxID_ANY,
                     wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR);
  // The event loop is not running yet; yielding lets the splash appear.
  wxYield();
}

bool VorplexWxApp::CreateMainFrame() {
  auto* frame = new CMainFrame(m_app);
  if (!frame->CreateFrame()) {
    frame->Destroy();
    return false;
  }
  // Stored only after CreateFrame succeeds, so a half-built frame is never seen by the other
  // methods.
  m_pFrame = frame;
  SetTopWindow(frame);
  return true;
}

// Needs a successful CreateMainFrame first: m_pFrame is not tested here.
void VorplexWxApp::ShowMainWindowMaximized() {
  m_pFrame->Maximize(true);
  m_pFrame->Show(true);
  // Let the window manager map and raise the frame before anything opens
  // over it (the tip of the day would otherwise end up behind it).
  for (int i = 0; i < 50 && !m_pFrame->IsShownOnScreen(); ++i) {
    // The wait ends after 50 rounds of 10 ms, so a frame that never shows cannot block start-up.
    wxYield();
    wxMilliSleep(10);
  }
  wxYield();
  m_pFrame->Update();
}

void VorplexWxApp::AddDocumentWindow(std::unique_ptr<COrvaneDoc> doc) {
  // Without a frame the document is destroyed on return.
  if (m_pFrame) m_pFrame->AddDocumentWindow(std::move(doc));
}

void VorplexWxApp::ResetWorkspace() {
  if (m_pFrame) m_pFrame->ResetWorkspace();
}

void VorplexWxApp::UpdateAllViews(COrvaneDoc& doc) {
  if (m_pFrame) m_pFrame->UpdateAllViews(&doc);
}

void VorplexWxApp::RunTipDialog(const std::string& file, int& currentTip, bool& showAtStartup) {
  std::unique_ptr<wxTipProvider> tips(wxCreateFileTipProvider(wx::ToWx(file), static_cast<size_t>(currentTip)));
  if (m_pFrame) m_pFrame->Raise();
  showAtStartup = wxShowTip(m_pFrame, tips.get(), showAtStartup);
  // Read back after the dialog, as the user may have paged through tips.
  currentTip = static_cast<int>(tips->GetCurrentTip());
}

void VorplexWxApp::ShowAboutBox() {
  // Dialog 100: the product's name and picture, the version, OK.
  wxDialog dlg(m_pFrame, res::IDD_ABOUTBOX, "About Vorplex");
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticBitmap(&dlg, res::IDB_ABOUT, app::AboutPicture()), 0, wxALL, 10);
  auto* texts = new wxBoxSizer(wxVERTICAL);
  texts->Add(new wxStaticText(&dlg, wxID_ANY, "Vorplex"), 0, wxBOTTOM, 4);
  texts->Add(new wxStaticText(&dlg, wxID_ANY, "Version 3.0.3"), 0);
  row->Add(texts, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 16);
  top->Add(row, 0);
  auto* ok = new wxButton(&dlg, wxID_OK, "OK", wxDefaultPosition, dlg.ConvertDialogToPixels(wxSize(52, 22)));
  ok->SetDefault();
  top->Add(ok, 0, wxALIGN_RIGHT | wxALL, 10);
  // Fitting comes before centring, which needs the final size.
  dlg.SetSizerAndFit(top);
  dlg.CentreOnParent();
  dlg.ShowModal();
}

void VorplexWxApp::RunPrintSetup() {
  wxPageSetupDialog dlg(m_pFrame);
  dlg.ShowModal();
}

void VorplexWxApp::InstallAccelerators(const std::vector<res::Accelerator>& table) {
  if (m_pFrame) m_pFrame->InstallKeyTable(table);
}

void VorplexWxApp::RecentFilesChanged() {
  if (m_pFrame) m_pFrame->RebuildRecentFileMenus();
}

}  // namespace vorplex

// The rout dialogs through the wx host: the modeless rout-path dialog
// shown beside the main window without taking its focus, Right clicked
// with a simulated mouse click (the forwarder runs), then Create Rout
// Options..., Auto Route PCB... and Milling... each with a check changed
// or a tool chosen, a screenshot of each.
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <string>
#include <vector>

#include "document/orvanedoc.h"
#include "nc/routdialogs.h"
#include "platform/profile.h"
#include "app/wx/wxhost.h"
#include "resources/resource.h"
#include "tests/nc/wx/shots.h"
#include "tests/app/wxsmoke/smoke_app.h"

namespace {

namespace ui = vorplex::ui;
namespace res = vorplex::res;
using wxsmoke::Check;
using wxsmoke::CheckText;

using ncsmoke::g_shots;
using ncsmoke::Settle;
using ncsmoke::Shot;

// Stands in for the receiver of the rout-path dialog's commands. The counters let CheckToolPathCam
// see that a click arrived exactly once; the two plunge and retract picks are not clicked here and
// do nothing.
struct Forwarders : vorplex::ToolPathForwarders {
  void ApplyToolPathDialog() override { ++applied; }
  void ReverseToolPathDirection() override { ++reversed; }
  void CancelToolPathDialog() override { ++cancelled; }
  void PickToolPathPlunge() override {}
  void PickToolPathRetract() override {}
  int applied = 0, reversed = 0, cancelled = 0;
};

// Gives the control as a plain window, or null if the dialog has no toolkit window.
wxWindow* Control(ui::CDialog& dlg, int id) {
  auto* w = dynamic_cast<vorplex::wx::WxDialogWindow*>(dlg.Window());
  return w ? w->Control(id) : nullptr;
}

// Sends real pointer input at screen coordinates, 6 pixels in from the control's left edge and at
// half its height. The control must therefore be visible and uncovered, and w must not be null.
void ClickOn(wxWindow* w) {
  wxUIActionSimulator sim;
  sim.MouseMove(w->GetScreenRect().GetLeftTop() + wxPoint(6, w->GetSize().GetHeight() / 2));
  Settle(5);
  sim.MouseClick();
  Settle();
}

// This dialog is modeless, so the checks run straight through here, and the Settle calls handle
// the events that a modal loop would handle for the other dialogs.
void CheckToolPathCam(vorplex::COrvaneDoc& doc) {
  wxWindow* top = wxTheApp->GetTopWindow();
  auto* edit = new wxTextCtrl(top, wxID_ANY, "board", wxPoint(20, 20), wxSize(200, 30));
  top->Raise();
  // The field takes the focus before the dialog exists; the later focus check compares against
  // this state.
  edit->SetFocus();
  Settle(40);
  Check(wxWindow::FindFocus() == edit, "the frame's field has the focus before the dialog");

  Forwarders fw;
  // The dialog's commands reach fw through this global pointer, so it has to be set before the
  // clicks and cleared before fw leaves scope.
  vorplex::SetToolPathForwarders(&fw);
  vorplex::CToolPathCam cam(&doc);
  // Tool and side are preset before the window is made. Tool 2 has size 500 in units of 0.0001
  // inch and no compensation set, which the dialog shows as "0.0500 C: 0.0000".
  cam.m_nTool = 2;
  cam.m_nSide = vorplex::kToolPathLeft;
  Check(cam.ShowBeside(nullptr), "the rout-path dialog window is made");
  Settle(40);
  auto* w = dynamic_cast<vorplex::wx::WxDialogWindow*>(cam.Window());
  Check(w && w->Native()->IsShown(), "the rout-path dialog is shown");
  Check(wxWindow::FindFocus() == edit, "the frame's field keeps the focus");
  auto* frame = dynamic_cast<wxTopLevelWindow*>(top);
  Check(frame && frame->IsActive(), "the frame stays the active window");
  CheckText(cam.Window() ? cam.Window()->GetCaption() : "", "Create Rout Path(s)...", "caption");
  CheckText(cam.GetDlgItemText(res::IDC_TOOLPATH_TOOL), "Tool# 2: 0.0500 C: 0.0000", "the preset tool");
  Shot("toolpath.png");
  // The side starts at left, so Right is a real change, and the toggle after it has to bring left
  // back.
  if (wxWindow* right = Control(cam, res::IDC_TOOLPATH_RIGHT)) ClickOn(right);
  Check(fw.applied == 1, "Right applies the settings through the forwarder");
  Check(cam.m_nSide == vorplex::kToolPathRight, "Right is the side");
  if (wxWindow* toggle = Control(cam, res::IDC_TOOLPATH_TOGGLE)) ClickOn(toggle);
  Check(fw.reversed == 1, "Toggle Direction reverses through the forwarder");
  Check(cam.m_nSide == vorplex::kToolPathLeft, "Toggle swaps the side");
  // Cancel hides the window without destroying it, which is why w can still be asked whether it is
  // shown.
  if (wxWindow* cancel = Control(cam, ui::IDCANCEL)) ClickOn(cancel);
  Check(fw.cancelled == 1, "Cancel cancels through the forwarder");
  Check(w && !w->Native()->IsShown(), "Cancel hides the dialog");
  Check(cam.HasWindow(), "the hidden window stays");
  // The hidden window is destroyed here, while the forwarders are still set; w must not be used
  // after this.
  cam.DestroyWindow();
  vorplex::SetToolPathForwarders(nullptr);
  edit->Destroy();
  Settle();
}

void RunChecks() {
  ncsmoke::UseShotFolderProfile();
  vorplex::COrvaneDoc doc;
  doc.OnNewDocument();
  vorplex::SetActiveOrvaneDoc(&doc);
  // An aperture's slot is its D-code less 10: slots 1 and 2 are D11 and D12, which the two tools
  // below refer to with the same sizes.
  doc.SetAperture(1, "Round", 1000, 1000, "");
  doc.SetAperture(2, "Round", 500, 500, "");
  doc.m_pDrillTools[1].m_nDcode = 11;
  doc.m_pDrillTools[1].m_dSize = 1000;
  doc.m_pDrillTools[1].m_dComp = 1000;
  doc.m_pDrillTools[2].m_nDcode = 12;
  doc.m_pDrillTools[2].m_dSize = 500;
  doc.m_astrLayerName[1] = "top";

  CheckToolPathCam(doc);
  {
    vorplex::CToolPathOptions dlg;
    wxTheApp->CallAfter([&dlg] {
      Settle();
      if (wxWindow* c = Control(dlg, res::IDC_ROUTOPT_CLEANUP)) ClickOn(c);
      Shot("routoptions.png");
      dlg.HandleCommand(ui::IDOK);
    });
    Check(dlg.DoModal() == ui::IDOK, "the rout options end with OK");
    // The settings reach the profile when OK is pressed, so they are read after DoModal. The
    // default of 0 makes an entry that was not written fail the check.
    Check(vorplex::GetProfileInt("RoutOptions", "m_nCleanup", 0) == 1, "Add Cleanup Cut written");
    Check(vorplex::GetProfileInt("RoutOptions", "m_nDrillRound", 0) == 1, "Drill Round Flashes kept on");
  }
  {
    vorplex::CMillAuto dlg(&doc);
    wxTheApp->CallAfter([&dlg] {
      Settle();
      CheckText(dlg.GetDlgItemText(res::IDC_MILLAUTO_PLUNGE), "0.100", "plunge extension");
      Shot("millauto.png");
      dlg.HandleCommand(ui::IDOK);
    });
    Check(dlg.DoModal() == ui::IDOK, "Auto Route PCB... ends with OK");
    // Tool 1's size of 1000 is 0.1 inch and half of it is 0.05 inch; the radius is held in units a
    // hundred times finer, hence 50000 and not 500.
    Check(dlg.m_nTool == 1 && dlg.m_dToolRadius == 50000, "the first tool, half its size");
  }
  {
    vorplex::CMill dlg(&doc);
    wxTheApp->CallAfter([&dlg] {
      Settle();
      // The list counts from 0, so entry 1 is the second tool, read back as tool number 2.
      if (dlg.Window()) dlg.Window()->SetCurSel(res::IDC_MILL_TOOL, 1);
      Settle(10);
      Shot("mill.png");
      dlg.HandleCommand(ui::IDOK);
    });
    Check(dlg.DoModal() == ui::IDOK, "Milling... ends with OK");
    Check(dlg.m_nTool == 2, "the second tool");
  }
  vorplex::SetActiveOrvaneDoc(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  return wxsmoke::RunSmokeProgram(argc, argv, [](const std::vector<std::string>& args) {
    if (!args.empty()) g_shots = args[0];
    RunChecks();
  });
}

// Opens Select Tool, Drill Text and Create Fab Drawing through the wx host
// over a document with two tools and a border: the tool list, the offered
// text height (shown disabled), a message typed with simulated key
// presses, the border's dimensions, a screenshot of each dialog, then OK.
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <cstdio>
#include <string>
#include <vector>

#include "document/orvanedoc.h"
#include "nc/drilladds.h"
#include "nc/fabdrawing.h"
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

using ncsmoke::Settle;
using ncsmoke::Shot;

// Gives null when the dialog has no window or one of another kind, so callers test the result
// before using it.
vorplex::wx::WxDialogWindow* WindowOf(ui::CDialog& dlg) {
  return dynamic_cast<vorplex::wx::WxDialogWindow*>(dlg.Window());
}

void ShotOf(ui::CDialog& dlg, const std::string& name) {
  auto* w = WindowOf(dlg);
  // Polls at most 100 times, so a dialog that never appears ends in a failed check and not in an
  // endless wait.
  for (int i = 0; i < 100 && w && !w->Native()->IsShownOnScreen(); ++i) Settle(2);
  if (w) w->Native()->Raise();
  Settle(50);
  Check(w && w->Native()->IsShownOnScreen(), name + ": the dialog is on the screen");
  Shot(name);
}

// Runs from within DoModal's event loop. The closing IDOK is what lets DoModal return to
// RunChecks.
void CheckMillAdd(vorplex::CMillAdd& dlg) {
  Settle();
  auto* w = WindowOf(dlg);
  auto* combo = w ? dynamic_cast<wxComboBox*>(w->Control(res::IDC_MILLADD_TOOL)) : nullptr;
  Check(combo != nullptr, "the tool list is a drop-down list");
  if (combo) {
    Check(combo->GetCount() == 2, "two tools listed");
    // The entry comes from m_nTool, set to 2 before the dialog opened. The size 400 reads as
    // 0.0400 inch.
    CheckText(vorplex::wx::FromWx(combo->GetValue()), "Tool# 2: 0.0400  C:0.0000  Z:0.0000", "the preset tool");
  }
  ShotOf(dlg, "milladd.png");
  dlg.HandleCommand(ui::IDOK);
}

void CheckDrillText(vorplex::CDrillText& dlg) {
  Settle();
  auto* w = WindowOf(dlg);
  auto* height = w ? dynamic_cast<wxTextCtrl*>(w->Control(res::IDC_DRILLTEXT_HEIGHT)) : nullptr;
  auto* message = w ? dynamic_cast<wxTextCtrl*>(w->Control(res::IDC_DRILLTEXT_MESSAGE)) : nullptr;
  Check(height && message, "height and message are text fields");
  if (!height || !message) {
    // The dialog has to be ended on this path too, or DoModal would go on waiting.
    dlg.HandleCommand(ui::IDCANCEL);
    return;
  }
  CheckText(vorplex::wx::FromWx(height->GetValue()), "0.082", "the offered height");
  Check(!height->IsEnabled(), "the height cannot be edited");
  // Simulated keys go to whichever control has the focus, so the field needs it before typing. The
  // Settle calls let the focus change and then the key events be handled before the text is read
  // back.
  message->SetFocus();
  Settle(10);
  wxUIActionSimulator sim;
  sim.Text("REV2");
  Settle(10);
  CheckText(vorplex::wx::FromWx(message->GetValue()), "REV2", "the message typed");
  ShotOf(dlg, "drilltext.png");
  dlg.HandleCommand(ui::IDOK);
}

// The border spans 2000000 by 1000000 coordinate units and reads 2.000 by 1.000, so one inch is a
// million units here, unlike tool sizes, where it is 10000.
void CheckCreateFab(vorplex::CCreateFab& dlg) {
  Settle();
  CheckText(dlg.GetDlgItemText(res::IDC_CREATEFAB_XDIM), "2.000", "X dimension");
  CheckText(dlg.GetDlgItemText(res::IDC_CREATEFAB_YDIM), "1.000", "Y dimension");
  ShotOf(dlg, "createfab.png");
  dlg.HandleCommand(ui::IDOK);
}

void RunChecks() {
  ncsmoke::UseShotFolderProfile();
  vorplex::COrvaneDoc doc;
  doc.OnNewDocument();
  doc.SetAperture(0, "Round", 100, 100, "");
  // Index 490 is D500 and 491 is D501, matching the D-codes and sizes given to the two tools
  // below.
  doc.SetAperture(490, "Round", 350, 350, "");
  doc.SetAperture(491, "Round", 400, 400, "");
  doc.m_pDrillTools[1].m_nDcode = 500;
  doc.m_pDrillTools[1].m_dSize = 350;
  doc.m_pDrillTools[2].m_nDcode = 501;
  doc.m_pDrillTools[2].m_dSize = 400;
  // A closed rectangle: the third argument is 0 for the first point, 1 for those between and 2 for
  // the last, which returns to the start.
  doc.PushVertex(0, 0, 0, 0.0, 0);
  doc.PushVertex(2000000, 0, 1, 0.0, 0);
  doc.PushVertex(2000000, 1000000, 1, 0.0, 0);
  doc.PushVertex(0, 1000000, 1, 0.0, 0);
  doc.PushVertex(0, 0, 2, 0.0, 0);
  // CommitEditBuffer turns the vertices pushed so far into one item, so it must come after the
  // last PushVertex.
  doc.m_listPcbBorder.AddTail(doc.CommitEditBuffer(10, 1));
  doc.RecalcExtents();
  vorplex::SetActiveOrvaneDoc(&doc);
  {
    vorplex::CMillAdd dlg;
    dlg.m_nTool = 2;
    // Queued before DoModal because that call blocks until the dialog ends. The lambda may hold
    // dlg by reference, since dlg outlives the modal loop in which it runs.
    wxTheApp->CallAfter([&dlg] { CheckMillAdd(dlg); });
    Check(dlg.DoModal() == ui::IDOK, "Select Tool ends with OK");
    Check(dlg.m_nTool == 2, "the chosen tool");
  }
  {
    vorplex::CDrillText dlg;
    dlg.m_strHeight = vorplex::DrillTextHeightText(100, 0);
    wxTheApp->CallAfter([&dlg] { CheckDrillText(dlg); });
    Check(dlg.DoModal() == ui::IDOK, "Drill Text ends with OK");
    CheckText(dlg.m_strMessage, "REV2", "the message taken");
    // The height field is disabled, so the value taken is the one offered through m_strHeight.
    Check(dlg.m_dHeight == 0.082, "the height taken");
  }
  {
    vorplex::CCreateFab dlg;
    wxTheApp->CallAfter([&dlg] { CheckCreateFab(dlg); });
    Check(dlg.DoModal() == ui::IDOK, "Create Fab Drawing ends with OK");
    Check(dlg.m_rectFrame.Width() == 10500, "an A frame");
  }
  // The default of -1 differs from the expected 0, so a setting that was never written fails the
  // check.
  Check(vorplex::GetProfileInt("DrillText", "Rotate", -1) == 0, "the drill text orientation written on OK");
  Check(vorplex::GetProfileInt("BuildFab", "Size", -1) == 0, "the fab size written on OK");
  // The document is a local variable, so the active pointer is cleared before it goes out of
  // scope.
  vorplex::SetActiveOrvaneDoc(nullptr);
}

}  // namespace

// An optional first argument names the folder for the screenshots. It is set before RunChecks,
// whose first step sets up the profile there.
int main(int argc, char** argv) {
  return wxsmoke::RunSmokeProgram(argc, argv, [](const std::vector<std::string>& args) {
    if (!args.empty()) ncsmoke::g_shots = args[0];
    RunChecks();
  });
}

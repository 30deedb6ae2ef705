// Opens Export Mill/Route Data and Animate Viewing through the wx host over
// a document with a rout layer and a tool with compensation: the layer
// list with "All Layer(s)", the format summary and the rout header read
// back from the controls, a layer chosen; the speed list and a typed
// speed; a screenshot of each dialog, then Save... / OK.
#include <wx/wx.h>

#include <cstdio>
#include <string>
#include <vector>

#include "document/orvanedoc.h"
#include "nc/millexport.h"
#include "platform/profile.h"
#include "app/wx/wxhost.h"
#include "resources/routres.h"
#include "tests/nc/wx/shots.h"
#include "tests/app/wxsmoke/smoke_app.h"
#include "view/drillpreview.h"

namespace {

namespace ui = vorplex::ui;
namespace res = vorplex::res;
using wxsmoke::Check;
using wxsmoke::CheckText;

using ncsmoke::g_shots;
using ncsmoke::Settle;
using ncsmoke::Shot;

// Null when the dialog has no window or one of another kind; the checks test for this before they
// look up controls.
vorplex::wx::WxDialogWindow* WindowOf(ui::CDialog& dlg) {
  return dynamic_cast<vorplex::wx::WxDialogWindow*>(dlg.Window());
}

// Waits for the dialog to be mapped, at most 100 rounds of 40 ms or about four seconds, then
// raises it and gives it another second to paint. The picture is of the whole screen, so a window
// still covered would not be seen in it.
void ShotOf(ui::CDialog& dlg, const std::string& name) {
  auto* w = WindowOf(dlg);
  for (int i = 0; i < 100 && w && !w->Native()->IsShownOnScreen(); ++i) Settle(2);
  if (w) w->Native()->Raise();
  Settle(50);
  Check(w && w->Native()->IsShownOnScreen(), name + ": the dialog is on the screen");
  Shot(name);
}

// Drops carriage returns so that the expected header can be written with plain line feeds.
std::string WithoutCr(std::string s) {
  std::string out;
  for (char c : s)
    if (c != '\r') out += c;
  return out;
}

void CheckMillExport(vorplex::CMillExport& dlg) {
  Settle();
  auto* w = WindowOf(dlg);
  Check(w != nullptr, "the dialog is a toolkit window");
  if (!w) return;
  CheckText(dlg.GetDlgItemText(res::IDC_MILLEXP_FORMAT), "2.3 Trailing Abs Inch", "format summary");
  // The tool line comes from the values RunChecks sets for tool 2: size 930 gives T02C0.0930 and
  // compensation 625 gives CP,2,0.0625.
  CheckText(WithoutCr(dlg.GetDlgItemText(res::IDC_MILLEXP_HEADER)),
            "G92\nM48\nINCH,LZ\nFMAT,2\nCP,2,0.0625\nT02C0.0930\nDETECT,ON\n%\n", "rout header");
  CheckText(dlg.GetDlgItemText(res::IDC_MILLEXP_LAYER), "All Layer(s)", "all layers chosen first");
  auto* combo = dynamic_cast<wxComboBox*>(w->Control(res::IDC_MILLEXP_LAYER));
  // RunChecks names a single layer, so the list holds "All Layer(s)" and that one.
  Check(combo && combo->GetCount() == 2, "the layer list: all layers and one layer");
  if (combo) {
    combo->SetSelection(1);
    // Setting the selection from code raises no event in wxWidgets, so the event a user's choice
    // would raise is made here and handed to the control. Without it the dialog would not be told
    // of the choice.
    wxCommandEvent e(wxEVT_COMBOBOX, combo->GetId());
    e.SetInt(1);
    combo->GetEventHandler()->ProcessEvent(e);
    Settle(5);
    // The layer's name is "/boards/edge.rte"; the list shows it without its folder.
    CheckText(dlg.GetDlgItemText(res::IDC_MILLEXP_LAYER), "L1: edge.rte", "the layer chosen");
  }
  ShotOf(dlg, "millexport.png");
  dlg.HandleCommand(ui::IDOK);
}

void CheckAnimate(vorplex::CAnimate& dlg) {
  Settle();
  auto* w = WindowOf(dlg);
  Check(w != nullptr, "the speed dialog is a toolkit window");
  if (!w) return;
  CheckText(dlg.GetDlgItemText(res::IDC_ANIMATE_SPEED), "500", "the stored speed");
  auto* combo = dynamic_cast<wxComboBox*>(w->Control(res::IDC_ANIMATE_SPEED));
  Check(combo && combo->GetCount() == 15, "the fifteen speeds");
  // The speed is set as text rather than picked from the list, and RunChecks expects it both in
  // the dialog and in the profile.
  if (combo) combo->SetValue("750");
  ShotOf(dlg, "animate.png");
  dlg.HandleCommand(ui::IDOK);
}

void RunChecks() {
  ncsmoke::UseShotFolderProfile();
  vorplex::COrvaneDoc doc;
  doc.OnNewDocument();
  // Slot 490 is D500, the D-code that tool 2 is given on the next line.
  doc.SetAperture(490, "Round", 930, 930, "");
  doc.m_pDrillTools[2].m_nDcode = 500;
  doc.m_pDrillTools[2].m_dSize = 930;
  doc.m_pDrillTools[2].m_dComp = 625;
  doc.m_astrLayerName[1] = "/boards/edge.rte";
  // Set once the document is filled and before the dialogs are made, as they get no document of
  // their own passed in.
  vorplex::SetActiveOrvaneDoc(&doc);
  {
    vorplex::CMillExport dlg;
    wxTheApp->CallAfter([&dlg] { CheckMillExport(dlg); });
    Check(dlg.DoModal() == ui::IDOK, "the rout dialog ends with Save...");
    Check(dlg.m_nLayer == 1, "the rout dialog's layer");
  }
  {
    vorplex::CAnimate dlg;
    wxTheApp->CallAfter([&dlg] { CheckAnimate(dlg); });
    Check(dlg.DoModal() == ui::IDOK, "the speed dialog ends with OK");
    CheckText(dlg.m_strSpeed, "750", "the speed typed");
  }
  Check(vorplex::GetProfileString("Animate", "Speed", "") == "750", "the speed stored on OK");
  // The defaults here and above, -1 and an empty text, differ from the expected values, so an
  // entry that OK did not write fails.
  Check(vorplex::GetProfileInt("MillExport", "Lead", -1) == 2, "the rout settings written on OK");
  vorplex::SetActiveOrvaneDoc(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  return wxsmoke::RunSmokeProgram(argc, argv, [](const std::vector<std::string>& args) {
    if (!args.empty()) g_shots = args[0];
    RunChecks();
  });
}

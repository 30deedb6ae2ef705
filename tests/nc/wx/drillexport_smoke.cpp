// Opens Export Drill Data and Export Drill Data - Basic through the wx host
// over a document with a drill layer and a tool: the layer list, the
// format summary and the header preview read back from the controls, the
// Header File menu button above the controls, a layer chosen in the list,
// a screenshot of each dialog, then Save... / OK.
#include <wx/wx.h>

#include <cstdio>
#include <string>
#include <vector>

#include "document/orvanedoc.h"
#include "nc/drillexport.h"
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

vorplex::wx::WxDialogWindow* WindowOf(ui::CDialog& dlg) {
  return dynamic_cast<vorplex::wx::WxDialogWindow*>(dlg.Window());
}

// A screenshot once the dialog is on the screen.
void ShotOf(ui::CDialog& dlg, const std::string& name) {
  auto* w = WindowOf(dlg);
  for (int i = 0; i < 100 && w && !w->Native()->IsShownOnScreen(); ++i) Settle(2);
  // The first dialog of the program can open under the main window, which
  // the window manager shows last; it is brought up as a click on it would.
  if (w) w->Native()->Raise();
  Settle(50);
  Check(w && w->Native()->IsShownOnScreen(), name + ": the dialog is on the screen");
  if (w) {
    const wxRect r = w->Native()->GetScreenRect();
    std::printf("%s: dialog at %d,%d size %dx%d\n", name.c_str(), r.x, r.y, r.width, r.height);
  }
  Shot(name);
}

std::string WithoutCr(std::string s) {
  std::string out;
  for (char c : s)
    if (c != '\r') out += c;
  return out;
}

// Picks entry `index` of a drop-down list as a choice in its list does.
void ChooseLayer(ui::CDialog& dlg, int id, int index) {
  auto* w = WindowOf(dlg);
  auto* combo = w ? dynamic_cast<wxComboBox*>(w->Control(id)) : nullptr;
  Check(combo != nullptr, "the layer list is a drop-down list");
  if (!combo) return;
  Check(static_cast<int>(combo->GetCount()) == 2, "the layer list: the empty entry and one layer");
  combo->SetSelection(index);
  wxCommandEvent e(wxEVT_COMBOBOX, combo->GetId());
  e.SetInt(index);
  combo->GetEventHandler()->ProcessEvent(e);
  Settle(5);
  CheckText(dlg.GetDlgItemText(id), "L1: top.drl", "the layer chosen");
}

void CheckAdvanced(vorplex::CDrillExport& dlg) {
  Settle();
  auto* w = WindowOf(dlg);
  Check(w != nullptr, "the dialog is a toolkit window");
  if (!w) return;
  CheckText(dlg.GetDlgItemText(res::IDC_DRILLEXP_FORMAT), "2.3 Trailing Abs Inch", "format summary");
  CheckText(WithoutCr(dlg.GetDlgItemText(res::IDC_DRILLEXP_HEADER)),
            "G92\nM48\nINCH,LZ\nFMAT,2\nT01C0.0350\nDETECT,ON\n%\n", "header preview");
  bool menuButton = false;
  for (wxWindow* child : w->Native()->GetChildren()) {
    auto* b = dynamic_cast<wxButton*>(child);
    if (b && b->GetLabel() == "&Header File") menuButton = b->GetPosition().y < 8;
  }
  Check(menuButton, "the Header File menu button stands above the controls");
  ChooseLayer(dlg, res::IDC_DRILLEXP_LAYER, 1);
  ShotOf(dlg, "drillexport.png");
  dlg.HandleCommand(ui::IDOK);
}

void CheckBasic(vorplex::CDrillEasy& dlg) {
  Settle();
  CheckText(dlg.GetDlgItemText(res::IDC_DRILLEASY_FORMAT), "2.3 Trailing Abs Inch", "basic format summary");
  ChooseLayer(dlg, res::IDC_DRILLEASY_LAYER, 1);
  ShotOf(dlg, "drilleasy.png");
  dlg.HandleCommand(ui::IDOK);
}

void RunChecks() {
  ncsmoke::UseShotFolderProfile();
  vorplex::COrvaneDoc doc;
  doc.OnNewDocument();
  doc.SetAperture(490, "Round", 350, 350, "");
  doc.m_pDrillTools[1].m_nDcode = 500;
  doc.m_pDrillTools[1].m_dSize = 350;
  doc.m_astrLayerName[1] = "/boards/top.drl";
  vorplex::SetActiveOrvaneDoc(&doc);
  {
    vorplex::CDrillExport dlg;
    wxTheApp->CallAfter([&dlg] { CheckAdvanced(dlg); });
    Check(dlg.DoModal() == ui::IDOK, "the advanced dialog ends with Save...");
    Check(dlg.m_nLayer == 1, "the advanced dialog's layer");
  }
  {
    vorplex::CDrillEasy dlg;
    wxTheApp->CallAfter([&dlg] { CheckBasic(dlg); });
    Check(dlg.DoModal() == ui::IDOK, "the basic dialog ends with OK");
    Check(dlg.m_nLayer == 1, "the basic dialog's layer");
  }
  Check(vorplex::GetProfileInt("DrillExport", "Report", -1) == 1, "the settings written on OK");
  vorplex::SetActiveOrvaneDoc(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  return wxsmoke::RunSmokeProgram(argc, argv, [](const std::vector<std::string>& args) {
    if (!args.empty()) g_shots = args[0];
    RunChecks();
  });
}

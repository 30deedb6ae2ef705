// Opens Import Drill Data and Import Mill/Route Data through the wx host:
// types a size into the drill dialog with simulated key presses, leaves the
// field with Tab and reads the tidied size back, takes a screenshot of each
// dialog and presses OK.
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <cstdio>
#include <string>
#include <vector>

#include "document/orvanedoc.h"
#include "nc/ncimport.h"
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

// Finds a control of the dialog by its resource id and narrows it to a text field. A dialog with
// no toolkit window, or an id that names another kind of control, gives null, so a caller has to
// test the result.
wxTextCtrl* Edit(ui::CDialog& dlg, int id) {
  auto* w = dynamic_cast<vorplex::wx::WxDialogWindow*>(dlg.Window());
  return w ? dynamic_cast<wxTextCtrl*>(w->Control(id)) : nullptr;
}

// Runs inside the modal loop of DoModal, so both ways out send the dialog a command that ends that
// loop.
void CheckDrill(vorplex::CDrill& dlg) {
  Settle();
  wxTextCtrl* size = Edit(dlg, res::IDC_DRILL_SIZE);
  Check(size != nullptr, "the size field is a text control");
  if (!size) {
    dlg.HandleCommand(ui::IDCANCEL);
    return;
  }
  CheckText(vorplex::wx::FromWx(size->GetValue()), "0.0320:0.0320", "initial size");
  CheckText(dlg.GetDlgItemText(res::IDC_DRILL_FORMAT), "2.3 Trailing Abs Inch", "format summary");
  wxUIActionSimulator sim;
  size->SetFocus();
  // With the whole text selected, the typed characters replace "0.0320:0.0320" instead of being
  // inserted into it.
  size->SelectAll();
  Settle(10);
  sim.Text("0.5:0.25");
  Settle(10);
  // Tab moves the focus on, and leaving the field is what tidies it: "0.5:0.25" is read back as
  // "0.5000:0.2500".
  sim.Char(WXK_TAB);
  Settle();
  CheckText(vorplex::wx::FromWx(size->GetValue()), "0.5000:0.2500", "size tidied when the field is left");
  Shot("drill.png");
  dlg.HandleCommand(ui::IDOK);
}

void CheckMill(vorplex::CMillImport& dlg) {
  Settle();
  wxTextCtrl* size = Edit(dlg, res::IDC_MILL_SIZE);
  Check(size != nullptr, "the tool size field is a text control");
  if (size) CheckText(vorplex::wx::FromWx(size->GetValue()), "0.093", "default tool size");
  Shot("mill.png");
  dlg.HandleCommand(ui::IDOK);
}

void RunChecks() {
  ncsmoke::UseShotFolderProfile();
  vorplex::COrvaneDoc doc;
  doc.OnNewDocument();
  vorplex::SetActiveOrvaneDoc(&doc);
  {
    vorplex::CDrill dlg;
    // Queued before DoModal, which returns only when the dialog ends. The reference to dlg stays
    // good because the queued call runs within DoModal.
    wxTheApp->CallAfter([&dlg] { CheckDrill(dlg); });
    Check(dlg.DoModal() == ui::IDOK, "the drill dialog ends with OK");
    // Of the typed "0.5:0.25" the number before the colon counts.
    Check(dlg.m_dDefaultSize == 0.5, "the default hole size is the first number");
  }
  {
    vorplex::CMillImport dlg;
    wxTheApp->CallAfter([&dlg] { CheckMill(dlg); });
    Check(dlg.DoModal() == ui::IDOK, "the rout dialog ends with OK");
    Check(dlg.m_dDefaultSize == 0.093, "the default tool size");
  }
  // The active document is a pointer to the local doc, so it is cleared before doc goes away.
  vorplex::SetActiveOrvaneDoc(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  return wxsmoke::RunSmokeProgram(argc, argv, [](const std::vector<std::string>& args) {
    if (!args.empty()) g_shots = args[0];
    RunChecks();
  });
}

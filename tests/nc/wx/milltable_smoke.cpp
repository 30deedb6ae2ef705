// Opens the Tool Table through the wx host, types tool values into row 1
// with simulated key presses, opens the D-code list, leaves a refused
// D-code, rests the pointer on cells and headers to read the tooltips back
// from the grid, takes screenshots and presses OK.
#include <wx/combo.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <cstdio>
#include <string>
#include <vector>

#include "document/orvanedoc.h"
#include "nc/milltabledlg.h"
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

// The screen point at the middle of a cell, or of a column's header.
wxPoint CellCentre(wxGrid* grid, int row, int col) {
  wxRect r = grid->CellToRect(row, col);
  wxPoint p = grid->CalcScrolledPosition(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
  return grid->GetGridWindow()->ClientToScreen(p);
}

wxPoint HeaderCentre(wxGrid* grid, int col) {
  wxRect r = grid->CellToRect(0, col);
  wxPoint p = grid->CalcScrolledPosition(wxPoint(r.x + r.width / 2, 0));
  return grid->GetGridColLabelWindow()->ClientToScreen(wxPoint(p.x, grid->GetColLabelSize() / 2));
}

// Moves the pointer there in two steps (the window sees it arrive).
void PointAt(wxUIActionSimulator& sim, const wxPoint& p) {
  sim.MouseMove(p + wxPoint(3, 2));
  Settle(5);
  sim.MouseMove(p);
  Settle(10);
}

// The checks, run inside the dialog's modal loop; they end it with OK.
void CheckOpenTable(vorplex::CMillTable& dlg, vorplex::COrvaneDoc& doc) {
  auto* w = dynamic_cast<vorplex::wx::WxDialogWindow*>(dlg.Window());
  wxGrid* grid = w ? dynamic_cast<wxGrid*>(w->Control(res::IDC_MILLTABLE_GRID)) : nullptr;
  Check(grid != nullptr, "the grid is a wxGrid");
  if (!grid) {
    dlg.HandleCommand(ui::IDCANCEL);
    return;
  }
  Settle();
  Check(w->Native()->IsShown(), "the dialog is shown");
  Check(grid->GetNumberRows() == 99 && grid->GetNumberCols() == 9, "99 rows of 9 columns");
  CheckText(vorplex::wx::FromWx(grid->GetColLabelValue(0)), "#", "number header");
  CheckText(vorplex::wx::FromWx(grid->GetCellValue(0, 0)), "1", "row number");
  CheckText(vorplex::wx::FromWx(grid->GetCellValue(98, 0)), "99", "last row number");
  wxUIActionSimulator sim;
  PointAt(sim, CellCentre(grid, 0, 1));
  sim.MouseClick();
  Settle(10);
  sim.Text("0.0625");
  Settle(10);
  sim.Char(WXK_RETURN);
  Settle();
  CheckText(vorplex::wx::FromWx(grid->GetCellValue(0, 1)), "0.0625", "typed size");
  CheckText(vorplex::wx::FromWx(grid->GetCellValue(0, 2)), "0.0625", "compensation from the size");
  CheckText(vorplex::wx::FromWx(grid->GetCellValue(0, 7)), "500", "new D-code");
  Check(w->Native()->IsShown(), "Enter in the cell left the dialog open");
  Check(doc.m_astrApertureShape[490] == "Round", "aperture D500 made");
  // A value the dialog rewrites: feed with one decimal.
  PointAt(sim, CellCentre(grid, 0, 3));
  sim.MouseClick();
  Settle(10);
  sim.Text("200");
  Settle(10);
  sim.Char(WXK_RETURN);
  Settle();
  CheckText(vorplex::wx::FromWx(grid->GetCellValue(0, 3)), "200.0", "feed rewritten");
  // The D-code list of row 2: its entries' columns under the title line.
  grid->SetGridCursor(1, 7);
  grid->EnableCellEditControl();
  Settle(10);
  wxGridCellEditor* editor = grid->GetCellEditor(1, 7);
  auto* combo = editor ? dynamic_cast<wxComboCtrl*>(editor->GetControl()) : nullptr;
  Check(combo != nullptr, "the D-code cell edits with a dropped list");
  if (combo) {
    combo->Popup();
    Settle();
    auto* list = combo->GetPopupControl() ? dynamic_cast<wxListView*>(combo->GetPopupControl()->GetControl()) : nullptr;
    Check(list != nullptr && list->GetItemCount() == 1, "one aperture from D500 up in the list");
    if (list && list->GetItemCount() == 1 && list->GetColumnCount() == 2) {
      wxListItem title;
      title.SetMask(wxLIST_MASK_TEXT);
      list->GetColumn(1, title);
      CheckText(vorplex::wx::FromWx(title.GetText()), "Shape Description  ", "title of the list's second column");
      CheckText(vorplex::wx::FromWx(list->GetItemText(0, 0)), "500", "key column");
      CheckText(vorplex::wx::FromWx(list->GetItemText(0, 1)), "Round  0.0625 : 0.0625", "description column");
    } else {
      Check(false, "the list has two columns");
    }
    Shot("choices.png");
    combo->Dismiss();
    Settle(10);
  }
  if (editor) editor->DecRef();
  grid->DisableCellEditControl();
  CheckText(vorplex::wx::FromWx(grid->GetCellValue(1, 7)), "", "closing the list unchosen leaves the cell");
  // Row 1's D-code left in row 2: the warning (answered with Enter, as a
  // person would), the old value kept and the cell back in edit.
  grid->SetGridCursor(1, 7);
  grid->EnableCellEditControl();
  Settle(10);
  editor = grid->GetCellEditor(1, 7);
  combo = editor ? dynamic_cast<wxComboCtrl*>(editor->GetControl()) : nullptr;
  if (combo) {
    combo->SetValue("500");
    const char* answer[] = {"sh", "-c", "sleep 1.5; xdotool key Return", nullptr};
    wxExecute(const_cast<char**>(answer), wxEXEC_ASYNC);
    grid->DisableCellEditControl();
    Settle(25);
    CheckText(vorplex::wx::FromWx(grid->GetCellValue(1, 7)), "", "refused D-code not stored");
    Check(grid->IsCellEditControlEnabled() && grid->GetGridCursorRow() == 1 && grid->GetGridCursorCol() == 7,
          "the refused cell is in edit again");
    CheckText(vorplex::wx::FromWx(combo->GetValue()), "500", "the refused value stays in the editor");
    combo->SetValue("");
    grid->DisableCellEditControl();
  }
  if (editor) editor->DecRef();
  PointAt(sim, CellCentre(grid, 3, 2));
  CheckText(vorplex::wx::FromWx(grid->GetGridWindow()->GetToolTipText()),
            "Tool/Cutter Compensation (Leave Blank if Not required)", "cell tooltip");
  PointAt(sim, HeaderCentre(grid, 2));
  CheckText(vorplex::wx::FromWx(grid->GetGridColLabelWindow()->GetToolTipText()), "Tool/Cutter Compensation",
            "header tooltip");
  PointAt(sim, HeaderCentre(grid, 7));
  CheckText(vorplex::wx::FromWx(grid->GetGridColLabelWindow()->GetToolTipText()), "Aperture/Dcode Reference",
            "D-code header tooltip");
  PointAt(sim, CellCentre(grid, 1, 6));
  CheckText(vorplex::wx::FromWx(grid->GetGridWindow()->GetToolTipText()), "Plated Thru Hole", "check tooltip");
  Settle();
  Shot("milltable.png");
  // The dialog's own OK stores the typed tool.
  dlg.HandleCommand(ui::IDOK);
}

void RunChecks() {
  ncsmoke::UseShotFolderProfile();
  vorplex::COrvaneDoc doc;
  doc.OnNewDocument();
  vorplex::SetActiveOrvaneDoc(&doc);
  {
    // A person opens the table from the program's window: the click there
    // lets the window manager give the new dialog the focus.
    wxUIActionSimulator sim;
    wxWindow* top = wxTheApp->GetTopWindow();
    PointAt(sim, top->ClientToScreen(wxPoint(top->GetClientSize().x / 2, top->GetClientSize().y / 2)));
    sim.MouseClick();
    Settle(10);
    vorplex::CMillTable dlg;
    wxTheApp->CallAfter([&dlg, &doc] { CheckOpenTable(dlg, doc); });
    Check(dlg.DoModal() == ui::IDOK, "the dialog ends with OK");
    Check(doc.m_pDrillTools[1].m_nDcode == 500, "OK stored tool 1's D-code");
    Check(doc.m_pDrillTools[1].m_dSize == 625, "OK stored tool 1's size");
    Check(doc.m_pDrillTools[1].m_dComp == 625, "OK stored tool 1's compensation");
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

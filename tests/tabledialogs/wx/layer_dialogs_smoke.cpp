// Opens the layer table, the layer order and the aperture table through
// the wx host (as modeless windows, so that nothing waits for a user),
// checks what their grids and rows show, edits cells the way the dialogs'
// own code does and applies them.  Prints one line per failed check and
// exits non-zero when any failed.
#include <cstdio>
#include <string>
#include <vector>

#include "tabledialogs/apertures.h"
#include "tabledialogs/layercontrol.h"
#include "tabledialogs/layersort.h"
#include "document/orvanedoc.h"
#include "platform/profile.h"
#include "app/wx/wxhost.h"
#include "resources/resource.h"
#include "tests/app/wxsmoke/smoke_app.h"

namespace {

namespace ui = vorplex::ui;
namespace res = vorplex::res;
using vorplex::CLayerControl;
using wxsmoke::Check;
using wxsmoke::CheckText;

// Runs three dialogs in turn against one document, with settings in a scratch profile. The
// document is made active before the first dialog opens and is detached at the end, before it goes
// out of scope. The blocks build on each other: the layer order expects the name "Top Copper" that
// the layer control block applied.
void RunChecks() {
  // Settings left by an earlier run would change what the dialogs show. The result is ignored
  // because the file may not exist yet.
  std::remove((std::string(VORPLEX_TEST_TMP) + "/smoke.ini").c_str());
  vorplex::SetAppProfilePath(std::string(VORPLEX_TEST_TMP) + "/smoke.ini");
  vorplex::WriteProfileString("PrefGeneral", "Path", std::string(VORPLEX_TEST_TMP) + "/");
  vorplex::COrvaneDoc doc;
  doc.OnNewDocument();
  vorplex::SetActiveOrvaneDoc(&doc);
  // The arrays are indexed by layer number. With layers 2 and 4 filled, the grid gets two rows:
  // row 0 is layer 2 and row 1 is layer 4.
  doc.m_astrLayerName[2] = doc.m_astrLayerFile[2] = "top.gbr";
  doc.m_astrLayerType[2] = "Top";
  doc.m_astrLayerName[4] = doc.m_astrLayerFile[4] = "drill.drl";
  doc.m_anLayerHidden[4] = 1;

  {
    CLayerControl dlg;
    Check(dlg.CreateModeless(nullptr), "layer control opens");
    ui::DialogWindow* w = dlg.Window();
    const int grid = res::IDC_LAYERCTRL_GRID;
    if (w) {
      Check(w->GetGridRowCount(grid) == 2, "two layer rows");
      CheckText(w->GetCellText(grid, 0, CLayerControl::kNumber), "2", "first row's layer");
      CheckText(w->GetCellText(grid, 0, CLayerControl::kType), "Top", "first row's type");
      // The On cell is the inverse of the hidden flag: hidden 1 reads "0", and the "1" written
      // below has to come back as hidden 0.
      CheckText(w->GetCellText(grid, 1, CLayerControl::kOn), "0", "hidden layer's On cell");
      CheckText(w->GetCellText(grid, 1, CLayerControl::kLock), "0", "Lock cell");
      w->SetCellText(grid, 0, CLayerControl::kName, "Top Copper");
      w->SetCellText(grid, 1, CLayerControl::kOn, "1");
      w->SetCellText(grid, 1, CLayerControl::kType, "Clear Image");
      w->SetCellText(grid, 9, 9, "nowhere");  // outside the grid: ignored
      CheckText(w->GetCellText(grid, 9, 9), "", "cell outside the grid");
      dlg.ApplyLayerControl();
    }
    dlg.DestroyWindow();
    // Read after the window is gone, so the edits must have reached the document itself.
    CheckText(doc.m_astrLayerName[2], "Top Copper", "renamed layer");
    Check(doc.m_anLayerHidden[4] == 0, "layer switched on");
    Check(doc.m_anLayerClear[4] == 1, "clear image flag");
  }
  {
    vorplex::WriteProfileInt("PrefGeneral", "Current", 0);
    vorplex::CLayerSort dlg;
    Check(dlg.CreateModeless(nullptr), "layer order opens");
    if (ui::DialogWindow* w = dlg.Window()) {
      const int list = res::IDC_LAYERSORT_LIST;
      Check(w->GetGridRowCount(list) == 2, "two order rows");
      CheckText(w->GetCellText(list, 0, 0), "L2: Top Copper", "first order row");
      // A target of -1 means the end: row 0 (layer 2) becomes row 1, layer 4 moves up to row 0,
      // and the selection follows the moved row.
      dlg.DropOrderRow(0, -1);
      CheckText(w->GetCellText(list, 0, 0), "L4: drill.drl", "row moved to the end");
      Check(w->GetGridSelection(list) == 1, "moved row selected");
    }
    dlg.DestroyWindow();
  }
  {
    doc.SetAperture(0, "Round", 500, 500, "");
    vorplex::CApertures dlg;
    dlg.m_bMils = 1;
    dlg.SetApertureRow(vorplex::ApertureRow{"Round", "", 500, 500, 0});
    Check(dlg.CreateModeless(nullptr), "apertures open");
    if (ui::DialogWindow* w = dlg.Window()) {
      CheckText(w->GetText(res::IDC_APT_DCODE[0]), "10", "first D-code");
      // Sizes are held in ten-thousandths of an inch, so 500 is 0.0500 inch, shown in mils as
      // 50.0.
      CheckText(w->GetText(res::IDC_APT_SIZE[0]), "50.0:50.0", "first size");
      CheckText(w->GetText(res::IDC_APT_SHAPE[0]), "Round", "first shape");
      Check(w->GetCount(res::IDC_APT_SHAPE[9]) == 14, "fourteen shapes");
      Check(w->GetPos(res::IDC_APT_SCROLL) == 0, "scroll box at the top");
    }
    dlg.DestroyWindow();
  }
  vorplex::SetActiveOrvaneDoc(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  return wxsmoke::RunSmokeProgram(argc, argv, [](const std::vector<std::string>&) { RunChecks(); });
}

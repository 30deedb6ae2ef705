// Opens Status, the settings dialogs of the fill, outline, spread and epoxy
// tools and the Join & Fix options through the wx host under a window
// manager: every control of its resource description is there, shown,
// with its text (or the text the dialog gives it when it opens); the
// dialog is photographed and closed.
// Prints one line per failed check and exits non-zero when any failed.
//   measure_dialog_smoke SHOT-FOLDER
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "document/orvanedoc.h"
#include "fab/fabdialogs.h"
#include "tests/app/wxsmoke/shots.h"
#include "view/statusdlg.h"
#include "resources/treskres.h"
#include "view/treskdlg.h"

namespace {

namespace ui = vorplex::ui;
namespace r = vorplex::res;
using vorplex::wx::WxDialogWindow;
using wxsmoke::Check;

class InspectSmoke : public wxsmoke::App {
 protected:
  void Run() override {
    vorplex::COrvaneDoc doc;
    doc.OnNewDocument();
    doc.m_astrLayerName[1] = "TOP.GBR";
    vorplex::SetActiveOrvaneDoc(&doc);
    {
      vorplex::CStatus dlg;
      vorplex::SystemFigures f;
      f.nDiskFree = 1234;
      f.nTotalMemory = 16000;
      f.nMemoryFree = 40;
      f.nVirtualFree = 70;
      f.strCurrentPath = "/work";
      dlg.Fill(f, doc);
      Open(dlg, "status", ui::IDOK,
           {{r::IDC_STATUS_DISK, "1234\tMegabyte(s) free"},
            {r::IDC_STATUS_TOTALMEMORY, "16000mb\t(32mb Min. Reccommended)"},
            {r::IDC_STATUS_MEMORYFREE, "40%"},
            {r::IDC_STATUS_VIRTUALFREE, "70%"},
            {r::IDC_STATUS_SIZEX, "0.000"},
            {r::IDC_STATUS_SIZEY, "0.000"},
            {r::IDC_STATUS_EXTMIN, "0.000,0.000"},
            {r::IDC_STATUS_EXTMAX, "0.000,0.000"},
            {r::IDC_STATUS_PATH, "/work"}},
           [](WxDialogWindow& w) {
             Check(w.GetPos(r::IDC_STATUS_MEMORYBAR) == 40 && w.GetPos(r::IDC_STATUS_VIRTUALBAR) == 70,
                   "status bars show their percentages");
           });
    }
    {
      vorplex::CVectorFill dlg;
      Open(dlg, "vectorfill", ui::IDCANCEL, {{r::IDC_VFILL_LAYER, "Same Layer"}, {r::IDC_VFILL_TOOLSIZE, "0.005"}},
           [](WxDialogWindow& w) {
             Check(w.GetCount(r::IDC_VFILL_LAYER) == 3 && w.GetItemText(r::IDC_VFILL_LAYER, 2) == "L1: TOP.GBR",
                   "fill layer list");
             Check(w.GetCheck(r::IDC_VFILL_DELETE) == 1 && w.GetCheck(r::IDC_VFILL_SNAKE) == 0, "fill defaults");
           });
    }
    {
      vorplex::CVect2Out dlg;
      Open(dlg, "vect2out", ui::IDCANCEL,
           {{r::IDC_V2OUT_LAYER, "Same Layer"}, {r::IDC_V2OUT_DCODE, "0.005in (0.127mm) Default"}},
           [](WxDialogWindow& w) { Check(w.GetCheck(r::IDC_V2OUT_MODE3) == 1, "outline mode 3 by default"); });
    }
    {
      vorplex::CSpread dlg;
      Open(dlg, "spread", ui::IDCANCEL,
           {{r::IDC_SPREAD_LAYER, "Same Layer"},
            {r::IDC_SPREAD_SIZE, "0.000"},
            {r::IDC_SPREAD_SIZELABEL, "Size(in.): (per side)\n (Use (-) value for Reduction)"}});
    }
    {
      vorplex::CEpoxy dlg;
      Open(dlg, "epoxy", ui::IDCANCEL,
           {{r::IDC_EPOXY_LAYER, "Same Layer"},
            {r::IDC_EPOXY_LENGTH, "100"},
            {r::IDC_EPOXY_WIDTH, "50"},
            {r::IDC_EPOXY_TOLERANCE, "0.002"}},
           [](WxDialogWindow& w) { Check(w.GetCount(r::IDC_EPOXY_WIDTH) == 5, "epoxy offers five factors"); });
    }
    {
      // Group: Join & Fix: the tolerance list and the profile's defaults;
      // a real click on "Fill Closed Boundary(s)" ticks it, and OK reads
      // the tolerance.
      vorplex::CTresk dlg(&doc);
      Open(dlg, "tresk", ui::IDOK, {{r::IDC_TRESK_TOLERANCE, "0.002"}}, [](WxDialogWindow& w) {
        Check(w.GetCount(r::IDC_TRESK_TOLERANCE) == 5, "tresk offers five tolerances");
        Check(w.GetCheck(r::IDC_TRESK_INTERSECTION) == 1 && w.GetCheck(r::IDC_TRESK_MARKERS) == 1 &&
                  w.GetCheck(r::IDC_TRESK_FILL) == 0,
              "tresk starts from the profile's defaults");
        wxWindow* fill = w.Control(r::IDC_TRESK_FILL);
        if (!fill) return Check(false, "tresk fill box");
        wxsmoke::Settle();
        const wxPoint at = fill->GetScreenPosition() + wxPoint(8, fill->GetSize().y / 2);
        const std::string cmd = "xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1";
        Check(std::system(cmd.c_str()) == 0, "xdotool: " + cmd);
        for (int i = 0; i < 50 && w.GetCheck(r::IDC_TRESK_FILL) != 1; ++i) {
          wxTheApp->Yield(true);
          wxMilliSleep(30);
        }
        Check(w.GetCheck(r::IDC_TRESK_FILL) == 1, "a click ticks Fill Closed Boundary(s)");
      });
      Check(dlg.m_bFillClosed == 1 && dlg.m_dTolerance == 2000.0 && dlg.m_nTolerance == 2 && dlg.m_nMarkerLayer == 2,
            "tresk OK keeps the fill and reads 0.002 inch");
    }
    vorplex::SetActiveOrvaneDoc(nullptr);
  }

 private:
  // Runs `dlg` modally; once it shows, checks its controls against its
  // template (`texts` for the ones the dialog fills), runs `more`,
  // photographs it as NAME.png and presses `button`.
  void Open(ui::CDialog& dlg, const std::string& name, int button, const std::map<int, std::string>& texts,
            std::function<void(WxDialogWindow&)> more = nullptr) {
    CallAfter([&, name, texts, more, button] {
      auto* w = dynamic_cast<WxDialogWindow*>(dlg.Window());
      if (!w) {
        Check(false, name + ": window");
        return;
      }
      wxsmoke::CheckTemplateControls(*w, name, texts);
      if (more) more(*w);
      Shot(name + ".png", w->Native());
      wxsmoke::Click(*w, button);
    });
    Check(dlg.DoModal() == button, name + " closed");
  }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(InspectSmoke);

int main(int argc, char** argv) { return wxEntry(argc, argv); }

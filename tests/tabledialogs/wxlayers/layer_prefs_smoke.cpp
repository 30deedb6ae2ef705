// Opens each layer and preference dialog through the wx host, modally as
// the program does: every control of its template is there and shown, the
// window is photographed over the frame, and Cancel closes it.  The colour
// preferences' photograph shows the default colours at the swatch places,
// and a click on a swatch opens the colour dialog.  Prints one line per
// failed check and exits non-zero when any failed.
//   layer_prefs_smoke SHOT-FOLDER
#include <wx/wx.h>

#include <wx/colordlg.h>
#include <wx/scrolbar.h>

#include <functional>
#include <string>

#include "tabledialogs/layercompos.h"
#include "tabledialogs/layerselect.h"
#include "tabledialogs/prefcolor.h"
#include "tabledialogs/preferences.h"
#include "tabledialogs/selectfilter.h"
#include "document/orvanedoc.h"
#include "platform/profile.h"
#include "app/wx/wxhost.h"
#include "resources/resource.h"
#include "tests/app/wxsmoke/shots.h"

namespace {

namespace ui = vorplex::ui;
namespace res = vorplex::res;
using vorplex::COLORREF;
using vorplex::CRect;
using vorplex::GetBValue;
using vorplex::GetGValue;
using vorplex::GetRValue;
using vorplex::wx::WxDialogWindow;

using wxsmoke::Check;
using wxsmoke::Click;

// Runs the dialogs one after another, each through Open, which queues the checks and then blocks
// in DoModal until those checks press Cancel. The colour preferences nest a second modal loop:
// ClickSwatch starts the timer, its click opens the colour dialog, and OnColourTimer inspects and
// cancels that dialog so that the click can return. The two share attempts_ and colourSeen_, which
// ClickSwatch resets before starting the timer.
class SmokeApp : public wxsmoke::App {
 protected:
  void Prepare() override {
    // The timer sends its events to this object, so the binding must be in place before
    // ClickSwatch starts it.
    timer_.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnColourTimer(); });
  }
  void Run() override { RunDialogs(); }

 private:
  // Runs `dlg` modally; while it is open checks its caption and controls,
  // photographs it, runs `more` and presses Cancel.
  void Open(ui::CDialog& dlg, const std::string& name, const std::string& caption,
            const std::function<void(WxDialogWindow&, const wxImage&)>& more = nullptr) {
    // Queued before DoModal because DoModal blocks; the modal loop then runs it with the window
    // open. The dialog can be captured by reference since Open stays on the stack until DoModal
    // returns.
    CallAfter([&, name, caption, more] {
      auto* w = dynamic_cast<WxDialogWindow*>(dlg.Window());
      if (!w) {
        Check(false, name + " window");
        return;
      }
      Check(w->Native()->IsModal(), name + " is modal");
      Check(w->GetCaption() == caption, name + " caption \"" + w->GetCaption() + "\"");
      for (const ui::DialogItem& item : w->Template().items) {
        // Items with id -1 have no id of their own to be looked up by.
        if (item.id == -1) continue;
        wxWindow* control = w->Control(item.id);
        Check(control && control->IsShown(), name + ": control " + std::to_string(item.id) + " shown");
      }
      wxImage image;
      Shot(name + ".png", w->Native(), image);
      // Without a usable image the extra checks are skipped, but Cancel is still pressed, since
      // DoModal waits for it.
      if (more && image.IsOk()) more(*w, image);
      Click(*w, ui::IDCANCEL);
    });
    Check(dlg.DoModal() == ui::IDCANCEL, name + " cancelled");
  }

  // Compares the pixel at the centre of each swatch with the layer's default colour. The image is
  // indexed with screen coordinates, so client points are converted first.
  void CheckSwatches(vorplex::CPrefColor& dlg, WxDialogWindow& w, const wxImage& image) {
    for (int r = 0; r < vorplex::CPrefColor::kRows; ++r) {
      for (bool flash : {false, true}) {
        const CRect rect = dlg.SwatchRect(r, flash);
        const wxPoint p = w.Native()->ClientToScreen(wxPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
        // The pixel getters need a point inside the image; a swatch beyond its edge counts as a
        // failure and is not read.
        if (p.x < 0 || p.y < 0 || p.x >= image.GetWidth() || p.y >= image.GetHeight()) {
          Check(false, "swatch on the screen");
          continue;
        }
        // Rows count from 0 and layers from 1, so row 0 shows layer 1. Draw and flash swatches
        // share the same default.
        const COLORREF want = vorplex::CPrefColor::DefaultColor(r + 1);
        const bool same = image.GetRed(p.x, p.y) == GetRValue(want) && image.GetGreen(p.x, p.y) == GetGValue(want) &&
                          image.GetBlue(p.x, p.y) == GetBValue(want);
        Check(same, "swatch of layer " + std::to_string(r + 1) + (flash ? " flash" : " draw") + " shows its default colour");
      }
    }
  }

  // Clicks the draw swatch of row 1, which is layer 2, hence m_anDrawColor[2] below. The timer has
  // to be running before the click is sent, as nothing after ProcessEvent runs while the colour
  // dialog is open.
  void ClickSwatch(vorplex::CPrefColor& dlg, WxDialogWindow& w) {
    const CRect rect = dlg.SwatchRect(1, false);
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    down.SetEventObject(w.Native());
    colourSeen_ = false;
    attempts_ = 0;
    timer_.StartOnce(50);
    w.Native()->GetEventHandler()->ProcessEvent(down);  // the colour dialog runs until the timer cancels it
    Check(colourSeen_, "a swatch click opens the colour dialog");
    Check(dlg.m_anDrawColor[2] == static_cast<int>(vorplex::CPrefColor::DefaultColor(2)),
          "a cancelled pick keeps the colour");
  }

  void OnColourTimer() {
    auto* picker = dynamic_cast<wxColourDialog*>(modalHook_.current);
    // The cast is null both when no modal dialog is recorded and when another kind of dialog is.
    // Either way, or if the picker is not shown yet, the timer is started again. The first look
    // comes after 50 ms and up to 149 more follow at 30 ms, about 4.5 seconds in total.
    if (!picker || !picker->IsShown()) {
      if (++attempts_ < 150) timer_.StartOnce(30);
      return;
    }
    colourSeen_ = true;
    Check(picker->GetColourData().GetChooseFull(), "the colour dialog opens fully");
    const wxColour start = picker->GetColourData().GetColour();
    // Yellow is the colour expected for layer 2, the swatch that ClickSwatch hits.
    Check(start == wxColour(0xFF, 0xFF, 0x00), "the colour dialog starts at the swatch's colour");
    wxImage image;
    Shot("colourdialog.png", picker, image);
    // Ends the nested modal loop, which lets ProcessEvent in ClickSwatch return.
    picker->EndModal(wxID_CANCEL);
  }

  // One document stays active for the whole run, while every dialog lives in its own block and is
  // gone before the next is built. The document is detached before it is destroyed.
  void RunDialogs() {
    vorplex::COrvaneDoc doc;
    doc.OnNewDocument();
    vorplex::SetActiveOrvaneDoc(&doc);
    {
      vorplex::CLayerCompos dlg;
      dlg.m_aLayerList[1] = "L1: Top Copper";
      Open(dlg, "layercompos", "Composite Merge...", [&](WxDialogWindow& w, const wxImage&) {
        // A page down from 40 as the scroll bar reports it stops at 42.
        auto* bar = dynamic_cast<wxScrollBar*>(w.Control(res::IDC_COMPOS_SCROLL));
        Check(bar != nullptr, "composite scroll bar");
        if (!bar) return;
        // A synthetic scroll event does not move the native bar, so the thumb is placed by hand
        // first.
        bar->SetThumbPosition(40);
        wxScrollEvent thumb(wxEVT_SCROLL_THUMBRELEASE, bar->GetId(), 40, wxVERTICAL);
        thumb.SetEventObject(bar);
        bar->GetEventHandler()->ProcessEvent(thumb);
        // Row i shows position + i + 1, so position 40 puts 41 in the first row.
        Check(w.GetText(res::IDC_COMPOS_NUMBER[0]) == "41", "thumb moves the rows");
        wxScrollEvent page(wxEVT_SCROLL_PAGEDOWN, bar->GetId(), 41, wxVERTICAL);
        page.SetEventObject(bar);
        bar->GetEventHandler()->ProcessEvent(page);
        // Eight rows are visible, so the last position is 50 - 8 = 42, and the eighth row then
        // shows 42 + 7 + 1 = 50.
        Check(w.GetPos(res::IDC_COMPOS_SCROLL) == 42, "page down stops at 42");
        Check(w.GetText(res::IDC_COMPOS_NUMBER[7]) == "50", "the last row is 50");
      });
    }
    {
      vorplex::CMultiSelect dlg;
      dlg.m_astrLayerNames[1] = "top.gbr";
      dlg.m_astrLayerNames[2] = "bottom.gbr";
      Open(dlg, "multiselect", "Select Layers to Merge...", [&](WxDialogWindow& w, const wxImage&) {
        Click(w, res::IDC_MULTI_ALL);
        // Layer names start at index 1 but list items at 0, so layers 1 and 2 are items 0 and 1.
        Check(w.GetSelItems(res::IDC_MULTI_LIST) == std::vector<int>({0, 1}), "All selects every layer");
      });
    }
    {
      vorplex::CScaleLayer dlg;
      dlg.m_astrLayer[1] = "L1: top.gbr";
      Open(dlg, "scalelayer", "Scale Layer X,Y:", [&](WxDialogWindow& w, const wxImage&) {
        Check(w.GetText(res::IDC_SCALE_X[0]) == "100.0", "scale starts at 100.0");
        Check(w.GetText(res::IDC_SCALE_LABEL[0]) == "L1: top.gbr", "scale row label");
      });
    }
    {
      vorplex::CKillLayers dlg;
      // The flag selects the "ON" wording of the caption checked below.
      dlg.m_bOn = 1;
      Open(dlg, "killlayers", "Set Layers ON...");
    }
    {
      vorplex::CSelectFilter dlg;
      dlg.m_strDcode = "10,20-25";
      dlg.m_astrDcodeHistory = {"!10", "10,20-25"};
      dlg.m_nKind = 2;
      Open(dlg, "selectfilter", "Selection Filter", [&](WxDialogWindow& w, const wxImage&) {
        Check(w.GetText(res::IDC_SELFILTER_DCODE) == "10,20-25", "filter D-code text");
        Check(w.GetCount(res::IDC_SELFILTER_DCODE) == 2, "filter D-code history");
        Check(w.GetCheck(res::IDC_SELFILTER_TRACE) == 1, "filter trace only");
      });
    }
    {
      vorplex::CPrefColor dlg;
      Open(dlg, "prefcolor", "Colors...", [&](WxDialogWindow& w, const wxImage& image) {
        CheckSwatches(dlg, w, image);
        ClickSwatch(dlg, w);
      });
    }
    {
      vorplex::CPrefGeneral dlg;
      dlg.m_strWidth = dlg.m_strHeight = "40.0";
      Open(dlg, "prefgeneral", "General Preferences...", [&](WxDialogWindow& w, const wxImage&) {
        Check(w.GetCount(res::IDC_PREFGEN_ARC) == 11, "eleven arc resolutions");
        Check(!w.IsEnabled(res::IDC_PREFGEN_SUPPRESSUNDO), "Suppress Undo greyed");
      });
    }
    {
      vorplex::CGridSnap dlg;
      dlg.m_dGridX = dlg.m_dGridY = 50.0;
      dlg.m_nSnapMode = 1;
      dlg.m_nUnits = 0;
      Open(dlg, "gridsnap", "Drawing Modes...", [&](WxDialogWindow& w, const wxImage&) {
        Check(w.GetText(res::IDC_GRID_SIZE) == "50.0:50.0", "grid size shown");
        Check(w.GetText(res::IDC_GRID_SNAP) == "Grid", "snap mode shown");
      });
    }
    {
      vorplex::CBrellisPrint dlg;
      Open(dlg, "printsetup", "Print Setup/Preferences...", [&](WxDialogWindow& w, const wxImage&) {
        Check(!w.IsEnabled(res::IDC_PRINT_SINGLE), "layers per page greyed");
        Check(w.GetText(res::IDC_PRINT_SCALEFACTOR) == "1.0", "scale factor shown");
      });
    }
    vorplex::SetActiveOrvaneDoc(nullptr);
  }

  wxTimer timer_;
  // Looks taken by OnColourTimer since the last swatch click.
  int attempts_ = 0;
  // Set by the timer once the colour dialog is up, and read by ClickSwatch after that dialog has
  // closed.
  bool colourSeen_ = false;
};

}  // namespace

// main is defined below, so the macro must not supply one; wxEntry creates the SmokeApp.
wxIMPLEMENT_APP_NO_MAIN(SmokeApp);

int main(int argc, char** argv) { return wxEntry(argc, argv); }

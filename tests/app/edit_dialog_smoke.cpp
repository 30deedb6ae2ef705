// Opens Modify/Change and Array through the wx host under a window
// manager and works them with the mouse and keyboard through xdotool:
// every control of the resource description is there with its text; in
// Modify/Change a click on "Use Dcode" switches the lists and a size typed
// for a Donut is completed when Tab leaves the edit; in Array a click on
// "Gap" switches the spacing edits, and the modify mode shows its caption
// without the step-and-repeat switch.  Each dialog is photographed and
// cancelled.  Prints one line per failed check and exits non-zero when
// any failed.
//   edit_dialog_smoke SHOT-FOLDER
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/core/modifydialog.h"
#include "dialogs/editarray.h"
#include "document/orvanedoc.h"
#include "tests/app/wxsmoke/shots.h"

namespace {

namespace ui = vorplex::ui;
namespace r = vorplex::res;
using vorplex::wx::WxDialogWindow;
using wxsmoke::Check;

// Pumps events until `done` holds, for a few seconds at most.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 100; ++i) {
    if (done()) return true;
    wxTheApp->Yield(true);
    wxMilliSleep(30);
  }
  return done();
}

// A left click in the middle of the control, then the keys (xdotool names).
void ClickAndType(WxDialogWindow& w, int id, const std::string& text = "", const std::string& keys = "") {
  wxWindow* c = w.Control(id);
  if (!c) {
    Check(false, "no control " + std::to_string(id));
    return;
  }
  wxsmoke::Settle();
  const wxPoint at = c->GetScreenPosition() + wxPoint(c->GetSize().x / 2, c->GetSize().y / 2);
  std::string cmd = "xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1";
  if (!text.empty()) cmd += " && sleep 0.2 && xdotool key --clearmodifiers ctrl+a && xdotool type --delay 30 '" + text + "'";
  if (!keys.empty()) cmd += " && sleep 0.2 && xdotool key --clearmodifiers " + keys;
  Check(std::system(cmd.c_str()) == 0, "xdotool: " + cmd);
}

class EditDialogSmoke : public wxsmoke::App {
 protected:
  void Run() override {
    vorplex::COrvaneDoc doc;
    doc.OnNewDocument();
    doc.SetAperture(0, "Round", 100, 100, "");
    doc.SetAperture(1, "Rect", 200, 500, "");
    {
      vorplex::CModify dlg(doc);
      Open(dlg, "modify", {}, {}, [&](WxDialogWindow& w) {
        Check(w.GetCaption() == "Modify/Change...", "modify caption");
        Check(w.GetCount(r::IDC_MODIFY_APERTURE) == 3 &&
                  w.GetItemText(r::IDC_MODIFY_APERTURE, 2) == "D11    Rect    0.0200 : 0.0500",
              "modify aperture list");
        Check(w.GetCount(r::IDC_MODIFY_SHAPE) == 12, "modify shape list");
        Check(w.GetCount(r::IDC_MODIFY_LAYER) >= 2 && w.GetItemText(r::IDC_MODIFY_LAYER, 1) == "New Layer",
              "modify layer list");
        Check(w.IsEnabled(r::IDC_MODIFY_APERTURE) && !w.IsEnabled(r::IDC_MODIFY_SHAPE) &&
                  !w.IsEnabled(r::IDC_MODIFY_SIZE),
              "modify opens on the D-code list");
        ClickAndType(w, r::IDC_MODIFY_USEDCODE);
        Check(WaitFor([&] { return w.GetCheck(r::IDC_MODIFY_USEDCODE) == 0 && w.IsEnabled(r::IDC_MODIFY_SHAPE); }),
              "a click on Use Dcode enables the shape and size");
        Check(!w.IsEnabled(r::IDC_MODIFY_APERTURE), "a click on Use Dcode disables the D-code list");
        w.SetCurSel(r::IDC_MODIFY_SHAPE, 1);  // Donut
        ClickAndType(w, r::IDC_MODIFY_SIZE, "0.1:0.1", "Tab");
        Check(WaitFor([&] { return w.GetText(r::IDC_MODIFY_SIZE) == "0.1000:0.0750"; }),
              "donut size completed on leaving the edit: '" + w.GetText(r::IDC_MODIFY_SIZE) + "'");
      });
    }
    {
      vorplex::CEditArray dlg;
      dlg.m_dImageX = 0.8;
      dlg.m_strColImage = "0.800";
      dlg.m_strRowImage = "0.250";
      Open(dlg, "editarray",
           {{r::IDC_ARRAY_COLIMAGE, "0.800"},
            {r::IDC_ARRAY_ROWIMAGE, "0.250"},
            {r::IDC_ARRAY_COLUMNS, "1"},
            {r::IDC_ARRAY_ROWS, "1"},
            {r::IDC_ARRAY_COLDISTANCE, "0.0"},
            {r::IDC_ARRAY_ROWDISTANCE, "0.0"},
            {r::IDC_ARRAY_COLGAP, "0.100"},
            {r::IDC_ARRAY_ROWGAP, "0.100"}},
           {}, [&](WxDialogWindow& w) {
             Check(w.GetCaption() == "Array", "array caption");
             Check(!w.IsEnabled(r::IDC_ARRAY_PREVIEW), "preview disabled without a panel preview");
             Check(w.IsEnabled(r::IDC_ARRAY_COLDISTANCE) && !w.IsEnabled(r::IDC_ARRAY_COLGAP) &&
                       !w.IsEnabled(r::IDC_ARRAY_COLIMAGE),
                   "array opens in Distance spacing");
             ClickAndType(w, r::IDC_ARRAY_GAP);
             Check(WaitFor([&] { return w.IsEnabled(r::IDC_ARRAY_COLGAP); }), "a click on Gap enables the gaps");
             Check(w.IsEnabled(r::IDC_ARRAY_ROWIMAGE) && !w.IsEnabled(r::IDC_ARRAY_ROWDISTANCE),
                   "Gap spacing enables the image sizes and disables the distances");
           });
    }
    {
      vorplex::CEditArray dlg;
      dlg.m_bModifyStepRepeat = 1;
      dlg.m_nColumns = 2;
      Open(dlg, "editarray-modify",
           {{r::IDC_ARRAY_COLUMNS, "2"},
            {r::IDC_ARRAY_ROWS, "1"},
            {r::IDC_ARRAY_COLDISTANCE, "0.0"},
            {r::IDC_ARRAY_ROWDISTANCE, "0.0"}},
           {r::IDC_ARRAY_USESTEPREPEAT}, [&](WxDialogWindow& w) {
             Check(w.GetCaption() == "Modify Step & Repeat...", "modify mode caption '" + w.GetCaption() + "'");
           });
    }
  }

};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(EditDialogSmoke);

int main(int argc, char** argv) { return wxEntry(argc, argv); }

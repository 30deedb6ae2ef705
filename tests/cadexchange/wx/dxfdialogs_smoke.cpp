// Opens the dialogs of the DXF/DWG import through the wx host over a
// drawing of three layers: the import dialog (its layer grid with the
// layer names beside the boxes, its File menu), the advanced options, the
// layer merge and the wizard, each photographed.  In the import dialog a
// layer is switched off, the settings are saved and opened again through
// the toolkit's file dialogs, typed into with xdotool as a person types,
// and the grid then holds the saved layers only.  Prints one line per
// failed check and exits non-zero when any failed.
//   dxfdialogs_smoke SHOT-FOLDER
#include <wx/wx.h>

#include <wx/filedlg.h>
#include <wx/grid.h>

#include <fstream>
#include <functional>
#include <string>

#include "cadexchange/dxfadvanced.h"
#include "cadexchange/dxfimport.h"
#include "cadexchange/dxfimportdlg.h"
#include "cadexchange/dxfwizard.h"
#include "cadexchange/layermerge.h"
#include "document/orvanedoc.h"
#include "platform/paths.h"
#include "app/wx/wxhost.h"
#include "resources/resource.h"
#include "tests/app/wxsmoke/shots.h"

namespace {

namespace ui = vorplex::ui;
namespace res = vorplex::res;
using vorplex::wx::WxDialogWindow;
using wxsmoke::Check;

const char kDrawing[] =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nTABLES\n"
    "  0\nTABLE\n  2\nLTYPE\n 70\n0\n  0\nENDTAB\n"
    "  0\nTABLE\n  2\nLAYER\n 70\n3\n"
    "  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n"
    "  0\nLAYER\n  2\nCopper Top\n 70\n0\n 62\n1\n  6\nCONTINUOUS\n"
    "  0\nLAYER\n  2\nOUTLINE\n 70\n0\n 62\n3\n  6\nCONTINUOUS\n"
    "  0\nENDTAB\n"
    "  0\nTABLE\n  2\nSTYLE\n 70\n0\n  0\nENDTAB\n"
    "  0\nTABLE\n  2\nDIMSTYLE\n 70\n0\n  0\nENDTAB\n"
    "  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  8\nCopper Top\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n1.0\n 21\n0.5\n 31\n0.0\n"
    "  0\nENDSEC\n  0\nEOF\n";

class SmokeApp : public wxsmoke::App {
 protected:
  void Prepare() override {
    drawing_ = shots_ + "/three.dxf";
    std::ofstream(drawing_, std::ios::binary) << kDrawing;
    timer_.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(); });
  }
  void Run() override {
    doc_.OnNewDocument();
    vorplex::SetActiveOrvaneDoc(&doc_);
    vorplex::DxfImporter importer(doc_);
    Check(importer.OpenDrawing(drawing_), "the drawing opens");
    RunImportDialog(importer);
    RunSimple<vorplex::CDXFAdvanced>("advanced", "Advanced Options...");
    RunSimple<vorplex::CLayerMerge>("merge", "Merge DXF Layers...");
    vorplex::CDxfWizard wizard(importer);
    Photograph(wizard, "wizard", "DXF/DWG Import Wizard...");
    Check(wizard.DoModal() == ui::IDCANCEL, "wizard cancelled");
    importer.CloseDrawing();
    vorplex::SetActiveOrvaneDoc(nullptr);
  }

 private:
  // Shows `dlg`, checks its caption and controls, photographs it and
  // cancels it.
  void Photograph(ui::CDialog& dlg, const std::string& name, const std::string& caption,
                  std::function<void(WxDialogWindow&)> more = nullptr) {
    CallAfter([this, &dlg, name, caption, more] {
      auto* w = dynamic_cast<WxDialogWindow*>(dlg.Window());
      if (!w) {
        Check(false, name + " window");
        return;
      }
      Check(w->GetCaption().rfind(caption, 0) == 0, name + " caption " + w->GetCaption());
      for (const ui::DialogItem& item : w->Template().items)
        if (item.id != -1 && !(item.style & ui::kHidden))
          Check(w->Control(item.id) && w->Control(item.id)->IsShown(), name + " control shown");
      Shot(name + ".png", w->Native());
      if (more) more(*w);
      wxsmoke::Click(*w, ui::IDCANCEL);
    });
  }
  template <typename D>
  void RunSimple(const std::string& name, const std::string& caption) {
    D dlg(nullptr);
    Photograph(dlg, name, caption);
    Check(dlg.DoModal() == ui::IDCANCEL, name + " cancelled");
  }

  void RunImportDialog(vorplex::DxfImporter& importer) {
    vorplex::COpenDXF dlg(importer);
    dlg.m_strPath = drawing_;
    const std::string vds = shots_ + "/layers.vds";
    Photograph(dlg, "opendxf", "Import DXF/DWG - three.dxf", [&, vds](WxDialogWindow& w) {
      auto* grid = dynamic_cast<wxGrid*>(w.Control(res::IDC_OPENDXF_GRID));
      Check(grid && grid->GetNumberRows() == 3, "one grid row per layer");
      const ui::DialogTemplate& t = w.Template();
      bool open = false, save = false;
      for (const auto& m : t.menus)
        for (const auto& item : m.items) {
          open |= item.id == res::IDM_OPENDXF_OPENSETTINGS && !item.disabled;
          save |= item.id == res::IDM_OPENDXF_SAVESETTINGS && !item.disabled;
        }
      Check(open && save, "the File menu holds both settings items");
      // "OUTLINE" off, then saved; all on again, then the file opened.
      w.SetCellText(res::IDC_OPENDXF_GRID, 2, 0, "0");
      Choose(w, res::IDM_OPENDXF_SAVESETTINGS, vds, true);
      std::string bytes;
      Check(vorplex::ReadFileBytes(vds, bytes) && bytes.find("Copper Top\r\n") != std::string::npos &&
                bytes.find("\r\nOUTLINE\r\n") == std::string::npos,
            "the saved file holds the layers switched on");
      w.SetCellText(res::IDC_OPENDXF_GRID, 2, 0, "1");
      Choose(w, res::IDM_OPENDXF_OPENSETTINGS, vds, false);
      Check(grid && grid->GetNumberRows() == 2, "the grid holds the saved layers");
      Check(dlg.m_astrLayerNames == std::vector<std::string>({"0", "Copper Top"}), "the layer rows reloaded");
      Shot("reloaded.png", w.Native());
    });
    Check(dlg.DoModal() == ui::IDCANCEL, "import dialog cancelled");
  }

  // Chooses a File menu item as a person does: a click on the dialog's
  // "&File" button, then the item by its place in the menu (Open is the
  // first, Save the second).  The file dialog it opens is answered with
  // `path` by keys; events are pumped until that dialog has closed again.
  void Choose(WxDialogWindow& w, int id, const std::string& path, bool save) {
    wxButton* file = nullptr;
    for (wxWindow* child : w.Native()->GetChildren())
      if (auto* b = dynamic_cast<wxButton*>(child); b && b->GetLabel().Contains("File")) file = b;
    if (!file) {
      Check(false, "the File menu button");
      return;
    }
    answer_ = path;
    answerSave_ = save;
    answered_ = false;
    attempts_ = 0;
    timer_.StartOnce(300);
    const wxPoint at = file->GetScreenPosition() + wxPoint(file->GetSize().x / 2, file->GetSize().y / 2);
    const std::string downs = id == res::IDM_OPENDXF_SAVESETTINGS ? "Down Down" : "Down";
    const std::string cmd = "sleep 0.3; xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) +
                            " click 1; sleep 0.8; xdotool key --clearmodifiers " + downs + " Return";
    const char* args[] = {"sh", "-c", cmd.c_str(), nullptr};
    wxExecute(const_cast<char**>(args), wxEXEC_ASYNC);
    for (int i = 0; i < 600 && !(answered_ && !modalHook_.current); ++i) {
      wxTheApp->Yield(true);
      wxMilliSleep(50);
    }
    wxsmoke::Settle();
    Check(answered_, std::string(save ? "save" : "open") + " file dialog answered");
  }
  void OnTimer() {
    auto* fd = dynamic_cast<wxFileDialog*>(modalHook_.current);
    if (!fd || !fd->IsShown()) {
      if (++attempts_ < 200) timer_.StartOnce(50);
      return;
    }
    answered_ = true;
    Shot(answerSave_ ? "save-dialog.png" : "open-dialog.png", fd);
    const std::string first = answerSave_ ? "ctrl+a" : "ctrl+l";
    const std::string cmd = "sleep 0.5; xdotool key --clearmodifiers " + first + "; sleep 0.3; xdotool type --delay 20 '" +
                            answer_ + "'; sleep 0.3; xdotool key --clearmodifiers Return";
    const char* args[] = {"sh", "-c", cmd.c_str(), nullptr};
    wxExecute(const_cast<char**>(args), wxEXEC_ASYNC);
  }

  vorplex::COrvaneDoc doc_;
  std::string drawing_;
  wxTimer timer_;
  std::string answer_;
  bool answerSave_ = false;
  bool answered_ = false;
  int attempts_ = 0;
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(SmokeApp);

int main(int argc, char** argv) { return wxEntry(argc, argv); }

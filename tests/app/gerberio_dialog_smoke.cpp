// Opens each dialog of the Gerber import and export commands, of the
// Import/Export preferences and of the bitmap export through the wx host
// under a window manager:
// every control of its resource description is there, shown, with its
// text (or the text the dialog gives it when it opens); the dialog is
// photographed and cancelled.  Prints one line per failed check and exits
// non-zero when any failed.
//   gerberio_dialog_smoke SHOT-FOLDER
#include <map>
#include <set>
#include <string>

#include "app/core/exportbitmap.h"
#include "app/core/exportdialogs.h"
#include "app/core/gerberdialogs.h"
#include "document/orvanedoc.h"
#include "gerber/gerbinoptions.h"
#include "resources/gerberio.h"
#include "tests/app/wxsmoke/shots.h"

namespace {

namespace ui = vorplex::ui;
namespace r = vorplex::res;
using vorplex::wx::WxDialogWindow;
using wxsmoke::Check;

// Run takes the dialogs one after another, each built in its own block so that it is destroyed
// before the next one opens. Members that a check depends on are set between construction and the
// inherited Open, which gets a name, the expected texts by control id and, for some dialogs, a
// callback with further checks on the window. All blocks share one document, and two of them also
// the job folder made at the start.
class GerberIoSmoke : public wxsmoke::App {
 protected:
  void Run() override {
    vorplex::COrvaneDoc doc;
    doc.OnNewDocument();
    // The active document is a pointer to a local of this method, so it has to be cleared again
    // before the method returns.
    vorplex::SetActiveOrvaneDoc(&doc);
    const std::string folder = shots_ + "/job";
    wxMkdir(folder);
    wxMkdir(folder + "/sub");
    // An empty file is enough, since the quick load check compares only the listed name.
    std::FILE* f = std::fopen((folder + "/TOP.GBR").c_str(), "wb");
    if (f) std::fclose(f);

    {
      vorplex::CImportGerb dlg;
      Open(dlg, "import-gerber",
           {{r::IDC_IMPGERB_FORMATLABEL, "3.4 Leading Abs Inch"}, {r::IDC_IMPGERB_WIZARD, "Auto-Detect Apertures"}});
    }
    {
      vorplex::CGerbinOptions dlg;
      Open(dlg, "import-options", {{vorplex::CGerbinOptions::IDC_ENDBLOCK, "*"}});
    }
    {
      vorplex::CQuickLoad dlg;
      dlg.m_strFolder = folder;
      Open(dlg, "quick-load",
           {{r::IDC_QUICK_FOLDER, folder},
            {r::IDC_QUICK_LABEL, "Start Units:  2.3 Leading Abs Inch"},
            {r::IDC_QUICK_DRIVES, "/"},
            {r::IDC_QUICK_WIZARD, "Auto-Detect Apertures"}},
           {}, [&](WxDialogWindow& w) {
             Check(w.GetCount(r::IDC_QUICK_FILES) == 1 && w.GetItemText(r::IDC_QUICK_FILES, 0) == "TOP.GBR",
                   "quick load lists TOP.GBR");
             Check(!w.IsEnabled(r::IDC_QUICK_FILES), "quick load file list disabled");
             // Entry 0 is taken by the parent folder, which is why "sub" is expected at index 1
             // and the count is 2 with a single subfolder.
             Check(w.GetCount(r::IDC_QUICK_FOLDERS) == 2 && w.GetItemText(r::IDC_QUICK_FOLDERS, 1) == "sub",
                   "quick load lists .. and sub");
           });
    }
    {
      vorplex::CExportGerb dlg;
      dlg.m_nFormat = vorplex::kGerberRs274d;
      dlg.m_strApertureFile = "APER.LST";
      dlg.m_strDirectory = folder;
      // File names count from 1 but the dialog's rows from 0: element 1 appears in row 0, which is
      // therefore ticked, while row 1 has no name and stays unticked.
      dlg.m_astrFiles[1] = "TOP.GBR";
      Open(dlg, "export-gerber",
           {{r::IDC_EXPGERB_FORMAT, "RS-274"},
            {r::IDC_EXPGERB_FORMATLABEL, "3.4 Leading Abs Inch"},
            {r::IDC_EXPGERB_APTFILE, "APER.LST"},
            {r::IDC_EXPGERB_DIRECTORY, folder},
            {r::IDC_EXPGERB_EXTENSION, "gbr"},
            {r::IDC_EXPGERB_ROWEDIT[0], "TOP.GBR"}},
           {}, [](WxDialogWindow& w) {
             Check(w.GetCheck(r::IDC_EXPGERB_ROWCHECK[0]) == 1 && w.GetCheck(r::IDC_EXPGERB_ROWCHECK[1]) == 0,
                   "export rows' write flags");
           });
    }
    {
      vorplex::CGerbAdv dlg;
      dlg.m_nFormat = vorplex::kGerberRs274x;
      Open(dlg, "export-options", {}, {}, [](WxDialogWindow& w) {
        Check(!w.IsEnabled(r::IDC_GERBADV_RES4) && !w.IsEnabled(r::IDC_GERBADV_RESGROUP),
              "resolution disabled for RS-274-X");
      });
    }
    {
      // Nothing is set here before opening, so the expected texts are the values a fresh dialog
      // comes up with.
      vorplex::CImportExport dlg;
      Open(dlg, "import-export",
           {{r::IDC_IMPEXP_GERBEREXT, "*.GBR;*.GER;*.PHO"},
            {r::IDC_IMPEXP_APTEXT, "*.LST;*.APT;*.APR;*.REP"},
            {r::IDC_IMPEXP_QUICKSIZE, "27.5"},
            {r::IDC_IMPEXP_IMPORTLABEL, "3.4 Leading Abs Inch"},
            {r::IDC_IMPEXP_EXPORTLABEL, "3.4 Leading Abs Inch"}},
           {}, [](WxDialogWindow& w) { Check(w.GetCheck(r::IDC_IMPEXP_OPTIMIZE) == 1, "optimise ticked"); });
    }
    {
      vorplex::CExportBitmap dlg;
      // The expected sizes are width and height times DPI over 1000: 2000 * 100 / 1000 = 200 and
      // 1000 * 100 / 1000 = 100.
      dlg.m_nWidth = 2000;
      dlg.m_nHeight = 1000;
      Open(dlg, "export-bitmap",
           {{r::IDC_EXPBMP_DPI, "100"}, {r::IDC_EXPBMP_COLOR, "Color"}, {r::IDC_EXPBMP_SIZEX, "X: 200"},
            {r::IDC_EXPBMP_SIZEY, "Y: 100"}});
    }
    vorplex::SetActiveOrvaneDoc(nullptr);
  }

};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(GerberIoSmoke);

// The macro above leaves out main, so it is supplied here; the result of wxEntry becomes the exit
// code.
int main(int argc, char** argv) { return wxEntry(argc, argv); }

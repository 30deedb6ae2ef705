// Opens the text dialog in draw and in edit mode and the Dimension Settings
// through the wx host: every control of their resources at its place with
// its text, the Text and Dimension keys shown, the TrueType options off for
// a standard font and on for a face, and Cancel writing nothing.  Each
// dialog is photographed.  Prints one line per failed check and exits
// non-zero when any failed.
//   texttool_smoke SHOT-FOLDER
#include <wx/wx.h>

#include <map>
#include <set>
#include <string>

#include "cadexchange/texttool.h"
#include "platform/profile.h"
#include "app/wx/wxhost.h"
#include "resources/resource.h"
#include "tests/app/wxsmoke/shots.h"

namespace {

namespace ui = vorplex::ui;
namespace res = vorplex::res;
using vorplex::wx::WxDialogWindow;
using wxsmoke::Check;

class SmokeApp : public wxsmoke::App {
 protected:
  void Prepare() override { vorplex::WriteProfileString("Text", "Height", "0.150"); }
  void Run() override {
    {
      vorplex::CText draw;
      Open(draw, "text-draw",
           {{res::IDC_TEXT_HEIGHT, "0.150"},
            {res::IDC_TEXT_FONT, "Romans.shx"},
            {res::IDC_TEXT_ROTATE, "0.000"},
            {res::IDC_TEXT_XSCALE, "1.000"},
            {res::IDC_TEXT_QUALITY, "5000"},
            {res::IDC_TEXT_JUSTIFY, "Top-Left"}},
           {}, [](WxDialogWindow& w) {
             Check(w.GetCaption() == "Draw Text...", "draw caption");
             Check(w.GetCheck(res::IDC_TEXT_STANDARD) == 1, "standard font chosen");
             Check(!w.IsEnabled(res::IDC_TEXT_QUALITY) && !w.IsEnabled(res::IDC_TEXT_BOLD), "TrueType options off");
           });
    }
    {
      vorplex::CText edit;
      edit.m_nMode = 1;
      edit.m_strFont = vorplex::kDefaultTextFace;
      edit.m_strHeight = "0.5000";
      edit.m_strRotate = "90.0000";
      edit.m_strXScale = "1.0000";
      edit.m_strQuality = "5000";
      edit.m_strMessage = "Vorplex\r\nText";
      edit.m_nJustify = 4;
      Open(edit, "text-edit",
           {{res::IDC_TEXT_HEIGHT, "0.5000"},
            {res::IDC_TEXT_FONT, vorplex::kDefaultTextFace},
            {res::IDC_TEXT_ROTATE, "90.0000"},
            {res::IDC_TEXT_XSCALE, "1.0000"},
            {res::IDC_TEXT_QUALITY, "5000"},
            {res::IDC_TEXT_JUSTIFY, "Middle-Center"},
            {res::IDC_TEXT_MESSAGE, "Vorplex\r\nText"}},
           {}, [](WxDialogWindow& w) {
             Check(w.GetCaption() == "Edit Text...", "edit caption");
             Check(w.GetCheck(res::IDC_TEXT_TRUETYPE) == 1, "TrueType chosen");
             Check(w.IsEnabled(res::IDC_TEXT_QUALITY) && w.IsEnabled(res::IDC_TEXT_FILL), "TrueType options on");
           });
    }
    {
      vorplex::CDimension dim;
      Open(dim, "dimension",
           {{res::IDC_DIMENSION_FONT, "txt.shx"},
            {res::IDC_DIMENSION_HEIGHT, "0.200"},
            {res::IDC_DIMENSION_XSCALE, "1.000"},
            {res::IDC_DIMENSION_QUALITY, "5000"},
            {res::IDC_DIMENSION_OFFSET, "0.100"},
            {res::IDC_DIMENSION_ACCURACY, "3"}},
           {res::IDC_DIMENSION_OFFSET},
           [](WxDialogWindow& w) { Check(w.GetCaption() == "Dimension Settings...", "dimension caption"); });
    }
    Check(!vorplex::AppProfile().HasKey("Text", "Style"), "cancel writes no Text key");
    Check(!vorplex::AppProfile().HasKey("Dimension", "Height"), "cancel writes no Dimension key");
  }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(SmokeApp);

int main(int argc, char** argv) { return wxEntry(argc, argv); }

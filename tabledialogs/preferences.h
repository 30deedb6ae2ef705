// The preference dialogs of the main frame: General Preferences, Drawing
// Modes and Print Setup/Preferences, and the commands that open them
// (File > Preferences > General, Drawing Modes and Printer).  The dialogs
// edit their public members and check them on OK; the commands load the
// members from the profile, store them on OK and hand them to the active
// document and view.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/dialog.h"

namespace vorplex {

class CommandRoute;
class CommandTarget;
class OrvaneViewServices;

class CPrefGeneral : public ui::CDialog {
 public:
  explicit CPrefGeneral(ui::CWnd* pParent = nullptr);

  std::string m_strArc;     // degrees
  std::string m_strPath;    // the program folder
  int m_bRepeat = 0;
  int m_bTrans = 0;
  std::string m_strHeight;  // inches
  std::string m_strWidth;
  int m_bCenterLoad = 0;
  int m_bAptMils = 0;
  int m_bSuppressUndo = 0;  // shown unchecked, no effect
  std::string m_strBrowser;
  int m_bCurrentLast = 0;
  int m_bFuzzySnap = 0;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;

 private:
  void Browse(std::string& folder);
};

class CGridSnap : public ui::CDialog {
 public:
  explicit CGridSnap(ui::CWnd* pParent = nullptr);

  int m_bGridOn = 0;
  int m_bBlips = 0;
  int m_bOrtho = 0;
  std::string m_strGridSize;  // "X:Y" in the display unit
  std::string m_strSizeLabel;
  int m_nArcRadio = 1;        // 0 clockwise, 1 counter-clockwise
  int m_nSnapMode = -1;       // SnapMode 0..11
  int m_nUnits = -1;          // 0 inch, 1 millimetre
  int m_nArcDir = 3;          // 2 clockwise, 3 counter-clockwise
  double m_dGridX = 0.0;      // mils
  double m_dGridY = 0.0;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;
};

class CBrellisPrint : public ui::CDialog {
 public:
  explicit CBrellisPrint(ui::CWnd* pParent = nullptr);

  int m_nColor = 0;  // 0 black and white, 1 colour
  int m_nWhat = 0;   // 0 display, 1 extents
  int m_nScale = 0;  // 0 fit to page, 1 user scale
  std::string m_strScaleFactor = "1.0";
  int m_bCenter = 0;
  int m_bPagePerLayer = 0;
  int m_nLayersPerPage = 0;  // 0 single, 1 double, 2 quadrant
  int m_bHeader = 0;
  // Where "Printer Setup..." sends the framework's print-setup command
  // (57606); null: the button does nothing.
  const CommandRoute* m_pRoute = nullptr;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(ui::CDataExchange* pDX) override;

 private:
  void EnableLayersPerPage();
  void EnableCenter();
};

// File > Preferences > General (33224), Drawing Modes (33227) and Printer
// (33225).  `view` is the active view (GetActiveOrvaneView()) or null;
// the document's and view's part is skipped while either is missing.
// `route` carries "Printer Setup..." (57606); null disables nothing but
// sends nothing.
void GeneralPreferencesCommand(OrvaneViewServices* view);
void DrawingModesPreferencesCommand(OrvaneViewServices* view);
void PrinterPreferencesCommand(const CommandRoute* route, OrvaneViewServices* view);
// Draw > Drawing Modes... of a view (32860): the view's and its document's
// settings edited, no profile; repaints when the grid switch or a pitch
// changed, else brings the status bar up to date.
void DrawingModesViewCommand(OrvaneViewServices& view);

// Binds 33224, 33227 and 33225 on the main frame's target.  `activeView`
// gives the active view at the moment of the command (GetActiveOrvaneView),
// `route` the route of that moment.
void RegisterPreferenceCommands(CommandTarget& frame, std::function<OrvaneViewServices*()> activeView,
                                std::function<CommandRoute()> route);

}  // namespace vorplex

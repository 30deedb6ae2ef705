// What the application, the main frame, the workspace panes and the
// preference dialogs ask of the active document view.  COrvaneView
// implements it; the shell holds only this interface and tests the active
// view for null (there is none while no document window is open).
#pragma once

#include "shell/commandtarget.h"
#include "platform/constants.h"

namespace vorplex {

class COrvaneDoc;

class OrvaneViewServices : public CommandTarget {
 public:
  ~OrvaneViewServices() override = default;

  virtual COrvaneDoc* GetDocument() const = 0;

  // View > Zoom > All: fits the visible extents and repaints.
  virtual void ZoomAll() = 0;
  // The film box when both sides are at least 1000, otherwise ZoomAll.
  virtual void ZoomFilmBox() = 0;
  // View > Highlight Dcode (refused while an editing function is active).
  virtual void ToggleDcodeHighlight() = 0;
  virtual void BeginPlungePointPick() = 0;
  virtual void BeginRetractPointPick() = 0;
  // DrawSettings "GX", "GY", "Ortho", "Blip"; PrefGeneral "Repeat",
  // "Current", "Snap".
  virtual void LoadDrawSettings() = 0;
  virtual void TurnLayerOff(int nLayer) = 0;
  virtual void TurnLayerOn(int nLayer) = 0;
  virtual void ShowOnlyLayer(int nLayer) = 0;
  virtual void HighlightNet(int nNet) = 0;
  virtual void ShowDrcErrorAt(const double* pPoint) = 0;
  virtual void RunPcbSalesQuote() = 0;
  virtual void RunStatusReport() = 0;
  virtual void RunXYReport() = 0;
  // Status bar, combo boxes and coordinate box brought up to date.
  virtual void UpdateStatusBar() = 0;
  // The buttons of the modeless rout-path dialog (through the
  // application's forwarders): rebuild the edited rout paths with the
  // chosen tool and offset side, reverse them, undo the edit.
  virtual void ApplyRoutPathSettings() = 0;
  virtual void ToggleRoutDirection() = 0;
  virtual void CancelRoutPathEdit() = 0;

  // Settings the frame and the preference dialogs write.
  int m_nCurrentLast = 1;      // paint the current layer after all others
  double m_dGridX = 100.0;     // grid pitch, thousandths of an inch
  double m_dGridY = 100.0;
  int m_nOrtho = 0;
  int m_nBlip = 1;
  int m_nArcDir = kArcCounterClockwise;
  int m_nRepeat = 1;           // auto-repeat of drawing functions
  int m_nSnap = 1;             // object snap within the pick box
  // Read by the aperture combo box.
  int m_nHighlightDcode = 0;
  // Film box: corner x, corner y, width, height (thousandths of an inch,
  // relative to the document origin).
  int m_anFilmBox[4] = {0, 0, 0, 0};
};

// The view of the active document window, or null.
OrvaneViewServices* GetActiveOrvaneView();
void SetActiveOrvaneView(OrvaneViewServices* pView);

}  // namespace vorplex

// What the document and the view ask of the main frame, and the ids of the
// frame's toolbars and controls they fill.
#pragma once

#include <string>
#include <vector>

namespace vorplex {

class COrvaneDoc;

// What the document asks of the main frame; all calls are skipped while no
// frame is installed.
class DocumentFrame {
 public:
  virtual ~DocumentFrame() = default;
  virtual void ResetWorkspace() = 0;
  virtual void ShowLayersTab() = 0;
  virtual void RefreshLayerTree() = 0;
  // Redraws every view of the document.
  virtual void UpdateAllViews(COrvaneDoc* /*doc*/) {}

  // ---- Status bar, toolbar combo boxes and the coordinate box ----
  // Sets a status-bar pane's text (panes 0 to 4), forces the bar's idle
  // update and repaints it.
  virtual void SetStatusPaneText(int /*nPane*/, const std::string& /*text*/) {}
  // Empties the combo box nCombo of the toolbar nToolbar, adds the entries
  // and selects the first; false when the toolbar or the combo box is
  // missing (nothing changes).
  virtual bool FillToolbarCombo(int /*nToolbar*/, int /*nCombo*/, const std::vector<std::string>& /*entries*/) {
    return false;
  }
  // The window text of the coordinate entry box in the status bar.
  virtual void SetCoordinateText(const std::string& /*text*/) {}
  // The text typed into the coordinate box.
  virtual std::string GetCoordinateText() const { return std::string(); }

  // ---- The Info pane of the workspace bar, through the frame's forwarders ----
  // Activates the Info tab and appends one line.
  virtual void SetInfoCaption(const std::string& /*text*/) {}
  // Empties the Info tree (root "Info...") without switching tabs.
  virtual void ClearInfo() {}
  // Activates the Info tab and lists the document's highlight list in summary form.
  virtual void ShowObjectSummary() {}
  // Lists the full properties of the highlighted objects; the picked vertex
  // tells the kind of the picked segment.
  virtual void ShowObjectInfo(int /*nVertex*/) {}
  // Distance, angle, points and differences of two points (thousandths of
  // an inch each).
  virtual void ShowDistanceInfo(const double* /*pFirst*/, const double* /*pSecond*/) {}
  // The same for an object-to-object measurement.
  virtual void ShowObjectDistanceInfo(const double* /*pFirst*/, const double* /*pSecond*/) {}
  // The highlighted net with the given length.
  virtual void ShowNetInfo(double /*dLength*/) {}

  // The names the view and the inspection tools use for the Info pane.
  void AddInfoLine(const std::string& text) { SetInfoCaption(text); }
  void ClearInfoPane() { ClearInfo(); }
  void ShowSelectionInfo() { ShowObjectSummary(); }
  void ShowPointDistance(const double* pFirst, const double* pSecond) { ShowDistanceInfo(pFirst, pSecond); }
  void ShowObjectDistance(const double* pFirst, const double* pSecond) { ShowObjectDistanceInfo(pFirst, pSecond); }
};

// Toolbars and controls of the main frame the view fills.
constexpr int kToolbarMain = 59401;      // combo boxes 122 layer, 125 units, 126 snap
constexpr int kToolbarAperture = 59402;  // combo box 123 aperture or tool
constexpr int kComboLayer = 122;
constexpr int kComboAperture = 123;
constexpr int kComboUnits = 125;
constexpr int kComboSnap = 126;
constexpr int kCoordinatePane = 132;  // the coordinate box, status pane 0
DocumentFrame* GetDocumentFrame();
void SetDocumentFrame(DocumentFrame* frame);

}  // namespace vorplex

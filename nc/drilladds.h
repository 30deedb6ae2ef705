// The drill adds, drill text and path conversions of the Drill/Rout menu:
// the tool choice CMillAdd ("Select Tool...", 398), the drill text dialog
// CDrillText ("Drill Text...", 404), and the workers the view's members of
// the same names call with the view's record and itself (nc/ncview.h):
//
//   AddDrillText            function 127: a text of drill hits (M97/M98)
//   ConvertFlashesToDrills  function 122: the selection's flashes as hits
//   ModifyDrills            function 140: the selection onto another tool
//   AddDrillToPlungePoint   function 141: a hit where each path plunges
//   ConvertLinesToArc       function 125: vertices r..s of a path as an arc
//   ConvertLinesToCircle    function 126: each object's circle
//   DrillToFabDrawing       function 58: the fab drawing about a border
//
// Each worker opens one undo step: the document's added list and the
// view's created list are emptied, the previous step freed, the replaced
// objects retired through the host and the new objects listed as added.
#pragma once

#include <string>

#include "nc/ncview.h"
#include "platform/ui/dialog.h"

namespace vorplex {

class CMillAdd : public ui::CDialog {
 public:
  static constexpr unsigned IDD = 398;
  explicit CMillAdd(ui::CWnd* pParent = nullptr);

  int m_nTool = 0;        // the chosen tool slot; the caller may preset it
  std::string m_strTool;  // the combo box's text
  const COrvaneDoc* m_pDocument = nullptr;  // whose tools are listed (null: the active document)

 protected:
  void DoDataExchange(ui::CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;
};

class CDrillText : public ui::CDialog {
 public:
  static constexpr unsigned IDD = 404;
  explicit CDrillText(ui::CWnd* pParent = nullptr);

  double m_dHeight = 0.0;   // set on OK from m_strHeight
  std::string m_strHeight;  // shown, not editable
  int m_nOrientation = -1;  // 0 Horizontal, 1 Vertical ("DrillText"/"Rotate")
  std::string m_strMessage;

 protected:
  void DoDataExchange(ui::CDataExchange* pDX) override;
  bool OnInitDialog() override;
  void OnOK() override;
};

// The height CDrillText offers for a current aperture of X size dApertureX
// (ten-thousandths of an inch): 8.2 times the size, in the unit ("%.3lf").
std::string DrillTextHeightText(double dApertureX, int nUnits);

void AddDrillText(NcViewState& s, NcViewHost& host);
void ConvertFlashesToDrills(NcViewState& s, NcViewHost& host, const BeamList& list);
void ModifyDrills(NcViewState& s, NcViewHost& host, const BeamList& list);
void AddDrillToPlungePoint(NcViewState& s, NcViewHost& host, const BeamList& list);
// Uses s.m_pPickObject and the three picks in the document's edit buffer
// (each vertex's arc flag holds the index of the path vertex nearest it).
void ConvertLinesToArc(NcViewState& s, NcViewHost& host);
void ConvertLinesToCircle(NcViewState& s, NcViewHost& host, const BeamList& list);
void DrillToFabDrawing(NcViewState& s, NcViewHost& host, const BeamList& list);

}  // namespace vorplex

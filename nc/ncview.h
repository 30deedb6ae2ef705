// The document view as the NC workers see it (rout paths, auto-rout,
// tabs, mill boundary, the drill adds and conversions): a plain record of
// the view state they read and change, and a small interface for what
// only the view does (drawing, the function engine, undo, the border
// join, the modeless rout-path dialog's window).
//
// The view fills an NcViewState from its own members before it calls a
// worker (the lists are its own lists, by reference; the pick and cursor
// values are copies: no worker changes them) and passes itself as the
// NcViewHost.  Tests pass a recording stand-in of the host instead.
//
// Units: m_dCursorX/Y in mils (at a click: the clicked point); the
// auto-rout points in micro-inch, as the objects' vertices.
#pragma once

#include <string>

#include "document/beamlist.h"

namespace vorplex {

class COrvaneBeam;
class COrvaneDoc;

// The modes of NcViewHost::RedrawObjectList (the view's RedrawMode values).
enum NcRedrawMode : int {
  kNcRedrawNormal = 0,     // layer colours, then the overlays
  kNcRedrawHighlight = 1,  // every colour that is not black drawn white
  kNcRedrawErase = 2,      // everything black
};

// The rout-path dialog's side radios (m_nSide).
enum ToolPathSide : int {
  kToolPathLeft = 0,
  kToolPathRight = 1,
  kToolPathNone = 2,
};

// The data members of the modeless rout-path dialog (CToolPathCam) that
// the workers read and preset.  The dialog object lives as long as the
// view; its window only between a create or modify and the next one.
struct ToolPathCamData {
  int m_bMultiple = 0;  // 1: more than one path edited (Plunge.../Retract... disabled)
  int m_bModify = 0;    // 0 create, 1 modify: the caption
  int m_nTool = 0;      // the chosen tool slot
  // Plunge and retract points (micro-inch), written by the clicks of
  // functions 135 and 136 before the lead workers run.
  double m_dPlungeX = 0.0, m_dPlungeY = 0.0;
  double m_dRetractX = 0.0, m_dRetractY = 0.0;
  std::string m_strOffset;  // the tool-path variant's compensation text ("%.4lf")
  std::string m_strTool;    // the tool combo's text
  int m_nSide = -1;         // ToolPathSide; -1 until preset
};

struct NcViewState {
  NcViewState(COrvaneDoc& doc, BeamList& pathList, BeamList& createdList, BeamList& selectList)
      : m_doc(doc), m_PathList(pathList), m_CreatedList(createdList), m_SelectList(selectList) {}
  NcViewState(const NcViewState&) = delete;
  NcViewState& operator=(const NcViewState&) = delete;

  COrvaneDoc& m_doc;
  BeamList& m_PathList;     // the paths of the open rout-path edit
  BeamList& m_CreatedList;  // objects made by the last worker
  BeamList& m_SelectList;   // the selection
  // The last object pick: the two vertices of the picked segment, the one
  // nearer to the click first, and 1 when the pick hit an object.
  int m_nPickVertex[2] = {0, 0};
  int m_bPickFound = 0;
  double m_dCursorX = 0.0, m_dCursorY = 0.0;  // mils
  // Auto-rout: the picked border vertex and the direction click (micro-inch).
  double m_ptAutoRoutStart[2] = {0.0, 0.0};
  double m_ptAutoRoutDirection[2] = {0.0, 0.0};
  // The view's arc direction (2 clockwise, 3 counter-clockwise) and the
  // path an earlier click step picked (null: none).
  int m_nArcDirection = 3;
  COrvaneBeam* m_pPickObject = nullptr;
};

class NcViewHost {
 public:
  virtual ~NcViewHost() = default;

  // COrvaneView::RedrawObjectList in a NcRedrawMode.
  virtual void RedrawObjectList(const BeamList& list, int nMode) = 0;
  // The whole view repainted later.
  virtual void InvalidateView() = 0;
  // The current function cancelled (COrvaneView::OnCancelFunction).
  virtual void CancelFunction() = 0;
  // Edit > Undo.
  virtual void EditUndo() = 0;
  // The open border closed by joining it with the ends of other layers'
  // objects, or null.
  virtual COrvaneBeam* JoinBorderOnAllLayers(COrvaneBeam* pBorder) = 0;
  // Objects into the document's undo step (COrvaneView::RetireObject,
  // RetireObjectList).
  virtual void RetireObject(COrvaneBeam* pBeam) = 0;
  virtual void RetireObjectList(const BeamList& list) = 0;

  // The rout-path dialog object (null: the view has none; the workers
  // that need it then do nothing).
  virtual ToolPathCamData* PathDialog() = 0;
  // Whether its window exists.
  virtual bool PathDialogWindowExists() const = 0;
  virtual void DestroyPathDialogWindow() = 0;
  // Creates the window (template 1545, the view as parent) from the
  // preset data and shows it without taking the focus.
  virtual void ShowPathDialog() = 0;
  // Hides the window (it stays in existence).
  virtual void HidePathDialog() {}
};

}  // namespace vorplex

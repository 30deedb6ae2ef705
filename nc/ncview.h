// The document view as the NC workers see it (rout paths, auto-rout,
// tabs, mill boundary, the drill adds and conversions): the tool contract
// of document/toolhost.h with what NC adds to its record and its host.
//
// The view fills an NcViewState from its own members before it calls a
// worker and passes a ViewNcHost (view/toolhost.h).  Tests pass a
// recording stand-in of the host instead.
//
// Units: m_dCursorX/Y in mils (at a click: the clicked point); the
// auto-rout points in micro-inch, as the objects' vertices.
#pragma once

#include <string>

#include "document/beamlist.h"
#include "document/toolhost.h"

namespace vorplex {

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

// What the NC workers read and change beyond the common record: the paths
// of the open rout-path edit, the auto-rout picks and the arc direction.
struct NcViewState : ToolRecord {
  NcViewState(COrvaneDoc& doc, BeamList& pathList, BeamList& createdList, BeamList& selectList)
      : ToolRecord(doc, createdList, selectList), m_PathList(pathList) {}

  BeamList& m_PathList;  // the paths of the open rout-path edit
  // Auto-rout: the picked border vertex and the direction click (micro-inch).
  double m_ptAutoRoutStart[2] = {0.0, 0.0};
  double m_ptAutoRoutDirection[2] = {0.0, 0.0};
  // The view's arc direction (2 clockwise, 3 counter-clockwise).
  int m_nArcDirection = 3;
};

// What the NC workers ask of the view beyond the common host: the border
// join and the modeless rout-path dialog's window.
class NcViewHost : public virtual ToolHost {
 public:
  // The open border closed by joining it with the ends of other layers'
  // objects, or null.
  virtual COrvaneBeam* JoinBorderOnAllLayers(COrvaneBeam* pBorder) = 0;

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

// Where the function engine finds the work of each function code and the
// dialogs and services of other parts of the program that its starters
// and Execute Function open.
//
// The part that builds a code's work registers it here (a worker that
// runs on the selection, or the click-step handler of the point steps) and
// takes the code off FunctionCodesNotBuilt (view/functiontable.h).  The
// services are one interface whose own answers stand for what is still to
// come: every dialog answers Cancel, every service does nothing.
#pragma once

#include <functional>
#include <initializer_list>
#include <set>
#include <unordered_map>

#include "document/beamlist.h"

namespace vorplex {

class COrvaneDoc;
class COrvaneView;

struct FunctionWork {
  // Execute Function's worker, on the view's selection.  For the Direct
  // starters (16, 86) and Venting's immediate run, on the list it is given.
  std::function<void(COrvaneView&, BeamList&)> worker;
  // A left click in the function's point steps.
  std::function<void(COrvaneView&)> clickStep;
  bool Any() const { return worker || clickStep; }
};

// One row of a family's table: a function code, its Execute Function
// worker and its click step (null: none).
struct FunctionRow {
  int nCode;
  void (COrvaneView::*worker)(BeamList&);
  void (COrvaneView::*clickStep)();
};

class FunctionServices {
 public:
  virtual ~FunctionServices() = default;
  // Tables > NC Tools... (the Tool Table dialog): true after OK.
  virtual bool RunToolTable(COrvaneDoc& doc);
  // The drill adds' tool choice (the Select Tool dialog): true after OK,
  // with the chosen tool (1..99) in *pnTool.
  virtual bool ChooseDrillTool(COrvaneDoc& doc, int* pnTool);
  // Offset's settings dialog, opened after its prompt.
  virtual void RunOffsetSettings(COrvaneView& view);
  // The pair tools' settings: 56 Draw to Flash in selective mode, 77
  // Homebase, 78 Epoxy (the Add Epoxy Bars dialog).  True after OK.
  virtual bool RunPairSettings(COrvaneView& view, int nCode);
  // The PCB report dialog (quote mode 0 report, 1 sales quote): its modal
  // result; the pick state it leaves says what the user is to pick next
  // (0 the border, 1..50 an object of that layer, -1 objects for the trace
  // and space figures, -2 the minimum trace, -4 the gold fingers).
  virtual int RunPcbReport(COrvaneView& view, int nQuoteMode);
  virtual int PcbReportPickState() const { return 0; }
  // The workspace's design-rule error view.
  virtual void ShowDrcErrors(COrvaneView& /*view*/) {}
  // The border closed by joining the open one with the ends of other
  // layers' objects, or null.
  virtual COrvaneBeam* JoinBorderOnAllLayers(COrvaneView& view, COrvaneBeam* pBorder);
  // Redraws the step-and-repeat copies of the edited definitions.
  virtual void RefreshStepRepeatPreviews(COrvaneView& /*view*/) {}
  // Ends the rout-path edit of the modeless rout-path dialog (its paths
  // leave m_PathList); see COrvaneView::EndRoutPathEdit.
  virtual void EndRoutPathEdit(COrvaneView& view);
  // The automatic draw-to-flash conversion of the fabrication tools in its
  // non-interactive mode, on the objects of list.
  virtual void AutoFlashObjects(COrvaneView& /*view*/, BeamList& /*list*/) {}
  // The measure and query tool's click and its rubber band (device point
  // and world point of the new cursor position).
  virtual void DoMeasureQuery(COrvaneView& view);
  virtual void TrackMeasure(COrvaneView& view, int x, int y, double wx, double wy);
  // The text and dimension tools' clicks (dimension types 0 ordinate, 1
  // horizontal, 2 vertical, 3 radius), drill text, and the preview of the
  // path in the edit buffer.
  virtual void CreateText(COrvaneView& view);
  virtual void CreateDimension(COrvaneView& view, int nType);
  virtual void AddDrillText(COrvaneView& view);
  virtual void DrawEditBufferPreview(COrvaneView& view);
};

class FunctionRegistry {
 public:
  // bAllBuilt: no code counts as not built (tests that register workers of
  // their own); otherwise FunctionCodesNotBuilt.
  explicit FunctionRegistry(bool bAllBuilt = false);

  void Register(int nCode, FunctionWork work);
  // Null when nothing is registered.
  const FunctionWork* WorkOf(int nCode) const;
  // Off the not-built list: its commands are offered and Repeat starts it.
  bool IsBuilt(int nCode) const { return m_notBuilt.count(nCode) == 0; }
  const std::set<int>& NotBuilt() const { return m_notBuilt; }

  // The services (null: the stand-ins).
  void SetServices(FunctionServices* pServices) { m_pServices = pServices; }
  FunctionServices& Services() const;

 private:
  std::set<int> m_notBuilt;
  std::unordered_map<int, FunctionWork> m_work;
  FunctionServices* m_pServices = nullptr;
};

// The program's registry.
FunctionRegistry& GetFunctionRegistry();

// The rows of a family's table registered.
void RegisterFunctionRows(FunctionRegistry& registry, std::initializer_list<FunctionRow> rows);

// The Edit menu's workers whose codes are built into a registry (the
// workers that follow click steps are registered with those steps).
void RegisterEditWorkers(FunctionRegistry& registry);
// The Execute Function workers of the construct edits and the explodes.
void RegisterConstructWorkers(FunctionRegistry& registry);
// The Execute Function workers of the drill adds and conversions: Create
// Drill(s), Convert Lines to Circle, Modify Drill(s), Add Drill to Plunge
// Point and Create Fab Drawing.
void RegisterDrillAddWorkers(FunctionRegistry& registry);
// Copy to Layers, Draw to Custom Aperture and the layer-visibility workers.
void RegisterLayerWorkers(FunctionRegistry& registry);
// Edit > Join > Group.
void RegisterJoinWorkers(FunctionRegistry& registry);
// Edit > Text's worker on the picked text group.
void RegisterTextWorkers(FunctionRegistry& registry);

}  // namespace vorplex

// The view's drill adds and conversions: each fills the NC workers' record
// from the view and passes the view's drawing, retirement and undo to the
// worker of the same name (nc/drilladds.h).  Their Execute Function work
// and the drill adds' tool choice are registered here.
#include "nc/drilladds.h"
#include "platform/ui/uihost.h"
#include "view/functiontable.h"
#include "view/toolhost.h"

namespace vorplex {

#define VORPLEX_DRILL_WORKER(call) RunNcWorker(*this, [&](NcViewState& s, NcViewHost& host) { call; })

void COrvaneView::AddDrillText() { VORPLEX_DRILL_WORKER(vorplex::AddDrillText(s, host)); }
void COrvaneView::ConvertFlashesToDrills(BeamList& list) {
  VORPLEX_DRILL_WORKER(vorplex::ConvertFlashesToDrills(s, host, list));
}
void COrvaneView::ModifyDrills(BeamList& list) { VORPLEX_DRILL_WORKER(vorplex::ModifyDrills(s, host, list)); }
void COrvaneView::AddDrillToPlungePoint(BeamList& list) {
  VORPLEX_DRILL_WORKER(vorplex::AddDrillToPlungePoint(s, host, list));
}
void COrvaneView::ConvertLinesToArc() { VORPLEX_DRILL_WORKER(vorplex::ConvertLinesToArc(s, host)); }
void COrvaneView::ConvertLinesToCircle(BeamList& list) {
  VORPLEX_DRILL_WORKER(vorplex::ConvertLinesToCircle(s, host, list));
}
void COrvaneView::DrillToFabDrawing(BeamList& list) { VORPLEX_DRILL_WORKER(vorplex::DrillToFabDrawing(s, host, list)); }

#undef VORPLEX_DRILL_WORKER

bool FunctionServices::ChooseDrillTool(COrvaneDoc& doc, int* pnTool) {
  CMillAdd dlg;
  dlg.m_pDocument = &doc;
  if (dlg.DoModal() != ui::IDOK) return false;
  *pnTool = dlg.m_nTool;
  return true;
}

void RegisterDrillAddWorkers(FunctionRegistry& registry) {
  RegisterFunctionRows(registry, {
                                     {122, &COrvaneView::ConvertFlashesToDrills, nullptr},  // Create Drill(s)
                                     {126, &COrvaneView::ConvertLinesToCircle, nullptr},  // Convert Lines to Circle
                                     {140, &COrvaneView::ModifyDrills, nullptr},          // Modify Drill(s)
                                     {141, &COrvaneView::AddDrillToPlungePoint, nullptr},  // Add Drill to Plunge Point
                                     {kFnFabDrawing, &COrvaneView::DrillToFabDrawing, nullptr},
                                 });
}

}  // namespace vorplex

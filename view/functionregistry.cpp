// The program's function registry and the stand-ins of the services still
// to come.
#include "view/functionregistry.h"

#include "fab/fabdialogs.h"
#include "nc/milltabledlg.h"
#include "platform/ui/uihost.h"
#include "view/functiontable.h"
#include "view/orvaneview.h"

namespace vorplex {

// Keeps the work registered for each function code and supplies the answers used for dialogs and
// tools when no other services are set. RegisterFunctionRows turns a family's rows into callables,
// and WorkOf finds them by code. The not-built set is separate from that work, so registering a
// worker does not by itself make IsBuilt true.
bool FunctionServices::RunToolTable(COrvaneDoc& /*doc*/) {
  CMillTable dlg;
  return dlg.DoModal() == ui::IDOK;
}

void FunctionServices::RunOffsetSettings(COrvaneView& view) { view.OnOffsetSettings(); }

// Codes other than kFnEpoxy get false, the same answer as a cancelled dialog.
bool FunctionServices::RunPairSettings(COrvaneView& /*view*/, int nCode) {
  if (nCode != kFnEpoxy) return false;
  CEpoxy dlg;
  return dlg.DoModal() == ui::IDOK;
}

void FunctionServices::DoMeasureQuery(COrvaneView& view) {
  view.DoMeasureQuery(view.m_ptCursor, view.m_dCursorX, view.m_dCursorY);
}

void FunctionServices::TrackMeasure(COrvaneView& view, int x, int y, double wx, double wy) {
  view.TrackMeasureLine(x, y, wx, wy);
}

void FunctionServices::AddDrillText(COrvaneView& view) { view.AddDrillText(); }

void FunctionServices::CreateText(COrvaneView& view) { view.CreateText(); }

void FunctionServices::CreateDimension(COrvaneView& view, int nType) { view.CreateDimension(nType); }

void FunctionServices::DrawEditBufferPreview(COrvaneView& view) { view.DrawEditBufferPreview(); }

int FunctionServices::RunPcbReport(COrvaneView& /*view*/, int /*nQuoteMode*/) { return ui::IDCANCEL; }

FunctionRegistry::FunctionRegistry(bool bAllBuilt) {
  if (!bAllBuilt) m_notBuilt.insert(FunctionCodesNotBuilt().begin(), FunctionCodesNotBuilt().end());
  // Inserted even with bAllBuilt, so 107 counts as not built in every registry.
  m_notBuilt.insert(FunctionCodesNeverOffered().begin(), FunctionCodesNeverOffered().end());
}

// Replaces the whole entry: a second call for a code drops both its earlier worker and its click
// step.
void FunctionRegistry::Register(int nCode, FunctionWork work) { m_work[nCode] = std::move(work); }

const FunctionWork* FunctionRegistry::WorkOf(int nCode) const {
  auto it = m_work.find(nCode);
  return it == m_work.end() || !it->second.Any() ? nullptr : &it->second;
}

FunctionServices& FunctionRegistry::Services() const {
  static FunctionServices standIns;
  return m_pServices ? *m_pServices : standIns;
}

void RegisterFunctionRows(FunctionRegistry& registry, std::initializer_list<FunctionRow> rows) {
  for (const FunctionRow& row : rows) {
    FunctionWork work;
    // The member pointer is captured by value because the row is gone once the initializer list
    // ends; a null one leaves the function empty.
    if (row.worker) work.worker = [member = row.worker](COrvaneView& v, BeamList& list) { (v.*member)(list); };
    if (row.clickStep) work.clickStep = [member = row.clickStep](COrvaneView& v) { (v.*member)(); };
    registry.Register(row.nCode, std::move(work));
  }
}

FunctionRegistry& GetFunctionRegistry() {
  static FunctionRegistry registry;
  // Runs once, on the first call. The families must use the registry they are given, since calling
  // back here would re-enter this initialization.
  static const bool registered = (RegisterEditWorkers(registry), RegisterConstructWorkers(registry),
                                  RegisterDrillAddWorkers(registry), RegisterLayerWorkers(registry),
                                  RegisterJoinWorkers(registry), RegisterTextWorkers(registry), true);
  (void)registered;
  return registry;
}

}  // namespace vorplex

// Edit > Join > Group: the selected open paths chained layer by layer into
// boundaries, closed ones optionally filled, the ends of open ones marked
// on a layer of their own, and the count reported.
#include <algorithm>
#include <array>
#include <vector>

#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/ui/uihost.h"
#include "platform/ui/waitcursor.h"
#include "view/functionregistry.h"
#include "view/functiontable.h"
#include "view/orvaneview.h"
#include "view/treskdlg.h"
#include "view/viewmath.h"

namespace vorplex {

namespace {

const char* const kMarkerLayer = "Tresk Open Markers";
constexpr double kMinMarkerSize = 0.02;  // inches
constexpr int kMarkerTolerance = 50;      // ten-thousandths of an inch

}  // namespace

void COrvaneView::JoinAndFixBoundaries(BeamList& list) {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  CTresk dlg(&doc);
  if (dlg.DoModal() != ui::IDOK) {
    RedrawObjectList(list, kRedrawNormal);
    return;
  }
  int total = 0, open = 0;
  {
    ui::WaitCursor wait;
    BeginEdit(list, true);
    std::array<BeamList, kMaxLayer + 1> byLayer;
    for (COrvaneBeam* p : list)
      if (p->m_nLayer >= 0 && p->m_nLayer <= kMaxLayer) byLayer[static_cast<size_t>(p->m_nLayer)].AddTail(p);
    for (int l = 1; l <= kMaxLayer; ++l) {
      const BeamList& pieces = byLayer[static_cast<size_t>(l)];
      if (pieces.IsEmpty()) continue;
      if (dlg.m_nJoinMethod == 1) doc.JoinBoundariesAtIntersections(&pieces, dlg.m_dTolerance, true);
      else doc.JoinBoundaries(&pieces, dlg.m_dTolerance, true);
    }
    const int poex = dlg.m_bFillClosed ? doc.FindOrAddAperture(true, 0, "Poex", 0.0, 0.0, 0) : -1;
    int diamond = -1;
    const int markers = dlg.m_bDisplayMarkers ? dlg.m_nMarkerLayer : 0;
    if (markers > 0 && markers <= kMaxLayer) {
      const double size = std::max(dlg.m_dTolerance / 100000.0, kMinMarkerSize);
      diamond = doc.FindOrAddAperture(true, 0, "Diamond", size, size, kMarkerTolerance);
      const size_t m = static_cast<size_t>(markers);
      doc.m_astrLayerName[m] = kMarkerLayer;
      doc.m_astrLayerFile[m] = kMarkerLayer;
      doc.m_anLayerHidden[m] = 0;
      doc.m_astrLayerType[m] = "Temporary";
      doc.m_nCurrentLayer = markers;
      doc.m_bTranslucent = 1;
    }
    // The markers go to the object list only: Undo takes the boundaries
    // back and leaves them until the next run clears their layer.
    std::vector<COrvaneBeam*> made;
    for (COrvaneBeam* p : doc.m_listAdded) made.push_back(p);
    total = static_cast<int>(made.size());
    for (COrvaneBeam* p : made) {
      if (!doc.IsPolylineClosed(p)) {
        ++open;
        if (markers > 0 && diamond >= 0 && p->m_pVertices && p->m_nVertices > 0) {
          const ImportVertex& a = p->m_pVertices[0];
          const ImportVertex& b = p->m_pVertices[p->m_nVertices - 1];
          doc.AddFlashObject(TruncToInt(a.m_dX), TruncToInt(a.m_dY), diamond + 10, markers);
          doc.AddFlashObject(TruncToInt(b.m_dX), TruncToInt(b.m_dY), diamond + 10, markers);
        }
      } else if (poex >= 0) {
        p->m_nDcode = poex + 10;
        doc.ApplyApertureShape(p, "Poex", 1, 1);
      }
    }
  }
  ui::AfxMessageBox(StrFormat("Boundary Join & Fix Report:\n\nClosed:\t%d\nOpen:\t%d\n----------------\nTotal:\t%d",
                              total - open, open, total),
                    ui::MB_ICONINFORMATION);
  Invalidate();
}

void RegisterJoinWorkers(FunctionRegistry& registry) {
  RegisterFunctionRows(registry, {{kFnTresk, &COrvaneView::JoinAndFixBoundaries, nullptr}});
}

}  // namespace vorplex

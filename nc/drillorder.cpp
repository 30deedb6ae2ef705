// The automatic NC order.
#include "nc/drillorder.h"

#include <unordered_map>
#include <vector>

#include "document/orvanedoc.h"
#include "platform/ui/uihost.h"

namespace vorplex {

void BuildZigzagDrillOrder(COrvaneDoc& doc) {
  ui::Host().BeginWaitCursor();
  doc.m_listUserOrder.RemoveAll();
  if (doc.m_pDrillTools) {
    // The tools' D-codes, and every object of such a D-code bucketed by
    // pass once, in object-list order.
    std::unordered_map<int, std::vector<COrvaneBeam*>> buckets[2];
    for (int t = 1; t < kDrillToolCount; ++t) {
      const int dcode = doc.m_pDrillTools[static_cast<size_t>(t)].m_nDcode;
      if (dcode != 0) {
        buckets[0].try_emplace(dcode);
        buckets[1].try_emplace(dcode);
      }
    }
    for (COrvaneBeam* p : doc.m_listBeams) {
      const int pass = p->m_nVertices == 0 ? 0 : p->m_nVertices > 1 ? 1 : -1;
      if (pass < 0) continue;
      auto it = buckets[pass].find(p->m_nDcode);
      if (it != buckets[pass].end()) it->second.push_back(p);
    }
    for (int pass = 0; pass < 2; ++pass) {
      for (int t = 1; t < kDrillToolCount; ++t) {
        const int dcode = doc.m_pDrillTools[static_cast<size_t>(t)].m_nDcode;
        if (dcode == 0) continue;
        const std::vector<COrvaneBeam*>& objects = buckets[pass][dcode];
        if (objects.empty()) continue;
        BeamList tool;
        for (COrvaneBeam* p : objects) tool.AddTail(p);
        doc.ZigzagSort(tool, doc.m_nSortBand);
        doc.m_listUserOrder.AddTail(tool);
      }
    }
  }
  ui::Host().EndWaitCursor();
}

}  // namespace vorplex

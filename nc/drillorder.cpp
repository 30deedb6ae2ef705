// The automatic NC order.
#include "nc/drillorder.h"

#include <unordered_map>
#include <vector>

#include "document/orvanedoc.h"
#include "platform/ui/uihost.h"

namespace vorplex {

void VisitNcOrder(COrvaneDoc& doc, const std::vector<COrvaneBeam*>& objects, bool bSort,
                  const std::function<bool(size_t)>& take,
                  const std::function<void(int nPass, int nTool, BeamList& group)>& visit) {
  if (!doc.m_pDrillTools) return;
  // The tools' D-codes, and the index of every object of such a D-code
  // bucketed by pass once, in list order.
  std::unordered_map<int, std::vector<size_t>> buckets[2];
  for (int t = 1; t < kDrillToolCount; ++t) {
    const int dcode = doc.m_pDrillTools[static_cast<size_t>(t)].m_nDcode;
    if (dcode != 0) {
      // Two tools may share a D-code; try_emplace then keeps the one bucket.
      buckets[0].try_emplace(dcode);
      buckets[1].try_emplace(dcode);
    }
  }
  for (size_t i = 0; i < objects.size(); ++i) {
    const COrvaneBeam* p = objects[i];
    // No vertices is pass 0 and two or more is pass 1; an object with exactly one vertex belongs
    // to neither and is left out.
    const int pass = p->m_nVertices == 0 ? 0 : p->m_nVertices > 1 ? 1 : -1;
    if (pass < 0) continue;
    auto it = buckets[pass].find(p->m_nDcode);
    if (it != buckets[pass].end()) it->second.push_back(i);
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (int t = 1; t < kDrillToolCount; ++t) {
      const int dcode = doc.m_pDrillTools[static_cast<size_t>(t)].m_nDcode;
      if (dcode == 0) continue;
      BeamList group;
      // The bucket is not used up, so tools sharing a D-code read the same one, and take is asked
      // anew at each turn; a visit can thus change what a later group gets.
      for (size_t i : buckets[pass][dcode])
        if (take(i)) group.AddTail(objects[i]);
      // Tools without objects cause neither a sort nor a visit.
      if (group.IsEmpty()) continue;
      if (bSort) doc.ZigzagSort(group, doc.m_nSortBand);
      visit(pass, t, group);
    }
  }
}

void BuildZigzagDrillOrder(COrvaneDoc& doc) {
  ui::Host().BeginWaitCursor();
  doc.m_listUserOrder.RemoveAll();
  std::vector<COrvaneBeam*> live;
  live.reserve(static_cast<size_t>(doc.m_listBeams.GetCount()));
  // The objects are copied to a vector because VisitNcOrder buckets them by index.
  for (COrvaneBeam* p : doc.m_listBeams) live.push_back(p);
  VisitNcOrder(doc, live, true, [](size_t) { return true; },
               [&doc](int, int, BeamList& group) { doc.m_listUserOrder.AddTail(group); });
  ui::Host().EndWaitCursor();
}

}  // namespace vorplex

// The query-test document with what the fill tests share: Round apertures,
// rectangles and polygons in mils, and the objects a fill made.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "tests/geometry/queries/queries_fixture.h"

namespace vorplex {

// The vertices of a path in mils.
inline std::vector<std::pair<double, double>> Mils(const COrvaneBeam* b) {
  std::vector<std::pair<double, double>> v;
  for (int i = 0; i < b->m_nVertices; ++i)
    v.emplace_back(b->m_pVertices[i].m_dX / 1000.0, b->m_pVertices[i].m_dY / 1000.0);
  return v;
}

class FillTest : public QueryTest {
 protected:
  // The D-code of a Round aperture of the size (inch).
  int Round(double dInch) {
    int slot = doc->FindOrAddAperture(true, 0, "Round", dInch, dInch, 0);
    EXPECT_GE(slot, 0);
    return slot + 10;
  }
  // A closed path through the corners (mils), back to the first.
  COrvaneBeam* Polygon(int nDcode, const std::vector<std::pair<int, int>>& mils, int nLayer = 1) {
    int mode = 0;
    for (auto [x, y] : mils) {
      doc->PushVertex(x * 1000, y * 1000, mode, 0.0, 0);
      mode = 1;
    }
    doc->PushVertex(0, 0, 2, 0.0, 0);
    return doc->CommitEditBuffer(nDcode, nLayer);
  }
  COrvaneBeam* Box(int nDcode, int left, int top, int right, int bottom, int nLayer = 1) {
    return Polygon(nDcode, {{left, top}, {right, top}, {right, bottom}, {left, bottom}}, nLayer);
  }
  // Remembers the objects there are now; Made() gives those added since,
  // in list order.
  void Mark() {
    before_.clear();
    for (COrvaneBeam* b : doc->m_listBeams) before_.insert(b);
  }
  std::vector<COrvaneBeam*> Made() const {
    std::vector<COrvaneBeam*> out;
    for (COrvaneBeam* b : doc->m_listBeams)
      if (!before_.count(b)) out.push_back(b);
    return out;
  }
  std::set<const COrvaneBeam*> before_;
};

}  // namespace vorplex

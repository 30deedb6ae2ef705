// The query fixture (a reset document, a headless UI host) with the path
// makers and vertex checks the path-edit tests share.
#pragma once

#include <cmath>
#include <vector>

#include "../queries/queries_fixture.h"

namespace vorplex {

class PathEditTest : public QueryTest {
 protected:
  void SetUp() override {
    QueryTest::SetUp();
    doc->SetAperture(0, "Round", 100, 100, "");  // D10, 10 mils
  }
  // A closed square with its lower left corner at (x, y), side s
  // (micro-inch), counter-clockwise or clockwise.
  COrvaneBeam* Square(int x, int y, int s, bool bCcw, int nDcode = 10) {
    if (bCcw) return Path(nDcode, {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}, {x, y}});
    return Path(nDcode, {{x, y}, {x, y + s}, {x + s, y + s}, {x + s, y}, {x, y}});
  }
  int ObjectCount() const { return doc->m_listBeams.GetCount(); }
  static DPoint V(const COrvaneBeam* b, int i) { return DPoint(b->m_pVertices[i]); }
  // The box of a path's vertices (micro-inch).
  struct Box {
    double x0, y0, x1, y1;
  };
  static Box VertexBox(const COrvaneBeam* b) {
    Box r{b->m_pVertices[0].m_dX, b->m_pVertices[0].m_dY, b->m_pVertices[0].m_dX, b->m_pVertices[0].m_dY};
    for (int i = 1; i < b->m_nVertices; ++i) {
      r.x0 = std::min(r.x0, b->m_pVertices[i].m_dX), r.x1 = std::max(r.x1, b->m_pVertices[i].m_dX);
      r.y0 = std::min(r.y0, b->m_pVertices[i].m_dY), r.y1 = std::max(r.y1, b->m_pVertices[i].m_dY);
    }
    return r;
  }
  static int CountFlag(const COrvaneBeam* b, int nFlag) {
    int n = 0;
    for (int i = 0; i < b->m_nVertices; ++i) n += b->m_pVertices[i].m_nArcFlag == nFlag;
    return n;
  }
};

}  // namespace vorplex

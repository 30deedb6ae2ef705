// The automatic NC order: flashes before paths, tool by tool, each tool's
// objects in a zigzag over the sort box bands.
#include "nc/drillorder.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixture.h"

namespace nctest {
namespace {

using vorplex::COrvaneBeam;

class DrillOrder : public NcDocTest {
 protected:
  void SetUp() override {
    NcDocTest::SetUp();
    Aperture(10, "Round", 100, 100);
    Aperture(11, "Round", 200, 200);
    Aperture(12, "Round", 300, 300);
    NameLayer(1, "drill", "Drill Top");
    doc_->m_nSortBand = 1000;
  }
  std::vector<COrvaneBeam*> Order() const {
    std::vector<COrvaneBeam*> out;
    for (COrvaneBeam* p : doc_->m_listUserOrder) out.push_back(p);
    return out;
  }
  COrvaneBeam* Segment(int dcode, int x1, int y1, int x2, int y2) {
    return doc_->AddSegmentObject({x1 * 1000.0, y1 * 1000.0}, {x2 * 1000.0, y2 * 1000.0}, dcode, 1);
  }
};

TEST_F(DrillOrder, FlashesThenPathsToolByToolInZigzag) {
  // Tool 1 is D11 and tool 2 is D10: the tool number orders, not the D-code.
  BindTool(1, 11, 200);
  BindTool(2, 10, 100);
  // Band centres at multiples of 1000 mils: y = 0 is an even band (left to
  // right), y = 1000 the odd band above it (right to left).
  COrvaneBeam* a = Flash(10, 1, 0, 1000);
  COrvaneBeam* slot = Segment(10, 0, 3000, 500, 3000);
  COrvaneBeam* b = Flash(10, 1, 2000, 0);
  COrvaneBeam* c = Flash(11, 1, 4000, 4000);
  COrvaneBeam* d = Flash(10, 1, 2000, 1000);
  COrvaneBeam* unbound = Flash(12, 1, 0, 0);
  COrvaneBeam* e = Flash(10, 1, 0, 0);
  COrvaneBeam* route = Segment(11, 0, 5000, 900, 5000);
  doc_->m_listUserOrder.AddTail(unbound);  // a stale user order goes first
  vorplex::BuildZigzagDrillOrder(*doc_);
  const std::vector<COrvaneBeam*> expected = {c, e, b, d, a, route, slot};
  EXPECT_EQ(Order(), expected);
  EXPECT_EQ(host_.waitCursorDepth, 0);
}

TEST_F(DrillOrder, OneVertexObjectsAndUnboundToolsStayOut) {
  BindTool(3, 10, 100);
  COrvaneBeam* f = Flash(10, 1, 0, 0);
  COrvaneBeam* odd = Segment(10, 0, 0, 100, 0);
  odd->m_nVertices = 1;  // a vertex list of one point is neither a flash nor a path
  vorplex::BuildZigzagDrillOrder(*doc_);
  EXPECT_EQ(Order(), std::vector<COrvaneBeam*>{f});
  // No tool at all: an empty order.
  Tool(3).m_nDcode = 0;
  vorplex::BuildZigzagDrillOrder(*doc_);
  EXPECT_TRUE(doc_->m_listUserOrder.IsEmpty());
}

}  // namespace
}  // namespace nctest

// Flash outlines, the circle and point-list builders, and rout outlines of
// flashes.
#include <gtest/gtest.h>

#include <cmath>

#include "macros_fixture.h"

namespace macrotest {
namespace {

using namespace vorplex;

// Source flashes go on layer 1 and outlines on layer 4, so Made() can tell the results from their
// inputs by layer alone. Outlines pile up there during a test, which is why later checks look at
// made[1] or made[2].
class OutlineTest : public MacroDocTest {
 protected:
  void SetUp() override {
    // Has to come first, since it creates the document that the lines below set up.
    MacroDocTest::SetUp();
    // Outlines are drawn with D10 on layer 4 for the run.
    Aperture(0, "Round", 50, 50);
    doc_->m_nCurrentAperture = 10;
    doc_->m_nCurrentLayer = 4;
  }
  // The outline objects made (layer 4), in order.
  std::vector<COrvaneBeam*> Made() const { return ObjectsOnLayer(4); }
  // Shoelace sum: positive for counter-clockwise, negative for clockwise. The loop does not join
  // the last vertex to the first, so the outline must repeat its first point. For the unit square
  // (0,0), (1,0), (1,1), (0,1), (0,0) the terms are 0, 1, 1, 0 and the area is 1.
  static double SignedArea(const COrvaneBeam* b) {
    double a = 0;
    for (int i = 0; i + 1 < b->m_nVertices; ++i)
      a += b->m_pVertices[i].m_dX * b->m_pVertices[i + 1].m_dY - b->m_pVertices[i + 1].m_dX * b->m_pVertices[i].m_dY;
    return a / 2;
  }
  // Checks the distance of the vertices from the centre, to one unit. It says nothing about their
  // number, direction or closure, which tests check separately where they matter.
  static void ExpectOnCircle(const COrvaneBeam* b, double cx, double cy, double r) {
    for (int i = 0; i < b->m_nVertices; ++i)
      EXPECT_NEAR(std::hypot(b->m_pVertices[i].m_dX - cx, b->m_pVertices[i].m_dY - cy), r, 1.0) << i;
  }
  static void ExpectPoints(const COrvaneBeam* b, const std::vector<DPoint>& pts) {
    // The expected list must include the closing point. On a mismatch this leaves the helper
    // before the loop can read past the vertices, but the calling test carries on.
    ASSERT_EQ(b->m_nVertices, static_cast<int>(pts.size()));
    for (size_t i = 0; i < pts.size(); ++i) {
      EXPECT_NEAR(b->m_pVertices[i].m_dX, pts[i].x, 0.5) << i;
      EXPECT_NEAR(b->m_pVertices[i].m_dY, pts[i].y, 0.5) << i;
    }
  }
};

// A size of 600 ten-thousandths is 0.06 in, so the radius is 30,000 units. The circle starts and
// ends at its rightmost point. Its area may differ by 1% from the true one, because chords between
// points on the circle enclose slightly less.
TEST_F(OutlineTest, RoundFlashGivesOneCounterClockwiseCircle) {
  COrvaneBeam* f = Flash(Aperture(1, "Round", 600, 600), 0, 0, 1);
  doc_->FlashToOutline(f);
  std::vector<COrvaneBeam*> made = Made();
  ASSERT_EQ(made.size(), 1u);
  const COrvaneBeam* c = made[0];
  EXPECT_EQ(c->m_nDcode, 10);
  ExpectOnCircle(c, 0, 0, 30000);
  EXPECT_DOUBLE_EQ(c->m_pVertices[0].m_dX, 30000);
  EXPECT_DOUBLE_EQ(c->m_pVertices[0].m_dY, 0);
  EXPECT_DOUBLE_EQ(c->m_pVertices[c->m_nVertices - 1].m_dX, 30000);
  EXPECT_GT(SignedArea(c), 0);
  EXPECT_NEAR(SignedArea(c), 3.14159 * 30000.0 * 30000.0, 0.01 * 3.14159 * 30000.0 * 30000.0);
  // Not in the undo step: the command collects what the list gained.
  EXPECT_EQ(doc_->m_listAdded.GetCount(), 0);
}

// The outer circle comes first and the inner one, from the y size of 400, second.
TEST_F(OutlineTest, DonutAndThermalGiveTwoCircles) {
  for (const char* shape : {"Donut", "Thermal"}) {
    // Removes the outlines of the previous shape, without which the second round would find four
    // circles.
    doc_->ClearLayer(4);
    doc_->FlashToOutline(Flash(Aperture(1, shape, 600, 400), 1000000, 0, 1));
    std::vector<COrvaneBeam*> made = Made();
    ASSERT_EQ(made.size(), 2u) << shape;
    ExpectOnCircle(made[0], 1000000, 0, 30000);
    ExpectOnCircle(made[1], 1000000, 0, 20000);
  }
}

// The custom aperture is declared as 300 by 200 but takes its size from its definition. A circle
// of 0.01 in gives 100, hence a radius of 5,000 and not 15,000.
TEST_F(OutlineTest, CustomAndTargetOutlineAsCirclesOfHalfTheirX) {
  doc_->FlashToOutline(Flash(Aperture(1, "Target", 400, 400), 0, 0, 1));
  doc_->FlashToOutline(Flash(Aperture(2, "Custom", 300, 200, "C*1,1,0.0100,0.0000,0.0000*"), 0, 0, 1));
  std::vector<COrvaneBeam*> made = Made();
  ASSERT_EQ(made.size(), 2u);
  ExpectOnCircle(made[0], 0, 0, 20000);
  // The custom aperture's size is that of its drawing: 0.01 in.
  ASSERT_EQ(doc_->m_pApertureSize[2].x, 100);
  ExpectOnCircle(made[1], 0, 0, 5000);
}

// Both lists run counter-clockwise and close on their first point. The rectangle starts at its top
// right corner, the diamond at its right tip.
TEST_F(OutlineTest, RectAndDiamondArePointLists) {
  doc_->FlashToOutline(Flash(Aperture(1, "Rect", 600, 400), 0, 0, 1));
  doc_->FlashToOutline(Flash(Aperture(2, "Diamond", 600, 400), 0, 0, 1));
  std::vector<COrvaneBeam*> made = Made();
  ASSERT_EQ(made.size(), 2u);
  ExpectPoints(made[0], {{30000, 20000}, {-30000, 20000}, {-30000, -20000}, {30000, -20000}, {30000, 20000}});
  ExpectPoints(made[1], {{30000, 0}, {0, 20000}, {-30000, 0}, {0, -20000}, {30000, 0}});
}

// With equal sizes the two end centres fall together and the ends form a full circle. For 600 by
// 200 the radius is 10,000 and the centres lie at +-(30,000 - 10,000) = +-20,000.
TEST_F(OutlineTest, OblongOfEqualSizesIsTwoHalfCircles) {
  doc_->FlashToOutline(Flash(Aperture(1, "Oblong", 400, 400), 0, 0, 1));
  std::vector<COrvaneBeam*> made = Made();
  ASSERT_EQ(made.size(), 1u);
  ExpectOnCircle(made[0], 0, 0, 20000);
  EXPECT_GT(SignedArea(made[0]), 0);
  // A wide oblong: straight sides at +-hy, round ends about (+-d, 0).
  doc_->FlashToOutline(Flash(Aperture(2, "Oblong", 600, 200), 0, 0, 1));
  made = Made();
  ASSERT_EQ(made.size(), 2u);
  for (int i = 0; i < made[1]->m_nVertices; ++i) {
    const ImportVertex& v = made[1]->m_pVertices[i];
    // Gives the nearest point on the line between the end centres, so one distance check covers
    // sides and ends: (20000, 10000) is measured from x 20,000 and so is the tip (30000, 0), both
    // 10,000 away.
    const double cx = std::clamp(v.m_dX, -20000.0, 20000.0);
    EXPECT_NEAR(std::hypot(v.m_dX - cx, v.m_dY), 10000, 1) << i;
  }
}

// Eight corners and a ninth vertex that closes on the first. The tolerance of 30 units leaves room
// for rounding in the corner positions.
TEST_F(OutlineTest, OctagonFlatsLieAtTheHalfSizes) {
  doc_->FlashToOutline(Flash(Aperture(1, "Octagon", 600, 400), 0, 0, 1));
  std::vector<COrvaneBeam*> made = Made();
  ASSERT_EQ(made.size(), 1u);
  ASSERT_EQ(made[0]->m_nVertices, 9);
  // Corners 0 and 7 bound the right flat, 1 and 2 the top one.
  EXPECT_NEAR(made[0]->m_pVertices[0].m_dX, 30000, 30);
  EXPECT_NEAR(made[0]->m_pVertices[7].m_dX, 30000, 30);
  EXPECT_NEAR(made[0]->m_pVertices[1].m_dY, 20000, 30);
  EXPECT_NEAR(made[0]->m_pVertices[2].m_dY, 20000, 30);
  EXPECT_NEAR(made[0]->m_pVertices[8].m_dX, made[0]->m_pVertices[0].m_dX, 30);
}

// The path starts at the lower end of the straight right side: x is half of 800, y is -(20,000 -
// 10,000).
TEST_F(OutlineTest, RoundRectHasFourQuarterArcs) {
  doc_->FlashToOutline(Flash(Aperture(1, "RoundRect", 800, 400), 0, 0, 1));
  std::vector<COrvaneBeam*> made = Made();
  ASSERT_EQ(made.size(), 1u);
  const COrvaneBeam* b = made[0];
  EXPECT_DOUBLE_EQ(b->m_pVertices[0].m_dX, 40000);
  EXPECT_DOUBLE_EQ(b->m_pVertices[0].m_dY, -10000);
  // Every vertex lies on the rectangle shrunk by the radius 10,000, grown
  // again by it.
  for (int i = 0; i < b->m_nVertices; ++i) {
    const ImportVertex& v = b->m_pVertices[i];
    // Picks the nearest point of the shrunk rectangle. A vertex halfway round the top right arc,
    // about (37071, 17071), is measured from (30000, 10000), and 7,071 both ways is a distance of
    // 10,000.
    const double nx = std::clamp(v.m_dX, -30000.0, 30000.0), ny = std::clamp(v.m_dY, -10000.0, 10000.0);
    EXPECT_NEAR(std::hypot(v.m_dX - nx, v.m_dY - ny), 10000, 1) << i;
  }
  EXPECT_GT(SignedArea(b), 0);
}

TEST_F(OutlineTest, DegenerateFlashesMakeNothing) {
  // Under 0.001 in, a path, an unset D-code, a locked layer.
  doc_->FlashToOutline(Flash(Aperture(1, "Round", 9, 600), 0, 0, 1));
  doc_->FlashToOutline(Flash(Aperture(2, "Rect", 0, 0), 0, 0, 1));
  doc_->FlashToOutline(Path(Aperture(3, "Round", 100, 100), {{0, 0}, {1000, 0}}));
  doc_->FlashToOutline(nullptr);
  COrvaneBeam* odd = Flash(12, 0, 0, 1);
  // Changed after the flash exists, so that the object itself is valid and only its D-code points
  // to no aperture.
  odd->m_nDcode = 5000;
  doc_->FlashToOutline(odd);
  EXPECT_TRUE(Made().empty());
  // It is the layer receiving the outline that is locked, not the one the flash is on. The flash
  // below is of a size that otherwise gives a circle.
  doc_->m_anLayerLocked[4] = 1;
  doc_->FlashToOutline(Flash(Aperture(4, "Round", 600, 600), 0, 0, 1));
  EXPECT_TRUE(Made().empty());
}

// The count follows from the step: 2 * pi / 0.0005 is about 12,566 vertices for one turn. The last
// argument set to 1 goes round a second time, which would need about 25,100.
TEST_F(OutlineTest, CircleScratchIsSizedFromTheArcStepOrRefused) {
  const double c[2] = {0, 0};
  // 0.0005 rad needs some 12,600 vertices, far more than the usual 800.
  doc_->m_dArcStep = 0.0005;
  doc_->CircleOutline(c, 30000, kArcCounterClockwise, 0);
  std::vector<COrvaneBeam*> made = Made();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_GT(made[0]->m_nVertices, 12000);
  ExpectOnCircle(made[0], 0, 0, 30000);
  EXPECT_DOUBLE_EQ(made[0]->m_pVertices[made[0]->m_nVertices - 1].m_dX, 30000);
  // Twice the circle no longer fits: refused whole, with the complaint.
  doc_->CircleOutline(c, 30000, kArcCounterClockwise, 1);
  // The count must not change: a refused circle leaves no partial outline behind, only the entry
  // in the log.
  EXPECT_EQ(Made().size(), 1u);
  EXPECT_NE(doc_->m_strImportErrorLog.find("@@41\n"), std::string::npos);
  // A zero or broken radius makes nothing.
  doc_->m_dArcStep = 0.07;
  doc_->CircleOutline(c, 0, kArcCounterClockwise, 0);
  doc_->CircleOutline(c, std::nan(""), kArcCounterClockwise, 0);
  doc_->CircleOutline(nullptr, 100, kArcCounterClockwise, 0);
  EXPECT_EQ(Made().size(), 1u);
  doc_->CircleOutline(c, 1000, kArcClockwise, 1);
  made = Made();
  ASSERT_EQ(made.size(), 2u);
  // Going round twice doubles the signed area but keeps its sign, so negative still means
  // clockwise.
  EXPECT_LT(SignedArea(made[1]), 0);
}

// The third field is the kind. Kind 1 starts an arc and uses the two entries after it, centre and
// end: here from (10000, 0) about the origin to (0, 10000). The end then appears twice, as the
// last arc vertex with flag 2 and as a plain one with flag 0. The entry of kind 7 adds no vertex,
// so the outline ends at the origin.
TEST_F(OutlineTest, PointListReadsArcsAndBoundsItsBuffer) {
  // An arc end of kind 0 is read again as a plain point.
  const OutlinePoint arc[] = {{0, 0, 0}, {10000, 0, 1.0}, {0, 0, 0}, {0, 10000, 0}, {0, 0, 0}, {5, 5, 7.0}};
  doc_->PointListOutline(arc, 6, kArcCounterClockwise);
  std::vector<COrvaneBeam*> made = Made();
  ASSERT_EQ(made.size(), 1u);
  const COrvaneBeam* b = made[0];
  EXPECT_DOUBLE_EQ(b->m_pVertices[0].m_dX, 0);
  EXPECT_DOUBLE_EQ(b->m_pVertices[1].m_dX, 10000);
  EXPECT_EQ(b->m_pVertices[b->m_nVertices - 3].m_nArcFlag, 2);
  EXPECT_DOUBLE_EQ(b->m_pVertices[b->m_nVertices - 2].m_dY, 10000);
  EXPECT_EQ(b->m_pVertices[b->m_nVertices - 2].m_nArcFlag, 0);
  EXPECT_DOUBLE_EQ(b->m_pVertices[b->m_nVertices - 1].m_dX, 0);
  // An arc start without its end adds nothing; so does an empty list.
  const OutlinePoint cut[] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 1.0}, {0, 0, 0}};
  doc_->PointListOutline(cut, 4, kArcCounterClockwise);
  doc_->PointListOutline(cut, 0, kArcCounterClockwise);
  made = Made();
  ASSERT_EQ(made.size(), 2u);
  // The two plain points before the cut arc remain. The empty list made no object at all, which
  // the count of 2 above shows.
  EXPECT_EQ(made[1]->m_nVertices, 2);
  // More points than the buffer holds: refused, not overrun.
  std::vector<OutlinePoint> many(20000);
  for (size_t i = 0; i < many.size(); ++i) many[i] = {static_cast<double>(i) * 1000, 0, 0};
  doc_->PointListOutline(many.data(), static_cast<int>(many.size()), kArcCounterClockwise);
  EXPECT_EQ(Made().size(), 2u);
  EXPECT_NE(doc_->m_strImportErrorLog.find("@@41\n"), std::string::npos);
}

// The records field counts entries of the point list and not vertices of the finished path, in
// which an arc becomes many vertices.
struct RoutCase {
  const char* shape;
  int x, y;
  int cleanup, plunge;
  size_t records;
};

// For the rectangle a single lap is 6 records: the start, four corners and the start again. The
// cleanup lap adds 5, since it goes on from the point already reached, and the plunge adds 1.
TEST_F(OutlineTest, RoutRecordCounts) {
  const RoutCase cases[] = {
      {"Rect", 600, 400, 0, 0, 6},       {"Rect", 600, 400, 1, 0, 11},      {"Rect", 600, 400, 1, 1, 12},
      {"RoundRect", 800, 400, 1, 0, 28}, {"RoundRect", 400, 800, 1, 0, 27}, {"RoundRect", 800, 400, 0, 1, 15},
      {"Oblong", 600, 200, 1, 0, 15},    {"Round", 600, 600, 1, 1, 11},     {"Octagon", 600, 400, 0, 0, 10},
      {"Octagon", 600, 400, 1, 0, 18},   {"Square", 400, 400, 0, 0, 6},
  };
  int slot = 1;
  for (const RoutCase& c : cases) {
    // Each row takes a slot of its own, starting at 1 because slot 0 holds D10, with which the
    // outlines are drawn.
    COrvaneBeam* f = Flash(Aperture(slot++, c.shape, c.x, c.y), 0, 0, 1);
    std::vector<OutlinePoint> pts;
    ASSERT_TRUE(doc_->RoutOutlineRecords(f, c.cleanup, c.plunge, pts)) << c.shape;
    EXPECT_EQ(pts.size(), c.records) << c.shape << " " << c.x << "x" << c.y << " " << c.cleanup << c.plunge;
  }
}

// With both options the path begins at the centre of the pad, moves to the top middle and goes
// round twice: 1 + 6 + 5 = 12 points.
TEST_F(OutlineTest, RectRoutPathRunsClockwiseFromTheTopMiddle) {
  COrvaneBeam* f = Flash(Aperture(1, "Rect", 600, 400), 0, 0, 1);
  EXPECT_EQ(doc_->FlashToRoutOutline(f, 0, 0), 1);
  EXPECT_EQ(doc_->FlashToRoutOutline(f, 1, 1), 1);
  std::vector<COrvaneBeam*> made = Made();
  ASSERT_EQ(made.size(), 2u);
  ExpectPoints(made[0], {{0, 20000}, {30000, 20000}, {30000, -20000}, {-30000, -20000}, {-30000, 20000}, {0, 20000}});
  ExpectPoints(made[1], {{0, 0},
                         {0, 20000},
                         {30000, 20000},
                         {30000, -20000},
                         {-30000, -20000},
                         {-30000, 20000},
                         {0, 20000},
                         {30000, 20000},
                         {30000, -20000},
                         {-30000, -20000},
                         {-30000, 20000},
                         {0, 20000}});
  EXPECT_LT(SignedArea(made[0]), 0);
  // A square starts in the middle of its right side, going down.
  ASSERT_EQ(doc_->FlashToRoutOutline(Flash(Aperture(2, "Square", 400, 400), 0, 0, 1), 0, 0), 1);
  made = Made();
  ExpectPoints(made[2], {{20000, 0}, {20000, -20000}, {-20000, -20000}, {-20000, 20000}, {20000, 20000}, {20000, 0}});
}

// The round pad is given unequal sizes to show which one counts: 400 makes the radius 20,000,
// where the x size would make it 30,000. The path starts at the top. The octagon has 10 vertices,
// as it starts between two corners: that point, eight corners and the point again.
TEST_F(OutlineTest, RoutRoundUsesTheYSizeAndOctagonStartsOnItsRightFlat) {
  ASSERT_EQ(doc_->FlashToRoutOutline(Flash(Aperture(1, "Round", 600, 400), 0, 0, 1), 0, 0), 1);
  std::vector<COrvaneBeam*> made = Made();
  ASSERT_EQ(made.size(), 1u);
  ExpectOnCircle(made[0], 0, 0, 20000);
  EXPECT_DOUBLE_EQ(made[0]->m_pVertices[0].m_dY, 20000);
  EXPECT_LT(SignedArea(made[0]), 0);
  ASSERT_EQ(doc_->FlashToRoutOutline(Flash(Aperture(2, "Octagon", 600, 400), 0, 0, 1), 0, 0), 1);
  made = Made();
  const COrvaneBeam* o = made[1];
  ASSERT_EQ(o->m_nVertices, 10);
  EXPECT_DOUBLE_EQ(o->m_pVertices[0].m_dX, 30000);
  EXPECT_DOUBLE_EQ(o->m_pVertices[0].m_dY, 0);
  EXPECT_LT(o->m_pVertices[1].m_dY, 0);  // downwards first
  EXPECT_LT(SignedArea(o), 0);
}

// The return value is the caller's sign that no path exists. It must be 0 for shapes without a
// rout outline, for a size under the limit (9, or 0.0009 in) and for a null object.
TEST_F(OutlineTest, RoutOutlineReportsWhenNothingWasMade) {
  for (const char* shape : {"Donut", "Target", "Thermal", "Diamond"})
    EXPECT_EQ(doc_->FlashToRoutOutline(Flash(Aperture(1, shape, 600, 400), 0, 0, 1), 1, 1), 0) << shape;
  EXPECT_EQ(doc_->FlashToRoutOutline(Flash(Aperture(2, "Custom", 600, 400, "C*1,1,0.01,0,0*"), 0, 0, 1), 0, 0), 0);
  EXPECT_EQ(doc_->FlashToRoutOutline(Flash(Aperture(3, "Rect", 9, 400), 0, 0, 1), 0, 0), 0);
  EXPECT_EQ(doc_->FlashToRoutOutline(nullptr, 0, 0), 0);
  EXPECT_TRUE(Made().empty());
  // The rout layer is locked: no path, and the result says so.
  doc_->m_anLayerLocked[4] = 1;
  EXPECT_EQ(doc_->FlashToRoutOutline(Flash(Aperture(4, "Rect", 600, 400), 0, 0, 1), 0, 0), 0);
  EXPECT_TRUE(Made().empty());
}

}  // namespace
}  // namespace macrotest

// Vertex buffers, arc interpolation, the builders, the import commit and
// the object transforms.
#include <limits>
#include <cmath>

#include "doc_fixture.h"

namespace vorplex {
namespace {

// Builds paths, flashes, arcs, circles and ellipses on a fresh document and checks the kind,
// width, rectangle and points that come out. Push fills the edit buffer; a commit takes a D-code
// and a layer, turns the buffer into an object and empties it. The D-code is the aperture slot
// plus 10. Vertices are in thousandths of a mil, rectangles and points in whole mils, aperture
// sizes in tenths of a mil. The import tests further down reuse this document and its apertures
// but feed the import buffer instead.
class BuildTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    doc = NewDoc();
    // Sizes are tenths of a mil, so 100 is 10 mils across and reaches 5 mils to each side of a
    // path.
    doc->SetAperture(0, "Round", 100, 100, "");  // D10
    doc->SetAperture(1, "Rect", 75, 40, "");     // D11
    doc->SetAperture(2, "Poex", 0, 0, "");       // D12
    doc->SetAperture(3, "Square", 500, 500, "");  // D13
    doc->SetAperture(4, "Round", 10, 10, "");    // D14
  }
  // Mode 0 on the first point starts a new path and drops what the edit buffer held; mode 1
  // appends. Tests can therefore call Push repeatedly without clearing the buffer first.
  void Push(std::initializer_list<std::pair<int, int>> pts) {
    int mode = 0;
    for (auto [x, y] : pts) {
      doc->PushVertex(x, y, mode, 0.0, 0);
      mode = 1;
    }
  }
  std::unique_ptr<COrvaneDoc> doc;
};

// A path needs two vertices. The refused commit still empties the count and frees the buffer, so
// the next path does not start from leftovers.
TEST_F(BuildTest, OneVertexMakesNothing) {
  Push({{1000, 1000}});
  EXPECT_EQ(doc->CommitEditBuffer(10, 1), nullptr);
  EXPECT_EQ(doc->GetEditVertexCount(), 0);
  EXPECT_FALSE(doc->m_pEditBuffer.IsAllocated());
  EXPECT_TRUE(doc->m_listBeams.IsEmpty());
}

TEST_F(BuildTest, CommitTakesKindWidthAndRectangleFromTheAperture) {
  Push({{0, 0}, {10000, 5000}});
  COrvaneBeam* b = doc->CommitEditBuffer(11, 2);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->m_nKind, kBeamRectPath);
  // 75 tenths are 7.5 mils; the width is cut to 7, whereas the half sizes of the rectangle are
  // rounded.
  EXPECT_EQ(b->m_nWidth, 7);
  // Half sizes RoundNearest(75 x 0.05 = 3.75) = 4 and RoundNearest(2.0) = 2.
  EXPECT_EQ(b->m_rect, CRect(-4, -2, 14, 7));
  EXPECT_EQ(b->m_aPoints[1], CPoint(10, 5));
  EXPECT_EQ(doc->m_astrLayerName[2], "Layer2");
  EXPECT_EQ(doc->m_astrLayerFile[2], "Layer2");
  EXPECT_EQ(doc->m_aLayerExtents[2], b->m_rect);
  EXPECT_FALSE(doc->m_pEditBuffer.IsAllocated());
  EXPECT_EQ(b->m_dY, 0.0);
  // A D-code bound to an NC tool makes a rout path.
  doc->m_pDrillTools[3].m_nDcode = 10;
  Push({{0, 0}, {10000, 0}});
  COrvaneBeam* r = doc->CommitEditBuffer(10, 2);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->m_nKind, kBeamRoundPath);
  EXPECT_EQ(r->m_dY, 1.0);
}

TEST_F(BuildTest, PolygonRectangles) {
  Push({{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}, {0, 0}});
  COrvaneBeam* sq = doc->CommitEditBuffer(12, 1);
  ASSERT_NE(sq, nullptr);
  EXPECT_EQ(sq->m_nKind, kBeamPolygon);
  EXPECT_EQ(sq->m_nWidth, 1);
  EXPECT_EQ(sq->m_rect, CRect(0, 0, 10, 10));
  Push({{0, 5000}, {10000, 5000}});
  // Both ends lie at y 5, so the bare rectangle would have no height. It is grown by one mil on
  // each side: y becomes 4 to 6 and x becomes -1 to 11.
  COrvaneBeam* line = doc->CommitEditBuffer(12, 1);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->m_rect, CRect(-1, 4, 11, 6));
}

// A locked layer makes each of the four builders return null and add nothing. The four refusals
// leave a single message, and the layer name stays empty, so the default name is not given to a
// refused object.
TEST_F(BuildTest, LockedLayersRefuse) {
  doc->m_anLayerLocked[3] = 1;
  Push({{0, 0}, {1000, 0}});
  EXPECT_EQ(doc->CommitEditBuffer(10, 3), nullptr);
  EXPECT_EQ(doc->AddSegmentObject(DPoint(0, 0), DPoint(1, 1), 10, 3), nullptr);
  EXPECT_EQ(doc->AddFlashObject(0, 0, 10, 3), nullptr);
  Push({{0, 0}, {1000, 0}});
  EXPECT_EQ(doc->AddCircleFromCenter(10, 3), nullptr);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0], "Current Layer is Locked!\n\nNo Drawing can be preformed in this Layer!");
  EXPECT_TRUE(doc->m_listBeams.IsEmpty());
  EXPECT_EQ(doc->m_astrLayerName[3], "");
}

TEST_F(BuildTest, PushLimitsAndUndo) {
  doc->PushVertex(0, 0, 0, 0, 0);
  for (int i = 1; i < 15991; ++i) doc->PushVertex(i, 0, 1, 0, 0);
  EXPECT_EQ(doc->GetEditVertexCount(), 15991);
  EXPECT_TRUE(host_.Messages().empty());
  // After 15,991 pushes the next push is ignored; the first refused push
  // of a path says why, later ones are quiet.
  doc->PushVertex(5, 5, 1, 0, 0);
  EXPECT_EQ(doc->GetEditVertexCount(), 15991);
  doc->PushVertex(6, 6, 1, 0, 0);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0], "Boundary Limit of 16,000 Sides Reached!");
  // A new path may show it again.
  doc->PushVertex(0, 0, 0, 0, 0);
  // Starting over with mode 0 rearms the message. These 15,992 pushes make 15,993 with the first,
  // two past the limit, and bring one message more.
  for (int i = 1; i < 15993; ++i) doc->PushVertex(i, 0, 1, 0, 0);
  EXPECT_EQ(host_.Messages().size(), 2u);
  host_.shown.clear();
  doc->FreeEditBuffer();
  doc->PushVertex(1, 1, 1, 0, 0);  // no buffer: nothing
  EXPECT_EQ(doc->GetEditVertexCount(), 0);

  Push({{0, 0}, {1000, 0}, {2000, 0}});
  doc->UndoPolylineSegment();
  EXPECT_EQ(doc->GetEditVertexCount(), 2);
  Push({{0, 0}, {1000000, 0}});
  // Centre, start, end: a quarter turn of radius 1000000 that begins at the last pushed vertex, so
  // the arc joins the path.
  doc->PushArc(DPoint(1000000, 1000000), DPoint(1000000, 0), DPoint(2000000, 1000000), kArcCounterClockwise);
  EXPECT_GT(doc->GetEditVertexCount(), 4);
  // Flag 2 marks an arc's last vertex. The undo that follows has to remove the whole run of arc
  // vertices in one step, back to the vertex at (1000000, 0).
  EXPECT_EQ(doc->GetEditVertexFlag(doc->GetEditVertexCount() - 1), 2);
  doc->UndoPolylineSegment();
  ASSERT_EQ(doc->GetEditVertexCount(), 2);
  EXPECT_EQ(doc->GetEditVertexX(1), 1000000);
  EXPECT_FALSE(doc->m_pImportBuffer.IsAllocated());
  doc->SetEditVertexCount(0);
  doc->UndoPolylineSegment();
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0], "Draw Polyline: Everything has been Undone.");
}

TEST_F(BuildTest, ArcInterpolation) {
  const double r = 1000000;
  // InterpolateArc appends to the import buffer at m_nBufferCount, so a caller has to allocate the
  // buffer and set the count before the first call.
  doc->m_pImportBuffer.Allocate(16000);
  // Clockwise from angle 0.1 to 0.05: shorter than a step, a straight run.
  doc->m_nBufferCount = 0;
  DPoint s(r * std::cos(0.1), r * std::sin(0.1)), e(r * std::cos(0.05), r * std::sin(0.05));
  doc->InterpolateArc(s, e, DPoint(0, 0), kArcClockwise);
  ASSERT_EQ(doc->m_nBufferCount, 2);
  EXPECT_EQ(doc->m_pImportBuffer[1].m_nArcFlag, 0);
  EXPECT_EQ(doc->m_pImportBuffer[1].m_dBulge, 0.0);
  EXPECT_DOUBLE_EQ(doc->m_pImportBuffer[1].m_dX, e.x);
  // A counter-clockwise quarter: start, start copy, points, end (flag 2).
  doc->m_nBufferCount = 0;
  DPoint q(r, 0);
  doc->InterpolateArc(q, DPoint(0, r), DPoint(0, 0), kArcCounterClockwise);
  const int n = doc->m_nBufferCount;
  ASSERT_GT(n, 4);
  EXPECT_EQ(doc->m_pImportBuffer[0].m_nArcFlag, 0);
  EXPECT_EQ(doc->m_pImportBuffer[1].m_nArcFlag, 1);
  // A bulge is the tangent of a quarter of the sweep: 90 degrees give tan(22.5) = 0.4142, positive
  // for counter-clockwise.
  EXPECT_NEAR(doc->m_pImportBuffer[1].m_dBulge, std::tan(3.141592653589793 / 8), 1e-9);
  EXPECT_EQ(doc->m_pImportBuffer[n - 1].m_nArcFlag, 2);
  // Vertices 0 and 1 are the start and its copy, and the last is the end; the points in between
  // must lie on the radius.
  for (int i = 2; i < n - 1; ++i)
    EXPECT_NEAR(std::hypot(doc->m_pImportBuffer[i].m_dX, doc->m_pImportBuffer[i].m_dY), r, 1e-6);
  // A full circle: two half arcs, every bulge finite.
  doc->m_nBufferCount = 0;
  DPoint f(r, 0);
  // Equal start and end mean a whole turn, not an arc of length zero. It is split because a sweep
  // of 360 degrees would need tan(90), which has no finite value; half a turn gives tan(45) = 1,
  // negative for clockwise.
  doc->InterpolateArc(f, DPoint(r, 0), DPoint(0, 0), kArcClockwise);
  int halves = 0;
  for (int i = 0; i < doc->m_nBufferCount; ++i) {
    const ImportVertex& v = doc->m_pImportBuffer[i];
    EXPECT_TRUE(std::isfinite(v.m_dBulge));
    if (v.m_nArcFlag != 0) {
      EXPECT_DOUBLE_EQ(v.m_dBulge, -1.0);
    }
    halves += v.m_nArcFlag == 2;
  }
  EXPECT_EQ(halves, 2);
}

TEST_F(BuildTest, SmallArcStepsStayInsideTheBuffers) {
  doc->m_dArcStep = 0.00001;  // a free-text preference can make this
  Push({{0, 0}, {1000, 0}});
  COrvaneBeam* c = doc->AddCircleFromCenter(10, 1);
  ASSERT_NE(c, nullptr);
  EXPECT_LE(c->m_nVertices, 16000);
  EXPECT_EQ(c->m_pVertices[c->m_nVertices - 1].m_nArcFlag, 2);
  // Ten slots instead of 16,000 show that the limit follows the buffer's allocated size.
  doc->m_pImportBuffer.Allocate(10);
  doc->m_nBufferCount = 0;
  DPoint s(1000, 0);
  doc->InterpolateArc(s, DPoint(0, 1000), DPoint(0, 0), kArcCounterClockwise);
  EXPECT_LE(doc->m_nBufferCount, 10);
  EXPECT_EQ(doc->m_pImportBuffer[doc->m_nBufferCount - 1].m_nArcFlag, 2);
  // One free slot cannot take an arc, which needs at least its start and end. The call must add
  // nothing, leave the count at 9 and log the skipped boundary.
  doc->m_nBufferCount = 9;
  doc->InterpolateArc(s, DPoint(0, 1000), DPoint(0, 0), kArcCounterClockwise);
  EXPECT_EQ(doc->m_nBufferCount, 9);
  EXPECT_NE(doc->m_strImportErrorLog.find("A Boundary Exceeds 16,000 Sides - Skipped\t\t\t\t\t@@41\n"), std::string::npos);
}

TEST_F(BuildTest, FigureBuilders) {
  // Arc from the centre, start and end.
  Push({{0, 0}, {1000000, 0}, {0, 1000000}});
  // The three pushed points are read in order as centre, start and end; here a quarter turn around
  // the origin.
  COrvaneBeam* a = doc->AddArcFromCenter(10, 1, kArcCounterClockwise);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->m_pVertices[a->m_nVertices - 1].m_nArcFlag, 2);
  // Three points in a line are refused.
  Push({{0, 0}, {0, 1000}, {0, 2000}});
  EXPECT_EQ(doc->AddArcFromCenter(10, 1, kArcClockwise), nullptr);
  EXPECT_EQ(host_.Messages().back(), "Invalid Arc or Circle!\n\nMust have 3 properly defined points");
  // Circle: two half arcs, closed.
  Push({{0, 0}, {0, 500000}});
  COrvaneBeam* c = doc->AddCircleFromCenter(10, 1);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(doc->IsCircleOfTwoArcs(c));
  // Ellipse in a 2000 x 1000 box: a closed polygon line, all bulges 0.
  Push({{1000, 1000}, {3000, 2000}});
  // The two points are opposite corners of the box, so the centre is (2000, 1500). A bulge
  // describes a circular arc and could not describe an ellipse, hence straight segments with flag
  // 0.
  COrvaneBeam* e = doc->AddEllipseInBox(10, 1);
  ASSERT_NE(e, nullptr);
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (int i = 0; i < e->m_nVertices; ++i) {
    EXPECT_EQ(e->m_pVertices[i].m_dBulge, 0.0);
    EXPECT_EQ(e->m_pVertices[i].m_nArcFlag, 0);
    minX = std::min(minX, e->m_pVertices[i].m_dX);
    maxX = std::max(maxX, e->m_pVertices[i].m_dX);
    minY = std::min(minY, e->m_pVertices[i].m_dY);
    maxY = std::max(maxY, e->m_pVertices[i].m_dY);
  }
  EXPECT_NEAR((minX + maxX) / 2, 2000, 1);
  EXPECT_NEAR((minY + maxY) / 2, 1500, 1);
  EXPECT_NEAR(maxX - minX, 2000, 1);
  EXPECT_TRUE(doc->IsPolylineClosed(e));
  // One point is not enough for a circle.
  Push({{0, 0}});
  EXPECT_EQ(doc->AddCircleFromCenter(10, 1), nullptr);
}

TEST_F(BuildTest, FlashesAndSegments) {
  doc->SetAperture(5, "Thermal", 600, 300, "");
  struct Case {
    int dcode;
    int kind;
    CRect rect;
  } cases[] = {
      {10, kBeamRoundFlash, CRect(5, -25, 15, -15)},
      {11, kBeamRectFlash, CRect(6, -22, 13, -18)},  // left (int)(10 - 3.5)
      {14, kBeamRoundFlash, CRect(9, -21, 11, -19)},  // 10 tenths: at least 2 x 2 mils
      {15, kBeamThermal, CRect(-20, -35, 40, -5)},
      {12, kBeamRoundFlash, CRect(9, -21, 11, -19)},
  };
  // The flash at (10500, -20500) sits at mil (10, -20), cut towards zero, and the rectangle
  // reaches half the size to each side. For D15 the halves are 30 and 15, giving -20 to 40 and -35
  // to -5. D12 has size 0 and gets the minimum of 2 x 2 mils.
  for (const Case& c : cases) {
    COrvaneBeam* f = doc->AddFlashObject(10500, -20500, c.dcode, 4);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->m_nKind, c.kind) << c.dcode;
    EXPECT_EQ(f->m_rect, c.rect) << c.dcode;
    EXPECT_EQ(f->m_nVertices, 0);
    EXPECT_DOUBLE_EQ(f->m_dX, 10500);
  }
  // D13 is 500 tenths, or 50 mils wide, so 25 mils are added around the run from 0 to 20: x spans
  // -25 to 45.
  COrvaneBeam* s = doc->AddSegmentObject(DPoint(0, 0), DPoint(20000, 0), 13, 4);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_nKind, kBeamRectPath);
  EXPECT_EQ(s->m_nWidth, 50);
  EXPECT_EQ(s->m_rect, CRect(-25, -25, 45, 25));
  EXPECT_FALSE(doc->m_pEditBuffer.IsAllocated());
}

// ------------------------------------------------------------ import commit

class ImportTest : public BuildTest {
 protected:
  // Coordinates go in as raw file numbers; the commit applies scale, units and origin.
  void Fill(std::initializer_list<std::pair<double, double>> pts) {
    doc->m_pImportBuffer.Allocate(16000);
    doc->m_nBufferCount = 0;
    for (auto [x, y] : pts) {
      doc->m_pImportBuffer[doc->m_nBufferCount].m_dX = x;
      doc->m_pImportBuffer[doc->m_nBufferCount].m_dY = y;
      ++doc->m_nBufferCount;
    }
  }
};

TEST_F(ImportTest, ScaleUnitsAndOrigin) {
  doc->m_dOriginX = doc->m_dOriginY = 0.0;
  doc->ResetImportState();
  doc->SetNumberFormat(4);
  EXPECT_DOUBLE_EQ(g_dImportScale, 0.1);
  doc->m_nImportLayer = 2;
  doc->m_nImportAperture = 0;
  doc->m_nImportWidth = 10;
  Fill({{0, 0}, {10000, 0}});
  COrvaneBeam* b = doc->CommitImportPolyline();
  ASSERT_NE(b, nullptr);
  // With four decimals the scale is 0.1 mil per count: 10000 counts are 1000 mils, or 1000000
  // units, which is one inch.
  EXPECT_DOUBLE_EQ(b->m_pVertices[1].m_dX, 1000000.0);
  EXPECT_EQ(b->m_nWidth, 10);
  EXPECT_EQ(b->m_nDcode, 10);
  EXPECT_EQ(doc->m_nBufferCount, 0);
  // The import's objects are the tail of the object list behind the mark.
  EXPECT_EQ(doc->m_listBeams.GetTail(), b);
  EXPECT_FALSE(doc->m_listImported.Contains(b));
  doc->m_nUnits = 1;
  Fill({{0, 0}, {10000, 0}});
  b = doc->CommitImportPolyline();
  // The same digits read as millimetres are 1 mm, about 39370 units.
  EXPECT_DOUBLE_EQ(b->m_pVertices[1].m_dX, 1000000.0 / 25.4);
  doc->m_nUnits = 0;
  // The origin (mils) is taken off unless the import is absolute.
  doc->m_dOriginX = 7500;
  Fill({{100000, 0}});
  COrvaneBeam* f = doc->CommitImportFlash();
  EXPECT_DOUBLE_EQ(f->m_dX, 10000000.0 - 7500000.0);
  doc->m_bAbsoluteImport = 1;
  Fill({{100000, 0}});
  f = doc->CommitImportFlash();
  EXPECT_DOUBLE_EQ(f->m_dX, 10000000.0);
  struct Digits {
    int n;
    double scale;
  } digits[] = {{1, 100.0}, {2, 10.0}, {3, 1.0}, {4, 0.1}, {5, 0.01}, {6, 0.001}, {0, 0.001}};
  // The scale in mils per count is 10 to the power 3 - n. For 0 it is the same as for 6, although
  // m_nDecimals keeps the 0.
  for (const Digits& d : digits) {
    doc->SetNumberFormat(d.n);
    EXPECT_DOUBLE_EQ(g_dImportScale, d.scale) << d.n;
    EXPECT_EQ(doc->m_nDecimals, d.n);
  }
}

TEST_F(ImportTest, NearlyEqualTwoPointPathBecomesAFlash) {
  doc->ResetImportState();
  doc->m_nImportLayer = 1;
  // Ends 0.0001 counts apart collapse into one point and the object is a flash without vertices;
  // at 0.001 counts the path keeps both.
  Fill({{500.0, 500.0}, {500.0001, 500.0}});
  COrvaneBeam* b = doc->CommitImportPolyline();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->m_nVertices, 0);
  EXPECT_EQ(b->m_nKind, kBeamRoundFlash);
  Fill({{500.0, 500.0}, {500.001, 500.0}});
  b = doc->CommitImportPolyline();
  EXPECT_EQ(b->m_nVertices, 2);
}

TEST_F(ImportTest, ShortAndLongBuffers) {
  doc->ResetImportState();
  doc->m_pImportBuffer.Allocate(16000);
  doc->m_nBufferCount = 0;  // the count is tested before any vertex is read
  EXPECT_EQ(doc->CommitImportPolyline(), nullptr);
  Fill({{1, 2}});
  EXPECT_EQ(doc->CommitImportPolyline(), nullptr);
  EXPECT_EQ(doc->m_dLastImportX, 1);
  doc->m_nBufferCount = 15999;
  // A value placed in one slot shows that the refusal wipes the vertices: it reads 0 afterwards,
  // so a skipped boundary leaves nothing for the next one.
  doc->m_pImportBuffer[5].m_dX = 9;
  EXPECT_EQ(doc->CommitImportPolyline(), nullptr);
  EXPECT_EQ(doc->m_pImportBuffer[5].m_dX, 0);
  EXPECT_EQ(doc->m_strImportErrorLog, "A Boundary Exceeds 16,000 Sides - Skipped\t\t\t\t\t@@41\n");
  EXPECT_TRUE(doc->m_listBeams.IsEmpty());
  doc->m_nBufferCount = 20000;  // more than the buffer holds
  // A wipe that went by the count of 20000 would run past the 16,000 slots, so it has to stop at
  // the buffer's size.
  EXPECT_EQ(doc->CommitImportPolyline(), nullptr);
}

TEST_F(ImportTest, RemapStepRepeatAndPass) {
  doc->ResetImportState();
  EXPECT_EQ(doc->m_pImportMark, nullptr);
  doc->m_anApertureRemap[7] = 3;  // D17 was stored as D13
  doc->m_nImportAperture = 7;
  doc->m_nImportWidth = 2;
  doc->m_strStepRepeatIndex = "3";
  g_nImportPass = 2;
  g_nImportPathState = 5;
  Fill({{0, 0}, {10000, 0}});
  COrvaneBeam* b = doc->CommitImportPolyline();
  EXPECT_EQ(b->m_nDcode, 13);
  // The remapped aperture decides the width, 500 tenths or 50 mils, and overrides m_nImportWidth,
  // which was 2.
  EXPECT_EQ(b->m_nWidth, 50);
  EXPECT_EQ(b->m_nStepRepeat, 3);
  EXPECT_EQ(b->m_nPass, 2);
  EXPECT_EQ(g_nImportPathState, 0);
  // An undefined slot is named so.
  doc->m_nImportAperture = 40;
  Fill({{0, 0}});
  COrvaneBeam* f = doc->CommitImportFlash();
  EXPECT_EQ(doc->m_astrApertureShape[40], "Undefined");
  EXPECT_EQ(f->m_rect.Width(), 2);
  doc->ResetImportState();
  EXPECT_EQ(doc->m_pImportMark, f);
  EXPECT_TRUE(doc->m_listImported.IsEmpty());
  EXPECT_EQ(doc->m_anApertureRemap[7], -1);
  EXPECT_EQ(g_nImportPass, 0);
  g_nImportPass = 0;
}

// --------------------------------------------------------------- transforms

TEST_F(BuildTest, MoveBeamKeepsPointsWithTheVertices) {
  COrvaneBeam* b = doc->AddSegmentObject(DPoint(0, 0), DPoint(10000, 0), 10, 1);
  CRect r = b->m_rect;
  doc->MoveBeam(b, 1500.0, -999.0);
  EXPECT_EQ(b->m_rect, CRect(r.left + 1, r.top, r.right + 1, r.bottom));
  EXPECT_EQ(b->m_aPoints[0], CPoint(1, 0));
  EXPECT_DOUBLE_EQ(b->m_pVertices[0].m_dY, -999.0);
  // The offset of -2 alone is less than a mil, yet the vertex goes from -999 to -1001, which cuts
  // to -1. Points and rectangle must follow the moved vertices, not the cut offset, or many small
  // moves would leave them behind.
  doc->MoveBeam(b, 0.0, -2.0);  // now below -1000: the points follow
  EXPECT_EQ(b->m_aPoints[0], CPoint(1, -1));
  EXPECT_EQ(b->m_rect.top, r.top - 1);
}

TEST_F(BuildTest, CopyBeamWithOffset) {
  COrvaneBeam* src = doc->AddSegmentObject(DPoint(0, 0), DPoint(10000, 0), 10, 1);
  src->m_nNet = 7;
  src->m_dX = -1.0;  // rout attributes
  src->m_dY = 1.0;
  src->m_strAttr = "attr";
  COrvaneBeam* d = doc->NewBeam();
  doc->CopyBeamWithOffset(src, d, 2000, 3000);
  EXPECT_EQ(d->m_nNet, -1);
  // On a path m_dX and m_dY are attributes, so the offset must leave them alone; on the flash
  // copied below they are the position, and m_dX moves by 1500.
  EXPECT_EQ(d->m_dX, -1.0);
  EXPECT_EQ(d->m_dY, 1.0);
  EXPECT_EQ(d->m_strAttr, "attr");
  ASSERT_EQ(d->m_nVertices, 2);
  EXPECT_DOUBLE_EQ(d->m_pVertices[1].m_dX, 12000);
  EXPECT_EQ(d->m_aPoints[1], CPoint(12, 3));
  EXPECT_EQ(d->m_rect, CRect(src->m_rect.left + 2, src->m_rect.top + 3, src->m_rect.right + 2, src->m_rect.bottom + 3));
  COrvaneBeam* fl = doc->AddFlashObject(0, 0, 10, 1);
  COrvaneBeam* fc = doc->NewBeam();
  doc->CopyBeamWithOffset(fl, fc, 1500, 0);
  EXPECT_DOUBLE_EQ(fc->m_dX, 1500);
  EXPECT_EQ(fc->m_rect, CRect(fl->m_rect.left + 1, fl->m_rect.top, fl->m_rect.right + 1, fl->m_rect.bottom));
}

TEST_F(BuildTest, CopyBeamAttributesByMode) {
  COrvaneBeam src(1, 1);
  src.m_nStepRepeat = 2;
  src.m_nPass = 3;
  src.m_nNcCode = 84;
  src.m_dX = 5;
  src.m_dY = 6;
  src.m_nLeadFlags = 1;
  struct Case {
    int mode;
    int sr, nc;
    double x;
    int lead;
  } cases[] = {{0, 2, 0, 0, 0}, {1, 2, 84, 5, 1}, {2, 2, 84, 0, 1}, {3, 0, 0, 0, 0}};
  // Mode 1 copies everything checked here, mode 2 leaves out m_dX, mode 0 copies just the
  // step-repeat index, and mode 3 copies none of them.
  for (const Case& c : cases) {
    COrvaneBeam d(1, 1);
    doc->CopyBeamAttributes(&src, &d, c.mode);
    EXPECT_EQ(d.m_nStepRepeat, c.sr) << c.mode;
    EXPECT_EQ(d.m_nNcCode, c.nc) << c.mode;
    EXPECT_EQ(d.m_dX, c.x) << c.mode;
    EXPECT_EQ(d.m_nLeadFlags, c.lead) << c.mode;
  }
}

TEST_F(BuildTest, Mirror) {
  // The line leans by 400 over 9000 and is taken as vertical at the x of its first point: 2 x 5000
  // - 2000 = 8000. The mean x of 5200 would give 8400.
  const double p1[2] = {5000, 0}, p2[2] = {5400, 9000};
  COrvaneBeam* f = doc->AddFlashObject(2000, 3000, 10, 1);
  EXPECT_TRUE(doc->MirrorBeam(f, p1, p2));
  EXPECT_DOUBLE_EQ(f->m_dX, 8000);
  EXPECT_DOUBLE_EQ(f->m_dY, 3000);
  EXPECT_EQ(f->m_rect, CRect(3, -2, 13, 8));
  // A path with an arc: arc bulges change sign, line vertices keep 0.
  Push({{0, 0}, {1000000, 0}});
  doc->PushArc(DPoint(1000000, 1000000), DPoint(1000000, 0), DPoint(2000000, 1000000), kArcCounterClockwise);
  COrvaneBeam* p = doc->CommitEditBuffer(10, 1);
  ASSERT_NE(p, nullptr);
  std::vector<double> before;
  for (int i = 0; i < p->m_nVertices; ++i) before.push_back(p->m_pVertices[i].m_dBulge);
  const double h1[2] = {0, 0}, h2[2] = {100000, 500};
  EXPECT_TRUE(doc->MirrorBeam(p, h1, h2));
  for (int i = 0; i < p->m_nVertices; ++i) {
    // Reflection reverses the turning direction, and the sign of the bulge carries that direction.
    EXPECT_EQ(p->m_pVertices[i].m_dBulge, p->m_pVertices[i].m_nArcFlag ? -before[static_cast<size_t>(i)] : 0.0);
  }
  EXPECT_DOUBLE_EQ(p->m_pVertices[p->m_nVertices - 1].m_dY, -1000000);
  EXPECT_EQ(p->m_aPoints[p->m_nVertices - 1], CPoint(2000, -1000));
  // An oblique line is refused and changes nothing.
  const double o1[2] = {0, 0}, o2[2] = {5000, 5000};
  // At 45 degrees neither axis fits. The refusal has to come before any change, so the flash keeps
  // the 8000 from the first mirror.
  EXPECT_FALSE(doc->MirrorBeam(f, o1, o2));
  EXPECT_DOUBLE_EQ(f->m_dX, 8000);
  EXPECT_DOUBLE_EQ(f->m_dY, 3000);
}

TEST_F(BuildTest, RotateAndScale) {
  COrvaneBeam* f = doc->AddFlashObject(1000, 0, 11, 1);
  const double c[2] = {0, 0};
  doc->RotateBeam(f, c, 90.0);
  EXPECT_NEAR(f->m_dX, 0, 1e-9);
  EXPECT_NEAR(f->m_dY, 1000, 1e-9);
  EXPECT_EQ(f->m_rect.Width(), 7);  // the aperture's unswapped X
  EXPECT_EQ(f->m_rect.Height(), 4);
  COrvaneBeam* t = doc->AddSegmentObject(DPoint(0, 0), DPoint(100000, 0), 13, 1);
  // A width that does not match the aperture shows that scaling takes it from the aperture again:
  // 50 mils for D13, neither 3 nor a doubled 100.
  t->m_nWidth = 3;
  doc->ScaleBeam(t, c, 2.0, 0, 0);
  EXPECT_EQ(t->m_nWidth, 50);
  EXPECT_DOUBLE_EQ(t->m_pVertices[1].m_dX, 200000);
  EXPECT_EQ(t->m_rect, CRect(-25, -25, 225, 25));
  Push({{0, 0}, {10000, 0}, {10000, 10000}, {0, 0}});
  COrvaneBeam* poly = doc->CommitEditBuffer(12, 1);
  // At scale 1 the offset alone acts, and it is subtracted: x runs from -1000 to 9000, or -1 to 9
  // mils.
  doc->ScaleBeam(poly, c, 1.0, 1000, 0);
  EXPECT_EQ(poly->m_nWidth, 0);
  // The polar form puts (10000, 10000) at 9999.99999...: its mil is 9.
  EXPECT_EQ(poly->m_rect, CRect(-1, 0, 9, 9));
}

// A path drawn with an absurdly large or broken aperture size still gets a
// well-formed rectangle, with no overflow on the way.
TEST_F(BuildTest, PathRectWithHugeApertureSize) {
  // Large values of both signs, not-a-number and infinity: casting such a double to int has no
  // defined result, so the size has to be limited before the cast.
  const double sizes[] = {1.0e15, -1.0e15, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()};
  for (double size : sizes) {
    SCOPED_TRACE(size);
    doc->m_pApertureSize[0].x = size;
    doc->m_pApertureSize[0].y = size;
    Push({{0, 0}, {1000000, 0}});
    COrvaneBeam* p = doc->CommitEditBuffer(10, 1);
    ASSERT_NE(p, nullptr);
    const double h1[2] = {0, 0}, h2[2] = {100000, 0};
    EXPECT_TRUE(doc->MirrorBeam(p, h1, h2));
    // The rectangle must cover the path from 0 to 1000 mils whatever the size says, and top may
    // not pass bottom.
    EXPECT_LE(p->m_rect.left, 0);
    EXPECT_GE(p->m_rect.right, 1000);
    EXPECT_LE(p->m_rect.top, p->m_rect.bottom);
  }
}

}  // namespace
}  // namespace vorplex

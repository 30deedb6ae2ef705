// Wide polylines traced into outline boundaries by the three modes, and
// Vector to Outline handing a drawn track to them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "document/orvanedoc.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "tests/support/tempprofile.h"

namespace wideoutlinetest {
namespace {

using namespace vorplex;

struct Pt {
  double x, y;
};

// Shared fixture: a temporary profile, a headless UI host and one document. A test fills the
// import buffer with Load, calls an outline routine on the document and reads the result back
// through Objects.
class WideOutline : public ::testing::Test {
 protected:
  void SetUp() override {
    // The profile is handed a pointer to host_, so host_ has to outlive it.
    profile_ = std::make_unique<testsupport::TempProfile>(
        "wideoutline", testsupport::TempProfile::Options{.host = &host_});
    dir_ = profile_->Dir();
    // An empty folder stops the set-up here, before a document exists, and gtest then skips the
    // test body.
    ASSERT_FALSE(dir_.empty());
    Reset();
  }
  // A fresh document whose outlines take the Poex D10 on layer 1.
  void Reset() {
    // Objects, import buffers and the error log belong to the document, so replacing it isolates
    // one case from the next. Load has to follow Reset, because whatever was loaded before goes
    // with the old document.
    doc_ = std::make_unique<COrvaneDoc>();
    doc_->OnNewDocument();
    // Slots count from zero and D-codes from 10, so slot 0 is the D10 made current on the next
    // line.
    doc_->SetAperture(0, "Poex", 0, 0, "");
    doc_->m_nCurrentAperture = 10;  // a D-code while outlines are made
    doc_->m_nCurrentLayer = 1;
  }
  // Left to the destructor, host_ would go before profile_, since it is declared later. Resetting
  // here ends the document first, then the profile, while the host is still alive.
  void TearDown() override {
    doc_.reset();
    profile_.reset();
  }
  // The polyline into the import buffer with one width for every segment.
  void Load(const std::vector<Pt>& pts, double startWidth, double endWidth) {
    // Room for 16,000 entries whatever the path length. The longest path loaded here has 8,000
    // points, and nothing in Load checks the limit.
    doc_->m_pImportBuffer.Allocate(16000);
    // Each entry gets the same pair of widths. A test that wants differing or absent widths
    // changes m_pImportWidths after Load, as this assign would overwrite an earlier change.
    doc_->m_pImportWidths.assign(16000, VertexWidth{startWidth, endWidth});
    for (size_t i = 0; i < pts.size(); ++i) doc_->m_pImportBuffer[static_cast<int>(i)] = {pts[i].x, pts[i].y, 0, 0};
    doc_->m_nBufferCount = static_cast<int>(pts.size());
  }
  // Lists the objects in document order, so an object made later stands behind the track it came
  // from.
  std::vector<COrvaneBeam*> Objects() const {
    std::vector<COrvaneBeam*> out;
    for (POSITION p = doc_->GetFirstBeamPosition(); p;) out.push_back(doc_->GetNextBeam(p));
    return out;
  }
  // Shoelace sum over neighbouring vertices, negative for a clockwise run. It adds no closing
  // edge, so the boundary must repeat its first vertex. The rectangle from (0, 5000) to (100000,
  // -5000) sums to -2e9 and gives -1e9, its area of 100000 by 10000.
  static double SignedArea(const COrvaneBeam* b) {
    double a = 0;
    for (int i = 0; i + 1 < b->m_nVertices; ++i)
      a += b->m_pVertices[i].m_dX * b->m_pVertices[i + 1].m_dY - b->m_pVertices[i + 1].m_dX * b->m_pVertices[i].m_dY;
    return a / 2;
  }
  static void ExpectVertex(const COrvaneBeam* b, int i, double x, double y, double tol = 2.0) {
    // A failed ASSERT leaves only this helper, not the calling test, but it does prevent a read
    // beyond the last vertex.
    ASSERT_LT(i, b->m_nVertices);
    EXPECT_NEAR(b->m_pVertices[i].m_dX, x, tol) << "vertex " << i;
    EXPECT_NEAR(b->m_pVertices[i].m_dY, y, tol) << "vertex " << i;
  }

  std::string dir_;
  std::unique_ptr<testsupport::TempProfile> profile_;
  ui::HeadlessHost host_;
  std::unique_ptr<COrvaneDoc> doc_;
};

TEST_F(WideOutline, TwoVerticesGiveOneRectangleInModesOneAndTwo) {
  for (int mode : {1, 2}) {
    // A fresh document for each mode, otherwise the second pass would also count the first pass's
    // rectangle.
    Reset();
    Load({{0, 0}, {100000, 0}}, 10000, 10000);
    if (mode == 1) doc_->OutlineWidePolylineMode1(1);
    else doc_->OutlineWidePolylineMode2(1);
    std::vector<COrvaneBeam*> made = Objects();
    ASSERT_EQ(made.size(), 1u) << mode;
    const COrvaneBeam* b = made[0];
    EXPECT_EQ(b->m_nKind, kBeamPolygon);
    // Four corners plus the first one repeated to close the boundary.
    ASSERT_EQ(b->m_nVertices, 5);
    ExpectVertex(b, 0, 0, 5000);
    ExpectVertex(b, 1, 100000, 5000);
    ExpectVertex(b, 2, 100000, -5000);
    ExpectVertex(b, 3, 0, -5000);
    ExpectVertex(b, 4, 0, 5000);
    // Left side forward, right side back: clockwise.
    EXPECT_LT(SignedArea(b), 0);
  }
}

// One path run through one mode; the length of vertexCounts is also the number of boundaries
// expected.
struct CornerCase {
  int mode;
  std::vector<Pt> pts;
  std::vector<int> vertexCounts;  // of the boundaries made, in order
};

// Mode 1 makes a five-vertex box for each segment. Mode 2 joins segments into one strip where it
// can mitre: the right angle gives three points a side and a closing one, 7 in all. At a straight
// vertex, or at a hairpin turning back by about 174 degrees, it cuts and yields two boxes.
TEST_F(WideOutline, CornersCutsAndMitres) {
  const std::vector<Pt> corner = {{0, 0}, {100000, 0}, {100000, 100000}};
  const std::vector<Pt> straight = {{0, 0}, {50000, 0}, {100000, 0}};
  const std::vector<Pt> hairpin = {{0, 0}, {100000, 0}, {0, 10000}};
  const CornerCase cases[] = {
      {1, corner, {5, 5}},   {2, corner, {7}},     {1, straight, {5, 5}},
      {2, straight, {5, 5}}, {2, hairpin, {5, 5}}, {1, hairpin, {5, 5}},
  };
  for (const CornerCase& c : cases) {
    Reset();
    Load(c.pts, 10000, 10000);
    if (c.mode == 1) doc_->OutlineWidePolylineMode1(1);
    else doc_->OutlineWidePolylineMode2(1);
    std::vector<COrvaneBeam*> made = Objects();
    // Has to be fatal, because the loop below indexes vertexCounts by the number of objects made.
    ASSERT_EQ(made.size(), c.vertexCounts.size()) << "mode " << c.mode;
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->m_nVertices, c.vertexCounts[i]) << i;
  }
}

TEST_F(WideOutline, RightAngleIsMitredAtTheOuterAndInnerCorner) {
  Load({{0, 0}, {100000, 0}, {100000, 100000}}, 10000, 10000);
  doc_->OutlineWidePolylineMode2(1);
  std::vector<COrvaneBeam*> made = Objects();
  ASSERT_EQ(made.size(), 1u);
  // Left (inside of this left turn) mitre at (95000, 5000), right mitre at
  // (105000, -5000).
  ExpectVertex(made[0], 1, 95000, 5000);
  // The strip runs up the left side as vertices 0 to 2 and back down the right side as 3 to 5, so
  // the corner's right mitre is vertex 4.
  ExpectVertex(made[0], 4, 105000, -5000);
  // Mode 1 shares the mitre edge between its two boxes.
  Reset();
  Load({{0, 0}, {100000, 0}, {100000, 100000}}, 10000, 10000);
  doc_->OutlineWidePolylineMode1(1);
  made = Objects();
  ASSERT_EQ(made.size(), 2u);
  // A box is ordered start left, end left, end right, start right. The shared edge is therefore
  // vertices 1 and 2 of the first box, but 0 and 3 of the second.
  ExpectVertex(made[0], 1, 95000, 5000);
  ExpectVertex(made[1], 0, 95000, 5000);
  ExpectVertex(made[0], 2, 105000, -5000);
  ExpectVertex(made[1], 3, 105000, -5000);
}

TEST_F(WideOutline, ClosedPolylineStartsAtItsMitre) {
  // A square run counter-clockwise: its left side is inside.
  Load({{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}, {0, 0}}, 10000, 10000);
  doc_->OutlineWidePolylineMode2(1);
  std::vector<COrvaneBeam*> made = Objects();
  ASSERT_EQ(made.size(), 1u);
  const COrvaneBeam* b = made[0];
  // Five points on each side, as the start is repeated at the end, and one more to close: 11. The
  // inner ring is vertices 0 to 4 and the outer ring 5 to 9, each ending where it began.
  ASSERT_EQ(b->m_nVertices, 11);
  ExpectVertex(b, 0, 5000, 5000);
  ExpectVertex(b, 4, 5000, 5000);
  ExpectVertex(b, 5, -5000, -5000);
  ExpectVertex(b, 9, -5000, -5000);
  // The same square starting in the middle of a side is open there.
  Reset();
  Load({{50000, 0}, {100000, 0}, {100000, 100000}, {0, 100000}, {0, 0}, {50000, 0}}, 10000, 10000);
  doc_->OutlineWidePolylineMode2(1);
  made = Objects();
  ASSERT_EQ(made.size(), 1u);
  // Here the ends meet in a straight line, so the strip starts square at x = 50000, half a width
  // to the left of the path.
  ExpectVertex(made[0], 0, 50000, 5000);
}

TEST_F(WideOutline, ModeThreeRoundsEndsAndOuterCorners) {
  doc_->m_dArcStep = 0.07;
  Load({{0, 0}, {100000, 0}}, 10000, 10000);
  doc_->OutlineWidePolylineMode3(1);
  std::vector<COrvaneBeam*> made = Objects();
  ASSERT_EQ(made.size(), 1u);
  const COrvaneBeam* b = made[0];
  double minX = 1e9, maxX = -1e9;
  for (int i = 0; i < b->m_nVertices; ++i) {
    const ImportVertex& v = b->m_pVertices[i];
    minX = std::min(minX, v.m_dX);
    maxX = std::max(maxX, v.m_dX);
    // Every point lies on the rim of the stadium.
    const double cx = std::clamp(v.m_dX, 0.0, 100000.0);
    // Clamping x gives the nearest point of the centre line. On a cap, (-3000, 4000) is measured
    // from (0, 0) and gives 5000; along the sides only the height counts.
    EXPECT_NEAR(std::hypot(v.m_dX - cx, v.m_dY), 5000, 3) << i;
  }
  EXPECT_NEAR(minX, -5000, 3);
  EXPECT_NEAR(maxX, 105000, 3);
  EXPECT_LT(SignedArea(b), 0);
  // Zero tolerance: the closing vertex must equal the first exactly.
  ExpectVertex(b, b->m_nVertices - 1, b->m_pVertices[0].m_dX, b->m_pVertices[0].m_dY, 0.0);

  // A left turn: round outside (right side), sharp crossing inside.
  Reset();
  Load({{0, 0}, {100000, 0}, {100000, 100000}}, 10000, 10000);
  doc_->OutlineWidePolylineMode3(1);
  made = Objects();
  ASSERT_EQ(made.size(), 1u);
  // The number of arc points decides the indices, so the loop looks for the features anywhere in
  // the boundary.
  bool inner = false, outerRound = false;
  for (int i = 0; i < made[0]->m_nVertices; ++i) {
    const ImportVertex& v = made[0]->m_pVertices[i];
    inner |= std::fabs(v.m_dX - 95000) < 3 && std::fabs(v.m_dY - 5000) < 3;
    // The limits on x and y leave out the arc's two ends, (105000, 0) and (100000, -5000). A sharp
    // mitre at (105000, -5000) would fail too, being about 7071 from the corner.
    outerRound |= std::fabs(std::hypot(v.m_dX - 100000, v.m_dY) - 5000) < 3 && v.m_dX > 102000 && v.m_dY < -2000;
  }
  EXPECT_TRUE(inner);
  EXPECT_TRUE(outerRound);
}

TEST_F(WideOutline, ModeThreeTakesTheFirstEndWidthForTheWholePath) {
  Load({{0, 0}, {100000, 0}}, 2000, 10000);
  // Each candidate width would give another height: the start width 1000, the second entry 20000,
  // and the first end width the expected 5000.
  doc_->m_pImportWidths[1] = VertexWidth{40000, 40000};
  doc_->OutlineWidePolylineMode3(1);
  std::vector<COrvaneBeam*> made = Objects();
  ASSERT_EQ(made.size(), 1u);
  double maxY = 0;
  for (int i = 0; i < made[0]->m_nVertices; ++i) maxY = std::max(maxY, std::fabs(made[0]->m_pVertices[i].m_dY));
  EXPECT_NEAR(maxY, 5000, 3);
}

TEST_F(WideOutline, ImportTargetWithoutFillUsesTheDefaultLineAperture) {
  doc_->m_nOwpFill = 0;
  doc_->m_dDefLine = 0.005;
  // This is a global and not a document member, so replacing the document in Reset does not
  // replace it.
  g_dImportScale = 0.001;  // import units are micro-inch
  doc_->m_nImportLayer = 3;
  Load({{0, 0}, {100000, 0}}, 10000, 10000);
  // Called with 0, the routine is expected to use the import layer 3 instead of the current layer
  // 1.
  doc_->OutlineWidePolylineMode1(0);
  std::vector<COrvaneBeam*> made = Objects();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->m_nLayer, 3);
  EXPECT_EQ(made[0]->m_nKind, kBeamRoundPath);
  const int slot = made[0]->m_nDcode - 10;
  EXPECT_EQ(doc_->m_astrApertureShape[slot], "Round");
  // Aperture sizes count 100 micro-inches, so 0.005 in, or 5000 micro-inches, is 50. The import
  // width below holds the same line in thousandths of an inch, 5.
  EXPECT_EQ(doc_->m_pApertureSize[slot].x, 50);
  EXPECT_EQ(doc_->m_nImportWidth, 5);
  // The same in a metric document: still 0.005 in.
  Reset();
  doc_->m_nUnits = 1;
  doc_->m_nOwpFill = 0;
  Load({{0, 0}, {100000, 0}}, 10000, 10000);
  doc_->OutlineWidePolylineMode1(1);
  // m_dDefLine is not set again after Reset, so this size comes from the value the new document
  // starts with.
  EXPECT_EQ(doc_->m_pApertureSize[doc_->m_nImportAperture].x, 50);
}

TEST_F(WideOutline, DegenerateInputMakesNothing) {
  // No point, a single point, and two equal points that form a segment without length or
  // direction.
  const std::vector<std::vector<Pt>> inputs = {{}, {{5, 5}}, {{5, 5}, {5, 5}}};
  for (const auto& pts : inputs) {
    for (int mode : {1, 2, 3}) {
      Reset();
      Load(pts, 10000, 10000);
      if (mode == 1) doc_->OutlineWidePolylineMode1(1);
      if (mode == 2) doc_->OutlineWidePolylineMode2(1);
      if (mode == 3) doc_->OutlineWidePolylineMode3(1);
      EXPECT_TRUE(Objects().empty()) << pts.size() << " points, mode " << mode;
      }
  }
  // No widths at all: zero widths, no read past the width buffer.
  Reset();
  Load({{0, 0}, {100000, 0}, {100000, 50000}}, 0, 0);
  // Must come after Load, which fills the widths; the vertex count stays at 3 while the width
  // buffer is empty.
  doc_->m_pImportWidths.clear();
  doc_->OutlineWidePolylineMode2(1);
  doc_->OutlineWidePolylineMode3(1);
  EXPECT_EQ(doc_->m_strImportErrorLog, "");
}

TEST_F(WideOutline, TooComplexBoundariesAreSkippedWithAComplaint) {
  // A zigzag mitred at every vertex: one strip of 8,000 points a side.
  std::vector<Pt> zigzag;
  // Steps of 10000 alternately up and down turn the path by 90 degrees at each inner vertex, so
  // mode 2 finds no place to cut the strip.
  for (int i = 0; i < 8000; ++i) zigzag.push_back({i * 10000.0, (i % 2) * 10000.0});
  Load(zigzag, 1000, 1000);
  doc_->OutlineWidePolylineMode2(1);
  EXPECT_TRUE(Objects().empty());
  EXPECT_NE(doc_->m_strImportErrorLog.find("Too Complex"), std::string::npos);
  EXPECT_NE(doc_->m_strImportErrorLog.find("@@1\n"), std::string::npos);
  // Mode 3 refuses 5,331 entries silently, and 5,000 (15,000 points a
  // side) with the complaint.
  Reset();
  zigzag.resize(5331);
  Load(zigzag, 1000, 1000);
  doc_->OutlineWidePolylineMode3(1);
  EXPECT_TRUE(Objects().empty());
  EXPECT_EQ(doc_->m_strImportErrorLog, "");
  // No Reset in between: the log was just seen to be empty, so the complaint found below must come
  // from this run.
  zigzag.resize(5000);
  Load(zigzag, 1000, 1000);
  doc_->OutlineWidePolylineMode3(1);
  EXPECT_TRUE(Objects().empty());
  EXPECT_NE(doc_->m_strImportErrorLog.find("@@1\n"), std::string::npos);
}

// The start moves back along the first segment by half its start width, 5000. The end moves on
// along the last segment by half its end width, from 100000 to 110000. A single point has no
// direction and stays put.
TEST_F(WideOutline, OpenEndsAreExtendedByHalfTheirWidths) {
  Load({{0, 0}, {100000, 0}, {100000, 100000}}, 10000, 20000);
  doc_->ExtendOpenPolylineEnds();
  EXPECT_NEAR(doc_->m_pImportBuffer[0].m_dX, -5000, 1e-6);
  EXPECT_NEAR(doc_->m_pImportBuffer[2].m_dY, 110000, 1);
  Load({{7, 7}}, 10000, 10000);
  doc_->ExtendOpenPolylineEnds();
  EXPECT_EQ(doc_->m_pImportBuffer[0].m_dX, 7);
}

// Adds drawn tracks to the fixture, so that VectorToOutline has to fill the import buffers itself.
class VectorToOutlineTest : public WideOutline {
 protected:
  // Builds a track through the edit buffer as drawing does, with the first vertex flagged 0 and
  // the later ones 1, and returns the committed object. The D-code is the slot plus 10.
  COrvaneBeam* Track(int slot, const std::vector<Pt>& pts) {
    for (size_t i = 0; i < pts.size(); ++i)
      doc_->PushVertex(static_cast<int>(pts[i].x), static_cast<int>(pts[i].y), i == 0 ? 0 : 1, 0.0, 0);
    return doc_->CommitEditBuffer(slot + 10, 2);
  }
};

TEST_F(VectorToOutlineTest, OpenTrackEndsMoveOutClosedOnesAndModeThreeDoNot) {
  doc_->SetAperture(1, "Round", 100, 100, "");
  COrvaneBeam* open = Track(1, {{0, 0}, {100000, 0}});
  ASSERT_NE(open, nullptr);
  doc_->VectorToOutline(open, 1);
  std::vector<COrvaneBeam*> made = Objects();
  // The source track stays at index 0 and its outline follows at 1. A round aperture of 100 is
  // 10000 wide, so both ends move out by 5000.
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[1]->m_nLayer, 1);
  EXPECT_EQ(made[1]->m_nDcode, 10);
  ExpectVertex(made[1], 0, -5000, 5000);
  ExpectVertex(made[1], 1, 105000, 5000);
  // The source is untouched and the work buffers are gone.
  EXPECT_EQ(open->m_pVertices[0].m_dX, 0);
  EXPECT_FALSE(doc_->m_pImportBuffer.IsAllocated());
  EXPECT_TRUE(doc_->m_pImportWidths.empty());

  // The last point is about 707 from the first, near enough to count as closed. Its outline, at
  // index 3 behind its own source, therefore starts at x = 0 and not at -5000.
  COrvaneBeam* closed = Track(1, {{0, 0}, {100000, 0}, {100000, 100000}, {500, 500}});
  doc_->VectorToOutline(closed, 1);
  made = Objects();
  ASSERT_GT(made.size(), 3u);
  ExpectVertex(made[3], 0, 0, 5000);

  // Mode 3 leaves the ends: the round cap reaches half the width.
  Reset();
  doc_->SetAperture(1, "Round", 100, 100, "");
  doc_->VectorToOutline(Track(1, {{0, 0}, {100000, 0}}), 3);
  made = Objects();
  ASSERT_EQ(made.size(), 2u);
  double minX = 0;
  for (int i = 0; i < made[1]->m_nVertices; ++i) minX = std::min(minX, made[1]->m_pVertices[i].m_dX);
  // Had the ends been moved out as well, the cap would reach -10000.
  EXPECT_NEAR(minX, -5000, 3);
}

TEST_F(VectorToOutlineTest, PolygonsAndTinyAperturesAreCopiedWithTheCurrentAperture) {
  doc_->SetAperture(1, "Round", 9, 9, "");
  doc_->SetAperture(2, "Poex", 0, 0, "");
  doc_->SetAperture(3, "Rect", 200, 100, "");
  // D13 is slot 3, a rectangle, which is why both copies become rectangular paths although their
  // sources use D11 and D12.
  doc_->m_nCurrentAperture = 13;
  COrvaneBeam* tiny = Track(1, {{0, 0}, {100000, 0}});
  COrvaneBeam* poly = Track(2, {{0, 0}, {100000, 0}, {0, 100000}, {0, 0}});
  doc_->VectorToOutline(tiny, 2);
  doc_->VectorToOutline(poly, 2);
  std::vector<COrvaneBeam*> made = Objects();
  ASSERT_EQ(made.size(), 4u);
  for (int i : {2, 3}) {
    EXPECT_EQ(made[static_cast<size_t>(i)]->m_nDcode, 13);
    EXPECT_EQ(made[static_cast<size_t>(i)]->m_nKind, kBeamRectPath);
    EXPECT_EQ(made[static_cast<size_t>(i)]->m_nLayer, 1);
  }
  EXPECT_EQ(made[3]->m_nVertices, 4);
}

TEST_F(VectorToOutlineTest, RectApertureTapersFromXToY) {
  doc_->SetAperture(1, "Rect", 200, 100, "");
  COrvaneBeam* t = Track(1, {{0, 0}, {100000, 0}});
  doc_->VectorToOutline(t, 2);
  std::vector<COrvaneBeam*> made = Objects();
  ASSERT_EQ(made.size(), 2u);
  // The start takes the aperture's x size, 20000 wide, and the end its y size, 10000 wide. Each
  // end moves out by half its own width, giving -10000 and 105000.
  ExpectVertex(made[1], 0, -10000, 10000);
  ExpectVertex(made[1], 1, 105000, 5000);
}

TEST_F(VectorToOutlineTest, PathLongerThanTheBuffersIsNotOverrun) {
  // A path read from a database may hold more than 16,000 vertices.
  doc_->SetAperture(1, "Round", 100, 100, "");
  // Built directly as an object, standing in for one that was read and not drawn.
  COrvaneBeam* big = doc_->NewBeam();
  big->m_nKind = kBeamRoundPath;
  big->m_nDcode = 11;
  big->m_nLayer = 2;
  std::vector<ImportVertex> v;
  for (int i = 0; i < 20000; ++i) v.push_back({i * 10000.0, (i % 2) * 10000.0, 0, 0});
  big->SetVertices(v.data(), static_cast<int>(v.size()));
  doc_->VectorToOutline(big, 2);
  doc_->VectorToOutline(big, 3);
  // Only the source is left: neither mode may write past its buffers or leave a partial outline
  // behind.
  EXPECT_EQ(Objects().size(), 1u);
  EXPECT_NE(doc_->m_strImportErrorLog.find("@@1\n"), std::string::npos);
  doc_->VectorToOutline(big, 7);  // no such mode: nothing
  EXPECT_EQ(Objects().size(), 1u);
}

}  // namespace
}  // namespace wideoutlinetest

// The construct edits and the explodes on headless views: the pick records
// the click steps leave are filled by the tests, the workers are called
// with them, and each result is checked, together with its Undo and the
// step that a refusal leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/profile.h"
#include "tests/view/function_fixture.h"

namespace vorplex {
namespace {

using Points = std::vector<std::pair<double, double>>;

// Tests here run in one order: build paths, Select them, fill the pick records, queue the dialog
// answers, call the worker, then check m_listAdded, m_CreatedList and the messages, and last undo.
// Coordinates are micro-inches, so 1e6 is one inch, while profile distances are in inches and the
// view's anchor is in mils.
class Construct : public FunctionTest {
 protected:
  // A path of the given micro-inch points with the 100-mil round aperture.
  COrvaneBeam* Path(const Points& pts, int kind = kBeamRoundPath) {
    // NewBeam already puts the object in m_listBeams: the tests count it there although nothing
    // here adds it.
    COrvaneBeam* b = doc_->NewBeam();
    std::vector<ImportVertex> v;
    for (const auto& [x, y] : pts) v.push_back(ImportVertex{x, y, 0.0, 0});
    b->SetVertices(v.data(), static_cast<int>(v.size()));
    b->m_nKind = kind;
    b->m_nDcode = 10;
    b->m_nLayer = 1;
    b->m_nWidth = 100;
    doc_->ApplyPathRect(b);
    doc_->UpdateLayerExtents(b);
    return b;
  }
  // The order of the objects counts. For the corner edits the first pick record belongs to the
  // first object, and ExtendObject takes the first as the edge to reach and the second as the path
  // to lengthen.
  COrvaneView& Select(std::initializer_list<COrvaneBeam*> objects) {
    COrvaneView& v = FnView();
    v.BeginSelectFunction(0);
    Pick(v, objects);
    return v;
  }
  // The two picks of the corner edits: segment (a, b) of each, nearer end
  // first, as the click steps leave them in the edit buffer.
  void PickRecords(int a1, int b1, int a2, int b2) {
    // The third argument numbers the pick, 0 then 1. With two lines each record indexes its own
    // object; with one path both index that path, and a shared corner shows as a common nearer
    // end, as in (1, 0) and (1, 2).
    doc_->PushVertex(0, 0, 0, a1, b1);
    doc_->PushVertex(0, 0, 1, a2, b2);
  }
  // Gives the stored coordinates without rounding, so an exact compare of two results is a real
  // test. A flash has no vertices and yields an empty list.
  static Points PointsOf(const COrvaneBeam* p) {
    Points out;
    for (int i = 0; i < p->m_nVertices; ++i) out.emplace_back(p->m_pVertices[i].m_dX, p->m_pVertices[i].m_dY);
    return out;
  }
  // The segments made, each as its two ends in the order stored.
  std::vector<Points> Added() const {
    // Keeps the order of m_listAdded. The chamfer and fillet tests compare by index, so the order
    // in which a worker adds its pieces is part of what they check.
    std::vector<Points> out;
    for (const COrvaneBeam* p : doc_->m_listAdded) out.push_back(PointsOf(p));
    return out;
  }
  // Looks the object up by pointer, so an equal copy does not count. After an offset the square is
  // not live although a copy of it stands in its place. Erased objects can still be read, since
  // they wait for undo.
  bool Live(const COrvaneBeam* p) const { return doc_->m_listBeams.Contains(p); }
  // An earlier step of undo: a flash erased, which Undo brings back.
  COrvaneBeam* EarlierStep() {
    // The flash is erased and off the list, so object counts in the tests start from zero. A
    // worker that refuses must not open an undo step of its own: if it did, the next Undo would
    // take back that step and the flash would stay erased.
    COrvaneBeam* f = Flash(1, 5000, 5000);
    COrvaneView& v = Select({f});
    // The selection is emptied and the function ended after the erase, so that the erased flash is
    // not still selected when the test makes its own selection.
    v.EraseObjects(v.m_SelectList);
    v.m_SelectList.RemoveAll();
    v.OnCancelFunction();
    EXPECT_FALSE(Live(f));
    return f;
  }
  // Queue this before the call that opens the dialog. Scripts are queued in the order the
  // questions are expected.
  void AnswerCancel() {
    host_.dialogScripts.push_back({res::IDD_EDITBOXASK, [](ui::HeadlessDialog& d) { d.Click(ui::IDCANCEL); }});
  }
  // A fatal assertion leaves this helper and not the calling test. The size check therefore guards
  // the indexing below, while the test itself goes on after a mismatch.
  static void ExpectNear(const Points& got, const Points& want, double tol = 2.0) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].first, want[i].first, tol) << i;
      EXPECT_NEAR(got[i].second, want[i].second, tol) << i;
    }
  }
};

// ---- Offset ----

TEST_F(Construct, OffsetOfZeroAsksForTheDistanceAndCancelChangesNothing) {
  COrvaneBeam* earlier = EarlierStep();
  COrvaneBeam* sq = Path({{0, 0}, {1e6, 0}, {1e6, 1e6}, {0, 1e6}, {0, 0}});
  // A stored distance of zero is what makes OffsetObjects complain and ask, before it touches any
  // object.
  WriteProfileString("Offset", "Distance", "0");
  COrvaneView& v = Select({sq});
  AnswerCancel();
  v.OffsetObjects(v.m_SelectList, 1);
  ASSERT_GE(Messages().size(), 1u);
  EXPECT_EQ(Messages().back(), "Offset must have a Non Zero value!\n\nPlease Select Again.");
  EXPECT_EQ(DialogsShown(res::IDD_EDITBOXASK), 1);
  EXPECT_TRUE(Live(sq));
  // One object is the square alone, since the flash of the earlier step is erased.
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 1);
  EXPECT_EQ(GetProfileString("Offset", "Distance", ""), "0");
  // The earlier step is still the one Undo takes back.
  v.OnEditUndo();
  EXPECT_TRUE(Live(earlier));
}

// The first answer, 0, is refused with a message and the question comes again. The second, 0.01,
// is stored and the same call goes on to make the offset, so the user need not select again.
TEST_F(Construct, OffsetSettingsRefusesZeroAndTheOffsetGoesOnWithTheStoredDistance) {
  COrvaneBeam* sq = Path({{0, 0}, {1e6, 0}, {1e6, 1e6}, {0, 1e6}, {0, 0}});
  WriteProfileString("Offset", "Distance", "0");
  COrvaneView& v = Select({sq});
  AnswerQuestion("0");
  AnswerQuestion("0.01");
  v.OffsetObjects(v.m_SelectList, 1);
  EXPECT_EQ(DialogsShown(res::IDD_EDITBOXASK), 2);
  const std::vector<std::string> msgs = Messages();
  EXPECT_NE(std::find(msgs.begin(), msgs.end(), "Offset Distance cannot be Zero!"), msgs.end());
  EXPECT_EQ(GetProfileString("Offset", "Distance", ""), "0.01");
  // The offset outline and a copy of the square in its place.
  ASSERT_EQ(doc_->m_listAdded.GetCount(), 2);
  // m_listAdded holds both new objects but m_CreatedList holds the outline alone, which is how the
  // test tells the two apart.
  ASSERT_EQ(v.m_CreatedList.GetCount(), 1);
  EXPECT_FALSE(Live(sq));
  const COrvaneBeam* out = v.m_CreatedList.GetHead();
  const CRect r = out->m_rect;
  // Reading sq after it has left the document is fine here, because the erased object is kept for
  // undo.
  EXPECT_NE(r, sq->m_rect);
  // The copy is added last and must match the square to the last bit, hence the exact compare.
  EXPECT_EQ(PointsOf(doc_->m_listAdded.GetTail()), PointsOf(sq));
  v.OnEditUndo();
  EXPECT_TRUE(Live(sq));
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 1);
}

// Cancel returns false and leaves 0.25 stored; OK returns true and stores the text as typed.
// OffsetObjects depends on that result to know whether to go on.
TEST_F(Construct, OffsetSettingsPromptFollowsTheUnitsAndCancelStoresNothing) {
  COrvaneView& v = FnView();
  doc_->m_nUnits = 1;
  WriteProfileString("Offset", "Distance", "0.25");
  AnswerCancel();
  EXPECT_FALSE(v.OnOffsetSettings());
  EXPECT_EQ(GetProfileString("Offset", "Distance", ""), "0.25");
  ASSERT_EQ(host_.dialogs.size(), 1u);
  doc_->m_nUnits = 0;
  AnswerQuestion("0.5");
  EXPECT_TRUE(v.OnOffsetSettings());
  EXPECT_EQ(GetProfileString("Offset", "Distance", ""), "0.5");
}

// ---- Chamfer ----

struct ChamferCase {
  // One corner edit on two lines. dist is one distance for each line, split by a colon, and a lone
  // value serves both. a1, b1 and a2, b2 are the picked segments, nearer end first. made lists the
  // expected segments in the order they are added.
  const char* name;
  const char* dist;
  Points first, second;
  int a1, b1, a2, b2;
  std::vector<Points> made;
};

// In the first case 0.1 off the first line gives (1e5, 0) and 0.2 off the second gives (0, 2e5).
// The result is the first line, the chamfer, then the second line, each line running from its kept
// end to the corner. With distances of zero no chamfer segment is made, and two lines remain that
// meet at the crossing.
TEST_F(Construct, ChamferOfTwoLines) {
  const ChamferCase cases[] = {
      // Meeting at their first ends: 0.1 and 0.2 in off, the chamfer between.
      {"corner", "0.1:0.2", {{0, 0}, {1e6, 0}}, {{0, 0}, {0, 1e6}}, 0, 1, 0, 1,
       {{{1e6, 0}, {1e5, 0}}, {{1e5, 0}, {0, 2e5}}, {{0, 1e6}, {0, 2e5}}}},
      // The same corner picked at the far end of the first line.
      {"far pick", "0.1:0.2", {{0, 0}, {1e6, 0}}, {{0, 0}, {0, 1e6}}, 1, 0, 0, 1,
       {{{1e6, 0}, {1e5, 0}}, {{1e5, 0}, {0, 2e5}}, {{0, 1e6}, {0, 2e5}}}},
      // Apart: extended to meet.
      {"extend", "0:0", {{1e5, 0}, {1e6, 0}}, {{0, 1e5}, {0, 1e6}}, 0, 1, 0, 1,
       {{{1e6, 0}, {0, 0}}, {{0, 1e6}, {0, 0}}}},
      // Overlapping: trimmed to meet.
      {"trim", "0", {{-1e5, 0}, {1e6, 0}}, {{0, 2e5}, {0, 1e6}}, 1, 0, 1, 0,
       {{{1e6, 0}, {0, 0}}, {{0, 1e6}, {0, 0}}}},
      // Crossing: the part from the crossing to each first picked end.
      {"cross", "0:0", {{-5e5, 0}, {1e6, 0}}, {{0, 1e6}, {0, -5e5}}, 1, 0, 1, 0,
       {{{1e6, 0}, {0, 0}}, {{0, -5e5}, {0, 0}}}},
  };
  for (const ChamferCase& c : cases) {
    SCOPED_TRACE(c.name);
    doc_->ClearObjects();
    // The undo list is emptied as well as the objects, so that nothing from the case before can
    // come back on Undo.
    doc_->m_listDeleted.RemoveAll();
    WriteProfileString("Chamfer", "Dist", c.dist);
    COrvaneBeam* f = Path(c.first);
    COrvaneBeam* s = Path(c.second);
    // Only the first line gets the number, yet each segment made must carry 3, the piece of the
    // second line included: the new objects take this attribute from the first one.
    f->m_nStepRepeat = 3;
    COrvaneView& v = Select({f, s});
    PickRecords(c.a1, c.b1, c.a2, c.b2);
    v.ChamferObjects(v.m_SelectList);
    EXPECT_FALSE(Live(f));
    EXPECT_FALSE(Live(s));
    const std::vector<Points> got = Added();
    ASSERT_EQ(got.size(), c.made.size());
    for (size_t i = 0; i < got.size(); ++i) ExpectNear(got[i], c.made[i]);
    for (const COrvaneBeam* p : doc_->m_listAdded) EXPECT_EQ(p->m_nStepRepeat, 3);
    EXPECT_EQ(v.m_CreatedList.GetCount(), static_cast<int>(c.made.size()));
    v.OnEditUndo();
    EXPECT_TRUE(Live(f));
    EXPECT_TRUE(Live(s));
    EXPECT_EQ(doc_->m_listBeams.GetCount(), 2);
    // The view goes with its selection and its list of created objects, which would otherwise run
    // on into the next case. The document stays and is cleared at the top of the loop.
    view_.reset();
  }
}

// Both picks have vertex 1 as their nearer end, so the corner at (1e6, 0) is cut. It gives way to
// (9e5, 0) and (1e6, 1e5), each 0.1 in off, and three vertices become four in a single new path.
TEST_F(Construct, ChamferOfOnePathReplacesTheCornerByTwoVertices) {
  WriteProfileString("Chamfer", "Dist", "0.1");
  COrvaneBeam* p = Path({{0, 0}, {1e6, 0}, {1e6, 1e6}});
  COrvaneView& v = Select({p});
  PickRecords(1, 0, 1, 2);
  v.ChamferObjects(v.m_SelectList);
  ASSERT_EQ(doc_->m_listAdded.GetCount(), 1);
  ExpectNear(PointsOf(doc_->m_listAdded.GetHead()), {{0, 0}, {9e5, 0}, {1e6, 1e5}, {1e6, 1e6}});
  v.OnEditUndo();
  EXPECT_TRUE(Live(p));
}

// Refusals keep the objects and the earlier step.
struct RefusalCase {
  // fillet chooses both the worker and the profile entry that value goes to. twoPaths adds a
  // second path, so that the picks fall on different objects. message must equal the last one
  // shown, letter for letter.
  const char* name;
  bool fillet;
  const char* value;
  bool twoPaths;
  int a1, b1, a2, b2;
  const char* message;
};

// Segments 0-1 and 2-3 share no vertex, while picks (1, 0) and (1, 2) meet at vertex 1, so that
// those cases get as far as the size checks. A radius of 0.0009 in already counts as zero for a
// polyline, and 2 in is more than the one-inch segments can give up.
TEST_F(Construct, CornerRefusalsChangeNothing) {
  const RefusalCase cases[] = {
      {"chamfer no vertex", false, "0.1", false, 0, 1, 2, 3, "Unable to Chamfer.\n\nNo Similar Vertex was found."},
      {"fillet no vertex", true, "0.1", false, 1, 0, 3, 2, "Unable to Fillet.\n\nNo Similar Vertex was found."},
      {"chamfer two paths", false, "0.1", true, 0, 1, 0, 1,
       "Unable to Chamfer.\n\nCannot chamfer polyline segments from different polylines."},
      {"fillet two paths", true, "0.1", true, 0, 1, 0, 1,
       "Unable to Fillet.\n\nCannot fillet polyline segments from different polylines."},
      {"chamfer zero", false, "0:0", false, 1, 0, 1, 2, "Unable to Chamfer.  Cannot Use 0 Distance for Polyline"},
      {"fillet zero", true, "0.0009", false, 1, 0, 1, 2, "Unable to Fillet.  Cannot Use 0 Radius for Polyline"},
      {"chamfer too large", false, "2", false, 1, 0, 1, 2, "Unable to Chamfer.  Distance is Too Large"},
      {"fillet too large", true, "2", false, 1, 0, 1, 2, "Unable to Fillet.  Radius is Too Large"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    doc_->ClearObjects();
    doc_->m_listDeleted.RemoveAll();
    // Messages() reads from this record. Left in place, a message of the case before could hide
    // that this one showed none.
    host_.shown.clear();
    COrvaneBeam* earlier = EarlierStep();
    WriteProfileString(c.fillet ? "Fillet" : "Chamfer", c.fillet ? "Rad" : "Dist", c.value);
    COrvaneBeam* p = Path({{0, 0}, {1e6, 0}, {1e6, 1e6}, {2e6, 1e6}, {2e6, 2e6}});
    // With one path q is the same object as p, so the checks below hold for both forms of the
    // case.
    COrvaneBeam* q = c.twoPaths ? Path({{0, 0}, {0, 1e6}}) : p;
    // The type is written out in both branches because a bare brace list cannot be an operand of
    // the conditional operator.
    COrvaneView& v = Select(c.twoPaths ? std::initializer_list<COrvaneBeam*>{p, q} : std::initializer_list<COrvaneBeam*>{p});
    PickRecords(c.a1, c.b1, c.a2, c.b2);
    const int before = doc_->m_listBeams.GetCount();
    if (c.fillet)
      v.FilletObjects(v.m_SelectList);
    else
      v.ChamferObjects(v.m_SelectList);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), c.message);
    EXPECT_EQ(doc_->m_listBeams.GetCount(), before);
    EXPECT_TRUE(Live(p));
    EXPECT_TRUE(Live(q));
    v.OnEditUndo();
    EXPECT_TRUE(Live(earlier));
    view_.reset();
  }
}

// ---- Fillet ----

TEST_F(Construct, FilletAtVertexZeroOfAClosedPathKeepsItClosed) {
  // Vertices 0 and 4 are the same point, so the picks name this corner by two different indices.
  // The worker has to see them as one corner, and to close the new path again after cutting its
  // first and last point away.
  WriteProfileString("Fillet", "Rad", "0.1");
  COrvaneBeam* sq = Path({{0, 0}, {1e6, 0}, {1e6, 1e6}, {0, 1e6}, {0, 0}});
  COrvaneView& v = Select({sq});
  // Segment 0-1 picked near vertex 0, then segment 3-4 near vertex 4.
  PickRecords(0, 1, 4, 3);
  v.FilletObjects(v.m_SelectList);
  ASSERT_EQ(doc_->m_listAdded.GetCount(), 1);
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 1);  // the arc object is gone
  const COrvaneBeam* p = doc_->m_listAdded.GetHead();
  const Points pts = PointsOf(p);
  // Five points went in. The lost corner is replaced by a run of arc points, so the result must
  // have more.
  ASSERT_GE(pts.size(), 7u);
  EXPECT_TRUE(doc_->IsPolylineClosed(p));
  EXPECT_NEAR(pts.front().first, pts.back().first, 1.0);
  EXPECT_NEAR(pts.front().second, pts.back().second, 1.0);
  // The other three corners stay; none at the filleted one.
  for (const auto& corner : Points{{1e6, 0}, {1e6, 1e6}, {0, 1e6}})
    EXPECT_NE(std::find(pts.begin(), pts.end(), corner), pts.end());
  // For a right corner at the origin the arc's centre is (r, r), and its nearest point lies r *
  // (sqrt(2) - 1), about 41421, from the corner. No vertex may come closer than that less 50,
  // which a leftover corner would. The nearest may be up to 300 off, since the vertices need not
  // fall on the exact middle of the arc.
  const double r = 1e5;
  double nearest = 1e12;
  for (const auto& [x, y] : pts) {
    EXPECT_GT(std::hypot(x, y), r * (std::sqrt(2.0) - 1.0) - 50.0);
    nearest = std::min(nearest, std::hypot(x, y));
    // The arc's points lie on the circle about (r, r).
    if (x < r && y < r) {
      EXPECT_NEAR(std::hypot(x - r, y - r), r, 200.0);
    }
  }
  EXPECT_NEAR(nearest, r * (std::sqrt(2.0) - 1.0), 300.0);
  v.OnEditUndo();
  EXPECT_TRUE(Live(sq));
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 1);
}

// Between two separate lines radius zero is a valid request, unlike within a polyline, where it is
// refused. Each line is extended to (0, 0) and no arc is added, so two objects come out.
TEST_F(Construct, FilletOfRadiusZeroJoinsTwoLinesAtTheirIntersection) {
  WriteProfileString("Fillet", "Rad", "0");
  COrvaneBeam* f = Path({{1e5, 0}, {1e6, 0}});
  COrvaneBeam* s = Path({{0, 1e5}, {0, 1e6}});
  COrvaneView& v = Select({f, s});
  PickRecords(0, 1, 0, 1);
  v.FilletObjects(v.m_SelectList);
  const std::vector<Points> got = Added();
  ASSERT_EQ(got.size(), 2u);
  ExpectNear(got[0], {{1e6, 0}, {0, 0}});
  ExpectNear(got[1], {{0, 1e6}, {0, 0}});
  v.OnEditUndo();
  EXPECT_TRUE(Live(f));
  EXPECT_TRUE(Live(s));
}

// At a right angle the tangent points lie one radius from the corner, at (2e5, 0) and (0, 2e5),
// and the centre is (2e5, 2e5). Here the joining piece comes last, after both lines, where the
// chamfer adds it between them.
TEST_F(Construct, FilletOfTwoLinesAddsTheTangentArc) {
  WriteProfileString("Fillet", "Rad", "0.2");
  COrvaneBeam* f = Path({{0, 0}, {1e6, 0}});
  COrvaneBeam* s = Path({{0, 0}, {0, 1e6}});
  COrvaneView& v = Select({f, s});
  PickRecords(0, 1, 0, 1);
  v.FilletObjects(v.m_SelectList);
  const std::vector<Points> got = Added();
  ASSERT_EQ(got.size(), 3u);
  ExpectNear(got[0], {{1e6, 0}, {2e5, 0}});
  ExpectNear(got[1], {{0, 1e6}, {0, 2e5}});
  const Points& arc = got[2];
  ExpectNear({arc.front(), arc.back()}, {{2e5, 0}, {0, 2e5}}, 5.0);
  // The tolerance is wider than for the end points, as it covers each vertex along the arc.
  for (const auto& [x, y] : arc) EXPECT_NEAR(std::hypot(x - 2e5, y - 2e5), 2e5, 300.0);
}

// ---- Extend ----

TEST_F(Construct, ExtendTakesTheNearestCrossingAheadBeyondOneHundredMicroInches) {
  // Crossings behind the end (x -0.5), 100 micro-inches ahead, and at 2 and
  // 3 inches: the one at 2 is taken.
  COrvaneBeam* b = Path({{-5e5, -1e6}, {-5e5, 1e6}, {1000100, 1e6}, {1000100, -1e6}, {3e6, -1e6}, {3e6, 1e6},
                         {2e6, 1e6}, {2e6, -1e6}});
  // The path ends at x = 1e6 and runs along y = 0. The edge's upright segments cross that line at
  // -5e5, 1000100, 3e6 and 2e6, in this order, so the test fails if the first crossing found is
  // taken instead of the nearest one allowed.
  COrvaneBeam* p = Path({{0, 0}, {1e6, 0}});
  COrvaneView& v = Select({b, p});
  // Entry 0 is the end to move and entry 1 the other end of its segment; together they give the
  // direction to search in.
  v.m_nPickVertex[0] = 1;
  v.m_nPickVertex[1] = 0;
  v.ExtendObject(v.m_SelectList);
  ASSERT_EQ(doc_->m_listAdded.GetCount(), 1);
  ExpectNear(PointsOf(doc_->m_listAdded.GetHead()), {{0, 0}, {2e6, 0}});
  EXPECT_TRUE(Live(b));
  EXPECT_FALSE(Live(p));
  v.OnEditUndo();
  EXPECT_TRUE(Live(p));
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 2);
}

// Vertex 0 moves from (0, 0) to (-2e6, 0) and the other vertices stay. Two refusals follow on the
// same document: no edge ahead of the far end, and an object chosen as its own edge.
TEST_F(Construct, ExtendAtTheStartAndRefusals) {
  COrvaneBeam* b = Path({{-2e6, -1e6}, {-2e6, 1e6}});
  COrvaneBeam* p = Path({{0, 0}, {1e6, 0}, {2e6, 0}});
  COrvaneView& v = Select({b, p});
  v.m_nPickVertex[0] = 0;
  v.m_nPickVertex[1] = 1;
  v.ExtendObject(v.m_SelectList);
  ASSERT_EQ(doc_->m_listAdded.GetCount(), 1);
  ExpectNear(PointsOf(doc_->m_listAdded.GetHead()), {{-2e6, 0}, {1e6, 0}, {2e6, 0}});
  // Towards the end there is nothing to meet.
  COrvaneBeam* extended = doc_->m_listAdded.GetHead();
  // The first extend replaced the path by a new object, so the selection is built again with that
  // one, edge first.
  v.m_SelectList.RemoveAll();
  v.m_SelectList.AddTail(b);
  v.m_SelectList.AddTail(extended);
  // Entry 1 still holds 1, so the segment is 2-1 and the search runs along +x, away from the edge.
  v.m_nPickVertex[0] = 2;
  v.ExtendObject(v.m_SelectList);
  EXPECT_EQ(Messages().back(), "Unable to Extend.\n\nObject does not intersect an edge in that direction.");
  EXPECT_TRUE(Live(extended));
  v.m_SelectList.RemoveAll();
  v.m_SelectList.AddTail(b);
  v.m_SelectList.AddTail(b);
  v.ExtendObject(v.m_SelectList);
  EXPECT_EQ(Messages().back(), "Unable to Extend.\n\nCannot extend polyline segment on same polyline.");
  // The step of the first extend is still there.
  v.OnEditUndo();
  EXPECT_TRUE(Live(p));
  EXPECT_FALSE(Live(extended));
}

// Lines along +x: the heading and the direction to the crossing can come
// out either side of 2 pi; both must count as the same.  A path falling by
// one unit in the last place heads just under 2 pi, while the crossing a
// quarter of its length ahead rounds back onto the end's y (direction 0).
TEST_F(Construct, ExtendAlongPlusXWorksWhicheverSideOfTwoPiTheAnglesFall) {
  const double y0 = 1e6;
  // The gap between neighbouring doubles at 1e6, about 1.2e-10. Both neighbours of y0 are this far
  // from it, so y0 + ulp and y0 - ulp are the smallest slopes the path can have.
  const double ulp = std::nextafter(y0, 2e6) - y0;
  struct Case {
    double startY;
    // How far the edge leans over its height of 2e6. The path meets it near y = 1e6, halfway up,
    // so the crossing moves by half of this.
    double slant;
  };
  const Case cases[] = {{y0 + ulp, 0.0}, {y0, 0.0}, {y0 - ulp, 0.0}, {y0 + 1.0, 7.0}, {y0 - 1.0, -13.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.startY - y0 << " " << c.slant);
    doc_->ClearObjects();
    doc_->m_listDeleted.RemoveAll();
    COrvaneBeam* b = Path({{1.5e6, 0}, {1.5e6 + c.slant, 2e6}});
    COrvaneBeam* p = Path({{-1e6, c.startY}, {1e6, y0}});
    COrvaneView& v = Select({b, p});
    v.m_nPickVertex[0] = 1;
    v.m_nPickVertex[1] = 0;
    v.ExtendObject(v.m_SelectList);
    ASSERT_EQ(doc_->m_listAdded.GetCount(), 1);
    // For a slant of 7 the expected x is 1500003.5. Half of either slant is more than the
    // tolerance of 2, so a result that ignored the lean would fail.
    EXPECT_NEAR(doc_->m_listAdded.GetHead()->m_pVertices[1].m_dX, 1.5e6 + c.slant / 2, 2.0);
    view_.reset();
  }
}

// ---- Tangent, tangent, radius ----

TEST_F(Construct, TangentTangentRadiusMakesTheCircleAndSkipsRadiiUnderAThousandth) {
  // Three sizes go through the same picks. 0.0007 makes nothing and says nothing, 0.0004 brings a
  // message, and 0.1 makes the circle. None of the first three calls may open an undo step, which
  // the Undo of the earlier flash proves.
  COrvaneBeam* earlier = EarlierStep();
  COrvaneBeam* f = Path({{0, 0}, {1e6, 0}});
  COrvaneBeam* s = Path({{0, 0}, {0, 1e6}});
  COrvaneView& v = Select({f, s});
  PickRecords(0, 1, 0, 1);
  const int before = doc_->m_listBeams.GetCount();
  // 0.0007 in: neither made nor refused.
  host_.shown.clear();
  AnswerQuestion("0.0007");
  v.TangentTangentRadius(v.m_SelectList, 1);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(doc_->m_listBeams.GetCount(), before);
  // The answer is stored even though it made no circle, so it is the stored value afterwards.
  EXPECT_EQ(GetProfileString("CircleTTR", "Rad", ""), "0.0007");
  // 0.0004 in: refused.
  AnswerQuestion("0.0004");
  v.TangentTangentRadius(v.m_SelectList, 1);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages().back(), "Unable to Create Circle/Arc TTR.  Radius is Too Small");
  // Cancel: nothing.
  AnswerCancel();
  v.TangentTangentRadius(v.m_SelectList, 1);
  EXPECT_EQ(doc_->m_listBeams.GetCount(), before);
  v.OnEditUndo();
  EXPECT_TRUE(Live(earlier));
  // Erases the earlier flash again, so that the document is back at the count in before, which the
  // last check relies on.
  v.OnEditRedo();

  // Undo ended the function: the picks again.
  BeamList picked;
  picked.AddTail(f);
  picked.AddTail(s);
  PickRecords(0, 1, 0, 1);
  AnswerQuestion("0.1");
  v.TangentTangentRadius(picked, 1);
  ASSERT_EQ(doc_->m_listAdded.GetCount(), 1);
  // With the lines on the axes and a radius of 0.1 in, the circle that touches both is centred on
  // (1e5, 1e5). Both lines stay as they are: this worker adds an object and replaces none.
  const COrvaneBeam* circle = doc_->m_listAdded.GetHead();
  for (int i = 0; i < circle->m_nVertices; ++i)
    EXPECT_NEAR(std::hypot(circle->m_pVertices[i].m_dX - 1e5, circle->m_pVertices[i].m_dY - 1e5), 1e5, 300.0);
  EXPECT_TRUE(Live(f));
  EXPECT_TRUE(Live(s));
  v.OnEditUndo();
  EXPECT_EQ(doc_->m_listBeams.GetCount(), before);
}

// ---- Break and the vertex edits ----

TEST_F(Construct, BreakGivesThePiecesTheAttributesOfTheTrack) {
  COrvaneBeam* t = Path({{0, 0}, {1e6, 0}, {2e6, 0}});
  // The values differ from one another, so a piece that took one field from another would be
  // caught.
  t->m_nStepRepeat = 2;
  t->m_nPass = 1;
  t->m_nNcCode = 5;
  t->m_nLeadFlags = 3;
  t->m_dX = 7.0;
  t->m_dY = 8.0;
  COrvaneView& v = Select({t});
  // The anchor is in mils: 500 is 500000 on the path, the middle of the picked segment 0-1.
  v.m_dAnchorX = 500.0;
  v.m_dAnchorY = 0.0;
  v.m_nPickVertex[0] = 0;
  v.m_nPickVertex[1] = 1;
  v.BreakObjects(v.m_SelectList);
  ASSERT_EQ(doc_->m_listAdded.GetCount(), 2);
  EXPECT_FALSE(Live(t));
  for (const COrvaneBeam* p : doc_->m_listAdded) {
    EXPECT_EQ(p->m_nStepRepeat, 2);
    EXPECT_EQ(p->m_nPass, 1);
    EXPECT_EQ(p->m_nNcCode, 5);
    EXPECT_EQ(p->m_nLeadFlags, 3);
    EXPECT_EQ(p->m_dX, 7.0);
    EXPECT_EQ(p->m_dY, 8.0);
  }
  // The first piece stops at 450000, which is 50000 short of the break point, a distance equal to
  // half the path's 100-mil width. The second piece keeps the rest, with the vertices beyond the
  // break.
  ExpectNear(PointsOf(doc_->m_listAdded.GetHead()), {{0, 0}, {450000, 0}});
  v.OnEditUndo();
  EXPECT_TRUE(Live(t));
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 1);
}

// A path of three vertices has the indices 0 to 2, so segment 5-6 does not exist. The edit must
// notice this before it erases the path or opens an undo step.
TEST_F(Construct, AFailedVertexEditLeavesThePathAndTheEarlierStep) {
  COrvaneBeam* earlier = EarlierStep();
  COrvaneBeam* p = Path({{0, 0}, {1e6, 0}, {2e6, 0}});
  COrvaneView& v = Select({p});
  v.m_dAnchorX = 1000.0;
  v.m_dAnchorY = 500.0;
  v.m_nPickVertex[0] = 5;  // no such segment
  v.m_nPickVertex[1] = 6;
  v.EditVertex(v.m_SelectList, 3);
  EXPECT_TRUE(Live(p));
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 1);
  v.OnEditUndo();
  EXPECT_TRUE(Live(earlier));
}

TEST_F(Construct, VertexEditsAndTheirUndo) {
  struct Case {
    // Mode 3 moves vertex k0 to the anchor; mode 2 puts a new vertex at the anchor between k0 and
    // k1. The anchor of 1000, 500 mils becomes (1e6, 5e5), so mode 3 keeps three vertices and mode
    // 2 gives four.
    int mode;
    int k0, k1;
    Points want;
  };
  const Case cases[] = {
      {3, 1, 0, {{0, 0}, {1e6, 5e5}, {2e6, 0}}},
      {2, 0, 1, {{0, 0}, {1e6, 5e5}, {1e6, 0}, {2e6, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    doc_->ClearObjects();
    doc_->m_listDeleted.RemoveAll();
    COrvaneBeam* p = Path({{0, 0}, {1e6, 0}, {2e6, 0}});
    // Both edits replace the path by a new object, and this shows that the NC code is carried over
    // to it.
    p->m_nNcCode = 9;
    COrvaneView& v = Select({p});
    v.m_dAnchorX = 1000.0;
    v.m_dAnchorY = 500.0;
    v.m_nPickVertex[0] = c.k0;
    v.m_nPickVertex[1] = c.k1;
    v.EditVertex(v.m_SelectList, c.mode);
    ASSERT_EQ(doc_->m_listAdded.GetCount(), 1);
    ExpectNear(PointsOf(doc_->m_listAdded.GetHead()), c.want);
    EXPECT_EQ(doc_->m_listAdded.GetHead()->m_nNcCode, 9);
    EXPECT_FALSE(Live(p));
    v.OnEditUndo();
    EXPECT_TRUE(Live(p));
    EXPECT_EQ(doc_->m_listBeams.GetCount(), 1);
    view_.reset();
  }
}

TEST_F(Construct, TrimChangesNothing) {
  COrvaneBeam* f = Path({{0, 0}, {1e6, 0}});
  COrvaneBeam* s = Path({{5e5, -1e6}, {5e5, 1e6}});
  COrvaneView& v = Select({f, s});
  // Read after the selection is made, so that a difference could come from TrimObjects alone.
  const int state = doc_->m_nUndoState;
  v.TrimObjects(v.m_SelectList);
  EXPECT_TRUE(Live(f));
  EXPECT_TRUE(Live(s));
  EXPECT_EQ(doc_->m_nUndoState, state);
  EXPECT_TRUE(doc_->m_listAdded.IsEmpty());
}

// ---- Explode ----

TEST_F(Construct, ExplodeStepRepeatOfThreeByTwoMakesSixCopiesAndOneUndoRestores) {
  // Slot 1 holds three columns one inch apart and two rows half an inch apart. Two objects in the
  // block give 2 * 6 = 12 copies, and the flash outside it makes 13.
  doc_->m_astrStepRepeat.resize(2);
  doc_->m_astrStepRepeat[1] = "1,3,2,1.0,0.5";
  COrvaneBeam* a = Flash(1, 0, 0);
  COrvaneBeam* b = Path({{0, 0}, {1e5, 0}});
  COrvaneBeam* other = Flash(1, 9000, 9000);
  a->m_nStepRepeat = b->m_nStepRepeat = 1;
  // Called once both objects carry the number. The check below makes sure there is an extent, or
  // the later test that the explode empties it would prove nothing.
  doc_->UpdateStepRepeatRecord(1);
  ASSERT_FALSE(doc_->m_astrStepRepeatExtent[1].empty());
  COrvaneView& v = Select({a, b});
  v.ExplodeStepRepeat(v.m_SelectList);
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 13);
  int flashes = 0;
  std::vector<std::pair<double, double>> at;
  for (const COrvaneBeam* p : doc_->m_listBeams) {
    EXPECT_EQ(p->m_nStepRepeat, 0);
    // The outside flash has no vertices either and would be counted as a seventh copy.
    if (p == other) continue;
    if (p->m_nVertices == 0) {
      ++flashes;
      at.emplace_back(p->m_dX, p->m_dY);
    }
  }
  EXPECT_EQ(flashes, 6);
  // Sorted by x and then y, so the test does not depend on the order in which the copies are made.
  std::sort(at.begin(), at.end());
  EXPECT_EQ(at, (std::vector<std::pair<double, double>>{
                    {0, 0}, {0, 5e5}, {1e6, 0}, {1e6, 5e5}, {2e6, 0}, {2e6, 5e5}}));
  EXPECT_TRUE(doc_->m_astrStepRepeatExtent[1].empty());
  v.OnEditUndo();
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 3);
  EXPECT_TRUE(Live(a));
  EXPECT_TRUE(Live(b));
  EXPECT_EQ(a->m_nStepRepeat, 1);
}

TEST_F(Construct, ExplodeStepRepeatOfAnUnreadableDefinitionKeepsTheBlockAndTheStep) {
  COrvaneBeam* earlier = EarlierStep();
  doc_->m_astrStepRepeat.resize(2);
  // The text breaks off after the column count, so the rows and distances cannot be read. The
  // block must then stay whole, with its number, and no undo step may begin.
  doc_->m_astrStepRepeat[1] = "1,3";
  COrvaneBeam* a = Flash(1, 0, 0);
  a->m_nStepRepeat = 1;
  COrvaneView& v = Select({a});
  v.ExplodeStepRepeat(v.m_SelectList);
  EXPECT_TRUE(Live(a));
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 1);
  v.OnEditUndo();
  EXPECT_TRUE(Live(earlier));
}

// The polygon gives four segments and the track two. The track's keep D-code 10; a polygon has no
// line width of its own to pass on, so its segments are drawn with a small round aperture.
TEST_F(Construct, ExplodePolylinesGivesAPolygonsSegmentsTheThousandthRound) {
  COrvaneBeam* poly = Path({{0, 0}, {1e6, 0}, {1e6, 1e6}, {0, 1e6}, {0, 0}}, kBeamPolygon);
  COrvaneBeam* track = Path({{0, 0}, {1e6, 0}, {2e6, 1e6}});
  COrvaneView& v = Select({poly, track});
  v.ExplodePolylines(v.m_SelectList);
  ASSERT_EQ(doc_->m_listAdded.GetCount(), 6);
  EXPECT_EQ(v.m_CreatedList.GetCount(), 6);
  int round = 0;
  for (const COrvaneBeam* p : doc_->m_listAdded) {
    EXPECT_EQ(p->m_nVertices, 2);
    if (p->m_nDcode == 10) continue;
    ++round;
    // D-codes start at 10, so D-code 10 is slot 0 of the aperture tables.
    const size_t slot = static_cast<size_t>(p->m_nDcode - 10);
    EXPECT_EQ(doc_->m_astrApertureShape[slot], "Round");
    EXPECT_EQ(doc_->m_pApertureSize[slot].x, 10);
    EXPECT_EQ(doc_->m_pApertureSize[slot].y, 10);
  }
  EXPECT_EQ(round, 4);
  v.OnEditUndo();
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 2);
  EXPECT_TRUE(Live(poly));
  EXPECT_TRUE(Live(track));
}

// The head goes and the two outlines stay as ungrouped polygons without attribute text. Their step
// and repeat number, 4, must survive, as they are still part of that block.
TEST_F(Construct, ExplodeTextLeavesPlainOutlinesAndUndoBringsTheHeadBack) {
  COrvaneBeam* head = Path({{0, 0}, {1e5, 0}});
  head->m_nGroup = kGroupHead;
  head->m_strAttr = "TEXT=AB";
  COrvaneBeam* m1 = Path({{0, 0}, {0, 1e5}, {5e4, 1e5}, {0, 0}}, kBeamPolygon);
  COrvaneBeam* m2 = Path({{1e5, 0}, {1e5, 1e5}, {1.5e5, 1e5}, {1e5, 0}}, kBeamPolygon);
  for (COrvaneBeam* m : {m1, m2}) {
    m->m_nGroup = kGroupMember;
    m->m_strAttr = "member";
    m->m_nStepRepeat = 4;
  }
  COrvaneView& v = Select({head, m1, m2});
  v.ExplodeText(v.m_SelectList);
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 2);
  for (const COrvaneBeam* p : doc_->m_listBeams) {
    EXPECT_EQ(p->m_nGroup, kGroupNone);
    EXPECT_TRUE(p->m_strAttr.view().empty());
    EXPECT_EQ(p->m_nStepRepeat, 4);
    EXPECT_EQ(p->m_nKind, kBeamPolygon);
  }
  v.OnEditUndo();
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 3);
  EXPECT_TRUE(Live(head));
  EXPECT_EQ(head->m_strAttr.view(), "TEXT=AB");
}

// The track's middle segment is about 58 micro-inches long, the root of 50 squared plus 30
// squared, and is left out, so three segments become two. The polygon and the void give three
// each, eight in all, and the flash is passed over.
TEST_F(Construct, ExplodeToLineSegmentsSkipsRepeatedVerticesAndDefinesTheRoundOnce) {
  COrvaneView& v = FnView();
  COrvaneBeam* t = Path({{0, 0}, {1e6, 0}, {1e6 + 50, 30}, {1e6, 1e6}});
  t->m_nPass = 1;
  COrvaneBeam* p1 = Path({{0, 0}, {1e6, 0}, {1e6, 1e6}, {0, 0}}, kBeamPolygon);
  COrvaneBeam* p2 = Path({{3e6, 0}, {4e6, 0}, {4e6, 1e6}, {3e6, 0}}, kBeamVoid);
  COrvaneBeam* flash = Flash(1, 0, 0);
  // Counts the slots that hold the round aperture of size 10. It is 0 before the call and must be
  // 1 after it: the second outline has to find the one defined for the first.
  auto rounds = [this] {
    int n = 0;
    for (int s = 0; s < kApertureSlots; ++s)
      n += doc_->m_astrApertureShape[static_cast<size_t>(s)] == "Round" && doc_->m_pApertureSize[s].x == 10 &&
           doc_->m_pApertureSize[s].y == 10;
    return n;
  };
  EXPECT_EQ(rounds(), 0);
  BeamList list;
  for (COrvaneBeam* p : {t, p1, p2, flash}) list.AddTail(p);
  v.ExplodeToLineSegments(list);
  EXPECT_EQ(rounds(), 1);
  EXPECT_TRUE(Live(flash));
  EXPECT_FALSE(Live(t));
  ASSERT_EQ(doc_->m_listAdded.GetCount(), 2 + 3 + 3);
  int polygonDcode = -1;
  int k = 0;
  for (const COrvaneBeam* s : doc_->m_listAdded) {
    ASSERT_EQ(s->m_nVertices, 2);
    const double len = std::hypot(s->m_pVertices[1].m_dX - s->m_pVertices[0].m_dX,
                                  s->m_pVertices[1].m_dY - s->m_pVertices[0].m_dY);
    EXPECT_GT(len, 100.0);
    // The objects are worked through in list order, so the first two segments are the track's,
    // with its D-code and pass. The rest share one other D-code.
    if (k < 2) {
      EXPECT_EQ(s->m_nDcode, 10);
      EXPECT_EQ(s->m_nPass, 1);
    } else {
      if (polygonDcode < 0) polygonDcode = s->m_nDcode;
      EXPECT_EQ(s->m_nDcode, polygonDcode);
    }
    ++k;
  }
  EXPECT_NE(polygonDcode, 10);
}

TEST_F(Construct, ExplodeCustomAperturesReplacesTheFlashesByTheirPrimitives) {
  // Slot 1 is D-code 11. The aperture's one circle sits 0.1 in to the right of the flash point, so
  // the flash at x = 1000000 becomes a round flash at 1100000, and the one at 3000000 moves to
  // 3100000.
  doc_->SetAperture(1, "Custom", 200, 200, "C*1,1,0.0200,0.1000,0.0000*");
  COrvaneBeam* a = doc_->AddFlashObject(1000000, 2000000, 11, 1);
  COrvaneBeam* b = doc_->AddFlashObject(3000000, 2000000, 11, 1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  COrvaneView& v = Select({a, b});
  v.ExplodeCustomApertures(v.m_SelectList);
  EXPECT_FALSE(Live(a));
  EXPECT_FALSE(Live(b));
  ASSERT_EQ(doc_->m_listAdded.GetCount(), 2);
  std::vector<double> xs;
  for (const COrvaneBeam* p : doc_->m_listAdded) {
    EXPECT_EQ(p->m_nKind, kBeamRoundFlash);
    xs.push_back(p->m_dX);
  }
  EXPECT_EQ(xs, (std::vector<double>{1100000, 3100000}));
  // The progress window came and went.
  ASSERT_FALSE(host_.dialogs.empty());
  EXPECT_FALSE(host_.dialogs.back().modal);
  v.OnEditUndo();
  EXPECT_TRUE(Live(a));
  EXPECT_TRUE(Live(b));
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 2);
}

// GetFunctionRegistry is the program's own registry, not the fixture's, in which each code counts
// as built. The first three codes must also have a worker to call. Code 111 shows that IsBuilt can
// answer no.
TEST_F(Construct, TheProgramRegistersTheExecuteWorkersAndOffsetSettings) {
  for (int code : {50, 79, 118}) {
    EXPECT_NE(GetFunctionRegistry().WorkOf(code), nullptr) << code;
    EXPECT_TRUE(GetFunctionRegistry().IsBuilt(code)) << code;
  }
  for (int code : {14, 61, 81, 82, 83, 108, 109, 110, 112, 116, 128}) EXPECT_TRUE(GetFunctionRegistry().IsBuilt(code));
  EXPECT_FALSE(GetFunctionRegistry().IsBuilt(111));
  COrvaneView& v = View();
  // The menu command leads to the same settings question as OnOffsetSettings, and its answer ends
  // up in the same profile entry.
  EXPECT_TRUE(v.HandlesCommand(33018));
  AnswerQuestion("0.3");
  EXPECT_TRUE(v.ExecuteCommand(33018));
  EXPECT_EQ(GetProfileString("Offset", "Distance", ""), "0.3");
}

}  // namespace
}  // namespace vorplex

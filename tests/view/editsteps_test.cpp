// The point steps of the editing functions, driven by clicks at world
// points: what each step passes to its worker, the refusals that leave
// the step where it was, and the origin, mirror, alignment and
// designator steps that change the document themselves.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "nc/ncobjects.h"
#include "platform/profile.h"
#include "tests/view/click_fixture.h"

namespace vorplex {
namespace {

using Points = std::vector<std::pair<double, double>>;  // mils

// Drives the editing functions through a real view: a test starts a function by its code, picks
// objects where the function needs a selection, and then sends the clicks that advance m_nStep.
// Results are read from the document, where m_listBeams holds the live objects and m_listAdded
// those the latest edit put in, or from ran_, the record of worker runs. Clicks, the origin and
// the cursor are in mils, while object coordinates are in micro-inches, so the two differ by a
// factor of 1000. A refused step leaves m_nStep and m_nFunction alone, and a finished function
// either sets m_nFunction to 0 or starts itself again.
class EditSteps : public ClickTest {
 protected:
  // A path through the points (mils) with the given arc flags (none: all 0).
  COrvaneBeam* Path(int layer, const Points& pts, std::vector<int> flags = {}, int kind = kBeamRoundPath) {
    COrvaneBeam* b = doc_->NewBeam();
    std::vector<ImportVertex> v;
    // A flag list shorter than the point list is padded with 0, so a path without arcs needs no
    // list at all.
    for (size_t i = 0; i < pts.size(); ++i)
      v.push_back(ImportVertex{pts[i].first * 1000.0, pts[i].second * 1000.0, 0.0, i < flags.size() ? flags[i] : 0});
    b->SetVertices(v.data(), static_cast<int>(v.size()));
    b->m_nKind = kind;
    b->m_nDcode = 10;
    b->m_nLayer = layer;
    b->m_nWidth = 100;
    doc_->ApplyPathRect(b);
    doc_->UpdateLayerExtents(b);
    return b;
  }
  // A selection function started and executed on the objects.
  COrvaneView& SelectAndExecute(int code, std::initializer_list<COrvaneBeam*> objects) {
    // The order matters: the function has to be running before the picks, and only after
    // OnExecuteFunction do the test's clicks count as points instead of selections.
    COrvaneView& v = Ready();
    v.StartFunction(code);
    Pick(v, objects);
    v.OnExecuteFunction();
    return v;
  }
  // Compares object pointers, not contents. An edit replaces an object, so the old pointer leaves
  // the list, and an undo brings back that same pointer.
  bool Live(const COrvaneBeam* p) const { return doc_->m_listBeams.Contains(p); }
  // The live flashes' centres (mils), list order.
  Points LiveFlashes() const {
    Points out;
    // An object with no vertices is a flash; tracks and polygons are passed over. The order of the
    // list is kept, so tests can also check where new objects are appended.
    for (const COrvaneBeam* p : doc_->m_listBeams)
      if (p->m_nVertices == 0) out.emplace_back(p->m_dX / 1000.0, p->m_dY / 1000.0);
    return out;
  }
  int RanCount(int code) const {
    int n = 0;
    for (const Ran& r : ran_) n += r.code == code;
    return n;
  }
};

// ---- Move, Copy Multiple, Mirror ----

TEST_F(EditSteps, MovePassesTheTruncatedMicroInchOffsetFromTheBasePoint) {
  struct Case {
    double x, y;
    double dx, dy;  // micro-inches the worker was given
  };
  // Offsets are cut towards zero, not rounded: 0.0009 mils is 0.9 micro-inches and becomes 0, and
  // -0.0019 mils is -1.9 and becomes -1, where rounding or flooring would give -2.
  for (const Case& c : {Case{1.5, -2.25, 1500, -2250}, Case{0.0009, 0.0, 0, 0}, Case{-0.0019, 3.0, -1, 3000}}) {
    SCOPED_TRACE(c.x);
    COrvaneBeam* f = Flash(1, 200, 300);
    COrvaneView& v = SelectAndExecute(kFnMove, {f});
    // The base point is at zero, so the second click's coordinates are the offset itself.
    ClickAt(v, 0.0, 0.0);
    EXPECT_EQ(v.m_nStep, 1);
    ClickAt(v, c.x, c.y);
    EXPECT_FALSE(Live(f));
    ASSERT_EQ(doc_->m_listAdded.GetCount(), 1);
    const COrvaneBeam* moved = doc_->m_listAdded.GetHead();
    EXPECT_EQ(moved->m_dX, 200000.0 + c.dx);
    EXPECT_EQ(moved->m_dY, 300000.0 + c.dy);
    EXPECT_EQ(v.m_nFunction, 0);
    // Undo must restore the original object. It then stays in the document beside the next case's
    // flash, which is harmless because only the new flash is picked.
    v.OnEditUndo();
    EXPECT_TRUE(Live(f));
  }
}

TEST_F(EditSteps, CopyMultipleAddsOneCopyPerClickAtTheOffsetFromTheBasePoint) {
  COrvaneBeam* f = Flash(1, 0, 500);
  COrvaneView& v = SelectAndExecute(kFnCopyMultiple, {f});
  ClickAt(v, 0, 0);
  ClickAt(v, 100, 0);
  EXPECT_EQ(v.m_nStep, 2);
  // Measured from the base point, not from the last copy: the second copy lands at 250, where
  // adding up the clicks would put it at 350. The step stays at 2, so more copies can follow.
  ClickAt(v, 250, 0);
  EXPECT_EQ(v.m_nStep, 2);
  EXPECT_EQ(v.m_nFunction, kFnCopyMultiple);
  EXPECT_EQ(LiveFlashes(), (Points{{0, 500}, {100, 500}, {250, 500}}));
  // No selection box may be left over once copies have been placed.
  EXPECT_TRUE(v.m_rcSelectionBox.IsRectNull());
}

// Ortho is forced on for the second point and given back; the second
// point is put on the axis through the base point however it was found
// (a click, a snap, a typed point), so the line is always axis-parallel.
TEST_F(EditSteps, MirrorTurnsOrthoOnForItsLineAndKeepsTheLineOnAnAxis) {
  struct Case {
    const char* how;
    double x, y;          // the click (or the snap's neighbourhood)
    const char* typed;    // a typed point instead of the click
    bool snapEnd;         // the End snap finds the track end at (40, 700)
    double wantX, wantY;  // where the flash at (300, 100) lands
  };
  // A click with the larger distance in y gives the vertical axis and negates x; one with the
  // larger distance in x gives the horizontal axis and negates y. The typed point is in inches, so
  // 0.2,0.9 is (200, 900) mils and also picks the vertical.
  const Case cases[] = {
      {"click near the vertical", 10, 500, nullptr, false, -300, 100},
      {"click near the horizontal", 900, 50, nullptr, false, 300, -100},
      {"snapped off the vertical", 45, 705, nullptr, true, -300, 100},
      {"typed off the vertical", 0, 0, "0.2,0.9", false, -300, 100},
  };
  // Gives the End snap something to find at (40, 700), a point off the axis, so a line drawn
  // straight to it would be slanted and the mirrored flash would miss (-300, 100).
  Track(2, 40, 700, 40, 1500);
  // Typed points are relative to the origin, so it has to be zero for the typed case to mean what
  // the table says.
  doc_->m_dOriginX = doc_->m_dOriginY = 0.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    COrvaneBeam* f = Flash(1, 300, 100);
    COrvaneView& v = SelectAndExecute(6, {f});
    // Ortho starts off so that forcing it on can be seen, and the value to give back is a known 0.
    v.m_nOrtho = 0;
    doc_->m_nSnap = 0;
    ClickAt(v, 0, 0);
    // The user's setting is parked in the profile under OrthoTemp while the forced one is in
    // effect.
    EXPECT_EQ(GetProfileString("DrawSettings", "OrthoTemp", ""), "0");
    EXPECT_EQ(v.m_nOrtho, 1);
    // The answer is queued before the second point because that point runs the mirror, which asks
    // its question at once. Yes is what makes the original flash leave the live list below.
    host_.messageAnswers.push_back(ui::IDYES);  // delete the old objects
    // The snap is switched on only after the base point has been placed, so the base stays exactly
    // at zero.
    if (c.snapEnd) doc_->m_nSnap = 6;
    if (c.typed) {
      frame_.coordinates = c.typed;
      v.ParseTypedPoint();
    } else {
      ClickAt(v, c.x, c.y);
    }
    doc_->m_nSnap = 0;
    EXPECT_EQ(v.m_nOrtho, 0);
    EXPECT_FALSE(Live(f));
    ASSERT_EQ(doc_->m_listAdded.GetCount(), 1);
    EXPECT_NEAR(doc_->m_listAdded.GetHead()->m_dX / 1000.0, c.wantX, 1e-6);
    EXPECT_NEAR(doc_->m_listAdded.GetHead()->m_dY / 1000.0, c.wantY, 1e-6);
  }
}

// ---- Origins ----

TEST_F(EditSteps, SetOriginMakesTheClickZeroAndUndoGivesTheOldOriginBack) {
  // A starting origin other than zero shows that the click replaces the old origin and is not
  // added to it.
  doc_->m_dOriginX = 100.0;
  doc_->m_dOriginY = -40.0;
  COrvaneView& v = Ready();
  v.StartFunction(9);
  ClickAt(v, 1250.0, -300.0);
  // The origin is kept as the negated click: 1250 becomes -1250 and -300 becomes 300.
  EXPECT_EQ(doc_->m_dOriginX, -1250.0);
  EXPECT_EQ(doc_->m_dOriginY, 300.0);
  EXPECT_EQ(v.m_nFunction, 0);
  EXPECT_EQ(doc_->m_nUndoState, 1);
  // The typed absolute point 0,0 is the clicked point.
  v.StartFunction(20);
  // An absolute typed point has the origin taken off: 0 - (-1250) = 1250 mils, stored as 1250000
  // micro-inches.
  frame_.coordinates = "0,0";
  v.ParseTypedPoint();
  ASSERT_EQ(doc_->m_listBeams.GetCount(), 1);
  EXPECT_EQ(doc_->m_listBeams.GetHead()->m_dX, 1250000.0);
  EXPECT_EQ(doc_->m_listBeams.GetHead()->m_dY, -300000.0);
  // Undo of Set Origin itself.
  v.StartFunction(9);
  ClickAt(v, 500.0, 500.0);
  EXPECT_EQ(doc_->m_dOriginX, -500.0);
  // One undo takes back only the second Set Origin. The first origin and the flash placed in
  // between have to survive it.
  v.OnEditUndo();
  EXPECT_EQ(doc_->m_dOriginX, -1250.0);
  EXPECT_EQ(doc_->m_dOriginY, 300.0);
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 1);
}

TEST_F(EditSteps, SetDatabaseOriginMovesEveryObjectAndEndsTheUndoStep) {
  COrvaneBeam* f = Flash(1, 300, 200);
  COrvaneBeam* t = Track(2, 0, 0, 100, 0);
  COrvaneView& v = Ready();
  doc_->m_dOriginX = 10.0;
  doc_->m_dOriginY = 0.0;
  v.StartFunction(8);
  ClickAt(v, 100.0, 50.0);
  // (-cx - origin) x 1000: (-110, -50) mils.
  EXPECT_EQ(f->m_dX, 190000.0);
  EXPECT_EQ(f->m_dY, 150000.0);
  EXPECT_EQ(t->m_pVertices[1].m_dX, -10000.0);
  // Unlike Set Origin, which leaves this state at 1, nothing is left here for an undo.
  EXPECT_EQ(doc_->m_nUndoState, 0);
  EXPECT_EQ(v.m_nFunction, 0);
}

// ---- Align Layers > Selective ----

TEST_F(EditSteps, AlignSelectiveTakesTheOtherLayersObjectUnderTheReferenceLayer) {
  Layer(2, RGB(255, 0, 0));
  COrvaneBeam* ref = Flash(1, 0, 0);
  Flash(1, 500, 500);
  // Lies 10 and 20 mils from a flash on layer 1, so the second click at (500, 500) finds objects
  // of both layers and has to choose the one that is not on the reference layer.
  COrvaneBeam* target = Flash(2, 510, 520);
  COrvaneBeam* other = Flash(2, 900, 900);
  COrvaneView& v = Ready();
  v.StartFunction(12);
  // The first click fixes the reference object and makes its layer the current one.
  ClickAt(v, 0, 0);
  EXPECT_EQ(v.m_nStep, 1);
  EXPECT_EQ(doc_->m_nCurrentLayer, 1);
  EXPECT_TRUE(v.m_SelectList.Contains(ref));
  ClickAt(v, 500, 500);
  EXPECT_FALSE(Live(target));
  EXPECT_FALSE(Live(other));
  // The target has to land on the reference at (0, 0), a shift of (-510, -520). The whole layer
  // takes that shift, so (900, 900) becomes (390, 380), while layer 1 stays put. Moved objects are
  // new ones at the end of the list.
  EXPECT_EQ(LiveFlashes(), (Points{{0, 0}, {500, 500}, {0, 0}, {390, 380}}));
  EXPECT_EQ(v.m_nFunction, 12);  // restarted in any case
  EXPECT_EQ(v.m_nStep, 0);
}

TEST_F(EditSteps, AlignSelectiveWaitsWhenOnlyTheReferenceLayerLiesThere) {
  Flash(1, 0, 0);
  Flash(1, 500, 500);
  COrvaneView& v = Ready();
  v.StartFunction(12);
  ClickAt(v, 0, 0);
  ClickAt(v, 500, 500);
  // With no object of another layer under the click there is nothing to align, so the function
  // keeps its reference and waits for another click.
  EXPECT_EQ(v.m_nStep, 1);
  EXPECT_EQ(v.m_nFunction, 12);
  EXPECT_EQ(LiveFlashes(), (Points{{0, 0}, {500, 500}}));
}

// ---- Refusals ----

// Each refusal shows its text, changes nothing and leaves the step.
TEST_F(EditSteps, RefusalsShowTheirTextAndLeaveTheStep) {
  // An arc from vertex 1 to 4; vertex 2 is the first on the arc.
  const Points arcPts{{0, 0}, {1000, 0}, {1500, 500}, {2000, 1000}, {2000, 2000}};
  // The flags are 1 on the vertices along the arc and 2 on its last one; the straight parts before
  // and after it let the same path serve refusals at different vertices.
  COrvaneBeam* arc = Path(1, arcPts, {0, 0, 1, 1, 2});
  COrvaneBeam* polygon = Path(1, {{3000, 0}, {4000, 0}, {4000, 1000}, {3000, 1000}, {3000, 0}}, {}, kBeamPolygon);
  COrvaneBeam* triangle = Path(1, {{5000, 0}, {6000, 0}, {5500, 800}, {5000, 0}}, {}, kBeamPolygon);
  Track(1, 7000, 0, 8000, 0);
  Flash(1, 9000, 0);
  // Add Tabs picks rout paths only.
  arc->m_dY = polygon->m_dY = kRoutMark;
  struct Case {
    int code;
    double x, y;
    const char* text;
  };
  // The clicks at (1500, 500) and (2000, 1000) hit the path's second and third vertex, counted
  // from 0. Those at 3500, 5500 and 7500 fall in the middle of a polygon side, a triangle side and
  // a two-point track, and 9000 is the flash, which has no part detail and so is no part.
  const Case cases[] = {
      {128, 2000, 1000, "Break: Cannot Break an Arc!\n\nPlease try Again"},
      {128, 3500, 0, "Break: Cannot Break a Polygon!\n\nPlease try Again"},
      {62, 2000, 1000, "Break/Tab: Cannot Break an Arc!\n\nPlease try Again"},
      {62, 3500, 0, "Break/Tab: Cannot Break a Polygon!\n\nPlease try Again"},
      {81, 5500, 0, "Delete Vertex: Cannot Delete a Polygon vertex with less than 3 sides!\n\nPlease try Again"},
      {81, 7500, 0, "Delete Vertex: Cannot Delete a Vertex from a Line (2 Points Only)!\n\nPlease try Again"},
      {82, 2000, 1000, "Add Vertex: Cannot Add a Vertex to an Arc!\n\nPlease try Again"},
      {83, 2000, 1000, "Move Vertex: Cannot Add a Vertex to an Arc!\n\nPlease try Again"},
      {108, 2000, 1000, "Chamfer: Cannot Chamfer an Arc!\n\nPlease try Again"},
      {109, 1500, 500, "Fillet: Cannot Fillet an Arc!\n\nPlease try Again"},
      {112, 1500, 500, "Circle T,T,R: Cannot use an Arc for a Tangent side!\n\nPlease try Again"},
      {116, 1500, 500, "Arc T,T,R: Cannot use an Arc for a Tangent side!\n\nPlease try Again"},
      {53, 9000, 0,
       "Layer Border Alignment:  Flash Selected\n\nBorder Alignment Requires the Selection of a Draw/Trace.\nPlease "
       "try Again"},
      {132, 9000, 0, "Assign Part Ref. Designator:  No Part has been Selected.\nPlease try Again"},
  };
  COrvaneView& v = Ready();
  const int objects = doc_->m_listBeams.GetCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " at " + std::to_string(c.x));
    // Chamfer and Fillet ask a question as they start, so its answer has to be queued before
    // StartFunction.
    if (c.code == 108 || c.code == 109) AnswerQuestion();
    v.StartFunction(c.code);
    ASSERT_EQ(v.m_nFunction, c.code);
    // Counted after the start, so that only messages caused by the click are compared.
    const size_t before = Messages().size();
    ClickAt(v, c.x, c.y);
    ASSERT_EQ(Messages().size(), before + 1);
    EXPECT_EQ(Messages().back(), c.text);
    EXPECT_EQ(v.m_nStep, 0);
    EXPECT_EQ(v.m_nFunction, c.code);
    EXPECT_EQ(doc_->m_listBeams.GetCount(), objects);
    EXPECT_TRUE(ran_.empty());
    // Ends the refused function, which is still running, so that the next case starts from a clean
    // state.
    v.OnCancelFunction();
  }
  // Chamfer tests both vertices: on the first arc vertex it goes on.
  AnswerQuestion();
  v.StartFunction(108);
  const size_t before = Messages().size();
  // The same click that Fillet refuses in the table is accepted here: no message, the step
  // advances and the arc path is selected.
  ClickAt(v, 1500, 500);
  EXPECT_EQ(Messages().size(), before);
  EXPECT_EQ(v.m_nStep, 1);
  EXPECT_TRUE(v.m_SelectList.Contains(arc));
  (void)polygon;
  (void)triangle;
}

TEST_F(EditSteps, VertexAddOnAnArcIsRefusedThenAStraightSegmentProceeds) {
  COrvaneBeam* p = Path(1, {{0, 0}, {1000, 0}, {1500, 500}, {2000, 1000}, {2000, 2000}}, {0, 0, 1, 1, 2});
  COrvaneView& v = Ready();
  v.StartFunction(82);
  ClickAt(v, 2000, 1000);
  EXPECT_EQ(v.m_nStep, 0);
  EXPECT_EQ(Messages().back(), "Add Vertex: Cannot Add a Vertex to an Arc!\n\nPlease try Again");
  // The click is 30 mils above the straight segment from (0, 0) to (1000, 0), which is close
  // enough to pick it.
  ClickAt(v, 400, 30);
  EXPECT_EQ(v.m_nStep, 1);
  // The cursor point went onto the path, and the rubber line starts there.
  EXPECT_NEAR(v.m_dCursorX, 400.0, 1e-6);
  EXPECT_NEAR(v.m_dCursorY, 0.0, 1e-6);
  EXPECT_NEAR(v.m_dAnchorY, 0.0, 1e-6);
  // This click sets the new vertex. The path is replaced by a new object with 5 + 1 = 6 vertices.
  ClickAt(v, 400, 300);
  EXPECT_FALSE(Live(p));
  ASSERT_EQ(doc_->m_listAdded.GetCount(), 1);
  EXPECT_EQ(doc_->m_listAdded.GetHead()->m_nVertices, 6);
  EXPECT_EQ(v.m_nFunction, 82);  // always restarts
}

// ---- Offset side ----

TEST_F(EditSteps, OffsetSideOnTheSegmentsLineIsPlusOneAndBelowItMinusOne) {
  // The distance is in inches: 0.1 is 100 mils, or the 100000 micro-inches expected for the offset
  // path.
  WriteProfileString("Offset", "Distance", "0.1");
  struct Case {
    double x, y;
    double sign;  // of the offset path's y
  };
  // The first two clicks lie on the track's line but beyond its ends, where neither side is
  // nearer; they have to count as the plus side. The other two are plainly below and above the
  // line.
  for (const Case& c : {Case{2000, 0, 1}, Case{-500, 0, 1}, Case{500, -300, -1}, Case{500, 300, 1}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    COrvaneBeam* t = Track(1, 0, 0, 1000, 0);
    COrvaneView& v = Ready();
    v.StartFunction(kFnOffset);
    ClickAt(v, 500, 10);
    ASSERT_EQ(v.m_nStep, 1);
    ClickAt(v, c.x, c.y);
    const COrvaneBeam* offset = nullptr;
    // The source track runs along y = 0, so a path with a first vertex off that line must be the
    // offset one, whatever else the edit added.
    for (const COrvaneBeam* p : doc_->m_listAdded)
      if (p->m_nVertices >= 2 && p->m_pVertices[0].m_dY != 0.0) offset = p;
    ASSERT_NE(offset, nullptr);
    EXPECT_NEAR(offset->m_pVertices[0].m_dY, c.sign * 100000.0, 1.0);
    v.OnCancelFunction();
    v.OnEditUndo();
    EXPECT_TRUE(Live(t));
    // Empties the document so that the next case's pick can find only its own track.
    doc_->ClearObjects();
  }
}

// ---- Lines to Arc, Auto-Rout ----

TEST_F(EditSteps, LinesToArcRefusesAThirdPickOnAnotherPathAndWaits) {
  Path(1, {{0, 0}, {500, 200}, {1000, 0}});
  Path(1, {{0, 1000}, {500, 1200}, {1000, 1000}});
  COrvaneView& v = Ready();
  v.StartFunction(kFnConvertLinesToArc);
  // Snapping is off, so each click is taken where it is given.
  doc_->m_nSnap = 0;
  ClickAt(v, 0, 0);
  EXPECT_EQ(v.m_nStep, 1);
  ClickAt(v, 500, 200);
  EXPECT_EQ(v.m_nStep, 2);
  ClickAt(v, 500, 1200);
  EXPECT_EQ(Messages().back(),
            "Arc Points must be on the same object.\nPlease Join this boundary first before proceeding.");
  EXPECT_EQ(v.m_nStep, 2);
  EXPECT_EQ(RanCount(kFnConvertLinesToArc), 0);
  // The two picks made before the refusal are still held: one valid third pick on the first path
  // is enough to run the worker, exactly once.
  ClickAt(v, 1000, 0);
  EXPECT_EQ(RanCount(kFnConvertLinesToArc), 1);
  EXPECT_EQ(doc_->GetEditVertexCount(), 0);  // the function ended
}

TEST_F(EditSteps, AutoRoutIgnoresAnOpenPathAndTakesAClosedOne) {
  Track(1, 0, 0, 1000, 0);
  // Closed because its last point repeats the first; that is what sets it apart from the track
  // above.
  COrvaneBeam* square = Path(1, {{0, 1000}, {1000, 1000}, {1000, 2000}, {0, 2000}, {0, 1000}});
  DefineTool(1, 10);
  COrvaneView& v = Ready();
  v.StartFunction(87);
  const size_t before = Messages().size();
  // An open path is passed over silently: no message, no selection and no change of step.
  ClickAt(v, 500, 0);
  EXPECT_EQ(Messages().size(), before);
  EXPECT_EQ(v.m_nStep, 0);
  EXPECT_TRUE(v.m_SelectList.IsEmpty());
  // Ten mils off the corner: the start point is put on the vertex at (1000, 1000), kept in
  // micro-inches, while the cursor holds the same place in mils.
  ClickAt(v, 1000, 1010);
  EXPECT_EQ(v.m_nStep, 1);
  EXPECT_TRUE(v.m_SelectList.Contains(square));
  EXPECT_EQ(v.m_ptAutoRoutStart[0], 1000000.0);
  EXPECT_EQ(v.m_ptAutoRoutStart[1], 1000000.0);
  EXPECT_EQ(v.m_dCursorY, 1000.0);
  // The direction click runs the worker and ends the function.
  ClickAt(v, 1000, 1500);
  EXPECT_EQ(v.m_ptAutoRoutDirection[1], 1500000.0);
  EXPECT_EQ(RanCount(87), 1);
  EXPECT_EQ(v.m_nFunction, 0);
}

// ---- Picks that hand a block or a group to the worker ----

TEST_F(EditSteps, BlockAndGroupPicksHandTheWholeBlockToTheWorker) {
  COrvaneBeam* a = Flash(1, 0, 0);
  COrvaneBeam* b = Flash(1, 400, 0);
  // Two flashes share number 3 and a third has number 4, so the result shows that the number
  // decides what goes along, not the layer.
  a->m_nStepRepeat = b->m_nStepRepeat = 3;
  Flash(1, 800, 0)->m_nStepRepeat = 4;
  COrvaneView& v = Ready();
  for (int code : {67, 129}) {
    SCOPED_TRACE(code);
    ran_.clear();
    v.StartFunction(code);
    // Only the first flash is clicked, yet the worker must receive both members of its block, in
    // list order.
    ClickAt(v, 0, 0);
    ASSERT_EQ(ran_.size(), 1u);
    EXPECT_EQ(ran_[0].code, code);
    EXPECT_EQ(ran_[0].objects, (std::vector<COrvaneBeam*>{a, b}));
  }
}

TEST_F(EditSteps, ExplodeStepRepeatPicksTheBlockAndExplodesIt) {
  doc_->m_astrStepRepeat.resize(2);
  // The index is the block number: entry 1 belongs to the flashes given m_nStepRepeat 1 below, so
  // the array needs two entries.
  doc_->m_astrStepRepeat[1] = "1,2,1,1.0,1.0";
  COrvaneBeam* a = Flash(1, 0, 0);
  COrvaneBeam* b = Flash(1, 400, 0);
  COrvaneBeam* other = Flash(1, 0, 3000);
  a->m_nStepRepeat = b->m_nStepRepeat = 1;
  doc_->UpdateStepRepeatRecord(1);
  COrvaneView& v = Ready();
  v.StartFunction(14);
  // Clicking one member takes the whole block; the flash at (0, 3000) belongs to none and must
  // stay.
  ClickAt(v, 400, 0);
  EXPECT_FALSE(Live(a));
  EXPECT_FALSE(Live(b));
  EXPECT_TRUE(Live(other));
  Points at = LiveFlashes();
  // Sorted because only the places matter here, not the order of creation. The flashes at 0 and
  // 400 appear once more 1000 mils further along x, at 1000 and 1400.
  std::sort(at.begin(), at.end());
  EXPECT_EQ(at, (Points{{0, 0}, {0, 3000}, {400, 0}, {1000, 0}, {1400, 0}}));
  EXPECT_TRUE(ran_.empty());
  v.OnEditUndo();
  EXPECT_TRUE(Live(a));
  EXPECT_TRUE(Live(b));
}

// ---- Assign Ref Designators ----

TEST_F(EditSteps, AssignRefDesignatorCountsOnALetterAndANumber) {
  struct Case {
    const char* stored;
    const char* proposed;
  };
  COrvaneBeam* part = Flash(1, 0, 0);
  // The part detail is what makes the flash count as a part; a plain flash is refused by this
  // function.
  part->m_strPartDetail = "R0805";
  COrvaneView& v = Ready();
  // The number goes up by one only after a single letter, also with several digits (U10 to U11).
  // Two letters, as in RN5, or an empty entry are proposed unchanged.
  for (const Case& c : {Case{"R5", "R6"}, Case{"U10", "U11"}, Case{"RN5", "RN5"}, Case{"", ""}}) {
    SCOPED_TRACE(c.stored);
    // Written anew for each case, because the OK of the case before stored C7 there.
    WriteProfileString("RefDes", "Assign", c.stored);
    std::string shown;
    // The script reads the proposal before typing over it. It has to be queued before the click,
    // which opens the dialog.
    host_.dialogScripts.push_back({res::IDD_EDITBOXASK, [&shown](ui::HeadlessDialog& d) {
                                     shown = d.GetText(res::IDC_EDITBOX_VALUE);
                                     d.Type(res::IDC_EDITBOX_VALUE, "C7");
                                     d.Click(ui::IDOK);
                                   }});
    v.StartFunction(132);
    ClickAt(v, 0, 0);
    EXPECT_EQ(shown, c.proposed);
    EXPECT_EQ(part->m_strRefDes.str(), "C7");
    EXPECT_EQ(GetProfileString("RefDes", "Assign", ""), "C7");
    EXPECT_EQ(v.m_nFunction, 0);
  }
  // Cancel leaves the part and keeps the function.
  part->m_strRefDes = "";
  host_.dialogScripts.push_back({res::IDD_EDITBOXASK, [](ui::HeadlessDialog& d) { d.Click(ui::IDCANCEL); }});
  v.StartFunction(132);
  // A cancelled dialog writes nothing to the part, and the function stays active for another pick.
  ClickAt(v, 0, 0);
  EXPECT_EQ(part->m_strRefDes.str(), "");
  EXPECT_EQ(v.m_nFunction, 132);
}

}  // namespace
}  // namespace vorplex

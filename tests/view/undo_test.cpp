// The one step of undo through the view: retirement and the order it
// leaves, Undo and Redo, the transform and copy workers and random runs of
// them checked against the object multiset.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <tuple>

#include "dialogs/arraysteps.h"
#include "dialogs/modifysize.h"
#include "tests/view/function_fixture.h"

namespace vorplex {
namespace {

// Edits run through the view and then undone and redone, with the document's three lists compared
// after each stage. An edit moves the old objects from m_listBeams to m_listDeleted and names the
// new ones in m_listAdded; Undo and Redo swap the two sides and move m_nUndoState between 1 (can
// undo) and 2 (can redo). Most tests follow one path: place objects, Select them, queue any
// answers, call a worker, then check the lists. Objects are placed in mils but workers take
// offsets in micro-inches, so Flash(1, 500, 0) has its centre at 500000.
class Undo : public FunctionTest {
 protected:
  // Registers the edit workers along with handing out the view, because running Erase through
  // Execute needs its worker in the registry. A test may call it again for the same document, as
  // the rotation test does in its loop.
  COrvaneView& EditView() {
    COrvaneView& v = FnView();
    RegisterEditWorkers(registry_);
    return v;
  }
  // Begin Select, then the picks.
  void Select(COrvaneView& v, std::initializer_list<COrvaneBeam*> objects) {
    // Beginning the selection sorts the live objects into the view's candidate and excluded lists,
    // so layers must be locked and objects placed before this call. What is added later is in
    // neither list.
    v.BeginSelectFunction(0);
    Pick(v, objects);
  }
  // Copies the pointers in list order, so that a comparison checks both which objects a list holds
  // and their order. Two objects that look alike still compare as different.
  static std::vector<COrvaneBeam*> Items(const BeamList& l) {
    std::vector<COrvaneBeam*> out;
    for (COrvaneBeam* p : l) out.push_back(p);
    return out;
  }
  // What an object is, without where it lives: kind, D-code, layer,
  // centre, vertices, attributes.
  using Shape = std::tuple<int, int, int, long long, long long, std::vector<std::pair<long long, long long>>,
                           std::string>;
  // Rounds coordinates to whole micro-inches, so floating-point noise from a turn or a scale does
  // not make two equal objects differ. The result stays usable after the object itself is freed,
  // since it holds values and a copied attribute string but no pointer.
  static Shape ShapeOf(const COrvaneBeam* p) {
    std::vector<std::pair<long long, long long>> pts;
    for (int i = 0; i < p->m_nVertices && p->m_pVertices; ++i)
      pts.emplace_back(std::llround(p->m_pVertices[i].m_dX), std::llround(p->m_pVertices[i].m_dY));
    return {p->m_nKind, p->m_nDcode, p->m_nLayer, std::llround(p->m_dX), std::llround(p->m_dY), pts,
            std::string(p->m_strAttr.view())};
  }
  // Sorted because Undo puts objects back at the end of the list, not where they were. Duplicates
  // are kept, so two coincident copies count as two and losing one of them shows.
  std::vector<Shape> Live() const {
    std::vector<Shape> out;
    for (const COrvaneBeam* p : doc_->m_listBeams) out.push_back(ShapeOf(p));
    std::sort(out.begin(), out.end());
    return out;
  }
  // Answers a yes/no message box, where AnswerQuestion supplies typed text. The answer has to be
  // queued before the worker is called, since the worker asks while it runs.
  void AnswerMessage(int answer) { host_.messageAnswers.push_back(answer); }
  // The spatial index finds p at its own rectangle.
  bool Indexed(const COrvaneBeam* p) {
    // The query may also return neighbours that share the rectangle, so p is looked for among the
    // hits instead of being expected alone.
    std::vector<COrvaneBeam*> hits;
    doc_->m_beamIndex.Query(p->m_rect, &hits);
    return std::find(hits.begin(), hits.end(), p) != hits.end();
  }
};

// Follows one Move through both directions. With a, b, c on the board and b moved, the list goes
// a, c, moved; then a, c, b after Undo; then a, c, moved after Redo. The object that comes back is
// the same one by address, not a fresh copy, and it comes back at the end.
TEST_F(Undo, UndoSwapsTheStepRedoSwapsBackAndASecondUndoIsRefused) {
  COrvaneView& v = EditView();
  COrvaneBeam* a = Flash(1, 0, 0);
  COrvaneBeam* b = Flash(1, 500, 0);
  COrvaneBeam* c = Flash(1, 1000, 0);
  Select(v, {b});
  // The offset is in micro-inches: b stands at 500 mils, which is 500000, and 2000000 more puts
  // the copy at 2500000.
  v.MoveObjects(v.m_SelectList, 2000000, 0);
  ASSERT_EQ(doc_->m_nUndoState, 1);
  ASSERT_EQ(doc_->m_listBeams.GetCount(), 3);
  COrvaneBeam* moved = doc_->m_listBeams.GetTail();
  EXPECT_EQ(Items(doc_->m_listBeams), (std::vector<COrvaneBeam*>{a, c, moved}));
  EXPECT_DOUBLE_EQ(moved->m_dX, 2500000.0);
  EXPECT_EQ(Items(doc_->m_listDeleted), (std::vector<COrvaneBeam*>{b}));
  EXPECT_EQ(Items(doc_->m_listAdded), (std::vector<COrvaneBeam*>{moved}));
  EXPECT_EQ(Items(v.m_CreatedList), (std::vector<COrvaneBeam*>{moved}));

  v.OnEditUndo();
  EXPECT_EQ(Items(doc_->m_listBeams), (std::vector<COrvaneBeam*>{a, c, b}));
  EXPECT_EQ(Items(doc_->m_listDeleted), (std::vector<COrvaneBeam*>{moved}));
  EXPECT_EQ(Items(doc_->m_listAdded), (std::vector<COrvaneBeam*>{b}));
  EXPECT_EQ(doc_->m_nUndoState, 2);
  // The created list named the moved copy, which has just left the board, so Undo has to empty it
  // or a later function would work on an object that is no longer live.
  EXPECT_TRUE(v.m_CreatedList.IsEmpty());
  EXPECT_FALSE(Indexed(moved)) << "the index follows the list";
  EXPECT_TRUE(Indexed(b));

  // The state is 2 now, so there is no step left to undo. The refusal gives a message and must
  // leave the lists as they are.
  v.OnEditUndo();
  EXPECT_EQ(Messages().back(), "Cannot Undo!");
  EXPECT_EQ(Items(doc_->m_listBeams), (std::vector<COrvaneBeam*>{a, c, b}));

  v.OnEditRedo();
  EXPECT_EQ(Items(doc_->m_listBeams), (std::vector<COrvaneBeam*>{a, c, moved}));
  EXPECT_EQ(doc_->m_nUndoState, 1);
  v.OnEditRedo();
  EXPECT_EQ(Messages().back(), "Cannot Redo!");
  // The refused Redo must not disturb the state: it is still 1, so this Undo works as the first
  // one did.
  v.OnEditUndo();
  EXPECT_EQ(Items(doc_->m_listBeams), (std::vector<COrvaneBeam*>{a, c, b}));
}

TEST_F(Undo, UndoRestoresTheOriginAndRepeatDoesNothingAfterIt) {
  COrvaneView& v = EditView();
  COrvaneBeam* a = Flash(1, 0, 0);
  doc_->m_dOriginX = 10.0;
  doc_->m_dOriginY = 20.0;
  Select(v, {a});
  // Gives Repeat something to run, so that the zero found after Undo shows that Undo cleared it.
  v.m_nLastFunction = kFnErase;
  // The origin changes after Begin Select but before the erase. Undo still brings back 10 and 20,
  // so the origin to restore is the one saved when the selection began, not the one in force when
  // the worker ran. Redo brings back 30.
  doc_->m_dOriginX = 30.0;  // what Set Origin would have done
  v.EraseObjects(v.m_SelectList);
  v.OnEditUndo();
  EXPECT_DOUBLE_EQ(doc_->m_dOriginX, 10.0);
  EXPECT_DOUBLE_EQ(doc_->m_dOriginY, 20.0);
  EXPECT_EQ(v.m_nLastFunction, 0);
  v.OnRepeatFunction();
  EXPECT_EQ(v.m_nFunction, 0);
  EXPECT_EQ(v.m_nSelectStep, 0);
  v.OnEditRedo();
  EXPECT_DOUBLE_EQ(doc_->m_dOriginX, 30.0);
}

// After an Undo, m_listDeleted holds the undone copy instead of an original. The next edit opens a
// new step, which frees that copy and ends the chance to redo it, so the list then holds b alone.
// The object a must survive, as the Undo made it live again.
TEST_F(Undo, EditAfterUndoFreesWhatUndoTookOut) {
  COrvaneView& v = EditView();
  COrvaneBeam* a = Flash(1, 0, 0);
  COrvaneBeam* b = Flash(1, 500, 0);
  Select(v, {a});
  v.MoveObjects(v.m_SelectList, 1000, 0);
  v.OnEditUndo();  // the moved copy is in the undo list now
  Select(v, {b});
  v.EraseObjects(v.m_SelectList);
  EXPECT_EQ(Items(doc_->m_listDeleted), (std::vector<COrvaneBeam*>{b}));
  EXPECT_EQ(Items(doc_->m_listBeams), (std::vector<COrvaneBeam*>{a}));
  v.OnEditUndo();
  EXPECT_EQ(Items(doc_->m_listBeams), (std::vector<COrvaneBeam*>{a, b}));
}

// An edit made from a selection rebuilds the list in a fixed order: the candidates left over (a,
// c), the excluded objects (x, y), objects in neither list (late), then the new ones. Undo and
// Redo change only the tail.
TEST_F(Undo, SelectionEditOrdersCandidatesExcludedThenNewAndKeepsObjectsMadeMeanwhile) {
  COrvaneView& v = EditView();
  Layer(2, RGB(255, 0, 0));
  COrvaneBeam* a = Flash(1, 0, 0);
  COrvaneBeam* x = Flash(2, 100, 0);
  COrvaneBeam* b = Flash(1, 200, 0);
  COrvaneBeam* y = Flash(2, 300, 0);
  COrvaneBeam* c = Flash(1, 400, 0);
  // Locked before the selection begins, which is what sends x and y to the excluded list instead
  // of the candidates.
  doc_->m_anLayerLocked[2] = 1;
  Select(v, {b});
  // Neither view list names this object, so a list rebuilt from those two alone would lose it.
  COrvaneBeam* late = Flash(1, 900, 0);  // an import while the selection is open
  v.MoveObjects(v.m_SelectList, 1000, 0);
  COrvaneBeam* moved = doc_->m_listBeams.GetTail();
  EXPECT_EQ(Items(doc_->m_listBeams), (std::vector<COrvaneBeam*>{a, c, x, y, late, moved}));
  v.OnEditUndo();
  EXPECT_EQ(Items(doc_->m_listBeams), (std::vector<COrvaneBeam*>{a, c, x, y, late, b}));
  v.OnEditRedo();
  EXPECT_EQ(Items(doc_->m_listBeams), (std::vector<COrvaneBeam*>{a, c, x, y, late, moved}));
}

// RetireObject returns the document for an object it took off the board and null for one that was
// not live. Without that check an object could stand twice in m_listDeleted, whose contents the
// next step frees.
TEST_F(Undo, RetireSkipsObjectsThatAreNotLive) {
  COrvaneView& v = EditView();
  COrvaneBeam* a = Flash(1, 0, 0);
  COrvaneBeam* b = Flash(1, 500, 0);
  Select(v, {a});
  v.EraseObjects(v.m_SelectList);  // a is in the undo list
  EXPECT_EQ(v.RetireObject(a), nullptr);
  EXPECT_EQ(v.RetireObject(b), doc_.get());
  EXPECT_EQ(Items(doc_->m_listDeleted), (std::vector<COrvaneBeam*>{a, b}));
  // Both objects have been retired by now, so the list form must skip them one by one and leave
  // the count at 2.
  BeamList again;
  again.AddTail(a);
  again.AddTail(b);
  v.RetireObjectList(again);
  EXPECT_EQ(doc_->m_listDeleted.GetCount(), 2);
}

// Goes by way of command numbers and Execute instead of calling the worker, so it also covers the
// registry lookup. 57643 is Undo and 57644 is Redo. Since a returns at the end, the order changes
// from a, b to b, a.
TEST_F(Undo, ExecuteErasesAndUndoRestoresAtTheEnd) {
  COrvaneView& v = EditView();
  COrvaneBeam* a = Flash(1, 0, 0);
  COrvaneBeam* b = Flash(1, 500, 0);
  ASSERT_TRUE(v.ExecuteCommand(32823));  // Edit > Erase
  Pick(v, {a});
  v.OnExecuteFunction();
  EXPECT_EQ(Items(doc_->m_listBeams), (std::vector<COrvaneBeam*>{b}));
  EXPECT_TRUE(v.m_SelectList.IsEmpty());
  ASSERT_TRUE(v.ExecuteCommand(57643));
  EXPECT_EQ(Items(doc_->m_listBeams), (std::vector<COrvaneBeam*>{b, a}));
  ASSERT_TRUE(v.ExecuteCommand(57644));
  EXPECT_EQ(Items(doc_->m_listBeams), (std::vector<COrvaneBeam*>{b}));
}

// The two commands are never enabled together here: both are off before the first edit, Undo alone
// is on after an edit, and Redo alone after an Undo.
TEST_F(Undo, UndoAndRedoAreEnabledByTheUndoState) {
  COrvaneView& v = EditView();
  COrvaneBeam* a = Flash(1, 0, 0);
  auto enabled = [&v](int id) {
    CommandState s;
    EXPECT_TRUE(v.UpdateCommand(id, s)) << id;
    return s.m_bEnabled;
  };
  EXPECT_FALSE(enabled(57643));
  EXPECT_FALSE(enabled(57644));
  Select(v, {a});
  v.EraseObjects(v.m_SelectList);
  EXPECT_TRUE(enabled(57643));
  EXPECT_FALSE(enabled(57644));
  v.OnEditUndo();
  EXPECT_FALSE(enabled(57643));
  EXPECT_TRUE(enabled(57644));
  // The program's registry has Erase.
  FunctionRegistry program;
  // A fresh registry shows that this call by itself supplies Erase; the last check then looks in
  // the registry the program shares.
  RegisterEditWorkers(program);
  EXPECT_TRUE(program.IsBuilt(kFnErase));
  EXPECT_NE(GetFunctionRegistry().WorkOf(kFnErase), nullptr);
}

// Positive angles turn counterclockwise, and whole turns drop out: 450 acts as 90 and takes
// (1000000, 0) to (0, 1000000). A typed 720 ends where it began but still replaces the object,
// whereas a typed 0 is no edit and opens no step.
TEST_F(Undo, RotateTurnsByTheAngleReadAndZeroKeepsTheLastStep) {
  struct Case {
    const char* typed;
    long long x, y;
  };
  for (const Case& k : {Case{"450", 0, 1000000}, Case{"-90", 0, -1000000}, Case{"720", 1000000, 0},
                        Case{"90.0", 0, 1000000}}) {
    SCOPED_TRACE(k.typed);
    // Each case starts from an empty board, so the count of one below means that the original was
    // replaced and not merely joined by a copy.
    doc_->ClearObjects();
    COrvaneView& v = EditView();
    COrvaneBeam* a = Flash(1, 1000, 0);
    Select(v, {a});
    AnswerQuestion(k.typed);
    v.RotateObjects(v.m_SelectList, 0.0, 0.0);
    ASSERT_EQ(doc_->m_listBeams.GetCount(), 1);
    const COrvaneBeam* r = doc_->m_listBeams.GetHead();
    EXPECT_NE(r, a);
    EXPECT_EQ(std::llround(r->m_dX), k.x);
    EXPECT_EQ(std::llround(r->m_dY), k.y);
  }
  // An angle of 0 changes nothing and the step before stays undoable.
  COrvaneView& v = EditView();
  // This is the copy made by the last case, "90.0". Its step must still be in place after the zero
  // angle: one object added and one deleted.
  COrvaneBeam* before = doc_->m_listAdded.GetHead();
  ASSERT_NE(before, nullptr);
  Select(v, {before});
  AnswerQuestion("0");
  v.RotateObjects(v.m_SelectList, 0.0, 0.0);
  EXPECT_EQ(Items(doc_->m_listAdded), (std::vector<COrvaneBeam*>{before}));
  EXPECT_EQ(doc_->m_listDeleted.GetCount(), 1);
}

// A quarter turn of a 1000 by 500 rectangle needs a 500 by 1000 aperture. Six flashes share D11,
// so the worker must look the turned aperture up once per D-code and not add one for each object.
// A D-code is its slot plus 10, so D11 lives in slot 1.
TEST_F(Undo, RotatingOneDcodeDefinesAtMostOneAperture) {
  COrvaneView& v = EditView();
  doc_->m_astrApertureShape[1] = "Rect";
  doc_->m_pApertureSize[1].x = 1000;
  doc_->m_pApertureSize[1].y = 500;
  std::vector<COrvaneBeam*> all;
  for (int i = 0; i < 6; ++i) {
    COrvaneBeam* f = Flash(1, i * 300, 0);
    f->m_nDcode = 11;
    f->m_nKind = kBeamRectFlash;
    // The D-code and kind were changed after Flash placed the object, so its rectangle has to be
    // worked out again for the new aperture.
    doc_->ApplyFlashRect(f);
    all.push_back(f);
  }
  auto defined = [this] {
    int n = 0;
    for (const std::string& s : doc_->m_astrApertureShape) n += !s.empty();
    return n;
  };
  const int before = defined();
  v.BeginSelectFunction(0);
  // Moves each flash from one list to the other by hand, keeping it in just one of them, as a pick
  // does.
  for (COrvaneBeam* f : all) {
    v.m_CandidateList.Remove(f);
    v.m_SelectList.AddTail(f);
  }
  v.RotateObjectsBy(v.m_SelectList, 0.0, 0.0, 90.0);
  EXPECT_LE(defined(), before + 1);
  std::set<int> codes;
  for (const COrvaneBeam* p : doc_->m_listBeams) codes.insert(p->m_nDcode);
  EXPECT_EQ(codes.size(), 1u);
  const int slot = *codes.begin() - 10;
  EXPECT_EQ(doc_->m_pApertureSize[static_cast<size_t>(slot)].x, 500);
  EXPECT_EQ(doc_->m_pApertureSize[static_cast<size_t>(slot)].y, 1000);
}

// At 50 % about the origin the flash goes from (1000, 400) mils to (500000, 200000) micro-inches
// and its aperture from 1000 to 500. The polygon's vertices shrink as well, but its "Poex"
// aperture has size 0 and so nothing to scale, which is why its D-code stays.
TEST_F(Undo, ScaleHalvesGeometryAndAperturesAndPolygonsKeepTheirDcode) {
  COrvaneView& v = EditView();
  COrvaneBeam* f = Flash(1, 1000, 400);
  COrvaneBeam* t = Track(1, 0, 0, 2000, 0);
  const int poly = doc_->FindOrAddAperture(true, 0, "Poex", 0.0, 0.0, 0);
  ASSERT_GE(poly, 0);
  COrvaneBeam* g = Track(1, 0, 1000, 1000, 1000);
  g->m_nDcode = poly + 10;
  Select(v, {f, t, g});
  AnswerQuestion("50");
  // Yes lets the apertures shrink together with the geometry.
  AnswerMessage(ui::IDYES);
  v.ScaleObjects(v.m_SelectList, 0.0, 0.0);
  ASSERT_EQ(doc_->m_listBeams.GetCount(), 3);
  std::vector<COrvaneBeam*> out = Items(doc_->m_listBeams);
  EXPECT_EQ(std::llround(out[0]->m_dX), 500000);
  EXPECT_EQ(std::llround(out[0]->m_dY), 200000);
  const int slot = out[0]->m_nDcode - 10;
  ASSERT_GE(slot, 0);
  EXPECT_EQ(doc_->m_pApertureSize[static_cast<size_t>(slot)].x, 500);
  EXPECT_EQ(out[1]->m_nDcode, out[0]->m_nDcode) << "one aperture per D-code and run";
  EXPECT_EQ(std::llround(out[1]->m_pVertices[1].m_dX), 1000000);
  EXPECT_EQ(out[2]->m_nDcode, poly + 10);
  EXPECT_EQ(std::llround(out[2]->m_pVertices[1].m_dY), 500000);
  // 100 % is no edit.
  Select(v, {out[0]});
  // No answer to a message is queued, since 100 % must return before any further question. The
  // three added objects of the previous step are still recorded.
  AnswerQuestion("100");
  v.ScaleObjects(v.m_SelectList, 0.0, 0.0);
  EXPECT_EQ(doc_->m_listAdded.GetCount(), 3);
}

// Answering No to deleting the old objects still retires a itself and puts a copy in its place.
// The step therefore adds two objects, the mirror image at -1000000 and the copy at 1000000, and a
// single Undo takes both away and brings a back.
TEST_F(Undo, MirrorAnsweredNoKeepsCopiesOfTheOriginalsAndOneUndoRemovesBoth) {
  COrvaneView& v = EditView();
  COrvaneBeam* a = Flash(1, 1000, 0);
  COrvaneBeam* other = Flash(1, 5000, 5000);
  Select(v, {a});
  AnswerMessage(ui::IDNO);
  v.MirrorObjects(v.m_SelectList, 0.0, 0.0, 0.0, 1000.0);  // the y axis
  ASSERT_EQ(doc_->m_listBeams.GetCount(), 3);
  std::vector<long long> xs;
  for (const COrvaneBeam* p : doc_->m_listBeams) xs.push_back(std::llround(p->m_dX));
  EXPECT_EQ(xs, (std::vector<long long>{5000000, -1000000, 1000000}));
  EXPECT_FALSE(doc_->m_listBeams.Contains(a));
  v.OnEditUndo();
  EXPECT_EQ(Items(doc_->m_listBeams), (std::vector<COrvaneBeam*>{other, a}));
  // An oblique line mirrors nothing and opens no step.
  v.OnEditRedo();
  // Counting messages before and after shows that the oblique line is turned down before the
  // delete question, for which no answer is queued.
  const int messages = static_cast<int>(Messages().size());
  Select(v, {other});
  v.MirrorObjects(v.m_SelectList, 0.0, 0.0, 1000.0, 1000.0);
  EXPECT_EQ(static_cast<int>(Messages().size()), messages) << "no question asked";
  EXPECT_EQ(doc_->m_listAdded.GetCount(), 2);
  EXPECT_TRUE(doc_->m_listBeams.Contains(other));
}

// Copy Multiple is called once per image but must undo as one step, so only step 1 may open a
// step; the later calls add to it.
TEST_F(Undo, CopyAndCopyMultipleAreOneStep) {
  COrvaneView& v = EditView();
  COrvaneBeam* a = Flash(1, 0, 0);
  Select(v, {a});
  v.CopyObjects(v.m_SelectList, 1000000, 0);
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 2);
  v.OnEditUndo();
  EXPECT_EQ(Items(doc_->m_listBeams), (std::vector<COrvaneBeam*>{a}));

  Select(v, {a});
  v.CopyObjectsMultiple(v.m_SelectList, 1, 1000000, 0);
  // The offset counts from the original selection, not from the objects passed in. Step 2 receives
  // the image at 1000000 with an offset of 2000000 and must land at 2000000, not 3000000. The
  // created list holds only the newest image, hence its count of 1 below.
  for (int step = 2; step <= 3; ++step) v.CopyObjectsMultiple(v.m_CreatedList, step, step * 1000000, 0);
  std::vector<long long> xs;
  for (const COrvaneBeam* p : doc_->m_listBeams) xs.push_back(std::llround(p->m_dX));
  EXPECT_EQ(xs, (std::vector<long long>{0, 1000000, 2000000, 3000000}));
  EXPECT_EQ(v.m_CreatedList.GetCount(), 1);
  v.OnEditUndo();
  EXPECT_EQ(Items(doc_->m_listBeams), (std::vector<COrvaneBeam*>{a}));
}

// ApplyArraySteps returns an empty string when the settings are good and a message otherwise; in a
// refused case the record stays empty and both steps stay 0.
TEST_F(Undo, ArrayStepsFollowTheSpacingAndRefuseBadValues) {
  struct Case {
    int columns, rows, spacing, metric;
    const char *colDist, *rowDist, *colGap, *rowGap;
    double imageX, imageY;
    const char* message;
    const char* record;
    int colStep, rowStep;
  };
  // Spacing 0 takes the distances as typed, while spacing 1 adds the gap to the image size: 0.8 +
  // 0.1 gives a column step of 900000. Metric values are turned into inches, so 25.4 gives
  // 1000000. A zero distance is refused only in a direction with more than one image, which is why
  // "0" for a single row passes.
  const Case cases[] = {
      {3, 2, 0, 0, "0.5", "0.25", "", "", 0.0, 0.0, "", "3,2,0.500000,0.250000", 500000, 250000},
      {2, 1, 1, 0, "0.0", "0.0", "0.1", "0.1", 0.8, 0.3, "", "2,1,0.900000,0.400000", 900000, 400000},
      {2, 1, 0, 1, "25.4", "0", "", "", 0.0, 0.0, "", "2,1,1.000000,0.000000", 1000000, 0},
      {2, 1, 0, 0, "0", "1", "", "", 0.0, 0.0, "The value for Column Distance is Invalid!", "", 0, 0},
      {1, 3, 0, 0, "0", "0", "", "", 0.0, 0.0, "The value for Row Distance is Invalid!", "", 0, 0},
      {1, 1, 0, 0, "1", "1", "", "", 0.0, 0.0,
       "Nothing to Do!\n\nEither Row or Column count must be greater than 1.", "", 0, 0},
  };
  for (const Case& k : cases) {
    ArraySettings s;
    s.m_nColumns = k.columns;
    s.m_nRows = k.rows;
    s.m_nSpacing = k.spacing;
    s.m_bMetric = k.metric;
    s.m_strColDistance = k.colDist;
    s.m_strRowDistance = k.rowDist;
    s.m_strColGap = k.colGap;
    s.m_strRowGap = k.rowGap;
    s.m_dImageX = k.imageX;
    s.m_dImageY = k.imageY;
    SCOPED_TRACE(k.record);
    EXPECT_EQ(ApplyArraySteps(s), k.message);
    EXPECT_EQ(s.m_strStepRepeat, k.record);
    EXPECT_EQ(s.m_nColStep, k.colStep);
    EXPECT_EQ(s.m_nRowStep, k.rowStep);
  }
}

// Answers the array dialog without a window. It first keeps the settings the view offered, so that
// a test can check the image size worked out from the selection, and it reports OK only if the
// steps it fills in are valid.
class ScriptedArray : public EditArrayDialog {
 public:
  bool Run(ArraySettings& s) override {
    seen = s;
    s.m_nColumns = columns;
    s.m_nRows = rows;
    s.m_bUseStepRepeat = useStepRepeat;
    s.m_strColDistance = "0.5";
    s.m_strRowDistance = "0.25";
    return ApplyArraySteps(s).empty();
  }
  ArraySettings seen;
  int columns = 3, rows = 2, useStepRepeat = 0;
};

// The same 3 by 2 array is made in two ways. As images, it gives six objects ordered along each
// row, with the original first. As a step and repeat, the board keeps one object, whose
// m_nStepRepeat is the index of a table entry that begins with that same index.
TEST_F(Undo, ArrayMakesSixImagesOrOneStepAndRepeatImage) {
  COrvaneView& v = EditView();
  ScriptedArray dlg;
  SetEditArrayDialog(&dlg);
  COrvaneBeam* a = Flash(1, 0, 0);
  Select(v, {a});
  v.ArrayObjects(v.m_SelectList);
  EXPECT_NEAR(dlg.seen.m_dImageX, 0.1, 1e-9) << "the selection's width in inches";
  EXPECT_EQ(dlg.seen.m_strColImage, "0.100");
  std::vector<std::pair<long long, long long>> at;
  for (const COrvaneBeam* p : doc_->m_listBeams) at.emplace_back(std::llround(p->m_dX), std::llround(p->m_dY));
  EXPECT_EQ(at, (std::vector<std::pair<long long, long long>>{
                    {0, 0}, {500000, 0}, {1000000, 0}, {0, 250000}, {500000, 250000}, {1000000, 250000}}));
  EXPECT_EQ(v.m_CreatedList.GetCount(), 1);
  v.OnEditUndo();
  EXPECT_EQ(Items(doc_->m_listBeams), (std::vector<COrvaneBeam*>{a}));

  dlg.useStepRepeat = 1;
  Select(v, {a});
  v.ArrayObjects(v.m_SelectList);
  ASSERT_EQ(doc_->m_listBeams.GetCount(), 1);
  const int n = doc_->m_listBeams.GetHead()->m_nStepRepeat;
  ASSERT_GT(n, 0);
  ASSERT_LT(static_cast<size_t>(n), doc_->m_astrStepRepeat.size());
  EXPECT_EQ(doc_->m_astrStepRepeat[static_cast<size_t>(n)], std::to_string(n) + ",3,2,0.500000,0.250000");
  EXPECT_FALSE(doc_->m_astrStepRepeatExtent[static_cast<size_t>(n)].empty());
  // The installed pointer is to a local object, so it must be taken down before that object goes
  // away. Tests that expect a cancelled array also count on no dialog being installed.
  SetEditArrayDialog(nullptr);
}

// One object times 10000 by 10000 makes 100000000, the count given in the message. The refusal has
// to come before a step is opened: the earlier erase of b must remain in m_listDeleted and so stay
// undoable.
TEST_F(Undo, ArrayOfTooManyObjectsIsRefusedWithItsCount) {
  COrvaneView& v = EditView();
  COrvaneBeam* a = Flash(1, 0, 0);
  COrvaneBeam* b = Flash(1, 500, 0);
  Select(v, {b});
  v.EraseObjects(v.m_SelectList);
  Select(v, {a});
  ArraySettings s;
  s.m_nColumns = 10000;
  s.m_nRows = 10000;
  s.m_strColDistance = s.m_strRowDistance = "0.1";
  ASSERT_EQ(ApplyArraySteps(s), "");
  EXPECT_FALSE(v.ArrayObjectsWith(v.m_SelectList, s));
  EXPECT_NE(Messages().back().find("100000000"), std::string::npos) << Messages().back();
  EXPECT_EQ(Items(doc_->m_listBeams), (std::vector<COrvaneBeam*>{a}));
  EXPECT_EQ(Items(doc_->m_listDeleted), (std::vector<COrvaneBeam*>{b}));
  // Cancelled (no dialog installed): nothing either.
  v.ArrayObjects(v.m_SelectList);
  EXPECT_EQ(Items(doc_->m_listBeams), (std::vector<COrvaneBeam*>{a}));
}

// Added objects wait in the index until a later query places them. Undo can come before that
// query, so it must also remove objects that are still waiting, and repeated swaps must not enter
// an object twice.
TEST_F(Undo, UndoRightAfterAnEditKeepsTheIndexInStep) {
  COrvaneView& v = EditView();
  std::vector<COrvaneBeam*> all;
  for (int i = 0; i < 8; ++i) all.push_back(Flash(1, i * 200, 0));
  std::vector<COrvaneBeam*> hits;
  doc_->m_beamIndex.Query(CRect(-100, 100, 100, -100), &hits);  // builds the index
  Select(v, {all[0], all[1], all[2]});
  v.MoveObjects(v.m_SelectList, 0, 3000000);  // the copies wait in the index
  v.OnEditUndo();                              // and leave before it places them
  v.OnEditRedo();
  v.OnEditUndo();
  for (const COrvaneBeam* p : doc_->m_listBeams) {
    doc_->m_beamIndex.Query(p->m_rect, &hits);
    EXPECT_EQ(std::count(hits.begin(), hits.end(), p), 1);
  }
  // Covers the places where the three copies stood, x from 0 to 400 and y at 3000 mils. Query has
  // to replace what hits held, or the objects found in the loop above would still be here.
  doc_->m_beamIndex.Query(CRect(-100, 3100, 500, 2900), &hits);
  EXPECT_TRUE(hits.empty()) << "the moved copies are gone";
}

TEST_F(Undo, ModifySizeTextFollowsTheShape) {
  struct Case {
    const char *text, *shape;
    bool metric;
    const char* out;
  };
  // For Donut and Thermal, an inner size typed equal to the outer is cut to three quarters, 0.1 to
  // 0.0750, but a single value is used for both. Round takes the first value twice. A zero or
  // unreadable size gives an empty string.
  const Case cases[] = {
      {"0.1:0.1", "Donut", false, "0.1000:0.0750"},   {"0.1", "Donut", false, "0.1000:0.1000"},
      {"0.1:0.05", "Donut", false, "0.1000:0.0500"},  {"0.1", "Rect", false, "0.1000:0.1000"},
      {"0.2:0.1", "Round", false, "0.2000:0.2000"},   {"0.2:0.1", "Rect", false, "0.2000:0.1000"},
      {"0:0.1", "Rect", false, ""},                   {"abc", "Rect", false, ""},
      {"0.1:0.1", "Thermal", false, "0.1000:0.0750"},
      {"1.0:0.5", "Rect", true, "0.9957:0.4953"},  // snapped twice: 393, then 392 units
  };
  for (const Case& k : cases)
    EXPECT_EQ(NormalizeModifySize(k.text, k.shape, k.metric), k.out) << k.text << " " << k.shape << " " << k.metric;
}

// ApplyModifyChoice does the document's side, making the layer or aperture and setting it current,
// and writes the result into the choice. ModifyObjectsWith then applies that to the objects. The
// order matters, because the second call reads m_nNewLayer and m_nNewDcode.
TEST_F(Undo, ModifyRefusesNothingChosenAndMakesNewLayersInTheFirstFreeSlot) {
  COrvaneView& v = EditView();
  ModifyChoice none;
  none.m_strAperture = "";
  EXPECT_EQ(ApplyModifyChoice(*doc_, none), "No New Modifications have been Made,\nthus Nothing will be done!");
  const int free = doc_->FindFreeLayer(1);
  ASSERT_GT(free, 1);
  ModifyChoice layer;
  layer.m_strLayer = "New Layer";
  EXPECT_EQ(ApplyModifyChoice(*doc_, layer), "");
  EXPECT_EQ(layer.m_nNewLayer, free);
  // Zero means that no D-code was chosen: the object modified below changes layer and stays on
  // D10.
  EXPECT_EQ(layer.m_nNewDcode, 0);
  EXPECT_EQ(doc_->m_astrLayerName[static_cast<size_t>(free)], "Layer" + std::to_string(free));
  EXPECT_EQ(doc_->m_nCurrentLayer, free);

  COrvaneBeam* a = Flash(1, 100, 0);
  Select(v, {a});
  v.ModifyObjectsWith(v.m_SelectList, layer);
  ASSERT_EQ(doc_->m_listBeams.GetCount(), 1);
  EXPECT_EQ(doc_->m_listBeams.GetHead()->m_nLayer, free);
  EXPECT_EQ(doc_->m_listBeams.GetHead()->m_nDcode, 10);

  // A new shape: the aperture is found or added and the copies take it.
  ModifyChoice shape;
  shape.m_bUseDcode = 0;
  shape.m_strShape = "Square";
  // The size is normalised before it goes into the choice, giving both dimensions from the single
  // value typed.
  shape.m_strSize = NormalizeModifySize("0.05", "Square", false);
  ASSERT_EQ(ApplyModifyChoice(*doc_, shape), "");
  ASSERT_GE(shape.m_nNewDcode, 10);
  const size_t slot = static_cast<size_t>(shape.m_nNewDcode - 10);
  EXPECT_EQ(doc_->m_astrApertureShape[slot], "Square");
  EXPECT_EQ(doc_->m_nCurrentAperture, static_cast<int>(slot));
  COrvaneBeam* moved = doc_->m_listBeams.GetHead();
  Select(v, {moved});
  v.ModifyObjectsWith(v.m_SelectList, shape);
  EXPECT_EQ(doc_->m_listBeams.GetHead()->m_nDcode, shape.m_nNewDcode);
  EXPECT_EQ(doc_->m_listBeams.GetHead()->m_nLayer, free);
  v.OnEditUndo();
  EXPECT_EQ(Items(doc_->m_listBeams), (std::vector<COrvaneBeam*>{moved}));
  // Cancelled (no dialog installed): nothing changes.
  Select(v, {moved});
  v.ModifyObjects(v.m_SelectList);
  EXPECT_EQ(Items(doc_->m_listBeams), (std::vector<COrvaneBeam*>{moved}));
}

// Runs up to 200 random edits, undos and redos from a fixed seed, so a failure repeats. The
// variables before and after hold the board on either side of the latest edit, and only an edit
// replaces them, so any run of alternating undos and redos must land on one or the other.
TEST_F(Undo, RandomRunsKeepEveryObjectOnceAndUndoRestoresTheMultiset) {
  std::mt19937 rng(42);
  COrvaneView& v = EditView();
  for (int i = 0; i < 12; ++i) (i % 3 ? Flash(1, i * 200, i * 50) : Track(1, i * 200, 0, i * 200 + 300, 700));
  std::vector<Shape> before = Live(), after = Live();
  for (int round = 0; round < 200; ++round) {
    // Values 5 and 6 mean Undo and Redo, but only when the state allows it. Otherwise they fall
    // through to the edits by remainder: 5 becomes a move and 6 a copy.
    const int what = static_cast<int>(rng() % 7);
    if (what == 5 && doc_->m_nUndoState == 1) {
      v.OnEditUndo();
      ASSERT_EQ(Live(), before) << "round " << round;
      continue;
    }
    if (what == 6 && doc_->m_nUndoState == 2) {
      v.OnEditRedo();
      ASSERT_EQ(Live(), after) << "round " << round;
      continue;
    }
    v.BeginSelectFunction(0);
    std::vector<COrvaneBeam*> cands = Items(v.m_CandidateList);
    if (cands.empty()) break;
    std::shuffle(cands.begin(), cands.end(), rng);
    const size_t n = 1 + rng() % std::min<size_t>(cands.size(), 4);
    for (size_t i = 0; i < n; ++i) {
      v.m_CandidateList.Remove(cands[i]);
      v.m_SelectList.AddTail(cands[i]);
    }
    before = Live();
    switch (what % 5) {
      case 0: v.MoveObjects(v.m_SelectList, static_cast<int>(rng() % 5000), 1000); break;
      case 1: v.CopyObjects(v.m_SelectList, 2000, static_cast<int>(rng() % 3000)); break;
      case 2: v.RotateObjectsBy(v.m_SelectList, 1.0, 2.0, 90.0 * (1 + rng() % 3)); break;
      case 3: v.ScaleObjectsBy(v.m_SelectList, 0.0, 0.0, 2.0, false); break;
      default:
        // Erasing only above six objects keeps the board from running empty: at most four go at
        // once, so at least three remain. The copy made otherwise has no offset and lies exactly
        // on its source, which tests that coincident objects are counted separately.
        if (doc_->m_listBeams.GetCount() > 6) v.EraseObjects(v.m_SelectList);
        else v.CopyObjects(v.m_SelectList, 0, 0);
        break;
    }
    v.m_SelectList.RemoveAll();
    v.OnCancelFunction();
    after = Live();
    // The rules that hold after each edit: what was added is live, what was deleted is not, and
    // the index finds the live objects but none of the deleted ones.
    for (const COrvaneBeam* p : doc_->m_listAdded) ASSERT_TRUE(doc_->m_listBeams.Contains(p));
    for (const COrvaneBeam* p : doc_->m_listDeleted) ASSERT_FALSE(doc_->m_listBeams.Contains(p));
    for (const COrvaneBeam* p : doc_->m_listBeams) ASSERT_TRUE(Indexed(p));
    for (const COrvaneBeam* p : doc_->m_listDeleted) ASSERT_FALSE(Indexed(p));
  }
}

}  // namespace
}  // namespace vorplex

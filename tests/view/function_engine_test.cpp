// The function engine over the starter table with test workers: begins,
// Execute with its special codes, Cancel, Repeat and its variants, the
// polyline popup and polygons, the pair tools, Query Group, the rout-path
// edit's end, the sort commands and every row's start and cancel.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/view/function_fixture.h"

namespace vorplex {
namespace {

using FunctionEngine = FunctionTest;

// ASSERT_TRUE leaves only this helper when it fails, so the calling test carries on. The check
// covers no more than ExecuteCommand returning true, which means the command was answered, not
// that a function began: a start refused for a locked layer also passes here and leaves
// m_nFunction at 0.
void StartCommand(COrvaneView& v, int command) { ASSERT_TRUE(v.ExecuteCommand(command)) << command; }

TEST_F(FunctionEngine, EraseDuringAPolylineDiscardsItsPoints) {
  COrvaneView& v = FnView();
  COrvaneBeam* f = Flash(1, 0, 0);
  StartCommand(v, 32885);  // Draw > Polyline
  ASSERT_EQ(v.m_nFunction, kFnPolyline);
  // The points go straight into the document instead of through mouse clicks, so the test has to
  // bring m_nStep to 2 itself to match the two vertices.
  doc_->PushVertex(0, 0, 0, 0.0, 0);
  doc_->PushVertex(1000000, 0, 1, 0.0, 0);
  v.m_nStep = 2;
  StartCommand(v, 32823);  // Edit > Erase
  EXPECT_EQ(doc_->GetEditVertexCount(), 0);
  EXPECT_EQ(v.m_nFunction, kFnErase);
  // Beginning Erase replaces the code that Repeat will use, so after this a Repeat would start
  // Erase and not the abandoned polyline.
  EXPECT_EQ(v.m_nLastFunction, kFnErase);
  // Select step 3 is the state in which a selection function waits for picks. Step 0, by contrast,
  // means that no selection is running.
  EXPECT_EQ(v.m_nSelectStep, 3);
  EXPECT_EQ(v.m_nStep, 0);
  // The candidates are gathered when the function begins, before anything is picked, so the flash
  // must already be listed here.
  EXPECT_TRUE(v.m_CandidateList.Contains(f));
  EXPECT_EQ(Prompt(), "Erase:  Select Objects... (Rt. Button when Done.  Use Toolbar for Window,Filter,etc.)");
}

TEST_F(FunctionEngine, LockedLayersAreExcludedAndRefuseDrawing) {
  COrvaneView& v = FnView();
  Layer(2, RGB(255, 0, 0));
  COrvaneBeam* open = Flash(1, 0, 0);
  COrvaneBeam* locked = Flash(2, 500, 0);
  // The lock has to be set before the command, because the begin is what sorts the objects into
  // candidates and excluded ones.
  doc_->m_anLayerLocked[2] = 1;
  StartCommand(v, 32823);
  EXPECT_TRUE(v.m_CandidateList.Contains(open));
  EXPECT_TRUE(v.m_ExcludedList.Contains(locked));
  // Cancel clears the current function but keeps m_nLastFunction, which is why the loop below can
  // still expect kFnErase there.
  v.OnCancelFunction();
  doc_->m_nCurrentLayer = 2;
  for (int command : {32815, 33072, 33199}) {
    // The shown dialogs are emptied on each pass because Messages is compared as a whole list. One
    // left over from the previous command would break the match.
    host_.shown.clear();
    // A tool is defined so that the drill add, 33199, cannot stop at its own message about missing
    // tools and must reach the layer check.
    DefineTool(1, 10);
    StartCommand(v, command);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Current Layer is Locked!\n\nNo Drawing can be preformed on this Layer!"})
        << command;
    EXPECT_EQ(v.m_nFunction, 0) << command;
    // A refused start must not store its code, or Repeat would run into the same refusal instead
    // of starting the last function that worked.
    EXPECT_EQ(v.m_nLastFunction, kFnErase) << command;
  }
}

TEST_F(FunctionEngine, ExecuteWithNothingSelectedCancelsAndRepeatStartsErase) {
  COrvaneView& v = FnView();
  Flash(1, 0, 0);
  StartCommand(v, 32823);
  StartCommand(v, ID_FUNC_EXECUTE);
  EXPECT_EQ(Messages(), std::vector<std::string>{"No Objects have been selected!\nThere is Nothing to do!"});
  // The engine stops before the worker when the selection is empty, so a worker is not called with
  // an empty list by this Execute.
  EXPECT_TRUE(ran_.empty());
  EXPECT_EQ(v.m_nFunction, 0);
  EXPECT_EQ(v.m_nSelectStep, 0);
  EXPECT_EQ(Prompt(), "");
  // Repeat works from m_nLastFunction, which survived the cancel that Execute made, and it goes
  // through the full begin again, back to select step 3.
  StartCommand(v, ID_FUNC_REPEAT);
  EXPECT_EQ(v.m_nFunction, kFnErase);
  EXPECT_EQ(v.m_nSelectStep, 3);
}

TEST_F(FunctionEngine, ExecuteRunsTheWorkerThenCancelsAndAutoRepeats) {
  COrvaneView& v = FnView();
  COrvaneBeam* a = Flash(1, 0, 0);
  COrvaneBeam* b = Flash(1, 500, 0);
  // The same sequence runs with automatic repeat off and then on. Only the state after Execute
  // differs: idle with both values 0, or Erase begun again with step 3 and an empty selection.
  for (int repeat : {0, 1}) {
    ran_.clear();
    v.m_nRepeat = repeat;
    StartCommand(v, 32823);
    // The picks are made in the reverse of the creation order, so the comparison below shows that
    // the worker receives the objects in the order they were picked.
    Pick(v, {b, a});
    StartCommand(v, ID_FUNC_EXECUTE);
    ASSERT_EQ(ran_.size(), 1u);
    EXPECT_EQ(ran_[0].code, kFnErase);
    EXPECT_EQ(ran_[0].objects, (std::vector<COrvaneBeam*>{b, a}));
    EXPECT_TRUE(v.m_SelectList.IsEmpty());
    EXPECT_EQ(v.m_nFunction, repeat ? kFnErase : 0) << repeat;
    EXPECT_EQ(v.m_nSelectStep, repeat ? 3 : 0) << repeat;
  }
  // Move keeps the selection and shows its box.
  v.m_nRepeat = 0;
  ran_.clear();
  StartCommand(v, 32825);
  Pick(v, {a, b});
  StartCommand(v, ID_FUNC_EXECUTE);
  // For Move, Execute only closes the selection. The displacement points are still to come, so no
  // worker may run yet and the selection must stay for it.
  EXPECT_TRUE(ran_.empty());
  EXPECT_EQ(v.m_nFunction, kFnMove);
  EXPECT_EQ(v.m_SelectList.GetCount(), 2);
  // The box must equal the extents of exactly the selected objects, and Cancel has to null it
  // again, as the end of the test checks.
  EXPECT_EQ(v.m_rcSelectionBox, doc_->BeamListExtents(v.m_SelectList));
  EXPECT_EQ(Prompt(), "Move:  Select First point of displacement...");
  v.OnCancelFunction();
  EXPECT_TRUE(v.m_rcSelectionBox.IsRectNull());
}

TEST_F(FunctionEngine, RepeatVariantsSkipTheirDialogs) {
  COrvaneView& v = FnView();
  Track(1, 0, 0, 1000, 0);
  // Chamfer: the question once.
  AnswerQuestion("0.2500:0.2500");
  StartCommand(v, 33158);
  // The dialog records are not cleared in this test, so the counts add up: 1 after Chamfer and its
  // Repeat, then 2 after the G32 circle and its Repeat.
  EXPECT_EQ(DialogsShown(res::IDD_EDITBOXASK), 1);
  EXPECT_EQ(GetProfileString("Chamfer", "Dist", ""), "0.2500:0.2500");
  EXPECT_EQ(v.m_nFunction, kFnChamfer);
  v.OnCancelFunction();
  v.OnRepeatFunction();
  EXPECT_EQ(DialogsShown(res::IDD_EDITBOXASK), 1);
  EXPECT_EQ(v.m_nFunction, kFnChamfer);
  // Chamfer picks its lines one by one, so it has no selection phase and the select step stays 0.
  EXPECT_EQ(v.m_nSelectStep, 0);
  EXPECT_EQ(Prompt(), "Chamfer:  Select First line...");
  // Offset: the settings once, then filter 0.
  StartCommand(v, 33017);
  EXPECT_EQ(services_.Count("OffsetSettings"), 1);
  // The two ways in leave different filters: 2 when Offset starts from its command, 0 when Repeat
  // starts it. A shared start path must keep that difference.
  EXPECT_EQ(v.m_nSelectFilter, 2);
  v.OnCancelFunction();
  v.OnRepeatFunction();
  EXPECT_EQ(services_.Count("OffsetSettings"), 1);
  EXPECT_EQ(v.m_nFunction, kFnOffset);
  EXPECT_EQ(v.m_nSelectFilter, 0);
  // A drill add: the tool choice once, then the tool it left.
  DefineTool(1, 10);
  // The tool gets D-code 500, and the aperture index is the D-code less 10, so choosing tool 4
  // must leave m_nCurrentAperture at 490. Tool 1 with D-code 10 would give index 0.
  DefineTool(4, 500);
  services_.chosenTool = 4;
  StartCommand(v, 33199);
  EXPECT_EQ(services_.Count("ChooseDrillTool"), 1);
  EXPECT_EQ(doc_->m_nCurrentAperture, 490);
  EXPECT_EQ(Prompt(), "Add Drill Point:  Select Center of Drill Point...");
  v.OnCancelFunction();
  v.OnRepeatFunction();
  EXPECT_EQ(services_.Count("ChooseDrillTool"), 1);
  EXPECT_EQ(v.m_nFunction, 119);
  // Repeat asks for no tool and sets none; it relies on the current aperture staying as the first
  // start left it.
  EXPECT_EQ(doc_->m_nCurrentAperture, 490);
  // The G32 circle asks its diameter only from the command.
  AnswerQuestion();
  StartCommand(v, 33204);
  EXPECT_EQ(DialogsShown(res::IDD_EDITBOXASK), 2);
  // AnswerQuestion was given no text here, so the stored diameter is the one the box offered by
  // itself.
  EXPECT_EQ(GetProfileString("Circle", "G32", ""), "0.5000");
  v.OnCancelFunction();
  v.OnRepeatFunction();
  EXPECT_EQ(DialogsShown(res::IDD_EDITBOXASK), 2);
  EXPECT_EQ(v.m_nFunction, 123);
}

TEST_F(FunctionEngine, QuestionsFollowTheUnitsAndCancelEndsTheStart) {
  COrvaneView& v = FnView();
  doc_->m_nUnits = 1;
  std::string prompt;
  // The script reads the prompt while the box is open and then cancels it, so a single start shows
  // both the wording for unit 1 and what a cancelled question leaves behind.
  host_.dialogScripts.push_back({res::IDD_EDITBOXASK, [&prompt](ui::HeadlessDialog& d) {
                                   prompt = d.GetText(res::IDC_EDITBOX_PROMPT);
                                   d.Click(ui::IDCANCEL);
                                 }});
  StartCommand(v, 33159);
  EXPECT_EQ(prompt, "Enter Fillet Radius in millimeters:");
  EXPECT_EQ(v.m_nFunction, 0);
  // The code for Repeat is stored only once the question has been answered. After a cancel it
  // keeps its earlier value, here 0.
  EXPECT_EQ(v.m_nLastFunction, 0);
  // The fallback text "unset" comes back only if the key was not written, which tells a missing
  // entry from one stored as an empty string.
  EXPECT_EQ(GetProfileString("Fillet", "Rad", "unset"), "unset");
}

TEST_F(FunctionEngine, ExtendRepeatReturnsToTheRememberedEdge) {
  COrvaneView& v = FnView();
  COrvaneBeam* edge = Track(1, 0, 0, 1000, 0);
  Track(1, 0, 500, 1000, 500);
  StartCommand(v, 33161);
  // Setting the pointer by hand stands for the first click. Cancel leaves it in place, and Repeat
  // takes its edge from it.
  v.m_pPickObject = edge;  // the boundary the first click took
  v.OnCancelFunction();
  v.OnRepeatFunction();
  EXPECT_EQ(v.m_nFunction, kFnExtend);
  // Step 1 means the boundary is already taken, so the next click picks an object to extend.
  EXPECT_EQ(v.m_nStep, 1);
  EXPECT_EQ(v.m_nSelectStep, 0);
  EXPECT_TRUE(v.m_SelectList.Contains(edge));
  // The edge moves from the candidates to the selection, so it cannot be picked as the object to
  // extend to itself.
  EXPECT_FALSE(v.m_CandidateList.Contains(edge));
  EXPECT_EQ(Prompt(), "Extend:  Select object to extend...");
  // An edge on a layer locked since is no candidate: the starter runs.
  v.OnCancelFunction();
  doc_->m_anLayerLocked[1] = 1;
  // The begin rebuilds the candidates with layer 1 locked, so the remembered edge is no longer
  // among them. Repeat then falls back to step 0 and drops the pointer instead of using an object
  // that may not be edited.
  v.OnRepeatFunction();
  EXPECT_EQ(v.m_nStep, 0);
  EXPECT_EQ(v.m_pPickObject, nullptr);
  EXPECT_TRUE(v.m_SelectList.IsEmpty());
  // Trim's Repeat does nothing.
  doc_->m_anLayerLocked[1] = 0;
  StartCommand(v, 33160);
  v.OnCancelFunction();
  v.OnRepeatFunction();
  EXPECT_EQ(v.m_nFunction, 0);
}

TEST_F(FunctionEngine, DrillAddWithoutToolsShowsTheTableAndEndsSilently) {
  COrvaneView& v = FnView();
  StartCommand(v, 33199);
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "Add Drill Point: No Tools have been defined!\n\nPlease Assign Tool(s) before proceeding."});
  // The whole call list is compared, so this also proves that the tool choice was not opened after
  // a table that left no tool defined.
  EXPECT_EQ(services_.calls, std::vector<std::string>{"ToolTable"});
  EXPECT_EQ(v.m_nFunction, 0);
  // Cancel of the table ends it too; a table that defines a tool goes on.
  services_.toolTableOk = false;
  StartCommand(v, 33199);
  EXPECT_EQ(services_.Count("ChooseDrillTool"), 0);
  EXPECT_EQ(v.m_nFunction, 0);
  services_.toolTableOk = true;
  services_.toolTableDefines = true;
  host_.shown.clear();
  StartCommand(v, 33199);
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_EQ(services_.Count("ChooseDrillTool"), 1);
  EXPECT_EQ(v.m_nFunction, 119);
  // Index 0 belongs to D-code 10, by the same subtraction of 10 that turns D-code 500 into 490.
  EXPECT_EQ(doc_->m_nCurrentAperture, 0);
  // A cancelled tool choice starts nothing.
  v.OnCancelFunction();
  services_.chooseOk = false;
  StartCommand(v, 33202);
  EXPECT_EQ(v.m_nFunction, 0);
}

TEST_F(FunctionEngine, SetOriginGoesStraightToItsPoint) {
  COrvaneView& v = FnView();
  Flash(1, 0, 0);
  StartCommand(v, 32905);
  EXPECT_EQ(v.m_nFunction, 9);
  // An object is present, yet no selection begins: this function needs a point, not objects.
  EXPECT_EQ(v.m_nSelectStep, 0);
  EXPECT_EQ(Prompt(), "Select New User Orgin...");
}

TEST_F(FunctionEngine, VentingWithAVentBorderLayerRunsAtOnce) {
  COrvaneView& v = FnView();
  Layer(3, RGB(0, 255, 0));
  doc_->m_astrLayerName[3] = "Vent_Border";
  // Three objects test the choice: this track is on the border layer, the flash is on the same
  // layer but is no track, and the second track lies on another layer. Only the first may reach
  // the worker.
  COrvaneBeam* border = Track(3, 0, 0, 1000, 0);
  Flash(3, 0, 0);
  Track(1, 0, 500, 1000, 500);
  StartCommand(v, 33047);
  ASSERT_EQ(ran_.size(), 1u);
  EXPECT_EQ(ran_[0].code, kFnVenting);
  EXPECT_EQ(ran_[0].objects, std::vector<COrvaneBeam*>{border});
  EXPECT_EQ(v.m_nFunction, 0);
  EXPECT_EQ(v.m_nSelectStep, 0);
  // Without one the selection of closed boundaries waits.
  doc_->m_astrLayerName[3] = "other";
  StartCommand(v, 33047);
  // The count is still 1 from the first start, so this start ran no worker and is waiting for a
  // selection.
  EXPECT_EQ(ran_.size(), 1u);
  EXPECT_EQ(v.m_nFunction, kFnVenting);
  EXPECT_EQ(v.m_nSelectFilter, 13);
  EXPECT_EQ(Prompt(), "Venting:  Select Panel & PCB Borders...");
}

TEST_F(FunctionEngine, PolylineEndAndCloseNeedEnoughPoints) {
  COrvaneView& v = FnView();
  StartCommand(v, 32885);
  doc_->PushVertex(0, 0, 0, 0.0, 0);
  v.m_nStep = 1;
  // A refused End keeps both the function and the single vertex, so the user can go on from the
  // point already placed.
  StartCommand(v, ID_POLY_END);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Polyline must have at least 2 defined Boundary points!"});
  EXPECT_EQ(v.m_nFunction, kFnPolyline);
  EXPECT_EQ(doc_->GetEditVertexCount(), 1);
  doc_->PushVertex(1000000, 0, 1, 0.0, 0);
  host_.shown.clear();
  // Closing needs one point more than ending, so the same two vertices are refused here and
  // accepted by End below.
  StartCommand(v, ID_POLY_CLOSE);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Polyline must have at least 3 defined Boundary points to close!"});
  EXPECT_EQ(v.m_nFunction, kFnPolyline);
  EXPECT_EQ(doc_->GetEditVertexCount(), 2);
  // End with two points makes the path as one undo step and repeats.
  v.m_nRepeat = 1;
  const int before = doc_->m_listBeams.GetCount();
  // The second vertex was pushed without touching m_nStep, so the decision has to rest on the
  // number of edit vertices and not on the step.
  StartCommand(v, ID_POLY_END);
  ASSERT_EQ(doc_->m_listBeams.GetCount(), before + 1);
  COrvaneBeam* made = doc_->m_listBeams.GetTail();
  EXPECT_EQ(made->m_nVertices, 2);
  EXPECT_EQ(doc_->m_listAdded.GetCount(), 1);
  EXPECT_EQ(doc_->m_nUndoState, 1);
  EXPECT_EQ(v.m_nFunction, kFnPolyline);
  // The automatic repeat begins a fresh polyline: the code is the same but the step is back at 0.
  // The points pushed below therefore belong to a new path.
  EXPECT_EQ(v.m_nStep, 0);
  // Close appends the first point again.
  doc_->PushVertex(0, 0, 0, 0.0, 0);
  doc_->PushVertex(1000000, 0, 1, 0.0, 0);
  doc_->PushVertex(1000000, 1000000, 1, 0.0, 0);
  StartCommand(v, ID_POLY_CLOSE);
  made = doc_->m_listBeams.GetTail();
  // Three points were pushed and four are stored. Index 3 is a copy of index 0, which is why its
  // coordinates must both be 0.
  ASSERT_EQ(made->m_nVertices, 4);
  EXPECT_EQ(made->m_pVertices[3].m_dX, 0.0);
  EXPECT_EQ(made->m_pVertices[3].m_dY, 0.0);
}

TEST_F(FunctionEngine, PolygonVoidAddsPoinAndAFailedCommitKeepsTheUndoStep) {
  COrvaneView& v = FnView();
  // This proves that no aperture has the shape "Poin" beforehand, so finding it on the new object
  // below shows that finishing the polygon added it.
  for (const std::string& shape : doc_->m_astrApertureShape) ASSERT_NE(shape, "Poin");
  StartCommand(v, 32818);
  doc_->PushVertex(0, 0, 0, 0.0, 0);
  doc_->PushVertex(1000000, 0, 1, 0.0, 0);
  // With two vertices the finish is refused and the function stays, so the third vertex can be
  // added and the same call made again.
  v.FinishPolygon(0);
  EXPECT_EQ(Messages(), std::vector<std::string>{
                            "Polylgon/Polygon Void must have at least 3 defined Boundary points to close!"});
  EXPECT_EQ(v.m_nFunction, kFnPolygonVoid);
  doc_->PushVertex(1000000, 1000000, 1, 0.0, 0);
  v.FinishPolygon(0);
  ASSERT_EQ(doc_->m_listBeams.GetCount(), 1);
  COrvaneBeam* made = doc_->m_listBeams.GetHead();
  // The object stores a D-code, while the shape table starts at 0 for D-code 10, so 10 is taken
  // off to reach the entry.
  EXPECT_EQ(doc_->m_astrApertureShape[static_cast<size_t>(made->m_nDcode - 10)], "Poin");
  // The outline is closed on commit: three pushed points become four, the last repeating the
  // first.
  EXPECT_EQ(made->m_nVertices, 4);
  EXPECT_EQ(doc_->m_nUndoState, 1);
  EXPECT_TRUE(doc_->m_listAdded.Contains(made));
  EXPECT_EQ(v.m_nFunction, 0);
  // A commit that makes nothing (the layer locked meanwhile) keeps the
  // step of the polygon just made.
  StartCommand(v, 32816);
  doc_->PushVertex(0, 0, 0, 0.0, 0);
  doc_->PushVertex(2000000, 0, 1, 0.0, 0);
  doc_->PushVertex(2000000, 2000000, 1, 0.0, 0);
  // The lock comes after the start because a layer locked earlier would have refused the drawing
  // command, and the commit would not have been reached.
  doc_->m_anLayerLocked[1] = 1;
  v.FinishPolygon(1);
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 1);
  // The undo list may be replaced only when a commit really makes an object. If it were emptied
  // first, the void made before could no longer be undone.
  EXPECT_EQ(doc_->m_nUndoState, 1);
  EXPECT_TRUE(doc_->m_listAdded.Contains(made));
  // Unlike a polygon with too few points, a commit that fails on the lock still ends the function.
  EXPECT_EQ(v.m_nFunction, 0);
}

TEST_F(FunctionEngine, HomebasePairsAndTheAutoRepeatedSecondPair) {
  COrvaneView& v = FnView();
  COrvaneBeam* f[4];
  for (int i = 0; i < 4; ++i) f[i] = Flash(1, i * 500, 0);
  StartCommand(v, 33074);
  // Three flashes break the rule of exactly two. The settings dialog must not open, and the pair
  // selection starts over with filter 0 and no change of function.
  Pick(v, {f[0], f[1], f[2]});
  StartCommand(v, ID_FUNC_EXECUTE);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Flash->Homebase Conversion:\n\nOnly a Flash Pair (2 Flashes) may be "
                                                 "Initially Selected.\nTry Again."});
  EXPECT_EQ(services_.Count("PairSettings 77"), 0);
  EXPECT_EQ(v.m_nFunction, kFnHomebase);
  EXPECT_EQ(v.m_nSelectStep, 3);
  EXPECT_EQ(v.m_nSelectFilter, 0);
  EXPECT_EQ(Prompt(), "Homebase: Select Initial Pair (Press 'Enter' when done)");
  // A pair: the settings, then the whole area.
  v.m_nRepeat = 1;
  Pick(v, {f[0], f[1]});
  StartCommand(v, ID_FUNC_EXECUTE);
  EXPECT_EQ(services_.Count("PairSettings 77"), 1);
  EXPECT_EQ(Prompt(), "Homebase: Select Entire Area to be Converted (Press 'Enter' when done)");
  // The selection of the area starts empty, so the two flashes of the pair have to be picked again
  // to be among the four objects handed to the worker.
  Pick(v, {f[0], f[1], f[2], f[3]});
  StartCommand(v, ID_FUNC_EXECUTE);
  ASSERT_EQ(ran_.size(), 1u);
  EXPECT_EQ(ran_[0].objects.size(), 4u);
  // The pattern is filled for a single conversion and must be empty afterwards, or the next pair
  // would add to the old one.
  EXPECT_TRUE(doc_->m_aPatternRects.empty());
  EXPECT_EQ(v.m_nFunction, kFnHomebase);
  // Despite its name, this flag marks here that a repeated conversion may keep its settings: while
  // it is 1 the next pair skips the dialog, and Cancel sets it to 0.
  EXPECT_EQ(v.m_bPrintScreen, 1);
  // The second pair skips the dialog...
  Pick(v, {f[2], f[3]});
  StartCommand(v, ID_FUNC_EXECUTE);
  EXPECT_EQ(services_.Count("PairSettings 77"), 1);
  EXPECT_EQ(Prompt(), "Homebase: Select Entire Area to be Converted (Press 'Enter' when done)");
  // ...until Cancel.
  v.OnCancelFunction();
  EXPECT_EQ(v.m_bPrintScreen, 0);
  StartCommand(v, 33074);
  Pick(v, {f[0], f[1]});
  StartCommand(v, ID_FUNC_EXECUTE);
  // The count goes from 1 to 2 because Cancel cleared the flag, so the same command asks for its
  // settings again.
  EXPECT_EQ(services_.Count("PairSettings 77"), 2);
  // Cancel of the dialog empties the pattern and ends the function.
  v.OnCancelFunction();
  services_.pairOk = false;
  StartCommand(v, 33075);
  Pick(v, {f[0], f[1]});
  StartCommand(v, ID_FUNC_EXECUTE);
  // Command 33075 shares the pair logic but passes 78 to the settings where 33074 passes 77.
  EXPECT_EQ(services_.Count("PairSettings 78"), 1);
  EXPECT_TRUE(doc_->m_aPatternRects.empty());
  EXPECT_EQ(v.m_nFunction, 0);
}

TEST_F(FunctionEngine, QueryGroupKeepsItsCodeAndHighlightUntilCancel) {
  COrvaneView& v = FnView();
  COrvaneBeam* a = Flash(1, 0, 0);
  COrvaneBeam* b = Flash(1, 500, 0);
  // A highlight left from earlier is planted so that the next check proves the begin clears it
  // before any pick is made.
  doc_->m_listHighlight.AddTail(b);
  StartCommand(v, 33281);
  EXPECT_TRUE(doc_->m_listHighlight.IsEmpty());
  EXPECT_EQ(InfoCalls(), (std::vector<std::string>{"ClearInfo", "SetInfoCaption Query Group..."}));
  EXPECT_EQ(Prompt(), "Query Group:   Select Objects... (Rt. Button when Done.  Use Toolbar for Window,Filter,etc.)");
  Pick(v, {a, b});
  // Clearing the recorded calls here limits the next comparison to what Execute itself sends to
  // the info window.
  frame_.calls.clear();
  StartCommand(v, ID_FUNC_EXECUTE);
  // Execute ends the selection but not the function. The code has to stay, because Cancel uses
  // this state to clear the highlight and the info window.
  EXPECT_EQ(v.m_nFunction, kFnQueryGroup);
  EXPECT_EQ(v.m_nSelectStep, 0);
  EXPECT_TRUE(v.m_SelectList.IsEmpty());
  // The objects move from the selection to the highlight list, so the selection is empty while
  // both stay marked.
  EXPECT_EQ(doc_->m_listHighlight.GetCount(), 2);
  EXPECT_EQ(InfoCalls(), std::vector<std::string>{"ShowObjectSummary"});
  frame_.calls.clear();
  v.OnCancelFunction();
  EXPECT_TRUE(doc_->m_listHighlight.IsEmpty());
  EXPECT_EQ(InfoCalls(), std::vector<std::string>{"ClearInfo"});
}

TEST_F(FunctionEngine, DrcClearsItsLayerAndShowsTheErrorView) {
  COrvaneView& v = FnView();
  Layer(4, RGB(255, 0, 0));
  doc_->m_astrLayerName[4] = "DrcError";
  doc_->m_astrLayerType[1] = doc_->m_astrLayerType[4] = "Top";
  COrvaneBeam* a = Flash(1, 0, 0);
  // This flash stands for an error left by an earlier check on the layer named "DrcError".
  Flash(4, 500, 0);
  // The check puts its errors on a "DrcError" layer it makes anew.
  bool makesErrors = true;
  // This replaces the fixture's worker for the check. It holds makesErrors by reference, so
  // changing the variable later alters the next run without registering again.
  registry_.Register(kFnDrc, FunctionWork{[this, &makesErrors](COrvaneView&, BeamList&) {
                                            ran_.push_back({kFnDrc, {}});
                                            if (makesErrors) doc_->m_astrLayerName[5] = "DrcError";
                                          },
                                          nullptr});
  StartCommand(v, 32827);
  // Starting the check deletes the old error flash, leaving just the object on layer 1. The
  // layer's name goes too, so the lookup below, told not to add one, returns 0.
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 1);
  EXPECT_EQ(doc_->FindOrAddLayer("DrcError", false), 0);
  Pick(v, {a});
  StartCommand(v, ID_FUNC_EXECUTE);
  ASSERT_EQ(ran_.size(), 1u);
  // The error view opens because a layer of that name exists after the worker has run. The worker
  // itself does not ask for the view.
  EXPECT_EQ(services_.calls, std::vector<std::string>{"ShowDrcErrors"});
  EXPECT_EQ(v.m_nFunction, 0);
  // A check that finds nothing opens no error view.
  makesErrors = false;
  doc_->m_astrLayerName[5].clear();
  StartCommand(v, 32827);
  Pick(v, {a});
  StartCommand(v, ID_FUNC_EXECUTE);
  // The total stays at 1 from the first run, so the second run, which made no error layer, opened
  // nothing.
  EXPECT_EQ(services_.Count("ShowDrcErrors"), 1);
}

TEST_F(FunctionEngine, PcbReportRunsItsDialogAndRestartsForMorePicks) {
  COrvaneView& v = FnView();
  doc_->m_astrLayerType[1] = "Top";
  COrvaneBeam* border = Track(1, 0, 0, 1000, 0);
  services_.reportResult = 100;  // "pick more"
  services_.pickState = -1;
  StartCommand(v, ID_PCB_REPORT);
  EXPECT_EQ(services_.calls, std::vector<std::string>{"PcbReport 0"});
  EXPECT_EQ(v.m_nFunction, kFnPcbReport);
  EXPECT_EQ(v.m_nWindowMode, 2);
  // Step 1 waits for the first corner of a window. The report's pick state of -1 chose both the
  // window mode and the prompt.
  EXPECT_EQ(v.m_nSelectStep, 1);
  EXPECT_EQ(Prompt(), "Build PCB Report/Tendrix:  Select Objects for Min. Trace & Space Calculations...");
  // The picked traces go to the report's list; OK ends the function.
  v.m_nSelectStep = 3;
  // The step was set to 3 by hand just above, which skips the window drag and lets the fixture
  // pick the track directly.
  Pick(v, {border});
  services_.reportResult = ui::IDOK;
  StartCommand(v, ID_FUNC_EXECUTE);
  EXPECT_EQ(services_.Count("PcbReport 0"), 2);
  EXPECT_EQ(services_.reportTraces, 1);
  EXPECT_EQ(v.m_nFunction, 0);
  EXPECT_TRUE(doc_->m_listReportTraces.IsEmpty());  // Cancel empties it again
  // The quote from the Main tree entry runs mode 1.
  v.RunPcbSalesQuote();
  EXPECT_EQ(services_.Count("PcbReport 1"), 1);
}

// The border pick (state 0) joins an open border over all layers; the
// trace pick (state -2) refuses a flash; the gold fingers (-4) restart
// with a window.
TEST_F(FunctionEngine, PcbReportBorderAndTracePicks) {
  struct JoiningServices : RecordingServices {
    COrvaneBeam* joined = nullptr;
    const COrvaneBeam* borderSeen = nullptr;
    COrvaneBeam* JoinBorderOnAllLayers(COrvaneView&, COrvaneBeam*) override { return joined; }
    int RunPcbReport(COrvaneView& view, int nQuoteMode) override {
      const BeamList& border = view.GetDocument()->m_listPcbBorder;
      borderSeen = border.IsEmpty() ? nullptr : border.GetHead();
      return RecordingServices::RunPcbReport(view, nQuoteMode);
    }
  } services;
  registry_.SetServices(&services);
  COrvaneView& v = FnView();
  doc_->m_astrLayerType[1] = "Top";
  COrvaneBeam* open = Track(1, 0, 0, 1000, 0);
  COrvaneBeam* closedBorder = Track(1, 0, 500, 1000, 500);
  COrvaneBeam* flash = Flash(1, 0, 0);
  services.joined = closedBorder;
  services.reportResult = 100;
  services.pickState = 0;
  StartCommand(v, ID_PCB_REPORT);
  Pick(v, {open});
  StartCommand(v, ID_FUNC_EXECUTE);
  // The open track was picked, but the report must see the joined object, so the join has to
  // happen before the report is opened.
  EXPECT_EQ(services.borderSeen, closedBorder);
  EXPECT_EQ(v.m_nFunction, kFnPcbReport);
  EXPECT_EQ(v.m_nSelectStep, 3);
  services.pickState = -2;
  Pick(v, {flash});
  StartCommand(v, ID_FUNC_EXECUTE);
  // A flash is refused in the trace pick, and the function stays active, so the next pick can
  // follow without a new start.
  EXPECT_EQ(Messages(), std::vector<std::string>{"Build PCB Report:\n\nItem Selected was Not a Trace.\nPlease Try Again!"});
  services.pickState = -4;
  Pick(v, {open});
  StartCommand(v, ID_FUNC_EXECUTE);
  EXPECT_EQ(v.m_nWindowMode, 1);
  EXPECT_EQ(v.m_nSelectStep, 1);
  EXPECT_EQ(Prompt(), "Build PCB Report/Tendrix:  Select the Gold Fingers...");
  // Layer types missing and the answer No: the selection stays, no report.
  v.OnCancelFunction();
  doc_->m_astrLayerType[1].clear();
  host_.messageAnswers.push_back(ui::IDNO);
  // Counting every service call before the start lets the check below show that answering No
  // reaches no service at all, the report included.
  const size_t reports = services.calls.size();
  StartCommand(v, ID_PCB_REPORT);
  EXPECT_EQ(services.calls.size(), reports);
  EXPECT_EQ(v.m_nFunction, kFnPcbReport);
  EXPECT_EQ(v.m_nSelectStep, 3);
  // The registry belongs to the fixture and outlives the local services object, so the fixture's
  // own services must be put back before this test returns.
  registry_.SetServices(&services_);
}

TEST_F(FunctionEngine, RoutPathEditEndsAtBeginsButNotAfterTheWorkerThatOpenedIt) {
  COrvaneView& v = FnView();
  DefineTool(1, 10);
  COrvaneBeam* t = Track(1, 0, 0, 1000, 0);
  // The worker only reports that an edit was opened. That note is what lets the automatic repeat
  // begin without ending the edit.
  registry_.Register(kFnCreateRoutPaths, FunctionWork{[](COrvaneView& view, BeamList&) { view.NoteRoutPathEditOpened(); },
                                                       nullptr});
  StartCommand(v, 32823);
  // The counter grows with each begin that ends the edit: 1 for Erase, 2 for the first start of
  // Create Rout Path(s), still 2 after its repeat, 3 for the drawing command and 4 for the direct
  // one.
  EXPECT_EQ(services_.routEditEnds, 1);
  v.OnCancelFunction();
  // Cancel by itself does not end the edit; only a later begin does.
  EXPECT_EQ(services_.routEditEnds, 1);
  // Create Rout Path(s) opens the edit; its automatic repeat keeps it.
  v.m_nRepeat = 1;
  StartCommand(v, 33250);
  EXPECT_EQ(services_.routEditEnds, 2);
  Pick(v, {t});
  StartCommand(v, ID_FUNC_EXECUTE);
  EXPECT_EQ(v.m_nFunction, kFnCreateRoutPaths);
  EXPECT_EQ(services_.routEditEnds, 2);
  // The next begin ends it, as do the Direct starters; the lead picks do not.
  StartCommand(v, 32815);
  EXPECT_EQ(services_.routEditEnds, 3);
  StartCommand(v, 32964);
  EXPECT_EQ(services_.routEditEnds, 4);
  v.m_PathList.AddTail(t);
  v.BeginPlungePointPick();
  // The lead pick works on the paths of the open edit, so ending the edit here would take away
  // what it needs.
  EXPECT_EQ(services_.routEditEnds, 4);
}

TEST_F(FunctionEngine, LeadPointPicksStartAtTheirVertex) {
  COrvaneView& v = FnView();
  // With no path in the list the pick refuses with a message and sets no function, so a path has
  // to be added before the cases below.
  v.BeginPlungePointPick();
  EXPECT_EQ(Messages(), std::vector<std::string>{"Missing Rout Path Selection.  Please try Again."});
  EXPECT_EQ(v.m_nFunction, 0);
  COrvaneBeam* path = doc_->NewBeam();
  ImportVertex pts[4];
  // The points lie at 1000, 2000, 3000 and 4000 and the anchors are expected as 1 to 4, so the
  // stored values are a thousand times the view's units.
  for (int i = 0; i < 4; ++i) pts[i].m_dX = 1000.0 * (i + 1);
  path->SetVertices(pts, 4);
  v.m_PathList.AddTail(path);
  struct Case {
    int flags;
    bool plunge;
    double anchorX;
  };
  // Bit 1 of the flags moves the lead in from the first vertex to the second, and bit 2 moves the
  // lead out from the last to the one before it. Each ignores the other's bit: flags 3 still give
  // 2.0 for the lead in, and flags 1 leave the lead out at 4.0.
  for (const Case& c : {Case{0, true, 1.0}, Case{1, true, 2.0}, Case{3, true, 2.0}, Case{0, false, 4.0},
                        Case{2, false, 3.0}, Case{1, false, 4.0}}) {
    path->m_nLeadFlags = c.flags;
    if (c.plunge) v.BeginPlungePointPick();
    else v.BeginRetractPointPick();
    EXPECT_EQ(v.m_nFunction, c.plunge ? kFnPlungePoint : kFnRetractPoint);
    EXPECT_EQ(v.m_nStep, 1);
    EXPECT_EQ(v.m_dAnchorX, c.anchorX) << c.flags << c.plunge;
    EXPECT_EQ(Prompt(), c.plunge ? "Tool Path: Select Lead In..." : "Tool Path: Select Lead Out...");
  }
}

TEST_F(FunctionEngine, SortCommandsSetTheNcOrder) {
  COrvaneView& v = FnView();
  COrvaneBeam* a = Flash(1, 0, 0);
  doc_->m_listUserOrder.AddTail(a);
  StartCommand(v, ID_SORT_NONE);
  // The order mode takes three values in this test: 1 for no sorting, 0 for automatic and 2 for
  // the user's own order. Each of these commands also empties the user's list.
  EXPECT_EQ(doc_->m_nNcOrderMode, 1);
  EXPECT_TRUE(doc_->m_listUserOrder.IsEmpty());
  // Automatic: 0 and below are refused and asked again.
  std::vector<std::string> shownValues;
  // Each script answers one showing of the box and first notes the text it finds there, so the
  // list records what every new question offered.
  for (const char* typed : {"0", "-0.5", "0.25"})
    host_.dialogScripts.push_back({res::IDD_EDITBOXASK, [typed, &shownValues](ui::HeadlessDialog& d) {
                                     shownValues.push_back(d.GetText(res::IDC_EDITBOX_VALUE));
                                     d.Type(res::IDC_EDITBOX_VALUE, typed);
                                     d.Click(ui::IDOK);
                                   }});
  doc_->m_listUserOrder.AddTail(a);
  StartCommand(v, ID_SORT_AUTOMATIC);
  // The first box offers 1.000, and each later one offers the text just refused, so the user
  // corrects the entry instead of starting over.
  EXPECT_EQ(shownValues, (std::vector<std::string>{"1.000", "0", "-0.5"}));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Invalid Scan-Box size!  Cannot be zero.\nPlease Select Again.",
                                                  "Invalid Scan-Box size!  Cannot be zero.\nPlease Select Again."}));
  // The band is kept in thousandths: the accepted 0.25 becomes 250, both in the document and in
  // the profile.
  EXPECT_EQ(doc_->m_nSortBand, 250);
  EXPECT_EQ(doc_->m_nNcOrderMode, 0);
  EXPECT_EQ(GetProfileInt("PrefGeneral", "BeamSortSize", 0), 250);
  EXPECT_TRUE(doc_->m_listUserOrder.IsEmpty());
  // Cancel changes nothing.
  doc_->m_nNcOrderMode = 1;
  // All three scripts are used up, so this box gets no answer and counts as cancelled. The mode
  // was set to 1 beforehand to show that it is not reset to 0.
  StartCommand(v, ID_SORT_AUTOMATIC);
  EXPECT_EQ(doc_->m_nNcOrderMode, 1);
  EXPECT_EQ(doc_->m_nSortBand, 250);
  // User Select: order mode 2, a selection of NC objects.
  doc_->m_listUserOrder.AddTail(a);
  StartCommand(v, ID_SORT_USER_SELECT);
  EXPECT_EQ(doc_->m_nNcOrderMode, 2);
  EXPECT_TRUE(doc_->m_listUserOrder.IsEmpty());
  EXPECT_EQ(v.m_nFunction, kFnSortUserSelect);
  EXPECT_EQ(v.m_nSelectFilter, 9);
}

TEST_F(FunctionEngine, CancelErasesAHalfDrawnWindowBandBitForBit) {
  COrvaneView& v = FnView();
  // The flashes put varied pixels under the band, so an erase that is not exact would show up
  // somewhere in the comparison.
  for (int i = 0; i < 6; ++i) Flash(1, -2000 + i * 700, -800 + i * 300);
  v.ZoomAll();
  // Pending repaints are done first. Otherwise Cancel could restore the picture by painting, not
  // by erasing the band.
  v.PaintStale();
  auto pixels = [&v] { return Pixels(v); };
  struct Case {
    int windowMode;
    CRect band;  // mils
    int style;   // the pen the band was drawn in
  };
  // Mode 0 is dotted when dragged left of the first corner (right edge on
  // the anchor), solid otherwise.
  const Case cases[] = {{1, CRect(-1500, -600, 900, 700), 1},
                        {2, CRect(-1500, -600, 900, 700), 2},
                        {0, CRect(-1500, -600, 900, 700), 1},
                        {0, CRect(-1500, -600, 0, 700), 2}};
  for (const Case& c : cases) {
    StartCommand(v, 32823);
    v.m_nWindowMode = c.windowMode;
    // Step 2 is the state between the two corners, with the first one fixed and the band following
    // the mouse.
    v.m_nSelectStep = 2;
    v.m_dAnchorX = 0.0;
    const std::vector<uint32_t> before = pixels();
    v.m_rcSelectBand = c.band;
    v.XorWorldRect(c.band.left, c.band.top, c.band.right, c.band.bottom, c.style);
    // Without this check the test could pass with a band that never reached the screen.
    ASSERT_NE(pixels(), before);
    v.OnCancelFunction();
    EXPECT_EQ(pixels(), before) << c.windowMode << " " << c.band.right;
    // The stored band is nulled once it is erased, because a second XOR of it would draw it again.
    EXPECT_TRUE(v.m_rcSelectBand.IsRectNull());
    EXPECT_EQ(v.m_nWindowMode, 0);
  }
}

TEST_F(FunctionEngine, CancelRecomputesExtentsAndRefreshesThePanes) {
  COrvaneView& v = FnView();
  Flash(1, 0, 0);
  // These extents are deliberately wrong, so any change after Cancel shows that they were computed
  // anew.
  doc_->m_rectExtents = CRect(-5, -5, 5, 5);
  StartCommand(v, 32823);
  v.OnCancelFunction();
  EXPECT_NE(doc_->m_rectExtents, CRect(-5, -5, 5, 5));
  EXPECT_EQ(services_.previewRefreshes, 1);
  // With no function current the extents are left alone.
  doc_->m_rectExtents = CRect(-5, -5, 5, 5);
  v.OnCancelFunction();
  // The wrong values must survive this time: a Cancel in the idle state does not spend time on
  // recomputing the extents.
  EXPECT_EQ(doc_->m_rectExtents, CRect(-5, -5, 5, 5));
  EXPECT_EQ(frame_.panes[4], "");
}

TEST_F(FunctionEngine, PolylinePopupSwitchesAndErasesTheRubberSegment) {
  COrvaneView& v = FnView();
  for (int i = 0; i < 4; ++i) Flash(1, i * 400, i * 200);
  v.ZoomAll();
  v.PaintStale();
  auto pixels = [&v] { return Pixels(v); };
  StartCommand(v, 32885);
  doc_->PushVertex(0, 0, 0, 0.0, 0);
  doc_->PushVertex(600000, 0, 1, 0.0, 0);
  doc_->PushVertex(600000, 400000, 1, 0.0, 0);
  v.m_nStep = 3;
  // A rubber line on the screen: Arc erases it and switches.
  const std::vector<uint32_t> before = pixels();
  // The stored band has to match the segment drawn on the next line, because the Arc command
  // erases whatever is stored there. The values are in view units: 600 here matches the vertex
  // pushed as 600000.
  v.m_rcShapeBand = CRect(600, 400, 1100, 500);
  v.XorSegment(600, 400, 1100, 500);
  ASSERT_NE(pixels(), before);
  StartCommand(v, ID_POLY_ARC);
  EXPECT_EQ(pixels(), before);
  EXPECT_EQ(v.m_bPolylineArc, 1);
  EXPECT_TRUE(v.m_rcShapeBand.IsRectNull());
  // BuildPrompt is asked directly, so this checks the text that follows from the arc setting and
  // not what the status pane last showed.
  EXPECT_EQ(v.BuildPrompt(), "Polyline:  Select End Point of Arc...   (Press  Rt. Mouse Button when done)");
  StartCommand(v, ID_POLY_CLOCKWISE);
  EXPECT_EQ(v.m_nArcDir, kArcClockwise);
  StartCommand(v, ID_POLY_COUNTER_CLOCKWISE);
  EXPECT_EQ(v.m_nArcDir, kArcCounterClockwise);
  StartCommand(v, ID_POLY_LINE);
  EXPECT_EQ(v.m_bPolylineArc, 0);
  // Undo drops the last point and repaints.
  StartCommand(v, ID_POLY_UNDO);
  // Three points were pushed, so Undo leaves two, and the polyline goes on from the second.
  EXPECT_EQ(doc_->GetEditVertexCount(), 2);
  EXPECT_TRUE(v.HasStaleArea());
  EXPECT_EQ(v.m_nFunction, kFnPolyline);
}

TEST_F(FunctionEngine, SpecialStartsAndExecutes) {
  COrvaneView& v = FnView();
  COrvaneBeam* flash = Flash(1, 0, 0);
  COrvaneBeam* track = Track(1, 0, 500, 1000, 500);
  // Create Fab Drawing needs a border with vertices.
  StartCommand(v, 32991);
  Pick(v, {flash});
  StartCommand(v, ID_FUNC_EXECUTE);
  // The flash is refused as a border, and the function goes back to selecting, so the track can be
  // picked without starting the command again.
  EXPECT_EQ(Messages(), std::vector<std::string>{"Drill to Fab Drawing: No Draw/Trace has been Selected for the "
                                                 "Border.\nPlease try Again"});
  EXPECT_TRUE(ran_.empty());
  EXPECT_EQ(v.m_nFunction, kFnFabDrawing);
  EXPECT_EQ(v.m_nSelectStep, 3);
  Pick(v, {track});
  StartCommand(v, ID_FUNC_EXECUTE);
  ASSERT_EQ(ran_.size(), 1u);
  EXPECT_EQ(v.m_nFunction, 0);
  // Add Objects to S/R goes on to the block pick with its selection.
  StartCommand(v, 33133);
  Pick(v, {flash});
  StartCommand(v, ID_FUNC_EXECUTE);
  EXPECT_EQ(v.m_nStep, 1);
  EXPECT_EQ(v.m_nSelectStep, 0);
  // The selection has to survive this Execute, because the objects are added only once the block
  // has been picked in step 1.
  EXPECT_TRUE(v.m_SelectList.Contains(flash));
  EXPECT_EQ(Prompt(), "Add to Step/Repeat:  Select Step/Repeat...");
  v.OnCancelFunction();
  // Join Group clears the open-end markers of the last run.
  Layer(6, RGB(255, 255, 0));
  doc_->m_astrLayerName[6] = "Tresk Open Markers";
  Flash(6, 100, 100);
  StartCommand(v, 32969);
  // The marker on layer 6 made three objects. The start removes it by the layer's name, which
  // leaves the flash and the track.
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 2);
  EXPECT_EQ(v.m_nSelectFilter, 14);
  v.OnCancelFunction();
  // Trim Silkscreen needs silkscreen and mask layers of one side.
  host_.shown.clear();
  ran_.clear();
  StartCommand(v, 32976);
  EXPECT_EQ(Messages(), std::vector<std::string>{"The Silkscreen and/or SolderMask Layers have not yet been "
                                                 "defined.\n\nPlease define these Layer types before proceeding."});
  EXPECT_TRUE(ran_.empty());
  EXPECT_TRUE(doc_->m_astrLayerName[6].empty());  // the markers' layer went with them
  Layer(7, RGB(0, 255, 255));
  // Both layer types must name the same side, here "Bot", for the command to go on; it then runs
  // its worker at once without a selection.
  doc_->m_astrLayerType[1] = "Silk Bot";
  doc_->m_astrLayerType[7] = "Mask Bot";
  StartCommand(v, 32976);
  EXPECT_EQ(ran_.size(), 1u);
  EXPECT_EQ(v.m_nFunction, 0);
  EXPECT_EQ(v.m_nLastFunction, kFnTresk);  // a Direct command stores no code
  // Dimensions set their snap and ortho; Lines to Arc its snap after the prompt.
  StartCommand(v, 33138);
  EXPECT_EQ(doc_->m_nSnap, 2);
  EXPECT_EQ(v.m_nOrtho, 1);
  StartCommand(v, 33151);
  // The second dimension command sets snap and ortho to 0 itself, so nothing carries over from the
  // one before it.
  EXPECT_EQ(doc_->m_nSnap, 0);
  EXPECT_EQ(v.m_nOrtho, 0);
  StartCommand(v, 33211);
  EXPECT_EQ(doc_->m_nSnap, 6);
  EXPECT_EQ(Prompt(), "Convert Lines to Arc:  Select start point of arc...");
  // Apertures still undefined refuse Mirror with its message and leave
  // the view as it was.
  host_.shown.clear();
  doc_->m_astrApertureShape[0] = "Undefined";
  StartCommand(v, 32824);
  // The refusal comes before the running function is cancelled, so the line conversion stays
  // current. A normal begin, such as Erase during a polyline, would have replaced it.
  EXPECT_EQ(v.m_nFunction, kFnConvertLinesToArc);
  ASSERT_FALSE(host_.dialogs.empty());
  EXPECT_EQ(host_.dialogs.back().templateId, res::IDD_UNDEFAPT);
}

// Every row's command starts under test workers and Cancel brings the
// view back to idle.
TEST_F(FunctionEngine, EveryRowStartsAndCancelReturnsToIdle) {
  COrvaneView& v = FnView();
  DefineTool(1, 10);
  for (int l : {1, 2, 3, 4}) Layer(l, RGB(0, 100 + l * 30, 0));
  doc_->m_astrLayerType[1] = "Silk Top";
  doc_->m_astrLayerType[2] = "Mask Top";
  doc_->m_astrLayerType[3] = doc_->m_astrLayerType[4] = "Top";
  Flash(1, 0, 0);
  Track(2, 0, 0, 1000, 0);
  int started = 0;
  const std::vector<int>& never = FunctionCodesNeverOffered();
  for (const StarterRow& row : StarterRows()) {
    if (row.m_start == StartKind::kNone) continue;
    if (std::find(never.begin(), never.end(), row.m_nCode) != never.end()) {
      // Answered by nobody: the command does nothing, nor does the code.
      EXPECT_FALSE(v.ExecuteCommand(row.m_nCommand)) << row.m_nCode;
      v.StartFunction(row.m_nCode);
      EXPECT_EQ(v.m_nFunction, 0) << row.m_nCode;
      continue;
    }
    ran_.clear();
    // A row with a question needs one scripted answer per start. The check at the end that no
    // script is left proves that each of those questions was really asked.
    if (row.m_pQuestion) AnswerQuestion();
    if (row.m_start == StartKind::kDirectBegin) {
      v.m_PathList.RemoveAll();
      // The lead picks take their path from this list and would only show a message if it were
      // empty. The last object added to the document serves as the path.
      v.m_PathList.AddTail(doc_->m_listBeams.GetTail());
      row.m_nCode == kFnPlungePoint ? v.BeginPlungePointPick() : v.BeginRetractPointPick();
    } else if (row.m_nCommand) {
      StartCommand(v, row.m_nCommand);
    } else {
      // A row without a command number can only be reached through its code.
      v.StartFunction(row.m_nCode);
    }
    ++started;
    const bool endsAtOnce = row.m_start == StartKind::kDirect || row.m_nCode == kFnPcbReport;
    if (endsAtOnce) {
      EXPECT_EQ(v.m_nFunction, 0) << row.m_nCode;
      if (row.m_start == StartKind::kDirect) {
        EXPECT_EQ(ran_.size(), 1u) << row.m_nCode;
      }
    } else {
      EXPECT_EQ(v.m_nFunction, row.m_nCode) << row.m_nCode;
      EXPECT_EQ(v.m_nLastFunction, row.m_nCode) << row.m_nCode;
      const bool pick = row.m_start == StartKind::kPick || row.m_start == StartKind::kPickSelect ||
                        row.m_start == StartKind::kDraw || row.m_start == StartKind::kDirectBegin;
      // Rows that work on points or single picks have no selection phase and stay at step 0; the
      // others wait at step 3.
      EXPECT_EQ(v.m_nSelectStep, pick ? 0 : 3) << row.m_nCode;
      if (row.m_start != StartKind::kDraw && row.m_start != StartKind::kDirectBegin) {
        EXPECT_EQ(v.m_nSelectFilter, row.m_nFilter) << row.m_nCode;
      }
      EXPECT_FALSE(v.BuildPrompt().empty()) << row.m_nCode;
    }
    v.OnCancelFunction();
    EXPECT_EQ(v.m_nFunction, 0) << row.m_nCode;
    EXPECT_EQ(v.m_nStep, 0) << row.m_nCode;
    EXPECT_EQ(v.m_nSelectStep, 0) << row.m_nCode;
    EXPECT_EQ(v.m_nZoomStep, 0) << row.m_nCode;
    // Both lists must be empty after every row, or the next row in the loop would begin with
    // objects left from this one.
    EXPECT_TRUE(v.m_SelectList.IsEmpty() && v.m_CandidateList.IsEmpty()) << row.m_nCode;
    EXPECT_EQ(doc_->GetEditVertexCount(), 0) << row.m_nCode;
    EXPECT_EQ(Prompt(), "") << row.m_nCode;
  }
  // The total is fixed so that a row which drops out of the loop unnoticed makes the test fail.
  // Adding or removing a row that can start means changing this number.
  EXPECT_EQ(started, 109);
  EXPECT_TRUE(host_.dialogScripts.empty());
}

// A code on the not-built list starts from nothing: not its command, not
// Repeat, not a forwarding entry.
TEST_F(FunctionEngine, NotBuiltCodesStartNothing) {
  constexpr int kFnCopperPour = 101;
  COrvaneView& v = View();
  // A fresh registry replaces the one with the test workers, so the program's own list of codes
  // not built decides what may start.
  FunctionRegistry program;  // the list as it stands
  v.SetFunctionRegistry(&program);
  Flash(1, 0, 0);
  ASSERT_FALSE(program.IsBuilt(kFnCopperPour));
  ASSERT_TRUE(program.IsBuilt(kFnErase));
  ASSERT_FALSE(program.IsBuilt(143));
  // The command still returns true, so it is answered, but no function begins.
  StartCommand(v, 33071);  // Fab > Copper Pour
  EXPECT_EQ(v.m_nFunction, 0);
  // The code is planted by hand because the refused start did not store it. Repeat therefore has
  // to check the list for itself.
  v.m_nLastFunction = kFnCopperPour;
  v.OnRepeatFunction();
  EXPECT_EQ(v.m_nFunction, 0);
  v.RunXYReport();
  EXPECT_EQ(v.m_nFunction, 0);
  CommandState s;
  // The update is answered and the menu entry comes back disabled, so what the menu shows agrees
  // with what the command does.
  ASSERT_TRUE(v.UpdateCommand(33071, s));
  EXPECT_FALSE(s.m_bEnabled);
  // Query Group is built.
  ASSERT_TRUE(v.UpdateCommand(33281, s));
  EXPECT_TRUE(s.m_bEnabled);
  // A built code goes through the same registry and starts, which shows that the refusals above
  // come from the list and not from the way this view was set up.
  StartCommand(v, 33281);
  EXPECT_EQ(v.m_nFunction, kFnQueryGroup);
}

}  // namespace
}  // namespace vorplex

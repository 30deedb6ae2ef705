// The layer edit workers and Join > Group on headless views: Copy to
// Layers, Align Layers > Border, Draw to Custom Aperture, the layer
// visibility functions, the Join & Fix options and the boundaries,
// markers and report, each with its Undo where it has one.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/profile.h"
#include "tests/view/click_fixture.h"
#include "resources/treskres.h"
#include "view/treskdlg.h"

namespace vorplex {
namespace {

using Points = std::vector<std::pair<double, double>>;  // mils

// Fixture for workers that replace objects instead of editing them. Paths are built straight in
// the document, picked into the view's selection list, and the worker is then run on that list.
// Results are judged by which pointers are still in m_listBeams and by what lies on a layer.
// Dialog answers are queued before the worker starts, because the headless dialogs play them back
// while it runs.
class LayerEdit : public ClickTest {
 protected:
  void SetUp() override {
    ClickTest::SetUp();
    // Taking layers 2 to 7 here is what makes 8 the first free layer, the number the Join & Fix
    // tests expect for the markers.
    for (int l = 2; l <= 7; ++l) Layer(l, RGB(40 * l, 255 - 30 * l, 100));
  }
  // Builds a round path directly in the document, with no selection and no Undo step. Points come
  // in mils and are stored in thousandths of a mil, so 800 becomes 800000. The default D-code 10
  // stands for aperture slot 0, since slots are found as D-code minus 10.
  COrvaneBeam* Path(int layer, const Points& pts, int dcode = 10) {
    COrvaneBeam* b = doc_->NewBeam();
    std::vector<ImportVertex> v;
    for (const auto& [x, y] : pts) v.push_back(ImportVertex{x * 1000.0, y * 1000.0, 0.0, 0});
    b->SetVertices(v.data(), static_cast<int>(v.size()));
    b->m_nKind = kBeamRoundPath;
    b->m_nDcode = dcode;
    b->m_nLayer = layer;
    b->m_nWidth = 100;
    // These two calls come last because they work on the finished object, with its vertices, width
    // and layer already in place.
    doc_->ApplyPathRect(b);
    doc_->UpdateLayerExtents(b);
    return b;
  }
  // A closed square of side s (mils) with its lower-left corner at (x, y).
  COrvaneBeam* Square(int layer, double x, double y, double s) {
    // The first corner is repeated as the fifth vertex; that makes the path closed rather than a
    // three-sided open one.
    return Path(layer, {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}, {x, y}});
  }
  // Leaves the objects in v.m_SelectList, so that a test can hand the list to a worker directly
  // without going through the command that normally starts it.
  COrvaneView& Selected(std::initializer_list<COrvaneBeam*> objects) {
    COrvaneView& v = Ready();
    v.BeginSelectFunction(0);
    Pick(v, objects);
    return v;
  }
  // Compares pointers, not contents. An object that was replaced by an identical copy counts as
  // gone, and after Undo the very same object must be back in the list.
  bool Live(const COrvaneBeam* p) const { return doc_->m_listBeams.Contains(p); }
  // Keeps the order of m_listBeams, on which tests rely when they take entry 0 as the flash and
  // entry 1 as the track.
  std::vector<const COrvaneBeam*> LiveOn(int layer) const {
    std::vector<const COrvaneBeam*> out;
    for (const COrvaneBeam* p : doc_->m_listBeams)
      if (p->m_nLayer == layer) out.push_back(p);
    return out;
  }
  // The lower-left vertex of the one path of a layer (mils).
  std::pair<double, double> Corner(int layer) const {
    // The test fails if the layer holds more or fewer than one path. The early return then keeps
    // on[0] from being read on an empty list; its (0, 0) is a filler, not a measured corner.
    auto on = LiveOn(layer);
    EXPECT_EQ(on.size(), 1u) << layer;
    if (on.empty()) return {0, 0};
    // x and y are minimised separately, which gives a real vertex for an upright square but need
    // not do so for other shapes.
    double x = 1e18, y = 1e18;
    for (int i = 0; i < on[0]->m_nVertices; ++i) {
      x = std::min(x, on[0]->m_pVertices[i].m_dX / 1000.0);
      y = std::min(y, on[0]->m_pVertices[i].m_dY / 1000.0);
    }
    return {x, y};
  }
  void AnswerMultiSelect(std::vector<int> lines) {
    host_.dialogScripts.push_back({res::IDD_MULTISELECT, [lines](ui::HeadlessDialog& d) {
                                     for (int i : lines) d.ToggleItem(res::IDC_MULTI_LIST, i);
                                     d.Click(ui::IDOK);
                                   }});
  }
  // The Join & Fix options as typed: tolerance, method, markers, fill.
  void AnswerTresk(const std::string& tol, bool intersection, bool markers, bool fill) {
    // Captures by copy, since the caller's tolerance string may be gone when the dialog opens.
    host_.dialogScripts.push_back({res::IDD_TRESK, [=](ui::HeadlessDialog& d) {
                                     d.Type(res::IDC_TRESK_TOLERANCE, tol);
                                     d.Click(intersection ? res::IDC_TRESK_INTERSECTION : res::IDC_TRESK_FUZZY);
                                     // The check boxes start from the profile, which an earlier
                                     // run in the same test may have changed. Clicking just on a
                                     // difference reaches the wanted state from either start; a
                                     // plain click would toggle it.
                                     if (d.GetCheck(res::IDC_TRESK_MARKERS) != (markers ? 1 : 0))
                                       d.Click(res::IDC_TRESK_MARKERS);
                                     if (d.GetCheck(res::IDC_TRESK_FILL) != (fill ? 1 : 0)) d.Click(res::IDC_TRESK_FILL);
                                     d.Click(ui::IDOK);
                                   }});
  }
  // Join > Group of the objects with the real worker: the option answers
  // are queued by the caller.
  void JoinGroup(std::initializer_list<COrvaneBeam*> objects) {
    // The worker is registered before StartFunction, so that executing the function hands the
    // picked objects to JoinAndFixBoundaries. Registering it again on a second call in one test
    // does no harm.
    FunctionWork group;
    group.worker = [](COrvaneView& v, BeamList& list) { v.JoinAndFixBoundaries(list); };
    registry_.Register(kFnTresk, group);
    COrvaneView& v = Ready();
    v.StartFunction(kFnTresk);
    Pick(v, objects);
    v.OnExecuteFunction();
  }
  // Finds the layer by its name, since its number depends on which layers are free. Returns 0 when
  // no such layer was made; the search starts at 1, so 0 cannot be a found layer.
  int MarkerLayer() const {
    for (int l = 1; l <= kMaxLayer; ++l)
      if (doc_->m_astrLayerName[static_cast<size_t>(l)] == "Tresk Open Markers") return l;
    return 0;
  }
  // The exact text of the report box. The total is derived from the two counts, so Report(0, 2)
  // ends in a total of 2.
  static std::string Report(int closed, int open) {
    return "Boundary Join & Fix Report:\n\nClosed:\t" + std::to_string(closed) + "\nOpen:\t" + std::to_string(open) +
           "\n----------------\nTotal:\t" + std::to_string(closed + open);
  }
};

// ---- Copy to Layers ----

TEST_F(LayerEdit, CopyToLayersCopiesOntoTheOtherChosenLayersInOneStep) {
  COrvaneBeam* a = Flash(2, 0, 0);
  COrvaneBeam* t = Track(2, 0, 500, 800, 500);
  COrvaneView& v = Selected({a, t});
  AnswerMultiSelect({1, 2});  // the lines of L2 and L3
  v.CopyToLayers(v.m_SelectList);
  // The source objects are retired too, and layer 2 gets fresh ones; four new objects stand in for
  // the two old ones.
  EXPECT_FALSE(Live(a));
  EXPECT_FALSE(Live(t));
  ASSERT_EQ(LiveOn(2).size(), 2u);
  ASSERT_EQ(LiveOn(3).size(), 2u);
  // a can still be read although it left the live list: the Undo step holds on to it and returns
  // this same pointer below.
  EXPECT_EQ(LiveOn(3)[0]->m_dX, a->m_dX);
  EXPECT_EQ(LiveOn(3)[1]->m_pVertices[1].m_dX, 800000.0);
  EXPECT_TRUE(LiveOn(1).empty());
  v.OnEditUndo();
  EXPECT_TRUE(Live(a));
  EXPECT_TRUE(Live(t));
  // Back to two objects: one Undo removed the four new ones, on both layers, and restored the
  // originals.
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 2);
}

TEST_F(LayerEdit, CopyToLayersCancelledChangesNothing) {
  COrvaneBeam* a = Flash(2, 0, 0);
  COrvaneView& v = Selected({a});
  // No answer is queued, and the dialog ends as cancelled. The count at the end shows that it was
  // opened once.
  v.CopyToLayers(v.m_SelectList);
  EXPECT_TRUE(Live(a));
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 1);
  EXPECT_EQ(DialogsShown(res::IDD_MULTISELECT), 1);
}

// ---- Align Layers > Border ----

TEST_F(LayerEdit, AlignBorderMovesMatchingLayersToTheFirstBordersCorner) {
  Square(1, 0, 0, 1000);
  Square(2, 100, 50, 1000);
  Square(3, -30, 70, 1002);    // within 3 mils
  Square(4, 0, 0, 1000);       // already in place
  Square(5, 200, 200, 1004);   // 4 mils larger
  Square(6, 300, 300, 1000);   // hidden
  doc_->m_anLayerHidden[6] = 1;
  // Taken before the click, so that a remade but equal square on layer 4 would be noticed as a
  // different pointer.
  const COrvaneBeam* inPlace = LiveOn(4)[0];
  COrvaneView& v = Ready();
  v.StartFunction(53);
  // The point lies on the left side of the layer 1 square. The layer 4 square passes through it as
  // well, but has the same size and corner, so the target is (0, 0) either way.
  ClickAt(v, 0, 500);
  // Layer 2 moves by (-100, -50). Layer 3 moves by (30, -70), because its side of 1002 differs
  // from 1000 by 2 mils, inside the limit of 3.
  EXPECT_EQ(Corner(2), std::make_pair(0.0, 0.0));
  EXPECT_EQ(Corner(3), std::make_pair(0.0, 0.0));
  EXPECT_EQ(LiveOn(4)[0], inPlace);
  // A side of 1004 misses the limit, and a hidden layer is passed over even though its square
  // matches exactly.
  EXPECT_EQ(Corner(5), std::make_pair(200.0, 200.0));
  EXPECT_EQ(Corner(6), std::make_pair(300.0, 300.0));
  // Each layer moved in a step of its own: Undo takes back the last.
  v.OnEditUndo();
  // Layer 3 was moved last, so it alone returns to (-30, 70) while layer 2 stays aligned.
  EXPECT_EQ(Corner(2), std::make_pair(0.0, 0.0));
  EXPECT_EQ(Corner(3), std::make_pair(-30.0, 70.0));
}

TEST_F(LayerEdit, MoveLayerRemakesEveryObjectOfTheLayerAndUndoPutsThemBack) {
  COrvaneBeam* a = Flash(2, 0, 0);
  COrvaneBeam* b = Track(2, 0, 0, 100, 0);
  COrvaneBeam* other = Flash(3, 0, 0);
  COrvaneView& v = Ready();
  // The distances are in stored units, thousandths of a mil: 1.5 mils to the right and 2 mils
  // down.
  v.MoveLayer(2, 1500, -2000);
  EXPECT_FALSE(Live(a));
  EXPECT_FALSE(Live(b));
  EXPECT_TRUE(Live(other));
  ASSERT_EQ(LiveOn(2).size(), 2u);
  // The new objects keep the order of the old ones. The flash goes from x 0 to 1500, and the
  // track's second vertex from y 0 to -2000.
  EXPECT_EQ(LiveOn(2)[0]->m_dX, 1500.0);
  EXPECT_EQ(LiveOn(2)[1]->m_pVertices[1].m_dY, -2000.0);
  v.OnEditUndo();
  EXPECT_TRUE(Live(a));
  EXPECT_TRUE(Live(b));
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 3);
}

// ---- Draw to Custom Aperture ----

TEST_F(LayerEdit, CustomApertureNameClashOffersTheNameWithATilde) {
  // A library entry begins with its name, which ends at the first asterisk; this one occupies
  // Custom2, the name the dialog offers first.
  doc_->m_astrCustomLibrary = {"Custom2*1,1,0.1,0,0*"};
  COrvaneBeam* a = Flash(1, 0, 0);
  COrvaneView& v = Selected({a});
  std::string second;
  // Two answers are needed because a clash asks again: the first accepts the offered name, the
  // second records the new suggestion and cancels.
  host_.dialogScripts.push_back({res::IDD_EDITBOXASK, [](ui::HeadlessDialog& d) { d.Click(ui::IDOK); }});
  host_.dialogScripts.push_back({res::IDD_EDITBOXASK, [&second](ui::HeadlessDialog& d) {
                                   second = d.GetText(res::IDC_EDITBOX_VALUE);
                                   d.Click(ui::IDCANCEL);
                                 }});
  // The scripts run inside this call, so the reference to second is still valid when they write to
  // it.
  v.DrawToCustomAperture(v.m_SelectList);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "Custom Aperture Name:  Custom2\nAlready Exists!  Select Another Name.");
  EXPECT_EQ(second, "Custom2~");
  EXPECT_TRUE(Live(a));
  EXPECT_EQ(doc_->m_astrCustomLibrary.size(), 1u);
}

TEST_F(LayerEdit, CustomApertureRefusesBeforeRetiringAnything) {
  // An earlier step that Undo must still take back.
  COrvaneBeam* earlier = Flash(1, 5000, 5000);
  {
    // Erasing an object records an Undo step. If a refused build recorded one of its own, the Undo
    // at the end would no longer reach this erase.
    COrvaneView& v = Selected({earlier});
    v.EraseObjects(v.m_SelectList);
    v.OnCancelFunction();
  }
  Points many;
  // A zigzag of 3000 points, closed by repeating the first, gives 3000 sides, well over the limit
  // of 2500.
  for (int i = 0; i < 3000; ++i) many.emplace_back(i * 0.1, (i % 2) * 10.0);
  many.push_back(many.front());
  COrvaneBeam* flash = Flash(1, 0, 0);
  COrvaneBeam* big = Path(1, many);
  COrvaneBeam* custom = Flash(1, 900, 900);
  // The kind is changed by hand, which is enough to make the object count as an existing custom
  // flash.
  custom->m_nKind = kBeamCustom;
  struct Case {
    COrvaneBeam* last;
    const char* text;
  };
  for (const Case& c : {Case{big, "Error Building Custom Flash\n\nAll Traces/Draws Must have less than 2500 sides!"},
                        Case{custom, "Error Building Custom Flash\n\nAn existing Custom Flash cannot be redefined\n"
                                     "inside a New Custom Flash!"}}) {
    SCOPED_TRACE(c.text);
    // The acceptable flash comes first and the offending object second. A worker that retired
    // objects while checking them would already have lost the flash when it refused.
    COrvaneView& v = Selected({flash, c.last});
    AnswerQuestion();
    v.DrawToCustomAperture(v.m_SelectList);
    EXPECT_EQ(Messages().back(), c.text);
    EXPECT_TRUE(Live(flash));
    EXPECT_TRUE(Live(c.last));
    // The selection survives the refusal as well, so the user can correct it and try again.
    EXPECT_EQ(v.m_SelectList.GetCount(), 2);
    EXPECT_TRUE(doc_->m_astrCustomLibrary.empty());
    EXPECT_EQ(doc_->m_nUnits, 0);
  }
  // The aperture table full from slot 0 to 990.
  for (int s = 0; s <= 990; ++s)
    if (doc_->m_astrApertureShape[static_cast<size_t>(s)].empty()) doc_->m_astrApertureShape[static_cast<size_t>(s)] = "Round";
  COrvaneView& v = Selected({flash});
  AnswerQuestion();
  v.DrawToCustomAperture(v.m_SelectList);
  EXPECT_EQ(Messages().back(), "Error Building Custom Flash\n\nThe Aperture Table is Full!");
  EXPECT_TRUE(Live(flash));
  // Three refusals have happened since the erase, and a single Undo still brings back the erased
  // object.
  v.OnEditUndo();
  EXPECT_TRUE(Live(earlier));
}

TEST_F(LayerEdit, CustomApertureBecomesTheCurrentApertureAndUndoBringsTheObjectsBack) {
  // Set to 1 rather than the 0 of the test above, so that a worker which left the units at 0 after
  // building would be caught.
  doc_->m_nUnits = 1;
  COrvaneBeam* a = Flash(1, 0, 0);
  COrvaneBeam* b = Flash(1, 400, 0);
  COrvaneView& v = Selected({a, b});
  AnswerQuestion("Pads");
  v.DrawToCustomAperture(v.m_SelectList);
  EXPECT_EQ(doc_->m_nUnits, 1);
  EXPECT_FALSE(Live(a));
  EXPECT_FALSE(Live(b));
  // The slot is read back from the current aperture because its number depends on which slots were
  // free.
  const int slot = doc_->m_nCurrentAperture;
  ASSERT_GE(slot, 0);
  EXPECT_EQ(doc_->m_astrApertureShape[static_cast<size_t>(slot)], "Custom");
  const std::string& def = doc_->m_astrApertureDefinition[static_cast<size_t>(slot)];
  // rfind with position 0 tests for a prefix: the definition must begin with the typed name and
  // its asterisk.
  EXPECT_EQ(def.rfind("Pads*", 0), 0u) << def;
  ASSERT_EQ(doc_->m_astrCustomLibrary.size(), 1u);
  // The library entry and the slot's definition hold the same text.
  EXPECT_EQ(doc_->m_astrCustomLibrary[0], def);
  // Two 100-mil pads 400 mils apart: 500 by 100 mils, in ten-thousandths.
  EXPECT_NEAR(doc_->m_pApertureSize[static_cast<size_t>(slot)].x, 5000.0, 50.0);
  EXPECT_NEAR(doc_->m_pApertureSize[static_cast<size_t>(slot)].y, 1000.0, 50.0);
  v.OnEditUndo();
  EXPECT_TRUE(Live(a));
  EXPECT_TRUE(Live(b));
}

// ---- Layer visibility ----

TEST_F(LayerEdit, IsolateLeavesExactlyTheSelectedLayersVisible) {
  COrvaneBeam* a = Flash(4, 0, 0);
  COrvaneBeam* b = Flash(7, 300, 0);
  Flash(2, 600, 0);
  COrvaneView& v = Selected({a, b});
  v.IsolateObjectLayer(v.m_SelectList);
  // The loop also covers entry 0 and layers that were never set up: they must be hidden like layer
  // 2, which holds an object.
  for (int l = 0; l <= kMaxLayer; ++l)
    EXPECT_EQ(doc_->m_anLayerHidden[static_cast<size_t>(l)], (l == 4 || l == 7) ? 0 : 1) << l;
}

TEST_F(LayerEdit, TurnObjectLayerOffWarnsForTheCurrentLayer) {
  COrvaneBeam* a = Flash(3, 0, 0);
  for (int current : {1, 3}) {
    SCOPED_TRACE(current);
    // The first pass leaves layer 3 hidden, so it is shown again before the second.
    doc_->m_anLayerHidden[3] = 0;
    doc_->m_nCurrentLayer = current;
    COrvaneView& v = Selected({a});
    // Messages accumulate over both passes, so the warning is counted against this starting size.
    const size_t before = Messages().size();
    v.TurnObjectLayerOff(v.m_SelectList);
    // The warning does not hold the worker back: the layer goes off in both passes.
    EXPECT_EQ(doc_->m_anLayerHidden[3], 1);
    EXPECT_EQ(Messages().size(), before + (current == 3 ? 1 : 0));
    if (current == 3) {
      EXPECT_EQ(Messages().back(), "Current Layer will be turned Off!");
    }
  }
}

// ---- Join & Fix ----

TEST_F(LayerEdit, TreskReadsTheToleranceInTheDocumentsUnits) {
  struct Case {
    int units;
    const char* tol;
    int n;
    double d;
  };
  // m_dTolerance is in thousandths of a mil and m_nTolerance in whole mils, rounded. With units 0
  // the text is in inches: 0.002 gives 2000 and 2. With units 1 it is in millimetres: 0.05 / 25.4
  // inch gives 1968.5 and rounds to 2, while 0.01 gives 393.7 and rounds to 0.
  for (const Case& c : {Case{0, "0.002", 2, 2000.0}, Case{0, "0.0001", 0, 100.0}, Case{1, "0.05", 2, 1968.5039},
                        Case{1, "0.01", 0, 393.7008}}) {
    SCOPED_TRACE(c.tol);
    doc_->m_nUnits = c.units;
    AnswerTresk(c.tol, false, true, false);
    CTresk dlg(doc_.get());
    ASSERT_EQ(dlg.DoModal(), ui::IDOK);
    EXPECT_EQ(dlg.m_nTolerance, c.n);
    EXPECT_NEAR(dlg.m_dTolerance, c.d, 1e-3);
    EXPECT_EQ(dlg.m_nMarkerLayer, 8);  // the first free layer
    // The profile keeps the text as typed, not the converted value.
    EXPECT_EQ(GetProfileString("Tresk", "Tol", ""), c.tol);
  }
}

TEST_F(LayerEdit, TreskStartsFromTheProfileAndKeepsTheChoices) {
  CTresk first(doc_.get());
  // Starting at -1, a value no check box gives here, shows whether the script really ran.
  int method = -1, markers = -1, fill = -1;
  std::string tol;
  host_.dialogScripts.push_back({res::IDD_TRESK, [&](ui::HeadlessDialog& d) {
                                   tol = d.GetText(res::IDC_TRESK_TOLERANCE);
                                   method = d.GetCheck(res::IDC_TRESK_INTERSECTION);
                                   markers = d.GetCheck(res::IDC_TRESK_MARKERS);
                                   fill = d.GetCheck(res::IDC_TRESK_FILL);
                                   EXPECT_EQ(d.GetCount(res::IDC_TRESK_TOLERANCE), 5);
                                   d.Click(ui::IDCANCEL);
                                 }});
  EXPECT_EQ(first.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(tol, "0.002");
  EXPECT_EQ(method, 1);  // the profile's default is Intersection
  EXPECT_EQ(markers, 1);
  EXPECT_EQ(fill, 0);
  // The markers box starts checked and the fill box unchecked, so both have to be clicked here to
  // reach the wanted choices.
  AnswerTresk("0.005", false, false, true);
  CTresk second(doc_.get());
  ASSERT_EQ(second.DoModal(), ui::IDOK);
  // Fuzzy is stored as 0 under Join, and the cleared markers box as 0 under DisplayErr.
  EXPECT_EQ(GetProfileInt("Tresk", "Join", -1), 0);
  EXPECT_EQ(GetProfileInt("Tresk", "DisplayErr", -1), 0);
  EXPECT_EQ(GetProfileInt("Tresk", "Fcb", -1), 1);
}

TEST_F(LayerEdit, FourLinesClosingASquareReportOneClosedAndFillAsPoex) {
  for (bool fill : {false, true}) {
    SCOPED_TRACE(fill);
    // The end of one side is the start of the next, and the last returns to (0, 0), so no gap has
    // to be bridged.
    std::vector<COrvaneBeam*> sides = {Track(1, 0, 0, 1000, 0), Track(1, 1000, 0, 1000, 1000),
                                       Track(1, 1000, 1000, 0, 1000), Track(1, 0, 1000, 0, 0)};
    AnswerTresk("0.002", false, true, fill);
    JoinGroup({sides[0], sides[1], sides[2], sides[3]});
    EXPECT_EQ(Messages().back(), Report(1, 0));
    // m_listAdded holds what the last step created: the single boundary that replaces the four
    // lines.
    ASSERT_EQ(doc_->m_listAdded.GetCount(), 1);
    const COrvaneBeam* b = doc_->m_listAdded.GetHead();
    EXPECT_TRUE(doc_->IsPolylineClosed(b));
    // The path's kind depends on the fill option; with fill on, its D-code also leads to a slot of
    // shape Poex.
    EXPECT_EQ(b->m_nKind, fill ? kBeamPolygon : kBeamRoundPath);
    if (fill) {
      EXPECT_EQ(doc_->m_astrApertureShape[static_cast<size_t>(b->m_nDcode - 10)], "Poex");
    }
    for (COrvaneBeam* p : sides) EXPECT_FALSE(Live(p));
    // A closed boundary has no open ends to mark. If no marker layer was made the number is 0,
    // where this test puts nothing, so the check holds either way.
    EXPECT_TRUE(LiveOn(MarkerLayer()).empty());
    view_->OnEditUndo();
    for (COrvaneBeam* p : sides) EXPECT_TRUE(Live(p));
    // Empties the document, so the second pass starts with its own four sides and not with the
    // restored ones.
    doc_->ClearObjects();
  }
}

TEST_F(LayerEdit, AGapLeavesTwoDiamondsOnTheNewCurrentMarkerLayer) {
  COrvaneBeam* a = Track(1, 0, 0, 1000, 0);
  COrvaneBeam* b = Track(1, 1010, 0, 2000, 0);  // 10 mils of gap
  AnswerTresk("0.002", false, true, false);
  JoinGroup({a, b});
  // The gap of 10 mils exceeds the tolerance of 0.002 inch, which is 2 mils, so both lines stay
  // open.
  EXPECT_EQ(Messages().back(), Report(0, 2));
  const int m = MarkerLayer();
  ASSERT_EQ(m, 8);
  EXPECT_EQ(doc_->m_nCurrentLayer, m);
  EXPECT_EQ(doc_->m_bTranslucent, 1);
  EXPECT_EQ(doc_->m_astrLayerType[8], "Temporary");
  EXPECT_EQ(doc_->m_astrLayerFile[8], "Tresk Open Markers");
  EXPECT_EQ(doc_->m_anLayerHidden[8], 0);
  const auto markers = LiveOn(m);
  // Two open paths with two ends apiece make four diamonds.
  ASSERT_EQ(markers.size(), 4u);
  Points at;
  for (const COrvaneBeam* p : markers) {
    EXPECT_EQ(p->m_nKind, kBeamDiamond);
    at.emplace_back(p->m_dX / 1000.0, p->m_dY / 1000.0);
  }
  // Sorted so that the comparison does not depend on the order in which the markers were made.
  std::sort(at.begin(), at.end());
  EXPECT_EQ(at, (Points{{0, 0}, {1000, 0}, {1010, 0}, {2000, 0}}));
  // Undo gives the paths back and leaves the markers.
  view_->OnEditUndo();
  EXPECT_TRUE(Live(a));
  EXPECT_TRUE(Live(b));
  EXPECT_EQ(LiveOn(m).size(), 4u);
  // A second run clears the first run's markers before it selects.
  AnswerTresk("0.002", false, true, false);
  // Undo has made a and b live again, so the same pointers can be picked for the second run.
  JoinGroup({a, b});
  EXPECT_EQ(MarkerLayer(), 8);
  EXPECT_EQ(LiveOn(8).size(), 4u);
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 6);  // two boundaries and this run's four markers
}

TEST_F(LayerEdit, MarkerSizeIsAHundredThousandthOfTheToleranceAndAtLeastTwoHundredths) {
  struct Case {
    const char* tol;
    double size;  // ten-thousandths of an inch
  };
  // The tolerance 0.010 inch is stored as 10000; a hundred-thousandth of that is 0.1 inch, or 1000
  // units. For 0.0001 the same rule gives 0.001 inch, or 10 units, which is raised to the minimum
  // of 200.
  for (const Case& c : {Case{"0.0001", 200.0}, Case{"0.010", 1000.0}}) {
    SCOPED_TRACE(c.tol);
    COrvaneBeam* a = Track(1, 0, 0, 1000, 0);
    AnswerTresk(c.tol, false, true, false);
    JoinGroup({a});
    const auto markers = LiveOn(MarkerLayer());
    // The document is not emptied between the passes, so finding two markers in the second one
    // also relies on the run removing those of the first.
    ASSERT_EQ(markers.size(), 2u);
    const size_t slot = static_cast<size_t>(markers[0]->m_nDcode - 10);
    EXPECT_EQ(doc_->m_astrApertureShape[slot], "Diamond");
    EXPECT_NEAR(doc_->m_pApertureSize[slot].x, c.size, 1e-6);
    EXPECT_NEAR(doc_->m_pApertureSize[slot].y, c.size, 1e-6);
  }
}

TEST_F(LayerEdit, LinesOnDifferentLayersAreNeverJoined) {
  for (bool intersection : {false, true}) {
    SCOPED_TRACE(intersection);
    // The three lines meet at (1000, 0). Joining a with c across b leaves one open path on layer
    // 1, and b stays alone on layer 2, hence two open in the report.
    COrvaneBeam* a = Track(1, 0, 0, 1000, 0);
    COrvaneBeam* b = Track(2, 1000, 0, 1000, 1000);
    COrvaneBeam* c = Track(1, 1000, 0, 2000, 0);
    AnswerTresk("0.002", intersection, false, false);
    JoinGroup({a, b, c});
    EXPECT_EQ(Messages().back(), Report(0, 2));
    std::vector<int> layers;
    for (const COrvaneBeam* p : doc_->m_listAdded) layers.push_back(p->m_nLayer);
    std::sort(layers.begin(), layers.end());
    EXPECT_EQ(layers, (std::vector<int>{1, 2}));
    // With markers switched off, the marker layer is not even created.
    EXPECT_EQ(MarkerLayer(), 0);
    doc_->ClearObjects();
  }
}

TEST_F(LayerEdit, JoinGroupCancelledChangesNothing) {
  COrvaneBeam* a = Track(1, 0, 0, 1000, 0);
  host_.dialogScripts.push_back({res::IDD_TRESK, [](ui::HeadlessDialog& d) { d.Click(ui::IDCANCEL); }});
  JoinGroup({a});
  EXPECT_TRUE(Live(a));
  EXPECT_EQ(doc_->m_listBeams.GetCount(), 1);
}

// ---- Join > Single ----

TEST_F(LayerEdit, JoinSingleChainsTheOpenPathsOfTheLayerAndDcode) {
  COrvaneBeam* a = Track(1, 0, 0, 1000, 0);
  COrvaneBeam* b = Track(1, 1000, 0, 1000, 1000);
  // Starts exactly where b ends, so it would extend the chain if the layer were ignored.
  COrvaneBeam* c = Track(2, 1000, 1000, 0, 1000);  // another layer
  COrvaneView& v = Ready();
  v.StartFunction(57);
  // Clicks the middle of a, and the chain grows from there to b.
  ClickAt(v, 500, 0);
  EXPECT_FALSE(Live(a));
  EXPECT_FALSE(Live(b));
  EXPECT_TRUE(Live(c));
  ASSERT_EQ(doc_->m_listAdded.GetCount(), 1);
  // Two lines of two vertices make three, because the shared point (1000, 0) is kept once.
  EXPECT_EQ(doc_->m_listAdded.GetHead()->m_nVertices, 3);
  v.OnEditUndo();
  EXPECT_TRUE(Live(a));
  EXPECT_TRUE(Live(b));
}

}  // namespace
}  // namespace vorplex

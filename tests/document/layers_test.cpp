// Layer operations and layer types.
#include "doc_fixture.h"
#include "platform/ui/headless_dialog.h"
#include "resources/resource.h"

namespace vorplex {
namespace {

// Checks how a document hands out, names, types, clears and lists its layers, and how it
// recomputes their extents. Layer state sits in parallel tables indexed by layer number, which the
// tests fill directly; an empty name marks a layer as free. Operations that open a dialog run
// against a script queued on the host beforehand, and any messages are read back from the host
// afterwards. The helper adds an object with a given rectangle and leaves the extents alone until
// RecalcExtents is called.
COrvaneBeam* AddOn(COrvaneDoc& doc, int layer, CRect r, int sr = 0) {
  COrvaneBeam* b = doc.NewBeam();
  b->m_nLayer = layer;
  b->m_rect = r;
  b->m_nStepRepeat = sr;
  return b;
}

TEST_F(DocTest, RecalcExtents) {
  auto doc = NewDoc();
  doc->RecalcExtents();
  // Without objects the recalculated rectangles are all zeros, unlike the inside-out values a
  // reset leaves in the overall extents.
  for (const CRect& r : doc->m_aLayerExtents) EXPECT_TRUE(r.IsRectNull());
  EXPECT_TRUE(doc->m_rectExtents.IsRectNull());

  doc->m_astrStepRepeat.push_back("1,3,2,0.5,-0.4");
  // Extents are looked up by block number, so slot 0 needs a filler for the next entry to belong
  // to block 1.
  doc->m_astrStepRepeatExtent.push_back("");
  doc->m_astrStepRepeatExtent.push_back("3,2,500,-400,100,900,300,700");
  doc->m_astrStepRepeatExtent.push_back("3,2,500,-400,100,900,300,700");  // no block 2: skipped
  AddOn(*doc, 2, CRect(100, 700, 300, 900), 1);
  AddOn(*doc, 3, CRect(-50, -50, 0, 0));
  doc->RecalcExtents();
  // The block repeats 3 times across at 500 and 2 times down at -400. The right edge becomes 300 +
  // 2 * 500 = 1300 and the top 700 - 400 = 300, while left and bottom stay at 100 and 900.
  EXPECT_EQ(doc->m_aLayerExtents[2], CRect(100, 300, 1300, 900));
  // Slot 0 collects the union of the layers, the same rectangle as the overall extents.
  EXPECT_EQ(doc->m_aLayerExtents[0], CRect(-50, -50, 1300, 900));
  EXPECT_EQ(doc->m_rectExtents, CRect(-50, -50, 1300, 900));
}

TEST_F(DocTest, ClearLayerLeavesNoPointerBehind) {
  auto doc = NewDoc();
  doc->m_astrLayerName[2] = "top.gbr";
  doc->m_astrLayerType[2] = "Top";
  doc->m_anLayerLocked[2] = 1;
  doc->m_aclrLayerDraw[2] = RGB(1, 2, 3);
  COrvaneBeam* a = AddOn(*doc, 2, CRect(0, 0, 1, 1));
  COrvaneBeam* b = AddOn(*doc, 1, CRect(0, 0, 1, 1));
  COrvaneBeam* c = AddOn(*doc, 2, CRect(0, 0, 1, 1));
  COrvaneBeam* d = AddOn(*doc, 2, CRect(0, 0, 1, 1));
  doc->m_listUserOrder.AddTail(a);
  doc->m_listUserOrder.AddTail(b);
  doc->m_listAdded.AddTail(c);
  doc->MoveBeamToDeleted(d);  // the undo step would bring d back onto the cleared layer
  // Clearing has to reach each list that can hold an object of the layer: live, user order, added
  // and deleted. With its objects gone the undo step is void, so the undo state returns to 0.
  doc->ClearLayer(2);
  EXPECT_EQ(doc->m_listBeams.GetCount(), 1);
  EXPECT_EQ(doc->m_listBeams.GetHead(), b);
  EXPECT_EQ(doc->m_listUserOrder.GetCount(), 1);
  EXPECT_TRUE(doc->m_listAdded.IsEmpty());
  EXPECT_TRUE(doc->m_listDeleted.IsEmpty());
  EXPECT_EQ(doc->m_nUndoState, 0);
  EXPECT_EQ(doc->m_astrLayerName[2], "");
  EXPECT_EQ(doc->m_astrLayerType[2], "");
  EXPECT_EQ(doc->m_anLayerLocked[2], 0);
  // The colour belongs to the layer slot and not to its contents, so it survives while name, type
  // and lock are reset.
  EXPECT_EQ(doc->m_aclrLayerDraw[2], RGB(1, 2, 3));
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(DocTest, ClearLayerKeepsAnUndoStepOfOtherLayers) {
  auto doc = NewDoc();
  AddOn(*doc, 2, CRect(0, 0, 1, 1));
  COrvaneBeam* b = AddOn(*doc, 1, CRect(0, 0, 1, 1));
  doc->MoveBeamToDeleted(b);
  doc->ClearLayer(2);
  // The removed object is on layer 1, so clearing layer 2 leaves it restorable.
  EXPECT_EQ(doc->m_nUndoState, 1);
  EXPECT_EQ(doc->m_listDeleted.GetHead(), b);
}

TEST_F(DocTest, AllLayersOnAndOff) {
  auto doc = NewDoc();
  doc->OnAllLayersOff();
  for (int i = 1; i <= kMaxLayer; ++i) EXPECT_EQ(doc->m_anLayerHidden[i], 1);
  // The slot just past the last layer must stay untouched, which guards the upper bound of the
  // loop.
  EXPECT_EQ(doc->m_anLayerHidden[kMaxLayer + 1], 0);
  doc->OnAllLayersOn();
  for (int i = 1; i <= kMaxLayer; ++i) EXPECT_EQ(doc->m_anLayerHidden[i], 0);
  // Visibility is a matter of display, so switching it does not mark the document as changed.
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(DocTest, AddLayerAsksForAName) {
  auto doc = NewDoc();
  for (int i = 1; i <= kMaxLayer; ++i) doc->m_astrLayerName[i] = "L";
  // Layer 3 is now the only free one, so the search must stop there and the dialog must suggest
  // "Layer3".
  doc->m_astrLayerName[3].clear();
  std::string preset;
  // The script runs when the dialog opens inside OnAddLayer. It captures by reference, so preset
  // has to outlive that call.
  host_.dialogScripts.push_back({res::IDD_EDITBOXASK, [&](ui::HeadlessDialog& d) {
                                   preset = d.GetText(res::IDC_EDITBOX_VALUE);
                                   d.SetText(res::IDC_EDITBOX_VALUE, "Signal 3");
                                   d.PressEnter();
                                 }});
  doc->OnAddLayer();
  EXPECT_EQ(preset, "Layer3");
  EXPECT_EQ(doc->m_astrLayerName[3], "Signal 3");
  EXPECT_EQ(doc->m_astrLayerFile[3], "Signal 3");
  EXPECT_EQ(doc->m_nCurrentLayer, 3);

  // An empty name is refused: the layer stays free.
  doc->m_astrLayerName[3].clear();
  host_.dialogScripts.push_back({res::IDD_EDITBOXASK, [&](ui::HeadlessDialog& d) {
                                   d.SetText(res::IDC_EDITBOX_VALUE, "");
                                   d.PressEnter();
                                 }});
  doc->OnAddLayer();
  EXPECT_EQ(doc->m_astrLayerName[3], "");

  // With the last free layer taken, no script is queued: the error message comes up in place of
  // the dialog. Exactly one message also shows that refusing the empty name was silent.
  doc->m_astrLayerName[3] = "L";
  doc->OnAddLayer();
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].rfind("Layer Error:\nThere are no more layers available (50 MAX)!", 0), 0u);
}

TEST_F(DocTest, RenameLayerOffersTheFileName) {
  auto doc = NewDoc();
  doc->m_astrLayerName[4] = "C:\\jobs\\top.gbr";
  std::string preset;
  host_.dialogScripts.push_back({res::IDD_EDITBOXASK, [&](ui::HeadlessDialog& d) {
                                   preset = d.GetText(res::IDC_EDITBOX_VALUE);
                                   d.SetText(res::IDC_EDITBOX_VALUE, "copper");
                                   d.PressEnter();
                                 }});
  doc->RenameLayer(4);
  // Only the part after the last separator is offered, not the full path stored as the name.
  EXPECT_EQ(preset, "top.gbr");
  EXPECT_EQ(doc->m_astrLayerName[4], "copper");
  EXPECT_EQ(doc->m_astrLayerFile[4], "copper");
  host_.dialogScripts.push_back({res::IDD_EDITBOXASK, [&](ui::HeadlessDialog& d) {
                                   d.SetText(res::IDC_EDITBOX_VALUE, "");
                                   d.PressEnter();
                                 }});
  doc->RenameLayer(4);
  // An empty entry is refused here too, and the earlier name stays.
  EXPECT_EQ(doc->m_astrLayerName[4], "copper");
}

TEST_F(DocTest, SplitFileName) {
  // Mode 0 gives the name without its extension, mode 1 the name with it, and mode 2 the folder
  // without a trailing separator. The last slash of either kind splits the path, but one at the
  // very start does not count, so "/top.gbr" stays whole. Without a split, mode 2 returns the
  // entire path. Only the last dot of the name starts an extension, and a leading dot does not:
  // "c.d.e" gives "c.d", ".gbr" stays as it is.
  struct Case {
    const char* path;
    const char* mode0;
    const char* mode1;
    const char* mode2;
  } cases[] = {
      {"C:\\jobs\\top.gbr", "top", "top.gbr", "C:\\jobs"},
      {"/home/jobs/top.gbr", "top", "top.gbr", "/home/jobs"},
      {"top.gbr", "top", "top.gbr", "top.gbr"},
      {"\\top.gbr", "\\top", "\\top.gbr", "\\top.gbr"},
      {"/top.gbr", "/top", "/top.gbr", "/top.gbr"},
      {"C:\\a.b\\c", "c", "c", "C:\\a.b"},
      {".gbr", ".gbr", ".gbr", ".gbr"},
      {"a/b\\c.d.e", "c.d", "c.d.e", "a/b"},
  };
  auto doc = NewDoc();
  for (const Case& c : cases) {
    EXPECT_EQ(doc->SplitFileName(c.path, 0), c.mode0) << c.path;
    EXPECT_EQ(doc->SplitFileName(c.path, 1), c.mode1) << c.path;
    EXPECT_EQ(doc->SplitFileName(c.path, 2), c.mode2) << c.path;
  }
}

TEST_F(DocTest, FindFreeAndFindOrAddLayer) {
  auto doc = NewDoc();
  doc->m_astrLayerName[1] = "Top.GBR";
  // Names are compared without regard to case, so this finds the existing layer and adds none.
  EXPECT_EQ(doc->FindOrAddLayer("top.gbr", true), 1);
  // 0 means no layer. An empty name gives it even when adding is allowed, and an unknown name
  // gives it when adding is not.
  EXPECT_EQ(doc->FindOrAddLayer("", true), 0);
  EXPECT_EQ(doc->FindOrAddLayer("bottom", false), 0);
  doc->m_anLayerHidden[2] = 1;
  EXPECT_EQ(doc->FindOrAddLayer("bottom", true), 2);
  EXPECT_EQ(doc->m_astrLayerFile[2], "bottom");
  // A layer taken into use is made visible and current, even if its slot was hidden before.
  EXPECT_EQ(doc->m_anLayerHidden[2], 0);
  EXPECT_EQ(doc->m_nCurrentLayer, 2);
  EXPECT_EQ(doc->FindFreeLayer(1), 3);
  for (int i = 1; i <= kMaxLayer; ++i) doc->m_astrLayerName[i] = "x";
  EXPECT_EQ(doc->FindFreeLayer(1), 0);
  ASSERT_EQ(host_.Messages().size(), 1u);
  // This text has no space before the bracket, unlike the one OnAddLayer shows, so the two are
  // checked separately.
  EXPECT_EQ(host_.Messages()[0].rfind("Layer Error:\nThere are no more layers available(50 MAX)!", 0), 0u);
}

TEST_F(DocTest, LayerTypeDetection) {
  // Drill files are typed in order of appearance: Top, then Bot, then Int. Top and Border are
  // given out once, so a second candidate stays without a type.
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> types;
  } cases[] = {
      {{"C:\\pcb\\board.gtl", "C:\\pcb\\board.gbl", "C:\\pcb\\board.gto", "C:\\pcb\\board.drl"},
       {"Top", "Bottom", "Silk Top", "Drill Top"}},
      {{"x/drill.1", "x/drill.2", "x/drill.3"}, {"Drill Top", "Drill Bot", "Drill Int"}},
      {{"C:\\work\\gnd.gbr"}, {"Neg Plane"}},
      {{"C:\\OUTPUT\\x.abc", "C:\\OUTPUT\\y.abc"}, {"Border", ""}},
      {{"/b/BOARD.GTL", "/b/board.gtl"}, {"Top", ""}},
      {{"zzz"}, {""}},
  };
  for (const Case& c : cases) {
    auto doc = NewDoc();
    // Names go in from index 1 because layer numbers start there.
    for (size_t i = 0; i < c.names.size(); ++i) doc->m_astrLayerName[i + 1] = c.names[i];
    doc->DetectLayerTypes();
    for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(doc->m_astrLayerType[i + 1], c.types[i]) << c.names[i];
    std::vector<std::string> first(doc->m_astrLayerType.begin(), doc->m_astrLayerType.end());
    // A second run must change nothing: types already set are kept, and the duplicate "board.gtl"
    // must not pick one up late.
    doc->DetectLayerTypes();
    EXPECT_EQ(std::vector<std::string>(doc->m_astrLayerType.begin(), doc->m_astrLayerType.end()), first);
  }
}

TEST_F(DocTest, LayerTypeTemplatesComeFromTheProfile) {
  WriteProfileString("LayerType", "TOP_ROUTE", "cu1");
  auto doc = NewDoc();
  doc->m_astrLayerName[1] = "board.gtl";
  doc->m_astrLayerName[2] = "board.cu1";
  doc->m_astrLayerName[3] = "typed.gtl";
  // A single space is not empty, so detection treats the type as already chosen and leaves it,
  // although the type check still counts it as undefined.
  doc->m_astrLayerType[3] = " ";
  doc->DetectLayerTypes();
  // The profile's list replaces the built-in one instead of extending it, so ".gtl" no longer
  // means Top.
  EXPECT_EQ(doc->m_astrLayerType[1], "");
  EXPECT_EQ(doc->m_astrLayerType[2], "Top");
  EXPECT_EQ(doc->m_astrLayerType[3], " ");
}

TEST_F(DocTest, MatchLayerPattern) {
  struct Case {
    const char* name;
    const char* fragments;
    bool want;
  } cases[] = {
      {"a,bcd", ",abc", false}, {"x,abcd", ",abc", true},   {"x,abcd", ",q,abc", false},
      {"abc", "abc,", true},    {"ABC", "abc", true},       {"abc", "", false},
      {"top.gtl", "zz,.GTL", true}, {"xyz", "q,,y", false},
  };
  auto doc = NewDoc();
  for (const Case& c : cases) EXPECT_EQ(doc->MatchLayerPattern(c.name, c.fragments), c.want) << c.name << " / " << c.fragments;
}

TEST_F(DocTest, LayersOfTypeAndTheTypeCheck) {
  auto doc = NewDoc();
  doc->m_astrLayerName[2] = "a";
  doc->m_astrLayerType[2] = "Drill Top";
  doc->m_astrLayerName[5] = "b";
  doc->m_astrLayerType[5] = "DRILL TOP";
  doc->m_astrLayerType[7] = "Drill Top";  // unnamed: not a layer
  std::vector<int> out = {99};
  EXPECT_EQ(doc->CollectLayersOfType("drill top", &out), 2);
  // Matches are appended, so the 99 already there stays, while the return value counts only the
  // two new ones.
  EXPECT_EQ(out, (std::vector<int>{99, 2, 5}));
  EXPECT_TRUE(doc->CheckLayerTypesDefined());
  EXPECT_TRUE(host_.Messages().empty());
  doc->m_astrLayerType[5] = " ";
  host_.messageAnswers.push_back(ui::IDNO);
  // The check asks the user when a type is undefined, and No makes it fail.
  EXPECT_FALSE(doc->CheckLayerTypesDefined());
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].rfind("One or More Layer Types are not defined!", 0), 0u);
  doc->m_astrLayerType[5] = "ab";
  EXPECT_TRUE(doc->CheckLayerTypesDefined());  // the default answer is Yes
}

TEST_F(DocTest, LayerNameListInDrawingOrder) {
  auto doc = NewDoc();
  doc->m_astrLayerName[1] = "C:\\x\\one.gbr";
  doc->m_astrLayerName[2] = "two";
  doc->m_astrLayerName[3] = "three";
  // The table maps a drawing position to a layer number, so swapping entries 1 and 3 draws layers
  // 3, 2, 1.
  doc->m_anLayerOrder[1] = 3;
  doc->m_anLayerOrder[3] = 1;
  doc->m_nCurrentLayer = 2;
  std::vector<std::string> out = {"old"};
  doc->FillLayerNameList(&out);
  // By default the current layer is moved to the end, so 3, 2, 1 becomes 3, 1, 2. The list is
  // emptied first, which removes "old".
  EXPECT_EQ(out, (std::vector<std::string>{"L3: three", "L1: one.gbr", "L2: two"}));
  WriteProfileInt("PrefGeneral", "Current", 0);
  // The setting is read on each call, so changing it takes effect without a new document and the
  // plain drawing order returns.
  doc->FillLayerNameList(&out);
  EXPECT_EQ(out, (std::vector<std::string>{"L3: three", "L2: two", "L1: one.gbr"}));
}

}  // namespace
}  // namespace vorplex

// Zigzag order, the object filter, step-and-repeat blocks, group and
// attribute-string services, list rectangles and vertex-list reversal.
#include <vector>

#include "queries_fixture.h"

namespace vorplex {
namespace {

// D10 is 10 mils wide and D11 2 mils, as sizes are in tenths of a mil. Most positions below are
// given in mils, but vertices and flash centres are stored in micro-inches.
class ListTest : public QueryTest {
 protected:
  void SetUp() override {
    QueryTest::SetUp();
    doc->SetAperture(0, "Round", 100, 100, "");  // D10
    doc->SetAperture(1, "Round", 20, 20, "");    // D11
  }
  // Copying the pointers to a vector lets one comparison check both the identity and the order of
  // the objects.
  static std::vector<COrvaneBeam*> Items(const BeamList& l) {
    std::vector<COrvaneBeam*> v;
    for (COrvaneBeam* b : l) v.push_back(b);
    return v;
  }
  // A flash at (x, y) mils.
  COrvaneBeam* Hit(int x, int y) { return Flash(10, x * 1000, y * 1000); }
};

// Row 0 runs left to right, so x = -32000 comes before -31000. Row 1 runs back from the right, so
// -20000 comes before -32000. The list is filled out of order so that an unsorted result would
// fail.
TEST_F(ListTest, ZigzagRowsRunInASerpentine) {
  COrvaneBeam* third = Hit(-32000, -31000);  // row 1, runs right to left
  COrvaneBeam* second = Hit(-31000, -32000);
  COrvaneBeam* rowOneRight = Hit(-20000, -31000);
  COrvaneBeam* first = Hit(-32000, -32000);
  BeamList list;
  for (COrvaneBeam* b : {third, second, rowOneRight, first}) list.AddTail(b);
  ASSERT_TRUE(doc->ZigzagSort(list, 1000));
  EXPECT_EQ(Items(list), (std::vector<COrvaneBeam*>{first, second, rowOneRight, third}));
}

// Cells of 1000 mils counted from x = -32500 put -27000 in cell 5 and -30000 in cell 2. Row 0 runs
// to the right and reaches the path's end first, so the path is placed between cell1 and cell3.
TEST_F(ListTest, ZigzagPlacesAPathAtTheCellOfItsStartOrEnd) {
  // Start in cell 5, end in cell 2 of row 0: collected at cell 2.
  COrvaneBeam* path = Path(11, {{-27000000, -32000000}, {-30000000, -32000000}});
  COrvaneBeam* cell3 = Hit(-29000, -32000);
  COrvaneBeam* cell1 = Hit(-31000, -32000);
  BeamList list;
  for (COrvaneBeam* b : {cell3, path, cell1}) list.AddTail(b);
  ASSERT_TRUE(doc->ZigzagSort(list, 1000));
  EXPECT_EQ(Items(list), (std::vector<COrvaneBeam*>{cell1, path, cell3}));
}

// Only the head's position decides where the text goes: after the flash at x = -32300 and before
// the one at -25000. The members follow directly, although their own positions are far away.
TEST_F(ListTest, ZigzagKeepsATextTogetherAtItsHead) {
  COrvaneBeam* later = Hit(-25000, -32000);
  COrvaneBeam* head = Path(11, {{-31000000, -32000000}, {-30900000, -32000000}});
  head->m_nGroup = kGroupHead;
  std::vector<COrvaneBeam*> members;
  // The x values are deliberately not in order, and the members are created after the head. The
  // expected result follows their order of creation, neither their x nor their place in the list.
  for (int x : {-20000, -32300, 10000}) {
    COrvaneBeam* m = Path(11, {{x * 1000, 5000000}, {x * 1000 + 500000, 5000000}});
    m->m_nGroup = kGroupMember;
    members.push_back(m);
  }
  COrvaneBeam* early = Hit(-32300, -32000);
  BeamList list;
  for (COrvaneBeam* b : {members[2], later, members[0], head, early, members[1]}) list.AddTail(b);
  ASSERT_TRUE(doc->ZigzagSort(list, 1000));
  EXPECT_EQ(Items(list), (std::vector<COrvaneBeam*>{early, head, members[0], members[1], members[2], later}));
}

TEST_F(ListTest, ZigzagKeepsObjectsTheWalkNeverReaches) {
  COrvaneBeam* a = Hit(100, 100);
  // Nine cells of 7000 from -32500 end at 30500, so this flash at 32400 lies past the last whole
  // cell.
  COrvaneBeam* strip = Hit(32400, 100);  // pitch 7000 leaves x above 30,500 uncovered in even rows
  COrvaneBeam* b = Hit(-100, -100);
  BeamList list;
  for (COrvaneBeam* o : {strip, a, b}) list.AddTail(o);
  ASSERT_TRUE(doc->ZigzagSort(list, 7000));
  ASSERT_EQ(list.GetCount(), 3);
  // An object that the walk misses is put after the ones it collected; losing it from the list
  // would be worse than an odd position.
  EXPECT_EQ(list.GetTail(), strip);
  // Objects outside the union extents are kept as well.
  COrvaneBeam* outside = Hit(0, 0);
  // This rectangle excludes the flash at (0, 0), yet the sort must succeed and keep it.
  doc->m_aLayerExtents[0] = CRect(1000, 1000, 2000, 2000);
  BeamList l2;
  l2.AddTail(outside);
  ASSERT_TRUE(doc->ZigzagSort(l2, 1000));
  EXPECT_EQ(Items(l2), std::vector<COrvaneBeam*>{outside});
}

// A zero or negative pitch gives no usable grid, and an object listed twice is refused too. In
// each case the call returns false and the caller's list keeps its contents and order.
TEST_F(ListTest, ZigzagRefusals) {
  COrvaneBeam* a = Hit(0, 0);
  COrvaneBeam* b = Hit(5000, 0);
  struct Case {
    int pitch;
    std::vector<COrvaneBeam*> items;
  } cases[] = {{0, {b, a}}, {-5, {b, a}}, {1000, {b, a, b}}};
  for (const Case& c : cases) {
    BeamList list;
    for (COrvaneBeam* o : c.items) list.AddTail(o);
    EXPECT_FALSE(doc->ZigzagSort(list, c.pitch)) << c.pitch;
    EXPECT_EQ(Items(list), c.items) << "the list stays as it was";
  }
  // A group head that is not in the document's object list.
  COrvaneBeam stray(1, kBeamRoundPath);
  // The object is built by hand on the stack, so it never enters the document's list, where a
  // head's members are looked up.
  ImportVertex v[2] = {{0, 0, 0, 0}, {1000, 0, 0, 0}};
  stray.SetVertices(v, 2);
  stray.m_rect = CRect(-1, -1, 2, 1);
  stray.m_nGroup = kGroupHead;
  BeamList list;
  list.AddTail(&stray);
  list.AddTail(a);
  // The head is listed with a valid object and a valid pitch, so only its absence from the
  // document can cause the refusal.
  EXPECT_FALSE(doc->ZigzagSort(list, 1000));
  EXPECT_EQ(list.GetCount(), 2);
}

TEST_F(ListTest, Filter) {
  COrvaneBeam* f1 = Flash(10, 0, 0, 1);
  COrvaneBeam* f2 = Flash(11, 0, 0, 2);
  COrvaneBeam* p1 = Path(10, {{0, 0}, {1000, 0}}, 1);
  BeamList src;
  for (COrvaneBeam* b : {f1, f2, p1}) src.AddTail(b);
  struct Case {
    // A 0 for layer, D-code or flashDraw and a -1 for kind put no limit on that property. With
    // flashDraw, 1 keeps flashes, 2 keeps paths and 3 matches nothing. Limits combine: layer 2,
    // D-code 11 and flashes leave f2 alone.
    int layer, dcode, flashDraw, kind;
    std::vector<COrvaneBeam*> want;
  } cases[] = {
      {0, 0, 0, -1, {f1, f2, p1}}, {1, 0, 0, -1, {f1, p1}},     {0, 10, 0, -1, {f1, p1}},
      {0, 0, 1, -1, {f1, f2}},     {0, 0, 2, -1, {p1}},         {0, 0, 3, -1, {}},
      {0, 0, 0, kBeamRoundPath, {p1}}, {2, 11, 1, kBeamRoundFlash, {f2}},
  };
  for (const Case& c : cases) {
    BeamList out;
    doc->FilterObjects(src, out, c.layer, c.dcode, c.flashDraw, c.kind);
    EXPECT_EQ(Items(out), c.want) << c.layer << " " << c.dcode << " " << c.flashDraw << " " << c.kind;
  }
}

// Four objects form block 1 and one more stays outside it, so the tests can tell what belongs to
// the block. One block object is on layer 2 for the layer filter.
class StepRepeatTest : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    // The block number is the index into this array, hence the empty entry 0. Block 1 has 3
    // columns and 2 rows at steps of 0.5 and 0.25 inch, or 500 and 250 mils.
    doc->m_astrStepRepeat = {"", "1,3,2,0.5,0.25"};
    // Objects of block 1 covering x 100..400 and y 200..300 mils.
    block.push_back(Path(11, {{101000, 201000}, {399000, 299000}}));
    block.push_back(Flash(11, 200000, 250000));
    block.push_back(Flash(11, 300000, 250000, 2));
    block.push_back(Flash(11, 350000, 260000));
    // The rectangle is set by hand so that the expected extents are exact round numbers.
    block[0]->m_rect = CRect(100, 200, 400, 300);
    for (COrvaneBeam* b : block) b->m_nStepRepeat = 1;
    other = Flash(10, 0, 0);
  }
  std::vector<COrvaneBeam*> block;
  COrvaneBeam* other = nullptr;
};

TEST_F(StepRepeatTest, ExtentRecord) {
  doc->UpdateStepRepeatRecord(1);
  ASSERT_GE(doc->m_astrStepRepeatExtent.size(), 2u);
  // The record holds columns, rows and both steps in mils, then left, bottom, right and top of a
  // single copy. In the CRect the bottom is the larger y, so 300 comes before 200.
  EXPECT_EQ(doc->m_astrStepRepeatExtent[1], "3,2,500,250,100,300,400,200");
  // No objects: an empty record; entries are added up to the index.
  doc->UpdateStepRepeatRecord(4);
  ASSERT_EQ(doc->m_astrStepRepeatExtent.size(), 5u);
  EXPECT_EQ(doc->m_astrStepRepeatExtent[4], "");
  // An unreadable definition keeps the old text.
  doc->m_astrStepRepeat[1] = "1,3";
  doc->UpdateStepRepeatRecord(1);
  EXPECT_EQ(doc->m_astrStepRepeatExtent[1], "3,2,500,250,100,300,400,200");
}

// Layer 0 collects from every layer, in document order, while a layer number restricts the result.
// The find call returns the block's first object, or null when the block has none.
TEST_F(StepRepeatTest, CollectAndFind) {
  BeamList out;
  doc->CollectStepRepeatObjects(1, 0, out);
  EXPECT_EQ(Items(out), block);
  BeamList layer2;
  doc->CollectStepRepeatObjects(1, 2, layer2);
  EXPECT_EQ(Items(layer2), std::vector<COrvaneBeam*>{block[2]});
  EXPECT_EQ(doc->FindStepRepeatObject(1), block[0]);
  EXPECT_EQ(doc->FindStepRepeatObject(7), nullptr);
}

// Without replacement the 4 x 3 x 2 = 24 copies belong to the caller and the document stays as it
// was.
TEST_F(StepRepeatTest, ExpandMakesEveryCopy) {
  BeamList out;
  doc->ExpandStepRepeat(1, 0, false, out);
  ASSERT_EQ(out.GetCount(), 24);
  std::vector<COrvaneBeam*> copies = Items(out);
  for (int k = 0; k < 24; ++k) {
    // Objects vary fastest, then columns, then rows. Copy 17 is object 1 in column 1 of row 1, so
    // the flash at (200000, 250000) moves to (700000, 500000).
    const int obj = k % 4, col = (k / 4) % 3, row = k / 12;
    const COrvaneBeam* src = block[static_cast<size_t>(obj)];
    const COrvaneBeam* c = copies[static_cast<size_t>(k)];
    // A copy belongs to no block, otherwise it would be repeated again with the block.
    EXPECT_EQ(c->m_nStepRepeat, 0);
    EXPECT_FALSE(doc->m_listBeams.Contains(c));
    // Paths carry their position in the vertices and flashes in m_dX and m_dY, so the check picks
    // whichever the object has.
    const double wantX = (src->m_nVertices ? src->m_pVertices[0].m_dX : src->m_dX) + col * 500000.0;
    const double wantY = (src->m_nVertices ? src->m_pVertices[0].m_dY : src->m_dY) + row * 250000.0;
    EXPECT_EQ(c->m_nVertices ? c->m_pVertices[0].m_dX : c->m_dX, wantX) << k;
    EXPECT_EQ(c->m_nVertices ? c->m_pVertices[0].m_dY : c->m_dY, wantY) << k;
  }
  EXPECT_EQ(doc->m_listBeams.GetCount(), 5);  // the sources are untouched
  // These copies never joined the document, so the test has to destroy them.
  for (COrvaneBeam* c : copies) COrvaneDoc::DestroyBeam(c);
}

// With replacement the document takes the copies, so nothing is destroyed here. The count becomes
// 5 - 4 + 24 = 25, and the object outside the block moves to the head because the sources before
// it are gone.
TEST_F(StepRepeatTest, ExpandWithReplaceIsOneUndoStep) {
  BeamList out;
  doc->ExpandStepRepeat(1, 0, true, out);
  EXPECT_EQ(out.GetCount(), 24);
  EXPECT_EQ(doc->m_nUndoState, 1);
  EXPECT_EQ(doc->m_listDeleted.GetCount(), 4);
  EXPECT_EQ(doc->m_listAdded.GetCount(), 24);
  EXPECT_EQ(doc->m_listBeams.GetCount(), 25);
  EXPECT_EQ(doc->m_listBeams.GetHead(), other);
}

// The definition is read before anything is deleted, so a failure leaves no undo step and no
// half-replaced block.
TEST_F(StepRepeatTest, UnreadableDefinitionChangesNothing) {
  doc->m_astrStepRepeat[1] = "garbage";
  BeamList out;
  doc->ExpandStepRepeat(1, 0, true, out);
  EXPECT_TRUE(out.IsEmpty());
  EXPECT_EQ(doc->m_nUndoState, 0);
  EXPECT_TRUE(doc->m_listDeleted.IsEmpty());
  EXPECT_EQ(doc->m_listBeams.GetCount(), 5);
  doc->ExpandStepRepeat(9, 0, true, out);  // no such definition
  EXPECT_EQ(doc->m_listBeams.GetCount(), 5);
}

// The order of creation matters: a member belongs to the head that comes before it in the
// document. The orphan is created before any head and so has none, while a plain object has no
// group at all.
TEST_F(ListTest, GroupsAndAttributeStrings) {
  COrvaneBeam* orphan = Path(11, {{0, 0}, {1000, 0}});
  orphan->m_nGroup = kGroupMember;
  COrvaneBeam* head = Path(11, {{0, 0}, {1000, 0}});
  head->m_nGroup = kGroupHead;
  head->m_strAttr = "Arial,0,a,b,c,0.1000,0,x,y,z,w,Hello, world";
  COrvaneBeam* member = Path(11, {{0, 0}, {1000, 0}});
  member->m_nGroup = kGroupMember;
  COrvaneBeam* plain = Flash(10, 0, 0);
  plain->m_strAttr = "own";
  EXPECT_EQ(doc->GetGroupHead(orphan), nullptr);
  EXPECT_EQ(doc->GetGroupHead(head), head);
  EXPECT_EQ(doc->GetGroupHead(member), head);
  EXPECT_EQ(doc->GetGroupHead(plain), nullptr);
  // A member has no string of its own here and gets the head's.
  EXPECT_EQ(doc->GetAttributeString(member), head->m_strAttr.str());
  EXPECT_EQ(doc->GetAttributeString(orphan), "");
  EXPECT_EQ(doc->GetAttributeString(plain), "own");
  // The text starts after the eleventh comma, so the comma inside it is kept.
  EXPECT_EQ(doc->GetAttributeText(member), "Hello, world");
  struct Case {
    const char* attr;
    const char* text;
  } texts[] = {{"a,b,c", "c"}, {",a,b", ""}, {"nocomma", ""}, {"1,2,3,4,5,6,7,8,9,10,11,rest,more", "rest,more"}};
  for (const Case& c : texts) {
    plain->m_strAttr = c.attr;
    EXPECT_EQ(doc->GetAttributeText(plain), c.text) << c.attr;
  }
}

// Mirroring switches the second field between 0 and 1, and an empty one becomes 0. Scaling
// multiplies the sixth field, 2.0 x 1.5 = 3.0000, and rotation adds to the seventh without
// wrapping, 350 + 20 = 370. A factor or angle of 0 leaves its field's text untouched. Short
// strings are padded with empty fields before the text; without a comma or a first field the
// string comes back unchanged.
TEST_F(ListTest, TransformAttributeString) {
  struct Case {
    const char* attr;
    double scale, rotate;
    bool mirror;
    const char* want;
  } cases[] = {
      {"F,0,s,h,j,2.0,0,a,b,c,d,Text, with commas", 0, 0, true, "F,1,s,h,j,2.0,0,a,b,c,d,Text, with commas"},
      {"F,1,s,h,j,2.0,0,a,b,c,d,T", 0, 0, true, "F,0,s,h,j,2.0,0,a,b,c,d,T"},
      {"F,,s,h,j,2.0,0,a,b,c,d,T", 0, 0, true, "F,0,s,h,j,2.0,0,a,b,c,d,T"},
      {"F,0,s,h,j,2.0,0,a,b,c,d,T", 1.5, 0, false, "F,0,s,h,j,3.0000,0,a,b,c,d,T"},
      {"F,0,s,h,j,2.0,0,a,b,c,d,T", 0, 90, false, "F,0,s,h,j,2.0,90.0000,a,b,c,d,T"},
      {"F,0,s,h,j,2.0,350,a,b,c,d,T", 0, 20, false, "F,0,s,h,j,2.0,370.0000,a,b,c,d,T"},
      {"a,b,tail", 0, 0, false, "a,b,,,,,,,,,,tail"},
      {"nocomma", 2, 90, true, "nocomma"},
      {",x,y", 2, 90, true, ",x,y"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(doc->TransformAttributeString(c.attr, c.scale, c.rotate, c.mirror), c.want) << c.attr;
}

TEST_F(ListTest, ListExtentsInMils) {
  BeamList list;
  EXPECT_EQ(doc->BeamListExtents(list), CRect(0, 0, 0, 0));
  COrvaneBeam* a = Flash(10, 0, 0);
  COrvaneBeam* b = Flash(10, 100000, 50000);
  COrvaneBeam* empty = Flash(10, 0, 0);
  // Were it included, the union would reach out to 500 in both directions.
  empty->m_rect = CRect(500, 500, 500, 500);  // an empty rectangle adds nothing
  list.AddTail(a);
  list.AddTail(empty);
  list.AddTail(b);
  // A 10-mil flash reaches 5 mils from its centre, so the centres (0, 0) and (100, 50) span -5 to
  // 105 and -5 to 55.
  EXPECT_EQ(doc->BeamListExtents(list), CRect(-5, -5, 105, 55));
}

// An arc's start is stored twice, first as a plain vertex and then as an arc point. After reversal
// the old end (2000, 1000) takes that double role and the old start carries flag 2, so the count
// stays 6.
TEST_F(ListTest, ReverseVertexList) {
  // A line, then a quarter arc, then a line.
  const double b = 0.41421356;
  std::vector<ImportVertex> v = {{0, 0, 0, 0},          {1000, 0, 0, 0},       {1000, 0, b, 1},
                                 {1707, 293, b, 1},     {2000, 1000, b, 2},    {2000, 3000, 0, 0}};
  std::vector<ImportVertex> r = v;
  ASSERT_EQ(doc->ReverseVertexList(r.data(), 6), 6);
  EXPECT_EQ(r[0].m_dY, 3000);
  EXPECT_EQ(r[1].m_dY, 1000);
  EXPECT_EQ(r[1].m_nArcFlag, 0);
  EXPECT_EQ(r[2].m_nArcFlag, 1);
  // The arc is now travelled the other way, so its bulge changes sign.
  EXPECT_EQ(r[2].m_dBulge, -b);
  EXPECT_EQ(r[4].m_dX, 1000);
  EXPECT_EQ(r[4].m_nArcFlag, 2);
  EXPECT_EQ(r[5].m_dX, 0);
  // Twice reversed is the original.
  ASSERT_EQ(doc->ReverseVertexList(r.data(), 6), 6);
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_EQ(r[i].m_dX, v[i].m_dX) << i;
    EXPECT_EQ(r[i].m_dY, v[i].m_dY) << i;
    EXPECT_EQ(r[i].m_dBulge, v[i].m_dBulge) << i;
    EXPECT_EQ(r[i].m_nArcFlag, v[i].m_nArcFlag) << i;
  }
  EXPECT_EQ(doc->ReverseVertexList(r.data(), 0), 0);
}

}  // namespace
}  // namespace vorplex

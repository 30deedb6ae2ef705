// The document's tables after a reset, its preferences, its object lists
// and the one-step undo.
#include <cmath>

#include "doc_fixture.h"
#include "platform/format.h"

namespace vorplex {
namespace {

// Drives a document directly through its public fields and checks what its reset, its object lists
// and its extents do. Objects come from NewBeam, so the document owns them, and the two helpers
// then fill in either a flash with a given rectangle or a two-point path with a computed one.
// Preferences are picked up while a new document is set up, which is why tests write the profile
// before calling NewDoc. The undo tests play an edit by hand: free the old deleted list, empty the
// added list, then move objects out of the live list.
COrvaneBeam* AddFlash(COrvaneDoc& doc, double x, double y, int layer, CRect rect) {
  COrvaneBeam* b = doc.NewBeam();
  b->m_dX = x;
  b->m_dY = y;
  b->m_nLayer = layer;
  b->m_rect = rect;
  b->m_nKind = kBeamRoundFlash;
  return b;
}

// Vertices are in thousandths of the units used by m_aPoints and m_rect, so x = 10000 becomes
// point 10. The rectangle is rebuilt last because it depends on the vertices set before it.
COrvaneBeam* AddTrack(COrvaneDoc& doc, DPoint a, DPoint b, int layer) {
  COrvaneBeam* p = doc.NewBeam();
  ImportVertex v[2];
  v[0].m_dX = a.x;
  v[0].m_dY = a.y;
  v[1].m_dX = b.x;
  v[1].m_dY = b.y;
  p->SetVertices(v, 2);
  p->m_nLayer = layer;
  p->m_nKind = kBeamRoundPath;
  p->RebuildPathRect(5, 5);
  return p;
}

TEST_F(DocTest, NewDocumentHasItsTablesSized) {
  auto doc = NewDoc();
  // The layer tables cover indexes 0 to 100 and the aperture tables 0 to 992, so other code can
  // index them directly without growing them first.
  EXPECT_EQ(doc->m_astrLayerName.size(), 101u);
  EXPECT_EQ(doc->m_astrLayerFile.size(), 101u);
  EXPECT_EQ(doc->m_astrLayerType.size(), 101u);
  EXPECT_EQ(doc->m_aLayerExtents.size(), 101u);
  EXPECT_EQ(doc->m_astrApertureShape.size(), 993u);
  EXPECT_EQ(doc->m_astrApertureDefinition.size(), 993u);
  EXPECT_EQ(doc->m_argnAperture1.size(), 993u);
  EXPECT_EQ(doc->m_argnAperture2.size(), 993u);
  // Slot 0 of the step-and-repeat list is an empty placeholder, which lets real blocks start at 1.
  // The extent list gets no such placeholder at reset.
  ASSERT_EQ(doc->m_astrStepRepeat.size(), 1u);
  EXPECT_EQ(doc->m_astrStepRepeat[0], "");
  EXPECT_TRUE(doc->m_astrStepRepeatExtent.empty());
  for (int i = 0; i < 993; ++i) {
    // -1 cannot be a table index, so an unmapped aperture stays distinct from one mapped to entry
    // 0.
    EXPECT_EQ(doc->m_anApertureRemap[i], -1);
    EXPECT_EQ(doc->m_pApertureSize[i].x, 0.0);
  }
  for (int i = 0; i <= 100; ++i) EXPECT_EQ(doc->m_anLayerOrder[i], i);
  for (int i = 0; i <= kMaxLayer; ++i) EXPECT_EQ(doc->m_anLayerLocked[i], 0);
  // The starting extents are inside out, with left at 32500 and right at -32500, so the first
  // rectangle added replaces them completely.
  EXPECT_EQ(doc->m_rectExtents, CRect(32500, 32500, -32500, -32500));
  EXPECT_EQ(doc->m_pDrillTools[5].m_bPlated, 1);
  EXPECT_EQ(doc->m_pDrillTools[5].m_nDcode, 0);
  // The step uses the rounded factor 0.01745, giving 0.0698. The exact m_dDegree would give about
  // 0.069813 and fail this comparison.
  EXPECT_DOUBLE_EQ(doc->m_dArcStep, 4 * 0.01745);  // the profile's default Arc "4"
  EXPECT_EQ(doc->m_nUndoState, 0);
  EXPECT_EQ(doc->m_nCurrentLayer, 1);
  EXPECT_DOUBLE_EQ(doc->m_dDegree, 3.141592653589793 / 180.0);
  // The custom-aperture images start as the square -50..50.
  CRect box;
  doc->m_argnAperture1[992].GetRgnBox(&box);
  EXPECT_EQ(box, CRect(-50, -50, 50, 50));
  doc->m_rgnWork.GetRgnBox(&box);
  EXPECT_EQ(box, CRect(-50, -50, 50, 50));
}

// A reset has to replace the tables, not append to them: appending would leave 202 layer names,
// and the old "top" would survive in slot 3.
TEST_F(DocTest, ResetTwiceKeepsTheSameSizes) {
  auto doc = NewDoc();
  doc->m_astrLayerName[3] = "top";
  doc->ResetDocument();
  EXPECT_EQ(doc->m_astrLayerName.size(), 101u);
  EXPECT_EQ(doc->m_astrLayerName[3], "");
  EXPECT_EQ(doc->m_astrApertureShape.size(), 993u);
  EXPECT_EQ(doc->m_astrStepRepeat.size(), 1u);
}

struct PaletteCase {
  int layer;
  COLORREF colour;
};

TEST_F(DocTest, LayerPalette) {
  // Colours repeat every 14 layers, so 15 takes the red of 1 and 27 the olive of 13. The multiples
  // of 14 tested after 14 itself break the pattern: 28, 42, 56 and 98 are red, not the grey of 14.
  // Layers 0 and 100 stand outside the cycle with black and white.
  const PaletteCase cases[] = {
      {0, RGB(0, 0, 0)},        {1, RGB(255, 0, 0)},      {2, RGB(0, 255, 0)},    {7, RGB(192, 192, 192)},
      {13, RGB(128, 128, 0)},   {14, RGB(128, 128, 128)}, {15, RGB(255, 0, 0)},   {27, RGB(128, 128, 0)},
      {28, RGB(255, 0, 0)},     {29, RGB(255, 0, 0)},     {42, RGB(255, 0, 0)},   {56, RGB(255, 0, 0)},
      {98, RGB(255, 0, 0)},     {99, RGB(255, 0, 0)},     {100, RGB(255, 255, 255)},
  };
  auto doc = NewDoc();
  for (const PaletteCase& c : cases) {
    EXPECT_EQ(doc->m_aclrLayerDraw[c.layer], c.colour) << "layer " << c.layer;
    EXPECT_EQ(doc->m_aclrLayerFlash[c.layer], c.colour) << "layer " << c.layer;
  }
}

struct PrefCase {
  const char* section;
  const char* key;
  const char* value;  // written as a string
  // A lambda without captures converts to this plain function pointer. Returning double lets one
  // table hold coordinates, flags, characters and colours alike.
  double (*read)(const COrvaneDoc&);
  double expected;
};

TEST_F(DocTest, PreferenceConversions) {
  // Origins are stored as (value - 32.5) * 1000: 40.0 gives 7500, 32.5 gives 0 and 30 gives -2500.
  // Arc is multiplied by 0.01745. Newline is not kept as written, since 5 is read back as 10 while
  // 0 stays 0.
  const PrefCase cases[] = {
      {"PrefGeneral", "XVal", "40.0", [](const COrvaneDoc& d) { return d.m_dOriginX; }, 7500.0},
      {"PrefGeneral", "YVal", "40.0", [](const COrvaneDoc& d) { return d.m_dOriginY; }, 7500.0},
      {"PrefGeneral", "XVal", "32.5", [](const COrvaneDoc& d) { return d.m_dOriginX; }, 0.0},
      {"PrefGeneral", "YVal", "30", [](const COrvaneDoc& d) { return d.m_dOriginY; }, -2500.0},
      {"PrefGeneral", "Arc", "4", [](const COrvaneDoc& d) { return d.m_dArcStep; }, 0.0698},
      {"PrefGeneral", "Arc", "1", [](const COrvaneDoc& d) { return d.m_dArcStep; }, 0.01745},
      {"GerberImportSettings", "Newline", "5", [](const COrvaneDoc& d) { return double(d.m_nNewline); }, 10},
      {"GerberImportSettings", "Newline", "0", [](const COrvaneDoc& d) { return double(d.m_nNewline); }, 0},
      {"GerberImportSettings", "EndString", "%", [](const COrvaneDoc& d) { return double(d.m_cEndOfBlock); }, '%'},
      {"GerberImportSettings", "360Arc", "1", [](const COrvaneDoc& d) { return double(d.m_b360Arc); }, 1},
      {"PrefGeneral", "BeamSortSize", "250", [](const COrvaneDoc& d) { return double(d.m_nSortBand); }, 250},
      {"PrefGeneral", "Trans", "1", [](const COrvaneDoc& d) { return double(d.m_bTranslucent); }, 1},
      {"PrefGeneral", "CenterLoad", "1", [](const COrvaneDoc& d) { return double(d.m_bCenterLoad); }, 1},
      {"PrintSettings", "Header", "0", [](const COrvaneDoc& d) { return double(d.m_nPrintHeader); }, 0},
      {"DrawSettings", "GridOn", "0", [](const COrvaneDoc& d) { return double(d.m_bGridOn); }, 0},
      {"Mill", "Arrow", "0", [](const COrvaneDoc& d) { return double(d.m_bMillArrow); }, 0},
      {"Drill", "Symbol", "0", [](const COrvaneDoc& d) { return double(d.m_bDrillSymbol); }, 0},
      {"GerberExportSettings", "Optimize", "0", [](const COrvaneDoc& d) { return double(d.m_bOptimize); }, 0},
      {"PrefGeneral", "Color3", "12345", [](const COrvaneDoc& d) { return double(d.m_aclrLayerDraw[3]); }, 12345},
      {"PrefGeneral", "Flash50", "777", [](const COrvaneDoc& d) { return double(d.m_aclrLayerFlash[50]); }, 777},
  };
  for (const PrefCase& c : cases) {
    ASSERT_TRUE(WriteProfileString(c.section, c.key, c.value));
    // The document is created after the write because it reads its preferences during setup;
    // changing the profile later would not show in these fields.
    auto doc = NewDoc();
    EXPECT_NEAR(c.read(*doc), c.expected, 1e-9) << c.section << "/" << c.key << "=" << c.value;
    // Removing the key puts the next case back on defaults, so each case differs from them in one
    // setting only.
    AppProfile().Remove(c.section, c.key);
  }
}

TEST_F(DocTest, PreferenceDefaultsWithAnEmptyProfile) {
  auto doc = NewDoc();
  EXPECT_DOUBLE_EQ(doc->m_dOriginX, 7500.0);
  EXPECT_EQ(doc->m_cEndOfBlock, '*');
  EXPECT_EQ(doc->m_nNewline, 0);
  EXPECT_EQ(doc->m_bTranslucent, 0);  // the profile's Trans default overrides the reset's 1
  EXPECT_EQ(doc->m_nPrintHeader, 1);
  EXPECT_EQ(doc->m_aclrLayerDraw[3], RGB(0, 255, 255));
  // No question appears here because the fixture's profile already holds a program folder; the
  // next test has to remove Path to provoke one.
  EXPECT_TRUE(host_.Messages().empty());
}

TEST_F(DocTest, MissingProgramFolderIsAskedFor) {
  AppProfile().Remove("PrefGeneral", "Path");
  // Both answers must be queued before NewDoc, since the question and the folder dialog come up
  // while the document is being set up.
  host_.messageAnswers.push_back(ui::IDYES);
  host_.folderAnswers.push_back("/opt/vorplex");
  auto doc = NewDoc();
  ASSERT_EQ(host_.Messages().size(), 1u);
  // rfind with start position 0 is a starts-with test, so the rest of the message may change
  // freely.
  EXPECT_EQ(host_.Messages()[0].rfind("Unable to Find Root Directory!", 0), 0u);
  // The chosen folder gains a trailing slash, and that same form is stored back in the profile.
  EXPECT_EQ(doc->m_strProgramFolder, "/opt/vorplex/");
  EXPECT_EQ(GetProfileString("PrefGeneral", "Path", ""), "/opt/vorplex/");

  // The first answer was saved, so Path has to go again before a second document will ask.
  // Answering No leaves the folder empty.
  AppProfile().Remove("PrefGeneral", "Path");
  host_.messageAnswers.push_back(ui::IDNO);
  auto doc2 = NewDoc();
  EXPECT_EQ(doc2->m_strProgramFolder, "");
  // Yes, then Cancel in the folder dialog.
  host_.messageAnswers.push_back(ui::IDYES);
  // No folder answer is queued this time, which the headless host treats as Cancel; the call
  // reports 0 and leaves the folder unchanged.
  EXPECT_EQ(doc2->AskRootDirectory(), 0);
  EXPECT_EQ(doc2->m_strProgramFolder, "");
}

// A box counts only with four numbers followed by a name. Three numbers and a name are too few,
// and five fields of letters have the right count but no numbers.
TEST_F(DocTest, StartupViewBox) {
  struct Case {
    const char* box;
    int filmBox;
  } cases[] = {{"1.0,2.0,3.5,4,Panel", 1}, {"1.0,2.0,3.5,Panel", 0}, {"", 0}, {"a,b,c,d,e", 0}};
  for (const Case& c : cases) {
    WriteProfileInt("BoxNames", "StartUP", 1);
    // The lookup takes two steps: Current names a key, here Job, and the value under that key is
    // the box itself.
    WriteProfileString("BoxNames", "Current", "Job");
    WriteProfileString("BoxNames", "Job", c.box);
    auto doc = NewDoc();
    EXPECT_EQ(doc->m_bFilmBox, c.filmBox) << c.box;
  }
  WriteProfileInt("BoxNames", "StartUP", 0);
  auto doc = NewDoc();
  EXPECT_EQ(doc->m_bFilmBox, 0);
}

TEST_F(DocTest, OffsetBeamsTruncatesTowardZero) {
  auto doc = NewDoc();
  COrvaneBeam* f = AddFlash(*doc, 0, 0, 1, CRect(-5, -5, 5, 5));
  COrvaneBeam* t = AddTrack(*doc, DPoint(0, 0), DPoint(10000, 0), 1);
  // OffsetBeams changes the path in place, so its rectangle is copied first for the comparison
  // below.
  CRect tr = t->m_rect;
  BeamList list;
  list.AddTail(f);
  list.AddTail(t);
  doc->OffsetBeams(list, 1500, -1500);
  // 1500 thousandths move the rectangle by 1 and -1500 by -1. Rounding down would give -2 and put
  // the top at -7, not -6.
  EXPECT_EQ(f->m_rect, CRect(-4, -6, 6, 4));
  EXPECT_DOUBLE_EQ(f->m_dX, 1500);
  EXPECT_DOUBLE_EQ(f->m_dY, -1500);
  EXPECT_EQ(t->m_aPoints[0], CPoint(1, -1));
  // The end point comes from the full vertex value: 10000 + 1500 = 11500, cut to 11.
  EXPECT_EQ(t->m_aPoints[1], CPoint(11, -1));
  EXPECT_EQ(t->m_rect, CRect(tr.left + 1, tr.top - 1, tr.right + 1, tr.bottom - 1));
  EXPECT_DOUBLE_EQ(t->m_dX, 0.0);  // a path's position fields are its rout attributes
}

TEST_F(DocTest, RepeatedSubMilMovesMoveTheRectangle) {
  auto doc = NewDoc();
  COrvaneBeam* f = AddFlash(*doc, 0, 0, 1, CRect(-5, -5, 5, 5));
  COrvaneBeam* t = AddTrack(*doc, DPoint(0, 0), DPoint(10000, 0), 1);
  CRect tr = t->m_rect;
  BeamList list;
  list.AddTail(f);
  list.AddTail(t);
  // Each move of 500 is 0 when truncated alone, so shifting the rectangle by truncated steps would
  // never move it. Following the running total gives 500, 1000, 1500, 2000 and shifts of 0, 1, 1,
  // 2.
  for (int i = 0; i < 4; ++i) doc->OffsetBeams(list, 500, 0);
  EXPECT_EQ(f->m_rect, CRect(-3, -5, 7, 5));
  EXPECT_EQ(t->m_rect.left, tr.left + 2);
  EXPECT_EQ(t->m_aPoints[0], CPoint(2, 0));
}

TEST_F(DocTest, VisibleExtents) {
  auto doc = NewDoc();
  // With nothing to show, the result is a zero rectangle and not the inside-out starting values.
  EXPECT_EQ(doc->GetVisibleExtents(), CRect(0, 0, 0, 0));
  COrvaneBeam* a = AddFlash(*doc, 0, 0, 2, CRect(-10, -10, 10, 10));
  COrvaneBeam* b = AddFlash(*doc, 0, 0, 3, CRect(100, 50, 120, 80));
  // Adding an object does not grow the extents by itself; its rectangle is set after NewBeam
  // returns, so this call has to follow.
  doc->UpdateLayerExtents(a);
  doc->UpdateLayerExtents(b);
  EXPECT_EQ(doc->m_rectExtents, CRect(-10, -10, 120, 80));
  EXPECT_EQ(doc->m_aLayerExtents[2], CRect(-10, -10, 10, 10));
  EXPECT_EQ(doc->GetVisibleExtents(), CRect(-10, -10, 120, 80));
  doc->m_anLayerHidden[3] = 1;
  // Hidden layers are left out by joining only the stored rectangles of visible ones, so no object
  // needs to be visited or changed.
  EXPECT_EQ(doc->GetVisibleExtents(), CRect(-10, -10, 10, 10));
  doc->m_anLayerHidden[2] = 1;
  EXPECT_EQ(doc->GetVisibleExtents(), CRect(0, 0, 0, 0));
  // GetVisibleExtents also writes its result to m_rectExtents, so calling it changes the
  // document's overall extents.
  EXPECT_EQ(doc->m_rectExtents, CRect(0, 0, 0, 0));
}

TEST_F(DocTest, UpdateLayerExtentsIgnoresAnEmptyRectangle) {
  auto doc = NewDoc();
  // Left and right are both 5, so the rectangle is empty despite its height of 4.
  COrvaneBeam* a = AddFlash(*doc, 0, 0, 2, CRect(5, 5, 5, 9));
  doc->UpdateLayerExtents(a);
  EXPECT_TRUE(doc->m_aLayerExtents[2].IsRectEmpty());
  a->m_rect = CRect(1, 2, 3, 4);
  doc->UpdateLayerExtents(a);
  EXPECT_EQ(doc->m_aLayerExtents[2], CRect(1, 2, 3, 4));
  // An exact match shows that the skipped rectangle left no trace; had it been joined in, the
  // right edge would be 5.
  EXPECT_EQ(doc->m_rectExtents, CRect(1, 2, 3, 4));
}

TEST_F(DocTest, SecondEditFreesTheFirstEditsRemovedObjects) {
  auto doc = NewDoc();
  COrvaneBeam* a = AddFlash(*doc, 0, 0, 1, CRect(0, 0, 1, 1));
  COrvaneBeam* b = AddFlash(*doc, 0, 0, 1, CRect(0, 0, 1, 1));
  // First edit: a replaced by c.
  doc->DeleteBeamList(doc->m_listDeleted);
  // The added list only refers to objects that the live list owns, so it is emptied without
  // freeing. Objects in the deleted list have left the live list, so they must be freed.
  doc->m_listAdded.RemoveAll();
  ASSERT_EQ(doc->MoveBeamToDeleted(a), a);
  COrvaneBeam* c = AddFlash(*doc, 0, 0, 1, CRect(0, 0, 1, 1));
  doc->m_listAdded.AddTail(c);
  EXPECT_EQ(doc->m_nUndoState, 1);
  EXPECT_EQ(doc->m_listBeams.GetCount(), 2);
  EXPECT_TRUE(doc->m_listDeleted.Contains(a));
  EXPECT_FALSE(doc->m_listBeams.Contains(a));
  // Second edit: b removed; a is freed at its start.
  doc->DeleteBeamList(doc->m_listDeleted);
  doc->m_listAdded.RemoveAll();
  // DeleteBeamList also empties the list it is given. From here on a is a dangling pointer and
  // must not be used.
  EXPECT_TRUE(doc->m_listDeleted.IsEmpty());
  ASSERT_EQ(doc->MoveBeamToDeleted(b), b);
  EXPECT_EQ(doc->m_listDeleted.GetCount(), 1);
  EXPECT_EQ(doc->m_listDeleted.GetHead(), b);
  EXPECT_EQ(doc->m_listBeams.GetCount(), 1);
  EXPECT_EQ(doc->m_listBeams.GetHead(), c);
}

TEST_F(DocTest, FreedObjectsLeaveThePointerLists) {
  auto doc = NewDoc();
  COrvaneBeam* a = AddFlash(*doc, 0, 0, 1, CRect(0, 0, 1, 1));
  COrvaneBeam* b = AddFlash(*doc, 0, 0, 1, CRect(0, 0, 1, 1));
  doc->m_listUserOrder.AddTail(a);
  doc->m_listUserOrder.AddTail(b);
  doc->m_listScratch1.AddTail(a);
  doc->MoveBeamToDeleted(a);
  // Moving a to the deleted list keeps it alive for undo; freeing it must also take it out of the
  // pointer lists, or they would keep a dangling entry.
  doc->DeleteBeamList(doc->m_listDeleted);
  EXPECT_EQ(doc->m_listUserOrder.GetCount(), 1);
  EXPECT_EQ(doc->m_listUserOrder.GetHead(), b);
  EXPECT_TRUE(doc->m_listScratch1.IsEmpty());
}

TEST_F(DocTest, MoveBeamToDeletedOfAStrangerChangesNothing) {
  auto doc = NewDoc();
  AddFlash(*doc, 0, 0, 1, CRect(0, 0, 1, 1));
  // This object lives on the stack. Accepting it into the deleted list would later free memory
  // that was never allocated on the heap.
  COrvaneBeam stranger(1, 1);
  EXPECT_EQ(doc->MoveBeamToDeleted(&stranger), nullptr);
  EXPECT_EQ(doc->MoveBeamToDeleted(nullptr), nullptr);
  EXPECT_EQ(doc->m_nUndoState, 0);
  EXPECT_TRUE(doc->m_listDeleted.IsEmpty());
  EXPECT_EQ(doc->m_listBeams.GetCount(), 1);
}

TEST_F(DocTest, DeleteBeamsFromListSkipsObjectsOfNoDocument) {
  auto doc = NewDoc();
  COrvaneBeam* a = AddFlash(*doc, 0, 0, 1, CRect(0, 0, 1, 1));
  COrvaneBeam* b = AddFlash(*doc, 0, 0, 1, CRect(0, 0, 1, 1));
  COrvaneBeam stranger(1, 1);
  stranger.m_nLayer = 7;
  BeamList list;
  list.AddTail(a);
  list.AddTail(&stranger);
  // By the second entry a is already freed, so membership in the document must be tested by
  // pointer value, without reading the object.
  list.AddTail(a);  // listed twice: freed once
  // NewBeam has already set the flag, so it is cleared here to show that deleting sets it again.
  doc->SetModifiedFlag(false);
  doc->DeleteBeamsFromList(list);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(doc->m_listBeams.GetCount(), 1);
  EXPECT_EQ(doc->m_listBeams.GetHead(), b);
  EXPECT_EQ(stranger.m_nLayer, 7);
  EXPECT_TRUE(doc->IsModified());
}

TEST_F(DocTest, DeleteContentsFreesTheUndoStepToo) {
  auto doc = NewDoc();
  for (int i = 0; i < 5; ++i) AddTrack(*doc, DPoint(0, 0), DPoint(i * 1000.0, 0), 1);
  doc->MoveBeamToDeleted(doc->m_listBeams.GetHead());
  doc->MoveBeamToDeleted(doc->m_listBeams.GetHead());
  // This object is now in both the live and the added list, yet must be freed just once. Two
  // others sit in the deleted list and two more only in the live one.
  doc->m_listAdded.AddTail(doc->m_listBeams.GetTail());
  doc->DeleteContents();  // the leak checker of the sanitizer build sees the rest
  EXPECT_TRUE(doc->m_listBeams.IsEmpty());
  EXPECT_TRUE(doc->m_listDeleted.IsEmpty());
  EXPECT_TRUE(doc->m_listAdded.IsEmpty());
}

TEST_F(DocTest, NewBeamAppendsAndMarksModified) {
  auto doc = NewDoc();
  EXPECT_FALSE(doc->IsModified());
  COrvaneBeam* a = doc->NewBeam();
  COrvaneBeam* b = doc->NewBeam();
  EXPECT_TRUE(doc->IsModified());
  EXPECT_EQ(a->m_nKind, 0);
  EXPECT_EQ(a->m_nWidth, 0);
  EXPECT_EQ(a->m_nNet, -1);
  // GetNextBeam returns the object at pos and then advances it. After the last object pos is null,
  // which is how a walk over the list ends.
  POSITION pos = doc->GetFirstBeamPosition();
  EXPECT_EQ(doc->GetNextBeam(pos), a);
  EXPECT_EQ(doc->GetNextBeam(pos), b);
  EXPECT_EQ(pos, nullptr);
}

// The search runs upward from tool 1 and the lowest match wins, so 15 finds 4 and not 9. Since
// tool 0 is skipped, a result of 0 can only mean no match.
TEST_F(DocTest, FindToolForDcode) {
  auto doc = NewDoc();
  doc->m_pDrillTools[0].m_nDcode = 15;  // tool 0 is never looked at
  doc->m_pDrillTools[4].m_nDcode = 15;
  doc->m_pDrillTools[9].m_nDcode = 15;
  doc->m_pDrillTools[99].m_nDcode = 22;
  EXPECT_EQ(doc->FindToolForDcode(15), 4);
  EXPECT_EQ(doc->FindToolForDcode(22), 99);
  EXPECT_EQ(doc->FindToolForDcode(16), 0);
}

TEST_F(DocTest, ActiveDocumentIsSettable) {
  auto doc = NewDoc();
  // Creating and resetting a document does not make it the active one; that takes an explicit
  // call.
  EXPECT_EQ(GetActiveOrvaneDoc(), nullptr);
  SetActiveOrvaneDoc(doc.get());
  EXPECT_EQ(GetActiveOrvaneDoc(), doc.get());
  doc.reset();  // a destroyed document is no longer active
  EXPECT_EQ(GetActiveOrvaneDoc(), nullptr);
}

class RecordingFrame : public DocumentFrame {
 public:
  void ResetWorkspace() override { ++resets; }
  void ShowLayersTab() override {}
  void RefreshLayerTree() override {}
  int resets = 0;
};

TEST_F(DocTest, NewAndCloseResetTheWorkspace) {
  RecordingFrame frame;
  // The frame is registered before NewDoc so that the reset done during setup is counted as the
  // first one.
  SetDocumentFrame(&frame);
  auto doc = NewDoc();
  EXPECT_EQ(frame.resets, 1);
  doc->NewBeam();
  doc->OnCloseDocument();
  EXPECT_EQ(frame.resets, 2);
  EXPECT_TRUE(doc->m_listBeams.IsEmpty());
  // A depth of 0 means each wait cursor that was started has also been ended.
  EXPECT_EQ(host_.waitCursorDepth, 0);
  // The registered pointer outlives this test, while the frame is a local variable; leaving it set
  // would make later documents call a destroyed object.
  SetDocumentFrame(nullptr);
}

}  // namespace
}  // namespace vorplex

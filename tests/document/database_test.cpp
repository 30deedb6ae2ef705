// The database file: round trips, hand-built files of older versions, and
// damaged files.
#include <sys/stat.h>

#include <cstring>
#include <random>

#include "doc_fixture.h"
#include "platform/paths.h"

namespace vorplex {
namespace {

// Little-endian byte builder, independent of the archive code.
struct Out {
  // Each method appends here and returns the builder, so a chain of calls reads in file order.
  std::string s;
  // Shifting the unsigned value gives the lowest byte first on any host and is well defined for
  // negatives: -2 becomes FE FF FF FF.
  Out& i32(int32_t v) {
    for (int k = 0; k < 4; ++k) s += static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xFF);
    return *this;
  }
  Out& u16(uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
    return *this;
  }
  Out& f64(double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int k = 0; k < 8; ++k) s += static_cast<char>((u >> (8 * k)) & 0xFF);
    return *this;
  }
  // Short texts have a one-byte length. From 255 on, FF comes first and a 16-bit length follows,
  // so a text of 300 bytes starts with FF 2C 01; a test text must stay below 65,536 bytes.
  Out& str(const std::string& t) {
    if (t.size() < 255) {
      s += static_cast<char>(t.size());
    } else {
      s += '\xFF';
      u16(static_cast<uint16_t>(t.size()));
    }
    s += t;
    return *this;
  }
  Out& rect(int l, int t, int r, int b) { return i32(l).i32(t).i32(r).i32(b); }
  Out& strs(const std::vector<std::string>& a) {
    i32(static_cast<int32_t>(a.size()));
    for (const auto& t : a) str(t);
    return *this;
  }
};

// Definition used for the custom aperture and for the library entry; the image rebuilt from it is
// expected to span -25 to 25 both ways.
const char kPad[] = "PAD*1,1,0.0500,0.0000,0.0000*";

// One object record of version V: a flash (no vertices) or a path.
void BeamRecord(Out& o, int V, bool path) {
  o.i32(path ? 10 : 1).i32(path ? kBeamRoundPath : kBeamRoundFlash).i32(1);
  // The count after the rectangle must agree with the vertices written at the end: 2 for the path,
  // 0 for the flash. The flash's rectangle, 995 to 1005, is its x of 1000000 in mils with 5 to
  // each side.
  if (path)
    o.rect(-5, -5, 15, 5).i32(2);
  else
    o.rect(995, 1995, 1005, 2005).i32(0);
  o.i32(10).f64(path ? 0.0 : 1000000.0).f64(path ? 0.0 : 2000000.0).i32(0).i32(1).i32(0);
  // A field is present from the version that introduced it, and nothing in the record marks a
  // missing one. The order is that of the file, not of the versions: the field of 213 comes before
  // those of 210.
  if (V >= 163) o.str("attr");
  if (V >= 205) o.i32(path ? 0 : 1);
  if (V >= 213) o.i32(path ? 1 : 0);
  if (V >= 210) o.str("part").str("R5");
  if (V >= 214) o.i32(12);
  if (V >= 216) o.str("drc");
  if (path) {
    o.f64(0).f64(0).f64(0).i32(0);
    // The fraction and the sign of -1500.7 let the point made from it show cutting towards zero:
    // -1, not -2.
    o.f64(10000).f64(-1500.7).f64(0).i32(0);
  }
}

// A whole database file of version V, written block by block.
std::string BuildDb(int V, bool thumbnail = true) {
  // The blocks carry no tags or lengths, so their order and version tests must match the reader
  // exactly; one extra byte would shift everything after it.
  Out o;
  if (thumbnail) {  // a 1 x 1 24-bit picture
    o.s += "BM";
    // 14 bytes of file header, 40 of picture header and 4 of pixels make 58, the size given here;
    // the pixels start at 54.
    o.i32(58).u16(0).u16(0).i32(54);
    o.i32(40).i32(1).i32(1).u16(1).u16(24).i32(0).i32(4).i32(0).i32(0).i32(0).i32(0);
    o.i32(0x00FFFFFF);
  }
  o.i32(V);
  // 3 header
  o.i32(1).i32(2).i32(5).str("apt.lst").rect(-1, -2, 3, 4).i32(0).i32(1).i32(0).i32(2);
  // Whole numbers before 183 and doubles from then on; the added fractions let a test tell which
  // form was read.
  if (V < 183)
    o.i32(100).i32(-200);
  else
    o.f64(100.5).f64(-200.25);
  o.i32(1).i32(2).i32(3).i32(0).i32(1).i32(0).i32(5).i32(0).i32(0).i32(1);
  o.f64(0.05).str("/opt/vorplex/");
  if (V >= 150) o.i32(44);
  if (V >= 163) o.i32(1);
  // 4 layers
  for (int i = 0; i <= 50; ++i) {
    // One text supplies both the layer name and the layer file. Values that depend on i, such as i
    // * 3 for the draw colour, expose a reader that is off by a field or a layer.
    o.str(i == 1 ? "C:\\job\\top.gbr" : "").i32(0).i32(i == 2 ? 1 : 0).i32(i * 3).i32(i * 5).i32(0).i32(0).i32(i);
    o.i32(i == 3 ? 1 : 0);
    if (V >= 215) o.str(i == 1 ? "Top" : "");
  }
  // 5 apertures
  for (int i = 0; i < 993; ++i) {
    if (i == 0)
      o.str("Round").f64(100).f64(100).str("");
    else if (i == 1)
      o.str("Custom").f64(500).f64(500).str(kPad);
    else
      o.str("").f64(0).f64(0).str("");
  }
  // 6 legacy: more than the 101 entries the program once kept
  if (V < 200) {
    const int n = 105;
    o.i32(n);
    for (int i = 0; i < n; ++i) o.f64(i);
    for (int i = 0; i < n; ++i) o.str("x");
    for (int i = 0; i < n; ++i) o.i32(i);
  }
  // 7 tools
  if (V >= 180) {
    for (int t = 1; t <= 99; ++t) {
      o.f64(t == 1 ? 2.5 : 0).i32(t == 1 ? 11 : 0).f64(t == 1 ? 30 : 0).f64(t == 1 ? 350 : 0).f64(0).f64(0).f64(0);
      if (V >= 217) o.i32(t == 1 ? 1 : 0).str(t == 1 ? "via" : "");
    }
  } else {
    // The older table is stored in two runs, not tool by tool: first D-code and size for all
    // entries, then the feed with a second number. Entry 1 is tool 1, D11 of size 350, as in the
    // newer form.
    const int n = 102;
    o.i32(n);
    for (int i = 0; i < n; ++i) o.i32(i == 0 ? 12 : i == 1 ? 11 : 0).i32(i == 0 ? 250 : i == 1 ? 350 : 0);
    for (int i = 0; i < n; ++i) o.i32(i == 1 ? 30 : 0).i32(99);
  }
  o.strs({"1,1,0,0,0,0,10,10"});  // 8
  o.strs({"", "1,3,2,0.5,0.4"});  // 9
  if (V < 163) o.strs({"old"});   // 10
  // 11 process table
  if (V >= 181) {
    // Three texts, nine doubles and the ints form a row. Below 182 there are 3 ints instead of 6,
    // so the last three must be left at 0.
    for (int r = 0; r < 10; ++r) {
      o.str(r == 0 ? "drill" : "").str("").str("");
      for (int k = 0; k < 9; ++k) o.f64(r == 0 ? k + 0.5 : 0);
      for (int k = 0; k < (V < 182 ? 3 : 6); ++k) o.i32(r == 0 ? k + 1 : 0);
    }
  } else {
    // Rows before 181 are lines of text split at blanks. The count of 12 is more than the ten rows
    // of the newer form.
    o.i32(12);
    o.str("a b c 1 2 3 4 5 6 7 8 9 10 11 12.5");
    o.str("a b c 1 2 3 4 5 6 7 8 9 10 11");
    o.str("too short");
    for (int r = 3; r < 12; ++r) o.str("");
  }
  if (V >= 148) o.i32(33);              // 12
  if (V >= 207) o.i32(11).i32(22).str("saved");  // 13
  if (V >= 209) o.strs({"s1", "s2"});    // 14
  o.strs({kPad});                        // 15
  o.i32(103);                            // 16: two more than kept
  for (int i = 0; i < 103; ++i) o.rect(i, i, i + 1, i + 1);
  // 17 and 19: the path is the user order's first entry; the object list
  // refers to it.  Index 1 is the class, 2 the path, 3 the flash.
  if (V >= 206) {
    o.i32(2).i32(500).i32(1);
    // FFFF announces a class not seen before; its schema number 7 and the name length 11 come
    // before the name. The class and then its object take the next two index numbers.
    o.u16(0xFFFF).u16(7).u16(11);
    o.s += "COrvaneBeam";
    BeamRecord(o, V, true);
  }
  if (V >= 211) o.i32(9);  // 18
  o.u16(2);
  if (V >= 206) {
    o.u16(2);  // the path again
    // The high bit marks a class reference: 8000 plus index 1 is the class named earlier, so a new
    // object's record follows.
    o.u16(0x8001);
    BeamRecord(o, V, false);
  } else {
    o.u16(0xFFFF).u16(7).u16(11);
    o.s += "COrvaneBeam";
    BeamRecord(o, V, true);
    o.u16(0x8001);
    BeamRecord(o, V, false);
  }
  return o.s;
}

class DatabaseTest : public DocTest {
 protected:
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = dir_ + "/" + name;
    EXPECT_TRUE(WriteFileAtomic(path, bytes));
    return path;
  }
  // The document comes back even when the open fails, so a test can check what was left in it; ok
  // carries the result.
  std::unique_ptr<COrvaneDoc> Open(const std::string& bytes, bool* ok) {
    auto doc = NewDoc();
    *ok = doc->OnOpenDocument(Write("in.cam", bytes));
    return doc;
  }
};

TEST_F(DatabaseTest, Version217ReadsEveryBlock) {
  bool ok = false;
  auto doc = Open(BuildDb(217), &ok);
  ASSERT_TRUE(ok) << (host_.Messages().empty() ? "" : host_.Messages()[0]);
  EXPECT_EQ(doc->GetFileVersion(), 217);
  EXPECT_EQ(doc->m_nGerberFormat, 1);
  EXPECT_EQ(doc->m_strApertureListFile, "apt.lst");
  EXPECT_DOUBLE_EQ(doc->m_dOriginX, 100.5);
  EXPECT_DOUBLE_EQ(doc->m_dArcStep, 0.05);
  EXPECT_EQ(doc->m_nCurrentLayer, 1);
  EXPECT_EQ(doc->m_nSavedInt4, 44);
  EXPECT_EQ(doc->m_nSaveReadOnlyPref, 0);  // read and dropped
  EXPECT_EQ(doc->m_astrLayerName[1], "C:\\job\\top.gbr");
  EXPECT_EQ(doc->m_astrLayerFile[1], "C:\\job\\top.gbr");
  EXPECT_EQ(doc->m_astrLayerType[1], "Top");
  EXPECT_EQ(doc->m_anLayerHidden[2], 1);
  EXPECT_EQ(doc->m_anLayerLocked[3], 1);
  EXPECT_EQ(doc->m_aclrLayerDraw[4], 12u);
  EXPECT_EQ(doc->m_pDrillTools[1].m_nDcode, 11);
  EXPECT_EQ(doc->m_pDrillTools[1].m_szComment, "via");
  EXPECT_EQ(doc->m_pDrillTools[1].m_bPlated, 1);
  EXPECT_EQ(doc->m_pProcessTable[0].m_aszText[0], "drill");
  EXPECT_EQ(doc->m_pProcessTable[0].m_anValue[5], 6);
  EXPECT_EQ(doc->m_nSavedInt1, 11);
  EXPECT_EQ(doc->m_strSavedText, "saved");
  EXPECT_EQ(doc->m_astrSavedList.size(), 2u);
  // The file holds 103 rectangles with the index as coordinate; index 100 is the last one kept,
  // and the two beyond it must be read and dropped.
  EXPECT_EQ(doc->m_aLayerExtents[100], CRect(100, 100, 101, 101));
  EXPECT_EQ(doc->m_nSortBand, 500);
  EXPECT_EQ(doc->m_anLayerSpare[0], 9);
  // The custom slot's image is rebuilt from its definition.
  CRect box;
  doc->m_argnAperture1[1].GetRgnBox(&box);
  EXPECT_EQ(box, CRect(-25, -25, 25, 25));
  // One path shared by the order list and the object list.
  ASSERT_EQ(doc->m_listBeams.GetCount(), 2);
  ASSERT_EQ(doc->m_listUserOrder.GetCount(), 1);
  COrvaneBeam* path = doc->m_listBeams.GetHead();
  // Comparing pointers shows that the back reference in the object list was resolved to the object
  // already read, not to a second copy.
  EXPECT_EQ(doc->m_listUserOrder.GetHead(), path);
  EXPECT_EQ(path->m_nVertices, 2);
  EXPECT_EQ(path->m_aPoints[1], CPoint(10, -1));
  EXPECT_EQ(path->m_nLeadFlags, 1);
  EXPECT_EQ(path->m_nNet, 12);
  EXPECT_EQ(path->m_strDrc, "drc");
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(GetLoadVersion(), 0);
}

TEST_F(DatabaseTest, OlderVersions) {
  struct Case {
    int version;
    double originX;
    int plated;
    int int4;  // the fourth process int
    int net;
    const char* attr;
    const char* type;
    int nOrder;
  } cases[] = {
      // Below 180 the old tool table has no plated flag: the reset's 1 stays.
      {162, 100, 1, 0, -1, "", "", 0},      {179, 100, 1, 0, -1, "attr", "", 0},
      {181, 100, 0, 0, -1, "attr", "", 0},  {182, 100, 0, 4, -1, "attr", "", 0},
      {183, 100.5, 0, 4, -1, "attr", "", 0}, {213, 100.5, 0, 4, -1, "attr", "", 1},
      {216, 100.5, 0, 4, 12, "attr", "Top", 1}, {217, 100.5, 1, 4, 12, "attr", "Top", 1},
  };
  // The versions lie on either side of layout changes: 182 still has whole-number origins and 183
  // has doubles; 181 lacks the fourth process int and 182 has it. A field the file lacks must keep
  // its default, such as -1 for the net.
  for (const Case& c : cases) {
    bool ok = false;
    auto doc = Open(BuildDb(c.version), &ok);
    ASSERT_TRUE(ok) << c.version;
    EXPECT_DOUBLE_EQ(doc->m_dOriginX, c.originX) << c.version;
    EXPECT_EQ(doc->m_pDrillTools[1].m_bPlated, c.plated) << c.version;
    EXPECT_EQ(doc->m_astrLayerType[1], c.type) << c.version;
    EXPECT_EQ(doc->m_listUserOrder.GetCount(), c.nOrder) << c.version;
    ASSERT_EQ(doc->m_listBeams.GetCount(), 2) << c.version;
    COrvaneBeam* path = doc->m_listBeams.GetHead();
    EXPECT_EQ(path->m_nNet, c.net) << c.version;
    EXPECT_EQ(path->m_strAttr, c.attr) << c.version;
    EXPECT_EQ(path->m_nVertices, 2) << c.version;
    EXPECT_EQ(doc->m_nSavedInt3, 33) << c.version;
    if (c.version >= 181) {
      EXPECT_EQ(doc->m_pProcessTable[0].m_anValue[2], 3) << c.version;
      EXPECT_EQ(doc->m_pProcessTable[0].m_anValue[3], c.int4) << c.version;
    }
  }
}

TEST_F(DatabaseTest, Version179ToolTableAndProcessLines) {
  bool ok = false;
  auto doc = Open(BuildDb(179), &ok);
  ASSERT_TRUE(ok);
  EXPECT_EQ(doc->m_pDrillTools[0].m_nDcode, 12);  // tool 0 is filled too
  EXPECT_EQ(doc->m_pDrillTools[0].m_dSize, 250);
  EXPECT_EQ(doc->m_pDrillTools[1].m_dSize, 350);
  EXPECT_EQ(doc->m_pDrillTools[1].m_dFeed, 30);
  EXPECT_EQ(doc->m_pDrillTools[1].m_bPlated, 1);
  // The line's fields do not map straight onto the row: three texts, eight doubles, the three ints
  // 9 to 11, and last 12.5 as the ninth double.
  const ProcessTableRow& r0 = doc->m_pProcessTable[0];
  EXPECT_EQ(r0.m_aszText[2], "c");
  EXPECT_DOUBLE_EQ(r0.m_adValue[0], 1);
  EXPECT_DOUBLE_EQ(r0.m_adValue[7], 8);
  EXPECT_EQ(r0.m_anValue[0], 9);
  EXPECT_EQ(r0.m_anValue[2], 11);
  EXPECT_DOUBLE_EQ(r0.m_adValue[8], 12.5);
  EXPECT_DOUBLE_EQ(doc->m_pProcessTable[1].m_adValue[8], 6.0);  // 14 fields
  EXPECT_EQ(doc->m_pProcessTable[2].m_aszText[0], "");           // too short: unchanged
  EXPECT_EQ(doc->m_listBeams.GetCount(), 2);
}

TEST_F(DatabaseTest, NewerVersionAndBadThumbnailFailTheOpen) {
  bool ok = true;
  // 218 is one above the newest version that can be read. The refusal has to leave the document
  // without a path and without objects.
  auto doc = Open(BuildDb(218), &ok);
  EXPECT_FALSE(ok);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_NE(host_.Messages()[0].find("you must upgrade to version 218 or better."), std::string::npos);
  EXPECT_EQ(doc->GetPathName(), "");
  EXPECT_TRUE(doc->m_listBeams.IsEmpty());
  host_.shown.clear();
  doc = Open(BuildDb(146), &ok);  // older than any file this program reads
  EXPECT_FALSE(ok);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].rfind("Unable to read the database file:", 0), 0u);
  host_.shown.clear();
  // With no thumbnail the file begins with the version number instead of BM, and it is refused as
  // an unknown format although the version itself would be readable.
  doc = Open(BuildDb(217, false), &ok);
  EXPECT_FALSE(ok);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0], "Read Error!\n\nFormat Cannot be loaded.");
}

TEST_F(DatabaseTest, EveryTruncationFailsCleanly) {
  const std::string full = BuildDb(217);
  auto other = NewDoc();
  // An object in a second document shows that cleaning up after a failed read touches just the
  // document being read.
  other->NewBeam();
  auto doc = NewDoc();
  // Each proper prefix is tried, the empty one included, on the same document; a failed read
  // therefore has to leave it fit for the next.
  for (size_t n = 0; n < full.size(); ++n) {
    ASSERT_FALSE(doc->OpenDatabaseBytes(full.substr(0, n), "cut.cam")) << n;
    ASSERT_TRUE(doc->m_listBeams.IsEmpty()) << n;
    ASSERT_TRUE(doc->m_listUserOrder.IsEmpty()) << n;
  }
  EXPECT_EQ(host_.Messages().size(), full.size());
  EXPECT_TRUE(doc->OpenDatabaseBytes(full, "whole.cam"));
  EXPECT_EQ(doc->m_listBeams.GetCount(), 2);
  // OpenDatabaseBytes reads the content and leaves the path unset; the name passed to it does not
  // become the document's path.
  EXPECT_EQ(doc->GetPathName(), "");
  EXPECT_EQ(other->m_listBeams.GetCount(), 1);
  host_.shown.clear();
}

TEST_F(DatabaseTest, RandomByteFlipsNeverCrash) {
  const std::string full = BuildDb(217);
  // A fixed seed makes a failing round repeatable.
  std::mt19937 rng(12345);
  for (int round = 0; round < 600; ++round) {
    std::string bytes = full;
    for (int k = 0; k < 4; ++k) {
      // The first 58 bytes are the thumbnail; from there on the damage falls on the version and
      // the blocks behind it.
      size_t at = 58 + rng() % (bytes.size() - 58);
      bytes[at] = static_cast<char>(rng() & 0xFF);
    }
    auto doc = NewDoc();
    bool ok = doc->OpenDatabaseBytes(bytes, "flipped.cam");
    // A damaged file either fails and leaves nothing, or reads as a file
    // of at most the objects it had (a flipped byte may lie in a text).
    if (ok) {
      EXPECT_LE(doc->m_listBeams.GetCount(), 2) << round;
    } else {
      EXPECT_TRUE(doc->m_listBeams.IsEmpty()) << round;
    }
  }
  host_.shown.clear();
}

// Puts values other than the defaults into many blocks, so that a field lost or misplaced in
// saving shows up. Apertures come first since objects take their kind and size from them, and the
// extents are computed last, from the finished objects.
std::unique_ptr<COrvaneDoc> RichDoc(DocTest&, std::unique_ptr<COrvaneDoc> doc) {
  doc->m_astrLayerName[1] = "top";
  doc->m_astrLayerType[1] = "Top";
  doc->m_astrLayerName[2] = "drill";
  doc->m_anLayerNegative[2] = 1;
  doc->SetAperture(0, "Round", 100, 100, "");
  doc->SetAperture(1, "Rect", 200, 50, "");
  doc->SetAperture(2, "Poex", 0, 0, "");
  doc->SetAperture(3, "Custom", 0, 0, kPad);
  doc->SetAperture(4, "Thermal", 600, 300, "");
  doc->m_pDrillTools[7].m_dSize = 350;
  doc->m_pDrillTools[7].m_nDcode = 14;
  doc->m_pDrillTools[7].m_szComment = "plated via";
  doc->m_astrStepRepeat.push_back("1,3,2,0.500000,1.000000");
  doc->m_astrStepRepeatExtent.push_back("");
  doc->m_astrStepRepeatExtent.push_back("3,2,500,1000,0,10,10,0");
  doc->m_pProcessTable[3].m_aszText[1] = "rout";
  doc->m_pProcessTable[3].m_adValue[8] = 2.25;
  doc->m_pProcessTable[3].m_anValue[5] = -4;
  doc->m_strSavedText = "centroid";
  doc->m_astrSavedList = {"a", "b"};
  doc->m_nSavedInt2 = 7;
  for (int dcode : {10, 11, 13, 14}) doc->AddFlashObject(dcode * 1000, -dcode * 1500, dcode, 1);
  doc->AddSegmentObject(DPoint(0, 0), DPoint(50000, 25000), 11, 1);
  doc->PushVertex(0, 0, 0, 0, 0);
  doc->PushVertex(100000, 0, 1, 0, 0);
  // The arc has its centre at (100000, 50000) and starts at the vertex just pushed; the push after
  // it returns to the origin and closes the polygon.
  doc->PushArc(DPoint(100000, 50000), DPoint(100000, 0), DPoint(150000, 50000), kArcCounterClockwise);
  doc->PushVertex(0, 0, 2, 0, 0);
  COrvaneBeam* poly = doc->CommitEditBuffer(12, 2);
  poly->m_strAttr = "Arial,0,0,0,0,100.0,0.0000,0,0,0,0,text, with comma";
  poly->m_nGroup = 1;
  poly->m_nStepRepeat = 1;
  COrvaneBeam* drill = doc->AddFlashObject(5000, 5000, 14, 2);
  drill->m_nNcCode = 1;
  drill->m_strPartDetail = "0805";
  drill->m_strRefDes = "C12";
  drill->m_nNet = 3;
  drill->m_strDrc = "W1,2,too close";
  doc->m_nNcOrderMode = 2;
  // The drill hit was added after the polygon but heads this list, so the saved order cannot be
  // mistaken for the object order.
  doc->m_listUserOrder.AddTail(drill);
  doc->m_listUserOrder.AddTail(poly);
  doc->RecalcExtents();
  return doc;
}

TEST_F(DatabaseTest, RoundTripKeepsEverythingAndTheBytes) {
  auto doc = RichDoc(*this, NewDoc());
  const std::string path = dir_ + "/board.cam";
  ASSERT_TRUE(doc->OnSaveDocument(path));
  EXPECT_EQ(doc->GetPathName(), path);
  EXPECT_FALSE(doc->IsModified());
  std::string first;
  ASSERT_TRUE(ReadFileBytes(path, first));
  ASSERT_EQ(first.substr(0, 2), "BM");
  // A 24-bit picture, white while no view draws one, then version 217.
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(static_cast<uint8_t>(first[at + k])) << (8 * k);
    return v;
  };
  const uint32_t size = u32(2);
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(14), 40u);
  const uint32_t w = u32(18), h = u32(22);
  EXPECT_EQ(static_cast<uint8_t>(first[28]), 24);
  // Rows are padded to four bytes: a width of 1 takes 3 bytes, raised to 4. The 54 bytes of
  // headers come on top.
  EXPECT_EQ(size, 54 + ((w * 3 + 3) / 4 * 4) * h);
  EXPECT_EQ(u32(34), size - 54);
  EXPECT_EQ(first.substr(54, 6), std::string(6, '\xFF'));
  // The database begins right where the picture's own size says it ends.
  EXPECT_EQ(u32(size), 217u);

  auto back = NewDoc();
  ASSERT_TRUE(back->OnOpenDocument(path));
  EXPECT_EQ(back->m_astrLayerName, doc->m_astrLayerName);
  EXPECT_EQ(back->m_astrLayerType, doc->m_astrLayerType);
  EXPECT_EQ(back->m_anLayerNegative, doc->m_anLayerNegative);
  EXPECT_EQ(back->m_astrApertureShape, doc->m_astrApertureShape);
  EXPECT_EQ(back->m_astrApertureDefinition, doc->m_astrApertureDefinition);
  EXPECT_EQ(back->m_astrCustomLibrary, doc->m_astrCustomLibrary);
  for (int i = 0; i < kApertureSlots; ++i) EXPECT_EQ(back->m_pApertureSize[i].x, doc->m_pApertureSize[i].x);
  EXPECT_EQ(back->m_pDrillTools[7].m_szComment, "plated via");
  EXPECT_EQ(back->m_astrStepRepeat, doc->m_astrStepRepeat);
  EXPECT_EQ(back->m_astrStepRepeatExtent, doc->m_astrStepRepeatExtent);
  EXPECT_EQ(back->m_pProcessTable[3].m_aszText[1], "rout");
  EXPECT_EQ(back->m_pProcessTable[3].m_anValue[5], -4);
  EXPECT_EQ(back->m_strSavedText, "centroid");
  EXPECT_EQ(back->m_aLayerExtents, doc->m_aLayerExtents);
  EXPECT_TRUE(back->m_argnAperture1[3].EqualRgn(&doc->m_argnAperture1[3]));
  ASSERT_EQ(back->m_listBeams.GetCount(), doc->m_listBeams.GetCount());
  POSITION pa = doc->m_listBeams.GetHeadPosition(), pb = back->m_listBeams.GetHeadPosition();
  while (pa && pb) {
    const COrvaneBeam* a = doc->m_listBeams.GetNext(pa);
    const COrvaneBeam* b = back->m_listBeams.GetNext(pb);
    Archive ra, rb;
    // Comparing the serialized bytes covers the saved fields at once, without a list of fields to
    // keep up to date.
    const_cast<COrvaneBeam*>(a)->Serialize(ra);
    const_cast<COrvaneBeam*>(b)->Serialize(rb);
    EXPECT_EQ(ra.Bytes(), rb.Bytes());
    // Points are derived from the vertices and are not part of the bytes, so their number is
    // checked apart.
    EXPECT_EQ(a->m_aPoints.GetSize(), b->m_aPoints.GetSize());
  }
  ASSERT_EQ(back->m_listUserOrder.GetCount(), 2);
  EXPECT_TRUE(back->m_listBeams.Contains(back->m_listUserOrder.GetHead()));
  EXPECT_EQ(back->m_listUserOrder.GetHead()->m_strRefDes, "C12");

  const std::string again = dir_ + "/again.cam";
  ASSERT_TRUE(back->OnSaveDocument(again));
  std::string second;
  ASSERT_TRUE(ReadFileBytes(again, second));
  // Saving what was read back must give the same bytes; a saved value changed on reading would
  // show here even if no check above names it.
  EXPECT_EQ(second, first);
}

TEST_F(DatabaseTest, SaveCommands) {
  auto doc = RichDoc(*this, NewDoc());
  // Never saved: File > Save asks for a name.
  ui::FileDialogResult answer;
  answer.ok = true;
  answer.paths = {dir_ + "/new.cam"};
  // One answer is queued for one dialog. The later Save As finds none, which counts as cancel.
  host_.fileAnswers.push_back(answer);
  doc->OnFileSave();
  ASSERT_EQ(host_.fileRequests.size(), 1u);
  EXPECT_FALSE(host_.fileRequests[0].open);
  EXPECT_EQ(host_.fileRequests[0].defaultExt, "cam");
  EXPECT_EQ(host_.fileRequests[0].filter, "Database File (*.cam) |*.cam||");
  EXPECT_TRUE(host_.fileRequests[0].overwritePrompt);
  EXPECT_TRUE(FileExists(dir_ + "/new.cam"));
  EXPECT_EQ(doc->GetPathName(), dir_ + "/new.cam");
  // Saved before: no dialog.
  doc->OnFileSave();
  EXPECT_EQ(host_.fileRequests.size(), 1u);
  // Cancel saves nothing.
  doc->OnFileSaveAs();
  EXPECT_EQ(host_.fileRequests.size(), 2u);
  // A read-only target is refused, and the path stays.
  const std::string locked = dir_ + "/locked.cam";
  ASSERT_TRUE(WriteFileAtomic(locked, "old"));
  ASSERT_TRUE(SetReadOnly(locked, true));
  if (IsReadOnly(locked)) {  // (not when the tests run with privileges that ignore it)
    EXPECT_FALSE(doc->OnSaveDocument(locked));
    EXPECT_EQ(host_.Messages().back(), locked + "\nis Read-Only and can not be saved.");
    EXPECT_EQ(doc->GetPathName(), dir_ + "/new.cam");
    std::string kept;
    ASSERT_TRUE(ReadFileBytes(locked, kept));
    EXPECT_EQ(kept, "old");
  }
  SetReadOnly(locked, false);
  // A write that cannot happen leaves the old file and the path.
  EXPECT_FALSE(doc->OnSaveDocument(dir_ + "/no/such/folder/x.cam"));
  // The path changes with a successful save, not with an attempt, so a later Save still goes to
  // the last good file.
  EXPECT_EQ(doc->GetPathName(), dir_ + "/new.cam");
  EXPECT_EQ(doc->m_nSaveReadOnlyPref, 0);
}

}  // namespace
}  // namespace vorplex

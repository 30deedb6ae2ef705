// The edge cases of the row and entity writers: each object written alone
// (ASCII R2000 unless a case says otherwise) and its groups looked at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "drawingreader/api/library.h"
#include "drawingreader/dxf/dxf.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"
#include "tests/drawingreader/writer/dxf_driver.h"
#include "tests/drawingreader/writer/writer_support.h"

namespace {

using namespace tolvex;
using writertest::Scratch;
using writertest::Slurp;

using Groups = std::vector<std::pair<int, std::string>>;

// The groups of an ASCII DXF text.
Groups Parse(const std::string& text) {
  // Splits the text at CR LF, then pairs the lines as code and value. A code line that is no
  // number makes stoi throw, so a value broken over two lines does not pass unnoticed.
  Groups out;
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    // On a last line without CR LF, end is npos; the count is then larger than what is left and
    // substr takes the rest.
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 2;
  }
  for (size_t i = 0; i + 1 < lines.size(); i += 2) out.emplace_back(std::stoi(lines[i]), lines[i + 1]);
  return out;
}

// Values come in file order with repeats kept. No such group gives an empty vector, while a group
// with an empty value gives one empty string; the tests tell these two apart.
std::vector<std::string> ValuesOf(const Groups& g, int code) {
  std::vector<std::string> out;
  for (const auto& [c, v] : g)
    if (c == code) out.push_back(v);
  return out;
}

// Gives g.size() for a missing code, which then counts as lying after all groups. Order checks
// therefore first make sure that the earlier group is there.
size_t IndexOf(const Groups& g, int code) {
  for (size_t i = 0; i < g.size(); ++i)
    if (g[i].first == code) return i;
  return g.size();
}

// A small R2000 drawing read by the library, for the writers to write
// parts of.
const char kDrawing[] =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n400\n0\nENDSEC\n"
    "0\nSECTION\n2\nTABLES\n"
    "0\nTABLE\n2\nVPORT\n5\n8\n70\n1\n0\nVPORT\n5\n29\n2\n*ACTIVE\n70\n0\n40\n10.0\n0\nENDTAB\n"
    "0\nTABLE\n2\nLTYPE\n5\n5\n70\n3\n"
    "0\nLTYPE\n5\n14\n2\nByBlock\n70\n0\n3\n\n72\n65\n73\n0\n40\n0.0\n"
    "0\nLTYPE\n5\n15\n2\nByLayer\n70\n0\n3\n\n72\n65\n73\n0\n40\n0.0\n"
    "0\nLTYPE\n5\n16\n2\nContinuous\n70\n0\n3\nSolid line\n72\n65\n73\n0\n40\n0.0\n0\nENDTAB\n"
    "0\nTABLE\n2\nLAYER\n5\n2\n70\n2\n0\nLAYER\n5\n10\n2\n0\n70\n0\n62\n7\n6\nContinuous\n"
    "0\nLAYER\n5\n11\n2\nPARTS\n70\n0\n62\n3\n6\nContinuous\n0\nENDTAB\n"
    "0\nTABLE\n2\nSTYLE\n5\n3\n70\n1\n0\nSTYLE\n5\n17\n2\nStandard\n70\n0\n40\n0.0\n41\n1.0\n50\n0.0\n71\n0\n42\n0.2\n3\ntxt\n4\n\n0\nENDTAB\n"
    "0\nTABLE\n2\nAPPID\n5\n9\n70\n1\n0\nAPPID\n5\n12\n2\nACAD\n70\n0\n0\nENDTAB\n"
    "0\nTABLE\n2\nDIMSTYLE\n5\nA\n70\n1\n0\nDIMSTYLE\n105\n27\n2\nStandard\n70\n0\n0\nENDTAB\n"
    "0\nTABLE\n2\nBLOCK_RECORD\n5\n1\n70\n3\n"
    "0\nBLOCK_RECORD\n5\n1F\n2\n*Model_Space\n0\nBLOCK_RECORD\n5\n1B\n2\n*Paper_Space\n"
    "0\nBLOCK_RECORD\n5\n1C\n2\n*Paper_Space0\n0\nBLOCK_RECORD\n5\n30\n2\nTAG\n0\nENDTAB\n"
    "0\nENDSEC\n"
    "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n5\n31\n8\n0\n2\nTAG\n70\n2\n10\n0.0\n20\n0.0\n30\n0.0\n3\nTAG\n"
    "0\nATTDEF\n5\n32\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n40\n1.0\n1\n\n3\nName\n2\nNAME\n70\n0\n"
    "0\nENDBLK\n5\n33\n8\n0\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n5\n100\n8\nPARTS\n10\n1.0\n20\n2.0\n30\n0.0\n11\n3.0\n21\n4.0\n31\n0.0\n"
    "0\nARC\n5\n101\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n40\n2.0\n50\n90.0\n51\n180.0\n"
    "0\nINSERT\n5\n102\n8\n0\n66\n1\n2\nTAG\n10\n5.0\n20\n5.0\n30\n0.0\n1001\nACAD\n1000\nkept\n"
    "0\nATTRIB\n5\n103\n8\n0\n10\n5.0\n20\n5.5\n30\n0.0\n40\n0.2\n1\nU1\n2\nNAME\n70\n0\n"
    "0\nATTRIB\n5\n104\n8\n0\n10\n5.0\n20\n6.0\n30\n0.0\n40\n0.2\n1\nR2\n2\nREF\n70\n0\n"
    "0\nSEQEND\n5\n105\n8\n0\n"
    "0\nSPLINE\n5\n106\n8\n0\n70\n8\n71\n3\n72\n0\n73\n0\n74\n3\n"
    "11\n0.0\n21\n0.0\n31\n0.0\n11\n1.0\n21\n2.0\n31\n0.0\n11\n3.0\n21\n1.0\n31\n0.0\n"
    "0\nDIMENSION\n5\n107\n8\n0\n2\nTAG\n10\n0.0\n20\n0.0\n30\n0.0\n11\n1.0\n21\n1.0\n31\n0.0\n70\n161\n"
    "100\nAcDbAlignedDimension\n13\n0.0\n23\n0.0\n33\n0.0\n14\n2.0\n24\n0.0\n34\n0.0\n"
    "0\nHATCH\n5\n108\n8\n0\n2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n2\n72\n0\n73\n1\n93\n3\n"
    "10\n0.0\n20\n0.0\n10\n1.0\n20\n0.0\n10\n1.0\n20\n1.0\n97\n0\n75\n0\n76\n1\n77\n0\n78\n0\n98\n0\n"
    "0\nVIEWPORT\n5\n109\n8\n0\n67\n1\n10\n1.0\n20\n2.0\n30\n0.0\n40\n3.0\n41\n4.0\n68\n1\n69\n2\n12\n5.0\n22\n6.0\n45\n7.0\n"
    "0\nENDSEC\n"
    "0\nSECTION\n2\nOBJECTS\n0\nDICTIONARY\n5\nC\n3\nACAD_MLINESTYLE\n350\n18\n"
    "0\nDICTIONARY\n5\n18\n3\nStandard\n350\n19\n"
    "0\nMLINESTYLE\n5\n19\n2\nStandard\n70\n0\n3\n\n62\n256\n51\n90.0\n52\n90.0\n71\n2\n"
    "49\n0.5\n62\n256\n6\nBYLAYER\n49\n-0.5\n62\n256\n6\nBYLAYER\n"
    "0\nENDSEC\n0\nEOF\n";

// Each test gets its own freshly read copy of the small drawing, so it may change rows and
// entities at will. Write can be called repeatedly on it, as the model stays usable after
// CloseDrawing has ended the output.
class WriterCase : public ::testing::Test {
 protected:
  void SetUp() override {
    input_ = dir_.Path("small.dxf");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // it is read.
    std::ofstream(input_, std::ios::binary) << kDrawing;
    read_ = dxfdriver::Read(input_);
    // A fatal failure here keeps the test body from running, which is why d() can be used there
    // without a check.
    ASSERT_EQ(0, read_.result) << (read_.drawing->failureText ? read_.drawing->failureText : "");
  }
  DrawingSession& d() { return *read_.drawing; }

  // The groups that the calls write in that outputMode.
  Groups Write(const std::function<void(DrawingSession&)>& calls, int32_t mode = 15) {
    // The same file is written anew by each call; the groups returned are copies and outlive it,
    // so two writes can be compared.
    const std::string path = dir_.Path("out.dxf");
    d().outputMode = mode;
    EXPECT_EQ(0, d().OpenOutputFile(path.c_str()));
    calls(d());
    d().CloseDrawing();
    EXPECT_FALSE(d().output.failed);
    return Parse(Slurp(path));
  }
  Groups WriteEntity(const EntityObject* e, int32_t mode = 15) {
    return Write([e](DrawingSession& s) { EXPECT_EQ(0, e->WriteDxf(s)); }, mode);
  }

  // Looks in model space only and gives the first entity of that type code, or null. The VIEWPORT
  // lies in paper space and is looked up by its own test.
  EntityObject* Entity(int16_t type) {
    for (EntityObject* e = d().blockList.modelSpace.firstEntity; e; e = e->next)
      if (e->TypeCode() == type) return e;
    return nullptr;
  }

  // Declared before the drawing so that it is destroyed after it: the folder outlives the session
  // read from it.
  Scratch dir_;
  std::string input_;
  dxfdriver::ReadDrawing read_;
};

TEST_F(WriterCase, ArcStartOfHalfPiIsWrittenAsNinetyDegrees) {
  auto* arc = static_cast<ArcEntity*>(Entity(6));
  ASSERT_NE(nullptr, arc);
  // Slightly more than half pi: in degrees about 90.000000000006. Two integer digits plus seven
  // decimals round that to 90.0.
  arc->startAngle = 1.570796326795;
  const Groups g = WriteEntity(arc);
  EXPECT_EQ(std::vector<std::string>{"90.0"}, ValuesOf(g, 50));
  EXPECT_EQ(std::vector<std::string>{"180.0"}, ValuesOf(g, 51));
  EXPECT_EQ((std::vector<std::string>{"AcDbEntity", "AcDbCircle", "AcDbArc"}), ValuesOf(g, 100));
}

TEST_F(WriterCase, AnglesReadInDegreesAreWrittenBackToTheirDigits) {
  auto* arc = static_cast<ArcEntity*>(Entity(6));
  ASSERT_NE(nullptr, arc);
  // As the reader keeps 359.5 and 0.1 degrees.
  arc->startAngle = 0.1 * kDegreesToRadians;
  // Neither angle is exact in radians, so the way back may miss the last bits. The ten digits kept
  // for 359.5 hide such an error.
  arc->endAngle = 359.5 * kDegreesToRadians;
  const Groups g = WriteEntity(arc);
  EXPECT_EQ(std::vector<std::string>{"0.1"}, ValuesOf(g, 50));
  EXPECT_EQ(std::vector<std::string>{"359.5"}, ValuesOf(g, 51));
}

TEST_F(WriterCase, LineThicknessAppearsOnlyWhenNotZeroAndBeforeTheStart) {
  auto* line = static_cast<LineEntity*>(Entity(1));
  ASSERT_NE(nullptr, line);
  EXPECT_TRUE(ValuesOf(WriteEntity(line), 39).empty());
  line->thickness = 2.0;
  const Groups g = WriteEntity(line);
  ASSERT_EQ(std::vector<std::string>{"2.0"}, ValuesOf(g, 39));
  // The order matters here, not only the presence; the ASSERT above makes sure that group 39 has a
  // real index.
  EXPECT_LT(IndexOf(g, 39), IndexOf(g, 10));
}

TEST_F(WriterCase, DefaultLinetypeAndColourAreLeftOut) {
  auto* line = Entity(1);
  ASSERT_NE(nullptr, line);
  // Read without 6 and 62: BYLAYER and no colour.
  Groups g = WriteEntity(line);
  EXPECT_TRUE(ValuesOf(g, 6).empty());
  EXPECT_TRUE(ValuesOf(g, 62).empty());
  EXPECT_EQ(std::vector<std::string>{"PARTS"}, ValuesOf(g, 8));
  // The entity holds the row's handle, but group 6 carries the row's name, so the writer has to
  // look the row up again.
  line->linetype = d().linetypes.FindRecord("Continuous")->handle;
  line->colour = 3;
  g = WriteEntity(line);
  EXPECT_EQ(std::vector<std::string>{"Continuous"}, ValuesOf(g, 6));
  EXPECT_EQ(std::vector<std::string>{"3"}, ValuesOf(g, 62));
  // A linetype that no row has is left out as well.
  line->linetype = MakeHandle(0x7777);
  EXPECT_TRUE(ValuesOf(WriteEntity(line), 6).empty());
}

TEST_F(WriterCase, InsertWithAttributesIsFollowedByThemAndItsSeqend) {
  const EntityObject* insert = Entity(9);
  ASSERT_NE(nullptr, insert);
  // One WriteDxf call on the INSERT also writes its ATTRIBs and the SEQEND, which are not entities
  // of the space's own chain.
  const Groups g = WriteEntity(insert);
  EXPECT_EQ((std::vector<std::string>{"INSERT", "ATTRIB", "ATTRIB", "SEQEND"}), ValuesOf(g, 0));
  // The INSERT's extended data comes before the first ATTRIB.
  EXPECT_EQ(std::vector<std::string>{"ACAD"}, ValuesOf(g, 1001));
  // Searches by value, as code 0 also opens the INSERT itself.
  size_t attrib = 0;
  while (attrib < g.size() && g[attrib].second != "ATTRIB") ++attrib;
  EXPECT_LT(IndexOf(g, 1001), attrib);
  // Group 2 is the block's name in the INSERT and the tag in each ATTRIB, so this also checks the
  // order of the attributes.
  EXPECT_EQ((std::vector<std::string>{"TAG", "NAME", "REF"}), ValuesOf(g, 2));
}

TEST_F(WriterCase, PlanarSplineOfFitPointsKeepsItsFlags) {
  const Groups g = WriteEntity(Entity(18));
  EXPECT_EQ(std::vector<std::string>{"8"}, ValuesOf(g, 70));
  EXPECT_EQ(std::vector<std::string>{"3"}, ValuesOf(g, 74));
  // As many points as group 74 announces. The spline has neither knots nor control points, so its
  // shape rests on these alone.
  EXPECT_EQ(3u, ValuesOf(g, 11).size());
}

TEST_F(WriterCase, DimensionWrittenTwiceKeepsItsType) {
  auto* dim = static_cast<DimensionEntity*>(Entity(15));
  ASSERT_NE(nullptr, dim);
  // The drawing gives 161 in group 70, which is 128 + 32 + 1. The model keeps the type as kind 22,
  // and the writer gives back 33, without the 128.
  ASSERT_EQ(22, dim->kind);
  // The same object is written twice, so a writer that turned kind into its DXF number in place
  // would show in the second output.
  const Groups first = WriteEntity(dim), second = WriteEntity(dim);
  EXPECT_EQ(std::vector<std::string>{"33"}, ValuesOf(first, 70));
  EXPECT_EQ(ValuesOf(first, 70), ValuesOf(second, 70));
  EXPECT_EQ(22, dim->kind);
  EXPECT_EQ((std::vector<std::string>{"AcDbEntity", "AcDbDimension", "AcDbAlignedDimension"}), ValuesOf(first, 100));
}

TEST_F(WriterCase, HatchIsWrittenWithSeventySevenOne) {
  const Groups g = WriteEntity(Entity(26));
  // The drawing was read with 77 = 0, so this 1 comes from the writer and not from the input.
  EXPECT_EQ(std::vector<std::string>{"1"}, ValuesOf(g, 77));
  // Every vertex of the polyline path.
  EXPECT_EQ(std::vector<std::string>{"3"}, ValuesOf(g, 93));
}

TEST_F(WriterCase, ViewportWritesItsCentreSizeStatusAndIdOnly) {
  const EntityObject* vp = nullptr;
  for (EntityObject* e = d().blockList.paperSpace.firstEntity; e; e = e->next)
    if (e->TypeCode() == 16) vp = e;
  ASSERT_NE(nullptr, vp);
  const Groups g = WriteEntity(vp);
  // The entity head ends with its layer, which follows the first marker; with code 8 skipped, what
  // remains is the viewport's own. The groups 12, 22 and 45 of the input must not be among it.
  const size_t marker = IndexOf(g, 100) + 1;  // past AcDbEntity
  std::vector<int> own;
  for (size_t i = marker; i < g.size(); ++i)
    if (g[i].first != 8) own.push_back(g[i].first);
  EXPECT_EQ((std::vector<int>{100, 10, 20, 30, 40, 41, 68, 69}), own);
}

TEST_F(WriterCase, PaperSpaceEntitiesCarrySixtySevenWhileTheDriverSaysSo) {
  const EntityObject* line = Entity(1);
  EXPECT_TRUE(ValuesOf(WriteEntity(line), 67).empty());
  // This session field, and not the entity's place, decides about group 67: the line still belongs
  // to model space. Whoever writes the sections has to set it in time.
  d().dxfSectionsSeen = 2;
  EXPECT_EQ(std::vector<std::string>{"1"}, ValuesOf(WriteEntity(line), 67));
}

TEST_F(WriterCase, LayerWhoseLinetypeNamesNoRowGetsAnEmptySix) {
  auto* layer = static_cast<LayerRow*>(d().layers.FindRecord("PARTS"));
  ASSERT_NE(nullptr, layer);
  EXPECT_EQ(std::vector<std::string>{"Continuous"}, ValuesOf(Write([&](DrawingSession& s) { WriteDxf(s, *layer); }), 6));
  layer->linetype = MakeHandle(0x7777);
  // Here group 6 is still written, with an empty value. An entity in the same position leaves the
  // group out altogether.
  EXPECT_EQ(std::vector<std::string>{""}, ValuesOf(Write([&](DrawingSession& s) { WriteDxf(s, *layer); }), 6));
}

TEST_F(WriterCase, DimStyleWithoutTextStyleNamesTheFirstStyle) {
  const TableRecordObject* style = d().dimStyles.FindRecord("Standard");
  ASSERT_NE(nullptr, style);
  const Groups g = Write([&](DrawingSession& s) { WriteDxf(s, *style); });
  // The input has no 340, so the handle 17 is that of the first STYLE row. The codes 341 to 344
  // get no such default.
  EXPECT_EQ(std::vector<std::string>{"17"}, ValuesOf(g, 340));
  for (int code = 341; code <= 344; ++code) EXPECT_TRUE(ValuesOf(g, code).empty()) << code;
  // The row's own handle goes under 105 instead of the usual 5.
  EXPECT_EQ(std::vector<std::string>{"27"}, ValuesOf(g, 105));
}

TEST_F(WriterCase, MlineStyleElementOfIndex32767NamesTheByLayerRow) {
  const auto* style = static_cast<const MlineStyleRow*>(d().mlineStyles.FindRecord("Standard"));
  ASSERT_NE(nullptr, style);
  ASSERT_EQ(2, style->elementCount);
  // Index 32767 stands for the ByLayer row and is written with that row's spelling, not the
  // BYLAYER of the input. Index -1 names no row and gives an empty group 6, so both elements keep
  // their place.
  style->elements[1].linetypeIndex = 32767;
  style->elements[0].linetypeIndex = -1;
  const Groups g = Write([&](DrawingSession& s) { WriteDxf(s, *style); });
  EXPECT_EQ((std::vector<std::string>{"", "ByLayer"}), ValuesOf(g, 6));
}

TEST_F(WriterCase, SecondPaperSpaceIsLeftOutOfR14FormOfR2000Drawing) {
  const BlockRecordObject* second = d().blockList.FindByName("*Paper_Space0");
  ASSERT_NE(nullptr, second);
  // Nothing at all is written, not even the opening group 0, so the row leaves no trace in the R14
  // form.
  EXPECT_TRUE(Write([&](DrawingSession& s) { WriteDxf(s, *second); }, 14).empty());
  EXPECT_EQ(std::vector<std::string>{"BLOCK_RECORD"},
            ValuesOf(Write([&](DrawingSession& s) { WriteDxf(s, *second); }, 15), 0));
}

TEST_F(WriterCase, VportOfFlagsSixteenIsWrittenAsZeroAndKeepsSixteen) {
  Scratch dir;
  // This test reads through the exported functions, since it compares what a caller sees in the
  // table record before and after writing.
  const int32_t slot = CDBStartFileReading(input_.c_str());
  ASSERT_GE(slot, 0);
  DrawingSession* s = UseSlot(slot);
  ASSERT_NE(nullptr, s);
  VportTableRecord before{};
  ASSERT_EQ(0, CDBVportTableGet(slot, 0, &before));
  // The file says 70 = 0, yet the row holds 16. The writer must turn it back into 0 for the file
  // alone.
  ASSERT_EQ(16, s->vports.row(0)->flags);
  // A second pass shows that the first did not change what the writer works from.
  for (int pass = 0; pass < 2; ++pass) {
    const std::string path = dir.Path("vport.dxf");
    s->outputMode = 15;
    ASSERT_EQ(0, s->OpenOutputFile(path.c_str()));
    WriteDxf(*s, *s->vports.row(0));
    s->CloseDrawing();
    EXPECT_EQ(std::vector<std::string>{"0"}, ValuesOf(Parse(Slurp(path)), 70)) << pass;
  }
  VportTableRecord after{};
  ASSERT_EQ(0, CDBVportTableGet(slot, 0, &after));
  EXPECT_EQ(before.flags, after.flags);
  EXPECT_EQ(16, s->vports.row(0)->flags);
  CDBEndOperation(slot);
}

TEST_F(WriterCase, R2000GroupsGoWithBothFormsOfR2000) {
  const TableRecordObject* vport = d().vports.row(0);
  for (const int32_t mode : {13, 14}) {
    const Groups g = Write([&](DrawingSession& s) { WriteDxf(s, *vport); }, mode);
    EXPECT_TRUE(ValuesOf(g, 330).empty()) << mode;
    EXPECT_TRUE(ValuesOf(g, 146).empty()) << mode;
    EXPECT_TRUE(ValuesOf(g, 281).empty()) << mode;
  }
  const Groups ascii = Write([&](DrawingSession& s) { WriteDxf(s, *vport); }, 15);
  // Group 330 names the owner, here the VPORT table with its handle 8.
  EXPECT_EQ(std::vector<std::string>{"8"}, ValuesOf(ascii, 330));
  EXPECT_EQ(1u, ValuesOf(ascii, 146).size());
  // The binary R2000 form has the same groups: read back, the row is the
  // same.
  const std::string path = dir_.Path("binary.dxf");
  ASSERT_EQ(0, dxfdriver::WriteDxfFile(d(), path, 115));
  const dxfdriver::ReadDrawing back = dxfdriver::Read(path);
  ASSERT_EQ(0, back.result);
  const auto* a = static_cast<const VportRow*>(d().vports.row(0));
  // Looked up by name, so the check does not depend on the row's index in the new drawing.
  const auto* b = static_cast<const VportRow*>(back.drawing->vports.FindRecord("*ACTIVE"));
  ASSERT_NE(nullptr, b);
  // Plain equality will do, as binary reals keep all their 64 bits.
  EXPECT_EQ(a->height, b->height);
  EXPECT_EQ(a->elevation, b->elevation);
  EXPECT_EQ(a->circleZoom, b->circleZoom);
}

TEST_F(WriterCase, BinaryR12FileHasOneByteCodesAndItsVersionAtByteFifty) {
  const std::string path = dir_.Path("r12.dxf");
  ASSERT_EQ(0, dxfdriver::WriteDxfFile(d(), path, 112));
  const std::string bytes = Slurp(path);
  ASSERT_GT(bytes.size(), 56u);
  // The literal's 21 bytes end in 0x1A and a zero byte makes them 22.
  EXPECT_EQ(std::string("AutoCAD Binary DXF\r\n\x1a", 21) + '\0', bytes.substr(0, 22));
  // With one-byte codes the version starts at 22 + 9 (0, SECTION) + 8 (2, HEADER) + 10 (9,
  // $ACADVER) + 1 (its code 1) = 50, the zero byte of each text included. Two-byte codes would
  // move it to 54.
  EXPECT_EQ("AC1009", bytes.substr(50, 6));
  const dxfdriver::ReadDrawing back = dxfdriver::Read(path);
  ASSERT_EQ(0, back.result) << (back.drawing->failureText ? back.drawing->failureText : "");
  EXPECT_EQ(kFormatBinaryDxf, back.drawing->format);
  EXPECT_EQ(12, back.drawing->dxfVersion);
  // The reader works out the width from the file itself; nothing told it that the codes are
  // narrow.
  EXPECT_EQ(1, back.drawing->stream.groupCodeWidth);
  // The R12 form has no subclass markers and no owners.
  ASSERT_EQ(0, dxfdriver::WriteDxfFile(d(), path, 12));
  const Groups g = Parse(Slurp(path));
  EXPECT_TRUE(ValuesOf(g, 100).empty());
  EXPECT_TRUE(ValuesOf(g, 330).empty());
}

TEST_F(WriterCase, ClosingTheDrawingClosesTheOutputAndFreesItsBuffer) {
  const std::string path = dir_.Path("closed.dxf");
  d().outputMode = 15;
  ASSERT_EQ(0, d().OpenOutputFile(path.c_str()));
  ASSERT_NE(nullptr, d().output.bytes);
  // Five bytes stay far below the buffer's size, so they reach the file only if closing flushes.
  d().WriteDxfString("EOF");
  d().CloseDrawing();
  EXPECT_FALSE(d().output.IsOpen());
  EXPECT_EQ(nullptr, d().output.bytes);
  EXPECT_EQ("EOF\r\n", Slurp(path));
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

}  // namespace

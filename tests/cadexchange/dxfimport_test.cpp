// The DXF/DWG import road over drawings built group by group: the first
// selection, units and scale, layer and block mapping, both passes, the
// dispatcher, lines, arcs, aperture-block flashes and the report.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "cadexchange/dxfimport.h"
#include "document/orvanedoc.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "resources/resource.h"
#include "tests/document/doc_fixture.h"
#include "tests/cadexchange/dxfdrawing.h"
#include "tests/drawingreader/test_files.h"

namespace dxfimporttest {
namespace {

using namespace vorplex;
using tolvex_test::DxfBuilder;
using namespace dxfdrawing;

constexpr double kPiValue = 3.141592653589793;

// An importer whose later converters can be watched.
class WatchedImporter : public DxfImporter {
 public:
  using DxfImporter::DxfImporter;
  int attributes = 0;
  int blocksScanned = 0;
  // These pointers are good for comparing with objects still in the document. An object may be
  // removed after the mirror call, which is why the vertices are copied separately.
  std::vector<COrvaneBeam*> mirrored;
  // When set, it takes the place of the text conversion; when empty, the importer's own runs.
  std::function<void(const DxfEntityRecord&)> text;
  std::string repairedCopy;  // a completed copy RepairDxfFile hands back
  void ImportDxfAttributes(const DxfEntityRecord&) override { ++attributes; }
  // Nothing is recorded about the block, so later copies of it are empty.
  void ScanDxfBlocks(const DwgHandle*, int) override { ++blocksScanned; }
  // Notes the object and its x values but does not mirror it, so the coordinates checked by the
  // tests are those from before the mirror.
  void CorrectNegativeExtrusion(COrvaneBeam* b) override {
    mirrored.push_back(b);
    for (int i = 0; i < b->m_nVertices; ++i) mirroredX.push_back(b->m_pVertices[i].m_dX);
  }
  std::vector<double> mirroredX;  // vertex x of the objects handed to the mirror
  void ImportDxfText(const DxfEntityRecord& rec, int kind) override {
    if (text) text(rec);
    else DxfImporter::ImportDxfText(rec, kind);
  }
  bool RepairDxfFile(const std::string& path, std::string* out) override {
    // Without a prepared copy the real repair is tried, so only a test that sets repairedCopy
    // changes how a broken drawing is handled.
    if (repairedCopy.empty()) return DxfImporter::RepairDxfFile(path, out);
    *out = repairedCopy;
    return true;
  }
};

class DxfImportTest : public DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    doc_ = NewDoc();
    // The importer is built over *doc_, so the document must exist first. The report path is moved
    // into the test's folder, where its presence or absence can be checked.
    importer_ = std::make_unique<WatchedImporter>(*doc_);
    importer_->m_strReportPath = dir_ + "/DXFREAD.ERR";
  }
  void TearDown() override {
    // Reverse order of SetUp: the importer goes before the document it was built over.
    importer_.reset();
    doc_.reset();
    DocTest::TearDown();
  }
  std::string Write(const Drawing& d, const std::string& name = "t.dxf") {
    const std::string path = dir_ + "/" + name;
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // when its path is returned.
    std::ofstream(path, std::ios::binary) << d.Text();
    return path;
  }
  // Opens the drawing and imports it with the first selection, changed by `edit`.
  int Import(const Drawing& d, const std::function<void(DxfImportSelection&)>& edit = nullptr) {
    // A drawing that cannot be opened gives -1, which stays apart from the 0 and 1 that
    // RunDxfImport returns.
    if (!importer_->OpenDrawing(Write(d))) return -1;
    DxfImportSelection sel = importer_->BuildFirstSelection();
    if (edit) edit(sel);
    return importer_->RunDxfImport(sel);
  }
  std::vector<COrvaneBeam*> Objects() const {
    std::vector<COrvaneBeam*> out;
    // GetNextBeam moves the position on, and the loop ends when it becomes null. The order is that
    // of the document's list, which tests rely on when they index the result.
    for (POSITION p = doc_->GetFirstBeamPosition(); p;) out.push_back(doc_->GetNextBeam(p));
    return out;
  }
  // Slot 0 of the aperture table is D10, so D15 is looked up at index 5. A D-code below 10 would
  // wrap to a huge index.
  std::string Shape(const COrvaneBeam* b) const { return doc_->m_astrApertureShape[static_cast<size_t>(b->m_nDcode - 10)]; }
  double SizeX(const COrvaneBeam* b) const { return doc_->m_pApertureSize[static_cast<size_t>(b->m_nDcode - 10)].x; }
  // Makes a drawing with the single layer L in colour 7. The callback may write several entities
  // or, as the font test does, be null for none.
  static Drawing OneEntity(const std::function<void(DxfBuilder&)>& e) {
    Drawing d;
    d.layers.push_back({"L", 7});
    d.entities = e;
    return d;
  }

  std::unique_ptr<COrvaneDoc> doc_;
  std::unique_ptr<WatchedImporter> importer_;
};

// ---- Lines ----

TEST_F(DxfImportTest, LineBecomesTwoVertexDrawOfTheDefaultRound) {
  ASSERT_EQ(1, Import(OneEntity([](DxfBuilder& b) { Line(b, "L", 0, 0, 1, 0); })));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 1u);
  const COrvaneBeam* b = obj[0];
  ASSERT_EQ(b->m_nVertices, 2);
  // Vertices are stored relative to the document origin in millionths of an inch, and the origin
  // in thousandths. Adding the origin times 1000 gives back the drawing's coordinate.
  EXPECT_DOUBLE_EQ(b->m_pVertices[0].m_dX + doc_->m_dOriginX * 1000, 0.0);
  EXPECT_DOUBLE_EQ(b->m_pVertices[1].m_dX - b->m_pVertices[0].m_dX, 1000000.0);
  EXPECT_DOUBLE_EQ(b->m_pVertices[1].m_dY, b->m_pVertices[0].m_dY);
  EXPECT_EQ(Shape(b), "Round");
  // Sizes count 10000 to the inch, so 0.005 in is 50, while the width below counts thousandths and
  // is 5.
  EXPECT_DOUBLE_EQ(SizeX(b), 50.0);  // 0.005 in
  EXPECT_EQ(b->m_nWidth, 5);
  EXPECT_EQ(b->m_nKind, kBeamRoundPath);
  EXPECT_EQ(importer_->m_anConverted[DxfImporter::kLine], 1);
}

TEST_F(DxfImportTest, LineWithCoincidentEndsBecomesFlash) {
  ASSERT_EQ(1, Import(OneEntity([](DxfBuilder& b) { Line(b, "L", 0.5, 0.5, 0.5, 0.5); })));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 1u);
  // A flash is an object without vertices; its place is in the object's own coordinates.
  EXPECT_EQ(obj[0]->m_nVertices, 0);
  EXPECT_EQ(obj[0]->m_nKind, kBeamRoundFlash);
  EXPECT_EQ(Shape(obj[0]), "Round");
}

TEST_F(DxfImportTest, CoordinatesBeyondTheObjectSpaceStopAtItsEdge) {
  // The extrusion hands the object to the mirror as it is made (a
  // polyline's points are in object coordinates); the extent check then
  // offers to scale the huge import down, which is declined.
  ASSERT_EQ(1, Import(OneEntity([](DxfBuilder& b) {
    // Both x values lie far outside the range and must stop at 1e12 and -1e12. The nan is in a y
    // value, which only has to get through, as no y is checked.
    b.G(0, "LWPOLYLINE").G(8, "L").G(90, "2").G(70, "0").G(10, "1e300").G(20, "0").G(10, "-1e300").G(20, "nan");
    b.Point(210, 0, 0, -1);
  })));
  EXPECT_EQ(importer_->m_anConverted[DxfImporter::kLwPolyline], 1);
  const double ox = doc_->m_dOriginX * 1000;
  // The copied x values are used because the object itself is gone by now, as the empty list below
  // shows.
  ASSERT_EQ(importer_->mirroredX.size(), 2u);
  EXPECT_DOUBLE_EQ(importer_->mirroredX[0] + ox, 1e12);
  EXPECT_DOUBLE_EQ(importer_->mirroredX[1] + ox, -1e12);
  EXPECT_TRUE(Objects().empty());
}

// ---- Arcs ----

TEST_F(DxfImportTest, QuarterArcRunsCounterClockwiseFromXAxisToYAxis) {
  // Radius 2 from 0 to 90 degrees starts at (2, 0) and ends at (0, 2), which is 2000000 on each
  // axis in stored units.
  ASSERT_EQ(1, Import(OneEntity([](DxfBuilder& b) { Arc(b, "L", 0, 0, 2, 0, 90); })));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 1u);
  const COrvaneBeam* b = obj[0];
  ASSERT_GE(b->m_nVertices, 3);
  const double ox = doc_->m_dOriginX * 1000, oy = doc_->m_dOriginY * 1000;
  const ImportVertex& first = b->m_pVertices[0];
  const ImportVertex& last = b->m_pVertices[b->m_nVertices - 1];
  EXPECT_NEAR(first.m_dX + ox, 2000000.0, 1e-6);
  EXPECT_NEAR(first.m_dY + oy, 0.0, 1e-6);
  // The end comes from a computed angle, so it is given a wider tolerance than the start, still
  // only a thousandth of a millionth-inch unit.
  EXPECT_NEAR(last.m_dX + ox, 0.0, 1e-3);
  EXPECT_NEAR(last.m_dY + oy, 2000000.0, 1e-3);
  // Counter-clockwise: the second point lies above the x axis, and the
  // arc start carries a positive bulge.
  EXPECT_GT(b->m_pVertices[b->m_nVertices / 2].m_dY + oy, 0.0);
  EXPECT_GT(b->m_pVertices[1].m_dBulge, 0.0);
}

TEST_F(DxfImportTest, ArcsThatMakeNothingAndTheFullTurn) {
  struct Case {
    const char* name;
    double c, r, a0, a1;
    size_t objects;
  };
  // Far from the origin the end point of a full turn rounds onto its start.
  const Case cases[] = {{"radius 0", 0, 0, 0, 90, 0},          {"equal angles", 0, 1, 30, 30, 0},
                        {"full turn", 0, 1, 0, 360, 1},        {"full turn from 90", 0, 1, 90, 450, 1},
                        {"full turn far out", 100000, 1, 0, 360, 1}};
  // Equal angles mean no arc, while 0 to 360 and 90 to 450 are whole circles. At 100000 units
  // neighbouring doubles are about 1.5e-11 apart, so the error of about 2.4e-16 in sin(2 pi)
  // vanishes and start and end coincide. Comparing the points alone cannot tell the two cases
  // apart.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc_->OnNewDocument();
    // The import returns 1 even when the arc makes no object; the result tells that the run took
    // place, not that something was drawn.
    ASSERT_EQ(1, Import(OneEntity([&](DxfBuilder& b) { Arc(b, "L", c.c, c.c, c.r, c.a0, c.a1); })));
    auto obj = Objects();
    ASSERT_EQ(obj.size(), c.objects);
    if (c.objects) {
      EXPECT_TRUE(doc_->IsCircleOfTwoArcs(obj[0]));
      EXPECT_EQ(Shape(obj[0]), "Round");
    }
  }
}

// ---- Aperture blocks and inserts ----

TEST_F(DxfImportTest, InsertOfApertureBlockIsOneFlashWhateverItsScaleAndRotation) {
  Drawing d;
  d.layers.push_back({"L", 7});
  d.blocks.push_back([](DxfBuilder& b) {
    Block(b, "PAD1", 0, 0, [](DxfBuilder& c) { Line(c, "0", 0, 0, 1, 1); });
  });
  d.entities = [](DxfBuilder& b) {
    Insert(b, "L", "PAD1", 1, 2, 3.0, 45);
    // This INSERT has unequal scales, a rotation and an attribute, none of which may change the
    // flash.
    b.G(0, "INSERT").G(8, "L").G(66, "1").G(2, "PAD1").Point(10, 4, 5, 0).G(41, 0.5).G(42, 2.0).G(50, 90.0);
    b.G(0, "ATTRIB").G(8, "L").Point(10, 4, 5, 0).G(40, 0.1).G(1, "V").G(2, "TAG").G(70, "0");
    b.G(0, "SEQEND").G(8, "L");
  };
  // Slot 5 is D15. The entry "PAD1 - 5" in the selection binds the block to this slot by its
  // index, not by its D-code.
  doc_->SetAperture(5, "Square", 200, 200, "");
  ASSERT_EQ(1, Import(d, [](DxfImportSelection& s) { s.m_astrApertureBlocks = {"PAD1 - 5"}; }));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 2u);
  const double ox = doc_->m_dOriginX * 1000, oy = doc_->m_dOriginY * 1000;
  EXPECT_EQ(obj[0]->m_nDcode, 15);
  EXPECT_EQ(obj[1]->m_nDcode, 15);
  EXPECT_EQ(obj[0]->m_nKind, kBeamRectFlash);
  EXPECT_NEAR(obj[0]->m_dX + ox, 1000000.0, 1e-6);
  EXPECT_NEAR(obj[0]->m_dY + oy, 2000000.0, 1e-6);
  EXPECT_NEAR(obj[1]->m_dX + ox, 4000000.0, 1e-6);
  EXPECT_NEAR(obj[1]->m_dY + oy, 5000000.0, 1e-6);
  // The size is still that of the aperture, although the first INSERT is scaled by 3.
  EXPECT_DOUBLE_EQ(SizeX(obj[0]), 200.0);
  // The ATTRIB after the second INSERT is passed over, because a block bound to an aperture is
  // finished with its flash.
  EXPECT_EQ(importer_->attributes, 0);
}

TEST_F(DxfImportTest, ApertureBlockBoundOutsideTheTableIsSkippedAndCounted) {
  // The text after " - " is the slot, here one number too high and one negative. Neither may reach
  // the table as an index.
  for (const char* entry : {"PAD1 - 993", "PAD1 - -1"}) {
    SCOPED_TRACE(entry);
    doc_->OnNewDocument();
    Drawing d;
    d.layers.push_back({"L", 7});
    d.blocks.push_back([](DxfBuilder& b) { Block(b, "PAD1", 0, 0, nullptr); });
    d.entities = [](DxfBuilder& b) {
      Insert(b, "L", "PAD1", 1, 2);
      Line(b, "L", 0, 0, 1, 0);
    };
    ASSERT_EQ(1, Import(d, [&](DxfImportSelection& s) { s.m_astrApertureBlocks = {entry}; }));
    auto obj = Objects();
    ASSERT_EQ(obj.size(), 1u);  // the line
    EXPECT_EQ(obj[0]->m_nVertices, 2);
    EXPECT_EQ(importer_->m_anAwaiting[DxfImporter::kInsert], 0);  // not exploded either
    // The log line is the same as for a table without a free slot.
    EXPECT_EQ(doc_->m_strImportErrorLog, "Aperture Table Full\t\t1 Entities Skipped\t\t\t@@1\n");
  }
}

TEST_F(DxfImportTest, InsertOfPlainBlockGoesToTheExploderAndItsAttributes) {
  Drawing d;
  d.layers.push_back({"L", 7});
  d.blocks.push_back([](DxfBuilder& b) { Block(b, "B", 0, 0, [](DxfBuilder& c) { Line(c, "0", 0, 0, 1, 1); }); });
  d.entities = [](DxfBuilder& b) {
    b.G(0, "INSERT").G(8, "L").G(66, "1").G(2, "B").Point(10, 4, 5, 0);
    b.G(0, "ATTRIB").G(8, "L").Point(10, 4, 5, 0).G(40, 0.1).G(1, "V").G(2, "TAG").G(70, "0");
    b.G(0, "SEQEND").G(8, "L");
  };
  ASSERT_EQ(1, Import(d));
  EXPECT_EQ(importer_->m_aDxfBlockHandles.size(), 1u);
  EXPECT_EQ(importer_->m_aDxfBlockBase.size(), 1u);
  EXPECT_EQ(importer_->blocksScanned, 1);
  // The block was not scanned here, so the copy of it is empty.
  EXPECT_EQ(importer_->m_anAwaiting[DxfImporter::kInsert], 0);
  // The INSERT was handled and found nothing to copy, so it counts as skipped and not as awaiting.
  // Its attribute is still passed on.
  EXPECT_EQ(importer_->m_anSkipped[DxfImporter::kInsert], 1);
  EXPECT_EQ(importer_->attributes, 1);
  EXPECT_TRUE(Objects().empty());
}

TEST_F(DxfImportTest, BlockBasesFollowTheOrderOfFirstReference) {
  Drawing d;
  d.layers.push_back({"L", 7});
  d.blocks.push_back([](DxfBuilder& b) { Block(b, "FIRST", 2, 3, nullptr); });
  d.blocks.push_back([](DxfBuilder& b) { Block(b, "SECOND", -4, 5, nullptr); });
  d.entities = [](DxfBuilder& b) {
    // SECOND is defined last but referenced first, so its base point takes index 0. The third
    // INSERT refers to it again and adds no entry: two bases and two scans for three INSERTs.
    Insert(b, "L", "SECOND", 0, 0);
    Insert(b, "L", "FIRST", 0, 0);
    Insert(b, "L", "SECOND", 1, 1);
  };
  ASSERT_EQ(1, Import(d));
  ASSERT_EQ(importer_->m_aDxfBlockBase.size(), 2u);
  EXPECT_EQ(importer_->m_aDxfBlockBase[0], (std::array<double, 3>{-4, 5, 0}));
  EXPECT_EQ(importer_->m_aDxfBlockBase[1], (std::array<double, 3>{2, 3, 0}));
  EXPECT_EQ(importer_->blocksScanned, 2);
  EXPECT_EQ(importer_->m_anSkipped[DxfImporter::kInsert], 3);
}

TEST_F(DxfImportTest, WizardRoadTakesScaleOneNoMergeAndTheLayerColours) {
  // With an object present, a merge would normally bring up a question. The wizard's road must
  // stay silent and add to the document.
  doc_->AddFlashObject(0, 0, 10, 1);
  Drawing d;
  d.layers = {{"0", 7}, {"L", 5}};
  d.entities = [](DxfBuilder& b) { Line(b, "L", 0, 0, 1, 0); };
  ASSERT_TRUE(importer_->OpenDrawing(Write(d)));
  DxfImportSelection sel = importer_->BuildFirstSelection();
  // The scale and the merge are set only to show that they are ignored: the line stays 1000000
  // long instead of 3000000.
  sel.m_strScale = "3";
  sel.m_astrMergeDefinitions = {"M,L"};
  ASSERT_EQ(1, importer_->RunDxfImport(sel, true));
  EXPECT_TRUE(host_.Messages().empty());
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 2u);
  EXPECT_DOUBLE_EQ(obj[1]->m_pVertices[1].m_dX - obj[1]->m_pVertices[0].m_dX, 1000000.0);
  // The colour comes from the drawing's layer table, where L has colour 5, which is blue.
  EXPECT_EQ(doc_->m_aclrLayerDraw[static_cast<size_t>(obj[1]->m_nLayer)], RGB(0, 0, 255));

  // The dialog's road with the same merge keeps the layer's colours.
  doc_->OnNewDocument();
  // Taken after the reset and before the import. The check that it is not already blue gives the
  // comparison at the end its meaning.
  const COLORREF before = doc_->m_aclrLayerDraw[1];
  ASSERT_NE(before, RGB(0, 0, 255));
  ASSERT_TRUE(importer_->OpenDrawing(Write(d)));
  sel = importer_->BuildFirstSelection();
  sel.m_astrMergeDefinitions = {"M,L"};
  ASSERT_EQ(1, importer_->RunDxfImport(sel));
  EXPECT_EQ(doc_->m_aclrLayerDraw[1], before);
}

// ---- The dispatcher ----

TEST_F(DxfImportTest, DispatcherLogsUnsupportedEntitiesAndKeepsQuietOnAttdef) {
  struct Case {
    int type;
    std::string log;
  };
  const std::string msg = "\t\tUnsupported Entity Skipped\t\t\t@@1\n";
  // Types 13, 11 and 31 are logged without a name in front, and type 10 is not logged at all.
  const Case cases[] = {{18, "SPLINE" + msg},   {16, "VIEWPORT" + msg}, {29, "REGION" + msg}, {28, "3DSOLID" + msg},
                        {30, "BODY" + msg},     {19, "RAY" + msg},      {20, "XLINE" + msg},  {24, "MLINE" + msg},
                        {27, "IMAGE" + msg},    {23, "TOLERANCE" + msg}, {4, "SHAPE" + msg},  {13, msg},
                        {11, msg},              {31, msg},              {10, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    doc_->m_strImportErrorLog.clear();
    // The record is zeroed and gets only a type, so these branches must not depend on any other
    // field.
    DxfEntityRecord rec{};
    rec.type = static_cast<int16_t>(c.type);
    importer_->ImportDxfEntity(rec);
    EXPECT_EQ(doc_->m_strImportErrorLog, c.log);
  }
  EXPECT_TRUE(Objects().empty());
}

TEST_F(DxfImportTest, SplineInADrawingIsLoggedAndAttdefIsNot) {
  ASSERT_EQ(1, Import(OneEntity([](DxfBuilder& b) {
    b.G(0, "SPLINE").G(8, "L").G(70, "8").G(71, "3").G(72, "0").G(73, "0").G(74, "0");
    b.G(0, "ATTDEF").G(8, "L").Point(10, 0, 0, 0).G(40, 0.1).G(1, "D").G(3, "P").G(2, "TAG").G(70, "0");
  })));
  // The whole log is compared, so a line for the ATTDEF would fail the test too.
  EXPECT_EQ(doc_->m_strImportErrorLog, "SPLINE\t\tUnsupported Entity Skipped\t\t\t@@1\n");
}

// ---- Blocks ----

TEST_F(DxfImportTest, ThousandReferencedBlocksImportAndOneMoreIsRefused) {
  // The limit counts referenced blocks: 1000 still pass, and one more refuses the whole import,
  // including the line that has nothing to do with blocks.
  for (int count : {1000, 1001}) {
    SCOPED_TRACE(count);
    doc_->OnNewDocument();
    host_.shown.clear();
    Drawing d;
    d.layers.push_back({"L", 7});
    for (int i = 0; i < count; ++i)
      d.blocks.push_back([i](DxfBuilder& b) { Block(b, "B" + std::to_string(i), 0, 0, nullptr); });
    d.entities = [count](DxfBuilder& b) {
      for (int i = 0; i < count; ++i) Insert(b, "L", "B" + std::to_string(i), i, 0);
      Line(b, "L", 0, 0, 1, 0);
    };
    const int result = Import(d);
    const auto messages = host_.Messages();
    if (count == 1000) {
      EXPECT_EQ(result, 1);
      // Only the line remains, because the blocks are empty and their INSERTs make nothing.
      EXPECT_EQ(Objects().size(), 1u);
      EXPECT_TRUE(messages.empty());
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_TRUE(Objects().empty());
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0], "DXF/DWG Files must contain less than 1000 block definitons");
      EXPECT_EQ(host_.shown.back().type & ui::MB_ICONMASK, ui::MB_ICONINFORMATION);
      // A refusal must also clean up: the drawing is closed and the count that suspends painting
      // is back at 0.
      EXPECT_FALSE(importer_->Drawing().IsOpen());
      EXPECT_EQ(doc_->m_bPaintSuspended, 0);
    }
  }
}

TEST_F(DxfImportTest, CancelDuringTheBlockPassSkipsTheModelSpace) {
  Drawing d;
  d.layers.push_back({"L", 7});
  for (int i = 0; i < 5; ++i) d.blocks.push_back([i](DxfBuilder& b) { Block(b, "B" + std::to_string(i), 0, 0, nullptr); });
  d.entities = [](DxfBuilder& b) {
    for (int i = 0; i < 5; ++i) Insert(b, "L", "B" + std::to_string(i), i, 0);
    Line(b, "L", 0, 0, 1, 0);
  };
  // The second pump falls into the pass over the five blocks, so at least one has been scanned but
  // not all.
  host_.ClickAtPump(2, res::IDD_PROGRESS, res::IDC_PROGRESS_CANCEL);
  // A cancelled import still returns 1, as does the one cancelled among the entities below.
  ASSERT_EQ(1, Import(d));
  EXPECT_LT(importer_->blocksScanned, 5);
  EXPECT_GE(importer_->blocksScanned, 1);
  EXPECT_TRUE(Objects().empty());
  EXPECT_EQ(importer_->m_anConverted[DxfImporter::kLine], 0);
}

TEST_F(DxfImportTest, CancelDuringTheEntityPassKeepsWhatWasConverted) {
  Drawing d = OneEntity([](DxfBuilder& b) {
    for (int i = 0; i < 20; ++i) Line(b, "L", 0, i * 0.1, 1, i * 0.1);
  });
  // With no blocks to scan, the sixth pump falls among the 20 lines.
  host_.ClickAtPump(6, res::IDD_PROGRESS, res::IDC_PROGRESS_CANCEL);
  ASSERT_EQ(1, Import(d));
  const size_t made = Objects().size();
  EXPECT_GT(made, 0u);
  EXPECT_LT(made, 20u);
  EXPECT_EQ(importer_->m_anConverted[DxfImporter::kLine], static_cast<long>(made));
  // The layer has its name although the run was cut short, so the objects that are kept do not end
  // up on a nameless layer.
  EXPECT_EQ(doc_->m_astrLayerName[static_cast<size_t>(Objects()[0]->m_nLayer)], "L");
  EXPECT_FALSE(importer_->Drawing().IsOpen());
}

// ---- Units and scale ----

TEST_F(DxfImportTest, ScaleTextsThatAreNoPositiveNumberCountAsOne) {
  // The first three count as 1. The text "1.0" is the ordinary case, and "2.5" shows that a valid
  // scale does take effect: 2500000 instead of 1000000.
  for (const char* scale : {"0", "-2", "abc", "1.0", "2.5"}) {
    SCOPED_TRACE(scale);
    doc_->OnNewDocument();
    ASSERT_EQ(1, Import(OneEntity([](DxfBuilder& b) { Line(b, "L", 0, 0, 1, 0); }),
                        [&](DxfImportSelection& s) { s.m_strScale = scale; }));
    auto obj = Objects();
    ASSERT_EQ(obj.size(), 1u);
    const double expect = std::string(scale) == "2.5" ? 2500000.0 : 1000000.0;
    EXPECT_DOUBLE_EQ(obj[0]->m_pVertices[1].m_dX - obj[0]->m_pVertices[0].m_dX, expect);
  }
}

TEST_F(DxfImportTest, UnitsScaleTheDrawingAndChooseTheDocumentUnits) {
  struct Case {
    int index;
    double microInchPerUnit;
    int docUnits;
  };
  // The metric rows are derived from 39370 millionths of an inch to the millimetre, and they alone
  // set the document units to 1.
  const Case cases[] = {{0, 1000000.0, 0}, {1, 39370.0, 1}, {2, 393700.0, 1},
                        {3, 1000.0, 0},    {4, 39.37, 1},   {5, 1.0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    doc_->OnNewDocument();
    // The import may change the number of decimals while it runs, so the value is set here to see
    // it restored.
    doc_->m_nDecimals = 4;
    ASSERT_EQ(1, Import(OneEntity([](DxfBuilder& b) { Line(b, "L", 0, 0, 1000, 0); }),
                        [&](DxfImportSelection& s) { s.m_nUnits = c.index; }));
    // The tolerance is relative, since the scales reach from 1 to 1000000.
    EXPECT_NEAR(importer_->m_dDxfScale, c.microInchPerUnit, 1e-9 * c.microInchPerUnit);
    EXPECT_EQ(doc_->m_nUnits, c.docUnits);
    EXPECT_EQ(doc_->m_nDecimals, 4);  // the number format comes back
  }
}

// ---- Fonts, UCS, layers ----

TEST_F(DxfImportTest, FirstSelectionListsLayersSortedWithTheProfileRows) {
  WriteProfileInt("DXFIn", "FillClosed", 1);
  WriteProfileInt("DXFIn", "Units", 3);
  Drawing d;
  // The mix of upper and lower case shows that the sorting ignores it: A comes before b.
  d.layers = {{"0", 7}, {"b", 1}, {"A", 2}, {"c", 3}};
  d.styleFonts = {"txt", "C:\\fonts\\arial.ttf", "romand.shx", "nosuchface.TTF"};
  d.blocks.push_back([](DxfBuilder& b) { Block(b, "PAD", 0, 0, nullptr); });
  ASSERT_TRUE(importer_->OpenDrawing(Write(d)));
  DxfImportSelection s = importer_->BuildFirstSelection();
  EXPECT_EQ(s.m_astrLayerNames, (std::vector<std::string>{"0", "A", "b", "c"}));
  EXPECT_EQ(s.m_astrLayerFlags, std::vector<std::string>(4, "ON"));
  // There is one row of settings for each layer, in the same order as the names.
  EXPECT_EQ(s.m_astrLayerRows, std::vector<std::string>(4, "1,0,0,1,0"));
  // A TrueType style takes its face from the face table; one not in it gets
  // the import's default font.
  EXPECT_EQ(s.m_astrStyleFonts, (std::vector<std::string>{"txt.shx", "Arial", "romand.shx", "DEFAULTFONT"}));
  EXPECT_EQ(importer_->m_aDxfStyleHandles.size(), 4u);
  EXPECT_NE(std::find(s.m_astrBlockNames.begin(), s.m_astrBlockNames.end(), "PAD"), s.m_astrBlockNames.end());
  EXPECT_EQ(s.m_nUnits, 3);
  EXPECT_EQ(s.m_strScale, "1.0");
}

TEST_F(DxfImportTest, DefaultFontIsReplacedByTheTextStyleWithOneLogLine) {
  Drawing d = OneEntity(nullptr);
  // Only a face the face table does not know falls back to the default.
  d.styleFonts = {"nosuchface.ttf", "txt", "arial.ttf"};
  ASSERT_EQ(1, Import(d));
  // The selection still holds DEFAULTFONT for the unknown face; the run replaces it with
  // romans.shx. The other two styles keep their fonts and add nothing to the log.
  EXPECT_EQ(importer_->m_aDxfStyleFonts, (std::vector<std::string>{"romans.shx", "txt.shx", "Arial"}));
  EXPECT_EQ(doc_->m_strImportErrorLog, "Font Replaced with romans.shx\t\t\t@@1\n");
}

TEST_F(DxfImportTest, UcsOriginMovesTheDocumentOriginOnlyForXOrY) {
  Drawing d = OneEntity([](DxfBuilder& b) { Line(b, "L", 0, 0, 1, 0); });
  d.ucsGiven = true;
  d.ucs[0] = 1;
  d.ucs[1] = 2;
  ASSERT_EQ(1, Import(d));
  const double x1 = doc_->m_dOriginX, y1 = doc_->m_dOriginY;
  EXPECT_NE(doc_->m_strImportErrorLog.find("Adjust to UCS Origin: X:1.000  Y:2.000\t\t\t@@1\n"), std::string::npos);

  // The new document puts the origin back, so the second run serves as the unshifted reference.
  // Its UCS has only a z value, which neither moves the origin nor leaves a log line.
  doc_->OnNewDocument();
  d.ucs[0] = 0;
  d.ucs[1] = 0;
  d.ucs[2] = 5;
  ASSERT_EQ(1, Import(d));
  EXPECT_EQ(doc_->m_strImportErrorLog.find("UCS"), std::string::npos);
  // The origin counts thousandths of an inch, so a UCS origin of (1, 2) moves it by -1000 and
  // -2000.
  EXPECT_DOUBLE_EQ(x1 - doc_->m_dOriginX, -1000.0);
  EXPECT_DOUBLE_EQ(y1 - doc_->m_dOriginY, -2000.0);
}

TEST_F(DxfImportTest, LayerNamedLikeAnExistingOneAddsToIt) {
  // The names differ only in case and still match, so the COPPER line goes to layer 3.
  doc_->m_astrLayerName[3] = "Copper";
  doc_->m_astrLayerFile[3] = "Copper";
  Drawing d;
  d.layers = {{"0", 7}, {"COPPER", 1}, {"Other", 7}};
  d.entities = [](DxfBuilder& b) {
    Line(b, "COPPER", 0, 0, 1, 0);
    Line(b, "Other", 0, 0, 1, 0);
  };
  ASSERT_EQ(1, Import(d));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 2u);
  EXPECT_EQ(obj[0]->m_nLayer, 3);
  EXPECT_NE(obj[1]->m_nLayer, 3);
  EXPECT_EQ(doc_->m_astrLayerName[static_cast<size_t>(obj[1]->m_nLayer)], "Other");
  // The existing layer keeps its number but takes the colour of the drawing's layer, here 1 for
  // red.
  EXPECT_EQ(doc_->m_aclrLayerDraw[3], RGB(255, 0, 0));
}

TEST_F(DxfImportTest, LayersSwitchedOffAreSkippedWithoutALogLine) {
  Drawing d;
  d.layers = {{"0", 7}, {"Keep", 7}, {"Drop", 7}};
  d.entities = [](DxfBuilder& b) {
    Line(b, "Keep", 0, 0, 1, 0);
    Line(b, "Drop", 0, 0, 1, 0);
  };
  // The flags run parallel to the names. The names were sorted, so the layer is looked up by name
  // instead of by its place in the drawing.
  ASSERT_EQ(1, Import(d, [](DxfImportSelection& s) {
    for (size_t i = 0; i < s.m_astrLayerNames.size(); ++i)
      if (s.m_astrLayerNames[i] == "Drop") s.m_astrLayerFlags[i] = "OFF";
  }));
  EXPECT_EQ(Objects().size(), 1u);
  EXPECT_EQ(importer_->m_anSkipped[DxfImporter::kLine], 1);
  EXPECT_TRUE(doc_->m_strImportErrorLog.empty());
}

// ---- Extrusion ----

TEST_F(DxfImportTest, NegativeExtrusionReachesTheMirrorExceptForMtext) {
  // Makes a line while the MTEXT record is being handled, so that an object exists which the
  // mirror could wrongly be given. The copy keeps the record's negative extrusion, and the line's
  // points are filled in by hand.
  importer_->text = [this](const DxfEntityRecord& rec) {
    DxfEntityRecord line = rec;
    line.line.start[0] = 0;
    line.line.start[1] = 0;
    line.line.end[0] = 1;
    line.line.end[1] = 0;
    line.line.start[2] = line.line.end[2] = 0;
    importer_->ImportDxfLine(line);
  };
  // An ARC's points are in object coordinates and follow the extrusion;
  // a LINE's are world coordinates and stay as they are.
  ASSERT_EQ(1, Import(OneEntity([](DxfBuilder& b) {
    b.G(0, "ARC").G(8, "L").Point(10, 0, 0, 0).G(40, 1.0).G(50, 0.0).G(51, 90.0).Point(210, 0, 0, -1);
    b.G(0, "MTEXT").G(8, "L").Point(10, 0, 0, 0).G(40, 0.1).G(1, "T").Point(210, 0, 0, -1);
    b.G(0, "LINE").G(8, "L").Point(10, 0, 0, 0).Point(11, 1, 0, 0).Point(210, 0, 0, -1);
    b.G(0, "LINE").G(8, "L").Point(10, 0, 0, 0).Point(11, 2, 0, 0);
  })));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 4u);
  // Four objects were made from three records with negative extrusion and one without, yet only
  // the arc went to the mirror.
  ASSERT_EQ(importer_->mirrored.size(), 1u);
  EXPECT_EQ(importer_->mirrored[0], obj[0]);
}

// ---- Merge ----

TEST_F(DxfImportTest, MergeWithObjectsPresentAsksAndYesEmptiesTheDocument) {
  const auto withMerge = [](DxfImportSelection& s) { s.m_astrMergeDefinitions = {"M,0,L,0,0.0"}; };
  const Drawing d = OneEntity([](DxfBuilder& b) { Line(b, "L", 0, 0, 1, 0); });
  doc_->m_astrLayerName[1] = "Old";
  doc_->AddFlashObject(0, 0, 10, 1);
  // No leaves the document as it was: the import returns 0, the old flash stays and the drawing is
  // closed.
  host_.messageAnswers = {ui::IDNO};
  EXPECT_EQ(0, Import(d, withMerge));
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0],
            "DXF/DWG Import Merging Note: Data is Present\n\nTo Import DXF with Merging, an Empty database is "
            "Required.\nDo you Wish to Delete Existing Contents?");
  EXPECT_EQ(host_.shown.back().type & ui::MB_TYPEMASK, ui::MB_YESNO);
  EXPECT_EQ(Objects().size(), 1u);
  EXPECT_FALSE(importer_->Drawing().IsOpen());

  // Yes empties the document first, so the old flash is gone and layer 1 takes the name of the
  // merged layer M.
  host_.messageAnswers = {ui::IDYES};
  EXPECT_EQ(1, Import(d, withMerge));
  auto obj = Objects();
  ASSERT_EQ(obj.size(), 1u);
  EXPECT_EQ(obj[0]->m_nVertices, 2);
  EXPECT_EQ(doc_->m_astrLayerName[1], "M");
}

// ---- A full aperture table ----

TEST_F(DxfImportTest, FullApertureTableSkipsLinesAndArcsWithOneLine) {
  // Every slot is filled with a square of a different size, so there is neither a free slot nor a
  // round one that the default aperture could share.
  for (int s = 0; s < kApertureSlots; ++s) {
    doc_->m_astrApertureShape[static_cast<size_t>(s)] = "Square";
    doc_->m_pApertureSize[static_cast<size_t>(s)] = {100.0 + s, 100.0 + s};
  }
  ASSERT_EQ(1, Import(OneEntity([](DxfBuilder& b) {
    Line(b, "L", 0, 0, 1, 0);
    Arc(b, "L", 0, 0, 1, 0, 90);
  })));
  EXPECT_TRUE(Objects().empty());
  // Both entities share one line with their count, instead of one line each.
  EXPECT_EQ(doc_->m_strImportErrorLog, "Aperture Table Full\t\t2 Entities Skipped\t\t\t@@1\n");
}

// ---- The report ----

TEST_F(DxfImportTest, ReadReportIsWrittenWithCrLfOnlyWhenTheLogHasComplaints) {
  ASSERT_EQ(1, Import(OneEntity([](DxfBuilder& b) { Line(b, "L", 0, 0, 1, 0); })));
  EXPECT_FALSE(FileExists(importer_->m_strReportPath));
  // The report is shown with the kind "text", so no such entry may exist after an import without
  // complaints.
  for (const auto& shown : host_.shown) EXPECT_NE(shown.kind, "text");

  doc_->OnNewDocument();
  ASSERT_EQ(1, Import(OneEntity([](DxfBuilder& b) {
    b.G(0, "SPLINE").G(8, "L").G(70, "8").G(71, "3").G(72, "0").G(73, "0").G(74, "0");
  })));
  std::string bytes;
  // The raw bytes are read because the log itself uses bare line feeds, and only the file has CR
  // LF.
  ASSERT_TRUE(ReadFileBytes(importer_->m_strReportPath, bytes));
  EXPECT_EQ(bytes,
            "DXF/DWG Read Report\r\n===========================================\r\n"
            "SPLINE\t\tUnsupported Entity Skipped\t\t\t@@1\r\n");
  ASSERT_FALSE(host_.shown.empty());
  EXPECT_EQ(host_.shown.back().kind, "text");
  EXPECT_EQ(host_.shown.back().text, importer_->m_strReportPath);
}

// ---- Colours ----

TEST_F(DxfImportTest, ColourTablesBothWays) {
  // Colours 7 and 9 both give the same light grey, so the way back cannot be a plain reversal.
  // Numbers outside 1 to 9 give black.
  const std::vector<std::pair<int, COLORREF>> in = {
      {1, RGB(255, 0, 0)},     {2, RGB(255, 255, 0)},   {3, RGB(0, 255, 0)},     {4, RGB(0, 255, 255)},
      {5, RGB(0, 0, 255)},     {6, RGB(255, 0, 255)},   {7, RGB(192, 192, 192)}, {8, RGB(128, 128, 128)},
      {9, RGB(192, 192, 192)}, {0, 0},                  {10, 0},                 {256, 0}};
  for (const auto& [n, rgb] : in) EXPECT_EQ(DxfColorToRgb(n), rgb) << n;
  // The way back starts from colours the document can display. Light grey becomes 9, and 7 is kept
  // for white.
  const std::vector<std::pair<COLORREF, int>> out = {
      {doc_->NearestDisplayColor(192, 192, 192), 9}, {doc_->NearestDisplayColor(128, 128, 128), 8},
      {doc_->NearestDisplayColor(255, 255, 255), 7}, {doc_->NearestDisplayColor(255, 0, 255), 6},
      {doc_->NearestDisplayColor(0, 0, 255), 5},     {doc_->NearestDisplayColor(0, 255, 255), 4},
      {doc_->NearestDisplayColor(0, 255, 0), 3},     {doc_->NearestDisplayColor(255, 255, 0), 2},
      {doc_->NearestDisplayColor(255, 0, 0), 1}};
  for (const auto& [rgb, n] : out) EXPECT_EQ(RgbToDxfColor(*doc_, rgb), n) << n;
}

// ---- Opening ----

TEST_F(DxfImportTest, RefusedDrawingShowsTheReadersMessageAndImportsNothing) {
  const std::string path = dir_ + "/bad.dxf";
  // The file breaks off after group code 8, before the value that belongs to it.
  std::ofstream(path, std::ios::binary) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n";
  EXPECT_FALSE(importer_->OpenDrawing(path));
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_FALSE(host_.Messages()[0].empty());
  EXPECT_EQ(doc_->m_bPaintSuspended, 0);
  EXPECT_TRUE(Objects().empty());
  // Without an open drawing the run does nothing and returns 0, even with an empty selection.
  EXPECT_EQ(0, importer_->RunDxfImport(DxfImportSelection()));
}

TEST_F(DxfImportTest, RepairedCopyIsReadAndRemovedWithItsFolder) {
  const std::string folder = dir_ + "/repair";
  ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
  // With this path set, the importer's repair step reports success and hands back this copy.
  importer_->repairedCopy = folder + "/TEMP.DXF";
  std::ofstream(importer_->repairedCopy, std::ios::binary)
      << OneEntity([](DxfBuilder& b) { Line(b, "L", 0, 0, 1, 0); }).Text();
  const std::string original = dir_ + "/broken.dxf";
  // Nothing can be read from the original, so the one object found afterwards must come from the
  // copy.
  std::ofstream(original, std::ios::binary) << "garbage";
  // Goes through the free function, which covers opening, repair, import and removal in one call.
  ASSERT_EQ(1, ImportDxfFile(*importer_, original));
  EXPECT_EQ(Objects().size(), 1u);
  EXPECT_FALSE(FileExists(importer_->repairedCopy));
  EXPECT_FALSE(FolderExists(folder));
}

}  // namespace
}  // namespace dxfimporttest

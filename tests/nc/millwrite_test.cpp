// The rout/mill output: the program of a layer with its paths, arcs,
// routed circles, drill objects and step-and-repeat codes, the rout
// header, the export dialog and the three commands.  The expected files
// are written out by hand from the Excellon rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "shell/commandtarget.h"
#include "document/beam.h"
#include "nc/drillorder.h"
#include "nc/drillwrite.h"
#include "nc/excellon.h"
#include "nc/millexport.h"
#include "nc/millwrite.h"
#include "nc/ncobjects.h"
#include "platform/constants.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "resources/resource.h"
#include "resources/routres.h"
#include "tests/nc/fixture.h"

namespace nctest {
namespace {

using namespace vorplex;
using ui::HeadlessDialog;

// Document coordinates are whole micro-inches. Rounding to nearest matters because a product such
// as 2.0002 * 1e6 may land just below 2000200, and a plain cast would then lose a unit.
int U(double inches) { return static_cast<int>(std::lround(inches * 1e6)); }

// Tests build objects through the document's own edit calls, write them to a file in the test
// folder and compare the bytes. The helpers put objects on layer 1 unless told otherwise.
class MillWriteTest : public NcDocTest {
 protected:
  void SetUp() override {
    NcDocTest::SetUp();
    // Aperture and tool sizes are in ten-thousandths of an inch: 930 comes out as C0.0930 in the
    // rout header.
    Aperture(500, "Round", 930, 930);
    Aperture(501, "Round", 125, 125);
    NameLayer(1, "rout.rte", "Rout/Mill");
    // With no sorting, paths of the same tool come out in the order they were built, which the
    // expected files count on.
    doc_->m_nNcOrderMode = kNcSortNone;
    Format(2, 4, 0);
  }
  // May be called again in the middle of a test. The zero origin makes 1.0 inch in the document
  // 1.0 in the file, and the export scale is prepared after the digits and units are set. With
  // zero 0 leading zeros are dropped (1.0 in 2.4 is X10000), with 1 trailing zeros are dropped
  // (X01).
  void Format(int lead, int trail, int zero, int units = 0) {
    SetFormat(lead, trail, zero, units);
    doc_->m_dOriginX = doc_->m_dOriginY = 0.0;
    doc_->PrepareExportScale();
  }
  // Starts a path at (x, y) inches.
  void Start(double x, double y) { doc_->PushVertex(U(x), U(y), 0, 0.0, 0); }
  // Differs from Start in the third argument alone: 0 opens a path, 1 draws a line to the point.
  void LineTo(double x, double y) { doc_->PushVertex(U(x), U(y), 1, 0.0, 0); }
  // An arc from the last point, which is not pushed again (the arc holds
  // its start), to (x, y) about (cx, cy).
  void ArcFromTo(double sx, double sy, double x, double y, double cx, double cy, int dir) {
    // PushArc wants the centre first, then start and end, whereas this helper takes start, end and
    // then centre.
    doc_->PushArc(DPoint(U(cx), U(cy)), DPoint(U(sx), U(sy)), DPoint(U(x), U(y)), dir);
  }
  // On a path m_dX carries the signed compensation and not a position: above zero gives G41, below
  // zero G42, and zero leaves both out. A null object is reported here but still returned to the
  // caller.
  COrvaneBeam* Commit(int dcode, double comp, int layer = 1) {
    COrvaneBeam* b = doc_->CommitEditBuffer(dcode, layer);
    EXPECT_NE(b, nullptr);
    if (b) {
      b->m_dX = comp;
      b->m_dY = kRoutMark;
    }
    return b;
  }
  // The drill code makes the writer put out a bare coordinate line, without the G00 and the
  // M15/M16 pair that surround a path.
  COrvaneBeam* Hit(int dcode, double x, double y, int layer = 1) {
    COrvaneBeam* b = doc_->AddFlashObject(U(x), U(y), dcode, layer);
    b->m_nNcCode = NcDrillHit;
    return b;
  }
  // Layer 0 stands for all layers. The default name is the same on every call, so a second Write
  // in a test replaces the first file.
  std::string Write(const std::string& header = "", bool step = false, int layer = 1,
                    const std::string& name = "out.rte") {
    EXPECT_TRUE(WriteMillFile(*doc_, layer, step, header, Path(name)));
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(Path(name), bytes));
    return bytes;
  }
  // Tool 2: compensation 0.0625, size 0.093, on D500.
  void ToolTwo() {
    BindTool(2, 500, 930);
    // A tool with compensation is called as T0202 instead of T02, and 625 reads 0.0625 in the
    // header's CP line.
    Tool(2).m_dComp = 625;
  }
  // A plunge vertex and four line vertices.
  COrvaneBeam* Rectangle(double comp) {
    // The tool plunges 0.1 inch below the first corner, so the first cut moves along Y alone. The
    // outline stays open: it ends at (1.0, 2.0) and does not return to the corner.
    Start(1.0, 0.9);
    LineTo(1.0, 1.0);
    LineTo(2.0, 1.0);
    LineTo(2.0, 2.0);
    LineTo(1.0, 2.0);
    return Commit(500, comp);
  }
};

// The compensation code stands between the G00 and the plunge M15, and G40 follows the M16. A word
// that has not changed is left out: on the way to (2.0, 1.0) the G01 and Y10000 still hold, so the
// line is just X20000.
TEST_F(MillWriteTest, PathWithLeftCompensationAndWithout) {
  ToolTwo();
  Rectangle(0.0625);
  EXPECT_EQ(Write(),
            "T0202\r\nG00X10000Y9000\r\nG41\r\nM15\r\nG01Y10000\r\nX20000\r\nY20000\r\nX10000\r\nM16\r\nG40\r\n"
            "M30\r\n");
  Objects()[0]->m_dX = -0.0625;
  EXPECT_EQ(Write(),
            "T0202\r\nG00X10000Y9000\r\nG42\r\nM15\r\nG01Y10000\r\nX20000\r\nY20000\r\nX10000\r\nM16\r\nG40\r\n"
            "M30\r\n");
  // The side comes from the object and the tool line from the tool. The tool keeps its 625, so
  // T0202 stays while G41, G42 and G40 go.
  Objects()[0]->m_dX = 0.0;
  EXPECT_EQ(Write(), "T0202\r\nG00X10000Y9000\r\nM15\r\nG01Y10000\r\nX20000\r\nY20000\r\nX10000\r\nM16\r\nM30\r\n");
  EXPECT_TRUE(LastMillWrite().written);
  // Three files were written with one path in each, so a count of 1 shows that the record starts
  // afresh with every write.
  EXPECT_EQ(LastMillWrite().counts[2], 1);
}

TEST_F(MillWriteTest, EveryPathStartsWithBothAxes) {
  // The second path starts where the first ended: G00 still states both
  // axes ("G00XY" is never written).
  ToolTwo();
  Start(1.0, 1.0);
  LineTo(2.0, 1.0);
  Commit(500, 0.0);
  Start(2.0, 1.0);
  LineTo(2.0, 3.0);
  Commit(500, 0.0);
  // The tool is not called again for the second path, but G01 is, because the G00 before it
  // replaced the mode. After the G00 the unchanged axis is left out again: G01Y30000 has no X.
  EXPECT_EQ(Write(),
            "T0202\r\nG00X10000Y10000\r\nM15\r\nG01X20000\r\nM16\r\n"
            "G00X20000Y10000\r\nM15\r\nG01Y30000\r\nM16\r\nM30\r\n");
}

TEST_F(MillWriteTest, ClockwiseArcsAfterALine) {
  BindTool(1, 500, 930);
  Start(1.0, 1.0);
  ArcFromTo(2.0, 1.0, 2.5, 0.5, 2.0, 0.5, kArcClockwise);   // radius 0.5, a quarter
  ArcFromTo(2.5, 0.5, 3.0, 0.0, 2.5, 0.0, kArcClockwise);   // the same radius and turn
  Commit(500, 0.0);
  // The path's start (1.0, 1.0) is not the arc's start (2.0, 1.0), hence the G01 line between
  // them. A is the radius in output units, 0.5 inch being 5000 in 2.4. The second arc keeps both
  // mode and radius, so it is written as its end point alone.
  EXPECT_EQ(Write(),
            "T01\r\nG00X10000Y10000\r\nM15\r\nG01X20000\r\nG02X25000Y5000A5000\r\nX30000Y0\r\nM16\r\nM30\r\n");
}

TEST_F(MillWriteTest, ANewRadiusAndATurnTheOtherWayGetTheirCodes) {
  BindTool(1, 500, 930);
  Start(1.0, 1.0);
  doc_->SetEditVertexCount(0);  // the arc holds its own start
  ArcFromTo(1.0, 1.0, 1.5, 0.5, 1.0, 0.5, kArcClockwise);   // r 0.5
  ArcFromTo(1.5, 0.5, 1.75, 0.25, 1.5, 0.25, kArcClockwise); // r 0.25: a new A
  ArcFromTo(1.75, 0.25, 2.0, 0.0, 2.0, 0.25, kArcCounterClockwise);  // G03 with its A
  Commit(500, 0.0);
  // The second arc changes the radius and not the mode, so it has an A without a G code. The third
  // has the same radius as the second, yet A2500 is repeated because G02 gave way to G03.
  EXPECT_EQ(Write(),
            "T01\r\nG00X10000Y10000\r\nM15\r\nG02X15000Y5000A5000\r\nX17500Y2500A2500\r\nG03X20000Y0A2500\r\n"
            "M16\r\nM30\r\n");
}

TEST_F(MillWriteTest, ThreeQuartersOfATurnInTwoMoves) {
  BindTool(1, 500, 930);
  Start(2.0, 1.0);
  doc_->SetEditVertexCount(0);  // the arc holds its own start
  // From the top of the circle counter-clockwise to its right side is 270 degrees. An end point
  // and a radius fit both a short and a long arc, so a turn above 180 degrees cannot be stated in
  // one such move.
  ArcFromTo(2.0, 1.0, 2.5, 0.5, 2.0, 0.5, kArcCounterClockwise);
  Commit(500, 0.0);
  // Split at the point opposite the start (2.0, 0.0); the second half has
  // the same mode and radius.
  EXPECT_EQ(Write(), "T01\r\nG00X20000Y10000\r\nM15\r\nG03Y0A5000\r\nX25000Y5000\r\nM16\r\nM30\r\n");
}

TEST_F(MillWriteTest, ATinyArcIsWrittenAsLines) {
  BindTool(1, 500, 930);
  Format(2, 5, 0);  // 1 unit = 10 micro-inches
  Start(1.0, 1.0);
  // Radius 100 micro-inches: a half turn over the top.
  ArcFromTo(2.0, 1.0, 2.0002, 1.0, 2.0001, 1.0, kArcClockwise);
  // The line after the arc shows that the writer is still in G01: its X300000 follows the arc's
  // last point with no code of its own.
  LineTo(3.0, 1.0);
  Commit(500, 0.0);
  const std::string file = Write();
  EXPECT_EQ(file.find("G02"), std::string::npos) << file;
  EXPECT_EQ(file.find("A"), std::string::npos) << file;
  // Searching backwards from position 0 can match nowhere but at the start of the file, so this is
  // a prefix test.
  EXPECT_EQ(file.rfind("T01\r\nG00X100000Y100000\r\nM15\r\nG01X200000\r\n", 0), 0u) << file;
  // Every vertex of the arc that moves the tool is a line of its own.
  size_t lines = 0;
  for (char ch : file) lines += ch == '\n';
  // Seven of the lines are not the arc's: T01, G00, M15, G01X200000, X300000, M16 and M30. More
  // than 30 in all therefore means at least 24 moves for the half turn.
  EXPECT_GT(lines, 30u) << file;
  EXPECT_NE(file.find("X200010\r\n"), std::string::npos) << file;  // over the top
  EXPECT_NE(file.find("X200020\r\nX300000\r\nM16\r\nM30\r\n"), std::string::npos) << file;
}

TEST_F(MillWriteTest, ToolLinesWithAndWithoutCompensation) {
  BindTool(7, 501, 125);
  BindTool(12, 500, 930);
  Hit(501, 1.0, 1.0);
  Hit(500, 2.0, 1.0);
  EXPECT_EQ(Write(), "T07\r\nX10000Y10000\r\nT12\r\nX20000Y10000\r\nM30\r\n");
  // The compensation's value does not show in the program; being nonzero, it makes the writer
  // repeat the tool number, T07 becoming T0707.
  Tool(7).m_dComp = 100;
  Tool(12).m_dComp = 100;
  EXPECT_EQ(Write(), "T0707\r\nX10000Y10000\r\nT1212\r\nX20000Y10000\r\nM30\r\n");
}

TEST_F(MillWriteTest, HitsBeforePathsToolByTool) {
  BindTool(1, 501, 125);
  BindTool(2, 500, 930);
  Start(1.0, 1.0);
  LineTo(2.0, 1.0);
  Commit(501, 0.0);
  Hit(500, 3.0, 3.0);
  Hit(501, 4.0, 4.0);
  Hit(502, 5.0, 5.0);  // no tool holds D502: left out, and said so
  // The hits of all tools come first and the paths after them, so T01 is called twice. The header
  // is passed without a final line end and the writer adds it.
  EXPECT_EQ(Write("M48\r\n%"),
            "M48\r\n%\r\nT01\r\nX40000Y40000\r\nT02\r\nX30000Y30000\r\nT01\r\nG00X10000Y10000\r\nM15\r\nG01X20000\r\n"
            "M16\r\nM30\r\n");
  // An object without a tool does not fail the write: Write has already checked for success, and
  // the loss shows in this count and in the message.
  EXPECT_EQ(LastMillWrite().unbound, 1);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "PLEASE NOTE:\n1 object(s) were not written:\nno tool is bound to their D-code.");
}

TEST_F(MillWriteTest, StepAndRepeatBlock) {
  BindTool(1, 501, 125);
  COrvaneBeam* b = Hit(501, 5.0, 5.0);
  // The number is an index into m_astrStepRepeat, so the array needs two entries for code 1.
  b->m_nStepRepeat = 1;
  doc_->m_astrStepRepeat.resize(2);
  // After the leading 1 come 3 across, 2 up, a step of 0.5 in X and one of 1.2 in Y. The pattern
  // itself is not counted as a repeat, so 2 up becomes R1M02Y12000 and 3 across becomes
  // R2M02X5000.
  doc_->m_astrStepRepeat[1] = "1,3,2,0.5,1.2";
  EXPECT_EQ(Write("", true),
            "T01\r\nM25\r\nX50000Y50000\r\nM01\r\nR1M02Y12000\r\nM02\r\nM01\r\nR2M02X5000\r\nM02\r\nM08\r\nM30\r\n");
}

TEST_F(MillWriteTest, RoutedCircleAndDrilledShapes) {
  BindTool(1, 501, 125);
  // A routed circle as the reader makes it: the centre, then two half arcs
  // from the top.
  Start(1.0, 1.0);
  ArcFromTo(1.0, 1.1, 1.0, 0.9, 1.0, 1.0, kArcCounterClockwise);
  ArcFromTo(1.0, 0.9, 1.0, 1.1, 1.0, 1.0, kArcCounterClockwise);
  COrvaneBeam* circle = Commit(501, 0.0);
  // The code decides the output: the vertices of both half arcs shrink to one G33 line with the
  // centre and the radius, 0.1 inch being A1000.
  circle->m_nNcCode = NcCircleG33;
  // A slot.
  COrvaneBeam* slot = doc_->AddSegmentObject(DPoint(U(2.0), U(2.0)), DPoint(U(3.0), U(2.0)), 501, 1);
  // A slot is one line with G85 between its ends. The second end leaves out Y20000, which it
  // shares with the first.
  slot->m_nNcCode = NcDrillSlotG85;
  EXPECT_EQ(Write(), "T01\r\nG33X10000Y10000A1000\r\nX20000Y20000G85X30000\r\nM30\r\n");
}

TEST_F(MillWriteTest, VerticalDrillTextWritesItsLineAndNoStrokes) {
  InstallRomans(dir_);
  Format(2, 4, 1);
  ReadExcellonBytes(*doc_, "T01C0.0125\nM98,A1\nX01Y04\n", "t.rte", 0.093, 1, 2);
  ASSERT_EQ(LastExcellonRead().texts, 1);
  // The format is set again so that the written file does not depend on what the read left in the
  // document.
  Format(2, 4, 1);
  EXPECT_EQ(Write(), "T01\r\nM98,A1\r\nX01Y04\r\nM30\r\n");
}

TEST_F(MillWriteTest, RoutHeaderWithCompensationAndDepth) {
  ToolTwo();
  Tool(2).m_dDepth = -500;
  // The arguments run lead, trail, units, zero, while Format takes zero before units. The depth of
  // -500 appears in this header; the two below, with zero 0 and 2, end the tool line at the size.
  EXPECT_EQ(RoutHeaderText(*doc_, 2, 4, 0, 1),
            "G92\r\nM48\r\nINCH,LZ\r\nFMAT,2\r\nCP,2,0.0625\r\nT02C0.0930Z-000500\r\nDETECT,ON\r\n%\r\n");
  EXPECT_EQ(RoutHeaderText(*doc_, 2, 4, 0, 0),
            "G92\r\nM48\r\nINCH,TZ\r\nFMAT,2\r\nCP,2,0.0625\r\nT02C0.0930\r\nDETECT,ON\r\n%\r\n");
  // Metric sizes are converted from the same tool: 0.0625 * 25.4 = 1.5875 and 0.093 * 25.4 =
  // 2.3622. The header follows its arguments, as the document itself is still set to inch 2.4.
  EXPECT_EQ(RoutHeaderText(*doc_, 3, 3, 1, 2),
            "G92\r\nM48\r\nMETRIC\r\nFMAT,2\r\nCP,2,1.5875\r\nT02C2.3622\r\nDETECT,ON\r\n%\r\n");
}

TEST_F(MillWriteTest, AutomaticOrderOverThePendingList) {
  BindTool(1, 501, 125);
  doc_->m_nNcOrderMode = kNcSortAutomatic;
  doc_->m_nSortBand = 1000;
  // The hits are built in the order 3, 1, 2 along X, so a file in building order would start with
  // X30000 and fail the comparison.
  Hit(501, 3.0, 0.0);
  Hit(501, 1.0, 0.0);
  Hit(501, 2.0, 1.0);
  doc_->RecalcExtents();
  // Band 0 left to right, band 1 right to left.
  EXPECT_EQ(Write(), "T01\r\nX10000Y0\r\nX30000\r\nX20000Y10000\r\nM30\r\n");
}

TEST_F(MillWriteTest, AllLayersAndOneLayer) {
  BindTool(1, 501, 125);
  NameLayer(2, "two", "Rout/Mill");
  Hit(501, 1.0, 1.0, 1);
  Hit(501, 2.0, 2.0, 2);
  // Both hits use tool 1, so T01 is called once although they lie on different layers.
  EXPECT_EQ(Write("", false, 0), "T01\r\nX10000Y10000\r\nX20000Y20000\r\nM30\r\n");
  EXPECT_EQ(Write("", false, 2), "T01\r\nX20000Y20000\r\nM30\r\n");
}

TEST_F(MillWriteTest, FailedAndCancelledWritesLeaveTheTarget) {
  BindTool(1, 501, 125);
  for (int i = 0; i < 10; ++i) Hit(501, i * 0.1, 0.0);
  EXPECT_FALSE(WriteMillFile(*doc_, 1, false, "", Path("nofolder/out.rte")));
  EXPECT_EQ(Messages().back(), "PLEASE NOTE:\nCannot Open File for Mill/Route Output!\nFile: " + Path("nofolder/out.rte"));
  // The old content is the witness: a write that is cancelled half way must leave the target as it
  // was.
  ASSERT_TRUE(WriteFileAtomic(Path("out.rte"), "old"));
  // The ten hits give the writer enough work to reach the third pump, where the progress dialog's
  // Cancel is clicked.
  host_.ClickAtPump(3, res::IDD_PROGRESS, res::IDC_PROGRESS_CANCEL);
  EXPECT_FALSE(WriteMillFile(*doc_, 1, false, "", Path("out.rte")));
  EXPECT_TRUE(LastMillWrite().cancelled);
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(Path("out.rte"), bytes));
  EXPECT_EQ(bytes, "old");
  EXPECT_EQ(Messages().back(), "PLEASE NOTE:\nMill/Route Output Cancelled!\nFile: " + Path("out.rte") + " was not written.");
}

// ---- The dialog and the commands ----

class MillExportTest : public MillWriteTest {
 protected:
  void SetUp() override {
    MillWriteTest::SetUp();
    // Layer 2 is not a rout layer, so list positions and layer numbers part: position 2 is layer
    // 3. The list shows the file part of the name, edge.gbr, without the folder.
    NameLayer(3, "/boards/edge.gbr", "Rout/Mill");
    ToolTwo();
  }
  // Queues the reply to the next file dialog, so it must come before the call that opens the
  // dialog. An empty path stands for Cancel.
  void Answer(const std::string& path) {
    ui::FileDialogResult r;
    r.ok = !path.empty();
    if (r.ok) r.paths = {path};
    host_.fileAnswers.push_back(r);
  }
  static std::vector<std::string> Items(HeadlessDialog& d, int id) {
    std::vector<std::string> out;
    for (int i = 0; i < d.GetCount(id); ++i) out.push_back(d.GetItemText(id, i));
    return out;
  }
};

TEST_F(MillExportTest, DialogOpensOnAllLayersWithTheRoutHeader) {
  // With just Trail in the profile, the other settings take their defaults, which gives 2.4 here
  // instead of 2.3.
  WriteProfileInt("MillExport", "Trail", 4);
  Script(res::IDD_MILL_EXPORT, [this](HeadlessDialog& d) {
    EXPECT_EQ(d.GetCaption(), "Export Mill/Route Data...");
    EXPECT_TRUE(d.IsCentered());
    EXPECT_EQ(Items(d, res::IDC_MILLEXP_LAYER),
              (std::vector<std::string>{"All Layer(s)", "L1: rout.rte", "L3: edge.gbr"}));
    EXPECT_EQ(d.GetCurSel(res::IDC_MILLEXP_LAYER), 0);
    EXPECT_EQ(d.GetText(res::IDC_MILLEXP_FORMAT), "2.4 Trailing Abs Inch");
    // "Trailing" in the format text names the zeros that are dropped, while LZ in the header names
    // those that are kept: both describe the same setting.
    EXPECT_EQ(d.GetText(res::IDC_MILLEXP_HEADER),
              "G92\r\nM48\r\nINCH,LZ\r\nFMAT,2\r\nCP,2,0.0625\r\nT02C0.0930\r\nDETECT,ON\r\n%\r\n");
    EXPECT_EQ(d.GetCheck(res::IDC_MILLEXP_STEP), 0);
    d.Click(ui::IDOK);
  });
  CMillExport dlg;
  ASSERT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(dlg.m_nLayer, 0);
  EXPECT_EQ(dlg.BuildFormatText(), "2.4 Trailing Abs Inch");
  EXPECT_EQ(GetProfileInt("MillExport", "Lead", -1), 2);
  EXPECT_EQ(GetProfileInt("MillExport", "Step", -1), 0);
}

TEST_F(MillExportTest, TheTwoLayerChecks) {
  NameLayer(5, "/boards/", "Rout/Mill");  // a name without a file part: "L5: " does not read back
  Script(res::IDD_MILL_EXPORT, [this](HeadlessDialog& d) {
    ASSERT_EQ(Items(d, res::IDC_MILLEXP_LAYER).back(), "L5: ");
    d.SetCurSel(res::IDC_MILLEXP_LAYER, -1);  // nothing chosen
    d.Click(ui::IDOK);
    EXPECT_EQ(Messages().back(),
              "No Mill Layer has been Selected!\nPlease Select an Existing Layer for Mill Data Output.");
    EXPECT_TRUE(d.Select(res::IDC_MILLEXP_LAYER, 3));
    // A refused OK leaves the dialog open, which is why the script can choose again and must end
    // with Cancel.
    d.Click(ui::IDOK);
    EXPECT_EQ(Messages().back(),
              "System Error\n\nError Processing Mill Layer Information.\nPlease Exit and Try Again!");
    d.Click(ui::IDCANCEL);
  });
  CMillExport empty;
  EXPECT_EQ(empty.DoModal(), ui::IDCANCEL);
  // A fallback of -1 coming back means that neither the refused OKs nor the Cancel stored the
  // settings.
  EXPECT_EQ(GetProfileInt("MillExport", "Lead", -1), -1);
  Script(res::IDD_MILL_EXPORT, [](HeadlessDialog& d) {
    EXPECT_TRUE(d.Select(res::IDC_MILLEXP_LAYER, 2));
    d.Click(ui::IDOK);
  });
  CMillExport three;
  ASSERT_EQ(three.DoModal(), ui::IDOK);
  EXPECT_EQ(three.m_nLayer, 3);
}

TEST_F(MillExportTest, HeaderFilesKeepCodesFrom128) {
  const std::string hdr = Path("my.hdr");
  // The literal is split because a hex escape takes in every hex digit that follows: in one piece,
  // \x01 and the 1 would be read as a single escape.
  ASSERT_TRUE(WriteFileAtomic(hdr, "M48\nT\x01" "1\tC\n\xB0%\n"));
  Answer(hdr);
  Script(res::IDD_MILL_EXPORT, [](HeadlessDialog& d) {
    EXPECT_TRUE(d.ChooseMenu(res::IDM_HEADERFILE_OPEN));
    // The control code becomes a space, and the tab fills up to column 8 with five spaces, since
    // "T 1" takes three. The byte 0xB0 must come through unchanged.
    EXPECT_EQ(d.GetText(res::IDC_MILLEXP_HEADER), "M48\r\nT 1     C\r\n\xB0%\r\n");
    d.Click(ui::IDCANCEL);
  });
  CMillExport dlg;
  dlg.DoModal();
}

TEST_F(MillExportTest, ExportChecksToolsAndTheUserOrderThenWrites) {
  // D-code 0 makes the tool count as undefined, and no other tool is bound.
  Tool(2).m_nDcode = 0;
  OnExportMillRout(*doc_);
  EXPECT_EQ(Messages().back(),
            "Export Mill/Route: No Tools have been defined!\n\nPlease Assign Tool(s) and Create proper Tool Paths "
            "before proceeding.");
  ToolTwo();
  doc_->m_nNcOrderMode = kNcSortUser;
  OnExportMillRout(*doc_);
  EXPECT_EQ(Messages().back(),
            "Export Mill/Rout: No objects have been selected for User Sort!\n\nPlease re-select the proper "
            "sort/optimize method and objects if neccessary.");
  // Both checks stop the command before a dialog opens.
  EXPECT_TRUE(host_.dialogs.empty());
  doc_->m_nNcOrderMode = kNcSortNone;
  Rectangle(0.0625);
  doc_->m_nCoordMode = 1;  // incremental in the document: the export is absolute, and it comes back
  Script(res::IDD_MILL_EXPORT, [](HeadlessDialog& d) {
    EXPECT_TRUE(d.Select(res::IDC_MILLEXP_LAYER, 1));
    EXPECT_TRUE(d.Type(res::IDC_MILLEXP_HEADER, "%"));
    d.Click(ui::IDOK);
  });
  Answer(Path("board.rte"));
  // The header typed as % comes out with a line end added. In 2.3 the position (1.0, 0.9) is 01000
  // and 00900, and without trailing zeros X01Y009.
  OnExportMillRout(*doc_);
  ASSERT_FALSE(host_.fileRequests.empty());
  EXPECT_EQ(host_.fileRequests.back().filter, "Mill/Rout Data File(*.rte)|*.rte||");
  EXPECT_EQ(host_.fileRequests.back().defaultExt, "rte");
  EXPECT_EQ(host_.fileRequests.back().fileName, "rout");
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(Path("board.rte"), bytes));
  // The dialog's default format: 2.3, trailing zeros kept.
  EXPECT_EQ(bytes,
            "%\r\nT0202\r\nG00X01Y009\r\nG41\r\nM15\r\nG01Y01\r\nX02\r\nY02\r\nX01\r\nM16\r\nG40\r\nM30\r\n");
  // The export ran absolute and with 3 decimals, so these two values show that the document's own
  // format is put back.
  EXPECT_EQ(doc_->m_nCoordMode, 1);
  EXPECT_EQ(doc_->m_nDecimals, 4);
}

TEST_F(MillExportTest, ToolTableCommandsMarkTheDocumentOnOk) {
  CommandTarget target;
  RegisterMillExportCommands(target, *doc_);
  for (int id : {ID_TABLES_NC_TOOLS, ID_DRILL_TABLE}) {
    // The flag is cleared on each pass, as the OK of the first command leaves it set and the
    // Cancel check for the second would then fail.
    doc_->SetModifiedFlag(false);
    Script(res::IDD_MILLTABLE, [](HeadlessDialog& d) { d.Click(ui::IDCANCEL); });
    EXPECT_TRUE(target.ExecuteCommand(id));
    EXPECT_FALSE(doc_->IsModified()) << id;
    Script(res::IDD_MILLTABLE, [](HeadlessDialog& d) { d.Click(ui::IDOK); });
    EXPECT_TRUE(target.ExecuteCommand(id));
    EXPECT_TRUE(doc_->IsModified()) << id;
  }
  EXPECT_TRUE(target.HandlesCommand(ID_FILE_EXPORT_MILL_ROUT));
}

}  // namespace
}  // namespace nctest

namespace nctest {
namespace {

// Rout files read, written and read again in a table of formats: the same
// paths (line vertices and arc ends within an output unit, arc radii and
// turn senses), compensation sides, routed circles, drilled circles and
// slots, texts.
struct RoutTripCase {
  int lead, trail, zero, units;
};

class RoutRoundTrip : public MillWriteTest, public ::testing::WithParamInterface<RoutTripCase> {
 protected:
  // Inside this class the name hides the fixture's Path(name) function, so tests here reach files
  // through Write, which belongs to the base class.
  struct Path {
    int code = 0;
    int side = 0;
    std::vector<std::pair<double, double>> ends;  // line vertices and arc ends
    std::vector<double> radii;                    // signed: + counter-clockwise
  };
  struct Seen {
    std::vector<Path> paths;
    std::vector<std::pair<std::string, int>> texts;
    std::vector<std::pair<double, double>> textAt;
  };
  // Reduces a layer to what must survive the trip. Entries follow the document's object order, and
  // the test pairs them by index, so the order must survive as well.
  Seen Look(int layer) {
    Seen s;
    for (COrvaneBeam* b : Objects()) {
      if (b->m_nLayer != layer) continue;
      // A text is a group whose head holds the string and whose first vertex gives the position.
      // The group's other members are skipped by the test below, as are hits, which have fewer
      // than two vertices.
      if (b->m_nGroup == kGroupHead) {
        s.texts.emplace_back(doc_->GetAttributeText(b), static_cast<int>(b->m_nNcCode));
        s.textAt.emplace_back(b->m_pVertices[0].m_dX, b->m_pVertices[0].m_dY);
        continue;
      }
      if (b->m_nGroup != 0 || b->m_nVertices < 2) continue;
      Path p;
      p.code = b->m_nNcCode;
      p.side = b->m_dX > 0 ? 1 : b->m_dX < 0 ? -1 : 0;
      for (int i = 0; i < b->m_nVertices; ++i) {
        const ImportVertex& v = b->m_pVertices[i];
        // Points along an arc are not compared one by one; the arc is judged by its ends, its
        // radius and its sense of turn.
        if (v.m_nArcFlag == 1) {
          // An arc: its run of arc points, from the vertex before it to
          // the vertex after it, with the bulge of its first point.
          if (i > 0 && b->m_pVertices[i - 1].m_nArcFlag != 1 && i + 1 < b->m_nVertices) {
            int e = i + 1;
            while (e < b->m_nVertices - 1 && b->m_pVertices[e].m_nArcFlag == 1) ++e;
            const DPoint s0(b->m_pVertices[i - 1].m_dX, b->m_pVertices[i - 1].m_dY);
            const DPoint e0(b->m_pVertices[e].m_dX, b->m_pVertices[e].m_dY);
            // The centre is returned in the globals g_dResultX and g_dResultY, so they must be
            // read before another call can overwrite them.
            doc_->ArcCenterFromBulge(s0, e0, v.m_dBulge);
            p.radii.push_back((v.m_dBulge > 0 ? 1 : -1) * PointDistance(DPoint(g_dResultX, g_dResultY), e0));
          }
          continue;
        }
        // A vertex repeating the one before (an arc's start) says nothing new.
        if (!p.ends.empty() && std::fabs(p.ends.back().first - v.m_dX) < 1 &&
            std::fabs(p.ends.back().second - v.m_dY) < 1)
          continue;
        p.ends.emplace_back(v.m_dX, v.m_dY);
      }
      s.paths.push_back(p);
    }
    return s;
  }
};

TEST_P(RoutRoundTrip, PathsArcsCirclesSlotsAndTextsComeBack) {
  const RoutTripCase& c = GetParam();
  InstallRomans(dir_);
  Format(2, 4, 1);
  // One example of each kind: a left path with arcs of both senses, a right path, G32 and G33
  // circles, a G84 circle, a G85 slot and a text.
  ReadExcellonBytes(*doc_,
                    "M48\nINCH,LZ\nT01C0.0930\nT02C0.0625\nCP,1,0.05\nCP,2,0.03\n%\n"
                    "T0101\nG00X01Y01\nG41\nM15\nG01X02\nG02X025Y005A005\nG03X03Y0A005\nM16\nG40\n"
                    "G00X04Y01\nG42\nM15\nG01X05\nY02\nM16\nG40\n"
                    "T0202\nG32X01Y04A001\nG33X02Y04A001\nX03Y04G84X001250\nX01Y05G85X02Y05\nM97,AB\nX01Y06\nM30\n",
                    "in.rte", 0.093, 1, 2);
  const Seen before = Look(1);
  ASSERT_EQ(before.paths.size(), 6u);  // two rout paths, two routed circles, the drilled circle, the slot
  ASSERT_EQ(before.paths[0].side, 1);
  ASSERT_EQ(before.paths[1].side, -1);
  ASSERT_EQ(before.paths[0].radii.size(), 2u);  // two rout paths, two routed circles, the drilled circle, the slot
  ASSERT_EQ(before.texts.size(), 1u);

  Format(c.lead, c.trail, c.zero, c.units);
  // Units come before zero in this call, the other way round from Format.
  const std::string file = Write(RoutHeaderText(*doc_, c.lead, c.trail, c.units, c.zero));
  Format(c.lead, c.trail, c.zero == 2 ? 1 : c.zero, c.units);
  // Reading back onto layer 5 keeps the copy apart from the originals, which stay on layer 1.
  ReadExcellonBytes(*doc_, file, "back.rte", 0.093, 5, 2);
  const Seen after = Look(5);

  // One output unit in micro-inches: 1000 for inch 2.3, about 39.4 for metric 3.3. The tolerance
  // adds one percent for rounding in the arithmetic.
  const double unit = (c.units == 1 ? 1e6 / 25.4 : 1e6) * std::pow(10.0, -c.trail);
  const double tol = unit * 1.01 + 1e-6;
  ASSERT_EQ(after.paths.size(), before.paths.size()) << file;
  for (size_t k = 0; k < before.paths.size(); ++k) {
    const Path& a = before.paths[k];
    const Path& b = after.paths[k];
    EXPECT_EQ(b.code, a.code) << k;
    EXPECT_EQ(b.side, a.side) << k;
    ASSERT_EQ(b.ends.size(), a.ends.size()) << k << "\n" << file;
    for (size_t i = 0; i < a.ends.size(); ++i) {
      EXPECT_NEAR(b.ends[i].first, a.ends[i].first, tol) << k << " " << i;
      EXPECT_NEAR(b.ends[i].second, a.ends[i].second, tol) << k << " " << i;
    }
    ASSERT_EQ(b.radii.size(), a.radii.size()) << k;
    // The radii are signed, so an arc that came back turning the other way would be off by twice
    // its radius.
    for (size_t i = 0; i < a.radii.size(); ++i) EXPECT_NEAR(b.radii[i], a.radii[i], tol) << k << " " << i;
  }
  EXPECT_EQ(after.texts, before.texts);
  ASSERT_EQ(after.textAt.size(), 1u);
  EXPECT_NEAR(after.textAt[0].first, before.textAt[0].first, tol);
  EXPECT_NEAR(after.textAt[0].second, before.textAt[0].second, tol);
}

INSTANTIATE_TEST_SUITE_P(Formats, RoutRoundTrip,
                         ::testing::Values(RoutTripCase{2, 3, 1, 0}, RoutTripCase{2, 4, 1, 0},
                                           RoutTripCase{2, 5, 1, 0}, RoutTripCase{2, 4, 0, 0},
                                           RoutTripCase{3, 3, 1, 1}, RoutTripCase{3, 4, 0, 1}));

}  // namespace
}  // namespace nctest

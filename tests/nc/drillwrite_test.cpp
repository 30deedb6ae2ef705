// The drill output: NC numbers and step-and-repeat codes, the header, the
// drill program of a layer with its report, the NC reports, and round trips
// through the Excellon reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "document/beam.h"
#include "nc/drillwrite.h"
#include "nc/excellon.h"
#include "nc/ncobjects.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "resources/resource.h"
#include "tests/nc/fixture.h"

namespace nctest {
namespace {

using namespace vorplex;

// Shared by the writer tests, the report tests and the round trips. Positions in the document are
// micro-inches, while tool and aperture sizes are tenths of a mil: 1.0 in is 1000000 as a
// position, and a size of 350 is 0.0350 in.
class DrillWriteTest : public NcDocTest {
 protected:
  // The format of a write (or of a read): no document origin, the export
  // scale prepared.
  void Format(int lead, int trail, int zero, int units = 0) {
    SetFormat(lead, trail, zero, units);
    doc_->m_dOriginX = doc_->m_dOriginY = 0.0;
    // Comes after the origin and the format are set, as the scale is prepared from the document's
    // current state; a test that changes the origin later calls it again.
    doc_->PrepareExportScale();
  }
  // 0.032 is the diameter in inches for a tool that states none. In a fresh document the first
  // tool read gets aperture D500, so a test can add objects to that tool by using D500.
  void Read(const std::string& text, int layer = 1) {
    ReadExcellonBytes(*doc_, text, "t.drl", 0.032, layer, 1);
  }
  // Writes layer 1 (order None unless set) and gives the file's bytes.
  std::string Write(const std::string& header, bool step = false, bool report = false, bool all = false,
                    const std::string& name = "out.drl", int layer = 1) {
    // The write must succeed here; tests of a failed or cancelled write call WriteDrillFile
    // themselves and check for false.
    EXPECT_TRUE(doc_->WriteDrillFile(layer, step, report, header, Path(name), all));
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(Path(name), bytes));
    return bytes;
  }
  // Takes inches and rounds to whole micro-inches, so 4.1 is stored as exactly 4100000 and can
  // later be compared with ==. The NC code matters: a flash with another code is written only when
  // the write is asked for all flashes.
  COrvaneBeam* Hit(int dcode, double xIn, double yIn, int layer = 1) {
    COrvaneBeam* b = doc_->AddFlashObject(static_cast<int>(std::lround(xIn * 1e6)),
                                          static_cast<int>(std::lround(yIn * 1e6)), dcode, layer);
    b->m_nNcCode = NcDrillHit;
    return b;
  }
  // The index is the number an object carries in m_nStepRepeat. The text holds that number, the
  // count in X, the count in Y and the two pitches in inches: "1,3,2,0.5,1.2" is three columns 0.5
  // in apart by two rows 1.2 in apart.
  void Definition(int def, const std::string& text) {
    if (doc_->m_astrStepRepeat.size() <= static_cast<size_t>(def)) doc_->m_astrStepRepeat.resize(def + 1);
    doc_->m_astrStepRepeat[static_cast<size_t>(def)] = text;
  }
};

// A value in micro-inches becomes a count of the last decimal: 125000 is 0.125 in, which is 1250
// counts at four decimals and 125 at three. Rule 1 then pads on the left to lead plus trail
// digits, giving 001250 or 00125; rules 0 and 2 do not pad. Trailing zeros stay here, while the X
// and Y words of a drill record drop them under rule 1.
TEST_F(DrillWriteTest, NcNumbersInTheCoordinateFormat) {
  struct Case {
    int lead, trail, zero, units;
    double value;
    const char* text;
  };
  const Case cases[] = {
      {2, 4, 1, 0, 125000.0, "001250\n"},  // leading zeros to 6 digits, trailing ones kept
      {2, 4, 0, 0, 125000.0, "1250\n"},
      {2, 4, 2, 0, 125000.0, "1250\n"},
      {2, 3, 1, 0, 125000.0, "00125\n"},
      {6, 5, 1, 0, 100.0, "10\n"},          // nine zeros wanted: none
      {2, 3, 1, 1, 1000000.0, "25400\n"},   // 1 in is 25.4 mm
      {2, 4, 1, 0, 124999.9999999, "001250\n"},  // arithmetic noise does not cost a unit
      {2, 6, 0, 0, 1234.0, "1234\n"},
  };
  for (const Case& c : cases) {
    Format(c.lead, c.trail, c.zero, c.units);
    EXPECT_EQ(doc_->FormatNcNumber(c.value), c.text) << c.lead << "." << c.trail << " zero " << c.zero;
  }
}

// Each axis with more than one step gives its own M01 block: R with the count less one, the pitch,
// then a bare M02 that stands for the last instance. Three columns thus become R2 and M02. Under
// rule 1 the pitch loses its trailing zeros: 0.5 in is 005000 at 2.4 and is written as 005. M08
// closes the whole.
TEST_F(DrillWriteTest, StepAndRepeatCodesAlongYThenX) {
  Format(2, 4, 1);
  doc_->m_dOriginX = 1234.0;  // an offset is a distance: the origin is not added
  doc_->PrepareExportScale();
  doc_->ResetGerberWriter(99999999);
  doc_->m_strGerberOut.clear();
  doc_->WriteNcStepRepeat(3, 2, 0.5, 1.2);
  EXPECT_EQ(doc_->m_strGerberOut, "M01\r\nR1M02Y012\r\nM02\r\nM01\r\nR2M02X005\r\nM02\r\nM08\r\n");
  EXPECT_EQ(doc_->m_gerberWriter.m_nLastX, 99999999);  // the writer's memory comes back

  struct Case {
    int nx, ny;
    double dx, dy;
    const char* text;
  };
  // An axis gives no block when its count is 1 or its pitch is 0, so a 1 x 1 repeat leaves just
  // M08. A sign stands before the padded digits: -0.25 in is -2500 counts, padded to -002500 and
  // cut to -0025.
  const Case cases[] = {
      {3, 1, 0.5, 1.2, "M01\r\nR2M02X005\r\nM02\r\nM08\r\n"},
      {3, 2, 0.5, 0.0, "M01\r\nR2M02X005\r\nM02\r\nM08\r\n"},
      {1, 1, 0.5, 1.2, "M08\r\n"},
      {2, 4, -0.25, 0.1, "M01\r\nR3M02Y001\r\nM02\r\nM01\r\nR1M02X-0025\r\nM02\r\nM08\r\n"},
  };
  for (const Case& c : cases) {
    doc_->m_strGerberOut.clear();
    doc_->WriteNcStepRepeat(c.nx, c.ny, c.dx, c.dy);
    EXPECT_EQ(doc_->m_strGerberOut, c.text) << c.nx << " x " << c.ny;
  }
  doc_->m_strGerberOut.clear();
}

// Size and depth are both tenths of a mil, but they are printed differently: the size with a
// decimal point, the depth as a count in the coordinate format. A depth of 500 is 0.05 in, so at
// 2.4 it is Z000500. Feed and speed appear only for the tool that has them.
TEST_F(DrillWriteTest, HeaderZeroModesToolNumbersAndDepth) {
  BindTool(1, 500, 350);
  BindTool(12, 501, 1250);
  Tool(12).m_dFeed = 200;
  Tool(12).m_dSpeed = 30;
  Tool(12).m_dDepth = 500;  // 0.05 in
  Tool(20).m_dSize = 0;     // no size: no line
  const std::string tools = "T01C0.0350\r\nT12C0.1250F200S30";
  const std::string tail = "DETECT,ON\r\n%\r\n";
  // The depth word goes with LZ. The same tool under TZ, or with no zero rule in the unit line, is
  // listed without its Z word, as the next two checks show.
  EXPECT_EQ(DrillHeaderText(*doc_, 2, 4, 0, 1),
            "G92\r\nM48\r\nINCH,LZ\r\nFMAT,2\r\n" + tools + "Z000500\r\n" + tail);
  EXPECT_EQ(DrillHeaderText(*doc_, 2, 4, 0, 0), "G92\r\nM48\r\nINCH,TZ\r\nFMAT,2\r\n" + tools + "\r\n" + tail);
  EXPECT_EQ(DrillHeaderText(*doc_, 2, 4, 0, 2), "G92\r\nM48\r\nINCH\r\nFMAT,2\r\n" + tools + "\r\n" + tail);
  // Millimetres: sizes over 393.7, the depth times 25.4 (0.05 in at 3
  // decimals: 50 counts, 1270 in mm).
  EXPECT_EQ(DrillHeaderText(*doc_, 2, 3, 1, 1), "G92\r\nM48\r\nMETRIC,LZ\r\nFMAT,2\r\nT01C0.8890\r\nT12C3.1750F200S30Z01270\r\n" + tail);
  Tool(12).m_dDepth = -500;
  EXPECT_NE(DrillHeaderText(*doc_, 2, 4, 0, 1).find("T12C0.1250F200S30Z-000500\r\n"), std::string::npos);
  // The document's own format.
  Format(2, 4, 0);
  EXPECT_EQ(doc_->BuildDrillHeader(), DrillHeaderText(*doc_, 2, 4, 0, 0));
}

// Tool 1 is bound and its aperture has a hit, but on layer 2. A tool without objects on the
// written layer gets no T line.
TEST_F(DrillWriteTest, AnEmptyLayerGivesHeaderG90AndM30) {
  Format(2, 3, 1);
  BindTool(1, 500, 350);
  Aperture(500, "Round", 350, 350);
  Hit(500, 1.0, 1.0, 2);  // another layer
  EXPECT_EQ(Write("G92\r\nM48\r\n%\r\n"), "G92\r\nM48\r\n%\r\nG90\r\nM30\r\n");
}

TEST_F(DrillWriteTest, GoldenDrillFile) {
  InstallRomans(dir_);
  Format(2, 4, 1);
  doc_->m_dOriginX = doc_->m_dOriginY = 0.0;
  Read("T01C0.0125\nX01Y02\nX03Y02G84X001250\nX01Y03G85X02Y03\nM97,AB\nX01Y04\n");
  ASSERT_EQ(LastExcellonRead().texts, 1);
  // The text read above defined one tool, which took D500, so this hit joins T01 and is written
  // after the objects that were read.
  COrvaneBeam* repeated = Hit(500, 5.0, 5.0);
  repeated->m_nStepRepeat = 1;
  Definition(1, "1,3,2,0.5,1.2");
  doc_->m_nNcOrderMode = 1;  // None: the object order
  Format(2, 4, 1);
  const std::string file = Write(doc_->BuildDrillHeader(), true);
  // Coordinates are modal: the circle follows a hit at Y 2 in and states just X03, and the slot's
  // end repeats no Y. The circle's diameter keeps its full width, 001250 for 0.125 in, where a
  // position would lose the last zero. The repeated hit stands between M25 and the repeat codes,
  // ahead of M30.
  EXPECT_EQ(file,
            "G92\r\nM48\r\nINCH,LZ\r\nFMAT,2\r\nT01C0.0125\r\nDETECT,ON\r\n%\r\n"
            "G90\r\nT01\r\n"
            "X01Y02\r\n"
            "X03G84X001250\r\n\r\n"
            "X01Y03G85X02\r\n"
            "M97,AB\r\nX01Y04\r\n"
            "M25\r\nX05Y05\r\n"
            "M01\r\nR1M02Y012\r\nM02\r\nM01\r\nR2M02X005\r\nM02\r\nM08\r\n"
            "M30\r\n");
}

TEST_F(DrillWriteTest, HeaderLineEnds) {
  Format(2, 3, 1);
  // CR LF lines come out as CR LF, never CR CR LF; a last line without its
  // end gets one, so G90 starts a line of its own.
  EXPECT_EQ(Write("M48\r\nINCH\r\n%"), "M48\r\nINCH\r\n%\r\nG90\r\nM30\r\n");
  EXPECT_EQ(Write("M48\n%\n"), "M48\r\n%\r\nG90\r\nM30\r\n");
  // With no header at all, G90 is the first line; no blank line is put before it.
  EXPECT_EQ(Write(""), "G90\r\nM30\r\n");
}

// Tools are written in the order of their numbers, whatever the D-codes: T03 with D501 comes
// before T09 with D500. T10 shares D501 with T03, finds nothing left and gets no line.
TEST_F(DrillWriteTest, ToolsOwnTheirDcodesAndUnboundObjectsAreCounted) {
  Format(2, 3, 0);
  Aperture(500, "Round", 350, 350);
  Aperture(501, "Round", 400, 400);
  Aperture(502, "Round", 450, 450);
  BindTool(3, 501, 400);
  BindTool(9, 500, 350);
  BindTool(10, 501, 400);  // the lower slot of D501 takes all of its objects
  Hit(500, 1.0, 0.0);
  Hit(501, 2.0, 0.0);
  Hit(502, 3.0, 0.0);  // no tool
  Hit(501, 4.0, 0.0);
  doc_->m_nNcOrderMode = 1;
  // After a tool change both axes are stated again: T09 writes X1000Y0 although Y was already 0.
  // Within a tool an unchanged axis is left out, hence the bare X4000.
  EXPECT_EQ(Write(""), "G90\r\nT03\r\nX2000Y0\r\nX4000\r\nT09\r\nX1000Y0\r\nM30\r\n");
  EXPECT_EQ(LastDrillWrite().unbound, 1);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("1 object(s) of the layer were not written"), std::string::npos);
  // Flashes of another NC code are hits only for the basic export.
  Hit(500, 5.0, 0.0)->m_nNcCode = 0;
  EXPECT_EQ(Write("", false, false, false), "G90\r\nT03\r\nX2000Y0\r\nX4000\r\nT09\r\nX1000Y0\r\nM30\r\n");
  // The last argument asks for all flashes, and the one at 5 in whose code was set to 0 now joins
  // T09, which raises its count to 2.
  EXPECT_EQ(Write("", false, false, true), "G90\r\nT03\r\nX2000Y0\r\nX4000\r\nT09\r\nX1000Y0\r\nX5000\r\nM30\r\n");
  EXPECT_EQ(LastDrillWrite().counts[9], 2);
}

// A row is one band high, counted from -32.5 in. Y 0.1 and 0.2 lie 32.6 and 32.7 in above that, so
// they are in row 32, which is even and runs left to right: X 1, then 3. Y 1.2 and 1.3 fall in row
// 33, which is odd and runs right to left: X 4, then 2. Within a row X decides, not Y.
TEST_F(DrillWriteTest, AutomaticOrderZigzagsInBands) {
  Format(2, 3, 0);
  Aperture(500, "Round", 100, 100);
  BindTool(1, 500, 100);
  // Band rows of 1000 mils from -32.5 in: two rows, the upper one right to left.
  Hit(500, 3.0, 0.1);
  Hit(500, 1.0, 0.2);
  Hit(500, 2.0, 1.2);
  Hit(500, 4.0, 1.3);
  doc_->RecalcExtents();
  doc_->m_nNcOrderMode = 0;
  doc_->m_nSortBand = 1000;
  EXPECT_EQ(Write(""), "G90\r\nT01\r\nX1000Y200\r\nX3000Y100\r\nX4000Y1300\r\nX2000Y1200\r\nM30\r\n");
}

// Mode 2 follows the list as it stands: the hit at 3 in comes before the one at 1 in, and the hit
// at 2 in, which is not listed, is not written.
TEST_F(DrillWriteTest, UserOrderIsKept) {
  Format(2, 3, 0);
  Aperture(500, "Round", 100, 100);
  BindTool(1, 500, 100);
  COrvaneBeam* a = Hit(500, 1.0, 0.0);
  COrvaneBeam* b = Hit(500, 2.0, 0.0);
  COrvaneBeam* c = Hit(500, 3.0, 0.0);
  doc_->m_nNcOrderMode = 2;
  doc_->m_listUserOrder.AddTail(c);
  doc_->m_listUserOrder.AddTail(a);
  EXPECT_EQ(Write(""), "G90\r\nT01\r\nX3000Y0\r\nX1000\r\nM30\r\n");
  (void)b;
  doc_->m_listUserOrder.RemoveAll();
}

// The list may name an object more than once. Both mentions are written and counted, and neither
// the repeat nor the tool that follows causes a message.
TEST_F(DrillWriteTest, AnObjectOrderedTwiceIsWrittenTwice) {
  Format(2, 3, 0);
  Aperture(500, "Round", 100, 100);
  Aperture(501, "Round", 200, 200);
  BindTool(1, 500, 100);
  BindTool(2, 501, 200);
  COrvaneBeam* a = Hit(500, 1.0, 0.0);
  COrvaneBeam* b = Hit(501, 2.0, 0.0);
  doc_->m_nNcOrderMode = 2;
  for (COrvaneBeam* o : {a, a, b}) doc_->m_listUserOrder.AddTail(o);
  // The second record of the same point states no axis: an empty line.
  EXPECT_EQ(Write(""), "G90\r\nT01\r\nX1000Y0\r\n\r\nT02\r\nX2000Y0\r\nM30\r\n");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(LastDrillWrite().counts[1], 2);
  doc_->m_listUserOrder.RemoveAll();
}

TEST_F(DrillWriteTest, TheSortKeepsATextWithItsHeadAndAnObjectNotPendingIsAnError) {
  Format(2, 3, 0);
  Aperture(500, "Round", 100, 100);
  Aperture(501, "Round", 200, 200);
  BindTool(1, 500, 100);
  BindTool(2, 501, 200);
  // A text head of tool 1 whose stroke has tool 2's D-code: the sort takes
  // the stroke with its head, so tool 2 finds only its hit.
  COrvaneBeam* head = doc_->AddSegmentObject(DPoint{1000000, 0}, DPoint{1000000, 3000}, 500, 1);
  head->m_nGroup = kGroupHead;
  head->m_nNcCode = NcDrillTextM97;
  // The last field is the text itself, which the record gives back as M97,HI. The head's first
  // vertex supplies the position line after it, X1000Y0.
  head->m_strAttr = "romans.shx,0,0,0,0,0.1,0,1,500,0,0,HI";
  COrvaneBeam* stroke = doc_->AddSegmentObject(DPoint{1000000, 0}, DPoint{1050000, 0}, 501, 1);
  stroke->m_nGroup = kGroupMember;
  Hit(501, 3.0, 0.0);
  doc_->RecalcExtents();
  doc_->m_nNcOrderMode = 0;
  // The stroke adds to the count of tool 1 but has no record of its own, since the M97 line stands
  // for the whole text. Tool 2 still gets its own hit.
  EXPECT_EQ(Write(""), "G90\r\nT01\r\nM97,HI\r\nX1000Y0\r\nT02\r\nX3000Y0\r\nM30\r\n");
  EXPECT_EQ(LastDrillWrite().counts[1], 2);  // the head and its stroke
  EXPECT_EQ(LastDrillWrite().counts[2], 1);
  EXPECT_TRUE(Messages().empty());
  // The stroke on another layer is pending nowhere: the error, once, and the
  // later tools find nothing.
  stroke->m_nLayer = 2;
  // The write itself still succeeds and the file is complete down to M30; the message is the sign
  // that objects are missing, here the hit of tool 2.
  EXPECT_EQ(Write(""), "G90\r\nT01\r\nM97,HI\r\nX1000Y0\r\nM30\r\n");
  EXPECT_EQ(Messages(), std::vector<std::string>{"Error While Processing Drill"});
}

// Without step-and-repeat codes the writer makes real copies for every step. Two hits times three
// columns times two rows give the twelve records and the count of 12.
TEST_F(DrillWriteTest, ADefinitionIsExpandedOnceForAllItsObjects) {
  Format(2, 3, 0);
  Aperture(500, "Round", 100, 100);
  BindTool(1, 500, 100);
  for (double x : {0.0, 0.1}) Hit(500, x, 0.0)->m_nStepRepeat = 1;
  Definition(1, "1,3,2,1.0,2.0");
  doc_->m_nNcOrderMode = 1;
  const int before = static_cast<int>(Objects().size());
  // Cleared first, so that the flag checked below can only come from the write. It ends up set
  // although the number of objects is back to what it was.
  doc_->SetModifiedFlag(false);
  const std::string file = Write("");
  // Two objects at six steps, row by row: y outside, x inside.
  EXPECT_EQ(file,
            "G90\r\nT01\r\nX0Y0\r\nX100\r\nX1000\r\nX1100\r\nX2000\r\nX2100\r\n"
            "X0Y2000\r\nX100\r\nX1000\r\nX1100\r\nX2000\r\nX2100\r\nM30\r\n");
  EXPECT_EQ(static_cast<int>(Objects().size()), before);  // the copies were temporary
  EXPECT_TRUE(doc_->IsModified());
  EXPECT_EQ(LastDrillWrite().counts[1], 12);
}

// The definition breaks off at its third field. Its two hits are written at their own places, and
// it counts as one bad definition with one message, not one for each object.
TEST_F(DrillWriteTest, AnUnreadableDefinitionIsWrittenOnceWhereItStands) {
  Format(2, 3, 0);
  Aperture(500, "Round", 100, 100);
  BindTool(1, 500, 100);
  Hit(500, 1.0, 0.0)->m_nStepRepeat = 1;
  Hit(500, 2.0, 0.0)->m_nStepRepeat = 1;
  Definition(1, "1,3,x");
  doc_->m_nNcOrderMode = 1;
  EXPECT_EQ(Write(""), "G90\r\nT01\r\nX1000Y0\r\nX2000\r\nM30\r\n");
  EXPECT_EQ(LastDrillWrite().badDefinitions, 1);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].find("Step & Repeat definition(s) could not be read"), std::string::npos);
  // With the codes asked for: no block, the objects as they stand.
  EXPECT_EQ(Write("", true), "G90\r\nT01\r\nX1000Y0\r\nX2000\r\nM30\r\n");
}

// The first two hits share definition 1 and stand in one M25 block, followed by one set of repeat
// codes. The plain hit at 3 in ends that run. Definition 2 has a count of 1 on both axes, so its
// block has M25 and M08 but no M01. Modal Y carries on through all of it.
TEST_F(DrillWriteTest, ConsecutiveObjectsOfADefinitionFormOneBlock) {
  Format(2, 3, 0);
  Aperture(500, "Round", 100, 100);
  BindTool(1, 500, 100);
  Hit(500, 1.0, 0.0)->m_nStepRepeat = 1;
  Hit(500, 2.0, 0.0)->m_nStepRepeat = 1;
  Hit(500, 3.0, 0.0);
  Hit(500, 4.0, 0.0)->m_nStepRepeat = 2;
  Definition(1, "1,2,1,1.5,0");
  Definition(2, "2,1,1,0,0");
  doc_->m_nNcOrderMode = 1;
  EXPECT_EQ(Write("", true),
            "G90\r\nT01\r\nM25\r\nX1000Y0\r\nX2000\r\nM01\r\nR1M02X1500\r\nM02\r\nM08\r\n"
            "X3000\r\nM25\r\nX4000\r\nM08\r\nM30\r\n");
}

// The report takes the output's name with .rpt and states the format, the units and whether repeat
// codes were asked for. Sizes in millimetres are the stored size over 393.7: 350 gives 0.8890 and
// 1250 gives 3.1750.
TEST_F(DrillWriteTest, ReportBesideTheFileInInchAndMillimetres) {
  Aperture(500, "Round", 350, 350);
  Aperture(501, "Round", 1250, 1250);
  BindTool(1, 500, 350);
  BindTool(12, 501, 1250);
  for (double x : {0.0, 1.0, 2.0}) Hit(500, x, 0.0);
  Hit(501, 0.0, 1.0);
  doc_->AddSegmentObject(DPoint{0, 0}, DPoint{1000, 0}, 501, 1);  // a track of the tool: counted, not written
  doc_->m_nNcOrderMode = 1;
  Format(2, 4, 1);
  Write("", false, true, false, "board.drl");
  std::string report;
  ASSERT_TRUE(ReadFileBytes(Path("board.rpt"), report));
  EXPECT_EQ(report, "Vorplex 2000  Drill Report\r\nDrill File: " + Path("board.drl") +
                        "\r\nFormat: 2.4\r\nUnits: English (Inch)\r\nStep & Repeat Codes Used: NO\r\n\r\n\r\n"
                        "TOOL\t\tSIZE\t\tCOUNT\r\n====\t\t======\t\t=====\r\n\r\n"
                        " 1 \t\t0.0350\t\t3\r\n 12 \t\t0.1250\t\t2\r\n");
  Format(2, 3, 1, 1);
  Write("", true, true, false, "Board");
  ASSERT_TRUE(ReadFileBytes(Path("Board.rpt"), report));
  EXPECT_EQ(report, "Vorplex 2000  Drill Report\r\nDrill File: " + Path("Board") +
                        "\r\nFormat: 2.3\r\nUnits: Metric (mm.)\r\nStep & Repeat Codes Used: YES\r\n\r\n\r\n"
                        "TOOL\t\tSIZE\t\tCOUNT\r\n====\t\t======\t\t=====\r\n\r\n"
                        " 1 \t\t0.8890\t\t3\r\n 12 \t\t3.1750\t\t2\r\n");
  // The report name replaces the extension of the last name only.
  EXPECT_EQ(DrillReportName("board.nc"), "board.rpt");
  EXPECT_EQ(DrillReportName("ab"), "ab.rpt");
  // The dot in the folder name is not taken for the start of an extension, so .rpt is added at the
  // end.
  EXPECT_EQ(DrillReportName("/x.y/ab"), "/x.y/ab.rpt");
}

// The call asks for a report too. As the drill file cannot be opened, it returns false with a
// single message, and no report appears either.
TEST_F(DrillWriteTest, AFileThatCannotBeOpenedIsReportedAndLeavesNothing) {
  Format(2, 3, 1);
  EXPECT_FALSE(doc_->WriteDrillFile(1, false, true, "", Path("nofolder/out.drl"), false));
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "PLEASE NOTE:\nCannot Open File for Drill Output!\nFile: " + Path("nofolder/out.drl"));
  EXPECT_FALSE(FileExists(Path("nofolder/out.rpt")));
}

// An older file already stands at the target. Its bytes must survive the cancel, so output may
// reach that name only once the write has run to its end.
TEST_F(DrillWriteTest, ACancelledWriteLeavesTheTargetAsItWas) {
  Format(2, 3, 1);
  Aperture(500, "Round", 100, 100);
  BindTool(1, 500, 100);
  for (int i = 0; i < 10; ++i) Hit(500, i * 0.1, 0.0);
  ASSERT_TRUE(WriteFileAtomic(Path("out.drl"), "old"));
  // Cancel is clicked while the progress dialog is up and the ten hits are being written. The
  // report was requested as well and must not be left behind.
  host_.ClickAtPump(3, res::IDD_PROGRESS, res::IDC_PROGRESS_CANCEL);
  EXPECT_FALSE(doc_->WriteDrillFile(1, false, true, "", Path("out.drl"), false));
  EXPECT_TRUE(LastDrillWrite().cancelled);
  std::string bytes;
  ASSERT_TRUE(ReadFileBytes(Path("out.drl"), bytes));
  EXPECT_EQ(bytes, "old");
  EXPECT_FALSE(FileExists(Path("out.rpt")));
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "PLEASE NOTE:\nDrill Output Cancelled!\nFile: " + Path("out.drl") + " was not written.");
}

class NcReportTest : public DrillWriteTest {};

// These reports cover the whole document, unlike the one written beside a drill file. Tool 1 has
// two hits on layer 1 and one on layer 2, which makes 3; tool 2 has two rout paths, which appear
// in the rout report with their length and not among the drill hits.
TEST_F(NcReportTest, DrillAndRoutReportsInInchAndMillimetres) {
  Format(2, 4, 1);
  Read("T01C0.0350\nX01Y01\nX02Y01\nT02C0.100\nG00X0Y0\nG01X01Y0\nG01X01Y01\nM16\nG00X0Y0\nG03X02Y0A01\nM16\n", 1);
  Read("T01C0.0350\nX03Y01\n", 2);  // every layer counts
  Hit(Tool(1).m_nDcode + 7, 1.0, 1.0);  // no tool: not counted
  double arcChords = 0.0;
  // For a rout path m_dY holds a mark rather than a position, so a nonzero value picks out the two
  // paths. The second is a half circle of radius 1 in, whose true length is pi inches; the sum of
  // its chords must come out slightly below that.
  const std::vector<COrvaneBeam*> paths = [&] {
    std::vector<COrvaneBeam*> out;
    for (COrvaneBeam* b : Objects())
      if (b->m_nVertices > 1 && b->m_dY != 0.0) out.push_back(b);
    return out;
  }();
  ASSERT_EQ(paths.size(), 2u);
  for (int i = 1; i < paths[1]->m_nVertices; ++i)
    arcChords += std::hypot(paths[1]->m_pVertices[i].m_dX - paths[1]->m_pVertices[i - 1].m_dX,
                            paths[1]->m_pVertices[i].m_dY - paths[1]->m_pVertices[i - 1].m_dY);
  EXPECT_LT(arcChords, kPi * 1e6);  // the chords of the stored points, not the arc
  EXPECT_GT(arcChords, 3.1e6);

  doc_->m_nUnits = 0;
  doc_->WriteDrillReport(Path("Drill.RPT"));
  doc_->WriteRoutMillReport(Path("Rout.RPT"));
  std::string drill, rout;
  ASSERT_TRUE(ReadFileBytes(Path("Drill.RPT"), drill));
  ASSERT_TRUE(ReadFileBytes(Path("Rout.RPT"), rout));
  EXPECT_EQ(drill, "Vorplex 2000  Drill Report\r\nUnits: English (Inch)\r\n\r\nTOOL\t\tSIZE\t\tCOUNT\r\n"
                   "====\t\t======\t\t=====\r\n\r\n 1 \t\t0.0350\t\t3\r\n");
  // The first path runs 1 in along X and 1 in along Y, which gives the 2.0; the chords of the
  // second are added in inches. In millimetres the sum is multiplied by 25.4 and the size 1000 is
  // shown as 2.5400.
  EXPECT_EQ(rout, "Vorplex 2000  Rout-Mill Report\r\nUnits: English (Inch)\r\n\r\nTOOL\t\tSIZE\t\tCOUNT\tDIST\r\n"
                  "====\t\t======\t\t=====\t====\r\n\r\n" +
                      StrFormat(" 2 \t\t0.1000\t\t2\t%.4lf\r\n", 2.0 + arcChords * 1e-6));
  doc_->m_nUnits = 1;
  doc_->WriteDrillReport(Path("Drill.RPT"));
  doc_->WriteRoutMillReport(Path("Rout.RPT"));
  ASSERT_TRUE(ReadFileBytes(Path("Drill.RPT"), drill));
  ASSERT_TRUE(ReadFileBytes(Path("Rout.RPT"), rout));
  EXPECT_EQ(drill, "Vorplex 2000  Drill Report\r\nUnits: Metric (mm.)\r\n\r\nTOOL\t\tSIZE\t\tCOUNT\r\n"
                   "====\t\t======\t\t=====\r\n\r\n 1 \t\t0.8890\t\t3\r\n");
  EXPECT_EQ(rout, "Vorplex 2000  Rout-Mill Report\r\nUnits: Metric (mm.)\r\n\r\nTOOL\t\tSIZE\t\tCOUNT\tDIST\r\n"
                  "====\t\t======\t\t=====\t====\r\n\r\n" +
                      StrFormat(" 2 \t\t2.5400\t\t2\t%.4lf\r\n", (2.0 + arcChords * 1e-6) * 25.4));
}

TEST_F(NcReportTest, WithoutHitsOnlyTheHeadingAndAnUnwritableFileIsReported) {
  doc_->WriteDrillReport(Path("Drill.RPT"));
  std::string drill;
  ASSERT_TRUE(ReadFileBytes(Path("Drill.RPT"), drill));
  EXPECT_EQ(drill, "Vorplex 2000  Drill Report\r\nUnits: English (Inch)\r\n\r\nTOOL\t\tSIZE\t\tCOUNT\r\n"
                   "====\t\t======\t\t=====\r\n\r\n");
  doc_->WriteRoutMillReport(Path("no/Rout.RPT"));
  EXPECT_EQ(Messages(), std::vector<std::string>{"File Error: " + Path("no/Rout.RPT") + "\nCannot Open file for Writing!"});
}

// ---- Round trips through the reader ----

struct TripCase {
  // In the order Format takes them: {3, 4, 0, 1} is 3.4 digits, TZ, millimetres.
  int lead, trail, zero, units;
};

class DrillRoundTrip : public DrillWriteTest, public ::testing::WithParamInterface<TripCase> {
 protected:
  // Everything of a layer by kind, positions in micro-inches.
  struct Seen {
    std::vector<std::pair<double, double>> hits;
    std::vector<std::vector<double>> slots;  // x0 y0 x1 y1
    std::vector<std::vector<double>> circles;  // cx cy diameter
    std::vector<std::pair<std::string, int>> texts;
    std::vector<std::pair<double, double>> textAt;
    std::map<int, double> sizes;  // D-code -> aperture size
  };
  // Collects one layer into plain values, so that the source layer and the layer read back can be
  // compared without regard to object order or D-codes.
  Seen Look(int layer) {
    Seen s;
    for (COrvaneBeam* b : Objects()) {
      if (b->m_nLayer != layer) continue;
      // D10 is the first aperture slot, so D500 is slot 490.
      const int slot = b->m_nDcode - 10;
      if (slot >= 0) s.sizes[b->m_nDcode] = doc_->m_pApertureSize[static_cast<size_t>(slot)].x;
      if (b->m_nNcCode == NcDrillHit && b->m_nVertices == 0) s.hits.emplace_back(b->m_dX, b->m_dY);
      if (b->m_nNcCode == NcDrillSlotG85)
        s.slots.push_back({b->m_pVertices[0].m_dX, b->m_pVertices[0].m_dY, b->m_pVertices[1].m_dX,
                           b->m_pVertices[1].m_dY});
      // The path starts at the rightmost point, level with the centre, so its first vertex gives
      // the centre's Y. The smallest and largest X give the centre's X and the diameter.
      if (b->m_nNcCode == NcDrillCircleG84) {
        double minX = 1e18, maxX = -1e18;
        for (int i = 0; i < b->m_nVertices; ++i) {
          minX = std::min(minX, b->m_pVertices[i].m_dX);
          maxX = std::max(maxX, b->m_pVertices[i].m_dX);
        }
        s.circles.push_back({(minX + maxX) / 2, b->m_pVertices[0].m_dY, maxX - minX});
      }
      if (b->m_nGroup == kGroupHead) {
        s.texts.emplace_back(doc_->GetAttributeText(b), static_cast<int>(b->m_nNcCode));
        s.textAt.emplace_back(b->m_pVertices[0].m_dX, b->m_pVertices[0].m_dY);
      }
    }
    // The file groups hits by tool and expands repeats step by step, so they come back in another
    // order than they were placed.
    std::sort(s.hits.begin(), s.hits.end());
    return s;
  }
};

// Writes a layer with every kind of drill object in each format, repeats as codes, reads the file
// into layer 5 and compares the two layers within the resolution of the format.
TEST_P(DrillRoundTrip, HitsCirclesSlotsTextsAndRepeatsComeBack) {
  const TripCase& c = GetParam();
  InstallRomans(dir_);
  // The source layer, read in 2.4 LZ inch.
  Format(2, 4, 1);
  Read("T01C0.0350\nX01Y02\nX0125Y0275\nX03Y02G84X001250\nT02C0.0630\nX01Y03G85X02Y035\n"
       "M97,AB C\nX01Y04\nM98,UP\nX015Y045\n");
  // Three definitions of different shape: two hits sharing a 3 x 2 grid, one hit on a single row
  // of three, and one hit with a 1 x 1 repeat that must come back as itself.
  for (double x : {4.0, 4.1}) Hit(Tool(1).m_nDcode, x, 0.5)->m_nStepRepeat = 1;
  Hit(Tool(1).m_nDcode, 6.0, 0.5)->m_nStepRepeat = 2;
  Hit(Tool(2).m_nDcode, 7.0, 0.5)->m_nStepRepeat = 3;
  Definition(1, "1,3,2,0.5,1.2");
  Definition(2, "2,3,1,0.25,0");
  Definition(3, "3,1,1,0,0");
  doc_->m_nNcOrderMode = 1;
  // What the reader must give back: the layer with its repeats expanded.
  const Seen before = [&] {
    Seen s = Look(1);
    std::vector<std::pair<double, double>> expanded;
    for (const auto& h : s.hits) {
      // An exact comparison works because Hit rounds to whole micro-inches.
      if (h.first == 4.0e6 || h.first == 4.1e6) {
        for (int j = 0; j < 2; ++j)
          for (int i = 0; i < 3; ++i) expanded.emplace_back(h.first + i * 0.5e6, h.second + j * 1.2e6);
      } else if (h.first == 6.0e6) {
        for (int i = 0; i < 3; ++i) expanded.emplace_back(h.first + i * 0.25e6, h.second);
      } else {
        expanded.push_back(h);
      }
    }
    std::sort(expanded.begin(), expanded.end());
    s.hits = expanded;
    return s;
  }();
  // Two plain hits from the text, 2 x 6 from the grid, 3 from the row and 1 from the 1 x 1 repeat
  // make 18.
  ASSERT_EQ(before.hits.size(), 2u + 12u + 3u + 1u);

  Format(c.lead, c.trail, c.zero, c.units);
  const std::string file = Write(doc_->BuildDrillHeader(), true);
  // Back into layer 5 in the same format.
  Format(c.lead, c.trail, c.zero == 2 ? 1 : c.zero, c.units);
  ReadExcellonBytes(*doc_, file, "back.drl", 0.032, 5, 1);
  const Seen after = Look(5);
  EXPECT_EQ(LastExcellonRead().copiesCut, 0);

  const double unit = (c.units == 1 ? 1e6 / 25.4 : 1e6) * std::pow(10.0, -c.trail);  // µin of one output unit
  // Just over one output unit: 10100 micro-inches at 2.2 in inch, about 39.8 at 3.3 in
  // millimetres. The small constant absorbs floating-point noise.
  const double tol = unit * 1.01 + 1e-6;
  ASSERT_EQ(after.hits.size(), before.hits.size()) << file;
  for (size_t i = 0; i < before.hits.size(); ++i) {
    EXPECT_NEAR(after.hits[i].first, before.hits[i].first, tol) << i;
    EXPECT_NEAR(after.hits[i].second, before.hits[i].second, tol) << i;
  }
  ASSERT_EQ(after.slots.size(), 1u);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(after.slots[0][k], before.slots[0][k], tol) << k;
  ASSERT_EQ(after.circles.size(), 1u);
  // A circle gets twice the tolerance, since its extremes depend on both a rounded centre and a
  // rounded diameter.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(after.circles[0][k], before.circles[0][k], 2 * tol) << k;
  EXPECT_EQ(after.texts, before.texts);
  ASSERT_EQ(after.textAt.size(), before.textAt.size());
  for (size_t i = 0; i < after.textAt.size(); ++i) {
    EXPECT_NEAR(after.textAt[i].first, before.textAt[i].first, tol);
    EXPECT_NEAR(after.textAt[i].second, before.textAt[i].second, tol);
  }
  // The same tool sizes (the tools read back substitute new slots).
  std::vector<double> sizesBefore, sizesAfter;
  // Sizes are compared exactly, in D-code order. In millimetres 350 is printed as 0.8890 and has
  // to come back as 350, not as something near it.
  for (const auto& [d, size] : before.sizes) sizesBefore.push_back(size);
  for (const auto& [d, size] : after.sizes) sizesAfter.push_back(size);
  EXPECT_EQ(sizesAfter, sizesBefore);
}

// Covers both units and both zero rules that a header can name. At 2.2 the circle's diameter of
// 0.125 in is 12.5 units, so it cannot be written exactly and relies on the tolerance.
INSTANTIATE_TEST_SUITE_P(Formats, DrillRoundTrip,
                         ::testing::Values(TripCase{2, 2, 1, 0}, TripCase{2, 3, 1, 0}, TripCase{2, 4, 1, 0},
                                           TripCase{2, 5, 1, 0}, TripCase{2, 4, 0, 0}, TripCase{3, 3, 1, 1},
                                           TripCase{3, 4, 0, 1}));

}  // namespace
}  // namespace nctest

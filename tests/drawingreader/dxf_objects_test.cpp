// The DXF OBJECTS section and the view, viewport, dimension-style,
// mline-style and layout rows through their exports.
#include <cmath>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "drawingreader/tolvex.h"
#include "tests/drawingreader/test_files.h"

namespace {

using tolvex_test::DxfBuilder;
using tolvex_test::ScratchDir;

// Holds one written file and its read slot for the length of a test. The destructor body runs
// before the members are destroyed, so the slot is closed while the scratch directory object still
// exists.
class Opened {
 public:
  explicit Opened(const std::string& bytes) {
    path_ = dir_.Write("o.dxf", bytes);
    slot = CDBStartFileReading(path_.c_str());
  }
  ~Opened() {
    if (slot >= 0) CDBEndOperation(slot);
  }
  // Negative when the open failed; the tests check this first, and the destructor then has nothing
  // to end.
  int32_t slot = -1;

 private:
  ScratchDir dir_;
  std::string path_;
};

// Differs from pi / 180 in about the twelfth significant digit. EXPECT_DOUBLE_EQ allows only 4
// units in the last place, so replacing it with an exact pi / 180 would make the angle checks
// fail.
constexpr double kDeg = 0.017453292519944444;

// Builds one drawing whose parts refer to each other by hexadecimal handle text. A handle changed
// in one place must be changed where it is named too: ACAD_LAYOUT names 1A, and dictionary 1A
// names layout objects 1E and 22.
DxfBuilder Drawing(bool withThirdLayout) {
  DxfBuilder b;
  // The seed, hexadecimal 1000, lies above the handles written below, the highest of which is A0.
  b.Section("HEADER").G(9, "$ACADVER").G(1, "AC1015").G(9, "$HANDSEED").G(5, "1000");
  b.G(9, "$CMLSTYLE").G(2, "Standard").EndSection();
  b.Section("TABLES");
  b.G(0, "TABLE").G(2, "LTYPE").G(5, "5");
  // Row order matters: ByBlock becomes linetype index 0 and ByLayer index 1, which the mline
  // element check relies on.
  b.G(0, "LTYPE").G(5, "14").G(2, "ByBlock").G(70, "0").G(72, "65").G(73, "0").G(40, 0.0);
  b.G(0, "LTYPE").G(5, "15").G(2, "ByLayer").G(70, "0").G(72, "65").G(73, "0").G(40, 0.0);
  b.G(0, "ENDTAB");
  b.G(0, "TABLE").G(2, "VIEW").G(5, "6");
  b.G(0, "VIEW").G(5, "60").G(2, "Front").G(70, "0").G(40, 12.0).G(41, 16.0).G(10, 3.0).G(20, 4.0);
  b.Point(11, 0, -1, 0).Point(12, 5, 6, 7).G(42, 50.0).G(43, 1.0).G(44, 2.0).G(50, 30.0).G(71, "1");
  b.G(0, "ENDTAB");
  b.G(0, "TABLE").G(2, "VPORT").G(5, "8");
  b.G(0, "VPORT").G(5, "80").G(2, "*Active").G(70, "0").G(10, 0.0).G(20, 0.0).G(11, 1.0).G(21, 1.0);
  b.G(12, 7.0).G(22, 8.0).G(14, 0.5).G(24, 0.5).Point(16, 0, 0, 1).G(40, 9.0).G(41, 1.5).G(50, 45.0).G(51, 10.0);
  b.G(65, "1").G(72, "1000").G(75, "1").G(76, "1").G(79, "3").G(146, 2.5).G(281, "2");
  b.G(0, "ENDTAB");
  b.G(0, "TABLE").G(2, "DIMSTYLE").G(5, "A");
  // A dimension style gives its handle in group 105, not in group 5 as the other rows do.
  b.G(0, "DIMSTYLE").G(105, "A0").G(2, "Metric").G(70, "0").G(3, "<> mm").G(41, 2.5).G(140, 3.5);
  // The numbers differ from one another, so a value stored in the wrong field shows up in the
  // checks.
  b.G(171, "2").G(274, "4").G(173, "1").G(280, "3").G(178, "5").G(371, "25");
  b.G(0, "ENDTAB");
  b.EndSection();
  b.Section("ENTITIES").G(0, "POINT").Point(10, 0, 0, 0).EndSection();
  b.Section("OBJECTS");
  b.G(0, "DICTIONARY").G(5, "C").G(330, "0").G(281, "1");
  b.G(3, "ACAD_GROUP").G(350, "D").G(3, "ACAD_LAYOUT").G(350, "1A").G(3, "ACAD_MLINESTYLE").G(350, "17");
  b.G(3, "ACAD_PLOTSETTINGS").G(350, "19").G(3, "ACAD_PLOTSTYLENAME").G(350, "E");
  b.G(3, "AcDbVariableDictionary").G(350, "5E");
  b.G(0, "DICTIONARY").G(5, "D").G(102, "{ACAD_REACTORS").G(330, "C").G(102, "}").G(330, "C").G(281, "1");
  // A dictionary that is not one of the five is passed over.
  b.G(0, "DICTIONARY").G(5, "5E").G(330, "C").G(3, "DIMASSOC").G(350, "5F");
  // The 330 inside the braces is a reactor; the one after the closing brace is the owner.
  b.G(0, "DICTIONARY").G(5, "1A").G(102, "{ACAD_REACTORS").G(330, "C").G(102, "}").G(330, "C");
  // Layout1 comes before Model here, which makes them rows 0 and 1 whatever the order of the
  // LAYOUT objects.
  b.G(3, "Layout1").G(350, "1E").G(3, "Model").G(350, "22");
  b.G(0, "DICTIONARY").G(5, "17").G(330, "C").G(3, "Standard").G(350, "18");
  b.G(0, "ACDBDICTIONARYWDFLT").G(5, "E").G(330, "C").G(3, "Normal").G(350, "F").G(340, "F");
  b.G(0, "MLINESTYLE").G(5, "18").G(330, "17").G(100, "AcDbMlineStyle").G(2, "Standard").G(70, "0").G(3, "two lines");
  // This 62 comes before the first 49 and is the fill colour. After a 49, the same group is the
  // colour of that element.
  b.G(62, "256").G(51, 90.0).G(52, 45.0).G(71, "2");
  b.G(49, 0.5).G(62, "256").G(6, "BYLAYER").G(49, -0.5).G(62, "1").G(6, "NOSUCH");
  // Layout objects in another order than the dictionary lists them.
  b.G(0, "LAYOUT").G(5, "22").G(102, "{ACAD_REACTORS").G(330, "1A").G(102, "}").G(330, "1A");
  // Groups 1 and 70 occur twice in a layout, and the last 100 marker decides their meaning. Here
  // 70 is the plot flags, 1712; under AcDbLayout it is the layout flags, 1. Likewise 1 is first
  // the page setup name, then the layout name.
  b.G(100, "AcDbPlotSettings").G(1, "").G(2, "none_device").G(4, "ISO_A4").G(6, "").G(40, 7.5).G(41, 20.0);
  b.G(42, 7.5).G(43, 20.0).G(44, 210.0).G(45, 297.0).G(70, "1712").G(72, "1").G(73, "0").G(74, "5");
  b.G(100, "AcDbLayout").G(1, "Model").G(70, "1").G(71, "0").G(10, 0.0).G(20, 0.0).G(11, 12.0).G(21, 9.0);
  b.Point(14, -1, -2, 0).Point(15, 4, 5, 0).G(146, 0.5).G(330, "1F").G(331, "29");
  b.G(0, "LAYOUT").G(5, "1E").G(100, "AcDbPlotSettings").G(1, "setup").G(70, "688");
  b.G(100, "AcDbLayout").G(1, "Layout1").G(71, "1").G(330, "1B");
  // No dictionary lists handle 77, so this object has no row waiting for it.
  if (withThirdLayout) b.G(0, "LAYOUT").G(5, "77").G(100, "AcDbLayout").G(1, "Extra").G(71, "2");
  // LAYOUT and DICTIONARY stand here as values of group 1. Only group 0 starts an object, so
  // neither may add a row to the layout count.
  b.G(0, "XRECORD").G(5, "90").G(1, "LAYOUT").G(0, "DICTIONARYVAR").G(5, "91").G(1, "Dictionary");
  b.EndSection();
  b.Eof();
  return b;
}

TEST(TolvexDxfObjects, LayoutsMlineStylesAndDictionaries) {
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "ascii");
    // A failed ASSERT leaves the whole test, so a failure in the ASCII pass means the binary pass
    // does not run.
    Opened d(binary ? Drawing(true).Binary() : Drawing(true).Ascii());
    ASSERT_GE(d.slot, 0);

    ASSERT_EQ(3, CDBLayOutTableCount(d.slot));
    LayoutTableRecord layout1, model, extra;
    ASSERT_EQ(0, CDBLayOutTableGet(d.slot, 0, &layout1));
    ASSERT_EQ(0, CDBLayOutTableGet(d.slot, 1, &model));
    ASSERT_EQ(0, CDBLayOutTableGet(d.slot, 2, &extra));
    // Rows in the dictionary's order, each filled by the object of its
    // handle.
    EXPECT_STREQ("Layout1", layout1.name);
    // The handle text 1E is read as hexadecimal, giving 0x1E and not a decimal number.
    EXPECT_EQ(0x1Eu, layout1.handle->low);
    EXPECT_STREQ("setup", layout1.pageSetupName);
    EXPECT_EQ(1, layout1.tabOrder);
    EXPECT_EQ(0x1Bu, layout1.paperSpaceBlock->low);
    EXPECT_STREQ("Model", model.name);
    EXPECT_EQ(0x22u, model.handle->low);
    EXPECT_EQ(1712, model.plotLayoutFlags);
    EXPECT_EQ(1, model.layoutFlags);
    EXPECT_STREQ("ISO_A4", model.paperSize);
    EXPECT_STREQ("none_device", model.printerName);
    EXPECT_EQ(7.5, model.leftMargin);
    EXPECT_EQ(20.0, model.bottomMargin);
    EXPECT_EQ(210.0, model.paperWidth);
    // The file's 0 has to replace the initial value, which is 1 as the third layout shows below.
    EXPECT_EQ(0, model.plotRotation);
    EXPECT_EQ(5, model.plotType);
    EXPECT_EQ(12.0, model.limitsMax[0]);
    EXPECT_EQ(-2.0, model.extentsMin[1]);
    EXPECT_EQ(0.5, model.elevation);
    EXPECT_EQ(0x1Fu, model.paperSpaceBlock->low);
    EXPECT_EQ(0x29u, model.lastViewport->low);
    // Beyond the dictionary's entries a row of its own.
    EXPECT_STREQ("Extra", extra.name);
    EXPECT_EQ(0x77u, extra.handle->low);
    EXPECT_EQ(1, extra.plotRotation);  // initial value
    // With three rows the last valid index is 2, so 3 is the first one refused.
    EXPECT_EQ(-1, CDBLayOutTableGet(d.slot, 3, &extra));
    EXPECT_EQ(CDB_INVALID_PARAMETER, CDBGetLastError());
    // Layouts are not searched by the table index.
    EXPECT_EQ(-1, CDBGetTableIndex(d.slot, model.handle));

    ASSERT_EQ(1, CDBMLineStyleTableCount(d.slot));
    MlineStyleTableRecord ml;
    // A fill that is neither zero nor a likely value exposes fields the export leaves unwritten;
    // the check of zero[1] depends on it.
    std::memset(&ml, 0x5A, sizeof ml);
    ASSERT_EQ(0, CDBMlineTableGet(d.slot, 0, &ml));
    EXPECT_STREQ("Standard", ml.name);
    EXPECT_STREQ("two lines", ml.description);
    EXPECT_EQ(256, ml.fillColour);
    EXPECT_DOUBLE_EQ(90 * kDeg, ml.startAngle);
    EXPECT_DOUBLE_EQ(45 * kDeg, ml.endAngle);
    EXPECT_EQ(0, ml.zero[1]);
    ASSERT_EQ(2, ml.elementCount);
    EXPECT_EQ(0.5, ml.elements[0].offset);
    EXPECT_EQ(256, ml.elements[0].colour);
    // BYLAYER is the second linetype row; a name no row has gives -1.
    EXPECT_EQ(1, ml.elements[0].linetypeIndex);
    EXPECT_EQ(-0.5, ml.elements[1].offset);
    EXPECT_EQ(1, ml.elements[1].colour);
    EXPECT_EQ(-1, ml.elements[1].linetypeIndex);
    MlineStyleTableRecord byHandle;
    ASSERT_EQ(0, CDBGetMlineTable(d.slot, ml.handle, &byHandle));
    // Compares addresses, not contents: both lookups hand out the same element array, so a caller
    // must not treat it as its own copy.
    EXPECT_EQ(ml.elements, byHandle.elements);
    EXPECT_EQ(0, CDBGetTableIndex(d.slot, ml.handle));
  }
}

// The file gives $CMLSTYLE as a name, Standard, while the header record holds a handle. Comparing
// it with the handle of row 0 proves that the name was resolved.
TEST(TolvexDxfObjects, TheFiveDictionariesReachTheHeader) {
  Opened d(Drawing(false).Ascii());
  ASSERT_GE(d.slot, 0);
  HeaderVariablesRecord h;
  ASSERT_EQ(0, CDBGetAllVariables(d.slot, &h));
  ASSERT_NE(nullptr, h.cmlstyle);
  // The current mline style is the file's row.
  MlineStyleTableRecord ml;
  ASSERT_EQ(0, CDBMlineTableGet(d.slot, 0, &ml));
  EXPECT_EQ(ml.handle->low, h.cmlstyle->low);
  // Without the third layout only the two dictionary entries make rows.
  EXPECT_EQ(2, CDBLayOutTableCount(d.slot));
}

TEST(TolvexDxfTables, ViewViewportAndDimensionStyleRecords) {
  Opened d(Drawing(false).Ascii());
  ASSERT_GE(d.slot, 0);
  ASSERT_EQ(1, CDBViewTableCount(d.slot));
  ViewTableRecord v;
  // The fill makes the zero checks below meaningful, since an untouched hasUcs would read as 0x5A
  // bytes.
  std::memset(&v, 0x5A, sizeof v);
  ASSERT_EQ(0, CDBViewTableGet(d.slot, 0, &v));
  EXPECT_STREQ("Front", v.name);
  EXPECT_EQ(12.0, v.height);
  EXPECT_EQ(16.0, v.width);
  EXPECT_EQ(4.0, v.centre[1]);
  EXPECT_EQ(-1.0, v.direction[1]);
  EXPECT_EQ(7.0, v.target[2]);
  EXPECT_EQ(50.0, v.lensLength);
  EXPECT_DOUBLE_EQ(30 * kDeg, v.twist);
  EXPECT_EQ(1, v.viewMode);
  // No UCS of its own: 0, and the zero UCS values the row holds.
  EXPECT_EQ(0, v.hasUcs);
  EXPECT_EQ(0.0, v.ucsXAxis[0]);
  ViewTableRecord v2;
  ASSERT_EQ(0, CDBGetViewTable(d.slot, v.handle, &v2));
  EXPECT_STREQ("Front", v2.name);
  // A drawing without UCS rows still finds the view's index.
  EXPECT_EQ(0, CDBUCSTableCount(d.slot));
  EXPECT_EQ(0, CDBGetTableIndex(d.slot, v.handle));

  ASSERT_EQ(1, CDBVportTableCount(d.slot));
  VportTableRecord p;
  std::memset(&p, 0x5A, sizeof p);
  ASSERT_EQ(0, CDBVportTableGet(d.slot, 0, &p));
  EXPECT_STREQ("*Active", p.name);
  EXPECT_EQ(0, p.flags);  // whatever the row's flags
  EXPECT_EQ(1.0, p.upperRight[1]);
  // Taken from groups 12 and 22; 10 and 20 hold the lower left corner, which is 0 in this row.
  EXPECT_EQ(8.0, p.centre[1]);
  EXPECT_EQ(0.5, p.snapSpacing[0]);
  EXPECT_EQ(1.0, p.direction[2]);
  EXPECT_EQ(9.0, p.height);
  EXPECT_EQ(1.5, p.aspectRatio);
  EXPECT_DOUBLE_EQ(45 * kDeg, p.snapRotation);
  EXPECT_DOUBLE_EQ(10 * kDeg, p.twist);
  // Both fields must be written as 0 over the 0x5A fill, although no group in the file supplies
  // them.
  EXPECT_EQ(0, p.zero1);
  EXPECT_EQ(0, p.zero2);
  EXPECT_EQ(1000, p.circleZoom);
  EXPECT_EQ(1, p.snapOn);
  EXPECT_EQ(1, p.gridOn);
  EXPECT_EQ(1.0, p.ucsPerViewport);
  EXPECT_EQ(3, p.orthoType);
  EXPECT_EQ(2.5, p.elevation);
  EXPECT_EQ(2, p.renderMode);

  ASSERT_EQ(1, CDBDimStyleTableCount(d.slot));
  DimStyleTableRecord s;
  std::memset(&s, 0x5A, sizeof s);
  ASSERT_EQ(0, CDBDimStyleTableGet(d.slot, 0, &s));
  EXPECT_STREQ("Metric", s.name);
  EXPECT_EQ(0xA0u, s.handle->low);
  EXPECT_EQ(0, s.flags);
  EXPECT_STREQ("<> mm", s.dimpost);
  EXPECT_EQ(2.5, s.dimasz);
  EXPECT_EQ(3.5, s.dimtxt);
  // DIMALTD and DIMALTTD are independent.
  EXPECT_EQ(2, s.dimaltd);
  EXPECT_EQ(4, s.dimalttd);
  EXPECT_EQ(1, s.dimsah);
  EXPECT_EQ(3, s.dimjust);
  EXPECT_EQ(5, s.dimclrt);
  // Values the file does not give keep the row's defaults.
  EXPECT_EQ(1.0, s.dimscale);
  EXPECT_EQ(1, s.dimtih);
  DimStyleTableRecord byHandle;
  ASSERT_EQ(0, CDBGetDimStyleTable(d.slot, s.handle, &byHandle));
  EXPECT_EQ(3.5, byHandle.dimtxt);
  // No row has this handle, so the lookup has to fail rather than fall back to the only style.
  DwgHandle none{0xFFFFF, 0};
  EXPECT_EQ(-1, CDBGetDimStyleTable(d.slot, &none, &byHandle));
  EXPECT_EQ(-1, CDBGetVportTable(d.slot, nullptr, &p));
  EXPECT_EQ(CDB_INVALID_PARAMETER, CDBGetLastError());
  EXPECT_EQ(-1, CDBViewTableGet(d.slot, 0, nullptr));
}

}  // namespace

// DXF HEADER and TABLES sections read through the exported functions.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "drawingreader/tolvex.h"
#include "tests/drawingreader/test_files.h"

namespace {

using tolvex_test::DxfBuilder;
using tolvex_test::ScratchDir;

// Builds small DXF drawings in memory, opens them through the exported CDB functions and checks
// the records that come back for header variables and table rows. Header and Tables fill a
// builder, Entities closes it with one POINT, and Opened writes the bytes to a scratch directory
// and holds the reading slot for as long as it lives. A test checks the slot before it reads a
// record, because the later calls work on an open drawing; the refusal test expects -1 instead.
class Opened {
 public:
  explicit Opened(const std::string& bytes) {
    path_ = dir_.Write("h.dxf", bytes);
    slot = CDBStartFileReading(path_.c_str());
  }
  ~Opened() {
    // A refused file leaves a negative slot, which has no reading to end.
    if (slot >= 0) CDBEndOperation(slot);
  }
  std::string Message() const {
    // The buffer is zeroed and its last byte is withheld from the call, so the text ends in a null
    // even if the message fills the rest.
    char buf[256] = {};
    CDBGetLastErrorMsg(buf, sizeof buf - 1);
    return buf;
  }
  int32_t slot = -1;

 private:
  // The destructor body runs before the members are destroyed, so the reading ends before the
  // scratch directory goes.
  ScratchDir dir_;
  std::string path_;
};

// This must be the last addition, since it writes the end of the file. Its one POINT is the entity
// that the model space count finds later.
DxfBuilder& Entities(DxfBuilder& b) { return b.Section("ENTITIES").G(0, "POINT").Point(10, 0, 0, 0).EndSection().Eof(); }

DxfBuilder Header(const char* version) {
  DxfBuilder b;
  b.Section("HEADER");
  // The lower-case name must still set the version, so names of variables match without regard to
  // case.
  b.G(9, "$acadver").G(1, version);
  b.G(9, "$EXTMIN").G(10, 1.5).G(20, -2.5);
  b.G(9, "$EXTMAX").Point(10, 10, 20, 30);
  // Colour 256 comes back as -1 in cecolor.
  b.G(9, "$CECOLOR").G(62, "256");
  b.G(9, "$SURFU").G(70, "6").G(9, "$SURFV").G(70, "8");
  b.G(9, "$CELWEIGHT").G(370, "35");
  b.G(9, "$DIMSCALE").G(40, 2.0);
  // No check asks for this variable or the next, which has two value groups. Those that follow,
  // such as $MENU and $LIMMAX, must still be read correctly.
  b.G(9, "$DIMNOSUCH").G(70, "5");
  b.G(9, "$MYVARIABLE").G(40, 9.5).G(70, "1");
  b.G(9, "$FILLMODE").G(70, "0");
  // One number carries day and time: 2451000.5 splits into day 2451000 and 0.5 * 86400000 =
  // 43200000 milliseconds.
  b.G(9, "$TDCREATE").G(40, 2451000.5);
  b.G(9, "$MENU").G(1, "mymenu");
  b.G(9, "$LIMMAX").G(10, 100.0).G(20, 50.0);
  b.EndSection();
  return b;
}

// The same drawing goes through the text and the binary form and must give equal values. The
// builder is made anew in each round because Entities appends to it.
TEST(TolvexDxfHeader, VariablesOfAnR2000Header) {
  for (bool binary : {false, true}) {
    DxfBuilder b = Header("AC1015");
    Entities(b);
    Opened d(binary ? b.Binary() : b.Ascii());
    ASSERT_GE(d.slot, 0) << d.Message();
    HeaderVariablesRecord h;
    std::memset(&h, 0, sizeof h);
    ASSERT_EQ(0, CDBGetAllVariables(d.slot, &h));
    EXPECT_EQ(0, std::memcmp(h.version, "AC1015", 6));
    EXPECT_EQ(1.5, h.extmin[0]);
    EXPECT_EQ(-2.5, h.extmin[1]);
    EXPECT_EQ(0.0, h.extmin[2]);  // given by 10 and 20 only
    EXPECT_EQ(30.0, h.extmax[2]);
    EXPECT_EQ(-1, h.cecolor);
    EXPECT_EQ(6, h.surfu);
    EXPECT_EQ(8, h.surfv);
    EXPECT_EQ(35, h.celweight);
    EXPECT_EQ(2.0, h.dimscale);
    EXPECT_EQ(0, h.fillmode);
    EXPECT_EQ(2451000, h.tdcreateDay);
    EXPECT_EQ(43200000, h.tdcreateMs);  // half a day in milliseconds
    EXPECT_STREQ("mymenu", h.menu);
    EXPECT_EQ(100.0, h.limmax[0]);
    EXPECT_EQ(50.0, h.limmax[1]);
  }
}

// The header still holds $CELWEIGHT 35, but under AC1014 the field must read -1. The record is not
// cleared first, so that value has to come from the call.
TEST(TolvexDxfHeader, R2000VariablesOnlyInR2000Files) {
  DxfBuilder b = Header("AC1014");
  Entities(b);
  Opened d(b.Ascii());
  ASSERT_GE(d.slot, 0) << d.Message();
  HeaderVariablesRecord h;
  ASSERT_EQ(0, CDBGetAllVariables(d.slot, &h));
  EXPECT_EQ(-1, h.celweight);
  EXPECT_EQ(0, std::memcmp(h.version, "AC1014", 6));
}

// Each version must fail at the start of reading, and the error message must still be available
// after that failed call.
TEST(TolvexDxfHeader, VersionsRefusedInDxf) {
  for (const char* v : {"AC1018", "AC1500", "ac1021"}) {
    DxfBuilder b;
    b.Section("HEADER").G(9, "$ACADVER").G(1, v).EndSection();
    Entities(b);
    Opened d(b.Ascii());
    EXPECT_EQ(-1, d.slot) << v;
    EXPECT_EQ("Invalid Dxf File", d.Message());
  }
}

// Group 5 values are hexadecimal, so row "16" is later expected as 0x16. The rows mix letter case,
// missing handles and surplus groups, and the expectations in the table test depend on their order
// and values.
DxfBuilder Tables(const char* version) {
  DxfBuilder b;
  // The header writes "walls" while the layer row says "Walls"; the current layer must still
  // resolve to handle 0x21.
  b.Section("HEADER").G(9, "$ACADVER").G(1, version).G(9, "$CLAYER").G(8, "walls").G(9, "$CELTYPE").G(6, "DASHED").EndSection();
  b.Section("TABLES");
  b.G(0, "TABLE").G(2, "LTYPE").G(5, "5").G(70, "4");
  b.G(0, "LTYPE").G(5, "14").G(2, "ByBlock").G(70, "0").G(3, "").G(72, "65").G(73, "0").G(40, 0.0);
  b.G(0, "LTYPE").G(5, "15").G(2, "ByLayer").G(70, "0").G(3, "").G(72, "65").G(73, "0").G(40, 0.0);
  b.G(0, "LTYPE").G(5, "16").G(2, "Continuous").G(70, "0").G(3, "Solid line").G(72, "65").G(73, "0").G(40, 0.0);
  b.G(0, "LTYPE").G(5, "17").G(2, "DASHED").G(70, "0").G(3, "__ __").G(72, "65").G(73, "2").G(40, 0.75)
      .G(49, 0.5).G(74, "0").G(49, -0.25).G(74, "0").G(49, 9.0);
  b.G(0, "ENDTAB");
  b.G(0, "TABLE").G(2, "layer").G(5, "2");
  b.G(0, "LAYER").G(5, "20").G(2, "0").G(70, "0").G(62, "7").G(6, "Continuous").G(370, "-1");
  b.G(0, "LAYER").G(5, "21").G(2, "Walls").G(70, "4").G(62, "-3").G(6, "DASHED").G(370, "30");
  b.G(0, "LAYER").G(2, "NoHandleA").G(62, "1");
  b.G(0, "LAYER").G(2, "NoHandleB").G(62, "2");
  b.G(0, "ENDTAB");
  b.G(0, "TABLE").G(2, "STYLE").G(5, "3");
  b.G(0, "STYLE").G(5, "30").G(2, "Standard").G(70, "0").G(40, 0.0).G(41, 0.8).G(50, 15.0).G(3, "txt").G(42, 2.5);
  b.G(0, "ENDTAB");
  b.G(0, "TABLE").G(2, "UCS").G(5, "7");
  b.G(0, "UCS").G(5, "70").G(2, "Tilted").Point(10, 1, 2, 3).Point(11, 0, 1, 0).Point(12, -1, 0, 0);
  b.G(0, "ENDTAB");
  b.G(0, "TABLE").G(2, "BLOCK_RECORD").G(5, "1");
  // Both space records come before Door, yet the block count is 1 and Door has index 0, so the
  // spaces take no index.
  b.G(0, "BLOCK_RECORD").G(5, "1F").G(2, "*Model_Space");
  b.G(0, "BLOCK_RECORD").G(5, "1B").G(2, "*Paper_Space");
  b.G(0, "BLOCK_RECORD").G(5, "40").G(2, "Door").G(310, std::string(256, 'A')).G(310, std::string(256, 'B'));
  b.G(0, "ENDTAB");
  b.EndSection();
  b.Section("BLOCKS");
  // The BLOCK has handle 41 and its table record 40; the block table must hand out 0x40.
  b.G(0, "BLOCK").G(5, "41").G(2, "Door").G(70, "0").Point(10, 0, 0, 0);
  b.G(0, "LINE").G(5, "42").Point(10, 0, 0, 0).Point(11, 1, 0, 0);
  b.G(0, "ENDBLK").G(5, "43");
  b.EndSection();
  Entities(b);
  return b;
}

TEST(TolvexDxfTables, RowsThroughTheTableExports) {
  Opened d(Tables("AC1015").Ascii());
  ASSERT_GE(d.slot, 0) << d.Message();

  // Linetypes: ordinary rows first, then BYBLOCK, BYLAYER, CONTINUOUS.
  ASSERT_EQ(4, CDBLineTypeTableCount(d.slot));
  const char* order[] = {"DASHED", "ByBlock", "ByLayer", "Continuous"};
  for (int i = 0; i < 4; ++i) {
    LinetypeTableRecord t;
    ASSERT_EQ(0, CDBLtypeTableGet(d.slot, i, &t));
    EXPECT_STREQ(order[i], t.name);
  }
  LinetypeTableRecord dashed;
  std::memset(&dashed, 0, sizeof dashed);
  ASSERT_EQ(0, CDBLtypeTableGet(d.slot, 0, &dashed));
  EXPECT_EQ(2, dashed.dashCount);  // a third 49 beyond the count is dropped
  EXPECT_EQ(0.75, dashed.patternLength);
  EXPECT_STREQ("__ __", dashed.description);
  ASSERT_NE(nullptr, dashed.dashes);
  EXPECT_EQ(0.5, dashed.dashes[0].length);
  EXPECT_EQ(-0.25, dashed.dashes[1].length);
  EXPECT_EQ(1.0, dashed.dashes[1].scale);
  ASSERT_NE(nullptr, dashed.dashes[1].style);
  // A dash without a style has a handle of value zero, not a null pointer.
  EXPECT_EQ(0u, dashed.dashes[1].style->low);
  LinetypeTableRecord solid;
  // The fill pattern makes an untouched pointer recognisable. The comparison below relies on
  // pointers of eight bytes.
  std::memset(&solid, 0x5A, sizeof solid);
  ASSERT_EQ(0, CDBLtypeTableGet(d.slot, 3, &solid));
  EXPECT_EQ(0, solid.dashCount);
  EXPECT_EQ(reinterpret_cast<LinetypeDashElement*>(0x5A5A5A5A5A5A5A5Aull), solid.dashes);  // not written

  ASSERT_EQ(4, CDBLayerTableCount(d.slot));
  LayerTableRecord l0, walls, a, b;
  ASSERT_EQ(0, CDBLayerTableGet(d.slot, 0, &l0));
  ASSERT_EQ(0, CDBLayerTableGet(d.slot, 1, &walls));
  ASSERT_EQ(0, CDBLayerTableGet(d.slot, 2, &a));
  ASSERT_EQ(0, CDBLayerTableGet(d.slot, 3, &b));
  EXPECT_EQ(-3, l0.lineweight);  // BYLAYER on a layer becomes the default
  // The layer names its linetype "Continuous"; the record gives the handle of that row, 0x16.
  EXPECT_EQ(0x16u, l0.linetype->low);
  EXPECT_EQ(-3, walls.colour);  // off
  EXPECT_EQ(4, walls.flags);
  EXPECT_EQ(30, walls.lineweight);
  EXPECT_EQ(0x17u, walls.linetype->low);
  // Rows without a group 5 get handles of their own.
  EXPECT_NE(0u, a.handle->low);
  EXPECT_NE(a.handle->low, b.handle->low);
  // The index counts within the handle's own table, so the third layer gives 2.
  EXPECT_EQ(2, CDBGetTableIndex(d.slot, a.handle));
  // With four layers the last index is 3, so 4 is the first one refused.
  EXPECT_EQ(-1, CDBLayerTableGet(d.slot, 4, &a));
  EXPECT_EQ(CDB_INVALID_PARAMETER, CDBGetLastError());
  EXPECT_EQ(-1, CDBLayerTableGet(d.slot, -1, &a));
  DwgHandle none{0xFFFF, 0};
  EXPECT_EQ(-1, CDBGetLayerTable(d.slot, &none, &a));
  EXPECT_EQ(-1, CDBGetTableIndex(d.slot, &none));
  EXPECT_EQ(CDB_TABLE_INDEX_OUT_OF_RANGE, CDBGetLastError());

  // Current entries named by the header.
  HeaderVariablesRecord h;
  ASSERT_EQ(0, CDBGetAllVariables(d.slot, &h));
  EXPECT_EQ(0x21u, h.clayer->low);
  EXPECT_EQ(0x17u, h.celtype->low);

  StyleTableRecord st;
  ASSERT_EQ(0, CDBStyleTableGet(d.slot, 0, &st));
  EXPECT_EQ(0.8, st.widthFactor);
  // Degrees become radians with this exact factor. It differs from pi / 180 by about 1e-15, enough
  // for the exact comparison to fail with another constant.
  EXPECT_EQ(15 * 0.017453292519944444, st.obliqueAngle);
  EXPECT_EQ(2.5, st.lastHeight);
  EXPECT_STREQ("txt", st.fontFile);
  // The row has no group 4, which gives a null pointer and not an empty string.
  EXPECT_EQ(nullptr, st.bigFontFile);

  UcsTableRecord u;
  ASSERT_EQ(0, CDBUcsTableGet(d.slot, 0, &u));
  EXPECT_STREQ("Tilted", u.name);
  EXPECT_EQ(3.0, u.origin[2]);
  EXPECT_EQ(-1.0, u.yAxis[0]);
  EXPECT_EQ(0, CDBGetTableIndex(d.slot, u.handle));

  // The block from the block-record table.
  ASSERT_EQ(1, CDBBlockTableCount(d.slot));
  BlockTableRecord br;
  ASSERT_EQ(0, CDBBlockTableGet(d.slot, 0, &br));
  EXPECT_EQ(0x40u, br.handle->low);
  EXPECT_EQ(-1, CDBBlockTableGet(d.slot, -1, &br));
  // A bad block index sets a different error code from a bad layer index.
  EXPECT_EQ(CDB_BLOCK_NOT_FOUND, CDBGetLastError());
  int32_t index = -1;
  ASSERT_EQ(0, CDBBlockTableFind(d.slot, "door", &index));
  EXPECT_EQ(0, index);
  // A space cannot be found by index but can be found by handle, as the next lookup shows.
  EXPECT_EQ(-1, CDBBlockTableFind(d.slot, "*MODEL_SPACE", &index));
  EXPECT_EQ(CDB_BLOCK_NOT_FOUND, CDBGetLastError());
  const DwgHandle* model = nullptr;
  ASSERT_EQ(0, CDBBlockTableFindHandle(d.slot, "*MODEL_SPACE", &model));
  EXPECT_EQ(0x1Fu, model->low);
  ASSERT_EQ(0, CDBGetBlockTable(d.slot, model, &br));
  EXPECT_STREQ("*Model_Space", br.name);
  int32_t n = 0;
  ASSERT_EQ(0, CDBEntityCount(d.slot, model, &n));
  EXPECT_EQ(1, n);
  const DwgHandle* door = nullptr;
  ASSERT_EQ(0, CDBBlockTableFindHandle(d.slot, "DOOR", &door));
  // Only the LINE counts; BLOCK and ENDBLK do not.
  ASSERT_EQ(0, CDBEntityCount(d.slot, door, &n));
  EXPECT_EQ(1, n);
}

// The file lists two linetypes without handles. The reader adds ByBlock and ByLayer after them and
// moves CONTINUOUS behind the ordinary row, which makes four.
TEST(TolvexDxfTables, R12LinetypeOrderAndAddedRows) {
  DxfBuilder b;
  b.Section("HEADER").G(9, "$ACADVER").G(1, "AC1009").EndSection();
  b.Section("TABLES");
  b.G(0, "TABLE").G(2, "LTYPE");
  b.G(0, "LTYPE").G(2, "CONTINUOUS").G(70, "0").G(3, "Solid line").G(72, "65").G(73, "0").G(40, 0.0);
  b.G(0, "LTYPE").G(2, "DASHED").G(70, "0").G(72, "65").G(73, "0").G(40, 0.0);
  b.G(0, "ENDTAB");
  b.G(0, "TABLE").G(2, "DIMSTYLE");
  b.G(0, "ENDTAB");
  b.EndSection();
  Entities(b);
  Opened d(b.Ascii());
  ASSERT_GE(d.slot, 0) << d.Message();
  const char* order[] = {"DASHED", "CONTINUOUS", "ByBlock", "ByLayer"};
  ASSERT_EQ(4, CDBLineTypeTableCount(d.slot));
  for (int i = 0; i < 4; ++i) {
    LinetypeTableRecord t;
    ASSERT_EQ(0, CDBLtypeTableGet(d.slot, i, &t));
    EXPECT_STREQ(order[i], t.name);
  }
  // The DIMSTYLE table is empty in the file, so the one row is added by the reader.
  EXPECT_EQ(1, CDBDimStyleTableCount(d.slot));
  // The drawing's blocks: the spaces made at the start of the blocks.
  const DwgHandle* model = nullptr;
  ASSERT_EQ(0, CDBBlockTableFindHandle(d.slot, "*MODEL_SPACE", &model));
  EXPECT_NE(0u, model->low);
}

}  // namespace

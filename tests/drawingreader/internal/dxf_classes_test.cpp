// The DXF CLASSES section into the class table, and the row flags that the
// DXF table readers map (the records do not show them).
#include <string>

#include <gtest/gtest.h>

#include "drawingreader/model/session.h"
#include "tests/drawingreader/test_files.h"

namespace tolvex {
namespace {

using tolvex_test::DxfBuilder;
using tolvex_test::ScratchDir;

// Builds the one drawing that both tests open, the first as ASCII text and the second as binary.
// The expected numbers below depend on the order of the entries and rows here, so inserting one in
// the middle shifts them.
DxfBuilder Drawing() {
  DxfBuilder b;
  b.Section("HEADER").G(9, "$ACADVER").G(1, "AC1015").EndSection();
  b.Section("CLASSES");
  // Writes one class entry. It carries no number of its own: the reader counts from 500 in file
  // order, so LWPOLYLINE, the second entry, becomes 501.
  auto entry = [&b](const char* dxf, const char* cls, const char* app, int flags, int proxy, int entity) {
    b.G(0, "CLASS").G(1, dxf).G(2, cls).G(3, app).G(90, std::to_string(flags)).G(280, std::to_string(proxy));
    b.G(281, std::to_string(entity));
  };
  entry("ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", "ObjectDBX Classes", 0, 0, 0);
  entry("LWPOLYLINE", "AcDbPolyline", "ObjectDBX Classes", 0, 0, 1);
  entry("HATCH", "AcDbHatch", "ObjectDBX Classes", 1151, 0, 1);
  entry("LAYOUT", "AcDbLayout", "ObjectDBX Classes", 0, 0, 0);
  entry("IMAGE", "AcDbRasterImage", "ISM", 127, 1, 1);
  // A later entry of a slot's name overwrites the slot.
  entry("HATCH", "AcDbHatch2", "Other", 3, 0, 1);
  b.EndSection();
  b.Section("TABLES");
  // The three viewport rows cover a zero flag value, a value that is kept (2) and a row with no
  // group 70 at all.
  b.G(0, "TABLE").G(2, "VPORT").G(0, "VPORT").G(5, "80").G(2, "*Active").G(70, "0");
  b.G(0, "VPORT").G(5, "81").G(2, "Other").G(70, "2").G(0, "VPORT").G(5, "82").G(2, "NoFlags").G(0, "ENDTAB");
  b.G(0, "TABLE").G(2, "DIMSTYLE");
  // Paired by position with the mapped array in the table test: 0 becomes 4, 64 becomes 12, 8
  // becomes 2 and 5 stays 5.
  const char* flags[] = {"0", "64", "8", "5"};
  for (int i = 0; i < 4; ++i) b.G(0, "DIMSTYLE").G(105, std::to_string(0xA0 + i)).G(2, "S" + std::to_string(i)).G(70, flags[i]);
  b.G(0, "ENDTAB").EndSection();
  b.Section("ENTITIES").EndSection().Eof();
  return b;
}

TEST(TolvexDxfClasses, EntriesAreNumberedAndKept) {
  ScratchDir dir;
  const std::string path = dir.Write("c.dxf", Drawing().Ascii());
  DrawingSession d(path.c_str());
  ASSERT_EQ(0, d.OpenDrawingFile());
  const dwg13::ClassTable& c = d.classTable;
  EXPECT_EQ("AcDbPolyline", c.lwpolyline.className);
  EXPECT_EQ(501, c.lwpolyline.classNumber);
  EXPECT_EQ(1, c.lwpolyline.isAnEntity);
  EXPECT_EQ("AcDbHatch2", c.hatch.className);
  // The second HATCH entry is the sixth in the section, so the slot holds 505 and no longer the
  // 502 of the first one.
  EXPECT_EQ(505, c.hatch.classNumber);
  EXPECT_EQ(3, c.hatch.proxyFlags);
  EXPECT_EQ("AcDbRasterImage", c.rasterImage.className);
  EXPECT_EQ(504, c.rasterImage.classNumber);
  EXPECT_EQ(127, c.rasterImage.proxyFlags);
  EXPECT_EQ(1, c.rasterImage.wasAProxy);
  EXPECT_EQ("ISM", c.rasterImage.applicationName);
  // Only names without a slot of their own land here: the dictionary (500) and the layout (503).
  ASSERT_EQ(2u, c.others().size());
  const dwg13::ClassNode* layout = c.FindOther(503);
  ASSERT_NE(nullptr, layout);
  EXPECT_EQ("LAYOUT", layout->dxfName);
  EXPECT_EQ(0, layout->version);
  const dwg13::ClassNode* dict = c.FindOther(500);
  ASSERT_NE(nullptr, dict);
  EXPECT_EQ("AcDbDictionaryWithDefault", dict->className);
  // Counts entries read, not distinct names, so the repeated HATCH is included.
  EXPECT_EQ(6, d.dxfClassCount);
}

TEST(TolvexDxfTables, ViewportAndDimensionStyleFlagsAreMapped) {
  ScratchDir dir;
  const std::string path = dir.Write("f.dxf", Drawing().Binary());
  DrawingSession d(path.c_str());
  ASSERT_EQ(0, d.OpenDrawingFile());
  ASSERT_EQ(3, d.vports.count());
  // A viewport row with flags 0, or without group 70, is stored with 16.
  EXPECT_EQ(16, d.vports.row(0)->flags);
  EXPECT_EQ(2, d.vports.row(1)->flags);
  EXPECT_EQ(16, d.vports.row(2)->flags);
  ASSERT_EQ(4, d.dimStyles.count());
  const int16_t mapped[] = {4, 12, 2, 5};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(mapped[i], d.dimStyles.row(i)->flags) << i;
}

}  // namespace
}  // namespace tolvex

// A real R2000 drawing through the exported functions.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "drawingreader/tolvex.h"

namespace {

// Opens a drawing by path and then reads its version, header variables, a layer and the first
// model space entity through the slot number that the open call returns. The calls share the state
// behind that slot, so the open comes first and CDBEndOperation last. Records are zeroed before
// they are passed in.
const std::string kDir = std::string(VORPLEX_CORPUS_DIR) + "/dwg/";

bool Present(const std::string& path) { return std::ifstream(path).good(); }

// A null handle becomes all ones, so it fails the comparison instead of crashing the test.
uint64_t Value(const DwgHandle* h) { return h ? (uint64_t(h->high) << 32) | h->low : ~0ull; }

TEST(ExportedDwg, OpenHeaderLayersAndEntities) {
  const std::string path = kDir + "example_2000.dwg";
  if (!Present(path)) GTEST_SKIP() << "corpus not present";
  const int32_t slot = CDBStartFileReading(path.c_str());
  ASSERT_GE(slot, 0);
  EXPECT_EQ(CDBGetLastError(), 0);
  char version[8] = {};
  EXPECT_EQ(CDBGetDrawingVersion(slot, version), 0);
  EXPECT_STREQ(version, "AC1015");

  HeaderVariablesRecord h;
  std::memset(&h, 0, sizeof h);
  EXPECT_EQ(CDBGetAllVariables(slot, &h), 0);
  EXPECT_EQ(h.textsize, 100.0);
  EXPECT_EQ(h.treedepth, 3020);
  // One above 0xBE6, the largest handle that the corpus test finds in this drawing.
  EXPECT_EQ(Value(h.handseed), 0xBE7u);
  EXPECT_EQ(h.limmax[0], 420.0);

  EXPECT_EQ(CDBLayerTableCount(slot), 5);
  DwgHandle tavolo2{0x89, 0};
  LayerTableRecord layer;
  std::memset(&layer, 0, sizeof layer);
  EXPECT_EQ(CDBGetLayerTable(slot, &tavolo2, &layer), 0);
  EXPECT_STREQ(layer.name, "Tavolo 2");
  EXPECT_EQ(layer.colour, 2);
  EXPECT_EQ(Value(layer.linetype), 0x16u);

  const DwgHandle* model = nullptr;
  ASSERT_EQ(CDBBlockTableFindHandle(slot, "*model_space", &model), 0);
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(Value(model), 0x1Fu);
  const DwgHandle* e = nullptr;
  ASSERT_EQ(CDBFirstEntity(slot, model, &e), 0);
  DxfEntityRecord rec;
  std::memset(&rec, 0, sizeof rec);
  // This call takes no handle: it returns the entity on which CDBFirstEntity has just placed the
  // slot, so the two must stay in this order.
  ASSERT_EQ(CDBGetCurrentEntity(slot, &rec), 0);
  // The first entity of model space is the LINE 8B.
  EXPECT_EQ(Value(e), 0x8Bu);
  EXPECT_EQ(rec.type, 1);
  EXPECT_EQ(CDBEndOperation(slot), 0);
}

}  // namespace

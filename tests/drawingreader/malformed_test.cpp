// Damaged drawings: every read ends with a slot or an error code, and a
// drawing that opens can be walked whole.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "drawingreader/tolvex.h"
#include "tests/drawingreader/test_files.h"

namespace {

using tolvex_test::ScratchDir;

std::string ReadCorpus(const char* name) {
  std::ifstream in(std::string(VORPLEX_CORPUS_DIR) + "/dwg/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Walks every entity, attribute and vertex of every block.
void WalkAll(int32_t slot) {
  std::vector<const DwgHandle*> blocks;
  const DwgHandle* h = nullptr;
  if (CDBBlockTableFindHandle(slot, "*MODEL_SPACE", &h) == 0) blocks.push_back(h);
  if (CDBBlockTableFindHandle(slot, "*PAPER_SPACE", &h) == 0) blocks.push_back(h);
  BlockHeaderRecord b;
  for (int rc = CDBGetFirstBlock(slot, &b); rc == 0; rc = CDBGetNextBlock(slot, &b)) blocks.push_back(b.handle);
  HeaderVariablesRecord hv;
  CDBGetAllVariables(slot, &hv);
  for (int32_t i = 0, n = CDBLayerTableCount(slot); i < n; ++i) {
    LayerTableRecord l;
    CDBLayerTableGet(slot, i, &l);
  }
  for (const DwgHandle* block : blocks) {
    int32_t count = 0;
    ASSERT_EQ(0, CDBEntityCount(slot, block, &count));
    const DwgHandle* e = nullptr;
    int steps = 0;
    for (int rc = CDBFirstEntity(slot, block, &e); rc == 0; rc = CDBNextEntity(slot, &e)) {
      ASSERT_LE(++steps, count);
      DxfEntityRecord r;
      ASSERT_EQ(0, CDBGetCurrentEntity(slot, &r));
      DxfEntityRecord sub;
      if (r.type == 9)
        for (int k = CDBGetFirstAttrib(slot, e, &sub); k == 0; k = CDBGetNextAttrib(slot, &sub)) {
        }
      if (r.type == 12)
        for (int k = CDBGetFirstVertex(slot, e, &sub); k == 0; k = CDBGetNextVertex(slot, &sub)) {
        }
      double sum = 0.0;
      if (r.type == 25)
        for (int32_t k = 0; k < 2 * r.lwpolyline.vertexCount; ++k) sum += r.lwpolyline.vertices[k];
      (void)sum;  // the sanitizers see every coordinate read
      EedRecord eed;
      if (CDBGetFirstEedAppid(slot, &eed) == 0)
        for (int k = CDBGetFirstEedData(slot, &eed), n = 0; k == 0 && n < 100000; k = CDBGetNextEedData(slot, &eed), ++n) {
        }
    }
  }
}

void ReadVariant(ScratchDir& dir, const std::string& bytes, const char* name) {
  const std::string path = dir.Write(name, bytes);
  const int32_t slot = CDBStartFileReading(path.c_str());
  if (slot >= 0) {
    EXPECT_EQ(0, CDBGetLastError());
    WalkAll(slot);
    CDBEndOperation(slot);
  } else {
    EXPECT_EQ(CDB_DRAWING_CORRUPTED, CDBGetLastError());
  }
  std::remove(path.c_str());
}

class TolvexMalformed : public ::testing::TestWithParam<const char*> {};

TEST_P(TolvexMalformed, TruncatedAndFlippedVariants) {
  const std::string original = ReadCorpus(GetParam());
  if (original.empty()) GTEST_SKIP() << "corpus file missing";
  ScratchDir dir;
  const std::string ext = std::string(GetParam()).substr(std::string(GetParam()).rfind('.'));
  const std::string name = "v" + ext;
  // Cuts at 150 points spread over the file, and right after the first
  // few hundred bytes where the sentinel and header live.
  for (size_t i = 0; i < 150; ++i) ReadVariant(dir, original.substr(0, original.size() * i / 150), name.c_str());
  for (size_t cut = 0; cut < 120; cut += 7) ReadVariant(dir, original.substr(0, cut), name.c_str());
  // Bytes changed at pseudo-random places.
  uint32_t seed = 12345;
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (int v = 0; v < 80; ++v) {
    std::string damaged = original;
    for (int k = 0; k < 8; ++k) damaged[next() % damaged.size()] = static_cast<char>(next() & 0xFF);
    ReadVariant(dir, damaged, name.c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, TolvexMalformed,
                         ::testing::Values("example_2000.dxf", "example_2000.dxfb", "example_r12.dxf",
                                           "2000/entities-2d.dxf"));

TEST(TolvexMalformed, HugeAndNegativeCountsAndSwappedCodes) {
  ScratchDir dir;
  const char* groups[] = {"90\n-5\n", "90\n2147483647\n", "73\n255\n", "73\n-1\n", "66\n1\n", "70\n-1\n"};
  for (const char* entity : {"LWPOLYLINE", "LTYPE", "POLYLINE", "INSERT"}) {
    for (const char* g : groups) {
      std::string body = std::string("0\nSECTION\n2\nENTITIES\n0\n") + entity + "\n" + g +
                         "10\n1\n20\n2\n10\nabc\n0\nVERTEX\n0\nATTRIB\n0\nSEQEND\n0\nENDSEC\n0\nEOF\n";
      ReadVariant(dir, body, "c.dxf");
      // The same with the code and value lines swapped after the name.
      std::string swapped = std::string("0\nSECTION\n2\nENTITIES\n0\n") + entity + "\n1\n90\n2147483647\n10\n" +
                            "0\nENDSEC\n0\nEOF\n";
      ReadVariant(dir, swapped, "s.dxf");
    }
  }
}

}  // namespace

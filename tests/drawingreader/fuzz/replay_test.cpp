// The walk of the fuzz target replayed with the normal compiler: over a few
// corpus drawings of each format, their truncations, and every input that
// a fuzz run found.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "drawingreader/tolvex.h"
#include "tests/drawingreader/fuzz/walk.h"

namespace {

const std::string kCorpus = std::string(VORPLEX_CORPUS_DIR) + "/dwg/";
const std::string kRegressions = VORPLEX_FUZZ_REGRESSIONS;

std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), {});
}

// A scratch file of the test; ".dxf" so that text is read as ASCII DXF.
class ScratchFile {
 public:
  ScratchFile() {
    char name[] = "/tmp/tolvex_replayXXXXXX.dxf";
    const int fd = mkstemps(name, 4);
    if (fd >= 0) close(fd);
    path_ = name;
  }
  ~ScratchFile() { std::remove(path_.c_str()); }
  const char* Write(const uint8_t* data, size_t n) {
    std::ofstream f(path_, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), std::streamsize(n));
    return path_.c_str();
  }

 private:
  std::string path_;
};

struct Seed {
  const char* file;
  const char* version;  // what CDBGetDrawingVersion gives
};

// One small drawing of each format.
const Seed kSeeds[] = {
    {"r11/entities-2d.dxf", "AC1009"},  {"sample_r14.dxf", "AC1014"}, {"example_2000.dxfb", "AC1015"},
    {"r11/entities-2d.dwg", "AC1009"},  {"r14/v.dwg", "AC1014"},      {"sample_2000.dwg", "AC1015"},
};

// Cases named by their files in the test list.
void PrintTo(const Seed& s, std::ostream* os) { *os << s.file; }

class DrawingWalkReplay : public ::testing::TestWithParam<Seed> {};

TEST_P(DrawingWalkReplay, WalksTheWholeDrawing) {
  const std::string path = kCorpus + GetParam().file;
  if (Bytes(path).empty()) GTEST_SKIP() << "corpus not present";
  const int32_t slot = CDBStartFileReading(path.c_str());
  ASSERT_GE(slot, 0) << CDBGetLastError();
  char version[8] = {};
  ASSERT_EQ(CDBGetDrawingVersion(slot, version), 0);
  EXPECT_STREQ(version, GetParam().version);
  drawingwalk::WalkResult walk;
  drawingwalk::WalkDrawing(slot, &walk);
  EXPECT_EQ(CDBEndOperation(slot), 0);
  EXPECT_FALSE(walk.entities.empty());
  // Every entity names a layer of the drawing.
  for (const drawingwalk::WalkedEntity& e : walk.entities) {
    if (e.type == 31) continue;
    EXPECT_NE(e.layer.substr(0, 1), "#") << e.where << " " << drawingwalk::TypeName(e.type);
  }
  // A second reading walks the same.
  drawingwalk::WalkResult again;
  ASSERT_GE(drawingwalk::WalkFile(path.c_str(), &again), 0);
  EXPECT_EQ(again.checksum, walk.checksum);
  EXPECT_EQ(again.entities.size(), walk.entities.size());
}

// Cut short anywhere, a drawing reads or fails, and a failed read leaves
// no drawing open.
TEST_P(DrawingWalkReplay, TruncationsReadOrFail) {
  const std::vector<uint8_t> bytes = Bytes(kCorpus + GetParam().file);
  if (bytes.empty()) GTEST_SKIP() << "corpus not present";
  ScratchFile scratch;
  const size_t step = bytes.size() / 97 + 1;
  for (size_t n = 0; n < bytes.size(); n += step) {
    drawingwalk::WalkResult walk;
    const int32_t rc = drawingwalk::WalkFile(scratch.Write(bytes.data(), n), &walk);
    if (rc < 0) {
      EXPECT_NE(CDBGetLastError(), 0) << n;
      EXPECT_TRUE(walk.entities.empty());
    }
  }
  // The slots the reads took are free again: a new read takes slot 0.
  const int32_t slot = CDBStartFileReading((kCorpus + GetParam().file).c_str());
  EXPECT_EQ(slot, 0);
  CDBEndOperation(slot);
}

INSTANTIATE_TEST_SUITE_P(Seeds, DrawingWalkReplay, ::testing::ValuesIn(kSeeds));

// The inputs the fuzz runs found, each with what reading it must give.
struct Found {
  const char* file;
  bool opens;
  // Rows of the layer and block tables (when the drawing opens).
  int32_t layers;
  int32_t blocks;
};

const Found kFound[] = {
    // A layer control that lists its one layer 64 times: one row, read once
    // (reading each listing again made table reads take time in the
    // product of the listings and the object's size).
    {"layer_listed_64_times.dwg", true, 1, 0},
    // The same for a block control listing its one block 64 times: reading
    // each listing's record and entities again took as long.
    {"block_listed_64_times.dwg", true, 1, 1},
};

void PrintTo(const Found& f, std::ostream* os) { *os << f.file; }

class DrawingWalkFound : public ::testing::TestWithParam<Found> {};

TEST_P(DrawingWalkFound, ReadsAsExpected) {
  const Found& f = GetParam();
  const std::string path = kRegressions + "/" + f.file;
  ASSERT_FALSE(Bytes(path).empty()) << path;
  const int32_t slot = CDBStartFileReading(path.c_str());
  ASSERT_EQ(slot >= 0, f.opens) << CDBGetLastError();
  if (slot < 0) {
    EXPECT_EQ(CDBGetLastError(), CDB_DRAWING_CORRUPTED);
    return;
  }
  EXPECT_EQ(CDBLayerTableCount(slot), f.layers);
  EXPECT_EQ(CDBBlockTableCount(slot), f.blocks);
  drawingwalk::WalkResult walk;
  drawingwalk::WalkDrawing(slot, &walk);
  EXPECT_EQ(walk.blocks, f.blocks);
  CDBEndOperation(slot);
}

INSTANTIATE_TEST_SUITE_P(Regressions, DrawingWalkFound, ::testing::ValuesIn(kFound));

// Every file of the folder is listed in the table above.
TEST(DrawingWalkFoundFiles, EveryFileIsListed) {
  for (const auto& entry : std::filesystem::directory_iterator(kRegressions)) {
    const std::string name = entry.path().filename().string();
    bool listed = false;
    for (const Found& f : kFound) listed = listed || name == f.file;
    EXPECT_TRUE(listed) << name;
  }
}

}  // namespace

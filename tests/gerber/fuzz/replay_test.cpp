// The seeds of the Gerber fuzz target and the inputs its runs found,
// replayed with the normal compiler through the target's reading, each
// with what it must read as.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/gerber/fuzz/fuzz_gerber_blocks.h"

namespace {

const std::string kInputs = VORPLEX_FUZZ_INPUTS;

struct Expected {
  const char* file;  // under seeds/ or regressions/
  bool sign;
  int dialect, paths, vertices, flashes, arcs;
  const char* log;
};

void PrintTo(const Expected& e, std::ostream* os) { *os << e.file; }

// Counts from the files' blocks: a path holds its D02 point and each D01
// point; an arc adds its start point again, one point per started 0.07
// (0.0005 with the fine step) radians of sweep less one, and its end point.
const Expected kExpected[] = {
    // Four points drawn with D10, then two D11 flashes.
    {"seeds/rs274x_lines_flashes.gbr", true, 1, 1, 4, 2, 0, ""},
    // Two macro flashes; a region of five points; a D02 point and two
    // half circles of 1 + 44 + 1 points each.
    {"seeds/rs274x_macros_region_arcs.gbr", true, 1, 2, 5 + 1 + 46 + 46, 2, 2, ""},
    // Trailing zeros left out, incremental: a path of three points, then a
    // flash.
    {"seeds/rs274d_trailing_incremental.gbr", true, 0, 1, 3, 1, 0, ""},
    // A D02 point and two quarter circles of 1 + 22 + 1 points each.
    {"seeds/rs274d_single_quadrant_arcs.gbr", true, 0, 1, 1 + 24 + 24, 0, 2, ""},
    // Two points drawn, one flash, with apertures from comment blocks.
    {"seeds/fire9000_apertures.gbr", true, 2, 1, 2, 1, 0, ""},
    // A flash under a 2 by 2 step and repeat, then two clear points.
    {"seeds/rs274x_step_repeat_polarity.gbr", true, 1, 1, 2, 1, 0, ""},
    // Three complaints, then a flash.
    {"seeds/rs274x_complaints.gbr", true, 1, 0, 0, 1, 0,
     "%SFA\t\tInvalid Scale Factor\t\t\t@@5\n"
     "%XY1\t\tInvalid/Unknown Gerber Definition\t\t\t@@11\n"
     "G99\t\tInvalid GCode\t\t\t@@40\n"},
    // Found: a circle primitive whose exposure is beyond an int (its
    // conversion to int was undefined).  The block is no Gerber block.
    {"regressions/macro_exposure_beyond_int.gbr", false, 0, 0, 0, 0, 0,
     "1,16666666666,1,0,0\t\tInvalid Gerber Block\t\t\t@@37\n"},
};

std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), {});
}

class GerberFuzzReplay : public ::testing::TestWithParam<Expected> {};

TEST_P(GerberFuzzReplay, ReadsAsExpected) {
  const Expected& e = GetParam();
  const std::vector<uint8_t> bytes = Bytes(kInputs + "/" + e.file);
  ASSERT_FALSE(bytes.empty()) << e.file;
  const gerberfuzz::FuzzRead read = gerberfuzz::ReadFuzzInput(bytes.data(), bytes.size());
  EXPECT_EQ(read.sign, e.sign);
  EXPECT_EQ(read.dialect, e.dialect);
  EXPECT_EQ(read.paths, e.paths);
  EXPECT_EQ(read.vertices, e.vertices);
  EXPECT_EQ(read.flashes, e.flashes);
  EXPECT_EQ(read.arcs, e.arcs);
  EXPECT_EQ(read.log, e.log);
}

INSTANTIATE_TEST_SUITE_P(Inputs, GerberFuzzReplay, ::testing::ValuesIn(kExpected));

// Every file of the two folders is listed in the table above.
TEST(GerberFuzzInputs, EveryFileIsListed) {
  for (const char* folder : {"seeds", "regressions"}) {
    for (const auto& entry : std::filesystem::directory_iterator(kInputs + "/" + folder)) {
      const std::string name = std::string(folder) + "/" + entry.path().filename().string();
      if (entry.path().filename().string().front() == '.') continue;
      bool listed = false;
      for (const Expected& e : kExpected) listed = listed || name == e.file;
      EXPECT_TRUE(listed) << name;
    }
  }
}

}  // namespace

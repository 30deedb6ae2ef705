// Round trips: every DXF drawing of the corpus and the drawings ezdxf
// writes with every entity kind are read, written as ASCII and as binary
// DXF by the library's writers (the framing by the test driver) and read
// again.  Both readings are walked through the exports and compared entity
// by entity, and their table rows and blocks field by field; the gaps with
// a known cause are listed, any other difference fails, and so does a
// listed gap that no longer shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "drawingreader/model/entity.h"
#include "tests/drawingreader/writer/deep_compare.h"
#include "tests/drawingreader/writer/dxf_driver.h"
#include "tests/drawingreader/writer/writer_support.h"
#include "tests/drawingreader/fuzz/readings.h"
#include "tests/drawingreader/fuzz/walk.h"

namespace {

namespace fs = std::filesystem;
using namespace drawingcompare;
using tolvex::DrawingSession;
using writertest::Scratch;
using writertest::Slurp;

const std::string& kCorpus = writertest::CorpusDwgDir();

// The gaps between a drawing and its written copy, each with its cause.
const KnownDifference kWrittenDifferences[] = {
    {"*", "*", "TYPE31", "count",
     "3DSOLID, REGION, BODY, OLE2FRAME and proxy entities have the base writer, which writes nothing"},
    {"*", "entity", "TYPE28", "*", "as TYPE31 count"},
    {"*", "entity", "TYPE29", "*", "as TYPE31 count"},
    {"*", "entity", "TYPE31", "*", "as TYPE31 count"},
    {"example_r12.dxf|*", "model", "DIMENSION", "point*.*",
     "the reader takes the R12 dimension types (70 = 0 to 6) as linear, and the linear form has no 15 and 16 "
     "points: those of the R12 angular dimensions are not written"},
    {"*", "entity", "*", "lineweight", "the entity writers write no lineweight (370)"},
    {"*", "entity", "TYPE16", "*", "the VIEWPORT writer writes its centre, size, status and id only"},
    {"*", "table", "LAYOUT", "plot.*", "the LAYOUT writer writes no plot-settings groups"},
    {"*", "table", "DIMSTYLE", "dimdsep", "the DIMSTYLE writer writes no 276 to 280 (here DIMDSEP, 278)"},
    {"gaps.dxf|*", "table", "DIMSTYLE", "dimfrac", "as dimdsep (DIMFRAC, 276)"},
    {"gaps.dxf|*", "table", "DIMSTYLE", "dimjust", "as dimdsep (DIMJUST, 280)"},
    {"gaps.dxf|*", "entity", "TYPE22", "hookline", "the LEADER writer writes no hook-line flag (75)"},
    {"example_r14.dxf|*", "entity", "TYPE15", "style",
     "the DIMENSION writer writes the dimension style (3) in the R2000 form only"},
    {"example_r13.dxf|*", "entity", "TYPE15", "style", "as example_r14"},
    {"example_r12.dxf|*", "table", "DIMSTYLE", "dimtxsty",
     "the reader numbers the rows of R12 files afresh, so the text-style handle (340) that the DIMSTYLE row is "
     "written with names no row of the written file"},
    {"r11/*", "table", "DIMSTYLE", "dimtxsty", "as example_r12"},
    {"r12/*", "table", "DIMSTYLE", "dimtxsty", "as example_r12"},
    {"example_2000.dxfb|ascii", "entity", "TYPE23", "text",
     "a line break of a binary file's text is written in the caret form (^J) in ASCII, which the reader keeps as "
     "it is"},
};

// A drawing with the values that the writers leave out: a LEADER with a
// hook line (75), a LINE with a lineweight (370), a DIMSTYLE with DIMFRAC
// and DIMJUST (276, 280).
const char kGaps[] =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n400\n0\nENDSEC\n"
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nDIMSTYLE\n5\nA\n70\n1\n"
    "0\nDIMSTYLE\n105\n27\n2\nStandard\n70\n0\n276\n2\n280\n1\n0\nENDTAB\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n5\n100\n8\n0\n370\n50\n10\n0.0\n20\n0.0\n30\n0.0\n11\n1.0\n21\n1.0\n31\n0.0\n"
    "0\nLEADER\n5\n101\n8\n0\n3\nStandard\n71\n1\n72\n0\n73\n3\n74\n1\n75\n1\n40\n1.0\n41\n2.0\n76\n2\n"
    "10\n0.0\n20\n0.0\n30\n0.0\n10\n2.0\n20\n2.0\n30\n0.0\n"
    "0\nENDSEC\n0\nEOF\n";

// The inputs: every DXF file of the corpus, ezdxf's drawings and the
// drawing of the values left out.
std::vector<std::string> Inputs(const Scratch& dir) {
  std::vector<std::string> out = writertest::CorpusDxfFiles();
  const std::string gaps = dir.Path("gaps.dxf");
  std::ofstream(gaps, std::ios::binary) << kGaps;
  out.push_back(gaps);
  std::string a, b;
  if (writertest::WriteAllKinds(dir, &a, &b)) {
    out.push_back(a);
    out.push_back(b);
  }
  return out;
}

std::string Short(const std::string& path) {
  return path.compare(0, kCorpus.size(), kCorpus) == 0 ? path.substr(kCorpus.size()) : fs::path(path).filename().string();
}


TEST(DxfRoundTrip, EveryDrawingReadsBackAsItWasRead) {
  Scratch dir;
  const std::vector<std::string> inputs = Inputs(dir);
  if (inputs.empty()) GTEST_SKIP() << "no corpus and no ezdxf";
  Checker check(kWrittenDifferences, std::size(kWrittenDifferences));
  std::set<std::string> compared;
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    dxfdriver::ReadDrawing original = dxfdriver::Read(input);
    ASSERT_EQ(0, original.result) << (original.drawing->failureText ? original.drawing->failureText : "");
    const int32_t version = dxfdriver::InputVersion(*original.drawing);
    drawingwalk::WalkResult before;
    ASSERT_GE(drawingwalk::WalkFile(input.c_str(), &before), 0);
    for (const int32_t mode : {version, version + 100}) {
      const std::string out = dir.Path("written_" + std::to_string(mode) + ".dxf");
      ASSERT_EQ(0, dxfdriver::WriteDxfFile(*original.drawing, out, mode)) << mode;
      // A second write of the same drawing gives the same bytes.
      const std::string again = dir.Path("again.dxf");
      ASSERT_EQ(0, dxfdriver::WriteDxfFile(*original.drawing, again, mode));
      EXPECT_EQ(Slurp(out), Slurp(again)) << "mode " << mode;
      if (getenv("TOLVEX_KEEP_WRITTEN")) fs::copy_file(out, std::string(getenv("TOLVEX_KEEP_WRITTEN")) + "/" + fs::path(Short(input)).filename().string() + "." + std::to_string(mode) + ".dxf", fs::copy_options::overwrite_existing);
      dxfdriver::ReadDrawing written = dxfdriver::Read(out);
      ASSERT_EQ(0, written.result) << "mode " << mode << ": "
                                   << (written.drawing->failureText ? written.drawing->failureText : "");
      drawingwalk::WalkResult after;
      ASSERT_GE(drawingwalk::WalkFile(out.c_str(), &after), 0) << "mode " << mode;
      Tolerance tolerance;
      tolerance.first = "read";
      tolerance.second = "written";
      if (mode < 100) {
        // k + 7 significant digits.
        tolerance.relative = 6e-7;
      } else {
        tolerance.relative = 0.0;
        tolerance.angleRelative = 1e-12;
      }
      const std::string name = Short(input) + (mode < 100 ? "|ascii" : "|binary");
      compared.insert(name);
      CompareReadings(name, before, after, version != 12, tolerance, check);
      deepcompare::CompareDeep(name, *original.drawing, *written.drawing, version != 12, tolerance, check);
    }
  }
  check.CheckAllUsed(compared);
}

}  // namespace

// DWG round trips: every R13, R14 and R2000 drawing of the corpus is read,
// written in its own version by the DWG writers (the framing by the test
// driver) and read again.  Both readings are walked through the exports and
// compared entity by entity, and their rows, blocks, entity fields and
// header variables value by value; the gaps with a known cause are listed, any other difference
// fails, and so does a listed gap that no longer shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "drawingreader/model/header_fields.h"
#include "tests/drawingreader/writer/deep_compare.h"
#include "tests/drawingreader/writer/dxf_driver.h"
#include "tests/drawingreader/writer/writer_support.h"
#include "tests/drawingreader/fuzz/readings.h"
#include "tests/drawingreader/fuzz/walk.h"

namespace {

namespace fs = std::filesystem;
using namespace drawingcompare;
using writertest::Scratch;
using writertest::Slurp;

const std::string& kCorpus = writertest::CorpusDwgDir();


// The R13, R14 and R2000 drawings of the corpus, in name order.
std::vector<std::string> Inputs() {
  std::vector<std::string> out;
  if (!fs::exists(kCorpus)) return out;
  for (const char* top : {"example_r13.dwg", "example_r14.dwg", "example_2000.dwg", "sample_2000.dwg"}) {
    if (fs::exists(kCorpus + top)) out.push_back(kCorpus + top);
  }
  for (const char* dir : {"r13", "r14", "2000"}) {
    if (!fs::exists(kCorpus + dir)) continue;
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(kCorpus + dir)) {
      if (e.is_regular_file() && e.path().extension() == ".dwg") files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());
    out.insert(out.end(), files.begin(), files.end());
  }
  return out;
}

std::string Short(const std::string& path) { return path.substr(kCorpus.size()); }

// The header variables of both readings, field by field.
void CompareHeaders(const std::string& drawing, const tolvex::HeaderVariables& a, const tolvex::HeaderVariables& b,
                    Checker& check) {
  using tolvex::ValueType;
  for (const tolvex::HeaderField& f : tolvex::HeaderFields()) {
    if (f.place.empty()) continue;
    const auto* pa = reinterpret_cast<const uint8_t*>(&a) + f.place.offset;
    const auto* pb = reinterpret_cast<const uint8_t*>(&b) + f.place.offset;
    bool same = true;
    for (int i = 0; i < std::max<int>(1, f.place.count); ++i) {
      switch (f.place.type) {
        case ValueType::kReal: same = same && reinterpret_cast<const double*>(pa)[i] == reinterpret_cast<const double*>(pb)[i]; break;
        case ValueType::kFlag:
        case ValueType::kChar: same = same && pa[i] == pb[i]; break;
        case ValueType::kShort: same = same && reinterpret_cast<const int16_t*>(pa)[i] == reinterpret_cast<const int16_t*>(pb)[i]; break;
        case ValueType::kLong: same = same && reinterpret_cast<const int32_t*>(pa)[i] == reinterpret_cast<const int32_t*>(pb)[i]; break;
        case ValueType::kText: {
          const char* x = reinterpret_cast<const char* const*>(pa)[i];
          const char* y = reinterpret_cast<const char* const*>(pb)[i];
          same = same && std::string(x ? x : "") == std::string(y ? y : "");
          break;
        }
        case ValueType::kHandle: {
          const auto& x = reinterpret_cast<const DwgHandle*>(pa)[i];
          const auto& y = reinterpret_cast<const DwgHandle*>(pb)[i];
          same = same && x.low == y.low && x.high == y.high;
          break;
        }
        default: break;
      }
    }
    if (!same) check.Report({drawing, "header", "-", f.name, "the header variable differs"});
  }
}

TEST(DwgRoundTrip, EveryDrawingReadsBackAsItWasRead) {
  const std::vector<std::string> inputs = Inputs();
  if (inputs.empty()) GTEST_SKIP() << "no corpus";
  Scratch dir;
  // No gap between a drawing and its written copy is known: every
  // difference fails.
  Checker check(nullptr, 0);
  std::set<std::string> compared;
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    dxfdriver::ReadDrawing original = dxfdriver::Read(input);
    ASSERT_EQ(0, original.result) << (original.drawing->failureText ? original.drawing->failureText : "");
    const int32_t version = dxfdriver::InputVersion(*original.drawing);
    ASSERT_GE(version, 13);
    drawingwalk::WalkResult before;
    ASSERT_GE(drawingwalk::WalkFile(input.c_str(), &before), 0);
    const std::string out = dir.Path("written.dwg");
    ASSERT_EQ(0, dxfdriver::WriteDwgFile(*original.drawing, original.inputBytes, out));
    // A second write of the same drawing gives the same bytes.
    const std::string again = dir.Path("again.dwg");
    ASSERT_EQ(0, dxfdriver::WriteDwgFile(*original.drawing, original.inputBytes, again));
    EXPECT_EQ(Slurp(out), Slurp(again));
    if (getenv("TOLVEX_KEEP_WRITTEN"))
      fs::copy_file(out, std::string(getenv("TOLVEX_KEEP_WRITTEN")) + "/" + fs::path(input).filename().string(),
                    fs::copy_options::overwrite_existing);
    dxfdriver::ReadDrawing written = dxfdriver::Read(out);
    if (written.result != 0) {
      ADD_FAILURE() << "the written file does not read: "
                    << (written.drawing->failureText ? written.drawing->failureText : "");
      continue;
    }
    EXPECT_EQ(original.drawing->format, written.drawing->format);
    drawingwalk::WalkResult after;
    ASSERT_GE(drawingwalk::WalkFile(out.c_str(), &after), 0);
    Tolerance tolerance;
    tolerance.first = "read";
    tolerance.second = "written";
    tolerance.relative = 0.0;
    const std::string name = Short(input);
    compared.insert(name);
    CompareReadings(name, before, after, true, tolerance, check);
    deepcompare::CompareDeep(name, *original.drawing, *written.drawing, true, tolerance, check);
    CompareHeaders(name, original.drawing->header, written.drawing->header, check);
  }
  check.CheckAllUsed(compared);
}

}  // namespace

// Damaged drawings: every read ends with a slot or an error code, and a
// drawing that opens can be walked whole.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawingreader/tolvex.h"
#include "tests/drawingreader/test_files.h"

namespace {

using tolvex_test::ScratchDir;

// Opens in binary mode so that line endings and binary drawings arrive unchanged. A file that
// cannot be opened gives an empty string, which the caller takes as a reason to skip.
std::string ReadCorpus(const char* name) {
  std::ifstream in(std::string(VORPLEX_CORPUS_DIR) + "/dwg/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Reads every value the record's arrays hand out, so that the sanitizers
// see each one.
double SumArrays(const DxfEntityRecord& r) {
  double sum = 0.0;
  // Accepts a null array, and a zero or negative count runs no rounds. Counts are 64 bits wide
  // because a count near 2147483647 times 3 would overflow 32 bits.
  auto add = [&sum](const double* p, int64_t n) {
    for (int64_t k = 0; p && k < n; ++k) sum += p[k];
  };
  // The type selects which part of the record is filled; the other parts must not be read.
  switch (r.type) {
    case 25: add(r.lwpolyline.vertices, 2 * int64_t{r.lwpolyline.vertexCount}); break;
    case 18:
      add(r.spline.controlPoints, 3 * int64_t{r.spline.controlCount});
      add(r.spline.weights, r.spline.controlCount);
      add(r.spline.knots, r.spline.knotCount);
      add(r.spline.fitPoints, 3 * int64_t{r.spline.fitCount});
      break;
    case 22: add(r.leader.vertices, 3 * int64_t{r.leader.vertexCount}); break;
    case 16:
      for (int k = 0; k < r.viewport.frozenCount; ++k) sum += r.viewport.frozenLayers[k];
      break;
    case 24:
      for (int v = 0; r.mline.vertices && v < r.mline.vertexCount; ++v) {
        const MlineVertexRecord& m = r.mline.vertices[v];
        // Reads nine doubles in a row from point on, so MlineVertexRecord must keep that many
        // there. The edge cases below rely on their records in the same way, with 4, 5 and 7
        // doubles.
        add(m.point, 9);
        for (int l = 0; m.lines && l < r.mline.lineCount; ++l) {
          add(m.lines[l].segments, m.lines[l].segmentCount);
          add(m.lines[l].fills, m.lines[l].fillCount);
        }
      }
      break;
    case 26: {
      const DxfHatchTail& h = r.hatch;
      for (int32_t i = 0; h.pathCount > 0 && i < h.pathCount; ++i) {
        const HatchBoundaryPath& p = h.paths[i];
        for (int k = 0; p.sources && k < p.sourceCount; ++k) sum += p.sources[k].handle.low;
        // Bit 2 tells which pointer the path holds: a single polyline record, or an array of
        // edges. The continue keeps a polyline from being read as edges.
        if (p.flags & 2) {
          if (const HatchPolylinePathRecord* pl = p.path.polyline) {
            add(pl->vertices, 2 * int64_t{pl->vertexCount});
            add(pl->bulges, pl->vertexCount);
          }
          continue;
        }
        for (int32_t k = 0; p.path.edges && k < p.edgeCount; ++k) {
          const HatchEdgeRecord& e = p.path.edges[k];
          // One null check covers the edge types below, whose pointers share the place of data.
          if (!e.edge.data) continue;
          if (e.type == 1) add(e.edge.line->start, 4);
          if (e.type == 2) add(e.edge.arc->centre, 5);
          if (e.type == 3) add(e.edge.ellipse->centre, 7);
          if (e.type == 4) {
            add(e.edge.spline->knots, e.edge.spline->knotCount);
            add(e.edge.spline->controlPoints, 2 * int64_t{e.edge.spline->controlCount});
            add(e.edge.spline->weights, e.edge.spline->controlCount);
          }
        }
      }
      // The pattern lines and their dashes each have their own count, and the outer one is tested
      // for being positive before the array is touched.
      for (int i = 0; h.patternLineCount > 0 && i < h.patternLineCount; ++i)
        add(h.patternLines[i].dashes, h.patternLines[i].dashCount);
      add(h.seeds, 2 * int64_t{h.seedCount});
      break;
    }
    default: break;
  }
  return sum;
}

// Fetches every row of the tables that hand out pointers.
void WalkRows(int32_t slot) {
  // The count is taken once and each index below it must then succeed, even in a damaged drawing.
  // A failed ASSERT leaves only this function, so WalkAll still goes on to the entities.
  for (int32_t i = 0, n = CDBMLineStyleTableCount(slot); i < n; ++i) {
    MlineStyleTableRecord m;
    ASSERT_EQ(0, CDBMlineTableGet(slot, i, &m));
    for (int k = 0; m.elements && k < m.elementCount; ++k) (void)m.elements[k].offset;
  }
  for (int32_t i = 0, n = CDBLayOutTableCount(slot); i < n; ++i) {
    LayoutTableRecord l;
    ASSERT_EQ(0, CDBLayOutTableGet(slot, i, &l));
  }
  for (int32_t i = 0, n = CDBViewTableCount(slot); i < n; ++i) {
    ViewTableRecord v;
    ASSERT_EQ(0, CDBViewTableGet(slot, i, &v));
  }
  for (int32_t i = 0, n = CDBVportTableCount(slot); i < n; ++i) {
    VportTableRecord v;
    ASSERT_EQ(0, CDBVportTableGet(slot, i, &v));
  }
  for (int32_t i = 0, n = CDBDimStyleTableCount(slot); i < n; ++i) {
    DimStyleTableRecord v;
    ASSERT_EQ(0, CDBDimStyleTableGet(slot, i, &v));
  }
}

// Walks every entity, attribute and vertex of every block.
void WalkAll(int32_t slot) {
  // Handles are collected first and walked later. They are pointers into the drawing, so they must
  // stay valid while b is overwritten by the next block and until the slot is ended.
  std::vector<const DwgHandle*> blocks;
  const DwgHandle* h = nullptr;
  // A damaged drawing may open without one of these blocks, so a failed lookup is not an error.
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
  WalkRows(slot);
  for (const DwgHandle* block : blocks) {
    int32_t count = 0;
    // The count is fetched before the walk because it serves as the limit for it.
    ASSERT_EQ(0, CDBEntityCount(slot, block, &count));
    const DwgHandle* e = nullptr;
    int steps = 0;
    for (int rc = CDBFirstEntity(slot, block, &e); rc == 0; rc = CDBNextEntity(slot, &e)) {
      // Bounds the walk: with a count of 3, a fourth step fails the test. Without this, entities
      // linked in a circle would keep the loop running for ever.
      ASSERT_LE(++steps, count);
      DxfEntityRecord r;
      // Takes no entity handle, so the slot itself remembers where the walk stands, and the record
      // must be fetched before moving on.
      ASSERT_EQ(0, CDBGetCurrentEntity(slot, &r));
      DxfEntityRecord sub;
      // Only types 9 and 12 are asked for sub-entities. The loop bodies are empty because fetching
      // each record is the check. The results go to sub, so that r is still whole for SumArrays.
      if (r.type == 9)
        for (int k = CDBGetFirstAttrib(slot, e, &sub); k == 0; k = CDBGetNextAttrib(slot, &sub)) {
        }
      if (r.type == 12)
        for (int k = CDBGetFirstVertex(slot, e, &sub); k == 0; k = CDBGetNextVertex(slot, &sub)) {
        }
      // Runs after the sub-entity calls on purpose or not at all harmlessly: the arrays of r must
      // still be readable after attributes or vertices have been fetched.
      SumArrays(r);
      EedRecord eed;
      if (CDBGetFirstEedAppid(slot, &eed) == 0)
        for (int k = CDBGetFirstEedData(slot, &eed), n = 0; k == 0 && n < 100000; k = CDBGetNextEedData(slot, &eed), ++n) {
        }
    }
  }
}

// Only two outcomes pass: a slot with last error 0 whose drawing can be walked whole, or the code
// for a corrupted drawing. The file exists, so being unable to open it would also count as a
// failure.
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
  // Callers make thousands of variants under the same few names; removing each keeps the directory
  // small.
  std::remove(path.c_str());
}

class TolvexMalformed : public ::testing::TestWithParam<const char*> {};

TEST_P(TolvexMalformed, TruncatedAndFlippedVariants) {
  const std::string original = ReadCorpus(GetParam());
  if (original.empty()) GTEST_SKIP() << "corpus file missing";
  ScratchDir dir;
  // The extension is carried over because the reader goes by the file name. For
  // "2000/entities-2d.dxf" this is ".dxf", and the subdirectory is dropped.
  const std::string ext = std::string(GetParam()).substr(std::string(GetParam()).rfind('.'));
  const std::string name = "v" + ext;
  // Cuts at 150 points spread over the file, and right after the first
  // few hundred bytes where the sentinel and header live.
  for (size_t i = 0; i < 150; ++i) ReadVariant(dir, original.substr(0, original.size() * i / 150), name.c_str());
  // Cuts at 0, 7, 14 and so on to 119. A cut beyond the end of a short file is harmless, since
  // substr stops at the end.
  for (size_t cut = 0; cut < 120; cut += 7) ReadVariant(dir, original.substr(0, cut), name.c_str());
  // Bytes changed at pseudo-random places.
  uint32_t seed = 12345;
  // A small generator with a fixed start, so each run makes the same damage. The unsigned
  // arithmetic wraps by definition, and the shift drops the low bits, which repeat after few
  // steps.
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (int v = 0; v < 80; ++v) {
    std::string damaged = original;
    // Since C++17 the right side is evaluated first, so of each pair of numbers the first gives
    // the byte and the second its place. Each variant starts again from the original, so damage
    // does not add up.
    for (int k = 0; k < 8; ++k) damaged[next() % damaged.size()] = static_cast<char>(next() & 0xFF);
    ReadVariant(dir, damaged, name.c_str());
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, TolvexMalformed,
                         ::testing::Values("example_2000.dxf", "example_2000.dxfb", "example_r12.dxf",
                                           "2000/entities-2d.dxf"));

// A drawing that ezdxf writes with every entity kind the reader keeps, cut
// at every group, with neighbouring group codes swapped, and with each
// integer value replaced by huge and negative ones.
class EzdxfDrawing {
 public:
  // Any failure on the way returns early and leaves both strings empty, which the test reads as a
  // reason to skip.
  EzdxfDrawing() {
    const std::string script = std::string(VORPLEX_SOURCE_DIR) + "/tests/drawingreader/peer/write_all_kinds.py";
    // Writing empty files first yields the two paths that the script is then told to fill.
    const std::string a = dir_.Write("all.dxf", ""), b = dir_.Write("all.dxfb", "");
    // Tries the import alone first, with its error output hidden, so a machine without ezdxf skips
    // quietly.
    if (std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") != 0) return;
    if (std::system(("/usr/bin/python3 '" + script + "' '" + a + "' '" + b + "'").c_str()) != 0) return;
    ascii = Slurp(a);
    binary = Slurp(b);
  }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string ascii, binary;

 private:
  ScratchDir dir_;
};

// Splits at LF only; a CR would stay in its line. As a DXF file alternates codes and values, even
// indexes hold group codes and odd ones their values, which the loops below depend on.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Puts the first count lines back together, each with its LF, because the reader takes a last line
// without one as no data.
std::string Join(const std::vector<std::string>& lines, size_t count) {
  std::string out;
  for (size_t i = 0; i < count && i < lines.size(); ++i) out += lines[i] + "\n";
  return out;
}

TEST(TolvexMalformed, EzdxfDrawingCutSwappedAndInflated) {
  EzdxfDrawing drawing;
  if (drawing.ascii.empty()) GTEST_SKIP() << "no ezdxf";
  ScratchDir dir;
  const std::vector<std::string> lines = Lines(drawing.ascii);
  // Guards against a script that ran but wrote next to nothing, which would make the loops below
  // pass without testing much.
  ASSERT_GT(lines.size(), 1000u);
  {
    // The whole drawing reads.
    const std::string path = dir.Write("whole.dxf", drawing.ascii);
    const int32_t slot = CDBStartFileReading(path.c_str());
    ASSERT_GE(slot, 0);
    CDBEndOperation(slot);
  }
  // Cut after every group.
  for (size_t n = 0; n <= lines.size(); n += 2) ReadVariant(dir, Join(lines, n), "cut.dxf");
  // Each group's code swapped with the next one's.
  for (size_t i = 0; i + 2 < lines.size(); i += 2) {
    std::vector<std::string> swapped = lines;
    // Only the codes change places; the values stay. 0, SECTION, 2, ENTITIES becomes 2, SECTION,
    // 0, ENTITIES.
    std::swap(swapped[i], swapped[i + 2]);
    ReadVariant(dir, Join(swapped, swapped.size()), "swap.dxf");
  }
  // Every integer value of a count or flag group made huge or negative.
  int inflated = 0;
  for (size_t i = 0; i + 1 < lines.size(); i += 2) {
    // atoi skips the blanks that pad codes, so "  70" gives 70.
    const int code = std::atoi(lines[i].c_str());
    if (!((code >= 60 && code <= 99) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289))) continue;
    // The largest and smallest 32-bit values, the largest 16-bit value, and -1. One value is
    // changed per file, so a failure points to a single group.
    for (const char* v : {"2147483647", "-2147483648", "32767", "-1"}) {
      std::vector<std::string> changed = lines;
      changed[i + 1] = v;
      ReadVariant(dir, Join(changed, changed.size()), "count.dxf");
    }
    ++inflated;
  }
  // Counts groups, not files, and fails if the filter above let too few through to mean anything.
  EXPECT_GT(inflated, 100);
  // The binary form cut at many places and with bytes changed.
  const std::string& bin = drawing.binary;
  // Also keeps the subtraction of 22 below from wrapping and the modulus from being zero.
  ASSERT_GT(bin.size(), 1000u);
  for (size_t cut = 0; cut < bin.size(); cut += 13) ReadVariant(dir, bin.substr(0, cut), "cut.dxfb");
  uint32_t seed = 777;
  for (int v = 0; v < 300; ++v) {
    std::string damaged = bin;
    seed = seed * 1103515245u + 12345u;
    // The first 22 bytes are never changed. With a size of 1022, places run from 22 to 1021.
    const size_t at = 22 + (seed >> 8) % (bin.size() - 22);
    seed = seed * 1103515245u + 12345u;
    // Takes the top eight bits of a fresh number, so the new byte does not depend on the bits that
    // chose the place alone.
    damaged[at] = static_cast<char>(seed >> 24);
    ReadVariant(dir, damaged, "flip.dxfb");
  }
}

TEST(TolvexMalformed, HugeAndNegativeCountsAndSwappedCodes) {
  ScratchDir dir;
  // Counts that are negative, at the 32-bit limit or larger than the data that follows, each
  // written as a complete group of code and value.
  const char* groups[] = {"90\n-5\n", "90\n2147483647\n", "73\n255\n", "73\n-1\n", "66\n1\n", "70\n-1\n"};
  for (const char* entity : {"LWPOLYLINE", "LTYPE", "POLYLINE", "INSERT"}) {
    for (const char* g : groups) {
      // Each entity gets the same continuation, with a coordinate that is not a number and with
      // VERTEX, ATTRIB and SEQEND, whether or not such an entity can own them.
      std::string body = std::string("0\nSECTION\n2\nENTITIES\n0\n") + entity + "\n" + g +
                         "10\n1\n20\n2\n10\nabc\n0\nVERTEX\n0\nATTRIB\n0\nSEQEND\n0\nENDSEC\n0\nEOF\n";
      ReadVariant(dir, body, "c.dxf");
      // The same with the code and value lines swapped after the name.
      std::string swapped = std::string("0\nSECTION\n2\nENTITIES\n0\n") + entity + "\n1\n90\n2147483647\n10\n" +
                            "0\nENDSEC\n0\nEOF\n";
      // Read in pairs this is code 1 with value 90, then code 2147483647 with value 10. After that
      // the pairs are in step again, so ENDSEC and EOF are still recognized.
      ReadVariant(dir, swapped, "s.dxf");
    }
  }
}

}  // namespace

// Real drawings read whole and compared with the DXF files written from
// them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "drawingreader/dwg13/dwg_reader.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"

using namespace tolvex;

namespace {

// Reads real drawings through a session and checks the result against DXF twins of the same
// drawings. ReadDxf cuts a twin into objects, Open reads the drawing, and the handle that both
// sides keep ties an object to its row or entity. One parameterised test covers the tables and the
// styles and layouts, the other the blocks and the entities; both finish by comparing counts, so
// that something lost or added is noticed too. The last two tests have no twin: they open a list
// of drawings and read cut and changed copies from memory.
const std::string kDir = std::string(VORPLEX_CORPUS_DIR) + "/dwg/";

// A path that cannot be opened gives an empty vector. The tests use this to tell that the corpus
// is absent and to skip.
std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), {});
}

// One object of a DXF file: its type and groups in order.
struct DxfObject {
  std::string type;
  std::string section;
  // For groups looked up singly. Where a code repeats and its order matters, the comparisons walk
  // ordered instead.
  std::multimap<int, std::string> groups;
  std::vector<std::pair<int, std::string>> ordered;  // the groups in file order
  // An absent group gives an empty string, which atoi and Hex turn into 0. A field the twin leaves
  // out is thus compared with zero, and a caller whose default is something else must test
  // groups.count first.
  std::string Get(int code) const {
    auto it = groups.find(code);
    return it == groups.end() ? std::string() : it->second;
  }
  double Num(int code) const {
    auto it = groups.find(code);
    return it == groups.end() ? 0.0 : std::strtod(it->second.c_str(), nullptr);
  }
};

// DXF is a run of line pairs, a group code and its value. Code 0 starts an object, and what
// follows belongs to it until the next 0. The objects keep their file order, which the tests need
// to find the ATTRIBs of an INSERT and the VERTEXes of a POLYLINE.
std::vector<DxfObject> ReadDxf(const std::string& path) {
  std::vector<DxfObject> out;
  std::ifstream f(path, std::ios::binary);
  std::string code, value, section;
  // The file is opened in binary mode, so a carriage return may stay at the end of a line. Codes
  // are also padded with blanks on the left. Values lose their outer blanks as well, which the
  // text comparisons have to allow for.
  auto trim = [](std::string& s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    s.erase(0, i);
  };
  bool nextIsSection = false;
  while (std::getline(f, code) && std::getline(f, value)) {
    trim(code);
    trim(value);
    const int c = std::atoi(code.c_str());
    if (c == 0) {
      nextIsSection = value == "SECTION";
      // The SECTION object itself still carries the name of the section before it, because its own
      // name arrives with the next group 2. The objects after it carry the new name.
      out.push_back(DxfObject{value, section, {}, {}});
    } else if (c == 2 && nextIsSection) {
      // The name is taken out here and not stored as a group of the SECTION object.
      section = value;
      nextIsSection = false;
    } else if (!out.empty()) {
      out.back().groups.emplace(c, value);
      out.back().ordered.emplace_back(c, value);
    }
  }
  return out;
}

// Handles are written as hexadecimal digits in DXF; an empty value gives 0, the null handle.
uint64_t Hex(const std::string& s) { return std::strtoull(s.c_str(), nullptr, 16); }

// Owns the session, and with it the rows and entities that the tests point into, so it has to
// outlive those pointers. The tests hold it in a local for their whole length.
struct Opened {
  std::unique_ptr<DrawingSession> session;
  int result = 0;
};

Opened Open(const std::string& path) {
  Opened o;
  o.session = std::make_unique<DrawingSession>(path.c_str());
  // Registers a plain pointer. Returning the struct moves the owner but not the session, so the
  // address stays good until the caller lets go of the result.
  SetCurrentDrawing(o.session.get());
  o.result = o.session->OpenDrawingFile();
  return o;
}

// Changes the letters a to z alone and leaves other bytes as they are, whatever the locale. Used
// where the twin may write a name in another case.
std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  }
  return s;
}

// A drawing and its twin, both relative to kDir, with the differences known between them. The
// differences adjust the expected counts or leave out one comparison, so the checks stay exact for
// the other pairs.
struct Pair {
  const char* dwg;
  const char* dxf;
  // Block records the file holds beyond its twin: r14/Leader.dwg lists a
  // second *PAPER_SPACE record (5D) in its block control, which the twin
  // leaves out.
  int extraRecords;
  // Whether the twin was written from the same save: the *Active viewport
  // changes with every save, and the twins of example_2000, sample_2000 and
  // the entities drawings show other views.
  bool sameViewports = true;
};
// The third value is extraRecords. A pair without a fourth value has sameViewports true.
const Pair kPairs[] = {
    {"example_r13.dwg", "example_r13.dxf", 0},   {"example_r14.dwg", "example_r14.dxf", 0},
    {"example_2000.dwg", "example_2000.dxf", 0, false}, {"sample_2000.dwg", "sample_2000.dxf", 0, false},
    {"2000/entities-2d.dwg", "2000/entities-2d.dxf", 0, false},
    {"2000/entities-3d.dwg", "2000/entities-3d.dxf", 0, false},
    {"2000/PolyLine2D.dwg", "2000/PolyLine2D.dxf", 0},
    {"2000/Leader.dwg", "2000/Leader.dxf", 0},
    {"2000/Constraints.dwg", "2000/Constraints.dxf", 0},
    {"r14/Leader.dwg", "r14/Leader.dxf", 1},
};

// The entity kinds compared with the twins, by DXF name and by type code.
const std::set<std::string> kComparedTypes = {"LINE",  "CIRCLE", "ARC",    "POINT",   "TEXT", "SOLID",
                                              "TRACE", "3DFACE", "ELLIPSE", "RAY", "XLINE", "SHAPE",
                                              "INSERT", "ATTDEF", "POLYLINE", "DIMENSION",
                                              "SPLINE", "MTEXT", "LWPOLYLINE", "VIEWPORT",
                                              "LEADER", "TOLERANCE", "MLINE", "HATCH",
                                              "IMAGE", "3DSOLID", "REGION", "BODY"};
// The type codes that belong to the names above. IMAGE has a name there but no code here, since
// its type number comes from the classes of the drawing; it is recognised by its C++ type. A new
// kind has to go into both sets and get a branch in the entity test, or the final counts disagree.
const std::set<int> kComparedCodes = {1,  2,  3,  6,  5,  8,  7,  14, 17, 19, 20, 4,  9,  10,
                                      12, 15, 18, 21, 25, 16, 22, 23, 24, 26, 28, 29, 30};

// The values of every group of one code, in file order.
std::vector<double> All(const DxfObject& d, int code) {
  std::vector<double> out;
  for (auto& [c, v] : d.ordered) {
    // Read as decimal numbers. For handle groups such as 341 the values mean nothing, and the
    // callers use just the length of the list.
    if (c == code) out.push_back(std::strtod(v.c_str(), nullptr));
  }
  return out;
}

// Nearly absolute for small values and relative for large ones: around 0 the tolerance is 1e-9, at
// 1000 about 1e-6.
bool Near(double got, double want) { return std::fabs(got - want) <= 1e-9 * (1 + std::fabs(want)); }

// The dimension kind of a DXF group 70.
int DimensionKind(int flags) {
  // Indexed by the low three bits of the flags. A group 70 of 38 is 32 + 6, and entry 6 is kind
  // 20.
  static const int kinds[] = {21, 22, 24, 26, 25, 23, 20};
  const int k = flags & 7;
  // The value 7 has no entry and gives -1.
  return k < 7 ? kinds[k] : -1;
}

// The values of the groups of one code that come after the first group of
// another code.
std::vector<double> After(const DxfObject& d, int first, int code) {
  std::vector<double> out;
  bool seen = false;
  for (auto& [c, v] : d.ordered) {
    // A hatch uses groups 10 and 20 for its boundaries as well as for its seed points. Collecting
    // from group 98 onward leaves the boundaries out.
    if (c == first) seen = true;
    if (seen && c == code) out.push_back(std::strtod(v.c_str(), nullptr));
  }
  return out;
}

// Agreement to 1e-9 relative, or to the digits the twin prints when it
// prints fewer (the viewports of 2000/PolyLine2D.dxf have six decimals).
bool NearPrinted(double got, const DxfObject& d, int code) {
  // The text is kept beside the number, because the tolerance depends on how many digits were
  // printed.
  const std::string v = d.Get(code);
  const double want = std::strtod(v.c_str(), nullptr);
  double tolerance = 1e-9 * (1 + std::fabs(want));
  const size_t dot = v.find('.');
  if (dot != std::string::npos && v.find_first_of("eE") == std::string::npos) {
    // Half a unit of the last printed decimal: 12.345678 has 9 characters and its point at 2, so 6
    // decimals and a tolerance of 0.5e-6. Numbers with an exponent or without a point keep the
    // relative tolerance.
    tolerance = std::max(tolerance, 0.5 * std::pow(10.0, -double(v.size() - dot - 1)));
  }
  return std::fabs(got - want) <= tolerance;
}

// DXF puts the y and z of a point 10 and 20 codes above its x, so code 11 covers 11, 21 and 31.
// Pass 2 axes for points that have no z.
void ComparePoint(const double* got, const DxfObject& d, int code, int axes = 3) {
  for (int k = 0; k < axes; ++k) {
    EXPECT_TRUE(NearPrinted(got[k], d, code + 10 * k))
        << d.type << " " << d.Get(5) << " group " << code + 10 * k << ": " << got[k] << " vs "
        << d.Num(code + 10 * k);
  }
}

void CompareViewport(const ViewportEntity& e, const DxfObject& d, bool r2000) {
  ComparePoint(e.centre, d, 10);
  EXPECT_TRUE(NearPrinted(e.width, d, 40)) << d.Get(5);
  EXPECT_TRUE(NearPrinted(e.height, d, 41)) << d.Get(5);
  // For the earlier formats nothing beyond centre and size is compared.
  if (!r2000) return;
  ComparePoint(e.target, d, 17);
  ComparePoint(e.direction, d, 16);
  ComparePoint(e.viewCentre, d, 12, 2);
  EXPECT_TRUE(NearPrinted(e.viewHeight, d, 45)) << d.Get(5);
  EXPECT_TRUE(NearPrinted(e.lensLength, d, 42)) << d.Get(5);
  EXPECT_EQ(e.statusFlags, std::atoi(d.Get(90).c_str())) << d.Get(5);
  const auto frozen = All(d, 341);
  // Stops here on a mismatch, since the loop below indexes frozenLayers by the twin's groups and
  // would otherwise run past the array.
  ASSERT_EQ(int(e.frozenCount), int(frozen.size())) << d.Get(5);
  size_t k = 0;
  for (auto& [c, v] : d.ordered) {
    if (c == 341) {
      // The k-th group 341 must be the k-th frozen layer: the order is checked along with the
      // handles.
      EXPECT_EQ(HandleValue(e.frozenLayers[k++]), Hex(v)) << d.Get(5);
    }
  }
}

// A failed ASSERT leaves this function and not the test that called it, so the remaining objects
// are still compared. The same holds for the other Compare functions.
void CompareLeader(const LeaderEntity& e, const DxfObject& d) {
  ASSERT_EQ(e.vertexCount, std::atoi(d.Get(76).c_str())) << d.Get(5);
  for (int k = 0; k < 3; ++k) {
    const auto want = All(d, 10 + 10 * k);
    // The x, y and z lists are each checked for length before they are indexed.
    ASSERT_EQ(int32_t(want.size()), e.vertexCount);
    for (int32_t i = 0; i < e.vertexCount; ++i) EXPECT_TRUE(Near(e.vertices[3 * i + k], want[size_t(i)]));
  }
  // The default is 1, so an absent group must not be read as 0 here.
  EXPECT_EQ(e.arrowhead, d.groups.count(71) ? std::atoi(d.Get(71).c_str()) : 1) << d.Get(5);
  EXPECT_EQ(e.pathType, std::atoi(d.Get(72).c_str())) << d.Get(5);
  EXPECT_EQ(e.creation, std::atoi(d.Get(73).c_str())) << d.Get(5);
  EXPECT_EQ(e.hooklineDirection, std::atoi(d.Get(74).c_str())) << d.Get(5);
  EXPECT_EQ(e.hookline, std::atoi(d.Get(75).c_str())) << d.Get(5);
  if (d.groups.count(40)) {
    EXPECT_TRUE(Near(e.textHeight, d.Num(40))) << d.Get(5);
  }
  // Compared where the twin writes them; an absent direction would read as (0, 0, 0), which is not
  // its default.
  if (d.groups.count(211)) ComparePoint(e.horizontalDirection, d, 211);
  if (d.groups.count(210)) ComparePoint(e.normal, d, 210);
}

void CompareTolerance(const ToleranceEntity& e, const DxfObject& d) {
  ComparePoint(e.insertion, d, 10);
  // The twins leave out the default direction (1, 0, 0).
  if (d.groups.count(11)) {
    ComparePoint(e.xAxis, d, 11);
  } else {
    EXPECT_EQ(e.xAxis[0], 1.0);
  }
  ASSERT_NE(e.text, nullptr);
  // DXF writes a line break of the text as ^J.
  std::string text = e.text;
  // Each turn replaces one line feed, and the text put in holds none, so the loop ends.
  for (size_t i; (i = text.find('\n')) != std::string::npos;) text.replace(i, 1, "^J");
  EXPECT_EQ(text, d.Get(1)) << d.Get(5);
  // DXF refers to the style by name, so here it is enough that the handle is not null.
  EXPECT_NE(HandleValue(e.style), 0u);
}

void CompareMline(const MlineEntity& e, const DxfObject& d) {
  EXPECT_TRUE(Near(e.scale, d.Num(40))) << d.Get(5);
  EXPECT_EQ(int(e.justification), std::atoi(d.Get(70).c_str())) << d.Get(5);
  EXPECT_EQ(e.flags, std::atoi(d.Get(71).c_str())) << d.Get(5);
  // The vertex and line counts are settled before the loops, which use them to index the vertex
  // records and their lines.
  ASSERT_EQ(e.vertexCount, std::atoi(d.Get(72).c_str())) << d.Get(5);
  ASSERT_EQ(e.lineCount, std::atoi(d.Get(73).c_str())) << d.Get(5);
  ComparePoint(e.start, d, 10);
  // Of the vertices, directions and miters the x values are compared. Group 41 is one flat list
  // for the whole object, not a list per vertex.
  const auto vx = All(d, 11), dx = All(d, 12), mx = All(d, 13), segments = All(d, 41);
  ASSERT_EQ(int32_t(vx.size()), e.vertexCount);
  size_t seg = 0;
  for (int32_t i = 0; i < e.vertexCount; ++i) {
    const MlineVertexRecord& v = e.vertices[i];
    EXPECT_TRUE(Near(v.point[0], vx[size_t(i)])) << i;
    EXPECT_TRUE(Near(v.direction[0], dx[size_t(i)])) << i;
    EXPECT_TRUE(Near(v.miter[0], mx[size_t(i)])) << i;
    for (int32_t k = 0; k < e.lineCount; ++k) {
      for (int16_t j = 0; j < v.lines[k].segmentCount; ++j, ++seg) {
        ASSERT_LT(seg, segments.size());
        EXPECT_TRUE(Near(v.lines[k].segments[j], segments[seg]));
      }
    }
  }
  // The loop stops at too few groups in the twin; this catches groups left over.
  EXPECT_EQ(seg, segments.size());
  EXPECT_NE(HandleValue(e.style), 0u);
}

void CompareHatch(const HatchEntity& e, const DxfObject& d) {
  // The reader may leave the name null, which counts as the empty name.
  EXPECT_STREQ(e.patternName ? e.patternName : "", d.Get(2).c_str());
  EXPECT_EQ(int(e.solidFill), std::atoi(d.Get(70).c_str()));
  EXPECT_EQ(int(e.associative), std::atoi(d.Get(71).c_str()));
  EXPECT_EQ(e.hatchStyle, std::atoi(d.Get(75).c_str()));
  EXPECT_EQ(e.patternType, std::atoi(d.Get(76).c_str()));
  ASSERT_EQ(e.pathCount, std::atoi(d.Get(91).c_str()));
  const auto flags = All(d, 92);
  ASSERT_EQ(int32_t(flags.size()), e.pathCount);
  for (int32_t i = 0; i < e.pathCount; ++i) {
    // Just the low eight bits of the path flags are compared.
    EXPECT_EQ(e.paths[i].flags & 0xFF, int(flags[size_t(i)]) & 0xFF) << i;
    const int16_t sources = e.paths[i].sourceCount;
    for (int16_t k = 0; k < sources; ++k) EXPECT_NE(HandleValue(e.paths[i].sources[k].handle), 0u);
  }
  // A solid fill has no pattern, so its angle, scale and lines are compared for patterned hatches
  // alone.
  if (!e.solidFill) {
    // The entity keeps radians and the twin degrees, hence the factor 180 / pi.
    EXPECT_TRUE(Near(e.patternAngle * 57.29577951307855, d.Num(52)));
    EXPECT_TRUE(Near(e.patternScale, d.Num(41)));
    EXPECT_EQ(e.patternLineCount, std::atoi(d.Get(78).c_str()));
  }
  ASSERT_EQ(e.seedCount, std::atoi(d.Get(98).c_str()));
  const auto sx = After(d, 98, 10), sy = After(d, 98, 20);
  ASSERT_EQ(int32_t(sx.size()), e.seedCount);
  for (int32_t i = 0; i < e.seedCount; ++i) {
    // The seeds are packed as x, y, x, y, so seed i starts at 2 * i.
    EXPECT_TRUE(Near(e.seeds[2 * i], sx[size_t(i)]));
    EXPECT_TRUE(Near(e.seeds[2 * i + 1], sy[size_t(i)]));
  }
}

void CompareImage(const ImageEntity& e, const DxfObject& d) {
  ComparePoint(e.insertion, d, 10);
  ComparePoint(e.uVector, d, 11);
  ComparePoint(e.vVector, d, 12);
  ComparePoint(e.size, d, 13, 2);
  EXPECT_EQ(e.displayFlags, std::atoi(d.Get(70).c_str())) << d.Get(5);
  EXPECT_EQ(e.clipType, std::atoi(d.Get(71).c_str())) << d.Get(5);
  EXPECT_EQ(int(e.clipping), std::atoi(d.Get(280).c_str())) << d.Get(5);
  EXPECT_EQ(int(e.brightness), std::atoi(d.Get(281).c_str())) << d.Get(5);
  auto cx = All(d, 14), cy = All(d, 24);
  // The twins close a polygonal boundary by repeating its first vertex.
  if (e.clipType == 2 && cx.size() == size_t(e.clipCount) + 1 && cx.front() == cx.back() &&
      cy.front() == cy.back()) {
    // Both lists drop their last entry together to stay paired. A boundary of four corners written
    // as five points is compared as four.
    cx.pop_back();
    cy.pop_back();
  }
  // Comes after the closing point has gone, and guards the indexing below.
  ASSERT_EQ(e.clipCount, int32_t(cx.size())) << d.Get(5);
  for (int32_t i = 0; i < e.clipCount; ++i) {
    EXPECT_TRUE(Near(e.clipVertices[2 * i], cx[size_t(i)]));
    EXPECT_TRUE(Near(e.clipVertices[2 * i + 1], cy[size_t(i)]));
  }
  EXPECT_NE(HandleValue(e.imageDefinition), 0u);
}

void CompareDimension(const DimensionEntity& e, const DxfObject& d) {
  const uint64_t h = Hex(d.Get(5));
  const int flags = std::atoi(d.Get(70).c_str());
  EXPECT_EQ(e.kind, DimensionKind(flags)) << std::hex << h;
  // For an ordinate dimension bit 64 of group 70 says which axis is measured. The other kinds are
  // not checked for it.
  if (e.kind == 20) {
    EXPECT_EQ(e.ordinateX != 0, (flags & 64) != 0) << std::hex << h;
  }
  // Points 10, 11 and, by kind, 13 to 16.
  std::vector<int> groups = {10, 11};
  // The groups depend on the kind, since a kind that lacks a point should not be held to a zero
  // the twin never wrote.
  switch (e.kind) {
    case 20: groups.insert(groups.end(), {13, 14}); break;
    case 21:
    case 22: groups.insert(groups.end(), {13, 14}); break;
    case 23: groups.insert(groups.end(), {13, 14, 15}); break;
    case 24: groups.insert(groups.end(), {13, 14, 15, 16}); break;
    default: groups.push_back(15); break;
  }
  for (int g : groups) {
    // Group 16 is compared in x and y only.
    for (int k = 0; k < (g == 16 ? 2 : 3); ++k) {
      if (g == 11 && k == 2) continue;  // the twins give the text point's z in OCS terms
      // The points are indexed by group less 10, so group 13 is points[3] and slot 2 is not looked
      // at.
      EXPECT_TRUE(Near(e.points[g - 10][k], d.Num(g + 10 * k)))
          << std::hex << h << std::dec << " point " << g << " axis " << k << ": "
          << e.points[g - 10][k] << " vs " << d.Num(g + 10 * k);
    }
  }
  if (d.groups.count(42)) {
    EXPECT_TRUE(Near(e.measurement, d.Num(42))) << std::hex << h;
  }
  if (d.groups.count(1)) {
    // The twin's values are read without their leading and trailing blanks.
    std::string text = e.userText ? e.userText : "";
    while (!text.empty() && text.back() == ' ') text.pop_back();
    EXPECT_EQ(text, d.Get(1)) << std::hex << h;
  }
  // The twin gives block and style by name, so only their presence is checked here.
  EXPECT_NE(HandleValue(e.block), 0u) << std::hex << h;
  EXPECT_NE(HandleValue(e.style), 0u) << std::hex << h;
}

void CompareSpline(const SplineEntity& e, const DxfObject& d) {
  const uint64_t h = Hex(d.Get(5));
  EXPECT_EQ(e.degree, std::atoi(d.Get(71).c_str())) << std::hex << h;
  // Closed, periodic, rational and planar; the twins' writer adds flags of
  // its own (1024 for a spline made from fit points, 32).
  EXPECT_EQ(e.flags & 15, std::atoi(d.Get(70).c_str()) & 15) << std::hex << h;
  // Compares n packed triples with the groups of one code. Its ASSERT returns from the lambda
  // alone, so the rest of the spline is still checked after a mismatch of counts.
  auto points = [&](const double* got, int32_t n, int code) {
    for (int k = 0; k < 3; ++k) {
      const auto want = All(d, code + 10 * k);
      ASSERT_EQ(int32_t(want.size()), n) << std::hex << h << " group " << std::dec << code + 10 * k;
      for (int32_t i = 0; i < n; ++i) {
        EXPECT_TRUE(Near(got[3 * i + k], want[size_t(i)])) << std::hex << h << " point " << std::dec << i;
      }
    }
  };
  // The two kinds fill different fields, fit points here and knots with control points below, so
  // this branch returns before the control data are looked at.
  if (e.kind == 2) {
    // The twins hold the control points their writer computed from the
    // fit points as well; the file keeps the fit points only.
    EXPECT_EQ(e.fitCount, std::atoi(d.Get(74).c_str())) << std::hex << h;
    points(e.fitPoints, e.fitCount, 11);
    // Group 12 stands for both tangents: when it is there, group 13 is compared as well.
    if (d.groups.count(12)) {
      for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(Near(e.startTangent[k], d.Num(12 + 10 * k))) << std::hex << h;
        EXPECT_TRUE(Near(e.endTangent[k], d.Num(13 + 10 * k))) << std::hex << h;
      }
    }
    EXPECT_TRUE(Near(e.fitTolerance, d.Num(44))) << std::hex << h;
    return;
  }
  ASSERT_EQ(e.kind, 1) << std::hex << h;
  EXPECT_EQ(e.knotCount, std::atoi(d.Get(72).c_str())) << std::hex << h;
  EXPECT_EQ(e.controlCount, std::atoi(d.Get(73).c_str())) << std::hex << h;
  points(e.controlPoints, e.controlCount, 10);
  const auto knots = All(d, 40);
  // The number of knots written must equal the count before the knots are indexed.
  ASSERT_EQ(int32_t(knots.size()), e.knotCount) << std::hex << h;
  for (int32_t i = 0; i < e.knotCount; ++i) EXPECT_TRUE(Near(e.knots[i], knots[size_t(i)])) << i;
  const auto weights = All(d, 41);
  // A spline without weights has no group 41, and the loop does not run. It is bounded on both
  // sides, because this count is not asserted.
  for (size_t i = 0; i < weights.size() && int32_t(i) < e.controlCount; ++i) {
    EXPECT_TRUE(Near(e.weights[i], weights[i])) << std::hex << h;
  }
}

// The texts of some files hold characters above 127 as \U+00XX where the
// twins have the byte of the drawing's code page.
std::string CodePageText(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // The prefix takes five characters and the hexadecimal digits two, so a sequence cut short at
    // the end is copied as it stands. Other code points, such as \U+20AC, do not match and pass
    // through.
    if (s.compare(i, 5, "\\U+00") == 0 && i + 7 <= s.size()) {
      out += char(std::strtol(s.substr(i + 5, 2).c_str(), nullptr, 16));
      // Together with the loop's own step this moves past all seven characters: \U+00B0 becomes
      // the single byte B0.
      i += 6;
    } else {
      out += s[i];
    }
  }
  return out;
}

void CompareMtext(const MtextEntity& e, const DxfObject& d) {
  const uint64_t h = Hex(d.Get(5));
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(Near(e.insertion[k], d.Num(10 + 10 * k))) << std::hex << h;
  EXPECT_TRUE(Near(e.height, d.Num(40))) << std::hex << h;
  EXPECT_TRUE(Near(e.referenceWidth, d.Num(41))) << std::hex << h;
  EXPECT_EQ(e.attachment, std::atoi(d.Get(71).c_str())) << std::hex << h;
  std::string text;
  for (auto& [c, v] : d.ordered) {
    // DXF cuts a long text into chunks in group 3 and ends it with group 1. Joining them in file
    // order gives the whole text back.
    if (c == 3 || c == 1) text += v;
  }
  ASSERT_NE(e.text, nullptr);
  EXPECT_EQ(CodePageText(e.text), text) << std::hex << h;
  EXPECT_NE(HandleValue(e.style), 0u) << std::hex << h;
}

void CompareLwpolyline(const LwpolylineEntity& e, const DxfObject& d) {
  const uint64_t h = Hex(d.Get(5));
  const int flags = std::atoi(d.Get(70).c_str());
  // The two formats number these flags differently: bit 512 of the entity answers to bit 1 of
  // group 70, and bit 256 to bit 128.
  EXPECT_EQ((e.flags & 512) != 0, (flags & 1) != 0) << std::hex << h;
  EXPECT_EQ((e.flags & 256) != 0, (flags & 128) != 0) << std::hex << h;
  EXPECT_TRUE(Near(e.constantWidth, d.Num(43))) << std::hex << h;
  EXPECT_TRUE(Near(e.elevation, d.Num(38))) << std::hex << h;
  EXPECT_TRUE(Near(e.thickness, d.Num(39))) << std::hex << h;
  // The vertex loop skips what lies beyond this count, so a difference has to be caught first.
  ASSERT_EQ(e.vertexCount, std::atoi(d.Get(90).c_str())) << std::hex << h;
  // Vertex by vertex: 10 and 20, then 40, 41 and 42 where they differ from
  // their defaults.
  int32_t i = -1;
  for (auto& [c, v] : d.ordered) {
    const double x = std::strtod(v.c_str(), nullptr);
    // A group 10 opens a vertex, and the groups after it belong to that vertex until the next one.
    // Starting at -1 makes the first vertex number 0.
    if (c == 10) ++i;
    // Groups ahead of the first vertex describe the polyline as a whole and were compared above.
    if (i < 0 || i >= e.vertexCount) continue;
    if (c == 10 || c == 20) {
      // The comparison c == 20 adds 1 for y, so vertex 3 has its x at 6 and its y at 7.
      EXPECT_TRUE(Near(e.vertices[2 * i + (c == 20)], x)) << std::hex << h << " " << i;
    }
    if (c == 42 && x != 0.0) {
      // The bulge array can be shorter than the vertex array, so it is indexed only for a bulge
      // that is not zero, and then it must reach that far.
      ASSERT_LT(i, e.bulgeCount) << std::hex << h;
      EXPECT_TRUE(Near(e.bulges[i], x)) << std::hex << h << " bulge " << i;
    }
    // Widths that equal the constant width need not be stored per vertex, so these too are looked
    // up only where they differ.
    if ((c == 40 || c == 41) && x != e.constantWidth) {
      ASSERT_LT(i, e.widthCount) << std::hex << h;
      EXPECT_TRUE(Near((c == 40 ? e.startWidths : e.endWidths)[i], x)) << std::hex << h << " width " << i;
    }
  }
  EXPECT_EQ(i + 1, e.vertexCount);
}

// Runs the two tests below once for each entry of kPairs.
class CorpusPair : public ::testing::TestWithParam<Pair> {};

TEST_P(CorpusPair, TablesAgreeWithTheTwin) {
  const Pair& p = GetParam();
  // Without the corpus the test is skipped rather than failed.
  if (ReadFile(kDir + p.dwg).empty()) GTEST_SKIP() << "corpus not present";
  Opened o = Open(kDir + p.dwg);
  ASSERT_EQ(o.result, 0) << (o.session->failureText ? o.session->failureText : "");
  DrawingSession& s = *o.session;
  auto dxf = ReadDxf(kDir + p.dxf);
  // Linetypes by handle.
  std::map<uint64_t, std::string> linetypeNames;
  for (int i = 0; i < s.linetypes.count(); ++i) {
    // A DXF layer names its linetype while the row holds a handle, so the comparison needs this
    // way back from handle to name.
    linetypeNames[HandleValue(s.linetypes.row(i)->handle)] = s.linetypes.row(i)->name;
  }
  int layers = 0, linetypes = 0, styles = 0;
  for (const DxfObject& d : dxf) {
    if (d.section != "TABLES") continue;
    const uint64_t h = Hex(d.Get(5));
    if (d.type == "LAYER") {
      ++layers;
      // The lookup returns a pointer that has to be cast to the row type of its table, so table
      // and cast must agree. It is asserted before use, because a missing row gives null.
      auto* row = static_cast<LayerRow*>(s.layers.FindByHandle(MakeHandle(h)));
      ASSERT_NE(row, nullptr) << p.dwg << " layer " << d.Get(2);
      EXPECT_STREQ(row->name, d.Get(2).c_str());
      // The sign counts: DXF marks a layer that is switched off by a negative colour number.
      EXPECT_EQ(row->colour, std::atoi(d.Get(62).c_str())) << row->name;
      // The twins leave out the "referenced" bit 64 that the file gives.
      EXPECT_EQ(row->flags & ~64, std::atoi(d.Get(70).c_str()) & ~64) << row->name;
      // The twin may write a name in another case, such as CONTINUOUS for Continuous. A handle
      // that is not in the map gives an empty name and fails here.
      EXPECT_EQ(Upper(linetypeNames[HandleValue(row->linetype)]), Upper(d.Get(6))) << row->name;
    } else if (d.type == "LTYPE") {
      ++linetypes;
      auto* row = static_cast<LinetypeRow*>(s.linetypes.FindByHandle(MakeHandle(h)));
      ASSERT_NE(row, nullptr) << p.dwg << " linetype " << d.Get(2);
      EXPECT_STREQ(row->name, d.Get(2).c_str());
      EXPECT_STREQ(row->description ? row->description : "", d.Get(3).c_str());
      EXPECT_NEAR(row->patternLength, d.Num(40), 1e-9);
      EXPECT_EQ(row->dashCount, std::atoi(d.Get(73).c_str())) << row->name;
    } else if (d.type == "STYLE") {
      ++styles;
      auto* row = static_cast<StyleRow*>(s.styles.FindByHandle(MakeHandle(h)));
      ASSERT_NE(row, nullptr) << p.dwg << " style " << d.Get(2);
      EXPECT_STREQ(row->name, d.Get(2).c_str());
      EXPECT_NEAR(row->fixedHeight, d.Num(40), 1e-9);
      EXPECT_NEAR(row->widthFactor, d.Num(41), 1e-9);
      EXPECT_NEAR(row->lastHeight, d.Num(42), 1e-9);
      EXPECT_STREQ(row->fontFile ? row->fontFile : "", d.Get(3).c_str());
    }
  }
  // The large entry kinds: viewports, views and dimension styles.
  int vports = 0, views = 0, dimstyles = 0;
  // Some twins print these with seven significant digits only.
  auto near = [&](double got, const DxfObject& d, int code, const char* what) {
    const double want = d.Num(code);
    EXPECT_NEAR(got, want, 1e-6 * (1 + std::fabs(want))) << p.dwg << " " << what << " " << code;
  };
  for (const DxfObject& d : dxf) {
    if (d.section != "TABLES") continue;
    const uint64_t h = Hex(d.Get(5));
    // Where the views differ, the VPORT objects are neither compared nor counted, and the count
    // check further down is left out as well.
    if (d.type == "VPORT" && p.sameViewports) {
      ++vports;
      auto* row = static_cast<VportRow*>(s.vports.FindByHandle(MakeHandle(h)));
      ASSERT_NE(row, nullptr) << p.dwg << " vport " << d.Get(2);
      EXPECT_STREQ(row->name, d.Get(2).c_str());
      near(row->height, d, 40, "vport");
      near(row->aspectRatio, d, 41, "vport");
      near(row->centre[0], d, 12, "vport");
      near(row->centre[1], d, 22, "vport");
      near(row->direction[2], d, 36, "vport");
      near(row->target[0], d, 17, "vport");
      near(row->lensLength, d, 42, "vport");
      near(row->lowerLeft[0], d, 10, "vport");
      near(row->upperRight[1], d, 21, "vport");
      near(row->snapSpacing[0], d, 14, "vport");
      near(row->gridSpacing[1], d, 25, "vport");
      EXPECT_EQ(row->gridOn, std::atoi(d.Get(76).c_str())) << p.dwg;
      EXPECT_EQ(row->snapOn, std::atoi(d.Get(75).c_str())) << p.dwg;
      EXPECT_EQ(row->circleZoom, std::atoi(d.Get(72).c_str())) << p.dwg;
    } else if (d.type == "VIEW") {
      ++views;
      auto* row = static_cast<ViewRow*>(s.views.FindByHandle(MakeHandle(h)));
      ASSERT_NE(row, nullptr) << p.dwg << " view " << d.Get(2);
      EXPECT_STREQ(row->name, d.Get(2).c_str());
      near(row->height, d, 40, "view");
      near(row->width, d, 41, "view");
      near(row->centre[0], d, 10, "view");
      near(row->centre[1], d, 20, "view");
      near(row->direction[2], d, 31, "view");
    } else if (d.type == "DIMSTYLE") {
      ++dimstyles;
      // A DIMSTYLE carries its handle in group 105, not 5, so the h taken above is of no use here.
      auto* row = static_cast<DimStyleRow*>(s.dimStyles.FindByHandle(MakeHandle(Hex(d.Get(105)))));
      ASSERT_NE(row, nullptr) << p.dwg << " dimstyle " << d.Get(2);
      EXPECT_STREQ(row->name, d.Get(2).c_str());
      // A variable the twin leaves out has its default, which need not be zero, so it is not
      // compared with the 0 that Num would give.
      if (d.groups.count(40)) near(row->dimscale, d, 40, "dimstyle");
      if (d.groups.count(41)) near(row->dimasz, d, 41, "dimstyle");
      if (d.groups.count(140)) near(row->dimtxt, d, 140, "dimstyle");
      if (d.groups.count(147)) near(row->dimgap, d, 147, "dimstyle");
      if (d.groups.count(77)) {
        EXPECT_EQ(row->dimtad, std::atoi(d.Get(77).c_str())) << p.dwg;
      }
      if (d.groups.count(271)) {
        EXPECT_EQ(row->dimdec, std::atoi(d.Get(271).c_str())) << p.dwg;
      }
      if (d.groups.count(178)) {
        EXPECT_EQ(row->dimclrt, std::atoi(d.Get(178).c_str())) << p.dwg;
      }
    }
  }
  // Mline styles and layouts of the OBJECTS section.
  int mlineStyles = 0, layouts = 0;
  for (const DxfObject& d : dxf) {
    if (d.section != "OBJECTS") continue;
    const uint64_t h = Hex(d.Get(5));
    if (d.type == "MLINESTYLE") {
      ++mlineStyles;
      auto* row = static_cast<MlineStyleRow*>(s.mlineStyles.FindByHandle(MakeHandle(h)));
      ASSERT_NE(row, nullptr) << p.dwg << " mline style " << d.Get(2);
      EXPECT_STREQ(row->name, d.Get(2).c_str());
      EXPECT_STREQ(row->description, d.Get(3).c_str());
      EXPECT_EQ(row->flags, std::atoi(d.Get(70).c_str())) << p.dwg;
      // The row holds radians and the twin degrees, hence the factor pi / 180; 90 becomes about
      // 1.5708.
      EXPECT_NEAR(row->startAngle, d.Num(51) * 0.017453292519944444, 1e-9);
      EXPECT_NEAR(row->endAngle, d.Num(52) * 0.017453292519944444, 1e-9);
      // The element arrays are indexed by this count below.
      ASSERT_EQ(row->elementCount, std::atoi(d.Get(71).c_str())) << p.dwg;
      const auto offsets = All(d, 49);
      ASSERT_EQ(int32_t(offsets.size()), row->elementCount);
      for (int32_t i = 0; i < row->elementCount; ++i) EXPECT_NEAR(row->elements[i].offset, offsets[size_t(i)], 1e-9);
    } else if (d.type == "LAYOUT") {
      ++layouts;
      auto* row = static_cast<LayoutRow*>(s.layouts.FindByHandle(MakeHandle(h)));
      ASSERT_NE(row, nullptr) << p.dwg << " layout " << h;
      // The layout's own name and flags come after those of its plot
      // settings.
      std::string name, block;
      int flags = 0;
      // Later groups overwrite earlier ones, so the last of each code wins. Group 330 also names
      // the owner near the head of the object, and the last one is the paper space block.
      for (auto& [c, v] : d.ordered) {
        if (c == 1) name = v;
        if (c == 70) flags = std::atoi(v.c_str());
        if (c == 330) block = v;
      }
      EXPECT_STREQ(row->name, name.c_str());
      EXPECT_EQ(row->layoutFlags, flags) << p.dwg << " " << name;
      EXPECT_EQ(row->tabOrder, std::atoi(d.Get(71).c_str())) << p.dwg << " " << name;
      EXPECT_STREQ(row->printerName, d.Get(2).c_str()) << p.dwg << " " << name;
      EXPECT_NEAR(row->paperWidth, d.Num(44), 1e-9) << p.dwg << " " << name;
      EXPECT_NEAR(row->limitsMax[0], d.Num(11), 1e-9) << p.dwg << " " << name;
      EXPECT_NEAR(row->extentsMin[1], d.Num(24), 1e-6 * (1 + std::fabs(d.Num(24)))) << p.dwg << " " << name;
      EXPECT_EQ(HandleValue(row->paperSpaceBlock), Hex(block)) << p.dwg << " " << name;
    }
  }
  // The lookups above prove that the rows of the twin are present; equal counts prove that the
  // reader added none.
  EXPECT_EQ(s.mlineStyles.count(), mlineStyles) << p.dwg;
  // The R13 and R14 drawings keep no layouts; their twins were written with
  // the layouts of a later format.
  if (s.format == kFormatDwgR2000) {
    EXPECT_EQ(s.layouts.count(), layouts) << p.dwg;
  } else {
    EXPECT_EQ(s.layouts.count(), 0) << p.dwg;
  }
  if (p.sameViewports) {
    EXPECT_EQ(s.vports.count(), vports) << p.dwg;
  }
  EXPECT_EQ(s.views.count(), views) << p.dwg;
  EXPECT_EQ(s.dimStyles.count(), dimstyles) << p.dwg;
  EXPECT_EQ(s.layers.count(), layers) << p.dwg;
  EXPECT_EQ(s.linetypes.count(), linetypes) << p.dwg;
  EXPECT_EQ(s.styles.count(), styles) << p.dwg;
  // Guards against a twin that could not be read: with no objects in it, the loops above would
  // have checked nothing.
  EXPECT_GT(layers, 0);
  // The next handle is past every handle of the map and the header's seed.
  EXPECT_GE(s.nextHandle, HandleValue(s.header.handseed));
}

TEST_P(CorpusPair, BlocksAndSimpleEntitiesAgreeWithTheTwin) {
  const Pair& p = GetParam();
  if (ReadFile(kDir + p.dwg).empty()) GTEST_SKIP() << "corpus not present";
  Opened o = Open(kDir + p.dwg);
  ASSERT_EQ(o.result, 0);
  DrawingSession& s = *o.session;
  auto dxf = ReadDxf(kDir + p.dxf);
  // The entities found by walking the block chains, by handle, and the block in whose chain each
  // was met. An entity that was decoded but not linked into a chain is missing here and fails
  // below.
  std::map<uint64_t, const EntityObject*> read;
  std::map<uint64_t, const BlockRecordObject*> owners;
  // Model space and paper space are members of their own and not taken from the list of blocks, so
  // they are put in front of it.
  std::vector<const BlockRecordObject*> all = {&s.blockList.modelSpace, &s.blockList.paperSpace};
  for (const BlockRecordObject* b : s.blockList.blocks) all.push_back(b);
  for (const BlockRecordObject* b : all) {
    int n = 0;
    // The limit ends the walk if a chain should run in a circle, so that a wrong link shows as a
    // failure and not as a hang.
    for (const EntityObject* e = b->firstEntity; e && n < 1000000; e = e->next, ++n) {
      read[HandleValue(e->handle)] = e;
      owners[HandleValue(e->handle)] = b;
    }
  }
  // Block records of the twin.  The twins number the anonymous blocks
  // ("*D" becomes "*D3") and the later paper spaces, so only the named
  // blocks are compared by name.
  std::map<std::string, int> twinBlocks;
  int twinRecords = 0;
  for (const DxfObject& d : dxf) {
    if (d.type != "BLOCK_RECORD" || d.section != "TABLES" || d.Get(2).empty()) continue;
    ++twinRecords;
    // Counts the names instead of collecting them, so a block that is read twice does not pass.
    if (d.Get(2)[0] != '*') ++twinBlocks[Upper(d.Get(2))];
  }
  std::map<std::string, int> ourBlocks;
  int ourRecords = 0;
  for (const BlockRecordObject* b : all) {
    // Records without a name are left out on this side, as empty names are on the other, which
    // keeps the two totals comparable.
    if (!b->name) continue;
    ++ourRecords;
    if (b->name[0] != '*') ++ourBlocks[Upper(b->name)];
  }
  EXPECT_EQ(ourBlocks, twinBlocks) << p.dwg;
  EXPECT_EQ(ourRecords, twinRecords + p.extraRecords) << p.dwg;

  // Group 8 names the layer of an entity, whereas the entity holds a handle.
  std::map<std::string, uint64_t> layerByName;
  for (int i = 0; i < s.layers.count(); ++i) {
    layerByName[s.layers.row(i)->name] = HandleValue(s.layers.row(i)->handle);
  }
  int compared = 0, attribsCompared = 0, twinAttribs = 0;
  for (const DxfObject& d : dxf) {
    int32_t at = 0;
    // ATTRIBs are counted here only if the drawing's own map knows their handle, so those made by
    // the twin's writer do not count. The total is compared at the end with those met in the
    // INSERT chains.
    if (d.type == "ATTRIB" && s.objectMap->Find(MakeHandle(Hex(d.Get(5))), &at)) ++twinAttribs;
  }
  for (const DxfObject& d : dxf) {
    if (d.section != "ENTITIES" && d.section != "BLOCKS") continue;
    if (!kComparedTypes.count(d.type)) continue;
    const uint64_t h = Hex(d.Get(5));
    // The twins hold a few objects that their writer made.
    int32_t offset = 0;
    if (!s.objectMap->Find(MakeHandle(h), &offset)) continue;
    auto it = read.find(h);
    // The example_r13 and example_r14 twins write objects of classes of the
    // drawing (399, 4F2 and 640 of types 525, 528 and 532) as INSERTs of
    // their anonymous graphics blocks (*X18, *T14 ...); this reader keeps
    // them as proxies of their class.
    const bool proxy = it != read.end() && it->second->TypeCode() >= 500;
    // Skips two cases: such an INSERT was not found at all, or its handle belongs to an object of
    // type 500 or above. An INSERT of a named block gets no such leave.
    if ((it == read.end() || proxy) && d.type == "INSERT" && d.Get(2).rfind('*', 0) == 0) continue;
    ASSERT_NE(it, read.end()) << p.dwg << " " << d.type << " " << std::hex << h;
    const EntityObject* e = it->second;
    // A layer name that is not in the map looks up as 0, so it fails here unless the entity has no
    // layer either.
    EXPECT_EQ(HandleValue(e->layer), layerByName[d.Get(8)]) << std::hex << h;
    // The owner stored in the entity has to agree with the block whose chain it was found in.
    EXPECT_EQ(HandleValue(e->owner), HandleValue(owners[h]->handle));
    // An entity without group 62 takes its colour from the layer, which DXF numbers 256.
    const int colour = d.groups.count(62) ? std::atoi(d.Get(62).c_str()) : 256;
    // Both -1 and 256 mean the colour of the layer: ReadBitShort gives -1 for the code that
    // elsewhere counts as 256.
    EXPECT_EQ(e->colour == -1 ? 256 : e->colour, colour) << std::hex << h;
    auto near = [&](double got, int code) {
      const double want = d.Num(code);
      EXPECT_NEAR(got, want, 1e-9 * (1 + std::fabs(want))) << p.dwg << " " << d.type << " "
                                                         << std::hex << h << " group " << std::dec
                                                         << code;
    };
    if (d.type == "LINE") {
      // Each branch asserts the type code before its static_cast, which makes no check of its own.
      ASSERT_EQ(e->TypeCode(), 1);
      auto* l = static_cast<const LineEntity*>(e);
      near(l->start[0], 10), near(l->start[1], 20), near(l->start[2], 30);
      near(l->end[0], 11), near(l->end[1], 21), near(l->end[2], 31);
    } else if (d.type == "CIRCLE") {
      ASSERT_EQ(e->TypeCode(), 3);
      auto* c = static_cast<const CircleEntity*>(e);
      near(c->centre[0], 10), near(c->centre[1], 20), near(c->radius, 40);
    } else if (d.type == "ARC") {
      ASSERT_EQ(e->TypeCode(), 6);
      auto* a = static_cast<const ArcEntity*>(e);
      near(a->centre[0], 10), near(a->centre[1], 20), near(a->radius, 40);
      // Angles are in radians in the entity and in degrees in the twin.
      EXPECT_NEAR(a->startAngle, d.Num(50) * 0.017453292519944444, 1e-9);
      EXPECT_NEAR(a->endAngle, d.Num(51) * 0.017453292519944444, 1e-9);
    } else if (d.type == "POINT") {
      ASSERT_EQ(e->TypeCode(), 2);
      auto* pt = static_cast<const PointEntity*>(e);
      near(pt->point[0], 10), near(pt->point[1], 20), near(pt->point[2], 30);
    } else if (d.type == "TEXT") {
      ASSERT_EQ(e->TypeCode(), 5);
      auto* t = static_cast<const TextEntity*>(e);
      near(t->insertion[0], 10), near(t->insertion[1], 20), near(t->insertion[2], 30);
      // The alignment point and the width factor are compared only when written, since their
      // absence does not mean zero.
      if (d.groups.count(11)) {
        near(t->alignment[0], 11), near(t->alignment[1], 21);
      }
      near(t->height, 40);
      EXPECT_NEAR(t->rotation, d.Num(50) * 0.017453292519944444, 1e-9) << std::hex << h;
      if (d.groups.count(41)) near(t->widthFactor, 41);
      EXPECT_EQ(t->hjust, std::atoi(d.Get(72).c_str())) << std::hex << h;
      ASSERT_NE(t->text, nullptr);
      EXPECT_EQ(std::string(t->text), d.Get(1)) << std::hex << h;
      EXPECT_NE(HandleValue(t->style), 0u) << std::hex << h;
    } else if (d.type == "SOLID" || d.type == "TRACE" || d.type == "3DFACE") {
      ASSERT_EQ(e->TypeCode(), d.type == "SOLID" ? 8 : d.type == "TRACE" ? 7 : 14);
      // The three kinds share one class and differ by their type code.
      auto* c = static_cast<const CornersEntity*>(e);
      for (int k = 0; k < 4; ++k) {
        // The corners use neighbouring codes and their axes steps of ten, so corner 2 is 12, 22
        // and 32.
        near(c->corners[k][0], 10 + k), near(c->corners[k][1], 20 + k), near(c->corners[k][2], 30 + k);
      }
      if (d.type == "3DFACE") {
        EXPECT_EQ(c->invisibleEdges, std::atoi(d.Get(70).c_str()));
      }
    } else if (d.type == "ELLIPSE") {
      ASSERT_EQ(e->TypeCode(), 17);
      auto* el = static_cast<const EllipseEntity*>(e);
      near(el->centre[0], 10), near(el->centre[1], 20), near(el->centre[2], 30);
      near(el->majorAxis[0], 11), near(el->majorAxis[1], 21), near(el->majorAxis[2], 31);
      near(el->ratio, 40), near(el->startParameter, 41), near(el->endParameter, 42);
    } else if (d.type == "RAY" || d.type == "XLINE") {
      ASSERT_EQ(e->TypeCode(), d.type == "RAY" ? 19 : 20);
      // RAY and XLINE share a class too, with a base point and a direction.
      auto* ry = static_cast<const RayEntity*>(e);
      near(ry->base[0], 10), near(ry->base[1], 20), near(ry->base[2], 30);
      near(ry->direction[0], 11), near(ry->direction[1], 21), near(ry->direction[2], 31);
    } else if (d.type == "INSERT") {
      ASSERT_EQ(e->TypeCode(), 9);
      auto* in = static_cast<const InsertEntity*>(e);
      near(in->insertion[0], 10), near(in->insertion[1], 20), near(in->insertion[2], 30);
      for (int k = 0; k < 3; ++k) {
        if (d.groups.count(41 + k)) {
          near(in->scale[k], 41 + k);
        } else {
          // DXF omits a scale of 1, so absence is checked as 1 and not as the 0 that Num would
          // give.
          EXPECT_EQ(in->scale[k], 1.0);
        }
      }
      EXPECT_NEAR(in->rotation, d.Num(50) * 0.017453292519944444, 1e-9) << std::hex << h;
      const BlockRecordObject* target = nullptr;
      // Looks the block up by handle among the records, model and paper space included, so a
      // reference that leads nowhere fails.
      for (const BlockRecordObject* b : all) {
        if (HandleValue(b->handle) == HandleValue(in->block)) target = b;
      }
      ASSERT_NE(target, nullptr) << std::hex << h;
      ASSERT_NE(target->name, nullptr);
      if (d.Get(2)[0] != '*') {
        EXPECT_EQ(Upper(target->name), Upper(d.Get(2))) << std::hex << h;
      }
      // The twin's ATTRIBs follow it up to its SEQEND.
      std::vector<const DxfObject*> attribs;
      // The address of d gives its index in the vector. This works because the outer loop binds d
      // by reference; a copy would lie outside the array.
      for (size_t k = size_t(&d - dxf.data()) + 1; k < dxf.size() && dxf[k].type == "ATTRIB"; ++k) {
        attribs.push_back(&dxf[k]);
      }
      EXPECT_EQ(in->attribsFollow != 0, !attribs.empty()) << std::hex << h;
      size_t k = 0;
      // The bound lets one ATTRIB too many into the loop, where the first ASSERT reports it, and
      // no more than that, even if the chain does not end.
      for (const EntityObject* a = in->firstAttrib; a && k < attribs.size() + 1; a = a->next, ++k) {
        ASSERT_LT(k, attribs.size()) << std::hex << h;
        ASSERT_EQ(a->TypeCode(), 11);
        auto* at = static_cast<const AttribEntity*>(a);
        // The ATTRIBs are paired by position, so this checks the order of the chain as well.
        EXPECT_EQ(HandleValue(at->handle), Hex(attribs[k]->Get(5)));
        EXPECT_STREQ(at->tag, attribs[k]->Get(2).c_str());
        EXPECT_STREQ(at->text, attribs[k]->Get(1).c_str());
        EXPECT_NEAR(at->insertion[0], attribs[k]->Num(10), 1e-9 * (1 + std::fabs(attribs[k]->Num(10))));
        EXPECT_NEAR(at->insertion[1], attribs[k]->Num(20), 1e-9 * (1 + std::fabs(attribs[k]->Num(20))));
        EXPECT_NEAR(at->height, attribs[k]->Num(40), 1e-9);
        EXPECT_EQ(HandleValue(at->layer), layerByName[attribs[k]->Get(8)]);
        ++attribsCompared;
      }
      // Catches a chain that is shorter than the twin's.
      EXPECT_EQ(k, attribs.size()) << std::hex << h;
      if (!attribs.empty()) {
        ASSERT_NE(in->seqend, nullptr) << std::hex << h;
        EXPECT_EQ(HandleValue(in->seqend->handle), HandleValue(in->seqendHandle));
      }
    } else if (d.type == "POLYLINE") {
      ASSERT_EQ(e->TypeCode(), 12);
      auto* pl = static_cast<const PolylineEntity*>(e);
      EXPECT_EQ(pl->flags, std::atoi(d.Get(70).c_str())) << std::hex << h;
      // The twin's VERTEX objects follow it up to its SEQEND.
      std::vector<const DxfObject*> vertices;
      for (size_t k = size_t(&d - dxf.data()) + 1; k < dxf.size() && dxf[k].type == "VERTEX"; ++k) {
        vertices.push_back(&dxf[k]);
      }
      // The loops below index the twin's vertices by a running number, which is in range only if
      // the counts agree.
      ASSERT_EQ(pl->VertexCount(), int32_t(vertices.size())) << std::hex << h;
      // The example_r13 twin numbers the vertices of its polylines anew;
      // their points agree.
      const bool renumbered = std::string(p.dwg) == "example_r13.dwg";
      size_t k = 0;
      for (const VertexBlock* b = pl->firstBlock; b; b = b->next) {
        // The vertices sit in a chain of blocks, each holding count slots. The inner number starts
        // again in every block while k runs on through the twin's list.
        for (uint16_t i = 0; i < b->count; ++i, ++k) {
          const DxfObject& v = *vertices[k];
          auto vnear = [&](double got, int code) {
            EXPECT_NEAR(got, v.Num(code), 1e-9 * (1 + std::fabs(v.Num(code))))
                << p.dwg << " vertex " << v.Get(5) << " group " << code;
          };
          const int vflags = std::atoi(v.Get(70).c_str());
          // The kind of the polyline decides which slot array of the block holds its data: v2 for
          // 15, face for 29 and v3 for the others. Reading another one would give meaningless
          // values.
          if (pl->kind == 15) {
            const Vertex2dSlot& s2 = b->v2[i];
            if (renumbered) {
              EXPECT_NE(HandleValue(s2.handle), 0u);
            } else {
              EXPECT_EQ(HandleValue(s2.handle), Hex(v.Get(5)));
            }
            vnear(s2.point[0], 10), vnear(s2.point[1], 20), vnear(s2.point[2], 30);
            vnear(s2.bulge, 42);
            // The twins leave out vertex widths equal to the polyline's.
            for (int q = 0; q < 2; ++q) {
              const double want = v.groups.count(40 + q) ? v.Num(40 + q) : d.Num(40 + q);
              EXPECT_NEAR(q ? s2.endWidth : s2.startWidth, want, 1e-9 * (1 + std::fabs(want)))
                  << p.dwg << " vertex " << v.Get(5);
            }
            EXPECT_EQ(s2.flags, vflags);
          } else if (pl->kind == 29) {
            const FaceVertexSlot& sf = b->face[i];
            EXPECT_EQ(HandleValue(sf.handle), Hex(v.Get(5)));
            // A mesh of kind 29 mixes two sorts of entry. Kind 13 is a vertex with a point; the
            // others are faces, whose four numbers are vertex indexes in groups 71 to 74.
            if (sf.entryKind == 13) {
              vnear(sf.point[0], 10), vnear(sf.point[1], 20), vnear(sf.point[2], 30);
            } else {
              for (int q = 0; q < 4; ++q) EXPECT_EQ(sf.flagsOrIndexes[q], std::atoi(v.Get(71 + q).c_str()));
            }
          } else {
            const Vertex3dSlot& s3 = b->v3[i];
            EXPECT_EQ(HandleValue(s3.handle), Hex(v.Get(5)));
            vnear(s3.point[0], 10), vnear(s3.point[1], 20), vnear(s3.point[2], 30);
            EXPECT_EQ(s3.flags, vflags);
          }
        }
      }
      EXPECT_NE(pl->seqend, nullptr) << std::hex << h;
    } else if (d.type == "DIMENSION") {
      ASSERT_EQ(e->TypeCode(), 15);
      CompareDimension(*static_cast<const DimensionEntity*>(e), d);
    } else if (d.type == "SPLINE") {
      ASSERT_EQ(e->TypeCode(), 18);
      CompareSpline(*static_cast<const SplineEntity*>(e), d);
    } else if (d.type == "MTEXT") {
      ASSERT_EQ(e->TypeCode(), 21);
      CompareMtext(*static_cast<const MtextEntity*>(e), d);
    } else if (d.type == "LWPOLYLINE") {
      ASSERT_EQ(e->TypeCode(), 25);
      CompareLwpolyline(*static_cast<const LwpolylineEntity*>(e), d);
    } else if (d.type == "VIEWPORT") {
      ASSERT_EQ(e->TypeCode(), 16);
      CompareViewport(*static_cast<const ViewportEntity*>(e), d, s.format == kFormatDwgR2000);
    } else if (d.type == "LEADER") {
      ASSERT_EQ(e->TypeCode(), 22);
      CompareLeader(*static_cast<const LeaderEntity*>(e), d);
    } else if (d.type == "TOLERANCE") {
      ASSERT_EQ(e->TypeCode(), 23);
      CompareTolerance(*static_cast<const ToleranceEntity*>(e), d);
    } else if (d.type == "MLINE") {
      ASSERT_EQ(e->TypeCode(), 24);
      CompareMline(*static_cast<const MlineEntity*>(e), d);
    } else if (d.type == "HATCH") {
      ASSERT_EQ(e->TypeCode(), 26);
      CompareHatch(*static_cast<const HatchEntity*>(e), d);
    } else if (d.type == "IMAGE") {
      // The type number of an image differs between drawings, so the C++ type is tested instead of
      // a fixed code.
      auto* image = dynamic_cast<const ImageEntity*>(e);
      ASSERT_NE(image, nullptr) << std::hex << h;
      CompareImage(*image, d);
    } else if (d.type == "3DSOLID" || d.type == "REGION" || d.type == "BODY") {
      // For these three kinds the type code is compared, but none of their geometry.
      EXPECT_EQ(e->TypeCode(), d.type == "3DSOLID" ? 28 : d.type == "REGION" ? 29 : 30);
    } else if (d.type == "ATTDEF") {
      ASSERT_EQ(e->TypeCode(), 10);
      auto* ad = static_cast<const AttdefEntity*>(e);
      near(ad->insertion[0], 10), near(ad->insertion[1], 20), near(ad->height, 40);
      EXPECT_STREQ(ad->tag, d.Get(2).c_str());
      EXPECT_STREQ(ad->prompt, d.Get(3).c_str());
      EXPECT_STREQ(ad->text, d.Get(1).c_str());
      EXPECT_EQ(int(ad->attributeFlags), std::atoi(d.Get(70).c_str()));
    } else {
      // What is left is SHAPE. A kind that was added to kComparedTypes without a branch of its own
      // would land here and fail on the code.
      ASSERT_EQ(e->TypeCode(), 4);
      auto* sh = static_cast<const ShapeEntity*>(e);
      near(sh->insertion[0], 10), near(sh->insertion[1], 20), near(sh->insertion[2], 30);
      near(sh->size, 40);
      EXPECT_NE(HandleValue(sh->style), 0u) << std::hex << h;
    }
    // Reached once per object that had its branch; the total must equal the number of entities
    // built, checked at the end.
    ++compared;
  }
  // R2000 block records list the INSERTs that refer to them.
  int listedInserts = 0;
  for (const BlockRecordObject* b : all) {
    if (s.format != kFormatDwgR2000) {
      // Just the R2000 records are expected to have such a list; in the others it has to be empty.
      EXPECT_EQ(b->insertCount, 0);
      continue;
    }
    for (int32_t i = 0; i < b->insertCount; ++i) {
      // A listed handle must lead to an entity that was met in some block.
      auto it = read.find(HandleValue(b->insertHandles[i]));
      ASSERT_NE(it, read.end()) << p.dwg << " " << (b->name ? b->name : "");
      // Objects of the drawing's classes (a table in example_2000) refer
      // to blocks too.
      if (it->second->TypeCode() >= 500) continue;
      ASSERT_EQ(it->second->TypeCode(), 9);
      // The reference is checked in both directions: the block lists the INSERT, and the INSERT
      // names the block.
      EXPECT_EQ(HandleValue(static_cast<const InsertEntity*>(it->second)->block), HandleValue(b->handle));
      ++listedInserts;
    }
  }
  if (s.format == kFormatDwgR2000) {
    int inserts = 0;
    // INSERTs whose minsertFlag is set stay out of this total.
    for (auto& [h, e] : read) inserts += e->TypeCode() == 9 && !static_cast<const InsertEntity*>(e)->minsertFlag;
    // Every INSERT of these drawings is listed by its block.
    EXPECT_EQ(listedInserts, inserts) << p.dwg;
  }
  // Every entity this reader builds that the twin holds is one of the
  // compared ones.  The example_r13 twin leaves out the anonymous block B40
  // with its 1297 lines; those are counted apart.
  std::map<uint64_t, std::string> twinTypes;
  for (const DxfObject& d : dxf) {
    // Takes in the handles of all sections, so an entity counts as absent only if the twin has it
    // nowhere.
    if (!d.Get(5).empty()) twinTypes[Hex(d.Get(5))] = d.type;
  }
  // The R13 and R14 twins also leave out the VIEWPORT 84 of the second
  // *PAPER_SPACE record (50) that the block control of these files lists.
  int built = 0, absent = 0, absentViewports = 0;
  for (auto& [h, e] : read) {
    const int t = e->TypeCode();
    // The same choice of kinds as in the comparison above, made from the entity's side, with the
    // image again recognised by its class.
    if (!kComparedCodes.count(t) && !dynamic_cast<const ImageEntity*>(e)) continue;
    if (twinTypes.count(h)) {
      ++built;
    } else if (t == 16) {
      ++absentViewports;
    } else {
      ++absent;
    }
  }
  // The comparison began from the twin and this count from the reader. Equality means that no
  // entity of a compared kind which the twin holds went unchecked.
  EXPECT_EQ(built, compared) << p.dwg;
  // A search from the end limited to position 0 tests for a prefix; it matches example_r13 and
  // example_r14.
  EXPECT_EQ(absentViewports, std::string(p.dwg).rfind("example_r1", 0) == 0 ? 1 : 0) << p.dwg;
  // Every ATTRIB of the twin was met in its INSERT's chain.
  EXPECT_EQ(attribsCompared, twinAttribs) << p.dwg;
  EXPECT_EQ(absent, std::string(p.dwg) == "example_r13.dwg" ? 1297 : 0) << p.dwg;
}

INSTANTIATE_TEST_SUITE_P(Files, CorpusPair, ::testing::ValuesIn(kPairs), [](const auto& info) {
  std::string n = info.param.dwg;
  // The test framework takes letters, digits and underscores in a name, so r14/Leader.dwg becomes
  // r14_Leader_dwg.
  for (char& c : n) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return n;
});

// Every R13, R14 and R2000 drawing of the corpus opens.
TEST(Corpus, EveryDrawingOpens) {
  const char* files[] = {"example_r13.dwg", "example_r14.dwg", "example_2000.dwg",
                         "sample_2000.dwg", "r14/Constraints.dwg", "r14/Leader.dwg",
                         "r14/v.dwg", "2000/Arc.dwg", "2000/Cone.dwg", "2000/Constraints.dwg",
                         "2000/ConstructionLine.dwg", "2000/Donut.dwg", "2000/Ellipse.dwg",
                         "2000/Helix.dwg", "2000/Leader.dwg", "2000/Line.dwg",
                         "2000/Multiline.dwg", "2000/Point.dwg", "2000/PolyLine2D.dwg",
                         "2000/PolyLine3D.dwg", "2000/Polygon.dwg", "2000/Polyline.dwg",
                         "2000/RAY.dwg", "2000/Spline.dwg", "2000/TS1.dwg", "2000/Text.dwg",
                         "2000/circle.dwg", "2000/entities-2d.dwg", "2000/entities-3d.dwg"};
  for (const char* f : files) {
    // Files are skipped one by one, so a partial corpus still tests what it has.
    if (ReadFile(kDir + f).empty()) continue;
    Opened o = Open(kDir + f);
    EXPECT_EQ(o.result, 0) << f << ": " << (o.session->failureText ? o.session->failureText : "");
    EXPECT_GT(o.session->layers.count(), 0) << f;
    // Model space holds entities in all but PolyLine2D, whose drawing has
    // them in blocks only.
    if (std::strcmp(f, "2000/PolyLine2D.dwg") != 0) {
      // A drawing can open without error and still have lost its entities, which this check would
      // show.
      EXPECT_GT(o.session->blockList.modelSpace.entityCount, 0) << f;
    }
  }
}

}  // namespace

namespace {

// Cut and changed copies of a real drawing, read from memory: each read
// ends with the drawing read or a read failure (the sanitizer build checks
// every access on the way).  The full runs over the large drawings are
// made with drawingreader_dwg13_mutate.
TEST(Corpus, MutatedCopiesEnd) {
  auto original = ReadFile(kDir + "sample_2000.dwg");
  if (original.empty()) GTEST_SKIP() << "corpus not present";
  // Reads one copy with a session of its own, so nothing carries over from a damaged copy to the
  // next. Exceptions other than ReadFailure are not caught and fail the test.
  auto readOnce = [](const std::vector<uint8_t>& bytes) {
    DrawingSession s("");
    SetCurrentDrawing(&s);
    // The bytes do not come through OpenDrawingFile, so the session is made current and its object
    // map prepared by hand before the read.
    s.EnsureObjectMap();
    dwg13::MemorySource src(bytes.data(), bytes.size());
    int result = 0;
    try {
      dwg13::ReadDwgFromSource(s, src, dwg13::DwgRelease::kR2000);
    } catch (const ReadFailure&) {
      // The callers only ask whether the result is zero.
      result = -408;
    }
    // The session is a local and is destroyed on return, so the current drawing is cleared first.
    // The catch above makes sure that a failed read gets here too.
    SetCurrentDrawing(nullptr);
    return result;
  };
  // The unchanged bytes must read, or the counts below would say nothing about the damage.
  EXPECT_EQ(readOnce(original), 0);
  int failed = 0, runs = 0;
  // Cuts the file at 0, 37, 74 bytes and so on, starting with an empty one and stopping short of
  // the whole.
  for (size_t n = 0; n < original.size(); n += 37, ++runs) {
    failed += readOnce(std::vector<uint8_t>(original.begin(), original.begin() + long(n))) != 0;
  }
  // The handles section sits near the end of the file.
  EXPECT_GT(failed, runs * 9 / 10);
  // A fixed seed gives the same changes on every run, so a failure can be repeated.
  uint32_t seed = 12345;
  auto next = [&seed]() {
    // A linear congruential step; the unsigned product wraps modulo 2 to the 32, which the
    // language defines.
    seed = seed * 1103515245u + 12345u;
    // The lowest bits of such a generator repeat after short periods, so eight of them are
    // dropped.
    return seed >> 8;
  };
  // Most changed bytes lie in data that a failure does not depend on: the
  // reader goes on past them.
  int read = 0;
  for (int i = 0; i < 400; ++i) {
    auto m = original;
    // The XOR value lies between 1 and 255 and so changes the byte it meets; a value of 0 would
    // leave it alone. Two of the four places may coincide.
    for (int k = 0; k < 4; ++k) m[next() % m.size()] ^= uint8_t(1 + next() % 255);
    read += readOnce(m) == 0;
  }
  // More than half of the 400 changed copies have to read to the end.
  EXPECT_GT(read, 200);
}

}  // namespace

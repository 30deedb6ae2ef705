// Every DWG drawing of the corpus reads to its end; each one with a DXF
// twin reads to the same entities as its twin (count, type, layer and the
// coordinates and lengths of each kind); the drawings with a property list
// give the coordinates and lengths that list gives.  The differences that
// remain for a known reason are listed below with that reason; any other
// difference, and any listed difference that no longer shows, fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "drawingreader/tolvex.h"
#include "tests/drawingreader/fuzz/readings.h"
#include "tests/drawingreader/fuzz/walk.h"

namespace {

namespace fs = std::filesystem;
using drawingwalk::WalkedEntity;
using drawingwalk::WalkResult;
using namespace drawingcompare;

// Reads the drawings of a corpus directory and checks the numbers against two other sources: a DXF
// file of the same drawing and a text list of properties. A walk turns each drawing into a flat
// list of entities with named values, which is compared with the walk of the twin or turned into
// the listed properties through a table of small functions. Differences go to a Checker that holds
// the known ones, and its final check runs after all drawings are compared, since a known
// difference may show up in any of them. The tests skip when the corpus is missing.
const std::string kCorpus = std::string(VORPLEX_CORPUS_DIR) + "/dwg/";

// Paths are relative to the corpus, so an empty path asks whether the corpus directory itself
// exists.
bool Present(const std::string& path) { return fs::exists(kCorpus + path); }

// The known differences between the DWG readings and their DXF twins.
const KnownDifference kTwinDifferences[] = {
    {"2000/PolyLine2D.dwg|*", "block", "VERTEX", "startWidth",
     "the DXF file leaves out a 2D vertex's widths (40, 41) where they equal the polyline's default widths; the "
     "DWG vertex holds them"},
    {"2000/PolyLine2D.dwg|*", "block", "VERTEX", "endWidth", "as startWidth"},
    {"2000/PolyLine2D.dwg|*", "*", "VIEWPORT", "width", "the DXF file gives the viewport's size with six decimals"},
    {"2000/PolyLine2D.dwg|*", "*", "VIEWPORT", "height", "as width"},
    {"*", "model", "SPLINE", "control*",
     "a spline defined by fit points keeps only its fit points in a DWG file; the DXF file also gives the control "
     "points and knots computed from them"},
    {"*", "model", "SPLINE", "knot*", "as control*"},
    {"*", "model", "TOLERANCE", "xAxis.x",
     "the DXF file leaves out the x-axis direction (11) where it is 1,0,0, and the DXF reader keeps 0,0,0"},
    {"*", "model", "TYPE31", "count",
     "objects of classes the DXF reader does not know (WIPEOUT, ARC_DIMENSION, ACAD_TABLE, MULTILEADER, LIGHT) are "
     "passed over in DXF files and kept as type-31 records in DWG files"},
    {"example_r1*", "block", "VIEWPORT", "count",
     "the DWG file's block control lists a second *PAPER_SPACE record (50) holding a VIEWPORT that the DXF twin "
     "does not write"},
    {"example_r1*", "block", "*", "count",
     "the twins are in the R13 and R14 DXF forms, which write objects of later kinds as INSERTs of anonymous "
     "blocks made for them: the twin's *X18 (250F; *X15, E5E, in R14) holds the graphics of the object 399, and "
     "the DWG's *X block B40 is written again as 1FFB"},
    {"example_r1*", "model", "INSERT", "count",
     "as block counts: the twin's INSERTs 399 (of *X18) and 4F2 (of *T14) stand for the objects 399 and 4F2, "
     "which the DWG file keeps as type-31 records"},
    {"example_r1*", "model", "INSERT", "only in DXF", "as count"},
};

// The known differences between the readings and the property lists.
const KnownDifference kListDifferences[] = {
    {"2000/TS1.dwg", "model", "AcDb3dSolid", "entity",
     "3DSOLID, REGION and OLE frame objects are handed out as type-31 records, which carry no handle"},
    {"2000/TS1.dwg", "model", "AcDbRegion", "entity", "as AcDb3dSolid"},
    {"2000/TS1.dwg", "model", "AcDbOle2Frame", "entity", "as AcDb3dSolid"},
    {"2000/TS1.dwg", "model", "AcDbTable", "entity",
     "a TABLE is an object of a class the reader does not decode: a type-31 record"},
    {"2000/Helix.dwg", "model", "AcDbHelix", "entity", "as AcDbTable"},
    {"*", "model", "AcDbSpline", "ControlPoints",
     "a spline defined by fit points keeps only its fit points in a DWG file; the list gives the control points "
     "computed from them"},
    {"*", "model", "AcDbSpline", "Knots", "as ControlPoints"},
};

// A failed walk is recorded with EXPECT because an ASSERT cannot be used in a function that
// returns a value. The caller therefore goes on with whatever was read before the failure.
WalkResult Walk(const std::string& file) {
  WalkResult w;
  const int32_t rc = drawingwalk::WalkFile((kCorpus + file).c_str(), &w);
  // The zeroed last byte stays outside the length passed on, so the message is terminated when it
  // is streamed.
  char message[256] = {};
  CDBGetLastErrorMsg(message, sizeof message - 1);
  EXPECT_GE(rc, 0) << file << ": " << message << " (" << CDBGetLastError() << ")";
  return w;
}

// Every DWG of the corpus reads to its end.
TEST(DrawingCompare, EveryDwgReads) {
  if (!Present("")) GTEST_SKIP() << "corpus not present";
  int read = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kCorpus)) {
    // The comparison is case-sensitive, so a file ending in ".DWG" is passed over.
    if (entry.path().extension() != ".dwg") continue;
    const std::string file = fs::relative(entry.path(), kCorpus).string();
    WalkResult w;
    // The entities are discarded here; only the return code decides, and a failure does not stop
    // the remaining files.
    const int32_t rc = drawingwalk::WalkFile(entry.path().c_str(), &w);
    char message[256] = {};
    CDBGetLastErrorMsg(message, sizeof message - 1);
    EXPECT_GE(rc, 0) << file << ": " << message << " (" << CDBGetLastError() << ")";
    ++read;
  }
  // The lower limit keeps the test from passing on an empty or badly incomplete corpus.
  EXPECT_GE(read, 30);
}

// Both paths are relative to the corpus. The two last members have defaults, so a row names them
// only when its DXF file departs from the usual case.
struct Twin {
  const char* dwg;
  const char* dxf;
  // Whether the DXF file keeps the drawing's handles; the R12 DXF files
  // number the entities afresh, so theirs pair by their order.
  bool sameHandles = true;
  // The decimals the DXF file prints, where it prints fewer than a double
  // holds (the values then agree to half a unit of the last decimal).
  int dxfDecimals = 0;
};

// The DWG drawings and the DXF files written from them.
const Twin kTwins[] = {
    {"example_r13.dwg", "example_r13.dxf"},
    {"example_r14.dwg", "example_r14.dxf"},
    {"example_2000.dwg", "example_2000.dxf"},
    {"example_2000.dwg", "example_2000.dxfb"},
    {"sample_2000.dwg", "sample_2000.dxf"},
    {"r11/entities-2d.dwg", "r11/entities-2d.dxf", false, 6},
    {"r11/entities-3d.dwg", "r11/entities-3d.dxf", false, 6},
    {"r14/Leader.dwg", "r14/Leader.dxf"},
    {"2000/entities-2d.dwg", "2000/entities-2d.dxf"},
    {"2000/entities-3d.dwg", "2000/entities-3d.dxf"},
    {"2000/PolyLine2D.dwg", "2000/PolyLine2D.dxf"},
    {"2000/PolyLine3D.dwg", "2000/PolyLine3D.dxf"},
    {"2000/Leader.dwg", "2000/Leader.dxf"},
    {"2000/Constraints.dwg", "2000/Constraints.dxf"},
    {"2000/TS1.dwg", "2000/TS1.dxf"},
};

TEST(DrawingCompare, DwgAgreesWithItsDxfTwin) {
  if (!Present("")) GTEST_SKIP() << "corpus not present";
  // One checker serves all pairs, because a pattern such as "example_r1*" covers several drawings
  // and needs to be matched by only some of them.
  Checker check(kTwinDifferences, std::size(kTwinDifferences));
  std::set<std::string> compared;
  for (const Twin& t : kTwins) {
    // A pair with a missing file is left out of the compared set as well, so the final check knows
    // which drawings were really examined.
    if (!Present(t.dwg) || !Present(t.dxf)) continue;
    SCOPED_TRACE(t.dwg);
    const WalkResult dwg = Walk(t.dwg);
    const WalkResult dxf = Walk(t.dxf);
    // The known differences match against this joined name, as in "2000/PolyLine2D.dwg|*". The DXF
    // part keeps apart the two twins of example_2000.dwg.
    const std::string name = std::string(t.dwg) + "|" + t.dxf;
    compared.insert(name);
    Tolerance tolerance;
    tolerance.decimals = t.dxfDecimals;
    CompareReadings(name, dwg, dxf, t.sameHandles, tolerance, check);
  }
  check.CheckAllUsed(compared);
}


// One entity of a property list: its kind, handle and numeric properties
// (a list cut short with "..." keeps the values it shows).
struct ListedEntity {
  std::string objectName;
  // Stays 0 when the list gives no handle for the entity.
  uint64_t handle = 0;
  std::map<std::string, std::vector<double>> values;
  // Holds the names of properties whose values are only a leading part, so that the comparison
  // does not demand equal counts for them.
  std::set<std::string> cutShort;
};

// Reads line by line: a line starting with "<DwgEntity" opens an entity, and the indented lines
// after it add properties to the newest one. For example, ";   Radius (RO) = 2.5" stores 2.5 under
// "Radius". A file that cannot be opened gives an empty result.
std::vector<ListedEntity> ReadPropertyList(const std::string& path) {
  std::vector<ListedEntity> out;
  std::ifstream f(path);
  std::string line;
  while (std::getline(f, line)) {
    // Lists with Windows line ends keep the carriage return after getline; left in place, it would
    // spoil the closing quote or the last number.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, 10, "<DwgEntity") == 0) {
      out.emplace_back();
      continue;
    }
    // Lines before the first entity are dropped here, which also guarantees that out.back() below
    // has an element.
    if (out.empty() || line.compare(0, 4, ";   ") != 0) continue;
    const size_t eq = line.find(" = ");
    if (eq == std::string::npos) continue;
    std::string name = line.substr(4, eq - 4);
    // The read-only mark is cut off so that the name matches the property table. It is five
    // characters long, and the size test ensures that some name remains.
    if (name.size() > 5 && name.compare(name.size() - 5, 5, " (RO)") == 0) name.erase(name.size() - 5);
    const std::string value = line.substr(eq + 3);
    ListedEntity& e = out.back();
    // Quoted values are text and never reach the numbers. Only the object name and the handle are
    // kept; the handle is read as hexadecimal, so "1F" gives 31.
    if (value.size() >= 2 && value.front() == '"') {
      const std::string text = value.substr(1, value.size() - 2);
      if (name == "ObjectName") e.objectName = text;
      if (name == "Handle") e.handle = std::strtoull(text.c_str(), nullptr, 16);
      continue;
    }
    std::vector<double> numbers;
    const bool list = value.front() == '(';
    // The opening bracket is removed here, but the closing one is recognised only as a word of its
    // own: "(1.0 2.0 )" gives two numbers, while "2.0)" would not count as numeric.
    std::istringstream in(list ? value.substr(1) : value);
    std::string word;
    bool numeric = true;
    while (in >> word) {
      if (word == ")") break;
      if (word == "...") {
        // The mark only notes that the list was shortened; the numbers already read are kept.
        e.cutShort.insert(name);
        continue;
      }
      char* end = nullptr;
      const double d = std::strtod(word.c_str(), &end);
      // The whole word must be a number. An untouched end pointer means that nothing was read, and
      // a remaining character means trailing text, as in "12mm".
      if (end == word.c_str() || *end) {
        numeric = false;
        break;
      }
      numbers.push_back(d);
    }
    // One word that is not a number drops the whole property, so a partly read value is never
    // compared. A name that occurs twice in an entity keeps its last value.
    if (numeric && !numbers.empty()) e.values[name] = numbers;
  }
  return out;
}

// The values of an entity whose names start with the prefix, in order.
std::vector<double> Prefixed(const WalkedEntity& e, const std::string& prefix) {
  // The order is the one in which the walk recorded the values, and the comparison relies on it.
  // The dot in a prefix such as "start." keeps out names like "startAngle".
  std::vector<double> out;
  for (const auto& [name, value] : e.values)
    if (name.compare(0, prefix.size(), prefix) == 0) out.push_back(value);
  return out;
}

// The first value of that name wins. A missing one gives NaN, which SameAsListed refuses, so an
// absent value shows up as a difference and not as zero.
double Value(const WalkedEntity& e, const std::string& name) {
  for (const auto& [n, v] : e.values)
    if (n == name) return v;
  return std::nan("");
}

// Reads n numbers from each pointer without a length check, so the caller must supply points of at
// least that size.
double Distance(const double* a, const double* b, int n) {
  double sum = 0;
  for (int i = 0; i < n; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum);
}

// The sweep of an arc from its start to its end angle, counterclockwise.
double Sweep(double start, double end) {
  // fmod keeps the sign of its first operand, so an arc across angle zero comes out negative and
  // needs one more turn: from 3/2 pi to 1/2 pi gives -pi, then pi. Equal angles give 0 and become
  // a full circle, so for finite angles the result lies above 0 and goes up to 2 pi.
  double sweep = std::fmod(end - start, 2 * M_PI);
  if (sweep <= 0) sweep += 2 * M_PI;
  return sweep;
}

// The length of a 2D path of x, y points with bulges, closed or open.
double PathLength(const std::vector<double>& xy, const std::vector<double>& bulges, bool closed) {
  const size_t n = xy.size() / 2;
  double length = 0;
  // Four points make three segments when open and four when closed, the last one returning to
  // point 0. The 1 is added to i, not taken from n, because n is unsigned and would wrap around
  // for an empty path.
  for (size_t i = 0; i + (closed ? 0 : 1) < n; ++i) {
    const size_t j = (i + 1) % n;
    const double chord = Distance(&xy[2 * i], &xy[2 * j], 2);
    // A path with fewer bulges than points has straight segments for the rest.
    const double b = i < bulges.size() ? bulges[i] : 0.0;
    // Straight segments need their own branch, since the arc formula would divide by the sine of
    // zero.
    if (b == 0) {
      length += chord;
    } else {
      // The bulge is the tangent of a quarter of the arc's angle.
      const double angle = 4 * std::atan(std::fabs(b));
      // The chord divided by twice the sine of half the angle is the radius, and radius times
      // angle is the arc's length. A bulge of 1 gives the angle pi, so a chord of 2 has radius 1
      // and length pi. The sign of the bulge only tells the side, which the length does not need.
      length += chord / (2 * std::sin(angle / 2)) * angle;
    }
  }
  return length;
}

// The vertices that follow a POLYLINE in the walk.
std::vector<const WalkedEntity*> VerticesOf(const std::vector<WalkedEntity>& all, size_t at) {
  std::vector<const WalkedEntity*> out;
  // Collection stops at the first entry of another kind, so it depends on the walk placing the
  // vertices directly after their polyline. The pointers refer into the given list and hold only
  // while it is unchanged.
  for (size_t i = at + 1; i < all.size() && all[i].kind == "vertex"; ++i) out.push_back(&all[i]);
  return out;
}

using Extract = std::vector<double> (*)(const std::vector<WalkedEntity>& all, size_t at);

// Object name and property name together select a row; a pair without a row is not compared.
struct ListedProperty {
  const char* objectName;
  const char* property;
  // Takes the whole list and a position, not a single entity, because the vertices of a 3D
  // polyline are separate entries behind it. The lambdas capture nothing, which lets them convert
  // to this plain function pointer.
  Extract ours;
};

// Each listed property and how it follows from what the walk read.
const ListedProperty kListedProperties[] = {
    {"AcDbLine", "StartPoint", [](auto& a, size_t i) { return Prefixed(a[i], "start."); }},
    {"AcDbLine", "EndPoint", [](auto& a, size_t i) { return Prefixed(a[i], "end."); }},
    {"AcDbLine", "Length",
     [](auto& a, size_t i) {
       // Both ends need three coordinates before Distance may read them; otherwise the result is
       // NaN and counts as a difference.
       const auto s = Prefixed(a[i], "start."), e = Prefixed(a[i], "end.");
       return std::vector<double>{s.size() == 3 && e.size() == 3 ? Distance(s.data(), e.data(), 3) : NAN};
     }},
    {"AcDbCircle", "Center", [](auto& a, size_t i) { return Prefixed(a[i], "centre."); }},
    {"AcDbCircle", "Radius", [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "radius")}; }},
    {"AcDbCircle", "Diameter", [](auto& a, size_t i) { return std::vector<double>{2 * Value(a[i], "radius")}; }},
    {"AcDbCircle", "Circumference",
     [](auto& a, size_t i) { return std::vector<double>{2 * M_PI * Value(a[i], "radius")}; }},
    {"AcDbCircle", "Area",
     [](auto& a, size_t i) { return std::vector<double>{M_PI * Value(a[i], "radius") * Value(a[i], "radius")}; }},
    {"AcDbArc", "Center", [](auto& a, size_t i) { return Prefixed(a[i], "centre."); }},
    {"AcDbArc", "Radius", [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "radius")}; }},
    {"AcDbArc", "StartAngle", [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "startAngle")}; }},
    {"AcDbArc", "EndAngle", [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "endAngle")}; }},
    {"AcDbArc", "TotalAngle",
     [](auto& a, size_t i) {
       // The total angle is not read from the drawing but derived from the two angles, so it also
       // tests them together.
       return std::vector<double>{Sweep(Value(a[i], "startAngle"), Value(a[i], "endAngle"))};
     }},
    {"AcDbArc", "ArcLength",
     [](auto& a, size_t i) {
       return std::vector<double>{Value(a[i], "radius") * Sweep(Value(a[i], "startAngle"), Value(a[i], "endAngle"))};
     }},
    {"AcDbEllipse", "Center", [](auto& a, size_t i) { return Prefixed(a[i], "centre."); }},
    {"AcDbEllipse", "MajorAxis", [](auto& a, size_t i) { return Prefixed(a[i], "majorAxis."); }},
    {"AcDbEllipse", "RadiusRatio", [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "ratio")}; }},
    {"AcDbEllipse", "StartParameter",
     [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "startParameter")}; }},
    {"AcDbEllipse", "EndParameter",
     [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "endParameter")}; }},
    {"AcDbEllipse", "MajorRadius",
     [](auto& a, size_t i) {
       // The major axis is a vector from the centre, so its length is the major radius.
       const auto m = Prefixed(a[i], "majorAxis.");
       return std::vector<double>{m.size() == 3 ? std::hypot(m[0], m[1], m[2]) : NAN};
     }},
    {"AcDbEllipse", "MinorRadius",
     [](auto& a, size_t i) {
       // The minor radius is stored only as a ratio: an axis of length 4 with ratio 0.5 gives 2.
       const auto m = Prefixed(a[i], "majorAxis.");
       return std::vector<double>{m.size() == 3 ? Value(a[i], "ratio") * std::hypot(m[0], m[1], m[2]) : NAN};
     }},
    {"AcDbPoint", "Coordinates", [](auto& a, size_t i) { return Prefixed(a[i], "point."); }},
    {"AcDbRay", "BasePoint", [](auto& a, size_t i) { return Prefixed(a[i], "base."); }},
    {"AcDbRay", "DirectionVector", [](auto& a, size_t i) { return Prefixed(a[i], "direction."); }},
    {"AcDbXline", "BasePoint", [](auto& a, size_t i) { return Prefixed(a[i], "base."); }},
    {"AcDbXline", "DirectionVector", [](auto& a, size_t i) { return Prefixed(a[i], "direction."); }},
    {"AcDbPolyline", "Coordinates", [](auto& a, size_t i) { return Prefixed(a[i], "vertex"); }},
    {"AcDbPolyline", "ConstantWidth",
     [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "constantWidth")}; }},
    {"AcDbPolyline", "Elevation", [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "elevation")}; }},
    {"AcDbPolyline", "Length",
     [](auto& a, size_t i) {
       // The vertex values are taken as x, y pairs in sequence, with one bulge for each vertex
       // where bulges exist.
       return std::vector<double>{
           PathLength(Prefixed(a[i], "vertex"), Prefixed(a[i], "bulge"), Value(a[i], "closed") != 0)};
     }},
    {"AcDb3dPolyline", "Coordinates",
     [](auto& a, size_t i) {
       std::vector<double> out;
       // The coordinates come from the vertex entries behind the polyline and are joined into one
       // flat list, the form in which the property list gives them.
       for (const WalkedEntity* v : VerticesOf(a, i))
         for (double d : Prefixed(*v, "point.")) out.push_back(d);
       return out;
     }},
    {"AcDb3dPolyline", "Length",
     [](auto& a, size_t i) {
       std::vector<std::vector<double>> points;
       for (const WalkedEntity* v : VerticesOf(a, i)) points.push_back(Prefixed(*v, "point."));
       double length = 0;
       const bool closed = Value(a[i], "closed") != 0;
       // As in PathLength, a closed polyline gets one more segment, which the modulo leads back to
       // the first point.
       for (size_t k = 0; k + (closed ? 0 : 1) < points.size(); ++k)
         length += Distance(points[k].data(), points[(k + 1) % points.size()].data(), 3);
       return std::vector<double>{length};
     }},
    {"AcDbSpline", "ControlPoints", [](auto& a, size_t i) { return Prefixed(a[i], "control"); }},
    {"AcDbSpline", "FitPoints", [](auto& a, size_t i) { return Prefixed(a[i], "fit"); }},
    {"AcDbSpline", "Knots", [](auto& a, size_t i) { return Prefixed(a[i], "knot"); }},
    {"AcDbMText", "InsertionPoint", [](auto& a, size_t i) { return Prefixed(a[i], "insertion."); }},
    {"AcDbMText", "Height", [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "height")}; }},
    {"AcDbMText", "Width", [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "width")}; }},
    {"AcDbText", "InsertionPoint", [](auto& a, size_t i) { return Prefixed(a[i], "insertion."); }},
    {"AcDbText", "Height", [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "height")}; }},
    {"AcDbText", "Rotation", [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "rotation")}; }},
    {"AcDbAttributeDefinition", "InsertionPoint",
     [](auto& a, size_t i) { return Prefixed(a[i], "insertion."); }},
    {"AcDbAttributeDefinition", "Height", [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "height")}; }},
    {"AcDbBlockReference", "InsertionPoint", [](auto& a, size_t i) { return Prefixed(a[i], "insertion."); }},
    {"AcDbBlockReference", "XScaleFactor", [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "scale.x")}; }},
    {"AcDbBlockReference", "Rotation", [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "rotation")}; }},
    {"AcDbTrace", "Coordinates", [](auto& a, size_t i) { return Prefixed(a[i], "corner"); }},
    {"AcDbFace", "Coordinates", [](auto& a, size_t i) { return Prefixed(a[i], "corner"); }},
    {"AcDbMline", "Coordinates", [](auto& a, size_t i) { return Prefixed(a[i], "vertex"); }},
    {"AcDbMline", "MLineScale", [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "scale")}; }},
    {"AcDbLeader", "Coordinates", [](auto& a, size_t i) { return Prefixed(a[i], "vertex"); }},
    {"AcDbHatch", "Elevation", [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "elevation")}; }},
    {"AcDbAlignedDimension", "Measurement",
     [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "measurement")}; }},
    {"AcDbRadialDimension", "Measurement",
     [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "measurement")}; }},
    {"AcDbDiametricDimension", "Measurement",
     [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "measurement")}; }},
    {"AcDbOrdinateDimension", "Measurement",
     [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "measurement")}; }},
    {"AcDb2LineAngularDimension", "Measurement",
     [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "measurement")}; }},
    {"AcDb3PointAngularDimension", "Measurement",
     [](auto& a, size_t i) { return std::vector<double>{Value(a[i], "measurement")}; }},
};

// The lists print six significant digits.
bool SameAsListed(double ours, double listed) {
  // Six digits can be off by at most 5e-6 of the value, so 1e-5 leaves some room: a listed 123.456
  // allows about 0.0012. The small fixed term matters when the list says 0, where the relative
  // part vanishes. NaN is refused.
  return std::isfinite(ours) && std::fabs(ours - listed) <= 1e-5 * std::fabs(listed) + 1e-9;
}

TEST(DrawingCompare, PropertyListsAgree) {
  if (!Present("2000")) GTEST_SKIP() << "corpus not present";
  Checker check(kListDifferences, std::size(kListDifferences));
  std::set<std::string> compared;
  int properties = 0;
  for (const auto& entry : fs::directory_iterator(kCorpus + "2000")) {
    if (entry.path().extension() != ".txt") continue;
    fs::path dwgPath = entry.path();
    // The list and its drawing share a name, so TS1.txt leads to TS1.dwg. A text file without such
    // a drawing is ignored.
    dwgPath.replace_extension(".dwg");
    if (!fs::exists(dwgPath)) continue;
    const std::string drawing = "2000/" + dwgPath.filename().string();
    SCOPED_TRACE(drawing);
    compared.insert(drawing);
    const WalkResult w = Walk(drawing);
    // Maps handles to positions, since the property functions need the place in the list. Only
    // model space entries of kind "entity" are entered, which leaves out vertices, and emplace
    // keeps the first entry if a handle repeats.
    std::map<uint64_t, size_t> byHandle;
    for (size_t i = 0; i < w.entities.size(); ++i)
      if (w.entities[i].where == "model" && w.entities[i].kind == "entity") byHandle.emplace(w.entities[i].handle, i);
    for (const ListedEntity& listed : ReadPropertyList(entry.path().string())) {
      auto at = byHandle.find(listed.handle);
      if (at == byHandle.end()) {
        // The property is reported as "entity", the word that the known differences use for whole
        // objects, such as solids that arrive without a handle.
        check.Report({drawing, "model", listed.objectName, "entity", "handle " + Hex(listed.handle) + " not read"});
        continue;
      }
      for (const ListedProperty& p : kListedProperties) {
        if (listed.objectName != p.objectName) continue;
        auto value = listed.values.find(p.property);
        // Properties that the list lacks, or whose values were not numeric, are passed over
        // without a report.
        if (value == listed.values.end()) continue;
        ++properties;
        const std::vector<double> ours = p.ours(w.entities, at->second);
        const std::vector<double>& want = value->second;
        const bool cut = listed.cutShort.count(p.property) > 0;
        // A shortened list only needs as many values as it shows: with six numbers and "...",
        // thirty of ours are accepted and the first six compared. A complete list must match in
        // count too.
        bool same = cut ? ours.size() >= want.size() : ours.size() == want.size();
        // The loop ends at the first mismatch and does not start when the counts fail, so ours[k]
        // stays within range.
        for (size_t k = 0; same && k < want.size(); ++k) same = SameAsListed(ours[k], want[k]);
        if (!same) {
          std::string detail = "handle " + Hex(listed.handle) + " listed";
          for (double d : want) detail += " " + Number(d);
          detail += ", ours";
          // Up to three surplus values are printed, enough to reveal a wrong count without filling
          // the message with a long list.
          for (size_t k = 0; k < ours.size() && k < want.size() + 3; ++k) detail += " " + Number(ours[k]);
          check.Report({drawing, "model", listed.objectName, p.property, detail});
        }
      }
    }
  }
  // Guards against a silent pass in which the lists were found but hardly any property could be
  // parsed or matched.
  EXPECT_GT(properties, 50);
  check.CheckAllUsed(compared);
}

}  // namespace

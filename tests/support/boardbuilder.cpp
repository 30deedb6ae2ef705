// Objects and apertures of test boards, made as the document's own
// builders make them.
#include "tests/support/boardbuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "document/orvanedoc.h"

namespace testsupport {

using vorplex::COrvaneBeam;
using vorplex::ImportVertex;

namespace {
constexpr int kNcDrillHit = 1;  // nc/ncobjects.h: a flash at a hole
}

// One inch is 25.4 mm or 1000 mils, so 1.27 mm gives 50. Mils go through the break and come back
// unchanged.
double BoardBuilder::Mils(double v) const {
  switch (units_) {
    case Units::kInch: return v * 1000.0;
    case Units::kMm: return v * 1000.0 / 25.4;
    case Units::kMil: break;
  }
  return v;
}

// Sizes are rounded to tenths of a mil before the search, so two sizes that round alike share one
// D-code. A width of 0.5 mm is 19.685 mils and is held as 197.
int BoardBuilder::Aperture(const char* shape, double width, double height) {
  const int x = static_cast<int>(std::lround(Mils(width) * 10.0)), y = static_cast<int>(std::lround(Mils(height) * 10.0));
  for (int slot = 0; slot < vorplex::kUsedApertureSlots; ++slot) {
    const std::string& s = doc_.m_astrApertureShape[static_cast<size_t>(slot)];
    if (s == shape && std::lround(doc_.m_pApertureSize[slot].x) == x && std::lround(doc_.m_pApertureSize[slot].y) == y)
      return slot + 10;
  }
  // The result is used as a slot index, negative when none is free. D-codes are ten higher than
  // their slots, so slot 0 is D-code 10.
  const int slot = doc_.NextFreeDcode(0);
  if (slot < 0) {
    ADD_FAILURE() << "no free aperture slot";
    // Zero can't be confused with a real result, as the lowest D-code given here is 10.
    return 0;
  }
  doc_.SetAperture(slot, shape, x, y, "");
  return slot + 10;
}

COrvaneBeam* BoardBuilder::Flash(int layer, int dcode, double x, double y) {
  return doc_.AddFlashObject(static_cast<int>(std::lround(Mils(x) * 1000.0)),
                             static_cast<int>(std::lround(Mils(y) * 1000.0)), dcode, layer);
}

COrvaneBeam* BoardBuilder::Path(int layer, int dcode, const Point* points, int n, bool close) {
  std::vector<ImportVertex> v;
  // Vertices stay unrounded doubles, while Flash rounds its position to whole thousandths of a
  // mil.
  for (int i = 0; i < n; ++i) v.push_back({Mils(points[i].first) * 1000.0, Mils(points[i].second) * 1000.0, 0.0, 0});
  // Closing repeats the first vertex at the end, so a Box has five vertices. The check on n keeps
  // front() from being called on an empty vector.
  if (close && n > 0) v.push_back(v.front());
  // An unnamed layer is named as the document's builders name it.
  const size_t l = static_cast<size_t>(layer);
  if (doc_.m_astrLayerName[l].empty()) doc_.m_astrLayerName[l] = doc_.m_astrLayerFile[l] = "Layer" + std::to_string(layer);
  COrvaneBeam* b = doc_.NewBeam();
  const int slot = dcode - 10;
  // A D-code outside the table, such as the 0 of a failed Aperture call, gives an empty shape and
  // size 0. The path is then a round one of width 1.
  const std::string shape =
      slot >= 0 && slot < vorplex::kApertureSlots ? doc_.m_astrApertureShape[static_cast<size_t>(slot)] : "";
  b->m_nLayer = layer;
  b->m_nDcode = dcode;
  if (shape == "Poex") {
    b->m_nKind = vorplex::kBeamPolygon;
    b->m_nWidth = 1;
  } else {
    b->m_nKind = shape == "Square" || shape == "Rect" ? vorplex::kBeamRectPath : vorplex::kBeamRoundPath;
    const double sx = slot >= 0 && slot < vorplex::kApertureSlots ? doc_.m_pApertureSize[slot].x : 0.0;
    // Tenths of a mil become whole mils with the fraction cut off, and never less than 1: a size
    // of 75 gives 7, and a size of 5 gives 1.
    b->m_nWidth = std::max(static_cast<int>(sx / 10.0), 1);
  }
  // Kind, width and vertices are set before the two document calls that take the object, so both
  // see it complete.
  b->SetVertices(v.data(), static_cast<int>(v.size()));
  doc_.ApplyPathRect(b);
  doc_.UpdateLayerExtents(b);
  return b;
}

COrvaneBeam* BoardBuilder::Track(int layer, int dcode, std::initializer_list<Point> points) {
  return Path(layer, dcode, points.begin(), static_cast<int>(points.size()), false);
}

COrvaneBeam* BoardBuilder::Polygon(int layer, std::initializer_list<Point> points) {
  // The size is always zero, so polygons look for the same Poex aperture and don't use up a slot
  // each.
  return Path(layer, Aperture("Poex", 0.0, 0.0), points.begin(), static_cast<int>(points.size()), true);
}

COrvaneBeam* BoardBuilder::Box(int layer, int dcode, double x0, double y0, double x1, double y1) {
  const Point corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  return Path(layer, dcode, corners, 4, true);
}

COrvaneBeam* BoardBuilder::DrillHit(int layer, double diameter, double x, double y) {
  // The tool size goes in as tenths of a mil. The result is an index into the drill tools, with 0
  // meaning that there is none.
  const int tool = doc_.FindOrAddTool(0.0, 0.0, Mils(diameter) * 10.0, 0.0, 0.0, true);
  if (tool == 0) {
    ADD_FAILURE() << "no drill tool for " << diameter;
    return nullptr;
  }
  COrvaneBeam* hit = Flash(layer, doc_.m_pDrillTools[tool].m_nDcode, x, y);
  if (hit) hit->m_nNcCode = kNcDrillHit;
  return hit;
}

}  // namespace testsupport

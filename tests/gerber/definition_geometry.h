// A point test over a custom aperture definition for the tests: the
// records are applied in order, dark ones adding and clear ones removing,
// exactly as the definition format says.  Lines are capsules of their width
// (round ends), polygons use the even-odd rule.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "platform/format.h"

namespace gerbertest {

// Decides whether a point is covered by a custom aperture definition. ParseDefinition cuts the
// text into records, and InsideDefinition runs through them in order, asking InRecord about each
// shape and letting the last one that covers the point decide. The first value in v is the
// exposure, and only 1 counts as dark.
struct Record {
  int code = -1;
  std::vector<double> v;  // the fields after the code
};

// Records end at '*' and fields at ','. With withName set, the text up to the first '*' is
// skipped, and text without a '*' gives no records. "1,1,0.05,0,0" becomes code 1 and v = {1,
// 0.05, 0, 0}.
inline std::vector<Record> ParseDefinition(const std::string& def, bool withName = true) {
  std::vector<Record> out;
  size_t pos = 0;
  if (withName) {
    pos = def.find('*');
    if (pos == std::string::npos) return out;
    ++pos;
  }
  while (pos < def.size()) {
    size_t end = def.find('*', pos);
    if (end == std::string::npos) end = def.size();
    std::string rec = def.substr(pos, end - pos);
    pos = end + 1;
    if (rec.empty()) continue;
    Record r;
    size_t p = 0;
    bool first = true;
    while (p <= rec.size()) {
      size_t q = rec.find(',', p);
      if (q == std::string::npos) q = rec.size();
      double value = vorplex::StrToDouble(rec.substr(p, q - p).c_str());
      if (first)
        r.code = static_cast<int>(value);
      else
        r.v.push_back(value);
      first = false;
      p = q + 1;
    }
    out.push_back(r);
  }
  return out;
}

inline bool InPolygon(const std::vector<double>& xy, double x, double y) {
  bool inside = false;
  size_t n = xy.size() / 2;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    double xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
    // The first test holds only when the edge's ends lie on different sides of y, so a horizontal
    // edge never reaches the division by yj - yi.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

inline double SegmentDistance(double px, double py, double x1, double y1, double x2, double y2) {
  double dx = x2 - x1, dy = y2 - y1;
  double len2 = dx * dx + dy * dy;
  // A segment of no length is treated as its start point, which avoids dividing by zero.
  double t = len2 > 0 ? ((px - x1) * dx + (py - y1) * dy) / len2 : 0;
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
}

inline bool InRecord(const Record& r, double x, double y) {
  switch (r.code) {
    case 1:
      return r.v.size() >= 4 && std::hypot(x - r.v[2], y - r.v[3]) < r.v[1] / 2;
    case 3:
      return r.v.size() >= 6 && SegmentDistance(x, y, r.v[2], r.v[3], r.v[4], r.v[5]) < r.v[1] / 2;
    case 0: {
      if (r.v.size() < 2) return false;
      // v[1] is the vertex count; n vertices need 2n numbers after it, or the record covers
      // nothing.
      size_t n = static_cast<size_t>(r.v[1]);
      if (r.v.size() < 2 + 2 * n) return false;
      std::vector<double> xy(r.v.begin() + 2, r.v.begin() + 2 + 2 * n);
      return InPolygon(xy, x, y);
    }
  }
  return false;
}

inline bool InsideDefinition(const std::string& def, double x, double y, bool withName = true) {
  bool inside = false;
  for (const Record& r : ParseDefinition(def, withName)) {
    if (r.v.empty()) continue;
    bool dark = r.v[0] == 1.0;
    if (InRecord(r, x, y)) inside = dark;
  }
  return inside;
}

}  // namespace gerbertest

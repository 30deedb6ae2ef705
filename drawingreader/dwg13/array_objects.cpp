// The data of DIMENSION, SPLINE (with its closed, plane and line tests),
// MTEXT and LWPOLYLINE, and the bound on counts read from the file.
#include "drawingreader/dwg13/array_objects.h"

#include <cmath>
#include <cstring>
#include <string>

#include "drawingreader/model/entity.h"
#include "drawingreader/model/pool.h"

namespace tolvex::dwg13 {

namespace {

// Smallest codings of the elements: BD and DD two bits, 3BD six, RD 64.
constexpr uint64_t kBdBits = 2;
constexpr uint64_t kPointBits = 6;
constexpr uint64_t kRdBits = 64;

}  // namespace

// The count is compared with a quotient instead of being multiplied out, so a huge count cannot
// wrap the test. With 100 bits left and six bits per element, 100 / 6 is 16, so 16 passes and 17
// fails the reader. A reader that has already failed reports no bits left, so a positive count
// then gives 0.
int32_t BoundedCount(BitReader& r, int64_t count, uint64_t minBits) {
  if (count <= 0) return 0;
  // Keeps the division below from dividing by zero.
  if (minBits == 0) minBits = 1;
  if (uint64_t(count) > r.BitsLeft() / minBits) {
    r.Fail();
    return 0;
  }
  return int32_t(count);
}

void ReadDimensionData(EntityFrame& f, DimensionEntity& e) {
  BitReader& r = f.r();
  e.kind = f.type;
  // The extrusion is three BD in every form.
  r.Read3BitDouble(e.extrusion);
  // Stored as two RD without a z; the elevation read next supplies it, and is kept because
  // points[2] takes the same z further down.
  double* textMid = e.points[1];
  r.Read2RawDouble(textMid);
  const double elevation = r.ReadBitDouble();
  textMid[2] = elevation;
  e.dimensionFlags = r.ReadRawChar();
  e.userText = ReadPoolText(f);
  e.rotation = r.ReadBitDouble();
  e.horizontalDirection = r.ReadBitDouble();
  // The values read and dropped in either branch must still be consumed, or the fields after them
  // would start at the wrong bit.
  if (f.release != DwgRelease::kR2000) {
    // The insertion scales and rotation of the dimension's block.
    for (int i = 0; i < 4; ++i) r.ReadBitDouble();
  } else {
    r.ReadRawChar();
    e.attachment = r.ReadBitShort();
    r.ReadRawChar();
    r.ReadBits(2);
    r.ReadBitDouble();
    e.measurement = r.ReadBitDouble();
  }
  double* clone = e.points[2];
  r.Read2RawDouble(clone);
  clone[2] = elevation;
  // Points 10 to 16 are held at 0 to 6.
  auto p = [&](int group) { r.Read3BitDouble(e.points[group - 10]); };
  // The calls follow the order in the stream, which differs by kind and need not ascend: a linear
  // dimension stores 13 and 14 before 10. The comma operator runs them left to right.
  switch (e.kind) {
    case kObjDimOrdinate:
      p(10), p(13), p(14);
      e.ordinateX = r.ReadRawChar();
      break;
    case kObjDimLinear:
    case kObjDimAligned:
      p(13), p(14), p(10);
      e.obliqueAngle = r.ReadBitDouble();
      if (e.kind == kObjDimLinear) e.dimensionRotation = r.ReadBitDouble();
      break;
    case kObjDimAngular3: p(10), p(13), p(14), p(15); break;
    case kObjDimAngular2:
      // Group 16 comes as two RD, so its z is set by hand.
      r.Read2RawDouble(e.points[6]);
      e.points[6][2] = 0.0;
      p(13), p(14), p(15), p(10);
      break;
    case kObjDimRadius:
      p(10), p(15);
      e.leaderLength = r.ReadBitDouble();
      break;
    case kObjDimDiameter:
      p(15), p(10);
      e.leaderLength = r.ReadBitDouble();
      break;
    default: break;
  }
}

// At least four fit points are needed, and the first and last must be equal in all three
// coordinates, with no tolerance.
bool SplineIsClosedFitCurve(const SplineEntity& e) {
  if (e.kind != 2 || e.fitCount <= 3 || !e.fitPoints) return false;
  const double* a = e.fitPoints;
  const double* b = e.fitPoints + 3 * size_t(e.fitCount - 1);
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

namespace {

// The points the plane and line tests look at, with their count.
const double* SplinePoints(const SplineEntity& e, int32_t* n) {
  *n = 0;
  // Kind 2 is tested by its fit points and kind 1 by its control points. A null array gives a
  // count of 0, so a caller that checks the count first does not touch the pointer.
  if (e.kind == 2) {
    *n = e.fitPoints ? std::max(e.fitCount, 0) : 0;
    return e.fitPoints;
  }
  if (e.kind == 1) {
    *n = e.controlPoints ? std::max(e.controlCount, 0) : 0;
    return e.controlPoints;
  }
  return nullptr;
}

}  // namespace

// The first three points give a plane: the normal is the cross product of the two edges from p0,
// and d is its dot product with p0. Each later point must give the same dot product within 1e-6.
// For (0,0,0), (1,0,0), (0,1,0) the normal is (0,0,1) and d is 0, so a fourth point (1,1,0.5)
// differs by 0.5 and the result is false. Fewer than four points, even none, count as planar.
bool SplineIsPlanar(const SplineEntity& e) {
  int32_t n = 0;
  const double* p = SplinePoints(e, &n);
  if (n < 4) return true;
  const double* p0 = p;
  const double u[3] = {p[3] - p0[0], p[4] - p0[1], p[5] - p0[2]};
  const double v[3] = {p[6] - p0[0], p[7] - p0[1], p[8] - p0[2]};
  const double nrm[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                         u[0] * v[1] - u[1] * v[0]};
  const double d = nrm[0] * p0[0] + nrm[1] * p0[1] + nrm[2] * p0[2];
  for (int32_t i = 3; i < n; ++i) {
    const double* q = p + 3 * size_t(i);
    if (std::fabs(d - (nrm[0] * q[0] + nrm[1] * q[1] + nrm[2] * q[2])) > 1e-6) return false;
  }
  return true;
}

// Compares the product of two lengths with the dot product of the same vectors, which are equal
// when w points the way v does. With v = (1,0,0), w = (2,0,0) gives 2 - 2 = 0 and passes, while w
// = (1,1,0) gives about 1.414 - 1 and fails. Unlike the plane test, no points gives false.
bool SplineIsLinear(const SplineEntity& e) {
  int32_t n = 0;
  const double* p = SplinePoints(e, &n);
  if (n == 0) return false;
  if (n <= 2) return true;
  const double v[3] = {p[3] - p[0], p[4] - p[1], p[5] - p[2]};
  const double lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  for (int32_t i = 2; i < n; ++i) {
    const double* q = p + 3 * size_t(i);
    const double w[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    const double lw = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    if (std::fabs(lv * lw - (v[0] * w[0] + v[1] * w[1] + v[2] * w[2])) > 1e-6) return false;
  }
  return true;
}

void ReadSplineData(EntityFrame& f, SplineEntity& e) {
  BitReader& r = f.r();
  // Cleared first because the steps below combine bits into it with OR.
  e.flags = 0;
  // Scenario and degree are each stored as a BL of one byte; their low
  // five bits are the value.
  r.AdvanceBits(0, 5);
  e.kind = uint8_t(r.ReadBits(5));
  r.AdvanceBits(0, 5);
  e.degree = int32_t(r.ReadBits(5));
  if (e.kind == 2) {
    e.fitTolerance = r.ReadBitDouble();
    r.Read3BitDouble(e.startTangent);
    r.Read3BitDouble(e.endTangent);
    e.fitCount = BoundedCount(r, r.ReadByteCountLong(), kPointBits);
    e.fitPoints = NewPoolArray<double>(f, 3 * size_t(e.fitCount));
    // Points are read even if the array is null, so the cursor still passes them.
    for (int32_t i = 0; i < e.fitCount; ++i) {
      double pt[3];
      r.Read3BitDouble(pt);
      if (e.fitPoints) std::memcpy(e.fitPoints + 3 * size_t(i), pt, sizeof pt);
    }
    // Has to follow the loop, since the test compares the stored fit points.
    if (f.release == DwgRelease::kR2000 && SplineIsClosedFitCurve(e))
      e.flags = int16_t(e.flags | 3);
  } else if (e.kind == 1) {
    if (r.ReadBit()) e.flags = int16_t(e.flags | 4);
    if (r.ReadBit()) e.flags = int16_t(e.flags | 1);
    if (r.ReadBit()) e.flags = int16_t(e.flags | 2);
    e.fitTolerance = r.ReadBitDouble();
    e.controlTolerance = r.ReadBitDouble();
    const bool r2000 = f.release == DwgRelease::kR2000;
    // The two codings are not interchangeable: the code 11 means three bytes in a CL but -1 in a
    // BL.
    const int32_t knots = r2000 ? r.ReadByteCountLong() : r.ReadBitLong();
    const int32_t controls = r2000 ? r.ReadByteCountLong() : r.ReadBitLong();
    e.weighted = int32_t(r.ReadBit());
    // Each count is bounded just before its own array is read, so the control count is measured
    // against what the knots leave.
    e.knotCount = BoundedCount(r, knots, kBdBits);
    e.knots = NewPoolArray<double>(f, size_t(e.knotCount));
    for (int32_t i = 0; i < e.knotCount; ++i) {
      const double k = r.ReadBitDouble();
      if (e.knots) e.knots[i] = k;
    }
    // A weight adds at least two bits per point, so 80 bits left allow 10 weighted points or 13
    // without weights.
    e.controlCount = BoundedCount(r, controls, kPointBits + (e.weighted ? kBdBits : 0));
    e.controlPoints = NewPoolArray<double>(f, 3 * size_t(e.controlCount));
    e.weights = NewPoolArray<double>(f, size_t(e.controlCount));
    for (int32_t i = 0; i < e.controlCount; ++i) {
      double pt[3];
      r.Read3BitDouble(pt);
      const double w = e.weighted ? r.ReadBitDouble() : 1.0;
      if (e.controlPoints) std::memcpy(e.controlPoints + 3 * size_t(i), pt, sizeof pt);
      if (e.weights) e.weights[i] = w;
    }
  }
  // After a failure the arrays may hold zeros in place of points, which the tests below would take
  // for geometry.
  if (r.failed()) return;
  // The line test runs only for planar splines, so 16 is set only together with 8.
  if (SplineIsPlanar(e)) {
    e.flags = int16_t(e.flags | 8);
    if (SplineIsLinear(e)) e.flags = int16_t(e.flags | 16);
  }
}

void ReadMtextData(EntityFrame& f, MtextEntity& e) {
  BitReader& r = f.r();
  r.Read3BitDouble(e.insertion);
  // The extrusion is three BD in every form.
  r.Read3BitDouble(e.extrusion);
  r.Read3BitDouble(e.xAxis);
  e.referenceWidth = r.ReadBitDouble();
  e.height = r.ReadBitDouble();
  e.attachment = r.ReadBitShort();
  e.drawingDirection = r.ReadBitShort();
  e.characterWidth = r.ReadBitDouble();
  e.verticalHeight = r.ReadBitDouble();
  e.text = ReadPoolText(f);
  // In the other releases these three fields keep the values the entity came with.
  if (f.release == DwgRelease::kR2000) {
    e.spacingStyle = r.ReadBitShort();
    e.spacingFactor = r.ReadBitDouble();
    e.r2000Value = int16_t(r.ReadBit());
  }
}

void ReadLwpolylineData(EntityFrame& f, LwpolylineEntity& e) {
  BitReader& r = f.r();
  int32_t flags = r.ReadBitShort();
  // As -1 every flag bit tested below would be set and absent fields would be read; 256 has none
  // of those bits.
  if (flags == -1) flags = 256;  // the BS code 11
  e.flags = flags;
  const bool r2000 = f.release == DwgRelease::kR2000;
  // A clear flag bit means the value is not in the stream: R2000 then resets the field to 0, the
  // other releases leave it as it was.
  if (flags & 4) {
    e.constantWidth = r.ReadBitDouble();
  } else if (r2000) {
    e.constantWidth = 0.0;
  }
  if (flags & 8) {
    e.elevation = r.ReadBitDouble();
  } else if (r2000) {
    e.elevation = 0.0;
  }
  if (flags & 2) {
    e.thickness = r.ReadBitDouble();
  } else if (r2000) {
    e.thickness = 0.0;
  }
  if (flags & 1) r.Read3BitDouble(e.extrusion);
  // All the counts precede all the arrays, so the bulge and width counts are held in locals until
  // their turn.
  const int32_t points = r.ReadBitLong();
  int32_t bulges = e.bulgeCount, widths = e.widthCount;
  if (flags & 16) {
    bulges = r.ReadBitLong();
  } else if (r2000) {
    bulges = 0;
  }
  if (flags & 32) {
    widths = r.ReadBitLong();
  } else if (r2000) {
    widths = 0;
  }
  // The first point takes two RD; the later ones two RD (R13/R14) or two
  // DD (R2000).
  int32_t n = 0;
  if (points > 0) {
    if (r.BitsLeft() < 2 * kRdBits) {
      r.Fail();
    } else {
      // The first point costs more than the later ones in R2000, so BoundedCount does not fit
      // here. With 140 bits left, 12 remain after the first point and 12 / 4 = 3, so up to four
      // points are accepted.
      const uint64_t rest = r.BitsLeft() - 2 * kRdBits;
      const uint64_t each = r2000 ? 2 * kBdBits : 2 * kRdBits;
      n = uint64_t(points - 1) > rest / each ? 0 : points;
      if (n == 0) r.Fail();
    }
  }
  e.vertexCount = n;
  e.vertices = NewPoolArray<double>(f, 2 * size_t(n));
  double x = 0.0, y = 0.0;
  for (int32_t i = 0; i < n; ++i) {
    // x and y live outside the loop because each R2000 point is coded against the one before it.
    if (i == 0 || !r2000) {
      x = r.ReadRawDouble();
      y = r.ReadRawDouble();
    } else {
      x = r.ReadBitDoubleWithDefault(x);
      y = r.ReadBitDoubleWithDefault(y);
    }
    if (e.vertices) {
      e.vertices[2 * size_t(i)] = x;
      e.vertices[2 * size_t(i) + 1] = y;
    }
  }
  if (flags & 16) {
    e.bulgeCount = BoundedCount(r, bulges, kBdBits);
    e.bulges = NewPoolArray<double>(f, size_t(e.bulgeCount));
    for (int32_t i = 0; i < e.bulgeCount; ++i) {
      const double b = r.ReadBitDouble();
      if (e.bulges) e.bulges[i] = b;
    }
  } else {
    e.bulgeCount = bulges;
  }
  if (flags & 32) {
    // One element is a start and an end width, stored as adjacent BD, hence twice the minimum.
    e.widthCount = BoundedCount(r, widths, 2 * kBdBits);
    e.startWidths = NewPoolArray<double>(f, size_t(e.widthCount));
    e.endWidths = NewPoolArray<double>(f, size_t(e.widthCount));
    for (int32_t i = 0; i < e.widthCount; ++i) {
      const double s = r.ReadBitDouble();
      const double t = r.ReadBitDouble();
      if (e.startWidths) e.startWidths[i] = s;
      if (e.endWidths) e.endWidths[i] = t;
    }
  } else {
    e.widthCount = widths;
  }
}

}  // namespace tolvex::dwg13

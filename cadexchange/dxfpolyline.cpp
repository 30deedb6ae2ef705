// POLYLINE and LWPOLYLINE entities: two-arc circles become Round or Donut
// flashes, axis-parallel rectangles and short wide segments Rect flashes,
// wide polylines outline boundaries, zero-width closed ones filled polygons,
// everything else a draw along the vertices.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cadexchange/dxfimport.h"
#include "document/orvanedoc.h"
#include "platform/profile.h"

namespace vorplex {

namespace {

// Turns one polyline entity into a flash, a traced outline or a draw. A converter first looks at
// the unscaled vertices from ShapeOf and tries the flashes; if none fits, PolylineReader writes
// the scaled points into the document's import buffer, which is then outlined or committed as a
// polyline. The vertex buffer, its parallel widths and m_nBufferCount are shared by all these
// steps: they must be prepared before reading, and the count goes back to 0 afterwards. An
// aperture has to be taken before anything is committed.
constexpr int kWideBuffer = 16000;
// The entries left above this limit take the arc's end point and the vertices that follow it.
constexpr int kArcPointLimit = 15990;  // arc points stop once the buffer holds this many
// The arc constants of the bulge reader, as its users have always had them.
constexpr double kBulgeQuarter = 1.570795;
constexpr double kBulgeHalf = 3.14159;

// One polyline vertex as both readers hand it on (drawing units; widths
// already scaled).
struct PolyVertex {
  double x = 0.0, y = 0.0;
  double start = 0.0, end = 0.0;
  // The tangent of a quarter of the arc's angle, positive for counterclockwise: 0 is a straight
  // segment, 1 a half circle.
  double bulge = 0.0;
};

// PolarPoint leaves its result in two globals, so it is copied out before another call can
// overwrite it.
DPoint Polar(const DPoint& p, double a, double d) {
  PolarPoint(p.x, p.y, a, d);
  return DPoint(g_dResultX, g_dResultY);
}

bool InWindow(double a, double lo, double hi) { return a >= lo && a <= hi; }

}  // namespace

// Radians, with windows of about 0.01 on either side of the quarter turns. A negative angle
// matches none, so the angle must be given in the range 0 to 2 pi.
bool DxfImporter::IsAxisAngle(double a) {
  return InWindow(a, 0.0, 0.01) || InWindow(a, 1.56, 1.58) || InWindow(a, 3.13, 3.15) || InWindow(a, 4.70, 4.72) ||
         InWindow(a, 6.27, 6.29);
}

bool DxfImporter::IsVerticalAngle(double a) { return InWindow(a, 1.56, 1.58) || InWindow(a, 4.70, 4.72); }

// Both buffers are kept from entity to entity (the import frees them after
// its last pass): every entry a converter reads it has written first, so
// neither is cleared for the next polyline.
void DxfImporter::PrepareWideBuffers(int n) {
  PrepareImportBuffer(n);
  // The widths share their index with the vertex buffer. The array only grows, so a shorter
  // request later leaves the longer one in place.
  if (m_doc.m_pImportWidths.size() < static_cast<size_t>(n)) m_doc.m_pImportWidths.resize(static_cast<size_t>(n));
}

void DxfImporter::ReleaseWideBuffers() { m_doc.m_nBufferCount = 0; }

// Appends at m_nBufferCount. When the buffer is full the point is dropped and the count stays, so
// a polyline that is too long is cut off. The reader passes flag 0 for a vertex, 1 for an
// interpolated arc point and 2 for the arc's end.
bool DxfImporter::PutVertex(double x, double y, double dBulge, int nFlag, double dStart, double dEnd) {
  const int i = m_doc.m_nBufferCount;
  if (i < 0 || i >= m_doc.m_pImportBuffer.Capacity()) return false;
  ImportVertex& v = m_doc.m_pImportBuffer[i];
  v.m_dX = x;
  v.m_dY = y;
  v.m_dBulge = dBulge;
  v.m_nArcFlag = nFlag;
  // A flash prepares the vertex buffer alone, so the widths may be shorter than it or empty.
  if (static_cast<size_t>(i) < m_doc.m_pImportWidths.size()) {
    m_doc.m_pImportWidths[static_cast<size_t>(i)].m_dStart = dStart;
    m_doc.m_pImportWidths[static_cast<size_t>(i)].m_dEnd = dEnd;
  }
  m_doc.m_nBufferCount = i + 1;
  return true;
}

namespace {

// The reading common to both polyline kinds: repeated points replace the
// vertex before, bulges become interpolated arcs.
class PolylineReader {
 public:
  PolylineReader(DxfImporter& imp, COrvaneDoc& doc, double scale, bool closed, int outPoly)
      : imp_(imp), doc_(doc), scale_(scale), closed_(closed), outPoly_(outPoly) {}

  void Read(const std::vector<PolyVertex>& vs) {
    doc_.m_nBufferCount = 0;
    int prevCount = -1;
    double prevX = 0.0, prevY = 0.0;
    const size_t n = vs.size();
    for (size_t i = 0; i < n; ++i) {
      PolyVertex v = vs[i];
      // prevCount is the count before the previous vertex was written, so going back to it drops
      // that vertex together with its arc points. For A, A, B the second A overwrites entry 0 and
      // B lands in entry 1; the later vertex's widths and bulge win. The comparison is exact and
      // in drawing units.
      if (prevCount >= 0 && v.x == prevX && v.y == prevY) doc_.m_nBufferCount = prevCount;
      prevCount = doc_.m_nBufferCount;
      prevX = v.x;
      prevY = v.y;
      const bool last = i + 1 == n;
      const int count = doc_.m_nBufferCount;
      // No segment starts at the last vertex of an open polyline, so for outlining it takes the
      // end width of the entry before it instead of its own.
      if (outPoly_ == 1 && !closed_ && count > 1 && last) {
        const double w = doc_.m_pImportWidths[static_cast<size_t>(count - 1)].m_dEnd;
        v.start = v.end = w;
      }
      // A bulge this small counts as straight, which also keeps Arc from dividing by zero.
      if (std::fabs(v.bulge) <= 0.00001) {
        imp_.PutVertex(v.x * scale_, v.y * scale_, 0.0, 0, v.start, v.end);
        continue;
      }
      // No segment follows here, so the bulge has nothing to bend.
      if (last && !closed_) {
        imp_.PutVertex(v.x * scale_, v.y * scale_, 0.0, 0, v.start, v.start);
        continue;
      }
      DPoint q;
      if (!last) {
        q = DPoint(vs[i + 1].x, vs[i + 1].y);
      } else {
        // The closing arc ends at the first point. The buffer holds scaled values, so they are
        // divided back into drawing units; with nothing written yet, the vertex itself is used.
        const ImportVertex& f = doc_.m_pImportBuffer[0];
        q = count > 0 ? DPoint(f.m_dX / scale_, f.m_dY / scale_) : DPoint(vs[0].x, vs[0].y);
      }
      Arc(DPoint(v.x, v.y), q, v);
    }
  }

 private:
  // Here h is half the chord, s the signed height of the arc over it, k the signed distance from
  // chord to centre and r the radius. With h = 1 and a bulge of 0.5, s is 0.5, k is 0.75 and r is
  // 1.25.
  void Arc(const DPoint& p, const DPoint& q, const PolyVertex& v) {
    const double b = v.bulge;
    const double a = DirectionAngle(p, q);
    const double h = PointDistance(p, q) * 0.5;
    const double s = b * h;
    const double k = (h / b - s) / 2;
    const double r = std::fabs(k + s);
    double alpha = std::atan2(std::fabs(k), h);
    double c = 0.0;
    // c is the direction from p to the centre. Up to a half circle the centre lies left of the
    // chord for a positive bulge and right for a negative one; beyond that it changes sides. The
    // larger arcs also swap alpha for its complement, so that 2 * (x - alpha) below gives the full
    // sweep in both cases.
    if (b > 0 && b <= 1) {
      c = a + alpha;
    } else if (b < 0 && b >= -1) {
      c = a - alpha;
    } else if (b > 1) {
      c = a - alpha;
      alpha = kBulgeQuarter - alpha;
    } else {
      c = a + alpha;
      alpha = kBulgeQuarter - alpha;
    }
    const DPoint centre = Polar(p, c, r);
    // The direction from the centre back to p, so the first interpolated point falls on p again.
    double t = c + kBulgeHalf;
    const double x = std::fabs(b) > 1 ? kBulgeHalf : kBulgeQuarter;
    const double step = doc_.m_dArcStep > 0.0 ? doc_.m_dArcStep : 0.07;
    const double steps = std::fabs(2 * (x - alpha) / step);
    // The cap comes before the cast, because converting a double outside the range of int is
    // undefined. A count that is not finite becomes 0, and then only the start point is written.
    const int n = std::isfinite(steps) ? static_cast<int>(std::min(steps, 1e6)) : 0;
    double dw = v.end - v.start;
    // A width change below 500 scaled units is ignored and the arc keeps its start width; a larger
    // one is spread evenly over the n points.
    dw = std::fabs(dw) < 500 ? 0.0 : (n > 0 ? dw / n : 0.0);
    imp_.PutVertex(p.x * scale_, p.y * scale_, 0.0, 0, v.start, v.start);
    if (n <= 0) return;
    double w = v.start;
    for (int i = 0; i < n && doc_.m_nBufferCount < kArcPointLimit; ++i) {
      w += dw;
      const DPoint pt = Polar(centre, t, r);
      imp_.PutVertex(pt.x * scale_, pt.y * scale_, b, 1, w, w);
      t += b >= 0 ? step : -step;
    }
    // The steps stop short of q, so this point makes the arc end exactly there. For a wide arc to
    // be outlined it is left out, and q comes from the next vertex or from the closing point.
    if (outPoly_ != 1 || (w < 100 && v.end < 100)) imp_.PutVertex(q.x * scale_, q.y * scale_, b, 2, w, w);
  }

  DxfImporter& imp_;
  COrvaneDoc& doc_;
  double scale_;
  bool closed_;
  int outPoly_;
};

double NonNegative(double v) { return v < 0 ? 0.0 : v; }

// The vertices of a POLYLINE, spline frame control points and face
// records left out.
std::vector<PolyVertex> CollectPolylineVertices(const DrawingFile& drawing, const DwgHandle* id,
                                                DxfEntityRecord* rec, double scale) {
  // These stand in for vertices with a negative width; a width of 0 is kept as it is. They are
  // read before the walk, which writes each vertex into the same record.
  const double d0 = NonNegative(rec->polyline.startWidth * scale);
  const double d1 = NonNegative(rec->polyline.endWidth * scale);
  std::vector<PolyVertex> out;
  for (bool ok = drawing.FirstVertex(id, *rec); ok; ok = drawing.NextVertex(*rec)) {
    if (rec->vertex.flags & 16) continue;
    // The face records of a polyface mesh name vertices; they have no point.
    if ((rec->vertex.flags & 128) && !(rec->vertex.flags & 64)) continue;
    PolyVertex v;
    v.x = rec->vertex.point[0];
    v.y = rec->vertex.point[1];
    v.start = rec->vertex.startWidth * scale;
    v.end = rec->vertex.endWidth * scale;
    if (v.start < 0) v.start = d0;
    if (v.end < 0) v.end = d1;
    v.bulge = rec->vertex.bulge;
    out.push_back(v);
  }
  return out;
}

std::vector<PolyVertex> CollectLwVertices(const DxfEntityRecord& rec, double scale) {
  const DxfLwpolylineTail& lw = rec.lwpolyline;
  std::vector<PolyVertex> out;
  if (!lw.vertices || lw.vertexCount <= 0) return out;
  out.reserve(static_cast<size_t>(lw.vertexCount));
  for (int i = 0; i < lw.vertexCount; ++i) {
    PolyVertex v;
    v.x = lw.vertices[2 * i];
    v.y = lw.vertices[2 * i + 1];
    // Without widths per vertex the constant width holds for all of them. Otherwise a vertex
    // beyond the width arrays gets 0, as one beyond the bulges gets a straight segment.
    if (lw.widthCount == 0) {
      v.start = v.end = lw.constantWidth * scale;
    } else {
      v.start = lw.startWidths && i < lw.widthCount ? lw.startWidths[i] * scale : 0.0;
      v.end = lw.endWidths && i < lw.widthCount ? lw.endWidths[i] * scale : 0.0;
    }
    v.bulge = lw.bulgeCount != 0 && lw.bulges && i < lw.bulgeCount ? lw.bulges[i] : 0.0;
    out.push_back(v);
  }
  return out;
}

}  // namespace

// The vertex walk overwrites rec, so callers pass a copy of the entity. Widths arrive here already
// scaled, while the reader scales the points.
void DxfImporter::ReadPolylineVertices(DxfEntityRecord* rec, int bClosed) {
  if (!rec) return;
  const std::vector<PolyVertex> vs = CollectPolylineVertices(m_drawing, m_pDxfEntityId, rec, m_dDxfScale);
  PolylineReader(*this, m_doc, m_dDxfScale, bClosed != 0, m_nOutPoly).Read(vs);
}

void DxfImporter::ReadLwPolylineVertices(const DxfEntityRecord* rec, int bClosed) {
  if (!rec) return;
  PolylineReader(*this, m_doc, m_dDxfScale, bClosed != 0, m_nOutPoly).Read(CollectLwVertices(*rec, m_dDxfScale));
}

// Takes scaled coordinates. The caller has to take the flash's aperture first.
void DxfImporter::CommitFlashAt(double x, double y) {
  PrepareImportBuffer(2);
  PutVertex(x, y, 0.0, 0);
  ClampImportBuffer();
  m_doc.CommitImportFlash();
  m_doc.m_nBufferCount = 0;
  m_doc.m_nBufferCount = 0;
}

// Drawn as two counterclockwise halves, right to left and back, so that neither arc starts and
// ends on the same point. Centre and radius are already scaled.
void DxfImporter::CommitCircleRing(const DPoint& centre, double r) {
  PrepareImportBuffer(kWideBuffer);
  DPoint s(centre.x + r, centre.y);
  m_doc.InterpolateArc(s, DPoint(centre.x - r, centre.y), centre, kArcCounterClockwise);
  s = DPoint(centre.x - r, centre.y);
  m_doc.InterpolateArc(s, DPoint(centre.x + r, centre.y), centre, kArcCounterClockwise);
  ClampImportBuffer();
  m_doc.CommitImportPolyline();
  m_doc.m_nBufferCount = 0;
  m_doc.m_nBufferCount = 0;
}

// p1 and p2 are the ends of a diameter. The outer size is the diameter plus the width and the
// inner one the diameter less the width: a scaled radius of 100000 with a width of 20000 gives
// 0.22 and 0.18, a Donut. With no width, or a hole of at most 0.001, it becomes a Round.
void DxfImporter::ImportPolylineCircle(const double* p1, const double* p2, double dWidth) {
  const double r = std::sqrt((p1[0] - p2[0]) * (p1[0] - p2[0]) + (p1[1] - p2[1]) * (p1[1] - p2[1])) / 2;
  const DPoint a(p1[0], p1[1]), b(p2[0], p2[1]);
  const DPoint c = Polar(a, DirectionAngle(a, b), r);
  const double w = dWidth * m_dDxfScale / 1000000.0;
  const double dOut = r * m_dDxfScale / 500000.0 + w;
  double dIn = r * m_dDxfScale / 500000.0 - w;
  if (dIn == dOut) dIn = 0.0;
  // A circle too large to flash, or with flashing off, is drawn as a ring with a Round of the line
  // width.
  if (dOut > 1.0 || m_nFlashRound == 0) {
    if (TakeImportAperture("Round", w, w)) CommitCircleRing(DPoint(c.x * m_dDxfScale, c.y * m_dDxfScale), r * m_dDxfScale);
    return;
  }
  const bool round = dIn <= 0.001;
  if (!TakeImportAperture(round ? "Round" : "Donut", dOut, round ? dOut : dIn)) return;
  CommitFlashAt(c.x * m_dDxfScale, c.y * m_dDxfScale);
}

// Returns 1 when flashed, 0 when the size does not suit a flash and the caller should draw the
// shape, and -1 when no aperture could be taken. Callers end the entity on both nonzero results.
// On 0, size is left unscaled.
int DxfImporter::FlashDxfRect(const double* centre, double* size) {
  const double sx = size[0] * m_dDxfScale / 1000000.0, sy = size[1] * m_dDxfScale / 1000000.0;
  // The negated comparisons also turn away a size that is not a number.
  if (sx > 1.0 || sy > 1.0 || !(sx >= 0.0) || !(sy >= 0.0)) return 0;
  size[0] = sx;
  size[1] = sy;
  if (!TakeImportAperture("Rect", sx, sy)) return -1;
  CommitFlashAt(centre[0] * m_dDxfScale, centre[1] * m_dDxfScale);
  return 1;
}

// Wants equal opposite sides, all four on the axes, and a side ratio within m_dRectRatio. The
// index wraps, so P(4) is the first corner. centre and size are set only when it returns true.
bool DxfImporter::AxisRectangle(const double (*v)[2], double* centre, double* size) const {
  auto P = [&](int i) { return DPoint(v[i & 3][0], v[i & 3][1]); };
  const double s12 = PointDistance(P(0), P(1)), s23 = PointDistance(P(1), P(2));
  const double s34 = PointDistance(P(2), P(3)), s41 = PointDistance(P(3), P(0));
  if (!m_doc.NearlyEqual(s12, s34, 0.001) || !m_doc.NearlyEqual(s23, s41, 0.001)) return false;
  for (int i = 0; i < 4; ++i)
    if (!IsAxisAngle(DirectionAngle(P(i), P(i + 1)))) return false;
  const double lo = std::min(s12, s23), hi = std::max(s12, s23);
  if (!(lo > 0.0) || hi / lo > m_dRectRatio) return false;
  const DPoint c = Polar(P(0), DirectionAngle(P(0), P(2)), PointDistance(P(0), P(2)) * 0.5);
  centre[0] = c.x;
  centre[1] = c.y;
  // The third side decides which length is the width. For (0,0), (0,2), (4,2), (4,0) it is
  // vertical and 2 long, so the size is 4 by 2.
  if (IsVerticalAngle(DirectionAngle(P(2), P(3)))) {
    size[0] = s41;
    size[1] = s34;
  } else {
    size[0] = s34;
    size[1] = s41;
  }
  return true;
}

// A round aperture reaches half its width past the end of a draw, so each end is pulled in by that
// much. On a segment from 0 to 10 of width 4 the ends move to 2 and 8. An end segment shorter than
// half the width collapses onto its inner point.
void DxfImporter::TrimOpenPolylineEnds() {
  const int n = std::clamp(m_doc.m_nBufferCount, 0, m_doc.m_pImportBuffer.IsAllocated() ? m_doc.m_pImportBuffer.Capacity() : 0);
  if (n < 2) return;
  auto trim = [&](int end, int inner, double h) {
    ImportVertex& e = m_doc.m_pImportBuffer[end];
    const ImportVertex& in = m_doc.m_pImportBuffer[inner];
    const double len = PointDistance(DPoint(in), DPoint(e));
    if (len >= h) {
      const DPoint p = Polar(DPoint(in), DirectionAngle(DPoint(in), DPoint(e)), len - h);
      e.m_dX = p.x;
      e.m_dY = p.y;
    } else {
      e.m_dX = in.m_dX;
      e.m_dY = in.m_dY;
    }
  };
  trim(0, 1, m_doc.OutlineWidth(0).m_dStart / 2);
  trim(n - 1, n - 2, m_doc.OutlineWidth(n - 1).m_dEnd / 2);
}

void DxfImporter::OutlineImportBuffer() {
  // The tracers take their aperture themselves; a full table is found
  // here first, so that no boundary is made with slot -1.
  m_doc.ChooseOutlineAperture();
  if (m_doc.m_nImportAperture < 0 || m_doc.m_nImportAperture >= kApertureSlots) {
    ++m_nApertureFullSkips;
    return;
  }
  ClampImportBuffer();
  // Any value other than 0 and 1 selects the third tracer.
  const int mode = GetProfileInt("DXFIn", "Mode", 0);
  if (mode == 0)
    m_doc.OutlineWidePolylineMode1(0);
  else if (mode == 1)
    m_doc.OutlineWidePolylineMode2(0);
  else
    m_doc.OutlineWidePolylineMode3(0);
}

namespace {

// What the converters test before reading: the first vertices, their
// count and the polyline's widths (drawing units).
struct PolylineShape {
  std::vector<PolyVertex> v;  // widths unscaled
  double w0 = 0.0, w1 = 0.0;
  bool lw = false;
  int bulgeCount = 0;   // LWPOLYLINE
  int widthCount = 0;   // LWPOLYLINE
};

// Reads with a scale of 1, so the shape tests work in drawing units. The first vertex's widths
// stand for the whole LWPOLYLINE when it has widths per vertex.
PolylineShape ShapeOf(const DrawingFile& drawing, const DwgHandle* id, const DxfEntityRecord& rec) {
  PolylineShape s;
  if (rec.type == DxfImporter::kLwPolyline) {
    s.lw = true;
    s.v = CollectLwVertices(rec, 1.0);
    s.bulgeCount = rec.lwpolyline.bulgeCount;
    s.widthCount = rec.lwpolyline.widthCount;
    if (rec.lwpolyline.widthCount == 0 || !rec.lwpolyline.startWidths || !rec.lwpolyline.endWidths) {
      s.w0 = s.w1 = rec.lwpolyline.constantWidth;
    } else {
      s.w0 = rec.lwpolyline.startWidths[0];
      s.w1 = rec.lwpolyline.endWidths[0];
    }
  } else {
    // The walk writes into the record it is given, and rec must stay as it is for the second
    // reading.
    auto scratch = std::make_unique<DxfEntityRecord>(rec);
    s.v = CollectPolylineVertices(drawing, id, scratch.get(), 1.0);
    s.w0 = rec.polyline.startWidth;
    s.w1 = rec.polyline.endWidth;
  }
  return s;
}

}  // namespace

void DxfImporter::ImportDxfClosedPolyline(const DxfEntityRecord& rec) {
  const PolylineShape s = ShapeOf(m_drawing, m_pDxfEntityId, rec);
  if (s.v.empty()) return;
  // Two vertices joined by two half circles of the same turn make a full circle.
  if (m_nFlashRound == 1 && s.v.size() == 2 && std::fabs(s.v[0].bulge) == 1.0 && s.v[1].bulge == s.v[0].bulge &&
      (!s.lw || s.bulgeCount == 2)) {
    const double p1[2] = {s.v[0].x, s.v[0].y}, p2[2] = {s.v[1].x, s.v[1].y};
    ImportPolylineCircle(p1, p2, s.w0);
    return;
  }
  if (m_nFrs != 0) {
    bool candidate = false;
    if (s.lw)
      candidate = s.widthCount == 0 && s.v.size() == 4 && s.bulgeCount == 0;
    else
      candidate = s.w0 == 0 && s.w1 == 0 && s.v.size() == 4 &&
                  std::all_of(s.v.begin(), s.v.end(), [](const PolyVertex& v) { return v.bulge == 0; });
    double corners[4][2], centre[2], size[2];
    for (size_t i = 0; candidate && i < 4; ++i) {
      corners[i][0] = s.v[i].x;
      corners[i][1] = s.v[i].y;
    }
    // The corners are filled only for a candidate, so that test has to stay first. A result of 0
    // from FlashDxfRect falls through to the normal drawing.
    if (candidate && AxisRectangle(corners, centre, size) && FlashDxfRect(centre, size) != 0) return;
  }
  const double w0 = s.w0 * m_dDxfScale / 1000000.0, w1 = s.w1 * m_dDxfScale / 1000000.0;
  PrepareWideBuffers(kWideBuffer);
  auto vertexRecord = std::make_unique<DxfEntityRecord>(rec);
  if (s.lw) ReadLwPolylineVertices(&rec, 1);
  else ReadPolylineVertices(vertexRecord.get(), 1);
  const int n = m_doc.m_nBufferCount;
  if (n > 0) {
    const ImportVertex f = m_doc.m_pImportBuffer[0];
    const ImportVertex& l = m_doc.m_pImportBuffer[n - 1];
    // Repeats the first point, with the last entry's end width, so that the closing side is drawn
    // too. An arc that already ended there needs none.
    if (l.m_dX != f.m_dX || l.m_dY != f.m_dY) {
      const double w = m_doc.OutlineWidth(n - 1).m_dEnd;
      PutVertex(f.m_dX, f.m_dY, 0.0, 0, w, w);
    }
    // A wide polyline is outlined only with m_nOutPoly at 1. Otherwise it is drawn with one Round
    // of the start width, so a taper is not kept.
    if ((w0 > 0 || w1 > 0) && m_nOutPoly == 1) {
      OutlineImportBuffer();
    } else if (w0 == 0 && w1 == 0 ? TakeClosedAperture(m_nFillClosed == 1) : TakeImportAperture("Round", w0, w0)) {
      ClampImportBuffer();
      m_doc.CommitImportPolyline();
    }
  }
  ReleaseWideBuffers();
}

void DxfImporter::ImportDxfOpenPolyline(const DxfEntityRecord& rec) {
  const PolylineShape s = ShapeOf(m_drawing, m_pDxfEntityId, rec);
  if (s.v.empty()) return;
  // A single straight segment of even width is itself a rectangle, its length by its width.
  if (m_nFrs != 0 && s.w0 > 0 && m_doc.NearlyEqual(s.w0, s.w1, 0.001) && s.v.size() == 2 &&
      (s.lw ? s.bulgeCount == 0 : s.v[0].bulge == 0 && s.v[1].bulge == 0)) {
    const DPoint a(s.v[0].x, s.v[0].y), b(s.v[1].x, s.v[1].y);
    const double len = PointDistance(a, b), dir = DirectionAngle(a, b);
    const double lo = std::min(len, s.w0), hi = std::max(len, s.w0);
    if (IsAxisAngle(dir) && lo > 0 && hi / lo <= m_dRectRatio) {
      const DPoint c = Polar(a, dir, len / 2);
      const double tol = s.lw ? 0.01 : 0.002;
      const bool vertical = m_doc.NearlyEqual(dir, 1.5707, tol) || m_doc.NearlyEqual(dir, 4.71, tol);
      double centre[2] = {c.x, c.y};
      // From (0,0) to (0,5) with a width of 2 the segment is vertical, so the size is 2 by 5
      // around (0,2.5).
      double size[2] = {vertical ? s.w0 : len, vertical ? len : s.w0};
      if (FlashDxfRect(centre, size) != 0) return;
    }
  }
  const double w0 = s.w0 * m_dDxfScale / 1000000.0, w1 = s.w1 * m_dDxfScale / 1000000.0;
  const bool wide = w0 > 0 || w1 > 0;
  PrepareWideBuffers(kWideBuffer);
  auto vertexRecord = std::make_unique<DxfEntityRecord>(rec);
  if (s.lw) ReadLwPolylineVertices(&rec, 0);
  else ReadPolylineVertices(vertexRecord.get(), 0);
  const int n = m_doc.m_nBufferCount;
  if (n > 0) {
    // The ends are moved before the buffer is outlined or committed: outward for a traced outline,
    // inward for a draw whose round aperture adds its own ends.
    if (m_nOwpEndcap != 0 && m_nOutPoly != 0 && wide)
      m_doc.ExtendOpenPolylineEnds();
    else if (m_nTracePec != 0 && m_nOutPoly == 0 && wide)
      TrimOpenPolylineEnds();
    if (wide && m_nOutPoly == 1) {
      OutlineImportBuffer();
    } else {
      const ImportVertex& f = m_doc.m_pImportBuffer[0];
      const ImportVertex& l = m_doc.m_pImportBuffer[n - 1];
      // An open polyline that returns exactly to its start can be filled like a closed one. This
      // matters only when both widths are 0.
      const bool fill = l.m_dX == f.m_dX && l.m_dY == f.m_dY && m_nFillClosed == 1;
      if (w0 == 0 && w1 == 0 ? TakeClosedAperture(fill) : TakeImportAperture("Round", w0, w0)) {
        ClampImportBuffer();
        m_doc.CommitImportPolyline();
      }
    }
  }
  ReleaseWideBuffers();
}

// ShapeOf tells the two kinds apart by the record's type, so one converter serves both.
void DxfImporter::ImportDxfClosedLwPolyline(const DxfEntityRecord& rec) { ImportDxfClosedPolyline(rec); }

void DxfImporter::ImportDxfOpenLwPolyline(const DxfEntityRecord& rec) { ImportDxfOpenPolyline(rec); }

}  // namespace vorplex

// SOLID, 3DFACE and TRACE corners, POINTs, CIRCLEs, ELLIPSEs and the
// boundary paths of HATCHes.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cadexchange/dxfimport.h"
#include "document/orvanedoc.h"

namespace vorplex {

namespace {

// Converts filled shapes, round shapes and hatch boundaries into polylines or flashes of the
// document. A polyline is built in the document's shared import buffer: the buffer is prepared,
// scaled vertices are put in, and the result is clamped, committed and the count reset. The
// aperture and width in force at the commit are document state too, so they must be set before it.
// An entity for which no aperture can be had makes nothing. Angles are in radians.
constexpr int kCurveBuffer = 16000;
// In radians: a full turn gives 125 whole steps and a closing point, 126 points in all, well under
// the limit below.
constexpr double kEllipseStep = 0.05;
constexpr int kEllipsePoints = 370;

// PolarPoint leaves its result in two globals, so they are copied out before another call can
// overwrite them.
DPoint Polar(const DPoint& p, double a, double d) {
  PolarPoint(p.x, p.y, a, d);
  return DPoint(g_dResultX, g_dResultY);
}

// An angle difference taken into (0, 2pi]: a whole turn stays a whole turn.
double SweepOf(double d) {
  // From 350 to 10 degrees the difference is -340, which becomes 20. A full turn leaves a
  // remainder of 0 and is put back to 2pi; only an exactly zero difference returns 0. NaN passes
  // through, so callers test for it.
  double w = std::fmod(d, kTwoPi);
  if (w < 0) w += kTwoPi;
  if (w <= 1e-12 && d != 0.0) w = kTwoPi;
  return w;
}

// Even-odd test of a point against a closed point list.
bool Inside(const std::vector<ImportVertex>& poly, const DPoint& p) {
  bool in = false;
  const size_t n = poly.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const ImportVertex& a = poly[i];
    const ImportVertex& b = poly[j];
    // The strict test on both ends counts a shared corner once and skips level edges, so the
    // division never meets a zero height. For a square from 0 to 10 and the point (5,5), only the
    // right side toggles, which gives inside.
    if ((a.m_dY > p.y) != (b.m_dY > p.y) &&
        p.x < (b.m_dX - a.m_dX) * (p.y - a.m_dY) / (b.m_dY - a.m_dY) + a.m_dX)
      in = !in;
  }
  return in;
}

}  // namespace

void DxfImporter::ImportDxfSolid(const DxfEntityRecord& rec, int nKind) {
  if (nKind != 0 && nKind != 1) return;
  double v[4][2];
  for (int i = 0; i < 4; ++i) {
    v[i][0] = rec.solid.corners[i][0];
    v[i][1] = rec.solid.corners[i][1];
  }
  // A corner set that is no axis-parallel rectangle, or whose flash fails, goes on as a polygon.
  if (m_nFrs != 0) {
    double centre[2], size[2];
    if (AxisRectangle(v, centre, size) && FlashDxfRect(centre, size) != 0) return;
  }
  PrepareImportBuffer(10);
  auto put = [&](int i) { PutVertex(v[i][0] * m_dDxfScale, v[i][1] * m_dDxfScale, 0.0, 0); };
  put(0);
  // Repeated neighbours are dropped: a triangle given as A, B, C, C becomes A, B, C and the
  // closing A.
  for (int i = 1; i < 4; ++i)
    if (v[i][0] != v[i - 1][0] || v[i][1] != v[i - 1][1]) put(i);
  put(0);
  // Four vertices are the least for a closed triangle; A, B, B, B leaves three and is dropped
  // before an aperture is asked for.
  if (m_doc.m_nBufferCount > 3 && TakeClosedAperture(m_nFillClosed == 1)) {
    ClampImportBuffer();
    m_doc.CommitImportPolyline();
  }
  m_doc.m_nBufferCount = 0;
  m_doc.m_nBufferCount = 0;
}

void DxfImporter::ImportDxfPoint(const DxfEntityRecord& rec) {
  if (TakeLineAperture()) CommitFlashAt(rec.point.point[0] * m_dDxfScale, rec.point.point[1] * m_dDxfScale);
}

void DxfImporter::ImportDxfCircle(const DxfEntityRecord& rec) {
  const DPoint c(rec.circle.centre[0] * m_dDxfScale, rec.circle.centre[1] * m_dDxfScale);
  // The diameter is in millionths of the drawing coordinates, the unit of aperture sizes. A scaled
  // radius of 250000 gives 0.5 and can be flashed; 600000 gives 1.2 and becomes a ring, whose
  // radius d * 500000 is 600000 again.
  const double d = 2 * rec.circle.radius * m_dDxfScale / 1000000.0;
  if (d == 0.0 || !std::isfinite(d)) return;
  if (d >= 1.0 || m_nFlashRound == 0) {
    if (TakeClosedAperture(m_nFillClosed != 0)) CommitCircleRing(c, d * 500000.0);
  } else if (TakeImportAperture("Round", d, d)) {
    CommitFlashAt(c.x, c.y);
  }
}

void DxfImporter::ImportDxfEllipse(const DxfEntityRecord& rec) {
  const DxfEllipseTail& e = rec.ellipse;
  const double t0 = e.startParameter, t1 = e.endParameter;
  // A value that is not finite would make the cast to a point count below undefined.
  if (!std::isfinite(t0) || !std::isfinite(t1) || !std::isfinite(e.ratio)) return;
  // The sweep decides: a whole turn is a closed ellipse, anything less an
  // open arc of it.
  const double sweep = SweepOf(t1 - t0);
  if (!(sweep > 0.0)) return;
  const bool full = std::fabs(sweep - kTwoPi) < 1e-9;
  // A sweep of 0.12 gives two steps, at 0 and 0.05, and the end point is added separately at 0.12.
  const int n = static_cast<int>(std::floor(sweep / kEllipseStep));
  if (n + 1 > kEllipsePoints) return;
  const DPoint origin(0.0, 0.0), axis(e.majorAxis[0], e.majorAxis[1]);
  const double radius = PointDistance(origin, axis), phi = DirectionAngle(origin, axis);
  // An open arc is drawn as a line, a whole ellipse as a closed shape that may be filled.
  if (!full ? !TakeLineAperture() : !TakeClosedAperture(m_nFillClosed != 0)) return;
  PrepareImportBuffer(kCurveBuffer);
  auto put = [&](double t) {
    // The point is taken on a circle of the major radius, its y squeezed by the ratio, then turned
    // to the axis direction. With radius 10, ratio 0.5 and both angles 90 degrees: (0,10), (0,5),
    // then (-5,0). Turning before squeezing would distort a tilted ellipse.
    DPoint p = Polar(origin, t, radius);
    p.y *= e.ratio;
    p = Polar(origin, DirectionAngle(origin, p) + phi, PointDistance(origin, p));
    PutVertex((e.centre[0] + p.x) * m_dDxfScale, (e.centre[1] + p.y) * m_dDxfScale, 0.0, 0);
  };
  for (int i = 0; i < n; ++i) put(t0 + kEllipseStep * i);
  // Taken from the exact sweep, so an arc reaches its true end and a whole ellipse returns to its
  // start.
  put(t0 + sweep);
  ClampImportBuffer();
  m_doc.CommitImportPolyline();
  m_doc.m_nBufferCount = 0;
  m_doc.m_nBufferCount = 0;
}

// Works in two passes: all boundary paths are first collected through the import buffer, then
// committed by nesting depth, since holes can be told only when every path is known.
void DxfImporter::ImportDxfHatch(const DxfEntityRecord& rec) {
  if (m_nIgnoreHatch != 0) return;
  const DxfHatchTail& h = rec.hatch;
  const bool fill = m_nFillClosed != 0 && h.solidFill != 0;
  if (!TakeClosedAperture(fill)) return;
  // Remembered because a hole switches the document to another aperture, and the next path needs
  // this one back.
  const int drawSlot = m_doc.m_nImportAperture, drawWidth = fill ? 1 : m_doc.m_nImportWidth;
  PrepareImportBuffer(kCurveBuffer);
  std::vector<std::vector<ImportVertex>> paths;
  for (int p = 0; h.paths && p < h.pathCount; ++p) {
    const HatchBoundaryPath& path = h.paths[p];
    m_doc.m_nBufferCount = 0;
    if (!(path.flags & 2) && path.path.edges) {
      for (int k = 0; k < path.edgeCount; ++k) {
        const HatchEdgeRecord& edge = path.path.edges[k];
        if (!edge.edge.data) continue;
        if (edge.type == 1) {
          const HatchLineEdge& l = *edge.edge.line;
          // Only the first edge adds its start; later ones are taken to begin where the previous
          // edge ended.
          if (k == 0) PutVertex(l.start[0] * m_dDxfScale, l.start[1] * m_dDxfScale, 0.0, 0);
          PutVertex(l.end[0] * m_dDxfScale, l.end[1] * m_dDxfScale, 0.0, 0);
        } else if (edge.type == 2 && m_doc.m_nBufferCount > 0) {
          const HatchArcEdge& a = *edge.edge.arc;
          const ImportVertex& last = m_doc.m_pImportBuffer[m_doc.m_nBufferCount - 1];
          // Copied, because the interpolation below writes to the buffer this vertex lies in.
          DPoint s(last.m_dX, last.m_dY);
          const DPoint cc(a.centre[0] * m_dDxfScale, a.centre[1] * m_dDxfScale);
          const double r = a.radius * m_dDxfScale;
          const bool ccw = a.counterClockwise != 0;
          // The sweep runs from the start angle to the end angle in the
          // edge's own direction.
          const double w = SweepOf(ccw ? a.endAngle - a.startAngle : a.startAngle - a.endAngle);
          if (!std::isfinite(w) || !std::isfinite(r)) continue;
          // The start angle is measured from the last vertex and only the sweep comes from the
          // edge, so the arc joins the edge before it without a gap.
          const double a0 = DirectionAngle(cc, s);
          const DPoint end = Polar(cc, ccw ? a0 + w : a0 - w, r);
          m_doc.InterpolateArc(s, end, cc, ccw ? kArcCounterClockwise : kArcClockwise);
        }
      }
    }
    const int n = m_doc.m_nBufferCount;
    if (n == 0) continue;
    // The first vertex is copied before the closing one is added.
    const ImportVertex f = m_doc.m_pImportBuffer[0];
    const ImportVertex& l = m_doc.m_pImportBuffer[n - 1];
    if (l.m_dX != f.m_dX || l.m_dY != f.m_dY) PutVertex(f.m_dX, f.m_dY, 0.0, 0);
    ClampImportBuffer();
    paths.emplace_back(m_doc.m_pImportBuffer.data(), m_doc.m_pImportBuffer.data() + m_doc.m_nBufferCount);
  }
  // In a filled hatch a path inside an odd number of the others is a hole:
  // a clear polygon, committed after the paths around it.
  std::vector<int> depth(paths.size(), 0);
  if (fill) {
    // One vertex stands for the whole path. Three nested outlines get depths 0, 1 and 2: drawn,
    // cleared, drawn again. Without fill all depths stay 0, so the file's order is kept.
    for (size_t i = 0; i < paths.size(); ++i)
      for (size_t j = 0; j < paths.size(); ++j)
        if (i != j && paths[j].size() > 2 && Inside(paths[j], DPoint(paths[i][0]))) ++depth[i];
  }
  std::vector<size_t> order(paths.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Stable, so paths of equal depth keep the file's order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return depth[a] < depth[b]; });
  int clearSlot = -1;
  for (size_t i : order) {
    const std::vector<ImportVertex>& pts = paths[i];
    const bool hole = fill && (depth[i] & 1);
    if (hole) {
      // Asked for at the first hole, so a hatch without holes needs no clear aperture. Each hole
      // that cannot get one is counted and left out.
      if (clearSlot < 0) clearSlot = m_doc.FindOrAddAperture(true, 0, "Poin", 0.0, 0.0, 0);
      if (clearSlot < 0 || clearSlot >= kApertureSlots) {
        ++m_nApertureFullSkips;
        continue;
      }
    }
    m_doc.m_nImportAperture = hole ? clearSlot : drawSlot;
    m_doc.m_nImportWidth = drawWidth;
    // Never more than the buffer was prepared for.
    const int count = static_cast<int>(std::min<size_t>(pts.size(), static_cast<size_t>(kCurveBuffer)));
    std::copy(pts.begin(), pts.begin() + count, m_doc.m_pImportBuffer.data());
    m_doc.m_nBufferCount = count;
    m_doc.CommitImportPolyline();
    m_doc.m_nBufferCount = 0;
  }
  m_doc.m_nBufferCount = 0;
  m_doc.m_nBufferCount = 0;
}

}  // namespace vorplex

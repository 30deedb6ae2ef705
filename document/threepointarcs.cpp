// The three-point arc and circle builder: the arc from the first to the
// third point of the edit buffer through the second, or the full circle
// through all three.
#include "document/orvanedoc.h"
#include "curves/curves.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {
// Turns the three points of the edit buffer into an interpolated arc or circle object.
// AddArcThrough3Points checks the points and the layer lock, and CircleFrom3Points then finds the
// direction and leaves the centre in the shared result point. The interpolated vertices are built
// in the import buffer and swapped into the edit buffer for the commit. The three entered points
// are used up even when the call fails.
constexpr char kInvalid3Point[] = "Invalid 3-Point Arc or Circle!\n\nMust have 3 properly defined points";
constexpr char kLocked[] = "Current Layer is Locked!\n\nNo Drawing can be preformed in this Layer!";
constexpr char kInvalidArc[] = "Invalid Arc Entity!\n\nCannot create Arc";
}  // namespace

int COrvaneDoc::CircleFrom3Points(const DPoint& p1, const DPoint& p2, const DPoint& p3) const {
  CurvePoint a, b, c;
  MakePoint2D(p1.x, p1.y, &a);
  MakePoint2D(p2.x, p2.y, &b);
  MakePoint2D(p3.x, p3.y, &c);
  Curve* arc = CurveArcThrough3Points(&a, &b, &c);
  if (!arc) return 0;
  CurvePoint centre;
  int result = 0;
  if (CurveArcCenter(arc, &centre)) {
    g_dResultX = centre.m_dX;
    g_dResultY = centre.m_dY;
    int sense = 0;
    CurveArcDirection(arc, &sense);
    // The sense starts at 0, so it counts as clockwise unless the curve call sets it to 1 or more.
    // A result of 0 is kept for failure, and the result point is then unchanged.
    result = sense < 1 ? kArcClockwise : kArcCounterClockwise;
  }
  CurveDestroy(arc);
  return result;
}

COrvaneBeam* COrvaneDoc::AddArcThrough3Points(int nDcode, int nLayer, bool bCircle) {
  bool valid = GetEditVertexCount() == 3;
  if (valid) {
    const ImportVertex* v = m_pEditBuffer.data();
    // Exact comparison rejects only points on one vertical or horizontal line; points on a slanted
    // line go on to CircleFrom3Points.
    const bool sameX = v[0].m_dX == v[1].m_dX && v[1].m_dX == v[2].m_dX;
    const bool sameY = v[0].m_dY == v[1].m_dY && v[1].m_dY == v[2].m_dY;
    valid = !sameX && !sameY;
  }
  if (!valid || IsLayerLocked(nLayer)) {
    ui::AfxMessageBox(valid ? kLocked : kInvalid3Point, ui::MB_ICONINFORMATION);
    FreeEditBuffer();
    return nullptr;
  }
  // The points are copied out because the buffer is freed before the curve is built.
  const DPoint p1(m_pEditBuffer[0]), p2(m_pEditBuffer[1]), p3(m_pEditBuffer[2]);
  FreeEditBuffer();
  const int dir = CircleFrom3Points(p1, p2, p3);
  if (dir == 0) {
    ui::AfxMessageBox(kInvalidArc, ui::MB_ICONINFORMATION);
    return nullptr;
  }
  // Read straight after CircleFrom3Points, before another helper can overwrite the shared point.
  const DPoint c(g_dResultX, g_dResultY);
  // Room for a whole interpolated circle at the current arc step.
  m_pImportBuffer.Allocate(ArcScratchCapacity());
  m_nBufferCount = 0;
  if (bCircle) {
    const double r = PointDistance(p1, c);
    // A circle is drawn as two counter-clockwise halves, since a single arc with equal ends would
    // not tell a full turn from none. With centre (0, 0) and radius 5 it runs from (5, 0) over the
    // top to (-5, 0) and back underneath.
    const DPoint right(c.x + r, c.y), left(c.x - r, c.y);
    DPoint s = right;
    InterpolateArc(s, left, c, kArcCounterClockwise);
    s = left;
    InterpolateArc(s, right, c, kArcCounterClockwise);
  } else {
    DPoint s = p1;
    InterpolateArc(s, p3, c, dir);
  }
  m_pEditBuffer.Swap(m_pImportBuffer);
  m_pImportBuffer.Release();
  return CommitEditBuffer(nDcode, nLayer);
}

}  // namespace vorplex

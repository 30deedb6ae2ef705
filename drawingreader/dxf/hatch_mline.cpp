// The DXF groups of MLINE and HATCH: arrays sized by the count groups that
// precede their values, filled through running indexes.  A value with no
// place in its array (no count yet, more values than counted, a group of
// another element kind) is read and dropped.
#include "drawingreader/dxf/dxf.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"

namespace tolvex {

namespace {

// The least bytes one group takes in either DXF form.
constexpr int32_t kGroupBytes = 4;

int16_t Int16(DrawingStream& s) { return static_cast<int16_t>(s.ReadDxfInt16()); }

// The elements come from the session's pool and nothing here frees them. The cast would turn a
// negative count into an enormous one, so the count must be zero or more.
template <typename T>
T* Array(DrawingSession& d, int32_t count) {
  return d.pool->NewArray<T>(static_cast<size_t>(count));
}

}  // namespace

// Reads groups until a code of 0 or less, which goes back to the caller. Position gives a group
// its meaning: an 11 opens the next vertex, a 74 opens the next line of that vertex, and the 41,
// 75 and 42 groups that follow belong to that line. The counts in 72 and 73 therefore have to come
// before the vertices.
int16_t MlineEntity::ReadDxf(DrawingSession& d) {
  DrawingStream& s = d.stream;
  lineCount = 0;
  vertexCount = 0;
  // Index of the vertex last opened. Like the line index below it starts at -1, because the
  // opening group increments it before use.
  int32_t vertex = -1;
  // The lines the current vertex has room for: its parameter array was
  // sized with the line count of that moment.
  int32_t vertexLines = 0;
  int32_t line = -1;
  int32_t parameter = 0;
  int32_t fill = 0;
  MlineVertexRecord* current = nullptr;
  MlineLineParams* currentLine = nullptr;
  int16_t code;
  for (;;) {
    code = s.ReadDxfGroupCode();
    if (code <= 0) break;
    if (ReadDxfCommonGroup(d, code)) continue;
    switch (code) {
      case 10: start[0] = s.ReadDxfDouble(); break;
      case 20: start[1] = s.ReadDxfDouble(); break;
      case 30: start[2] = s.ReadDxfDouble(); break;
      case 40: scale = s.ReadDxfDouble(); break;
      case 70: justification = static_cast<uint8_t>(s.ReadDxfInt16()); break;
      case 71: flags = static_cast<int8_t>(s.ReadDxfInt16()); break;
      case 340: style = MakeHandle(s.ReadDxfHandle()); break;
      case 72: {
        // A vertex has nine groups of its own, the three coordinates of point, direction and
        // miter, so it takes at least 9 * 4 = 36 bytes of the file.
        const int32_t n = CheckedCount(d, Int16(s), 9 * kGroupBytes);
        // The first count sizes the vertex array.
        if (!vertices && n > 0) {
          vertices = Array<MlineVertexRecord>(d, n);
          vertexCount = n;
        }
        break;
      }
      case 73: {
        const int32_t n = Int16(s);
        // The line count bounds the vertices' parameter arrays, so it is
        // taken only before the first vertex.
        if (vertex < 0) lineCount = n > 0 ? n : 0;
        break;
      }
      case 11: {
        const double x = s.ReadDxfDouble();
        // The index moves even when the array is full, so a surplus vertex makes current null
        // instead of writing over the last one.
        ++vertex;
        current = vertex < vertexCount ? &vertices[vertex] : nullptr;
        currentLine = nullptr;
        line = -1;
        vertexLines = 0;
        if (current) {
          current->point[0] = x;
          // Each line of the vertex takes its own groups of the file.
          if (CheckedCount(d, lineCount, 2 * kGroupBytes) > 0) {
            current->lines = Array<MlineLineParams>(d, lineCount);
            vertexLines = lineCount;
          }
        }
        break;
      }
      case 21: case 31: case 12: case 22: case 32: case 13: case 23: case 33: {
        const double v = s.ReadDxfDouble();
        if (!current) break;
        // The tens digit gives the coordinate and the last digit the vector: 21 is point[1], 32 is
        // direction[2], 13 is miter[0]. The 11 has its own case because it also opens the vertex.
        const int axis = code / 10 - 1;
        double* p = code % 10 == 1 ? current->point : code % 10 == 2 ? current->direction : current->miter;
        p[axis] = v;
        break;
      }
      case 74: {
        const int32_t n = CheckedCount(d, Int16(s), kGroupBytes);
        ++line;
        currentLine = current && line < vertexLines ? &current->lines[line] : nullptr;
        parameter = 0;
        if (currentLine) {
          currentLine->segmentCount = static_cast<int16_t>(n);
          if (n > 0) currentLine->segments = Array<double>(d, n);
        }
        break;
      }
      case 41: {
        const double v = s.ReadDxfDouble();
        // The value was read before this test, so a surplus parameter still leaves the stream at
        // the next group code.
        if (currentLine && currentLine->segments && parameter < currentLine->segmentCount)
          currentLine->segments[parameter++] = v;
        break;
      }
      case 75: {
        // A 75 stays with the line that the last 74 opened. The fills have an index of their own,
        // so they do not disturb the position among the segment parameters.
        const int32_t n = CheckedCount(d, Int16(s), kGroupBytes);
        fill = 0;
        if (currentLine) {
          currentLine->fillCount = static_cast<int16_t>(n);
          currentLine->fills = n > 0 ? Array<double>(d, n) : nullptr;
        }
        break;
      }
      case 42: {
        const double v = s.ReadDxfDouble();
        if (currentLine && currentLine->fills && fill < currentLine->fillCount)
          currentLine->fills[fill++] = v;
        break;
      }
      // The value of an unknown group must still be passed over, or the next read would take it
      // for a group code.
      default: s.SkipDxfValue(code); break;
    }
  }
  return code;
}

namespace {

// Decides which reader gets the codes that repeat in a HATCH: a 10 is a polyline vertex, an edge
// coordinate or a seed point according to the mode.
enum class HatchMode { kNone, kPolyline, kEdges, kSeeds };

// The reading state of one HATCH.
struct HatchState {
  HatchMode mode = HatchMode::kNone;
  // The indexes that start at -1 are incremented by the group that opens an element; those that
  // start at 0 are incremented after a value is stored.
  int32_t path = -1;
  HatchBoundaryPath* currentPath = nullptr;
  int32_t vertex = -1;
  int32_t bulge = 0;
  int32_t edge = -1;
  HatchEdgeRecord* currentEdge = nullptr;
  int32_t knot = 0;
  int32_t control = -1;
  int32_t weight = 0;
  int32_t source = 0;
  int32_t patternLine = -1;
  HatchPatternLineRecord* currentPattern = nullptr;
  int32_t dash = 0;
  int32_t seed = -1;
};

// A group of the current polyline path; false when the code is not one.
bool PolylinePathGroup(DrawingSession& d, HatchState& st, int16_t code) {
  DrawingStream& s = d.stream;
  HatchPolylinePathRecord* p = st.currentPath ? st.currentPath->path.polyline : nullptr;
  switch (code) {
    case 72: {
      const int16_t v = Int16(s);
      if (p) p->hasBulges = v;
      return true;
    }
    case 73: {
      const int16_t v = Int16(s);
      if (p) p->closed = v;
      return true;
    }
    case 93: {
      const int32_t n = CheckedCount(d, s.ReadDxfInt32(), 2 * kGroupBytes);
      if (p && n > 0) {
        p->vertexCount = n;
        // Each vertex has its x at 2 * i and its y at 2 * i + 1, so three vertices take six
        // doubles here and three in bulges.
        p->vertices = Array<double>(d, 2 * n);
        p->bulges = Array<double>(d, n);
      }
      st.vertex = -1;
      st.bulge = 0;
      return true;
    }
    case 10: {
      const double v = s.ReadDxfDouble();
      ++st.vertex;
      if (p && p->vertices && st.vertex < p->vertexCount) p->vertices[2 * st.vertex] = v;
      return true;
    }
    case 20: {
      const double v = s.ReadDxfDouble();
      // A y that comes before the first x finds the index at -1 and is dropped.
      if (p && p->vertices && st.vertex >= 0 && st.vertex < p->vertexCount)
        p->vertices[2 * st.vertex + 1] = v;
      return true;
    }
    case 42: {
      const double v = s.ReadDxfDouble();
      if (p && p->bulges && st.bulge < p->vertexCount) p->bulges[st.bulge++] = v;
      return true;
    }
    // False means nothing was read, so the caller still has to skip the value.
    default: return false;
  }
}

// A group of the current edge of an edge path; false when the code is not
// one.
bool EdgeGroup(DrawingSession& d, HatchState& st, int16_t code) {
  DrawingStream& s = d.stream;
  HatchBoundaryPath* path = st.currentPath;
  if (code == 93) {
    const int32_t n = CheckedCount(d, s.ReadDxfInt32(), kGroupBytes);
    if (path && n > 0 && !path->path.edges) {
      path->path.edges = Array<HatchEdgeRecord>(d, n);
      path->edgeCount = n;
    }
    st.edge = -1;
    st.currentEdge = nullptr;
    return true;
  }
  // In an edge path the 72 opens the next edge and names its kind; in a polyline path the same
  // code is the bulge flag.
  if (code == 72) {
    const int16_t type = Int16(s);
    ++st.edge;
    st.currentEdge = path && path->path.edges && st.edge < path->edgeCount ? &path->path.edges[st.edge] : nullptr;
    if (!st.currentEdge) return true;
    st.currentEdge->type = static_cast<uint8_t>(type);
    switch (type) {
      case 1: st.currentEdge->edge.line = Array<HatchLineEdge>(d, 1); break;
      case 2: st.currentEdge->edge.arc = Array<HatchArcEdge>(d, 1); break;
      case 3: st.currentEdge->edge.ellipse = Array<HatchEllipseEdge>(d, 1); break;
      case 4: st.currentEdge->edge.spline = Array<HatchSplineEdge>(d, 1); break;
      default: st.currentEdge->edge.data = nullptr; break;
    }
    st.knot = st.weight = 0;
    st.control = -1;
    return true;
  }
  HatchEdgeRecord* e = st.currentEdge;
  // The kind counts only when the edge has its record. A 72 of 257 is stored as 1 in eight bits,
  // but its data is null, so it gives 0 here and none of the pointers below is set.
  const uint8_t type = e && e->edge.data ? e->type : 0;
  // This and the two lambdas below read the value whether or not there is a target, and return
  // true so that a case can return their result directly.
  auto real = [&](double* to) {
    const double v = s.ReadDxfDouble();
    if (to) *to = v;
    return true;
  };
  auto angle = [&](double* to) {
    const double v = s.ReadDxfDouble() * kDegreesToRadians;
    if (to) *to = v;
    return true;
  };
  auto flag = [&](int16_t* to) {
    const int16_t v = Int16(s);
    if (to) *to = v;
    return true;
  };
  HatchLineEdge* line = type == 1 ? e->edge.line : nullptr;
  HatchArcEdge* arc = type == 2 ? e->edge.arc : nullptr;
  HatchEllipseEdge* ell = type == 3 ? e->edge.ellipse : nullptr;
  HatchSplineEdge* spl = type == 4 ? e->edge.spline : nullptr;
  // A spline is handled apart because 10, 20 and 40 repeat in it and fill arrays, while in the
  // other kinds they set single fields.
  if (spl) {
    switch (code) {
      case 94: spl->degree = s.ReadDxfInt32(); return true;
      case 73: return flag(&spl->rational);
      case 74: return flag(&spl->periodic);
      case 95: {
        const int32_t n = CheckedCount(d, s.ReadDxfInt32(), kGroupBytes);
        if (!spl->knots) {
          spl->knots = Array<double>(d, n);
          spl->knotCount = n;
        }
        st.knot = 0;
        return true;
      }
      case 96: {
        const int32_t n = CheckedCount(d, s.ReadDxfInt32(), 2 * kGroupBytes);
        if (!spl->controlPoints) {
          spl->controlPoints = Array<double>(d, 2 * n);
          spl->weights = Array<double>(d, n);
          // A spline without 42 groups keeps the weight 1.0 at its control points; the weights
          // that do come replace these from the front.
          for (int32_t i = 0; i < n; ++i) spl->weights[i] = 1.0;
          spl->controlCount = n;
        }
        st.control = -1;
        st.weight = 0;
        return true;
      }
      case 40: {
        const double v = s.ReadDxfDouble();
        if (spl->knots && st.knot < spl->knotCount) spl->knots[st.knot++] = v;
        return true;
      }
      case 10: {
        const double v = s.ReadDxfDouble();
        ++st.control;
        if (spl->controlPoints && st.control < spl->controlCount) spl->controlPoints[2 * st.control] = v;
        return true;
      }
      case 20: {
        const double v = s.ReadDxfDouble();
        if (spl->controlPoints && st.control >= 0 && st.control < spl->controlCount)
          spl->controlPoints[2 * st.control + 1] = v;
        return true;
      }
      case 42: {
        const double v = s.ReadDxfDouble();
        if (spl->weights && st.weight < spl->controlCount) spl->weights[st.weight++] = v;
        return true;
      }
      default: return false;
    }
  }
  switch (code) {
    // At most one of the three pointers is set. A null target means the edge has no such field,
    // and the value is read and dropped.
    case 10: return real(line ? &line->start[0] : arc ? &arc->centre[0] : ell ? &ell->centre[0] : nullptr);
    case 20: return real(line ? &line->start[1] : arc ? &arc->centre[1] : ell ? &ell->centre[1] : nullptr);
    case 11: return real(line ? &line->end[0] : ell ? &ell->majorAxis[0] : nullptr);
    case 21: return real(line ? &line->end[1] : ell ? &ell->majorAxis[1] : nullptr);
    case 40: return real(arc ? &arc->radius : ell ? &ell->ratio : nullptr);
    case 50: return angle(arc ? &arc->startAngle : ell ? &ell->startAngle : nullptr);
    case 51: return angle(arc ? &arc->endAngle : ell ? &ell->endAngle : nullptr);
    case 73: return flag(arc ? &arc->counterClockwise : ell ? &ell->counterClockwise : nullptr);
    // Groups of the edge kinds a path may hold, without a place here.
    case 94: case 95: case 96: case 74:
      s.SkipDxfValue(code);
      return true;
    // The value has to be consumed before returning true, since the caller skips it only on false.
    case 42:
      s.ReadDxfDouble();
      return true;
    default: return false;
  }
}

}  // namespace

// Each group is offered in turn to the source handles, the common groups, the switch below and
// last the reader of the current mode. A 92 or 98 changes the mode, so the order of the groups
// decides where later 10 and 20 values go. The code that ended the loop is returned.
int16_t HatchEntity::ReadDxf(DrawingSession& d) {
  DrawingStream& s = d.stream;
  HatchState st;
  int16_t code;
  for (;;) {
    code = s.ReadDxfGroupCode();
    if (code <= 0) break;
    // The 330 groups after a 97 are the current path's source objects.
    if (code == 330 && st.currentPath && st.currentPath->sources && st.source < st.currentPath->sourceCount) {
      // Only as many handles as the 97 counted are taken here, ahead of the common groups; another
      // 330 goes on to ReadDxfCommonGroup.
      HatchSourceReference& ref = st.currentPath->sources[st.source++];
      ref.code = 4;
      ref.handle = MakeHandle(s.ReadDxfHandle());
      continue;
    }
    if (ReadDxfCommonGroup(d, code)) continue;
    switch (code) {
      case 2: patternName = s.ReadDxfString(); continue;
      case 70: solidFill = static_cast<uint8_t>(s.ReadDxfInt16()); continue;
      case 71: associative = static_cast<uint8_t>(s.ReadDxfInt16()); continue;
      case 75: hatchStyle = Int16(s); continue;
      case 76: patternType = Int16(s); continue;
      case 52: patternAngle = s.ReadDxfDouble() * kDegreesToRadians; continue;
      case 41: patternScale = s.ReadDxfDouble(); continue;
      case 47: pixelSize = s.ReadDxfDouble(); continue;
      // Only the 30 of the elevation point is kept. A 10 or 20 that comes before the first path
      // finds the mode kNone and is not stored.
      case 30: elevation = s.ReadDxfDouble(); continue;
      case 91: {
        const int32_t n = CheckedCount(d, s.ReadDxfInt32(), kGroupBytes);
        if (!paths && n > 0) {
          paths = Array<HatchBoundaryPath>(d, n);
          pathCount = n;
        }
        st.path = -1;
        continue;
      }
      case 92: {
        const int32_t flags = s.ReadDxfInt32();
        ++st.path;
        st.currentPath = paths && st.path < pathCount ? &paths[st.path] : nullptr;
        // The edge and source positions belong to one path. An old edge pointer would let the
        // groups of this path write into an edge of the previous one.
        st.currentEdge = nullptr;
        st.edge = -1;
        st.source = 0;
        if (!st.currentPath) {
          st.mode = HatchMode::kNone;
          continue;
        }
        st.currentPath->flags = static_cast<int16_t>(flags);
        // The bit of value 2 marks a polyline path: flags of 7 contain it and give a polyline
        // record, flags of 1 do not and give edges, whose array waits for the 93.
        if (flags & 2) {
          st.currentPath->path.polyline = Array<HatchPolylinePathRecord>(d, 1);
          st.mode = HatchMode::kPolyline;
          st.vertex = -1;
          st.bulge = 0;
        } else {
          st.mode = HatchMode::kEdges;
        }
        continue;
      }
      case 97: {
        const int32_t n = CheckedCount(d, s.ReadDxfInt32(), kGroupBytes);
        st.source = 0;
        if (st.currentPath && (st.mode == HatchMode::kPolyline || st.mode == HatchMode::kEdges)) {
          // sourceCount has 16 bits, so a count of 40000 is cut to 32767 before the array is
          // sized, and the two agree.
          const int32_t kept = n > INT16_MAX ? INT16_MAX : n;
          st.currentPath->sourceCount = static_cast<int16_t>(kept);
          st.currentPath->sources = kept > 0 ? Array<HatchSourceReference>(d, kept) : nullptr;
        }
        continue;
      }
      case 78: {
        const int32_t n = CheckedCount(d, Int16(s), kGroupBytes);
        if (!patternLines && n > 0) {
          patternLines = Array<HatchPatternLineRecord>(d, n);
          patternLineCount = static_cast<int16_t>(n);
        }
        st.patternLine = -1;
        st.currentPattern = nullptr;
        continue;
      }
      case 53: {
        const double a = s.ReadDxfDouble() * kDegreesToRadians;
        // A 53 opens the next pattern line. Its base, offset and dashes follow, so the dash index
        // starts over as well.
        ++st.patternLine;
        st.currentPattern = patternLines && st.patternLine < patternLineCount ? &patternLines[st.patternLine] : nullptr;
        st.dash = 0;
        if (st.currentPattern) st.currentPattern->angle = a;
        continue;
      }
      case 43: case 44: case 45: case 46: {
        const double v = s.ReadDxfDouble();
        if (st.currentPattern) {
          if (code == 43) st.currentPattern->base[0] = v;
          if (code == 44) st.currentPattern->base[1] = v;
          if (code == 45) st.currentPattern->offset[0] = v;
          if (code == 46) st.currentPattern->offset[1] = v;
        }
        continue;
      }
      case 79: {
        const int32_t n = CheckedCount(d, Int16(s), kGroupBytes);
        st.dash = 0;
        if (st.currentPattern) {
          st.currentPattern->dashCount = n;
          st.currentPattern->dashes = Array<double>(d, n);
        }
        continue;
      }
      case 49: {
        const double v = s.ReadDxfDouble();
        if (st.currentPattern && st.currentPattern->dashes && st.dash < st.currentPattern->dashCount)
          st.currentPattern->dashes[st.dash++] = v;
        continue;
      }
      case 98: {
        const int32_t n = CheckedCount(d, s.ReadDxfInt32(), 2 * kGroupBytes);
        if (!seeds && n > 0) {
          seeds = Array<double>(d, 2 * n);
          seedCount = n;
        }
        // From here on 10 and 20 are seed coordinates, even if the count gave no array.
        st.mode = HatchMode::kSeeds;
        st.seed = -1;
        continue;
      }
      // A continue above goes to the next group, while this break leads to the reader of the
      // current mode.
      default: break;
    }
    bool taken = false;
    switch (st.mode) {
      case HatchMode::kPolyline: taken = PolylinePathGroup(d, st, code); break;
      case HatchMode::kEdges: taken = EdgeGroup(d, st, code); break;
      case HatchMode::kSeeds:
        if (code == 10 || code == 20) {
          const double v = s.ReadDxfDouble();
          if (code == 10) ++st.seed;
          // The second seed, index 1, has its x in slot 2 and its y in slot 3. A 20 before the
          // first 10 finds index -1 and is dropped.
          if (seeds && st.seed >= 0 && st.seed < seedCount) seeds[2 * st.seed + (code == 20 ? 1 : 0)] = v;
          taken = true;
        }
        break;
      case HatchMode::kNone: break;
    }
    // The value is skipped only if no reader has consumed it; a second skip would swallow part of
    // the next group.
    if (!taken) s.SkipDxfValue(code);
  }
  return code;
}

}  // namespace tolvex

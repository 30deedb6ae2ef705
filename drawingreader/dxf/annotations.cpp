// The DXF groups of TOLERANCE, LEADER, VIEWPORT and IMAGE.
#include "drawingreader/dxf/dxf.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"

namespace tolvex {

namespace {

// x, y, z of a point whose groups are base, base + 10, base + 20.
bool Point3(DrawingStream& s, int16_t code, int16_t base, double* p) {
  // Tries the three axes in turn: with base 211, codes 211, 221 and 231 fill p[0], p[1] and p[2].
  // The value is read only on a match.
  for (int i = 0; i < 3; ++i) {
    if (code == base + 10 * i) {
      p[i] = s.ReadDxfDouble();
      return true;
    }
  }
  // False means that the value is still unread, so the caller can go on to another base, to its
  // switch or to SkipDxfValue.
  return false;
}

// The two-axis form claims base and base + 10 only. With base 12, code 32 stays unclaimed and
// ViewportEntity::ReadDxf passes over it.
bool Point2(DrawingStream& s, int16_t code, int16_t base, double* p) {
  for (int i = 0; i < 2; ++i) {
    if (code == base + 10 * i) {
      p[i] = s.ReadDxfDouble();
      return true;
    }
  }
  return false;
}

int16_t Int16(DrawingStream& s) { return static_cast<int16_t>(s.ReadDxfInt16()); }
// Keeps the low 8 bits unsigned: 255 stays 255, 256 becomes 0.
uint8_t Low8(DrawingStream& s) { return static_cast<uint8_t>(s.ReadDxfInt16()); }

// The loop shared by these readers: common groups, the class's groups, the
// rest passed over.
template <typename ReadGroup>
int16_t Groups(DrawingSession& d, EntityObject* e, ReadGroup readGroup) {
  for (;;) {
    const int16_t code = d.stream.ReadDxfGroupCode();
    // Group 0 opens the next entity and a negative code stops the read. Either goes back to the
    // caller, with the value of a group 0 still unread, since the caller takes the name from it.
    if (code <= 0) return code;
    if (e->ReadDxfCommonGroup(d, code)) continue;
    // readGroup must return true only once it has read the value, and false only with the value
    // unread. Otherwise codes and values fall out of step and a value is taken for a code.
    if (!readGroup(code)) d.stream.SkipDxfValue(code);
  }
}

}  // namespace

int16_t ToleranceEntity::ReadDxf(DrawingSession& d) {
  DrawingStream& s = d.stream;
  return Groups(d, this, [&](int16_t code) {
    if (Point3(s, code, 10, insertion) || Point3(s, code, 11, xAxis) || Point3(s, code, 12, normal))
      return true;
    switch (code) {
      case 1: text = s.ReadDxfString(); return true;
      case 3: style = RowHandleByName(d, d.dimStyles, s.ReadDxfValueText()); return true;
      default: return false;
    }
  });
}

int16_t LeaderEntity::ReadDxf(DrawingSession& d) {
  DrawingStream& s = d.stream;
  // Counts finished vertices across the calls of the lambda, which captures it by reference.
  int32_t index = 0;
  return Groups(d, this, [&](int16_t code) {
    if (Point3(s, code, 211, horizontalDirection) || Point3(s, code, 212, blockOffset) ||
        Point3(s, code, 213, annotationOffset))
      return true;
    switch (code) {
      case 76: {
        // A count the data cannot hold ends the read; a second count takes
        // a new array.
        const int32_t n = CheckedCount(d, Int16(s), 12);
        // A count of zero or less leaves an earlier array, its vertexCount and the index as they
        // were.
        if (n > 0) {
          vertices = d.pool->NewArray<double>(3 * static_cast<size_t>(n));
          vertexCount = n;
          index = 0;
        }
        return true;
      }
      case 10:
      case 20:
      case 30: {
        // Read before the test, so that coordinates that come ahead of group 76 or beyond its
        // count are consumed and dropped.
        const double v = s.ReadDxfDouble();
        if (vertices && index < vertexCount) {
          // Codes 10, 20 and 30 give axis 0, 1 and 2, so y of the vertex at index 2 goes to 3 * 2
          // + 20 / 10 - 1 = 7. Only z moves on to the next vertex, so x and y must come before it.
          vertices[3 * index + code / 10 - 1] = v;
          if (code == 30) ++index;
        }
        return true;
      }
      case 3: style = RowHandleByName(d, d.dimStyles, s.ReadDxfValueText()); return true;
      case 40: textHeight = s.ReadDxfDouble(); return true;
      case 41: textWidth = s.ReadDxfDouble(); return true;
      case 71: arrowhead = Int16(s); return true;
      case 72: pathType = Int16(s); return true;
      case 73: creation = Int16(s); return true;
      case 74: hooklineDirection = Int16(s); return true;
      case 75: hookline = Int16(s); return true;
      case 77: leaderColour = Int16(s); return true;
      case 340: annotation = MakeHandle(s.ReadDxfHandle()); return true;
      default: return false;
    }
  });
}

int16_t ViewportEntity::ReadDxf(DrawingSession& d) {
  DrawingStream& s = d.stream;
  return Groups(d, this, [&](int16_t code) {
    // The bases differ in their last digit or lie in the hundreds, so no code belongs to two
    // points: 36 can only be z of direction. The || stops at the first match, which keeps it to
    // one value per group.
    if (Point3(s, code, 10, centre) || Point2(s, code, 12, viewCentre) ||
        Point2(s, code, 13, snapBase) || Point2(s, code, 14, snapSpacing) ||
        Point2(s, code, 15, gridSpacing) || Point3(s, code, 16, direction) ||
        Point3(s, code, 17, target) || Point3(s, code, 110, ucsOrigin) ||
        Point3(s, code, 111, ucsXAxis) || Point3(s, code, 112, ucsYAxis))
      return true;
    switch (code) {
      case 1: plotStyleSheet = s.ReadDxfString(); return true;
      case 40: width = s.ReadDxfDouble(); return true;
      case 41: height = s.ReadDxfDouble(); return true;
      case 42: lensLength = s.ReadDxfDouble(); return true;
      case 43: frontClip = s.ReadDxfDouble(); return true;
      case 44: backClip = s.ReadDxfDouble(); return true;
      case 45: viewHeight = s.ReadDxfDouble(); return true;
      // The snap and twist angles stay in degrees, as the file gives them.
      case 50: snapAngle = s.ReadDxfDouble(); return true;
      case 51: twist = s.ReadDxfDouble(); return true;
      case 68: status = Int16(s); return true;
      case 69: id = Int16(s); return true;
      case 71: ucsPerViewport = Low8(s); return true;
      case 72: circleZoom = Int16(s); return true;
      case 74: ucsIcon = Low8(s); return true;
      case 79: orthoType = Int16(s); return true;
      case 90: statusFlags = s.ReadDxfInt32(); return true;
      case 146: elevation = s.ReadDxfDouble(); return true;
      case 281: renderMode = Low8(s); return true;
      default: return false;
    }
  });
}

int16_t ImageEntity::ReadDxf(DrawingSession& d) {
  DrawingStream& s = d.stream;
  // Set before the groups are read, so these values stand when groups 281, 282 or 283 are missing.
  brightness = 50;
  contrast = 50;
  fade = 0;
  int32_t index = 0;
  return Groups(d, this, [&](int16_t code) {
    if (Point3(s, code, 10, insertion) || Point3(s, code, 11, uVector) ||
        Point3(s, code, 12, vVector))
      return true;
    switch (code) {
      case 13: size[0] = s.ReadDxfDouble(); return true;
      case 23: size[1] = s.ReadDxfDouble(); return true;
      case 70: displayFlags = Int16(s); return true;
      case 71: clipType = Int16(s); return true;
      case 91: {
        const int32_t n = CheckedCount(d, s.ReadDxfInt32(), 8);
        if (n > 0) {
          clipVertices = d.pool->NewArray<double>(2 * static_cast<size_t>(n));
          clipCount = n;
          index = 0;
        }
        return true;
      }
      case 14:
      case 24: {
        const double v = s.ReadDxfDouble();
        if (clipVertices && index < clipCount) {
          // x goes to the even slot and y to the odd one: index 3 fills slots 6 and 7. Group 24
          // closes the vertex.
          clipVertices[2 * index + (code == 24 ? 1 : 0)] = v;
          if (code == 24) ++index;
        }
        return true;
      }
      case 280: clipping = Low8(s); return true;
      case 281: brightness = Low8(s); return true;
      case 282: contrast = Low8(s); return true;
      case 283: fade = Low8(s); return true;
      case 340: imageDefinition = MakeHandle(s.ReadDxfHandle()); return true;
      case 360: imageReactor = MakeHandle(s.ReadDxfHandle()); return true;
      default: return false;
    }
  });
}

}  // namespace tolvex

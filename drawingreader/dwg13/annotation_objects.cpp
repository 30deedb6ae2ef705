// The data and handle references of VIEWPORT, LEADER, TOLERANCE, MLINE,
// HATCH (with its boundary paths and edges) and IMAGE, and the file offset
// of the objects passed over.
#include "drawingreader/dwg13/annotation_objects.h"

#include <cstring>
#include <string>

#include "drawingreader/dwg13/array_objects.h"
#include "drawingreader/model/common.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/pool.h"
#include "drawingreader/model/session.h"

namespace tolvex::dwg13 {

namespace {

// Smallest codings: B one bit, BD, BS and BL two, 3BD six, RC and H eight,
// RD 64.
constexpr uint64_t kBits2 = 2;
// The least size of an item goes to BoundedCount with a count from the file, so that arrays are
// not sized from counts the remaining bits cannot hold. A point is three BD of two bits.
constexpr uint64_t kPointBits = 6;
constexpr uint64_t kRdBits = 64;

// Consumes the point even when out is null, so the bit position stays right if there is no array
// to store it in.
void Read3(BitReader& r, double* out) {
  double v[3];
  r.Read3BitDouble(v);
  if (out) std::memcpy(out, v, sizeof v);
}

}  // namespace

// Earlier releases keep just the centre and the size here; the view settings that follow exist in
// R2000 data. The fields have no markers, so the order of the reads is the format.
void ReadViewportData(EntityFrame& f, ViewportEntity& e) {
  BitReader& r = f.r();
  r.Read3BitDouble(e.centre);
  e.width = r.ReadBitDouble();
  e.height = r.ReadBitDouble();
  if (f.release != DwgRelease::kR2000) return;
  r.Read3BitDouble(e.target);
  r.Read3BitDouble(e.direction);
  e.twist = r.ReadBitDouble();
  e.viewHeight = r.ReadBitDouble();
  e.lensLength = r.ReadBitDouble();
  e.frontClip = r.ReadBitDouble();
  e.backClip = r.ReadBitDouble();
  e.snapAngle = r.ReadBitDouble();
  r.Read2RawDouble(e.viewCentre);
  r.Read2RawDouble(e.snapBase);
  r.Read2RawDouble(e.snapSpacing);
  r.Read2RawDouble(e.gridSpacing);
  e.circleZoom = r.ReadBitShort();
  // Kept for ReadViewportHandles, which reads this many layer handles from the handle part.
  e.frozenCount = r.ReadBitShort();
  e.statusFlags = r.ReadBitLong();
  e.plotStyleSheet = ReadPoolText(f);
  e.renderMode = r.ReadRawChar();
  e.ucsIcon = uint8_t(r.ReadBit());
  e.ucsPerViewport = uint8_t(r.ReadBit());
  r.Read3BitDouble(e.ucsOrigin);
  r.Read3BitDouble(e.ucsXAxis);
  r.Read3BitDouble(e.ucsYAxis);
  e.elevation = r.ReadBitDouble();
  e.orthoType = r.ReadBitShort();
}

// Must run after ReadViewportData, which supplies frozenCount. R2000 puts the frozen layers and
// the clip boundary before the entity header, and two unused handles after it.
void ReadViewportHandles(EntityFrame& f, ViewportEntity& e) {
  BitReader& r = f.r();
  if (f.release == DwgRelease::kR2000) {
    const int32_t n = BoundedCount(r, e.frozenCount, 8);
    // The bounded number is written back, so that the count agrees with the array.
    e.frozenCount = int16_t(n);
    e.frozenLayers = NewPoolArray<DwgHandle>(f, size_t(n));
    for (int32_t i = 0; i < n; ++i) {
      // Read whether or not the array exists, because the clip boundary follows the last of them.
      const uint64_t h = r.ReadHandle();
      if (e.frozenLayers) e.frozenLayers[i] = MakeHandle(h);
    }
    e.clipBoundary = MakeHandle(r.ReadHandle());
  }
  e.entityHeader = MakeHandle(r.ReadHandle());
  if (f.release == DwgRelease::kR2000) {
    r.SkipHandle();
    r.SkipHandle();
  }
}

// Three layouts share this method. The release decides which points, doubles and shorts are
// present, and the kept fields hold values that are stored without being interpreted here.
void ReadLeaderData(EntityFrame& f, LeaderEntity& e) {
  BitReader& r = f.r();
  const bool r2000 = f.release == DwgRelease::kR2000;
  r.ReadBit();
  e.creation = r.ReadBitShort();
  e.pathType = r.ReadBitShort();
  e.vertexCount = BoundedCount(r, r.ReadBitShort(), kPointBits);
  // Three doubles per vertex in one flat array: vertex i starts at 3 * i.
  e.vertices = NewPoolArray<double>(f, 3 * size_t(e.vertexCount));
  for (int32_t i = 0; i < e.vertexCount; ++i) {
    Read3(r, e.vertices ? e.vertices + 3 * size_t(i) : nullptr);
  }
  r.Read3BitDouble(e.blockOffset);
  r.Read3BitDouble(e.normal);
  std::memcpy(e.extrusion, e.normal, sizeof e.normal);
  r.Read3BitDouble(e.horizontalDirection);
  if (!r2000) {
    r.Read3BitDouble(e.annotationOffset);
    // R14 has one point more than R13 at this place; R2000 has two points and no double.
    if (f.release == DwgRelease::kR14) r.Read3BitDouble(e.keptPoints[1]);
    e.keptDoubles[0] = r.ReadBitDouble();
  } else {
    r.Read3BitDouble(e.keptPoints[0]);
    r.Read3BitDouble(e.keptPoints[1]);
  }
  e.textHeight = r.ReadBitDouble();
  e.textWidth = r.ReadBitDouble();
  e.hooklineDirection = int32_t(r.ReadBit());
  e.arrowhead = int32_t(r.ReadBit());
  e.keptShorts[0] = r.ReadBitShort();
  if (!r2000) e.keptDoubles[1] = r.ReadBitDouble();
  // The single bits form one byte, the first read in bit 0.
  uint8_t bits = uint8_t(r.ReadBit());
  // R2000 fills bits 0 and 1, the earlier releases bits 0 to 3. Reading 1, 0, 1, 1 gives 1 + 4 + 8
  // = 13.
  bits = uint8_t(bits | (r.ReadBit() << 1));
  if (!r2000) {
    e.keptShorts[1] = r.ReadBitShort();
    e.leaderColour = r.ReadBitShort();
    bits = uint8_t(bits | (r.ReadBit() << 2));
    bits = uint8_t(bits | (r.ReadBit() << 3));
  }
  e.keptFlagBits = bits;
  // The slope is worked out from x and y alone, so the test is limited to leaders with the
  // extrusion (0, 0, 1) and at least one segment.
  if (r2000 && e.extrusion[0] == 0.0 && e.extrusion[1] == 0.0 && e.extrusion[2] == 1.0 &&
      e.vertexCount >= 2 && e.vertices) {
    // A last segment rising more steeply than 15 degrees has a hookline.
    const double* a = e.vertices + 3 * size_t(e.vertexCount - 2);
    const double* b = a + 3;
    const double dx = b[0] - a[0];
    // 0.26795 is the tangent of 15 degrees. From (0,0) to (10,3) the slope 0.3 sets the hookline;
    // to (10,2) the slope 0.2 does not. A segment going left and down also has a positive slope. A
    // vertical one is left out, which avoids a division by zero.
    if (dx != 0.0 && (b[1] - a[1]) / dx > 0.26795) e.hookline = 1;
  }
}

void ReadLeaderHandles(EntityFrame& f, LeaderEntity& e) {
  BitReader& r = f.r();
  // R13 has a single byte where the later releases have a handle; neither is kept, but it must be
  // consumed to reach the style.
  if (f.release == DwgRelease::kR13) {
    r.ReadRawChar();
  } else {
    r.SkipHandle();
  }
  e.style = MakeHandle(r.ReadHandle());
}

void ReadToleranceData(EntityFrame& f, ToleranceEntity& e) {
  BitReader& r = f.r();
  // R2000 data begins with the insertion point. In earlier releases these three values come first
  // and have to be read to reach it.
  if (f.release != DwgRelease::kR2000) {
    e.r13Value = r.ReadBitShort();
    e.textHeight = r.ReadBitDouble();
    e.dimensionGap = r.ReadBitDouble();
  }
  r.Read3BitDouble(e.insertion);
  r.Read3BitDouble(e.xAxis);
  r.Read3BitDouble(e.normal);
  e.text = ReadPoolText(f);
}

// Builds three levels of pool arrays: vertices, the lines of each vertex, and the segment and fill
// parameters of each line.
void ReadMlineData(EntityFrame& f, MlineEntity& e) {
  BitReader& r = f.r();
  e.scale = r.ReadBitDouble();
  e.justification = r.ReadRawChar();
  r.Read3BitDouble(e.start);
  r.Read3BitDouble(e.extrusion);
  e.flags = r.ReadBitShort();
  // Comes before the vertex count, whose bound depends on it: with two lines a vertex takes at
  // least 18 + 8 = 26 bits.
  e.lineCount = r.ReadRawChar();
  const int32_t lines = e.lineCount;
  // A vertex takes three points and two counts per line at the least.
  e.vertexCount = BoundedCount(r, r.ReadBitShort(), 3 * kPointBits + uint64_t(lines) * 2 * kBits2);
  e.vertices = NewPoolArray<MlineVertexRecord>(f, size_t(e.vertexCount));
  // Stops once the reader has failed; the vertices after that point are not filled in.
  for (int32_t i = 0; i < e.vertexCount && !r.failed(); ++i) {
    // Takes the values if the array could not be had, so the reads and their order stay the same
    // either way.
    MlineVertexRecord scratch{};
    MlineVertexRecord& v = e.vertices ? e.vertices[i] : scratch;
    r.Read3BitDouble(v.point);
    r.Read3BitDouble(v.direction);
    r.Read3BitDouble(v.miter);
    v.lines = NewPoolArray<MlineLineParams>(f, size_t(lines));
    for (int32_t k = 0; k < lines && !r.failed(); ++k) {
      MlineLineParams none{};
      MlineLineParams& p = v.lines ? v.lines[k] : none;
      // Segment and fill counts are stored per line and may differ from line to line and from
      // vertex to vertex.
      p.segmentCount = int16_t(BoundedCount(r, r.ReadBitShort(), kBits2));
      p.segments = NewPoolArray<double>(f, size_t(p.segmentCount));
      for (int32_t j = 0; j < p.segmentCount; ++j) {
        const double d = r.ReadBitDouble();
        if (p.segments) p.segments[j] = d;
      }
      p.fillCount = int16_t(BoundedCount(r, r.ReadBitShort(), kBits2));
      p.fills = NewPoolArray<double>(f, size_t(p.fillCount));
      for (int32_t j = 0; j < p.fillCount; ++j) {
        const double d = r.ReadBitDouble();
        if (p.fills) p.fills[j] = d;
      }
    }
  }
}

namespace {

// Reads the flags, the count and then the vertices, each followed by its own bulge if the path has
// bulges.
void ReadPolylinePath(EntityFrame& f, HatchPolylinePathRecord& p) {
  BitReader& r = f.r();
  p.hasBulges = int16_t(r.ReadBit());
  p.closed = int16_t(r.ReadBit());
  const int32_t count = r.ReadBitLong();
  // Cleared before the early return, so a path without vertices is left empty and not with old
  // pointers.
  p.vertices = nullptr;
  p.bulges = nullptr;
  p.vertexCount = 0;
  if (count == 0 || r.failed()) return;
  // Reached only while the reader is in order, so a negative count really comes from the data and
  // ends the read.
  if (count < 0) Fail("Invalid file");
  // A vertex is two raw doubles, 128 bits, or at least 130 with a bulge.
  p.vertexCount = BoundedCount(r, count, 2 * kRdBits + (p.hasBulges ? kBits2 : 0));
  p.vertices = NewPoolArray<double>(f, 2 * size_t(p.vertexCount));
  if (p.hasBulges) p.bulges = NewPoolArray<double>(f, size_t(p.vertexCount));
  for (int32_t i = 0; i < p.vertexCount; ++i) {
    const double x = r.ReadRawDouble();
    const double y = r.ReadRawDouble();
    if (p.vertices) {
      p.vertices[2 * size_t(i)] = x;
      p.vertices[2 * size_t(i) + 1] = y;
    }
    if (p.hasBulges) {
      const double b = r.ReadBitDouble();
      if (p.bulges) p.bulges[i] = b;
    }
  }
}

// The type byte selects the record and the member of edge.edge that is set. An unknown type
// consumes nothing further and leaves the pointer null, so a user must test both.
void ReadEdge(EntityFrame& f, HatchEdgeRecord& edge) {
  BitReader& r = f.r();
  edge.type = r.ReadRawChar();
  edge.edge.data = nullptr;
  switch (edge.type) {
    case 1: {
      // Receives the values when the pool gives no record; the bits are consumed all the same and
      // the edge pointer stays null. The other cases work alike.
      HatchLineEdge scratch{};
      HatchLineEdge* l = NewPoolArray<HatchLineEdge>(f, 1);
      HatchLineEdge& x = l ? *l : scratch;
      r.Read2RawDouble(x.start);
      r.Read2RawDouble(x.end);
      edge.edge.line = l;
      break;
    }
    case 2: {
      HatchArcEdge scratch{};
      HatchArcEdge* a = NewPoolArray<HatchArcEdge>(f, 1);
      HatchArcEdge& x = a ? *a : scratch;
      r.Read2RawDouble(x.centre);
      x.radius = r.ReadBitDouble();
      x.startAngle = r.ReadBitDouble();
      x.endAngle = r.ReadBitDouble();
      x.counterClockwise = int16_t(r.ReadBit());
      edge.edge.arc = a;
      break;
    }
    case 3: {
      HatchEllipseEdge scratch{};
      HatchEllipseEdge* el = NewPoolArray<HatchEllipseEdge>(f, 1);
      HatchEllipseEdge& x = el ? *el : scratch;
      r.Read2RawDouble(x.centre);
      r.Read2RawDouble(x.majorAxis);
      x.ratio = r.ReadBitDouble();
      x.startAngle = r.ReadBitDouble();
      x.endAngle = r.ReadBitDouble();
      x.counterClockwise = int16_t(r.ReadBit());
      edge.edge.ellipse = el;
      break;
    }
    case 4: {
      HatchSplineEdge scratch{};
      HatchSplineEdge* s = NewPoolArray<HatchSplineEdge>(f, 1);
      HatchSplineEdge& x = s ? *s : scratch;
      x.degree = r.ReadBitLong();
      x.rational = int16_t(r.ReadBit());
      x.periodic = int16_t(r.ReadBit());
      // Both counts stand before both arrays, so they can be checked together before anything is
      // allocated.
      const int32_t knots = r.ReadBitLong();
      const int32_t controls = r.ReadBitLong();
      x.knotCount = BoundedCount(r, knots, kBits2);
      x.controlCount = BoundedCount(r, controls, 2 * kRdBits + (x.rational ? kBits2 : 0));
      // Together they must fit as well.
      if (uint64_t(x.knotCount) * kBits2 +
              uint64_t(x.controlCount) * (2 * kRdBits + (x.rational ? kBits2 : 0)) >
          r.BitsLeft()) {
        // With 1000 bits left, 300 knots (600 bits) and 5 control points (640 bits) each fit
        // alone, but not together. The reader is then marked as failed and both counts become 0,
        // so the loops below do not run.
        r.Fail();
        x.knotCount = x.controlCount = 0;
      }
      x.knots = NewPoolArray<double>(f, size_t(x.knotCount));
      x.controlPoints = NewPoolArray<double>(f, 2 * size_t(x.controlCount));
      // Null for a spline that is not rational; otherwise each weight follows its control point in
      // the data.
      x.weights = x.rational ? NewPoolArray<double>(f, size_t(x.controlCount)) : nullptr;
      for (int32_t i = 0; i < x.knotCount; ++i) {
        const double k = r.ReadBitDouble();
        if (x.knots) x.knots[i] = k;
      }
      for (int32_t i = 0; i < x.controlCount; ++i) {
        const double px = r.ReadRawDouble();
        const double py = r.ReadRawDouble();
        if (x.controlPoints) {
          x.controlPoints[2 * size_t(i)] = px;
          x.controlPoints[2 * size_t(i) + 1] = py;
        }
        if (x.rational) {
          const double w = r.ReadBitDouble();
          if (x.weights) x.weights[i] = w;
        }
      }
      edge.edge.spline = s;
      break;
    }
    default: break;
  }
}

}  // namespace

// Reads the boundary paths, the pattern and the seed points. The references to the boundary
// objects are just counted here; ReadHatchHandles reads them later.
void ReadHatchData(EntityFrame& f, HatchEntity& e) {
  BitReader& r = f.r();
  e.elevation = r.ReadBitDouble();
  r.Read3BitDouble(e.extrusion);
  e.patternName = ReadPoolText(f);
  e.solidFill = uint8_t(r.ReadBit());
  e.associative = uint8_t(r.ReadBit());
  // A path takes its flags, a count and its boundary-object count.
  e.pathCount = BoundedCount(r, r.ReadBitLong(), 3 * kBits2);
  e.paths = NewPoolArray<HatchBoundaryPath>(f, size_t(e.pathCount));
  // Collects bit 4 over the paths, because the pixel size comes once, after the pattern, if at
  // least one path has that bit.
  bool derived = false;
  for (int32_t i = 0; i < e.pathCount && !r.failed(); ++i) {
    HatchBoundaryPath scratch{};
    HatchBoundaryPath& p = e.paths ? e.paths[i] : scratch;
    const uint32_t flags = uint32_t(r.ReadBitLong());
    // Only the low byte is kept, unsigned in R2000 and signed before: 0x80 gives 128 or -128. The
    // tests below use the full value.
    p.flags = f.release == DwgRelease::kR2000 ? int16_t(uint8_t(flags)) : int16_t(int8_t(flags));
    p.path.data = nullptr;
    p.sources = nullptr;
    // Bit 2 tells which member of p.path is valid: one polyline record with an edge count of 0, or
    // an array of edges.
    if (flags & 2) {
      HatchPolylinePathRecord none{};
      HatchPolylinePathRecord* poly = NewPoolArray<HatchPolylinePathRecord>(f, 1);
      ReadPolylinePath(f, poly ? *poly : none);
      p.path.polyline = poly;
      p.edgeCount = 0;
    } else {
      // An edge takes at least its type byte, hence 8 bits.
      p.edgeCount = BoundedCount(r, r.ReadBitLong(), 8);
      HatchEdgeRecord* edges = NewPoolArray<HatchEdgeRecord>(f, size_t(p.edgeCount));
      for (int32_t k = 0; k < p.edgeCount && !r.failed(); ++k) {
        HatchEdgeRecord none{};
        ReadEdge(f, edges ? edges[k] : none);
      }
      p.path.edges = edges;
    }
    const int32_t sources = r.ReadBitLong();
    // The references follow the common handles, one byte each at least.
    p.sourceCount = int16_t(BoundedCount(r, sources, 8));
    if (flags & 4) derived = true;
  }
  e.hatchStyle = r.ReadBitShort();
  e.patternType = r.ReadBitShort();
  // A solid fill has no angle, scale or pattern lines in the data, so reading them would consume
  // the seed count.
  if (!e.solidFill) {
    e.patternAngle = r.ReadBitDouble();
    e.patternScale = r.ReadBitDouble();
    r.ReadBit();  // double hatch
    // A pattern line has five doubles and a dash count, each at least two bits: 12 bits in all.
    e.patternLineCount = int16_t(BoundedCount(r, r.ReadBitShort(), 6 * kBits2));
    e.patternLines = NewPoolArray<HatchPatternLineRecord>(f, size_t(e.patternLineCount));
    for (int32_t i = 0; i < e.patternLineCount && !r.failed(); ++i) {
      HatchPatternLineRecord scratch{};
      HatchPatternLineRecord& l = e.patternLines ? e.patternLines[i] : scratch;
      l.angle = r.ReadBitDouble();
      l.base[0] = r.ReadBitDouble();
      l.base[1] = r.ReadBitDouble();
      l.offset[0] = r.ReadBitDouble();
      l.offset[1] = r.ReadBitDouble();
      l.dashCount = BoundedCount(r, r.ReadBitShort(), kBits2);
      l.dashes = NewPoolArray<double>(f, size_t(l.dashCount));
      for (int32_t k = 0; k < l.dashCount; ++k) {
        const double d = r.ReadBitDouble();
        if (l.dashes) l.dashes[k] = d;
      }
    }
  }
  // Present just when a path had bit 4; reading it otherwise would shift the seed count.
  if (derived) e.pixelSize = r.ReadBitDouble();
  e.seedCount = BoundedCount(r, r.ReadBitLong(), 2 * kRdBits);
  e.seeds = NewPoolArray<double>(f, 2 * size_t(e.seedCount));
  for (int32_t i = 0; i < e.seedCount; ++i) {
    double s[2];
    r.Read2RawDouble(s);
    if (e.seeds) {
      e.seeds[2 * size_t(i)] = s[0];
      e.seeds[2 * size_t(i) + 1] = s[1];
    }
  }
}

// The references of the paths follow one another in path order, divided by the counts that
// ReadHatchData stored, so that method must have run first.
void ReadHatchHandles(EntityFrame& f, HatchEntity& e) {
  BitReader& r = f.r();
  // Without the array the counts per path are not known, and the references stay unread.
  if (!e.paths) return;
  for (int32_t i = 0; i < e.pathCount; ++i) {
    HatchBoundaryPath& p = e.paths[i];
    // Bounded a second time, now against what is left where the handles are read; the result is
    // written back to match the array.
    const int32_t n = BoundedCount(r, p.sourceCount, 8);
    p.sourceCount = int16_t(n);
    p.sources = NewPoolArray<HatchSourceReference>(f, size_t(n));
    for (int32_t k = 0; k < n; ++k) {
      const HandleRef ref = r.ReadHandleRef();
      if (p.sources) {
        // The reference code is kept beside the handle, so the kind of reference is not lost.
        p.sources[k].code = ref.code;
        p.sources[k].handle = MakeHandle(ref.handle);
      }
    }
  }
}

void ReadImageData(EntityFrame& f, ImageEntity& e) {
  BitReader& r = f.r();
  // The class version is a bit long before R2000, which is read and dropped, and two bits in
  // R2000, which are kept.
  if (f.release != DwgRelease::kR2000) {
    r.ReadBitLong();  // class version
  } else {
    e.classVersion = int32_t(r.ReadBits(2));
  }
  r.Read3BitDouble(e.insertion);
  r.Read3BitDouble(e.uVector);
  r.Read3BitDouble(e.vVector);
  e.size[0] = r.ReadRawDouble();
  e.size[1] = r.ReadRawDouble();
  e.displayFlags = r.ReadBitShort();
  e.clipping = uint8_t(r.ReadBit());
  e.brightness = r.ReadRawChar();
  e.contrast = r.ReadRawChar();
  e.fade = r.ReadRawChar();
  e.clipType = r.ReadBitShort();
  // A rectangular boundary gives its two corners without a count.
  const int32_t count = e.clipType == 1 ? 2 : r.ReadBitLong();
  // Tested before the count, so a reader that has run out is not reported as an invalid vertex
  // count.
  if (r.failed()) return;
  if (count < 1) Fail("Invalid vertex count");
  e.clipCount = BoundedCount(r, count, 2 * kRdBits);
  e.clipVertices = NewPoolArray<double>(f, 2 * size_t(e.clipCount));
  for (int32_t i = 0; i < e.clipCount; ++i) {
    double v[2];
    r.Read2RawDouble(v);
    if (e.clipVertices) {
      e.clipVertices[2 * size_t(i)] = v[0];
      e.clipVertices[2 * size_t(i) + 1] = v[1];
    }
  }
}

// The two handles have no markers and are told apart by order alone: the definition first, then
// the reactor.
void ReadImageHandles(EntityFrame& f, ImageEntity& e) {
  e.imageDefinition = MakeHandle(f.r().ReadHandle());
  e.imageReactor = MakeHandle(f.r().ReadHandle());
}

// Stores where the object lies in the file for the types whose data is not read here. The casts
// rely on the object having been created for f.type; other types are left as they are.
void KeepPassedOverOffset(EntityFrame& f, EntityObject& e) {
  const int32_t offset = int32_t(f.object.offset);
  switch (f.type) {
    case kObjRegion: static_cast<RegionEntity&>(e).fileOffset = offset; break;
    case kObjSolid3d: static_cast<Solid3dEntity&>(e).fileOffset = offset; break;
    case kObjBody: static_cast<BodyEntity&>(e).fileOffset = offset; break;
    case kObjOle2Frame: static_cast<Ole2FrameEntity&>(e).fileOffset = offset; break;
    case kObjProxy:
      // The R13/R14 proxy keeps no offset.
      if (f.release == DwgRelease::kR2000) static_cast<ProxyEntity&>(e).fileOffset = offset;
      break;
    default: break;
  }
}

}  // namespace tolvex::dwg13

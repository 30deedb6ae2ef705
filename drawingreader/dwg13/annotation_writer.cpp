// The DWG writers of the entities with arrays or kinds: DIMENSION,
// SPLINE, MTEXT, LWPOLYLINE, VIEWPORT, LEADER, TOLERANCE, MLINE, HATCH and
// IMAGE, each the twin of its reader in array_objects.cpp and
// annotation_objects.cpp.  Counts go in the kind their reader reads them
// as, so that any count reads back.
#include "drawingreader/dwg13/annotation_objects.h"
#include "drawingreader/dwg13/array_objects.h"
#include "drawingreader/dwg13/entity_writer.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"

namespace tolvex {

using dwg13::DwgRelease;
using dwg13::WrittenRelease;

namespace {

// Picks between the R2000 layout and the earlier one in these writers. LEADER also has to tell R13
// from R14, so it asks WrittenRelease instead.
bool R2000(const DrawingSession& d) { return (d.formatFlags & dwg13::kWriteR2000) != 0; }

// The class table's number of a class slot; 0 when it has none (an empty
// slot holds a negative number).
int16_t ClassNumber(const dwg13::ClassSlot& slot) { return slot.classNumber > 0 ? slot.classNumber : 0; }

}  // namespace

// One writer serves the dimension kinds: kind doubles as the DWG object type number and as the
// switch value below. The common fields come first, then the points of the kind, then the handles,
// with the style before the block.
int32_t DimensionEntity::WriteDwgR13(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  WriteObjectStart(d, int16_t(kind));
  o.Write3BitDouble(extrusion);
  // This point is split: x and y go as raw doubles and z follows as a bit double, so the two calls
  // belong together.
  o.Write2RawDouble(points[1]);
  o.WriteBitDouble(points[1][2]);
  o.WriteRawChar(dimensionFlags);
  o.WriteText(userText);
  o.WriteBitDouble(rotation);
  o.WriteBitDouble(horizontalDirection);
  if (!R2000(d)) {
    // The insertion scales and rotation of the dimension's block, which
    // the reader passes over.
    o.WriteBitDouble(1.0);
    o.WriteBitDouble(1.0);
    o.WriteBitDouble(1.0);
    o.WriteBitDouble(0.0);
  } else {
    // The values the R2000 reader reads here: an RC, the attachment, an
    // RC, two bits, a BD and the measurement.
    o.WriteRawChar(0);
    o.WriteBitShort(attachment);
    o.WriteRawChar(0);
    o.WriteBits(0, 2);
    o.WriteBitDouble(0.0);
    o.WriteBitDouble(measurement);
  }
  // x and y alone are stored for this point; its z does not reach the file.
  o.Write2RawDouble(points[2]);
  // The definition points in the reader's order of each kind.
  auto p = [&](int group) { o.Write3BitDouble(points[group - 10]); };
  // p takes a DXF group code and subtracts 10, so p(13) writes points[3] and p(10) writes
  // points[0]. The order is part of the format and differs between similar kinds: a radius
  // dimension writes 10 then 15, a diameter dimension 15 then 10. Merging those cases would swap
  // the two points on reading.
  switch (kind) {
    case dwg13::kObjDimOrdinate:
      p(10), p(13), p(14);
      o.WriteRawChar(ordinateX);
      break;
    case dwg13::kObjDimLinear:
    case dwg13::kObjDimAligned:
      p(13), p(14), p(10);
      o.WriteBitDouble(obliqueAngle);
      // Linear and aligned dimensions share their layout up to here; the aligned form ends with
      // the oblique angle.
      if (kind == dwg13::kObjDimLinear) o.WriteBitDouble(dimensionRotation);
      break;
    case dwg13::kObjDimAngular3: p(10), p(13), p(14), p(15); break;
    case dwg13::kObjDimAngular2:
      // Group 16 goes ahead of the other points and as two raw doubles, so it can't go through p,
      // which writes three bit doubles.
      o.Write2RawDouble(points[6]);
      p(13), p(14), p(15), p(10);
      break;
    case dwg13::kObjDimRadius:
      p(10), p(15);
      o.WriteBitDouble(leaderLength);
      break;
    case dwg13::kObjDimDiameter:
      p(15), p(10);
      o.WriteBitDouble(leaderLength);
      break;
    default: break;
  }
  WriteObjectHandles(d);
  o.WriteHandleRef(HandleValue(style), 5);
  o.WriteHandleRef(HandleValue(block), 5);
  return EndDwgObject(d);
}

// Kind 2 stores fit points and tangents, kind 1 stores knots and control points; another kind gets
// no more than its kind and degree. A spline has no handles of its own, so WriteObjectEnd closes
// it directly.
int32_t SplineEntity::WriteDwgR13(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  WriteObjectStart(d, dwg13::kObjSpline);
  // Kind and degree: each a BL of the one-byte form, value in 5 bits.
  o.WriteBits(8, 5);
  // The 8 written before is 01000: the two-bit code 01 for a one-byte value, then the three high
  // bits of that byte as zero. These 5 bits complete the byte, so degree 3 goes out as 01000
  // 00011. The mask limits the value to 0 to 31.
  o.WriteBits(kind & 31u, 5);
  o.WriteBits(8, 5);
  o.WriteBits(uint64_t(degree) & 31u, 5);
  if (kind == 2) {
    o.WriteBitDouble(fitTolerance);
    o.Write3BitDouble(startTangent);
    o.Write3BitDouble(endTangent);
    // With no array the count is written as 0, so the count in the file agrees with the points
    // that follow it. The same guard is used for the other arrays below.
    const int32_t n = fitPoints ? fitCount : 0;
    o.WriteByteCountLong(n);
    // The cast makes the product a size_t; in int32_t, 3 * i would overflow once i passes
    // 715827882.
    for (int32_t i = 0; i < n; ++i) o.Write3BitDouble(fitPoints + 3 * size_t(i));
  } else if (kind == 1) {
    // The flag bits go out in the order 4, 1, 2, not by rising value: flags 5 writes 1, 1, 0.
    o.WriteBit((flags & 4) ? 1 : 0);
    o.WriteBit((flags & 1) ? 1 : 0);
    o.WriteBit((flags & 2) ? 1 : 0);
    o.WriteBitDouble(fitTolerance);
    o.WriteBitDouble(controlTolerance);
    const int32_t k = knots ? knotCount : 0;
    const int32_t c = controlPoints ? controlCount : 0;
    // The coding of these two counts depends on the release, while the fit point count above uses
    // the byte count form in either case.
    if (R2000(d)) {
      o.WriteByteCountLong(k);
      o.WriteByteCountLong(c);
    } else {
      o.WriteBitLong(k);
      o.WriteBitLong(c);
    }
    o.WriteBit(weighted ? 1 : 0);
    for (int32_t i = 0; i < k; ++i) o.WriteBitDouble(knots[i]);
    for (int32_t i = 0; i < c; ++i) {
      o.Write3BitDouble(controlPoints + 3 * size_t(i));
      // A weighted spline has four doubles per control point. When the weights are absent, 1.0
      // fills the place so that the next point still starts where it is expected.
      if (weighted) o.WriteBitDouble(weights ? weights[i] : 1.0);
    }
  }
  return WriteObjectEnd(d);
}

int32_t MtextEntity::WriteDwgR13(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  WriteObjectStart(d, dwg13::kObjMtext);
  o.Write3BitDouble(insertion);
  o.Write3BitDouble(extrusion);
  o.Write3BitDouble(xAxis);
  o.WriteBitDouble(referenceWidth);
  o.WriteBitDouble(height);
  o.WriteBitShort(attachment);
  o.WriteBitShort(drawingDirection);
  o.WriteBitDouble(characterWidth);
  o.WriteBitDouble(verticalHeight);
  o.WriteText(text);
  // These fields exist from R2000 on and stand between the text and the handles.
  if (R2000(d)) {
    o.WriteBitShort(spacingStyle);
    o.WriteBitDouble(spacingFactor);
    o.WriteBit(r2000Value ? 1 : 0);
  }
  WriteObjectHandles(d);
  o.WriteSoftPointerRef(HandleValue(style));
  return EndDwgObject(d);
}

bool LwpolylineEntity::HasDwgForm(const DrawingSession& d) const {
  // R2000 has a fixed type number for this entity. Earlier releases know it as a class object, so
  // one of the two class slots must hold a positive number.
  return R2000(d) || ClassNumber(d.classTable.lwpolyline) || ClassNumber(d.classTable.polyline);
}

int32_t LwpolylineEntity::WriteDwgR13(DrawingSession& d) const {
  // Tested before WriteObjectStart, so a refusal with 1 leaves no half-written object in the
  // output.
  if (!HasDwgForm(d)) return 1;
  OutputBuffer& o = d.output;
  int16_t type = dwg13::kObjLwpolyline;
  if (!R2000(d)) {
    // The lwpolyline class is preferred. If its slot holds -1 and the polyline slot holds 501,
    // ClassNumber gives 0 for the first and the type becomes 501.
    type = ClassNumber(d.classTable.lwpolyline);
    if (!type) type = ClassNumber(d.classTable.polyline);
  }
  WriteObjectStart(d, type);
  o.WriteBitShort(int16_t(flags));
  // The flags just written announce which optional fields follow, and these are tested in file
  // order 4, 8, 2, 1. Flags 20 (16 + 4) gives a constant width here and a bulge count further
  // down, with no elevation, thickness or extrusion.
  if (flags & 4) o.WriteBitDouble(constantWidth);
  if (flags & 8) o.WriteBitDouble(elevation);
  if (flags & 2) o.WriteBitDouble(thickness);
  if (flags & 1) o.Write3BitDouble(extrusion);
  const int32_t n = vertices ? vertexCount : 0;
  const int32_t nb = bulges ? bulgeCount : 0;
  // Widths are stored as start and end pairs, so both arrays are needed; with one absent the count
  // is 0.
  const int32_t nw = startWidths && endWidths ? widthCount : 0;
  o.WriteBitLong(n);
  // The counts stand together before the vertices, and the arrays follow in the same order after
  // them. A set flag with no array still writes a count of 0, because the flag promises that a
  // count is there.
  if (flags & 16) o.WriteBitLong(nb);
  if (flags & 32) o.WriteBitLong(nw);
  for (int32_t i = 0; i < n; ++i) {
    const double* v = vertices + 2 * size_t(i);
    // From the second vertex on, R2000 codes x and y against the previous vertex: v[-2] is its x
    // and v[-1] its y. After (1, 2), the vertex (1, 5) is written with defaults 1 and 2. The first
    // vertex has nothing before it and must go raw; earlier releases store them all raw.
    if (i == 0 || !R2000(d)) {
      o.Write2RawDouble(v);
    } else {
      o.WriteBitDoubleWithDefault(v[0], v[-2]);
      o.WriteBitDoubleWithDefault(v[1], v[-1]);
    }
  }
  if (flags & 16) {
    for (int32_t i = 0; i < nb; ++i) o.WriteBitDouble(bulges[i]);
  }
  if (flags & 32) {
    for (int32_t i = 0; i < nw; ++i) {
      o.WriteBitDouble(startWidths[i]);
      o.WriteBitDouble(endWidths[i]);
    }
  }
  return WriteObjectEnd(d);
}

int32_t ViewportEntity::WriteDwgR13(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  WriteObjectStart(d, dwg13::kObjViewport);
  o.Write3BitDouble(centre);
  o.WriteBitDouble(width);
  o.WriteBitDouble(height);
  const bool r2000 = R2000(d);
  // Used for both the count in the data and the loop over the handles. The two must agree, since
  // the reader has no other sign of where the frozen layers end.
  const int16_t frozen = frozenLayers && frozenCount > 0 ? frozenCount : 0;
  // Before R2000 the data hold just the centre, width and height; the view settings are not
  // written.
  if (r2000) {
    o.Write3BitDouble(target);
    o.Write3BitDouble(direction);
    o.WriteBitDouble(twist);
    o.WriteBitDouble(viewHeight);
    o.WriteBitDouble(lensLength);
    o.WriteBitDouble(frontClip);
    o.WriteBitDouble(backClip);
    o.WriteBitDouble(snapAngle);
    o.Write2RawDouble(viewCentre);
    o.Write2RawDouble(snapBase);
    o.Write2RawDouble(snapSpacing);
    o.Write2RawDouble(gridSpacing);
    o.WriteBitShort(circleZoom);
    o.WriteBitShort(frozen);
    o.WriteBitLong(statusFlags);
    // The plot style sheet: a T, as the reader reads it.
    o.WriteText(plotStyleSheet);
    o.WriteRawChar(renderMode);
    o.WriteBit(ucsIcon ? 1 : 0);
    o.WriteBit(ucsPerViewport ? 1 : 0);
    o.Write3BitDouble(ucsOrigin);
    o.Write3BitDouble(ucsXAxis);
    o.Write3BitDouble(ucsYAxis);
    o.WriteBitDouble(elevation);
    o.WriteBitShort(orthoType);
  }
  WriteObjectHandles(d);
  if (r2000) {
    // The frozen layers come first among the viewport's own handles, then the clip boundary. The
    // entity header is the one handle that both layouts have, and the two UCS handles follow it.
    for (int16_t i = 0; i < frozen; ++i) o.WriteHandleRef(HandleValue(frozenLayers[i]), 5);
    o.WriteHandleRef(HandleValue(clipBoundary), 5);
  }
  o.WriteHandleRef(HandleValue(entityHeader), 5);
  if (r2000) {
    o.WriteHandleRef(HandleValue(namedUcs), 5);
    o.WriteHandleRef(HandleValue(baseUcs), 5);
  }
  return EndDwgObject(d);
}

int32_t LeaderEntity::WriteDwgR13(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  const DwgRelease release = WrittenRelease(d);
  const bool r2000 = release == DwgRelease::kR2000;
  WriteObjectStart(d, dwg13::kObjLeader);
  o.WriteBit(0);  // the bit the reader passes over
  o.WriteBitShort(int16_t(creation));
  o.WriteBitShort(int16_t(pathType));
  const int32_t n = vertices && vertexCount > 0 ? vertexCount : 0;
  o.WriteBitShort(int16_t(n));
  for (int32_t i = 0; i < n; ++i) o.Write3BitDouble(vertices + 3 * size_t(i));
  o.Write3BitDouble(blockOffset);
  o.Write3BitDouble(normal);
  o.Write3BitDouble(horizontalDirection);
  // R13 writes one point and a double here, R14 two points and a double, R2000 two points and no
  // double. In R2000 the first point comes from keptPoints[0] instead of annotationOffset.
  if (!r2000) {
    o.Write3BitDouble(annotationOffset);
    if (release == DwgRelease::kR14) o.Write3BitDouble(keptPoints[1]);
    o.WriteBitDouble(keptDoubles[0]);
  } else {
    o.Write3BitDouble(keptPoints[0]);
    o.Write3BitDouble(keptPoints[1]);
  }
  o.WriteBitDouble(textHeight);
  o.WriteBitDouble(textWidth);
  o.WriteBit(hooklineDirection ? 1 : 0);
  o.WriteBit(arrowhead ? 1 : 0);
  o.WriteBitShort(keptShorts[0]);
  if (!r2000) o.WriteBitDouble(keptDoubles[1]);
  // keptFlagBits holds one stored bit per position, lowest first. A value of 5 writes 1, 0 here
  // and, before R2000, 1, 0 again after the colour; R2000 has no place for bits 2 and 3.
  o.WriteBit(keptFlagBits & 1u);
  o.WriteBit((keptFlagBits >> 1) & 1u);
  if (!r2000) {
    o.WriteBitShort(keptShorts[1]);
    o.WriteBitShort(int16_t(leaderColour));
    o.WriteBit((keptFlagBits >> 2) & 1u);
    o.WriteBit((keptFlagBits >> 3) & 1u);
  }
  WriteObjectHandles(d);
  // R13: a byte stands where later releases have the annotation handle.
  if (release == DwgRelease::kR13) {
    o.WriteRawChar(0);
  } else {
    o.WriteSoftPointerRef(HandleValue(annotation));
  }
  o.WriteSoftPointerRef(HandleValue(style));
  return EndDwgObject(d);
}

int32_t ToleranceEntity::WriteDwgR13(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  WriteObjectStart(d, dwg13::kObjTolerance);
  // The three values before the insertion point belong to R13 and R14; R2000 starts with the point
  // itself.
  if (!R2000(d)) {
    o.WriteBitShort(r13Value);
    o.WriteBitDouble(textHeight);
    o.WriteBitDouble(dimensionGap);
  }
  o.Write3BitDouble(insertion);
  o.Write3BitDouble(xAxis);
  o.Write3BitDouble(normal);
  o.WriteText(text);
  WriteObjectHandles(d);
  o.WriteHandleRef(HandleValue(style), 0);
  return EndDwgObject(d);
}

int32_t MlineEntity::WriteDwgR13(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  WriteObjectStart(d, dwg13::kObjMline);
  o.WriteBitDouble(scale);
  o.WriteRawChar(justification);
  o.Write3BitDouble(start);
  o.Write3BitDouble(extrusion);
  o.WriteBitShort(int16_t(flags));
  // The line count is stored in one byte, and the loop below converts it the same way, so the
  // number of blocks per vertex matches the byte. A lineCount of 300 would give 44 in both places.
  o.WriteRawChar(uint8_t(lineCount));
  const int32_t n = vertices && vertexCount > 0 ? vertexCount : 0;
  o.WriteBitShort(int16_t(n));
  for (int32_t i = 0; i < n; ++i) {
    const MlineVertexRecord& v = vertices[i];
    o.Write3BitDouble(v.point);
    o.Write3BitDouble(v.direction);
    o.Write3BitDouble(v.miter);
    for (int32_t k = 0; k < uint8_t(lineCount); ++k) {
      // A vertex without line parameters still writes two zero counts for each line, because the
      // reader expects a segment and a fill count for every line of every vertex.
      const MlineLineParams* p = v.lines ? &v.lines[k] : nullptr;
      const int16_t segments = p && p->segments && p->segmentCount > 0 ? p->segmentCount : 0;
      o.WriteBitShort(segments);
      for (int16_t j = 0; j < segments; ++j) o.WriteBitDouble(p->segments[j]);
      const int16_t fills = p && p->fills && p->fillCount > 0 ? p->fillCount : 0;
      o.WriteBitShort(fills);
      for (int16_t j = 0; j < fills; ++j) o.WriteBitDouble(p->fills[j]);
    }
  }
  WriteObjectHandles(d);
  o.WriteHandleRef(HandleValue(style), 0);
  return EndDwgObject(d);
}

void HatchEntity::WritePolylinePath(DrawingSession& d, const HatchPolylinePathRecord& p) const {
  OutputBuffer& o = d.output;
  o.WriteBit(p.hasBulges ? 1 : 0);
  o.WriteBit(p.closed ? 1 : 0);
  // A negative count becomes 0 here; the reader ends with an error on a negative one.
  const int32_t n = p.vertices && p.vertexCount > 0 ? p.vertexCount : 0;
  o.WriteBitLong(n);
  for (int32_t i = 0; i < n; ++i) {
    o.Write2RawDouble(p.vertices + 2 * size_t(i));
    // hasBulges, written above, fixes whether a bulge follows each vertex. Without an array 0.0, a
    // straight segment, takes its place.
    if (p.hasBulges) o.WriteBitDouble(p.bulges ? p.bulges[i] : 0.0);
  }
}

void HatchEntity::WriteEdge(DrawingSession& d, const HatchEdgeRecord& edge) const {
  OutputBuffer& o = d.output;
  // An edge whose data the reader did not keep is written as an empty
  // edge of no type.
  if (!edge.edge.data) {
    o.WriteRawChar(0);
    return;
  }
  o.WriteRawChar(edge.type);
  // The type decides which pointer of the edge is read, so it must match the record stored there.
  // A type outside 1 to 4 writes its type byte alone.
  switch (edge.type) {
    case 1:
      o.Write2RawDouble(edge.edge.line->start);
      o.Write2RawDouble(edge.edge.line->end);
      break;
    case 2: {
      const HatchArcEdge& a = *edge.edge.arc;
      o.Write2RawDouble(a.centre);
      o.WriteBitDouble(a.radius);
      o.WriteBitDouble(a.startAngle);
      o.WriteBitDouble(a.endAngle);
      o.WriteBit(a.counterClockwise ? 1 : 0);
      break;
    }
    case 3: {
      const HatchEllipseEdge& e = *edge.edge.ellipse;
      o.Write2RawDouble(e.centre);
      o.Write2RawDouble(e.majorAxis);
      o.WriteBitDouble(e.ratio);
      o.WriteBitDouble(e.startAngle);
      o.WriteBitDouble(e.endAngle);
      o.WriteBit(e.counterClockwise ? 1 : 0);
      break;
    }
    case 4: {
      const HatchSplineEdge& s = *edge.edge.spline;
      o.WriteBitLong(s.degree);
      o.WriteBit(s.rational ? 1 : 0);
      o.WriteBit(s.periodic ? 1 : 0);
      const int32_t k = s.knots ? s.knotCount : 0;
      const int32_t c = s.controlPoints ? s.controlCount : 0;
      o.WriteBitLong(k);
      o.WriteBitLong(c);
      for (int32_t i = 0; i < k; ++i) o.WriteBitDouble(s.knots[i]);
      for (int32_t i = 0; i < c; ++i) {
        o.Write2RawDouble(s.controlPoints + 2 * size_t(i));
        // The weight follows its own control point and is present only for a rational spline, with
        // 1.0 standing in for an absent array.
        if (s.rational) o.WriteBitDouble(s.weights ? s.weights[i] : 1.0);
      }
      break;
    }
    default: break;
  }
}

bool HatchEntity::HasDwgForm(const DrawingSession& d) const {
  return R2000(d) || ClassNumber(d.classTable.hatch);
}

int32_t HatchEntity::WriteDwgR13(DrawingSession& d) const {
  if (!HasDwgForm(d)) return 1;
  OutputBuffer& o = d.output;
  WriteObjectStart(d, R2000(d) ? int16_t(dwg13::kObjHatch) : ClassNumber(d.classTable.hatch));
  o.WriteBitDouble(elevation);
  o.Write3BitDouble(extrusion);
  o.WriteText(patternName);
  o.WriteBit(solidFill ? 1 : 0);
  o.WriteBit(associative ? 1 : 0);
  const int32_t n = paths && pathCount > 0 ? pathCount : 0;
  o.WriteBitLong(n);
  bool derived = false;
  for (int32_t i = 0; i < n; ++i) {
    const HatchBoundaryPath& p = paths[i];
    o.WriteBitLong(p.flags);
    // Bit 2 of the flags selects the polyline form, and the reader sees the same flags. A path
    // marked so but lacking its record is written as an open polyline with no bulges and no
    // vertices.
    if (p.flags & 2) {
      const HatchPolylinePathRecord none{};
      WritePolylinePath(d, p.path.polyline ? *p.path.polyline : none);
    } else {
      const int32_t edges = p.path.edges && p.edgeCount > 0 ? p.edgeCount : 0;
      o.WriteBitLong(edges);
      for (int32_t k = 0; k < edges; ++k) WriteEdge(d, p.path.edges[k]);
    }
    // The data hold just the number of source objects; their handles follow in the loop after
    // WriteObjectHandles. Both places use the same test, so the counts add up to the handles
    // written.
    o.WriteBitLong(p.sources && p.sourceCount > 0 ? p.sourceCount : 0);
    if (p.flags & 4) derived = true;
  }
  o.WriteBitShort(hatchStyle);
  o.WriteBitShort(patternType);
  if (!solidFill) {
    o.WriteBitDouble(patternAngle);
    o.WriteBitDouble(patternScale);
    o.WriteBit(0);  // double hatch
    const int16_t lines = patternLines && patternLineCount > 0 ? patternLineCount : 0;
    o.WriteBitShort(lines);
    for (int16_t i = 0; i < lines; ++i) {
      const HatchPatternLineRecord& l = patternLines[i];
      o.WriteBitDouble(l.angle);
      o.WriteBitDouble(l.base[0]);
      o.WriteBitDouble(l.base[1]);
      o.WriteBitDouble(l.offset[0]);
      o.WriteBitDouble(l.offset[1]);
      const int32_t dashes = l.dashes && l.dashCount > 0 ? l.dashCount : 0;
      o.WriteBitShort(int16_t(dashes));
      for (int32_t k = 0; k < dashes; ++k) o.WriteBitDouble(l.dashes[k]);
    }
  }
  // Bit 4 on one or more paths calls for a single pixel size after the pattern, which is why the
  // path loop collects it. Paths with flags 2 and 6 give one value, not one per path.
  if (derived) o.WriteBitDouble(pixelSize);
  const int32_t seedsN = seeds && seedCount > 0 ? seedCount : 0;
  o.WriteBitLong(seedsN);
  for (int32_t i = 0; i < seedsN; ++i) o.Write2RawDouble(seeds + 2 * size_t(i));
  WriteObjectHandles(d);
  // The source handles of the paths run on with no separator, in path order. Paths with 2, 0 and 1
  // sources write three handles, which can be shared out again only by the counts in the data.
  // Each handle keeps its own reference code.
  for (int32_t i = 0; i < n; ++i) {
    const HatchBoundaryPath& p = paths[i];
    const int16_t sources = p.sources && p.sourceCount > 0 ? p.sourceCount : 0;
    for (int16_t k = 0; k < sources; ++k) o.WriteHandleRef(HandleValue(p.sources[k].handle), p.sources[k].code);
  }
  return EndDwgObject(d);
}

// Unlike LWPOLYLINE and HATCH, an image needs its class number in R2000 too.
bool ImageEntity::HasDwgForm(const DrawingSession& d) const { return ClassNumber(d.classTable.rasterImage) != 0; }

int32_t ImageEntity::WriteDwgR13(DrawingSession& d) const {
  // Without a raster image class the object has no type: nothing written.
  if (!HasDwgForm(d)) return 1;
  OutputBuffer& o = d.output;
  WriteObjectStart(d, ClassNumber(d.classTable.rasterImage));
  if (!R2000(d)) {
    o.WriteBitLong(0);  // class version
  } else {
    o.WriteBits(uint64_t(classVersion) & 3u, 2);
  }
  o.Write3BitDouble(insertion);
  o.Write3BitDouble(uVector);
  o.Write3BitDouble(vVector);
  o.WriteRawDouble(size[0]);
  o.WriteRawDouble(size[1]);
  o.WriteBitShort(displayFlags);
  o.WriteBit(clipping ? 1 : 0);
  o.WriteRawChar(brightness);
  o.WriteRawChar(contrast);
  o.WriteRawChar(fade);
  o.WriteBitShort(clipType);
  const int32_t n = clipVertices && clipCount > 0 ? clipCount : 0;
  // A rectangle gives its two corners without a count.
  if (clipType != 1) o.WriteBitLong(n);
  // A rectangle writes exactly two points, whatever the array holds. With one vertex the second
  // corner becomes (0, 0); with four, the first two are written. Other clip types write as many
  // points as the count just given.
  const int32_t written = clipType == 1 ? 2 : n;
  for (int32_t i = 0; i < written; ++i) {
    const double zero[2] = {0.0, 0.0};
    o.Write2RawDouble(i < n ? clipVertices + 2 * size_t(i) : zero);
  }
  WriteObjectHandles(d);
  o.WriteHandleRef(HandleValue(imageDefinition), 0);
  o.WriteHandleRef(HandleValue(imageReactor), 0);
  return EndDwgObject(d);
}

}  // namespace tolvex

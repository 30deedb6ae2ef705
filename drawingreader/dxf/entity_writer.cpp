// The DXF entity writers: the mirror of the entity readers.  Each writes
// group 0 with the entity name, the common groups, its subclass marker, its
// own groups in the reference order (radians back to degrees, defaults left
// out) and its extended data.
#include <cstring>

#include "drawingreader/dxf/dxf.h"
#include "drawingreader/dxf/group_writer.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"

namespace tolvex {

using namespace dxfgroup;

namespace {

// Turns entity objects back into DXF groups on the session's output. A typical WriteDxf calls
// Begin for the head, writes its own groups through small helpers that leave out defaults, and
// calls End, which writes the extended data and returns the result. Inserts and polylines go on
// after End with their attributes or vertices and the closing SEQEND. The session is the shared
// state: its output form decides which groups appear, its tables turn handles into names, and its
// extended-data cursor is aimed anew by End. Failed writes are not tested one by one; they show in
// d.output.failed, which becomes -1 at the end.
bool AllZero(const double* p) { return p[0] == 0.0 && p[1] == 0.0 && p[2] == 0.0; }

// A group is a code and a value, so a null text is written as an empty one; leaving the value out
// would put the codes and values after it out of step.
void Text(DrawingSession& d, int32_t code, const char* text) { d.WriteDxfGroup(code, text ? text : ""); }

// A real written only when it differs from its default (compared exactly).
void RealUnless(DrawingSession& d, int32_t code, double v, double byDefault) {
  if (v != byDefault) Real(d, code, v);
}
// The test is made on the radians, before Angle converts the value for the file.
void AngleUnlessZero(DrawingSession& d, int32_t code, double radians) {
  if (radians != 0.0) Angle(d, code, radians);
}
void Int16Unless(DrawingSession& d, int32_t code, int32_t v, int32_t byDefault) {
  if (v != byDefault) Int16(d, code, v);
}

// The name of a block by its handle, or null when no block has it.
const char* BlockName(DrawingSession& d, const DwgHandle& h) {
  const BlockRecordObject* b = d.blockList.FindByHandle(h);
  if (!b) return nullptr;
  // The name held by the block's own entity wins over the one in the record. The result can still
  // be null, so callers test it before they write group 2.
  return b->blockEntity && b->blockEntity->name ? b->blockEntity->name : b->name;
}

// The frame's head: 0 name, common groups, 100 subclass.
void Begin(DrawingSession& d, const EntityObject& e, const char* name, const char* subclass) {
  // The name has to come first: a group 0 is what ends the entity before it for the reader. A null
  // subclass, as SEQEND passes, writes no marker.
  d.WriteDxfGroup(0, name);
  e.WriteDxfCommonGroups(d);
  if (subclass) d.WriteDxfSubclass(subclass);
}

// The frame's end: the extended data of the entity.
int32_t End(DrawingSession& d, const EntityObject& e) {
  // The cursor belongs to the session and may still point at another entity, whose data would then
  // be written here. It takes a non-const pointer while the writers are const, hence the cast.
  d.eedCursor.Reset(const_cast<EntityObject*>(&e));
  e.WriteDxfExtendedData(d);
  // The flag covers the groups written before as well, so one test at the end of an entity is
  // enough.
  return d.output.failed ? -1 : 0;
}

void ThicknessUnlessZero(DrawingSession& d, double thickness) { RealUnless(d, 39, thickness, 0.0); }

// R2000 writes the extrusion always, the other forms unless it is 0,0,1.
void ExtrusionAlwaysInR2000(DrawingSession& d, const EntityObject& e) {
  if (d.R2000Output())
    Point3(d, 210, e.extrusion);
  else
    e.WriteDxfExtrusion(d);
}

// 7 unless the style is STANDARD or has no name.
void StyleUnlessStandard(DrawingSession& d, const DwgHandle& style) {
  const char* name = d.styles.NameOfHandle(style);
  if (name && *name && CompareNoCase(name, "STANDARD") != 0) Text(d, 7, name);
}

}  // namespace

void EntityObject::WriteDxfCommonGroups(DrawingSession& d) const {
  Handle(d, 5, handle);
  // The reactor group must stand before the owner. The reader takes the 330 right after
  // "{ACAD_REACTORS" as the reactor and the 330 after "}" as the owner, so the two stay apart
  // although they share a code.
  if (d.R2000Output() && !HandleIsZero(reactorHandle)) {
    d.WriteDxfGroup(102, "{ACAD_REACTORS");
    Handle(d, 330, reactorHandle);
    d.WriteDxfGroup(102, "}");
  }
  // R12 files have no owners.
  if (!d.R12Output()) Handle(d, 330, owner);
  // These groups have a method of their own because polyline vertices write them too, but with
  // their own handle and owner in front.
  WriteDxfPropertyGroups(d);
}

void EntityObject::WriteDxfPropertyGroups(DrawingSession& d) const {
  d.WriteDxfSubclass("AcDbEntity");
  // The driver marks paper-space entities by the status word 2.
  if (d.dxfSectionsSeen == 2) Int16(d, 67, 1);
  WriteDxfLayer(d);
  const char* lt = d.linetypes.NameOfHandle(linetype);
  // A linetype without a row and ByLayer are both left out, so the group appears only when it
  // names another linetype.
  if (lt && CompareNoCase(lt, "BYLAYER") != 0) Text(d, 6, lt);
  // The defaults that write nothing are colour -1, linetype scale 1.0 and invisible 0. A colour of
  // 0 differs from -1 and is written.
  Int16Unless(d, 62, colour, -1);
  RealUnless(d, 48, linetypeScale, 1.0);
  Int16Unless(d, 60, invisible, 0);
}

void EntityObject::WriteDxfLayer(DrawingSession& d) const {
  // A layer that names no row is left out: an empty name would make the
  // reader add a nameless layer, while without 8 it puts the entity where
  // it puts every entity without a layer.
  if (const char* name = d.layers.NameOfHandle(layer)) Text(d, 8, name);
}

void EntityObject::WriteDxfExtrusion(DrawingSession& d) const {
  // The default direction is 0,0,1, compared exactly; a difference in one coordinate writes the
  // whole point.
  if (extrusion[0] != 0.0 || extrusion[1] != 0.0 || extrusion[2] != 1.0) Point3(d, 210, extrusion);
}

void EntityObject::WriteDxfExtendedData(DrawingSession& d) const {
  EedCursor& c = d.eedCursor;
  EedRecord r;
  std::memset(&r, 0, sizeof r);
  // The outer loop walks the applications and the inner one the items of the current application.
  // Both fill the same record, so the application name has to be written before FirstData replaces
  // it with an item.
  for (int32_t app = c.FirstApplication(d, &r); app == CDB_OK; app = c.NextApplication(d, &r)) {
    Text(d, 1001, r.value.text);
    for (int32_t item = c.FirstData(d, &r); item == CDB_OK; item = c.NextData(d, &r)) {
      switch (r.group) {
        case 1000:
        case 1003:
        case 1005: Text(d, r.group, r.value.text); break;
        case 1002: {
          // The record keeps a 1002 as a single character, so a terminated string is built around
          // it.
          const char one[2] = {r.value.text[0], '\0'};
          Text(d, 1002, one);
          break;
        }
        case 1004:
          // Binary data is no text value, so the code and the data go out in two calls that must
          // stay together.
          d.WriteDxfGroupCode(1004);
          d.WriteDxfBinaryData(r.value.binary.bytes, r.value.binary.count);
          break;
        case 1010:
        case 1011:
        case 1012:
        case 1013: Point3(d, r.group, r.value.point); break;
        case 1040:
        case 1041:
        case 1042: Real(d, r.group, r.value.real); break;
        case 1070: Int16(d, 1070, r.value.int16Value); break;
        case 1071: Int32(d, 1071, r.value.int32Value); break;
        default: break;
      }
    }
  }
}

// A class that does not override this adds nothing to the output and reports success.
int32_t EntityObject::WriteDxf(DrawingSession&) const { return 0; }

int32_t LineEntity::WriteDxf(DrawingSession& d) const {
  Begin(d, *this, "LINE", "AcDbLine");
  ThicknessUnlessZero(d, thickness);
  Point3(d, 10, start);
  Point3(d, 11, end);
  WriteDxfExtrusion(d);
  return End(d, *this);
}

int32_t CircleEntity::WriteDxf(DrawingSession& d) const {
  Begin(d, *this, "CIRCLE", "AcDbCircle");
  ThicknessUnlessZero(d, thickness);
  Point3(d, 10, centre);
  Real(d, 40, radius);
  WriteDxfExtrusion(d);
  return End(d, *this);
}

int32_t ArcEntity::WriteDxf(DrawingSession& d) const {
  Begin(d, *this, "ARC", "AcDbCircle");
  ThicknessUnlessZero(d, thickness);
  Point3(d, 10, centre);
  Real(d, 40, radius);
  // The circle part and the arc part have separate markers: centre and radius belong to the first,
  // the two angles to the second.
  d.WriteDxfSubclass("AcDbArc");
  Angle(d, 50, startAngle);
  Angle(d, 51, endAngle);
  WriteDxfExtrusion(d);
  return End(d, *this);
}

int32_t PointEntity::WriteDxf(DrawingSession& d) const {
  Begin(d, *this, "POINT", "AcDbPoint");
  Point3(d, 10, point);
  ThicknessUnlessZero(d, thickness);
  WriteDxfExtrusion(d);
  AngleUnlessZero(d, 50, xAxisAngle);
  return End(d, *this);
}

int32_t EllipseEntity::WriteDxf(DrawingSession& d) const {
  Begin(d, *this, "ELLIPSE", "AcDbEllipse");
  Point3(d, 10, centre);
  Point3(d, 11, majorAxis);
  ExtrusionAlwaysInR2000(d, *this);
  Real(d, 40, ratio);
  // The parameters stay in radians in the file, so they go out through Real and not through Angle,
  // just as the reader takes them.
  Real(d, 41, startParameter);
  Real(d, 42, endParameter);
  return End(d, *this);
}

int32_t RayEntity::WriteDxf(DrawingSession& d) const {
  // One class serves both entities, and rayFlag chooses the name and the marker together.
  Begin(d, *this, rayFlag ? "RAY" : "XLINE", rayFlag ? "AcDbRay" : "AcDbXline");
  Point3(d, 10, base);
  Point3(d, 11, direction);
  return End(d, *this);
}

namespace {

// 50, 41, 51 and 7 of the text family, each unless default.
void TextAngles(DrawingSession& d, const TextLikeEntity& t) {
  AngleUnlessZero(d, 50, t.rotation);
  RealUnless(d, 41, t.widthFactor, 1.0);
  AngleUnlessZero(d, 51, t.oblique);
  StyleUnlessStandard(d, t.style);
}

void Justification(DrawingSession& d, const TextLikeEntity& t) {
  Int16Unless(d, 71, t.generation, 0);
  Int16Unless(d, 72, t.hjust, 0);
}

}  // namespace

int32_t TextEntity::WriteDxf(DrawingSession& d) const {
  Begin(d, *this, "TEXT", "AcDbText");
  ThicknessUnlessZero(d, thickness);
  Point3(d, 10, insertion);
  Real(d, 40, height);
  Text(d, 1, text);
  TextAngles(d, *this);
  Justification(d, *this);
  // The alignment point is written only for justified text: hjust 1 with vjust 0 writes it, while
  // 0 and 0 leave it out because the insertion point is enough.
  if (hjust != 0 || vjust != 0) Point3(d, 11, alignment);
  WriteDxfExtrusion(d);
  // A TEXT carries the same marker twice; the vertical justification stands under the second one.
  d.WriteDxfSubclass("AcDbText");
  Int16Unless(d, 73, vjust, 0);
  return End(d, *this);
}

int32_t AttdefEntity::WriteDxf(DrawingSession& d) const {
  Begin(d, *this, "ATTDEF", "AcDbText");
  ThicknessUnlessZero(d, thickness);
  Point3(d, 10, insertion);
  Real(d, 40, height);
  Text(d, 1, text);
  TextAngles(d, *this);
  Justification(d, *this);
  Point3(d, 11, alignment);
  WriteDxfExtrusion(d);
  d.WriteDxfSubclass("AcDbAttributeDefinition");
  Text(d, 3, prompt);
  Text(d, 2, tag);
  Int16(d, 70, attributeFlags);
  // In the attribute classes 73 is the field length and 74 the vertical justification, while a
  // TEXT uses 73 for the latter. The readers make the same distinction.
  Int16Unless(d, 73, fieldLength, 0);
  Int16Unless(d, 74, vjust, 0);
  return End(d, *this);
}

int32_t AttribEntity::WriteDxf(DrawingSession& d) const {
  Begin(d, *this, "ATTRIB", "AcDbText");
  ThicknessUnlessZero(d, thickness);
  Point3(d, 10, insertion);
  Real(d, 40, height);
  Text(d, 1, text);
  // The attribute marker comes before the angles and the justification here, whereas ATTDEF writes
  // those first and its marker after them.
  d.WriteDxfSubclass("AcDbAttribute");
  Text(d, 2, tag);
  Int16(d, 70, attributeFlags);
  Int16Unless(d, 73, fieldLength, 0);
  TextAngles(d, *this);
  Justification(d, *this);
  Int16Unless(d, 74, vjust, 0);
  Point3(d, 11, alignment);
  WriteDxfExtrusion(d);
  return End(d, *this);
}

int32_t ShapeEntity::WriteDxf(DrawingSession& d) const {
  Begin(d, *this, "SHAPE", "AcDbShape");
  ThicknessUnlessZero(d, thickness);
  Point3(d, 10, insertion);
  Real(d, 40, size);
  // An entity without a shape name of its own gives the name of its style; if that is null as
  // well, Text writes an empty value.
  Text(d, 2, shapeName ? shapeName : d.styles.NameOfHandle(style));
  AngleUnlessZero(d, 50, rotation);
  RealUnless(d, 41, widthFactor, 1.0);
  AngleUnlessZero(d, 51, oblique);
  WriteDxfExtrusion(d);
  return End(d, *this);
}

int32_t MtextEntity::WriteDxf(DrawingSession& d) const {
  Begin(d, *this, "MTEXT", "AcDbMText");
  Point3(d, 10, insertion);
  Real(d, 40, height);
  Real(d, 41, referenceWidth);
  Int16(d, 71, attachment);
  Int16(d, 72, drawingDirection);
  Text(d, 1, text);
  // Line spacing goes only into the R2000 form.
  if (d.R2000Output()) {
    Int16(d, 73, spacingStyle);
    Real(d, 44, spacingFactor);
  }
  StyleUnlessStandard(d, style);
  Point3(d, 210, extrusion);
  // A zero vector gives no direction, so it is left out.
  if (!AllZero(xAxis)) Point3(d, 11, xAxis);
  RealUnless(d, 42, characterWidth, 13.2717);
  RealUnless(d, 43, verticalHeight, 0.0);
  AngleUnlessZero(d, 50, rotation);
  return End(d, *this);
}

int32_t CornersEntity::WriteDxf(DrawingSession& d) const {
  // TRACE and SOLID share this writer and the marker, so only the name depends on the type code.
  Begin(d, *this, TypeCode() == 7 ? "TRACE" : "SOLID", "AcDbTrace");
  // The corner number is added to the code, as the reader expects: corners[2] goes out from code
  // 12.
  for (int i = 0; i < 4; ++i) Point3(d, 10 + i, corners[i]);
  ThicknessUnlessZero(d, thickness);
  WriteDxfExtrusion(d);
  return End(d, *this);
}

int32_t Face3dEntity::WriteDxf(DrawingSession& d) const {
  Begin(d, *this, "3DFACE", "AcDbFace");
  for (int i = 0; i < 4; ++i) Point3(d, 10 + i, corners[i]);
  Int16(d, 70, invisibleEdges);
  return End(d, *this);
}

int32_t SeqendEntity::WriteDxf(DrawingSession& d) const {
  Begin(d, *this, "SEQEND", nullptr);
  return End(d, *this);
}

// Writes its groups without Begin and End, since the end of a block carries only handle, owner,
// space and layer: no linetype, colour or extended data.
int32_t EndblkEntity::WriteDxf(DrawingSession& d) const {
  d.WriteDxfGroup(0, "ENDBLK");
  Handle(d, 5, handle);
  if (d.R2000Output()) Handle(d, 330, owner);
  d.WriteDxfSubclass("AcDbEntity");
  if (d.dxfSectionsSeen == 2) Int16(d, 67, 1);
  WriteDxfLayer(d);
  d.WriteDxfSubclass("AcDbBlockEnd");
  return d.output.failed ? -1 : 0;
}

int32_t InsertEntity::WriteDxf(DrawingSession& d) const {
  Begin(d, *this, "INSERT", "AcDbBlockReference");
  // The 66 announces that ATTRIB entities follow. The same field decides below whether they are
  // written, so the flag and the output agree.
  Int16Unless(d, 66, attribsFollow, 0);
  if (const char* name = BlockName(d, block)) Text(d, 2, name);
  Point3(d, 10, insertion);
  // The three factors use codes 41, 42 and 43; a scale of 1, 2, 1 writes just 42.
  for (int i = 0; i < 3; ++i) RealUnless(d, 41 + i, scale[i], 1.0);
  AngleUnlessZero(d, 50, rotation);
  Int16Unless(d, 70, columns, 1);
  Int16Unless(d, 71, rows, 1);
  RealUnless(d, 44, columnSpacing, 0.0);
  RealUnless(d, 45, rowSpacing, 0.0);
  WriteDxfExtrusion(d);
  // The insert's groups and extended data must be complete before the first attribute, because the
  // attribute's group 0 ends the insert.
  int32_t rc = End(d, *this);
  if (!attribsFollow) return rc;
  // The attributes form a chain through next. The walk stops at the first one that fails, and
  // SEQEND is then left out too.
  for (const EntityObject* a = firstAttrib; a && rc == 0; a = a->next) rc = a->WriteDxf(d);
  if (seqend && rc == 0) rc = seqend->WriteDxf(d);
  return rc;
}

int32_t ToleranceEntity::WriteDxf(DrawingSession& d) const {
  Begin(d, *this, "TOLERANCE", "AcDbFcf");
  Text(d, 3, d.dimStyles.NameOfHandle(style));
  Point3(d, 10, insertion);
  Text(d, 1, text);
  WriteDxfExtrusion(d);
  if (!AllZero(xAxis)) Point3(d, 11, xAxis);
  return End(d, *this);
}

int32_t LeaderEntity::WriteDxf(DrawingSession& d) const {
  Begin(d, *this, "LEADER", "AcDbLeader");
  Text(d, 3, d.dimStyles.NameOfHandle(style));
  Int16(d, 71, arrowhead);
  Int16(d, 72, pathType);
  Int16(d, 73, creation);
  Int16(d, 74, hooklineDirection);
  Real(d, 40, textHeight);
  Real(d, 41, textWidth);
  Int16(d, 76, vertexCount);
  // Vertices are stored as flat triples, so vertex 2 starts at element 6.
  for (int32_t i = 0; vertices && i < vertexCount; ++i) Point3(d, 10, vertices + 3 * i);
  Int16(d, 77, leaderColour);
  if (!HandleIsZero(annotation)) Handle(d, 340, annotation);
  WriteDxfExtrusion(d);
  Point3(d, 211, horizontalDirection);
  Point3(d, 212, blockOffset);
  // A zero offset is left out in R2000 only; the other forms get the group in both cases.
  if (!(d.R2000Output() && AllZero(annotationOffset))) Point3(d, 213, annotationOffset);
  return End(d, *this);
}

int32_t ViewportEntity::WriteDxf(DrawingSession& d) const {
  Begin(d, *this, "VIEWPORT", "AcDbViewport");
  Point3(d, 10, centre);
  Real(d, 40, width);
  Real(d, 41, height);
  Int16(d, 68, status);
  Int16(d, 69, id);
  return End(d, *this);
}

int32_t MlineEntity::WriteDxf(DrawingSession& d) const {
  Begin(d, *this, "MLINE", "AcDbMline");
  // The style goes out by name and by handle; the name is skipped when no row has that handle.
  if (const char* name = d.mlineStyles.NameOfHandle(style)) Text(d, 2, name);
  Handle(d, 340, style);
  Real(d, 40, scale);
  Int16(d, 70, justification);
  Int16(d, 71, flags);
  Int16(d, 72, vertexCount);
  Int16(d, 73, lineCount);
  Point3(d, 10, start);
  ExtrusionAlwaysInR2000(d, *this);
  for (int32_t v = 0; vertices && v < vertexCount; ++v) {
    const MlineVertexRecord& x = vertices[v];
    Point3(d, 11, x.point);
    Point3(d, 12, x.direction);
    Point3(d, 13, x.miter);
    // Each line at each vertex writes a 74 and a 75, even with nothing behind them: 2 vertices of
    // 3 lines give 6 pairs. A reader can match the values to their line only by this order.
    for (int32_t l = 0; l < lineCount; ++l) {
      const MlineLineParams* p = x.lines ? &x.lines[l] : nullptr;
      const int32_t segments = p && p->segments ? p->segmentCount : 0;
      const int32_t fills = p && p->fills ? p->fillCount : 0;
      // A negative count is written as 0, in step with the loop below, which then writes no value.
      Int16(d, 74, segments > 0 ? segments : 0);
      for (int32_t k = 0; k < segments; ++k) Real(d, 41, p->segments[k]);
      Int16(d, 75, fills > 0 ? fills : 0);
      for (int32_t k = 0; k < fills; ++k) Real(d, 42, p->fills[k]);
    }
  }
  return End(d, *this);
}

int32_t SplineEntity::WriteDxf(DrawingSession& d) const {
  Begin(d, *this, "SPLINE", "AcDbSpline");
  ExtrusionAlwaysInR2000(d, *this);
  Int16(d, 70, flags);
  Int16(d, 71, degree);
  // An array that is absent counts as 0, so the three counts agree with the loops below, which
  // write nothing for it.
  Int16(d, 72, knots ? knotCount : 0);
  Int16(d, 73, controlPoints ? controlCount : 0);
  Int16(d, 74, fitPoints ? fitCount : 0);
  RealUnless(d, 43, controlTolerance, 0.0000001);
  RealUnless(d, 44, fitTolerance, 0.0000000001);
  Point3(d, 12, startTangent);
  Point3(d, 13, endTangent);
  for (int32_t i = 0; knots && i < knotCount; ++i) Real(d, 40, knots[i]);
  // The reader counts a spline whose control points come with 41 groups
  // as weighted: the weights go with the weighted splines only.
  for (int32_t i = 0; controlPoints && i < controlCount; ++i) {
    // The weight goes out just before its point. A weighted spline without a weight array gets 1.0
    // for its points, which keeps weights and points equal in number.
    if (weighted) Real(d, 41, weights ? weights[i] : 1.0);
    Point3(d, 10, controlPoints + 3 * i);
  }
  for (int32_t i = 0; fitPoints && i < fitCount; ++i) Point3(d, 11, fitPoints + 3 * i);
  return End(d, *this);
}

int32_t LwpolylineEntity::WriteDxf(DrawingSession& d) const {
  Begin(d, *this, "LWPOLYLINE", "AcDbPolyline");
  const int32_t count = vertices ? vertexCount : 0;
  Int32(d, 90, count);
  const int32_t dxfFlags = DxfFlags(d);
  // R2000 gets the flags and the constant width even when they are 0; the other forms leave zeros
  // out.
  if (d.R2000Output()) {
    Int16(d, 70, dxfFlags);
    Real(d, 43, constantWidth);
  } else {
    Int16Unless(d, 70, dxfFlags, 0);
    RealUnless(d, 43, constantWidth, 0.0);
  }
  RealUnless(d, 38, elevation, 0.0);
  ThicknessUnlessZero(d, thickness);
  for (int32_t i = 0; i < count; ++i) {
    // A vertex is a pair of x and y, so vertex 3 lies at elements 6 and 7. The height is common to
    // the whole polyline and was written as 38.
    Real(d, 10, vertices[2 * i]);
    Real(d, 20, vertices[2 * i + 1]);
    // The width and bulge arrays can be shorter than the vertex array, so each has its own bound:
    // with 5 vertices and 3 bulges, the last two vertices write no 42. Widths need both arrays, as
    // 40 and 41 go out together.
    if (i < widthCount && startWidths && endWidths) {
      Real(d, 40, startWidths[i]);
      Real(d, 41, endWidths[i]);
    }
    if (i < bulgeCount && bulges) Real(d, 42, bulges[i]);
  }
  WriteDxfExtrusion(d);
  return End(d, *this);
}

int32_t ImageEntity::WriteDxf(DrawingSession& d) const {
  Begin(d, *this, "IMAGE", "AcDbRasterImage");
  Point3(d, 10, insertion);
  Point3(d, 11, uVector);
  Point3(d, 12, vVector);
  Real(d, 13, size[0]);
  Real(d, 23, size[1]);
  Handle(d, 340, imageDefinition);
  Int16(d, 70, displayFlags);
  // The reader takes 280 to 283 as 16-bit values in both forms.
  Int16(d, 280, clipping);
  Int16(d, 281, brightness);
  Int16(d, 282, contrast);
  Int16(d, 283, fade);
  Handle(d, 360, imageReactor);
  Int16(d, 71, clipType);
  // Without a vertex array the count is 0, which matches the loop that then writes no point.
  const int32_t clips = clipVertices ? clipCount : 0;
  Int32(d, 91, clips);
  for (int32_t i = 0; i < clips; ++i) Point2(d, 14, clipVertices + 2 * i);
  return End(d, *this);
}

namespace {

void WriteEdge(DrawingSession& d, const HatchEdgeRecord& e) {
  Int16(d, 72, e.type);
  // The type tells which pointer of e.edge is in use, so it has to be tested before one is
  // followed. The null tests cover an edge that has a type but no data.
  switch (e.type) {
    case 1:
      if (!e.edge.line) break;
      Point2(d, 10, e.edge.line->start);
      Point2(d, 11, e.edge.line->end);
      break;
    case 2:
      if (!e.edge.arc) break;
      Point2(d, 10, e.edge.arc->centre);
      Real(d, 40, e.edge.arc->radius);
      Angle(d, 50, e.edge.arc->startAngle);
      Angle(d, 51, e.edge.arc->endAngle);
      Int16(d, 73, e.edge.arc->counterClockwise);
      break;
    case 3:
      if (!e.edge.ellipse) break;
      Point2(d, 10, e.edge.ellipse->centre);
      Point2(d, 11, e.edge.ellipse->majorAxis);
      Real(d, 40, e.edge.ellipse->ratio);
      // Angles of a hatch ellipse are converted to degrees, unlike the parameters of an ELLIPSE
      // entity.
      Angle(d, 50, e.edge.ellipse->startAngle);
      Angle(d, 51, e.edge.ellipse->endAngle);
      Int16(d, 73, e.edge.ellipse->counterClockwise);
      break;
    case 4: {
      if (!e.edge.spline) break;
      const HatchSplineEdge& s = *e.edge.spline;
      const int32_t knots = s.knots ? s.knotCount : 0;
      const int32_t controls = s.controlPoints ? s.controlCount : 0;
      Int32(d, 94, s.degree);
      Int16(d, 73, s.rational);
      Int16(d, 74, s.periodic);
      Int32(d, 95, knots);
      Int32(d, 96, controls);
      for (int32_t i = 0; i < knots; ++i) Real(d, 40, s.knots[i]);
      // The reader takes the weights in order: when one is not 1.0, every
      // control point gets its weight.
      bool weighted = false;
      // Weights of 1, 1 and 0.5 set the flag and give all three points a 42, while 1, 1 and 1
      // write none. Without an array the flag stays false, so the loop below never touches a null
      // pointer.
      for (int32_t i = 0; s.weights && i < controls; ++i) weighted = weighted || s.weights[i] != 1.0;
      for (int32_t i = 0; i < controls; ++i) {
        Point2(d, 10, s.controlPoints + 2 * i);
        if (weighted) Real(d, 42, s.weights[i]);
      }
      break;
    }
    default: break;
  }
}

void WritePath(DrawingSession& d, const HatchBoundaryPath& p) {
  // The cast keeps a set top bit of the 16-bit flags from making the 32-bit value negative.
  Int32(d, 92, static_cast<uint16_t>(p.flags));
  // This bit says which member of p.path holds the boundary: one polyline when set, a list of
  // edges when not.
  if (p.flags & 2) {
    const HatchPolylinePathRecord* pl = p.path.polyline;
    const int32_t n = pl && pl->vertices ? pl->vertexCount : 0;
    Int16(d, 72, pl ? pl->hasBulges : 0);
    Int16(d, 73, pl ? pl->closed : 0);
    Int32(d, 93, n);
    for (int32_t i = 0; i < n; ++i) {
      Point2(d, 10, pl->vertices + 2 * i);
      // pl is not null inside this loop, because n is above 0 only when the polyline and its
      // vertices exist.
      const double bulge = pl->bulges ? pl->bulges[i] : 0.0;
      // The reader takes the bulges in order: with the has-bulges flag
      // every vertex gets its bulge.
      if (bulge != 0.0 || pl->hasBulges) Real(d, 42, bulge);
    }
  } else {
    const int32_t n = p.path.edges ? p.edgeCount : 0;
    Int32(d, 93, n);
    for (int32_t i = 0; i < n; ++i) WriteEdge(d, p.path.edges[i]);
  }
  // The handles of the source objects close the path, after either kind of boundary.
  const int32_t sources = p.sources ? p.sourceCount : 0;
  Int32(d, 97, sources);
  for (int32_t i = 0; i < sources; ++i) Handle(d, 330, p.sources[i].handle);
}

}  // namespace

int32_t HatchEntity::WriteDxf(DrawingSession& d) const {
  Begin(d, *this, "HATCH", "AcDbHatch");
  // The hatch keeps only a height, so x and y of this point are 0 and z is the elevation.
  d.WriteDxfPoint(10, 0.0, 0.0, elevation);
  Point3(d, 210, extrusion);
  Text(d, 2, patternName);
  Int16(d, 70, solidFill);
  Int16(d, 71, associative);
  const int32_t paths_ = paths ? pathCount : 0;
  // The count must come before the paths: it tells a reader how many groups of boundary data to
  // expect before the style in 75.
  Int32(d, 91, paths_);
  for (int32_t i = 0; i < paths_; ++i) WritePath(d, paths[i]);
  Int16(d, 75, hatchStyle);
  Int16(d, 76, patternType);
  Angle(d, 52, patternAngle);
  Real(d, 41, patternScale);
  Int16(d, 77, 1);
  const int32_t lines = patternLines ? patternLineCount : 0;
  Int16(d, 78, lines);
  for (int32_t i = 0; i < lines; ++i) {
    const HatchPatternLineRecord& l = patternLines[i];
    Angle(d, 53, l.angle);
    Real(d, 43, l.base[0]);
    Real(d, 44, l.base[1]);
    Real(d, 45, l.offset[0]);
    Real(d, 46, l.offset[1]);
    // A missing array or a negative count gives 0 dashes, and 79 is still written so that each
    // pattern line has the same layout.
    const int32_t dashes = l.dashes && l.dashCount > 0 ? l.dashCount : 0;
    Int16(d, 79, dashes);
    for (int32_t k = 0; k < dashes; ++k) Real(d, 49, l.dashes[k]);
  }
  // The pixel size goes out only when positive.
  if (pixelSize > 0.0) Real(d, 47, pixelSize);
  const int32_t seeds_ = seeds ? seedCount : 0;
  Int32(d, 98, seeds_);
  for (int32_t i = 0; i < seeds_; ++i) Point2(d, 10, seeds + 2 * i);
  return End(d, *this);
}

int32_t DimensionEntity::WriteDxf(DrawingSession& d) const {
  Begin(d, *this, "DIMENSION", "AcDbDimension");
  if (const char* name = BlockName(d, block)) Text(d, 2, name);
  // Points keep their code as their index: points[k] is written at 10 + k, so points[5] becomes
  // group 15. The cases below follow the same rule.
  Point3(d, 10, points[0]);
  Point3(d, 11, points[1]);
  const int32_t type = DxfType();
  Int16(d, 70, type);
  // Null means no user text and writes nothing; an empty text is still written.
  if (userText) Text(d, 1, userText);
  AngleUnlessZero(d, 53, rotation);
  WriteDxfExtrusion(d);
  if (d.R2000Output()) {
    Int16(d, 71, attachment);
    Real(d, 42, measurement);
    const char* style_ = d.dimStyles.NameOfHandle(style);
    if (style_ && *style_) Text(d, 3, style_);
  }
  // The type written in 70 also picks the marker and the points that follow, so the two cannot
  // disagree.
  switch (type) {
    case 33:
      d.WriteDxfSubclass("AcDbAlignedDimension");
      // An aligned dimension leaves this point out when it is 0,0,0, whereas the default case
      // writes it regardless.
      if (!AllZero(points[2])) Point3(d, 12, points[2]);
      Point3(d, 13, points[3]);
      Point3(d, 14, points[4]);
      break;
    case 34:
    case 37:
      d.WriteDxfSubclass("AcDb3PointAngularDimension");
      for (int i = 3; i <= 6; ++i) Point3(d, 10 + i, points[i]);
      break;
    case 35:
    case 36:
      d.WriteDxfSubclass(type == 35 ? "AcDbDiametricDimension" : "AcDbRadialDimension");
      Point3(d, 15, points[5]);
      Real(d, 40, leaderLength);
      break;
    case 38:
    case 102:
      d.WriteDxfSubclass("AcDbOrdinateDimension");
      Point3(d, 13, points[3]);
      Point3(d, 14, points[4]);
      break;
    // Other types are written as rotated dimensions: the points and angles stand under the aligned
    // marker, and the rotated marker follows them with no groups of its own.
    default:
      d.WriteDxfSubclass("AcDbAlignedDimension");
      Point3(d, 12, points[2]);
      Point3(d, 13, points[3]);
      Point3(d, 14, points[4]);
      Angle(d, 50, dimensionRotation);
      Angle(d, 52, obliqueAngle);
      d.WriteDxfSubclass("AcDbRotatedDimension");
      break;
  }
  return End(d, *this);
}

// POLYLINE and its VERTEX entities.

int32_t PolylineEntity::WriteDxf(DrawingSession& d) const {
  // The bits are tested in the order 8, 16, 64, and the first one set decides; with none of them
  // the polyline is a 2D one.
  const char* subclass = (flags & 8)    ? "AcDb3dPolyline"
                         : (flags & 16) ? "AcDbPolygonMesh"
                         : (flags & 64) ? "AcDbPolyFaceMesh"
                                        : "AcDb2dPolyline";
  Begin(d, *this, "POLYLINE", subclass);
  // Vertex entities and SEQEND follow, so the flag is written without a test.
  Int16(d, 66, 1);
  d.WriteDxfPoint(10, 0.0, 0.0, elevation);
  ThicknessUnlessZero(d, thickness);
  Int16Unless(d, 70, flags, 0);
  RealUnless(d, 40, startWidth, 0.0);
  RealUnless(d, 41, endWidth, 0.0);
  Int16Unless(d, 71, m, 0);
  Int16Unless(d, 72, n, 0);
  Int16Unless(d, 73, mDensity, 0);
  Int16Unless(d, 74, nDensity, 0);
  Int16Unless(d, 75, curveType, 0);
  WriteDxfExtrusion(d);
  // The polyline's extended data goes out here, before the first VERTEX, whose group 0 ends the
  // POLYLINE.
  int32_t rc = End(d, *this);
  // kind decides which slot array of the vertex blocks is read: v2, face or v3. It must match the
  // way the blocks were filled.
  if (kind == 15)
    WriteDxfVertices2d(d);
  else if (kind == 29)
    WriteDxfFaceVertices(d);
  else
    WriteDxfVertices3d(d);
  if (seqend) rc = seqend->WriteDxf(d);
  // The vertex writers return nothing, so the flag is tested once more to catch a failure among
  // them.
  return d.output.failed ? -1 : rc;
}

void PolylineEntity::WriteDxfVertexCommonGroups(DrawingSession& d) const {
  // The owner of a vertex is the polyline, so its 330 holds the polyline's handle and not the
  // polyline's owner. The layer, colour and other properties are the polyline's as well.
  if (d.R2000Output()) Handle(d, 330, handle);
  WriteDxfPropertyGroups(d);
}

namespace {

// The start of each VERTEX: 0, its handle, the polyline's common groups.
void VertexHead(DrawingSession& d, const PolylineEntity& p, const DwgHandle& handle) {
  d.WriteDxfGroup(0, "VERTEX");
  Handle(d, 5, handle);
  p.WriteDxfVertexCommonGroups(d);
}

// Each VERTEX ends with the polyline's extended data.
void VertexEnd(DrawingSession& d, const PolylineEntity& p) { End(d, p); }

}  // namespace

void PolylineEntity::WriteDxfVertices2d(DrawingSession& d) const {
  // Vertices live in a chain of blocks, and count tells how many slots of a block are in use.
  // Walking the blocks and slots in order keeps the vertex order in the file.
  for (const VertexBlock* b = firstBlock; b; b = b->next) {
    for (uint16_t i = 0; i < b->count; ++i) {
      const Vertex2dSlot& v = b->v2[i];
      VertexHead(d, *this, v.handle);
      d.WriteDxfSubclass("AcDbVertex");
      d.WriteDxfSubclass("AcDb2dVertex");
      Point3(d, 10, v.point);
      RealUnless(d, 40, v.startWidth, 0.0);
      RealUnless(d, 41, v.endWidth, 0.0);
      RealUnless(d, 42, v.bulge, 0.0);
      Int16Unless(d, 70, v.flags, 0);
      AngleUnlessZero(d, 50, v.tangent);
      VertexEnd(d, *this);
    }
  }
}

void PolylineEntity::WriteDxfVertices3d(DrawingSession& d) const {
  for (const VertexBlock* b = firstBlock; b; b = b->next) {
    for (uint16_t i = 0; i < b->count; ++i) {
      const Vertex3dSlot& v = b->v3[i];
      VertexHead(d, *this, v.handle);
      d.WriteDxfSubclass("AcDbVertex");
      // 3D polylines and polygon meshes share the slot layout and this writer; only the marker
      // differs.
      d.WriteDxfSubclass((flags & 8) ? "AcDb3dPolylineVertex" : "AcDbPolygonMeshVertex");
      Point3(d, 10, v.point);
      Int16Unless(d, 70, v.flags, 0);
      VertexEnd(d, *this);
    }
  }
}

void PolylineEntity::WriteDxfFaceVertices(DrawingSession& d) const {
  for (const VertexBlock* b = firstBlock; b; b = b->next) {
    for (uint16_t i = 0; i < b->count; ++i) {
      const FaceVertexSlot& v = b->face[i];
      VertexHead(d, *this, v.handle);
      // Entry kind 13 is a location, where the first element of flagsOrIndexes holds the flags. In
      // other entries the four elements are the vertex indexes of a face.
      if (v.entryKind == 13) {
        d.WriteDxfSubclass("AcDbVertex");
        d.WriteDxfSubclass("AcDbPolyFaceMeshVertex");
        Point3(d, 10, v.point);
        Int16Unless(d, 70, v.flagsOrIndexes[0], 0);
      } else {
        d.WriteDxfSubclass("AcDbFaceRecord");
        // A face has no position of its own, but the VERTEX still gets its point, at the origin.
        d.WriteDxfPoint(10, 0.0, 0.0, 0.0);
        Int16(d, 70, 128);
        // Indexes of 0 are left out: 1, 2, 3, 0 writes a triangle as 71, 72 and 73.
        for (int k = 0; k < 4; ++k) Int16Unless(d, 71 + k, v.flagsOrIndexes[k], 0);
      }
      VertexEnd(d, *this);
    }
  }
}

}  // namespace tolvex

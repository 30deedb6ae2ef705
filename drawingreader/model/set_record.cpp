// SetRecord: the inverse of GetRecord.  Each class checks the pointers it
// needs, takes the record's head (with a new own handle) and stores each
// tail field back into the field it was read from.  Strings are copied into
// the drawing's pool; arrays are taken over by pointer and stay owned by
// whoever allocated them.
#include <cstring>

#include "drawingreader/model/entity.h"
#include "drawingreader/model/lineweight.h"
#include "drawingreader/model/session.h"

namespace tolvex {

namespace {

// The count is fixed at three doubles and neither pointer is tested, so both sides must be real
// arrays of at least that length that do not overlap.
void Copy3(double* to, const double* from) { std::memcpy(to, from, 3 * sizeof(double)); }
void Copy2(double* to, const double* from) { std::memcpy(to, from, 2 * sizeof(double)); }

// A null string stays null instead of becoming an empty one, so a field filled through here still
// tells an absent text from an empty one. The pool copy frees the entity from the lifetime of the
// record's string.
const char* PoolCopy(DrawingSession& d, const char* text) { return text ? d.pool->CopyString(text) : nullptr; }

// Used for handles a record may leave out. Handles a class cannot do without are tested for null
// in its SetRecord and then dereferenced directly.
DwgHandle HandleOr0(const DwgHandle* h) { return h ? *h : DwgHandle{}; }

// The text family's fields shared by TEXT, ATTDEF and ATTRIB records: the
// tails have the same order from the insertion point on.
template <typename Tail>
void TakeTextTail(DrawingSession& d, TextLikeEntity& e, const Tail& t, const char* text) {
  Copy3(e.insertion, t.insertion);
  e.height = t.height;
  // The string comes as its own argument because the TEXT tail calls it text while the ATTDEF and
  // ATTRIB tails call it value. All three callers have refused a null one by now.
  e.text = PoolCopy(d, text);
  e.rotation = t.rotation;
  e.widthFactor = t.widthFactor;
  e.oblique = t.oblique;
  e.generation = t.generation;
  e.hjust = t.hjust;
  e.vjust = t.vjust;
  Copy3(e.alignment, t.alignment);
  // TEXT and ATTRIB records may come without a style and then get a zero handle; ATTDEF has
  // already refused that case.
  e.style = HandleOr0(t.style);
}

// A class the drawing's class table does not have yet is registered under
// the next free class number.
void RegisterClass(DrawingSession& d, dwg13::ClassSlot& slot, const char* className, const char* application,
                   const char* dxfName) {
  // A number of 500 or more means the slot is registered already, so later entities of the same
  // class leave its number, names and flags alone.
  if (slot.classNumber >= 500) return;
  dwg13::ClassTable& t = d.classTable;
  // The search starts at nextClassNumber, or at 500 if that is lower, and the two loops below push
  // it past every number in use. With nextClassNumber 0, lwpolyline at 500 and another class at
  // 503, next goes 500, 501, 504; the slot gets 504 and nextClassNumber becomes 505. Gaps such as
  // 501 are not filled.
  int32_t next = t.nextClassNumber < 500 ? 500 : t.nextClassNumber;
  for (const dwg13::ClassSlot* s : {&t.lwpolyline, &t.ole2frame, &t.rasterImage, &t.polyline, &t.hatch})
    if (s->classNumber >= next) next = s->classNumber + 1;
  for (const dwg13::ClassNode& n : t.others())
    if (n.classNumber >= next) next = n.classNumber + 1;
  slot.className = className;
  slot.applicationName = application;
  slot.dxfName = dxfName;
  slot.classNumber = static_cast<int16_t>(next);
  slot.version = 0;
  slot.proxyFlags = 0;
  slot.itemClassId = 498;
  slot.wasAProxy = 0;
  slot.isAnEntity = 1;
  t.nextClassNumber = static_cast<int16_t>(next + 1);
}

}  // namespace

// Callers run this only after their own null checks, because it draws a handle and overwrites the
// entity: a refused record thus costs no handle and leaves the entity as it was. Reactors and
// extended data are cleared, not carried over. Tails with their own elevation, thickness or
// extrusion must be stored after this call, or the head's values would win.
void EntityObject::TakeRecordHeader(DrawingSession& d, const DxfEntityRecord* r) {
  handle = d.AllocateHandle();
  // A record without a layer goes to the drawing's default layer, whereas one without a linetype
  // just gets a zero handle.
  layer = r->layer ? *r->layer : d.defaultLayerHandle;
  linetype = HandleOr0(r->linetype);
  reactorCount = 0;
  reactors = nullptr;
  elevation = r->elevation;
  thickness = r->thickness;
  colour = r->colour;
  // Zero stands for a scale that was not given and becomes 1.0; other values, negative ones
  // included, pass unchanged.
  linetypeScale = r->linetypeScale == 0.0 ? 1.0 : r->linetypeScale;
  Copy3(extrusion, r->extrusion);
  eed = nullptr;
  invisible = r->invisible;
  // LineweightToIndex takes the weight by address, so it works on a local copy of the const
  // record's value, and lineweight is stored from that local after the call.
  int16_t weight = r->lineweight;
  lineweightIndex = LineweightToIndex(&weight);
  lineweight = weight;
}

// Classes without an override end up here: the record is refused and the entity is not touched.
int32_t EntityObject::SetRecord(DrawingSession&, const DxfEntityRecord*) { return CDB_UNSUPPORTED_ENTITY; }

// The entity's class decides which tail is read, and r->type is not compared with it, so the
// caller must pair a LINE record with a LineEntity. The same holds for the other classes below.
int32_t LineEntity::SetRecord(DrawingSession& d, const DxfEntityRecord* r) {
  TakeRecordHeader(d, r);
  Copy3(start, r->line.start);
  Copy3(end, r->line.end);
  return CDB_OK;
}

int32_t PointEntity::SetRecord(DrawingSession& d, const DxfEntityRecord* r) {
  TakeRecordHeader(d, r);
  Copy3(point, r->point.point);
  xAxisAngle = r->point.xAxisAngle;
  return CDB_OK;
}

int32_t CircleEntity::SetRecord(DrawingSession& d, const DxfEntityRecord* r) {
  TakeRecordHeader(d, r);
  Copy3(centre, r->circle.centre);
  radius = r->circle.radius;
  return CDB_OK;
}

int32_t ArcEntity::SetRecord(DrawingSession& d, const DxfEntityRecord* r) {
  TakeRecordHeader(d, r);
  Copy3(centre, r->arc.centre);
  radius = r->arc.radius;
  startAngle = r->arc.startAngle;
  endAngle = r->arc.endAngle;
  return CDB_OK;
}

int32_t CornersEntity::SetRecord(DrawingSession& d, const DxfEntityRecord* r) {
  TakeRecordHeader(d, r);
  for (int i = 0; i < 4; ++i) Copy3(corners[i], r->trace.corners[i]);
  return CDB_OK;
}

int32_t Face3dEntity::SetRecord(DrawingSession& d, const DxfEntityRecord* r) {
  // The base call takes the head and the four corners through r->trace, so a face record must have
  // its corners where the trace tail has them. Its result can be ignored because it returns CDB_OK
  // on every path.
  CornersEntity::SetRecord(d, r);
  invisibleEdges = r->face.invisibleEdges;
  return CDB_OK;
}

int32_t RayEntity::SetRecord(DrawingSession& d, const DxfEntityRecord* r) {
  TakeRecordHeader(d, r);
  // The flag is derived from the record type: 19 gives 1 and any other type gives 0, with both
  // kinds sharing the ray tail.
  rayFlag = r->type == 19 ? 1 : 0;
  Copy3(base, r->ray.base);
  Copy3(direction, r->ray.direction);
  return CDB_OK;
}

int32_t EllipseEntity::SetRecord(DrawingSession& d, const DxfEntityRecord* r) {
  TakeRecordHeader(d, r);
  Copy3(centre, r->ellipse.centre);
  Copy3(majorAxis, r->ellipse.majorAxis);
  ratio = r->ellipse.ratio;
  startParameter = r->ellipse.startParameter;
  endParameter = r->ellipse.endParameter;
  return CDB_OK;
}

int32_t TextEntity::SetRecord(DrawingSession& d, const DxfEntityRecord* r) {
  // Only a null pointer is refused; an empty string is accepted and copied.
  if (!r->text.text) return CDB_INVALID_TEXT;
  TakeRecordHeader(d, r);
  TakeTextTail(d, *this, r->text, r->text.text);
  return CDB_OK;
}

int32_t AttdefEntity::SetRecord(DrawingSession& d, const DxfEntityRecord* r) {
  const DxfAttdefTail& t = r->attdef;
  // When both value and style are null, this first test decides the code returned,
  // CDB_INVALID_TEXT.
  if (!t.value) return CDB_INVALID_TEXT;
  if (!t.style) return CDB_INVALID_TEXT_STYLE;
  TakeRecordHeader(d, r);
  TakeTextTail(d, *this, t, t.value);
  // A null prompt or tag leaves the entity's present one in place, where a plain PoolCopy
  // assignment would clear it.
  if (t.prompt) prompt = PoolCopy(d, t.prompt);
  if (t.tag) tag = PoolCopy(d, t.tag);
  // Only the low byte of the flags survives, so 0x104 would be stored as 4.
  attributeFlags = static_cast<uint8_t>(t.flags);
  fieldLength = t.fieldLength;
  return CDB_OK;
}

int32_t AttribEntity::SetRecord(DrawingSession& d, const DxfEntityRecord* r) {
  const DxfAttribTail& t = r->attrib;
  if (!t.value) return CDB_INVALID_TEXT;
  TakeRecordHeader(d, r);
  TakeTextTail(d, *this, t, t.value);
  if (t.tag) tag = PoolCopy(d, t.tag);
  attributeFlags = static_cast<uint8_t>(t.flags);
  fieldLength = t.fieldLength;
  return CDB_OK;
}

int32_t ShapeEntity::SetRecord(DrawingSession& d, const DxfEntityRecord* r) {
  const DxfShapeTail& t = r->shape;
  // The style is dereferenced below, so it has to be tested here, before the head is taken.
  if (!t.style) return CDB_INVALID_TEXT_STYLE;
  TakeRecordHeader(d, r);
  Copy3(insertion, t.insertion);
  size = t.size;
  shapeNumber = t.shapeNumber;
  styleNumber = t.styleNumber;
  style = *t.style;
  rotation = t.rotation;
  widthFactor = t.widthFactor;
  oblique = t.oblique;
  return CDB_OK;
}

int32_t InsertEntity::SetRecord(DrawingSession& d, const DxfEntityRecord* r) {
  const DxfInsertTail& t = r->insert;
  if (!t.block) return CDB_INVALID_BLOCK;
  TakeRecordHeader(d, r);
  // This stores just the flag; no attribute entities are created or linked here.
  attribsFollow = static_cast<uint8_t>(t.attribsFollow);
  minsertFlag = static_cast<uint8_t>(t.minsert);
  block = *t.block;
  Copy3(insertion, t.insertion);
  Copy3(scale, t.scale);
  rotation = t.rotation;
  columns = t.columns;
  rows = t.rows;
  columnSpacing = t.columnSpacing;
  rowSpacing = t.rowSpacing;
  return CDB_OK;
}

int32_t DimensionEntity::SetRecord(DrawingSession& d, const DxfEntityRecord* r) {
  const DxfDimensionTail& t = r->dimension;
  // Both checks come before anything changes.
  if (!t.block) return CDB_INVALID_BLOCK;
  if (!t.style) return CDB_DIMENSION_NO_STYLE;
  TakeRecordHeader(d, r);
  // A dimension without user text keeps a null here, which stays distinct from an empty string.
  userText = PoolCopy(d, t.text);
  for (int i = 0; i < 7; ++i) Copy3(points[i], t.points[i]);
  leaderLength = t.leaderLength;
  dimensionRotation = t.rotation;
  horizontalDirection = t.horizontalDirection;
  obliqueAngle = t.oblique;
  rotation = t.textRotation;
  SetKindFromDxfType(t.dimensionType);
  dimensionFlags = static_cast<uint8_t>(t.flags);
  block = *t.block;
  style = *t.style;
  measurement = t.measurement;
  attachment = t.attachment;
  return CDB_OK;
}

int32_t MtextEntity::SetRecord(DrawingSession& d, const DxfEntityRecord* r) {
  const DxfMtextTail& t = r->mtext;
  if (!t.style) return CDB_INVALID_TEXT_STYLE;
  TakeRecordHeader(d, r);
  Copy3(insertion, t.insertion);
  Copy3(xAxis, t.xAxis);
  // The head has already set extrusion from r->extrusion; the MTEXT tail carries its own and
  // replaces it, so this must come after TakeRecordHeader.
  Copy3(extrusion, t.extrusion);
  referenceWidth = t.width;
  height = t.height;
  // Unlike TEXT, a null string is accepted and stays null.
  text = PoolCopy(d, t.text);
  attachment = t.attachment;
  drawingDirection = t.direction;
  style = *t.style;
  spacingStyle = t.spacingStyle;
  spacingFactor = t.spacingFactor;
  return CDB_OK;
}

int32_t SplineEntity::SetRecord(DrawingSession& d, const DxfEntityRecord* r) {
  const DxfSplineTail& t = r->spline;
  TakeRecordHeader(d, r);
  flags = t.flags;
  degree = t.degree;
  knotCount = t.knotCount;
  controlCount = t.controlCount;
  fitCount = t.fitCount;
  fitTolerance = t.fitTolerance;
  controlTolerance = t.controlTolerance;
  Copy3(startTangent, t.startTangent);
  Copy3(endTangent, t.endTangent);
  // The casts only drop const, as the entity's fields are plain pointers. Nothing is copied, so
  // the arrays must outlive the entity, and a write through it changes the caller's data. The
  // counts stored above are not checked against the arrays.
  fitPoints = const_cast<double*>(t.fitPoints);
  controlPoints = const_cast<double*>(t.controlPoints);
  weights = const_cast<double*>(t.weights);
  knots = const_cast<double*>(t.knots);
  kind = static_cast<uint8_t>(t.kind);
  weighted = t.weighted;
  return CDB_OK;
}

// The flags depend on the drawing's format. From kFormatDwgR13 on, bit 1 becomes 512, bit 128
// becomes 256 and the rest are dropped: 129 is stored as 768 and 2 as 0. Older formats keep the
// record's value, so 129 stays 129. The tail's elevation and thickness replace the ones the head
// supplied.
int32_t LwpolylineEntity::SetRecord(DrawingSession& d, const DxfEntityRecord* r) {
  const DxfLwpolylineTail& t = r->lwpolyline;
  TakeRecordHeader(d, r);
  elevation = t.elevation;
  thickness = t.thickness;
  constantWidth = t.constantWidth;
  // DWG drawings keep the flags word of the file.
  if (d.format >= kFormatDwgR13)
    flags = ((t.flags & 1) ? 512 : 0) | ((t.flags & 128) ? 256 : 0);
  else
    flags = t.flags;
  bulges = const_cast<double*>(t.bulges);
  startWidths = const_cast<double*>(t.startWidths);
  endWidths = const_cast<double*>(t.endWidths);
  vertexCount = t.vertexCount;
  vertices = const_cast<double*>(t.vertices);
  bulgeCount = t.bulgeCount;
  widthCount = t.widthCount;
  // This changes the drawing and not just the entity, but only the first such record has an
  // effect, since RegisterClass returns early for a numbered slot.
  RegisterClass(d, d.classTable.lwpolyline, "AcDbPolyline", "\"AutoCAD\"", "LWPOLYLINE");
  return CDB_OK;
}

int32_t HatchEntity::SetRecord(DrawingSession& d, const DxfEntityRecord* r) {
  const DxfHatchTail& t = r->hatch;
  TakeRecordHeader(d, r);
  elevation = t.elevation;
  patternName = PoolCopy(d, t.patternName);
  solidFill = static_cast<uint8_t>(t.solidFill);
  associative = static_cast<uint8_t>(t.associative);
  pathCount = t.pathCount;
  // With a count of zero or less the pointer is dropped, so the entity never holds paths that its
  // count does not cover. The count itself is stored as given.
  paths = t.pathCount > 0 ? const_cast<HatchBoundaryPath*>(t.paths) : nullptr;
  hatchStyle = t.style;
  patternType = t.patternType;
  patternAngle = t.patternAngle;
  patternScale = t.patternScale;
  patternLineCount = t.patternLineCount;
  patternLines = t.patternLineCount != 0 ? const_cast<HatchPatternLineRecord*>(t.patternLines) : nullptr;
  pixelSize = t.pixelSize;
  seedCount = t.seedCount;
  seeds = const_cast<double*>(t.seeds);
  RegisterClass(d, d.classTable.hatch, "AcDbHatch", "\"ACAD_SEDONA\"", "HATCH");
  return CDB_OK;
}

int32_t PolylineEntity::SetRecord(DrawingSession& d, const DxfEntityRecord* r) {
  const DxfPolylineTail& t = r->polyline;
  TakeRecordHeader(d, r);
  // The mapping is not in numeric order: 2 gives 30 and 3 gives 29. Any other value leaves the
  // entity's kind as it was, and the record is still accepted.
  switch (t.kind) {
    case 0: kind = 15; break;
    case 1: kind = 16; break;
    case 2: kind = 30; break;
    case 3: kind = 29; break;
    default: break;
  }
  // The third coordinate of the tail's point replaces the elevation taken from the head.
  elevation = t.point[2];
  flags = t.flags;
  startWidth = t.startWidth;
  endWidth = t.endWidth;
  m = t.m;
  n = t.n;
  mDensity = t.mDensity;
  nDensity = t.nDensity;
  curveType = t.curveType;
  // Each call makes a new SEQEND with a second handle, drawn after the polyline's own. It copies
  // layer and linetype from this entity, so the head must be in place first; a record without a
  // layer thus gives both the default layer.
  auto* end = d.pool->New<SeqendEntity>();
  end->handle = d.AllocateHandle();
  end->layer = layer;
  end->linetype = linetype;
  seqend = end;
  return CDB_OK;
}

int32_t ViewportEntity::SetRecord(DrawingSession& d, const DxfEntityRecord* r) {
  const DxfViewportTail& t = r->viewport;
  if (!t.entityHeader) return CDB_INVALID_VIEWPORT_HEADER;
  // The frozen-layer handles go into the viewport's own array: a record
  // with more than it holds is refused before anything changes.
  if (t.frozenCount > 0 && (!frozenLayers || t.frozenCount > frozenCount || !t.frozenLayers))
    return CDB_INVALID_PARAMETER;
  TakeRecordHeader(d, r);
  Copy3(centre, t.centre);
  width = t.width;
  height = t.height;
  status = t.status;
  id = t.id;
  // A negative count is treated as an empty list.
  const int16_t count = t.frozenCount > 0 ? t.frozenCount : 0;
  for (int16_t i = 0; i < count; ++i) {
    const int16_t index = t.frozenLayers[i];
    // The record names frozen layers by row index. An index outside the table falls back to row 0:
    // with 3 layers, both -1 and 5 select row 0. If the table is empty, row returns null and the
    // entry becomes a zero handle.
    const TableRecordObject* row = d.layers.row(index >= 0 && index < d.layers.count() ? index : 0);
    frozenLayers[i] = row ? row->handle : DwgHandle{};
  }
  // Until here frozenCount was the room in the array; from now on it is the number in use and also
  // the limit for the next record. After taking 2 handles into room for 8, a record with 3 is
  // refused.
  frozenCount = count;
  entityHeader = *t.entityHeader;
  viewHeight = t.viewHeight;
  lensLength = t.lensLength;
  Copy2(viewCentre, t.viewCentre);
  Copy2(snapBase, t.snapBase);
  Copy2(snapSpacing, t.snapSpacing);
  Copy2(gridSpacing, t.gridSpacing);
  circleZoom = t.circleZoom;
  statusFlags = t.statusFlags;
  Copy3(target, t.target);
  Copy3(direction, t.direction);
  clipBoundary = HandleOr0(t.clipBoundary);
  twist = t.twist;
  frontClip = t.frontClip;
  backClip = t.backClip;
  snapAngle = t.snapAngle;
  renderMode = t.renderMode;
  ucsPerViewport = t.ucsPerViewport;
  ucsIcon = t.ucsIcon;
  Copy3(ucsOrigin, t.ucsOrigin);
  Copy3(ucsXAxis, t.ucsXAxis);
  Copy3(ucsYAxis, t.ucsYAxis);
  elevation = t.elevation;
  orthoType = t.orthoType;
  plotStyleSheet = PoolCopy(d, t.plotStyleSheet);
  return CDB_OK;
}

int32_t LeaderEntity::SetRecord(DrawingSession& d, const DxfEntityRecord* r) {
  const DxfLeaderTail& t = r->leader;
  if (!t.style) return CDB_INVALID_DIMSTYLE;
  TakeRecordHeader(d, r);
  vertexCount = t.vertexCount;
  vertices = const_cast<double*>(t.vertices);
  pathType = t.pathType;
  Copy3(horizontalDirection, t.horizontalDirection);
  // The normal is a field of its own; extrusion keeps the value from the record's head.
  Copy3(normal, t.normal);
  style = *t.style;
  arrowhead = t.arrowhead;
  creation = t.creation;
  hooklineDirection = t.hooklineDirection;
  hookline = t.hookline;
  textHeight = t.textHeight;
  textWidth = t.textWidth;
  leaderColour = t.colour;
  return CDB_OK;
}

int32_t ToleranceEntity::SetRecord(DrawingSession& d, const DxfEntityRecord* r) {
  const DxfToleranceTail& t = r->tolerance;
  if (!t.style) return CDB_INVALID_DIMSTYLE;
  TakeRecordHeader(d, r);
  Copy3(insertion, t.insertion);
  Copy3(xAxis, t.xAxis);
  Copy3(normal, t.normal);
  // A null text becomes an empty pool string here, unlike in MTEXT, where it stays null.
  text = d.pool->CopyString(t.text ? t.text : "");
  style = *t.style;
  return CDB_OK;
}

int32_t MlineEntity::SetRecord(DrawingSession& d, const DxfEntityRecord* r) {
  const DxfMlineTail& t = r->mline;
  // The style is read through its pointer: a null one is refused.
  if (!t.style) return CDB_INVALID_PARAMETER;
  TakeRecordHeader(d, r);
  scale = t.scale;
  justification = static_cast<uint8_t>(t.justification);
  flags = t.flags;
  Copy3(start, t.start);
  vertexCount = t.vertexCount;
  lineCount = t.lineCount;
  // The vertex array is shared with the caller, and vertexCount and lineCount are taken on trust
  // as its dimensions.
  vertices = const_cast<MlineVertexRecord*>(t.vertices);
  style = *t.style;
  return CDB_OK;
}

}  // namespace tolvex

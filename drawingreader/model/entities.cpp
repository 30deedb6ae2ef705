// Records of the entity classes and the polyline vertex store.
#include <cstring>

#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"

namespace tolvex {

namespace {
// Turns entities into flat DxfEntityRecord values and stores the vertices of polylines. A
// GetRecord sets the type number, calls FillRecordHeader for the common part and fills the tail of
// its type, passing strings, handles and arrays as pointers into the entity, which must therefore
// outlive the record. Polyline vertices live in chained blocks: NewVertexSlot hands out slots in
// file order, and GetFirstVertex and GetNextVertex walk them with a cursor kept in the polyline,
// building each record through FillVertex.
void Copy3(double* to, const double* from) { std::memcpy(to, from, 3 * sizeof(double)); }
}  // namespace

// Used for entity classes without a record form of their own. Only the type is written, so the
// header and tail fields hold nothing meaningful for type 31.
void EntityObject::GetRecord(DrawingSession&, DxfEntityRecord* r) const {
  r->type = 31;
  r->typeHigh = 0;
}

// Handle, layer, linetype and owner are passed by address, not copied. FillVertex also calls this
// and then replaces some of the fields.
void EntityObject::FillRecordHeader(DxfEntityRecord* r) const {
  r->handle = &handle;
  r->layer = &layer;
  r->linetype = &linetype;
  r->elevation = elevation;
  r->thickness = thickness;
  r->colour = colour;
  r->linetypeScale = linetypeScale;
  Copy3(r->extrusion, extrusion);
  r->owner = &owner;
  // Mode 2 becomes 0, mode 1 stays 1, and every other mode becomes 2.
  r->space = entityMode == 2 ? 0 : entityMode == 1 ? 1 : 2;
  // Tells only whether a block chain is attached, not whether its blocks hold any items.
  r->hasEed = eed ? 1 : 0;
  r->invisible = invisible;
  r->lineweight = lineweight;
}

void LineEntity::GetRecord(DrawingSession&, DxfEntityRecord* r) const {
  r->type = 1;
  FillRecordHeader(r);
  Copy3(r->line.start, start);
  Copy3(r->line.end, end);
}

void PointEntity::GetRecord(DrawingSession&, DxfEntityRecord* r) const {
  r->type = 2;
  FillRecordHeader(r);
  Copy3(r->point.point, point);
  r->point.xAxisAngle = xAxisAngle;
}

void CircleEntity::GetRecord(DrawingSession&, DxfEntityRecord* r) const {
  r->type = 3;
  FillRecordHeader(r);
  Copy3(r->circle.centre, centre);
  r->circle.radius = radius;
}

void ArcEntity::GetRecord(DrawingSession&, DxfEntityRecord* r) const {
  r->type = 6;
  FillRecordHeader(r);
  Copy3(r->arc.centre, centre);
  r->arc.radius = radius;
  r->arc.startAngle = startAngle;
  r->arc.endAngle = endAngle;
}

// Traces and solids share this code and the trace tail, so a reader of a type 8 record must also
// look in r->trace.
void CornersEntity::FillCorners(DxfEntityRecord* r) const {
  FillRecordHeader(r);
  for (int i = 0; i < 4; ++i) Copy3(r->trace.corners[i], corners[i]);
}

void TraceEntity::GetRecord(DrawingSession&, DxfEntityRecord* r) const {
  r->type = 7;
  FillCorners(r);
}

void SolidEntity::GetRecord(DrawingSession&, DxfEntityRecord* r) const {
  r->type = 8;
  FillCorners(r);
}

void Face3dEntity::GetRecord(DrawingSession&, DxfEntityRecord* r) const {
  r->type = 14;
  FillRecordHeader(r);
  for (int i = 0; i < 4; ++i) Copy3(r->face.corners[i], corners[i]);
  r->face.invisibleEdges = static_cast<int16_t>(invisibleEdges);
}

void RayEntity::GetRecord(DrawingSession&, DxfEntityRecord* r) const {
  // One class serves two record types with the same tail; only the type number tells them apart.
  r->type = rayFlag ? 19 : 20;
  FillRecordHeader(r);
  Copy3(r->ray.base, base);
  Copy3(r->ray.direction, direction);
}

void EllipseEntity::GetRecord(DrawingSession&, DxfEntityRecord* r) const {
  r->type = 17;
  FillRecordHeader(r);
  Copy3(r->ellipse.centre, centre);
  Copy3(r->ellipse.majorAxis, majorAxis);
  r->ellipse.ratio = ratio;
  r->ellipse.startParameter = startParameter;
  r->ellipse.endParameter = endParameter;
}

void TextEntity::GetRecord(DrawingSession&, DxfEntityRecord* r) const {
  r->type = 5;
  FillRecordHeader(r);
  DxfTextTail& t = r->text;
  Copy3(t.insertion, insertion);
  t.height = height;
  t.text = text;
  t.rotation = rotation;
  t.widthFactor = widthFactor;
  t.oblique = oblique;
  t.zero = 0;
  t.generation = generation;
  t.hjust = static_cast<uint8_t>(hjust);
  t.vjust = static_cast<uint8_t>(vjust);
  Copy3(t.alignment, alignment);
  t.style = &style;
}

// Same layout idea as an attribute, plus the prompt. The inherited text goes out as the value.
void AttdefEntity::GetRecord(DrawingSession&, DxfEntityRecord* r) const {
  r->type = 10;
  FillRecordHeader(r);
  DxfAttdefTail& t = r->attdef;
  Copy3(t.insertion, insertion);
  t.height = height;
  t.value = text;
  t.prompt = prompt;
  t.tag = tag;
  // Narrowing to a signed byte makes a flag value of 128 come out as -128 if the target is wider,
  // so test bits rather than compare numbers.
  t.flags = static_cast<int8_t>(attributeFlags);
  t.fieldLength = fieldLength;
  t.rotation = rotation;
  t.widthFactor = widthFactor;
  t.oblique = oblique;
  t.zero = 0;
  t.generation = generation;
  t.hjust = hjust;
  t.vjust = vjust;
  Copy3(t.alignment, alignment);
  t.style = &style;
}

void AttribEntity::GetRecord(DrawingSession&, DxfEntityRecord* r) const {
  r->type = 11;
  FillRecordHeader(r);
  DxfAttribTail& t = r->attrib;
  Copy3(t.insertion, insertion);
  t.height = height;
  t.value = text;
  t.tag = tag;
  t.flags = static_cast<int8_t>(attributeFlags);
  t.fieldLength = fieldLength;
  t.rotation = rotation;
  t.widthFactor = widthFactor;
  t.oblique = oblique;
  t.zero = 0;
  t.generation = generation;
  t.hjust = hjust;
  t.vjust = vjust;
  Copy3(t.alignment, alignment);
  t.style = &style;
}

void ShapeEntity::GetRecord(DrawingSession&, DxfEntityRecord* r) const {
  r->type = 4;
  FillRecordHeader(r);
  DxfShapeTail& t = r->shape;
  Copy3(t.insertion, insertion);
  t.size = size;
  t.shapeNumber = static_cast<int16_t>(shapeNumber);
  t.styleNumber = static_cast<int16_t>(styleNumber);
  t.style = &style;
  t.rotation = rotation;
  t.widthFactor = widthFactor;
  t.oblique = oblique;
}

// The attribute and seqend pointers are addresses of members and so are never null. Whether
// attributes exist must be taken from attribsFollow.
void InsertEntity::GetRecord(DrawingSession&, DxfEntityRecord* r) const {
  r->type = 9;
  FillRecordHeader(r);
  DxfInsertTail& t = r->insert;
  t.attribsFollow = attribsFollow;
  t.block = &block;
  Copy3(t.insertion, insertion);
  Copy3(t.scale, scale);
  t.rotation = rotation;
  t.columns = static_cast<int16_t>(columns);
  t.rows = static_cast<int16_t>(rows);
  t.columnSpacing = columnSpacing;
  t.rowSpacing = rowSpacing;
  t.minsert = minsertFlag;
  t.firstAttrib = &firstAttribHandle;
  t.lastAttrib = &lastAttribHandle;
  t.seqend = &seqendHandle;
}

// The handle argument is ignored; the answer comes from the session's current entity, so the
// insert must be current when this is called.
int32_t FirstAttribOf(DrawingSession& d, const DwgHandle&, EntityObject** attrib) {
  const auto* insert = static_cast<const InsertEntity*>(d.currentEntity);
  // The type code is checked before any insert member is read, since the cast itself proves
  // nothing. On failure *attrib is left unwritten.
  if (!insert || insert->TypeCode() != 9 || !insert->firstAttrib) return CDB_INSERT_NO_ATTRIBS;
  *attrib = insert->firstAttrib;
  return CDB_OK;
}

void DimensionEntity::GetRecord(DrawingSession&, DxfEntityRecord* r) const {
  r->type = 15;
  FillRecordHeader(r);
  DxfDimensionTail& t = r->dimension;
  t.text = userText;
  for (int i = 0; i < 7; ++i) Copy3(t.points[i], points[i]);
  t.leaderLength = leaderLength;
  // Two angles with similar names: dimensionRotation turns the dimension, while the entity's own
  // rotation is delivered below as the text rotation.
  t.rotation = dimensionRotation;
  t.horizontalDirection = horizontalDirection;
  // The angle is passed on only for kinds 21 and 22; other kinds report 0 whatever the entity
  // holds.
  t.oblique = (kind == 21 || kind == 22) ? obliqueAngle : 0.0;
  t.textRotation = rotation;
  t.dimensionType = DxfType();
  t.flags = static_cast<int8_t>(dimensionFlags);
  t.block = &block;
  t.style = &style;
  t.measurement = measurement;
  t.attachment = attachment;
}

// The result is 32 plus a subtype from 0 to 6, and an ordinate dimension with ordinateX adds 64:
// 32 + 6 + 64 = 102. SetKindFromDxfType is the inverse, so both tables must change together.
int16_t DimensionEntity::DxfType() const {
  switch (kind) {
    case 20: return ordinateX ? 102 : 38;
    case 22: return 33;
    case 23: return 37;
    case 24: return 34;
    case 25: return 36;
    case 26: return 35;
    default: return 32;
  }
}

void DimensionEntity::SetKindFromDxfType(int32_t type) {
  // Cleared first so that an entity set a second time does not keep the flag of an earlier
  // ordinate type.
  ordinateX = 0;
  // The mask drops bit 128 and anything above it: 161 becomes 33 and selects kind 22. A value that
  // matches no case, including one without bit 32, becomes kind 21.
  switch (type & 127) {
    case 33: kind = 22; break;
    case 34: kind = 24; break;
    case 35: kind = 26; break;
    case 36: kind = 25; break;
    case 37: kind = 23; break;
    case 38: kind = 20; break;
    case 102:
      kind = 20;
      ordinateX = 1;
      break;
    default: kind = 21; break;
  }
}

void MtextEntity::GetRecord(DrawingSession&, DxfEntityRecord* r) const {
  r->type = 21;
  FillRecordHeader(r);
  DxfMtextTail& t = r->mtext;
  Copy3(t.insertion, insertion);
  Copy3(t.xAxis, xAxis);
  Copy3(t.extrusion, extrusion);
  t.width = referenceWidth;
  t.height = height;
  t.text = text;
  t.attachment = attachment;
  t.direction = drawingDirection;
  t.style = &style;
  t.spacingStyle = static_cast<uint8_t>(spacingStyle);
  t.spacingFactor = spacingFactor;
}

void SplineEntity::GetRecord(DrawingSession&, DxfEntityRecord* r) const {
  r->type = 18;
  FillRecordHeader(r);
  // Knots, weights and points are passed as pointers, so a reader needs the matching counts to
  // know how far each array goes.
  DxfSplineTail& t = r->spline;
  t.flags = flags;
  t.degree = degree;
  t.knotCount = static_cast<int16_t>(knotCount);
  t.controlCount = static_cast<int16_t>(controlCount);
  t.fitCount = static_cast<int16_t>(fitCount);
  t.fitTolerance = fitTolerance;
  t.controlTolerance = controlTolerance;
  Copy3(t.startTangent, startTangent);
  Copy3(t.endTangent, endTangent);
  t.fitPoints = fitPoints;
  t.controlPoints = controlPoints;
  t.weights = weights;
  t.knots = knots;
  t.kind = kind;
  t.weighted = static_cast<int16_t>(weighted);
}

void LwpolylineEntity::GetRecord(DrawingSession& drawing, DxfEntityRecord* r) const {
  r->type = 25;
  FillRecordHeader(r);
  DxfLwpolylineTail& t = r->lwpolyline;
  t.elevation = elevation;
  t.thickness = thickness;
  t.constantWidth = constantWidth;
  // The flags depend on the format of the drawing, which is why this record needs the session.
  t.flags = static_cast<int16_t>(DxfFlags(drawing));
  t.bulges = bulges;
  t.startWidths = startWidths;
  t.endWidths = endWidths;
  t.zero = 0;
  t.vertexCount = vertexCount;
  t.vertices = vertices;
  // Bulges and widths have counts of their own and need not match vertexCount.
  t.bulgeCount = static_cast<int16_t>(bulgeCount);
  t.widthCount = static_cast<int16_t>(widthCount);
}

int32_t LwpolylineEntity::DxfFlags(const DrawingSession& drawing) const {
  // From DWG R13 on, the stored bits are moved to their DXF places and all others dropped: 512
  // becomes 1 and 256 becomes 128, so 768 gives 129. For earlier formats the value goes out as it
  // is.
  if (drawing.format >= kFormatDwgR13) return ((flags & 512) ? 1 : 0) | ((flags & 256) ? 128 : 0);
  return flags;
}

// Polylines.

void PolylineEntity::GetRecord(DrawingSession&, DxfEntityRecord* r) const {
  r->type = 12;
  FillRecordHeader(r);
  DxfPolylineTail& t = r->polyline;
  // A kind outside these four leaves t.kind as the caller passed it in.
  switch (kind) {
    case 15: t.kind = 0; break;
    case 16: t.kind = 1; break;
    case 30: t.kind = 2; break;
    case 29: t.kind = 3; break;
    default: break;
  }
  // Looking at the first block is enough, because a block is created only when a slot in it is
  // taken at once.
  t.hasVertices = (firstBlock && firstBlock->count > 0) ? 1 : 0;
  // A polyline has no position of its own; only the elevation is carried, as z.
  t.point[0] = 0.0;
  t.point[1] = 0.0;
  t.point[2] = elevation;
  t.flags = static_cast<int16_t>(flags);
  t.startWidth = startWidth;
  t.endWidth = endWidth;
  t.m = static_cast<int16_t>(m);
  t.n = static_cast<int16_t>(n);
  t.mDensity = static_cast<int16_t>(mDensity);
  t.nDensity = static_cast<int16_t>(nDensity);
  t.curveType = static_cast<int16_t>(curveType);
}

namespace {
enum SlotKind { kNone, k2d, k3d, kFace };
// Several vertex types share one slot layout. Any other type gives kNone, for which NewVertexSlot
// returns null.
SlotKind KindOfType(int vertexType) {
  switch (vertexType) {
    case 10:
    case 18: return k2d;
    case 11:
    case 12: return k3d;
    case 13:
    case 14: return kFace;
    default: return kNone;
  }
}
uint16_t Capacity(SlotKind k) {
  return k == k3d ? VertexBlock::kMax3d : k == kFace ? VertexBlock::kMaxFace : VertexBlock::kMax2d;
}
}  // namespace

// Returns a zeroed slot for the caller to fill. It counts as a vertex immediately, and nothing
// records vertexType in it, so for a face slot the caller must set entryKind, which FillVertex
// reads. Slots never move, since growth adds blocks instead of copying them.
void* PolylineEntity::NewVertexSlot(DrawingSession& d, int vertexType) {
  const SlotKind k = KindOfType(vertexType);
  if (k == kNone) return nullptr;
  // A block holds slots of one kind only.
  if (!lastBlock || lastBlock->count >= Capacity(k) || lastBlock->slotKind != k) {
    auto* block = static_cast<VertexBlock*>(d.pool->AllocAligned(sizeof(VertexBlock)));
    // The zeroing gives the block a count of 0 and a null next, on which the chain walks depend.
    std::memset(block, 0, sizeof(VertexBlock));
    block->slotKind = static_cast<uint8_t>(k);
    if (lastBlock)
      lastBlock->next = block;
    else
      firstBlock = block;
    lastBlock = block;
  }
  const uint16_t i = lastBlock->count++;
  switch (k) {
    case k2d: return &lastBlock->v2[i];
    case k3d: return &lastBlock->v3[i];
    default: return &lastBlock->face[i];
  }
}

// Walks the whole chain on each call; no total is stored.
int32_t PolylineEntity::VertexCount() const {
  int32_t n = 0;
  for (const VertexBlock* b = firstBlock; b; b = b->next) n += b->count;
  return n;
}

// A vertex takes layer, colour and the other common values from its polyline. The type, handle and
// hasEed must be set after the header, which would otherwise overwrite them with the polyline's.
void PolylineEntity::FillVertex(const VertexBlock* b, int32_t i, DxfEntityRecord* r) const {
  FillRecordHeader(r);
  r->type = 13;
  // Extended data belongs to the polyline, so its vertices do not report it.
  r->hasEed = 0;
  DxfVertexTail& t = r->vertex;
  // Cleared for all kinds, because only the 2D case below supplies widths, bulge and tangent.
  t.startWidth = t.endWidth = t.bulge = t.tangent = 0.0;
  for (int16_t& x : t.index) x = 0;
  switch (b->slotKind) {
    case k3d: {
      const Vertex3dSlot& s = b->v3[i];
      r->handle = &s.handle;
      t.kind = 2;
      t.flags = s.flags;
      Copy3(t.point, s.point);
      break;
    }
    case kFace: {
      const FaceVertexSlot& s = b->face[i];
      r->handle = &s.handle;
      // A face block mixes two entries: 13 is a position, anything else a face that lists
      // vertices. The array flagsOrIndexes holds the flags in its first element for the former and
      // four indexes for the latter.
      if (s.entryKind == 13) {
        t.kind = 3;
        t.flags = s.flagsOrIndexes[0];
        Copy3(t.point, s.point);
      } else {
        t.kind = 4;
        // A face entry has no position, so the point is zero and flag 128 alone marks it.
        t.point[0] = t.point[1] = t.point[2] = 0.0;
        t.flags = 128;
        for (int k = 0; k < 4; ++k) t.index[k] = s.flagsOrIndexes[k];
      }
      break;
    }
    default: {
      const Vertex2dSlot& s = b->v2[i];
      r->handle = &s.handle;
      t.kind = 1;
      t.flags = s.flags;
      Copy3(t.point, s.point);
      t.startWidth = s.startWidth;
      t.endWidth = s.endWidth;
      t.bulge = s.bulge;
      // The tangent field has two uses: for a polyline of kind 15 it is an angle, while for other
      // kinds its bytes are really the 16-bit vertex indexes and are copied unconverted.
      if (kind == 15)
        t.tangent = s.tangent;
      else
        std::memcpy(t.index, &s.tangent, sizeof t.index);
      break;
    }
  }
}

// Restarts the walk. cursorIndex holds the next slot to deliver, so it is 1 after success and
// stays 0 for an empty polyline. There is one cursor per polyline, so two walks at once would
// disturb each other.
int32_t PolylineEntity::GetFirstVertex(DxfEntityRecord* r) {
  cursorBlock = firstBlock;
  cursorIndex = 0;
  if (!cursorBlock || cursorBlock->count == 0) return CDB_NO_MORE_VERTICES;
  FillVertex(cursorBlock, 0, r);
  cursorIndex = 1;
  return CDB_OK;
}

int32_t PolylineEntity::GetNextVertex(DxfEntityRecord* r) {
  // An index of 0 means that no walk is under way: GetFirstVertex has not succeeded, or the end
  // was already reported.
  if (cursorIndex == 0) return CDB_API_CALL_ERROR;
  // With three vertices in a block, indexes 1 and 2 are served from it, and at 3 the walk moves to
  // slot 0 of the next block.
  if (cursorBlock && cursorIndex >= cursorBlock->count) {
    cursorBlock = cursorBlock->next;
    cursorIndex = 0;
  }
  if (!cursorBlock || cursorBlock->count == 0) {
    // Ends the walk, so a further call gets CDB_API_CALL_ERROR until GetFirstVertex is called
    // again.
    cursorIndex = 0;
    return CDB_NO_MORE_VERTICES;
  }
  FillVertex(cursorBlock, cursorIndex, r);
  ++cursorIndex;
  return CDB_OK;
}

}  // namespace tolvex

// The entity records of R12 drawings: after the common header, the fields
// of each kind, many of them present only when an option bit is set.
#include <cstring>

#include "drawingreader/dwg12/r12_reader.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"

namespace tolvex::dwg12 {

namespace {

// Reads the fields of one entity in the order they are asked for. Each D, S16, U8 and Text moves
// the stream on, so the order of the calls is the file layout, and a skipped or extra read shifts
// what follows. It keeps references, not copies: Option looks at the state when called, so a
// Fields object can be made before ReadR12CommonFields runs.
class Fields {
 public:
  Fields(DrawingSession& d, R12State& st) : d_(d), st_(st), s_(d.stream) {}
  bool Option(int bit) const { return (st_.entityOptions >> bit) & 1; }
  double D() { return s_.ReadDouble(); }
  int16_t S16() { return s_.ReadInt16(); }
  uint8_t U8() { return s_.ReadUInt8(); }
  // A counted text; a negative length gives an empty text.
  const char* Text() {
    const char* t = s_.ReadCountedString();
    return t ? t : d_.pool->CopyString("");
  }
  // x and y, then z from the points flag; a 2D point takes the entity's
  // elevation (0 for the kinds that have no elevation field).
  void PointByFlag(double* p, const EntityObject& e) {
    p[0] = D();
    p[1] = D();
    p[2] = st_.pointsHaveZ ? D() : ElevationIfFlagged(e);
  }
  void Point2(double* p, double z) {
    p[0] = D();
    p[1] = D();
    p[2] = z;
  }
  double ElevationIfFlagged(const EntityObject& e) const {
    return (st_.entityFlags & 0x04) ? e.elevation : 0.0;
  }
  DwgHandle Style(uint8_t index) const {
    // An index past the table falls back to row 0: with 3 styles, index 2 gives row 2 and index 5
    // gives row 0. If no row comes back, the result is an empty handle.
    const TableRecordObject* row = d_.styles.row(index < d_.styles.count() ? index : 0);
    return row ? row->handle : DwgHandle{};
  }
  DwgHandle Block(int16_t index) const {
    // The index counts blocks by their position in the file. A negative or too large one, or a
    // position with no block, gives an empty handle instead of a failure, so the entity is still
    // read.
    if (index < 0 || index >= static_cast<int32_t>(st_.blocksByFilePosition.size())) return DwgHandle{};
    const BlockRecordObject* b = st_.blocksByFilePosition[static_cast<size_t>(index)];
    return b ? b->handle : DwgHandle{};
  }
  void Extrusion(EntityObject& e, int bit) {
    if (Option(bit)) s_.ReadPoint3(e.extrusion);
  }

 private:
  DrawingSession& d_;
  R12State& st_;
  DrawingStream& s_;
};

// The offset is 64 bits wide because callers pass the sum of two fields of the state: 0x7FFFFFF0 +
// 0x20 stays 0x80000010 and can be compared with the file size, where a 32-bit sum would overflow.
// The range is checked before the cast. An offset equal to the file size passes.
bool SeekWithin(DrawingStream& s, int64_t offset) {
  return offset >= 0 && offset <= s.fileSize && s.SeekTo(static_cast<int32_t>(offset));
}

// Must run before the fields are read: an option bit that is not set leaves its field alone, so
// these values are what such a text ends up with.
void SetTextDefaults(DrawingSession& d, TextLikeEntity& t) {
  t.rotation = 0.0;
  t.widthFactor = 1.0;
  t.oblique = 0.0;
  t.alignment[0] = t.alignment[1] = t.alignment[2] = 0.0;
  t.generation = 0;
  t.hjust = t.vjust = 0;
  t.extrusion[0] = t.extrusion[1] = 0.0;
  t.extrusion[2] = 1.0;
  t.style = d.defaultTextStyleHandle;
}

// ATTDEF and ATTRIB share their layout; ATTDEF has a prompt besides.
template <typename Attribute>
void ReadAttribute(DrawingSession& d, R12State& st, Attribute& a, bool prompt) {
  Fields f(d, st);
  SetTextDefaults(d, a);
  ReadR12CommonFields(d, st, a);
  f.Point2(a.insertion, f.ElevationIfFlagged(a));
  a.height = f.D();
  a.text = f.Text();
  if constexpr (requires { a.prompt; }) {
    if (prompt) a.prompt = f.Text();
  }
  a.tag = f.Text();
  a.attributeFlags = f.U8();
  // The optional fields follow each other in the order of their bits, without gaps: options 0x11
  // mean a 16-bit field length and, right after it, the style index.
  if (f.Option(0)) a.fieldLength = f.S16();
  if (f.Option(1)) a.rotation = f.D();
  if (f.Option(2)) a.widthFactor = f.D();
  if (f.Option(3)) a.oblique = f.D();
  if (f.Option(4)) a.style = f.Style(f.U8());
  if (f.Option(5)) a.generation = f.U8();
  if (f.Option(6)) a.hjust = f.U8();
  if (f.Option(7)) f.Point2(a.alignment, a.elevation);
  f.Extrusion(a, 8);
  if (f.Option(9)) a.vjust = f.U8();
}

// Reads the run of attribute records behind an INSERT and chains them through next. It starts at
// the end of the INSERT record, stops at a header of another type, then adds a SEQEND and
// stretches st.entityLength over the run. ownerOffset has to stay that of the INSERT throughout,
// and insert.handle must already be set, since the attributes take it as their owner.
void ReadInsertAttributes(DrawingSession& d, R12State& st, InsertEntity& insert) {
  DrawingStream& s = d.stream;
  insert.attribsFollow = 1;
  if (!SeekWithin(s, static_cast<int64_t>(st.ownerOffset) + st.entityLength)) Fail("Corrupted drawing file!");
  EntityObject* last = nullptr;
  for (;;) {
    const int type = NextR12EntityHeader(d, st);
    if (type != 15 && type != 16) break;
    const int32_t start = s.AbsolutePosition();
    // start is used as the beginning of the record, so NextR12EntityHeader has to leave the stream
    // there. The check keeps the whole record inside the file and, as it demands at least a
    // header, makes each round move forward.
    if (st.entityLength < kEntityHeaderSize ||
        static_cast<int64_t>(start) + st.entityLength > s.fileSize)
      Fail("Corrupted drawing file!");
    const int32_t length = st.entityLength;
    EntityObject* attribute = nullptr;
    if (type == 15) {
      auto* a = d.pool->New<AttdefEntity>();
      ReadAttribute(d, st, *a, true);
      attribute = a;
    } else {
      auto* a = d.pool->New<AttribEntity>();
      ReadAttribute(d, st, *a, false);
      attribute = a;
    }
    attribute->handle = d.AllocateHandle();
    attribute->owner = insert.handle;
    if (!last) {
      insert.firstAttrib = attribute;
      insert.firstAttribHandle = attribute->handle;
    } else {
      last->next = attribute;
    }
    last = attribute;
    insert.lastAttribHandle = attribute->handle;
    // The next record is found from the stored length, not from where the fields ended, so bytes
    // left unread in the record are skipped.
    if (!s.SeekTo(start + length)) Fail("Corrupted drawing file!");
  }
  auto* end = d.pool->New<SeqendEntity>();
  end->handle = d.AllocateHandle();
  end->owner = insert.handle;
  end->layer = insert.layer;
  insert.seqend = end;
  insert.seqendHandle = end->handle;
  // The length is measured from the start of the INSERT: at offset 1000, with a 60-byte INSERT and
  // attributes of 80 and 90 bytes, the stream stands at 1230 and the length becomes 230.
  st.entityLength = s.AbsolutePosition() - st.ownerOffset;
}

void StoreVertex(DrawingSession& d, PolylineEntity& p, const DwgHandle& handle, int16_t flags,
                 const double* point, double startWidth, double endWidth, double bulge,
                 const int16_t* indexes) {
  // These three bits and the polyline kind must agree to pick a slot: for kind 16, flags 0x21 give
  // 0x20 and slot type 11. A pair that matches no case keeps type 18, which is stored like a 2D
  // vertex, so the vertex is not dropped.
  const int f = flags & 0xE0;
  int slotType = 18;
  if (p.kind == 15 && f == 0)
    slotType = 10;
  else if (p.kind == 16 && f == 0x20)
    slotType = 11;
  else if (p.kind == 30 && f == 0x40)
    slotType = 12;
  else if (p.kind == 29 && f == 0xC0)
    slotType = 13;
  else if (p.kind == 29 && f == 0x80)
    slotType = 14;
  void* slot = p.NewVertexSlot(d, slotType);
  if (!slot) Fail("Out of memory");
  switch (slotType) {
    case 11:
    case 12: {
      auto* v = static_cast<Vertex3dSlot*>(slot);
      v->handle = handle;
      v->flags = flags;
      std::memcpy(v->point, point, sizeof v->point);
      break;
    }
    case 13:
    case 14: {
      auto* v = static_cast<FaceVertexSlot*>(slot);
      v->entryKind = static_cast<int16_t>(slotType);
      v->handle = handle;
      // Both types share one slot layout and are told apart by entryKind: 13 keeps its flags in
      // flagsOrIndexes[0] and has a point, while 14 fills that array with vertex indexes and
      // stores neither flags nor point.
      if (slotType == 13) {
        v->flagsOrIndexes[0] = flags;
        std::memcpy(v->point, point, sizeof v->point);
      } else {
        std::memcpy(v->flagsOrIndexes, indexes, sizeof v->flagsOrIndexes);
      }
      break;
    }
    default: {
      auto* v = static_cast<Vertex2dSlot*>(slot);
      v->handle = handle;
      v->flags = flags;
      std::memcpy(v->point, point, sizeof v->point);
      v->startWidth = startWidth;
      v->endWidth = endWidth;
      v->bulge = bulge;
      v->tangent = 0.0;
      break;
    }
  }
}

void ReadPolylineVertices(DrawingSession& d, R12State& st, PolylineEntity& p) {
  DrawingStream& s = d.stream;
  const int64_t end64 = static_cast<int64_t>(st.ownerOffset) + st.entityLength;
  if (!SeekWithin(s, end64)) Fail("Corrupted drawing file!");
  // Saved now because st.entityLength changes with the headers read below, and the failure path
  // needs the end of the POLYLINE record. The seek above is outside the try, so a bad POLYLINE
  // length fails the whole entity.
  const int32_t polylineEnd = static_cast<int32_t>(end64);
  try {
    for (;;) {
      const int type = NextR12EntityHeader(d, st);
      const int32_t start = s.AbsolutePosition();
      if (type != 17 && type != 20) break;
      if (st.entityLength < kEntityHeaderSize ||
          static_cast<int64_t>(start) + st.entityLength > s.fileSize)
        Fail("Corrupted drawing file!");
      const int32_t length = st.entityLength;
      // The closing record is stepped over before leaving, so the length set after the loop covers
      // it.
      if (type == 17) {
        if (!s.SeekTo(start + length)) Fail("Corrupted drawing file!");
        break;
      }
      EntityObject vertex;
      ReadR12CommonFields(d, st, vertex);
      Fields f(d, st);
      const DwgHandle handle = d.AllocateHandle();
      int16_t flags = 0;
      double point[3] = {0.0, 0.0, 0.0};
      // A vertex without widths of its own takes the polyline's, so those must be read before the
      // vertices.
      double startWidth = p.startWidth, endWidth = p.endWidth, bulge = 0.0;
      int16_t indexes[4] = {0, 0, 0, 0};
      // Bit 14 works the other way round: when it is set the record has no point, and the vertex
      // stays at 0, 0, 0.
      if (!f.Option(14)) f.Point2(point, vertex.elevation);
      if (f.Option(0)) startWidth = f.D();
      if (f.Option(1)) endWidth = f.D();
      if (f.Option(2)) bulge = f.D();
      if (f.Option(3)) flags = f.U8();
      // The value is not kept, but it must be read so that the indexes after it are found in the
      // right place.
      if (f.Option(4)) f.D();
      // Bits 5 to 8 stand for the four indexes one by one: with just bits 5 and 7 set, indexes[0]
      // and indexes[2] are read and the other two stay 0.
      for (int i = 0; i < 4; ++i)
        if (f.Option(5 + i)) indexes[i] = f.S16();
      if (!s.SeekTo(start + length)) Fail("Corrupted drawing file!");
      StoreVertex(d, p, handle, flags, point, startWidth, endWidth, bulge, indexes);
    }
    st.entityLength = s.AbsolutePosition() - st.ownerOffset;
  } catch (const ReadFailure&) {
    // A damaged vertex ends the vertices only: the polyline keeps those
    // read so far and the list goes on after the POLYLINE.
    st.entityLength = polylineEnd - st.ownerOffset;
  }
  // This runs after a failure too, so the polyline gets its SEQEND however the loop ended.
  auto* end = d.pool->New<SeqendEntity>();
  end->layer = p.layer;
  end->linetype = p.linetype;
  end->handle = d.AllocateHandle();
  end->owner = p.handle;
  p.seqend = end;
}

void ReadDimension(DrawingSession& d, R12State& st, DimensionEntity& dim) {
  Fields f(d, st);
  dim.dimensionFlags = 1;
  dim.obliqueAngle = dim.dimensionRotation = dim.leaderLength = 0.0;
  ReadR12CommonFields(d, st, dim);
  double (&p)[7][3] = dim.points;
  const int16_t block = f.S16();
  d.stream.ReadPoint3(p[0]);
  f.Point2(p[1], 0.0);
  if (f.Option(0)) f.Point2(p[2], f.ElevationIfFlagged(dim));
  const uint8_t type = f.Option(1) ? f.U8() : 0;
  if (f.Option(2)) dim.userText = f.Text();
  // Option bits 3 to 6 belong to points 3 to 6, so bits 3 and 5 fill p[3] and p[5] and leave p[4]
  // and p[6] alone.
  for (int i = 0; i < 4; ++i)
    if (f.Option(3 + i)) d.stream.ReadPoint3(p[3 + i]);
  if (f.Option(7)) dim.leaderLength = f.D();
  if (f.Option(8)) dim.dimensionRotation = f.D();
  if (f.Option(10)) f.D();
  if (f.Option(13)) f.D();
  f.Extrusion(dim, 14);
  if (f.Option(15)) f.S16();
  bool rotated = false;
  dim.ordinateX = 0;
  // The low seven bits give the kind and the top bit is tested apart: type 0x85 is case 5, kind
  // 23, and clears dimensionFlags below. The value 70 is 6 with 0x40 added, the same kind 20 with
  // ordinateX set.
  switch (type & 0x7F) {
    case 1: dim.kind = 22; break;
    case 2: dim.kind = 24; break;
    case 3: dim.kind = 26; break;
    case 4: dim.kind = 25; break;
    case 5: dim.kind = 23; rotated = true; break;
    case 6: dim.kind = 20; rotated = true; break;
    case 70: dim.kind = 20; dim.ordinateX = 1; rotated = true; break;
    default: dim.kind = 21; break;
  }
  if (rotated) {
    // The definition point comes from the second extension-line point,
    // which comes from the first, which comes from the definition point.
    double definition[3], first[3];
    // Two of the three points are saved first, as the copies overwrite each other: A, B, C in
    // p[0], p[3], p[4] become C, A, B.
    std::memcpy(definition, p[0], sizeof definition);
    std::memcpy(first, p[3], sizeof first);
    std::memcpy(p[0], p[4], sizeof p[0]);
    std::memcpy(p[4], first, sizeof first);
    std::memcpy(p[3], definition, sizeof definition);
  }
  if (type & 0x80) dim.dimensionFlags = 0;
  dim.block = f.Block(block);
}

void ReadCorners(Fields& f, CornersEntity& c) {
  for (auto& corner : c.corners) f.PointByFlag(corner, c);
}

}  // namespace

// Makes an empty entity for a type number, or gives null for a type not listed. Types 16 and 20
// are absent because those records are read together with their INSERT or POLYLINE. The class
// chosen must match the cast for the same number in ReadR12Entity.
EntityObject* NewR12Entity(DrawingSession& d, int type) {
  MemoryPool& pool = *d.pool;
  switch (type) {
    case 1:
    case 21: return pool.New<LineEntity>();
    case 2: return pool.New<PointEntity>();
    case 3: return pool.New<CircleEntity>();
    case 4: return pool.New<ShapeEntity>();
    case 7: return pool.New<TextEntity>();
    case 8: return pool.New<ArcEntity>();
    case 9: return pool.New<TraceEntity>();
    case 11: return pool.New<SolidEntity>();
    case 14: return pool.New<InsertEntity>(uint8_t{0});
    case 15: return pool.New<AttdefEntity>();
    case 23: return pool.New<DimensionEntity>();
    case 19: return pool.New<PolylineEntity>();
    case 22: return pool.New<Face3dEntity>();
    case 24: return pool.New<ViewportEntity>();
    default: return nullptr;
  }
}

// The entity must come from NewR12Entity with the same type, since the casts are unchecked. A case
// sets its defaults first, if it has any, then reads the common fields and then its own in file
// order.
void ReadR12Entity(DrawingSession& d, R12State& st, int type, EntityObject& e) {
  Fields f(d, st);
  switch (type) {
    case 1:
    case 21: {
      auto& l = static_cast<LineEntity&>(e);
      ReadR12CommonFields(d, st, l);
      f.PointByFlag(l.start, l);
      f.PointByFlag(l.end, l);
      ReadR12Extrusion(d, st, l);
      break;
    }
    case 2: {
      auto& p = static_cast<PointEntity&>(e);
      ReadR12CommonFields(d, st, p);
      f.PointByFlag(p.point, p);
      ReadR12Extrusion(d, st, p);
      if (f.Option(4)) p.xAxisAngle = f.D();
      break;
    }
    case 3: {
      auto& c = static_cast<CircleEntity&>(e);
      ReadR12CommonFields(d, st, c);
      f.Point2(c.centre, c.elevation);
      c.radius = f.D();
      ReadR12Extrusion(d, st, c);
      break;
    }
    case 8: {
      auto& a = static_cast<ArcEntity&>(e);
      ReadR12CommonFields(d, st, a);
      f.Point2(a.centre, a.elevation);
      a.radius = f.D();
      a.startAngle = f.D();
      a.endAngle = f.D();
      ReadR12Extrusion(d, st, a);
      break;
    }
    case 9: {
      auto& t = static_cast<TraceEntity&>(e);
      ReadR12CommonFields(d, st, t);
      ReadCorners(f, t);
      ReadR12Extrusion(d, st, t);
      break;
    }
    case 11: {
      auto& s = static_cast<SolidEntity&>(e);
      ReadR12CommonFields(d, st, s);
      ReadCorners(f, s);
      ReadR12Extrusion(d, st, s);
      break;
    }
    case 22: {
      auto& c = static_cast<Face3dEntity&>(e);
      ReadR12CommonFields(d, st, c);
      ReadCorners(f, c);
      if (f.Option(0)) c.invisibleEdges = f.U8();
      break;
    }
    case 24: {
      auto& v = static_cast<ViewportEntity&>(e);
      ReadR12CommonFields(d, st, v);
      d.stream.ReadPoint3(v.centre);
      v.width = f.D();
      v.height = f.D();
      v.id = f.S16();
      break;
    }
    case 4: {
      auto& s = static_cast<ShapeEntity&>(e);
      ReadR12CommonFields(d, st, s);
      f.PointByFlag(s.insertion, s);
      s.size = f.D();
      s.shapeNumber = f.U8();
      if (f.Option(0)) s.rotation = f.D();
      if (f.Option(1)) s.styleNumber = f.U8();
      if (f.Option(2)) s.widthFactor = f.D();
      if (f.Option(3)) s.oblique = f.D();
      f.Extrusion(s, 15);
      break;
    }
    case 7: {
      auto& t = static_cast<TextEntity&>(e);
      SetTextDefaults(d, t);
      ReadR12CommonFields(d, st, t);
      f.PointByFlag(t.insertion, t);
      t.height = f.D();
      t.text = f.Text();
      if (f.Option(0)) t.rotation = f.D();
      if (f.Option(1)) t.widthFactor = f.D();
      if (f.Option(2)) t.oblique = f.D();
      if (f.Option(3)) t.style = f.Style(f.U8());
      if (f.Option(4)) t.generation = f.U8();
      if (f.Option(5)) t.hjust = f.U8();
      if (f.Option(6)) f.Point2(t.alignment, f.ElevationIfFlagged(t));
      if (f.Option(8)) t.vjust = f.U8();
      f.Extrusion(t, 15);
      break;
    }
    case 15: ReadAttribute(d, st, static_cast<AttdefEntity&>(e), true); break;
    case 23: ReadDimension(d, st, static_cast<DimensionEntity&>(e)); break;
    case 14: {
      auto& in = static_cast<InsertEntity&>(e);
      // These values stand when the option bits are not set: an INSERT without options is a single
      // copy, unscaled and not rotated.
      in.scale[0] = in.scale[1] = in.scale[2] = 1.0;
      in.rotation = 0.0;
      in.columns = in.rows = 1;
      ReadR12CommonFields(d, st, in);
      const int16_t block = f.S16();
      f.Point2(in.insertion, in.elevation);
      if (f.Option(0)) in.scale[0] = f.D();
      if (f.Option(1)) in.scale[1] = f.D();
      if (f.Option(2)) in.rotation = f.D();
      if (f.Option(3)) in.scale[2] = f.D();
      if (f.Option(4)) in.columns = f.S16();
      if (f.Option(5)) in.rows = f.S16();
      if (f.Option(6)) in.columnSpacing = f.D();
      if (f.Option(7)) in.rowSpacing = f.D();
      f.Extrusion(in, 8);
      in.block = f.Block(block);
      // This comes last because it moves the stream past the INSERT record and reuses st for the
      // attributes, so an Option test after it would no longer speak of the INSERT.
      if (st.entityFlags & 0x80) ReadInsertAttributes(d, st, in);
      break;
    }
    case 19: {
      auto& p = static_cast<PolylineEntity&>(e);
      p.flags = 0;
      p.startWidth = p.endWidth = 0.0;
      p.m = p.n = p.mDensity = p.nDensity = 0;
      ReadR12CommonFields(d, st, p);
      if (f.Option(0)) p.flags = f.U8();
      if (f.Option(1)) p.startWidth = f.D();
      if (f.Option(2)) p.endWidth = f.D();
      f.Extrusion(p, 3);
      if (f.Option(4)) p.m = f.S16();
      if (f.Option(5)) p.n = f.S16();
      if (f.Option(6)) p.mDensity = f.S16();
      if (f.Option(7)) p.nDensity = f.S16();
      // A special kind needs exactly one of the bits 8, 16 and 64: flags 9 give 8 and kind 16,
      // while flags 0x18 give 24 and fall back to kind 15. The kind must be set before the
      // vertices are read, as StoreVertex picks the slots by it.
      const int k = p.flags & 0x58;
      p.kind = k == 8 ? 16 : k == 16 ? 30 : k == 64 ? 29 : 15;
      p.verticesFollow = 1;
      ReadPolylineVertices(d, st, p);
      break;
    }
    default: ReadR12CommonFields(d, st, e); break;
  }
}

}  // namespace tolvex::dwg12

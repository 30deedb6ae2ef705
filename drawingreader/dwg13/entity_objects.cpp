// The in-memory class of each entity type, the class data of each kind
// (inserts, polylines and their vertices, texts and the rest) and the
// handles that follow the common ones.
#include "drawingreader/dwg13/entity_objects.h"

#include <cstring>
#include <string>

#include "drawingreader/dwg13/annotation_objects.h"
#include "drawingreader/dwg13/array_objects.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/pool.h"

namespace tolvex::dwg13 {

namespace {

// Turns a type code into an entity object and fills it from the stream. NewEntityObject picks the
// class, ReadEntityClassData sends the frame to the routine for its type after the common data,
// and ReadEntityOwnHandles reads what follows the common handles. The readers cast without a
// check, so type and class must agree in all three. Values read early steer later steps, such as
// attribsFollow of an INSERT or the elevation of a polyline. Vertices take another path:
// ReadVertexData puts them into slots of their polyline.
void ReadEllipse(BitReader& r, EllipseEntity& e) {
  r.Read3BitDouble(e.centre);
  r.Read3BitDouble(e.majorAxis);
  // The extrusion is three BD in every form.
  r.Read3BitDouble(e.extrusion);
  e.ratio = r.ReadBitDouble();
  e.startParameter = r.ReadBitDouble();
  e.endParameter = r.ReadBitDouble();
}

void ReadRay(BitReader& r, RayEntity& e) {
  r.Read3BitDouble(e.base);
  r.Read3BitDouble(e.direction);
}

// TRACE and SOLID: thickness, one elevation for every corner, four 2RD
// corners, extrusion.
void ReadFlatCorners(BitReader& r, DwgRelease release, CornersEntity& e) {
  e.thickness = r.ReadThickness(release);
  // The elevation comes before the corners, which hold only x and y; copying it gives each corner
  // a full point.
  const double z = r.ReadBitDouble();
  for (auto& c : e.corners) {
    r.Read2RawDouble(c);
    c[2] = z;
  }
  r.ReadExtrusion(release, e.extrusion);
}

void ReadFace3d(BitReader& r, DwgRelease release, Face3dEntity& e) {
  e.thickness = 0.0;
  if (release != DwgRelease::kR2000) {
    for (auto& c : e.corners) r.Read3BitDouble(c);
    e.invisibleEdges = r.ReadBitShort();
    return;
  }
  const uint32_t noFlags = r.ReadBit();
  const uint32_t zZero = r.ReadBit();
  e.corners[0][0] = r.ReadRawDouble();
  e.corners[0][1] = r.ReadRawDouble();
  e.corners[0][2] = zZero ? 0.0 : r.ReadRawDouble();
  for (int i = 1; i < 4; ++i) {
    // Each corner defaults to the one before it, so the corners must be read in order. After a
    // first corner at z 0.0, a flat face can keep 0.0 through the defaults alone.
    for (int k = 0; k < 3; ++k) e.corners[i][k] = r.ReadBitDoubleWithDefault(e.corners[i - 1][k]);
  }
  e.invisibleEdges = noFlags ? 0 : r.ReadBitShort();
}

void ReadShape(BitReader& r, ShapeEntity& e) {
  r.Read3BitDouble(e.insertion);
  e.size = r.ReadBitDouble();
  e.rotation = r.ReadBitDouble();
  e.widthFactor = r.ReadBitDouble();
  e.oblique = r.ReadBitDouble();
  e.thickness = r.ReadBitDouble();
  e.shapeNumber = r.ReadBitShort();
  // The extrusion's x and y are taken as the 2-bit codes of 0.0; their
  // codes are kept for the writers.
  e.extrusionBits = uint8_t(r.ReadBits(4));
  e.extrusion[0] = 0.0;
  e.extrusion[1] = 0.0;
  e.extrusion[2] = r.ReadBitDouble();
}

void ReadInsert(BitReader& r, DwgRelease release, InsertEntity& e) {
  r.Read3BitDouble(e.insertion);
  if (release != DwgRelease::kR2000) {
    for (double& v : e.scale) v = r.ReadBitDouble();
  } else {
    // The two-bit code says which scale factors are stored. Code 0 gives x, with y and z
    // defaulting to it; code 1 fixes x at 1.0; code 2 gives one value for all three, so 2.5 yields
    // (2.5, 2.5, 2.5); code 3 stores nothing and means 1.0 throughout.
    switch (r.ReadBits(2)) {
      case 0:
        e.scale[0] = r.ReadRawDouble();
        e.scale[1] = r.ReadBitDoubleWithDefault(e.scale[0]);
        e.scale[2] = r.ReadBitDoubleWithDefault(e.scale[0]);
        break;
      case 1:
        e.scale[0] = 1.0;
        e.scale[1] = r.ReadBitDoubleWithDefault(1.0);
        e.scale[2] = r.ReadBitDoubleWithDefault(1.0);
        break;
      case 2:
        e.scale[0] = r.ReadRawDouble();
        e.scale[1] = e.scale[2] = e.scale[0];
        break;
      default: e.scale[0] = e.scale[1] = e.scale[2] = 1.0; break;
    }
  }
  e.rotation = r.ReadBitDouble();
  // The extrusion is three BD in every form.
  r.Read3BitDouble(e.extrusion);
  e.attribsFollow = uint8_t(r.ReadBit());
  if (e.minsertFlag) {
    e.columns = r.ReadBitShort();
    e.rows = r.ReadBitShort();
    e.columnSpacing = r.ReadBitDouble();
    e.rowSpacing = r.ReadBitDouble();
  } else {
    // A plain INSERT stores no grid and gets one of a single cell, so both kinds can be used the
    // same way.
    e.columns = 1;
    e.rows = 1;
    e.columnSpacing = 0.0;
    e.rowSpacing = 0.0;
  }
}

// The R13/R14 ATTRIB opens with a layout code that says which of its
// elevation and points are stored.
void ReadR13AttribStart(BitReader& r, AttribEntity& e) {
  e.layoutCode = uint8_t(r.ReadBits(2));
  // Code 0 stores the elevation ahead of the points, codes 1 and 2 imply 1.0 and 0.0, and code 3
  // reads nothing, so the points keep the values they had.
  switch (e.layoutCode) {
    case 0: {
      const double z = r.ReadRawDouble();
      e.insertion[0] = r.ReadRawDouble();
      e.insertion[1] = r.ReadRawDouble();
      e.alignment[0] = r.ReadRawDouble();
      e.alignment[1] = r.ReadRawDouble();
      e.insertion[2] = z;
      e.alignment[2] = z;
      break;
    }
    case 1:
      e.insertion[0] = r.ReadRawDouble();
      e.insertion[1] = r.ReadRawDouble();
      // Only three doubles are stored here, the alignment's y being that of the insertion: 4, 7
      // and 9 give the insertion (4, 7, 1) and the alignment (9, 7, 1).
      e.alignment[1] = e.insertion[1];
      e.alignment[0] = r.ReadRawDouble();
      e.insertion[2] = 1.0;
      e.alignment[2] = 1.0;
      break;
    case 2:
      e.insertion[0] = r.ReadRawDouble();
      e.insertion[1] = r.ReadRawDouble();
      e.alignment[0] = r.ReadRawDouble();
      e.alignment[1] = r.ReadRawDouble();
      e.insertion[2] = 0.0;
      e.alignment[2] = 0.0;
      break;
    default: break;
  }
}

// The kind set by NewEntityObject chooses the layout. Thickness is cleared first because only the
// 2D form stores one, and kinds without a stored flag word get their flags from constants here.
void ReadPolyline(BitReader& r, DwgRelease release, PolylineEntity& e) {
  e.thickness = 0.0;
  e.verticesFollow = 1;
  switch (e.kind) {
    case kObjPolyline2d:
      e.flags = r.ReadBitShort();
      e.curveType = r.ReadBitShort();
      e.startWidth = r.ReadBitDouble();
      e.endWidth = r.ReadBitDouble();
      e.thickness = r.ReadThickness(release);
      e.elevation = r.ReadBitDouble();
      r.ReadExtrusion(release, e.extrusion);
      break;
    case kObjPolyline3d:
      e.flags = 8;
      if (release != DwgRelease::kR2000) {
        r.AdvanceBits(1, 0);  // the curve flags
      } else {
        // A curve byte with either of its low two bits set adds 4 to both fields: a byte of 1
        // gives curveType 5 and flags 12, and an odd byte after it makes the flags 13.
        const int8_t curve = int8_t(r.ReadRawChar());
        e.curveType = curve;
        if (curve & 0x03) {
          e.flags |= 4;
          e.curveType |= 4;
        }
      }
      if (r.ReadRawChar() & 1) e.flags |= 1;
      break;
    case kObjPolyface:
      e.flags = 64;
      e.m = r.ReadBitShort();
      e.n = r.ReadBitShort();
      break;
    default:
      // The mesh stores its own flags, and 16 is or-ed in to mark the kind whatever the stream
      // says.
      e.flags = r.ReadBitShort() | 16;
      e.curveType = r.ReadBitShort();
      e.m = r.ReadBitShort();
      e.n = r.ReadBitShort();
      e.mDensity = r.ReadBitShort();
      e.nDensity = r.ReadBitShort();
      break;
  }
}

}  // namespace

// The POLYLINE's own class data must have been read before, since a 2D vertex takes its z from
// there. Each vertex is stored in a slot that the polyline hands out, not as an entity object.
// False means no slot was given, and then nothing has been read.
bool ReadVertexData(EntityFrame& f, DrawingSession& drawing, PolylineEntity& p, uint64_t handle) {
  BitReader& r = f.r();
  const int t = f.type;
  // The number must fit the slot struct that the branches below cast to; change the two together.
  void* slot = p.NewVertexSlot(drawing, t == kObjVertex2d ? 10 : (t == kObjVertex3d || t == kObjVertexMesh) ? 12 : 13);
  if (!slot) return false;
  if (t == kObjVertex2d) {
    auto* v = static_cast<Vertex2dSlot*>(slot);
    v->handle = MakeHandle(handle);
    v->flags = r.ReadRawChar();
    r.Read3BitDouble(v->point);
    // The stored z is read to keep the cursor in step and then replaced by the polyline's
    // elevation.
    v->point[2] = p.elevation;
    v->startWidth = r.ReadBitDouble();
    // A negative start width stands for two equal widths with no end width stored: -0.5 gives 0.5
    // for both, and the next double is then the bulge.
    if (v->startWidth < 0) {
      v->startWidth = -v->startWidth;
      v->endWidth = v->startWidth;
    } else {
      v->endWidth = r.ReadBitDouble();
    }
    v->bulge = r.ReadBitDouble();
    v->tangent = r.ReadBitDouble();
  } else if (t == kObjVertex3d || t == kObjVertexMesh) {
    auto* v = static_cast<Vertex3dSlot*>(slot);
    v->handle = MakeHandle(handle);
    v->flags = r.ReadRawChar();
    r.Read3BitDouble(v->point);
  } else {
    auto* v = static_cast<FaceVertexSlot*>(slot);
    v->handle = MakeHandle(handle);
    // Vertices and faces share this slot type, so the type is kept to tell whether flagsOrIndexes
    // holds one flag byte in its first element or vertex indexes.
    v->entryKind = int16_t(t);
    if (t == kObjVertexPface) {
      v->flagsOrIndexes[0] = r.ReadRawChar();
      r.Read3BitDouble(v->point);
    } else {
      for (int16_t& i : v->flagsOrIndexes) i = r.ReadBitShort();
    }
  }
  return true;
}

// The objects come from the pool. A type not listed gives null, which ReadEntityClassData and
// ReadEntityOwnHandles accept.
EntityObject* NewEntityObject(MemoryPool& pool, int16_t type, int16_t classNumber) {
  switch (type) {
    case kObjText: return pool.New<TextEntity>();
    case kObjAttrib: return pool.New<AttribEntity>();
    case kObjAttdef: return pool.New<AttdefEntity>();
    case kObjSeqend: return pool.New<SeqendEntity>();
    case kObjPolyline2d:
    case kObjPolyline3d:
    case kObjPolyface:
    case kObjMesh: {
      auto* p = pool.New<PolylineEntity>();
      // Four types share this class, and ReadPolyline switches on kind, so it must be set before
      // the class data are read.
      p->kind = type;
      return p;
    }
    case kObjInsert: return pool.New<InsertEntity>(0);
    case kObjMinsert: return pool.New<InsertEntity>(1);
    case kObjArc: return pool.New<ArcEntity>();
    case kObjCircle: return pool.New<CircleEntity>();
    case kObjLine: return pool.New<LineEntity>();
    case kObjPoint: return pool.New<PointEntity>();
    case kObjFace3d: return pool.New<Face3dEntity>();
    case kObjSolid: return pool.New<SolidEntity>();
    case kObjTrace: return pool.New<TraceEntity>();
    case kObjShape: return pool.New<ShapeEntity>();
    case kObjEllipse: return pool.New<EllipseEntity>();
    case kObjRay: return pool.New<RayEntity>(1);
    case kObjXline: return pool.New<RayEntity>(0);
    case kObjDimOrdinate:
    case kObjDimLinear:
    case kObjDimAligned:
    case kObjDimAngular3:
    case kObjDimAngular2:
    case kObjDimRadius:
    case kObjDimDiameter: {
      auto* d = pool.New<DimensionEntity>();
      d->kind = type;
      return d;
    }
    case kObjSpline: return pool.New<SplineEntity>();
    case kObjMtext: return pool.New<MtextEntity>();
    case kObjLwpolyline: return pool.New<LwpolylineEntity>();
    case kObjViewport: return pool.New<ViewportEntity>();
    case kObjLeader: return pool.New<LeaderEntity>();
    case kObjTolerance: return pool.New<ToleranceEntity>();
    case kObjMline: return pool.New<MlineEntity>();
    case kObjHatch: return pool.New<HatchEntity>();
    case kObjImage: return pool.New<ImageEntity>();
    case kObjRegion: return pool.New<RegionEntity>();
    case kObjSolid3d: return pool.New<Solid3dEntity>();
    case kObjBody: return pool.New<BodyEntity>();
    case kObjOle2Frame: return pool.New<Ole2FrameEntity>();
    // A class number other than zero is passed on in place of the fixed type, so proxies of
    // different classes can be told apart.
    case kObjProxy: return pool.New<ProxyEntity>(classNumber ? classNumber : int16_t(kObjProxy));
    default: return nullptr;
  }
}

// Reads the part that TEXT, ATTRIB and ATTDEF have in common. dataFlags is written only for R2000,
// as the older formats have no such byte.
void ReadTextValues(EntityFrame& f, TextLikeEntity& e, int32_t* dataFlags) {
  BitReader& r = f.r();
  if (f.release != DwgRelease::kR2000) {
    if (f.type == kObjAttrib) {
      ReadR13AttribStart(r, static_cast<AttribEntity&>(e));
    } else {
      const double z = r.ReadBitDouble();
      e.insertion[0] = r.ReadRawDouble();
      e.insertion[1] = r.ReadRawDouble();
      e.alignment[0] = r.ReadRawDouble();
      e.alignment[1] = r.ReadRawDouble();
      e.insertion[2] = z;
      e.alignment[2] = z;
    }
    r.Read3BitDouble(e.extrusion);
    e.thickness = r.ReadBitDouble();
    e.oblique = r.ReadBitDouble();
    e.rotation = r.ReadBitDouble();
    e.height = r.ReadBitDouble();
    e.widthFactor = r.ReadBitDouble();
    e.text = ReadPoolText(f);
    e.generation = r.ReadBitShort();
    e.hjust = r.ReadBitShort();
    e.vjust = r.ReadBitShort();
    return;
  }
  // A set bit means that a value is left out. With 0xFF only the insertion's x and y, extrusion,
  // thickness, height and text are read. Bits 0x02 and 0x10 leave the alignment's x and y and the
  // width factor as they were; the other bits give zero.
  const uint32_t flags = r.ReadRawChar();
  if (dataFlags) *dataFlags = int32_t(flags);
  const double z = (flags & 0x01) ? 0.0 : r.ReadRawDouble();
  e.insertion[0] = r.ReadRawDouble();
  e.insertion[1] = r.ReadRawDouble();
  if (!(flags & 0x02)) {
    e.alignment[0] = r.ReadBitDoubleWithDefault(e.insertion[0]);
    e.alignment[1] = r.ReadBitDoubleWithDefault(e.insertion[1]);
  }
  e.insertion[2] = z;
  e.alignment[2] = z;
  r.ReadExtrusion(DwgRelease::kR2000, e.extrusion);
  e.thickness = r.ReadThickness(DwgRelease::kR2000);
  e.oblique = (flags & 0x04) ? 0.0 : r.ReadRawDouble();
  e.rotation = (flags & 0x08) ? 0.0 : r.ReadRawDouble();
  e.height = r.ReadRawDouble();
  if (!(flags & 0x10)) e.widthFactor = r.ReadRawDouble();
  e.text = ReadPoolText(f);
  e.generation = (flags & 0x20) ? 0 : r.ReadBitShort();
  e.hjust = (flags & 0x40) ? 0 : r.ReadBitShort();
  e.vjust = (flags & 0x80) ? 0 : r.ReadBitShort();
}

// False means a null entity or a type without a case here. True says only that the type was
// handled: a failed read is not reported, so the caller has to ask the reader.
bool ReadEntityClassData(EntityFrame& f, EntityObject* e) {
  if (!e) return false;
  BitReader& r = f.r();
  switch (f.type) {
    case kObjLine:
    case kObjPoint:
    case kObjCircle:
    case kObjArc: return ReadSimpleEntityData(f, e);
    case kObjText: {
      auto* t = static_cast<TextEntity*>(e);
      ReadTextValues(f, *t, &t->dataFlags);
      return true;
    }
    case kObjAttrib: {
      auto* a = static_cast<AttribEntity*>(e);
      ReadTextValues(f, *a, &a->dataFlags);
      a->tag = ReadPoolText(f);
      a->fieldLength = r.ReadBitShort();
      a->attributeFlags = r.ReadRawChar();
      return true;
    }
    case kObjAttdef: {
      auto* a = static_cast<AttdefEntity*>(e);
      ReadTextValues(f, *a, &a->dataFlags);
      a->tag = ReadPoolText(f);
      a->fieldLength = r.ReadBitShort();
      a->attributeFlags = r.ReadRawChar();
      a->prompt = ReadPoolText(f);
      return true;
    }
    case kObjSeqend: return true;
    case kObjPolyline2d:
    case kObjPolyline3d:
    case kObjPolyface:
    case kObjMesh: ReadPolyline(r, f.release, *static_cast<PolylineEntity*>(e)); return true;
    case kObjInsert:
    case kObjMinsert: ReadInsert(r, f.release, *static_cast<InsertEntity*>(e)); return true;
    case kObjFace3d: ReadFace3d(r, f.release, *static_cast<Face3dEntity*>(e)); return true;
    case kObjSolid:
    case kObjTrace: ReadFlatCorners(r, f.release, *static_cast<CornersEntity*>(e)); return true;
    case kObjShape: ReadShape(r, *static_cast<ShapeEntity*>(e)); return true;
    case kObjEllipse: ReadEllipse(r, *static_cast<EllipseEntity*>(e)); return true;
    case kObjRay:
    case kObjXline: ReadRay(r, *static_cast<RayEntity*>(e)); return true;
    case kObjDimOrdinate:
    case kObjDimLinear:
    case kObjDimAligned:
    case kObjDimAngular3:
    case kObjDimAngular2:
    case kObjDimRadius:
    case kObjDimDiameter: ReadDimensionData(f, *static_cast<DimensionEntity*>(e)); return true;
    case kObjSpline: ReadSplineData(f, *static_cast<SplineEntity*>(e)); return true;
    case kObjMtext: ReadMtextData(f, *static_cast<MtextEntity*>(e)); return true;
    case kObjLwpolyline: ReadLwpolylineData(f, *static_cast<LwpolylineEntity*>(e)); return true;
    case kObjViewport: ReadViewportData(f, *static_cast<ViewportEntity*>(e)); return true;
    case kObjLeader: ReadLeaderData(f, *static_cast<LeaderEntity*>(e)); return true;
    case kObjTolerance: ReadToleranceData(f, *static_cast<ToleranceEntity*>(e)); return true;
    case kObjMline: ReadMlineData(f, *static_cast<MlineEntity*>(e)); return true;
    case kObjHatch: ReadHatchData(f, *static_cast<HatchEntity*>(e)); return true;
    case kObjImage: ReadImageData(f, *static_cast<ImageEntity*>(e)); return true;
    case kObjRegion:
    case kObjSolid3d:
    case kObjBody:
    case kObjOle2Frame:
    // Nothing in this switch decodes the data of these kinds. Their handles can still be reached,
    // because ReadCommonHandles seeks to the position from the common data instead of relying on
    // the cursor.
    case kObjProxy: KeepPassedOverOffset(f, *e); return true;
    default: return false;
  }
}

// Call this straight after ReadCommonHandles: it does not seek, and the cursor must stand just
// behind the common handles. Types without handles of their own end in the default case and read
// nothing.
void ReadEntityOwnHandles(EntityFrame& f, EntityObject* e) {
  if (!e) return;
  switch (f.type) {
    case kObjInsert:
    case kObjMinsert: {
      auto* ins = static_cast<InsertEntity*>(e);
      BitReader& r = f.r();
      ins->block = MakeHandle(r.ReadHandle());
      if (ins->attribsFollow) {
        ins->firstAttribHandle = MakeHandle(r.ReadHandle());
        ins->lastAttribHandle = MakeHandle(r.ReadHandle());
        ins->seqendHandle = MakeHandle(r.ReadHandle());
      } else {
        // Without attributes no such handles are stored, so all three are cleared rather than left
        // with old values.
        ins->firstAttribHandle = ins->lastAttribHandle = ins->seqendHandle = DwgHandle{};
      }
      break;
    }
    case kObjText:
    case kObjAttrib:
    case kObjAttdef:
    case kObjShape:
    case kObjMtext: static_cast<TextLikeEntity*>(e)->style = MakeHandle(f.r().ReadHandle()); break;
    case kObjDimOrdinate:
    case kObjDimLinear:
    case kObjDimAligned:
    case kObjDimAngular3:
    case kObjDimAngular2:
    case kObjDimRadius:
    case kObjDimDiameter: {
      auto* d = static_cast<DimensionEntity*>(e);
      // The style handle comes before the block handle, and swapping the reads would silently
      // exchange the two.
      d->style = MakeHandle(f.r().ReadHandle());
      d->block = MakeHandle(f.r().ReadHandle());
      break;
    }
    case kObjViewport: ReadViewportHandles(f, *static_cast<ViewportEntity*>(e)); break;
    case kObjLeader: ReadLeaderHandles(f, *static_cast<LeaderEntity*>(e)); break;
    case kObjTolerance: static_cast<ToleranceEntity*>(e)->style = MakeHandle(f.r().ReadHandle()); break;
    case kObjMline: static_cast<MlineEntity*>(e)->style = MakeHandle(f.r().ReadHandle()); break;
    case kObjHatch: ReadHatchHandles(f, *static_cast<HatchEntity*>(e)); break;
    case kObjImage: ReadImageHandles(f, *static_cast<ImageEntity*>(e)); break;
    default: break;
  }
}

}  // namespace tolvex::dwg13

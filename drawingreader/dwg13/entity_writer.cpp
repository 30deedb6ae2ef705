// The DWG writers of the entities: the object frame, the common data and
// common handles of both generations, the links, the raw copies, and the
// classes with simple data, texts, inserts and polylines with their chains.
#include "drawingreader/dwg13/entity_writer.h"

#include <cstring>

#include "drawingreader/dwg13/array_objects.h"
#include "drawingreader/dwg13/entity_common.h"
#include "drawingreader/dwg13/entity_objects.h"
#include "drawingreader/model/eed.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"

namespace tolvex {

using dwg13::DwgRelease;
using dwg13::WrittenRelease;

namespace {

// BLOCK and ENDBLK have no entry in the entity_objects.h list, so their codes are kept here for
// BlockEntity and EndblkEntity below.
constexpr int16_t kObjBlock = 4, kObjEndblk = 5;

// Every branch between the two layouts in this file goes through this bit, the same one
// WrittenRelease tests first, so one object cannot mix the forms.
bool R2000(const DrawingSession& d) { return (d.formatFlags & dwg13::kWriteR2000) != 0; }

uint64_t HeaderBylayer(const DrawingSession& d) { return HandleValue(d.header.bylayerLinetypeHandle); }

// The R2000 linetype flags: 0 BYLAYER (or none), 1 BYBLOCK, 2 CONTINUOUS,
// 3 a linetype handle follows.
uint32_t LinetypeFlags(const DrawingSession& d, const EntityObject& e) {
  const uint64_t lt = HandleValue(e.linetype);
  // Zero is tested first, so an entity without a linetype cannot match a BYBLOCK or CONTINUOUS
  // handle that is itself 0 in the header.
  if (lt == 0 || lt == HeaderBylayer(d)) return 0;
  if (lt == HandleValue(d.header.byblockLinetypeHandle)) return 1;
  if (lt == HandleValue(d.header.continuousLinetypeHandle)) return 2;
  return 3;
}

bool LinetypeIsBylayer(const DrawingSession& d, const EntityObject& e) {
  // The R13/R14 form uses this test twice, for the flag bit in WriteCommonR13 and for leaving out
  // the handle in WriteCommonHandlesR13. The two answers have to agree, or the handle stream no
  // longer matches its flag.
  const uint64_t lt = HandleValue(e.linetype);
  return lt == 0 || lt == HeaderBylayer(d);
}

}  // namespace

namespace dwg13 {

void WriteExtendedData(OutputBuffer& o, const EedBlock* eed) {
  for (const EedBlock* b = eed; b; b = b->next) {
    // An empty block has to be skipped and not written, because its size of 0 would look like the
    // closing 0 that ends the list.
    if (b->dataSize <= 0 || b->used == 0) continue;
    // A size of 256 is stored as -1; other sizes go out as they are.
    o.WriteBitShort(int16_t(b->dataSize == 256 ? -1 : b->dataSize));
    for (uint32_t i = 0; i < b->used; ++i) o.WriteRawChar(b->bytes[i]);
  }
  o.WriteBitShort(0);
}

void PatchDataSize(OutputBuffer& o) {
  // Counts the bits written so far, less the 16 bits of the two placeholder bytes that
  // WriteObjectStart puts first. With an output position of 40 and a bit index of 3 the value is 3
  // + 320 - 16 = 307. It is stored at the marked place, so the call belongs after the last class
  // value and before the first handle.
  o.PatchRawLongAtMark(uint32_t(int64_t(o.bitIndex) + 8 * int64_t(o.OutputPosition()) - 16));
}

DwgRelease WrittenRelease(const DrawingSession& d) {
  // The R2000 bit wins when both bits are set, and R13 is the result when neither is.
  if (d.formatFlags & kWriteR2000) return DwgRelease::kR2000;
  if (d.formatFlags & kWriteR14) return DwgRelease::kR14;
  return DwgRelease::kR13;
}

// Writes a link in the shortest form that fits, relative to the object's own handle. With own 80:
// target 81 gives code 6 and 79 gives code 8, both without a value; 83 gives code 10 with 3, and
// 77 gives code 12 with 3. Target 30 lies 50 away, which is not less than 30, so it is written as
// an absolute soft pointer. A null target is a null soft pointer.
void WriteLinkRef(OutputBuffer& o, uint64_t own, uint64_t t) {
  if (t == 0) {
    o.WriteSoftPointerRef(0);
  } else if (t == own + 1) {
    o.WriteHandleRef(0, 6);
  } else if (t == own - 1) {
    o.WriteHandleRef(0, 8);
  } else if (t > own) {
    const uint64_t d = t - own;
    if (d < t) {
      o.WriteHandleRef(d, 10);
    } else {
      o.WriteSoftPointerRef(t);
    }
  } else {
    // A target equal to the own handle also lands here: the distance is 0, which gives code 12
    // with 0.
    const uint64_t d = own - t;
    if (d < t) {
      o.WriteHandleRef(d, 12);
    } else {
      o.WriteSoftPointerRef(t);
    }
  }
}

// Follows the same choice of cases as WriteLinkRef, but the null and absolute forms are spelled
// out as code 4 references. With own 80, target 30 is written as code 4 with 30, since the
// distance 50 is no shorter.
void WriteRelativeHandle(OutputBuffer& o, uint64_t own, uint64_t t) {
  if (t == 0) {
    o.WriteHandleRef(0, 4);
    return;
  }
  if (t == own + 1) {
    o.WriteHandleRef(0, 6);
  } else if (t == own - 1) {
    o.WriteHandleRef(0, 8);
  } else if (t > own) {
    const uint64_t d = t - own;
    if (d >= t) {
      o.WriteHandleRef(t, 4);
    } else {
      o.WriteHandleRef(d, 10);
    }
  } else {
    const uint64_t e = own - t;
    if (e >= t) {
      o.WriteHandleRef(t, 4);
    } else {
      o.WriteHandleRef(e, 12);
    }
  }
}

// Writes the members of a chain as objects of their own, then the SEQEND when there is one. A
// member that fails turns the result into -1 but does not stop the rest. The flags and the owner
// are put back at the end, while writePreviousEntity is left null, so a caller that still needs
// its value must save and restore it, as PolylineEntity::WriteDwgR13 does.
int32_t WriteOwnedChain(DrawingSession& d, const EntityObject& owner, const EntityObject* first,
                        const EntityObject* seqend) {
  const uint16_t savedFlags = d.commonFlags;
  const DwgHandle* savedOwner = d.writeOwnerHandle;
  d.writeOwnerHandle = &owner.handle;
  // With an owner set, WrittenEntityMode takes its two bits from commonFlags. Clearing them gives
  // mode 0, which makes the common handles start with the owner's handle.
  d.commonFlags = 0;
  d.writePreviousEntity = nullptr;
  int32_t result = 0;
  for (const EntityObject* e = first; e; e = e->next) {
    // A member without a written form is passed over before it can become the previous entity, so
    // the back links join only members that are written. NextWrittenEntity does the same for the
    // forward links.
    if (!e->HasDwgForm(d)) continue;
    if (e->WriteDwgR13(d) < 0) result = -1;
    d.writePreviousEntity = e;
  }
  // The SEQEND is not linked back to the last member; its previous link is null.
  d.writePreviousEntity = nullptr;
  if (seqend && seqend->WriteDwgR13(d) < 0) result = -1;
  d.commonFlags = savedFlags;
  d.writeOwnerHandle = savedOwner;
  return result;
}

}  // namespace dwg13

// The base writers.

int32_t EntityObject::WriteDwgR13(DrawingSession&) const { return 1; }
// The class writers below choose the layout themselves by the R2000 flag, so one WriteDwgR13
// override serves both generations unless a class overrides this too.
int32_t EntityObject::WriteDwgR2000(DrawingSession& d) const { return WriteDwgR13(d); }
bool EntityObject::HasDwgForm(const DrawingSession&) const { return true; }

int16_t EntityObject::WrittenEntityMode(const DrawingSession& d) const {
  // Inside an owned chain or a polyline the session decides the mode and the entity's own value is
  // ignored. The result is limited to 0 to 3, as it is stored in two bits.
  return d.writeOwnerHandle ? int16_t(d.commonFlags & 3) : int16_t(entityMode & 3);
}

// Has to be the first step of each written object, since it empties the buffer that all objects
// share. The class values follow, then WriteObjectHandles, any handles of the class, and
// EndDwgObject. An object must therefore be ended before its children are started.
void EntityObject::WriteObjectStart(DrawingSession& d, int16_t type) const {
  OutputBuffer& o = d.output;
  o.ResetOutput();
  // These two bytes only hold a place ahead of the object's data; PatchDataSize takes their 16
  // bits off its count.
  o.WriteRawChar(0);
  o.WriteRawChar(0);
  o.WriteBitShort(type);
  if (R2000(d)) {
    WriteCommonR2000(d);
  } else {
    WriteCommonR13(d);
  }
}

void EntityObject::WriteCommonR13(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  o.WriteHandleRef(HandleValue(handle), 0);
  dwg13::WriteExtendedData(o, eed);
  o.WriteBit(0);  // no graphics image
  // The zero long is the place PatchDataSize fills later. In this form it comes after the handle
  // and the extended data; in the R2000 form it stands directly after the object type.
  o.MarkOutputPosition();
  o.WriteRawLong(0);
  o.WriteBits(uint64_t(WrittenEntityMode(d)), 2);
  // A negative count is written as 0, which agrees with the reactor loops of the handle writers,
  // where a negative count writes nothing.
  o.WriteBitShort(reactorCount > 0 ? reactorCount : 0);
  o.WriteBit(LinetypeIsBylayer(d, *this) ? 1 : 0);
  // This bit is worked out again when the links are written. The session's previous entity and the
  // entity's next pointer must not change between WriteObjectStart and WriteObjectHandles, or the
  // bit and the handles disagree.
  o.WriteBit(LinksImplied(d) ? 1 : 0);
  o.WriteBitShort(colour);
  o.WriteBitDouble(linetypeScale);
  // The entity's own invisible value.
  o.WriteBitShort(invisible);
}

void EntityObject::WriteCommonR2000(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  o.MarkOutputPosition();
  o.WriteRawLong(0);
  o.WriteHandleRef(HandleValue(handle), 0);
  dwg13::WriteExtendedData(o, eed);
  o.WriteBit(0);
  o.WriteBits(uint64_t(WrittenEntityMode(d)), 2);
  o.WriteBitShort(reactorCount > 0 ? reactorCount : 0);
  o.WriteBit(LinksImplied(d) ? 1 : 0);
  o.WriteBitShort(colour);
  o.WriteBitDouble(linetypeScale);
  const uint32_t lt = LinetypeFlags(d, *this);
  // The high bit of the linetype flags goes out alone and the low bit leads the next group of
  // three. For a linetype handle (3) with both plot-style bits set, this writes 1 and then 4 + 3 =
  // 7; for BYBLOCK (1) with neither set, it writes 0 and then 4.
  o.WriteBit(lt >> 1);
  // The second linetype bit, then the two plot-style bits.
  o.WriteBits(((lt & 1u) << 2) | ((uint32_t(displayFlags) >> 5) & 3u), 3);
  o.WriteBitShort(invisible);
  // The low three bits of displayFlags go here; bits 5 and 6 of the same field were the plot-style
  // bits above.
  o.WriteBits(uint64_t(displayFlags) & 7u, 3);
  o.WriteBits(uint64_t(lineweightIndex) & 31u, 5);
}

void EntityObject::PatchDataSize(DrawingSession& d) const { dwg13::PatchDataSize(d.output); }

// The links can be left out only when both neighbours exist and their handles are directly beside
// this one, as with 0x41 and 0x43 around 0x42. The first and last entity of a chain lack a
// neighbour, so their links are written out.
bool EntityObject::LinksImplied(const DrawingSession& d) const {
  const EntityObject* prev = d.writePreviousEntity;
  const EntityObject* next = NextWrittenEntity(d);
  const uint64_t own = HandleValue(handle);
  return prev && next && HandleValue(prev->handle) == own - 1 && HandleValue(next->handle) == own + 1;
}

const EntityObject* EntityObject::NextWrittenEntity(const DrawingSession& d) const {
  // Stepping over entities without a written form, such as a polyline with no vertices, keeps the
  // link from naming a handle that gets no object.
  const EntityObject* n = next;
  while (n && !n->HasDwgForm(d)) n = n->next;
  return n;
}

void EntityObject::WriteLinkRef(DrawingSession& d, uint64_t target) const {
  dwg13::WriteLinkRef(d.output, HandleValue(handle), target);
}

void EntityObject::WriteCommonHandlesR13(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  // Entity mode 0: the owner (the chain's owner or the block record).
  if (WrittenEntityMode(d) == 0) WriteLinkRef(d, HandleValue(d.writeOwnerHandle ? *d.writeOwnerHandle : owner));
  for (int32_t i = 0; i < reactorCount && reactors; ++i) o.WriteSoftPointerRef(HandleValue(reactors[i]));
  o.WriteHandleRef(0, 3);
  o.WriteHandleRef(HandleValue(layer), 5);
  // Layer and linetype come before the links in this form, whereas the R2000 form puts the links
  // first. The order is fixed by the format and cannot be shared between the two methods.
  if (!LinetypeIsBylayer(d, *this)) o.WriteHandleRef(HandleValue(linetype), 5);
  if (!LinksImplied(d)) {
    WriteLinkRef(d, d.writePreviousEntity ? HandleValue(d.writePreviousEntity->handle) : 0);
    const EntityObject* n = NextWrittenEntity(d);
    WriteLinkRef(d, n ? HandleValue(n->handle) : 0);
  }
}

void EntityObject::WriteCommonHandlesR2000(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  if (WrittenEntityMode(d) == 0) WriteLinkRef(d, HandleValue(d.writeOwnerHandle ? *d.writeOwnerHandle : owner));
  for (int32_t i = 0; i < reactorCount && reactors; ++i) o.WriteSoftPointerRef(HandleValue(reactors[i]));
  o.WriteHandleRef(0, 3);
  // The same test as for the bit in WriteCommonR2000: the two links are present exactly when that
  // bit is 0.
  if (!LinksImplied(d)) {
    WriteLinkRef(d, d.writePreviousEntity ? HandleValue(d.writePreviousEntity->handle) : 0);
    const EntityObject* n = NextWrittenEntity(d);
    WriteLinkRef(d, n ? HandleValue(n->handle) : 0);
  }
  o.WriteHandleRef(HandleValue(layer), 5);
  // Flags 0 to 2 already name the linetype in the common data, so a handle follows only for 3.
  if (LinetypeFlags(d, *this) == 3) o.WriteHandleRef(HandleValue(linetype), 5);
  // The reader passes over a plot-style handle when both plot-style bits
  // are set; the drawing keeps none, so a null one stands there.
  if (((uint32_t(displayFlags) >> 5) & 3u) == 3u) o.WriteHandleRef(0, 5);
}

void EntityObject::WriteObjectHandles(DrawingSession& d) const {
  // The patched size covers the data up to the first handle, so this must run before any handle
  // bit is written.
  PatchDataSize(d);
  if (R2000(d)) {
    WriteCommonHandlesR2000(d);
  } else {
    WriteCommonHandlesR13(d);
  }
}

int32_t EntityObject::EndDwgObject(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  o.AlignOutputToByte();
  o.WriteRawShort(int16_t(-1));  // 0xFFFF in the check value's place
  // The map takes the output offset before the object is handed to FinishObject, the same order as
  // in CopyObjectRaw.
  if (d.objectMap) d.objectMap->SetOffset(handle, o.outputOffset);
  return o.FinishObject() == 0 ? 0 : -1;
}

// For classes without handles of their own. A class that has some calls the two steps itself and
// writes its handles between them.
int32_t EntityObject::WriteObjectEnd(DrawingSession& d) const {
  WriteObjectHandles(d);
  return EndDwgObject(d);
}

void EntityObject::WriteExtrusion(DrawingSession& d) const { d.output.Write3BitDouble(extrusion); }

void EntityObject::WriteExtrusionBE(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  // The default direction 0, 0, 1 costs a single 1 bit. The comparison is exact, so a value that
  // differs only slightly is written in full after a 0 bit.
  if (extrusion[0] == 0.0 && extrusion[1] == 0.0 && extrusion[2] == 1.0) {
    o.WriteBit(1);
  } else {
    o.WriteBit(0);
    o.Write3BitDouble(extrusion);
  }
}

void EntityObject::WriteThicknessBT(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  // Zero takes a single 1 bit; a thickness of 2.5 is a 0 bit followed by the value.
  if (thickness == 0.0) {
    o.WriteBit(1);
  } else {
    o.WriteBit(0);
    o.WriteBitDouble(thickness);
  }
}

// Copies an object byte for byte from the input instead of encoding it, so its handles, links and
// layout stay those of the input. Returns 0 when copied, -1 when the output fails and 1 when there
// is nothing usable at the offset. Callers such as WriteOwnedChain count only negative results as
// failures.
int32_t EntityObject::CopyObjectRaw(DrawingSession& d, int32_t inputOffset) const {
  OutputBuffer& o = d.output;
  const uint8_t* in = d.writeInputBytes;
  const size_t size = d.writeInputSize;
  // An offset of 0 or less means no input object. The two bytes of the first size word must lie
  // inside the input before they are read.
  if (!in || inputOffset <= 0 || size_t(inputOffset) + 2 > size) return 1;
  // The size words (a second one when bit 15 of the first is set), the
  // data and the 2-byte check value.
  const uint32_t w0 = uint32_t(in[inputOffset]) | (uint32_t(in[inputOffset + 1]) << 8);
  size_t prefix = 2;
  size_t data = w0;
  if (w0 & 0x8000u) {
    if (size_t(inputOffset) + 4 > size) return 1;
    const uint32_t w1 = uint32_t(in[inputOffset + 2]) | (uint32_t(in[inputOffset + 3]) << 8);
    prefix = 4;
    // Each word gives 15 bits, the first one the low part. Words 0x8005 and 0x0002 give 2 * 32768
    // + 5 = 65541 bytes. The largest possible size is just under 2 to the power 30, so the total
    // still fits the int32_t passed to AppendToFile.
    data = size_t(w1 & 0x7FFFu) * 32768 + (w0 & 0x7FFFu);
  }
  const size_t total = prefix + data + 2;
  // The whole object, with size words and check value, must fit in the input before the map or the
  // output is touched.
  if (size_t(inputOffset) + total > size) return 1;
  if (d.objectMap) d.objectMap->SetOffset(handle, o.outputOffset);
  return o.AppendToFile(in + inputOffset, int32_t(total)) == 0 ? 0 : -1;
}

// The classes.

int32_t LineEntity::WriteDwgR13(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  WriteObjectStart(d, dwg13::kObjLine);
  if (!R2000(d)) {
    o.Write3BitDouble(start);
    o.Write3BitDouble(end);
    o.WriteBitDouble(thickness);
    o.Write3BitDouble(extrusion);
  } else {
    // The z values are dropped only when both are exactly 0; one bit stands for the pair, so a
    // line from z 0 to z 5 writes both.
    const bool zZero = start[2] == 0.0 && end[2] == 0.0;
    o.WriteBit(zZero ? 1 : 0);
    o.WriteRawDouble(start[0]);
    // Each end coordinate is coded against the matching start coordinate, so the pairs are
    // interleaved: start x, end x, start y, end y. For a line from (1, 2) to (1, 5), the end x
    // equals its default of 1, while the end y of 5 differs from its default of 2.
    o.WriteBitDoubleWithDefault(end[0], start[0]);
    o.WriteRawDouble(start[1]);
    o.WriteBitDoubleWithDefault(end[1], start[1]);
    if (!zZero) {
      o.WriteRawDouble(start[2]);
      o.WriteBitDoubleWithDefault(end[2], start[2]);
    }
    WriteThicknessBT(d);
    WriteExtrusionBE(d);
  }
  return WriteObjectEnd(d);
}

namespace {

// BT and BE in the form of the release.
void WriteThickness(const EntityObject& e, DrawingSession& d) {
  if (R2000(d)) {
    e.WriteThicknessBT(d);
  } else {
    d.output.WriteBitDouble(e.thickness);
  }
}
void WriteExtrusionOfRelease(const EntityObject& e, DrawingSession& d) {
  // PointEntity, CircleEntity, ArcEntity, CornersEntity and PolylineEntity share this choice.
  // Classes that write the extrusion in full in both releases, such as EllipseEntity and
  // InsertEntity, do not use it.
  if (R2000(d)) {
    e.WriteExtrusionBE(d);
  } else {
    e.WriteExtrusion(d);
  }
}

}  // namespace

int32_t PointEntity::WriteDwgR13(DrawingSession& d) const {
  WriteObjectStart(d, dwg13::kObjPoint);
  d.output.Write3BitDouble(point);
  WriteThickness(*this, d);
  WriteExtrusionOfRelease(*this, d);
  d.output.WriteBitDouble(xAxisAngle);
  return WriteObjectEnd(d);
}

int32_t CircleEntity::WriteDwgR13(DrawingSession& d) const {
  WriteObjectStart(d, dwg13::kObjCircle);
  d.output.Write3BitDouble(centre);
  d.output.WriteBitDouble(radius);
  WriteThickness(*this, d);
  WriteExtrusionOfRelease(*this, d);
  return WriteObjectEnd(d);
}

int32_t ArcEntity::WriteDwgR13(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  WriteObjectStart(d, dwg13::kObjArc);
  o.Write3BitDouble(centre);
  o.WriteBitDouble(radius);
  WriteThickness(*this, d);
  WriteExtrusionOfRelease(*this, d);
  o.WriteBitDouble(startAngle);
  o.WriteBitDouble(endAngle);
  return WriteObjectEnd(d);
}

int32_t CornersEntity::WriteDwgR13(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  const int16_t code = TypeCode();
  // TypeCode is a different numbering from the DWG object types: 14 means a 3DFACE here although
  // kObjFaceRecord is also 14, and 7 means a TRACE although kObjInsert is 7. Any other code is
  // written as a SOLID.
  if (code == 14) {
    WriteObjectStart(d, dwg13::kObjFace3d);
    if (!R2000(d)) {
      for (const auto& c : corners) o.Write3BitDouble(c);
      o.WriteBitShort(int16_t(invisibleEdges));
    } else {
      const bool noFlags = invisibleEdges == 0;
      // This bit covers the first corner's z only. The other corners carry their z in the chained
      // values below, whatever the bit says.
      const bool zZero = corners[0][2] == 0.0;
      o.WriteBit(noFlags ? 1 : 0);
      o.WriteBit(zZero ? 1 : 0);
      o.WriteRawDouble(corners[0][0]);
      o.WriteRawDouble(corners[0][1]);
      if (!zZero) o.WriteRawDouble(corners[0][2]);
      for (int i = 1; i < 4; ++i) {
        // Each corner is coded against the one before it, so the order of the corners matters. In
        // a triangular face whose fourth corner repeats the third, all three values of the last
        // corner equal their defaults.
        for (int k = 0; k < 3; ++k) o.WriteBitDoubleWithDefault(corners[i][k], corners[i - 1][k]);
      }
      if (!noFlags) o.WriteBitShort(int16_t(invisibleEdges));
    }
    return WriteObjectEnd(d);
  }
  // SOLID and TRACE: one elevation, the first corner's z.
  WriteObjectStart(d, code == 7 ? dwg13::kObjTrace : dwg13::kObjSolid);
  WriteThickness(*this, d);
  o.WriteBitDouble(corners[0][2]);
  // Only x and y are written for each corner; the elevation above stands for the z of all four.
  for (const auto& c : corners) o.Write2RawDouble(c);
  WriteExtrusionOfRelease(*this, d);
  return WriteObjectEnd(d);
}

int32_t RayEntity::WriteDwgR13(DrawingSession& d) const {
  // RAY and XLINE share one layout, a base point and a direction, so the flag changes nothing but
  // the object type.
  WriteObjectStart(d, rayFlag ? dwg13::kObjRay : dwg13::kObjXline);
  d.output.Write3BitDouble(base);
  d.output.Write3BitDouble(direction);
  return WriteObjectEnd(d);
}

int32_t EllipseEntity::WriteDwgR13(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  WriteObjectStart(d, dwg13::kObjEllipse);
  o.Write3BitDouble(centre);
  o.Write3BitDouble(majorAxis);
  // The extrusion is written in full in both releases, without the one-bit form used for circles
  // and arcs.
  o.Write3BitDouble(extrusion);
  o.WriteBitDouble(ratio);
  o.WriteBitDouble(startParameter);
  o.WriteBitDouble(endParameter);
  return WriteObjectEnd(d);
}

namespace {

// The R2000 data flags: a field is left out only when the kept flags say
// so and its value is the one the reader gives then.
uint32_t TextDataFlags(const TextLikeEntity& e, int32_t kept) {
  uint32_t f = 0;
  if (e.insertion[2] == 0.0) f |= 0x01;
  // One flag covers both alignment coordinates, so a point at (0, 3) clears it and both values are
  // written.
  if (e.alignment[0] == 0.0 && e.alignment[1] == 0.0) f |= 0x02;
  if (e.oblique == 0.0) f |= 0x04;
  if (e.rotation == 0.0) f |= 0x08;
  if (e.widthFactor == 1.0) f |= 0x10;
  if (e.generation == 0) f |= 0x20;
  if (e.hjust == 0) f |= 0x40;
  if (e.vjust == 0) f |= 0x80;
  // The mask can only clear flags. With rotation 0 and width factor 1 the values allow 0x08 and
  // 0x10; if the kept flags hold only 0x08 of these, the width factor is still written out as 1.0.
  // A kept flag whose value has since changed is dropped as well, so no changed value is lost.
  return f & uint32_t(kept);
}

// The values of TEXT and the attributes up to the vertical justification
// (the twin of ReadTextValues).
void WriteTextValues(DrawingSession& d, const TextLikeEntity& e, int32_t dataFlags, int layoutCode) {
  OutputBuffer& o = d.output;
  if (!R2000(d)) {
    if (layoutCode >= 0) {
      // Only ATTRIB passes a layout code of 0 to 3; TEXT and ATTDEF pass -1 and take the plain
      // form below. The code decides which coordinates are stored: 0 has the elevation and both
      // points, 1 the insertion and the alignment's x, 2 both points without elevation, and 3 none
      // of them.
      o.WriteBits(uint64_t(layoutCode), 2);
      switch (layoutCode) {
        case 0:
          o.WriteRawDouble(e.insertion[2]);
          o.Write2RawDouble(e.insertion);
          o.Write2RawDouble(e.alignment);
          break;
        case 1:
          o.Write2RawDouble(e.insertion);
          o.WriteRawDouble(e.alignment[0]);
          break;
        case 2:
          o.Write2RawDouble(e.insertion);
          o.Write2RawDouble(e.alignment);
          break;
        default: break;
      }
    } else {
      o.WriteBitDouble(e.insertion[2]);
      o.Write2RawDouble(e.insertion);
      o.Write2RawDouble(e.alignment);
    }
    o.Write3BitDouble(e.extrusion);
    o.WriteBitDouble(e.thickness);
    o.WriteBitDouble(e.oblique);
    o.WriteBitDouble(e.rotation);
    o.WriteBitDouble(e.height);
    o.WriteBitDouble(e.widthFactor);
    o.WriteText(e.text);
    o.WriteBitShort(e.generation);
    o.WriteBitShort(e.hjust);
    o.WriteBitShort(e.vjust);
    return;
  }
  const uint32_t flags = TextDataFlags(e, dataFlags);
  // The flags byte has to precede the values, because each test below leaves out a field that this
  // byte has declared missing.
  o.WriteRawChar(uint8_t(flags));
  if (!(flags & 0x01)) o.WriteRawDouble(e.insertion[2]);
  o.Write2RawDouble(e.insertion);
  if (!(flags & 0x02)) {
    // The alignment is coded against the insertion point, which must therefore already be written.
    o.WriteBitDoubleWithDefault(e.alignment[0], e.insertion[0]);
    o.WriteBitDoubleWithDefault(e.alignment[1], e.insertion[1]);
  }
  e.WriteExtrusionBE(d);
  e.WriteThicknessBT(d);
  if (!(flags & 0x04)) o.WriteRawDouble(e.oblique);
  if (!(flags & 0x08)) o.WriteRawDouble(e.rotation);
  // The height has no flag and is written whatever its value.
  o.WriteRawDouble(e.height);
  if (!(flags & 0x10)) o.WriteRawDouble(e.widthFactor);
  o.WriteText(e.text);
  if (!(flags & 0x20)) o.WriteBitShort(e.generation);
  if (!(flags & 0x40)) o.WriteBitShort(e.hjust);
  if (!(flags & 0x80)) o.WriteBitShort(e.vjust);
}

// The text style: a soft pointer in every text form.
int32_t EndWithStyle(const EntityObject& e, DrawingSession& d, const DwgHandle& style) {
  // WriteObjectEnd cannot be used here, since it would close the object before the style handle.
  // The style stands after the common handles.
  e.WriteObjectHandles(d);
  d.output.WriteSoftPointerRef(HandleValue(style));
  return e.EndDwgObject(d);
}

}  // namespace

int32_t TextEntity::WriteDwgR13(DrawingSession& d) const {
  WriteObjectStart(d, dwg13::kObjText);
  WriteTextValues(d, *this, dataFlags, -1);
  return EndWithStyle(*this, d, style);
}

int32_t AttribEntity::WriteDwgR13(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  WriteObjectStart(d, dwg13::kObjAttrib);
  // The mask keeps the code within its two bits and never negative, so an attribute always takes
  // the coded layout in R13/R14. In R2000 the code is not used.
  WriteTextValues(d, *this, dataFlags, layoutCode & 3);
  o.WriteText(tag);
  o.WriteBitShort(fieldLength);
  o.WriteRawChar(attributeFlags);
  return EndWithStyle(*this, d, style);
}

int32_t AttdefEntity::WriteDwgR13(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  WriteObjectStart(d, dwg13::kObjAttdef);
  WriteTextValues(d, *this, dataFlags, -1);
  o.WriteText(tag);
  o.WriteBitShort(fieldLength);
  o.WriteRawChar(attributeFlags);
  o.WriteText(prompt);
  return EndWithStyle(*this, d, style);
}

int32_t ShapeEntity::WriteDwgR13(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  WriteObjectStart(d, dwg13::kObjShape);
  o.Write3BitDouble(insertion);
  o.WriteBitDouble(size);
  o.WriteBitDouble(rotation);
  o.WriteBitDouble(widthFactor);
  o.WriteBitDouble(oblique);
  // SHAPE keeps the plain thickness in both releases, without the one-bit form for zero.
  o.WriteBitDouble(thickness);
  o.WriteBitShort(int16_t(shapeNumber));
  // The kept codes of the extrusion's x and y, then its z.
  o.WriteBits(extrusionBits & 0x0Fu, 4);
  o.WriteBitDouble(extrusion[2]);
  return EndWithStyle(*this, d, style);
}

int32_t InsertEntity::WriteDwgR13(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  WriteObjectStart(d, minsertFlag ? dwg13::kObjMinsert : dwg13::kObjInsert);
  o.Write3BitDouble(insertion);
  if (!R2000(d)) {
    for (double v : scale) o.WriteBitDouble(v);
  } else {
    // Two bits choose the form of the scale. (1, 1, 1) writes 3 and no values; (2, 2, 2) writes 2
    // and a single 2.0; (1, 2, 1) writes 1 with y and z against a default of 1.0; (2, 3, 2) writes
    // 0, x in full, and y and z against x.
    const bool equal = scale[1] == scale[0] && scale[2] == scale[0];
    if (equal && scale[0] == 1.0) {
      o.WriteBits(3, 2);
    } else if (equal) {
      o.WriteBits(2, 2);
      o.WriteRawDouble(scale[0]);
    } else if (scale[0] == 1.0) {
      o.WriteBits(1, 2);
      o.WriteBitDoubleWithDefault(scale[1], 1.0);
      o.WriteBitDoubleWithDefault(scale[2], 1.0);
    } else {
      o.WriteBits(0, 2);
      o.WriteRawDouble(scale[0]);
      o.WriteBitDoubleWithDefault(scale[1], scale[0]);
      o.WriteBitDoubleWithDefault(scale[2], scale[0]);
    }
  }
  o.WriteBitDouble(rotation);
  o.Write3BitDouble(extrusion);
  // Attributes follow when the chain has any that are written.
  const EntityObject* first = firstAttrib;
  while (first && !first->HasDwgForm(d)) first = first->next;
  // This one value controls the bit, the attribute handles and the chain after the object, which
  // must all agree. Without a written attribute the SEQEND is not written either.
  const bool withAttributes = first != nullptr;
  o.WriteBit(withAttributes ? 1 : 0);
  if (minsertFlag) {
    o.WriteBitShort(int16_t(columns));
    o.WriteBitShort(int16_t(rows));
    o.WriteBitDouble(columnSpacing);
    o.WriteBitDouble(rowSpacing);
  }
  WriteObjectHandles(d);
  o.WriteHandleRef(HandleValue(block), 5);
  if (withAttributes) WriteAttributeHandles(d);
  // The insert must be finished before its chain starts, because each attribute resets the same
  // output buffer.
  int32_t result = EndDwgObject(d);
  if (withAttributes && dwg13::WriteOwnedChain(d, *this, first, seqend) < 0) result = -1;
  return result;
}

void InsertEntity::WriteAttributeHandles(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  // First and last are found among the written attributes only, so both handles name objects that
  // WriteOwnedChain will try to write.
  const EntityObject* first = nullptr;
  const EntityObject* last = nullptr;
  for (const EntityObject* a = firstAttrib; a; a = a->next) {
    if (!a->HasDwgForm(d)) continue;
    if (!first) first = a;
    last = a;
  }
  o.WriteSoftPointerRef(first ? HandleValue(first->handle) : 0);
  o.WriteSoftPointerRef(last ? HandleValue(last->handle) : 0);
  // When no SEQEND object is in memory, the handle kept in seqendHandle is written instead.
  o.WriteHandleRef(seqend ? HandleValue(seqend->handle) : HandleValue(seqendHandle), 3);
}

int32_t BlockEntity::WriteDwgR13(DrawingSession& d) const {
  WriteObjectStart(d, kObjBlock);
  d.output.WriteText(name);
  return WriteObjectEnd(d);
}

int32_t EndblkEntity::WriteDwgR13(DrawingSession& d) const {
  WriteObjectStart(d, kObjEndblk);
  return WriteObjectEnd(d);
}

int32_t SeqendEntity::WriteDwgR13(DrawingSession& d) const {
  WriteObjectStart(d, dwg13::kObjSeqend);
  return WriteObjectEnd(d);
}

// Objects copied as the input holds them.
int32_t Solid3dEntity::WriteDwgR13(DrawingSession& d) const { return CopyObjectRaw(d, fileOffset); }
int32_t RegionEntity::WriteDwgR13(DrawingSession& d) const { return CopyObjectRaw(d, fileOffset); }
int32_t BodyEntity::WriteDwgR13(DrawingSession& d) const { return CopyObjectRaw(d, fileOffset); }
int32_t Ole2FrameEntity::WriteDwgR13(DrawingSession& d) const { return CopyObjectRaw(d, fileOffset); }
int32_t ProxyEntity::WriteDwgR13(DrawingSession& d) const { return CopyObjectRaw(d, fileOffset); }
// These tests match the first ones in CopyObjectRaw. An entity that has no input object, or a
// session without input bytes, is thus left out of chains and links beforehand.
bool Solid3dEntity::HasDwgForm(const DrawingSession& d) const { return fileOffset > 0 && d.writeInputBytes; }
bool RegionEntity::HasDwgForm(const DrawingSession& d) const { return fileOffset > 0 && d.writeInputBytes; }
bool BodyEntity::HasDwgForm(const DrawingSession& d) const { return fileOffset > 0 && d.writeInputBytes; }
bool Ole2FrameEntity::HasDwgForm(const DrawingSession& d) const { return fileOffset > 0 && d.writeInputBytes; }
bool ProxyEntity::HasDwgForm(const DrawingSession& d) const { return fileOffset > 0 && d.writeInputBytes; }

}  // namespace tolvex

// Polylines and their vertices.

namespace tolvex {

namespace {

enum : uint8_t { kSlots2d = 1, kSlots3d = 2, kSlotsFace = 3 };

// The block's slotKind selects which of its arrays holds the slots; a kind other than 3D or face
// is read as 2D.
const DwgHandle& SlotHandle(const VertexBlock& b, int i) {
  switch (b.slotKind) {
    case kSlots3d: return b.v3[i].handle;
    case kSlotsFace: return b.face[i].handle;
    default: return b.v2[i].handle;
  }
}

// Calls write (block, index, previous handle, next handle) for every slot.
template <typename Write>
int32_t ForEachVertex(const PolylineEntity& p, Write write) {
  int32_t result = 0;
  // The previous handle is kept across block borders, so the vertices form one chain however they
  // are divided. With handles 0x51 and 0x52 in one block and 0x53 in the next, the second vertex
  // gets previous 0x51 and next 0x53. At the ends of the chain the missing neighbour is 0.
  uint64_t previous = 0;
  for (const VertexBlock* b = p.firstBlock; b; b = b->next) {
    for (int i = 0; i < b->count; ++i) {
      uint64_t next = 0;
      if (i + 1 < b->count) {
        next = HandleValue(SlotHandle(*b, i + 1));
      } else if (b->next && b->next->count > 0) {
        next = HandleValue(SlotHandle(*b->next, 0));
      }
      if (write(*b, i, previous, next) < 0) result = -1;
      previous = HandleValue(SlotHandle(*b, i));
    }
  }
  return result;
}

// One VERTEX object: the polyline's common values under the vertex's
// handle, entity mode 0, owned by the polyline.
template <typename Values>
int32_t WriteVertexObject(DrawingSession& d, const PolylineEntity& p, int16_t type, uint64_t handle,
                          uint64_t previous, uint64_t next, Values values) {
  EntityObject& v = *d.vertexScratch;
  EntityObject before, after;
  // The scratch is reset for each vertex so that no handle, link or flag of the one before
  // remains.
  v = EntityObject();
  v.handle = MakeHandle(handle);
  v.layer = p.layer;
  v.linetype = p.linetype;
  v.colour = p.colour;
  v.lineweightIndex = p.lineweightIndex;
  v.displayFlags = int16_t(p.displayFlags & ~0x60);  // no plot-style handle
  before.handle = MakeHandle(previous);
  after.handle = MakeHandle(next);
  v.next = next ? &after : nullptr;
  // The neighbours must be set before WriteObjectStart, which already writes the bit for implied
  // links from them.
  d.writePreviousEntity = previous ? &before : nullptr;
  v.WriteObjectStart(d, type);
  values(d.output);
  const int32_t result = v.WriteObjectEnd(d);
  d.writePreviousEntity = nullptr;
  return result;
}

}  // namespace

void PolylineEntity::WriteChainHandles(DrawingSession& d) const {
  OutputBuffer& o = d.output;
  uint64_t first = 0, last = 0;
  for (const VertexBlock* b = firstBlock; b; b = b->next) {
    // Empty blocks are passed over, so the first and last handles come from real slots.
    if (b->count == 0) continue;
    if (!first) first = HandleValue(SlotHandle(*b, 0));
    last = HandleValue(SlotHandle(*b, b->count - 1));
  }
  o.WriteSoftPointerRef(first);
  o.WriteSoftPointerRef(last);
  o.WriteHandleRef(seqend ? HandleValue(seqend->handle) : 0, 3);
}

int32_t PolylineEntity::WriteVertices2d(DrawingSession& d) const {
  return ForEachVertex(*this, [&](const VertexBlock& b, int i, uint64_t prev, uint64_t next) {
    const Vertex2dSlot& s = b.v2[i];
    return WriteVertexObject(d, *this, dwg13::kObjVertex2d, HandleValue(s.handle), prev, next,
                             [&](OutputBuffer& o) {
                               o.WriteRawChar(uint8_t(s.flags));
                               o.Write3BitDouble(s.point);
                               // Two equal positive widths are stored as one negative number: 0.5
                               // and 0.5 become -0.5, with no second value. Zero has no sign to
                               // mark this, so widths of 0 and 0 are written as two values, as are
                               // 0.5 and 0.25.
                               if (s.startWidth == s.endWidth && s.startWidth > 0.0) {
                                 o.WriteBitDouble(-s.startWidth);
                               } else {
                                 o.WriteBitDouble(s.startWidth);
                                 o.WriteBitDouble(s.endWidth);
                               }
                               o.WriteBitDouble(s.bulge);
                               o.WriteBitDouble(s.tangent);
                             });
  });
}

int32_t PolylineEntity::WriteVertices3d(DrawingSession& d) const {
  // The 3D slots serve both 3D polylines and meshes; the polyline's kind decides the vertex type,
  // and anything but a 3D polyline gives mesh vertices.
  const int16_t type = kind == dwg13::kObjPolyline3d ? dwg13::kObjVertex3d : dwg13::kObjVertexMesh;
  return ForEachVertex(*this, [&](const VertexBlock& b, int i, uint64_t prev, uint64_t next) {
    const Vertex3dSlot& s = b.v3[i];
    return WriteVertexObject(d, *this, type, HandleValue(s.handle), prev, next, [&](OutputBuffer& o) {
      o.WriteRawChar(uint8_t(s.flags));
      o.Write3BitDouble(s.point);
    });
  });
}

int32_t PolylineEntity::WriteFaceVertices(DrawingSession& d) const {
  return ForEachVertex(*this, [&](const VertexBlock& b, int i, uint64_t prev, uint64_t next) {
    const FaceVertexSlot& s = b.face[i];
    // One slot type holds both kinds of polyface entry. For a position vertex the first element of
    // flagsOrIndexes is the flags byte and a point follows; for a face record all the elements are
    // indexes and no point is written.
    const int16_t type = s.entryKind == dwg13::kObjFaceRecord ? dwg13::kObjFaceRecord : dwg13::kObjVertexPface;
    return WriteVertexObject(d, *this, type, HandleValue(s.handle), prev, next, [&](OutputBuffer& o) {
      if (type == dwg13::kObjVertexPface) {
        o.WriteRawChar(uint8_t(s.flagsOrIndexes[0]));
        o.Write3BitDouble(s.point);
      } else {
        for (int16_t x : s.flagsOrIndexes) o.WriteBitShort(x);
      }
    });
  });
}

bool PolylineEntity::HasDwgForm(const DrawingSession&) const { return VertexCount() > 0; }

int32_t PolylineEntity::WriteDwgR13(DrawingSession& d) const {
  // A polyline without vertices has no object (and no neighbour links to
  // it, see NextWrittenEntity).
  if (!HasDwgForm(d)) return 1;
  OutputBuffer& o = d.output;
  // The kind is itself the DWG object type, so it is written directly and also selects the layout
  // below.
  WriteObjectStart(d, int16_t(kind));
  switch (kind) {
    case dwg13::kObjPolyline2d:
      o.WriteBitShort(int16_t(flags));
      o.WriteBitShort(int16_t(curveType));
      o.WriteBitDouble(startWidth);
      o.WriteBitDouble(endWidth);
      WriteThickness(*this, d);
      o.WriteBitDouble(elevation);
      WriteExtrusionOfRelease(*this, d);
      break;
    case dwg13::kObjPolyline3d:
      // The R13/R14 reader passes over the curve byte; the R2000 reader
      // keeps it.
      o.WriteRawChar(R2000(d) ? uint8_t(curveType) : 0);
      // Only bit 0 of the flags is stored for a 3D polyline; the 2D and mesh forms write the whole
      // field.
      o.WriteRawChar(uint8_t(flags & 1));
      break;
    case dwg13::kObjPolyface:
      o.WriteBitShort(int16_t(m));
      o.WriteBitShort(int16_t(n));
      break;
    default:
      o.WriteBitShort(int16_t(flags));
      o.WriteBitShort(int16_t(curveType));
      o.WriteBitShort(int16_t(m));
      o.WriteBitShort(int16_t(n));
      o.WriteBitShort(int16_t(mDensity));
      o.WriteBitShort(int16_t(nDensity));
      break;
  }
  WriteObjectHandles(d);
  WriteChainHandles(d);
  // The polyline's object is closed here because every vertex below starts by resetting the shared
  // buffer.
  int32_t result = EndDwgObject(d);
  // The vertices and the SEQEND, owned by the polyline.
  EntityObject scratch;
  EntityObject* savedScratch = d.vertexScratch;
  // WriteVertexObject uses the session's scratch without a test. A local one is lent when the
  // session has none, and the saved pointer is put back so that the session does not keep an
  // address from this call.
  if (!d.vertexScratch) d.vertexScratch = &scratch;
  const uint16_t savedFlags = d.commonFlags;
  const DwgHandle* savedOwner = d.writeOwnerHandle;
  const EntityObject* savedPrevious = d.writePreviousEntity;
  d.writeOwnerHandle = &handle;
  // As in WriteOwnedChain, zero flags together with the owner give each vertex entity mode 0 and
  // the polyline as its owner.
  d.commonFlags = 0;
  const int32_t vertices = kind == dwg13::kObjPolyline2d ? WriteVertices2d(d)
                           : kind == dwg13::kObjPolyface ? WriteFaceVertices(d)
                                                         : WriteVertices3d(d);
  if (vertices < 0) result = -1;
  d.vertexScratch = savedScratch;
  d.commonFlags = savedFlags;
  d.writeOwnerHandle = savedOwner;
  d.writePreviousEntity = savedPrevious;
  // With no first member, this call writes just the SEQEND, under the polyline's handle as owner.
  if (dwg13::WriteOwnedChain(d, *this, nullptr, seqend) < 0) result = -1;
  // WriteOwnedChain has cleared the previous entity, so it is restored a second time for the chain
  // this polyline belongs to.
  d.writePreviousEntity = savedPrevious;
  return result;
}

}  // namespace tolvex

// The DXF entities that read past their own groups: INSERT with its ATTRIB
// entities and SEQEND, POLYLINE with its VERTEX entities and SEQEND.
#include <cstring>
#include <string>

#include "drawingreader/dxf/dxf.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"

namespace tolvex {

namespace {

// The name of the group 0 that ended the last entity, or null at the end of
// the data.
const char* NextName(DrawingSession& d, int16_t code) {
  if (code != 0) return nullptr;
  // This consumes the name, so it can be called once per group 0. A caller that has no use for the
  // name must hand it on through KeepName.
  return d.stream.ReadDxfValueText();
}

// Keeps a name read past for the entity loop.
int16_t KeepName(DrawingSession& d, const char* name) {
  if (!name) return -1;
  // The buffer is cleared and at most its size less one is copied, so the name stays terminated
  // and a longer one is cut.
  std::memset(d.pendingEntityName, 0, sizeof d.pendingEntityName);
  std::memcpy(d.pendingEntityName, name, strnlen(name, sizeof d.pendingEntityName - 1));
  d.hasPendingEntityName = true;
  // 0 looks to the caller like a group 0 just met; hasPendingEntityName tells that its value is
  // already read.
  return 0;
}

// A follower entity (ATTRIB or SEQEND) read with its own group reader.
int16_t ReadFollower(DrawingSession& d, EntityObject* e) {
  // Layer and cursor are set before the groups, so that what the entity's own groups give comes on
  // top of them.
  e->layer = DefaultEntityLayer(d);
  d.eedCursor.Reset(e);
  const int16_t code = e->ReadDxf(d);
  // The handle is settled only after the groups, so callers must copy e->handle after this
  // function returns, as InsertEntity::ReadDxf does.
  ApplyFreshHandle(d, &e->handle);
  if (HandleIsZero(e->linetype)) e->linetype = ByLayerLinetype(d);
  return code;
}

bool Coord3(DrawingStream& s, int16_t code, int16_t base, double* p) {
  for (int i = 0; i < 3; ++i) {
    if (code == base + 10 * i) {
      p[i] = s.ReadDxfDouble();
      return true;
    }
  }
  return false;
}

// Finds the block a name refers to, or makes a record for it, so that a reference to a block not
// yet known still gets a handle. The result can be null, and both callers then store an empty
// handle.
BlockRecordObject* BlockForName(DrawingSession& d, const char* name) {
  BlockRecordObject* b = d.blockList.FindByName(name);
  if (b) return b;
  // The record gets the same values as one that ReadDxfBlockHeader has to make. Other versions go
  // through AddBlockRecordByName, which also sets up the block's ends.
  if (d.dxfVersion == 12) {
    b = d.blockList.AddBlockRecord(d);
    b->name = d.pool->CopyString(name);
    b->flags = 0;
    b->handle = d.AllocateHandle();
    b->originKind = 2;
    return b;
  }
  d.blockList.AddBlockRecordByName(d, name);
  return d.blockList.FindByName(name);
}

}  // namespace

// Reads the INSERT's own groups up to the next group 0. When group 66 was nonzero it goes on
// through the ATTRIB entities, chained by next, and the SEQEND. The returned code is that of the
// group after the last entity read here.
int16_t InsertEntity::ReadDxf(DrawingSession& d) {
  DrawingStream& s = d.stream;
  // Defaults for groups the file may leave out: unit scale, one column and one row.
  scale[0] = scale[1] = scale[2] = 1.0;
  rotation = 0.0;
  attribsFollow = 0;
  columns = rows = 1;
  columnSpacing = rowSpacing = 0.0;
  block = DwgHandle{};
  int16_t code;
  for (;;) {
    code = s.ReadDxfGroupCode();
    if (code <= 0) break;
    if (ReadDxfCommonGroup(d, code)) continue;
    if (Coord3(s, code, 10, insertion)) continue;
    switch (code) {
      case 2: {
        const char* name = s.ReadDxfString();
        const BlockRecordObject* b = BlockForName(d, name);
        block = b ? b->handle : DwgHandle{};
        break;
      }
      case 41: scale[0] = s.ReadDxfDouble(); break;
      case 42: scale[1] = s.ReadDxfDouble(); break;
      case 43: scale[2] = s.ReadDxfDouble(); break;
      case 44: columnSpacing = s.ReadDxfDouble(); break;
      case 45: rowSpacing = s.ReadDxfDouble(); break;
      // The file gives degrees and the model keeps radians: 90 becomes about 1.5708.
      case 50: rotation = s.ReadDxfDouble() * kDegreesToRadians; break;
      case 66: attribsFollow = static_cast<uint8_t>(s.ReadDxfInt16()); break;
      case 70: columns = static_cast<int16_t>(s.ReadDxfInt16()); break;
      case 71: rows = static_cast<int16_t>(s.ReadDxfInt16()); break;
      default: s.SkipDxfValue(code); break;
    }
  }
  // Without followers the name after group 0 must stay unread, because the caller reads it. A
  // negative code goes back unchanged.
  if (!attribsFollow || code != 0) return code;
  const char* name = NextName(d, code);
  EntityObject* last = nullptr;
  while (name && CompareNoCase(name, "Attrib") == 0) {
    auto* attrib = d.pool->New<AttribEntity>();
    code = ReadFollower(d, attrib);
    // The first ATTRIB becomes the head of the list; later ones are linked behind last, which
    // keeps file order.
    if (!firstAttrib) {
      firstAttrib = attrib;
      firstAttribHandle = attrib->handle;
    } else {
      last->next = attrib;
    }
    last = attrib;
    name = NextName(d, code);
  }
  // With no ATTRIB read, the insert's own handle stands in for the last one.
  lastAttribHandle = last ? last->handle : handle;
  if (!name) return code;
  // Another entity came where SEQEND was due. Its name is already consumed, so it is kept for the
  // entity loop instead of being lost.
  if (CompareNoCase(name, "SEQEND") != 0) return KeepName(d, name);
  auto* end = d.pool->New<SeqendEntity>();
  code = ReadFollower(d, end);
  seqend = end;
  seqendHandle = end->handle;
  return code;
}

namespace {

// One VERTEX entity into a new slot of the polyline's store; returns the
// code of the group 0 that ends it.
int16_t ReadDxfVertex(DrawingSession& d, PolylineEntity& p, int slotType) {
  DrawingStream& s = d.stream;
  int16_t code = s.ReadDxfGroupCode();
  // The slot belongs to the polyline's store and slotType fixes its layout, so the casts below
  // must match the type passed here.
  void* slot = p.NewVertexSlot(d, slotType);
  if (!slot) return -1;
  DwgHandle* handle = nullptr;
  double* point = nullptr;
  Vertex2dSlot* v2 = nullptr;
  Vertex3dSlot* v3 = nullptr;
  FaceVertexSlot* face = nullptr;
  // Exactly one of v2, v3 and face is set. handle and point refer into that slot, so the shared
  // groups below need not know its type.
  if (slotType == 10) {
    v2 = static_cast<Vertex2dSlot*>(slot);
    handle = &v2->handle;
    point = v2->point;
  } else if (slotType == 12) {
    v3 = static_cast<Vertex3dSlot*>(slot);
    handle = &v3->handle;
    point = v3->point;
  } else {
    face = static_cast<FaceVertexSlot*>(slot);
    // Starts as a vertex entry; group 70 may turn it into a face entry of kind 14.
    face->entryKind = 13;
    handle = &face->handle;
    point = face->point;
  }
  for (; code > 0; code = s.ReadDxfGroupCode()) {
    // Slots do not go through ReadDxfCommonGroup, so the handle is read and registered here. Other
    // common groups, such as layer 8, are passed over.
    if (code == 5) {
      *handle = MakeHandle(s.ReadDxfHandle());
      d.RegisterReadHandle(*handle);
      continue;
    }
    if (Coord3(s, code, 10, point)) continue;
    if (code == 70) {
      // As int8_t, 128 becomes -128, which is why the face test casts back to uint8_t before
      // comparing.
      const auto flags = static_cast<int8_t>(s.ReadDxfInt16());
      if (v2) v2->flags = flags;
      if (v3) v3->flags = flags;
      if (face) {
        // Only 128 alone marks a face entry. 192, which is 128 + 64, leaves the entry a vertex and
        // is stored as its flags.
        if (static_cast<uint8_t>(flags) == 128)
          face->entryKind = 14;
        else
          face->flagsOrIndexes[0] = static_cast<uint8_t>(flags);
      }
      continue;
    }
    if (v2) {
      // continue leaves the switch and fetches the next group code; break falls through to
      // SkipDxfValue below, so an unknown group's value is still consumed.
      switch (code) {
        case 40: v2->startWidth = s.ReadDxfDouble(); continue;
        case 41: v2->endWidth = s.ReadDxfDouble(); continue;
        case 42: v2->bulge = s.ReadDxfDouble(); continue;
        case 50: v2->tangent = s.ReadDxfDouble() * kDegreesToRadians; continue;
        default: break;
      }
    }
    // Codes 71 to 74 fill elements 0 to 3, so 73 goes to element 2. The sign of an index is kept.
    if (face && code >= 71 && code <= 74) {
      face->flagsOrIndexes[code - 71] = static_cast<int16_t>(s.ReadDxfInt16());
      continue;
    }
    s.SkipDxfValue(code);
  }
  ApplyFreshHandle(d, handle);
  return code;
}

}  // namespace

// Reads the POLYLINE's groups, picks its kind from the flags, then stores VERTEX entities in slots
// of the layout that kind calls for. The vertex loop goes by entity names and does not consult
// verticesFollow.
int16_t PolylineEntity::ReadDxf(DrawingSession& d) {
  DrawingStream& s = d.stream;
  startWidth = endWidth = 0.0;
  flags = m = n = mDensity = nDensity = curveType = 0;
  int16_t code;
  for (;;) {
    code = s.ReadDxfGroupCode();
    if (code <= 0) break;
    if (ReadDxfCommonGroup(d, code)) continue;
    auto i16 = [&]() { return static_cast<int16_t>(s.ReadDxfInt16()); };
    switch (code) {
      // Only z of the POLYLINE's point is kept, as the elevation; groups 10 and 20 are passed
      // over.
      case 30: elevation = s.ReadDxfDouble(); break;
      case 40: startWidth = s.ReadDxfDouble(); break;
      case 41: endWidth = s.ReadDxfDouble(); break;
      case 66: verticesFollow = i16(); break;
      case 70: flags = i16(); break;
      case 71: m = i16(); break;
      case 72: n = i16(); break;
      case 73: mDensity = i16(); break;
      case 74: nDensity = i16(); break;
      case 75: curveType = i16(); break;
      default: s.SkipDxfValue(code); break;
    }
  }
  // The tests run in the order 16, 8, 64 and the first set bit wins; with none set, kind keeps the
  // value it had. Flags 9 (8 + 1) give kind 16 and so slot type 12, while flags 65 (64 + 1) give
  // kind 29 and slot type 13.
  if (flags & 16)
    kind = 30;
  else if (flags & 8)
    kind = 16;
  else if (flags & 64)
    kind = 29;
  // Tested after the kind is chosen, so the kind is right even if the data ends here.
  if (code != 0) return code;
  const int slotType = kind == 15 ? 10 : kind == 29 ? 13 : 12;
  const char* name = NextName(d, code);
  while (name && CompareNoCase(name, "Vertex") == 0) {
    code = ReadDxfVertex(d, *this, slotType);
    name = NextName(d, code);
  }
  if (!name) return code;
  // A polyline without SEQEND ends at the next entity, whose name is handed on.
  if (CompareNoCase(name, "SEQEND") != 0) return KeepName(d, name);
  auto* end = d.pool->New<SeqendEntity>();
  code = ReadFollower(d, end);
  seqend = end;
  return code;
}

}  // namespace tolvex

namespace tolvex {

int32_t CheckedCount(DrawingSession& d, int32_t count, int32_t minBytes) {
  // Zero and negative counts become 0, on which the callers allocate nothing.
  if (count <= 0) return 0;
  const int64_t left = static_cast<int64_t>(d.stream.fileSize) - d.stream.AbsolutePosition();
  // Worked out in 64 bits, since a large count times minBytes can exceed 32 bits. With 1000 bytes
  // left, 100 entries of 12 bytes need 1200 and fail.
  const int64_t need = static_cast<int64_t>(count) * minBytes;
  if (need > left) Fail("Invalid file");
  // The values of all counts together take their own bytes of the file:
  // counts that promise far more than the file holds (the same bytes
  // announced again and again) end the read before their arrays add up.
  d.countedBytes += need;
  // A file of 100000 bytes may announce 265536 bytes in total. The fixed part gives small files
  // some room.
  if (d.countedBytes > 2 * static_cast<int64_t>(d.stream.fileSize) + 65536) Fail("Invalid file");
  return count;
}

int16_t LwpolylineEntity::ReadDxf(DrawingSession& d) {
  DrawingStream& s = d.stream;
  flags = 0;
  constantWidth = 0.0;
  widthCount = bulgeCount = 0;
  // No vertex is open until the first group 10, which raises this to 0.
  int32_t index = -1;
  int16_t code;
  for (;;) {
    code = s.ReadDxfGroupCode();
    if (code <= 0) break;
    if (ReadDxfCommonGroup(d, code)) continue;
    // Tells whether the vertex opened by the last group 10 has a place in the arrays. vertexCount
    // is set together with them, so it also guards vertices and bulges. Group 10 moves the index
    // itself and must test again.
    const bool inside = index >= 0 && index < vertexCount;
    switch (code) {
      case 90: {
        // A second count keeps the arrays of the first.
        const int32_t n = CheckedCount(d, s.ReadDxfInt32(), 4);
        if (!vertices && n > 0) {
          vertexCount = n;
          vertices = d.pool->NewArray<double>(2 * static_cast<size_t>(n));
          bulges = d.pool->NewArray<double>(static_cast<size_t>(n));
          // A nonzero group 43 read before the count means no width arrays; groups 40 and 41 are
          // then read and dropped.
          if (constantWidth == 0.0) {
            startWidths = d.pool->NewArray<double>(static_cast<size_t>(n));
            endWidths = d.pool->NewArray<double>(static_cast<size_t>(n));
          }
        }
        break;
      }
      // The flags keep their 8 bits unsigned: 128 is linetype generation.
      case 70: flags = static_cast<uint8_t>(s.ReadDxfInt16()); break;
      case 43: constantWidth = s.ReadDxfDouble(); break;
      case 10: {
        // Moves on even without a place for the vertex, so that surplus vertices do not overwrite
        // stored ones.
        ++index;
        const double x = s.ReadDxfDouble();
        if (index >= 0 && index < vertexCount) vertices[2 * index] = x;
        break;
      }
      case 20: {
        const double y = s.ReadDxfDouble();
        if (inside) vertices[2 * index + 1] = y;
        break;
      }
      case 40:
      case 41: {
        const double w = s.ReadDxfDouble();
        if (inside && startWidths) {
          (code == 40 ? startWidths : endWidths)[index] = w;
          // The count covers the whole array once one width is stored, and stays 0 when there is
          // none. bulgeCount works the same way.
          widthCount = vertexCount;
        }
        break;
      }
      case 42: {
        const double b = s.ReadDxfDouble();
        if (inside) {
          bulges[index] = b;
          bulgeCount = vertexCount;
        }
        break;
      }
      default: s.SkipDxfValue(code); break;
    }
  }
  return code;
}

int16_t MtextEntity::ReadDxf(DrawingSession& d) {
  DrawingStream& s = d.stream;
  // The first text style applies unless group 7 names another.
  const TableRecordObject* first = d.styles.row(0);
  style = first ? first->handle : DwgHandle{};
  // Texts longer than one group come as 3-groups before the final 1; the
  // pieces are joined.
  std::string chunks;
  int16_t code;
  for (;;) {
    code = s.ReadDxfGroupCode();
    if (code <= 0) break;
    if (ReadDxfCommonGroup(d, code)) continue;
    if (Coord3(s, code, 10, insertion) || Coord3(s, code, 11, xAxis)) continue;
    auto i16 = [&]() { return static_cast<int16_t>(s.ReadDxfInt16()); };
    switch (code) {
      case 1: {
        const char* t = s.ReadDxfValueText();
        // Groups 3 "ab", 3 "cd" and 1 "e" give "abcde". Only group 1 stores the text, and clearing
        // the pieces lets a further group 1 start afresh.
        chunks += t ? t : "";
        text = d.pool->CopyString(chunks.c_str());
        chunks.clear();
        break;
      }
      case 3: {
        const char* t = s.ReadDxfValueText();
        if (t) chunks += t;
        break;
      }
      case 7: {
        const char* name = s.ReadDxfValueText();
        const TableRecordObject* row = name ? d.styles.FindRecord(name) : nullptr;
        // An unknown style, or one whose row has no handle yet, is added and looked up again, so
        // the text can refer to it by handle.
        if (name && (!row || HandleIsZero(row->handle))) {
          d.styles.AddRecord(d, name, 0);
          row = d.styles.FindRecord(name);
        }
        style = row ? row->handle : DwgHandle{};
        break;
      }
      case 40: height = s.ReadDxfDouble(); break;
      case 41: referenceWidth = s.ReadDxfDouble(); break;
      case 42: characterWidth = s.ReadDxfDouble(); break;
      case 43: verticalHeight = s.ReadDxfDouble(); break;
      case 44: spacingFactor = s.ReadDxfDouble(); break;
      case 50: rotation = s.ReadDxfDouble() * kDegreesToRadians; break;
      case 71: attachment = i16(); break;
      case 72: drawingDirection = i16(); break;
      case 73: spacingStyle = i16(); break;
      default: s.SkipDxfValue(code); break;
    }
  }
  return code;
}

}  // namespace tolvex

namespace tolvex {

int16_t SplineEntity::ReadDxf(DrawingSession& d) {
  DrawingStream& s = d.stream;
  controlTolerance = 0.0000001;
  fitTolerance = 0.0000000001;
  flags = 0;
  // One cursor per array, because the groups of different arrays may be interleaved.
  int32_t control = 0, fit = 0, knot = 0, weight = 0;
  bool weightsRead = false;
  // Counts are 16-bit values; each sizes its arrays once.
  auto count = [&](int32_t* field, int32_t minBytes) {
    // The first positive count is kept. If 8 is followed by 12, the field stays 8 and the result
    // is false; a repeated 8 gives true, and the callers' pointer tests then prevent a second
    // array.
    const int32_t n = CheckedCount(d, static_cast<int16_t>(s.ReadDxfInt16()), minBytes);
    if (*field == 0) *field = n;
    return *field == n && n > 0;
  };
  auto point = [&](double* array, int32_t n, int32_t* index, int axis, double v) {
    // Values beyond the count are dropped. y of the point at index 2 goes to 3 * 2 + 1 = 7, and z
    // moves the index on.
    if (array && *index < n) array[3 * *index + axis] = v;
    if (axis == 2 && *index < n) ++*index;
  };
  int16_t code;
  for (;;) {
    code = s.ReadDxfGroupCode();
    if (code <= 0) break;
    if (ReadDxfCommonGroup(d, code)) continue;
    if (Coord3(s, code, 12, startTangent) || Coord3(s, code, 13, endTangent)) continue;
    switch (code) {
      case 70: flags = static_cast<int8_t>(s.ReadDxfInt16()); break;
      case 71: degree = static_cast<int16_t>(s.ReadDxfInt16()); break;
      case 72:
        if (count(&knotCount, 4) && !knots) knots = d.pool->NewArray<double>(static_cast<size_t>(knotCount));
        break;
      case 73:
        if (count(&controlCount, 12) && !controlPoints) {
          controlPoints = d.pool->NewArray<double>(3 * static_cast<size_t>(controlCount));
          weights = d.pool->NewArray<double>(static_cast<size_t>(controlCount));
          // Control points without a group 41 weigh 1, which leaves them unweighted.
          for (int32_t i = 0; i < controlCount; ++i) weights[i] = 1.0;
        }
        break;
      case 74:
        if (count(&fitCount, 12) && !fitPoints) fitPoints = d.pool->NewArray<double>(3 * static_cast<size_t>(fitCount));
        break;
      // Integer division drops the last digit, so 20 gives axis 1 here and 31 gives axis 2 below.
      // The value is read as an argument, even when point then drops it.
      case 10: case 20: case 30: point(controlPoints, controlCount, &control, code / 10 - 1, s.ReadDxfDouble()); break;
      case 11: case 21: case 31: point(fitPoints, fitCount, &fit, code / 10 - 1, s.ReadDxfDouble()); break;
      case 40: {
        const double v = s.ReadDxfDouble();
        if (knots && knot < knotCount) knots[knot++] = v;
        break;
      }
      case 41: {
        const double v = s.ReadDxfDouble();
        if (weights && weight < controlCount) {
          weights[weight++] = v;
          // Set only when a weight was really stored, since the array exists with its default
          // weights anyway.
          weightsRead = true;
        }
        break;
      }
      case 43: controlTolerance = s.ReadDxfDouble(); break;
      case 44: fitTolerance = s.ReadDxfDouble(); break;
      default: s.SkipDxfValue(code); break;
    }
  }
  // Fit points decide the kind, even if control points were read as well.
  kind = fitCount ? 2 : 1;
  // Weights read, or a rational spline, are reported as weighted.
  weighted = (weightsRead || (flags & 4)) ? 1 : 0;
  return code;
}

}  // namespace tolvex

namespace tolvex {

int16_t DimensionEntity::ReadDxf(DrawingSession& d) {
  DrawingStream& s = d.stream;
  scale[0] = scale[1] = scale[2] = 1.0;
  rotation = 0.0;
  userText = nullptr;
  int16_t code;
  for (;;) {
    code = s.ReadDxfGroupCode();
    if (code <= 0) break;
    if (ReadDxfCommonGroup(d, code)) continue;
    bool point = false;
    // Bases 10 to 16 fill points[0] to points[6]: code 24 is base 14 plus 10, so it sets
    // points[4][1]. The loop stops on a match, before a second value could be read.
    for (int i = 0; i < 7 && !point; ++i) point = Coord3(s, code, static_cast<int16_t>(10 + i), points[i]);
    if (point) continue;
    switch (code) {
      case 1: userText = s.ReadDxfString(); break;
      case 2: {
        const char* name = s.ReadDxfString();
        const BlockRecordObject* b = BlockForName(d, name);
        block = b ? b->handle : DwgHandle{};
        break;
      }
      case 3: {
        const char* name = s.ReadDxfValueText();
        const TableRecordObject* row = name ? d.dimStyles.FindRecord(name) : nullptr;
        // A missing dimension style is added by name, as MtextEntity::ReadDxf does for text
        // styles.
        if (name && (!row || HandleIsZero(row->handle))) {
          d.dimStyles.AddRecord(d, name, 0);
          row = d.dimStyles.FindRecord(name);
        }
        style = row ? row->handle : DwgHandle{};
        break;
      }
      case 40: leaderLength = s.ReadDxfDouble(); break;
      case 42: measurement = s.ReadDxfDouble(); break;
      case 50: dimensionRotation = s.ReadDxfDouble() * kDegreesToRadians; break;
      case 52: obliqueAngle = s.ReadDxfDouble() * kDegreesToRadians; break;
      case 53: rotation = s.ReadDxfDouble() * kDegreesToRadians; break;
      case 71: attachment = static_cast<int16_t>(s.ReadDxfInt16()); break;
      case 70: {
        // dimensionFlags keeps the low 8 bits, while SetKindFromDxfType gets the whole value.
        const int32_t v = s.ReadDxfInt16();
        dimensionFlags = static_cast<uint8_t>(v);
        SetKindFromDxfType(v);
        break;
      }
      case 100: {
        const char* subclass = s.ReadDxfValueText();
        // A subclass name replaces the kind set so far. With the aligned name first and the
        // rotated one after it, kind goes to 22 and ends at 21, so the order of these two tests
        // follows the file.
        if (subclass && CompareNoCase(subclass, "AcDbAlignedDimension") == 0) kind = 22;
        // Rotated (linear) dimensions carry the aligned subclass too, then
        // their own.
        if (subclass && CompareNoCase(subclass, "AcDbRotatedDimension") == 0) kind = 21;
        break;
      }
      default: s.SkipDxfValue(code); break;
    }
  }
  return code;
}

}  // namespace tolvex

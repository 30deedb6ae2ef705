// The DXF entity groups: the group loop, the groups every entity shares
// and the readers of the simple entity classes.
#include <cstring>

#include "drawingreader/dxf/dxf.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/lineweight.h"
#include "drawingreader/model/session.h"

namespace tolvex {

// Turns the groups of one DXF entity into the fields of an entity object. CreateDxfEntity picks
// the class from the name, ReadDxfEntityGroups aims the session's extended-data cursor at the
// object and calls its ReadDxf, and that runs GroupLoop over the session's stream. The loop offers
// a code to ReadDxfCommonGroup, then to the class's own lambda, and passes over the value when
// neither takes it. Codes and values alternate in the stream, so whoever takes a code must also
// read its value. Names of layers, linetypes and styles become row handles, with rows added to the
// session's tables where needed.
DwgHandle RowHandleByName(DrawingSession& d, SymbolTable& table, const char* name) {
  if (!name) return DwgHandle{};
  const TableRecordObject* row = d.FindEntityListRow(table, name);
  if (!row || HandleIsZero(row->handle)) {
    table.AddRecord(d, name, 0);
    row = table.FindRecord(name);
  }
  return row ? row->handle : DwgHandle{};
}

namespace {

// Angles are degrees in the file and radians in the objects: 90 is stored as about 1.5708.
double ReadAngle(DrawingSession& d) { return d.stream.ReadDxfDouble() * kDegreesToRadians; }

// A point's coordinate for a group code whose last digit selects the
// point: 10-18 x, 20-28 y, 30-38 z.
bool ReadPointGroup(DrawingSession& d, int16_t code, int16_t base, double* point) {
  // The coordinates of a point lie ten codes apart: with base 11, the codes 11, 21 and 31 fill x,
  // y and z, while 12 returns false with nothing read. A coordinate the file leaves out keeps its
  // old value.
  if (code == base) {
    point[0] = d.stream.ReadDxfDouble();
  } else if (code == base + 10) {
    point[1] = d.stream.ReadDxfDouble();
  } else if (code == base + 20) {
    point[2] = d.stream.ReadDxfDouble();
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Returns true only once the value has been read, so the loop can go on to the next code. It runs
// before the class's own groups, so a code taken here, such as 38 or 60, never reaches a class
// reader.
bool EntityObject::ReadDxfCommonGroup(DrawingSession& d, int16_t code) {
  DrawingStream& s = d.stream;
  switch (code) {
    case 5:
      handle = MakeHandle(s.ReadDxfHandle());
      d.RegisterReadHandle(handle);
      return true;
    case 6:
      linetype = RowHandleByName(d, d.linetypes, s.ReadDxfValueText());
      return true;
    case 8:
      layer = RowHandleByName(d, d.layers, s.ReadDxfValueText());
      return true;
    case 38: elevation = s.ReadDxfDouble(); return true;
    case 39: thickness = s.ReadDxfDouble(); return true;
    case 48: linetypeScale = s.ReadDxfDouble(); return true;
    case 60: invisible = static_cast<int16_t>(s.ReadDxfInt16()); return true;
    case 62: colour = static_cast<int16_t>(s.ReadDxfInt16()); return true;
    case 67: paperSpace = static_cast<int16_t>(s.ReadDxfInt16()); return true;
    case 102: {
      const char* text = s.ReadDxfValueText();
      const bool reactors = text && CompareNoCase(text, "{ACAD_REACTORS") == 0;
      // The next code tells what the 102 was. After "{ACAD_REACTORS" a 330 is the reactor; after
      // the closing "}" a 330 is the owner, which is why the else branch below sets it.
      const int16_t following = s.ReadDxfGroupCode();
      if (following != 330) {
        // The group that follows is read as a group of its own.
        s.PushBackGroupCode(following);
        return true;
      }
      const DwgHandle h = MakeHandle(s.ReadDxfHandle());
      if (reactors)
        reactorHandle = h;
      else
        owner = h;
      return true;
    }
    case 210: extrusion[0] = s.ReadDxfDouble(); return true;
    case 220: extrusion[1] = s.ReadDxfDouble(); return true;
    case 230: extrusion[2] = s.ReadDxfDouble(); return true;
    case 330: owner = MakeHandle(s.ReadDxfHandle()); return true;
    case 370: {
      int16_t v = static_cast<int16_t>(s.ReadDxfInt16());
      // v goes in by address and is stored afterwards, so lineweight holds whatever the call left
      // in v. Keep this order.
      lineweightIndex = LineweightToIndex(&v);
      lineweight = v;
      return true;
    }
    default:
      break;
  }
  if (code >= 1000) {
    ReadDxfExtendedData(d, code);
    return true;
  }
  return false;
}

void EntityObject::ReadDxfExtendedData(DrawingSession& d, int16_t code) {
  DrawingStream& s = d.stream;
  EedRecord r;
  // Clearing the record ends texts shorter than the value area with a zero and leaves missing y
  // and z coordinates at 0.
  std::memset(&r, 0, sizeof r);
  r.group = code;
  bool newApplication = false;
  auto text = [&]() {
    const char* t = s.ReadDxfValueText();
    // Texts longer than the value area are cut to it.
    if (t) std::memcpy(r.value.text, t, strnlen(t, sizeof r.value.text));
  };
  switch (code) {
    case 1000:
    case 1003:
    case 1005: text(); break;
    case 1001:
      text();
      // A 1001 names an application; the flag tells AddItem that a new one starts, and the items
      // that follow go without it.
      newApplication = true;
      break;
    case 1002: {
      const char* t = s.ReadDxfValueText();
      // One character is enough for the braces that 1002 carries; a missing text gives a zero.
      r.value.text[0] = t ? t[0] : '\0';
      break;
    }
    case 1004: {
      int16_t count = 0;
      const uint8_t* data = s.ReadDxfBinaryData(&count);
      // A negative count must not reach the copy below, where it would become a huge unsigned
      // size.
      if (!data || count < 0) count = 0;
      // More than 127 bytes is refused by the item writer.
      r.value.binary.count = count;
      // Without data the count is 0 and the record serves as its own source, because memcpy wants
      // a valid pointer even for zero bytes.
      std::memcpy(r.value.binary.bytes, data ? data : r.value.binary.bytes,
                  static_cast<size_t>(count < 254 ? count : 254));
      break;
    }
    case 1010:
    case 1011:
    case 1012:
    case 1013: {
      r.value.point[0] = s.ReadDxfDouble();
      // y and z are taken from the groups of this point only.
      for (int k = 1; k <= 2; ++k) {
        // After 1011 the loop expects 1021, then 1031. Another code goes back to the stream for
        // the group loop, and the coordinate stays 0.
        const int16_t next = s.ReadDxfGroupCode();
        if (next != code + 10 * k) {
          s.PushBackGroupCode(next);
          break;
        }
        r.value.point[k] = s.ReadDxfDouble();
      }
      break;
    }
    case 1040:
    case 1041:
    case 1042: r.value.real = s.ReadDxfDouble(); break;
    case 1070: r.value.int16Value = static_cast<int16_t>(s.ReadDxfInt16()); break;
    case 1071: r.value.int32Value = s.ReadDxfInt32(); break;
    default:
      // An unlisted code adds no item, but its value must be consumed or the next read would take
      // it for a group code.
      s.SkipDxfValue(code);
      return;
  }
  d.eedCursor.AddItem(d, newApplication, &r);
}

// The group loop: common groups first, then the class's own groups, and
// every other value passed over.
template <typename ReadGroup>
int16_t GroupLoop(DrawingSession& d, EntityObject* e, ReadGroup readGroup) {
  for (;;) {
    const int16_t code = d.stream.ReadDxfGroupCode();
    // A 0 starts the next entity and a negative code means the data has ended. The value of the 0,
    // the next name, is left unread for the caller.
    if (code <= 0) return code;
    if (e->ReadDxfCommonGroup(d, code)) continue;
    if (!readGroup(code)) d.stream.SkipDxfValue(code);
  }
}

int16_t EntityObject::ReadDxf(DrawingSession& d) {
  return GroupLoop(d, this, [](int16_t) { return false; });
}

int16_t LineEntity::ReadDxf(DrawingSession& d) {
  return GroupLoop(d, this, [&](int16_t c) {
    return ReadPointGroup(d, c, 10, start) || ReadPointGroup(d, c, 11, end);
  });
}

int16_t PointEntity::ReadDxf(DrawingSession& d) {
  return GroupLoop(d, this, [&](int16_t c) {
    if (ReadPointGroup(d, c, 10, point)) return true;
    if (c == 50) {
      xAxisAngle = ReadAngle(d);
      return true;
    }
    return false;
  });
}

int16_t CircleEntity::ReadDxf(DrawingSession& d) {
  return GroupLoop(d, this, [&](int16_t c) {
    if (ReadPointGroup(d, c, 10, centre)) return true;
    if (c == 40) {
      radius = d.stream.ReadDxfDouble();
      return true;
    }
    return false;
  });
}

int16_t ArcEntity::ReadDxf(DrawingSession& d) {
  return GroupLoop(d, this, [&](int16_t c) {
    if (ReadPointGroup(d, c, 10, centre)) return true;
    switch (c) {
      case 40: radius = d.stream.ReadDxfDouble(); return true;
      case 50: startAngle = ReadAngle(d); return true;
      case 51: endAngle = ReadAngle(d); return true;
      default: return false;
    }
  });
}

int16_t CornersEntity::ReadDxf(DrawingSession& d) {
  return GroupLoop(d, this, [&](int16_t c) {
    // The last digit of the code is the corner number: 23 matches at i = 3, as base 13 plus 10,
    // and sets corners[3][1].
    for (int i = 0; i < 4; ++i)
      if (ReadPointGroup(d, c, static_cast<int16_t>(10 + i), corners[i])) return true;
    return false;
  });
}

int16_t Face3dEntity::ReadDxf(DrawingSession& d) {
  // Group 70 may be absent, so the field gets its value before the loop.
  invisibleEdges = 0;
  return GroupLoop(d, this, [&](int16_t c) {
    for (int i = 0; i < 4; ++i)
      if (ReadPointGroup(d, c, static_cast<int16_t>(10 + i), corners[i])) return true;
    if (c == 70) {
      invisibleEdges = static_cast<int16_t>(d.stream.ReadDxfInt16());
      return true;
    }
    return false;
  });
}

int16_t RayEntity::ReadDxf(DrawingSession& d) {
  return GroupLoop(d, this, [&](int16_t c) {
    return ReadPointGroup(d, c, 10, base) || ReadPointGroup(d, c, 11, direction);
  });
}

int16_t EllipseEntity::ReadDxf(DrawingSession& d) {
  return GroupLoop(d, this, [&](int16_t c) {
    if (ReadPointGroup(d, c, 10, centre) || ReadPointGroup(d, c, 11, majorAxis)) return true;
    switch (c) {
      case 40: ratio = d.stream.ReadDxfDouble(); return true;
      // Unlike 50 and 51 of an arc, these parameters are already radians in the file, so they are
      // stored as read.
      case 41: startParameter = d.stream.ReadDxfDouble(); return true;
      case 42: endParameter = d.stream.ReadDxfDouble(); return true;
      default: return false;
    }
  });
}

// Must run before the group loop: the file may leave out groups that hold their defaults, and a
// later call would overwrite what was read. The style is the first row of the style table, or the
// handle 0 when there is no such row.
void TextLikeEntity::SetTextDefaults(DrawingSession& d) {
  const TableRecordObject* first = d.styles.row(0);
  style = first ? first->handle : DwgHandle{};
  rotation = 0.0;
  oblique = 0.0;
  widthFactor = 1.0;
  generation = 0;
  hjust = 0;
  vjust = 0;
}

// Takes the groups that TEXT, ATTDEF and ATTRIB share. 73 is left to the callers because its
// meaning differs: vertical justification in a TEXT, field length in the two attribute classes,
// which use 74 for the justification.
bool TextLikeEntity::ReadDxfTextGroup(DrawingSession& d, int16_t c) {
  if (ReadPointGroup(d, c, 10, insertion) || ReadPointGroup(d, c, 11, alignment)) return true;
  DrawingStream& s = d.stream;
  switch (c) {
    case 1: text = s.ReadDxfString(); return true;
    case 7: style = RowHandleByName(d, d.styles, s.ReadDxfValueText()); return true;
    case 40: height = s.ReadDxfDouble(); return true;
    case 41: widthFactor = s.ReadDxfDouble(); return true;
    case 50: rotation = ReadAngle(d); return true;
    case 51: oblique = ReadAngle(d); return true;
    case 71: generation = static_cast<int16_t>(s.ReadDxfInt16()); return true;
    case 72: hjust = static_cast<int16_t>(s.ReadDxfInt16()); return true;
    default: return false;
  }
}

int16_t TextEntity::ReadDxf(DrawingSession& d) {
  SetTextDefaults(d);
  return GroupLoop(d, this, [&](int16_t c) {
    if (ReadDxfTextGroup(d, c)) return true;
    if (c == 73) {
      vjust = static_cast<int16_t>(d.stream.ReadDxfInt16());
      return true;
    }
    return false;
  });
}

int16_t AttdefEntity::ReadDxf(DrawingSession& d) {
  SetTextDefaults(d);
  fieldLength = 0;
  return GroupLoop(d, this, [&](int16_t c) {
    if (ReadDxfTextGroup(d, c)) return true;
    DrawingStream& s = d.stream;
    switch (c) {
      case 2: tag = s.ReadDxfString(); return true;
      case 3: prompt = s.ReadDxfString(); return true;
      case 70: attributeFlags = static_cast<uint8_t>(s.ReadDxfInt16()); return true;
      case 73: fieldLength = static_cast<int8_t>(s.ReadDxfInt16()); return true;
      case 74: vjust = static_cast<int16_t>(s.ReadDxfInt16()); return true;
      default: return false;
    }
  });
}

int16_t AttribEntity::ReadDxf(DrawingSession& d) {
  SetTextDefaults(d);
  fieldLength = 0;
  return GroupLoop(d, this, [&](int16_t c) {
    if (ReadDxfTextGroup(d, c)) return true;
    DrawingStream& s = d.stream;
    switch (c) {
      case 2: tag = s.ReadDxfString(); return true;
      case 70: attributeFlags = static_cast<uint8_t>(s.ReadDxfInt16()); return true;
      case 73: fieldLength = static_cast<int8_t>(s.ReadDxfInt16()); return true;
      case 74: vjust = static_cast<int16_t>(s.ReadDxfInt16()); return true;
      default: return false;
    }
  });
}

// Reads its groups without ReadDxfTextGroup, as 2 is the shape name here and 40 fills size, not
// height. A shapeName left null makes the writer fall back to the name of the style.
int16_t ShapeEntity::ReadDxf(DrawingSession& d) {
  SetTextDefaults(d);
  shapeName = nullptr;
  return GroupLoop(d, this, [&](int16_t c) {
    if (ReadPointGroup(d, c, 10, insertion)) return true;
    DrawingStream& s = d.stream;
    switch (c) {
      case 2: shapeName = s.ReadDxfString(); return true;
      case 40: size = s.ReadDxfDouble(); return true;
      case 41: widthFactor = s.ReadDxfDouble(); return true;
      case 50: rotation = ReadAngle(d); return true;
      case 51: oblique = ReadAngle(d); return true;
      default: return false;
    }
  });
}


EntityObject* CreateDxfEntity(DrawingSession& d, const char* name) {
  MemoryPool& p = *d.pool;
  // Names are compared only when their first letters agree.
  const char first = UpperAscii(name[0]);
  // Only the name is raised to upper case for the first-letter test, so the literals below must
  // begin with a capital or a digit: "line" finds "LINE", but a literal "line" would match
  // nothing.
  auto is = [name, first](const char* n) { return n[0] == first && CompareNoCase(name, n) == 0; };
  if (is("LINE") || is("3DLINE")) return p.New<LineEntity>();
  if (is("CIRCLE")) return p.New<CircleEntity>();
  if (is("ARC")) return p.New<ArcEntity>();
  if (is("POINT")) return p.New<PointEntity>();
  // RAY and XLINE share a class; the argument, 1 here and 0 for XLINE, is what sets them apart.
  if (is("RAY")) return p.New<RayEntity>(1);
  if (is("ELLIPSE")) return p.New<EllipseEntity>();
  if (is("XLINE")) return p.New<RayEntity>(0);
  if (is("SHAPE")) return p.New<ShapeEntity>();
  if (is("TEXT")) return p.New<TextEntity>();
  if (is("TRACE")) return p.New<TraceEntity>();
  if (is("SOLID")) return p.New<SolidEntity>();
  if (is("ATTRIB")) return p.New<AttribEntity>();
  if (is("ATTDEF")) return p.New<AttdefEntity>();
  if (is("3DSOLID")) return p.New<Solid3dEntity>();
  if (is("3DFACE")) return p.New<Face3dEntity>();
  if (is("MTEXT")) return p.New<MtextEntity>();
  if (is("POLYLINE")) return p.New<PolylineEntity>();
  if (is("INSERT")) return p.New<InsertEntity>(0);
  if (is("DIMENSION")) return p.New<DimensionEntity>();
  if (is("REGION")) return p.New<RegionEntity>();
  if (is("BODY")) return p.New<BodyEntity>();
  if (is("OLEFRAME") || is("OLE2FRAME")) return p.New<Ole2FrameEntity>();
  if (is("SPLINE")) return p.New<SplineEntity>();
  if (is("LWPOLYLINE")) return p.New<LwpolylineEntity>();
  if (is("VIEWPORT")) return p.New<ViewportEntity>();
  if (is("TOLERANCE")) return p.New<ToleranceEntity>();
  if (is("LEADER")) return p.New<LeaderEntity>();
  if (is("IMAGE")) return p.New<ImageEntity>();
  if (is("MLINE")) return p.New<MlineEntity>();
  if (is("HATCH")) return p.New<HatchEntity>();
  return nullptr;
}

void ApplyFreshHandle(DrawingSession& d, DwgHandle* handle) {
  if (d.dxfVersion == 12 || d.assignNewHandles || HandleIsZero(*handle)) *handle = d.AllocateHandle();
}

DwgHandle ByLayerLinetype(DrawingSession& d) {
  const TableRecordObject* row = d.linetypes.FindRecord("ByLayer");
  return row ? row->handle : DwgHandle{};
}

DwgHandle DefaultEntityLayer(DrawingSession& d) {
  const TableRecordObject* zero = d.layers.FindRecord("0");
  return zero ? zero->handle : d.defaultLayerHandle;
}

int16_t ReadDxfEntityGroups(DrawingSession& d, EntityObject* entity) {
  // ReadDxfExtendedData adds its items through this shared cursor, so without the reset they would
  // go to wherever it pointed before.
  d.eedCursor.Reset(entity);
  return entity->ReadDxf(d);
}

}  // namespace tolvex

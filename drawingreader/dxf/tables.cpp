// The DXF TABLES section: the symbol tables, the BLOCK_RECORD table, and
// the names of the current entries turned into handles.
#include <cstring>

#include "drawingreader/dxf/dxf.h"
#include "drawingreader/model/lineweight.h"
#include "drawingreader/model/session.h"

namespace tolvex {

namespace {

// Reads the TABLES section as a stream of group codes and values, filling the session's symbol
// tables and block list. DrawingSession::ReadDxfTables finds each table by name and hands it to
// ReadDxfTable or ReadDxfBlockRecordTable, which read entries until ENDTAB. ReadDxfRecord passes
// each group of a row to the group reader for its kind; such a reader returns true once it has
// consumed the value. Readers stop at group 0 with its value still unread, so the caller reads
// that value to learn what follows. A negative code means the input ended or failed.
// ResolveDxfCurrentNames needs the tables filled first.
double Angle(DrawingStream& s) { return s.ReadDxfDouble() * kDegreesToRadians; }

// Reads one component of a point whose components lie ten codes apart, and returns false without
// touching the stream when the code is not one of them. With base 11 and n 3, codes 11, 21 and 31
// fill p[0], p[1] and p[2]; with n 2, code 31 would be left to the caller.
bool Coord(DrawingStream& s, int16_t code, int16_t base, double* p, int n) {
  for (int i = 0; i < n; ++i) {
    if (code == base + 10 * i) {
      p[i] = s.ReadDxfDouble();
      return true;
    }
  }
  return false;
}

// A name with no row gives a zero handle, so callers cannot tell a missing row from a row whose
// handle is zero.
DwgHandle HandleOfName(const SymbolTable& table, const char* name) {
  const TableRecordObject* row = table.FindRecord(name);
  return row ? row->handle : DwgHandle{};
}

// Groups every row kind but DIMSTYLE shares.
bool CommonRowGroup(DrawingSession& d, TableRecordObject* row, int16_t code, DwgHandle* owner) {
  // True means the value has been consumed; on false the stream still stands at the value, so
  // another reader can try the same code. The owner goes to the caller's variable, not into the
  // row.
  DrawingStream& s = d.stream;
  switch (code) {
    case 2: row->name = s.ReadDxfString(); return true;
    case 5:
      row->handle = MakeHandle(s.ReadDxfHandle());
      d.RegisterReadHandle(row->handle);
      return true;
    case 70: row->flags = static_cast<int16_t>(s.ReadDxfInt16()); return true;
    case 330: *owner = MakeHandle(s.ReadDxfHandle()); return true;
    default: return false;
  }
}

// Index of the dash that the per-dash groups refer to. It lives outside the row because it matters
// only while one row is read; -1 means no group 49 has come yet.
struct DashState {
  int current = -1;
};

bool LayerGroup(DrawingSession& d, LayerRow* r, int16_t code) {
  DrawingStream& s = d.stream;
  switch (code) {
    // The name is looked up at once, so the linetype must already be in its table; a layer read
    // before its linetype gets a zero handle here.
    case 6: r->linetype = HandleOfName(d.linetypes, s.ReadDxfValueText()); return true;
    case 62: r->colour = static_cast<int16_t>(s.ReadDxfInt16()); return true;
    // The flag is a single byte in binary files but a text number in ASCII ones. Reading the wrong
    // width would put every later group out of step.
    case 290: r->plotFlag = static_cast<int16_t>(s.binary ? s.ReadUInt8() : s.ReadDxfInt16()); return true;
    case 370: {
      int16_t v = static_cast<int16_t>(s.ReadDxfInt16());
      int16_t index = LineweightToIndex(&v);
      // Index 29 is replaced by 31, and the value is then fetched again from index 31, so that
      // lineweight and lineweightIndex still describe the same entry.
      if (index == 29) {
        index = 31;
        v = LineweightFromIndex(31);
      }
      r->lineweight = v;
      r->lineweightIndex = index;
      return true;
    }
    case 390: r->plotStyle = MakeHandle(s.ReadDxfHandle()); return true;
    default: return false;
  }
}

// Group 49 starts a new dash, and the groups 74, 75, 44, 45, 46, 50 and 340 after it describe that
// dash. The first switch handles what does not need a current dash; the second works on the dash
// the last 49 selected.
bool LinetypeGroup(DrawingSession& d, LinetypeRow* r, int16_t code, DashState& dash) {
  DrawingStream& s = d.stream;
  // Gives null before the first 49 and once there are more dashes than group 73 announced, which
  // keeps writes inside the arrays. It is evaluated anew at each call, so it follows changes to
  // dash.current.
  auto cur = [&]() -> LinetypeDash* {
    return dash.current >= 0 && dash.current < r->dashCount ? &r->dashes[dash.current] : nullptr;
  };
  switch (code) {
    case 3: r->description = s.ReadDxfString(); return true;
    case 40: r->patternLength = s.ReadDxfDouble(); return true;
    case 72: r->alignment = static_cast<int16_t>(s.ReadDxfInt16()); return true;
    case 73: {
      // The count is cut to eight bits, so the arrays hold at most 255 entries. A count of zero
      // allocates nothing.
      const auto n = static_cast<uint8_t>(s.ReadDxfInt16());
      // A second 73 keeps the arrays of the first.
      if (n && !r->dashes) {
        r->dashCount = n;
        r->dashes = d.pool->NewArray<LinetypeDash>(n);
        r->dashStyles = d.pool->NewArray<DwgHandle>(n);
        // Dashes that carry no group 46 keep a scale of one.
        for (int i = 0; i < n; ++i) r->dashes[i].scale = 1.0;
      }
      return true;
    }
    case 49: {
      // The index moves on even when the dash has no room. After a 73 of 2, the third 49 sets
      // current to 2, cur() returns null, and that dash's length and following groups are dropped
      // instead of overwriting the second dash.
      ++dash.current;
      const double v = s.ReadDxfDouble();
      if (LinetypeDash* x = cur()) x->length = v;
      return true;
    }
    default: break;
  }
  LinetypeDash* x = cur();
  switch (code) {
    case 74: {
      // The value is read before x is tested, here and in the cases below, because a dropped value
      // must still be consumed to keep the stream at a group boundary.
      const auto v = static_cast<int16_t>(s.ReadDxfInt16());
      if (x) x->flags = v;
      return true;
    }
    case 75: {
      const auto v = static_cast<int16_t>(s.ReadDxfInt16());
      if (x) x->shapeNumber = v;
      return true;
    }
    case 46:
    case 44:
    case 45: {
      const double v = s.ReadDxfDouble();
      // The conditional picks the member to assign to: 46 the scale, 44 the x offset, 45 the y
      // offset.
      if (x) (code == 46 ? x->scale : code == 44 ? x->offsetX : x->offsetY) = v;
      return true;
    }
    case 50: {
      const double v = Angle(s);
      if (x) x->rotation = v;
      return true;
    }
    case 340: {
      const DwgHandle h = MakeHandle(s.ReadDxfHandle());
      // dashStyles runs parallel to dashes, and x being non-null has already shown that the index
      // is in range for both.
      if (x) r->dashStyles[dash.current] = h;
      return true;
    }
    default: return false;
  }
}

// Groups 2, 5, 70 and 330 never get here, since CommonRowGroup takes them first. The oblique angle
// is stored in radians, converted from the file's degrees.
bool StyleGroup(DrawingSession& d, StyleRow* r, int16_t code) {
  DrawingStream& s = d.stream;
  switch (code) {
    case 3: r->fontFile = s.ReadDxfString(); return true;
    case 4: r->bigFontFile = s.ReadDxfString(); return true;
    case 40: r->fixedHeight = s.ReadDxfDouble(); return true;
    case 41: r->widthFactor = s.ReadDxfDouble(); return true;
    case 42: r->lastHeight = s.ReadDxfDouble(); return true;
    case 50: r->obliqueAngle = Angle(s); return true;
    case 71: r->generationFlags = static_cast<int16_t>(s.ReadDxfInt16()); return true;
    default: return false;
  }
}

bool ViewGroup(DrawingSession& d, ViewRow* r, int16_t code) {
  DrawingStream& s = d.stream;
  // The centre is two-dimensional, so it takes codes 10 and 20 and leaves 30 to be skipped. The
  // other two points take three codes each: 11, 21, 31 and 12, 22, 32.
  if (Coord(s, code, 10, r->centre, 2) || Coord(s, code, 11, r->direction, 3) ||
      Coord(s, code, 12, r->target, 3))
    return true;
  switch (code) {
    case 40: r->height = s.ReadDxfDouble(); return true;
    case 41: r->width = s.ReadDxfDouble(); return true;
    case 42: r->lensLength = s.ReadDxfDouble(); return true;
    case 43: r->frontClip = s.ReadDxfDouble(); return true;
    case 44: r->backClip = s.ReadDxfDouble(); return true;
    case 50: r->twist = Angle(s); return true;
    case 71: r->viewMode = static_cast<int16_t>(s.ReadDxfInt16()); return true;
    default: return false;
  }
}

bool UcsGroup(DrawingSession& d, UcsRow* r, int16_t code) {
  DrawingStream& s = d.stream;
  // Each point needs three separate groups, and each call consumes at most one of them, so a row
  // missing a component keeps what NewRow put there.
  return Coord(s, code, 10, r->origin, 3) || Coord(s, code, 11, r->xAxis, 3) || Coord(s, code, 12, r->yAxis, 3);
}

bool VportGroup(DrawingSession& d, VportRow* r, int16_t code) {
  DrawingStream& s = d.stream;
  // The code sets of these points do not overlap each other or the cases below: the first eight
  // points end at 37, the last three run from 110 to 132. Check a new point against both, because
  // the first match consumes the value.
  if (Coord(s, code, 10, r->lowerLeft, 2) || Coord(s, code, 11, r->upperRight, 2) ||
      Coord(s, code, 12, r->centre, 2) || Coord(s, code, 13, r->snapBase, 2) ||
      Coord(s, code, 14, r->snapSpacing, 2) || Coord(s, code, 15, r->gridSpacing, 2) ||
      Coord(s, code, 16, r->direction, 3) || Coord(s, code, 17, r->target, 3) ||
      Coord(s, code, 110, r->ucsOrigin, 3) || Coord(s, code, 111, r->ucsXAxis, 3) ||
      Coord(s, code, 112, r->ucsYAxis, 3))
    return true;
  auto i16 = [&]() { return static_cast<int16_t>(s.ReadDxfInt16()); };
  switch (code) {
    case 40: r->height = s.ReadDxfDouble(); return true;
    case 41: r->aspectRatio = s.ReadDxfDouble(); return true;
    case 42: r->lensLength = s.ReadDxfDouble(); return true;
    case 43: r->frontClip = s.ReadDxfDouble(); return true;
    case 44: r->backClip = s.ReadDxfDouble(); return true;
    case 50: r->snapRotation = Angle(s); return true;
    case 51: r->twist = Angle(s); return true;
    case 65: r->ucsPerViewport = i16(); return true;
    case 71: r->viewMode = i16(); return true;
    case 72: r->circleZoom = i16(); return true;
    case 73: r->fastZoom = i16(); return true;
    case 74: r->ucsIcon = i16(); return true;
    case 75: r->snapOn = i16(); return true;
    case 76: r->gridOn = i16(); return true;
    case 77: r->snapStyle = i16(); return true;
    case 78: r->snapIsopair = i16(); return true;
    case 79: r->orthoType = static_cast<int8_t>(i16()); return true;
    case 146: r->elevation = s.ReadDxfDouble(); return true;
    case 281: r->renderMode = static_cast<uint8_t>(i16()); return true;
    default: return false;
  }
}

// DIMSTYLE rows have a group reader of their own.
bool DimStyleGroup(DrawingSession& d, DimStyleRow* r, int16_t code) {
  // Here group 5 is the text dimblk and the row's handle comes in group 105, which is why these
  // rows must not pass through CommonRowGroup. The owner goes straight into the row.
  DrawingStream& s = d.stream;
  // Keeps the low eight bits of the number, so 256 would be stored as 0.
  auto u8 = [&]() { return static_cast<uint8_t>(s.ReadDxfInt16()); };
  auto i16 = [&]() { return static_cast<int16_t>(s.ReadDxfInt16()); };
  auto h = [&]() { return MakeHandle(s.ReadDxfHandle()); };
  switch (code) {
    case 2: r->name = s.ReadDxfString(); return true;
    case 105:
      r->handle = h();
      d.RegisterReadHandle(r->handle);
      return true;
    case 330: r->owner = h(); return true;
    case 70: {
      const uint8_t f = u8();
      // Three values are recoded and the rest pass through: 0 becomes 4, 64 becomes 12 and 8
      // becomes 2, while 65 stays 65. The match is on the whole value, not on single bits.
      r->flags = f == 0 ? 4 : f == 64 ? 12 : f == 8 ? 2 : f;
      return true;
    }
    case 3: r->dimpost = s.ReadDxfString(); return true;
    case 4: r->dimapost = s.ReadDxfString(); return true;
    case 5: r->dimblk = s.ReadDxfString(); return true;
    case 6: r->dimblk1 = s.ReadDxfString(); return true;
    case 7: r->dimblk2 = s.ReadDxfString(); return true;
    case 40: r->dimscale = s.ReadDxfDouble(); return true;
    case 41: r->dimasz = s.ReadDxfDouble(); return true;
    case 42: r->dimexo = s.ReadDxfDouble(); return true;
    case 43: r->dimdli = s.ReadDxfDouble(); return true;
    case 44: r->dimexe = s.ReadDxfDouble(); return true;
    case 45: r->dimrnd = s.ReadDxfDouble(); return true;
    case 46: r->dimdle = s.ReadDxfDouble(); return true;
    case 47: r->dimtp = s.ReadDxfDouble(); return true;
    case 48: r->dimtm = s.ReadDxfDouble(); return true;
    case 140: r->dimtxt = s.ReadDxfDouble(); return true;
    case 141: r->dimcen = s.ReadDxfDouble(); return true;
    case 142: r->dimtsz = s.ReadDxfDouble(); return true;
    case 143: r->dimaltf = s.ReadDxfDouble(); return true;
    case 144: r->dimlfac = s.ReadDxfDouble(); return true;
    case 145: r->dimtvp = s.ReadDxfDouble(); return true;
    case 146: r->dimtfac = s.ReadDxfDouble(); return true;
    case 147: r->dimgap = s.ReadDxfDouble(); return true;
    case 71: r->dimtol = u8(); return true;
    case 72: r->dimlim = u8(); return true;
    case 73: r->dimtih = u8(); return true;
    case 74: r->dimtoh = u8(); return true;
    case 75: r->dimse1 = u8(); return true;
    case 76: r->dimse2 = u8(); return true;
    case 77: r->dimtad = u8(); return true;
    case 78: r->dimzin = u8(); return true;
    case 170: r->dimalt = u8(); return true;
    case 171: r->dimaltd = u8(); return true;
    case 172: r->dimtofl = u8(); return true;
    case 173: r->dimsah = u8(); return true;
    case 174: r->dimtix = u8(); return true;
    case 175: r->dimsoxd = u8(); return true;
    case 281: r->dimsd1 = u8(); return true;
    case 282: r->dimsd2 = u8(); return true;
    case 283: r->dimtolj = u8(); return true;
    case 284: r->dimtzin = u8(); return true;
    case 285: r->dimaltz = u8(); return true;
    case 286: r->dimalttz = u8(); return true;
    case 288: r->dimupt = u8(); return true;
    case 176: r->dimclrd = i16(); return true;
    case 177: r->dimclre = i16(); return true;
    case 178: r->dimclrt = i16(); return true;
    case 270: r->dimunit = i16(); return true;
    case 271: r->dimdec = i16(); return true;
    case 272: r->dimtdec = i16(); return true;
    case 273: r->dimaltu = i16(); return true;
    case 274: r->dimalttd = i16(); return true;
    case 275: r->dimaunit = i16(); return true;
    case 276: r->dimfrac = i16(); return true;
    case 277: r->dimlunit = i16(); return true;
    case 278: r->dimdsep = i16(); return true;
    case 279: r->dimtmove = i16(); return true;
    case 280: r->dimjust = i16(); return true;
    case 340: r->dimtxsty = h(); return true;
    case 341: r->dimldrblkHandle = h(); return true;
    case 342: r->dimblkHandle = h(); return true;
    case 343: r->dimblk1Handle = h(); return true;
    case 344: r->dimblk2Handle = h(); return true;
    default: return false;
  }
}

// Reads one row of the table's kind up to the next group 0; returns that
// code.
int16_t ReadDxfRecord(DrawingSession& d, SymbolTable& table) {
  DrawingStream& s = d.stream;
  // The row goes into the table only after all its groups are read, because a linetype's position
  // depends on its name.
  TableRecordObject* row = table.NewRow(d);
  // A linetype without groups 3 and 72 thus ends with a null description and alignment 0, whatever
  // NewRow set.
  if (auto* lt = row->kind == TableKind::kLinetype ? static_cast<LinetypeRow*>(row) : nullptr) {
    lt->description = nullptr;
    lt->alignment = 0;
  }
  DwgHandle owner{};
  DashState dash;
  int16_t code;
  for (;;) {
    code = s.ReadDxfGroupCode();
    if (code <= 0) break;
    bool taken = false;
    // This test must come before CommonRowGroup, which would otherwise take a DIMSTYLE's group 5
    // as the handle.
    if (row->kind == TableKind::kDimStyle) {
      taken = DimStyleGroup(d, static_cast<DimStyleRow*>(row), code);
    } else if (CommonRowGroup(d, row, code, &owner)) {
      taken = true;
    } else {
      // The casts rely on NewRow creating the row type that matches its kind. Kinds without a case
      // have just the common groups; their other groups are skipped below.
      switch (row->kind) {
        case TableKind::kLayer: taken = LayerGroup(d, static_cast<LayerRow*>(row), code); break;
        case TableKind::kLinetype: taken = LinetypeGroup(d, static_cast<LinetypeRow*>(row), code, dash); break;
        case TableKind::kStyle: taken = StyleGroup(d, static_cast<StyleRow*>(row), code); break;
        case TableKind::kView: taken = ViewGroup(d, static_cast<ViewRow*>(row), code); break;
        case TableKind::kUcs: taken = UcsGroup(d, static_cast<UcsRow*>(row), code); break;
        case TableKind::kVport: taken = VportGroup(d, static_cast<VportRow*>(row), code); break;
        default: break;
      }
    }
    // Every group's value must be consumed by someone, or the next read would take a value for a
    // group code.
    if (!taken) s.SkipDxfValue(code);
  }
  // A viewport row whose flags are zero is stored with 16 instead.
  if (row->kind == TableKind::kVport && row->flags == 0) row->flags = 16;
  // Rows without a handle of their own get one, so that entities never
  // share a handle-less row.
  if (d.dxfVersion == 12 || HandleIsZero(row->handle)) row->handle = d.AllocateHandle();
  // Linetypes are placed by name: ByLayer and ByBlock go to the end and leave their handles in the
  // header, Continuous goes near the front, and the others go in at ordinaryCount.
  if (row->kind == TableKind::kLinetype) {
    // A row without a group 2 may have a null name; it is compared as empty text and handled like
    // the ordinary rows.
    const char* name = row->name ? row->name : "";
    if (CompareNoCase(name, "ByLayer") == 0) {
      d.header.bylayerLinetypeHandle = row->handle;
      table.Append(row);
    } else if (CompareNoCase(name, "ByBlock") == 0) {
      d.header.byblockLinetypeHandle = row->handle;
      table.Append(row);
    } else if (CompareNoCase(name, "Continuous") == 0) {
      d.header.continuousLinetypeHandle = row->handle;
      // For version 15 the position is 2, or the end of a shorter table: with one row present it
      // is 1, with five it is 2. Other versions put the row at 0. ordinaryCount does not change.
      table.Insert(d.dxfVersion == 15 ? (table.count() < 2 ? table.count() : 2) : 0, row);
    } else {
      // If the table holds just ByBlock and ByLayer, a first ordinary row goes in at 0 and a
      // second at 1, so both stand before the two special ones.
      table.Insert(table.ordinaryCount, row);
      ++table.ordinaryCount;
    }
  } else {
    table.Append(row);
  }
  // On 0 the name of the next entry is still unread; ReadDxfTable reads it to decide whether to go
  // on.
  return code;
}

// The table header groups, then the rows up to ENDTAB; returns the code
// after ENDTAB.
int16_t ReadDxfTable(DrawingSession& d, SymbolTable& table) {
  DrawingStream& s = d.stream;
  int16_t code;
  for (;;) {
    code = s.ReadDxfGroupCode();
    if (code <= 0) break;
    switch (code) {
      case 5:
        table.handle = MakeHandle(s.ReadDxfHandle());
        d.RegisterReadHandle(table.handle);
        break;
      case 71: table.tableValue = static_cast<int16_t>(s.ReadDxfInt16()); break;
      case 330: table.owner = MakeHandle(s.ReadDxfHandle()); break;
      case 340: table.further = MakeHandle(s.ReadDxfHandle()); break;
      default: s.SkipDxfValue(code); break;
    }
  }
  // A version 12 table gets a new handle even if a group 5 was read. This comes before the check
  // for a negative code, so a table cut off in its header has a handle too.
  if (d.dxfVersion == 12 || HandleIsZero(table.handle)) table.handle = d.AllocateHandle();
  if (code < 0) return -1;
  const char* value = s.ReadDxfValueText();
  // Any group 0 value but ENDTAB starts a row of this table's kind; the entry name itself is not
  // checked against the table.
  while (value && CompareNoCase(value, "EndTab") != 0) {
    code = ReadDxfRecord(d, table);
    if (code < 0) return -1;
    value = s.ReadDxfValueText();
  }
  if (!value) return -1;
  return s.ReadDxfGroupCode();
}

// Collects the groups in locals first, since the name decides which record they belong to and may
// come after other groups.
int16_t ReadDxfBlockRecord(DrawingSession& d) {
  DrawingStream& s = d.stream;
  const char* name = nullptr;
  DwgHandle handle{}, owner{}, layout{};
  int16_t flags = 0;
  std::vector<const char*> chunks;
  // Counts hex digits, not bytes, over all preview chunks of either file form.
  int64_t digits = 0;
  int16_t code;
  for (;;) {
    code = s.ReadDxfGroupCode();
    if (code <= 0) break;
    switch (code) {
      case 2: name = s.ReadDxfString(); break;
      case 5:
        handle = MakeHandle(s.ReadDxfHandle());
        d.RegisterReadHandle(handle);
        break;
      case 70: flags = static_cast<int8_t>(s.ReadDxfInt16()); break;
      case 310: {
        if (s.binary) {
          // Binary files hold the chunk's bytes; they are kept as hex text.
          int16_t n = 0;
          const uint8_t* data = s.ReadDxfBinaryData(&n);
          std::string hex;
          static const char kHex[] = "0123456789ABCDEF";
          // Each byte becomes two digits, high half first: 0x3A gives "3A". Null data leaves an
          // empty chunk, which still counts as one.
          for (int i = 0; data && i < n; ++i) {
            hex += kHex[data[i] >> 4];
            hex += kHex[data[i] & 15];
          }
          // The local string ends with this block, so the chunk list needs a copy in the pool.
          chunks.push_back(d.pool->CopyString(hex.c_str()));
          digits += static_cast<int64_t>(hex.size());
        } else {
          const char* t = s.ReadDxfString();
          chunks.push_back(t);
          digits += static_cast<int64_t>(std::strlen(t));
        }
        break;
      }
      case 330: owner = MakeHandle(s.ReadDxfHandle()); break;
      case 340: layout = MakeHandle(s.ReadDxfHandle()); break;
      default: s.SkipDxfValue(code); break;
    }
  }
  // Unlike table rows, a block record keeps the handle it was read with in version 12 as well; a
  // new one is made just when none was read.
  if (HandleIsZero(handle)) handle = d.AllocateHandle();
  BlockList& b = d.blockList;
  BlockRecordObject* record;
  // Model and paper space have fixed records in the block list, and their handle is also copied to
  // the header. The whole name must match, ignoring case, so "*PAPER_SPACE0" gets an added record.
  // A repeated fixed name overwrites the fields of the earlier one.
  if (name && CompareNoCase(name, "*MODEL_SPACE") == 0) {
    record = &b.modelSpace;
    d.header.modelSpaceBlockHandle = b.modelSpaceHandle = handle;
    record->originKind = 1;
  } else if (name && CompareNoCase(name, "*PAPER_SPACE") == 0) {
    record = &b.paperSpace;
    d.header.paperSpaceBlockHandle = b.paperSpaceHandle = handle;
    record->originKind = 1;
  } else {
    record = b.AddBlockRecord(d);
    record->originKind = 2;
  }
  record->name = name;
  record->flags = flags;
  record->handle = handle;
  record->owner = owner;
  record->layout = layout;
  // The count is capped to fit sixteen bits, while the array below is allocated for all the
  // chunks.
  record->previewChunkCount = static_cast<int16_t>(chunks.size() > 32767 ? 32767 : chunks.size());
  if (!chunks.empty()) {
    record->previewChunks = d.pool->NewArray<const char*>(chunks.size());
    for (size_t i = 0; i < chunks.size(); ++i) record->previewChunks[i] = chunks[i];
  }
  // Two digits make one byte, so two chunks of 254 digits give 508 / 2 = 254. The result is capped
  // to fit 32 bits.
  record->previewSize = static_cast<int32_t>(digits / 2 > INT32_MAX ? INT32_MAX : digits / 2);
  return code;
}

// The table's own handle and owner go to the header and the block list, as there is no SymbolTable
// for block records. Entries are then read as in ReadDxfTable, up to ENDTAB.
int16_t ReadDxfBlockRecordTable(DrawingSession& d) {
  DrawingStream& s = d.stream;
  int16_t code;
  for (;;) {
    code = s.ReadDxfGroupCode();
    if (code <= 0) break;
    if (code == 5) {
      d.header.blockTableHandle = MakeHandle(s.ReadDxfHandle());
      d.RegisterReadHandle(d.header.blockTableHandle);
    } else if (code == 330) {
      d.blockList.owner = MakeHandle(s.ReadDxfHandle());
    } else {
      s.SkipDxfValue(code);
    }
  }
  if (code < 0) return -1;
  const char* value = s.ReadDxfValueText();
  while (value && CompareNoCase(value, "EndTab") != 0) {
    if (CompareNoCase(value, "BLOCK_RECORD") == 0) {
      code = ReadDxfBlockRecord(d);
    } else {
      // Another entry kind is passed over up to its end.
      do {
        code = s.ReadDxfGroupCode();
        if (code > 0) s.SkipDxfValue(code);
      } while (code > 0);
    }
    // Serves both branches: a record or a skipped entry that ends on a negative code ends the
    // table as well.
    if (code < 0) return -1;
    value = s.ReadDxfValueText();
  }
  if (!value) return -1;
  return s.ReadDxfGroupCode();
}

// Turns names held in the header into handles, so it has to run after the UCS and BLOCK_RECORD
// tables are loaded. A UCS name without a row yields a zero handle.
void ResolveDxfTableNames(DrawingSession& d) {
  HeaderVariables& h = d.header;
  h.celweightIndex = LineweightToIndex(&h.celweight);
  h.ucsname = HandleOfName(d.ucss, h.ucsnameName);
  h.ucsbase = HandleOfName(d.ucss, h.ucsbaseName);
  h.ucsorthoref = HandleOfName(d.ucss, h.ucsorthorefName);
  h.pucsname = HandleOfName(d.ucss, h.pucsnameName);
  h.pucsbase = HandleOfName(d.ucss, h.pucsbaseName);
  h.pucsorthoref = HandleOfName(d.ucss, h.pucsorthorefName);
  if (!h.dimldrblkName || !h.dimldrblkName[0]) {
    h.dimldrblk = DwgHandle{};
    return;
  }
  // The name is tried as it stands first, then against blocks whose name has a leading underscore:
  // "Dot" also finds "_DOT". The first such block wins.
  const BlockRecordObject* b = d.blockList.FindByName(h.dimldrblkName);
  if (!b) {
    for (const BlockRecordObject* r : d.blockList.blocks) {
      if (r->name && r->name[0] == '_' && CompareNoCase(r->name + 1, h.dimldrblkName) == 0) {
        b = r;
        break;
      }
    }
  }
  // When no block matches, the header keeps the handle it had, unlike the missing name above,
  // which clears it.
  if (b) h.dimldrblk = b->handle;
}

}  // namespace

int16_t DrawingSession::ReadDxfTables() {
  // True for just the one group that follows a group 0 "TABLE".
  bool afterTable = false;
  int16_t code = stream.ReadDxfGroupCode();
  while (code != -1) {
    // On zero the loop goes straight to the next group code, and the group in between cancels a
    // pending TABLE.
    if (stream.SkipBinaryValue(code) == 0) {
      afterTable = false;
      code = stream.ReadDxfGroupCode();
      continue;
    }
    const char* value = stream.ReadDxfValueText();
    if (!value) return -1;
    if (code == 0 && CompareNoCase(value, "EndSec") == 0) break;
    // Table names count as the group 2 right after a group 0 "TABLE".
    const bool named = afterTable && code == 2;
    // Set only after named has used the old value. For 0 "TABLE", 2 "LAYER" the first pass sets it
    // and the second finds the name and clears it, so a group 2 elsewhere selects nothing.
    afterTable = code == 0 && CompareNoCase(value, "TABLE") == 0;
    if (!named) {
      code = stream.ReadDxfGroupCode();
      continue;
    }
    // Stays null for BLOCK_RECORD, which has its own reader, and for unknown names, whose groups
    // this loop then passes over one by one until the next TABLE.
    SymbolTable* table = nullptr;
    if (CompareNoCase(value, "Layer") == 0) table = &layers;
    else if (CompareNoCase(value, "Ltype") == 0) table = &linetypes;
    else if (CompareNoCase(value, "Style") == 0) table = &styles;
    else if (CompareNoCase(value, "DimStyle") == 0) table = &dimStyles;
    else if (CompareNoCase(value, "Vport") == 0) table = &vports;
    else if (CompareNoCase(value, "View") == 0) table = &views;
    else if (CompareNoCase(value, "Ucs") == 0) table = &ucss;
    else if (CompareNoCase(value, "APPID") == 0) table = &appids;
    if (table) {
      code = ReadDxfTable(*this, *table);
      HeaderVariables& h = header;
      // Handles are copied after the table is read because ReadDxfTable may have allocated them.
      if (table == &layers) h.layerTableHandle = layers.handle;
      if (table == &styles) h.styleTableHandle = styles.handle;
      if (table == &views) h.viewTableHandle = views.handle;
      if (table == &ucss) h.ucsTableHandle = ucss.handle;
      if (table == &vports) h.vportTableHandle = vports.handle;
      if (table == &appids) h.appidTableHandle = appids.handle;
      if (table == &linetypes) {
        h.linetypeTableHandle = linetypes.handle;
        // ReadDxfRecord sets these two header handles when the rows are in the file. In version 12
        // a missing row is added here and its handle stored instead.
        if (dxfVersion == 12) {
          if (!linetypes.FindRecord("ByBlock")) h.byblockLinetypeHandle = linetypes.AddLinetypeRecord(*this, "ByBlock")->handle;
          if (!linetypes.FindRecord("ByLayer")) h.bylayerLinetypeHandle = linetypes.AddLinetypeRecord(*this, "ByLayer")->handle;
        }
      }
      if (table == &dimStyles) {
        h.dimstyleTableHandle = dimStyles.handle;
        if (dxfVersion == 12 && !dimStyles.FindRecord("Standard")) dimStyles.AddDimStyleRecord(*this, "STANDARD");
      }
    } else if (CompareNoCase(value, "Block_Record") == 0) {
      code = ReadDxfBlockRecordTable(*this);
    } else {
      code = stream.ReadDxfGroupCode();
    }
  }
  // Input that ends before ENDSEC returns without resolving the names.
  if (code == -1) return -1;
  ResolveDxfTableNames(*this);
  return stream.ReadDxfGroupCode();
}

// Call this once the tables are filled: it looks names up in the layer, style, linetype and
// dimension style tables, and a name with no row gives a zero handle. The layer and linetype
// results also become the session's defaults.
void DrawingSession::ResolveDxfCurrentNames() {
  HeaderVariables& h = header;
  h.clayer = defaultLayerHandle = HandleOfName(layers, h.clayerName);
  h.textstyle = HandleOfName(styles, h.textstyleName);
  h.celtype = defaultLinetypeHandle = HandleOfName(linetypes, h.celtypeName);
  // Must come before the last two lookups, since it replaces the names they use. In version 12 the
  // first row of each table supplies the name; an empty table leaves the header's name as it was.
  if (dxfVersion == 12) {
    if (dimStyles.count()) h.dimstyleName = dimStyles.row(0)->name;
    if (styles.count()) h.dimtxstyName = styles.row(0)->name;
    // Version 12 gets a new block table handle here, replacing any set while the tables were read.
    h.blockTableHandle = AllocateHandle();
  }
  h.dimstyle = HandleOfName(dimStyles, h.dimstyleName);
  h.dimtxsty = HandleOfName(styles, h.dimtxstyName);
}

}  // namespace tolvex

// The table records of R12 drawings: fixed-size records that begin with
// the flags, the 32-byte name and one skipped word.
#include <cstring>

#include "drawingreader/dwg12/r12_reader.h"
#include "drawingreader/model/session.h"

namespace tolvex::dwg12 {

namespace {

// Turns runs of fixed-size records into rows of a symbol table. ReadR12TableRecords loads one
// record at a time, takes the flags and name, lets ReadFields fill the rest by the kind of the
// row, and then sets the handle. The stream must stand on the first record, and the table handles
// in the header must already be allocated, because TableHandle copies them from there. Two kinds
// get rows that the file need not contain: linetypes, through reserved handles, and multiline
// styles, through a built-in STANDARD row.
struct Record {
  // Sized for the largest record, that of a dimension style. A shorter record leaves the tail
  // unset, so offsets must stay below SizeOf of the kind.
  uint8_t bytes[324];
  uint8_t U8(int off) const { return bytes[off]; }
  int16_t S16(int off) const { return static_cast<int16_t>(bytes[off] | (bytes[off + 1] << 8)); }
  double D(int off) const {
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[off + i];
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  void Doubles(int off, double* out, int n) const {
    for (int i = 0; i < n; ++i) out[i] = D(off + 8 * i);
  }
};

// A pool buffer of size bytes copied from the record, its last byte 0.
char* Buffer(DrawingSession& d, const Record& r, int off, int size) {
  auto* out = reinterpret_cast<char*>(d.pool->Alloc(size));
  std::memcpy(out, r.bytes + off, static_cast<size_t>(size));
  // The last byte is overwritten, so a 32-byte name keeps at most 31 characters.
  out[size - 1] = '\0';
  return out;
}

// A result of 0 marks a kind without records in R12; ReadR12TableRecords then sets the table
// handle and returns.
int SizeOf(TableKind kind) {
  switch (kind) {
    case TableKind::kLayer: return kRecordSize[kLayerTable];
    case TableKind::kStyle: return kRecordSize[kStyleTable];
    case TableKind::kLinetype: return kRecordSize[kLinetypeTable];
    case TableKind::kView: return kRecordSize[kViewTable];
    case TableKind::kUcs: return kRecordSize[kUcsTable];
    case TableKind::kVport: return kRecordSize[kVportTable];
    case TableKind::kAppid: return kRecordSize[kAppidTable];
    case TableKind::kDimStyle: return kRecordSize[kDimStyleTable];
    default: return 0;
  }
}

DwgHandle TableHandle(const HeaderVariables& h, TableKind kind) {
  switch (kind) {
    case TableKind::kLayer: return h.layerTableHandle;
    case TableKind::kStyle: return h.styleTableHandle;
    case TableKind::kLinetype: return h.linetypeTableHandle;
    case TableKind::kView: return h.viewTableHandle;
    case TableKind::kUcs: return h.ucsTableHandle;
    case TableKind::kVport: return h.vportTableHandle;
    case TableKind::kAppid: return h.appidTableHandle;
    case TableKind::kDimStyle: return h.dimstyleTableHandle;
    case TableKind::kVpEntityHeader: return h.vpEntityHeaderTableHandle;
    // Multiline styles live in a dictionary, so the dictionary's handle serves as the handle of
    // the table.
    case TableKind::kMlineStyle: return h.mlineStyleDictionaryHandle;
    default: return DwgHandle{};
  }
}

void ReadLinetype(DrawingSession& d, const Record& r, LinetypeRow& row) {
  row.description = Buffer(d, r, 35, 48);
  row.alignment = 65;
  // The record has room for 12 dashes; a larger count keeps the 12.
  const uint8_t n = r.U8(84) > 12 ? 12 : r.U8(84);
  // This stored count also sizes both arrays, so a user of the row can loop up to it. With 0
  // dashes neither array is allocated.
  row.dashCount = n;
  row.patternLength = r.D(85);
  if (n > 0) {
    row.dashes = d.pool->NewArray<LinetypeDash>(n);
    row.dashStyles = d.pool->NewArray<DwgHandle>(n);
    // The third dash (i = 2) is read at 109. The twelfth ends at byte 188, inside the 191-byte
    // record.
    for (int i = 0; i < n; ++i) row.dashes[i].length = r.D(93 + 8 * i);
  }
}

// Field offsets start at 35, after one flag byte, 32 bytes of name and two skipped bytes. The
// casts rely on NewRow having made the class that belongs to the kind.
void ReadFields(DrawingSession& d, const Record& r, TableRecordObject* row) {
  switch (row->kind) {
    case TableKind::kLayer: {
      auto& l = *static_cast<LayerRow*>(row);
      l.colour = r.S16(35);
      // Only a position in the linetype table, which is read later; ReadR12Tables ends by
      // resolving it into a handle.
      l.r12LinetypeIndex = r.S16(37);
      break;
    }
    case TableKind::kStyle: {
      auto& s = *static_cast<StyleRow*>(row);
      s.fixedHeight = r.D(35);
      s.widthFactor = r.D(43);
      s.obliqueAngle = r.D(51);
      s.generationFlags = r.U8(59);
      s.lastHeight = r.D(60);
      // One 128-byte copy holds both font names: the first starts at byte 0, the second at byte
      // 64.
      char* fonts = Buffer(d, r, 68, 128);
      s.fontFile = fonts;
      s.bigFontFile = fonts + 64;
      // Replaces the flags that ReadR12TableRecords took from byte 0 of the record; viewports,
      // application names and dimension styles do the same below.
      s.flags = 16;
      break;
    }
    case TableKind::kLinetype: ReadLinetype(d, r, *static_cast<LinetypeRow*>(row)); break;
    case TableKind::kView: {
      auto& v = *static_cast<ViewRow*>(row);
      v.height = r.D(35);
      v.centre[0] = r.D(43);
      v.centre[1] = r.D(51);
      v.width = r.D(59);
      r.Doubles(67, v.target, 3);
      v.lensLength = r.D(117);
      v.twist = r.D(125);
      v.frontClip = r.D(133);
      v.backClip = r.D(141);
      v.viewMode = r.S16(149);
      break;
    }
    case TableKind::kUcs: {
      auto& u = *static_cast<UcsRow*>(row);
      r.Doubles(35, u.origin, 3);
      r.Doubles(59, u.xAxis, 3);
      r.Doubles(83, u.yAxis, 3);
      break;
    }
    case TableKind::kVport: {
      auto& v = *static_cast<VportRow*>(row);
      v.lowerLeft[0] = r.D(35);
      v.lowerLeft[1] = r.D(43);
      v.upperRight[0] = r.D(51);
      v.upperRight[1] = r.D(59);
      r.Doubles(67, v.target, 3);
      r.Doubles(91, v.direction, 3);
      v.twist = r.D(115);
      v.height = r.D(123);
      v.centre[0] = r.D(131);
      v.centre[1] = r.D(139);
      v.aspectRatio = r.D(147);
      v.lensLength = r.D(155);
      v.frontClip = r.D(163);
      v.backClip = r.D(171);
      v.viewMode = r.S16(179);
      v.circleZoom = r.S16(181);
      v.fastZoom = r.S16(183);
      v.ucsIcon = r.S16(185);
      v.snapOn = r.S16(187);
      v.gridOn = r.S16(189);
      v.snapStyle = r.S16(191);
      v.snapIsopair = r.S16(193);
      v.snapRotation = r.D(195);
      v.snapBase[0] = r.D(203);
      v.snapBase[1] = r.D(211);
      v.snapSpacing[0] = r.D(219);
      v.snapSpacing[1] = r.D(227);
      v.gridSpacing[0] = r.D(235);
      v.gridSpacing[1] = r.D(243);
      v.flags = 16;
      break;
    }
    case TableKind::kAppid: row->flags = 4; break;
    case TableKind::kDimStyle: {
      auto& s = *static_cast<DimStyleRow*>(row);
      // The order of the pointers is the order of the doubles in the record, so a moved entry
      // would read another variable's value. dimcen, at index 10, comes from 35 + 80 = 115; the
      // last double ends at 154, just before the bytes at 155.
      double* const doubles[15] = {&s.dimscale, &s.dimasz, &s.dimexo, &s.dimdli, &s.dimexe,
                                   &s.dimrnd,   &s.dimdle, &s.dimtp,  &s.dimtm,  &s.dimtxt,
                                   &s.dimcen,   &s.dimtsz, &s.dimaltf, &s.dimlfac, &s.dimtvp};
      for (int i = 0; i < 15; ++i) *doubles[i] = r.D(35 + 8 * i);
      uint8_t* const bytes[6] = {&s.dimtol, &s.dimlim, &s.dimtih, &s.dimtoh, &s.dimse1, &s.dimse2};
      for (int i = 0; i < 6; ++i) *bytes[i] = r.U8(155 + i);
      s.dimtad = r.U8(161);
      s.dimtzin = r.U8(162);
      s.dimpost = Buffer(d, r, 169, 16);
      s.dimapost = Buffer(d, r, 185, 16);
      s.dimblk = Buffer(d, r, 201, 33);
      s.dimblk1 = Buffer(d, r, 234, 33);
      s.dimblk2 = Buffer(d, r, 267, 33);
      s.unsetByte = 3;
      // From here on the values are not in the record and are set to fixed ones.
      s.dimupt = s.dimaltz = s.dimalttz = 0;
      s.dimclrd = s.dimclre = s.dimclrt = 0;
      s.dimtfac = 1.0;
      s.dimgap = 0.09;
      // Null unless the style table has been read first, which ReadR12Tables sees to.
      s.dimtxsty = d.defaultTextStyleHandle;
      s.flags = 4;
      break;
    }
    default: break;
  }
}

// Builds a style of two lines, at offsets 0.5 and -0.5. Its handle is the next free one, so the
// moment of the call decides the value.
void AddMlineStandard(DrawingSession& d) {
  auto* standard = d.pool->New<MlineStyleRow>();
  standard->handle = d.AllocateHandle();
  standard->name = d.pool->CopyString("STANDARD");
  standard->description = d.pool->CopyString("");
  standard->elementCount = 2;
  standard->elements = d.pool->NewArray<MlineStyleElement>(2);
  for (int i = 0; i < 2; ++i) {
    standard->elements[i].offset = i == 0 ? 0.5 : -0.5;
    standard->elements[i].colour = -1;
    standard->elements[i].linetypeIndex = 32767;
  }
  d.mlineStyles.Append(standard);
  // The header shares the pool string with the row; ReadR12Tables sets the matching handle
  // afterwards.
  d.header.cmlstyleName = standard->name;
}

}  // namespace

// Appends count records to the table. The table handle is set before any early return, so an empty
// table has one too.
void ReadR12TableRecords(DrawingSession& d, SymbolTable& table, int32_t count) {
  const TableKind kind = table.kind();
  table.handle = TableHandle(d.header, kind);
  if (kind == TableKind::kMlineStyle) {
    AddMlineStandard(d);
    return;
  }
  const int size = SizeOf(kind);
  if (size == 0 || count <= 0) {
    // Linetypes go on with a count of 0, since their reserved rows must exist even if the file
    // lists none.
    if (kind != TableKind::kLinetype) return;
    count = 0;
  }
  DwgHandle byblock{}, bylayer{}, continuous{};
  bool sawByblock = false, sawBylayer = false;
  if (kind == TableKind::kLinetype) {
    // Allocated before any row, so the three reserved handles precede those of the other linetypes
    // wherever their names appear in the file.
    byblock = d.header.byblockLinetypeHandle = d.AllocateHandle();
    bylayer = d.header.bylayerLinetypeHandle = d.AllocateHandle();
    continuous = d.header.continuousLinetypeHandle = d.AllocateHandle();
  }
  // The product is formed in 64 bits and tested before any row is made: 100 layers need 4100 bytes
  // from the current position.
  if (static_cast<int64_t>(d.stream.AbsolutePosition()) + static_cast<int64_t>(count) * size >
      d.stream.fileSize)
    Fail("Corrupted drawing file!");
  for (int32_t i = 0; i < count; ++i) {
    Record r;
    if (!d.stream.ReadBytes(r.bytes, size)) Fail("Corrupted drawing file!");
    TableRecordObject* row = table.NewRow(d);
    table.Append(row);
    row->flags = r.U8(0);
    char* name = Buffer(d, r, 1, 32);
    row->name = name;
    ReadFields(d, r, row);
    // Names are compared without regard to case, so "CONTINUOUS" also takes the reserved handle
    // and not a new one.
    if (kind == TableKind::kLinetype && CompareNoCase(name, "Continuous") == 0) {
      row->handle = continuous;
    } else if (kind == TableKind::kLinetype && CompareNoCase(name, "ByLayer") == 0) {
      row->handle = bylayer;
      sawBylayer = true;
    } else if (kind == TableKind::kLinetype && CompareNoCase(name, "ByBlock") == 0) {
      row->handle = byblock;
      sawByblock = true;
    } else {
      row->handle = d.AllocateHandle();
    }
  }
  if (kind != TableKind::kLinetype) return;
  // Makes a row for a reserved name missing from the file, with no dashes set and the handle
  // allocated above, which the header already refers to.
  auto reserved = [&](const char* name, const DwgHandle& handle) {
    auto* row = static_cast<LinetypeRow*>(table.NewRow(d));
    table.Append(row);
    row->name = d.pool->CopyString(name);
    row->description = d.pool->CopyString("");
    row->flags = 4;
    row->alignment = 65;
    row->handle = handle;
  };
  // The order matters: ReadR12CommonFields expects BYBLOCK second to last and BYLAYER last when
  // both are added here.
  if (!sawByblock) reserved("BYBLOCK", byblock);
  if (!sawBylayer) reserved("BYLAYER", bylayer);
}

}  // namespace tolvex::dwg12

// Reading DWG R12 drawings: the header, the section directory, the tables,
// the blocks and the entity lists with their common fields.
#include "drawingreader/dwg12/r12_reader.h"

#include <cstring>

#include "drawingreader/dxf/dxf.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/header_fields.h"
#include "drawingreader/model/session.h"

namespace tolvex::dwg12 {

namespace {

// Turns the bytes of an R12 drawing into the session's tables, blocks and entities. ReadDwgR12File
// drives the work: header, section directory, tables, the main entity list, then the list of each
// named block. The tables must come before the entities, because ReadR12CommonFields turns layer
// and linetype numbers into handles of rows already read, and ReadR12Block needs the offsets that
// ReadR12Blocks put in the object map. R12State carries the section bases, the end of the current
// list and the length and flags of the current entity. Structural errors end the read through
// Fail.
constexpr const char* kCorrupted = "Corrupted drawing file!";

// Little-endian values of a byte buffer.
struct Bytes {
  // Borrowed, not owned. The accessors check no bounds, so the caller keeps off plus the width of
  // the value inside the buffer.
  const uint8_t* p;
  uint8_t U8(int off) const { return p[off]; }
  int8_t S8(int off) const { return static_cast<int8_t>(p[off]); }
  // The two bytes join as an int and are then narrowed to get the sign: FF FF gives 65535, which
  // becomes -1.
  int16_t S16(int off) const { return static_cast<int16_t>(p[off] | (p[off + 1] << 8)); }
  int32_t S32(int off) const {
    return static_cast<int32_t>(static_cast<uint32_t>(p[off]) | (static_cast<uint32_t>(p[off + 1]) << 8) |
                                (static_cast<uint32_t>(p[off + 2]) << 16) |
                                (static_cast<uint32_t>(p[off + 3]) << 24));
  }
  double D(int off) const {
    uint64_t bits = 0;
    // Starting at byte 7 leaves p[off] in the lowest eight bits, whatever the byte order of the
    // host; memcpy then moves the bit pattern into a double without an aliasing cast.
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[off + i];
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  void Points(int off, double* out, int n) const {
    for (int i = 0; i < n; ++i) out[i] = D(off + 8 * i);
  }
};

// A text of the header: up to its first zero byte, at most max bytes.
const char* HeaderText(DrawingSession& d, const Bytes& b, int off, int max) {
  // A text that fills its field has no zero byte, so max ends the scan and the length is handed to
  // CopyString.
  size_t n = 0;
  while (n < static_cast<size_t>(max) && b.p[off + static_cast<int>(n)] != 0) ++n;
  return d.pool->CopyString(reinterpret_cast<const char*>(b.p + off), n);
}

// The 64-bit parameters keep the sum of two 32-bit file values from overflowing. A range may end
// exactly at the end of the file: with 1000 bytes, offset 990 and size 10 pass, size 11 does not.
bool RangeInFile(const DrawingSession& d, int64_t offset, int64_t size) {
  return offset >= 0 && size >= 0 && offset + size <= d.stream.fileSize;
}

void SeekOrFail(DrawingSession& d, int64_t offset) {
  // The end of the file itself is a valid target, since the last entity may end there. The range
  // tests come first so that the narrowing cast keeps the value.
  if (offset < 0 || offset > d.stream.fileSize || !d.stream.SeekTo(static_cast<int32_t>(offset)))
    Fail(kCorrupted);
}

}  // namespace

// Driven by the field list: each field names its coding, offset and place in HeaderVariables. The
// window is filled from file position 0, so the offsets count from the start of the file.
void ReadR12Header(DrawingSession& d) {
  d.stream.FillWindow(0);
  Bytes b{d.stream.window};
  HeaderVariables& h = d.header;
  for (const HeaderField* f : HeaderReadOrder(HeaderForm::kR12)) {
    const R12Value& v = f->r12;
    switch (v.read) {
      case R12Read::kNone: break;
      case R12Read::kU8: StoreInteger(&h, f->place, 0, b.U8(v.offset)); break;
      case R12Read::kS8: StoreInteger(&h, f->place, 0, b.S8(v.offset)); break;
      case R12Read::kS16: StoreInteger(&h, f->place, 0, b.S16(v.offset)); break;
      case R12Read::kS32: StoreInteger(&h, f->place, 0, b.S32(v.offset)); break;
      case R12Read::kDouble: b.Points(v.offset, &ValueAt<double>(h, f->place), v.count); break;
      // A stored zero stands for "not given" here and is replaced by the field's initial value.
      case R12Read::kNonZeroDouble: {
        const double x = b.D(v.offset);
        ValueAt<double>(h, f->place) = x == 0.0 ? f->initial.values[0] : x;
        break;
      }
      case R12Read::kText: ValueAt<const char*>(h, f->place) = HeaderText(d, b, v.offset, v.count); break;
      case R12Read::kSeed: {
        // Most significant byte first like every DWG handle.
        uint64_t seed = 0;
        // Each byte pushes the earlier ones up by eight bits: 01 2F gives 0x12F.
        for (int i = 0; i < v.count; ++i) seed = (seed << 8) | b.U8(v.offset + i);
        ValueAt<DwgHandle>(h, f->place) = MakeHandle(seed);
        break;
      }
    }
  }
  // The current colour is a word; 256 (by layer) is kept as -1, as the
  // DXF header gives it.
  if (h.cecolor == 256) h.cecolor = -1;
  // The handles start out null. ReadR12Tables later sets the layer, text style, linetype and
  // dimension style from the first rows of their tables.
  h.clayer = h.textstyle = h.celtype = h.dimstyle = h.ucsname = h.pucsname = DwgHandle{};
}

int ReadDwgR12File(DrawingSession& d) {
  DrawingStream& s = d.stream;
  // Tested before ReadR12Header, which does not check the file size itself.
  if (s.fileSize < kHeaderEnd) Fail("Invalid file format!");
  ReadR12Header(d);
  d.formatFlags &= ~2;

  uint8_t dir[kDirectorySize];
  // In a file of 10000 bytes the directory starts at 9850 and 128 bytes are read, up to 9977. The
  // minimum size tested above keeps this position positive.
  SeekOrFail(d, static_cast<int64_t>(s.fileSize) - kDirectoryFromEnd);
  if (!s.ReadBytes(dir, kDirectorySize)) Fail(kCorrupted);
  const Bytes b{dir};
  const int32_t entitiesStart = b.S32(0);
  const int32_t entitiesEnd = b.S32(4);
  R12State st;
  st.entityListEnd = entitiesEnd;
  st.blockSectionBase = b.S32(8);
  // Not range-checked here, because it only helps to form jump targets, and NextR12EntityHeader
  // checks those.
  st.extraSectionBase = b.S32(12);
  if (entitiesStart < 0 || entitiesEnd < entitiesStart || entitiesEnd > s.fileSize) Fail(kCorrupted);
  if (st.blockSectionBase < 0 || st.blockSectionBase > s.fileSize) Fail(kCorrupted);
  // One budget serves the main list and the block lists together. Entities of at least 8 bytes,
  // each read once, stay far below it; it ends a read in which lists keep leading back to the same
  // bytes.
  st.stepBudget = static_cast<int64_t>(s.fileSize) + 1024;
  d.progressTotal = entitiesEnd / 120;
  const int32_t step = d.progressTotal / 20;
  // An entity end of 120000 gives a total of 1000 and a step of 50; an end of 2400 gives a total
  // of 20 and a step of 1, which is raised to 10.
  d.progressStep = step <= 1 ? 10 : step;

  TableLocator locators[kTableCount];
  for (int i = 0; i < kTableCount; ++i) {
    // The locators start at byte 28 and take 10 bytes each, the first four of which are not used.
    // For the layer table (i = 1) the count is at 42 and the offset at 44.
    locators[i].count = b.S16(28 + 10 * i + 4);
    locators[i].offset = b.S32(28 + 10 * i + 6);
  }
  ReadR12Tables(d, st, locators);

  BlockRecordObject& model = d.blockList.modelSpace;
  // The handle must exist before the list is read, because ReadR12EntityList stores it as the
  // owner of each entity.
  model.handle = d.header.modelSpaceBlockHandle = d.blockList.modelSpaceHandle = d.AllocateHandle();
  model.name = d.pool->CopyString("*MODEL_SPACE");
  BlockRecordObject& paper = d.blockList.paperSpace;
  SeekOrFail(d, entitiesStart);
  // Index -1 and the paper record together let the list divert paper-space entities into paper.
  ReadR12EntityList(d, st, &model, -1, &paper);

  // Paper space gets its handle only now, so the diverted entities still carry the model-space
  // handle as owner until the loop below replaces it.
  paper.handle = d.header.paperSpaceBlockHandle = d.blockList.paperSpaceHandle = d.AllocateHandle();
  paper.name = d.pool->CopyString("*PAPER_SPACE");
  d.EnsureBlockEnds(&paper);
  // The entities moved from the model-space list belong to paper space.
  int64_t left = paper.entityCount;
  for (EntityObject* e = paper.firstEntity; e && left-- > 0; e = e->next) e->owner = paper.handle;

  const int32_t blockCount = static_cast<int32_t>(d.blockList.blocks.size());
  // The result is not used: a block whose entity is not found returns -1 and the read goes on with
  // the next one.
  for (int32_t i = 0; i < blockCount; ++i) ReadR12Block(d, st, i);

  // The next free handle ends at 46 or above: 30 becomes 46, while 46 becomes 47.
  if (d.nextHandle < 46)
    d.nextHandle = 46;
  else
    ++d.nextHandle;
  d.progressTotal = d.progressStep = d.progressDone;
  d.CheckUserBreak();
  return 1;
}

// Expects the stream on the first record. Only records without bit 0x80 become block records, but
// each record adds an entry to blocksByFilePosition, so an index from the file still finds its
// block after passed-over records.
void ReadR12Blocks(DrawingSession& d, R12State& st, int32_t count) {
  if (count < 0) Fail("Invalid block count");
  for (int32_t i = 0; i < count; ++i) {
    uint8_t rec[45];
    if (!d.stream.ReadBytes(rec, sizeof rec)) Fail(kCorrupted);
    const Bytes b{rec};
    const uint8_t flags = b.U8(0);
    // Drops the top four bits, so 0x40000123 becomes 0x123 and the offset cannot be negative. It
    // counts from the block section; ReadR12Block adds the base.
    const int32_t offset = b.S32(35) & 0x0FFFFFFF;
    if (flags & 0x80) {
      st.blocksByFilePosition.push_back(nullptr);
      continue;
    }
    BlockRecordObject* record = d.blockList.AddBlockRecord(d);
    record->flags = flags;
    record->handle = MakeHandle(d.nextHandle++);
    char name[32];
    // The name field may fill its bytes without a terminator, so 31 are taken and the zero is
    // added.
    std::memcpy(name, rec + 1, 31);
    name[31] = '\0';
    record->name = d.pool->CopyString(name);
    d.objectMap->Append(record->handle, offset);
    st.blocksByFilePosition.push_back(record);
  }
}

// Returns 0 for a block read or passed over by its flag, and -1 for an index out of range or a
// block whose first entity is not found.
int ReadR12Block(DrawingSession& d, R12State& st, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(d.blockList.blocks.size())) return -1;
  BlockRecordObject* block = d.blockList.blocks[static_cast<size_t>(index)];
  if (block->flags & 0x80) return 0;
  const int32_t keptEnd = st.entityListEnd;
  // Block lists are not bounded by the end of the main entity section, which would make
  // NextR12EntityHeader report the end too early. The old end is put back before returning.
  st.entityListEnd = d.stream.fileSize;
  int result = -1;
  const int64_t start = static_cast<int64_t>(st.blockSectionBase) + d.objectMap->FindOffset(block->handle);
  st.jumpTargets.clear();
  if (start >= 0 && start < d.stream.fileSize && d.stream.SeekTo(static_cast<int32_t>(start)) &&
      NextR12EntityHeader(d, st) != 0) {
    if (st.entityLength < kEntityHeaderSize || !RangeInFile(d, start, st.entityLength)) Fail(kCorrupted);
    const int32_t length = st.entityLength;
    // Takes the common fields of the BLOCK entity, of which only the elevation is used; the x and
    // y of the base point follow those fields directly.
    EntityObject scratch;
    ReadR12CommonFields(d, st, scratch);
    block->basePoint[0] = d.stream.ReadDouble();
    block->basePoint[1] = d.stream.ReadDouble();
    block->basePoint[2] = (st.entityFlags & 0x04) ? scratch.elevation : 0.0;
    SeekOrFail(d, start + length);
    ReadR12EntityList(d, st, block, index, nullptr);
    if (block->blockEntity) std::memcpy(block->blockEntity->basePoint, block->basePoint, sizeof block->basePoint);
    result = 0;
  }
  // A block whose BLOCK entity cannot be found still ends complete.
  d.EnsureBlockEnds(block);
  st.entityListEnd = keptEnd;
  return result;
}

// Reads entities until the list ends or a type 13 is met. A negative index marks the main list.
// The block must already have its handle.
int ReadR12EntityList(DrawingSession& d, R12State& st, BlockRecordObject* block, int32_t index,
                      BlockRecordObject* paper) {
  d.EnsureBlockEnds(block);
  st.jumpTargets.clear();
  const int16_t mode = block == &d.blockList.modelSpace ? 2 : block == &d.blockList.paperSpace ? 1 : 0;
  for (;;) {
    const int type = NextR12EntityHeader(d, st);
    // NextR12EntityHeader has put the position back on the first byte of the entity, so start plus
    // length is the next one, however many bytes ReadR12Entity consumes.
    const int32_t start = d.stream.AbsolutePosition();
    if (type == 0 || type == 13) return 1;
    EntityObject* entity = NewR12Entity(d, type);
    if (!entity) {
      // A type without a class is passed over by its length. A zero length could not advance and
      // ends the list.
      if (st.entityLength == 0) return 1;
      if (st.entityLength < 0 || !RangeInFile(d, start, st.entityLength)) Fail(kCorrupted);
      SeekOrFail(d, static_cast<int64_t>(start) + st.entityLength);
      continue;
    }
    if (st.entityLength < kEntityHeaderSize || !RangeInFile(d, start, st.entityLength)) Fail(kCorrupted);
    ++d.progressDone;
    d.CheckUserBreak();
    entity->handle = d.AllocateHandle();
    if (type == 14 || type == 19) st.ownerOffset = start;
    ReadR12Entity(d, st, type, *entity);
    entity->owner = block->handle;
    // Only the main list is split. In a named block the entity keeps its paper-space flag and
    // stays with the block.
    if (entity->paperSpace != 0 && index < 0 && paper) {
      entity->paperSpace = 0;
      entity->entityMode = 1;
      AppendEntity(paper, entity);
    } else {
      entity->entityMode = mode;
      AppendEntity(block, entity);
    }
    SeekOrFail(d, static_cast<int64_t>(start) + st.entityLength);
  }
}

// Reads the eight-byte header (type, flags, length, a 32-bit value), stores the length in the
// state and goes back to the first byte, as ReadR12CommonFields reads the header again.
int NextR12EntityHeader(DrawingSession& d, R12State& st) {
  DrawingStream& s = d.stream;
  for (;;) {
    const int32_t at = s.AbsolutePosition();
    if (at >= st.entityListEnd) return 0;
    if (--st.stepBudget < 0) Fail(kCorrupted);
    if (!RangeInFile(d, at, kEntityHeaderSize)) Fail(kCorrupted);
    const uint8_t type = s.ReadUInt8();
    s.ReadUInt8();
    st.entityLength = s.ReadInt16();
    const int32_t value = s.ReadInt32();
    if (type & 0x80) {
      // An erased entity: passed over by its length.
      if (st.entityLength < kEntityHeaderSize || !RangeInFile(d, at, st.entityLength)) Fail(kCorrupted);
      SeekOrFail(d, static_cast<int64_t>(at) + st.entityLength);
      continue;
    }
    if (type == 18) {
      int64_t target = value;
      // A negative value is masked with the extra section base plus 0xFFFF. With a base of 0x20000
      // the mask is 0x2FFFF, so 0x80020010 leads to 0x20010.
      if (value < 0)
        target = static_cast<int64_t>(static_cast<uint32_t>(value) &
                                      static_cast<uint32_t>(static_cast<int64_t>(st.extraSectionBase) + 0xFFFF));
      // insert reports false for a target already met in this list, which would loop forever. The
      // set is cleared at the start of each list.
      if (target < 0 || target >= s.fileSize || !st.jumpTargets.insert(static_cast<int32_t>(target)).second)
        Fail(kCorrupted);
      SeekOrFail(d, target);
      continue;
    }
    SeekOrFail(d, at);
    return type;
  }
}

// The order of the reads is the layout of the record. Bits of entityFlags tell which optional
// fields are present, so a field skipped or read wrongly shifts all that follow. Expects the
// position on the first byte of the entity.
void ReadR12CommonFields(DrawingSession& d, R12State& st, EntityObject& e) {
  DrawingStream& s = d.stream;
  st.entityOptions = 0;
  st.pointsHaveZ = 0;
  const uint8_t type = s.ReadUInt8();
  st.entityFlags = s.ReadUInt8();
  s.ReadInt16();
  const int16_t layer = s.ReadInt16();
  const TableRecordObject* layerRow = d.layers.row(layer);
  // A layer number without a row falls back to the first layer; with no layers at all the handle
  // is null.
  if (!layerRow) layerRow = d.layers.row(0);
  e.layer = layerRow ? layerRow->handle : DwgHandle{};
  const uint8_t options0 = s.ReadUInt8();
  const uint8_t options1 = s.ReadUInt8();
  // The second byte is the high one: 1 and 2 give 513.
  st.entityOptions = options0 + 256 * options1;
  uint8_t extra = 0;
  if (st.entityFlags & 0x40) {
    extra = s.ReadUInt8();
    if (extra & 0x02) {
      const int16_t n = s.ReadInt16();
      if (n < 0 || !s.SeekBy(n)) Fail(kCorrupted);
    }
  }
  e.colour = (st.entityFlags & 0x01) ? s.ReadUInt8() : -1;
  if (st.entityFlags & 0x02) {
    const int16_t index = s.ReadInt16();
    const int32_t n = d.linetypes.count();
    int32_t pick = 0;
    // When the file has neither reserved linetype, ReadR12TableRecords appends BYBLOCK and then
    // BYLAYER. With five rows, 32767 then picks row 3 (BYBLOCK) and 32766 row 4 (BYLAYER). Other
    // numbers out of range pick row 0.
    if (index == 32767)
      pick = n - 2;
    else if (index == 32766)
      pick = n - 1;
    else if (index >= 0 && index < n)
      pick = index;
    const TableRecordObject* row = d.linetypes.row(pick);
    if (!row) row = d.linetypes.row(0);
    e.linetype = row ? row->handle : DwgHandle{};
  }
  // For these four types bit 0x04 means that the points have no z, and no elevation is stored. For
  // other types the same bit announces an elevation.
  if (type == 1 || type == 2 || type == 21 || type == 22) {
    st.pointsHaveZ = (st.entityFlags & 0x04) ? 0 : 1;
  } else if (st.entityFlags & 0x04) {
    e.elevation = s.ReadDouble();
  }
  if (st.entityFlags & 0x08) e.thickness = s.ReadDouble();
  if (st.entityFlags & 0x20) {
    const uint8_t n = s.ReadUInt8();
    if (!s.SeekBy(n)) Fail(kCorrupted);
  }
  if (extra & 0x04) e.paperSpace = static_cast<int8_t>(s.ReadInt16() & 0xFF);
  // The default direction. ReadR12Extrusion may replace it, so it has to be called after this
  // method.
  e.extrusion[0] = e.extrusion[1] = 0.0;
  e.extrusion[2] = 1.0;
}

void ReadR12Extrusion(DrawingSession& d, R12State& st, EntityObject& e) {
  if (st.entityOptions & 1) d.stream.ReadPoint3(e.extrusion);
}

void ReadR12Tables(DrawingSession& d, R12State& st, const TableLocator* loc) {
  for (int i = 0; i < kTableCount; ++i) {
    // The counts and ranges of the whole directory are checked before the first handle is
    // allocated or row made.
    if (loc[i].count < 0) Fail(kCorrupted);
    if (loc[i].count > 0 &&
        !RangeInFile(d, loc[i].offset, static_cast<int64_t>(loc[i].count) * kRecordSize[i]))
      Fail(kCorrupted);
  }
  HeaderVariables& h = d.header;
  // Handles come from one running counter, so the order of these calls and the step in between fix
  // their values.
  h.blockTableHandle = d.AllocateHandle();
  h.layerTableHandle = d.AllocateHandle();
  h.styleTableHandle = d.AllocateHandle();
  ++d.nextHandle;
  h.linetypeTableHandle = d.AllocateHandle();
  h.viewTableHandle = d.AllocateHandle();
  h.ucsTableHandle = d.AllocateHandle();
  h.vportTableHandle = d.AllocateHandle();
  h.appidTableHandle = d.AllocateHandle();
  h.dimstyleTableHandle = d.AllocateHandle();
  h.vpEntityHeaderTableHandle = d.AllocateHandle();
  h.namedObjectsHandle = d.AllocateHandle();
  h.groupDictionaryHandle = d.AllocateHandle();
  h.mlineStyleDictionaryHandle = d.AllocateHandle();

  // An empty table is still passed on, without a seek: it needs its handle, and the linetype table
  // its reserved rows.
  auto table = [&](SymbolTable& t, int which) {
    if (loc[which].count > 0) SeekOrFail(d, loc[which].offset);
    ReadR12TableRecords(d, t, loc[which].count);
  };
  auto first = [](const SymbolTable& t) {
    const TableRecordObject* row = t.row(0);
    return row ? row->handle : DwgHandle{};
  };
  table(d.layers, kLayerTable);
  d.defaultLayerHandle = h.clayer = first(d.layers);
  // Styles must be read before dimension styles, whose rows take defaultTextStyleHandle.
  table(d.styles, kStyleTable);
  d.defaultTextStyleHandle = h.textstyle = h.dimtxsty = first(d.styles);
  table(d.appids, kAppidTable);
  d.progressDone += d.layers.count() + d.styles.count() + d.appids.count();
  d.CheckUserBreak();

  ++d.nextHandle;
  // The file holds no multiline styles; a count of 0 still creates the STANDARD row, whose handle
  // is taken next.
  ReadR12TableRecords(d, d.mlineStyles, 0);
  h.cmlstyle = first(d.mlineStyles);
  d.defaultMlineStyleHandle = h.cmlstyle;

  table(d.linetypes, kLinetypeTable);
  d.defaultLinetypeHandle = h.celtype = first(d.linetypes);

  if (loc[kBlockTable].count > 0) SeekOrFail(d, loc[kBlockTable].offset);
  ReadR12Blocks(d, st, loc[kBlockTable].count);
  table(d.views, kViewTable);
  table(d.ucss, kUcsTable);
  table(d.dimStyles, kDimStyleTable);
  h.dimstyle = loc[kDimStyleTable].count > 0 ? first(d.dimStyles) : DwgHandle{};
  table(d.vports, kVportTable);
  d.progressDone += static_cast<int32_t>(d.blockList.blocks.size()) + d.ucss.count() +
                    d.dimStyles.count() + d.linetypes.count();
  d.CheckUserBreak();

  // No records are read; the call gives the table its handle.
  ReadR12TableRecords(d, d.vpEntityHeaders, 0);
  // The root dictionary lists the group and multiline-style dictionaries.
  NamedObjectDictionary& nod = d.namedObjects;
  nod.handle = h.namedObjectsHandle;
  nod.count = 2;
  nod.names = d.pool->NewArray<const char*>(2);
  nod.handles = d.pool->NewArray<DwgHandle>(2);
  nod.names[0] = d.pool->CopyString("ACAD_GROUP");
  nod.handles[0] = h.groupDictionaryHandle;
  nod.names[1] = d.pool->CopyString("ACAD_MLINESTYLE");
  nod.handles[1] = h.mlineStyleDictionaryHandle;
  d.mlineStyles.owner = nod.handle;
  d.groupDictionaryHandle = h.groupDictionaryHandle;
  // Has to wait until both tables are read: layers come first and hold just the number of their
  // linetype.
  d.layers.ResolveLayerLinetypes(d.linetypes);
}

}  // namespace tolvex::dwg12

// DwgReader: the header, the handles, the table controls and their
// entries, the dictionaries, the block records and their entity chains
// with attributes and vertices.
#include "drawingreader/dwg13/dwg_reader.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "drawingreader/dwg13/array_objects.h"
#include "drawingreader/dwg13/dictionaries.h"
#include "drawingreader/dwg13/entity_common.h"
#include "drawingreader/dwg13/entity_objects.h"
#include "drawingreader/dwg13/entries.h"
#include "drawingreader/dwg13/header_reader.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"
#include "drawingreader/stream/stream.h"

namespace tolvex::dwg13 {

namespace {

// Object types of the entity chain.
enum : int16_t {
  // The kObj names used beside these come from another header; both sets are compared with the
  // type field of an object while chains are walked.
  kText = 1, kAttrib = 2, kAttdef = 3, kBlock = 4, kEndblk = 5, kSeqend = 6, kInsert = 7,
  kMinsert = 8, kArc = 17, kCircle = 18, kLine = 19, kPoint = 27, kBlockControl = 48,
};

// Whether an object type has a row of its own in the entity factory (the
// others go to the class table).
bool HasFactoryRow(int16_t t, DwgRelease release) {
  // The fixed types come in ranges. A LINE (19) falls in 15 to 41 and is accepted; a DICTIONARY
  // (42) falls between the ranges and is refused, as is a class number such as 500.
  if (t >= 1 && t <= 8) return true;
  if (t >= 15 && t <= 41) return true;
  if (t >= 44 && t <= 48) return true;
  // These five numbers count as fixed types in R2000 alone. In an R13 or R14 file the same number
  // is looked up in the class table instead.
  if (release == DwgRelease::kR2000 && (t == 74 || t == 77 || t == 78 || t == 498 || t == 506))
    return true;
  return false;
}

// The fixed object type that the objects of a class of the classes
// section are read as; 0 for a class this reader does not know.
int16_t FixedTypeOfClass(ClassKind kind) {
  // ReadEntityList puts the result in place of the object's own type, so the readers called after
  // that see a fixed type.
  switch (kind) {
    case ClassKind::kLwpolyline: return kObjLwpolyline;
    case ClassKind::kOle2Frame: return kObjOle2Frame;
    case ClassKind::kRasterImage: return kObjImage;
    case ClassKind::kHatch: return kObjHatch;
    case ClassKind::kProxy: return kObjProxy;
    // kNone ends up here. The 0 makes the entity walk report an unsupported entity and stop.
    default: return 0;
  }
}

}  // namespace

int64_t StreamSource::Size() const { return drawing_.stream.fileSize; }

bool StreamSource::Read(int64_t offset, void* destination, size_t n) {
  DrawingStream& s = drawing_.stream;
  // The offset is tested first, so the subtraction can't go below zero before the cast to an
  // unsigned type. With a file of 1000 bytes and an offset of 990, 10 bytes are accepted and 11
  // are refused.
  if (offset < 0 || offset > s.fileSize || n > size_t(s.fileSize - offset)) return false;
  auto* out = static_cast<uint8_t*>(destination);
  while (n > 0) {
    // The stream is read in pieces of at most kWindowSize, with a new seek for each. A failure
    // part way leaves the destination partly filled, so its bytes count only when the result is
    // true.
    const size_t chunk = std::min<size_t>(n, size_t(kWindowSize));
    if (!s.SeekTo(int32_t(offset)) || !s.ReadBytes(out, int32_t(chunk))) return false;
    out += chunk;
    offset += int64_t(chunk);
    n -= chunk;
  }
  return true;
}

// Failure has two forms. With missing set, the object map has no such handle, and most loops just
// pass the entry over; with missing clear, the map has the handle but the object could not be
// loaded. Callers that don't care which it was pass null.
bool DwgReader::LoadByHandle(uint64_t handle, DwgObject& object, bool* missing) {
  int32_t offset = 0;
  const bool found = drawing_.objectMap->Find(MakeHandle(handle), &offset);
  if (missing) *missing = !found;
  if (!found) return false;
  return LoadObject(file_, offset, object);
}

void DwgReader::ReadHeader() {
  HeaderReadContext c;
  MemoryPool* pool = drawing_.pool.get();
  // Header texts are copied into the drawing's pool, so they outlive the buffers of the header
  // reader. The two callbacks let that reader store texts and report errors without knowing the
  // session.
  c.copyText = [pool](const char* t, size_t n) -> const char* { return pool->CopyString(t, n); };
  DrawingSession* d = &drawing_;
  c.report = [d](int32_t code) { d->ReportReadError(code, nullptr); };
  if (release_ == DwgRelease::kR2000) {
    ReadR2000Header(file_, drawing_.header, c);
  } else {
    ReadR13Header(file_, drawing_.header, c);
  }
}

void DwgReader::ReadHandles() {
  ObjectMap& map = *drawing_.objectMap;
  uint64_t next = drawing_.nextHandle;
  HandlesSectionResult r = dwg13::ReadHandlesSection(file_, [&](uint64_t h, int32_t off) {
    map.Append(MakeHandle(h), off);
    // nextHandle ends one above the highest handle met, whatever the order of the section. If it
    // stands at 0x20 and handle 0x2F comes by, it becomes 0x30; a later 0x25 leaves it alone.
    if (h >= next) next = h + 1;
  });
  if (!r.found) Fail("Handles not found");
  // A cut or damaged section is reported, but the entries appended before the damage stay in the
  // map and are used.
  if (r.truncated || r.damaged) drawing_.ReportReadError(CDB_HEADER_CORRUPTED, nullptr);
  drawing_.nextHandle = next;
  const int64_t total = map.EntryCount();
  // One budget serves the entity, attribute and vertex walks of the whole file: 1000 map entries
  // give 2064 steps. The visited sets stop a loop inside one chain; this stops many damaged chains
  // from running over the same objects again and again.
  chainStepBudget = 2 * total + 64;
  drawing_.progressTotal = int32_t(std::min<int64_t>(total, INT32_MAX));
  // A progress step is a twentieth of the total, so 1000 objects give 50. Small files would give 0
  // or 1, as 30 objects do, and get 10 instead.
  const int32_t step = int32_t(uint32_t(drawing_.progressTotal) / 20u);
  drawing_.progressStep = step <= 1 ? 10 : step;
}

// The result is the entry count, but entries may hold up to two handles more. When the control
// can't be loaded, entries stays empty, and callers bound their loops by its size as well as by
// the count.
int32_t DwgReader::ReadControl(uint64_t control, std::vector<uint64_t>& entries, bool dimStyleForm) {
  entries.clear();
  DwgObject o;
  bool missing = false;
  if (!LoadByHandle(control, o, &missing)) return missing ? 0 : CDB_OBJECT_READ_ERROR;
  BitReader& r = o.reader;
  // The handle position stored in the object counts from the first bit after the size prefix. With
  // a prefix of 2 bytes and a stored value of 100, start is 16 and the handles begin at bit 116.
  const uint64_t start = uint64_t(o.prefixWidth) * 8;
  r.SeekBit(start);
  r.ReadBitShort();  // type
  uint64_t handleBit = 0;
  // R2000 stores the handle position right after the type, the older releases after the extended
  // data. Reading it at the wrong one of the two places would shift the fields that follow.
  if (release_ == DwgRelease::kR2000) handleBit = start + r.ReadRawLong();
  r.SkipHandle();  // own handle
  r.SkipExtendedData();
  if (release_ != DwgRelease::kR2000) handleBit = start + r.ReadRawLong();
  const int32_t reactors = r.ReadBitLong();
  int32_t n = r.ReadBitLong();
  if (dimStyleForm) {
    // In this form the low 16 bits are the count, so 0x10003 means 3 entries. One more byte
    // follows, which is passed over so that the reader stands right even if the seek below is not
    // made.
    n &= 0xFFFF;
    r.ReadRawChar();
  }
  // A position outside the object is ignored, and the handles are then read from where the data
  // ended.
  if (handleBit >= start && handleBit <= r.BitLimit()) r.SeekBit(handleBit);
  r.SkipHandle();  // owner (none)
  // The test for failure keeps a huge damaged count from running on past the end of the object. A
  // negative count skips nothing.
  for (int32_t i = 0; i < reactors && !r.failed(); ++i) r.SkipHandle();
  r.SkipHandle();  // extension dictionary
  if (n <= 0 || r.failed()) return 0;
  // Every handle takes at least one byte of the object.
  if (uint64_t(n) > r.BitsLeft() / 8) n = int32_t(r.BitsLeft() / 8);
  // The two extra places are for the handles that may follow the counted entries.
  entries.reserve(size_t(n) + 2);
  for (int32_t i = 0; i < n && !r.failed(); ++i) entries.push_back(r.ReadHandle());
  // The linetype control lists the BYBLOCK and BYLAYER linetypes after its
  // entries; the caller decides whether it wants them.
  for (int i = 0; i < 2 && r.BitsLeft() >= 8; ++i) entries.push_back(r.ReadHandle());
  // The trailing handles are not in the count: 5 entries and 2 more give a list of 7 and a result
  // of 5. ReadBlockControl takes its two space records from the same places.
  return n;
}

// Returns 0 when a listed object is in the map but can't be loaded; rows read before it stay in
// the table. A missing or empty control counts as success. The argument extra says how many of the
// trailing handles to read as rows too.
int DwgReader::ReadTable(SymbolTable& table, uint64_t control, int extra) {
  table.handle = MakeHandle(control);
  std::vector<uint64_t> entries;
  const bool dimStyleForm = table.kind() == TableKind::kDimStyle && release_ == DwgRelease::kR2000;
  const int32_t n = ReadControl(control, entries, dimStyleForm);
  if (n <= 0 && extra == 0) return 1;
  // With 5 entries, 2 trailing handles and extra at 2, all 7 are read; with extra at 0, just the
  // first 5. The size of the list is the upper bound when the object held fewer handles than
  // hoped.
  const size_t wanted = std::min(entries.size(), size_t(std::max(n, 0)) + size_t(extra));
  int result = 1;
  int32_t rows = 0;
  MemoryPool& pool = *drawing_.pool;
  // A damaged control can list one object many times; it makes one row.
  std::unordered_set<int32_t> rowOffsets;
  for (size_t i = 0; i < wanted; ++i) {
    int32_t at = 0;
    // Rows are told apart by file offset, so two handles that lead to one object also make one
    // row. A handle that is not in the map passes this test and is skipped as missing below.
    if (drawing_.objectMap->Find(MakeHandle(entries[i]), &at) && !rowOffsets.insert(at).second) continue;
    DwgObject o;
    bool missing = false;
    if (!LoadByHandle(entries[i], o, &missing)) {
      if (missing) continue;
      result = 0;
      break;
    }
    // The casts below rely on NewRow making the row type that belongs to table.kind(). The row
    // joins the table only after its entry has been read.
    TableRecordObject* row = table.NewRow(drawing_);
    EntryReader e{o, pool, release_};
    switch (table.kind()) {
      case TableKind::kLayer: ReadLayerEntry(e, *static_cast<LayerRow*>(row)); break;
      case TableKind::kLinetype: ReadLinetypeEntry(e, *static_cast<LinetypeRow*>(row)); break;
      case TableKind::kStyle: ReadStyleEntry(e, *static_cast<StyleRow*>(row)); break;
      case TableKind::kAppid: ReadAppidEntry(e, *static_cast<AppidRow*>(row)); break;
      case TableKind::kUcs: ReadUcsEntry(e, *static_cast<UcsRow*>(row)); break;
      case TableKind::kView: ReadViewEntry(e, *static_cast<ViewRow*>(row)); break;
      case TableKind::kVport: ReadVportEntry(e, *static_cast<VportRow*>(row)); break;
      case TableKind::kDimStyle: ReadDimStyleEntry(e, *static_cast<DimStyleRow*>(row)); break;
      case TableKind::kVpEntityHeader:
        ReadVpEntityHeaderEntry(e, *static_cast<VpEntityHeaderRow*>(row));
        break;
      default: break;
    }
    // The row keeps the handle it was listed under.
    row->handle = MakeHandle(entries[i]);
    table.Append(row);
    ++rows;
  }
  // The one added to the rows stands for the control object itself.
  drawing_.progressDone += rows + 1;
  drawing_.CheckUserBreak();
  return result;
}

// Needs the header for the table handles and the object map to find them. The classes have to be
// known before ReadBlocks runs, since its entity walk looks up types without a fixed number in
// them.
void DwgReader::ReadTableControls() {
  classes.ReadClassesSection(file_);
  // The drawing keeps the classes: its writers number their objects by it.
  drawing_.classTable = classes;
  HeaderVariables& h = drawing_.header;
  ReadTable(drawing_.layers, HandleValue(h.layerTableHandle), 0);
  // The layer table must have a row, because row(0) is taken further down without a test. The
  // linetype and style tables may be empty and are tested there.
  if (drawing_.layers.count() == 0) Fail("Corrupted Drawing file");
  ReadTable(drawing_.styles, HandleValue(h.styleTableHandle), 0);
  // The 2 takes in the handles behind the counted entries, so BYBLOCK and BYLAYER become rows as
  // well.
  ReadTable(drawing_.linetypes, HandleValue(h.linetypeTableHandle), 2);
  ReadTable(drawing_.views, HandleValue(h.viewTableHandle), 0);
  ReadTable(drawing_.ucss, HandleValue(h.ucsTableHandle), 0);
  ReadTable(drawing_.vports, HandleValue(h.vportTableHandle), 0);
  ReadTable(drawing_.appids, HandleValue(h.appidTableHandle), 0);
  ReadTable(drawing_.dimStyles, HandleValue(h.dimstyleTableHandle), 0);
  ReadTable(drawing_.vpEntityHeaders, HandleValue(h.vpEntityHeaderTableHandle), 0);
  ReadDictionaryTable(drawing_.mlineStyles, HandleValue(h.mlineStyleDictionaryHandle));
  ReadNamedObjectDictionary(HandleValue(h.namedObjectsHandle));
  drawing_.groupDictionaryHandle = h.groupDictionaryHandle;
  if (release_ == DwgRelease::kR2000) {
    ReadDictionaryTable(drawing_.layouts, HandleValue(h.layoutDictionaryHandle));
    ReadPlotDictionaries();
  }
  // The first row of a table serves as its default, so this has to come after the tables are read.
  drawing_.defaultLayerHandle = drawing_.layers.row(0)->handle;
  if (drawing_.linetypes.count() > 0) drawing_.defaultLinetypeHandle = drawing_.linetypes.row(0)->handle;
  if (drawing_.styles.count() > 0) drawing_.defaultTextStyleHandle = drawing_.styles.row(0)->handle;
}

// Serves both the mline styles and the layouts. The rows are filled from the objects the entries
// point to; the names held in the dictionary itself are not used. The result means the same as
// that of ReadTable.
int DwgReader::ReadDictionaryTable(SymbolTable& table, uint64_t dictionary) {
  table.handle = MakeHandle(dictionary);
  DwgObject o;
  if (!LoadByHandle(dictionary, o, nullptr)) return 1;
  DictionaryHead d;
  const bool layouts = table.kind() == TableKind::kLayout;
  // An unreadable or empty dictionary leaves the table with its handle set and nothing else
  // changed.
  if (!ReadDictionaryHead(o, release_, false, d) || d.count == 0) return 1;
  if (layouts) {
    table.owner = MakeHandle(d.owner);
    table.cloningFlag = int16_t(d.byteValue);
    table.tableValue = d.shortValue;
  } else {
    // The mline-style dictionary's first reactor is the named-object
    // dictionary.
    table.owner = MakeHandle(d.firstReactor);
    // Just the low byte is kept, so 0x0101 becomes 1. In R13 and R14 the value is 0, as
    // ReadDictionaryHead reads it for R2000 alone.
    table.tableValue = int16_t(uint8_t(d.shortValue));
  }
  int result = 1;
  int32_t rows = 0;
  MemoryPool& pool = *drawing_.pool;
  // As for the table controls: an object listed many times makes one row.
  std::unordered_set<int32_t> rowOffsets;
  for (uint64_t entry : d.entries) {
    int32_t at = 0;
    if (drawing_.objectMap->Find(MakeHandle(entry), &at) && !rowOffsets.insert(at).second) continue;
    DwgObject eo;
    bool missing = false;
    if (!LoadByHandle(entry, eo, &missing)) {
      if (missing) continue;
      result = 0;
      break;
    }
    TableRecordObject* row = table.NewRow(drawing_);
    EntryReader e{eo, pool, release_};
    if (layouts) {
      auto* layout = static_cast<LayoutRow*>(row);
      ReadLayoutEntry(e, *layout);
      // The class number the writers give the object again.
      layout->layoutClassNumber = e.type;
    } else {
      ReadMlineStyleEntry(e, *static_cast<MlineStyleRow*>(row));
    }
    row->handle = MakeHandle(entry);
    table.Append(row);
    ++rows;
  }
  drawing_.progressDone += rows + 1;
  drawing_.CheckUserBreak();
  return result;
}

// Works in two passes. The first copies the names and handles of the entries; the second, for
// R2000, looks into the entries that are not standard ones and lists their items. The arrays run
// in parallel, so index i means the same entry in each of them.
void DwgReader::ReadNamedObjectDictionary(uint64_t dictionary) {
  NamedObjectDictionary& nod = drawing_.namedObjects;
  nod.handle = MakeHandle(dictionary);
  DwgObject o;
  if (!LoadByHandle(dictionary, o, nullptr)) return;
  DictionaryHead d;
  // In R2000 this dictionary's reactor count is read as a BL, unlike in the other dictionaries
  // read here.
  if (!ReadDictionaryHead(o, release_, release_ == DwgRelease::kR2000, d)) return;
  if (release_ != DwgRelease::kR2000 && d.type != kDictionaryType) return;
  if (d.count == 0) return;
  MemoryPool& pool = *drawing_.pool;
  const size_t n = size_t(d.count);
  // The handle stored in the object is preferred; the one from the header stands in when the
  // object gives 0.
  nod.handle = MakeHandle(d.own ? d.own : dictionary);
  nod.owner = MakeHandle(d.owner);
  if (release_ == DwgRelease::kR2000) nod.flagByte = uint8_t(d.shortValue);
  nod.names = pool.NewArray<const char*>(n);
  nod.handles = pool.NewArray<DwgHandle>(n);
  for (size_t i = 0; i < n; ++i) {
    // The head is local, so the names are copied into the pool. The length stops at the first zero
    // byte: a text of 6 bytes with a zero at index 4 is kept as 4 characters.
    nod.names[i] = pool.CopyString(d.names[i].c_str(), ::strnlen(d.names[i].c_str(), d.names[i].size()));
    nod.handles[i] = MakeHandle(d.entries[i]);
  }
  // The count is set after both arrays are filled, so a count above zero means that names and
  // handles are there.
  nod.count = d.count;
  if (release_ != DwgRelease::kR2000) return;
  nod.entryOffsets = pool.NewArray<int32_t>(n);
  nod.entryItemCounts = pool.NewArray<int32_t>(n);
  nod.entryItemHandles = pool.NewArray<DwgHandle*>(n);
  nod.entryItemOffsets = pool.NewArray<int32_t*>(n);
  static const char* const kStandard[] = {"ACAD_GROUP", "ACAD_LAYOUT", "ACAD_MLINESTYLE",
                                          "ACAD_PLOTSETTINGS", "ACAD_PLOTSTYLENAME"};
  // A dictionary listed under several entries is read once; the entries
  // share its item arrays.
  std::unordered_map<int32_t, size_t> readAt;
  for (size_t i = 0; i < n; ++i) {
    bool standard = false;
    // Names are compared without regard to case. The mline-style, layout and plot-style
    // dictionaries are read elsewhere through header handles, and for groups and plot settings
    // just the handle is kept.
    for (const char* name : kStandard) standard = standard || CompareNoCase(nod.names[i], name) == 0;
    if (standard) continue;
    // An entry's own dictionary: its items and their file offsets.
    int32_t offset = 0;
    if (!drawing_.objectMap->Find(nod.handles[i], &offset)) continue;
    nod.entryOffsets[i] = offset;
    if (auto seen = readAt.find(offset); seen != readAt.end()) {
      nod.entryItemCounts[i] = nod.entryItemCounts[seen->second];
      nod.entryItemHandles[i] = nod.entryItemHandles[seen->second];
      nod.entryItemOffsets[i] = nod.entryItemOffsets[seen->second];
      continue;
    }
    // The offset is noted before the object is read, so an object that turns out unreadable is not
    // tried again for a later entry.
    readAt.emplace(offset, i);
    DwgObject eo;
    DictionaryHead items;
    // An entry need not be a dictionary. If it is not, or has no items, just its file offset is
    // recorded. The type is tested after the head has been read, since that call fills it in.
    if (LoadObject(file_, offset, eo) && ReadDictionaryHead(eo, DwgRelease::kR2000, false, items) &&
        items.type == kDictionaryType && items.count > 0) {
      const size_t c = size_t(items.count);
      nod.entryItemCounts[i] = items.count;
      nod.entryItemHandles[i] = pool.NewArray<DwgHandle>(c);
      nod.entryItemOffsets[i] = pool.NewArray<int32_t>(c);
      for (size_t k = 0; k < c; ++k) {
        nod.entryItemHandles[i][k] = MakeHandle(items.entries[k]);
        int32_t at = 0;
        // An offset of 0 marks an item whose handle is not in the map.
        nod.entryItemOffsets[i][k] = drawing_.objectMap->Find(nod.entryItemHandles[i][k], &at) ? at : 0;
      }
      drawing_.progressDone += items.count + 1;
    }
    drawing_.CheckUserBreak();
  }
}

void DwgReader::ReadPlotDictionaries() {
  HeaderVariables& h = drawing_.header;
  KeptDictionary& styles = drawing_.plotStyleDictionary;
  styles.handle = h.plotStyleDictionaryHandle;
  DwgObject o;
  DictionaryHead d;
  if (LoadByHandle(HandleValue(styles.handle), o, nullptr) &&
      ReadDictionaryHead(o, DwgRelease::kR2000, false, d)) {
    styles.owner = MakeHandle(d.owner);
    styles.reactor = MakeHandle(d.firstReactor);
    styles.cloningFlag = d.shortValue;
    // Of the entries, just the last handle is kept. A count above zero guarantees that the list
    // has one.
    if (d.count > 0) styles.entry = MakeHandle(d.entries.back());
    drawing_.progressDone += d.count + 1;
    drawing_.CheckUserBreak();
  }
  // The plot settings are kept by handle only.
  drawing_.plotSettingsDictionary.handle = h.plotSettingsDictionaryHandle;
}

// Makes block records that hold nothing but their handle; ReadBlocks fills them later. The handles
// of model space and paper space are settled here too.
void DwgReader::ReadBlockControl() {
  HeaderVariables& h = drawing_.header;
  BlockList& list = drawing_.blockList;
  std::vector<uint64_t> entries;
  const int32_t n = ReadControl(HandleValue(h.blockTableHandle), entries, false);
  const size_t named = size_t(std::max(n, 0));
  // A damaged control can list one object many times; it makes one record.
  std::unordered_set<int32_t> recordOffsets;
  for (size_t i = 0; i < named && i < entries.size(); ++i) {
    int32_t at = 0;
    // An entry that is not in the map still gets a record here; ReadBlocks drops it when the load
    // reports it missing.
    if (drawing_.objectMap->Find(MakeHandle(entries[i]), &at) && !recordOffsets.insert(at).second) continue;
    BlockRecordObject* b = list.AddBlockRecord(drawing_);
    b->handle = MakeHandle(entries[i]);
  }
  // The space records follow the entries; the header's handles win when
  // they differ.
  uint64_t model = entries.size() > named ? entries[named] : 0;
  // With 3 named blocks and a list of 5 handles, model space is at index 3 and paper space at
  // index 4. A shorter list gives 0 for what it lacks.
  uint64_t paper = entries.size() > named + 1 ? entries[named + 1] : 0;
  if (model != HandleValue(h.modelSpaceBlockHandle)) {
    // Both handles are replaced together, so the pair comes from one source.
    model = HandleValue(h.modelSpaceBlockHandle);
    paper = HandleValue(h.paperSpaceBlockHandle);
  }
  list.modelSpaceHandle = MakeHandle(model);
  list.paperSpaceHandle = MakeHandle(paper);
  drawing_.progressDone += int32_t(named) + 3;
  drawing_.CheckUserBreak();
}

void DwgReader::ReadBlocks() {
  BlockList& list = drawing_.blockList;
  MemoryPool& pool = *drawing_.pool;
  // Records to keep are gathered in a second list, so the block list is not changed while it is
  // being walked.
  std::vector<BlockRecordObject*> kept;
  for (BlockRecordObject* b : list.blocks) {
    DwgObject o;
    bool missing = false;
    if (!LoadByHandle(HandleValue(b->handle), o, &missing)) {
      if (missing) continue;  // the record is dropped
      // A record that is in the map but can't be loaded is reported and kept, and its entity list
      // is still tried.
      drawing_.ReportReadError(CDB_OBJECT_READ_ERROR, nullptr);
    } else {
      EntryReader e{o, pool, release_};
      // Reading the block header may set the handle, so the listed one is saved and put back.
      // ReadEntityList gives it to the entities as their owner.
      const DwgHandle own = b->handle;
      ReadBlockHeaderEntry(e, *b);
      b->handle = own;
    }
    kept.push_back(b);
    if (!ReadEntityList(*b)) drawing_.ReportReadError(CDB_OBJECT_READ_ERROR, nullptr);
  }
  list.blocks = kept;
  drawing_.CheckUserBreak();

  struct Space {
    BlockRecordObject* record;
    DwgHandle handle;
    int32_t code;
  } spaces[] = {{&list.modelSpace, list.modelSpaceHandle, CDB_MODEL_SPACE_ERROR},
                {&list.paperSpace, list.paperSpaceHandle, CDB_PAPER_SPACE_ERROR}};
  for (Space& s : spaces) {
    DwgObject o;
    bool missing = false;
    if (!LoadByHandle(HandleValue(s.handle), o, &missing)) {
      // A named block that is missing from the map is simply dropped, but a missing space record
      // goes to Fail.
      if (missing) Fail("Handle not found");
      drawing_.ReportReadError(s.code, nullptr);
    } else {
      EntryReader e{o, pool, release_};
      ReadBlockHeaderEntry(e, *s.record);
      s.record->handle = s.handle;
    }
    if (!ReadEntityList(*s.record)) drawing_.ReportReadError(s.code, "Invalid File");
  }
  // The header's seed can raise the next free handle but not lower it. If the highest handle in
  // the map is 0x5F and the seed is 0x80, the next handle becomes 0x80, not 0x60.
  if (drawing_.nextHandle < HandleValue(drawing_.header.handseed)) {
    drawing_.nextHandle = HandleValue(drawing_.header.handseed);
  }
}

// Follows the chain from the first handle and links the entities it can read into the block. It
// returns 0 when an object of the chain can't be loaded; a chain that breaks off or loops is
// reported, keeps its entities so far and returns 1.
int DwgReader::ReadEntityList(BlockRecordObject& block) {
  block.entityCount = 0;
  HeaderVariables& h = drawing_.header;
  ReservedLinetypes lt{HandleValue(h.bylayerLinetypeHandle), HandleValue(h.byblockLinetypeHandle),
                       HandleValue(h.continuousLinetypeHandle)};
  MemoryPool& pool = *drawing_.pool;
  uint64_t current = HandleValue(block.firstHandle);
  const uint64_t last = HandleValue(block.lastHandle);
  int32_t offset = 0;
  if (!drawing_.objectMap->Find(MakeHandle(current), &offset)) {
    // With no first entity in the map there is no chain to walk, but the block's BLOCK and ENDBLK
    // are still read.
    ReadBlockEnds(block);
    return 1;
  }
  HandleRef next;  // code 0: the next handle
  std::unordered_set<uint64_t> visited;
  // Each step visits a new handle of the map, so the walk ends.
  for (;;) {
    if (--chainStepBudget < 0) {
      drawing_.ReportReadError(CDB_ENTITY_HANDLE_MISSING, "Entity chain loops");
      break;
    }
    DwgObject o;
    // The offset belongs to current: it was found before the loop or at the end of the step
    // before.
    if (!LoadObject(file_, offset, o)) return 0;
    visited.insert(current);
    EntityFrame f{o, release_, &pool};
    // The last reference is handed to the new frame and read back after the handles, so it carries
    // on from one entity to the next.
    f.nextEntity = next;
    ReadEntityStart(f);
    // Counts the objects walked, with attributes, SEQENDs and failed ones among them. entitiesRead
    // grows just for those that are linked into a block.
    ++block.entityCount;
    // The number in the file is kept for the new entity, because f.type may be replaced. A hatch
    // of class 503 is read as kObjHatch but is still created with 503.
    const int16_t fileType = f.type;
    if (!HasFactoryRow(f.type, release_)) {
      // Objects of the drawing's classes are read as the fixed type of
      // their class.
      const int16_t fixed = FixedTypeOfClass(classes.KindOf(f.type));
      if (fixed == 0) {
        drawing_.ReportReadError(CDB_ENTITY_HANDLE_MISSING, "Unsupported Entity found");
        return 1;
      }
      f.type = fixed;
    }
    const int16_t t = f.type;
    // Attributes and SEQENDs belong to their INSERT or POLYLINE, which
    // reads them; met in a block's own chain they are passed over.
    EntityObject* entity =
        (t == kAttrib || t == kSeqend || (t >= kObjVertex2d && t <= kObjFaceRecord)) ? nullptr
                                                                                    : NewEntityObject(pool, t, fileType);
    // These calls are made even when entity is null, because the reader has to go through the
    // object to reach the reference to the next one. Their order is that of the object's data, so
    // it can't be changed.
    ReadCommonData(f, entity);
    ReadEntityClassData(f, entity);
    ReadCommonHandles(f, entity, lt, &pool);
    ReadEntityOwnHandles(f, entity);
    next = f.nextEntity;
    if (entity && !o.reader.failed() && (t == kInsert || t == kMinsert)) {
      auto* insert = static_cast<InsertEntity*>(entity);
      if (insert->attribsFollow) ReadAttributeChain(*insert, current, next);
    }
    if (entity && !o.reader.failed() &&
        (t == kObjPolyline2d || t == kObjPolyline3d || t == kObjPolyface || t == kObjMesh)) {
      // The vertex handles stand after the entity's other handles and in this order: first, last,
      // SEQEND.
      BitReader& r = o.reader;
      const HandleRef first = r.ReadHandleRef();
      const HandleRef lastVertex = r.ReadHandleRef();
      const HandleRef seqend = r.ReadHandleRef();
      if (!r.failed()) {
        ReadVertexChain(*static_cast<PolylineEntity*>(entity), current, first, lastVertex, seqend,
                        next);
      }
    }
    // An entity whose data ended too early is not linked in, but its next reference is still tried
    // so that the walk can go on.
    if (entity && !o.reader.failed()) {
      entity->handle = MakeHandle(current);
      entity->owner = block.handle;
      // lastEntity is set along with the first entity, so it can be used as soon as firstEntity is
      // not null.
      if (!block.firstEntity) {
        block.firstEntity = entity;
      } else {
        block.lastEntity->next = entity;
      }
      block.lastEntity = entity;
      block.lowestHandle = std::min(block.lowestHandle, current);
      block.highestHandle = std::max(block.highestHandle, current);
      ++entitiesRead;
    }
    ++drawing_.progressDone;
    drawing_.CheckUserBreak();
    // The walk ends at the block's last handle, at an ENDBLK or at a null handle, whichever comes
    // first.
    if (current == 0 || current == last || t == kEndblk) break;
    // The reference may be relative, so it is worked out from the current handle. A result of 0 or
    // of the same handle means there is no further entity.
    const uint64_t step = StepHandleByRef(current, next);
    if (step == 0 || step == current) break;
    // In a chain that goes 0x30, 0x31 and back to 0x30, the loop is found here before 0x30 is read
    // a second time.
    if (visited.count(step)) {
      drawing_.ReportReadError(CDB_ENTITY_HANDLE_MISSING, "Entity chain loops");
      break;
    }
    current = step;
    if (!drawing_.objectMap->Find(MakeHandle(current), &offset)) {
      drawing_.ReportReadError(CDB_ENTITY_HANDLE_MISSING, "Entity Handle not found");
      break;
    }
  }
  ReadBlockEnds(block);
  return 1;
}

// Reads one object that belongs to an INSERT or a polyline and so is not linked into the block.
// Null means it is missing, has another type or could not be read in full. The next reference
// changes on success only, and setting the owner is left to the caller.
EntityObject* DwgReader::ReadOwnedObject(uint64_t handle, int16_t typeA, int16_t typeB,
                                         HandleRef& next) {
  DwgObject o;
  if (!LoadByHandle(handle, o, nullptr)) return nullptr;
  MemoryPool& pool = *drawing_.pool;
  HeaderVariables& h = drawing_.header;
  ReservedLinetypes lt{HandleValue(h.bylayerLinetypeHandle), HandleValue(h.byblockLinetypeHandle),
                       HandleValue(h.continuousLinetypeHandle)};
  EntityFrame f{o, release_, &pool};
  f.nextEntity = next;
  ReadEntityStart(f);
  if (f.type != typeA && f.type != typeB) return nullptr;
  EntityObject* entity = NewEntityObject(pool, f.type);
  if (!entity) return nullptr;
  ReadCommonData(f, entity);
  ReadEntityClassData(f, entity);
  ReadCommonHandles(f, entity, lt, &pool);
  ReadEntityOwnHandles(f, entity);
  if (o.reader.failed()) return nullptr;
  next = f.nextEntity;
  entity->handle = MakeHandle(handle);
  ++drawing_.progressDone;
  return entity;
}

// Links the attributes to their INSERT and then reads its SEQEND. The block's next reference is
// taken as a constant and copied, so the walk that called this goes on unchanged.
void DwgReader::ReadAttributeChain(InsertEntity& insert, uint64_t own, const HandleRef& next) {
  HandleRef ref = next;
  uint64_t current = HandleValue(insert.firstAttribHandle);
  EntityObject* last = nullptr;
  std::unordered_set<uint64_t> visited;
  // Each attribute is a new handle of the map and takes a step of the
  // budget that all chains share.
  while (current != 0 && --chainStepBudget >= 0 && visited.insert(current).second) {
    EntityObject* a = ReadOwnedObject(current, kAttrib, kAttdef, ref);
    // An object that can't be read or is of another type ends the chain; the attributes linked
    // before it stay.
    if (!a) break;
    a->owner = MakeHandle(own);
    if (last) {
      last->next = a;
    } else {
      insert.firstAttrib = a;
    }
    last = a;
    const uint64_t step = StepHandleByRef(current, ref);
    // A step that doesn't move ends the chain here, while a step to 0 ends it in the loop's own
    // condition.
    if (step == current) break;
    current = step;
  }
  const uint64_t seqend = HandleValue(insert.seqendHandle);
  int32_t offset = 0;
  // A SEQEND missing from the map ends this INSERT's chain only: the
  // attributes read so far stay and the block's walk goes on.
  if (!drawing_.objectMap->Find(MakeHandle(seqend), &offset)) {
    drawing_.ReportReadError(CDB_ENTITY_HANDLE_MISSING, nullptr);
    drawing_.CheckUserBreak();
    return;
  }
  // ReadOwnedObject changes the reference it is given, so the SEQEND gets a copy that is then
  // dropped.
  HandleRef ignored = next;
  EntityObject* end = ReadOwnedObject(seqend, kSeqend, kSeqend, ignored);
  if (end) end->owner = MakeHandle(own);
  insert.seqend = end;
  drawing_.CheckUserBreak();
}

void DwgReader::ReadVertexChain(PolylineEntity& polyline, uint64_t own, HandleRef first,
                                HandleRef lastRef, HandleRef seqendRef, HandleRef& next) {
  // A next reference with code 5 is replaced by lastRef, and the first vertex is then taken to be
  // the handle right after the polyline's own: 0x40 gives 0x41.
  if (next.code == 5) {
    next = lastRef;
    first.handle = own + 1;
  }
  // The caller goes on walking the block from next, so its value is kept here and put back on both
  // ways out.
  const HandleRef saved = next;
  HeaderVariables& h = drawing_.header;
  ReservedLinetypes lt{HandleValue(h.bylayerLinetypeHandle), HandleValue(h.byblockLinetypeHandle),
                       HandleValue(h.continuousLinetypeHandle)};
  HandleRef ref = next;
  uint64_t current = first.handle;
  std::unordered_set<uint64_t> visited;
  const int kind = polyline.kind;
  // Each vertex is a new handle and takes a step of the shared budget.
  while (current != 0 && --chainStepBudget >= 0 && visited.insert(current).second) {
    DwgObject o;
    if (!LoadByHandle(current, o, nullptr)) break;
    // The vertices do not become objects of their own, so the frame has no pool. ReadVertexData
    // puts what is needed into the polyline.
    EntityFrame f{o, release_, nullptr};
    f.nextEntity = ref;
    ReadEntityStart(f);
    const int16_t t = f.type;
    // The kind of polyline decides which vertices fit: 2D ones for a 2D polyline, mesh points and
    // face records for a polyface, and 3D or mesh vertices for the rest. Another type ends the
    // chain.
    const bool wanted = kind == kObjPolyline2d ? t == kObjVertex2d
                        : kind == kObjPolyface ? (t == kObjVertexPface || t == kObjFaceRecord)
                                               : (t == kObjVertex3d || t == kObjVertexMesh);
    if (!wanted) break;
    // The common data must be read to reach the vertex data, but nothing keeps it, so it goes into
    // a local object.
    EntityObject scratch;
    ReadCommonData(f, &scratch);
    if (o.reader.failed() || !ReadVertexData(f, drawing_, polyline, current)) break;
    ++drawing_.progressDone;
    // The last vertex needs no step to a next one, so its handles are not read.
    if (current == lastRef.handle) break;
    ReadCommonHandles(f, &scratch, lt, nullptr);
    if (o.reader.failed()) break;
    ref = f.nextEntity;
    const uint64_t step = StepHandleByRef(current, ref);
    if (step == current) break;
    current = step;
  }
  const uint64_t seqend = seqendRef.handle;
  int32_t offset = 0;
  // As for an INSERT: a missing SEQEND ends only this polyline's chain.
  if (!drawing_.objectMap->Find(MakeHandle(seqend), &offset)) {
    drawing_.ReportReadError(CDB_ENTITY_HANDLE_MISSING, nullptr);
    next = saved;
    drawing_.CheckUserBreak();
    return;
  }
  HandleRef ignored = saved;
  EntityObject* end = ReadOwnedObject(seqend, kSeqend, kSeqend, ignored);
  if (end) end->owner = MakeHandle(own);
  polyline.seqend = end;
  next = saved;
  drawing_.CheckUserBreak();
}

// Reads the BLOCK and ENDBLK that frame the block's entities. Both objects are made first;
// endblkEntity is set once the BLOCK has been loaded, so it stays as it was if that load fails.
void DwgReader::ReadBlockEnds(BlockRecordObject& block) {
  drawing_.progressDone += 2;
  MemoryPool& pool = *drawing_.pool;
  struct End {
    DwgHandle handle;
    EntityObject* entity;
  } ends[2];
  auto* begin = pool.New<BlockEntity>();
  block.blockEntity = begin;
  ends[0] = {block.blockHandle, begin};
  auto* end = pool.New<EndblkEntity>();
  ends[1] = {block.endblkHandle, end};
  HeaderVariables& h = drawing_.header;
  ReservedLinetypes lt{HandleValue(h.bylayerLinetypeHandle), HandleValue(h.byblockLinetypeHandle),
                       HandleValue(h.continuousLinetypeHandle)};
  for (int i = 0; i < 2; ++i) {
    if (i == 1) block.endblkEntity = end;
    DwgObject o;
    bool missing = false;
    if (!LoadByHandle(HandleValue(ends[i].handle), o, &missing)) {
      if (missing) Fail("Handle not found");
      drawing_.ReportReadError(CDB_OBJECT_READ_ERROR, nullptr);
      return;
    }
    EntityFrame f{o, release_, &pool};
    const uint64_t own = ReadEntityStart(f);
    ReadCommonData(f, ends[i].entity);
    // The name stands between the common data and the handles, so it has to be read at this point.
    if (i == 0) {
      // The BLOCK entity holds the block's name.
      begin->name = EntryReader{o, pool, release_}.Text();
    }
    ReadCommonHandles(f, ends[i].entity, lt, &pool);
    if (release_ != DwgRelease::kR2000) ends[i].entity->handle = MakeHandle(own);
    ends[i].entity->owner = block.handle;
  }
}

int ReadDwgR13PlusFile(DrawingSession& drawing) {
  StreamSource file(drawing);
  // A format that is neither R2000 nor R14 is read as R13.
  const DwgRelease release = drawing.format == kFormatDwgR2000 ? DwgRelease::kR2000
                             : drawing.format == kFormatDwgR14 ? DwgRelease::kR14
                                                               : DwgRelease::kR13;
  return ReadDwgFromSource(drawing, file, release);
}

// The order of the calls is fixed. The header gives the handles of the tables, the handle section
// the map that finds objects, the tables the classes, and the block control the records that
// ReadBlocks fills.
int ReadDwgFromSource(DrawingSession& drawing, ByteSource& file, DwgRelease release) {
  DwgReader reader(drawing, file, release);
  reader.ReadHeader();
  drawing.formatFlags |= 2;
  reader.ReadHandles();
  reader.ReadTableControls();
  reader.ReadBlockControl();
  reader.ReadBlocks();
  if (release == DwgRelease::kR2000) {
    // The paper-space orthographic reference UCS goes by name; a DWG file
    // gives no name, so the handle becomes null.
    const TableRecordObject* row = drawing.ucss.FindRecord(drawing.header.pucsorthorefName);
    // When no UCS row has the name, the handle becomes null instead of keeping its old value.
    drawing.header.pucsorthoref = row ? row->handle : DwgHandle{};
  }
  return 1;
}

}  // namespace tolvex::dwg13

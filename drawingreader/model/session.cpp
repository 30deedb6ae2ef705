// The drawing session: opening and closing the file, detecting the format,
// read errors and the user break, handle allocation and the block list.
#include "drawingreader/model/session.h"

#include <cstring>
#include <new>

#include "drawingreader/dwg12/r12_reader.h"
#include "drawingreader/dwg13/dwg_reader.h"
#include "drawingreader/model/entity.h"

namespace tolvex {

// Reads one drawing into a session and turns failures into result codes. OpenDrawingFile opens the
// file, fills the window, detects the format from the first bytes and passes control to the DXF or
// DWG reader. The methods further down serve that reading: they frame objects, hand out handles,
// look up rows and blocks and complete block records. Fail throws ReadFailure, which
// OpenDrawingFile catches. EnsureObjectMap has to run before handles are allocated or registered,
// because both use objectMap without a null check.
void Fail(const char* text) { throw ReadFailure{text}; }

// A null path is stored as a lone NUL, so path always ends in NUL and a size of 1 means no name
// was given.
DrawingSession::DrawingSession(const char* p) : pool(new MemoryPool) {
  const size_t n = p ? std::strlen(p) : 0;
  path.assign(p, p + n);
  path.push_back('\0');
  stream.pool = pool.get();
}

DrawingSession::~DrawingSession() { CloseDrawing(); }

// OpenDrawingFile calls this when reading ends and the destructor calls it again, so file and
// window are set to null once released. The pool is left alone: what was read stays usable until
// the session is destroyed.
void DrawingSession::CloseDrawing() {
  if (file) {
    std::fclose(file);
    file = nullptr;
  }
  stream.Detach();
  std::free(window);
  window = nullptr;
  output.Close();
}

int32_t DrawingSession::OpenDrawingFile() {
  if (path.size() <= 1) return CDB_UNABLE_TO_OPEN;
  file = std::fopen(path.data(), "rb");
  if (!file) return CDB_UNABLE_TO_OPEN;
  failureText = nullptr;
  int32_t result = CDB_OK;
  try {
    EnsureObjectMap();
    ClearAbortRequest();
    if (std::fseek(file, 0, SEEK_END) != 0) Fail("Invalid file format!");
    const long size = std::ftell(file);
    if (size < 0) Fail("Invalid file format!");
    // Stream positions are int32_t, so a larger size could not be addressed after the cast below.
    if (size > INT32_MAX) Fail("File too large");
    if (!window) {
      window = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(kWindowSize) + 1));
      if (!window) FailOutOfMemory();
    }
    stream.Attach(file, window, static_cast<int32_t>(size));
    stream.FillWindow(0);
    // An empty file is refused here, before detection looks at window bytes that the file never
    // supplied.
    if (size == 0) Fail("Invalid file format!");
    DetectDrawingFormat();
    switch (format) {
      case kFormatAsciiDxf:
      case kFormatBinaryDxf:
        stream.binary = format == kFormatBinaryDxf;
        if (!ReadDxfSections()) Fail("Invalid Dxf File");
        break;
      case kFormatDwgR12:
        dwg12::ReadDwgR12File(*this);
        break;
      case kFormatDwgR13:
      case kFormatDwgR14:
      case kFormatDwgR2000:
        dwg13::ReadDwgR13PlusFile(*this);
        break;
      default:
        Fail("Unsupported version (unknown)");
    }
  } catch (const ReadFailure& failure) {
    // Only the pointer is kept, so a text given to Fail must outlive the session's use of it, as
    // string literals do.
    failureText = failure.text ? failure.text : "";
    result = CDB_DRAWING_CORRUPTED;
  } catch (const std::bad_alloc&) {
    // Standard containers report exhaustion this way; the pool reports it as a ReadFailure through
    // FailOutOfMemory.
    failureText = "Out of memory";
    result = CDB_DRAWING_CORRUPTED;
  }
  CloseDrawing();
  return result;
}

void DrawingSession::EnsureObjectMap() {
  // The map lives in pool memory, so it is freed with the pool and must not be deleted.
  if (!objectMap) objectMap = new (pool->AllocObjectHeap(sizeof(ObjectMap))) ObjectMap(pool.get());
}

int DrawingSession::IsBinaryDxfR12() {
  // With one-byte group codes the version text starts at 50: 22 bytes of signature, then 1+8 for
  // SECTION, 1+7 for HEADER, 1+9 for $ACADVER and 1 for the next code. Two-byte codes would put it
  // at 54, so a match also proves the code width.
  if (CompareNoCase(reinterpret_cast<const char*>(window) + 50, "AC1009") != 0) return 0;
  stream.groupCodeWidth = 1;
  return 1;
}

// Signatures in the content are tried before the file name, so a DWG file named .dxf is still read
// as DWG. The extension decides only for text DXF, which has no signature tested here.
void DrawingSession::DetectDrawingFormat() {
  const char* w = reinterpret_cast<const char*>(window);
  versionWord = 0;
  const size_t n = std::strlen(path.data());
  const char* name = path.data();
  if (CompareNoCaseN(w, "AC1012", 6) == 0) {
    format = kFormatDwgR13;
  } else if (CompareNoCaseN(w, "AC1009", 6) == 0) {
    format = kFormatDwgR12;
  } else if (CompareNoCaseN(w, "AC1013", 6) == 0 || CompareNoCaseN(w, "AC1014", 6) == 0) {
    format = kFormatDwgR14;
  } else if (CompareNoCaseN(w, "AC1500", 6) == 0 || CompareNoCaseN(w, "AC1015", 6) == 0) {
    format = kFormatDwgR2000;
  } else if (CompareNoCaseN(w, "AutoCAD Binary DXF", 17) == 0) {
    format = kFormatBinaryDxf;
    if (IsBinaryDxfR12()) {
      header.versionCode = 12;
      dxfVersion = 12;
    }
  } else if (n >= 3 && UpperAscii(name[n - 3]) == 'D' && UpperAscii(name[n - 2]) == 'X' &&
             UpperAscii(name[n - 1]) == 'F') {
    format = kFormatAsciiDxf;
  } else {
    format = kFormatUnknown;
  }
  // The comparison relies on the enum's values: both DXF formats lie below 12 and the DWG formats
  // rise with their version.
  if (format >= kFormatDwgR12) {
    versionWord = (static_cast<uint32_t>(window[8]) << 24) | (static_cast<uint32_t>(window[9]) << 16) |
                  (static_cast<uint32_t>(window[10]) << 8) | window[11];
  }
  std::memcpy(header.versionString, window, 6);
  header.versionString[6] = '\0';
  if (format >= kFormatDwgR13) {
    // Unlike versionWord, this is assembled low byte first. Only bytes 19 and 20 survive the mask:
    // 30 followed by 0 gives code page 30.
    const uint32_t cp = window[19] | (window[20] << 8) | (window[21] << 16) |
                        (static_cast<uint32_t>(window[22]) << 24);
    header.codePageNumber = static_cast<int16_t>(cp & 0xFFFF);
    header.SetCodePageName(header.codePageNumber);
  }
}

// An installed callback decides alone: nonzero stops the read, zero continues and text is ignored.
// Without one, a text stops the read and a null text lets it go on.
void DrawingSession::ReportReadError(int32_t code, const char* text) {
  if (CdbErrorCallback cb = CurrentErrorCallback()) {
    if (cb(code) != 0) Fail("User break! Aborted file reading");
    return;
  }
  if (text) Fail(text);
}

void DrawingSession::CheckUserBreak() {
  if (TakeAbortRequest()) Fail("User break! Read Aborted!!");
  // Keeps the total ahead of the work done when the estimate was too low: 250 done of 200 makes
  // the total 350.
  if (CurrentProgressCallback() && progressDone > progressTotal) progressTotal = progressDone + 100;
}

// On success the stream stands at the object's size word again, with the cursor on it and bitIndex
// at 0. Every 0 return may leave the position moved.
int DrawingSession::BeginObject() {
  stream.sizePrefixWidth = 2;
  const int32_t start = stream.AbsolutePosition();
  if (static_cast<int64_t>(start) + 4 > stream.fileSize) return 0;
  uint32_t value = static_cast<uint32_t>(stream.ReadInt32());
  if (value & 0x8000) {
    // Objects of 32 KB and more: a chain of size words, each with bit 15
    // set, walked forward and bounded by the file.
    int64_t accumulated = 0;
    // Each step moves forward by at least the four bytes read, and both the step limit and the
    // file size bound the walk in a damaged file.
    for (int steps = 0; (value & 0x8000) && steps < 4096; ++steps) {
      stream.sizePrefixWidth += 4;
      // The low 15 bits plus 2 are joined with the upper word moved down one bit, over bit 15. For
      // 0x00018005 that is 7 and 0x8000, giving 32775.
      const int64_t amount = ((value & 0x7fff) + 2) | ((value >> 1) & 0x7fff8000u);
      const int64_t target = static_cast<int64_t>(stream.AbsolutePosition()) + amount;
      // The target is checked in 64 bits first, so the cast cannot overflow.
      if (target + 4 > stream.fileSize || !stream.SeekTo(static_cast<int32_t>(target))) return 0;
      accumulated += amount + 4;
      value = static_cast<uint32_t>(stream.ReadInt32());
    }
    if (value & 0x8000) return 0;
    // Returns to where a single size word would have left the stream, so the step back by 4 below
    // fits both cases.
    if (!stream.SeekTo(start + 4)) return 0;
    value = static_cast<uint32_t>(accumulated);
  }
  const int32_t size = static_cast<int32_t>(value & 0x7fff);
  if (!stream.SeekBy(-4)) return 0;
  if (static_cast<int64_t>(stream.AbsolutePosition()) + size + 4 >= stream.fileSize) return 0;
  if (!stream.EnsureInWindow(size + 4)) return 0;
  // Taken after EnsureInWindow, since position counts from the window's start.
  stream.cursor = stream.window + stream.position;
  stream.bitIndex = 0;
  return 1;
}

DwgHandle DrawingSession::AllocateHandle() {
  DrawingSession* current = CurrentDrawing();
  // Lifts a lagging current drawing past the number used here: with 50 here and 20 there, this
  // returns 50 and the other continues at 51.
  if (current && current != this && current->nextHandle < nextHandle)
    current->nextHandle = nextHandle + 1;
  const DwgHandle h = MakeHandle(nextHandle);
  objectMap->Append(h, 100);
  // Raised only after Append succeeds, so a full map does not use up a number.
  ++nextHandle;
  return h;
}

void DrawingSession::RegisterReadHandle(const DwgHandle& handle) {
  objectMap->Append(handle, 0);
  const uint64_t v = HandleValue(handle);
  // Keeps new handles above those read: reading 47 moves nextHandle to at least 48. The largest
  // value is left out because adding 1 would wrap to 0.
  if (v != UINT64_MAX && nextHandle <= v) nextHandle = v + 1;
}

// After 5 and 9, a 7 is not above the highest, so the set is built from the block lists, and 7 is
// accepted once and refused the next time. Earlier entities are found only if they are already
// linked into a block's list.
bool DrawingSession::TakeEntityHandle(uint64_t value) {
  if (!entityHandlesIndexed) {
    if (value > highestEntityHandle) {
      highestEntityHandle = value;
      return true;
    }
    entityHandlesIndexed = true;
    auto index = [this](const BlockRecordObject& block) {
      // The entity count bounds the walk, so a list that loops back on itself still ends.
      int64_t steps = static_cast<int64_t>(block.entityCount) + 1;
      for (const EntityObject* e = block.firstEntity; e && steps-- > 0; e = e->next)
        entityHandles.insert(HandleValue(e->handle));
    };
    index(blockList.modelSpace);
    index(blockList.paperSpace);
    for (const BlockRecordObject* block : blockList.blocks) index(*block);
  }
  if (value > highestEntityHandle) highestEntityHandle = value;
  return entityHandles.insert(value).second;
}

// A failed search is remembered too; adding a row changes the count and so drops that answer.
// Spelling is compared exactly, so a name in another case is searched separately.
TableRecordObject* DrawingSession::FindEntityListRow(SymbolTable& table, const char* name) {
  if (!name) return nullptr;
  uint32_t hash = static_cast<uint32_t>(table.kind()) * 0x9E3779B1u;
  size_t length = 0;
  for (; name[length] && length < sizeof rememberedRows[0].name; ++length)
    hash = (hash ^ static_cast<uint8_t>(name[length])) * 0x01000193u;
  // Names of up to 31 bytes fit, stored without a NUL, which is why the length is kept beside
  // them.
  if (name[length]) return table.FindRecord(name);  // too long to remember
  // The slot uses only the low 6 bits, so the upper half is folded in first.
  RememberedRow& r = rememberedRows[(hash ^ (hash >> 16)) % kRememberedRows];
  if (r.table == &table && r.length == length && r.rows == table.count()) {
    size_t k = 0;
    while (k < length && r.name[k] == name[k]) ++k;
    if (k == length) return r.row;
  }
  r.table = &table;
  r.rows = table.count();
  r.row = table.FindRecord(name);
  r.length = static_cast<uint8_t>(length);
  std::memcpy(r.name, name, length);
  return r.row;
}

// The row count cannot show that one row was replaced by another, so remembered rows must not
// outlive their list.
void DrawingSession::ForgetEntityListRows() {
  for (RememberedRow& r : rememberedRows) r = RememberedRow{};
}

// A missing row leaves the header's handle and name as they were. Names are shared with the row,
// not copied.
void DrawingSession::AssignCurrentTableEntries() {
  auto pick = [](SymbolTable& table, int32_t index, DwgHandle* handle, const char** name) {
    if (const TableRecordObject* row = table.row(index)) {
      *handle = row->handle;
      *name = row->name;
    }
  };
  pick(layers, 0, &header.clayer, &header.clayerName);
  defaultLayerHandle = header.clayer;
  pick(styles, 0, &header.textstyle, &header.textstyleName);
  pick(linetypes, 1, &header.celtype, &header.celtypeName);
  defaultLinetypeHandle = header.celtype;
  pick(dimStyles, 0, &header.dimstyle, &header.dimstyleName);
  pick(styles, 0, &header.dimtxsty, &header.dimtxstyName);
  header.blockTableHandle = AllocateHandle();
  header.snapang = 0.0;
}

// The pool owns the record and frees it without running a destructor; the vector holds just the
// pointer.
BlockRecordObject* BlockList::AddBlockRecord(DrawingSession& drawing) {
  auto* record = drawing.pool->New<BlockRecordObject>();
  blocks.push_back(record);
  return record;
}

// The space aliases come first, so a named record spelled like one is not reached. Among equal
// names the earliest record wins.
BlockRecordObject* BlockList::FindByName(const char* name) {
  if (!name) return nullptr;
  if (CompareNoCase(name, "MODELSPACE") == 0 || CompareNoCase(name, "*MODELSPACE") == 0 ||
      CompareNoCase(name, "*MODEL_SPACE") == 0)
    return &modelSpace;
  if (CompareNoCase(name, "PAPERSPACE") == 0 || CompareNoCase(name, "*PAPERSPACE") == 0 ||
      CompareNoCase(name, "*PAPER_SPACE") == 0)
    return &paperSpace;
  for (BlockRecordObject* b : blocks)
    if (b->name && CompareNoCase(b->name, name) == 0) return b;
  return nullptr;
}

BlockRecordObject* BlockList::FindByHandle(const DwgHandle& h) {
  if (SameHandle(h, modelSpaceHandle)) return &modelSpace;
  if (SameHandle(h, paperSpaceHandle)) return &paperSpace;
  for (BlockRecordObject* r : blocks)
    if (SameHandle(r->handle, h)) return r;
  return nullptr;
}

// Entities already present are kept, so repeated calls add nothing. The mode is 2 for model space,
// 1 for paper space and 0 otherwise, matched on the exact upper-case names.
void DrawingSession::EnsureBlockEnds(BlockRecordObject* record) {
  const int16_t mode = (record->name && std::strcmp(record->name, "*MODEL_SPACE") == 0)   ? 2
                       : (record->name && std::strcmp(record->name, "*PAPER_SPACE") == 0) ? 1
                                                                                          : 0;
  if (!record->blockEntity) {
    auto* block = pool->New<BlockEntity>();
    block->name = pool->CopyString(record->name ? record->name : "");
    block->layer = defaultLayerHandle;
    block->handle = AllocateHandle();
    block->entityMode = mode;
    record->blockEntity = block;
    record->blockHandle = block->handle;
  }
  if (!record->endblkEntity) {
    auto* end = pool->New<EndblkEntity>();
    end->layer = defaultLayerHandle;
    end->handle = AllocateHandle();
    end->entityMode = mode;
    record->endblkEntity = end;
    record->endblkHandle = end->handle;
  }
}

}  // namespace tolvex

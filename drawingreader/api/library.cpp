// The library-wide state (the slot table, the last result, the kept error
// text, the callbacks and the abort flag) and the exports that open, close
// and report.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "drawingreader/api/library.h"
#include "drawingreader/model/session.h"

namespace tolvex {

namespace {

// Keeps one process-wide record of the open drawings and of the last outcome, and hands out slot
// numbers in place of pointers. Opening a file finds a slot, reads into a new session and enters
// it in the table only on success; closing empties the slot for reuse. Calls on an open drawing go
// through UseSlot, which also makes that drawing current, whereas closing looks the slot up
// without doing so. StoreResult records a code and drops the kept text, so a text that explains a
// failure must be written after the code is set. Only the abort flag is atomic; the other fields
// have no locking.
struct LibraryState {
  // The table owns its sessions. An entry below used may be null after a close, so it has to be
  // tested before use.
  DrawingSession* slots[kSlotCount] = {};
  // One past the highest slot ever filled; closing a drawing does not lower it.
  int32_t used = 0;
  int32_t lastResult = 0;
  // Not an owner: it points to a session in the table or to the one being opened.
  DrawingSession* current = nullptr;
  // Takes precedence over the text of lastResult while it is not empty. Writers copy at most 511
  // bytes, so the last byte stays zero and ends the string.
  char keptText[512] = {};
  CdbProgressCallback progress = nullptr;
  CdbErrorCallback error = nullptr;
  std::atomic<int32_t> abort{0};
};

LibraryState& State() {
  // Built on first use, so it is ready even when another static initializer calls in.
  static LibraryState state;
  return state;
}

struct CodeText {
  int16_t code;
  const char* text;
};

constexpr CodeText kCodeTexts[] = {
    {CDB_OK, "Successfuly completed"},
    {CDB_FILE_ALREADY_OPEN, "File already open"},
    {CDB_UNABLE_TO_OPEN, "Unable to open file"},
    {CDB_FILE_READ_ERROR, "File read error"},
    {CDB_FILE_SEEK_ERROR, "File seek error"},
    {CDB_UNKNOWN_VERSION, "Unknown version number"},
    {CDB_INVALID_FILE, "Invalid or corrupted file"},
    {CDB_FILE_NOT_OPEN, "File not open"},
    {CDB_FILE_CLOSE_ERROR, "File close error"},
    {CDB_DRAWING_CORRUPTED, "Drawing file corrupted"},
    {CDB_UNNAMED_BLOCK, "Unnamed block error"},
    {CDB_RECORD_NOT_FOUND, "Record not found"},
    {CDB_BLOCK_NOT_FOUND, "Block not found"},
    {CDB_ENTITY_NOT_FOUND, "Entity not found"},
    {CDB_TABLE_NOT_FOUND, "Table not found"},
    {CDB_INDEX_OUT_OF_RANGE, "Index out of range"},
    {CDB_TABLE_INDEX_OUT_OF_RANGE, "Table index out of range"},
    {CDB_BAD_EED_VALUE, "Bad Eed value"},
    {CDB_INVALID_HANDLE_VALUE, "Invalid handle value"},
    {CDB_INVALID_PARAMETER, "Null/Invalid parameter"},
    {CDB_INVALID_DRAWING, "Invalid drawing handle"},
    {CDB_EMPTY_BLOCK, "Empty block"},
    {CDB_API_CALL_ERROR, "Api call error"},
    {CDB_UNSUPPORTED_ENTITY, "Unsupported entity"},
    {CDB_INVALID_TEXT, "Invalid text"},
    {CDB_INVALID_TEXT_STYLE, "Invalid text style index"},
    {CDB_INVALID_DIMSTYLE, "Invalid dimension style handle"},
    {CDB_TABLE_NAME_EXISTS, "Table with this name already exists"},
    {CDB_HEADER_CORRUPTED, "Header data corrupted"},
    {CDB_TREEDEPTH_WARNING, "Warning! Non-default treedepth value found"},
    {CDB_INVALID_MENU, "Invalid menu string found"},
    {CDB_OBJECT_READ_ERROR, "Error reading the dwg object"},
    {CDB_MODEL_SPACE_ERROR, "Error reading Model space entties"},
    {CDB_PAPER_SPACE_ERROR, "Error reading Paper space entties"},
};

}  // namespace

// The memory is zeroed, and a request for 0 bytes is raised to 1 so that a null result means
// failure only. Release it with LibraryFree.
void* LibraryAlloc(size_t bytes) { return std::calloc(1, bytes ? bytes : 1); }
void LibraryFree(void* p) { std::free(p); }

DrawingSession* CurrentDrawing() { return State().current; }
void SetCurrentDrawing(DrawingSession* drawing) { State().current = drawing; }
bool TakeAbortRequest() {
  // A plain load first: the readers ask once per entity, and the flag is
  // nearly always clear.
  std::atomic<int32_t>& abort = State().abort;
  // The exchange clears the flag as it reads it, so one request is reported once: the first call
  // returns true and the next false.
  return abort.load(std::memory_order_relaxed) != 0 && abort.exchange(0) != 0;
}
void ClearAbortRequest() { State().abort.store(0); }
CdbErrorCallback CurrentErrorCallback() { return State().error; }
CdbProgressCallback CurrentProgressCallback() { return State().progress; }

const char* ErrorText(int32_t code) {
  // The cut to 16 bits makes 65114 the same as -422, so a code that a caller holds as an unsigned
  // 16-bit value still finds its text.
  const auto c = static_cast<int16_t>(code);
  for (const CodeText& t : kCodeTexts)
    if (t.code == c) return t.text;
  return "Unknown error code";
}

int32_t CopyText(const char* text, char* buffer, int32_t length) {
  if (!buffer) return -1;
  // Lengths above 32767 do not survive the cut: 40000 becomes negative and 65536 becomes 0, and
  // both are refused.
  const auto n = static_cast<int16_t>(length);
  if (n < 1) return -1;
  // strncpy: at most n bytes, zero-padded, no NUL when the text is as long
  // as n or longer.
  std::strncpy(buffer, text, static_cast<size_t>(n));
  return 0;
}

// Changes neither the current drawing nor the last result, which lets CDBEndOperation look up a
// slot without side effects.
DrawingSession* SessionOf(int32_t slot) {
  LibraryState& s = State();
  if (slot < 0 || slot >= s.used || !s.slots[slot]) return nullptr;
  return s.slots[slot];
}

DrawingSession* UseSlot(int32_t slot) {
  DrawingSession* d = SessionOf(slot);
  if (!d) {
    StoreResult(CDB_INVALID_DRAWING);
    return nullptr;
  }
  State().current = d;
  return d;
}

int32_t StoreResult(int32_t code) {
  LibraryState& s = State();
  s.lastResult = code;
  // A kept text belongs to the failure that set it; a new code replaces it.
  s.keptText[0] = '\0';
  return code == 0 ? 0 : -1;
}

int32_t OpenSlotCount() {
  int32_t n = 0;
  // Goes through the whole table and counts the entries in use, since used also includes closed
  // slots.
  for (DrawingSession* d : State().slots) n += d != nullptr;
  return n;
}

}  // namespace tolvex

using namespace tolvex;

extern "C" {

int32_t CDBStartFileReading(const char* path) {
  LibraryState& s = State();
  s.keptText[0] = '\0';
  // Find the slot first, so that a read with no slot to go to is not made.
  int32_t slot = -1;
  // The lowest closed slot is taken first. With slots 0 to 2 used and 1 closed, the new drawing
  // gets 1 and used stays 3.
  for (int32_t i = 0; i < s.used; ++i) {
    if (!s.slots[i]) {
      slot = i;
      break;
    }
  }
  if (slot < 0 && s.used < kSlotCount) slot = s.used;
  if (slot < 0) {
    s.lastResult = CDB_FILE_ALREADY_OPEN;
    std::strncpy(s.keptText, "Too many drawings open", sizeof s.keptText - 1);
    return -1;
  }
  DrawingSession* d = nullptr;
  try {
    d = new DrawingSession(path);
  } catch (const std::bad_alloc&) {
    s.lastResult = CDB_DRAWING_CORRUPTED;
    std::strncpy(s.keptText, "Out of memory", sizeof s.keptText - 1);
    return -1;
  }
  DrawingSession* previous = s.current;
  // Set before reading starts, so that CurrentDrawing returns the new session while
  // OpenDrawingFile runs.
  s.current = d;
  const int32_t result = d->OpenDrawingFile();
  s.lastResult = result;
  if (result != 0) {
    // The text is copied before the session is deleted, as it may belong to it.
    if (d->failureText) std::strncpy(s.keptText, d->failureText, sizeof s.keptText - 1);
    delete d;
    // A failed open puts back the drawing that was current before and leaves the table as it was.
    s.current = previous;
    return -1;
  }
  s.slots[slot] = d;
  if (slot == s.used) ++s.used;
  return slot;
}

int32_t CDBEndOperation(int32_t slot) {
  LibraryState& s = State();
  DrawingSession* d = SessionOf(slot);
  // An empty or unknown slot counts as closed, so a second close also returns 0.
  if (!d) return 0;
  s.slots[slot] = nullptr;
  // Keeps CurrentDrawing from returning a deleted session. Another drawing that is current stays
  // so.
  if (s.current == d) s.current = nullptr;
  delete d;
  return 0;
}

int32_t CDBGetDrawingVersion(int32_t slot, char* buffer) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  if (!buffer) return StoreResult(CDB_INVALID_PARAMETER);
  // The buffer needs room for 7 bytes: six characters of version and the closing zero.
  std::memcpy(buffer, d->header.versionString, 6);
  buffer[6] = '\0';
  return StoreResult(CDB_OK);
}

int32_t CDBGetLastError(void) { return State().lastResult; }

int32_t CDBGetLastErrorMsg(char* buffer, int32_t length) {
  LibraryState& s = State();
  // Stores nothing, so the message can be fetched repeatedly.
  return CopyText(s.keptText[0] ? s.keptText : ErrorText(s.lastResult), buffer, length);
}

int32_t CDBGetError(int32_t slot, char* buffer, int32_t length) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  // Uses the error number kept in the session, which later calls on other drawings do not
  // overwrite as they do the last result.
  return CopyText(ErrorText(d->errorNumber), buffer, length);
}

int32_t CDBGetErrorNumber(int32_t slot) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  return d->errorNumber;
}

int32_t CDBGetErrorMessage(int32_t code, char* buffer, int32_t length) {
  return CopyText(ErrorText(code), buffer, length);
}

int32_t CDBSetProgressCallback(CdbProgressCallback callback) {
  // One callback serves the whole library, not a single drawing; setting another replaces it.
  State().progress = callback;
  return 0;
}

int32_t CDBSetErrorCallback(CdbErrorCallback callback) {
  State().error = callback;
  return 0;
}

int32_t CDBAbortRead(void) {
  // Only raises the flag. A read notices it at its next call of TakeAbortRequest, so this returns
  // without waiting for the read to stop.
  State().abort.store(1);
  return 0;
}

int32_t CDBGetAllVariables(int32_t slot, HeaderVariablesRecord* record) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  // The code is passed back as it comes instead of being turned into 0 or -1 by StoreResult.
  return d->header.FillHeaderVariables(record, d->versionWord);
}

}  // extern "C"

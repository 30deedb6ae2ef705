// The typed door to the drawing-file reader library.
#include "cadexchange/drawingadapter.h"

#include <cstring>
#include <memory>

namespace vorplex {

namespace {
// Wraps the reader library's calls around one open drawing, known by the slot number that Open
// obtains and Close gives back. The reading methods test the slot first, so without an open file
// they report failure, or a count of -1 or 0, and never reach the library. Records are zeroed
// before they are filled. Blocks, entities, attributes and vertices are walked with a First call
// followed by Next calls, and CurrentEntity fetches the record of the entity the walk stands on.
constexpr int kErrorTextLength = 512;

template <typename Record>
void Clear(Record& r) {
  std::memset(static_cast<void*>(&r), 0, sizeof r);
}
}  // namespace

// A null pointer becomes the all-zero handle, so SameHandle finds it equal to a handle whose two
// halves are zero.
DwgHandle HandleValue(const DwgHandle* p) { return p ? *p : DwgHandle{0, 0}; }

bool SameHandle(const DwgHandle& a, const DwgHandle& b) { return a.low == b.low && a.high == b.high; }

std::string DrawingFile::LastErrorText() {
  char buffer[kErrorTextLength + 1];
  std::memset(buffer, 0, sizeof buffer);
  CDBGetLastErrorMsg(buffer, kErrorTextLength);
  // The library is told 512 of the 513 bytes, and the last one is set again so that a message
  // filling the whole length still ends.
  buffer[kErrorTextLength] = '\0';
  return buffer;
}

bool DrawingFile::Open(const std::string& path) {
  // Closing first frees the slot of an earlier file and leaves slot_ at -1, which is how it stays
  // if this open fails.
  Close();
  error_.clear();
  const int slot = CDBStartFileReading(path.c_str());
  // Slot 0 counts as a valid slot; only negative numbers mean failure.
  if (slot < 0) {
    error_ = LastErrorText();
    return false;
  }
  slot_ = slot;
  return true;
}

void DrawingFile::Close() {
  // Setting slot_ to -1 afterwards makes a second Close do nothing.
  if (slot_ >= 0) CDBEndOperation(slot_);
  slot_ = -1;
}

bool DrawingFile::UcsOrigin(double out[3]) const {
  // Zeroed before any test, so the caller has a defined origin even when the result is false.
  out[0] = out[1] = out[2] = 0.0;
  if (slot_ < 0) return false;
  // The header record is large; it lives on the heap for the one call.
  auto header = std::make_unique<HeaderVariablesRecord>();
  Clear(*header);
  // Here only -1 is a failure, unlike the other record calls, which succeed only with 0.
  if (CDBGetAllVariables(slot_, header.get()) == -1) return false;
  for (int i = 0; i < 3; ++i) out[i] = header->ucsorg[i];
  return true;
}

bool DrawingFile::LayerRow(int index, LayerTableRecord& out) const {
  Clear(out);
  return slot_ >= 0 && CDBLayerTableGet(slot_, index, &out) == 0;
}

bool DrawingFile::StyleRow(int index, StyleTableRecord& out) const {
  Clear(out);
  return slot_ >= 0 && CDBStyleTableGet(slot_, index, &out) == 0;
}

int DrawingFile::LayerCount() const { return slot_ >= 0 ? CDBLayerTableCount(slot_) : -1; }
int DrawingFile::StyleCount() const { return slot_ >= 0 ? CDBStyleTableCount(slot_) : -1; }
int DrawingFile::BlockCount() const { return slot_ >= 0 ? CDBBlockTableCount(slot_) : -1; }

bool DrawingFile::FirstBlock(BlockHeaderRecord& out) const {
  Clear(out);
  return slot_ >= 0 && CDBGetFirstBlock(slot_, &out) == 0;
}

bool DrawingFile::NextBlock(BlockHeaderRecord& out) const {
  Clear(out);
  return slot_ >= 0 && CDBGetNextBlock(slot_, &out) == 0;
}

const DwgHandle* DrawingFile::ModelSpace() const {
  if (slot_ < 0) return nullptr;
  const DwgHandle* h = nullptr;
  if (CDBBlockTableFindHandle(slot_, "MODELSPACE", &h) != 0) return nullptr;
  return h;
}

int DrawingFile::EntityCount(const DwgHandle* block) const {
  int32_t n = 0;
  // A null block, a failed call and a negative count all give 0, so the result of ModelSpace can
  // be passed in without a test.
  if (slot_ < 0 || !block || CDBEntityCount(slot_, block, &n) != 0 || n < 0) return 0;
  return n;
}

bool DrawingFile::FirstEntity(const DwgHandle* block, const DwgHandle** cursor) const {
  return slot_ >= 0 && block && CDBFirstEntity(slot_, block, cursor) == 0;
}

bool DrawingFile::NextEntity(const DwgHandle** cursor) const {
  return slot_ >= 0 && CDBNextEntity(slot_, cursor) == 0;
}

bool DrawingFile::CurrentEntity(DxfEntityRecord& out) const {
  Clear(out);
  return slot_ >= 0 && CDBGetCurrentEntity(slot_, &out) == 0;
}

bool DrawingFile::GotoEntity(const DwgHandle* entity) const {
  return slot_ >= 0 && entity && CDBGotoEntity(slot_, entity) == 0;
}

bool DrawingFile::FirstAttrib(const DwgHandle* insert, DxfEntityRecord& out) const {
  Clear(out);
  return slot_ >= 0 && insert && CDBGetFirstAttrib(slot_, insert, &out) == 0;
}

bool DrawingFile::NextAttrib(DxfEntityRecord& out) const {
  Clear(out);
  return slot_ >= 0 && CDBGetNextAttrib(slot_, &out) == 0;
}

bool DrawingFile::FirstVertex(const DwgHandle* polyline, DxfEntityRecord& out) const {
  Clear(out);
  return slot_ >= 0 && polyline && CDBGetFirstVertex(slot_, polyline, &out) == 0;
}

bool DrawingFile::NextVertex(DxfEntityRecord& out) const {
  Clear(out);
  return slot_ >= 0 && CDBGetNextVertex(slot_, &out) == 0;
}

}  // namespace vorplex

// The section locators, loading a section, the handles section and
// loading one object whole.
#include "drawingreader/dwg13/file_structure.h"

#include <cstring>

namespace tolvex::dwg13 {

// Turns the raw bytes of a drawing file into located sections, handle entries and framed objects.
// A section is found through its locator record, loaded into a buffer and, for the handles
// section, walked page by page, with each handle and file offset passed to a callback. Those
// offsets are what LoadObject takes to load one object and set a bit reader over it. Failures come
// back as false or as flags in the result, and entries already passed on before damage is met are
// not withdrawn.
bool MemorySource::Read(int64_t offset, void* destination, size_t n) {
  // The offset is checked first, so the subtraction cannot wrap below zero.
  if (offset < 0 || uint64_t(offset) > size_ || n > size_ - size_t(offset)) return false;
  if (n) std::memcpy(destination, data_ + offset, n);
  return true;
}

namespace {
uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
}  // namespace

bool ReadSectionLocator(ByteSource& file, int record, SectionLocator* out) {
  uint8_t b[8];
  // Skips the record's number byte: record 2 starts at 43, so its seeker is read at 44.
  if (record < 0 || !file.Read(26 + 9 * record, b, sizeof b)) return false;
  out->seeker = Le32(b);
  out->size = Le32(b + 4);
  return true;
}

bool LoadSection(ByteSource& file, const SectionLocator& loc, std::vector<uint8_t>& out,
                 bool* truncated) {
  out.clear();
  const int64_t fileSize = file.Size();
  if (int64_t(loc.seeker) >= fileSize) return false;
  int64_t size = loc.size;
  bool cut = false;
  if (int64_t(loc.seeker) + size > fileSize) {
    size = fileSize - loc.seeker;
    cut = true;
  }
  if (truncated) *truncated = cut;
  out.resize(size_t(size));
  return file.Read(loc.seeker, out.data(), out.size());
}

void ParseHandlesSection(const uint8_t* data, size_t size, HandlesSectionResult& result,
                         const std::function<void(uint64_t, int32_t)>& append) {
  size_t pos = 0;
  // Every page takes at least its two size bytes, so the loop ends.
  while (pos < size) {
    if (size - pos < 2) {
      result.damaged = true;
      return;
    }
    // High byte first, unlike the locators: bytes 02 10 give 528.
    const size_t pageSize = (size_t(data[pos]) << 8) | data[pos + 1];
    if (pageSize < 2) {
      result.damaged = true;
      return;
    }
    const size_t pageStart = pos;
    // The page size counts its own two bytes but not the check value: a size of 10 leaves 8 bytes
    // of pairs, and the next page starts 12 bytes on.
    size_t pageEnd = pageStart + pageSize;  // the pairs end here; the check value follows
    if (pageEnd > size) {
      pageEnd = size;
      result.damaged = true;
    }
    pos += 2;
    // Both sums restart at zero on every page, so the deltas accumulate only within one page.
    uint64_t handle = 0;
    int64_t offset = 0;
    int n = 0;
    while (pos < pageEnd) {
      uint64_t dh = 0;
      int32_t doff = 0;
      if (!ReadModularChar64(data, pageEnd, pos, dh, n) ||
          !ReadModularChar(data, pageEnd, pos, doff, n)) {
        result.damaged = true;
        return;
      }
      handle += dh;
      offset += doff;
      if (handle >= result.largestHandle) result.largestHandle = handle;
      const int32_t stored =
          (offset < 0 || offset > INT32_MAX) ? -1 : int32_t(offset);  // never a file offset
      append(handle, stored);
      ++result.entries;
    }
    // A page cut short by the section's end still delivers its whole pairs before the walk stops
    // here.
    if (result.damaged) return;
    pos = pageStart + pageSize + 2;  // past the check value
  }
}

HandlesSectionResult ReadHandlesSection(ByteSource& file,
                                        const std::function<void(uint64_t, int32_t)>& append) {
  HandlesSectionResult result;
  SectionLocator loc;
  if (!ReadSectionLocator(file, kHandlesSection, &loc)) return result;
  std::vector<uint8_t> bytes;
  if (!LoadSection(file, loc, bytes, &result.truncated)) return result;
  result.found = true;
  ParseHandlesSection(bytes.data(), bytes.size(), result, append);
  return result;
}

bool LoadObject(ByteSource& file, int64_t offset, DwgObject& object) {
  object.bytes.clear();
  // Replaced up front, so a failed load leaves no reader over the previous object's bytes.
  object.reader = BitReader();
  object.offset = offset;
  const int64_t fileSize = file.Size();
  uint8_t head[4] = {0, 0, 0, 0};
  if (offset < 0 || offset + 2 > fileSize || !file.Read(offset, head, 2)) return false;
  uint32_t w0 = uint32_t(head[0]) | (uint32_t(head[1]) << 8);
  int64_t size;
  int width;
  if (w0 & 0x8000u) {
    if (offset + 4 > fileSize || !file.Read(offset, head, 4)) return false;
    uint32_t w1 = uint32_t(head[2]) | (uint32_t(head[3]) << 8);
    // The high bit of the first word marks a second one holding the upper part: words 0x8005 and
    // 0x0001 give 32768 + 5 = 32773.
    size = int64_t(w1 & 0x7FFFu) * 32768 + (w0 & 0x7FFFu);
    width = 4;
  } else {
    size = w0;
    width = 2;
  }
  // The object, its size prefix and its 2-byte check value must end before
  // the end of the file.
  if (offset + width + size + 2 >= fileSize) return false;
  object.size = int32_t(size);
  object.prefixWidth = width;
  object.bytes.resize(size_t(width + size));
  if (!file.Read(offset, object.bytes.data(), object.bytes.size())) return false;
  object.reader = BitReader(object.bytes.data(), object.bytes.size());
  return true;
}

}  // namespace tolvex::dwg13

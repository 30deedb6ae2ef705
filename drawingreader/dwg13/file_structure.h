// The file structure of DWG R13, R14 and R2000 drawings: the section
// locators of the file header, the handles section that lists every object
// with its file offset, and the framing of one object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "drawingreader/dwg13/bit_reader.h"

namespace tolvex::dwg13 {

// Random access to the bytes of the drawing file.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual int64_t Size() const = 0;
  // Copies n bytes from offset; false (and nothing copied) when any of
  // them lies outside the file.
  virtual bool Read(int64_t offset, void* destination, size_t n) = 0;
};

// A file held in memory.
class MemorySource : public ByteSource {
 public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  int64_t Size() const override { return int64_t(size_); }
  bool Read(int64_t offset, void* destination, size_t n) override;

 private:
  const uint8_t* data_;
  size_t size_;
};

// The header's section locator records: 0 header variables, 1 classes,
// 2 handles.  Each is an RC number, an RL seeker and an RL size, at byte
// 25 + 9 * record.
struct SectionLocator {
  uint32_t seeker = 0;
  uint32_t size = 0;
};
enum : int { kHeaderSection = 0, kClassesSection = 1, kHandlesSection = 2 };
bool ReadSectionLocator(ByteSource& file, int record, SectionLocator* out);

// Reads a section's bytes from its seeker: at most `size` bytes, cut at
// the end of the file.  `truncated` tells whether the cut happened.  False
// when the section starts at or beyond the end of the file.
bool LoadSection(ByteSource& file, const SectionLocator& loc, std::vector<uint8_t>& out,
                 bool* truncated);

// The handles section: pages of (handle delta, offset delta) pairs.
struct HandlesSectionResult {
  bool found = false;      // false: the section starts at or past the file end
  bool truncated = false;  // the section runs past the end of the file
  bool damaged = false;    // a page or a pair runs past its bounds
  int64_t entries = 0;
  uint64_t largestHandle = 0;
};
// Calls `append` for every entry in file order.
HandlesSectionResult ReadHandlesSection(ByteSource& file,
                                        const std::function<void(uint64_t, int32_t)>& append);
// The same over the section's bytes.
void ParseHandlesSection(const uint8_t* data, size_t size, HandlesSectionResult& result,
                         const std::function<void(uint64_t, int32_t)>& append);

// One object of the file, loaded whole: its size prefix, its data and its
// check value.  The reader spans the size prefix and the data, and starts
// on the first byte of the prefix.
struct DwgObject {
  int64_t offset = 0;
  int32_t size = 0;         // data bytes after the size prefix
  int prefixWidth = 2;      // 2 or 4
  std::vector<uint8_t> bytes;
  BitReader reader;
};
// Loads the object at `offset`: false when the offset is outside the file
// or the object does not end before the end of the file.
bool LoadObject(ByteSource& file, int64_t offset, DwgObject& object);

}  // namespace tolvex::dwg13

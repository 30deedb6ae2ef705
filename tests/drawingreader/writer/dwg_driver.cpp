// The test-only driver of the DWG writers: the file's framing around the
// objects the library writes.
#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>
#include <vector>

#include "drawingreader/dwg13/entity_writer.h"
#include "drawingreader/dwg13/entry_writer.h"
#include "drawingreader/dwg13/file_structure.h"
#include "drawingreader/model/entity.h"
#include "tests/drawingreader/writer/dxf_driver.h"
#include "tests/drawingreader/dwg13/drawing_builder.h"

namespace dxfdriver {

using namespace tolvex;

namespace {

// Builds the value from v[at + 3] down to v[at], so the lowest byte comes first in the file: 34 12
// 00 00 gives 0x1234. There is no bounds test here; the four bytes from `at` must lie within v.
uint32_t GetRL(const std::vector<uint8_t>& v, size_t at) {
  uint32_t x = 0;
  for (int i = 3; i >= 0; --i) x = (x << 8) | v[at + size_t(i)];
  return x;
}

void PutRL(uint8_t* p, uint32_t x) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(x >> (8 * i));
}

class DwgFramer {
 public:
  DwgFramer(DrawingSession& d, const std::vector<uint8_t>& input) : d_(d), in_(input) {}

  // Returns -1 before the output is opened when the input cannot be used. After that a failure
  // goes into result_ and the work goes on, so the output is still closed and the session's input
  // pointers are still cleared.
  int32_t Run(const std::string& path) {
    if (in_.size() < 0x40 || !d_.objectMap) return -1;
    dwg13::MemorySource src(in_.data(), in_.size());
    dwg13::HandlesSectionResult hs = dwg13::ReadHandlesSection(src, [&](uint64_t h, int32_t off) {
      entries_.push_back({h, off});
    });
    if (!hs.found) return -1;
    // Pairs sort by handle and then by offset, so of two entries with one handle the lower offset
    // survives. InputOffset's binary search needs this order as well.
    std::sort(entries_.begin(), entries_.end());
    entries_.erase(std::unique(entries_.begin(), entries_.end(),
                               [](const auto& a, const auto& b) { return a.first == b.first; }),
                   entries_.end());
    int32_t firstObject = int32_t(in_.size());
    for (const auto& e : entries_) firstObject = std::min(firstObject, e.second);
    dwg13::SectionLocator handles;
    if (!dwg13::ReadSectionLocator(src, dwg13::kHandlesSection, &handles)) return -1;
    const size_t handlesEnd = std::min(in_.size(), size_t(handles.seeker) + handles.size);
    if (firstObject <= 0 || size_t(firstObject) > handles.seeker) return -1;

    if (d_.OpenOutputFile(path.c_str()) != 0) return -1;
    OutputBuffer& o = d_.output;
    const int32_t version = InputVersion(d_);
    // Of the flags the session came with, bit 2 alone is kept. Version 15 gets kWriteR14 and
    // kWriteR2000 together, version 14 the first of them.
    d_.formatFlags = (d_.formatFlags & 2) | dwg13::kWriteEveryRow | (version >= 14 ? dwg13::kWriteR14 : 0) |
                     (version == 15 ? dwg13::kWriteR2000 : 0);
    d_.writeInputBytes = in_.data();
    d_.writeInputSize = in_.size();
    // The file header, the header and the classes sections: what lies
    // before the first object, as the input holds it.
    o.AppendToFile(in_.data(), firstObject);
    KeepProxyOffsets();
    // Offsets still -1 afterwards belong to objects no writer wrote.
    for (const auto& e : entries_) d_.objectMap->SetOffset(MakeHandle(e.first), -1);
    // Tables and blocks go first because the loop after them copies from the input whatever handle
    // still has the offset -1. An object is thus either written by its writer or copied, not both.
    WriteTables();
    WriteBlocks();
    for (const auto& e : entries_) {
      int32_t now = 0;
      if (d_.objectMap->Find(MakeHandle(e.first), &now) && now == -1) {
        EntityObject copy;
        copy.handle = MakeHandle(e.first);
        if (copy.CopyObjectRaw(d_, e.second) < 0) result_ = -1;
      }
    }
    // The handles section from the new offsets, then what followed the
    // input's handles section.
    std::vector<std::pair<uint64_t, int64_t>> written;
    // A handle that is missing from the map or still at -1 gets no entry in the new section.
    for (const auto& e : entries_) {
      int32_t now = 0;
      if (d_.objectMap->Find(MakeHandle(e.first), &now) && now >= 0) written.push_back({e.first, now});
    }
    // The writers put 0xFFFF in the place of every check value.
    const std::vector<uint8_t> section = dwg13test::HandlesSection(written, 0xFF);
    const int32_t handlesAt = o.outputOffset;
    o.AppendToFile(section.data(), int32_t(section.size()));
    // How far the bytes after the handles section move. With the new section at 5000, 300 bytes
    // long, and the old end at 5100, the shift is 200; a smaller file gives a negative shift,
    // hence the signed 64-bit sum.
    const int64_t shift = int64_t(handlesAt) + int64_t(section.size()) - int64_t(handlesEnd);
    if (handlesEnd < in_.size()) o.AppendToFile(in_.data() + handlesEnd, int32_t(in_.size() - handlesEnd));
    // The locators: the handles section's new place and size; sections
    // after it move with it.
    const uint32_t count = GetRL(in_, 21);
    // The second condition stops before a record the input does not hold whole. A record has nine
    // bytes: one number byte, then the seeker at + 1 and the size at + 5. The number byte stays as
    // copied.
    for (uint32_t i = 0; i < count && 25 + 9 * size_t(i) + 9 <= in_.size(); ++i) {
      const size_t at = 25 + 9 * size_t(i);
      uint32_t seeker = GetRL(in_, at + 1);
      uint32_t size = GetRL(in_, at + 5);
      if (i == uint32_t(dwg13::kHandlesSection)) {
        seeker = uint32_t(handlesAt);
        size = uint32_t(section.size());
      } else if (seeker >= handlesEnd && seeker != 0) {
        seeker = uint32_t(int64_t(seeker) + shift);
      }
      uint8_t rec[8];
      PutRL(rec, seeker);
      PutRL(rec + 4, size);
      if (!o.WriteFileAt(int64_t(at) + 1, rec, 8)) result_ = -1;
    }
    // The bytes belong to the caller of Run, so the session must not keep pointing at them.
    d_.writeInputBytes = nullptr;
    d_.writeInputSize = 0;
    if (o.Close() != 0) result_ = -1;
    return result_;
  }

 private:
  // INT32_MIN makes the search land on the pair of handle h whatever its offset is. An unknown
  // handle gives 0, the value that means "no offset" in a proxy.
  int32_t InputOffset(uint64_t h) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), std::make_pair(h, INT32_MIN));
    return it != entries_.end() && it->first == h ? it->second : 0;
  }

  // The R13/R14 reader keeps no file offset of a proxy entity; the driver
  // gives it the one of its input object, so that it is copied.
  void KeepProxyOffsets() {
    for (BlockRecordObject* b : AllBlocks()) {
      for (EntityObject* e = b->firstEntity; e; e = e->next) {
        if (auto* p = dynamic_cast<ProxyEntity*>(e); p && p->fileOffset == 0)
          p->fileOffset = InputOffset(HandleValue(p->handle));
      }
    }
  }

  std::vector<BlockRecordObject*> AllBlocks() {
    std::vector<BlockRecordObject*> out{&d_.blockList.modelSpace, &d_.blockList.paperSpace};
    out.insert(out.end(), d_.blockList.blocks.begin(), d_.blockList.blocks.end());
    return out;
  }

  bool R2000() const { return (d_.formatFlags & dwg13::kWriteR2000) != 0; }

  // A negative result counts as a failure only if the output failed too, since a record without a
  // name also returns -1.
  void Row(TableRecordObject& row, const DwgHandle& owner) {
    const int32_t r = R2000() ? dwg13::WriteDwgR2000(d_, row, &owner) : dwg13::WriteDwgR13(d_, row, &owner);
    if (r < 0 && d_.output.failed) result_ = -1;
  }

  void WriteTables() {
    for (SymbolTable* t : {&d_.layers, &d_.linetypes, &d_.styles, &d_.views, &d_.ucss, &d_.vports, &d_.appids,
                           &d_.dimStyles, &d_.vpEntityHeaders, &d_.mlineStyles, &d_.layouts}) {
      for (int32_t i = 0; i < t->count(); ++i) Row(*t->row(i), t->handle);
    }
  }

  // A result of 1 means the entity has no form and is no error; negative ones are.
  void Entity(const EntityObject& e) {
    const int32_t r = R2000() ? e.WriteDwgR2000(d_) : e.WriteDwgR13(d_);
    if (r < 0) result_ = -1;
  }

  void WriteBlock(BlockRecordObject& b) {
    Row(b, d_.header.blockTableHandle);
    d_.writeOwnerHandle = nullptr;
    d_.writePreviousEntity = nullptr;
    if (b.blockEntity) Entity(*b.blockEntity);
    d_.writePreviousEntity = nullptr;
    for (const EntityObject* e = b.firstEntity; e; e = e->next) {
      // Skipped entities do not become the previous entity, so the next one written links back
      // past them.
      if (!e->HasDwgForm(d_)) continue;
      Entity(*e);
      d_.writePreviousEntity = e;
    }
    d_.writePreviousEntity = nullptr;
    if (b.endblkEntity) Entity(*b.endblkEntity);
  }

  void WriteBlocks() {
    for (BlockRecordObject* b : AllBlocks()) WriteBlock(*b);
  }

  DrawingSession& d_;
  const std::vector<uint8_t>& in_;
  // Input handles with their input offsets, sorted and unique once Run has read them.
  std::vector<std::pair<uint64_t, int32_t>> entries_;
  int32_t result_ = 0;
};

}  // namespace

int32_t WriteDwgFile(DrawingSession& d, const std::vector<uint8_t>& input, const std::string& path) {
  return DwgFramer(d, input).Run(path);
}

}  // namespace dxfdriver

// The handle map: appending entries page by page, and finding or setting
// the file offset of a handle.
#include "drawingreader/model/objectmap.h"

#include <cstring>

#include "drawingreader/model/pool.h"

namespace tolvex {

ObjectMap::ObjectMap(MemoryPool* pool) : pool_(pool) { pages_[0] = NewPage(); }

ObjectMap::Entry* ObjectMap::NewPage() {
  auto* page = static_cast<Entry*>(pool_->AllocObjectHeap(sizeof(Entry) * kPageEntries));
  std::memset(page, 0, sizeof(Entry) * kPageEntries);
  return page;
}

// Entries stay in call order, with no sorting or duplicate check. Find's shortcuts count on
// ascending handles, so append them in that order.
void ObjectMap::Append(const DwgHandle& handle, int32_t offset) {
  // The last page is never full: a new one is taken as soon as it fills,
  // and the page table holds at most kMaxPages pages.
  if (lastUsed_ == kPageEntries - 1 && lastPage_ == kMaxPages - 1) Fail("Too many objects");
  Entry& e = pages_[lastPage_][lastUsed_];
  e.handle = handle;
  e.offset = offset;
  // The check above has already refused the append that would fill the final page, so lastPage_ +
  // 1 stays inside the table.
  if (++lastUsed_ == kPageEntries) {
    pages_[lastPage_ + 1] = NewPage();
    ++lastPage_;
    lastUsed_ = 0;
  }
}

// Starts at the given entry itself, so asking for the same handle again matches at once. A miss
// leaves the remembered hit as it was.
bool ObjectMap::FindFromLastHit(int32_t page, int32_t entry, const DwgHandle& handle,
                                int32_t* offset) {
  const uint64_t h = HandleValue(handle);
  for (int32_t p = page; p <= lastPage_; ++p) {
    // Pages before the last are full; the last may hold no entries yet.
    const int32_t end = p == lastPage_ ? lastUsed_ : kPageEntries;
    for (int32_t e = p == page ? entry : 0; e < end; ++e) {
      if (HandleValue(pages_[p][e].handle) == h) {
        hitPage_ = p;
        hitEntry_ = e;
        *offset = pages_[p][e].offset;
        return true;
      }
    }
  }
  return false;
}

bool ObjectMap::Find(const DwgHandle& handle, int32_t* offset) {
  const uint64_t h = HandleValue(handle);
  // Lookups in rising order continue from the previous hit instead of restarting.
  if (IsUsed(hitPage_, hitEntry_) && HandleValue(pages_[hitPage_][hitEntry_].handle) <= h &&
      FindFromLastHit(hitPage_, hitEntry_, handle, offset))
    return true;
  // With the last hit at handle 0x500 on page 2, a search for 0x300 skips the forward scan and
  // tries pages 0 to 2 here. The last page is excluded because its final slot is unused, which
  // would spoil the range test.
  for (int32_t q = 0; q <= hitPage_ && q < lastPage_; ++q) {
    const Entry* page = pages_[q];
    if (HandleValue(page[0].handle) <= h && h <= HandleValue(page[kPageEntries - 1].handle)) {
      for (int32_t e = 0; e < kPageEntries; ++e) {
        if (HandleValue(page[e].handle) == h) {
          hitPage_ = q;
          hitEntry_ = e;
          *offset = page[e].offset;
          return true;
        }
      }
    }
  }
  const Entry* last = pages_[lastPage_];
  for (int32_t e = 0; e < lastUsed_; ++e) {
    if (HandleValue(last[e].handle) == h) {
      hitPage_ = lastPage_;
      hitEntry_ = e;
      *offset = last[e].offset;
      return true;
    }
  }
  return false;
}

int32_t ObjectMap::FindOffset(const DwgHandle& handle) {
  int32_t offset = 0;
  if (!Find(handle, &offset)) Fail("Handle not found");
  return offset;
}

bool ObjectMap::SetOffset(const DwgHandle& handle, int32_t offset) {
  int32_t old = 0;
  if (!Find(handle, &old)) return false;
  // Find has just moved the hit to this entry; with duplicate handles only that one changes.
  pages_[hitPage_][hitEntry_].offset = offset;
  return true;
}

}  // namespace tolvex

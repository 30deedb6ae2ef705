// The list of a drawing's object handles, each with the file offset of its
// object, kept in pages of 1024 entries.
#pragma once

#include <cstdint>

#include "drawingreader/model/common.h"

namespace tolvex {

class MemoryPool;

class ObjectMap {
 public:
  static constexpr int32_t kPageEntries = 1024;
  static constexpr int32_t kMaxPages = 1024;

  struct Entry {
    DwgHandle handle;
    int32_t offset;
  };

  explicit ObjectMap(MemoryPool* pool);

  // Adds an entry; throws "Too many objects" when every page is full.
  void Append(const DwgHandle& handle, int32_t offset);
  // The offset of a handle; throws "Handle not found" when it is absent.
  int32_t FindOffset(const DwgHandle& handle);
  // The same search without throwing.
  bool Find(const DwgHandle& handle, int32_t* offset);
  // The forward part of the search from (page, entry); updates the last hit.
  bool FindFromLastHit(int32_t page, int32_t entry, const DwgHandle& handle, int32_t* offset);
  // Changes the offset of an entry that is present.
  bool SetOffset(const DwgHandle& handle, int32_t offset);

  int64_t EntryCount() const {
    return static_cast<int64_t>(kPageEntries) * lastPage_ + lastUsed_;
  }
  int32_t lastPage() const { return lastPage_; }
  int32_t lastUsed() const { return lastUsed_; }
  int32_t lastHitPage() const { return hitPage_; }
  int32_t lastHitEntry() const { return hitEntry_; }

 private:
  Entry* NewPage();
  bool IsUsed(int32_t page, int32_t entry) const {
    return page < lastPage_ || (page == lastPage_ && entry < lastUsed_);
  }

  MemoryPool* pool_;
  Entry* pages_[kMaxPages] = {};
  int32_t lastPage_ = 0;
  int32_t lastUsed_ = 0;
  int32_t hitPage_ = 0;
  int32_t hitEntry_ = 0;
};

}  // namespace tolvex

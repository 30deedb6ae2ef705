// Extended entity data: appending to an application's block, and the
// cursor that reads items out of the blocks and adds items to them.
#include "drawingreader/model/eed.h"

#include <cstring>

#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"

namespace tolvex {

// Stores and walks extended data as one byte stream per application, in blocks chained from the
// entity. An item is a code byte followed by its value, and the first item of a block names the
// application. EedCursor's ReadItem decodes at the shared block and position, while AddItem
// encodes an item and hands it to Append. A walk picks a block with FirstApplication or
// NextApplication and then reads its items with FirstData and NextData.
void EedBlock::Append(MemoryPool& pool, const uint8_t* data, uint32_t count) {
  // The test is >=, so a zeroed block with capacity 0 allocates on its first append: 9 bytes give
  // a capacity of 0 + 9 + 256 = 265.
  if (used + count >= capacity) {
    // Grows by 256 bytes at first, then by doubling, so that long data
    // stays linear.
    uint64_t grown = static_cast<uint64_t>(used) + count + 256;
    // With 5000 bytes used and 10 to add, this asks for 10010 bytes instead of 5266.
    if (used > 4096) grown = static_cast<uint64_t>(used) * 2 + count;
    // The pool takes a signed 32-bit size, so a larger request must stop here before the cast.
    if (grown > 0x7FFFFFFF) FailOutOfMemory();
    auto* bigger = pool.Alloc(static_cast<int32_t>(grown));
    if (used) std::memcpy(bigger, bytes, used);
    bytes = bigger;
    capacity = static_cast<uint32_t>(grown);
  }
  std::memcpy(bytes + used, data, count);
  // dataSize leaves out application items, which are recognised by a first byte of 81 to 88. That
  // works only if each call passes one whole item starting at its code byte. The count is tested
  // first so that empty data is not read.
  if (count && !(data[0] >= 81 && data[0] <= 88)) dataSize += static_cast<int32_t>(count);
  used += count;
}

void EedCursor::Reset(EntityObject* e) {
  block = nullptr;
  position = 0;
  entity = e;
}

// Keeps the block and position while the handle stays the same, so binding again before each call
// does not lose the place. A null on either side starts over.
void EedCursor::Bind(EntityObject* e) {
  if (!entity || !e || !SameHandle(entity->handle, e->handle)) Reset(e);
}

// Clears the whole record before copying, so callers set the group afterwards. If fewer than count
// bytes remain, the destination stays zero, the position does not move and the result is false.
bool EedCursor::CopyValue(EedRecord* r, void* destination, uint32_t size, uint32_t count) {
  std::memset(r, 0, sizeof *r);
  std::memset(destination, 0, size);
  if (static_cast<uint64_t>(position) + count > block->used || count > size) {
    std::memset(r, 0, sizeof *r);
    return false;
  }
  std::memcpy(destination, block->bytes + position, count);
  position += count;
  return true;
}

namespace {

// The first byte is the most significant: 0x01 0x2A gives 0x12A. AddItem's handleBytes writes the
// same order.
uint64_t BigEndian(const uint8_t* p, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}

// Relies on the record having been zeroed by CopyValue, because strncpy adds no NUL when it
// reaches its limit. A null name leaves the text empty.
void CopyName(EedRecord* r, const char* name) {
  // Names are cut to 255 characters so that the value keeps its NUL.
  if (name) std::strncpy(r->value.text, name, sizeof r->value.text - 1);
}

}  // namespace

// A fixed-size value or handle that is cut short still returns CDB_OK with its group set and a
// zero or empty value. Only a missing code, length, count or brace byte counts as exhausted.
int32_t EedCursor::ReadItem(DrawingSession& d, EedRecord* r) {
  if (!block || static_cast<uint64_t>(position) + 1 > block->used) {
    std::memset(r, 0, sizeof *r);
    return CDB_EED_APP_EXHAUSTED;
  }
  const uint8_t code = block->bytes[position++];
  const uint32_t left = block->used - position;
  switch (code) {
    case 0: {
      if (left < 2) {
        std::memset(r, 0, sizeof *r);
        return CDB_EED_APP_EXHAUSTED;
      }
      const auto length = static_cast<int16_t>(block->bytes[position] | (block->bytes[position + 1] << 8));
      if (length < 0 || length > 256) return CDB_EED_INVALID_ITEM;
      // Skips the two length bytes and one more byte that is not interpreted. The position may now
      // be one past used; the > tests in CopyValue and at the top of ReadItem cope with that.
      position += 3;
      CopyValue(r, r->value.text, 256, static_cast<uint32_t>(length));
      r->group = 1000;
      return CDB_OK;
    }
    case 2: {
      if (left < 1) {
        std::memset(r, 0, sizeof *r);
        return CDB_EED_APP_EXHAUSTED;
      }
      std::memset(r, 0, sizeof *r);
      r->value.text[0] = block->bytes[position++] == 0 ? '{' : '}';
      r->group = 1002;
      return CDB_OK;
    }
    case 3: {
      uint8_t h[8];
      if (!CopyValue(r, h, sizeof h, 8)) {
        r->group = 1003;
        return CDB_OK;
      }
      // The position is already past the handle, so after an unknown layer the next read continues
      // with the following item.
      const TableRecordObject* row = d.layers.FindByHandle(MakeHandle(BigEndian(h, 8)));
      if (!row) return CDB_EED_INVALID_ITEM;
      CopyName(r, row->name);
      r->group = 1003;
      return CDB_OK;
    }
    case 4: {
      if (left < 1) {
        std::memset(r, 0, sizeof *r);
        return CDB_EED_APP_EXHAUSTED;
      }
      const uint8_t count = block->bytes[position++];
      if (count > 127) return CDB_EED_INVALID_ITEM;
      const bool whole = CopyValue(r, r->value.binary.bytes, sizeof r->value.binary.bytes, count);
      r->group = 1004;
      // The count is set only when all the bytes were present; otherwise it stays 0 from the
      // clearing in CopyValue.
      if (whole) r->value.binary.count = count;
      return CDB_OK;
    }
    case 5: {
      uint8_t h[8];
      CopyValue(r, h, sizeof h, 8);
      std::memset(r, 0, sizeof *r);
      r->group = 1005;
      return CDB_OK;
    }
    case 10:
    case 11:
    case 12:
    case 13:
      CopyValue(r, r->value.point, sizeof r->value.point, 24);
      r->group = static_cast<int16_t>(1000 + code);
      return CDB_OK;
    case 40:
    case 41:
    case 42:
      CopyValue(r, &r->value.real, 8, 8);
      r->group = static_cast<int16_t>(1000 + code);
      return CDB_OK;
    case 70:
      CopyValue(r, &r->value.int16Value, 2, 2);
      r->group = 1070;
      return CDB_OK;
    case 71:
      CopyValue(r, &r->value.int32Value, 4, 4);
      r->group = 1071;
      return CDB_OK;
    default:
      break;
  }
  if (code >= 81 && code <= 88) {
    // The code carries the handle's length: 82 means that two bytes follow.
    const int n = code - 80;
    uint8_t h[8];
    if (!CopyValue(r, h, sizeof h, static_cast<uint32_t>(n))) {
      r->group = 1001;
      return CDB_OK;
    }
    const TableRecordObject* row = d.appids.FindByHandle(MakeHandle(BigEndian(h, n)));
    if (!row) return CDB_EED_INVALID_ITEM;
    CopyName(r, row->name);
    r->group = 1001;
    return CDB_OK;
  }
  return CDB_EED_INVALID_ITEM;
}

int32_t EedCursor::FirstApplication(DrawingSession& d, EedRecord* r) {
  if (!entity || !entity->eed) return CDB_EED_NONE;
  block = entity->eed;
  position = 0;
  const int32_t rc = ReadItem(d, r);
  // The return code is tested first because an invalid item may leave the record, and so its
  // group, unwritten. An exhausted block has group 0 and is refused as well.
  if (rc == CDB_EED_INVALID_ITEM || r->group != 1001) return CDB_EED_INVALID_ITEM;
  return CDB_OK;
}

int32_t EedCursor::NextApplication(DrawingSession& d, EedRecord* r) {
  if (!block) return CDB_API_CALL_ERROR;
  // The cursor stays on the last block here, so its data can still be read again with FirstData.
  if (!block->next) return CDB_EED_NO_MORE_APPS;
  block = block->next;
  position = 0;
  const int32_t rc = ReadItem(d, r);
  if (rc != CDB_OK || r->group != 1001) return CDB_EED_INVALID_ITEM;
  return CDB_OK;
}

int32_t EedCursor::FirstData(DrawingSession& d, EedRecord* r) {
  if (!block) return CDB_API_CALL_ERROR;
  position = 0;
  // Reads past the application item; the next read overwrites the record.
  ReadItem(d, r);
  return ReadItem(d, r);
}

int32_t EedCursor::NextData(DrawingSession& d, EedRecord* r) {
  // Position 0 means that the application item has not been read yet. After FirstApplication the
  // position is beyond it, so NextData can also deliver the first data item.
  if (!block || position == 0) return CDB_API_CALL_ERROR;
  return ReadItem(d, r);
}

int32_t EedCursor::AddItem(DrawingSession& d, bool newApplication, const EedRecord* r) {
  MemoryPool& pool = *d.pool;
  if (newApplication) {
    auto* fresh = static_cast<EedBlock*>(pool.AllocAligned(sizeof(EedBlock)));
    std::memset(fresh, 0, sizeof *fresh);
    // An entity without data gets the block as its first. Otherwise it goes right after the
    // current block or, with no current block, at the end of the chain.
    if (entity && !entity->eed) {
      entity->eed = fresh;
    } else if (block) {
      fresh->next = block->next;
      block->next = fresh;
    } else if (entity) {
      EedBlock* last = entity->eed;
      // The guard ends the walk after 1048576 steps, even if the chain loops.
      for (int guard = 0; last->next && guard < 1 << 20; ++guard) last = last->next;
      last->next = fresh;
    }
    block = fresh;
    position = 0;
  }
  if (!block) return CDB_API_CALL_ERROR;
  // The longest item is a string, with 4 leading bytes and at most 256 of text.
  uint8_t buf[300];
  uint32_t n = 0;
  const int16_t group = r->group;
  auto handleBytes = [&](uint64_t h, int count) {
    for (int i = count - 1; i >= 0; --i) buf[n++] = static_cast<uint8_t>(h >> (8 * i));
  };
  switch (group) {
    case 1000: {
      const size_t length = strnlen(r->value.text, sizeof r->value.text);
      buf[n++] = 0;
      buf[n++] = static_cast<uint8_t>(length & 0xFF);
      buf[n++] = static_cast<uint8_t>(length >> 8);
      buf[n++] = 30;
      std::memcpy(buf + n, r->value.text, length);
      n += static_cast<uint32_t>(length);
      break;
    }
    case 1001: {
      // An application name may only open a block, never follow other items in one.
      if (!newApplication) return CDB_API_CALL_ERROR;
      // One byte longer than the text field and zeroed, so the name ends in NUL even if the field
      // is full.
      char name[257] = {};
      std::memcpy(name, r->value.text, strnlen(r->value.text, sizeof r->value.text));
      const TableRecordObject* row = d.appids.FindRecord(name);
      // An unknown application is added to the table and looked up again to obtain its handle.
      if (!row) {
        d.appids.AddRecord(d, name, 4);
        row = d.appids.FindRecord(name);
      }
      if (!row) return 1;
      const uint64_t h = HandleValue(row->handle);
      // Finds the fewest bytes that hold the handle, at least one. 0x12A needs two, so the item is
      // 82, 0x01, 0x2A.
      int bytes = 1;
      while (bytes < 8 && (h >> (8 * bytes)) != 0) ++bytes;
      buf[n++] = static_cast<uint8_t>(80 + bytes);
      handleBytes(h, bytes);
      break;
    }
    case 1002:
      if (r->value.text[0] != '{' && r->value.text[0] != '}') return CDB_INVALID_PARAMETER;
      buf[n++] = 2;
      buf[n++] = r->value.text[0] == '{' ? 0 : 1;
      break;
    case 1003: {
      char name[257] = {};
      std::memcpy(name, r->value.text, strnlen(r->value.text, sizeof r->value.text));
      const TableRecordObject* row = d.layers.FindRecord(name);
      // Unlike an application, a missing layer is not created.
      if (!row) return CDB_INVALID_PARAMETER;
      buf[n++] = 3;
      // Always eight bytes with leading zeros, because ReadItem expects that fixed length for
      // layers.
      handleBytes(HandleValue(row->handle), 8);
      break;
    }
    case 1004: {
      const int16_t count = r->value.binary.count;
      if (count < 0 || count > 127) return CDB_INVALID_PARAMETER;
      buf[n++] = 4;
      buf[n++] = static_cast<uint8_t>(count);
      std::memcpy(buf + n, r->value.binary.bytes, static_cast<size_t>(count));
      n += static_cast<uint32_t>(count);
      break;
    }
    case 1005:
      buf[n++] = 5;
      std::memcpy(buf + n, r->value.raw, 8);
      n += 8;
      break;
    case 1010:
    case 1011:
    case 1012:
    case 1013:
      buf[n++] = static_cast<uint8_t>(group - 1000);
      std::memcpy(buf + n, r->value.point, 24);
      n += 24;
      break;
    case 1040:
    case 1041:
    case 1042:
      buf[n++] = static_cast<uint8_t>(group - 1000);
      std::memcpy(buf + n, &r->value.real, 8);
      n += 8;
      break;
    case 1070:
      buf[n++] = 70;
      std::memcpy(buf + n, &r->value.int16Value, 2);
      n += 2;
      break;
    case 1071:
      buf[n++] = 71;
      std::memcpy(buf + n, &r->value.int32Value, 4);
      n += 4;
      break;
    default:
      // Other groups are skipped: nothing is appended and the caller sees success.
      return CDB_OK;
  }
  block->Append(pool, buf, n);
  return CDB_OK;
}

}  // namespace tolvex

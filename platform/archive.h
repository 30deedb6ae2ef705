// The binary archive of the database file.
//
// Values are little-endian: ints and colours in 4 bytes, doubles as 8-byte
// IEEE.  Strings carry a length prefix of 1 byte (under 255), 0xFF and 2
// bytes (under 0xFFFE) or 0xFF 0xFFFF and 4 bytes.  Counts take 2 bytes, or
// 0xFFFF and 4 bytes from 65,535 on.  Objects are written with their class:
// the first object of a class is introduced by the tag 0xFFFF, the class
// schema and the class name; later ones by 0x8000 + the class index.  An
// object written before is written again as its index.  Classes and objects
// share one index counter that starts at 1 (0 is the null object); indexes
// from 0x7FFF on are written as 0x7FFF and 4 bytes.
//
// Reading past the end, an unknown or unexpected class, a wrong schema or a
// bad index throws ArchiveError; loaders catch it and report a message.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/types.h"

namespace vorplex {

class ArchiveError : public std::runtime_error {
 public:
  enum Cause { kEndOfFile, kBadClass, kBadSchema, kBadIndex, kBadData };
  ArchiveError(Cause cause, const std::string& what) : std::runtime_error(what), cause_(cause) {}
  Cause cause() const { return cause_; }

 private:
  Cause cause_;
};

class Archive;
class ArchiveObject;

// What the archive knows of a class: its name, the schema it writes and
// checks, and how to make an empty object when reading.
struct ArchiveClass {
  const char* name;
  uint16_t schema;
  ArchiveObject* (*create)();
  const ArchiveClass* base;  // for "is a kind of" checks; null at the root
  bool IsDerivedFrom(const ArchiveClass* other) const;
};

class ArchiveObject {
 public:
  virtual ~ArchiveObject() = default;
  virtual const ArchiveClass& GetArchiveClass() const = 0;
  virtual void Serialize(Archive& ar) = 0;
};

// Classes that can be read by name must be registered once.
void RegisterArchiveClass(const ArchiveClass& cls);
const ArchiveClass* FindArchiveClass(std::string_view name);

class Archive {
 public:
  enum Mode { kStore, kLoad };

  // An archive that writes into memory.
  Archive();
  // An archive that reads the given bytes.
  explicit Archive(std::string bytes);

  bool IsStoring() const { return mode_ == kStore; }
  bool IsLoading() const { return mode_ == kLoad; }

  // The bytes written so far (storing).
  const std::string& Bytes() const { return buffer_; }
  std::string TakeBytes() { return std::move(buffer_); }
  // Reading position and what is left (loading).
  size_t Position() const { return pos_; }
  size_t Remaining() const { return buffer_.size() - pos_; }

  // Plain values.
  void WriteByte(uint8_t v);
  void WriteWord(uint16_t v);
  void WriteDword(uint32_t v);
  void WriteInt(int32_t v) { WriteDword(static_cast<uint32_t>(v)); }
  void WriteColor(COLORREF v) { WriteDword(v); }
  void WriteDouble(double v);
  void WriteRect(const CRect& r);
  void WriteBytes(const void* data, size_t n);

  uint8_t ReadByte();
  uint16_t ReadWord();
  uint32_t ReadDword();
  int32_t ReadInt() { return static_cast<int32_t>(ReadDword()); }
  COLORREF ReadColor() { return ReadDword(); }
  double ReadDouble();
  CRect ReadRect();
  void ReadBytes(void* data, size_t n);
  std::string ReadBytes(size_t n);
  void Skip(size_t n);

  // Strings and string arrays (an int count, then the strings).
  void WriteString(std::string_view s);
  std::string ReadString();
  void WriteStringArray(const std::vector<std::string>& a);
  std::vector<std::string> ReadStringArray();

  // Counts of object lists.
  void WriteCount(uint32_t n);
  uint32_t ReadCount();

  // Objects.  ReadObject returns a new object (owned by the caller) the
  // first time an object appears and the same pointer for every later
  // reference to it; null for the null object.  `expected` (when given)
  // must be the object's class or one of its bases.
  void WriteObject(const ArchiveObject* obj);
  ArchiveObject* ReadObject(const ArchiveClass* expected = nullptr);

  template <typename T>
  T* ReadObjectAs() {
    return static_cast<T*>(ReadObject(&T::kArchiveClass));
  }

  // Every object this archive created while reading, in reading order, so
  // a loader that fails half-way can free them.
  const std::vector<ArchiveObject*>& CreatedObjects() const { return created_; }

 private:
  [[noreturn]] void ThrowEnd(size_t wanted) const;
  void Need(size_t n) const;
  void WriteClass(const ArchiveClass* cls);

  Mode mode_;
  std::string buffer_;
  size_t pos_ = 0;

  // Storing: index of every class and object written.
  std::unordered_map<const void*, uint32_t> storeMap_;
  // Loading: entry i is the class or object with index i (entry 0 is null).
  struct LoadEntry {
    const ArchiveClass* cls = nullptr;
    ArchiveObject* obj = nullptr;
  };
  std::vector<LoadEntry> loadMap_;
  uint32_t mapCount_ = 1;
  std::vector<ArchiveObject*> created_;
};

}  // namespace vorplex

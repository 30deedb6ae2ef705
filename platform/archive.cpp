// The database archive: the class registry, little-endian values, strings,
// string arrays and counts, and objects written and read with their class.
#include "platform/archive.h"

#include <cstring>
#include <map>

#include "platform/format.h"

namespace vorplex {
namespace {

// Turns values and whole object graphs into one byte string and back. The write half appends to
// buffer_; the read half moves pos_ through it and checks the length left before taking bytes, so
// loading must call the readers in the order in which the writers ran. WriteObject and ReadObject
// number classes and objects from one shared counter, and both sides must hand out indexes at the
// same points or later references go astray. ReadObject looks classes up by name in the registry,
// so a class has to be registered before its objects are loaded.
constexpr uint16_t kNullTag = 0;
constexpr uint16_t kNewClassTag = 0xFFFF;
constexpr uint16_t kClassTag = 0x8000;
constexpr uint16_t kBigObjectTag = 0x7FFF;
constexpr uint32_t kBigClassTag = 0x80000000u;

// A function-local static exists from its first use, so static initialisers elsewhere may register
// classes in whatever order they run. std::less<> lets find take a string_view without building a
// string.
std::map<std::string, const ArchiveClass*, std::less<>>& Registry() {
  static std::map<std::string, const ArchiveClass*, std::less<>> registry;
  return registry;
}

}  // namespace

// Walks the base chain comparing addresses, so each class needs one single ArchiveClass object. A
// class counts as derived from itself; a null other gives false.
bool ArchiveClass::IsDerivedFrom(const ArchiveClass* other) const {
  for (const ArchiveClass* c = this; c; c = c->base) {
    if (c == other) return true;
  }
  return false;
}

// Keeps the address, not a copy: cls must outlive its use by the registry. A second class of the
// same name replaces the first.
void RegisterArchiveClass(const ArchiveClass& cls) { Registry()[cls.name] = &cls; }

const ArchiveClass* FindArchiveClass(std::string_view name) {
  auto& reg = Registry();
  auto it = reg.find(name);
  return it == reg.end() ? nullptr : it->second;
}

Archive::Archive() : mode_(kStore) {}

Archive::Archive(std::string bytes) : mode_(kLoad), buffer_(std::move(bytes)) {
  // Fills index 0, the null object, so that the first class read lands at index 1 as it did when
  // stored.
  loadMap_.push_back(LoadEntry{});
}

void Archive::ThrowEnd(size_t wanted) const {
  throw ArchiveError(ArchiveError::kEndOfFile,
                     StrFormat("Unexpected end of file: %zu bytes wanted at offset %zu, %zu left",
                               wanted, pos_, buffer_.size() - pos_));
}

void Archive::Need(size_t n) const {
  // Compares with what is left instead of testing pos_ + n, which could wrap for a huge n. The
  // readers move pos_ only after this check, so the subtraction stays at zero or above.
  if (n > buffer_.size() - pos_) ThrowEnd(n);
}

void Archive::WriteByte(uint8_t v) { buffer_.push_back(static_cast<char>(v)); }

namespace {
// Little-endian bytes of `v`, whatever the byte order of this machine.
template <typename T, size_t N = sizeof(T)>
void PutLittleEndian(char* out, T v) {
  // The lowest byte goes first: 0x1234 becomes 34 12.
  for (size_t i = 0; i < N; ++i) out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
}  // namespace

void Archive::WriteWord(uint16_t v) {
  char b[2];
  PutLittleEndian(b, v);
  buffer_.append(b, 2);
}

void Archive::WriteDword(uint32_t v) {
  char b[4];
  PutLittleEndian(b, v);
  buffer_.append(b, 4);
}

void Archive::WriteDouble(double v) {
  uint64_t bits;
  // Copies the bit pattern into an integer so the double goes through the same byte ordering;
  // reading it through a cast pointer would be undefined.
  std::memcpy(&bits, &v, sizeof bits);
  char b[8];
  PutLittleEndian(b, bits);
  buffer_.append(b, 8);
}

void Archive::WriteRect(const CRect& r) {
  char b[16];
  PutLittleEndian(b, static_cast<uint32_t>(r.left));
  PutLittleEndian(b + 4, static_cast<uint32_t>(r.top));
  PutLittleEndian(b + 8, static_cast<uint32_t>(r.right));
  PutLittleEndian(b + 12, static_cast<uint32_t>(r.bottom));
  buffer_.append(b, 16);
}

void Archive::WriteBytes(const void* data, size_t n) {
  buffer_.append(static_cast<const char*>(data), n);
}

uint8_t Archive::ReadByte() {
  Need(1);
  return static_cast<uint8_t>(buffer_[pos_++]);
}

uint16_t Archive::ReadWord() {
  Need(2);
  // The bytes are made unsigned first: where char is signed, a byte from 0x80 up would otherwise
  // extend its sign over the high bits.
  uint16_t v = static_cast<uint16_t>(static_cast<uint8_t>(buffer_[pos_]) |
                                     (static_cast<uint8_t>(buffer_[pos_ + 1]) << 8));
  pos_ += 2;
  return v;
}

uint32_t Archive::ReadDword() {
  Need(4);
  uint32_t v = 0;
  // Widened before the shift, since a byte from 0x80 up shifted by 24 would not fit a signed int.
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(buffer_[pos_ + i])) << (8 * i);
  pos_ += 4;
  return v;
}

double Archive::ReadDouble() {
  Need(8);
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(static_cast<uint8_t>(buffer_[pos_ + i])) << (8 * i);
  pos_ += 8;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

CRect Archive::ReadRect() {
  CRect r;
  r.left = ReadInt();
  r.top = ReadInt();
  r.right = ReadInt();
  r.bottom = ReadInt();
  return r;
}

void Archive::ReadBytes(void* data, size_t n) {
  Need(n);
  std::memcpy(data, buffer_.data() + pos_, n);
  pos_ += n;
}

std::string Archive::ReadBytes(size_t n) {
  Need(n);
  std::string out = buffer_.substr(pos_, n);
  pos_ += n;
  return out;
}

void Archive::Skip(size_t n) {
  Need(n);
  pos_ += n;
}

void Archive::WriteString(std::string_view s) {
  size_t n = s.size();
  // 255 is the escape byte, so lengths from 255 on need the word form: 300 is written as FF 2C 01.
  // The word 0xFFFE marks wide strings when reading, so lengths 65,534 and up take the 4-byte
  // form.
  if (n < 255) {
    WriteByte(static_cast<uint8_t>(n));
  } else if (n < 0xFFFE) {
    WriteByte(0xFF);
    WriteWord(static_cast<uint16_t>(n));
  } else {
    WriteByte(0xFF);
    WriteWord(0xFFFF);
    WriteDword(static_cast<uint32_t>(n));
  }
  WriteBytes(s.data(), n);
}

std::string Archive::ReadString() {
  // The length prefix; a 0xFFFE word marks a string of 16-bit characters,
  // whose own length follows.
  bool wide = false;
  uint32_t n = ReadByte();
  if (n == 0xFF) {
    n = ReadWord();
    if (n == 0xFFFE) {
      wide = true;
      // The wide marker holds no length; a fresh prefix starts here, with the same 1, 2 and 4 byte
      // steps.
      n = ReadByte();
      if (n == 0xFF) {
        n = ReadWord();
        if (n == 0xFFFF) n = ReadDword();
      }
    } else if (n == 0xFFFF) {
      n = ReadDword();
    }
  }
  if (!wide) return ReadBytes(n);
  // A wide character takes two bytes. Halving what is left avoids overflow in n * 2, and a damaged
  // length is refused before reserve asks for the memory.
  if (n > Remaining() / 2) ThrowEnd(static_cast<size_t>(n) * 2);
  std::string out;
  out.reserve(n);
  for (uint32_t i = 0; i < n; ++i) {
    uint16_t c = ReadWord();
    // The result has one byte per character: 0xE9 is kept, 0x20AC becomes '?'.
    out.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
  }
  return out;
}

void Archive::WriteStringArray(const std::vector<std::string>& a) {
  WriteInt(static_cast<int32_t>(a.size()));
  for (const std::string& s : a) WriteString(s);
}

std::vector<std::string> Archive::ReadStringArray() {
  int32_t n = ReadInt();
  // Must come before the cast to size_t, which would turn -1 into a huge count.
  if (n < 0) throw ArchiveError(ArchiveError::kBadData, StrFormat("Bad string array size %d", n));
  // Every string takes at least its one-byte length: a count larger than
  // what is left cannot be right.
  if (static_cast<size_t>(n) > Remaining()) ThrowEnd(static_cast<size_t>(n));
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) out.push_back(ReadString());
  return out;
}

void Archive::WriteCount(uint32_t n) {
  // 65,535 itself takes the long form, because its word is the escape that ReadCount looks for.
  if (n < 0xFFFF) {
    WriteWord(static_cast<uint16_t>(n));
  } else {
    WriteWord(0xFFFF);
    WriteDword(n);
  }
}

uint32_t Archive::ReadCount() {
  uint16_t w = ReadWord();
  if (w != 0xFFFF) return w;
  return ReadDword();
}

void Archive::WriteClass(const ArchiveClass* cls) {
  auto it = storeMap_.find(cls);
  if (it != storeMap_.end()) {
    uint32_t index = it->second;
    // The short form ends at 0x7FFE. Index 0x7FFF with the class bit would give 0xFFFF, the tag of
    // a new class.
    if (index < kBigObjectTag) {
      WriteWord(static_cast<uint16_t>(kClassTag | index));
    } else {
      WriteWord(kBigObjectTag);
      WriteDword(kBigClassTag | index);
    }
    return;
  }
  WriteWord(kNewClassTag);
  WriteWord(cls->schema);
  size_t len = std::strlen(cls->name);
  WriteWord(static_cast<uint16_t>(len));
  WriteBytes(cls->name, len);
  // The class takes its index after its introduction and before the object's own, the order in
  // which ReadObject fills loadMap_.
  storeMap_[cls] = mapCount_++;
}

void Archive::WriteObject(const ArchiveObject* obj) {
  if (!obj) {
    WriteWord(kNullTag);
    return;
  }
  // Objects are known by address, so they must stay alive until storing ends; another object at a
  // reused address would be written as a reference to the old one.
  auto it = storeMap_.find(obj);
  if (it != storeMap_.end()) {
    uint32_t index = it->second;
    if (index < kBigObjectTag) {
      WriteWord(static_cast<uint16_t>(index));
    } else {
      WriteWord(kBigObjectTag);
      WriteDword(index);
    }
    return;
  }
  WriteClass(&obj->GetArchiveClass());
  // Numbered before Serialize, so an object that points back to this one writes an index instead
  // of recursing without end. In a new archive the first class gets 1 and its object 2; the next
  // object of that class, if not nested in the first, is tagged 0x8001 and gets 3.
  storeMap_[obj] = mapCount_++;
  // Serialize is a writer here; the object itself is not changed.
  const_cast<ArchiveObject*>(obj)->Serialize(*this);
}

ArchiveObject* Archive::ReadObject(const ArchiveClass* expected) {
  uint16_t tag = ReadWord();
  uint32_t objTag;
  if (tag == kBigObjectTag) {
    objTag = ReadDword();
  } else {
    // Moves the class bit from bit 15 to bit 31 so short and long forms can be tested alike:
    // 0x8005 becomes 0x80000005, while 5 stays 5.
    objTag = (static_cast<uint32_t>(tag & kClassTag) << 16) | (tag & ~kClassTag);
  }

  const ArchiveClass* cls = nullptr;
  // Tests the raw tag first, because 0xFFFF also has the class bit set and would pass for class
  // index 0x7FFF.
  if (tag == kNewClassTag) {
    uint16_t schema = ReadWord();
    uint16_t len = ReadWord();
    std::string name = ReadBytes(len);
    cls = FindArchiveClass(name);
    if (!cls) throw ArchiveError(ArchiveError::kBadClass, "Unknown class \"" + name + "\" in the object stream");
    if (schema != cls->schema) {
      throw ArchiveError(ArchiveError::kBadSchema,
                         StrFormat("Class %s has schema %u in the file, %u expected", cls->name,
                                   static_cast<unsigned>(schema), static_cast<unsigned>(cls->schema)));
    }
    loadMap_.push_back(LoadEntry{cls, nullptr});
    ++mapCount_;
  } else if (objTag & kBigClassTag) {
    uint32_t index = objTag & ~kBigClassTag;
    // The entry must hold a class: index 0, an index not yet given out and the index of an object
    // are all refused.
    if (index == 0 || index >= loadMap_.size() || !loadMap_[index].cls || loadMap_[index].obj) {
      throw ArchiveError(ArchiveError::kBadIndex, StrFormat("Bad class index %u in the object stream", index));
    }
    cls = loadMap_[index].cls;
  } else {
    // A reference to an object read before, or the null object.
    if (objTag == kNullTag) return nullptr;
    // An object still inside its Serialize is found here too, so a back reference may return a
    // pointer to an object that is only partly filled.
    if (objTag >= loadMap_.size() || !loadMap_[objTag].obj) {
      throw ArchiveError(ArchiveError::kBadIndex, StrFormat("Bad object index %u in the object stream", objTag));
    }
    ArchiveObject* obj = loadMap_[objTag].obj;
    if (expected && !obj->GetArchiveClass().IsDerivedFrom(expected)) {
      throw ArchiveError(ArchiveError::kBadClass, "Object of the wrong class in the object stream");
    }
    return obj;
  }

  // Checked before create, so a class mismatch leaves no new object to free.
  if (expected && !cls->IsDerivedFrom(expected)) {
    throw ArchiveError(ArchiveError::kBadClass,
                       StrFormat("Object of class %s where %s was expected", cls->name, expected->name));
  }
  ArchiveObject* obj = cls->create();
  // Recorded before Serialize runs: if that throws, CreatedObjects still lists the object, and
  // back references from its contents can be resolved.
  created_.push_back(obj);
  loadMap_.push_back(LoadEntry{nullptr, obj});
  ++mapCount_;
  obj->Serialize(*this);
  return obj;
}

}  // namespace vorplex

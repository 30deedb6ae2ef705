// A byte builder for R12 drawings: the header at its fixed offsets, the
// table records at their locators, the entity section, the block section
// and the section directory 150 bytes before the end of the file.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace r12test {

using Bytes = std::vector<uint8_t>;

inline void Put8(Bytes& b, int v) { b.push_back(static_cast<uint8_t>(v & 0xFF)); }
inline void Put16(Bytes& b, int v) {
  Put8(b, v);
  Put8(b, v >> 8);
}
inline void Put32(Bytes& b, int64_t v) {
  for (int i = 0; i < 4; ++i) Put8(b, static_cast<int>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF));
}
inline void PutD(Bytes& b, double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, 8);
  for (int i = 0; i < 8; ++i) Put8(b, static_cast<int>((bits >> (8 * i)) & 0xFF));
}
inline void PutName(Bytes& b, const std::string& name, size_t size) {
  for (size_t i = 0; i < size; ++i) Put8(b, i < name.size() ? name[i] : 0);
}
inline void Poke16(Bytes& b, size_t at, int v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
inline void PokeD(Bytes& b, size_t at, double d) {
  Bytes t;
  PutD(t, d);
  std::memcpy(b.data() + at, t.data(), 8);
}

// One entity: the common header from its fields, then the body.
struct Entity {
  int type = 1;
  int flags = 0;
  int layer = 0;
  int options = 0;
  int extra = -1;  // the extra flag byte when flags has 0x40
  int colour = 0;
  int linetype = 0;
  double elevation = 0.0;
  double thickness = 0.0;
  int paper = 0;
  Bytes handleBytes;  // written with flags 0x20
  Bytes eedBytes;     // written when the extra flags have 0x02
  int lengthOverride = -99999;  // a length to write instead of the true one
  Bytes body;

  Entity& D(double v) { PutD(body, v); return *this; }
  Entity& S16(int v) { Put16(body, v); return *this; }
  Entity& U8(int v) { Put8(body, v); return *this; }
  Entity& Text(const std::string& t) {
    Put16(body, static_cast<int>(t.size()));
    body.insert(body.end(), t.begin(), t.end());
    return *this;
  }

  Bytes Encode() const {
    Bytes b;
    Put8(b, type);
    Put8(b, flags);
    Put16(b, 0);
    Put16(b, layer);
    Put8(b, options & 0xFF);
    Put8(b, (options >> 8) & 0xFF);
    if (flags & 0x40) Put8(b, extra < 0 ? 0 : extra);
    if ((flags & 0x40) && (extra & 0x02)) {
      Put16(b, static_cast<int>(eedBytes.size()));
      b.insert(b.end(), eedBytes.begin(), eedBytes.end());
    }
    if (flags & 0x01) Put8(b, colour);
    if (flags & 0x02) Put16(b, linetype);
    const bool noElevation = type == 1 || type == 2 || type == 21 || type == 22;
    if ((flags & 0x04) && !noElevation) PutD(b, elevation);
    if (flags & 0x08) PutD(b, thickness);
    if (flags & 0x20) {
      Put8(b, static_cast<int>(handleBytes.size()));
      b.insert(b.end(), handleBytes.begin(), handleBytes.end());
    }
    if ((flags & 0x40) && (extra & 0x04)) Put16(b, paper);
    b.insert(b.end(), body.begin(), body.end());
    Poke16(b, 2, lengthOverride != -99999 ? lengthOverride : static_cast<int>(b.size()));
    return b;
  }
};

inline Entity Line(double x1, double y1, double z1, double x2, double y2, double z2) {
  Entity e;
  e.type = 1;
  e.D(x1).D(y1).D(z1).D(x2).D(y2).D(z2);
  return e;
}
inline Entity Line2d(double x1, double y1, double x2, double y2) {
  Entity e;
  e.type = 1;
  e.flags = 0x04;
  e.D(x1).D(y1).D(x2).D(y2);
  return e;
}
// A jump entry to a file offset.
inline Entity Jump(int64_t target) {
  Entity e;
  e.type = 18;
  e.layer = static_cast<int>(target & 0xFFFF);
  e.options = static_cast<int>((target >> 16) & 0xFFFF);
  return e;
}
inline Entity Simple(int type, int length = 8) {
  Entity e;
  e.type = type;
  e.lengthOverride = length;
  return e;
}

struct Block {
  std::string name;
  int flags = 0;
  std::vector<Entity> entities;  // between the BLOCK and the ENDBLK entity
};

class Builder {
 public:
  static constexpr int kHeaderEnd = 1724;

  Builder() : header_(kHeaderEnd, 0) {
    std::memcpy(header_.data(), "AC1009", 6);
    PokeD(header_, 427, 0.18);
    PokeD(header_, 435, 0.0625);
  }

  Bytes& header() { return header_; }
  std::vector<Entity>& entities() { return entities_; }

  Builder& Layer(const std::string& name, int colour, int linetypeIndex) {
    Bytes& r = Table(1);
    RecordStart(r, 0, name);
    Put16(r, colour);
    Put16(r, linetypeIndex);
    Put16(r, 0);
    ++counts_[1];
    return *this;
  }
  Builder& Style(const std::string& name, const std::string& font) {
    Bytes& r = Table(2);
    RecordStart(r, 5, name);
    PutD(r, 0.0);
    PutD(r, 1.0);
    PutD(r, 0.0);
    Put8(r, 0);
    PutD(r, 0.2);
    PutName(r, font, 128);
    Put16(r, 0);
    ++counts_[2];
    return *this;
  }
  Builder& Linetype(const std::string& name, const std::vector<double>& dashes, int countOverride = -1) {
    Bytes& r = Table(3);
    RecordStart(r, 0, name);
    PutName(r, name + " line", 48);
    Put8(r, 'A');
    Put8(r, countOverride >= 0 ? countOverride : static_cast<int>(dashes.size()));
    double total = 0;
    for (double d : dashes) total += d < 0 ? -d : d;
    PutD(r, total);
    for (size_t i = 0; i < 12; ++i) PutD(r, i < dashes.size() ? dashes[i] : 0.0);
    Put16(r, 0);
    ++counts_[3];
    return *this;
  }
  Builder& Appid(const std::string& name) {
    Bytes& r = Table(7);
    RecordStart(r, 0, name);
    Put16(r, 0);
    ++counts_[7];
    return *this;
  }
  Builder& AddBlock(const Block& b) {
    blocks_.push_back(b);
    return *this;
  }
  // Table record counts written in the directory instead of the true ones.
  void OverrideCount(int table, int count) { countOverride_[table] = count; }
  // A jump entry at the end of the entity section back to its first entity.
  void AddJumpToStart() { jumpToStart_ = true; }

  // Offsets known once Build has run.
  int32_t entitiesStart() const { return kHeaderEnd; }

  Bytes Build() const {
    Bytes file = header_;
    // Entity section.
    const int64_t entitiesStart = static_cast<int64_t>(file.size());
    for (const Entity& e : entities_) Append(file, e.Encode());
    if (jumpToStart_) {
      Bytes j;
      Put8(j, 18);
      Put8(j, 0);
      Put16(j, 8);
      Put32(j, entitiesStart);
      Append(file, j);
    }
    const int64_t entitiesEnd = static_cast<int64_t>(file.size());
    // Block section: each block's BLOCK entity, its entities and ENDBLK.
    const int64_t blockBase = static_cast<int64_t>(file.size());
    std::vector<int64_t> blockOffsets;
    for (const Block& b : blocks_) {
      blockOffsets.push_back(static_cast<int64_t>(file.size()) - blockBase);
      Entity block;
      block.type = 12;
      block.D(0.0).D(0.0);
      Append(file, block.Encode());
      for (const Entity& e : b.entities) Append(file, e.Encode());
      Append(file, Simple(13).Encode());
    }
    // Tables.
    int64_t offsets[9] = {};
    Bytes blockTable;
    for (size_t i = 0; i < blocks_.size(); ++i) {
      Put8(blockTable, blocks_[i].flags);
      PutName(blockTable, blocks_[i].name, 32);
      Put16(blockTable, 0);
      Put32(blockTable, blockOffsets[i]);
      for (int k = 0; k < 6; ++k) Put8(blockTable, 0);
    }
    offsets[0] = static_cast<int64_t>(file.size());
    Append(file, blockTable);
    for (int t = 1; t < 9; ++t) {
      offsets[t] = static_cast<int64_t>(file.size());
      Append(file, tables_[t]);
    }
    // Directory 150 bytes before the end.
    Bytes dir;
    Put32(dir, entitiesStart);
    Put32(dir, entitiesEnd);
    Put32(dir, blockBase);
    Put32(dir, 0);
    for (int k = 0; k < 12; ++k) Put8(dir, 0);
    for (int t = 0; t < 9; ++t) {
      Put16(dir, t + 1);
      Put16(dir, 0);
      const int count = t == 0 ? static_cast<int>(blocks_.size()) : counts_[t];
      Put16(dir, countOverride_[t] != -99999 ? countOverride_[t] : count);
      Put32(dir, offsets[t]);
    }
    dir.resize(150, 0);
    Append(file, dir);
    return file;
  }

 private:
  static void Append(Bytes& to, const Bytes& from) { to.insert(to.end(), from.begin(), from.end()); }
  Bytes& Table(int t) { return tables_[t]; }
  static void RecordStart(Bytes& r, int flags, const std::string& name) {
    Put8(r, flags);
    PutName(r, name, 32);
    Put16(r, 0);
  }

  Bytes header_;
  std::vector<Entity> entities_;
  std::vector<Block> blocks_;
  Bytes tables_[9];
  int counts_[9] = {};
  int countOverride_[9] = {-99999, -99999, -99999, -99999, -99999, -99999, -99999, -99999, -99999};
  bool jumpToStart_ = false;
};

// The builder with the usual tables: layers "0" and "WALLS", the styles
// "STANDARD" and "NARROW", the linetypes "CONTINUOUS" and "DASHED".
inline Builder Standard() {
  Builder b;
  b.Layer("0", 7, 0).Layer("WALLS", -3, 1);
  b.Style("STANDARD", "txt").Style("NARROW", "romans");
  b.Linetype("CONTINUOUS", {}).Linetype("DASHED", {0.5, -0.25});
  b.Appid("ACAD");
  return b;
}

}  // namespace r12test

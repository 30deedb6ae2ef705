// A DWG R2000 drawing built object by object, for the tests and the
// benchmarks: R2000 objects, entity common data, table and block records,
// LINEs, and the file with its sections and handle pages.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bits_builder.h"
#include "header_fixture.h"

namespace dwg13test {

// One R2000 object: type, data after the own handle, handle references.
inline std::vector<uint8_t> Object(int type, uint64_t own, const BitWriter& data,
                            const BitWriter& handles) {
  BitWriter head;
  head.BS(type);
  BitWriter rest;
  rest.H(0, own);
  rest.Append(data);
  const uint64_t bits = head.BitCount() + 32 + rest.BitCount();
  BitWriter all;
  all.Append(head);
  all.RL(uint32_t(bits));
  all.Append(rest);
  all.Append(handles);
  std::vector<uint8_t> out;
  const size_t size = all.bytes().size();
  out.push_back(uint8_t(size & 0xFF));
  out.push_back(uint8_t(size >> 8));
  out.insert(out.end(), all.bytes().begin(), all.bytes().end());
  out.push_back(0xC1);
  out.push_back(0xC2);
  return out;
}

struct EntityLink {
  int mode = 2;           // entity mode
  bool noLinks = false;   // no previous and next handles
  unsigned nextCode = 6;  // the next-entity reference
  uint64_t next = 0;
  unsigned lineweightByte = 0x1D;
  unsigned linetypeFlags = 0;  // 00 BYLAYER ... 11 a handle follows
};

// The common data of an R2000 entity (after the own handle) and its
// common handles.
inline void EntityCommon(BitWriter& d, BitWriter& h, const EntityLink& l, uint64_t layer) {
  d.BS(0);       // no extended data
  d.Bit(0);      // no graphics
  d.BitsN(unsigned(l.mode), 2);
  d.BS(0);       // reactors
  d.Bit(l.noLinks ? 1 : 0);
  d.BS(256);     // colour BYLAYER
  d.BD(1.0);
  d.Bit((l.linetypeFlags >> 1) & 1);
  d.BitsN(((l.linetypeFlags & 1) << 2), 3);
  d.BS(0);
  d.BitsN(l.lineweightByte, 8);
  if (l.mode == 0) h.H(4, 0x1F);
  h.H(3, 0);  // extension dictionary
  if (!l.noLinks) {
    h.H(6, 0);
    h.H(l.nextCode, l.next);
  }
  h.H(5, layer);
  if (l.linetypeFlags == 3) h.H(5, 0x16);
}

// The handles section of (handle, offset) pairs in handle order: pages of
// at most 2000 bytes of pairs, each starting its handle and offset
// differences afresh and ending with a 2-byte check value, then an empty
// page.
inline std::vector<uint8_t> HandlesSection(const std::vector<std::pair<uint64_t, int64_t>>& entries, uint8_t check) {
  std::vector<uint8_t> handles;
  std::vector<uint8_t> page;
  uint64_t lastH = 0;
  int64_t lastOff = 0;
  auto flush = [&] {
    handles.push_back(uint8_t((page.size() + 2) >> 8));
    handles.push_back(uint8_t((page.size() + 2) & 0xFF));
    handles.insert(handles.end(), page.begin(), page.end());
    handles.push_back(check);
    handles.push_back(check);
    page.clear();
    lastH = 0;
    lastOff = 0;
  };
  auto pair = [&](uint64_t h, int64_t off) {
    std::vector<uint8_t> out;
    uint64_t dh = h - lastH;
    do {
      uint8_t b = uint8_t(dh & 0x7F);
      dh >>= 7;
      if (dh) b |= 0x80;
      out.push_back(b);
    } while (dh);
    const int64_t doff = off - lastOff;
    const bool neg = doff < 0;
    uint64_t m = uint64_t(neg ? -doff : doff);
    while (m >= 0x40) {
      out.push_back(uint8_t(0x80 | (m & 0x7F)));
      m >>= 7;
    }
    out.push_back(uint8_t(m | (neg ? 0x40 : 0)));
    return out;
  };
  for (const auto& [h, off] : entries) {
    std::vector<uint8_t> p = pair(h, off);
    if (page.size() + p.size() > 2000) {
      flush();
      p = pair(h, off);  // again, against the fresh page start
    }
    page.insert(page.end(), p.begin(), p.end());
    lastH = h;
    lastOff = off;
  }
  flush();
  handles.insert(handles.end(), {0x00, 0x02, check, check});
  return handles;
}

struct Builder {
  std::map<uint64_t, std::vector<uint8_t>> objects;
  std::vector<uint64_t> leaveOutOfMap;
  dwg13test::R2000Values header;

  void LayerControl(std::vector<uint64_t> layers) {
    BitWriter d, h;
    d.BS(0);
    d.BL(0);
    d.BL(int32_t(layers.size()));
    h.H(4, 0);
    h.H(3, 0);
    for (uint64_t l : layers) h.H(2, l);
    objects[2] = Object(50, 2, d, h);
  }
  void Layer(uint64_t handle, const std::string& name, int colour, unsigned valuesWord) {
    BitWriter d, h;
    d.BS(0);
    d.BL(0);
    d.T(name);
    d.Bit(1);
    d.BS(0);
    d.Bit(0);
    d.BS(int(valuesWord));
    d.BS(colour);
    h.H(4, 2);
    h.H(3, 0);
    h.H(5, 0);
    h.H(5, 0);
    h.H(5, 0x16);
    objects[handle] = Object(51, handle, d, h);
  }
  void BlockControl(std::vector<uint64_t> named = {}) {
    BitWriter d, h;
    d.BS(0);
    d.BL(0);
    d.BL(int32_t(named.size()));
    h.H(4, 0);
    h.H(3, 0);
    for (uint64_t n : named) h.H(2, n);
    h.H(3, 0x1F);
    h.H(3, 0x1B);
    objects[1] = Object(48, 1, d, h);
  }
  void BlockHeader(uint64_t handle, const std::string& name, uint64_t block, uint64_t first,
                   uint64_t last, uint64_t endblk) {
    BitWriter d, h;
    d.BS(0);
    d.BL(0);
    d.T(name);
    d.Bit(0);  // 64-flag
    d.BS(0);   // xref index + 1
    for (int i = 0; i < 6; ++i) d.Bit(0);
    d.P3(0, 0, 0);
    d.T("");
    d.RC(0);
    d.T("");
    d.BL(0);
    h.H(4, 1);
    h.H(3, 0);
    h.H(5, 0);
    h.H(3, block);
    h.H(4, first);
    h.H(4, last);
    h.H(3, endblk);
    h.H(5, 0x22);
    objects[handle] = Object(49, handle, d, h);
  }
  void BlockEnds(uint64_t block, uint64_t endblk, const std::string& name) {
    EntityLink l;
    l.mode = 0;
    l.noLinks = true;
    BitWriter d, h;
    EntityCommon(d, h, l, 0x10);
    d.T(name);
    objects[block] = Object(4, block, d, h);
    BitWriter d2, h2;
    EntityCommon(d2, h2, l, 0x10);
    objects[endblk] = Object(5, endblk, d2, h2);
  }
  void Line(uint64_t handle, double x0, double y0, double x1, double y1, const EntityLink& l) {
    BitWriter d, h;
    EntityCommon(d, h, l, 0x10);
    d.Bit(1);  // z are zero
    d.RD(x0);
    d.BitsN(3, 2);
    d.RD(x1);
    d.RD(y0);
    d.BitsN(3, 2);
    d.RD(y1);
    d.Bit(1);
    d.Bit(1);
    objects[handle] = Object(19, handle, d, h);
  }
  // A sound drawing: one layer, model space with three LINEs, an empty
  // paper space.
  void Standard() {
    LayerControl({0x10});
    Layer(0x10, "0", 7, 0);
    BlockControl();
    BlockHeader(0x1F, "*Model_Space", 0x20, 0x40, 0x42, 0x21);
    BlockHeader(0x1B, "*Paper_Space", 0x1C, 0, 0, 0x1D);
    BlockEnds(0x20, 0x21, "*Model_Space");
    BlockEnds(0x1C, 0x1D, "*Paper_Space");
    for (int i = 0; i < 3; ++i) {
      EntityLink l;
      Line(0x40 + uint64_t(i), i, 0, i, 10, l);
    }
  }

  std::vector<uint8_t> File() const {
    std::vector<uint8_t> f(0x80, 0);
    std::memcpy(f.data(), "AC1015", 6);
    auto headerSection = dwg13test::R2000Section(header);
    std::vector<uint8_t> classes(16, 0x8D);
    dwg13test::PutRL(classes, 16, 4);
    classes.push_back(0);
    classes.push_back(0);
    const size_t h0 = f.size();
    f.insert(f.end(), headerSection.begin(), headerSection.end());
    const size_t c0 = f.size();
    f.insert(f.end(), classes.begin(), classes.end());
    std::map<uint64_t, int64_t> offsets;
    for (auto& [h, bytes] : objects) {
      offsets[h] = int64_t(f.size());
      f.insert(f.end(), bytes.begin(), bytes.end());
    }
    std::vector<std::pair<uint64_t, int64_t>> mapped;
    for (auto& [h, off] : offsets) {
      bool skip = false;
      for (uint64_t x : leaveOutOfMap) skip = skip || x == h;
      if (!skip) mapped.push_back({h, off});
    }
    const std::vector<uint8_t> handles = HandlesSection(mapped, 0);
    const size_t m0 = f.size();
    f.insert(f.end(), handles.begin(), handles.end());
    f.insert(f.end(), 16, 0x95);  // what follows the sections
    struct {
      size_t at, seeker, size;
    } loc[] = {{25, h0, headerSection.size()}, {34, c0, classes.size()}, {43, m0, handles.size()}};
    for (auto& l : loc) {
      f[l.at] = uint8_t((l.at - 25) / 9);
      dwg13test::PutRL(f, l.at + 1, uint32_t(l.seeker));
      dwg13test::PutRL(f, l.at + 5, uint32_t(l.size));
    }
    return f;
  }
};

}  // namespace dwg13test

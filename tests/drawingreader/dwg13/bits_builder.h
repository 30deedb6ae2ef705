// Test-side helpers that lay out DWG bit streams by hand.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace dwg13test {

// Bytes from a string of '0' and '1' (anything else is ignored); the last
// byte is padded with zero bits.
inline std::vector<uint8_t> Bits(const std::string& s) {
  std::vector<uint8_t> out;
  int n = 0;
  for (char c : s) {
    if (c != '0' && c != '1') continue;
    if (n % 8 == 0) out.push_back(0);
    if (c == '1') out.back() |= uint8_t(0x80 >> (n % 8));
    ++n;
  }
  return out;
}

// The eight bits of a byte, highest first.
inline std::string B8(unsigned v) {
  std::string s;
  for (int i = 7; i >= 0; --i) s += ((v >> i) & 1) ? '1' : '0';
  return s;
}

// A small bit writer for building whole sections and objects.  It is kept
// apart from the reader: it knows only the coded forms.
class BitWriter {
 public:
  void Bit(unsigned b) {
    if (n_ % 8 == 0) bytes_.push_back(0);
    if (b) bytes_.back() |= uint8_t(0x80 >> (n_ % 8));
    ++n_;
  }
  void BitsN(uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i) Bit(unsigned((v >> i) & 1));
  }
  void RC(unsigned v) { BitsN(v & 0xFF, 8); }
  void RS(int v) {
    RC(unsigned(v) & 0xFF);
    RC((unsigned(v) >> 8) & 0xFF);
  }
  void RL(uint32_t v) {
    for (int i = 0; i < 4; ++i) RC((v >> (8 * i)) & 0xFF);
  }
  void RD(double d) {
    uint64_t v;
    std::memcpy(&v, &d, 8);
    for (int i = 0; i < 8; ++i) RC(unsigned((v >> (8 * i)) & 0xFF));
  }
  void BS(int v) {
    if (v == 0) {
      BitsN(2, 2);
    } else if (v == -1 || v == 256) {
      BitsN(3, 2);
    } else if (v > 0 && v < 256) {
      BitsN(1, 2);
      RC(unsigned(v));
    } else {
      BitsN(0, 2);
      RS(v);
    }
  }
  void BL(int32_t v) {
    if (v == 0) {
      BitsN(2, 2);
    } else if (v > 0 && v < 256) {
      BitsN(1, 2);
      RC(unsigned(v));
    } else {
      BitsN(0, 2);
      RL(uint32_t(v));
    }
  }
  void BD(double d) {
    if (d == 0.0) {
      BitsN(2, 2);
    } else if (d == 1.0) {
      BitsN(1, 2);
    } else {
      BitsN(0, 2);
      RD(d);
    }
  }
  void P3(double x, double y, double z) {
    BD(x);
    BD(y);
    BD(z);
  }
  void H(unsigned code, uint64_t h) {
    BitsN(code, 4);
    int n = 0;
    for (uint64_t t = h; t; t >>= 8) ++n;
    BitsN(unsigned(n), 4);
    for (int i = n - 1; i >= 0; --i) RC(unsigned((h >> (8 * i)) & 0xFF));
  }
  void T(const std::string& s) {
    BS(int(s.size()));
    for (char c : s) RC(uint8_t(c));
  }
  void Append(const BitWriter& o) {
    for (uint64_t i = 0; i < o.n_; ++i) Bit((o.bytes_[i / 8] >> (7 - i % 8)) & 1);
  }
  uint64_t BitCount() const { return n_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  uint64_t n_ = 0;
};

inline void PutRL(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  if (v.size() < at + 4) v.resize(at + 4, 0);
  for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(x >> (8 * i));
}

}  // namespace dwg13test

// Table entry and dictionary objects built by hand: the head every entry
// object begins with around a kind's data, and the object loaded whole.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bits_builder.h"
#include "drawingreader/dwg13/file_structure.h"
#include "drawingreader/model/pool.h"

namespace dwg13test {

using tolvex::MemoryPool;
using tolvex::dwg13::DwgObject;
using tolvex::dwg13::MemorySource;

// An entry object: the head (type, own handle, no extended data, the data
// size in bits, reactor count, name), the kind's data, the handles.
inline std::vector<uint8_t> Entry(bool r2000, int type, uint64_t own, const std::string& name,
                           const BitWriter& data, const BitWriter& handles, bool reactorsLong = false) {
  BitWriter before, after;
  before.BS(type);
  if (!r2000) {
    before.H(0, own);
    before.BS(0);
  }
  if (r2000) {
    after.H(0, own);
    after.BS(0);
  }
  if (r2000 || reactorsLong) {
    after.BL(0);
  } else {
    after.BS(0);
  }
  after.T(name);
  after.Append(data);
  const uint64_t bits = before.BitCount() + 32 + after.BitCount();
  BitWriter all;
  all.Append(before);
  all.RL(uint32_t(bits));
  all.Append(after);
  all.Append(handles);
  const std::vector<uint8_t>& body = all.bytes();
  std::vector<uint8_t> out(2 + body.size() + 4, 0);
  out[0] = uint8_t(body.size() & 0xFF);
  out[1] = uint8_t(body.size() >> 8);
  for (size_t i = 0; i < body.size(); ++i) out[2 + i] = body[i];
  return out;
}

struct Loaded {
  std::vector<uint8_t> bytes;
  MemorySource src{nullptr, 0};
  DwgObject object;
  MemoryPool pool;
  explicit Loaded(std::vector<uint8_t> b) : bytes(std::move(b)), src(bytes.data(), bytes.size()) {
    EXPECT_TRUE(LoadObject(src, 0, object));
  }
};

}  // namespace dwg13test

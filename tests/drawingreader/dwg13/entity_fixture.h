// Entity objects built by hand for the object-reader tests: the frame and
// common data around a class's values, and one read of the object.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "bits_builder.h"
#include "drawingreader/dwg13/entity_objects.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/pool.h"

namespace dwg13test {

using namespace tolvex;
using namespace tolvex::dwg13;

// DD: code 00 keeps the default, code 11 gives a whole RD.
inline void DD(BitWriter& w, double value, double deflt) {
  if (value == deflt) {
    w.BitsN(0, 2);
  } else {
    w.BitsN(3, 2);
    w.RD(value);
  }
}

// The object bytes around a body that begins with the type: the MS size
// before it and room for the check value after it.
inline std::vector<uint8_t> Framed(const BitWriter& all) {
  const auto& body = all.bytes();
  std::vector<uint8_t> out(2 + body.size() + 4, 0);
  out[0] = uint8_t(body.size() & 0xFF);
  out[1] = uint8_t(body.size() >> 8);
  std::memcpy(out.data() + 2, body.data(), body.size());
  return out;
}

// A model-space entity without links on layer 0x10, BYLAYER linetype:
// `data` holds the class values, `own` the handles after the common ones.
inline std::vector<uint8_t> Entity(bool r2000, int type, const BitWriter& data, const BitWriter& own) {
  BitWriter head;  // from the type to the class data, without the data size
  head.BS(type);
  if (!r2000) head.H(0, 0x50);
  BitWriter common;
  if (r2000) common.H(0, 0x50);
  common.BS(0);   // no extended data
  common.Bit(0);  // no graphics
  BitWriter mode;
  mode.BitsN(2, 2);  // model space
  mode.BS(0);        // reactors
  if (r2000) {
    mode.Bit(1);  // no links
    mode.BS(7);   // colour
    mode.BD(1.0);
    mode.BitsN(0, 2);  // linetype BYLAYER
    mode.BitsN(0, 2);  // plot style BYLAYER
    mode.BS(0);
    mode.RC(0);  // lineweight
  } else {
    mode.Bit(1);  // linetype BYLAYER
    mode.Bit(1);  // no links
    mode.BS(7);
    mode.BD(1.0);
    mode.BS(0);
  }
  BitWriter all;
  const uint64_t bits = head.BitCount() + 32 + common.BitCount() + mode.BitCount() + data.BitCount();
  all.Append(head);
  if (r2000) {
    all.RL(uint32_t(bits));
    all.Append(common);
  } else {
    all.Append(common);
    all.RL(uint32_t(bits));
  }
  all.Append(mode);
  all.Append(data);
  all.H(3, 0);     // extension dictionary
  all.H(5, 0x10);  // layer
  all.Append(own);
  return Framed(all);
}

struct Read {
  std::vector<uint8_t> bytes;
  std::unique_ptr<MemorySource> src;
  DwgObject object;
  MemoryPool pool;
  EntityObject* entity = nullptr;
  bool classRead = false;
  bool dataEndedAtHandles = false;  // the class values took exactly their bits
  bool failed = false;
};

inline void ReadEntity(Read& x, bool r2000) {
  x.src = std::make_unique<MemorySource>(x.bytes.data(), x.bytes.size());
  ASSERT_TRUE(LoadObject(*x.src, 0, x.object));
  EntityFrame f(x.object, r2000 ? DwgRelease::kR2000 : DwgRelease::kR13, &x.pool);
  ReadEntityStart(f);
  x.entity = NewEntityObject(x.pool, f.type);
  ASSERT_NE(x.entity, nullptr);
  ReadCommonData(f, x.entity);
  x.classRead = ReadEntityClassData(f, x.entity);
  x.dataEndedAtHandles = x.object.reader.BitPosition() == f.handleBit;
  ReadCommonHandles(f, x.entity, ReservedLinetypes{0x15, 0x14, 0x16}, &x.pool);
  ReadEntityOwnHandles(f, x.entity);
  x.failed = x.object.reader.failed();
}

}  // namespace dwg13test

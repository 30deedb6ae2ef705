// The field list of the header variables: for every value its place in
// HeaderVariables and in the caller's record, its initial value, and how
// each file form holds it (DXF name and reading, R12 byte offset, R13 and
// R2000 position in the header bit stream).  The defaults, the record copy
// and every header reader work from this one list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>

#include "drawingreader/model/header.h"

namespace tolvex {

// How a value is stored.
enum class ValueType : uint8_t {
  kNone,
  kReal,       // double
  kFlag,       // uint8_t
  kChar,       // int8_t
  kShort,      // int16_t
  kLong,       // int32_t
  kText,       // const char*
  kHandle,     // DwgHandle
  kHandleRef,  // const DwgHandle* (the record's form of a handle)
};

// A value's place in a structure: its byte offset, type and number of
// values (3 for a point).  Empty for a value that is read and dropped.
struct FieldPlace {
  uint16_t offset = 0;
  ValueType type = ValueType::kNone;
  uint8_t count = 0;
  constexpr bool empty() const { return type == ValueType::kNone; }
};

template <typename T>
constexpr ValueType ValueTypeOf() {
  if constexpr (std::is_same_v<T, double>) return ValueType::kReal;
  else if constexpr (std::is_same_v<T, uint8_t>) return ValueType::kFlag;
  else if constexpr (std::is_same_v<T, int8_t>) return ValueType::kChar;
  else if constexpr (std::is_same_v<T, int16_t>) return ValueType::kShort;
  else if constexpr (std::is_same_v<T, int32_t>) return ValueType::kLong;
  else if constexpr (std::is_same_v<T, const char*>) return ValueType::kText;
  else if constexpr (std::is_same_v<T, DwgHandle>) return ValueType::kHandle;
  else if constexpr (std::is_same_v<T, const DwgHandle*>) return ValueType::kHandleRef;
  else static_assert(!sizeof(T), "no value type for this member");
}

template <typename Member>
constexpr FieldPlace MakePlace(size_t offset) {
  using T = std::remove_cvref_t<Member>;
  if constexpr (std::is_array_v<T>) {
    return {uint16_t(offset), ValueTypeOf<std::remove_extent_t<T>>(), uint8_t(std::extent_v<T>)};
  } else {
    return {uint16_t(offset), ValueTypeOf<T>(), 1};
  }
}

// The place of a member (or of one array element) of a structure.
#define TOLVEX_PLACE(Struct, member) \
  ::tolvex::MakePlace<decltype(std::declval<Struct&>().member)>(offsetof(Struct, member))

// The value a variable starts with; numbers in `values` (a point's
// coordinates), texts in `text`.  Variables without one start at zero.
struct HeaderInitial {
  bool given = false;
  double values[3] = {};
  const char* text = nullptr;
};

// DXF HEADER: how the groups after the "$" name are read.
enum class DxfRead : uint8_t { kNone, kReal, kPoint2, kPoint3, kShort, kByte, kText, kDate, kDropped };
struct DxfValue {
  DxfRead read = DxfRead::kNone;
  // Read only from R2000 files (DXF version 15).
  bool r2000Only = false;
  // Where the value goes when not into the row's place (the names that
  // stand for handles); for a date, where the milliseconds of the day go.
  FieldPlace to{};
};

// DWG R12: the value at a fixed offset of the file's first bytes.
enum class R12Read : uint8_t {
  kNone, kU8, kS8, kS16, kS32,
  kDouble,         // `count` doubles
  kNonZeroDouble,  // a double; zero stands for the initial value
  kText,           // up to the first zero byte, at most `count` bytes
  kSeed,           // 8 bytes, most significant first, as a handle
};
struct R12Value {
  R12Read read = R12Read::kNone;
  uint16_t offset = 0;
  uint8_t count = 1;
};

// DWG R13/R14 and R2000: the value's coding and its step in the bit
// stream (steps count from 1).  A coding reads as many values as the place
// holds.
enum class DwgRead : uint8_t {
  kNone, kB, kBS, kRC, kBL, kBD, kRD, kH,
  kT,                // a text; a null text keeps the value
  kMenuT,            // the same; a null text is reported as a missing menu
  kSkipH, kSkipT,    // passed over
  kDateFraction,     // BL milliseconds kept as R2000DateFraction
  kLineweightFlags,  // BL: the lineweight index and display switch, see the reader
  kPlotStyleH,       // H when the plot style type read before is 3, else a null handle
  kTrailingRC,       // RC, unsigned, when 8 bits are left
};
struct DwgValue {
  DwgRead read = DwgRead::kNone;
  uint16_t step = 0;
};

struct HeaderField {
  // The DXF name; null when DXF files do not name the value.
  const char* name;
  FieldPlace place;   // in HeaderVariables
  FieldPlace record;  // in HeaderVariablesRecord; empty when it has none
  HeaderInitial initial;
  DxfValue dxf;
  R12Value r12;
  DwgValue r13;  // R13 and R14
  DwgValue r2000;
};

std::span<const HeaderField> HeaderFields();

// The rows of one file form in their reading order: R12 by offset, R13 and
// R2000 by step.
enum class HeaderForm { kR12, kR13, kR2000 };
std::span<const HeaderField* const> HeaderReadOrder(HeaderForm form);

// The DXF row of a "$" name (any case); null for an unknown name.
const HeaderField* FindDxfField(const char* name);

// The values of a place, by index.
template <typename T, typename Base>
auto& ValueAt(Base& base, const FieldPlace& place, int index = 0) {
  using Byte = std::conditional_t<std::is_const_v<Base>, const char, char>;
  using Value = std::conditional_t<std::is_const_v<Base>, const T, T>;
  return reinterpret_cast<Value*>(reinterpret_cast<Byte*>(&base) + place.offset)[index];
}
// Integers of any integer place (converted as by assignment).
int64_t LoadInteger(const void* base, const FieldPlace& place, int index = 0);
void StoreInteger(void* base, const FieldPlace& place, int index, int64_t value);

}  // namespace tolvex

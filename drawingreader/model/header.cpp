// The header variables' initial values, the code page names, and the copy
// into the caller's record.
#include "drawingreader/model/header.h"

#include <cstring>

#include "drawingreader/model/header_fields.h"

namespace tolvex {

namespace {

struct CodePage {
  int16_t number;
  const char* name;
};

// The numbers have gaps (nothing for 2, 3 or 8), so a name is found by searching, not by indexing.
// Row 30 has to agree with the pair that InitHeaderDefaults sets by hand.
constexpr CodePage kCodePages[] = {
    {1, "ASCII"},      {4, "ISO8859_3"},  {5, "ISO8859_4"},  {6, "ISO8859_5"},
    {7, "ISO8859_6"},  {9, "ISO8859_8"},  {13, "DOS852"},    {14, "DOS855"},
    {15, "DOS857"},    {16, "DOS860"},    {17, "DOS861"},    {18, "DOS863"},
    {19, "DOS864"},    {20, "DOS865"},    {21, "DOS869"},    {22, "DOS932_M"},
    {23, "MAC-ROMAN"}, {24, "BIG5_M"},    {25, "KSC5601_M"}, {26, "JOHAB_M"},
    {27, "DOS866"},    {30, "ANSI_1252"}, {31, "GB2312_M"},  {37, "ANSI_874"},
    {38, "ANSI_932"},  {39, "ANSI_936"},  {40, "ANSI_949"},
};

}  // namespace

// A field whose table row gives no initial value keeps what it held before the call.
void HeaderVariables::InitHeaderDefaults() {
  std::memset(codePageName, 0, sizeof codePageName);
  std::strcpy(codePageName, "ANSI_1252");
  codePageNumber = 30;
  celweightIndex = 29;
  r2000Short = 42;
  for (const HeaderField& f : HeaderFields()) {
    if (!f.initial.given) continue;
    if (f.place.type == ValueType::kText) {
      // Only the pointer is stored, so the table's text has to outlive this object.
      ValueAt<const char*>(*this, f.place) = f.initial.text;
    } else if (f.place.type == ValueType::kReal) {
      for (int i = 0; i < f.place.count; ++i) ValueAt<double>(*this, f.place, i) = f.initial.values[i];
    } else {
      // Initial numbers are held as doubles; the cast drops any fraction, and only element 0 is
      // set.
      StoreInteger(this, f.place, 0, static_cast<int64_t>(f.initial.values[0]));
    }
  }
}

// A number without a row leaves the old name in place: 30 gives "ANSI_1252", 2 changes nothing.
// codePageNumber is not touched.
void HeaderVariables::SetCodePageName(int16_t number) {
  for (const CodePage& cp : kCodePages) {
    if (cp.number == number) {
      std::memset(codePageName, 0, sizeof codePageName);
      std::strncpy(codePageName, cp.name, sizeof codePageName - 1);
      return;
    }
  }
}

// The record borrows from this object: dwgCodePage and the handle references point into it, so
// they are valid only while it lives, and later changes show through them.
int32_t HeaderVariables::FillHeaderVariables(HeaderVariablesRecord* r, uint32_t versionWord) const {
  if (!r) return CDB_INVALID_PARAMETER;
  r->versionWord = static_cast<int32_t>(versionWord);
  // Stops at six characters, so "AC1015" is taken whole even without a terminator.
  const size_t n = strnlen(versionString, 6);
  std::memset(r->version, 0, sizeof r->version);
  std::memcpy(r->version, versionString, n);
  r->versionEnd = 0;
  r->constant146 = 1;
  r->constant148 = 5;
  r->constant662 = 0;
  r->usrtimer = 1;
  r->proxyGraphicsLow = static_cast<uint8_t>(proxygraphics & 0xFF);
  r->dwgCodePage = codePageName;
  for (const HeaderField& f : HeaderFields()) {
    const FieldPlace& to = f.record;
    switch (to.type) {
      case ValueType::kNone: break;
      case ValueType::kReal:
        // The count is the record's, so the header field must hold at least as many doubles.
        for (int i = 0; i < to.count; ++i) ValueAt<double>(*r, to, i) = ValueAt<double>(*this, f.place, i);
        break;
      case ValueType::kText: ValueAt<const char*>(*r, to) = ValueAt<const char*>(*this, f.place); break;
      case ValueType::kHandleRef: ValueAt<const DwgHandle*>(*r, to) = &ValueAt<DwgHandle>(*this, f.place); break;
      default: StoreInteger(r, to, 0, LoadInteger(this, f.place)); break;
    }
  }
  // Done after the loop so that zero replaces any third component copied there.
  r->ucsxdir[2] = 0.0;
  r->ucsydir[2] = 0.0;
  return CDB_OK;
}

}  // namespace tolvex

// The DXF HEADER section: the "$" variables and their values.
#include <cmath>
#include <cstring>

#include "drawingreader/dxf/dxf.h"
#include "drawingreader/model/header_fields.h"
#include "drawingreader/model/session.h"

namespace tolvex {

namespace {

bool Is(const char* name, const char* variable) { return CompareNoCase(name, variable) == 0; }

// In a text file any group can be read as text. In a binary file the listed ranges hold numbers or
// raw data, which must not be read as strings: a 40 gives false, a 2 or a 330 gives true.
bool IsTextCode(const DrawingStream& s, int16_t code) {
  if (!s.binary) return true;
  auto in = [code](int lo, int hi) { return code >= lo && code <= hi; };
  return !(in(10, 59) || in(60, 79) || in(90, 99) || in(110, 149) || in(160, 179) || in(210, 239) ||
           in(270, 289) || in(290, 299) || in(310, 319) || in(370, 389) || in(400, 409) ||
           in(420, 469) || in(1004, 1004) || in(1010, 1071));
}

// A numeric value whatever the group code holds it; in a binary file the
// code decides the width, so the reading stays in step.
double ReadAnyReal(DrawingSession& d, int16_t code) {
  DrawingStream& s = d.stream;
  if (!s.binary) {
    const char* t = s.ReadDxfLine();
    return t ? ParseDecimalReal(t) : 0.0;
  }
  auto in = [code](int lo, int hi) { return code >= lo && code <= hi; };
  if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059)) return s.ReadDxfDouble();
  if (in(90, 99) || in(420, 459) || code == 1071) return s.ReadDxfInt32();
  if (in(290, 299)) return static_cast<int64_t>(s.AbsolutePosition()) + 1 < s.fileSize ? s.ReadUInt8() : 0.0;
  if (IsTextCode(s, code)) {
    const char* t = s.ReadBinaryString();
    return t ? ParseDecimalReal(t) : 0.0;
  }
  if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) || in(1060, 1070))
    return s.ReadDxfInt16();
  // What is left, such as 160 to 169 or 310 to 319, gives no number here, but its bytes must be
  // passed over to reach the next group code.
  s.SkipBinaryValue(code);
  return 0.0;
}

int32_t ReadAnyInt(DrawingSession& d, int16_t code) {
  DrawingStream& s = d.stream;
  if (!s.binary) {
    const char* t = s.ReadDxfLine();
    return t ? ParseDecimalInt(t) : 0;
  }
  const double v = ReadAnyReal(d, code);
  // Written as a negation so that NaN is rejected too. Converting a double outside the range of
  // int32_t is undefined, so 3000000000.0 gives 0 instead.
  if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
  return static_cast<int32_t>(v);
}

// Returns the next group code, like the value readers below. A failed read gives -1, which ends
// the header loop, and a code that holds no text leaves the field as it was.
int16_t ReadText(DrawingSession& d, int16_t code, const char** field) {
  DrawingStream& s = d.stream;
  if (IsTextCode(s, code)) {
    const char* t = s.ReadDxfValueText();
    if (!t) return -1;
    *field = d.pool->CopyString(t);
  } else {
    s.SkipBinaryValue(code);
  }
  return s.ReadDxfGroupCode();
}

int16_t ReadReal(DrawingSession& d, int16_t code, double* field) {
  *field = ReadAnyReal(d, code);
  return d.stream.ReadDxfGroupCode();
}

// Points: x from 10-18, y from 20-28, z from 30-38; the reader stops at
// the first group that is not its next coordinate and hands that code back.
int16_t ReadPointN(DrawingSession& d, int16_t code, double* p, int n) {
  // Cleared first, so coordinates the file leaves out are 0: a 10 and a 20 followed by a 9 give x,
  // y, 0 and return the 9.
  for (int i = 0; i < n; ++i) p[i] = 0.0;
  for (int i = 0; i < n; ++i) {
    const int lo = 10 * (i + 1);
    if (code < lo || code > lo + 8) return code;
    p[i] = ReadAnyReal(d, code);
    code = d.stream.ReadDxfGroupCode();
  }
  return code;
}
int16_t ReadPoint3(DrawingSession& d, int16_t code, double* p) { return ReadPointN(d, code, p, 3); }
// A 30 after the two coordinates is handed back unread, and the header loop passes over it.
int16_t ReadPoint2(DrawingSession& d, int16_t code, double* p) { return ReadPointN(d, code, p, 2); }

// Dates: the whole days and the milliseconds into the day.
int16_t ReadDate(DrawingSession& d, int16_t code, int32_t* days, int32_t* ms) {
  const double v = ReadAnyReal(d, code);
  // NaN, negative values and values too large for int32_t fail this test and store 0 in both. A
  // value of 2451545.75 gives 2451545 days and 0.75 * 86400000 = 64800000 milliseconds.
  if (v >= 0.0 && v < 2147483647.0) {
    const double whole = std::floor(v);
    *days = static_cast<int32_t>(whole);
    int64_t m = static_cast<int64_t>(std::llround((v - whole) * 86400000.0));
    // Rounding can bring a fraction just below 1 up to a full day, which the day count does not
    // include.
    if (m >= 86400000) m = 86399999;
    *ms = static_cast<int32_t>(m);
  } else {
    *days = 0;
    *ms = 0;
  }
  return d.stream.ReadDxfGroupCode();
}

int16_t ReadDropped(DrawingSession& d, int16_t code) {
  d.stream.SkipDxfValue(code);
  return d.stream.ReadDxfGroupCode();
}

// A variable of the field list: its value read, the next code in *next.
bool ReadListedVariable(DrawingSession& d, const char* name, int16_t code, int16_t* next) {
  const HeaderField* f = FindDxfField(name);
  // False leaves the value unread for the header loop to pass over. The version test relies on
  // $ACADVER having been read earlier, since TakeAcadVer sets dxfVersion to 15 for AC1015.
  if (!f || f->dxf.read == DxfRead::kNone || (f->dxf.r2000Only && d.dxfVersion != 15)) return false;
  HeaderVariables& h = d.header;
  const FieldPlace& to = f->dxf.to.empty() ? f->place : f->dxf.to;
  switch (f->dxf.read) {
    case DxfRead::kNone: return false;
    case DxfRead::kReal: *next = ReadReal(d, code, &ValueAt<double>(h, to)); break;
    case DxfRead::kPoint2: *next = ReadPoint2(d, code, &ValueAt<double>(h, to)); break;
    case DxfRead::kPoint3: *next = ReadPoint3(d, code, &ValueAt<double>(h, to)); break;
    // Only the low 16 bits are kept, so 70000 is stored as 4464. The byte case below keeps 8 bits,
    // so -1 becomes 255.
    case DxfRead::kShort:
      StoreInteger(&h, to, 0, static_cast<int16_t>(ReadAnyInt(d, code)));
      *next = d.stream.ReadDxfGroupCode();
      break;
    case DxfRead::kByte:
      StoreInteger(&h, to, 0, ReadAnyInt(d, code) & 0xFF);
      *next = d.stream.ReadDxfGroupCode();
      break;
    case DxfRead::kText: *next = ReadText(d, code, &ValueAt<const char*>(h, to)); break;
    // A date has two places: the days go to the field's own and the milliseconds to the DXF one,
    // so the choice made above is not used.
    case DxfRead::kDate:
      *next = ReadDate(d, code, &ValueAt<int32_t>(h, f->place), &ValueAt<int32_t>(h, f->dxf.to));
      break;
    case DxfRead::kDropped: *next = ReadDropped(d, code); break;
  }
  return true;
}

// $ACADVER: the version text and the version code.
void TakeAcadVer(DrawingSession& d, const char* value) {
  std::memset(d.header.versionString, 0, sizeof d.header.versionString);
  std::memcpy(d.header.versionString, value, strnlen(value, 6));
  struct {
    const char* text;
    int32_t code;
  } const versions[] = {{"AC1009", 12}, {"AC1012", 13}, {"AC1013", 14}, {"AC1014", 14}, {"AC1015", 15}};
  for (const auto& v : versions) {
    if (CompareNoCase(value, v.text) == 0) {
      d.dxfVersion = d.header.versionCode = v.code;
      return;
    }
  }
  // Tested from left to right, so a text of one or two characters is not read past its end. A text
  // such as AC1018, which has the prefix but is not in the table, sets -1 and fails; other text
  // leaves the version codes unchanged.
  if (UpperAscii(value[0]) == 'A' && UpperAscii(value[1]) == 'C' && value[2] == '1') {
    d.dxfVersion = -1;
    Fail("Invalid Dxf File");
  }
}

}  // namespace

// The header loop: variables are the groups whose value is a "$" name,
// each followed by the groups of its value.
int16_t DrawingSession::ReadDxfHeader() {
  // At the top of the loop, code is a group code whose value is still unread. A branch that does
  // not want a value can therefore continue with the code in hand, and the next turn passes over
  // it.
  int16_t code = stream.ReadDxfGroupCode();
  while (code != -1) {
    if (stream.SkipBinaryValue(code) == 0) {
      code = stream.ReadDxfGroupCode();
      continue;
    }
    const char* value = stream.ReadDxfValueText();
    if (!value) return -1;
    if (code == 0 && (CompareNoCase(value, "Section") == 0 || CompareNoCase(value, "EndSec") == 0))
      return stream.ReadDxfGroupCode();
    if (value[0] != '$') {
      code = stream.ReadDxfGroupCode();
      continue;
    }
    char name[64] = {};
    std::memcpy(name, value, strnlen(value, sizeof name - 1));
    code = stream.ReadDxfGroupCode();
    // A 0 may belong to the EndSec and has to be seen at the top of the loop; a -1 ends the loop
    // there.
    if (code <= 0) continue;
    int16_t next = code;
    if (Is(name, "$ACADVER")) {
      if (!IsTextCode(stream, code)) continue;
      const char* text = stream.ReadDxfValueText();
      if (!text) return -1;
      TakeAcadVer(*this, text);
      code = stream.ReadDxfGroupCode();
    } else if (Is(name, "$HANDSEED")) {
      if (code != 5) continue;
      header.handseed = MakeHandle(stream.ReadDxfHandle());
      // Handles handed out while reading must not meet the file's own,
      // which all lie below the seed.
      const uint64_t seed = HandleValue(header.handseed);
      if (seed > nextHandle && seed != UINT64_MAX) nextHandle = seed;
      code = stream.ReadDxfGroupCode();
    } else if (ReadListedVariable(*this, name, code, &next)) {
      if (Is(name, "$CECOLOR") && header.cecolor == 256) header.cecolor = -1;
      code = next;
    }
  }
  return -1;
}

}  // namespace tolvex

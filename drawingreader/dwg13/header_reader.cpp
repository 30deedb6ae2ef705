// The header variables section: its texts, the field list read in the
// order of each release's form, and the R13 and R2000 entries.
#include "drawingreader/dwg13/header_reader.h"

#include <cmath>
#include <string>
#include <vector>

#include "drawingreader/dwg13/bit_reader.h"
#include "drawingreader/dwg13/file_structure.h"
#include "drawingreader/model/common.h"
#include "drawingreader/model/header.h"
#include "drawingreader/model/header_fields.h"
#include "drawingreader/model/lineweight.h"

namespace tolvex::dwg13 {

namespace {

constexpr int16_t kStandardTreedepth = 3020;

// A text copied into the drawing; null for a null text.
const char* ReadHeaderText(BitReader& r, HeaderReadContext& c, std::vector<char>& buffer) {
  int32_t len = r.ReadTextLength();
  if (len < 0) return nullptr;
  if (r.BitsLeft() < uint64_t(len) * 8) {
    r.Fail();
    return nullptr;
  }
  buffer.resize(size_t(len));
  r.ReadTextBytes(buffer.data(), len);
  // Texts end at their first NUL (the files often count one).
  size_t n = 0;
  while (n < buffer.size() && buffer[n] != 0) ++n;
  return c.copyText ? c.copyText(buffer.data(), n) : nullptr;
}

void Report(HeaderReadContext& c, int32_t code) {
  if (c.report) c.report(code);
}

// Reads the values of the field list in the order of the form; true when
// the menu name is missing (a null text).
bool ReadHeaderFields(BitReader& r, HeaderVariables& h, HeaderReadContext& c, HeaderForm form) {
  std::vector<char> buffer;
  bool menuMissing = false;
  for (const HeaderField* f : HeaderReadOrder(form)) {
    const FieldPlace& p = f->place;
    const int count = p.empty() ? 1 : p.count;
    const DwgRead how = form == HeaderForm::kR13 ? f->r13.read : f->r2000.read;
    switch (how) {
      case DwgRead::kNone: break;
      case DwgRead::kB: StoreInteger(&h, p, 0, r.ReadBit()); break;
      case DwgRead::kBS: StoreInteger(&h, p, 0, r.ReadBitShort()); break;
      case DwgRead::kRC: StoreInteger(&h, p, 0, static_cast<int8_t>(r.ReadRawChar())); break;
      case DwgRead::kBL: StoreInteger(&h, p, 0, r.ReadBitLong()); break;
      case DwgRead::kBD:
      case DwgRead::kRD:
        for (int i = 0; i < count; ++i) {
          const double v = how == DwgRead::kBD ? r.ReadBitDouble() : r.ReadRawDouble();
          if (!p.empty()) ValueAt<double>(h, p, i) = v;
        }
        break;
      case DwgRead::kH: {
        const DwgHandle v = MakeHandle(r.ReadHandle());
        if (!p.empty()) ValueAt<DwgHandle>(h, p) = v;
        break;
      }
      case DwgRead::kT:
      case DwgRead::kMenuT: {
        const char* v = ReadHeaderText(r, c, buffer);
        if (v) ValueAt<const char*>(h, p) = v;
        if (how == DwgRead::kMenuT) menuMissing = !v && !r.failed();
        break;
      }
      case DwgRead::kSkipH: r.SkipHandle(); break;
      case DwgRead::kSkipT: r.SkipText(); break;
      case DwgRead::kDateFraction: StoreInteger(&h, p, 0, R2000DateFraction(r.ReadBitLong())); break;
      case DwgRead::kLineweightFlags: {
        // The lineweight index in the low five bits, the lineweight display
        // switch in bit 9 (set means off).
        const int32_t flags = r.ReadBitLong();
        if (!r.failed()) {
          StoreInteger(&h, p, 0, flags);
          h.celweightIndex = int16_t(flags & 0x1F);
          h.celweight = LineweightFromIndex(h.celweightIndex);
          h.lwdisplay = (flags & 0x200) ? 0 : 1;
        }
        break;
      }
      case DwgRead::kPlotStyleH:
        ValueAt<DwgHandle>(h, p) = h.plotStyleType == 3 ? MakeHandle(r.ReadHandle()) : DwgHandle{};
        break;
      case DwgRead::kTrailingRC:
        // A section that ends before the trailing values keeps the rest.
        if (r.BitsLeft() >= 8) StoreInteger(&h, p, 0, int16_t(r.ReadRawChar()));
        break;
    }
  }
  return menuMissing;
}

// Loads the section; false when it starts at or beyond the end of the file.
bool LoadHeaderSection(ByteSource& file, std::vector<uint8_t>& bytes, HeaderReadContext& c) {
  SectionLocator loc;
  if (!ReadSectionLocator(file, kHeaderSection, &loc)) return false;
  bool truncated = false;
  if (!LoadSection(file, loc, bytes, &truncated)) return false;
  if (truncated) Report(c, CDB_HEADER_CORRUPTED);
  return true;
}

}  // namespace

int32_t R2000DateFraction(int32_t milliseconds) {
  const double v = std::trunc(double(milliseconds) * 11.574074);
  if (!(v < 2147483647.0)) return INT32_MAX;
  if (!(v > -2147483648.0)) return INT32_MIN;
  return int32_t(v);
}

void ParseHeader(const uint8_t* data, size_t size, HeaderVariables& h, HeaderReadContext& c,
                 HeaderForm form) {
  if (size <= 20) return;
  BitReader r(data + 20, size - 20);
  const bool menuMissing = ReadHeaderFields(r, h, c, form);
  if (h.treedepth != kStandardTreedepth) Report(c, CDB_TREEDEPTH_WARNING);
  if (menuMissing) Report(c, CDB_INVALID_MENU);
}

void ParseR13Header(const uint8_t* data, size_t size, HeaderVariables& h,
                    HeaderReadContext& c) {
  ParseHeader(data, size, h, c, HeaderForm::kR13);
}

void ParseR2000Header(const uint8_t* data, size_t size, HeaderVariables& h,
                      HeaderReadContext& c) {
  ParseHeader(data, size, h, c, HeaderForm::kR2000);
}

int32_t ReadR13Header(ByteSource& file, HeaderVariables& header, HeaderReadContext& context) {
  std::vector<uint8_t> bytes;
  if (!LoadHeaderSection(file, bytes, context)) return CDB_HEADER_CORRUPTED;
  ParseR13Header(bytes.data(), bytes.size(), header, context);
  return 0;
}

int32_t ReadR2000Header(ByteSource& file, HeaderVariables& header, HeaderReadContext& context) {
  std::vector<uint8_t> bytes;
  if (!LoadHeaderSection(file, bytes, context)) return CDB_HEADER_CORRUPTED;
  ParseR2000Header(bytes.data(), bytes.size(), header, context);
  return 0;
}

}  // namespace tolvex::dwg13

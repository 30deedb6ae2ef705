// The head every DICTIONARY object begins with, and the MLINESTYLE and
// LAYOUT objects its entries name.
#include "drawingreader/dwg13/dictionaries.h"

#include "drawingreader/dwg13/entries.h"
#include "drawingreader/model/pool.h"
#include "drawingreader/model/tables.h"
#include "drawingreader/tolvex.h"

namespace tolvex::dwg13 {

bool ReadDictionaryHead(DwgObject& o, DwgRelease release, bool reactorsAsLong, DictionaryHead& d) {
  BitReader& r = o.reader;
  const uint64_t start = uint64_t(o.prefixWidth) * 8;
  r.SeekBit(start);
  d.type = r.ReadBitShort();
  uint64_t handleBit = 0;
  if (release == DwgRelease::kR2000) handleBit = start + r.ReadRawLong();
  d.own = r.ReadHandle();
  // The extended data of both forms: size, application handle, bytes.
  r.SkipExtendedData();
  if (release != DwgRelease::kR2000) handleBit = start + r.ReadRawLong();
  d.reactorCount = reactorsAsLong ? r.ReadBitLong() : r.ReadBitShort();
  int32_t count = r.ReadBitShort();
  if (release != DwgRelease::kR2000) {
    if (release == DwgRelease::kR14) r.ReadRawChar();
  } else {
    d.byteValue = r.ReadRawChar();
    d.shortValue = r.ReadBitShort();
  }
  if (r.failed()) return false;
  // Every name takes two bits at the least.
  if (count < 1) count = 0;
  if (uint64_t(count) > r.BitsLeft() / 2) {
    r.Fail();
    return false;
  }
  d.names.reserve(size_t(count));
  for (int32_t i = 0; i < count && !r.failed(); ++i) {
    std::string s;
    r.ReadText(s);
    d.names.push_back(std::move(s));
  }
  // The handles follow the data: owner, the reactors, the extension
  // dictionary, then one handle per entry.
  if (handleBit >= start && handleBit <= r.BitLimit()) r.SeekBit(handleBit);
  d.owner = r.ReadHandle();
  const int32_t reactors = d.reactorCount > 0 ? d.reactorCount : 0;
  if (uint64_t(reactors) > r.BitsLeft() / 8) {
    r.Fail();
    return false;
  }
  for (int32_t i = 0; i < reactors; ++i) {
    const uint64_t h = r.ReadHandle();
    if (i == 0) d.firstReactor = h;
  }
  r.SkipHandle();  // extension dictionary
  if (uint64_t(count) > r.BitsLeft() / 8) {
    r.Fail();
    return false;
  }
  d.entries.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) d.entries.push_back(r.ReadHandle());
  if (r.failed()) return false;
  d.count = count;
  return true;
}

void ReadMlineStyleEntry(EntryReader& e, MlineStyleRow& row) {
  ReadEntryHead(e, row);
  BitReader& r = e.r();
  const char* description = e.Text();
  row.description = description ? description : "";
  row.flags = int16_t(e.release == DwgRelease::kR2000 ? r.ReadMlineStyleFlags() : r.ReadBitShort());
  row.fillColour = r.ReadBitShort();
  row.startAngle = r.ReadBitDouble();
  row.endAngle = r.ReadBitDouble();
  // The line count is a signed byte: 128 and more give no lines.
  const int32_t lines = int8_t(r.ReadRawChar());
  row.elementCount = lines;
  row.elements = nullptr;
  if (lines > 0) {
    // A line takes a BD and two BS: six bits at the least.
    if (uint64_t(lines) * 6 > r.BitsLeft()) {
      r.Fail();
      row.elementCount = 0;
    } else {
      row.elements = e.pool.NewArray<MlineStyleElement>(size_t(lines));
      for (int32_t i = 0; i < lines; ++i) {
        row.elements[i].offset = r.ReadBitDouble();
        row.elements[i].colour = r.ReadBitShort();
        row.elements[i].linetypeIndex = r.ReadBitShort();
      }
    }
  }
  // R2000: the reactors follow the owner; the extension dictionary is the
  // last handle the reader looks at.
  if (e.release == DwgRelease::kR2000) e.OwnerAndReactors(row);
}

void ReadLayoutEntry(EntryReader& e, LayoutRow& row) {
  // The head's name is the page setup name; the layout's own name comes
  // later.
  ReadEntryHead(e, row);
  BitReader& r = e.r();
  row.pageSetupName = row.name;
  row.printerName = e.Text();
  row.plotLayoutFlags = r.ReadBitShort();
  row.leftMargin = r.ReadBitDouble();
  row.bottomMargin = r.ReadBitDouble();
  row.rightMargin = r.ReadBitDouble();
  row.topMargin = r.ReadBitDouble();
  row.paperWidth = r.ReadBitDouble();
  row.paperHeight = r.ReadBitDouble();
  row.paperSize = e.Text();
  row.plotOrigin[0] = r.ReadBitDouble();
  row.plotOrigin[1] = r.ReadBitDouble();
  row.paperUnits = r.ReadBitShort();
  row.plotRotation = r.ReadBitShort();
  row.plotType = r.ReadBitShort();
  row.windowLowerLeft[0] = r.ReadBitDouble();
  row.windowLowerLeft[1] = r.ReadBitDouble();
  row.windowUpperRight[0] = r.ReadBitDouble();
  row.windowUpperRight[1] = r.ReadBitDouble();
  row.plotView = e.Text();
  row.scaleNumerator = r.ReadBitDouble();
  row.scaleDenominator = r.ReadBitDouble();
  row.styleSheet = e.Text();
  row.scaleType = r.ReadBitShort();
  row.scaleFactor = r.ReadBitDouble();
  row.paperImageOrigin[0] = r.ReadBitDouble();
  row.paperImageOrigin[1] = r.ReadBitDouble();
  row.layoutName = e.Text();
  row.name = row.layoutName;
  row.tabOrder = r.ReadBitShort();
  row.layoutFlags = r.ReadBitShort();
  row.flags = row.layoutFlags;
  r.Read3BitDouble(row.insertionBase);
  row.limitsMin[0] = r.ReadRawDouble();
  row.limitsMin[1] = r.ReadRawDouble();
  row.limitsMax[0] = r.ReadRawDouble();
  row.limitsMax[1] = r.ReadRawDouble();
  r.Read3BitDouble(row.ucsOrigin);
  r.Read3BitDouble(row.ucsXAxis);
  r.Read3BitDouble(row.ucsYAxis);
  row.elevation = r.ReadBitDouble();
  row.ucsOrthoType = r.ReadBitShort();
  r.Read3BitDouble(row.extentsMin);
  r.Read3BitDouble(row.extentsMax);
  e.OwnerAndReactors(row);
  r.SkipHandle();  // extension dictionary
  row.paperSpaceBlock = MakeHandle(r.ReadHandle());
  row.lastViewport = MakeHandle(r.ReadHandle());
  row.baseUcs = MakeHandle(r.ReadHandle());
  row.ucs = MakeHandle(r.ReadHandle());
}

}  // namespace tolvex::dwg13

// The entry head and the readers of layer, linetype, style, appid, UCS,
// view, viewport, dimension-style and block-header entries.
#include "drawingreader/dwg13/entries.h"

#include "drawingreader/dwg13/entity_common.h"

#include <vector>

#include "drawingreader/model/common.h"
#include "drawingreader/model/lineweight.h"
#include "drawingreader/model/pool.h"
#include "drawingreader/model/tables.h"

namespace tolvex::dwg13 {

namespace {

// Decodes one table entry object from its bit stream into a row of the drawing. Each entry reader
// first runs ReadEntryHead, which leaves the cursor after the name and notes in the EntryReader
// where the handle references begin. The values follow in strict file order, so one the row has no
// place for is still read and dropped. Readers that need handles go on through OwnerAndReactors,
// which jumps to the noted position. Damaged input is marked on the bit reader, and
// ReadBlockHeaderEntry alone passes that state back to its caller.
constexpr int16_t kBlockHeaderType = 49;

// Every handle takes at least 8 bits: a count from the file never exceeds
// what the rest of the object can hold.
int32_t BoundCount(BitReader& r, int64_t count, uint64_t bitsPerItem) {
  if (count <= 0) return 0;
  const uint64_t most = r.BitsLeft() / bitsPerItem;
  // The whole count is refused rather than cut down: with 100 bits left and 8 bits per item, 12
  // items fit, so a count of 13 marks the reader failed and returns 0. Callers size their pool
  // arrays from this result, so a damaged count cannot ask for a huge allocation.
  if (uint64_t(count) > most) {
    r.Fail();
    return 0;
  }
  return int32_t(count);
}

DwgHandle H(BitReader& r) { return MakeHandle(r.ReadHandle()); }

}  // namespace

// Null also comes back when the length runs past the object; the failure mark on the bit reader
// tells that case from a null text.
const char* EntryReader::Text() {
  BitReader& rd = r();
  const int32_t len = rd.ReadTextLength();
  if (len < 0) return nullptr;
  if (rd.BitsLeft() < uint64_t(len) * 8) {
    rd.Fail();
    return nullptr;
  }
  std::vector<char> buf(size_t(len) + 1, 0);
  rd.ReadTextBytes(buf.data(), len);
  // The cursor has passed all len bytes by now, though the copy ends at the first NUL: six bytes
  // holding A, B, C, NUL, X, Y give the text ABC and leave the reader in step.
  size_t n = 0;
  while (n < size_t(len) && buf[n] != 0) ++n;
  return pool.CopyString(buf.data(), n);
}

// The lower bound keeps a damaged data size from sending the cursor back into the size prefix. The
// upper bound includes BitLimit itself, where the handles of an object filled by its data would
// start.
void EntryReader::StartHandles() {
  // A position outside the object leaves the cursor where the data ended.
  if (handleBit >= uint64_t(object.prefixWidth) * 8 && handleBit <= r().BitLimit()) {
    r().SeekBit(handleBit);
  }
}

void EntryReader::OwnerAndReactors(TableRecordObject& row) {
  StartHandles();
  r().SkipHandle();
  if (row.reactorCount > 0) {
    // Each handle takes at least a byte. The bounded count is stored back so that reactorCount and
    // the array agree, 0 and null when the count cannot fit.
    const int32_t n = BoundCount(r(), row.reactorCount, 8);
    row.reactorCount = n;
    row.reactors = n > 0 ? pool.NewArray<DwgHandle>(size_t(n)) : nullptr;
    for (int32_t i = 0; i < n; ++i) row.reactors[i] = H(r());
  }
}

// Fills type and handleBit in the reader, and handle, extended data, reactor count and name in the
// row. The reactors themselves stand in the handle list, so until OwnerAndReactors runs the row
// has a count without their handles.
void ReadEntryHead(EntryReader& e, TableRecordObject& row, bool reactorsAsLong) {
  BitReader& r = e.r();
  const uint64_t start = uint64_t(e.object.prefixWidth) * 8;
  r.SeekBit(start);
  e.type = r.ReadBitShort();
  // The data size counts bits from the end of the size prefix: a two-byte prefix puts start at 16,
  // and a size of 100 gives handleBit 116. R2000 has it here, the older releases after the
  // extended data.
  if (e.release == DwgRelease::kR2000) e.handleBit = start + r.ReadRawLong();
  row.handle = H(r);
  ReadExtendedData(r, &e.pool, &row.eed);
  if (e.release != DwgRelease::kR2000) e.handleBit = start + r.ReadRawLong();
  const bool asLong = e.release == DwgRelease::kR2000 || reactorsAsLong;
  const int32_t reactors = asLong ? r.ReadBitLong() : r.ReadBitShort();
  row.reactorCount = reactors > 0 ? reactors : 0;
  row.name = e.Text();
}

// Taken apart by hand because GroupedFlags needs the two code bits as well as the value. Code 1
// followed by the byte 5 gives indexPlusOne 5; code 3 gives 256 with no further value bits read.
XrefPart ReadXrefPart(BitReader& r) {
  XrefPart x;
  x.flag64 = r.ReadBit();
  x.indexCode = r.ReadBits(2);
  switch (x.indexCode) {
    case 0: x.indexPlusOne = r.ReadRawShort(); break;
    case 1: x.indexPlusOne = int16_t(r.ReadRawChar()); break;
    case 2: x.indexPlusOne = 0; break;
    default: x.indexPlusOne = 256; break;
  }
  x.dependent = r.ReadBit();
  return x;
}

// n must be at least 4; at 4 the mask is 0 and followingBits drops out. With flag64 1, index code
// 2, dependent 0, n 6 and following bits 1, the first four bits make 12, the shift gives 48 and
// the result is 49.
int16_t GroupedFlags(const XrefPart& x, int n, uint32_t followingBits) {
  uint32_t v = (x.flag64 << 3) | (x.indexCode << 1) | x.dependent;
  v = (v << (n - 4)) | (followingBits & ((1u << (n - 4)) - 1));
  return int16_t(v);
}

namespace {

// The standard form of the xref part: 64 and 16 into the flags, the xref
// index one less than the value in the file.
void StandardXref(BitReader& r, TableRecordObject& row) {
  XrefPart x = ReadXrefPart(r);
  if (x.flag64) row.flags = int16_t(row.flags | 64);
  // A file value of 0 becomes -1, and the 256 of code 3 becomes 255.
  row.xrefIndex = int16_t(x.indexPlusOne - 1);
  if (x.dependent) row.flags = int16_t(row.flags | 16);
}

// A BD whose 2-bit code was read already.
double BitDoubleAfterCode(BitReader& r, uint32_t code) {
  // Codes 2 and 3 both give 0.0. Where the caller stores the code in the flags the difference
  // survives, and WriteBitDoubleWithCode can put the same code back.
  switch (code) {
    case 0: return r.ReadRawDouble();
    case 1: return 1.0;
    default: return 0.0;
  }
}

}  // namespace

void ReadLayerEntry(EntryReader& e, LayerRow& row) {
  ReadEntryHead(e, row);
  BitReader& r = e.r();
  if (e.release != DwgRelease::kR2000) {
    StandardXref(r, row);
    if (r.ReadBit()) row.flags = int16_t(row.flags | 1);
    if (r.ReadBit()) row.flags = int16_t(row.flags | 2);
    r.ReadBit();  // frozen in new viewports
    if (r.ReadBit()) row.flags = int16_t(row.flags | 4);
    row.colour = r.ReadBitShort();
    if (row.flags & 2) row.colour = -row.colour;
    e.OwnerAndReactors(row);
    r.SkipHandle();  // extension dictionary
    r.SkipHandle();  // xref block
    row.linetype = H(r);
    return;
  }
  XrefPart x = ReadXrefPart(r);
  // In R2000 the 64-flag bit goes to referenced instead of the flags, and xrefIndex keeps the
  // file's value without the subtraction StandardXref makes. WriteLayer relies on both.
  row.referenced = uint8_t(x.flag64);
  row.xrefIndex = x.indexPlusOne;
  if (x.indexPlusOne != 0) row.flags = int16_t(row.flags | 16 | 32);
  if (x.dependent) row.flags = int16_t(row.flags | 16);
  // The values word: frozen, off, frozen in new viewports, locked, plot
  // flag, the five-bit lineweight index and six further bits.
  const uint32_t code = r.ReadBits(2);
  uint32_t word;
  switch (code) {
    case 0: word = uint16_t(r.ReadRawShort()); break;
    case 1: word = r.ReadRawChar(); break;
    case 2: word = 0; break;
    default: word = 256; break;
  }
  row.valueWordForm = code == 1 ? 1 : 0;
  // Example: 0x03F1 sets flag 1, leaves off 0, and gives plot flag 1, lineweight index 31 and
  // keptBits 0.
  if (word & 0x01) row.flags = int16_t(row.flags | 1);
  row.off = uint8_t((word >> 1) & 1);
  if (word & 0x04) row.flags = int16_t(row.flags | 2);
  if (word & 0x08) row.flags = int16_t(row.flags | 4);
  row.plotFlag = int16_t((word >> 4) & 1);
  row.lineweightIndex = int16_t((word >> 5) & 0x1F);
  row.keptBits = int16_t((word >> 10) & 0x3F);
  row.lineweight = LineweightFromIndex(row.lineweightIndex);
  row.colour = r.ReadBitShort();
  if (row.off && row.colour > 0) row.colour = -row.colour;
  e.OwnerAndReactors(row);
  row.extensionDictionary = H(r);
  row.xrefBlock = H(r);
  row.plotStyle = H(r);
  row.linetype = H(r);
}

void ReadLinetypeEntry(EntryReader& e, LinetypeRow& row) {
  ReadEntryHead(e, row);
  BitReader& r = e.r();
  if (e.release != DwgRelease::kR2000) {
    StandardXref(r, row);
  } else {
    XrefPart x = ReadXrefPart(r);
    row.xrefIndex = int16_t(x.indexPlusOne - 1);
    // A file value of 1 (index 0) sets 32. This assigns instead of adding, so it must stand before
    // the dependent bit's 16.
    if (row.xrefIndex == 0) row.flags = 32;
    if (x.dependent) row.flags = int16_t(row.flags | 16);
  }
  row.description = e.Text();
  row.patternLength = r.ReadBitDouble();
  row.alignment = int8_t(r.ReadRawChar());
  const uint8_t count = r.ReadRawChar();
  // Each dash takes at least 2 + 2 + 64 + 64 + 2 + 2 + 2 bits.
  const int32_t n = BoundCount(r, count, 138);
  row.dashCount = uint8_t(n);
  if (n > 0) {
    row.dashes = e.pool.NewArray<LinetypeDash>(size_t(n));
    row.dashStyles = e.pool.NewArray<DwgHandle>(size_t(n));
  }
  for (int32_t i = 0; i < n; ++i) {
    LinetypeDash& d = row.dashes[i];
    d.length = r.ReadBitDouble();
    d.shapeNumber = r.ReadBitShort();
    d.offsetX = r.ReadRawDouble();
    d.offsetY = r.ReadRawDouble();
    d.scale = r.ReadBitDouble();
    d.rotation = r.ReadBitDouble();
    d.flags = r.ReadBitShort();
  }
  // The jump in OwnerAndReactors normally passes this area anyway; the skip counts when
  // StartHandles turns handleBit down and reading goes on from the cursor.
  r.AdvanceBits(256, 0);  // the text area
  e.OwnerAndReactors(row);
  r.SkipHandle();  // extension dictionary
  r.SkipHandle();  // xref block
  for (int32_t i = 0; i < n; ++i) row.dashStyles[i] = H(r);
}

// Stops at the last value, leaving the handle list unread. The row may then hold a reactorCount
// with no handles read for it, which the writer allows for by counting reactors only where the
// array exists.
void ReadStyleEntry(EntryReader& e, StyleRow& row) {
  ReadEntryHead(e, row);
  BitReader& r = e.r();
  StandardXref(r, row);
  if (r.ReadBit()) row.flags = int16_t(row.flags | 1);
  if (r.ReadBit()) row.flags = int16_t(row.flags | 4);
  row.fixedHeight = r.ReadBitDouble();
  row.widthFactor = r.ReadBitDouble();
  row.obliqueAngle = r.ReadBitDouble();
  row.generationFlags = int8_t(r.ReadRawChar());
  row.lastHeight = r.ReadBitDouble();
  row.fontFile = e.Text();
  row.bigFontFile = e.Text();
}

void ReadAppidEntry(EntryReader& e, AppidRow& row) {
  ReadEntryHead(e, row);
  BitReader& r = e.r();
  StandardXref(r, row);
  r.ReadRawChar();
}

void ReadUcsEntry(EntryReader& e, UcsRow& row) {
  ReadEntryHead(e, row);
  BitReader& r = e.r();
  // The UCS flags are the four bits as they stand: 8 for the 64-flag, 4 and 2 for the index code,
  // 1 for dependent. An entry with index code 2 and nothing else set has flags 4.
  row.flags = GroupedFlags(ReadXrefPart(r), 4, 0);
  r.Read3BitDouble(row.origin);
  r.Read3BitDouble(row.xAxis);
  r.Read3BitDouble(row.yAxis);
  if (e.release == DwgRelease::kR2000) {
    row.elevation = r.ReadBitDouble();
    // Two orthographic view values, both BS.
    row.r2000Double = r.ReadBitShort();
    row.r2000Short = r.ReadBitShort();
  }
}

void ReadVpEntityHeaderEntry(EntryReader& e, VpEntityHeaderRow& row) {
  ReadEntryHead(e, row);
  BitReader& r = e.r();
  XrefPart x = ReadXrefPart(r);
  // The xref part is read in its own statement first, since C++ leaves the evaluation order of
  // arguments open and this bit must come after it.
  row.flags = GroupedFlags(x, 5, r.ReadBit());
  e.OwnerAndReactors(row);
  r.SkipHandle();  // extension dictionary
  r.SkipHandle();  // xref block
  row.viewportEntity = H(r);
  row.previous = H(r);
}

namespace {

// The four view-mode bits of R2000: 1, 2 and 4 when set, 16 when the
// fourth is clear.
int16_t R2000ViewMode(BitReader& r) {
  int16_t m = 0;
  if (r.ReadBit()) m |= 1;
  if (r.ReadBit()) m |= 2;
  if (r.ReadBit()) m |= 4;
  // The fourth bit is stored inverted: bits 1, 0, 0, 0 give 17, and WriteR2000ViewMode inverts it
  // again.
  if (!r.ReadBit()) m |= 16;
  return m;
}

}  // namespace

void ReadViewEntry(EntryReader& e, ViewRow& row) {
  ReadEntryHead(e, row);
  BitReader& r = e.r();
  XrefPart x = ReadXrefPart(r);
  // The code is taken ahead of its value because the older releases make it the two lowest bits of
  // the flags. In R2000 the flags come later from a single bit, and the xref part is not kept.
  const uint32_t heightCode = r.ReadBits(2);
  if (e.release != DwgRelease::kR2000) row.flags = GroupedFlags(x, 6, heightCode);
  row.height = BitDoubleAfterCode(r, heightCode);
  row.width = r.ReadBitDouble();
  r.Read2RawDouble(row.centre);
  r.Read3BitDouble(row.target);
  r.Read3BitDouble(row.direction);
  row.twist = r.ReadBitDouble();
  row.lensLength = r.ReadBitDouble();
  row.frontClip = r.ReadBitDouble();
  row.backClip = r.ReadBitDouble();
  if (e.release != DwgRelease::kR2000) {
    row.viewMode = int16_t(r.ReadBit());
    row.renderMode = uint8_t(r.ReadBits(4));
    return;
  }
  row.viewMode = R2000ViewMode(r);
  const uint32_t high = r.ReadBits(5);
  const uint32_t low = r.ReadBits(3);
  row.renderMode = uint8_t((high << 3) | low);
  row.flags = int16_t(r.ReadBit());
  row.ucsFlag = uint8_t(r.ReadBit());
  if (row.ucsFlag == 1) {
    r.Read3BitDouble(row.ucsOrigin);
    r.Read3BitDouble(row.ucsXAxis);
    r.Read3BitDouble(row.ucsYAxis);
    row.ucsElevation = r.ReadBitDouble();
    row.orthoType = int16_t(r.ReadBitShort() & 0xFF);
  }
}

void ReadVportEntry(EntryReader& e, VportRow& row) {
  ReadEntryHead(e, row);
  BitReader& r = e.r();
  XrefPart x = ReadXrefPart(r);
  const uint32_t heightCode = r.ReadBits(2);
  row.flags = GroupedFlags(x, 6, heightCode);
  row.height = BitDoubleAfterCode(r, heightCode);
  // The file holds the view width (aspect ratio times height) in every
  // form.
  const double width = r.ReadBitDouble();
  // Height 10 and width 15 give the ratio 1.5. At height 0 the width itself is kept in the field,
  // which avoids the division, and WriteVport makes the same exception.
  row.aspectRatio = row.height != 0.0 ? width / row.height : width;
  r.Read2RawDouble(row.centre);
  r.Read3BitDouble(row.target);
  r.Read3BitDouble(row.direction);
  row.twist = r.ReadBitDouble();
  row.lensLength = r.ReadBitDouble();
  row.frontClip = r.ReadBitDouble();
  row.backClip = r.ReadBitDouble();
  if (e.release != DwgRelease::kR2000) {
    row.viewMode = int16_t(r.ReadBit());
    r.ReadBits(3);
  } else {
    row.viewMode = R2000ViewMode(r);
    r.ReadBits(5);
    row.renderMode = uint8_t(r.ReadBits(3));
  }
  r.Read2RawDouble(row.lowerLeft);
  r.Read2RawDouble(row.upperRight);
  if (e.release != DwgRelease::kR2000) {
    r.ReadBit();
  } else if (r.ReadBit()) {
    row.viewMode = int16_t(row.viewMode | 8);
  }
  row.circleZoom = r.ReadBitShort();
  row.fastZoom = int32_t(r.ReadBit());
  row.ucsIcon = 0;
  if (r.ReadBit()) row.ucsIcon |= 1;
  if (r.ReadBit()) row.ucsIcon |= 2;
  row.gridOn = int32_t(r.ReadBit());
  r.Read2RawDouble(row.gridSpacing);
  row.snapOn = int32_t(r.ReadBit());
  row.snapStyle = int32_t(r.ReadBit());
  row.snapIsopair = r.ReadBitShort();
  row.snapRotation = r.ReadBitDouble();
  r.Read2RawDouble(row.snapBase);
  r.Read2RawDouble(row.snapSpacing);
  if (e.release == DwgRelease::kR2000) {
    r.ReadBit();  // a flag without a DXF group
    row.ucsPerViewport = double(r.ReadBit());
    r.Read3BitDouble(row.ucsOrigin);
    r.Read3BitDouble(row.ucsXAxis);
    r.Read3BitDouble(row.ucsYAxis);
    row.elevation = r.ReadBitDouble();
    row.orthoType = int32_t(r.ReadBitShort() & 0xFF);
  }
}

// Each list below spells out the file order, so moving a name inside one puts values into the
// wrong fields. WriteDimStyle holds the same lists and has to change together with them.
void ReadDimStyleEntry(EntryReader& e, DimStyleRow& row) {
  ReadEntryHead(e, row, true);
  BitReader& r = e.r();
  row.flags = GroupedFlags(ReadXrefPart(r), 4, 0);
  auto b = [&r](uint8_t& v) { v = uint8_t(r.ReadBit()); };
  auto rc = [&r](uint8_t& v) { v = r.ReadRawChar(); };
  auto bsByte = [&r](uint8_t& v) { v = uint8_t(r.ReadBitShort() & 0xFF); };
  auto bs = [&r](int16_t& v) { v = r.ReadBitShort(); };
  auto bd = [&r](double& v) { v = r.ReadBitDouble(); };
  if (e.release != DwgRelease::kR2000) {
    for (uint8_t* v : {&row.dimtol, &row.dimlim, &row.dimtih, &row.dimtoh, &row.dimse1,
                       &row.dimse2, &row.dimalt, &row.dimtofl, &row.dimsah, &row.dimtix,
                       &row.dimsoxd}) {
      b(*v);
    }
    rc(row.dimaltd);
    rc(row.dimzin);
    b(row.dimsd1);
    b(row.dimsd2);
    rc(row.dimtolj);
    row.dimjust = r.ReadRawChar();
    uint8_t fit = 0;
    rc(fit);  // DIMFIT: the row has no field of its own
    b(row.dimupt);
    rc(row.dimtzin);
    rc(row.dimaltz);
    rc(row.dimalttz);
    rc(row.dimtad);
    for (int16_t* v : {&row.dimunit, &row.dimaunit, &row.dimdec, &row.dimtdec, &row.dimaltu,
                       &row.dimalttd}) {
      bs(*v);
    }
    for (double* v : {&row.dimscale, &row.dimasz, &row.dimexo, &row.dimdli, &row.dimexe,
                      &row.dimrnd, &row.dimdle, &row.dimtp, &row.dimtm, &row.dimtxt, &row.dimcen,
                      &row.dimtsz, &row.dimaltf, &row.dimlfac, &row.dimtvp, &row.dimtfac,
                      &row.dimgap}) {
      bd(*v);
    }
    for (const char** t : {&row.dimpost, &row.dimapost, &row.dimblk, &row.dimblk1, &row.dimblk2}) {
      const char* v = e.Text();
      // A null text leaves the field as the row had it.
      if (v) *t = v;
    }
    bs(row.dimclrd);
    bs(row.dimclre);
    bs(row.dimclrt);
    r.ReadBit();
    e.OwnerAndReactors(row);
    r.SkipHandle();  // extension dictionary
    r.SkipHandle();  // xref block
    row.dimtxsty = H(r);
    return;
  }
  for (const char** t : {&row.dimpost, &row.dimapost}) {
    const char* v = e.Text();
    if (v) *t = v;
  }
  for (double* v : {&row.dimscale, &row.dimasz, &row.dimexo, &row.dimdli, &row.dimexe,
                    &row.dimrnd, &row.dimdle, &row.dimtp, &row.dimtm}) {
    bd(*v);
  }
  for (uint8_t* v : {&row.dimtol, &row.dimlim, &row.dimtih, &row.dimtoh, &row.dimse1,
                     &row.dimse2}) {
    b(*v);
  }
  bsByte(row.dimtad);
  bsByte(row.dimzin);
  int16_t dimazin = 0;
  bs(dimazin);  // the row keeps no DIMAZIN
  for (double* v : {&row.dimtxt, &row.dimcen, &row.dimtsz, &row.dimaltf, &row.dimlfac,
                    &row.dimtvp, &row.dimtfac, &row.dimgap}) {
    bd(*v);
  }
  double dimaltrnd = 0.0;
  bd(dimaltrnd);
  b(row.dimalt);
  bsByte(row.dimaltd);
  b(row.dimtofl);
  b(row.dimsah);
  b(row.dimtix);
  b(row.dimsoxd);
  bs(row.dimclrd);
  bs(row.dimclre);
  bs(row.dimclrt);
  bs(row.dimunit);  // the first value of this row goes to the DIMUNIT field
  for (int16_t* v : {&row.dimdec, &row.dimtdec, &row.dimaltu, &row.dimalttd, &row.dimaunit,
                     &row.dimfrac, &row.dimlunit, &row.dimdsep, &row.dimtmove, &row.dimjust}) {
    bs(*v);
  }
  b(row.dimsd1);
  b(row.dimsd2);
  bsByte(row.dimtolj);
  bsByte(row.dimtzin);
  bsByte(row.dimaltz);
  bsByte(row.dimalttz);
  b(row.dimupt);
  bs(row.dimatfit);
  bs(row.dimlwd);
  bs(row.dimlwe);
  row.unsetByte = uint8_t(r.ReadBit());
  e.OwnerAndReactors(row);
  r.SkipHandle();  // extension dictionary
  r.SkipHandle();  // xref block
  row.dimtxsty = H(r);
  row.dimldrblkHandle = H(r);
  row.dimblkHandle = H(r);
  row.dimblk1Handle = H(r);
  row.dimblk2Handle = H(r);
}

BlockHeaderExtra ReadBlockHeaderEntry(EntryReader& e, BlockRecordObject& row) {
  BlockHeaderExtra x;
  // The head is read into a scratch row first: an object of another type
  // leaves the record as it was.
  BlockRecordObject head;
  ReadEntryHead(e, head);
  // Nothing has been stored in row yet, and the returned read is still false.
  if (e.type != kBlockHeaderType) return x;
  BitReader& r = e.r();
  row.handle = head.handle;
  row.name = head.name;
  row.reactorCount = head.reactorCount;
  // ReadBit has to be the left operand: it consumes the bit in every release, while testing the
  // release first would leave the cursor one bit short in R2000.
  if (r.ReadBit() && e.release != DwgRelease::kR2000) row.flags = int16_t(row.flags | 64);
  x.xrefIndexWord = r.ReadBitShort();
  if (e.release == DwgRelease::kR2000 && (x.xrefIndexWord & 1)) row.flags = int16_t(row.flags | 32);
  if (r.ReadBit()) row.flags = int16_t(row.flags | 16);
  if (r.ReadBit()) row.flags = int16_t(row.flags | 1);
  if (r.ReadBit()) row.flags = int16_t(row.flags | 2);
  const uint32_t isXref = r.ReadBit();
  const uint32_t overlaid = r.ReadBit();
  x.xrefPair = int32_t(isXref * 2 + overlaid);
  if (e.release == DwgRelease::kR2000) {
    if (isXref) row.flags = int16_t(row.flags | 4);
    if (overlaid) row.flags = int16_t(row.flags | 8);
    x.loaded = int16_t(r.ReadBit());
  }
  r.Read3BitDouble(row.basePoint);
  row.xrefPath = e.Text();
  if (e.release == DwgRelease::kR2000) {
    // Insert count: non-zero bytes up to a zero byte, bounded by the data.
    while (!r.failed() && r.ReadRawChar() != 0) ++x.insertCount;
    r.SkipText();  // description
    const int32_t preview = r.ReadBitLong();
    row.previewSize = preview;
    if (preview > 0) r.AdvanceBits(uint64_t(preview), 0);
  }
  e.OwnerAndReactors(row);
  r.SkipHandle();  // extension dictionary
  r.SkipHandle();  // a further handle
  row.blockHandle = H(r);
  // The first and last entity handles are in the file only when these values are 0.
  // WriteBlockHeader tests the same state, and a difference between the two would misplace the
  // handles that follow.
  if (x.xrefIndexWord == 0 && x.xrefPair == 0) {
    row.firstHandle = H(r);
    row.lastHandle = H(r);
  }
  row.endblkHandle = H(r);
  if (e.release == DwgRelease::kR2000) {
    const int32_t n = BoundCount(r, x.insertCount, 8);
    row.loaded = x.loaded;
    row.insertCount = n;
    row.insertHandles = n > 0 ? e.pool.NewArray<DwgHandle>(size_t(n)) : nullptr;
    for (int32_t i = 0; i < n; ++i) row.insertHandles[i] = H(r);
    row.layout = H(r);
  }
  // True only if no read up to here failed; the row has been changed either way.
  x.read = !r.failed();
  return x;
}

}  // namespace tolvex::dwg13

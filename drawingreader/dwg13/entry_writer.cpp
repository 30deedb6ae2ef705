// The row writers: the object frame of both generations, the xref part,
// and the values of each row kind in the order its reader reads them.
#include "drawingreader/dwg13/entry_writer.h"

#include <cstring>

#include "drawingreader/dwg13/entity_writer.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"
#include "drawingreader/model/tables.h"

namespace tolvex::dwg13 {

namespace {

// Turns one table row into a finished DWG object in the session's output buffer. WriteDwgR13 and
// WriteDwgR2000 pass the row to WriteRow, which filters it and dispatches on its kind. The writer
// of that kind calls Frame::Start for the head, puts out its values, calls Frame::Handles, adds
// its own handles and closes with Frame::End. That order is fixed, because Start leaves a
// placeholder for the data size, and Handles fills it at the point where the values stop. Start
// resets the one shared buffer, so one object is built at a time.
enum : int16_t {
  kTypeBlockHeader = 49,
  kTypeLayer = 51,
  kTypeStyle = 53,
  kTypeLinetype = 57,
  kTypeView = 61,
  kTypeUcs = 63,
  kTypeVport = 65,
  kTypeAppid = 67,
  kTypeDimStyle = 69,
  kTypeVpEntityHeader = 71,
  kTypeMlineStyle = 73,
};

uint64_t V(const DwgHandle& h) { return HandleValue(h); }

// The xref part the readers take apart (ReadXrefPart): the 64-flag bit, the
// index plus one in a BS-like form whose code 11 stands for 256, and the
// dependent bit.
void WriteXrefPart(OutputBuffer& o, uint32_t flag64, int32_t indexPlusOne, uint32_t dependent) {
  o.WriteBit(flag64 & 1u);
  // Shortest form first: 0 takes no value bits, 5 goes out as code 1 and one byte, 300 or a
  // negative value as code 0 and a full short.
  if (indexPlusOne == 0) {
    o.WriteBits(2, 2);
  } else if (indexPlusOne == 256) {
    o.WriteBits(3, 2);
  } else if (indexPlusOne >= 1 && indexPlusOne <= 255) {
    o.WriteBits(1, 2);
    o.WriteRawChar(uint8_t(indexPlusOne));
  } else {
    o.WriteBits(0, 2);
    o.WriteRawShort(int16_t(indexPlusOne));
  }
  o.WriteBit(dependent & 1u);
}

// The xref part of the rows that keep it as bits of their flags
// (GroupedFlags): the code bits come back, the index value the reader
// drops is written as 0.
void WriteGroupedXref(OutputBuffer& o, uint32_t flag64, uint32_t codeBits, uint32_t dependent) {
  const uint32_t code = codeBits & 3u;
  o.WriteBit(flag64 & 1u);
  o.WriteBits(code, 2);
  // ReadXrefPart takes a short after code 0 and a byte after code 1, so a value must follow the
  // code although its content is lost; without it the later values would be read out of step.
  if (code == 0) o.WriteRawShort(0);
  if (code == 1) o.WriteRawChar(0);
  o.WriteBit(dependent & 1u);
}

// The standard form: 64 and 16 of the flags, the index plus one.
void WriteStandardXref(OutputBuffer& o, const TableRecordObject& row) {
  WriteXrefPart(o, (row.flags & 64) ? 1 : 0, row.xrefIndex + 1, (row.flags & 16) ? 1 : 0);
}

// A BD in the 2-bit code given (the VIEW and VPORT flags keep the height's
// code), or in its shortest code when the value cannot take that one.
void WriteBitDoubleWithCode(OutputBuffer& o, double v, uint32_t code) {
  // Code 0 can carry any value, so even 1.0 or 0.0 goes out in full when the flags ask for it. A
  // code that contradicts the value gives way: code 1 with 2.5 is written by WriteBitDouble, and
  // the flags read back then differ in their low two bits.
  if (code == 0) {
    o.WriteBits(0, 2);
    o.WriteRawDouble(v);
  } else if (code == 1 && v == 1.0) {
    o.WriteBits(1, 2);
  } else if (code >= 2 && v == 0.0) {
    o.WriteBits(code, 2);
  } else {
    o.WriteBitDouble(v);
  }
}

// The centre, target, direction, twist, lens and clips of VIEW and VPORT.
template <typename Row>
void WriteViewValues(OutputBuffer& o, const Row& row) {
  o.Write2RawDouble(row.centre);
  o.Write3BitDouble(row.target);
  o.Write3BitDouble(row.direction);
  o.WriteBitDouble(row.twist);
  o.WriteBitDouble(row.lensLength);
  o.WriteBitDouble(row.frontClip);
  o.WriteBitDouble(row.backClip);
}

// The view-mode bits of R2000: 1, 2, 4, and a 0 bit when 16 is set.
void WriteR2000ViewMode(OutputBuffer& o, int16_t m) {
  o.WriteBit((m & 1) ? 1 : 0);
  o.WriteBit((m & 2) ? 1 : 0);
  o.WriteBit((m & 4) ? 1 : 0);
  o.WriteBit((m & 16) ? 0 : 1);
}

// The head up to the name and the kind's values: the frame of both
// generations.
struct Frame {
  DrawingSession& d;
  const TableRecordObject& row;
  bool r2000;
  OutputBuffer& o() { return d.output; }

  // Begins the object from an empty buffer and leaves the cursor where the kind's first value
  // goes. reactorsAsLong matters only in the older form, where DIMSTYLE alone asks for it.
  void Start(int16_t type, bool reactorsAsLong, const char* name) {
    OutputBuffer& out = o();
    out.ResetOutput();
    // Two bytes kept free for the object's size; PatchDataSize counts from after them.
    out.WriteRawChar(0);
    out.WriteRawChar(0);
    out.WriteBitShort(type);
    if (r2000) {
      // The mark must be set before the placeholder, since PatchDataSize writes at the marked
      // place. R2000 has the size ahead of the handle, the older form after the extended data; one
      // of the two branches runs per object.
      out.MarkOutputPosition();
      out.WriteRawLong(0);
    }
    out.WriteHandleRef(V(row.handle), 0);
    WriteExtendedData(out, row.eed);
    if (!r2000) {
      out.MarkOutputPosition();
      out.WriteRawLong(0);
    }
    // Counted only where there are handles to write. ReadStyleEntry, for one, sets reactorCount
    // without reading the handles, and a count with no handles behind it would make a reader take
    // other handles for reactors.
    const int32_t reactors = row.reactors && row.reactorCount > 0 ? row.reactorCount : 0;
    if (r2000 || reactorsAsLong) {
      out.WriteBitLong(reactors);
    } else {
      out.WriteBitShort(int16_t(reactors));
    }
    out.WriteText(name);
  }
  // The data size, the owner and the reactors.
  void Handles(const DwgHandle* owner) {
    // Must come directly after the last value: the data size runs to the cursor, and the reader
    // jumps there for the handles.
    PatchDataSize(o());
    // A null owner is written as handle 0, so the slot the reader skips is still present.
    WriteRelativeHandle(o(), V(row.handle), owner ? V(*owner) : 0);
    WriteReactors(o(), row);
  }
  // The handles of the rows that give none of their own (a null extension
  // dictionary and a null xref block), then the end.
  int32_t EndWithNullHandles(const DwgHandle* owner) {
    Handles(owner);
    o().WriteHandleRef(0, 3);
    o().WriteHandleRef(0, 5);
    return End();
  }
  int32_t End() {
    OutputBuffer& out = o();
    out.AlignOutputToByte();
    out.WriteRawShort(int16_t(-1));
    // outputOffset is read before FinishObject is called, and a drawing without an object map is
    // written all the same.
    if (d.objectMap) d.objectMap->SetOffset(row.handle, out.outputOffset);
    return out.FinishObject() == 0 ? 0 : -1;
  }
};

int32_t WriteLayer(Frame& f, const LayerRow& row, const DwgHandle* owner) {
  OutputBuffer& o = f.o();
  f.Start(kTypeLayer, false, row.name);
  if (!f.r2000) {
    WriteStandardXref(o, row);
    o.WriteBit((row.flags & 1) ? 1 : 0);
    o.WriteBit((row.flags & 2) ? 1 : 0);
    o.WriteBit(0);  // frozen in new viewports
    o.WriteBit((row.flags & 4) ? 1 : 0);
    // ReadLayerEntry keeps the colour negated while flag 2 is set; a held -7 goes out as 7.
    o.WriteBitShort(int16_t((row.flags & 2) ? -row.colour : row.colour));
    f.Handles(owner);
    o.WriteHandleRef(0, 3);
    o.WriteHandleRef(0, 5);
    o.WriteHandleRef(V(row.linetype), 5);
    return f.End();
  }
  // In an R2000 layer xrefIndex already holds the index plus one, so nothing is added here, unlike
  // WriteStandardXref.
  WriteXrefPart(o, row.referenced, row.xrefIndex, (row.flags & 16) ? 1 : 0);
  // The inverse of the split in ReadLayerEntry: flag 1, plot flag 1 and lineweight index 31 give 1
  // + 16 + 992 = 1009 (0x3F1). The masks keep a value that is too large from spilling into its
  // neighbour's bits.
  const uint32_t word = uint32_t(row.flags & 1) | (uint32_t(row.off & 1) << 1) | ((row.flags & 2) ? 4u : 0u) |
                        ((row.flags & 4) ? 8u : 0u) | (uint32_t(row.plotFlag & 1) << 4) |
                        (uint32_t(row.lineweightIndex & 0x1F) << 5) | (uint32_t(row.keptBits & 0x3F) << 10);
  // The byte form is used only for a row marked with it whose word still fits, even if the word is
  // 0. A word of 1009 takes the full short.
  if (row.valueWordForm == 1 && word <= 0xFF) {
    o.WriteBits(1, 2);
    o.WriteRawChar(uint8_t(word));
  } else if (word == 0) {
    o.WriteBits(2, 2);
  } else {
    o.WriteBits(0, 2);
    o.WriteRawShort(int16_t(uint16_t(word)));
  }
  o.WriteBitShort(int16_t(row.off && row.colour < 0 ? -row.colour : row.colour));
  f.Handles(owner);
  o.WriteHandleRef(V(row.extensionDictionary), 3);
  o.WriteHandleRef(V(row.xrefBlock), 5);
  o.WriteHandleRef(V(row.plotStyle), 5);
  o.WriteHandleRef(V(row.linetype), 5);
  return f.End();
}

int32_t WriteLinetype(Frame& f, const LinetypeRow& row, const DwgHandle* owner) {
  OutputBuffer& o = f.o();
  f.Start(kTypeLinetype, false, row.name);
  WriteStandardXref(o, row);
  o.WriteText(row.description);
  o.WriteBitDouble(row.patternLength);
  o.WriteRawChar(uint8_t(row.alignment));
  // A null array writes as 0 dashes whatever dashCount says. The 8-bit loop counter is enough,
  // since n is at most 255.
  const uint8_t n = row.dashes ? row.dashCount : 0;
  o.WriteRawChar(n);
  for (uint8_t i = 0; i < n; ++i) {
    const LinetypeDash& dash = row.dashes[i];
    o.WriteBitDouble(dash.length);
    o.WriteBitShort(int16_t(dash.shapeNumber));
    o.WriteRawDouble(dash.offsetX);
    o.WriteRawDouble(dash.offsetY);
    o.WriteBitDouble(dash.scale);
    o.WriteBitDouble(dash.rotation);
    o.WriteBitShort(int16_t(dash.flags));
  }
  for (int i = 0; i < 256; ++i) o.WriteRawChar(0);  // the text area
  f.Handles(owner);
  o.WriteHandleRef(0, 3);
  o.WriteHandleRef(0, 5);
  // One handle per dash even when dashStyles is null, because the reader takes as many handles as
  // there were dashes.
  for (uint8_t i = 0; i < n; ++i) o.WriteHandleRef(row.dashStyles ? V(row.dashStyles[i]) : 0, 4);
  return f.End();
}

int32_t WriteStyle(Frame& f, const StyleRow& row, const DwgHandle* owner) {
  OutputBuffer& o = f.o();
  f.Start(kTypeStyle, false, row.name);
  WriteStandardXref(o, row);
  o.WriteBit((row.flags & 1) ? 1 : 0);
  o.WriteBit((row.flags & 4) ? 1 : 0);
  o.WriteBitDouble(row.fixedHeight);
  o.WriteBitDouble(row.widthFactor);
  o.WriteBitDouble(row.obliqueAngle);
  o.WriteRawChar(uint8_t(row.generationFlags));
  o.WriteBitDouble(row.lastHeight);
  o.WriteText(row.fontFile);
  o.WriteText(row.bigFontFile);
  return f.EndWithNullHandles(owner);
}

int32_t WriteAppid(Frame& f, const AppidRow& row, const DwgHandle* owner) {
  OutputBuffer& o = f.o();
  f.Start(kTypeAppid, false, row.name);
  WriteStandardXref(o, row);
  o.WriteRawChar(0);
  return f.EndWithNullHandles(owner);
}

int32_t WriteUcs(Frame& f, const UcsRow& row, const DwgHandle* owner) {
  OutputBuffer& o = f.o();
  f.Start(kTypeUcs, false, row.name);
  // The flags are the four bits GroupedFlags made: 13 splits into 64-flag 1, code 2 and dependent
  // 1. WriteGroupedXref masks each argument, so the shifts need not.
  WriteGroupedXref(o, uint32_t(row.flags >> 3), uint32_t(row.flags >> 1), uint32_t(row.flags));
  o.Write3BitDouble(row.origin);
  o.Write3BitDouble(row.xAxis);
  o.Write3BitDouble(row.yAxis);
  if (f.r2000) {
    o.WriteBitDouble(row.elevation);
    o.WriteBitShort(int16_t(row.r2000Double));
    o.WriteBitShort(row.r2000Short);
  }
  return f.EndWithNullHandles(owner);
}

int32_t WriteVpEntityHeader(Frame& f, const VpEntityHeaderRow& row, const DwgHandle* owner) {
  // Refused before Start, so the output buffer and the object map are left as they were.
  if (!row.name) return -1;
  OutputBuffer& o = f.o();
  f.Start(kTypeVpEntityHeader, false, row.name);
  const auto flags = uint32_t(uint16_t(row.flags));
  // The bits sit one position higher than in a UCS, because the lowest is the bit that follows the
  // xref part: 9 gives code 2 and a last bit of 1.
  WriteGroupedXref(o, flags >> 4, flags >> 2, flags >> 1);
  o.WriteBit(flags & 1u);
  f.Handles(owner);
  o.WriteHandleRef(0, 3);
  o.WriteHandleRef(0, 5);
  o.WriteHandleRef(V(row.viewportEntity), 4);
  o.WriteHandleRef(V(row.previous), 5);
  return f.End();
}

int32_t WriteView(Frame& f, const ViewRow& row, const DwgHandle* owner) {
  OutputBuffer& o = f.o();
  f.Start(kTypeView, false, row.name);
  const auto flags = uint32_t(uint16_t(row.flags));
  // The older form rebuilds the height's code from the low two flag bits. ReadViewEntry keeps no
  // xref part for R2000, so there an empty one is written, and the flags supply a single bit
  // further down.
  if (!f.r2000) {
    WriteGroupedXref(o, flags >> 5, flags >> 3, flags >> 2);
    WriteBitDoubleWithCode(o, row.height, flags & 3u);
  } else {
    WriteXrefPart(o, 0, 0, 0);
    o.WriteBitDouble(row.height);
  }
  o.WriteBitDouble(row.width);
  WriteViewValues(o, row);
  if (!f.r2000) {
    o.WriteBit(row.viewMode & 1);
    o.WriteBits(row.renderMode & 0x0Fu, 4);
  } else {
    WriteR2000ViewMode(o, row.viewMode);
    o.WriteBits(uint32_t(row.renderMode) >> 3, 5);
    o.WriteBits(row.renderMode & 7u, 3);
    o.WriteBit(row.flags & 1);
    o.WriteBit(row.ucsFlag & 1);
    if (row.ucsFlag & 1) {
      o.Write3BitDouble(row.ucsOrigin);
      o.Write3BitDouble(row.ucsXAxis);
      o.Write3BitDouble(row.ucsYAxis);
      o.WriteBitDouble(row.ucsElevation);
      o.WriteBitShort(row.orthoType);
    }
  }
  f.Handles(owner);
  o.WriteHandleRef(0, 3);
  // Nulls stand for handles the row does not hold: the xref block, and in R2000 two more.
  for (int i = 0; i < (f.r2000 ? 3 : 1); ++i) o.WriteHandleRef(0, 5);
  return f.End();
}

int32_t WriteVport(Frame& f, const VportRow& row, const DwgHandle* owner) {
  OutputBuffer& o = f.o();
  f.Start(kTypeVport, false, row.name);
  const auto flags = uint32_t(uint16_t(row.flags));
  // Flags 49 split into 64-flag 1, code 2, dependent 0 and height code 1. With that code the
  // height must be 1.0 to keep the short form.
  WriteGroupedXref(o, flags >> 5, flags >> 3, flags >> 2);
  WriteBitDoubleWithCode(o, row.height, flags & 3u);
  // The file holds the view width: the aspect ratio times the height.
  o.WriteBitDouble(row.height != 0.0 ? row.aspectRatio * row.height : row.aspectRatio);
  WriteViewValues(o, row);
  if (!f.r2000) {
    o.WriteBit(row.viewMode & 1);
    o.WriteBits(1, 3);
  } else {
    WriteR2000ViewMode(o, row.viewMode);
    o.WriteBits(uint32_t(row.renderMode) >> 3, 5);
    o.WriteBits(row.renderMode & 7u, 3);
  }
  o.Write2RawDouble(row.lowerLeft);
  o.Write2RawDouble(row.upperRight);
  o.WriteBit(f.r2000 && (row.viewMode & 8) ? 1 : 0);  // UCS follow
  o.WriteBitShort(int16_t(row.circleZoom));
  o.WriteBit(row.fastZoom & 1);
  o.WriteBit(row.ucsIcon & 1);
  o.WriteBit((row.ucsIcon >> 1) & 1);
  o.WriteBit(row.gridOn & 1);
  o.Write2RawDouble(row.gridSpacing);
  o.WriteBit(row.snapOn & 1);
  o.WriteBit(row.snapStyle & 1);
  o.WriteBitShort(int16_t(row.snapIsopair));
  o.WriteBitDouble(row.snapRotation);
  o.Write2RawDouble(row.snapBase);
  o.Write2RawDouble(row.snapSpacing);
  if (f.r2000) {
    o.WriteBit(0);
    o.WriteBit(row.ucsPerViewport != 0.0 ? 1 : 0);
    o.Write3BitDouble(row.ucsOrigin);
    o.Write3BitDouble(row.ucsXAxis);
    o.Write3BitDouble(row.ucsYAxis);
    o.WriteBitDouble(row.elevation);
    o.WriteBitShort(int16_t(row.orthoType));
  }
  f.Handles(owner);
  o.WriteHandleRef(0, 3);
  for (int i = 0; i < (f.r2000 ? 3 : 1); ++i) o.WriteHandleRef(0, 5);
  return f.End();
}

int32_t WriteDimStyle(Frame& f, const DimStyleRow& row, const DwgHandle* owner) {
  OutputBuffer& o = f.o();
  // DIMSTYLE is the kind whose reactor count is a long in the older form too; ReadDimStyleEntry
  // passes the same true.
  f.Start(kTypeDimStyle, true, row.name);
  WriteGroupedXref(o, uint32_t(row.flags >> 3), uint32_t(row.flags >> 1), uint32_t(row.flags));
  auto b = [&o](uint8_t v) { o.WriteBit(v & 1u); };
  auto rc = [&o](uint8_t v) { o.WriteRawChar(v); };
  auto bs = [&o](int16_t v) { o.WriteBitShort(v); };
  auto bd = [&o](double v) { o.WriteBitDouble(v); };
  // DIMTXSTY, or the first text style when the row names none.
  uint64_t textStyle = V(row.dimtxsty);
  // With no text style in the drawing either, the handle stays 0.
  if (textStyle == 0 && f.d.styles.count() > 0) textStyle = V(f.d.styles.row(0)->handle);
  if (!f.r2000) {
    // The order inside these lists is the file order and mirrors ReadDimStyleEntry; a field moved
    // in one must move in the other.
    for (uint8_t v : {row.dimtol, row.dimlim, row.dimtih, row.dimtoh, row.dimse1, row.dimse2, row.dimalt,
                      row.dimtofl, row.dimsah, row.dimtix, row.dimsoxd}) {
      b(v);
    }
    rc(row.dimaltd);
    rc(row.dimzin);
    b(row.dimsd1);
    b(row.dimsd2);
    rc(row.dimtolj);
    rc(uint8_t(row.dimjust));
    rc(0);  // DIMFIT
    b(row.dimupt);
    rc(row.dimtzin);
    rc(row.dimaltz);
    rc(row.dimalttz);
    rc(row.dimtad);
    for (int16_t v : {row.dimunit, row.dimaunit, row.dimdec, row.dimtdec, row.dimaltu, row.dimalttd}) bs(v);
    for (double v : {row.dimscale, row.dimasz, row.dimexo, row.dimdli, row.dimexe, row.dimrnd, row.dimdle,
                     row.dimtp, row.dimtm, row.dimtxt, row.dimcen, row.dimtsz, row.dimaltf, row.dimlfac,
                     row.dimtvp, row.dimtfac, row.dimgap}) {
      bd(v);
    }
    for (const char* t : {row.dimpost, row.dimapost, row.dimblk, row.dimblk1, row.dimblk2}) o.WriteText(t);
    bs(row.dimclrd);
    bs(row.dimclre);
    bs(row.dimclrt);
    o.WriteBit(0);
    f.Handles(owner);
    o.WriteHandleRef(0, 3);
    o.WriteHandleRef(0, 5);
    o.WriteHandleRef(textStyle, 5);
    return f.End();
  }
  // The R2000 form: instead of the names dimblk, dimblk1 and dimblk2, block handles are written at
  // the end of the object.
  o.WriteText(row.dimpost);
  o.WriteText(row.dimapost);
  for (double v : {row.dimscale, row.dimasz, row.dimexo, row.dimdli, row.dimexe, row.dimrnd, row.dimdle,
                   row.dimtp, row.dimtm}) {
    bd(v);
  }
  for (uint8_t v : {row.dimtol, row.dimlim, row.dimtih, row.dimtoh, row.dimse1, row.dimse2}) b(v);
  // Bytes in the row but BS in the file; ReadDimStyleEntry takes the low eight bits back.
  bs(row.dimtad);
  bs(row.dimzin);
  bs(0);  // DIMAZIN
  for (double v : {row.dimtxt, row.dimcen, row.dimtsz, row.dimaltf, row.dimlfac, row.dimtvp, row.dimtfac,
                   row.dimgap}) {
    bd(v);
  }
  bd(0.0);  // DIMALTRND
  b(row.dimalt);
  bs(row.dimaltd);
  b(row.dimtofl);
  b(row.dimsah);
  b(row.dimtix);
  b(row.dimsoxd);
  bs(row.dimclrd);
  bs(row.dimclre);
  bs(row.dimclrt);
  bs(row.dimunit);
  for (int16_t v : {row.dimdec, row.dimtdec, row.dimaltu, row.dimalttd, row.dimaunit, row.dimfrac,
                    row.dimlunit, row.dimdsep, row.dimtmove, row.dimjust}) {
    bs(v);
  }
  b(row.dimsd1);
  b(row.dimsd2);
  bs(row.dimtolj);
  bs(row.dimtzin);
  bs(row.dimaltz);
  bs(row.dimalttz);
  b(row.dimupt);
  bs(row.dimatfit);
  bs(row.dimlwd);
  bs(row.dimlwe);
  b(row.unsetByte);
  f.Handles(owner);
  o.WriteHandleRef(0, 3);
  o.WriteHandleRef(0, 5);
  o.WriteHandleRef(textStyle, 5);
  o.WriteHandleRef(V(row.dimldrblkHandle), 5);
  o.WriteHandleRef(V(row.dimblkHandle), 5);
  o.WriteHandleRef(V(row.dimblk1Handle), 5);
  o.WriteHandleRef(V(row.dimblk2Handle), 5);
  return f.End();
}

// The multiline-style flags in the bit order ReadMlineStyleFlags takes
// back: the pairs 0-1, 5-6 and 9-10 exchanged.
void WriteMlineStyleFlags(OutputBuffer& o, int32_t flags) {
  // 0 and 256 have codes of their own and can be tested before the exchange, since neither has a
  // bit in an exchanged pair.
  if (flags == 0) {
    o.WriteBits(2, 2);
    return;
  }
  if (flags == 256) {
    o.WriteBits(3, 2);
    return;
  }
  auto swap = [](uint32_t v, int a, int b) {
    const uint32_t x = ((v >> a) ^ (v >> b)) & 1u;
    return v ^ ((x << a) | (x << b));
  };
  uint32_t v = uint16_t(flags);
  // The pairs do not overlap, so their order is free. Flags 1 become 2 and go out as a byte; flags
  // 512 become 1024 and need the short.
  v = swap(swap(swap(v, 0, 1), 5, 6), 9, 10);
  if (v >= 1 && v <= 255) {
    o.WriteBits(1, 2);
    o.WriteRawChar(uint8_t(v));
  } else {
    o.WriteBits(0, 2);
    o.WriteRawShort(int16_t(uint16_t(v)));
  }
}

int32_t WriteMlineStyle(Frame& f, const MlineStyleRow& row, const DwgHandle* owner) {
  OutputBuffer& o = f.o();
  f.Start(kTypeMlineStyle, false, row.name);
  o.WriteText(row.description);
  WriteMlineStyleFlags(o, row.flags);
  o.WriteBitShort(row.fillColour);
  o.WriteBitDouble(row.startAngle);
  o.WriteBitDouble(row.endAngle);
  // An element count outside 1 to 127, or a null array, writes as no elements. The list is not cut
  // to a maximum, and the count written matches the elements that follow.
  const int32_t n = row.elements && row.elementCount > 0 && row.elementCount < 128 ? row.elementCount : 0;
  o.WriteRawChar(uint8_t(n));
  for (int32_t i = 0; i < n; ++i) {
    o.WriteBitDouble(row.elements[i].offset);
    o.WriteBitShort(int16_t(row.elements[i].colour));
    o.WriteBitShort(int16_t(row.elements[i].linetypeIndex));
  }
  f.Handles(owner);
  o.WriteHandleRef(0, 3);
  return f.End();
}

// The type is the class number the row carries, not one of the constants above. The head's name
// slot takes the page setup name; the layout's own name comes among the values.
int32_t WriteLayout(Frame& f, const LayoutRow& row, const DwgHandle* owner) {
  OutputBuffer& o = f.o();
  f.Start(row.layoutClassNumber, false, row.pageSetupName);
  o.WriteText(row.printerName);
  o.WriteBitShort(row.plotLayoutFlags);
  for (double v : {row.leftMargin, row.bottomMargin, row.rightMargin, row.topMargin, row.paperWidth,
                   row.paperHeight}) {
    o.WriteBitDouble(v);
  }
  o.WriteText(row.paperSize);
  o.WriteBitDouble(row.plotOrigin[0]);
  o.WriteBitDouble(row.plotOrigin[1]);
  o.WriteBitShort(row.paperUnits);
  o.WriteBitShort(row.plotRotation);
  o.WriteBitShort(row.plotType);
  o.WriteBitDouble(row.windowLowerLeft[0]);
  o.WriteBitDouble(row.windowLowerLeft[1]);
  o.WriteBitDouble(row.windowUpperRight[0]);
  o.WriteBitDouble(row.windowUpperRight[1]);
  o.WriteText(row.plotView);
  o.WriteBitDouble(row.scaleNumerator);
  o.WriteBitDouble(row.scaleDenominator);
  o.WriteText(row.styleSheet);
  o.WriteBitShort(row.scaleType);
  o.WriteBitDouble(row.scaleFactor);
  o.WriteBitDouble(row.paperImageOrigin[0]);
  o.WriteBitDouble(row.paperImageOrigin[1]);
  o.WriteText(row.layoutName);
  o.WriteBitShort(row.tabOrder);
  o.WriteBitShort(row.layoutFlags);
  o.Write3BitDouble(row.insertionBase);
  o.Write2RawDouble(row.limitsMin);
  o.Write2RawDouble(row.limitsMax);
  o.Write3BitDouble(row.ucsOrigin);
  o.Write3BitDouble(row.ucsXAxis);
  o.Write3BitDouble(row.ucsYAxis);
  o.WriteBitDouble(row.elevation);
  o.WriteBitShort(row.ucsOrthoType);
  o.Write3BitDouble(row.extentsMin);
  o.Write3BitDouble(row.extentsMax);
  f.Handles(owner);
  o.WriteHandleRef(0, 3);
  o.WriteHandleRef(V(row.paperSpaceBlock), 4);
  o.WriteHandleRef(V(row.lastViewport), 4);
  o.WriteHandleRef(V(row.baseUcs), 5);
  o.WriteHandleRef(V(row.ucs), 5);
  return f.End();
}

// An anonymous block's name as the file takes it: "*U" or "*D" alone.  The
// row keeps its own name.
const char* WrittenBlockName(const char* name, char (&cut)[3]) {
  // name[1] is looked at only after a leading asterisk, so an empty name is not read past its end.
  // *U12 gives *U and *d7 gives *d, while *Model_Space passes unchanged.
  if (name && name[0] == '*' && (name[1] == 'U' || name[1] == 'u' || name[1] == 'D' || name[1] == 'd')) {
    cut[0] = name[0];
    cut[1] = name[1];
    cut[2] = 0;
    return cut;
  }
  return name;
}

int32_t WriteBlockHeader(Frame& f, const BlockRecordObject& row, const DwgHandle* owner) {
  if (!row.name) return -1;
  OutputBuffer& o = f.o();
  char cut[3];
  f.Start(kTypeBlockHeader, false, WrittenBlockName(row.name, cut));
  // The older form writes no xref state, so all three are 0 there and the first and last entity
  // handles below are written for each block.
  const int16_t xrefIndexWord = f.r2000 && (row.flags & 32) ? 1 : 0;
  const uint32_t isXref = f.r2000 && (row.flags & 4) ? 1 : 0;
  const uint32_t overlaid = f.r2000 && (row.flags & 8) ? 1 : 0;
  o.WriteBit((row.flags & 64) ? 1 : 0);
  o.WriteBitShort(xrefIndexWord);
  o.WriteBit((row.flags & 16) ? 1 : 0);
  o.WriteBit((row.flags & 1) ? 1 : 0);
  o.WriteBit((row.flags & 2) ? 1 : 0);
  o.WriteBit(isXref);
  o.WriteBit(overlaid);
  if (f.r2000) o.WriteBit(row.loaded & 1);
  o.Write3BitDouble(row.basePoint);
  o.WriteText(row.xrefPath);
  // Used twice, for the marker bytes and for the handles, so the two match. Three inserts give the
  // bytes 1, 1, 1, 0, which the reader counts back to 3.
  const int32_t inserts = row.insertHandles && row.insertCount > 0 ? row.insertCount : 0;
  if (f.r2000) {
    for (int32_t i = 0; i < inserts; ++i) o.WriteRawChar(1);
    o.WriteRawChar(0);
    o.WriteText("");  // description
    const int32_t preview = row.previewSize > 0 ? row.previewSize : 0;
    o.WriteBitLong(preview);
    // The reader keeps the preview's size but not its bytes, so zeros fill that length.
    for (int32_t i = 0; i < preview; ++i) o.WriteRawChar(0);
  }
  f.Handles(owner);
  o.WriteHandleRef(0, 3);
  o.WriteHandleRef(0, 5);
  // The handle of a linked entity object wins over the one stored in the record.
  o.WriteHandleRef(V(row.blockEntity ? row.blockEntity->handle : row.blockHandle), 3);
  // The same condition as in ReadBlockHeaderEntry: both handles or neither.
  if (xrefIndexWord == 0 && isXref == 0 && overlaid == 0) {
    o.WriteSoftPointerRef(FirstEntityHandle(f.d, row));
    o.WriteSoftPointerRef(LastEntityHandle(f.d, row));
  }
  o.WriteHandleRef(V(row.endblkEntity ? row.endblkEntity->handle : row.endblkHandle), 3);
  if (f.r2000) {
    for (int32_t i = 0; i < inserts; ++i) o.WriteSoftPointerRef(V(row.insertHandles[i]));
    o.WriteHandleRef(V(row.layout), 5);
  }
  return f.End();
}

int32_t WriteRow(DrawingSession& d, TableRecordObject& row, const DwgHandle* owner, bool r2000) {
  // Only the rows asked for: every row with formatFlags 1, else the
  // added ones; every VPORT.
  if (row.kind != TableKind::kVport && !(d.formatFlags & kWriteEveryRow) && !row.added) return 0;
  Frame f{d, row, r2000};
  switch (row.kind) {
    case TableKind::kLayer: return WriteLayer(f, static_cast<const LayerRow&>(row), owner);
    case TableKind::kLinetype: return WriteLinetype(f, static_cast<const LinetypeRow&>(row), owner);
    case TableKind::kStyle: return WriteStyle(f, static_cast<const StyleRow&>(row), owner);
    case TableKind::kAppid: return WriteAppid(f, static_cast<const AppidRow&>(row), owner);
    case TableKind::kUcs: return WriteUcs(f, static_cast<const UcsRow&>(row), owner);
    case TableKind::kView: return WriteView(f, static_cast<const ViewRow&>(row), owner);
    case TableKind::kVport: return WriteVport(f, static_cast<const VportRow&>(row), owner);
    case TableKind::kDimStyle: return WriteDimStyle(f, static_cast<const DimStyleRow&>(row), owner);
    case TableKind::kVpEntityHeader:
      return WriteVpEntityHeader(f, static_cast<const VpEntityHeaderRow&>(row), owner);
    case TableKind::kMlineStyle:
      // No R13/R14 writer.
      return r2000 ? WriteMlineStyle(f, static_cast<const MlineStyleRow&>(row), owner) : 1;
    // In the older form a layout is passed over with 0, the same result as a row not asked for,
    // whereas a multiline style gives 1.
    case TableKind::kLayout:
      return r2000 ? WriteLayout(f, static_cast<const LayoutRow&>(row), owner) : 0;
    case TableKind::kBlockRecord: return WriteBlockHeader(f, static_cast<const BlockRecordObject&>(row), owner);
  }
  return 0;
}

}  // namespace

int32_t WriteDwgR13(DrawingSession& d, TableRecordObject& row, const DwgHandle* owner) {
  return WriteRow(d, row, owner, false);
}

int32_t WriteDwgR2000(DrawingSession& d, TableRecordObject& row, const DwgHandle* owner) {
  return WriteRow(d, row, owner, true);
}

void WriteReactors(OutputBuffer& o, const TableRecordObject& row) {
  if (!row.reactors) return;
  for (int32_t i = 0; i < row.reactorCount; ++i) o.WriteHandleRef(V(row.reactors[i]), 4);
}

// Entities without a DWG form are skipped, so the handle may belong to a later one than
// firstEntity. 0 is returned when the chain is empty or none has a form.
uint64_t FirstEntityHandle(const DrawingSession& d, const BlockRecordObject& block) {
  for (const EntityObject* e = block.firstEntity; e; e = e->next) {
    if (e->HasDwgForm(d)) return V(e->handle);
  }
  return 0;
}

// Walks the whole chain, since the last entity may lack a DWG form: of A, B and C with C lacking
// it, B's handle is returned.
uint64_t LastEntityHandle(const DrawingSession& d, const BlockRecordObject& block) {
  uint64_t last = 0;
  for (const EntityObject* e = block.firstEntity; e; e = e->next) {
    if (e->HasDwgForm(d)) last = V(e->handle);
  }
  return last;
}

}  // namespace tolvex::dwg13

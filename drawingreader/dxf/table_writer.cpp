// The DXF writers of the table rows, the LAYOUT and MLINESTYLE objects and
// the BLOCK_RECORD entries: each the mirror of its reader, one row each.
#include <cstring>
#include <vector>

#include "drawingreader/dxf/dxf.h"
#include "drawingreader/dxf/group_writer.h"
#include "drawingreader/model/entity.h"
#include "drawingreader/model/session.h"

namespace tolvex {

namespace {

using namespace dxfgroup;

// 0 with the row name, 5 handle, R2000 330 owner, the two subclass markers,
// 2 name and 70 flags.
void RowHead(DrawingSession& d, const char* entry, const TableRecordObject& row, const DwgHandle& owner,
             const char* subclass, int16_t flags) {
  // Writes the opening that most table rows share. Dimension styles, UCS rows and block records do
  // not use it, because their groups or order differ.
  d.WriteDxfGroup(0, entry);
  Handle(d, 5, row.handle);
  if (d.R2000Output()) Handle(d, 330, owner);
  d.WriteDxfSubclass("AcDbSymbolTableRecord");
  d.WriteDxfSubclass(subclass);
  d.WriteDxfGroup(2, row.name);
  Int16(d, 70, flags);
}

// Gives the handle written as the owner in group 330. The default branch answers with the block
// table for any kind not listed.
const DwgHandle& TableOwner(DrawingSession& d, TableKind kind) {
  switch (kind) {
    case TableKind::kLayer: return d.layers.handle;
    case TableKind::kLinetype: return d.linetypes.handle;
    case TableKind::kStyle: return d.styles.handle;
    case TableKind::kView: return d.views.handle;
    case TableKind::kUcs: return d.ucss.handle;
    case TableKind::kVport: return d.vports.handle;
    case TableKind::kAppid: return d.appids.handle;
    case TableKind::kDimStyle: return d.dimStyles.handle;
    case TableKind::kMlineStyle: return d.mlineStyles.handle;
    case TableKind::kLayout: return d.layouts.handle;
    default: return d.header.blockTableHandle;
  }
}

void WriteVport(DrawingSession& d, const VportRow& r) {
  // The reader turns 0 into 16: a stored 16 is written as 0.
  RowHead(d, "VPORT", r, TableOwner(d, r.kind), "AcDbViewportTableRecord", r.flags == 16 ? 0 : r.flags);
  Point2(d, 10, r.lowerLeft);
  Point2(d, 11, r.upperRight);
  Point2(d, 12, r.centre);
  Point2(d, 13, r.snapBase);
  Point2(d, 14, r.snapSpacing);
  Point2(d, 15, r.gridSpacing);
  Point3(d, 16, r.direction);
  Point3(d, 17, r.target);
  Real(d, 40, r.height);
  Real(d, 41, r.aspectRatio);
  Real(d, 42, r.lensLength);
  Real(d, 43, r.frontClip);
  Real(d, 44, r.backClip);
  Angle(d, 50, r.snapRotation);
  Angle(d, 51, r.twist);
  Int16(d, 71, r.viewMode);
  Int16(d, 72, r.circleZoom);
  Int16(d, 73, r.fastZoom);
  Int16(d, 74, r.ucsIcon);
  Int16(d, 75, r.snapOn);
  Int16(d, 76, r.gridOn);
  Int16(d, 77, r.snapStyle);
  Int16(d, 78, r.snapIsopair);
  // The groups below go out in the R2000 form alone; everything above is common to both forms.
  if (!d.R2000Output()) return;
  Int16(d, 281, r.renderMode);
  Int16(d, 65, static_cast<int32_t>(r.ucsPerViewport));
  Point3(d, 110, r.ucsOrigin);
  Point3(d, 111, r.ucsXAxis);
  Point3(d, 112, r.ucsYAxis);
  Int16(d, 79, r.orthoType);
  Real(d, 146, r.elevation);
}

void WriteLinetype(DrawingSession& d, const LinetypeRow& r) {
  RowHead(d, "LTYPE", r, TableOwner(d, r.kind), "AcDbLinetypeTableRecord", r.flags);
  d.WriteDxfGroup(3, r.description);
  Int16(d, 72, r.alignment);
  Int16(d, 73, r.dashCount);
  Real(d, 40, r.patternLength);
  // Each 49 opens a dash and the groups after it belong to that dash, so the length has to come
  // first. A missing array writes no dashes.
  for (int i = 0; r.dashes && i < r.dashCount; ++i) {
    const LinetypeDash& x = r.dashes[i];
    Real(d, 49, x.length);
    Int16(d, 74, x.flags);
    // Values equal to their defaults are left out: shape 0, scale 1, rotation 0 and offsets 0. A
    // plain dash of length 0.5 thus gives just 49 and 74, unless it has a style handle.
    if (x.shapeNumber != 0) Int16(d, 75, x.shapeNumber);
    // dashStyles runs parallel to dashes, with the same index for the same dash, and may be absent
    // altogether.
    if (r.dashStyles && !HandleIsZero(r.dashStyles[i])) Handle(d, 340, r.dashStyles[i]);
    if (x.scale != 1.0) Real(d, 46, x.scale);
    if (x.rotation != 0.0) Angle(d, 50, x.rotation);
    if (x.offsetX != 0.0) Real(d, 44, x.offsetX);
    if (x.offsetY != 0.0) Real(d, 45, x.offsetY);
  }
}

void WriteLayer(DrawingSession& d, const LayerRow& r) {
  RowHead(d, "LAYER", r, TableOwner(d, r.kind), "AcDbLayerTableRecord", r.flags);
  Int16(d, 62, r.colour);
  // The row refers to its linetype by handle while the format wants the name. A handle that cannot
  // be resolved gives an empty name, so the group itself is still present.
  const char* linetype = d.linetypes.NameOfHandle(r.linetype);
  d.WriteDxfGroup(6, linetype ? linetype : "");
  if (!d.R2000Output()) return;
  // The code and its one-byte value are written by two separate calls that must stay together.
  d.WriteDxfGroupCode(290);
  d.WriteDxfInt8(r.plotFlag);
  Int16(d, 370, r.lineweight);
  Handle(d, 390, r.plotStyle);
}

void WriteStyle(DrawingSession& d, const StyleRow& r) {
  RowHead(d, "STYLE", r, TableOwner(d, r.kind), "AcDbTextStyleTableRecord", r.flags);
  Real(d, 40, r.fixedHeight);
  Real(d, 41, r.widthFactor);
  Angle(d, 50, r.obliqueAngle);
  Int16(d, 71, r.generationFlags);
  Real(d, 42, r.lastHeight);
  d.WriteDxfGroup(3, r.fontFile);
  d.WriteDxfGroup(4, r.bigFontFile);
}

void WriteView(DrawingSession& d, const ViewRow& r) {
  RowHead(d, "VIEW", r, TableOwner(d, r.kind), "AcDbViewTableRecord", r.flags);
  Real(d, 40, r.height);
  Point2(d, 10, r.centre);
  Real(d, 41, r.width);
  Point3(d, 11, r.direction);
  Point3(d, 12, r.target);
  Real(d, 42, r.lensLength);
  Real(d, 43, r.frontClip);
  Real(d, 44, r.backClip);
  Angle(d, 50, r.twist);
  Int16(d, 71, r.viewMode);
}

void WriteUcs(DrawingSession& d, const UcsRow& r) {
  d.WriteDxfGroup(0, "UCS");
  Handle(d, 5, r.handle);
  d.WriteDxfSubclass("AcDbSymbolTableRecord");
  if (d.R2000Output()) Handle(d, 330, TableOwner(d, r.kind));
  d.WriteDxfSubclass("AcDbUCSTableRecord");
  d.WriteDxfGroup(2, r.name);
  Int16(d, 70, r.flags);
  Point3(d, 10, r.origin);
  Point3(d, 11, r.xAxis);
  Point3(d, 12, r.yAxis);
}

void WriteDimStyle(DrawingSession& d, const DimStyleRow& r) {
  d.WriteDxfGroup(0, "DIMSTYLE");
  // The handle uses code 105 because code 5 carries the dimblk name in this entry.
  Handle(d, 105, r.handle);
  // A row without an owner of its own is attached to the dimension style table.
  if (d.R2000Output()) Handle(d, 330, HandleIsZero(r.owner) ? d.dimStyles.handle : r.owner);
  d.WriteDxfSubclass("AcDbSymbolTableRecord");
  d.WriteDxfSubclass("AcDbDimStyleTableRecord");
  d.WriteDxfGroup(2, r.name);
  Int16(d, 70, r.flags);
  d.WriteDxfGroup(3, r.dimpost);
  d.WriteDxfGroup(4, r.dimapost);
  d.WriteDxfGroup(5, r.dimblk);
  d.WriteDxfGroup(6, r.dimblk1);
  d.WriteDxfGroup(7, r.dimblk2);
  // The position in the array fixes the group code: dimscale is 40, dimasz 41, and so on to dimtm
  // at 48. Inserting or reordering a value would shift the codes of all that follow. The arrays
  // below work the same way, from 140, 71, 170 and 270.
  const double reals[] = {r.dimscale, r.dimasz, r.dimexo, r.dimdli, r.dimexe, r.dimrnd, r.dimdle, r.dimtp, r.dimtm};
  for (int i = 0; i < 9; ++i) Real(d, 40 + i, reals[i]);
  const double reals2[] = {r.dimtxt, r.dimcen, r.dimtsz, r.dimaltf, r.dimlfac, r.dimtvp, r.dimtfac, r.dimgap};
  for (int i = 0; i < 8; ++i) Real(d, 140 + i, reals2[i]);
  const int32_t ints[] = {r.dimtol, r.dimlim, r.dimtih, r.dimtoh, r.dimse1, r.dimse2, r.dimtad, r.dimzin};
  for (int i = 0; i < 8; ++i) Int16(d, 71 + i, ints[i]);
  const int32_t ints2[] = {r.dimalt, r.dimaltd, r.dimtofl, r.dimsah, r.dimtix, r.dimsoxd, r.dimclrd, r.dimclre, r.dimclrt};
  for (int i = 0; i < 9; ++i) Int16(d, 170 + i, ints2[i]);
  const int32_t ints3[] = {r.dimunit, r.dimdec, r.dimtdec, r.dimaltu, r.dimalttd};
  for (int i = 0; i < 5; ++i) Int16(d, 270 + i, ints3[i]);
  // A style without a text style falls back to the first row of the style table; with an empty
  // table the zero handle is written.
  DwgHandle style = r.dimtxsty;
  if (HandleIsZero(style) && d.styles.count()) style = d.styles.row(0)->handle;
  Handle(d, 340, style);
  // The order gives 341 for the leader block, 342 for dimblk, 343 for dimblk1 and 344 for dimblk2.
  // Zero handles are left out without shifting the others.
  const DwgHandle* blocks[] = {&r.dimldrblkHandle, &r.dimblkHandle, &r.dimblk1Handle, &r.dimblk2Handle};
  for (int i = 0; i < 4; ++i)
    if (!HandleIsZero(*blocks[i])) Handle(d, 341 + i, *blocks[i]);
  Int16(d, 275, r.dimaunit);
  // The reader takes 280 to 289 as 16-bit values in both forms.
  const int32_t bytes[] = {r.dimsd1, r.dimsd2, r.dimtolj, r.dimtzin, r.dimaltz, r.dimalttz};
  // Covers 281 to 286. The next group is 288, written apart because 287 is not put out here.
  for (int i = 0; i < 6; ++i) Int16(d, 281 + i, bytes[i]);
  Int16(d, 288, r.dimupt);
}

// The handle of the root dictionary's entry of that name, or 0.
DwgHandle RootEntry(const DrawingSession& d, const char* name) {
  // The first match wins. The root dictionary holds just the entries its reader kept, so a name
  // outside those gives the zero handle.
  const NamedObjectDictionary& root = d.namedObjects;
  for (int32_t i = 0; root.names && i < root.count; ++i)
    if (root.names[i] && CompareNoCase(root.names[i], name) == 0) return root.handles[i];
  return DwgHandle{};
}

void WriteLayout(DrawingSession& d, const LayoutRow& r) {
  d.WriteDxfGroup(0, "LAYOUT");
  Handle(d, 5, r.handle);
  d.WriteDxfGroup(102, "{ACAD_REACTORS");
  // A layout without a reactor or owner of its own refers to the layout dictionary in both places.
  Handle(d, 330, HandleIsZero(r.reactor) ? d.layouts.handle : r.reactor);
  d.WriteDxfGroup(102, "}");
  // The reader keeps the last plain 330, the paper-space block record.
  Handle(d, 330, HandleIsZero(r.owner) ? d.layouts.handle : r.owner);
  d.WriteDxfSubclass("AcDbPlotSettings");
  // Groups 1 and 70 must follow this marker. Ahead of it, ReadLayout would store them as the page
  // setup name and the plot layout flags.
  d.WriteDxfSubclass("AcDbLayout");
  // The name from the object is preferred; a row that has none is written under its dictionary
  // name.
  d.WriteDxfGroup(1, r.layoutName ? r.layoutName : r.name);
  Int16(d, 70, r.layoutFlags);
  Int16(d, 71, r.tabOrder);
  Point2(d, 10, r.limitsMin);
  Point2(d, 11, r.limitsMax);
  Point3(d, 12, r.insertionBase);
  Point3(d, 14, r.extentsMin);
  Point3(d, 15, r.extentsMax);
  Real(d, 146, r.elevation);
  Point3(d, 13, r.ucsOrigin);
  Point3(d, 16, r.ucsXAxis);
  Point3(d, 17, r.ucsYAxis);
  Int16(d, 76, r.ucsOrthoType);
  // The second plain 330 is the paper-space block. When read back, the first one directly after
  // "}" is taken by Bracket as the owner and this one reaches the block field, so the two cannot
  // change places.
  Handle(d, 330, r.paperSpaceBlock);
}

void WriteMlineStyle(DrawingSession& d, const MlineStyleRow& r) {
  d.WriteDxfGroup(0, "MLINESTYLE");
  Handle(d, 5, r.handle);
  d.WriteDxfGroup(102, "{ACAD_REACTORS");
  // Looked up by name among the root's entries, and written both as the reactor and, for R2000, as
  // the owner. Without such an entry it is zero.
  const DwgHandle dictionary = RootEntry(d, "ACAD_MLINESTYLE");
  Handle(d, 330, dictionary);
  d.WriteDxfGroup(102, "}");
  if (d.R2000Output()) Handle(d, 330, dictionary);
  d.WriteDxfSubclass("AcDbMlineStyle");
  d.WriteDxfGroup(2, r.name);
  Int16(d, 70, r.flags);
  d.WriteDxfGroup(3, r.description);
  // The fill colour has to come before 71. Once the count has made the element array,
  // ReadMlineStyle takes a 62 as the colour of an element.
  Int16(d, 62, r.fillColour);
  Angle(d, 51, r.startAngle);
  Angle(d, 52, r.endAngle);
  Int16(d, 71, r.elementCount);
  for (int32_t i = 0; r.elements && i < r.elementCount; ++i) {
    const MlineStyleElement& e = r.elements[i];
    // Offset, colour, linetype is the order the reader depends on: its group 6 closes the element,
    // so a colour or offset written after it would go to the next one.
    Real(d, 49, e.offset);
    Int16(d, 62, e.colour);
    const char* name = nullptr;
    // Two index values stand for BYLAYER and BYBLOCK rather than for positions in the table. They
    // are looked up by name, so the row's own spelling is written. Other values from 0 up are row
    // positions; -1, set by the reader for an unknown name, leaves the name empty.
    if (e.linetypeIndex == 32767 || e.linetypeIndex == 32766) {
      const TableRecordObject* row = d.linetypes.FindRecord(e.linetypeIndex == 32767 ? "BYLAYER" : "BYBLOCK");
      name = row ? row->name : nullptr;
    } else if (e.linetypeIndex >= 0) {
      const TableRecordObject* row = d.linetypes.row(e.linetypeIndex);
      name = row ? row->name : nullptr;
    }
    d.WriteDxfGroup(6, name ? name : "");
  }
}

void WriteBlockRecord(DrawingSession& d, const BlockRecordObject& r) {
  // R2000 drawings written in the R14 form leave out the second paper
  // space.
  if (d.dxfVersion == 15 && d.outputMode == 14 && r.name && CompareNoCase(r.name, "*paper_space0") == 0) return;
  d.WriteDxfGroup(0, "BLOCK_RECORD");
  Handle(d, 5, r.handle);
  if (d.R2000Output()) Handle(d, 330, HandleIsZero(r.owner) ? d.header.blockTableHandle : r.owner);
  d.WriteDxfSubclass("AcDbSymbolTableRecord");
  d.WriteDxfSubclass("AcDbBlockTableRecord");
  // The name in the block's entity takes priority over the record's name.
  d.WriteDxfGroup(2, r.blockEntity && r.blockEntity->name ? r.blockEntity->name : r.name);
  if (!d.R2000Output()) return;
  Handle(d, 340, r.layout);
  for (int16_t i = 0; r.previewChunks && i < r.previewChunkCount; ++i) {
    // The chunks are kept as hexadecimal text.
    const char* hex = r.previewChunks[i] ? r.previewChunks[i] : "";
    // Two characters make one byte, so an odd last character is dropped.
    const size_t n = std::strlen(hex) / 2;
    std::vector<uint8_t> bytes(n);
    for (size_t k = 0; k < n; ++k) {
      // Digits up to '9' subtract '0'; for letters, setting bit 32 makes upper and lower case
      // alike. "3F" gives 3 * 16 + 15 = 63. The text must hold nothing but hexadecimal digits, as
      // nothing here checks it.
      auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 32) - 'a' + 10; };
      bytes[k] = static_cast<uint8_t>(digit(hex[2 * k]) * 16 + digit(hex[2 * k + 1]));
    }
    // Each chunk becomes its own 310 group, which keeps the division into chunks.
    d.WriteDxfGroupCode(310);
    d.WriteDxfBinaryData(bytes.data(), static_cast<int32_t>(n));
  }
}

}  // namespace

// Chooses the writer by the row's kind. The casts are unchecked, so kind must agree with the
// actual type of the row. The writers return nothing, and a failure shows up through the output's
// flag at the end.
int32_t WriteDxf(DrawingSession& d, const TableRecordObject& row) {
  switch (row.kind) {
    case TableKind::kVport: WriteVport(d, static_cast<const VportRow&>(row)); break;
    case TableKind::kLinetype: WriteLinetype(d, static_cast<const LinetypeRow&>(row)); break;
    case TableKind::kLayer: WriteLayer(d, static_cast<const LayerRow&>(row)); break;
    case TableKind::kStyle: WriteStyle(d, static_cast<const StyleRow&>(row)); break;
    case TableKind::kView: WriteView(d, static_cast<const ViewRow&>(row)); break;
    case TableKind::kUcs: WriteUcs(d, static_cast<const UcsRow&>(row)); break;
    // An application row has no fields beyond the common opening, so RowHead writes all of it.
    case TableKind::kAppid:
      RowHead(d, "APPID", row, TableOwner(d, row.kind), "AcDbRegAppTableRecord", row.flags);
      break;
    case TableKind::kDimStyle: WriteDimStyle(d, static_cast<const DimStyleRow&>(row)); break;
    case TableKind::kLayout: WriteLayout(d, static_cast<const LayoutRow&>(row)); break;
    case TableKind::kMlineStyle: WriteMlineStyle(d, static_cast<const MlineStyleRow&>(row)); break;
    case TableKind::kBlockRecord: WriteBlockRecord(d, static_cast<const BlockRecordObject&>(row)); break;
    // Rows of this kind produce no output and still count as success.
    case TableKind::kVpEntityHeader: break;
  }
  return d.output.failed ? -1 : 0;
}

}  // namespace tolvex

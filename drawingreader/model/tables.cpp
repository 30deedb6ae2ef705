// The symbol tables: finding and adding rows, the rows of each kind with
// their defaults, and the default tables, blocks and objects of a drawing.
#include "drawingreader/model/tables.h"

#include "drawingreader/model/session.h"

namespace tolvex {

// The search is linear in row order. Rows that have no name yet are skipped, so CompareNoCase is
// not handed a null.
TableRecordObject* SymbolTable::FindRecord(const char* name) const {
  if (!name) return nullptr;
  for (TableRecordObject* row : rows_)
    if (row->name && CompareNoCase(row->name, name) == 0) return row;
  return nullptr;
}

TableRecordObject* SymbolTable::FindByHandle(const DwgHandle& handle) const {
  for (TableRecordObject* row : rows_)
    if (SameHandle(row->handle, handle)) return row;
  return nullptr;
}

// Null can mean that no row has the handle or that the row has no name. The string returned is the
// row's own, not a copy.
const char* SymbolTable::NameOfHandle(const DwgHandle& handle) const {
  const TableRecordObject* row = FindByHandle(handle);
  return row ? row->name : nullptr;
}

// The switch covers every TableKind, and the null at the end is reached only by a value outside
// the enum. AddRecord uses the result untested, so a new kind needs its case here.
TableRecordObject* SymbolTable::NewRow(DrawingSession& drawing) const {
  MemoryPool& pool = *drawing.pool;
  switch (kind_) {
    case TableKind::kLayer: return pool.New<LayerRow>();
    case TableKind::kLinetype: return pool.New<LinetypeRow>();
    case TableKind::kUcs: return pool.New<UcsRow>();
    case TableKind::kView: return pool.New<ViewRow>();
    case TableKind::kVport: return pool.New<VportRow>();
    case TableKind::kDimStyle: return pool.New<DimStyleRow>();
    case TableKind::kAppid: return pool.New<AppidRow>();
    case TableKind::kStyle: return pool.New<StyleRow>();
    case TableKind::kVpEntityHeader: return pool.New<VpEntityHeaderRow>();
    case TableKind::kMlineStyle: return pool.New<MlineStyleRow>();
    case TableKind::kLayout: return pool.New<LayoutRow>();
    case TableKind::kBlockRecord: return pool.New<BlockRecordObject>();
  }
  return nullptr;
}

int32_t SymbolTable::AddRecord(DrawingSession& drawing, const char* name, int16_t flags) {
  if (!name) return CDB_TABLE_NULL_NAME;
  // Case is ignored, so "Walls" is refused when "WALLS" exists.
  if (FindRecord(name)) return CDB_TABLE_NAME_EXISTS;
  TableRecordObject* row = NewRow(drawing);
  rows_.push_back(row);
  // The table's changed mark and the row's added mark set these rows apart from the default ones,
  // which AppendDefault creates without either.
  changed = 1;
  row->handle = drawing.AllocateHandle();
  row->name = drawing.pool->CopyString(name);
  row->flags = flags;
  row->added = 1;
  row->eed = nullptr;
  return CDB_OK;
}

void SymbolTable::Insert(int32_t index, TableRecordObject* row) {
  // A negative index or one past the end appends. Inserting earlier moves the later rows up by
  // one, so row indexes held elsewhere, such as r12LinetypeIndex, then select a different row.
  if (index < 0 || index > count()) index = count();
  rows_.insert(rows_.begin() + index, row);
}

void SymbolTable::ResolveLayerLinetypes(const SymbolTable& linetypes) {
  const int32_t n = linetypes.count();
  // Without linetype rows there is nothing to select, and the layers keep the handles they have.
  if (n == 0) return;
  for (TableRecordObject* row : rows_) {
    // The kind test is what makes the cast below valid.
    if (row->kind != TableKind::kLayer) continue;
    auto* layer = static_cast<LayerRow*>(row);
    const int32_t i = layer->r12LinetypeIndex;
    int32_t pick = 0;
    // Two index values count from the end of the table, and any other index out of range selects
    // row 0. With 5 linetypes, 32767 picks row 3, 32766 picks row 4, 2 picks row 2 and 9 picks row
    // 0. The result is within the table in each case, so row cannot return null below.
    if (i == 32767)
      pick = n >= 2 ? n - 2 : 0;
    else if (i == 32766)
      pick = n - 1;
    else if (i >= 0 && i < n)
      pick = i;
    layer->linetype = linetypes.row(pick)->handle;
  }
}

template <typename Row>
Row* SymbolTable::AppendDefault(DrawingSession& drawing, const char* name) {
  // The caller's template argument picks the row type and must match the table's kind, which is
  // not checked. Nor is the name looked up first, so a second call with the same name adds a
  // second row.
  auto* row = drawing.pool->New<Row>();
  rows_.push_back(row);
  row->handle = drawing.AllocateHandle();
  row->name = drawing.pool->CopyString(name);
  return row;
}

LinetypeRow* SymbolTable::AddLinetypeRecord(DrawingSession& drawing, const char* name) {
  LinetypeRow* row = AppendDefault<LinetypeRow>(drawing, name);
  row->description = drawing.pool->CopyString("");
  row->alignment = 65;
  return row;
}

LayerRow* SymbolTable::AddLayerRecord(DrawingSession& drawing, const char* name) {
  LayerRow* row = AppendDefault<LayerRow>(drawing, name);
  row->colour = 7;
  // Row 2 is CONTINUOUS only because CreateDefaultTables adds it third, before any layer. With
  // fewer than three linetypes the handle stays zero.
  if (const TableRecordObject* continuous = drawing.linetypes.row(2)) row->linetype = continuous->handle;
  return row;
}

StyleRow* SymbolTable::AddTextStyleRecord(DrawingSession& drawing, const char* name) {
  StyleRow* row = AppendDefault<StyleRow>(drawing, name);
  // These replace the row's initial values, which are the other way round: 0.2 for fixedHeight and
  // 0.0 for lastHeight.
  row->fixedHeight = 0.0;
  row->widthFactor = 1.0;
  row->obliqueAngle = 0.0;
  row->lastHeight = 0.2;
  row->generationFlags = 0;
  row->fontFile = drawing.pool->CopyString("txt");
  row->bigFontFile = drawing.pool->CopyString("");
  return row;
}

AppidRow* SymbolTable::AddAppidRecord(DrawingSession& drawing, const char* name) {
  return AppendDefault<AppidRow>(drawing, name);
}

DimStyleRow* SymbolTable::AddDimStyleRecord(DrawingSession& drawing, const char* name) {
  DimStyleRow* row = AppendDefault<DimStyleRow>(drawing, name);
  row->flags = 12;
  row->unsetByte = 3;
  row->dimasz = 0.18;
  // The first text style is taken, so the style table must be filled before this one; otherwise
  // dimtxsty stays zero.
  if (const TableRecordObject* style = drawing.styles.row(0)) row->dimtxsty = style->handle;
  return row;
}

VportRow* SymbolTable::AddVportRecord(DrawingSession& drawing, const char* name) {
  VportRow* row = AppendDefault<VportRow>(drawing, name);
  row->flags = 16;
  row->lowerLeft[0] = row->lowerLeft[1] = 0.0;
  row->upperRight[0] = row->upperRight[1] = 1.0;
  // The other two components are zero from the row's initial values, so the view direction is (0,
  // 0, 1), along the Z axis.
  row->direction[2] = 1.0;
  row->lensLength = 50.0;
  row->circleZoom = 100;
  row->fastZoom = 1;
  row->gridSpacing[0] = row->gridSpacing[1] = 0.5;
  row->snapSpacing[0] = row->snapSpacing[1] = 0.5;
  row->ucsXAxis[0] = 1.0;  // group 111
  row->ucsYAxis[1] = 1.0;  // group 122
  // The test is for this one format exactly; every other format, earlier or later, takes the
  // second set of values.
  if (drawing.format == kFormatDwgR2000) {
    row->height = 14.621882084396;
    row->aspectRatio = 3.3611111111111;
    row->ucsIcon = 3;
  } else {
    row->height = 10.0;
    row->aspectRatio = 1.49202;
    row->ucsIcon = 1;
  }
  return row;
}

// The order matters twice: layers look up linetype row 2 and dimension styles look up text style
// row 0. Each table draws its own handle before those of its rows and stores it in the header too.
// The view and UCS tables get a handle but no rows.
void DrawingSession::CreateDefaultTables() {
  vports.handle = header.vportTableHandle = AllocateHandle();
  vports.AddVportRecord(*this, "*ACTIVE");

  linetypes.handle = header.linetypeTableHandle = AllocateHandle();
  header.byblockLinetypeHandle = linetypes.AddLinetypeRecord(*this, "BYBLOCK")->handle;
  header.bylayerLinetypeHandle = linetypes.AddLinetypeRecord(*this, "BYLAYER")->handle;
  header.continuousLinetypeHandle = linetypes.AddLinetypeRecord(*this, "CONTINUOUS")->handle;

  layers.handle = header.layerTableHandle = AllocateHandle();
  layers.AddLayerRecord(*this, "0");

  styles.handle = header.styleTableHandle = AllocateHandle();
  styles.AddTextStyleRecord(*this, "STANDARD");

  appids.handle = header.appidTableHandle = AllocateHandle();
  appids.AddAppidRecord(*this, "ACAD");

  dimStyles.handle = header.dimstyleTableHandle = AllocateHandle();
  dimStyles.AddDimStyleRecord(*this, "STANDARD");

  views.handle = header.viewTableHandle = AllocateHandle();
  ucss.handle = header.ucsTableHandle = AllocateHandle();
}

// One handle goes to the block record, the header and the block list, and the three must stay
// equal. The two records are members of blockList, not rows allocated from the pool.
void DrawingSession::CreateDefaultBlocks() {
  BlockRecordObject& model = blockList.modelSpace;
  model.handle = header.modelSpaceBlockHandle = blockList.modelSpaceHandle = AllocateHandle();
  model.name = pool->CopyString("*MODEL_SPACE");
  EnsureBlockEnds(&model);
  BlockRecordObject& paper = blockList.paperSpace;
  paper.handle = header.paperSpaceBlockHandle = blockList.paperSpaceHandle = AllocateHandle();
  paper.name = pool->CopyString("*PAPER_SPACE");
  EnsureBlockEnds(&paper);
}

void DrawingSession::CreateDefaultObjects() {
  // The dictionaries' handles are drawn first because the entries and owner links below refer to
  // them.
  header.namedObjectsHandle = AllocateHandle();
  header.groupDictionaryHandle = groupDictionaryHandle = AllocateHandle();
  header.mlineStyleDictionaryHandle = AllocateHandle();

  mlineStyles.handle = header.mlineStyleDictionaryHandle;
  auto* standard = pool->New<MlineStyleRow>();
  standard->handle = AllocateHandle();
  standard->name = pool->CopyString("STANDARD");
  standard->description = pool->CopyString("");
  standard->elementCount = 2;
  standard->elements = pool->NewArray<MlineStyleElement>(2);
  // The two elements lie at 0.5 and -0.5, one unit apart and centred on zero.
  standard->elements[0].offset = 0.5;
  standard->elements[0].colour = -1;
  standard->elements[0].linetypeIndex = 32767;
  standard->elements[1].offset = -0.5;
  standard->elements[1].colour = -1;
  standard->elements[1].linetypeIndex = 32767;
  mlineStyles.Append(standard);
  header.cmlstyle = standard->handle;
  // The header shares the style's name string and does not get a copy.
  header.cmlstyleName = standard->name;

  namedObjects.handle = header.namedObjectsHandle;
  // The count must match the length of both arrays, and names[i] belongs with handles[i].
  namedObjects.count = 2;
  namedObjects.names = pool->NewArray<const char*>(2);
  namedObjects.handles = pool->NewArray<DwgHandle>(2);
  namedObjects.names[0] = pool->CopyString("ACAD_GROUP");
  namedObjects.handles[0] = groupDictionaryHandle;
  namedObjects.names[1] = pool->CopyString("ACAD_MLINESTYLE");
  namedObjects.handles[1] = header.mlineStyleDictionaryHandle;
  mlineStyles.owner = namedObjects.handle;
  groupDictionary.handle = groupDictionaryHandle;
}

void NamedObjectDictionary::AddEntry(DrawingSession& d, const char* name, const DwgHandle& entry) {
  // A negative count, or one that could not grow without overflowing, makes the call do nothing,
  // and the caller is not told.
  if (count < 0 || count == INT32_MAX) return;
  const size_t n = static_cast<size_t>(count);
  // Both arrays are allocated anew with one more place at each call, so going from 2 to 3 entries
  // copies 2; the old arrays are left to the pool. For an empty dictionary the loop does not run,
  // so null arrays are never read.
  auto** newNames = d.pool->NewArray<const char*>(n + 1);
  auto* newHandles = d.pool->NewArray<DwgHandle>(n + 1);
  for (size_t i = 0; i < n; ++i) {
    newNames[i] = names[i];
    newHandles[i] = handles[i];
  }
  // A null name is stored as an empty string. Existing names are not searched, so the same name
  // can be entered twice.
  newNames[n] = d.pool->CopyString(name ? name : "");
  newHandles[n] = entry;
  names = newNames;
  handles = newHandles;
  count += 1;
}

}  // namespace tolvex

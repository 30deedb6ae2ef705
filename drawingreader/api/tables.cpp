// The table-row exports: counts, rows by index and by handle, the block
// lookups and the table index of a handle.
#include <cstring>

#include "drawingreader/api/library.h"
#include "drawingreader/model/session.h"

namespace tolvex {

namespace {

// The row of a handle: the first row that has it, its position held in 16
// bits as the record interface counts rows.
TableRecordObject* RowByHandle(const SymbolTable& table, const DwgHandle* h) {
  // A null handle gives a null row; the callers pass it on unchecked, because Fill turns a null
  // row into CDB_INVALID_PARAMETER.
  if (!h) return nullptr;
  // The last position tried is INT16_MAX, so with 40000 rows the search covers positions 0 to
  // 32767 and a handle held by a later row counts as not found.
  for (int32_t i = 0; i < table.count() && i <= INT16_MAX; ++i)
    if (SameHandle(table.row(i)->handle, *h)) return table.row(i);
  return nullptr;
}

// The type of the record argument picks the Fill overload, and with it the row type that is read.
// Numbers are copied, but texts and handles go out as pointers into the row, so those fields are
// good just as long as the row exists and stays in place. A null row stands for a failed lookup
// and gives the same code as a null record; in both cases nothing is written.
int32_t Fill(const TableRecordObject* row, LayerTableRecord* r) {
  if (!row || !r) return CDB_INVALID_PARAMETER;
  // The cast is unchecked: it holds because the caller takes the row from the table that matches
  // the record type.
  const auto* layer = static_cast<const LayerRow*>(row);
  r->name = layer->name;
  r->handle = &layer->handle;
  r->flags = static_cast<uint8_t>(layer->flags);
  r->colour = static_cast<int16_t>(layer->colour);
  r->linetype = &layer->linetype;
  r->lineweight = layer->lineweight;
  r->plotStyle = &layer->plotStyle;
  r->plotFlag = layer->plotFlag;
  return CDB_OK;
}

int32_t Fill(const TableRecordObject* row, LinetypeTableRecord* r) {
  if (!row || !r) return CDB_INVALID_PARAMETER;
  const auto* lt = static_cast<const LinetypeRow*>(row);
  r->name = lt->name;
  r->handle = &lt->handle;
  r->flags = static_cast<uint8_t>(lt->flags);
  r->description = lt->description;
  r->alignment = static_cast<int16_t>(lt->alignment);
  r->dashCount = lt->dashCount;
  r->patternLength = lt->patternLength;
  // The dash array belongs to the row and is lent, not copied. Each dash first gets the address of
  // its entry in the parallel dashStyles array, so dash 2 points at dashStyles[2]; a repeated call
  // writes these addresses again. With a count of zero or no array, r->dashes is left as the
  // caller had it.
  if (lt->dashCount && lt->dashes) {
    for (int i = 0; i < lt->dashCount; ++i) lt->dashes[i].style = &lt->dashStyles[i];
    r->dashes = lt->dashes;
  }
  return CDB_OK;
}

int32_t Fill(const TableRecordObject* row, StyleTableRecord* r) {
  if (!row || !r) return CDB_INVALID_PARAMETER;
  const auto* st = static_cast<const StyleRow*>(row);
  r->name = st->name;
  r->handle = &st->handle;
  r->flags = static_cast<uint8_t>(st->flags);
  r->fixedHeight = st->fixedHeight;
  r->widthFactor = st->widthFactor;
  r->obliqueAngle = st->obliqueAngle;
  r->generationFlags = static_cast<uint8_t>(st->generationFlags);
  r->lastHeight = st->lastHeight;
  r->fontFile = st->fontFile;
  r->bigFontFile = st->bigFontFile;
  return CDB_OK;
}

int32_t Fill(const TableRecordObject* row, AppidTableRecord* r) {
  if (!row || !r) return CDB_INVALID_PARAMETER;
  r->name = row->name;
  r->handle = &row->handle;
  r->flags = static_cast<uint8_t>(row->flags);
  return CDB_OK;
}

int32_t Fill(const TableRecordObject* row, UcsTableRecord* r) {
  if (!row || !r) return CDB_INVALID_PARAMETER;
  const auto* u = static_cast<const UcsRow*>(row);
  r->name = u->name;
  r->handle = &u->handle;
  r->flags = 0;
  // The sizes of these copies come from the record's arrays, so the row's arrays need the same
  // element type and at least as many elements.
  std::memcpy(r->origin, u->origin, sizeof r->origin);
  std::memcpy(r->xAxis, u->xAxis, sizeof r->xAxis);
  std::memcpy(r->yAxis, u->yAxis, sizeof r->yAxis);
  r->elevation = u->elevation;
  return CDB_OK;
}

int32_t Fill(const TableRecordObject* row, ViewTableRecord* r) {
  if (!row || !r) return CDB_INVALID_PARAMETER;
  const auto* v = static_cast<const ViewRow*>(row);
  r->name = v->name;
  r->handle = &v->handle;
  r->flags = static_cast<uint8_t>(v->flags);
  r->height = v->height;
  r->width = v->width;
  std::memcpy(r->centre, v->centre, sizeof r->centre);
  std::memcpy(r->target, v->target, sizeof r->target);
  std::memcpy(r->direction, v->direction, sizeof r->direction);
  r->lensLength = v->lensLength;
  r->frontClip = v->frontClip;
  r->backClip = v->backClip;
  r->twist = v->twist;
  r->viewMode = v->viewMode;
  r->hasUcs = v->ucsFlag ? 1 : 0;
  std::memcpy(r->ucsOrigin, v->ucsOrigin, sizeof r->ucsOrigin);
  std::memcpy(r->ucsXAxis, v->ucsXAxis, sizeof r->ucsXAxis);
  std::memcpy(r->ucsYAxis, v->ucsYAxis, sizeof r->ucsYAxis);
  r->ucsElevation = v->ucsElevation;
  r->orthoType = static_cast<uint8_t>(v->orthoType);
  return CDB_OK;
}

int32_t Fill(const TableRecordObject* row, VportTableRecord* r) {
  if (!row || !r) return CDB_INVALID_PARAMETER;
  const auto* v = static_cast<const VportRow*>(row);
  r->name = v->name;
  r->handle = &v->handle;
  r->flags = 0;
  std::memcpy(r->lowerLeft, v->lowerLeft, sizeof r->lowerLeft);
  std::memcpy(r->upperRight, v->upperRight, sizeof r->upperRight);
  std::memcpy(r->centre, v->centre, sizeof r->centre);
  std::memcpy(r->snapBase, v->snapBase, sizeof r->snapBase);
  std::memcpy(r->snapSpacing, v->snapSpacing, sizeof r->snapSpacing);
  std::memcpy(r->gridSpacing, v->gridSpacing, sizeof r->gridSpacing);
  std::memcpy(r->direction, v->direction, sizeof r->direction);
  std::memcpy(r->target, v->target, sizeof r->target);
  r->height = v->height;
  r->aspectRatio = v->aspectRatio;
  r->lensLength = v->lensLength;
  r->frontClip = v->frontClip;
  r->backClip = v->backClip;
  r->snapRotation = v->snapRotation;
  r->twist = v->twist;
  r->zero1 = 0;
  r->zero2 = 0;
  r->viewMode = v->viewMode;
  r->circleZoom = static_cast<int16_t>(v->circleZoom);
  r->fastZoom = static_cast<int16_t>(v->fastZoom);
  r->ucsIcon = static_cast<int16_t>(v->ucsIcon);
  r->snapOn = static_cast<int16_t>(v->snapOn);
  r->gridOn = static_cast<int16_t>(v->gridOn);
  r->snapStyle = static_cast<int16_t>(v->snapStyle);
  r->snapIsopair = static_cast<int16_t>(v->snapIsopair);
  r->renderMode = v->renderMode;
  r->ucsPerViewport = v->ucsPerViewport;
  std::memcpy(r->ucsOrigin, v->ucsOrigin, sizeof r->ucsOrigin);
  std::memcpy(r->ucsXAxis, v->ucsXAxis, sizeof r->ucsXAxis);
  std::memcpy(r->ucsYAxis, v->ucsYAxis, sizeof r->ucsYAxis);
  r->orthoType = static_cast<uint8_t>(v->orthoType);
  r->elevation = v->elevation;
  return CDB_OK;
}

int32_t Fill(const TableRecordObject* row, DimStyleTableRecord* r) {
  if (!row || !r) return CDB_INVALID_PARAMETER;
  const auto* s = static_cast<const DimStyleRow*>(row);
  r->name = s->name;
  r->handle = &s->handle;
  r->flags = 0;
  r->dimpost = s->dimpost;
  r->dimapost = s->dimapost;
  r->dimblk = s->dimblk;
  r->dimblk1 = s->dimblk1;
  r->dimblk2 = s->dimblk2;
  r->dimscale = s->dimscale;
  r->dimasz = s->dimasz;
  r->dimexo = s->dimexo;
  r->dimdli = s->dimdli;
  r->dimexe = s->dimexe;
  r->dimrnd = s->dimrnd;
  r->dimdle = s->dimdle;
  r->dimtp = s->dimtp;
  r->dimtm = s->dimtm;
  r->dimtxt = s->dimtxt;
  r->dimcen = s->dimcen;
  r->dimtsz = s->dimtsz;
  r->dimaltf = s->dimaltf;
  r->dimlfac = s->dimlfac;
  r->dimtvp = s->dimtvp;
  r->dimtfac = s->dimtfac;
  r->dimgap = s->dimgap;
  // The single-byte values widen without sign.
  r->dimtol = s->dimtol;
  r->dimlim = s->dimlim;
  r->dimtih = s->dimtih;
  r->dimtoh = s->dimtoh;
  r->dimse1 = s->dimse1;
  r->dimse2 = s->dimse2;
  r->dimtad = s->dimtad;
  r->dimzin = s->dimzin;
  r->dimalt = s->dimalt;
  r->dimaltd = s->dimaltd;
  r->dimtofl = s->dimtofl;
  r->dimsah = s->dimsah;
  r->dimtix = s->dimtix;
  r->dimsoxd = s->dimsoxd;
  r->dimclrd = s->dimclrd;
  r->dimclre = s->dimclre;
  r->dimclrt = s->dimclrt;
  r->dimunit = s->dimunit;
  r->dimdec = s->dimdec;
  r->dimtdec = s->dimtdec;
  r->dimaltu = s->dimaltu;
  r->dimalttd = s->dimalttd;
  // The text style goes out as the address of the row's own handle, so it follows the row's
  // lifetime, unlike the copied numbers around it.
  r->dimtxsty = &s->dimtxsty;
  r->dimaunit = s->dimaunit;
  r->dimjust = s->dimjust;
  r->dimsd1 = s->dimsd1;
  r->dimsd2 = s->dimsd2;
  r->dimtolj = s->dimtolj;
  r->dimtzin = s->dimtzin;
  r->dimaltz = s->dimaltz;
  r->dimalttz = s->dimalttz;
  r->dimatfit = static_cast<uint8_t>(s->dimatfit);
  r->dimupt = s->dimupt;
  r->dimfrac = s->dimfrac;
  r->dimlunit = s->dimlunit;
  r->dimdsep = s->dimdsep;
  r->dimtmove = s->dimtmove;
  r->dimlwd = s->dimlwd;
  r->dimlwe = s->dimlwe;
  return CDB_OK;
}

int32_t Fill(const TableRecordObject* row, MlineStyleTableRecord* r) {
  if (!row || !r) return CDB_INVALID_PARAMETER;
  const auto* m = static_cast<const MlineStyleRow*>(row);
  r->name = m->name;
  r->handle = &m->handle;
  r->startAngle = m->startAngle;
  r->endAngle = m->endAngle;
  r->flags = m->flags;
  r->fillColour = m->fillColour;
  r->description = m->description;
  r->zero[0] = r->zero[1] = r->zero[2] = 0;
  r->elementCount = static_cast<int16_t>(m->elementCount);
  r->elements = m->elements;
  return CDB_OK;
}

int32_t Fill(const TableRecordObject* row, LayoutTableRecord* r) {
  if (!row || !r) return CDB_INVALID_PARAMETER;
  const auto* l = static_cast<const LayoutRow*>(row);
  // The row's name stands in when layoutName is null. An empty layoutName is not null and is used
  // as it is.
  r->name = l->layoutName ? l->layoutName : l->name;
  r->handle = &l->handle;
  r->plotLayoutFlags = l->plotLayoutFlags;
  r->leftMargin = l->leftMargin;
  r->rightMargin = l->rightMargin;
  r->topMargin = l->topMargin;
  r->bottomMargin = l->bottomMargin;
  r->paperWidth = l->paperWidth;
  r->paperHeight = l->paperHeight;
  std::memcpy(r->plotOrigin, l->plotOrigin, sizeof r->plotOrigin);
  std::memcpy(r->windowLowerLeft, l->windowLowerLeft, sizeof r->windowLowerLeft);
  r->pageSetupName = l->pageSetupName;
  r->printerName = l->printerName;
  r->paperSize = l->paperSize;
  r->plotView = l->plotView;
  r->styleSheet = l->styleSheet;
  r->paperUnits = l->paperUnits;
  r->plotRotation = l->plotRotation;
  r->plotType = l->plotType;
  r->scaleType = l->scaleType;
  r->scaleNumerator = l->scaleNumerator;
  r->scaleDenominator = l->scaleDenominator;
  r->elevation = l->elevation;
  r->scaleFactor = l->scaleFactor;
  std::memcpy(r->paperImageOrigin, l->paperImageOrigin, sizeof r->paperImageOrigin);
  std::memcpy(r->insertionBase, l->insertionBase, sizeof r->insertionBase);
  std::memcpy(r->limitsMin, l->limitsMin, sizeof r->limitsMin);
  std::memcpy(r->limitsMax, l->limitsMax, sizeof r->limitsMax);
  std::memcpy(r->ucsOrigin, l->ucsOrigin, sizeof r->ucsOrigin);
  std::memcpy(r->ucsXAxis, l->ucsXAxis, sizeof r->ucsXAxis);
  std::memcpy(r->ucsYAxis, l->ucsYAxis, sizeof r->ucsYAxis);
  std::memcpy(r->extentsMin, l->extentsMin, sizeof r->extentsMin);
  std::memcpy(r->extentsMax, l->extentsMax, sizeof r->extentsMax);
  r->tabOrder = l->tabOrder;
  r->ucsOrthoType = l->ucsOrthoType;
  r->layoutFlags = l->layoutFlags;
  r->paperSpaceBlock = &l->paperSpaceBlock;
  r->lastViewport = &l->lastViewport;
  r->ucs = &l->ucs;
  r->baseUcs = &l->baseUcs;
  return CDB_OK;
}

// Finds a block by handle for both block getters. The model space and paper space records are
// compared first, so their handles resolve to the records held apart in BlockList even if the
// blocks list has an entry with the same handle. A handle that matches nothing gives
// CDB_BLOCK_NOT_FOUND and leaves the record untouched.
int32_t BlockRow(DrawingSession& d, const DwgHandle& h, BlockTableRecord* r) {
  if (!r) return CDB_INVALID_PARAMETER;
  BlockList& b = d.blockList;
  const BlockRecordObject* block = nullptr;
  if (SameHandle(h, b.modelSpaceHandle))
    block = &b.modelSpace;
  else if (SameHandle(h, b.paperSpaceHandle))
    block = &b.paperSpace;
  for (size_t i = 0; !block && i < b.blocks.size(); ++i)
    if (SameHandle(b.blocks[i]->handle, h)) block = b.blocks[i];
  if (!block) return CDB_BLOCK_NOT_FOUND;
  int16_t flags = block->flags;
  // The xref state is kept outside the stored flags and is merged into a local copy, so the block
  // itself does not change. Stored flags of 2 with xrefIndex 3 and xrefMark set give 2 | 32 | 4 =
  // 38; an xrefIndex of 0 adds nothing.
  if (block->xrefIndex > 0) flags |= 32;
  if (block->xrefMark) flags |= 4;
  if (block->flags & 8) flags |= 8;
  r->name = block->name;
  r->handle = &block->handle;
  r->flags = flags;
  return CDB_OK;
}

// The position of a handle in the first table whose rows hold it.  Every
// row is searched: rows are not ordered by handle.
int32_t TableIndex(DrawingSession& d, const DwgHandle& h, int32_t* index) {
  // Blocks are tried before the other tables, and from the blocks list alone: the separate
  // modelSpace and paperSpace members are not compared here. The bound stops at position 32767,
  // the same limit RowByHandle has.
  for (int32_t i = 0; i < static_cast<int32_t>(d.blockList.blocks.size()) && i <= INT16_MAX; ++i) {
    if (SameHandle(d.blockList.blocks[static_cast<size_t>(i)]->handle, h)) {
      *index = i;
      return CDB_OK;
    }
  }
  // The order of this list decides the result when two tables hold the same handle, and the index
  // that comes back does not say which table it belongs to. The layouts table is not in the list,
  // so a handle found just there ends in CDB_TABLE_INDEX_OUT_OF_RANGE. The braces hold addresses,
  // so no table is copied.
  for (const SymbolTable* t : {&d.appids, &d.layers, &d.linetypes, &d.ucss, &d.views, &d.vports,
                               &d.dimStyles, &d.styles, &d.mlineStyles}) {
    for (int32_t i = 0; i < t->count() && i <= INT16_MAX; ++i) {
      if (SameHandle(t->row(i)->handle, h)) {
        *index = i;
        return CDB_OK;
      }
    }
  }
  return CDB_TABLE_INDEX_OUT_OF_RANGE;
}

}  // namespace

}  // namespace tolvex

using namespace tolvex;

// Defines one exported count function. The count is returned directly and not passed through
// StoreResult; -1 says that UseSlot gave no session, which a caller can tell from the 0 of an
// empty table.
#define TOLVEX_COUNT(fn, member)            \
  int32_t fn(int32_t slot) {                \
    DrawingSession* d = UseSlot(slot);      \
    if (!d) return -1;                      \
    return d->member.count();               \
  }

// Defines the two exported getters of one table. The member and the Record type must belong
// together, since Record alone picks the Fill overload: layers with StyleTableRecord would compile
// and read the rows as StyleRow. A null row or record is left to Fill to refuse. Without a session
// the result is -1 and the record is not looked at.
#define TOLVEX_ROWS(getByIndex, getByHandle, member, Record)                           \
  int32_t getByIndex(int32_t slot, int32_t index, Record* record) {                    \
    DrawingSession* d = UseSlot(slot);                                                 \
    if (!d) return -1;                                                                 \
    return StoreResult(Fill(d->member.row(index), record));                            \
  }                                                                                    \
  int32_t getByHandle(int32_t slot, const DwgHandle* handle, Record* record) {         \
    DrawingSession* d = UseSlot(slot);                                                 \
    if (!d) return -1;                                                                 \
    return StoreResult(Fill(RowByHandle(d->member, handle), record));                  \
  }

extern "C" {

int32_t CDBBlockTableCount(int32_t slot) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  return static_cast<int32_t>(d->blockList.blocks.size());
}
TOLVEX_COUNT(CDBLayerTableCount, layers)
TOLVEX_COUNT(CDBLineTypeTableCount, linetypes)
TOLVEX_COUNT(CDBStyleTableCount, styles)
TOLVEX_COUNT(CDBVportTableCount, vports)
TOLVEX_COUNT(CDBViewTableCount, views)
TOLVEX_COUNT(CDBUCSTableCount, ucss)
TOLVEX_COUNT(CDBAppidTableCount, appids)
TOLVEX_COUNT(CDBDimStyleTableCount, dimStyles)
TOLVEX_COUNT(CDBMLineStyleTableCount, mlineStyles)
TOLVEX_COUNT(CDBLayOutTableCount, layouts)

TOLVEX_ROWS(CDBLayerTableGet, CDBGetLayerTable, layers, LayerTableRecord)
TOLVEX_ROWS(CDBLtypeTableGet, CDBGetLtypeTable, linetypes, LinetypeTableRecord)
TOLVEX_ROWS(CDBStyleTableGet, CDBGetStyleTable, styles, StyleTableRecord)
TOLVEX_ROWS(CDBUcsTableGet, CDBGetUcsTable, ucss, UcsTableRecord)
TOLVEX_ROWS(CDBAppidTableGet, CDBGetAppidTable, appids, AppidTableRecord)
TOLVEX_ROWS(CDBViewTableGet, CDBGetViewTable, views, ViewTableRecord)
TOLVEX_ROWS(CDBVportTableGet, CDBGetVportTable, vports, VportTableRecord)
TOLVEX_ROWS(CDBDimStyleTableGet, CDBGetDimStyleTable, dimStyles, DimStyleTableRecord)
TOLVEX_ROWS(CDBMlineTableGet, CDBGetMlineTable, mlineStyles, MlineStyleTableRecord)

int32_t CDBLayOutTableGet(int32_t slot, int32_t index, LayoutTableRecord* record) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  return StoreResult(Fill(d->layouts.row(index), record));
}

int32_t CDBBlockTableGet(int32_t slot, int32_t index, BlockTableRecord* record) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  // An index outside the list leaves h empty and the lookup goes on with that handle; there is no
  // separate range error. The test for index >= 0 comes first because a negative value cast to
  // size_t would become a huge position.
  DwgHandle h{};
  if (index >= 0 && index < static_cast<int32_t>(d->blockList.blocks.size()))
    h = d->blockList.blocks[static_cast<size_t>(index)]->handle;
  // The row is fetched by its handle, not straight from the list, so an entry that has the model
  // space handle yields the modelSpace record, and of two entries with one handle both indexes
  // yield the first.
  return StoreResult(BlockRow(*d, h, record));
}

int32_t CDBGetBlockTable(int32_t slot, const DwgHandle* handle, BlockTableRecord* record) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  // BlockRow takes the handle by reference, so null has to be caught before the dereference. A
  // null record needs no test here, as BlockRow makes it.
  if (!handle) return StoreResult(CDB_INVALID_PARAMETER);
  return StoreResult(BlockRow(*d, *handle, record));
}

// Gives the position of the first block with this name. The position counts the same list as
// CDBBlockTableGet, so it can be passed on to it while the list is unchanged. On failure *index is
// not written and keeps the caller's old value.
int32_t CDBBlockTableFind(int32_t slot, const char* name, int32_t* index) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  if (!name || !index) return StoreResult(CDB_INVALID_PARAMETER);
  const auto& blocks = d->blockList.blocks;
  for (size_t i = 0; i < blocks.size(); ++i) {
    // A block without a name is passed over, so null does not reach the comparison.
    if (blocks[i]->name && CompareNoCase(blocks[i]->name, name) == 0) {
      *index = static_cast<int32_t>(i);
      return StoreResult(CDB_OK);
    }
  }
  return StoreResult(CDB_BLOCK_NOT_FOUND);
}

// Returns the position itself, not a result code. A result of -1 covers a missing session, a null
// handle and a handle that no searched table holds; for the last two the reason goes to
// StoreResult first.
int32_t CDBGetTableIndex(int32_t slot, const DwgHandle* handle) {
  DrawingSession* d = UseSlot(slot);
  if (!d) return -1;
  if (!handle) {
    StoreResult(CDB_INVALID_PARAMETER);
    return -1;
  }
  int32_t index = -1;
  const int32_t rc = TableIndex(*d, *handle, &index);
  if (rc != CDB_OK) {
    StoreResult(rc);
    return -1;
  }
  return index;
}

}  // extern "C"

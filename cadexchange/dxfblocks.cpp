// Blocks and the INSERTs that place them: every block a model-space INSERT
// references is converted once into template objects (nested INSERTs
// resolved down to six levels), and each model-space INSERT adds moved,
// scaled and turned copies of its block's templates for every cell of its
// array.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "cadexchange/dxfimport.h"
#include "document/orvanedoc.h"
#include "gerber/reader/numformat.h"
#include "platform/complaint.h"
#include "platform/format.h"

namespace vorplex {

namespace {

// Turns block contents into template objects and stamps those out where INSERTs place them.
// ScanDxfBlocks has to fill a block's entry in m_aDxfBlockObjects before ExplodeDxfInsert can copy
// it. While a block is scanned, m_aDxfLevelObjects holds one list per nesting depth:
// ScanNestedDxfBlock fills a deeper list and TransformNestedInsert then carries it one level up,
// until everything lies in list 0. An object's layer 0 means "the layer of the placing INSERT" and
// is resolved as late as ExplodeDxfInsert. Both kinds of placement share InsertTransform,
// TransformAperture and TransformPoints.
constexpr const char* kTooDeep = "Nested block(More than 6 levels) Skipped";  // of an Insert
constexpr const char* kExtrusionNote = "Corrected: Entity Extrusion Dir.(Z=-1)";
constexpr int kPendingLevels = 6;
constexpr int kMicroInchDecimals = 6;  // copies stay within the object space

// Recognises a normal that points straight down, with 0.001 of tolerance sideways: (0, 0, -1)
// passes, a tilted (0.5, 0, -0.8) does not.
bool DownExtrusion(const DxfEntityRecord& rec) {
  return std::fabs(rec.extrusion[0]) < 0.001 && std::fabs(rec.extrusion[1]) < 0.001 && rec.extrusion[2] < 0;
}

// The objects added to the document after `lastBefore`, in order.
std::vector<COrvaneBeam*> ObjectsAfter(COrvaneDoc& doc, const COrvaneBeam* lastBefore) {
  std::vector<COrvaneBeam*> made;
  for (POSITION pos = doc.m_listBeams.GetTailPosition(); pos;) {
    COrvaneBeam* b = doc.m_listBeams.GetPrev(pos);
    // New objects are appended at the tail, so walking back to the earlier tail finds exactly the
    // new ones. A null lastBefore, from an empty document, is not met and the whole list is taken.
    if (b == lastBefore) break;
    made.push_back(b);
  }
  std::reverse(made.begin(), made.end());
  return made;
}

bool IsPolygonShapeName(const std::string& s) { return s == "Poex" || s == "Poin"; }

// The transform of one INSERT: its insertion and base point (micro-inch),
// scale factors, rotation and the array.
struct InsertTransform {
  double ix = 0, iy = 0, bx = 0, by = 0;
  double sx = 1, sy = 1, theta = 0;
  int columns = 1, rows = 1;
  double dc = 0, dr = 0;
  enum Mode { kTranslate, kScale, kRotate } mode = kTranslate;
  bool mirrored = false;

  // Expects the rotation in radians and brings lengths to micro-inch through `scale`; the scale
  // factors stay plain ratios.
  InsertTransform(const DxfEntityRecord& rec, const std::array<double, 3>& base, double scale) {
    const DxfInsertTail& in = rec.insert;
    ix = in.insertion[0] * scale;
    iy = in.insertion[1] * scale;
    bx = base[0] * scale;
    by = base[1] * scale;
    sx = in.scale[0];
    sy = in.scale[1];
    theta = in.rotation;
    // A count of zero or less still places the block once.
    columns = in.columns <= 0 ? 1 : in.columns;
    rows = in.rows <= 0 ? 1 : in.rows;
    dc = in.columnSpacing * scale;
    dr = in.rowSpacing * scale;
    if (columns * rows > 1) {
      if (theta > 1.56 && theta < 1.58) {
        // Map turns the block's points but not the cell offsets, so for right angles the array
        // itself is turned here. At 90 degrees, 3 columns 10 apart and 2 rows 5 apart become 2
        // columns -5 apart and 3 rows 10 apart. make_pair copies both spacings before either is
        // overwritten.
        std::tie(dc, dr) = std::make_pair(-dr, dc);
        std::swap(columns, rows);
      } else if (theta > 3.13 && theta < 3.15) {
        std::tie(dc, dr) = std::make_pair(-dc, -dr);
      } else if (theta > 4.70 && theta < 4.72) {
        std::tie(dc, dr) = std::make_pair(dr, -dc);
        std::swap(columns, rows);
      }
    }
    // Rotation wins over scaling because the kRotate branch of Map applies the scale factors as
    // well.
    if (theta != 0.0) mode = kRotate;
    else if (sx != 1.0 || sy != 1.0) mode = kScale;
    // Two negative factors amount to a half turn and not a mirror, so only the sign of the product
    // counts.
    mirrored = sx * sy < 0;
  }

  // Takes the point relative to the base point, scales it, turns it and then adds the insertion
  // point and the cell offset (ox, oy). Scaling must come before turning, since the factors apply
  // along the block's own axes.
  DPoint Map(double x, double y, double ox, double oy) const {
    if (mode == kTranslate) return DPoint(ix + ox + (x - bx), iy + oy + (y - by));
    const DPoint v(sx * (x - bx), sy * (y - by));
    if (mode == kScale) return DPoint(ix + ox + v.x, iy + oy + v.y);
    const DPoint o(0.0, 0.0);
    // PolarPoint leaves its result in g_dResultX and g_dResultY, which must be read before another
    // call replaces them. With theta at 90 degrees, v = (2, 0) has direction 0 and length 2 and
    // comes out as (0, 2).
    PolarPoint(0.0, 0.0, theta + DirectionAngle(o, v), PointDistance(o, v));
    return DPoint(ix + ox + g_dResultX, iy + oy + g_dResultY);
  }
};

}  // namespace

// Looks in the table of scanned blocks first and falls back to a walk of the drawing's block list.
// That walk restarts the block list's cursor, so a caller that is itself stepping through blocks
// would lose its place. A block found in neither gives (0, 0, 0).
std::array<double, 3> DxfImporter::BlockBasePoint(const DwgHandle* pBlock) {
  const int r = FindDxfBlockIndex(pBlock);
  if (r >= 0 && static_cast<size_t>(r) < m_aDxfBlockBase.size()) return m_aDxfBlockBase[static_cast<size_t>(r)];
  // A block that only other blocks place is not in the table: its base
  // comes from the block list.
  BlockHeaderRecord block;
  for (bool ok = m_drawing.FirstBlock(block); ok; ok = m_drawing.NextBlock(block))
    if (SameHandle(HandleValue(block.handle), HandleValue(pBlock)))
      return {block.basePoint[0], block.basePoint[1], block.basePoint[2]};
  return {0.0, 0.0, 0.0};
}

// Builds the templates of one block. Entities on an unknown layer (index 0) are passed over,
// nested INSERTs are resolved into list 0, and the rest go through the ordinary ImportDxfEntity
// converters. A block number outside the table is ignored.
void DxfImporter::ScanDxfBlocks(const DwgHandle* pBlock, int nBlock) {
  if (nBlock < 0 || nBlock >= kMaxBlocks) return;
  // The visit budget starts afresh for each scanned block, and so does its single log entry.
  m_nNestedVisits = 0;
  m_bNestedBudgetLogged = false;
  for (BeamList& l : m_aDxfLevelObjects) l.RemoveAll();
  auto rec = std::make_unique<DxfEntityRecord>();
  // Entry 0 holds the handle of the layer whose objects take over the INSERT's layer.
  // FindDxfLayerIndex starts its search at 1 and does not return this entry as a match.
  const DwgHandle layer0 = m_aDxfLayerHandles.empty() ? DwgHandle{0, 0} : m_aDxfLayerHandles[0];
  for (bool ok = m_drawing.FirstEntity(pBlock, &m_pDxfEntityId); ok; ok = m_drawing.NextEntity(&m_pDxfEntityId)) {
    if (!m_drawing.CurrentEntity(*rec)) continue;
    m_doc.m_nImportLayer = FindDxfLayerIndex(rec->layer);
    if (m_doc.m_nImportLayer <= 0) continue;
    LoadLayerRow(m_doc.m_nImportLayer);
    if (rec->type == kInsert) {
      // The nested scan moves the same entity cursor, so the position is kept here and restored
      // below; without that, NextEntity would carry on inside the nested block.
      const DwgHandle* here = m_pDxfEntityId;
      ScanNestedDxfBlock(*rec, 0, 2);
      // The scan at level 2 collected into list 1; this moves those objects into list 0 in the
      // coordinates of the block being scanned.
      TransformNestedInsert(*rec, 0);
      for (int i = 1; i < kPendingLevels; ++i) m_aDxfLevelObjects[static_cast<size_t>(i)].RemoveAll();
      m_drawing.GotoEntity(here);
      m_pDxfEntityId = here;
      continue;
    }
    // The tail has to be noted before the converter runs, as it is the only mark that tells this
    // entity's objects from earlier ones.
    const COrvaneBeam* lastBefore = m_doc.m_listBeams.GetTail();
    ImportDxfEntity(*rec);
    const bool onLayer0 = SameHandle(HandleValue(rec->layer), layer0);
    const bool down = DownExtrusion(*rec) && FollowsExtrusion(*rec);
    for (COrvaneBeam* b : ObjectsAfter(m_doc, lastBefore)) {
      m_aDxfLevelObjects[0].AddTail(b);
      // Overrides the layer the converter gave; ExplodeDxfInsert later replaces the 0 by the layer
      // of the model-space INSERT.
      if (onLayer0) b->m_nLayer = 0;
      if (down) CorrectNegativeExtrusion(b);
    }
  }
  BeamList& templates = m_aDxfBlockObjects[nBlock];
  for (POSITION pos = m_aDxfLevelObjects[0].GetHeadPosition(); pos;) templates.AddTail(m_aDxfLevelObjects[0].GetNext(pos));
  // Empties only the lists: the same objects now stand in the block's template list.
  for (BeamList& l : m_aDxfLevelObjects) l.RemoveAll();
}

// Collects the contents of the block a nested INSERT places into list nLevel - 1, still
// untransformed; the caller then runs TransformNestedInsert. Levels 2 to 6 are accepted, which
// also ends a block that contains itself.
void DxfImporter::ScanNestedDxfBlock(const DxfEntityRecord& insert, int nInheritedLayer, int nLevel) {
  if (nLevel < 2 || nLevel > kPendingLevels) return;
  const DwgHandle layer0 = m_aDxfLayerHandles.empty() ? DwgHandle{0, 0} : m_aDxfLayerHandles[0];
  const bool insertOnLayer0 = SameHandle(HandleValue(insert.layer), layer0);
  // An INSERT on layer "0" passes on what it inherited, any other passes on its own layer. Through
  // a chain of INSERTs on layer "0" the value stays 0 and is left for the model-space INSERT to
  // settle.
  const int inherited = insertOnLayer0 ? nInheritedLayer : FindDxfLayerIndex(insert.layer);
  auto collect = [&](const COrvaneBeam* lastBefore, BeamList& into, bool fromLayer0) {
    for (COrvaneBeam* b : ObjectsAfter(m_doc, lastBefore)) {
      into.AddTail(b);
      if (fromLayer0) b->m_nLayer = inherited;
    }
  };
  {
    const COrvaneBeam* lastBefore = m_doc.m_listBeams.GetTail();
    if (FlashDxfApertureBlock(insert) >= 0) {
      // A flash already sits at the insertion point in the parent's coordinates, so it goes into
      // the parent's list, nLevel - 2. The caller's TransformNestedInsert then finds its source
      // list empty and does not move the flash a second time.
      collect(lastBefore, m_aDxfLevelObjects[static_cast<size_t>(nLevel - 2)], insertOnLayer0);
      return;
    }
  }
  // Each level of the recursion needs its own record, because the caller still uses its INSERT
  // after the nested scan returns. The heap keeps these records out of the stack frames.
  auto rec = std::make_unique<DxfEntityRecord>();
  for (bool ok = m_drawing.FirstEntity(insert.insert.block, &m_pDxfEntityId); ok;
       ok = m_drawing.NextEntity(&m_pDxfEntityId)) {
    // The depth limit alone does not bound the work: with ten INSERTs in every block, level 6
    // alone would see 10^6 entities. Once the budget is spent, the enclosing levels stop at their
    // next entity too, since the counter is shared.
    if (++m_nNestedVisits > m_nMaxNestedVisits) {
      if (!m_bNestedBudgetLogged)
        AppendBlockComplaint(m_doc.m_strImportErrorLog, "Insert",
                             StrFormat("Nested block entities beyond %ld Skipped", m_nMaxNestedVisits), 1);
      m_bNestedBudgetLogged = true;
      break;
    }
    if (!m_drawing.CurrentEntity(*rec)) continue;
    m_doc.m_nImportLayer = FindDxfLayerIndex(rec->layer);
    if (m_doc.m_nImportLayer <= 0) continue;
    LoadLayerRow(m_doc.m_nImportLayer);
    if (rec->type == kInsert) {
      if (nLevel >= kPendingLevels) {
        AppendBlockComplaint(m_doc.m_strImportErrorLog, "Insert", kTooDeep, 1);
        continue;
      }
      const DwgHandle* here = m_pDxfEntityId;
      ScanNestedDxfBlock(*rec, inherited, nLevel + 1);
      // The deeper scan ran at nLevel + 1 and filled list nLevel; this brings it up to list nLevel
      // - 1, where this level collects.
      TransformNestedInsert(*rec, nLevel - 1);
      // Deeper lists must be empty before the next INSERT, or its transform would also move
      // leftovers of this one.
      for (int i = nLevel; i < kPendingLevels; ++i) m_aDxfLevelObjects[static_cast<size_t>(i)].RemoveAll();
      m_drawing.GotoEntity(here);
      m_pDxfEntityId = here;
      continue;
    }
    const COrvaneBeam* lastBefore = m_doc.m_listBeams.GetTail();
    ImportDxfEntity(*rec);
    // What the entity made counts against the budget by its vertices.
    for (const COrvaneBeam* b : ObjectsAfter(m_doc, lastBefore)) m_nNestedVisits += b->m_nVertices;
    collect(lastBefore, m_aDxfLevelObjects[static_cast<size_t>(nLevel - 1)],
            SameHandle(HandleValue(rec->layer), layer0));
  }
}

namespace {

// The aperture of a copy: the memo (one entry per source slot) holds what
// this INSERT's lookups gave.  False when the table had no room for a
// shape the transform needed (the copy is skipped then).
bool TransformAperture(COrvaneDoc& doc, COrvaneBeam* b, const InsertTransform& t, std::vector<int>& memo) {
  // Moving an object changes neither its size nor its direction, so the aperture stays.
  if (t.mode == InsertTransform::kTranslate) return true;
  // Slot 0 belongs to D10. D-codes outside the used slots are left as they are.
  const int slot = b->m_nDcode - 10;
  if (slot < 0 || slot >= kUsedApertureSlots) return true;
  const std::string& shape = doc.m_astrApertureShape[static_cast<size_t>(slot)];
  if (shape.empty() || IsPolygonShapeName(shape)) return true;
  const double ax = std::fabs(t.sx), ay = std::fabs(t.sy);
  // Factors no aperture size can take (not numbers, or sizes beyond what
  // the table holds) leave the D-code as it is.
  const double largest = std::max(doc.m_pApertureSize[static_cast<size_t>(slot)].x,
                                  doc.m_pApertureSize[static_cast<size_t>(slot)].y) * std::max(ax, ay);
  // The negated comparison also catches a `largest` that is not a number, which a plain >= 1e9
  // would let through.
  if (!std::isfinite(t.theta) || !(largest < 1e9)) return true;
  int& known = memo[static_cast<size_t>(slot)];
  int r = -1;
  bool needed = true;
  if (t.mode == InsertTransform::kScale) {
    r = doc.ScaleAperture(slot, known, ax, ay);
    needed = !(ax == 1.0 && ay == 1.0);
  } else {
    const double degrees = t.theta * 180.0 / 3.141592653589793;
    r = doc.FindTransformedAperture(slot, known, degrees, ax);
    const bool unscaled = doc.NearlyEqual(ax, 1.0, 0.0001);
    const bool quarter = std::fabs(std::fmod(degrees, 90.0)) < 0.5;
    needed = !(unscaled && (shape == "Round" || shape == "Donut")) &&
             !(unscaled && quarter && (shape == "Thermal" || shape == "Target")) && shape != "Undefined";
  }
  // A failed lookup drops the copy only when the transform needed a new aperture and no D-code is
  // free. A round aperture turned by 30 degrees at scale 1 looks the same, so it keeps its D-code
  // and the copy.
  if (r < 0) return !needed || doc.NextFreeDcode(0) >= 0;
  known = r;
  b->m_nDcode = r + 10;
  // A path carries its width apart from the aperture, so both must change together; the width does
  // not fall below 1.
  if (b->IsPath()) {
    b->m_nWidth = std::max(1, static_cast<int>(doc.m_pApertureSize[static_cast<size_t>(r)].x) / 10);
  } else if (t.mode == InsertTransform::kRotate && doc.m_astrApertureShape[static_cast<size_t>(r)] == "Custom") {
    b->m_nKind = kBeamCustom;
  }
  return true;
}

// Maps every vertex of a path, or the centre of any other object, and clamps the results, since
// large factors or offsets could leave the object space.
void TransformPoints(COrvaneDoc& doc, COrvaneBeam* b, const InsertTransform& t, double ox, double oy) {
  if (b->IsPath() && b->m_pVertices) {
    for (int i = 0; i < b->m_nVertices; ++i) {
      ImportVertex& v = b->m_pVertices[i];
      const DPoint p = t.Map(v.m_dX, v.m_dY, ox, oy);
      v.m_dX = ClampToObjectSpace(p.x, kMicroInchDecimals);
      v.m_dY = ClampToObjectSpace(p.y, kMicroInchDecimals);
      // The sign of a bulge gives the arc's direction, which a mirror reverses; kept as it was,
      // the arc would curve to the wrong side.
      if (t.mirrored) v.m_dBulge = -v.m_dBulge;
    }
  } else {
    const DPoint p = t.Map(b->m_dX, b->m_dY, ox, oy);
    b->m_dX = ClampToObjectSpace(p.x, kMicroInchDecimals);
    b->m_dY = ClampToObjectSpace(p.y, kMicroInchDecimals);
  }
  if (b->m_nGroup == 1 && t.mode != InsertTransform::kTranslate) {
    const double degrees = t.mode == InsertTransform::kRotate ? t.theta * 57.29577951308232 : 0.0;
    b->m_strAttr = doc.TransformAttributeString(std::string(b->m_strAttr.view()), std::fabs(t.sx), degrees, false);
  }
}

// Transformed copies of the source objects for every cell of the INSERT's
// array, rows first, each handed to `finish`; a copy for which the table
// has no aperture is dropped and counted in `skips`.  Counts over 1000 and
// copies past the limit are cut, each cut logged.
void CopyCells(COrvaneDoc& doc, const BeamList& source, const InsertTransform& t, long limit, int& skips,
               const std::function<void(COrvaneBeam*)>& finish) {
  const int columns = std::min(t.columns, DxfImporter::kMaxArrayCount);
  const int rows = std::min(t.rows, DxfImporter::kMaxArrayCount);
  if (columns < t.columns || rows < t.rows)
    AppendBlockComplaint(doc.m_strImportErrorLog, "Insert", "Array of more than 1000 Columns or Rows Cut to 1000", 1);
  // One memo serves all cells, because the cells differ only in offset and need the same
  // apertures.
  std::vector<int> memo(kApertureSlots, -1);
  long made = 0;
  bool cut = false;
  for (int j = 0; j < rows && !cut; ++j) {
    for (int i = 0; i < columns && !cut; ++i) {
      for (POSITION pos = source.GetHeadPosition(); pos;) {
        const COrvaneBeam* s = source.GetNext(pos);
        // Tested before a copy is created, and dropped copies do not count. With 4 source objects
        // and a limit of 10, two cells are complete and the third gets two objects; `cut` then
        // ends both outer loops.
        if (made >= limit) {
          cut = true;
          break;
        }
        COrvaneBeam* b = doc.NewBeam();
        // Copied without an offset, since TransformPoints adds the cell offset after scaling and
        // turning.
        doc.CopyBeamWithOffset(s, b, 0.0, 0.0);
        if (!TransformAperture(doc, b, t, memo)) {
          ++skips;
          BeamList gone;
          gone.AddTail(b);
          doc.DeleteBeamsFromList(gone);
          continue;
        }
        TransformPoints(doc, b, t, i * t.dc, j * t.dr);
        ++made;
        // Called last, so the callback sees the final aperture and coordinates.
        finish(b);
      }
    }
  }
  if (cut)
    AppendBlockComplaint(doc.m_strImportErrorLog, "Insert", StrFormat("Copies beyond %ld Skipped", limit), 1);
}

}  // namespace

// Moves list nLevel + 1 into list nLevel, from the nested block's coordinates to those of the
// block that holds the INSERT.
void DxfImporter::TransformNestedInsert(const DxfEntityRecord& insert, int nLevel) {
  if (nLevel < 0 || nLevel + 1 >= kPendingLevels) return;
  BeamList& source = m_aDxfLevelObjects[static_cast<size_t>(nLevel + 1)];
  BeamList& target = m_aDxfLevelObjects[static_cast<size_t>(nLevel)];
  const InsertTransform t(insert, BlockBasePoint(insert.insert.block), m_dDxfScale);
  if (t.columns * t.rows == 1) {
    // One cell: the objects themselves move.
    std::vector<int> memo(kApertureSlots, -1);
    while (COrvaneBeam* b = source.RemoveHead()) {
      target.AddTail(b);
      if (!TransformAperture(m_doc, b, t, memo)) ++m_nApertureFullSkips;
      TransformPoints(m_doc, b, t, 0.0, 0.0);
    }
    return;
  }
  CopyCells(m_doc, source, t, m_nMaxInsertCopies, m_nApertureFullSkips, [&](COrvaneBeam* b) { target.AddTail(b); });
  // The copies replace the originals, which would otherwise remain in the document as an extra,
  // untransformed set.
  m_doc.DeleteBeamsFromList(source);
}

// Places the finished templates of one block for a model-space INSERT. The templates themselves
// stay unchanged, so further INSERTs can copy them again.
void DxfImporter::ExplodeDxfInsert(const DxfEntityRecord& rec, int nBlock, int nLayer) {
  if (nBlock < 0 || nBlock >= kMaxBlocks || static_cast<size_t>(nBlock) >= m_aDxfBlockBase.size()) return;
  const InsertTransform t(rec, m_aDxfBlockBase[static_cast<size_t>(nBlock)], m_dDxfScale);
  // The factor 1000 brings the document origin to the micro-inch of the coordinates; it is
  // subtracted after the block mapping.
  const double ox = m_doc.m_dOriginX * 1000.0, oy = m_doc.m_dOriginY * 1000.0;
  CopyCells(m_doc, m_aDxfBlockObjects[nBlock], t, m_nMaxInsertCopies, m_nApertureFullSkips, [&](COrvaneBeam* b) {
    if (b->m_nLayer == 0) b->m_nLayer = nLayer;
    if (b->IsPath() && b->m_pVertices) {
      CPoint lo, hi;
      for (int k = 0; k < b->m_nVertices; ++k) {
        b->m_pVertices[k].m_dX -= ox;
        b->m_pVertices[k].m_dY -= oy;
      }
      // A second loop, because the bounds must come from vertices already shifted by the origin.
      for (int k = 0; k < b->m_nVertices; ++k) m_doc.AccumulateVertexBounds(b, &lo, &hi, k);
      return;
    }
    b->m_dX -= ox;
    b->m_dY -= oy;
    const int slot = b->m_nDcode - 10;
    // A flash without a usable slot gets a 2 by 2 rectangle, and small apertures are raised to
    // that size, so the rectangle is not empty.
    int w = 2, h = 2;
    if (slot >= 0 && slot < kApertureSlots) {
      w = std::max(2, static_cast<int>(m_doc.m_pApertureSize[static_cast<size_t>(slot)].x) / 10);
      h = std::max(2, static_cast<int>(m_doc.m_pApertureSize[static_cast<size_t>(slot)].y) / 10);
    }
    // Micro-inch divided by 1000 give the rectangle's unit: an X of 1,500,000 becomes 1500.
    b->m_rect = COrvaneBeam::RectFromCenter(static_cast<int>(b->m_dX / 1000.0), static_cast<int>(b->m_dY / 1000.0), w, h);
  });
}

// Mirrors the object about the Y axis: X, the bulges and the bounding rectangle change sign, Y
// stays. The call is counted even for a null object.
void DxfImporter::CorrectNegativeExtrusion(COrvaneBeam* pBeam) {
  ++m_nNegativeExtrusionCalls;
  if (!pBeam) return;
  AppendComplaint(m_doc.m_strImportErrorLog, kExtrusionNote, 1, "\t\t\t\t");
  if (pBeam->IsPath() && pBeam->m_pVertices) {
    for (int i = 0; i < pBeam->m_nVertices; ++i) {
      pBeam->m_pVertices[i].m_dX = -pBeam->m_pVertices[i].m_dX;
      pBeam->m_pVertices[i].m_dBulge = -pBeam->m_pVertices[i].m_dBulge;
    }
  } else {
    pBeam->m_dX = -pBeam->m_dX;
  }
  CRect& r = pBeam->m_rect;
  // Negating swaps the sides, so both are computed before either is stored: left 10 and right 30
  // become -30 and -10.
  const int left = -r.right, right = -r.left;
  r.left = left;
  r.right = right;
}

}  // namespace vorplex

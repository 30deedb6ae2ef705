// Services over lists of objects: the zigzag order of NC output, the
// object filter, the step-and-repeat blocks (collect, extent record,
// expansion into copies), the group and attribute-string services of
// vectorised texts and the union rectangle of a list.
#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "document/orvanedoc.h"
#include "document/steprepeat.h"
#include "platform/format.h"

namespace vorplex {

namespace {

constexpr long long kSquareMin = -32500;
constexpr long long kSquareMax = 32500;
constexpr long long kSquareSide = 65000;

long long FloorDiv(long long a, long long b) {
  long long q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
long long CeilDiv(long long a, long long b) { return -FloorDiv(-a, b); }

// The cells of the zigzag walk: n x n cells of side p over the drawing
// square; row i from the bottom; even rows run left to right, odd rows
// right to left, so that walk index j of a row starts at a different x.
struct ZigzagBand {
  long long p = 1;
  long long n = 0;

  long long RowBottom(long long i) const { return kSquareMin + i * p; }
  long long CellLeft(long long i, long long j) const {
    return (i % 2 == 0) ? kSquareMin + j * p : kSquareMin + kSquareSide - p - j * p;
  }
  // Rows whose band overlaps [y0, y1) with positive height.
  void Rows(long long y0, long long y1, long long& lo, long long& hi) const {
    lo = std::max(0LL, FloorDiv(y0 - kSquareMin, p));
    hi = std::min(n - 1, CeilDiv(y1 - kSquareMin, p) - 1);
  }
  // Walk indexes of row i whose cells overlap [x0, x1) with positive width.
  void Cols(long long i, long long x0, long long x1, long long& lo, long long& hi) const {
    if (i % 2 == 0) {
      lo = FloorDiv(x0 - kSquareMin, p);
      hi = CeilDiv(x1 - kSquareMin, p) - 1;
    } else {
      lo = FloorDiv(kSquareMax - x1, p);
      hi = CeilDiv(kSquareMax - x0, p) - 1;
    }
    lo = std::max(0LL, lo);
    hi = std::min(n - 1, hi);
  }
  bool CellOverlaps(long long i, long long j, const CRect& r) const {
    const long long x = CellLeft(i, j), y = RowBottom(i);
    return r.left < x + p && r.right > x && r.top < y + p && r.bottom > y;
  }
  // The cell holding a point (left and lower edges inside); false outside.
  bool CellOf(const CPoint& pt, long long& i, long long& j) const {
    i = FloorDiv(pt.y - kSquareMin, p);
    if (i < 0 || i >= n) return false;
    if (i % 2 == 0)
      j = FloorDiv(pt.x - kSquareMin, p);
    else
      j = CeilDiv(kSquareMax - pt.x, p) - 1;
    return j >= 0 && j < n;
  }
};

constexpr long long kNoCell = -1;

// The first cell of the walk that overlaps both rectangles, or kNoCell.
long long FirstCellOverlapping(const ZigzagBand& band, const CRect& r, const CRect& ext) {
  long long r0, r1, e0, e1;
  band.Rows(r.top, r.bottom, r0, r1);
  band.Rows(ext.top, ext.bottom, e0, e1);
  const long long lo = std::max(r0, e0), hi = std::min(r1, e1);
  // The column ranges depend only on a row's parity: two rows suffice.
  for (long long i = lo; i <= hi && i <= lo + 1; ++i) {
    long long a0, a1, b0, b1;
    band.Cols(i, r.left, r.right, a0, a1);
    band.Cols(i, ext.left, ext.right, b0, b1);
    const long long j = std::max(a0, b0);
    if (j <= std::min(a1, b1)) return i * band.n + j;
  }
  return kNoCell;
}

std::string FieldOf(const std::vector<std::string>& f, size_t i) { return i < f.size() ? f[i] : std::string(); }

}  // namespace

bool COrvaneDoc::ZigzagSort(BeamList& list, int nPitch) {
  if (nPitch < 1) return false;
  ZigzagBand band;
  band.p = nPitch;
  band.n = kSquareSide / nPitch;
  const CRect ext = m_aLayerExtents.empty() ? CRect() : m_aLayerExtents[0];

  std::vector<COrvaneBeam*> original;
  original.reserve(static_cast<size_t>(list.GetCount()));
  std::unordered_set<const COrvaneBeam*> seen;
  for (COrvaneBeam* b : list) {
    if (!seen.insert(b).second) return false;  // listed twice
    original.push_back(b);
  }

  // Where the walk collects each object (members come behind their head).
  struct Entry {
    long long cell;
    size_t order;
    COrvaneBeam* beam;
  };
  std::vector<Entry> ranked;
  for (size_t k = 0; k < original.size(); ++k) {
    COrvaneBeam* b = original[k];
    if (b->m_nGroup == kGroupMember) continue;
    long long cell = kNoCell;
    if (band.n > 0 && !ext.IsRectEmpty()) {
      if (b->m_nGroup == kGroupHead || b->m_nVertices < 2) {
        cell = FirstCellOverlapping(band, b->m_rect, ext);
      } else if (b->m_aPoints.GetSize() > 0) {
        const CPoint ends[2] = {b->m_aPoints[0], b->m_aPoints[b->m_aPoints.GetSize() - 1]};
        for (const CPoint& pt : ends) {
          long long i, j;
          if (!band.CellOf(pt, i, j)) continue;
          if (!band.CellOverlaps(i, j, b->m_rect) || !band.CellOverlaps(i, j, ext)) continue;
          const long long c = i * band.n + j;
          if (cell == kNoCell || c < cell) cell = c;
        }
      }
    }
    if (cell == kNoCell) continue;
    if (b->m_nGroup == kGroupHead && !m_listBeams.Contains(b)) return false;
    ranked.push_back(Entry{cell, k, b});
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const Entry& a, const Entry& b) { return a.cell < b.cell; });

  std::vector<COrvaneBeam*> result;
  result.reserve(original.size());
  std::unordered_set<const COrvaneBeam*> placed;
  for (const Entry& e : ranked) {
    result.push_back(e.beam);
    placed.insert(e.beam);
    if (e.beam->m_nGroup != kGroupHead) continue;
    POSITION pos = m_listBeams.Find(e.beam);
    m_listBeams.GetNext(pos);
    while (pos) {
      COrvaneBeam* m = m_listBeams.GetNext(pos);
      if (m->m_nGroup != kGroupMember) break;
      if (placed.insert(m).second) result.push_back(m);
    }
  }
  // Objects the walk never reaches (outside the cells or the extents,
  // members without their head) stay in the list, behind the others.
  for (COrvaneBeam* b : original)
    if (placed.insert(b).second) result.push_back(b);

  list.RemoveAll();
  for (COrvaneBeam* b : result) list.AddTail(b);
  return true;
}

void COrvaneDoc::FilterObjects(const BeamList& src, BeamList& out, int nLayer, int nDcode, int nFlashDraw,
                               int nKind) const {
  for (COrvaneBeam* b : src) {
    if (nLayer != 0 && b->m_nLayer != nLayer) continue;
    if (nDcode != 0 && b->m_nDcode != nDcode) continue;
    if (nFlashDraw == 1 && b->m_nVertices != 0) continue;
    if (nFlashDraw == 2 && b->m_nVertices == 0) continue;
    if (nFlashDraw != 0 && nFlashDraw != 1 && nFlashDraw != 2) continue;
    if (nKind >= 0 && b->m_nKind != nKind) continue;
    out.AddTail(b);
  }
}

void COrvaneDoc::CollectStepRepeatObjects(int nDef, int nLayer, BeamList& out) const {
  for (COrvaneBeam* b : m_listBeams) {
    if (b->m_nStepRepeat != nDef) continue;
    if (nLayer != 0 && b->m_nLayer != nLayer) continue;
    out.AddTail(b);
  }
}

void COrvaneDoc::UpdateStepRepeatRecord(int nDef) {
  if (nDef < 0) return;
  if (m_astrStepRepeatExtent.size() <= static_cast<size_t>(nDef))
    m_astrStepRepeatExtent.resize(static_cast<size_t>(nDef) + 1);
  std::string& entry = m_astrStepRepeatExtent[static_cast<size_t>(nDef)];
  const std::optional<StepRepeatDef> def = StepRepeatAt(m_astrStepRepeat, nDef);
  if (!def) {
    // No definition to describe (definition 0 is "none"): the entry is
    // kept while objects refer to it, without listing them.
    for (const COrvaneBeam* b : m_listBeams)
      if (b->m_nStepRepeat == nDef) return;
    entry.clear();
    return;
  }
  // The extents as BeamListExtents gives them, in one walk without a list.
  bool any = false;
  CRect r(0, 0, 0, 0);
  for (const COrvaneBeam* b : m_listBeams) {
    if (b->m_nStepRepeat != nDef) continue;
    if (!any) r = b->m_rect;
    any = true;
    r = UnionRect(r, b->m_rect);
  }
  if (!any) {
    entry.clear();
    return;
  }
  r.NormalizeRect();
  StepRepeatExtent extent;
  extent.nx = def->nx;
  extent.ny = def->ny;
  extent.dx = static_cast<int>(def->dx * 1000.0);
  extent.dy = static_cast<int>(def->dy * 1000.0);
  extent.x1 = r.left;
  extent.y1 = r.bottom;
  extent.x2 = r.right;
  extent.y2 = r.top;
  entry = extent.Format();
}

void COrvaneDoc::ExpandStepRepeat(int nDef, int nLayer, bool bReplace, BeamList& out) {
  // An unreadable definition changes nothing (the block stays in place).
  const std::optional<StepRepeatDef> def = StepRepeatAt(m_astrStepRepeat, nDef);
  if (!def) return;
  const int nx = def->nx, ny = def->ny;
  const double dx = def->dx, dy = def->dy;
  std::vector<COrvaneBeam*> block;
  for (COrvaneBeam* b : m_listBeams)
    if (b->m_nStepRepeat == nDef && (nLayer == 0 || b->m_nLayer == nLayer)) block.push_back(b);
  if (bReplace) {
    m_nUndoState = 1;
    for (COrvaneBeam* b : block) m_listDeleted.AddTail(b);  // leaves the object list
  }
  const double stepX = dx * 1000000.0, stepY = dy * 1000000.0;
  for (int i = 0; i < ny; ++i) {
    const double oy = std::trunc(i * stepY);
    for (int j = 0; j < nx; ++j) {
      const double ox = std::trunc(j * stepX);
      for (const COrvaneBeam* s : block) {
        auto* b = new COrvaneBeam(s->m_nWidth, s->m_nKind);
        CopyBeamWithOffset(s, b, ox, oy);
        b->m_nStepRepeat = 0;
        out.AddTail(b);
        if (bReplace) {
          m_listAdded.AddTail(b);
          m_listBeams.AddTail(b);
        }
      }
    }
  }
}

COrvaneBeam* COrvaneDoc::GetGroupHead(const COrvaneBeam* pBeam) const {
  if (!pBeam || pBeam->m_nGroup == kGroupNone) return nullptr;
  if (pBeam->m_nGroup == kGroupHead) return const_cast<COrvaneBeam*>(pBeam);
  POSITION pos = m_listBeams.Find(pBeam);
  if (!pos) return nullptr;
  m_listBeams.GetPrev(pos);
  while (pos) {
    COrvaneBeam* b = m_listBeams.GetPrev(pos);
    if (b->m_nGroup == kGroupHead) return b;
  }
  return nullptr;
}

std::string COrvaneDoc::GetAttributeString(const COrvaneBeam* pBeam) const {
  if (!pBeam) return std::string();
  if (pBeam->m_nGroup == kGroupMember) {
    const COrvaneBeam* head = GetGroupHead(pBeam);
    return head ? head->m_strAttr.str() : std::string();
  }
  return pBeam->m_strAttr.str();
}

std::string COrvaneDoc::GetAttributeText(const COrvaneBeam* pBeam) const {
  const std::string s = GetAttributeString(pBeam);
  const size_t first = s.find(',');
  if (first == std::string::npos || first == 0) return std::string();
  size_t pos = std::string::npos;
  int commas = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != ',') continue;
    pos = i;
    if (++commas == 11) break;
  }
  return s.substr(pos + 1);
}

std::string COrvaneDoc::TransformAttributeString(const std::string& strAttr, double dScale, double dRotate,
                                                 bool bMirror) const {
  const size_t first = strAttr.find(',');
  if (first == std::string::npos || first == 0) return strAttr;
  // Fields 1..11 and the rest after the eleventh comma (field 12); with
  // fewer commas the tail after the last comma is field 12.
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i < strAttr.size() && parts.size() < 11; ++i) {
    if (strAttr[i] == ',') {
      parts.push_back(strAttr.substr(start, i - start));
      start = i + 1;
    }
  }
  const std::string tail = strAttr.substr(start);
  std::vector<std::string> f(12);
  for (size_t i = 0; i < parts.size(); ++i) f[i] = parts[i];
  f[11] = tail;
  if (bMirror) {
    const char flag = f[1] == "0" ? '1' : '0';
    f[1].assign(1, flag);
  }
  if (dScale > 0.0) f[5] = StrFormat("%.4lf", StrToDouble(f[5].c_str()) * dScale);
  if (dRotate != 0.0) f[6] = StrFormat("%.4lf", StrToDouble(f[6].c_str()) + dRotate);
  return StrFormat("%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s", f[0].c_str(), f[1].c_str(), f[2].c_str(), f[3].c_str(),
                   f[4].c_str(), f[5].c_str(), f[6].c_str(), f[7].c_str(), f[8].c_str(), f[9].c_str(),
                   f[10].c_str(), FieldOf(f, 11).c_str());
}

CRect COrvaneDoc::BeamListExtents(const BeamList& list) const {
  if (list.IsEmpty()) return CRect(0, 0, 0, 0);
  CRect r = list.GetHead()->m_rect;
  for (const COrvaneBeam* b : list) r = UnionRect(r, b->m_rect);
  r.NormalizeRect();
  return r;
}

int COrvaneDoc::ReverseVertexList(ImportVertex* pVertices, int nCount) const {
  if (!pVertices || nCount < 1) return 0;
  std::vector<ImportVertex> out;
  out.reserve(static_cast<size_t>(nCount));
  const ImportVertex* v = pVertices;
  int i = nCount - 1;
  while (i >= 0) {
    if (v[i].m_nArcFlag != 2) {
      // A line vertex, or an arc vertex outside a complete arc.
      ImportVertex p = v[i];
      p.m_nArcFlag = 0;
      p.m_dBulge = 0.0;
      out.push_back(p);
      --i;
      continue;
    }
    // An arc ending at i: its vertices with flag 1 before it and the plain
    // start before those.  Reversed, the end becomes the plain start and
    // its copy, and the start's copy the end.
    int k = i - 1;
    while (k >= 0 && v[k].m_nArcFlag == 1) --k;
    const int firstOnArc = k + 1;  // the start's copy (flag 1), when present
    const double b = -v[i].m_dBulge;
    out.push_back(ImportVertex{v[i].m_dX, v[i].m_dY, 0.0, 0});
    out.push_back(ImportVertex{v[i].m_dX, v[i].m_dY, b, 1});
    for (int m = i - 1; m > firstOnArc; --m) out.push_back(ImportVertex{v[m].m_dX, v[m].m_dY, b, 1});
    if (firstOnArc < i) {
      out.push_back(ImportVertex{v[firstOnArc].m_dX, v[firstOnArc].m_dY, b, 2});
      // The plain start duplicates the start's copy: it is dropped.
      i = (k >= 0 && v[k].m_nArcFlag == 0) ? k - 1 : k;
    } else {
      i = k;
    }
  }
  const int n = std::min(nCount, static_cast<int>(out.size()));
  std::copy(out.begin(), out.begin() + n, pVertices);
  return n;
}

COrvaneBeam* COrvaneDoc::FindStepRepeatObject(int nDef) const {
  for (COrvaneBeam* b : m_listBeams)
    if (b->m_nStepRepeat == nDef) return b;
  return nullptr;
}

}  // namespace vorplex

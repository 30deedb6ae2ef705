// COrvaneBeam: construction, vertex storage and the object record.
#include "document/beam.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "document/beamlist.h"
#include "document/chunkstore.h"

namespace vorplex {

namespace {
// Builds, stores and archives drawing objects, keeping their parts in compact storage: texts are
// numbers into one shared table, while points, vertex runs and the objects themselves are cells of
// the chunk store, given back with the size they were taken with. The vertices are the source data
// and m_aPoints a coarser copy, rebuilt after they change. For loading, SetLoadVersion must come
// before the objects are created: the default constructor parks the version in m_nWidth, and
// Serialize takes it from there to decide which fields to read.
int g_nLoadVersion = 0;

COrvaneBeam* CreateBeamForArchive() { return new COrvaneBeam(); }

// Drops the fraction towards zero: 1999 gives 1 and -1999 gives -1.
int TruncMils(double v) { return static_cast<int>(v * 0.001); }
}  // namespace

int GetLoadVersion() { return g_nLoadVersion; }
void SetLoadVersion(int nVersion) { g_nLoadVersion = nVersion; }

const ArchiveClass COrvaneBeam::kArchiveClass{
    "COrvaneBeam", COrvaneBeam::kSchema, [] { return static_cast<ArchiveObject*>(CreateBeamForArchive()); },
    nullptr};

void RegisterBeamClass() { RegisterArchiveClass(COrvaneBeam::kArchiveClass); }

namespace {
// Registered when the library is linked in at all.
struct BeamClassRegistrar {
  // Runs during static initialisation. kArchiveClass is defined earlier in the same source file,
  // so it is ready by then.
  BeamClassRegistrar() { RegisterBeamClass(); }
} g_beamClassRegistrar;
}  // namespace

// ---------------------------------------------------------------- BeamText

namespace {
// The blocks of every text, by number (0 stands for the empty text); the
// numbers of freed texts serve the next ones.  Never torn down: objects
// may outlive every static.
struct TextTable {
  std::vector<char*> blocks{nullptr};
  std::vector<uint32_t> freeIds;
};

TextTable& Texts() {
  static TextTable* table = new TextTable;
  return *table;
}
}  // namespace

// The block starts with the length, not the characters, and for number 0 the result is null. The
// pointer lasts until the text is assigned or freed.
const char* BeamText::Bytes() const { return Texts().blocks[m_id]; }

// Needs a non-empty text, because number 0 has no block to read the length from.
uint32_t BeamText::Length() const {
  uint32_t n;
  std::memcpy(&n, Bytes(), sizeof n);
  return n;
}

// The old text is released before the new block is allocated, so when memory runs out the text is
// left empty.
void BeamText::Assign(std::string_view s) {
  if (m_id) {
    const char* own = Bytes();
    // Checks whether s points into this text's own block, header and terminator included; Free
    // would release those bytes before they were copied.
    if (s.data() >= own && s.data() < own + sizeof(uint32_t) + Length() + 1) {
      // Assigning a part of itself.
      std::string copy(s);
      Assign(copy);
      return;
    }
  }
  Free();
  if (s.empty()) return;
  uint32_t n = static_cast<uint32_t>(s.size());
  // Length, characters, terminator: "R12" takes 4 + 3 + 1 = 8 bytes.
  char* block = static_cast<char*>(std::malloc(sizeof n + n + 1));
  if (!block) throw std::bad_alloc();
  std::memcpy(block, &n, sizeof n);
  std::memcpy(block + sizeof n, s.data(), n);
  block[sizeof n + n] = '\0';
  TextTable& t = Texts();
  if (!t.freeIds.empty()) {
    m_id = t.freeIds.back();
    t.freeIds.pop_back();
    t.blocks[m_id] = block;
    return;
  }
  if (t.blocks.size() > UINT32_MAX - 1) {
    std::free(block);
    throw std::bad_alloc();
  }
  try {
    // Room for every number to come back to the free list, so that Free
    // never allocates.
    if (t.freeIds.capacity() < t.blocks.size() + 1) t.freeIds.reserve(2 * (t.blocks.size() + 1));
    // Comes after the reserve, so if either step throws, the table has not grown and no number
    // refers to the block freed below.
    t.blocks.push_back(block);
  } catch (...) {
    std::free(block);
    throw;
  }
  m_id = static_cast<uint32_t>(t.blocks.size() - 1);
}

void BeamText::Free() {
  if (!m_id) return;
  TextTable& t = Texts();
  std::free(t.blocks[m_id]);
  t.blocks[m_id] = nullptr;
  t.freeIds.push_back(m_id);  // within the reserved room
  m_id = 0;
}

// ---------------------------------------------------------- BeamPointArray

BeamPointArray::BeamPointArray(const BeamPointArray& o) {
  SetSize(o.GetSize());
  if (o.GetSize()) std::memcpy(m_p->pts, o.m_p->pts, sizeof(CPoint) * o.GetSize());
}

BeamPointArray& BeamPointArray::operator=(const BeamPointArray& o) {
  if (this != &o) {
    // Reuses the present cell when it is large enough; assigning an empty array gives the cell
    // back.
    SetSize(o.GetSize());
    if (o.GetSize()) std::memcpy(m_p->pts, o.m_p->pts, sizeof(CPoint) * o.GetSize());
  }
  return *this;
}

BeamPointArray& BeamPointArray::operator=(BeamPointArray&& o) noexcept {
  if (this != &o) {
    // The own cell goes back first, then the other's is taken over; clearing o.m_p keeps it from
    // being given back twice.
    RemoveAll();
    m_p = o.m_p;
    o.m_p = nullptr;
  }
  return *this;
}

// Only ever grows. The old cell is returned by its old capacity, not by its size, since the
// capacity determined how many bytes were taken.
void BeamPointArray::Reserve(int n) {
  const int had = m_p ? m_p->capacity : 0;
  if (n <= had) return;
  auto* b = static_cast<Block*>(TakeChunkCell(BlockBytes(n)));
  b->size = m_p ? m_p->size : 0;
  b->capacity = n;
  if (m_p) {
    if (m_p->size) std::memcpy(b->pts, m_p->pts, sizeof(CPoint) * static_cast<size_t>(m_p->size));
    GiveChunkCell(m_p, BlockBytes(had));
  }
  m_p = b;
}

void BeamPointArray::Add(CPoint p) {
  int n = GetSize();
  // Grows by half, giving capacities 2, 3, 4, 6, 9. The minimum of 2 is needed because half of 1
  // is 0 and would add no room.
  if (!m_p || n == m_p->capacity) Reserve(n < 2 ? 2 : n + n / 2);
  m_p->pts[n] = p;
  m_p->size = n + 1;
}

// Shrinking keeps the capacity, growing fills the new places with default points, and 0 or less
// releases the cell.
void BeamPointArray::SetSize(int n) {
  if (n <= 0) {
    RemoveAll();
    return;
  }
  Reserve(n);
  for (int i = m_p->size; i < n; ++i) m_p->pts[i] = CPoint();
  m_p->size = n;
}

void BeamPointArray::RemoveAll() {
  if (m_p) GiveChunkCell(m_p, BlockBytes(m_p->capacity));
  m_p = nullptr;
}

// ------------------------------------------------------------- COrvaneBeam

void* COrvaneBeam::operator new(size_t size) { return TakeChunkCell(size); }

void COrvaneBeam::operator delete(void* p, size_t size) { GiveChunkCell(p, size); }

// m_nWidth holds the load version, not a width, until Serialize has read the record; kBeamUnread
// marks the object until then.
COrvaneBeam::COrvaneBeam() : m_nWidth(GetLoadVersion()), m_nKind(kBeamUnread) {}

COrvaneBeam::COrvaneBeam(int nWidth, int nKind) : m_nWidth(nWidth), m_nKind(nKind) {}

COrvaneBeam::~COrvaneBeam() {
  // A non-zero number means a list still links this object, so it is taken out before its memory
  // goes.
  if (m_nOwnerList) BeamList::OwnerOf(m_nOwnerList)->UnlinkOwned(this);
  FreeVertices();
}

CRect COrvaneBeam::RectFromCenter(int cx, int cy, int w, int h) {
  CRect r;
  r.left = static_cast<int>(cx - w / 2.0);
  r.top = static_cast<int>(cy - h / 2.0);
  // Only the left and top edges are rounded, so the width stays exact: centre 10 and width 5 give
  // 7 to 12.
  r.right = r.left + w;
  r.bottom = r.top + h;
  r.NormalizeRect();
  return r;
}

namespace {
// A vertex run is a cell of the chunk store: its capacity, then the records.
constexpr size_t kVertexHeader = sizeof(uint64_t);
// Records start right behind the header, so its size must keep them aligned.
static_assert(kVertexHeader % alignof(ImportVertex) == 0);

size_t VertexRunBytes(uint64_t n) { return kVertexHeader + sizeof(ImportVertex) * n; }

// The records are raw memory: the caller must construct them. The capacity is stored in front so
// that the run can be returned without knowing the vertex count.
ImportVertex* TakeVertexRun(int n) {
  char* cell = static_cast<char*>(TakeChunkCell(VertexRunBytes(static_cast<uint64_t>(n))));
  const uint64_t capacity = static_cast<uint64_t>(n);
  std::memcpy(cell, &capacity, sizeof capacity);
  return reinterpret_cast<ImportVertex*>(cell + kVertexHeader);
}
}  // namespace

// Drops the old vertices and returns value-initialised ones, or null for n of 0 or less.
// m_nVertices and m_aPoints are left for the caller to bring up to date.
ImportVertex* COrvaneBeam::AllocVertices(int n) {
  FreeVertices();
  if (n > 0) {
    m_pVertices = TakeVertexRun(n);
    std::uninitialized_value_construct_n(m_pVertices, static_cast<size_t>(n));
  }
  return m_pVertices;
}

void COrvaneBeam::FreeVertices() {
  if (!m_pVertices) return;
  // Steps back to the start of the cell. The stored capacity is used because m_nVertices may have
  // changed since the run was taken.
  char* cell = reinterpret_cast<char*>(m_pVertices) - kVertexHeader;
  uint64_t capacity = 0;
  std::memcpy(&capacity, cell, sizeof capacity);
  GiveChunkCell(cell, VertexRunBytes(capacity));
  m_pVertices = nullptr;
}

void COrvaneBeam::SetVertices(const ImportVertex* v, int n) {
  if (n <= 0) {
    FreeVertices();
    m_nVertices = 0;
    m_aPoints.RemoveAll();
    return;
  }
  ImportVertex* run = TakeVertexRun(n);
  // Copied before the old run is freed, so v may point into this object's own vertices.
  std::uninitialized_copy_n(v, static_cast<size_t>(n), run);
  FreeVertices();
  m_pVertices = run;
  m_nVertices = n;
  RebuildPoints();
}

// Must follow any direct change to the vertices, or m_aPoints keeps the old positions.
void COrvaneBeam::RebuildPoints() {
  if (m_nVertices <= 0 || !m_pVertices) {
    m_aPoints.RemoveAll();
    return;
  }
  m_aPoints.SetSize(m_nVertices);
  for (int i = 0; i < m_nVertices; ++i)
    m_aPoints[i] = CPoint(TruncMils(m_pVertices[i].m_dX), TruncMils(m_pVertices[i].m_dY));
}

CRect COrvaneBeam::PointsBounds() const {
  if (m_aPoints.IsEmpty()) return CRect(0, 0, 0, 0);
  // Starts from the first point, so that the origin does not count as part of the bounds.
  CRect r(m_aPoints[0].x, m_aPoints[0].y, m_aPoints[0].x, m_aPoints[0].y);
  for (const CPoint& p : m_aPoints) {
    r.left = std::min(r.left, p.x);
    r.right = std::max(r.right, p.x);
    r.top = std::min(r.top, p.y);
    r.bottom = std::max(r.bottom, p.y);
  }
  return r;
}

void COrvaneBeam::RebuildPathRect(int nHalfX, int nHalfY) {
  RebuildPoints();
  if (m_aPoints.IsEmpty()) return;
  CRect r = PointsBounds();
  r.InflateRect(nHalfX, nHalfY);
  // Keeps the rectangle at least 1 wide and high: a horizontal line at y = 5 with nHalfY 0 gets
  // top 5 and bottom 6.
  if (r.right <= r.left) r.right = r.left + 1;
  if (r.bottom <= r.top) r.bottom = r.top + 1;
  m_rect = r;
  BeamList::NoteChanged(this);
}

// The order of the fields is the file format, so both branches must keep the same sequence.
void COrvaneBeam::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    // The count written is the count of vertex records that follow.
    const int n = m_pVertices && m_nVertices > 0 ? m_nVertices : 0;
    ar.WriteInt(m_nWidth);
    ar.WriteInt(m_nKind);
    ar.WriteInt(m_nLayer);
    ar.WriteRect(m_rect);
    ar.WriteInt(n);
    ar.WriteInt(m_nDcode);
    ar.WriteDouble(m_dX);
    ar.WriteDouble(m_dY);
    ar.WriteInt(m_nStepRepeat);
    ar.WriteInt(m_nPass);
    ar.WriteInt(m_nGroup);
    ar.WriteString(m_strAttr.view());
    ar.WriteInt(m_nNcCode);
    ar.WriteInt(m_nLeadFlags);
    ar.WriteString(m_strPartDetail.view());
    ar.WriteString(m_strRefDes.view());
    ar.WriteInt(m_nNet);
    ar.WriteString(m_strDrc.view());
    for (int i = 0; i < n; ++i) {
      const ImportVertex& v = m_pVertices[i];
      ar.WriteDouble(v.m_dX);
      ar.WriteDouble(v.m_dY);
      ar.WriteDouble(v.m_dBulge);
      ar.WriteInt(v.m_nArcFlag);
    }
    return;
  }

  // Has to be taken before the real width is read over it. Below 147 nothing is read and the
  // object stays as constructed.
  const int nVersion = m_nWidth;
  if (nVersion < 147) return;
  // The small codes live in narrow fields: a value beyond its field is a
  // damaged record, refused rather than cut to fit.
  auto narrow = [](int v, int bits, const char* field) {
    // With 8 bits the limit is 128, so -128 to 127 pass; with 16 bits, -32768 to 32767.
    const int limit = 1 << (bits - 1);
    if (v < -limit || v >= limit)
      throw ArchiveError(ArchiveError::kBadData,
                         std::string(field) + " " + std::to_string(v) + " out of range in an object record");
    return v;
  };
  m_nWidth = ar.ReadInt();
  m_nKind = narrow(ar.ReadInt(), 8, "kind");
  m_nLayer = narrow(ar.ReadInt(), 16, "layer");
  m_rect = ar.ReadRect();
  int nVertices = ar.ReadInt();
  m_nDcode = narrow(ar.ReadInt(), 16, "D-code");
  m_dX = ar.ReadDouble();
  m_dY = ar.ReadDouble();
  m_nStepRepeat = ar.ReadInt();
  m_nPass = ar.ReadInt();
  m_nGroup = narrow(ar.ReadInt(), 8, "group");
  // A field newer than the file takes nothing from the stream and gets a default. Version 210, for
  // example, has the NC code and both part texts, but no lead flags, net or DRC text.
  m_strAttr = nVersion >= 163 ? ar.ReadString() : std::string();
  m_nNcCode = nVersion >= 205 ? narrow(ar.ReadInt(), 8, "NC code") : 0;
  m_nLeadFlags = nVersion >= 213 ? narrow(ar.ReadInt(), 8, "lead flags") : 0;
  if (nVersion >= 210) {
    m_strPartDetail = ar.ReadString();
    m_strRefDes = ar.ReadString();
  } else {
    m_strPartDetail.clear();
    m_strRefDes.clear();
  }
  m_nNet = nVersion >= 214 ? ar.ReadInt() : -1;
  m_strDrc = nVersion >= 216 ? ar.ReadString() : std::string();

  FreeVertices();
  m_aPoints.RemoveAll();
  m_nVertices = 0;
  if (nVertices < 0) throw ArchiveError(ArchiveError::kBadData, "negative vertex count in an object record");
  if (nVertices == 0) return;
  // Each vertex record is 28 bytes: a count the stream cannot hold is a
  // damaged file, found before anything is allocated.
  if (static_cast<size_t>(nVertices) > ar.Remaining() / 28)
    throw ArchiveError(ArchiveError::kEndOfFile, "object record longer than the file");
  AllocVertices(nVertices);
  for (int i = 0; i < nVertices; ++i) {
    ImportVertex& v = m_pVertices[i];
    v.m_dX = ar.ReadDouble();
    v.m_dY = ar.ReadDouble();
    v.m_dBulge = ar.ReadDouble();
    v.m_nArcFlag = ar.ReadInt();
  }
  // Set after the last record, so a read that throws midway leaves a count of 0; the run itself is
  // still freed by its stored capacity.
  m_nVertices = nVertices;
  RebuildPoints();
}

}  // namespace vorplex

// COrvaneBeam, one graphic object of a layer, and the small records it is
// made of: the vertex record ImportVertex, the object kinds, the compact
// text and integer-point arrays that keep an object small.
//
// Units: vertices and flash centres are doubles in micro-inches; the
// rectangle, the integer points and the width are ints in mils.  A path's
// integer points are always its vertices / 1000 truncated toward zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/archive.h"
#include "platform/types.h"

namespace vorplex {

class BeamList;
class CDC;
class COrvaneDoc;

// One vertex of an object or of a vertex buffer.  An arc is stored as its
// plain start vertex (flag 0, bulge 0), the start again with flag 1, the
// interpolated points with flag 1 and the end with flag 2; every arc vertex
// holds the arc's bulge (tan of a quarter of the sweep, + counter-clockwise).
struct ImportVertex {
  double m_dX = 0.0;
  double m_dY = 0.0;
  double m_dBulge = 0.0;
  int m_nArcFlag = 0;  // 0 line vertex or arc start, 1 on an arc, 2 last vertex of an arc
};

// What an object is; set from the aperture's shape name.
enum BeamKind : int {
  kBeamUnread = -1,       // made by the default constructor, record not read yet
  kBeamPolygon = 0,       // "Poex" filled polygon
  kBeamRoundFlash = 1,    // "Round" flash, and any shape not listed
  kBeamRectFlash = 2,     // "Square" or "Rect" flash
  kBeamRoundPath = 3,     // path with a round-ended aperture
  kBeamRectPath = 4,      // path with a "Square" or "Rect" aperture
  kBeamDonut = 5,
  kBeamOblong = 6,
  kBeamTarget = 7,
  kBeamThermal = 8,
  kBeamCustom = 9,
  kBeamReserved = 10,     // never created, never drawn
  kBeamVoid = 11,         // "Poin" polygon void
  kBeamOctagon = 12,
  kBeamRoundRect = 13,
  kBeamDiamond = 14,
};

// The object's part in a vectorised text.
enum BeamGroupRole : int {
  kGroupNone = 0,    // plain object
  kGroupHead = 1,    // invisible two-vertex anchor holding the text's attribute string
  kGroupMember = 2,
};

// A text field of an object: a number, 0 when empty, that names the bytes
// in the program's text table, so that objects without texts (nearly all
// of them) carry four bytes per field.  Holds bytes as they are.  Texts are
// made and read on the program's one thread, as the objects are.
class BeamText {
 public:
  BeamText() = default;
  BeamText(std::string_view s) { Assign(s); }  // NOLINT: converts like a string
  BeamText(const char* s) { Assign(s ? std::string_view(s) : std::string_view()); }
  BeamText(const std::string& s) { Assign(s); }
  BeamText(const BeamText& o) { Assign(o.view()); }
  BeamText(BeamText&& o) noexcept : m_id(o.m_id) { o.m_id = 0; }
  ~BeamText() { Free(); }
  BeamText& operator=(const BeamText& o) {
    if (this != &o) Assign(o.view());
    return *this;
  }
  BeamText& operator=(BeamText&& o) noexcept {
    if (this != &o) {
      Free();
      m_id = o.m_id;
      o.m_id = 0;
    }
    return *this;
  }
  BeamText& operator=(std::string_view s) {
    Assign(s);
    return *this;
  }
  BeamText& operator=(const std::string& s) {
    Assign(s);
    return *this;
  }
  BeamText& operator=(const char* s) {
    Assign(s ? std::string_view(s) : std::string_view());
    return *this;
  }

  std::string_view view() const {
    return m_id ? std::string_view(Bytes() + sizeof(uint32_t), Length()) : std::string_view();
  }
  operator std::string_view() const { return view(); }  // NOLINT
  std::string str() const { return std::string(view()); }
  const char* c_str() const { return m_id ? Bytes() + sizeof(uint32_t) : ""; }
  size_t size() const { return m_id ? Length() : 0; }
  bool empty() const { return m_id == 0; }
  bool IsEmpty() const { return empty(); }
  int GetLength() const { return static_cast<int>(size()); }
  void clear() { Free(); }
  void Empty() { Free(); }

  friend bool operator==(const BeamText& a, const BeamText& b) { return a.view() == b.view(); }
  friend bool operator==(const BeamText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const BeamText& a, const char* b) { return a.view() == std::string_view(b); }

 private:
  // The text's block in the table: uint32 length, the bytes, a NUL.
  const char* Bytes() const;
  uint32_t Length() const;
  void Assign(std::string_view s);
  void Free();
  uint32_t m_id = 0;
};

// The integer points of a path (mils): one pointer to a block that holds
// the count, the capacity and the points.
class BeamPointArray {
 public:
  BeamPointArray() = default;
  BeamPointArray(const BeamPointArray& o);
  BeamPointArray& operator=(const BeamPointArray& o);
  BeamPointArray(BeamPointArray&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
  BeamPointArray& operator=(BeamPointArray&& o) noexcept;
  ~BeamPointArray() { RemoveAll(); }

  int GetSize() const { return m_p ? m_p->size : 0; }
  int size() const { return GetSize(); }
  bool IsEmpty() const { return GetSize() == 0; }
  CPoint& operator[](int i) { return m_p->pts[i]; }
  const CPoint& operator[](int i) const { return m_p->pts[i]; }
  CPoint GetAt(int i) const { return m_p->pts[i]; }
  void SetAt(int i, CPoint p) { m_p->pts[i] = p; }
  CPoint* data() { return m_p ? m_p->pts : nullptr; }
  const CPoint* data() const { return m_p ? m_p->pts : nullptr; }
  CPoint* begin() { return data(); }
  CPoint* end() { return data() + GetSize(); }
  const CPoint* begin() const { return data(); }
  const CPoint* end() const { return data() + GetSize(); }

  void Add(CPoint p);
  void push_back(CPoint p) { Add(p); }
  // New size; new entries are (0, 0).
  void SetSize(int n);
  void Reserve(int n);
  void RemoveAll();

 private:
  struct Block {
    int size;
    int capacity;
    CPoint pts[1];
  };
  static size_t BlockBytes(int n) { return offsetof(Block, pts) + sizeof(CPoint) * static_cast<size_t>(n); }
  Block* m_p = nullptr;
};

class COrvaneBeam : public ArchiveObject {
 public:
  static const ArchiveClass kArchiveClass;  // "COrvaneBeam", schema 7
  static constexpr uint16_t kSchema = 7;

  // As read from a database: kind -1, width = the version being loaded.
  COrvaneBeam();
  COrvaneBeam(int nWidth, int nKind);
  ~COrvaneBeam() override;
  COrvaneBeam(const COrvaneBeam&) = delete;
  COrvaneBeam& operator=(const COrvaneBeam&) = delete;

  const ArchiveClass& GetArchiveClass() const override { return kArchiveClass; }
  // The object record (schema 7).  Loading reads the fields the file's
  // version has; that version is in m_nWidth when reading starts.
  void Serialize(Archive& ar) override;

  // The normalised w x h rectangle about (cx, cy).
  static CRect RectFromCenter(int cx, int cy, int w, int h);

  // Vertex storage.  AllocVertices gives room for n records (zeroed) and
  // frees any previous array; it does not change m_nVertices.
  ImportVertex* AllocVertices(int n);
  void FreeVertices();
  // Copies n vertices in, sets m_nVertices and rebuilds the points.
  void SetVertices(const ImportVertex* v, int n);
  // m_aPoints from the vertices (truncated toward zero).
  void RebuildPoints();
  // The smallest rectangle holding every point of m_aPoints (empty if
  // there are none).
  CRect PointsBounds() const;
  // Rebuilds the points, then the rectangle as the points' bounds widened
  // by half the width on every side (at least one mil in all).
  void RebuildPathRect(int nHalfX, int nHalfY);

  // ---- Drawing (document/beamdraw.cpp, document/beamdraw_paths.cpp) ----
  // Draws the object into pDC, whose caller has selected a solid 1-unit pen
  // of color, a solid brush of color (fill on) or the null brush (fill off)
  // and the raster operation it wants; every pen, brush and mode changed
  // here is put back.  bScaled 0: logical units are mils (m_rect,
  // m_aPoints); otherwise ten-thousandths of an inch about the origin
  // (nOrgX, nOrgY in mils), limited to +-32,500.  Flashes smaller than
  // nMinSize both ways become one pixel in the mil mode.  0 when nothing was
  // drawn for a reason (group head, outside the drawing square, a thermal
  // region that cannot be made), else 1.  The object is never changed.
  int Draw(CDC* pDC, COLORREF color, int bScaled, int nOrgX, int nOrgY, const COrvaneDoc* pDoc,
           int nMinSize) const;
  // The flash rectangle in ten-thousandths about the origin; *pInside (when
  // given) is false, and the rectangle empty, for a centre at 32,500 units
  // or more from the origin.
  CRect FlashDeviceRect(int nOrgX, int nOrgY, double dSizeX, double dSizeY, bool* pInside = nullptr) const;
  void DrawDrillMark(CDC* pDC, CRect rc) const;
  void DrawPartMark(CDC* pDC, CRect rc) const;
  // The vertices as points (ten-thousandths): about the origin and clamped
  // to +-32,500, or plain.  Each writes m_nVertices points.
  void VerticesToDevice(int nOrgX, int nOrgY, CPoint* pts) const;
  void VerticesToTenthMils(CPoint* pts) const;
  void DrawPlungeRetractMarks(CDC* pDC, int bPlunge, int bRetract, CPoint first, CPoint last, int nSize) const;
  void DrawPathArrows(CDC* pDC, double dSize, int nOrgX, int nOrgY, int bScaled) const;
  void DrawArrowHead(CDC* pDC, const double* pt, double dAngle, double dSize) const;

  bool IsFlash() const { return m_nVertices < 2; }
  bool IsPath() const { return m_nVertices >= 2; }

  // The fields.  Ints first, then the 8-byte members, so that the object
  // carries no padding; the small codes share words as bit fields (they
  // read and assign as ints; only their address cannot be taken).
  CRect m_rect;               // mils, bounding rectangle with the aperture's half size
  int m_nWidth = 0;           // mils; while reading: the file's version
  int m_nKind : 8 = kBeamUnread;  // BeamKind
  int m_nGroup : 8 = 0;       // BeamGroupRole
  int m_nNcCode : 8 = 0;      // 0 none, 1 drill hit, ... (NcObjectCode)
  int m_nLeadFlags : 8 = 0;   // bit 0: the first vertex is a lead-in point
  int m_nLayer : 16 = 0;      // 1..50
  int m_nDcode : 16 = 0;      // 10..999 (aperture slot + 10)
  int m_nStepRepeat = 0;      // index of the step-and-repeat record; 0 none
  int m_nPass = 0;            // polarity pass
  int m_nVertices = 0;        // 0 for flashes, at least 2 for paths
  int m_nNet = -1;            // -1 none

 private:
  friend class BeamList;
  uint32_t m_nOwnerList = 0;  // the owning list the object stands in (0 none)

 public:
  double m_dX = 0.0;          // flash: centre, micro-inch; path: rout attributes
  double m_dY = 0.0;
  ImportVertex* m_pVertices = nullptr;
  BeamPointArray m_aPoints;   // the vertices in mils
  BeamText m_strAttr;         // attribute text (group heads)
  BeamText m_strDrc;          // design-rule marker text
  BeamText m_strPartDetail;
  BeamText m_strRefDes;

  // Objects come from the chunk store (document/chunkstore.h): a document
  // holds millions.
  static void* operator new(size_t size);
  static void operator delete(void* p, size_t size);

 private:
  friend class BeamList;
  // Links of the owning list (the document's object list or undo list).
  COrvaneBeam* m_pListPrev = nullptr;
  COrvaneBeam* m_pListNext = nullptr;
};

// The version of the database being read (0 outside a load).  The
// application holds it; the default constructor reads it.
int GetLoadVersion();
void SetLoadVersion(int nVersion);
// The version this program writes.
constexpr int kDatabaseVersion = 217;

// Registers COrvaneBeam with the archive (idempotent).
void RegisterBeamClass();

}  // namespace vorplex

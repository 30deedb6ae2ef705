// The workers that change the shape of paths: Offset and its distance,
// Break, the vertex edits, Chamfer, Fillet, Extend, Trim and the
// tangent-tangent-radius circle and arc.  Each builds its result before it
// opens the step of undo, so that a refused or failed edit leaves the
// document and the last step as they were.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/editboxask.h"
#include "document/orvanedoc.h"
#include "platform/constants.h"
#include "platform/format.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"
#include "platform/ui/waitcursor.h"
#include "view/functionregistry.h"
#include "view/functiontable.h"
#include "view/orvaneview.h"

namespace vorplex {

namespace {

constexpr int ID_OFFSET_SETTINGS = 33018;

// Inches (millimetres in a metric document) to micro-inches.
double ToMicroInch(double v, const COrvaneDoc& doc) {
  // 0.5 inch gives 500000, and so does 12.7 mm.
  v *= 1000000.0;
  return doc.m_nUnits == 1 ? v / 25.4 : v;
}

// A profile value of one or two numbers ("d:e"); one number stands for
// both, an empty or unreadable value gives 0.
void ReadDistancePair(const COrvaneDoc& doc, const char* pszSection, const char* pszKey, const char* pszDefault,
                      double* pFirst, double* pSecond) {
  // The count of fields read decides: "0.5:0.25" gives 3 and two values, "0.5" or "0.5:" gives
  // fewer and the first value stands for both. The separator may be another character than the
  // colon.
  const std::string text = GetProfileString(pszSection, pszKey, pszDefault);
  double d = 0.0, e = 0.0;
  char sep = 0;
  const int n = StrScan(text.c_str(), "%lf%c%lf", &d, &sep, &e);
  if (n <= 0) d = e = 0.0;
  else if (n < 3) e = d;
  *pFirst = ToMicroInch(d, doc);
  *pSecond = ToMicroInch(e, doc);
}

// Asks one value; false on Cancel.
bool Ask(const std::string& prompt, std::string* pValue) {
  // The value goes in as the text offered and comes back changed on OK alone, so a caller that
  // asks again shows the last answer.
  CEditBoxAsk dlg;
  dlg.m_strPrompt = prompt;
  dlg.m_strValue = *pValue;
  if (dlg.DoModal() != ui::IDOK) return false;
  *pValue = dlg.m_strValue;
  return true;
}

// The index is not checked here; callers test the path with HasPath and the index by its range
// first.
DPoint VertexOf(const COrvaneBeam* p, int i) { return DPoint(p->m_pVertices[i].m_dX, p->m_pVertices[i].m_dY); }

bool HasPath(const COrvaneBeam* p) { return p && p->m_nVertices >= 2 && p->m_pVertices; }

// Which of the corner functions sets up the corner.
enum class CornerUse { kChamfer, kFillet, kTangent };

// kDifferentPaths means two objects that are not both single segments; kNoSharedVertex also covers
// objects without a path and vertex indices out of range.
enum class CornerResult { kOk, kDifferentPaths, kNoSharedVertex };

// The corner of two picks: P0 and Q0 the corner, P1 and Q1 the far ends;
// on one path the shared vertex and the path's closure.
struct Corner {
  // Both pointers are the same object when the two picks lie on one path. shared and closed have a
  // meaning in that case alone, and x is not set until FindCornerPoint succeeds.
  COrvaneBeam* first = nullptr;
  COrvaneBeam* last = nullptr;
  bool onePath = false;
  bool closed = false;
  int shared = 0;
  DPoint p0, p1, q0, q1;
  DPoint x;  // the intersection
};

CornerResult SetUpCorner(COrvaneDoc& doc, const BeamList& list, CornerUse use, Corner* c) {
  c->first = list.GetHead();
  c->last = list.GetTail();
  if (!HasPath(c->first) || !HasPath(c->last)) return CornerResult::kNoSharedVertex;
  // The picks arrive in the edit buffer: entry 0 is the first pick and entry 1 the second, with
  // one vertex index of the picked segment in the bulge field and the other in the flag. They must
  // be read before new vertices are pushed.
  int a1 = static_cast<int>(doc.GetEditVertexBulge(0)), b1 = doc.GetEditVertexFlag(0);
  int a2 = static_cast<int>(doc.GetEditVertexBulge(1)), b2 = doc.GetEditVertexFlag(1);
  if (c->first != c->last) {
    if (c->first->m_nVertices != 2 || c->last->m_nVertices != 2) return CornerResult::kDifferentPaths;
    const COrvaneBeam* f = c->first;
    const COrvaneBeam* s = c->last;
    auto in = [](int i) { return i == 0 || i == 1; };
    // The indices go straight into two-vertex paths, so anything but 0 and 1 is refused before it
    // is used.
    if (!in(a1) || !in(b1) || !in(a2) || !in(b2)) return CornerResult::kNoSharedVertex;
    c->p0 = VertexOf(f, a1);
    c->p1 = VertexOf(f, b1);
    c->q0 = VertexOf(s, a2);
    c->q1 = VertexOf(s, b2);
    auto near = [&doc](const DPoint& u, const DPoint& v) { return doc.PointsWithin(u, v, 10.0); };
    // The aim is that p0 and q0 name the corner and p1 and q1 the far ends. Ends within 10
    // micro-inches count as touching; if p0 and q0 touch already, nothing has to be exchanged.
    const bool touch = near(c->p0, c->q0) || near(c->p0, c->q1) || near(c->p1, c->q0) || near(c->p1, c->q1);
    if (!touch && doc.IntersectSegments(c->p0, c->p1, c->q0, c->q1, true, 100.0) > 0) {
      // Two crossing segments are cut at the crossing: the first picked index of each gives the
      // end that is kept, and the crossing becomes the corner.
      const DPoint x(doc.GetResultX(), doc.GetResultY());
      c->p1 = c->p0;
      c->q1 = c->q0;
      c->p0 = c->q0 = x;
    } else if (near(c->p0, c->q1)) {
      c->q1 = c->q0;
      c->q0 = c->p0;
    } else if (near(c->p1, c->q0)) {
      c->p1 = c->p0;
      c->p0 = c->q0;
    } else if (near(c->p1, c->q1)) {
      c->p1 = c->p0;
      c->p0 = c->q1;
      c->q1 = c->q0;
      c->q0 = c->p0;
    }
    // Segments that neither touch nor cross pass as well. FindCornerPoint then extends them to
    // their meeting point, and KeepFarEnds sorts out which ends to keep.
    return CornerResult::kOk;
  }
  // One path.
  const COrvaneBeam* f = c->first;
  const int n = f->m_nVertices;
  c->onePath = true;
  if (use == CornerUse::kTangent)
    c->closed = n >= 2 && VertexOf(f, 0).x == VertexOf(f, n - 1).x && VertexOf(f, 0).y == VertexOf(f, n - 1).y;
  else
    c->closed = doc.IsPolylineClosed(f);
  // On a closed path the last vertex repeats the first, so both get index 0. With five vertices
  // the segments 3-4 and 0-1 then share vertex 0.
  if (c->closed)
    for (int* i : {&a1, &b1, &a2, &b2})
      if (*i == n - 1) *i = 0;
  int shared = 0, u = 0, w = 0;
  // The index common to both segments is the corner; u and w take the two ends that are left.
  if (a1 == a2) shared = a1, u = b1, w = b2;
  else if (a1 == b2) shared = a1, u = b1, w = a2;
  else if (b1 == a2) shared = b1, u = a1, w = b2;
  else if (b1 == b2) shared = b1, u = a1, w = a2;
  else return CornerResult::kNoSharedVertex;
  int lo = std::min(u, w), hi = std::max(u, w);
  if (shared < 0 || lo < 0 || hi >= n) return CornerResult::kNoSharedVertex;
  // p1 should come before the corner in path order and q1 after it. Where the path wraps, plain
  // sorting gives the reverse: with the corner at 3 and ends 2 and 0, vertex 2 comes first. A
  // corner at 0 with ends 1 and 3 is exchanged too, except for the chamfer, whose closing run is
  // written in the other order.
  if (c->closed && ((lo == 0 && shared > 1) || (use != CornerUse::kChamfer && shared == 0 && lo == 1))) std::swap(lo, hi);
  c->shared = shared;
  c->p0 = c->q0 = VertexOf(f, shared);
  c->p1 = VertexOf(f, lo);
  c->q1 = VertexOf(f, hi);
  return CornerResult::kOk;
}

// The intersection of the two unbounded lines, with both sides longer
// than their distance.
bool FindCornerPoint(COrvaneDoc& doc, Corner* c, double d, double e) {
  // Parallel sides have no intersection and fail here. The point is copied from the document's
  // result before the distances are worked out. A side exactly as long as its distance is refused
  // too.
  if (doc.IntersectSegments(c->p0, c->p1, c->q0, c->q1, false, 100.0) <= 0) return false;
  c->x = DPoint(doc.GetResultX(), doc.GetResultY());
  return doc.CalcDistance(c->p0, c->p1) > d && doc.CalcDistance(c->q0, c->q1) > e;
}

// The construction keeps the far ends of the two sides.
void KeepFarEnds(COrvaneDoc& doc, Corner* c) {
  // Where segments had to be extended or cut, the end nearer the intersection is the one to be
  // replaced. Afterwards p1 and q1 are the ends to use; p0 and q0 are left as they were.
  if (doc.CalcDistance(c->p1, c->x) < doc.CalcDistance(c->p0, c->x)) c->p1 = c->p0;
  if (doc.CalcDistance(c->q1, c->x) < doc.CalcDistance(c->q0, c->x)) c->q1 = c->q0;
}

DPoint Polar(const COrvaneDoc& doc, const DPoint& from, double angle, double r) {
  doc.CalcPolarPoint(from.x, from.y, angle, r);
  return DPoint(doc.GetResultX(), doc.GetResultY());
}

// The fillet's tangent points, its centre and the arc's midpoint.
struct FilletPoints {
  DPoint t1, t2, z, m;
};

// The centre lies on the bisector at r / sin(h), h being half the corner angle, and the tangent
// points lie on the sides at the other leg of that right triangle. For a right angle and r =
// 500000 the centre is about 707107 from the corner and the tangent points 500000. Sides in one
// direction would make h zero, so FindCornerPoint must have succeeded first.
FilletPoints FilletOf(const COrvaneDoc& doc, const Corner& c, double r) {
  const double a1 = doc.CalcAngle(c.x, c.p1), a2 = doc.CalcAngle(c.x, c.q1);
  const double h = doc.AngleDifference(a1, a2) / 2.0;
  const double dc = std::fabs(r / std::sin(h));
  const double t = doc.CathetusLength(dc, r);
  FilletPoints f;
  f.t1 = Polar(doc, c.x, a1, t);
  f.t2 = Polar(doc, c.x, a2, t);
  f.z = Polar(doc, c.x, a1 + h, dc);
  // Half a turn from the bisector leads from the centre back towards the corner, which puts the
  // midpoint on the short arc.
  f.m = Polar(doc, f.z, a1 + h + 3.1414, r);
  return f;
}

void PushPoint(COrvaneDoc& doc, const DPoint& p, bool bFirst) {
  doc.PushVertex(static_cast<int>(p.x), static_cast<int>(p.y), bFirst ? 0 : 1, 0.0, 0);
}

// Bulge and arc flag go along, so arcs elsewhere on the path survive the rebuild.
void PushCopy(COrvaneDoc& doc, const ImportVertex& v, bool bFirst) {
  doc.PushVertex(static_cast<int>(v.m_dX), static_cast<int>(v.m_dY), bFirst ? 0 : 1, v.m_dBulge, v.m_nArcFlag);
}

// The path of the corner with the corner vertex replaced by run (in path
// order); closeRun is the run that ends a closed path rebuilt at vertex 0,
// closeFirst its first vertex pushed.  The new path, or null.
COrvaneBeam* RebuildCorner(COrvaneDoc& doc, const Corner& c, const std::vector<ImportVertex>& run,
                           const ImportVertex& closeFirst, const std::vector<ImportVertex>& closeRun) {
  const COrvaneBeam* f = c.first;
  const int n = f->m_nVertices;
  // Here one vertex gives way to the run: a chamfer at vertex 2 of five gives 0, 1, a, b, 3, 4.
  if (!c.closed || c.shared != 0) {
    PushCopy(doc, f->m_pVertices[0], true);
    for (int i = 1; i < n; ++i) {
      if (i == c.shared)
        for (const ImportVertex& v : run) PushCopy(doc, v, false);
      else
        PushCopy(doc, f->m_pVertices[i], false);
    }
  } else {
    // A corner at vertex 0 of a closed path is stored twice, first and last, and both copies must
    // go. A chamfer of five vertices gives a, 1, 2, 3, b, a, which closes again on its first
    // point.
    PushCopy(doc, closeFirst, true);
    for (int i = 1; i <= n - 2; ++i) PushCopy(doc, f->m_pVertices[i], false);
    for (const ImportVertex& v : closeRun) PushCopy(doc, v, false);
  }
  // The new path takes the current aperture and layer; RecordCorner copies the first path's
  // attributes to it afterwards.
  return doc.CommitEditBuffer(doc.m_nCurrentAperture + 10, doc.m_nCurrentLayer);
}

ImportVertex Plain(const DPoint& p) { return ImportVertex{p.x, p.y, 0.0, 0}; }

// The refusal of a construct edit: its message, the selection redrawn.
void Refuse(COrvaneView& v, const BeamList& list, const char* pszText) {
  // The normal redraw takes the highlight off the selection, which has not been changed.
  ui::AfxMessageBox(pszText, ui::MB_OK);
  v.RedrawObjectList(list, kRedrawNormal);
}

// The corner of a two-pick edit, or false after the refusal with the
// function's message for two paths or for no shared vertex.
bool CornerOrRefuse(COrvaneView& v, COrvaneDoc& doc, const BeamList& list, CornerUse use, const char* pszTwoPaths,
                    const char* pszNoVertex, Corner* c) {
  const CornerResult set = SetUpCorner(doc, list, use, c);
  if (set == CornerResult::kOk) return true;
  Refuse(v, list, set == CornerResult::kDifferentPaths ? pszTwoPaths : pszNoVertex);
  return false;
}

// The step of Chamfer and Fillet: the selection retired, the objects made
// recorded with the attributes of the first path, and drawn.
void RecordCorner(COrvaneView& v, COrvaneDoc& doc, const BeamList& list, const BeamList& made,
                  const COrvaneBeam* pFirst) {
  // The step must be open before objects go on its list. The first path is still read after being
  // retired, so retiring must not destroy it.
  v.BeginEdit(list, true);
  for (COrvaneBeam* p : made) {
    doc.CopyBeamAttributes(pFirst, p, 1);
    doc.m_listAdded.AddTail(p);
    v.m_CreatedList.AddTail(p);
  }
  v.RedrawObjectList(doc.m_listAdded, kRedrawNormal);
}

}  // namespace

// ---- Offset ----

bool COrvaneView::OnOffsetSettings() {
  if (!m_pDocument) return false;
  const std::string prompt = m_pDocument->m_nUnits == 1 ? "Enter Offset Distance per Side(mm.):"
                                                        : "Enter Offset Distance per Side(In.):";
  std::string value = GetProfileString("Offset", "Distance", "0.100");
  // Text that is not a number reads as zero and asks again. The loop ends with a non-zero value or
  // Cancel, and the profile is written after the first of these alone; a negative distance is
  // accepted.
  for (;;) {
    if (!Ask(prompt, &value)) return false;
    if (std::atof(value.c_str()) != 0.0) break;
    ui::AfxMessageBox("Offset Distance cannot be Zero!", ui::MB_OK);
  }
  WriteProfileString("Offset", "Distance", value);
  return true;
}

void COrvaneView::OffsetObjects(BeamList& list, int nSide) {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  // Read from the profile anew at each call, because OnOffsetSettings hands its answer over there.
  auto distance = [&doc] { return ToMicroInch(std::atof(GetProfileString("Offset", "Distance", "0.100").c_str()), doc); };
  double dist = distance();
  if (dist == 0.0) {
    ui::AfxMessageBox("Offset must have a Non Zero value!\n\nPlease Select Again.", ui::MB_OK);
    // Cancel there ends the offset: nothing changes, the last step stays.
    if (!OnOffsetSettings() || (dist = distance()) == 0.0) {
      RedrawObjectList(list, kRedrawNormal);
      return;
    }
  }
  BeginEdit(list, true);
  BeamList made;
  {
    ui::WaitCursor wait;
    for (COrvaneBeam* p : list) {
      // A contour that yields no offset is passed over and the others go on.
      if (COrvaneBeam* o = doc.OffsetContour(p, dist, 0, nSide, false)) {
        made.AddTail(o);
        doc.m_listAdded.AddTail(o);
        m_CreatedList.AddTail(o);
      }
    }
    // BeginEdit has retired the originals, so copies without displacement take their place and
    // stay beside the offset contours.
    for (COrvaneBeam* p : list) AddCopy(p, 0.0, 0.0, &made, false);
  }
  RedrawObjectList(made, kRedrawNormal);
}

// ---- Break and the vertex edits ----

void COrvaneView::BreakObjects(BeamList& list) {
  if (!m_pDocument) return;
  COrvaneDoc& doc = *m_pDocument;
  BeginEdit(list, true);
  BeamList made;
  {
    ui::WaitCursor wait;
    const double pt[2] = {m_dAnchorX, m_dAnchorY};
    for (COrvaneBeam* p : list) {
      if (p->m_nVertices < 2) continue;
      const int n = doc.BreakTrackAtPoint(p, pt, m_nPickVertex, 0.0);
      std::vector<COrvaneBeam*> pieces;
      // The pieces stand at the tail of the document's list, n of them. Walking back from the tail
      // meets the last piece first, and inserting at the front restores their order.
      POSITION pos = doc.m_listBeams.GetTailPosition();
      for (int k = 0; k < n && pos; ++k) pieces.insert(pieces.begin(), doc.m_listBeams.GetPrev(pos));
      for (COrvaneBeam* piece : pieces) {
        // The pieces take over the attributes of the object they came from.
        doc.CopyBeamAttributes(p, piece, 1);
        made.AddTail(piece);
        doc.m_listAdded.AddTail(piece);
      }
    }
  }
  RedrawObjectList(made, kRedrawNormal);
}

void COrvaneView::EditVertex(BeamList& list, int nMode) {
  // One path is edited, the head of the list, at the vertex found by the last pick.
  if (!m_pDocument || list.IsEmpty()) return;
  COrvaneDoc& doc = *m_pDocument;
  COrvaneBeam* path = list.GetHead();
  const double pt[2] = {m_dAnchorX, m_dAnchorY};
  // The edited path first: when none comes back the path stays as it was.
  COrvaneBeam* edited = doc.EditPathVertex(path, nMode, pt, m_nPickVertex);
  if (!edited) {
    RedrawObjectList(list, kRedrawNormal);
    return;
  }
  BeginEdit(list, true);
  doc.CopyBeamAttributes(path, edited, 1);
  doc.m_listAdded.AddTail(edited);
  BeamList made;
  made.AddTail(edited);
  RedrawObjectList(made, kRedrawNormal);
}

// ---- Chamfer and Fillet ----

void COrvaneView::ChamferObjects(BeamList& list) {
  if (!m_pDocument || list.IsEmpty()) return;
  COrvaneDoc& doc = *m_pDocument;
  Corner c;
  if (!CornerOrRefuse(*this, doc, list, CornerUse::kChamfer,
                      "Unable to Chamfer.\n\nCannot chamfer polyline segments from different polylines.",
                      "Unable to Chamfer.\n\nNo Similar Vertex was found.", &c))
    return;
  auto refuse = [&](const char* text) { Refuse(*this, list, text); };
  double d1 = 0.0, d2 = 0.0;
  ReadDistancePair(doc, "Chamfer", "Dist", "0.5000:0.5000", &d1, &d2);
  // Two separate segments may use zero distances and then simply meet in a sharp corner; on one
  // path that would only rebuild the same corner.
  if (c.onePath && d1 == 0.0 && d2 == 0.0) return refuse("Unable to Chamfer.  Cannot Use 0 Distance for Polyline");
  if (!FindCornerPoint(doc, &c, d1, d2)) return refuse("Unable to Chamfer.  Distance is Too Large");
  // The first distance belongs to the side of p1 and the second to that of q1. With the corner at
  // (0, 0), sides along x and y and distances 500000 and 250000, the cut runs from (500000, 0) to
  // (0, 250000).
  const DPoint a = Polar(doc, c.x, doc.CalcAngle(c.x, c.p1), d1);
  const DPoint b = Polar(doc, c.x, doc.CalcAngle(c.x, c.q1), d2);
  KeepFarEnds(doc, &c);

  BeamList made;
  if (c.onePath) {
    // The last two arguments serve a closed path whose corner is vertex 0: it starts at a and ends
    // with b and a.
    COrvaneBeam* p = RebuildCorner(doc, c, {Plain(a), Plain(b)}, Plain(a), {Plain(b), Plain(a)});
    if (!p) return RedrawObjectList(list, kRedrawNormal);
    made.AddTail(p);
  } else {
    const int dcode = doc.m_nCurrentAperture + 10, layer = doc.m_nCurrentLayer;
    if (COrvaneBeam* s = doc.AddSegmentObject(c.p1, a, dcode, layer)) made.AddTail(s);
    // With both distances zero a and b are the same point, and no bevel is made.
    if (d1 > 0.0 || d2 > 0.0)
      if (COrvaneBeam* s = doc.AddSegmentObject(a, b, dcode, layer)) made.AddTail(s);
    if (COrvaneBeam* s = doc.AddSegmentObject(c.q1, b, dcode, layer)) made.AddTail(s);
    // Leaving before RecordCorner keeps the last undo step intact.
    if (made.IsEmpty()) return RedrawObjectList(list, kRedrawNormal);
  }
  RecordCorner(*this, doc, list, made, c.first);
}

void COrvaneView::FilletObjects(BeamList& list) {
  if (!m_pDocument || list.IsEmpty()) return;
  COrvaneDoc& doc = *m_pDocument;
  Corner c;
  if (!CornerOrRefuse(*this, doc, list, CornerUse::kFillet,
                      "Unable to Fillet.\n\nCannot fillet polyline segments from different polylines.",
                      "Unable to Fillet.\n\nNo Similar Vertex was found.", &c))
    return;
  auto refuse = [&](const char* text) { Refuse(*this, list, text); };
  double r = 0.0, r2 = 0.0;
  // The profile normally holds one number, so both sides are tested against the same radius; the
  // arc itself uses the first value.
  ReadDistancePair(doc, "Fillet", "Rad", "0.5000", &r, &r2);
  if (c.onePath && r < 1000.0) return refuse("Unable to Fillet.  Cannot Use 0 Radius for Polyline");
  if (!FindCornerPoint(doc, &c, r, r2)) return refuse("Unable to Fillet.  Radius is Too Large");
  // For separate segments a radius of 0 puts both tangent points on the intersection, and the
  // sides are joined there without an arc.
  const FilletPoints f = FilletOf(doc, c, r);
  KeepFarEnds(doc, &c);

  const int dcode = doc.m_nCurrentAperture + 10, layer = doc.m_nCurrentLayer;
  COrvaneBeam* arc = nullptr;
  if (r >= 1000.0) {
    // The midpoint goes between the tangent points, which tells the construction which of the two
    // possible arcs is meant.
    PushPoint(doc, f.t1, true);
    PushPoint(doc, f.m, false);
    PushPoint(doc, f.t2, false);
    arc = doc.AddArcThrough3Points(dcode, layer, false);
    // Without the arc nothing changes.
    if (!arc) return RedrawObjectList(list, kRedrawNormal);
  }
  BeamList made;
  if (c.onePath) {
    // The vertices are copied before the arc object is deleted. The arc cannot be null here,
    // because a single path with a radius below 1000 was refused above.
    std::vector<ImportVertex> run(arc->m_pVertices, arc->m_pVertices + arc->m_nVertices);
    COrvaneBeam* p = RebuildCorner(doc, c, run, Plain(f.t2), run);
    // The arc object only held the arc's vertices.
    BeamList arcOnly;
    arcOnly.AddTail(arc);
    // Deleted before the new path is tested, so the helper arc does not stay in the drawing when
    // the rebuild fails.
    doc.DeleteBeamsFromList(arcOnly);
    if (!p) return RedrawObjectList(list, kRedrawNormal);
    made.AddTail(p);
  } else {
    if (COrvaneBeam* s = doc.AddSegmentObject(c.p1, f.t1, dcode, layer)) made.AddTail(s);
    if (COrvaneBeam* s = doc.AddSegmentObject(c.q1, f.t2, dcode, layer)) made.AddTail(s);
    if (arc) made.AddTail(arc);
    if (made.IsEmpty()) return RedrawObjectList(list, kRedrawNormal);
  }
  RecordCorner(*this, doc, list, made, c.first);
}

// ---- Extend ----

void COrvaneView::ExtendObject(BeamList& list) {
  if (!m_pDocument || list.IsEmpty()) return;
  COrvaneDoc& doc = *m_pDocument;
  // The first pick is the boundary and the last one the path to extend.
  COrvaneBeam* boundary = list.GetHead();
  COrvaneBeam* path = list.GetTail();
  auto refuse = [&](const char* text) { Refuse(*this, list, text); };
  if (boundary == path) return refuse("Unable to Extend.\n\nCannot extend polyline segment on same polyline.");
  if (!HasPath(boundary) || !HasPath(path))
    return refuse("Unable to Extend.\n\nObject does not intersect an edge in that direction.");
  const int n = path->m_nVertices;
  const int k = m_nPickVertex[0];
  // The picked vertex chooses the nearer end: of five vertices, 0 and 1 extend the start and 2 to
  // 4 the end.
  const bool atStart = (n == 2 && k == 0) || k < n / 2;
  const int inner = atStart ? 1 : n - 2, end = atStart ? 0 : n - 1;
  if (path->m_pVertices[inner].m_nArcFlag != 0)
    return refuse("Unable to Extend.\n\nCannot extend polyline arc segment.");
  const DPoint in = VertexOf(path, inner), e = VertexOf(path, end);
  // The heading points outwards, from the inner neighbour to the end, and is what a hit is
  // compared with below.
  const double heading = doc.CalcAngle(in, e);
  double best = 100000000.0;
  bool found = false;
  DPoint hit;
  for (int j = 0; j + 1 < boundary->m_nVertices; ++j) {
    const DPoint b0 = VertexOf(boundary, j), b1 = VertexOf(boundary, j + 1);
    // The lines are intersected without bounds, since the path has yet to reach the boundary. The
    // box test that follows keeps the hits that lie on this piece of the boundary.
    if (doc.IntersectSegments(in, e, b0, b1, false, 0.0) <= 0) continue;
    const DPoint x(doc.GetResultX(), doc.GetResultY());
    if (x.x < std::min(b0.x, b1.x) || x.x > std::max(b0.x, b1.x) || x.y < std::min(b0.y, b1.y) ||
        x.y > std::max(b0.y, b1.y))
      continue;
    const double dist = doc.CalcDistance(e, x);
    // An end within 100 micro-inches of the boundary counts as being there already. Of the other
    // hits the nearest wins.
    if (dist <= 100.0 || dist >= best) continue;
    // The two directions compared round the circle: 0.01 and 2 pi - 0.01
    // point the same way.
    double turn = std::fmod(std::fabs(doc.CalcAngle(e, x) - heading), 2.0 * kPi);
    if (turn > kPi) turn = 2.0 * kPi - turn;
    // A hit behind the end gives a turn near pi and is passed over; about one degree of deviation
    // is allowed.
    if (!doc.NearlyEqual(turn, 0.0, 0.017)) continue;
    best = dist;
    hit = x;
    found = true;
  }
  if (!found) return refuse("Unable to Extend.\n\nObject does not intersect an edge in that direction.");
  // The path is copied with its end vertex replaced by the hit, so the extension lies on the old
  // last segment and adds no vertex.
  for (int i = 0; i < n; ++i) {
    if (i == end)
      PushPoint(doc, hit, i == 0);
    else
      PushCopy(doc, path->m_pVertices[i], i == 0);
  }
  COrvaneBeam* extended = doc.CommitEditBuffer(path->m_nDcode, path->m_nLayer);
  if (!extended) return RedrawObjectList(list, kRedrawNormal);
  // Both objects are erased while still in their old shape. The empty list given to BeginEdit
  // keeps the boundary from being retired; the path alone is retired by hand, and the boundary is
  // drawn again at the end.
  RedrawObjectList(list, kRedrawErase);
  BeginEdit(BeamList(), false);
  RetireObject(path);
  doc.CopyBeamAttributes(path, extended, 1);
  doc.m_listAdded.AddTail(extended);
  m_CreatedList.AddTail(extended);
  BeamList shown;
  shown.AddTail(extended);
  shown.AddTail(boundary);
  RedrawObjectList(shown, kRedrawNormal);
}

// ---- Trim ----

void COrvaneView::TrimObjects(BeamList& list) {
  if (!m_pDocument) return;
  RedrawObjectList(list, kRedrawNormal);
}

// ---- Tangent, tangent, radius ----

void COrvaneView::TangentTangentRadius(BeamList& list, int bFullCircle) {
  if (!m_pDocument || list.IsEmpty()) return;
  COrvaneDoc& doc = *m_pDocument;
  std::string value = GetProfileString("CircleTTR", "Rad", "0.5000");
  if (!Ask(doc.m_nUnits == 1 ? "Enter Radius in millimeters:" : "Enter Radius in inches:", &value)) {
    RedrawObjectList(list, kRedrawNormal);
    return;
  }
  // Stored before the corner is checked, because ReadDistancePair takes the radius from the
  // profile again below. The answer is therefore kept even if the picks are refused.
  WriteProfileString("CircleTTR", "Rad", value);
  Corner c;
  if (!CornerOrRefuse(*this, doc, list, CornerUse::kTangent,
                      "Unable to Create Circle/Arc TTR.\n\nCannot use polyline segments from different polylines.",
                      "Unable to Create Circle/Arc TTR.\n\nNo Similar Vertex was found.", &c))
    return;
  auto refuse = [&](const char* text) { Refuse(*this, list, text); };
  double r = 0.0, r2 = 0.0;
  ReadDistancePair(doc, "CircleTTR", "Rad", "0.5000", &r, &r2);
  if (r < 500.0) return refuse("Unable to Create Circle/Arc TTR.  Radius is Too Small");
  if (!FindCornerPoint(doc, &c, r, r2)) return refuse("Unable to Create Circle/Arc TTR.  Radius is Too Large");
  const FilletPoints f = FilletOf(doc, c, r);
  // From 500 up to 1000 micro-inches nothing is made and nothing refused.
  if (r < 1000.0) return RedrawObjectList(list, kRedrawNormal);
  PushPoint(doc, f.t1, true);
  PushPoint(doc, f.m, false);
  PushPoint(doc, f.t2, false);
  // The same three points serve both results: the arc between the sides, or the full circle
  // through them.
  COrvaneBeam* made = doc.AddArcThrough3Points(doc.m_nCurrentAperture + 10, doc.m_nCurrentLayer, bFullCircle != 0);
  if (!made) return RedrawObjectList(list, kRedrawNormal);
  // The two sides are kept, so nothing is handed over to be retired; they are redrawn with the new
  // object to lose their highlight.
  BeginEdit(BeamList(), false);
  doc.m_listAdded.AddTail(made);
  m_CreatedList.AddTail(made);
  doc.m_nUndoState = 1;
  BeamList shown;
  shown.AddTail(made);
  for (COrvaneBeam* p : list) shown.AddTail(p);
  RedrawObjectList(shown, kRedrawNormal);
}

void COrvaneView::RegisterConstructCommands() {
  OnCommand(ID_OFFSET_SETTINGS, [this] { OnOffsetSettings(); });
}

void RegisterConstructWorkers(FunctionRegistry& registry) {
  // Each row ties a function code to the member of the view that does its work.
  RegisterFunctionRows(registry, {
                                     {50, &COrvaneView::ExplodePolylines, nullptr},
                                     {79, &COrvaneView::ExplodeText, nullptr},
                                     {118, &COrvaneView::ExplodeCustomApertures, nullptr},
                                 });
}

}  // namespace vorplex

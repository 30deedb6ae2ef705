// The rout/mill file writer: the header, the drill objects and then the
// paths of each tool (hits, routed circles G32/G33, drilled circles G84,
// slots G85, drill text M97/M98 and rout paths with their compensation,
// lines and arcs), optional step-and-repeat codes, M30.
//
// The order is the NC order of nc/drillorder.h over the pending objects;
// written objects are marked by their pending index, so a write costs
// O(P log P) however many tools there are.
#include "nc/millwrite.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "dialogs/progressdlg.h"
#include "document/beam.h"
#include "document/orvanedoc.h"
#include "nc/drillorder.h"
#include "nc/drillwrite.h"
#include "nc/ncobjects.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {

// The formatter's "no point yet": the next point states both axes.
constexpr int kNcNoPoint = 99999999;
// Radii and offsets that count as equal, and the smallest arc cut as one
// (micro-inch).
constexpr double kRadiusTolerance = 100.0;
constexpr double kSplitTolerance = 5000.0;

MillWriteResult g_lastWrite;

enum Motion { kMotionNone = 0, kMotionLinear = 1, kMotionClockwise = 2, kMotionCounter = 3 };

// The steps of one rout path into the output text.
class PathWriter {
 public:
  PathWriter(COrvaneDoc& doc, const COrvaneBeam& path) : d_(doc), p_(path), n_(path.m_nVertices) {}

  void Write() {
    // Every path starts from a reset formatter, so G00 states both axes.
    d_.m_gerberWriter.m_nLastX = d_.m_gerberWriter.m_nLastY = kNcNoPoint;
    out_ = "G00";
    Coords(0, out_);
    out_ += '\n';
    if (p_.m_dX > 0.0) out_ += "G41\nM15\n";
    else if (p_.m_dX < 0.0) out_ += "G42\nM15\n";
    else out_ += "M15\n";
    for (int s = 0; s < n_; ++s) {
      const bool arcFollows = s < n_ - 1 && Flag(s) == 0 && Flag(s + 1) == 1;
      if (!arcFollows) {
        if (s == 0 || motion_ != kMotionLinear) {
          g01_ = true;
          motion_ = kMotionLinear;
        }
        if (s > 0) CoordLine(s);
        continue;
      }
      if (s > 0 && Flag(s - 1) == 2 && Flag(s) == 0 &&
          (!d_.NearlyEqual(X(s - 1), X(s), kRadiusTolerance) || !d_.NearlyEqual(Y(s - 1), Y(s), kRadiusTolerance))) {
        std::string xy;
        Coords(s, xy);
        if (!xy.empty()) {
          out_ += "G01" + xy + "\n";
          g01_ = false;
          motion_ = kMotionLinear;
        }
      }
      s = Arc(s + 1);
    }
    out_ += "M16\n";
    if (p_.m_dX != 0.0) out_ += "G40\n";
    d_.WriteGerberText(out_);
  }

 private:
  double X(int k) const { return p_.m_pVertices[k].m_dX; }
  double Y(int k) const { return p_.m_pVertices[k].m_dY; }
  DPoint At(int k) const { return DPoint(X(k), Y(k)); }
  // The arc flag as the writer sees it: the vertices of an arc too small
  // to cut count as line vertices.
  int Flag(int k) const { return k >= flatFrom_ && k <= flatTo_ ? 0 : p_.m_pVertices[k].m_nArcFlag; }
  void Coords(int k, std::string& s) { d_.AppendGerberCoordinates(s, NcMicro(X(k)), NcMicro(Y(k))); }
  void Point(const DPoint& q, std::string& s) { d_.AppendGerberCoordinates(s, NcMicro(q.x), NcMicro(q.y)); }
  // A coordinate line; the "G01" that waits for coordinates goes in
  // front of it.  A "G01" followed by no coordinates is not written.
  void CoordLine(int k) {
    std::string xy;
    Coords(k, xy);
    if (xy.empty()) return;
    if (g01_) out_ += "G01";
    out_ += xy + "\n";
    g01_ = false;
  }

  // The arc whose first vertex (arc flag 1, holding the bulge) is i; the
  // index of the vertex the path continues after.
  int Arc(int i) {
    // The arc's end: the vertex after its run of arc points, flagged 2 as
    // a rule; an arc that another arc follows may end in that arc's start
    // instead (flag 0), which the path then takes up again.
    int e = -1;
    for (int k = i + 1; k < n_; ++k)
      if (p_.m_pVertices[k].m_nArcFlag != 1) {
        e = k;
        break;
      }
    const int resume = e >= 0 && p_.m_pVertices[e].m_nArcFlag != 2 ? e - 1 : e;
    const double b = p_.m_pVertices[i].m_dBulge;
    double r = 0.0;
    DPoint c;
    if (e >= 0 && b != 0.0) {
      d_.ArcCenterFromBulge(At(i), At(e), b);
      c = DPoint(g_dResultX, g_dResultY);
      r = PointDistance(c, At(i));
    }
    if (!(r > kRadiusTolerance)) {
      // Too small to cut as an arc (or no arc at all): its vertices are
      // written as line vertices.
      flatFrom_ = i;
      flatTo_ = e >= 0 ? resume : n_ - 1;
      return i - 1;
    }
    const DPoint s = At(i);
    const bool split = b > 1.0 || b < -1.0;
    const DPoint m(2.0 * c.x - s.x, 2.0 * c.y - s.y);
    CoordLine(i);
    bool modeWritten = false;
    g01_ = false;
    if (b > 0.0 && motion_ != kMotionCounter) {
      out_ += "G03";
      motion_ = kMotionCounter;
      modeWritten = true;
    } else if (b < 0.0 && motion_ != kMotionClockwise) {
      out_ += "G02";
      motion_ = kMotionClockwise;
      modeWritten = true;
    }
    Point(split ? m : At(e), out_);
    if (!d_.NearlyEqual(r, radius_, kRadiusTolerance) || modeWritten) {
      radius_ = r;
      out_ += "A" + d_.FormatNcNumber(r);
    } else {
      out_ += '\n';
    }
    if (split && !d_.PointsWithin(At(e), m, kSplitTolerance)) {
      std::string xy;
      Coords(e, xy);
      if (!xy.empty()) out_ += xy + "\n";
    }
    return resume;
  }

  COrvaneDoc& d_;
  const COrvaneBeam& p_;
  const int n_;
  std::string out_;
  int motion_ = kMotionNone;
  double radius_ = 0.0;
  bool g01_ = false;  // "G01" to be written before the next coordinates
  int flatFrom_ = -1, flatTo_ = -2;
};

// A routed circle (G32 clockwise, G33 counter-clockwise): the centre of
// the arc from vertex 2 with the bulge of vertex 3, and its radius.
void WriteRoutedCircle(COrvaneDoc& d, const COrvaneBeam& b, std::string& record) {
  if (b.m_nVertices <= 3) return;
  const int e = d.FindArcEnd(&b, 3);
  if (e <= 0) return;
  const DPoint s(b.m_pVertices[2].m_dX, b.m_pVertices[2].m_dY), end(b.m_pVertices[e].m_dX, b.m_pVertices[e].m_dY);
  d.ArcCenterFromBulge(s, end, b.m_pVertices[3].m_dBulge);
  const DPoint c(g_dResultX, g_dResultY);
  const double r = PointDistance(c, s);
  if (!(r > kRadiusTolerance)) return;
  // The reader needs the centre stated: the formatter starts afresh.
  d.m_gerberWriter.m_nLastX = d.m_gerberWriter.m_nLastY = kNcNoPoint;
  record = StrFormat("G%d", b.m_nNcCode);
  d.AppendGerberCoordinates(record, NcMicro(c.x), NcMicro(c.y));
  record += "A" + d.FormatNcNumber(r);
}

}  // namespace

const MillWriteResult& LastMillWrite() { return g_lastWrite; }

std::string RoutHeaderText(const COrvaneDoc& doc, int lead, int trail, int units, int zero) {
  return NcHeaderText(doc, lead, trail, units, zero, true);
}

bool WriteMillFile(COrvaneDoc& doc, int nLayer, bool bStepRepeatCodes, const std::string& strHeader,
                   const std::string& strPath) {
  g_lastWrite = MillWriteResult();
  MillWriteResult& result = g_lastWrite;
  AtomicFileWriter file;
  std::string reason;
  if (!file.Open(PathToNative(strPath), &reason)) {
    ui::AfxMessageBox("PLEASE NOTE:\nCannot Open File for Mill/Route Output!\nFile: " + strPath, ui::MB_OK);
    return false;
  }

  const BeamList& source = doc.m_nNcOrderMode == kNcSortUser ? doc.m_listUserOrder : doc.m_listBeams;
  BeamList copies;
  std::unordered_map<int, int> expanded;
  const std::vector<COrvaneBeam*> pending =
      CollectNcPending(doc, source, [nLayer](const COrvaneBeam* b) { return nLayer == 0 || b->m_nLayer == nLayer; },
                       bStepRepeatCodes, copies, expanded, result.badDefinitions);
  // Objects of a D-code no tool holds are left out; they are counted.
  {
    std::unordered_map<int, bool> bound;
    for (int t = 1; t < kDrillToolCount; ++t)
      if (doc.m_pDrillTools[t].m_nDcode != 0) bound[doc.m_pDrillTools[t].m_nDcode] = true;
    for (const COrvaneBeam* b : pending)
      if ((b->m_nVertices == 0 || b->m_nVertices > 1) && !bound.count(b->m_nDcode)) ++result.unbound;
  }

  CProgressDlg progress;
  progress.m_nTotal = pending.empty() ? 1 : static_cast<int>(pending.size());
  progress.Create(nullptr);
  progress.SetMessage("Writing Mill/Route File...");

  doc.m_strGerberOut.clear();
  doc.m_pGerberSink = &file;
  struct SinkOff {
    COrvaneDoc& d;
    ~SinkOff() { d.m_pGerberSink = nullptr; }
  } sinkOff{doc};

  // The header as given, without its CR characters, ending in a line end.
  std::string header;
  header.reserve(strHeader.size() + 1);
  for (char c : strHeader)
    if (c != '\r') header += c;
  if (!header.empty() && header.back() != '\n') header += '\n';
  doc.WriteGerberText(header);

  std::vector<char> written(pending.size(), 0);
  std::unordered_map<const COrvaneBeam*, std::vector<size_t>> where;  // pending places of each object
  for (size_t i = 0; i < pending.size(); ++i) where[pending[i]].push_back(i);
  bool lost = false;  // an object of a group was not pending
  std::string record;
  VisitNcOrder(
      doc, pending, doc.m_nNcOrderMode == kNcSortAutomatic, [&](size_t i) { return !lost && !written[i]; },
      [&](int /*pass*/, int t, BeamList& group) {
        const DrillTool& tool = doc.m_pDrillTools[t];
        std::string line = StrFormat(t >= 10 ? "T%d" : "T0%d", t);
        if (tool.m_dComp > 0.0) line += StrFormat(t >= 10 ? "%d" : "0%d", t);
        doc.WriteGerberText(line + "\n");
        doc.ResetGerberWriter(kNcNoPoint);
        NcStepRepeatBlock block;
        for (COrvaneBeam* b : group) {
          if (!progress.m_bContinue || lost) break;
          if (bStepRepeatCodes) StepNcStepRepeatBlock(doc, block, b->m_nStepRepeat, expanded, result.badDefinitions);
          record.clear();
          if (b->m_nVertices == 0 || !b->m_pVertices) {
            doc.AppendGerberCoordinates(record, NcMicro(b->m_dX), NcMicro(b->m_dY));
            record += '\n';
            doc.WriteGerberText(record);
          } else if (b->m_nNcCode == NcCircleG32 || b->m_nNcCode == NcCircleG33) {
            WriteRoutedCircle(doc, *b, record);
            doc.WriteGerberText(record);
          } else if (AppendNcShapeRecord(doc, b, record)) {
            doc.WriteGerberText(record);
          } else {
            PathWriter(doc, *b).Write();
          }
          ++result.counts[t];
          // Off the pending list: the first of its places not written yet.
          size_t index = pending.size();
          const auto it = where.find(b);
          if (it != where.end())
            for (size_t i : it->second)
              if (!written[i]) {
                index = i;
                break;
              }
          if (index == pending.size()) {
            ui::AfxMessageBox("Error While Processing Mill", ui::MB_OK);
            lost = true;
          } else {
            written[index] = 1;
          }
          progress.StepProgress();
        }
        if (bStepRepeatCodes && block.IsOpen()) doc.WriteNcStepRepeat(block.nx, block.ny, block.dx, block.dy);
      });
  const bool cancelled = !progress.m_bContinue;
  progress.DestroyWindow();
  if (!copies.IsEmpty()) doc.DeleteBeamList(copies);

  if (cancelled) {
    file.Abandon();
    doc.m_strGerberOut.clear();
    result.cancelled = true;
    ui::AfxMessageBox("PLEASE NOTE:\nMill/Route Output Cancelled!\nFile: " + strPath + " was not written.",
                      ui::MB_OK);
    return false;
  }
  doc.WriteGerberText("M30\n");
  doc.m_pGerberSink = nullptr;
  file.Write(doc.m_strGerberOut);
  doc.m_strGerberOut.clear();
  doc.m_strGerberOut.shrink_to_fit();
  if (!file.Commit(&reason)) {
    ui::AfxMessageBox("PLEASE NOTE:\nCannot Open File for Mill/Route Output!\nFile: " + strPath + "\n" + reason,
                      ui::MB_OK);
    return false;
  }
  result.written = true;
  if (result.badDefinitions > 0)
    ui::AfxMessageBox(StrFormat("PLEASE NOTE:\n%d Step & Repeat definition(s) could not be read.\nTheir objects "
                                "were written once, where they stand.",
                                result.badDefinitions),
                      ui::MB_OK | ui::MB_ICONINFORMATION);
  if (result.unbound > 0)
    ui::AfxMessageBox(StrFormat("PLEASE NOTE:\n%ld object(s) were not written:\nno tool is bound to their D-code.",
                                result.unbound),
                      ui::MB_OK | ui::MB_ICONINFORMATION);
  return true;
}

}  // namespace vorplex

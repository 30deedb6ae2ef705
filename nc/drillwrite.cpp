// The drill file writer: the header, the positioning code, one block per
// NC tool with its hits, drilled circles, slots and drill text (and, when
// asked, the step-and-repeat codes of its blocks), M30, and the report
// beside the file.
//
// The objects of a layer are grouped by tool once: each tool slot takes
// the pending objects of its D-code in pending order (the lowest slot of a
// D-code takes them all), Automatic order sorts each group with
// ZigzagSort, and written objects are marked, so a write costs
// O(P log P) however many tools there are.
#include "nc/drillwrite.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "dialogs/progressdlg.h"
#include "document/beam.h"
#include "document/orvanedoc.h"
#include "document/steprepeat.h"
#include "nc/ncobjects.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {

// The coordinate formatter's "no point yet": every tool's first record
// states both axes.
constexpr int kNcNoPoint = 99999999;

// Reset at the start of each WriteDrillFile and handed out by reference, so a caller that wants to
// keep the figures must copy them before the next write.
DrillWriteResult g_lastWrite;

// Scales a depth in ten-thousandths of an inch to the digits of the file's format. With 2.3 inch
// digits a depth of 620 is multiplied by 0.1 to 62 and padded to five digits, giving Z00062; in
// metric it becomes 1574.8, cut to 1574, giving Z01574. A trail outside 1 to 5 uses the factor
// 100.
std::string DepthPart(double depth, int lead, int trail, int units) {
  double factor = 100.0;
  if (trail >= 1 && trail <= 5) factor = std::pow(10.0, trail - 4);
  if (units == 1) factor *= 25.4;
  double zv = std::trunc(depth * factor);
  // Only NaN differs from itself. It becomes 0 and the rest is clamped, so that the cast to long
  // stays in range even where long has 32 bits.
  if (!(zv == zv)) zv = 0;
  zv = std::fmax(-2.0e9, std::fmin(2.0e9, zv));
  const long z = static_cast<long>(zv);
  std::string digits = StrFormat("%ld", z < 0 ? -z : z);
  const int zeros = lead + trail - static_cast<int>(digits.size());
  // Pads but never shortens: a depth with more digits than the format keeps them all.
  if (zeros >= 1 && zeros <= 6) digits.insert(0, static_cast<size_t>(zeros), '0');
  return (z < 0 ? "Z-" : "Z") + digits;
}


}  // namespace

const DrillWriteResult& LastDrillWrite() { return g_lastWrite; }

// Cuts toward zero after a nudge of one millionth away from it, so that rounding noise does not
// cost a whole unit: 2.9999999 gives 3 and -2.9999999 gives -3, while 2.5 still gives 2.
int NcMicro(double v) { return SaturatingInt(std::trunc(v + (v < 0 ? -1e-6 : 1e-6))); }

// True means only that the definition was read; its counts and steps are passed on unchecked. On
// failure all four outputs are zero.
bool ReadNcStepRepeat(const COrvaneDoc& doc, int def, int& nx, int& ny, double& dx, double& dy) {
  nx = ny = 0;
  dx = dy = 0.0;
  if (def < 1) return false;
  const std::optional<StepRepeatDef> d = StepRepeatAt(doc.m_astrStepRepeat, def);
  if (!d) return false;
  nx = d->nx;
  ny = d->ny;
  dx = d->dx;
  dy = d->dy;
  return true;
}

// Without step-and-repeat codes the first object of a definition brings in the whole expansion,
// and later objects of that definition add nothing. The entry in expanded records this: 0 not met
// yet, 1 expanded, -1 unreadable. The result points into both source and copies, so the caller
// must keep copies until the writing is done and then delete them.
std::vector<COrvaneBeam*> CollectNcPending(COrvaneDoc& doc, const BeamList& source,
                                           const std::function<bool(const COrvaneBeam*)>& onLayer,
                                           bool bStepRepeatCodes, BeamList& copies,
                                           std::unordered_map<int, int>& expanded, int& badDefinitions) {
  std::vector<COrvaneBeam*> pending;
  for (COrvaneBeam* b : source) {
    if (!onLayer(b)) continue;
    const int def = b->m_nStepRepeat;
    if (def == 0 || bStepRepeatCodes) {
      pending.push_back(b);
      continue;
    }
    int& state = expanded[def];
    if (state < 0) {
      pending.push_back(b);  // written once, as it stands
      continue;
    }
    if (state > 0) continue;
    int nx, ny;
    double dx, dy;
    if (!ReadNcStepRepeat(doc, def, nx, ny, dx, dy)) {
      state = -1;
      // Counted once per definition, since later objects of it find the state at -1.
      ++badDefinitions;
      pending.push_back(b);
      continue;
    }
    state = 1;
    BeamList made;
    doc.ExpandStepRepeat(def, 0, false, made);
    while (COrvaneBeam* c = made.RemoveHead()) {
      // An expansion can hold objects of other layers; these are not written, but still go to
      // copies so that they get deleted.
      if (onLayer(c)) pending.push_back(c);
      copies.AddTail(c);
    }
  }
  return pending;
}

// To be called before an object's own record is written, as it puts codes straight into the
// output. For objects with definitions 3, 3, 0, 5 in turn, M25 comes before the first, the repeat
// codes of 3 before the third and a new M25 before the fourth. The caller closes the block left
// open at the end.
void StepNcStepRepeatBlock(COrvaneDoc& doc, NcStepRepeatBlock& block, int nStepRepeat,
                           std::unordered_map<int, int>& expanded, int& badDefinitions) {
  if (block.IsOpen() && nStepRepeat != block.def) {
    doc.WriteNcStepRepeat(block.nx, block.ny, block.dx, block.dy);
    block = NcStepRepeatBlock();
  }
  if (block.IsOpen() || nStepRepeat == 0) return;
  // The block is asked whether it is open before def is set, so the answer rests on the values
  // just read; a definition that reads but opens nothing is handled like an unreadable one.
  if (ReadNcStepRepeat(doc, nStepRepeat, block.nx, block.ny, block.dx, block.dy) && block.IsOpen()) {
    doc.WriteGerberText("M25\n");
    block.def = nStepRepeat;
    return;
  }
  // Not a block: the object is written where it stands.
  int& state = expanded[nStepRepeat];
  if (state == 0) {
    state = -1;
    ++badDefinitions;
  }
  // The failed attempt may have filled in counts and steps; the next object must start from an
  // empty block.
  block = NcStepRepeatBlock();
}


// True means the object's code was dealt with, even if no text came of it; false means it is no
// such shape and record is untouched.
bool AppendNcShapeRecord(COrvaneDoc& doc, const COrvaneBeam* b, std::string& record) {
  const int code = b->m_nNcCode;
  if (code == NcDrillCircleG84) {
    if (b->m_nVertices <= 3) return true;
    // The arc that holds vertex 3 gives the centre and the diameter.
    doc.FindArcStart(b, 3);
    // The arc functions leave their point in the globals g_dResultX and g_dResultY, so each result
    // is saved before the next call overwrites it.
    const DPoint start(g_dResultX, g_dResultY);
    if (doc.FindArcEnd(b, 3) > 0) {
      const DPoint end(g_dResultX, g_dResultY);
      doc.ArcCenterFromBulge(start, end, doc.GetVertexField(b, 3, 2));
      const DPoint centre(g_dResultX, g_dResultY);
      const double diameter = 2.0 * PointDistance(centre, start);
      doc.AppendGerberCoordinates(record, NcMicro(centre.x), NcMicro(centre.y));
      record += "G84X" + doc.FormatNcNumber(diameter) + "\n";
    }
    return true;
  }
  if (code == NcDrillSlotG85 && b->m_nVertices >= 2) {
    doc.AppendGerberCoordinates(record, NcMicro(b->m_pVertices[0].m_dX), NcMicro(b->m_pVertices[0].m_dY));
    record += "G85";
    doc.AppendGerberCoordinates(record, NcMicro(b->m_pVertices[1].m_dX), NcMicro(b->m_pVertices[1].m_dY));
    record += '\n';
    return true;
  }
  if ((code == NcDrillTextM97 || code == NcDrillTextM98) && (b->m_nGroup == kGroupHead || b->m_nGroup == kGroupMember)) {
    if (b->m_nGroup != kGroupHead) return true;  // a stroke of the text
    const std::string text = doc.GetAttributeText(b);
    if (!text.empty()) {
      // Assigned, not appended: the text line replaces whatever record held, and the position
      // follows on the next line.
      record = (code == NcDrillTextM97 ? "M97," : "M98,") + text + "\n";
      doc.AppendGerberCoordinates(record, NcMicro(b->m_pVertices[0].m_dX), NcMicro(b->m_pVertices[0].m_dY));
      record += '\n';
    }
    return true;
  }
  return false;
}

std::string DrillHeaderText(const COrvaneDoc& doc, int lead, int trail, int units, int zero) {
  return NcHeaderText(doc, lead, trail, units, zero, false);
}

// Tool sizes are held in ten-thousandths of an inch: 320 on tool 1 is written as T01C0.0320 in
// inches and, divided by 393.7, as T01C0.8128 in metric. A zero setting other than 0 or 1 adds
// neither TZ nor LZ. Compensation lines, when asked for, stand before all tool lines.
std::string NcHeaderText(const COrvaneDoc& doc, int lead, int trail, int units, int zero, bool bCompensation) {
  std::string s = "G92\nM48\n";
  s += units == 1 ? "METRIC" : "INCH";
  if (zero == 0) s += ",TZ";
  else if (zero == 1) s += ",LZ";
  s += "\nFMAT,2\n";
  for (int t = 1; bCompensation && t < kDrillToolCount; ++t) {
    const double comp = doc.m_pDrillTools[t].m_dComp;
    if (comp > 0.0) s += StrFormat("CP,%d,%.4lf\n", t, units == 1 ? comp / 393.7 : comp / 10000.0);
  }
  for (int t = 1; t < kDrillToolCount; ++t) {
    const DrillTool& tool = doc.m_pDrillTools[t];
    // Written as a negated test so that a NaN size is skipped along with zero and negative ones.
    if (!(tool.m_dSize > 0.0)) continue;
    const double size = units == 1 ? tool.m_dSize / 393.7 : tool.m_dSize / 10000.0;
    s += StrFormat(t >= 10 ? "T%dC%.4lf" : "T0%dC%.4lf", t, size);
    if (tool.m_dFeed != 0.0) s += StrFormat("F%.0lf", tool.m_dFeed);
    if (tool.m_dSpeed != 0.0) s += StrFormat("S%.0lf", tool.m_dSpeed);
    if (tool.m_dDepth != 0.0 && zero == 1) s += DepthPart(tool.m_dDepth, lead, trail, units);
    s += "\n";
  }
  s += "DETECT,ON\n%\n";
  // The text is built with plain line feeds and converted once here, which is why the pieces above
  // must not contain CR LF.
  return ToCrLf(s);
}

std::string COrvaneDoc::BuildDrillHeader() {
  return DrillHeaderText(*this, m_nIntDigits, m_nDecimals, m_nUnits, m_nZeroSuppression);
}

std::string NcHeaderFileText(std::string_view bytes, bool highToSpace) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    // Only a CR directly before LF is dropped; a lone CR falls under the control characters and
    // becomes a space.
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;  // read as text: CR LF is a line end
    if (c == '\n') out += "\r\n";
    else if (c == '\t') out += "     ";
    else if (c < 32) out += ' ';
    else if (c >= 128 && highToSpace) out += ' ';
    else out += static_cast<char>(c);
  }
  return out;
}

std::string DrillReportName(const std::string& file) {
  const size_t sep = file.find_last_of("/\\");
  const size_t dot = file.rfind('.');
  // A dot counts as the start of an extension only after the last separator: a/job.drl gives
  // a/job.rpt, but out.v2/job gives out.v2/job.rpt.
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) return file.substr(0, dot) + ".rpt";
  return file + ".rpt";
}

// Collects the layer's pending objects, groups them by tool and writes each group after its tool
// line, then commits the file and only afterwards shows the warnings and writes the report. A
// failed open, a cancel or a failed commit returns false and leaves result.written unset.
bool COrvaneDoc::WriteDrillFile(int nLayer, bool bStepRepeatCodes, bool bReport, const std::string& strHeader,
                                const std::string& strFile, bool bAllFlashes) {
  g_lastWrite = DrillWriteResult();
  DrillWriteResult& result = g_lastWrite;
  AtomicFileWriter file;
  std::string reason;
  if (!file.Open(PathToNative(strFile), &reason)) {
    ui::AfxMessageBox("PLEASE NOTE:\nCannot Open File for Drill Output!\nFile: " + strFile, ui::MB_OK);
    return false;
  }

  const BeamList& source = m_nNcOrderMode == 2 ? m_listUserOrder : m_listBeams;
  BeamList copies;
  std::unordered_map<int, int> expanded;
  const std::vector<COrvaneBeam*> pending =
      CollectNcPending(*this, source, [nLayer](const COrvaneBeam* b) { return b->m_nLayer == nLayer; },
                       bStepRepeatCodes, copies, expanded, result.badDefinitions);
  CProgressDlg progress;
  progress.m_nTotal = pending.empty() ? 1 : static_cast<int>(pending.size());
  progress.Create(nullptr);
  progress.SetMessage("Writing Drill File...");

  m_strGerberOut.clear();
  m_pGerberSink = &file;
  // The sink points at a local writer, so it has to be taken off on each way out. Being declared
  // after file, this guard is destroyed before it.
  struct SinkOff {
    COrvaneDoc& d;
    ~SinkOff() { d.m_pGerberSink = nullptr; }
  } sinkOff{*this};

  // The header as given, without its CR characters, ending in a line end.
  std::string header;
  header.reserve(strHeader.size() + 1);
  for (char c : strHeader)
    if (c != '\r') header += c;
  if (!header.empty() && header.back() != '\n') header += '\n';
  WriteGerberText(header);
  WriteGerberText(m_nCoordMode == 1 ? "G91\n" : "G90\n");

  // Each pending object to the lowest tool slot bound to its D-code.
  std::unordered_map<int, int> toolOf;
  // Runs from the highest slot down so that the lowest one with a D-code is stored last and wins.
  for (int t = kDrillToolCount - 1; t >= 1; --t)
    if (m_pDrillTools[t].m_nDcode != 0) toolOf[m_pDrillTools[t].m_nDcode] = t;
  std::vector<std::vector<size_t>> groups(kDrillToolCount);
  for (size_t i = 0; i < pending.size(); ++i) {
    const auto it = toolOf.find(pending[i]->m_nDcode);
    if (it == toolOf.end()) ++result.unbound;
    else groups[static_cast<size_t>(it->second)].push_back(i);
  }
  // Marks places in pending, not beams, because the same beam may stand in the list more than
  // once.
  std::vector<char> written(pending.size(), 0);
  constexpr size_t kNotPending = static_cast<size_t>(-1);
  std::unordered_map<const COrvaneBeam*, std::vector<size_t>> everywhere;  // made when first needed
  bool lost = false;  // an object was not found among the pending ones

  std::string record;
  for (int t = 1; t < kDrillToolCount; ++t) {
    if (m_pDrillTools[t].m_nDcode == 0 || lost) continue;
    // The tool's objects still pending, in pending order (the sort may
    // have taken some for an earlier tool, as the members of a text).
    std::vector<size_t> taken;
    for (size_t i : groups[static_cast<size_t>(t)])
      if (!written[i]) taken.push_back(i);
    if (taken.empty()) continue;
    std::vector<COrvaneBeam*> strays;  // what the sort brought from outside the tool's objects
    if (m_nNcOrderMode == 0) {
      BeamList sorted;
      for (size_t i : taken) sorted.AddTail(pending[i]);
      if (ZigzagSort(sorted, m_nSortBand)) {
        std::unordered_map<const COrvaneBeam*, size_t> where;
        where.reserve(taken.size());
        // Walks backwards so that a beam found twice is mapped to its first place.
        for (size_t k = taken.size(); k-- > 0;) where[pending[taken[k]]] = taken[k];
        taken.clear();
        for (COrvaneBeam* b : sorted) {
          const auto it = where.find(b);
          // Each kNotPending entry has its beam in strays at the same turn; the writing loop takes
          // them in that order with the stray counter, so both must be filled together.
          taken.push_back(it == where.end() ? kNotPending : it->second);
          if (it == where.end()) strays.push_back(b);
        }
      }
    }
    WriteGerberText(t >= 10 ? StrFormat("T%d\n", t) : StrFormat("T0%d\n", t));
    ResetGerberWriter(kNcNoPoint);
    NcStepRepeatBlock block;
    size_t stray = 0;
    for (size_t index : taken) {
      if (!progress.m_bContinue) break;
      COrvaneBeam* b = index == kNotPending ? strays[stray++] : pending[index];
      if (index == kNotPending) {
        // Pending for another tool, or not at all: the first of its places
        // not written yet.
        if (everywhere.empty())
          for (size_t i = 0; i < pending.size(); ++i) everywhere[pending[i]].push_back(i);
        const auto it = everywhere.find(b);
        if (it != everywhere.end())
          for (size_t i : it->second)
            if (!written[i]) {
              index = i;
              break;
            }
      }
      // Comes before the record is built and written, so that M25 or the closing codes precede the
      // object they concern.
      if (bStepRepeatCodes) StepNcStepRepeatBlock(*this, block, b->m_nStepRepeat, expanded, result.badDefinitions);
      record.clear();
      if (b->m_nVertices == 0 || !b->m_pVertices) {
        // Other flashes give an empty record unless bAllFlashes is set.
        if (b->m_nNcCode == NcDrillHit || bAllFlashes) {
          AppendGerberCoordinates(record, NcMicro(b->m_dX), NcMicro(b->m_dY));
          record += '\n';
        }
      } else {
        AppendNcShapeRecord(*this, b, record);  // a plain path writes nothing here
      }
      WriteGerberText(record);
      ++result.counts[t];
      if (index == kNotPending || written[index]) {
        // Reached for an object that has no unwritten place left. The message appears once, the
        // current group runs to its end, and no later tool is started.
        if (!lost) ui::AfxMessageBox("Error While Processing Drill", ui::MB_OK);
        lost = true;
      } else {
        written[index] = 1;
      }
      progress.StepProgress();
    }
    // A block never spans two tools: the repeat codes are written before the next tool line.
    if (bStepRepeatCodes && block.IsOpen()) WriteNcStepRepeat(block.nx, block.ny, block.dx, block.dy);
  }
  const bool cancelled = !progress.m_bContinue;
  progress.DestroyWindow();
  // The expanded copies are needed up to the last record; from here on pending may hold dangling
  // pointers and must not be read.
  if (!copies.IsEmpty()) DeleteBeamList(copies);

  if (cancelled) {
    file.Abandon();
    m_strGerberOut.clear();
    result.cancelled = true;
    ui::AfxMessageBox("PLEASE NOTE:\nDrill Output Cancelled!\nFile: " + strFile + " was not written.", ui::MB_OK);
    return false;
  }
  WriteGerberText("M30\n");
  // The sink is taken off first, then what is still in the buffer goes to the file directly,
  // before the commit.
  m_pGerberSink = nullptr;
  file.Write(m_strGerberOut);
  m_strGerberOut.clear();
  m_strGerberOut.shrink_to_fit();
  if (!file.Commit(&reason)) {
    ui::AfxMessageBox("PLEASE NOTE:\nCannot Open File for Drill Output!\nFile: " + strFile + "\n" + reason,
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
    ui::AfxMessageBox(StrFormat("PLEASE NOTE:\n%ld object(s) of the layer were not written:\nno drill tool is "
                                "bound to their D-code.",
                                result.unbound),
                      ui::MB_OK | ui::MB_ICONINFORMATION);

  if (bReport) {
    std::string rpt = "Vorplex 2000  Drill Report\n";
    rpt += "Drill File: " + strFile + "\n";
    rpt += StrFormat("Format: %d.%d\n", m_nIntDigits, m_nDecimals);
    rpt += m_nUnits == 1 ? "Units: Metric (mm.)\n" : "Units: English (Inch)\n";
    rpt += bStepRepeatCodes ? "Step & Repeat Codes Used: YES\n\n\n" : "Step & Repeat Codes Used: NO\n\n\n";
    rpt += "TOOL\t\tSIZE\t\tCOUNT\n====\t\t======\t\t=====\n\n";
    for (int t = 0; t < kDrillToolCount; ++t) {
      if (result.counts[t] <= 0) continue;
      // Converts ten-thousandths of an inch for the report: 320 becomes 0.0320 in inches and
      // 0.8128 in millimetres.
      double size = m_pDrillTools[t].m_dSize * 0.0001;
      if (m_nUnits == 1) size *= 25.4;
      rpt += StrFormat(" %d \t\t%.4lf\t\t%ld\n", t, size, result.counts[t]);
    }
    const std::string name = DrillReportName(strFile);
    // A report that cannot be written only brings a message; the drill file is already committed
    // and the result stays true.
    if (!WriteFileAtomic(PathToNative(name), ToCrLf(rpt)))
      ui::AfxMessageBox(StrFormat("File Error: %s\nCannot Open file for Writing!", name.c_str()), ui::MB_OK);
  }
  return true;
}

}  // namespace vorplex

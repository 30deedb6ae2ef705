// The files of one exported layer: one file per polarity pass, or one
// RS-274-X file with layer-polarity and step-and-repeat blocks.
//
// A file is built in the document's output text, which hands it on in
// pieces to a temporary file beside its target; the finished file is
// renamed over the target, so that a failed write never leaves a
// half-written file under the target name.  Writing changes no object of
// the document: what the block writer would change is written from a copy.
#include <memory>
#include <string>
#include <unordered_set>

#include "dialogs/progressdlg.h"
#include "document/beam.h"
#include "document/orvanedoc.h"
#include "document/steprepeat.h"
#include "gerber/gerbexport.h"
#include "gerber/reader/numformat.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {

bool HasArcVertices(const COrvaneBeam* b) {
  if (b->m_pVertices == nullptr) return false;
  for (int i = 0; i < b->m_nVertices; ++i)
    if (b->m_pVertices[i].m_nArcFlag != 0) return true;
  return false;
}

// Select, then the flash or the path.  bAsFill writes a polygon void as a
// filled polygon.  The arc writer turns arcs too small to write into
// plain vertices of the object it gets, and a void written as a fill needs
// another kind: both get a copy.
void WriteExportObject(COrvaneDoc& doc, COrvaneBeam* b, int bNoArcs, bool bAsFill) {
  COrvaneBeam* w = b;
  std::unique_ptr<COrvaneBeam> copy;
  if (bAsFill || (bNoArcs == 0 && HasArcVertices(b))) {
    copy = std::make_unique<COrvaneBeam>(b->m_nWidth, static_cast<int>(b->m_nKind));
    doc.CopyBeamWithOffset(b, copy.get(), 0.0, 0.0);
    if (bAsFill) copy->m_nKind = kBeamPolygon;
    w = copy.get();
  }
  doc.WriteGerberSelect(w);
  if (w->m_nVertices == 0 || w->m_pVertices == nullptr) {
    doc.WriteGerberFlash(w);
  } else {
    doc.WriteGerberPath(w, bNoArcs);
  }
}

// The file being written takes the output text as it grows (see
// WriteGerberText); the temporary file is made when the file starts.
// Without it (it could not be made) the text stays in memory and
// FinishFile reports why the file cannot be written.
class OutputFile {
 public:
  explicit OutputFile(COrvaneDoc& doc) : m_doc(doc) {}
  ~OutputFile() { m_doc.m_pGerberSink = nullptr; }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  void Start(const std::string& file) {
    m_doc.m_pGerberSink = nullptr;
    if (m_writer.Open(PathToNative(file))) m_doc.m_pGerberSink = &m_writer;
  }
  // Writes the rest of the output text and puts the file in place.
  bool Finish(const std::string& file, std::string* reason) {
    if (m_doc.m_pGerberSink != &m_writer) return WriteFileAtomic(PathToNative(file), m_doc.m_strGerberOut, reason);
    m_doc.m_pGerberSink = nullptr;
    m_writer.Write(m_doc.m_strGerberOut);
    return m_writer.Commit(reason);
  }

 private:
  COrvaneDoc& m_doc;
  AtomicFileWriter m_writer;
};

// Writes the output text to the file; false after the message, which
// names the file and the reason.
bool FinishFile(COrvaneDoc& doc, OutputFile& out, const std::string& file) {
  std::string reason;
  const bool ok = out.Finish(file, &reason);
  doc.m_strGerberOut.clear();
  doc.m_strGerberOut.shrink_to_fit();
  if (!ok) {
    ui::AfxMessageBox("PLEASE NOTE:\nCannot Open File for Gerber Output!\nFile: " + file + "\n" + reason,
                      ui::MB_OK);
  }
  return ok;
}

int LastPassOf(const COrvaneDoc& doc, int nLayer) {
  if (nLayer < 0 || nLayer >= static_cast<int>(doc.m_anLayerLastPass.size())) return 0;
  return doc.m_anLayerLastPass[static_cast<size_t>(nLayer)];
}

// True when an object of the list in this pass is a polygon void.
bool PassHasVoid(const std::vector<COrvaneBeam*>& list, int pass) {
  for (const COrvaneBeam* b : list)
    if (b->m_nPass == pass && b->m_nKind == kBeamVoid) return true;
  return false;
}

// A void selects one of the two void codes, which the table does not
// define ("Poin" or a free slot): in RS-274-X every code a file selects is
// defined in its header, here as the 0.001 inch round of the aperture list.
void WriteVoidCodeDefinitions(COrvaneDoc& doc) {
  const double size = doc.m_nUnits == 1 ? 0.0254 : 0.001;
  for (int k = 0; k < 2; ++k) {
    const int d = doc.m_anPolygonVoidDcode[k];
    if (d < 10 || (k == 1 && d == doc.m_anPolygonVoidDcode[0])) continue;
    doc.WriteGerberText(StrFormat("%%ADD%dC,%lf*%%\n", d, size));
  }
}

int NegativeOf(const COrvaneDoc& doc, int nLayer) {
  if (nLayer < 0 || nLayer >= static_cast<int>(doc.m_anLayerNegative.size())) return 0;
  return doc.m_anLayerNegative[static_cast<size_t>(nLayer)];
}

}  // namespace

int COrvaneDoc::WriteGerberLayerFiles(int nLayer, const std::string& strFile, int nFireRes, int bNoArcs,
                                      const std::vector<COrvaneBeam*>& list, GerberExportResult* pResult) {
  CProgressDlg progress;
  progress.m_nTotal = static_cast<int>(list.size());
  progress.m_strMessage = StrFormat("Writing Gerber File: %s", SplitFileName(strFile, 1).c_str());
  progress.Create(nullptr);
  const int lastPass = LastPassOf(*this, nLayer);
  const int negative = NegativeOf(*this, nLayer);
  int written = 0;
  m_strGerberOut.clear();
  OutputFile out(*this);
  for (int pass = 0; pass <= lastPass && progress.m_bContinue; ++pass) {
    bool open = false;
    std::string file;
    for (size_t i = 0; i < list.size() && progress.m_bContinue; ++i) {
      COrvaneBeam* b = list[i];
      if (b->m_nPass != pass) continue;
      if (!open) {
        file = pass == 0 ? strFile : GerberPassFileName(strFile, written);
        m_strGerberOut.clear();
        out.Start(file);
        if (m_nExportFormat == kGerberRs274x) {
          WriteRs274xHeader(file, negative);
          if (PassHasVoid(list, pass)) WriteVoidCodeDefinitions(*this);
        } else if (m_nExportFormat == kGerberFire9000) {
          const std::string next = SplitFileName(GerberPassFileName(strFile, written + 1), 1);
          WriteFire9000Header(file, next, negative, pass, nLayer, nFireRes);
        }
        m_nExportDcode = -1;
        ResetGerberWriter();
        m_gerberWriter.m_nBlockCount = 0;
        ++written;
        open = true;
      }
      WriteExportObject(*this, b, bNoArcs, false);
      progress.StepProgress();
    }
    if (!open) continue;
    WriteGerberText("M02*");
    if (!FinishFile(*this, out, file)) {
      // The rest of the layer is abandoned.
      --written;
      if (pResult) ++pResult->m_nFailed;
      break;
    }
    if (pResult) ++pResult->m_nFiles;
  }
  if (!progress.m_bContinue && pResult) pResult->m_bCancelled = true;
  return written;
}

int COrvaneDoc::WriteGerberLayerFilesStepRepeat(int nLayer, const std::string& strFile, int bNoStepRepeat,
                                                int bNoArcs, const std::vector<COrvaneBeam*>& list,
                                                GerberExportResult* pResult) {
  CProgressDlg progress;
  progress.m_nTotal = static_cast<int>(list.size());
  progress.m_strMessage = StrFormat("Writing Gerber File: %s", SplitFileName(strFile, 1).c_str());
  progress.Create(nullptr);
  m_strGerberOut.clear();
  OutputFile out(*this);
  out.Start(strFile);
  m_nExportDcode = -1;
  ResetGerberWriter(0);
  m_gerberWriter.m_nBlockCount = 0;
  const bool mm = m_nUnits == 1;
  WriteRs274xHeader(strFile, NegativeOf(*this, nLayer));

  // A polygon void is written as a fill in its own pass and again in the
  // next pass, which is clear: the pair clears the void's area.  The
  // document's objects keep their kinds and passes; the moved voids and
  // the passes they add are this file's own.
  std::unordered_set<const COrvaneBeam*> moved;
  int lastPass = LastPassOf(*this, nLayer);
  auto openBlock = [&](int pass, bool closeStepRepeat) {
    WriteLayerPolarity(strFile, pass);
    if (closeStepRepeat) WriteGerberText("%SRX1Y1I0J0*%\n");
  };
  for (int pass = 0; pass <= lastPass && progress.m_bContinue; ++pass) {
    bool plainOpen = false;
    bool voidMoved = false;
    int openDef = -1;
    for (size_t i = 0; i < list.size() && progress.m_bContinue; ++i) {
      COrvaneBeam* b = list[i];
      const bool isMoved = !moved.empty() && moved.count(b) != 0;
      const int objectPass = isMoved ? b->m_nPass + 1 : b->m_nPass;
      if (objectPass != pass) continue;
      bool asFill = isMoved;
      if (!isMoved && b->m_nKind == kBeamVoid) {
        moved.insert(b);
        asFill = true;
        if (!voidMoved && pass + 1 > lastPass) lastPass = pass + 1;
        voidMoved = true;
      }
      const int def = b->m_nStepRepeat;
      bool stepped = false;
      if (def != 0 && bNoStepRepeat == 0) {
        if (def == openDef) {
          stepped = true;
        } else if (const std::optional<StepRepeatDef> sr =
                       def > 0 ? StepRepeatAt(m_astrStepRepeat, def) : std::nullopt) {
          const int nx = sr->nx, ny = sr->ny;
          double dx = sr->dx, dy = sr->dy;
          if (mm) {
            dx *= 25.4;
            dy *= 25.4;
          }
          WriteLayerPolarity(strFile, pass);
          WriteGerberText(StrFormat("%%SRX%dY%dI%lfJ%lf*%%\n", nx, ny, dx, dy));
          openDef = def;
          stepped = true;
        }
        // A definition that does not read is written as plain objects, in
        // a block of the pass's polarity.
      }
      if (!stepped) {
        if (openDef >= 0) {
          openBlock(pass, bNoStepRepeat == 0);
          openDef = -1;
          plainOpen = true;
        } else if (!plainOpen) {
          openBlock(pass, bNoStepRepeat == 0);
          plainOpen = true;
        }
      }
      WriteExportObject(*this, b, bNoArcs, asFill);
      progress.StepProgress();
    }
  }
  WriteGerberText("M02*");
  if (!progress.m_bContinue && pResult) pResult->m_bCancelled = true;
  if (!FinishFile(*this, out, strFile)) {
    if (pResult) ++pResult->m_nFailed;
    return 0;
  }
  if (pResult) ++pResult->m_nFiles;
  return 1;
}

}  // namespace vorplex

// The Gerber export run: options, polygon D-codes, the objects of each
// layer (step-and-repeat blocks expanded where the output cannot keep
// them), the overwrite question, the layer loop, and the aperture list
// and library after an RS-274-D export.
#include "gerber/gerbexport.h"

#include <memory>
#include <string>
#include <vector>

#include "dialogs/progressdlg.h"
#include "document/beam.h"
#include "document/orvanedoc.h"
#include "gerber/aptlist.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {

// Where the file-name part of a path starts.
size_t FileNameStart(const std::string& path) {
  const size_t sep = LastSeparator(path);
  return sep == std::string::npos ? 0 : sep + 1;
}

}  // namespace

std::string GerberFileNameForLayer(const std::string& strLayerName) {
  if (strLayerName.empty()) return strLayerName;
  const size_t start = FileNameStart(strLayerName);
  const size_t dot = strLayerName.rfind('.');
  // The dot must lie in the file-name part, so a dotted folder does not count. "top.gbr" leaves 7
  // - 3 - 1 = 3 characters and stays; "top.layer" leaves 5 and becomes "top.layer.GBR".
  if (dot != std::string::npos && dot >= start && strLayerName.size() - dot - 1 <= 3) return strLayerName;
  return strLayerName + ".GBR";
}

std::string GerberFileBase(const std::string& strFile) {
  const size_t start = FileNameStart(strFile);
  const size_t dot = strFile.rfind('.');
  // A dot before the file name or at its first character is no extension: ".gbr" stays whole,
  // while "a.b.gbr" becomes "a.b".
  if (dot == std::string::npos || dot <= start) return strFile;
  return strFile.substr(0, dot);
}

std::string GerberPassFileName(const std::string& strFile, int nNumber) {
  // Number 1 of "top.GBR" gives "top.C1": the extension is replaced, not extended.
  return StrFormat("%s.C%d", GerberFileBase(strFile).c_str(), nNumber);
}

std::string GerberLibraryFileName(const std::string& strApertureFile) {
  return GerberFileBase(strApertureFile) + ".LIB";
}

int COverwrite::DoModal() {
  const std::string text = m_strFile + "\n" + m_strMessage;
  if (ui::AfxMessageBox(text, ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES) {
    m_nAnswer = kOverwriteNo;
    return m_nAnswer;
  }
  // Yes is stored before the second question, so declining that one still overwrites this file.
  m_nAnswer = kOverwriteYes;
  if (m_bMoreFollow &&
      ui::AfxMessageBox("Overwrite every other existing file of this export without asking?",
                        ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2) == ui::IDYES)
    m_nAnswer = kOverwriteAll;
  return m_nAnswer;
}

bool COrvaneDoc::PrepareGerberExport(GerberExportOptions& o) {
  if (CheckUndefinedApertures("All Apertures must be defined before Gerber Export!") != 0) return false;
  o.m_strApertureFile = m_strApertureListFile;
  o.m_nFormat = GetProfileInt("GerberExportSettings", "GerberType", 1);
  o.m_format.m_nLead = GetProfileInt("GerberExportSettings", "Lead", 3);
  o.m_format.m_nTrail = GetProfileInt("GerberExportSettings", "Trail", 4);
  o.m_format.m_nUnits = GetProfileInt("GerberExportSettings", "Units", 0);
  o.m_format.m_nType = GetProfileInt("GerberExportSettings", "Type", 0);
  o.m_format.m_nZero = GetProfileInt("GerberExportSettings", "Zero", 0);
  o.m_astrFiles[0].clear();
  o.m_abWrite[0] = 0;
  for (int layer = 1; layer <= kMaxLayer; ++layer) {
    o.m_astrFiles[static_cast<size_t>(layer)] = GerberFileNameForLayer(m_astrLayerName[static_cast<size_t>(layer)]);
    o.m_abWrite[static_cast<size_t>(layer)] = o.m_astrFiles[static_cast<size_t>(layer)].empty() ? 0 : 1;
  }
  for (size_t i = kMaxLayer + 1; i < o.m_astrFiles.size(); ++i) {
    o.m_astrFiles[i].clear();
    o.m_abWrite[i] = 0;
  }
  o.m_strDirectory = GetCurrentFolder().substr(0, 250);
  // The stored options the dialog opens with.
  o.m_bStepRepeat = GetProfileInt("GerbExAdvanced", "Step", 0);
  o.m_bSeparate = GetProfileInt("GerbExAdvanced", "Composite", 0);
  o.m_bArcs = GetProfileInt("GerbExAdvanced", "Circular", 0);
  o.m_nFireRes = GetProfileInt("GerbExAdvanced", "FireRes", 0);
  o.m_bVectorFill = GetProfileInt("GerbExAdvanced", "Vector", 0);
  return true;
}

// Picks two D-codes for fills and two for voids; WriteGerberSelect alternates within a pair, so
// consecutive polygons of one kind select different codes. With "Poex" in slot 0 only, and 90, 92
// and 93 the first empty slots from 90 on, fills get 10 and 100, voids 102 and 103.
void COrvaneDoc::ReserveExportPolygonCodes() {
  m_nPolygonFillState = 0;
  m_anPolygonFillDcode[0] = m_anPolygonFillDcode[1] = 0;
  m_anPolygonVoidDcode[0] = m_anPolygonVoidDcode[1] = 0;
  int known = 0;
  // Slots that already hold these shapes are preferred, two per shape; a third slot of one shape
  // is passed over, and the scan ends once all four codes are known.
  for (int slot = 0; slot < kUsedApertureSlots && known < 4; ++slot) {
    const std::string& shape = m_astrApertureShape[static_cast<size_t>(slot)];
    int* codes = shape == "Poex" ? m_anPolygonFillDcode : shape == "Poin" ? m_anPolygonVoidDcode : nullptr;
    if (codes == nullptr) continue;
    if (codes[0] == 0) {
      codes[0] = slot + 10;
      ++known;
    } else if (codes[1] == 0) {
      codes[1] = slot + 10;
      ++known;
    }
  }
  int* order[4] = {&m_anPolygonFillDcode[0], &m_anPolygonFillDcode[1], &m_anPolygonVoidDcode[0],
                   &m_anPolygonVoidDcode[1]};
  int start = 90;  // D100
  for (int* code : order) {
    if (*code != 0) continue;
    int slot = start;
    while (slot < kUsedApertureSlots && !m_astrApertureShape[static_cast<size_t>(slot)].empty()) ++slot;
    if (slot < kUsedApertureSlots) {
      *code = slot + 10;
      // The shape table is not changed here, so the slot still looks empty; starting past it keeps
      // the next code from taking the same one.
      start = slot + 1;
    } else {
      *code = 1000;
      // With no empty slot left, this code and the missing ones after it all become 1000.
      start = kUsedApertureSlots;
    }
  }
}

// Runs in a fixed order: names and number format go into the document, then come the scale and
// polygon codes, the optional vector fill, the object lists per layer, and last the files. Names
// and format stay in the document even when the run is cancelled or a layer is skipped.
GerberExportResult COrvaneDoc::ExportGerber(const GerberExportOptions& o) {
  GerberExportResult result;
  auto writes = [&o](int layer) {
    return o.m_abWrite[static_cast<size_t>(layer)] != 0 && !o.m_astrFiles[static_cast<size_t>(layer)].empty();
  };

  // The layers take their output names.  A layer whose name would become
  // empty keeps it, so that its objects stay on a named layer.
  for (int layer = 1; layer <= kMaxLayer; ++layer) {
    if (!writes(layer)) continue;
    m_astrLayerName[static_cast<size_t>(layer)] = o.m_astrFiles[static_cast<size_t>(layer)];
    m_astrLayerFile[static_cast<size_t>(layer)] = o.m_astrFiles[static_cast<size_t>(layer)];
  }
  m_nGerberFormat = o.m_nFormat;
  m_nIntDigits = o.m_format.m_nLead;
  m_nDecimals = o.m_format.m_nTrail;
  m_nUnits = o.m_format.m_nUnits;
  m_nCoordMode = o.m_format.m_nType;
  m_nZeroSuppression = o.m_format.m_nZero;
  // The scale is derived from the m_nDecimals and m_nUnits just stored, so it must follow them: 4
  // decimals give 0.01 in inches and 0.01 * 25.4 = 0.254 in metric.
  PrepareExportScale();
  m_nExportFormat = o.m_nFormat;

  // The codes must be settled before a layer is written, because object selection and the void
  // definitions after the RS-274-X header read them.
  ReserveExportPolygonCodes();

  // Polygons of the written layers become strokes of a 0.005 inch Round
  // aperture, as one undo step: the polygons go to the deleted list, the
  // strokes to the added list.  A cancel ends the run before any file.
  if (o.m_bVectorFill != 0) {
    // Collected first, because the conversion below changes m_listBeams, which this loop walks.
    std::vector<COrvaneBeam*> polygons;
    for (COrvaneBeam* b : m_listBeams) {
      const int layer = b->m_nLayer;
      if (layer >= 1 && layer <= kMaxLayer && o.m_abWrite[static_cast<size_t>(layer)] != 0 &&
          (b->m_nKind == kBeamPolygon || b->m_nKind == kBeamVoid))
        polygons.push_back(b);
    }
    CProgressDlg progress;
    progress.m_nTotal = static_cast<int>(polygons.size());
    progress.m_strMessage = "Converting Polygons -> Vector Fill...";
    progress.Create(nullptr);
    const BeamList noHoles;
    for (COrvaneBeam* b : polygons) {
      if (!progress.m_bContinue) break;
      MoveBeamToDeleted(b);
      // Read after the polygon has left the list, so the marker is still there after the fill;
      // what follows it then is a new stroke. An empty list has no marker, and the walk starts at
      // the head.
      COrvaneBeam* tail = m_listBeams.GetTail();
      VectorFill(b, 0.005, 0, false, false, false, &noHoles, false);
      POSITION pos = tail != nullptr ? m_listBeams.Find(tail) : m_listBeams.GetHeadPosition();
      if (tail != nullptr && pos != nullptr) m_listBeams.GetNext(pos);
      while (pos != nullptr) {
        COrvaneBeam* added = m_listBeams.GetNext(pos);
        // Every stroke of the fill is written where its boundary was: in
        // its polarity pass and step-and-repeat block, so a clear area
        // stays clear.
        added->m_nPass = b->m_nPass;
        added->m_nStepRepeat = b->m_nStepRepeat;
        if (!m_listAdded.Contains(added)) m_listAdded.AddTail(added);
      }
      progress.StepProgress();
    }
    if (!progress.m_bContinue) {
      result.m_bCancelled = true;
      return result;
    }
  }

  // The objects of each written layer in document order.  Step-and-repeat
  // blocks are expanded into copies unless one RS-274-X file per layer
  // keeps them as blocks; each definition is expanded once, on all layers.
  const bool expand = o.m_nFormat != kGerberRs274x || o.m_bStepRepeat == 0 || o.m_bSeparate != 0;
  // Indexed by layer number, with entry 0 unused. The pointers are borrowed, either from the
  // document or from the beams held in `copies`.
  std::vector<std::vector<COrvaneBeam*>> lists(static_cast<size_t>(kMaxLayer) + 1);
  BeamList copies;
  std::vector<int> expanded(m_astrStepRepeat.size(), -1);
  for (COrvaneBeam* b : m_listBeams) {
    const int layer = b->m_nLayer;
    if (layer < 1 || layer > kMaxLayer || o.m_abWrite[static_cast<size_t>(layer)] == 0) continue;
    if (b->m_nStepRepeat != 0 && expand) {
      const int def = b->m_nStepRepeat;
      // The first object met expands its whole definition, so later objects of that definition are
      // skipped; otherwise the block would be written again for each of them.
      if (def < 0 || def >= static_cast<int>(expanded.size()) || expanded[static_cast<size_t>(def)] >= 0) continue;
      BeamList fresh;
      ExpandStepRepeat(def, 0, false, fresh);
      for (COrvaneBeam* c : fresh) {
        copies.AddTail(c);
        // A copy may land on a layer that is not written; that list is then ignored, and the copy
        // is still freed through `copies`.
        if (c->m_nLayer >= 1 && c->m_nLayer <= kMaxLayer) lists[static_cast<size_t>(c->m_nLayer)].push_back(c);
      }
      expanded[static_cast<size_t>(def)] = 1;
      continue;
    }
    lists[static_cast<size_t>(layer)].push_back(b);
  }

  bool all = false;
  for (int layer = 1; layer <= kMaxLayer; ++layer) {
    if (!writes(layer)) continue;
    const std::string& file = o.m_astrFiles[static_cast<size_t>(layer)];
    // Once `all` is set, neither the existence test nor the question runs for later layers.
    if (!all && FileExists(PathToNative(file))) {
      COverwrite dlg;
      dlg.m_strFile = file;
      dlg.m_strMessage = "already exists,  Overwrite?";
      for (int later = layer + 1; later <= kMaxLayer && !dlg.m_bMoreFollow; ++later)
        dlg.m_bMoreFollow = writes(later) && FileExists(PathToNative(o.m_astrFiles[static_cast<size_t>(later)]));
      dlg.DoModal();
      if (dlg.m_nAnswer == kOverwriteNo) {
        ++result.m_nSkipped;
        continue;
      }
      if (dlg.m_nAnswer == kOverwriteAll) all = true;
    }
    // RS-274-X without separate passes goes into one file per layer, everything else into one file
    // per polarity pass. The writers take inverted flags, so m_bArcs == 0 is passed as bNoArcs =
    // 1.
    if (o.m_nFormat == kGerberRs274x && o.m_bSeparate == 0) {
      WriteGerberLayerFilesStepRepeat(layer, file, o.m_bStepRepeat == 0 ? 1 : 0, o.m_bArcs == 0 ? 1 : 0,
                                      lists[static_cast<size_t>(layer)], &result);
    } else {
      WriteGerberLayerFiles(layer, file, o.m_nFireRes, o.m_bArcs == 0 ? 1 : 0, lists[static_cast<size_t>(layer)],
                            &result);
    }
  }

  // The lists point to the copies, so they are emptied before DeleteBeamList frees those.
  lists.clear();
  if (!copies.IsEmpty()) DeleteBeamList(copies);

  if (o.m_nFormat == kGerberRs274d && !o.m_strApertureFile.empty()) {
    // Cleared first, so that a value left by an earlier list cannot cause a library to be written;
    // it is tested after WriteApertureList has run.
    g_bCustomApertureListed = 0;
    WriteApertureList(o.m_strApertureFile);
    m_strApertureListFile = o.m_strApertureFile;
    if (g_bCustomApertureListed != 0) WriteApertureMacroLibrary(GerberLibraryFileName(o.m_strApertureFile));
  }
  return result;
}

}  // namespace vorplex

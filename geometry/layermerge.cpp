// Bulk layer commands: a layer copied onto another, layers scaled in X and
// Y as one undo step, layers merged into a new layer, and a dark/clear
// composite built from rows of layers.
#include <algorithm>
#include <vector>

#include "dialogs/progressdlg.h"
#include "document/layercommands.h"
#include "document/orvanedoc.h"
#include "platform/format.h"
#include "platform/ui/uihost.h"

namespace vorplex {

namespace {

// Runs commands on whole layers: copy, scale, merge and composite. A command lists the layers in
// use, lets the registered dialogs fill in its values, and changes nothing if they decline. Merge
// and composite then claim a free slot with PrepareNewLayer, fill it through CopyLayer and end in
// FinishLayerCommand. Scaling instead swaps objects for scaled copies and files both sets in the
// undo lists. A layer counts as in use when its name is not empty.
LayerCommandDialogs* g_pLayerDialogs = nullptr;

const char kNoLayerLeft[] =
    "Layer Error:\nThere are no more layers available (50 MAX)!\nPlease eliminate excess layers or,\n"
    "Select: File->New and try again!";
const char kMerging[] = "Merging Layers...";

// Thousandths of a mil to whole mils, cut toward zero: 2999.9 gives 2 and -2999.9 gives -2. NaN
// becomes 0, and the clamp comes before the cast because casting a double outside the int range is
// undefined.
int TruncMil(double v) {
  const double m = v / 1000.0;
  if (!(m == m)) return 0;
  return static_cast<int>(std::clamp(m, -2e9, 2e9));
}

}  // namespace

LayerCommandDialogs* GetLayerCommandDialogs() { return g_pLayerDialogs; }
// Keeps just the pointer, so the dialogs must outlive its use here. With null the commands return
// without doing anything.
void SetLayerCommandDialogs(LayerCommandDialogs* dialogs) { g_pLayerDialogs = dialogs; }

bool COrvaneDoc::IsLayerInUse(int nLayer) const {
  return nLayer >= 1 && nLayer <= kMaxLayer && !m_astrLayerName[static_cast<size_t>(nLayer)].empty();
}

// The source layer is left as it is. The remap table is emptied first, so no entry from an earlier
// layer or spread carries over into this copy.
void COrvaneDoc::CopyLayer(int nFrom, int nTo, int nPass, int nSpread) {
  if (nFrom == nTo) return;
  m_anApertureRemap.fill(-1);
  // Only the objects there before the copy are walked; the copies go
  // behind them.
  int left = static_cast<int>(m_listBeams.GetCount());
  for (POSITION pos = m_listBeams.GetHeadPosition(); pos && left > 0; --left) {
    COrvaneBeam* src = m_listBeams.GetNext(pos);
    if (!src || src->m_nLayer != nFrom) continue;
    COrvaneBeam* copy = NewBeam();
    CopyBeamWithOffset(src, copy, 0.0, 0.0);
    copy->m_nLayer = nTo;
    // An object that already has a pass keeps it: with nPass 2, source passes 0, 1 and 3 become 2,
    // 1 and 3.
    if (copy->m_nPass == 0) copy->m_nPass = nPass;
    if (nSpread != 0) RemapBeamDcode(copy, nSpread);
  }
}

// Scales positions, not the aperture: the D-code stays, and the aperture size serves to work out
// the new rectangle. The object is changed in place, so a caller that wants undo must pass a copy.
void COrvaneDoc::ScaleBeamAboutOrigin(COrvaneBeam* b, double sx, double sy) {
  const int slot = b->m_nDcode - 10;
  const bool slotOk = slot >= 0 && slot < kApertureSlots;
  const double ax = slotOk ? m_pApertureSize[slot].x : 0.0;
  const double ay = slotOk ? m_pApertureSize[slot].y : 0.0;
  if (b->m_nVertices >= 2 && b->m_pVertices) {
    // A mirroring scale turns every arc the other way.
    const bool flip = sx * sy < 0;
    for (int i = 0; i < b->m_nVertices; ++i) {
      ImportVertex& v = b->m_pVertices[i];
      v.m_dX *= sx;
      v.m_dY *= sy;
      if (flip) v.m_dBulge = -v.m_dBulge;
    }
    // The points must be rebuilt from the scaled vertices before their bounds are taken, or the
    // rectangle would describe the old shape.
    b->RebuildPoints();
    const CRect box = b->PointsBounds();
    // Aperture sizes are in tenths of a mil, so 0.05 gives half the size in mils: 500 adds 25 on
    // each side.
    int hx = RoundNearest(ax * 0.05), hy = RoundNearest(ay * 0.05);
    // A drawn line gets at least 1 mil on each side, so a horizontal or vertical one still has a
    // rectangle with area. Polygons and voids are widened this way just when they are flat.
    if (b->m_nKind != kBeamPolygon && b->m_nKind != kBeamVoid) {
      hx = std::max(hx, 1);
      hy = std::max(hy, 1);
    } else if (box.left == box.right || box.top == box.bottom) {
      hx = std::max(hx, 2);
      hy = std::max(hy, 2);
    }
    b->m_rect = CRect(box.left - hx, box.top - hy, box.right + hx, box.bottom + hy);
  } else {
    b->m_dX *= sx;
    b->m_dY *= sy;
    // Here the full size is needed, not half: 500 becomes 50 mils. Tiny or unknown apertures get
    // 2.
    const int w = std::max(static_cast<int>(std::clamp(ax, -2e9, 2e9)) / 10, 2);
    const int h = std::max(static_cast<int>(std::clamp(ay, -2e9, 2e9)) / 10, 2);
    b->m_rect = COrvaneBeam::RectFromCenter(TruncMil(b->m_dX), TruncMil(b->m_dY), w, h);
  }
  b->m_rect.NormalizeRect();
  BeamList::NoteChanged(b);
  UpdateLayerExtents(b);
}

void COrvaneDoc::ScaleLayers() {
  LayerCommandDialogs* dialogs = GetLayerCommandDialogs();
  if (!dialogs) return;
  ScaleLayerValues values;
  for (int n = 1; n <= kMaxLayer; ++n)
    if (IsLayerInUse(n))
      values.m_astrLayerEntry[static_cast<size_t>(n)] =
          StrFormat("L%d: %s", n, SplitFileName(m_astrLayerName[static_cast<size_t>(n)], 1).c_str());
  if (!dialogs->ScaleLayers(values)) return;

  ui::Host().BeginWaitCursor();
  // The previous undo step is dropped before this one is recorded.
  m_listAdded.RemoveAll();
  DeleteBeamList(m_listDeleted);
  // The loop below adds copies to the object list and takes originals out of it. Walking the live
  // list would lose its place and meet the copies, which are on the same layer, to scale them
  // again.
  std::vector<COrvaneBeam*> snapshot;
  snapshot.reserve(m_listBeams.GetCount());
  for (POSITION pos = m_listBeams.GetHeadPosition(); pos;) snapshot.push_back(m_listBeams.GetNext(pos));
  for (COrvaneBeam* src : snapshot) {
    const int layer = src->m_nLayer;
    if (layer < 1 || layer > kMaxLayer) continue;
    const double sx = values.m_adScaleX[static_cast<size_t>(layer)];
    const double sy = values.m_adScaleY[static_cast<size_t>(layer)];
    // Objects of unscaled layers stay themselves and do not enter the undo lists.
    if (sx == 1.0 && sy == 1.0) continue;
    COrvaneBeam* copy = NewBeam();
    CopyBeamWithOffset(src, copy, 0.0, 0.0);
    MoveBeamToDeleted(src);
    m_listAdded.AddTail(copy);
    ScaleBeamAboutOrigin(copy, sx, sy);
  }
  if (!m_astrStepRepeatExtent.empty())
    for (int i = 0; i < static_cast<int>(m_astrStepRepeat.size()); ++i) UpdateStepRepeatRecord(i);
  RecalcExtents();
  ui::Host().EndWaitCursor();
  SetModifiedFlag();
  if (DocumentFrame* f = GetDocumentFrame()) f->UpdateAllViews(this);
}

// Takes the lowest free slot and returns its number, or 0 after telling the user that none is
// left. The name is what marks the slot as taken.
int COrvaneDoc::PrepareNewLayer(const std::string& strName, int nNegative) {
  int t = 0;
  for (int i = 1; i <= kMaxLayer && t == 0; ++i)
    if (m_astrLayerName[static_cast<size_t>(i)].empty()) t = i;
  if (t == 0) {
    ui::AfxMessageBox(kNoLayerLeft);
    return 0;
  }
  const size_t ti = static_cast<size_t>(t);
  // A free slot may still hold the settings of a former layer, so they are reset.
  m_anLayerLastPass[ti] = 0;
  m_anLayerNegative[ti] = nNegative;
  m_anLayerClear[ti] = 0;
  m_anLayerLocked[ti] = 0;
  m_anLayerHidden[ti] = 0;
  m_astrLayerName[ti] = strName;
  m_astrLayerFile[ti] = strName;
  m_astrLayerType[ti].clear();
  return t;
}

void COrvaneDoc::FinishLayerCommand() {
  m_nUndoState = 0;
  RecalcExtents();
  SetModifiedFlag();
  if (DocumentFrame* f = GetDocumentFrame()) f->UpdateAllViews(this);
}

void COrvaneDoc::OnMergeLayers() {
  LayerCommandDialogs* dialogs = GetLayerCommandDialogs();
  if (!dialogs) return;
  MergeLayerValues values;
  for (int n = 1; n <= kMaxLayer; ++n)
    if (IsLayerInUse(n))
      values.m_astrLayerEntry[static_cast<size_t>(n)] = SplitFileName(m_astrLayerName[static_cast<size_t>(n)], 1);
  if (!dialogs->MergeLayers(values)) return;
  const int t = PrepareNewLayer(values.m_strNewLayer, 0);
  if (t == 0) return;
  // The count comes from the dialog and is held to the array's size before it drives the loop.
  const int chosen = std::clamp(values.m_nChosen, 0, static_cast<int>(values.m_anChosenLayer.size()));
  CProgressDlg progress;
  progress.m_nTotal = chosen;
  progress.m_strMessage = kMerging;
  progress.Create(nullptr);
  const size_t ti = static_cast<size_t>(t);
  // Cancelling stops further copies but keeps those already made; the new layer is still finished
  // below.
  for (int i = 0; i < chosen && progress.m_bContinue; ++i) {
    const int s = values.m_anChosenLayer[static_cast<size_t>(i)];
    if (s > 0 && s <= kMaxLayer && s != t) {
      CopyLayer(s, t, 0, 0);
      // The merged layer needs the highest pass of its sources: last passes 2 and 5 give 5. One
      // negative source makes it negative.
      m_anLayerLastPass[ti] = std::max(m_anLayerLastPass[ti], m_anLayerLastPass[static_cast<size_t>(s)]);
      if (m_anLayerNegative[static_cast<size_t>(s)] == 1) m_anLayerNegative[ti] = 1;
    }
    progress.StepProgress();
  }
  FinishLayerCommand();
}

void COrvaneDoc::OnBuildComposite() {
  LayerCommandDialogs* dialogs = GetLayerCommandDialogs();
  if (!dialogs) return;
  LayerComposValues values;
  for (int n = 1; n <= kMaxLayer; ++n)
    if (IsLayerInUse(n))
      values.m_astrLayerEntry[static_cast<size_t>(n)] =
          StrFormat("L%d: %s", n, SplitFileName(m_astrLayerName[static_cast<size_t>(n)], 1).c_str());
  if (!dialogs->BuildComposite(values)) return;
  const int t = PrepareNewLayer(values.m_strName, values.m_nNegative == 1 ? 1 : 0);
  if (t == 0) return;
  CProgressDlg progress;
  progress.m_nTotal = kMaxLayer;
  progress.m_strMessage = kMerging;
  progress.Create(nullptr);
  // One clear row is enough to turn on separate passes; without any, the rows share pass 0.
  bool allDark = true;
  for (int r = 1; r <= kMaxLayer; ++r)
    if (values.m_anRowClear[static_cast<size_t>(r)] == 1) allDark = false;
  const size_t ti = static_cast<size_t>(t);
  int level = 0;
  for (int r = 1; r <= kMaxLayer && progress.m_bContinue; ++r) {
    const size_t ri = static_cast<size_t>(r);
    // A row names its layer by number, so that layers whose names hold a
    // folder path are found too; a row without a number is looked up by
    // its text among the layer names.
    int s = values.m_anRowLayer[ri];
    if (s <= 0 && !values.m_astrRowLayer[ri].empty()) s = FindNameIndex(&m_astrLayerName, values.m_astrRowLayer[ri]);
    if (IsLayerInUse(s) && s != t) {
      // Dark rows take even passes and clear rows odd ones, so later rows lie over earlier ones.
      // Dark, clear, dark from sources with last pass 0 become passes 0, 3 and 4.
      const int pass = allDark ? 0 : 2 * level + (values.m_anRowClear[ri] == 1 ? 1 : 0);
      g_nImportPass = pass;
      CopyLayer(s, t, pass, values.m_anRowSpread[ri]);
      m_anLayerLastPass[ti] = pass;
      const int sourceLast = m_anLayerLastPass[static_cast<size_t>(s)];
      // A source with passes of its own may reach beyond this row's pass. If its last is 5, level
      // becomes 2, then 3, and the next row starts at pass 6 or 7, above it.
      if (pass < sourceLast) {
        m_anLayerLastPass[ti] = sourceLast;
        level = sourceLast / 2;
      }
      ++level;
    }
    progress.StepProgress();
  }
  FinishLayerCommand();
}

void COrvaneDoc::DoMergeLayers() { OnMergeLayers(); }
void COrvaneDoc::DoBuildComposite() { OnBuildComposite(); }

}  // namespace vorplex

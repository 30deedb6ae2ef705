// Picks and windows on real Gerber files against a plain walk of the
// object list that asks the document for each path's drawn region.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "gerber/reader/numformat.h"
#include "tests/peer/peer_samples.h"
#include "tests/view/view_fixture.h"
#include "view/selection.h"

namespace vorplex {
namespace {

// Imports each sample into a new document and answers every pick and window twice: once through
// the view, once by a slow walk of the whole object list. The walk tests bounding boxes first and
// asks the document for a path's exact region only when the boxes meet. Results that hang on an
// edge within one unit are left out, as the two sides may round differently there. The random
// tries come from one fixed seed, so a run can be repeated.
class SelectionCorpusTest : public ViewTest {
 protected:
  void Import(const std::string& file) {
    // The view goes before the document is replaced, so no view outlives the document it was made
    // for.
    view_.reset();
    doc_ = std::make_unique<COrvaneDoc>();
    doc_->OnNewDocument();
    const int layer = doc_->FindFreeLayer(1);
    doc_->m_astrLayerName[static_cast<size_t>(layer)] = file;
    doc_->m_anLayerHidden[static_cast<size_t>(layer)] = 0;
    doc_->m_nCurrentLayer = layer;
    const GerberImportFormat settings = LoadGerberImportFormat();
    doc_->m_nGerberFormat = settings.gerberType;
    doc_->m_nIntDigits = settings.format.m_nLead;
    doc_->m_nUnits = settings.format.m_nUnits;
    doc_->m_nCoordMode = settings.format.m_nType;
    doc_->m_nZeroSuppression = settings.format.m_nZero;
    // Quick load is on for the import alone and is switched off again before any selection is
    // tested.
    doc_->m_bQuickLoad = 1;
    doc_->SetNumberFormat(3);
    doc_->RunGerberImport();
    doc_->m_bQuickLoad = 0;
  }
  // The document's region of a path against a closed box.
  bool RegionMeets(COrvaneBeam* p, const CRect& box) {
    // ObjectToRegion leaves its result in the shared m_rgnWork, which has to be read before
    // another path's region is built.
    if (!doc_->ObjectToRegion(p, 0)) return false;
    CRect cells = box;
    // The box includes its right and bottom edges while a CRect leaves them out, so both grow by
    // one: 0 to 10 covers 11 cells.
    cells.right += 1;
    cells.bottom += 1;
    return doc_->m_rgnWork.RectInRegion(&cells);
  }
  // Whether the box lies within a mil of the path's drawn edge.
  bool NearEdge(const COrvaneBeam& p, const CRect& box) {
    CRect grown = box, shrunk = box;
    grown.InflateRect(1, 1);
    shrunk.InflateRect(-1, -1);
    // If growing and shrinking the box by one changes the answer, the edge runs through that
    // margin. A box of 10 each way is tried at 11 and at 9.
    return DrawnRegionMeetsRect(*doc_, p, grown) != DrawnRegionMeetsRect(*doc_, p, shrunk);
  }
  bool Shown(const COrvaneBeam& p) const {
    // The layer number is checked first because it indexes the hidden flags.
    return p.m_nLayer >= 1 && p.m_nLayer <= kMaxLayer && doc_->m_anLayerHidden[static_cast<size_t>(p.m_nLayer)] == 0;
  }
  // FindObjectAt(0, 0) by a walk of the whole list; *pUnsure when a path
  // under the box lies within a mil of it.
  COrvaneBeam* WalkPick(double x, double y, int t, bool* pUnsure) {
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    const CRect box(px - t, py - t, px + t, py + t);
    // Objects that are not paths get a pass of their own, so one of them wins over any path,
    // wherever it stands in the list. Its centre must lie in the box; touching it is not enough.
    for (COrvaneBeam* p : doc_->m_listBeams) {
      if (!Shown(*p) || p->IsPath()) continue;
      const CRect r = Normalised(p->m_rect);
      const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
      if (RectsMeet(r, box) && cx >= box.left && cx <= box.right && cy >= box.top && cy <= box.bottom) return p;
    }
    for (COrvaneBeam* p : doc_->m_listBeams) {
      if (!Shown(*p) || !p->IsPath() || !RectsMeet(Normalised(p->m_rect), box)) continue;
      // The flag is raised before the region is asked for, so a doubtful path spoils the try even
      // when the walk goes on to return another object.
      if (NearEdge(*p, box)) *pUnsure = true;
      if (!RegionMeets(p, box)) continue;
      const int n = p->m_aPoints.GetSize();
      const CPoint* pt = p->m_aPoints.data();
      for (int v = 0; v < n; ++v)
        if (pt[v].x >= box.left && pt[v].x <= box.right && pt[v].y >= box.top && pt[v].y <= box.bottom) return p;
      for (int v = 0; v + 1 < n; ++v) {
        // Two equal points would make the division below a division by zero.
        if (pt[v] == pt[v + 1]) continue;
        // The foot of the perpendicular on the segment, within t.
        const double dx = pt[v + 1].x - pt[v].x, dy = pt[v + 1].y - pt[v].y;
        // u is the place of the foot along the segment. From (0,0) to (100,0) with the point at
        // (30,8), u is 0.3, the foot is (30,0) and the distance 8, within a tolerance of 10.
        const double u = ((x - pt[v].x) * dx + (y - pt[v].y) * dy) / (dx * dx + dy * dy);
        if (u < 0.0 || u > 1.0) continue;
        const double fx = pt[v].x + u * dx - x, fy = pt[v].y + u * dy - y;
        const double d = std::sqrt(fx * fx + fy * fy);
        if (std::fabs(d - t) <= 1.0) *pUnsure = true;  // at the tolerance's edge
        if (d <= t) return p;
      }
    }
    return nullptr;
  }
};

TEST_F(SelectionCorpusTest, PicksAndWindowsAgreeWithAListWalk) {
  const std::string corpus = VORPLEX_CORPUS_DIR;
  const std::vector<std::string> samples = peer::Rs274xSamples(corpus, {"gerbv/test/inputs", "tracespace/gerbers"});
  if (samples.empty()) GTEST_SKIP() << "corpus not present";
  // The import writes its report into the current folder.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  std::mt19937 rng(135);
  int files = 0, picks = 0, hits = 0, windows = 0, unsure = 0, displayTaken = 0;
  for (const std::string& file : samples) {
    Import(file);
    std::vector<COrvaneBeam*> all;
    for (COrvaneBeam* p : doc_->m_listBeams) all.push_back(p);
    if (all.empty()) continue;
    ++files;
    CRect ext = Normalised(all[0]->m_rect);
    for (COrvaneBeam* p : all) {
      const CRect r = Normalised(p->m_rect);
      ext = CRect(std::min(ext.left, r.left), std::min(ext.top, r.top), std::max(ext.right, r.right),
                  std::max(ext.bottom, r.bottom));
    }
    COrvaneView& v = View();
    v.m_nScaleNum = 200;  // 2 mils per pixel: a pick box of 10 mils each way
    v.m_nScaleDen = 100;
    auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int i = 0; i < 150; ++i) {
      double x, y;
      // Even tries fall anywhere in the drawing. Odd ones aim within 15 units of an object's
      // centre or a path's vertex, a little beyond the tolerance of 10, to give both hits and near
      // misses.
      if (i % 2 == 0) {
        x = uni(ext.left, ext.right);
        y = uni(ext.top, ext.bottom);
      } else {
        const COrvaneBeam* p = all[static_cast<size_t>(uni(0, static_cast<int>(all.size()) - 1))];
        const CRect r = Normalised(p->m_rect);
        x = (r.left + r.right) / 2.0 + uni(-15, 15);
        y = (r.top + r.bottom) / 2.0 + uni(-15, 15);
        if (p->IsPath()) {
          const CPoint q = p->m_aPoints.data()[uni(0, p->m_aPoints.GetSize() - 1)];
          x = q.x + uni(-15, 15);
          y = q.y + uni(-15, 15);
        }
      }
      bool near = false;
      COrvaneBeam* want = WalkPick(x, y, 10, &near);
      if (near) {
        ++unsure;
        continue;
      }
      v.m_dCursorX = x;
      v.m_dCursorY = y;
      v.m_ptCursor = CPoint(i, -1);  // a new point each time: no pick cycle
      EXPECT_EQ(v.FindObjectAt(0, 0), want) << file << " at " << x << "," << y;
      ++picks;
      hits += want != nullptr;
    }
    for (int i = 0; i < 12; ++i) {
      // A window is between half and a twentieth of the drawing, at least 2 units, and may start
      // half its own size outside.
      const int w = std::max(2, static_cast<int>(ext.Width() / uni(2, 20)));
      const int h = std::max(2, static_cast<int>(ext.Height() / uni(2, 20)));
      const int x = uni(ext.left - w / 2, ext.right), y = uni(ext.top - h / 2, ext.bottom);
      const CRect win(x, y, x + w, y + h);
      for (int mode : {0, 1, 2, 3}) {
        v.BeginSelectFunction(0);
        v.m_rcSelectBand = win;
        // Mode 3 takes no notice of the band: it is judged against the whole drawing square.
        CRect wn = mode == 3 ? CRect(-32500, -32500, 32500, 32500) : win;
        if (mode == 2) {
          // Select Display: the view shows the window's top left corner at
          // its own, a whole number of mils per pixel, so that what it
          // shows is known without the view's own arithmetic.
          const CRect client = v.GetClientRect();
          // With a client 1000 pixels wide and a window of 4500, r is 4 and the view shows 4000
          // units across. World y grows upward, so the top of the screen is win.bottom, the larger
          // y, and device y is subtracted from it.
          const int r = std::max(1, w / std::max(1, client.Width()));
          v.m_nScaleNum = 100 * r;
          v.m_nScaleDen = 100;
          v.m_ptOrigin = CPoint(win.left, win.bottom);
          wn = CRect(win.left + client.left * r, win.bottom - client.bottom * r, win.left + client.right * r,
                     win.bottom - client.top * r);
        }
        v.SelectInWindow(mode, "", "");
        v.m_nScaleNum = 200;
        v.m_nScaleDen = 100;
        for (COrvaneBeam* p : all) {
          // The rule below judges each object by itself, so members of a group are not compared.
          if (p->m_nGroup != kGroupNone) continue;
          const CRect r = Normalised(p->m_rect);
          bool want = false;
          if (Shown(*p) && RectsMeet(r, wn)) {
            // Mode 0 wants the object's box wholly inside. Modes 1 and 2 also take a non-path
            // whose box touches the window, and a path only if its drawn region does. Mode 3 takes
            // whatever meets the square.
            if (mode == 3 || RectWithin(r, wn) || ((mode == 1 || mode == 2) && !p->IsPath())) {
              want = true;
            } else if (mode == 1 || mode == 2) {
              if (NearEdge(*p, wn)) continue;
              want = RegionMeets(p, wn);
            }
          }
          EXPECT_EQ(v.m_SelectList.Contains(p), want) << file << " mode " << mode;
          displayTaken += mode == 2 && want;
        }
        ++windows;
      }
    }
  }
  ASSERT_EQ(chdir(cwd), 0);
  // These floors keep the test from passing on too little: 3000 picks, for example, need more than
  // 300 hits.
  EXPECT_GT(files, 30);
  EXPECT_GT(hits, picks / 10);
  EXPECT_GT(displayTaken, 1000);
  std::printf("%d files, %d picks (%d hits, %d within a mil of an edge), %d windows (%d objects taken by Select "
              "Display)\n",
              files, picks, hits, unsure, windows, displayTaken);
}

}  // namespace
}  // namespace vorplex

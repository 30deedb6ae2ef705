// Peer checks of Join > Group and Draw to Custom Aperture on the boards of
// the public corpus.  Each board's outline layer is cut into two-point
// segments (ExplodePolyline) and joined again at 0.002 inch: every outline
// that closes when the file's own paths are joined closes again, and
// gerbv renders the RS-274-X export of the joined layer like the original
// file, at 300 dpi over the layer's extents within 0.1 % of the pixels.  A window of arduino-uno's
// top pads made into a custom aperture and flashed at the window's centre
// renders like the pads it replaced.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gerber/gerbexport.h"
#include "platform/paths.h"
#include "tests/peer/peer_samples.h"
#include "tests/view/function_fixture.h"
#include "resources/treskres.h"
#include "view/treskdlg.h"

namespace vorplex {
namespace {

// The outline layer of each board (freeduino has none).
const std::map<std::string, std::string>& Outlines() {
  static const std::map<std::string, std::string> files = {
      {"8bit-mixtape", "mixtape.gml"},
      {"arduino-uno", "arduino-uno.gko"},
      {"bus-pirate", "BusPirate-v3.6a-SSOP.gko"},
      {"clockblock", "clockblock-Edge_Cuts.gbr"},
      {"mchck", "mchck-Edge_Cuts.pho"},
      {"usbvil", "pic18f14k50.gko"},
  };
  return files;
}

// Boards whose outlines close otherwise once cut into segments, with the
// reason.
const std::map<std::string, std::string>& KnownClosureDifferences() {
  static const std::map<std::string, std::string> known = {
      {"bus-pirate",
       "two closed paths 160 mils across at rounded corners of the outline end where the outline's lines end; "
       "cut into segments, their arc pieces chain on into those lines, and 6 outlines close instead of 8"},
  };
  return known;
}

// Boards whose joined outline renders otherwise, with the reason.
const std::map<std::string, std::string>& KnownDifferences() {
  static const std::map<std::string, std::string> known = {};
  return known;
}

bool PeersThere() {
  return std::system("command -v gerbv >/dev/null 2>&1") == 0 && std::system("command -v compare >/dev/null 2>&1") == 0;
}

class JoinPeer : public FunctionTest {
 protected:
  void Load(const std::string& file) {
    doc_ = std::make_unique<COrvaneDoc>();
    doc_->OnNewDocument();
    doc_->m_astrLayerName[1] = file;
    doc_->m_bQuickLoad = 1;
    doc_->SetNumberFormat(3);
    doc_->RunGerberImport();
    doc_->RecalcExtents();
  }
  // Loads the file, cuts its paths into segments when bCut, and runs
  // Join > Group on every open path at 0.002 inch: the rectangles of the
  // closed boundaries, how many paths were joined, and the gerbv window
  // of the layer as loaded.
  std::string JoinLayer(const std::string& file, bool bCut, std::vector<CRect>* pClosed, int* pPaths) {
    Load(file);
    const std::string window = Window();
    if (!bCut) {
      // Outlines already closed in the file are not joined.
      for (const COrvaneBeam* p : doc_->m_listBeams)
        if (p->m_nVertices >= 2 && doc_->IsPolylineClosed(p)) pClosed->push_back(p->m_rect);
    } else {
      std::vector<COrvaneBeam*> paths;
      for (COrvaneBeam* p : doc_->m_listBeams)
        if (p->m_nVertices >= 2) paths.push_back(p);
      for (COrvaneBeam* p : paths) {
        doc_->ExplodePolyline(p);
        doc_->MoveBeamToDeleted(p);
      }
      doc_->DeleteBeamList(doc_->m_listDeleted);
      doc_->m_listAdded.RemoveAll();
    }
    FunctionWork group;
    group.worker = [](COrvaneView& v, BeamList& list) { v.JoinAndFixBoundaries(list); };
    registry_.Register(kFnTresk, group);
    COrvaneView& v = FnView();
    v.StartFunction(kFnTresk);
    while (!v.m_CandidateList.IsEmpty()) v.m_SelectList.AddTail(v.m_CandidateList.RemoveHead());
    *pPaths = v.m_SelectList.GetCount();
    if (*pPaths == 0) {
      v.OnCancelFunction();
      view_.reset();
      return window;
    }
    host_.dialogScripts.push_back({res::IDD_TRESK, [](ui::HeadlessDialog& d) {
                                     d.Type(res::IDC_TRESK_TOLERANCE, "0.002");
                                     d.Click(res::IDC_TRESK_FUZZY);
                                     d.Click(ui::IDOK);
                                   }});
    v.OnExecuteFunction();
    int closed = 0;
    for (const COrvaneBeam* p : doc_->m_listAdded)
      if (doc_->IsPolylineClosed(p)) {
        ++closed;
        pClosed->push_back(p->m_rect);
      }
    const std::string report = Messages().empty() ? "" : Messages().back();
    EXPECT_NE(report.find("Closed:\t" + std::to_string(closed) + "\n"), std::string::npos) << report;
    view_.reset();
    return window;
  }
  std::string Window() const { return LayerOneWindow(*doc_); }
};

TEST_F(JoinPeer, CutOutlinesJoinClosedAndRenderLikeTheOriginal) {
  if (!PeersThere()) GTEST_SKIP() << "gerbv or ImageMagick not installed";
  const std::string boards = std::string(VORPLEX_CORPUS_DIR) + "/tracespace/boards/";
  std::vector<peer::RenderJob> jobs;
  for (const auto& [board, name] : Outlines()) {
    const std::string file = boards + board + "/" + name;
    if (!FileExists(file)) GTEST_SKIP() << "corpus not present";
    SCOPED_TRACE(board);
    // The closed outlines of the file: those closed in it, and those its
    // open paths close into when joined as they stand.
    std::vector<CRect> closed;
    int paths = 0;
    JoinLayer(file, false, &closed, &paths);
    EXPECT_GT(closed.size(), 0u) << "the outline does not close";
    // The same paths cut into segments and joined again.
    std::vector<CRect> again;
    int segments = 0;
    const std::string window = JoinLayer(file, true, &again, &segments);
    std::printf("%s: %zu closed outlines (%d open paths joined); cut into %d segments they close into %zu\n",
                board.c_str(), closed.size(), paths, segments, again.size());
    EXPECT_GE(segments, paths);
    std::vector<CRect> missing;
    for (const CRect& r : closed) {
      bool found = false;
      for (const CRect& j : again)
        found = found || (std::abs(j.left - r.left) <= 1 && std::abs(j.right - r.right) <= 1 &&
                          std::abs(j.top - r.top) <= 1 && std::abs(j.bottom - r.bottom) <= 1);
      if (!found) missing.push_back(r);
    }
    const auto known = KnownClosureDifferences().find(board);
    if (known != KnownClosureDifferences().end()) {
      std::printf("known difference %s: %s\n", board.c_str(), known->second.c_str());
      EXPECT_FALSE(missing.empty() && again.size() == closed.size()) << "now closes alike: take it off the list";
    } else {
      EXPECT_EQ(again.size(), closed.size());
      for (const CRect& r : missing)
        ADD_FAILURE() << "the outline " << r.left << "," << r.top << " - " << r.right << "," << r.bottom
                      << " did not close again";
    }
    peer::RenderJob job;
    job.name = board;
    const std::string out = dir_ + "/" + board + "-joined.gbr";
    if (!ExportLayerOne(*doc_, out)) {
      job.note = "export refused";
    } else {
      peer::CompareGerbvRenders(file, out, window, dir_ + "/" + board, &job);
    }
    jobs.push_back(job);
  }
  for (const std::string& f : peer::JudgeRenders(jobs, KnownDifferences(), "now renders alike: take it off the list"))
    ADD_FAILURE() << f;
}

TEST_F(JoinPeer, AWindowOfPadsAsACustomApertureRendersLikeThePads) {
  if (!PeersThere()) GTEST_SKIP() << "gerbv or ImageMagick not installed";
  const std::string file = std::string(VORPLEX_CORPUS_DIR) + "/tracespace/boards/arduino-uno/arduino-uno.cmp";
  if (!FileExists(file)) GTEST_SKIP() << "corpus not present";
  Load(file);
  // A window of 400 mils about the first plain pad of the file (a custom
  // pad cannot go into another custom aperture).
  const COrvaneBeam* first = nullptr;
  for (const COrvaneBeam* p : doc_->m_listBeams)
    if (!first && p->m_nVertices == 0 && p->m_nKind != kBeamCustom) first = p;
  ASSERT_NE(first, nullptr);
  const int fx = static_cast<int>(first->m_dX / 1000.0), fy = static_cast<int>(first->m_dY / 1000.0);
  const CRect win(fx - 200, fy - 200, fx + 200, fy + 200);
  const std::string before = dir_ + "/pads-before.gbr", after = dir_ + "/pads-after.gbr";
  const std::string window = Window();
  ASSERT_TRUE(ExportLayerOne(*doc_, before));
  COrvaneView& v = FnView();
  v.BeginSelectFunction(0);
  for (COrvaneBeam* p : doc_->m_listBeams) {
    if (p->m_nVertices != 0 || p->m_nKind == kBeamCustom) continue;
    const CRect r = p->m_rect;
    if (std::min(r.left, r.right) >= win.left && std::max(r.left, r.right) <= win.right &&
        std::min(r.top, r.bottom) >= win.top && std::max(r.top, r.bottom) <= win.bottom) {
      v.m_CandidateList.Remove(p);
      v.m_SelectList.AddTail(p);
    }
  }
  const int pads = v.m_SelectList.GetCount();
  ASSERT_GT(pads, 3);
  CRect ext = doc_->BeamListExtents(v.m_SelectList);
  ext.NormalizeRect();
  AnswerQuestion("PADS");
  v.DrawToCustomAperture(v.m_SelectList);
  const int slot = doc_->m_nCurrentAperture;
  ASSERT_EQ(doc_->m_astrApertureShape[static_cast<size_t>(slot)], "Custom")
      << (Messages().empty() ? std::string() : Messages().back());
  const int cx = static_cast<int>((ext.left + ext.right) / 2.0 * 1000.0);
  const int cy = static_cast<int>((ext.top + ext.bottom) / 2.0 * 1000.0);
  ASSERT_NE(doc_->AddFlashObject(cx, cy, slot + 10, 1), nullptr);
  std::printf("%d pads became custom aperture D%d\n", pads, slot + 10);
  view_.reset();
  ASSERT_TRUE(ExportLayerOne(*doc_, after));
  peer::RenderJob job;
  job.name = "arduino-uno.cmp pads";
  peer::CompareGerbvRenders(before, after, window, dir_ + "/pads", &job);
  for (const std::string& f : peer::JudgeRenders(std::vector<peer::RenderJob>{job}, {}, ""))
    ADD_FAILURE() << f;
}

}  // namespace
}  // namespace vorplex

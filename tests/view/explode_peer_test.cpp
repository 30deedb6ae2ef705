// gerbv renders the RS-274-X export of every RS-274-X sample of the public
// corpora after Explode Polylines of all its tracks (polygons left out),
// and of the two step-and-repeat samples after Explode Step and Repeat,
// like the sample itself: at 300 dpi over the layer's extents, at most
// 0.1 % of the pixels may differ.  Samples whose plain export already
// renders otherwise are the export check's, listed there with their
// reasons; this list holds what the explode adds.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "gerber/gerbexport.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "tests/peer/peer_samples.h"
#include "tests/view/view_fixture.h"

namespace vorplex {
namespace {

namespace fs = std::filesystem;

// Samples whose exploded tracks render otherwise, with the reason: so far
// only the export's own differences.
const std::map<std::string, std::string>& KnownDifferences() {
  return peer::ExportDifferences();
}

struct Job : peer::RenderJob {
  std::string original, exploded;
  std::string window;
};

class ExplodePeer : public ViewTest {
 protected:

  // Imports sample, explodes and exports it; a sample whose import the
  // export refuses is the export check's.
  Job Prepare(const std::string& sample, const std::string& corpus, size_t i, bool bStepRepeat) {
    Job job;
    job.name = fs::relative(sample, corpus).string();
    job.original = sample;
    job.exploded = dir_ + "/" + std::to_string(i) + "-exploded.gbr";
    doc_ = std::make_unique<COrvaneDoc>();
    doc_->OnNewDocument();
    doc_->m_astrLayerName[1] = sample;
    doc_->m_bQuickLoad = 1;
    doc_->SetNumberFormat(3);
    doc_->RunGerberImport();
    doc_->RecalcExtents();
    job.window = LayerOneWindow(*doc_);
    if (!ExportLayerOne(*doc_, dir_ + "/" + std::to_string(i) + "-plain.gbr")) {
      job.note = "export refused";
      return job;
    }
    COrvaneView& v = View();
    BeamList list;
    int blocks = 0;
    for (COrvaneBeam* p : doc_->m_listBeams) {
      if (bStepRepeat) {
        if (p->m_nStepRepeat > 0) {
          list.AddTail(p);
          ++blocks;
        }
      } else if (p->m_nVertices >= 2 && p->m_nKind != kBeamPolygon && p->m_nKind != kBeamVoid && p->m_nGroup == 0) {
        list.AddTail(p);  // members of step-and-repeat blocks too: the pieces stay in the block
      }
    }
    if (bStepRepeat) {
      // One definition at a time, as the pick of a block selects it.
      while (!list.IsEmpty()) {
        const int def = list.GetHead()->m_nStepRepeat;
        BeamList block;
        for (COrvaneBeam* p : list)
          if (p->m_nStepRepeat == def) block.AddTail(p);
        v.ExplodeStepRepeat(block);
        list.RemoveIf([def](const COrvaneBeam* p) { return p->m_nStepRepeat == def; });
      }
      EXPECT_GT(blocks, 0) << job.name << ": no step-and-repeat block read";
      for (const COrvaneBeam* p : doc_->m_listBeams) EXPECT_EQ(p->m_nStepRepeat, 0) << job.name;
    } else {
      tracks_ += list.GetCount();
      v.ExplodePolylines(list);
      pieces_ += doc_->m_listAdded.GetCount();
      for (const COrvaneBeam* p : doc_->m_listAdded) EXPECT_GE(p->m_nVertices, 2) << job.name;
    }
    view_.reset();
    if (!ExportLayerOne(*doc_, job.exploded)) job.note = "export of the exploded document refused";
    return job;
  }
  long tracks_ = 0, pieces_ = 0;
};

void Render(std::vector<Job>& jobs, const std::string& dir) {
  std::atomic<size_t> next{0};
  auto worker = [&]() {
    for (size_t i = next++; i < jobs.size(); i = next++)
      if (jobs[i].note.empty())
        peer::CompareGerbvRenders(jobs[i].original, jobs[i].exploded, jobs[i].window, dir + "/" + std::to_string(i),
                                  &jobs[i]);
  };
  std::vector<std::thread> pool;
  const unsigned n = std::max(2u, std::min(4u, std::thread::hardware_concurrency()));
  for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
}

// Samples the export refuses are the export check's.
void Judge(std::vector<Job> jobs) {
  jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [](const Job& j) { return j.note == "export refused"; }),
             jobs.end());
  for (const std::string& f : peer::JudgeRenders(jobs, KnownDifferences(), "now renders alike: take it off the list"))
    ADD_FAILURE() << f;
}

class Folder {
 public:
  explicit Folder(const std::string& to) : m_back(GetCurrentFolder()) { SetCurrentFolder(to); }
  ~Folder() { SetCurrentFolder(m_back); }

 private:
  std::string m_back;
};

bool PeersThere() {
  return std::system("command -v gerbv >/dev/null 2>&1") == 0 && std::system("command -v compare >/dev/null 2>&1") == 0;
}

TEST_F(ExplodePeer, ExplodedTracksRenderLikeTheSamples) {
  if (!PeersThere()) GTEST_SKIP() << "gerbv or ImageMagick not installed";
  const std::string corpus = VORPLEX_CORPUS_DIR;
  const std::vector<std::string> samples = peer::Rs274xSamples(corpus, {"gerbv/test/inputs", "tracespace/gerbers"});
  if (samples.empty()) GTEST_SKIP() << "corpus not present";
  Folder here(dir_);
  std::vector<Job> jobs;
  for (size_t i = 0; i < samples.size(); ++i) jobs.push_back(Prepare(samples[i], corpus, i, false));
  std::printf("%ld tracks exploded into %ld objects\n", tracks_, pieces_);
  EXPECT_GT(pieces_, tracks_);
  Render(jobs, dir_);
  Judge(jobs);
}

TEST_F(ExplodePeer, ExplodedStepAndRepeatRendersLikeTheSample) {
  if (!PeersThere()) GTEST_SKIP() << "gerbv or ImageMagick not installed";
  const std::string corpus = VORPLEX_CORPUS_DIR;
  std::vector<Job> jobs;
  Folder here(dir_);
  size_t i = 0;
  for (const char* name : {"test-layer-step-and_repeat-1.gbx", "test-layer-step-and_repeat-2.gbx"}) {
    const std::string sample = corpus + "/gerbv/test/inputs/" + name;
    if (!FileExists(sample)) GTEST_SKIP() << "corpus not present";
    jobs.push_back(Prepare(sample, corpus, i++, true));
  }
  Render(jobs, dir_);
  Judge(jobs);
}

}  // namespace
}  // namespace vorplex

// gerbv renders our RS-274-X export of every RS-274-X sample of the public
// corpora like the sample itself: at 300 dpi, over the window of the
// layer's extents, at most 0.1 % of the pixels may differ.  Samples that
// differ for a known reason are listed with the rule that makes them
// differ; a listed sample that starts to match fails, so that the list
// only shrinks.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "gerber/gerbexport.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "tests/gerber/write/write_fixture.h"
#include "tests/peer/peer_samples.h"

namespace gerberwritetest {
namespace {

namespace fs = std::filesystem;

struct Job : vorplex::peer::RenderJob {
  std::string original;
  std::string exported;
  std::string window;    // gerbv options for the window
};

class PeerRender : public WriteDocTest {
 protected:
  // The sample imported as the Gerber import reads it and written again as
  // RS-274-X; the render window is the layer's extents.
  Job Export(const std::string& sample, const std::string& name, const std::string& exported) {
    Job job;
    job.name = name;
    job.original = sample;
    job.exported = exported;
    auto doc = std::make_unique<vorplex::COrvaneDoc>();
    doc->OnNewDocument();
    doc->m_astrLayerName[1] = sample;
    doc->m_bQuickLoad = 1;
    doc->SetNumberFormat(3);
    doc->RunGerberImport();
    doc->RecalcExtents();
    vorplex::GerberExportOptions o;
    if (!doc->PrepareGerberExport(o)) {
      job.note = "export refused: objects use undefined apertures";
      return job;
    }
    o.m_nFormat = vorplex::kGerberRs274x;
    o.m_format = vorplex::NumberFormat{};
    o.m_bArcs = 1;
    o.m_bStepRepeat = 1;
    o.m_bSeparate = 0;
    o.m_astrFiles[1] = job.exported;
    for (size_t l = 2; l < o.m_abWrite.size(); ++l) o.m_abWrite[l] = 0;
    o.m_abWrite[1] = 1;
    const vorplex::CRect r = doc->m_aLayerExtents.size() > 1 ? doc->m_aLayerExtents[1] : vorplex::CRect();
    doc->ExportGerber(o);
    host_.messageAnswers.clear();
    job.window = vorplex::peer::ExtentsWindow(r.left, r.top, r.right, r.bottom);
    if (!vorplex::FileExists(job.exported)) job.note = "not exported";
    return job;
  }
};

TEST_F(PeerRender, ExportRendersLikeTheOriginal) {
  if (std::system("command -v gerbv >/dev/null 2>&1") != 0) GTEST_SKIP() << "gerbv not installed";
  if (std::system("command -v compare >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick not installed";
  const std::string corpus = VORPLEX_CORPUS_DIR;
  std::vector<std::string> samples =
      vorplex::peer::Rs274xSamples(corpus, {"gerbv/test/inputs", "gerbv/example", "tracespace/gerbers"});
  if (samples.empty()) GTEST_SKIP() << "corpus not present";

  // The import writes its report into the current folder.
  const std::string cwd = vorplex::GetCurrentFolder();
  ASSERT_TRUE(vorplex::SetCurrentFolder(dir_));
  struct Back {
    std::string folder;
    ~Back() { vorplex::SetCurrentFolder(folder); }
  } back{cwd};

  // Import and export one after the other (the document code runs on one
  // thread); the renders run side by side.
  std::vector<Job> jobs;
  for (size_t i = 0; i < samples.size(); ++i)
    jobs.push_back(Export(samples[i], fs::relative(samples[i], corpus).string(), dir_ + "/" + std::to_string(i) + ".gbr"));

  std::atomic<size_t> next{0};
  auto worker = [&]() {
    for (size_t i = next++; i < jobs.size(); i = next++)
      if (jobs[i].note.empty())
        vorplex::peer::CompareGerbvRenders(jobs[i].original, jobs[i].exported, jobs[i].window,
                                           dir_ + "/" + std::to_string(i), &jobs[i]);
  };
  std::vector<std::thread> pool;
  const unsigned n = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
  for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();

  for (const std::string& f :
       vorplex::peer::JudgeRenders(jobs, vorplex::peer::ExportDifferences(), "now renders like the original: take it off the list"))
    ADD_FAILURE() << f;
}

// Drill-chart symbols drawn by a macro of three vector lines 0.0001 in wide
// keep their strokes through the import and the export: gerbv draws the
// export as it draws the original.
TEST_F(PeerRender, HairlineMacroStrokesSurviveTheRoundTrip) {
  if (std::system("command -v gerbv >/dev/null 2>&1") != 0) GTEST_SKIP() << "gerbv not installed";
  if (std::system("command -v compare >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick not installed";
  const std::string cwd = vorplex::GetCurrentFolder();
  ASSERT_TRUE(vorplex::SetCurrentFolder(dir_));
  Job job = Export(std::string(VORPLEX_SOURCE_DIR) + "/tests/gerber/write/thin_macro.gbr", "thin_macro.gbr",
                   dir_ + "/thin.gbr");
  vorplex::SetCurrentFolder(cwd);
  ASSERT_EQ(job.note, "");
  std::string text;
  ASSERT_TRUE(vorplex::ReadFileBytes(job.exported, text));
  size_t strokes = 0;
  for (size_t p = text.find("20,1,0.0001"); p != std::string::npos; p = text.find("20,1,0.0001", p + 1)) ++strokes;
  EXPECT_EQ(strokes, 3u) << text;
  vorplex::peer::CompareGerbvRenders(job.original, job.exported, job.window, dir_ + "/thin", &job);
  EXPECT_GT(job.pixels, 0) << job.note;
  EXPECT_GE(job.differ, 0) << job.note;
  EXPECT_LE(job.differ * 1000, job.pixels) << job.differ << " of " << job.pixels << " pixels differ";
}

}  // namespace
}  // namespace gerberwritetest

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
#include "tests/gerberwrite/write_fixture.h"
#include "tests/peer/peer_samples.h"

namespace gerberwritetest {
namespace {

namespace fs = std::filesystem;
using vorplex::peer::Quote;
using vorplex::peer::RunText;

// Samples whose export gerbv renders differently, with the reason.  Paths
// are relative to the corpus folder.
const std::map<std::string, std::string>& KnownDifferences() {
  // The reader's own differences, and those of this check.
  static const std::map<std::string, std::string> known = [] {
    // Starts from a copy of the reader's shared list. insert leaves an existing key alone, so if a
    // sample is in both lists the reader's reason stands and the one given here is ignored.
    std::map<std::string, std::string> all = vorplex::peer::ReaderDifferences();
    all.insert({
      {"gerbv/example/Mentor-BoardStation/artwork_1.grb",
       "metric coordinates truncated to the check's 0.0001 inch output grid (doubles become integers toward "
       "zero): edges on a pixel border at 300 dpi move by a pixel; the same file truncated so by hand renders "
       "as differently"},
      {"gerbv/example/cslk/cslk.gbx",
       "arc blocks that name I and J before X and Y: the block parser takes the axes in the order X, Y, I, J, "
       "so the arc ends where it starts: a full circle where the file draws part of one"},
      {"gerbv/example/thermal/bpB.GP1",
       "thermal or moire macro primitive approximated by the reader's polygons and circles"},
      {"gerbv/example/uwe/mail.txt",
       "thermal macro of a 29 x 29 pixel image approximated by the reader"},
      {"gerbv/test/inputs/parse_aperture_strtok.1.poc",
       "objects use undefined apertures: the export refuses to run"},
      {"gerbv/test/inputs/test-aperture-circle-flash-1.gbx",
       "aperture with a hole: written as a macro of the same sizes; gerbv rasterises the edges of a macro outline otherwise than those of a standard aperture's hole"},
      {"gerbv/test/inputs/test-aperture-obround-flash-1.gbx",
       "aperture with a hole: written as a macro of the same sizes; gerbv rasterises the edges of a macro outline otherwise than those of a standard aperture's hole"},
      {"gerbv/test/inputs/test-aperture-polygon-flash-1.gbx",
       "rotated polygon apertures with holes: macro outlines with corners at 0.0001 inch, edges off by a pixel"},
      {"gerbv/test/inputs/test-aperture-rectangle-flash-1.gbx",
       "aperture with a hole: written as a macro of the same sizes; gerbv rasterises the edges of a macro outline otherwise than those of a standard aperture's hole"},
      {"tracespace/gerbers/macro-primitives/moire-primitive.gbr",
       "thermal or moire macro primitive approximated by the reader's polygons and circles"},
      {"tracespace/gerbers/macro-primitives/rotated-moire-primitive.gbr",
       "thermal or moire macro primitive approximated by the reader's polygons and circles"},
      {"tracespace/gerbers/macro-primitives/rotated-thermal-primitive.gbr",
       "thermal or moire macro primitive approximated by the reader's polygons and circles"},
      {"tracespace/gerbers/macro-primitives/thermal-primitive.gbr",
       "thermal or moire macro primitive approximated by the reader's polygons and circles"},
      {"tracespace/gerbers/macros/clear-with-moire.gbr",
       "macro with clear parts flashed in clear polarity: gerbv renders the clear parts of the written macro otherwise"},
      {"tracespace/gerbers/macros/clear-with-thermal.gbr",
       "macro with clear parts flashed in clear polarity: gerbv renders the clear parts of the written macro otherwise"},
      {"tracespace/gerbers/pads/circle-with-rect-hole.gbr",
       "aperture with a hole: written as a macro of the same sizes; gerbv rasterises the edges of a macro outline otherwise than those of a standard aperture's hole"},
      {"tracespace/gerbers/pads/obround-with-rect-hole.gbr",
       "aperture with a hole: written as a macro of the same sizes; gerbv rasterises the edges of a macro outline otherwise than those of a standard aperture's hole"},
      {"tracespace/gerbers/pads/polygon-with-rect-hole.gbr",
       "aperture with a hole: written as a macro of the same sizes; gerbv rasterises the edges of a macro outline otherwise than those of a standard aperture's hole"},
      {"tracespace/gerbers/pads/rectangle-with-rect-hole.gbr",
       "aperture with a hole: written as a macro of the same sizes; gerbv rasterises the edges of a macro outline otherwise than those of a standard aperture's hole"},
      {"tracespace/gerbers/strokes/circle-tool-zero-length.gbr",
       "zero-length stroke: the reader makes a flash of it"},
      {"tracespace/gerbers/strokes/rect-tool-zero-length.gbr",
       "zero-length stroke: the reader makes a flash of it"},
    });
    return all;
  }();
  return known;
}

// Carries one sample from the import loop through a render thread to the verdict. The defaults
// describe a sample that was never compared, so one that drops out on the way cannot count as a
// match.
struct Job {
  std::string name;      // relative to the corpus
  std::string original;
  std::string exported;
  std::string window;    // gerbv options for the window
  long pixels = 0;
  long differ = -1;      // -1: no comparison could be made
  // Why there is no comparison. If it is set before the renders start, the worker skips the
  // sample.
  std::string note;
};

// Uses the fixture for its temporary folder and host; the documents under test are made one per
// sample.
class PeerRender : public WriteDocTest {};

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
  // A destructor restores the folder on every way out of the test, including a fatal assertion.
  struct Back {
    std::string folder;
    ~Back() { vorplex::SetCurrentFolder(folder); }
  } back{cwd};

  // Import and export one after the other (the document code runs on one
  // thread); the renders run side by side.
  std::vector<Job> jobs;
  for (size_t i = 0; i < samples.size(); ++i) {
    Job job;
    // This is the key into KnownDifferences, so the entries there must spell the path relative to
    // the corpus in the same way.
    job.name = fs::relative(samples[i], corpus).string();
    job.original = samples[i];
    // Named by index, because samples from different folders may share a file name.
    job.exported = dir_ + "/" + std::to_string(i) + ".gbr";
    auto doc = std::make_unique<vorplex::COrvaneDoc>();
    doc->OnNewDocument();
    doc->m_astrLayerName[1] = samples[i];
    doc->m_bQuickLoad = 1;
    doc->SetNumberFormat(3);
    doc->RunGerberImport();
    // Has to run before the layer's extents are read for the render window below.
    doc->RecalcExtents();
    vorplex::GerberExportOptions o;
    // A refused sample still goes into the list, so that it is judged at the end: it passes if it
    // is a known difference and fails otherwise.
    if (!doc->PrepareGerberExport(o)) {
      job.note = "export refused: objects use undefined apertures";
      jobs.push_back(job);
      continue;
    }
    o.m_nFormat = vorplex::kGerberRs274x;
    o.m_format = vorplex::NumberFormat{};
    o.m_bArcs = 1;
    o.m_bStepRepeat = 1;
    o.m_bSeparate = 0;
    o.m_astrFiles[1] = job.exported;
    for (size_t l = 2; l < o.m_abWrite.size(); ++l) o.m_abWrite[l] = 0;
    o.m_abWrite[1] = 1;
    // Copied before the export runs. Without extents for layer 1 the rectangle is empty and the
    // minimum window below applies.
    const vorplex::CRect r = doc->m_aLayerExtents.size() > 1 ? doc->m_aLayerExtents[1] : vorplex::CRect();
    doc->ExportGerber(o);
    // Emptied so that nothing left in it carries over to the next sample.
    host_.messageAnswers.clear();
    // The window: the extents (mils) with a margin.
    const double w = std::max(0.05, std::abs(r.right - r.left) / 1000.0);
    const double h = std::max(0.05, std::abs(r.bottom - r.top) / 1000.0);
    // Takes the smaller of each pair, so the result does not depend on which way up the rectangle
    // is stored.
    const double left = std::min(r.left, r.right) / 1000.0, bottom = std::min(r.top, r.bottom) / 1000.0;
    const double mx = 0.05 * w + 0.02, my = 0.05 * h + 0.02;
    job.window = vorplex::StrFormat("-O %.4fx%.4f -W %.4fx%.4f", left - mx, bottom - my, w + 2 * mx, h + 2 * my);
    if (!vorplex::FileExists(job.exported)) job.note = "not exported";
    jobs.push_back(job);
  }

  // Hands each index to exactly one thread. No lock is needed for the jobs, since the vector no
  // longer grows and a thread writes only to the job it has claimed.
  std::atomic<size_t> next{0};
  auto worker = [&]() {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      Job& job = jobs[i];
      if (!job.note.empty()) continue;
      const std::string a = dir_ + "/" + std::to_string(i) + "-a.png", b = dir_ + "/" + std::to_string(i) + "-b.png";
      // Both files are drawn with the same window, resolution and colours, so the pictures match
      // in size and can be compared pixel by pixel.
      const std::string render = "gerbv -x png -D 300 -b '#000000' -f '#FFFFFFFF' " + job.window + " -o ";
      // The exit status is not used. A missing picture of the original shows when its size cannot
      // be read, one of the export when compare prints a message in place of a number.
      std::system((render + Quote(a) + " " + Quote(job.original) + " >/dev/null 2>&1").c_str());
      std::system((render + Quote(b) + " " + Quote(job.exported) + " >/dev/null 2>&1").c_str());
      const std::string size = RunText("identify -format '%w %h' " + Quote(a) + " 2>/dev/null");
      long wpx = 0, hpx = 0;
      if (std::sscanf(size.c_str(), "%ld %ld", &wpx, &hpx) != 2) {
        job.note = "no render of the original";
        continue;
      }
      job.pixels = wpx * hpx;
      // compare writes the count to stderr, hence the redirection; "null:" discards the difference
      // picture.
      const std::string ae = RunText("compare -metric AE " + Quote(a) + " " + Quote(b) + " null: 2>&1");
      // Read as a floating-point number because ImageMagick may print large counts with an
      // exponent, which an integer format would cut off at the first digits.
      double d = -1;
      if (std::sscanf(ae.c_str(), "%lf", &d) == 1) {
        job.differ = static_cast<long>(d);
      } else {
        job.note = "compare: " + ae;
      }
      // The pictures go as soon as they are counted, so they do not pile up over a whole corpus.
      std::remove(a.c_str());
      std::remove(b.c_str());
    }
  };
  std::vector<std::thread> pool;
  // hardware_concurrency may return 0 when the number is unknown; the bounds turn that into 2
  // threads and 16 into 8.
  const unsigned n = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
  for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker);
  // The results may be read only after all the threads have ended.
  for (auto& t : pool) t.join();

  int compared = 0, matched = 0;
  for (const Job& job : jobs) {
    // Whole-number form of the 0.1 % limit: of 500,000 pixels 500 may differ, 501 may not. The
    // test for -1 has to come first, since -1 * 1000 would pass as below the limit.
    const bool same = job.differ >= 0 && job.differ * 1000 <= job.pixels;
    if (job.differ >= 0) ++compared;
    if (same) ++matched;
    const auto known = KnownDifferences().find(job.name);
    const std::string figures = vorplex::StrFormat("%ld of %ld pixels", job.differ, job.pixels) +
                                (job.note.empty() ? "" : " (" + job.note + ")");
    if (known != KnownDifferences().end()) {
      std::printf("known difference %s: %s; %s\n", job.name.c_str(), figures.c_str(), known->second.c_str());
      // The list only shrinks: a sample that renders alike leaves it.
      EXPECT_FALSE(same) << job.name << " now renders like the original: take it off the list";
      continue;
    }
    // Outside the list a missing comparison counts as a failure; the message then shows -1 and the
    // note with the cause.
    EXPECT_TRUE(same) << job.name << ": " << figures;
  }
  // Listed samples are included in these counts, so the second number may be smaller than the
  // third-party corpus size while the test passes.
  std::printf("%zu samples, %d compared, %d within 0.1 %%\n", jobs.size(), compared, matched);
}

}  // namespace
}  // namespace gerberwritetest

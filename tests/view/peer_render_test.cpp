// camdrive render draws every RS-274-X sample of the public corpora like
// gerbv: black on white at 300 dpi over the window our picture covers (no
// border), both thresholded, the difference eroded by a 3 x 3 square
// (edges that differ by a pixel drop out), at most 0.1 % of the pixels
// left.  Samples
// that differ for a known reason are listed with it; a listed sample that
// starts to match fails, so that the list only shrinks.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/draw/bitmap.h"
#include "platform/format.h"
#include "platform/paths.h"
#include "tests/peer/peer_samples.h"
#include "tests/peer/render_compare.h"

namespace vorplex {
namespace {

namespace fs = std::filesystem;
using peer::ErodedDifference;
using peer::Quote;
using peer::ReadBmp;
using peer::RunText;

// Maps a sample's path, relative to the corpus folder, to the reason why it differs. The keys must
// be spelled like Job::name to be found. The map is built on the first call and shared afterwards.
const std::map<std::string, std::string>& KnownDifferences() {
  // The reader's own differences, and those of this check.
  static const std::map<std::string, std::string> known = [] {
    std::map<std::string, std::string> all = peer::ReaderDifferences();
    // insert does not overwrite: a sample already listed among the reader's differences keeps the
    // reason given there.
    all.insert({
      {"gerbv/example/amacro-ref/1.grb",
       "thermal or moire macro primitive approximated by the reader's polygons and circles"},
      {"gerbv/example/jj/l1-3.grb",
       "the painters draw each shape with a one-pixel outline pen: gaps of two pixels or less between tracks close"},
      {"gerbv/example/jj/l1-orig.grb",
       "the painters draw each shape with a one-pixel outline pen: gaps of two pixels or less between tracks close"},
      {"gerbv/example/numpres/numpres.pcb.output_componentmask.grb",
       "negative image (%IPNEG) of a layer without polarity passes: the painters fill a negative layer with its colour only when it has passes, so the layer comes out inverted"},
      {"gerbv/example/numpres/numpres.pcb.output_soldermask.grb",
       "negative image (%IPNEG) of a layer without polarity passes: the painters fill a negative layer with its colour only when it has passes, so the layer comes out inverted"},
      {"gerbv/example/polarity/6_vbat.gbr",
       "negative image (%IPNEG) of a layer without polarity passes: the painters fill a negative layer with its colour only when it has passes, so the layer comes out inverted"},
      {"gerbv/example/protel-pnp/SE_SG_IF_V2.GTO",
       "the painters draw each shape with a one-pixel outline pen: gaps of two pixels or less between tracks close"},
      {"gerbv/example/uwe/mail.txt",
       "nothing drawn: the reader makes no objects of the file"},
      {"gerbv/test/inputs/parse_aperture_strtok.1.poc",
       "gerbv draws no picture of the file"},
      {"gerbv/test/inputs/test-image-polarity-1.gbx",
       "negative image (%IPNEG) of a layer without polarity passes: the painters fill a negative layer with its colour only when it has passes, so the layer comes out inverted"},
      {"gerbv/test/inputs/test-include-file-1.gbx",
       "nothing drawn: include files (%IF) are not read"},
      {"tracespace/gerbers/macros/clear-with-moire.gbr",
       "macro with clear parts flashed in clear polarity: the reader's clear parts differ from gerbv's"},
      {"tracespace/gerbers/macros/clear-with-multiple-exposures.gbr",
       "macro with clear parts flashed in clear polarity: the reader's clear parts differ from gerbv's"},
      {"tracespace/gerbers/step-repeats/multi-polarity-over-existing.gbr",
       "step and repeat: the painters draw the objects once; the copies belong to the step-and-repeat preview"},
      {"tracespace/gerbers/step-repeats/multi-polarity-over-self.gbr",
       "step and repeat: the painters draw the objects once; the copies belong to the step-and-repeat preview"},
    });
    return all;
  }();
  return known;
}

// One sample and its result. A differ of -1 means that no comparison took place, and note then
// says which step failed; otherwise pixels is the total that differ is measured against.
struct Job {
  std::string name;
  std::string path;
  long pixels = 0;
  long differ = -1;
  std::string note;
};

TEST(PeerRender, RenderMatchesGerbv) {
  // The shell's exit status tells whether the program is on the path. A machine without the tools
  // skips the test and does not fail it.
  if (std::system("command -v gerbv >/dev/null 2>&1") != 0) GTEST_SKIP() << "gerbv not installed";
  if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick not installed";
  const std::string corpus = VORPLEX_CORPUS_DIR;
  std::vector<std::string> samples = peer::Rs274xSamples(corpus, {"gerbv", "tracespace/gerbers"});
  // VORPLEX_PEER_ONLY=<part of a path> limits the run to matching samples.
  if (const char* only = std::getenv("VORPLEX_PEER_ONLY"))
    samples.erase(std::remove_if(samples.begin(), samples.end(),
                                 [only](const std::string& s) { return s.find(only) == std::string::npos; }),
                  samples.end());
  if (samples.empty()) GTEST_SKIP() << "corpus not present";
  // mkdtemp writes the chosen name over the six X's, so the template has to be a writable array
  // and not a string literal.
  char tmpl[] = "/tmp/vorplex-peer-render-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;

  // The list is complete before a thread starts. It does not grow afterwards, so the references
  // the workers take into it stay valid.
  std::vector<Job> jobs;
  for (const std::string& s : samples) {
    Job job;
    job.name = fs::relative(s, corpus).string();
    job.path = s;
    jobs.push_back(job);
  }
  std::atomic<size_t> next{0};
  auto worker = [&]() {
    // Each next++ hands out an index once, whichever thread asks. With five jobs the three threads
    // take 0, 1 and 2 first, then 3 and 4, and stop on getting 5 or more. A worker writes to its
    // own job alone, so no lock is needed.
    for (size_t i = next++; i < jobs.size(); i = next++) {
      Job& job = jobs[i];
      // Files are named by index because a sample's name contains slashes and cannot serve as a
      // file name.
      const std::string base = dir + "/" + std::to_string(i);
      // Each render runs in a folder of its own, with a profile of its own:
      // the import writes its report into the current folder and its
      // settings into the profile.
      const std::string sub = base + "-run";
      fs::create_directories(sub);
      const std::string ours = base + "-a.bmp", peer = base + "-b.png", peerBmp = base + "-b.bmp";
      // The folder and the profile variable are set within the shell command. Changing them in
      // this process would affect the other threads as well.
      const std::string text = RunText("cd " + Quote(sub) + " && XDG_CONFIG_HOME=" + Quote(sub) + " " + Quote(VORPLEX_CAMDRIVE) + " render " +
                                       Quote(job.path) + " --mono --dpi 300 --out " + Quote(ours) + " 2>/dev/null");
      double l = 0, b = 0, w = 0, h = 0;
      const size_t at = text.find("window ");
      // All four numbers must be read, since gerbv is given exactly this window; with fewer there
      // is nothing to compare. The folder left behind here goes with the whole temporary folder at
      // the end.
      if (at == std::string::npos || std::sscanf(text.c_str() + at, "window %lf %lf %lf %lf", &l, &b, &w, &h) != 4) {
        job.note = "no render of ours";
        continue;
      }
      const std::string window = StrFormat("-O %.6fx%.6f -W %.6fx%.6f", l, b, w, h);
      // The exit status is not looked at. If gerbv fails, its picture is missing, and reading the
      // bitmap below reports that.
      std::system(("gerbv -x png -B 0 -D 300 -b '#FFFFFF' -f '#000000FF' " + window + " -o " + Quote(peer) + " " +
                   Quote(job.path) + " >/dev/null 2>&1")
                      .c_str());
      // Flattening on white replaces transparent parts of the PNG with the paper's colour, and
      // BMP3 is a plain form for ReadBmp to load.
      std::system(("convert " + Quote(peer) + " -background white -flatten BMP3:" + Quote(peerBmp) +
                   " >/dev/null 2>&1")
                      .c_str());
      CBitmap a, bb;
      if (!ReadBmp(ours, &a)) {
        job.note = "our bitmap unreadable";
      } else if (!ReadBmp(peerBmp, &bb)) {
        job.note = "no render of gerbv";
      } else {
        // Returns the number of pixels that still differ after the erosion and stores the number
        // compared in job.pixels.
        job.differ = ErodedDifference(a, bb, &job.pixels);
      }
      // With VORPLEX_PEER_KEEP set, the pictures stay for a look at what differs.
      if (std::getenv("VORPLEX_PEER_KEEP")) continue;
      fs::remove_all(sub);
      std::remove(ours.c_str());
      std::remove(peer.c_str());
      std::remove(peerBmp.c_str());
    }
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < 3; ++t) pool.emplace_back(worker);
  // The results may be read once all the workers have ended. The workers make no test assertions
  // themselves; they leave notes in their jobs.
  for (auto& t : pool) t.join();
  if (!std::getenv("VORPLEX_PEER_KEEP")) fs::remove_all(dir);
  else std::printf("pictures kept in %s\n", dir.c_str());

  // Failures are added one by one and do not end the test, so a single run names all the samples
  // that need attention.
  for (const std::string& f : peer::JudgeRenders(jobs, KnownDifferences(), "now matches gerbv: take it off the list"))
    ADD_FAILURE() << f;
}

}  // namespace
}  // namespace vorplex

// The transform workers on the boards of the public corpus: every layer
// turned by 90 degrees through the view and written as RS-274-X renders in
// gerbv like the original's render turned by ImageMagick; four turns, two
// mirrors and a scale up and down again give the objects back within
// 2 micro-inches on apertures of the same shape and size.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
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
#include "tests/peer/peer_samples.h"
#include "tests/view/view_fixture.h"
#include "view/selection.h"

namespace vorplex {
namespace {

namespace fs = std::filesystem;
using peer::Quote;
using peer::RunText;

// What an object is, with its aperture by shape and size rather than by
// D-code.
struct Snapshot {
  int kind = 0, layer = 0;
  std::string shape;
  double sizeX = 0.0, sizeY = 0.0;
  std::vector<double> coords;  // flash centre, or every vertex (micro-inches)
};

struct Job {
  std::string name;
  std::string original, turned;
  std::string window;  // gerbv's window, the same for both renders
  long pixels = 0;
  long raw = -1;     // pixels that differ at all
  long differ = -1;  // pixels lit in one render and more than a pixel from anything lit in the other
  long wrong = -1;   // the same against the original turned the wrong way
  double lit = 0.0;  // the share of drawn pixels in the turned render
  std::string note;
};

// The pixels lit in render `lit` that lie more than a pixel from every
// pixel lit in render `other`.  gerbv rounds each edge to the pixel grid
// toward one corner, so an edge of the turned render may land a pixel
// beside the same edge turned by ImageMagick; anything further is a
// difference of the objects.
long BeyondAPixel(const std::string& lit, const std::string& other) {
  const std::string cmd = "convert " + Quote(lit) + " -colorspace Gray \\( " + Quote(other) +
                          " -colorspace Gray -morphology Dilate Square:1 -negate \\) -compose darken -composite "
                          "-threshold 50% -format '%[fx:round(mean*w*h)]' info: 2>/dev/null";
  long n = -1;
  return std::sscanf(RunText(cmd).c_str(), "%ld", &n) == 1 ? n : -1;
}

class TransformPeer : public ViewTest {
 protected:
  void Import(const std::string& file) {
    view_.reset();
    doc_ = std::make_unique<COrvaneDoc>();
    doc_->OnNewDocument();
    doc_->m_astrLayerName[1] = file;
    doc_->m_anLayerHidden[1] = 0;
    doc_->m_bQuickLoad = 1;
    doc_->SetNumberFormat(3);
    doc_->RunGerberImport();
    doc_->m_bQuickLoad = 0;
    doc_->RecalcExtents();
  }
  // The live objects in list order: what each worker takes as the selection.
  void All(BeamList& list) {
    list.RemoveAll();
    for (COrvaneBeam* p : doc_->m_listBeams) list.AddTail(p);
  }
  std::vector<Snapshot> Snap() {
    std::vector<Snapshot> out;
    for (const COrvaneBeam* p : doc_->m_listBeams) {
      Snapshot s;
      s.kind = p->m_nKind;
      s.layer = p->m_nLayer;
      const int slot = ApertureSlotOfDcode(p->m_nDcode);
      if (slot >= 0) {
        s.shape = doc_->m_astrApertureShape[static_cast<size_t>(slot)];
        s.sizeX = doc_->m_pApertureSize[static_cast<size_t>(slot)].x;
        s.sizeY = doc_->m_pApertureSize[static_cast<size_t>(slot)].y;
      }
      if (p->m_nVertices == 0) {
        s.coords = {p->m_dX, p->m_dY};
      } else {
        for (int i = 0; i < p->m_nVertices; ++i) {
          s.coords.push_back(p->m_pVertices[i].m_dX);
          s.coords.push_back(p->m_pVertices[i].m_dY);
        }
      }
      out.push_back(std::move(s));
    }
    return out;
  }
};

TEST_F(TransformPeer, TurnedBoardsRenderLikeTheTurnedOriginalAndRoundTripsComeBack) {
  if (std::system("command -v gerbv >/dev/null 2>&1") != 0) GTEST_SKIP() << "gerbv not installed";
  if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick not installed";
  const std::string corpus = VORPLEX_CORPUS_DIR;
  const std::vector<std::string> samples = peer::Rs274xSamples(corpus, {"tracespace/boards"});
  if (samples.empty()) GTEST_SKIP() << "corpus not present";
  const std::string cwd = GetCurrentFolder();
  ASSERT_TRUE(SetCurrentFolder(dir_));
  struct Back {
    std::string folder;
    ~Back() { SetCurrentFolder(folder); }
  } back{cwd};

  std::vector<Job> jobs;
  size_t roundTrips = 0;
  double worst = 0.0;
  for (size_t i = 0; i < samples.size(); ++i) {
    Job job;
    job.name = fs::relative(samples[i], corpus).string();
    job.original = samples[i];
    job.turned = dir_ + "/" + std::to_string(i) + "-turned.gbr";
    Import(samples[i]);
    COrvaneView& v = View();
    const CRect r = Normalised(doc_->m_aLayerExtents[1]);
    // A square window about the centre of the turn, on a grid of 10 mils
    // (3 pixels at 300 dpi): the turn maps it onto itself, and gerbv's
    // border around it is the same on every side, so the turned render's
    // pixels are the render's pixels turned.
    auto up = [](double mils) { return std::ceil(mils / 10.0) * 10.0; };
    const double cx = std::floor((r.left + r.right) / 20.0) * 10.0, cy = std::floor((r.top + r.bottom) / 20.0) * 10.0;
    const double half = up(std::max({cx - r.left, r.right - cx, cy - r.top, r.bottom - cy}) + 50);
    // The files hold the document's points plus its origin (mils).
    const double ox = doc_->m_dOriginX, oy = doc_->m_dOriginY;
    job.window = StrFormat("-O %.2fx%.2f -W %.2fx%.2f", (cx - half + ox) / 1000, (cy - half + oy) / 1000,
                           2 * half / 1000, 2 * half / 1000);
    const std::vector<Snapshot> before = Snap();
    // Each step on its way moves the objects (the round trip proves
    // nothing if a step leaves them): the farthest a point went.
    auto moved = [&](const std::vector<Snapshot>& now) {
      double far = 0.0;
      for (size_t k = 0; k < now.size() && k < before.size(); ++k)
        for (size_t c = 0; c < now[k].coords.size() && c < before[k].coords.size(); ++c)
          far = std::max(far, std::fabs(now[k].coords[c] - before[k].coords[c]));
      return far;
    };
    BeamList list;
    All(list);
    v.RotateObjectsBy(list, cx, cy, 90.0);
    EXPECT_GT(moved(Snap()), 100000.0) << job.name << " turned";
    doc_->RecalcExtents();
    if (!ExportLayerOne(*doc_, job.turned)) job.note = "export refused";
    jobs.push_back(job);

    // Round trips: three more turns, two mirrors about x = cx, 200 % and 50 %.
    for (int k = 0; k < 3; ++k) {
      All(list);
      v.RotateObjectsBy(list, cx, cy, 90.0);
    }
    for (int k = 0; k < 2; ++k) {
      All(list);
      host_.messageAnswers.push_back(ui::IDYES);  // delete the old objects
      v.MirrorObjects(list, cx, cy, cx, cy + 1000.0);
      if (k == 0) {
        EXPECT_GT(moved(Snap()), 100000.0) << job.name << " mirrored";
      }
    }
    All(list);
    v.ScaleObjectsBy(list, cx, cy, 2.0, true);
    EXPECT_GT(moved(Snap()), 100000.0) << job.name << " scaled";
    All(list);
    v.ScaleObjectsBy(list, cx, cy, 0.5, true);
    const std::vector<Snapshot> after = Snap();
    ASSERT_EQ(after.size(), before.size()) << job.name;
    for (size_t k = 0; k < before.size(); ++k) {
      const Snapshot &a = before[k], &b = after[k];
      EXPECT_EQ(a.kind, b.kind) << job.name << " object " << k;
      EXPECT_EQ(a.layer, b.layer) << job.name << " object " << k;
      EXPECT_EQ(a.shape, b.shape) << job.name << " object " << k;
      EXPECT_EQ(a.sizeX, b.sizeX) << job.name << " object " << k;
      EXPECT_EQ(a.sizeY, b.sizeY) << job.name << " object " << k;
      ASSERT_EQ(a.coords.size(), b.coords.size()) << job.name << " object " << k;
      for (size_t c = 0; c < a.coords.size(); ++c) worst = std::max(worst, std::fabs(a.coords[c] - b.coords[c]));
    }
    ++roundTrips;
  }
  EXPECT_LE(worst, 2.0);
  std::printf("%zu layers: round trips within %.6f micro-inches\n", roundTrips, worst);

  std::atomic<size_t> next{0};
  auto worker = [&]() {
    for (size_t i = next++; i < jobs.size(); i = next++) {
      Job& job = jobs[i];
      if (!job.note.empty()) continue;
      const std::string stem = dir_ + "/" + std::to_string(i);
      const std::string a = stem + "-a.png", a90 = stem + "-a90.png", b = stem + "-b.png";
      const std::string render = "gerbv -x png -D 300 -b '#000000' -f '#FFFFFFFF' ";
      std::system((render + job.window + " -o " + Quote(a) + " " + Quote(job.original) + " >/dev/null 2>&1").c_str());
      std::system((render + job.window + " -o " + Quote(b) + " " + Quote(job.turned) + " >/dev/null 2>&1").c_str());
      // ImageMagick turns clockwise for positive angles.
      const std::string a270 = stem + "-a270.png";
      std::system(("convert " + Quote(a) + " -rotate -90 " + Quote(a90) + " >/dev/null 2>&1").c_str());
      std::system(("convert " + Quote(a) + " -rotate 90 " + Quote(a270) + " >/dev/null 2>&1").c_str());
      long w = 0, h = 0;
      if (std::sscanf(RunText("identify -format '%w %h' " + Quote(a90) + " 2>/dev/null").c_str(), "%ld %ld", &w, &h) != 2) {
        job.note = "no render of the original";
        continue;
      }
      job.pixels = w * h;
      job.lit = std::atof(RunText("convert " + Quote(b) + " -format '%[fx:mean]' info: 2>/dev/null").c_str());
      double d = -1;
      const std::string ae = RunText("compare -metric AE " + Quote(a90) + " " + Quote(b) + " null: 2>&1");
      if (std::sscanf(ae.c_str(), "%lf", &d) == 1) job.raw = static_cast<long>(d);
      else job.note = "compare: " + ae;
      job.differ = BeyondAPixel(a90, b) + BeyondAPixel(b, a90);
      job.wrong = BeyondAPixel(a270, b) + BeyondAPixel(b, a270);
      for (const std::string& f : {a, a90, a270, b}) std::remove(f.c_str());
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < 4; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();

  int matched = 0, told = 0;
  for (const Job& job : jobs) {
    const bool same = job.differ >= 0 && job.differ * 1000 <= job.pixels;
    matched += same;
    EXPECT_GT(job.lit, 0.0) << job.name << ": the turned render is blank";
    told += job.wrong > 10 * job.differ + 100;
    std::printf("%s: %ld of %ld pixels differ beyond a pixel (%ld at all, %ld for the wrong turn), %.1f %% drawn%s\n",
                job.name.c_str(), job.differ, job.pixels, job.raw, job.wrong, 100.0 * job.lit,
                job.note.empty() ? "" : (" (" + job.note + ")").c_str());
    EXPECT_TRUE(same) << job.name << ": " << job.differ << " of " << job.pixels << " pixels " << job.note;
  }
  std::printf("%zu layers turned, %d within 0.1 %% of pixels, %d tell a turn the wrong way\n", jobs.size(), matched,
              told);
  // The check can tell: a turn the wrong way differs on all but the
  // layers that look the same both ways (a plain board outline).
  EXPECT_GE(told * 10, static_cast<int>(jobs.size()) * 9);
}

}  // namespace
}  // namespace vorplex

// The transform workers on the boards of the public corpus: every layer
// turned by 90 degrees through the view and written as RS-274-X renders in
// gerbv like the original's render turned by ImageMagick; four turns, two
// mirrors and a scale up and down again give the objects back within
// 2 micro-inches on apertures of the same shape and size.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "gerber/gerbexport.h"
#include "gerber/numformat.h"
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
  std::string window, turnedWindow;
  long pixels = 0;
  long differ = -1;
  std::string note;
};

class TransformPeer : public ViewTest {
 protected:
  void Import(const std::string& file) {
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
  // RS-274-X of layer 1; false when the export refuses.
  bool Export(const std::string& path) {
    GerberExportOptions o;
    if (!doc_->PrepareGerberExport(o)) return false;
    o.m_nFormat = kGerberRs274x;
    o.m_format = NumberFormat{};
    o.m_bArcs = 1;
    o.m_bStepRepeat = 1;
    o.m_bSeparate = 0;
    o.m_astrFiles[1] = path;
    for (size_t l = 2; l < o.m_abWrite.size(); ++l) o.m_abWrite[l] = 0;
    o.m_abWrite[1] = 1;
    doc_->ExportGerber(o);
    host_.messageAnswers.clear();
    return FileExists(path);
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
    // Everything on a grid of 10 mils (0.01 inch, 3 pixels at 300 dpi), so
    // that the turned window's pixels are the turned pixels.
    auto down = [](double mils) { return std::floor(mils / 10.0) * 10.0; };
    auto up = [](double mils) { return std::ceil(mils / 10.0) * 10.0; };
    const double x0 = down(r.left - 50), y0 = down(r.top - 50), x1 = up(r.right + 50), y1 = up(r.bottom + 50);
    const double cx = down((x0 + x1) / 2), cy = down((y0 + y1) / 2);
    job.window = StrFormat("-O %.2fx%.2f -W %.2fx%.2f", x0 / 1000, y0 / 1000, (x1 - x0) / 1000, (y1 - y0) / 1000);
    // (x, y) turned by 90 about c: (cx - (y - cy), cy + (x - cx)).
    job.turnedWindow = StrFormat("-O %.2fx%.2f -W %.2fx%.2f", (cx + cy - y1) / 1000, (cy - cx + x0) / 1000,
                                 (y1 - y0) / 1000, (x1 - x0) / 1000);
    const std::vector<Snapshot> before = Snap();
    BeamList list;
    All(list);
    v.RotateObjectsBy(list, cx, cy, 90.0);
    doc_->RecalcExtents();
    if (!Export(job.turned)) job.note = "export refused";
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
    }
    All(list);
    v.ScaleObjectsBy(list, cx, cy, 2.0, true);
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
      std::system((render + job.turnedWindow + " -o " + Quote(b) + " " + Quote(job.turned) + " >/dev/null 2>&1").c_str());
      // ImageMagick turns clockwise for positive angles.
      std::system(("convert " + Quote(a) + " -rotate -90 " + Quote(a90) + " >/dev/null 2>&1").c_str());
      long w = 0, h = 0;
      if (std::sscanf(RunText("identify -format '%w %h' " + Quote(a90) + " 2>/dev/null").c_str(), "%ld %ld", &w, &h) != 2) {
        job.note = "no render of the original";
        continue;
      }
      job.pixels = w * h;
      double d = -1;
      const std::string ae = RunText("compare -metric AE " + Quote(a90) + " " + Quote(b) + " null: 2>&1");
      if (std::sscanf(ae.c_str(), "%lf", &d) == 1) job.differ = static_cast<long>(d);
      else job.note = "compare: " + ae;
      for (const std::string& f : {a, a90, b}) std::remove(f.c_str());
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < 4; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();

  int matched = 0;
  for (const Job& job : jobs) {
    const bool same = job.differ >= 0 && job.differ * 1000 <= job.pixels;
    matched += same;
    std::printf("%s: %ld of %ld pixels%s\n", job.name.c_str(), job.differ, job.pixels,
                job.note.empty() ? "" : (" (" + job.note + ")").c_str());
    EXPECT_TRUE(same) << job.name << ": " << job.differ << " of " << job.pixels << " pixels " << job.note;
  }
  std::printf("%zu layers turned, %d within 0.1 %% of pixels\n", jobs.size(), matched);
}

}  // namespace
}  // namespace vorplex

// Edit > Offset by 0.01 inch to both sides of the board outline of every
// board of the tracespace corpus (its loose segments joined first) against
// Shapely's mitred buffer of the same polygon: the symmetric difference of
// the two must stay under 0.5 % of the outline's area.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/format.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "tests/peer/peer_samples.h"
#include "tests/view/view_fixture.h"

namespace vorplex {
namespace {

namespace fs = std::filesystem;

// Reads "name side" and three rings (original, ours) per line group from
// the file given, prints one line per case: name side ratio.
constexpr const char* kScript = R"PY(
import sys
from shapely.geometry import Polygon
from shapely.validation import make_valid
def ring(text):
    v = [float(t) for t in text.split()]
    return [(v[i], v[i + 1]) for i in range(0, len(v), 2)]
lines = open(sys.argv[1]).read().split('\n')
for k in range(0, len(lines) - 2, 3):
    name, side = lines[k].split()
    orig = ring(lines[k + 1])
    ours = Polygon(ring(lines[k + 2]))
    area2 = sum(orig[i][0] * orig[(i + 1) % len(orig)][1] - orig[(i + 1) % len(orig)][0] * orig[i][1]
                for i in range(len(orig)))
    poly = Polygon(orig)
    # Left of the direction of travel is inside a counter-clockwise ring.
    d = 10000.0 if (area2 > 0) == (side == '-1') else -10000.0
    peer = make_valid(poly.buffer(d, join_style=2, mitre_limit=10.0))
    diff = make_valid(ours).symmetric_difference(peer).area
    print(name, side, diff / poly.area)
)PY";

class OffsetPeer : public ViewTest {};

// Writes all vertices on a single line as "x y x y ...", the form the script's ring() splits into
// pairs; the trailing blank does no harm there. A line break inside would upset the script's three
// lines per case.
std::string Ring(const COrvaneBeam* p) {
  std::string s;
  for (int i = 0; i < p->m_nVertices; ++i) s += StrFormat("%.1f %.1f ", p->m_pVertices[i].m_dX, p->m_pVertices[i].m_dY);
  return s;
}

// Collects the outline files, imports and offsets each one to both sides, writes the ring pairs to
// a text file and lets the script work out the differences. Missing Shapely or a missing corpus
// skips the test instead of failing it.
TEST_F(OffsetPeer, OffsetOfEveryBoardOutlineMatchesShapelysMitredBuffer) {
  if (std::system("/usr/bin/python3 -c 'import shapely' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3-shapely not installed";
  const std::string boards = std::string(VORPLEX_CORPUS_DIR) + "/tracespace/boards";
  std::vector<fs::path> outlines;
  std::error_code ec;
  // With the error code, a missing folder gives an empty loop instead of an exception, and the
  // empty list then leads to the skip below.
  for (const auto& board : fs::directory_iterator(boards, ec)) {
    std::ifstream manifest(board.path() / "manifest.json");
    // A folder without a manifest gives empty text, so the search below finds nothing and the
    // folder is passed over.
    const std::string text((std::istreambuf_iterator<char>(manifest)), std::istreambuf_iterator<char>());
    // The layer whose entry says "outline".
    const size_t at = text.find("\"outline\"");
    if (at == std::string::npos) continue;
    // Searches backwards from the "outline" entry for the nearest "name" key before it, so the
    // name has to precede the type within the entry.
    const size_t name = text.rfind("\"name\"", at);
    if (name == std::string::npos) continue;
    // q1 is the opening quote after the colon and q2 the closing one; "name": "edge.gbr" yields
    // edge.gbr.
    const size_t q1 = text.find('"', text.find(':', name) + 1), q2 = text.find('"', q1 + 1);
    outlines.push_back(board.path() / text.substr(q1 + 1, q2 - q1 - 1));
  }
  if (outlines.empty()) GTEST_SKIP() << "corpus not present";
  const std::string cwd = GetCurrentFolder();
  SetCurrentFolder(dir_);
  // 0.01 inch is 10 mils, or 10000 in the vertices' thousandths of a mil. That is the fixed
  // distance in the script, so the two must change together.
  WriteProfileString("Offset", "Distance", "0.01");
  std::string cases;
  for (const fs::path& file : outlines) {
    // A new document for each board, so no object of the previous one can be taken for the
    // outline.
    doc_ = std::make_unique<COrvaneDoc>();
    doc_->OnNewDocument();
    doc_->m_astrLayerName[1] = file.string();
    doc_->m_bQuickLoad = 1;
    doc_->SetNumberFormat(3);
    doc_->RunGerberImport();
    // Joining gets a list of its own holding the paths with at least two vertices; single-point
    // objects cannot form a chain.
    BeamList paths;
    for (COrvaneBeam* p : doc_->m_listBeams)
      if (p->m_nVertices >= 2) paths.AddTail(p);
    doc_->m_listAdded.RemoveAll();
    doc_->JoinBoundaries(&paths, 2000.0, true);
    // The outline: the closed path enclosing the largest area (a chain
    // that runs out and back along itself encloses none).
    COrvaneBeam* outline = nullptr;
    double best = 0.0;
    for (COrvaneBeam* p : doc_->m_listBeams) {
      if (!doc_->IsPolylineClosed(p)) continue;
      // Shoelace sum, twice the signed area. It does not wrap round from the last vertex to the
      // first, which is enough when a closed path repeats its start at the end. The sign tells the
      // direction, hence fabs for the comparison.
      double a2 = 0.0;
      for (int i = 0; i + 1 < p->m_nVertices; ++i)
        a2 += p->m_pVertices[i].m_dX * p->m_pVertices[i + 1].m_dY - p->m_pVertices[i + 1].m_dX * p->m_pVertices[i].m_dY;
      if (std::fabs(a2) > best) best = std::fabs(a2), outline = p;
    }
    const std::string name = file.parent_path().filename().string();
    // A board without an outline fails but does not stop the others; the count at the end will
    // then fall short as well.
    if (!outline) {
      ADD_FAILURE() << name << ": no closed outline after joining";
      continue;
    }
    for (int side : {1, -1}) {
      COrvaneView& v = View();
      v.m_SelectList.AddTail(outline);
      v.OffsetObjects(v.m_SelectList, side);
      if (v.m_CreatedList.IsEmpty()) {
        ADD_FAILURE() << name << " side " << side << ": no offset";
      } else {
        // One group of three lines: name and side, original ring, offset ring. It is written
        // before the undo below, which takes the created object back.
        cases += name + " " + std::to_string(side) + "\n" + Ring(outline) + "\n" + Ring(v.m_CreatedList.GetHead()) + "\n";
      }
      // Undoing the offset and dropping the view lets the other side start from the same outline,
      // with no selection carried over.
      v.OnEditUndo();
      view_.reset();
    }
  }
  SetCurrentFolder(cwd);
  const std::string data = dir_ + "/cases.txt", script = dir_ + "/compare.py";
  // Both streams are temporaries, so the files are flushed and closed before the script is
  // started.
  std::ofstream(data) << cases;
  std::ofstream(script) << kScript;
  // Error output is merged in, so a Python traceback reaches the loop below, fails to parse and is
  // reported as a failure.
  const std::string out = peer::RunText("/usr/bin/python3 " + peer::Quote(script) + " " + peer::Quote(data) + " 2>&1");
  std::printf("%s", out.c_str());
  int compared = 0;
  size_t at = 0;
  while (at < out.size()) {
    const size_t end = out.find('\n', at);
    // Copes with a last line that has no newline: the rest is taken and the position moves to the
    // end, which stops the loop.
    const std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? out.size() : end + 1;
    char name[128] = {};
    int side = 0;
    double ratio = -1;
    // The width of 127 leaves room for the terminating zero in name.
    if (std::sscanf(line.c_str(), "%127s %d %lf", name, &side, &ratio) != 3) {
      ADD_FAILURE() << "peer: " << line;
      continue;
    }
    ++compared;
    EXPECT_LT(ratio, 0.005) << name << " side " << side;
  }
  // Two sides for each outline. This catches a script that stopped early or printed nothing, which
  // the loop alone would let pass.
  EXPECT_EQ(compared, 2 * static_cast<int>(outlines.size()));
}

}  // namespace
}  // namespace vorplex

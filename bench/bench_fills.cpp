// Filling a 10 x 10 inch board outline with 0.01 inch tracks: the first
// ring and scan lines, the snake, and the full set of rings; a round board
// (two arcs) for the scan over a curved region; a flash grid for venting.
#include <benchmark/benchmark.h>

#include <memory>

#include "document/orvanedoc.h"

namespace vorplex {
namespace {

constexpr int kBoard = 10000000;  // micro-inch

struct Board {
  // The document holds the outline and the fill's objects; outline only points into it and stays
  // valid because Clear passes over it.
  std::unique_ptr<COrvaneDoc> doc = std::make_unique<COrvaneDoc>();
  COrvaneBeam* outline = nullptr;
  explicit Board(bool round) {
    doc->OnNewDocument();
    // The call yields an aperture's index, and the D-code that the drawing calls take is that
    // index plus 10.
    const int d = doc->FindOrAddAperture(true, 0, "Round", 0.002, 0.002, 0) + 10;
    if (round) {
      doc->PushVertex(kBoard / 2, kBoard / 2, 0, 0.0, 0);
      // The second point lies on the circle, 5,000,000 from the centre, so the round board just
      // touches the sides of the square one.
      doc->PushVertex(kBoard, kBoard / 2, 1, 0.0, 0);
      outline = doc->AddCircleFromCenter(d, 1);
    } else {
      doc->PushVertex(0, 0, 0, 0.0, 0);
      doc->PushVertex(kBoard, 0, 1, 0.0, 0);
      doc->PushVertex(kBoard, kBoard, 1, 0.0, 0);
      doc->PushVertex(0, kBoard, 1, 0.0, 0);
      // The first corner is given again to close the square, with 2 marking the last vertex.
      doc->PushVertex(0, 0, 2, 0.0, 0);
      outline = doc->CommitEditBuffer(d, 1);
    }
  }
  // Frees what the last fill made.
  void Clear() {
    // The objects are gathered in a separate list first, so that the document's list does not
    // change while it is being walked.
    BeamList made;
    for (COrvaneBeam* b : doc->m_listBeams)
      if (b != outline) made.AddTail(b);
    doc->DeleteBeamsFromList(made);
    doc->m_listAdded.RemoveAll();
    doc->DeleteBeamList(doc->m_listDeleted);
  }
};

void RunFill(benchmark::State& state, bool round, bool singleOffset, bool snake) {
  Board board(round);
  BeamList noHoles;
  size_t objects = 0;
  for (auto _ : state) {
    // The width is in inches, unlike the outline's micro-inch coordinates.
    board.doc->VectorFill(board.outline, 0.01, 0, singleOffset, true, snake, &noHoles, false);
    state.PauseTiming();
    // One is taken off for the outline, and the count must come before Clear. Clearing between
    // passes keeps every fill starting from the bare outline.
    objects = static_cast<size_t>(board.doc->m_listBeams.GetCount() - 1);
    board.Clear();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
}

void BM_VectorFillScan(benchmark::State& state) { RunFill(state, false, true, false); }
BENCHMARK(BM_VectorFillScan)->Unit(benchmark::kMillisecond);

// Differs from the scan above only in the snake flag, so the two times can be compared directly.
void BM_VectorFillSnake(benchmark::State& state) { RunFill(state, false, true, true); }
BENCHMARK(BM_VectorFillSnake)->Unit(benchmark::kMillisecond);

void BM_VectorFillRings(benchmark::State& state) { RunFill(state, false, false, false); }
BENCHMARK(BM_VectorFillRings)->Unit(benchmark::kMillisecond);

// The circle covers about 78.5 square inches against the square's 100, so fewer objects are to be
// expected than from the square scan.
void BM_VectorFillRoundScan(benchmark::State& state) { RunFill(state, true, true, false); }
BENCHMARK(BM_VectorFillRoundScan)->Unit(benchmark::kMillisecond);

void BM_FlashGrid(benchmark::State& state) {
  Board board(false);
  // The flash aperture is set up before the loop, so only the placing of flashes is timed.
  const int d = board.doc->FindOrAddAperture(true, 0, "Round", 0.05, 0.05, 0) + 10;
  size_t objects = 0;
  for (auto _ : state) {
    board.doc->FillRegionWithFlashes(board.outline, nullptr, 1, d, 100, 100, 0, 0);
    state.PauseTiming();
    objects = static_cast<size_t>(board.doc->m_listBeams.GetCount() - 1);
    board.Clear();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_FlashGrid)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorplex

BENCHMARK_MAIN();

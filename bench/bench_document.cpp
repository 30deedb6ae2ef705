// The document's object storage: memory per object and the undo of a
// large edit in a large document.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "document/chunkstore.h"
#include "document/orvanedoc.h"
#include "platform/profile.h"

namespace {

using vorplex::BeamList;
using vorplex::COrvaneBeam;
using vorplex::COrvaneDoc;
using vorplex::ImportVertex;
using vorplex::POSITION;

// Heap bytes in use plus the cells of the document's chunk store.
size_t HeapInUse() {
  struct mallinfo2 mi = mallinfo2();
  return mi.uordblks + mi.hblkhd + vorplex::ChunkCellBytesInUse();
}

std::unique_ptr<COrvaneDoc> EmptyDoc() {
  vorplex::SetAppProfilePath("/tmp/vorplex-bench-document.ini");
  vorplex::WriteProfileString("PrefGeneral", "Path", "/tmp/");
  auto doc = std::make_unique<COrvaneDoc>();
  doc->OnNewDocument();
  return doc;
}

void AddFlash(COrvaneDoc& doc, int i) {
  COrvaneBeam* b = doc.NewBeam();
  b->m_nKind = vorplex::kBeamRoundFlash;
  b->m_nDcode = 10;
  b->m_nLayer = 1;
  b->m_dX = i * 10.0;
  b->m_dY = i * 20.0;
  b->m_rect = COrvaneBeam::RectFromCenter(i / 100, i / 50, 5, 5);
}

void AddTrack(COrvaneDoc& doc, int i) {
  COrvaneBeam* b = doc.NewBeam();
  b->m_nKind = vorplex::kBeamRoundPath;
  b->m_nDcode = 11;
  b->m_nLayer = 2;
  ImportVertex v[2] = {{i * 10.0, 0.0, 0.0, 0}, {i * 10.0 + 5000.0, 7000.0, 0.0, 0}};
  b->SetVertices(v, 2);
  b->RebuildPathRect(3, 3);
}

// Heap bytes per object of a document holding a million flashes and a
// million two-vertex tracks (objects, vertices, points and list links).
void BM_DocumentMemoryPerObject(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double perObject = 0, perFlash = 0, perTrack = 0;
  for (auto _ : state) {
    auto doc = EmptyDoc();
    size_t before = HeapInUse();
    for (int i = 0; i < n; ++i) AddFlash(*doc, i);
    size_t mid = HeapInUse();
    for (int i = 0; i < n; ++i) AddTrack(*doc, i);
    size_t after = HeapInUse();
    perFlash = double(mid - before) / n;
    perTrack = double(after - mid) / n;
    perObject = double(after - before) / (2.0 * n);
    benchmark::DoNotOptimize(doc->m_listBeams.GetCount());
  }
  state.counters["bytes_per_object"] = perObject;
  state.counters["bytes_per_flash"] = perFlash;
  state.counters["bytes_per_track"] = perTrack;
  state.counters["sizeof_beam"] = sizeof(COrvaneBeam);
}
BENCHMARK(BM_DocumentMemoryPerObject)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

// An edit that replaces `edit` objects of a document of `total` objects,
// then its undo as the view performs it: the added objects leave the
// object list, the deleted ones return, the two sets change places.
void BM_DocumentUndoLargeEdit(benchmark::State& state) {
  const int total = static_cast<int>(state.range(0));
  const int edit = static_cast<int>(state.range(1));
  auto doc = EmptyDoc();
  for (int i = 0; i < total; ++i) AddFlash(*doc, i);
  for (auto _ : state) {
    state.PauseTiming();
    doc->DeleteBeamList(doc->m_listDeleted);
    doc->m_listAdded.RemoveAll();
    // Every tenth object is replaced by a copy.
    std::vector<COrvaneBeam*> victims;
    int k = 0;
    for (POSITION pos = doc->GetFirstBeamPosition(); pos && static_cast<int>(victims.size()) < edit; ++k) {
      COrvaneBeam* b = doc->GetNextBeam(pos);
      if (k % 10 == 0) victims.push_back(b);
    }
    state.ResumeTiming();
    // The edit.
    for (COrvaneBeam* b : victims) {
      doc->MoveBeamToDeleted(b);
      COrvaneBeam* c = doc->NewBeam();
      c->m_dX = b->m_dX + 1000.0;
      doc->m_listAdded.AddTail(c);
    }
    // The undo.
    BeamList removed(BeamList::kOwning);
    for (POSITION pos = doc->m_listAdded.GetHeadPosition(); pos;) {
      COrvaneBeam* c = doc->m_listAdded.GetNext(pos);
      if (doc->m_listBeams.Contains(c)) removed.AddTail(c);
    }
    BeamList restored;
    while (COrvaneBeam* b = doc->m_listDeleted.RemoveHead()) {
      doc->m_listBeams.AddTail(b);
      restored.AddTail(b);
    }
    doc->m_listAdded.RemoveAll();
    doc->m_listAdded.AddTail(restored);
    doc->m_listDeleted.AddTail(removed);
    doc->m_nUndoState = 2;
    benchmark::DoNotOptimize(doc->m_listBeams.GetCount());
  }
  state.SetItemsProcessed(state.iterations() * edit);
}
BENCHMARK(BM_DocumentUndoLargeEdit)->Args({1000000, 100000})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

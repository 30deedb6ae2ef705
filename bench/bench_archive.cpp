// Writing and reading the archive values the database file is made of.
#include <benchmark/benchmark.h>

#include "platform/archive.h"

namespace {

// The archive is made anew in each pass, so its growth from empty is part of the measured time.
void BM_ArchiveWriteRecords(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  for (auto _ : state) {
    vorplex::Archive ar;
    for (int i = 0; i < records; ++i) {
      ar.WriteRect(vorplex::CRect(i, i, i + 10, i + 10));
      ar.WriteInt(i);
      ar.WriteDouble(i * 0.5);
      ar.WriteString("D10");
    }
    benchmark::DoNotOptimize(ar.Bytes().data());
  }
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_ArchiveWriteRecords)->Arg(100000);

// The input is written once, outside the timed loop; building the reader from its bytes is timed.
// Reads must follow the order of the writes: rectangle, int, double, string.
void BM_ArchiveReadRecords(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  vorplex::Archive out;
  for (int i = 0; i < records; ++i) {
    out.WriteRect(vorplex::CRect(i, i, i + 10, i + 10));
    out.WriteInt(i);
    out.WriteDouble(i * 0.5);
    out.WriteString("D10");
  }
  for (auto _ : state) {
    vorplex::Archive in(out.Bytes());
    long sum = 0;
    for (int i = 0; i < records; ++i) {
      sum += in.ReadRect().left + in.ReadInt();
      // The cast truncates: record 5 holds 2.5 and adds 2, then its string adds 3.
      sum += static_cast<long>(in.ReadDouble());
      sum += static_cast<long>(in.ReadString().size());
    }
    benchmark::DoNotOptimize(sum);
  }
  // Counts records, not single values, so both benchmarks report comparable rates.
  state.SetItemsProcessed(state.iterations() * records);
}
BENCHMARK(BM_ArchiveReadRecords)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();

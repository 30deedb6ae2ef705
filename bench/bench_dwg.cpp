// Reading DWG drawings through the drawing-file reader's exported
// functions: a real R2000 drawing of the corpus and a large R2000 drawing
// of LINEs written here, read and walked entity by entity.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "drawingreader/tolvex.h"
#include "tests/drawingreader_dwg13/bits_builder.h"
#include "tests/drawingreader_dwg13/header_fixture.h"

namespace {

using dwg13test::BitWriter;

// One R2000 object: size, type, bit size of the data, own handle, data,
// handle references, check value.
std::vector<uint8_t> Object(int type, uint64_t own, const BitWriter& data, const BitWriter& handles) {
  BitWriter head;
  head.BS(type);
  BitWriter rest;
  rest.H(0, own);
  rest.Append(data);
  BitWriter all;
  all.Append(head);
  all.RL(uint32_t(head.BitCount() + 32 + rest.BitCount()));
  all.Append(rest);
  all.Append(handles);
  std::vector<uint8_t> out{uint8_t(all.bytes().size() & 0xFF), uint8_t(all.bytes().size() >> 8)};
  out.insert(out.end(), all.bytes().begin(), all.bytes().end());
  out.push_back(0);
  out.push_back(0);
  return out;
}

// An R2000 drawing of one layer "0" and `lines` LINEs in model space.
std::vector<uint8_t> LargeDrawing(int lines) {
  std::map<uint64_t, std::vector<uint8_t>> objects;
  const uint64_t first = 0x40, last = first + uint64_t(lines) - 1;
  {
    BitWriter d, h;  // layer control
    d.BS(0);
    d.BL(0);
    d.BL(1);
    h.H(4, 0);
    h.H(3, 0);
    h.H(2, 0x10);
    objects[2] = Object(50, 2, d, h);
  }
  {
    BitWriter d, h;  // layer "0"
    d.BS(0);
    d.BL(0);
    d.T("0");
    d.Bit(1);
    d.BS(0);
    d.Bit(0);
    d.BS(0);
    d.BS(7);
    h.H(4, 2);
    h.H(3, 0);
    h.H(5, 0);
    h.H(5, 0);
    h.H(5, 0x16);
    objects[0x10] = Object(51, 0x10, d, h);
  }
  {
    BitWriter d, h;  // block control
    d.BS(0);
    d.BL(0);
    d.BL(0);
    h.H(4, 0);
    h.H(3, 0);
    h.H(3, 0x1F);
    h.H(3, 0x1B);
    objects[1] = Object(48, 1, d, h);
  }
  auto blockHeader = [&](uint64_t handle, const char* name, uint64_t block, uint64_t firstEntity,
                         uint64_t lastEntity, uint64_t endblk) {
    BitWriter d, h;
    d.BS(0);
    d.BL(0);
    d.T(name);
    d.Bit(0);
    d.BS(0);
    for (int i = 0; i < 6; ++i) d.Bit(0);
    d.P3(0, 0, 0);
    d.T("");
    d.RC(0);
    d.T("");
    d.BL(0);
    h.H(4, 1);
    h.H(3, 0);
    h.H(5, 0);
    h.H(3, block);
    h.H(4, firstEntity);
    h.H(4, lastEntity);
    h.H(3, endblk);
    h.H(5, 0x22);
    objects[handle] = Object(49, handle, d, h);
  };
  // The entity data before the type's own fields: no extended data or
  // graphics, colour BYLAYER, linetype BYLAYER, lineweight index 29.
  auto common = [](BitWriter& d, BitWriter& h, int mode, bool links) {
    d.BS(0);
    d.Bit(0);
    d.BitsN(unsigned(mode), 2);
    d.BS(0);
    d.Bit(links ? 0 : 1);
    d.BS(256);
    d.BD(1.0);
    d.Bit(0);
    d.BitsN(0, 3);
    d.BS(0);
    d.BitsN(0x1D, 8);
    if (mode == 0) h.H(4, 0x1F);
    h.H(3, 0);
    if (links) {
      h.H(6, 0);
      h.H(6, 0);
    }
    h.H(5, 0x10);
  };
  auto blockEnds = [&](uint64_t block, uint64_t endblk, const char* name) {
    BitWriter d, h;
    common(d, h, 0, false);
    d.T(name);
    objects[block] = Object(4, block, d, h);
    BitWriter d2, h2;
    common(d2, h2, 0, false);
    objects[endblk] = Object(5, endblk, d2, h2);
  };
  blockHeader(0x1F, "*Model_Space", 0x20, first, last, 0x21);
  blockHeader(0x1B, "*Paper_Space", 0x1C, 0, 0, 0x1D);
  blockEnds(0x20, 0x21, "*Model_Space");
  blockEnds(0x1C, 0x1D, "*Paper_Space");
  for (int i = 0; i < lines; ++i) {
    BitWriter d, h;
    common(d, h, 2, true);
    const double x = i * 0.5, y = (i % 977) * 0.25;
    d.Bit(1);  // z are zero
    d.RD(x);
    d.BitsN(3, 2);  // the end's x in full
    d.RD(x + 10.0);
    d.RD(y);
    d.BitsN(3, 2);
    d.RD(y + 5.0);
    d.Bit(1);  // no thickness
    d.Bit(1);  // extrusion 0,0,1
    objects[first + uint64_t(i)] = Object(19, first + uint64_t(i), d, h);
  }

  dwg13test::R2000Values values;
  values.handseed = last + 1;
  std::vector<uint8_t> f(0x80, 0);
  std::memcpy(f.data(), "AC1015", 6);
  const auto header = dwg13test::R2000Section(values);
  std::vector<uint8_t> classes(16, 0x8D);
  dwg13test::PutRL(classes, 16, 4);
  classes.push_back(0);
  classes.push_back(0);
  const size_t h0 = f.size();
  f.insert(f.end(), header.begin(), header.end());
  const size_t c0 = f.size();
  f.insert(f.end(), classes.begin(), classes.end());
  std::map<uint64_t, int64_t> offsets;
  for (auto& [h, bytes] : objects) {
    offsets[h] = int64_t(f.size());
    f.insert(f.end(), bytes.begin(), bytes.end());
  }
  // The handles section: pages of at most 2032 bytes, each starting its
  // handle and offset differences afresh, then an empty page.
  std::vector<uint8_t> handles;
  std::vector<uint8_t> page;
  uint64_t lastHandle = 0;
  int64_t lastOffset = 0;
  auto flush = [&] {
    handles.push_back(uint8_t((page.size() + 2) >> 8));
    handles.push_back(uint8_t((page.size() + 2) & 0xFF));
    handles.insert(handles.end(), page.begin(), page.end());
    handles.push_back(0);
    handles.push_back(0);
    page.clear();
    lastHandle = 0;
    lastOffset = 0;
  };
  for (auto& [h, offset] : offsets) {
    std::vector<uint8_t> pair;
    uint64_t dh = h - lastHandle;
    do {
      uint8_t b = uint8_t(dh & 0x7F);
      dh >>= 7;
      if (dh) b |= 0x80;
      pair.push_back(b);
    } while (dh);
    const int64_t delta = offset - lastOffset;
    uint64_t m = uint64_t(delta < 0 ? -delta : delta);
    while (m >= 0x40) {
      pair.push_back(uint8_t(0x80 | (m & 0x7F)));
      m >>= 7;
    }
    pair.push_back(uint8_t(m | (delta < 0 ? 0x40 : 0)));
    if (page.size() + pair.size() > 2000) {
      flush();
      // The pair is written again against the fresh page start.
      pair.clear();
      uint64_t dh2 = h;
      do {
        uint8_t b = uint8_t(dh2 & 0x7F);
        dh2 >>= 7;
        if (dh2) b |= 0x80;
        pair.push_back(b);
      } while (dh2);
      uint64_t m2 = uint64_t(offset);
      while (m2 >= 0x40) {
        pair.push_back(uint8_t(0x80 | (m2 & 0x7F)));
        m2 >>= 7;
      }
      pair.push_back(uint8_t(m2));
    }
    page.insert(page.end(), pair.begin(), pair.end());
    lastHandle = h;
    lastOffset = offset;
  }
  flush();
  handles.insert(handles.end(), {0x00, 0x02, 0, 0});
  const size_t m0 = f.size();
  f.insert(f.end(), handles.begin(), handles.end());
  f.insert(f.end(), 16, 0x95);
  const size_t at[3] = {25, 34, 43}, seeker[3] = {h0, c0, m0}, size[3] = {header.size(), classes.size(),
                                                                            handles.size()};
  for (int i = 0; i < 3; ++i) {
    f[at[i]] = uint8_t(i);
    dwg13test::PutRL(f, at[i] + 1, uint32_t(seeker[i]));
    dwg13test::PutRL(f, at[i] + 5, uint32_t(size[i]));
  }
  return f;
}

std::string WriteTemp(const std::vector<uint8_t>& bytes) {
  char name[] = "/tmp/tolvex_bench_dwgXXXXXX.dwg";
  const int fd = mkstemps(name, 4);
  if (fd < 0) return "";
  close(fd);
  std::ofstream f(name, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return name;
}

long FileSize(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return -1;
  std::fseek(f, 0, SEEK_END);
  const long n = std::ftell(f);
  std::fclose(f);
  return n;
}

// Reads the drawing and walks every model-space entity's record.
void ReadLoop(benchmark::State& state, const std::string& path) {
  const long size = FileSize(path);
  if (size <= 0) {
    state.SkipWithError("drawing not present");
    return;
  }
  int64_t entities = 0;
  for (auto _ : state) {
    const int32_t slot = CDBStartFileReading(path.c_str());
    if (slot < 0) {
      state.SkipWithError("drawing does not read");
      return;
    }
    const DwgHandle* model = nullptr;
    const DwgHandle* h = nullptr;
    DxfEntityRecord r;
    if (CDBBlockTableFindHandle(slot, "*MODEL_SPACE", &model) == 0 && CDBFirstEntity(slot, model, &h) == 0) {
      do {
        CDBGetCurrentEntity(slot, &r);
        benchmark::DoNotOptimize(r.type);
        ++entities;
      } while (CDBNextEntity(slot, &h) == 0);
    }
    CDBEndOperation(slot);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * size);
  state.counters["entities"] = benchmark::Counter(double(entities) / double(state.iterations()));
}

// The corpus lies beside the source tree.
std::string CorpusDir() {
  std::string source = __FILE__;
  source.erase(source.rfind("/bench/"));
  return source + "/../shared/corpus";
}

void BM_ReadSample2000(benchmark::State& state) { ReadLoop(state, CorpusDir() + "/dwg/sample_2000.dwg"); }
BENCHMARK(BM_ReadSample2000)->Unit(benchmark::kMillisecond);

// The written drawing, removed when the program ends.
struct TempDrawing {
  explicit TempDrawing(int lines) : path(WriteTemp(LargeDrawing(lines))) {}
  ~TempDrawing() { std::remove(path.c_str()); }
  std::string path;
};

void BM_ReadLargeR2000(benchmark::State& state) {
  static const TempDrawing drawing(int(state.range(0)));
  ReadLoop(state, drawing.path);
}
BENCHMARK(BM_ReadLargeR2000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

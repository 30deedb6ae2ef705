// The C entry points of Lunsplot.so: one plot file at a time.
// ImportCADFile reads the whole file into entities, GetCADEntity hands
// them out one by one, GetTextString copies the text of the label handed
// out last, and DumpMemory drops the file's data.
//
// The test variants leave an entry point out (LUNSPLOT_WITHOUT_IMPORT,
// _ENTITY, _TEXT, _DUMP) or keep the data on DumpMemory
// (LUNSPLOT_DUMP_FAILS), or fill the whole text buffer with the label's
// first character and no terminator (LUNSPLOT_TEXT_UNTERMINATED), as a
// library that is not told the buffer's size may.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hpglreader.h"

namespace {

// Files above this size are not read.
[[maybe_unused]] constexpr long kMaxFileBytes = 256L * 1024 * 1024;
// GetTextString's buffer: 255 characters and the terminating zero.
[[maybe_unused]] constexpr size_t kTextBuffer = 256;

struct Session {
  std::vector<lunsplot::PlotEntity> entities;
  size_t next = 0;  // the entity GetCADEntity hands out next
};
std::unique_ptr<Session> g_session;

[[maybe_unused]] bool ReadWholeFile(const char* path, std::string* out) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(f) : -1;
  ok = ok && size >= 0 && size <= kMaxFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    out->resize(static_cast<size_t>(size));
    ok = std::fread(out->data(), 1, out->size(), f) == out->size();
  }
  std::fclose(f);
  return ok;
}

}  // namespace

#define LUNSPLOT_API extern "C" __attribute__((visibility("default")))

#ifndef LUNSPLOT_WITHOUT_IMPORT
// 1 when the file was read and its entities are ready; 0 when it cannot
// be opened or read, or is larger than 256 MiB.
LUNSPLOT_API int ImportCADFile(const char* path) {
  g_session.reset();
  if (!path) return 0;
  std::string bytes;
  if (!ReadWholeFile(path, &bytes)) return 0;
  auto s = std::make_unique<Session>();
  s->entities = lunsplot::ReadPlot(bytes);
  g_session = std::move(s);
  return 1;
}
#endif

#ifndef LUNSPLOT_WITHOUT_ENTITY
// 1 per entity, 0 after the last.  The two last outputs are the entity's
// number (from 0) and its text length (labels only).
LUNSPLOT_API int GetCADEntity(int* kind, double* x1, double* y1, double* x2, double* y2, double* radius,
                              double* angle1, double* angle2, int* pen, int* number, int* length) {
  if (!g_session || !kind || !x1 || !y1 || !x2 || !y2 || !radius || !angle1 || !angle2 || !pen) return 0;
  Session& s = *g_session;
  if (s.next >= s.entities.size()) return 0;
  const lunsplot::PlotEntity& e = s.entities[s.next];
  *kind = e.kind;
  *x1 = e.x1;
  *y1 = e.y1;
  *x2 = e.x2;
  *y2 = e.y2;
  *radius = e.radius;
  *angle1 = e.angle1;
  *angle2 = e.angle2;
  *pen = e.pen;
  if (number) *number = static_cast<int>(s.next);
  if (length) *length = static_cast<int>(e.text.size());
  ++s.next;
  return 1;
}
#endif

#ifndef LUNSPLOT_WITHOUT_TEXT
// The text of the label GetCADEntity handed out last, with its
// terminating zero: 256 bytes at most are written.  0 when that entity is
// no label.
LUNSPLOT_API int GetTextString(char* buffer) {
  if (!g_session || !buffer || g_session->next == 0) return 0;
  const lunsplot::PlotEntity& e = g_session->entities[g_session->next - 1];
  if (e.kind != lunsplot::kLabel) return 0;
#ifdef LUNSPLOT_TEXT_UNTERMINATED
  std::memset(buffer, e.text.empty() ? 'X' : e.text[0], kTextBuffer);
#else
  const size_t n = std::min(e.text.size(), kTextBuffer - 1);
  std::memcpy(buffer, e.text.data(), n);
  buffer[n] = '\0';
#endif
  return 1;
}
#endif

#ifndef LUNSPLOT_WITHOUT_DUMP
// 1 when a file's data was released, 0 when none was held.
LUNSPLOT_API int DumpMemory(void) {
#ifdef LUNSPLOT_DUMP_FAILS
  return 0;
#else
  if (!g_session) return 0;
  g_session.reset();
  return 1;
#endif
}
#endif

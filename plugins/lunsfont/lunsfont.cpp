// The C entry points of Lunsfont.so: one font at a time, one line of text
// vectorised into line vectors that GetSHXEntity hands out one by one.
// Nothing is kept from one line to the next: CloseSHXFont drops the font
// and the vectors.
//
// The test variants leave an entry point out (LUNSFONT_WITHOUT_OPEN,
// _VECTORIZE, _ENTITY, _CLOSE) or keep the font on close
// (LUNSFONT_CLOSE_FAILS).
#include <memory>
#include <vector>

#include "shxfont.h"

namespace {

struct Session {
  lunsfont::ShxFont font;
  std::vector<lunsfont::ShxStroke> strokes;
  size_t stroke = 0;  // the stroke being handed out
  size_t point = 0;   // its next vector ends at point + 1
};
std::unique_ptr<Session> g_session;

}  // namespace

#define LUNSFONT_API extern "C" __attribute__((visibility("default")))

#ifndef LUNSFONT_WITHOUT_OPEN
LUNSFONT_API int OpenSHXFont(const char* path) {
  g_session.reset();
  if (!path) return lunsfont::kShxCannotOpen;
  auto s = std::make_unique<Session>();
  const int rc = s->font.LoadFile(path);
  if (rc == lunsfont::kShxOk) g_session = std::move(s);
  return rc;
}
#endif

#ifndef LUNSFONT_WITHOUT_VECTORIZE
LUNSFONT_API int VectorizeSHXText(const char* text, double height, int, int, int, int, int, int) {
  if (!g_session) return lunsfont::kShxNoFont;
  if (!text) return lunsfont::kShxBadText;
  g_session->stroke = g_session->point = 0;
  return g_session->font.Vectorize(text, height, &g_session->strokes);
}
#endif

#ifndef LUNSFONT_WITHOUT_ENTITY
// Kind 0 vectors from the start of the line's baseline, y downward: the
// vectors of one stroke follow each other end to start with pen 1, and a
// zero vector with pen 0 at the stroke's end lifts the pen.
LUNSFONT_API int GetSHXEntity(int* kind, double* x1, double* y1, double* x2, double* y2, double* a, double* b,
                              double* c, int* pen, int* d, int* e) {
  if (!g_session || !kind || !x1 || !y1 || !x2 || !y2 || !pen) return 0;
  Session& s = *g_session;
  if (s.stroke >= s.strokes.size()) return 0;
  const lunsfont::ShxStroke& st = s.strokes[s.stroke];
  *kind = 0;
  if (a) *a = 0.0;
  if (b) *b = 0.0;
  if (c) *c = 0.0;
  if (d) *d = 0;
  if (e) *e = 0;
  if (s.point + 1 < st.size()) {
    *x1 = st[s.point].x;
    *y1 = -st[s.point].y;
    *x2 = st[s.point + 1].x;
    *y2 = -st[s.point + 1].y;
    *pen = 1;
    ++s.point;
  } else {
    *x1 = *x2 = st.back().x;
    *y1 = *y2 = -st.back().y;
    *pen = 0;
    ++s.stroke;
    s.point = 0;
  }
  return 1;
}
#endif

#ifndef LUNSFONT_WITHOUT_CLOSE
LUNSFONT_API int CloseSHXFont(void) {
#ifdef LUNSFONT_CLOSE_FAILS
  return 0;
#else
  if (!g_session) return 0;
  g_session.reset();
  return 1;
#endif
}
#endif

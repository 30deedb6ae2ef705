// Whole-file steps of the Gerber import: the Gerber sign and the dialect
// search, dropping files by name, cutting blocks and the auto-scale step.
#include "gerber/reader/blocks.h"

#include <cstdio>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/paths.h"
#include "platform/strings.h"

namespace vorplex {

namespace {

// The next line of at most `max` characters; false at the end of the file.
bool ReadLinePiece(GerberCharSource& source, size_t max, std::string& line) {
  // The newline stays in the piece. A line longer than `max` comes out as several pieces, which
  // the callers count as separate lines; a last line without newline still returns true.
  line.clear();
  int c = source.Get();
  if (c < 0) return false;
  while (c >= 0) {
    line += static_cast<char>(c);
    if (c == '\n' || line.size() >= max) break;
    c = source.Get();
  }
  return true;
}

// How many characters at the start of `ahead` are plain: neither of the
// two terminators nor the end mark 0xFF.  Sixteen at a time where the
// processor compares that many in one step.
size_t PlainRun(std::string_view ahead, int eob, int second) {
  const char* p = ahead.data();
  const size_t size = ahead.size();
  size_t k = 0;
#if defined(__SSE2__)
  const __m128i e = _mm_set1_epi8(static_cast<char>(eob));
  const __m128i t = _mm_set1_epi8(static_cast<char>(second));
  const __m128i f = _mm_set1_epi8(static_cast<char>(0xFF));
  // The loop condition keeps the 16-byte load inside the view. Each mask bit stands for one byte,
  // lowest address first, so the count of trailing zero bits is the distance to the first hit.
  for (; k + 16 <= size; k += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + k));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, e), _mm_cmpeq_epi8(x, t)), _mm_cmpeq_epi8(x, f));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
    if (mask) return k + static_cast<size_t>(__builtin_ctz(mask));
  }
#endif
  // Handles the last bytes, fewer than 16, or the whole run without SSE2. The cast to unsigned
  // char is needed because a plain char may be negative and would then not equal 0xFF or a
  // terminator above 127.
  for (; k < size; ++k) {
    const int a = static_cast<unsigned char>(p[k]);
    if (a == eob || a == second || a == 0xFF) break;
  }
  return k;
}

}  // namespace

// Reading starts at the source's present position and uses up as many as 10 pieces, so a caller
// that wants to read the data afterwards has to rewind.
bool HasGerberSign(GerberCharSource& source) {
  static const char* const kSigns[] = {"G04", "G54", "%AM", "D02", "D03", "%ADD", "G4", "D2*", "D3*"};
  std::string line;
  for (int i = 0; i < 10 && ReadLinePiece(source, 199, line); ++i)
    for (const char* sign : kSigns)
      if (line.find(sign) != std::string::npos) return true;
  return false;
}

bool HasGerberSign(const std::string& path) {
  FileCharSource source;
  if (!source.Open(path)) return false;
  return HasGerberSign(source);
}

// The names are searched for anywhere in the path, with the case as listed. The first two groups
// are dropped whatever the content; the last group is dropped just when no Gerber sign was found,
// so a .plt file holding Gerber data is kept.
bool DroppedByName(const std::string& path, bool hasSign) {
  auto any = [&](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (path.find(n) != std::string::npos) return true;
    return false;
  };
  if (any({".ipc", ".Ipc", ".IPC"})) return true;
  if (any({".rte", ".Rte", ".RTE", ".rou", ".Rou", ".ROU", ".nc", ".Nc", ".NC"})) return true;
  if (!hasSign && any({".plt", ".Plt", ".RTE", ".hp", ".Hp", ".ROU", ".hgl", ".NC"})) return true;
  return false;
}

// The match must be at the start of a piece. The source is left after the last piece read, which
// is why the import rewinds it before cutting blocks.
int DetectGerberDialect(GerberCharSource& source) {
  std::string line;
  for (int i = 0; i < 100 && ReadLinePiece(source, 127, line); ++i) {
    if (line.compare(0, 3, "%FS") == 0) return 1;
    if (line.compare(0, 4, "G04%") == 0) return 2;
  }
  return 0;
}

int DetectGerberDialect(const std::string& path) {
  FileCharSource source;
  if (!source.Open(path)) return 0;
  return DetectGerberDialect(source);
}

int ReadNextBlock(GerberCharSource& source, char endOfBlock, char secondTerminator, GerberReadState& state) {
  // Get returns 0..254, so the terminators are widened as unsigned too; a negative char would not
  // match.
  const int eob = static_cast<unsigned char>(endOfBlock);
  const int second = static_cast<unsigned char>(secondTerminator);
  int c;
  // Runs of the end-of-block character are skipped, so empty blocks are not reported. The second
  // terminator is not skipped here and becomes the first character of the block.
  do {
    c = source.Get();
    if (c < 0) return -1;
  } while (c == eob);
  int n = 0;
  state.m_szBlock[n++] = static_cast<char>(c);
  for (;;) {
    // At this point kMaxBlockChars + 1 characters are stored and there is no room for the
    // terminating zero. The block is emptied and given up; what remains of it in the file is read
    // as the next block.
    if (n >= kMaxBlockChars + 1) {
      source.Get();  // the character after an over-long block is lost
      state.m_szBlock[0] = 0;
      return 0;
    }
    // The plain characters ahead in one step; a terminator, the end mark
    // 0xFF and the end of the window go through Get.
    const std::string_view ahead = source.Ahead(static_cast<size_t>(kMaxBlockChars + 1 - n));
    // The view was limited to the room left, so the copy cannot pass the end of the buffer. A run
    // that fills it comes back to the length test above.
    const size_t k = PlainRun(ahead, eob, second);
    if (k > 0) {
      std::memcpy(state.m_szBlock + n, ahead.data(), k);
      n += static_cast<int>(k);
      source.Skip(k);
      continue;
    }
    // Get also refills a used-up window, after which Ahead has bytes again.
    c = source.Get();
    // The end of the input closes a block as a terminator does, so an unterminated last block is
    // still delivered; the next call returns -1.
    if (c < 0 || c == eob || c == second) break;
    state.m_szBlock[n++] = static_cast<char>(c);
  }
  state.m_szBlock[n] = 0;
  state.m_nPos = 0;
  return n >= 2 ? 1 : 0;
}

// The step is the power of ten by which the extents are too large, and one side in a range is
// enough. The smaller steps are tested first: with q = 20, 150 by 150 gives 1, but 150 by 5 gives
// 0. The bounds are exclusive, so a side equal to q matches no range.
int AutoScaleStep(double w, double h, double q) {
  if ((0 < w && w < q) || (0 < h && h < q)) return 0;
  if ((q < w && w < 10 * q) || (q < h && h < 10 * q)) return 1;
  if ((10 * q < w && w < 100 * q) || (10 * q < h && h < 100 * q)) return 2;
  if ((100 * q < w && w < 1000 * q) || (100 * q < h && h < 1000 * q)) return 3;
  return 0;
}

std::string GerberReadReportText(std::string_view log) {
  const std::string sep(65, '=');
  std::string t;
  t += "Could Not Determine these following Gerber Statements!\n\n";
  t += sep + "\n";
  t += "NOTE:  We Suggest that you may verfiy the following:\n";
  t += "* View & Inspect the Loaded Gerber files. In most cases there are\n"
       "  invalid Gerber Block Statements which were ignored.\n\nIf the are visual irregularities:\n";
  t += "1) Re-Select Gerber Files (Goto Menu: File|Import|Gerber Data...)\n2) Verify the Following:\n";
  t += "\t* Turn OFF 'Auto Detect Gerber & Apt Formats'\n";
  t += "\t* Gerber Load Options ( Use 360 degree Arcs as Defaults | End Gerber Block at Newline | End of "
       "Gerber Block Character )\n";
  t += "\t* Gerber Settings ( Digits | Type | Zero Suppression | Units )\n";
  t += sep + "\n\n";
  t += log.substr(0, 5000);
  t += "\n\n\n";
  t += sep + "\n";
  t += sep;
  return t;
}

bool WriteGerberReadReport(const std::string& path, std::string_view log) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // The line ends are converted here and the file is opened in binary mode, so they are written
  // unchanged.
  std::string text = ToCrLf(GerberReadReportText(log));
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // fclose stands first so that the file is closed even after a failed write; its result counts
  // because buffered data may fail to be written only then.
  ok = std::fclose(f) == 0 && ok;
  return ok;
}

}  // namespace vorplex

// The SHX shape-font reader behind Lunsfont.so: a shape font (versions
// 1.0 and 1.1) read from its bytes, and one text line vectorised into
// strokes.  Every length, offset, subshape depth and stack position is
// checked; a damaged font gives an error number (see README.md) and never
// a read outside the font's bytes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lunsfont {

enum ShxError : int {
  kShxOk = 1,
  kShxCannotOpen = 2,        // the file cannot be opened or read
  kShxTooLarge = 3,          // more than kMaxFontBytes
  kShxNotShapeFont = 4,      // no shape-font signature
  kShxBigFont = 5,           // a big font (refused)
  kShxUnicodeFont = 6,       // a Unicode font (refused)
  kShxBadHeader = 7,         // the counts after the signature are cut or wrong
  kShxBadIndex = 8,          // the index or a definition runs past the end
  kShxBadDefinition = 9,     // a definition without its name or end byte
  kShxNoFontInfo = 10,       // no shape 0 or its above value is 0
  kShxNoFont = 11,           // vectorising with no font open
  kShxSubshapeDepth = 12,    // subshapes nested deeper than kMaxSubshapeDepth
  kShxStackOverflow = 13,    // more than kMaxStack positions pushed
  kShxStackUnderflow = 14,   // a pop with nothing pushed
  kShxCutCommand = 15,       // a command's bytes run past its definition
  kShxBadHeight = 16,        // the height is not a positive finite number
  kShxTooManyVectors = 17,   // the line makes more than kMaxVectors vectors
  kShxBadText = 18,          // no text given
  kShxOutOfRange = 19,       // a position left the range of a double
};

inline constexpr size_t kMaxFontBytes = 4u << 20;
inline constexpr int kMaxSubshapeDepth = 8;
inline constexpr int kMaxStack = 4;
inline constexpr size_t kMaxVectors = 1000000;
inline constexpr size_t kMaxSteps = 4000000;  // commands executed per line

struct ShxPoint {
  double x = 0.0;
  double y = 0.0;
};

// One drawn polyline, y up, in the units of the height given.
using ShxStroke = std::vector<ShxPoint>;

class ShxFont {
 public:
  // Reads a font from its bytes; kShxOk or the error number.
  int Load(std::string_view bytes);
  int LoadFile(const std::string& path);
  bool IsLoaded() const { return above_ > 0; }
  int Above() const { return above_; }
  int Below() const { return below_; }
  // The definition bytes of a shape after its name, or nullptr.
  const std::string* Shape(int code) const;

  // Vectorises one line at the height (the font's above value scaled to
  // it).  "%%d", "%%p" and "%%c" draw shapes 127, 128 and 129, "%%%" a
  // '%'; any other "%%" and the character after it draw nothing.  A
  // character without a shape draws nothing.  kShxOk or the error number.
  int Vectorize(std::string_view text, double height, std::vector<ShxStroke>* strokes) const;

 private:
  struct State;
  int Draw(int code, State& st, int depth) const;

  std::map<int, std::string> shapes_;  // by code, shape 0 left out
  int above_ = 0;
  int below_ = 0;
};

// Shape source to font bytes (see README.md for the source form).  False
// with a message naming the line in *error.
bool CompileShapeSource(std::string_view source, std::string* font, std::string* error);

}  // namespace lunsfont

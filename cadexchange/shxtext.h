// SHX text: a text becomes one text group per line (see textgroup.h)
// whose members are the strokes that the outside font library Lunsfont
// ("Lunsfont.dll", our Lunsfont.so beside the program) draws for it.  The
// library is loaded for each line and freed after it; the fonts are
// looked up in the folder SHXFONT of the program folder.
#pragma once

#include <string>

namespace vorplex {

// What the text tools hand to COrvaneDoc::ShxTextToOutlines.
struct ShxTextParams {
  std::string text;  // a return character starts a new line
  std::string font;  // SHX file name, e.g. "romans.shx"
  double x = 0.0;    // insertion point, inches
  double y = 0.0;
  double height = 0.0;    // inches
  double rotation = 0.0;  // degrees counter-clockwise
  double xscale = 1.0;
  int mirror = 0;
  int italic = 0;
  int justify = 0;  // 0..8
  int mode = 0;     // 1 drill text
};

// What the importers hand to COrvaneDoc::ImportShxText.
struct ShxImportTextParams {
  std::string text;  // a return character or "\P" starts a new line
  std::string font;
  double* insert = nullptr;  // x, y micro-inch; y is lowered by one line step per line
  double height = 0.0;       // inches
  double xscale = 1.0;
  double rotation = 0.0;  // radians
  double oblique = 0.0;   // radians
  int generation = 0;     // 2 mirrored in x
  int ownAperture = 0;    // a Round aperture and an import buffer of the text's own
  int ncCode = 0;
  int justify = 0;
};

// The program's default SHX font.
inline constexpr const char* kDefaultShxFont = "romans.shx";

// The library the SHX text builders load: "Lunsfont.dll" unless a test
// has named another file ("" restores it).  The messages always name
// "Lunsfont.dll".
void SetShxLibraryName(const std::string& name);
const std::string& ShxLibraryName();

// The font file in <program folder>/SHXFONT whose name equals `font`
// without regard to case, or "" when there is none; an empty program
// folder is the folder of the running program.  A name holding a path
// separator or ".." is never looked up.
std::string FindShxFont(const std::string& programFolder, const std::string& font);

}  // namespace vorplex

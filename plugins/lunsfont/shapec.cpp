// shapec SOURCE OUTPUT: compiles a shape source into a shape font.  The
// output is written only when the source compiles.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "shxfont.h"

// Reads the whole source into memory, hands it to CompileShapeSource and saves the font through a
// temporary file next to the output. Wrong usage returns 2; a failure to read, compile or write
// returns 1.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: shapec SOURCE OUTPUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "shapec: cannot read %s\n", argv[1]);
    return 1;
  }
  std::stringstream source;
  source << in.rdbuf();
  std::string font, error;
  if (!lunsfont::CompileShapeSource(source.str(), &font, &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  // The inner block destroys the stream, flushing and closing the file, before rename puts it in
  // OUTPUT's place.
  const std::string tmp = std::string(argv[2]) + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(font.data(), static_cast<std::streamsize>(font.size()));
    if (!out) {
      std::fprintf(stderr, "shapec: cannot write %s\n", tmp.c_str());
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "shapec: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}

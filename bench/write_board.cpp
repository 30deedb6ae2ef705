// Writes the generated board of bench/gerber_generator.h for timed runs of
// whole programs (bench/whole_run.sh):  write_board OBJECTS FILE
#include <cstdio>
#include <cstdlib>

#include "bench/gerber_generator.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: write_board OBJECTS FILE\n");
    return 2;
  }
  const long objects = std::strtol(argv[1], nullptr, 10);
  if (objects <= 0 || !benchgen::WriteGerberTracksAndFlashes(argv[2], objects)) {
    std::fprintf(stderr, "write_board: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}

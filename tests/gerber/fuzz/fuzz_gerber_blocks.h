// The Gerber fuzz target's reading of one input, shared by the libFuzzer
// entry and the replay test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace gerberfuzz {

// What the reader made of one input.
struct FuzzRead {
  bool sign = false;  // HasGerberSign on the text
  int dialect = 0;    // the dialect it was read in
  int paths = 0, flashes = 0;
  int vertices = 0;  // over all paths
  int arcs = 0;      // arcs interpolated
  std::string log;   // the reader's log
};

// The first byte chooses the read options, the rest is the file's text:
// bit 0 detects the dialect from the text (as the import does), bit 1 ends
// blocks at newlines too, (byte >> 2) % 3 is the dialect otherwise,
// (byte >> 4) % 3 the zero rule, bit 6 incremental coordinates, bit 7
// 360-degree arcs and bit 3 a fine arc step.  The text is read as one
// file, then given to the macro routines.
FuzzRead ReadFuzzInput(const uint8_t* data, size_t size);

}  // namespace gerberfuzz

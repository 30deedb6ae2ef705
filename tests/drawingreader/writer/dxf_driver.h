// The test-only driver of the library's DXF writers: it reads a drawing,
// sets outputMode, opens the output and writes the file's framing (HEADER,
// CLASSES, TABLES, BLOCKS, ENTITIES, OBJECTS, EOF) around the records the
// library writes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawingreader/model/session.h"

namespace dxfdriver {

// A drawing read through the library's own reader.
struct ReadDrawing {
  std::unique_ptr<tolvex::DrawingSession> drawing;
  // The input file's bytes: the library closes its input after reading.
  std::vector<uint8_t> inputBytes;
  int32_t result = -1;
};
ReadDrawing Read(const std::string& path);

// The version the drawing was read as: 12 to 15.
int32_t InputVersion(const tolvex::DrawingSession& d);

// Writes the drawing to path in outputMode mode (12 to 15, plus 100 for
// binary): 0, or -1 when the output could not be opened or a write failed
// (the path then keeps what it had).
int32_t WriteDxfFile(tolvex::DrawingSession& d, const std::string& path, int32_t mode);

// Writes a DWG R13, R14 or R2000 drawing in the version it was read as:
// the input's file header and its header and classes sections copied,
// every row, block record and entity through its writer (the objects no
// writer writes, such as the controls and dictionaries, copied from the
// input), then the handles section from the new offsets.  0, or -1 when the
// output could not be opened or a write failed.
int32_t WriteDwgFile(tolvex::DrawingSession& d, const std::vector<uint8_t>& input, const std::string& path);

}  // namespace dxfdriver

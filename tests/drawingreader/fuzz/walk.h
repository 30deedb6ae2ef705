// A walk of an open drawing through every exported function of the
// drawing-file reader: the header variables, every table's counts and rows
// (by index, by handle and by name), every block, and every entity of the
// spaces and blocks with its attributes, vertices and extended data.  Every
// text and array a record hands out is read to its end, so a record that
// points outside the drawing's memory shows under the sanitizers.  The walk
// also keeps what the drawing comparison needs of each entity.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "drawingreader/tolvex.h"

namespace drawingwalk {

// One entity, attribute or vertex as the walk met it.
struct WalkedEntity {
  std::string where;  // "model", "paper" or "block:NAME"
  uint64_t block = 0;  // the handle of the block or space
  std::string kind;   // "entity", "attrib" or "vertex"
  int16_t type = 0;
  std::string layer;  // the layer's name, "#HANDLE" when it has no row
  uint64_t handle = 0;
  // The coordinates and lengths of the record's own type, by field name.
  std::vector<std::pair<std::string, double>> values;
};

struct WalkResult {
  // Whether the entities are kept (the fuzz target only reads them).
  bool keepEntities = true;
  std::vector<WalkedEntity> entities;
  int32_t blocks = 0;
  int64_t calls = 0;
  uint64_t checksum = 0;  // of every byte read, so that no read is optimised away
};

// Opens the drawing at path, walks it and closes it.  Returns the result of
// CDBStartFileReading (a slot, or -1 with CDBGetLastError set).
int32_t WalkFile(const char* path, WalkResult* out);

// Walks an open drawing.
void WalkDrawing(int32_t slot, WalkResult* out);

// The name of an entity type, "TYPE<n>" for one without a name.
std::string TypeName(int16_t type);

// The coordinates and lengths of a record's own type.
std::vector<std::pair<std::string, double>> TypeValues(const DxfEntityRecord& r);

}  // namespace drawingwalk
